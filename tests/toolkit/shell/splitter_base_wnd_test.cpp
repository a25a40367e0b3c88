// The splitter base window: creation, the row-and-column layout, hit codes,
// the trackers and their limits, tracking by mouse and keys, and rows below
// their minimum in static and dynamic splitters.
#include "tests/toolkit/shell/splitter_test_support.h"

using namespace splitter_test;
using test_support::KeyPress;
using test_support::MouseMoveTo;
using test_support::Settle;

namespace {

using CBaseProbe = CProbe<CExtSplitterBaseWnd>;

// The numbers follow from a 400 pixel wide window. The border takes 2 on each side, so column 0
// covers x 2 to 122, the gap of 7 follows, and the last column runs from 129 to 398 whatever its
// own ideal size is.
TEST_F(SplitterFixture, StaticOneByTwoPlacesPanesInsideTheBorderAndOneGapApart)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    // SetColumnInfo stores the ideal and minimum sizes but moves nothing. The panes take their new
    // places in RecalcLayout, so reading the rectangles before that call would still give the old
    // layout.
    splitter.SetColumnInfo(0, 120, 0);
    splitter.RecalcLayout();
    const CRect rect0 = PlaceIn(splitter.GetPane(0, 0), splitter);
    const CRect rect1 = PlaceIn(splitter.GetPane(0, 1), splitter);
    EXPECT_EQ(CPoint(2, 2), rect0.TopLeft());
    EXPECT_EQ(120, rect0.Width());
    EXPECT_EQ(rect0.right + 7, rect1.left);
    EXPECT_EQ(398, rect1.right);
    EXPECT_EQ(splitter.IdFromRowCol(0, 1), ::GetDlgCtrlID(splitter.GetPane(0, 1)->m_hWnd));
    // Pane IDs count up from 0xE900, the framework's first pane ID, so column 1 of row 0 is one
    // above it. The layout finds panes by these IDs.
    EXPECT_EQ(0xE901, splitter.IdFromRowCol(0, 1));
    EXPECT_EQ(COLORREF(-1), splitter.GetBackgroundColor());
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, ColumnLayoutTable)
{
    // Three columns over 396 inside pixels with gaps of 7.
    struct Row
    {
        const char* what;
        int ideal0, min0, ideal1, min1, min2;
        int cur0, cur1, cur2;
    };
    // Traced through the rows: 396 - 100 - 7 - 100 - 7 leaves 182. A hidden column still costs its
    // gap, so 396 - 7 - 100 - 7 leaves 282. In the third row 396 - 207 - 157 leaves 32, under the
    // minimum of 50, so column 1 becomes 150 + 32 + 2 = 184. In the last 396 - 397 leaves -1,
    // under even a minimum of 0, and column 0 becomes 390 - 1 + 2 = 391.
    const Row rows[] = {
        {"ideal sizes, the last takes the rest", 100, 0, 100, 0, 0, 100, 100, 182},
        {"below its minimum a column is hidden", 50, 60, 100, 0, 0, 0, 100, 282},
        {"too little for the last: the one before grows by the rest plus 2", 200, 0, 150, 0, 50, 200, 184, 0},
        {"nothing left after the first", 390, 0, 100, 0, 0, 391, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row gets a new splitter, so that sizes changed by one layout cannot carry over into
        // the next case.
        CExtSplitterBaseWnd splitter;
        CreateStaticIn(splitter, 1, 3);
        splitter.SetColumnInfo(0, row.ideal0, row.min0);
        splitter.SetColumnInfo(1, row.ideal1, row.min1);
        // The last column is filled with whatever is left, so its ideal size of 0 has no effect.
        // Its minimum does: it decides whether the rest is enough to show the column at all.
        splitter.SetColumnInfo(2, 0, row.min2);
        splitter.RecalcLayout();
        int cur[3] = {};
        int nMin = 0;
        for (int col = 0; col < 3; ++col)
            splitter.GetColumnInfo(col, cur[col], nMin);
        EXPECT_EQ(row.cur0, cur[0]);
        EXPECT_EQ(row.cur1, cur[1]);
        EXPECT_EQ(row.cur2, cur[2]);
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterFixture, HitCodesOfBarsAndIntersections)
{
    // Columns of 100 (bars at x 102..108 and 209..215), rows of 80 (bar at
    // y 82..88).
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 2, 3);
    struct Row
    {
        CPoint pt;
        int ht;
    };
    // Codes from 101 are bars between rows, from 201 bars between columns, and from 301 the places
    // where two bars cross, which win over both bars. The last four points probe the edges of the
    // first column bar: 101 is the last pixel of column 0 and 109 the first of column 1, and both
    // give 0.
    const Row rows[] = {
        {{40, 40}, 0},    {{105, 40}, 201}, {{212, 40}, 202}, {{40, 85}, 101},  {{105, 85}, 301},
        {{212, 85}, 302}, {{101, 40}, 0},   {{102, 40}, 201}, {{108, 40}, 201}, {{109, 40}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.ht, splitter.HitTest(row.pt)) << row.pt.x << "," << row.pt.y;
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, TrackerRectanglesAndLimits)
{
    // The tracker rectangles and the offset are protected members of the splitter, so they are
    // read through the probe class.
    CBaseProbe splitter;
    CreateStaticIn(splitter, 2, 2);
    // Column bar 0: 4 wide (7 - 2 x 2 + 1), 1 past the column, over the
    // bordered height; the limit from the column's left to the inside right
    // less the tracker.
    splitter.StartTracking(201);
    EXPECT_TRUE(splitter.IsTracking());
    EXPECT_EQ(CRect(103, 2, 107, 298), splitter.m_rectTracker);
    EXPECT_EQ(CRect(2, 2, 394, 298), splitter.m_rectLimit);
    // The offset is minus half the tracker's width of 4. Added to the mouse position, it keeps the
    // tracker centred on the cursor: at x 105 the left edge is 105 - 2 = 103. A column bar has no
    // vertical offset.
    EXPECT_EQ(CPoint(-2, 0), splitter.m_ptTrackOffset);
    // FALSE cancels the drag, so the sizes stay as they were and the next StartTracking begins
    // from the same layout.
    splitter.StopTracking(FALSE);
    EXPECT_FALSE(splitter.IsTracking());
    // Row bar 0 likewise.
    splitter.StartTracking(101);
    EXPECT_EQ(CRect(2, 83, 398, 87), splitter.m_rectTracker);
    EXPECT_EQ(CRect(2, 2, 398, 294), splitter.m_rectLimit);
    EXPECT_EQ(CPoint(0, -2), splitter.m_ptTrackOffset);
    splitter.StopTracking(FALSE);
    // The intersection: both trackers, the offset from each.
    splitter.StartTracking(301);
    EXPECT_EQ(CRect(2, 83, 398, 87), splitter.m_rectTracker);
    // At an intersection the first tracker holds the row bar and the second the column bar. Each
    // has the same rectangle as when its bar is tracked alone.
    EXPECT_EQ(CRect(103, 2, 107, 298), splitter.m_rectTracker2);
    EXPECT_EQ(CPoint(-2, -2), splitter.m_ptTrackOffset);
    splitter.StopTracking(FALSE);
    // The trackers are left shifted by (-1, -1).
    EXPECT_EQ(CRect(1, 82, 397, 86), splitter.m_rectTracker);
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, DraggingAColumnBarWithTheMouse)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    // x 105 is the middle of the column bar, which covers 102 to 108. The mouse helpers work in
    // screen coordinates, hence the conversion.
    CPoint pt(105, 100);
    splitter.ClientToScreen(&pt);
    MouseMoveTo(pt);
    Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_TRUE(splitter.IsTracking());
    // The capture keeps mouse messages coming to the splitter when the cursor leaves the narrow
    // bar, or even the window, during the drag.
    EXPECT_EQ(splitter.m_hWnd, ::GetCapture());
    MouseMoveTo(CPoint(pt.x + 30, pt.y + 20));
    Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_FALSE(splitter.IsTracking());
    int cx = 0;
    int cxMin = 0;
    splitter.GetColumnInfo(0, cx, cxMin);
    // The button is released at x 135. The offset of -2 puts the tracker's left edge at 133, the
    // shift by -1 on stopping makes it 132, and less the inside left edge of 2 the column is 130
    // wide. The 20 pixels of vertical movement have no effect.
    EXPECT_EQ(130, cx);
    splitter.DestroyWindow();
}

// Keys while a column bar is tracked: the cursor moves 16 pixels, 1 with
// Ctrl, never vertically; Enter accepts where the mouse took the tracker,
// Escape leaves the column as it was.
TEST_F(SplitterFixture, TrackingByKeys)
{
    struct Row
    {
        WORD vkEnd;
        int cxAfter;
    };
    for (const Row& row : {Row{VK_RETURN, 117}, Row{VK_ESCAPE, 100}})
    {
        SCOPED_TRACE(row.vkEnd == VK_RETURN ? "Enter" : "Escape");
        CExtSplitterBaseWnd splitter;
        CreateStaticIn(splitter, 1, 2);
        CPoint ptStart(105, 100);
        splitter.ClientToScreen(&ptStart);
        // The arrow keys move the cursor from where it stands, so it is first put on the middle of
        // the bar.
        MouseMoveTo(ptStart);
        Settle();
        splitter.StartTracking(201);
        // The keys go to the window with the focus. If the splitter had not taken it, the presses
        // below would end up elsewhere, so the test stops here.
        ASSERT_EQ(splitter.m_hWnd, ::GetFocus());
        KeyPress(VK_RIGHT);
        KeyPress(VK_RIGHT, {VK_CONTROL});
        KeyPress(VK_UP);
        KeyPress(VK_DOWN);
        Settle();
        CPoint ptNow;
        ::GetCursorPos(&ptNow);
        // 16 pixels for the plain Right key and 1 for the one with Ctrl.
        EXPECT_EQ(CPoint(ptStart.x + 17, ptStart.y), ptNow);
        // The tracker follows the mouse at the cursor's place.
        MouseMoveTo(ptNow);
        Settle();
        KeyPress(row.vkEnd);
        Settle();
        EXPECT_FALSE(splitter.IsTracking());
        int cx = 0;
        int cxMin = 0;
        splitter.GetColumnInfo(0, cx, cxMin);
        // For Enter the cursor is at x 105 + 17 = 122, so the tracker's left edge is at 120, or
        // 119 after the shift on stopping, and 119 - 2 gives 117. Escape keeps the 100 that the
        // column had from the start.
        EXPECT_EQ(row.cxAfter, cx);
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterFixture, RowTrackerMovesOnlyVertically)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 2, 1);
    // y 85 is the middle of the row bar, which covers 82 to 88.
    CPoint ptStart(100, 85);
    splitter.ClientToScreen(&ptStart);
    MouseMoveTo(ptStart);
    Settle();
    splitter.StartTracking(101);
    KeyPress(VK_LEFT);
    KeyPress(VK_DOWN);
    Settle();
    CPoint ptNow;
    ::GetCursorPos(&ptNow);
    // Left is ignored for a row bar and Down moves the cursor by 16, so x must be unchanged.
    EXPECT_EQ(CPoint(ptStart.x, ptStart.y + 16), ptNow);
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(splitter.IsTracking());
    splitter.DestroyWindow();
}

