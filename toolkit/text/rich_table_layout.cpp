/*
 * Works out where each cell of a table stands and keeps the resulting grid with its column and row
 * sizes. CollectGrid is static and only reports: it gives each cell a row and a column and returns
 * the counts that Resize takes. A layout object needs Resize first, then ResetSpans, and only then
 * SetSpan and SetCoveredBy, because Resize empties the span grid and a position without an entry
 * is refused. The column count is the length of the width array, the row count that of the base
 * array.
 */
#include "toolkit/text/rich_table_layout.h"

#include "toolkit/text/rich_style_codes.h"

#include <algorithm>

namespace {

// Spans beyond these cover nothing more in the walk over the cells (a
// document may ask for any number).
const int MAX_COLUMN_SPAN = 1000;
const int MAX_ROW_SPAN = 65534;

// The walk over the cells of a table: rows in grid order, every cell at the
// first column of its row that no earlier span covers.
class GridCollector
{
public:
    // Writes straight into the caller's lists and counts, which must outlive the collector. One
    // collector serves all groups of a table, since the row number and the columns still covered
    // carry on from group to group.
    GridCollector(CSize& sizeCount, CList<POINT, const POINT&>& listPositions, CList<SIZE, const SIZE&>& listSpans,
                  CExtRichContentItemList& listCells, CExtRichContentItemList& listRows,
                  CExtRichContentItem::span_info_array_t* pAllCells)
        : m_sizeCount(sizeCount), m_listPositions(listPositions), m_listSpans(listSpans), m_listCells(listCells),
          m_listRows(listRows), m_pAllCells(pAllCells)
    {}

    // Loose cells (cells outside any row) make their group an implied row;
    // those of the table itself an implied row without an element (the
    // table's rectangle stays its own).
    void CollectGroup(CExtRichContentItem* pGroup, bool bIsTable)
    {
        CExtRichContentItem* pImpliedRow = bIsTable ? nullptr : pGroup;
        int nLooseCells = 0, nLooseColumns = 0, nLooseCursor = 0;
        for (POSITION pos = pGroup->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = pGroup->m_listChildren.GetNext(pos);
            const int nDisplay = pChild->GetEffectiveDisplay();
            if (nDisplay == DISPLAY_TABLE_ROW)
            {
                // Loose cells before this row are closed as a row of their own first, so they get
                // the lower index. Children cell, cell, row, cell give row 0 with two cells, row 1
                // from the element and row 2 with one cell.
                if (nLooseCells > 0)
                {
                    AppendRow(pImpliedRow, nLooseColumns);
                    nLooseCells = nLooseColumns = nLooseCursor = 0;
                }
                const int nRow = static_cast<int>(m_sizeCount.cy);
                int nColumns = 0, nCursor = 0;
                for (POSITION posCell = pChild->m_listChildren.GetHeadPosition(); posCell != nullptr;)
                {
                    CExtRichContentItem* pCell = pChild->m_listChildren.GetNext(posCell);
                    if (pCell->GetEffectiveDisplay() == DISPLAY_TABLE_CELL)
                        AddCell(pCell, nRow, nCursor, nColumns);
                }
                AppendRow(pChild, nColumns);
            }
            else if (nDisplay == DISPLAY_TABLE_CELL)
            {
                // A loose cell belongs to the implied row that comes next.
                AddCell(pChild, static_cast<int>(m_sizeCount.cy), nLooseCursor, nLooseColumns);
                // Children of other displays do not end the pending row. Loose cells of a table
                // that stand before and after a row group therefore share one implied row.
                ++nLooseCells;
            }
        }
        if (nLooseCells > 0)
            AppendRow(pImpliedRow, nLooseColumns);
    }

private:
    // Closes the current row. Its cells were placed with m_sizeCount.cy as their row, so the count
    // may go up only after the last of them. A row element without cells is counted too.
    void AppendRow(CExtRichContentItem* pRowItem, int nColumns)
    {
        m_listRows.AddTail(pRowItem);
        ++m_sizeCount.cy;
        m_sizeCount.cx = std::max(m_sizeCount.cx, static_cast<LONG>(nColumns));
    }

