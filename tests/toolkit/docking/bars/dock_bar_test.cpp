// The dock bars: the frame docking set-up, the edge cases of their bar list
// and row layout, docking circles (made, inserted, tidied away), and the
// docked-position record's archive form.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/docking/bars/docked_position_record.h"
#include "toolkit/docking/drag/drag_docking.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace docking_test;

namespace {

// Checks how the toolkit's dock bars take over a frame's four sides, keep their lists of bars and
// rows, and form numbered circles from the frame's edge inwards. The helpers reach an edge dock
// bar by its side, dock fixed-size bars, and turn a dock bar's mixed list into plain numbers a
// test can compare. The first tests drive the set-up and the resizing of the frame directly, while
// the table of edge cases runs each lambda on a frame whose docking is already set up. The last
// test needs no window: it sends the docked-position record through a memory archive and compares
// bytes.
class DockBarTest : public DockingFixture
{
protected:
    // Gives null both when the frame has no bar of that id and when the bar is the framework's own
    // dock bar. The dock bars of inner circles carry the same control id as their side, and the
    // cases count on getting the one at the frame's edge here, from which GetInner leads inwards.
    CExtDockBar* Edge(UINT nSide) { return DYNAMIC_DOWNCAST(CExtDockBar, m_pFrame->GetControlBar(nSide)); }
    // A fixed-size bar docked into circle nCircle of a side.
    void DockFixed(CFixedBar& bar, UINT nID, UINT nSide, UINT nCircle)
    {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
        // failure ends the helper but not the case that called it.
        ASSERT_TRUE(bar.CreateBar("", m_pFrame, nID, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.DockControlBarIntoCircle(nSide, nCircle, m_pFrame, false));
    }
    // Addresses differ from run to run, so a list is compared by position in named instead: {0,
    // 0x100000, 0x100001, 0} is a break, the first named bar, the second, and a closing break.
    static std::vector<UINT_PTR> Entries(const CDockBar* pDockBar, std::vector<const CControlBar*> named)
    {
        // Bars by their index in named (+ 0x100000), placeholders by id, 0
        // for row breaks.
        std::vector<UINT_PTR> out;
        for (INT_PTR i = 0; i < pDockBar->m_arrBars.GetSize(); ++i)
        {
            void* p = pDockBar->m_arrBars[i];
            // Has to come before anything treats the entry as a bar: a placeholder is a control id
            // stored in the pointer's place and points to nothing.
            if (p == nullptr || CDockBar::IsPlaceHolder(p))
            {
                // The entry's own bits are the result, so a break gives 0 and the placeholder of
                // bar 3301 gives 3301. Control ids stay below 0x10000 and can't be mistaken for a
                // bar's 0x100000 + j.
                out.push_back(reinterpret_cast<UINT_PTR>(p));
                continue;
            }
            // A bar that isn't in named keeps this value, so an unexpected bar makes the
            // comparison fail instead of dropping out of the list.
            UINT_PTR n = 0xFFFFFF;
            for (size_t j = 0; j < named.size(); ++j)
                if (named[j] == p)
                    n = 0x100000 + j;
            out.push_back(n);
        }
        return out;
    }
};

// All four sides get a toolkit outer dock bar in place of the framework's;
// a second call keeps them.
TEST_F(DockBarTest, EnableFrameDockingReplacesTheFourSides)
{
    // The framework's own docking goes in first, so that there is something to replace; the checks
    // below prove that the top side starts as a dock bar of another class.
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CControlBar* pOldTop = m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pOldTop);
    ASSERT_FALSE(pOldTop->IsKindOf(RUNTIME_CLASS(CExtDockBar)));
    ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtDockBar* arrFirst[4];
    int i = 0;
    for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        CExtDockBar* pDockBar = Edge(nSide);
        ASSERT_NE(nullptr, pDockBar) << nSide;
        EXPECT_TRUE(pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)));
        EXPECT_EQ(CExtControlBar::GetDockBarStyle(nSide), pDockBar->GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY));
        EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  pDockBar->GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        // Stored in the order of the side list. The loop after the second call must go through the
        // sides in the same order, since it compares by position.
        arrFirst[i++] = pDockBar;
    }
    // The framework's dock bars are gone from the frame's list.
    int nDockBars = 0;
    // Walks the whole list because GetControlBar stops at the first match and would miss an old
    // dock bar left behind a new one with the same id. GetNext moves pos on, so the loop has no
    // step of its own.
    for (POSITION pos = m_pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        nDockBars += static_cast<CControlBar*>(m_pFrame->m_listControlBars.GetNext(pos))->IsDockBar() ? 1 : 0;
    EXPECT_EQ(4, nDockBars);
    // Comparing pointers, not just classes, shows that the second call kept the objects and did
    // not build new ones of the same kind.
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    i = 0;
    for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
        EXPECT_EQ(arrFirst[i++], Edge(nSide));
}