// A row dragged below its minimum: a static splitter hides it at the next
// layout, a dynamic one deletes it.
TEST_F(SplitterFixture, RowBelowItsMinimumHiddenOrDeleted)
{
    {
        CExtSplitterBaseWnd splitter;
        CreateStaticIn(splitter, 2, 1);
        splitter.SetRowInfo(0, 100, 50);
        splitter.RecalcLayout();
        // 30 is under the minimum of 50 set above. In a static splitter the row count is fixed, so
        // the row stays and its height becomes 0.
        splitter.TrackRowSize(30, 0);
        splitter.RecalcLayout();
        EXPECT_EQ(2, splitter.GetRowCount());
        // It starts at -1 so that the 0 expected below has to come from GetRowInfo.
        int cy = -1;
        int cyMin = 0;
        splitter.GetRowInfo(0, cy, cyMin);
        EXPECT_EQ(0, cy);
        splitter.DestroyWindow();
    }
    {
        CExtSplitterBaseWnd splitter;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
        // Create makes the first pane from the context's view class and keeps that class, so
        // SplitRow can later make further panes without a context. The size is the minimum for
        // rows and columns.
        ASSERT_TRUE(splitter.Create(&m_parent, 2, 2, CSize(10, 10), &context));
        splitter.MoveWindow(0, 0, 400, 300);
        ASSERT_TRUE(splitter.SplitRow(150));
        ASSERT_EQ(2, splitter.GetRowCount());
        ASSERT_NE(nullptr, splitter.GetPane(1, 0));
        // The vertical bar of the new row came with it.
        EXPECT_NE(nullptr, ::GetDlgItem(splitter.m_hWnd, AFX_IDW_VSCROLL_FIRST + 1));
        // The handle is saved before the deletion, because afterwards the same window is found
        // under row 0 and its handle is what tells the surviving pane from the deleted one.
        HWND hWndSecond = splitter.GetPane(1, 0)->m_hWnd;
        // The minimum goes up from the 10 given at creation to 50, so that dragging to 30 falls
        // below it. TrackRowSize then deletes the row at once, with no RecalcLayout call needed
        // here.
        splitter.SetRowInfo(0, 148, 50);
        splitter.TrackRowSize(30, 0);
        EXPECT_EQ(1, splitter.GetRowCount());
        // The pane below moved up into row 0; the second bar is gone.
        ASSERT_NE(nullptr, splitter.GetPane(0, 0));
        EXPECT_EQ(hWndSecond, splitter.GetPane(0, 0)->m_hWnd);
        EXPECT_EQ(nullptr, ::GetDlgItem(splitter.m_hWnd, AFX_IDW_VSCROLL_FIRST + 1));
        splitter.DestroyWindow();
    }
}

