// CExtCustomizeSite: customize mode (its modal loop, entering and leaving
// it), the messages of the hooked host and MDI client, and the popup menu
// that shows a node's children in customize mode.
#include "toolkit/toolbar/customize/customize_site.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/menu/popup_menu_tear_off.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

namespace {

// The frame's control bars, in its list's order.
std::vector<CControlBar*> FrameBars(CFrameWnd* pFrame)
{
    // The callers loop over this copy, so a change to the frame's list made while they show, hide
    // or relay bars cannot upset their walk.
    std::vector<CControlBar*> arrBars;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        arrBars.push_back(static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
    return arrBars;
}

void RedrawFrameAndFloaters(CFrameWnd* pFrame)
{
    CExtControlBar::RefreshFrameBars(pFrame);
    pFrame->RecalcLayout();
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // Floating bars sit in top-level mini frames, not in children of the frame, so the redraw of
    // all children above does not reach them and they need this call of their own.
    CExtControlBar::RecalcFloatingMiniFrames(pFrame);
}

} // namespace

// ---- customize mode ---------------------------------------------------------

// The Customize dialog and the host's floating bar frames (owned by the
// host) show above the host: any of them the display left below it (a click
// that raised the host, a frame made below it) goes back right above it,
// in the order they had, without activation.
void CExtCustomizeSite::KeepOwnedWindowsAbove(HWND hWndHost, HWND hWndForm)
{
    if (hWndHost == nullptr || !::IsWindowVisible(hWndHost))
        return;
    // The windows to move are collected first, because each SetWindowPos changes the very order
    // this loop walks.
    std::vector<HWND> arrBelow;
    for (HWND h = ::GetWindow(hWndHost, GW_HWNDNEXT); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (::GetWindow(h, GW_OWNER) != hWndHost || !::IsWindowVisible(h))
            continue;
        // The permanent map yields only windows that already have an MFC object and creates no
        // temporary one. The dialog is matched by its handle and needs no such object.
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (h == hWndForm || (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))))
            arrBelow.push_back(h);
    }
    for (const HWND h : arrBelow)
    {
        // The window above the host is asked for again on each turn, which keeps the order. With A
        // and B below the host, A goes right above it; then A is the host's upper neighbour, and B
        // goes below A: A, B, host. A null neighbour means the host is on top, so HWND_TOP is
        // used.
        const HWND hWndAbove = ::GetWindow(hWndHost, GW_HWNDPREV);
        ::SetWindowPos(h, hWndAbove != nullptr ? hWndAbove : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

void CExtCustomizeSite::RaiseOwnedWindows(HWND hWndHost, HWND hWndForm)
{
    // Windows below the host are brought above it first, so the upward walk that follows finds
    // them together with the rest.
    KeepOwnedWindowsAbove(hWndHost, hWndForm);
    if (hWndHost == nullptr || !::IsWindowVisible(hWndHost))
        return;
    // The host's floating bar frames above it, from the top down.
    std::vector<HWND> arrAbove;
    for (HWND h = ::GetWindow(hWndHost, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV))
    {
        if (::GetWindow(h, GW_OWNER) != hWndHost || !::IsWindowVisible(h) || h == hWndForm)
            continue;
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            arrAbove.insert(arrAbove.begin(), h);
    }
    // Without a floating bar frame nothing more is moved, and that includes the dialog, which
    // keeps the place the first step gave it.
    if (arrAbove.empty())
        return;
    const UINT nFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // Lowest first, so that each ends above the ones below it.
    for (auto it = arrAbove.rbegin(); it != arrAbove.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, nFlags);
    // Coming last puts the dialog over the bar frames just raised. Customize mode passes null here
    // when it ends, since the dialog is destroyed by then.
    if (hWndForm != nullptr && ::IsWindowVisible(hWndForm))
        ::SetWindowPos(hWndForm, HWND_TOP, 0, 0, 0, 0, nFlags);
}

// Runs customize mode from start to end: unless bDelay is set, the call returns only after the
// dialog is gone and the mode has been left. The mode bit in the first test keeps a second loop
// from starting inside the first.
bool CExtCustomizeSite::DoCustomize(bool bDelay)
{
    if ((m_nState & STATE_ENABLED) == 0 || (m_nState & STATE_CUSTOMIZE_MODE) != 0)
        return false;
    CWnd* pHost = GetHostWnd();
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return false;
    // The caller gets control back before the modal loop starts; OnHostMessage runs the real call
    // when the posted message arrives. True here means the request was made, not that the mode
    // ran.
    if (bDelay)
    {
        ::PostMessageA(pHost->GetSafeHwnd(), g_nMsgDelayCustomization, 0, 0);
        return true;
    }
    // The format must exist before the mode starts, as commands are dragged under it. A failure at
    // this point leaves no state to undo.
    if (RegisterCommandClipboardFormat(pHost->GetSafeHwnd()) == 0)
        return false;
    // The handle is kept in a local because the host can be destroyed while the loop runs, and the
    // test after the loop must not depend on its CWnd.
    const HWND hWndHost = pHost->GetSafeHwnd();
    // The bit is set before the loop, whose running test ends at once without it. Entering comes
    // before the dialog is created, so the list of bars the dialog shows is already filled.
    m_nState |= STATE_CUSTOMIZE_MODE;
    OnCustomizeModeEnter();
    m_hWndCustomizeForm = CreateCustomizeForm();
    KeepOwnedWindowsAbove(hWndHost, m_hWndCustomizeForm);
    RunCustomizeLoop();
    // The dialog still exists when the mode ended by CancelCustomize or by a quit message rather
    // than by closing the dialog. When its creation failed, the loop returned at once and the
    // steps below still undo the entering.
    if (m_hWndCustomizeForm != nullptr && ::IsWindow(m_hWndCustomizeForm))
        ::DestroyWindow(m_hWndCustomizeForm);
    m_hWndCustomizeForm = nullptr;
    // A host destroyed during the loop has already had RemoveAll run from its last message, so
    // there is nothing left to restore.
    if (::IsWindow(hWndHost))
    {
        // Code -3 drops the parked popup and shows the current one's chain; OnCustomizeModeLeave
        // then closes whatever is left with -2.
        SetNodePopupState(-3);
        m_nState &= ~STATE_CUSTOMIZE_MODE;
        OnCustomizeModeLeave();
        RaiseOwnedWindows(hWndHost, nullptr);
    }
    return true;
}

void CExtCustomizeSite::RunCustomizeLoop()
{
    // The loop ends for either of two reasons: the dialog's window is gone, or something cleared
    // the mode bit. Both can happen inside a message handler, so the test is repeated after each
    // message.
    auto running = [this]() {
        return m_hWndCustomizeForm != nullptr && ::IsWindow(m_hWndCustomizeForm) &&
               (m_nState & STATE_CUSTOMIZE_MODE) != 0;
    };
    while (running())
    {
        MSG msg = {};
        // The message is only looked at here, since AfxPumpMessage fetches it from the queue
        // itself, translates and dispatches it.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            // AfxPumpMessage would swallow the quit message and the program's outer loop would
            // never see it. It is therefore taken out here and posted again once the mode bit is
            // clear.
            if (msg.message == WM_QUIT)
            {
                // The program quits: customize mode ends, and the quit goes
                // on with its own exit code.
                ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
                m_nState &= ~STATE_CUSTOMIZE_MODE;
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (!AfxPumpMessage() || !running())
                return;
        }
        ::WaitMessage();
    }
}

void CExtCustomizeSite::CancelCustomize()
{
    // Only the bit is cleared; closing the dialog and restoring the bars is left to DoCustomize
    // after its loop returns. The empty message wakes the loop, which may be asleep in WaitMessage
    // and would otherwise not test the bit until other input came.
    m_nState &= ~STATE_CUSTOMIZE_MODE;
    if (m_pHostWnd != nullptr && ::IsWindow(m_pHostWnd->GetSafeHwnd()))
        ::PostMessageA(m_pHostWnd->GetSafeHwnd(), WM_NULL, 0, 0);
}

void CExtCustomizeSite::OnCustomizeModeEnter()
{
    RefreshCategoryNames();
    m_listFormBars.clear();
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
    {
        for (CControlBar* pControlBar : FrameBars(pFrame))
        {
            if (auto* pDockBar = dynamic_cast<CExtDockBar*>(pControlBar))
            {
                // Dock bars are only relayed here, with RelaySecondToAutoHideArea as the
                // counterpart on leaving. They are neither disabled nor listed in the dialog.
                pDockBar->RelayFirstToAutoHideArea();
                continue;
            }
            auto* pBar = dynamic_cast<CExtControlBar*>(pControlBar);
            if (pBar == nullptr)
                continue;
            // Every extended bar of the frame is disabled, also one that is not customizable and
            // so stays out of the dialog's list. OnCustomizeModeLeave enables them again.
            pBar->DisableClientWindow();
            if (pBar->m_bCustomizable)
                m_listFormBars.push_back(pBar);
        }
        // A disabled window gets no mouse or keyboard input, so the user cannot work in this pane
        // while the mode runs; leaving enables it again.
        if (CWnd* pView = pFrame->GetDlgItem(0xE900))
            pView->EnableWindow(FALSE);
        RedrawFrameAndFloaters(pFrame);
    }
    else
    {
        // A host that is no frame has no bar list of its own, so the bars registered with the site
        // take its place.
        for (const auto& entry : m_mapBars)
        {
            entry.first->DisableClientWindow();
            if (entry.first->m_bCustomizable)
                m_listFormBars.push_back(entry.first);
        }
    }
    bool bRecalc = false;
    if (m_pMenuBar != nullptr)
    {
        // The menu bar's own context comes first; the active one stands in when the bar has no
        // link or names no context.
        CustomizeMenuContext* pContext = nullptr;
        if (ICustomizeMenuBar* pLink = GetMenuBarLink())
            pContext = pLink->GetMenuContext();
        if (pContext == nullptr)
            pContext = GetActiveMenuContext();
        MenuContextSetCurrent(pContext);
        bRecalc = true;
    }
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
    {
        // Hidden bars with flag 0x4 are shown for the mode, and leaving hides visible bars with
        // flag 0x8. The bits are independent: a bar with 0x4 alone stays visible afterwards, one
        // with 0xC is hidden again, and one with 0x8 alone is hidden even if it was visible
        // before.
        for (CControlBar* pControlBar : FrameBars(pFrame))
        {
            auto* pBar = dynamic_cast<CExtToolControlBar*>(pControlBar);
            if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->IsWindowVisible() ||
                (pBar->GetCustomizeFlags() & 0x4) == 0)
                continue;
            const bool bFloating = pBar->IsFloating();
            // A docked bar is shown with delay, so the one layout pass after the loop serves all
            // of them. A floating bar does not affect the frame's layout and is shown at once.
            pFrame->ShowControlBar(pBar, TRUE, bFloating ? FALSE : TRUE);
            if (!bFloating)
                bRecalc = true;
        }
        if (bRecalc)
            pFrame->RecalcLayout();
    }
}

void CExtCustomizeSite::OnCustomizeModeLeave()
{
    // The popups go first, both the shown and the parked one, while the menu context they were
    // opened under is still current.
    SetNodePopupState(-2);
    MenuContextSetCurrent(nullptr);
    SetActiveItem(nullptr, nullptr);
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
    {
        for (CControlBar* pControlBar : FrameBars(pFrame))
        {
            auto* pBar = dynamic_cast<CExtToolControlBar*>(pControlBar);
            if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || !pBar->IsWindowVisible() ||
                (pBar->GetCustomizeFlags() & 0x8) == 0)
                continue;
            pFrame->ShowControlBar(pBar, FALSE, pBar->IsFloating() ? FALSE : TRUE);
        }
        pFrame->RecalcLayout();
        if (CWnd* pView = pFrame->GetDlgItem(0xE900))
            pView->EnableWindow(TRUE);
        // The bars are enabled in a second pass, after the hiding and the layout above, with a
        // fresh copy of the list.
        for (CControlBar* pControlBar : FrameBars(pFrame))
        {
            if (auto* pDockBar = dynamic_cast<CExtDockBar*>(pControlBar))
                pDockBar->RelaySecondToAutoHideArea();
            else if (auto* pBar = dynamic_cast<CExtControlBar*>(pControlBar))
                pBar->EnableClientWindow();
        }
        RedrawFrameAndFloaters(pFrame);
    }
    else
    {
        for (const auto& entry : m_mapBars)
            entry.first->EnableClientWindow();
    }
    m_listFormBars.clear();
    if ((m_dwOptions & OPTION_PAGE_KEYBOARD) != 0)
        UpdateAccelerators(true);
}

