// Drag docking: the drag loop of CExtControlBar (detection with thresholds,
// the loop with its timer, the move step), the target computation of
// CExtControlBar::InternalDraggingState_t and the outlines of tracking mode.
// Targets are carried out by ApplyDraggingState (docking_operations.cpp);
// marker mode shows the dock markers of dyn_dock_marker_wnd.h.
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <cstdlib>

using ext_docking_detail::PM;
using ext_docking_detail::ToolBars;
using State = CExtControlBar::InternalDraggingState_t;

// Moves the caption band of a target bar from its top edge to its bottom edge: TryBarBands tests
// the band there, and DrawTrackedArea draws the caption part of a tab outline there.
bool CExtControlBar::g_bDragCaptionAtBottom = false;

namespace {

// The move step runs once at a time (it pumps paint messages).
bool g_bDragStepRunning = false;

// From metric 1 on, dock markers show the targets and DragMoveStep applies the candidate whenever
// it changes; below that, inverted outlines show it and StopDragging applies it on release.
bool IsMarkerMode()
{
    return CExtControlBar::GetDockingMetric() >= 1;
}

// GetKeyState reports a pressed key in the sign bit, so a negative value means down. Ctrl keeps a
// drag from looking for a place to dock, which leaves the bar floating.
bool IsCtrlDown()
{
    return ::GetKeyState(VK_CONTROL) < 0;
}

// The smaller side of the bar's caption rectangle.
int CaptionSide(const CExtControlBar* pBar)
{
    // A caption may lie or stand, so its smaller side is its thickness: 300 by 20 and 20 by 300
    // both give 20.
    const CRect& rc = pBar->GetCaptionRect();
    return AfxMin(rc.Width(), rc.Height());
}

// A bar floats only inside a dock bar marked m_bFloating; in any other dock bar, or in none, the
// answer is nullptr and the callers work with the bar's own window.
CExtMiniDockFrameWnd* MiniFrameOf(const CExtControlBar* pBar)
{
    if (pBar == nullptr || pBar->m_pDockBar == nullptr || !pBar->m_pDockBar->m_bFloating)
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame());
}

// The rectangle a bar takes as a target: its window, or its mini frame's
// window while it floats.
CRect TargetRectOf(const CExtControlBar* pBar)
{
    CRect rc;
    if (CExtMiniDockFrameWnd* pMini = MiniFrameOf(pBar))
        pMini->GetWindowRect(&rc);
    else
        pBar->GetWindowRect(&rc);
    return rc;
}

// The bar under a point among the children of hParent, the top of the
// z-order first: dock bars and plain containers are looked into (their bars
// are the targets), a tabbed container stands for the bars in it; fixed-size,
// auto-hidden and fixed-mode bars are no targets. nullptr when none.
CExtControlBar* BarUnderPointIn(HWND hParent, CPoint ptScreen)
{
    for (HWND hWnd = ::GetWindow(hParent, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        CRect rc;
        if (!::IsWindowVisible(hWnd) || !::GetWindowRect(hWnd, &rc) || !rc.PtInRect(ptScreen))
            continue;
        // Only a window with a lasting C++ object can be a bar, hence the permanent map; any other
        // child is passed over and the search goes on below it.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr)
            continue;
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pWnd);
        const bool bPlainContainer = pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) &&
                                     !pBar->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar));
        if (bPlainContainer || (pBar == nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDockBar))))
        {
            if (CExtControlBar* pFound = BarUnderPointIn(hWnd, ptScreen))
                return pFound;
            // A dock bar or container without a target under the point does not end the search: a
            // sibling lower in the z-order may hold the point too.
            continue;
        }
        if (pBar == nullptr || pBar->IsFixedSize() || pBar->m_bAutoHidden || pBar->m_bFixedMode)
            continue;
        return pBar;
    }
    return nullptr;
}

// Without a window the result is an empty rectangle, which holds no point, so callers can hit-test
// it without a check of their own.
CRect ScreenRect(const CWnd* pWnd)
{
    CRect rc(0, 0, 0, 0);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->GetWindowRect(&rc);
    return rc;
}

// Either bar may refuse, so the question is put in both directions.
bool CanTabMutually(CExtControlBar* pA, CExtControlBar* pB)
{
    return pA->CanTabWith(pB) && pB->CanTabWith(pA);
}

bool CanDockBesideMutually(CExtControlBar* pA, CExtControlBar* pB)
{
    return pA->CanDockBeside(pB) && pB->CanDockBeside(pA);
}

// The tab strip of a tabbed container, in screen coordinates (empty when it
// has none).
CRect TabStripRectOf(CExtDynTabControlBar* pTabbed)
{
    CRect rc(0, 0, 0, 0);
    if (pTabbed == nullptr)
        return rc;
    CExtDynTabWnd* pTabs = pTabbed->GetTabWnd();
    // A hidden strip counts as none: the rectangle stays empty, and callers then skip their tab
    // strip tests.
    if (pTabs != nullptr && pTabs->GetSafeHwnd() != nullptr && pTabs->IsWindowVisible())
        pTabs->GetWindowRect(&rc);
    return rc;
}

// The largest circle number among the frame's dock bars of a side
// (AFX_IDW_DOCKBAR_*) that hold a visible bar (0 when none).
UINT InnermostUsedCircle(CFrameWnd* pFrame, UINT nSide)
{
    // Visible bars in circles 0 and 2 give 2, whether or not circle 1 is empty. No visible bar
    // gives 0, the same as bars in circle 0 alone.
    UINT nCircle = 0;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CExtDockBar* pDockBar =
            DYNAMIC_DOWNCAST(CExtDockBar, static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
        // Nested dock bars are left out because they can carry a side's control id too without
        // being part of the frame's rings.
        if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr ||
            pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)) || static_cast<UINT>(pDockBar->GetDlgCtrlID()) != nSide)
            continue;
        if (pDockBar->GetDockedVisibleCount() > 0)
            nCircle = AfxMax(nCircle, pDockBar->GetCircleNo());
    }
    return nCircle;
}

// Whether the frame's auto-hide slider shows the bar and holds the point.
bool IsInOwnSlider(const CExtControlBar* pBar, CFrameWnd* pFrame, CPoint ptScreen)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return false;
    const HWND hSlider = ::GetDlgItem(pFrame->m_hWnd, CExtDynAutoHideSlider::kSliderCtrlId);
    auto* pSlider = DYNAMIC_DOWNCAST(CExtDynAutoHideSlider, CWnd::FromHandlePermanent(hSlider));
    CRect rc;
    // The slider may be hidden, or show a different bar, while the point lies within its
    // rectangle, so all the tests must hold.
    return pSlider != nullptr && pSlider->GetShownBar() == pBar && ::IsWindowVisible(hSlider) &&
           ::GetWindowRect(hSlider, &rc) && rc.PtInRect(ptScreen);
}

// The tab strips of the frame's tabbed containers paint now (in marker mode
// the dragged bar floats over them).
void RepaintTabStrips(CFrameWnd* pFrame)
{
    for (CExtControlBar* pBar : CExtControlBar::GetAllBars())
    {
        auto* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar);
        if (pTabbed == nullptr || pTabbed->GetSafeHwnd() == nullptr || !pTabbed->IsWindowVisible() ||
            pTabbed->FindDockingFrame() != pFrame)
            continue;
        pTabbed->InvalidateTabStrip();
    }
}

// Posts a mouse move with the cursor's position to the bar.
void PostCursorMove(CExtControlBar* pBar, WPARAM wParam)
{
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return;
    pBar->ScreenToClient(&pt);
    // The coordinates travel as signed 16-bit halves, because the cursor may lie left of or above
    // the bar: x = -5 goes out as 65531 and the casts to short in TrackDragging read it as -5
    // again.
    pBar->PostMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y)));
}

