// CExtUxTheme: the toolkit's access to the system's visual styles, loaded at
// run time so that the program also runs where they do not exist. One object
// lives in the paint-manager holder; it keeps one open theme handle together
// with the window and the class list it was opened for, so that repeated
// requests for the same window and class list reuse it. Every call answers a
// neutral value when the library or its entry point is missing.
//
// The entry points are plain pointers in m_entryPoints: a test replaces them
// with its own functions to script a system whose visual styles are on.
#pragma once

#include "framework/framework.h"

#include <uxtheme.h>

// The version of a library as (major << 16) | minor, from its DllGetVersion;
// 0 when the library, the entry or the call fails.
DWORD GetDllVersion(LPCSTR lpszDllName);

class CExtUxTheme
{
public:
    // The library's entry points this toolkit calls; nullptr when missing.
    struct EntryPoints
    {
        HTHEME(WINAPI* pfnOpenThemeData)(HWND, LPCWSTR);
        HTHEME(WINAPI* pfnOpenThemeDataEx)(HWND, LPCWSTR, DWORD);
        HRESULT(WINAPI* pfnCloseThemeData)(HTHEME);
        HRESULT(WINAPI* pfnDrawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
        HRESULT(WINAPI* pfnDrawThemeText)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
        HRESULT(WINAPI* pfnDrawThemeTextEx)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const DTTOPTS*);
        HRESULT(WINAPI* pfnGetThemeTextExtent)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*);
        HRESULT(WINAPI* pfnGetThemeBackgroundRegion)(HTHEME, HDC, int, int, const RECT*, HRGN*);
        HRESULT(WINAPI* pfnGetThemeColor)(HTHEME, int, int, int, COLORREF*);
        HRESULT(WINAPI* pfnGetThemeMetric)(HTHEME, HDC, int, int, int, int*);
        HRESULT(WINAPI* pfnGetThemePartSize)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
        BOOL(WINAPI* pfnIsThemeActive)();
        BOOL(WINAPI* pfnIsAppThemed)();
        DWORD(WINAPI* pfnGetThemeAppProperties)();
        HRESULT(WINAPI* pfnGetCurrentThemeName)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    };

    // Takes the library when the process has it loaded, else loads it, and
    // resolves the entry points. The common controls' version is read when a
    // check first needs it: reading it loads their library, which a program
    // need not wait for before its first window.
    CExtUxTheme();
    // Closes the cached handle; frees the library when this object loaded it.
    virtual ~CExtUxTheme();
    CExtUxTheme(const CExtUxTheme&) = delete;
    CExtUxTheme& operator=(const CExtUxTheme&) = delete;

    // The theme handle for a window and a UTF-16 class list (nullptr or
    // empty: the window's own class name). The cached handle is reused when
    // the window is the cached one and still exists and the class list is
    // the cached one (compared whole, ignoring case); otherwise the cached
    // handle is closed and a new one opened. nullptr when nothing opens.
    HTHEME OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList);
    // The same through the extended open with its flags.
    HTHEME OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags);
    // Closes the cached handle (whether or not its window still exists)
    // unless bKeep; 0 when nothing was done, else the close's result.
    HRESULT CloseCachedTheme(bool bKeep = false);
    bool IsThemeOpen() const { return m_hTheme != nullptr; }
    HTHEME GetCachedTheme() const { return m_hTheme; }

    // Calls on the cached handle; S_FALSE (nothing done) when the entry point
    // or the handle is missing. The text calls widen the text in the thread's
    // ANSI code page; a text that does not convert is not drawn or measured
    // (E_INVALIDARG).
    HRESULT DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect, const RECT* pClipRect);
    HRESULT DrawBackground(HWND hWnd, HDC hDC, int nPartId, int nStateId, const RECT& rc, const RECT& rcClip);
    HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                          DWORD dwTextFlags2, const RECT* pRect);
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                            RECT* pRect, const DTTOPTS* pOptions);
    HRESULT GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                               const RECT* pBoundingRect, RECT* pExtentRect);
    HRESULT GetThemeBackgroundRegion(HDC hDC, int nPartId, int nStateId, const RECT* pRect, HRGN* pRegion);
    HRESULT GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor);
    HRESULT GetThemeMetric(HDC hDC, int nPartId, int nStateId, int nPropId, int* pnValue);
    HRESULT GetThemePartSize(HDC hDC, int nPartId, int nStateId, const RECT* pRect, THEMESIZE eSize, SIZE* pSize);
    // Not on the cached handle: the current visual style's file, colour
    // scheme and size names.
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                                LPWSTR pszSizeBuff, int cchMaxSizeChars);
    BOOL IsThemeActive();
    DWORD GetThemeAppProperties();
    // Whether visual styles are on for this application.
    bool IsAppThemed();
    // Visual styles on, allowed for controls (or for non-client areas) and,
    // when asked, common controls of version 6 or later.
    bool IsControlThemingActive(bool bRequireComCtl6 = false);
    bool IsNonClientThemingActive(bool bRequireComCtl6 = false);
    // m_dwComCtlVersion, read first when it is still kComCtlVersionUnread.
    DWORD ComCtlVersion();

    static constexpr DWORD kComCtlVersionUnread = 0xFFFFFFFF;

    HTHEME m_hTheme;
    HMODULE m_hModule;
    bool m_bLoadedModule;
    // (major << 16) | minor of COMCTL32.DLL, 0 unknown; kComCtlVersionUnread
    // until ComCtlVersion reads it.
    DWORD m_dwComCtlVersion;
    WCHAR m_szCachedClassList[MAX_PATH];
    HWND m_hWndCached;
    EntryPoints m_entryPoints;

private:
    template <class Open>
    HTHEME OpenCached(HWND hWnd, LPCWSTR pszClassList, Open open);
};
