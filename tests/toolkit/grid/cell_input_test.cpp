// The cells in a real grid window: the hooks of the grid window reached from
// the cells' painting, fonts, colours and buttons; the part hit test agreeing
// with the part layout; clicks through real input (check marks under each
// selection mode, outer header cells sorting and dragging); the spin
// buttons' press tracking stepping through the grid's hooks; tips and the
// content-expand popup; the in-place editor's rectangle fitted by the grid.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

// Items on both axes; SetUp adds the focus and selection unit to these bits, and the check click
// test later swaps that unit.
constexpr DWORD kInputGridStyle = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;

// Dispatches what is queued for this thread and returns once the queue is empty, so a test starts
// with the messages of its setup already handled. There is no TranslateMessage, so key messages
// taken here produce no WM_CHAR.
void InputDrain()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

// A 4 x 4 grid of 120 x 24 cells of text under one top header row and
// beside one left outer column.
class CellInputTest : public ::testing::Test
{
protected:
    // Counts, extents and texts are set first and the scroll layout is computed once afterwards;
    // the part rectangles and hit tests of the tests rely on that layout. A test that later adds a
    // row or changes a row height calls RecalcScrollLayout again for the same reason.
    void SetUp() override
    {
        // The grid is a child of this window, and real mouse and key input can reach it only while
        // the parent is visible.
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(m_parent, kInputGridStyle | GBS_FOCUS_UNIT_CELLS, 640, 400));
        m_grid.SetDefaultColumnWidth(120, false);
        m_grid.SetDefaultRowHeight(24, false);
        m_grid.SetTopOuterRowCount(1, false);
        m_grid.SetLeftOuterColumnCount(1, false);
        m_grid.InsertColumns(0, 4, false);
        m_grid.InsertRows(0, 4, false);
        // Inner cells get "v" and the top header cells, row type -1, get "h". The left outer cells
        // stay without text, so a test that needs their text part sets it itself.
        for (int c = 0; c < 4; ++c)
        {
            for (int r = 0; r < 4; ++r)
                Cell(c, r)->SetText("v");
            Cell(c, 0, 0, -1)->SetText("h");
        }
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        InputDrain();
    }
    void TearDown() override
    {
        // A test may already have destroyed the window, hence the check on the handle.
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    // A column type of -1 addresses the left outer column and a row type of -1 the top header row;
    // both 0 is an inner cell. So Cell(2, 0, 0, -1) is the header over column 2 and Cell(0, 2, -1,
    // 0) the cell left of row 2.
    CExtGridCell* Cell(int c, int r, int nColType = 0, int nRowType = 0)
    {
        return m_grid.GetCell(c, r, nColType, nRowType, RUNTIME_CLASS(CExtGridCellString));
    }
    // The part rectangles of a cell: content, text, focus arrow, icon,
    // check, sort arrow, up, down, drop-down, ellipsis.
    void Parts(int c, int r, int nColType, int nRowType, RECT arrParts[10])
    {
        // ASSERT_TRUE needs a function returning void, so the rectangles come back through the
        // array. The cell and item rectangles are dropped here; tests that need them call
        // CalcCellPartRects directly.
        RECT rcCell, rcItem;
        ASSERT_TRUE(m_grid.CalcCellPartRects(c, r, nColType, nRowType, rcCell, rcItem, arrParts));
    }
    // The point is in client coordinates, the same as the rectangles from Parts, so the centre of
    // a part can be passed as it is. HitTest reads the point from the structure and fills in the
    // rest of it.
    CExtGridHitTestInfo HitAt(CPoint pt)
    {
        CExtGridHitTestInfo hit(pt);
        m_grid.HitTest(hit);
        return hit;
    }

    // Declared before the grid, so the grid object is destroyed first. Several tests move the
    // pointer to (690, 450) of this window to have it off the 640 x 400 grid.
    TestWindow m_parent{700, 460};
    CTestHookGridWnd m_grid;
};

// ---- the grid window's hooks ------------------------------------------------------------------

TEST_F(CellInputTest, PaintingFontsAndColoursAskTheGridsHooks)
{
    // The cell is painted directly into a client DC instead of through WM_PAINT, so the hook
    // counts come from this one cell and not from its neighbours.
    CExtGridCell* pCell = Cell(1, 1);
    CClientDC dc(&m_grid);
    const CRect rc(0, 0, 120, 24);
    const auto paint = [&] {
        // Both records are emptied on each run, so the counts after paint() belong to that run
        // alone. The grid's answer flags are not reset: they add up from one step of the test to
        // the next.
        m_grid.m_vecHooks.clear();
        m_grid.m_vecTextPhases.clear();
        pCell->PaintBackground(&m_grid, dc, 1, 1, 1, 1, 0, 0, rc, rc, rc, 0x200, 0);
        pCell->PaintForeground(&m_grid, dc, 1, 1, 1, 1, 0, 0, rc, rc, rc, 0x200, 0);
    };
    paint();
    EXPECT_EQ(1, m_grid.Count("PaintCellBackground"));
    EXPECT_EQ(1, m_grid.Count("PaintCell"));
    // The text hook is asked twice, with phase 0 before the cell draws its text and phase 1 after
    // it. A grid that handles phase 0 has painted the text itself, which is why the next run
    // records 0 alone.
    EXPECT_EQ(m_grid.m_vecTextPhases, (std::vector<int>{0, 1}));
    EXPECT_GE(m_grid.Count("QueryCellFont"), 1);
    EXPECT_GE(m_grid.Count("QueryCellTextColor"), 1);
    // The text painted by the grid: no after-phase.
    m_grid.m_bPaintText = true;
    paint();
    EXPECT_EQ(m_grid.m_vecTextPhases, (std::vector<int>{0}));
    // The foreground painted by the grid: no text at all.
    m_grid.m_bPaintCell = true;
    paint();
    EXPECT_TRUE(m_grid.m_vecTextPhases.empty());
    // The background the grid painted is the cell's answer.
    m_grid.m_bPaintBackground = true;
    EXPECT_TRUE(pCell->PaintBackground(&m_grid, dc, 1, 1, 1, 1, 0, 0, rc, rc, rc, 0x200, 0));

    // Font and colours: the grid's answers win; -1 and null leave the cell's.
    bool bDelete = true;
    // bDelete starts as true, so the false checked below proves that the query wrote it even
    // though it returned no font.
    EXPECT_EQ(nullptr, pCell->OnQueryFont(&m_grid, 1, 1, 1, 1, 0, 0, 0x200, bDelete, 0));
    EXPECT_FALSE(bDelete);
    CFont font;
    font.CreatePointFont(120, "Arial");
    // The hook hands out a bare handle that the local CFont owns. It is set back to null after the
    // check, so the grid does not keep a handle that dies with this test.
    m_grid.m_hFont = static_cast<HFONT>(font.GetSafeHandle());
    EXPECT_EQ(m_grid.m_hFont, pCell->OnQueryFont(&m_grid, 1, 1, 1, 1, 0, 0, 0x200, bDelete, 0));
    m_grid.m_hFont = nullptr;
    // Any value other than -1 counts as the grid's answer, so from here on both colours override
    // the cell's own.
    m_grid.m_clrText = RGB(10, 20, 30);
    m_grid.m_clrBack = RGB(40, 50, 60);
    EXPECT_EQ(RGB(10, 20, 30), pCell->GetTextColor(&m_grid, dc, 1, 1, 1, 1, 0, 0, 0x200, 0));
    EXPECT_EQ(RGB(40, 50, 60), pCell->OnQueryBackColor(&m_grid, dc, 1, 1, 1, 1, 0, 0, 0x200, 0));
    // In print the grid's text colour is not asked.
    m_grid.m_vecHooks.clear();
    // The grid still holds a text colour here, so a count of 0 shows that the printer flag skips
    // the question and not that there was nothing to answer.
    pCell->GetTextColor(&m_grid, dc, 1, 1, 1, 1, 0, 0, 0x200, EGCPF_PRINTER);
    EXPECT_EQ(0, m_grid.Count("QueryCellTextColor"));
}

