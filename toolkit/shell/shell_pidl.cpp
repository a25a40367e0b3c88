/*
 * Walks, builds, copies and stores shell item-id lists: runs of records that begin with a 16-bit
 * byte count and end with a zero count. The raw functions work on plain pointers, CExtPIDL owns
 * one list through them, and CExtArrayOfPIDLs owns CExtPIDL objects. PidlAlloc and PidlFree go
 * through the allocator of CExtShellBase, and PidlFree leaves the shared desktop list alone. The
 * names and paths CExtPIDL returns are read as UTF-16 and converted when they survive the round
 * trip, else replaced by a short form. The walking functions check no bounds, so a list read from
 * an archive is validated first.
 */
#include "toolkit/shell/shell_pidl.h"

#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_services.h"

#include "toolkit/base/registry_archiver.h"
#include "toolkit/base/services.h"

#include <shlwapi.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <new>

namespace {
// The 16-bit byte count of the record at p (unaligned, little-endian).
UINT PidlRecordSize(const void* p)
{
    USHORT cb = 0;
    std::memcpy(&cb, p, sizeof(cb));
    return cb;
}

// The bytes left in a loading archive (flushed back to its file), or
// ULONGLONG(-1) when the file cannot tell.
ULONGLONG PidlArchiveBytesLeft(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    if (pFile == nullptr)
        return ULONGLONG(-1);
    // Flushing a loading archive moves the file position back over what was buffered but not yet
    // read, so the position below is the archive's own.
    ar.Flush();
    const ULONGLONG nLength = pFile->GetLength();
    const ULONGLONG nPosition = pFile->GetPosition();
    return nLength >= nPosition ? nLength - nPosition : 0;
}

// The records of the block end with their terminator exactly at its end.
bool PidlBlockIsWellFormed(const BYTE* pBytes, UINT nSize)
{
    // A 22-byte block with one record of 20 has its terminator at 20, and 20 + 2 == 22 passes; the
    // same records in 24 bytes fail. nPos cannot pass nSize, so the unsigned subtractions do not
    // wrap.
    UINT nPos = 0;
    for (;;)
    {
        if (nSize - nPos < sizeof(USHORT))
            return false;
        const UINT cb = PidlRecordSize(pBytes + nPos);
        if (cb == 0)
            return nPos + sizeof(USHORT) == nSize;
        if (cb < sizeof(USHORT) || cb > nSize - nPos)
            return false;
        nPos += cb;
    }
}
} // namespace

void PidlAnsiToWide(LPCSTR lpszText, WCHAR* pBuffer, int nChars)
{
    pBuffer[0] = 0;
    if (lpszText != nullptr && ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, -1, pBuffer, nChars) == 0)
        pBuffer[nChars - 1] = 0;
}

namespace {
LPITEMIDLIST PidlParsePath(LPCSTR lpszPath, HWND hWndOwner)
{
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    if (pDesktop == nullptr || lpszPath == nullptr)
        return nullptr;
    WCHAR szPath[MAX_PATH] = {};
    PidlAnsiToWide(lpszPath, szPath, MAX_PATH);
    LPITEMIDLIST pidl = nullptr;
    ULONG nEaten = 0;
    if (FAILED(pDesktop->ParseDisplayName(hWndOwner, nullptr, szPath, &nEaten, &pidl, nullptr)))
        return nullptr;
    return pidl;
}
} // namespace

// Frees the string of a STRRET_WSTR answer, so a strret can be converted once. pidl must be the
// list the answer was given for, because STRRET_OFFSET is a byte offset into it.
CString PidlStrRetToText(STRRET& strret, LPCITEMIDLIST pidl)
{
    CString strText;
    switch (strret.uType)
    {
    case STRRET_WSTR:
        if (strret.pOleStr != nullptr)
        {
            const int nBytes =
                ::WideCharToMultiByte(CP_THREAD_ACP, 0, strret.pOleStr, -1, nullptr, 0, nullptr, nullptr);
            if (nBytes > 1)
            {
                LPSTR p = strText.GetBuffer(nBytes);
                ::WideCharToMultiByte(CP_THREAD_ACP, 0, strret.pOleStr, -1, p, nBytes, nullptr, nullptr);
                strText.ReleaseBuffer();
            }
        }
        break;
    case STRRET_OFFSET:
        strText = reinterpret_cast<LPCSTR>(reinterpret_cast<const BYTE*>(pidl) + strret.uOffset);
        break;
    case STRRET_CSTR:
        strText = strret.cStr;
        break;
    default:
        break;
    }
    if (strret.uType == STRRET_WSTR && strret.pOleStr != nullptr)
        ::CoTaskMemFree(strret.pOleStr);
    return strText;
}

