// Table sizing and placement of rich-content items: the column widths and
// row heights of an element displayed "table" or "inline-table" from its
// cells (MeasureTable), the sharing of the table's width among the columns
// and the placement of rows and cells (LayoutTable), and the bounds of rows
// and row groups (ComputeTableBounds).
#include "toolkit/text/rich_content_item.h"

#include "toolkit/text/rich_item_box.h"
#include "toolkit/text/rich_style_codes.h"
#include "toolkit/text/rich_table_layout.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsTablePart(int nDisplay)
{
    return nDisplay == DISPLAY_TABLE_CELL || nDisplay == DISPLAY_TABLE_ROW || nDisplay == DISPLAY_TABLE_ROW_GROUP ||
           nDisplay == DISPLAY_TABLE_HEADER_GROUP || nDisplay == DISPLAY_TABLE_FOOTER_GROUP;
}

// The four box insets of an item added side by side: cell padding, margin
// (unless absolutely positioned or fixed), border width and padding.
RECT BoxInsets(CExtRichContentItem* pItem)
{
    const CExtRichStyleDescription& style = pItem->GetStyle();
    const bool bMargin = !IsPositionedAbsolutely(pItem);
    RECT rc = {0, 0, 0, 0};
    for (const RECT* pSide : {&style.m_rcCellPadding, &style.m_rcMargin, &style.m_rcBorderWidth, &style.m_rcPadding})
    {
        if (pSide == &style.m_rcMargin && !bMargin)
            continue;
        rc.left += pSide->left;
        rc.top += pSide->top;
        rc.right += pSide->right;
        rc.bottom += pSide->bottom;
    }
    return rc;
}

// The last index of a span that starts at nFirst and covers nSpan positions,
// within a grid of nCount positions.
int LastSpanned(int nFirst, LONG nSpan, int nCount)
{
    const long long nLast = static_cast<long long>(nFirst) + std::max(nSpan, 1L) - 1;
    return static_cast<int>(std::min<long long>(nLast, nCount - 1));
}

// Gives an amount to a run of values in equal integer parts, the remainder
// one at a time from the first.
template <class TValue>
void GiveInEqualParts(TValue* const* ppValues, int nCount, long nAmount)
{
    if (nCount <= 0)
        return;
    const long nPart = nAmount / nCount, nRemainder = nAmount % nCount;
    for (int i = 0; i < nCount; ++i)
        *ppValues[i] += static_cast<TValue>(nPart + (i < nRemainder ? 1 : 0));
}

// Shrinks the columns that bShrinkPercentColumns selects toward their
// minimum widths by a deficit, each in proportion to what it has above its
// minimum (rounded to nearest); the deficit left over.
long ShrinkInProportion(CExtRichTableLayout& table, bool bShrinkPercentColumns, long nDeficit)
{
    const INT_PTR nColumns = table.m_arrColumnWidths.GetSize();
    long long nShrinkable = 0;
    for (INT_PTR i = 0; i < nColumns; ++i)
        if ((table.m_arrColumnPercents[i] > 0.0) == bShrinkPercentColumns)
            nShrinkable += std::max(0L, table.m_arrColumnWidths[i] - table.m_arrColumnMinWidths[i]);
    if (nShrinkable <= 0)
        return nDeficit;
    const long nWanted = nDeficit;
    for (INT_PTR i = 0; i < nColumns && nDeficit > 0; ++i)
    {
        if ((table.m_arrColumnPercents[i] > 0.0) != bShrinkPercentColumns)
            continue;
        const long nAbove = table.m_arrColumnWidths[i] - table.m_arrColumnMinWidths[i];
        if (nAbove <= 0)
            continue;
        long nGive = nAbove;
        if (nWanted < nShrinkable)
            nGive = static_cast<long>((static_cast<long long>(nAbove) * nWanted + nShrinkable / 2) / nShrinkable);
        nGive = std::min(nGive, std::min(nAbove, nDeficit));
        table.m_arrColumnWidths[i] -= nGive;
        nDeficit -= nGive;
    }
    return nDeficit;
}

