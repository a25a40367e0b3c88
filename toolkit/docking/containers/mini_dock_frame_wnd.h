// CExtMiniDockFrameWnd ("Talvex-MiniDockFrameWnd"): the floating frame of
// the toolkit's bars. Over the framework's mini dock frame (its floating dock
// bar is a CExtDockBar) it draws its own border and caption through the
// installed theme with the held bar's caption text and caption buttons,
// hit-tests its own borders and corners, resizes itself in a loop of its own,
// keeps itself inside the monitor's work area, and hands caption presses and
// double clicks to the held bar (dragging, docking toggle).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/bar_services.h"

class CExtControlBar;

class CExtMiniDockFrameWnd : public CMiniDockFrameWnd,
                             public CExtMouseCaptureSink,
                             public CExtPmBridge,
                             public CExtMiniDockFrameThemeServices
{
    DECLARE_DYNCREATE(CExtMiniDockFrameWnd)
public:
    // The timers of the frame.
    enum : UINT_PTR
    {
        TIMER_FLOATING_SIZE = 1, // 1 ms, once: a fixed-size bar's size, the caption buttons
        TIMER_FRAME_BUTTON = 2,  // 20 ms: hover of the frame's own button
        TIMER_BAR_BUTTONS = 4,   // 20 ms: hover of the bar's caption buttons
        TIMER_WORK_AREA = 5,     // 1 ms, once: back into the work area
        TIMER_AUTO_ACTIVATE = 6, // 50 ms: brought to the top under the cursor (option)
        TIMER_ABOVE_OWNER = 7,   // 100 ms, while the frame lives: above its owner again
    };

    CExtMiniDockFrameWnd();
    ~CExtMiniDockFrameWnd() override;

    // Registers "Talvex-MiniDockFrameWnd" once per process.
    static bool RegisterMiniFrameClass();
    // The floating-frame hover switch (off; the client changes none of the
    // docking options): a mini frame comes to the top while the cursor moves
    // over it, and its auto-activation timer runs only with it.
    static bool g_bAutoActivate;

    BOOL Create(CWnd* pParent, DWORD dwBarStyle) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the operations it adds ----------------------------------------------

    // The one visible bar of the floating dock bar (containers searched),
    // nullptr when none or more than one.
    virtual CExtControlBar* FindSingleVisibleBar();
    virtual void PaintNcArea(CDC& dc);
    // Border width, border height and caption height from the theme.
    virtual void GetFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight);
    // The bar whose caption a container's frame shows.
    virtual CExtControlBar* FindCaptionBar();
    virtual bool GetCaptionText(CString& sText);
    // The text the caption shows: a plain container's GetCaptionText, else
    // the held bar's (a tabbed group's: its selected bar's), else the held
    // inner bar's, else the frame's own window text.
    void GetShownCaptionText(CString& sText);

    // The first child of the floating dock bar when it is a control bar.
    CControlBar* GetFirstFloatingBar() const;
    // The held toolkit bar (bInner: the first bar itself; otherwise the one
    // visible bar inside a container when there is one).
    CExtControlBar* FindFloatingBarImpl(bool bInner = false);
    // CExtMiniDockFrameThemeServices.
    CObject* FindFloatingBar() override;

    // The hover of the frame's own button (no toolkit bar held) or of the
    // held bar's caption buttons at a screen point, with the button's tip.
    void UpdateNcHover(CPoint ptScreen, bool bShowTips);
    void UpdateNcHoverFromCursor();

    // ---- resizing --------------------------------------------------------------

    void BeginResizing(UINT nHitTest, CPoint ptScreen);
    void ResizingStep(CPoint ptScreen);
    void CancelResizing();
    bool IsResizing() const { return m_nResizingHitTest != 0; }

    // CExtPmBridge.
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Fields, in their order.
    bool m_bAdjustingPlacement : 1;
    bool m_bNcActive : 1;
    CToolTipCtrl m_wndToolTip;
    CRect m_rcFrameButton;
    bool m_bFrameButtonHover;
    CRect m_rcFrameCaption;
    CPoint m_ptLastResizeCursor;
    CSize m_sizeResizeOffset;
    UINT m_nResizingHitTest;
    CRect m_rcResizingStart;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    CDockBar* CreateFloatingDockBarObject() override;

    // The work area of the monitor that holds the frame (the virtual screen
    // with several monitors).
    CRect GetWorkArea() const;
    void RecalcFrameCaption();
    void NcButtonsLayout();

    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    // An owned window shows above its owner. The display may raise the
    // owner over it when a click activates the owner (a click on the lots
    // list of an MDI child after the mini frame was active), some time
    // after the activation and with no window message; for a short while
    // after losing activation the frame checks and goes back right above
    // its owner, without activation.
    void KeepAboveOwner();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpWndPos);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