// Top only fails before anything is replaced: the framework's dock bars
// stay, all four of them.
TEST_F(DockBarTest, EnableFrameDockingWithTopOnlyChangesNothing)
{
    // Tried on a frame without any dock bars first, then on one with the framework's four, because
    // a failure must neither create nor remove dock bars.
    EXPECT_FALSE(CExtControlBar::EnableFrameDocking(m_pFrame, CBRS_ALIGN_TOP, true));
    EXPECT_EQ(nullptr, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)) << "not even the framework's";
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    EXPECT_FALSE(CExtControlBar::EnableFrameDocking(m_pFrame, CBRS_ALIGN_TOP, true));
    for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        CControlBar* pDockBar = m_pFrame->GetControlBar(nSide);
        ASSERT_NE(nullptr, pDockBar) << nSide;
        EXPECT_FALSE(pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockBar))) << nSide;
    }
}

// A window made small by a drag of its border, step by step: the two bars
// docked at opposite sides of ring 1 (150 pixels thick each) give way alike
// to the central area, which keeps 150 pixels while they are above their
// least thickness; made large again, the window shows them whole.
TEST_F(DockBarTest, OppositeSidesOfARingGiveWayAlikeInASmallWindow)
{
    struct Case
    {
        UINT nFirst, nSecond; // the sides, the one laid out first first
        UINT nHitTest;        // the border dragged
    };
    const Case cases[] = {{AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, HTRIGHT},
                          {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, HTBOTTOM}};
    // Set before the bars are created and docked. The thickness is the width of the vertical size
    // and the height of the horizontal one, so both rounds start from 150 pixels.
    for (CExtControlBar* pBar : {&m_history, &m_bids})
    {
        pBar->m_sizeDockedV = CSize(150, 200);
        pBar->m_sizeDockedH = CSize(200, 150);
    }
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Barra A", ID_HISTORY));
    ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "Barra B", ID_BIDS));
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    for (const Case& c : cases)
    {
        const bool bAcross = c.nHitTest == HTRIGHT;
        SCOPED_TRACE(bAcross ? "left and right" : "top and bottom");
        ASSERT_TRUE(m_history.DockControlBarIntoCircle(c.nFirst, 1, m_pFrame, true));
        ASSERT_TRUE(m_bids.DockControlBarIntoCircle(c.nSecond, 1, m_pFrame, true));
        // At 800 pixels the two bars take 300 and leave the centre far more than its least extent,
        // so both must show their full 150 before the first drag.
        m_pFrame->SetWindowPos(nullptr, 40, 40, 800, 800, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        const auto Thickness = [&](CWnd& wnd) {
            const CRect rc = ScreenRect(wnd);
            return bAcross ? rc.Width() : rc.Height();
        };
        ASSERT_EQ(150, Thickness(m_history));
        ASSERT_EQ(150, Thickness(m_bids));
        // The floor for the thickness in the direction of this round; below it a bar must not be
        // squeezed, whatever the centre loses.
        const int nLeast = bAcross ? m_history.GetMinWidth() : m_history.GetMinHeight();
        bool bGaveWay = false;
        // Five drags of 100 pixels each. At 500 the bars still fit, as 500 - 300 leaves about 200
        // for the centre. At 400 only about 100 would be left, so for a centre of 150 each bar has
        // to shrink to 125 or a little less, the frame's borders taking their part.
        for (int nSize = 700; nSize >= 300; nSize -= 100)
        {
            // Read again for each drag, because the last one moved the border. The point lies 2
            // pixels inside the window's edge, at the middle of the side.
            const CRect rcFrame = ScreenRect(*m_pFrame);
            const CPoint ptGrab = bAcross ? CPoint(rcFrame.right - 2, rcFrame.CenterPoint().y)
                                          : CPoint(rcFrame.CenterPoint().x, rcFrame.bottom - 2);
            // Makes sure that the point is on the sizing border; a press anywhere else would not
            // start a resize and the checks below would say nothing.
            ASSERT_EQ(LRESULT(c.nHitTest), m_pFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptGrab.x, ptGrab.y)));
            test_support::MoveOver(m_hFrame, ptGrab);
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            // Two moves of 50 pixels make the frame pass through a size in between, so the layout
            // runs on an already squeezed state as it does in a real drag.
            test_support::MouseMoveTo(ptGrab - (bAcross ? CSize(50, 0) : CSize(0, 50)));
            test_support::MouseMoveTo(ptGrab - (bAcross ? CSize(100, 0) : CSize(0, 100)));
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
            test_support::Settle();
            const CRect rcNow = ScreenRect(*m_pFrame);
            // Stops the test if the drag did not take exactly 100 pixels off, since the thickness
            // checks depend on the frame having this size.
            ASSERT_EQ(nSize, bAcross ? rcNow.Width() : rcNow.Height());
            Layout();
            const int nFirst = Thickness(m_history), nSecond = Thickness(m_bids);
            const CRect rcCentral = ext_drag_docking::GetCentralArea(m_pFrame);
            // One pixel of difference is allowed because an odd number of pixels can't be shared
            // evenly: 241 gives 120 and 121.
            EXPECT_LE(std::abs(nFirst - nSecond), 1) << nSize << ": " << nFirst << " and " << nSecond;
            EXPECT_GE(AfxMin(nFirst, nSecond), nLeast) << nSize;
            // The centre's least extent is promised only while both bars can still give way. Once
            // one has reached its own least thickness, the centre may become smaller.
            if (AfxMin(nFirst, nSecond) > nLeast)
            {
                EXPECT_GE(bAcross ? rcCentral.Width() : rcCentral.Height(), CExtDockBar::kMinCentralExtent) << nSize;
            }
            // Gathered over all the drags: two bars that stayed at 150 would pass the equality
            // check, so at least one step has to show a real squeeze.
            bGaveWay |= nFirst < 150;
        }
        EXPECT_TRUE(bGaveWay);
        // Back to full size in one step. Getting 150 again shows that the squeezed thickness did
        // not overwrite the docked size the bars were given.
        m_pFrame->SetWindowPos(nullptr, 40, 40, 800, 800, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        EXPECT_EQ(150, Thickness(m_history)) << "whole again";
        EXPECT_EQ(150, Thickness(m_bids)) << "whole again";
    }
}

