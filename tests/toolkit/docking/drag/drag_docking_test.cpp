// Drag docking driven by real mouse and keyboard input, in tracking mode
// (outlines, docking-metric override 0) and in marker mode (override 1):
// a plain click, drops on a frame edge, the bar's own place, Ctrl, Esc, the
// outlines offered to the frame, the drag timer sent as WM_TIMER, a quit
// request during a drag, drops on the frame markers and the preview tabs in
// a target group's strip.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/pixel_capture.h"
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include <functional>

using namespace docking_test;

namespace {

// A hidden bar of the frame that sees every drag phase: the test acts at a
// step (neither started nor ended) of the drag loop.
class CProbeBar : public CExtControlBar
{
public:
    void OnDragPhaseNotify(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded) override
    {
        CExtControlBar::OnDragPhaseNotify(pBarDragged, nValue, bStarted, bEnded);
        if (nValue != 1)
            return;
        if (bStarted)
        {
            ++m_nStarts;
            if (m_onStart)
            {
                auto onStart = m_onStart;
                onStart();
            }
        }
        else if (bEnded)
            ++m_nEnds;
        else
        {
            ++m_nSteps;
            if (m_onStep)
            {
                auto onStep = m_onStep;
                onStep(m_nSteps);
            }
        }
    }
    std::function<void()> m_onStart;
    std::function<void(int)> m_onStep;
    int m_nStarts = 0;
    int m_nSteps = 0;
    int m_nEnds = 0;
};

class DragDockingTest : public DockingFixture
{
protected:
    void SetUp() override
    {
        DockingFixture::SetUp();
        m_nSavedMetric = CExtControlBar::g_nDockingMetricOverride;
    }
    void TearDown() override
    {
        CExtControlBar::g_nDockingMetricOverride = m_nSavedMetric;
        CExtDynDockMarkerWnd::DestroyAllMarkers();
        DockingFixture::TearDown();
    }
    // Both bars docked at the right (history above bids) and the probe.
    void Setup(int nMetric)
    {
        CExtControlBar::g_nDockingMetricOverride = nMetric;
        DockBoth(AFX_IDW_DOCKBAR_RIGHT);
        ASSERT_TRUE(
            m_probe.CreateBar("probe", m_pFrame, 0xE8F0, WS_CHILD | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        Layout();
    }
    // A point in the left part of the history bar's caption (screen).
    CPoint HistoryCaptionPoint() const
    {
        const CRect rcCaption = m_history.GetCaptionRect();
        return ScreenRect(m_history).TopLeft() + CSize(rcCaption.left + 12, rcCaption.CenterPoint().y);
    }
    CRect FrameClient() const
    {
        CRect rc;
        m_pFrame->GetClientRect(&rc);
        m_pFrame->ClientToScreen(&rc);
        return rc;
    }
    UINT DockBarIdOf(CControlBar& bar) const
    {
        return bar.m_pDockBar != nullptr ? static_cast<UINT>(bar.m_pDockBar->GetDlgCtrlID()) : 0;
    }
    // Drags the history bar from its caption over ptMid to ptTo and
    // releases (all queued before the loop runs).
    void DragHistory(POINT ptMid, POINT ptTo, bool bRelease = true)
    {
        const CPoint ptFrom = HistoryCaptionPoint();
        MouseMoveTo(ptFrom);
        test_support::Settle();
        MouseButton(true);
        MouseMoveTo(ptMid);
        MouseMoveTo(ptTo);
        if (bRelease)
            MouseButton(false);
        test_support::Settle();
    }

    // Presses on the history bar's caption and moves to ptTo (the drag
    // starts there); a move of 2 pixels queued as the drag starts makes the
    // first step of the loop, where onStep acts (it must end the drag).
    // (Queued moves in a row merge into one.)
    void ScriptedDrag(POINT ptTo, std::function<void(int)> onStep)
    {
        m_probe.m_onStart = [ptTo] { MouseMoveTo(CPoint(ptTo) + CSize(2, 2)); };
        m_probe.m_onStep = std::move(onStep);
        const CPoint ptFrom = HistoryCaptionPoint();
        MouseMoveTo(ptFrom);
        test_support::Settle();
        const int nEndsBefore = m_probe.m_nEnds;
        MouseButton(true);
        MouseMoveTo(ptTo);
        EXPECT_TRUE(test_support::PumpUntil([&] { return m_probe.m_nEnds > nEndsBefore; }, 10000)) << "the drag ended";
        test_support::Settle();
        m_probe.m_onStart = nullptr;
        m_probe.m_onStep = nullptr;
    }

    // A third bar like the other two, not docked yet.
    bool MakeThird()
    {
        m_third.m_sizeDockedV = CSize(200, 400);
        m_third.m_sizeFloated = CSize(240, 200);
        return MakeBar(m_third, m_thirdList, "", 0xE8F1);
    }

    CProbeBar m_probe;
    CExtControlBar m_third;
    CListBox m_thirdList;
    int m_nSavedMetric = -1;
};

struct ModeCase
{
    const char* pszName;
    int nMetric;
};
const ModeCase kModes[] = {{"tracking", 0}, {"markers", 1}};

class DragModeTest : public DragDockingTest, public ::testing::WithParamInterface<ModeCase>
{};

// A press and release without a move: no drag starts and the bar takes the
// focus.
TEST_P(DragModeTest, ClickWithoutMoveFocusesTheBar)
{
    Setup(GetParam().nMetric);
    m_pFrame->SetFocus();
    const CPoint pt = HistoryCaptionPoint();
    MouseMoveTo(pt);
    test_support::Settle();
    MouseButton(true);
    MouseButton(false);
    test_support::Settle();
    EXPECT_EQ(0, m_probe.m_nStarts) << "no drag started";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_FALSE(m_history.m_bDragPending);
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history));
    EXPECT_TRUE(::GetFocus() == m_history.m_hWnd || ::IsChild(m_history.m_hWnd, ::GetFocus()));
    EXPECT_NE(m_history.m_hWnd, ::GetCapture());
}

// A click whose pointer slips while the button is down stays a click as
// long as the pointer stays inside the system's drag rectangle (SM_CXDRAG by
// SM_CYDRAG on either side of the press): the bar keeps its place; the first
// pixel past it starts the drag.
TEST_P(DragModeTest, ASlipInsideTheDragRectangleStaysAClick)
{
    Setup(GetParam().nMetric);
    const int cx = ::GetSystemMetrics(SM_CXDRAG);
    const int cy = ::GetSystemMetrics(SM_CYDRAG);
    ASSERT_GE(cx, 2);
    ASSERT_GE(cy, 2);
    const CRect rcBefore = ScreenRect(m_history);
    const CSize slips[] = {{1, 0}, {0, 1}, {2, 2}, {-2, 1}, {cx, cy}, {-cx, -cy}};
    int nCase = 0;
    for (const CSize& slip : slips)
    {
        SCOPED_TRACE(testing::Message() << "slip " << slip.cx << "," << slip.cy);
        // Two clicks in a row at one place would make a double click.
        const CPoint pt = HistoryCaptionPoint() + CSize(40 * (nCase++ % 2), 0);
        // Each step reaches the windows before the next, as a hand's do.
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(pt); });
        script.AddUntil([&] { return test_support::PointerOver(m_history.m_hWnd, pt); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { test_support::MouseMoveTo(pt + slip); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run();
        ASSERT_FALSE(script.TimedOut());
        SettleTranslated();
        Layout();
        EXPECT_EQ(0, m_probe.m_nStarts) << "no drag started";
        EXPECT_FALSE(m_history.IsFloating());
        EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history));
        EXPECT_EQ(rcBefore, ScreenRect(m_history)) << "where it was";
        EXPECT_FALSE(m_history.m_bDragPending);
        EXPECT_NE(m_history.m_hWnd, ::GetCapture());
    }
    // One pixel past the rectangle: the drag starts (and the release ends it).
    const CPoint pt = HistoryCaptionPoint() + CSize(40 * (nCase % 2), 0);
    test_support::StepScript script;
    script.Add([&] { test_support::MouseMoveTo(pt); });
    script.AddUntil([&] { return test_support::PointerOver(m_history.m_hWnd, pt); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { test_support::MouseMoveTo(pt + CSize(-(cx + 1), 0)); });
    script.AddUntil([&] { return m_probe.m_nStarts > 0; });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run();
    ASSERT_FALSE(script.TimedOut()) << "the drag started";
    SettleTranslated();
    EXPECT_EQ(1, m_probe.m_nStarts);
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
}

// Esc: in tracking mode the bar stays where it was; in marker mode the bar
// floated at the drag's start and stays floating.
TEST_P(DragModeTest, EscapeEndsTheDrag)
{
    Setup(GetParam().nMetric);
    const CPoint ptFrom = HistoryCaptionPoint();
    ScriptedDrag(ptFrom - CSize(120, -30), [](int nStep) {
        if (nStep != 1)
            return;
        KeyPress(VK_ESCAPE);
        MouseButton(false);
    });
    EXPECT_EQ(1, m_probe.m_nStarts);
    EXPECT_EQ(1, m_probe.m_nEnds);
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_FALSE(m_history.m_bDragging);
    if (GetParam().nMetric == 0)
        EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history)) << "tracking mode: the bar stays";
    else
        EXPECT_TRUE(m_history.IsFloating()) << "marker mode: the bar floats where it is";
    EXPECT_EQ(0, CExtDynDockMarkerWnd::FrameGroup().GetSize() + CExtDynDockMarkerWnd::AreaGroup().GetSize());
    EXPECT_EQ(nullptr, CExtDynDockMarkerWnd::GetOwnerWindow(false));
}

