// CExtToolBoxWnd: the items (walking, state changes, insertion and removal),
// the tree operations (selection with the group switch, expanding), creation
// and the window procedure.
#include "toolkit/ribbon/toolbox_wnd.h"

#include "framework/clock.h"
#include "toolkit/ribbon/ribbon_class_names.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <cstdlib>

// Keeps a tool box as a tree: a hidden root, groups below it and items below the groups, with
// siblings in a doubly linked list. ModifyState is where an item's flags change; it keeps
// selection, active group and hover unique and notifies the window. ItemSelect and ItemExpand
// build on it, while ItemInsert and ItemRemove change the links. These operations end in
// UpdateToolBoxWnd, which marks the layout as outdated and recalculates it at once only for a
// visible window that is to be redrawn. PaintContent recalculates before it draws, so postponed
// changes are picked up there.
IMPLEMENT_DYNCREATE(CExtToolBoxWnd, CExtScrollWnd)

const char CExtToolBoxWnd::g_szClassName[] = EXT_TOOLBOX_WND_CLASS_NAME;

namespace {

// The group switch: a step lasts at least this long.
constexpr int kGroupSwitchStepMs = 10;

} // namespace

// ---- TOOLBOX_ITEM_DATA ----------------------------------------------------------------------

CExtToolBoxWnd::TOOLBOX_ITEM_DATA::TOOLBOX_ITEM_DATA(CExtToolBoxWnd* pToolBoxWnd)
    : CExtAnimationClient(pToolBoxWnd, true, false, 0, 5, 40), m_pToolBoxWnd(pToolBoxWnd)
{}

// Leaves the animation site before anything else goes, then deletes the children. That calls back
// into the window through RemoveItem, so the window object must outlive its items.
CExtToolBoxWnd::TOOLBOX_ITEM_DATA::~TOOLBOX_ITEM_DATA()
{
    SetAnimationSite(nullptr);
    RemoveChildren();
    m_sText.Empty();
    m_icon.Empty();
}

// A cross-fade captures the item through the same ItemPaint call as normal painting, so its images
// match what is drawn without animation.
void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::PaintAnimatedElement(CDC& dc, const RECT& rcElement, bool, int)
{
    m_pToolBoxWnd->ItemPaint(this, CRect(rcElement), dc);
}

CExtCmdIcon* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IconGet()
{
    return m_pToolBoxWnd->ItemIconPtr(this);
}

// Copies into the storage that ItemIconPtr names and does nothing if there is none. The layout is
// not touched, so the caller has to update the window.
void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IconSet(const CExtCmdIcon& icon)
{
    CExtCmdIcon* pIcon = IconGet();
    if (pIcon != nullptr)
        pIcon->AssignFrom(icon);
}

