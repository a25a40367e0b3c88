// The grid base window and the keyboard, by real key input: the navigation
// keys per selection mode and modifier class (focus, last range and the
// scroll messages the grid sends itself), joined blocks, the page at its
// edge, keys during mouse tracking, Tab to the parent, the accelerator keys
// and the edit commands' enabled state.
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/page_keys_check.h"
#include "tests/toolkit/grid/test_grid_wnd.h"
#include "toolkit/grid/grid_wnd.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::TestWindow;

constexpr DWORD kKeysGridStyle =
    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS;

// Presses a key with modifiers. Held: the modifiers stay down until the
// grid has taken the key. A burst: modifiers down, key down and up,
// modifiers up, then the wait for delivery, as a quick typist or a busy
// program gives them; the grid must read the modifiers as they were when
// the key was typed.
void PressKey(WORD vk, const std::vector<WORD>& mods = {}, bool bBurst = false)
{
    using namespace test_support;
    for (WORD m : mods)
        KeyEvent(m, false);
    KeyEvent(vk, false);
    KeyEvent(vk, true);
    if (!bBurst)
        Settle();
    for (WORD m : mods)
        KeyEvent(m, true);
    Settle();
}

// A grid of 30 x 40 cells of 50 x 20 in a 300 x 210 client: columns 0-5
// and rows 0-9 whole, row 10 cut.
class GridKeysTest : public ::testing::Test
{
protected:
    void SetUp() override { m_parent.ShowAndPaint(); }
    void TearDown() override
    {
        if (m_pGrid && m_pGrid->GetSafeHwnd() != nullptr)
        {
            m_recorder.Unsubclass(m_pGrid->GetSafeHwnd());
            m_pGrid->DestroyWindow();
        }
    }
    CTestGridWnd& MakeGrid(DWORD dwStyle)
    {
        if (m_pGrid && m_pGrid->GetSafeHwnd() != nullptr)
        {
            m_recorder.Unsubclass(m_pGrid->GetSafeHwnd());
            m_pGrid->DestroyWindow();
        }
        m_pGrid = std::make_unique<CTestGridWnd>();
        CTestGridWnd& grid = *m_pGrid;
        EXPECT_TRUE(grid.CreateIn(m_parent, kKeysGridStyle | dwStyle, 300, 210));
        grid.SetDefaultColumnWidth(50, false);
        grid.SetDefaultRowHeight(20, false);
        grid.SetInnerColumnCount(30, false);
        grid.SetInnerRowCount(40, true);
        grid.SetFocus();
        test_support::Settle();
        m_recorder.Clear();
        m_recorder.SetFilter(
            MessageRecorder::OnlyMessages({WM_HSCROLL, WM_VSCROLL, WM_CANCELMODE}, {grid.GetSafeHwnd()}));
        EXPECT_TRUE(m_recorder.Subclass(grid.GetSafeHwnd()));
        return grid;
    }
    CRect LastRange()
    {
        const int n = m_pGrid->GetSelectionRangeCount();
        return n > 0 ? m_pGrid->GetSelectionRange(false, n - 1) : CRect(-1, -1, -1, -1);
    }

    TestWindow m_parent{400, 300};
    std::unique_ptr<CTestGridWnd> m_pGrid;
    MessageRecorder m_recorder;
};

struct KeyCase
{
    const char* name;
    DWORD dwStyle;
    CPoint ptStart; // focus set, selecting, before the key; (-1, -1): none
    WORD vk;
    std::vector<WORD> mods;
    CPoint ptFocus;
    CRect rcLast; // (-1, -1, -1, -1): no selection
    std::vector<ExpectedMessage> scrolls;
};

ExpectedMessage Scroll(UINT message, UINT nCode)
{
    return ExpectedMessage(message, test_support::msgWParam, MAKEWPARAM(nCode, 0));
}

