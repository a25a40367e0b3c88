// The grid base window as a window: the constructor's defaults and cursors,
// the default-extent setters, attaching, and its messages (hiding cancels
// the mouse modes, the activation answer, the size cache, a wheel notch
// while an editor is open).
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <vector>

namespace {

using test_support::ExpectedMessage;
using test_support::MessageRecorder;
using test_support::TestWindow;

// The grid is only constructed here and no window is created, so these are the values before a
// style or a message can change them.
TEST(GridBaseWndDefaults, TheConstructorsValues)
{
    CTestGridWnd grid;
    EXPECT_EQ(grid.m_nFocusOnClick, 1);
    EXPECT_EQ(grid.m_nModeAfterVirtualH, 2);
    EXPECT_EQ(grid.m_nModeAfterVirtualV, 2);
    EXPECT_EQ(grid.GetResizeMargins(), CRect(3, 3, 3, 3));
    // The four timer ids have to differ: SetTimer with an id already in use on a window replaces
    // the running timer.
    EXPECT_EQ(grid.m_nTimerIdHover, 654u);
    EXPECT_EQ(grid.m_nTimerIdTip, 653u);
    EXPECT_EQ(grid.m_nTimerIdExpand, 652u);
    EXPECT_EQ(grid.m_nTimerIdButtonRepeat, 651u);
    EXPECT_EQ(grid.m_nContentExpandParam, 3);
    EXPECT_EQ(grid.m_nCellTipStyle, 6);
    EXPECT_EQ(grid.m_nHotTrackTipStyle, 6);
    // A focus of (-1, -1) means that no cell has it, the only possible state with no columns and
    // rows.
    EXPECT_EQ(grid.GetFocusCell(), CPoint(-1, -1));
    EXPECT_EQ(grid.GetInnerColumnCount(), 0);
    EXPECT_EQ(grid.GetInnerRowCount(), 0);
    EXPECT_EQ(grid.GetFrozenCounts(), CRect(0, 0, 0, 0));
    EXPECT_EQ(grid.GetEnabledCommands(), 0u);
    // The default extents: the theme's scaling of 64 and 20, at least 20.
    ASSERT_NE(CExtPmHolder::GetHolder(), nullptr);
    CExtPaintManager* pPM = CExtPmHolder::GetHolder()->GetInstalled();
    ASSERT_NE(pPM, nullptr);
    // The lower limit applies after the scaling: a scaled width of 15 would become 20, while 64
    // stays 64. The second argument of UiScale is 0 for widths and 1 for heights.
    EXPECT_EQ(grid.GetDefaultColumnWidth(), std::max(pPM->UiScale(64, 0), 20));
    EXPECT_EQ(grid.GetDefaultRowHeight(), std::max(pPM->UiScale(20, 1), 20));
    EXPECT_EQ(grid.GetItemSize(), CSize(grid.GetDefaultColumnWidth(), grid.GetDefaultRowHeight()));
}

TEST(GridBaseWndDefaults, CursorsFromTheToolkitsResources)
{
    // Lives outside the inner block so that the handle values can still be tested after the grid
    // is destroyed.
    std::vector<HCURSOR> vecHeld;
    {
        CTestGridWnd grid;
        for (HCURSOR hCursor : {grid.m_hCursorArrow, grid.m_hCursorResizeColumn, grid.m_hCursorResizeRow,
                                grid.m_hCursorResizeColumnZero, grid.m_hCursorResizeRowZero})
        {
            // GetIconInfo serves as the test for a live cursor. On success it creates two bitmaps
            // that belong to the caller, hence the deletes after it.
            ICONINFO info = {};
            EXPECT_TRUE(::GetIconInfo(hCursor, &info));
            ::DeleteObject(info.hbmMask);
            ::DeleteObject(info.hbmColor);
            vecHeld.push_back(hCursor);
        }
        EXPECT_NE(grid.m_hCursorResizeRow, grid.m_hCursorResizeColumn);
        // This cursor is loaded on request, so the destructor has to free it as well as the ones
        // from the constructor.
        vecHeld.push_back(grid.GetHeaderSelectCursor(0));
    }
    // The destructor freed every handle the window held.
    for (HCURSOR hCursor : vecHeld)
    {
        ICONINFO info = {};
        EXPECT_FALSE(::GetIconInfo(hCursor, &info));
    }
    // The system's arrow itself is still there.
    ICONINFO info = {};
    // The grid's own arrow handle is gone by now while this one works, so the grid held a separate
    // cursor and not the shared system one.
    EXPECT_TRUE(::GetIconInfo(::LoadCursor(nullptr, IDC_ARROW), &info));
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);

