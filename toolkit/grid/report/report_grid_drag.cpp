// The report grid's side of column drag and drop: the group area made on
// request, grouping by a drop, header items dropped on the group area or
// dragged out of the header, the header target with no active column, and
// the drops of the group area's own items.
#include "toolkit/grid/report/report_grid_wnd.h"

#include "toolkit/grid/report/report_grid_group_area.h"
#include "toolkit/menu/content_expand_wnd.h"

#include <algorithm>
#include <vector>

namespace {

// The one report column being dragged in the process.
CExtReportGridColumn* g_pDraggedReportColumn = nullptr;

} // namespace

CExtReportGridColumn* CExtReportGridWnd::GetDraggedReportColumn()
{
    return g_pDraggedReportColumn;
}

void CExtReportGridWnd::SetDraggedReportColumn(CExtReportGridColumn* pColumn)
{
    // This is a bare pointer without ownership, so it has to be reset to null before the column is
    // destroyed.
    g_pDraggedReportColumn = pColumn;
}

void CExtReportGridWnd::RecalcLayoutAndScroll()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    CRect rcLayout;
    // Columns are fitted only when there is no horizontal scrolling and the proportional style is
    // set. It happens before the scroll layout, which then works with the new widths.
    if (GetScrollModeH() == SCROLL_MODE_NONE && (GetSecondStyle() & GSS_PROPORTIONAL_COLUMNS) != 0)
    {
        // The width the bars now leave, asked before they are laid out.
        CExtGridBaseWnd::CalcClientRectNoBars(rcLayout, false);
        ScaleColumnsToWidth(rcLayout.Width());
    }
    CalcClientRectNoBars(rcLayout, true);
    RecalcScrollLayout();
}

// Shrinks columns to fit and does not widen them. Each cut is in proportion to the column's
// percentage times its present width. Widths 100 and 200 with shares of 0.5 and a total of 240
// give a difference of -60 and weights 50 and 100, so the cuts are 20 and 40 and the widths become
// 80 and 160.
void CExtReportGridWnd::ScaleColumnsToWidth(int nTotal)
{
    const int nCount = GetInnerColumnCount();
    if (nTotal >= 1 && nCount >= 1)
    {
        std::vector<double> vecWeights(static_cast<size_t>(nCount), 0.0);
        std::vector<int> vecExtents(static_cast<size_t>(nCount), 0);
        long long nSum = 0, nSpaces = 0;
        double dWeights = 0.0;
        for (int i = 0; i < nCount; ++i)
        {
            int nBefore = 0, nAfter = 0;
            const int nWhole = GetColumnExtent(i, nBefore, nAfter);
            nBefore = std::max(0, nBefore);
            nAfter = std::max(0, nAfter);
            vecExtents[size_t(i)] = std::max(0, nWhole - nBefore - nAfter);
            nSum += vecExtents[size_t(i)];
            nSpaces += static_cast<long long>(nBefore) + nAfter;
            double dShare = 0.0;
            // A column without a cell or a percentage gets weight 0 and so keeps its width.
            if (const CExtGridCell* pCell = GetExtentCell(true, i))
                if (!pCell->GetExtentPercent(dShare))
                    dShare = 0.0;
            vecWeights[size_t(i)] = std::max(0.0, dShare) * vecExtents[size_t(i)];
            dWeights += vecWeights[size_t(i)];
        }
        const long long nDelta = std::max<long long>(0, nTotal - nSpaces) - nSum;
        // The weight test also prevents a division by zero when no column has a share.
        if (nDelta < 0 && dWeights > 0.0)
            for (int i = 0; i < nCount; ++i)
            {
                CExtGridCell* pCell = GetExtentCell(true, i);
                // The cast cuts towards zero, so the columns can stay a few pixels wider than the
                // target.
                const long long t = static_cast<long long>(vecWeights[size_t(i)] * double(nDelta) / dWeights);
                if (pCell == nullptr || t == 0)
                    continue;
                INT nMin = 0, nMax = 32767;
                if (!pCell->GetExtent(nMin, -1))
                    nMin = 0;
                if (!pCell->GetExtent(nMax, 1))
                    nMax = 32767;
                // What a limit holds back is not passed on to the other columns. If the limits
                // conflict, the maximum wins.
                const long long nNew = std::min<long long>(std::max<long long>(vecExtents[size_t(i)] + t, nMin), nMax);
                pCell->SetExtent(static_cast<int>(nNew), 0);
            }
        // The extents were written straight into the cells, so cached values have to be dropped.
        InvalidateExtentCache();
    }
}

