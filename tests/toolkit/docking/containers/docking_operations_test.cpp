// The docking operations in a real frame: splitting a bar's place by the
// side table, the kinds DockBarBeside chooses, floating in the toolkit's
// mini frame (a bar alone in it only moves the frame), toggling, docking at
// a frame edge in circle 1 or a new innermost circle, and a split refused
// for a bar its dock bar does not list, which must leave no window behind.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/message_recorder.h"

#include "toolkit/docking/drag/dragging_state.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include <cstdlib>
#include <map>
#include <string>

using namespace docking_test;

namespace {

class OperationsTest : public DockingFixture
{
protected:
    // The history bar floats alone with a client of sizeFloated; the bids
    // bar is docked at the right.
    void FloatHistory(CSize sizeFloated)
    {
        DockBoth(AFX_IDW_DOCKBAR_RIGHT);
        m_history.m_sizeFloated = sizeFloated;
        m_history.FloatControlBar(120, 120);
        Layout();
    }

    static int CountContainers()
    {
        int n = 0;
        for (CExtControlBar* pBar : CExtControlBar::GetAllBars())
            if (pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)) && pBar->GetSafeHwnd() != nullptr)
                ++n;
        return n;
    }
};

struct SplitCase
{
    const char* pszName;
    UINT nSide;
    int nExtent;  // of the split bar along the split
    int nPercent; // the arriving bar's share
    int nArriving;
};

const SplitCase kSplitCases[] = {
    {"top_300_at_30", AFX_IDW_DOCKBAR_TOP, 300, 30, 90},   {"bottom_300_at_30", AFX_IDW_DOCKBAR_BOTTOM, 300, 30, 90},
    {"left_300_at_30", AFX_IDW_DOCKBAR_LEFT, 300, 30, 90}, {"right_300_at_30", AFX_IDW_DOCKBAR_RIGHT, 300, 30, 90},
    {"top_101_at_50", AFX_IDW_DOCKBAR_TOP, 101, 50, 51},   {"bottom_101_at_50", AFX_IDW_DOCKBAR_BOTTOM, 101, 50, 51},
    {"left_101_at_50", AFX_IDW_DOCKBAR_LEFT, 101, 50, 51}, {"right_101_at_50", AFX_IDW_DOCKBAR_RIGHT, 101, 50, 51},
};

class SplitTest : public OperationsTest, public ::testing::WithParamInterface<SplitCase>
{};