// Makes the column widths add up to nWidth: the columns without a
// percentage grow alike, or shrink toward their minimum widths (the
// columns with a percentage last).
void DistributeDifference(CExtRichTableLayout& table, long nWidth)
{
    const int nColumns = static_cast<int>(table.m_arrColumnWidths.GetSize());
    const long nDifference = nWidth - table.SumOfWidths();
    if (nDifference > 0)
    {
        CArray<long*, long*> arrFree;
        for (int i = 0; i < nColumns; ++i)
            if (table.m_arrColumnPercents[i] <= 0.0)
                arrFree.Add(&table.m_arrColumnWidths[i]);
        GiveInEqualParts(arrFree.GetData(), static_cast<int>(arrFree.GetSize()), nDifference);
        return;
    }
    if (nDifference == 0)
        return;
    long nDeficit = ShrinkInProportion(table, false, -nDifference);
    // What rounding left: from the first column on, all each still has above
    // its minimum.
    for (int i = 0; i < nColumns && nDeficit > 0; ++i)
    {
        if (table.m_arrColumnPercents[i] > 0.0)
            continue;
        const long nGive = std::min(nDeficit, table.m_arrColumnWidths[i] - table.m_arrColumnMinWidths[i]);
        if (nGive > 0)
        {
            table.m_arrColumnWidths[i] -= nGive;
            nDeficit -= nGive;
        }
    }
    if (nDeficit > 0)
        ShrinkInProportion(table, true, nDeficit);
}

bool IsRowGroup(int nDisplay)
{
    return nDisplay == DISPLAY_TABLE_ROW_GROUP || nDisplay == DISPLAY_TABLE_HEADER_GROUP ||
           nDisplay == DISPLAY_TABLE_FOOTER_GROUP;
}

// The geometry of one placement of a table.
struct TablePlacement
{
    CExtRichTableLayout* pTable;
    HDC hDC;
    CExtRichContentItem* pPositionedItem;
    CRect rcContent;
    int nColumns;
    int nRows;
    int sx; // border spacing, separate borders only
    int sy;
    int nGapX; // between two cells of a row
    int nGapY; // between two rows
    int nRowRight;
    CArray<int, int> arrRowTops;
    CArray<int, int> arrColumnLefts;

    // A cell in the box from (x, y), as wide as its pixel width or nWidth and
    // as high as its pixel height or its preferred height.
    void LayOutCell(CExtRichContentItem* pCell, int x, int y, int nWidth)
    {
        const CExtRichStyleDescription& style = pCell->GetStyle();
        const int cx = style.m_sizeExtent.cx >= 0 ? static_cast<int>(style.m_sizeExtent.cx) : nWidth;
        const int cy = style.m_sizeExtent.cy >= 0 ? static_cast<int>(style.m_sizeExtent.cy)
                                                  : static_cast<int>(pCell->m_sizePreferred.cy);
        LayoutInBoxOfOwnHeight(pCell, hDC, CRect(x, y, x + cx, y + cy), pPositionedItem);
    }

    // The row element's rectangle and the ordinary cells of a row laid out
    // as high as the row. With pLaidOut, the cells it marks were just laid
    // out in the very box and with the very preferred size they would get
    // here: they stay as that layout left them, since laying them out again
    // would give the same. (Each nested table would otherwise lay its
    // cells out twice per placement, and nested tables would cost work
    // exponential in their depth.)
    void LayOutRowAtItsHeight(int nRow, const CArray<bool, bool>* pLaidOut = nullptr)
    {
        CExtRichTableRow& row = pTable->GetRow(nRow);
        const int y = arrRowTops[nRow];
        if (row.m_pRowItem != nullptr)
            row.m_pRowItem->m_rcItem = CRect(rcContent.left, y, nRowRight, y + row.m_nHeight);
        for (int c = 0; c < nColumns; ++c)
        {
            CExtRichContentItem* pCell = row[c];
            if (pCell == nullptr || pTable->GetSpanState(c, nRow) != 0)
                continue;
            pCell->m_sizePreferred.cy = row.m_nHeight;
            if (pLaidOut != nullptr && (*pLaidOut)[c])
                continue;
            LayOutCell(pCell, arrColumnLefts[c], y, pTable->m_arrColumnWidths[c]);
        }
    }

