// The grid and the mouse, by real mouse input: the grid's own double click,
// focus taking by the activation value, selecting by click, header click
// and drag, a press on a selection that may become a drag, and resizing
// from an edge (both halves of a divider, the limits, a capture loss and a
// right click applying the size); the cells' tool tip raised over another
// window without taking the activation.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_cell.h"
#include "tests/toolkit/grid/test_grid_wnd.h"
#include "toolkit/grid/grid_wnd.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using test_support::TestWindow;

// Uniform columns and rows give all cells one size, so the tests can work out positions by
// multiplication, such as row 4 centred at y = 4 * 20 + 10.
constexpr DWORD kMouseGridStyle =
    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS;

// A 30 x 40 grid of 50 x 20 cells; the cell (c, r) is centred at
// (c * 50 + 25, r * 20 + 10) (plus the left outer width when there is one).
class GridMouseTest : public ::testing::Test
{
protected:
    // Real mouse input goes to the window under the cursor, so the parent has to be on screen
    // before a test moves the mouse.
    void SetUp() override { m_parent.ShowAndPaint(); }
    // The grid window goes while its parent still exists. The handle is null when a test never got
    // as far as creating the grid.
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    // Builds the grid in the size the tests count on. 30 columns of 50 are far wider than the 300
    // pixel window, so tests can only click cells near the origin; the furthest, (4, 6), is
    // centred at (225, 130). The return type is void because ASSERT_TRUE leaves the function with
    // a bare return.
    void MakeGrid(DWORD dwStyle, int nLeftOuter = 0)
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent, kMouseGridStyle | dwStyle, 300, 210));
        m_grid.SetDefaultColumnWidth(50, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.SetLeftOuterColumnCount(nLeftOuter, false);
        // A header 40 wide puts its middle at x = 20, the point the header tests use, and moves
        // the inner cells right by 40.
        if (nLeftOuter > 0)
            m_grid.SetOuterColumnWidth(true, 0, 40);
        m_grid.SetInnerColumnCount(30, false);
        m_grid.SetInnerRowCount(40, true);
        // Painting and pending messages are finished here, so the first click meets a grid that is
        // already laid out.
        m_grid.UpdateWindow();
        test_support::Settle();
    }
    // Asks the grid for the rectangle instead of computing it, so a left header is accounted for:
    // (2, 2) gives (125, 50) without one and (165, 50) with one. The two zeros select inner cells;
    // the header row is addressed with -1 as the last of the four numbers.
    CPoint CellCenter(int nColumn, int nRow)
    {
        CRect rcItem, rcCell;
        EXPECT_TRUE(m_grid.GetCellRect(nColumn, nRow, 0, 0, &rcItem, &rcCell));
        return rcCell.CenterPoint();
    }
    // Returns the newest range in cell indices, not pixels, with right and bottom included: one
    // selected cell (1, 1) is CRect(1, 1, 1, 1). Passing false keeps the direction of the range,
    // so left may be greater than right. With no selection, all four values are -1, which matches
    // no real cell.
    CRect LastRange()
    {
        const int n = m_grid.GetSelectionRangeCount();
        return n > 0 ? m_grid.GetSelectionRange(false, n - 1) : CRect(-1, -1, -1, -1);
    }

    // Declared before the grid so that it is destroyed after it.
    TestWindow m_parent{400, 300};
    CTestGridWnd m_grid;
};