// The split bar floats alone. The two parts the bars are placed at (seen
// while the split moves them, before the container lays them out) give the
// arriving bar MulDiv(extent, percent, 100) on the named side; the laid-out
// bars then share the container's client area in that order.
TEST_P(SplitTest, SharesThePlaceBySide)
{
    const SplitCase& c = GetParam();
    const bool bAcrossHeight = c.nSide == AFX_IDW_DOCKBAR_TOP || c.nSide == AFX_IDW_DOCKBAR_BOTTOM;
    FloatHistory(bAcrossHeight ? CSize(160, c.nExtent) : CSize(c.nExtent, 160));
    const CRect rcBefore = ScreenRect(m_history);
    ASSERT_EQ(c.nExtent, bAcrossHeight ? rcBefore.Height() : rcBefore.Width());
    CDockBar* pBidsDockBar = m_bids.m_pDockBar;
    const HWND hBidsDockBar = pBidsDockBar->m_hWnd;

    // The first size each bar gets while the split ignores its sizing.
    std::map<HWND, CSize> parts;
    test_support::MessageRecorder recorder;
    recorder.SetFilter([&parts](const test_support::RecordedMessage& m) {
        if (m.message != WM_WINDOWPOSCHANGED)
            return false;
        const auto* pPos = reinterpret_cast<const WINDOWPOS*>(m.lParam);
        auto* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(m.hwnd));
        if (pBar != nullptr && pBar->m_bIgnoreSize && (pPos->flags & SWP_NOSIZE) == 0 && parts.count(m.hwnd) == 0)
            parts[m.hwnd] = CSize(pPos->cx, pPos->cy);
        return false;
    });
    ASSERT_TRUE(recorder.Subclass(m_history.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(m_bids.m_hWnd));
    EXPECT_TRUE(m_history.SplitWithBar(&m_bids, c.nSide, c.nPercent)) << "a split answers true";
    recorder.Unsubclass(m_history.m_hWnd);
    recorder.Unsubclass(m_bids.m_hWnd);
    ASSERT_EQ(1u, parts.count(m_bids.m_hWnd));
    ASSERT_EQ(1u, parts.count(m_history.m_hWnd));
    const CSize sizeArriving = parts[m_bids.m_hWnd], sizeStaying = parts[m_history.m_hWnd];
    EXPECT_EQ(c.nArriving, bAcrossHeight ? sizeArriving.cy : sizeArriving.cx);
    EXPECT_EQ(c.nExtent - c.nArriving, bAcrossHeight ? sizeStaying.cy : sizeStaying.cx);
    EXPECT_EQ(bAcrossHeight ? rcBefore.Width() : rcBefore.Height(), bAcrossHeight ? sizeArriving.cx : sizeArriving.cy);

    Layout();
    CExtDynControlBar* pContainer = m_history.GetDynContainer();
    ASSERT_NE(nullptr, pContainer);
    EXPECT_EQ(pContainer, m_bids.GetDynContainer());
    EXPECT_EQ(bAcrossHeight ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP,
              static_cast<UINT>(pContainer->m_pWndDockBar->GetDlgCtrlID()));
    // The arriving bar left its dock bar (which may have gone with its empty
    // circle): only the nested dock bar lists it.
    if (::IsWindow(hBidsDockBar))
    {
        EXPECT_LT(pBidsDockBar->FindBar(&m_bids), 0) << "the arriving bar left its dock bar";
    }
    for (POSITION pos = m_pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pDockBar =
            DYNAMIC_DOWNCAST(CDockBar, static_cast<CControlBar*>(m_pFrame->m_listControlBars.GetNext(pos)));
        if (pDockBar != nullptr && pDockBar != pContainer->m_pWndDockBar)
        {
            EXPECT_LT(pDockBar->FindBar(&m_bids), 0);
        }
    }
    // The nested list: one row, the arriving bar first for top and left.
    const bool bArrivingFirst = c.nSide == AFX_IDW_DOCKBAR_TOP || c.nSide == AFX_IDW_DOCKBAR_LEFT;
    const CPtrArray& arr = pContainer->m_pWndDockBar->m_arrBars;
    ASSERT_EQ(4, arr.GetSize());
    EXPECT_EQ(bArrivingFirst ? static_cast<void*>(static_cast<CControlBar*>(&m_bids))
                             : static_cast<void*>(static_cast<CControlBar*>(&m_history)),
              arr[1]);
    const CRect rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids);
    CRect rcClient;
    pContainer->GetClientRect(&rcClient);
    EXPECT_EQ(bAcrossHeight ? rcClient.Height() : rcClient.Width(),
              bAcrossHeight ? rcHistory.Height() + rcBids.Height() : rcHistory.Width() + rcBids.Width());
    // The arriving bar lies on the named side of the split bar.
    switch (c.nSide)
    {
    case AFX_IDW_DOCKBAR_TOP:
        EXPECT_EQ(rcBids.bottom, rcHistory.top);
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        EXPECT_EQ(rcHistory.bottom, rcBids.top);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        EXPECT_EQ(rcBids.right, rcHistory.left);
        break;
    default:
        EXPECT_EQ(rcHistory.right, rcBids.left);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.pszName);
                         });

// A bar its dock bar does not list cannot be split or tabbed: the invalid
// argument is raised before a container window exists, so none is left.
TEST_F(OperationsTest, RefusedSplitLeavesNoContainer)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    CDockBar* pDockBar = m_history.m_pDockBar;
    const int nPos = pDockBar->FindBar(&m_history);
    ASSERT_GT(nPos, 0);
    pDockBar->m_arrBars.RemoveAt(nPos);
    const int nBefore = CountContainers();
    const size_t nBarsBefore = CExtControlBar::GetAllBars().size();
    for (int nOperation = 0; nOperation < 2; ++nOperation)
    {
        bool bThrown = false;
        try
        {
            if (nOperation == 0)
                m_history.SplitWithBar(&m_bids, AFX_IDW_DOCKBAR_TOP, 50);
            else
                m_history.DockControlBarIntoTabbed(&m_bids);
        }
        catch (CException* e)
        {
            bThrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)) != FALSE;
            e->Delete();
        }
        EXPECT_TRUE(bThrown) << "operation " << nOperation;
        EXPECT_EQ(nBefore, CountContainers()) << "operation " << nOperation;
        EXPECT_EQ(nBarsBefore, CExtControlBar::GetAllBars().size()) << "no container object either";
    }
    pDockBar->m_arrBars.InsertAt(nPos, static_cast<CControlBar*>(&m_history));
}

