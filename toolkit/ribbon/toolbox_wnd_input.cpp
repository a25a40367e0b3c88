// CExtToolBoxWnd: the keyboard, the mouse wheel, the two scroll buttons with
// their auto-repeat, the mouse buttons, hover tracking with tool tips and the
// content-expansion popup, and the window procedure that routes them.
#include "toolkit/ribbon/toolbox_wnd.h"

#include "toolkit/base/registered_message.h"

#include <algorithm>

using TBItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

namespace {

// The halves are read as signed, because a captured mouse reports points left of or above the
// client area as negative: a low word of 0xFFFB is -5, where LOWORD alone would give 65531.
CPoint ToolBoxPointOf(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Null handles never match. Without these tests a popup that is not created and a focus change to
// no window, both null, would compare equal.
bool ToolBoxIsSameOrChild(HWND hWndParent, HWND hWnd)
{
    return hWndParent != nullptr && hWnd != nullptr && (hWnd == hWndParent || ::IsChild(hWndParent, hWnd));
}

} // namespace

// ---- keyboard ----------------------------------------------------------------------------------

TBItem* CExtToolBoxWnd::SelectNextGroup(bool bPrevious)
{
    TBItem* pGroup = nullptr;
    if (m_pItemActiveGroup != nullptr)
        pGroup = m_pItemActiveGroup->ItemGetNext(REL_SIBLING, bPrevious ? -1 : 1, true);
    else
        pGroup = m_pItemRoot->ItemGetNext(REL_FIRST_CHILD, 0, true);
    if (pGroup == nullptr)
        return m_pItemActiveGroup;
    // WM_CANCELMODE is the common reset, handled by HandleCancelMode: it ends renaming, hover, a
    // press and scroll button tracking before the groups move.
    SendMessage(WM_CANCELMODE);
    if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0)
    {
        // Tree mode keeps one group open here: all collapse, then the target expands. Both calls
        // skip the redraw, which is left to the ItemSelect below.
        ItemExpandAll(EXPAND_COLLAPSE, false, false);
        ItemExpand(pGroup, EXPAND_EXPAND, false, false);
    }
    ItemSelect(pGroup, true, true);
    OnSelectionChanged(nullptr, pGroup);
    return m_pItemActiveGroup;
}

// Unlike SelectNextGroup, this leaves the expansion of groups alone in tree mode. Reaching the
// group that is already active sends no notification.
TBItem* CExtToolBoxWnd::SelectEdgeGroup(bool bFirst)
{
    TBItem* pGroup = m_pItemRoot->ItemGetNext(bFirst ? REL_FIRST_CHILD : REL_LAST_CHILD, 0, true);
    if (pGroup != nullptr && pGroup != m_pItemActiveGroup)
    {
        SendMessage(WM_CANCELMODE);
        ItemSelect(pGroup, true, true);
        OnSelectionChanged(nullptr, pGroup);
    }
    return m_pItemActiveGroup;
}

// The three steps that end a keyboard move: the target's group becomes the
// active group (without the switch steps), the target is selected and shown.
static TBItem* ToolBoxFinishMove(CExtToolBoxWnd* pWnd, TBItem* pStart, TBItem* pTarget)
{
    // Null means that the move found no target, such as a row step with no row beyond; the
    // selection then stays as it is and nobody is notified.
    if (pTarget == nullptr)
        return nullptr;
    if (pTarget->m_pParent != pWnd->ItemGetActiveGroup())
    {
        pWnd->ItemSelect(pTarget->m_pParent, false, false);
        // With TBWS_CROSS_GROUPS the item that the move left in the old group loses its selection
        // explicitly.
        if ((pWnd->GetToolBoxWndStyle() & CExtToolBoxWnd::TBWS_CROSS_GROUPS) != 0 && pStart != nullptr)
            pStart->ModifyState(0, CExtToolBoxWnd::ITEM_SELECTED);
    }
    // A target equal to the start item also passes through here, so a move against the end of a
    // group still updates the window and calls OnSelectionChanged.
    pTarget->ModifyState(CExtToolBoxWnd::ITEM_SELECTED);
    pWnd->UpdateToolBoxWnd(true, true);
    pWnd->OnSelectionChanged(nullptr, pTarget);
    return pTarget;
}