CWnd* CExtReportGridWnd::CreateGroupArea()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return nullptr;
    CExtReportGridGroupAreaWnd* pArea = new CExtReportGridGroupAreaWnd(this);
    if (!pArea->Create(CExtReportGridGroupAreaWnd::GetWindowClassName(), "", 0x46010000, CRect(0, 0, 0, 0), this,
                       ID_GROUP_AREA))
    {
        // A window that was never made does not delete its object.
        if (pArea->GetSafeHwnd() == nullptr)
            delete pArea;
        return nullptr;
    }
    return pArea;
}

CExtReportGridGroupAreaWnd* CExtReportGridWnd::GetGroupAreaWnd()
{
    return DYNAMIC_DOWNCAST(CExtReportGridGroupAreaWnd, GetGroupArea());
}

// ---- grouping by a drop ---------------------------------------------------------------------------

bool CExtReportGridWnd::GroupByDrop(CExtReportGridColumn* pColumn, INT nIndex, bool bOnlyWhenDifferent)
{
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pColumn == nullptr || pOrder == nullptr || nIndex < 0)
        return false;
    // The change is made on a copy, which leaves the live order as it was until SetSortOrder takes
    // the new one.
    CExtReportGridSortOrder order(*pOrder);
    INT nGroups = order.GetGroupCount();
    const INT nPos = order.Find(pColumn);
    if (nPos >= 0)
    {
        order.Remove(nPos);
        if (nPos < nGroups)
        {
            --nGroups;
            // Taking out an earlier group shifts the target by one. Dropping A at index 2 of A, B,
            // C leaves B, C with index 1, and the result is B, A, C. An entry that only sorted
            // leaves the index and the group count alone.
            if (nPos < nIndex)
                --nIndex;
        }
    }
    order.SetGroupCount(nGroups);
    if (nIndex > order.GetCount())
        nIndex = -1;
    order.Insert(pColumn, nIndex, pColumn->IsSortAscending());
    order.SetGroupCount(nGroups + 1);
    // An item of the group area dropped back in its place ends here without a regroup. A header
    // drop passes false, because its caller uses the result to decide whether to hide the column.
    if (bOnlyWhenDifferent && order.IsEqual(*pOrder))
        return false;
    return SetSortOrder(order, true, true);
}

// Action 1 flips the sort direction, 2 shows the column at the header target and ungroups it, 3
// moves it to another group position, and 4 hides and ungroups it. Other values do nothing.
void CExtReportGridWnd::OnGroupAreaItemDropped(CExtReportGridColumn* pColumn, int nAction,
                                               const CExtGridHitTestInfo& hitTarget, INT nDropIndex)
{
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pColumn == nullptr || pOrder == nullptr)
        return;
    auto fnUngroup = [&]() {
        CExtReportGridSortOrder order(*pOrder);
        const INT nPos = order.Find(pColumn);
        if (nPos < 0)
            return;
        const INT nGroups = order.GetGroupCount();
        order.Remove(nPos);
        // The group count drops only if the removed entry was a grouping; a plain sort entry
        // leaves it unchanged.
        if (nPos < nGroups)
            order.SetGroupCount(nGroups - 1);
        SetSortOrder(order, true, true);
    };
    switch (nAction)
    {
    case 1:
    {
        CExtReportGridSortOrder order(*pOrder);
        const INT nPos = order.Find(pColumn);
        bool bAscending = true;
        if (nPos >= 0 && order.GetAt(nPos, &bAscending) != nullptr && order.SetAt(pColumn, nPos, !bAscending))
            SetSortOrder(order, true, true);
        break;
    }
    case 2:
    {
        // A drop on the second half of a header item goes behind it: on column 3 the position
        // becomes 4.
        const bool bAfter = (hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0;
        // Ungrouping waits for the activation to succeed. Otherwise a failure would leave the
        // column in neither the header nor the group area.
        if (ActivateColumn(pColumn->GetName(), pColumn->GetCategory(), true, hitTarget.m_nColNo + (bAfter ? 1 : 0),
                           true))
            fnUngroup();
        break;
    }
    case 3:
        GroupByDrop(pColumn, nDropIndex, true);
        break;
    case 4:
        if (ActivateColumn(pColumn->GetName(), pColumn->GetCategory(), false, 0, true))
            fnUngroup();
        break;
    default:
        break;
    }
}

// ---- the header drag's answers ----------------------------------------------------------------------