// ---- messages of the host ---------------------------------------------------

bool CExtCustomizeSite::IsClosingMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM /*lParam*/) const
{
    // Picks the host messages that customize mode must not let through. That is wider than
    // closing: it includes the listed commands, mere mouse movement over the close box or system
    // menu and, while a node popup is open, every left press on the frame's non-client area.
    if (m_pHostWnd == nullptr || hWnd != m_pHostWnd->GetSafeHwnd())
        return false;
    switch (nMessage)
    {
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case 0xE141:
        case 0xE145:
        case 0xE107:
        case 0xE109:
        case 0xE106:
            return true;
        default:
            return false;
        }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of this value itself, so they are masked off: 0xF063 &
        // 0xFFF0 gives 0xF060, which is SC_CLOSE.
        return (wParam & 0xFFF0) == SC_CLOSE;
    case WM_NCMOUSEMOVE:
        return wParam == HTCLOSE || wParam == HTSYSMENU;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
        return wParam == HTCLOSE || wParam == HTSYSMENU || m_pPopupMenu != nullptr;
    case WM_CLOSE:
        return true;
    default:
        return false;
    }
}

void CExtCustomizeSite::OnTearOffQuery(WPARAM wParam)
{
    // The sender passes its record by address and reads the answer from it. A record that already
    // has a window was answered before and is left alone.
    auto* pRecord = reinterpret_cast<CExtPopupMenuWnd::TEAROFFNOTIFICATON*>(wParam);
    if (pRecord == nullptr || pRecord->m_hWndTearOff != nullptr)
        return;
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    CExtCustomizeCmdTreeNode* pNode = pRecord->m_pPopup != nullptr ? pRecord->m_pPopup->GetCmdNode() : nullptr;
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr && pNode != nullptr)
    {
        // A menu can be torn off only into an existing bar: one whose key equals the command id of
        // the popup's node and which docks at this very frame. Otherwise, also for a popup without
        // a node, the tear-off is cancelled.
        CExtControlBar* pBar = CExtControlBar::FindFrameBarByKey(pFrame, static_cast<int>(pNode->GetCmdID(false)));
        if (pBar != nullptr && pBar->m_pDockSite == pFrame)
        {
            pRecord->m_hWndTearOff = pBar->GetSafeHwnd();
            return;
        }
    }
    pRecord->m_nBits |= CExtPopupMenuWnd::TEAROFFNOTIFICATON::CANCELLED;
}