// Ctrl held at the drop floats the bar wherever it is dropped (over a frame
// edge here).
TEST_P(DragModeTest, CtrlFloatsEverywhere)
{
    Setup(GetParam().nMetric);
    const CRect rcClient = FrameClient();
    const CPoint ptEdge(rcClient.left + 4, rcClient.CenterPoint().y);
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_CONTROL;
    // The pointer moves first (a move may bring the display's modifier
    // state along, Ctrl up); then Ctrl goes down, again at each step until
    // the thread has it down, and the button comes up.
    ScriptedDrag(ptEdge + CSize(200, 0), [&](int nStep) {
        if (nStep == 1)
            MouseMoveTo(ptEdge);
        else if (::GetKeyState(VK_CONTROL) >= 0)
            ::SendInput(1, &in, sizeof in);
        else
            MouseButton(false);
    });
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
    EXPECT_TRUE(m_history.IsFloating()) << "over the left edge, with Ctrl";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
}

// A floating bar dragged by its mini frame's caption (as the client's
// floating history bar is): the press on the frame's caption starts the
// bar's drag; dropped on the left frame marker (marker mode) or the frame's
// left edge (tracking mode), the bar docks at the left in circle 1.
TEST_P(DragModeTest, FloatingBarDraggedByTheMiniFrameCaptionDocks)
{
    Setup(GetParam().nMetric);
    const CRect rcClient = FrameClient();
    m_history.FloatControlBar(rcClient.left + 300, rcClient.top + 60);
    test_support::Settle();
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_history.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    const CPoint ptCaption = ScreenRect(*pMini).TopLeft() + CSize(bx + 12, by + ch / 2);
    ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
    const bool bMarkers = GetParam().nMetric >= 1;
    const CPoint ptEdge(rcClient.left + 4, rcClient.CenterPoint().y);
    m_probe.m_onStart = [] {
        CPoint pt;
        ::GetCursorPos(&pt);
        MouseMoveTo(pt + CSize(2, 2));
    };
    bool bDragged = false;
    m_probe.m_onStep = [&](int nStep) {
        if (nStep != 1)
            return;
        bDragged = CExtControlBar::GetDraggedBar() == &m_history;
        CPoint ptDrop = ptEdge;
        if (CExtDynDockMarkerWnd* pLeft =
                bMarkers ? CExtDynDockMarkerWnd::FindMarker(nullptr, CExtDynDockMarkerWnd::POSITION_LEFT, true)
                         : nullptr)
            ptDrop = ScreenRect(*pLeft).CenterPoint();
        MouseMoveTo(ptDrop);
        MouseButton(false);
    };
    MouseMoveTo(ptCaption);
    test_support::Settle();
    MouseButton(true);
    MouseMoveTo(ptCaption + CSize(60, 40));
    EXPECT_TRUE(test_support::PumpUntil([&] { return m_probe.m_nEnds > 0; }, 10000)) << "the drag ended";
    test_support::Settle();
    m_probe.m_onStart = nullptr;
    m_probe.m_onStep = nullptr;
    EXPECT_TRUE(bDragged) << "the caption press started the bar's drag";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_FALSE(m_history.IsFloating());
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, DockBarIdOf(m_history));
    EXPECT_EQ(1u, m_history.GetCircleNo());
}

