// CExtGridBaseWnd, the cell walk: one step per cell (VisitCell, the walk's
// WalkCell) that either paints the cell or tests it against a hit-test
// record's point, the walks along one row or column, the marks a painted
// cell gets, hit testing and the rectangles of one cell.
#include "toolkit/grid/grid_base_wnd.h"

#include <algorithm>
#include <climits>

namespace {

// A walk tests instead of painting when it has a record or when its DC has no handle. The second
// case can occur without a record, so the callers check pHit before using it.
bool IsHitWalk(CDC& dc, void* pHit)
{
    return pHit != nullptr || dc.GetSafeHdc() == nullptr;
}

// Widens the last cell of a walk when hit testing: a zero-width cell by the
// right margin (areas with inner columns or top and bottom outer rows), a
// zero-height one by the bottom margin (inner rows, left and right outer
// columns); the area code takes the matching bit.
void WidenLastCell(const CRect& rcMargins, CRect& rcItem, CRect& rcCell, DWORD& dwArea)
{
    // Example: a last cell collapsed to 200..200 with a right margin of 3 becomes 200..203 and the
    // item grows at least as far, so a hidden last column can still be caught by the mouse.
    if (rcCell.Width() == 0 && rcMargins.right > 0 && (dwArea & 0x203) != 0)
    {
        rcCell.right += rcMargins.right;
        rcItem.right = std::max(rcItem.right, rcCell.right);
        dwArea |= CExtGridHitTestInfo::HT_WIDENED_COLUMN;
    }
    if (rcCell.Height() == 0 && rcMargins.bottom > 0 && (dwArea & 0x20C) != 0)
    {
        rcCell.bottom += rcMargins.bottom;
        rcItem.bottom = std::max(rcItem.bottom, rcCell.bottom);
        dwArea |= CExtGridHitTestInfo::HT_WIDENED_ROW;
    }
}

// A hit found in a widened cell reports the far margin instead of the near.
void MoveWidenedEdges(CExtGridHitTestInfo& hit, DWORD dwArea)
{
    // In a cell widened to 200..203 with margins of 3, the point 201 is near both edges, as 201 <
    // 203 and 201 >= 200. Dropping the near-left bit keeps HitTest from moving the hit to the
    // column before.
    if ((dwArea & CExtGridHitTestInfo::HT_WIDENED_COLUMN) != 0 &&
        (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_LEFT) != 0)
        hit.m_dwAreaFlags =
            (hit.m_dwAreaFlags & ~CExtGridHitTestInfo::HT_NEAR_LEFT) | CExtGridHitTestInfo::HT_NEAR_RIGHT;
    if ((dwArea & CExtGridHitTestInfo::HT_WIDENED_ROW) != 0 &&
        (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_TOP) != 0)
        hit.m_dwAreaFlags =
            (hit.m_dwAreaFlags & ~CExtGridHitTestInfo::HT_NEAR_TOP) | CExtGridHitTestInfo::HT_NEAR_BOTTOM;
}

// The point inside the rectangle, its right and bottom edges included.
bool PointInOrOnEdge(const CRect& rc, const CPoint& pt)
{
    // CRect::PtInRect leaves out the right and bottom edges, but a collapsed last cell begins
    // exactly there when the items fill the line, so the walks need this wider test to reach it.
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

} // namespace

// ---- one cell -------------------------------------------------------------------------------------------

bool CExtGridBaseWnd::VisitCell(CDC& dc, void* pHit, int nColumnPos, int nRowPos, int nColumn, int nRow,
                                const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange,
                                bool& bStopColumnWalk, bool& bStopRowWalk, void* pAreaCode, bool bFocused)
{
    // The answer is true only for a hit. A painted or skipped cell answers false so that the walk
    // goes on, and the two stop flags are what ends a walk without a hit.
    const bool bHitTest = IsHitWalk(dc, pHit);
    const CRect rcItemR(rcItem);
    if (rcItemR.Width() <= 0 || rcItemR.Height() <= 0)
        return false;
    if (!bHitTest && !dc.RectVisible(&rcItemR))
        return false;
    // Negative numbers are complemented outer ones and are not offered to the stop checks.
    if (nColumn >= 0)
    {
        bStopColumnWalk = StopWalkAtColumn(nColumn, pAreaCode);
        if (bStopColumnWalk)
            return false;
    }
    if (nRow >= 0)
    {
        bStopRowWalk = StopWalkAtRow(nRow, pAreaCode);
        if (bStopRowWalk)
            return false;
    }
    const DWORD dwArea = AreaOfContext(pAreaCode);
    if (bHitTest)
    {
        if (pHit == nullptr)
            return false;
        CExtGridHitTestInfo& hit = *static_cast<CExtGridHitTestInfo*>(pHit);
        const CPoint pt = hit.m_ptClient;
        // The whole item counts, extra spaces included, but not its right and bottom edges, so a
        // point on the border of two neighbours belongs to one of them.
        if (!rcItemR.PtInRect(pt))
            return false;
        const CRect rcCellR(rcCell);
        // The area code overwrites the flags and the near bits are added to it below, so this must
        // come first. Outer numbers are stored still complemented; HitTest turns them back.
        hit.m_dwAreaFlags = dwArea;
        hit.m_nRowNo = nRow;
        hit.m_nColNo = nColumn;
        hit.m_nVisibleRowNo = nRowPos;
        hit.m_nVisibleColNo = nColumnPos;
        hit.m_rcCell = rcCellR;
        hit.m_rcItem = rcItemR;
        if (rcCellR.PtInRect(pt))
        {
            // Near bits need the point inside the cell itself, not just in its extra space. With a
            // cell at 100..150 and margins of 3, x from 100 to 102 is near left and from 147 to
            // 149 near right; a very narrow cell can get both.
            const CRect rcMargins = GetResizeMargins();
            if (pt.x < rcCellR.left + rcMargins.left)
                hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_NEAR_LEFT;
            if (pt.y < rcCellR.top + rcMargins.top)
                hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_NEAR_TOP;
            if (pt.x >= rcCellR.right - rcMargins.right)
                hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_NEAR_RIGHT;
            if (pt.y >= rcCellR.bottom - rcMargins.bottom)
                hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_NEAR_BOTTOM;
        }
        return true;
    }
    // Outer numbers travel complemented.
    if ((dwArea & AREA_OUTER) != 0)
    {
        // The operator undoes itself: -1 becomes 0 and -3 becomes 2. The inner coordinate of a
        // header cell is not negative and stays as it is.
        if (nColumn < 0)
            nColumn = ~nColumn;
        if (nRow < 0)
            nRow = ~nRow;
    }
    const DWORD dwMarks = CalcCellMarks(nColumn, nRow, dwArea, GetFocusCell(), bFocused);
    PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwArea, dwMarks);
    return false;
}

