// The grid's scroll layer: the 24 area rectangles and the scroll area for a
// table of clients, outer counts, frozen counts and modes; the frozen counts
// as the layout sees them; the total size per mode; inserting and removing
// columns and rows with the focus and the stored ranges; scrolling an item
// into view.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

// A plain aggregate of left, top, right and bottom, so the case table below can be written with
// nested braces and held as constant data. It has no comparison of its own; the tests turn it into
// text or a CRect before they compare it.
struct LayoutRect
{
    int l, t, r, b;
};

// One layout to check: the client and the counts go into the grid, and the area rectangles, the
// scroll area and the cache state are what must come out. All cases run on one shared grid, so
// each case gives every count, zeros included, or the values of the case before would stay in
// force.
struct LayoutCase
{
    const char* name;
    // Handed to the layout as an explicit client rectangle. The grid's real window stays 400 x
    // 300, so the small clients of 400 x 30 and 80 x 100 need no resizing.
    LayoutRect client;
    // The order here is top, bottom, left, right, while the frozen counts below run left, top,
    // right, bottom. Mixing the two up in a new case still compiles.
    int outerTop, outerBottom, outerLeft, outerRight;
    // A column count of -1 stands for virtual columns, as in the last case, where it has to agree
    // with the horizontal mode given in the modes field.
    int innerColumns, innerRows;
    int frozenLeft, frozenTop, frozenRight, frozenBottom;
    // Replaces the grid's two scroll-mode fields and leaves its other style bits alone.
    DWORD modes;
    // In the order of the area rectangles.
    LayoutRect areas[CExtGridBaseWnd::AR_COUNT];
    // What is left of the client after the outer and the frozen strips. With frozen counts 1, 1,
    // 2, 1 and one outer strip on each side, left is 50 + 50 = 100, top 20 + 20 = 40, right 400 -
    // 50 - 2 * 50 = 250 and bottom 300 - 20 - 20 = 260.
    LayoutRect scroll;
    // Whether the grid still holds the client rectangle after the layout. It is false for the two
    // cases whose scroll area is empty: {0, 20, 400, 20} has no height and {50, 0, 50, 100} has no
    // width.
    bool cached;
};

// Columns 50 wide, rows 20 high.
const LayoutCase g_layoutCases[] = {
    {"all four outer areas",
     {0, 0, 400, 300},
     1,
     1,
     1,
     1,
     10,
     10,
     0,
     0,
     0,
     0,
     0x0005,
     {{50, 0, 350, 20},     {50, 280, 350, 300}, {0, 20, 50, 280},     {350, 20, 400, 280}, {0, 0, 50, 20},
      {350, 0, 400, 20},    {0, 280, 50, 300},   {350, 280, 400, 300}, {50, 20, 350, 20},   {50, 280, 350, 280},
      {50, 20, 50, 280},    {350, 20, 350, 280}, {50, 20, 50, 20},     {350, 20, 350, 20},  {50, 280, 50, 280},
      {350, 280, 350, 280}, {50, 0, 50, 20},     {350, 0, 350, 20},    {50, 280, 50, 300},  {350, 280, 350, 300},
      {0, 20, 50, 20},      {0, 280, 50, 280},   {350, 20, 400, 20},   {350, 280, 400, 280}},
     {50, 20, 350, 280},
     true},
    {"frozen strips on every side",
     {0, 0, 400, 300},
     1,
     1,
     1,
     1,
     10,
     10,
     1,
     1,
     2,
     1,
     0x0005,
     {{100, 0, 250, 20},    {100, 280, 250, 300}, {0, 40, 50, 260},     {350, 40, 400, 260}, {0, 0, 50, 20},
      {350, 0, 400, 20},    {0, 280, 50, 300},    {350, 280, 400, 300}, {100, 20, 250, 40},  {100, 260, 250, 280},
      {50, 40, 100, 260},   {250, 40, 350, 260},  {50, 20, 100, 40},    {250, 20, 350, 40},  {50, 260, 100, 280},
      {250, 260, 350, 280}, {50, 0, 100, 20},     {250, 0, 350, 20},    {50, 280, 100, 300}, {250, 280, 350, 300},
      {0, 20, 50, 40},      {0, 260, 50, 280},    {350, 20, 400, 40},   {350, 260, 400, 280}},
     {100, 40, 250, 260},
     true},
    {"header rows without inner columns take no room",
     {0, 0, 400, 300},
     1,
     1,
     1,
     1,
     0,
     10,
     0,
     0,
     0,
     0,
     0x0005,
     {{50, 0, 350, 0},      {50, 0, 350, 0},    {0, 0, 50, 300},  {350, 0, 400, 300},  {0, 0, 0, 0},
      {0, 0, 0, 0},         {0, 0, 0, 0},       {0, 0, 0, 0},     {50, 0, 350, 0},     {50, 300, 350, 300},
      {50, 0, 50, 300},     {350, 0, 350, 300}, {50, 0, 50, 0},   {350, 0, 350, 0},    {50, 300, 50, 300},
      {350, 300, 350, 300}, {50, 0, 50, 0},     {350, 0, 350, 0}, {50, 0, 50, 0},      {350, 0, 350, 0},
      {0, 0, 50, 0},        {0, 300, 50, 300},  {350, 0, 400, 0}, {350, 300, 400, 300}},
     {50, 0, 350, 300},
     true},
    {"a client lower than both header rows",
     {0, 0, 400, 30},
     1,
     1,
     0,
     0,
     10,
     10,
     0,
     0,
     0,
     0,
     0x0005,
     {{0, 0, 400, 20}, {0, 20, 400, 40},   {0, 20, 0, 20},   {0, 20, 0, 20},     {0, 0, 0, 0},   {0, 0, 0, 0},
      {0, 0, 0, 0},    {0, 0, 0, 0},       {0, 20, 400, 20}, {0, 20, 400, 20},   {0, 20, 0, 20}, {400, 20, 400, 20},
      {0, 20, 0, 20},  {400, 20, 400, 20}, {0, 20, 0, 20},   {400, 20, 400, 20}, {0, 0, 0, 20},  {400, 0, 400, 20},
      {0, 20, 0, 40},  {400, 20, 400, 40}, {0, 20, 0, 20},   {0, 20, 0, 20},     {0, 20, 0, 20}, {0, 20, 0, 20}},
     {0, 20, 400, 20},
     false},
    {"a right area that does not fit goes past the client",
     {0, 0, 80, 100},
     0,
     0,
     1,
     1,
     10,
     10,
     0,
     0,
     0,
     0,
     0x0005,
     {{50, 0, 50, 0}, {50, 0, 50, 0}, {0, 0, 50, 100},    {50, 0, 100, 100},  {0, 0, 0, 0},     {0, 0, 0, 0},
      {0, 0, 0, 0},   {0, 0, 0, 0},   {50, 0, 50, 0},     {50, 100, 50, 100}, {50, 0, 50, 100}, {50, 0, 50, 100},
      {50, 0, 50, 0}, {50, 0, 50, 0}, {50, 100, 50, 100}, {50, 100, 50, 100}, {50, 0, 50, 0},   {50, 0, 50, 0},
      {50, 0, 50, 0}, {50, 0, 50, 0}, {0, 0, 50, 0},      {0, 100, 50, 100},  {50, 0, 100, 0},  {50, 100, 100, 100}},
     {50, 0, 50, 100},
     false},
    {"modes 3 and 0 have no frozen strips",
     {0, 0, 400, 300},
     0,
     0,
     0,
     0,
     -1,
     10,
     1,
     1,
     1,
     1,
     0x0003,
     {{0, 0, 400, 0}, {0, 0, 400, 0},   {0, 0, 0, 300},   {0, 0, 0, 300},       {0, 0, 0, 0},   {0, 0, 0, 0},
      {0, 0, 0, 0},   {0, 0, 0, 0},     {0, 0, 400, 0},   {0, 300, 400, 300},   {0, 0, 0, 300}, {400, 0, 400, 300},
      {0, 0, 0, 0},   {400, 0, 400, 0}, {0, 300, 0, 300}, {400, 300, 400, 300}, {0, 0, 0, 0},   {400, 0, 400, 0},
      {0, 0, 0, 0},   {400, 0, 400, 0}, {0, 0, 0, 0},     {0, 300, 0, 300},     {0, 0, 0, 0},   {0, 300, 0, 300}},
     {0, 0, 400, 300},
     true},
};