INSTANTIATE_TEST_SUITE_P(Modes, DragModeTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.pszName);
                         });

// Tracking mode: a drop on the frame's left edge docks the bar into circle
// 1 at the left; the outlines are offered to the frame (drawn and erased in
// pairs, all erased at the end).
TEST_F(DragDockingTest, TrackingDropOnTheLeftEdgeDocksThere)
{
    Setup(0);
    const CRect rcClient = FrameClient();
    const CPoint ptEdge(rcClient.left + 4, rcClient.CenterPoint().y);
    m_pFrame->m_tracked.clear();
    DragHistory(CPoint(ptEdge.x + 200, ptEdge.y), ptEdge);
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, DockBarIdOf(m_history));
    EXPECT_EQ(1u, m_history.GetCircleNo());
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_bids)) << "the other bar stays";
    // Outlines: as many erased as drawn, the last one along the left edge.
    ASSERT_FALSE(m_pFrame->m_tracked.empty());
    int nDrawn = 0, nErased = 0;
    for (const TrackedArea& area : m_pFrame->m_tracked)
    {
        EXPECT_EQ(CExtControlBar::TrackedAreaPaintData::AREA_OUTLINE, area.nKind);
        (area.bErase ? nErased : nDrawn)++;
    }
    EXPECT_EQ(nDrawn, nErased);
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    const TrackedArea& last = m_pFrame->m_tracked.back();
    EXPECT_TRUE(last.bErase);
    EXPECT_EQ(rcClient.left - rcFrame.left, last.rc.left) << "the outline starts at the client area's left edge";
    EXPECT_EQ(rcClient.Height(), last.rc.Height());
}

// Dropping on its own place (kind 13) leaves the bar where it was.
TEST_F(DragDockingTest, TrackingDropOnItsOwnPlaceChangesNothing)
{
    Setup(0);
    CExtDockBar* pDockBar = DockBarOf(m_history);
    const CRect rcBefore = ScreenRect(m_history);
    const CPoint ptInside = rcBefore.CenterPoint();
    DragHistory(ptInside + CSize(0, 10), ptInside);
    EXPECT_EQ(pDockBar, DockBarOf(m_history));
    EXPECT_FALSE(m_history.IsFloating());
    Layout();
    EXPECT_EQ(rcBefore, ScreenRect(m_history));
}

// The drag timer sent as WM_TIMER keeps the target current while the mouse
// rests: it posts a move with the cursor's position (a step of the loop).
TEST_F(DragDockingTest, DragTimerPostsACursorMove)
{
    Setup(0);
    const CRect rcClient = FrameClient();
    bool bSent = false;
    ScriptedDrag(CPoint(rcClient.left + 4, rcClient.CenterPoint().y), [&](int nStep) {
        if (nStep == 1)
        {
            // The mouse rests: the timer's move is the next step.
            m_history.PostMessage(WM_TIMER, ext_drag_docking::kDragTimerId, 0);
            bSent = true;
        }
        else if (nStep == 2)
            MouseButton(false);
    });
    EXPECT_TRUE(bSent);
    EXPECT_GE(m_probe.m_nSteps, 2) << "the timer's move ran a step";
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, DockBarIdOf(m_history));
}

// A target below the dragged bar's minimum size is refused: over a bar too
// small to be split the target floats.
TEST_F(DragDockingTest, TargetBelowTheMinimumSizeFloats)
{
    Setup(0);
    // Make the dragged bar demand more than half of the bids bar.
    CExtControlBar::InternalDraggingState_t state(&m_history);
    const CRect rcBids = ScreenRect(m_bids);
    state.CalcTarget(CPoint(rcBids.left + 5, rcBids.CenterPoint().y), false);
    EXPECT_EQ(CExtControlBar::InternalDraggingState_t::KIND_LEFT_OF, state.m_nKind) << "a wide enough target";
    m_bids.m_sizeDockedV = CSize(20, 400);
    Layout();
    const CRect rcNarrow = ScreenRect(m_bids);
    ASSERT_LT(rcNarrow.Width() / 2, m_history.GetMinWidth() + 8);
    state.CalcTarget(CPoint(rcNarrow.left + 2, rcNarrow.top + 60), false);
    EXPECT_NE(CExtControlBar::InternalDraggingState_t::KIND_LEFT_OF, state.m_nKind);
    state.CalcTarget(CPoint(rcBids.left + 5, rcBids.CenterPoint().y), true);
    EXPECT_EQ(CExtControlBar::InternalDraggingState_t::KIND_FLOAT, state.m_nKind) << "Ctrl: floating";
}