TEST_F(GridKeysTest, KeyMatrixBySelectionModeAndModifiers)
{
    const CPoint none(-1, -1);
    const CRect noRange(-1, -1, -1, -1);
    const DWORD cells = GBS_FOCUS_UNIT_CELLS, rows = GBS_FOCUS_UNIT_ROWS, columns = GBS_FOCUS_UNIT_COLUMNS;
    const std::vector<KeyCase> cases = {
        // No selection mode: the keys only scroll.
        {"none Right", 0, none, VK_RIGHT, {}, none, noRange, {Scroll(WM_HSCROLL, SB_LINERIGHT)}},
        {"none Down", 0, none, VK_DOWN, {}, none, noRange, {Scroll(WM_VSCROLL, SB_LINEDOWN)}},
        {"none PageDown", 0, none, VK_NEXT, {}, none, noRange, {Scroll(WM_VSCROLL, SB_PAGEDOWN)}},
        {"none Shift+PageDown", 0, none, VK_NEXT, {VK_SHIFT}, none, noRange, {Scroll(WM_HSCROLL, SB_PAGERIGHT)}},
        {"none Ctrl+PageDown", 0, none, VK_NEXT, {VK_CONTROL}, none, noRange, {}},
        {"none Ctrl+End", 0, none, VK_END, {VK_CONTROL}, none, noRange, {Scroll(WM_VSCROLL, SB_BOTTOM)}},
        {"none Home", 0, none, VK_HOME, {}, none, noRange, {Scroll(WM_HSCROLL, SB_LEFT)}},
        // Cells.
        {"cells Right", cells, {2, 2}, VK_RIGHT, {}, {3, 2}, {3, 2, 3, 2}, {}},
        {"cells Left at column 0", cells, {0, 2}, VK_LEFT, {}, {0, 2}, {0, 2, 0, 2}, {}},
        {"cells Shift+Right without 0x8000", cells, {2, 2}, VK_RIGHT, {VK_SHIFT}, {2, 2}, {2, 2, 2, 2}, {}},
        {"cells Shift+Right with 0x8000",
         cells | GBS_MULTI_COLUMN_RANGES,
         {2, 2},
         VK_RIGHT,
         {VK_SHIFT},
         {3, 2},
         {2, 2, 3, 2},
         {}},
        {"cells Ctrl+Right",
         cells,
         {2, 2},
         VK_RIGHT,
         {VK_CONTROL},
         {2, 2},
         {2, 2, 2, 2},
         {Scroll(WM_HSCROLL, SB_LINERIGHT)}},
        {"cells Ctrl+Shift+Down",
         cells | GBS_MULTI_ROW_RANGES,
         {2, 2},
         VK_DOWN,
         {VK_CONTROL, VK_SHIFT},
         {2, 2},
         {2, 2, 2, 2},
         {}},
        {"cells Down", cells, {2, 2}, VK_DOWN, {}, {2, 3}, {2, 3, 2, 3}, {}},
        {"cells Shift+Down with 0x800",
         cells | GBS_MULTI_ROW_RANGES,
         {2, 2},
         VK_DOWN,
         {VK_SHIFT},
         {2, 3},
         {2, 2, 2, 3},
         {}},
        {"cells PageDown inside the page", cells, {2, 2}, VK_NEXT, {}, {2, 9}, {2, 9, 2, 9}, {}},
        {"cells PageUp", cells, {2, 5}, VK_PRIOR, {}, {2, 0}, {2, 0, 2, 0}, {}},
        {"cells Ctrl+PageDown", cells, {2, 2}, VK_NEXT, {VK_CONTROL}, {2, 39}, {2, 39, 2, 39}, {}},
        {"cells Shift+PageDown with 0x800",
         cells | GBS_MULTI_ROW_RANGES,
         {2, 2},
         VK_NEXT,
         {VK_SHIFT},
         {2, 9},
         {2, 2, 2, 9},
         {}},
        {"cells Ctrl+Home scrolls only",
         cells,
         {2, 5},
         VK_HOME,
         {VK_CONTROL},
         {2, 5},
         {2, 5, 2, 5},
         {Scroll(WM_VSCROLL, SB_TOP)}},
        {"cells End", cells, {2, 2}, VK_END, {}, {29, 2}, {29, 2, 29, 2}, {}},
        {"cells Shift+End with 0x8000",
         cells | GBS_MULTI_COLUMN_RANGES,
         {2, 2},
         VK_END,
         {VK_SHIFT},
         {29, 2},
         {2, 2, 29, 2},
         {}},
        // Whole rows.
        {"rows Left", rows, {0, 4}, VK_LEFT, {}, {0, 4}, {0, 4, 29, 4}, {Scroll(WM_HSCROLL, SB_LINELEFT)}},
        {"rows Down", rows, {0, 4}, VK_DOWN, {}, {0, 5}, {0, 5, 29, 5}, {}},
        {"rows Home goes to row 0", rows, {0, 4}, VK_HOME, {}, {0, 0}, {0, 0, 29, 0}, {}},
        {"rows Ctrl+End", rows, {0, 4}, VK_END, {VK_CONTROL}, {0, 4}, {0, 4, 29, 4}, {Scroll(WM_HSCROLL, SB_RIGHT)}},
        {"rows PageDown", rows, {0, 2}, VK_NEXT, {}, {0, 9}, {0, 9, 29, 9}, {}},
        // Whole columns.
        {"columns Up", columns, {2, 0}, VK_UP, {}, {2, 0}, {2, 0, 2, 39}, {Scroll(WM_VSCROLL, SB_LINEUP)}},
        {"columns Right", columns, {2, 0}, VK_RIGHT, {}, {3, 0}, {3, 0, 3, 39}, {}},
        {"columns PageDown", columns, {2, 0}, VK_NEXT, {}, {2, 0}, {2, 0, 2, 39}, {Scroll(WM_VSCROLL, SB_PAGEDOWN)}},
        {"columns Shift+PageDown",
         columns,
         {2, 0},
         VK_NEXT,
         {VK_SHIFT},
         {2, 0},
         {2, 0, 2, 39},
         {Scroll(WM_VSCROLL, SB_PAGEDOWN)}},
        {"columns End", columns, {2, 0}, VK_END, {}, {29, 0}, {29, 0, 29, 39}, {}},
    };
    for (bool bBurst : {false, true})
        for (const KeyCase& c : cases)
        {
            if (bBurst && c.mods.empty())
                continue; // nothing held: the same press
            SCOPED_TRACE(std::string(c.name) + (bBurst ? " (burst)" : " (held)"));
            CTestGridWnd& grid = MakeGrid(c.dwStyle);
            if (c.ptStart.x >= 0)
                grid.SetFocusCell(c.ptStart, true, true, true, false);
            m_recorder.Clear();
            PressKey(c.vk, c.mods, bBurst);
            EXPECT_EQ(grid.GetFocusCell(), c.ptFocus);
            EXPECT_EQ(LastRange(), c.rcLast);
            EXPECT_TRUE(m_recorder.Matches(c.scrolls)) << m_recorder.Dump();
        }
}