struct BesideCase
{
    UINT nPlace;
    bool bAlongEdge;
    bool bBefore;
    int nKind;
};

// The kind table: 1 above, 2 below, 3 left of, 4 right of the bar.
const BesideCase kBesideCases[] = {
    {AFX_IDW_DOCKBAR_TOP, true, true, 3},     {AFX_IDW_DOCKBAR_TOP, true, false, 4},
    {AFX_IDW_DOCKBAR_TOP, false, true, 2},    {AFX_IDW_DOCKBAR_TOP, false, false, 1},
    {AFX_IDW_DOCKBAR_BOTTOM, true, true, 3},  {AFX_IDW_DOCKBAR_BOTTOM, true, false, 4},
    {AFX_IDW_DOCKBAR_BOTTOM, false, true, 1}, {AFX_IDW_DOCKBAR_BOTTOM, false, false, 2},
    {AFX_IDW_DOCKBAR_LEFT, true, true, 1},    {AFX_IDW_DOCKBAR_LEFT, true, false, 2},
    {AFX_IDW_DOCKBAR_LEFT, false, true, 4},   {AFX_IDW_DOCKBAR_LEFT, false, false, 3},
    {AFX_IDW_DOCKBAR_RIGHT, true, true, 1},   {AFX_IDW_DOCKBAR_RIGHT, true, false, 2},
    {AFX_IDW_DOCKBAR_RIGHT, false, true, 3},  {AFX_IDW_DOCKBAR_RIGHT, false, false, 4},
    {AFX_IDW_DOCKBAR_FLOAT, true, true, 1},   {AFX_IDW_DOCKBAR_FLOAT, true, false, 2},
    {AFX_IDW_DOCKBAR_FLOAT, false, true, 3},  {AFX_IDW_DOCKBAR_FLOAT, false, false, 4},
};

TEST(DockBesideKind, FollowsTheTable)
{
    for (const BesideCase& c : kBesideCases)
        EXPECT_EQ(c.nKind, CExtControlBar::DockBesideKind(c.nPlace, c.bAlongEdge, c.bBefore))
            << "place " << c.nPlace << " along " << c.bAlongEdge << " before " << c.bBefore;
}

// A bar docked at the left, along the edge and before: the given bar goes
// above it, each with half the height.
TEST_F(OperationsTest, DockBarBesideALeftBar)
{
    DockBoth(AFX_IDW_DOCKBAR_LEFT);
    m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, m_pFrame, true);
    Layout();
    const CRect rcBefore = ScreenRect(m_history);
    ASSERT_TRUE(m_history.DockBarBeside(&m_bids, true, true, nullptr, true));
    Layout();
    ASSERT_NE(nullptr, m_history.GetDynContainer());
    EXPECT_EQ(m_history.GetDynContainer(), m_bids.GetDynContainer());
    const CRect rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids);
    EXPECT_EQ(rcBids.bottom, rcHistory.top) << "above";
    EXPECT_LE(std::abs(rcBids.Height() - rcHistory.Height()), 1);
    EXPECT_EQ(rcBefore.left, rcHistory.left);
}

// Floating a bar that is alone in its mini frame moves only that frame; the
// float position follows.
TEST_F(OperationsTest, FloatingALoneBarMovesItsFrame)
{
    FloatHistory(CSize(200, 150));
    CFrameWnd* pMini = m_history.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)));
    const HWND hMini = pMini->m_hWnd;
    EXPECT_EQ(CPoint(120, 120), ScreenRect(*pMini).TopLeft());
    const CSize sizeMini = ScreenRect(*pMini).Size();
    m_history.FloatControlBar(260, 180);
    test_support::PumpPending();
    EXPECT_EQ(hMini, m_history.GetParentFrame()->m_hWnd) << "the same frame";
    EXPECT_EQ(CRect(CPoint(260, 180), sizeMini), ScreenRect(*pMini));
    EXPECT_EQ(CPoint(260, 180), m_history.m_ptFloatPos);
}

// Toggling: a docked bar floats where it floated last; a floating
// resizable bar docks back. Floated by the toggle, with nothing else moved
// since, every bar gets its rectangle of before; floated otherwise (here by
// FloatControlBar), into the side it left, and the bar floated by the
// toggle keeps its floating place for the next float.
TEST_F(OperationsTest, ToggleDocking)
{
    FloatHistory(CSize(200, 150));
    ASSERT_TRUE(m_history.IsFloating());
    m_history.ToggleDocking();
    Layout();
    EXPECT_FALSE(m_history.IsFloating());
    ASSERT_NE(nullptr, DockBarOf(m_history));
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarOf(m_history)->GetDlgCtrlID()) << "the side it left";
}

