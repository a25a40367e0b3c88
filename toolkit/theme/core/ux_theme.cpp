/*
 * Calls the Windows visual-style library through entry points looked up at run time, so the
 * program needs no import of it and keeps working where a function is missing. One theme handle is
 * cached: an open call sets it, and the drawing and measuring methods use that handle without
 * taking one as a parameter, so a successful open has to come first. Opening for another window or
 * class list closes the previous handle, which makes a handle returned earlier invalid. Narrow
 * texts are widened on the way in.
 */
#include "toolkit/theme/core/ux_theme.h"

#include "framework/system_library.h"
#include "toolkit/theme/core/entry_point.h"

#include <shlwapi.h>

#include <vector>

namespace {

// A narrow text widened in the thread's ANSI code page; short texts stay on
// the stack.
class WideText
{
public:
    // nLength -1: up to the terminator. Failed() for a null text or one that
    // does not convert.
    WideText(const char* pszText, int nLength)
    {
        // Returning before m_pszText is set is what marks failure, here and at the later early
        // exits.
        if (pszText == nullptr)
            return;
        // MultiByteToWideChar rejects a length of 0, so without this branch an empty text would
        // count as failed.
        if (nLength == 0)
        {
            m_szSmall[0] = L'\0';
            m_pszText = m_szSmall;
            return;
        }
        // The first call only measures. For -1 the count includes the terminator; for an explicit
        // length it does not.
        const int nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, nullptr, 0);
        if (nWide <= 0)
            return;
        WCHAR* pBuffer = m_szSmall;
        // One element more than nWide is needed for the terminator written below: 255 characters
        // still fit the 256-element array, 256 go to the vector.
        if (nWide >= kSmall)
        {
            m_vecLarge.resize(static_cast<size_t>(nWide) + 1);
            pBuffer = m_vecLarge.data();
        }
        if (::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, pBuffer, nWide) != nWide)
            return;
        pBuffer[nWide] = L'\0';
        m_pszText = pBuffer;
        // An explicit length counts wide characters now; -1 still means "to
        // the terminator".
        m_nLength = nLength < 0 ? -1 : nWide;
    }
    bool Failed() const { return m_pszText == nullptr; }
    LPCWSTR Text() const { return m_pszText; }
    int Length() const { return m_nLength; }

private:
    static constexpr int kSmall = 256;
    WCHAR m_szSmall[kSmall];
    std::vector<WCHAR> m_vecLarge;
    // May point into m_szSmall of this same object, so a member-wise copy would refer to the
    // source's buffer; use it as a local that outlives the call it feeds.
    LPCWSTR m_pszText = nullptr;
    int m_nLength = 0;
};

} // namespace

// Packs the major version into the high word and the minor into the low word: 5.82 gives
// 0x00050052. The result is 0 when the library does not load, does not export DllGetVersion or
// reports failure, and 0 compares lower than any real version.
DWORD GetDllVersion(LPCSTR lpszDllName)
{
    static_assert(sizeof(DLLVERSIONINFO) == 20, "the version record DllGetVersion is given");
    HMODULE hModule = AfxLoadSystemLibrary(lpszDllName);
    if (hModule == nullptr)
        return 0;
    DWORD dwVersion = 0;
    DLLGETVERSIONPROC pfnDllGetVersion = nullptr;
    ResolveEntryPoint(hModule, "DllGetVersion", pfnDllGetVersion);
    if (pfnDllGetVersion != nullptr)
    {
        DLLVERSIONINFO dvi = {};
        // DllGetVersion reads the size to learn which record layout it was given, so it must be
        // set before the call.
        dvi.cbSize = sizeof dvi;
        if (SUCCEEDED(pfnDllGetVersion(&dvi)))
            dwVersion = (dvi.dwMajorVersion << 16) | (dvi.dwMinorVersion & 0xFFFF);
    }
    ::FreeLibrary(hModule);
    return dwVersion;
}

