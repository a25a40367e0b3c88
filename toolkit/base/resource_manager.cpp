/*
 * Finds resources by type, name and language and turns them into raw bytes, strings, menus,
 * accelerator tables and bitmaps. The custom-language switch decides the route: switched off,
 * lookups use only the framework's resource handle; switched on, they search the registered
 * modules first and that handle last. Public loaders fill in the desired and default language and
 * pass to the Langs variants, which make one pass for each language. The same object also answers
 * locale formatting, layout direction and a substitute font. The holder owns the one manager in
 * use, creates it on first demand and can replace it from a synchronization stream.
 */
#include "toolkit/base/resource_manager.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_dialog_services.h"

#include <algorithm>
#include <cstring>
#include <new>

// The synchronization stream is written with the runtime class registered here, so the class must
// stay creatable without constructor arguments.
IMPLEMENT_SERIAL(CExtResourceManager, CObject, VERSIONABLE_SCHEMA | 1)

CExtResourceManager::CExtResourceManagerAutoPtr& ExtResourceManagerHolder()
{
    // A function-local static is built on the first call, so code running during static
    // initialisation already gets a constructed holder. The mark below is built after it and
    // therefore destroyed before it.
    static CExtResourceManager::CExtResourceManagerAutoPtr s_holder;
    static ExtStartupMark s_mark(3, "resource manager holder");
    return s_holder;
}

namespace {

const WORD kLangIdDefault = 0x0409; // English (United States)
// Also used, cut to a WORD, as the language id for the user's default language in
// LoadResourceBufferExact.
const LCID kLocaleUserDefault = 0x0400;
const LCID kLocaleSystemDefault = 0x0800;

// Sorted, for the binary search.
const WORD kRTLLanguages[] = {0x0401, 0x040D, 0x0420, 0x0429, 0x0446, 0x0459, 0x0460, 0x0801,
                              0x0820, 0x0860, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001,
                              0x2401, 0x2801, 0x2C01, 0x3001, 0x3401, 0x3801, 0x3C01, 0x4001};
// This checks the number of entries, not their order. A new id must be inserted at its ascending
// place, or the binary search can miss entries.
static_assert(sizeof kRTLLanguages / sizeof kRTLLanguages[0] == 24, "24 right-to-left languages");

// Writes an optional output, so callers may pass nullptr for results they don't need. Calls that
// store nullptr name T explicitly, because it can't be deduced from a pointer type and nullptr
// together.
template <class T>
void SetOut(T* pOut, T value)
{
    if (pOut != nullptr)
        *pOut = value;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtResourceMemoryBuffer

CExtResourceManager::CExtResourceMemoryBuffer::~CExtResourceMemoryBuffer()
{
    Free();
}

// Drops the former content first, so a failed call leaves the buffer empty rather than holding old
// bytes. A size of 0 counts as failure.
bool CExtResourceManager::CExtResourceMemoryBuffer::Alloc(DWORD nSize, bool bZeroFill)
{
    Free();
    if (nSize == 0)
        return false;
    // The non-throwing form lets a lack of memory come back as false. The size is set only once
    // the pointer is valid, so the two fields agree.
    m_pData = new (std::nothrow) BYTE[nSize];
    if (m_pData == nullptr)
        return false;
    m_nSize = nSize;
    if (bZeroFill)
        std::memset(m_pData, 0, nSize);
    return true;
}

// May be called repeatedly, since deleting a null pointer does nothing and both fields return to
// the empty state.
void CExtResourceManager::CExtResourceMemoryBuffer::Free()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
}

bool CExtResourceManager::CExtResourceMemoryBuffer::FindAndLoad(HINSTANCE hModule, LPCTSTR lpszResourceType,
                                                                WORD nResourceId, WORD nLangId)
{
    Free();
    // The system would read a null module as the program's own executable, so the call stops here
    // instead of searching there.
    if (hModule == nullptr)
        return false;
    HRSRC hResource = ::FindResourceExA(hModule, lpszResourceType, MAKEINTRESOURCE(nResourceId), nLangId);
    return hResource != nullptr && Load(hModule, hResource);
}

// Copies the resource into memory the buffer owns, so the bytes do not depend on the module
// staying loaded.
bool CExtResourceManager::CExtResourceMemoryBuffer::Load(HINSTANCE hModule, HRSRC hResource)
{
    Free();
    if (hModule == nullptr || hResource == nullptr)
        return false;
    const DWORD nSize = ::SizeofResource(hModule, hResource);
    // A resource of size 0 counts as loaded and leaves the buffer empty. Callers that need data
    // must test for that themselves, as LoadMenuLangs does.
    if (nSize == 0)
        return true;
    HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
    const void* pData = hGlobal != nullptr ? ::LockResource(hGlobal) : nullptr;
    bool bLoaded = pData != nullptr && Alloc(nSize);
    if (bLoaded)
        std::memcpy(m_pData, pData, nSize);
    // The bytes are already copied at this point, so releasing the handle does not affect the
    // buffer.
    if (hGlobal != nullptr)
        ::FreeResource(hGlobal);
    return bLoaded;
}

// ---------------------------------------------------------------------------
// CExtResourceManager: state

CExtResourceManager::CExtResourceManager()
    : m_bAllowCustomLang(false), m_nLangIdDesired(kLangIdDefault), m_nLayoutRTLOverride(-1)
{}

CExtResourceManager::~CExtResourceManager()
{
    RscInstRemoveAll();
}

// One function handles both directions, and the order of the three DWORDs is the format: flags
// with bit 0 for the custom language, language id, and a zero. With custom languages on and 0x040D
// desired it writes 1, 0x040D, 0. Modules, font face and layout override are not part of it.
void CExtResourceManager::SerializeSynchronizationData(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(IsCustomLangAllowed() ? 1 : 0) << DWORD(GetLangIdDesired()) << DWORD(0);
        return;
    }
    // All three values are read before any is applied, so an archive exception on a short stream
    // leaves the settings unchanged.
    DWORD dwFlags = 0, dwLangId = 0, dwReserved = 0;
    ar >> dwFlags >> dwLangId >> dwReserved;
    AllowCustomLang((dwFlags & 1) != 0);
    SetLangIdDesired(LOWORD(dwLangId));
}

