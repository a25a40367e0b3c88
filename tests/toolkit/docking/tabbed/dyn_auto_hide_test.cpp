// Auto-hide docking in a real frame: bars pinned to the edge areas, the
// slider's animation (through a pacer that records every step and never
// waits), the free-space limits, a dragged inner edge, the hide timers, a
// pinned group, Ctrl+Page Down through real keys, the thread hooks of two
// frames, the top area's indent and the slider's caption buttons clicked
// with real input.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>
#include <memory>
#include <vector>

using namespace docking_test;

namespace {

// Records the slider's rectangle at every animation step and at the final
// placement; no step waits.
class RecordingStepPacer : public CExtDynAutoHideSlider::CStepPacer
{
public:
    void OnAnimationStep(CExtDynAutoHideSlider&, const CRect& rc) override { m_rects.push_back(rc); }
    void WaitStepRest(int, std::clock_t) override {}
    std::vector<CRect> m_rects;
};

// Tool bars whose menu-tracking flag the test sets.
class MenuTrackingToolBars : public CExtDockingToolBarServices
{
public:
    bool IsMenuTracking() override { return m_bTracking; }
    bool m_bTracking = false;
};

// A bar that counts the placements it is asked for.
class CPlacementBar : public CExtControlBar
{
public:
    void StoreDockedPosition() override { ++m_nPlacements; }
    int m_nPlacements = 0;
};

CExtDynAutoHideSlider* FindFrameSlider(CWnd* pFrame)
{
    CWnd* pWnd = pFrame->GetDlgItem(CExtDynAutoHideSlider::kSliderCtrlId);
    return DYNAMIC_DOWNCAST(CExtDynAutoHideSlider, CWnd::FromHandlePermanent(pWnd != nullptr ? pWnd->m_hWnd : nullptr));
}

CExtDynAutoHideArea* FrameAreaOf(CWnd* pFrame, UINT nID)
{
    CExtDynAutoHideArea* p[4] = {nullptr, nullptr, nullptr, nullptr};
    CExtDynAutoHideArea::FindFrameAreas(pFrame, &p[0], &p[1], &p[2], &p[3]);
    switch (nID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        return p[0];
    case AFX_IDW_DOCKBAR_BOTTOM:
        return p[1];
    case AFX_IDW_DOCKBAR_LEFT:
        return p[2];
    default:
        return p[3];
    }
}

class AutoHideTest : public DockingFixture
{
protected:
    void SetUp() override
    {
        DockingFixture::SetUp();
        CExtDynAutoHideSlider::g_pStepPacer = &m_pacer;
    }
    void TearDown() override
    {
        CExtDynAutoHideSlider::g_pStepPacer = nullptr;
        CExtControlBar::g_nAutoHideAnimationStepCount = 5;
        CExtControlBar::g_nAutoHideAnimationStepTime = 10;
        if (m_pFrame2 != nullptr && ::IsWindow(m_hFrame2))
            ::DestroyWindow(m_hFrame2);
        DockingFixture::TearDown();
        EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
    }

    // Both bars docked at a side, the frame's areas made, the history bar
    // pinned to its area without sliding out.
    void PinHistory(UINT nSide)
    {
        DockBoth(nSide);
        ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
        Layout();
        m_historyList.AddString("a");
        m_historyList.AddString("b");
        m_history.SetWindowText("Histórico");
        m_bids.SetWindowText("Lista de Lances");
        ASSERT_TRUE(m_history.AutoHideModeSet(true, true, true));
        Layout();
        m_pSlider = FindFrameSlider(m_pFrame);
        m_pArea = FrameAreaOf(m_pFrame, nSide);
        ASSERT_NE(m_pSlider, nullptr);
        ASSERT_NE(m_pArea, nullptr);
        m_pFrame->SetFocus();
    }

    // Selects the history bar's tab as a click does.
    void SelectHistoryTab()
    {
        const int nIndex = m_pArea->FindItemByData(reinterpret_cast<LPARAM>(&m_history), -1, true, true);
        ASSERT_GE(nIndex, 0);
        m_pArea->SetSelection(nIndex, true, true);
    }

    CRect SliderInFrame() const { return RectIn(m_pSlider->m_hWnd, m_hFrame); }

    // The first bar pinned, then the second; the second pinned back, then
    // the first (each pin and pin back a round trip), laid out after each.
    void PinInTurnAndBack(CExtControlBar& first, CExtControlBar& second)
    {
        for (const auto& step : {std::make_pair(&first, true), std::make_pair(&second, true),
                                 std::make_pair(&second, false), std::make_pair(&first, false)})
        {
            ASSERT_TRUE(step.first->AutoHideModeSet(step.second, true, step.second));
            Layout();
        }
    }

    RecordingStepPacer m_pacer;
    CExtDynAutoHideSlider* m_pSlider = nullptr;
    CExtDynAutoHideArea* m_pArea = nullptr;
    CFrameWnd* m_pFrame2 = nullptr;
    HWND m_hFrame2 = nullptr;
};

// The client's order: the areas first, then the bars docked into circle 1,
// which makes the rings. The areas stay right behind the right dock bar, and
// none of the set-up made a tip control (they are made when a tip shows).
TEST_F(AutoHideTest, AreasMadeBeforeTheRingsStayBehindTheOuterDockBars)
{
    struct TipWindows
    {
        static BOOL CALLBACK Count(HWND hWnd, LPARAM lParam)
        {
            char szClass[64] = {};
            ::GetClassNameA(hWnd, szClass, sizeof szClass);
            if (lstrcmpiA(szClass, TOOLTIPS_CLASSA) == 0)
                ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        }
    };
    const auto CountTipWindows = [] {
        int nCount = 0;
        ::EnumThreadWindows(::GetCurrentThreadId(), TipWindows::Count, reinterpret_cast<LPARAM>(&nCount));
        return nCount;
    };
    for (CExtControlBar* pBar : {&m_history, &m_bids})
        pBar->m_sizeDockedV = CSize(200, 400);
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "", ID_HISTORY));
    ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "", ID_BIDS));
    const int nTipsBefore = CountTipWindows();
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    EXPECT_EQ(nTipsBefore, CountTipWindows());
    ASSERT_TRUE(m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
    ASSERT_TRUE(m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
    Layout();
    CExtDockBar* pRightDock = DYNAMIC_DOWNCAST(CExtDockBar, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT));
    ASSERT_NE(pRightDock, nullptr);
    ASSERT_NE(pRightDock->GetInner(), nullptr) << "docking made ring 1";
    HWND hWnd = ::GetWindow(pRightDock->m_hWnd, GW_HWNDNEXT);
    for (UINT nID : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        ASSERT_NE(FrameAreaOf(m_pFrame, nID), nullptr);
        EXPECT_EQ(hWnd, FrameAreaOf(m_pFrame, nID)->m_hWnd) << nID;
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    }
}

