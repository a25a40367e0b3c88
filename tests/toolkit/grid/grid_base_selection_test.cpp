// The grid's focus and selection list: ranges kept as received, parity,
// replacing and extending, the focus at the range end, index checks, the
// effective range set, splitting and merging, the row searches, and the
// refusals of a derived grid.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"

#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

// Prints the four fields exactly as stored, so a range received with its corners reversed reads
// differently from its normalized form: CRect(5, 7, 2, 3) gives "(5, 7, 2, 3)". Left and right are
// columns, top and bottom are rows, and both corners belong to the range.
std::string RangeText(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// Each test gets a new grid of 10 columns (0 to 9) and 20 rows (0 to 19) that selects by cells and
// may hold several ranges. Tests change the style bits from there.
class GridSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a grid without a window.
        ASSERT_TRUE(m_grid.CreateIn(m_parent,
                                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                        GBS_FOCUS_UNIT_CELLS | GBS_MULTIPLE_RANGES,
                                    400, 300));
        m_grid.SetInnerColumnCount(10, false);
        m_grid.SetInnerRowCount(20, false);
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    // Copies the list in its stored order and without normalizing, so the comparisons also check
    // the position of a range and the order of its corners.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> v;
        for (INT_PTR i = 0; i < m_grid.SelectionList().GetSize(); ++i)
            v.push_back(RangeText(m_grid.SelectionList()[i]));
        return v;
    }

    // Declared before the grid so that it is destroyed after it; members go in reverse order.
    TestWindow m_parent{600, 500};
    CTestGridWnd m_grid;
};

TEST_F(GridSelectionTest, TheListKeepsRangesAsReceived)
{
    // With both of the first two flags false, a range is added beside the ones already there.
    ASSERT_TRUE(m_grid.SelectRange(CRect(5, 7, 2, 3), false, false, false));
    ASSERT_TRUE(m_grid.SelectRange(CRect(1, 1, 1, 1), false, false, false));
    ASSERT_TRUE(m_grid.SelectRange(CRect(5, 7, 2, 3), false, false, false));
    // An identical range moves to the end; the far corner order is kept.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"(1, 1, 1, 1)", "(5, 7, 2, 3)"}));
    EXPECT_EQ(RangeText(m_grid.GetSelectionRange(false, 1)), "(5, 7, 2, 3)");
    // The first argument asks for the normalized form: columns 5 to 2 and rows 7 to 3 become (2,
    // 3, 5, 7), while the stored entry keeps its order.
    EXPECT_EQ(RangeText(m_grid.GetSelectionRange(true, 1)), "(2, 3, 5, 7)");
    // Index -1 asks for the bounds of all ranges: (1, 1, 1, 1) and (2, 3, 5, 7) together span (1,
    // 1, 5, 7).
    EXPECT_EQ(RangeText(m_grid.GetSelectionRange(true, -1)), "(1, 1, 5, 7)");
    // With two ranges, index 2 is one past the end and gives the same all -1 answer as an empty
    // selection.
    EXPECT_EQ(RangeText(m_grid.GetSelectionRange(true, 2)), "(-1, -1, -1, -1)");
    // Extending changes the last range only.
    ASSERT_TRUE(m_grid.SelectRange(CRect(5, 7, 6, 9), false, true, false));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"(1, 1, 1, 1)", "(5, 7, 6, 9)"}));
    EXPECT_TRUE(m_grid.IsCellSelected(6, 8));
    // A coordinate of -1 asks about a whole row or column. Row 9 is touched by the range over rows
    // 7 to 9, but column 3 lies between column 1 and columns 5 to 6. With -1 for both the answer
    // is false even though cells are selected.
    EXPECT_TRUE(m_grid.IsCellSelected(-1, 9));
    EXPECT_FALSE(m_grid.IsCellSelected(3, -1));
    EXPECT_FALSE(m_grid.IsCellSelected(-1, -1));
    EXPECT_EQ(m_grid.CountSelectionRangesAt(5, -1), 1);
    EXPECT_EQ(m_grid.CountSelectionRangesAt(-1, -1), 0);
    m_grid.ClearSelection(false, false);
    EXPECT_TRUE(m_grid.IsSelectionEmpty());
    EXPECT_EQ(RangeText(m_grid.GetSelectionRange(true, -1)), "(-1, -1, -1, -1)");
}