bool CExtCustomizeSite::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    // This branch serves a child host's top-level window. When the host is itself the top-level
    // window, the test fails and OnHostMessage does all the work.
    if (m_hWndTopLevel != nullptr && hWndHooked == m_hWndTopLevel &&
        (m_pHostWnd == nullptr || hWndHooked != m_pHostWnd->GetSafeHwnd()))
    {
        if (ExtIsRegisteredMessage(nMessage, g_nMsgQueryCustomizeSite))
        {
            if (wParam != 0)
                *reinterpret_cast<CExtCustomizeSite**>(wParam) = this;
            lResult = 1;
            return true;
        }
        if (nMessage == WM_CLOSE || nMessage == WM_DESTROY)
        {
            // Unhooking comes first so that messages pumped two lines below do not come back here.
            // The message itself still goes on to the base class.
            UnhookAllWindows();
            CancelCustomize();
            CExtPopupMenuWnd::PumpPendingMessages();
            RemoveAll();
        }
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    }
    if (OnHostMessage(lResult, hWndHooked, nMessage, wParam, lParam))
        return true;
    return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
}

bool CExtCustomizeSite::OnHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // 1.
    if (nMessage == WM_DESTROY)
    {
        // The pump lets messages still in the queue be handled while the window exists. The bars
        // and trees are forgotten later, at WM_NCDESTROY, the last message a window gets.
        CancelCustomize();
        CExtPopupMenuWnd::PumpPendingMessages();
        return false;
    }
    if (nMessage == WM_NCDESTROY)
    {
        RemoveAll();
        return false;
    }
    // 2 to 5.
    if (ExtIsRegisteredMessage(nMessage, g_nMsgDelayCustomization))
    {
        // This is the second half of DoCustomize(true). The whole modal loop runs inside this
        // call, so the answer is given only after the mode has ended.
        DoCustomize(false);
        lResult = 1;
        return true;
    }
    if (ExtIsRegisteredMessage(nMessage, g_nMsgQueryCustomizeSite))
    {
        // The sender passes the address of a site pointer to fill, or zero to learn only from the
        // result 1 that a site exists.
        if (wParam != 0)
            *reinterpret_cast<CExtCustomizeSite**>(wParam) = this;
        lResult = 1;
        return true;
    }
    if (ExtIsRegisteredMessage(nMessage, g_nMsgSyncAccelTable))
    {
        UpdateAccelerators(false);
        lResult = 0;
        return true;
    }
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgTearOff))
    {
        OnTearOffQuery(wParam);
        lResult = 0;
        return true;
    }
    // 6.
    if (m_hWndMdiClient != nullptr && hWnd == m_hWndMdiClient)
    {
        if (nMessage == WM_MDICREATE || nMessage == WM_MDIDESTROY || nMessage == WM_MDIACTIVATE ||
            nMessage == WM_MDINEXT)
        {
            // Another child window can bring another key map. The hook sees the message before the
            // MDI client has acted on it, so the update is asked for with bPost set rather than
            // done on the spot.
            if ((m_dwOptions & OPTION_PAGE_KEYBOARD) != 0 && GetHostWnd() != nullptr)
                UpdateAccelerators(true);
        }
        return false;
    }
    if (m_pHostWnd == nullptr || hWnd != m_pHostWnd->GetSafeHwnd())
        return false;
    // The host raised (activated, or moved in the window order): the
    // Customize dialog and the floating bars stay above it, in every mode.
    if ((nMessage == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) ||
        (nMessage == WM_WINDOWPOSCHANGED && lParam != 0 &&
         (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0))
        KeepOwnedWindowsAbove(hWnd, m_hWndCustomizeForm);
    // 7.
    if (IsClosingMessage(hWnd, nMessage, wParam, lParam))
    {
        // The popup is hidden in either case, but the message is swallowed only in customize mode,
        // so that the host does not close under the running loop.
        HideNodePopup();
        if (IsCustomizeMode())
        {
            lResult = 0;
            return true;
        }
        return false;
    }
    // A press on the host's own client area (around its bars) hides an open
    // node popup in customize mode, as one on a floating bar's caption
    // does: whichever of the two the display shows on top at that point
    // (it may raise the host above its floating bars for a moment), a press
    // there hides the popup. The press goes on to the host.
    if ((nMessage == WM_LBUTTONDOWN || nMessage == WM_RBUTTONDOWN || nMessage == WM_MBUTTONDOWN) &&
        m_pPopupMenu != nullptr && IsCustomizeMode())
        HideNodePopup();
    // 8.
    if (nMessage == WM_COMMAND && HIWORD(wParam) <= 1)
    {
        // A high word of 0 or 1 means a menu, an accelerator or a button click; other notification
        // codes of a control that shares an id are not taken for commands.
        const UINT nCmdID = LOWORD(wParam);
        if (nCmdID == ID_CUSTOMIZE)
        {
            if (!IsCustomizeMode())
                DoCustomize(false);
            lResult = 0;
            return true;
        }
        if (nCmdID == ID_RESET_TOOLBAR)
        {
            CExtToolControlBar* pBar = GetActiveBar();
            if (pBar != nullptr && BarResetQuery(pBar))
                BarReset(pBar, true);
            lResult = 0;
            return true;
        }
        if (CExtToolControlBar* pBar = GetUserBarByCommand(nCmdID))
        {
            // The command of a user tool bar toggles its visibility. With a host that is no frame
            // it is consumed without effect.
            if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pHostWnd))
                pFrame->ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
            lResult = 0;
            return true;
        }
        return false;
    }
    // 9.
    if ((nMessage == WM_SIZE || nMessage == WM_ACTIVATEAPP || nMessage == 0x361) && m_pDragNode == nullptr)
        SetNodePopupState(-2);
    // The size and activation messages above close the popups except while a node is being
    // dragged, since the drag may have started in a popup or end in one. The host still gets them.
    return false;
}

