/*
 * Cuts a byte stream into small registry values and joins them again, with a stored length and
 * checksum to show that nothing is missing or changed. RegistryArchiverWrite fills a pending
 * sibling key, reads it back through ReadStoredStream and then copies it over the target.
 * RegistryArchiverRead goes through the same ReadStoredStream, so one test decides on both sides
 * what counts as a good stream. CExtRegistry owns the key handles. Failures travel as false
 * results, and Fail is the place where they become an exception if the caller asked for one.
 */
#include "toolkit/base/registry_archiver.h"

#include "toolkit/base/integrity_checksum.h"
#include "toolkit/base/version.h"

#include <cstring>
#include <vector>

namespace {

// ReadStoredStream works with these constants and not with the stored data_line_size and
// data_block_size, so changing either one can make existing streams unreadable.
const DWORD kLineSize = 16;
const DWORD kBlockSize = 128; // lines per block key
const int kGeneratorRevision = 0;
const DWORD kFormatRevision = 0;

// The sibling key a stream is written to before it replaces the old one.
const char kPendingSuffix[] = "~pending";

CString BlockKeyName(DWORD nLine)
{
    CString s;
    s.Format("block_0x%08lX", static_cast<unsigned long>(nLine / kBlockSize));
    return s;
}

CString LineValueName(DWORD nLine)
{
    CString s;
    s.Format("data_0x%08lX", static_cast<unsigned long>(nLine));
    return s;
}

bool Fail(bool bThrow)
{
    if (bThrow)
        AfxThrowUserException();
    return false;
}

// Removes a key with everything below it; true also when it did not exist.
bool DeleteKeyTree(HKEY hKeyRoot, LPCTSTR lpszKeyPath)
{
    CExtRegistry key;
    if (!key.Open(hKeyRoot, lpszKeyPath, KEY_ALL_ACCESS))
    {
        // A second, read-only open tells an absent key, which counts as deleted, from one that
        // exists but refuses full access.
        HKEY hProbe = nullptr;
        LONG lResult = ::RegOpenKeyExA(hKeyRoot, lpszKeyPath, 0, KEY_READ, &hProbe);
        if (hProbe != nullptr)
            ::RegCloseKey(hProbe);
        return lResult == ERROR_FILE_NOT_FOUND;
    }
    // RegDeleteKeyA refuses a key that still has sub-keys, so the tree is emptied from the bottom
    // up first.
    if (!DeleteRegistrySubKeys(key.m_hKey))
        return false;
    key.Close();
    return ::RegDeleteKeyA(hKeyRoot, lpszKeyPath) == ERROR_SUCCESS;
}

// Reads and checks a stored stream of an open key: every line present with
// exactly its length, and the checksum text equal to the stored one.
bool ReadStoredStream(HKEY hKey, std::vector<BYTE>& data)
{
    CExtRegistry key;
    // The handle is only lent to the wrapper for the query. It is taken back before any return, as
    // the destructor would otherwise close the caller's key.
    key.m_hKey = hKey;
    DWORD nSize = 0;
    const bool bHasSize = key.QueryDwordValue("data_size", nSize);
    key.m_hKey = nullptr; // the caller's
    if (!bHasSize)
        return false;
    data.clear();
    // An empty stream is accepted on its size alone; data_integrity is not looked at.
    if (nSize == 0)
        return true;

    CExtIntegrityCheckSum checksum;
    CExtRegistry block;
    DWORD nOpenBlock = 0xFFFFFFFF;
    DWORD nPos = 0;
    for (DWORD nLine = 0; nPos < nSize; ++nLine)
    {
        if (nLine / kBlockSize != nOpenBlock)
        {
            nOpenBlock = nLine / kBlockSize;
            if (!block.Open(hKey, BlockKeyName(nLine), KEY_READ))
                return false;
        }
        // A stream of 40 bytes has lines of 16, 16 and 8 bytes. A last line stored with another
        // length is refused below.
        const DWORD nExpected = nSize - nPos < kLineSize ? nSize - nPos : kLineSize;
        BYTE line[kLineSize];
        DWORD dwType = 0;
        // Set again for every line, since the query overwrites it. A stored value longer than 16
        // bytes does not fit and makes the query fail.
        DWORD cbLine = sizeof line;
        if (::RegQueryValueExA(block.m_hKey, LineValueName(nLine), nullptr, &dwType, line, &cbLine) != ERROR_SUCCESS ||
            dwType != REG_BINARY || cbLine != nExpected)
            return false;
        checksum.UpdateBytes(line, nExpected);
        // The vector grows by lines that were found and is not sized from data_size beforehand, so
        // a wrong size ends at the first absent line without a large allocation.
        data.insert(data.end(), line, line + nExpected);
        nPos += nExpected;
    }
    block.Close();

    char szStored[CExtIntegrityCheckSum::g_nTextLength + 2];
    key.m_hKey = hKey;
    const bool bHasIntegrity = key.QueryStringValue("data_integrity", szStored, sizeof szStored);
    key.m_hKey = nullptr;
    return bHasIntegrity && std::strcmp(szStored, checksum.FormatText()) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtRegistry

CExtRegistry::~CExtRegistry()
{
    Close();
}

bool CExtRegistry::Open(HKEY hKeyRoot, LPCTSTR lpszKeyPath, REGSAM samDesired)
{
    Close();
    if (lpszKeyPath == nullptr)
        return false;
    return ::RegOpenKeyExA(hKeyRoot, lpszKeyPath, 0, samDesired, &m_hKey) == ERROR_SUCCESS;
}

bool CExtRegistry::Create(HKEY hKeyRoot, LPCTSTR lpszKeyPath, REGSAM samDesired)
{
    Close();
    if (lpszKeyPath == nullptr)
        return false;
    return ::RegCreateKeyExA(hKeyRoot, lpszKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired, nullptr, &m_hKey,
                             nullptr) == ERROR_SUCCESS;
}

void CExtRegistry::Close()
{
    if (m_hKey != nullptr)
    {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

bool CExtRegistry::SetStringValue(LPCTSTR lpszName, LPCTSTR lpszText)
{
    if (m_hKey == nullptr || lpszText == nullptr)
        return false;
    const DWORD cb = static_cast<DWORD>(std::strlen(lpszText) + 1);
    return ::RegSetValueExA(m_hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszText), cb) == ERROR_SUCCESS;
}

bool CExtRegistry::SetDwordValue(LPCTSTR lpszName, DWORD dwValue)
{
    if (m_hKey == nullptr)
        return false;
    return ::RegSetValueExA(m_hKey, lpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue) ==
           ERROR_SUCCESS;
}

bool CExtRegistry::QueryDwordValue(LPCTSTR lpszName, DWORD& dwValue)
{
    if (m_hKey == nullptr)
        return false;
    DWORD dwType = 0;
    // Read into a local first: dwValue keeps its old content unless both type and size are right.
    DWORD dwData = 0;
    DWORD cb = sizeof dwData;
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwData), &cb) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || cb != sizeof dwData)
        return false;
    dwValue = dwData;
    return true;
}