TEST_F(AutoHideTest, PinnedBarLeavesItsRowForATabAndTheAutoHideButtonShows)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    // Without areas the switch refuses.
    EXPECT_FALSE(m_history.AutoHideModeSet(true, true, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    Layout();
    CExtDynAutoHideArea* pRight = FrameAreaOf(m_pFrame, AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_NE(pRight, nullptr);
    EXPECT_FALSE(pRight->IsWindowVisible()) << "an area without tabs is hidden";
    // Every area lies right behind the chain right dock bar, top, bottom,
    // left, right area in the frame's child order.
    CWnd* pRightDock = m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT);
    HWND hWnd = ::GetWindow(pRightDock->m_hWnd, GW_HWNDNEXT);
    for (UINT nID : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
    {
        EXPECT_EQ(hWnd, FrameAreaOf(m_pFrame, nID)->m_hWnd) << nID;
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    }
    bool bAutoHideButton = false;
    for (CExtBarNcAreaButton* pButton : m_history.m_arrNcButtons)
        if (pButton->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)))
            bAutoHideButton = pButton->IsVisible();
    EXPECT_TRUE(bAutoHideButton);

    const CRect rcBidsBefore = ScreenRect(m_bids);
    ASSERT_TRUE(m_history.AutoHideModeSet(true, true, true));
    Layout();
    EXPECT_TRUE(m_history.AutoHideModeGet());
    EXPECT_FALSE(m_history.IsWindowVisible());
    EXPECT_TRUE(pRight->IsWindowVisible());
    ASSERT_EQ(pRight->GetItemCount(), 1);
    EXPECT_EQ(pRight->GetBarAt(0), &m_history);
    EXPECT_NE(pRight->GetItemAt(0)->GetStoredStyle() & TIS_GROUP_START, 0u);
    EXPECT_STREQ(pRight->GetItemAt(0)->GetText(), "") << "the texts come from the bar on each call";
    EXPECT_NE(ScreenRect(m_bids), rcBidsBefore) << "the bids bar takes the room";
    EXPECT_TRUE(m_bids.IsWindowVisible());
    CRect rcArea = ScreenRect(*pRight), rcFrameClient;
    m_pFrame->GetClientRect(&rcFrameClient);
    m_pFrame->ClientToScreen(&rcFrameClient);
    EXPECT_EQ(rcArea.right, rcFrameClient.right) << "the right area lies along the right edge";
    EXPECT_LE(ScreenRect(m_bids).right, rcArea.left);

    ASSERT_TRUE(m_history.AutoHideModeSet(false, true, false));
    Layout();
    EXPECT_FALSE(m_history.AutoHideModeGet());
    EXPECT_TRUE(m_history.IsWindowVisible());
    EXPECT_EQ(pRight->GetItemCount(), 0);
    EXPECT_FALSE(pRight->IsWindowVisible());
}

// Two bars split one column (a container at the right edge): the bar pinned
// to the edge by its Auto Hide button leaves the whole column to the other
// one (it kept its half, and the other half stayed empty), and pinned back
// each bar has the rectangle it had before, cycle after cycle (the bar that
// came back gave half its height at each return: 247, 124, 62 ... down to
// its caption).
TEST_F(AutoHideTest, TheBarLeftInASplitColumnTakesTheWholeColumn)
{
    // Each cycle presses the same Auto Hide button at the same place: with
    // a long double click's time every press after the first comes as a
    // double click, however fast the machine, and still pins the bar.
    struct DoubleClickTime
    {
        const UINT nBefore = ::GetDoubleClickTime();
        DoubleClickTime() { ::SetDoubleClickTime(60000); }
        ~DoubleClickTime() { ::SetDoubleClickTime(nBefore); }
    } doubleClickTime;
    struct Case
    {
        const char* pszName;
        bool bPinLower;
    };
    const Case cases[] = {{"the lower bar pinned", true}, {"the upper bar pinned", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        if (m_history.GetSafeHwnd() == nullptr)
        {
            ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
            ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "Lista de Lances", ID_BIDS));
            ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
            ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
        }
        ASSERT_TRUE(m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
        ASSERT_TRUE(m_bids.DockControlBarRelativeHalf(&m_history, AFX_IDW_DOCKBAR_BOTTOM, false));
        Layout();
        CExtDynControlBar* pColumn = m_history.GetDynContainer();
        ASSERT_NE(nullptr, pColumn);
        ASSERT_EQ(pColumn, m_bids.GetDynContainer());
        ASSERT_LT(ScreenRect(m_history).bottom, ScreenRect(m_bids).bottom) << "the bids bar below";
        CExtControlBar& pinned = c.bPinLower ? m_bids : m_history;
        CExtControlBar& kept = c.bPinLower ? m_history : m_bids;
        const CRect rcPinned = ScreenRect(pinned), rcKept = ScreenRect(kept);
        for (int nCycle = 1; nCycle <= 3; ++nCycle)
        {
            SCOPED_TRACE(testing::Message() << "cycle " << nCycle);
            CExtBarNcAreaButton* pButton = nullptr;
            for (CExtBarNcAreaButton* p : pinned.m_arrNcButtons)
                if (p->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)))
                    pButton = p;
            ASSERT_NE(nullptr, pButton);
            ASSERT_TRUE(pButton->IsVisible());
            CRect rcButton = pButton->GetRect();
            rcButton.OffsetRect(ScreenRect(pinned).TopLeft());
            test_support::MoveOver(pinned.m_hWnd, rcButton.CenterPoint());
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
            SettleTranslated();
            Layout();
            ASSERT_TRUE(pinned.AutoHideModeGet());
            ASSERT_TRUE(::IsWindow(pColumn->m_hWnd));
            CRect rcColumn;
            pColumn->GetClientRect(&rcColumn);
            pColumn->ClientToScreen(&rcColumn);
            EXPECT_EQ(rcColumn, ScreenRect(kept)) << "the whole column";

            ASSERT_TRUE(pinned.AutoHideModeSet(false, true, false));
            Layout();
            EXPECT_TRUE(pinned.IsWindowVisible());
            EXPECT_EQ(rcPinned, ScreenRect(pinned)) << "the bar pinned back, as it left";
            EXPECT_EQ(rcKept, ScreenRect(kept)) << "the other bar, as before";
        }
        m_pFrame->FloatControlBar(&m_bids, CPoint(100, 100));
        Layout();
    }
}