// Rectangles are compared through this text, so a failed expectation shows the four coordinates of
// both sides.
std::string Text(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// Goes through CRect so that expected and actual rectangles are formatted by the same code and
// equal coordinates give equal strings.
std::string Text(const LayoutRect& rc)
{
    return Text(CRect(rc.l, rc.t, rc.r, rc.b));
}

// Gives each test a new grid in a parent window, in pixel modes with columns 50 wide and rows 20
// high; the expected numbers of the tests rest on these sizes. Tests that loop over cases reuse
// the one grid, so each loop sets again whatever a former case may have changed. The parent is
// declared before the grid and is therefore destroyed after it.
class GridLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a grid without a window.
        ASSERT_TRUE(
            m_grid.CreateIn(m_parent, CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS, 400, 300));
        m_grid.SetDefaultColumnWidth(50, false);
        m_grid.SetDefaultRowHeight(20, false);
    }
    // The window goes while the grid object and the parent are both still alive, since members are
    // destroyed after TearDown.
    void TearDown() override { m_grid.DestroyWindow(); }

    TestWindow m_parent{600, 500};
    CTestGridWnd m_grid;
};

// Feeds each table row to the grid, runs one layout and compares every area rectangle, the scroll
// area and the state of the cache.
TEST_F(GridLayoutTest, TheAreaRectanglesOfEachCase)
{
    for (const LayoutCase& c : g_layoutCases)
    {
        SCOPED_TRACE(c.name);
        // The modes come before the counts because a change into or out of the virtual mode
        // overwrites the inner count with -1 or 0. The second argument names the bits to clear and
        // the first the bits to set.
        m_grid.ModifyItemWndStyle(c.modes, GBS_HSCROLL_MODE | GBS_VSCROLL_MODE, false);
        m_grid.SetInnerColumnCount(c.innerColumns, false);
        m_grid.SetInnerRowCount(c.innerRows, false);
        m_grid.SetTopOuterRowCount(c.outerTop, false);
        m_grid.SetBottomOuterRowCount(c.outerBottom, false);
        m_grid.SetLeftOuterColumnCount(c.outerLeft, false);
        m_grid.SetRightOuterColumnCount(c.outerRight, false);
        m_grid.SetFrozenLeftColumnCount(c.frozenLeft, false);
        m_grid.SetFrozenTopRowCount(c.frozenTop, false);
        m_grid.SetFrozenRightColumnCount(c.frozenRight, false);
        m_grid.SetFrozenBottomRowCount(c.frozenBottom, false);
        const CRect rcClient(c.client.l, c.client.t, c.client.r, c.client.b);
        RECT rc = {};
        m_grid.CalcClientRectNoBars(rc, false, &rcClient);
        // The index is shared by GetAreaRect, the table's areas and g_arrAreaCodes, so a
        // reordering of the area codes needs the same reordering in every case. The code is
        // printed in hex to tell which area failed.
        for (int i = 0; i < CExtGridBaseWnd::AR_COUNT; ++i)
            EXPECT_EQ(Text(m_grid.GetAreaRect(i)), Text(c.areas[i]))
                << "area 0x" << std::hex << CExtGridBaseWnd::g_arrAreaCodes[i];
        EXPECT_EQ(Text(CRect(rc)), Text(c.scroll));
        // An empty scroll area is not kept: the next query lays out again.
        EXPECT_EQ(!m_grid.CachedClientRect().IsRectEmpty(), c.cached);
    }
}