// ---- marks ----------------------------------------------------------------------------------------------

DWORD CExtGridBaseWnd::CalcCellMarks(int nColumn, int nRow, DWORD dwArea, const CPoint& ptFocus, bool bFocused)
{
    // The bits are gathered independently: 0x1 and 0x2 follow the hovered column and row, 0x4 and
    // 0x8 the selected ones, 0x10 and 0x20 the focused ones. Column and row must be plain numbers,
    // as VisitCell makes them, or the comparisons with the hover record and the focus do not
    // match.
    const DWORD dwEx = GetItemWndStyleEx();
    // All the bits asked for must be set, so a pair such as GBX_HOVER_OUTER | GBX_HOVER_CELL_OUTER
    // needs both.
    auto fnHas = [dwEx](DWORD dwBits) { return (dwEx & dwBits) == dwBits; };
    const int nColumnType = AreaColumnType(dwArea);
    const int nRowType = AreaRowType(dwArea);
    const CExtGridHitTestInfo& hover = m_htHover;
    bool bHoverRowHeader = false;
    const bool bHoverHeader = hover.IsOuterHeaderItem(&bHoverRowHeader);
    const bool bHoverInner = hover.IsInnerCell();
    // The row (column) a hovered header names, with its area type.
    const int nHoverColumnType = hover.GetAreaColumnType();
    const int nHoverRowType = hover.GetAreaRowType();
    DWORD dwMarks = 0;
    if ((dwArea & AREA_OUTER) != 0)
    {
        // A corner cell has both types nonzero and so is neither of the two, which leaves it
        // without selection and focus marks.
        const bool bSideCell = nColumnType != 0 && nRowType == 0;
        const bool bEdgeCell = nRowType != 0 && nColumnType == 0;
        if (fnHas(GBX_HOVER_OUTER | GBX_HOVER_CELL_OUTER) && bHoverHeader)
        {
            // The area type is compared besides the number, since outer row 0 and inner row 0
            // share the number 0. The outer cells of the hovered row are marked on the left and on
            // the right alike.
            if (bHoverRowHeader && nColumnType != 0 && nRow == hover.m_nRowNo && nRowType == nHoverRowType)
                dwMarks |= 0x3;
            else if (!bHoverRowHeader && nRowType != 0 && nColumn == hover.m_nColNo && nColumnType == nHoverColumnType)
                dwMarks |= 0x3;
        }
        else if (fnHas(GBX_HOVER_INNER) && bHoverInner)
        {
            // The mouse is over an inner cell here, and the headers of its row and column are
            // marked, each under its own style bit.
            if (bSideCell && nRow == hover.m_nRowNo && fnHas(GBX_HOVER_ROW_HEADER))
                dwMarks |= 0x2;
            if (bEdgeCell && nColumn == hover.m_nColNo && fnHas(GBX_HOVER_COLUMN_HEADER))
                dwMarks |= 0x1;
        }
        if (bEdgeCell)
        {
            if (fnHas(GBX_SELECTED_COLUMN_HEADER) && IsCellSelected(nColumn, -1))
                dwMarks |= 0x4;
            // A negative focus coordinate marks nothing.
            if (fnHas(GBX_FOCUS_COLUMN_HEADER) && ptFocus.x >= 0 && nColumn == ptFocus.x)
                dwMarks |= 0x10;
        }
        if (bSideCell)
        {
            if (fnHas(GBX_SELECTED_ROW_HEADER) && IsCellSelected(-1, nRow))
                dwMarks |= 0x8;
            if (fnHas(GBX_FOCUS_ROW_HEADER) && ptFocus.y >= 0 && nRow == ptFocus.y)
                dwMarks |= 0x20;
        }
    }
    else
    {
        if (fnHas(GBX_HOVER_INNER | GBX_HOVER_CELL_INNER) && bHoverInner)
        {
            // With cell (3, 5) hovered and the column and row bits set, (3, 5) gets 0x3, (3, 8)
            // gets 0x1, (1, 5) gets 0x2 and (1, 8) nothing.
            if (nColumn == hover.m_nColNo && nRow == hover.m_nRowNo)
                dwMarks |= 0x3;
            else if (nColumn == hover.m_nColNo && fnHas(GBX_HOVER_COLUMN_INNER))
                dwMarks |= 0x1;
            else if (nRow == hover.m_nRowNo && fnHas(GBX_HOVER_ROW_INNER))
                dwMarks |= 0x2;
        }
        // A hovered header marks the inner cells of its row or column only if that row or column
        // is itself an inner one (type 0); otherwise the equal number of an outer row would mark
        // the wrong cells.
        if (dwMarks == 0 && fnHas(GBX_HOVER_OUTER | GBX_HOVER_CELL_OUTER) && bHoverHeader)
        {
            if (bHoverRowHeader && nHoverRowType == 0 && nRow == hover.m_nRowNo && fnHas(GBX_HOVER_ROW_INNER))
                dwMarks |= 0x2;
            else if (!bHoverRowHeader && nHoverColumnType == 0 && nColumn == hover.m_nColNo &&
                     fnHas(GBX_HOVER_COLUMN_INNER))
                dwMarks |= 0x1;
        }
        if (fnHas(GBX_SELECTED_COLUMN_INNER) && IsCellSelected(nColumn, -1))
            dwMarks |= 0x4;
        if (fnHas(GBX_SELECTED_ROW_INNER) && IsCellSelected(-1, nRow))
            dwMarks |= 0x8;
        if (fnHas(GBX_FOCUS_COLUMN_INNER) && ptFocus.x >= 0 && nColumn == ptFocus.x)
            dwMarks |= 0x10;
        if (fnHas(GBX_FOCUS_ROW_INNER) && ptFocus.y >= 0 && nRow == ptFocus.y)
            dwMarks |= 0x20;
    }
    // This says nothing about the single cell: a walk hands the same bFocused to each cell it
    // visits.
    if (bFocused)
        dwMarks |= 0x40;
    return dwMarks;
}