// WM_LBUTTONUP is not among these, since TrackDragging treats it as the drop; the messages listed
// end a running drag as a cancel.
bool IsDragCancelMessage(UINT nMsg)
{
    switch (nMsg)
    {
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

// Pumps one message through the thread; false (with the exit code) when
// the pump saw the quit request.
bool PumpOne(int& nExitCode)
{
    CWinThread* pThread = AfxGetThread();
    const BOOL bPumped = pThread != nullptr ? pThread->PumpMessage() : AfxPumpMessage();
    if (bPumped)
        return true;
    // The pump returns false for WM_QUIT, whose wParam is the exit code. The message has left the
    // queue by then, so the caller must post the request again.
    nExitCode = static_cast<int>(AfxGetThreadState()->m_msgCur.wParam);
    return false;
}

void RunIdle()
{
    CWinThread* pThread = AfxGetThread();
    MSG msg;
    // Idle work starts only with an empty queue and the switch on, and goes on until OnIdle
    // returns zero.
    if (CExtControlBar::g_bEnableOnIdleCalls && pThread != nullptr && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        for (LONG nCount = 0; pThread->OnIdle(nCount); ++nCount)
        {}
    }
}

// MWMO_INPUTAVAILABLE is needed because the loops peek with PM_NOREMOVE: a message already seen
// but still queued no longer counts as new, and without the flag the wait would sleep on it.
void WaitForMessage()
{
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

} // namespace

namespace ext_drag_docking {

// Holds the target of the last finished step, with which DragMoveStep compares the candidate to
// see what changed. Its source bar doubles as the mark that a drag is running.
State& ShownState()
{
    static State s_state;
    static ExtStartupMark s_mark(5, "shown dragging state");
    return s_state;
}

// Holds the target being worked out for the present pointer position. StopDragging applies this
// one, not the shown state.
State& CandidateState()
{
    static State s_state;
    static ExtStartupMark s_mark(5, "candidate dragging state");
    return s_state;
}

// Searches the frame's mini frames first and the frame itself last, handing each hit to Take.
// pbOnlySelf, when given, becomes true only if the dragged bar lay under the point and no other
// bar was found; CalcTarget then lets the bar stay.
CExtControlBar* FindTargetBarAt(CExtControlBar* pBarDragged, CFrameWnd* pFrame, CPoint ptScreen, bool* pbOnlySelf)
{
    bool bSelf = false;
    CExtControlBar* pFound = nullptr;
    const auto Take = [&](CExtControlBar* pBar) -> bool {
        if (pBar == nullptr || pBar->FindDockingFrame() != pFrame)
            return false;
        // A container around the dragged bar and a bar inside a dragged container are refused as
        // well: docking with one's own parent or child could make a window its own ancestor.
        if (pBarDragged != nullptr && (pBar == pBarDragged || ::IsChild(pBarDragged->m_hWnd, pBar->m_hWnd) ||
                                       ::IsChild(pBar->m_hWnd, pBarDragged->m_hWnd)))
        {
            bSelf = bSelf || pBar == pBarDragged;
            return false;
        }
        pFound = pBar;
        return true;
    };
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
    {
        // The frame's mini frames, the top-most first: they float above the
        // frame (the frame's own z-order place is not relied on; a window
        // manager may restack an owner over its owned windows).
        for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr && pFound == nullptr;
             hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        {
            CRect rc;
            if (!::IsWindowVisible(hWnd) || !::GetWindowRect(hWnd, &rc) || !rc.PtInRect(ptScreen))
                continue;
            auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, CWnd::FromHandlePermanent(hWnd));
            if (pMini == nullptr)
                continue;
            // The frame's border and caption count as its bar's.
            CExtControlBar* pBar = BarUnderPointIn(pMini->m_hWnd, ptScreen);
            if (pBar == nullptr)
            {
                // A point on the mini frame's border or caption hits no bar inside, so its
                // floating bar is taken instead. Fixed-size bars and plain containers are no
                // targets here either, as in BarUnderPointIn.
                pBar = pMini->FindFloatingBarImpl(false);
                if (pBar != nullptr && (pBar->IsFixedSize() || (pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) &&
                                                                !pBar->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)))))
                    pBar = nullptr;
            }
            // A refused bar leaves pFound null and the walk goes on to lower windows, so the
            // dragged bar's own mini frame does not hide the bars beneath it.
            Take(pBar);
        }
        if (pFound == nullptr)
            Take(BarUnderPointIn(pFrame->m_hWnd, ptScreen));
    }
    if (pbOnlySelf != nullptr)
        *pbOnlySelf = bSelf && pFound == nullptr;
    return pFound;
}

CRect GetCentralArea(CFrameWnd* pFrame)
{
    CRect rc(0, 0, 0, 0);
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return rc;
    // Asks the frame's layout for the rectangle the bars leave to AFX_IDW_PANE_FIRST. It comes in
    // client coordinates and is turned into screen coordinates, in which the pointer is compared.
    RepositionBarsWithQuery(pFrame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, 1, &rc, nullptr, true);
    pFrame->ClientToScreen(&rc);
    return rc;
}

} // namespace ext_drag_docking

using namespace ext_drag_docking;

// ---------------------------------------------------------------------------
// The loop

CExtControlBar* CExtControlBar::GetDraggedBar()
{
    // Not null from the moment TrackDragging sets the sources until StopDragging clears them.
    return ShownState().m_pBarSource;
}

