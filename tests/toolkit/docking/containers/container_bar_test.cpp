// Docking containers: how the nested dock bar shares its client area among
// rows and the bars of a row (one pixel at a time, minimum sizes kept,
// appearance-fixed bars passed over first), the container's minimum
// floating size, and the dissolving of a container that is left with one
// bar or none, through real docking moves in a real frame.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/docking/containers/container_bar.h"

#include <random>
#include <string>
#include <vector>

using namespace docking_test;

namespace {

// A resizable bar with one minimum for both extents.
class CMinBar : public CExtControlBar
{
public:
    int m_nMin = 20;
    int GetMinWidth() const override { return m_nMin; }
    int GetMinHeight() const override { return m_nMin; }
};

struct BarSpec
{
    int nLength;
    int nThickness;
    int nMin;
    bool bFixed; // appearance-fixed
};

struct AlignCase
{
    const char* pszName;
    UINT nSide;          // the nested dock bar's id: top rows, left columns
    const char* pszRows; // bar indexes, '|' ends a row
    BarSpec bars[3];
    CSize sizeClient;
    int nExpectLength[3];
    int nExpectThickness[3];
};

const AlignCase kAlignCases[] = {
    {"five pixels over three rows",
     AFX_IDW_DOCKBAR_TOP,
     "0|1|2",
     {{200, 100, 20, false}, {200, 100, 20, false}, {200, 100, 20, false}},
     {200, 305},
     {200, 200, 200},
     {102, 102, 101}},
    {"shrinking rows stop at their minimum",
     AFX_IDW_DOCKBAR_TOP,
     "0|1|2",
     {{200, 100, 95, false}, {200, 100, 20, false}, {200, 100, 20, false}},
     {200, 270},
     {200, 200, 200},
     {95, 87, 88}},
    {"an appearance-fixed bar keeps its length",
     AFX_IDW_DOCKBAR_TOP,
     "012",
     {{100, 80, 20, false}, {100, 80, 20, true}, {100, 80, 20, false}},
     {270, 80},
     {85, 100, 85},
     {80, 80, 80}},
    {"the others take all the growth",
     AFX_IDW_DOCKBAR_TOP,
     "012",
     {{100, 80, 20, false}, {100, 80, 20, true}, {100, 80, 20, false}},
     {331, 80},
     {116, 100, 115},
     {80, 80, 80}},
    {"a fixed bar gives once the others are at their minimum",
     AFX_IDW_DOCKBAR_TOP,
     "012",
     {{60, 80, 50, false}, {100, 80, 50, true}, {60, 80, 50, false}},
     {150, 80},
     {50, 50, 50},
     {80, 80, 80}},
    {"all bars at their minimum overflow the row",
     AFX_IDW_DOCKBAR_TOP,
     "012",
     {{100, 80, 50, false}, {30, 80, 50, false}, {100, 80, 50, false}},
     {120, 80},
     {50, 50, 50},
     {80, 80, 80}},
    {"columns of a left container",
     AFX_IDW_DOCKBAR_LEFT,
     "0|1",
     {{200, 100, 20, false}, {200, 100, 20, false}, {0, 0, 0, false}},
     {203, 300},
     {300, 300, 0},
     {102, 101, 0}},
};

class ContainerTest : public DockingFixture
{
protected:
    void TearDown() override
    {
        for (CMinBar*& pBar : m_bars)
        {
            if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
                pBar->DestroyWindow();
            delete pBar;
            pBar = nullptr;
        }
        DockingFixture::TearDown();
    }