// Succeeds when converting there and back gives the same text. A code page may turn U+0101 into a
// plain "a" without any error, and comparing the way back is what reveals it. On false strText is
// left empty; an empty or null text succeeds.
bool PidlWideToCodePage(const wchar_t* pszText, CString& strText)
{
    strText.Empty();
    if (pszText == nullptr || pszText[0] == 0)
        return true;
    // Most names are plain ASCII: copied as they are, with no conversion.
    const int nChars = lstrlenW(pszText);
    int nAscii = 0;
    while (nAscii < nChars && pszText[nAscii] < 0x80)
        ++nAscii;
    if (nAscii == nChars)
    {
        LPSTR p = strText.GetBuffer(nChars);
        for (int i = 0; i < nChars; ++i)
            p[i] = static_cast<char>(pszText[i]);
        strText.ReleaseBuffer(nChars);
        return true;
    }
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 1)
        return false;
    std::string strBytes(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, pszText, -1, &strBytes[0], nBytes, nullptr, nullptr);
    const int nBack = ::MultiByteToWideChar(CP_ACP, 0, strBytes.c_str(), -1, nullptr, 0);
    std::wstring strBack(static_cast<size_t>(nBack > 0 ? nBack : 1), L'\0');
    if (nBack <= 0 || ::MultiByteToWideChar(CP_ACP, 0, strBytes.c_str(), -1, &strBack[0], nBack) != nBack ||
        std::wcscmp(strBack.c_str(), pszText) != 0)
        return false;
    strText = strBytes.c_str();
    return true;
}

namespace {

// Whether a part of a path ends in a blank or a dot (other than "." and
// ".."): the platform's parsing of a path drops those, so that the path
// names another item, or none.
bool PidlPathHasPartParsingDrops(const wchar_t* pszPath)
{
    const wchar_t* pszPart = pszPath;
    // The terminator closes the last part as a separator does. In "C:\a.\b" the part "a." ends in
    // a dot, so the result is true; "..." counts too, being neither "." nor "..".
    for (const wchar_t* p = pszPath;; ++p)
    {
        if (*p != L'\\' && *p != L'/' && *p != 0)
            continue;
        const size_t nLength = static_cast<size_t>(p - pszPart);
        const bool bDots =
            (nLength == 1 && pszPart[0] == L'.') || (nLength == 2 && pszPart[0] == L'.' && pszPart[1] == L'.');
        if (nLength > 0 && !bDots && (p[-1] == L' ' || p[-1] == L'.'))
            return true;
        if (*p == 0)
            return false;
        pszPart = p + 1;
    }
}

} // namespace

// Returns a form of the path that still reaches the same item, or an empty string when there is
// none. The path itself is used if it fits the code page and parsing would change no part of it;
// otherwise the short form is asked for.
CString PidlPathInCodePage(const wchar_t* pszPath)
{
    CString strPath;
    if (pszPath == nullptr)
        return strPath;
    const bool bDrops = PidlPathHasPartParsingDrops(pszPath);
    if (!bDrops && PidlWideToCodePage(pszPath, strPath))
        return strPath;
    strPath.Empty();
    // The short form: a path the platform's parsing would change is asked
    // in its literal form ("\\?\C:\...").
    const std::wstring strLiteralPrefix = L"\\\\?\\";
    // Restricted to drive paths, as the prefix is put before the path unchanged, which would not
    // make a valid UNC path.
    const bool bLiteral =
        bDrops && pszPath[0] != 0 && pszPath[1] == L':' && (pszPath[2] == L'\\' || pszPath[2] == L'/');
    const std::wstring strAsked = bLiteral ? strLiteralPrefix + pszPath : std::wstring(pszPath);
    const DWORD nShort = ::GetShortPathNameW(strAsked.c_str(), nullptr, 0);
    if (nShort == 0)
        return CString();
    std::wstring strShort(nShort, L'\0');
    const DWORD nCopied = ::GetShortPathNameW(strAsked.c_str(), &strShort[0], nShort);
    // The first call counts the terminator, a successful second one does not: "C:\ab" would give 6
    // and then 5. A result of nShort or more means the short path did not fit.
    if (nCopied == 0 || nCopied >= nShort)
        return CString();
    strShort.resize(nCopied);
    if (bLiteral && strShort.compare(0, strLiteralPrefix.size(), strLiteralPrefix) == 0)
        strShort.erase(0, strLiteralPrefix.size());
    // A volume without short names answers with the long name, so the result has to pass both
    // tests again.
    if (PidlPathHasPartParsingDrops(strShort.c_str()) || !PidlWideToCodePage(strShort.c_str(), strPath))
        return CString();
    return strPath;
}