// The dock-bar edge cases, one a row.
struct EdgeCase
{
    // Also becomes the test's name, with everything but letters and digits replaced by "_", so two
    // names must still differ after that.
    const char* pszName;
    // Takes the base fixture because the derived one, which has EdgeCase as its parameter type, is
    // declared only below. The cast down in each lambda is valid because Case passes a
    // DockBarEdgeTest.
    std::function<void(DockBarTest&)> run;
};

// The lambdas of the table are not members of the fixture, so the using declarations make public
// the protected names they work with.
class DockBarEdgeTest : public DockBarTest, public ::testing::WithParamInterface<EdgeCase>
{
public:
    using DockBarTest::DockFixed;
    using DockBarTest::Edge;
    using DockBarTest::Entries;
    using DockingFixture::Layout;
    using DockingFixture::m_bids;
    using DockingFixture::m_history;
    using DockingFixture::m_pFrame;
    using DockingFixture::MakeBar;
    // Contents for the resizable bars; a case with two such bars gives each its own list box.
    CListBox m_list1, m_list2;
};

// Each case starts with the four edge dock bars in place. A failed ASSERT_ in a lambda leaves only
// the lambda, so nothing that relies on its success may follow the call.
TEST_P(DockBarEdgeTest, Case)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    GetParam().run(*this);
}