TEST_F(AutoHideTest, SlideDepthsOutAndInAndTheHooksLiveWhileShown)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
    const CRect rcArea = RectIn(m_pArea->m_hWnd, m_hFrame);
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    EXPECT_TRUE(m_pSlider->IsWindowVisible());
    EXPECT_TRUE(CExtDynAutoHideSlider::AreHooksInstalled());
    EXPECT_EQ(::GetParent(m_historyList.m_hWnd), m_pSlider->m_hWnd) << "the content moves into the slider";
    ASSERT_EQ(m_pacer.m_rects.size(), 6u);
    const int nFull = m_pacer.m_rects.back().Width();
    EXPECT_EQ(nFull, 200) << "the docked width";
    const int kOut[6] = {
        0, ::MulDiv(nFull, 1, 6), ::MulDiv(nFull, 2, 6), ::MulDiv(nFull, 3, 6), ::MulDiv(nFull, 4, 6), nFull};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_pacer.m_rects[i].Width(), kOut[i]) << i;
        EXPECT_EQ(m_pacer.m_rects[i].right, rcArea.left) << "grows from the area's edge, step " << i;
    }
    EXPECT_EQ(SliderInFrame(), m_pacer.m_rects.back());

    m_pacer.m_rects.clear();
    m_pSlider->SlideBar(nullptr, false, true);
    ASSERT_EQ(m_pacer.m_rects.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_pacer.m_rects[i].Width(), ::MulDiv(nFull, 4 - i, 6)) << i;
    EXPECT_FALSE(m_pSlider->IsWindowVisible());
    EXPECT_EQ(m_pSlider->GetShownBar(), nullptr);
    EXPECT_EQ(::GetParent(m_historyList.m_hWnd), m_history.m_hWnd) << "the content goes back to its bar";
    EXPECT_EQ(m_pArea->GetSelection(), -1);
    EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
}

TEST_F(AutoHideTest, NoAnimationWithoutStepsStepTimeOrOnKeyboardSelection)
{
    struct Case
    {
        const char* name;
        int nSteps;
        int nStepTime;
        bool bKeyboard;
    };
    const Case cases[] = {{"no steps", 0, 10, false}, {"no step time", 5, 0, false}, {"keyboard", 5, 10, true}};
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    for (const Case& c : cases)
    {
        CExtControlBar::g_nAutoHideAnimationStepCount = c.nSteps;
        CExtControlBar::g_nAutoHideAnimationStepTime = c.nStepTime;
        m_pacer.m_rects.clear();
        m_pArea->m_bKeyboardSelect = c.bKeyboard;
        SelectHistoryTab();
        EXPECT_EQ(m_pacer.m_rects.size(), 1u) << c.name << ": only the final placement";
        EXPECT_EQ(m_pSlider->GetShownBar(), &m_history) << c.name;
        m_pacer.m_rects.clear();
        m_pSlider->SlideBar(nullptr, false, true);
        EXPECT_EQ(m_pacer.m_rects.size(), c.bKeyboard ? 5u : 0u) << c.name;
    }
}

TEST_F(AutoHideTest, FreeSpaceLimitsTheDepthAndBelowTwentyNothingSlides)
{
    PinHistory(AFX_IDW_DOCKBAR_TOP);
    // The free space below the top area, between the other edges.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    const CRect rcArea = RectIn(m_pArea->m_hWnd, m_hFrame);
    CRect rcBottom = RectIn(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd, m_hFrame);
    const int nFree = rcBottom.top - rcArea.bottom;
    ASSERT_GT(nFree, 40);
    m_history.m_sizeDockedH.cy = nFree + 50;
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    EXPECT_EQ(SliderInFrame().Height(), nFree) << "the docked height limited to the free space";
    EXPECT_EQ(SliderInFrame().top, rcArea.bottom);
    m_pSlider->SlideBar(nullptr, false, false);

    // The frame shrinks until 19 pixels are left below the area.
    CRect rcWnd;
    m_pFrame->GetWindowRect(&rcWnd);
    m_pFrame->SetWindowPos(nullptr, 0, 0, rcWnd.Width(), rcWnd.Height() - (nFree - 19),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    const int nLeft = RectIn(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->m_hWnd, m_hFrame).top -
                      RectIn(m_pArea->m_hWnd, m_hFrame).bottom;
    ASSERT_EQ(nLeft, 19);
    m_pFrame->SetFocus();
    SelectHistoryTab();
    EXPECT_EQ(m_pSlider->GetShownBar(), nullptr);
    EXPECT_FALSE(m_pSlider->IsWindowVisible());
    EXPECT_GE(m_pArea->GetSelection(), 0) << "the tab stays selected";
}

TEST_F(AutoHideTest, DraggedInnerEdgeIsKeptAndStaysTwentyInsideTheBounds)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    const CRect rcSlider = ScreenRect(*m_pSlider);
    // Press on the inner band (the left edge), drag far to the left.
    test_support::MouseMoveTo(CPoint(rcSlider.left + 2, rcSlider.CenterPoint().y));
    SettleTranslated();
    EXPECT_EQ(m_pSlider->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcSlider.left + 2, rcSlider.CenterPoint().y)), HTLEFT);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    SettleTranslated();
    EXPECT_TRUE(m_pSlider->IsResizing());
    CRect rcFrameClient;
    m_pFrame->GetClientRect(&rcFrameClient);
    m_pFrame->ClientToScreen(&rcFrameClient);
    test_support::MouseMoveTo(CPoint(rcFrameClient.left + 3, rcSlider.CenterPoint().y));
    SettleTranslated();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    SettleTranslated();
    EXPECT_FALSE(m_pSlider->IsResizing());
    const CRect rcBounds = m_pSlider->m_rcBounds;
    const CRect rcDragged = SliderInFrame();
    EXPECT_EQ(rcDragged.left, rcBounds.left + 20) << "the edge stops 20 pixels inside the bounds";
    EXPECT_EQ(m_history.GetAutoHideWidth(), rcDragged.Width());

    m_pSlider->SlideBar(nullptr, false, false);
    m_pFrame->SetFocus();
    SelectHistoryTab();
    EXPECT_EQ(SliderInFrame().Width(), rcDragged.Width()) << "the next slide-out keeps the width";
    m_pSlider->SlideBar(nullptr, false, false);
}