TEST_F(GridMouseTest, TheGridCountsItsOwnDoubleClicks)
{
    MakeGrid(GBS_FOCUS_UNIT_CELLS);
    // The window class would turn the second press into WM_LBUTTONDBLCLK:
    // without CS_DBLCLKS the grid finds the double click itself.
    const ULONG_PTR nClassStyle = ::GetClassLongPtr(m_grid.GetSafeHwnd(), GCL_STYLE);
    ::SetClassLongPtr(m_grid.GetSafeHwnd(), GCL_STYLE, nClassStyle & ~ULONG_PTR(CS_DBLCLKS));
    // The style just changed belongs to the window class, not to this one window, so it is put
    // back as soon as the clicks are done and before anything is checked.
    const CPoint pt = CellCenter(2, 2);
    test_support::ClickClient(m_grid.GetSafeHwnd(), pt);
    test_support::ClickClient(m_grid.GetSafeHwnd(), pt);
    // One pixel off: a single click.
    test_support::ClickClient(m_grid.GetSafeHwnd(), CellCenter(3, 3));
    test_support::ClickClient(m_grid.GetSafeHwnd(), CellCenter(3, 3) + CPoint(1, 0));
    ::SetClassLongPtr(m_grid.GetSafeHwnd(), GCL_STYLE, nClassStyle);
    // Each click adds three entries, twelve in all. The second click on the same pixel opens with
    // {1, 2} where a single one opens with {1, 1}. The third is in another cell and the fourth is
    // one pixel off the third, so both open with {1, 1} again.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 3}, {1, 0}, {1, 2}, {1, 3}, {1, 0},
                                                       {1, 1}, {1, 3}, {1, 0}, {1, 1}, {1, 3}, {1, 0}};
    EXPECT_EQ(m_grid.m_vecClicks, expected);
}

TEST_F(GridMouseTest, ActivationValueDecidesWhetherAClickTakesTheFocus)
{
    MakeGrid(GBS_FOCUS_UNIT_CELLS);
    // The value also picks the row, so the passes click (1, 4) and then (1, 2). With the same cell
    // twice, the second focus cell check would hold even if the click had moved nothing.
    for (int nValue : {3, 1})
    {
        SCOPED_TRACE(nValue);
        m_grid.m_nFocusOnClick = nValue;
        ::SetFocus(m_parent.hwnd());
        test_support::Settle();
        test_support::ClickClient(m_grid.GetSafeHwnd(), CellCenter(1, 1 + nValue));
        // With 3 the keyboard focus stays where it was, with 1 it moves to the grid. The focus
        // cell follows the click in both cases.
        EXPECT_EQ(::GetFocus() == m_grid.GetSafeHwnd(), nValue == 1);
        EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 1 + nValue));
    }
}

TEST_F(GridMouseTest, ClickShiftClickAndDragSelectCells)
{
    MakeGrid(GBS_FOCUS_UNIT_CELLS | GBS_MULTIPLE_RANGES | GBS_MULTI_ROW_RANGES | GBS_MULTI_COLUMN_RANGES |
             GBS_DRAG_EXTENDS_SELECTION);
    const HWND hGrid = m_grid.GetSafeHwnd();
    test_support::ClickClient(hGrid, CellCenter(1, 1));
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 1));
    EXPECT_EQ(m_grid.GetSelectionRangeCount(), 1);
    EXPECT_EQ(LastRange(), CRect(1, 1, 1, 1));
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);

    // Shift extends the last range and moves the focus.
    test_support::ClickClient(hGrid, CellCenter(3, 4), VK_SHIFT);
    // The corner set by the plain click stays at (1, 1); only the opposite corner goes to the cell
    // clicked with shift.
    EXPECT_EQ(LastRange(), CRect(1, 1, 3, 4));
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(3, 4));

    // A drag from (2, 2) to (4, 6) extends a rectangle (tracking mode 7).
    test_support::MoveToClient(hGrid, CellCenter(2, 2));
    // The button goes down on its own, without ClickClient, so that the tracking mode and the
    // capture can be looked at before the release.
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetTrackingMode(), 7);
    EXPECT_EQ(::GetCapture(), hGrid);
    test_support::MoveToClient(hGrid, CellCenter(4, 6));
    // The press without shift dropped the old range and set a new fixed corner at (2, 2), so
    // nothing of (1, 1) to (3, 4) is left in the last range.
    EXPECT_EQ(LastRange(), CRect(2, 2, 4, 6));
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(4, 6));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
    // The release has to end the capture along with the tracking mode, or the grid would go on
    // receiving mouse input meant for other windows.
    EXPECT_NE(::GetCapture(), hGrid);
}

