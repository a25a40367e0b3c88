// The grid's cell walk as hit testing: the record itself; every cell of a
// grid with two outer items on each side, frozen strips and scrolled data,
// found at the point inside its visible part; the edge cases of the near
// margins, a zero-width last column and the second half of an outer cell;
// the rectangles of joined cells; the scrolled ranges at their edges.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

const DWORD kPixels = CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS;
const DWORD kItems = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;

TEST(GridHitTestInfo, ConstructingAndEmptying)
{
    CExtGridHitTestInfo hit(CPoint(7, 9));
    EXPECT_EQ(hit.m_ptClient, CPoint(7, 9));
    EXPECT_EQ(hit.m_nRowNo, -1);
    EXPECT_EQ(hit.m_nColNo, -1);
    EXPECT_EQ(hit.m_nVisibleRowNo, -1);
    EXPECT_EQ(hit.m_nVisibleColNo, -1);
    EXPECT_EQ(hit.m_dwAreaFlags, 0u);
    EXPECT_EQ(hit.m_nPartIndex, -1);
    EXPECT_EQ(hit.m_rcItem, CRect(0, 0, 0, 0));
    EXPECT_TRUE(hit.HitsNoItem());
    hit.m_rcCell.SetRect(1, 2, 3, 4);
    hit.m_rcItem.SetRect(5, 6, 7, 8);
    hit.m_rcPart.SetRect(1, 1, 2, 2);
    hit.m_nColNo = 4;
    hit.m_dwAreaFlags = 0x200;
    const CExtGridHitTestInfo copy(hit);
    EXPECT_TRUE(copy.IsEqual(hit, true));
    // Emptying keeps the item rectangle only.
    hit.Empty();
    EXPECT_EQ(hit.m_ptClient, CPoint(-1, -1));
    EXPECT_EQ(hit.m_nColNo, -1);
    EXPECT_EQ(hit.m_rcCell, CRect(0, 0, 0, 0));
    EXPECT_EQ(hit.m_rcPart, CRect(0, 0, 0, 0));
    EXPECT_EQ(hit.m_rcItem, CRect(5, 6, 7, 8));
    EXPECT_EQ(CExtGridHitTestInfo::HT_SECOND_HALF, 0x200000u);
    EXPECT_EQ(CExtGridHitTestInfo::HT_WIDENED_COLUMN, 0x2000000u);
    EXPECT_EQ(CExtGridHitTestInfo::HT_WIDENED_ROW, 0x4000000u);
}

TEST(GridHitTestInfo, TheHelpersByArea)
{
    const struct
    {
        DWORD flags;
        int column, row;
        int columnType, rowType;
        bool inner, header, rowHeader, noItem;
    } cases[] = {
        {0x200, 2, 3, 0, 0, true, false, false, false},
        {0x200, -1, 3, 0, 0, false, false, false, true},
        {0x1600, 0, 0, 0, 0, true, false, false, false},
        {0x101, 2, -1, 0, -1, false, true, false, false},
        {0x102, -1, 0, 0, 1, false, false, false, true},
        {0x104, -1, 5, -1, 0, false, true, true, false},
        {0x508, 1, 0, 1, 0, false, true, true, false},
        {0x1101, 0, 1, 0, -1, false, true, false, false},
        // Corners are no header items; their numbers stay complemented.
        {0x105, -1, -2, -1, -1, false, false, false, false},
        {0x10A, -2, -1, 1, 1, false, false, false, false},
        {0, 1, 1, 0, 0, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        CExtGridHitTestInfo hit;
        hit.m_dwAreaFlags = c.flags;
        hit.m_nColNo = c.column;
        hit.m_nRowNo = c.row;
        EXPECT_EQ(hit.GetAreaColumnType(), c.columnType);
        EXPECT_EQ(hit.GetAreaRowType(), c.rowType);
        EXPECT_EQ(hit.IsInnerCell(), c.inner);
        bool bRowHeader = false;
        EXPECT_EQ(hit.IsOuterHeaderItem(&bRowHeader), c.header);
        if (c.header)
        {
            EXPECT_EQ(bRowHeader, c.rowHeader);
        }
        EXPECT_EQ(hit.HitsNoItem(), c.noItem);
    }
    // Equal records: the numbers that matter for the area.
    CExtGridHitTestInfo a, b;
    a.m_dwAreaFlags = b.m_dwAreaFlags = 0x101;
    a.m_nColNo = b.m_nColNo = 3;
    a.m_nRowNo = 0;
    b.m_nRowNo = 1;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_nColNo = 4;
    EXPECT_FALSE(a.IsEqual(b));
    b.m_nColNo = 3;
    b.m_rcCell.SetRect(0, 0, 5, 5);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(b, true));
    EXPECT_FALSE(a.IsRectValid());
    EXPECT_TRUE(b.IsRectValid());
}