TEST_F(AutoHideTest, HidesAfterTheHideTimeOutsideUnlessTheFocusIsInside)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    ::SetCursorPos(2, 2); // outside the slider and the area
    m_pFrame->SetFocus();
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    EXPECT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    EXPECT_TRUE(m_pSlider->IsWindowVisible()) << "armed, not yet hidden";
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), nullptr);
    EXPECT_FALSE(m_pSlider->IsWindowVisible());

    // With the focus inside the slider the hide is never armed.
    m_pFrame->SetFocus();
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    m_historyList.SetFocus();
    for (int i = 0; i < 3; ++i)
        m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    EXPECT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_FOCUSED, 0);
    EXPECT_EQ(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    EXPECT_TRUE(m_pSlider->IsWindowVisible());
    // The cursor back over the slider: an armed hide does not slide in.
    m_pFrame->SetFocus();
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    EXPECT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    const CPoint ptIn = ScreenRect(*m_pSlider).CenterPoint();
    ::SetCursorPos(ptIn.x, ptIn.y);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history);
    // The focus taken inside after the hide was armed (by a key, a click
    // on the content, the program) and before its tick: the tick slides
    // nothing in and the focus stays where the user put it.
    ::SetCursorPos(2, 2);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    ASSERT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    m_historyList.SetFocus();
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history);
    EXPECT_TRUE(m_pSlider->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), m_historyList.m_hWnd);
    m_pFrame->SetFocus();
    // The hide armed, then the bar pinned back before the tick: the ticks
    // that come after move no bar.
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    ASSERT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    ASSERT_TRUE(m_history.AutoHideModeSet(false, true, false));
    Layout();
    const CRect rcHistory = RectIn(m_history.m_hWnd, m_hFrame), rcBids = RectIn(m_bids.m_hWnd, m_hFrame);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    Layout();
    EXPECT_EQ(RectIn(m_history.m_hWnd, m_hFrame), rcHistory);
    EXPECT_EQ(RectIn(m_bids.m_hWnd, m_hFrame), rcBids);
    EXPECT_TRUE(m_history.IsWindowVisible());
    EXPECT_FALSE(m_pSlider->IsWindowVisible());
}

TEST_F(AutoHideTest, PinnedGroupComesBackWithItsSelectedTab)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    ASSERT_TRUE(m_history.DockControlBarIntoTabbed(&m_bids));
    Layout();
    CExtDynTabControlBar* pGroup = m_history.GetTabbedContainer();
    ASSERT_NE(pGroup, nullptr);
    CExtDynTabWnd* pStrip = pGroup->GetTabWnd();
    const int nBidsTab = pStrip->FindItemByData(reinterpret_cast<LPARAM>(&m_bids));
    ASSERT_GE(nBidsTab, 0);
    pStrip->SetSelection(nBidsTab, true, true);
    ASSERT_EQ(pGroup->GetSelectedBar(), &m_bids);

    // A bar of the group pins the whole group.
    ASSERT_TRUE(m_bids.AutoHideModeSet(true, true, false));
    Layout();
    EXPECT_TRUE(pGroup->AutoHideModeGet());
    CExtDynAutoHideArea* pArea = FrameAreaOf(m_pFrame, AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_EQ(pArea->GetItemCount(), 2);
    EXPECT_NE(pArea->GetItemAt(0)->GetStoredStyle() & TIS_GROUP_START, 0u);
    EXPECT_EQ(pArea->GetItemAt(1)->GetStoredStyle() & TIS_GROUP_START, 0u);
    const int nAreaBids = pArea->FindItemByData(reinterpret_cast<LPARAM>(&m_bids), -1, true, true);
    EXPECT_NE(pArea->GetItemAt(nAreaBids)->GetStoredStyle() & TIS_GROUP_CURRENT, 0u);
    EXPECT_EQ(FindFrameSlider(m_pFrame)->GetShownBar(), nullptr) << "a group pinned through its bar does not slide out";

    ASSERT_TRUE(m_history.AutoHideModeSet(false, true, false));
    Layout();
    EXPECT_FALSE(pGroup->AutoHideModeGet());
    EXPECT_EQ(pArea->GetItemCount(), 0);
    EXPECT_EQ(pGroup->GetSelectedBar(), &m_bids);
    EXPECT_TRUE(pGroup->IsWindowVisible());
}

TEST_F(AutoHideTest, CtrlPageDownWrapsAndWithOneTabIsEaten)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    m_bidsList.AddString("1");
    m_bidsList.AddString("2");
    ASSERT_TRUE(m_bids.AutoHideModeSet(true, true, true));
    Layout();
    ASSERT_EQ(m_pArea->GetItemCount(), 2);
    // Each tab keeps its own text while both are painted together.
    const char* pszFirst = m_pArea->QueryItemText(m_pArea->GetItemAt(0));
    const char* pszSecond = m_pArea->QueryItemText(m_pArea->GetItemAt(1));
    EXPECT_STREQ(pszFirst, "Histórico");
    EXPECT_STREQ(pszSecond, "Lista de Lances");
    m_pFrame->SetFocus();
    m_pArea->SetSelection(1, true, true); // the bids bar, the last tab
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_bids);
    m_bidsList.SetFocus();
    m_pacer.m_rects.clear();
    test_support::KeyPress(VK_NEXT, {VK_CONTROL});
    SettleTranslated();
    EXPECT_EQ(m_pArea->GetSelection(), 0) << "wrapped to the first tab";
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history);
    EXPECT_EQ(m_pacer.m_rects.size(), 1u) << "no animation from the keyboard";
    EXPECT_EQ(::GetFocus(), m_historyList.m_hWnd);

    m_pSlider->SlideBar(nullptr, false, false);
    ASSERT_TRUE(m_bids.AutoHideModeSet(false, true, false));
    Layout();
    ASSERT_EQ(m_pArea->GetItemCount(), 1);
    m_pFrame->SetFocus();
    SelectHistoryTab();
    m_historyList.SetFocus();
    m_historyList.SetCurSel(0);
    test_support::KeyPress(VK_NEXT, {VK_CONTROL});
    SettleTranslated();
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history);
    EXPECT_EQ(m_historyList.GetCurSel(), 0) << "the key never reached the list";
    m_pSlider->SlideBar(nullptr, false, false);
}