// Steps the selection of the active group by one item or, for a vertical move in an icon grid, by
// one row. The two refuse flags let a key work in one kind of group only: the left and right keys
// pass bRefuseInListGroups, so they act in icon grids alone. Null means that no move was made.
TBItem* CExtToolBoxWnd::MoveSelection(bool bPrevious, bool bVertical, bool bRefuseInIconGroups,
                                      bool bRefuseInListGroups)
{
    if (bRefuseInIconGroups && bRefuseInListGroups)
        return nullptr;
    if (m_pItemActiveGroup == nullptr)
        SelectNextGroup(false);
    if (m_pItemActiveGroup == nullptr)
        return nullptr;
    // With nothing selected the step counts from the first visible child. An active group without
    // visible children ends the move.
    TBItem* pStart = m_pItemActiveGroup->GetSelectedChild();
    if (pStart == nullptr)
        pStart = m_pItemActiveGroup->ItemGetNext(REL_FIRST_CHILD, 0, true);
    if (pStart == nullptr)
        return nullptr;
    TBItem* pTarget = nullptr;
    if ((m_pItemActiveGroup->m_dwState & ITEM_LIST) == 0)
    {
        if (bRefuseInIconGroups)
            return nullptr;
        // A row step without a result stays null and does nothing, whereas a sibling step without
        // one falls back to the start item.
        if (bVertical)
            pTarget = pStart->ItemGetNext(REL_ROW, bPrevious ? -1 : 1, true);
        else
        {
            pTarget = pStart->ItemGetNext(REL_SIBLING, bPrevious ? -1 : 1, true);
            if (pTarget == nullptr)
                pTarget = pStart;
        }
    }
    else
    {
        if (bRefuseInListGroups)
            return nullptr;
        pTarget = pStart->ItemGetNext(REL_SIBLING, bPrevious ? -1 : 1, true);
        if (pTarget == nullptr)
            pTarget = pStart;
    }
    return ToolBoxFinishMove(this, pStart, pTarget);
}

// Selects the first or last visible item of the active group, activating the first visible group
// if none is active. An item already selected is returned without a notification. Unlike the step
// and page moves, this goes through ItemSelect with animation allowed.
TBItem* CExtToolBoxWnd::SelectEdgeItem(bool bFirst)
{
    if (m_pItemActiveGroup == nullptr)
        SelectNextGroup(false);
    if (m_pItemActiveGroup == nullptr)
        return nullptr;
    TBItem* pStart = m_pItemActiveGroup->GetSelectedChild();
    if (pStart == nullptr)
        pStart = m_pItemActiveGroup->ItemGetNext(REL_FIRST_CHILD, 0, true);
    if (pStart == nullptr)
        return nullptr;
    TBItem* pChild = m_pItemActiveGroup->ItemGetNext(bFirst ? REL_FIRST_CHILD : REL_LAST_CHILD, 0, true);
    if (pChild == nullptr)
        return nullptr;
    if ((pChild->m_dwState & ITEM_SELECTED) != 0)
        return pChild;
    if (!ItemSelect(pChild, true, true))
        return nullptr;
    OnSelectionChanged(nullptr, pChild);
    return pChild;
}

// The page relation is resolved from the selected item, or from the first visible one, and
// ToolBoxFinishMove does the rest, including a page target that is null.
TBItem* CExtToolBoxWnd::SelectItemPage(bool bUp)
{
    if (m_pItemActiveGroup == nullptr)
        SelectNextGroup(false);
    if (m_pItemActiveGroup == nullptr)
        return nullptr;
    TBItem* pStart = m_pItemActiveGroup->GetSelectedChild();
    if (pStart == nullptr)
        pStart = m_pItemActiveGroup->ItemGetNext(REL_FIRST_CHILD, 0, true);
    if (pStart == nullptr)
        return nullptr;
    return ToolBoxFinishMove(this, pStart, pStart->ItemGetNext(bUp ? REL_PAGE_UP : REL_PAGE_DOWN, 0, true));
}