// The base version offers no replacement template, which lets the dialog classes go on to the
// paint manager's hook and then to the font substitution.
HGLOBAL CExtResourceManager::AdjustDialogTemplate(LPCDLGTEMPLATE, CObject*, bool, LPARAM)
{
    return nullptr;
}

bool CExtResourceManager::IsCustomLangAllowed() const
{
    return m_bAllowCustomLang;
}

// Lookups read this switch each time they run, so a change counts from the next call; strings or
// menus loaded before keep their content.
void CExtResourceManager::AllowCustomLang(bool bAllow)
{
    m_bAllowCustomLang = bAllow;
}

// Compares the whole id, sublanguage included: 0x0C01 is in the table and gives true, 0x0409 falls
// between 0x0401 and 0x040D and gives false.
bool CExtResourceManager::IsRTLLanguage(WORD nLangId)
{
    return std::binary_search(std::begin(kRTLLanguages), std::end(kRTLLanguages), nLangId);
}

WORD CExtResourceManager::GetUserDefaultLangId() const
{
    return ::GetUserDefaultLangID();
}

// An override of -1 means none is set; 0 forces left-to-right and any other value right-to-left.
// Without one, the desired language decides if custom languages are allowed, otherwise the user's.
// With custom languages on and 0x040D desired, the layout is right-to-left even for a user whose
// default is 0x0409.
bool CExtResourceManager::IsLayoutRTL() const
{
    const int nOverride = GetLayoutRTLOverride();
    if (nOverride != -1)
        return nOverride != 0;
    return IsRTLLanguage(IsCustomLangAllowed() ? GetLangIdDesired() : GetUserDefaultLangId());
}

int CExtResourceManager::GetLayoutRTLOverride() const
{
    return m_nLayoutRTLOverride;
}

// Returns the former value so that a caller can change the direction for a while and then put it
// back.
int CExtResourceManager::SetLayoutRTLOverride(int nOverride)
{
    const int nPrevious = m_nLayoutRTLOverride;
    m_nLayoutRTLOverride = nOverride;
    return nPrevious;
}

WORD CExtResourceManager::GetLangIdDesired() const
{
    return m_nLangIdDesired;
}

void CExtResourceManager::SetLangIdDesired(WORD nLangIdDesired)
{
    m_nLangIdDesired = nLangIdDesired;
}

WORD CExtResourceManager::GetLangIdDefault() const
{
    return kLangIdDefault;
}

// ---------------------------------------------------------------------------
// Locale formats

