// CExtGridWnd: sorting at grid level (inner indices, the outer items added
// and removed around the provider's calls), the sort marks of the header
// cells, and the focus and selection following the provider's swaps and
// moves.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <algorithm>
#include <numeric>

namespace {

// Where an index ends when the item at nFrom moves to just before the item
// that was at nTo.
LONG IndexAfterSeriesMove(LONG n, LONG nFrom, LONG nTo)
{
    // A move towards the end: the gap closes before the item lands, hence nTo - 1. With nFrom 2
    // and nTo 5, index 2 becomes 4, 3 and 4 become 2 and 3, and 5 stays.
    if (nFrom < nTo)
    {
        if (n == nFrom)
            return nTo - 1;
        if (n > nFrom && n < nTo)
            return n - 1;
        return n;
    }
    // A move towards the start: with nFrom 5 and nTo 2, index 5 becomes 2 and 2 to 4 become 3 to
    // 5. Equal nFrom and nTo also end here and change no index.
    if (n == nFrom)
        return nTo;
    if (n >= nTo && n < nFrom)
        return n + 1;
    return n;
}

} // namespace

bool CExtGridWnd::SortOrderGet(bool bColumns, CExtGridDataSortOrder& order)
{
    order.Empty();
    if (!OnGridQueryDataProvider().SortOrderGet(order, bColumns))
    {
        order.Empty();
        return false;
    }
    // The column sort order names rows, the row sort order columns.
    const LONG nOuter = bColumns ? GetTopOuterRowCount() + GetBottomOuterRowCount()
                                 : GetLeftOuterColumnCount() + GetRightOuterColumnCount();
    // Provider indices count the outer items of both sides before the inner ones, so they come off
    // here: with one top and one bottom outer row, provider row 5 is inner row 3. SortOrderSet
    // puts them back on before its call.
    order.AdjustForInsertRemove(0, nOuter, false);
    return true;
}

