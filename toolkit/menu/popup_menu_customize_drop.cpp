// CExtPopupMenuWnd as a target and a source of command drag and drop in
// customize mode: the drop position with its insertion mark, a dropped node
// cloned into the menu's node with a new item, the item of a node dragged
// out of the menu removed, and the presses on its items that resize a field
// item, start a drag or open the site's context menu. The menu's items and its node's children
// stay in step: a separator item stands exactly before each node that
// begins a group (flag 0x10), never first or last.
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>

using ext_menu_detail::IsWnd;
using ext_menu_detail::PaintManagerOf;

namespace {

// These bits live in m_nCustomizeDragFlags and join the two halves of a drag. kDroppedInPlace is
// set by OnCustomizeTargetDrop and read by OnCustomizeSourceDragComplete, which then leaves the
// original node where it is.
constexpr BYTE kDropInProgress = 0x01;
constexpr BYTE kDragMove = 0x02;
constexpr BYTE kDroppedInPlace = 0x04;
constexpr DWORD kMenuGroupStart = CExtCustomizeCmdTreeNode::__ECTN_GROUP_START;

} // namespace

// The position is the index of the item the drop would go in front of; the item count means after
// the last item, and -1 means no position and no mark. An unchanged position returns early, so
// mouse moves within one half of an item do not repaint the menu.
void CExtPopupMenuWnd::SetCustomizeDropPosition(int nPosition)
{
    if (nPosition == m_nCustomizeDropPosition)
        return;
    m_nCustomizeDropPosition = nPosition;
    if (IsWnd(m_hWnd))
    {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

// Draws the mark at the start of the item at the drop position. A position equal to the item count
// has no item of its own, so the mark goes to the end of the last one: with 5 items, position 5
// uses item 4 and bAtStart is false. An empty menu gets a strip 2 pixels high at the top of its
// item area.
void CExtPopupMenuWnd::PaintCustomizeDropMark(CDC& dc)
{
    const int nPosition = m_nCustomizeDropPosition;
    if (nPosition < 0 || !IsCustomizeMode() || IsRowLayout())
        return;
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr)
        return;
    CRect rcItem(0, 0, 0, 0);
    bool bAtStart = true;
    if (nPosition < ItemGetCount())
        GetItemRect(nPosition, rcItem);
    else if (ItemGetCount() > 0)
    {
        GetItemRect(ItemGetCount() - 1, rcItem);
        bAtStart = false;
    }
    else
    {
        GetItemAreaRect(rcItem);
        rcItem.bottom = rcItem.top + 2;
    }
    if (rcItem.IsRectEmpty())
        return;
    pPM->PaintDragInsertMarker(dc, rcItem, bAtStart, false);
}

// Turns the pointer's place into m_nCustomizeDropPosition, which PaintCustomizeDropMark shows and
// OnCustomizeTargetDrop later uses. The result is 0 for no drop, 1 with Ctrl held and 2 without,
// the values of DROPEFFECT_COPY and DROPEFFECT_MOVE. A node is refused over its own menu and over
// any menu below it, since it would otherwise end up inside itself.
int CExtPopupMenuWnd::OnCustomizeTargetOver(const CmdDragData& data, CPoint point, DWORD dwKeyState)
{
    if (IsRowLayout())
        return 0;
    // 1.
    if (m_pNode != nullptr && data.m_pNode != nullptr &&
        (m_pNode == data.m_pNode || data.m_pNode->IsAncestorOf(m_pNode)))
        return 0;
    // Scrolling and selecting can end the menu's window, so the handle is copied here and tested
    // after those calls. A menu that had no window to begin with is still handled.
    const HWND hWnd = m_hWnd;
    const bool bHadWindow = IsWnd(hWnd);
    int nPosition = 0;
    if (ItemGetCount() > 0)
    {
        // 2.
        int nIndex = HitTestItem(point);
        if (nIndex == IDX_SCROLL_TOP || nIndex == IDX_SCROLL_BOTTOM)
        {
            // The scroll rows are no drop place. The position found before stays in force while
            // the menu scrolls, and a drop is offered only if there is one.
            StartAutoScroll(nIndex);
            if (bHadWindow && !IsWnd(hWnd))
                return 0;
            return m_nCustomizeDropPosition >= 0 ? ((dwKeyState & MK_CONTROL) != 0 ? 1 : 2) : 0;
        }
        if (nIndex < 0 || nIndex >= ItemGetCount())
        {
            SetCustomizeDropPosition(-1);
            return 0;
        }
        // 3.
        if (ItemGetAt(nIndex).IsSeparator())
        {
            // A separator stands for the item before it. The pointer is below that item's middle,
            // so the position becomes the separator's own index: over a separator at 3, nIndex is
            // 2 and nPosition is 3, which puts the new item at the end of the upper group.
            --nIndex;
            if (nIndex < 0 || ItemGetAt(nIndex).IsSeparator())
            {
                SetCustomizeDropPosition(-1);
                DeselectCurrentItem(true, true, false);
                return 0;
            }
        }
        // 4.
        CRect rcItem;
        GetItemRect(nIndex, rcItem);
        // The upper half of an item means in front of it, the lower half behind it. For item 4
        // with top 100 and height 22, y = 110 gives 4 and y = 111 gives 5.
        nPosition = nIndex + (point.y >= rcItem.top + rcItem.Height() / 2 ? 1 : 0);
        if (ItemGetAt(nIndex).IsPopup())
        {
            // Only an item with a sub-menu becomes the current one during a drag. The comparison
            // keeps further moves over the same item from selecting it again.
            if (m_nCurIndex != nIndex)
                SelectItem(nIndex, true, true);
        }
        else if (m_nCurIndex >= 0)
            DeselectCurrentItem(true, true, false);
        if (bHadWindow && !IsWnd(hWnd))
            return 0;
    }
    SetCustomizeDropPosition(nPosition);
    // 5.
    return (dwKeyState & MK_CONTROL) != 0 ? 1 : 2;
}

void CExtPopupMenuWnd::OnCustomizeTargetLeave()
{
    if (IsRowLayout())
        return;
    SetCustomizeDropPosition(-1);
}

// Drops at the position the last OnCustomizeTargetOver stored; the point passed here is not used.
// A clone of the dragged node goes into m_pNode first, and the new item is then made from that
// clone. The original is not removed here: for a move, OnCustomizeSourceDragComplete does that in
// the menu the drag came from.
bool CExtPopupMenuWnd::OnCustomizeTargetDrop(const CmdDragData& data, CPoint /*point*/, DWORD dwDropEffect)
{
    if (IsRowLayout())
        return false;
    const int nCount = ItemGetCount();
    int nPosition = m_nCustomizeDropPosition;
    // 1.
    if (dwDropEffect == DROPEFFECT_NONE || data.m_pNode == nullptr || m_pNode == nullptr ||
        (nCount > 0 && nPosition < 0))
    {
        SetCustomizeDropPosition(-1);
        m_nCustomizeDragFlags &= BYTE(~(kDropInProgress | kDragMove));
        return false;
    }
    if (nPosition > nCount)
        nPosition = nCount;
    // 2.
    m_nCustomizeDragFlags |= kDropInProgress;
    ICustomizeCmdTreeSite* pTreeSite = CExtServices::Get<CExtCustomizeSiteMenuServices>().GetCmdTreeSite(
        m_hWndCmdReceiver != nullptr ? m_hWndCmdReceiver : m_hWnd);
    // 3.
    int nNodeIndex = m_pNode->GetNodeCount();
    CExtCustomizeCmdTreeNode* pNodeAt = nullptr;
    // Item and node indices differ because separators are items without a place among the child
    // nodes, so the node index is taken from the item at the drop position, or from the one after
    // a separator there. With items A, separator, B, positions 1 and 2 both lead to B and node
    // index 1. With no such item the new node goes last.
    for (int i = nPosition; i < nCount && pNodeAt == nullptr; ++i)
    {
        const MENUITEMDATA& item = ItemGetAt(i);
        if (item.IsSeparator() && i == nPosition)
            continue;
        pNodeAt = item.GetCmdNode();
        break;
    }
    if (pNodeAt != nullptr && pNodeAt->GetParentNode() == m_pNode)
        nNodeIndex = m_pNode->GetNodeIndex(pNodeAt);
    // 4.
    if (m_pCustomizeDraggedNode != nullptr && m_pCustomizeDraggedNode->GetParentNode() == m_pNode)
    {
        const int nDraggedIndex = m_pNode->GetNodeIndex(m_pCustomizeDraggedNode);
        // In front of itself or in front of its next neighbour, the dragged node would stay where
        // it is: for a node at index 2 those are node indices 2 and 3. Nothing is cloned then,
        // whether the drag copies or moves, and the flag tells the source half not to remove the
        // node.
        if (nNodeIndex == nDraggedIndex || nNodeIndex == nDraggedIndex + 1)
        {
            SetCustomizeDropPosition(-1);
            m_nCustomizeDragFlags &= BYTE(~kDropInProgress);
            m_nCustomizeDragFlags |= kDroppedInPlace;
            for (int i = 0; i < nCount; ++i)
            {
                if (ItemGetAt(i).GetCmdNode() == m_pCustomizeDraggedNode)
                {
                    SelectItem(i, ItemGetAt(i).IsPopup(), false);
                    break;
                }
            }
            if (IsWnd(m_hWnd))
            {
                CClientDC dc(this);
                PaintPopup(dc, true);
            }
            return true;
        }
    }
    // The original keeps its parent and its index until the drag is complete, so only a clone can
    // be inserted now.
    CExtCustomizeCmdTreeNode* pNew = data.m_pNode->Clone(pTreeSite, true);
    if (pNew == nullptr)
        return false;
    // The new node begins a group only where it takes over the group of
    // the node it is dropped in front of, so the menu's separators still
    // stand where the group marks are.
    pNew->ModifyFlags(0, kMenuGroupStart);
    // With items A, separator, B, where B begins a group, a drop at 2 lands between the separator
    // and B, so the new node takes the mark over from B. A drop at 1 lands in front of the
    // separator, and B keeps its mark.
    if (nPosition > 0 && pNodeAt != nullptr && (pNodeAt->GetFlags() & kMenuGroupStart) != 0 && nPosition < nCount &&
        !ItemGetAt(nPosition).IsSeparator())
    {
        pNodeAt->ModifyFlags(0, kMenuGroupStart);
        pNew->ModifyFlags(kMenuGroupStart, 0);
    }
    // 5.
    if (m_nCurIndex >= 0)
        DeselectCurrentItem(false, true, false);
    m_pNode->InsertNode(pTreeSite, pNew, nNodeIndex);
    MENUITEMDATA record(this);
    record.m_hWndSpecCmdReceiver = m_hWndCmdReceiver;
    // The node is already in the tree at this point. If no item can be made from it, it is taken
    // out again, so that nodes and items still match.
    if (!record.InitFromCommandNode(m_hWndCmdReceiver, pNew, nNodeIndex, this))
    {
        DestroySubMenu(record);
        pNew->RemoveSelf(pTreeSite, false);
        SetCustomizeDropPosition(-1);
        m_nCustomizeDragFlags &= BYTE(~kDropInProgress);
        return false;
    }
    if (record.IsPopup())
    {
        // The sub-menu needs its receiver and parent before it is filled from the clone's
        // children; the parent is set once more afterwards so that the link holds whatever the
        // build did to it.
        record.m_pWndChild->SetCmdReceiverHwnd(m_hWndCmdReceiver);
        record.m_pWndChild->m_pWndParentMenu = this;
        record.m_pWndChild->BuildFromCommandNode(m_hWndCmdReceiver, pNew, false);
        record.m_pWndChild->m_pWndParentMenu = this;
    }
    if (!record.IsSeparator())
    {
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
        // pCmd is null when the receiver has no profile or the profile lacks the command; the node
        // is then still asked for its text. Measuring comes last, when the texts are in the
        // record.
        CExtCmdItem* pCmd = sProfile != nullptr ? g_CmdManager->FindCommand(sProfile, pNew->GetCmdID()) : nullptr;
        if (!record.IsPopup() && pCmd != nullptr)
            record.SetAccelText(pCmd->m_sAccelText);
        record.SetText(pNew->GetTextInMenu(pCmd));
        record.MeasureItem();
    }
    ItemInsertRecord(record, nPosition);
    // 6.
    m_nCustomizeDropPosition = -1;
    m_nCustomizeDragFlags &= BYTE(~kDropInProgress);
    // The mark was cleared without SetCustomizeDropPosition, because this call invalidates the
    // whole window anyway.
    RelayoutAfterCustomizeDrop();
    return true;
}

// The source half of a drag: removes the original node and its item after a move. After a move
// within this menu both the clone and the original are present, so the item is looked up by the
// node's pointer and not by its command or text.
void CExtPopupMenuWnd::OnCustomizeSourceDragComplete(DWORD dwEffect, bool bCancelled, bool* /*pbHandled*/)
{
    if (IsRowLayout())
        return;
    // 1.
    CExtCustomizeCmdTreeNode* pDragged = m_pCustomizeDraggedNode;
    // Cleared before the early returns below, so that no path leaves a pointer to a node of a
    // finished drag.
    m_pCustomizeDraggedNode = nullptr;
    const bool bCopy = dwEffect == DROPEFFECT_COPY;
    // A window that went away during the drag ends it here (a menu that
    // never had one is still edited).
    const bool bHadWindow = m_hWnd != nullptr;
    if (!bCopy && m_nCurIndex >= 0 && IsWnd(m_hWnd))
        DeselectCurrentItem(true, true, false);
    if (bHadWindow && !IsWnd(m_hWnd))
        return;
    // 2. A drop on the dragged node's own place moved nothing; a move to
    // another place of this menu removes the original like a move out.
    const bool bInPlace = (m_nCustomizeDragFlags & kDroppedInPlace) != 0;
    m_nCustomizeDragFlags &= BYTE(~(kDropInProgress | kDroppedInPlace));
    // 3.
    if (bCancelled || bInPlace || bCopy || pDragged == nullptr || pDragged->GetParentNode() != m_pNode)
    {
        m_nCustomizeDragFlags &= BYTE(~kDragMove);
        return;
    }
    // 4.
    int nItem = -1;
    for (int i = 0; i < ItemGetCount() && nItem < 0; ++i)
    {
        if (ItemGetAt(i).GetCmdNode() == pDragged)
            nItem = i;
    }
    ICustomizeCmdTreeSite* pTreeSite = CExtServices::Get<CExtCustomizeSiteMenuServices>().GetCmdTreeSite(
        m_hWndCmdReceiver != nullptr ? m_hWndCmdReceiver : m_hWnd);
    if (nItem >= 0)
    {
        // A group's separator goes only with the group's last item. In A, separator, B, C,
        // removing B keeps the separator and C takes the group mark. In A, separator, B,
        // separator, C, B was alone, so items 2 and then 1 go and A, separator, C is left.
        // Removing the higher index first keeps the lower one valid.
        const bool bSeparatorBefore = nItem > 0 && ItemGetAt(nItem - 1).IsSeparator();
        const bool bItemAfter = nItem + 1 < ItemGetCount() && !ItemGetAt(nItem + 1).IsSeparator();
        if (bSeparatorBefore && bItemAfter)
        {
            // The group goes on with the next item, which now begins it.
            if (CExtCustomizeCmdTreeNode* pNext = ItemGetAt(nItem + 1).GetCmdNode())
                pNext->ModifyFlags(kMenuGroupStart, 0);
            ItemRemove(nItem);
        }
        else
        {
            ItemRemove(nItem);
            if (bSeparatorBefore)
                ItemRemove(nItem - 1);
        }
    }
    // The node goes after its item, so that no item is left pointing to it.
    pDragged->RemoveSelf(pTreeSite, false);
    // A separator left first or last goes as well.
    while (ItemGetCount() > 0 && ItemGetAt(0).IsSeparator())
        ItemRemove(0);
    while (ItemGetCount() > 0 && ItemGetAt(ItemGetCount() - 1).IsSeparator())
        ItemRemove(ItemGetCount() - 1);
    // Keeps the marks in step with the separators just trimmed: when A is dragged out of A,
    // separator, B, the separator goes and B, now first, must lose its mark.
    if (m_pNode->GetNodeCount() > 0)
        m_pNode->ElementAt(0)->ModifyFlags(0, kMenuGroupStart);
    m_nCustomizeDragFlags &= BYTE(~kDragMove);
    // 5.
    RelayoutAfterCustomizeDrop();
}

// Tells which edge of a field item a press would resize: 0 for the left, 1 for the right, -1 for
// neither. The zone is half the theme's resizer width but at least 2 pixels. With a width of 8, an
// item from x = 0 to 100 answers 0 for x 0 to 3 and 1 for x 96 to 99. The left edge is tested
// first and wins in an item too narrow for both zones.
int CExtPopupMenuWnd::CustomizeResizeEdgeAt(int nIndex, CPoint point)
{
    if (!IsIndexValid(nIndex) || !IsCustomizeMode())
        return -1;
    const MENUITEMDATA& item = ItemGetAt(nIndex);
    CExtCustomizeCmdTreeNode* pNode = item.GetCmdNode();
    const DWORD dwResizable =
        CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE;
    // Both bits must be set; a test for nonzero would also accept a control that cannot be
    // resized.
    if (pNode == nullptr || item.IsSeparator() || (pNode->GetFlags() & dwResizable) != dwResizable)
        return -1;
    CExtPaintManager* pPM = PaintManagerOf(this);
    const int nZone = std::max(2, pPM != nullptr ? static_cast<int>(pPM->GetCustomizeResizerMetric().cx / 2) : 2);
    CRect rcItem;
    GetItemRect(nIndex, rcItem);
    if (!rcItem.PtInRect(point))
        return -1;
    if (point.x < rcItem.left + nZone)
        return 0;
    if (point.x >= rcItem.right - nZone)
        return 1;
    return -1;
}

// Brings sizes, window and region in line after the items changed. A menu without a window only
// gets its sizes and layout. Otherwise the window is hidden while it changes, so that no
// half-finished state shows, and it is shown again without being activated.
void CExtPopupMenuWnd::RelayoutAfterCustomizeDrop()
{
    RecalcContentSize();
    RecalcLayout();
    if (!IsWnd(m_hWnd))
        return;
    ::ShowWindow(m_hWnd, SW_HIDE);
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    ReleaseResources();
    CRect rc;
    CalcWindowRect(rc);
    if (!rc.IsRectEmpty())
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    // The first layout was made for the old window; this one uses the size just set, and the
    // region is applied after it.
    RecalcLayout();
    if (m_rgnWnd.GetSafeHandle() != nullptr)
    {
        // After a successful SetWindowRgn the system owns the region handle. The window therefore
        // gets a copy, so that m_rgnWnd stays with the menu, and Detach keeps the copy's
        // destructor from deleting a handle that is no longer ours. If the call fails, the
        // destructor frees the copy.
        CRgn rgnCopy;
        if (rgnCopy.CopyRgn(&m_rgnWnd) != ERROR && ::SetWindowRgn(m_hWnd, rgnCopy, FALSE))
            rgnCopy.Detach();
    }
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtPopupMenuWnd::RegisterCustomizeDropTarget()
{
    if (IsWnd(m_hWnd) && !IsRowLayout())
        CExtServices::Get<CExtCustomizeSiteMenuServices>().RegisterMenuDropTarget(m_hWndCmdReceiver, this);
}

// Unlike the registration, this tests neither the window nor the layout, so the request also goes
// out when the window is already gone.
void CExtPopupMenuWnd::RevokeCustomizeDropTarget()
{
    CExtServices::Get<CExtCustomizeSiteMenuServices>().RevokeMenuDropTarget(m_hWndCmdReceiver, this);
}

// Returns true when the press was used up, false for a row layout, a menu without a window, a
// separator or a place without an item. A left press tries the resize edges first and then starts
// a drag; any other message that gets here is handled as a right press. The site's calls may end
// this menu, so its state is tested again after them.
bool CExtPopupMenuWnd::OnCustomizeButtonDown(UINT nMessage, CPoint point)
{
    if (IsRowLayout() || !IsWnd(m_hWnd))
        return false;
    const int nIndex = HitTestItem(point);
    if (!IsIndexValid(nIndex) || ItemGetAt(nIndex).IsSeparator())
        return false;
    CExtCustomizeCmdTreeNode* pNode = ItemGetAt(nIndex).GetCmdNode();
    const HWND hWnd = m_hWnd;
    CExtCustomizeSiteMenuServices& site = CExtServices::Get<CExtCustomizeSiteMenuServices>();
    const int nEdge = nMessage == WM_LBUTTONDOWN ? CustomizeResizeEdgeAt(nIndex, point) : -1;
    if (nEdge >= 0)
    {
        // The field's width follows the dragged edge; the menu is measured
        // and placed again and the item selected once more.
        CRect rcItem;
        GetItemRect(nIndex, rcItem);
        // IsLiveMenuObject comes first, because no member may be read once the object is gone.
        // Index and node are compared again since the items may have changed during the resize.
        if (!site.ResizeMenuItemNode(m_hWndCmdReceiver, this, pNode, rcItem, nEdge) || !IsLiveMenuObject(this) ||
            !IsWnd(hWnd) || !IsIndexValid(nIndex) || ItemGetAt(nIndex).GetCmdNode() != pNode)
            return true;
        MENUITEMDATA& item = ItemGetAt(nIndex);
        // The item holds its own copy of the field width, which must be renewed before the
        // relayout measures it.
        if (item.IsInplaceEdit())
            item.m_nInplaceEditWidth = pNode->GetTextFieldWidth();
        if (m_nCurIndex >= 0)
            DeselectCurrentItem(false, true, false);
        RelayoutAfterCustomizeDrop();
        SelectItem(nIndex, false, true);
        return true;
    }
    if (m_nCurIndex != nIndex)
        SelectItem(nIndex, ItemGetAt(nIndex).IsPopup(), true);
    if (!IsWnd(hWnd) || pNode == nullptr)
        return true;
    if (nMessage == WM_LBUTTONDOWN)
    {
        // No member is read after this call, since the menu may not outlive the drag.
        site.DragMenuItemNode(m_hWndCmdReceiver, this, pNode, point);
        return true;
    }
    // A right press: "Begin a Group" is offered for every item but the first.
    BYTE bDelete = 0;
    const bool bChanged = site.MenuItemContextMenu(m_hWndCmdReceiver, this, pNode, nIndex > 0, &bDelete);
    if (!bChanged || !IsLiveMenuObject(this) || !IsWnd(hWnd) || m_pNode == nullptr)
        return true;
    int nItem = -1;
    for (int i = 0; i < ItemGetCount() && nItem < 0; ++i)
    {
        if (ItemGetAt(i).GetCmdNode() == pNode)
            nItem = i;
    }
    // Until here pNode is only compared as a pointer. It is used again only if an item of this
    // menu still holds it.
    if (nItem < 0)
        return true;
    if (m_nCurIndex >= 0)
        DeselectCurrentItem(false, true, false);
    if (bDelete != 0 && pNode->GetParentNode() == m_pNode)
    {
        // The item goes before its node, so nothing is left that points to
        // a deleted node; a group the node began goes on with the next node.
        const int nNodeIndex = m_pNode->GetNodeIndex(pNode);
        if ((pNode->GetFlags() & kMenuGroupStart) != 0 && nNodeIndex + 1 < m_pNode->GetNodeCount())
            m_pNode->ElementAt(nNodeIndex + 1)->ModifyFlags(kMenuGroupStart, 0);
        ItemRemove(nItem);
        ICustomizeCmdTreeSite* pTreeSite =
            site.GetCmdTreeSite(m_hWndCmdReceiver != nullptr ? m_hWndCmdReceiver : m_hWnd);
        pNode->RemoveSelf(pTreeSite, false);
    }
    // The first node never begins a group; the items are built again from
    // the node so that the separators stand where the group marks are.
    if (m_pNode->GetNodeCount() > 0)
        m_pNode->ElementAt(0)->ModifyFlags(0, kMenuGroupStart);
    BuildFromCommandNode(m_hWndCmdReceiver, m_pNode, IsTopLevel());
    RelayoutAfterCustomizeDrop();
    // The rebuild may have added or removed a separator and so shifted the indices, hence the
    // search by node. After a deletion pNode must not be used, and nothing is selected.
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        if (bDelete == 0 && ItemGetAt(i).GetCmdNode() == pNode)
        {
            SelectItem(i, false, true);
            break;
        }
    }
    return true;
}