// In this table the low four bits alone decide the types: 1 gives row type -1, 2 gives row type 1,
// 4 gives column type -1 and 8 gives column type 1. So 0x105 is (-1, -1) and 0x10A is (1, 1),
// while 0x101 and 0x1101 differ in higher bits and still give the same pair.
TEST_F(GridLayoutTest, TheAreaCodesGiveTheirAreaTypes)
{
    const struct
    {
        DWORD code;
        int columnType, rowType;
    } cases[] = {{0x200, 0, 0},   {0x101, 0, -1}, {0x102, 0, 1},   {0x104, -1, 0}, {0x108, 1, 0},
                 {0x105, -1, -1}, {0x10A, 1, 1},  {0x1101, 0, -1}, {0x2102, 0, 1}, {0x504, -1, 0},
                 {0x908, 1, 0},   {0x1600, 0, 0}, {0x2A00, 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CExtGridBaseWnd::AreaColumnType(c.code), c.columnType) << std::hex << c.code;
        EXPECT_EQ(CExtGridBaseWnd::AreaRowType(c.code), c.rowType) << std::hex << c.code;
    }
}

// When the two frozen counts together exceed the inner count, both sides give way until the sum
// fits, and a side at 0 stays there. With 5 items, 4 and 3 become 3 and 2, 6 and 6 become 3 and 2,
// and 0 and 10 become 0 and 5. The reduction shows in GetFrozenCounts, while the stored counts are
// kept.
TEST_F(GridLayoutTest, FrozenCountsAreReducedToTheInnerCount)
{
    m_grid.SetInnerColumnCount(5, false);
    m_grid.SetInnerRowCount(5, false);
    const struct
    {
        int left, right, expectedLeft, expectedRight;
    } cases[] = {{4, 3, 3, 2}, {0, 10, 0, 5}, {10, 0, 5, 0}, {2, 2, 2, 2}, {6, 6, 3, 2}};
    for (const auto& c : cases)
    {
        // Rows get the same pair as columns, so one expected pair checks both directions.
        m_grid.SetFrozenLeftColumnCount(c.left, false);
        m_grid.SetFrozenRightColumnCount(c.right, false);
        m_grid.SetFrozenTopRowCount(c.left, false);
        m_grid.SetFrozenBottomRowCount(c.right, false);
        // The rectangle is used as four counts: left and right are columns, top and bottom are
        // rows.
        const CRect rc = m_grid.GetFrozenCounts();
        EXPECT_EQ(Text(rc), Text(CRect(c.expectedLeft, c.expectedLeft, c.expectedRight, c.expectedRight)))
            << c.left << " and " << c.right;
    }
    m_grid.SetFrozenLeftColumnCount(4, false);
    m_grid.SetFrozenRightColumnCount(3, false);
    // Modes 0 and 3 report none; mode 1 brings the stored counts back.
    m_grid.SetScrollModeH(CExtScrollItemWnd::SCROLL_MODE_NONE, false);
    EXPECT_EQ(m_grid.GetFrozenCounts().left, 0);
    EXPECT_EQ(m_grid.GetFrozenCounts().right, 0);
    m_grid.SetScrollModeH(CExtScrollItemWnd::SCROLL_MODE_VIRTUAL, false);
    EXPECT_EQ(m_grid.GetFrozenCounts().left, 0);
    EXPECT_EQ(m_grid.GetFrozenCounts().right, 0);
    // The stored count is still the 4 that was asked for, neither the reduced 3 nor the 0 that the
    // virtual mode reports. This is what lets the frozen columns come back with the pixel mode.
    EXPECT_EQ(m_grid.GetFrozenLeftColumnCount(), 4);
    m_grid.SetScrollModeH(CExtScrollItemWnd::SCROLL_MODE_PIXELS, false);
    // The inner count is given again after the mode changes, because the reduction is measured
    // against it: 4 and 3 stored with 5 columns make 3 and 2. The rows still hold 4 and 3 from the
    // last round of the loop above only if that round is replaced; here its 6 and 6 make the same
    // 3 and 2.
    m_grid.SetInnerColumnCount(5, false);
    EXPECT_EQ(Text(m_grid.GetFrozenCounts()), Text(CRect(3, 3, 2, 2)));
}

// The unit of the total depends on the direction's mode: pixels, items, or INT_MAX for a virtual
// direction. Frozen columns and rows are left out where the direction scrolls, so 10 columns with
// 1 frozen give 9 * 50 = 450 pixels and 8 rows with 2 frozen give 6 items. A direction that does
// not scroll gives 0 beside one that does, but when neither scrolls the result is the full counts,
// 10 and 8.
TEST_F(GridLayoutTest, TotalSizePerMode)
{
    const struct
    {
        const char* name;
        DWORD style;
        bool widths;
        CSize expected;
    } cases[] = {
        {"pixels, uniform, and items",
         CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_UNIFORM_COLUMNS, false,
         CSize(9 * 50, 6)},
        {"pixels over the scrolling columns' own widths",
         CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS, true, CSize(540, 6 * 20)},
        {"virtual columns, rows that do not scroll", CExtScrollItemWnd::SIWS_H_VIRTUAL, false, CSize(INT_MAX, 0)},
        {"neither direction scrolls: the counts", 0, false, CSize(10, 8)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clearing all bits first makes the case's style the whole style, so a uniform flag or a
        // mode from the case before cannot leak in.
        m_grid.ModifyItemWndStyle(c.style, 0xFFFFFFFF, false);
        // A virtual direction must be given -1, since any ordinary count set on it would switch
        // the mode away from virtual.
        m_grid.SetInnerColumnCount((c.style & GBS_HSCROLL_MODE) == CExtScrollItemWnd::SIWS_H_VIRTUAL ? -1 : 10, false);
        m_grid.SetInnerRowCount(8, false);
        m_grid.SetFrozenLeftColumnCount(1, false);
        m_grid.SetFrozenTopRowCount(2, false);
        m_grid.m_vecWidths.clear();
        // The widths are 10, 20 and so on to 100, together 550. The frozen first column takes 10
        // of that, which leaves the expected 540.
        if (c.widths)
            for (int i = 0; i < 10; ++i)
                m_grid.m_vecWidths.push_back(10 * (i + 1));
        const CSize size = m_grid.GetTotalSize();
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
    m_grid.m_vecWidths.clear();
}

// The inner count and the virtual mode are tied together: -1 switches to mode 3, and an ordinary
// count set afterwards switches out of it. The way back leads to mode 2, items, and not to the
// pixel mode the fixture began with. The setter returns the count it replaces, hence 4 and then
// -1.
TEST_F(GridLayoutTest, AVirtualCountSwitchesTheModeAndBack)
{
    m_grid.SetInnerColumnCount(4, false);
    EXPECT_EQ(m_grid.SetInnerColumnCount(-1, false), 4);
    EXPECT_EQ(m_grid.GetScrollModeH(), 3);
    EXPECT_EQ(m_grid.GetTotalSize().cx, INT_MAX);
    // A virtual direction has no countable items, so inserting and bringing a column into view
    // both answer false.
    EXPECT_FALSE(m_grid.InsertColumns(0, 1, false));
    EXPECT_FALSE(m_grid.EnsureColumnVisible(0, false));
    EXPECT_EQ(m_grid.SetInnerColumnCount(10, false), -1);
    EXPECT_EQ(m_grid.GetScrollModeH(), 2);
    EXPECT_EQ(m_grid.GetInnerColumnCount(), 10);
    // Entering mode 3 by the style turns the count into -1, leaving it into 0.
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_V_VIRTUAL, GBS_VSCROLL_MODE, false);
    EXPECT_EQ(m_grid.GetInnerRowCount(), -1);
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_V_ITEMS, GBS_VSCROLL_MODE, false);
    EXPECT_EQ(m_grid.GetInnerRowCount(), 0);
}