TEST_F(AutoHideTest, HooksStayWhileAnySliderOfTheThreadShowsABar)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    // A second frame with its own areas and one pinned bar.
    m_pFrame2 = new CFrameWnd;
    ASSERT_TRUE(m_pFrame2->Create(nullptr, "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 600, 500)));
    m_hFrame2 = m_pFrame2->m_hWnd;
    auto pBar2 = std::make_unique<CExtControlBar>();
    CListBox list2;
    ASSERT_TRUE(
        pBar2->CreateBar("", m_pFrame2, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
    ASSERT_TRUE(list2.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pBar2.get(), 200));
    pBar2->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame2, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(pBar2->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame2, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame2));
    m_pFrame2->RecalcLayout();
    ASSERT_TRUE(pBar2->AutoHideModeSet(true, true, true));
    CExtDynAutoHideSlider* pSlider2 = FindFrameSlider(m_pFrame2);
    ASSERT_NE(pSlider2, nullptr);

    m_pSlider->SlideBar(&m_history, true, false);
    pSlider2->SlideBar(pBar2.get(), true, false);
    ASSERT_EQ(pSlider2->GetShownBar(), pBar2.get());
    pSlider2->SlideBar(nullptr, false, false);
    EXPECT_TRUE(CExtDynAutoHideSlider::AreHooksInstalled()) << "the first frame still shows its bar";
    pSlider2->SlideBar(pBar2.get(), true, false);
    m_pSlider->SlideBar(nullptr, false, false);
    EXPECT_TRUE(CExtDynAutoHideSlider::AreHooksInstalled()) << "the second frame still shows its bar";
    // Destroying the showing slider's frame removes the hooks.
    list2.Detach();
    ::DestroyWindow(m_hFrame2);
    m_pFrame2 = nullptr;
    EXPECT_FALSE(CExtDynAutoHideSlider::AreHooksInstalled());
}

TEST_F(AutoHideTest, TopAreaIsIndentedWhileTheLeftAreaHasTabs)
{
    DockBoth(AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    ASSERT_TRUE(m_history.AutoHideModeSet(true, true, true));
    Layout();
    CExtDynAutoHideArea* pTop = FrameAreaOf(m_pFrame, AFX_IDW_DOCKBAR_TOP);
    int nIndentBefore = 0, nEndBefore = 0, nGap = 0;
    pTop->QueryThemeMetrics(nIndentBefore, nEndBefore, nGap);
    EXPECT_EQ(nGap, 0);
    ASSERT_TRUE(m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    Layout();
    ASSERT_TRUE(m_bids.AutoHideModeSet(true, true, true));
    Layout();
    ASSERT_EQ(FrameAreaOf(m_pFrame, AFX_IDW_DOCKBAR_LEFT)->GetItemCount(), 1);
    int nIndent = 0, nEnd = 0;
    pTop->QueryThemeMetrics(nIndent, nEnd, nGap);
    EXPECT_EQ(nIndent, nIndentBefore + ScreenRect(*pTop).Height());
    EXPECT_EQ(nEnd, nEndBefore) << "the right area has no tabs";
}

TEST_F(AutoHideTest, CaptionButtonsOfTheSliderClickThroughTheHook)
{
    struct Case
    {
        const char* name;
        CRuntimeClass* pButtonClass;
        bool bVisibleAfter;
    };
    const Case cases[] = {{"Auto Hide pins the bar back", RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide), true},
                          {"Close hides it", RUNTIME_CLASS(CExtBarNcAreaButtonClose), false}};
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    for (const Case& c : cases)
    {
        if (!m_history.AutoHideModeGet())
        {
            m_pFrame->ShowControlBar(&m_history, TRUE, FALSE);
            Layout();
            ASSERT_TRUE(m_history.AutoHideModeSet(true, true, true)) << c.name;
            Layout();
        }
        m_pFrame->SetFocus();
        SelectHistoryTab();
        ASSERT_EQ(m_pSlider->GetShownBar(), &m_history) << c.name;
        m_pSlider->SendMessage(WM_NCPAINT);
        CExtBarNcAreaButton* pButton = nullptr;
        for (CExtBarNcAreaButton* p : m_history.m_arrNcButtons)
            if (p->GetRuntimeClass() == c.pButtonClass)
                pButton = p;
        ASSERT_NE(pButton, nullptr);
        ASSERT_TRUE(pButton->IsVisible()) << c.name;
        CRect rcButton = pButton->GetRect();
        ASSERT_FALSE(rcButton.IsRectEmpty()) << c.name;
        rcButton.OffsetRect(ScreenRect(*m_pSlider).TopLeft());
        test_support::MouseMoveTo(rcButton.CenterPoint());
        SettleTranslated();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        SettleTranslated();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        SettleTranslated();
        Layout();
        EXPECT_FALSE(m_history.AutoHideModeGet()) << c.name;
        EXPECT_EQ(m_pSlider->GetShownBar(), nullptr) << c.name;
        EXPECT_EQ(m_history.IsWindowVisible() != FALSE, c.bVisibleAfter) << c.name;
        EXPECT_EQ(::GetParent(m_historyList.m_hWnd), m_history.m_hWnd) << c.name;
    }
}

} // namespace

namespace {

TEST_F(AutoHideTest, RightToLeftLeftAreaSlidesFromTheRight)
{
    // A frame laid out right to left from its creation: its client
    // coordinates are mirrored, while its left dock bar and left area stay
    // on the screen's left.
    ::DestroyWindow(m_hFrame);
    m_pFrame = new CDockTestFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 540), nullptr,
                                 nullptr, WS_EX_LAYOUTRTL));
    m_hFrame = m_pFrame->m_hWnd;
    m_pFrame->SetActiveWindow();
    PinHistory(AFX_IDW_DOCKBAR_LEFT);
    CRect rcFrameClient;
    m_pFrame->GetClientRect(&rcFrameClient);
    m_pFrame->ClientToScreen(&rcFrameClient);
    const CRect rcArea = ScreenRect(*m_pArea);
    ASSERT_EQ(rcArea.left, rcFrameClient.left);
    const CRect rcAreaIn = RectIn(m_pArea->m_hWnd, m_hFrame);
    ASSERT_EQ(rcAreaIn.right, rcFrameClient.Width()) << "the area is on the right in client coordinates";
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    const CRect rcSlider = ScreenRect(*m_pSlider);
    EXPECT_EQ(rcSlider.left, rcArea.right) << "the slider lies beside the area, over the frame";
    EXPECT_EQ(rcSlider.Width(), 200);
    // Every step grows from the right in client coordinates, the area's
    // inner side.
    ASSERT_EQ(m_pacer.m_rects.size(), 6u);
    for (size_t i = 0; i < m_pacer.m_rects.size(); ++i)
        EXPECT_EQ(m_pacer.m_rects[i].right, rcAreaIn.left) << i;
    EXPECT_EQ(m_pacer.m_rects[2].Width(), ::MulDiv(200, 2, 6));
    // The inner band is the slider's side away from the area.
    const CPoint ptBand(rcSlider.right - 2, rcSlider.CenterPoint().y);
    EXPECT_EQ(m_pSlider->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptBand.x, ptBand.y)), HTRIGHT);
    // Dragged further out, the slider widens away from the area.
    test_support::MouseMoveTo(ptBand);
    SettleTranslated();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    SettleTranslated();
    test_support::MouseMoveTo(CPoint(ptBand.x + 30, ptBand.y));
    SettleTranslated();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    SettleTranslated();
    const CRect rcDragged = ScreenRect(*m_pSlider);
    EXPECT_EQ(rcDragged.left, rcArea.right);
    EXPECT_EQ(rcDragged.right, ptBand.x + 30) << "the edge follows the cursor";
    EXPECT_EQ(m_history.GetAutoHideWidth(), rcDragged.Width());
    m_pSlider->SlideBar(nullptr, false, false);
}