bool CExtRegistry::QueryStringValue(LPCTSTR lpszName, LPTSTR lpszBuffer, DWORD cbBuffer)
{
    if (m_hKey == nullptr || lpszBuffer == nullptr || cbBuffer == 0)
        return false;
    DWORD dwType = 0;
    DWORD cb = cbBuffer;
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(lpszBuffer), &cb) !=
        ERROR_SUCCESS)
        return false;
    if (dwType != REG_SZ && dwType != REG_EXPAND_SZ && dwType != REG_MULTI_SZ && dwType != REG_LINK)
        return false;
    // Stored text need not end with a zero; the caller's text always does.
    if (cb == 0 || lpszBuffer[cb - 1] != '\0')
    {
        // Ten unterminated bytes in a 10-byte buffer leave no room for the zero and fail; in an
        // 11-byte buffer the zero goes to index 10. A value of no bytes becomes an empty text.
        if (cb >= cbBuffer)
            return false;
        lpszBuffer[cb] = '\0';
    }
    return true;
}

// ---------------------------------------------------------------------------
// Key paths

CString BuildProfileRegistryKey(LPCTSTR lpszSectionName, LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName,
                                LPCTSTR lpszAppName)
{
    auto text = [](LPCTSTR psz) { return psz != nullptr ? psz : ""; };
    CString strPath;
    strPath.Format("Software\\%s\\%s\\%s\\%s\\%s\\%s", text(lpszRegKeyName), text(lpszAppName), "Talvex", "Profiles",
                   text(lpszProfileName), text(lpszSectionName));
    // Backslashes are not replaced, so a part that contains them adds further key levels.
    for (char ch : {'\r', '\t', '\n', '?', '*'})
        strPath.Replace(ch, '_');
    return strPath;
}

// ---------------------------------------------------------------------------
// Writing and reading