TEST_F(GridSelectionTest, WithoutMultipleRangesOneRangeRemains)
{
    // The first argument holds the style bits to set, the second the bits to clear.
    m_grid.ModifyItemWndStyle(0, GBS_MULTIPLE_RANGES, false);
    for (const CRect& rc : {CRect(0, 0, 1, 1), CRect(3, 3, 4, 4), CRect(6, 6, 6, 6)})
    {
        // The same flags that add a range in a multiple-range grid replace the previous one here,
        // so the count stays at 1.
        ASSERT_TRUE(m_grid.SelectRange(rc, false, false, false));
        EXPECT_EQ(m_grid.GetSelectionRangeCount(), 1);
        EXPECT_EQ(RangeText(m_grid.GetSelectionRange(false, 0)), RangeText(rc));
    }
}

TEST_F(GridSelectionTest, ParitySelectsCellsInAnOddNumberOfRanges)
{
    m_grid.ModifyItemWndStyle(GBS_SELECTION_PARITY, 0, false);
    m_grid.SelectRange(CRect(2, 2, 2, 2), false, false, false);
    // In parity mode the identical range is stored a second time instead of being moved to the
    // end, because each copy counts. Two ranges over (2, 2) are an even number, so the cell is not
    // selected.
    m_grid.SelectRange(CRect(2, 2, 2, 2), false, false, false);
    EXPECT_EQ(m_grid.GetSelectionRangeCount(), 2);
    EXPECT_FALSE(m_grid.IsCellSelected(2, 2));
    EXPECT_FALSE(m_grid.IsCellSelected(-1, 2));
    m_grid.SelectRange(CRect(3, 2, 4, 2), false, false, false);
    EXPECT_FALSE(m_grid.IsCellSelected(2, 2));
    EXPECT_TRUE(m_grid.IsCellSelected(3, 2));
    // Row 2 now has selected cells in columns 3 and 4, so the row query turns true. Column 2 holds
    // only the cancelled cell and stays false.
    EXPECT_TRUE(m_grid.IsCellSelected(-1, 2));
    EXPECT_FALSE(m_grid.IsCellSelected(2, -1));
    // A third range over the cell selects it again.
    m_grid.SelectRange(CRect(2, 5, 2, 1), false, false, false);
    // The range runs from row 5 up to row 1, which still covers row 2. That makes three ranges
    // over (2, 2), an odd number.
    EXPECT_TRUE(m_grid.IsCellSelected(2, 2));
    EXPECT_TRUE(m_grid.IsCellSelected(2, -1));
    // Index 3 is the range just added. Without it the cancelling pair and (3, 2, 4, 2) remain for
    // the checks below.
    m_grid.RemoveSelectionRange(3, false);
    // The range set: the xor of the ranges.
    CExtGridRangeSet set;
    m_grid.GetSelectionRangeSet(set);
    EXPECT_FALSE(set.ContainsCell(CPoint(2, 2)));
    EXPECT_TRUE(set.ContainsCell(CPoint(3, 2)));
    EXPECT_TRUE(set.ContainsCell(CPoint(4, 2)));
    // Optimising drops the pair that cancels.
    m_grid.OptimizeSelection();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"(3, 2, 4, 2)"}));
}

TEST_F(GridSelectionTest, TheFocusFollowsTheRangeEndAsReceived)
{
    m_grid.ModifyItemWndStyle(GBS_FOCUS_AT_RANGE_END, 0, false);
    // The range end is the right and bottom as passed in, here (2, 3). Normalizing first would put
    // the focus at (6, 8) instead.
    m_grid.SelectRange(CRect(6, 8, 2, 3), true, false, false);
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(2, 3));
}