TEST_F(AutoHideTest, TabFlagFollowsTheModeOrTheTheme)
{
    struct Case
    {
        const char* name;
        int nMode;
        CRuntimeClass* pTheme;
        bool bFlag;
    };
    const Case cases[] = {
        {"theme asked, Studio", -1, RUNTIME_CLASS(CExtPaintManagerStudio2005), true},
        {"theme asked, Office 2010", -1, RUNTIME_CLASS(CExtPaintManagerOffice2010_R1), true},
        {"theme asked, base", -1, RUNTIME_CLASS(CExtPaintManager), false},
        {"theme asked, Office 2003", -1, RUNTIME_CLASS(CExtPaintManagerOffice2003), false},
        {"on", 1, RUNTIME_CLASS(CExtPaintManager), true},
        {"off", 0, RUNTIME_CLASS(CExtPaintManagerStudio2005), false},
    };
    CRuntimeClass* pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(InstallTheme(c.pTheme)) << c.name;
        CExtControlBar::g_nAutoHideTabFlagMode = c.nMode;
        m_pArea->Invalidate();
        m_pArea->UpdateWindow();
        EXPECT_EQ((m_pArea->CExtTabWnd::GetTabStyle() & 0x800000) != 0, c.bFlag) << c.name;
    }
    CExtControlBar::g_nAutoHideTabFlagMode = -1;
    InstallTheme(pSaved);
}

TEST_F(AutoHideTest, HideWaitsWhileAToolBarOrAPopupMenuTracks)
{
    MenuTrackingToolBars toolBars;
    CExtServices::Scope<CExtDockingToolBarServices> scope(&toolBars);
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    ::SetCursorPos(2, 2);
    m_pFrame->SetFocus();
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_TRACK);
    ASSERT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0);
    toolBars.m_bTracking = true;
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history) << "a tool bar's menu is open";
    EXPECT_NE(m_pSlider->m_nState & CExtDynAutoHideSlider::STATE_HIDE_ARMED, 0) << "the hide stays armed";
    toolBars.m_bTracking = false;

    // A popup menu of the frame tracks.
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->InitPopupMenu(m_hFrame));
    ASSERT_TRUE(pMenu->ItemInsertSpecial(ID_HISTORY, -1, "Hist\xf3rico", nullptr, 0, CExtCmdIcon(), m_hFrame));
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 20, 20));
    ASSERT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    ::SetCursorPos(2, 2);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history) << "a popup menu is open";
    CExtPopupMenuWnd::CancelMenuTracking();
    ASSERT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    ::SetCursorPos(2, 2);
    m_pSlider->SendMessage(WM_TIMER, CExtDynAutoHideSlider::TIMER_HIDE);
    EXPECT_EQ(m_pSlider->GetShownBar(), nullptr) << "no menu: the bar slides in";
}

TEST_F(AutoHideTest, FlashingTabIsPaintedWithTheFlashColours)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_TRUE(m_bids.AutoHideModeSet(true, true, true));
    Layout();
    const int nIndex = m_pArea->FindItemByData(reinterpret_cast<LPARAM>(&m_history), -1, true, true);
    ASSERT_GE(nIndex, 0);
    const COLORREF clrFlash = RGB(255, 0, 0);
    // The flash colour's pixels along the history tab and beyond it (the
    // right area's tabs run down the strip; a selected tab may take the
    // strip's whole thickness).
    auto countFlash = [&](int& nInside, int& nOutside) {
        m_pArea->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        test_support::PixelCapture pixels;
        ASSERT_TRUE(pixels.CaptureWindow(m_pArea->m_hWnd, true));
        CRect rcItem = m_pArea->GetItemAt(nIndex)->GetItemRect();
        // The selected shape reaches a few pixels past the item's ends.
        rcItem.InflateRect(0, 4);
        nInside = nOutside = 0;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                if (pixels.GetPixel(x, y) == clrFlash)
                    ++(y >= rcItem.top && y < rcItem.bottom ? nInside : nOutside);
    };
    int nInside = 0, nOutside = 0;
    countFlash(nInside, nOutside);
    EXPECT_EQ(nInside + nOutside, 0);
    ASSERT_TRUE(m_history.FlashCaption(4, 10000, RGB(255, 255, 255), clrFlash));
    bool bPhaseOn = false;
    if (!m_history.IsFlashCaptionActive(&bPhaseOn) || !bPhaseOn)
        m_history.SendMessage(WM_TIMER, m_history.m_nFlashTimerId);
    ASSERT_TRUE(m_history.IsFlashCaptionActive(&bPhaseOn));
    ASSERT_TRUE(bPhaseOn);
    countFlash(nInside, nOutside);
    EXPECT_GT(nInside, 100) << "the tab is filled like a selected one";
    EXPECT_EQ(nOutside, 0) << "only the flashing tab";
    m_history.FlashCaption(0, 0);
    countFlash(nInside, nOutside);
    EXPECT_EQ(nInside + nOutside, 0);
}

TEST_F(AutoHideTest, DragOverATabSlidesItsBarOutAndDropsNothing)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(m_pArea->m_pRegisteredFrame, m_pSlider);
    EXPECT_EQ(m_pArea->m_dropTarget.m_hWnd, m_pArea->m_hWnd);
    const int nIndex = m_pArea->FindItemByData(reinterpret_cast<LPARAM>(&m_history), -1, true, true);
    ASSERT_GE(nIndex, 0);
    CRect rcItem = m_pArea->GetItemAt(nIndex)->GetItemRect();
    m_pArea->ClientToScreen(&rcItem);
    IDropTarget* pInterface = m_pArea->m_dropTarget.GetDropTarget();
    DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const POINTL pt = {rcItem.CenterPoint().x, rcItem.CenterPoint().y};
    EXPECT_EQ(S_OK, pInterface->DragOver(0, pt, &dwEffect));
    EXPECT_EQ(dwEffect, DWORD(DROPEFFECT_NONE)) << "nothing is dropped on the area";
    EXPECT_EQ(m_pArea->GetSelection(), nIndex);
    EXPECT_EQ(m_pSlider->GetShownBar(), &m_history);
    pInterface->DragLeave();
    m_pSlider->SlideBar(nullptr, false, false);
    ::DestroyWindow(m_hFrame);
    ::OleUninitialize();
}