// The bars under the cursor are searched as they lie on the screen: where a
// floating bar covers a docked one, the floating bar is the target (its
// caption band: a tab into it).
TEST_F(DragDockingTest, TheBarOnTopUnderTheCursorIsTheTarget)
{
    Setup(0);
    ASSERT_TRUE(MakeThird());
    const CRect rcHistory = ScreenRect(m_history);
    m_third.FloatControlBar(rcHistory.left - 60, rcHistory.top + 40);
    test_support::Settle();
    ASSERT_TRUE(m_third.IsFloating());
    const CRect rcMini = ScreenRect(*m_third.GetParentFrame());
    const CPoint pt(rcHistory.left + 20, rcMini.top + 10);
    ASSERT_TRUE(rcMini.PtInRect(pt) && rcHistory.PtInRect(pt));
    CExtControlBar::InternalDraggingState_t state(&m_bids);
    state.CalcTarget(pt, false);
    EXPECT_EQ(CExtControlBar::InternalDraggingState_t::KIND_CAPTION_TAB, state.m_nKind);
    EXPECT_EQ(&m_third, state.m_pBarTarget);
    EXPECT_EQ(rcMini, state.m_rcTrack) << "a floating target takes its frame's rectangle";
}

// A bar that asks for a tall place.
class CTallBar : public CExtControlBar
{
public:
    int GetMinHeight() const override { return 250; }
};

// Over a docked bar too small for the dragged bar's minimum sizes, the
// search tries the docked bar again with the minimum sizes capped at 64:
// its upper band docks the dragged bar above it.
TEST_F(DragDockingTest, ADockedBarTooSmallAtFirstIsTriedWithCappedMinimumSizes)
{
    Setup(0);
    CTallBar tall;
    CListBox tallList;
    tall.m_sizeFloated = CSize(240, 320);
    ASSERT_TRUE(MakeBar(tall, tallList, "", 0xE8F2));
    tall.FloatControlBar(60, 60);
    test_support::Settle();
    const CRect rcBids = ScreenRect(m_bids);
    ASSERT_LT(rcBids.Height(), 2 * tall.GetMinHeight()) << "too small for the first search";
    ASSERT_GE(rcBids.Height(), 2 * ext_drag_docking::kEdgeBarMinSizeLimit);
    const CPoint pt(rcBids.CenterPoint().x, rcBids.top + ext_drag_docking::kBarBand + 8);
    CExtControlBar::InternalDraggingState_t state(&tall);
    state.CalcTarget(pt, false);
    EXPECT_EQ(CExtControlBar::InternalDraggingState_t::KIND_ABOVE, state.m_nKind);
    EXPECT_EQ(&m_bids, state.m_pBarTarget);
    EXPECT_EQ(CRect(rcBids.left, rcBids.top, rcBids.right, rcBids.top + rcBids.Height() / 2), state.m_rcTrack);
    tall.DestroyWindow();
}

// A bar laid out live while it is resized.
class CLiveBar : public CExtControlBar
{
public:
    bool IsResizingWithContent() const override { return true; }
};

// An auto-hidden bar laid out live keeps its target while the cursor is
// inside the slider that shows it; outside it the target is computed.
TEST_F(DragDockingTest, AnAutoHiddenLiveBarKeepsItsTargetInsideItsSlider)
{
    Setup(0);
    CLiveBar live;
    CListBox liveList;
    live.m_sizeDockedV = CSize(200, 300);
    ASSERT_TRUE(MakeBar(live, liveList, "", 0xE8F3));
    ASSERT_TRUE(live.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    Layout();
    ASSERT_TRUE(live.AutoHideModeSet(true, true, true));
    Layout();
    auto* pSlider = DYNAMIC_DOWNCAST(CExtDynAutoHideSlider, m_pFrame->GetDlgItem(CExtDynAutoHideSlider::kSliderCtrlId));
    ASSERT_NE(nullptr, pSlider);
    pSlider->SlideBar(&live, true, false);
    ASSERT_EQ(&live, pSlider->GetShownBar());
    const CRect rcSlider = ScreenRect(*pSlider);
    using S = CExtControlBar::InternalDraggingState_t;
    S state(&live);
    state.Reset(false);
    state.m_nKind = S::KIND_STAY;
    state.CalcTarget(rcSlider.CenterPoint(), false);
    EXPECT_EQ(S::KIND_STAY, state.m_nKind) << "inside its slider: kept";
    const CRect rcBids = ScreenRect(m_bids);
    state.CalcTarget(CPoint(rcBids.left + 4, rcBids.CenterPoint().y), false);
    EXPECT_EQ(S::KIND_LEFT_OF, state.m_nKind) << "outside: computed";
    EXPECT_EQ(&m_bids, state.m_pBarTarget);
    pSlider->SlideBar(nullptr, false, false);
}

// The inner edge of the central area docks into the circle inside the
// innermost one that holds bars on that side (bars deeper on other sides
// do not count): a bar at the left in circle 1 and one at the top in circle
// 2 give circle 2 at the left.
TEST_F(DragDockingTest, InnerEdgeDocksInsideTheSidesInnermostCircle)
{
    Setup(0);
    ASSERT_TRUE(MakeThird());
    ASSERT_TRUE(m_third.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    ASSERT_TRUE(m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 2, m_pFrame, true));
    Layout();
    ASSERT_EQ(2u, m_bids.GetCircleNo());
    const CRect rcCentral = ext_drag_docking::GetCentralArea(m_pFrame);
    ASSERT_EQ(ScreenRect(m_third).right, rcCentral.left);
    using S = CExtControlBar::InternalDraggingState_t;
    S state(&m_history);
    state.CalcTarget(CPoint(rcCentral.left + 4, rcCentral.CenterPoint().y), false);
    EXPECT_EQ(S::KIND_INNER_LEFT, state.m_nKind);
    EXPECT_EQ(2, state.m_nCircleNo);
    ASSERT_TRUE(m_history.ApplyDraggingState(&state, true));
    Layout();
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, DockBarIdOf(m_history));
    EXPECT_EQ(2u, m_history.GetCircleNo());
    EXPECT_EQ(ScreenRect(m_third).right, ScreenRect(m_history).left) << "along the left bar of circle 1";
}