// Runs the whole drag in nested message loops and returns when it is over. The first loop waits
// until the pointer leaves the drag rectangle, or ends as a click. Then both dragging states get
// this bar as their source, the first DragMoveStep runs, and a second loop feeds moves, timer
// ticks and Ctrl changes to further steps until StopDragging clears m_bDragging. A dispatched
// message may destroy the bar, so the saved hWnd is tested before members are used again.
void CExtControlBar::TrackDragging(CPoint ptScreen, CPoint ptOffset, int nThresholdX, int nThresholdY)
{
    // One drag at a time: GetDraggedBar covers the other bars, the two flags this bar's own drag
    // or detection, so a press handled inside a nested loop cannot start a second one.
    if (m_hWnd == nullptr || GetDraggedBar() != nullptr || m_bDragging || m_bDragPending)
        return;
    if (IsFrameStateSerializing(FindDockingFrame()) || !IsDraggingEnabled(this))
        return;
    if (CExtCustomizeSite* pSite = GetCustomizeSite())
        if (ToolBars().IsCustomizeMode(pSite))
            ToolBars().CancelCustomizeModePopups(pSite);
    MSG msg;
    // Keys queued before the press are dropped, because a key that the detection loop reads ends
    // the pending drag.
    while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {}
    const HWND hWnd = m_hWnd;
    CExtMouseCaptureSink::SetCapture(hWnd);
    m_bDragPending = true;
    {
        CPoint ptClient = ptScreen;
        ScreenToClient(&ptClient);
        UpdateCursor(ptClient);
    }

    // Detection: the drag starts once the pointer lies further than the
    // thresholds from the press (callers pass the system's drag rectangle,
    // SM_CXDRAG by SM_CYDRAG on either side), so a click with a slip of a
    // pixel or two stays a click. The moves are read from the queue in their
    // order: a release queued before a far move ends a click.
    const auto LeavesDragRect = [&](CPoint pt) {
        // The distance must be exceeded, on one axis at least: with a threshold of 4, a slip of 4
        // pixels is still a click and 5 start the drag.
        return std::abs(pt.x - ptScreen.x) > nThresholdX || std::abs(pt.y - ptScreen.y) > nThresholdY;
    };
    bool bStart = nThresholdX <= 0 && nThresholdY <= 0;
    int nQuitCode = 0;
    bool bQuit = false;
    CPoint ptStart = ptScreen;
    while (!bStart)
    {
        // Handlers run by the pump can destroy the bar or clear m_bDragPending; either ends the
        // detection as neither click nor drag.
        if (!::IsWindow(hWnd) || !m_bDragPending)
            return;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            RunIdle();
            WaitForMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            nQuitCode = static_cast<int>(msg.wParam);
            bQuit = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            ::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            // The position is in client coordinates of the window the move was queued for. The
            // halves are read as signed, then turned into screen coordinates like those of
            // ptScreen.
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &pt);
            if (LeavesDragRect(pt))
            {
                ptStart = pt;
                bStart = true;
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // A plain click: the bar (or the visible page of a tabbed
            // container, or that page's first child) takes the focus.
            ::PeekMessage(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE);
            m_bDragPending = false;
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            HWND hWndFocus = hWnd;
            if (CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, this))
            {
                CExtDynTabWnd* pTabs = pTabbed->GetTabWnd();
                const LONG nSel = pTabs != nullptr ? pTabs->GetSelection() : -1;
                if (CExtControlBar* pPage = nSel >= 0 ? pTabs->GetBarAt(nSel, true) : nullptr)
                {
                    hWndFocus = pPage->m_hWnd;
                    if (HWND hWndChild = ::GetWindow(hWndFocus, GW_CHILD))
                        hWndFocus = hWndChild;
                }
            }
            if (IsFixedSize())
                return;
            // A focus already in the chosen window or one of its children stays there, so a click
            // on the bar does not take it out of the control the user works in.
            if (IsFocusChangeAllowed(this, hWndFocus) && ::GetFocus() != hWndFocus &&
                !::IsChild(hWndFocus, ::GetFocus()))
                ::SetFocus(hWndFocus);
            return;
        }
        // The message is only peeked and stays queued, so it is still delivered after the return.
        // A capture change counts only when another window takes the capture.
        if (msg.message == WM_CANCELMODE || msg.message == WM_CONTEXTMENU || msg.message == WM_ACTIVATEAPP ||
            (msg.message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(msg.lParam) != hWnd))
        {
            m_bDragPending = false;
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            return;
        }
        // Ctrl pressed before the threshold is crossed is swallowed and detection goes on, since
        // Ctrl has a meaning for the drag to come; the next test would end it as for any other
        // key.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_CONTROL)
        {
            ::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            continue;
        }
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
        {
            m_bDragPending = false;
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            return;
        }
        if (!PumpOne(nQuitCode))
        {
            bQuit = true;
            break;
        }
        RunIdle();
    }
    if (bQuit)
    {
        // The program is asked to end before the drag started: no drag, and
        // the quit request goes on with its own exit code.
        if (::IsWindow(hWnd))
        {
            m_bDragPending = false;
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
        }
        ::PostQuitMessage(nQuitCode);
        return;
    }
    if (!::IsWindow(hWnd))
        return;

    // The drag starts.
    CExtMouseCaptureSink::SetCapture(hWnd);
    {
        CPoint ptClient = ptStart;
        ScreenToClient(&ptClient);
        UpdateCursor(ptClient);
    }
    m_bDragPending = false;
    State& shown = ShownState();
    State& candidate = CandidateState();
    // The sources must be set before the first step: CalcTarget and CalcTargetFixed do nothing
    // without one.
    shown.m_pBarSource = this;
    candidate.m_pBarSource = this;
    shown.Reset(true);
    candidate.Reset(true);
    NotifyDragPhase(this, 1, true, false);
    OnDragStart(&shown, &candidate);
    m_bDragging = true;
    // A fixed-size bar moves along and between the rows live while it is
    // dragged: its place before the drag is the one it goes back to when it
    // ends floating (docked back by a double click on its floating frame),
    // not the place a step of the drag gave it on its way out.
    // So is its recorded place in the row (which the row's layout restores
    // where there is room, and the docking state stores): a first step
    // along the row moves the bar and its record before it floats.
    // So is its row: a bar that had a row of its own keeps one (the next
    // rows move up while it floats, and it docks back into a row of its
    // own), and one that shared its row gets none the drag made.
    UINT nDockIdBefore = 0;
    CRect rcDockedBefore(0, 0, 0, 0);
    DockedPositionRecord recordBefore;
    bool bRecordBefore = false;
    HWND hWndDockBarBefore = nullptr;
    int nRowBefore = -1;
    bool bOwnRowBefore = false;
    // For any other bar nDockIdBefore stays 0, which switches off the restoring at the end.
    if (IsFixedSize() && m_pDockBar != nullptr && !m_pDockBar->m_bFloating && m_pDockContext != nullptr)
    {
        nDockIdBefore = static_cast<UINT>(m_pDockBar->GetDlgCtrlID());
        GetWindowRect(&rcDockedBefore);
        m_pDockBar->ScreenToClient(&rcDockedBefore);
        if (CExtDockBar* pDockBar = GetExtDockBar())
        {
            // The handle is kept rather than the pointer, because the dock bar may be destroyed
            // during the drag; the lookup at the end then finds no dock bar.
            hWndDockBarBefore = pDockBar->m_hWnd;
            nRowBefore = pDockBar->FindRowOfBar(this, &bOwnRowBefore);
        }
        if (const DockedPositionRecord* pRecord = GetDockedPositionRecord())
        {
            recordBefore.CopyFrom(*pRecord);
            bRecordBefore = true;
        }
    }

    const int t = CaptionSide(this);
    const int nHalfSmCaption = ::GetSystemMetrics(SM_CYSMCAPTION) / 2;
    // Without a usable caption, half the system's small caption stands in. A caption 20 thick
    // gives the offset (20, 10); no caption, with a small caption of 22 pixels, gives (11, 11).
    const int xOffset = t <= 2 ? nHalfSmCaption : t;
    const int yOffset = t < 3 ? nHalfSmCaption : t / 2;
    m_ptDragOffsetFloating = m_ptDragOffsetDockedH = m_ptDragOffsetDockedV = CPoint(xOffset, yOffset);
    // A given grip point replaces only the offset for the bar's present state. A bar docked
    // horizontally and gripped at (150, 8) keeps the default offsets for floating and for vertical
    // docking, where that point could lie outside it.
    if (ptOffset != CPoint(0, 0))
    {
        if (IsFloating())
            m_ptDragOffsetFloating = ptOffset;
        else if (IsDockedHorizontally())
            m_ptDragOffsetDockedH = ptOffset;
        else
            m_ptDragOffsetDockedV = ptOffset;
    }
    const bool bMarkers = IsMarkerMode();
    m_ptLastDragPos = CPoint(-1, -1);
    DragMoveStep(ptStart, IsCtrlDown());
    if (::IsWindow(hWnd) && m_bDragging)
    {
        // Markers are built only for a resizable bar in marker mode, and only after the first
        // step, which may have floated the bar.
        if (!bMarkers || IsFixedSizeForLayout())
            NotifyDragPhase(this, 1, false, false);
        else if (CFrameWnd* pFrame = FindDockingFrame())
        {
            CExtDynDockMarkerWnd::BuildFrameMarkers(pFrame, true, PM());
            CExtDynDockMarkerWnd::BuildAreaMarkers(pFrame, true, PM());
        }
        // Floating the bar and showing the markers may have moved the
        // capture.
        if (::IsWindow(hWnd) && m_bDragging && ::GetCapture() != hWnd)
            CExtMouseCaptureSink::SetCapture(hWnd);
    }
    // Each tick posts a move at the cursor's position, so a lost capture or a released button is
    // noticed even while the mouse lies still. A tick at an unchanged position causes no new step
    // in DragMoveStep.
    if (::IsWindow(hWnd) && m_bDragging)
        SetTimer(kDragTimerId, kDragTimerPeriod, nullptr);

    while (::IsWindow(hWnd) && m_bDragging)
    {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            RunIdle();
            if (::IsWindow(hWnd) && m_bDragging)
                WaitForMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            nQuitCode = static_cast<int>(msg.wParam);
            bQuit = true;
            StopDragging(true);
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == kDragTimerId)
        {
            ::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
            PostCursorMove(this, 0);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // Only the last of the queued moves counts.
            MSG msgLast = msg;
            // A step can lay out bars and take longer than the mouse needs for its next moves;
            // skipping to the newest keeps the bar from trailing behind the pointer.
            while (::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
                msgLast = msg;
            CPoint pt(static_cast<short>(LOWORD(msgLast.lParam)), static_cast<short>(HIWORD(msgLast.lParam)));
            if (msgLast.hwnd != nullptr && msgLast.hwnd != hWnd)
                ::MapWindowPoints(msgLast.hwnd, hWnd, &pt, 1);
            // GetKeyState follows the messages already taken from the queue, so a release still
            // waiting there does not count yet and reaches the drop branch below. A button found
            // up here was released past this loop, and the drag is cancelled.
            if (::GetCapture() != hWnd || ::GetKeyState(VK_LBUTTON) >= 0)
            {
                StopDragging(true);
                break;
            }
            if (HandleMouseMove(static_cast<UINT>(msgLast.wParam), pt) && ::IsWindow(hWnd) && m_bDragging)
                NotifyDragPhase(this, 1, false, false);
            continue;
        }
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL)
        {
            ::PeekMessage(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            if (!g_bDragStepRunning)
            {
                // Ctrl changes the target without moving the pointer, but DragMoveStep skips an
                // unchanged position. Shifting the remembered x, say from 400 to 399, makes the
                // posted move count as new.
                CPoint ptCursor;
                if (::GetCursorPos(&ptCursor) && ptCursor == m_ptLastDragPos)
                    --m_ptLastDragPos.x;
                PostCursorMove(this, msg.message == WM_KEYDOWN ? 0x11 : 0);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // The release ends the drag through the bar's handler.
            if (!PumpOne(nQuitCode))
            {
                bQuit = true;
                if (::IsWindow(hWnd) && m_bDragging)
                    StopDragging(true);
                break;
            }
            // If the bar's handler has not ended the drag, it ends here as a drop, so the loop is
            // left either way.
            if (::IsWindow(hWnd) && m_bDragging)
                StopDragging(false);
            break;
        }
        // Ctrl was taken above, so any other key, Esc among them, cancels. The message is removed
        // first so that the key does not act on the program afterwards.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
        {
            ::PeekMessage(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            StopDragging(true);
            break;
        }
        // Other messages are dispatched only while the bar holds the capture and the left button
        // alone is down; otherwise the drag is cancelled and the message stays queued.
        if (IsDragCancelMessage(msg.message) || ::GetCapture() != hWnd || ::GetKeyState(VK_LBUTTON) >= 0 ||
            ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0)
        {
            StopDragging(true);
            break;
        }
        if (!PumpOne(nQuitCode))
        {
            bQuit = true;
            if (::IsWindow(hWnd) && m_bDragging)
                StopDragging(true);
            break;
        }
        RunIdle();
    }
    if (::IsWindow(hWnd))
    {
        KillTimer(kDragTimerId);
        if (m_bDragging)
            StopDragging(true);
        NotifyDragPhase(this, 1, false, true);
        // Only a bar that ended floating gets its former place back as the place to return to; one
        // that ended docked keeps its new place.
        if (nDockIdBefore != 0 && IsFloating() && m_pDockContext != nullptr)
        {
            m_pDockContext->m_uMRUDockID = nDockIdBefore;
            m_pDockContext->m_rectMRUDockPos = rcDockedBefore;
            if (bRecordBefore)
                SetDockedPositionRecord(recordBefore);
            CExtDockBar* pDockBarBefore = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(hWndDockBarBefore));
            // A row of -1 means that the bar's row was not found; the dock position set above then
            // stands alone.
            if (pDockBarBefore != nullptr && nRowBefore >= 0)
                pDockBarBefore->RestorePlaceHolderRow(this, nRowBefore, bOwnRowBefore);
        }
    }
    // The quit request was taken out of the queue inside a loop and is posted again with its exit
    // code, so the outer message loop ends too.
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
}