TEST_F(SplitterFixture, ScrollStyleMakesBarsAndTheSizeBox)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 2, 2);
    EXPECT_EQ(0u, splitter.GetScrollStyle());
    splitter.SetScrollStyle(WS_HSCROLL | WS_VSCROLL);
    EXPECT_EQ(DWORD(WS_HSCROLL | WS_VSCROLL), splitter.GetScrollStyle());
    // One horizontal bar per column from 0xEA00, one vertical bar per row from 0xEA10, and the
    // size box at 0xEA20, in the corner where the two kinds meet.
    for (UINT nID : {0xEA00u, 0xEA01u, 0xEA10u, 0xEA11u, 0xEA20u})
        EXPECT_NE(nullptr, ::GetDlgItem(splitter.m_hWnd, nID)) << std::hex << nID;
    // With one kind of bar left there is no corner to fill, so the size box window is destroyed,
    // while for the vertical bar the check is that it no longer shows.
    splitter.SetScrollStyle(WS_HSCROLL);
    EXPECT_EQ(nullptr, ::GetDlgItem(splitter.m_hWnd, AFX_IDW_SIZE_BOX));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(splitter.m_hWnd, AFX_IDW_VSCROLL_FIRST)));
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, BarsThinnerThanTwoPixelsGetABorder)
{
    CExtSplitterWnd splitter;
    CreateStaticIn(splitter, 1, 2, WS_CHILD | WS_VISIBLE | WS_HSCROLL);
    // A column 1 pixel wide gives its shared bar the same width, below the limit of 2, while the
    // second column takes the rest and its bar stays plain.
    splitter.SetColumnInfo(0, 1, 0);
    splitter.RecalcLayout();
    // Both handles are taken once and used again after the second layout, so the checks show the
    // style changing on the same window rather than on a new bar.
    const HWND hWndThin = ::GetDlgItem(splitter.m_hWnd, AFX_IDW_HSCROLL_FIRST);
    const HWND hWndWide = ::GetDlgItem(splitter.m_hWnd, AFX_IDW_HSCROLL_FIRST + 1);
    EXPECT_NE(0, ::GetWindowLongA(hWndThin, GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(0, ::GetWindowLongA(hWndWide, GWL_STYLE) & WS_BORDER);
    // Widened again, the border goes.
    splitter.SetColumnInfo(0, 100, 0);
    splitter.RecalcLayout();
    EXPECT_EQ(0, ::GetWindowLongA(hWndThin, GWL_STYLE) & WS_BORDER);
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, CreationTakesTheParentsClientEdge)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(WS_EX_CLIENTEDGE, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE,
                              CRect(0, 0, 300, 200), &m_parent, 7));
    CExtSplitterBaseWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 1, 1));
    // CreateStatic changes the parent too: it takes the sunken edge off the host, as the splitter
    // draws its own border. A parent that needs the edge must set it again afterwards.
    EXPECT_EQ(0u, host.GetExStyle() & WS_EX_CLIENTEDGE);
    char szClass[32] = {};
    ::GetClassNameA(splitter.m_hWnd, szClass, 32);
    // The name is the framework's own window class. Its ending depends on the MFC version and on
    // how the library is linked and built, so a change of toolset or build settings changes the
    // expected string.
    EXPECT_STREQ("AfxMDIFrame120s", szClass);
    EXPECT_NE(0u, splitter.GetExStyle() & WS_EX_CONTROLPARENT);
    // Destroying the host also destroys the splitter's window, which is its child.
    host.DestroyWindow();
}