CExtUxTheme::CExtUxTheme()
    : m_hTheme(nullptr), m_hModule(nullptr), m_bLoadedModule(false), m_dwComCtlVersion(kComCtlVersionUnread),
      m_szCachedClassList(), m_hWndCached(nullptr), m_entryPoints()
{
    // GetModuleHandle adds no reference, so a module found this way must not be freed;
    // m_bLoadedModule records the other case, where this object owns a reference.
    m_hModule = ::GetModuleHandleA("UxTheme.dll");
    if (m_hModule == nullptr)
    {
        m_hModule = AfxLoadSystemLibrary("UxTheme.dll");
        m_bLoadedModule = m_hModule != nullptr;
    }
    if (m_hModule != nullptr)
    {
        EntryPoints& ep = m_entryPoints;
        ResolveEntryPoint(m_hModule, "OpenThemeData", ep.pfnOpenThemeData);
        ResolveEntryPoint(m_hModule, "OpenThemeDataEx", ep.pfnOpenThemeDataEx);
        ResolveEntryPoint(m_hModule, "CloseThemeData", ep.pfnCloseThemeData);
        ResolveEntryPoint(m_hModule, "DrawThemeBackground", ep.pfnDrawThemeBackground);
        ResolveEntryPoint(m_hModule, "DrawThemeText", ep.pfnDrawThemeText);
        ResolveEntryPoint(m_hModule, "DrawThemeTextEx", ep.pfnDrawThemeTextEx);
        ResolveEntryPoint(m_hModule, "GetThemeTextExtent", ep.pfnGetThemeTextExtent);
        ResolveEntryPoint(m_hModule, "GetThemeBackgroundRegion", ep.pfnGetThemeBackgroundRegion);
        ResolveEntryPoint(m_hModule, "GetThemeColor", ep.pfnGetThemeColor);
        ResolveEntryPoint(m_hModule, "GetThemeMetric", ep.pfnGetThemeMetric);
        ResolveEntryPoint(m_hModule, "GetThemePartSize", ep.pfnGetThemePartSize);
        ResolveEntryPoint(m_hModule, "IsThemeActive", ep.pfnIsThemeActive);
        ResolveEntryPoint(m_hModule, "IsAppThemed", ep.pfnIsAppThemed);
        ResolveEntryPoint(m_hModule, "GetThemeAppProperties", ep.pfnGetThemeAppProperties);
        ResolveEntryPoint(m_hModule, "GetCurrentThemeName", ep.pfnGetCurrentThemeName);
    }
}

CExtUxTheme::~CExtUxTheme()
{
    // Closing calls into the library, so it has to happen before the module is released.
    CloseCachedTheme(false);
    if (m_bLoadedModule && m_hModule != nullptr)
        ::FreeLibrary(m_hModule);
}

// Shared by both open methods; the callback makes the actual call with the resolved class list. A
// null or empty list is replaced by the window's own class name. The returned handle stays owned
// by this object, so callers must not close it.
template <class Open>
HTHEME CExtUxTheme::OpenCached(HWND hWnd, LPCWSTR pszClassList, Open open)
{
    WCHAR szClassList[MAX_PATH] = {};
    if (pszClassList != nullptr && pszClassList[0] != L'\0')
    {
        ::lstrcpynW(szClassList, pszClassList, MAX_PATH);
    }
    else
    {
        char szClassName[MAX_PATH] = {};
        if (hWnd != nullptr && ::GetClassNameA(hWnd, szClassName, MAX_PATH) > 0)
            ::MultiByteToWideChar(CP_THREAD_ACP, 0, szClassName, -1, szClassList, MAX_PATH);
        // A conversion that runs out of room can leave the buffer without a terminator, and the
        // comparison below needs one.
        szClassList[MAX_PATH - 1] = L'\0';
    }
    // A hit needs the same window, still alive, and the same list regardless of case. IsWindow is
    // false for a null window, so such a request is opened afresh each time.
    if (m_hTheme != nullptr && hWnd == m_hWndCached && ::IsWindow(hWnd) &&
        ::lstrcmpiW(szClassList, m_szCachedClassList) == 0)
        return m_hTheme;
    CloseCachedTheme(false);
    HTHEME hTheme = open(szClassList);
    m_szCachedClassList[0] = L'\0';
    m_hWndCached = nullptr;
    // After a failed open the cache stays empty, so the next request tries again.
    if (hTheme != nullptr)
    {
        m_hTheme = hTheme;
        ::lstrcpynW(m_szCachedClassList, szClassList, MAX_PATH);
        m_hWndCached = hWnd;
    }
    return hTheme;
}

