// Row upkeep and bar queries: the length a shown bar takes back from its
// row, the filtered collection of a frame's bars, the neighbours of a bar in
// its row, a row of its own and swapping rows.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/docking/containers/container_bar.h"

#include <algorithm>

using namespace docking_test;

namespace {

// A resizable bar with a minimum length of 100 along a top or bottom row.
class CHundredBar : public CExtControlBar
{
public:
    int GetMinWidth() const override { return 100; }
};

class BarQueriesTest : public DockingFixture
{
protected:
    bool MakeTopBar(CExtControlBar& bar, CListBox& list, UINT nID, int nLength)
    {
        bar.m_sizeDockedH = CSize(nLength, 100);
        return MakeBar(bar, list, "", nID) && bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false);
    }
    static std::vector<void*> Entries(CDockBar* pDockBar)
    {
        std::vector<void*> arr;
        for (INT_PTR i = 0; i < pDockBar->m_arrBars.GetSize(); ++i)
            arr.push_back(pDockBar->m_arrBars[i]);
        return arr;
    }
};

// 50 pixels taken back from neighbours of 200 and 120 with minimum 100: one
// pixel each in turn until the second reaches 100; the first gives the rest.
TEST_F(BarQueriesTest, ReclaimingTakesPixelsInTurn)
{
    CHundredBar a, b, c;
    CListBox la, lb, lc;
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(MakeTopBar(a, la, 4201, 200));
    ASSERT_TRUE(MakeTopBar(b, lb, 4202, 120));
    ASSERT_TRUE(MakeTopBar(c, lc, 4203, 50));
    ASSERT_EQ(a.m_pDockBar, c.m_pDockBar);
    // Hidden, the bar keeps its length to take back.
    c.ShowWindow(SW_HIDE);
    c.ReclaimRowLength();
    EXPECT_EQ(50, c.m_nReclaimLength);
    c.ShowWindow(SW_SHOWNA);
    a.m_sizeDockedH.cx = 200;
    b.m_sizeDockedH.cx = 120;
    c.m_nReclaimLength = 50;
    c.ReclaimRowLength();
    EXPECT_EQ(170, a.m_sizeDockedH.cx);
    EXPECT_EQ(100, b.m_sizeDockedH.cx);
    EXPECT_EQ(0, c.m_nReclaimLength);
    EXPECT_EQ(50, c.m_sizeDockedH.cx) << "its own length is not changed here";
}

// The neighbours of a bar in its row, placeholders passed over; a row of
// its own; rows swapped both ways.
TEST_F(BarQueriesTest, NeighboursOwnRowAndSwappedRows)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtControlBar c;
    CListBox lc;
    ASSERT_TRUE(MakeTopBar(m_history, m_historyList, ID_HISTORY, 200));
    ASSERT_TRUE(MakeTopBar(m_bids, m_bidsList, ID_BIDS, 200));
    ASSERT_TRUE(MakeBar(c, lc, "", 4301));
    CDockBar* pDockBar = m_history.m_pDockBar;
    ASSERT_TRUE(c.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
    void* const pPlace = reinterpret_cast<void*>(static_cast<UINT_PTR>(4399));
    // One row of history, a placeholder and bids; c in a row of its own.
    pDockBar->m_arrBars.RemoveAll();
    for (void* p : std::initializer_list<void*>{nullptr, &m_history, pPlace, &m_bids, nullptr, &c, nullptr})
        pDockBar->m_arrBars.Add(p);
    EXPECT_EQ(nullptr, CExtControlBar::GetRowNeighbour(&m_history, false)) << "the row start";
    EXPECT_EQ(&m_bids, CExtControlBar::GetRowNeighbour(&m_history, true)) << "the placeholder passed over";
    EXPECT_EQ(&m_history, CExtControlBar::GetRowNeighbour(&m_bids, false, true, true));
    EXPECT_EQ(nullptr, CExtControlBar::GetRowNeighbour(&m_bids, true)) << "the row end";
    EXPECT_EQ(1u, m_history.GetCircleNo());

    // The rows beside: the bars of the next or previous row, and the bar's
    // own entry in the dock bar.
    std::vector<CControlBar*> arrAdjacent;
    int nOwnEntry = 0;
    m_history.GetAdjacentRowBars(true, arrAdjacent, nullptr, &nOwnEntry);
    EXPECT_EQ((std::vector<CControlBar*>{&c}), arrAdjacent);
    EXPECT_EQ(1, nOwnEntry);
    c.GetAdjacentRowBars(false, arrAdjacent, nullptr, &nOwnEntry);
    EXPECT_EQ((std::vector<CControlBar*>{&m_history, &m_bids}), arrAdjacent) << "the placeholder passed over";
    EXPECT_EQ(5, nOwnEntry);
    m_history.GetAdjacentRowBars(false, arrAdjacent, nullptr, &nOwnEntry);
    EXPECT_TRUE(arrAdjacent.empty()) << "no row before the first";
    EXPECT_EQ(1, nOwnEntry);

    // c's row before the first row, and back.
    SwapRows(&c, &m_history);
    EXPECT_EQ((std::vector<void*>{nullptr, &c, nullptr, &m_history, pPlace, &m_bids, nullptr}), Entries(pDockBar));
    SwapRows(&c, &m_bids);
    EXPECT_EQ((std::vector<void*>{nullptr, &m_history, pPlace, &m_bids, nullptr, &c, nullptr}), Entries(pDockBar));

    // Bids into a row of its own, filling it.
    pDockBar->m_arrBars.RemoveAll();
    for (void* p : std::initializer_list<void*>{nullptr, &m_history, &m_bids, nullptr, &c, nullptr})
        pDockBar->m_arrBars.Add(p);
    m_bids.MakeOwnRow();
    const std::vector<void*> arr = Entries(pDockBar);
    const auto it = std::find(arr.begin(), arr.end(), static_cast<void*>(&m_bids));
    ASSERT_NE(arr.end(), it);
    EXPECT_EQ(nullptr, *(it - 1));
    EXPECT_EQ(nullptr, *(it + 1));
    Layout();
    CRect rcDock;
    pDockBar->GetClientRect(&rcDock);
    EXPECT_EQ(rcDock.Width(), ScreenRect(m_bids).Width());
}