TEST_F(OperationsTest, ABarFloatedByTheToggleDocksBackWhereItWas)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    Layout();
    const CRect rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids);
    ASSERT_FALSE(m_bids.IsFloating());
    m_bids.m_ptFloatPos = CPoint(300, 200);
    m_bids.ToggleDocking();
    Layout();
    EXPECT_TRUE(m_bids.IsFloating());
    CFrameWnd* pMini = m_bids.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    EXPECT_EQ(CPoint(300, 200), ScreenRect(*pMini).TopLeft());
    pMini->SetWindowPos(nullptr, 320, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bids.m_ptFloatPos = CPoint(320, 210);
    m_bids.ToggleDocking();
    Layout();
    EXPECT_FALSE(m_bids.IsFloating());
    EXPECT_EQ(rcBids, ScreenRect(m_bids));
    EXPECT_EQ(rcHistory, ScreenRect(m_history));
    EXPECT_EQ(CPoint(320, 210), m_bids.m_ptFloatPos) << "where it floated last";
}

// A bar that never floated floats where it is docked, not at the screen's
// corner; once it has floated (or has a position stored) it floats there.
TEST_F(OperationsTest, AFirstFloatLandsWhereTheBarWasDocked)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_FALSE(m_bids.HasFloatPos());
    const CRect rcDocked = ScreenRect(m_bids);
    ASSERT_FALSE(rcDocked.IsRectEmpty());
    ASSERT_GT(rcDocked.left, 100) << "docked at the right, far from the screen's corner";
    m_bids.ToggleDocking();
    Layout();
    ASSERT_TRUE(m_bids.IsFloating());
    EXPECT_EQ(rcDocked.TopLeft(), ScreenRect(*m_bids.GetParentFrame()).TopLeft());
    EXPECT_EQ(rcDocked.TopLeft(), m_bids.m_ptFloatPos);
    EXPECT_TRUE(m_bids.HasFloatPos());

    // A stored position is kept, the screen's corner included.
    ASSERT_FALSE(m_history.IsFloating());
    m_history.m_ptFloatPos = CPoint(0, 0);
    m_history.ToggleDocking();
    Layout();
    ASSERT_TRUE(m_history.IsFloating());
    EXPECT_EQ(CPoint(0, 0), ScreenRect(*m_history.GetParentFrame()).TopLeft());
}

// Docking at a frame edge: a new circle 1 is inserted and the bar docked
// into circle 1 (with the layout now, the circles are tidied first, so the
// empty new ring goes again and the bar joins circle 1); innermost, a new
// innermost circle takes it.
TEST_F(OperationsTest, DockControlBarToFrameEdge)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_EQ(1u, m_history.GetCircleNo());
    ASSERT_TRUE(m_bids.DockControlBarToFrameEdge(AFX_IDW_DOCKBAR_LEFT, false, nullptr, false));
    Layout();
    EXPECT_EQ(1u, m_bids.GetCircleNo());
    EXPECT_EQ(2u, m_history.GetCircleNo()) << "a circle was inserted outside the history bar";
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, static_cast<UINT>(m_bids.m_pDockBar->GetDlgCtrlID()));

    ASSERT_TRUE(m_bids.DockControlBarToFrameEdge(AFX_IDW_DOCKBAR_TOP, true));
    Layout();
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, static_cast<UINT>(m_bids.m_pDockBar->GetDlgCtrlID()));
    EXPECT_GT(m_bids.GetCircleNo(), m_history.GetCircleNo()) << "innermost";

    ASSERT_TRUE(m_bids.DockControlBarToFrameEdge(AFX_IDW_DOCKBAR_BOTTOM, false));
    Layout();
    EXPECT_EQ(1u, m_bids.GetCircleNo());
    EXPECT_EQ(1u, m_history.GetCircleNo()) << "the empty circles went";
}

struct SqueezedColumnCase
{
    const char* pszName;
    UINT nSide; // of the frame, where the rows lie
    UINT nHalf; // the half of the first bar the second one takes
};

const SqueezedColumnCase kSqueezedColumnCases[] = {
    {"bottom_left_half", AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT},
    {"top_right_half", AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_RIGHT},
    {"left_top_half", AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_TOP},
    {"right_bottom_half", AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM},
};