    // A row at y: its ordinary cells laid out at their column widths raise
    // its height, then all are laid out as high as the row. Spanning cells
    // come later.
    void PlaceRow(int nRow, int y)
    {
        CExtRichTableRow& row = pTable->GetRow(nRow);
        if (row.m_pRowItem != nullptr)
            row.m_pRowItem->m_sizePreferred.cx = rcContent.Width();
        const int nMeasuredHeight = row.m_nHeight;
        // The cells whose layout here is already the one at the row's
        // height: as wide as their column (their preferred width stays) and
        // as high as the row will be (checked below).
        CArray<bool, bool> arrLaidOut;
        arrLaidOut.SetSize(nColumns);
        for (int c = 0; c < nColumns; ++c)
        {
            arrLaidOut[c] = false;
            CExtRichContentItem* pCell = row[c];
            if (pCell == nullptr || pTable->GetSpanState(c, nRow) != 0)
                continue;
            // As measured: a cell as wide as its column and as high as its
            // row, whatever an earlier placement made of it.
            pCell->m_sizePreferred = CSize(pTable->m_arrColumnWidths[c], nMeasuredHeight);
            LayOutCell(pCell, arrColumnLefts[c], y, pTable->m_arrColumnWidths[c]);
            const CRect rcCell(pCell->m_rcItem);
            arrLaidOut[c] = rcCell.Width() == pTable->m_arrColumnWidths[c];
            pCell->m_sizePreferred = rcCell.Size();
            row.m_nHeight = std::max(row.m_nHeight, static_cast<int>(rcCell.Height()));
        }
        arrRowTops[nRow] = y;
        if (row.m_nHeight != nMeasuredHeight)
            arrLaidOut.RemoveAll();
        LayOutRowAtItsHeight(nRow, arrLaidOut.IsEmpty() ? nullptr : &arrLaidOut);
    }

    // The union of the grid positions a spanning cell covers, gaps between
    // them included.
    CRect SpanBox(int nColumn, int nRow, int nLastColumn, int nLastRow) const
    {
        const int nRight = arrColumnLefts[nLastColumn] + pTable->m_arrColumnWidths[nLastColumn];
        const int nBottom = arrRowTops[nLastRow] + pTable->GetRow(nLastRow).m_nHeight;
        return CRect(arrColumnLefts[nColumn], arrRowTops[nRow], nRight, nBottom);
    }

    // Lays out every spanning cell in its box; a cell higher than its rows
    // gives the excess to them. Whether a row grew.
    bool PlaceSpanningCells()
    {
        bool bGrew = false;
        for (int r = 0; r < nRows; ++r)
        {
            CExtRichTableRow& row = pTable->GetRow(r);
            for (int c = 0; c < nColumns; ++c)
            {
                CExtRichContentItem* pCell = row[c];
                if (pCell == nullptr || pTable->GetSpanState(c, r) != 1)
                    continue;
                const SIZE sizeSpan = pTable->GetSpan(c, r);
                const int nLastColumn = LastSpanned(c, sizeSpan.cx, nColumns);
                const int nLastRow = LastSpanned(r, sizeSpan.cy, nRows);
                const CRect rcBox = SpanBox(c, r, nLastColumn, nLastRow);
                pCell->m_sizePreferred = rcBox.Size();
                LayoutInBoxOfOwnHeight(pCell, hDC, rcBox, pPositionedItem);
                const long nExcess = (pCell->m_rcItem.bottom - pCell->m_rcItem.top) - rcBox.Height();
                if (nExcess <= 0)
                    continue;
                CArray<int*, int*> arrHeights;
                for (int k = r; k <= nLastRow; ++k)
                    arrHeights.Add(&pTable->GetRow(k).m_nHeight);
                GiveInEqualParts(arrHeights.GetData(), static_cast<int>(arrHeights.GetSize()), nExcess);
                // The rows from here on move down by what the rows above them
                // gained.
                int y = arrRowTops[r];
                for (int k = r; k < nRows; ++k)
                {
                    arrRowTops[k] = y;
                    y += pTable->GetRow(k).m_nHeight + nGapY;
                }
                bGrew = true;
            }
        }
        return bGrew;
    }
};

} // namespace

