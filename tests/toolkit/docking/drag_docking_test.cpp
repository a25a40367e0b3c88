// Drag docking driven by real mouse and keyboard input, in tracking mode
// (outlines, docking-metric override 0) and in marker mode (override 1):
// a plain click, drops on a frame edge, the bar's own place, Ctrl, Esc, the
// outlines offered to the frame, the drag timer sent as WM_TIMER, a quit
// request during a drag, and drops on the frame markers.
#include "docking_test_support.h"

#include "toolkit/docking/drag_docking.h"
#include "toolkit/docking/dyn_dock_marker_wnd.h"
#include "toolkit/docking/mini_dock_frame_wnd.h"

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
        test_support::PumpFor(30);
        MouseButton(true);
        MouseMoveTo(ptMid);
        MouseMoveTo(ptTo);
        if (bRelease)
            MouseButton(false);
        test_support::PumpFor(150);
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
        test_support::PumpFor(30);
        MouseButton(true);
        MouseMoveTo(ptTo);
        test_support::PumpFor(300);
        m_probe.m_onStart = nullptr;
        m_probe.m_onStep = nullptr;
    }

    CProbeBar m_probe;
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
    test_support::PumpFor(30);
    MouseButton(true);
    MouseButton(false);
    test_support::PumpFor(100);
    EXPECT_EQ(0, m_probe.m_nStarts) << "no drag started";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_FALSE(m_history.m_bDragPending);
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history));
    EXPECT_TRUE(::GetFocus() == m_history.m_hWnd || ::IsChild(m_history.m_hWnd, ::GetFocus()));
    EXPECT_NE(m_history.m_hWnd, ::GetCapture());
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
    ScriptedDrag(ptEdge + CSize(200, 0), [&](int nStep) {
        if (nStep == 1)
        {
            ::SendInput(1, &in, sizeof in);
            MouseMoveTo(ptEdge);
        }
        else if (nStep == 2)
            MouseButton(false);
    });
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof in);
    test_support::PumpFor(50);
    EXPECT_TRUE(m_history.IsFloating()) << "over the left edge, with Ctrl";
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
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

// A quit request during the drag ends it as a cancel and goes on with its
// own exit code.
TEST_F(DragDockingTest, QuitRequestDuringADragCancelsAndGoesOn)
{
    Setup(0);
    const CRect rcClient = FrameClient();
    const CPoint ptFrom = HistoryCaptionPoint();
    MouseMoveTo(ptFrom);
    test_support::PumpFor(30);
    m_pFrame->m_nQuitCode = 9;
    MouseButton(true);
    MouseMoveTo(CPoint(rcClient.left + 200, rcClient.CenterPoint().y));
    MouseMoveTo(CPoint(rcClient.left + 4, rcClient.CenterPoint().y));
    bool bQuit = false;
    const DWORD nEnd = ::GetTickCount() + 2000;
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
    ASSERT_TRUE(bQuit);
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, DockBarIdOf(m_history)) << "ended as a cancel";
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(9u, msg.wParam);
    MouseButton(false);
    test_support::PumpFor(50);
}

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
// share a container), on the centre as a tab.
class MarkerCompassTest : public DragDockingTest, public ::testing::WithParamInterface<int>
{};

TEST_P(MarkerCompassTest, DropOnTheCompassOfABar)
{
    const int nPosition = GetParam();
    Setup(1);
    bool bFound = false;
    HWND hAreaTarget = nullptr;
    const CPoint ptBids = ScreenRect(m_bids).CenterPoint();
    ScriptedDrag(ptBids + CSize(0, 40), [&](int nStep) {
        // The bids bar took the history bar's place when that one floated:
        // over it at step 1, its compass is there at step 2.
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
    EXPECT_FALSE(m_history.IsFloating());
    if (nPosition == CExtDynDockMarkerWnd::POSITION_CENTRE)
        EXPECT_NE(nullptr, m_history.GetTabbedContainer());
    else
    {
        EXPECT_NE(nullptr, m_history.GetDynContainer());
        EXPECT_LT(ScreenRect(m_history).top, ScreenRect(m_bids).top) << "above the bids bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, MarkerCompassTest,
                         ::testing::Values(CExtDynDockMarkerWnd::POSITION_TOP, CExtDynDockMarkerWnd::POSITION_CENTRE));

} // namespace