// Outer widths and heights are stored per side and index, and an index without an entry falls back
// to the default size. The first argument picks the side, so 77 set for index 1 on one side leaves
// the other side's index 1 at 50.
TEST_F(GridLayoutTest, OuterExtentsAndTheirDefaults)
{
    m_grid.SetOuterColumnWidth(true, 1, 77);
    // Sets the height of an outer row: GetOuterRowHeight reads the 33 back for the same side and
    // index.
    m_grid.SetIndexMapEntry(false, 0, 33);
    EXPECT_EQ(m_grid.GetOuterColumnWidth(true, 1), 77);
    EXPECT_EQ(m_grid.GetOuterColumnWidth(true, 0), 50);
    EXPECT_EQ(m_grid.GetOuterColumnWidth(false, 1), 50);
    EXPECT_EQ(m_grid.GetOuterRowHeight(false, 0), 33);
    // Without inner rows (columns) the third argument gives 0.
    EXPECT_EQ(m_grid.GetOuterColumnWidth(true, 1, true), 0);
    EXPECT_EQ(m_grid.GetOuterRowHeight(false, 0, true), 0);
    // One inner row is enough to bring the outer column's width back. It is the row count that
    // matters for outer columns, as they run beside the rows.
    m_grid.SetInnerRowCount(1, false);
    EXPECT_EQ(m_grid.GetOuterColumnWidth(true, 1, true), 77);
    // Each flag resets one side of one direction: the column entry falls back to 50 while the row
    // entry keeps its 33.
    m_grid.ResetOuterExtents(true, false, false, false);
    EXPECT_EQ(m_grid.GetOuterColumnWidth(true, 1), 50);
    EXPECT_EQ(m_grid.GetOuterRowHeight(false, 0), 33);
    // The setter returns the former count, so setting 2 twice gives 0 and then 2.
    EXPECT_EQ(m_grid.SetLeftOuterColumnCount(2, false), 0);
    EXPECT_EQ(m_grid.SetLeftOuterColumnCount(2, false), 2);
}

// An insertion or a removal in one direction, with the focus and the ranges before and after it.
// Ranges are given in cells with both ends included, so {2, 0, 3, 5} covers columns 2 and 3.
struct InsertRemoveCase
{
    const char* name;
    bool columns;
    bool insert;
    // For a removal, a count of -1 takes everything from the position on; from position 0 of 6
    // rows it removes 6.
    int position, count;
    CPoint focus;
    std::vector<CRect> ranges;
    CPoint expectedFocus;
    std::vector<CRect> expectedRanges;
    // Serves two kinds of answer: an insertion's success appears as 1, a removal answers with the
    // number of items removed.
    int expectedResult;
};