// Walks a table of display policies and paint states. A shown button is as wide as a vertical
// scroll bar and a hidden one has extent 0, so the extent alone tells whether the policy let the
// button appear.
TEST_F(CellInputTest, ButtonsFollowTheBehaviourWordsDisplayPolicy)
{
    CExtGridCell* pCell = Cell(2, 2);
    pCell->ModifyStyle(EGCS_BUTTON_DROPDOWN);
    CClientDC dc(&m_grid);
    const CRect rc(0, 0, 120, 24);
    const int nWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    // A cell has the focus or the hover only when both its column and its row do. One bit alone
    // meets a row or column policy but not a cell policy: EGCPF_FOCUSED_BY_ROW gives 0 under
    // GRID_BUTTONS_FOCUSED_CELL and nWidth under GRID_BUTTONS_FOCUSED_ROW.
    const DWORD kFocusCell = EGCPF_FOCUSED_BY_COLUMN | EGCPF_FOCUSED_BY_ROW;
    const DWORD kHoverCell = EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW;
    struct Row
    {
        // dwPolicy goes into the grid's behaviour word and dwState is passed as the paint flags of
        // the query. Policy 0 hides the button even with focus and hover both set, and the printer
        // flag hides it even under GRID_BUTTONS_ALWAYS.
        DWORD dwPolicy, dwState;
        int nExpected;
    } rows[] = {
        {0, kFocusCell | kHoverCell, 0},
        {GRID_BUTTONS_ALWAYS, 0, nWidth},
        {GRID_BUTTONS_ALWAYS, EGCPF_PRINTER, 0},
        {GRID_BUTTONS_FOCUSED_CELL, kFocusCell, nWidth},
        {GRID_BUTTONS_FOCUSED_CELL, EGCPF_FOCUSED_BY_ROW, 0},
        {GRID_BUTTONS_FOCUSED_ROW, EGCPF_FOCUSED_BY_ROW, nWidth},
        {GRID_BUTTONS_FOCUSED_COLUMN, EGCPF_FOCUSED_BY_ROW, 0},
        {GRID_BUTTONS_HOVERED_CELL, kHoverCell, nWidth},
        {GRID_BUTTONS_HOVERED_CELL, EGCPF_HOVER_BY_ROW, 0},
        {GRID_BUTTONS_HOVERED_COLUMN, EGCPF_HOVER_BY_COLUMN, nWidth},
        {GRID_BUTTONS_SELECTED_ROW, EGCPF_SELECTED_BY_ROW, nWidth},
    };
    for (const Row& row : rows)
    {
        // The first argument is the bits to set and the second the bits to clear. Clearing the
        // whole policy mask keeps the policy of the previous row from staying in force beside the
        // new one.
        m_grid.ModifyBehaviourWord(row.dwPolicy, GRID_BUTTONS_POLICY_MASK, false);
        EXPECT_EQ(row.nExpected, pCell->GetButtonExtent(CExtGridCell::BUTTON_DROPDOWN, &m_grid, dc, 2, 2, 2, 2, 0, 0,
                                                        rc, rc, rc, 0x200, row.dwState))
            << std::hex << row.dwPolicy << " " << row.dwState;
    }
    // The selected-cell policy reads the grid's selection.
    m_grid.ModifyBehaviourWord(GRID_BUTTONS_SELECTED_CELL, GRID_BUTTONS_POLICY_MASK, false);
    // The paint state is 0 both here and after SelectRange, so the change from 0 to nWidth can
    // come only from the selection held by the grid.
    EXPECT_EQ(
        0, pCell->GetButtonExtent(CExtGridCell::BUTTON_DROPDOWN, &m_grid, dc, 2, 2, 2, 2, 0, 0, rc, rc, rc, 0x200, 0));
    m_grid.SelectRange(CRect(2, 2, 2, 2), true, false, false);
    EXPECT_EQ(nWidth, pCell->GetButtonExtent(CExtGridCell::BUTTON_DROPDOWN, &m_grid, dc, 2, 2, 2, 2, 0, 0, rc, rc, rc,
                                             0x200, 0));
}

// The test grid answers a step request with -1 for not handled, 0 for handled and refused, and 1
// for handled and done. The plain text cell has no step of its own, so -1 ends in false just as 0
// does.
TEST_F(CellInputTest, ButtonQueriesAndStepsAskTheGridFirst)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->ModifyStyle(EGCS_BUTTON_UPDOWN | EGCS_BUTTON_ELLIPSIS);
    struct Row
    {
        int nCanStep;
        bool bExpected;
    } steps[] = {{-1, false}, {0, false}, {1, true}};
    for (const Row& row : steps)
    {
        // The query and the step are answered by separate members. m_nCanStep drives
        // CanIncrementValue, CanDecrementValue and the enabled state of the spin buttons; m_nStep,
        // set further down, drives IncrementValue and DecrementValue.
        m_grid.m_nCanStep = row.nCanStep;
        EXPECT_EQ(row.bExpected, pCell->CanIncrementValue(&m_grid, 1, 1, 0, 0)) << row.nCanStep;
        EXPECT_EQ(row.bExpected, pCell->CanDecrementValue(&m_grid, 1, 1, 0, 0)) << row.nCanStep;
        // The spin buttons are enabled where the value can step; the
        // ellipsis does not ask.
        EXPECT_EQ(row.bExpected, pCell->IsButtonEnabled(CExtGridCell::BUTTON_UP, &m_grid, 1, 1));
        // Holds in all three rounds, also where the up button is disabled, because the ellipsis
        // has nothing to do with stepping.
        EXPECT_TRUE(pCell->IsButtonEnabled(CExtGridCell::BUTTON_ELLIPSIS, &m_grid, 1, 1));
        m_grid.m_nStep = row.nCanStep;
        EXPECT_EQ(row.bExpected, pCell->IncrementValue(&m_grid, 1, 1, 0, 0));
        EXPECT_EQ(row.bExpected, pCell->DecrementValue(&m_grid, 1, 1, 0, 0));
    }
    // Without a grid nothing steps, and the spin buttons keep their style.
    EXPECT_FALSE(pCell->CanIncrementValue(nullptr, 1, 1, 0, 0));
    EXPECT_TRUE(pCell->IsButtonEnabled(CExtGridCell::BUTTON_UP));
    // The grid answering the query: its answer, the style not read.
    m_grid.m_bAnswerButtons = true;
    // The cell has no drop-down style, yet the drop-down is reported as enabled below. That shows
    // the answer came from the grid and not from the style bits.
    m_grid.m_bButtonAnswer = true;
    m_grid.m_bButtonEnabled = true;
    EXPECT_TRUE(pCell->IsButtonEnabled(CExtGridCell::BUTTON_DROPDOWN, &m_grid, 1, 1));
    // The opposite case: the ellipsis is in the cell's style, but the grid has answered that there
    // is no such button, and that answer stands.
    m_grid.m_bButtonAnswer = false;
    EXPECT_FALSE(pCell->QueryButtonInfo(CExtGridCell::BUTTON_ELLIPSIS, &m_grid, 1, 1, 0, 0));
    UINT nDelay = 0;
    bool bStay = false;
    // With no grid to ask, the cell fills in its own defaults although m_bButtonAnswer is still
    // false: a repeat delay of 300 and bStay set. Both variables start with other values, so the
    // checks prove that they were written.
    EXPECT_TRUE(
        pCell->QueryButtonInfo(CExtGridCell::BUTTON_UP, nullptr, 1, 1, 0, 0, nullptr, nullptr, &bStay, &nDelay));
    EXPECT_EQ(300u, nDelay);
    EXPECT_TRUE(bStay);
}

// ---- the part hit test --------------------------------------------------------------------------