// A bar of a tabbed group dragged out: its tab is temporary while the drag
// runs; at the end it is an ordinary tab again, selected unless the drag
// was cancelled.
TEST_F(DragDockingTest, ATabbedBarsTabIsTemporaryWhileItIsDragged)
{
    Setup(0);
    ASSERT_TRUE(m_history.DockControlBarIntoTabbed(&m_bids));
    Layout();
    CExtDynTabControlBar* pTabbed = m_history.GetTabbedContainer();
    ASSERT_NE(nullptr, pTabbed);
    CExtDynTabWnd* pTabs = pTabbed->GetTabWnd();
    const auto TabStyle = [pTabs](CExtControlBar& bar) {
        return pTabs->GetItemAt(pTabs->FindItemByData(reinterpret_cast<LPARAM>(&bar), -1, true, true))->GetItemStyle();
    };
    for (const bool bCancel : {true, false})
    {
        pTabs->SelectBarTab(&m_bids);
        CExtControlBar::InternalDraggingState_t shown(&m_history), candidate(&m_history);
        m_history.OnDragStart(&shown, &candidate);
        EXPECT_NE(0u, TabStyle(m_history) & CExtDynTabWnd::TAB_TEMPORARY);
        EXPECT_EQ(0u, TabStyle(m_bids) & CExtDynTabWnd::TAB_TEMPORARY);
        m_history.OnDragEnd(&shown, &candidate, bCancel);
        EXPECT_FALSE(pTabs->HasTemporaryTabs());
        EXPECT_EQ(bCancel ? &m_bids : &m_history, pTabs->GetBarAt(pTabs->GetSelection(), true)) << bCancel;
    }
}

// Over another group's tab strip the strip shows a preview tab for the
// dragged bar at the tab under the cursor; it moves with the cursor to the
// next tab and is gone when the drag ends. Esc in tracking mode leaves the
// bar where it was (its tab-shaped outlines drawn and erased in pairs); in
// marker mode the drag ends as a drop and the bar takes the previewed tab.
class TabPreviewTest : public DragDockingTest, public ::testing::WithParamInterface<ModeCase>
{};

TEST_P(TabPreviewTest, TheTargetStripPreviewsTheDraggedBar)
{
    const bool bMarkers = GetParam().nMetric == 1;
    Setup(GetParam().nMetric);
    ASSERT_TRUE(MakeThird());
    ASSERT_TRUE(m_third.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    ASSERT_TRUE(m_third.DockControlBarIntoTabbed(&m_bids));
    Layout();
    CExtDynTabControlBar* pGroup = m_bids.GetTabbedContainer();
    ASSERT_NE(nullptr, pGroup);
    ASSERT_EQ(pGroup, m_third.GetTabbedContainer());
    ASSERT_EQ(nullptr, m_history.GetTabbedContainer());
    CExtDynTabWnd* pTabs = pGroup->GetTabWnd();
    ASSERT_EQ(2, pTabs->GetItemCount());
    const auto TabCentre = [pTabs](int nIndex) {
        CRect rc = pTabs->GetItemAt(AfxMin(nIndex, pTabs->GetItemCount() - 1))->GetItemRect();
        pTabs->ClientToScreen(&rc);
        return rc.CenterPoint();
    };
    // What the strip holds at a step: the index of its one temporary tab
    // (-1: none, -2: more than one) and the tab count.
    struct Seen
    {
        int nPreview = -1;
        int nCount = 0;
        bool bHistory = false;
    };
    const auto Look = [pTabs, this] {
        Seen seen;
        seen.nCount = pTabs->GetItemCount();
        for (int i = 0; i < seen.nCount; ++i)
            if ((pTabs->GetItemAt(i)->GetItemStyle() & CExtDynTabWnd::TAB_TEMPORARY) != 0)
            {
                seen.nPreview = seen.nPreview == -1 ? i : -2;
                seen.bHistory = pTabs->GetBarAt(i, false) == &m_history;
            }
        return seen;
    };
    Seen seenFirst, seenSecond;
    CPoint ptTab;
    int nPhase = 0;
    m_pFrame->m_tracked.clear();
    ScriptedDrag(ScreenRect(m_history).CenterPoint() + CSize(-60, 40), [&](int nStep) {
        if (nStep > 12)
            nPhase = 3; // never reached the strip: end the drag
        if (nPhase == 0)
        {
            ptTab = TabCentre(0);
            MouseMoveTo(ptTab);
            nPhase = 1;
        }
        else if (nPhase == 1 && m_history.m_ptLastDragPos == ptTab)
        {
            seenFirst = Look();
            ptTab = TabCentre(2);
            MouseMoveTo(ptTab);
            nPhase = 2;
        }
        else if (nPhase == 2 && m_history.m_ptLastDragPos == ptTab)
        {
            seenSecond = Look();
            nPhase = 3;
        }
        if (nPhase == 3)
        {
            KeyPress(VK_ESCAPE);
            MouseButton(false);
            nPhase = 4;
        }
    });
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_EQ(0, seenFirst.nPreview) << "a preview over the first tab";
    EXPECT_EQ(3, seenFirst.nCount);
    EXPECT_TRUE(seenFirst.bHistory) << "the preview stands for the dragged bar";
    EXPECT_EQ(2, seenSecond.nPreview) << "moved over the last tab, the preview is there alone";
    EXPECT_EQ(3, seenSecond.nCount);
    EXPECT_FALSE(pTabs->HasTemporaryTabs()) << "no preview after the drag";
    if (bMarkers)
    {
        EXPECT_EQ(pGroup, m_history.GetTabbedContainer()) << "marker mode: dropped on the strip";
        ASSERT_EQ(3, pTabs->GetItemCount());
        EXPECT_EQ(&m_history, pTabs->GetBarAt(2, true)) << "at the previewed tab";
    }
    else
    {
        EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history)) << "tracking mode: the bar stays";
        EXPECT_EQ(2, pTabs->GetItemCount());
        int nDrawn = 0, nErased = 0, nTabShapes = 0;
        for (const TrackedArea& area : m_pFrame->m_tracked)
        {
            (area.bErase ? nErased : nDrawn)++;
            nTabShapes += area.nKind == CExtControlBar::TrackedAreaPaintData::AREA_TAB ? 1 : 0;
        }
        EXPECT_EQ(nDrawn, nErased);
        EXPECT_GE(nTabShapes, 4) << "the strip's target drawn and erased as a tab shape, twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TabPreviewTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.pszName);
                         });