// True tells WindowProc that the key is used up. Apart from Tab that is decided by comparing the
// active group and its selected item before and after, so a key that changes neither, like Down on
// the last item, goes on to the base class.
bool CExtToolBoxWnd::OnNavigationKey(UINT nChar)
{
    bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if ((m_dwToolBoxWndStyle & TBWS_CROSS_GROUPS) != 0 && nChar == VK_TAB)
    {
        // Here Tab acts as Down and Ctrl+Tab as Up. bCtrl is cleared because Ctrl with an arrow
        // switches groups, and Ctrl+Tab has to step one item.
        nChar = bCtrl ? VK_UP : VK_DOWN;
        bCtrl = false;
    }
    TBItem* pGroupBefore = m_pItemActiveGroup;
    TBItem* pSelectedBefore = pGroupBefore != nullptr ? pGroupBefore->GetSelectedChild() : nullptr;
    switch (nChar)
    {
    case VK_TAB:
    {
        CWnd* pParent = GetParent();
        // A popup or a window without a parent has no dialog to move the focus in, so Tab is left
        // unhandled.
        if ((GetStyle() & WS_POPUP) != 0 || pParent == nullptr)
            return false;
        SendMessage(WM_CANCELMODE);
        // WM_NEXTDLGCTL with lParam 0 moves relative to the current control: wParam 1 (Shift held)
        // goes to the previous one, 0 to the next.
        pParent->SendMessage(WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return true;
    }
    case VK_PRIOR:
    case VK_NEXT:
        SelectItemPage(nChar == VK_PRIOR);
        break;
    case VK_HOME:
    case VK_END:
        if (bCtrl)
            SelectEdgeGroup(nChar == VK_HOME);
        else
            SelectEdgeItem(nChar == VK_HOME);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        MoveSelection(nChar == VK_LEFT, false, false, true);
        break;
    case VK_UP:
    case VK_DOWN:
        if (bCtrl)
            SelectNextGroup(nChar == VK_UP);
        else
            MoveSelection(nChar == VK_UP, true, false, false);
        break;
    default:
        return false;
    }
    TBItem* pSelectedAfter = m_pItemActiveGroup != nullptr ? m_pItemActiveGroup->GetSelectedChild() : nullptr;
    return m_pItemActiveGroup != pGroupBefore || pSelectedAfter != pSelectedBefore;
}

// ---- wheel and scroll buttons ----------------------------------------------------------------------

int CExtToolBoxWnd::GetScrollStep(bool bUp, int)
{
    int nStep = 5;
    TBItem* pFirst =
        m_pItemActiveGroup != nullptr ? m_pItemActiveGroup->ItemGetNext(REL_FIRST_CHILD, 0, true) : nullptr;
    if (pFirst != nullptr)
        nStep = pFirst->m_size.cy < 1 ? 17 : pFirst->m_size.cy + 1;
    return bUp ? -nStep : nStep;
}

// The repeat period in milliseconds; a group without visible items gets shorter periods to go with
// its smaller steps.
UINT CExtToolBoxWnd::GetScrollRepeatPeriod(bool)
{
    const bool bItems =
        m_pItemActiveGroup != nullptr && m_pItemActiveGroup->ItemGetNext(REL_FIRST_CHILD, 0, true) != nullptr;
    return bItems ? 50 : 20;
}

// True means that the wheel message was used. In tool-box mode each message scrolls by one
// GetScrollStep, whatever the size of zDelta; only its sign counts.
bool CExtToolBoxWnd::OnMouseWheelScroll(UINT nFlags, short zDelta, bool bSkipCursorCheck)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !IsWindowVisible() || !IsWindowEnabled())
        return false;
    const bool bTree = (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0;
    if (bTree && IsVertBarVisible())
        UpdateToolBoxWnd(false, false);
    if (!bSkipCursorCheck)
    {
        POINT pt = {};
        ::GetCursorPos(&pt);
        const HWND hWndUnder = ::WindowFromPoint(pt);
        // The content-expansion popup may lie over the item under the cursor, so it counts as this
        // window. The null test must stay, since a popup that is not created has a null handle too
        // and would match.
        if (hWndUnder != m_hWnd && (hWndUnder == nullptr || hWndUnder != m_wndContentExpand.GetSafeHwnd()))
            return false;
    }
    // Ctrl with the wheel switches groups, away from the user meaning the previous one. The
    // message is used up even when there is no further group.
    if ((nFlags & MK_CONTROL) != 0)
    {
        SelectNextGroup(zDelta > 0);
        return true;
    }
    // Tree mode scrolls with its ordinary bar, so the message is handed back to the caller.
    if (bTree)
        return false;
    int nStep = 0;
    if (zDelta > 0 && CanScrollItems(true))
        nStep = GetScrollStep(true, 10);
    else if (zDelta < 0 && CanScrollItems(false))
        nStep = GetScrollStep(false, 10);
    else
        return false;
    if (nStep != 0)
    {
        SendMessage(WM_CANCELMODE);
        // Clamped to 0..m_nItemsScrollMax: position 95 with a step of 21 and a maximum of 100
        // stops at 100, and with a step of -21 from 10 it stops at 0.
        const int nPos = std::max(0, std::min(m_nItemsScrollPos + nStep, m_nItemsScrollMax));
        if (nPos != m_nItemsScrollPos)
        {
            m_nItemsScrollPos = nPos;
            UpdateToolBoxWnd(true, false);
        }
    }
    return true;
}