// Rows in the virtual mode: the grid's rows are a window on data that the
// grid scrolls by sending itself scroll messages; rows at or past the data's
// end stop the walk, and the focus stays where there is data.
TEST_F(GridKeysTest, VirtualRowsStopAtTheDataEdgeAndScrollForMore)
{
    const CPoint none(-1, -1);
    struct VirtualCase
    {
        const char* name;
        CPoint ptStart;
        WORD vk;
        int nEndRow; // -1: data everywhere
        bool bMoreBackward, bMoreForward;
        CPoint ptFocus;
        std::vector<ExpectedMessage> scrolls;
    };
    // Rows 0-9 whole, row 10 cut: the walk's last row is 10.
    const std::vector<VirtualCase> cases = {
        {"Down inside the data", {2, 2}, VK_DOWN, 5, false, false, {2, 3}, {}},
        {"Down at the data's end", {2, 4}, VK_DOWN, 5, false, false, {2, 4}, {}},
        {"Down at the data's end with more after it",
         {2, 4},
         VK_DOWN,
         5,
         false,
         true,
         {2, 4},
         {Scroll(WM_VSCROLL, SB_LINEDOWN)}},
        {"Up at row 0 scrolls back", {2, 0}, VK_UP, -1, true, true, {2, 0}, {Scroll(WM_VSCROLL, SB_LINEUP)}},
        {"Down onto the cut row scrolls instead",
         {2, 9},
         VK_DOWN,
         -1,
         true,
         true,
         {2, 9},
         {Scroll(WM_VSCROLL, SB_LINEDOWN)}},
        {"Page Down walks back to the data", {2, 1}, VK_NEXT, 5, true, true, {2, 4}, {}},
        {"Page Down without data loses the focus", {2, 0}, VK_NEXT, 0, true, true, none, {}},
    };
    for (const VirtualCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
        grid.SetScrollModeV(CExtScrollItemWnd::SCROLL_MODE_VIRTUAL, false);
        grid.m_nVirtualRows = 40;
        grid.m_nEndRow = c.nEndRow;
        grid.m_bMoreBackward = c.bMoreBackward;
        grid.m_bMoreForward = c.bMoreForward;
        grid.SetFocusCell(c.ptStart, false, false, true, false);
        m_recorder.Clear();
        PressKey(c.vk);
        EXPECT_EQ(grid.GetFocusCell(), c.ptFocus);
        EXPECT_TRUE(m_recorder.Matches(c.scrolls)) << m_recorder.Dump();
    }
}