    // Places a cell at the first free column from the cursor; the cursor
    // moves past its span and nColumns is raised past its column.
    void AddCell(CExtRichContentItem* pCell, int nRow, int& nCursor, int& nColumns)
    {
        const SIZE sizeStyleSpan = pCell->GetStyle().m_sizeSpan;
        const int nColumnSpan = std::max(1, static_cast<int>(sizeStyleSpan.cx));
        const int nRowSpan = sizeStyleSpan.cy < 2 ? 1 : static_cast<int>(sizeStyleSpan.cy);
        // Only the first column is tested, and columns beyond the array are free. If column 0 is
        // free again from row 2, a cell of row 1 starts at column 1.
        int nColumn = nCursor;
        while (nColumn < m_arrBusyUntilRow.GetSize() && m_arrBusyUntilRow[nColumn] > nRow)
            ++nColumn;
        // Every position of the span is taken until the row after its last.
        const int nCover = std::min(nColumnSpan, MAX_COLUMN_SPAN);
        // The first row below the span: row 2 with a span of 3 gives 5. The cap also keeps a huge
        // requested span from overflowing the sum.
        const int nFreeRow = nRow + std::min(nRowSpan, MAX_ROW_SPAN);
        if (m_arrBusyUntilRow.GetSize() < nColumn + nCover)
        {
            const INT_PTR nOld = m_arrBusyUntilRow.GetSize();
            m_arrBusyUntilRow.SetSize(nColumn + nCover);
            for (INT_PTR i = nOld; i < m_arrBusyUntilRow.GetSize(); ++i)
                m_arrBusyUntilRow[i] = 0;
        }
        // The larger value stays, so a short cell that overlaps an earlier, longer span does not
        // free its columns too soon.
        for (int i = nColumn; i < nColumn + nCover; ++i)
            m_arrBusyUntilRow[i] = std::max(m_arrBusyUntilRow[i], nFreeRow);
        nCursor = nColumn + nCover;
        // Only the starting column counts, not the span: a cell at column 2 with a span of 4
        // raises nColumns to 3, so a span alone does not widen the grid.
        nColumns = std::max(nColumns, nColumn + 1);

        const POINT ptPosition = {nColumn, nRow};
        const SIZE sizeSpan = {nColumnSpan, nRowSpan};
        // The three lists grow together, so the same index means the same cell. Spans go in as
        // requested, without the caps, and may reach beyond the final grid.
        if (nColumnSpan > 1 || nRowSpan > 1)
        {
            m_listPositions.AddTail(ptPosition);
            m_listSpans.AddTail(sizeSpan);
            m_listCells.AddTail(pCell);
        }
        if (m_pAllCells != nullptr)
            m_pAllCells->Add(CExtRichContentItem::span_info_t{nColumn, nRow, nColumnSpan, nRowSpan, pCell});
    }

    CSize& m_sizeCount;
    CList<POINT, const POINT&>& m_listPositions;
    CList<SIZE, const SIZE&>& m_listSpans;
    CExtRichContentItemList& m_listCells;
    CExtRichContentItemList& m_listRows;
    CExtRichContentItem::span_info_array_t* m_pAllCells;
    // Per column, the first row no span covers.
    CArray<int, int> m_arrBusyUntilRow;
};

} // namespace

CExtRichTableLayout::~CExtRichTableLayout()
{
    Clear();
}

void CExtRichTableLayout::Clear()
{
    m_arrColumnPercents.RemoveAll();
    m_arrColumnWidths.RemoveAll();
    m_arrColumnMinWidths.RemoveAll();
    // Rows are deleted before RemoveAll drops the pointers to them. An entry may be null, which
    // delete accepts; the cells a row points to are not deleted.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
    m_arrSpans.RemoveAll();
    // Without kept sizes, RestoreMeasuredSizes changes nothing on a newly sized grid until
    // KeepMeasuredSizes has run again.
    m_arrMeasuredPercents.RemoveAll();
    m_arrMeasuredWidths.RemoveAll();
    m_arrMeasuredHeights.RemoveAll();
}

void CExtRichTableLayout::KeepMeasuredSizes()
{
    m_arrMeasuredPercents.Copy(m_arrColumnPercents);
    m_arrMeasuredWidths.Copy(m_arrColumnWidths);
    // One entry per row, 0 for a row not made, so that the count matches when restoring. Minimum
    // sizes are not kept, and restoring leaves them alone.
    m_arrMeasuredHeights.SetSize(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i)
        m_arrMeasuredHeights[i] = GetAt(i) != nullptr ? GetAt(i)->m_nHeight : 0;
}

void CExtRichTableLayout::RestoreMeasuredSizes()
{
    // All three counts are compared before anything is written, so a mismatch leaves the current
    // sizes whole instead of half restored.
    if (m_arrMeasuredWidths.GetSize() != m_arrColumnWidths.GetSize() ||
        m_arrMeasuredPercents.GetSize() != m_arrColumnPercents.GetSize() || m_arrMeasuredHeights.GetSize() != GetSize())
        return;
    m_arrColumnPercents.Copy(m_arrMeasuredPercents);
    m_arrColumnWidths.Copy(m_arrMeasuredWidths);
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) != nullptr)
            GetAt(i)->m_nHeight = m_arrMeasuredHeights[i];
}

