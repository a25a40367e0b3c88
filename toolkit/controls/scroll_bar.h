// CExtScrollBar: the toolkit's scroll-bar control. A platform scroll bar (it
// keeps the control's range, page and position) that paints itself,
// flicker-free, through the installed theme (cross-fading between looks
// through its animation site), offers the standard scroll context menu
// (commands 256-262), and takes part in the framework's bar layout
// (WM_SIZEPARENT) as a bar docked to one side of its parent, with optional
// start and end windows sharing its row or column and the corner box left
// free beside a paired bar of the other orientation.
//
// A themed bar follows the mouse itself: the part under the pointer is hot
// (cross-faded as it changes), a left press runs a modal tracking loop
// (arrows and page areas step at once, after 400 ms and then every 100 ms;
// the thumb is dragged over its span) that tells the parent of every step
// and ends with SB_THUMBPOSITION / SB_ENDSCROLL, and the parts may show tips.
// A bar that lives in a popup which never passes the mouse on (a drop-down
// list's non-client bar) takes its mouse input through thread hooks.
//
// CExtZoomScrollBar is the zoom slider form (the theme gives it its own
// metrics and images); CExtScrollBarDynamic deletes itself after its window
// is gone (dialog controls subclassed at run time).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/theme/core/theme_services.h"

#include <functional>

class CExtNCSB_ScrollContainer;
class CExtPopupMenuTipWnd;