// With no data before or after the window, the focus is brought back onto
// the data and off a cut last row.
TEST_F(GridKeysTest, TheFocusIsKeptInTheVirtualData)
{
    struct KeepCase
    {
        const char* name;
        CPoint ptStart;
        int nEndRow;
        bool bMoreForward;
        CPoint ptFocus;
    };
    const std::vector<KeepCase> cases = {
        {"past the data's end", {2, 8}, 5, false, {2, 4}},
        {"on the cut row", {2, 10}, -1, false, {2, 9}},
        {"more data after the window", {2, 8}, 5, true, {2, 8}},
        {"inside the data", {2, 3}, 5, false, {2, 3}},
    };
    for (const KeepCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
        grid.SetScrollModeV(CExtScrollItemWnd::SCROLL_MODE_VIRTUAL, false);
        grid.m_nVirtualRows = 40;
        grid.m_nEndRow = c.nEndRow;
        grid.m_bMoreForward = c.bMoreForward;
        grid.SetFocusCell(c.ptStart, false, false, true, false);
        grid.KeepFocusInVirtualData(false);
        EXPECT_EQ(grid.GetFocusCell(), c.ptFocus);
    }
}

TEST_F(GridKeysTest, AJoinedBlockIsStepsOverAndLandsOnItsOrigin)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    // Columns 3 to 5 of row 2 joined.
    grid.m_fnJoinSpan = [](int nColumn, int nRow) {
        if (nRow == 2 && nColumn >= 3 && nColumn <= 5)
            return nColumn == 3 ? CSize(3, 1) : CSize(3 - nColumn, 1);
        return CSize(1, 1);
    };
    grid.SetFocusCell(CPoint(3, 2), true, true, true, false);
    PressKey(VK_RIGHT);
    EXPECT_EQ(grid.GetFocusCell(), CPoint(6, 2));
    PressKey(VK_LEFT);
    EXPECT_EQ(grid.GetFocusCell(), CPoint(3, 2));
    EXPECT_EQ(LastRange(), CRect(3, 2, 3, 2));
    PressKey(VK_LEFT);
    EXPECT_EQ(grid.GetFocusCell(), CPoint(2, 2));
}

TEST_F(GridKeysTest, PageDownOnTheLastWholeRowScrollsAPageFirst)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    grid.SetFocusCell(CPoint(2, 9), true, true, true, false);
    m_recorder.Clear();
    PressKey(VK_NEXT);
    EXPECT_TRUE(m_recorder.Matches({Scroll(WM_VSCROLL, SB_PAGEDOWN)})) << m_recorder.Dump();
    int nFirst = 0, nLast = 0, nStart = 0;
    grid.CalcScrolledRowRange(nFirst, nLast, nStart);
    EXPECT_GT(nFirst, 0);
    // The new last whole row: ten whole rows, the eleventh cut.
    EXPECT_EQ(grid.GetFocusCell(), CPoint(2, nFirst + 9));
    EXPECT_EQ(LastRange(), CRect(2, nFirst + 9, 2, nFirst + 9));
}