namespace {

// The shell's answer as UTF-16 (freed with the task allocator).
std::wstring PidlStrRetToWide(STRRET& strret, LPCITEMIDLIST pidl)
{
    WCHAR szText[MAX_PATH * 2] = {};
    if (FAILED(::StrRetToBufW(&strret, pidl, szText, MAX_PATH * 2)))
        return std::wstring();
    return szText;
}

} // namespace

// Tries three forms in turn: the shell's own text, the short name from the item's path, and the
// text with a code in place of what the code page lacks. The last one is for display and does not
// lead back to the item.
CString PidlDisplayNameInCodePage(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags)
{
    if (pFolder == nullptr || pidlRelative == nullptr)
        return CString();
    STRRET strret = {};
    if (FAILED(pFolder->GetDisplayNameOf(pidlRelative, dwFlags, &strret)))
        return CString();
    const std::wstring strWide = PidlStrRetToWide(strret, pidlRelative);
    CString strText;
    if (PidlWideToCodePage(strWide.c_str(), strText))
        return strText;
    // The short form of the item's path, whole or its last part.
    std::wstring strFull = strWide;
    // strWide is the full parsing name just when SHGDN_FORPARSING is set without SHGDN_INFOLDER;
    // for other flags it is asked for separately.
    if ((dwFlags & SHGDN_INFOLDER) != 0 || (dwFlags & SHGDN_FORPARSING) == 0)
    {
        STRRET strretFull = {};
        strFull.clear();
        if (SUCCEEDED(pFolder->GetDisplayNameOf(pidlRelative, SHGDN_FORPARSING, &strretFull)))
            strFull = PidlStrRetToWide(strretFull, pidlRelative);
    }
    const bool bPath = strFull.size() >= 3 &&
                       ((strFull[1] == L':' && strFull[2] == L'\\') || (strFull[0] == L'\\' && strFull[1] == L'\\'));
    const CString strShort = bPath ? PidlPathInCodePage(strFull.c_str()) : CString();
    if (!strShort.IsEmpty())
        return (dwFlags & SHGDN_INFOLDER) != 0 || (dwFlags & SHGDN_FORPARSING) == 0
                   ? strShort.Mid(strShort.ReverseFind('\\') + 1)
                   : strShort;
    // No short name: each character the code page lacks as its code.
    strText.Empty();
    for (size_t i = 0; i < strWide.size(); ++i)
    {
        const size_t nUnits =
            i + 1 < strWide.size() && IS_HIGH_SURROGATE(strWide[i]) && IS_LOW_SURROGATE(strWide[i + 1]) ? 2 : 1;
        const std::wstring strCharacter = strWide.substr(i, nUnits);
        CString strPart;
        if (PidlWideToCodePage(strCharacter.c_str(), strPart))
            strText += strPart;
        else
        {
            unsigned nCode = strWide[i];
            // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written as <U+1F600>.
            if (nUnits == 2)
                nCode = 0x10000u + ((nCode - 0xD800u) << 10) + (static_cast<unsigned>(strWide[i + 1]) - 0xDC00u);
            CString strCode;
            strCode.Format("<U+%04X>", nCode);
            strText += strCode;
        }
        i += nUnits - 1;
    }
    return strText;
}

// ---- raw functions ---------------------------------------------------------

UINT PidlGetSize(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return 0;
    return PidlGetDataSize(pidl) + sizeof(USHORT);
}

// Adds up the record sizes without the terminator: records of 20 and 30 bytes give 50 here and 52
// in PidlGetSize. Null gives 0 in both.
UINT PidlGetDataSize(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    UINT nSize = 0;
    for (UINT cb = PidlRecordSize(p); cb != 0; cb = PidlRecordSize(p + nSize))
        nSize += cb;
    return nSize;
}

UINT PidlGetCount(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return 0;
    UINT nCount = 0;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); PidlRecordSize(p) != 0; p += PidlRecordSize(p))
        ++nCount;
    return nCount;
}

