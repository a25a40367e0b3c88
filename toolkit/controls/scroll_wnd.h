// CExtScrollWnd: the toolkit's generic scrollable window. It owns no content:
// a derived class supplies the total, page and line sizes (GetTotalSize,
// GetPageSize, GetLineSize) and paints the content (PaintContent); the base
// turns them into scroll-bar ranges and positions, scrolls the client area,
// answers the scroll messages and the mouse wheel, and paints through an
// origin shifted by the scroll positions, off-screen by default.
//
// The scroll bars are either the window's own (WS_HSCROLL, WS_VSCROLL) or
// scroll-bar controls, as a rule CExtScrollBar, which a derived class creates
// as its children and returns from GetScrollBarCtrl; the framework's bar
// layout (RepositionBars) places them, each answering WM_SIZEPARENT itself.
// The positions live only in the bars; the window keeps no copy of them.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"

class CExtScrollWnd : public CWnd, public CExtMouseCaptureSink, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtScrollWnd)
public:
    // The behaviour flags (m_wScrollWndFlags); no other bits exist.
    enum eScrollWndFlags : WORD
    {
        ScrollWindowOnScroll = 0x0001,     // ScrollContent moves the pixels with ScrollWindow
        SkipEraseBackground = 0x0002,      // WM_ERASEBKGND answers 1 without erasing
        BufferWholeClient = 0x0004,        // the off-screen surface covers the whole client area
        BufferedPaint = 0x0008,            // WM_PAINT paints through an off-screen surface
        InvalidateOnScroll = 0x0010,       // ScrollContent invalidates the content
        EraseOnScrollInvalidate = 0x0020,  // erase flag of that invalidation and of the wheel's
        UpdateOnScroll = 0x0040,           // UpdateNow after a scroll
        UpdateOnRefresh = 0x0080,          // RefreshContent ends with UpdateNow
        InvalidateOnRefresh = 0x0100,      // RefreshContent invalidates the content
        EraseOnRefreshInvalidate = 0x0200, // erase flag of that invalidation
        UseScrollInfo = 0x0400,            // 32-bit scroll-info records (else the 16-bit calls)
        OverlayScrollBars = 0x0800,        // overlay scroll bars are used
        OverlayWithoutButtons = 0x1000,    // overlay bars have only a thumb
        OverlayShown = 0x2000,             // state: overlay bars are shown
        OverlayTracking = 0x4000,          // state: an overlay bar is being dragged
        HideScrollBars = 0x8000,           // bars take no space and stay hidden; scrolling still works
        ScrollWndStateBits = OverlayShown | OverlayTracking,
        ScrollWndInitialFlags = 0x051A,
    };
    // The left-over pane id of the bar layout.
    enum : UINT
    {
        LEFT_OVER_PANE_ID = 0xE900,
    };

    CExtScrollWnd();
    ~CExtScrollWnd() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }
    // The theme changed: re-frame, redraw everything and lay out the bars.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // ---- the operations derived classes override, in this order ----------

    // The whole content in scroll units. Base (0, 0).
    virtual CSize GetTotalSize();
    // The page step; nDirection -1 or +1 (the step's direction), 0 when only
    // the magnitude is wanted. Base (0, 0).
    virtual CSize GetPageSize(int nDirection);
    // The line step. Base (0, 0).
    virtual CSize GetLineSize(int nDirection);
    // Without bReposition (a query): the rectangle (pRectInput or the client
    // rectangle) less the space the bar controls claim. With it: the bars
    // are laid out (and paired) and the starting rectangle is returned.
    virtual void CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput = nullptr);
    virtual void GetClientRectNoBars(RECT& rc);
    // True: a bar that is not needed is hidden; false: it stays, disabled.
    virtual bool IsScrollBarAutoHide(bool bHorz);
    // The control's enabled state, or the window's WS_HSCROLL / WS_VSCROLL.
    virtual bool IsScrollBarEnabled(bool bHorz);
    // Shows, hides, enables or disables the bars of nBar (SB_HORZ, SB_VERT,
    // SB_BOTH); disabling scrolls that direction back to 0.
    virtual void EnableScrollBarControl(int nBar, bool bEnable);
    virtual bool SetScrollBarInfo(int nBar, SCROLLINFO& si, bool bRedraw);
    virtual void SetScrollBarRange(int nBar, int nMin, int nMax, bool bRedraw);
    virtual bool IsThumbTrackEnabled(bool bHorz);
    // The largest position: maximum - max(page - 1, 0), the platform's own.
    virtual int GetScrollBarLimit(int nBar);
    // Each out value optional and first set to 0.
    virtual void GetScrollBarData(int nBar, int* pnMin, int* pnMax, int* pnPage, int* pnPos, int* pnTrackPos);
    virtual int GetScrollBarPos(int nBar, bool bTrackPos);
    virtual void SetScrollBarPos(int nBar, int nPos, bool bRedraw);
    // The positions of both bars (not the track positions).
    virtual CPoint GetScrollPositions();
    // The offset WM_PAINT shifts the origin by before PaintContent.
    virtual CPoint GetScrollPositionsOf();
    virtual void ScrollToPosition(CPoint pt);
    // Which bars a client of cx by cy needs (sizeNeeded cx horizontal, cy
    // vertical: 0 or 1), the scroll range and the position to move to.
    virtual void GetScrollBarState(int cxClient, int cyClient, CSize& sizeNeeded, CSize& sizeRange, CPoint& ptMove,
                                   bool bInsideClient);
    // The space the window's own bars take (none for a direction with a
    // control, none at all with HideScrollBars).
    virtual CSize GetScrollBarSizes();
    // size: the client area with the space of every enabled bar given back
    // (the bars' real thicknesses, GetScrollBarThicknesses, in sizeSb), so
    // that a content that fits the whole client needs no bar, shown or not.
    virtual bool GetTrueClientSize(CSize& size, CSize& sizeSb);
    // Lines per wheel notch: the user's setting, -1 for a page.
    virtual int QueryWheelScrollLines(UINT nFlags, short zDelta, CPoint pt);
    // False when not handled.
    virtual bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // The low byte of nScrollCode is the horizontal platform scroll code, the
    // high byte the vertical one; 0xFF: that direction does not change.
    virtual bool ScrollByCode(UINT nScrollCode, UINT nPos, bool bDoScroll);
    // False when neither position changes.
    virtual bool ScrollByOffset(int dx, int dy, bool bDoScroll);
    virtual void UpdateScrollBars();
    virtual void ScrollContent(int dx, int dy, const RECT* pRectScroll = nullptr, const RECT* pRectClip = nullptr);
    // x and y in client coordinates.
    virtual void EnsurePointVisible(int x, int y);
    // The client area less the visible bar controls.
    virtual void InvalidateContent(bool bErase);
    virtual void UpdateNow();
    // Called after every layout change.
    virtual void RefreshContent();
    // The origin is already shifted by minus GetScrollPositionsOf.
    virtual void PaintContent(CDC& dc);
    // The box between two visible bar controls.
    virtual void PaintScrollBarCorner(CDC& dc, const RECT& rc);
    // ---- the overlay scroll bars: thin translucent bars painted over the
    // content, no windows; parts numbered as CExtScrollBar's, bHorz true for
    // bar 0 ----

    // DrawOverlayScrollBars while the bars are shown (or always, with a
    // hover delay below 1).
    virtual void PaintOverlayScrollBars(CDC& dc);
    // The tracks (buttons present) at alpha 96, thumbs and buttons at 255,
    // each the shared grey box as a nine-part skin.
    virtual void DrawOverlayScrollBars(CDC& dc);
    // The fourteen rectangles, in this order: bar, track, thumb, first
    // button, second button, first page area and second page area, each
    // horizontal then vertical (arr[2 * k] horizontal, arr[2 * k + 1]
    // vertical).
    virtual void CalcOverlayScrollBarRects(RECT (&arrRects)[14]);
    // Where the bars lie: the client area less the bar controls.
    virtual CRect GetOverlayArea(RECT& rc);
    // The step when the window gives no line or page size.
    virtual int GetOverlayLineStep(bool bHorz);
    // The modal tracking of a left press on a part.
    virtual void TrackOverlayScrollBar(CPoint pt, bool bHorz, int nPart);
    virtual void SetOverlayBarCursor(CPoint pt, bool bHorz, int nPart);
    // False when the point hits no part.
    virtual bool HitTestOverlayScrollBars(CPoint pt, int& nPart, bool& bHorz);
    virtual int GetOverlayBarPos(bool bHorz, bool bTrack);
    virtual void SetOverlayBarPos(bool bHorz, int nPos, bool bTrack, bool bRedraw, bool bNotify);
    // Shows or hides the bars (a hover delay below 1: always shown).
    virtual void SetOverlayHover(bool bHover);

    // The overlay metrics in pixels, scaled by the window's paint manager
    // (taken again when the paint manager changes).
    struct OverlayMetrics
    {
        SIZE sizeInset;     // 4: left/right (cx), top/bottom (cy)
        SIZE sizeThickness; // 12: vertical bar width (cx), horizontal bar height (cy)
        SIZE sizeButton;    // 20: horizontal (cx) and vertical (cy) button lengths
        SIZE sizeButtonGap; // 2
        SIZE sizeCornerGap; // 2
        SIZE sizeMinThumb;  // 6
    };
    const OverlayMetrics& GetOverlayMetrics();

    // ---- data --------------------------------------------------------------

    WORD m_wScrollWndFlags = ScrollWndInitialFlags;
    // The timer of the overlay bars and how long they stay shown (ms; 0 or
    // less: always).
    UINT m_nHoverTimerId = 399;
    int m_nHoverDelay = 2000;
    HFONT m_hFont = nullptr;
    // The overlay metrics and the paint manager they were scaled by.
    OverlayMetrics m_overlayMetrics = {};
    CExtPaintManager* m_pOverlayMetricsPM = nullptr;
    bool m_bOverlayMetricsValid = false;
    // Re-entry counter of UpdateScrollBars (at most two nested runs).
    int m_nUpdateDepth = 0;

    bool IsScrollWndFlag(WORD wFlag) const { return (m_wScrollWndFlags & wFlag) != 0; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // True while a popup menu tracks and the window is, or is a child of, a
    // popup menu: a press inside a menu goes on while that menu tracks.
    static bool IsInsideTrackingPopupMenu(HWND hWnd);

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The control of a direction when it has a window, else nullptr.
    CScrollBar* GetScrollBarWindow(int nBar) const;
    // What a shown bar takes from the client area: GetScrollBarSizes for the
    // window's own bars, a CExtScrollBar control's laid-out thickness (none
    // when it stays out of the bar layout or has zero thickness), none for
    // any other control. The vertical bar's width in cx, the horizontal
    // bar's height in cy. What the fit tests of the bar state use.
    CSize GetScrollBarThicknesses();
    // The corner between two visible bar controls in client coordinates
    // (empty when there are not two).
    CRect GetScrollBarCornerRect() const;
    // The client size UpdateScrollBars works with: the parent's answer to
    // WM_RECALCPARENT, else GetTrueClientSize. False when there is none
    // (both bars are then disabled and laid out).
    bool QueryUpdateClientSize(CSize& sizeClient, CSize& sizeSb, bool& bInsideClient);
    // The hover timer: hides the bars unless the pointer rests on a part.
    void OnOverlayHoverTimer();
    // The pressing button down alone, and no popup menu outside the window's
    // own tracking.
    bool IsOverlayPressStillOn(bool bInsideMenu) const;
    // WM_HSCROLL / WM_VSCROLL.
    void HandleScrollMessage(bool bHorz, WPARAM wParam, LPARAM lParam);
    // WM_PRINT / WM_PRINTCLIENT.
    LRESULT PrintWindowContent(HDC hDC, LPARAM lFlags);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