// Ends the drag in a fixed order: the outline goes, OnDragEnd takes the temporary mark off the
// bar's tab, the target is applied unless the drag is cancelled, then the states and the capture
// are released. A second call only destroys markers.
void CExtControlBar::StopDragging(bool bCancel)
{
    CExtDynDockMarkerWnd::DestroyAllMarkers();
    if (!m_bDragging)
        return;
    // Cleared first, so a nested call, for instance while the target is applied or the capture
    // released, returns at the test above.
    m_bDragging = false;
    m_ptLastDragPos = CPoint(-1, -1);
    const bool bMarkers = IsMarkerMode();
    // In marker mode the steps have applied their candidates already, so there is no untouched
    // arrangement to go back to and each end counts as a drop.
    if (bMarkers)
        bCancel = false;
    State& shown = ShownState();
    State& candidate = CandidateState();
    const HWND hWnd = m_hWnd;
    if (!candidate.IsEmpty())
    {
        // This must come before ApplyDraggingState: the outline is inverted pixels, and once
        // windows have moved under it a second inversion would leave traces.
        candidate.DrawTrackedArea(true);
        OnDragEnd(&shown, &candidate, bCancel);
        // Fixed-size bars moved at every step already.
        if (!bCancel && !IsFixedSizeForLayout())
            ApplyDraggingState(&candidate, true);
    }
    // No pointer to a bar may outlive the drag in these static states; a null source also lets the
    // next drag begin.
    shown.SetTarget(nullptr);
    candidate.SetTarget(nullptr);
    shown.Reset(true);
    candidate.Reset(true);
    shown.m_pBarSource = nullptr;
    candidate.m_pBarSource = nullptr;
    // Applying the target can destroy this bar's window, hence the test of the saved handle before
    // any member is used.
    if (!::IsWindow(hWnd))
        return;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (!bMarkers && IsFloating())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (bCancel)
        if (CFrameWnd* pFrame = FindDockingFrame())
            pFrame->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
}

// Works out and shows the target for one pointer position. A fixed-size bar is moved at once by
// CalcTargetFixed; for a resizable bar the candidate is compared with the shown state, and only a
// difference replaces the outline. g_bDragStepRunning is held meanwhile, so a move handled inside
// the step starts no second one.
void CExtControlBar::DragMoveStep(CPoint ptScreen, bool bCtrl)
{
    if (m_hWnd == nullptr || ::GetCapture() != m_hWnd || g_bDragStepRunning)
        return;
    if (ptScreen == m_ptLastDragPos)
        return;
    m_ptLastDragPos = ptScreen;
    g_bDragStepRunning = true;
    const HWND hWnd = m_hWnd;
    State& shown = ShownState();
    State& candidate = CandidateState();
    const bool bMarkers = IsMarkerMode();
    CFrameWnd* pFrame = FindDockingFrame();
    if (IsFixedSizeForLayout())
    {
        candidate.CalcTargetFixed(ptScreen, bCtrl);
        shown.Assign(candidate);
    }
    else
    {
        candidate.CalcTarget(ptScreen, bCtrl);
        const int nKind = candidate.m_nKind;
        const bool bTabKind = nKind >= State::KIND_CONTAINER_CAPTION_TAB && nKind <= State::KIND_CONTAINER_MARKER_TAB;
        // With the same target the outline stays untouched, since erasing and redrawing it would
        // only flicker; the markers are refreshed and waiting paint messages go out.
        if (candidate.IsEqual(shown))
        {
            if (bCtrl)
                CExtDynDockMarkerWnd::HideAllMarkers(false);
            else if (bMarkers && bTabKind)
                CExtDynDockMarkerWnd::ClearMarkerHighlights(nullptr, false);
            else if (bMarkers && pFrame != nullptr)
                CExtDynDockMarkerWnd::BuildAreaMarkers(pFrame, true, PM());
            PumpPaintMessages();
        }
        else
        {
            // The old outline goes first (the strip under it may change),
            // then the preview tabs follow the target: out of the shown
            // target's strip, into the candidate's; then the new outline.
            shown.DrawTrackedArea(true);
            if (shown.m_nKind >= State::KIND_CONTAINER_CAPTION_TAB && shown.m_nKind <= State::KIND_CONTAINER_MARKER_TAB)
                State::ClearDropHighlight(shown.m_pBarTarget);
            if (bTabKind)
                candidate.ShowDropHighlight();
            if (bMarkers && pFrame != nullptr)
                RepaintTabStrips(pFrame);
            // Drawn whenever the old one was erased: in marker mode only the
            // tab kinds draw one.
            candidate.DrawTrackedArea(false);
            if (bMarkers)
            {
                if (bCtrl)
                    CExtDynDockMarkerWnd::HideAllMarkers(false);
                else if (!bTabKind && pFrame != nullptr && !shown.IsEmpty())
                    CExtDynDockMarkerWnd::BuildAreaMarkers(pFrame, true, PM());
                // In marker mode the bar itself shows the target, so the candidate is applied at
                // once, with false where the final call in StopDragging passes true.
                if (!candidate.IsEmpty())
                    ApplyDraggingState(&candidate, false);
            }
            // The candidate becomes the base of the next comparison only after it was applied, and
            // not if that destroyed the bar.
            if (::IsWindow(hWnd))
                shown.Assign(candidate);
        }
    }
    g_bDragStepRunning = false;
    if (!::IsWindow(hWnd))
        return;
    // The bar's queued timers run now (a bounded number: timers keep
    // coming); the drag timer's own ticks are left to the loop.
    MSG msg;
    for (int nTimers = 0; nTimers < 16 && ::IsWindow(hWnd); ++nTimers)
    {
        // PeekMessage returns WM_QUIT whatever the filter, so the message itself is tested as
        // well; a quit request is only peeked here and stays for the loop in TrackDragging.
        if (!::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_NOREMOVE) || msg.message != WM_TIMER ||
            msg.wParam == kDragTimerId)
            break;
        if (!::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE) || msg.message != WM_TIMER)
            break;
        ::DispatchMessage(&msg);
    }
    // The step or a timer handler may have taken the capture away; unless it is taken back, the
    // drag loop's next test cancels the drag.
    if (m_bDragging && ::GetCapture() != hWnd)
        CExtMouseCaptureSink::SetCapture(hWnd);
}

// The tab of the bar in its tabbed container's strip, nullptr when none.
CExtTabWnd::TAB_ITEM_INFO* OwnTabOf(CExtControlBar* pBar, CExtDynTabWnd** ppTabs)
{
    *ppTabs = nullptr;
    CExtDynTabControlBar* pTabbed = pBar->GetTabbedContainer();
    CExtDynTabWnd* pTabs = pTabbed != nullptr ? pTabbed->GetTabWnd() : nullptr;
    if (pTabs == nullptr || pTabs->GetSafeHwnd() == nullptr)
        return nullptr;
    // Each tab keeps its bar's pointer as item data, which finds it here. ppTabs receives the
    // strip only together with a tab, so callers may use it only when the result is not nullptr.
    const int nIndex = pTabs->FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
    if (nIndex < 0)
        return nullptr;
    *ppTabs = pTabs;
    return pTabs->GetItemAt(nIndex);
}

void CExtControlBar::OnDragStart(InternalDraggingState_t*, InternalDraggingState_t*)
{
    CExtPopupMenuWnd::CancelMenuTracking();
    CWnd::CancelToolTips();
    // The bar's tab in its tabbed container stands for the bar being
    // dragged out (a temporary tab) until the drag ends.
    CExtDynTabWnd* pTabs = nullptr;
    if (!IsFixedSize())
        if (CExtTabWnd::TAB_ITEM_INFO* pTab = OwnTabOf(this, &pTabs))
        {
            // ModifyStyle takes the bits to remove first and the bits to add second. OnDragEnd
            // makes the reverse call, and the two must stay a pair or the tab keeps the mark.
            pTab->ModifyStyle(0, CExtDynTabWnd::TAB_TEMPORARY);
            pTabs->UpdateTabWnd(true);
        }
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(WM_SETMESSAGESTRING, kPromptDragging, 0);
}

void CExtControlBar::OnDragEnd(InternalDraggingState_t*, InternalDraggingState_t*, bool bCancel)
{
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(WM_SETMESSAGESTRING, kPromptIdle, 0);
    if (IsFixedSize())
        return;
    CExtDynTabWnd* pTabs = nullptr;
    // The tab is looked up again rather than remembered, since it may have moved or gone during
    // the drag.
    if (CExtTabWnd::TAB_ITEM_INFO* pTab = OwnTabOf(this, &pTabs))
    {
        pTab->ModifyStyle(CExtDynTabWnd::TAB_TEMPORARY, 0);
        pTabs->UpdateTabWnd(true);
        if (!bCancel)
            pTabs->SelectBarTab(this);
    }
}

// ---------------------------------------------------------------------------
// Targets of resizable bars

