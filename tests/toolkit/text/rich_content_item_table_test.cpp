// Table sizing and placement: column widths from the cells, percentages and
// minimum widths; the sharing of a table's width; border spacing; row-span
// heights. The cells' contents have sizes the tests fix, so that nothing
// depends on how text is measured.
#include <gtest/gtest.h>

#include "toolkit/text/rich_table_layout.h"

#include "rich_test_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef CExtRichContentItem Item;

const int TABLE = 7, CELL = 9, ROW = 14;

// A table cell whose content is m_nWidth wide when it has the room (never
// narrower than m_nMinWidth) and m_nHeight high; its minimum height (its
// highest line or block) is m_nMinHeight. Laid out like a cell, its
// rectangle is at least as large as its preferred size.
class FixedCell : public Item
{
public:
    FixedCell(CExtRichContentLayout* pLayout, Item* pParent, int nWidth, int nHeight, int nMinWidth)
        : Item(pLayout, ITEM_ELEMENT, pParent), m_nWidth(nWidth), m_nHeight(nHeight), m_nMinWidth(nMinWidth),
          m_nMinHeight(nHeight)
    {
        m_strText = "td";
    }

    void Measure(HDC, const RECT&) override
    {
        m_sizeMin = CSize(m_nMinWidth, m_nMinHeight);
        m_sizePreferred = CSize(0, 0);
    }
    void Layout(HDC, const RECT& rcAvailable, Item*, bool) override
    {
        const int cx =
            std::max(m_nMinWidth, std::min(m_nWidth, static_cast<int>(rcAvailable.right - rcAvailable.left)));
        m_rcItem = CRect(rcAvailable.left, rcAvailable.top, rcAvailable.left + std::max<int>(cx, m_sizePreferred.cx),
                         rcAvailable.top + std::max<int>(m_nHeight, m_sizePreferred.cy));
    }

    int m_nWidth;
    int m_nHeight;
    int m_nMinWidth;
    int m_nMinHeight;
};

class TableDocument
{
public:
    TableDocument()
    {
        m_pTable = Part(m_layout.AddRoot(), "table", TABLE);
        m_pTable->GetStyle().m_sizeBorderSpacing = CSize(0, 0);
    }

    Item* Part(Item* pParent, const char* pszTag, int nDisplay)
    {
        Item* pItem = m_layout.AddElement(pParent, pszTag);
        pItem->GetStyle().m_nDisplay = nDisplay;
        return pItem;
    }
    Item* Row() { return Part(m_pTable, "tr", ROW); }
    FixedCell* Cell(Item* pRow, int nWidth, int nHeight = 10, int nMinWidth = 1)
    {
        FixedCell* pCell = new FixedCell(&m_layout, pRow, nWidth, nHeight, nMinWidth);
        m_layout.m_listItems.AddTail(pCell);
        pRow->m_listChildren.AddTail(pCell);
        pCell->GetStyle().m_nDisplay = CELL;
        return pCell;
    }

    void Measure() { m_pTable->MeasureTable(nullptr, CRect(0, 0, 1000, 1000)); }
    // Places the table in a content box of that width at (nLeft, nTop).
    void Place(int nContentWidth, int nLeft = 0, int nTop = 0)
    {
        m_pTable->LayoutTable(nullptr, CRect(nLeft, nTop, nLeft + nContentWidth, nTop + 1000), nullptr);
    }
    void MeasureAndPlace(int nContentWidth)
    {
        Measure();
        Place(nContentWidth);
    }
    CExtRichTableLayout& Model() { return m_pTable->GetTableLayout(); }

    FixedRunLayout m_layout;
    Item* m_pTable;
};

std::string Span(const RECT& rc, bool bHorizontal)
{
    return bHorizontal ? std::to_string(rc.left) + "-" + std::to_string(rc.right)
                       : std::to_string(rc.top) + "-" + std::to_string(rc.bottom);
}