TEST_F(GridSelectionTest, InsertingRangesChecksIndexAndRange)
{
    m_grid.InsertSelectionRange(-1, CRect(0, 0, 0, 0), false);
    m_grid.InsertSelectionRange(-1, CRect(1, 1, 1, 1), false);
    // An insert index beyond the end is not an error: the range goes to the end of the list, as it
    // does for -1.
    EXPECT_TRUE(m_grid.InsertSelectionRange(100, CRect(2, 2, 2, 2), false));
    EXPECT_EQ(Stored().back(), "(2, 2, 2, 2)");
    EXPECT_TRUE(m_grid.InsertSelectionRange(0, CRect(3, 3, 3, 3), false));
    EXPECT_EQ(Stored().front(), "(3, 3, 3, 3)");
    // A range whose columns are both -1 names no cells of the grid and is refused, even though its
    // row end is valid.
    EXPECT_FALSE(m_grid.InsertSelectionRange(0, CRect(-1, -1, -1, 5), false));
    // Unlike inserting, replacing needs an existing entry. Four ranges have the indexes 0 to 3, so
    // 4 is refused, and removing does not take -1 as a shorthand either.
    EXPECT_FALSE(m_grid.SetSelectionRange(4, CRect(0, 0, 0, 0), false));
    EXPECT_FALSE(m_grid.RemoveSelectionRange(-1, false));
    EXPECT_EQ(m_grid.GetSelectionRangeCount(), 4);
}

TEST_F(GridSelectionTest, SplittingAndSearching)
{
    m_grid.SelectRange(CRect(2, 0, 4, 9), true, false, false);
    // With true the split is by columns: columns 2 to 4 become three ranges one column wide, each
    // keeping rows 0 to 9.
    m_grid.SplitSelectionRanges(true, false);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"(2, 0, 2, 9)", "(3, 0, 3, 9)", "(4, 0, 4, 9)"}));
    m_grid.SelectRange(CRect(7, 3, 7, 4), true, false, false);
    // Column 7 now has rows 3, 4 and 9 selected, in two separate ranges. The searches below have
    // to step over the gap from 4 to 9.
    m_grid.SelectRange(CRect(7, 9, 7, 9), false, false, false);
    EXPECT_EQ(m_grid.FindFirstSelectedRow(7), 3);
    EXPECT_EQ(m_grid.FindNextSelectedRow(7, 3), 4);
    EXPECT_EQ(m_grid.FindNextSelectedRow(7, 4), 9);
    EXPECT_EQ(m_grid.FindNextSelectedRow(7, 9), -1);
    // The first flag chooses columns (true) or rows (false), the second forward (true) or backward
    // (false). Going back from row 0 finds nothing, while a start of -1 begins behind the last row
    // and finds 9.
    EXPECT_EQ(m_grid.FindNextSelectedItem(false, false, 7, 0), -1);
    EXPECT_EQ(m_grid.FindNextSelectedItem(false, false, 7, -1), 9);
    // Searches the columns forward after column 4 with the row given as -1, so a selected cell in
    // whatever row counts; column 7 is the next one.
    EXPECT_EQ(m_grid.FindNextSelectedItem(true, true, -1, 4), 7);
    // The columns end at 9, so column 10 gives the "not found" answer.
    EXPECT_EQ(m_grid.FindFirstSelectedRow(10), -1);
}

TEST_F(GridSelectionTest, SelectingByModeWidensToRowsAndColumns)
{
    // The focus cell is (3, 4) in each case. Row mode widens it to columns 0 to 9, column mode to
    // rows 0 to 19, the full extent of the grid made in SetUp.
    const struct
    {
        DWORD unit;
        const char* expected;
    } cases[] = {{GBS_FOCUS_UNIT_CELLS, "(3, 4, 3, 4)"},
                 {GBS_FOCUS_UNIT_ROWS, "(0, 4, 9, 4)"},
                 {GBS_FOCUS_UNIT_COLUMNS, "(3, 0, 3, 19)"}};
    for (const auto& c : cases)
    {
        // Clears the whole unit mask before setting the new unit, so the bits of the previous case
        // do not remain.
        m_grid.ModifyItemWndStyle(c.unit, GBS_FOCUS_UNIT, false);
        // The third flag makes the focus cell the selection. It replaces what was there, which is
        // why each pass ends with a single range although nothing is cleared in between, and it
        // does so even when the focus is already on that cell.
        m_grid.SetFocusCell(CPoint(3, 4), false, false, true, false);
        EXPECT_EQ(Stored(), std::vector<std::string>{c.expected}) << c.expected;
    }
    // With no unit bit set, the same call moves the focus but has nothing to select by.
    m_grid.ModifyItemWndStyle(0, GBS_FOCUS_UNIT, false);
    m_grid.ClearSelection(false, false);
    m_grid.SetFocusCell(CPoint(1, 1), false, false, true, false);
    EXPECT_TRUE(m_grid.IsSelectionEmpty());
}