// The order in force is read before the provider is asked for the new one, because toggling
// compares with it and its sort marks have to be cleared afterwards. An order that names an item
// twice is refused before anything changes.
bool CExtGridWnd::SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge, bool bToggle,
                               bool bRedraw)
{
    if (!order.HasNoDuplicates())
        return false;
    CExtGridDataSortOrder orderCurrent;
    if (!SortOrderGet(bColumns, orderCurrent))
        return false;
    CExtGridDataSortOrder orderNew;
    if (bMerge)
    {
        orderNew = orderCurrent;
        orderNew.Merge(order, bToggle);
    }
    else
    {
        orderNew = order;
        // Without merging, the direction flips only when the old and the new order are the same
        // single key. The flip starts from the direction in force, not the one passed in:
        // ascending by column 2, set again with either direction, becomes descending.
        if (bToggle && orderCurrent.GetCount() == 1 && orderNew.GetCount() == 1 &&
            orderCurrent.GetItem(0).m_nRowColNo == orderNew.GetItem(0).m_nRowColNo)
        {
            const bool bAscending = !orderCurrent.GetItem(0).IsAscending();
            orderNew.Empty();
            orderNew.Add(order.GetItem(0).m_nRowColNo, bAscending);
        }
    }
    const LONG nOuter = bColumns ? GetTopOuterRowCount() + GetBottomOuterRowCount()
                                 : GetLeftOuterColumnCount() + GetRightOuterColumnCount();
    // Only this copy is shifted to provider indices; orderNew keeps the inner ones, which
    // UpdateSortMarks needs for GetCell.
    CExtGridDataSortOrder orderProvider = orderNew;
    orderProvider.AdjustForInsertRemove(0, nOuter, true);
    const bool bResult = OnGridQueryDataProvider().SortOrderSet(orderProvider, bColumns, this);
    if (bResult)
    {
        // Old marks go before new ones are set, since a key in both orders would otherwise lose
        // its new mark. After a refusal the marks stay as they were.
        UpdateSortMarks(bColumns, orderCurrent, false);
        UpdateSortMarks(bColumns, orderNew, true);
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        if (bMerge)
        {
            DismissContentExpand();
            HideCellTip();
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        RecalcScrollLayout();
        RefreshContent();
    }
    return bResult;
}

void CExtGridWnd::UpdateSortMarks(bool bColumns, const CExtGridDataSortOrder& order, bool bSet)
{
    // Type -1 addresses the outer cells at the near side and 1 those at the far side, so a key is
    // marked in the header rows or columns of both.
    const int nNear = bColumns ? GetLeftOuterColumnCount() : GetTopOuterRowCount();
    const int nFar = bColumns ? GetRightOuterColumnCount() : GetBottomOuterRowCount();
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
    {
        const CExtGridDataSortOrder::ITEM_INFO& item = order.GetItem(i);
        const DWORD dwAdd = !bSet ? 0 : item.IsAscending() ? EGCS_SORT_ARROW : EGCS_SORT_ARROW | EGCS_SORT_DESCENDING;
        for (int nType : {-1, 1})
        {
            const int nCount = nType < 0 ? nNear : nFar;
            for (int k = 0; k < nCount; ++k)
            {
                // A row sort order marks the column headers of its key
                // columns, a column sort order the row headers of its rows.
                CExtGridCell* pCell =
                    bColumns ? GetCell(k, item.m_nRowColNo, nType, 0) : GetCell(item.m_nRowColNo, k, 0, nType);
                if (pCell != nullptr)
                    pCell->ModifyStyle(dwAdd, EGCS_SORT_ARROW | EGCS_SORT_DESCENDING);
            }
        }
    }
}

// ---- the provider's events -----------------------------------------------------------------------

void CExtGridWnd::OnDataProviderSortEnter(bool bColumns)
{
    // The item list stays empty until the first swap finds a selection, so a sort without one
    // allocates nothing and OnDataProviderSortLeave has nothing to rebuild.
    m_bSortTracking = true;
    m_bSortColumns = bColumns;
    m_bSortSplit = false;
    m_vecSortItemAt.clear();
}

void CExtGridWnd::OnDataProviderSortLeave(bool bColumns)
{
    if (m_bSortTracking && m_bSortColumns == bColumns && !m_vecSortItemAt.empty())
    {
        // Every single-item range goes where its item went.
        std::vector<int> vecPositionOf(m_vecSortItemAt.size());
        // The list tells which item sits at a position; its inverse tells where an item went.
        // Three rows with swaps 0-2 and 0-1 give the list 1, 2, 0, so a range on row 0 moves to
        // row 2.
        for (size_t nPos = 0; nPos < m_vecSortItemAt.size(); ++nPos)
            vecPositionOf[size_t(m_vecSortItemAt[nPos])] = int(nPos);
        const LONG nCount = LONG(vecPositionOf.size());
        for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        {
            CRect& rc = m_arrSelection[i];
            LONG& nLow = bColumns ? rc.left : rc.top;
            LONG& nHigh = bColumns ? rc.right : rc.bottom;
            if (nLow != nHigh || nLow < 0 || nLow >= nCount)
                continue;
            nLow = nHigh = vecPositionOf[size_t(nLow)];
        }
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            Invalidate();
    }
    m_bSortTracking = false;
    m_bSortSplit = false;
    m_vecSortItemAt.clear();
    m_vecSortItemAt.shrink_to_fit();
}

void CExtGridWnd::MoveSingleItemRanges(bool bColumns, int nFrom, int nTo)
{
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        CRect& rc = m_arrSelection[i];
        LONG& nLow = bColumns ? rc.left : rc.top;
        LONG& nHigh = bColumns ? rc.right : rc.bottom;
        if (nLow != nHigh)
            continue;
        // The else matters: without it, a range just moved to nTo would be moved straight back.
        if (nLow == nFrom)
            nLow = nHigh = nTo;
        else if (nLow == nTo)
            nLow = nHigh = nFrom;
    }
}

