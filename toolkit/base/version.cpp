/*
 * Finds the running system's version by asking yes-or-no questions, and formats the toolkit's own
 * version and classifies command ids. Every question goes through VerifyEqual, which calls either
 * the installed replacement or the system function. ProbeOsVersion tries the table of known
 * versions, then a scan of majors and minors, and last the version query, and writes to the
 * caller's record only once it has an answer.
 */
#include "toolkit/base/version.h"

namespace {

const DWORD kToolkitVersion = 0x03000000;

PFN_VERIFY_VERSION_INFO g_pfnVerifyVersionInfo = nullptr; // constant-initialised: usable during start-up

// Whether one field of the running system's version (dwTypeMask names it)
// equals the value, asked with a record holding only that value.
template <class Field>
bool VerifyEqual(Field OSVERSIONINFOEXA::*pField, Field value, DWORD dwTypeMask)
{
    // Field is deduced from both the member and the value, so the two types must match exactly:
    // WORD for the service pack, BYTE for the product type, DWORD for the others.
    OSVERSIONINFOEXA osvi = {};
    osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    osvi.*pField = value;
    // The type mask limits the comparison to the one field, so the zeros in the rest of the record
    // do not count.
    const DWORDLONG dwlCondition = ::VerSetConditionMask(0, dwTypeMask, VER_EQUAL);
    PFN_VERIFY_VERSION_INFO pfn = g_pfnVerifyVersionInfo != nullptr ? g_pfnVerifyVersionInfo : ::VerifyVersionInfoA;
    return pfn(&osvi, dwTypeMask, dwlCondition) != FALSE;
}

struct KnownVersion
{
    DWORD dwMajor;
    DWORD dwMinor;
    WORD wServicePackMajor;
};

// Tried in this order: the first row whose major, minor and service pack all
// verify names the system.
const KnownVersion kKnownVersions[] = {
    {6, 3, 0}, {6, 2, 0}, {6, 1, 1}, {6, 1, 0}, {5, 1, 3}, {5, 1, 2}, {5, 1, 1}, {5, 1, 0}, {6, 0, 2}, {6, 0, 1},
    {6, 0, 0}, {5, 2, 2}, {5, 2, 1}, {5, 2, 0}, {5, 0, 4}, {5, 0, 3}, {5, 0, 2}, {5, 0, 1}, {5, 0, 0},
};

bool FindVersionInTable(DWORD& dwMajor, DWORD& dwMinor)
{
    for (const KnownVersion& row : kKnownVersions)
    {
        // The service pack must match exactly too. A 6.1 system with service pack 2 matches no
        // row; the scan then starts major 6 at minor 3, misses it as well, and the version query
        // has to answer.
        if (IsOsMajorVersion(row.dwMajor) && IsOsMinorVersion(row.dwMinor) &&
            IsOsServicePackMajor(row.wServicePackMajor))
        {
            dwMajor = row.dwMajor;
            dwMinor = row.dwMinor;
            return true;
        }
    }
    return false;
}

// Majors 6 to 10 with minors up to 5. Minors of major 6 below 3 are all in
// the table, so the search starts at 3 until a major has failed to verify.
bool FindVersionByScan(DWORD& dwMajor, DWORD& dwMinor)
{
    DWORD dwFirstMinor = 3;
    for (DWORD dwTryMajor = 6; dwTryMajor <= 10; ++dwTryMajor)
    {
        if (!IsOsMajorVersion(dwTryMajor))
        {
            // Later majors have no rows in the table, so their minors are tried from 0. On a 10.0
            // system majors 6 to 9 fail, then major 10 verifies and minor 0 is found at once.
            dwFirstMinor = 0;
            continue;
        }
        for (DWORD dwTryMinor = dwFirstMinor; dwTryMinor <= 5; ++dwTryMinor)
        {
            if (IsOsMinorVersion(dwTryMinor))
            {
                dwMajor = dwTryMajor;
                dwMinor = dwTryMinor;
                return true;
            }
        }
    }
    return false;
}

} // namespace

DWORD GetToolkitVersion(bool bShortForm)
{
    return bShortForm ? (kToolkitVersion >> 16) : kToolkitVersion;
}