void State::CalcTarget(CPoint pt, bool bCtrl)
{
    // Tries the targets in a fixed order and leaves the winner in the kind, target, circle number
    // and track rectangle: a marker, the bands of the bar under the pointer, the frame's edges,
    // the central area's edges, the bar's own place, then bands with capped minimum sizes. bDone
    // says that the matter is settled; bSkipSearch leaves the bar floating without a search.
    CExtControlBar* pBar = m_pBarSource;
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CFrameWnd* pFrame = pBar->FindDockingFrame();
    const bool bMarkers = IsMarkerMode();
    // 1. An auto-hidden bar in live layout keeps its state while the cursor
    // is inside the slider that shows it.
    if (pBar->m_bAutoHidden && !bMarkers && pBar->IsRowResizingLive() && IsInOwnSlider(pBar, pFrame, pt))
        return;
    // 2. Nothing yet: float.
    SetEmpty(false);
    SetNewRow(false);
    m_nKind = KIND_FLOAT;
    m_nCircleNo = 0;
    SetTarget(nullptr, true);
    m_rcTrack.SetRectEmpty();
    const bool bFloating = pBar->IsFloating();
    bool bDone = false;
    bool bSkipSearch = bCtrl || pFrame == nullptr;
    // 3. A marker under the cursor.
    if (!bSkipSearch && bMarkers)
    {
        if (CExtDynDockMarkerWnd* pMarker = CExtDynDockMarkerWnd::MarkerFromPoint(pt))
        {
            const int nKind = pMarker->GetDockKind();
            CExtControlBar* pTarget =
                DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(pMarker->GetTargetWindow()));
            // Kind 0 is never accepted. The kinds beside a bar and the tab kind also need a target
            // and the consent of both bars.
            bool bAccepted = nKind != 0;
            if (nKind >= KIND_BAR_MARKER_TOP && nKind <= KIND_BAR_MARKER_RIGHT_LAST)
                bAccepted = pTarget != nullptr && CanDockBesideMutually(pBar, pTarget);
            if (nKind == KIND_BAR_MARKER_TAB)
                bAccepted = pTarget != nullptr && CanTabMutually(pBar, pTarget);
            if (bAccepted)
            {
                m_nKind = nKind;
                SetTarget(pTarget, true);
                m_rcTrack = pMarker->CalcHighlightRect();
                if (CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pTarget))
                {
                    const CRect rcStrip = TabStripRectOf(pTabbed);
                    if (nKind == KIND_BAR_MARKER_TAB && !rcStrip.IsRectEmpty() && rcStrip.PtInRect(pt))
                    {
                        m_nKind = KIND_CONTAINER_MARKER_TAB;
                        m_nTabIndex =
                            pTabbed->GetTabWnd()->HitTestScreen(CPoint(rcStrip.left + 2, rcStrip.CenterPoint().y));
                    }
                }
                // An accepted marker returns before step 8, which would turn its docking kind back
                // into floating.
                return;
            }
            // A refused marker still covers what lies beneath it, so nothing under it is tried and
            // the bar floats.
            bDone = true;
            bSkipSearch = true;
        }
    }
    // 4. Tracking mode: a floating bar over its own mini frame stays
    // floating.
    if (!bSkipSearch && !bMarkers && bFloating)
        if (CExtMiniDockFrameWnd* pMini = MiniFrameOf(pBar))
        {
            CRect rcMini;
            pMini->GetWindowRect(&rcMini);
            if (rcMini.PtInRect(pt))
                bSkipSearch = true;
        }
    const int nMinWidth = AfxMax(8, pBar->GetMinWidth());
    const int nMinHeight = AfxMax(8, pBar->GetMinHeight());
    // Bands of a target bar: caption (tab), above, below, left, right.
    // nMinLimit (when above 0) caps the minimum sizes the target must keep.
    const auto TryBarBands = [&](CExtControlBar* pTarget, int nMinLimit) -> bool {
        if ((pBar->m_dwDockStyle & CBRS_ALIGN_ANY) == 0)
            return false;
        // A minimum of 120 with a limit of 50 counts as 50; with a limit of 0 it stays 120.
        const auto Limited = [nMinLimit](int n) { return nMinLimit > 0 ? AfxMin(n, nMinLimit) : n; };
        const int nMinW = Limited(nMinWidth), nMinH = Limited(nMinHeight);
        const CRect rcTarget = TargetRectOf(pTarget);
        // Docking above or below halves the height, so each half must hold a minimum: with 40
        // pixels for both bars, a target 79 high is refused and one 80 high passes. Halving the
        // width is tested separately by bWide.
        if (rcTarget.Width() < nMinW || rcTarget.Height() < 2 * nMinH ||
            rcTarget.Height() < 2 * Limited(AfxMax(8, pTarget->GetMinHeight())))
            return false;
        SetNewRow(!(pTarget->m_pDockBar != nullptr && pTarget->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar))) ||
                  pTarget->IsFloating());
        CExtDynTabControlBar* pTabbed = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pTarget);
        const bool bCaptionBottom = CExtControlBar::g_bDragCaptionAtBottom;
        CRect rcCaptionBand = rcTarget;
        if (bCaptionBottom)
            rcCaptionBand.top = rcCaptionBand.bottom - kBarBand;
        else
            rcCaptionBand.bottom = rcCaptionBand.top + kBarBand;
        int nKind = -1;
        CRect rc = rcTarget;
        if (CanTabMutually(pBar, pTarget) && rcCaptionBand.PtInRect(pt))
        {
            nKind = pTabbed != nullptr ? KIND_CONTAINER_CAPTION_TAB : KIND_CAPTION_TAB;
            if (pTabbed != nullptr)
                m_nTabIndex = -1;
        }
        else if (CanDockBesideMutually(pBar, pTarget))
        {
            CRect rcBody = rcTarget;
            if (bCaptionBottom)
                rcBody.bottom -= kBarBand;
            else
                rcBody.top += kBarBand;
            const CRect rcStrip = TabStripRectOf(pTabbed);
            if (pTabbed != nullptr && !rcStrip.IsRectEmpty() && rcStrip.PtInRect(pt) && CanTabMutually(pBar, pTarget))
            {
                nKind = KIND_CONTAINER_STRIP_TAB;
                m_nTabIndex = pTabbed->GetTabWnd()->HitTestScreen(pt);
            }
            else
            {
                CRect rcLower = rcBody;
                // The band for docking below ends at the top edge of the tab strip, so the strip
                // itself stays free for the tab kind.
                if (!rcStrip.IsRectEmpty())
                    rcLower.bottom = AfxMin(rcLower.bottom, rcStrip.top);
                const bool bWide =
                    rcTarget.Width() / 2 >= nMinW && rcTarget.Width() / 2 >= Limited(AfxMax(8, pTarget->GetMinWidth()));
                // The upper and lower bands are tested before the side bands and so win the
                // corners: a point in the top left corner of the body docks above, not to the
                // left.
                if (pt.y >= rcBody.top && pt.y < rcBody.top + kBarBand && rcBody.PtInRect(pt))
                {
                    nKind = KIND_ABOVE;
                    rc.bottom = rc.top + rc.Height() / 2;
                }
                else if (pt.y >= rcLower.bottom - kBarBand && pt.y < rcLower.bottom && rcBody.PtInRect(pt))
                {
                    nKind = KIND_BELOW;
                    rc.top = rc.bottom - rc.Height() / 2;
                }
                else if (bWide && pt.x >= rcTarget.left && pt.x < rcTarget.left + kBarBand)
                {
                    nKind = KIND_LEFT_OF;
                    rc.right = rc.left + rc.Width() / 2;
                }
                else if (bWide && pt.x >= rcTarget.right - kBarBand && pt.x < rcTarget.right)
                {
                    nKind = KIND_RIGHT_OF;
                    rc.left = rc.right - rc.Width() / 2;
                }
            }
        }
        if (nKind < 0)
            return false;
        if (rc.Width() < nMinW || rc.Height() < nMinH)
        {
            m_nKind = KIND_FLOAT;
            SetTarget(nullptr, true);
            m_rcTrack.SetRectEmpty();
            return true;
        }
        m_nKind = nKind;
        // The tab index found by the hit test is put back after SetTarget, so that it holds
        // whatever SetTarget does to it.
        const int nTabIndex = m_nTabIndex;
        SetTarget(pTarget, true);
        m_nTabIndex = nTabIndex;
        m_rcTrack = rc;
        return true;
    };
    // 5. The bars under the cursor.
    bool bOnlySelf = false;
    CExtControlBar* pUnder = !bSkipSearch ? FindTargetBarAt(pBar, pFrame, pt, &bOnlySelf) : nullptr;
    if (!bDone && !bSkipSearch && pBar->CanDockRelativeToBars() && pUnder != nullptr)
        bDone = TryBarBands(pUnder, 0);
    // 6. The frame's edges: outer bands (kinds 9-12), then the inner edges
    // of the central area (kinds 5-8).
    if (!bDone && !bSkipSearch)
    {
        CRect rcClient;
        pFrame->GetClientRect(&rcClient);
        pFrame->ClientToScreen(&rcClient);
        CRect rcOuter = rcClient;
        // Points up to kInnerEdgeBand outside the client area still count for the outer edges, so
        // the pointer may overshoot the frame a little.
        rcOuter.InflateRect(kInnerEdgeBand, kInnerEdgeBand);
        const CSize sizeH = pBar->CalcDockedSize(true);
        const CSize sizeV = pBar->CalcDockedSize(false);
        const DWORD dwDock = pBar->m_dwDockStyle;
        if (rcOuter.PtInRect(pt))
        {
            // Top and bottom come before left and right and so win the corners. A side that
            // m_dwDockStyle forbids is passed over, and in a corner the crossing side gets its
            // chance.
            if ((dwDock & CBRS_ALIGN_TOP) != 0 && pt.y < rcClient.top + kOuterEdgeBand)
            {
                m_nKind = KIND_OUTER_TOP;
                m_rcTrack = CRect(rcClient.left, rcClient.top, rcClient.right, rcClient.top + sizeH.cy);
                bDone = true;
            }
            else if ((dwDock & CBRS_ALIGN_BOTTOM) != 0 && pt.y >= rcClient.bottom - kOuterEdgeBand)
            {
                m_nKind = KIND_OUTER_BOTTOM;
                m_rcTrack = CRect(rcClient.left, rcClient.bottom - sizeH.cy, rcClient.right, rcClient.bottom);
                bDone = true;
            }
            else if ((dwDock & CBRS_ALIGN_LEFT) != 0 && pt.x < rcClient.left + kOuterEdgeBand)
            {
                m_nKind = KIND_OUTER_LEFT;
                m_rcTrack = CRect(rcClient.left, rcClient.top, rcClient.left + sizeV.cx, rcClient.bottom);
                bDone = true;
            }
            else if ((dwDock & CBRS_ALIGN_RIGHT) != 0 && pt.x >= rcClient.right - kOuterEdgeBand)
            {
                m_nKind = KIND_OUTER_RIGHT;
                m_rcTrack = CRect(rcClient.right - sizeV.cx, rcClient.top, rcClient.right, rcClient.bottom);
                bDone = true;
            }
        }
        CRect rcNear;
        pFrame->GetWindowRect(&rcNear);
        rcNear.InflateRect(kBarBand, kBarBand);
        if (!bDone && rcNear.PtInRect(pt))
        {
            const CRect rcCentral = GetCentralArea(pFrame);
            CExtDynTabControlBar* pTabbedUnder = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pUnder);
            if (pTabbedUnder != nullptr && pTabbedUnder->m_pWndDockBar != nullptr &&
                ScreenRect(pTabbedUnder->m_pWndDockBar).PtInRect(pt))
            {
                m_nKind = KIND_STAY;
                bDone = true;
            }
            else if (!rcCentral.IsRectEmpty() && rcCentral.PtInRect(pt))
            {
                // The track rectangle takes at most three quarters of the central area: in one 400
                // pixels wide, a docked width of 350 is cut to 300, while 250 stays.
                const int nMaxW = rcCentral.Width() * 3 / 4;
                const int nMaxH = rcCentral.Height() * 3 / 4;
                int nKind = -1;
                CRect rc = rcCentral;
                if ((dwDock & CBRS_ALIGN_TOP) != 0 && pt.y < rcCentral.top + kInnerEdgeBand)
                {
                    nKind = KIND_INNER_TOP;
                    rc.bottom = rc.top + AfxMin(static_cast<int>(sizeH.cy), nMaxH);
                }
                else if ((dwDock & CBRS_ALIGN_BOTTOM) != 0 && pt.y >= rcCentral.bottom - kInnerEdgeBand)
                {
                    nKind = KIND_INNER_BOTTOM;
                    rc.top = rc.bottom - AfxMin(static_cast<int>(sizeH.cy), nMaxH);
                }
                else if ((dwDock & CBRS_ALIGN_LEFT) != 0 && pt.x < rcCentral.left + kInnerEdgeBand)
                {
                    nKind = KIND_INNER_LEFT;
                    rc.right = rc.left + AfxMin(static_cast<int>(sizeV.cx), nMaxW);
                }
                else if ((dwDock & CBRS_ALIGN_RIGHT) != 0 && pt.x >= rcCentral.right - kInnerEdgeBand)
                {
                    nKind = KIND_INNER_RIGHT;
                    rc.left = rc.right - AfxMin(static_cast<int>(sizeV.cx), nMaxW);
                }
                if (nKind >= 0)
                {
                    // The circle inside the innermost one holding bars on
                    // that side: the bar lies along the central area.
                    static const UINT kSideOfInnerKind[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM,
                                                             AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
                    m_nKind = nKind;
                    // The table follows the order of the inner kinds, so the difference picks the
                    // side. With the innermost visible bars of that side in circle 1 the result is
                    // 2; with none it is 1, as circle 0 belongs to the outer bands.
                    m_nCircleNo =
                        static_cast<int>(InnermostUsedCircle(pFrame, kSideOfInnerKind[nKind - KIND_INNER_TOP])) + 1;
                    m_rcTrack = rc;
                    bDone = true;
                }
            }
        }
    }
    // 7. Over the dragged bar itself: its own place; over another docked
    // bar on a side the dragged bar may dock to (only a bar of circle 0 when
    // docking relative to bars is refused): its bands, with the minimum
    // sizes capped.
    if (!bDone && !bSkipSearch)
    {
        if (bOnlySelf)
        {
            m_nKind = KIND_STAY;
            m_rcTrack = TargetRectOf(pBar);
            bDone = true;
        }
        else if (pUnder != nullptr && !pUnder->IsFloating() &&
                 (pBar->CanDockRelativeToBars() || pUnder->GetCircleNo() == 0) &&
                 (pUnder->m_dwStyle & pBar->m_dwDockStyle & CBRS_ALIGN_ANY) != 0)
            bDone = TryBarBands(pUnder, kEdgeBarMinSizeLimit);
    }
    // 8. Marker mode keeps only floating and the tab kinds; the floating
    // rectangle.
    if (bMarkers && m_nKind != KIND_FLOAT &&
        !(m_nKind >= KIND_CONTAINER_CAPTION_TAB && m_nKind <= KIND_CONTAINER_MARKER_TAB))
    {
        // Reached only without an accepted marker: edges and bands found by steps 5 to 7 do not
        // dock in marker mode, where the markers alone offer them.
        m_nKind = KIND_FLOAT;
        SetTarget(nullptr, true);
        m_nCircleNo = 0;
    }
    if (m_nKind == KIND_FLOAT)
    {
        SetTarget(nullptr, true);
        CRect rc;
        if (CExtMiniDockFrameWnd* pMini = MiniFrameOf(pBar))
        {
            pMini->GetWindowRect(&rc);
            const int t = CaptionSide(pBar);
            // The mini frame's corner lies a caption thickness further out than the bar's: pointer
            // (500, 300), offset (20, 10) and t = 20 give (460, 280).
            const CPoint ptTopLeft = pt - pBar->m_ptDragOffsetFloating - CPoint(t, t / 2);
            rc.OffsetRect(ptTopLeft - rc.TopLeft());
        }
        else
        {
            // The last floating size counts only when both sides are above 0; otherwise each side
            // is 200, or the bar's minimum when that is larger.
            const CSize size = pBar->m_sizeFloated.cx > 0 && pBar->m_sizeFloated.cy > 0
                                   ? pBar->m_sizeFloated
                                   : CSize(AfxMax(nMinWidth, 200), AfxMax(nMinHeight, 200));
            const CPoint ptTopLeft = pt - pBar->m_ptDragOffsetFloating;
            rc = CRect(ptTopLeft, size);
        }
        if (pFrame != nullptr)
        {
            CRect rcFrame;
            pFrame->GetWindowRect(&rcFrame);
            // For a floating target m_rcTrack carries the frame's origin on top of the screen
            // position: (460, 280) with the frame at (100, 50) is stored as (560, 330), and
            // DrawTrackedArea subtracts the origin again.
            rc.OffsetRect(rcFrame.TopLeft());
        }
        m_rcTrack = rc;
    }
}