namespace {

// Repeats a locale call until one locale gives a nonzero result. With custom languages on and
// 0x040D desired, the order is 0x040D, 0x0409, 0x0400, 0x0800, 0; with them off it starts at
// 0x0400. If every try fails, the result is 0 and the system's last error belongs to the final
// try.
template <class Call>
int CallWithLocaleChain(const CExtResourceManager& manager, Call call)
{
    // Five slots fit the longest chain, two custom entries and three fixed ones; another fallback
    // needs a larger array.
    LCID chain[5];
    int nCount = 0;
    if (manager.IsCustomLangAllowed())
    {
        chain[nCount++] = manager.GetLangIdDesired();
        chain[nCount++] = manager.GetLangIdDefault();
    }
    chain[nCount++] = kLocaleUserDefault;
    chain[nCount++] = kLocaleSystemDefault;
    chain[nCount++] = 0;
    int nResult = 0;
    for (int i = 0; i < nCount; ++i)
    {
        nResult = call(chain[i]);
        if (nResult != 0)
            break;
    }
    return nResult;
}

} // namespace

// With a count of 0 the system answers with the needed size. That is nonzero, so it ends the chain
// like a normal result.
int CExtResourceManager::GetLocaleInfo(LCTYPE LCType, LPTSTR lpLCData, int cchData)
{
    return CallWithLocaleChain(*this, [&](LCID lcid) { return ::GetLocaleInfoA(lcid, LCType, lpLCData, cchData); });
}

int CExtResourceManager::GetTimeFormat(DWORD dwFlags, const SYSTEMTIME* lpTime, LPCTSTR lpFormat, LPTSTR lpTimeStr,
                                       int cchTime)
{
    return CallWithLocaleChain(
        *this, [&](LCID lcid) { return ::GetTimeFormatA(lcid, dwFlags, lpTime, lpFormat, lpTimeStr, cchTime); });
}

int CExtResourceManager::GetDateFormat(DWORD dwFlags, const SYSTEMTIME* lpDate, LPCTSTR lpFormat, LPTSTR lpDateStr,
                                       int cchDate)
{
    return CallWithLocaleChain(
        *this, [&](LCID lcid) { return ::GetDateFormatA(lcid, dwFlags, lpDate, lpFormat, lpDateStr, cchDate); });
}

int CExtResourceManager::GetNumberFormat(DWORD dwFlags, LPCTSTR lpValue, const NUMBERFMT* lpFormat, LPTSTR lpNumberStr,
                                         int cchNumber)
{
    return CallWithLocaleChain(
        *this, [&](LCID lcid) { return ::GetNumberFormatA(lcid, dwFlags, lpValue, lpFormat, lpNumberStr, cchNumber); });
}

int CExtResourceManager::GetCurrencyFormat(DWORD dwFlags, LPCTSTR lpValue, const CURRENCYFMT* lpFormat,
                                           LPTSTR lpCurrencyStr, int cchCurrency)
{
    return CallWithLocaleChain(*this, [&](LCID lcid) {
        return ::GetCurrencyFormatA(lcid, dwFlags, lpValue, lpFormat, lpCurrencyStr, cchCurrency);
    });
}

// ---------------------------------------------------------------------------
// Module list

int CExtResourceManager::RscInstGetCount() const
{
    return static_cast<int>(m_arrRscInst.size());
}

// An index out of range gives nullptr. The entry stays owned by the manager and the pointer is
// dead after RscInstRemoveAll.
CExtResourceManager::RscInstEntry* CExtResourceManager::RscInstGetAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= RscInstGetCount())
        return nullptr;
    return m_arrRscInst[static_cast<size_t>(nIndex)];
}

// The order of adding is the search order, so the first module that has a resource wins.
// Duplicates are not filtered out; a module added twice is searched twice on a miss.
void CExtResourceManager::RscInstAdd(HINSTANCE hInstance)
{
    m_arrRscInst.push_back(new RscInstEntry(hInstance));
}

// The vector holds plain pointers, so the entries must be deleted before it is cleared.
void CExtResourceManager::RscInstRemoveAll()
{
    for (RscInstEntry* pEntry : m_arrRscInst)
        delete pEntry;
    m_arrRscInst.clear();
}

bool CExtResourceManager::LoadResourceBufferFromModules(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType,
                                                        UINT nResourceId, WORD nLangId, WORD* pLangIdOut,
                                                        HINSTANCE* phModuleOut)
{
    // The outputs get their values for a miss first; only a hit overwrites them.
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    // Numeric resource ids have 16 bits. Without this test the cast below would turn 0x10001 into
    // 1 and load another resource.
    if (nResourceId > 0xFFFF)
        return false;
    for (RscInstEntry* pEntry : m_arrRscInst)
    {
        if (pEntry->IsEmpty())
            continue;
        // A resource that is found but cannot be loaded does not end the walk; the next module is
        // tried.
        if (buffer.FindAndLoad(pEntry->GetInstance(), lpszResourceType, static_cast<WORD>(nResourceId), nLangId))
        {
            SetOut(pLangIdOut, nLangId);
            SetOut(phModuleOut, pEntry->GetInstance());
            return true;
        }
    }
    return false;
}