// Begins a press on a scroll button if the point is on one that can still scroll. A TRACKING bit
// says which button the press began on and lasts until the release; a HELD bit says that the
// cursor is over that button now. Nothing scrolls yet: the first step comes with the first timer
// tick.
bool CExtToolBoxWnd::StartScrollButtonTracking(CPoint pt)
{
    BYTE nBits = 0;
    bool bUp = false;
    if (m_rcButtonDown.PtInRect(pt) && CanScrollItems(false))
        nBits = TBF_DOWN_TRACKING | TBF_DOWN_HELD;
    else if (m_rcButtonUp.PtInRect(pt) && CanScrollItems(true))
    {
        nBits = TBF_UP_TRACKING | TBF_UP_HELD;
        bUp = true;
    }
    if (nBits == 0)
        return false;
    // Only the four button bits are replaced; the created and layout bits survive. Flags of 0x01
    // become 0x29 for a press on the down button.
    m_nInternalFlags = static_cast<BYTE>((m_nInternalFlags & ~TBF_BUTTON_BITS) | nBits);
    m_nScrollRepeatCounter = 0;
    UpdateToolBoxWnd(true, false);
    ::SetCapture(m_hWnd);
    SetTimer(TIMER_SCROLL_REPEAT, GetScrollRepeatPeriod(bUp), nullptr);
    return true;
}

void CExtToolBoxWnd::StopScrollButtonTracking()
{
    // The bits go before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
    // at once and its handler sends WM_CANCELMODE while a tracking bit is set.
    m_nInternalFlags &= ~TBF_BUTTON_BITS;
    KillTimer(TIMER_SCROLL_REPEAT);
    m_nScrollRepeatCounter = 0;
    UpdateToolBoxWnd(true, false);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// One tick of the auto-repeat. It scrolls while the cursor is on the button where the press began,
// pauses while it is elsewhere and resumes when it returns, all under the same capture and timer.
void CExtToolBoxWnd::OnScrollRepeatTimer()
{
    const bool bUp = (m_nInternalFlags & TBF_UP_TRACKING) != 0;
    const bool bDown = (m_nInternalFlags & TBF_DOWN_TRACKING) != 0;
    if (!bUp && !bDown)
    {
        KillTimer(TIMER_SCROLL_REPEAT);
        return;
    }
    // A layout may take the buttons away during a press; the cancel then clears the tracking bits
    // and releases the capture.
    if (m_rcButtonUp.IsRectEmpty() || m_rcButtonDown.IsRectEmpty())
    {
        KillTimer(TIMER_SCROLL_REPEAT);
        SendMessage(WM_CANCELMODE);
        return;
    }
    // A timer message carries no mouse point, so the cursor is asked for and converted to client
    // coordinates.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const BYTE nHeld = bUp ? TBF_UP_HELD : TBF_DOWN_HELD;
    if ((bUp ? m_rcButtonUp : m_rcButtonDown).PtInRect(pt))
    {
        if ((m_nInternalFlags & nHeld) != 0)
        {
            const int nPos = std::max(
                0, std::min(m_nItemsScrollPos + GetScrollStep(bUp, m_nScrollRepeatCounter++), m_nItemsScrollMax));
            // At the end of the range there is nothing to repaint. The timer keeps running until
            // the button is released.
            if (nPos == m_nItemsScrollPos)
                return;
            m_nItemsScrollPos = nPos;
        }
        else
            m_nInternalFlags |= nHeld;
    }
    else
    {
        m_nInternalFlags &= ~nHeld;
        m_nScrollRepeatCounter = 0;
    }
    UpdateToolBoxWnd(true, false);
}

// ---- mouse buttons and hover --------------------------------------------------------------------------

bool CExtToolBoxWnd::CanTrackHover()
{
    if (m_hWndEditor != nullptr)
        return false;
    const HWND hWndActive = ::GetActiveWindow();
    if (hWndActive == nullptr || m_hWnd == nullptr)
        return false;
    // GetParent returns the owner for a popup window, so the walk also reaches an active window
    // that merely owns the popup holding the tool box.
    for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h))
        if (h == hWndActive)
            return true;
    return false;
}

