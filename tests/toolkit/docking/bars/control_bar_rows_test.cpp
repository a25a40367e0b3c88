// Rows of docked bars: how the first resizable bar of a row shares the row's
// length out (one pixel at a time, minimum lengths kept, overflow into a new
// row), and the two resizing loops driven by real mouse input: a row against
// its neighbour row, a bar against its neighbour in the row, the cancelling
// input, the trackers the frame is offered, and a quit request during a
// resize.
#include "tests/toolkit/docking/docking_test_support.h"

using namespace docking_test;

namespace {

class BarRowsTest : public DockingFixture
{
protected:
    // Both bars in one row of circle 1 at the top.
    void TopRow(int nHistory, int nBids)
    {
        m_history.m_sizeDockedH = CSize(nHistory, 120);
        m_bids.m_sizeDockedH = CSize(nBids, 120);
        ASSERT_TRUE(MakeBar(m_history, m_historyList, "", ID_HISTORY));
        ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "", ID_BIDS));
        ASSERT_TRUE(m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
        ASSERT_TRUE(m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
        // The minimum lengths come from the non-client layout.
        m_history.RecalcNcFrame();
        m_bids.RecalcNcFrame();
    }
    // The row layout the dock bar's layout pass runs, against a row length.
    void LayOutRow(int nLength)
    {
        CDockBar* pDockBar = m_history.m_pDockBar;
        pDockBar->m_bLayoutQuery = FALSE;
        pDockBar->m_rectLayout.SetRect(0, 0, nLength, 300);
        m_history.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
        pDockBar->m_rectLayout.SetRectEmpty();
    }
    // Pumps until the queue is empty or WM_QUIT is next; true for WM_QUIT.
    static bool PumpUntilQuit(DWORD nMs)
    {
        const DWORD nEnd = ::GetTickCount() + nMs;
        while (::GetTickCount() < nEnd)
        {
            MSG msg;
            if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            {
                ::Sleep(5);
                continue;
            }
            if (msg.message == WM_QUIT)
                return true;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        return false;
    }
};

struct RowCase
{
    const char* pszName;
    int nHistory; // -1: the minimum length
    int nBids;
    int nRowLength;
    int nExpectHistory; // -1: the minimum length
    int nExpectBids;
};

const RowCase kRowCases[] = {
    {"two bars of 200 in 500", 200, 200, 500, 250, 250},
    {"two bars of 300 in 500", 300, 300, 500, 250, 250},
    {"odd difference", 200, 200, 501, 251, 250},
    {"a bar at its minimum keeps it", -1, 200, 500, -1, 490},
    {"all at their minimum: the last takes the rest", -1, -1, 500, -1, 490},
};

class BarRowDistributionTest : public BarRowsTest, public ::testing::WithParamInterface<RowCase>
{};

TEST_P(BarRowDistributionTest, ShareOfTheRow)
{
    const RowCase& c = GetParam();
    TopRow(200, 200);
    const int nMin = m_history.GetMinWidth();
    ASSERT_EQ(nMin, m_bids.GetMinWidth());
    ASSERT_EQ(10, nMin) << "a top caption keeps the minimum width at 10";
    m_history.m_sizeDockedH.cx = c.nHistory < 0 ? nMin : c.nHistory;
    m_bids.m_sizeDockedH.cx = c.nBids < 0 ? nMin : c.nBids;
    LayOutRow(c.nRowLength);
    EXPECT_EQ(c.nExpectHistory < 0 ? nMin : c.nExpectHistory, m_history.m_sizeDockedH.cx);
    EXPECT_EQ(c.nExpectBids < 0 ? nMin : c.nExpectBids, m_bids.m_sizeDockedH.cx);
    // The bars are placed one after the other.
    const CRect rcHistory = RectIn(m_history.m_hWnd, m_history.m_pDockBar->m_hWnd);
    const CRect rcBids = RectIn(m_bids.m_hWnd, m_history.m_pDockBar->m_hWnd);
    EXPECT_EQ(0, rcHistory.left);
    EXPECT_EQ(rcHistory.right, rcBids.left);
    EXPECT_EQ(m_bids.m_sizeDockedH.cx, rcBids.Width());
}

INSTANTIATE_TEST_SUITE_P(Cases, BarRowDistributionTest, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             std::string s = info.param.pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// A bar alone takes the whole row, or its minimum when the row is shorter;
// a row shorter than the sum of the minimums sends the bar that no longer
// fits to a new row.
TEST_F(BarRowsTest, AloneAndOverflow)
{
    TopRow(200, 200);
    m_bids.ShowWindow(SW_HIDE);
    LayOutRow(420);
    EXPECT_EQ(420, m_history.m_sizeDockedH.cx);
    LayOutRow(4);
    EXPECT_EQ(m_history.GetMinWidth(), m_history.m_sizeDockedH.cx);
    m_bids.ShowWindow(SW_SHOW);
    CPtrArray& arr = m_history.m_pDockBar->m_arrBars;
    ASSERT_EQ(4, arr.GetSize());
    LayOutRow(15);
    // [null, history, null, bids, null]: the bids bar starts a row.
    ASSERT_EQ(5, arr.GetSize());
    EXPECT_EQ(&m_history, arr[1]);
    EXPECT_EQ(nullptr, arr[2]);
    EXPECT_EQ(&m_bids, arr[3]);
    EXPECT_EQ(nullptr, arr[4]);
}

// A bar at its minimum that takes the focus takes the room of its row; a
// hidden bar makes room before it comes back.
TEST_F(BarRowsTest, ExpandOnRowAndMakeRoomOnRow)
{
    TopRow(300, 300);
    Layout();
    const int nTotal = m_history.m_sizeDockedH.cx + m_bids.m_sizeDockedH.cx;
    const int nMin = m_history.GetMinWidth();
    m_history.m_sizeDockedH.cx = nMin;
    m_bids.m_sizeDockedH.cx = nTotal - nMin;
    Layout();
    ASSERT_TRUE(m_history.IsMinimizedOnRow());
    m_history.SetFocus();
    EXPECT_EQ(nTotal - m_bids.GetMinWidth(), m_history.m_sizeDockedH.cx);
    EXPECT_EQ(m_bids.GetMinWidth(), m_bids.m_sizeDockedH.cx);
    EXPECT_FALSE(m_history.IsMinimizedOnRow());

    // The hidden bids bar (length 40) takes 40 pixels from the history bar.
    m_history.m_sizeDockedH.cx = nTotal - 40;
    m_bids.m_sizeDockedH.cx = 40;
    Layout();
    m_bids.ShowWindow(SW_HIDE);
    m_history.m_sizeDockedH.cx = nTotal;
    m_bids.MakeRoomOnRow();
    EXPECT_EQ(nTotal - 40, m_history.m_sizeDockedH.cx);
}

// Dragging the splitter between the two rows at the right edge by 20 pixels
// makes the outer row 20 pixels thicker and the inner row 20 thinner.
TEST_F(BarRowsTest, RowResizingMovesTheSplitterBetweenRows)
{
    DockBoth();
    const int nHistory = m_history.m_sizeDockedV.cx;
    const int nBids = m_bids.m_sizeDockedV.cx;
    const CRect rcWnd = ScreenRect(m_history);
    const CPoint ptFrom = m_history.GetRowSplitterRect().CenterPoint() + rcWnd.TopLeft();
    ASSERT_EQ(HTRIGHT, m_history.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptFrom.x, ptFrom.y)));
    DragLeft(ptFrom, ptFrom - CSize(20, 0));
    EXPECT_FALSE(m_history.IsRowResizing());
    EXPECT_NEAR(nHistory + 20, m_history.m_sizeDockedV.cx, 1);
    EXPECT_NEAR(nBids - 20, m_bids.m_sizeDockedV.cx, 1);
    EXPECT_EQ(nHistory + nBids, m_history.m_sizeDockedV.cx + m_bids.m_sizeDockedV.cx);
    // The windows follow; the outer row still ends at the frame's edge.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.right, RectIn(m_history.m_hWnd, m_hFrame).right);
    EXPECT_EQ(m_history.m_sizeDockedV.cx, ScreenRect(m_history).Width());
    EXPECT_EQ(RectIn(m_bids.m_hWnd, m_hFrame).right, RectIn(m_history.m_hWnd, m_hFrame).left);
}

// A bar with a wider minimum length (so that the cursor stays over the
// frame's own windows while it is dragged across it).
class CWideMinBar : public CExtControlBar
{
public:
    int GetMinWidth() const override { return 60; }
};

// A trailing drag of 30 pixels when the neighbour can give only 10: the bar
// grows by 10, the neighbour stops at its minimum.
TEST_F(BarRowsTest, BarResizingIsClampedByTheNeighbour)
{
    CWideMinBar neighbour;
    CListBox list;
    m_history.m_sizeDockedH = CSize(300, 120);
    neighbour.m_sizeDockedH = CSize(300, 120);
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "", ID_HISTORY));
    ASSERT_TRUE(MakeBar(neighbour, list, "", 3999));
    ASSERT_TRUE(m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
    ASSERT_TRUE(neighbour.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
    Layout();
    const int nTotal = m_history.m_sizeDockedH.cx + neighbour.m_sizeDockedH.cx;
    neighbour.m_sizeDockedH.cx = 60 + 10;
    m_history.m_sizeDockedH.cx = nTotal - 70;
    Layout();
    ASSERT_EQ(70, neighbour.m_sizeDockedH.cx);
    const int nBefore = m_history.m_sizeDockedH.cx;
    const CPoint ptFrom = m_history.GetTrailingSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    ASSERT_EQ(HTRIGHT, m_history.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptFrom.x, ptFrom.y)));
    DragLeft(ptFrom, ptFrom + CSize(30, 0));
    EXPECT_FALSE(m_history.IsBarResizing());
    EXPECT_EQ(nBefore + 10, m_history.m_sizeDockedH.cx);
    EXPECT_EQ(60, neighbour.m_sizeDockedH.cx);
    EXPECT_EQ(60, ScreenRect(neighbour).Width());

    // With room to give, a +30 drag is a +30 change.
    m_history.m_sizeDockedH.cx = nTotal / 2;
    neighbour.m_sizeDockedH.cx = nTotal - nTotal / 2;
    Layout();
    const CPoint ptFrom2 = m_history.GetTrailingSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    DragLeft(ptFrom2, ptFrom2 + CSize(30, 0));
    EXPECT_NEAR(nTotal / 2 + 30, m_history.m_sizeDockedH.cx, 1);
    EXPECT_EQ(nTotal, m_history.m_sizeDockedH.cx + neighbour.m_sizeDockedH.cx);
    neighbour.DestroyWindow();
}