void CExtRichTableLayout::Resize(int nColumns, int nRows)
{
    Clear();
    nColumns = std::max(nColumns, 0);
    nRows = std::max(nRows, 0);
    SetSize(nRows);
    for (INT_PTR i = 0; i < nRows; ++i)
    {
        // GetRow takes a null entry as the sign to create the row, so the entry has to be null
        // first.
        SetAt(i, nullptr);
        CExtRichTableRow& row = GetRow(i);
        row.SetSize(nColumns);
        for (INT_PTR j = 0; j < nColumns; ++j)
            row[j] = nullptr;
    }
    m_arrColumnPercents.SetSize(nColumns);
    m_arrColumnWidths.SetSize(nColumns);
    m_arrColumnMinWidths.SetSize(nColumns);
    for (INT_PTR j = 0; j < nColumns; ++j)
    {
        m_arrColumnPercents[j] = 0.0;
        m_arrColumnWidths[j] = 0;
        m_arrColumnMinWidths[j] = 0;
    }
}

CExtRichTableRow& CExtRichTableLayout::GetRow(INT_PTR nRow)
{
    if (nRow < 0 || nRow >= GetSize())
        AfxThrowInvalidArgException();
    // A reference to the array's own entry, so a new row is stored there and later deleted by
    // Clear.
    CExtRichTableRow*& pRow = ElementAt(nRow);
    if (pRow == nullptr)
        pRow = new CExtRichTableRow;
    return *pRow;
}

CSize CExtRichTableLayout::GetGridSize() const
{
    return CSize(static_cast<int>(m_arrColumnWidths.GetSize()), static_cast<int>(GetSize()));
}

long CExtRichTableLayout::SumOfWidths() const
{
    long nSum = 0;
    for (INT_PTR i = 0; i < m_arrColumnWidths.GetSize(); ++i)
        nSum += m_arrColumnWidths[i];
    return nSum;
}

long CExtRichTableLayout::SumOfMinimumWidths() const
{
    long nSum = 0;
    for (INT_PTR i = 0; i < m_arrColumnMinWidths.GetSize(); ++i)
        nSum += m_arrColumnMinWidths[i];
    return nSum;
}

void CExtRichTableLayout::ResetSpans()
{
    m_arrSpans.RemoveAll();
    const CSize sizeGrid = GetGridSize();
    if (sizeGrid.cx == 0 || sizeGrid.cy == 0)
        return;
    const INT_PTR nCount = static_cast<INT_PTR>(sizeGrid.cx) * sizeGrid.cy;
    m_arrSpans.SetSize(nCount);
    const SIZE sizeOne = {1, 1};
    for (INT_PTR i = 0; i < nCount; ++i)
        m_arrSpans[i] = sizeOne;
}

INT_PTR CExtRichTableLayout::SpanIndex(int nColumn, int nRow) const
{
    const CSize sizeGrid = GetGridSize();
    // The column is checked by itself because the index would not show the error: in a grid of 4
    // columns, column 4 of row 0 would give 4, the entry of column 0 in row 1.
    if (nColumn < 0 || nRow < 0 || nColumn >= sizeGrid.cx || nRow >= sizeGrid.cy)
        return -1;
    const INT_PTR nIndex = nColumn + static_cast<INT_PTR>(nRow) * sizeGrid.cx;
    // Catches a span grid not filled since Resize. GetSpan turns the -1 into an exception, while
    // SetSpan and SetCoveredBy return without storing.
    return nIndex < m_arrSpans.GetSize() ? nIndex : -1;
}

SIZE CExtRichTableLayout::GetSpan(int nColumn, int nRow) const
{
    const INT_PTR nIndex = SpanIndex(nColumn, nRow);
    if (nIndex < 0)
        AfxThrowInvalidArgException();
    return m_arrSpans[nIndex];
}

int CExtRichTableLayout::GetSpanState(int nColumn, int nRow) const
{
    const SIZE sizeSpan = GetSpan(nColumn, nRow);
    if (sizeSpan.cx == 1 && sizeSpan.cy == 1)
        return 0;
    // One value of 0 or less is enough: a position just right of its origin in the same row holds
    // (-1, 0).
    if (sizeSpan.cx <= 0 || sizeSpan.cy <= 0)
        return -1;
    return 1;
}