// The visibility test applies to children, not to the item it is called on. That lets the hidden
// root start the walk, while a hidden child is left out along with everything below it.
void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::RefreshIcons()
{
    CExtCmdIcon* pIcon = IconGet();
    if (pIcon != nullptr && !pIcon->IsEmpty())
        pIcon->SyncStateImages();
    for (TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (p->IsVisible())
            p->RefreshIcons();
}

CString CExtToolBoxWnd::TOOLBOX_ITEM_DATA::TextGet()
{
    const CString* pText = m_pToolBoxWnd->ItemTextPtr(this);
    return pText != nullptr ? *pText : CString();
}

void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::TextSet(LPCTSTR lpszText)
{
    m_pToolBoxWnd->ItemSetText(this, m_pToolBoxWnd->ItemTextPtr(this), lpszText);
}

// Items of a group without ITEM_LIST stand in rows of several columns; row and column navigation
// below applies to these alone.
bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IsIconItem() const
{
    return m_pParent != nullptr && m_pParent->IsGroup() && (m_pParent->m_dwState & ITEM_LIST) == 0;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::ItemInRowAtColumn(TOOLBOX_ITEM_DATA* pRowFirst,
                                                                                        int nColumn, bool bVisibleOnly)
{
    // A row shorter than nColumn yields its last eligible item: column 3 in a row of two gives the
    // second one. Hidden items use up no column when bVisibleOnly is set, but a row end on a
    // hidden item still stops the walk.
    TOOLBOX_ITEM_DATA* pResult = pRowFirst;
    TOOLBOX_ITEM_DATA* p = pRowFirst;
    while (p != nullptr && nColumn > 0 && (p->m_dwState & ITEM_ROW_END) == 0)
    {
        p = p->m_pNext;
        if (p == nullptr)
            break;
        if (bVisibleOnly && !p->IsVisible())
            continue;
        pResult = p;
        --nColumn;
    }
    return pResult;
}

// Only the sign of nCount matters: the move is one row up or down. Icon items try to keep their
// column, list items go to the next visible sibling, and the item itself comes back when there is
// nowhere to go.
CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::RowNeighbour(int nCount, bool bVisibleOnly)
{
    if (IsGroup() || IsRoot() || nCount == 0)
        return this;
    if (!IsIconItem())
    {
        TOOLBOX_ITEM_DATA* p = ItemGetNext(REL_SIBLING, nCount < 0 ? -1 : 1, true);
        return p != nullptr ? p : this;
    }
    const int nColumn = GetColumnIndex(bVisibleOnly);
    TOOLBOX_ITEM_DATA* pRowFirst = ItemGetNext(REL_ROW_FIRST, 0, false);
    if (nCount < 0)
    {
        if (pRowFirst->m_pPrev != nullptr)
        {
            TOOLBOX_ITEM_DATA* pTargetFirst = pRowFirst->m_pPrev->ItemGetNext(REL_ROW_FIRST, 0, bVisibleOnly);
            // REL_ROW_FIRST returns the item it was asked for when its row has nothing visible. A
            // hidden result therefore means the row above is entirely hidden, and the move is
            // given up.
            if (bVisibleOnly && !pTargetFirst->IsVisible())
                return this;
            return ItemInRowAtColumn(pTargetFirst, nColumn, bVisibleOnly);
        }
    }
    else
    {
        TOOLBOX_ITEM_DATA* pRowEnd = pRowFirst;
        while (pRowEnd->m_pNext != nullptr && (pRowEnd->m_dwState & ITEM_ROW_END) == 0)
            pRowEnd = pRowEnd->m_pNext;
        TOOLBOX_ITEM_DATA* pTargetFirst = pRowEnd->m_pNext;
        // Hidden items after the row end are passed over, so the target is the row of the next
        // visible item.
        while (bVisibleOnly && pTargetFirst != nullptr && !pTargetFirst->IsVisible())
            pTargetFirst = pTargetFirst->m_pNext;
        if (pTargetFirst != nullptr)
            return ItemInRowAtColumn(pTargetFirst, nColumn, bVisibleOnly);
    }
    // Reached by icon items at the first or last row of their group; list items have already
    // returned above.
    if ((m_pToolBoxWnd->GetToolBoxWndStyle() & TBWS_CROSS_GROUPS) == 0)
        return this;
    // Into the nearest group in that direction that has a visible item.
    for (TOOLBOX_ITEM_DATA* pGroup = nCount < 0 ? m_pParent->m_pPrev : m_pParent->m_pNext; pGroup != nullptr;
         pGroup = nCount < 0 ? pGroup->m_pPrev : pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        TOOLBOX_ITEM_DATA* pFirst = pGroup->ItemGetNext(REL_FIRST_CHILD, 0, true);
        if (pFirst == nullptr)
            continue;
        if (nCount > 0)
        {
            // Going down, the column is counted over the visible siblings from the first one. If
            // the group has too few of them, its first visible item is taken.
            TOOLBOX_ITEM_DATA* p = pFirst->ItemGetNext(REL_SIBLING, nColumn, true);
            return p != nullptr ? p : pFirst;
        }
        TOOLBOX_ITEM_DATA* pLast = pGroup->ItemGetNext(REL_LAST_CHILD, 0, true);
        if ((pGroup->m_dwState & ITEM_LIST) != 0)
            return pLast;
        // Going up, the target is the last row of the group, at the same column or the nearest one
        // before it.
        return ItemInRowAtColumn(pLast->ItemGetNext(REL_ROW_FIRST, 0, true), nColumn, true);
    }
    return this;
}

// Moves as many rows as fit into the height of the items area without leaving the group. Groups,
// the root, hidden items and a call without bVisibleOnly stay where they are.
CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::PageNeighbour(bool bUp, bool bVisibleOnly)
{
    if (!bVisibleOnly || !IsVisible() || IsGroup() || IsRoot())
        return this;
    const int nPage = m_pToolBoxWnd->GetItemsAreaRect().Height();
    if (nPage <= 0)
        return this;
    // A page lower than the item itself would not allow any step, so the move falls back to a
    // single row.
    if (nPage < m_size.cy)
        return RowNeighbour(bUp ? -1 : 1, true);
    const int nColumn = GetColumnIndex(true);
    TOOLBOX_ITEM_DATA* pChosen = this;
    TOOLBOX_ITEM_DATA* pWalk = this;
    for (;;)
    {
        TOOLBOX_ITEM_DATA* pRow = pWalk->RowNeighbour(bUp ? -1 : 1, true);
        if (pRow == pWalk || pRow == nullptr || pRow->m_pParent != m_pParent)
            break;
        TOOLBOX_ITEM_DATA* pRowFirst = pRow->ItemGetNext(REL_ROW_FIRST, 0, true);
        // Upwards the distance runs from top to top, downwards from this item's top to the bottom
        // of the target row. With a page of 100 and rows of 20, a move down from top 0 ends at the
        // row at 80, as its bottom is at 100; the next would reach 120.
        if (bUp ? (m_nTop - pRowFirst->m_nTop > nPage) : (pRowFirst->m_nTop + pRowFirst->m_size.cy - m_nTop > nPage))
            break;
        pChosen = pRow;
        pWalk = pRow;
    }
    if (pChosen == this)
        return this;
    if (!IsIconItem())
        return pChosen;
    // The walk may have lost the column in a short row on the way, so it is looked up again in the
    // chosen row from the column at the start.
    return ItemInRowAtColumn(pChosen->ItemGetNext(REL_ROW_FIRST, 0, true), nColumn, true);
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::ItemGetNext(int nRelation, int nCount,
                                                                                  bool bVisibleOnly)
{
    // Without bVisibleOnly every item qualifies, hidden ones included.
    auto visible = [bVisibleOnly](TOOLBOX_ITEM_DATA* p) { return !bVisibleOnly || p->IsVisible(); };
    switch (nRelation)
    {
    case REL_SIBLING:
    {
        // Hidden siblings are stepped over without counting. From A with nCount 2 and the siblings
        // B (hidden), C and D, the result is D. A count of 0 returns the item itself, and running
        // off either end returns null.
        TOOLBOX_ITEM_DATA* p = this;
        while (nCount != 0 && p != nullptr)
        {
            p = nCount > 0 ? p->m_pNext : p->m_pPrev;
            if (p != nullptr && visible(p))
                nCount += nCount > 0 ? -1 : 1;
        }
        return p;
    }
    case REL_CHILD:
    {
        // nCount is zero-based from the first eligible child, so 0 is that child itself.
        TOOLBOX_ITEM_DATA* p = ItemGetNext(REL_FIRST_CHILD, 0, bVisibleOnly);
        return p != nullptr ? p->ItemGetNext(REL_SIBLING, nCount, bVisibleOnly) : nullptr;
    }
    case REL_PARENT:
        return m_pParent;
    case REL_FIRST_SIBLING:
    {
        if (m_pParent == nullptr)
            return this;
        // If no sibling is visible the last one is returned although it is hidden, so a caller
        // asking for visible items must still check the result.
        TOOLBOX_ITEM_DATA* pLast = nullptr;
        for (TOOLBOX_ITEM_DATA* p = m_pParent->m_pFirstChild; p != nullptr; p = p->m_pNext)
        {
            if (visible(p))
                return p;
            pLast = p;
        }
        return pLast;
    }
    case REL_LAST_SIBLING:
        return m_pParent != nullptr ? m_pParent->ItemGetNext(REL_LAST_CHILD, 0, bVisibleOnly) : this;
    case REL_FIRST_CHILD:
        for (TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (visible(p))
                return p;
        return nullptr;
    case REL_LAST_CHILD:
    {
        TOOLBOX_ITEM_DATA* pLast = nullptr;
        for (TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (visible(p))
                pLast = p;
        return pLast;
    }
    case REL_ROW:
        return RowNeighbour(nCount, bVisibleOnly);
    case REL_ROW_FIRST:
    {
        if (!IsIconItem())
            return this;
        TOOLBOX_ITEM_DATA* p = this;
        // A row has no marker at its start; it begins after the nearest earlier item with
        // ITEM_ROW_END, or at the first sibling.
        while (p->m_pPrev != nullptr && (p->m_pPrev->m_dwState & ITEM_ROW_END) == 0)
            p = p->m_pPrev;
        if (!bVisibleOnly)
            return p;
        for (TOOLBOX_ITEM_DATA* q = p; q != nullptr; q = q->m_pNext)
        {
            if (q->IsVisible())
                return q;
            if ((q->m_dwState & ITEM_ROW_END) != 0)
                break;
        }
        // Nothing in the row is visible. The item itself is returned instead of null, and callers
        // rely on that by testing its visibility.
        return this;
    }
    case REL_ROW_LAST:
    {
        if (!IsIconItem())
            return this;
        // The true start of the row, hidden or not, bounds the search backwards below so that it
        // cannot slip into the previous row.
        TOOLBOX_ITEM_DATA* pFirst = ItemGetNext(REL_ROW_FIRST, 0, false);
        TOOLBOX_ITEM_DATA* p = this;
        while (p->m_pNext != nullptr && (p->m_dwState & ITEM_ROW_END) == 0)
            p = p->m_pNext;
        if (!bVisibleOnly)
            return p;
        for (TOOLBOX_ITEM_DATA* q = p; q != nullptr; q = q->m_pPrev)
        {
            if (q->IsVisible())
                return q;
            if (q == pFirst)
                break;
        }
        return this;
    }
    case REL_PAGE_UP:
    case REL_PAGE_DOWN:
        return PageNeighbour(nRelation == REL_PAGE_UP, bVisibleOnly);
    default:
        return nullptr;
    }
}

// Counts back to the previous row end, so the first item of a row has column 0. Items outside icon
// view report 0 as well.
int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::GetColumnIndex(bool bVisibleOnly) const
{
    if (!IsIconItem())
        return 0;
    int nColumn = 0;
    for (const TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr && (p->m_dwState & ITEM_ROW_END) == 0; p = p->m_pPrev)
        if (!bVisibleOnly || p->IsVisible())
            ++nColumn;
    return nColumn;
}

int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IndexInParent(bool bVisibleOnly) const
{
    int nIndex = 0;
    for (const TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr; p = p->m_pPrev)
        if (!bVisibleOnly || p->IsVisible())
            ++nIndex;
    return nIndex;
}

// First half of a cross-fade, to be called while m_dwState still holds the old value: it locks the
// animation and captures the item as it looks now. After a true result the caller must capture the
// new look and unlock, as ModifyState does. Without a window, an item rectangle or enabled
// animation the state simply changes at once.
bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::PrepareCrossFade(DWORD dwNewState)
{
    if (!IsAnimationEnabled() || IsAnimationLocked() || m_pToolBoxWnd->GetSafeHwnd() == nullptr)
        return false;
    const CRect rcItem = m_pToolBoxWnd->ItemGetRect(this);
    if (rcItem.IsRectEmpty())
        return false;
    LockAnimation();
    EmptyAnimationState();
    SetElementRect(rcItem);
    const int nKind = (dwNewState & (ITEM_HOVER | ITEM_SELECTED | ITEM_ACTIVE_GROUP)) != 0 ? 0 : 1;
    CaptureHostState(false, nKind);
    return true;
}

DWORD CExtToolBoxWnd::TOOLBOX_ITEM_DATA::ModifyState(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwState;
    // dwAdd wins over dwRemove when both name the same bit. From 0x5, adding 0x2 and removing 0x1
    // gives 0x6, and dwChanged is 0x3. The code below acts on changed bits, so setting a flag that
    // is already set sends no selection or group notification.
    const DWORD dwNew = dwAdd | (dwOld & ~dwRemove);
    const DWORD dwChanged = dwOld ^ dwNew;
    const bool bCrossFade = (dwChanged & (ITEM_HOVER | ITEM_SELECTED | ITEM_PRESSED)) != 0 && PrepareCrossFade(dwNew);
    // Stored before the notifications, so that their handlers already see the new state.
    m_dwState = dwNew;
    CExtToolBoxWnd* pWnd = m_pToolBoxWnd;
    // One selected item among siblings.
    if ((dwChanged & ITEM_SELECTED) != 0)
    {
        if ((dwNew & ITEM_SELECTED) != 0)
        {
            // The search goes back first, then forward, and stops at the first hit, which is
            // enough because at most one sibling holds the flag.
            TOOLBOX_ITEM_DATA* pOther = nullptr;
            for (TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr && pOther == nullptr; p = p->m_pPrev)
                if ((p->m_dwState & ITEM_SELECTED) != 0)
                    pOther = p;
            for (TOOLBOX_ITEM_DATA* p = m_pNext; p != nullptr && pOther == nullptr; p = p->m_pNext)
                if ((p->m_dwState & ITEM_SELECTED) != 0)
                    pOther = p;
            // The sibling loses the flag quietly: this one notification
            // tells the owner of both.
            if (pOther != nullptr)
            {
                pOther->m_dwState &= ~ITEM_SELECTED;
                pOther->InvalidateElement();
            }
            pWnd->OnSelectionChanged(pOther, this);
        }
        else
            pWnd->OnSelectionChanged(this, nullptr);
    }
    // One active group among siblings.
    if ((dwChanged & ITEM_ACTIVE_GROUP) != 0)
    {
        // This moves the flag and notifies; the window's m_pItemActiveGroup is not updated here
        // but by ItemSelect.
        if ((dwNew & ITEM_ACTIVE_GROUP) != 0)
        {
            TOOLBOX_ITEM_DATA* pOther = nullptr;
            for (TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr && pOther == nullptr; p = p->m_pPrev)
                if ((p->m_dwState & ITEM_ACTIVE_GROUP) != 0)
                    pOther = p;
            for (TOOLBOX_ITEM_DATA* p = m_pNext; p != nullptr && pOther == nullptr; p = p->m_pNext)
                if ((p->m_dwState & ITEM_ACTIVE_GROUP) != 0)
                    pOther = p;
            if (pOther != nullptr)
                pOther->m_dwState &= ~ITEM_ACTIVE_GROUP;
            pWnd->OnActiveGroupChanged(pOther, this);
        }
        else
            pWnd->OnActiveGroupChanged(this, nullptr);
    }
    // One hover item in the window.
    TOOLBOX_ITEM_DATA* pHoverOld = pWnd->m_pItemHover;
    if ((dwNew & ITEM_HOVER) != 0)
    {
        if (pHoverOld != this)
        {
            // The window's pointer moves on before the old item loses its flag. The nested call
            // then finds another item as hover item, leaves the pointer alone and sends no
            // notification, so the single OnHoverChanged below reports both items.
            pWnd->m_pItemHover = this;
            if (pHoverOld != nullptr)
                pHoverOld->ModifyState(0, ITEM_HOVER);
        }
    }
    else if ((dwChanged & ITEM_HOVER) != 0 && pHoverOld == this)
        pWnd->m_pItemHover = nullptr;
    if (pWnd->m_pItemHover != pHoverOld)
        pWnd->OnHoverChanged(pHoverOld, pWnd->m_pItemHover);
    if (bCrossFade)
    {
        // Must be the same choice as in PrepareCrossFade, so that the old and the new image belong
        // to the same kind of transition.
        const int nKind = (dwNew & (ITEM_HOVER | ITEM_SELECTED | ITEM_ACTIVE_GROUP)) != 0 ? 0 : 1;
        CaptureHostState(true, nKind);
        UnlockAnimation();
    }
    return dwOld;
}

int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::ChildCount(bool bVisibleOnly) const
{
    int n = 0;
    for (const TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (!bVisibleOnly || p->IsVisible())
            ++n;
    return n;
}

// The item itself is included in the count. The root has no parent and gives 0.
int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::SiblingCount(bool bVisibleOnly) const
{
    return m_pParent != nullptr ? m_pParent->ChildCount(bVisibleOnly) : 0;
}

// Each removal makes the next sibling the first child, which is what ends the loop.
void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::RemoveChildren()
{
    while (m_pFirstChild != nullptr)
        m_pFirstChild->RemoveItem(false);
}

// Deletes the item and its whole subtree, children first; no pointer to it may be used afterwards.
// OnItemRemoving is called when the children are gone but the item is still linked to its parent
// and siblings. With bRelink false the previous sibling is not patched, which suits RemoveChildren
// because it removes the first child each time.
void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::RemoveItem(bool bRelink)
{
    RemoveChildren();
    CExtToolBoxWnd* pWnd = m_pToolBoxWnd;
    pWnd->OnItemRemoving(this);
    if (m_pParent != nullptr && m_pParent->m_pFirstChild == this)
        m_pParent->m_pFirstChild = m_pNext;
    // The window's own pointers to the item are cleared before the delete, or later painting and
    // mouse handling would follow them into freed memory.
    if (pWnd->m_pItemActiveGroup == this)
        pWnd->m_pItemActiveGroup = nullptr;
    if (pWnd->m_pItemPrevActiveGroup == this)
        pWnd->m_pItemPrevActiveGroup = nullptr;
    if (pWnd->m_pItemPressed == this)
    {
        pWnd->m_pItemPressed = nullptr;
        // Posted, so that the cancelled press is handled after the removal has finished.
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->PostMessage(WM_CANCELMODE);
    }
    // A removed hover item must not stay referenced either.
    if (pWnd->m_pItemHover == this)
        pWnd->m_pItemHover = nullptr;
    // Unlinking always keeps the remaining siblings a valid list: without
    // relinking (the parent's whole list goes) the next sibling just loses
    // its back pointer.
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = bRelink ? m_pPrev : nullptr;
    if (bRelink && m_pPrev != nullptr)
        m_pPrev->m_pNext = m_pNext;
    delete this;
}

// The size is kept in the item: IsTextTruncated and PageNeighbour work with the last measurement
// instead of measuring again.
CSize CExtToolBoxWnd::TOOLBOX_ITEM_DATA::Measure(CDC& dc)
{
    m_size = m_pToolBoxWnd->ItemMeasure(this, dc);
    return m_size;
}

void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::Paint(const CRect& rcItem, CDC& dc)
{
    m_pToolBoxWnd->ItemPaint(this, rcItem, dc);
}

CFont* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::GetFont()
{
    return m_pToolBoxWnd->ItemFont(this);
}

// Returns 0 for the active group, -1 for a group after it and 1 for a group before it. With no
// active group the result is 1 as well.
int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::GetPositionToActive() const
{
    if ((m_dwState & ITEM_ACTIVE_GROUP) != 0)
        return 0;
    for (const TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr; p = p->m_pPrev)
        if ((p->m_dwState & ITEM_ACTIVE_GROUP) != 0)
            return -1;
    return 1;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::TOOLBOX_ITEM_DATA::GetSelectedChild() const
{
    for (TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (p->IsVisible() && (p->m_dwState & ITEM_SELECTED) != 0)
            return p;
    return nullptr;
}

bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IsDisplayed() const
{
    // The root is ruled out here, which makes the use of m_pParent at the end valid. For an item
    // only the visibility of its group counts, not whether that group is active or expanded.
    if (!IsVisible() || IsRoot())
        return false;
    if (IsGroup())
        return (m_pToolBoxWnd->GetToolBoxWndStyle() & TBWS_HIDE_CAPTIONS) == 0;
    return m_pParent->IsVisible();
}

bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::IsTextTruncated()
{
    if (!IsVisible() || !IsDisplayed())
        return false;
    // Compares the width the item has now with the width it asked for in the last Measure, so the
    // answer is only as fresh as that measurement.
    return m_pToolBoxWnd->ItemGetRect(this).Width() < m_size.cx;
}

bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::NeedsContentExpand()
{
    if (IsIconItem() || !IsDisplayed())
        return false;
    const DWORD dwStyle = m_pToolBoxWnd->GetToolBoxWndStyle();
    const DWORD dwNeeded = IsGroup() ? TBWS_EXPAND_CAPTION : TBWS_EXPAND_LIST_ITEM;
    return (dwStyle & dwNeeded) != 0 && IsTextTruncated();
}

// Captions and list items need a tip only when their text is cut off. Icon items get one whenever
// the style asks for it, without a truncation test.
bool CExtToolBoxWnd::TOOLBOX_ITEM_DATA::NeedsToolTip()
{
    if (TextGet().IsEmpty())
        return false;
    const DWORD dwStyle = m_pToolBoxWnd->GetToolBoxWndStyle();
    if (IsGroup())
        return (dwStyle & TBWS_TIP_CAPTION) != 0 && IsTextTruncated();
    if (IsIconItem())
        return (dwStyle & TBWS_TIP_ICON_ITEM) != 0;
    return (dwStyle & TBWS_TIP_LIST_ITEM) != 0 && IsTextTruncated();
}

// ---- the window: construction and creation ----------------------------------------------

CExtToolBoxWnd::CExtToolBoxWnd()
{
    // The scroll window's bridge serves the window; the site's would repeat
    // every notification.
    CExtAnimationSite::LeavePaintManagerList();
    // Registered this early so that a dialog with this window as a member can name the class in
    // its template.
    RegisterToolBoxWndClass();
    m_pItemRoot = new TOOLBOX_ITEM_DATA(this);
    // The flag is cleared directly instead of through ModifyState, since there is nothing to
    // animate or report yet.
    m_pItemRoot->m_dwState &= ~ITEM_VISIBLE;
}

// The animation clients go first, then the items, while the members they refer to still exist.
// ItemRemoveAll only empties the root, so the root itself is deleted separately. The helper
// windows are destroyed last, if they are still there.
CExtToolBoxWnd::~CExtToolBoxWnd()
{
    RemoveClients(0, -1, false);
    ItemRemoveAll(false);
    delete m_pItemRoot;
    m_pItemRoot = nullptr;
    m_rgnItemsArea.DeleteObject();
    m_rgnPrevItemsArea.DeleteObject();
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_wndContentExpand.DestroyWindow();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
    if (m_wndScrollBarV.GetSafeHwnd() != nullptr)
        m_wndScrollBarV.DestroyWindow();
}

bool CExtToolBoxWnd::RegisterToolBoxWndClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The class may already be registered for this module, in which case registering it again
    // would fail. The static flag saves the query on later calls.
    if (!::GetClassInfoA(hInst, g_szClassName, &wc))
    {
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = g_szClassName;
        if (!::RegisterClassA(&wc))
            return false;
    }
    s_bRegistered = true;
    return true;
}

BOOL CExtToolBoxWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle,
                            DWORD dwToolBoxWndStyle, CCreateContext* pContext)
{
    if (!RegisterToolBoxWndClass())
        return FALSE;
    // Set before the window is made, because PreSubclassWindow runs during creation and must then
    // leave the style and the initialization to this method.
    m_nInternalFlags |= TBF_CREATED;
    m_dwToolBoxWndStyle = dwToolBoxWndStyle;
    if (!CWnd::Create(g_szClassName, nullptr, dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID, pContext))
        return FALSE;
    if (!OnToolBoxWndInit())
        AfxThrowMemoryException();
    return TRUE;
}

BOOL CExtToolBoxWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterToolBoxWndClass() || !CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base class has run, so that a class name chosen there does not replace this
    // one.
    cs.lpszClass = g_szClassName;
    return TRUE;
}

// Covers a window that was not made by Create, such as a control from a dialog template, and does
// the initialization that Create would do. The early return keeps a created window from being
// initialized twice.
void CExtToolBoxWnd::PreSubclassWindow()
{
    CExtScrollWnd::PreSubclassWindow();
    if ((m_nInternalFlags & TBF_CREATED) != 0)
        return;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // A template has one style value for both purposes: the low 16 bits hold the tool box style
    // and are then taken out of the window style. 0x50010003 gives the tool box style 0x0003 and
    // leaves 0x50010000 on the window.
    m_dwToolBoxWndStyle = dwStyle & 0x0000FFFF;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & 0xFFFF0000));
    if (!OnToolBoxWndInit())
        AfxThrowMemoryException();
}

// Run once the window handle exists, from Create or PreSubclassWindow. Both callers turn a false
// result into a memory exception.
bool CExtToolBoxWnd::OnToolBoxWndInit()
{
    EnableToolTips(TRUE);
    if (m_wndToolTip.GetSafeHwnd() == nullptr && !m_wndToolTip.Create(this))
        return false;
    m_wndToolTip.Activate(TRUE);
    if (!CreateScrollBarCtrl())
        return false;
    UpdateToolBoxWnd(false, false);
    return true;
}

bool CExtToolBoxWnd::CreateScrollBarCtrl()
{
    if (m_wndScrollBarV.GetSafeHwnd() != nullptr)
        return true;
    m_wndScrollBarV.m_nBarType = 3;
    return m_wndScrollBarV.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, CRect(0, 0, 0, 0), this,
                                  ID_SCROLL_BAR) != FALSE;
}

void CExtToolBoxWnd::PostNcDestroy()
{
    // ItemEditorDestroy checks the handle, so an editor that went down with its parent is not
    // destroyed a second time.
    if (m_hWndEditor != nullptr)
        ItemEditorDestroy(m_hWndEditor);
    m_hWndEditor = nullptr;
    m_wndContentExpand.Dismiss();
    CExtScrollWnd::PostNcDestroy();
}

HWND CExtToolBoxWnd::GetAnimationHostWindow()
{
    return m_hWnd != nullptr && ::IsWindow(m_hWnd) ? m_hWnd : nullptr;
}

void CExtToolBoxWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // The icons' state images are brought in line with the new theme, and running animations are
    // dropped because their captured images show the old one.
    if (m_pItemRoot != nullptr)
        m_pItemRoot->RefreshIcons();
    StopAllItemAnimations();
    CExtScrollWnd::OnPaintManagerChanged(pPM);
}

void CExtToolBoxWnd::StopAllItemAnimations()
{
    for (INT_PTR i = 0; i < GetClientCount(); ++i)
    {
        CExtAnimationClient* pClient = GetClientAt(i);
        if (pClient == nullptr)
            continue;
        StopClientAnimation(pClient);
        pClient->EmptyAnimationState();
    }
}

// ---- simple members ---------------------------------------------------------------------------

DWORD CExtToolBoxWnd::GetToolBoxWndStyle() const
{
    return m_dwToolBoxWndStyle;
}

DWORD CExtToolBoxWnd::ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwToolBoxWndStyle;
    // Here dwRemove wins when a bit is in both arguments, the opposite of an item's ModifyState.
    // The previous style is returned so that a caller can restore it.
    m_dwToolBoxWndStyle = (dwOld | dwAdd) & ~dwRemove;
    UpdateToolBoxWnd(bRedraw, false);
    return dwOld;
}