// Esc or a right click during a resize cancels it: nothing changes.
TEST_F(BarRowsTest, EscapeAndRightClickCancel)
{
    DockBoth();
    const int nHistory = m_history.m_sizeDockedV.cx;
    const CPoint ptFrom = m_history.GetRowSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    for (int nCase = 0; nCase < 2; ++nCase)
    {
        SCOPED_TRACE(nCase == 0 ? "Esc" : "right button");
        // Every input is queued before the loop runs.
        MouseMoveTo(ptFrom);
        test_support::Settle();
        MouseButton(true);
        MouseMoveTo(ptFrom - CSize(40, 0));
        if (nCase == 0)
            KeyPress(VK_ESCAPE);
        else
        {
            MouseButton(true, true);
            MouseButton(false, true);
        }
        MouseButton(false);
        test_support::Settle();
        EXPECT_FALSE(m_history.IsRowResizing());
        EXPECT_EQ(nHistory, m_history.m_sizeDockedV.cx);
        EXPECT_NE(m_history.m_hWnd, ::GetCapture());
    }
}

// The tracker of a row resize is offered to the frame before it is drawn:
// drawn at the start, erased and drawn again at every step, erased at the
// end; always a splitter tracker as thick as the row splitter.
TEST_F(BarRowsTest, TrackersAreOfferedToTheFrame)
{
    DockBoth();
    m_pFrame->m_tracked.clear();
    const CPoint ptFrom = m_history.GetRowSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    const CPoint ptTo = ptFrom - CSize(25, 0);
    DragLeft(ptFrom, ptTo);
    const std::vector<TrackedArea>& tracked = m_pFrame->m_tracked;
    ASSERT_GE(tracked.size(), 4u);
    EXPECT_FALSE(tracked.front().bErase);
    EXPECT_TRUE(tracked.back().bErase);
    for (size_t i = 0; i < tracked.size(); ++i)
    {
        EXPECT_EQ(CExtControlBar::TrackedAreaPaintData::AREA_SPLITTER, tracked[i].nKind);
        EXPECT_EQ(i % 2 == 1, tracked[i].bErase) << i;
        EXPECT_EQ(m_history.GetRowSplitterRect().Width(), tracked[i].rc.Width());
        if (i % 2 == 1)
        {
            EXPECT_EQ(tracked[i - 1].rc, tracked[i].rc) << "erased where drawn";
        }
    }
    // The last tracker stands at the cursor (frame window coordinates).
    const CRect rcFrame = ScreenRect(*m_pFrame);
    EXPECT_NEAR(ptTo.x - rcFrame.left, tracked.back().rc.CenterPoint().x, 1);
    // Unhandled, the tracker is inverted on the screen: the resize works the
    // same.
    m_pFrame->m_bHandleTracked = false;
    const int nBefore = m_history.m_sizeDockedV.cx;
    const CPoint ptFrom2 = m_history.GetRowSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    DragLeft(ptFrom2, ptFrom2 + CSize(10, 0));
    EXPECT_NEAR(nBefore - 10, m_history.m_sizeDockedV.cx, 1);
}

// A quit request while a row is resized ends the resize as a cancel and
// goes on with its own exit code.
TEST_F(BarRowsTest, QuitRequestDuringAResizeCancelsAndGoesOn)
{
    DockBoth();
    const int nHistory = m_history.m_sizeDockedV.cx;
    const CPoint ptFrom = m_history.GetRowSplitterRect().CenterPoint() + ScreenRect(m_history).TopLeft();
    MouseMoveTo(ptFrom);
    test_support::Settle();
    // The quit request comes as the resize starts (with its first tracker).
    m_pFrame->m_nQuitCode = 7;
    MouseButton(true);
    MouseMoveTo(ptFrom - CSize(30, 0));
    ASSERT_TRUE(PumpUntilQuit(10000)) << "no quit request came back out of the resize";
    EXPECT_FALSE(m_history.IsRowResizing());
    EXPECT_EQ(nHistory, m_history.m_sizeDockedV.cx) << "ended as a cancel";
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
    MouseButton(false);
    test_support::Settle();
}

} // namespace
