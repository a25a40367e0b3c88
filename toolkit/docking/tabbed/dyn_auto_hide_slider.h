// Auto-hide docking, the sliding window: one CExtDynAutoHideSlider per frame
// ("Talvex-AutohideSlider", control id 32766) shows the bar of the selected
// tab of an auto-hide area (dyn_auto_hide_area.h): the bar's content window
// moves into the slider, which slides out from the area's frame edge over
// the frame's free space, with the bar's caption, its caption buttons and a
// resizable inner edge, and slides back in when the mouse has been away for
// half a second (timers 1 and 2), on Esc (with the bar's m_bHideOnEscape),
// on WM_CANCELMODE or when another tab is chosen.
//
// While any slider of the thread shows a bar, a thread mouse hook and a
// thread keyboard hook hand input to the showing sliders (caption buttons,
// the resize band, keys before the focus window gets them); they are
// removed when the last showing slider slides in or is destroyed.
#pragma once

#include "framework/controls.h"
#include "framework/wnd.h"
#include "toolkit/base/pm_bridge.h"

#include <ctime>

class CExtBarNcAreaButton;
class CExtControlBar;
class CExtDynAutoHideArea;

class CExtDynAutoHideSlider : public CWnd, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtDynAutoHideSlider)
public:
    static constexpr UINT kSliderCtrlId = 32766;
    // The smallest free space, size and distance to the bounds, in pixels.
    static constexpr int kMinExtent = 20;
    enum : UINT_PTR
    {
        TIMER_TRACK = 1, // 100 ms while a bar is shown: focus tracking, arming the hide
        TIMER_HIDE = 2   // 500 ms once armed: slide in
    };
    enum : BYTE
    {
        STATE_SHOWN = 0x01,
        STATE_FOCUSED = 0x02,
        STATE_HIDE_ARMED = 0x04,
        STATE_ANIMATING = 0x08
    };

    // The pacing of the slide animation: each step's slider rectangle (frame
    // client coordinates) is reported, and the rest of the step time waited
    // for. The default waits on the C run time's clock.
    class CStepPacer
    {
    public:
        virtual ~CStepPacer() = default;
        virtual void OnAnimationStep(CExtDynAutoHideSlider& slider, const CRect& rcSlider);
        // Waits nStepTime ms less the time since clockStepStart.
        virtual void WaitStepRest(int nStepTime, std::clock_t clockStepStart);
    };
    // nullptr: the default pacer.
    static CStepPacer* g_pStepPacer;

    CExtDynAutoHideSlider();
    ~CExtDynAutoHideSlider() override;

    // ---- the operations it adds, in their order -------------------------------

    virtual void OnRelayFirst();
    virtual void OnRelaySecond();
    // The hidden slider as a child of the frame; false on failure.
    virtual bool CreateSlider(CWnd* pFrame);
    // The shown bar's shared tip window, nullptr when none.
    virtual CWnd* GetBarTipWnd();

    static bool RegisterWindowClass();

    // Slides a bar out (bShow) or the shown bar in.
    void SlideBar(CExtControlBar* pBar, bool bShow, bool bAnimate);
    CExtControlBar* GetShownBar() const;
    CExtDynAutoHideArea* GetShownArea() const;
    bool IsAnimating() const { return (m_nState & STATE_ANIMATING) != 0; }
    bool IsResizing() const { return m_nResizeHit != HTNOWHERE + 1; }
    // The four non-client margins (left, top, right, bottom).
    void CalcNcMargins(RECT& rcMargins) const;
    // Window coordinates; empty rectangles when no bar is shown.
    void CalcNcRects(RECT* pRcClient, RECT* pRcBorder, RECT* pRcCaption) const;
    void UpdateNcButtonHover();
    bool OnHookMouseButton(int nButton, bool bDown, bool bNonClient, CPoint ptScreen);
    bool OnHookMouseMove(CPoint ptScreen);
    bool DispatchHookKey(WPARAM nVirtualKey, LPARAM lKeyData);

    // Whether the thread hooks are installed.
    static bool AreHooksInstalled();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Always no tool (-1); for a bar with tool tips but no shared tip window
    // it registers the caption button under the cursor in m_wndToolTip.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // m_wndToolTip, made on first use; null while the slider has no window.
    CToolTipCtrl* CaptionTip();
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Fields, in their order.
    HWND m_hWndArea;
    HWND m_hWndBar;
    int m_cx;
    int m_cy;
    BYTE m_nState;
    int m_nResizeHit; // HTCLIENT (1) when no resize runs
    int m_nResizeStart;
    int m_nResizeCurrent;
    CExtBarNcAreaButton* m_pHoverButton;
    CExtBarNcAreaButton* m_pTipButton;
    CExtBarNcAreaButton* m_pPressedButton;
    // The caption buttons' tips when the bar has no shared tip window.
    CToolTipCtrl m_wndToolTip;
    CRect m_rcBounds; // frame client coordinates

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // The edge the slider grows from in the frame's client coordinates
    // (AFX_IDW_DOCKBAR_*): the shown area's edge, with left and right
    // exchanged in a right-to-left frame (which mirrors its client
    // coordinates while its left area stays on the screen's left); 0 when
    // none.
    UINT GetShownEdge() const;
    // The shown area's own edge, the side of the screen it lies on: the
    // slider's own (left-to-right) non-client sides follow it.
    UINT GetShownAreaId() const;
    bool IsFrameRtl() const;
    // The slider at a depth from nEdge (GetShownEdge) inside rcFull; the
    // content window follows; each animation step is reported and paced.
    void PlaceAnimationStep(const CRect& rcFull, UINT nEdge, int nDepth, UINT nFlags, HWND hContent);
    // The hide timer waits while a popup menu or a tool bar's menu tracks.
    static bool IsAnyMenuTracking();
    void SlideOut(CExtControlBar* pBar, bool bAnimate);
    void SlideIn(bool bAnimate);
    bool IsCursorOutside() const;
    bool IsFocusInside() const;
    void OnTimerTick(UINT_PTR nIDEvent);
    void OnNcPaintSlider();
    void OnContextMenuAt(CPoint ptScreen);
    // Sets the bar's caption rectangle to the slider's and lays the caption
    // buttons out on it.
    void LayoutCaptionButtons(CExtControlBar* pBar);

    static void AddShowingSlider(CExtDynAutoHideSlider* pSlider);
    static void RemoveShowingSlider(CExtDynAutoHideSlider* pSlider);
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
};
