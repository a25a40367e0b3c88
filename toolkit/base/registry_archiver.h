// The registry archiver: keeps a byte stream (usually a CMemFile an archive
// was written into) under one registry key and reads it back.
//
// Under the key path the stream is cut into 16-byte lines, each one binary
// value "data_0x%08lX" (lines counted over the whole stream) in a sub-key
// "block_0x%08lX" of 128 lines. Beside them the key holds "data_size", the
// checksum text "data_integrity" (CExtIntegrityCheckSum) and, for whoever
// looks, the generator, library version, line size, block size and format
// revision. Reading fails unless every line is there with exactly its
// length and the checksum of what was read matches the stored text.
//
// Components that keep state build the key path with BuildProfileRegistryKey
// and a section of their own ("CommandManager", "ControlBar", ...).
//
// The throw flag of the archiver functions: when it is set a failure raises
// CUserException, otherwise the function answers false.
#pragma once

#include "framework/framework.h"

// A registry key handle closed with the object.
class CExtRegistry
{
public:
    CExtRegistry() = default;
    virtual ~CExtRegistry();
    CExtRegistry(const CExtRegistry&) = delete;
    CExtRegistry& operator=(const CExtRegistry&) = delete;

    HKEY m_hKey = nullptr;

    // Opens an existing key / opens or creates one; the key held before is
    // closed first.
    bool Open(HKEY hKeyRoot, LPCTSTR lpszKeyPath, REGSAM samDesired = KEY_READ);
    bool Create(HKEY hKeyRoot, LPCTSTR lpszKeyPath, REGSAM samDesired = KEY_ALL_ACCESS);
    void Close();

    // Each answers false when no key is open or the registry call fails.
    // REG_SZ, the text with its terminating zero.
    bool SetStringValue(LPCTSTR lpszName, LPCTSTR lpszText);
    bool SetDwordValue(LPCTSTR lpszName, DWORD dwValue);
    // Only a REG_DWORD value.
    bool QueryDwordValue(LPCTSTR lpszName, DWORD& dwValue);
    // Only a text value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_LINK) that
    // fits the buffer of cbBuffer bytes with a terminating zero; the text in
    // the buffer is always terminated.
    bool QueryStringValue(LPCTSTR lpszName, LPTSTR lpszBuffer, DWORD cbBuffer);
};

// "Software\<regkey>\<app>\Talvex\Profiles\<profile>\<section>", with every
// carriage return, tab, line feed, "?" and "*" replaced by "_". Empty parts
// are kept.
CString BuildProfileRegistryKey(LPCTSTR lpszSectionName, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName,
                                LPCTSTR lpszAppName);

// Stores the whole stream (read from its beginning) under the key path of
// hKeyRoot. The stream is first written under a sibling key, read back and
// checked, and only then takes the place of what the key path held, so a
// write that fails leaves the old stream readable. A key that cannot be
// created answers false even with bThrow.
bool RegistryArchiverWrite(CFile& stream, LPCTSTR lpszKeyPath, HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);
// Appends the stored bytes to the stream at its position and seeks the
// stream to its beginning. The bytes are checked completely before the
// stream is touched: a failed read leaves it as it was. A stored empty
// stream succeeds without touching the stream.
bool RegistryArchiverRead(CFile& stream, LPCTSTR lpszKeyPath, HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);
// Removes every sub-key of the open key, recursively.
bool DeleteRegistrySubKeys(HKEY hKey);