    // A container with nID in the frame (not docked) and its nested dock bar.
    CExtDynControlBar* MakeContainer(UINT nID)
    {
        auto* pContainer = new CExtDynControlBar;
        if (!pContainer->CreateBar("", m_pFrame, nID, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
            return nullptr;
        pContainer->EnableDocking(CBRS_ALIGN_ANY);
        return pContainer;
    }

    CMinBar* MakeMinBar(int nIndex, const BarSpec& spec, bool bHorz)
    {
        auto* pBar = new CMinBar;
        pBar->m_bKeepOnNcDestroy = true;
        pBar->m_nMin = spec.nMin;
        if (!pBar->CreateBar("", m_pFrame, 4100 + nIndex,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER))
            return nullptr;
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        pBar->m_sizeDockedH = bHorz ? CSize(spec.nLength, spec.nThickness) : CSize(spec.nThickness, spec.nLength);
        pBar->m_sizeDockedV = bHorz ? CSize(spec.nLength, spec.nThickness) : CSize(spec.nThickness, spec.nLength);
        m_bars[nIndex] = pBar;
        return pBar;
    }

    // The bars into the nested dock bar, in rows as pszRows says.
    void FillRows(CExtDockDynBar* pNested, const char* pszRows)
    {
        for (const char* p = pszRows; *p != 0; ++p)
            if (*p != '|')
                pNested->DockControlBar(m_bars[*p - '0'], nullptr, false, true);
        pNested->m_arrBars.RemoveAll();
        pNested->m_arrBars.Add(nullptr);
        for (const char* p = pszRows; *p != 0; ++p)
            pNested->m_arrBars.Add(*p == '|' ? nullptr : static_cast<void*>(m_bars[*p - '0']));
        pNested->m_arrBars.Add(nullptr);
    }

    CMinBar* m_bars[3] = {nullptr, nullptr, nullptr};
};

class ContainerAlignTest : public ContainerTest, public ::testing::WithParamInterface<AlignCase>
{};

TEST_P(ContainerAlignTest, SharesTheClientArea)
{
    const AlignCase& c = GetParam();
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtDynControlBar* pContainer = MakeContainer(c.nSide);
    ASSERT_NE(nullptr, pContainer);
    CExtDockDynBar* pNested = pContainer->m_pWndDockBar;
    ASSERT_NE(nullptr, pNested);
    EXPECT_EQ(pContainer->m_hWnd, ::GetParent(pNested->m_hWnd));
    EXPECT_TRUE(pNested->m_bRemovedFromFrameList) << "its first size change took it out of the frame's list";
    EXPECT_EQ(nullptr, m_pFrame->m_listControlBars.Find(pNested));
    const bool bHorz = c.nSide == AFX_IDW_DOCKBAR_TOP;
    EXPECT_EQ(bHorz, pNested->IsHorizontalLayout());
    int nBars = 0;
    for (const char* p = c.pszRows; *p != 0; ++p)
        if (*p != '|')
        {
            ASSERT_NE(nullptr, MakeMinBar(*p - '0', c.bars[*p - '0'], bHorz));
            ++nBars;
        }
    FillRows(pNested, c.pszRows);
    for (int i = 0; i < nBars; ++i)
        m_bars[i]->SetAppearanceFixed(c.bars[i].bFixed);
    // The nested dock bar gets its client size: a size change lays it out.
    pNested->SetWindowPos(nullptr, 0, 0, c.sizeClient.cx, c.sizeClient.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(pNested->m_bSizeChanged);
    pNested->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
    EXPECT_FALSE(pNested->m_bSizeChanged);
    for (int i = 0; i < nBars; ++i)
    {
        CMinBar* pBar = m_bars[i];
        const int nLength = bHorz ? pBar->m_sizeDockedH.cx : pBar->m_sizeDockedV.cy;
        const int nThickness = bHorz ? pBar->m_sizeDockedH.cy : pBar->m_sizeDockedV.cx;
        EXPECT_EQ(c.nExpectLength[i], nLength) << "bar " << i;
        EXPECT_EQ(c.nExpectThickness[i], nThickness) << "bar " << i;
        // The window has that size and the flag is gone.
        const CRect rc = RectIn(pBar->m_hWnd, pNested->m_hWnd);
        EXPECT_EQ(bHorz ? CSize(nLength, nThickness) : CSize(nThickness, nLength), rc.Size()) << "bar " << i;
        EXPECT_FALSE(pBar->IsAppearanceFixed()) << "bar " << i;
    }
    // The bars follow one another: rows across, bars along each row.
    if (std::string(c.pszRows) == "0|1|2")
    {
        EXPECT_EQ(0, RectIn(m_bars[0]->m_hWnd, pNested->m_hWnd).top);
        EXPECT_EQ(c.nExpectThickness[0], RectIn(m_bars[1]->m_hWnd, pNested->m_hWnd).top);
        EXPECT_EQ(c.nExpectThickness[0] + c.nExpectThickness[1], RectIn(m_bars[2]->m_hWnd, pNested->m_hWnd).top);
    }
    if (std::string(c.pszRows) == "012")
    {
        EXPECT_EQ(c.nExpectLength[0], RectIn(m_bars[1]->m_hWnd, pNested->m_hWnd).left);
        EXPECT_EQ(c.nExpectLength[0] + c.nExpectLength[1], RectIn(m_bars[2]->m_hWnd, pNested->m_hWnd).left);
    }
    if (std::string(c.pszRows) == "0|1")
    {
        EXPECT_EQ(c.nExpectThickness[0], RectIn(m_bars[1]->m_hWnd, pNested->m_hWnd).left);
    }
    // Nothing changed: the layout is not run again.
    const CSize sizeBefore = m_bars[0]->m_sizeDockedH;
    m_bars[0]->m_sizeDockedH.cx += 7;
    pNested->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
    EXPECT_EQ(sizeBefore.cx + 7, m_bars[0]->m_sizeDockedH.cx);
    pContainer->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainerAlignTest, ::testing::ValuesIn(kAlignCases),
                         [](const ::testing::TestParamInfo<AlignCase>& info) {
                             std::string s = info.param.pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// A container made smaller and as large again shows every bar as before, to
// the pixel, however far it was squeezed (below its rows' least sizes too)
// and through however many sizes on the way; generated rows, sizes and
// least sizes on both layouts.
TEST_F(ContainerTest, SqueezedAndSizedBackShowsEveryBarAsBefore)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    const unsigned nSeed = 20261218;
    std::mt19937 rng(nSeed);
    const auto Pick = [&rng](int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(rng); };
    const char* const kRows[] = {"012", "0|1|2", "01|2", "0|12", "0|1"};
    for (int nCase = 0; nCase < 60; ++nCase)
    {
        const UINT nSide = nCase % 2 == 0 ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT;
        const bool bHorz = nSide == AFX_IDW_DOCKBAR_TOP;
        const char* pszRows = kRows[Pick(0, 4)];
        CExtDynControlBar* pContainer = MakeContainer(nSide);
        ASSERT_NE(nullptr, pContainer);
        CExtDockDynBar* pNested = pContainer->m_pWndDockBar;
        int nBars = 0;
        for (const char* p = pszRows; *p != 0; ++p)
            if (*p != '|')
            {
                const BarSpec spec = {Pick(40, 300), Pick(40, 200), Pick(20, 90), false};
                ASSERT_NE(nullptr, MakeMinBar(*p - '0', spec, bHorz));
                ++nBars;
            }
        FillRows(pNested, pszRows);
        const CSize sizeFull(Pick(150, 500), Pick(150, 500));
        const auto LayOut = [&](CSize size) {
            pNested->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            pNested->CalcFixedLayout(TRUE, bHorz ? TRUE : FALSE);
        };
        const auto Rects = [&] {
            std::vector<CRect> arr;
            for (int i = 0; i < nBars; ++i)
                arr.push_back(RectIn(m_bars[i]->m_hWnd, pNested->m_hWnd));
            return arr;
        };
        LayOut(sizeFull);
        const std::vector<CRect> arrBefore = Rects();
        std::string sPath;
        for (int nStep = Pick(1, 3); nStep > 0; --nStep)
        {
            const CSize size(Pick(20, sizeFull.cx), Pick(20, sizeFull.cy));
            sPath += " " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
            LayOut(size);
        }
        LayOut(sizeFull);
        const std::vector<CRect> arrAfter = Rects();
        for (int i = 0; i < nBars; ++i)
            EXPECT_EQ(arrBefore[static_cast<size_t>(i)], arrAfter[static_cast<size_t>(i)])
                << "seed " << nSeed << ", case " << nCase << ": rows " << pszRows << (bHorz ? " across" : " down")
                << " at " << sizeFull.cx << "x" << sizeFull.cy << ", by" << sPath << " and back: bar " << i;
        pContainer->DestroyWindow();
        for (CMinBar*& pBar : m_bars)
        {
            if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
                pBar->DestroyWindow();
            delete pBar;
            pBar = nullptr;
        }
        if (HasFailure())
            return;
    }
}

// The container's own answers: no caption, no key, minimum sizes of its
// bars, the minimum floating size by the rule of its orientation, the
// container of a bar.
TEST_F(ContainerTest, AnswersOfTheContainer)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtDynControlBar* pContainer = MakeContainer(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pContainer);
    ASSERT_NE(nullptr, MakeMinBar(0, {100, 60, 30, false}, true));
    ASSERT_NE(nullptr, MakeMinBar(1, {100, 60, 40, false}, true));
    ASSERT_NE(nullptr, MakeMinBar(2, {100, 60, 25, false}, true));
    FillRows(pContainer->m_pWndDockBar, "01|2");
    EXPECT_FALSE(pContainer->IsCaptionVisible());
    EXPECT_EQ(0, pContainer->GetCaptionExtentHorz());
    EXPECT_FALSE(pContainer->m_bInBarMenus);
    pContainer->SetBarKey(7);
    EXPECT_EQ(0, pContainer->GetBarKey());
    EXPECT_EQ(40, pContainer->GetMinWidth());
    EXPECT_EQ(40, pContainer->GetMinHeight());
    // Rows one under the other: the longest row's minimum lengths (30 + 40)
    // wide, the rows' smallest minimum thicknesses (30 + 25) high.
    EXPECT_EQ(CSize(70, 55), pContainer->GetMinFloatingSize());
    EXPECT_EQ(pContainer, m_bars[0]->GetDynContainer());
    EXPECT_EQ(nullptr, pContainer->GetDynContainer());
    // The flag of the container reaches its bars.
    pContainer->SetAppearanceFixed(true);
    EXPECT_TRUE(m_bars[2]->IsAppearanceFixed());
    m_bars[2]->SetAppearanceFixed(false);
    pContainer->CExtControlBar::SetAppearanceFixed(false);
    m_bars[0]->SetAppearanceFixed(false);
    m_bars[1]->SetAppearanceFixed(false);
    EXPECT_FALSE(pContainer->IsAppearanceFixed());
    m_bars[1]->SetAppearanceFixed(true);
    EXPECT_TRUE(pContainer->IsAppearanceFixed()) << "any bar's flag";
    // One bar that says no is the container's answer.
    EXPECT_TRUE(pContainer->IsCloseEnabled(pContainer));
    CExtControlBar::g_bDockingLocked = true;
    EXPECT_FALSE(pContainer->IsCloseEnabled(pContainer));
    CExtControlBar::g_bDockingLocked = false;
    pContainer->DestroyWindow();
}

// A container hides with its last visible bar and shows with its first.
TEST_F(ContainerTest, ShowsAndHidesWithItsBars)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtDynControlBar* pContainer = MakeContainer(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_NE(nullptr, pContainer);
    pContainer->m_sizeDockedV = CSize(200, 300);
    ASSERT_NE(nullptr, MakeMinBar(0, {150, 200, 30, false}, false));
    ASSERT_NE(nullptr, MakeMinBar(1, {150, 200, 30, false}, false));
    FillRows(pContainer->m_pWndDockBar, "0|1");
    ASSERT_TRUE(pContainer->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    Layout();
    ASSERT_TRUE(pContainer->IsWindowVisible());
    m_pFrame->ShowControlBar(m_bars[0], FALSE, FALSE);
    Layout();
    EXPECT_TRUE(pContainer->IsWindowVisible()) << "one bar is left";
    CRect rcClient;
    pContainer->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), ScreenRect(*m_bars[1]).Width()) << "the other column takes the whole width";
    m_pFrame->ShowControlBar(m_bars[1], FALSE, FALSE);
    Layout();
    EXPECT_FALSE(pContainer->IsWindowVisible()) << "no bar is left";
    m_pFrame->ShowControlBar(m_bars[1], TRUE, FALSE);
    Layout();
    EXPECT_TRUE(pContainer->IsWindowVisible());
    EXPECT_TRUE(m_bars[1]->IsWindowVisible());
}

// A container docked in the frame: the frame's layout reaches the bars in
// it; moving a bar out of a container of two leaves the other bar in the
// container's place with its size and destroys the container; moving the
// last bar out of a container destroys it.
TEST_F(ContainerTest, DissolvesWhenOneBarOrNoneIsLeft)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CExtDynControlBar* pContainer = MakeContainer(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pContainer);
    const HWND hContainer = pContainer->m_hWnd;
    pContainer->m_sizeDockedH = CSize(400, 150);
    ASSERT_NE(nullptr, MakeMinBar(0, {200, 150, 30, false}, true));
    ASSERT_NE(nullptr, MakeMinBar(1, {200, 150, 30, false}, true));
    // Containers come with their bars (an empty one would go at once).
    FillRows(pContainer->m_pWndDockBar, "01");
    ASSERT_TRUE(pContainer->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
    ASSERT_TRUE(::IsWindow(hContainer));
    pContainer->m_pWndDockBar->m_bLayoutDue = true;
    Layout();
    CDockBar* pHolding = pContainer->m_pDockBar;
    ASSERT_NE(nullptr, pHolding);
    const CRect rcContainer = ScreenRect(*pContainer);
    ASSERT_GT(rcContainer.Width(), 100);
    // The two bars share the container's client area.
    CRect rcClient;
    pContainer->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), ScreenRect(*m_bars[0]).Width() + ScreenRect(*m_bars[1]).Width());
    EXPECT_EQ(rcClient.Height(), ScreenRect(*m_bars[1]).Height());