void CExtRichContentItem::MeasureTable(HDC hDC, const RECT& rcAvailable, bool bCellsMeasured)
{
    CExtRichTableLayout& table = GetTableLayout();
    table.Clear();
    CSize sizeCount;
    CList<POINT, const POINT&> listPositions;
    CList<SIZE, const SIZE&> listSpans;
    CExtRichContentItemList listSpanningCells, listRows;
    span_info_array_t arrCells;
    CExtRichTableLayout::CollectGrid(this, sizeCount, listPositions, listSpans, listSpanningCells, listRows, &arrCells);
    if (sizeCount.cx == 0 || sizeCount.cy == 0)
        return;
    const int nColumns = static_cast<int>(sizeCount.cx), nRows = static_cast<int>(sizeCount.cy);
    table.Resize(nColumns, nRows);
    int nRow = 0;
    for (POSITION pos = listRows.GetHeadPosition(); pos != nullptr; ++nRow)
        table.GetRow(nRow).m_pRowItem = listRows.GetNext(pos);
    for (INT_PTR i = 0; i < arrCells.GetSize(); ++i)
    {
        const span_info_t& info = arrCells[i];
        info.m_pCell->m_sizeSpan = CSize(info.m_nColumnSpan, info.m_nRowSpan);
        CExtRichTableRow& row = table.GetRow(info.m_nRow);
        if (row[info.m_nColumn] == nullptr)
            row[info.m_nColumn] = info.m_pCell;
    }
    table.ResetSpans();

    // Every cell measured and laid out without limits: its preferred and
    // minimum extents, the rows' heights, and the widths of the columns
    // of the cells that span one column. Laid out in the unbounded box, the
    // cell's content takes its own width: what stretches to its box (a rule,
    // a percentage width, a centred line) would otherwise take the box's.
    const CRect rcUnbounded(0, 0, RICH_UNBOUNDED_EXTENT, RICH_UNBOUNDED_EXTENT);
    const bool bWasUnbounded = m_pLayout != nullptr && m_pLayout->m_bUnboundedBox;
    for (int r = 0; r < nRows; ++r)
    {
        CExtRichTableRow& row = table.GetRow(r);
        for (int c = 0; c < nColumns; ++c)
        {
            CExtRichContentItem* pCell = row[c];
            if (pCell == nullptr)
                continue;
            if (!bCellsMeasured)
                pCell->Measure(hDC, rcAvailable);
            if (m_pLayout != nullptr)
                m_pLayout->m_bUnboundedBox = true;
            pCell->Layout(hDC, rcUnbounded, nullptr, false);
            if (m_pLayout != nullptr)
                m_pLayout->m_bUnboundedBox = bWasUnbounded;
            const RECT rcInsets = BoxInsets(pCell);
            const int nInsetsX = rcInsets.left + rcInsets.right, nInsetsY = rcInsets.top + rcInsets.bottom;
            // The laid-out width is the outer one: it holds the insets.
            const int nLaidOutWidth = pCell->m_rcItem.right - pCell->m_rcItem.left;
            pCell->m_sizePreferred.cx = std::max(static_cast<int>(pCell->m_sizeMin.cx) + nInsetsX, nLaidOutWidth);
            pCell->m_sizePreferred.cy = pCell->m_sizeMin.cy + nInsetsY;
            row.m_nHeight = std::max(row.m_nHeight, static_cast<int>(pCell->m_sizePreferred.cy));
            row.m_nMinHeight = std::max(row.m_nMinHeight, static_cast<int>(pCell->m_sizeMin.cy));
            if (pCell->m_sizeSpan.cx > 1)
                continue;
            const CExtRichStyleDescription& style = pCell->GetStyle();
            const long nPixelWidth = style.m_sizeExtent.cx >= 0 ? style.m_sizeExtent.cx : nLaidOutWidth;
            table.m_arrColumnWidths[c] = std::max({table.m_arrColumnWidths[c], nPixelWidth, long{nLaidOutWidth}});
            table.m_arrColumnMinWidths[c] = std::max(table.m_arrColumnMinWidths[c], pCell->m_sizeMin.cx + nInsetsX);
            // A percentage width of the cell is its column's share of the
            // table.
            if (style.m_sizeExtentPercent.cx > 0)
                table.m_arrColumnPercents[c] =
                    std::max(table.m_arrColumnPercents[c], style.m_sizeExtentPercent.cx / 100.0);
        }
    }

    // The spanning cells, by column and then row: their spans enter the span
    // grid, and a minimum width above the spanned columns' widens them.
    span_info_array_t arrSpans;
    BuildSpanInfo(arrSpans, listPositions, listSpans, listSpanningCells);
    for (INT_PTR i = 0; i < arrSpans.GetSize(); ++i)
    {
        const span_info_t& info = arrSpans[i];
        table.SetSpan(info.m_nColumn, info.m_nRow, CSize(info.m_nColumnSpan, info.m_nRowSpan));
        const int nLastColumn = LastSpanned(info.m_nColumn, info.m_nColumnSpan, nColumns);
        const int nLastRow = LastSpanned(info.m_nRow, info.m_nRowSpan, nRows);
        for (int r = info.m_nRow; r <= nLastRow; ++r)
            for (int c = info.m_nColumn; c <= nLastColumn; ++c)
                if ((c != info.m_nColumn || r != info.m_nRow) && table.GetSpanState(c, r) == 0)
                    table.SetCoveredBy(c, r, c - info.m_nColumn, r - info.m_nRow);
        const RECT rcInsets = BoxInsets(info.m_pCell);
        const long nMinWidth = info.m_pCell->m_sizeMin.cx + rcInsets.left + rcInsets.right;
        const CRect rcRange = table.GetRangeRect(info.m_nColumn, info.m_nRow, nLastColumn, nLastRow, false);
        if (nMinWidth <= rcRange.Width())
            continue;
        CArray<long*, long*> arrMinWidths;
        for (int c = info.m_nColumn; c <= nLastColumn; ++c)
            arrMinWidths.Add(&table.m_arrColumnMinWidths[c]);
        GiveInEqualParts(arrMinWidths.GetData(), static_cast<int>(arrMinWidths.GetSize()), nMinWidth - rcRange.Width());
        for (int c = info.m_nColumn; c <= nLastColumn; ++c)
            table.m_arrColumnWidths[c] = std::max(table.m_arrColumnWidths[c], table.m_arrColumnMinWidths[c]);
    }

    // The table's extents: the widest row, all rows' heights, the border
    // spacing of separate borders.
    const CExtRichStyleDescription& style = GetStyle();
    const bool bSeparate = style.m_nBorderCollapse == 1;
    long nSpacingX = 0;
    if (nColumns > 1 && bSeparate && style.m_sizeBorderSpacing.cx >= 0)
        nSpacingX = (nColumns + 1) * style.m_sizeBorderSpacing.cx;
    for (int r = 0; r < nRows; ++r)
    {
        CExtRichTableRow& row = table.GetRow(r);
        long nPreferred = 0, nMinimum = 0;
        for (int c = 0; c < nColumns; ++c)
            if (row[c] != nullptr)
            {
                nPreferred += table.m_arrColumnWidths[c];
                nMinimum += table.m_arrColumnMinWidths[c];
            }
        m_sizePreferred.cx = std::max(m_sizePreferred.cx, nPreferred + nSpacingX);
        m_sizeMin.cx = std::max(m_sizeMin.cx, nMinimum + nSpacingX);
        m_sizePreferred.cy += row.m_nHeight;
        m_sizeMin.cy += row.m_nMinHeight;
        for (int c = 0; c < nColumns; ++c)
        {
            CExtRichContentItem* pCell = row[c];
            if (pCell == nullptr || pCell->m_sizeSpan.cx > 1)
                continue;
            pCell->m_sizePreferred = CSize(table.m_arrColumnWidths[c], row.m_nHeight);
            pCell->m_sizeMin.cy = row.m_nMinHeight;
        }
    }
    if (nRows > 1 && bSeparate && style.m_sizeBorderSpacing.cy >= 0)
        m_sizePreferred.cy += (nRows + 1) * style.m_sizeBorderSpacing.cy;
    table.KeepMeasuredSizes();
}

