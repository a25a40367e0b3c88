/*
 * Runs the modal drag that turns a popup menu into a floating bar. Run sends the notification
 * object to the menu's command receiver, which has to supply the bar's window, and TrackLoop then
 * pumps the thread's messages itself. Each pass, and each move of the hooked window, calls Step,
 * which shows the menu when the cursor is near it and the floating bar when it is not. Finish sets
 * DONE and lets the loop end. The receiver gets the same object at every stage, told apart by
 * m_nStage. Messages sent on the way can destroy either window, so the handles are tested again
 * after them.
 */
#include "toolkit/menu/popup_menu_tear_off.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/menu_internal.h"

using ext_menu_detail::IsWnd;

namespace {

// Returns a reference so that the one static pointer can be assigned as well as read through the
// call.
CExtPopupMenuWnd::TEAROFFNOTIFICATON*& CurrentTearOff()
{
    static CExtPopupMenuWnd::TEAROFFNOTIFICATON* s_pCurrent = nullptr;
    return s_pCurrent;
}

// Paints what is waiting to be painted (the menus and the bar move).
void PumpPaint()
{
    MSG msg;
    // Windows reports WM_PAINT for as long as a window has an update region, even with PM_REMOVE,
    // so the loop ends only when the paint handlers have validated theirs.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

} // namespace

CExtPopupMenuWnd::TEAROFFNOTIFICATON* CExtPopupMenuWnd::GetCurrentTearOff()
{
    return CurrentTearOff();
}

bool CExtPopupMenuWnd::StartTearOff()
{
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return false;
    HideTipWindows(true);
    ShowKeyTips(false);
    // Lives on the stack for the length of Run; a receiver must not keep the pointer it gets in
    // wParam.
    TEAROFFNOTIFICATON tearOff(this, pt);
    return tearOff.Run();
}

CExtPopupMenuWnd::TEAROFFNOTIFICATON::TEAROFFNOTIFICATON(CExtPopupMenuWnd* pPopup, const POINT& ptStart)
    : CExtHookSink(true), m_hWndMenu(pPopup->GetSafeHwnd()), m_pPopup(pPopup), m_ptStart(ptStart)
{
    // An empty rectangle at the start point, grown on all sides. With a threshold of 4 by 4, a
    // start at (200, 100) gives (196, 96) to (204, 104).
    m_rcThreshold = CRect(ptStart, ptStart);
    m_rcThreshold.InflateRect(m_sizeThreshold);
}

CExtPopupMenuWnd::TEAROFFNOTIFICATON::~TEAROFFNOTIFICATON()
{
    // Clears the pointer only if it is still this object's, so another running drag keeps its
    // registration.
    if (CurrentTearOff() == this)
        CurrentTearOff() = nullptr;
    UnhookAllWindows();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::IsCurrent() const
{
    return CurrentTearOff() == this;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::Run()
{
    // 1.
    const HWND hWndRecv = m_pPopup->GetCmdReceiverHwnd();
    if (!IsWnd(hWndRecv))
        return false;
    m_nStage = STAGE_QUERY;
    ::SendMessageA(hWndRecv, g_nMsgTearOff, reinterpret_cast<WPARAM>(this), 0);
    // 2.
    if (!IsWnd(m_hWndTearOff) || (m_nBits & CANCELLED) != 0 || !IsWnd(m_hWndMenu))
        return false;
    // FromHandlePermanent gives nullptr for a window without a CWnd of its own, and the cast
    // passes that on. While m_pBar is unset, Step cancels the drag.
    ITearOffBar* pBar = dynamic_cast<ITearOffBar*>(CWnd::FromHandlePermanent(m_hWndTearOff));
    if (pBar != nullptr && pBar->TearOffIsAttachedToFrame())
        m_pBar = pBar;
    // 3.
    return TrackLoop();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::TrackLoop()
{
    // 1.
    CurrentTearOff() = this;
    m_nBits &= static_cast<BYTE>(~HIDING);
    m_nStage = STAGE_DRAGGING;
    // 2.
    HWND hWndFrame = m_pBar != nullptr ? m_pBar->TearOffGetFloatingFrame() : nullptr;
    // The floating frame is what moves during the drag, so it is hooked when it exists; until then
    // the bar's own window stands in.
    m_hWndHooked = IsWnd(hWndFrame) ? hWndFrame : m_hWndTearOff;
    HookWindow(m_hWndHooked);
    // 3.
    while ((m_nBits & (DONE | CANCELLED)) == 0)
    {
        if (IsWnd(m_hWndMenu) && !IsWnd(m_hWndTearOff))
        {
            m_nBits |= CANCELLED;
            break;
        }
        MSG msg;
        while ((m_nBits & (DONE | CANCELLED)) == 0 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // The quit message is posted again because this pump has taken it from the outer
            // message loop, which still has to see it.
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nBits |= CANCELLED;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if ((m_nBits & (DONE | CANCELLED)) != 0)
            break;
        Step();
        PumpPaint();
        // Input that came during the step has been looked at by the paint
        // pump without being taken: it must still wake the wait (a plain
        // WaitMessage would sleep on a release lying in the queue).
        if ((m_nBits & (DONE | CANCELLED)) == 0)
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    // 4.
    if (IsWnd(m_hWndTearOff) && ::GetCapture() == m_hWndTearOff)
        ::ReleaseCapture();
    UnhookAllWindows();
    // 5.
    if (IsWnd(m_hWndMenu))
    {
        // The receiver hears of the end after a cancelled drag too, provided the menu's window
        // still exists.
        m_nStage = STAGE_FINISHED;
        const HWND hWndRecv = m_pPopup->GetCmdReceiverHwnd();
        if (IsWnd(hWndRecv))
            ::SendMessageA(hWndRecv, g_nMsgTearOff, reinterpret_cast<WPARAM>(this), 0);
        if (IsWnd(m_hWndMenu) && !::IsWindowVisible(m_hWndMenu))
        {
            // A hidden menu means the drag ended away from it, so the menus are closed at once.
            // The pointer is cleared first, so GetCurrentTearOff already answers nullptr while
            // they close. A menu still visible is sent WM_CANCELMODE after a finished drag and
            // left as it is after a cancelled one.
            CurrentTearOff() = nullptr;
            CancelMenuTracking();
        }
        else if ((m_nBits & DONE) != 0 && IsWnd(m_hWndMenu))
            ::PostMessageA(m_hWndMenu, WM_CANCELMODE, 0, 0);
    }
    // 6.
    CurrentTearOff() = nullptr;
    return (m_nBits & DONE) != 0;
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::IsInsideMenuArea(const POINT& ptScreen)
{
    if (!IsWnd(m_hWndMenu))
        return false;
    // The start area counts even when it lies outside the caption, so a slight tremble of the
    // mouse does not tear the menu off.
    if (m_rcThreshold.PtInRect(ptScreen))
        return true;
    CRect rcCaption;
    m_pPopup->GetItemRect(IDX_TEAROFF, rcCaption);
    if (rcCaption.IsRectEmpty())
        return false;
    m_pPopup->ClientToScreen(&rcCaption);
    // Only the height grows. A caption from y 50 to 58 with a margin of 6 takes y 63 but not 64,
    // as PtInRect leaves out the bottom edge.
    rcCaption.InflateRect(0, CAPTION_MARGIN);
    return rcCaption.PtInRect(ptScreen) != FALSE;
}

// Brings the windows in line with the present cursor position. It can be entered again through
// OnHookMoveEvent while it moves the frame, so it works from the windows' current state and
// changes only what differs.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::Step()
{
    // 1.
    if ((m_nBits & DONE) != 0 || !IsWnd(m_hWndMenu) || !IsWnd(m_hWndTearOff) || m_pPopup->GetSafeHwnd() != m_hWndMenu)
        return;
    // 2.
    const HWND hWndRecv = m_pPopup->GetCmdReceiverHwnd();
    m_nStage = STAGE_DRAGGING;
    if (IsWnd(hWndRecv))
        ::SendMessageA(hWndRecv, g_nMsgTearOff, reinterpret_cast<WPARAM>(this), 0);
    if (!IsWnd(m_hWndMenu) || !IsWnd(m_hWndTearOff))
        return;
    // 3.
    if (m_pBar == nullptr || !m_pBar->TearOffIsAttachedToFrame())
    {
        m_nBits |= CANCELLED;
        return;
    }
    CPoint pt;
    if (!::GetCursorPos(&pt))
        return;
    if (IsInsideMenuArea(pt))
    {
        // 4. Back near the menu: the menu shows again.
        if (!::IsWindowVisible(m_hWndMenu))
        {
            m_nBits |= HIDING;
            if (m_pBar->TearOffIsVisible())
                m_pBar->TearOffShow(false);
            ::SetWindowPos(m_hWndMenu, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            if (IsWnd(m_hWndMenu))
                m_pPopup->RefreshMenuChain();
        }
        const HWND hWndShadow = m_pPopup->GetShadowCtrl().GetSafeHwnd();
        if (IsWnd(hWndShadow) && !::IsWindowVisible(hWndShadow))
            ::ShowWindow(hWndShadow, SW_SHOWNA);
    }
    else
    {
        // 5. Away from the menu: the bar floats under the cursor.
        if ((m_nBits & BAR_SHOWN) == 0)
        {
            // On the first step away the bar is hidden, so that it appears only after it has been
            // made floating and placed at the cursor.
            m_nBits |= BAR_SHOWN;
            if (m_pBar->TearOffIsVisible())
                m_pBar->TearOffShow(false);
        }
        if (!m_pBar->TearOffIsDockedOrReady())
            m_pBar->TearOffPrepareFloating();
        if (::IsWindowVisible(m_hWndMenu))
        {
            const HWND hWndShadow = m_pPopup->GetShadowCtrl().GetSafeHwnd();
            if (IsWnd(hWndShadow))
                ::ShowWindow(hWndShadow, SW_HIDE);
            ::ShowWindow(m_hWndMenu, SW_HIDE);
        }
        // Keeps the cursor 30 pixels right of and 10 below the frame's corner: a cursor at (500,
        // 300) puts the frame at (470, 290).
        const CPoint ptFloat(pt.x - 30, pt.y - 10);
        HWND hWndFrame = m_pBar->TearOffGetFloatingFrame();
        CRect rcFrame(0, 0, 0, 0);
        if (IsWnd(hWndFrame))
            ::GetWindowRect(hWndFrame, &rcFrame);
        // A frame already in place is not moved again, which also stops a move from causing
        // further moves through OnHookMoveEvent.
        if (!IsWnd(hWndFrame) || rcFrame.TopLeft() != ptFloat)
            m_pBar->TearOffFloatAt(ptFloat);
        hWndFrame = m_pBar->TearOffGetFloatingFrame();
        // Floating the bar can give it another frame; the hook has to follow, or the release of
        // the button there would go unseen.
        if (IsWnd(hWndFrame) && hWndFrame != m_hWndHooked)
        {
            UnhookAllWindows();
            m_hWndHooked = hWndFrame;
            HookWindow(m_hWndHooked);
        }
        if (!m_pBar->TearOffIsVisible())
            m_pBar->TearOffShow(true);
    }
    // 6.
    if (IsWnd(m_hWndTearOff) && ::GetCapture() != m_hWndTearOff)
        ::SetCapture(m_hWndTearOff);
}

// Step runs before DONE is set, since it returns at once afterwards; this places the windows for
// the final cursor position.
void CExtPopupMenuWnd::TEAROFFNOTIFICATON::Finish()
{
    // The menus are cancelled when the loop has told the receiver the end
    // (a cancel posted now would be taken by the loop's own pump first).
    Step();
    m_nBits |= DONE;
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookMoveEvent()
{
    Step();
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookMouseMessage(UINT nMessage)
{
    switch (nMessage)
    {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
        Finish();
        break;
    default:
        break;
    }
}

void CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookKeyEvent()
{
    // A key completes the drag just as a button release does: DONE is set and Run returns true.
    Finish();
}

bool CExtPopupMenuWnd::TEAROFFNOTIFICATON::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                                        WPARAM& wParam, LPARAM& lParam)
{
    if (!IsWnd(m_hWndHooked) || !IsWnd(m_hWndMenu))
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    // HIDING describes only the latest message of the hooked window: it is dropped here and set
    // again below when that message hides the window.
    m_nBits &= static_cast<BYTE>(~HIDING);
    bool bRepaint = false;
    if (nMessage == WM_SIZE || nMessage == WM_WINDOWPOSCHANGED)
        bRepaint = m_pBar == nullptr && ::IsWindowVisible(m_hWndHooked);
    else if (nMessage == WM_SHOWWINDOW && wParam == 0)
        m_nBits |= HIDING;
    else if (ExtIsRegisteredMessage(nMessage, g_nMsgCustomFloatPos) && reinterpret_cast<HWND>(wParam) == m_hWndHooked &&
             lParam != 0)
        m_rcCustomFloatPos = *reinterpret_cast<const RECT*>(lParam);
    if (!bRepaint)
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    // The window handles its new size or position first, so the menus repaint against the result.
    // The message has then been delivered and must not go on to the base class.
    lResult = CallOriginal();
    // Goes up from the torn menu through its parents and stops at the first object no longer live.
    for (CExtPopupMenuWnd* pMenu = m_pPopup; pMenu != nullptr && IsLiveMenuObject(pMenu);
         pMenu = pMenu->GetParentMenuWnd())
        if (pMenu->GetSafeHwnd() != nullptr && pMenu->UsesPaintedShadow())
            ::InvalidateRect(pMenu->GetSafeHwnd(), nullptr, FALSE);
    m_rcCustomFloatPos.SetRectEmpty();
    PumpPaint();
    return true;
}