// A grid of 10 columns of varied widths and 20 rows of 20 pixels, two outer
// items on each side, one frozen item on each side, scrolled by pixels.
class GridHitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent, kPixels, 400, 300));
        m_grid.SetDefaultColumnWidth(50, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.m_vecWidths = {40, 50, 60, 45, 55, 35, 65, 50, 40, 30};
        m_grid.SetInnerColumnCount(10, false);
        m_grid.SetInnerRowCount(20, false);
        m_grid.SetLeftOuterColumnCount(2, false);
        m_grid.SetRightOuterColumnCount(2, false);
        m_grid.SetTopOuterRowCount(2, false);
        m_grid.SetBottomOuterRowCount(2, false);
        m_grid.SetOuterColumnWidth(true, 0, 30);
        m_grid.SetOuterColumnWidth(true, 1, 40);
        m_grid.SetOuterColumnWidth(false, 0, 35);
        m_grid.SetOuterColumnWidth(false, 1, 25);
        m_grid.SetIndexMapEntry(true, 0, 18);
        m_grid.SetIndexMapEntry(true, 1, 22);
        m_grid.SetIndexMapEntry(false, 0, 16);
        m_grid.SetIndexMapEntry(false, 1, 24);
        m_grid.SetFrozenLeftColumnCount(1, false);
        m_grid.SetFrozenRightColumnCount(1, false);
        m_grid.SetFrozenTopRowCount(1, false);
        m_grid.SetFrozenBottomRowCount(1, false);
        m_grid.InvalidateExtentCache();
        m_grid.RecalcScrollLayout();
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    // The area rectangle of an area code (the scroll area for 0x200).
    CRect AreaRect(DWORD dwCode)
    {
        if (dwCode == 0x200)
        {
            CRect rc;
            m_grid.GetClientRectNoBars(rc);
            return rc;
        }
        for (int i = 0; i < CExtGridBaseWnd::AR_COUNT; ++i)
            if (CExtGridBaseWnd::g_arrAreaCodes[i] == dwCode)
                return m_grid.GetAreaRect(i);
        return CRect(0, 0, 0, 0);
    }

    TestWindow m_parent{600, 500};
    CTestGridWnd m_grid;
};

TEST_F(GridHitTest, TheLayoutTheTableStandsOn)
{
    CRect rcScroll;
    m_grid.GetClientRectNoBars(rcScroll);
    // Outer: left 70, right 60, top 40, bottom 40; frozen column 0 (40),
    // column 9 (30), rows 0 and 19 (20).
    EXPECT_EQ(rcScroll, CRect(110, 60, 310, 240));
    EXPECT_EQ(m_grid.GetAreaRect(CExtGridBaseWnd::AR_CORNER_TOP_LEFT), CRect(0, 0, 70, 40));
    EXPECT_EQ(m_grid.GetAreaRect(CExtGridBaseWnd::AR_FROZEN_TOP_LEFT), CRect(70, 40, 110, 60));
}