HTHEME CExtUxTheme::OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList)
{
    if (m_entryPoints.pfnOpenThemeData == nullptr)
        return nullptr;
    return OpenCached(hWnd, pszClassList,
                      [this, hWnd](LPCWSTR pszList) { return m_entryPoints.pfnOpenThemeData(hWnd, pszList); });
}

HTHEME CExtUxTheme::OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags)
{
    if (m_entryPoints.pfnOpenThemeDataEx == nullptr)
        return nullptr;
    return OpenCached(hWnd, pszClassList, [this, hWnd, dwFlags](LPCWSTR pszList) {
        return m_entryPoints.pfnOpenThemeDataEx(hWnd, pszList, dwFlags);
    });
}

// Returns 0 when there is nothing to close or bKeep is set. Otherwise the cache is cleared
// whatever the close call returns.
HRESULT CExtUxTheme::CloseCachedTheme(bool bKeep)
{
    if (m_hTheme == nullptr || bKeep)
        return 0;
    // The handle belongs to the library, not to the window: it is closed
    // even when its window is gone.
    const HRESULT hr = m_entryPoints.pfnCloseThemeData != nullptr ? m_entryPoints.pfnCloseThemeData(m_hTheme) : S_FALSE;
    m_hTheme = nullptr;
    m_szCachedClassList[0] = L'\0';
    m_hWndCached = nullptr;
    return hr;
}

HRESULT CExtUxTheme::DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect, const RECT* pClipRect)
{
    // S_FALSE passes the SUCCEEDED macro, so a caller that must know whether anything was drawn
    // has to compare with S_OK. The other wrappers report a missing entry point the same way, and
    // those with output parameters leave them untouched.
    if (m_entryPoints.pfnDrawThemeBackground == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnDrawThemeBackground(m_hTheme, hDC, nPartId, nStateId, pRect, pClipRect);
}

// The window takes no part; the theme is the cached one. Unlike DrawThemeBackground, this form
// always passes a clip rectangle.
HRESULT CExtUxTheme::DrawBackground(HWND, HDC hDC, int nPartId, int nStateId, const RECT& rc, const RECT& rcClip)
{
    const RECT rcCopy = rc, rcClipCopy = rcClip;
    return DrawThemeBackground(hDC, nPartId, nStateId, &rcCopy, &rcClipCopy);
}

HRESULT CExtUxTheme::DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                   DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect)
{
    if (m_entryPoints.pfnDrawThemeText == nullptr)
        return S_FALSE;
    const WideText text(pszText, nLength);
    if (text.Failed())
        return E_INVALIDARG;
    // The length passed is the converted one: a double-byte character given as 2 bytes arrives as
    // 1 wide character.
    return m_entryPoints.pfnDrawThemeText(m_hTheme, hDC, nPartId, nStateId, text.Text(), text.Length(), dwTextFlags,
                                          dwTextFlags2, pRect);
}

HRESULT CExtUxTheme::DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                     DWORD dwTextFlags, RECT* pRect, const DTTOPTS* pOptions)
{
    if (m_entryPoints.pfnDrawThemeTextEx == nullptr)
        return S_FALSE;
    const WideText text(pszText, nLength);
    if (text.Failed())
        return E_INVALIDARG;
    return m_entryPoints.pfnDrawThemeTextEx(m_hTheme, hDC, nPartId, nStateId, text.Text(), text.Length(), dwTextFlags,
                                            pRect, pOptions);
}