    CTestGridWnd grid;
    // The header selection cursors come on first use, the cell-part ones
    // stay empty (the arrow shows).
    for (HCURSOR hCursor : grid.m_arrHeaderSelectCursors)
        EXPECT_EQ(hCursor, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        // The first call loads the cursor into its slot and the second returns the same handle. A
        // fresh load each time would leave the earlier handle without an owner.
        const HCURSOR hCursor = grid.GetHeaderSelectCursor(i);
        EXPECT_NE(hCursor, nullptr) << i;
        EXPECT_EQ(grid.m_arrHeaderSelectCursors[i], hCursor);
        EXPECT_EQ(grid.GetHeaderSelectCursor(i), hCursor);
    }
    for (HCURSOR hCursor : grid.m_arrCellPartCursors)
        EXPECT_EQ(hCursor, nullptr);
}

// Columns of 50 and rows of 20 in a window of 300 by 200 show 6 columns and 10 rows at a time.
// With 30 columns and 40 rows there is room to scroll both ways.
class GridBaseWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent.ShowAndPaint();
        ASSERT_TRUE(m_grid.CreateIn(m_parent,
                                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                        GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS,
                                    300, 200));
        m_grid.SetDefaultColumnWidth(50, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.SetInnerColumnCount(30, false);
        // Only this last setter asks for an update, when all extents and counts are in place.
        m_grid.SetInnerRowCount(40, true);
    }
    void TearDown() override
    {
        // The window may already be gone, if SetUp failed or if a test that destroys it stopped
        // before creating it again.
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }

    TestWindow m_parent{400, 300};
    CTestGridWnd m_grid;
};

TEST_F(GridBaseWndTest, SettingADefaultExtentToItsValueDoesNotLayOut)
{
    const int nUpdates = m_grid.m_nUpdateCalls;
    // The setters return the previous value, which is why setting 60 below still gives 50.
    EXPECT_EQ(m_grid.SetDefaultColumnWidth(50, true), 50);
    EXPECT_EQ(m_grid.SetDefaultRowHeight(20, true), 20);
    EXPECT_EQ(m_grid.m_nUpdateCalls, nUpdates);
    EXPECT_EQ(m_grid.SetDefaultColumnWidth(60, true), 50);
    // Checks for an increase and not for exactly one more, since a single change may lead to
    // several updates.
    EXPECT_GT(m_grid.m_nUpdateCalls, nUpdates);
    EXPECT_EQ(m_grid.GetDefaultColumnWidth(), 60);
}

TEST_F(GridBaseWndTest, TheScrollAreaIsCachedUntilTheSizeChanges)
{
    CRect rc;
    m_grid.GetClientRectNoBars(rc);
    EXPECT_EQ(rc, CRect(0, 0, 300, 200));
    EXPECT_EQ(m_grid.CachedClientRect(), rc);
    // SWP_NOMOVE makes the two zeros for the position meaningless; only the size changes, and with
    // it the cached rectangle becomes outdated.
    m_grid.SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    m_grid.GetClientRectNoBars(rc);
    EXPECT_EQ(rc, CRect(0, 0, 250, 150));
    // Outer rows take their place at once after a relayout.
    m_grid.SetTopOuterRowCount(1, true);
    m_grid.GetClientRectNoBars(rc);
    EXPECT_EQ(rc, CRect(0, 20, 250, 150));
}