// Page Down from the top and Page Up from row 143, five presses each, on
// 1,000 rows of 20 px: the page is the rows the user sees, in both scroll
// modes, with an area of a whole number of rows (420 px) and not (430 px).
TEST_F(GridKeysTest, PageKeysMoveByThePageTheUserSees)
{
    for (int nMode : {CExtScrollItemWnd::SCROLL_MODE_PIXELS, CExtScrollItemWnd::SCROLL_MODE_ITEMS})
        for (int nHeight : {420, 430})
            for (WORD vk : {WORD(VK_NEXT), WORD(VK_PRIOR)})
            {
                SCOPED_TRACE(std::string(nMode == CExtScrollItemWnd::SCROLL_MODE_PIXELS ? "pixels" : "items") +
                             " area " + std::to_string(nHeight) + (vk == VK_NEXT ? " Page Down" : " Page Up"));
                m_pGrid.reset(new CTestGridWnd);
                CTestGridWnd& grid = *m_pGrid;
                ASSERT_TRUE(grid.CreateIn(m_parent, kKeysGridStyle | GBS_FOCUS_UNIT_CELLS, 300, nHeight));
                grid.SetScrollModeV(nMode, false);
                grid.SetDefaultColumnWidth(50, false);
                grid.SetDefaultRowHeight(20, false);
                grid.SetInnerColumnCount(3, false);
                grid.SetInnerRowCount(1000, true);
                ASSERT_EQ(21, grid_page_keys::WholeRowsOfArea(grid, 20));
                grid.SetFocusCell(CPoint(1, vk == VK_NEXT ? 0 : 143), true, true, true, false);
                grid.SetFocus();
                test_support::Settle();
                const std::vector<int> vecRows = grid_page_keys::PressPagesAndCheck(grid, vk, 5, 20);
                if (vk == VK_NEXT)
                {
                    EXPECT_EQ(20, vecRows[0]);
                }
                grid.DestroyWindow();
            }
}

TEST_F(GridKeysTest, AKeyDuringTrackingEndsItOrIsIgnoredWhileADragIsPending)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    grid.SetFocusCell(CPoint(2, 2), true, true, true, false);
    // A column being resized: the key ends it and does nothing else.
    grid.SetTrackingMode(8);
    m_recorder.Clear();
    PressKey(VK_RIGHT);
    EXPECT_TRUE(m_recorder.Matches({ExpectedMessage(WM_CANCELMODE)})) << m_recorder.Dump();
    EXPECT_EQ(grid.GetTrackingMode(), 0);
    EXPECT_EQ(grid.GetFocusCell(), CPoint(2, 2));
    // A press that may become a drag: the key is ignored.
    grid.SetTrackingMode(10);
    m_recorder.Clear();
    PressKey(VK_RIGHT);
    EXPECT_TRUE(m_recorder.Matches({})) << m_recorder.Dump();
    EXPECT_EQ(grid.GetTrackingMode(), 10);
    EXPECT_EQ(grid.GetFocusCell(), CPoint(2, 2));
    grid.SetTrackingMode(0);
}

TEST_F(GridKeysTest, TabGoesToTheParentsDialogNavigation)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    EXPECT_EQ(grid.SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS | DLGC_WANTALLKEYS));
    MessageRecorder parent;
    parent.SetFilter(MessageRecorder::OnlyMessages({WM_NEXTDLGCTL}));
    ASSERT_TRUE(parent.Subclass(m_parent.hwnd()));
    PressKey(VK_TAB);
    PressKey(VK_TAB, {VK_SHIFT});
    PressKey(VK_TAB, {VK_SHIFT}, true);
    EXPECT_TRUE(
        parent.Matches({ExpectedMessage(WM_NEXTDLGCTL, test_support::msgWParam | test_support::msgLParam, 0, 0),
                        ExpectedMessage(WM_NEXTDLGCTL, test_support::msgWParam | test_support::msgLParam, 1, 0),
                        ExpectedMessage(WM_NEXTDLGCTL, test_support::msgWParam | test_support::msgLParam, 1, 0)}))
        << parent.Dump();
    parent.Unsubclass(m_parent.hwnd());
}