void CExtToolBoxWnd::HandleLButtonDown(CPoint pt)
{
    // Through the overridable focusing: a window that must not take the
    // focus (a gallery in a popup menu, whose focus would activate the
    // popup) stays without it.
    if (::GetFocus() != m_hWnd)
        FocusToolBoxWnd();
    if (m_hWndEditor != nullptr)
    {
        ItemEditorDestroy(m_hWndEditor);
        m_hWndEditor = nullptr;
    }
    // -1 means that no drag can start from this press; HandleMouseMove tests for it.
    m_xDown = m_yDown = -1;
    TBItem* pItem = ItemHitTest(pt.x, pt.y);
    if (pItem == nullptr)
    {
        // The scroll buttons are tried only where the hit test finds no item.
        StartScrollButtonTracking(pt);
        return;
    }
    // A press on an item already selected, or on the active group's caption, tries renaming first.
    // When ItemEditorCreate gives no window, it goes on as an ordinary press.
    if ((pItem->m_dwState & (ITEM_SELECTED | ITEM_ACTIVE_GROUP)) != 0)
    {
        SendMessage(WM_CANCELMODE);
        m_hWndEditor = ItemEditorCreate(pItem);
        // Renaming started: the press ends here, so that no capture is left
        // behind while the editor has the input.
        if (m_hWndEditor != nullptr)
            return;
    }
    // Set after the cancel above, since HandleCancelMode resets both coordinates and the pressed
    // item.
    m_xDown = pt.x;
    m_yDown = pt.y;
    m_pItemPressed = pItem;
    pItem->ModifyState(ITEM_PRESSED);
    ::SetCapture(m_hWnd);
    UpdateToolBoxWnd(true, false);
}

// Completes a press. The release counts as a click only over the item that was pressed; anywhere
// else the press is just dropped.
void CExtToolBoxWnd::HandleLButtonUp(CPoint pt)
{
    if (m_hWndEditor != nullptr)
        return;
    if (m_pItemPressed != nullptr)
    {
        TBItem* pItem = m_pItemPressed;
        // Cleared before the item's state changes and before the capture is released below, so
        // that WM_CAPTURECHANGED does not find a press still pending.
        m_pItemPressed = nullptr;
        pItem->ModifyState(0, ITEM_PRESSED);
        const HWND hWnd = m_hWnd;
        if (ItemHitTest(pt.x, pt.y) == pItem)
        {
            // In tree mode a click on a caption opens or closes that group and neither selects it
            // nor calls OnItemClick.
            if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0 && pItem->IsGroup())
                ItemExpand(pItem, EXPAND_TOGGLE, true, !IsVertBarVisible());
            else
            {
                ItemSelect(pItem, true, true);
                OnItemClick(pItem);
                // OnItemClick can be overridden and may destroy the window. The handle was copied
                // beforehand so that this test does not read a member, and no member is touched
                // after a destroyed window.
                if (!::IsWindow(hWnd))
                    return;
            }
        }
        else
            UpdateToolBoxWnd(true, false);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_xDown = m_yDown = -1;
        return;
    }
    if ((m_nInternalFlags & (TBF_UP_TRACKING | TBF_DOWN_TRACKING)) != 0)
    {
        StopScrollButtonTracking();
        return;
    }
    // A release that arrives while a group switch is stepping does nothing.
    if (m_nGroupSwitchPercent >= 0)
        return;
    TBItem* pItem = ItemHitTest(pt.x, pt.y);
    if (pItem != nullptr && (pItem->m_dwState & (ITEM_SELECTED | ITEM_ACTIVE_GROUP)) != 0)
    {
        SendMessage(WM_CANCELMODE);
        m_hWndEditor = ItemEditorCreate(pItem);
    }
}