void FormatToolkitVersion(CString& strText, TCHAR chSeparator)
{
    const DWORD dwVersion = GetToolkitVersion();
    // Each byte is shifted down and masked by itself, so 0x03000000 gives 3, 0, 0 and 0.
    strText.Format("%d%c%d%c%d%c%d", static_cast<int>((dwVersion >> 24) & 0xFF), chSeparator,
                   static_cast<int>((dwVersion >> 16) & 0xFF), chSeparator, static_cast<int>((dwVersion >> 8) & 0xFF),
                   chSeparator, static_cast<int>(dwVersion & 0xFF));
}

void GetToolkitVersionText(CString& strText)
{
    FormatToolkitVersion(strText, '.');
}

bool IsToolkitReservedCommandId(UINT nCmdID)
{
    return nCmdID >= 0xFF00 && nCmdID <= 0xFF09;
}

bool IsSystemOrReservedCommandId(UINT nCmdID)
{
    // Ids between the two ranges, 0xF1F0 to 0xFEFF, answer false.
    return (nCmdID >= 0xF000 && nCmdID <= 0xF1EF) || IsToolkitReservedCommandId(nCmdID);
}

bool IsOsMajorVersion(DWORD dwMajor)
{
    return VerifyEqual(&OSVERSIONINFOEXA::dwMajorVersion, dwMajor, VER_MAJORVERSION);
}

bool IsOsMinorVersion(DWORD dwMinor)
{
    return VerifyEqual(&OSVERSIONINFOEXA::dwMinorVersion, dwMinor, VER_MINORVERSION);
}

bool IsOsServicePackMajor(WORD wServicePackMajor)
{
    return VerifyEqual(&OSVERSIONINFOEXA::wServicePackMajor, wServicePackMajor, VER_SERVICEPACKMAJOR);
}

bool IsOsProductType(BYTE nProductType)
{
    return VerifyEqual(&OSVERSIONINFOEXA::wProductType, nProductType, VER_PRODUCT_TYPE);
}

BYTE GetOsProductType()
{
    const BYTE kTypes[] = {VER_NT_WORKSTATION, VER_NT_SERVER, VER_NT_DOMAIN_CONTROLLER};
    // The verification can only confirm a value, not report one, so each candidate is asked in
    // turn.
    for (BYTE nType : kTypes)
        if (IsOsProductType(nType))
            return nType;
    return 0;
}

DWORD GetOsPlatformId()
{
    for (DWORD dwPlatform = VER_PLATFORM_WIN32s; dwPlatform <= VER_PLATFORM_WIN32_NT; ++dwPlatform)
        if (VerifyEqual(&OSVERSIONINFOEXA::dwPlatformId, dwPlatform, VER_PLATFORMID))
            return dwPlatform;
    return VER_PLATFORM_WIN32_NT;
}

bool ProbeOsVersion(OSVERSIONINFOA* pOsVersionInfo)
{
    if (pOsVersionInfo == nullptr)
        return false;
    DWORD dwMajor = 0;
    DWORD dwMinor = 0;
    DWORD dwPlatform = 0;
    // The table must come first, since the scan skips minors 0 to 2 of major 6. Both searches set
    // their outputs only on success.
    if (FindVersionInTable(dwMajor, dwMinor) || FindVersionByScan(dwMajor, dwMinor))
    {
        dwPlatform = GetOsPlatformId();
    }
    else
    {
        // A version the verification does not place: take what the version
        // query says rather than leave the caller without any.
        OSVERSIONINFOA osvi = {};
        // GetVersionExA fails unless the size is set before the call.
        osvi.dwOSVersionInfoSize = sizeof osvi;
        // Returns before the caller's record is touched.
        if (!::GetVersionExA(&osvi))
            return false;
        dwMajor = osvi.dwMajorVersion;
        dwMinor = osvi.dwMinorVersion;
        dwPlatform = osvi.dwPlatformId;
    }
    // The caller's dwOSVersionInfoSize is neither checked nor filled in, and the build number and
    // service pack text are not set here either.
    pOsVersionInfo->dwMajorVersion = dwMajor;
    pOsVersionInfo->dwMinorVersion = dwMinor;
    pOsVersionInfo->dwPlatformId = dwPlatform;
    return true;
}

PFN_VERIFY_VERSION_INFO SetVerifyVersionInfoFunc(PFN_VERIFY_VERSION_INFO pfnVerify)
{
    // Handing the returned pointer back later restores the earlier state, including nullptr for
    // the system function.
    PFN_VERIFY_VERSION_INFO pfnOld = g_pfnVerifyVersionInfo;
    g_pfnVerifyVersionInfo = pfnVerify;
    return pfnOld;
}