TEST(RichTableSizing, ColumnWidthsShareTheTableWidth)
{
    struct Column
    {
        int nWidth, nMinWidth, nPercent;
    };
    const struct
    {
        const char* pszCase;
        int nSetWidth; // -1: auto
        int nContentWidth;
        std::vector<Column> columns;
        const char* pszCells; // the cells' left and right edges
    } cases[] = {
        {"300 to share: 100 and 50 grow by 75 each", 300, 300, {{100, 1, 0}, {50, 1, 0}}, "0-175 175-300"},
        {"an odd pixel goes to the first column", 301, 301, {{100, 1, 0}, {50, 1, 0}}, "0-176 176-301"},
        {"percentages 0.5, 0.4, 0.3: the third gets the 0.1 left",
         300,
         300,
         {{10, 1, 50}, {10, 1, 40}, {10, 1, 30}},
         "0-150 150-270 270-300"},
        {"a share below the minimum width keeps the minimum", 300, 300, {{10, 80, 10}, {50, 1, 0}}, "0-80 80-300"},
        {"too wide: each gives in proportion to what it has above its minimum",
         200,
         200,
         {{200, 50, 0}, {100, 50, 0}},
         "0-125 125-200"},
        {"columns without a percentage give up to their minimum, then those with one",
         100,
         100,
         {{100, 80, 0}, {10, 10, 50}},
         "0-80 80-100"},
        {"an auto-width table is never wider than its columns want",
         -1,
         500,
         {{100, 1, 0}, {50, 1, 0}},
         "0-100 100-150"},
        {"an auto-width table narrower than its columns", -1, 120, {{100, 10, 0}, {50, 10, 0}}, "0-79 79-120"},
        {"a pixel width set on a cell widens its column", -1, 500, {{-60, 1, 0}, {50, 1, 0}}, "0-60 60-110"},
    };
    for (const auto& test : cases)
    {
        TableDocument doc;
        doc.m_pTable->GetStyle().m_sizeExtent.cx = test.nSetWidth;
        Item* pRow = doc.Row();
        std::vector<FixedCell*> cells;
        for (const Column& column : test.columns)
        {
            // A negative width: that pixel width set on a cell of width 20.
            FixedCell* pCell = doc.Cell(pRow, column.nWidth < 0 ? 20 : column.nWidth, 10, column.nMinWidth);
            if (column.nWidth < 0)
                pCell->GetStyle().m_sizeExtent.cx = -column.nWidth;
            pCell->GetStyle().m_sizeExtentPercent.cx = column.nPercent > 0 ? column.nPercent : -1;
            cells.push_back(pCell);
        }
        doc.MeasureAndPlace(test.nContentWidth);
        std::string strCells;
        for (FixedCell* pCell : cells)
            strCells += (strCells.empty() ? "" : " ") + Span(pCell->m_rcItem, true);
        EXPECT_EQ(test.pszCells, strCells) << test.pszCase;
        // The table holds its columns.
        EXPECT_EQ(cells.back()->m_rcItem.right, doc.m_pTable->m_rcItem.right) << test.pszCase;
        EXPECT_EQ(doc.m_pTable->m_rcItem.right - doc.m_pTable->m_rcItem.left, doc.m_pTable->m_sizePreferred.cx);
    }
}

TEST(RichTableSizing, PercentagesBeyondTheWholeAreCut)
{
    TableDocument doc;
    doc.m_pTable->GetStyle().m_sizeExtent.cx = 300;
    Item* pRow = doc.Row();
    for (int nPercent : {50, 40, 30, 20})
        doc.Cell(pRow, 10)->GetStyle().m_sizeExtentPercent.cx = nPercent;
    doc.MeasureAndPlace(300);
    const CExtArray<double, double>& arrPercents = doc.Model().m_arrColumnPercents;
    ASSERT_EQ(4, arrPercents.GetSize());
    EXPECT_DOUBLE_EQ(0.5, arrPercents[0]);
    EXPECT_DOUBLE_EQ(0.4, arrPercents[1]);
    EXPECT_NEAR(0.1, arrPercents[2], 1e-12);
    EXPECT_EQ(0.0, arrPercents[3]); // nothing left: the column has no percentage any more
    // The fourth column's minimum width comes off the first.
    EXPECT_EQ(std::vector<long>({149, 120, 30, 1}),
              std::vector<long>(doc.Model().m_arrColumnWidths.GetData(), doc.Model().m_arrColumnWidths.GetData() + 4));
}