TEST_F(CellInputTest, TheCentreOfEveryPartHitsThatPart)
{
    // One inner cell carries the check mark and all four buttons, so their parts share its 120
    // pixels and a wrong boundary between two of them shows up as a hit on the neighbour.
    CExtGridCell* pInner = Cell(1, 1);
    pInner->ModifyStyle(EGCS_CHK_CHECK | EGCS_BUTTON_UPDOWN | EGCS_BUTTON_DROPDOWN | EGCS_BUTTON_ELLIPSIS);
    CExtGridCell* pHeader = Cell(2, 0, 0, -1);
    pHeader->ModifyStyle(EGCS_SORT_ARROW);
    CExtGridCell* pSide = Cell(0, 2, -1, 0);
    pSide->ModifyStyle(EGCS_FOCUS_ARROW_ROOM);
    // SetUp gives the left outer cells no text, and without text the row of the table that tests
    // the text part of this cell would have nothing to hit.
    pSide->SetText("s");
    // Puts the focus in row 2, the row of the side cell whose focus arrow is tested below.
    m_grid.SetFocusCell(CPoint(1, 2), false, false);
    m_grid.UpdateWindow();
    struct Row
    {
        const char* pszCell;
        int c, r, nColType, nRowType;
        // Index in the order listed at Parts: 1 text, 2 focus arrow, 4 check, 5 sort arrow, 6 up,
        // 7 down, 8 drop-down, 9 ellipsis. nButton is the expected part index, which is -1 for the
        // parts that are not buttons.
        int nPart; // index into the part rectangles
        DWORD dwFlag;
        INT nButton;
    } rows[] = {
        {"inner", 1, 1, 0, 0, 9, CExtGridHitTestInfo::HT_PART_BUTTONS, CExtGridCell::BUTTON_ELLIPSIS},
        {"inner", 1, 1, 0, 0, 8, CExtGridHitTestInfo::HT_PART_BUTTONS, CExtGridCell::BUTTON_DROPDOWN},
        {"inner", 1, 1, 0, 0, 6, CExtGridHitTestInfo::HT_PART_BUTTONS, CExtGridCell::BUTTON_UP},
        {"inner", 1, 1, 0, 0, 7, CExtGridHitTestInfo::HT_PART_BUTTONS, CExtGridCell::BUTTON_DOWN},
        {"inner", 1, 1, 0, 0, 4, CExtGridHitTestInfo::HT_PART_CHECK, -1},
        {"inner", 1, 1, 0, 0, 1, CExtGridHitTestInfo::HT_PART_TEXT, -1},
        {"header", 2, 0, 0, -1, 5, CExtGridHitTestInfo::HT_PART_SORT_ARROW, -1},
        {"header", 2, 0, 0, -1, 1, CExtGridHitTestInfo::HT_PART_TEXT, -1},
        {"side", 0, 2, -1, 0, 2, CExtGridHitTestInfo::HT_PART_FOCUS_ARROW, -1},
        {"side", 0, 2, -1, 0, 1, CExtGridHitTestInfo::HT_PART_TEXT, -1},
    };
    for (const Row& row : rows)
    {
        RECT arrParts[10];
        Parts(row.c, row.r, row.nColType, row.nRowType, arrParts);
        const CRect rcPart(arrParts[row.nPart]);
        // An empty rectangle means that the part was not laid out. Its centre would lie on some
        // other part, so the case stops here instead of reporting a misleading hit.
        ASSERT_FALSE(rcPart.IsRectEmpty()) << row.pszCell << " part " << row.nPart;
        const CExtGridHitTestInfo hit = HitAt(rcPart.CenterPoint());
        EXPECT_EQ(row.dwFlag, hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_MASK)
            << row.pszCell << " part " << row.nPart;
        EXPECT_EQ(row.nButton, hit.m_nPartIndex) << row.pszCell << " part " << row.nPart;
        // Layout and hit test must agree on the whole rectangle and not just on the centre point;
        // painting and clicking would otherwise use different edges.
        EXPECT_EQ(rcPart, hit.m_rcPart) << row.pszCell << " part " << row.nPart;
    }
    // A disabled drop-down still names its part; the press tracking refuses it.
    pInner->ModifyStyleEx(EGCSEX_DISABLED_DROPDOWN);
    // The parts are read again after the style change, so that the point is taken from the layout
    // now in force.
    RECT arrParts[10];
    Parts(1, 1, 0, 0, arrParts);
    const CExtGridHitTestInfo hit = HitAt(CRect(arrParts[8]).CenterPoint());
    EXPECT_EQ(DWORD(CExtGridHitTestInfo::HT_PART_BUTTONS), hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_MASK);
    EXPECT_EQ(INT(CExtGridCell::BUTTON_DROPDOWN), hit.m_nPartIndex);
    // The hit carries the button's index, so the refusal comes from the tracking itself. The cell
    // must not be left with the pressed style, or it would be painted as held down with no release
    // to come.
    EXPECT_FALSE(m_grid.TrackCellButton(pInner, hit));
    EXPECT_EQ(0u, pInner->GetStyle() & EGCS_PRESSED_DROPDOWN);
}

// ---- clicks -----------------------------------------------------------------------------------

TEST_F(CellInputTest, ACheckClickTogglesAndSelectsByTheSelectionMode)
{
    struct Row
    {
        DWORD dwMode;
        CPoint ptFocus;
        // Column and row numbers, both ends included: CRect(0, 1, 3, 1) is the whole of row 1
        // across the four columns and CRect(2, 0, 2, 3) the whole of column 2. In the last mode a
        // click toggles the mark but sets no focus.
        CRect rcSelection; // (-1s: none)
    } rows[] = {
        {GBS_FOCUS_UNIT_CELLS, CPoint(2, 1), CRect(2, 1, 2, 1)},
        {GBS_FOCUS_UNIT_ROWS, CPoint(2, 1), CRect(0, 1, 3, 1)},
        {GBS_FOCUS_UNIT_COLUMNS, CPoint(2, 1), CRect(2, 0, 2, 3)},
        {0, CPoint(-1, -1), CRect(-1, -1, -1, -1)},
    };
    CExtGridCell* pCell = Cell(2, 1);
    pCell->ModifyStyle(EGCS_CHK_CHECK);
    for (const Row& row : rows)
    {
        // Clears the whole focus unit mask before setting the new mode, so the units of two rows
        // are never combined.
        m_grid.ModifyItemWndStyle(row.dwMode, GBS_FOCUS_UNIT, false);
        m_grid.ClearSelection(false, false);
        // Each row starts with no focus and no selection; otherwise the result of the previous
        // click on this same cell could pass for the result of the new one.
        m_grid.SetFocusCell(CPoint(-1, -1), false, false, false, false);
        m_grid.UpdateWindow();
        InputDrain();
        // The mark is not reset between the rows, so the state flips with each click. The check
        // below therefore compares with the state just before the click and not with a fixed
        // value.
        const bool bWasChecked = (pCell->GetStyle() & EGCS_CHECKED) != 0;
        const int nCommitted = m_grid.m_nCommitted;
        RECT arrParts[10];
        Parts(2, 1, 0, 0, arrParts);
        test_support::ClickClient(m_grid, CRect(arrParts[4]).CenterPoint());
        EXPECT_NE(bWasChecked, (pCell->GetStyle() & EGCS_CHECKED) != 0) << std::hex << row.dwMode;
        // One click commits exactly once. The counter runs on through the test, hence the
        // comparison with its value before the click.
        EXPECT_EQ(nCommitted + 1, m_grid.m_nCommitted) << std::hex << row.dwMode;
        EXPECT_EQ(row.ptFocus, m_grid.GetFocusCell()) << std::hex << row.dwMode;
        // In the mode without a unit the table holds -1 and the selection is not checked.
        if (row.rcSelection.left >= 0)
        {
            ASSERT_EQ(1, m_grid.GetSelectionRangeCount()) << std::hex << row.dwMode;
            EXPECT_EQ(row.rcSelection, m_grid.GetSelectionRange(true, 0)) << std::hex << row.dwMode;
        }
        // Away from the cell between the rows: the next press is no
        // double click of this one.
        test_support::MoveToClient(m_grid, CPoint(600, 380));
    }
    // Read-only: nothing toggles.
    pCell->ModifyStyle(EGCS_READ_ONLY);
    const DWORD dwBefore = pCell->GetStyle();
    RECT arrParts[10];
    Parts(2, 1, 0, 0, arrParts);
    const CExtGridHitTestInfo hit = HitAt(CRect(arrParts[4]).CenterPoint());
    // Called directly with a hit on the check part, without the mouse, so the return value can be
    // seen too: false, the click was not taken. Comparing the whole style word also covers bits
    // other than the check mark.
    EXPECT_FALSE(pCell->OnCellClick(&m_grid, hit, 1, 1, 0));
    EXPECT_EQ(dwBefore, pCell->GetStyle());
}