struct AccelCase
{
    DWORD dwMask;
    WORD vk;
    std::vector<WORD> mods;
    std::vector<DWORD> run;
};

TEST_F(GridKeysTest, AcceleratorKeysRunOnlyEnabledCommands)
{
    const std::vector<AccelCase> cases = {
        {0, 'A', {VK_CONTROL}, {}},
        {GBC_SELECT_ALL, 'A', {VK_CONTROL}, {GBC_SELECT_ALL}},
        {GBC_SELECT_ALL, 'A', {VK_CONTROL, VK_SHIFT}, {}},
        {GBC_COPY, 'C', {VK_CONTROL}, {GBC_COPY}},
        {GBC_COPY, VK_INSERT, {VK_CONTROL}, {GBC_COPY}},
        {GBC_COPY, 'C', {VK_CONTROL, VK_SHIFT}, {}},
        {GBC_COPY, 'V', {VK_CONTROL}, {}},
        {GBC_CUT, 'X', {VK_CONTROL}, {GBC_CUT}},
        {GBC_CUT, VK_DELETE, {VK_SHIFT}, {GBC_CUT}},
        {GBC_PASTE, VK_INSERT, {VK_SHIFT}, {GBC_PASTE}},
        {GBC_CLEAR, VK_DELETE, {}, {GBC_CLEAR}},
        {GBC_CLEAR, VK_DELETE, {VK_MENU}, {}},
        {GBC_UNDO | GBC_REDO, 'Z', {VK_CONTROL}, {GBC_UNDO}},
        {GBC_UNDO | GBC_REDO, 'Y', {VK_CONTROL}, {GBC_REDO}},
        {GBC_FIND | GBC_REPLACE | GBC_GO_TO, 'H', {VK_CONTROL}, {GBC_REPLACE}},
        {GBC_FIND | GBC_REPLACE | GBC_GO_TO, 'G', {VK_CONTROL}, {GBC_GO_TO}},
        {GBC_REAPPLY_SCROLL, 'R', {VK_CONTROL}, {GBC_REAPPLY_SCROLL}},
    };
    for (bool bBurst : {false, true})
        for (const AccelCase& c : cases)
        {
            if (bBurst && c.mods.empty())
                continue; // nothing held: the same press
            SCOPED_TRACE(std::to_string(c.dwMask) + " key " + std::to_string(c.vk) + (bBurst ? " (burst)" : " (held)"));
            CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
            grid.SetFocusCell(CPoint(2, 2), true, true, true, false);
            grid.SetEnabledCommands(c.dwMask);
            PressKey(c.vk, c.mods, bBurst);
            EXPECT_EQ(grid.m_vecCommandsRun, c.run);
            if (c.run == std::vector<DWORD>{GBC_SELECT_ALL})
            {
                EXPECT_EQ(grid.GetSelectionRangeCount(), 1);
                EXPECT_EQ(LastRange(), CRect(0, 0, 29, 39));
            }
        }
}

class RecordingCmdUI : public CCmdUI
{
public:
    int m_nEnabled = -1;
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
};