void CExtRichContentItem::LayoutTable(HDC hDC, const RECT& rcContent, CExtRichContentItem* pPositionedItem)
{
    CExtRichTableLayout& table = GetTableLayout();
    table.RestoreMeasuredSizes();
    const CExtRichStyleDescription& style = GetStyle();
    TablePlacement place;
    place.pTable = &table;
    place.hDC = hDC;
    place.pPositionedItem = pPositionedItem;
    place.rcContent = rcContent;
    const CSize sizeGrid = table.GetGridSize();
    place.nColumns = static_cast<int>(sizeGrid.cx);
    place.nRows = static_cast<int>(sizeGrid.cy);
    const bool bEmpty = place.nColumns == 0 || place.nRows == 0;
    if (table.m_arrSpans.GetSize() != static_cast<INT_PTR>(place.nColumns) * place.nRows)
        table.ResetSpans();
    const bool bSeparate = style.m_nBorderCollapse == 1 && !bEmpty;
    place.sx = bSeparate ? std::max(0, static_cast<int>(style.m_sizeBorderSpacing.cx)) : 0;
    place.sy = bSeparate ? std::max(0, static_cast<int>(style.m_sizeBorderSpacing.cy)) : 0;
    const int nCellSpacingX = place.nColumns > 1 ? std::max(0, static_cast<int>(style.m_sizeCellSpacing.cx)) : 0;
    const int nCellSpacingY = place.nRows > 1 ? std::max(0, static_cast<int>(style.m_sizeCellSpacing.cy)) : 0;
    place.nGapX = nCellSpacingX + place.sx;
    place.nGapY = nCellSpacingY + place.sy;

    // The width to share among the columns; a table of no set width (a
    // percentage of the unbounded measuring box is none) never gets wider
    // than its columns want. The cells are laid out in their columns'
    // widths: bounded boxes, wherever the table is.
    const bool bUnbounded = m_pLayout != nullptr && m_pLayout->m_bUnboundedBox;
    if (m_pLayout != nullptr)
        m_pLayout->m_bUnboundedBox = false;
    long nWidth = place.rcContent.Width();
    if (place.nColumns > 0)
        nWidth -= place.sx * (place.nColumns + 1) + nCellSpacingX * (place.nColumns - 1);
    if (style.m_sizeExtent.cx < 0 && (style.m_sizeExtentPercent.cx < 0 || bUnbounded))
        nWidth = std::min(nWidth, table.SumOfWidths());
    nWidth = std::max(nWidth, 0L);

    // Percentages first, as long as some of the width is left to give.
    double dLeft = 1.0;
    for (int c = 0; c < place.nColumns; ++c)
    {
        double& dPercent = table.m_arrColumnPercents[c];
        if (dPercent <= 0.0)
            continue;
        if (dPercent <= dLeft)
            dLeft -= dPercent;
        else
        {
            dPercent = dLeft;
            dLeft = 0.0;
        }
        // Shares are sums of whole percentages: a product a hair below a
        // whole pixel counts as that pixel.
        table.m_arrColumnWidths[c] = static_cast<long>(std::floor(nWidth * dPercent + 1e-7));
    }
    for (int c = 0; c < place.nColumns; ++c)
        table.m_arrColumnWidths[c] = std::max(table.m_arrColumnWidths[c], table.m_arrColumnMinWidths[c]);
    DistributeDifference(table, nWidth);

    const RECT rcInsets = BoxInsets(this);
    const CRect rcTable(rcContent.left - rcInsets.left, rcContent.top - rcInsets.top, rcContent.right + rcInsets.right,
                        rcContent.bottom + rcInsets.bottom);
    m_rcItem = rcTable;
    m_sizePreferred.cx = rcTable.Width();

    // Rows from the top of the content box; every column at its pen
    // position.
    place.arrColumnLefts.SetSize(place.nColumns);
    int x = rcContent.left + place.sx;
    for (int c = 0; c < place.nColumns; ++c)
    {
        place.arrColumnLefts[c] = x;
        x += table.m_arrColumnWidths[c] + place.nGapX;
    }
    place.nRowRight = x - style.m_rcCellPadding.right - style.m_rcPadding.right -
                      (IsPositionedAbsolutely(this) ? 0 : style.m_rcMargin.right);
    place.arrRowTops.SetSize(place.nRows);
    int y = rcContent.top + place.sy;
    for (int r = 0; r < place.nRows; ++r)
    {
        place.PlaceRow(r, y);
        y += table.GetRow(r).m_nHeight + place.nGapY;
    }
    if (place.PlaceSpanningCells())
    {
        // Rows grew for spanning cells: every row at its final place and
        // height, then the spanning cells once more in their final boxes.
        for (int r = 0; r < place.nRows; ++r)
            place.LayOutRowAtItsHeight(r);
        for (int r = 0; r < place.nRows; ++r)
            for (int c = 0; c < place.nColumns; ++c)
            {
                CExtRichContentItem* pCell = table.GetRow(r)[c];
                if (pCell == nullptr || table.GetSpanState(c, r) != 1)
                    continue;
                const SIZE sizeSpan = table.GetSpan(c, r);
                const CRect rcBox = place.SpanBox(c, r, LastSpanned(c, sizeSpan.cx, place.nColumns),
                                                  LastSpanned(r, sizeSpan.cy, place.nRows));
                pCell->m_sizePreferred = rcBox.Size();
                LayoutInBoxOfOwnHeight(pCell, hDC, rcBox, pPositionedItem);
            }
        y = place.nRows > 0 ? place.arrRowTops[place.nRows - 1] + table.GetRow(place.nRows - 1).m_nHeight + place.nGapY
                            : y;
    }

    // The table's own rectangle: from its outer top left corner around the
    // rows, the columns and the insets of all four sides.
    const long nShared = std::max(nWidth, table.SumOfWidths());
    long nOuterWidth = nShared + rcInsets.left + rcInsets.right;
    if (place.nColumns > 0)
        nOuterWidth += nCellSpacingX * (place.nColumns - 1) + place.sx * (place.nColumns + 1);
    const long nOuterHeight = (y - rcTable.top) + rcInsets.bottom;
    m_rcItem = CRect(rcTable.left, rcTable.top, rcTable.left + nOuterWidth, rcTable.top + nOuterHeight);
    m_sizePreferred = CSize(nOuterWidth, nOuterHeight);

    PlaceStrayTableContent(!bEmpty, POINT{rcContent.left, rcContent.top});
    if (m_pLayout != nullptr)
        m_pLayout->m_bUnboundedBox = bUnbounded;

    // Row groups take the bounds of their rows.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        const int nDisplay = pChild->GetEffectiveDisplay();
        if (nDisplay == DISPLAY_TABLE_HEADER_GROUP || nDisplay == DISPLAY_TABLE_ROW_GROUP ||
            nDisplay == DISPLAY_TABLE_FOOTER_GROUP)
            pChild->ComputeTableBounds();
    }
}