// Cells keep their focus and selection although their indexes change. Inserting 2 columns at 1
// moves the focus from 3 to 5 and widens the range 0-4 to 0-6, because the new columns fall inside
// it. Removing columns 2-3 moves the focus from 5 to 3, drops the range 2-3 whole and shrinks 1-5
// to 1-3. A focus on a removed cell becomes (-1, -1).
TEST_F(GridLayoutTest, InsertAndRemoveKeepFocusAndRangesOnTheirCells)
{
    const InsertRemoveCase cases[] = {
        {"insert 2 columns at 1", true, true, 1, 2, {3, 0}, {{0, 0, 4, 2}}, {5, 0}, {{0, 0, 6, 2}}, 1},
        {"insert columns at the end", true, true, 6, 2, {3, 0}, {{0, 0, 4, 2}}, {3, 0}, {{0, 0, 4, 2}}, 1},
        {"insert 2 rows at 1", false, true, 1, 2, {0, 3}, {{0, 0, 2, 4}}, {0, 5}, {{0, 0, 2, 6}}, 1},
        {"remove columns 2 to 3 of 6",
         true,
         false,
         2,
         2,
         {5, 1},
         {{2, 0, 3, 5}, {1, 0, 5, 0}},
         {3, 1},
         {{1, 0, 3, 0}},
         2},
        {"remove columns 4 to 5 of 6",
         true,
         false,
         4,
         2,
         {4, 1},
         {{4, 0, 5, 1}, {3, 0, 5, 1}},
         {-1, -1},
         {{3, 0, 3, 1}},
         2},
        {"remove every row", false, false, 0, -1, {1, 1}, {{0, 0, 2, 2}}, {-1, -1}, {}, 6},
    };
    // Nothing is cleared here, the two bits are added to the fixture's modes. Some cases store two
    // ranges at once.
    m_grid.ModifyItemWndStyle(GBS_MULTIPLE_RANGES | GBS_FOCUS_UNIT_CELLS, 0, false);
    for (const InsertRemoveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The counts are set again in each round because the case before has left 8, 4 or 0 items
        // behind.
        m_grid.SetInnerColumnCount(6, false);
        m_grid.SetInnerRowCount(6, false);
        m_grid.ClearSelection(false, false);
        m_grid.SetFocusCell(c.focus, false, false, false, false);
        for (const CRect& rc : c.ranges)
            m_grid.InsertSelectionRange(-1, rc, false);
        const int nResult = c.insert ? (c.columns ? m_grid.InsertColumns(c.position, c.count, false)
                                                  : m_grid.InsertRows(c.position, c.count, false))
                                     : (c.columns ? m_grid.RemoveColumns(c.position, c.count, false)
                                                  : m_grid.RemoveRows(c.position, c.count, false));
        EXPECT_EQ(nResult, c.expectedResult);
        EXPECT_EQ(m_grid.GetFocusCell(), c.expectedFocus);
        // Fatal on a mismatch, because the loop below indexes the stored list by the expected
        // size. The order of the ranges is checked as well.
        ASSERT_EQ(m_grid.GetSelectionRangeCount(), static_cast<int>(c.expectedRanges.size()));
        for (size_t i = 0; i < c.expectedRanges.size(); ++i)
            EXPECT_EQ(Text(m_grid.SelectionList()[static_cast<INT_PTR>(i)]), Text(c.expectedRanges[i]));
    }
}