HINSTANCE CExtResourceManager::FindResourceInModules(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD nLangId,
                                                     WORD* pLangIdOut, HRSRC* phResourceOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HRSRC>(phResourceOut, nullptr);
    // Only locates the resource and loads nothing. The resource handle has meaning only together
    // with the module returned, so callers must keep the two paired.
    for (RscInstEntry* pEntry : m_arrRscInst)
    {
        if (pEntry->IsEmpty())
            continue;
        if (HRSRC hResource = ::FindResourceExA(pEntry->GetInstance(), lpszResourceType, lpszResourceName, nLangId))
        {
            SetOut(pLangIdOut, nLangId);
            SetOut(phResourceOut, hResource);
            return pEntry->GetInstance();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Font face

LPCTSTR CExtResourceManager::GetFontFaceName() const
{
    // The pointer refers to the member's own text, so it is good only until the face name changes.
    return m_strFontFaceName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strFontFaceName);
}

// nullptr and an empty string both switch the substitute font off. Setting the same name again
// keeps the cached font; the comparison is case-sensitive, so a change of case alone rebuilds it.
void CExtResourceManager::SetFontFaceName(LPCTSTR lpszFontFaceName)
{
    if (lpszFontFaceName == nullptr || *lpszFontFaceName == '\0')
    {
        m_strFontFaceName.Empty();
    }
    else
    {
        if (std::strcmp(m_strFontFaceName, lpszFontFaceName) == 0)
            return;
        m_strFontFaceName = lpszFontFaceName;
    }
    // Font handles given out by GetFont become invalid here, and windows still using one must be
    // given a font again. The next GetFont builds the new font.
    m_fontCached.DeleteObject();
}

// Builds the font on first use from the normal dialog font and replaces only the face, so height
// and weight stay the same. The face is cut to 31 characters plus the ending zero. The manager
// owns the handle; callers must not delete it. A failure is not remembered, so the next call tries
// again.
HFONT CExtResourceManager::GetFont()
{
    if (m_strFontFaceName.IsEmpty())
        return nullptr;
    if (m_fontCached.GetSafeHandle() == nullptr)
    {
        LOGFONTA lf = {};
        HFONT hNormal = CExtPmDialogServices::GetNormalFont();
        if (hNormal == nullptr || ::GetObjectA(hNormal, sizeof lf, &lf) == 0)
            return nullptr;
        ::lstrcpynA(lf.lfFaceName, m_strFontFaceName, LF_FACESIZE);
        if (!m_fontCached.CreateFontIndirect(&lf))
            return nullptr;
    }
    return static_cast<HFONT>(m_fontCached.GetSafeHandle());
}

// Sets the font on the window and on nDepth levels of children: 0 is the window alone, 1 adds its
// direct children. A negative depth misses the stop at 0 and so covers the whole tree. Without a
// substitute font the windows keep the fonts they have.
void CExtResourceManager::ApplyFont(HWND hWnd, int nDepth, bool bRedraw)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    HFONT hFont = GetFont();
    if (hFont == nullptr)
        return;
    ::SendMessage(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw ? TRUE : FALSE);
    if (nDepth == 0)
        return;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ApplyFont(hChild, nDepth - 1, bRedraw);
}

// ---------------------------------------------------------------------------
// Module lookups

HINSTANCE CExtResourceManager::FindResourceHandleExact(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD nLangId,
                                                       WORD* pLangIdOut, HRSRC* phResourceOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HRSRC>(phResourceOut, nullptr);
    HINSTANCE hResourceHandle = AfxGetResourceHandle();
    // With custom languages off, nLangId and the module list play no part. The language output
    // stays at the default id, whichever language the system picked.
    if (!IsCustomLangAllowed())
    {
        // The framework's path: no language.
        HRSRC hResource =
            hResourceHandle != nullptr ? ::FindResourceA(hResourceHandle, lpszResourceName, lpszResourceType) : nullptr;
        if (hResource == nullptr)
            return nullptr;
        SetOut(phResourceOut, hResource);
        return hResourceHandle;
    }
    // Registered modules come before the framework's handle, so a module can replace a resource of
    // the same type, name and language.
    if (HINSTANCE hModule =
            FindResourceInModules(lpszResourceType, lpszResourceName, nLangId, pLangIdOut, phResourceOut))
        return hModule;
    // A null handle would make the system search the program's executable instead.
    if (hResourceHandle == nullptr)
        return nullptr;
    HRSRC hResource = ::FindResourceExA(hResourceHandle, lpszResourceType, lpszResourceName, nLangId);
    if (hResource == nullptr)
        return nullptr;
    SetOut(pLangIdOut, nLangId);
    SetOut(phResourceOut, hResource);
    return hResourceHandle;
}

HINSTANCE CExtResourceManager::FindResourceHandleLangs(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName,
                                                       WORD nLangIdDesired, WORD nLangIdDefault, WORD* pLangIdOut,
                                                       HRSRC* phResourceOut)
{
    // The desired language is tried in every place before the default is tried in any. A
    // desired-language resource in the framework's handle therefore wins over a default-language
    // one in the first registered module.
    HINSTANCE hModule =
        FindResourceHandleExact(lpszResourceType, lpszResourceName, nLangIdDesired, pLangIdOut, phResourceOut);
    // A second pass is made only if it can differ: with custom languages off the language is
    // ignored, and with equal ids it would repeat the first.
    if (hModule == nullptr && IsCustomLangAllowed() && nLangIdDefault != nLangIdDesired)
        hModule =
            FindResourceHandleExact(lpszResourceType, lpszResourceName, nLangIdDefault, pLangIdOut, phResourceOut);
    return hModule;
}

HINSTANCE CExtResourceManager::FindResourceHandle(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD* pLangIdOut,
                                                  HRSRC* phResourceOut)
{
    return FindResourceHandleLangs(lpszResourceType, lpszResourceName, GetLangIdDesired(), GetLangIdDefault(),
                                   pLangIdOut, phResourceOut);
}

// ---------------------------------------------------------------------------
// Raw bytes

bool CExtResourceManager::LoadResourceBufferExact(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType,
                                                  UINT nResourceId, WORD nLangId, WORD* pLangIdOut,
                                                  HINSTANCE* phModuleOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    // Freed before the id is checked, so a rejected id does not leave the previous resource in the
    // buffer.
    buffer.Free();
    if (nResourceId > 0xFFFF)
        return false;
    const WORD nId = static_cast<WORD>(nResourceId);
    HINSTANCE hResourceHandle = AfxGetResourceHandle();
    if (!IsCustomLangAllowed())
    {
        // The framework's path: the user's default language.
        SetOut(phModuleOut, hResourceHandle);
        // On this path the module output has already been set and keeps the framework's handle
        // even when the load fails.
        return buffer.FindAndLoad(hResourceHandle, lpszResourceType, nId, static_cast<WORD>(kLocaleUserDefault));
    }
    if (LoadResourceBufferFromModules(buffer, lpszResourceType, nId, nLangId, pLangIdOut, phModuleOut))
        return true;
    if (!buffer.FindAndLoad(hResourceHandle, lpszResourceType, nId, nLangId))
        return false;
    SetOut(pLangIdOut, nLangId);
    SetOut(phModuleOut, hResourceHandle);
    return true;
}

bool CExtResourceManager::LoadResourceBufferLangs(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType,
                                                  UINT nResourceId, WORD nLangIdDesired, WORD nLangIdDefault,
                                                  WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    // If this try fails, the second call resets the outputs itself, so they describe the last pass
    // made.
    if (LoadResourceBufferExact(buffer, lpszResourceType, nResourceId, nLangIdDesired, pLangIdOut, phModuleOut))
        return true;
    return IsCustomLangAllowed() && nLangIdDefault != nLangIdDesired &&
           LoadResourceBufferExact(buffer, lpszResourceType, nResourceId, nLangIdDefault, pLangIdOut, phModuleOut);
}

bool CExtResourceManager::LoadResourceBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType,
                                             UINT nResourceId, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    return LoadResourceBufferLangs(buffer, lpszResourceType, nResourceId, GetLangIdDesired(), GetLangIdDefault(),
                                   pLangIdOut, phModuleOut);
}