// While an item is pressed, movement can only start a drag; hover is neither set nor cleared until
// the press ends.
void CExtToolBoxWnd::HandleMouseMove(UINT nFlags, CPoint pt)
{
    if (m_hWndEditor != nullptr || m_nGroupSwitchPercent >= 0)
        return;
    if (m_pItemPressed != nullptr)
    {
        TBItem* pItem = m_pItemPressed;
        // Copied because the cancel below resets the members, while OnItemBeginDrag still needs
        // the point of the press. The cancel also releases the capture before the drag begins.
        const int xDown = m_xDown, yDown = m_yDown;
        if (xDown >= 0 && IsItemDragStart(pItem, xDown, yDown, pt.x, pt.y, nFlags))
        {
            m_xDown = m_yDown = -1;
            SendMessage(WM_CANCELMODE);
            OnItemBeginDrag(pItem, xDown, yDown, pt.x, pt.y, nFlags);
        }
        return;
    }
    if ((m_nInternalFlags & (TBF_UP_TRACKING | TBF_DOWN_TRACKING)) != 0 || !CanTrackHover())
        return;
    TBItem* pItem = ItemHitTest(pt.x, pt.y);
    TBItem* pHoverOld = m_pItemHover;
    if (pItem != nullptr)
    {
        if (pItem == pHoverOld)
            return;
        pItem->ModifyState(ITEM_HOVER);
        UpdateToolBoxWnd(true, false);
        // With an earlier hover item the timer is already running and simply carries on for the
        // new one.
        if (pHoverOld == nullptr)
            SetTimer(TIMER_HOVER, HOVER_PERIOD_MS, nullptr);
        return;
    }
    if (pHoverOld != nullptr)
    {
        pHoverOld->ModifyState(0, ITEM_HOVER);
        SendMessage(WM_CANCELMODE);
    }
}

// Once the cursor has left the window without a capture no mouse message tells of it, so the hover
// item is checked against the cursor every HOVER_PERIOD_MS. A press or scroll button tracking
// holds the check off.
void CExtToolBoxWnd::OnHoverTimer()
{
    if (m_pItemHover == nullptr)
    {
        KillTimer(TIMER_HOVER);
        return;
    }
    if (m_pItemPressed != nullptr || (m_nInternalFlags & (TBF_UP_TRACKING | TBF_DOWN_TRACKING)) != 0)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt) || ItemHitTest(pt.x, pt.y) != m_pItemHover)
    {
        KillTimer(TIMER_HOVER);
        SendMessage(WM_CANCELMODE);
    }
}