// The test grid records the header clicks the grid would act on, with the sort order and the merge
// and drag flags. Each row sets the behaviour bits, clicks the header of column 2 with real input
// and compares the one record, or the lack of one.
TEST_F(CellInputTest, HeaderClicksSortAndDragByTheBehaviourWords)
{
    m_grid.m_bRecordHeaderClicks = true;
    const DWORD kSortTop = 0x00800000, kMultiColumns = 0x00200000;
    struct Row
    {
        const char* pszCase;
        // dwBehaviour goes into the behaviour word and dwSecond into the second style word.
        // bCalled tells whether a click is recorded at all; the three flags after it are read only
        // when it is true.
        DWORD dwBehaviour, dwSecond;
        WORD vkModifier;
        bool bNearEdge;
        bool bCalled, bSort, bMerge, bDrag;
    } rows[] = {
        {"sort", kSortTop, 0, 0, false, true, true, false, false},
        {"ctrl never sorts", kSortTop, 0, VK_CONTROL, false, false, false, false, false},
        {"shift without multi-key replaces", kSortTop, 0, VK_SHIFT, false, true, true, false, false},
        {"shift with multi-key adds", kSortTop | kMultiColumns, 0, VK_SHIFT, false, true, true, true, false},
        {"near the edge nothing", kSortTop, 0, 0, true, false, false, false, false},
        {"neither sort nor drag", 0, 0, 0, false, false, false, false, false},
        {"drag only", 0, 0x40, 0, false, true, false, false, true},
        {"row drag bit does not drag columns", 0, 0x100, 0, false, false, false, false, false},
    };
    CRect rcItem, rcHeader;
    ASSERT_TRUE(m_grid.GetCellRect(2, 0, 0, -1, &rcItem, &rcHeader));
    for (const Row& row : rows)
    {
        // The second argument clears what earlier rows set: 0x07E00000 covers both 0x00800000 and
        // 0x00200000, and 0x140 on the next line covers both 0x40 and 0x100.
        m_grid.ModifyBehaviourWord(row.dwBehaviour, 0x07E00000, false);
        m_grid.ModifySecondStyle(row.dwSecond, 0x140, false);
        m_grid.m_vecHeaderClicks.clear();
        // The near case is the last pixel column inside the header, where neither sort nor drag
        // may start. The other point, 30 pixels from the left, is well clear of both edges of a
        // 120 pixel column.
        const CPoint pt = row.bNearEdge ? CPoint(rcHeader.right - 1, rcHeader.CenterPoint().y)
                                        : CPoint(rcHeader.left + 30, rcHeader.CenterPoint().y);
        test_support::ClickClient(m_grid, pt, row.vkModifier);
        // As in the check mark test, the pointer leaves the header between rows so that two quick
        // clicks do not become a double click.
        test_support::MoveToClient(m_grid, CPoint(600, 380));
        // An ASSERT, because the code below reads element 0 of the record.
        ASSERT_EQ(row.bCalled ? 1u : 0u, m_grid.m_vecHeaderClicks.size()) << row.pszCase;
        if (!row.bCalled)
            continue;
        const CTestHookGridWnd::HeaderClick& click = m_grid.m_vecHeaderClicks[0];
        EXPECT_EQ(row.bSort, click.bSort) << row.pszCase;
        EXPECT_EQ(row.bMerge, click.bMerge) << row.pszCase;
        EXPECT_EQ(row.bDrag, click.bAllowDrag) << row.pszCase;
        EXPECT_FALSE(click.bColumns) << row.pszCase;
        if (row.bSort)
        {
            // Each sorting case expects a single entry for column 2, ascending, even though
            // earlier cases clicked the same header. Shift with multi-key differs from the others
            // only in the merge flag.
            ASSERT_EQ(1, click.order.GetCount()) << row.pszCase;
            EXPECT_EQ(2, click.order.GetItem(0).m_nRowColNo) << row.pszCase;
            EXPECT_TRUE(click.order.GetItem(0).IsAscending()) << row.pszCase;
        }
    }
}

// Unlike the text cell used above, these cells can step by themselves, so an unhandled request
// gives true here. With four kinds and three answers the body runs twelve times.
TEST_F(CellInputTest, TheVariantCellsStepsAskTheGridsHookFirst)
{
    // Each cell holds a value its own rules can step both ways. A hook that
    // handles the request decides (the value changes only by the own rules
    // when the hook leaves it unhandled).
    struct Kind
    {
        const char* pszName;
        CRuntimeClass* pClass;
        LONG nValue;
    } kinds[] = {
        {"up-down", RUNTIME_CLASS(CExtGridCellUpDown), 5},
        {"colour part", RUNTIME_CLASS(CExtGridCellUpDownColorPart), 5},
        {"font weight", RUNTIME_CLASS(CExtGridCellUpDownFontWeight), 400},
        {"number", RUNTIME_CLASS(CExtGridCellNumber), 5},
    };
    struct Answer
    {
        // Taking 5 as the value: with -1 the cell steps to 6 and back to 5; with 0 both calls
        // return false and 5 stays; with 1 both return true and 5 still stays, since the grid has
        // taken over the step.
        int nHook; // -1: not handled; 0: handled, false; 1: handled, true
        bool bExpected;
        int nStepped; // the value's change after an increment
    } answers[] = {{-1, true, 1}, {0, false, 0}, {1, true, 0}};
    for (const Kind& kind : kinds)
        for (const Answer& answer : answers)
        {
            SCOPED_TRACE(testing::Message() << kind.pszName << ", hook " << answer.nHook);
            // Assigning null at (2, 2) drops the cell of the previous round, so that GetCell
            // creates one of kind.pClass. Without it a cell of the earlier class would stay, and
            // the new kind would go untested.
            m_grid.AssignCells(2, 2, nullptr, 1, 1, 0, 0, false);
            auto* pCell = static_cast<CExtGridCellVariant*>(m_grid.GetCell(2, 2, 0, 0, kind.pClass));
            ASSERT_NE(nullptr, pCell);
            ASSERT_TRUE(pCell->AssignInt32(kind.nValue));
            m_grid.m_nCanStep = answer.nHook;
            m_grid.m_nStep = answer.nHook;
            // Cleared for each round, so the counts below show that this cell asked the hooks,
            // also in the rounds where the hook declines.
            m_grid.m_vecHooks.clear();
            EXPECT_EQ(answer.bExpected, pCell->CanIncrementValue(&m_grid, 2, 2, 0, 0));
            EXPECT_EQ(answer.bExpected, pCell->CanDecrementValue(&m_grid, 2, 2, 0, 0));
            EXPECT_GE(m_grid.Count("CanIncrement"), 1);
            EXPECT_GE(m_grid.Count("CanDecrement"), 1);
            EXPECT_EQ(answer.bExpected, pCell->IncrementValue(&m_grid, 2, 2, 0, 0));
            // Read through the value and not just the return code: a handled step returns true
            // without moving it, while an unhandled one moves it by exactly 1, such as 400 to 401
            // for the font weight.
            EXPECT_EQ(kind.nValue + answer.nStepped, pCell->GetInt32Value());
            EXPECT_EQ(answer.bExpected, pCell->DecrementValue(&m_grid, 2, 2, 0, 0));
            EXPECT_EQ(kind.nValue, pCell->GetInt32Value());
            EXPECT_GE(m_grid.Count("Increment"), 1);
            EXPECT_GE(m_grid.Count("Decrement"), 1);
        }
    m_grid.m_nCanStep = -1;
    m_grid.m_nStep = -1;
}

