// The splitter window: a static splitter creates its views under the pane
// ids and tiles them, its shared scroll bars serve the panes of their row
// or column, and a derived splitter's overridables are the ones called (a
// bar dragged with the mouse ends in StopTracking(TRUE)).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <ostream>
#include <vector>

void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

class CPaneView : public CScrollView
{
    DECLARE_DYNCREATE(CPaneView)

public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        m_bInitialUpdate = true;
        CScrollView::OnInitialUpdate();
    }
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override
    {
        const BOOL bResult = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
        if (bResult)
            ++m_nScrolls;
        return bResult;
    }
    bool m_bInitialUpdate = false;
    int m_nScrolls = 0;
};

IMPLEMENT_DYNCREATE(CPaneView, CScrollView)

// Records the overridables the toolkit's splitter replaces.
class CRecordingSplitter : public CSplitterWnd
{
public:
    void OnInvertTracker(const CRect& rect) override
    {
        ++m_nInverts;
        CSplitterWnd::OnInvertTracker(rect);
    }
    BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID) override
    {
        m_barIds.push_back(nID);
        return CSplitterWnd::CreateScrollBarCtrl(dwStyle, nID);
    }
    void StopTracking(BOOL bAccept) override
    {
        m_stops.push_back(bAccept);
        CSplitterWnd::StopTracking(bAccept);
    }
    int m_nInverts = 0;
    std::vector<UINT> m_barIds;
    std::vector<BOOL> m_stops;
};

class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "splitter", WS_POPUP | WS_VISIBLE,
                                      CRect(40, 40, 40 + kCx, 40 + kCy), nullptr, 0));
    }
    void TearDown() override
    {
        m_splitter.DestroyWindow();
        m_parent.DestroyWindow();
        test_support::PumpPending();
    }
    void CreateOneByTwo(DWORD dwStyle)
    {
        ASSERT_TRUE(m_splitter.CreateStatic(&m_parent, 1, 2, dwStyle));
        ASSERT_TRUE(m_splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(100, 100), nullptr));
        ASSERT_TRUE(m_splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(100, 100), nullptr));
        m_splitter.SetColumnInfo(0, 120, 10);
        m_splitter.MoveWindow(0, 0, kCx, kCy);
        m_splitter.RecalcLayout();
    }
    CPaneView* Pane(int row, int col) { return static_cast<CPaneView*>(m_splitter.GetPane(row, col)); }
    CRect PaneRect(int row, int col)
    {
        return test_support::WindowRectIn(m_splitter.GetPane(row, col)->m_hWnd, m_splitter.m_hWnd);
    }

    static const int kCx = 400;
    static const int kCy = 300;
    CWnd m_parent;
    CRecordingSplitter m_splitter;
};

TEST_F(SplitterTest, StaticSplitterCreatesItsViewsAndTilesThem)
{
    CreateOneByTwo(WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(1, m_splitter.GetRowCount());
    EXPECT_EQ(2, m_splitter.GetColumnCount());
    ASSERT_NE(nullptr, Pane(0, 0));
    ASSERT_NE(nullptr, Pane(0, 1));
    EXPECT_EQ(0xE900, Pane(0, 0)->GetDlgCtrlID());
    EXPECT_EQ(0xE901, Pane(0, 1)->GetDlgCtrlID());
    EXPECT_EQ(0xE900 + 16 * 1 + 2, m_splitter.IdFromRowCol(1, 2));
    EXPECT_TRUE(Pane(0, 1)->IsKindOf(RUNTIME_CLASS(CPaneView)));
    // Created without a context: each got its initial update.
    EXPECT_TRUE(Pane(0, 0)->m_bInitialUpdate);
    EXPECT_TRUE(Pane(0, 1)->m_bInitialUpdate);

    int row = 7;
    int col = 7;
    EXPECT_TRUE(m_splitter.IsChildPane(Pane(0, 1), &row, &col));
    EXPECT_EQ(0, row);
    EXPECT_EQ(1, col);
    EXPECT_FALSE(m_splitter.IsChildPane(&m_parent, row, col));
    EXPECT_EQ(-1, row);
    EXPECT_EQ(-1, col);

    // Borders of 2, a gap of 7, the last column takes the rest.
    EXPECT_EQ(CRect(2, 2, 122, kCy - 2), PaneRect(0, 0));
    EXPECT_EQ(CRect(129, 2, kCx - 2, kCy - 2), PaneRect(0, 1));
    int cxCur = 0;
    int cxMin = 0;
    m_splitter.GetColumnInfo(0, cxCur, cxMin);
    EXPECT_EQ(120, cxCur);
    EXPECT_EQ(10, cxMin);
    EXPECT_EQ(201, m_splitter.HitTest(CPoint(125, 100)));
    EXPECT_EQ(0, m_splitter.HitTest(CPoint(60, 100)));
    // Without scroll bars the splitter made none.
    EXPECT_TRUE(m_splitter.m_barIds.empty());
    EXPECT_EQ(nullptr, Pane(0, 1)->GetScrollBarCtrl(SB_VERT));
}

TEST_F(SplitterTest, SharedBarsServeThePanesOfTheirRowAndColumn)
{
    CreateOneByTwo(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    EXPECT_EQ(static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), m_splitter.GetScrollStyle());
    // The derived class made the bars: one per column, one per row, the box.
    const std::vector<UINT> expectedIds = {59904, 59905, 59920, 59936};
    EXPECT_EQ(expectedIds, m_splitter.m_barIds);
    ASSERT_NE(nullptr, Pane(0, 0)->GetScrollBarCtrl(SB_HORZ));
    EXPECT_EQ(59904, Pane(0, 0)->GetScrollBarCtrl(SB_HORZ)->GetDlgCtrlID());
    EXPECT_EQ(59905, Pane(0, 1)->GetScrollBarCtrl(SB_HORZ)->GetDlgCtrlID());
    EXPECT_EQ(59920, Pane(0, 1)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID());

    Pane(0, 0)->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    Pane(0, 1)->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    HWND hBar = ::GetDlgItem(m_splitter.m_hWnd, 59920);
    SCROLLINFO info = {sizeof info, SIF_RANGE};
    ASSERT_TRUE(::GetScrollInfo(hBar, SB_CTL, &info));
    EXPECT_EQ(999, info.nMax);
    // The bar's scroll reaches both panes of its row, each from the top.
    m_splitter.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(hBar));
    EXPECT_EQ(1, Pane(0, 0)->m_nScrolls);
    EXPECT_EQ(1, Pane(0, 1)->m_nScrolls);
    EXPECT_EQ(10, ::GetScrollPos(hBar, SB_CTL));
    EXPECT_EQ(CPoint(0, 10), Pane(0, 1)->GetScrollPosition());
    // A column's bar reaches the one pane of its column.
    HWND hColumnBar = ::GetDlgItem(m_splitter.m_hWnd, 59905);
    m_splitter.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(hColumnBar));
    EXPECT_EQ(1, Pane(0, 0)->m_nScrolls);
    EXPECT_EQ(2, Pane(0, 1)->m_nScrolls);
}