CToolTipCtrl& CExtToolBoxWnd::GetToolTipCtrl()
{
    return m_wndToolTip;
}

CExtContentExpandWnd& CExtToolBoxWnd::GetContentExpandWnd()
{
    return m_wndContentExpand;
}

HWND CExtToolBoxWnd::GetItemEditorHwnd() const
{
    return m_hWndEditor;
}

CRect CExtToolBoxWnd::GetItemsAreaRect() const
{
    return m_rcItemsArea;
}

void CExtToolBoxWnd::SetItemsScrollPos(int nPos, bool bRedraw)
{
    // With a maximum of 50, a request for 80 gives 50 and one for -5 gives 0. When everything fits
    // the maximum is 0 and the position stays 0.
    m_nItemsScrollPos = std::max(0, std::min(nPos, m_nItemsScrollMax));
    UpdateToolBoxWnd(bRedraw, false);
}

int CExtToolBoxWnd::GetItemsScrollPos() const
{
    return m_nItemsScrollPos;
}

int CExtToolBoxWnd::GetItemsScrollMax() const
{
    return m_nItemsScrollMax;
}

bool CExtToolBoxWnd::CanScrollItems(bool bUp) const
{
    return bUp ? m_nItemsScrollPos > 0 : m_nItemsScrollPos < m_nItemsScrollMax;
}