// The common reset, reached through WM_CANCELMODE from most input paths. It can be called at any
// time and repeatedly: each part acts only on what is set, and without a hover, press or button to
// clear it returns before any repaint.
void CExtToolBoxWnd::HandleCancelMode()
{
    if (m_hWndEditor != nullptr)
    {
        ItemEditorDestroy(m_hWndEditor);
        m_hWndEditor = nullptr;
    }
    bool bCleared = false;
    bool bReleaseCapture = false;
    if (m_pItemHover != nullptr)
    {
        m_pItemHover->ModifyState(0, ITEM_HOVER);
        m_pItemHover = nullptr;
        bCleared = true;
    }
    if (m_pItemPressed != nullptr)
    {
        TBItem* pItem = m_pItemPressed;
        // The pointer and the button bits are cleared before ReleaseCapture, whose
        // WM_CAPTURECHANGED would otherwise send this message again from inside it.
        m_pItemPressed = nullptr;
        pItem->ModifyState(0, ITEM_PRESSED);
        bCleared = bReleaseCapture = true;
    }
    if ((m_nInternalFlags & TBF_BUTTON_BITS) != 0)
    {
        m_nInternalFlags &= ~TBF_BUTTON_BITS;
        m_nScrollRepeatCounter = 0;
        KillTimer(TIMER_SCROLL_REPEAT);
        bCleared = bReleaseCapture = true;
    }
    if (AreToolTipsOn())
    {
        m_wndToolTip.DelTool(this, TOOL_ID);
        CWnd::CancelToolTips();
    }
    m_wndContentExpand.Dismiss();
    m_xDown = m_yDown = -1;
    if (!bCleared)
        return;
    if (bReleaseCapture && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    UpdateToolBoxWnd(false, false);
    // The repaint is put off to a timer message. SetTimer with the same id replaces the pending
    // timer, so several cancels in a row give one redraw.
    SetTimer(TIMER_REDRAW, 1, nullptr);
}

// Shows either the expansion popup or a tool tip for the new hover item, never both, and takes
// down what the old one had.
void CExtToolBoxWnd::OnHoverChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew)
{
    const bool bTips = AreToolTipsOn();
    bool bExpandShown = false;
    CRect rcItem(0, 0, 0, 0);
    if (pNew != nullptr && CanTrackHover() && m_hWnd != nullptr)
    {
        rcItem = ItemGetRect(pNew);
        CRect rcClip;
        // The item is cut to the area where it can be seen: an item from 90 to 110 in an items
        // area ending at 100 keeps 90 to 100. An empty rest, which also results when hover may not
        // be tracked, shows nothing.
        if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0)
            GetClientRectNoBars(rcClip);
        else if (!pNew->IsGroup())
            rcClip = m_rcItemsArea;
        else
            rcClip = rcItem;
        rcItem.IntersectRect(&rcItem, &rcClip);
    }
    if (pNew != nullptr && !rcItem.IsRectEmpty())
    {
        if (pNew->NeedsContentExpand())
        {
            CRect rcExpand = ItemGetRect(pNew);
            // The popup starts from the uncut rectangle and takes the item's own width: an item
            // laid out 100 wide with a size of 160 gets 160, room for the whole text.
            rcExpand.right = rcExpand.left + pNew->m_size.cx;
            bExpandShown = m_wndContentExpand.ShowOverItem(rcExpand, this);
        }
        if (bTips)
        {
            m_wndToolTip.DelTool(this, TOOL_ID);
            if (bExpandShown || !pNew->NeedsToolTip())
                CWnd::CancelToolTips();
            else
                m_wndToolTip.AddTool(this, pNew->TextGet(), &rcItem, TOOL_ID);
        }
    }
    else if (pOld != nullptr)
    {
        if (bTips)
        {
            m_wndToolTip.DelTool(this, TOOL_ID);
            CWnd::CancelToolTips();
        }
    }
    if (!bExpandShown)
        m_wndContentExpand.Dismiss();
    CFrameWnd* pFrame = m_hWnd != nullptr ? GetParentFrame() : nullptr;
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        SetTimer(TIMER_REDRAW, 1, nullptr);
}

// ---- the window procedure -------------------------------------------------------------------------------

