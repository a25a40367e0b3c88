// CExtMenuControlBar: opening a button's menu through the track message,
// the frame's and the MDI child's system menus as toolkit popups, and the
// tracked button painted into a combined popup.
#include "toolkit/toolbar/menu_control_bar.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/mdi_buttons.h"

#include <algorithm>
#include <vector>

// Opens the bar's menus. A request for a button's menu travels as a registered message and ends in
// OnTrackButtonMenuMessage, which either hands an open menu over to that button or starts keyboard
// tracking on it. The system menus of the frame and the active MDI child go through
// TrackSystemMenu, which builds a toolkit popup from the window's own menu handle. All of them
// share g_bMenuTracking and the tracking button index, so each clears or saves that state before
// it sets its own. PaintCombinedButton runs later, as the popup's paint callback, and therefore
// checks its bar again.
bool CExtMenuControlBar::TrackButtonMenu(int nIndex, bool /*bNoAnimation*/, bool /*bByKeyboard*/, LPARAM lParam)
{
    // A repeated request for the button already tracked counts as success and sends nothing, so
    // the open menu is not restarted.
    if (g_bMenuTracking && nIndex == GetTrackingButtonIndex())
        return true;
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return false;
    ExitKeyboardTracking(true);
    // A posted message lets this call return before the menu work runs, while a sent one finishes
    // that work first. In both cases true means the request was made, not that a menu opened.
    if ((m_nOptions & OPTION_POST_TRACK_MESSAGE) != 0)
        PostMessage(g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), lParam);
    else
        SendMessage(g_nMsgTrackButtonMenu, static_cast<WPARAM>(nIndex), lParam);
    return true;
}

// Leads to one of two outcomes: if a menu is already open and the button has one, the base class
// switches to it; otherwise the button becomes the keyboard-tracked one and no popup opens here.
void CExtMenuControlBar::OnTrackButtonMenuMessage(int nIndex, bool bSelectFirst)
{
    CWnd* pTarget = m_bFixedMode ? (GetOwner() != nullptr ? GetOwner() : GetParent()) : FindDockingFrame();
    // A disabled target, such as a frame whose modal dialog is running, or an empty bar ends the
    // request before any tracking state changes.
    if ((pTarget != nullptr && pTarget->GetSafeHwnd() != nullptr && !pTarget->IsWindowEnabled()) ||
        GetButtonsCount() == 0)
        return;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
    {
        ExitKeyboardTracking(true);
        CancelAllBarsTracking();
        return;
    }
    if (pButton->HasMenu(false) && (g_bMenuTracking || CExtPopupMenuWnd::IsAnyMenuTracking()))
    {
        // The qualified call skips this class's override, which would send the track message again
        // and land back in this method.
        CExtToolControlBar::TrackButtonMenu(nIndex, true, true, bSelectFirst ? 1 : 0);
        return;
    }
    CancelAllBarsTracking();
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    const bool bWasTracking = IsKeyboardTrackingMode();
    // The focused window is asked to drop its own modal state once, on entry to keyboard tracking,
    // and not again while the highlight moves from button to button.
    if (!bWasTracking)
        if (HWND hWndFocus = ::GetFocus())
            ::SendMessage(hWndFocus, WM_CANCELMODE, 0, 0);
    SetKeyboardTrackedIndex(nIndex);
    if (!bWasTracking)
    {
        m_nTracking |= TRACKING_KEYBOARD;
        // Showing the key tips pumps paint messages, which may take the bar.
        const HWND hWndBar = GetSafeHwnd();
        EnterKeyTipMode();
        if (!::IsWindow(hWndBar))
            return;
    }
    UpdateKeyboardHighlight(true);
}