TEST_F(SplitterFixture, SplitCursorsAreTheSystemsWithoutResources)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 2, 2);
    struct Row
    {
        int ht;
        LPCTSTR lpszCursor;
    };
    // 1, 2 and 3 are the split boxes, alone and together, and they share their cursors with the
    // bars and intersections. 101 comes back at the end, after the arrow, to show that the cursor
    // is set again for a code that was already used.
    const Row rows[] = {
        {1, IDC_SIZENS},    {101, IDC_SIZENS}, {2, IDC_SIZEWE}, {201, IDC_SIZEWE},
        {301, IDC_SIZEALL}, {3, IDC_SIZEALL},  {0, IDC_ARROW},  {101, IDC_SIZENS},
    };
    for (const Row& row : rows)
    {
        splitter.SetSplitCursor(row.ht);
        // LoadCursor returns the same shared handle for a system cursor each time, so comparing
        // handles is enough.
        EXPECT_EQ(::LoadCursor(nullptr, row.lpszCursor), ::GetCursor()) << row.ht;
    }
    splitter.DestroyWindow();
}

// WM_NEXTDLGCTL by direction moves the focus among the tab stops of the
// splitter's parent; the window-handle form is left alone.
TEST_F(SplitterFixture, NextDialogControlByDirection)
{
    CExtSplitterBaseWnd splitter;
    CreateStaticIn(splitter, 1, 2);
    // The splitter is narrowed to 300 to leave room in the parent for the two edit boxes, which
    // start at x 310.
    splitter.MoveWindow(0, 0, 300, 300);
    const HWND hWndFirst = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 310, 10, 80, 20,
                                             m_parent.m_hWnd, nullptr, nullptr, nullptr);
    const HWND hWndSecond = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 310, 40, 80, 20,
                                              m_parent.m_hWnd, nullptr, nullptr, nullptr);
    struct Row
    {
        const char* what;
        HWND hWndFrom;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT lResult;
        HWND hWndTo;
    };
    // With lParam 0, wParam is a direction: 0 for the next control and anything else for the
    // previous one. With lParam set, wParam is the window to focus; the splitter then returns 1
    // and the focus stays where it was. A handled move returns 0.
    const Row rows[] = {
        {"next", hWndFirst, 0, 0, 0, hWndSecond},
        {"previous", hWndSecond, 1, 0, 0, hWndFirst},
        {"a window handle", hWndFirst, reinterpret_cast<WPARAM>(hWndSecond), 1, 1, hWndFirst},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ::SetFocus(row.hWndFrom);
        EXPECT_EQ(row.lResult, splitter.SendMessage(WM_NEXTDLGCTL, row.wParam, row.lParam));
        EXPECT_EQ(row.hWndTo, ::GetFocus());
    }
    ::DestroyWindow(hWndFirst);
    ::DestroyWindow(hWndSecond);
    splitter.DestroyWindow();
}