// ---------------------------------------------------------------------------
// Targets of fixed-size bars

void State::CalcTargetFixed(CPoint pt, bool bCtrl)
{
    // Unlike CalcTarget, this moves the bar within the step itself and leaves KIND_STAY or
    // KIND_FLOAT as the result. The bar's own dock bar gets the first try, then those with visible
    // bars, then the empty ones; when all refuse, the bar floats.
    CExtControlBar* pBar = m_pBarSource;
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    SetEmpty(false);
    m_nKind = KIND_FLOAT;
    SetTarget(nullptr, true);
    CFrameWnd* pFrame = pBar->FindDockingFrame();
    if (!bCtrl && pFrame != nullptr)
    {
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        rcFrame.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        if (rcFrame.PtInRect(pt))
        {
            static const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                           AFX_IDW_DOCKBAR_RIGHT};
            CExtDockBar* arrVisible[4] = {};
            CExtDockBar* arrHidden[4] = {};
            int nVisible = 0, nHidden = 0;
            CRect rcClient;
            pFrame->GetClientRect(&rcClient);
            pFrame->ClientToScreen(&rcClient);
            for (UINT nSide : kSides)
            {
                CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide));
                if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
                    continue;
                CRect rc;
                // A dock bar window without a visible bar offers no area to aim at, so it counts
                // as hidden even while it is shown.
                const bool bVisible = pDockBar->IsWindowVisible() && pDockBar->GetDockedVisibleCount() > 0;
                if (bVisible)
                    pDockBar->GetWindowRect(&rc);
                else
                {
                    // A hidden dock bar counts as a strip along its side.
                    rc = ext_docking_detail::EdgeStrip(rcClient, nSide, kInnerEdgeBand);
                }
                // The margin lets a dock bar catch the bar early and hold it longer: one from y 50
                // to 80 answers from 32 up to 97.
                rc.InflateRect(18, 18);
                if (!rc.PtInRect(pt))
                    continue;
                if (bVisible)
                    arrVisible[nVisible++] = pDockBar;
                else
                    arrHidden[nHidden++] = pDockBar;
            }
            CExtDockBar* pOwn = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
            const auto IsListed = [&](CExtDockBar* p) {
                for (int i = 0; i < nVisible; ++i)
                    if (arrVisible[i] == p)
                        return true;
                for (int i = 0; i < nHidden; ++i)
                    if (arrHidden[i] == p)
                        return true;
                return false;
            };
            // Near a corner the rectangles of two sides overlap; trying the bar's present dock bar
            // first keeps it from jumping between them.
            if (pOwn != nullptr && IsListed(pOwn) && DockFixedBarInto(pt, pOwn))
                return;
            for (int i = 0; i < nVisible; ++i)
                if (arrVisible[i] != pOwn && DockFixedBarInto(pt, arrVisible[i]))
                    return;
            for (int i = 0; i < nHidden; ++i)
                if (arrHidden[i] != pOwn && DockFixedBarInto(pt, arrHidden[i]))
                    return;
        }
    }
    FloatFixedBarAt(pt);
}