// The outgoing group has its own scroll values, saved by RunGroupSwitch, because the normal ones
// then belong to the incoming group.
bool CExtToolBoxWnd::CanScrollPrevItems(bool bUp) const
{
    return bUp ? m_nPrevItemsScrollPos > 0 : m_nPrevItemsScrollPos < m_nPrevItemsScrollMax;
}

CExtCmdIcon* CExtToolBoxWnd::ItemIconPtr(TOOLBOX_ITEM_DATA* pItem)
{
    return pItem != nullptr ? &pItem->m_icon : nullptr;
}

CString* CExtToolBoxWnd::ItemTextPtr(TOOLBOX_ITEM_DATA* pItem)
{
    return pItem != nullptr ? &pItem->m_sText : nullptr;
}

// Only stores the text, with null kept as an empty string. There is no layout or repaint, so
// callers such as the rename editor update the window themselves.
void CExtToolBoxWnd::ItemSetText(TOOLBOX_ITEM_DATA*, CString* pStorage, LPCTSTR lpszText)
{
    if (pStorage != nullptr)
        *pStorage = lpszText != nullptr ? lpszText : "";
}

// The notifications do nothing here. They are called in the middle of tree operations: insertion
// reports after the item is linked, removal before it is unlinked.
void CExtToolBoxWnd::OnItemClick(TOOLBOX_ITEM_DATA*) {}
void CExtToolBoxWnd::OnItemInserted(TOOLBOX_ITEM_DATA*) {}
void CExtToolBoxWnd::OnItemRemoving(TOOLBOX_ITEM_DATA*) {}
void CExtToolBoxWnd::OnActiveGroupChanged(TOOLBOX_ITEM_DATA*, TOOLBOX_ITEM_DATA*) {}
void CExtToolBoxWnd::OnSelectionChanged(TOOLBOX_ITEM_DATA*, TOOLBOX_ITEM_DATA*) {}
void CExtToolBoxWnd::OnItemBeginDrag(TOOLBOX_ITEM_DATA*, int, int, int, int, UINT) {}