// ---- node popups ------------------------------------------------------------------

void CExtCustomizeSite::TrackNodePopup(CExtCustomizeCmdTreeNode* pNode, const RECT& rcItem, int x, int y, DWORD dwFlags)
{
    if ((m_nState & STATE_ENABLED) == 0 || pNode == nullptr)
        return;
    // The popup already shows this node, or the node lies somewhere below the shown one, so
    // opening it anew would destroy the menu it belongs to.
    if (m_pPopupNode != nullptr && (pNode == m_pPopupNode || m_pPopupNode->IsAncestorOf(pNode)))
        return;
    // A dragged node and its descendants do not open, which keeps the node from being dropped into
    // its own subtree.
    if (m_pDragNode != nullptr && (pNode == m_pDragNode || m_pDragNode->IsAncestorOf(pNode)))
        return;
    // Say A is shown. Opening B gives code 1: A is parked and B shown. Opening C then gives 0: B
    // is destroyed, C is shown and A stays parked. Opening A again gives -1: C is destroyed and
    // the parked A returns, with no new menu to build.
    int nCode = 0;
    if (pNode == m_pParkedPopupNode)
        nCode = -1;
    else if (m_pParkedPopupMenu == nullptr && m_pPopupMenu != nullptr)
        nCode = 1;
    SetNodePopupState(nCode);
    if (nCode == -1)
        return;
    CWnd* pHost = GetHostWnd();
    if (pHost == nullptr)
        return;
    m_pPopupNode = pNode;
    m_pPopupMenu = CExtPopupMenuWnd::InstantiatePopupMenu(pHost->GetSafeHwnd());
    const CRect rcExclude(rcItem);
    if (m_pPopupMenu == nullptr || !m_pPopupMenu->BuildFromCommandNode(pHost->GetSafeHwnd(), pNode, true) ||
        !m_pPopupMenu->TrackPopupMenu(dwFlags | 0x4000, x, y, &rcExclude))
    {
        // A menu deletes itself together with its window, so the pointer may be stale after a
        // failed track. The live test must come before the first use, and only a menu that never
        // got a window is deleted here.
        if (m_pPopupMenu != nullptr && CExtPopupMenuWnd::IsLiveMenuObject(m_pPopupMenu) &&
            m_pPopupMenu->GetSafeHwnd() == nullptr)
            delete m_pPopupMenu;
        m_pPopupMenu = nullptr;
        m_pPopupNode = nullptr;
    }
}