// Scrolls column 12 and row 17 into view from the start, then works out their place in the scroll
// area from the reported position and the extents, without asking the grid where the item lies.
TEST_F(GridLayoutTest, EnsureVisibleBringsTheItemIntoTheScrollArea)
{
    // Columns 50 wide (or of their own widths) and rows 20 high in scroll
    // areas that hold a whole number of items, a part of one more, or less
    // than one item (then the item aligns at the start).
    const DWORD dwItems = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;
    const DWORD dwPixels = CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS;
    const DWORD dwUniform = GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS;
    const struct
    {
        const char* name;
        DWORD style;
        bool ownWidths;
        int cx, cy;
        int column, row;
        bool alignedAtStart;
    } cases[] = {
        {"items, uniform, whole", dwItems | dwUniform, false, 300, 200, 12, 17, false},
        {"items, uniform, a part left", dwItems | dwUniform, false, 310, 210, 12, 17, false},
        {"pixels, uniform, whole", dwPixels | dwUniform, false, 300, 200, 12, 17, false},
        {"pixels, uniform, a part left", dwPixels | dwUniform, false, 310, 210, 12, 17, false},
        {"pixels, uniform, area below one column", dwPixels | GBS_UNIFORM_COLUMNS, false, 40, 200, 12, 17, true},
        {"items, uniform, area below one column", dwItems | GBS_UNIFORM_COLUMNS, false, 40, 200, 12, 17, true},
        {"pixels, own extents", dwPixels, true, 300, 200, 12, 17, false},
        {"items, own extents (the walk)", dwItems, true, 300, 200, 12, 17, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_grid.m_vecWidths.clear();
        // Widths between 30 and 79 in an uneven but repeatable sequence; column 12 gets 30 + 204 %
        // 50 = 34. Equal widths would hide a walk that adds up the wrong columns.
        if (c.ownWidths)
            for (int i = 0; i < 30; ++i)
                m_grid.m_vecWidths.push_back(30 + (i * 17) % 50);
        m_grid.ModifyItemWndStyle(c.style, 0xFFFFFFFF, false);
        m_grid.SetInnerColumnCount(30, false);
        m_grid.SetInnerRowCount(40, false);
        m_grid.SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_grid.RecalcScrollLayout();
        m_grid.ScrollToPosition(CPoint(0, 0));
        m_grid.RecalcScrollLayout();
        ASSERT_TRUE(m_grid.EnsureColumnVisible(c.column, false));
        ASSERT_TRUE(m_grid.EnsureRowVisible(c.row, false));
        const CPoint pt = m_grid.GetScrollPositions();
        auto fnWidth = [&](int i) {
            int nBefore = 0, nAfter = 0;
            return m_grid.GetColumnExtent(i, nBefore, nAfter);
        };
        // The column's left edge measured from the start of the scroll area. In pixels the
        // position is subtracted from the sum of all widths before the column; in items the
        // position is the first column shown, so just the widths from there on are added.
        int x0 = 0;
        if (m_grid.GetScrollModeH() == 1)
        {
            for (int i = 0; i < c.column; ++i)
                x0 += fnWidth(i);
            x0 -= pt.x;
        }
        else
            for (int i = pt.x; i < c.column; ++i)
                x0 += fnWidth(i);
        // The same for the row, simpler as every row is 20 high. Row 17 starts at 340, so in
        // pixels a position of 160 puts it at 180 and its end at 200, the last place that fits an
        // area of 200.
        const int y0 = c.row * 20 - (m_grid.GetScrollModeV() == 1 ? pt.y : pt.y * 20);
        if (c.alignedAtStart)
            EXPECT_EQ(x0, 0);
        else
        {
            EXPECT_GE(x0, 0);
            EXPECT_LE(x0 + fnWidth(c.column), c.cx);
        }
        EXPECT_GE(y0, 0);
        EXPECT_LE(y0 + 20, c.cy);
        // Back to the first item: it aligns at the start.
        ASSERT_TRUE(m_grid.EnsureColumnVisible(0, false));
        ASSERT_TRUE(m_grid.EnsureRowVisible(0, false));
        EXPECT_EQ(m_grid.GetScrollPositions(), CPoint(0, 0));
    }
    // The widths are written straight into the vector, so the grid has to be told that its summed
    // extents no longer hold.
    m_grid.m_vecWidths.clear();
    m_grid.InvalidateExtentCache();
}

TEST_F(GridLayoutTest, AnItemScrolledIntoViewInItemsLandsInViewInBothDirections)
{
    // 100 columns 50 wide or rows 20 high, scrolled in items, in scroll
    // areas below, at and above one and two items: item 10 brought into view
    // from the start is wholly in view (aligned at the start when the area
    // holds one item or less), a second call does not move it, and from
    // further on it aligns at the start.
    const struct
    {
        bool horz;
        int area;
        int expected;
    } cases[] = {
        {true, 30, 10},  {true, 50, 10},  {true, 70, 10},  {true, 99, 10},  {true, 100, 9},
        {true, 120, 9},  {false, 13, 10}, {false, 19, 10}, {false, 20, 10}, {false, 27, 10},
        {false, 39, 10}, {false, 40, 9},  {false, 47, 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.horz ? "columns, area " : "rows, area ") + std::to_string(c.area));
        m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                      GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS | GBS_FOCUS_UNIT_CELLS,
                                  0xFFFFFFFF, false);
        // The direction under test has 100 items and the other has 2, which fit in its 200 pixels,
        // so just one direction needs to scroll.
        m_grid.SetInnerColumnCount(c.horz ? 100 : 2, false);
        m_grid.SetInnerRowCount(c.horz ? 2 : 100, false);
        m_grid.SetWindowPos(nullptr, 0, 0, c.horz ? c.area : 200, c.horz ? 200 : c.area, SWP_NOZORDER | SWP_NOACTIVATE);
        m_grid.RecalcScrollLayout();
        CRect rcArea;
        m_grid.GetClientRectNoBars(rcArea);
        // The expected positions hold only for exactly this area; a difference of one pixel, 99
        // against 100, already changes the answer from 10 to 9.
        ASSERT_EQ(c.horz ? rcArea.Width() : rcArea.Height(), c.area);
        const int w = c.horz ? 50 : 20;
        auto fnPosition = [&] {
            const CPoint pt = m_grid.GetScrollPositions();
            return c.horz ? pt.x : pt.y;
        };
        auto fnEnsure = [&](int nItem) {
            return c.horz ? m_grid.EnsureColumnVisible(nItem, false) : m_grid.EnsureRowVisible(nItem, false);
        };
        // Decides from the position alone whether an item is wholly shown. An area smaller than
        // one item counts as showing it when the item is the first one. Otherwise all items from
        // the first to this one must fit: with area 100 and position 9, (10 - 9 + 1) * 50 = 100
        // still fits, with area 99 it does not.
        auto fnInView = [&](int nItem) {
            const int p = fnPosition();
            return c.area < w ? p == nItem : p <= nItem && (nItem - p + 1) * w <= c.area;
        };
        m_grid.ScrollToPosition(CPoint(0, 0));
        ASSERT_TRUE(fnEnsure(10));
        EXPECT_EQ(fnPosition(), c.expected);
        EXPECT_TRUE(fnInView(10));
        ASSERT_TRUE(fnEnsure(10));
        EXPECT_EQ(fnPosition(), c.expected);
        // From position 50 item 10 lies before the view, so it comes in as the first item whatever
        // the area holds.
        m_grid.ScrollToPosition(c.horz ? CPoint(50, 0) : CPoint(0, 50));
        ASSERT_TRUE(fnEnsure(10));
        EXPECT_EQ(fnPosition(), 10);
        if (c.horz)
            continue;
        // The focus on row 40 with the view at 40: Down takes the focus to
        // row 41 and keeps it in view.
        m_grid.ScrollToPosition(CPoint(0, 40));
        m_grid.SetFocusCell(CPoint(0, 40), false, false);
        // Setting the focus must not have scrolled, or the key press below would start from
        // another view.
        ASSERT_EQ(fnPosition(), 40);
        // Sent straight to the window, so the key is handled before the next line runs and no
        // keyboard focus is needed. The key-up that follows carries the usual flags of a released
        // key.
        m_grid.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        m_grid.SendMessage(WM_KEYUP, VK_DOWN, 0xC0000001);
        EXPECT_EQ(m_grid.GetFocusCell(), CPoint(0, 41));
        EXPECT_TRUE(fnInView(41)) << "view at " << fnPosition();
    }
}

TEST_F(GridLayoutTest, ARowScrolledIntoViewInPixelsShowsWholeWhereItFits)
{
    // 100 rows 20 high scrolled in pixels: row 10 brought into view from the
    // start shows whole in every area that holds it, and a second call does
    // not move it; in an area of one row or less it lands one pixel into
    // the row.
    for (const int nArea : {13, 19, 20, 21, 27, 39, 40, 47, 60})
    {
        SCOPED_TRACE("area " + std::to_string(nArea));
        m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS |
                                      GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS | GBS_FOCUS_UNIT_CELLS,
                                  0xFFFFFFFF, false);
        m_grid.SetInnerColumnCount(2, false);
        m_grid.SetInnerRowCount(100, false);
        m_grid.SetWindowPos(nullptr, 0, 0, 200, nArea, SWP_NOZORDER | SWP_NOACTIVATE);
        m_grid.RecalcScrollLayout();
        CRect rcArea;
        m_grid.GetClientRectNoBars(rcArea);
        ASSERT_EQ(nArea, rcArea.Height());
        m_grid.ScrollToPosition(CPoint(0, 0));
        ASSERT_TRUE(m_grid.EnsureRowVisible(10, false));
        const int nPosition = m_grid.GetScrollPositions().y;
        if (nArea <= 20)
        {
            EXPECT_EQ(201, nPosition);
            continue;
        }
        // Row 10 covers pixels 200 to 220. In an area of 47 the position must therefore lie
        // between 173 and 200 for the row to show whole.
        const int y0 = 10 * 20 - nPosition;
        EXPECT_GE(y0, 0);
        EXPECT_LE(y0 + 20, nArea);
        ASSERT_TRUE(m_grid.EnsureRowVisible(10, false));
        EXPECT_EQ(nPosition, m_grid.GetScrollPositions().y);
    }
}