bool State::DockFixedBarInto(CPoint pt, CExtDockBar* pDockBar)
{
    CExtControlBar* pBar = m_pBarSource;
    if (pBar == nullptr || pDockBar == nullptr)
        return false;
    // The bar's docking style and the dock bar's style must share a side; false lets
    // CalcTargetFixed try the next dock bar.
    if ((pBar->m_dwDockStyle & pDockBar->m_dwStyle & CBRS_ALIGN_ANY) == 0)
        return false;
    const UINT nID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
    const bool bHorz = nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM;
    const CPoint ptOffset = bHorz ? pBar->m_ptDragOffsetDockedH : pBar->m_ptDragOffsetDockedV;
    CFrameWnd* pFrame = pBar->FindDockingFrame();
    if (pBar->m_pDockBar != pDockBar)
    {
        // The size is worked out for the new orientation before docking, so that the grip offset
        // of that orientation comes to lie under the pointer.
        const CSize size = pBar->CalcFixedLayout(FALSE, bHorz ? TRUE : FALSE);
        CRect rc(CPoint(pt - ptOffset), size);
        // The recorded place belongs to the old dock bar, so it is reset before docking and stored
        // anew afterwards.
        pBar->ResetDockedPosition();
        pDockBar->DockControlBar(pBar, &rc, true, false);
        if (pBar->IsCustomizeMode() && !pBar->IsSingleInRow())
            pBar->MakeOwnRow();
        pBar->StoreDockedPosition();
        if (pFrame != nullptr)
            pFrame->RecalcLayout(TRUE);
        m_nKind = KIND_STAY;
        return true;
    }
    // Its own dock bar: within the row, to a row of its own, or into the
    // adjacent row.
    std::vector<CControlBar*> arrRow;
    CRect rcRow;
    bool bRowFull = false;
    pBar->GetRowBars(arrRow, &rcRow, nullptr, nullptr, &bRowFull);
    CRect rcBand = rcRow;
    if (bHorz)
        rcBand.InflateRect(0, 1);
    else
        rcBand.InflateRect(1, 0);
    // The band is a pixel wider than the row on both sides, less two on the side of the frame's
    // edge. On the top side a row from y 100 to 130 gives 101 to 131, and the positions strictly
    // between, 102 to 130, slide the bar.
    switch (nID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        rcBand.top += 2;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rcBand.bottom -= 2;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rcBand.left += 2;
        break;
    default:
        rcBand.right -= 2;
        break;
    }
    const int nAcross = bHorz ? pt.y : pt.x;
    const int nBandStart = bHorz ? rcBand.top : rcBand.left;
    const int nBandEnd = bHorz ? rcBand.bottom : rcBand.right;
    CExtDockOuterBar* pOuter = DYNAMIC_DOWNCAST(CExtDockOuterBar, pDockBar);
    const auto MoveWithinRow = [&]() {
        CRect rcClient;
        pDockBar->GetClientRect(&rcClient);
        CPoint ptInDock = pt - ptOffset;
        pDockBar->ScreenToClient(&ptInDock);
        CRect rcBar;
        pBar->GetWindowRect(&rcBar);
        pDockBar->ScreenToClient(&rcBar);
        // The shift is the wanted position less the present one: with the pointer less the grip
        // offset at 120 and the bar at 100 it is 20; a negative shift moves the bar back.
        const int nShift = bHorz ? ptInDock.x - rcBar.left : ptInDock.y - rcBar.top;
        // The row is laid out in the dock bar's own rectangle meanwhile.
        CRect rcDockWindow;
        pDockBar->GetWindowRect(&rcDockWindow);
        // The layout rectangle is replaced for this one slide only and must be put back, or a
        // later layout would start from the wrong one.
        const CRect rcSavedLayout = pDockBar->m_rectLayout;
        pDockBar->m_rectLayout = CRect(CPoint(0, 0), rcDockWindow.Size());
        if (pBar->IsFixedSizeForLayout())
        {
            if (DockedPositionRecord* pRecord = pBar->GetDockedPositionRecord())
            {
                // A record still marked fresh starts over once; the mark
                // goes, so that the next steps keep what the slide records.
                if (!pRecord->IsEmpty() && !pBar->IsSingleOnRow() && (pRecord->m_dwValue & 1) != 0)
                {
                    pRecord->Reset();
                    pRecord->m_dwValue &= ~DWORD(1);
                }
                if (pRecord->IsEmpty() && pOuter != nullptr)
                    pOuter->PromoteBarInRow(pBar);
            }
        }
        if (pOuter != nullptr)
            pOuter->SlideBarInRow(pBar, nShift);
        pDockBar->m_rectLayout = rcSavedLayout;
        PumpPaintMessages();
        m_nKind = KIND_STAY;
        return true;
    };
    if (nAcross > nBandStart && nAcross < nBandEnd)
        return MoveWithinRow();
    const bool bNext = nAcross >= nBandStart;
    if (arrRow.size() > 1)
    {
        pBar->ResetDockedPosition();
        // The bar is its own reference here: it leaves the shared row for a new one directly
        // before or after it. Joining or swapping with the adjacent row is left to a later step,
        // when the bar is alone in its row.
        pDockBar->DockControlBarNextTo(pBar, pBar, !bNext);
        pBar->StoreDockedPosition();
        pBar->StoreDockedPosition();
        RefreshDockBarAfterMove(pFrame, pDockBar);
        m_nKind = KIND_STAY;
        return true;
    }
    std::vector<CControlBar*> arrAdjacent;
    CRect rcAdjacent;
    bool bAdjacentFull = false;
    pBar->GetAdjacentRowBars(bNext, arrAdjacent, &rcAdjacent, nullptr, nullptr, &bAdjacentFull);
    // There is no row on that side, so a bar already alone in the outermost row only slides.
    if (arrAdjacent.empty())
        return MoveWithinRow();
    if (bAdjacentFull && !bRowFull)
    {
        // The bar may still fit into the adjacent row.
        int nSum = 0;
        for (CControlBar* p : arrAdjacent)
        {
            CRect rc;
            p->GetWindowRect(&rc);
            nSum += bHorz ? rc.Width() : rc.Height();
        }
        const CSize sizeMin = pBar->GetMinSize(bHorz);
        nSum += bHorz ? sizeMin.cx : sizeMin.cy;
        CRect rcClient;
        pDockBar->GetClientRect(&rcClient);
        // The adjacent bars' present lengths and this bar's minimum are compared with the dock
        // bar's: 300 and 200 plus 80 make 580, which fits into 600, so the row no longer counts as
        // full.
        if (nSum < (bHorz ? rcClient.Width() : rcClient.Height()))
            bAdjacentFull = false;
    }
    // The swap band: the adjacent row's rectangle across the whole dock bar,
    // moved by the difference of the rows' far edges.
    CRect rcDock;
    pDockBar->GetWindowRect(&rcDock);
    CRect rcSwap = rcAdjacent;
    if (bHorz)
    {
        rcSwap.left = rcDock.left;
        rcSwap.right = rcDock.right;
        rcSwap.OffsetRect(0, bNext ? rcAdjacent.bottom - rcRow.bottom : rcRow.bottom - rcAdjacent.bottom);
    }
    else
    {
        rcSwap.top = rcDock.top;
        rcSwap.bottom = rcDock.bottom;
        rcSwap.OffsetRect(bNext ? rcAdjacent.right - rcRow.right : rcRow.right - rcAdjacent.right, 0);
    }
    // The band stops rows of unequal height from swapping back and forth. Own row 0 to 30, next
    // row 30 to 80, pointer at 31: the band is 80 to 130, so the rows swap. Now the own row is 50
    // to 80, the other 0 to 50 and the band 30 to 80; the pointer is inside it, and the bar only
    // slides.
    const bool bInSwap = rcSwap.PtInRect(pt) != FALSE;
    // A full row, or customize mode with the bar alone in its row, rules out joining the adjacent
    // row, so swapping whole rows is the only move left.
    if ((pBar->IsCustomizeMode() && pBar->IsSingleInRow()) || bRowFull || bAdjacentFull)
    {
        if (bInSwap)
            return MoveWithinRow();
        SwapRows(pBar, arrAdjacent.front());
        RefreshDockBarAfterMove(pFrame, pDockBar);
        m_nKind = KIND_STAY;
        return true;
    }
    CPoint ptInDock = pt - ptOffset;
    pDockBar->ScreenToClient(&ptInDock);
    CRect rcOwn;
    pBar->GetWindowRect(&rcOwn);
    pDockBar->ScreenToClient(&rcOwn);
    // Joining the adjacent row is tried before swapping. When MoveBarToRow refuses, the rows swap,
    // or the bar slides if the pointer is inside the band.
    if (pOuter != nullptr &&
        pOuter->MoveBarToRow(pBar, arrAdjacent, bHorz ? ptInDock.x - rcOwn.left : ptInDock.y - rcOwn.top))
    {
        pBar->StoreDockedPosition();
        RefreshDockBarAfterMove(pFrame, pDockBar);
        m_nKind = KIND_STAY;
        return true;
    }
    if (!bInSwap)
    {
        pBar->StoreDockedPosition();
        SwapRows(pBar, arrAdjacent.front());
        RefreshDockBarAfterMove(pFrame, pDockBar);
        m_nKind = KIND_STAY;
        return true;
    }
    return MoveWithinRow();
}