// ---------------------------------------------------------------------------
// Strings, menus, accelerators

bool CExtResourceManager::LoadStringLangs(CString& strText, UINT nStringId, WORD nLangIdDesired, WORD nLangIdDefault,
                                          WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    if (!IsCustomLangAllowed())
    {
        SetOut(phModuleOut, AfxGetResourceHandle());
        return strText.LoadString(nStringId) != FALSE;
    }
    // Emptied up front, so the failures below leave no old text behind.
    strText.Empty();
    if (nStringId > 0xFFFF)
        return false;
    CExtResourceMemoryBuffer buffer;
    // Strings are stored in blocks of sixteen, and block numbers start at 1. String 1000 is in
    // block 1000 / 16 + 1 = 63, at entry 1000 % 16 = 8.
    if (!LoadResourceBufferLangs(buffer, RT_STRING, nStringId / 16 + 1, nLangIdDesired, nLangIdDefault, pLangIdOut,
                                 phModuleOut))
        return false;
    // Sixteen strings, each a length in characters and its UTF-16 text.
    const BYTE* p = buffer.GetBuffer();
    const BYTE* pEnd = p + buffer.GetSize();
    // The entries have varying lengths, so the walk must step over each one before the wanted
    // string. It needs no end condition: the wanted entry is at most number 15, and a block that
    // ends too early returns false.
    for (UINT nEntry = 0;; ++nEntry)
    {
        WORD nLength = 0;
        if (pEnd - p < 2)
            return false;
        std::memcpy(&nLength, p, sizeof nLength);
        p += 2;
        // Compared as sizes in bytes before anything is read or skipped, so a length that runs
        // past the block fails instead of moving p beyond pEnd.
        if (static_cast<size_t>(pEnd - p) < static_cast<size_t>(nLength) * 2)
            return false;
        if (nEntry == nStringId % 16)
        {
            // An unused slot has length 0. It counts as success with empty text, and the default
            // language is not tried, because the block itself was found.
            if (nLength == 0)
                return true;
            std::vector<wchar_t> wide(nLength);
            std::memcpy(wide.data(), p, static_cast<size_t>(nLength) * 2);
            // This first call only measures. The source length is given explicitly, so nBytes does
            // not include an ending zero.
            const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), nLength, nullptr, 0, nullptr, nullptr);
            if (nBytes <= 0)
                return false;
            // GetBuffer reserves room for a terminator beyond the length asked for, which is where
            // psz[nBytes] is written.
            LPTSTR psz = strText.GetBuffer(nBytes);
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), nLength, psz, nBytes, nullptr, nullptr);
            psz[nBytes] = '\0';
            strText.ReleaseBuffer(); // cut at the first zero
            return true;
        }
        p += static_cast<size_t>(nLength) * 2;
    }
}