TEST_F(AutoHideTest, SliderTipsForCaptionButtonsWithoutASharedTipWindow)
{
    const bool bSaved = CExtControlBar::g_bUseAdvancedToolTips;
    CExtControlBar::g_bUseAdvancedToolTips = false;
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    m_history.SetBarStyle(m_history.GetBarStyle() | CBRS_TOOLTIPS);
    SelectHistoryTab();
    ASSERT_EQ(m_pSlider->GetShownBar(), &m_history);
    ASSERT_EQ(m_pSlider->GetBarTipWnd(), nullptr);
    m_pSlider->SendMessage(WM_NCPAINT);
    CExtBarNcAreaButton* pClose = nullptr;
    for (CExtBarNcAreaButton* p : m_history.m_arrNcButtons)
        if (p->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)))
            pClose = p;
    ASSERT_NE(pClose, nullptr);
    CRect rcButton = pClose->GetRect();
    rcButton.OffsetRect(ScreenRect(*m_pSlider).TopLeft());
    ::SetCursorPos(rcButton.CenterPoint().x, rcButton.CenterPoint().y);
    TOOLINFO ti = {};
    ti.cbSize = sizeof ti;
    EXPECT_EQ(m_pSlider->OnToolHitTest(CPoint(0, 0), &ti), -1) << "the framework's tips get no tool";
    EXPECT_EQ(m_pSlider->m_pTipButton, pClose);
    ASSERT_EQ(m_pSlider->m_wndToolTip.GetToolCount(), 1);
    CString sTip;
    m_pSlider->m_wndToolTip.GetText(sTip, m_pSlider, 1);
    EXPECT_STREQ(sTip, "Hide");
    m_pSlider->SlideBar(nullptr, false, false);
    EXPECT_EQ(m_pSlider->m_wndToolTip.GetToolCount(), 0) << "the tool goes with the bar";
    CExtControlBar::g_bUseAdvancedToolTips = bSaved;
}

// Two bars sharing a row of the frame's dock bars, pinned one after the
// other and pinned back in the reverse order (each pin and pin back a round
// trip), come back where they were, to the pixel: the bar pinned back last
// came back at about half its length (the row was laid out once without it,
// the other bar took the whole row, and the excess was then shared between
// the two).
TEST_F(AutoHideTest, TwoBarsOfARowPinnedInTurnComeBackAsTheyLeft)
{
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
    ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "Lista de Lances", ID_BIDS));
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    for (const UINT nSide : {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM})
    {
        for (const bool bHistoryFirst : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << "side " << nSide << (bHistoryFirst ? ", history" : ", bids") << " pinned first");
            ASSERT_TRUE(m_history.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
            ASSERT_TRUE(m_bids.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
            Layout();
            const CRect rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids);
            ASSERT_FALSE(CRect().IntersectRect(rcHistory, rcBids)) << "two bars side by side";
            CExtControlBar& outer = bHistoryFirst ? m_history : m_bids;
            CExtControlBar& inner = bHistoryFirst ? m_bids : m_history;
            ASSERT_NO_FATAL_FAILURE(PinInTurnAndBack(outer, inner));
            EXPECT_EQ(rcHistory, ScreenRect(m_history));
            EXPECT_EQ(rcBids, ScreenRect(m_bids));
            m_pFrame->FloatControlBar(&m_history, CPoint(100, 100));
            m_pFrame->FloatControlBar(&m_bids, CPoint(150, 150));
            Layout();
        }
    }
}

// The two bars of a split column (the second docked into the half of the
// first) beside a row of their own, pinned one after the other and pinned
// back in the reverse order, come back where they were, to the pixel, at
// every side, with the side's rows as thick as they want to be and with
// rows thicker than the frame leaves them (thinned for the central area):
// the container hid by its own layout as the row was shared out, left with
// half its length and came back with half of that (the first bar at its
// caption's length), and a container measured for the rows' limit was laid
// out at its docked thickness and back in every layout, its bars' lengths
// shared out anew each time. (Two tests, each a CTest part of its own: one
// took half the program's time-out under load.)
class AutoHideSplitColumnTest : public AutoHideTest
{
protected:
    void PinTheSplitColumnInTurn(bool bThick);
};

TEST_F(AutoHideSplitColumnTest, TheBarsOfASplitColumnPinnedInTurnComeBackAsTheyLeft)
{
    PinTheSplitColumnInTurn(false);
}

TEST_F(AutoHideSplitColumnTest, TheBarsOfASplitColumnInThickRowsPinnedInTurnComeBackAsTheyLeft)
{
    PinTheSplitColumnInTurn(true);
}

void AutoHideSplitColumnTest::PinTheSplitColumnInTurn(bool bThick)
{
    CExtControlBar extra;
    CListBox extraList;
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
    ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "Lista de Lances", ID_BIDS));
    ASSERT_TRUE(MakeBar(extra, extraList, "Lotes", ID_HISTORY + 20));
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    for (const UINT nSide : {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM})
        for (const bool bUpperFirst : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << "side " << nSide << (bThick ? ", rows thicker than the frame leaves" : "")
                         << (bUpperFirst ? ", the first bar" : ", the second bar") << " pinned first");
            for (CExtControlBar* pBar : {&m_history, &m_bids, &extra})
            {
                const LONG nThickness = bThick ? 260 : 150;
                pBar->m_sizeDockedH.cy = nThickness;
                pBar->m_sizeDockedV.cx = nThickness;
            }
            ASSERT_TRUE(m_history.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
            Layout();
            const bool bHorzSide = nSide == AFX_IDW_DOCKBAR_TOP || nSide == AFX_IDW_DOCKBAR_BOTTOM;
            ASSERT_TRUE(m_bids.DockControlBarRelativeHalf(&m_history,
                                                          bHorzSide ? AFX_IDW_DOCKBAR_RIGHT : AFX_IDW_DOCKBAR_BOTTOM));
            Layout();
            ASSERT_TRUE(extra.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
            Layout();
            ASSERT_NE(m_history.GetDynContainer(), nullptr);
            ASSERT_EQ(m_history.GetDynContainer(), m_bids.GetDynContainer()) << "one split column";
            const CRect rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids), rcExtra = ScreenRect(extra);
            CExtControlBar& first = bUpperFirst ? m_history : m_bids;
            CExtControlBar& second = bUpperFirst ? m_bids : m_history;
            ASSERT_NO_FATAL_FAILURE(PinInTurnAndBack(first, second));
            EXPECT_EQ(rcHistory, ScreenRect(m_history));
            EXPECT_EQ(rcBids, ScreenRect(m_bids));
            EXPECT_EQ(rcExtra, ScreenRect(extra));
            for (CExtControlBar* pBar : {&m_history, &m_bids, &extra})
                m_pFrame->FloatControlBar(pBar, CPoint(100, 100));
            Layout();
        }
    extraList.Detach();
    ::DestroyWindow(m_hFrame);
}