// Gives a pointer into the same list, not a copy. After the last record it points at the
// terminator, and from there it does not advance, so a loop must test the size; PidlGetNextItem
// turns that end into null.
LPITEMIDLIST PidlGetNext(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return nullptr;
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(p + PidlRecordSize(p)));
}

LPITEMIDLIST PidlGetNextItem(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr || PidlRecordSize(pidl) == 0)
        return nullptr;
    LPITEMIDLIST pNext = PidlGetNext(pidl);
    return PidlRecordSize(pNext) == 0 ? nullptr : pNext;
}

// The result points into pidl and must not be freed. An empty list is returned as it is, so the
// result then points at the terminator; null gives null.
LPITEMIDLIST PidlFindLast(LPCITEMIDLIST pidl)
{
    LPCITEMIDLIST pLast = pidl;
    for (LPITEMIDLIST p = PidlGetNextItem(pidl); p != nullptr; p = PidlGetNextItem(p))
        pLast = p;
    return const_cast<LPITEMIDLIST>(pLast);
}

bool PidlIsEmpty(LPCITEMIDLIST pidl)
{
    return pidl == nullptr || PidlRecordSize(pidl) == 0;
}

bool PidlIsDesktopChild(LPCITEMIDLIST pidl)
{
    return PidlIsEmpty(pidl) || PidlGetNextItem(pidl) == nullptr;
}

// The memory is zeroed, and callers count on it: PidlCopyParent copies just the records and lets
// the zero bytes after them be the terminator.
LPITEMIDLIST PidlAlloc(UINT nSize)
{
    IMalloc* pMalloc = CExtShellBase::GetMalloc();
    if (pMalloc == nullptr)
        return nullptr;
    void* p = pMalloc->Alloc(nSize);
    if (p != nullptr)
        std::memset(p, 0, nSize);
    return static_cast<LPITEMIDLIST>(p);
}

void PidlFree(LPITEMIDLIST pidl)
{
    // The desktop list is shared through CExtShellBase, so freeing it here would leave its other
    // users with a dead pointer.
    if (pidl == nullptr || pidl == CExtShellBase::GetDesktopPidl())
        return;
    if (IMalloc* pMalloc = CExtShellBase::GetMalloc())
        pMalloc->Free(pidl);
    else
        ::CoTaskMemFree(pidl); // the same task allocator, held by nobody now
}

LPITEMIDLIST PidlClone(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return nullptr;
    const UINT nSize = PidlGetSize(pidl);
    LPITEMIDLIST pCopy = PidlAlloc(nSize);
    if (pCopy != nullptr)
        std::memcpy(pCopy, pidl, nSize);
    return pCopy;
}

LPITEMIDLIST PidlCombine(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative)
{
    const UINT nParent = PidlGetDataSize(pidlParent);
    const UINT nRelative = PidlGetDataSize(pidlRelative);
    LPITEMIDLIST pidl = PidlAlloc(nParent + nRelative + sizeof(USHORT));
    if (pidl == nullptr)
        return nullptr;
    BYTE* p = reinterpret_cast<BYTE*>(pidl);
    // Both copies bring their terminator along, and the second list overwrites the first one's. A
    // parent of 20 bytes and a relative list of 30 make a block of 52, with the second list at 20
    // and the final terminator at 50.
    if (nParent != 0)
        std::memcpy(p, pidlParent, nParent + sizeof(USHORT));
    if (nRelative != 0)
        std::memcpy(p + nParent, pidlRelative, nRelative + sizeof(USHORT));
    // Two lists without records give an empty list if the parent is a real pointer, which stands
    // for the desktop, but null if the parent is null.
    if (nParent == 0 && nRelative == 0 && pidlParent == nullptr)
    {
        PidlFree(pidl);
        return nullptr;
    }
    return pidl;
}

bool PidlRemoveLast(LPITEMIDLIST pidl)
{
    if (PidlIsEmpty(pidl))
        return false;
    // Clearing the last record's count makes it the terminator. The block keeps its size and the
    // list is changed in place.
    std::memset(PidlFindLast(pidl), 0, sizeof(USHORT));
    return true;
}