void State::FloatFixedBarAt(CPoint pt)
{
    CExtControlBar* pBar = m_pBarSource;
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    const int t = CaptionSide(pBar);
    CPoint ptTopLeft = pt - pBar->m_ptDragOffsetFloating;
    // As in CalcTarget, the corner of a bar already floating moves out by its caption, 20 pixels
    // left and 10 up for t = 20.
    if (pBar->IsFloating())
        ptTopLeft -= CPoint(t, t / 2);
    pBar->FloatControlBar(ptTopLeft.x, ptTopLeft.y, CBRS_ALIGN_TOP);
    if (CExtMiniDockFrameWnd* pMini = MiniFrameOf(pBar))
        pMini->BringWindowToTop();
    m_nKind = KIND_FLOAT;
    // This is the plain screen rectangle, without the frame's origin that CalcTarget adds;
    // DrawTrackedArea returns for fixed-size bars before it reads it.
    m_rcTrack = TargetRectOf(pBar);
}

// ---------------------------------------------------------------------------
// Outlines

void State::DrawTrackedArea(bool bErase)
{
    // Inverts the pixels of the outline, so the same call draws and erases; bErase is only handed
    // to the receiver of the message. Both calls must therefore meet the same state and the same
    // screen, which is why DragMoveStep erases the shown outline before it changes anything.
    CExtControlBar* pBar = m_pBarSource;
    if (IsEmpty() || pBar == nullptr || pBar->m_hWnd == nullptr || m_nKind == KIND_STAY || pBar->IsFixedSizeForLayout())
        return;
    const bool bTabKind = m_nKind >= KIND_CONTAINER_CAPTION_TAB && m_nKind <= KIND_CONTAINER_MARKER_TAB;
    if (IsMarkerMode() && !bTabKind)
        return;
    CFrameWnd* pFrame = pBar->FindDockingFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    CRect rc = m_rcTrack;
    if (m_nKind == KIND_FLOAT)
        rc.OffsetRect(-rcFrame.left, -rcFrame.top);
    if (m_pBarTarget != nullptr && m_pBarTarget->m_pDockBar != nullptr && !m_pBarTarget->IsFloating())
        rc.IntersectRect(rc, ScreenRect(m_pBarTarget->m_pDockBar));
    const int cxBorder = ::GetSystemMetrics(SM_CXFRAME);
    const int cyBorder = ::GetSystemMetrics(SM_CYFRAME);
    if (rc.Width() < cxBorder + 1 || rc.Height() < cyBorder + 1)
        return;
    // Outlines beyond the frame are drawn on the desktop.
    const bool bOnFrame = CRect().IntersectRect(rc, rcFrame) && rcFrame.PtInRect(rc.TopLeft()) &&
                          rcFrame.PtInRect(CPoint(rc.right - 1, rc.bottom - 1));
    // The far corner was tested one pixel in, since PtInRect leaves out the right and bottom
    // edges. An outline that lies only partly on the frame goes to the desktop as a whole.
    const HWND hWndDC = bOnFrame ? pFrame->m_hWnd : ::GetDesktopWindow();
    HDC hDC = ::GetDCEx(hWndDC, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    // A DC taken with DCX_WINDOW has its origin at the corner of the frame's window, not of its
    // client area.
    if (bOnFrame)
        rc.OffsetRect(-rcFrame.left, -rcFrame.top);
    const int nAreaKind = m_nKind >= KIND_BAR_MARKER_TAB ? CExtControlBar::TrackedAreaPaintData::AREA_TAB
                                                         : CExtControlBar::TrackedAreaPaintData::AREA_OUTLINE;
    CExtControlBar::TrackedAreaPaintData data(pBar, hDC, nAreaKind, rc, bErase);
    if (bOnFrame)
        pFrame->SendMessage(CExtControlBar::g_nMsgDrawTrackedArea, reinterpret_cast<WPARAM>(&data), 0);
    if (!data.m_bHandled)
    {
        HGDIOBJ hOld = ::SelectObject(hDC, ext_docking_detail::HalftoneBrush());
        // The side strips leave out the corners, which the upper and lower strips cover: in an
        // area 60 high with a border of 4 they are 52 high. A pixel inverted twice would vanish
        // from the outline.
        const auto Outline = [hDC, cxBorder, cyBorder](const CRect& r) {
            ::PatBlt(hDC, r.left, r.top, r.Width(), cyBorder, PATINVERT);
            ::PatBlt(hDC, r.left, r.bottom - cyBorder, r.Width(), cyBorder, PATINVERT);
            ::PatBlt(hDC, r.left, r.top + cyBorder, cxBorder, r.Height() - 2 * cyBorder, PATINVERT);
            ::PatBlt(hDC, r.right - cxBorder, r.top + cyBorder, cxBorder, r.Height() - 2 * cyBorder, PATINVERT);
        };
        if (nAreaKind == CExtControlBar::TrackedAreaPaintData::AREA_TAB)
        {
            // Outlined as any area, and marked as a tab shape: the caption
            // part (18 pixels, half the height of a low area) at the top, at
            // the bottom with the caption switch, closed by a line that stays
            // open under a tab 36 pixels wide (half the width of a narrow
            // area), 8 pixels and a border from the left (from the right in
            // a right-to-left frame). No pixel is inverted twice.
            Outline(rc);
            // A height of 36 gives the full 18 pixels, a height of 35 gives 17.
            const int nCaption = rc.Height() > 35 ? 18 : rc.Height() / 2;
            const bool bBottom = CExtControlBar::g_bDragCaptionAtBottom;
            // With a border of 4, a width of 49 gives the full tab of 36 pixels and a width of 48
            // gives 24.
            const int nTabWidth = rc.Width() > 36 + 8 + cxBorder ? 36 : rc.Width() / 2;
            const bool bRtl = (pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
            const int xTab = bRtl ? rc.right - 8 - cxBorder - nTabWidth : rc.left + 8 + cxBorder;
            // With the caption 18 high, a border of 4 and the top at 0, the line covers y 14 to 18
            // and the tab's sides 4 to 18. At the bottom, with rc.bottom at 100, the line covers
            // 82 to 86 and the sides 82 to 96, where the outer border begins.
            const int yLine = bBottom ? rc.bottom - nCaption : rc.top + nCaption - cyBorder;
            const int ySides = bBottom ? rc.bottom - nCaption : rc.top + cyBorder;
            const int nSides = nCaption - cyBorder;
            ::PatBlt(hDC, rc.left + cxBorder, yLine, xTab - rc.left - cxBorder, cyBorder, PATINVERT);
            ::PatBlt(hDC, xTab + nTabWidth, yLine, rc.right - cxBorder - xTab - nTabWidth, cyBorder, PATINVERT);
            ::PatBlt(hDC, xTab, ySides, cxBorder, nSides, PATINVERT);
            ::PatBlt(hDC, xTab + nTabWidth - cxBorder, ySides, cxBorder, nSides, PATINVERT);
        }
        else
            Outline(rc);
        ::SelectObject(hDC, hOld);
    }
    ::ReleaseDC(hWndDC, hDC);
}