// Drives the press tracking loop with a script: a real press, posted timer ticks inside and
// outside the button, and a real release. The counts at the end tell stepping apart from merely
// being pressed.
TEST_F(CellInputTest, TheUpButtonStepsOnlyWhileThePointerStaysOnIt)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->ModifyStyle(EGCS_BUTTON_UPDOWN);
    // The text cell cannot step by itself. The grid's hooks answer that it can and that the step
    // is done, which enables the button and lets each step be counted.
    m_grid.m_nCanStep = 1;
    m_grid.m_nStep = 1;
    m_grid.UpdateWindow();
    RECT arrParts[10];
    Parts(1, 1, 0, 0, arrParts);
    const CRect rcUp(arrParts[6]);
    ASSERT_FALSE(rcUp.IsRectEmpty());
    UINT nDelay = 0;
    // Asked before the test grid starts to answer button queries, so this is the cell's own repeat
    // delay.
    ASSERT_TRUE(
        pCell->QueryButtonInfo(CExtGridCell::BUTTON_UP, &m_grid, 1, 1, 0, 0, nullptr, nullptr, nullptr, &nDelay));
    EXPECT_EQ(300u, nDelay);
    // The loop's repeat ticks are posted here, never waited for: the grid
    // answers the button query itself with no repeat timer of its own.
    m_grid.m_bAnswerButtons = true;
    m_grid.m_bButtonAnswer = true;
    m_grid.m_bButtonEnabled = true;
    const HWND hWnd = m_grid.m_hWnd;
    const auto post = [hWnd](UINT nMessage, WPARAM wParam, CPoint pt) {
        ::PostMessage(hWnd, nMessage, wParam, MAKELPARAM(pt.x, pt.y));
    };
    // The pointer has to be on the button before the press. The hooks called by this move are then
    // cleared, so the counts start with the press.
    test_support::MoveToClient(hWnd, rcUp.CenterPoint());
    m_grid.m_vecHooks.clear();
    test_support::StepScript script;
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // Ticks posted before tracking has begun would not reach the loop, so the script goes on only
    // once the grid reports a tracked cell.
    script.AddUntil([] { return CExtGridWnd::GetTrackedButtonCell() != nullptr; });
    script.Add([&] {
        post(WM_TIMER, 651, CPoint());
        post(WM_TIMER, 651, CPoint());
    });
    // Posted messages are taken in order, so the move to (10, 300) is handled before the tick and
    // that tick finds the pointer off the button.
    script.Add([&] {
        post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(10, 300));
        post(WM_TIMER, 651, CPoint());
    });
    // Back onto the button before the release; released elsewhere, the press would not end in a
    // click.
    script.Add([&] { post(WM_MOUSEMOVE, MK_LBUTTON, rcUp.CenterPoint()); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(nullptr, CExtGridWnd::GetTrackedButtonCell());
    // Two ticks inside, one outside (pressed but not stepping), then the
    // click.
    EXPECT_EQ(3, m_grid.Count("Increment"));
    EXPECT_EQ(0, m_grid.Count("Decrement"));
    // The press hook ran for all three ticks, also for the one outside, and the click hook once.
    // The increments add up as 2 from the ticks inside plus 1 from the click, and each of these 3
    // steps was committed.
    EXPECT_EQ(m_grid.m_vecPressed, (std::vector<INT>{2, 2, 2}));
    EXPECT_EQ(m_grid.m_vecClicked, (std::vector<INT>{2}));
    EXPECT_EQ(3, m_grid.m_nCommitted);
    EXPECT_EQ(0u, pCell->GetStyle() & EGCS_PRESSED_UP);
    // The grid handling the press and the click: the cell steps nothing.
    m_grid.m_bHandlePress = true;
    m_grid.m_bHandleClick = true;
    m_grid.m_vecHooks.clear();
    // Called directly, without the tracking loop. m_nStep is still 1, so any step attempted by the
    // cell would be counted; the count of 0 means that handling the press and the click ends the
    // matter for the cell.
    pCell->OnButtonPressed(&m_grid, CExtGridCell::BUTTON_UP, true, 0, rcUp, rcUp, rcUp, 1, 1, 0, 0);
    pCell->OnButtonClicked(&m_grid, CExtGridCell::BUTTON_UP, rcUp, rcUp, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(0, m_grid.Count("Increment"));
}

// A cell that records the drop-down's context.
class CCellInputDropDownCell : public CExtGridCellString
{
    DECLARE_DYNCREATE(CCellInputDropDownCell)
public:
    // The default argument makes the class constructible without arguments, which
    // DECLARE_DYNCREATE needs in order to create the cell from its runtime class.
    explicit CCellInputDropDownCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider)
    {}
    // Stands in place of the real popup: it copies what the context holds and returns true at
    // once, so no list opens and the click finishes without further input.
    bool TrackDropDownPopup(CExtGridCellActionContext& context) override
    {
        ++s_nTracked;
        // Compared during the call, because the current context is set only while the popup is
        // tracked; the test checks that it is null again afterwards.
        s_bCurrent = CExtGridCellActionContext::GetCurrent() == &context;
        s_nReason = context.m_nReason;
        s_dwStyle = context.m_dwListBoxStyle;
        s_nFlags = context.m_nFlags;
        s_ptCell = CPoint(context.m_nColNo, context.m_nRowNo);
        s_nChosen = context.m_nChosenIndex;
        return true;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // Static, so the test can read the record without holding the cell that the grid created. The
    // values last beyond a test, so the counter is reset before the click.
    static int s_nTracked, s_nReason, s_nChosen;
    static bool s_bCurrent;
    static DWORD s_dwStyle;
    static BYTE s_nFlags;
    static CPoint s_ptCell;
};
int CCellInputDropDownCell::s_nTracked = 0;
int CCellInputDropDownCell::s_nReason = 0;
int CCellInputDropDownCell::s_nChosen = 0;
bool CCellInputDropDownCell::s_bCurrent = false;
DWORD CCellInputDropDownCell::s_dwStyle = 0;
BYTE CCellInputDropDownCell::s_nFlags = 0;
CPoint CCellInputDropDownCell::s_ptCell;
IMPLEMENT_DYNCREATE(CCellInputDropDownCell, CExtGridCellString)

TEST_F(CellInputTest, TheDropDownButtonOpensThePopupWithItsContext)
{
    // A new row, so that the cell is made of the class.
    m_grid.InsertRows(4, 1, false);
    m_grid.RecalcScrollLayout();
    // Row 4 is the row just added. The cells of rows 0 to 3 were already created as
    // CExtGridCellString in SetUp, and asking for them with another class would not replace them.
    CExtGridCell* pCell = m_grid.GetCell(3, 4, 0, 0, RUNTIME_CLASS(CCellInputDropDownCell));
    ASSERT_NE(nullptr, pCell);
    ASSERT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CCellInputDropDownCell)));
    pCell->ModifyStyle(EGCS_BUTTON_DROPDOWN);
    m_grid.UpdateWindow();
    RECT arrParts[10];
    Parts(3, 4, 0, 0, arrParts);
    // Reset right before the click, so the count of 1 below is this click opening the popup
    // exactly once.
    CCellInputDropDownCell::s_nTracked = 0;
    test_support::ClickClient(m_grid, CRect(arrParts[8]).CenterPoint());
    ASSERT_EQ(1, CCellInputDropDownCell::s_nTracked);
    EXPECT_TRUE(CCellInputDropDownCell::s_bCurrent);
    EXPECT_EQ(nullptr, CExtGridCellActionContext::GetCurrent());
    EXPECT_EQ(1, CCellInputDropDownCell::s_nReason);
    EXPECT_EQ(DWORD(0x50200160), CCellInputDropDownCell::s_dwStyle);
    EXPECT_EQ(BYTE(0x0E), CCellInputDropDownCell::s_nFlags);
    // No item is chosen yet when the popup opens, which the context marks with -1.
    EXPECT_EQ(-1, CCellInputDropDownCell::s_nChosen);
    EXPECT_EQ(CPoint(3, 4), CCellInputDropDownCell::s_ptCell);
    // The focus went to the cell (cell selection mode).
    EXPECT_EQ(CPoint(3, 4), m_grid.GetFocusCell());
}

// ---- tips and the content-expand popup ---------------------------------------------------

TEST_F(CellInputTest, TipTextsAndTheToolTipControl)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->SetText("Lance minimo");
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcCell));
    // Not const: the test sets and clears the button flag by hand below, to ask for the tip over a
    // button without laying one out.
    CExtGridHitTestInfo hit = HitAt(rcCell.CenterPoint());
    CString str;
    pCell->GetToolTipText(&m_grid, hit, str);
    EXPECT_EQ(CString("Lance minimo"), str);
    hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_PART_BUTTONS;
    pCell->GetToolTipText(&m_grid, hit, str);
    // The string still held the cell's text from the call before, so an empty result shows that
    // the call clears it.
    EXPECT_TRUE(str.IsEmpty());
    hit.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_PART_BUTTONS;
    m_grid.m_bSupplyTip = true;
    m_grid.m_strTip = "Da grade";
    pCell->GetToolTipText(&m_grid, hit, str);
    EXPECT_EQ(CString("Da grade"), str);

    CToolTipCtrl wndToolTip;
    const CRect rcTool(0, 0, 50, 20);
    // The control has no window yet, so there is nowhere to register a tool and the call reports
    // false.
    EXPECT_FALSE(pCell->UpdateToolTip(&m_grid, hit, wndToolTip, 7, rcTool));
    ASSERT_TRUE(wndToolTip.Create(&m_grid));
    EXPECT_TRUE(pCell->UpdateToolTip(&m_grid, hit, wndToolTip, 7, rcTool));
    EXPECT_EQ(1, wndToolTip.GetToolCount());
    // The grid still supplies the tip, now as an empty text. That counts as no tip, and the tool
    // registered above is removed instead of being left with its old text.
    m_grid.m_strTip.Empty();
    EXPECT_FALSE(pCell->UpdateToolTip(&m_grid, hit, wndToolTip, 7, rcTool));
    EXPECT_EQ(0, wndToolTip.GetToolCount());
    wndToolTip.DestroyWindow();
}