TEST_F(GridHitTest, EveryCellIsFoundInsideItsVisiblePart)
{
    for (const CPoint ptScroll : {CPoint(0, 0), CPoint(37, 45)})
    {
        SCOPED_TRACE(testing::Message() << "scrolled by " << ptScroll.x << ", " << ptScroll.y);
        m_grid.ScrollToPosition(ptScroll);
        ASSERT_EQ(m_grid.GetScrollPositions(), ptScroll);
        // The items of each kind: the scrolling ones (1 .. 8), the frozen
        // ones (0 and 9, 0 and 19) and two outer ones on each side.
        auto fnColumns = [](DWORD dwCode, int& nType) {
            nType = (dwCode & 0x4) != 0 ? -1 : ((dwCode & 0x8) != 0 ? 1 : 0);
            if (nType != 0)
                return std::vector<int>{0, 1};
            if ((dwCode & 0x1000) != 0)
                return std::vector<int>{0};
            if ((dwCode & 0x2000) != 0)
                return std::vector<int>{9};
            return std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8};
        };
        auto fnRows = [](DWORD dwCode, int& nType) {
            nType = (dwCode & 0x1) != 0 ? -1 : ((dwCode & 0x2) != 0 ? 1 : 0);
            if (nType != 0)
                return std::vector<int>{0, 1};
            if ((dwCode & 0x400) != 0)
                return std::vector<int>{0};
            if ((dwCode & 0x800) != 0)
                return std::vector<int>{19};
            std::vector<int> rows;
            for (int r = 1; r <= 18; ++r)
                rows.push_back(r);
            return rows;
        };
        std::vector<DWORD> codes = {0x200};
        for (DWORD dwCode : CExtGridBaseWnd::g_arrAreaCodes)
            codes.push_back(dwCode);
        std::map<DWORD, int> found;
        for (DWORD dwCode : codes)
        {
            const CRect rcArea = AreaRect(dwCode);
            int nColumnType = 0, nRowType = 0;
            const std::vector<int> columns = fnColumns(dwCode, nColumnType);
            const std::vector<int> rows = fnRows(dwCode, nRowType);
            for (int nColumn : columns)
                for (int nRow : rows)
                {
                    CRect rcItem, rcCell;
                    int nColumnPos = -1, nRowPos = -1;
                    if (!m_grid.GetCellRect(nColumn, nRow, nColumnType, nRowType, &rcItem, &rcCell, &nColumnPos,
                                            &nRowPos))
                        continue;
                    CRect rcVisible;
                    if (!rcVisible.IntersectRect(&rcItem, &rcArea))
                        continue;
                    SCOPED_TRACE(testing::Message() << std::hex << "area 0x" << dwCode << std::dec << " cell ("
                                                    << nColumn << ", " << nRow << ")");
                    CExtGridHitTestInfo hit(rcVisible.CenterPoint());
                    m_grid.HitTest(hit);
                    EXPECT_EQ(hit.m_dwAreaFlags & 0x3F0F, dwCode);
                    // The outer corners keep complemented numbers.
                    const bool bCorner = nColumnType != 0 && nRowType != 0;
                    EXPECT_EQ(hit.m_nColNo, bCorner ? ~nColumn : nColumn);
                    EXPECT_EQ(hit.m_nRowNo, bCorner ? ~nRow : nRow);
                    EXPECT_EQ(hit.m_rcItem, rcItem);
                    EXPECT_EQ(hit.m_rcCell, rcCell);
                    EXPECT_EQ(hit.m_nVisibleColNo, nColumnPos);
                    EXPECT_EQ(hit.m_nVisibleRowNo, nRowPos);
                    ++found[dwCode];
                }
        }
        // Every area took part.
        for (DWORD dwCode : codes)
            EXPECT_GT(found[dwCode], 0) << std::hex << dwCode;
    }
    // Outside the client area nothing is hit.
    CExtGridHitTestInfo hit(CPoint(450, 10));
    m_grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags, 0u);
}