bool CExtCustomizeSite::MenuItemContextMenu(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode,
                                            bool bAllowBeginGroup, BYTE* pbDelete)
{
    if ((m_nState & STATE_ENABLED) == 0 || pMenu == nullptr || pNode == nullptr)
        return false;
    LPCTSTR lpszProfile = GetHostProfileName();
    // Without a profile the command item is null and the menu is still run for the node.
    CExtCmdItem* pCmdItem =
        lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, pNode->GetCmdID(false)) : nullptr;
    // The node's address serves as the lock value, and 0 releases it. If the lock is refused, no
    // menu is shown and the node counts as unchanged.
    if (!SetCustomizeLock(reinterpret_cast<LPARAM>(pNode)))
        return false;
    const bool bChanged = DoButtonContextMenu(nullptr, pNode, pCmdItem, pbDelete, bAllowBeginGroup, pMenu);
    SetCustomizeLock(0);
    return bChanged;
}

namespace {
void DestroyNodePopup(CExtPopupMenuWnd*& pMenu, CExtCustomizeCmdTreeNode*& pNode)
{
    // Both arguments are references, so the caller's slot is emptied too. The live test guards
    // against a menu that the user closed and that has already deleted itself.
    if (pMenu != nullptr && CExtPopupMenuWnd::IsLiveMenuObject(pMenu))
    {
        if (pMenu->GetSafeHwnd() != nullptr)
            pMenu->DestroyWindow(); // the menu deletes itself with its window
        else
            delete pMenu;
    }
    pMenu = nullptr;
    pNode = nullptr;
}
} // namespace