TEST_F(CellInputTest, ContentExpandsOnlyOverACutText)
{
    // Narrows column 1 to 60 pixels: "ok" still fits, while the long text in row 2 is cut.
    m_grid.SetItemExtent(true, 1, 60);
    CExtGridCell* pShort = Cell(1, 1);
    pShort->SetText("ok");
    CExtGridCell* pLong = Cell(1, 2);
    pLong->SetText("Pregao eletronico de numero muito longo");
    m_grid.RecalcScrollLayout();
    m_grid.UpdateWindow();
    CExtContentExpandWnd wndExpand;
    // Aims at the centre of the cell's text part and checks that the hit really names the text. A
    // false from OnContentExpand then speaks about the text and not about a missed point.
    const auto expand = [&](int r, CExtGridCell* pCell) {
        RECT rcCell, rcItem, arrParts[10];
        EXPECT_TRUE(m_grid.CalcCellPartRects(1, r, 0, 0, rcCell, rcItem, arrParts));
        const CExtGridHitTestInfo hit = HitAt(CRect(arrParts[1]).CenterPoint());
        EXPECT_NE(0u, hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_TEXT);
        return pCell->OnContentExpand(&m_grid, hit, wndExpand, hit.m_rcCell, 3);
    };
    EXPECT_FALSE(expand(1, pShort));
    EXPECT_FALSE(wndExpand.IsShown());
    ASSERT_TRUE(expand(2, pLong));
    EXPECT_TRUE(wndExpand.IsShown());
    // Over the text, wider than the cell, and inside its monitor.
    const CRect rcWnd = wndExpand.GetWindowRectangle();
    CRect rcItemScreen, rcCellScreen;
    ASSERT_TRUE(m_grid.GetCellRect(1, 2, 0, 0, &rcItemScreen, &rcCellScreen));
    // GetCellRect gives client coordinates, while the popup's rectangle is on the screen.
    m_grid.ClientToScreen(&rcCellScreen);
    EXPECT_GT(rcWnd.Width(), rcCellScreen.Width());
    // Fitting a rectangle that already lies within its monitor leaves it unchanged, so equality
    // means the popup does not stick out.
    EXPECT_EQ(FitRectIntoMonitor(rcWnd), rcWnd);
    wndExpand.Dismiss();
    // An editor open: nothing.
    CWnd wndEditor;
    // A bare STATIC child is enough, since the grid is told of its editor by window handle alone.
    // The same cell expanded a moment ago, so the false below is due to the editor.
    ASSERT_TRUE(wndEditor.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &m_grid, 77));
    m_grid.SetEditor(wndEditor.m_hWnd);
    EXPECT_FALSE(expand(2, pLong));
    wndEditor.DestroyWindow();
    if (wndExpand.GetSafeHwnd() != nullptr)
        wndExpand.DestroyWindow();
}

// Guards against judging by the height of the whole cell: the measured content includes more than
// the text, so a cell can be too low for its content while its text is still fully visible.
TEST_F(CellInputTest, ContentDoesNotExpandWhenTheWholeTextIsVisible)
{
    // The row is one pixel lower than the cell's content, yet its text part
    // holds the whole text inside the window: nothing is hidden.
    CExtGridCell* pCell = Cell(2, 1);
    pCell->SetText("Lote");
    CClientDC dc(&m_grid);
    const CSize sizeContent = pCell->MeasureCellWithState(&m_grid, dc, 2, 1, 2, 1, 0, 0);
    // One pixel below the measured height; if the cell measures 20, the row becomes 19.
    m_grid.SetDefaultRowHeight(sizeContent.cy - 1, false);
    m_grid.RecalcScrollLayout();
    m_grid.UpdateWindow();
    RECT rcCell, rcItem, arrParts[10];
    ASSERT_TRUE(m_grid.CalcCellPartRects(2, 1, 0, 0, rcCell, rcItem, arrParts));
    // These checks establish the case itself: the cell is lower than its content, yet the text
    // part is at least as high and as wide as the text. If fonts or margins broke this, the test
    // would stop here and not pass for the wrong reason.
    ASSERT_LT(CRect(rcCell).Height(), sizeContent.cy);
    const CRect rcVisible = m_grid.GetVisibleItemRange();
    const CSize sizeText = pCell->MeasureText(&m_grid, dc, 2, 1, 2, 1, 0, 0, rcItem, rcCell, rcVisible, 0x200);
    ASSERT_GE(CRect(arrParts[1]).Height(), sizeText.cy);
    ASSERT_GE(CRect(arrParts[1]).Width(), sizeText.cx);
    const CExtGridHitTestInfo hit = HitAt(CRect(arrParts[1]).CenterPoint());
    CExtContentExpandWnd wndExpand;
    EXPECT_FALSE(pCell->OnContentExpand(&m_grid, hit, wndExpand, hit.m_rcCell, 3));
    EXPECT_FALSE(wndExpand.IsShown());
}

// Paints the expanded content into a 100 x 40 bitmap and reads single pixels back, so neither the
// popup window nor its place on the screen matters.
TEST_F(CellInputTest, TheExpandedContentIsAFramedTipFaceBesideItsShadow)
{
    CExtGridCell* pCell = Cell(1, 1);
    pCell->SetText("x");
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(1, 1, 0, 0, &rcItem, &rcCell));
    const CExtGridHitTestInfo htCell = HitAt(rcCell.CenterPoint());
    CClientDC dcScreen(&m_grid);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&dcScreen));
    CBitmap bmp;
    // Made from the window's DC. A fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours compared below.
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dcScreen, 100, 40));
    CBitmap* pOld = dc.SelectObject(&bmp);
    CExtContentExpandWnd wndExpand;
    const auto paint = [&](int nShadow) {
        // White under each run, so that a pixel the painting left alone can be told from a painted
        // one.
        dc.FillSolidRect(0, 0, 100, 40, RGB(255, 255, 255));
        EXPECT_TRUE(pCell->PaintExpandedContent(dc, CRect(0, 0, 100, 40), &m_grid, htCell, wndExpand, nShadow));
    };
    const COLORREF clrFrame = m_grid.GetGridColor(COLOR_3DDKSHADOW);
    const COLORREF clrFace = m_grid.GetGridColor(COLOR_INFOBK);
    paint(0);
    EXPECT_EQ(clrFrame, dc.GetPixel(0, 0));
    // The last pixel of a 100 x 40 area. The face is read at (97, 37), two pixels further in,
    // clear of the frame.
    EXPECT_EQ(clrFrame, dc.GetPixel(99, 39));
    EXPECT_EQ(clrFace, dc.GetPixel(97, 37));
    // The shadow takes the right and bottom strips.
    paint(4);
    // With a shadow of 4 the framed box shrinks to 96 x 36, so its last pixel is (95, 35). The
    // point (97, 37), face colour before, now lies in the shadow strip: neither face nor untouched
    // white.
    EXPECT_EQ(clrFrame, dc.GetPixel(95, 35));
    EXPECT_EQ(clrFace, dc.GetPixel(93, 33));
    EXPECT_NE(clrFace, dc.GetPixel(97, 37));
    EXPECT_NE(RGB(255, 255, 255), dc.GetPixel(97, 37));
    // The grid's background for the cell wins over the tip colour.
    m_grid.m_clrBack = RGB(200, 10, 10);
    paint(0);
    EXPECT_EQ(RGB(200, 10, 10), dc.GetPixel(97, 37));
    // The bitmap is destroyed before the DC at the end of the test, and GDI does not delete a
    // bitmap still selected into a DC.
    dc.SelectObject(pOld);
}

TEST_F(CellInputTest, TheCellsOwnTipShowsOnlyWithItsTextAndTheGridsStyle)
{
    // The cell need not be the grid's: its own tip text and the grid's style
    // decide.
    CExtGridCellEx cellEx;
    CRect rcItem, rcCell;
    ASSERT_TRUE(m_grid.GetCellRect(3, 3, 0, 0, &rcItem, &rcCell));
    const CExtGridHitTestInfo hit = HitAt(rcCell.CenterPoint());
    cellEx.SetCustomTipText("Valor estimado");
    // The text is set but the grid's style for such tips is not yet, and both are needed. Each of
    // the two refusals in this test lacks exactly one of them.
    EXPECT_FALSE(cellEx.ShowCustomTip(&m_grid, hit));
    m_grid.m_nCustomTipStyle = 1;
    EXPECT_TRUE(cellEx.ShowCustomTip(&m_grid, hit));
    CRect rcScreen = rcCell;
    m_grid.ClientToScreen(&rcScreen);
    // The tip is given the cell's rectangle in screen coordinates, so the client rectangle is
    // converted before comparing.
    EXPECT_EQ(rcScreen, m_grid.GetCustomTipWindow().GetTargetRect());
    EXPECT_EQ(CString("Valor estimado"), m_grid.GetCustomTipWindow().GetText());
    cellEx.SetCustomTipText("");
    EXPECT_FALSE(cellEx.ShowCustomTip(&m_grid, hit));
    m_grid.EndHover(true);
}

