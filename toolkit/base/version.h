// The toolkit's version number, the tests on command ids that menus, bars and
// the command manager share, and the probe of the operating system's version.
//
// The probe asks the system's version verification (VerifyVersionInfo) for
// known versions instead of trusting the version query, which newer systems
// answer with an older version for programs that do not declare them.
#pragma once

#include "framework/framework.h"

// 0x03000000: major 3 in the top byte, then minor, release and build (all 0);
// with bShortForm 0x0300 (major and minor bytes).
DWORD GetToolkitVersion(bool bShortForm = false);
// The four bytes of the version, most significant first, as decimal numbers
// joined by chSeparator ("3.0.0.0" with '.').
void FormatToolkitVersion(CString& strText, TCHAR chSeparator);
void GetToolkitVersionText(CString& strText);

// 0xFF00 to 0xFF09: the toolkit's reserved commands.
bool IsToolkitReservedCommandId(UINT nCmdID);
// 0xF000 to 0xF1EF (the system-menu commands) and the toolkit's reserved ones.
bool IsSystemOrReservedCommandId(UINT nCmdID);

// Each asks the version verification whether that one value of the running
// system equals the given one.
bool IsOsMajorVersion(DWORD dwMajor);
bool IsOsMinorVersion(DWORD dwMinor);
bool IsOsServicePackMajor(WORD wServicePackMajor);
bool IsOsProductType(BYTE nProductType);
// VER_NT_WORKSTATION (1), VER_NT_SERVER (3), VER_NT_DOMAIN_CONTROLLER (2), or 0
// when none verifies.
BYTE GetOsProductType();
// The first of VER_PLATFORM_WIN32s (0), VER_PLATFORM_WIN32_WINDOWS (1),
// VER_PLATFORM_WIN32_NT (2) that verifies; 2 when none does.
DWORD GetOsPlatformId();

// Fills the major version, the minor version and the platform id of the
// record and leaves its other fields as the caller set them. The version is
// looked up in a table of known versions and service packs, then searched
// for among majors 6 to 10; a version found neither way is taken from
// GetVersionEx. False (the record untouched) only when all of that fails.
bool ProbeOsVersion(OSVERSIONINFOA* pOsVersionInfo);

// The version verification the probes call (nullptr: the system's
// VerifyVersionInfoA). Returns the previous one. For tests that pretend to run
// on another system.
typedef BOOL(WINAPI* PFN_VERIFY_VERSION_INFO)(LPOSVERSIONINFOEXA, DWORD, DWORDLONG);
PFN_VERIFY_VERSION_INFO SetVerifyVersionInfoFunc(PFN_VERIFY_VERSION_INFO pfnVerify);