// Returns the number of records in the parent, or -1 for an empty list, no output pointer or no
// memory. Three records of 20 bytes keep 40, take a block of 42 and give 2. A parent with no
// records is the desktop, whose list is got from the platform. The caller frees the result.
int PidlCopyParent(LPCITEMIDLIST pidl, LPITEMIDLIST* ppidlParent)
{
    if (ppidlParent != nullptr)
        *ppidlParent = nullptr;
    const UINT nCount = PidlGetCount(pidl);
    if (nCount == 0 || ppidlParent == nullptr)
        return -1;
    if (nCount == 1)
    {
        CExtServices::Get<CExtShellPlatform>().GetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, ppidlParent);
        return 0;
    }
    const UINT nKeep = UINT(reinterpret_cast<const BYTE*>(PidlFindLast(pidl)) - reinterpret_cast<const BYTE*>(pidl));
    LPITEMIDLIST pParent = PidlAlloc(nKeep + sizeof(USHORT));
    if (pParent == nullptr)
        return -1;
    std::memcpy(pParent, pidl, nKeep);
    *ppidlParent = pParent;
    return int(nCount) - 1;
}

// Splits the list into parent and last record and binds the desktop folder to the parent. The
// caller releases *ppv and frees *ppidlLast. A list of at most one record has the desktop as
// parent, so that folder is returned directly.
HRESULT PidlBindToParent(LPCITEMIDLIST pidl, REFIID riid, void** ppv, LPITEMIDLIST* ppidlLast)
{
    if (pidl == nullptr || ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (ppidlLast != nullptr)
        *ppidlLast = nullptr;
    CExtShellPlatform& platform = CExtServices::Get<CExtShellPlatform>();
    if (PidlIsDesktopChild(pidl))
    {
        if (ppidlLast != nullptr)
            *ppidlLast = PidlClone(pidl);
        IShellFolder* pDesktop = nullptr;
        const HRESULT hr = platform.GetDesktopFolder(&pDesktop);
        *ppv = pDesktop;
        return FAILED(hr) ? hr : S_OK;
    }
    LPITEMIDLIST pidlLast = PidlClone(PidlFindLast(pidl));
    if (pidlLast != nullptr)
        std::memset(PidlGetNext(pidlLast), 0, sizeof(USHORT));
    LPITEMIDLIST pidlParent = PidlClone(pidl);
    PidlRemoveLast(pidlParent);
    IShellFolder* pDesktop = nullptr;
    HRESULT hr = platform.GetDesktopFolder(&pDesktop);
    if (SUCCEEDED(hr) && pDesktop != nullptr && pidlParent != nullptr)
        hr = pDesktop->BindToObject(pidlParent, nullptr, riid, ppv);
    else if (SUCCEEDED(hr))
        hr = E_FAIL;
    // The last record goes to the caller on success when it was asked for; in the other cases it
    // is freed here.
    if (SUCCEEDED(hr) && ppidlLast != nullptr)
        *ppidlLast = pidlLast;
    else
        PidlFree(pidlLast);
    PidlFree(pidlParent);
    if (pDesktop != nullptr)
        pDesktop->Release();
    return hr;
}

bool PathParsesAsShellItem(LPCSTR lpszPath, HWND hWndOwner)
{
    LPITEMIDLIST pidl = PidlParsePath(lpszPath, hWndOwner);
    if (pidl == nullptr)
        return false;
    PidlFree(pidl);
    return true;
}

// ---- CExtPIDL ---------------------------------------------------------------

CExtPIDL::CExtPIDL() : m_pidl(nullptr) {}

CExtPIDL::CExtPIDL(const CExtPIDL& other) : m_pidl(nullptr)
{
    Assign(other);
}

CExtPIDL::CExtPIDL(LPCSTR lpszPath, HWND hWndOwner) : m_pidl(PidlParsePath(lpszPath, hWndOwner)) {}

CExtPIDL::CExtPIDL(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative) : m_pidl(PidlCombine(pidlParent, pidlRelative))
{}

CExtPIDL::CExtPIDL(LPCITEMIDLIST pidl) : m_pidl(PidlClone(pidl)) {}

CExtPIDL::~CExtPIDL()
{
    Empty();
}

CExtPIDL& CExtPIDL::operator=(const CExtPIDL& other)
{
    Assign(other);
    return *this;
}

LPITEMIDLIST CExtPIDL::Detach()
{
    LPITEMIDLIST pidl = m_pidl;
    m_pidl = nullptr;
    return pidl;
}

// Takes the list over without a copy, so it must come from the task allocator and nobody else may
// free it. Attaching the list already held does nothing, as Empty would free it first.
void CExtPIDL::Attach(LPITEMIDLIST pidl)
{
    if (pidl == m_pidl)
        return;
    Empty();
    m_pidl = pidl;
}

void CExtPIDL::Empty()
{
    PidlFree(m_pidl);
    m_pidl = nullptr;
}

// Copies the whole allocated block as the allocator measures it, without walking the records, so
// the source must be the start of an allocated block. The old list is freed first: on a failure
// the object is left with null.
void CExtPIDL::Assign(const CExtPIDL& other)
{
    if (other.m_pidl == m_pidl)
        return;
    Empty();
    IMalloc* pMalloc = CExtShellBase::GetMalloc();
    if (other.m_pidl == nullptr || pMalloc == nullptr)
        return;
    const SIZE_T nSize = pMalloc->GetSize(other.m_pidl);
    if (nSize == SIZE_T(-1))
        return;
    m_pidl = PidlAlloc(UINT(nSize));
    if (m_pidl != nullptr)
        std::memcpy(m_pidl, other.m_pidl, nSize);
}

// pidl must not point into the list held here, for instance at its last record, since that list is
// freed before the clone is made.
void CExtPIDL::Assign(LPCITEMIDLIST pidl)
{
    if (pidl == m_pidl)
        return;
    Empty();
    m_pidl = PidlClone(pidl);
}

bool CExtPIDL::IsEqual(LPCITEMIDLIST pidl) const
{
    if (m_pidl == nullptr || pidl == nullptr)
        return m_pidl == nullptr && pidl == nullptr;
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    // The shell compares the items, not the bytes. CompareIDs puts the order in the code of a
    // success result, so S_OK, meaning 0, is the equal case and SUCCEEDED would accept unequal
    // items.
    return pDesktop != nullptr && pDesktop->CompareIDs(0, m_pidl, pidl) == S_OK;
}

// The new list is built before the old one is freed, so either argument may be the list held here.
void CExtPIDL::Combine(LPCITEMIDLIST pidlParent, LPCITEMIDLIST pidlRelative)
{
    LPITEMIDLIST pidl = PidlCombine(pidlParent, pidlRelative);
    Empty();
    m_pidl = pidl;
}

bool CExtPIDL::SetSpecialFolder(HWND hWndOwner, int nFolder)
{
    Empty();
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(CExtServices::Get<CExtShellPlatform>().GetSpecialFolderLocation(hWndOwner, nFolder, &pidl)))
        return false;
    m_pidl = pidl;
    return m_pidl != nullptr;
}