// A cell that takes the key X and records every key offered to it.
class CCellInputKeyCell : public CExtGridCellString
{
    DECLARE_DYNCREATE(CCellInputKeyCell)
public:
    // As with the drop-down cell, the default argument serves creation from the runtime class.
    explicit CCellInputKeyCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellString(pDataProvider) {}
    // True means that the key is taken. It is returned for X on both press and release; any other
    // key is recorded but declined, which leaves it to the grid.
    bool OnCellKeyDown(CExtGridWnd*, bool bKeyDown, UINT nChar, UINT, UINT) override
    {
        s_vecKeys.push_back({bKeyDown, nChar});
        return nChar == 'X';
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    // Shared by all cells of this class, so the test clears it before its first key.
    static std::vector<std::pair<bool, UINT>> s_vecKeys;
};
std::vector<std::pair<bool, UINT>> CCellInputKeyCell::s_vecKeys;
IMPLEMENT_DYNCREATE(CCellInputKeyCell, CExtGridCellString)

TEST_F(CellInputTest, TheFocusedCellIsOfferedTheKeysAfterTheGrids)
{
    // A row without cells yet, so that GetCell below creates one of the recording class in it.
    m_grid.InsertRows(4, 1, false);
    m_grid.RecalcScrollLayout();
    ASSERT_TRUE(
        m_grid.GetCell(1, 4, 0, 0, RUNTIME_CLASS(CCellInputKeyCell))->IsKindOf(RUNTIME_CLASS(CCellInputKeyCell)));
    // The grid's focus cell and the window's keyboard focus are two things: the first picks the
    // cell that is offered the keys, the second brings the keys to the grid at all.
    m_grid.SetFocusCell(CPoint(1, 4), false, false);
    m_grid.SetFocus();
    InputDrain();
    CCellInputKeyCell::s_vecKeys.clear();
    test_support::KeyPress('X');
    // Lets the press and release of X arrive before Right moves the focus; otherwise the record
    // could not be tied to one cell.
    test_support::Settle();
    test_support::KeyPress(VK_RIGHT);
    test_support::Settle();
    // X taken by the cell; Right offered on its press, declined, moving the
    // focus (its release goes to the next cell).
    EXPECT_EQ(CCellInputKeyCell::s_vecKeys,
              (std::vector<std::pair<bool, UINT>>{{true, UINT('X')}, {false, UINT('X')}, {true, UINT(VK_RIGHT)}}));
    // Right was declined by the cell, so the grid acted on it and moved from column 1 to column 2.
    EXPECT_EQ(CPoint(2, 4), m_grid.GetFocusCell());
}

// ---- the hover's tips and content expansion ----------------------------------------------

// Column 1 is narrow: its cell in row 2 holds a cut text, in row 3 a short
// one. The delay of the content expansion is recorded by the test grid and
// ended by posting the delay timer.
class GridHoverTipTest : public CellInputTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since what follows changes the grid and the cells that it
        // creates.
        CellInputTest::SetUp();
        m_grid.SetOuterColumnWidth(true, 0, 40);
        m_grid.SetItemExtent(true, 1, 60);
        Cell(1, 2)->SetText("Pregao eletronico de numero muito longo");
        Cell(1, 3)->SetText("ok");
        // Inner cells expand their content; the top and left headers have both the expansion and
        // the tip bit. Where both are set the expansion comes first, so the header tip tests
        // remove GBX_EXPAND_TOP.
        m_grid.ModifyItemWndStyleEx(GBX_HOVER_INNER | GBX_EXPAND_INNER | GBX_EXPAND_TOP | GBX_EXPAND_LEFT |
                                        GBX_TIP_TOP | GBX_TIP_LEFT,
                                    0, false);
        m_grid.RecalcScrollLayout();
        m_grid.UpdateWindow();
        InputDrain();
    }
    void TearDown() override
    {
        // Ends the hover while the grid window still exists, as the base TearDown destroys it.
        m_grid.EndHover(true);
        // The pointer belongs to the whole session and not to this test. Left over the grid's
        // place, it could start a hover in the next test's window.
        test_support::MoveToClient(m_parent, CPoint(690, 450));
        CellInputTest::TearDown();
    }
    // A point on the text itself: the expansion is tied to the text part of a cell, so the centre
    // of the cell would be less certain.
    CPoint TextCentre(int c, int r)
    {
        RECT arrParts[10];
        Parts(c, r, 0, 0, arrParts);
        return CRect(arrParts[1]).CenterPoint();
    }
    // Posting WM_TIMER with the grid's own timer id looks to the grid like the delay running out.
    // The tests need no waiting and do not depend on the speed of the machine.
    void PostDelayOver()
    {
        m_grid.PostMessage(WM_TIMER, m_grid.m_nTimerIdTip, 0);
        test_support::Settle();
    }
};

TEST_F(GridHoverTipTest, ACutTextExpandsWhenTheDelayEndsOverIt)
{
    test_support::MoveToClient(m_grid, TextCentre(1, 2));
    // Exactly one delay, for column 1 of row 2, has been asked for, with 200 as its length. The
    // popup must not be there until that delay ends.
    ASSERT_EQ(m_grid.m_vecScheduled, (std::vector<CPoint>{CPoint(1, 2)}));
    EXPECT_EQ(m_grid.m_vecDelays, (std::vector<UINT>{200}));
    EXPECT_FALSE(m_grid.m_wndContentExpand.IsShown());
    // The hit kept for the tip must name the cell under the pointer, as it is what the end of the
    // delay works on.
    EXPECT_EQ(CPoint(1, 2), CPoint(m_grid.m_htTip.m_nColNo, m_grid.m_htTip.m_nRowNo));
    PostDelayOver();
    ASSERT_TRUE(m_grid.m_wndContentExpand.IsShown());
    // The popup is the grid's: over the cell, painted by the cell.
    CRect rcCell, rcItem;
    ASSERT_TRUE(m_grid.GetCellRect(1, 2, 0, 0, &rcItem, &rcCell));
    m_grid.ClientToScreen(&rcCell);
    const CRect rcPopup = m_grid.m_wndContentExpand.GetWindowRectangle();
    EXPECT_TRUE(rcPopup.PtInRect(rcCell.CenterPoint()));
    EXPECT_GT(rcPopup.Width(), rcCell.Width());
    // The cell paints the popup through the grid: the frame at the item's
    // corner, the tip face inside.
    m_grid.m_wndContentExpand.UpdateWindow();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_grid.m_wndContentExpand.GetSafeHwnd(), true));
    const CRect rcContent = m_grid.m_wndContentExpand.GetItemRectangle();
    // The frame is one pixel wide at this corner, so the next pixel inwards along both axes
    // already has the face colour.
    EXPECT_EQ(m_grid.GetGridColor(COLOR_3DDKSHADOW), capture.GetPixel(rcContent.left, rcContent.top));
    EXPECT_EQ(m_grid.GetGridColor(COLOR_INFOBK), capture.GetPixel(rcContent.left + 1, rcContent.top + 1));
    // A move onto the popup keeps the hover and the popup; the watch timer
    // finds the mouse over it.
    test_support::MoveToClient(m_grid, TextCentre(1, 2) + CPoint(3, 0));
    // The watch timer is posted by hand, like the delay timer. The same message is sent twice in
    // this test, and only the place of the pointer decides whether the popup stays.
    m_grid.PostMessage(WM_TIMER, m_grid.m_nTimerIdExpand, 0);
    test_support::Settle();
    EXPECT_TRUE(m_grid.m_wndContentExpand.IsShown());
    EXPECT_EQ(CPoint(1, 2), CPoint(m_grid.GetHoverInfo().m_nColNo, m_grid.GetHoverInfo().m_nRowNo));
    // Off the grid the hover ends and the popup goes.
    test_support::MoveToClient(m_parent, CPoint(690, 450));
    m_grid.PostMessage(WM_TIMER, m_grid.m_nTimerIdExpand, 0);
    test_support::Settle();
    EXPECT_FALSE(m_grid.m_wndContentExpand.IsShown());
}

// Both cells ask for a delay, but the tip hit follows the pointer: the delay that ends applies to
// row 3 and not to the cut text passed over first.
TEST_F(GridHoverTipTest, MovingToAnotherCellFirstRestartsTheDelay)
{
    test_support::MoveToClient(m_grid, TextCentre(1, 2));
    test_support::MoveToClient(m_grid, TextCentre(1, 3));
    EXPECT_EQ(m_grid.m_vecScheduled, (std::vector<CPoint>{CPoint(1, 2), CPoint(1, 3)}));
    EXPECT_EQ(CPoint(1, 3), CPoint(m_grid.m_htTip.m_nColNo, m_grid.m_htTip.m_nRowNo));
    // The delay ends over the short text: nothing to expand.
    PostDelayOver();
    EXPECT_FALSE(m_grid.m_wndContentExpand.IsShown());
    // The hover itself goes on although nothing was expanded; contrast the Ctrl case, which ends
    // it.
    EXPECT_EQ(CPoint(1, 3), CPoint(m_grid.GetHoverInfo().m_nColNo, m_grid.GetHoverInfo().m_nRowNo));
}

TEST_F(GridHoverTipTest, CtrlHeldWhenTheDelayEndsEndsTheHover)
{
    test_support::MoveToClient(m_grid, TextCentre(1, 2));
    // Makes sure that there is a hover to end; otherwise the last check would hold from the start.
    ASSERT_FALSE(m_grid.GetHoverInfo().HitsNoItem());
    test_support::KeyEvent(VK_CONTROL, false);
    test_support::Settle();
    PostDelayOver();
    // Ctrl goes up again before the checks, because its state is shared by the whole session and
    // would turn later keys and clicks into Ctrl combinations.
    test_support::KeyEvent(VK_CONTROL, true);
    test_support::Settle();
    EXPECT_FALSE(m_grid.m_wndContentExpand.IsShown());
    EXPECT_TRUE(m_grid.GetHoverInfo().HitsNoItem());
}