// A tab target's outline on the frame, read from the frame's window pixels
// (the half-tone brush inverts every other pixel of what it covers): the
// area's outline one frame border thick, and its caption part, 18 pixels at
// the top (at the bottom with the caption switch), closed by a line that is
// open under a tab 36 pixels wide, 8 pixels and a border from the left.
// Nothing else changes, and drawing it again erases it.
TEST_F(DragDockingTest, TabTargetOutlineIsATabShape)
{
    Setup(0);
    m_pFrame->m_bHandleTracked = false; // the half-tone outline, not the frame's
    const bool bSavedSwitch = CExtControlBar::g_bDragCaptionAtBottom;
    const int cxB = ::GetSystemMetrics(SM_CXFRAME), cyB = ::GetSystemMetrics(SM_CYFRAME);
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    const CRect rcScreen(FrameClient().TopLeft() + CSize(30, 30), CSize(140, 110));
    const CRect rc = rcScreen - rcFrame.TopLeft(); // window coordinates
    const CRect rcWindow(0, 0, rcFrame.Width(), rcFrame.Height());
    CRect rcInside = rc;
    rcInside.DeflateRect(cxB, cyB);
    const int xTab = rc.left + 8 + cxB;
    HDC hDC = ::GetWindowDC(m_pFrame->m_hWnd);
    ASSERT_NE(nullptr, hDC);
    for (const bool bBottom : {false, true})
    {
        SCOPED_TRACE(bBottom ? "caption part at the bottom" : "caption part at the top");
        CExtControlBar::g_bDragCaptionAtBottom = bBottom;
        // The caption part's inside, its closing line and the tab's sides.
        const CRect rcBand = bBottom ? CRect(rcInside.left, rc.bottom - 18, rcInside.right, rcInside.bottom)
                                     : CRect(rcInside.left, rcInside.top, rcInside.right, rc.top + 18);
        const CRect rcLine = bBottom ? CRect(rcBand.left, rcBand.top, rcBand.right, rcBand.top + cyB)
                                     : CRect(rcBand.left, rcBand.bottom - cyB, rcBand.right, rcBand.bottom);
        const CRect rcLeftSide(xTab, rcBand.top, xTab + cxB, rcBand.bottom);
        const CRect rcRightSide(xTab + 36 - cxB, rcBand.top, xTab + 36, rcBand.bottom);
        const CRect rcUnderTab(xTab + cxB, rcLine.top, xTab + 36 - cxB, rcLine.bottom);
        const auto InShape = [&](int x, int y) {
            const CPoint pt(x, y);
            if (rc.PtInRect(pt) && !rcInside.PtInRect(pt))
                return true;
            return (rcLine.PtInRect(pt) && !rcUnderTab.PtInRect(pt)) || rcLeftSide.PtInRect(pt) ||
                   rcRightSide.PtInRect(pt);
        };

        test_support::PumpPending();
        test_support::PixelCapture before, drawn, erased;
        ASSERT_TRUE(before.CaptureDC(hDC, rcWindow));
        CExtControlBar::InternalDraggingState_t state(&m_history);
        state.m_nKind = CExtControlBar::InternalDraggingState_t::KIND_CAPTION_TAB;
        state.m_rcTrack = rcScreen;
        state.SetEmpty(false);
        state.DrawTrackedArea(false);
        ASSERT_TRUE(drawn.CaptureDC(hDC, rcWindow));
        state.DrawTrackedArea(true);
        ASSERT_TRUE(erased.CaptureDC(hDC, rcWindow));

        int nOutside = 0, nErasedWrong = 0;
        for (int y = 0; y < rcWindow.Height(); ++y)
            for (int x = 0; x < rcWindow.Width(); ++x)
            {
                const bool bChanged = drawn.GetPixel(x, y) != before.GetPixel(x, y);
                nOutside += bChanged && !InShape(x, y) ? 1 : 0;
                nErasedWrong += erased.GetPixel(x, y) != before.GetPixel(x, y) ? 1 : 0;
            }
        EXPECT_EQ(0, nOutside) << "pixels changed outside the tab shape";
        EXPECT_EQ(0, nErasedWrong) << "drawn again, the outline is gone";
        // Each stroke of the shape shows: a third or more of its pixels
        // changed.
        const auto Changed = [&](const CRect& r) {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += drawn.GetPixel(x, y) != before.GetPixel(x, y) ? 1 : 0;
            return n;
        };
        const struct
        {
            const char* pszName;
            CRect rc;
        } strokes[] = {
            {"top edge", CRect(rc.left, rc.top, rc.right, rc.top + cyB)},
            {"bottom edge", CRect(rc.left, rc.bottom - cyB, rc.right, rc.bottom)},
            {"left edge", CRect(rc.left, rc.top, rc.left + cxB, rc.bottom)},
            {"right edge", CRect(rc.right - cxB, rc.top, rc.right, rc.bottom)},
            {"caption line before the tab", CRect(rcLine.left, rcLine.top, xTab, rcLine.bottom)},
            {"caption line after the tab", CRect(xTab + 36, rcLine.top, rcLine.right, rcLine.bottom)},
            {"tab's left side", rcLeftSide},
            {"tab's right side", rcRightSide},
        };
        for (const auto& stroke : strokes)
            EXPECT_GE(Changed(stroke.rc) * 3, stroke.rc.Width() * stroke.rc.Height()) << stroke.pszName;
    }
    ::ReleaseDC(m_pFrame->m_hWnd, hDC);
    CExtControlBar::g_bDragCaptionAtBottom = bSavedSwitch;
}