class SqueezedColumnTest : public OperationsTest, public ::testing::WithParamInterface<SqueezedColumnCase>
{
protected:
    void TearDown() override
    {
        for (CExtControlBar& bar : m_rows)
            if (bar.GetSafeHwnd() != nullptr)
                bar.DestroyWindow();
        OperationsTest::TearDown();
    }
    CExtControlBar m_rows[2];
    CListBox m_rowLists[2];
};

// Three rows at a side, the first a split column of two bars, more than the
// central area leaves them: the rows are shown thinner than docked. The
// second bar floated, the container dissolves and the first bar takes its
// place at the container's docked thickness, not at the thickness the row
// was shown with; docked back to its half, every bar is where it was, to the
// pixel. (The first bar took the shown thickness as its own: the row became
// thinner for good, the other rows took what it lost, and the column came
// back at the squeezed thickness.)
TEST_P(SqueezedColumnTest, AColumnOfARowSqueezedByTheCentralAreaComesBackWhole)
{
    const SqueezedColumnCase& c = GetParam();
    const bool bHorz = c.nSide == AFX_IDW_DOCKBAR_TOP || c.nSide == AFX_IDW_DOCKBAR_BOTTOM;
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtControlBar* const bars[4] = {&m_history, &m_bids, &m_rows[0], &m_rows[1]};
    CListBox* const lists[4] = {&m_historyList, &m_bidsList, &m_rowLists[0], &m_rowLists[1]};
    for (int i = 0; i < 4; ++i)
    {
        bars[i]->m_sizeDockedH = CSize(300, 200 + 20 * i);
        bars[i]->m_sizeDockedV = CSize(200 + 20 * i, 300);
        ASSERT_TRUE(MakeBar(*bars[i], *lists[i], "", 33200 + static_cast<UINT>(i)));
        if (i == 0)
            ASSERT_TRUE(m_history.DockControlBarIntoCircle(c.nSide, 1, m_pFrame, true));
        else if (i == 1)
            ASSERT_TRUE(m_bids.DockControlBarRelative(50, &m_history, c.nHalf));
        else
        {
            // A row of its own inside the row before.
            CControlBar* pBefore = i == 2 ? static_cast<CControlBar*>(m_history.GetDynContainer()) : bars[i - 1];
            ASSERT_NE(nullptr, pBefore);
            CExtDockBar* pSide = DYNAMIC_DOWNCAST(CExtDockBar, pBefore->m_pDockBar);
            ASSERT_NE(nullptr, pSide);
            pSide->DockControlBarNextTo(pBefore, bars[i], false);
        }
        Layout();
    }
    CExtDynControlBar* pContainer = m_history.GetDynContainer();
    ASSERT_NE(nullptr, pContainer);
    const auto Thickness = [bHorz](const CRect& rc) { return bHorz ? rc.Height() : rc.Width(); };
    const int nDocked = bHorz ? pContainer->m_sizeDockedH.cy : pContainer->m_sizeDockedV.cx;
    const CRect rcContainer = ScreenRect(*pContainer);
    ASSERT_LT(Thickness(rcContainer), nDocked) << "the rows are squeezed by the central area";
    std::vector<CRect> rcBefore;
    for (CExtControlBar* pBar : bars)
        rcBefore.push_back(ScreenRect(*pBar));

    m_bids.FloatControlBar(rcContainer.left + 40, rcContainer.top + 40);
    Layout();
    ASSERT_TRUE(m_bids.IsFloating());
    ASSERT_EQ(nullptr, m_history.GetDynContainer()) << "the container dissolved";
    EXPECT_EQ(nDocked, bHorz ? m_history.m_sizeDockedH.cy : m_history.m_sizeDockedV.cx);
    EXPECT_EQ(rcContainer, ScreenRect(m_history)) << "the first bar in the container's place";
    EXPECT_EQ(rcBefore[2], ScreenRect(m_rows[0]));
    EXPECT_EQ(rcBefore[3], ScreenRect(m_rows[1]));

    ASSERT_TRUE(m_bids.DockControlBarRelative(50, &m_history, c.nHalf));
    Layout();
    for (size_t i = 0; i < rcBefore.size(); ++i)
        EXPECT_EQ(rcBefore[i], ScreenRect(*bars[i])) << "bar " << i;
}

INSTANTIATE_TEST_SUITE_P(Sides, SqueezedColumnTest, ::testing::ValuesIn(kSqueezedColumnCases),
                         [](const ::testing::TestParamInfo<SqueezedColumnCase>& info) {
                             return std::string(info.param.pszName);
                         });

} // namespace