// A settings or display change lays a visible splitter out again.
TEST_F(SplitterFixture, SettingChangeLaysOutAVisibleSplitter)
{
    for (const bool bVisible : {true, false})
    {
        SCOPED_TRACE(bVisible ? "visible" : "hidden");
        CExtSplitterBaseWnd splitter;
        CreateStaticIn(splitter, 1, 2);
        splitter.ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
        // This stores the new ideal size without a layout. GetColumnInfo reports the current size,
        // so it keeps giving 100 until something lays the splitter out, which makes it a test for
        // whether the message did.
        splitter.SetColumnInfo(0, 150, 0);
        splitter.SendMessage(WM_SETTINGCHANGE, 0, 0);
        int cx = 0;
        int cxMin = 0;
        splitter.GetColumnInfo(0, cx, cxMin);
        EXPECT_EQ(bVisible ? 150 : 100, cx);
        splitter.SetColumnInfo(0, 120, 0);
        splitter.SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        splitter.GetColumnInfo(0, cx, cxMin);
        // The hidden splitter still has its first width of 100 after both messages, while the
        // visible one has followed each of them: 150, then 120.
        EXPECT_EQ(bVisible ? 120 : 100, cx);
        splitter.DestroyWindow();
    }
}

// ---- shared scrolling ------------------------------------------------------------------------