void CExtGridWnd::OnDataProviderSwapSeries(bool bColumns, ULONG nFirst, ULONG nSecond, LONG nSwapCounter)
{
    const LONG nOuter = bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                 : GetTopOuterRowCount() + GetBottomOuterRowCount();
    const LONG a = LONG(nFirst) - nOuter, b = LONG(nSecond) - nOuter;
    CPoint ptFocus = GetFocusCell();
    LONG& nFocus = bColumns ? ptFocus.x : ptFocus.y;
    if (nFocus == a || nFocus == b)
    {
        nFocus = nFocus == a ? b : a;
        SetFocusCell(ptFocus, false, false, false, false);
    }
    const bool bTracked = m_bSortTracking && m_bSortColumns == bColumns;
    // Splitting makes ranges of one item, which can follow a swap. It is done on the first swap,
    // told by the counter; during a tracked sort m_bSortSplit keeps a counter that is again below
    // 1 from splitting once more and restarting the list.
    if (nSwapCounter < 1 && !(bTracked && m_bSortSplit))
    {
        SplitSelectionRanges(bColumns, !bColumns);
        if (bTracked)
        {
            m_bSortSplit = true;
            if (m_arrSelection.GetSize() > 0)
            {
                m_vecSortItemAt.resize(size_t(std::max(0, bColumns ? GetInnerColumnCount() : GetInnerRowCount())));
                std::iota(m_vecSortItemAt.begin(), m_vecSortItemAt.end(), 0);
            }
        }
    }
    if (m_arrSelection.GetSize() == 0)
        return;
    if (bTracked && m_bSortSplit)
    {
        // Constant time per swap: the ranges are rebuilt when the sort ends.
        const LONG nCount = LONG(m_vecSortItemAt.size());
        if (a >= 0 && b >= 0 && a < nCount && b < nCount)
            std::swap(m_vecSortItemAt[size_t(a)], m_vecSortItemAt[size_t(b)]);
        return;
    }
    MoveSingleItemRanges(bColumns, a, b);
}

void CExtGridWnd::OnDataProviderSeriesMoved(bool bColumns, ULONG nFrom, ULONG nTo)
{
    // nTo names the item to land before, so moving an item before itself or before its next
    // neighbour changes nothing.
    if (nFrom == nTo || nFrom + 1 == nTo)
        return;
    const LONG nOuter = bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                 : GetTopOuterRowCount() + GetBottomOuterRowCount();
    const LONG nInnerFrom = LONG(nFrom) - nOuter, nInnerTo = LONG(nTo) - nOuter;
    CPoint ptFocus = GetFocusCell();
    LONG& nFocus = bColumns ? ptFocus.x : ptFocus.y;
    if (nFocus >= 0)
    {
        const LONG nNew = IndexAfterSeriesMove(nFocus, nInnerFrom, nInnerTo);
        if (nNew != nFocus)
        {
            nFocus = nNew;
            SetFocusCell(ptFocus, false, false, false, false);
        }
    }
    if (m_arrSelection.GetSize() == 0)
        return;
    // A moved item can tear a range apart, so ranges become single items first: with row 3 moved
    // to before row 8, a range over rows 2 to 4 ends as rows 2, 7 and 3.
    SplitSelectionRanges(bColumns, !bColumns);
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        CRect& rc = m_arrSelection[i];
        LONG& nLow = bColumns ? rc.left : rc.top;
        LONG& nHigh = bColumns ? rc.right : rc.bottom;
        if (nLow == nHigh)
            nLow = nHigh = IndexAfterSeriesMove(nLow, nInnerFrom, nInnerTo);
    }
}

bool CExtGridWnd::SortByIndex(int /*nIndex*/, bool /*bRowHeader*/, bool /*bAscending*/, bool /*bKeepOtherKeys*/)
{
    return false;
}