// Returns true only if the popup was actually tracked. Until TrackPopupMenu is called the popup
// belongs to this method, so each earlier exit after its creation deletes it.
bool CExtMenuControlBar::TrackSystemMenu(HWND hWnd, const POINT* pPoint, bool bByKeyboard, const RECT* pRectExclude,
                                         int nAlign, bool bFromDocButton)
{
    ExitKeyboardTracking(true);
    // Both values are read before CancelAllBarsTracking, because they are needed later to choose
    // the flags and to put the tracking state back.
    const bool bWasTracked = g_bMenuTracking;
    const int nWasTrackedIndex = GetTrackingButtonIndex();
    CancelAllBarsTracking();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
    if (hSysMenu == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup =
        CExtPopupMenuWnd::InstantiatePopupMenu(GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    // The system commands stand in no command profile: the items take their
    // texts and states from the menu itself.
    if (!pPopup->BuildFromHMenu(hWnd, hSysMenu, false, true, true))
    {
        delete pPopup;
        return false;
    }
    const bool bRtl = (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    CPoint pt;
    if (pPoint != nullptr)
        pt = *pPoint;
    else
    {
        CRect rcWindow, rcClient;
        ::GetWindowRect(hWnd, &rcWindow);
        ::GetClientRect(hWnd, &rcClient);
        ::ClientToScreen(hWnd, reinterpret_cast<LPPOINT>(&rcClient.left));
        // Without a point the menu drops from the top of the client area, one frame width in from
        // the side. With a window from x 100 to 900 and a frame of 8, x is 108, or 892 for a
        // right-to-left window.
        pt.y = rcClient.top;
        const int cxFrame = ::GetSystemMetrics(SM_CXFRAME);
        pt.x = bRtl ? rcWindow.right - cxFrame : rcWindow.left + cxFrame;
    }
    DWORD dwAlign = nAlign < 0 ? 0 : static_cast<DWORD>(nAlign);
    // The low four bits hold the alignment, and a default is filled in only if they are all zero.
    // For nAlign -1, left to right, from the keyboard and already tracked, dwAlign becomes 4, then
    // 0x44, then 0x144.
    if ((dwAlign & 0x0F) == 0)
        dwAlign |= bRtl ? 3 : 4;
    if (bByKeyboard)
        dwAlign |= 0x40;
    if (bWasTracked)
        dwAlign |= 0x100;
    ::SetFocus(hWnd);
    g_bMenuTracking = bByKeyboard ? bWasTracked : false;
    SetTrackingButton(nWasTrackedIndex);
    const HWND hWndSite = m_pDockSite != nullptr ? m_pDockSite->GetSafeHwnd()
                                                 : (GetParent() != nullptr ? GetParent()->GetSafeHwnd() : nullptr);
    // The handle is kept in a local because the site's handler may destroy the bar during the
    // message below. Afterwards only the local is tested, before any member is touched.
    const HWND hWndBar = GetSafeHwnd();
    if (hWndSite != nullptr)
        ::SendMessage(hWndSite, g_nMsgPrepareSystemMenu, reinterpret_cast<WPARAM>(pPopup),
                      reinterpret_cast<LPARAM>(hWnd));
    if (!::IsWindow(hWndBar))
    {
        delete pPopup;
        return false;
    }
    // The width is measured after the site has had its chance to change the popup. With x 892 and
    // a width of 200, the point moves to 1092.
    if (bRtl && !bFromDocButton)
        pt.x += pPopup->CalcWindowSize().cx;
    const CRect rcExclude = pRectExclude != nullptr ? CRect(*pRectExclude) : CRect(pt, pt);
    DWORD dwFlags = dwAlign | 0x40000800;
    if (bFromDocButton)
        dwFlags |= 0x20;
    pPopup->SetOwnerBarHwnd(hWndBar);
    const bool bTracked = pPopup->TrackPopupMenu(
        dwFlags, pt.x, pt.y, &rcExclude, bFromDocButton ? this : nullptr,
        bFromDocButton ? reinterpret_cast<void*>(&PaintCombinedButton) : nullptr, nullptr, bFromDocButton);
    if (!bTracked)
    {
        if (::IsWindow(hWndBar))
            CancelAllBarsTracking();
        return false;
    }
    g_bMenuTracking = true;
    return true;
}

bool CExtMenuControlBar::TrackFrameSystemMenu(const POINT* pPoint, bool bByKeyboard)
{
    if ((m_nOptions & OPTION_FRAME_SYSTEM_MENU) == 0)
        return false;
    const HWND hWndTop = GetTopFrameHwnd();
    if (hWndTop == nullptr)
        return false;
    // TrackSystemMenu samples the flag and the index near its start, so they are set first: the
    // popup then counts as following a tracked menu, and -1 says that no button owns it.
    g_bMenuTracking = true;
    SetTrackingButton(-1);
    const bool bOpened = TrackSystemMenu(hWndTop, pPoint, bByKeyboard, nullptr, -1, false);
    // With the index at -1, this bit is what tells OnPopupNextPrev that a system menu is open.
    if (bOpened)
        m_nTracking |= TRACKING_SYSTEM_MENU;
    else
        m_nTracking &= static_cast<BYTE>(~TRACKING_SYSTEM_MENU);
    return bOpened;
}

bool CExtMenuControlBar::TrackMdiChildSystemMenu(const POINT* pPoint, bool bByKeyboard)
{
    if ((m_nState & STATE_CHILD_SYSTEM_MENU) == 0 || !IsMdiFrameMode())
        return false;
    auto* pDoc = dynamic_cast<CExtBarMdiDocButton*>(GetButton(0));
    // A right-hand button also passes the first cast, so the second one excludes it. Only a true
    // document button opens the menu itself here.
    if (pDoc != nullptr && dynamic_cast<CExtBarMdiRightButton*>(pDoc) == nullptr)
    {
        if (!CExtPopupMenuWnd::IsAnyMenuTracking())
            if (HWND hWndFocus = ::GetFocus())
                ::SendMessage(hWndFocus, WM_CANCELMODE, 0, 0);
        pDoc->OnTrackPopup(pDoc->GetRect().CenterPoint(), bByKeyboard, true);
        // Success is judged by whether a menu is now being tracked, since the button's own call is
        // not asked for a result.
        return CExtPopupMenuWnd::IsAnyMenuTracking();
    }
    const HWND hWndChild = GetActiveMdiChild();
    if (hWndChild == nullptr || CWnd::FromHandlePermanent(hWndChild) == nullptr)
        return false;
    g_bMenuTracking = true;
    SetTrackingButton(-1);
    const bool bOpened = TrackSystemMenu(hWndChild, pPoint, bByKeyboard, nullptr, -1, false);
    if (bOpened)
        m_nTracking |= TRACKING_SYSTEM_MENU;
    else
        m_nTracking &= static_cast<BYTE>(~TRACKING_SYSTEM_MENU);
    return bOpened;
}

void CALLBACK CExtToolControlBar::PaintCombinedButton(LPVOID pCookie, CDC& dc, const CWnd& wndPopup,
                                                      const RECT& rcExclude, int /*nCombineAlign*/)
{
    g_bMenuTracking = true;
    // The cookie is read only while it is still a live bar: a menu may
    // outlive the bar that opened it.
    auto* pBar = static_cast<CExtToolControlBar*>(pCookie);
    const std::vector<CExtControlBar*>& arrBars = CExtControlBar::GetAllBars();
    if (pBar == nullptr || std::find(arrBars.begin(), arrBars.end(), pBar) == arrBars.end() ||
        pBar->GetSafeHwnd() == nullptr || ::IsRectEmpty(&rcExclude))
        return;
    CExtBarButton* pButton = pBar->GetButton(pBar->GetTrackingButtonIndex());
    if (pButton == nullptr)
        return;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    if (pButton == pBar->GetChevron() && !pBar->IsMenuBarLike() && pPM->IsDockerBackgroundInherited(pBar) &&
        (pBar->GetParentFrame() != nullptr || (pBar->m_nLayoutKind & 0x04) != 0) &&
        ::GetDeviceCaps(dc.GetSafeHdc(), BITSPIXEL) > 8)
        return;
    // The button's face, not a frame of its hover animation: the animation
    // pauses while the button is painted into the menu.
    const DWORD dwStyle = pButton->GetStyle();
    const bool bHover = pButton->IsHover();
    pButton->LockAnimation();
    pButton->SetHover(false);
    pButton->ModifyStyle(0, 0x30002);
    CPoint ptBar(0, 0), ptPopup(0, 0);
    // The origin moves by the distance between the two windows, so the button can be painted at
    // its bar coordinates. With the bar at (100, 50) and the popup at (120, 70) the shift is (-20,
    // -20), and a button at (30, 5) lands at (10, -15).
    pBar->ClientToScreen(&ptBar);
    ::ClientToScreen(wndPopup.GetSafeHwnd(), &ptPopup);
    const CPoint ptOldOrg = dc.OffsetViewportOrg(ptBar.x - ptPopup.x, ptBar.y - ptPopup.y);
    // The mark must surround just these two paint calls. Left set, it would make later painting of
    // the button on the bar look like painting into a popup.
    theme_bars::SetButtonPaintedIntoPopup(pButton);
    pPM->PaintMenuCombinedArea(dc, pButton->GetRect(), pButton);
    pButton->PaintButton(dc, false, false, false);
    theme_bars::SetButtonPaintedIntoPopup(nullptr);
    dc.SetViewportOrg(ptOldOrg);
    pButton->SetHover(bHover);
    pButton->SetStyle(dwStyle);
    pButton->UnlockAnimation();
}