LRESULT CExtToolBoxWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The expansion popup asks its tool box to paint the hover item into the popup's device
    // context. 1 means painted, 0 that there was nothing to paint.
    if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent))
    {
        auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
        if (m_pItemHover == nullptr || pData == nullptr || pData->m_pDC == nullptr)
            return 0;
        m_pItemHover->Paint(CRect(pData->m_rcItem), *pData->m_pDC);
        return 1;
    }
    switch (message)
    {
    case WM_DESTROY:
    case WM_NCDESTROY:
        if (m_pItemHover != nullptr)
        {
            // The bit is cleared directly and not through ModifyState, so that no cross-fade
            // begins on a window being destroyed.
            m_pItemHover->m_dwState &= ~ITEM_HOVER;
            m_pItemHover = nullptr;
        }
        StopAllItemAnimations();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    {
        if (m_pItemHover != nullptr)
        {
            m_pItemHover->m_dwState &= ~ITEM_HOVER;
            m_pItemHover = nullptr;
        }
        StopAllItemAnimations();
        if (m_hWndEditor != nullptr)
        {
            ItemEditorDestroy(m_hWndEditor);
            m_hWndEditor = nullptr;
        }
        // The base class moves the scroll position first. The items then follow by the difference,
        // so going from 0 to 40 shifts them up by 40; only when a full layout is due does
        // UpdateToolBoxWnd run instead.
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (!OffsetLayoutToScrollPos())
            UpdateToolBoxWnd(false, false);
        Invalidate(TRUE);
        return lResult;
    }
    case WM_NOTIFY:
    {
        const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // Raises the tip to the top of the window order without activating it; the notification
        // then continues to the base class.
        if (pHdr != nullptr && pHdr->code == TTN_SHOW && pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd())
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    }
    case WM_CANCELMODE:
        HandleCancelMode();
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_HOVER)
        {
            OnHoverTimer();
            return 0;
        }
        if (wParam == TIMER_SCROLL_REPEAT)
        {
            OnScrollRepeatTimer();
            return 0;
        }
        if (wParam == TIMER_REDRAW)
        {
            // Killed first, which makes this a single deferred redraw and not a periodic one.
            KillTimer(TIMER_REDRAW);
            RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return 0;
        }
        if (OnAnimationTimer(wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        HandleLButtonDown(ToolBoxPointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        HandleLButtonUp(ToolBoxPointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        const CPoint pt = ToolBoxPointOf(lParam);
        // Windows sends this in place of the second button-down message. Any item hit may be
        // renamed here, selected or not, if ItemEditorCreate makes an editor; the release that
        // follows finds the editor open and does nothing.
        if (TBItem* pItem = ItemHitTest(pt.x, pt.y))
        {
            SendMessage(WM_CANCELMODE);
            m_hWndEditor = ItemEditorCreate(pItem);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        HandleMouseMove(static_cast<UINT>(wParam), ToolBoxPointOf(lParam));
        break;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends whatever depended on it. The handlers that
        // release it themselves clear their press or tracking state first, so that this is not
        // mistaken for an interruption.
        if (m_pItemPressed != nullptr || m_pItemHover != nullptr ||
            (m_nInternalFlags & (TBF_UP_TRACKING | TBF_DOWN_TRACKING)) != 0)
            SendMessage(WM_CANCELMODE);
        break;
    case WM_KILLFOCUS:
    {
        const HWND hWndNew = reinterpret_cast<HWND>(wParam);
        // Focus going to a child, such as the rename editor, or to the expansion popup stays
        // within the tool box and cancels nothing.
        const bool bOwnChild =
            ToolBoxIsSameOrChild(m_hWnd, hWndNew) || ToolBoxIsSameOrChild(m_wndContentExpand.GetSafeHwnd(), hWndNew);
        if (!bOwnChild && (m_pItemPressed != nullptr || m_pItemHover != nullptr ||
                           (m_nInternalFlags & (TBF_UP_TRACKING | TBF_DOWN_TRACKING)) != 0))
            SendMessage(WM_CANCELMODE);
        break;
    }
    case WM_SHOWWINDOW:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        // The base class handles the new size or visibility first; then input is reset and the
        // layout redone, because the item rectangles and hover no longer fit. A hidden window
        // skips this, and WM_SHOWWINDOW does the update once it is visible.
        const LRESULT lResult = CExtScrollWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd != nullptr && IsWindowVisible())
        {
            SendMessage(WM_CANCELMODE);
            UpdateToolBoxWnd(true, message != WM_SHOWWINDOW);
        }
        return lResult;
    }
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
            SendMessage(WM_CANCELMODE);
        break;
    case WM_GETDLGCODE:
        // Makes a dialog pass the arrow keys on as WM_KEYDOWN instead of using them to move
        // between controls.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (OnNavigationKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    default:
        break;
    }
    return CExtScrollWnd::WindowProc(message, wParam, lParam);
}