TEST_F(GridMouseTest, TheLeftHeaderInRowModeEndsTheRangeOnColumnZero)
{
    MakeGrid(GBS_FOCUS_UNIT_ROWS | GBS_ROW_HEADER_SELECT | GBS_FOCUS_AT_RANGE_END, 1);
    // The focus starts in another row and another column, so both parts of the final focus cell
    // have to come from the header click.
    m_grid.SetFocusCell(CPoint(5, 1), true, true, true, false);
    test_support::ClickClient(m_grid.GetSafeHwnd(), CPoint(20, 4 * 20 + 10));
    // The range runs backwards, from the last of the 30 columns, 29, to column 0. The focus goes
    // to the end of the range, which is why it lands on (0, 4) and not on (29, 4).
    EXPECT_EQ(LastRange(), CRect(29, 4, 0, 4));
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(0, 4));
}

TEST_F(GridMouseTest, APressOnTheSelectionReleasesToOneCellOrStartsADrag)
{
    MakeGrid(GBS_FOCUS_UNIT_CELLS | GBS_MULTIPLE_RANGES);
    m_grid.m_bDragSource = true;
    const HWND hGrid = m_grid.GetSafeHwnd();
    m_grid.SelectRange(CRect(1, 1, 3, 3), true, false, false);
    // Released where it was pressed: only that cell stays selected.
    test_support::MoveToClient(hGrid, CellCenter(2, 2));
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    // In mode 10 the press is still undecided: the selection stays whole until either a release or
    // enough movement settles what it meant.
    EXPECT_EQ(m_grid.GetTrackingMode(), 10);
    EXPECT_EQ(LastRange(), CRect(1, 1, 3, 3));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
    EXPECT_EQ(m_grid.GetSelectionRangeCount(), 1);
    EXPECT_EQ(LastRange(), CRect(2, 2, 2, 2));
    EXPECT_TRUE(m_grid.m_vecDrags.empty());

    // Three pixels do not start a drag, four do.
    m_grid.SelectRange(CRect(1, 1, 3, 3), true, false, false);
    // Not on the first press's point: that would be a double click.
    const CPoint pt = CellCenter(2, 2) + CPoint(-6, 2);
    test_support::MoveToClient(hGrid, pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    test_support::MoveToClient(hGrid, pt + CPoint(3, 0));
    EXPECT_TRUE(m_grid.m_vecDrags.empty());
    // The distance counts from the press, not from the last move: this step is one pixel further
    // than the previous one, but four from pt. The mouse stays within cell (2, 2), so crossing a
    // cell border cannot be what starts the drag.
    test_support::MoveToClient(hGrid, pt + CPoint(4, 0));
    ASSERT_EQ(m_grid.m_vecDrags.size(), 1u);
    EXPECT_EQ(m_grid.m_vecDrags[0], CPoint(2, 2));
    // The mode is cleared when the drag starts, before the button comes up. The release below
    // therefore no longer reduces the selection to one cell, and all of (1, 1) to (3, 3) is still
    // selected at the end.
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(LastRange(), CRect(1, 1, 3, 3));
}

// ---- resizing through the grid window ----------------------------------------------------------

class CMouseResizeGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent, DWORD dwStyle)
    {
        // Set before Create, so the flag is already in force while the window is being created
        // with its scroll styles.
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 400, 200), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                          dwStyle,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    // Puts the grid in a tracking mode with no press and no capture behind it. The caller has to
    // set it back to 0, 0 before the mouse moves again.
    void SetTrackingState(int nMode, int nExtent)
    {
        m_nTrackingMode = nMode;
        m_nResizeExtent = nExtent;
    }
    // Columns in the order in which a best fit was asked for.
    std::vector<int> m_vecBestFits;
    // Notes the request and passes it on, so the grid still behaves as it would without the
    // recording.
    bool BestFitColumn(int nColumn, int nColumnType, bool bHeaders, bool bInner, bool bVisibleOnly,
                       bool bRedraw) override
    {
        m_vecBestFits.push_back(nColumn);
        return CExtGridWnd::BestFitColumn(nColumn, nColumnType, bHeaders, bInner, bVisibleOnly, bRedraw);
    }
};