// ---- one row, one column --------------------------------------------------------------------------------

bool CExtGridBaseWnd::WalkRowCells(CDC& dc, void* pHit, const RECT& rcRowItem, const RECT& rcRowCell, int nRowPos,
                                   int nRow, const RECT& rcVisibleRange, bool& bStopRowWalk, void* pAreaCode,
                                   bool bFocused)
{
    // Goes through the columns of one row from left to right. bStopRowWalk goes back to the caller
    // to end its walk over the rows, while the column stop is local and ends just this row.
    const bool bHitTest = IsHitWalk(dc, pHit);
    if (bHitTest && pHit == nullptr)
        return false;
    if (nRow >= 0)
    {
        bStopRowWalk = StopWalkAtRow(nRow, pAreaCode);
        if (bStopRowWalk)
            return false;
    }
    const CRect rcRow(rcRowItem);
    if (rcRow.Width() <= 0 || rcRow.Height() <= 0)
        return false;
    // One count of zero is no reason to leave: a grid with columns and no rows can still have
    // column headers to walk.
    if (GetInnerColumnCount() == 0 && GetInnerRowCount() == 0)
        return false;
    if (!bHitTest && !dc.RectVisible(&rcRow))
        return false;
    CExtGridHitTestInfo* pRecord = static_cast<CExtGridHitTestInfo*>(pHit);
    // A row that does not hold the point is dropped here, before any column is measured.
    if (bHitTest && !PointInOrOnEdge(rcRow, pRecord->m_ptClient))
        return false;
    // The walk covers the visible range from the client area's left edge, unless the scroll mode
    // is one of those up to SCROLL_MODE_PIXELS: then both ends and the starting x come from
    // CalcScrolledColumnRange.
    int nFirst = rcVisibleRange.left;
    int nLast = rcVisibleRange.right;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    int x = rcClient.left;
    if (GetScrollModeH() <= SCROLL_MODE_PIXELS)
        CalcScrolledColumnRange(nFirst, nLast, x);
    const DWORD dwArea = AreaOfContext(pAreaCode);
    const CRect rcMargins = GetResizeMargins();
    const int nColumnType = AreaColumnType(dwArea);
    const int nRowType = AreaRowType(dwArea);
    // AdjustCellRects takes plain numbers, so outer row -1 goes to it as 0, while VisitCell still
    // gets the complemented nRow.
    const int nRowArg = nRowType != 0 && nRow < 0 ? ~nRow : nRow;
    // A row item larger than its cell has extra space. That is painted in two passes, 0 before the
    // cells and 1 after them, so the second can draw over the cells.
    const bool bExtra = rcRowItem.top != rcRowCell.top || rcRowItem.bottom != rcRowCell.bottom ||
                        rcRowItem.left != rcRowCell.left || rcRowItem.right != rcRowCell.right;
    if (!bHitTest && bExtra)
        PaintRowExtraSpace(0, dc, rcRowItem, rcRowCell, nRowPos, nRow, rcVisibleRange, dwArea, bFocused);
    bool bFound = false;
    bool bStopColumnWalk = false;
    int nPos = 0;
    // The counter is 64-bit because an int one would overflow if nLast were INT_MAX. nPos also
    // counts the columns skipped below, so it stays the offset from nFirst.
    for (long long c = nFirst; c <= nLast; ++c, ++nPos)
    {
        const int nColumn = static_cast<int>(c);
        int nBefore = 0, nAfter = 0;
        // The extent includes the spaces before and after: at x = 100, an extent of 60 with 2
        // before and 3 after gives the item 100..160 and the cell 102..157.
        const int nExtent = GetColumnExtent(nColumn, nBefore, nAfter);
        CRect rcItem(x, rcRow.top, x + nExtent, rcRow.bottom);
        // x moves on before the item is widened, adjusted or skipped, so none of these shifts the
        // next column.
        x = rcItem.right;
        // The walk ends only when the item lies past both the client area and the row, whichever
        // of them reaches further.
        if (rcItem.left >= rcClient.right && rcItem.left >= rcRow.right)
            break;
        CRect rcCell(rcItem.left + nBefore, rcRowCell.top, rcItem.right - nAfter, rcRowCell.bottom);
        DWORD dwCellArea = dwArea;
        // Widening has to come before the width check below, which would otherwise skip a
        // collapsed last column.
        if (bHitTest && c == nLast)
            WidenLastCell(rcMargins, rcItem, rcCell, dwCellArea);
        if (rcItem.Width() <= 0 || rcItem.right <= rcClient.left)
            continue;
        AdjustCellRects(nColumn, nRowArg, nColumnType, nRowType, rcItem, rcCell);
        // The cell's own area code goes along, so a widened bit also lands in the record's flags.
        if (VisitCell(dc, pHit, nPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, bStopColumnWalk,
                      bStopRowWalk, AreaContext(dwCellArea), bFocused))
        {
            // The record cannot be null here, as VisitCell answers true only after filling one.
            MoveWidenedEdges(*pRecord, dwCellArea);
            bFound = true;
            break;
        }
        if (bStopColumnWalk || bStopRowWalk)
            break;
    }
    // The loop is left by break alone, so this second pass follows the first even after a hit or a
    // stop.
    if (!bHitTest && bExtra)
        PaintRowExtraSpace(1, dc, rcRowItem, rcRowCell, nRowPos, nRow, rcVisibleRange, dwArea, bFocused);
    return bFound;
}