bool CExtResourceManager::LoadString(CString& strText, UINT nStringId, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    return LoadStringLangs(strText, nStringId, GetLangIdDesired(), GetLangIdDefault(), pLangIdOut, phModuleOut);
}

bool CExtResourceManager::LoadMenuLangs(CMenu& menu, UINT nMenuId, WORD nLangIdDesired, WORD nLangIdDefault,
                                        WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    // The menu loses its former handle even if the load then fails, so a caller that wants to keep
    // the old menu should load into another object.
    menu.DestroyMenu();
    HMENU hMenu = nullptr;
    if (!IsCustomLangAllowed())
    {
        HINSTANCE hResourceHandle = AfxGetResourceHandle();
        SetOut(phModuleOut, hResourceHandle);
        // MAKEINTRESOURCEW keeps only the low 16 bits, so larger ids are refused before they can
        // name a different menu.
        if (hResourceHandle == nullptr || nMenuId > 0xFFFF)
            return false;
        hMenu = ::LoadMenuW(hResourceHandle, MAKEINTRESOURCEW(nMenuId));
    }
    else
    {
        CExtResourceMemoryBuffer buffer;
        if (!LoadResourceBufferLangs(buffer, RT_MENU, nMenuId, nLangIdDesired, nLangIdDefault, pLangIdOut,
                                     phModuleOut) ||
            buffer.IsEmpty())
            return false;
        // The call takes no size and trusts the template's structure, which is why an empty buffer
        // is refused above. The menu is built during the call, so the buffer may go afterwards.
        hMenu = ::LoadMenuIndirectA(buffer.GetBuffer());
    }
    // Attach hands the menu handle to the CMenu object, which destroys it later.
    return hMenu != nullptr && menu.Attach(hMenu);
}

bool CExtResourceManager::LoadMenu(CMenu& menu, UINT nMenuId, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    return LoadMenuLangs(menu, nMenuId, GetLangIdDesired(), GetLangIdDefault(), pLangIdOut, phModuleOut);
}