CPoint ScrollOf(CWnd& splitter, int row, int col)
{
    // The cast to CSplitterWnd is unchecked. The parameter is a plain CWnd so that both splitter
    // classes fit, but passing any other window would be undefined behaviour.
    auto* pView = DYNAMIC_DOWNCAST(CScrollView, static_cast<CSplitterWnd&>(splitter).GetPane(row, col));
    // (-1, -1) marks a pane that is no scroll view or is absent. None of the expected positions is
    // negative, so such a pane fails the comparison instead of passing as unscrolled.
    return pView != nullptr ? pView->GetScrollPosition() : CPoint(-1, -1);
}

// A 2 x 2 of scrolling panes: a shared bar, DoScrollBy and the wheel scroll
// every pane of the row or column from the same position, the others not;
// with the standard and with the themed bars.
template <class TSplitter>
void CheckSharedScrolling(CWnd& parent)
{
    TSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 2, 2, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            ASSERT_TRUE(splitter.CreateView(row, col, RUNTIME_CLASS(CScrollPane), CSize(150, 100), nullptr));
    splitter.MoveWindow(0, 0, 400, 300);
    splitter.RecalcLayout();
    // No frame window sends the initial update here, so it is called by hand for each pane before
    // any scrolling is tried.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            static_cast<CScrollPane*>(splitter.GetPane(row, col))->OnInitialUpdate();

    // This is the shared bar of column 1, so both panes of that column must move by one line,
    // which is 10 pixels here, and column 0 must stay put.
    const HWND hWndBar = ::GetDlgItem(splitter.m_hWnd, AFX_IDW_HSCROLL_FIRST + 1);
    ASSERT_NE(nullptr, hWndBar);
    splitter.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(hWndBar));
    EXPECT_EQ(CPoint(10, 0), ScrollOf(splitter, 0, 1));
    EXPECT_EQ(CPoint(10, 0), ScrollOf(splitter, 1, 1));
    EXPECT_EQ(CPoint(0, 0), ScrollOf(splitter, 0, 0));
    EXPECT_EQ(CPoint(0, 0), ScrollOf(splitter, 1, 0));

    auto* pView = static_cast<CView*>(splitter.GetPane(0, 0));
    // The pane handed in selects what moves with it: a vertical scroll takes the whole of row 0.
    // Pane (0, 1) goes down by 30 too and keeps the horizontal 10 it had from the bar.
    EXPECT_TRUE(splitter.DoScrollBy(pView, CSize(0, 30)));
    EXPECT_EQ(CPoint(0, 30), ScrollOf(splitter, 0, 0));
    EXPECT_EQ(CPoint(10, 30), ScrollOf(splitter, 0, 1));
    EXPECT_EQ(CPoint(0, 0), ScrollOf(splitter, 1, 0));
    EXPECT_EQ(CPoint(10, 0), ScrollOf(splitter, 1, 1));

    splitter.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(50, 50));
    // The wheel step depends on the system's settings, so it is read from a pane that stood at 0
    // instead of being written as a number. Row 0 stood at 30 and must end at 30 plus the same
    // step, which shows that each row moves on from its own position.
    const int nStep = ScrollOf(splitter, 1, 0).y;
    EXPECT_GT(nStep, 0);
    EXPECT_EQ(nStep, ScrollOf(splitter, 1, 1).y);
    EXPECT_EQ(30 + nStep, ScrollOf(splitter, 0, 0).y);
    EXPECT_EQ(30 + nStep, ScrollOf(splitter, 0, 1).y);
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, PanesOfARowOrColumnScrollFromOnePosition)
{
    {
        SCOPED_TRACE("standard bars");
        CheckSharedScrolling<CExtSplitterBaseWnd>(m_parent);
    }
    {
        SCOPED_TRACE("themed bars");
        CheckSharedScrolling<CExtSplitterWnd>(m_parent);
    }
}