// Covers the answers that come without a move: frozen, locked, out of range and directions that do
// not scroll in the ordinary way. With 2 frozen on the left and 1 on the right, columns 1 and 29
// of 30 are frozen.
TEST_F(GridLayoutTest, EnsureVisibleAnswersWithoutScrolling)
{
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_UNIFORM_COLUMNS,
                              0xFFFFFFFF, false);
    m_grid.SetInnerColumnCount(30, false);
    m_grid.SetInnerRowCount(40, false);
    m_grid.SetFrozenLeftColumnCount(2, false);
    m_grid.SetFrozenRightColumnCount(1, false);
    m_grid.RecalcScrollLayout();
    const CPoint ptStart = m_grid.GetScrollPositions();
    // Frozen items are always in view; a locked direction answers at once.
    EXPECT_TRUE(m_grid.EnsureColumnVisible(1, false));
    EXPECT_TRUE(m_grid.EnsureColumnVisible(29, false));
    m_grid.LockColumnVisibility();
    EXPECT_TRUE(m_grid.IsColumnVisibilityLocked());
    EXPECT_TRUE(m_grid.EnsureColumnVisible(20, false));
    // The lock is looked at before the index, so even a column that does not exist answers true.
    // Once unlocked, -1 and 30 answer false.
    EXPECT_TRUE(m_grid.EnsureColumnVisible(1000, false));
    m_grid.UnlockColumnVisibility();
    EXPECT_FALSE(m_grid.IsColumnVisibilityLocked());
    EXPECT_EQ(m_grid.GetScrollPositions(), ptStart);
    EXPECT_FALSE(m_grid.EnsureColumnVisible(-1, false));
    EXPECT_FALSE(m_grid.EnsureColumnVisible(30, false));
    // A direction that does not scroll answers true, a virtual one false.
    m_grid.SetScrollModeV(CExtScrollItemWnd::SCROLL_MODE_NONE, false);
    EXPECT_TRUE(m_grid.EnsureRowVisible(39, false));
    // The count of -1 also switches the rows to the virtual mode, which is why the answer turns
    // from true to false.
    m_grid.SetInnerRowCount(-1, false);
    EXPECT_FALSE(m_grid.EnsureRowVisible(3, false));
}

// Compares the cached sums with plain additions over the same widths. The cases include a single
// column, all columns frozen, and frozen counts of 5 and 9 that exceed the 12 columns.
TEST_F(GridLayoutTest, TheSummedExtentsCacheGivesTheWalksSums)
{
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS, 0xFFFFFFFF, false);
    // The fixed seed gives the same widths on every run. They range from 0 to 40, so columns
    // without any width are possible too.
    std::mt19937 random(111);
    const struct
    {
        int columns, frozenLeft, frozenRight;
    } cases[] = {{50, 3, 2}, {1, 0, 0}, {7, 7, 0}, {40, 0, 0}, {12, 5, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.columns);
        m_grid.m_vecWidths.clear();
        for (int i = 0; i < c.columns; ++i)
            m_grid.m_vecWidths.push_back(static_cast<int>(random() % 41));
        m_grid.InvalidateExtentCache();
        m_grid.SetInnerColumnCount(c.columns, false);
        m_grid.SetFrozenLeftColumnCount(c.frozenLeft, false);
        m_grid.SetFrozenRightColumnCount(c.frozenRight, false);
        // The expected sums use the reduced frozen counts, since 5 and 9 of 12 columns cannot be
        // taken as they stand.
        const CRect rcFrozen = m_grid.GetFrozenCounts();
        // The reference sum, taken directly from the widths without the grid's cache; the end
        // index is not included.
        auto fnSum = [&](int nFrom, int nTo) {
            int nSum = 0;
            for (int i = nFrom; i < nTo; ++i)
                nSum += m_grid.m_vecWidths[static_cast<size_t>(i)];
            return nSum;
        };
        EXPECT_EQ(m_grid.GetTotalSize().cx, fnSum(rcFrozen.left, c.columns - rcFrozen.right));
        for (int k = 0; k <= c.columns; ++k)
            EXPECT_EQ(m_grid.GetColumnsExtentBefore(k), k < rcFrozen.left ? 0 : fnSum(rcFrozen.left, k)) << k;
        // A frozen count change empties the cache by itself.
        m_grid.SetFrozenLeftColumnCount(0, false);
        m_grid.SetFrozenRightColumnCount(0, false);
        EXPECT_EQ(m_grid.GetTotalSize().cx, fnSum(0, c.columns));
        // A changed extent is told with InvalidateExtentCache.
        m_grid.m_vecWidths[0] += 1000;
        m_grid.InvalidateExtentCache();
        EXPECT_EQ(m_grid.GetColumnsExtentBefore(c.columns), fnSum(0, c.columns));
    }
    m_grid.m_vecWidths.clear();
    m_grid.InvalidateExtentCache();
}

TEST_F(GridLayoutTest, AVirtualDirectionsRelayoutIsNotReported)
{
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS, 0xFFFFFFFF, false);
    m_grid.SetInnerColumnCount(30, false);
    m_grid.SetInnerRowCount(-1, true);
    ASSERT_EQ(m_grid.GetScrollModeV(), 3);
    // Setting up the grid may already have recorded flags; from here on the list holds what the
    // scroll causes.
    m_grid.m_vecNotifyFlagsSeen.clear();
    m_grid.ScrollByOffset(0, 1, true);
    // The relayout after the scroll runs with the vertical bit set, which is
    // clear again afterwards.
    ASSERT_FALSE(m_grid.m_vecNotifyFlagsSeen.empty());
    EXPECT_EQ(m_grid.m_vecNotifyFlagsSeen.back(), CExtGridBaseWnd::NOTIFY_SKIP_V);
    // The bit lasts just for the scroll. If it stayed set, it would still be in force for later
    // layouts.
    EXPECT_EQ(m_grid.m_dwNotifyFlags, 0u);
}