TEST_F(GridHitTest, AnchorPointsAndAnAreaWithoutCells)
{
    m_grid.ScrollToPosition(CPoint(37, 45));
    const struct
    {
        CPoint pt;
        DWORD flags;
        int column, row;
    } cases[] = {
        {{5, 5}, 0x105, ~0, ~0},     // the top-left outer corner, complemented
        {{395, 295}, 0x10A, ~1, ~1}, // the bottom-right one
        {{75, 45}, 0x1600, 0, 0},    // frozen corner
        {{40, 50}, 0x504, 1, 0},     // left outer column 1 beside the top frozen row
        {{90, 10}, 0x1101, 0, 0},    // top outer row 0 over the frozen column
        {{315, 100}, 0x2200, 9, 5},  // the right frozen column beside row 5
        {{200, 45}, 0x600, 3, 0},    // 200 - 110 + 37 = 127: column 3 (110 .. 155 of the scrolling ones)
        {{200, 100}, 0x200, 3, 5},   // 100 - 60 + 45 = 85: the fifth scrolling row, row 5
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.pt.x << ", " << c.pt.y << ")");
        CExtGridHitTestInfo hit(c.pt);
        m_grid.HitTest(hit);
        EXPECT_EQ(hit.m_dwAreaFlags & 0x3F0F, c.flags);
        EXPECT_EQ(hit.m_nColNo, c.column);
        EXPECT_EQ(hit.m_nRowNo, c.row);
    }
    // Fewer rows than the scroll area holds: below the last row the area's
    // own code, no cell.
    m_grid.SetFrozenBottomRowCount(0, false);
    m_grid.SetInnerRowCount(3, false);
    m_grid.RecalcScrollLayout();
    m_grid.ScrollToPosition(CPoint(0, 0));
    CExtGridHitTestInfo hit(CPoint(200, 200));
    m_grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags, 0x200u);
    EXPECT_TRUE(hit.HitsNoItem());
}

// The five edge cases, on a grid of 50 x 20 cells scrolled by items, with a
// left outer column 40 wide.
TEST(GridHitTestEdges, MarginsZeroWidthAndSecondHalf)
{
    TestWindow parent(500, 400);
    CTestGridWnd grid;
    ASSERT_TRUE(grid.CreateIn(parent, kItems, 400, 300));
    grid.SetDefaultColumnWidth(50, false);
    grid.SetDefaultRowHeight(20, false);
    grid.SetInnerColumnCount(5, false);
    grid.SetInnerRowCount(5, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, 40);
    grid.RecalcScrollLayout();
    // Column 3 starts at 40 + 150.
    CExtGridHitTestInfo hit(CPoint(190, 30));
    grid.HitTest(hit);
    EXPECT_EQ(hit.m_nColNo, 3);
    EXPECT_NE(hit.m_dwAreaFlags & 0x40, 0u);
    hit = CExtGridHitTestInfo(CPoint(190, 30));
    grid.HitTest(hit, true);
    EXPECT_EQ(hit.m_nColNo, 2);
    EXPECT_EQ(hit.m_dwAreaFlags & 0xF0, 0x80u);
    EXPECT_EQ(hit.m_rcCell, CRect(140, 20, 190, 40));
    EXPECT_EQ(hit.m_nVisibleColNo, 2);
    // The left margin of column 0, with and without noEdgeAtStart.
    hit = CExtGridHitTestInfo(CPoint(41, 30));
    grid.HitTest(hit, true);
    EXPECT_EQ(hit.m_nColNo, 0);
    EXPECT_NE(hit.m_dwAreaFlags & 0x40, 0u);
    hit = CExtGridHitTestInfo(CPoint(41, 30));
    grid.HitTest(hit, true, true);
    EXPECT_EQ(hit.m_nColNo, 0);
    EXPECT_EQ(hit.m_dwAreaFlags & 0x40, 0u);
    // The upper and the lower half of the left outer cell of row 2.
    hit = CExtGridHitTestInfo(CPoint(10, 45));
    grid.HitTest(hit, false, false, true);
    EXPECT_EQ(hit.m_dwAreaFlags & 0x3F0F, 0x104u);
    EXPECT_EQ(hit.m_nRowNo, 2);
    EXPECT_EQ(hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF, 0u);
    hit = CExtGridHitTestInfo(CPoint(10, 50));
    grid.HitTest(hit, false, false, true);
    EXPECT_NE(hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF, 0u);
    hit = CExtGridHitTestInfo(CPoint(10, 50));
    grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF, 0u);
    // A zero-width last column: a 3-pixel strip right of its place.
    grid.m_vecWidths = {50, 50, 50, 50, 0};
    grid.InvalidateExtentCache();
    grid.RecalcScrollLayout();
    for (int x : {240, 241, 242})
    {
        SCOPED_TRACE(x);
        hit = CExtGridHitTestInfo(CPoint(x, 30));
        grid.HitTest(hit, true, true);
        EXPECT_EQ(hit.m_nColNo, 4);
        EXPECT_EQ(hit.m_dwAreaFlags & 0xF0, 0x80u);
        EXPECT_NE(hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_WIDENED_COLUMN, 0u);
    }
    hit = CExtGridHitTestInfo(CPoint(243, 30));
    grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags, 0x200u);
    EXPECT_TRUE(hit.HitsNoItem());
    // Just left of it: column 3's right margin.
    hit = CExtGridHitTestInfo(CPoint(239, 30));
    grid.HitTest(hit);
    EXPECT_EQ(hit.m_nColNo, 3);
    EXPECT_EQ(hit.m_dwAreaFlags & 0xF0, 0x80u);
    grid.DestroyWindow();
    // Without a window nothing is hit.
    hit = CExtGridHitTestInfo(CPoint(100, 30));
    hit.m_dwAreaFlags = 0x200;
    grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags, 0u);
}