// Three columns of 80 (limits 30 to 200) under one header row.
class GridMouseResizeTest : public ::testing::Test
{
protected:
    // The grid has no uniform style here, so each column takes its width from its own header cell.
    // A failed assertion in SetUp keeps googletest from running the test body.
    void SetUp() override
    {
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(m_parent, GBS_RESIZE_COLUMNS_FROM_HEADERS));
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.InsertColumns(0, 3, false);
        m_grid.InsertRows(0, 3, false);
        for (int c = 0; c < 3; ++c)
        {
            CExtGridCell* pHeader = m_grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CTestGridCell));
            ASSERT_NE(pHeader, nullptr);
            // The second argument picks the value: -1 the minimum, 1 the maximum, 0 the current
            // width.
            pHeader->SetExtent(30, -1);
            pHeader->SetExtent(200, 1);
            pHeader->SetExtent(80, 0);
        }
        // The counts were changed with false and the widths were set directly on the cells, so the
        // layout is computed once here, before a rectangle is read from it.
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        test_support::Settle();
        CRect rcItem;
        // Column 1 is the middle one, with a neighbour on each side. Its header runs from x = 80
        // to x = 160.
        ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &m_rcHeader));
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    // Reads the width the grid has stored; the two output values are required by the call but not
    // used.
    int Width(int nColumn)
    {
        int nBefore = 0, nAfter = 0;
        return m_grid.GetColumnExtent(nColumn, nBefore, nAfter);
    }
    // Leaves the left button down. Each caller has to release it, because real button state
    // belongs to the system and would carry over into the next test.
    void Press(CPoint pt)
    {
        test_support::MoveToClient(m_grid.GetSafeHwnd(), pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
    }

    TestWindow m_parent{500, 300};
    CMouseResizeGridWnd m_grid;
    // Header rectangle of column 1. It does not follow a resize, so a test that changes the width
    // reads it again before the next press.
    CRect m_rcHeader;
};

TEST_F(GridMouseResizeTest, BothHalvesOfADividerResizeTheColumnBeforeIt)
{
    const int y = m_rcHeader.CenterPoint().y;
    // The presses land at x = 159, inside column 1, and at x = 161, already inside column 2.
    for (int dx : {-1, 1})
    {
        SCOPED_TRACE(dx);
        Press(CPoint(m_rcHeader.right + dx, y));
        EXPECT_EQ(m_grid.GetTrackingMode(), 8);
        // The pressed hit names the column to be resized, not the one under the cursor: at x = 161
        // it is still 1.
        EXPECT_EQ(m_grid.m_htPressed.m_nColNo, 1);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        EXPECT_EQ(m_grid.GetTrackingMode(), 0);
        // A press and release without movement leaves the width alone, which also keeps m_rcHeader
        // valid for the second pass.
        EXPECT_EQ(Width(1), 80);
    }
}

TEST_F(GridMouseResizeTest, ResizingIsHeldToTheLimits)
{
    const int y = m_rcHeader.CenterPoint().y;
    Press(CPoint(m_rcHeader.right - 1, y));
    // Far left of the column's near edge: the minimum.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CPoint(m_rcHeader.left - 20, y));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(Width(1), 30);
    CRect rcItem;
    // The column now ends at 110 instead of 160, so a press at the old edge would miss the
    // divider.
    ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &m_rcHeader));
    Press(CPoint(m_rcHeader.right - 1, y));
    // This is x = 470, beyond the 400 pixel wide grid. The move still reaches the grid through the
    // capture taken by the press, and asks for far more than the maximum.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CPoint(m_rcHeader.left + 390, y));
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(Width(1), 200);
}