    // Bar 0 goes to the bottom: bar 1 takes the container's place.
    ASSERT_TRUE(m_bars[0]->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, m_pFrame, true));
    test_support::PumpPending();
    EXPECT_FALSE(::IsWindow(hContainer));
    EXPECT_EQ(pHolding, m_bars[1]->m_pDockBar);
    EXPECT_EQ(pHolding->m_hWnd, ::GetParent(m_bars[1]->m_hWnd));
    EXPECT_EQ(rcContainer.Size(), m_bars[1]->m_sizeDockedH);
    Layout();
    EXPECT_EQ(rcContainer, ScreenRect(*m_bars[1]));
    EXPECT_EQ(nullptr, m_bars[1]->GetDynContainer());

    // A container whose last bar leaves just goes: bar 2 is destroyed in
    // it, then bar 0 leaves.
    CExtDynControlBar* pSecond = MakeContainer(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pSecond);
    const HWND hSecond = pSecond->m_hWnd;
    const void* pSecondEntry = static_cast<CControlBar*>(pSecond);
    ASSERT_NE(nullptr, MakeMinBar(2, {200, 150, 30, false}, true));
    FillRows(pSecond->m_pWndDockBar, "02");
    ASSERT_TRUE(pSecond->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
    ASSERT_TRUE(::IsWindow(hSecond));
    CDockBar* pSecondHolding = pSecond->m_pDockBar;
    ASSERT_NE(nullptr, pSecondHolding);
    m_bars[2]->DestroyWindow();
    ASSERT_TRUE(m_bars[0]->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    test_support::PumpPending();
    EXPECT_FALSE(::IsWindow(hSecond));
    for (INT_PTR i = 0; i < pSecondHolding->m_arrBars.GetSize(); ++i)
        EXPECT_NE(pSecondEntry, pSecondHolding->m_arrBars[i]) << "the container left no entry";
    Layout();
    EXPECT_TRUE(m_bars[0]->IsWindowVisible());
    EXPECT_TRUE(m_bars[1]->IsWindowVisible());
}

} // namespace