TEST_F(GridHoverTipTest, ACornerShowsNothingAndAHeaderTipGoesToTheToolTip)
{
    CRect rcItem, rcCorner, rcHeader;
    // Column and row type both -1 address the corner where the header row and the left outer
    // column meet.
    ASSERT_TRUE(m_grid.GetCellRect(0, 0, -1, -1, &rcItem, &rcCorner));
    ASSERT_FALSE(rcCorner.IsRectEmpty());
    test_support::MoveToClient(m_grid, rcCorner.CenterPoint());
    EXPECT_TRUE(m_grid.m_vecScheduled.empty());
    EXPECT_EQ(0, m_grid.m_nTipsShown);
    // The top header has its expansion bit: the delay starts. Without it,
    // the tip bit shows the tip; with the cell-tip style 0 it is the tool
    // tip control's.
    m_grid.ModifyItemWndStyleEx(0, GBX_EXPAND_TOP, false);
    m_grid.m_nCellTipStyle = 0;
    m_grid.m_bSupplyTip = true;
    m_grid.m_strTip = "Coluna";
    ASSERT_TRUE(m_grid.GetCellRect(2, 0, 0, -1, &rcItem, &rcHeader));
    test_support::MoveToClient(m_grid, rcHeader.CenterPoint());
    // The tip is shown directly on the move: one is counted and no delay was scheduled.
    EXPECT_TRUE(m_grid.m_vecScheduled.empty());
    EXPECT_EQ(1, m_grid.m_nTipsShown);
    ASSERT_NE(nullptr, m_grid.m_wndToolTip.GetSafeHwnd());
    EXPECT_EQ(1, m_grid.m_wndToolTip.GetToolCount());
    // Leaving the grid removes the tool.
    test_support::MoveToClient(m_parent, CPoint(690, 450));
    EXPECT_EQ(0, m_grid.m_wndToolTip.GetToolCount());
}

TEST_F(GridHoverTipTest, WithACellTipStyleTheSharedTipWindowShowsOverTheCell)
{
    m_grid.ModifyItemWndStyleEx(0, GBX_EXPAND_TOP, false);
    m_grid.m_bSupplyTip = true;
    m_grid.m_strTip = "Coluna";
    // The other of the two ways to show a tip: the style is left at the test grid's own value,
    // which must not be 0, or the tool tip control would be used as in the test before.
    ASSERT_NE(0, m_grid.m_nCellTipStyle);
    CRect rcItem, rcHeader;
    ASSERT_TRUE(m_grid.GetCellRect(2, 0, 0, -1, &rcItem, &rcHeader));
    test_support::MoveToClient(m_grid, rcHeader.CenterPoint());
    EXPECT_EQ(1, m_grid.m_nTipsShown);
    CExtPopupMenuTipWnd* pShared = m_grid.GetSharedTipWindow();
    ASSERT_NE(nullptr, pShared);
    CRect rcScreen = rcHeader;
    m_grid.ClientToScreen(&rcScreen);
    // The shared window works in screen coordinates and points at the whole header cell, not at
    // the pointer.
    EXPECT_EQ(rcScreen, pShared->GetTargetRect());
    EXPECT_EQ(CString("Coluna"), pShared->GetText());
    EXPECT_EQ(m_grid.m_nCellTipStyle, pShared->GetTipStyle());
    // The tool tip control is not used.
    EXPECT_EQ(0, m_grid.m_wndToolTip.GetToolCount());
}

TEST_F(GridHoverTipTest, AnOpenPopupMenuSuspendsTheHoverUntilItCloses)
{
    test_support::MoveToClient(m_grid, TextCentre(1, 3));
    // A hover over row 3 has to exist first, so that the test can show it staying unchanged while
    // the menu is open.
    ASSERT_EQ(CPoint(1, 3), CPoint(m_grid.GetHoverInfo().m_nColNo, m_grid.GetHoverInfo().m_nRowNo));
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->InitPopupMenu(m_parent));
    ASSERT_TRUE(pMenu->ItemInsertSpecial(100, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), m_parent));
    CPoint ptMenu(600, 400);
    ::ClientToScreen(m_parent, &ptMenu);
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, ptMenu.x, ptMenu.y));
    // TrackPopupMenu has returned with the menu still open, so the test can go on sending messages
    // to the grid in the meantime.
    ASSERT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    // A move over the cut text while the menu is open, and the retry timer
    // while it still is: nothing follows.
    const CExtGridHitTestInfo htBefore = m_grid.GetHoverInfo();
    const size_t nScheduled = m_grid.m_vecScheduled.size();
    const CPoint ptCut = TextCentre(1, 2);
    // Sent and not posted, so both messages have been handled when the calls return and the checks
    // need no pumping. The coordinates travel in the message; the real pointer does not move yet.
    m_grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptCut.x, ptCut.y));
    m_grid.SendMessage(WM_TIMER, m_grid.m_nTimerIdHover, 0);
    EXPECT_TRUE(htBefore.IsEqual(m_grid.GetHoverInfo()));
    EXPECT_EQ(nScheduled, m_grid.m_vecScheduled.size());
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
    ASSERT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    // Forgets the delay from the first move, so the record checked at the end holds only what the
    // retry brings.
    m_grid.m_vecScheduled.clear();
    // The retry after the menu: the hover taken again where the mouse is.
    CPoint ptScreen = ptCut;
    m_grid.ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    // No mouse move is sent this time: the retry timer alone makes the grid look up the pointer's
    // place and take the hover at row 2 of column 1.
    m_grid.SendMessage(WM_TIMER, m_grid.m_nTimerIdHover, 0);
    EXPECT_EQ(CPoint(1, 2), CPoint(m_grid.GetHoverInfo().m_nColNo, m_grid.GetHoverInfo().m_nRowNo));
    EXPECT_EQ(m_grid.m_vecScheduled, (std::vector<CPoint>{CPoint(1, 2)}));
}

// The offered rectangle sticks out of the client area on the left, right and bottom. Only an inner
// cell that exists, is visible and allows in-place editing gets it cut back; in the other cases it
// is returned untouched.
TEST_F(CellInputTest, TheEditorRectangleIsClampedToTheClientForInnerCellsOnly)
{
    CRect rcClient;
    m_grid.GetClientRect(&rcClient);
    // For a client area of 640 x 400 this is (-10, 380, 700, 420), and the clamped form below is
    // (0, 380, 640, 400). The top already lies inside and stays.
    const CRect rcOut(-10, rcClient.bottom - 20, rcClient.right + 60, rcClient.bottom + 20);
    const CRect rcClamped(0, rcClient.bottom - 20, rcClient.right, rcClient.bottom);
    struct Row
    {
        const char* pszName;
        // The grid has columns and rows 0 to 3, so 3 is the last valid index and 4 the first one
        // past the count. The header cases differ from the inner ones in their types.
        LONG nColumn, nRow;
        INT nColType, nRowType;
        DWORD dwStyle, dwStyleEx;
        bool bClamped;
    } rows[] = {
        {"inner cell", 1, 2, 0, 0, 0, 0, true},
        {"last inner cell", 3, 3, 0, 0, 0, 0, true},
        {"top header cell", 1, 0, 0, -1, 0, 0, false},
        {"left header cell", 0, 2, -1, 0, 0, 0, false},
        {"a column past the count", 4, 2, 0, 0, 0, 0, false},
        {"a row past the count", 1, 4, 0, 0, 0, 0, false},
        {"no in-place editing", 1, 2, 0, 0, EGCS_NO_INPLACE_CONTROL, 0, false},
        {"invisible", 1, 2, 0, 0, 0, EGCSEX_INVISIBLE, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // A fresh cell that does not belong to the grid, so the result depends on the passed
        // position, the passed types and the two style words of the row.
        CExtGridCellString cell;
        cell.ModifyStyle(row.dwStyle);
        cell.ModifyStyleEx(row.dwStyleEx);
        // In and out: the cell starts from the proposed rectangle and changes it in place, so the
        // untouched cases must give back exactly rcOut.
        RECT rcEditor = rcOut;
        cell.AdjustEditorRect(&m_grid, row.nColumn, row.nRow, row.nColumn, row.nRow, row.nColType, row.nRowType, rcOut,
                              rcOut, rcEditor);
        EXPECT_EQ(CRect(rcEditor), row.bClamped ? rcClamped : rcOut);
    }
}

} // namespace