// The same walk as WalkRowCells with the directions exchanged, so the two have to be kept in step.
// Here the column stop goes back to the caller, and the row stop is local and ends just this
// column.
bool CExtGridBaseWnd::WalkColumnCells(CDC& dc, void* pHit, const RECT& rcColumnItem, const RECT& rcColumnCell,
                                      int nColumnPos, int nColumn, const RECT& rcVisibleRange, bool& bStopColumnWalk,
                                      void* pAreaCode, bool bFocused)
{
    const bool bHitTest = IsHitWalk(dc, pHit);
    if (bHitTest && pHit == nullptr)
        return false;
    if (nColumn >= 0)
    {
        bStopColumnWalk = StopWalkAtColumn(nColumn, pAreaCode);
        if (bStopColumnWalk)
            return false;
    }
    const CRect rcColumn(rcColumnItem);
    if (rcColumn.Width() <= 0 || rcColumn.Height() <= 0)
        return false;
    if (GetInnerColumnCount() == 0 && GetInnerRowCount() == 0)
        return false;
    if (!bHitTest && !dc.RectVisible(&rcColumn))
        return false;
    CExtGridHitTestInfo* pRecord = static_cast<CExtGridHitTestInfo*>(pHit);
    if (bHitTest && !PointInOrOnEdge(rcColumn, pRecord->m_ptClient))
        return false;
    int nFirst = rcVisibleRange.top;
    int nLast = rcVisibleRange.bottom;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    int y = rcClient.top;
    // Each direction has its own scroll mode, so the vertical one is asked here.
    if (GetScrollModeV() <= SCROLL_MODE_PIXELS)
        CalcScrolledRowRange(nFirst, nLast, y);
    const DWORD dwArea = AreaOfContext(pAreaCode);
    const CRect rcMargins = GetResizeMargins();
    const int nColumnType = AreaColumnType(dwArea);
    const int nRowType = AreaRowType(dwArea);
    const int nColumnArg = nColumnType != 0 && nColumn < 0 ? ~nColumn : nColumn;
    const bool bExtra = rcColumnItem.top != rcColumnCell.top || rcColumnItem.bottom != rcColumnCell.bottom ||
                        rcColumnItem.left != rcColumnCell.left || rcColumnItem.right != rcColumnCell.right;
    if (!bHitTest && bExtra)
        PaintColumnExtraSpace(0, dc, rcColumnItem, rcColumnCell, nColumnPos, nColumn, rcVisibleRange, dwArea, bFocused);
    bool bFound = false;
    bool bStopRowWalk = false;
    int nPos = 0;
    for (long long r = nFirst; r <= nLast; ++r, ++nPos)
    {
        const int nRow = static_cast<int>(r);
        int nBefore = 0, nAfter = 0;
        const int nExtent = GetRowExtent(nRow, nBefore, nAfter);
        CRect rcItem(rcColumn.left, y, rcColumn.right, y + nExtent);
        // Example: rows of 20 starting at y = -5 make the items -5..15, 15..35 and so on. A row
        // wholly above the client area is skipped below, but only after y has moved past it.
        y = rcItem.bottom;
        if (rcItem.top >= rcClient.bottom && rcItem.top >= rcColumn.bottom)
            break;
        CRect rcCell(rcColumnCell.left, rcItem.top + nBefore, rcColumnCell.right, rcItem.bottom - nAfter);
        DWORD dwCellArea = dwArea;
        // A collapsed row in the middle can be reached through the near-top margin of the row
        // after it, when HitTest steps back. The last row has no such neighbour, so it is widened
        // instead.
        if (bHitTest && r == nLast)
            WidenLastCell(rcMargins, rcItem, rcCell, dwCellArea);
        if (rcItem.Height() <= 0 || rcItem.bottom <= rcClient.top)
            continue;
        AdjustCellRects(nColumnArg, nRow, nColumnType, nRowType, rcItem, rcCell);
        if (VisitCell(dc, pHit, nColumnPos, nPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, bStopColumnWalk,
                      bStopRowWalk, AreaContext(dwCellArea), bFocused))
        {
            MoveWidenedEdges(*pRecord, dwCellArea);
            bFound = true;
            break;
        }
        if (bStopColumnWalk || bStopRowWalk)
            break;
    }
    if (!bHitTest && bExtra)
        PaintColumnExtraSpace(1, dc, rcColumnItem, rcColumnCell, nColumnPos, nColumn, rcVisibleRange, dwArea, bFocused);
    return bFound;
}