void CExtCustomizeSite::SetNodePopupState(int nCode)
{
    if ((m_nState & STATE_ENABLED) == 0)
        return;
    // Two slots are kept: the shown popup and one parked behind it. The codes -3 and -2 must be
    // tested before the general negative case further down, which would otherwise catch them and
    // bring the parked popup back.
    if (nCode == -3)
    {
        DestroyNodePopup(m_pParkedPopupMenu, m_pParkedPopupNode);
        if (m_pPopupMenu != nullptr && m_pPopupMenu->GetSafeHwnd() != nullptr)
            m_pPopupMenu->ShowMenuChain(SW_SHOWNA);
    }
    else if (nCode == -2)
    {
        DestroyNodePopup(m_pPopupMenu, m_pPopupNode);
        DestroyNodePopup(m_pParkedPopupMenu, m_pParkedPopupNode);
    }
    else if (nCode > 0)
    {
        // With no current popup a positive code leaves the parked one as it is.
        if (m_pPopupMenu != nullptr)
        {
            if (m_pPopupMenu->GetSafeHwnd() != nullptr)
                m_pPopupMenu->ShowMenuChain(SW_HIDE);
            // The old parked menu is destroyed before its slot is overwritten, as nothing else
            // here would still point to it.
            DestroyNodePopup(m_pParkedPopupMenu, m_pParkedPopupNode);
            m_pParkedPopupMenu = m_pPopupMenu;
            m_pParkedPopupNode = m_pPopupNode;
            m_pPopupMenu = nullptr;
            m_pPopupNode = nullptr;
        }
    }
    else if (nCode < 0)
    {
        // The current popup is destroyed first, then the parked one moves into its slot. The
        // parked slot is emptied so that one menu never sits in both and gets destroyed twice.
        DestroyNodePopup(m_pPopupMenu, m_pPopupNode);
        m_pPopupMenu = m_pParkedPopupMenu;
        m_pPopupNode = m_pParkedPopupNode;
        m_pParkedPopupMenu = nullptr;
        m_pParkedPopupNode = nullptr;
        if (m_pPopupMenu != nullptr && m_pPopupMenu->GetSafeHwnd() != nullptr)
            m_pPopupMenu->ShowMenuChain(SW_SHOWNA);
    }
    else
    {
        // The parked popup is hidden but stays alive, so a later code -1 can show it again.
        if (m_pParkedPopupMenu != nullptr && m_pParkedPopupMenu->GetSafeHwnd() != nullptr)
            m_pParkedPopupMenu->ShowMenuChain(SW_HIDE);
        DestroyNodePopup(m_pPopupMenu, m_pPopupNode);
    }
    InvalidateRegisteredBars();
}

void CExtCustomizeSite::HideNodePopup()
{
    if (m_pPopupMenu == nullptr)
        return;
    // With nothing parked, code 1 hides the popup by parking it, so TrackNodePopup on the same
    // node can bring it back. If the place is taken, code 0 destroys the current popup and keeps
    // the parked one.
    SetNodePopupState(m_pParkedPopupMenu != nullptr ? 0 : 1);
}