bool CExtPIDL::SetFromPath(LPCSTR lpszPath, HWND hWndOwner)
{
    Empty();
    m_pidl = PidlParsePath(lpszPath, hWndOwner);
    return m_pidl != nullptr;
}

CString CExtPIDL::GetPath() const
{
    if (m_pidl == nullptr)
        return CString();
    // Asked as UTF-16: the ANSI form turns a character the code page lacks
    // into another one, a path of another file.
    WCHAR szPath[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(m_pidl, szPath))
        return CString();
    return PidlPathInCodePage(szPath);
}

CString CExtPIDL::GetDisplayName(IShellFolder* pFolder, DWORD dwFlags) const
{
    if (pFolder == nullptr)
        pFolder = CExtShellBase::GetDesktopFolder();
    if (pFolder == nullptr || m_pidl == nullptr)
        return CString();
    return PidlDisplayNameInCodePage(pFolder, m_pidl, dwFlags);
}

// Answers which bits of nMask the item has, by asking its parent folder. Null, an empty mask and
// failures give 0, so 0 does not tell a missing attribute from an error.
ULONG CExtPIDL::GetAttributesOf(ULONG nMask) const
{
    if (nMask == 0 || m_pidl == nullptr)
        return 0;
    if (PidlGetCount(m_pidl) > 1)
    {
        const CString strPath = GetPath();
        // These two drive roots get a fixed answer, so their parent folder is not asked.
        if (strPath.CompareNoCase("A:\\") == 0 || strPath.CompareNoCase("B:\\") == 0)
            return nMask & 0x72000000;
    }
    IShellFolder* pParent = GetParentFolder();
    if (pParent == nullptr)
        return 0;
    LPCITEMIDLIST pidlLast = GetLastItemId();
    ULONG nAttributes = nMask;
    const HRESULT hr = pParent->GetAttributesOf(1, &pidlLast, &nAttributes);
    pParent->Release();
    return FAILED(hr) ? 0 : nAttributes;
}

bool CExtPIDL::HasAllAttributes(ULONG nMask) const
{
    return (GetAttributesOf(nMask) & nMask) == nMask;
}