TEST(GridCellRect, JoinedBlockAndLookups)
{
    TestWindow parent(500, 400);
    CTestGridWnd grid;
    ASSERT_TRUE(grid.CreateIn(parent, kItems, 400, 300));
    grid.SetDefaultColumnWidth(50, false);
    grid.SetDefaultRowHeight(20, false);
    grid.SetInnerColumnCount(30, false);
    grid.SetInnerRowCount(30, false);
    grid.SetTopOuterRowCount(1, false);
    grid.SetFrozenLeftColumnCount(1, false);
    grid.RecalcScrollLayout();
    // A 2 x 2 join at (2, 1): its origin, and the covered cells with their
    // negative offsets.
    grid.m_fnJoinSpan = [](int c, int r) {
        if (c < 2 || c > 3 || r < 1 || r > 2)
            return CSize(1, 1);
        if (c == 2 && r == 1)
            return CSize(2, 2);
        return CSize(c == 2 ? 0 : -(c - 2), r == 1 ? 0 : -(r - 1));
    };
    // Rows start under the top outer row (20); column 0 is frozen (0 .. 50),
    // column 2 starts at 100 when nothing is scrolled.
    const struct
    {
        const char* name;
        int column, row, columnType, rowType;
        bool ok;
        CRect rc;
        int columnPos, rowPos;
    } cases[] = {
        {"join origin", 2, 1, 0, 0, true, {100, 40, 200, 80}, 1, 1},
        {"covered, same row", 3, 1, 0, 0, true, {100, 40, 200, 80}, 2, 1},
        {"covered, same column", 2, 2, 0, 0, true, {100, 40, 200, 80}, 1, 2},
        {"covered, both", 3, 2, 0, 0, true, {100, 40, 200, 80}, 2, 2},
        {"frozen column", 0, 4, 0, 0, true, {0, 100, 50, 120}, 0, 4},
        {"top outer row over column 5", 5, 0, 0, -1, true, {250, 0, 300, 20}, 4, 0},
        {"a second top outer row does not exist", 5, 1, 0, -1, false, {0, 0, 0, 0}, 0, 0},
        {"a column past the visible ones", 20, 1, 0, 0, false, {0, 0, 0, 0}, 0, 0},
        {"a negative row", 4, -1, 0, 0, false, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRect rcItem(1, 1, 1, 1), rcCell(1, 1, 1, 1);
        int nColumnPos = -1, nRowPos = -1;
        EXPECT_EQ(grid.GetCellRect(c.column, c.row, c.columnType, c.rowType, &rcItem, &rcCell, &nColumnPos, &nRowPos),
                  c.ok);
        EXPECT_EQ(rcItem, c.rc);
        EXPECT_EQ(rcCell, c.rc);
        EXPECT_EQ(nColumnPos, c.columnPos);
        EXPECT_EQ(nRowPos, c.rowPos);
    }
    // Scrolled by two columns, the covered cell still sees the whole join
    // reaching left of the scroll area.
    grid.ScrollToPosition(CPoint(2, 0));
    CRect rcItem;
    ASSERT_TRUE(grid.GetCellRect(4, 1, 0, 0, &rcItem, nullptr));
    EXPECT_EQ(rcItem, CRect(100, 40, 150, 60));
    ASSERT_TRUE(grid.GetCellRect(3, 1, 0, 0, &rcItem, nullptr));
    EXPECT_EQ(rcItem, CRect(0, 40, 100, 80));
    grid.DestroyWindow();
}

TEST(GridScrolledRange, PerModeWithTheEdges)
{
    TestWindow parent(500, 400);
    CTestGridWnd grid;
    ASSERT_TRUE(grid.CreateIn(parent, kPixels, 200, 100));
    grid.SetDefaultColumnWidth(50, false);
    grid.SetDefaultRowHeight(20, false);
    int nFirst = 7, nLast = 7, nStart = 7;
    // No columns: (0, -1), by pixels and by items (where the item window's
    // own range would still name column 0).
    grid.CalcScrolledColumnRange(nFirst, nLast, nStart);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nLast, -1);
    grid.ModifyItemWndStyle(kItems, 0xFFFFFFFF, false);
    grid.RecalcScrollLayout();
    nFirst = nLast = 7;
    grid.CalcScrolledColumnRange(nFirst, nLast, nStart);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nLast, -1);
    grid.ModifyItemWndStyle(kPixels, 0xFFFFFFFF, false);
    grid.SetInnerColumnCount(10, false);
    grid.SetInnerRowCount(10, false);
    grid.RecalcScrollLayout();
    const struct
    {
        const char* name;
        DWORD style;
        int position;
        int first, last, start;
    } cases[] = {
        // A column whose end touches the position, and one whose start
        // touches the span's end, belong (edges included).
        {"pixels at 0", kPixels, 0, 0, 4, 0},
        {"pixels at 50", kPixels, 50, 0, 5, -50},
        {"pixels at 60", kPixels, 60, 1, 5, -10},
        {"pixels, uniform, at 60", kPixels | GBS_UNIFORM_COLUMNS, 60, 1, 5, -10},
        {"items at 3", kItems, 3, 3, 7, 0},
        {"items at the end", kItems, 6, 6, 9, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        grid.ModifyItemWndStyle(c.style, 0xFFFFFFFF, false);
        grid.InvalidateExtentCache();
        grid.RecalcScrollLayout();
        grid.ScrollToPosition(CPoint(c.position, 0));
        ASSERT_EQ(grid.GetScrollPositions().x, c.position);
        grid.CalcScrolledColumnRange(nFirst, nLast, nStart);
        EXPECT_EQ(nFirst, c.first);
        EXPECT_EQ(nLast, c.last);
        EXPECT_EQ(nStart, c.start);
        // Per-item extents by running sums give the same.
        if ((c.style & GBS_UNIFORM_COLUMNS) == 0)
        {
            grid.m_vecWidths.assign(10, 50);
            grid.InvalidateExtentCache();
            int f = 0, l = 0, s = 0;
            grid.CalcScrolledColumnRange(f, l, s);
            EXPECT_EQ(f, c.first);
            EXPECT_EQ(l, c.last);
            EXPECT_EQ(s, c.start);
            grid.m_vecWidths.clear();
            grid.InvalidateExtentCache();
        }
    }
    grid.DestroyWindow();
}

} // namespace