// A quit request during the drag ends it as a cancel and goes on with its
// own exit code.
TEST_F(DragDockingTest, QuitRequestDuringADragCancelsAndGoesOn)
{
    Setup(0);
    const CRect rcClient = FrameClient();
    const CPoint ptFrom = HistoryCaptionPoint();
    MouseMoveTo(ptFrom);
    test_support::Settle();
    m_pFrame->m_nQuitCode = 9;
    MouseButton(true);
    MouseMoveTo(CPoint(rcClient.left + 200, rcClient.CenterPoint().y));
    MouseMoveTo(CPoint(rcClient.left + 4, rcClient.CenterPoint().y));
    bool bQuit = false;
    const DWORD nEnd = ::GetTickCount() + 10000;
    MSG msg;
    while (!bQuit && ::GetTickCount() < nEnd)
    {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::Sleep(5);
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            bQuit = true;
            break;
        }
        ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ASSERT_TRUE(bQuit) << "no quit request came back out of the drag";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history)) << "ended as a cancel";
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(9u, msg.wParam);
    MouseButton(false);
    test_support::Settle();
}

// A docked bar that floats gives its length to a neighbour of its row: the
// next visible one, else the previous one; the row's other bars keep theirs.
struct HandOverCase
{
    int nFloated;  // index in the row
    int nReceiver; // the bar that takes the length
};

class LengthHandOverTest : public DragDockingTest, public ::testing::WithParamInterface<HandOverCase>
{};

TEST_P(LengthHandOverTest, FloatingGivesTheLengthToARowNeighbour)
{
    // The three bars in one row (a column) at the right: docked in rows of
    // their own, then the row ends between them taken out of the bar list.
    CExtControlBar* arrBars[3] = {&m_history, &m_bids, &m_third};
    CListBox* arrLists[3] = {&m_historyList, &m_bidsList, &m_thirdList};
    const UINT arrIds[3] = {ID_HISTORY, ID_BIDS, 0xE8F1};
    for (int i = 0; i < 3; ++i)
    {
        arrBars[i]->m_sizeDockedV = CSize(200, 120 + 20 * i);
        ASSERT_TRUE(MakeBar(*arrBars[i], *arrLists[i], "", arrIds[i]));
    }
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    for (CExtControlBar* pBar : arrBars)
        ASSERT_TRUE(pBar->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, false));
    CPtrArray& arrList = m_history.m_pDockBar->m_arrBars;
    for (INT_PTR i = arrList.GetSize() - 2; i > 1; --i)
        if (arrList[i] == nullptr)
            arrList.RemoveAt(i);
    Layout();
    std::vector<CExtControlBar*> arrFound;
    m_history.GetRowExtBars(arrFound, true);
    ASSERT_EQ(3u, arrFound.size()) << "one row of three";
    CExtControlBar* arrRow[3] = {arrFound[0], arrFound[1], arrFound[2]};
    LONG arrBefore[3] = {};
    for (int i = 0; i < 3; ++i)
        arrBefore[i] = arrRow[i]->m_sizeDockedV.cy;
    CExtControlBar* pFloated = arrRow[GetParam().nFloated];
    CExtControlBar::InternalDraggingState_t state(pFloated);
    state.Reset(false);
    state.m_nKind = CExtControlBar::InternalDraggingState_t::KIND_FLOAT;
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    state.m_rcTrack = CRect(CPoint(200, 200) + rcFrame.TopLeft(), CSize(200, 150));
    ASSERT_TRUE(pFloated->ApplyDraggingState(&state, true));
    EXPECT_TRUE(pFloated->IsFloating());
    EXPECT_EQ(CPoint(200, 200), pFloated->m_pDockContext->m_ptMRUFloatPos);
    for (int i = 0; i < 3; ++i)
    {
        if (i == GetParam().nFloated)
            continue;
        const LONG nExpected = arrBefore[i] + (i == GetParam().nReceiver ? arrBefore[GetParam().nFloated] : 0);
        EXPECT_EQ(nExpected, arrRow[i]->m_sizeDockedV.cy) << "bar " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LengthHandOverTest,
                         ::testing::Values(HandOverCase{0, 1}, HandOverCase{1, 2}, HandOverCase{2, 1}));

// Marker mode: the bar floats under the cursor as the drag starts, the four
// frame markers appear, and a drop on the left one docks the bar at the
// left in circle 1.
TEST_F(DragDockingTest, MarkerDropOnTheLeftFrameMarker)
{
    Setup(1);
    const CRect rcClient = FrameClient();
    int nFrameMarkers = -1;
    bool bFloatingDuringDrag = false;
    ScriptedDrag(rcClient.CenterPoint(), [&](int nStep) {
        if (nStep != 1)
            return;
        nFrameMarkers = static_cast<int>(CExtDynDockMarkerWnd::FrameGroup().GetSize());
        bFloatingDuringDrag = m_history.IsFloating();
        CExtDynDockMarkerWnd* pLeft =
            CExtDynDockMarkerWnd::FindMarker(nullptr, CExtDynDockMarkerWnd::POSITION_LEFT, true);
        if (pLeft != nullptr)
        {
            CRect rc;
            pLeft->GetWindowRect(&rc);
            MouseMoveTo(rc.CenterPoint());
        }
        MouseButton(false);
    });
    EXPECT_EQ(4, nFrameMarkers);
    EXPECT_TRUE(bFloatingDuringDrag) << "marker mode floats the bar at once";
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, DockBarIdOf(m_history));
    EXPECT_EQ(1u, m_history.GetCircleNo());
    EXPECT_EQ(nullptr, CExtDynDockMarkerWnd::GetOwnerWindow(false)) << "the markers are gone";
}

// Marker mode: over the bids bar its compass appears; a drop on the
// compass's top arrow docks the history bar above the bids bar (the two
// share a container), on the centre as a tab. The bids bar is docked, or
// floats in its mini frame (the compass is found there first).
struct CompassCase
{
    int nPosition;
    bool bFloatingTarget;
};

class MarkerCompassTest : public DragDockingTest, public ::testing::WithParamInterface<CompassCase>
{};