bool CExtToolBoxWnd::IsItemDragStart(TOOLBOX_ITEM_DATA* pItem, int xDown, int yDown, int x, int y, UINT)
{
    if (pItem == nullptr || pItem->IsRoot())
        return false;
    const DWORD dwNeeded = pItem->IsGroup() ? TBWS_DRAG_CAPTIONS : TBWS_DRAG_ITEMS;
    if ((m_dwToolBoxWndStyle & dwNeeded) == 0)
        return false;
    // The distance is checked on each axis separately, so moving far enough in one direction
    // starts the drag.
    return std::abs(x - xDown) >= static_cast<int>(DRAG_START_DISTANCE) ||
           std::abs(y - yDown) >= static_cast<int>(DRAG_START_DISTANCE);
}

void CExtToolBoxWnd::FocusToolBoxWnd()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::SetFocus(m_hWnd);
}

CSize CExtToolBoxWnd::GetIconItemMargins() const
{
    return m_sizeIconItemMargins;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::ItemGetRoot()
{
    return m_pItemRoot;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::ItemGetActiveGroup()
{
    return m_pItemActiveGroup;
}

// ---- the tree: insertion, removal, selection, expanding ------------------------------------

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::ItemInsert(TOOLBOX_ITEM_DATA* pParent, LPCTSTR lpszText,
                                                              const CExtCmdIcon* pIcon, int nIndex, bool bRedraw)
{
    // An item inserted without a parent goes under the root and so becomes a group. The tree owns
    // it from then on and deletes it through RemoveItem.
    if (pParent == nullptr)
        pParent = m_pItemRoot;
    auto* pItem = new TOOLBOX_ITEM_DATA(this);
    if (pIcon != nullptr && !pIcon->IsEmpty())
        pItem->IconSet(*pIcon);
    pItem->TextSet(lpszText);
    pItem->m_pParent = pParent;
    TOOLBOX_ITEM_DATA* pBefore = nullptr;
    // The new item goes in front of the one now at nIndex, hidden items counted. With A, B and C,
    // index 1 gives A, new, B, C. A negative index or one past the end finds no such item and
    // appends.
    if (nIndex >= 0 && pParent->m_pFirstChild != nullptr)
        pBefore = pParent->m_pFirstChild->ItemGetNext(REL_SIBLING, nIndex, false);
    if (pBefore != nullptr)
    {
        pItem->m_pNext = pBefore;
        pItem->m_pPrev = pBefore->m_pPrev;
        if (pBefore->m_pPrev != nullptr)
            pBefore->m_pPrev->m_pNext = pItem;
        pBefore->m_pPrev = pItem;
        // The parent's pointer must follow when the item lands at the front, or the walk over the
        // children would miss it.
        if (pParent->m_pFirstChild == pBefore)
            pParent->m_pFirstChild = pItem;
    }
    else
    {
        TOOLBOX_ITEM_DATA* pLast = pParent->m_pFirstChild;
        while (pLast != nullptr && pLast->m_pNext != nullptr)
            pLast = pLast->m_pNext;
        if (pLast == nullptr)
            pParent->m_pFirstChild = pItem;
        else
        {
            pLast->m_pNext = pItem;
            pItem->m_pPrev = pLast;
        }
    }
    OnItemInserted(pItem);
    UpdateToolBoxWnd(bRedraw, true);
    return pItem;
}

void CExtToolBoxWnd::ItemRemove(TOOLBOX_ITEM_DATA* pItem, bool bChildrenOnly, bool bRedraw)
{
    if (pItem == nullptr)
        return;
    // The root is emptied but not deleted, because the window needs it for as long as it lives.
    // For any other item the pointer is invalid after this call, unless only its children were
    // removed.
    if (bChildrenOnly || pItem == m_pItemRoot)
        pItem->RemoveChildren();
    else
        pItem->RemoveItem(true);
    UpdateToolBoxWnd(bRedraw, true);
}

void CExtToolBoxWnd::ItemRemoveAll(bool bRedraw)
{
    m_pItemActiveGroup = nullptr;
    if (m_pItemRoot != nullptr)
        m_pItemRoot->RemoveChildren();
    UpdateToolBoxWnd(bRedraw, false);
}

void CExtToolBoxWnd::WaitGroupSwitchStep(DWORD dwMilliseconds)
{
    ::Sleep(dwMilliseconds);
}

// Plays the switch synchronously and returns when it is over. m_nGroupSwitchPercent holds the
// progress for the duration and is -1 afterwards.
void CExtToolBoxWnd::RunGroupSwitch(TOOLBOX_ITEM_DATA* pOldGroup, bool bKeepSelectionVisible)
{
    pOldGroup->ModifyState(ITEM_PREV_ACTIVE_GROUP);
    // The scroll values are saved before the first layout, which recalculates them for the new
    // group.
    m_nPrevItemsScrollPos = m_nItemsScrollPos;
    m_nPrevItemsScrollMax = m_nItemsScrollMax;
    // The percentage runs 0, 4 and so on up to 32, then 40 to 96 in steps of 8. That makes 17
    // steps, or about 170 ms when each takes the minimum of 10.
    for (m_nGroupSwitchPercent = 0; m_nGroupSwitchPercent < 100;
         m_nGroupSwitchPercent += m_nGroupSwitchPercent < 32 ? 4 : 8)
    {
        const int64_t nStart = CClock::Get().SteadyMilliseconds();
        UpdateToolBoxWnd(true, bKeepSelectionVisible);
        // Invalidating only queues a repaint; this paints the step now, as no message loop runs
        // between the steps.
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            UpdateWindow();
        const int64_t nSpent = CClock::Get().SteadyMilliseconds() - nStart;
        // Only the rest of the step is waited for: after 4 ms of painting, 6 remain. A slow step
        // adds no wait, and neither does a negative reading.
        if (nSpent >= 0 && nSpent < kGroupSwitchStepMs)
            WaitGroupSwitchStep(static_cast<DWORD>(kGroupSwitchStepMs - nSpent));
    }
    m_nGroupSwitchPercent = -1;
    // The old group may have been removed by a notification meanwhile.
    for (TOOLBOX_ITEM_DATA* p = m_pItemRoot->m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (p == pOldGroup)
            pOldGroup->ModifyState(0, ITEM_PREV_ACTIVE_GROUP);
    m_pItemPrevActiveGroup = nullptr;
}

// Selecting a group makes it active; selecting an item first makes its group active and then marks
// the item. An open rename editor is closed in any case, even when the call then fails for null or
// the root. bAnimate also decides whether the final update redraws.
bool CExtToolBoxWnd::ItemSelect(TOOLBOX_ITEM_DATA* pItem, bool bAnimate, bool bKeepSelectionVisible)
{
    if (m_hWndEditor != nullptr)
    {
        ItemEditorDestroy(m_hWndEditor);
        m_hWndEditor = nullptr;
    }
    if (pItem == nullptr || pItem->IsRoot())
        return false;
    if (pItem->IsGroup())
    {
        TOOLBOX_ITEM_DATA* pOldGroup = m_pItemActiveGroup;
        if (pOldGroup != pItem)
        {
            // The pointer is null while ModifyState sends OnActiveGroupChanged, and names the new
            // group only after that.
            m_pItemActiveGroup = nullptr;
            pItem->ModifyState(ITEM_ACTIVE_GROUP);
            m_pItemActiveGroup = pItem;
            if ((m_dwToolBoxWndStyle & TBWS_CROSS_GROUPS) != 0)
                for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr;
                     pGroup = pGroup->m_pNext)
                {
                    if (pGroup == pItem || !pGroup->IsVisible())
                        continue;
                    // ModifyState keeps the selection unique among siblings only. With navigation
                    // across groups there is to be one selection in the whole window, so the other
                    // visible groups lose theirs here.
                    for (TOOLBOX_ITEM_DATA* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
                        if (p->IsVisible() && (p->m_dwState & ITEM_SELECTED) != 0)
                            p->ModifyState(0, ITEM_SELECTED);
                }
            // The steps only show in tool-box mode, in a window on screen.
            if (bAnimate && pOldGroup != nullptr && (m_dwToolBoxWndStyle & TBWS_TREE_MODE) == 0 && m_hWnd != nullptr &&
                ::IsWindowVisible(m_hWnd))
                RunGroupSwitch(pOldGroup, bKeepSelectionVisible);
        }
    }
    else
    {
        TOOLBOX_ITEM_DATA* pGroup = pItem->m_pParent;
        // In tree mode the group must be open for the item to be seen. ItemExpand also succeeds
        // when it is open already. Neither inner call redraws, so the update at the end is the
        // only one.
        if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0 && !ItemExpand(pGroup, EXPAND_EXPAND, false, false))
            return false;
        if (!ItemSelect(pGroup, false, false))
            return false;
        pItem->ModifyState(ITEM_SELECTED);
    }
    UpdateToolBoxWnd(bAnimate, bKeepSelectionVisible);
    return true;
}

bool CExtToolBoxWnd::ItemIsExpanded(const TOOLBOX_ITEM_DATA* pItem) const
{
    return (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0 && pItem != nullptr && pItem->IsGroup() &&
           (pItem->m_dwState & ITEM_EXPANDED) != 0;
}

// Works in tree mode only. A true result means the request was valid, not that something changed:
// expanding an open group also returns true.
bool CExtToolBoxWnd::ItemExpand(TOOLBOX_ITEM_DATA* pGroup, int nAction, bool bRedraw, bool bKeepSelectionVisible)
{
    if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) == 0)
        return false;
    if (m_hWndEditor != nullptr)
    {
        ItemEditorDestroy(m_hWndEditor);
        m_hWndEditor = nullptr;
    }
    if (pGroup == nullptr || !pGroup->IsGroup())
        return false;
    const bool bExpanded = (pGroup->m_dwState & ITEM_EXPANDED) != 0;
    if (bExpanded && (nAction == EXPAND_COLLAPSE || nAction == EXPAND_TOGGLE))
        pGroup->ModifyState(0, ITEM_EXPANDED);
    else if (!bExpanded && (nAction == EXPAND_EXPAND || nAction == EXPAND_TOGGLE))
        pGroup->ModifyState(ITEM_EXPANDED);
    UpdateToolBoxWnd(bRedraw, bKeepSelectionVisible);
    return true;
}

bool CExtToolBoxWnd::ItemExpandAll(int nAction, bool bRedraw, bool bKeepSelectionVisible)
{
    bool bAll = true;
    // The groups are changed without redrawing, and one update follows for all of them. Hidden
    // groups are skipped and do not affect the result, so an empty tool box returns true.
    for (TOOLBOX_ITEM_DATA* p = m_pItemRoot->m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (p->IsVisible() && !ItemExpand(p, nAction, false, false))
            bAll = false;
    UpdateToolBoxWnd(bRedraw, bKeepSelectionVisible);
    return bAll;
}

void CExtToolBoxWnd::UpdateToolBoxWnd(bool bRedraw, bool bKeepSelectionVisible)
{
    // The mark is set even if nothing is drawn now. Many changes can thus be made with bRedraw
    // false and cost one layout later.
    m_nInternalFlags |= TBF_LAYOUT_NEEDED;
    if (!bRedraw || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !IsWindowVisible())
        return;
    if ((m_dwToolBoxWndStyle & (TBWS_TREE_MODE | TBWS_AUTO_VSCROLL)) == (TBWS_TREE_MODE | TBWS_AUTO_VSCROLL))
        CExtScrollWnd::UpdateScrollBars();
    RecalcLayout(bKeepSelectionVisible, 0);
    Invalidate(TRUE);
}

// ---- scroll window overrides ----------------------------------------------------------------

CSize CExtToolBoxWnd::GetTotalSize()
{
    // Only the tree mode's automatic bar scrolls the window itself.
    const DWORD dwBarModes = TBWS_TREE_MODE | TBWS_AUTO_VSCROLL;
    // The width is 0, so there is no horizontal scrolling. Both style bits are needed; in other
    // modes the height is 0 too and the items area scrolls by its own position instead.
    return CSize(0, (m_dwToolBoxWndStyle & dwBarModes) == dwBarModes ? m_nContentHeight : 0);
}

CSize CExtToolBoxWnd::GetPageSize(int)
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rc);
    return CSize(0, rc.Height());
}