void CExtReportGridWnd::HitTestHeaderDragTarget(const CExtGridHitTestInfo& hitDragged, CExtGridHitTestInfo& hitTarget,
                                                int x, int y)
{
    if (GetColumnCount(true, false) != 0)
    {
        CExtTreeGridWnd::HitTestHeaderDragTarget(hitDragged, hitTarget, x, y);
        return;
    }
    // No active column: the whole top header row takes the drop at column 0.
    hitTarget = CExtGridHitTestInfo();
    RECT rcHeader = {};
    // Without a rectangle for the header cell, a strip at the top of the client area takes its
    // place.
    if (!GetCellRect(0, 0, 0, -1, &rcHeader, nullptr))
    {
        CRect rcClient;
        GetClientRectNoBars(rcClient);
        rcHeader = rcClient;
        rcHeader.bottom = rcHeader.top + GetDefaultRowHeight() + 3;
    }
    CRect rcRow(rcHeader);
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // The row is widened to the full client width, so a drop far from the left edge counts too.
    rcRow.left = rcClient.left;
    rcRow.right = rcClient.right;
    // The target was reset above, so outside the row it is returned empty.
    if (!rcRow.PtInRect(CPoint(x, y)))
        return;
    hitTarget.m_ptClient = CPoint(x, y);
    hitTarget.m_nColNo = 0;
    hitTarget.m_nRowNo = 0;
    hitTarget.m_dwAreaFlags = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    hitTarget.m_rcItem = hitTarget.m_rcCell = CRect(rcRow.left, rcRow.top, rcRow.left + 10, rcRow.bottom);
}

// Returns the group position under the pointer, or -1 for no drop. The last index is remembered so
// that the marker is placed again only when the position changes.
int CExtReportGridWnd::OnHeaderItemDragOutsideIndex(const CExtGridHitTestInfo& hitDragged, CPoint pt)
{
    CExtReportGridGroupAreaWnd* pArea = m_pWndGroupArea != nullptr ? GetGroupAreaWnd() : nullptr;
    CExtReportGridColumn* pColumn = DYNAMIC_DOWNCAST(CExtReportGridColumn, GetCellAtHit(hitDragged));
    if (pArea == nullptr || pColumn == nullptr || !IsGroupAreaVisible())
    {
        m_nHeaderDropIndex = -1;
        return -1;
    }
    CPoint ptArea = pt;
    MapWindowPoints(pArea, &ptArea, 1);
    const INT nIndex = pArea->HitTestDropIndex(ptArea);
    if (nIndex == m_nHeaderDropIndex)
        return nIndex;
    m_nHeaderDropIndex = nIndex;
    CPoint ptMarker;
    INT nHeight = 0;
    if (nIndex < 0 || !pArea->GetDropMarker(nIndex, ptMarker, nHeight))
    {
        m_wndDragMarker.Dismiss();
        return -1;
    }
    pArea->MapWindowPoints(this, &ptMarker, 1);
    m_wndDragMarker.ShowOverItem(CRect(ptMarker.x, ptMarker.y, ptMarker.x, ptMarker.y + nHeight), this,
                                 CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
    // Puts the marker directly behind the drag image, so that it does not cover the image.
    if (m_wndDragImage.GetSafeHwnd() != nullptr && m_wndDragMarker.GetSafeHwnd() != nullptr)
        m_wndDragMarker.SetWindowPos(&m_wndDragImage, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return nIndex;
}

void CExtReportGridWnd::OnHeaderItemDroppedAtIndex(const CExtGridHitTestInfo& hitDragged, int nIndex, CPoint pt)
{
    (void)pt;
    // Reset even if the drop is refused, so that the next drag starts without a remembered
    // position.
    m_nHeaderDropIndex = -1;
    CExtReportGridColumn* pColumn = DYNAMIC_DOWNCAST(CExtReportGridColumn, GetCellAtHit(hitDragged));
    if (pColumn == nullptr || nIndex < 0)
        return;
    // Name and category are copied before the regroup, and the steps after it use these copies
    // instead of the column pointer.
    const CString strName = pColumn->GetName(), strCategory = pColumn->GetCategory();
    // The column is hidden only after the grouping has succeeded, so a refused one stays in the
    // header.
    if (GroupByDrop(pColumn, nIndex, false) && !IsGroupedColumnKeptVisible(strName, strCategory))
        ActivateColumn(strName, strCategory, false, 0, true);
    RecalcLayoutAndScroll();
    if (CWnd* pArea = m_pWndGroupArea)
        if (pArea->GetSafeHwnd() != nullptr)
            pArea->Invalidate();
}

void CExtReportGridWnd::OnHeaderItemDroppedOutside(const CExtGridHitTestInfo& hitDragged)
{
    m_nHeaderDropIndex = -1;
    CExtReportGridColumn* pColumn = DYNAMIC_DOWNCAST(CExtReportGridColumn, GetCellAtHit(hitDragged));
    if (pColumn == nullptr)
        return;
    // The last active column stays unless the style allows hiding it.
    if ((m_dwReportStyle & REPORT_HIDE_LAST_COLUMN) == 0 && GetColumnCount(true, false) == 1)
        return;
    // Only the visibility changes here; a sort entry for the column stays in the order.
    ActivateColumn(pColumn->GetName(), pColumn->GetCategory(), false, -1, true);
}
