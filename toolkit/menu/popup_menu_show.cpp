// Showing a CExtPopupMenuWnd (DoTrack: the owner's preparation, the system
// commands, the expanded state, the origin, the window, the animation) and
// moving the selection through its items (SelectItem, DeselectCurrentItem,
// SetHoverItem), which opens and closes the sub-menus of the chain.
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/menu/popup_menu_site.h"

#include "framework/framework_ids.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/menu_internal.h"

#include <algorithm>

using ext_menu_detail::IsWnd;
using ext_menu_detail::PaintManagerOf;

// The themes recognise menus by the name of their run-time class.
IMPLEMENT_DYNCREATE(CExtPopupMenuWnd, CExtPopupBaseWnd)

UINT CExtPopupMenuWnd::g_nMsgPrepareMenu = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPrepareMenu);
// RegisterWindowMessage gives one number per name for the whole session, so a receiver built into
// another module gets the same id by registering the same string.
UINT CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPrepareOneMenuLevel);
UINT CExtPopupMenuWnd::g_nMsgNotifyMenuClosed = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndNotifyMenuClosed);
UINT CExtPopupMenuWnd::g_nMsgPopupDrawItem = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupDrawItem);
UINT CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupDrawLeftArea);
UINT CExtPopupMenuWnd::g_nMsgPopupDrawBackground =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndPopupDrawBackground);
UINT CExtPopupMenuWnd::g_nMsgItemCoveringNotification =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndItemCoveringNotification);
UINT CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery =
    ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndRibbonFileMenuButtonQuery);

namespace {

// The menu site's state (see the class).
constexpr UINT kSysCmdFirst = 0xF000;
constexpr UINT kSysCmdLast = 0xF1EF;

// Both ends of the range count: SC_SIZE (0xF000) is the first id and SC_CONTEXTHELP (0xF180) still
// falls inside, while 0xF1F0 is already an ordinary command.
bool IsSystemCommand(UINT nCmdID)
{
    return nCmdID >= kSysCmdFirst && nCmdID <= kSysCmdLast;
}

// The prompt (status-bar string id) of an item.
UINT PromptIdOf(const CExtPopupMenuWnd::MENUITEMDATA& item, bool bSelectable)
{
    // Items that cannot be chosen, open a sub-menu or take no command update have no prompt of
    // their own, so the idle text replaces whatever the last item left in the status bar.
    if (!bSelectable || item.IsPopup() || item.IsSeparator() || item.IsNoCmdUI())
        return AFX_IDS_IDLEMESSAGE;
    const UINT nCmdID = item.GetCmdID();
    if (IsSystemCommand(nCmdID))
    {
        // The low four bits of a system command carry extra detail and are masked off before the
        // comparison: 0xF012 becomes 0xF010, which is SC_MOVE, and gives 61185.
        switch (nCmdID & 0xFFF0)
        {
        case SC_SIZE:
            return 61184;
        case SC_MOVE:
            return 61185;
        case SC_MINIMIZE:
            return 61186;
        case SC_MAXIMIZE:
            return 61187;
        case SC_NEXTWINDOW:
            return 61188;
        case SC_PREVWINDOW:
            return 61189;
        case SC_CLOSE:
            return 61190;
        case SC_RESTORE:
            return 61202;
        case SC_TASKLIST:
            return 61203;
        default:
            return AFX_IDS_IDLEMESSAGE;
        }
    }
    // An ordinary command uses its own id as the string id. Zero, and ids with the top bit set,
    // which turn negative in the cast (0xFFFFFFFF becomes -1), fall back to the idle prompt.
    return static_cast<int>(nCmdID) > 0 ? nCmdID : AFX_IDS_IDLEMESSAGE;
}

} // namespace

// ---------------------------------------------------------------------------
// The site's state

CExtPopupMenuWnd* CExtPopupMenuWnd::SiteGetTopMenu()
{
    return GetMenuSite().GetTopMenu();
}

void CExtPopupMenuWnd::SiteSetTopMenu(CExtPopupMenuWnd* pMenu)
{
    GetMenuSite().AttachTopMenu(pMenu);
}

CExtPopupMenuWnd* CExtPopupMenuWnd::SiteGetActiveMenu()
{
    return GetMenuSite().GetActiveMenu();
}

void CExtPopupMenuWnd::SiteSetActiveMenu(CExtPopupMenuWnd* pMenu)
{
    GetMenuSite().SetActiveMenu(pMenu);
}

// The locking menu is the one whose opening animation is still running: StartAnimation sets it and
// OnAnimationFinished clears it.
CExtPopupMenuWnd* CExtPopupMenuWnd::SiteGetLockingMenu()
{
    return GetMenuSite().GetLockingMenu();
}

void CExtPopupMenuWnd::SiteSetLockingMenu(CExtPopupMenuWnd* pMenu)
{
    GetMenuSite().SetLockingMenu(pMenu);
}

UINT* CExtPopupMenuWnd::SiteGetResultVariable()
{
    return GetMenuSite().GetResultVariable();
}

void CExtPopupMenuWnd::SiteSetResultVariable(UINT* pResult)
{
    GetMenuSite().SetResultVariable(pResult);
}

bool CExtPopupMenuWnd::SiteIsClosing()
{
    return GetMenuSite().IsClosing();
}

void CExtPopupMenuWnd::SiteDoneTracking()
{
    GetMenuSite().DoneTracking();
}

// ---------------------------------------------------------------------------
// State

void CExtPopupMenuWnd::ResetLayoutState()
{
    // Puts selection, hover, scrolling and button rectangles back to "nothing yet" before a new
    // showing. It also wipes the track flags and most layout flags, so DoTrack saves what has to
    // survive before it calls this.
    m_nCurIndex = -1;
    m_nDelayedFocusItemIndex = -1;
    m_nLastMousePick = -1;
    m_nDyScrollOffset = 0;
    // Clears the low six bits and leaves the two highest as they are.
    m_nLayoutFlags &= static_cast<BYTE>(~0x3F);
    m_nTrackFlags = 0;
    m_rcScrollTop.SetRectEmpty();
    m_rcScrollBottom.SetRectEmpty();
    m_rcExpandBtn.SetRectEmpty();
    m_rcTearOffBtn.SetRectEmpty();
    m_rcRibbonBtnA.SetRectEmpty();
    m_rcRibbonBtnB.SetRectEmpty();
    m_rcWindowItemArea.SetRectEmpty();
    m_nScrollingDirection = 0;
    m_dwUserData = 0;
    m_arrShownBeforeExpansion.clear();
    PrepareAnimation();
}