TEST_F(GridSelectionTest, RefusalsLeaveTheStateAsItWas)
{
    m_grid.SelectRange(CRect(1, 1, 2, 2), true, false, false);
    m_grid.SetFocusCell(CPoint(1, 1), false, false, false, false);
    // Taken after the setup calls, so that a refused request that still reports a change shows up
    // as a difference.
    const int nChanges = m_grid.m_nSelectionChanges;
    m_grid.m_bRefuseSelection = true;
    EXPECT_FALSE(m_grid.SelectRange(CRect(5, 5, 5, 5), true, false, false));
    EXPECT_FALSE(m_grid.ClearSelection(false, false));
    EXPECT_FALSE(m_grid.InsertSelectionRange(-1, CRect(5, 5, 5, 5), false));
    EXPECT_FALSE(m_grid.RemoveSelectionRange(0, false));
    EXPECT_FALSE(m_grid.SetSelectionRangeSet(CExtGridRangeSet(CRect(0, 0, 0, 0)), false));
    EXPECT_EQ(Stored(), std::vector<std::string>{"(1, 1, 2, 2)"});
    EXPECT_EQ(m_grid.m_nSelectionChanges, nChanges);
    m_grid.m_bRefuseSelection = false;

    m_grid.m_bRefuseFocus = true;
    bool bRefused = false;
    // The return value is the focus before the call. Here it equals the current focus because the
    // move was refused, and the selection asked for by the third flag is dropped along with it.
    EXPECT_EQ(m_grid.SetFocusCell(CPoint(4, 4), true, true, true, true, &bRefused), CPoint(1, 1));
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 1));
    EXPECT_EQ(Stored(), std::vector<std::string>{"(1, 1, 2, 2)"});
    m_grid.m_bRefuseFocus = false;

    // A grid that turns the flags off: the focus moves, nothing is selected.
    m_grid.m_bClearFocusFlags = true;
    // Again returns the earlier focus (1, 1), although the focus is now at (4, 4). The flag still
    // holds true from the refused call, so the next check also proves that the call writes false
    // to it.
    EXPECT_EQ(m_grid.SetFocusCell(CPoint(4, 4), true, true, true, true, &bRefused), CPoint(1, 1));
    EXPECT_FALSE(bRefused);
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(4, 4));
    EXPECT_EQ(Stored(), std::vector<std::string>{"(1, 1, 2, 2)"});
}

TEST_F(GridSelectionTest, TheRangeSetRoundTrip)
{
    CExtGridRangeSet set;
    set.AddRect(CRect(0, 0, 2, 2));
    set.AddRect(CRect(1, 1, 4, 4));
    ASSERT_TRUE(m_grid.SetSelectionRangeSet(set, false));
    EXPECT_EQ(m_grid.GetSelectionRangeCount(), static_cast<int>(set.GetSize()));
    CExtGridRangeSet back;
    m_grid.GetSelectionRangeSet(back);
    // Compares coverage cell by cell, since the same area can be cut into rectangles in more than
    // one way. Going to 5 takes in one column and one row beyond the area, which ends at 4.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(back.ContainsCell(CPoint(c, r)), set.ContainsCell(CPoint(c, r))) << c << ", " << r;
    int nColumn = 3, nRow = 3;
    // No join function is installed, so each cell stands alone: there is no origin to move to and
    // the span is one by one.
    EXPECT_FALSE(m_grid.AdjustToJoinOrigin(nColumn, nRow, 0, 0));
    EXPECT_EQ(m_grid.GetJoinSpan(3, 3, 0, 0), CSize(1, 1));
}