void CExtRichTableLayout::SetSpan(int nColumn, int nRow, SIZE sizeSpan)
{
    const INT_PTR nIndex = SpanIndex(nColumn, nRow);
    if (nIndex < 0)
        return;
    // Both values end at 1 or more, which keeps an origin apart from a covered position. The
    // covered ones are left to the caller: a 2 by 2 span at column 1, row 0 also needs
    // SetCoveredBy with (2, 0, 1, 0), (1, 1, 0, 1) and (2, 1, 1, 1).
    const SIZE sizeStored = {sizeSpan.cx < 2 ? 1 : sizeSpan.cx, sizeSpan.cy < 2 ? 1 : sizeSpan.cy};
    m_arrSpans[nIndex] = sizeStored;
}

void CExtRichTableLayout::SetCoveredBy(int nColumn, int nRow, int dx, int dy)
{
    const INT_PTR nIndex = SpanIndex(nColumn, nRow);
    if (nIndex < 0)
        return;
    // Adding the entry to the position gives the origin: (2, 1) with (-1, -1) leads to (1, 0). An
    // entry of (0, 0) still reads as covered, so the origin itself must not be passed.
    const SIZE sizeBack = {-std::max(dx, 0), -std::max(dy, 0)};
    m_arrSpans[nIndex] = sizeBack;
}

CRect CExtRichTableLayout::GetRangeRect(int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow,
                                        bool bPreferred) const
{
    const CSize sizeGrid = GetGridSize();
    const int nColumns = static_cast<int>(sizeGrid.cx), nRows = static_cast<int>(sizeGrid.cy);
    nFirstColumn = std::min(std::max(nFirstColumn, 0), nColumns - 1);
    nFirstRow = std::min(std::max(nFirstRow, 0), nRows - 1);
    nLastColumn = std::min(nLastColumn, nColumns - 1);
    nLastRow = std::min(nLastRow, nRows - 1);
    // In an empty grid the first and last indices both end at -1, which only the tests below zero
    // catch. A negative last index is not raised, so it falls before the first.
    if (nLastColumn < nFirstColumn || nLastRow < nFirstRow || nFirstColumn < 0 || nFirstRow < 0)
        return CRect(0, 0, 0, 0);
    const CExtArray<long, long>& arrWidths = bPreferred ? m_arrColumnWidths : m_arrColumnMinWidths;
    CRect rc(0, 0, 0, 0);
    // One pass fills both edges: widths before the range go to left, those inside it to right,
    // which is a mere width until left is added below. Widths 50, 30, 20 with range 1 to 2 give
    // left 50 and right 50, then 100.
    for (int i = 0; i < nLastColumn + 1; ++i)
    {
        if (i < nFirstColumn)
            rc.left += arrWidths[i];
        else
            rc.right += arrWidths[i];
    }
    rc.right += rc.left;
    for (int i = 0; i < nLastRow + 1; ++i)
    {
        const CExtRichTableRow* pRow = GetAt(i);
        const int nHeight = pRow == nullptr ? 0 : (bPreferred ? pRow->m_nHeight : pRow->m_nMinHeight);
        if (i < nFirstRow)
            rc.top += nHeight;
        else
            rc.bottom += nHeight;
    }
    rc.bottom += rc.top;
    return rc;
}

void CExtRichTableLayout::CollectGrid(CExtRichContentItem* pTable, CSize& sizeCount,
                                      CList<POINT, const POINT&>& listPositions, CList<SIZE, const SIZE&>& listSpans,
                                      CExtRichContentItemList& listCells, CExtRichContentItemList& listRows,
                                      CExtRichContentItem::span_info_array_t* pAllCells)
{
    // The results are emptied before the null test, so a call without a table returns an empty
    // grid and not the former contents.
    sizeCount = CSize(0, 0);
    listPositions.RemoveAll();
    listSpans.RemoveAll();
    listCells.RemoveAll();
    listRows.RemoveAll();
    if (pAllCells != nullptr)
        pAllCells->RemoveAll();
    if (pTable == nullptr)
        return;
    GridCollector collector(sizeCount, listPositions, listSpans, listCells, listRows, pAllCells);
    // One pass over the children per display, so the order of differing groups in the document
    // does not matter: a footer that comes first still gets the last rows.
    for (const int nGroupDisplay : {DISPLAY_TABLE_HEADER_GROUP, DISPLAY_TABLE_ROW_GROUP})
        for (POSITION pos = pTable->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = pTable->m_listChildren.GetNext(pos);
            if (pChild->GetEffectiveDisplay() == nGroupDisplay)
                collector.CollectGroup(pChild, false);
        }
    // The table's direct rows come after those of the row groups, even when they stand before them
    // in the document.
    collector.CollectGroup(pTable, true);
    for (POSITION pos = pTable->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = pTable->m_listChildren.GetNext(pos);
        if (pChild->GetEffectiveDisplay() == DISPLAY_TABLE_FOOTER_GROUP)
            collector.CollectGroup(pChild, false);
    }
}
