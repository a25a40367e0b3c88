// CExtRichTableLayout: the grid model of a table element of a rich-content
// document (its rows in grid order, the cells of each row by column, the
// column sizes and the span of each grid position); CExtRichTableRow: one
// row of it. The element creates its model on first use and deletes it with
// itself; table sizing (rich_content_item_table.cpp) fills it on every
// measuring pass.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/ext_array.h"
#include "toolkit/text/rich_content_item.h"

// The cells of a row by column; null where a spanning cell covers a position
// or beyond the row's last cell.
class CExtRichTableRow : public CExtArray<CExtRichContentItem*, CExtRichContentItem*>
{
public:
    CExtRichTableRow() = default;

    CExtRichContentItem* m_pRowItem = nullptr; // the element that stands for the row (none for the implied
                                               // row of a table's own cells); not owned
    int m_nHeight = 0;                         // preferred, pixels
    int m_nMinHeight = 0;
};

// The rows by grid row index (owned).
class CExtRichTableLayout : public CExtArray<CExtRichTableRow*, CExtRichTableRow*>
{
public:
    CExtRichTableLayout() = default;
    // Deletes the rows.
    ~CExtRichTableLayout() override;
    CExtRichTableLayout(const CExtRichTableLayout&) = delete;
    CExtRichTableLayout& operator=(const CExtRichTableLayout&) = delete;

    // Empties the column arrays and the span grid, deletes every row and
    // empties the row array.
    void Clear();
    // Clear, then nRows rows of nColumns empty cell positions each and
    // nColumns column entries of 0.
    void Resize(int nColumns, int nRows);
    // The row at that index, made when its entry is empty; an index outside
    // the row array raises the invalid-argument exception.
    CExtRichTableRow& GetRow(INT_PTR nRow);
    // (columns, rows).
    CSize GetGridSize() const;
    long SumOfWidths() const;
    long SumOfMinimumWidths() const;

    // Spans. An entry is (1, 1) for an ordinary position; the origin of a
    // spanning cell holds its spans (both at least 1, one above 1); a
    // position a span covers holds the offsets back to the spanning cell's
    // origin (0 or negative each).
    //
    // Empties the span grid and, for a grid that is not empty, fills it with
    // (1, 1) everywhere.
    void ResetSpans();
    // The entry of a position; a position outside the grid raises the
    // invalid-argument exception.
    SIZE GetSpan(int nColumn, int nRow) const;
    // 0 ordinary, 1 the origin of a span, -1 covered by a span.
    int GetSpanState(int nColumn, int nRow) const;
    // The spans of a cell's origin, each value below 2 stored as 1; nothing
    // for a position outside the grid.
    void SetSpan(int nColumn, int nRow, SIZE sizeSpan);
    // Marks a position as covered by the span whose origin lies (dx, dy)
    // positions to the left and up; nothing outside the grid.
    void SetCoveredBy(int nColumn, int nRow, int dx, int dy);

    // The rectangle of a range of columns and rows relative to the first
    // cell of the table, from the column widths and row heights
    // (bPreferred) or from the minimum widths and heights. Indices at or
    // beyond the grid are lowered to the last column or row, negative first
    // indices count as 0; a range that ends before it begins is empty.
    CRect GetRangeRect(int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow, bool bPreferred) const;

    // Collects the grid of a table element. Row groups in this order: the
    // children displayed "table-header-group", those displayed
    // "table-row-group", the table itself, those displayed
    // "table-footer-group". Each row of a group is one grid row; cells that
    // stand in a group without a row make the group itself an implied row,
    // and cells of the table outside any group or row an implied row with
    // no element (nullptr in listRows). A cell takes the first
    // column of its row that no earlier cell's span covers.
    //
    // sizeCount receives (columns, rows); the three lists the positions,
    // spans and items of the cells that span more than one column or row;
    // listRows the elements of the rows in grid order. pAllCells, when
    // given, receives every cell with its position and spans.
    static void CollectGrid(CExtRichContentItem* pTable, CSize& sizeCount, CList<POINT, const POINT&>& listPositions,
                            CList<SIZE, const SIZE&>& listSpans, CExtRichContentItemList& listCells,
                            CExtRichContentItemList& listRows,
                            CExtRichContentItem::span_info_array_t* pAllCells = nullptr);

    // Keeps the column widths and percentages and the row heights that
    // measuring computed, and puts them back, so that every placement of
    // the table starts again from the measured sizes. Restoring does nothing
    // when the grid changed since.
    void KeepMeasuredSizes();
    void RestoreMeasuredSizes();

    CExtArray<double, double> m_arrColumnPercents; // share of the table width per column, 0.0 none
    CExtArray<long, long> m_arrColumnWidths;       // preferred (after placement: final) width per column
    CExtArray<long, long> m_arrColumnMinWidths;
    // {column span, row span} per grid position, row-major.
    CArray<SIZE, const SIZE&> m_arrSpans;

private:
    CArray<double, double> m_arrMeasuredPercents;
    CArray<long, long> m_arrMeasuredWidths;
    CArray<int, int> m_arrMeasuredHeights;

    // The index of a position in the span grid, -1 outside it.
    INT_PTR SpanIndex(int nColumn, int nRow) const;
};