TEST_F(GridMouseResizeTest, ACaptureLossOrARightClickAppliesTheSizeReached)
{
    const int y = m_rcHeader.CenterPoint().y;
    // The capture taken away.
    Press(CPoint(m_rcHeader.right - 1, y));
    // From 159 to 179 is a move of 20, so 80 becomes 100. Measuring from the column's left edge at
    // 80 would give 99: the offset of the press from the edge has to be kept.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CPoint(m_rcHeader.right + 19, y));
    ::ReleaseCapture();
    test_support::Settle();
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
    EXPECT_EQ(Width(1), 100);
    // The button is still down after the capture loss. Its late release finds no resize under way
    // and must not change the width again.
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_EQ(Width(1), 100);

    // A right click during the resize.
    CRect rcItem;
    ASSERT_TRUE(m_grid.GetCellRect(1, 0, 0, -1, &rcItem, &m_rcHeader));
    Press(CPoint(m_rcHeader.right - 1, y));
    // The edge is now at 180, so the mouse goes from 179 to 169 and the width from 100 to 90.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CPoint(m_rcHeader.right - 11, y));
    // The left button is still held here; the right press alone has to finish the resize.
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
    EXPECT_EQ(Width(1), 90);
    // Only lets go of the real button, so that the next test does not start with it down.
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
}

TEST_F(GridMouseResizeTest, ADividerDoubleClickInTheHeaderRowBestFits)
{
    m_grid.ModifySecondStyle(0x4000 | 0x8000 | 0x100000, 0, false);
    const HWND hGrid = m_grid.GetSafeHwnd();
    // Moves once and sends all four button events before settling, so that both presses hit the
    // same pixel close together in time.
    const auto fnDoubleClick = [hGrid](CPoint pt) {
        test_support::MoveToClient(hGrid, pt);
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        test_support::Settle();
    };
    // Between data cells: consumed, no best fit.
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcCell));
    fnDoubleClick(CPoint(rcCell.right - 1, rcCell.CenterPoint().y));
    EXPECT_TRUE(m_grid.m_vecBestFits.empty());
    // The left half of the header divider of column 2: column 1.
    fnDoubleClick(CPoint(m_rcHeader.right + 1, m_rcHeader.CenterPoint().y));
    // One entry exactly: the two presses together ask for a single fit. The first of them is an
    // ordinary divider press, so the mode check below makes sure that no resize is left running.
    EXPECT_EQ(m_grid.m_vecBestFits, std::vector<int>{1});
    EXPECT_EQ(m_grid.GetTrackingMode(), 0);
}

// One row of the cursor table: where the mouse is, the tracking state forced on the grid, and the
// cursor expected.
struct CursorCase
{
    const char* name;
    CPoint pt;
    int nTrackingMode;
    int nExtent;
    // A pointer to member, because the handles belong to the grid and are read from it only when
    // the row is checked.
    HCURSOR CExtGridBaseWnd::*pmCursor;
};

