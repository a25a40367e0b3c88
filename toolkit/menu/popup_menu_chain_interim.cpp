// The least of showing, selecting, closing, executing and painting that the
// tracking and the input handling need: a plain placement inside the work
// area, a flat look in the system's menu colours, no system-command refresh,
// no joined exclusion area, no expansion. The full operations of the menu
// window (placement with flipping and joining, themed painting, selection
// with scrolling into view and status prompts) take the place of this file.
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

namespace {

// A point outside every monitor gets the nearest one. If the query fails, the primary screen's
// full size is the answer.
CRect WorkAreaAt(const POINT& pt, bool bWorkArea)
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    HMONITOR hMonitor = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    if (hMonitor == nullptr || !::GetMonitorInfoA(hMonitor, &mi))
        return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    return CRect(bWorkArea ? mi.rcWork : mi.rcMonitor);
}

} // namespace

// Fading needs a positive step count and step time and a top menu without TPMX_NO_FADE_OUT. Ribbon
// mode then answers true. Otherwise the question climbs to the parent, and a menu without a parent
// answers false, so a chain under one non-ribbon top menu closes without a fade.
bool CExtPopupMenuWnd::IsCloseFadeEnabled()
{
    if (m_nFadeOutStepCount <= 0 || m_nFadeOutStepTime <= 0)
        return false;
    CExtPopupMenuWnd* pTop = GetTopMenu();
    if (pTop == nullptr)
        pTop = this;
    if ((pTop->m_nTrackFlags & TPMX_NO_FADE_OUT) != 0)
        return false;
    if ((pTop->m_nTrackFlags & TPMX_RIBBON_MODE) != 0)
        return true;
    return m_pWndParentMenu != nullptr ? m_pWndParentMenu->IsCloseFadeEnabled() : false;
}

void CExtPopupMenuWnd::StartAnimation()
{
    CExtPopupBaseWnd::StartAnimation();
    // The lock is taken only when the animation is still running after the base call. One that
    // finished at once would otherwise leave a lock that OnAnimationFinished had already had its
    // chance to remove.
    if (!IsCustomizeMode() && !IsAnimationFinished())
        GetMenuSite().SetLockingMenu(this);
}

void CExtPopupMenuWnd::OnAnimationFinished()
{
    CExtPopupBaseWnd::OnAnimationFinished();
    CExtPopupMenuSite& site = GetMenuSite();
    // Another menu may hold the lock by now, so only this menu's own lock is released.
    if (site.GetLockingMenu() == this)
        site.SetLockingMenu(nullptr);
    if (m_hWnd == nullptr)
        return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ActivateMenu();
}