bool DeleteRegistrySubKeys(HKEY hKey)
{
    DWORD nSubKeys = 0;
    DWORD nMaxSubKeyLen = 0;
    if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &nSubKeys, &nMaxSubKeyLen, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    if (nSubKeys == 0)
        return true;
    // The reported maximum does not count the terminating zero.
    std::vector<char> name(nMaxSubKeyLen + 1);
    // Deleting a sub-key moves the ones behind it down by one index. Counting down, 2, 1, 0 for
    // three keys, leaves the indexes still to come unchanged.
    for (DWORD nIndex = nSubKeys; nIndex-- > 0;)
    {
        // Reset on each turn because RegEnumKeyExA replaces it with the length of the name it
        // returned.
        DWORD cchName = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExA(hKey, nIndex, name.data(), &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return false;
        CExtRegistry subKey;
        if (!subKey.Open(hKey, name.data(), KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE) ||
            !DeleteRegistrySubKeys(subKey.m_hKey))
            return false;
        // A deleted key lives on until its last handle is closed, so this one is closed first.
        subKey.Close();
        if (::RegDeleteKeyA(hKey, name.data()) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

bool RegistryArchiverWrite(CFile& stream, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow)
{
    // An empty path would be the root key itself, whose sub-keys a write
    // replaces.
    if (lpszKeyPath == nullptr || *lpszKeyPath == '\0')
        return Fail(bThrow);

    // Write under the pending sibling first (a leftover of an earlier run
    // goes).
    CString strPending(lpszKeyPath);
    // The suffix extends the last path component: Software\A gets the sibling Software\A~pending.
    // A key below the target would be deleted together with the old stream.
    strPending += kPendingSuffix;
    if (!DeleteKeyTree(hKeyRoot, strPending))
        return Fail(bThrow);
    CExtRegistry key;
    if (!key.Create(hKeyRoot, strPending))
        return false;

    stream.SeekToBegin();
    // The length is stored in 32 bits. For a stream that needs more, the read-back cannot match
    // nLength and the write fails with the old key untouched.
    const ULONGLONG nLength = stream.GetLength();
    bool bWritten = key.SetDwordValue("data_size", static_cast<DWORD>(nLength));
    CExtIntegrityCheckSum checksum;
    CExtRegistry block;
    for (DWORD nLine = 0; bWritten; ++nLine)
    {
        BYTE line[kLineSize];
        // A short read before the end of the stream makes a short line, which the read-back
        // refuses.
        const UINT nRead = stream.Read(line, kLineSize);
        if (nRead == 0)
            break;
        if (nLine % kBlockSize == 0 && !block.Create(key.m_hKey, BlockKeyName(nLine)))
            bWritten = false;
        else if (::RegSetValueExA(block.m_hKey, LineValueName(nLine), 0, REG_BINARY, line, nRead) != ERROR_SUCCESS)
            bWritten = false;
        else
            checksum.UpdateBytes(line, nRead);
    }
    block.Close();
    if (bWritten)
    {
        CString strGenerator, strVersionText, strVersion;
        strGenerator.Format("Talvex registry archiver rev. %d", kGeneratorRevision);
        GetToolkitVersionText(strVersionText);
        strVersion.Format("Talvex v. %s", static_cast<LPCTSTR>(strVersionText));
        bWritten = key.SetStringValue("data_integrity", checksum.FormatText()) &&
                   key.SetStringValue("data_generator", strGenerator) &&
                   key.SetStringValue("library_version", strVersion) &&
                   key.SetDwordValue("data_line_size", kLineSize) && key.SetDwordValue("data_block_size", kBlockSize) &&
                   key.SetDwordValue("data_fmt_rev", kFormatRevision);
    }

    // What was written must read back before it replaces the old stream.
    std::vector<BYTE> check;
    // ReadStoredStream can only compare with the data_size in the key, so the size is also held
    // against the real stream length.
    if (!bWritten || !ReadStoredStream(key.m_hKey, check) || check.size() != nLength)
    {
        key.Close();
        DeleteKeyTree(hKeyRoot, strPending);
        return Fail(bThrow);
    }

    // Replace: the old key with everything below it goes, the checked copy
    // takes its place. Should the copy fail, the pending key keeps the data.
    // When the old key cannot be removed its values are overwritten.
    DeleteKeyTree(hKeyRoot, lpszKeyPath);
    CExtRegistry target;
    // With a null sub-key name RegCopyTreeA copies the values and sub-keys of the pending key
    // itself.
    if (!target.Create(hKeyRoot, lpszKeyPath) || ::RegCopyTreeA(key.m_hKey, nullptr, target.m_hKey) != ERROR_SUCCESS)
        return Fail(bThrow);
    target.Close();
    key.Close();
    // The result is not looked at: a pending key that stays behind is removed by the next write to
    // this path.
    DeleteKeyTree(hKeyRoot, strPending);
    return true;
}

bool RegistryArchiverRead(CFile& stream, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow)
{
    if (lpszKeyPath == nullptr)
        return Fail(bThrow);
    CExtRegistry key;
    std::vector<BYTE> data;
    if (!key.Open(hKeyRoot, lpszKeyPath, KEY_READ) || !ReadStoredStream(key.m_hKey, data))
        return Fail(bThrow);
    key.Close();
    if (data.empty())
        return true; // an empty stream: nothing to add, nothing moves
    stream.Write(data.data(), static_cast<UINT>(data.size()));
    stream.SeekToBegin();
    return true;
}