bool CExtResourceManager::LoadMenu(CMenu& menu, LPCTSTR lpszMenuName, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    // A pointer value below 0x10000 is a numeric id, not text, and must not be read as a string.
    if (IS_INTRESOURCE(lpszMenuName))
        return LoadMenu(menu, static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszMenuName)), pLangIdOut, phModuleOut);
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    menu.DestroyMenu();
    if (IsCustomLangAllowed())
        return false; // only numeric ids reach the language-aware lookup
    HINSTANCE hResourceHandle = AfxGetResourceHandle();
    SetOut(phModuleOut, hResourceHandle);
    HMENU hMenu = hResourceHandle != nullptr ? ::LoadMenuA(hResourceHandle, lpszMenuName) : nullptr;
    return hMenu != nullptr && menu.Attach(hMenu);
}

HACCEL CExtResourceManager::LoadAcceleratorsLangs(UINT nAccelId, WORD nLangIdDesired, WORD nLangIdDefault,
                                                  WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    if (!IsCustomLangAllowed())
    {
        HINSTANCE hResourceHandle = AfxGetResourceHandle();
        SetOut(phModuleOut, hResourceHandle);
        // As with menus, ids beyond 16 bits are refused rather than cut.
        if (hResourceHandle == nullptr || nAccelId > 0xFFFF)
            return nullptr;
        return ::LoadAcceleratorsA(hResourceHandle, MAKEINTRESOURCE(nAccelId));
    }
    CExtResourceMemoryBuffer buffer;
    if (!LoadResourceBufferLangs(buffer, RT_ACCELERATOR, nAccelId, nLangIdDesired, nLangIdDefault, pLangIdOut,
                                 phModuleOut))
        return nullptr;
    // Stored entries of 8 bytes (flags, key, command, padding) become the
    // system's 6-byte ACCEL records.
    const int nCount = static_cast<int>(buffer.GetSize() / 8);
    // Division drops an incomplete tail, so 20 bytes give 2 entries. The system cannot create a
    // table without entries, so none gives nullptr.
    if (nCount == 0)
        return nullptr;
    std::vector<ACCEL> accels(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        WORD entry[4];
        std::memcpy(entry, buffer.GetBuffer() + static_cast<size_t>(i) * 8, sizeof entry);
        // The flags are stored as a word but fVirt is a byte, so only the low half is kept. The
        // fourth word is not used.
        accels[static_cast<size_t>(i)].fVirt = static_cast<BYTE>(entry[0]);
        accels[static_cast<size_t>(i)].key = entry[1];
        accels[static_cast<size_t>(i)].cmd = entry[2];
    }
    // The system copies the records, so the vector may go. A table created this way should be
    // released with DestroyAcceleratorTable, unlike one from LoadAccelerators, which the system
    // frees itself.
    return ::CreateAcceleratorTableA(accels.data(), nCount);
}

HACCEL CExtResourceManager::LoadAccelerators(LPCTSTR lpszAccelName, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    // Numeric ids packed in the pointer go to the overload that can search by language.
    if (IS_INTRESOURCE(lpszAccelName))
        return LoadAccelerators(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszAccelName)), pLangIdOut, phModuleOut);
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    if (IsCustomLangAllowed())
        return nullptr; // only numeric ids reach the language-aware lookup
    HINSTANCE hResourceHandle = AfxGetResourceHandle();
    SetOut(phModuleOut, hResourceHandle);
    return hResourceHandle != nullptr ? ::LoadAcceleratorsA(hResourceHandle, lpszAccelName) : nullptr;
}

HACCEL CExtResourceManager::LoadAccelerators(UINT nAccelId, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    return LoadAcceleratorsLangs(nAccelId, GetLangIdDesired(), GetLangIdDefault(), pLangIdOut, phModuleOut);
}

// ---------------------------------------------------------------------------
// Bitmaps

bool CExtResourceManager::LoadBitmapByName(CExtBitmap& bitmap, LPCTSTR lpszBitmapName, WORD nLangIdDesired,
                                           WORD nLangIdDefault, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    SetOut(pLangIdOut, GetLangIdDefault());
    SetOut<HINSTANCE>(phModuleOut, nullptr);
    // Emptied first, so a failed lookup does not leave the previous picture in place.
    bitmap.Empty();
    if (!IsCustomLangAllowed())
    {
        // The framework's path: the bitmap in the framework's resource handle.
        HINSTANCE hResourceHandle = AfxGetResourceHandle();
        if (hResourceHandle == nullptr || !bitmap.LoadBitmapResource(lpszBitmapName, RT_BITMAP, hResourceHandle))
            return false;
        SetOut(phModuleOut, hResourceHandle);
        return !bitmap.IsEmpty();
    }
    HRSRC hResource = nullptr;
    HINSTANCE hModule =
        FindResourceHandleLangs(RT_BITMAP, lpszBitmapName, nLangIdDesired, nLangIdDefault, pLangIdOut, &hResource);
    // A bitmap that is found but cannot be read ends the call; the default language is not tried
    // after that. The language output may then already hold the id of the match, while the module
    // output is still nullptr.
    if (hModule == nullptr || !bitmap.LoadFromResourceHandle(hModule, hResource) || bitmap.IsEmpty())
        return false;
    SetOut(phModuleOut, hModule);
    return true;
}