TEST_P(MarkerCompassTest, DropOnTheCompassOfABar)
{
    const int nPosition = GetParam().nPosition;
    Setup(1);
    if (GetParam().bFloatingTarget)
    {
        const CRect rcClient = FrameClient();
        // Away from the centre of the frame, where the central area's
        // compass stands.
        m_bids.m_sizeFloated = CSize(220, 220);
        m_bids.FloatControlBar(rcClient.left + 20, rcClient.top + 20);
        test_support::Settle();
        ASSERT_TRUE(m_bids.IsFloating());
    }
    bool bFound = false;
    HWND hAreaTarget = nullptr;
    const CPoint ptBids = ScreenRect(m_bids).CenterPoint();
    ScriptedDrag(ptBids + CSize(0, 40), [&](int nStep) {
        // A docked bids bar took the history bar's place when that one
        // floated: over it at step 1, its compass is there at step 2.
        if (nStep == 1)
        {
            MouseMoveTo(ScreenRect(m_bids).CenterPoint() + CSize(0, 40));
            return;
        }
        if (nStep != 2)
            return;
        hAreaTarget = CExtDynDockMarkerWnd::GetAreaTarget();
        CExtDynDockMarkerWnd* pMarker = CExtDynDockMarkerWnd::FindMarker(m_bids.m_hWnd, nPosition, false);
        bFound = pMarker != nullptr;
        if (pMarker != nullptr)
        {
            CRect rc;
            pMarker->GetWindowRect(&rc);
            MouseMoveTo(rc.CenterPoint());
        }
        MouseButton(false);
    });
    EXPECT_EQ(m_bids.m_hWnd, hAreaTarget);
    ASSERT_TRUE(bFound);
    CFrameWnd* pShared = m_bids.GetParentFrame();
    EXPECT_EQ(pShared, m_history.GetParentFrame()) << "the two share a frame";
    EXPECT_EQ(GetParam().bFloatingTarget, pShared != m_pFrame) << "the bids bar's mini frame, or the main frame";
    if (nPosition == CExtDynDockMarkerWnd::POSITION_CENTRE)
        EXPECT_NE(nullptr, m_history.GetTabbedContainer());
    else
    {
        EXPECT_NE(nullptr, m_history.GetDynContainer());
        EXPECT_LT(ScreenRect(m_history).top, ScreenRect(m_bids).top) << "above the bids bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, MarkerCompassTest,
                         ::testing::Values(CompassCase{CExtDynDockMarkerWnd::POSITION_TOP, false},
                                           CompassCase{CExtDynDockMarkerWnd::POSITION_CENTRE, false},
                                           CompassCase{CExtDynDockMarkerWnd::POSITION_TOP, true},
                                           CompassCase{CExtDynDockMarkerWnd::POSITION_CENTRE, true}));

// Marker mode: each arrow of the frame markers and of the central area's
// cross previews the rectangle the drop gives the bar (as deep as the bar's
// docked extent, not its floated size), and no other bar
// changes size unless the preview covers it. The bids bar is docked at the
// right and the history bar dragged from above it.
struct PreviewCase
{
    bool bOuter;
    int nPosition;
};

class MarkerPreviewTest : public DragDockingTest, public ::testing::WithParamInterface<PreviewCase>
{};

TEST_P(MarkerPreviewTest, ThePreviewIsWhereTheBarLands)
{
    const PreviewCase c = GetParam();
    Setup(1);
    // Floated larger than its docked extents (the bar floats while the
    // markers show): the preview is still as deep as the drop.
    m_history.m_sizeDockedH.cy = 150;
    m_history.m_sizeDockedV.cx = 150;
    m_history.m_sizeFloated = CSize(260, 240);
    CRect rcPreview(0, 0, 0, 0);
    CRect rcBidsDuringDrag(0, 0, 0, 0);
    bool bFound = false;
    const CPoint ptCentre = FrameClient().CenterPoint();
    ScriptedDrag(ptCentre, [&](int nStep) {
        // Step 1: over the central area (its cross appears); step 2: the
        // marker's preview, then the drop on it.
        if (nStep == 1)
        {
            MouseMoveTo(ptCentre + CSize(3, 3));
            return;
        }
        if (nStep != 2)
            return;
        CExtDynDockMarkerWnd* pMarker = CExtDynDockMarkerWnd::FindMarker(
            c.bOuter ? nullptr : CExtDynDockMarkerWnd::GetAreaTarget(), c.nPosition, c.bOuter);
        bFound = pMarker != nullptr;
        if (pMarker != nullptr)
        {
            rcPreview = pMarker->CalcHighlightRect();
            rcBidsDuringDrag = ScreenRect(m_bids);
            CRect rc;
            pMarker->GetWindowRect(&rc);
            MouseMoveTo(rc.CenterPoint());
        }
        MouseButton(false);
    });
    ASSERT_TRUE(bFound);
    Layout();
    ASSERT_FALSE(m_history.IsFloating());
    const auto Text = [](const CRect& rc) {
        return testing::PrintToString(std::vector<LONG>{rc.left, rc.top, rc.right, rc.bottom});
    };
    EXPECT_EQ(Text(rcPreview), Text(ScreenRect(m_history))) << "the preview is where the bar lands";
    // The bids bar keeps its size, unless the preview covers part of it.
    CRect rcCommon;
    if (!rcCommon.IntersectRect(&rcPreview, &rcBidsDuringDrag))
    {
        EXPECT_EQ(Text(rcBidsDuringDrag), Text(ScreenRect(m_bids))) << "a bar the user did not move";
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerPreviewTest,
                         ::testing::Values(PreviewCase{true, CExtDynDockMarkerWnd::POSITION_TOP},
                                           PreviewCase{true, CExtDynDockMarkerWnd::POSITION_BOTTOM},
                                           PreviewCase{true, CExtDynDockMarkerWnd::POSITION_LEFT},
                                           PreviewCase{true, CExtDynDockMarkerWnd::POSITION_RIGHT},
                                           PreviewCase{false, CExtDynDockMarkerWnd::POSITION_TOP},
                                           PreviewCase{false, CExtDynDockMarkerWnd::POSITION_BOTTOM},
                                           PreviewCase{false, CExtDynDockMarkerWnd::POSITION_LEFT},
                                           PreviewCase{false, CExtDynDockMarkerWnd::POSITION_RIGHT}));

} // namespace