TEST_F(GridBaseWndTest, HidingTheWindowCancelsTheMouseModes)
{
    MessageRecorder recorder;
    // Limits the record to two messages of the grid, so that painting and other traffic caused by
    // hiding does not break the match.
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_SHOWWINDOW, WM_CANCELMODE}, {m_grid.GetSafeHwnd()}));
    ASSERT_TRUE(recorder.Subclass(m_grid.GetSafeHwnd()));
    m_grid.ShowWindow(SW_HIDE);
    // The position change of a hidden window cancels once more.
    EXPECT_TRUE(
        recorder.Matches({ExpectedMessage(WM_SHOWWINDOW, test_support::msgWParam, FALSE),
                          ExpectedMessage(WM_CANCELMODE), ExpectedMessage(WM_CANCELMODE, test_support::msgOptional)}))
        << recorder.Dump();
    // The recorder is a local and goes before TearDown destroys the window, so the subclassing has
    // to be undone here.
    recorder.Unsubclass(m_grid.GetSafeHwnd());
}

TEST_F(GridBaseWndTest, CancelModeDestroysTheEditor)
{
    // A plain edit control stands in for a cell editor; the grid learns of it only through
    // SetEditor.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_grid.GetSafeHwnd(), nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(hEdit, nullptr);
    m_grid.SetEditor(hEdit);
    EXPECT_EQ(m_grid.GetActiveEditorHwnd(), hEdit);
    m_grid.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(::IsWindow(hEdit));
    // The stored handle must be cleared together with the window, because the system can give the
    // same handle value to a new window later.
    EXPECT_EQ(m_grid.GetActiveEditorHwnd(), nullptr);
}

TEST_F(GridBaseWndTest, MouseActivationAnswersTheFocusOnClickValue)
{
    // The message carries the top-level window in wParam, and the hit-test code and the mouse
    // message in lParam. The answer 1 is MA_ACTIVATE, the constructor's default for this member.
    EXPECT_EQ(m_grid.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.hwnd()),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              1);
    m_grid.m_nFocusOnClick = MA_NOACTIVATE;
    EXPECT_EQ(m_grid.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.hwnd()),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

TEST_F(GridBaseWndTest, AWheelNotchWithAnOpenEditorMovesNothing)
{
    using namespace test_support;
    // Injects a notch towards the user as real input, so it takes the normal route through the
    // message queue. SendInput returns before the message is handled, hence the Settle. The
    // negative delta is cast because mouseData is unsigned.
    auto wheel = [] {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        ::SendInput(1, &in, sizeof in);
        Settle();
    };
    CRect rcGrid;
    m_grid.GetWindowRect(&rcGrid);
    // Depending on a system setting, the wheel goes to the window under the pointer or to the one
    // with the focus. Making the grid both gives the same result either way.
    MouseMoveTo(rcGrid.CenterPoint());
    m_grid.SetFocus();
    Settle();
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_grid.GetSafeHwnd(), nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(hEdit, nullptr);
    m_grid.SetEditor(hEdit);

    MessageRecorder recorder;
    // Both windows are recorded, so the order of the messages shows whether the grid kept the
    // notch or passed it on.
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_MOUSEWHEEL}, {m_grid.GetSafeHwnd(), m_parent.hwnd()}));
    ASSERT_TRUE(recorder.Subclass(m_grid.GetSafeHwnd()));
    ASSERT_TRUE(recorder.Subclass(m_parent.hwnd()));
    const CPoint ptBefore = m_grid.GetScrollPositions();
    wheel();
    // Unhandled: the grid's default processing hands the notch to its parent.
    EXPECT_TRUE(recorder.Matches({ExpectedMessage(WM_MOUSEWHEEL, 0, 0, 0, m_grid.GetSafeHwnd()),
                                  ExpectedMessage(WM_MOUSEWHEEL, 0, 0, 0, m_parent.hwnd())}))
        << recorder.Dump();
    EXPECT_EQ(m_grid.GetScrollPositions(), ptBefore);
    // Called directly, the handler reports the notch as not handled; that is what sends the
    // message on to default processing.
    EXPECT_FALSE(m_grid.HandleMouseWheel(0, -WHEEL_DELTA, rcGrid.CenterPoint()));
    EXPECT_TRUE(::IsWindow(hEdit));

    // Without the editor the same notch scrolls and stays with the grid.
    ::DestroyWindow(hEdit);
    // The editor was destroyed without telling the grid through SetEditor, and the scrolling below
    // shows that its old handle no longer holds the grid back.
    m_grid.SetFocus();
    // Drops the two messages of the first notch, which would otherwise be counted in the next
    // match.
    recorder.Clear();
    wheel();
    EXPECT_TRUE(recorder.Matches({ExpectedMessage(WM_MOUSEWHEEL, 0, 0, 0, m_grid.GetSafeHwnd())})) << recorder.Dump();
    // Only the direction is checked, as the number of lines for one notch is a user setting.
    EXPECT_GT(m_grid.GetScrollPositions().y, ptBefore.y);
    recorder.Unsubclass(m_grid.GetSafeHwnd());
    recorder.Unsubclass(m_parent.hwnd());
}