bool CExtResourceManager::LoadBitmapLangs(CExtBitmap& bitmap, UINT nBitmapId, WORD nLangIdDesired, WORD nLangIdDefault,
                                          WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    // The id would be cut to 16 bits, 0x10005 becoming 5, so it is refused here with the same
    // outputs as an ordinary miss.
    if (nBitmapId > 0xFFFF)
    {
        SetOut(pLangIdOut, GetLangIdDefault());
        SetOut<HINSTANCE>(phModuleOut, nullptr);
        bitmap.Empty();
        return false;
    }
    return LoadBitmapByName(bitmap, MAKEINTRESOURCE(nBitmapId), nLangIdDesired, nLangIdDefault, pLangIdOut,
                            phModuleOut);
}

bool CExtResourceManager::LoadBitmap(CExtBitmap& bitmap, LPCTSTR lpszBitmapName, WORD* pLangIdOut,
                                     HINSTANCE* phModuleOut)
{
    return LoadBitmapByName(bitmap, lpszBitmapName, GetLangIdDesired(), GetLangIdDefault(), pLangIdOut, phModuleOut);
}

bool CExtResourceManager::LoadBitmap(CExtBitmap& bitmap, UINT nBitmapId, WORD* pLangIdOut, HINSTANCE* phModuleOut)
{
    return LoadBitmapLangs(bitmap, nBitmapId, GetLangIdDesired(), GetLangIdDefault(), pLangIdOut, phModuleOut);
}

// ---------------------------------------------------------------------------
// The holder

CExtResourceManager::CExtResourceManagerAutoPtr::CExtResourceManagerAutoPtr() : m_pManager(nullptr) {}

CExtResourceManager::CExtResourceManagerAutoPtr::~CExtResourceManagerAutoPtr()
{
    delete m_pManager;
    m_pManager = nullptr;
}

// Creates a plain manager on first use, so callers need no null check. The holder keeps ownership,
// and the pointer is valid only until another manager is installed.
CExtResourceManager* CExtResourceManager::CExtResourceManagerAutoPtr::GetResourceManager()
{
    if (m_pManager == nullptr)
        m_pManager = new CExtResourceManager;
    return m_pManager;
}

// Takes ownership, so the manager must come from new and must not be deleted by the caller.
// nullptr installs a fresh manager with default settings.
void CExtResourceManager::CExtResourceManagerAutoPtr::InstallResourceManager(CExtResourceManager* pManager)
{
    // Without this test, installing the current manager again would delete it and then keep the
    // dead pointer.
    if (pManager != nullptr && pManager == m_pManager)
        return;
    delete m_pManager;
    m_pManager = pManager != nullptr ? pManager : new CExtResourceManager;
}

IStream* CExtResourceManager::CExtResourceManagerAutoPtr::CreateSynchronizationStream(HGLOBAL hGlobal)
{
    // Fetching the manager creates one if there is none yet, so there are always settings to
    // write.
    CExtResourceManager* pManager = GetResourceManager();
    return WriteObjectStream(hGlobal, pManager->GetRuntimeClass(),
                             [pManager](CArchive& ar) { pManager->SerializeSynchronizationData(ar); });
}

void CExtResourceManager::CExtResourceManagerAutoPtr::ApplySynchronizationStream(IStream* pStream)
{
    ApplyObjectStream(
        pStream, RUNTIME_CLASS(CExtResourceManager),
        [](CObject* pNew, CArchive& ar) { static_cast<CExtResourceManager*>(pNew)->SerializeSynchronizationData(ar); },
        [this](CObject* pNew) {
            // The holder takes over the object read from the stream and deletes the former
            // manager. Modules, font face and layout override set on the former one are not
            // carried over, because the stream holds only the language settings.
            InstallResourceManager(static_cast<CExtResourceManager*>(pNew));
            // Must follow the install, so that whatever it reaches already finds the new manager
            // in the holder.
            SynchronizeAll();
        });
}
