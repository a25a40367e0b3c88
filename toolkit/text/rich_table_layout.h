// CExtRichTableLayout: the grid model of a table element of a rich-content
// document (its rows in grid order, the cells of each row by column, the
// column sizes and the span of each grid position); CExtRichTableRow: one
// row of it. The element creates its model on first use and deletes it with
// itself.
//
// Thin: the record and Clear; the operations that fill and query the grid
// (Resize, GetRow, spans, range rectangles, CollectGrid) come with table
// sizing.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/ext_array.h"

class CExtRichContentItem;

// The cells of a row by column; null where a spanning cell covers a position
// or beyond the row's last cell.
class CExtRichTableRow : public CExtArray<CExtRichContentItem*, CExtRichContentItem*>
{
public:
    CExtRichTableRow() = default;

    CExtRichContentItem* m_pRowItem = nullptr; // the element that stands for the row; not owned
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

    CExtArray<double, double> m_arrColumnPercents; // share of the table width per column, 0.0 none
    CExtArray<long, long> m_arrColumnWidths;       // preferred (after placement: final) width per column
    CExtArray<long, long> m_arrColumnMinWidths;
    // {column span, row span} per grid position, row-major.
    CArray<SIZE, const SIZE&> m_arrSpans;
};