TEST_F(GridLayoutTest, APageThatChangesWithThePositionScrollsASecondTime)
{
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS | GBS_UNIFORM_COLUMNS, 0xFFFFFFFF, false);
    m_grid.SetInnerColumnCount(30, false);
    m_grid.m_bPageByPosition = true;
    m_grid.RecalcScrollLayout();
    // The limit is the column count less the page: 30 - 6 = 24. At the end a page of 2 gives 30 -
    // 2 = 28, which leaves room for the requested 26.
    ASSERT_EQ(m_grid.GetScrollBarLimit(SB_HORZ), 24);
    // The first scroll stops at the limit of a 6-column page; there the page
    // is 2 columns, the limit grows and the second scroll reaches 26.
    EXPECT_TRUE(m_grid.ScrollByOffset(26, 0, true));
    EXPECT_EQ(m_grid.GetScrollPositions().x, 26);
    m_grid.m_bPageByPosition = false;
}

TEST_F(GridLayoutTest, AnItemPageCountsTheWholeItemsThatFitFromThePosition)
{
    // Ten columns of their own widths in a 400-pixel scroll area, one left
    // frozen column of 20 (the positions count the scrolling columns).
    m_grid.ModifyItemWndStyle(CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, 0xFFFFFFFF, false);
    // Position 0 is the 100 at index 1, since the frozen 20 in front is not counted; every
    // position is one less than its index here.
    m_grid.m_vecWidths = {20, 100, 100, 50, 150, 60, 60, 60, 200, 30, 30};
    m_grid.SetInnerColumnCount(11, false);
    m_grid.SetInnerRowCount(40, false);
    m_grid.SetFrozenLeftColumnCount(1, false);
    // The frozen column takes 20 of the 420 pixels, which leaves the 400 that the pages below are
    // counted against.
    m_grid.SetWindowPos(nullptr, 0, 0, 420, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    m_grid.RecalcScrollLayout();
    CRect rcClient;
    m_grid.GetClientRectNoBars(rcClient);
    ASSERT_EQ(rcClient.Width(), 400);
    const struct
    {
        int position;
        int direction;
        int page;
    } cases[] = {
        {0, 1, 4},  // 100 + 100 + 50 + 150 = 400, the next one does not fit
        {4, 1, 4},  // 60 + 60 + 60 + 200 = 380
        {7, 1, 5},  // 200 + 30 + 30 reaches the end, then 60 + 60 before
        {4, -1, 4}, // before it: 150 + 50 + 100 + 100
        {1, -1, 1}, // one item before, and at least one
        {3, 0, 4},  // 150 + 60 + 60 + 60 = 330, 200 more does not fit
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", direction " << c.direction);
        // Puts the page calculation at a chosen position without scrolling there. The row position
        // stays 0, so the row page is the same for every forward case.
        m_grid.m_ptForcedPositions = CPoint(c.position, 0);
        EXPECT_EQ(m_grid.CalcPageSizeInItems(c.direction).cx, c.page);
        // The item window asks with its step's direction.
        EXPECT_EQ(m_grid.GetPageSize(c.direction).cx, c.page);
        // Rows from row 0: 300 / 20 forward; before it nothing, still 1.
        EXPECT_EQ(m_grid.CalcPageSizeInItems(c.direction).cy, c.direction < 0 ? 1 : 15);
    }
    m_grid.m_ptForcedPositions = CPoint(-1, -1);
    m_grid.m_vecWidths.clear();
    m_grid.InvalidateExtentCache();
}

// In a virtual direction the two ends follow the grid's answers about more data and not a
// position. With both answers false the grid is at its start and its end at once, and each answer
// changes just its own end.
TEST_F(GridLayoutTest, AVirtualDirectionIsAtItsEndsByTheGridsAnswers)
{
    m_grid.SetInnerColumnCount(-1, false);
    m_grid.SetInnerRowCount(5, false);
    EXPECT_TRUE(m_grid.IsScrolledToStart(true));
    EXPECT_TRUE(m_grid.IsScrolledToEnd(true));
    m_grid.m_bMoreBackward = true;
    EXPECT_FALSE(m_grid.IsScrolledToStart(true));
    EXPECT_TRUE(m_grid.IsScrolledToEnd(true));
    m_grid.m_bMoreForward = true;
    EXPECT_FALSE(m_grid.IsScrolledToEnd(true));
}

// Attaches a grid object to a window that already exists, without the fixture, whose grid has a
// window of its own. The modes come from the window's style, and the counts are reset to match: -1
// for the virtual columns, 0 for the pixel rows.
TEST(GridBaseWndAttach, SubclassingResetsTheCountsByTheWindowsModes)
{
    TestWindow parent(300, 200);
    // The class has to be registered before a window of that class can be created below.
    ASSERT_TRUE(CExtScrollItemWnd::RegisterScrollItemWndClass());
    // The low word of the window's style is the item-window style: virtual
    // columns, pixel rows.
    HWND hWnd =
        ::CreateWindowExA(0, CExtScrollItemWnd::g_szClassName, "",
                          WS_CHILD | WS_VISIBLE | CExtScrollItemWnd::SIWS_H_VIRTUAL | CExtScrollItemWnd::SIWS_V_PIXELS,
                          0, 0, 200, 100, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CTestGridWnd grid;
    // Set before there is a window, to show that attaching discards it: the row count reads 0
    // afterwards.
    grid.SetInnerRowCount(5, false);
    ASSERT_TRUE(grid.SubclassWindow(hWnd));
    EXPECT_EQ(grid.GetScrollModeH(), 3);
    EXPECT_EQ(grid.GetInnerColumnCount(), -1);
    EXPECT_EQ(grid.GetInnerRowCount(), 0);
    grid.DestroyWindow();
}

} // namespace