TEST(RichTableSizing, BorderSpacingCountsOnlyForSeparateBorders)
{
    for (const bool bSeparate : {false, true})
    {
        TableDocument doc;
        CExtRichStyleDescription& style = doc.m_pTable->GetStyle();
        style.m_nBorderCollapse = bSeparate ? 1 : 0;
        style.m_sizeBorderSpacing = CSize(2, 2);
        style.m_rcBorderWidth = CRect(1, 1, 1, 1);
        Item* pRow = doc.Row();
        std::vector<FixedCell*> cells = {doc.Cell(pRow, 10), doc.Cell(pRow, 20), doc.Cell(pRow, 30)};
        const char* pszCase = bSeparate ? "separate" : "collapse";
        doc.Measure();
        // Three columns need (3 + 1) times 2 pixels more when separate.
        EXPECT_EQ(bSeparate ? 68 : 60, doc.m_pTable->m_sizePreferred.cx) << pszCase;
        doc.Place(500, 1, 1);
        std::string strCells;
        for (FixedCell* pCell : cells)
            strCells += Span(pCell->m_rcItem, true) + " ";
        EXPECT_EQ(bSeparate ? "3-13 15-35 37-67 " : "1-11 11-31 31-61 ", strCells) << pszCase;
        EXPECT_EQ(bSeparate ? "3-13" : "1-11", Span(cells[0]->m_rcItem, false)) << pszCase;
        // The table's rectangle holds its borders, the spacing and the cells.
        EXPECT_EQ(bSeparate ? CRect(0, 0, 70, 16) : CRect(0, 0, 62, 12), CRect(doc.m_pTable->m_rcItem)) << pszCase;
        EXPECT_EQ(bSeparate ? "1-69" : "1-61", Span(pRow->m_rcItem, true)) << pszCase;
    }
}

TEST(RichTableSizing, RowSpanExcessGoesToTheSpannedRows)
{
    // a spans the first two rows, whose other cells are 10 high; its content
    // (blocks of at most 10 pixels) is 11 pixels higher than the two rows
    // together.
    TableDocument doc;
    Item* arrRows[3] = {doc.Row(), doc.Row(), doc.Row()};
    FixedCell* pTall = doc.Cell(arrRows[0], 20, 31);
    pTall->m_nMinHeight = 10;
    pTall->GetStyle().m_sizeSpan = CSize(1, 2);
    FixedCell* pB = doc.Cell(arrRows[0], 20);
    FixedCell* pC = doc.Cell(arrRows[1], 20);
    FixedCell* pD = doc.Cell(arrRows[2], 20);
    FixedCell* pE = doc.Cell(arrRows[2], 20);
    doc.MeasureAndPlace(500);
    ASSERT_EQ(1, doc.Model().GetSpanState(0, 0));
    ASSERT_EQ(-1, doc.Model().GetSpanState(0, 1));
    EXPECT_EQ(16, doc.Model().GetRow(0).m_nHeight);
    EXPECT_EQ(15, doc.Model().GetRow(1).m_nHeight);
    EXPECT_EQ(10, doc.Model().GetRow(2).m_nHeight);
    EXPECT_EQ("0-31", Span(pTall->m_rcItem, false));
    EXPECT_EQ("0-16", Span(pB->m_rcItem, false));
    EXPECT_EQ("16-31", Span(pC->m_rcItem, false));
    EXPECT_EQ("20-40", Span(pC->m_rcItem, true)); // in the column the tall cell leaves free
    // The later rows moved down by 11.
    EXPECT_EQ("31-41", Span(pD->m_rcItem, false));
    EXPECT_EQ("31-41", Span(pE->m_rcItem, false));
    EXPECT_EQ("31-41", Span(arrRows[2]->m_rcItem, false));
    EXPECT_EQ(41, doc.m_pTable->m_rcItem.bottom);
}

TEST(RichTableSizing, WideCellRaisesTheMinimumWidthsOfItsColumns)
{
    TableDocument doc;
    Item* pFirst = doc.Row();
    doc.Cell(pFirst, 101, 10, 101)->GetStyle().m_sizeSpan = CSize(2, 1);
    Item* pSecond = doc.Row();
    doc.Cell(pSecond, 20, 10, 10);
    doc.Cell(pSecond, 20, 10, 10);
    doc.m_pTable->MeasureTable(nullptr, CRect(0, 0, 1000, 1000));
    // 81 pixels short: 41 to the first column, 40 to the second.
    EXPECT_EQ(51, doc.Model().m_arrColumnMinWidths[0]);
    EXPECT_EQ(50, doc.Model().m_arrColumnMinWidths[1]);
    EXPECT_EQ(51, doc.Model().m_arrColumnWidths[0]);
    EXPECT_EQ(50, doc.Model().m_arrColumnWidths[1]);
    EXPECT_EQ(101, doc.m_pTable->m_sizeMin.cx);
}

} // namespace