TEST_F(GridKeysTest, CommandStatesAndFocusMoves)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    const auto state = [&grid](DWORD dwCommand) {
        RecordingCmdUI ui;
        EXPECT_TRUE(grid.ExecuteAccelCommand(dwCommand, &ui, true));
        return ui.m_nEnabled;
    };
    // No focus: the moves are disabled and do nothing.
    EXPECT_EQ(state(GBC_FOCUS_NEXT_COLUMN), 0);
    EXPECT_TRUE(grid.ExecuteAccelCommand(GBC_FOCUS_NEXT_COLUMN, nullptr, true));
    EXPECT_EQ(grid.GetFocusCell(), CPoint(-1, -1));
    grid.SetFocusCell(CPoint(29, 3), true, true, true, false);
    EXPECT_EQ(state(GBC_FOCUS_NEXT_COLUMN), 0);
    EXPECT_EQ(state(GBC_FOCUS_PREVIOUS_COLUMN), 1);
    EXPECT_EQ(state(GBC_FOCUS_NEXT_ROW), 1);
    EXPECT_EQ(state(GBC_SELECT_ALL), 1);
    EXPECT_EQ(state(GBC_REAPPLY_SCROLL), 1);
    for (DWORD dwCommand : {GBC_COPY, GBC_CUT, GBC_PASTE, GBC_CLEAR, GBC_UNDO, GBC_DRAG_CACHE_COPY, DWORD(0x20000)})
        EXPECT_EQ(state(dwCommand), 0) << dwCommand;
    // The copy is not the base's work: executing answers false.
    EXPECT_FALSE(grid.ExecuteAccelCommand(GBC_COPY, nullptr, true));
    // The last column: the move leaves the focus.
    EXPECT_TRUE(grid.ExecuteAccelCommand(GBC_FOCUS_NEXT_COLUMN, nullptr, true));
    EXPECT_EQ(grid.GetFocusCell(), CPoint(29, 3));
    // A move selects the new cell; from the editor it opens the editor
    // again unless the mask says otherwise.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, grid.GetSafeHwnd(), nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(hEdit, nullptr);
    grid.SetEditor(hEdit);
    ::SetFocus(hEdit);
    EXPECT_TRUE(grid.ExecuteAccelCommand(GBC_FOCUS_PREVIOUS_COLUMN, nullptr, true));
    EXPECT_EQ(grid.GetFocusCell(), CPoint(28, 3));
    EXPECT_EQ(LastRange(), CRect(28, 3, 28, 3));
    EXPECT_FALSE(::IsWindow(hEdit)); // the cancel mode closed it
    ASSERT_EQ(grid.m_vecEditsBegun.size(), 1u);
    EXPECT_EQ(grid.m_vecEditsBegun[0], CPoint(28, 3));

    hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, grid.GetSafeHwnd(), nullptr, nullptr,
                              nullptr);
    grid.SetEditor(hEdit);
    ::SetFocus(hEdit);
    grid.SetEnabledCommands(GBC_KEEP_EDITOR_CLOSED);
    EXPECT_TRUE(grid.ExecuteAccelCommand(GBC_FOCUS_NEXT_ROW, nullptr, true));
    EXPECT_EQ(grid.GetFocusCell(), CPoint(28, 4));
    EXPECT_EQ(grid.m_vecEditsBegun.size(), 1u);

    // Select all needs no virtual direction.
    grid.SetScrollModeV(CExtScrollItemWnd::SCROLL_MODE_VIRTUAL);
    EXPECT_EQ(state(GBC_SELECT_ALL), 0);
}