struct FilterCase
{
    const char* pszName;
    DWORD dwFilter;
    // Which of history, bids, fixed, hidden and the container's bars.
    bool bExpect[5];
};

const FilterCase kFilterCases[] = {
    {"4095: every bar once", 4095, {true, true, true, true, true}},
    {"no visibility bit", 0x0CFF, {false, false, false, false, false}},
    {"no window-visibility bit", 0x03FF, {false, false, false, false, false}},
    {"no size bit", 0x0FF8, {false, false, false, false, false}},
    {"visible resizable bars at any side", 0x057E, {true, true, false, false, true}},
    {"fixed-size bars", 0x0FF9, {false, false, true, false, false}},
    {"docked at the right only", 0x0547, {true, true, false, false, false}},
    {"docked at the top only", 0x050F, {false, false, true, false, true}},
    {"hidden bars", 0x0AFF, {false, false, false, true, false}},
};

class BarFilterTest : public BarQueriesTest, public ::testing::WithParamInterface<FilterCase>
{};

TEST_P(BarFilterTest, CollectsTheQualifyingBars)
{
    const FilterCase& fc = GetParam();
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    CFixedBar fixed;
    ASSERT_TRUE(fixed.CreateBar("", m_pFrame, 4401, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    fixed.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&fixed, AFX_IDW_DOCKBAR_TOP);
    CExtControlBar hidden;
    CListBox lh;
    ASSERT_TRUE(MakeBar(hidden, lh, "", 4402));
    ASSERT_TRUE(hidden.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, false));
    m_pFrame->ShowControlBar(&hidden, FALSE, FALSE);
    // A container at the top with two bars: the container itself is never
    // collected, its bars are.
    auto* pContainer = new CExtDynControlBar;
    ASSERT_TRUE(pContainer->CreateBar("", m_pFrame, AFX_IDW_DOCKBAR_TOP, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    CExtControlBar inner, inner2;
    CListBox li, li2;
    ASSERT_TRUE(MakeBar(inner, li, "", 4403));
    ASSERT_TRUE(MakeBar(inner2, li2, "", 4404));
    pContainer->m_pWndDockBar->DockControlBar(&inner, nullptr, false, true);
    pContainer->m_pWndDockBar->DockControlBar(&inner2, nullptr, false, true);
    ASSERT_TRUE(pContainer->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, false));
    Layout();

    std::vector<CExtControlBar*> arr;
    CExtControlBar::CollectBarsByFilter(nullptr, m_pFrame, arr, fc.dwFilter, 0, 0);
    CExtControlBar* const kBars[6] = {&m_history, &m_bids, &fixed, &hidden, &inner, &inner2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fc.bExpect[AfxMin(i, 4)] ? 1 : 0, std::count(arr.begin(), arr.end(), kBars[i])) << i;
    EXPECT_EQ(0, std::count(arr.begin(), arr.end(), static_cast<CExtControlBar*>(pContainer)));
    size_t nExpected = fc.bExpect[4] ? 1 : 0;
    for (bool b : fc.bExpect)
        nExpected += b ? 1 : 0;
    EXPECT_EQ(nExpected, arr.size());

    // Excluding a bar, and the first bar under a point.
    if (fc.dwFilter == 4095)
    {
        m_bids.CollectFrameBars(true, arr, 4095);
        EXPECT_EQ(0, std::count(arr.begin(), arr.end(), &m_bids));
        EXPECT_EQ(5u, arr.size());
        const CPoint pt = ScreenRect(m_history).CenterPoint();
        CExtControlBar::CollectBarsByFilter(nullptr, m_pFrame, arr, 0x8000 | 4095, pt.x, pt.y);
        ASSERT_EQ(1u, arr.size());
        EXPECT_EQ(&m_history, arr[0]);
    }
    pContainer->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, BarFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             std::string s = info.param.pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

} // namespace