void CExtRichContentItem::PlaceStrayTableContent(bool bGrid, POINT pt)
{
    const int nOwnDisplay = GetEffectiveDisplay();
    const bool bTable = nOwnDisplay == 7 || nOwnDisplay == 4;
    const bool bRow = nOwnDisplay == DISPLAY_TABLE_ROW;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        const int nDisplay = pChild->m_nKind == ITEM_ELEMENT ? pChild->GetEffectiveDisplay() : 0;
        if (!bGrid)
        {
            pChild->PlaceEmptyAt(pt);
        }
        else if (nDisplay == DISPLAY_TABLE_CELL)
        {
            // Held by the grid.
        }
        else if (!bRow && nDisplay == DISPLAY_TABLE_ROW)
        {
            pChild->PlaceStrayTableContent(true, pt);
        }
        else if (bTable && IsRowGroup(nDisplay))
        {
            // A group takes the bounds of its rows (none: empty here).
            pChild->m_rcItem = RECT{pt.x, pt.y, pt.x, pt.y};
            pChild->PlaceStrayTableContent(true, pt);
        }
        else
        {
            pChild->PlaceEmptyAt(pt);
        }
    }
}

void CExtRichContentItem::PlaceEmptyAt(POINT pt)
{
    if (m_nKind > ITEM_ELEMENT || IsPositionedAbsolutely(this))
        return;
    m_rcItem = RECT{pt.x, pt.y, pt.x, pt.y};
    // A move still owed to the content is done with.
    m_sizeChildShift = SIZE{0, 0};
    m_layoutMemo.m_nGeneration = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->PlaceEmptyAt(pt);
}

void CExtRichContentItem::ComputeTableBounds()
{
    bool bFirst = true;
    CRect rcUnion(0, 0, 0, 0);
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (!IsTablePart(pChild->GetEffectiveDisplay()))
            continue;
        const RECT& rc = pChild->m_rcItem;
        if (bFirst)
        {
            rcUnion = rc;
            bFirst = false;
            continue;
        }
        rcUnion.left = std::min(rcUnion.left, rc.left);
        rcUnion.top = std::min(rcUnion.top, rc.top);
        rcUnion.right = std::max(rcUnion.right, rc.right);
        rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
    }
    if (bFirst)
        rcUnion = CRect(m_rcItem.left, m_rcItem.top, m_rcItem.left, m_rcItem.top); // empty, where it stands
    m_rcItem = rcUnion;
}