TEST_F(GridKeysTest, EditMessagesAndCommandIdsReachOnlyEnabledCommands)
{
    CTestGridWnd& grid = MakeGrid(GBS_FOCUS_UNIT_CELLS);
    grid.m_bCommandsSucceed = true;
    // Mask 0: the messages go on to the default procedure.
    EXPECT_EQ(grid.SendMessage(WM_UNDO), 0);
    grid.SendMessage(WM_COPY);
    EXPECT_TRUE(grid.m_vecCommandsRun.empty());
    grid.SetEnabledCommands(GBC_UNDO | GBC_COPY);
    EXPECT_EQ(grid.SendMessage(WM_UNDO), 1);
    EXPECT_EQ(grid.SendMessage(WM_COPY), 0);
    EXPECT_EQ(grid.m_vecCommandsRun, (std::vector<DWORD>{GBC_UNDO, GBC_COPY}));

    // The framework's copy id: an update sets the UI, a command runs.
    grid.m_vecCommandsRun.clear();
    RecordingCmdUI ui;
    EXPECT_TRUE(grid.OnCmdMsg(57634, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr));
    EXPECT_EQ(ui.m_nEnabled, 0);
    EXPECT_TRUE(grid.m_vecCommandsRun.empty());
    EXPECT_TRUE(grid.OnCmdMsg(57634, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(grid.m_vecCommandsRun, std::vector<DWORD>{GBC_COPY});
    // Not enabled: the item window's own routing, which has no handler.
    EXPECT_FALSE(grid.OnCmdMsg(57635, CN_COMMAND, nullptr, nullptr));
}

// ---- the grid window's keys ----------------------------------------------------------------------

class CKeysDataGridWnd : public CExtGridWnd
{
public:
    std::vector<CPoint> m_vecEdits;
    bool BeginInplaceEdit(int, int, int nColumn, int nRow, int, int, const RECT&, const RECT&, const RECT&, bool,
                          LPCTSTR, HWND) override
    {
        m_vecEdits.emplace_back(nColumn, nRow);
        return false;
    }
    void SetEnabledCommands(DWORD dwCommands) { m_dwEnabledCommands = dwCommands; }
};

class GridWndKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent.ShowAndPaint();
        m_grid.m_wScrollWndFlags |= CExtScrollWnd::HideScrollBars;
        ASSERT_TRUE(m_grid.Create(CWnd::FromHandle(m_parent), CRect(0, 0, 300, 200), 1,
                                  kKeysGridStyle | GBS_FOCUS_UNIT_CELLS, WS_CHILD | WS_VISIBLE));
        m_grid.InsertColumns(0, 4, false);
        m_grid.InsertRows(0, 5, true);
        m_grid.SetFocusCell(CPoint(1, 1), true, true, true, false);
        m_grid.SetFocus();
        test_support::Settle();
    }
    void TearDown() override { m_grid.DestroyWindow(); }
    // The grid's message pre-translation of a Tab key-down.
    bool PreTranslateTab()
    {
        MSG msg = {m_grid.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        return m_grid.PreTranslateMessage(&msg) != FALSE;
    }

    TestWindow m_parent{400, 300};
    CKeysDataGridWnd m_grid;
};

TEST_F(GridWndKeysTest, EnterMovesDownOrEditsAndF2Edits)
{
    // The default behaviour: Enter and F2 edit the focused cell.
    PressKey(VK_RETURN);
    PressKey(VK_F2);
    EXPECT_EQ(m_grid.m_vecEdits, (std::vector<CPoint>{CPoint(1, 1), CPoint(1, 1)}));
    // Enter moving down comes first; with Shift it is no accelerator.
    m_grid.ModifyBehaviourWord(0x10000000, 0x20000000, false);
    m_grid.m_vecEdits.clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 2));
    PressKey(VK_F2);
    PressKey(VK_RETURN, {VK_SHIFT});
    EXPECT_EQ(m_grid.m_vecEdits, std::vector<CPoint>{CPoint(1, 2)});
}

TEST_F(GridWndKeysTest, TabRunsTheEnabledPairColumnsFirst)
{
    // No pair: the key goes on (to the dialog navigation).
    EXPECT_FALSE(PreTranslateTab());
    m_grid.SetEnabledCommands(GBC_FOCUS_NEXT_COLUMN | GBC_FOCUS_PREVIOUS_COLUMN | GBC_FOCUS_NEXT_ROW);
    EXPECT_TRUE(PreTranslateTab());
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(2, 1));
    test_support::KeyEvent(VK_SHIFT, false);
    test_support::Settle();
    EXPECT_TRUE(PreTranslateTab());
    test_support::KeyEvent(VK_SHIFT, true);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 1));
    // Tab to the last column stops there.
    EXPECT_TRUE(PreTranslateTab());
    EXPECT_TRUE(PreTranslateTab());
    EXPECT_TRUE(PreTranslateTab());
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(3, 1));
    // The row pair with only its forward bit: Shift+Tab goes on.
    m_grid.SetEnabledCommands(GBC_FOCUS_NEXT_ROW);
    EXPECT_TRUE(PreTranslateTab());
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(3, 2));
    test_support::KeyEvent(VK_SHIFT, false);
    test_support::Settle();
    EXPECT_FALSE(PreTranslateTab());
    test_support::KeyEvent(VK_SHIFT, true);
    test_support::Settle();
    EXPECT_EQ(m_grid.GetFocusCell(), CPoint(3, 2));
}

} // namespace