HRESULT CExtUxTheme::GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                        DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect)
{
    if (m_entryPoints.pfnGetThemeTextExtent == nullptr)
        return S_FALSE;
    const WideText text(pszText, nLength);
    if (text.Failed())
        return E_INVALIDARG;
    return m_entryPoints.pfnGetThemeTextExtent(m_hTheme, hDC, nPartId, nStateId, text.Text(), text.Length(),
                                               dwTextFlags, pBoundingRect, pExtentRect);
}

HRESULT CExtUxTheme::GetThemeBackgroundRegion(HDC hDC, int nPartId, int nStateId, const RECT* pRect, HRGN* pRegion)
{
    if (m_entryPoints.pfnGetThemeBackgroundRegion == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnGetThemeBackgroundRegion(m_hTheme, hDC, nPartId, nStateId, pRect, pRegion);
}

HRESULT CExtUxTheme::GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor)
{
    if (m_entryPoints.pfnGetThemeColor == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnGetThemeColor(m_hTheme, nPartId, nStateId, nPropId, pColor);
}

HRESULT CExtUxTheme::GetThemeMetric(HDC hDC, int nPartId, int nStateId, int nPropId, int* pnValue)
{
    if (m_entryPoints.pfnGetThemeMetric == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnGetThemeMetric(m_hTheme, hDC, nPartId, nStateId, nPropId, pnValue);
}

HRESULT CExtUxTheme::GetThemePartSize(HDC hDC, int nPartId, int nStateId, const RECT* pRect, THEMESIZE eSize,
                                      SIZE* pSize)
{
    if (m_entryPoints.pfnGetThemePartSize == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnGetThemePartSize(m_hTheme, hDC, nPartId, nStateId, pRect, eSize, pSize);
}

HRESULT CExtUxTheme::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                         int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    if (m_entryPoints.pfnGetCurrentThemeName == nullptr)
        return S_FALSE;
    return m_entryPoints.pfnGetCurrentThemeName(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars,
                                                pszSizeBuff, cchMaxSizeChars);
}

BOOL CExtUxTheme::IsThemeActive()
{
    return m_entryPoints.pfnIsThemeActive != nullptr ? m_entryPoints.pfnIsThemeActive() : FALSE;
}

DWORD CExtUxTheme::GetThemeAppProperties()
{
    return m_entryPoints.pfnGetThemeAppProperties != nullptr ? m_entryPoints.pfnGetThemeAppProperties() : 0;
}

bool CExtUxTheme::IsAppThemed()
{
    return m_entryPoints.pfnIsAppThemed != nullptr && m_entryPoints.pfnIsAppThemed() != FALSE;
}

// True when a visual style is active and the application allows it for controls. The version test
// comes last, so COMCTL32 is queried only if the caller requires it and the rest holds: 5.82 has
// high word 5 and fails, 6.0 passes.
bool CExtUxTheme::IsControlThemingActive(bool bRequireComCtl6)
{
    return IsThemeActive() && (GetThemeAppProperties() & STAP_ALLOW_CONTROLS) != 0 &&
           (!bRequireComCtl6 || HIWORD(ComCtlVersion()) >= 6);
}

// Same tests as for controls, but with the permission bit for window frames, which an application
// can set independently.
bool CExtUxTheme::IsNonClientThemingActive(bool bRequireComCtl6)
{
    return IsThemeActive() && (GetThemeAppProperties() & STAP_ALLOW_NONCLIENT) != 0 &&
           (!bRequireComCtl6 || HIWORD(ComCtlVersion()) >= 6);
}

// Read on first use and then kept, because each read loads and frees the library.
DWORD CExtUxTheme::ComCtlVersion()
{
    if (m_dwComCtlVersion == kComCtlVersionUnread)
        m_dwComCtlVersion = GetDllVersion("COMCTL32.DLL");
    return m_dwComCtlVersion;
}
