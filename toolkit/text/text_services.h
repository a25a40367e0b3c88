// CExtTextServices: what text drawing needs of the theme core, which is a
// later subsystem: the visual-styles text calls of the holder's shared
// visual-styles object (one cached theme handle, opened for a window and a
// class list), the installed theme's normal font and its DPI scaling, its
// scroll-bar metrics, colours and scroll-bar painting, and the record that
// describes one painted scroll bar.
//
// The paint-manager holder registers itself as the provider when it is
// constructed; tests register fakes. Without a provider, text is drawn with
// plain GDI. The operating-system facts (visual styles from Windows XP, the
// extended calls from Vista) are the holder's flags (CExtPmHolder).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

#include <uxtheme.h>

class CExtTextServices
{
public:
    static constexpr const char* kServiceName = "CExtTextServices";
    // The geometry of one scroll bar at one moment: its parts, the hot part,
    // the pressed state and the scroll information. The caller owns it
    // (usually on the stack). The theme core's scroll-bar record builds on
    // this one.
    class PAINTSCROLLBARDATA
    {
    public:
        // Part codes of HitTest and m_nHotPart.
        enum e_part_t
        {
            PART_NONE = -1,
            PART_ARROW_FIRST = 1, // up or left
            PART_ARROW_SECOND = 2,
            PART_THUMB = 3,
            PART_PAGE_BEFORE = 4,
            PART_PAGE_AFTER = 5,
        };

        // No part, only the first-skin-set flag, every rectangle and the
        // scroll information zero.
        PAINTSCROLLBARDATA();
        virtual ~PAINTSCROLLBARDATA();
        // The first non-empty part holding the point, in the order first
        // arrow, second arrow, thumb, page before, page after; PART_NONE for
        // an empty bar rectangle or no part.
        virtual int HitTest(const POINT& pt) const;
        // HitTest, stored as the hot part.
        virtual int HitTestAndStore(const POINT& pt);
        // The rectangle of a part code (empty for any other code).
        virtual RECT GetPartRect(int nPart) const;

        bool m_bHorzBar : 1;      // clear: vertical
        bool m_bEnabled : 1;      // there is something to scroll
        bool m_bPressed : 1;      // the hot part is pressed
        bool m_bFirstSkinSet : 1; // set by the constructor
        int m_nHotPart;
        RECT m_rcClient; // the whole bar
        RECT m_rcPageBefore;
        RECT m_rcPageAfter;
        RECT m_rcArrowFirst;
        RECT m_rcArrowSecond;
        RECT m_rcThumb;
        RECT m_rcTrack; // between the arrows
        SCROLLINFO m_si;
    };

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
    // The installed theme's scroll-bar sizes: the height of a horizontal
    // bar, the width of a vertical bar, the length of a horizontal bar's
    // arrow button, of a vertical bar's, and the minimum thumb lengths
    // horizontally and vertically. False (the arguments untouched) when the
    // theme supplies none.
    virtual bool GetScrollBarMetrics(int& nHorzBarHeight, int& nVertBarWidth, int& nHorzButtonWidth,
                                     int& nVertButtonHeight, int& nMinThumbWidth, int& nMinThumbHeight) = 0;
    // The installed theme's colour of a colour index (below 1000 the system
    // colours). Here: the system colour.
    virtual COLORREF GetPaintManagerColor(int nColorIndex);
    // Paints one scroll bar of rich content from its record. Here (and for
    // every caller without a provider, through PaintClassicScrollBar): the
    // classic look of the platform's frame controls.
    virtual void PaintScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data);

    // The classic scroll bar: arrow buttons, the track in the scroll-bar
    // colour (the pressed page darker), a raised thumb; a disabled bar shows
    // inactive arrows and no thumb.
    static void PaintClassicScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data);
};