TEST_F(GridBaseWndTest, ScrollingClosesTheContentPopupFirst)
{
    // By offset, by the wheel, and when the window goes: the popup is
    // dismissed and the tip record emptied; without a popup window the tip
    // record stays.
    for (int nWay = 0; nWay < 3; ++nWay)
    {
        // Adds the number of the way to a failure message, since the three share the same checks.
        SCOPED_TRACE(nWay);
        // The tip record is filled by hand with cell (3, 4), so that the -1 values found
        // afterwards can only come from the dismissal.
        m_grid.m_htTip.m_nColNo = 3;
        m_grid.m_htTip.m_nRowNo = 4;
        ASSERT_TRUE(m_grid.m_wndContentExpand.ShowOverItem(CRect(10, 10, 60, 30), &m_grid));
        ASSERT_TRUE(m_grid.m_wndContentExpand.IsShown());
        if (nWay == 0)
            EXPECT_TRUE(m_grid.ScrollByOffset(0, 2, true));
        else if (nWay == 1)
        {
            CRect rc;
            m_grid.GetWindowRect(&rc);
            // The handler is called directly, so neither the pointer nor the focus matters here.
            m_grid.HandleMouseWheel(0, -WHEEL_DELTA, rc.CenterPoint());
        }
        else
            m_grid.DestroyWindow();
        EXPECT_FALSE(m_grid.m_wndContentExpand.IsShown());
        EXPECT_EQ(m_grid.m_htTip.m_nColNo, -1);
        EXPECT_EQ(m_grid.m_htTip.m_nRowNo, -1);
    }
    // The same grid object gets a new window, and the rows are set again to give it something to
    // scroll.
    ASSERT_TRUE(m_grid.CreateIn(m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, 300, 200));
    m_grid.SetInnerRowCount(40, true);
    // The popup was closed above, but its window may still exist; the last check needs a grid
    // without one.
    if (m_grid.m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_grid.m_wndContentExpand.DestroyWindow();
    m_grid.m_htTip.m_nColNo = 3;
    EXPECT_TRUE(m_grid.ScrollByOffset(0, 1, true));
    // The scroll succeeds and the column set by hand is still 3, because there was no popup window
    // to dismiss.
    EXPECT_EQ(m_grid.m_htTip.m_nColNo, 3);
}

TEST_F(GridBaseWndTest, ScrollingByOffsetIsRefusedWhileAnEditorIsOpen)
{
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_grid.GetSafeHwnd(), nullptr,
                                   nullptr, nullptr);
    m_grid.SetEditor(hEdit);
    // The refusal shows both in the return value and in the position, which stays at the origin.
    EXPECT_FALSE(m_grid.ScrollByOffset(0, 3, true));
    EXPECT_EQ(m_grid.GetScrollPositions(), CPoint(0, 0));
    ::DestroyWindow(hEdit);
    // Once the editor window is gone the same call works. The offset counts items and not pixels:
    // 3 rows down from (0, 0) gives (0, 3).
    EXPECT_TRUE(m_grid.ScrollByOffset(0, 3, true));
    EXPECT_EQ(m_grid.GetScrollPositions(), CPoint(0, 3));
}

} // namespace