bool CExtPIDL::IsBrowsableFileFolder() const
{
    const ULONG nAttributes =
        GetAttributesOf(SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_BROWSABLE | SFGAO_FILESYSANCESTOR);
    if ((nAttributes & SFGAO_FOLDER) == 0)
        return false;
    // SFGAO_FILESYSANCESTOR is in the mask but not in the expected value, so an item with that bit
    // is turned down even if it has the other two.
    return (nAttributes & (SFGAO_FILESYSTEM | SFGAO_BROWSABLE | SFGAO_FILESYSANCESTOR)) ==
           (SFGAO_FILESYSTEM | SFGAO_BROWSABLE);
}

bool CExtPIDL::CanPathBeWatched(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || lpszPath[0] == 0)
        return false;
    // Excludes the A: and B: drives in either letter case and paths that start with two
    // backslashes. It judges the text alone and does not look at the disk.
    return _strnicmp(lpszPath, "A:", 2) != 0 && _strnicmp(lpszPath, "B:", 2) != 0 &&
           std::strncmp(lpszPath, "\\\\", 2) != 0;
}

bool CExtPIDL::CanBeWatched() const
{
    if (m_pidl == nullptr)
        return false;
    const CString strPath = GetPath();
    return CanPathBeWatched(strPath);
}

// The caller releases the folder. When the bind fails but still left a pointer, it is released
// here.
IShellFolder* CExtPIDL::GetParentFolder() const
{
    if (m_pidl == nullptr)
        return nullptr;
    void* pv = nullptr;
    if (FAILED(PidlBindToParent(m_pidl, IID_IShellFolder, &pv)))
    {
        if (pv != nullptr)
            static_cast<IUnknown*>(pv)->Release();
        return nullptr;
    }
    return static_cast<IShellFolder*>(pv);
}

LPCITEMIDLIST CExtPIDL::GetLastItemId() const
{
    return PidlFindLast(m_pidl);
}

// Unlike in PidlIsEmpty, null is not empty here: true means a list without records, which is the
// desktop.
bool CExtPIDL::IsEmpty() const
{
    return m_pidl != nullptr && PidlRecordSize(m_pidl) == 0;
}

bool CExtPIDL::IsDesktopChild() const
{
    return PidlIsDesktopChild(m_pidl);
}