// Resets the tracking state, lets the owner change or veto the menu, works out size and position,
// then creates, preselects, animates and shows the window. It answers false on a veto and whenever
// the window could not be made or was lost on the way.
bool CExtPopupMenuWnd::DoTrack(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude, LPVOID pCbPaintCombinedCookie,
                               pCbPaintCombinedContent pCbPaintCombinedContent, bool bCookieIsObject)
{
    m_bClosing = false;
    PumpPaintMessages();
    ::GetCursorPos(&m_ptStartMousePos);
    m_ptStartMousePosSkip = m_ptStartMousePos;
    m_bBtnDownAtStart = false;
    if (IsTopLevel())
    {
        // The high bit of GetAsyncKeyState means the button is down at this moment. Only a
        // top-level menu records it, with the cursor position as the press point.
        const bool bDown =
            (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
        if (bDown)
        {
            m_bBtnDownAtStart = true;
            m_ptBtnDownAtStart = m_ptStartMousePos;
        }
    }
    // A menu tracked again drops its old window first. The qualified call goes straight to the
    // base class and bypasses virtual dispatch.
    if (m_hWnd != nullptr)
        CExtPopupBaseWnd::DestroyWindow();
    // The owner may change or cancel the menu.
    MsgPrepareMenuData data;
    data.m_pPopup = this;
    if (!IsCustomizeMode())
    {
        // This request goes out for the root menu alone, while the ONE_LEVEL request below goes
        // out for submenus too. A root's receiver is therefore normally asked twice, and either
        // answer can cancel.
        if (GetMenuSite().IsTopMenu(this) || m_pWndParentMenu == nullptr)
        {
            data.SendMessage(m_hWndCmdReceiver);
            if ((data.m_nBits & MsgPrepareMenuData::CANCEL) != 0)
                return false;
        }
    }
    data.m_nBits = MsgPrepareMenuData::ONE_LEVEL;
    data.SendMessage(m_hWndCmdReceiver);
    if ((data.m_nBits & MsgPrepareMenuData::CANCEL) != 0)
        return false;
    // Reset after the owner's handlers have run, since indexes kept from an earlier tracking may
    // not fit the items they leave behind.
    m_nCurIndex = m_nHoverIndex = m_nLastMousePick = -1;
    m_nDyScrollOffset = 0;
    SetCombinedPainting(pCbPaintCombinedCookie, pCbPaintCombinedContent, bCookieIsObject);
    // The two bits in 0x30000 are carried over from the menu's earlier flags; all the others come
    // from the caller.
    m_nTrackFlags = nTrackFlags | (m_nTrackFlags & 0x30000u);
    RecalcContentSize();
    // The point, or the cursor.
    if ((x < -32000 || y < -32000) && (m_nTrackFlags & TPMX_RIBBON_MODE) == 0)
    {
        // One coordinate below -32000 is enough to replace both: x = -32768 with y = 50 opens at
        // the cursor, not at height 50.
        POINT pt;
        if (!::GetCursorPos(&pt))
            return false;
        x = pt.x;
        y = pt.y;
    }
    const CRect rcExclude = pRectExclude != nullptr ? CRect(*pRectExclude) : CRect(x - 3, y - 3, x + 3, y + 3);
    SetExcludeArea(pRectExclude);
    const CSize size = CalcWindowSize();
    CPoint ptOrigin(x, y);
    if (pRectExclude != nullptr)
    {
        // The menu is set against one side of the excluded area. For an area from (300,200) to
        // (380,224) and a menu of 120 by 90, TPMX_LEFTALIGN gives the origin (380,200),
        // TPMX_RIGHTALIGN (180,200), TPMX_TOPALIGN (300,224) and TPMX_BOTTOMALIGN (300,110). The
        // two centring cases change one coordinate and keep the caller's other one.
        switch (m_nTrackFlags & TPMX_ALIGN_MASK)
        {
        case TPMX_LEFTALIGN:
            ptOrigin = CPoint(rcExclude.right, rcExclude.top);
            break;
        case TPMX_CENTERALIGN:
            ptOrigin.x = x - size.cx / 2;
            break;
        case TPMX_RIGHTALIGN:
            ptOrigin = CPoint(rcExclude.left - size.cx, rcExclude.top);
            break;
        case TPMX_TOPALIGN:
            ptOrigin = CPoint(rcExclude.left, rcExclude.bottom);
            break;
        case TPMX_VCENTERALIGN:
            ptOrigin.y = y - size.cy / 2;
            break;
        case TPMX_BOTTOMALIGN:
            ptOrigin = CPoint(rcExclude.left, rcExclude.top - size.cy);
            break;
        default:
            break;
        }
    }
    m_ptTrack = CPoint(x, y);
    // The monitor is looked up at the aligned origin, not at the tracking point, because the
    // alignment can carry the menu onto a neighbouring monitor.
    const CRect rcWnd = CalcWindowRect(ptOrigin, WorkAreaAt(ptOrigin, g_bUseDesktopWorkArea != false));
    m_ptWndOrigin = rcWnd.TopLeft();
    m_sizeClient = rcWnd.Size();
    SetAnimationType((m_nTrackFlags & TPMX_FORCE_NO_ANIMATION) != 0 || IsCustomizeMode() || g_nDefAnimationType == 0
                         ? __AT_CONTENT_DISPLAY
                         : g_nDefAnimationType);
    HWND hWndParent = m_pWndParentMenu != nullptr ? m_pWndParentMenu->m_hWnd : m_hWndCmdReceiver;
    if (!CreatePopupWindow(hWndParent))
        return false;
    if ((m_nTrackFlags & TPMX_SELECT_ANY) != 0)
    {
        // A negative answer means that no item can be selected; the menu then opens without a
        // selection.
        const int nFirst = FindNextSelectableItem(-102);
        if (nFirst >= 0)
            SelectItem(nFirst, false, false, false, false);
        // SelectItem notifies outside code, which may close the menu, so the window is checked
        // again before it is used.
        if (m_hWnd == nullptr)
            return false;
    }
    StartAnimation();
    if (m_hWnd == nullptr)
        return false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // A layered window is not displayed until its attributes are set, so full opacity is applied
    // here.
    if ((::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0)
        ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    if (!IsCustomizeMode())
        ActivateMenu();
    return m_hWnd != nullptr;
}

// Marks this menu, its ancestors and the current item's submenu. The climb stops at the first
// ancestor already marked. A marked menu no longer reports focus tracking, and DoTrack clears the
// mark when the menu is tracked again.
void CExtPopupMenuWnd::MarkChainClosing()
{
    m_bClosing = true;
    for (CExtPopupMenuWnd* pParent = m_pWndParentMenu; pParent != nullptr && !pParent->m_bClosing;
         pParent = pParent->m_pWndParentMenu)
        pParent->m_bClosing = true;
    if (IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup())
        m_arrItems[m_nCurIndex].m_pWndChild->m_bClosing = true;
}

void CExtPopupMenuWnd::DeselectCurrentItem(bool bRepaint, bool, bool bDelayedSubmenuClose)
{
    const int nOld = m_nCurIndex;
    // Cleared before the notification, so a handler that looks at the menu finds no current item.
    m_nCurIndex = -1;
    if (!IsIndexValid(nOld))
        return;
    MENUITEMDATA& item = m_arrItems[nOld];
    item.m_nFlagsA &= ~MENUITEMDATA::A_SELECTED;
    ItemCoveringNotification icn;
    icn.m_pPopup = this;
    icn.m_nItemIndex = nOld;
    icn.m_nKind = ItemCoveringNotification::ICN_UNSELECTED;
    // An unhandled notification leaves LAYOUT_COVERING as it was. A handled one sets the bit when
    // SUPPRESS_TIPS came back and clears it otherwise.
    if (icn.Notify())
        m_nLayoutFlags =
            static_cast<BYTE>((m_nLayoutFlags & ~LAYOUT_COVERING) |
                              ((icn.m_nBits & ItemCoveringNotification::SUPPRESS_TIPS) ? LAYOUT_COVERING : 0));
    if (m_hWnd == nullptr)
        return;
    if (item.IsPopup() && item.m_pWndChild->m_hWnd != nullptr)
    {
        CExtPopupMenuWnd* pSub = item.m_pWndChild;
        // A delayed close leaves 300 ms in which SetHoverItem can call it off, so the mouse may
        // cross other items on its way to the submenu. The flag test keeps a second deselection
        // from restarting the timer; in that case neither branch runs.
        if (bDelayedSubmenuClose && (pSub->m_nLayoutFlags & LAYOUT_DELAYED_CLOSE) == 0)
        {
            pSub->m_nLayoutFlags |= LAYOUT_DELAYED_CLOSE;
            ::SetTimer(pSub->m_hWnd, ID_TIMER_DELAYED_CLOSE, 300, nullptr);
        }
        else if (!bDelayedSubmenuClose)
            pSub->CloseMenu(false);
    }
    if (bRepaint && m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Hovering works in two ways. An item whose submenu is already open becomes the selected one at
// once, and *pbSwitched turns true. For another item the index is stored and a 300 ms timer
// starts. A negative index only clears the hover.
void CExtPopupMenuWnd::SetHoverItem(int nIndex, bool* pbSwitched)
{
    if (pbSwitched != nullptr)
        *pbSwitched = false;
    if (IsIndexValid(nIndex) && m_arrItems[nIndex].IsPopup() && m_arrItems[nIndex].m_pWndChild->m_hWnd != nullptr)
    {
        CExtPopupMenuWnd* pSub = m_arrItems[nIndex].m_pWndChild;
        // Closes the sibling submenus, so that the hovered item's submenu is the one left open.
        for (int i = 0; i < ItemGetCount(); ++i)
            if (i != nIndex && m_arrItems[i].IsPopup() && m_arrItems[i].m_pWndChild->m_hWnd != nullptr)
                m_arrItems[i].m_pWndChild->CloseMenu(false);
        // Calls off a close that DeselectCurrentItem may have scheduled for this submenu.
        pSub->m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
        ::KillTimer(pSub->m_hWnd, ID_TIMER_DELAYED_CLOSE);
        pSub->DeselectCurrentItem(true, false, false);
        pSub->ActivateMenu();
        m_nHoverIndex = -1;
        if (m_hWnd != nullptr)
            ::KillTimer(m_hWnd, ID_TIMER_HOVER);
        // The selection is moved by hand instead of through SelectItem, so this path sends neither
        // ICN_UNSELECTED nor ICN_SELECTED and opens nothing again.
        if (IsIndexValid(m_nCurIndex))
            m_arrItems[m_nCurIndex].m_nFlagsA &= ~MENUITEMDATA::A_SELECTED;
        m_arrItems[nIndex].m_nFlagsA |= MENUITEMDATA::A_SELECTED;
        m_nCurIndex = nIndex;
        if (m_hWnd != nullptr)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        if (pbSwitched != nullptr)
            *pbSwitched = true;
        return;
    }
    if (nIndex != m_nHoverIndex && m_nHoverIndex >= 0 && m_hWnd != nullptr)
        ::KillTimer(m_hWnd, ID_TIMER_HOVER);
    if (nIndex < 0)
    {
        m_nHoverIndex = -1;
        return;
    }
    // Moving the mouse within one item does not restart the timer, so the 300 ms count from the
    // moment the item was entered.
    if (nIndex == m_nHoverIndex)
        return;
    m_nHoverIndex = nIndex;
    ItemCoveringNotification icn;
    icn.m_pPopup = this;
    icn.m_nItemIndex = nIndex;
    icn.m_nKind = ItemCoveringNotification::ICN_HOVER;
    icn.Notify();
    if (m_hWnd != nullptr)
        ::SetTimer(m_hWnd, ID_TIMER_HOVER, 300, nullptr);
}

// A new index first deselects the old item, then notifies, then marks the item and opens its
// submenu if asked. Passing the current index again skips the first two steps, which is how an
// item already selected can still get its submenu opened. An index of -1 only removes the
// selection.
void CExtPopupMenuWnd::SelectItem(int nIndex, bool bOpenSubmenu, bool bRepaint, bool bSelectFirstInSubmenu,
                                  bool bKeepOtherSubmenus)
{
    if (nIndex != m_nCurIndex)
    {
        // bKeepOtherSubmenus becomes the delayed-close argument: the old item's submenu then goes
        // by timer instead of at once.
        DeselectCurrentItem(false, true, bKeepOtherSubmenus);
        if (m_hWnd == nullptr)
            return;
        m_nCurIndex = nIndex;
        if (nIndex < 0)
            return;
        ItemCoveringNotification icn;
        icn.m_pPopup = this;
        icn.m_nItemIndex = nIndex;
        icn.m_nKind = ItemCoveringNotification::ICN_SELECTED;
        icn.m_nBits = static_cast<BYTE>((bOpenSubmenu ? ItemCoveringNotification::OPEN_SUBMENU : 0) |
                                        (bSelectFirstInSubmenu ? ItemCoveringNotification::SELECT_FIRST : 0));
        icn.Notify();
        // The handler may have destroyed the window, and the code below needs it.
        if (m_hWnd == nullptr)
            return;
    }
    if (!IsIndexValid(nIndex))
        return;
    if (!bKeepOtherSubmenus && bOpenSubmenu)
    {
        for (int i = 0; i < ItemGetCount(); ++i)
            if (i != nIndex && m_arrItems[i].IsPopup() && m_arrItems[i].m_pWndChild->m_hWnd != nullptr)
                m_arrItems[i].m_pWndChild->CloseMenu(false);
        ::KillTimer(m_hWnd, ID_TIMER_HOVER);
    }
    MENUITEMDATA& item = m_arrItems[nIndex];
    // An item that is not selectable or not displayed can still be the current index; it just does
    // not get the selected mark.
    if (IsItemSelectable(nIndex) && item.IsDisplayed())
        item.m_nFlagsA |= MENUITEMDATA::A_SELECTED;
    if (bRepaint && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (!bOpenSubmenu || !item.IsPopup())
        return;
    CExtPopupMenuWnd* pSub = item.m_pWndChild;
    if (pSub->m_hWnd != nullptr)
    {
        // A submenu whose window exists but is hidden is shown again without being activated or
        // placed anew.
        if (!::IsWindowVisible(pSub->m_hWnd))
            ::ShowWindow(pSub->m_hWnd, SW_SHOWNA);
    }
    else
    {
        CRect rcItem;
        GetItemRect(nIndex, rcItem);
        ClientToScreen(&rcItem);
        // DoTrack reads the parent, the level and the receiver, so all three must be set before it
        // is called.
        pSub->m_pWndParentMenu = this;
        pSub->SetTopLevel(false);
        pSub->m_pWndParentMenu = this;
        pSub->m_hWndCmdReceiver = m_hWndCmdReceiver;
        // The submenu inherits only these flags from its parent. It opens without animation,
        // whatever the parent did.
        const UINT nFlags = (m_nTrackFlags & (TPMX_NO_LAYERED_SHADOW | TPMX_RIBBON_MODE | TPMX_NO_SHADOWS |
                                              TPMX_NO_CMD_UI | TPMX_NO_WM_COMMAND)) |
                            TPMX_FORCE_NO_ANIMATION;
        // The submenu is placed from the item's top right corner. The item's index travels as the
        // paint cookie, with no paint callback beside it.
        if (!pSub->DoTrack(nFlags, rcItem.right, rcItem.top, nullptr, reinterpret_cast<LPVOID>(nIndex), nullptr, false))
            return;
    }
    if (bSelectFirstInSubmenu && pSub->m_hWnd != nullptr)
    {
        // The first item is selected with bOpenSubmenu false, so one call opens one level and does
        // not cascade further down.
        const int nFirst = pSub->FindNextSelectableItem(-102);
        if (nFirst >= 0)
            pSub->SelectItem(nFirst, false, true, false, false);
    }
}

void CExtPopupMenuWnd::CloseMenu(bool bWithParents)
{
    // Done first, so the site does not keep a menu as the active one while it is being taken down.
    DeactivateMenu();
    for (MENUITEMDATA& item : m_arrItems)
    {
        item.m_nFlagsA &= ~MENUITEMDATA::A_SELECTED;
        if (item.IsPopup() && item.m_pWndChild->m_hWnd != nullptr)
        {
            if (bWithParents)
                item.m_pWndChild->DestroyWindow();
            else
                item.m_pWndChild->CloseMenu(false);
        }
    }
    m_nCurIndex = m_nHoverIndex = -1;
    if (bWithParents)
    {
        for (CExtPopupMenuWnd* pParent = m_pWndParentMenu; pParent != nullptr; pParent = pParent->m_pWndParentMenu)
            if (pParent->m_hWnd != nullptr)
                pParent->DestroyWindow();
        return;
    }
    if (m_hWnd == nullptr)
        return;
    // Without a fade, the shadow and the window vanish before the teardown starts. With one, the
    // window must still be visible when DestroyWindow is reached.
    if (!IsCloseFadeEnabled())
    {
        if (m_ctrlShadow.GetSafeHwnd() != nullptr)
            m_ctrlShadow.ShowWindow(SW_HIDE);
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    // While customizing, the window is kept instead of destroyed, and SelectItem can show a hidden
    // submenu again.
    if (!IsCustomizeMode())
    {
        SetHoverItem(-1);
        DestroyWindow();
    }
}

// Windows is asked which window lies at the point, so a spot of this menu that is covered by its
// submenu or another window answers false.
bool CExtPopupMenuWnd::IsPointOverMenu(POINT ptClient)
{
    if (m_hWnd == nullptr)
        return false;
    POINT pt = ptClient;
    ::ClientToScreen(m_hWnd, &pt);
    return ::WindowFromPoint(pt) == m_hWnd;
}

void CExtPopupMenuWnd::ActivateMenu()
{
    if ((m_nTrackFlags & TPMX_NO_SITE) != 0)
        return;
    CExtPopupMenuSite& site = GetMenuSite();
    // A menu without a window clears the site's active menu instead of registering itself.
    site.SetActiveMenu(m_hWnd != nullptr ? this : nullptr);
}

CExtPopupMenuWnd* CExtPopupMenuWnd::GetActiveMenu()
{
    return (m_nTrackFlags & TPMX_NO_SITE) != 0 ? this : GetMenuSite().GetActiveMenu();
}

void CExtPopupMenuWnd::DeactivateMenu()
{
    CExtPopupMenuSite& site = GetMenuSite();
    // Only the active menu may clear the entry; otherwise closing a submenu late would push out
    // the menu that was activated after it.
    if (!site.IsEmpty() && !site.IsClosing() && site.GetActiveMenu() == this)
        site.SetActiveMenu(nullptr);
}

void CExtPopupMenuWnd::ExecuteItem(MENUITEMDATA& item)
{
    if (CExtPopupMenuWnd* pTop = GetTopMenu())
        pTop->m_bTopLevelCmdChosen = true;
    // The ID and the window handle are passed by value, so the item itself is not needed once the
    // menus start to close.
    EndTrackingWithCommand(item.GetCmdID(), item.m_hWndSpecCmdReceiver);
}

// Stores the result, tells the owner bar, then delivers the command and closes the menus. The
// order depends on the kind of command: a registered one runs after the tree is gone when there is
// no fade, while a plain ID is posted before the tree closes.
void CExtPopupMenuWnd::EndTrackingWithCommand(UINT nCmdID, HWND hWndReceiver)
{
    CExtPopupMenuSite& site = GetMenuSite();
    if (UINT* pResult = site.GetResultVariable())
        *pResult = nCmdID;
    const UINT nTrackFlags = GetTopMenu() != nullptr ? GetTopMenu()->m_nTrackFlags : m_nTrackFlags;
    const bool bNoDelivery = (nTrackFlags & TPMX_NO_WM_COMMAND) != 0;
    CExtCmdItem* pCmd = nullptr;
    // Looked up by the menu's own receiver, before the item's special receiver comes into play:
    // that one decides where the command goes, not which profile it is taken from.
    if (!bNoDelivery && nCmdID != 0)
        pCmd = g_CmdManager->FindCommand(g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver), nCmdID);
    if (hWndReceiver == nullptr)
        hWndReceiver = m_hWndCmdReceiver;
    // Read once and kept, because the parent chain it is worked out from may be gone by the time
    // it is needed again.
    const bool bFade = IsCloseFadeEnabled();
    if (!bFade)
        for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
            if (pMenu->m_hWnd != nullptr)
                ::ShowWindow(pMenu->m_hWnd, SW_HIDE);
    CExtPopupMenuWnd* pTop = GetTopMenu();
    const HWND hWndOwnerBar = pTop != nullptr ? pTop->m_hWndNotifyMenuClosed : m_hWndNotifyMenuClosed;
    // Sent, not posted, so the bar has dealt with the end of the menu before the command is
    // delivered.
    if (hWndOwnerBar != nullptr && ::IsWindow(hWndOwnerBar))
        ::SendMessageA(hWndOwnerBar, g_nMsgNotifyMenuClosed, nCmdID, reinterpret_cast<LPARAM>(this));
    if (hWndReceiver != nullptr && ::IsWindow(hWndReceiver) && !bNoDelivery)
    {
        if (pCmd != nullptr)
        {
            // The tree closes before the command runs.
            if (!bFade)
                site.DoneTracking();
            pCmd->DeliverToHwnd(hWndReceiver);
            g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
            // The command may have deleted this menu while it ran, so the object is looked up
            // among the live ones before it is touched. Without a fade, nothing after DoneTracking
            // uses the object, only local variables.
            if (bFade && IsLiveMenuObject(this))
                DestroyWindow();
            return;
        }
        // Posted rather than sent, so the receiver's handler does not run ahead of the closing
        // below.
        if (nCmdID != 0)
            ::PostMessageA(hWndReceiver, WM_COMMAND, MAKEWPARAM(nCmdID, 0), 0);
    }
    g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    if (bFade)
        DestroyWindow();
    else
        site.DoneTracking();
}

// Compares addresses without looking inside the object, so it may be given a pointer to a menu
// that has already been deleted.
bool CExtPopupMenuWnd::IsLiveMenuObject(const CExtPopupMenuWnd* pMenu)
{
    const std::vector<CExtPopupMenuWnd*>& menus = GetAllMenus();
    return pMenu != nullptr && std::find(menus.begin(), menus.end(), pMenu) != menus.end();
}

void CExtPopupMenuWnd::PaintPopup(CDC& dc, bool)
{
    CRect rcClient(CPoint(0, 0), GetClientSizeForLayout());
    dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_MENU));
    dc.Draw3dRect(&rcClient, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    visible_items_t arr;
    CollectVisibleItems(dc.m_hDC, arr);
    for (const VisibleItemDefinition_t& vi : arr)
    {
        const MENUITEMDATA& item = m_arrItems[vi.m_nIndex];
        CRect rc = vi.m_rcItem;
        if (item.IsSeparator())
        {
            // The line keeps 4 pixels free on each side: in a row 100 wide it is 92 long.
            const int yMid = rc.CenterPoint().y;
            dc.FillSolidRect(rc.left + 4, yMid, rc.Width() - 8, 1, ::GetSysColor(COLOR_3DSHADOW));
            continue;
        }
        const bool bSelected = vi.m_nIndex == m_nCurIndex;
        const bool bEnabled = item.IsEnabled() && item.m_bEnabledAppearance;
        if (bSelected)
            dc.FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(::GetSysColor(!bEnabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        CRect rcText = rc;
        // The icon column is at least 20 wide: an icon area of 16 starts the text at 24, one of 32
        // at 36. The 16 taken off the right keep the text clear of the arrow, which is drawn
        // between 14 and 4 pixels from the edge.
        rcText.left += std::max(item.m_nIconAreaWidth, 20) + 4;
        rcText.right -= 16;
        ::DrawTextA(dc.m_hDC, item.m_sItemText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!item.m_sAccelText.IsEmpty())
            ::DrawTextA(dc.m_hDC, item.m_sAccelText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        if (item.IsPopup())
        {
            CRect rcArrow(rc.right - 14, rc.top, rc.right - 4, rc.bottom);
            ::DrawTextA(dc.m_hDC, ">", 1, &rcArrow, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
    }
    // The caller's DC gets its old mode and font back. The font used here is a stock object and is
    // not deleted.
    dc.SetBkMode(nOldMode);
    ::SelectObject(dc.m_hDC, hOldFont);
}
