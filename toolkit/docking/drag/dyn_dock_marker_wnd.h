// Dock markers of drag docking in marker mode: small top-most windows around
// the frame's central area (the frame group) and over the bar or area under
// the cursor (the area group). Hovering a marker makes it hot and shows a
// translucent highlight window (CExtDynDockHighlightWnd) over the area the
// dragged bar would take; releasing the button over it docks the bar there
// (drag_docking.cpp). The marker pictures, regions and places come from the
// theme's marker painter (toolkit/theme/core/paint_dock_markers.h), which
// makes the windows through CExtDockMarkerWindowServices, installed here
// (InstallDockMarkerServices).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"

class CExtDynDockHighlightWnd;
class CExtPaintManager;

class CExtDynDockMarkerWnd : public CWnd, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtDynDockMarkerWnd)
public:
    // Positions: the four arrows, a group's background, the centre.
    enum : int
    {
        POSITION_TOP = 0,
        POSITION_BOTTOM = 1,
        POSITION_LEFT = 2,
        POSITION_RIGHT = 3,
        POSITION_GROUP_BACKGROUND = 4,
        POSITION_CENTRE = 8,
    };
    // Fade flags.
    enum : BYTE
    {
        FADE_DESTROY = 0x01, // destroyed when the fade ends
        FADE_RUNNING = 0x02,
        FADE_IN = 0x04, // fading in (the end shows the window)
    };
    static constexpr UINT kHoverTimerId = 77;
    static constexpr UINT kHoverTimerPeriod = 50;
    static constexpr UINT kFadeTimerId = 88;
    static constexpr UINT kFadeTimerPeriod = 1;
    static constexpr int kFadeStep = 25;

    // Makes the marker window over rcMarker (screen) for the target window
    // (nullptr: a frame marker): WS_POPUP, top-most, layered (full opacity)
    // when layered windows are used, the region applied (the window owns it
    // once made), hover timer started. The window stays hidden until shown.
    // The pictures are taken over (swapped out of the arguments).
    CExtDynDockMarkerWnd(CObject* pPainter, HWND hWndTarget, int nPosition, CExtBitmap& bmpHot, CExtBitmap& bmpNormal,
                         HRGN hRgn, const RECT& rcMarker, CExtBitmap* pBmpBackground, int nImageX, int nImageY,
                         bool bOuter);
    ~CExtDynDockMarkerWnd() override;

    // The target kind of a marker: for the arrows 22+p with a bar target,
    // 18+p with another window, 14+p without; the centre 26 with a bar
    // target; 0 otherwise.
    static int DockKindOf(int nPosition, HWND hWndTarget);
    int GetDockKind() const { return DockKindOf(m_nPosition, m_hWndTarget); }
    // Positions 0-3 and 8 dock.
    static bool IsDockKindPosition(int nPosition);
    // Hot: opacity of the hot state, the other markers lose theirs, the
    // highlight window appears (false, not hot, when it cannot be made).
    // Not hot: the highlight goes.
    bool SetHot(bool bHot);
    bool IsHot() const { return m_pHighlight != nullptr; }
    // Shows or hides the marker, fading where fading is possible (CanFade)
    // and asked for.
    void Show(bool bShow, bool bAnimate = true);
    // Destroys the window now, or at the end of a running fade.
    void DestroyMarker(bool bAnimate);

    HWND GetTargetWindow() const { return m_hWndTarget; }
    int GetPosition() const { return m_nPosition; }
    bool IsOuter() const { return m_bOuter; }
    int GetHover() const { return m_nHover; }
    BYTE GetFadeFlags() const { return m_nFadeFlags; }
    int GetFadeLevel() const { return m_nFadeLevel; }
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Where the highlight of the hot marker lies (screen; empty: none): the
    // halves or the whole of a bar target, a band along the frame's side for
    // frame markers (all four needed), a band inside the central area for
    // its markers. bShaped: the tab shape of the centre.
    CRect CalcHighlightRect(bool* pbShaped = nullptr) const;

    // One hover measurement (timer 77) and one fade step (timer 88).
    void OnHoverTimer();
    void OnFadeTimer();

    // ---- the groups ------------------------------------------------------------

    // Fading needs layered windows, more than 8 bits per pixel and a marker
    // style other than 1.
    static bool CanFade();
    // Markers and highlights are layered windows (a program or test may turn
    // it off: then the highlight paints a tinted copy of the screen).
    static bool g_bUseLayeredWindows;
    static CPtrArray& FrameGroup();
    static CPtrArray& AreaGroup();
    // The window of the current area group (nullptr: none).
    static HWND GetAreaTarget();
    // The hidden owner window of every marker and highlight (made on the
    // first request with bCreate).
    static CWnd* GetOwnerWindow(bool bCreate);
    static bool RegisterMarkerClasses();

    // The four markers around the frame's central area.
    static void BuildFrameMarkers(CFrameWnd* pFrame, bool bAnimate, CExtPaintManager* pPM);
    // The compass over the bar or area under the cursor (rebuilt when that
    // changes; nothing while the cursor is over a marker).
    static void BuildAreaMarkers(CFrameWnd* pFrame, bool bAnimate, CExtPaintManager* pPM);
    static void ShowMarkerGroup(CPtrArray& arrGroup, bool bShow, bool bAnimate);
    static void DestroyWindowArray(CPtrArray& arrGroup, bool bAnimate);
    static void ClearMarkerHighlights(CExtDynDockMarkerWnd* pExcept, bool bFlush);
    static void HideAllMarkers(bool bAnimate);
    // Both groups and the owner window.
    static void DestroyAllMarkers();
    static CExtDynDockMarkerWnd* FindMarker(HWND hWndTarget, int nPosition, bool bOuter);
    // The marker window under the screen point, nullptr when none.
    static CExtDynDockMarkerWnd* MarkerFromPoint(CPoint ptScreen);

    // The fields.
    bool m_bOuter;
    int m_nPosition;
    CExtDynDockHighlightWnd* m_pHighlight;
    CObject* m_pPainter;
    HWND m_hWndTarget;
    CExtBitmap m_bmpHot;
    CExtBitmap m_bmpNormal;
    CExtBitmap m_bmpBackground;
    CPoint m_ptImage;
    CRgn m_rgn;
    HWND m_hWndHotItem;
    int m_nHover;
    BYTE m_nFadeFlags;
    int m_nFadeLevel;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void PaintMarker(HDC hDC);
    void ApplyAlpha(BYTE nAlpha);
    BYTE MarkerAlpha() const;
};

class CExtDynDockHighlightWnd : public CWnd, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtDynDockHighlightWnd)
public:
    // Makes and shows (without activation, right after the owner window) the
    // highlight of the marker over its CalcHighlightRect.
    explicit CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker);
    ~CExtDynDockHighlightWnd() override;
    HWND GetBridgedHwnd() override { return m_hWnd; }

    CExtDynDockMarkerWnd* m_pMarker;
    // Without layered windows: the tinted copy of the screen.
    CExtBitmap m_bmpPainted;
    // Layered windows on a display that does not blend them (no
    // composition): the highlight is a hatched frame along the edges of
    // the area (its window region), the area and the markers in it left
    // visible, rather than an opaque block over them.
    bool m_bOutline;
    static constexpr int kOutlineWidth = 5;
    bool m_bShaped;
    bool m_bTabOnTop;
    CRect m_rcOuter; // window coordinates
    CRect m_rcTab;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
};

// Installs the marker windows as the theme's CExtDockMarkerWindowServices
// (InstallToolkitServices calls it).
void InstallDockMarkerServices();