TEST_F(AutoHideTest, PinnedBackBarTakesItsRecordedPlace)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    CPlacementBar bar;
    CListBox list;
    ASSERT_TRUE(MakeBar(bar, list, "Extra", ID_HISTORY + 20));
    ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    Layout();
    ASSERT_TRUE(bar.AutoHideModeSet(true, true, true));
    ASSERT_TRUE(bar.AutoHideModeSet(false, true, true));
    EXPECT_EQ(bar.m_nPlacements, 0) << "kept out of sight: no placement";
    ASSERT_TRUE(bar.AutoHideModeSet(true, true, true));
    ASSERT_TRUE(bar.AutoHideModeSet(false, true, false));
    Layout();
    EXPECT_EQ(bar.m_nPlacements, 1);
    EXPECT_TRUE(bar.IsWindowVisible());
    list.Detach();
    ::DestroyWindow(m_hFrame);
}

} // namespace

namespace {

// Minimizing and restoring the frame (as another program may), maximizing
// and restoring it, or resizing it keeps the pinned bar's tab at its edge;
// a click on the tab still slides the bar out, and the bars menu shows it
// as shown.
// The check a bars menu gives a bar's row, read through the frame's
// command-UI update of the bars menu's commands.
class CheckProbe : public CCmdUI
{
public:
    explicit CheckProbe(UINT nID)
    {
        m_nID = nID;
        m_nIndexMax = 1;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    int m_nCheck = -1;
};

// A pinned bar is shown (its tab at the frame's edge): the bars menu checks
// its row, and choosing the row hides it as a docked bar's row does (back in
// its row, hidden, no tab left); choosing it again shows it docked.
TEST_F(AutoHideTest, ThePinnedBarsRowIsCheckedAndHidesIt)
{
    PinHistory(AFX_IDW_DOCKBAR_RIGHT);
    const auto Check = [&] {
        CheckProbe probe(ID_HISTORY);
        CExtControlBar::DoFrameBarCheckUpdate(m_pFrame, &probe, true);
        return probe.m_nCheck;
    };
    ASSERT_TRUE(m_history.AutoHideModeGet());
    EXPECT_EQ(1, Check()) << "pinned: shown";
    ASSERT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, ID_HISTORY, true));
    Layout();
    EXPECT_FALSE(m_history.AutoHideModeGet());
    EXPECT_FALSE(m_history.IsVisible());
    EXPECT_EQ(nullptr, CExtDynAutoHideArea::FindBarTab(&m_history, nullptr)) << "no tab left";
    EXPECT_NE(&m_history, m_pSlider->GetShownBar());
    EXPECT_EQ(0, Check());
    ASSERT_TRUE(CExtControlBar::DoFrameBarCheckCmd(m_pFrame, ID_HISTORY, true));
    Layout();
    EXPECT_TRUE(m_history.IsVisible());
    EXPECT_FALSE(m_history.IsFloating());
    EXPECT_EQ(1, Check());
}

class AutoHideFrameChangeTest : public AutoHideTest
{
protected:
    void ExpectTabKeptAfter(UINT nSide, const std::function<void()>& change)
    {
        ASSERT_NO_FATAL_FAILURE(PinHistory(nSide));
        change();
        test_support::PumpPending();
        m_pFrame->SetForegroundWindow();
        Layout();
        EXPECT_TRUE(m_history.AutoHideModeGet());
        CExtDynAutoHideArea* pArea = FrameAreaOf(m_pFrame, nSide);
        ASSERT_NE(nullptr, pArea);
        const int nIndex = pArea->FindItemByData(reinterpret_cast<LPARAM>(&m_history), -1, true, true);
        ASSERT_GE(nIndex, 0) << "the tab is kept";
        ASSERT_TRUE(pArea->IsWindowVisible());
        CRect rcTab = pArea->GetItemAt(nIndex)->GetItemRect();
        pArea->ClientToScreen(&rcTab);
        test_support::MouseMoveTo(rcTab.CenterPoint());
        SettleTranslated();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        SettleTranslated();
        EXPECT_TRUE(test_support::PumpUntil([&] { return m_pSlider->GetShownBar() == &m_history; }, 5000))
            << "a click on the tab slides the bar out";
    }
    void ShowFrame(std::initializer_list<int> showCmds)
    {
        for (int nShow : showCmds)
        {
            ::ShowWindow(m_hFrame, nShow);
            test_support::PumpPending();
        }
    }
};

TEST_F(AutoHideFrameChangeTest, MinimizedAndRestoredRight)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_RIGHT, [&] { ShowFrame({SW_MINIMIZE, SW_RESTORE}); });
}
TEST_F(AutoHideFrameChangeTest, MinimizedAndRestoredLeft)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_LEFT, [&] { ShowFrame({SW_MINIMIZE, SW_RESTORE}); });
}
TEST_F(AutoHideFrameChangeTest, MinimizedLaidOutAndRestored)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_RIGHT, [&] {
        ShowFrame({SW_MINIMIZE});
        m_pFrame->RecalcLayout();
        ShowFrame({SW_RESTORE});
    });
}
TEST_F(AutoHideFrameChangeTest, MinimizedWhileSlidOutAndRestored)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_RIGHT, [&] {
        SelectHistoryTab();
        test_support::PumpUntil([&] { return m_pSlider->GetShownBar() == &m_history; }, 5000);
        ShowFrame({SW_MINIMIZE});
        m_pFrame->RecalcLayout();
        ShowFrame({SW_RESTORE});
    });
}
TEST_F(AutoHideFrameChangeTest, MaximizedAndRestored)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_RIGHT, [&] { ShowFrame({SW_MAXIMIZE, SW_RESTORE}); });
}
TEST_F(AutoHideFrameChangeTest, Resized)
{
    ExpectTabKeptAfter(AFX_IDW_DOCKBAR_RIGHT, [&] {
        const CRect rc = ScreenRect(*m_pFrame);
        ::SetWindowPos(m_hFrame, nullptr, 0, 0, rc.Width() - 60, rc.Height() - 40, SWP_NOMOVE | SWP_NOZORDER);
    });
}

} // namespace