TEST_F(GridMouseResizeTest, TheCursorAfterSetCursorFollowsTheTable)
{
    const int y = m_rcHeader.CenterPoint().y;
    CRect rcItem, rcInner;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcInner));
    // The first four rows have no tracking, so the place decides. The last three share the middle
    // of an inner cell, which would otherwise show the arrow, so mode and extent decide: 8 with 40
    // shows the column cursor, 8 with 0 the zero one.
    const std::vector<CursorCase> cases = {
        {"header divider", CPoint(m_rcHeader.right - 1, y), 0, 0, &CExtGridBaseWnd::m_hCursorResizeColumn},
        {"left half of the next divider", CPoint(m_rcHeader.right + 1, y), 0, 0,
         &CExtGridBaseWnd::m_hCursorResizeColumn},
        {"header middle", m_rcHeader.CenterPoint(), 0, 0, &CExtGridBaseWnd::m_hCursorArrow},
        {"inner cell edge (no cell resizing)", CPoint(rcInner.right - 1, rcInner.CenterPoint().y), 0, 0,
         &CExtGridBaseWnd::m_hCursorArrow},
        {"resizing a column", rcInner.CenterPoint(), 8, 40, &CExtGridBaseWnd::m_hCursorResizeColumn},
        {"resizing a column to nothing", rcInner.CenterPoint(), 8, 0, &CExtGridBaseWnd::m_hCursorResizeColumnZero},
        {"resizing a row", rcInner.CenterPoint(), 9, 10, &CExtGridBaseWnd::m_hCursorResizeRow},
    };
    for (const CursorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The move comes before the tracking state is set; with mode 8 or 9 already in place the
        // grid could take it for part of a resize.
        test_support::MoveToClient(m_grid.GetSafeHwnd(), c.pt);
        m_grid.SetTrackingState(c.nTrackingMode, c.nExtent);
        ::SetCursor(nullptr);
        // The cursor was cleared just before, so a handler that sets nothing fails the check.
        // SendMessage returns only after the message is handled, so the cursor can be read at
        // once.
        m_grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_grid.GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), m_grid.*c.pmCursor);
        // Back to no tracking before the next row moves the mouse.
        m_grid.SetTrackingState(0, 0);
    }
}

TEST_F(GridMouseTest, AHeaderWithRowSelectionShowsItsSelectionCursorUntilReset)
{
    MakeGrid(GBS_FOCUS_UNIT_ROWS | GBS_ROW_HEADER_SELECT, 1);
    // The middle of the 40 wide left header, at the height of row 4.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CPoint(20, 4 * 20 + 10));
    ::SetCursor(nullptr);
    m_grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_grid.GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), m_grid.GetHeaderSelectCursor(2));
    // Reset with the mouse still over the header: the default cursor.
    EXPECT_TRUE(m_grid.ResetMouseCursor());
    EXPECT_EQ(::GetCursor(), m_grid.m_hCursorArrow);
    ::SetCursor(m_grid.GetHeaderSelectCursor(2));
    // The selection cursor was put back by hand, so the arrow expected below has to come from this
    // move and message, not from the reset.
    test_support::MoveToClient(m_grid.GetSafeHwnd(), CellCenter(2, 2));
    m_grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_grid.GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), m_grid.m_hCursorArrow);
}

TEST_F(GridMouseTest, TheHoverFollowsTheMouseWithTheCaptureHeld)
{
    MakeGrid(GBS_FOCUS_UNIT_CELLS);
    m_grid.ModifyItemWndStyleEx(GBX_HOVER_INNER | GBX_HOVER_CELL_INNER, 0, false);
    const HWND hGrid = m_grid.GetSafeHwnd();
    test_support::MoveToClient(hGrid, CellCenter(2, 2));
    EXPECT_EQ(m_grid.GetHoverInfo().m_nColNo, 2);
    EXPECT_EQ(m_grid.GetHoverInfo().m_nRowNo, 2);
    // No button is down: the hover itself takes the capture, so that the grid also hears of the
    // mouse leaving it.
    EXPECT_EQ(::GetCapture(), hGrid);
    test_support::MoveToClient(hGrid, CellCenter(3, 4));
    EXPECT_EQ(m_grid.GetHoverInfo().m_nColNo, 3);
    EXPECT_EQ(m_grid.GetHoverInfo().m_nRowNo, 4);
    EXPECT_EQ(::GetCapture(), hGrid);
    // Off the grid: the hover ends and lets the capture go.
    test_support::MoveToClient(hGrid, CPoint(350, 50));
    EXPECT_TRUE(m_grid.GetHoverInfo().HitsNoItem());
    EXPECT_NE(::GetCapture(), hGrid);
    // The hover's retry timer takes the hover again at the cursor.
    test_support::MoveToClient(hGrid, CellCenter(1, 1));
    // Ends the hover without moving the mouse, so no mouse message comes to bring it back.
    m_grid.EndHover(true);
    EXPECT_TRUE(m_grid.GetHoverInfo().HitsNoItem());
    // Stands in for the timer running out. WM_TIMER carries no position, so the grid has to find
    // the cell under the cursor itself.
    m_grid.PostMessage(WM_TIMER, m_grid.m_nTimerIdHover, 0);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetHoverInfo().m_nColNo, 1);
    EXPECT_EQ(m_grid.GetHoverInfo().m_nRowNo, 1);
    // Ends the hover that the timer started, before the grid is destroyed.
    m_grid.EndHover(true);
}