// Marks the whole open chain: this menu, its parents upward, then the sub-menu of the selected
// item downward. Only the selected item is followed, so a sub-menu open under another item is not
// marked here.
void CExtPopupMenuWnd::MarkChainClosing()
{
    m_bClosing = true;
    // The walk stops at the first parent already marked. That also ends the upward loop of the
    // recursive call below at once, because the sub-menu's parent is this menu and its flag is set
    // by then.
    for (CExtPopupMenuWnd* pParent = m_pWndParentMenu; pParent != nullptr && !pParent->m_bClosing;
         pParent = pParent->m_pWndParentMenu)
        pParent->m_bClosing = true;
    if (IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup())
    {
        CExtPopupMenuWnd* pSub = m_arrItems[m_nCurIndex].m_pWndChild;
        if (!pSub->m_bClosing)
            pSub->MarkChainClosing();
    }
}

// Searches forward from the item after nStart and wraps round, testing nStart itself last. With 5
// items and nStart 3 the order is 4, 0, 1, 2, 3; a negative nStart begins at item 0. An empty
// menu, or one with nothing selectable, gives -1.
int CExtPopupMenuWnd::FindFirstSelectableItem(int nStart) const
{
    const int nCount = ItemGetCount();
    for (int n = 1; n <= nCount; ++n)
    {
        const int i = ((nStart < 0 ? -1 : nStart) + n) % nCount;
        if (IsItemSelectable(i))
            return i;
    }
    return -1;
}

// An index out of range is simply not selectable, so callers may pass -1 or an index that went
// stale after the items changed.
bool CExtPopupMenuWnd::IsItemSelectable(int nIndex) const
{
    if (!IsIndexValid(nIndex))
        return false;
    const MENUITEMDATA& item = m_arrItems[nIndex];
    if (item.IsSeparator() || !item.IsDisplayed())
        return false;
    // A popup item is selectable unless it is greyed (its sub-menu then
    // never opens); a command item when it is enabled.
    if (item.IsPopup())
        return (item.m_nFlagsA & MENUITEMDATA::A_DISABLED_POPUP) == 0;
    return item.IsEnabled();
}

// Tells the receiver synchronously that an item is hovered, selected or unselected, and returns
// its answer in nBits. False means nothing was sent and nBits is untouched. The handler may run
// any code, even destroy this menu, so callers test the window again afterwards.
bool CExtPopupMenuWnd::SendItemCoveringNotification(int nIndex, int nKind, BYTE& nBits)
{
    if (!IsWnd(m_hWndCmdReceiver) || IsHelpMode() || IsCustomizeMode())
        return false;
    ItemCoveringNotification data;
    data.m_pPopup = this;
    data.m_nItemIndex = nIndex;
    data.m_nKind = nKind;
    // The bit is cleared on the way out, so if it is set on return the receiver has set it itself.
    data.m_nBits = static_cast<BYTE>(nBits & ~ItemCoveringNotification::SUPPRESS_TIPS);
    ::SendMessage(m_hWndCmdReceiver, g_nMsgItemCoveringNotification, reinterpret_cast<WPARAM>(&data), 0);
    nBits = data.m_nBits;
    return true;
}