CSize CExtToolBoxWnd::GetLineSize(int)
{
    return CSize(0, 16);
}

CScrollBar* CExtToolBoxWnd::GetScrollBarCtrl(int nBar) const
{
    // Before creation, and for the horizontal bar, there is no control to give. The cast is needed
    // because this const method hands out a member that the caller may change.
    if (nBar == SB_VERT && m_hWnd != nullptr && m_wndScrollBarV.GetSafeHwnd() != nullptr)
        return const_cast<CExtScrollBar*>(&m_wndScrollBarV);
    return nullptr;
}

bool CExtToolBoxWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The items get the wheel first; the base class scrolls only if they did not use it.
    if (OnMouseWheelScroll(nFlags, zDelta, false))
        return true;
    return CExtScrollWnd::HandleMouseWheel(nFlags, zDelta, pt);
}

void CExtToolBoxWnd::PaintContent(CDC& dc)
{
    // Done before the areas are passed on, because a change made without redrawing leaves the
    // stored rectangles and regions outdated until now.
    RecalcLayout(false, 0);
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    PaintToolBox(dc, rcClient, m_rcItemsArea, m_rgnItemsArea, m_rcPrevItemsArea, m_rgnPrevItemsArea);
}

BOOL CExtToolBoxWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tip control learns of mouse moves only through relayed messages, so it has to see them
    // before they are dispatched.
    if (AreToolTipsOn())
        m_wndToolTip.RelayEvent(pMsg);
    return CExtScrollWnd::PreTranslateMessage(pMsg);
}

bool CExtToolBoxWnd::AreToolTipsOn() const
{
    // Needs at least one of the tip styles and a tip window that exists, which is not the case
    // before initialization.
    return (m_dwToolBoxWndStyle & TBWS_TIPS_MASK) != 0 && m_wndToolTip.GetSafeHwnd() != nullptr;
}