TEST_F(GridSelectionTest, OptimizingMergesAndDropsRedundantRanges)
{
    // Reversed corners must not prevent a merge: {2, 1, 0, 1} covers columns 0 to 2 of row 1 and
    // joins row 0. In the chain, rows 0 and 2 do not touch at first; only after row 1 has joined
    // row 0 does the result, rows 0 to 1, reach row 2, so a single pass over the pairs is not
    // enough.
    const struct
    {
        const char* name;
        std::vector<CRect> ranges;
        std::vector<std::string> expected;
    } cases[] = {
        {"same columns touching", {{0, 0, 2, 0}, {2, 1, 0, 1}}, {"(0, 0, 2, 1)"}},
        {"same rows overlapping", {{0, 3, 4, 3}, {3, 3, 6, 3}}, {"(0, 3, 6, 3)"}},
        {"a range inside another", {{4, 4, 6, 6}, {5, 5, 5, 5}}, {"(4, 4, 6, 6)"}},
        {"apart", {{0, 0, 0, 0}, {2, 2, 2, 2}}, {"(0, 0, 0, 0)", "(2, 2, 2, 2)"}},
        {"a chain merged from the start again", {{0, 0, 0, 0}, {0, 2, 0, 2}, {0, 1, 0, 1}}, {"(0, 0, 0, 2)"}},
    };
    for (const auto& c : cases)
    {
        m_grid.ClearSelection(false, false);
        // Inserting leaves touching and nested ranges as separate entries, so the merging is left
        // to OptimizeSelection.
        for (const CRect& rc : c.ranges)
            m_grid.InsertSelectionRange(-1, rc, false);
        m_grid.OptimizeSelection();
        EXPECT_EQ(Stored(), c.expected) << c.name;
    }
}

TEST_F(GridSelectionTest, ClearingCanSelectTheFocus)
{
    m_grid.SelectRange(CRect(0, 0, 3, 3), true, false, false);
    // The third flag is false, so the focus leaves the old range while the range itself stays for
    // ClearSelection to replace.
    m_grid.SetFocusCell(CPoint(5, 6), false, false, false, false);
    EXPECT_TRUE(m_grid.ClearSelection(true, false));
    EXPECT_EQ(Stored(), std::vector<std::string>{"(5, 6, 5, 6)"});
}

TEST_F(GridSelectionTest, JoinedBlocksWidenRangesByTheirCorners)
{
    // One block of 2 columns by 3 rows with its origin at (2, 2).
    m_grid.m_fnJoinSpan = [](int c, int r) {
        // Cells outside columns 2 to 3 and rows 2 to 4 are not joined.
        if (c < 2 || c > 3 || r < 2 || r > 4)
            return CSize(1, 1);
        // The origin answers with the size of the block; the other cells answer with the offset
        // back to the origin. Cell (3, 4) gives (-1, -2), which leads to (2, 2).
        return c == 2 && r == 2 ? CSize(2, 3) : CSize(2 - c, 2 - r);
    };
    // In the first case the span 2 by 3 at (2, 2) ends at column 2 + 2 - 1 = 3 and row 2 + 3 - 1 =
    // 4. In the reversed case the near corner is (3, 3); it moves to (2, 2) and is written back to
    // right and bottom, so the received order survives.
    const struct
    {
        CRect range;
        const char* expected;
    } cases[] = {
        {{1, 1, 2, 2}, "(1, 1, 3, 4)"}, // the far corner is the origin: grows by its span
        {{3, 4, 5, 5}, "(2, 2, 5, 5)"}, // the near corner inside: moves back to the origin
        {{3, 3, 3, 3}, "(3, 3, 3, 3)"}, // a single cell stays
        {{5, 5, 3, 3}, "(5, 5, 2, 2)"}, // received the other way round
        {{1, 3, 4, 3}, "(1, 3, 4, 3)"}, // only the two corner cells count
    };
    for (const auto& c : cases)
    {
        // A copy, because the range is widened in place and the table is const.
        CRect rc = c.range;
        m_grid.ExpandRangeByJoins(rc);
        EXPECT_EQ(RangeText(rc), c.expected) << RangeText(c.range);
    }
    int nColumn = 3, nRow = 4;
    EXPECT_TRUE(m_grid.AdjustToJoinOrigin(nColumn, nRow, 0, 0));
    EXPECT_EQ(CPoint(nColumn, nRow), CPoint(2, 2));
    // The range set reads the span at the top-left cell: a range starting
    // inside a block is left out, one at the origin covers the block.
    CExtGridRangeSet stored;
    stored.Add(CRect(3, 3, 3, 3));
    stored.Add(CRect(2, 2, 2, 2));
    ASSERT_TRUE(m_grid.SetSelectionRangeSet(stored, false));
    CExtGridRangeSet set;
    m_grid.GetSelectionRangeSet(set);
    // Two ranges were stored but one is expected, and the size must hold before the first element
    // is read.
    ASSERT_EQ(set.GetSize(), 1);
    EXPECT_EQ(RangeText(set[0]), "(2, 2, 3, 4)");
}

} // namespace