namespace {

// The answer replaces the earlier one: an item whose handler leaves the bit clear also ends the
// suppression that a previous item asked for.
void StoreCoveringAnswer(BYTE& nLayoutFlags, BYTE nBits)
{
    if ((nBits & CExtPopupMenuWnd::ItemCoveringNotification::SUPPRESS_TIPS) != 0)
        nLayoutFlags |= CExtPopupMenuWnd::LAYOUT_COVERING;
    else
        nLayoutFlags &= static_cast<BYTE>(~CExtPopupMenuWnd::LAYOUT_COVERING);
}

// The status-bar prompt of the frame that owns the menu's receiver.
void ShowPrompt(HWND hWndReceiver, UINT nPromptId)
{
    if (!IsWnd(hWndReceiver))
        return;
    // The receiver may be a child such as a view or a bar, while the prompt message is meant for
    // the top-level window that holds it.
    HWND hWndFrame = ::GetAncestor(hWndReceiver, GA_ROOT);
    if (IsWnd(hWndFrame))
        ::SendMessage(hWndFrame, WM_SETMESSAGESTRING, nPromptId, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Showing

void CExtPopupMenuWnd::RecalcPosition(bool bMove)
{
    // Works out the origin from the alignment bits and the window size. DoTrack calls it with
    // bMove false because no window exists yet; with bMove true an existing window is moved,
    // resized and laid out again.
    m_nCombineAlign = COMBINED_NONE;
    int nCode = static_cast<int>(m_nTrackFlags & TPMX_ALIGN_MASK);
    CExtPopupMenuWnd* pTop = GetTopMenu();
    if (m_pWndParentMenu != nullptr && IsRightToLeft() && pTop != nullptr)
    {
        // In right-to-left layout the sub-menus of a menu that drops down or up open to the other
        // side. The new alignment is also written into m_nTrackFlags, so later reads of the flags
        // agree with the position chosen here.
        const int nTopCode = static_cast<int>(pTop->m_nTrackFlags & TPMX_ALIGN_MASK);
        if (nTopCode == TPMX_TOPALIGN || nTopCode == TPMX_BOTTOMALIGN)
        {
            nCode = TPMX_RIGHTALIGN;
            m_nTrackFlags = (m_nTrackFlags & ~static_cast<UINT>(TPMX_ALIGN_MASK)) | TPMX_RIGHTALIGN;
        }
    }
    CSize size;
    CalcWindowSize(size);
    m_ptWndOrigin = CalcOriginForAlignment(nCode, size);
    if (bMove && IsWnd(m_hWnd))
    {
        CRect rc;
        CalcWindowRect(rc);
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // The item rectangles must follow the new window size before the rows are noted as placed.
        RecalcLayout();
        NoteRowsPlaced();
    }
}

// Brings the system command items in line with the receiver window: enabled state from its styles
// and its minimized or maximized state, texts from its system menu. The results are also copied to
// the command manager. Without a receiver window the items stay as they are.
void CExtPopupMenuWnd::UpdateSystemCommandItems()
{
    HWND hWnd = m_hWndCmdReceiver;
    if (!IsWnd(hWnd))
        return;
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    const LONG_PTR nExStyle = ::GetWindowLongPtr(hWnd, GWL_EXSTYLE);
    const bool bMinimized = ::IsIconic(hWnd) != FALSE;
    const bool bMaximized = ::IsZoomed(hWnd) != FALSE;
    // FALSE asks for the window's current system menu without resetting it. The result is null for
    // a window without one, and each use below allows for that.
    HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(hWnd);
    for (MENUITEMDATA& item : m_arrItems)
    {
        if (item.IsSeparator() || item.IsPopup() || !IsSystemCommand(item.m_nCmdID))
            continue;
        const UINT nCmdID = item.m_nCmdID;
        // Commands that the switch does not name keep the state they already have.
        bool bEnabled = item.IsEnabled();
        switch (nCmdID)
        {
        case SC_SIZE:
        case SC_MOVE:
            bEnabled = !bMinimized && !bMaximized;
            break;
        case SC_MINIMIZE:
            bEnabled = (nStyle & WS_MINIMIZEBOX) != 0 && !bMinimized;
            break;
        case SC_MAXIMIZE:
            bEnabled = (nStyle & WS_MAXIMIZEBOX) != 0 && !bMaximized;
            break;
        case SC_CLOSE:
            // Without a system menu the close command stays enabled. If the menu exists but has no
            // close entry, GetMenuState returns -1, whose bits include the grey ones, so the item
            // is disabled.
            bEnabled = hSysMenu == nullptr ||
                       (::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
            break;
        case SC_RESTORE:
            // Restore needs both a window that has a minimize or maximize box and one that is
            // minimized or maximized now.
            bEnabled = (nStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 && (bMinimized || bMaximized);
            break;
        case SC_CONTEXTHELP:
            bEnabled = (nExStyle & WS_EX_CONTEXTHELP) != 0;
            break;
        default:
            break;
        }
        item.Enable(bEnabled);
        // The text of the system menu's item: one line, trimmed, the part
        // after the last tab is the accelerator.
        char sz[256] = {};
        // When the system menu has no text for the command, the item keeps its own text and
        // accelerator.
        if (hSysMenu != nullptr && ::GetMenuStringA(hSysMenu, nCmdID, sz, sizeof sz - 1, MF_BYCOMMAND) > 0)
        {
            CString sText(sz);
            sText.Remove('\r');
            sText.Remove('\n');
            sText.Trim();
            CString sAccel;
            // "&Close\tAlt+F4" splits into the text "&Close" and the accelerator "Alt+F4". Without
            // a tab the whole string is the text and the accelerator is emptied.
            const int nTab = sText.ReverseFind('\t');
            if (nTab >= 0)
            {
                sAccel = sText.Mid(nTab + 1);
                sText = sText.Left(nTab);
                sText.Trim();
                sAccel.Trim();
            }
            // An MDI child is closed with Ctrl+F4, since Alt+F4 closes the main window, so the
            // text from the system menu is overruled.
            if (nCmdID == SC_CLOSE && (nExStyle & WS_EX_MDICHILD) != 0)
                sAccel = "Ctrl+F4";
            item.SetText(sText);
            item.SetAccelText(sAccel);
            MENUITEMINFOA mii = {};
            mii.cbSize = sizeof mii;
            mii.fMask = MIIM_STATE;
            if (::GetMenuItemInfoA(hSysMenu, nCmdID, FALSE, &mii) && (mii.fState & MFS_DEFAULT) != 0)
                item.m_nFlagsC |= MENUITEMDATA::C_DEFAULT;
        }
        // The command item delivers the choice as WM_SYSCOMMAND.
        if (sProfile != nullptr)
        {
            // The command is looked up first and allocated only when the profile lacks it, so
            // showing the menu repeatedly reuses the same entry.
            CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, nCmdID);
            if (pCmd == nullptr)
                pCmd = g_CmdManager->AllocCommand(sProfile, nCmdID);
            if (pCmd != nullptr)
            {
                pCmd->m_sMenuText = item.m_sItemText;
                pCmd->m_sAccelText = item.m_sAccelText;
                pCmd->Enable(bEnabled);
            }
        }
    }
}

// Prepares and shows the menu, then returns without waiting for a choice. False means that the
// owner cancelled, no position or window could be had, or the window was destroyed on the way.
// Several steps send messages whose handlers may close the menu, which is why the window is tested
// again and again.
bool CExtPopupMenuWnd::DoTrack(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude, LPVOID pCookie,
                               pCbPaintCombinedContent pCallback, bool bCookieIsObject)
{
    // 1.
    m_bClosing = false;
    PumpPaintMessages();
    POINT ptCursor = {0, 0};
    const bool bCursor = ::GetCursorPos(&ptCursor) != FALSE;
    m_ptStartMousePos = ptCursor;
    m_ptStartMousePosSkip = ptCursor;
    // Either condition makes this the top of its chain: a menu marked as top level, or one that no
    // parent opened.
    const bool bTop = IsTopLevel() || m_pWndParentMenu == nullptr;
    m_bBtnDownAtStart = false;
    m_hWndPressMenu = nullptr;
    m_bPressUnsettled = false;
    // A button held (physically) as the menu comes up.
    if (bTop && ((::GetAsyncKeyState(VK_LBUTTON) | ::GetAsyncKeyState(VK_RBUTTON)) & 0x8000) != 0)
    {
        m_bBtnDownAtStart = true;
        m_ptBtnDownAtStart = ptCursor;
    }
    // 2.
    const bool bShowAll = !g_bMenuExpanding || (nTrackFlags & TPMX_NO_HIDE_RARELY) != 0;
    // The same object may be shown again, so a window left from an earlier showing goes before any
    // state is rebuilt.
    if (IsWnd(m_hWnd))
        DestroyWindow();
    // 3. The owner may change or cancel the menu.
    const bool bCustomize = (nTrackFlags & TPMX_CUSTOMIZE_MODE) != 0 || IsCustomizeMode();
    // While menus are being customized the receiver is not asked, so it can neither change nor
    // cancel the menu being edited.
    if (!bCustomize && IsWnd(m_hWndCmdReceiver))
    {
        MsgPrepareMenuData data;
        data.m_pPopup = this;
        // The first message goes out once per chain, for its top menu. The second one below goes
        // out for each level, because SelectItem opens a sub-menu through its own DoTrack.
        if (SiteGetTopMenu() == this || m_pWndParentMenu == nullptr)
        {
            ::SendMessage(m_hWndCmdReceiver, g_nMsgPrepareMenu, reinterpret_cast<WPARAM>(&data),
                          reinterpret_cast<LPARAM>(this));
            if ((data.m_nBits & MsgPrepareMenuData::CANCEL) != 0)
                return false;
            if ((data.m_nBits & MsgPrepareMenuData::MENU_CHANGED) != 0)
                RecalcContentSize();
        }
        // The receiver is tested again because its handler for the first message may have
        // destroyed it.
        if (IsWnd(m_hWndCmdReceiver))
        {
            // Starting from fresh bits keeps a MENU_CHANGED answer to the first message from being
            // counted a second time.
            data.m_nBits = MsgPrepareMenuData::ONE_LEVEL;
            ::SendMessage(m_hWndCmdReceiver, g_nMsgPrepareOneMenuLevel, reinterpret_cast<WPARAM>(&data),
                          reinterpret_cast<LPARAM>(this));
            if ((data.m_nBits & MsgPrepareMenuData::CANCEL) != 0)
                return false;
            if ((data.m_nBits & MsgPrepareMenuData::MENU_CHANGED) != 0)
                RecalcContentSize();
        }
    }
    // 4.
    if (!bCustomize)
        UpdateSystemCommandItems();
    // 5.
    const BYTE nKeepLayout = static_cast<BYTE>(m_nLayoutFlags & (LAYOUT_TOP_LEVEL | LAYOUT_HIDDEN_ITEMS));
    // Read before ResetLayoutState, which sets m_nTrackFlags to zero.
    const UINT nOldFlags = m_nTrackFlags;
    ResetLayoutState();
    m_nLayoutFlags |= nKeepLayout;
    SetCombinedPainting(pCookie, pCallback, bCookieIsObject);
    // The row layout and palette bits belong to the menu rather than to one showing, so they are
    // carried over even when the caller does not pass them.
    m_nTrackFlags = nTrackFlags | (nOldFlags & (TPMX_ROW_LAYOUT | TPMX_PALETTE));
    // 6. Expanded state.
    const bool bParentExpanded =
        m_pWndParentMenu != nullptr && (m_pWndParentMenu->m_nLayoutFlags & LAYOUT_EXPANDED) != 0;
    if ((bTop && bShowAll) || (!bTop && bParentExpanded))
    {
        // A top menu expands by its own settings, a sub-menu follows its parent. Once expanded,
        // nothing counts as hidden, so the auto-expand timer at the end is not started.
        m_nLayoutFlags |= LAYOUT_EXPANDED;
        m_nLayoutFlags &= static_cast<BYTE>(~LAYOUT_HIDDEN_ITEMS);
    }
    RecalcContentSize();
    // 7. The exclusion rectangle and the point.
    if ((x < -32000 || y < -32000) && (m_nTrackFlags & TPMX_RIBBON_MODE) == 0)
    {
        // Coordinates below -32000 ask for the pointer's position, except in ribbon mode, where
        // they are used as given. The position was read at the start, before the owner's handlers
        // ran.
        if (!bCursor)
            return false;
        x = ptCursor.x;
        y = ptCursor.y;
    }
    m_ptTrack = CPoint(x, y);
    // Without a rectangle from the caller a small square round the point is kept free: for (100,
    // 200) it runs from (97, 197) to (103, 203). Only a rectangle from the caller can lead to
    // joining below.
    CRect rcExclude = pRectExclude != nullptr ? CRect(*pRectExclude) : CRect(x - 3, y - 3, x + 3, y + 3);
    // 8. Joining: always with TPMX_COMBINE_ANY_SIDE, where the theme joins
    //    menus to their buttons with TPMX_COMBINE_DEFAULT.
    bool bCombined = false;
    if (pRectExclude != nullptr && (m_nTrackFlags & TPMX_COMBINE_ANY_SIDE) != 0)
        bCombined = true;
    else if (pRectExclude != nullptr && (m_nTrackFlags & TPMX_COMBINE_DEFAULT) != 0)
    {
        CExtPaintManager* pPM = PaintManagerOf(this);
        bCombined = pPM != nullptr && pPM->IsMenuCombinedAreaAllowed();
    }

    SetExcludeArea(&rcExclude, bCombined);
    // 9. The origin.
    RecalcPosition(false);
    // 10. The window.
    if (!CreatePopupWindow(m_hWndCmdReceiver))
        return false;
    if ((m_nTrackFlags & TPMX_SELECT_ANY) != 0)
    {
        // The first item is selected while the window is still hidden, without repainting and
        // without opening its sub-menu.
        const int nFirst = FindFirstSelectableItem();
        if (nFirst >= 0)
            SelectItem(nFirst, false, false);
        if (!IsWnd(m_hWnd))
            return false;
    }
    // 11. The opening animation.
    int nAnimation = g_nDefAnimationType;
    // Forced or customized menus appear complete at once, whatever the program's default animation
    // is.
    if ((m_nTrackFlags & TPMX_FORCE_NO_ANIMATION) != 0 || bCustomize)
        nAnimation = __AT_CONTENT_DISPLAY;
    m_nAnimationType = nAnimation;
    SetPendingSoundEvent(CExtSoundPlayer::SOUND_MENU_POPUP);
    StartAnimation();
    if (!IsWnd(m_hWnd))
        return false;
    // If no animation type is left after the start, the menu is started once more as a plain
    // content display.
    if (m_nAnimationType == __AT_NONE)
    {
        m_nAnimationType = __AT_CONTENT_DISPLAY;
        StartAnimation();
    }
    // 12. The region of a combined menu; a fading menu starts transparent.
    if (m_rgnWnd.GetSafeHandle() != nullptr)
    {
        // After a successful SetWindowRgn the system owns the region, so a copy is handed over and
        // detached. m_rgnWnd stays with the menu, and on failure the copy is deleted by its
        // destructor.
        CRgn rgnCopy;
        if (rgnCopy.CopyRgn(&m_rgnWnd) != ERROR && ::SetWindowRgn(m_hWnd, rgnCopy, FALSE))
            rgnCopy.Detach();
    }
    // A composed desktop: what lies under the window now is the first
    // frame's background of the opening animation.
    m_bmpScreenCapture.DeleteObject();
    // This has to happen before the window is shown below, otherwise the capture would contain the
    // menu itself.
    if (g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_DWM.IsCompositionEnabled())
        CaptureScreenUnderWindow();
    const bool bLayered = (::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0 &&
                          g_PaintManager.m_pfnSetLayeredWindowAttributes != nullptr;
    if (bLayered)
        g_PaintManager.m_pfnSetLayeredWindowAttributes(m_hWnd, 0, 1, LWA_ALPHA);
    // 13.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // The window was created with alpha 0 and shown with alpha 1; only now, once it is on the
    // screen, does it become opaque.
    if (bLayered)
        g_PaintManager.m_pfnSetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    // Showing a window sends messages of its own, and their handlers may have closed the menu.
    if (!IsWnd(m_hWnd))
        return false;
    // The rows are where the pointer may find them from now on.
    NoteRowsPlaced();
    // 14.
    if (!bCustomize)
        ActivateMenu();
    else
        RegisterCustomizeDropTarget();
    // 15.
    if (bTop && !bShowAll && (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0 && (m_nLayoutFlags & LAYOUT_EXPANDED) == 0)
        ::SetTimer(m_hWnd, ID_TIMER_AUTO_EXPAND, AUTO_EXPAND_MS, nullptr);
    // The last test covers activation, which may also have ended the menu.
    return IsWnd(m_hWnd);
}

// Copies the screen area of the window into m_bmpScreenCapture. The member must be empty on entry,
// since Attach takes a handle only into an empty object; DoTrack deletes the old bitmap just
// before. If a GDI call fails to give a handle, the member stays empty.
void CExtPopupMenuWnd::CaptureScreenUnderWindow()
{
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return;
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HDC hMem = hBitmap != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
    if (hMem != nullptr)
    {
        // The bitmap is selected out of the memory DC again before the DC is deleted and the
        // bitmap passed on.
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::BitBlt(hMem, 0, 0, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        // From here the member owns the bitmap; in the branch below nobody has taken it, so it is
        // deleted there.
        m_bmpScreenCapture.Attach(hBitmap);
    }
    else if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    ::ReleaseDC(nullptr, hScreen);
}

// Creates the hidden window of the menu at the origin already worked out by RecalcPosition. It
// returns false for an empty rectangle or when creation fails; DoTrack shows the window later.
bool CExtPopupMenuWnd::CreatePopupWindow(HWND hWndParent)
{
    bool bHasInplace = false;
    for (MENUITEMDATA& item : m_arrItems)
        if (item.IsInplaceEdit())
        {
            // Pointers from an earlier showing are dropped here, because the edit windows are
            // created anew at the end of this function.
            item.m_pInplaceEditWnd = nullptr;
            bHasInplace = true;
        }
    if (bHasInplace || IsRowLayout())
        RecalcContentSize();
    CRect rc;
    CalcWindowRect(rc);
    if (rc.IsRectEmpty())
        return false;
    LPCTSTR sClass =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_GLOBALCLASS, ::LoadCursor(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    const bool bLayeredAvailable = g_PaintManager.m_pfnSetLayeredWindowAttributes != nullptr;
    DWORD dwExStyle = 0;
    if (!IsCustomizeMode())
    {
        dwExStyle |= WS_EX_TOPMOST;
        // IsCloseFadeEnabled is true only when SetLayeredWindowAttributes was found. The layered
        // style therefore implies that the function pointer used further down is not null.
        if (IsCloseFadeEnabled())
            dwExStyle |= WS_EX_LAYERED;
        if (bLayeredAvailable)
            dwExStyle |= WS_EX_NOINHERITLAYOUT;
    }
    // A popup window is owned by a top-level window, so the receiver is replaced by its root.
    if (IsWnd(hWndParent))
        hWndParent = ::GetAncestor(hWndParent, GA_ROOT);
    if (IsWnd(hWndParent))
        ::SendMessageA(hWndParent, g_nMsgPrepareDesktopBk, reinterpret_cast<WPARAM>(this), 0);
    if (!CreateEx(dwExStyle, sClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc.left, rc.top, rc.Width(),
                  rc.Height(), hWndParent, nullptr))
        return false;
    const LONG_PTR nEx = ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE);
    // The menu places its rows itself, so mirrored coordinates are switched off if the window
    // still got that style.
    if ((nEx & WS_EX_LAYOUTRTL) != 0)
        ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, nEx & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL));
    // A fading window starts fully transparent; DoTrack raises the alpha when it shows the window.
    if ((dwExStyle & WS_EX_LAYERED) != 0)
        g_PaintManager.m_pfnSetLayeredWindowAttributes(m_hWnd, 0, 0, LWA_ALPHA);
    // Ribbon mode menus are measured once more now that the window exists, and the layout after it
    // uses the new sizes.
    if (IsRibbonModeMenu())
        RecalcContentSize();
    RecalcLayout();
    if (!IsHelpMode())
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // 7.
    CreateInplaceEditWindows();
    return IsWnd(m_hWnd);
}

// ---------------------------------------------------------------------------
// Answers to the popup base

bool CExtPopupMenuWnd::IsCloseFadeEnabled()
{
    // Decides whether the menu fades when it closes. The system must support layered windows, the
    // fade must have steps and a step time, and no focus tracking may be active. After that the
    // flags of the top menu decide for the whole chain.
    if (IsFocusTrackingActive() || !g_PaintManager.m_bOsWin2000Plus ||
        g_PaintManager.m_pfnSetLayeredWindowAttributes == nullptr || m_nFadeOutStepCount <= 0 ||
        m_nFadeOutStepTime <= 0)
        return false;
    CExtPopupMenuWnd* pTop = this;
    while (pTop->m_pWndParentMenu != nullptr)
        pTop = pTop->m_pWndParentMenu;
    if ((pTop->m_nTrackFlags & TPMX_NO_FADE_OUT) != 0)
        return false;
    // The ribbon is asked only when one is installed and the bar notified of the closing still has
    // a window.
    if (CExtServices::Installed<CExtPopupMenuRibbonServices>() != nullptr && IsWnd(m_hWndNotifyMenuClosed) &&
        CExtServices::Installed<CExtPopupMenuRibbonServices>()->IsRibbonPageWithoutFade(m_hWndNotifyMenuClosed))
        return false;
    if ((pTop->m_nTrackFlags & TPMX_RIBBON_MODE) != 0)
        return true;
    // Without ribbon mode the question passes up the parents, and a menu with no parent answers
    // false.
    return m_pWndParentMenu != nullptr && m_pWndParentMenu->IsCloseFadeEnabled();
}

LPVOID CExtPopupMenuWnd::GetCookieObject()
{
    return CExtPopupBaseWnd::GetCookieObject();
}

// Before the animation starts, the pending hover choice is dropped and the tips are hidden, so
// neither acts on rows that are still appearing. A customized menu goes straight to the base.
void CExtPopupMenuWnd::StartAnimation()
{
    if (IsCustomizeMode())
    {
        CExtPopupBaseWnd::StartAnimation();
        return;
    }
    SetHoverItem(-1);
    HideTipWindows(false);
    CExtPopupBaseWnd::StartAnimation();
    // The base may finish the animation within the call, as with an immediate display. In that
    // case no lock is left behind; otherwise this menu holds it until OnAnimationFinished.
    SiteSetLockingMenu(IsAnimationFinished() ? nullptr : this);
}

void CExtPopupMenuWnd::AdjustAnimationType(int& nAnimationType)
{
    if (IsRibbonModeMenu())
        nAnimationType = __AT_CONTENT_DISPLAY;
}

void CExtPopupMenuWnd::OnAnimationFinished()
{
    CExtPopupBaseWnd::OnAnimationFinished();
    NoteRowsShown();
    // Only the menu's own lock is released, since another menu may have begun its animation in the
    // meantime.
    if (SiteGetLockingMenu() == this)
        SiteSetLockingMenu(nullptr);
    if (!IsWnd(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    ActivateMenu();
    // The shadow window follows the finished menu rather than the animation, and is created only
    // if there is none yet.
    if (UsesLayeredShadow() && m_ctrlShadow.GetSafeHwnd() == nullptr)
    {
        CExtPaintManager* pPM = GetPaintManager();
        const int nSize = pPM != nullptr ? pPM->GetPopupShadowSize() : 0;
        if (nSize > 0)
            m_ctrlShadow.Create(m_hWnd, nSize);
    }
}

// The track flag can only switch the shadow off; without it the base decides.
bool CExtPopupMenuWnd::UsesPaintedShadow()
{
    return (m_nTrackFlags & TPMX_NO_SHADOWS) == 0 && CExtPopupBaseWnd::UsesPaintedShadow();
}

bool CExtPopupMenuWnd::UsesLayeredShadow()
{
    return (m_nTrackFlags & TPMX_NO_LAYERED_SHADOW) == 0 && CExtPopupBaseWnd::UsesLayeredShadow();
}

// ---------------------------------------------------------------------------
// Selection

void CExtPopupMenuWnd::SelectItem(int nIndex, bool bOpenSubmenu, bool bRepaint, bool bSelectFirstInSubmenu,
                                  bool bKeepOtherSubmenus)
{
    // Selecting the current item again skips the deselection and the notification but still runs
    // the later steps. A first call can thus select an item quietly and a second one open its
    // sub-menu.
    ItemFocusTracker_t focusTracker(this);
    // 1.
    if (nIndex != m_nCurIndex)
    {
        // bKeepOtherSubmenus becomes the delayed close: the old item's sub-menu then goes after a
        // timer instead of at once.
        DeselectCurrentItem(false, true, bKeepOtherSubmenus);
        if (!IsWnd(m_hWnd))
            return;
        m_nCurIndex = nIndex;
        // A negative index is a plain request to clear the selection, which is done by now.
        if (nIndex < 0)
            return;
        BYTE nBits = static_cast<BYTE>((bOpenSubmenu ? ItemCoveringNotification::OPEN_SUBMENU : 0) |
                                       (bSelectFirstInSubmenu ? ItemCoveringNotification::SELECT_FIRST : 0));
        if (SendItemCoveringNotification(nIndex, ItemCoveringNotification::ICN_SELECTED, nBits))
            StoreCoveringAnswer(m_nLayoutFlags, nBits);
        if (!IsWnd(m_hWnd))
            return;
    }
    if (!IsIndexValid(nIndex))
        return;
    // 2. Other open sub-menus close at once.
    if (!bKeepOtherSubmenus && bOpenSubmenu)
    {
        // This catches sub-menus that an earlier delayed close left open, not just the one of the
        // previous item.
        for (int i = 0; i < ItemGetCount(); ++i)
        {
            if (i == nIndex || !m_arrItems[i].IsPopup())
                continue;
            CExtPopupMenuWnd* pSub = m_arrItems[i].m_pWndChild;
            if (IsWnd(pSub->m_hWnd))
                pSub->CloseMenu(false);
        }
        ::KillTimer(m_hWnd, ID_TIMER_HOVER_SELECT);
        if (!IsWnd(m_hWnd))
            return;
    }
    // 3. The selected look, scrolled into view.
    MENUITEMDATA& item = m_arrItems[nIndex];
    const bool bSelectable = IsItemSelectable(nIndex);
    if (bSelectable)
    {
        item.m_nFlagsA |= MENUITEMDATA::A_SELECTED;
        if ((m_nLayoutFlags & LAYOUT_SCROLLING) != 0)
        {
            const int nOffsetBefore = m_nDyScrollOffset;
            CRect rcItem;
            GetItemRect(nIndex, rcItem, true);
            // The visible band runs between the scroll buttons, where they exist, and ends above
            // the expand button. An item hidden behind one of them counts as out of view.
            const int nTop = m_rcScrollTop.IsRectEmpty() ? m_rcItemArea.top : m_rcScrollTop.bottom;
            int nBottom = m_rcScrollBottom.IsRectEmpty() ? m_rcItemArea.bottom : m_rcScrollBottom.top;
            if (!m_rcExpandBtn.IsRectEmpty())
                nBottom = std::min(nBottom, static_cast<int>(m_rcExpandBtn.top));
            // The offset is zero or negative. If the band ends at 200 and the item at 230, an
            // offset of 0 becomes -30; an item starting 15 above the band raises the offset by 15.
            if (rcItem.bottom > nBottom)
                m_nDyScrollOffset -= rcItem.bottom - nBottom;
            else if (rcItem.top < nTop)
                m_nDyScrollOffset += nTop - rcItem.top;
            // Keeps the offset between the scroll limit and 0: with a limit of -20 the -30 above
            // ends as -20.
            m_nDyScrollOffset = std::min(0, std::max(m_nDyScrollOffset, CalcMaxScrollOffset()));
            ResetItemRects();
            if (m_nDyScrollOffset != nOffsetBefore)
                NoteRowsPlaced();
        }
    }
    // 4. The prompt in the status bar.
    ShowPrompt(m_hWndCmdReceiver, PromptIdOf(item, bSelectable));
    if (!IsWnd(m_hWnd))
        return;
    // 5.
    if (bRepaint && ::IsWindowVisible(m_hWnd))
    {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }
    // 6. The sub-menu.
    bool bOpened = false;
    if (bOpenSubmenu && item.IsPopup() && bSelectable &&
        (item.m_pInplaceEditWnd == nullptr || !::IsWindowVisible(item.m_pInplaceEditWnd->GetSafeHwnd())))
    {
        CExtPopupMenuWnd* pSub = item.m_pWndChild;
        // A sub-menu that already has a window is reused and shown without activation, not tracked
        // afresh.
        if (IsWnd(pSub->m_hWnd))
        {
            if (!::IsWindowVisible(pSub->m_hWnd))
                ::ShowWindow(pSub->m_hWnd, SW_SHOWNA);
            bOpened = true;
        }
        else if (pSub->CanOpenAsSubMenu())
        {
            UINT nFlags = (item.m_nFlagsA & MENUITEMDATA::A_CHILD_COMBINE) != 0 ? TPMX_COMBINE_DEFAULT : 0;
            // The sub-menu inherits only these flags. Alignment and selection flags of this menu
            // are not passed on.
            nFlags |= m_nTrackFlags & (TPMX_NO_LAYERED_SHADOW | TPMX_RIBBON_MODE | TPMX_NO_SHADOWS | TPMX_NO_CMD_UI |
                                       TPMX_NO_WM_COMMAND);
            // The item's rectangle in screen coordinates is the area the sub-menu must keep free,
            // and its top right corner is the starting point.
            CRect rcItem;
            GetItemRect(nIndex, rcItem, true);
            ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcItem.left));
            ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcItem.right));
            // Must be set before DoTrack, which uses the parent to tell a sub-menu from a top menu
            // and to take over the expanded state.
            pSub->m_pWndParentMenu = this;
            // A sub-menu with a receiver of its own keeps it.
            if (pSub->m_hWndCmdReceiver == nullptr)
                pSub->m_hWndCmdReceiver = m_hWndCmdReceiver;
            bOpened = pSub->DoTrack(nFlags, rcItem.right, rcItem.top, &rcItem,
                                    reinterpret_cast<LPVOID>(static_cast<INT_PTR>(nIndex)));
            // Opening the sub-menu sends messages to the receiver, whose handler may have closed
            // this menu, so no member is used before this test.
            if (!IsWnd(m_hWnd))
                return;
        }
        if (bOpened && bSelectFirstInSubmenu)
        {
            const int nFirst = pSub->FindFirstSelectableItem();
            // Passing false for the sub-menu argument stops the selection here, so deeper levels
            // do not open in a cascade.
            if (nFirst >= 0)
                pSub->SelectItem(nFirst, false);
        }
    }
    // 7.
    if (!IsWnd(m_hWnd))
        return;
    ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
    // The waiting time for auto-expansion starts again with each selection, but not while a
    // sub-menu is open.
    if (!bOpened && IsTopLevel() && (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0 &&
        (m_nLayoutFlags & LAYOUT_EXPANDED) == 0)
        ::SetTimer(m_hWnd, ID_TIMER_AUTO_EXPAND, AUTO_EXPAND_MS, nullptr);
}

// Clears the selection, hides an in-place editor, tells the receiver and closes the item's
// sub-menu, at once or after a delay. With nothing selected it only hides the tips and sets the
// index to -1.
void CExtPopupMenuWnd::DeselectCurrentItem(bool bRepaint, bool bHideTips, bool bDelayedSubmenuClose)
{
    ItemFocusTracker_t focusTracker(this);
    if (!IsCustomizeMode() && bHideTips)
        HideTipWindows(false);
    const int nOld = m_nCurIndex;
    if (!IsIndexValid(nOld))
    {
        m_nCurIndex = -1;
        return;
    }
    MENUITEMDATA& item = m_arrItems[nOld];
    if (IsWnd(m_hWnd))
    {
        CRect rcItem;
        GetItemRect(nOld, rcItem, true);
        ::InvalidateRect(m_hWnd, &rcItem, FALSE);
    }
    if (item.IsInplaceEdit())
    {
        item.m_sInplaceEditText.Empty();
        if (item.m_pInplaceEditWnd != nullptr && ::IsWindowVisible(item.m_pInplaceEditWnd->GetSafeHwnd()))
            item.m_pInplaceEditWnd->ShowWindow(SW_HIDE);
    }
    item.m_nFlagsA &= static_cast<BYTE>(~MENUITEMDATA::A_SELECTED);
    // The state is already cleared when the receiver is told, so a handler that selects something
    // else does not have its choice overwritten here.
    m_nCurIndex = -1;
    BYTE nBits = 0;
    if (SendItemCoveringNotification(nOld, ItemCoveringNotification::ICN_UNSELECTED, nBits))
        StoreCoveringAnswer(m_nLayoutFlags, nBits);
    if (!IsWnd(m_hWnd))
        return;
    // The item is looked up again by index, because the receiver may have changed the items and
    // the reference taken above could then be stale.
    if (IsIndexValid(nOld) && m_arrItems[nOld].IsPopup())
    {
        CExtPopupMenuWnd* pSub = m_arrItems[nOld].m_pWndChild;
        if (IsWnd(pSub->m_hWnd))
        {
            // LAYOUT_DELAYED_CLOSE marks a timer already running. A second request leaves that
            // timer alone, so repeated calls cannot put the closing off.
            if (bDelayedSubmenuClose && (pSub->m_nLayoutFlags & LAYOUT_DELAYED_CLOSE) == 0)
            {
                pSub->m_nLayoutFlags |= LAYOUT_DELAYED_CLOSE;
                ::SetTimer(pSub->m_hWnd, ID_TIMER_DELAYED_CLOSE, DELAYED_CLOSE_MS, nullptr);
            }
            else if (!bDelayedSubmenuClose)
                pSub->CloseMenu(false);
        }
    }
    if (!IsWnd(m_hWnd))
        return;
    ShowPrompt(m_hWndCmdReceiver, AFX_IDS_IDLEMESSAGE);
    if (bRepaint && ::IsWindowVisible(m_hWnd))
        ::UpdateWindow(m_hWnd);
    // Leaving an item ends the typing of key tips: the labels go (the next
    // activation of the menu shows them again).
    ShowKeyTips(false);
    ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
}

// Handles the pointer reaching an item. If the item's sub-menu is already open the switch is
// immediate and pbSwitched reports true; otherwise the item is only remembered and a timer
// started. A negative index cancels the waiting.
void CExtPopupMenuWnd::SetHoverItem(int nIndex, bool* pbSwitched)
{
    ItemFocusTracker_t focusTracker(this);
    if (pbSwitched != nullptr)
        *pbSwitched = false;
    if (IsIndexValid(nIndex) && m_arrItems[nIndex].IsPopup() && IsWnd(m_arrItems[nIndex].m_pWndChild->m_hWnd))
    {
        // Back to an open sub-menu: at once, without the hover delay.
        CExtPopupMenuWnd* pSub = m_arrItems[nIndex].m_pWndChild;
        for (int i = 0; i < ItemGetCount(); ++i)
        {
            if (i == nIndex || !m_arrItems[i].IsPopup())
                continue;
            CExtPopupMenuWnd* pOther = m_arrItems[i].m_pWndChild;
            if (IsWnd(pOther->m_hWnd))
                pOther->CloseMenu(false);
        }
        // The pointer may have left this item earlier and started the delayed close; returning to
        // it calls that off.
        pSub->m_nLayoutFlags &= static_cast<BYTE>(~LAYOUT_DELAYED_CLOSE);
        ::KillTimer(pSub->m_hWnd, ID_TIMER_DELAYED_CLOSE);
        // The sub-menu goes back to no selection, and anything open below it closes without delay.
        pSub->DeselectCurrentItem(true, false, false);
        if (IsWnd(pSub->m_hWnd))
        {
            ::InvalidateRect(pSub->m_hWnd, nullptr, FALSE);
            pSub->ActivateMenu();
        }
        m_nDelayedFocusItemIndex = -1;
        if (IsWnd(m_hWnd))
            ::KillTimer(m_hWnd, ID_TIMER_EXPAND_BUTTON);
        // The selection moves by changing flag and index directly, so on this path the receiver
        // gets no selected or unselected notification from this menu.
        if (IsIndexValid(m_nCurIndex) && m_nCurIndex != nIndex)
            m_arrItems[m_nCurIndex].m_nFlagsA &= static_cast<BYTE>(~MENUITEMDATA::A_SELECTED);
        m_arrItems[nIndex].m_nFlagsA |= MENUITEMDATA::A_SELECTED;
        m_nCurIndex = nIndex;
        if (IsWnd(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        if (pbSwitched != nullptr)
            *pbSwitched = true;
        return;
    }
    if (nIndex != m_nDelayedFocusItemIndex && m_nDelayedFocusItemIndex >= 0 && IsWnd(m_hWnd))
        ::KillTimer(m_hWnd, ID_TIMER_HOVER_SELECT);
    if (nIndex < 0)
    {
        m_nDelayedFocusItemIndex = -1;
        return;
    }
    // Further mouse moves over the same item leave the running timer alone; restarting it would
    // delay the selection for as long as the pointer moves.
    if (nIndex == m_nDelayedFocusItemIndex)
        return;
    m_nDelayedFocusItemIndex = nIndex;
    BYTE nBits = 0;
    if (SendItemCoveringNotification(nIndex, ItemCoveringNotification::ICN_HOVER, nBits))
        StoreCoveringAnswer(m_nLayoutFlags, nBits);
    // The hover notification may have closed the menu, and the timers below need its window.
    if (!IsWnd(m_hWnd))
        return;
    ::KillTimer(m_hWnd, ID_TIMER_AUTO_EXPAND);
    ::SetTimer(m_hWnd, ID_TIMER_HOVER_SELECT, HOVER_SELECT_MS, nullptr);
}
