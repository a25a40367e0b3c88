// The table model: the rows and cells a table element's grid collects (row
// group order, implied rows, the columns cells take next to spans), the
// span grid and the rectangles of cell ranges.
#include <gtest/gtest.h>

#include "toolkit/text/rich_table_layout.h"

#include "rich_test_layout.h"
#include "text_fakes.h"

#include <string>
#include <vector>

namespace rich_table_layout_test {

namespace {

typedef CExtRichContentItem Item;

// Display codes of the table parts.
const int TABLE = 7, CELL = 9, ROW = 14, BODY = 15;

// Writes the display code and spans straight into the element's style, so no markup or style sheet
// takes part. The tag doubles as the element's name: DescribeGrid reads it back from m_strText,
// which is why cells can be called "a" or "b".
Item* AddPart(FixedRunLayout& layout, Item* pParent, const char* pszTag, int nDisplay, SIZE sizeSpan = {1, 1})
{
    Item* pItem = layout.AddElement(pParent, pszTag);
    pItem->GetStyle().m_nDisplay = nDisplay;
    pItem->GetStyle().m_sizeSpan = sizeSpan;
    return pItem;
}

// The grid of a table as text: "columns x rows", then every cell as
// name@column,row (with its spans when it spans), then the rows' names ("-"
// for an implied row without an element).
std::string DescribeGrid(Item* pTable)
{
    CSize sizeCount;
    CList<POINT, const POINT&> listPositions;
    CList<SIZE, const SIZE&> listSpans;
    CExtRichContentItemList listCells, listRows;
    Item::span_info_array_t arrAll;
    // The optional last argument receives a record for each cell of the grid. The position, span
    // and cell lists hold only the cells that span more than one column or row.
    CExtRichTableLayout::CollectGrid(pTable, sizeCount, listPositions, listSpans, listCells, listRows, &arrAll);
    std::string str = std::to_string(sizeCount.cx) + "x" + std::to_string(sizeCount.cy) + ":";
    for (INT_PTR i = 0; i < arrAll.GetSize(); ++i)
    {
        const Item::span_info_t& info = arrAll[i];
        str += " " + std::string(info.m_pCell->m_strText) + "@" + std::to_string(info.m_nColumn) + "," +
               std::to_string(info.m_nRow);
        // Spans are printed columns first, so a cell 3 columns wide and 1 row high reads "(3x1)".
        // A cell of 1 by 1 gets no suffix.
        if (info.m_nColumnSpan > 1 || info.m_nRowSpan > 1)
            str += "(" + std::to_string(info.m_nColumnSpan) + "x" + std::to_string(info.m_nRowSpan) + ")";
    }
    str += " |";
    for (POSITION pos = listRows.GetHeadPosition(); pos != nullptr;)
    {
        const Item* pRow = listRows.GetNext(pos);
        // A null entry stands for a row made up for loose cells of the table itself, so the
        // pointer has to be tested before its name is read.
        str += " " + (pRow != nullptr ? std::string(pRow->m_strText) : std::string("-"));
    }
    // The spanning cells' records agree with the whole list.
    EXPECT_EQ(listPositions.GetCount(), listSpans.GetCount());
    // The three lists are parallel, with one entry per spanning cell at the same place in each;
    // the loop below steps through them together.
    EXPECT_EQ(listPositions.GetCount(), listCells.GetCount());
    POSITION posSpan = listSpans.GetHeadPosition(), posCell = listCells.GetHeadPosition();
    for (POSITION pos = listPositions.GetHeadPosition(); pos != nullptr;)
    {
        const POINT pt = listPositions.GetNext(pos);
        const SIZE size = listSpans.GetNext(posSpan);
        Item* pCell = listCells.GetNext(posCell);
        // Cell, position and both spans have to match within a single record. The cell is compared
        // by pointer because names may repeat.
        bool bFound = false;
        for (INT_PTR i = 0; i < arrAll.GetSize(); ++i)
            bFound |= arrAll[i].m_pCell == pCell && arrAll[i].m_nColumn == pt.x && arrAll[i].m_nRow == pt.y &&
                      arrAll[i].m_nColumnSpan == size.cx && arrAll[i].m_nRowSpan == size.cy;
        EXPECT_TRUE(bFound) << std::string(pCell->m_strText);
    }
    return str;
}

// The default style sheet, as the program's resource holds it.
CString DefaultStyleSheetText()
{
    // A null module means the running executable, so the style sheet has to be linked into the
    // test program itself. Without it the function returns an empty string.
    HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(30810), "CSS");
    if (hResource == nullptr)
        return CString();
    // Resource data has no terminating zero, so the string's length is taken from SizeofResource.
    // The pointer belongs to the module and is not freed.
    const char* pData = static_cast<const char*>(::LockResource(::LoadResource(nullptr, hResource)));
    return pData != nullptr ? CString(pData, static_cast<int>(::SizeofResource(nullptr, hResource))) : CString();
}

TEST(RichTableGrid, RowGroupsCollectInHeadBodyTableFootOrderWhateverTheText)
{
    FakePmHolder holder{6, 1};
    holder.ApplyScreenDpi(96, 96);
    FixedRunLayout sheet;
    sheet.SetStyleSheetContent(DefaultStyleSheetText());
    FixedRunLayout layout;
    // The markup order is f, own, b1, b2, h, so the expected order h, b1, b2, own, f can only come
    // from sorting by group: rows directly in the table come after those of the body and before
    // the foot.
    layout.ParseMarkup("<table><tfoot><tr id=f><td>f</td></tr></tfoot><tr id=own><td>o</td></tr>"
                       "<tbody><tr id=b1><td>b</td></tr><tr id=b2><td>b</td><td colspan=3>wide</td></tr></tbody>"
                       "<thead><tr id=h><td>h</td></tr></thead></table>");
    layout.DetachStyleSheets();
    // The list takes the address of a local object. The sheet is declared before the layout, so it
    // is destroyed after it.
    layout.m_listAttachedStyleSheets.AddTail(&sheet);
    CExtRichStyleDescription parent;
    // Nothing is laid out in this test, so the styles are resolved by hand. This has to come
    // before CollectGrid, which needs to know which elements are rows, groups and cells.
    layout.GetRootItem()->ResolveStyles(nullptr, parent, 0);
    Item* pTable = layout.GetRootItem()->FindChild("table");
    ASSERT_NE(nullptr, pTable);

    CSize sizeCount;
    CList<POINT, const POINT&> listPositions;
    CList<SIZE, const SIZE&> listSpans;
    CExtRichContentItemList listCells, listRows;
    CExtRichTableLayout::CollectGrid(pTable, sizeCount, listPositions, listSpans, listCells, listRows);
    std::string strRows;
    // The entries can be used without a null test here because each row in the markup is a tr
    // element.
    for (POSITION pos = listRows.GetHeadPosition(); pos != nullptr;)
        strRows += std::string(listRows.GetNext(pos)->GetId()) + " ";
    EXPECT_EQ("h b1 b2 own f ", strRows);
    // The second body row counts two columns; its wide cell is recorded
    // where it stands.
    EXPECT_EQ(CSize(2, 5), sizeCount);
    ASSERT_EQ(1, listPositions.GetCount());
    EXPECT_EQ(1, listPositions.GetHead().x);
    // Row 2 in collected order, after h and b1, although b2 is the fourth row of the markup.
    EXPECT_EQ(2, listPositions.GetHead().y);
    EXPECT_EQ(3, listSpans.GetHead().cx);
    EXPECT_EQ(1, listSpans.GetHead().cy);
    // For an element m_strText is its tag, so the cell's word is read from its first child.
    EXPECT_EQ("wide", std::string(listCells.GetHead()->m_listChildren.GetHead()->m_strText));
}

TEST(RichTableGrid, CellsImpliedRowsAndSpans)
{
    // Each case builds one table from a recipe: per group a display code
    // and its children (rows as lists of cell spans, or loose cells).
    struct Cell
    {
        const char* pszName;
        SIZE sizeSpan;
    };
    struct Child
    {
        bool bRow;
        std::vector<Cell> cells; // a row's cells, or one loose cell
    };
    struct Group
    {
        const char* pszName;
        int nDisplay; // TABLE: the table itself
        std::vector<Child> children;
    };
    // The tall cell case, traced: "a" covers column 0 of rows 0 and 1, so "c" in row 1 moves to
    // column 1, while "d" in row 2 is back at column 0. A wide cell takes its full span only when
    // another cell follows: "a" of span 3 puts "b" at column 3, giving 4 columns, but a wide last
    // cell adds just one.
    const struct
    {
        const char* pszCase;
        std::vector<Group> groups;
        const char* pszExpected;
    } cases[] = {
        {"two loose cells before a row make the group an implied row",
         {{"body", BODY, {{false, {{"a", {1, 1}}}}, {false, {{"b", {1, 1}}}}, {true, {{"c", {1, 1}}}}}}},
         "2x2: a@0,0 b@1,0 c@0,1 | body tr"},
        {"loose cells after the last row make it an implied row again",
         {{"body", BODY, {{true, {{"a", {1, 1}}}}, {false, {{"b", {1, 1}}}}}}},
         "1x2: a@0,0 b@0,1 | tr body"},
        {"cells of the table outside any row make an implied row without an element",
         {{"table", TABLE, {{false, {{"x", {1, 1}}}}, {true, {{"a", {1, 1}}}}, {false, {{"y", {1, 1}}}}}}},
         "1x3: x@0,0 a@0,1 y@0,2 | - tr -"},
        {"a wide last cell counts one column and is recorded at its place",
         {{"table", TABLE, {{true, {{"a", {1, 1}}, {"b", {3, 0}}}}}}},
         "2x1: a@0,0 b@1,0(3x1) | tr"},
        {"a cell after a wide cell starts after its span",
         {{"table", TABLE, {{true, {{"a", {3, 1}}, {"b", {1, 1}}}}, {true, {{"c", {1, 1}}}}}}},
         "4x2: a@0,0(3x1) b@3,0 c@0,1 | tr tr"},
        {"a tall cell keeps its column free in the rows it covers",
         {{"table", TABLE, {{true, {{"a", {1, 2}}, {"b", {1, 1}}}}, {true, {{"c", {1, 1}}}}, {true, {{"d", {1, 1}}}}}}},
         "2x3: a@0,0(1x2) b@1,0 c@1,1 d@0,2 | tr tr tr"},
        {"spans of zero count as one",
         {{"table", TABLE, {{true, {{"a", {0, 0}}, {"b", {-4, 1}}}}}}},
         "2x1: a@0,0 b@1,0 | tr"},
        {"an empty table", {{"table", TABLE, {}}}, "0x0: |"},
    };
    for (const auto& test : cases)
    {
        FixedRunLayout layout;
        Item* pRoot = layout.AddRoot();
        Item* pTable = AddPart(layout, pRoot, "table", TABLE);
        for (const Group& group : test.groups)
        {
            // A group with the TABLE code adds no element of its own; its children hang directly
            // from the table.
            Item* pGroup = group.nDisplay == TABLE ? pTable : AddPart(layout, pTable, group.pszName, group.nDisplay);
            for (const Child& child : group.children)
            {
                // Rows are named "tr" in the expected text for this reason. A loose cell hangs
                // from the group, so its implied row carries the group's name, such as "body", or
                // "-" when the parent is the table.
                Item* pParent = child.bRow ? AddPart(layout, pGroup, "tr", ROW) : pGroup;
                for (const Cell& cell : child.cells)
                    AddPart(layout, pParent, cell.pszName, CELL, cell.sizeSpan);
            }
        }
        EXPECT_EQ(test.pszExpected, DescribeGrid(pTable)) << test.pszCase;
    }
}

// ---- the model ---------------------------------------------------------------------------------

// A model of 3 columns (10, 20, 30 wide; minimum 1, 2, 3) and 2 rows (5
// and 7 high; minimum 4 and 6).
void MakeThreeByTwo(CExtRichTableLayout& table)
{
    // Resize comes first because it zeroes the widths and heights set below.
    table.Resize(3, 2);
    for (int c = 0; c < 3; ++c)
    {
        table.m_arrColumnWidths[c] = 10 * (c + 1);
        table.m_arrColumnMinWidths[c] = c + 1;
    }
    table.GetRow(0).m_nHeight = 5;
    table.GetRow(0).m_nMinHeight = 4;
    table.GetRow(1).m_nHeight = 7;
    table.GetRow(1).m_nMinHeight = 6;
}

TEST(RichTableModel, ResizeGivesEveryRowItsCellsAndEveryColumnItsEntries)
{
    CExtRichTableLayout table;
    MakeThreeByTwo(table);
    // Growing the model keeps nothing: rows 0 and 1 had heights of 5 and 7, and all three rows
    // must now read 0.
    table.Resize(4, 3);
    EXPECT_EQ(CSize(4, 3), table.GetGridSize());
    for (INT_PTR r = 0; r < 3; ++r)
    {
        ASSERT_NE(nullptr, table[r]);
        EXPECT_EQ(4, table[r]->GetSize());
        EXPECT_EQ(0, table[r]->m_nHeight);
        for (INT_PTR c = 0; c < 4; ++c)
            EXPECT_EQ(nullptr, table[r]->GetAt(c));
    }
    EXPECT_EQ(0, table.SumOfWidths());
    EXPECT_EQ(0, table.SumOfMinimumWidths());
    EXPECT_EQ(4, table.m_arrColumnPercents.GetSize());
    EXPECT_EQ(0, table.m_arrSpans.GetSize()); // until ResetSpans
    table.Clear();
    EXPECT_EQ(CSize(0, 0), table.GetGridSize());
}

TEST(RichTableModel, RangeRectangles)
{
    CExtRichTableLayout table;
    MakeThreeByTwo(table);
    EXPECT_EQ(60, table.SumOfWidths());
    EXPECT_EQ(6, table.SumOfMinimumWidths());
    const struct
    {
        // Both ends of a range are inclusive. Cell 1,1 alone runs from x = 10 to 10 + 20 = 30 and
        // from y = 5 to 5 + 7 = 12.
        int nFirstColumn, nFirstRow, nLastColumn, nLastRow;
        // False measures with the minimum sizes: column 2 then starts at 1 + 2 = 3 and ends at 6,
        // and row 1 runs from 4 to 4 + 6 = 10.
        bool bPreferred;
        CRect rcExpected;
    } cases[] = {
        {0, 0, 2, 1, true, CRect(0, 0, 60, 12)},
        {1, 1, 1, 1, true, CRect(10, 5, 30, 12)},
        {1, 0, 9, 0, true, CRect(10, 0, 60, 5)}, // columns 1 to 9 of 3: columns 1 and 2
        {0, -3, 0, 5, true, CRect(0, 0, 10, 12)},
        {2, 1, 2, 1, false, CRect(3, 4, 6, 10)},
        {2, 0, 1, 0, true, CRect(0, 0, 0, 0)}, // ends before it begins
        {0, 1, 0, 0, true, CRect(0, 0, 0, 0)},
        {7, 7, 9, 9, true, CRect(30, 5, 60, 12)}, // lowered to the last column and row
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.rcExpected, table.GetRangeRect(test.nFirstColumn, test.nFirstRow, test.nLastColumn,
                                                      test.nLastRow, test.bPreferred))
            << test.nFirstColumn << "," << test.nFirstRow << " - " << test.nLastColumn << "," << test.nLastRow;
    // A model with no columns or rows gives an empty rectangle, where GetSpan and GetRow raise an
    // exception for an index outside.
    CExtRichTableLayout empty;
    EXPECT_EQ(CRect(0, 0, 0, 0), empty.GetRangeRect(0, 0, 5, 5, true));
}

TEST(RichTableModel, SpanGrid)
{
    CExtRichTableLayout table;
    MakeThreeByTwo(table);
    // Nothing to set before the grid is reset.
    table.SetSpan(0, 0, CSize(2, 2));
    EXPECT_EQ(0, table.m_arrSpans.GetSize());
    table.ResetSpans();
    // One entry per cell, 3 columns by 2 rows.
    ASSERT_EQ(6, table.m_arrSpans.GetSize());
    table.SetSpan(1, 0, CSize(2, 2));
    // Marks cell 2,1 as covered by the cell one column to the left and one row up, which is 1,0.
    // The entry holds that distance as negative numbers, so it reads -1,-1 below.
    table.SetCoveredBy(2, 1, 1, 1);
    // A span of zero is stored as 1 by 1, as checked below.
    table.SetSpan(0, 1, CSize(0, 0));
    table.SetSpan(3, 0, CSize(2, 2)); // outside: ignored
    table.SetSpan(0, -1, CSize(2, 2));
    EXPECT_EQ(CSize(2, 2), table.GetSpan(1, 0));
    // The index is row * 3 + column: cell 1,0 is entry 1 and cell 2,1 is entry 5.
    EXPECT_EQ(CSize(2, 2), table.m_arrSpans[1]); // row-major
    EXPECT_EQ(CSize(-1, -1), table.m_arrSpans[5]);
    EXPECT_EQ(CSize(1, 1), table.GetSpan(0, 1));
    // The state is 1 for a cell that spans, -1 for a covered one and 0 otherwise. Cells 2,0 and
    // 1,1 lie within the 2 by 2 span yet stay 0, because SetSpan marks only its own cell; each
    // covered cell needs its own SetCoveredBy call.
    const int arrExpectedStates[2][3] = {{0, 1, 0}, {0, 0, -1}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(arrExpectedStates[r][c], table.GetSpanState(c, r)) << c << "," << r;
}

TEST(RichTableModel, IndicesOutsideRaiseTheInvalidArgumentException)
{
    CExtRichTableLayout table;
    MakeThreeByTwo(table);
    table.ResetSpans();
    // One past the last column, one past the last row, and a negative column.
    for (const POINT& pt : {POINT{3, 0}, POINT{0, 2}, POINT{-1, 0}})
    {
        bool bRaised = false;
        try
        {
            table.GetSpan(pt.x, pt.y);
        }
        catch (CInvalidArgException* pException)
        {
            // MFC exceptions are thrown as pointers, and the handler that ends one has to release
            // it with Delete.
            pException->Delete();
            bRaised = true;
        }
        EXPECT_TRUE(bRaised) << pt.x << "," << pt.y;
    }
    bool bRaised = false;
    try
    {
        table.GetRow(2);
    }
    catch (CInvalidArgException* pException)
    {
        pException->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
    // An empty entry is made on demand.
    delete table[1];
    // The entry must be null after the delete, or GetRow would use the freed row instead of making
    // a new one.
    table[1] = nullptr;
    // The height of 0 shows the row is new, since the deleted one was 7 high.
    EXPECT_EQ(0, table.GetRow(1).m_nHeight);
}

} // namespace

} // namespace rich_table_layout_test
