// CExtTextServices: what text drawing needs of the theme core, which is a
// later subsystem: the visual-styles text calls of the holder's shared
// visual-styles object (one cached theme handle, opened for a window and a
// class list), the installed theme's normal font and its DPI scaling.
//
// The paint-manager holder registers itself as the provider when it is
// constructed; tests register fakes. Without a provider, text is drawn with
// plain GDI. The operating-system facts (visual styles from Windows XP, the
// extended calls from Vista) are the holder's flags (CExtPmHolder).
#pragma once

#include "framework/framework.h"

#include <uxtheme.h>

class CExtTextServices
{
public:
    // The registered provider, nullptr when there is none.
    static CExtTextServices* GetProvider();
    // Registers a provider (nullptr: none); returns the one registered before.
    static CExtTextServices* SetProvider(CExtTextServices* pProvider);

    virtual ~CExtTextServices();

    // Whether the shared visual-styles object holds an open theme handle.
    virtual bool IsThemeOpen() = 0;
    // Opens (or reuses) the theme handle for a window and a UTF-16 class
    // list; nullptr when no visual style is available for them.
    virtual HTHEME OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList) = 0;
    // The same through the extended open with its flags; nullptr when the
    // platform has no extended open.
    virtual HTHEME OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags) = 0;
    // Closes the held handle unless bKeep; 0 when nothing was done.
    virtual HRESULT CloseCachedTheme(bool bKeep = false) = 0;
    // Text calls on the held handle; the text is widened in the thread's ANSI
    // code page. S_OK is success; anything else means nothing was drawn or
    // measured.
    virtual HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                  DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) = 0;
    virtual HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                    DWORD dwTextFlags, RECT* pRect, const DTTOPTS* pOptions) = 0;
    virtual HRESULT GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength,
                                       DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect) = 0;

    // The installed theme's normal user-interface font (the caller does not
    // own it); callers read its logical font.
    virtual HFONT GetNormalFont() = 0;
    // A pixel value scaled for the screen's DPI along an axis: 0 horizontal,
    // 1 vertical, 2 both (average); another axis leaves the value as it is.
    virtual int UiScale(int nValue, int nAxis) = 0;
};