class CExtScrollBar : public CScrollBar,
                      public CExtAnimationSingleton,
                      public CExtHookSpy,
                      public CExtScrollBarThemeServices
{
    DECLARE_DYNCREATE(CExtScrollBar)
public:
    // Part codes.
    enum : int
    {
        PART_NONE = -1,
        PART_ARROW_FIRST = 1,
        PART_ARROW_SECOND = 2,
        PART_THUMB = 3,
        PART_PAGE_BEFORE = 4,
        PART_PAGE_AFTER = 5,
    };
    // Style byte A (m_nStyleA).
    enum eStyleA : BYTE
    {
        AutoDelete = 0x01,       // delete the object after its final message
        AnswerLayout = 0x02,     // take part in the framework's bar layout
        NoCornerSpace = 0x04,    // never leave the corner free
        SkinVariant = 0x08,      // passed to the theme: the first of its two skin sets
        CornerAtStart = 0x10,    // state of pairing: the corner lies before the bar
        CornerAtEnd = 0x20,      // state of pairing: the corner lies after the bar
        ThemedPainting = 0x40,   // painted by the theme (else by the platform)
        BufferedPainting = 0x80, // painted off-screen
        StyleAInitial = 0xCA,
    };
    // Style byte B (m_nStyleB).
    enum eStyleB : BYTE
    {
        HideStartWindow = 0x01,
        HideEndWindow = 0x02,
        ShowTips = 0x04,
        TipsWhileTracking = 0x08,
        HookRouting = 0x10,      // mouse input arrives through thread hooks
        SimulatedCapture = 0x20, // state
        SendStepNotifications = 0x40,
        PopupHosted = 0x80,
        StyleBInitial = 0x40,
    };
    // Style byte C (m_nStyleC).
    enum eStyleC : BYTE
    {
        NotifyUnchangedPosition = 0x01,
    };
    // The tracking state (m_nTrackingState).
    enum eTrackingState : BYTE
    {
        Tracking = 0x01,
        PressedOff = 0x02, // the pressed part is not under the cursor
        Hovering = 0x04,
        Cancelling = 0x08,
        ButtonTracking = 0x10, // the thumb is being dragged
    };
    // The host flags (m_nHostFlags).
    enum eHostFlags : BYTE
    {
        NcHostBar = 0x01,     // the bar of a standard control hosted by a non-client container
        ContextMenu = 0x02,   // the context menu is enabled
        ZeroThickness = 0x04, // the bar claims no layout space
    };
    // The context menu's commands.
    enum : UINT
    {
        ID_SCROLL_HERE = 256,
        ID_SCROLL_TOP = 257,
        ID_SCROLL_BOTTOM = 258,
        ID_SCROLL_PAGE_UP = 259,
        ID_SCROLL_PAGE_DOWN = 260,
        ID_SCROLL_LINE_UP = 261,
        ID_SCROLL_LINE_DOWN = 262,
        CONTEXT_MENU_TRACK_FLAGS = 0x20000500,
    };
    // The timers of the tracking loop: the first tick (posted), the initial
    // delay and the repeat interval of a held arrow or page area.
    enum : UINT
    {
        TIMER_ID_FIRST_TICK = 401,
        TIMER_ID_DELAY = 402,
        TIMER_ID_REPEAT = 403,
        REPEAT_DELAY_MS = 400,
        REPEAT_PERIOD_MS = 100,
    };
    // The kinds of the bar's cross-fades.
    enum : int
    {
        ANIM_HOVER_CHANGE = 0,
        ANIM_LEAVE = 1,
        ANIM_PRESS = 2,
        ANIM_PRESS_CHANGE = 3,
    };

    CExtScrollBar();
    ~CExtScrollBar() override;

    // ---- the operations derived classes override, in this order ----------

    virtual int GetLineStep() const { return m_nLineStep; }
    // Pairs with a bar of the other orientation next in z-order: the
    // earlier bar leaves the corner free.
    virtual void PairWithScrollBar(CExtScrollBar* pOther);
    // 0 horizontal at the top, 1 horizontal at the bottom, 2 vertical at the
    // left, 3 vertical at the right; from the SBS_ style bits unless set.
    virtual int GetBarType() const;
    // Mouse capture of the tracking.
    virtual HWND GetCaptureWindow() const;
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    // The modal tracking loop of a left press at a client point.
    virtual void TrackButtonDown(POINT ptClient);
    // Paints the whole bar into the DC through the theme.
    virtual bool PaintBar(CDC& dc);
    virtual bool IsStateChangeMessage(UINT message) const;
    // The tracking position (bTrack) or the position.
    virtual int GetScrollPosition(bool bTrack) const;
    // Sets the position (bTrack: the tracking position only) and, with
    // bNotify, tells the parent while the thumb is the current part or the
    // bar stands in for a standard control's own bar.
    virtual void SetScrollPosition(int nPos, bool bTrack, bool bRedraw, bool bNotify);
    // The popup-menu site's shared tip window while ShowTips is set.
    virtual CExtPopupMenuTipWnd* GetTipWindow();
    // The tip text of a part and its rectangle in screen coordinates; false
    // without ShowTips, while tracking without TipsWhileTracking, or for a
    // part outside 1-5.
    virtual bool GetPartTipInfo(int nPart, bool bTracking, CRect& rcScreen, CString& strText);
    virtual void ShowPartTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen, const CString& strText, bool bTracking);
    virtual void UpdatePartTip(CExtPopupMenuTipWnd* pTip, int nPart, bool bTracking);
    // The six metrics: the theme's (zoom bars), else the system's.
    virtual void MeasureParts();

    // The part under a client point (PART_NONE when none).
    int HitTestPart(POINT ptClient);
    // The metrics MeasureParts found.
    int GetHorzBarHeight() const { return m_nHorzBarHeight; }
    int GetVertBarWidth() const { return m_nVertBarWidth; }
    int GetHorzButtonWidth() const { return m_nHorzButtonWidth; }
    int GetVertButtonHeight() const { return m_nVertButtonHeight; }

    // The non-client container that hosts the bar (its parent), or nullptr.
    CExtNCSB_ScrollContainer* GetNcsbContainer() const;
    int GetCurrentPart() const { return m_nCurrentPart; }
    BYTE GetTrackingState() const { return m_nTrackingState; }

    bool IsStyleA(BYTE nBits) const { return (m_nStyleA & nBits) != 0; }
    bool IsStyleB(BYTE nBits) const { return (m_nStyleB & nBits) != 0; }
    bool IsHostFlag(BYTE nBits) const { return (m_nHostFlags & nBits) != 0; }
    BYTE ModifyStyleA(BYTE nRemove, BYTE nAdd);
    BYTE ModifyStyleB(BYTE nRemove, BYTE nAdd);
    BYTE ModifyHostFlags(BYTE nRemove, BYTE nAdd);

    // CExtScrollBarThemeServices.
    int GetScrollBarPlacementCode() override { return GetBarType(); }
    int GetScrollBarButtonLength(bool bHorz) override { return bHorz ? m_nHorzButtonWidth : m_nVertButtonHeight; }
    int GetScrollBarMinThumbLength(bool bHorz) override { return bHorz ? m_nMinThumbWidth : m_nMinThumbHeight; }
    bool IsZoomSlider() override { return false; }
    CExtPaintManager* GetScrollBarPaintManager() override { return GetPaintManager(); }

    // Animation site and client: themed bars only.
    HWND GetAnimationHostWindow() override { return m_hWnd; }
    HWND GetBridgedHwnd() override { return m_hWnd; }
    bool IsAnimationEnabled() const override;
    bool IsSiteAnimationEnabled() const override;
    bool CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // ---- data --------------------------------------------------------------

    int m_nLineStep = 1;
    int m_nBarType = 4;
    BYTE m_nStyleA = StyleAInitial;
    BYTE m_nStyleB = StyleBInitial;
    BYTE m_nStyleC = 0;
    // The windows sharing the bar's row or column: the start window before
    // the bar, the end window after it.
    HWND m_hWndStart = nullptr;
    HWND m_hWndEnd = nullptr;
    // The first delay and the interval of a held arrow or page area.
    UINT m_nRepeatDelayMs = REPEAT_DELAY_MS;
    UINT m_nRepeatPeriodMs = REPEAT_PERIOD_MS;
    // The tips of part 1, part 2, part 4, part 5 and part 3, in this order.
    CString m_arrPartTips[5];
    // The answer to WM_MOUSEACTIVATE.
    int m_nMouseActivate = MA_ACTIVATE;
    BYTE m_nHostFlags = 0;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Hook routing (HookRouting): mouse input of other windows over the bar.
    bool OnHookSpyMouseClickMsg(MSG* pMSG) override;
    bool OnHookSpyMouseMoveMsg(MSG* pMSG) override;
    bool OnHookSpySecondChance(MSG* pMSG) override;

    // Sends the parent a scroll message with this bar as its source.
    void NotifyParent(UINT nCode, int nPos);
    // Hover tracking of a mouse move (client point).
    void OnHoverMove(POINT pt);
    // A look change cross-faded with the kind: the current look is taken,
    // fnChange runs, the new look is taken and the fade starts.
    void AnimateChange(int nAnimationKind, const std::function<void()>& fnChange, bool bStartOnlyWithEnd = false);
    // Whether the pressing button is still down alone and no popup menu
    // outside the bar's own is tracking.
    bool IsPressStillOn(bool bInsideMenu) const;
    // Hides the shared tip when it is shown.
    void HidePartTip();
    void RehookSpy();
    // Stops the animation, empties its pictures and takes the client
    // rectangle as the element.
    void ResetAnimation();
    // Invalidates the bar and, while it holds the capture, repaints it.
    void InvalidateBar();
    LRESULT OnSizeParent(LPARAM lParam);
    void OnContextMenuMessage(CPoint ptScreen);
    // Commands 256-262; false for another command.
    bool OnScrollCommand(UINT nID);
    LRESULT OnPaintMessage();

    int m_nHorzBarHeight = 0;
    int m_nVertBarWidth = 0;
    int m_nHorzButtonWidth = 0;
    int m_nVertButtonHeight = 0;
    int m_nMinThumbWidth = 0;
    int m_nMinThumbHeight = 0;
    BYTE m_nTrackingState = 0;
    int m_nCurrentPart = PART_NONE;
    int m_nTrackedPos = -1;
    // The client point of the last right-button press.
    CPoint m_ptContextMenu = CPoint(0, 0);
    // Set by WM_CANCELMODE and a lost capture while the tracking loop runs.
    bool m_bEndTrackingRequested = false;
    // Where the bar's part tip was shown (screen), empty while none is.
    CRect m_rcShownTip = CRect(0, 0, 0, 0);
};

class CExtZoomScrollBar : public CExtScrollBar
{
    DECLARE_DYNCREATE(CExtZoomScrollBar)
public:
    CExtZoomScrollBar() = default;

    bool IsZoomSlider() override { return true; }
};

class CExtScrollBarDynamic : public CExtScrollBar
{
    DECLARE_DYNCREATE(CExtScrollBarDynamic)
public:
    CExtScrollBarDynamic();
};