// A bar that wants a row of its own (as a menu bar does).
class CSingleRowBar : public CFixedBar
{
public:
    CSingleRowBar() : CFixedBar(CSize(120, 24)) {}
    bool IsSingleOnRow() const override { return true; }
};

const EdgeCase kEdgeCases[] = {
    {"empty edge dock bar has zero thickness",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         self.Layout();
         CExtDockBar* pTop = self.Edge(AFX_IDW_DOCKBAR_TOP);
         EXPECT_EQ(0, ScreenRect(*pTop).Height());
         // The inner edge: the top line of the remaining rectangle.
         CRect rcClient;
         self.m_pFrame->GetClientRect(&rcClient);
         self.m_pFrame->ClientToScreen(&rcClient);
         // The expected rectangle is in screen coordinates, hence ClientToScreen above. Its top
         // and bottom are equal: an empty edge dock bar has no height but still spans the client
         // width.
         EXPECT_EQ(CRect(rcClient.left, rcClient.top, rcClient.right, rcClient.top), pTop->m_rcInnerEdge);
         CExtDockBar* pRight = self.Edge(AFX_IDW_DOCKBAR_RIGHT);
         EXPECT_EQ(0, ScreenRect(*pRight).Width());
         EXPECT_EQ(rcClient.right, pRight->m_rcInnerEdge.left);
         EXPECT_EQ(rcClient.right, pRight->m_rcInnerEdge.right);
     }},
    {"one row of height h measures h",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         // The docked size is set before the bar is created, so the first docking already uses the
         // height of 120.
         self.m_history.m_sizeDockedH = CSize(300, 120);
         ASSERT_TRUE(self.MakeBar(self.m_history, self.m_list1, "", 3001));
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, self.m_pFrame, true));
         self.Layout();
         CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, self.m_history.m_pDockBar);
         ASSERT_NE(nullptr, pDockBar);
         EXPECT_EQ(1u, pDockBar->GetCircleNo());
         EXPECT_EQ(120, ScreenRect(*pDockBar).Height());
         // The bar fills its dock bar exactly, so the ring's 120 pixels hold no extra space around
         // the row.
         EXPECT_EQ(ScreenRect(*pDockBar), ScreenRect(self.m_history));
         // The next ring's inner edge is the bottom line of this one.
         CRect rcClient;
         self.m_pFrame->GetClientRect(&rcClient);
         self.m_pFrame->ClientToScreen(&rcClient);
         // The edge circle at the top is empty and 0 pixels thick, so ring 1 starts at the
         // client's top and the next ring 120 pixels further down.
         EXPECT_EQ(rcClient.top + 120, pDockBar->m_rcInnerEdge.top);
     }},
    {"in an inner circle a fixed-size bar beyond the row starts a new row at the row start",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         // 5000 pixels are more than the frame offers, so the first bar fills the row and leaves
         // no room for the second.
         CFixedBar wide(CSize(5000, 30)), small(CSize(40, 24));
         self.DockFixed(wide, 3101, AFX_IDW_DOCKBAR_TOP, 1);
         self.DockFixed(small, 3102, AFX_IDW_DOCKBAR_TOP, 1);
         CExtDockBar* pTop = DYNAMIC_DOWNCAST(CExtDockBar, wide.m_pDockBar);
         ASSERT_NE(nullptr, pTop);
         ASSERT_EQ(1u, pTop->GetCircleNo());
         // Docking alone puts both bars into one row. The break between them appears only in the
         // layout that follows, which is why the list is checked before and after it.
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100000, 0x100001, 0}), self.Entries(pTop, {&wide, &small}));
         self.Layout();
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100000, 0, 0x100001, 0}), self.Entries(pTop, {&wide, &small}));
         const CRect rcWide = RectIn(wide.m_hWnd, pTop->m_hWnd);
         const CRect rcSmall = RectIn(small.m_hWnd, pTop->m_hWnd);
         CRect rcClient;
         self.m_pFrame->GetClientRect(&rcClient);
         EXPECT_EQ(0, rcWide.left);
         EXPECT_EQ(rcClient.Width(), rcWide.right) << "cut at the row's end";
         EXPECT_EQ(0, rcSmall.left);
         EXPECT_EQ(rcWide.bottom, rcSmall.top);
         // The bars are local objects, so their windows are destroyed while the objects and the
         // frame still exist.
         wide.DestroyWindow();
         small.DestroyWindow();
     }},
    {"a fixed-size bar moved right keeps its place",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         CFixedBar bar(CSize(60, 24));
         self.DockFixed(bar, 3201, AFX_IDW_DOCKBAR_TOP, 0);
         self.Layout();
         CExtDockBar* pTop = self.Edge(AFX_IDW_DOCKBAR_TOP);
         EXPECT_EQ(0, RectIn(bar.m_hWnd, pTop->m_hWnd).left);
         // The 90 counts from the dock bar's left edge, as a child window's position does, and
         // SWP_NOSIZE makes the zero size ignored. The next layout has to take the position over
         // and not push the bar back to 0.
         bar.SetWindowPos(nullptr, 90, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         self.Layout();
         EXPECT_EQ(90, RectIn(bar.m_hWnd, pTop->m_hWnd).left);
         bar.DestroyWindow();
     }},
    {"removing the last bar of a row leaves no doubled break; placeholders once",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         CFixedBar a, b;
         self.DockFixed(a, 3301, AFX_IDW_DOCKBAR_RIGHT, 0);
         self.DockFixed(b, 3302, AFX_IDW_DOCKBAR_RIGHT, 0);
         CExtDockBar* pRight = self.Edge(AFX_IDW_DOCKBAR_RIGHT);
         // Leading at the right: each a first row.
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100001, 0, 0x100000, 0}), self.Entries(pRight, {&a, &b}));
         // Taking b out of {0, b, 0, a, 0} must take one of the breaks beside it too, or two
         // breaks in a row would stand for an empty row. Mode 0 leaves no id behind.
         EXPECT_TRUE(pRight->RemoveControlBarWithPlaceholder(&b, -1, 0, false));
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100000, 0}), self.Entries(pRight, {&a, &b}));
         // Mode 1 leaves the control id where the bar was.
         EXPECT_TRUE(pRight->RemoveControlBarWithPlaceholder(&a, -1, 1, false));
         EXPECT_EQ((std::vector<UINT_PTR>{0, 3301, 0}), self.Entries(pRight, {&a, &b}));
         // Back in, and out again: still one placeholder of that id.
         pRight->m_arrBars.InsertAt(2, &a);
         // With a put back at index 2 the list is {0, 3301, a, 0}. Leaving another 3301 in a's
         // place would give the id twice, so the older placeholder has to be dropped.
         EXPECT_TRUE(pRight->RemoveControlBarWithPlaceholder(&a, -1, 1, false));
         EXPECT_EQ((std::vector<UINT_PTR>{0, 3301, 0}), self.Entries(pRight, {&a, &b}));
         // A resizable bar leaves no placeholder.
         ASSERT_TRUE(self.MakeBar(self.m_bids, self.m_list1, "", 3303));
         ASSERT_TRUE(self.m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 0, self.m_pFrame, false));
         EXPECT_TRUE(pRight->RemoveControlBarWithPlaceholder(&self.m_bids, -1, 1, false));
         EXPECT_EQ((std::vector<UINT_PTR>{0, 3301, 0}), self.Entries(pRight, {&a, &b}));
         // The placeholder goes first, so that IsEmpty is asked about a list with neither bars nor
         // ids.
         pRight->RemoveAllPlaceHolders(false);
         EXPECT_TRUE(pRight->IsEmpty());
         a.DestroyWindow();
         b.DestroyWindow();
     }},
    {"a bar single on its row goes into a row of its own before the row",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         CFixedBar a(CSize(100, 24)), b(CSize(100, 24));
         self.DockFixed(a, 3401, AFX_IDW_DOCKBAR_TOP, 0);
         self.DockFixed(b, 3402, AFX_IDW_DOCKBAR_TOP, 0);
         self.Layout();
         CSingleRowBar menu;
         ASSERT_TRUE(menu.CreateBar("", self.m_pFrame, 3403, WS_CHILD | WS_VISIBLE | CBRS_TOP));
         menu.EnableDocking(CBRS_ALIGN_ANY);
         CExtDockBar* pTop = self.Edge(AFX_IDW_DOCKBAR_TOP);
         // Starts 10 pixels before the right end of a, so the drop point lies inside the existing
         // row. The bar must still land ahead of the whole row and not between a and b.
         CRect rc = ScreenRect(a);
         rc.OffsetRect(rc.Width() - 10, 0);
         pTop->DockControlBar(&menu, &rc, true, false);
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100002, 0, 0x100000, 0x100001, 0}), self.Entries(pTop, {&a, &b, &menu}));
         menu.DestroyWindow();
         a.DestroyWindow();
         b.DestroyWindow();
     }},
    {"a bar docked next to another's row gets a row of its own",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         CFixedBar a, b, c;
         self.DockFixed(a, 3451, AFX_IDW_DOCKBAR_TOP, 0);
         self.DockFixed(b, 3452, AFX_IDW_DOCKBAR_TOP, 0);
         self.DockFixed(c, 3453, AFX_IDW_DOCKBAR_BOTTOM, 0);
         CExtDockBar* pTop = self.Edge(AFX_IDW_DOCKBAR_TOP);
         pTop->DockControlBarNextTo(&a, &c, true);
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100002, 0, 0x100000, 0x100001, 0}), self.Entries(pTop, {&a, &b, &c}));
         EXPECT_EQ(pTop, c.m_pDockBar);
         // The dock bar that c left may be empty or keep a single break; either way it must hold
         // no bar.
         EXPECT_TRUE(self.Edge(AFX_IDW_DOCKBAR_BOTTOM)->IsEmpty() ||
                     self.Entries(self.Edge(AFX_IDW_DOCKBAR_BOTTOM), {&c}) == (std::vector<UINT_PTR>{0}));
         // Within the same dock bar, after the reference's row.
         pTop->DockControlBarNextTo(&a, &b, false);
         // Here b leaves the row it shared with a: {0, c, 0, a, b, 0} becomes {0, c, 0, a, 0, b,
         // 0}, with a break added between the two.
         EXPECT_EQ((std::vector<UINT_PTR>{0, 0x100002, 0, 0x100000, 0, 0x100001, 0}), self.Entries(pTop, {&a, &b, &c}));
         a.DestroyWindow();
         b.DestroyWindow();
         c.DestroyWindow();
     }},
    {"an emptied ring is destroyed and the rings inside renumbered",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         ASSERT_TRUE(self.MakeBar(self.m_history, self.m_list1, "", 3501));
         ASSERT_TRUE(self.MakeBar(self.m_bids, self.m_list2, "", 3502));
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, self.m_pFrame, true));
         ASSERT_TRUE(self.m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 2, self.m_pFrame, true));
         CExtDockBar* pRight = self.Edge(AFX_IDW_DOCKBAR_RIGHT);
         ASSERT_NE(nullptr, pRight->GetInner());
         ASSERT_NE(nullptr, pRight->GetInner()->GetInner());
         EXPECT_EQ(2u, DYNAMIC_DOWNCAST(CExtDockBar, self.m_bids.m_pDockBar)->GetCircleNo());
         // Each ring lies behind the one outside it in the frame's z-order.
         HWND hRing1 = pRight->GetInner()->m_hWnd, hRing2 = pRight->GetInner()->GetInner()->m_hWnd;
         // Windows are counted from the top of the z-order down, since GW_CHILD gives the topmost
         // child and GW_HWNDNEXT the one below it. A larger number therefore lies further behind.
         int nOrder = 0, nRing1 = -1, nRing2 = -1, nEdge = -1;
         for (HWND h = ::GetWindow(self.m_pFrame->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
         {
             nEdge = h == pRight->m_hWnd ? nOrder : nEdge;
             nRing1 = h == hRing1 ? nOrder : nRing1;
             nRing2 = h == hRing2 ? nOrder : nRing2;
             ++nOrder;
         }
         EXPECT_LT(nEdge, nRing1);
         EXPECT_LT(nRing1, nRing2);
         // The history bar leaves circle 1 for the left side of circle 2.
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 2, self.m_pFrame, true));
         // Checked through the handle saved before the move, because the ring's object may no
         // longer be used. What was ring 2 keeps its window and is now found as the first inner
         // ring.
         EXPECT_FALSE(::IsWindow(hRing1)) << "ring 1 was empty";
         EXPECT_EQ(hRing2, pRight->GetInner()->m_hWnd);
         EXPECT_EQ(1u, DYNAMIC_DOWNCAST(CExtDockBar, self.m_bids.m_pDockBar)->GetCircleNo());
         // The bar was sent to circle 2, but the tidying took away the emptied circle 1, so it
         // ends up in circle 1.
         EXPECT_EQ(1u, DYNAMIC_DOWNCAST(CExtDockBar, self.m_history.m_pDockBar)->GetCircleNo());
         EXPECT_EQ(nullptr, pRight->GetInner()->GetInner());
     }},
    {"a ring inserted before a used one renumbers the rings inside",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         ASSERT_TRUE(self.MakeBar(self.m_history, self.m_list1, "", 3601));
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, self.m_pFrame, true));
         CExtDockBar* pOld = DYNAMIC_DOWNCAST(CExtDockBar, self.m_history.m_pDockBar);
         // The used ring keeps its object and its bar and only changes its number from 1 to 2; a
         // new empty ring takes number 1 between it and the edge.
         CExtDockBar::InsertCircle(self.m_pFrame, 1);
         EXPECT_EQ(2u, pOld->GetCircleNo());
         CExtDockBar* pTop = self.Edge(AFX_IDW_DOCKBAR_TOP);
         ASSERT_NE(nullptr, pTop->GetInner());
         EXPECT_EQ(1u, pTop->GetInner()->GetCircleNo());
         EXPECT_TRUE(pTop->GetInner()->IsEmpty());
         EXPECT_EQ(pOld, pTop->GetInner()->GetInner());
         EXPECT_EQ(pOld, pTop->FindCircle(2));
         // The same side of another ring.
         EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, pOld->GetSideInCircle(AFX_IDW_DOCKBAR_LEFT, false)->GetDlgCtrlID());
         // Circles are numbered across all sides, so the left dock bar of the moved ring must have
         // become number 2 as well.
         EXPECT_EQ(2u, pOld->GetSideInCircle(AFX_IDW_DOCKBAR_LEFT, false)->GetCircleNo());
     }},
    {"tidying the rings ends with a locked or a lasting empty container",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         ASSERT_TRUE(self.MakeBar(self.m_history, self.m_list1, "", 3701));
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, self.m_pFrame, true));
         // A container stand-in: a bar whose nested dock bar holds nothing.
         CExtControlBar container;
         ASSERT_TRUE(container.CreateBar("", self.m_pFrame, 3702, WS_CHILD | CBRS_TOP));
         CExtDockDynBar* pNested = new CExtDockDynBar;
         ASSERT_TRUE(pNested->Create(&container, WS_CHILD | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP));
         // Tries both states on the same container: nothing in it can be tidied away, so an
         // endless search for more work would show as a call that never returns.
         for (bool bLocked : {true, false})
         {
             pNested->SetLayoutLock(bLocked);
             // The tidying returns (however long a busy machine takes) and
             // keeps the container, locked or not.
             CExtDockBar::OptimizeCircles(self.m_pFrame);
             EXPECT_TRUE(::IsWindow(pNested->m_hWnd)) << bLocked;
         }
         pNested->SetLayoutLock(false);
         container.DestroyWindow();
     }},
    {"destroying a dock bar hands its bars back to the frame",
     [](DockBarTest& t) {
         auto& self = static_cast<DockBarEdgeTest&>(t);
         ASSERT_TRUE(self.MakeBar(self.m_history, self.m_list1, "", 3801));
         ASSERT_TRUE(self.m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, self.m_pFrame, true));
         CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, self.m_history.m_pDockBar);
         ASSERT_NE(nullptr, pDockBar);
         // The pointer to the dock bar is not used after this call; the checks go by the bar and
         // the frame.
         pDockBar->DestroyCircleBar();
         // Windows destroys child windows along with their parent, so the bar must be a child of
         // the frame before its dock bar's window goes.
         EXPECT_EQ(self.m_pFrame->m_hWnd, ::GetParent(self.m_history.m_hWnd));
         EXPECT_EQ(nullptr, self.m_history.m_pDockBar);
         EXPECT_TRUE(::IsWindow(self.m_history.m_hWnd));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DockBarEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "one
                             // row of height h measures h" becomes
                             // "one_row_of_height_h_measures_h".
                             std::string s = info.param.pszName;
                             // The cast matters for characters above 127: where char is signed
                             // they are negative, and isalnum is not defined for such values.
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// ---- the docked-position record ------------------------------------------