// ---- double-clicks and the keyboard split ------------------------------------------------------

// A dynamic splitter of at most 2 x 2, one pane, 400 x 300.
void CreateDynamic(CExtSplitterBaseWnd& splitter, CWnd& parent)
{
    // The context may be local: it is needed during Create, and later splits use the view class
    // the splitter has kept. A failed ASSERT below leaves this helper but not the calling test.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
    ASSERT_TRUE(splitter.Create(&parent, 2, 2, CSize(10, 10), &context));
    splitter.MoveWindow(0, 0, 400, 300);
}

TEST_F(SplitterFixture, DoubleClicksSplitAtTheBoxAndDeleteAtTheBar)
{
    CExtSplitterBaseWnd splitter;
    CreateDynamic(splitter, m_parent);
    CRect rectInside;
    splitter.GetInsideRect(rectInside);
    // The vertical split box halves the row.
    const CPoint ptBox(rectInside.right + 2, 4);
    ASSERT_EQ(1, splitter.HitTest(ptBox));
    splitter.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptBox.x, ptBox.y));
    ASSERT_EQ(2, splitter.GetRowCount());
    const HWND hWndTop = splitter.GetPane(0, 0)->m_hWnd;
    const HWND hWndBottom = splitter.GetPane(1, 0)->m_hWnd;
    int cyTop = 0;
    int cyMin = 0;
    splitter.GetRowInfo(0, cyTop, cyMin);
    // A double-click on the bar deletes the row above it, or the row below
    // when the row above holds the active pane.
    ::SetFocus(hWndTop);
    // The border of 2, the height of row 0 and 3 more pixels lead to the middle of the 7 pixel
    // bar. The height is read from the splitter because it was the double-click that chose it.
    const CPoint ptBar(50, 2 + cyTop + 3);
    ASSERT_EQ(101, splitter.HitTest(ptBar));
    splitter.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptBar.x, ptBar.y));
    ASSERT_EQ(1, splitter.GetRowCount());
    // The top pane has the focus and counts as active, so the row below is the one that goes and
    // the top window keeps its place.
    EXPECT_EQ(hWndTop, splitter.GetPane(0, 0)->m_hWnd);
    EXPECT_FALSE(::IsWindow(hWndBottom));
    splitter.DestroyWindow();
}

TEST_F(SplitterFixture, KeyboardSplitTracksByState)
{
    CProbe<CExtSplitterBaseWnd> splitter;
    CreateDynamic(splitter, m_parent);
    // One pane of at most 2 x 2: both boxes, two trackers.
    ASSERT_TRUE(splitter.DoKeyboardSplit());
    EXPECT_TRUE(splitter.IsTracking());
    // 3 is the code for both split boxes at once, so a row and a column split are tracked
    // together. Escape then leaves the single pane unsplit.
    EXPECT_EQ(3, splitter.m_htTrack);
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(splitter.IsTracking());
    EXPECT_EQ(1, splitter.GetRowCount());
    // Two rows: the row bar.
    ASSERT_TRUE(splitter.SplitRow(150));
    // The rows are at their maximum of 2 now, so there is no row left to split, and the existing
    // bar between them is tracked instead.
    ASSERT_TRUE(splitter.DoKeyboardSplit());
    EXPECT_EQ(101, splitter.m_htTrack);
    splitter.StopTracking(FALSE);
    splitter.DestroyWindow();
}

} // namespace