// Whether hUpper comes before hLower in the z-order.
bool IsAbove(HWND hUpper, HWND hLower)
{
    // Walks down the z-order from the window after hUpper, so a window is not above itself. A null
    // hLower is never met, and the answer is false.
    for (HWND h = ::GetWindow(hUpper, GW_HWNDNEXT); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (h == hLower)
            return true;
    return false;
}

// A grid that notes the tool tip's show notifications, its answers and
// whether the tip stood above a given window once the grid had answered.
class CTipNoticeGridWnd : public CTestGridWnd
{
public:
    int m_nShows = 0;
    // Starts at -1 so that an answer of 0 can be told from no notification at all.
    LRESULT m_lShowAnswer = -1;
    // Has to be set before the tip is shown; while it is null, m_bAboveWhenAnswered comes out
    // false.
    HWND m_hCover = nullptr;
    bool m_bAboveWhenAnswered = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class handles the message first, so what is noted below is its answer and the
        // z-order it left behind, while the tool tip is still waiting for that answer.
        const LRESULT lResult = CTestGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_SHOW)
        {
            ++m_nShows;
            m_lShowAnswer = lResult;
            m_bAboveWhenAnswered = IsAbove(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom, m_hCover);
        }
        return lResult;
    }
};

TEST(GridToolTipTest, TheToolTipComesUpOverAnotherWindowWithoutTheActivation)
{
    TestWindow parent{400, 300};
    parent.ShowAndPaint();
    CTipNoticeGridWnd grid;
    ASSERT_TRUE(grid.CreateIn(parent, kMouseGridStyle, 300, 210));
    // The tool tip made when the window was subclassed.
    const HWND hTip = grid.m_wndToolTip.GetSafeHwnd();
    ASSERT_NE(hTip, nullptr);
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    // A tracking tool is shown and placed by messages, so the test needs no hovering mouse and no
    // delay.
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // The window that gets the tip's notifications. Together with uId it also identifies the tool
    // in the activation messages below.
    ti.hwnd = grid.GetSafeHwnd();
    ti.uId = 7;
    ti.lpszText = const_cast<LPSTR>("Lote 12");
    ASSERT_TRUE(::SendMessageA(hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    // A window over where the tip comes up, above the tip.
    CPoint ptTip(60, 60);
    ::ClientToScreen(grid.GetSafeHwnd(), &ptTip);
    // Starts 20 pixels left of and above the tip's point and measures 200 x 80, so it covers the
    // place where the tip comes up. The extended style keeps it from taking the activation itself.
    const HWND hCover = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, ptTip.x - 20,
                                          ptTip.y - 20, 200, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hCover, nullptr);
    ::SetWindowPos(hCover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    test_support::Settle();
    // If the tip were already on top, the checks at the end would hold without the grid having
    // raised anything.
    ASSERT_TRUE(IsAbove(hCover, hTip));
    grid.m_hCover = hCover;
    // Noted after the cover is up and before the tip is shown, so any difference later comes from
    // the tip.
    const HWND hActive = ::GetActiveWindow();
    const HWND hForeground = ::GetForegroundWindow();

    ::SendMessageA(hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(ptTip.x, ptTip.y));
    ::SendMessageA(hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    test_support::Settle();

    EXPECT_EQ(grid.m_nShows, 1);
    EXPECT_EQ(grid.m_lShowAnswer, 0);
    EXPECT_TRUE(::IsWindowVisible(hTip));
    // The grid raised the tip while answering; it stays above the covering
    // window, and nothing changed activation.
    EXPECT_TRUE(grid.m_bAboveWhenAnswered);
    EXPECT_TRUE(IsAbove(hTip, hCover));
    EXPECT_EQ(::GetActiveWindow(), hActive);
    EXPECT_EQ(::GetForegroundWindow(), hForeground);
    EXPECT_NE(::GetActiveWindow(), hTip);

    ::SendMessageA(hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    ::DestroyWindow(hCover);
    grid.DestroyWindow();
}

} // namespace

TEST(GridOuterResizeTest, OnlyHeaderCellsOfTheirOwnDirectionResizeUnlessExtentsAreShared)
{
    const DWORD dwTop = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    const DWORD dwBottom = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_BOTTOM;
    const DWORD dwLeft = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_LEFT;
    const DWORD dwRight = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_RIGHT;
    // The hits are filled in by hand, with no mouse involved. bColumns and bRows are the expected
    // answers for the two directions. Area flags alone are not enough: "no column" has the top
    // header's flags and still allows nothing. Sharing widths blocks only the column direction, so
    // a left header keeps its row resizing, and sharing heights does the reverse.
    const struct
    {
        const char* pszName;
        DWORD dwArea;
        LONG nColumn, nRow;
        DWORD dwStyle;
        bool bColumns, bRows;
    } arrCases[] = {
        {"top header", dwTop, 2, 0, 0, true, false},
        {"bottom header", dwBottom, 2, 0, 0, true, false},
        {"left header", dwLeft, 0, 3, 0, false, true},
        {"right header", dwRight, 0, 3, 0, false, true},
        {"corner", dwTop | CExtGridHitTestInfo::HT_AREA_LEFT, ~0L, ~0L, 0, false, false},
        {"inner cell", CExtGridHitTestInfo::HT_INNER, 2, 3, 0, false, false},
        {"no column", dwTop, -1, 0, 0, false, false},
        {"nothing", 0, -1, -1, 0, false, false},
        {"top header, shared widths", dwTop, 2, 0, GBS_UNIFORM_COLUMNS, false, false},
        {"left header, shared widths", dwLeft, 0, 3, GBS_UNIFORM_COLUMNS, false, true},
        {"left header, shared heights", dwLeft, 0, 3, GBS_UNIFORM_ROWS, false, false},
        {"top header, shared heights", dwTop, 2, 0, GBS_UNIFORM_ROWS, true, false},
    };
    test_support::TestWindow parent(400, 300);
    for (const auto& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new grid for each row, because the style under test is given at creation.
        CTestGridWnd grid;
        ASSERT_TRUE(grid.CreateIn(parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | c.dwStyle,
                                  300, 200));
        CExtGridHitTestInfo hit(CPoint(5, 5));
        hit.m_dwAreaFlags = c.dwArea;
        hit.m_nColNo = c.nColumn;
        hit.m_nRowNo = c.nRow;
        // The first argument picks the direction: true asks about the column, false about the row.
        EXPECT_EQ(c.bColumns, grid.CanResizeOuterItem(true, hit));
        EXPECT_EQ(c.bRows, grid.CanResizeOuterItem(false, hit));
        // The parent serves all the rows, so each grid is removed before the next one is created
        // in it.
        grid.DestroyWindow();
    }
}