std::vector<BYTE> Store(DockedPositionRecord& record)
{
    // Gives exactly the bytes the record writes, with nothing added around them.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        // The archive buffers what is written, so it must be closed before the file's length is
        // read.
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    // Detach hands the memory block to the caller. It is copied into the vector and then released
    // with free, which matches the way CMemFile allocates by default.
    BYTE* pData = file.Detach();
    std::vector<BYTE> out(pData, pData + nLength);
    ::free(pData);
    return out;
}

// False stands for one outcome: an archive exception whose cause is the end of the file. The
// record can be examined after that, as the exception doesn't leave this function.
bool Load(DockedPositionRecord& record, std::vector<BYTE> bytes)
{
    // The file reads straight from the vector's memory without copying it, so bytes must live as
    // long as the file and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try
    {
        record.Serialize(ar);
    }
    catch (CArchiveException* e)
    {
        // Read before Delete, which ends the exception object's life; exceptions the framework
        // throws by pointer have to be released by whoever catches them.
        const bool bEndOfFile = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
        return !bEndOfFile ? true : false;
    }
    return true;
}

TEST(DockedPositionRecordTest, ArchiveBytes)
{
    DockedPositionRecord empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(1u, empty.m_dwValue);
    // An empty record is a single DWORD of 1, low byte first; no order, rectangle or point
    // follows.
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0}), Store(empty));

    DockedPositionRecord record;
    record.m_dwOrder = 3;
    // Negative numbers and a value with four different bytes make a wrong byte order or a lost
    // sign show up in the comparison.
    record.m_rc = {-2, 10, 300, 0x01020304};
    record.m_pt = {120, -1};
    record.m_dwValue = 0xA0B0C0D0;
    // Nine DWORDs, 36 bytes: a first 0 with bit 0 clear for "not empty", then the order, the four
    // sides of the rectangle, the point and the value. For example, -2 is FE FF FF FF, and 300,
    // which is 0x12C, is 2C 01 00 00.
    const std::vector<BYTE> expected = {0,   0, 0, 0, 3,    0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF,
                                        10,  0, 0, 0, 0x2C, 1,    0,    0,    4,    3,    2,    1,
                                        120, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(expected, Store(record));
    DockedPositionRecord loaded;
    ASSERT_TRUE(Load(loaded, expected));
    EXPECT_EQ(3u, loaded.m_dwOrder);
    EXPECT_TRUE(::EqualRect(&record.m_rc, &loaded.m_rc));
    EXPECT_EQ(-1, loaded.m_pt.y);
    EXPECT_EQ(0xA0B0C0D0u, loaded.m_dwValue);
    DockedPositionRecord copy;
    copy.CopyFrom(loaded);
    EXPECT_EQ(expected, Store(copy));

    // A first DWORD with bit 0 set: empty, nothing more is read.
    DockedPositionRecord fromOdd = record;
    // The record is full beforehand, so loading must also clear what it held. The 3 has bit 0 set
    // and counts as empty, yet the value afterwards is 1 and not the 3 that was read.
    ASSERT_TRUE(Load(fromOdd, {3, 0, 0, 0}));
    EXPECT_TRUE(fromOdd.IsEmpty());
    EXPECT_EQ(1u, fromOdd.m_dwValue);
    // A short read raises end of file and leaves the empty record.
    std::vector<BYTE> shortRead(expected.begin(), expected.begin() + 20);
    // Twenty bytes are five DWORDs: the first 0, the order, and the left, top and right of the
    // rectangle. The archive runs out at bottom, when left could already be -2, so the check for 0
    // shows that no half-read record remains.
    DockedPositionRecord partial = record;
    EXPECT_FALSE(Load(partial, shortRead));
    EXPECT_TRUE(partial.IsEmpty());
    EXPECT_EQ(0, partial.m_rc.left);
}

} // namespace