// A column's new size by the tracker's place: below its minimum the column is
// hidden (a static splitter deletes nothing); a last column left with less
// than its minimum is hidden and its room goes to the one before.
TEST_F(SplitterTest, TrackedSizesHideColumnsBelowTheirMinimum)
{
    CreateOneByTwo(WS_CHILD | WS_VISIBLE);
    m_splitter.SetColumnInfo(1, 0, 30);
    struct Case
    {
        int xTracker; // splitter client coordinates
        int cxFirst;  // the first column's width after the layout
        int xSecond;  // where the second column starts
        int cxSecond;
    };
    const Case cases[] = {
        {162, 160, 169, kCx - 2 - 169},
        {8, 0, 9, kCx - 2 - 9},      // 6 < 10: hidden
        {362, 360 + 29 + 2, 400, 0}, // 29 left < 30: the second hidden
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xTracker);
        m_splitter.TrackColumnSize(c.xTracker, 0);
        m_splitter.RecalcLayout();
        EXPECT_EQ(2, m_splitter.GetColumnCount());
        const CRect rectFirst = PaneRect(0, 0);
        const CRect rectSecond = PaneRect(0, 1);
        EXPECT_EQ(c.cxFirst, rectFirst.Width());
        EXPECT_EQ(c.xSecond, rectSecond.left);
        EXPECT_EQ(c.cxSecond, rectSecond.Width());
        m_splitter.SetColumnInfo(0, 120, 10); // from the start again
        m_splitter.RecalcLayout();
    }
}

// A bar dragged with the mouse: the derived tracker is drawn, the release
// stops tracking accepting it, and the column takes the new width.
TEST_F(SplitterTest, DraggingABarEndsInStopTrackingTrue)
{
    CreateOneByTwo(WS_CHILD | WS_VISIBLE);
    ::SetForegroundWindow(m_parent.m_hWnd);
    test_support::Settle();
    CPoint ptBar(125, 150);
    m_splitter.ClientToScreen(&ptBar);
    test_support::StepScript script;
    script.Add([&] { test_support::MouseMoveTo(ptBar); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { test_support::MouseMoveTo(CPoint(ptBar.x + 20, ptBar.y)); });
    script.Add([&] { test_support::MouseMoveTo(CPoint(ptBar.x + 40, ptBar.y)); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    ASSERT_FALSE(m_splitter.m_stops.empty());
    EXPECT_TRUE(m_splitter.m_stops.back());
    EXPECT_FALSE(m_splitter.IsTracking());
    EXPECT_GE(m_splitter.m_nInverts, 2);
    EXPECT_EQ(0, m_splitter.m_nInverts % 2); // every tracker drawn is erased
    EXPECT_EQ(CRect(2, 2, 162, kCy - 2), PaneRect(0, 0));
    EXPECT_EQ(CRect(169, 2, kCx - 2, kCy - 2), PaneRect(0, 1));
}

} // namespace