// The stored form is a byte that tells whether a list follows, a 4-byte size and the block with
// its terminator: one record of 20 bytes takes 1 + 4 + 22 = 27 bytes. Loading empties the object
// first, so a failed load leaves it with null. With bThrow the exception goes on to the caller,
// else it ends as false.
bool CExtPIDL::Serialize(CArchive& ar, bool bThrow)
{
    try
    {
        if (ar.IsStoring())
        {
            if (m_pidl == nullptr)
            {
                ar << BYTE(0);
                return true;
            }
            const DWORD nSize = PidlGetSize(m_pidl);
            ar << BYTE(1);
            ar << nSize;
            ar.Write(m_pidl, nSize);
            return true;
        }
        Empty();
        BYTE nPresent = 0;
        ar >> nPresent;
        if ((nPresent & 1) == 0)
            return true;
        DWORD nSize = 0;
        ar >> nSize;
        // Checked before the allocation, so a damaged size cannot ask for a huge block. An archive
        // that cannot tell how much is left passes here, and the read below catches a short one.
        if (nSize == 0 || ULONGLONG(nSize) > PidlArchiveBytesLeft(ar))
            AfxThrowArchiveException(CArchiveException::badIndex);
        LPITEMIDLIST pidl = PidlAlloc(nSize);
        if (pidl == nullptr)
            AfxThrowMemoryException();
        if (ar.Read(pidl, nSize) != nSize || !PidlBlockIsWellFormed(reinterpret_cast<const BYTE*>(pidl), nSize))
        {
            PidlFree(pidl);
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        m_pidl = pidl;
        return true;
    }
    catch (CException* e)
    {
        if (bThrow)
            throw;
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {
        if (bThrow)
            throw;
    }
    return false;
}

bool CExtPIDL::RegSerialize(LPCTSTR lpszProfileName, LPCTSTR lpszRegKeyName, LPCTSTR lpszProductName, bool bSave,
                            HKEY hKeyRoot, bool bThrow)
{
    try
    {
        const CString strKey = BuildProfileRegistryKey("ShellItem", lpszProfileName, lpszRegKeyName, lpszProductName);
        CMemFile file(1024);
        if (bSave)
        {
            {
                // The inner scope closes the archive before the memory file is rewound and read.
                CArchive ar(&file, CArchive::store, 4096);
                if (!Serialize(ar, true))
                    return false;
                ar.Flush();
            }
            file.SeekToBegin();
            return RegistryArchiverWrite(file, strKey, hKeyRoot, bThrow);
        }
        if (!RegistryArchiverRead(file, strKey, hKeyRoot, bThrow))
            return false;
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        return Serialize(ar, true);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::bad_alloc&)
    {}
    return false;
}

// ---- CExtArrayOfPIDLs -------------------------------------------------------

CExtArrayOfPIDLs::~CExtArrayOfPIDLs()
{
    RemoveAll();
}

CExtPIDL* CExtArrayOfPIDLs::GetAt(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return CTypedPtrArray<CPtrArray, CExtPIDL*>::GetAt(nIndex);
}

LPITEMIDLIST CExtArrayOfPIDLs::GetPidlAt(INT_PTR nIndex) const
{
    CExtPIDL* pElement = GetAt(nIndex);
    return pElement == nullptr ? nullptr : pElement->GetPtr();
}

// A null pidl deletes the element but keeps its slot as null. Otherwise the list is copied into
// the existing element, or into a new one where the slot was null.
bool CExtArrayOfPIDLs::SetAt(INT_PTR nIndex, LPCITEMIDLIST pidl)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return false;
    CExtPIDL* pElement = GetAt(nIndex);
    if (pidl == nullptr)
    {
        delete pElement;
        CTypedPtrArray<CPtrArray, CExtPIDL*>::SetAt(nIndex, nullptr);
        return true;
    }
    if (pElement == nullptr)
    {
        pElement = new CExtPIDL;
        CTypedPtrArray<CPtrArray, CExtPIDL*>::SetAt(nIndex, pElement);
    }
    pElement->Assign(pidl);
    return true;
}

bool CExtArrayOfPIDLs::SetAt(INT_PTR nIndex, const CExtPIDL& pidl)
{
    return SetAt(nIndex, static_cast<LPCITEMIDLIST>(pidl.GetPtr()));
}

// A negative index appends. The slot is made as null first and then filled by SetAt, which creates
// the element.
bool CExtArrayOfPIDLs::InsertAt(INT_PTR nIndex, LPCITEMIDLIST pidl)
{
    if (nIndex < 0)
        nIndex = GetSize();
    if (nIndex > GetSize())
        return false;
    CTypedPtrArray<CPtrArray, CExtPIDL*>::InsertAt(nIndex, static_cast<CExtPIDL*>(nullptr));
    return SetAt(nIndex, pidl);
}

INT_PTR CExtArrayOfPIDLs::RemoveAt(INT_PTR nStart, INT_PTR nCount)
{
    if (nStart < 0 || nStart >= GetSize() || nCount <= 0)
        return 0;
    // With 5 elements, a start of 3 and a count of 10 this gives 2.
    if (nCount > GetSize() - nStart)
        nCount = GetSize() - nStart;
    // The base class drops its slots but not the objects they point to, so these are deleted
    // before the slots go.
    for (INT_PTR i = nStart; i < nStart + nCount; ++i)
        delete GetAt(i);
    CTypedPtrArray<CPtrArray, CExtPIDL*>::RemoveAt(nStart, nCount);
    return nCount;
}

void CExtArrayOfPIDLs::RemoveAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    CTypedPtrArray<CPtrArray, CExtPIDL*>::RemoveAll();
}

// Compares pointers, not the items they name: it drops null elements and those that share storage
// with an earlier one, while two copies of the same list both stay. Elements before i have passed
// the test, so GetAt(j) is not null.
INT_PTR CExtArrayOfPIDLs::RemoveDuplicates()
{
    INT_PTR nRemoved = 0;
    for (INT_PTR i = 0; i < GetSize();)
    {
        CExtPIDL* pElement = GetAt(i);
        bool bDrop = pElement == nullptr;
        for (INT_PTR j = 0; !bDrop && j < i; ++j)
            bDrop = pElement->GetPtr() != nullptr && GetAt(j)->GetPtr() == pElement->GetPtr();
        if (!bDrop)
        {
            ++i;
            continue;
        }
        // The earlier element keeps the shared storage.
        if (pElement != nullptr)
            pElement->Detach();
        delete pElement;
        CTypedPtrArray<CPtrArray, CExtPIDL*>::RemoveAt(i, 1);
        ++nRemoved;
    }
    return nRemoved;
}