// ---- hit testing ----------------------------------------------------------------------------------------

CExtGridHitTestInfo& CExtGridBaseWnd::HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious, bool bNoEdgeAtStart,
                                              bool bMarkSecondHalf)
{
    // Cleared first, so that a record returned without a hit does not carry the flags of an
    // earlier test.
    hit.m_dwAreaFlags = 0;
    if (GetSafeHwnd() == nullptr)
        return hit;
    // A CDC with nothing attached has no handle, which turns the paint walks into hit tests. Hits
    // therefore use the same layout code as painting.
    CDC dcNone;
    PaintGrid(dcNone, IsFocusWithin(), &hit);
    // The area and its types hold for the whole method: the steps below change near bits and item
    // numbers, but a step back stays in the same area.
    const DWORD dwArea = hit.m_dwAreaFlags;
    const int nColumnType = hit.GetAreaColumnType();
    const int nRowType = hit.GetAreaRowType();
    // 1. Outer numbers turned back, the outer corners' kept.
    if ((dwArea & AREA_OUTER) != 0 && (hit.m_nColNo >= 0 || hit.m_nRowNo >= 0) && !(nColumnType != 0 && nRowType != 0))
    {
        // A hit on the first top row over column 4 arrives as (4, -1) and leaves as (4, 0). A
        // corner keeps its negative numbers, so the step back and the start-edge check below pass
        // it by.
        if (hit.m_nColNo < 0)
            hit.m_nColNo = ~hit.m_nColNo;
        if (hit.m_nRowNo < 0)
            hit.m_nRowNo = ~hit.m_nRowNo;
    }
    if ((dwArea & (AREA_OUTER | AREA_INNER)) == 0)
        return hit;
    // 2. A near margin belongs to the item before.
    auto fnRecalc = [&]() {
        // When GetCellRect cannot place the new item, for instance because it is scrolled out, the
        // record keeps the rectangles and positions it had.
        CRect rcItem, rcCell;
        int nColumnPos = 0, nRowPos = 0;
        if (GetCellRect(hit.m_nColNo, hit.m_nRowNo, nColumnType, nRowType, &rcItem, &rcCell, &nColumnPos, &nRowPos))
        {
            hit.m_rcItem = rcItem;
            hit.m_rcCell = rcCell;
            hit.m_nVisibleColNo = nColumnPos;
            hit.m_nVisibleRowNo = nRowPos;
        }
    };
    if (bAdjustToPrevious)
    {
        // The border of columns 4 and 5 can be hit from both sides. A point in the left margin of
        // 5 becomes column 4 near its right edge, so both sides name the same column.
        if ((hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_LEFT) != 0 && hit.m_nColNo > 0)
        {
            --hit.m_nColNo;
            hit.m_dwAreaFlags =
                (hit.m_dwAreaFlags & ~CExtGridHitTestInfo::HT_NEAR_LEFT) | CExtGridHitTestInfo::HT_NEAR_RIGHT;
            fnRecalc();
        }
        // Rows are tested separately after columns, so a point in the top left corner of a cell
        // can step back in both directions.
        if ((hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_TOP) != 0 && hit.m_nRowNo > 0)
        {
            --hit.m_nRowNo;
            hit.m_dwAreaFlags =
                (hit.m_dwAreaFlags & ~CExtGridHitTestInfo::HT_NEAR_TOP) | CExtGridHitTestInfo::HT_NEAR_BOTTOM;
            fnRecalc();
        }
    }
    if (bNoEdgeAtStart)
    {
        // Item 0 has no item before it to share this edge with. A hit that has just stepped back
        // from 1 to 0 carries the far bit instead and keeps it.
        if (hit.m_nColNo == 0)
            hit.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_NEAR_LEFT;
        if (hit.m_nRowNo == 0)
            hit.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_NEAR_TOP;
    }
    // 3. The second half of an outer cell.
    if (bMarkSecondHalf && (hit.m_dwAreaFlags & AREA_OUTER) != 0 && !hit.HitsNoItem())
    {
        const CRect& rc = hit.m_rcCell;
        // Cells of outer columns are split into an upper and a lower half, the others into left
        // and right. With top 40 and height 21, the second half begins at 40 + 10 = 50.
        const bool bSecond = nColumnType != 0 ? hit.m_ptClient.y >= rc.top + rc.Height() / 2
                                              : hit.m_ptClient.x >= rc.left + rc.Width() / 2;
        if (bSecond)
            hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_SECOND_HALF;
    }
    return hit;
}

// ---- the rectangles of one cell -------------------------------------------------------------------------

namespace {

// One direction of GetCellRect: where the item starts, its extent and extra
// spaces, and its position in its area's walk.
struct CellSpan
{
    int nStart = 0;
    // Includes nBefore and nAfter; the cell is what remains when both are taken off.
    int nExtent = 0;
    int nBefore = 0;
    int nAfter = 0;
    // Counts from 0 in each outer area and each frozen strip, and from the first visible item in
    // the scrolled middle.
    int nPos = 0;
};

} // namespace

// Takes plain numbers and an area type for each direction: negative for left or top, positive for
// right or bottom, 0 for inner. fnLocate finds each direction on its own, the two spans make the
// rectangle, and a join then stretches it. The outputs may be null; on failure those given hold
// empty rectangles and zero positions.
bool CExtGridBaseWnd::GetCellRect(int nColumn, int nRow, int nColumnType, int nRowType, RECT* pItem, RECT* pCell,
                                  int* pColumnPos, int* pRowPos)
{
    if (pItem != nullptr)
        ::SetRectEmpty(pItem);
    if (pCell != nullptr)
        ::SetRectEmpty(pCell);
    if (pColumnPos != nullptr)
        *pColumnPos = 0;
    if (pRowPos != nullptr)
        *pRowPos = 0;
    if (GetSafeHwnd() == nullptr)
        return false;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // Four counts held in a CRect, the frozen columns and rows at each side, and not coordinates.
    const CRect rcFrozen = GetFrozenCounts();

    // The extent of item i of one direction and area type.
    auto fnExtent = [this](bool bHorz, int nType, int i, int& nBefore, int& nAfter) {
        nBefore = nAfter = 0;
        if (nType != 0)
            return bHorz ? GetOuterColumnWidth(nType < 0, i) : GetOuterRowHeight(nType < 0, i);
        return bHorz ? GetColumnExtent(i, nBefore, nAfter) : GetRowExtent(i, nBefore, nAfter);
    };
    auto fnSum = [&](bool bHorz, int nType, int nFrom, int nTo) {
        long long nSum = 0;
        // nTo is left out, so equal ends give 0. Each item in between is measured, so the time
        // grows with the distance.
        for (int i = nFrom; i < nTo; ++i)
        {
            int nBefore = 0, nAfter = 0;
            nSum += fnExtent(bHorz, nType, i, nBefore, nAfter);
        }
        return nSum;
    };
    auto fnLocate = [&](bool bHorz, int nIndex, int nType, CellSpan& span) {
        if (nType != 0)
        {
            const int nArea =
                bHorz ? (nType < 0 ? AR_OUTER_LEFT : AR_OUTER_RIGHT) : (nType < 0 ? AR_OUTER_TOP : AR_OUTER_BOTTOM);
            const CRect& rcArea = m_arrAreaRects[nArea];
            const int nCount = bHorz ? (nType < 0 ? GetLeftOuterColumnCount() : GetRightOuterColumnCount())
                                     : (nType < 0 ? GetTopOuterRowCount() : GetBottomOuterRowCount());
            if ((bHorz ? rcArea.Width() : rcArea.Height()) <= 0 || nIndex < 0 || nIndex >= nCount)
                return false;
            span.nStart = static_cast<int>((bHorz ? rcArea.left : rcArea.top) + fnSum(bHorz, nType, 0, nIndex));
            span.nPos = nIndex;
        }
        else
        {
            int nFirst = 0, nLast = -1, nScrolledStart = 0;
            if (bHorz)
                CalcScrolledColumnRange(nFirst, nLast, nScrolledStart);
            else
                CalcScrolledRowRange(nFirst, nLast, nScrolledStart);
            if (nLast < nFirst || nIndex < 0)
                return false;
            const int nCount = bHorz ? GetInnerColumnCount() : GetInnerRowCount();
            const int nNear = bHorz ? rcFrozen.left : rcFrozen.top;
            const int nFar = bHorz ? rcFrozen.right : rcFrozen.bottom;
            // Frozen items are looked for before the scrolled range is tested, because they keep
            // their place in a strip and may lie outside that range.
            if (nIndex < nNear)
            {
                const CRect& rcStrip = m_arrAreaRects[bHorz ? AR_FROZEN_LEFT : AR_FROZEN_TOP];
                span.nStart = static_cast<int>((bHorz ? rcStrip.left : rcStrip.top) + fnSum(bHorz, 0, 0, nIndex));
                span.nPos = nIndex;
            }
            else if (nCount >= 0 && nIndex >= nCount - nFar)
            {
                if (nIndex >= nCount)
                    return false;
                const CRect& rcStrip = m_arrAreaRects[bHorz ? AR_FROZEN_RIGHT : AR_FROZEN_BOTTOM];
                // With 100 columns and 2 frozen at the right, column 99 starts at the strip's left
                // edge plus the width of column 98, and its position is 99 - 98 = 1.
                span.nStart =
                    static_cast<int>((bHorz ? rcStrip.left : rcStrip.top) + fnSum(bHorz, 0, nCount - nFar, nIndex));
                span.nPos = nIndex - (nCount - nFar);
            }
            else
            {
                // A middle item that is scrolled out of view has no rectangle, and the whole call
                // fails.
                if (nIndex < nFirst || nIndex > nLast)
                    return false;
                // Example: if the first column is 10, starting at -20, and widths are 50, column
                // 12 starts at -20 + 100 = 80 and has position 2.
                span.nStart = static_cast<int>(nScrolledStart + fnSum(bHorz, 0, nFirst, nIndex));
                span.nPos = nIndex - nFirst;
            }
        }
        span.nExtent = fnExtent(bHorz, nType, nIndex, span.nBefore, span.nAfter);
        return true;
    };
    CellSpan h, v;
    if (!fnLocate(true, nColumn, nColumnType, h) || !fnLocate(false, nRow, nRowType, v))
        return false;
    CRect rcItem(h.nStart, v.nStart, h.nStart + h.nExtent, v.nStart + v.nExtent);
    CRect rcCell(rcItem.left + h.nBefore, rcItem.top + v.nBefore, rcItem.right - h.nAfter, rcItem.bottom - v.nAfter);
    // The walks make the same call on their cells, so the rectangles found here agree with the
    // painted ones.
    AdjustCellRects(nColumn, nRow, nColumnType, nRowType, rcItem, rcCell);

    // Joined cells: the span read with outer numbers complemented.
    const int nColumnArg = nColumnType != 0 ? ~nColumn : nColumn;
    const int nRowArg = nRowType != 0 ? ~nRow : nRow;
    // A span of 1 by 1 is a cell without a join. A negative part tells how many items back the
    // join begins.
    const CSize sizeSpan = GetJoinSpan(nColumnArg, nRowArg, nColumnType, nRowType);
    if (sizeSpan.cx != 1 || sizeSpan.cy != 1)
    {
        // A join is clipped to the items its area has: only those are
        // walked, however far a span (a stored one among them) reaches.
        const auto fnItemCount = [this](bool bHorz, int nType) {
            if (bHorz)
                return nType < 0 ? GetLeftOuterColumnCount()
                                 : (nType > 0 ? GetRightOuterColumnCount() : GetInnerColumnCount());
            return nType < 0 ? GetTopOuterRowCount() : (nType > 0 ? GetBottomOuterRowCount() : GetInnerRowCount());
        };
        // Item 5 with a span of -2 begins at 3; item 1 with -4 would fall below zero and begins at
        // 0.
        const auto fnFirst = [](int nIndex, LONG nSpan) {
            return nSpan < 0 ? static_cast<int>(std::max<long long>(0, static_cast<long long>(nIndex) + nSpan))
                             : nIndex;
        };
        // A start of 3 and a span of 4 end at 3 + 4 - 1 = 6, or at 4 when the area has only 5
        // items. A span below 1 counts as 1.
        const auto fnLast = [](int nFirst, LONG nSpan, int nCount) {
            const long long nEnd = static_cast<long long>(nFirst) + std::max<LONG>(nSpan, 1) - 1;
            return static_cast<int>(std::min<long long>(nEnd, std::max(nCount, 1) - 1LL));
        };
        const int nColumn0 = fnFirst(nColumn, sizeSpan.cx);
        const int nRow0 = fnFirst(nRow, sizeSpan.cy);
        // The span of a covered cell gives only the way back to the origin, so the size of the
        // join is read again from the origin itself.
        CSize sizeOrigin = sizeSpan;
        if (sizeSpan.cx < 0 || sizeSpan.cy < 0)
            sizeOrigin = GetJoinSpan(nColumnType != 0 ? ~nColumn0 : nColumn0, nRowType != 0 ? ~nRow0 : nRow0,
                                     nColumnType, nRowType);
        const int nColumnEnd = fnLast(nColumn0, sizeOrigin.cx, fnItemCount(true, nColumnType));
        const int nRowEnd = fnLast(nRow0, sizeOrigin.cy, fnItemCount(false, nRowType));
        int nBefore = 0, nAfter = 0;
        // rcItem still describes the asked item and is grown on both sides: with widths of 50,
        // column 5 at 250..300 in a join of columns 4 to 6 becomes 200..350.
        if (nColumn0 != nColumn || nColumnEnd != nColumn)
        {
            rcItem.left -= static_cast<int>(fnSum(true, nColumnType, nColumn0, nColumn));
            rcItem.right += static_cast<int>(fnSum(true, nColumnType, nColumn + 1, nColumnEnd + 1));
            // The join takes its space before from its first item and its space after from its
            // last; the spaces between joined items become part of the cell.
            fnExtent(true, nColumnType, nColumn0, nBefore, nAfter);
            rcCell.left = rcItem.left + nBefore;
            fnExtent(true, nColumnType, nColumnEnd, nBefore, nAfter);
            rcCell.right = rcItem.right - nAfter;
        }
        // Rows are stretched in the same way and touch only top and bottom, so a join in one
        // direction leaves the other as it was.
        if (nRow0 != nRow || nRowEnd != nRow)
        {
            rcItem.top -= static_cast<int>(fnSum(false, nRowType, nRow0, nRow));
            rcItem.bottom += static_cast<int>(fnSum(false, nRowType, nRow + 1, nRowEnd + 1));
            fnExtent(false, nRowType, nRow0, nBefore, nAfter);
            rcCell.top = rcItem.top + nBefore;
            fnExtent(false, nRowType, nRowEnd, nBefore, nAfter);
            rcCell.bottom = rcItem.bottom - nAfter;
        }
    }
    if (pItem != nullptr)
        *pItem = rcItem;
    if (pCell != nullptr)
        *pCell = rcCell;
    // The positions are those of the asked item, even when the rectangles cover a whole join.
    if (pColumnPos != nullptr)
        *pColumnPos = h.nPos;
    if (pRowPos != nullptr)
        *pRowPos = v.nPos;
    return true;
}
