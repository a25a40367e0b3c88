// Dock markers and highlight windows: the marker-kind table, the opacity of
// the layered windows (read back with GetLayeredWindowAttributes), fading
// driven by sent WM_TIMER 88, no fading at 8 bits per pixel or marker style
// 1, a marker destroyed at the end of its fade, and frame markers without
// the whole set giving no highlight.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/menu/shadow_ctrl.h"
#include "toolkit/theme/core/paint_dock_markers.h"
#include "toolkit/theme/core/screen_depth.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace docking_test;

namespace {

// The base theme with distinct marker opacities.
class CAlphaTheme : public CExtPaintManager
{
public:
    BYTE GetDockMarkerAlpha(bool bHover, CWnd*, LPARAM) override { return bHover ? 230 : 100; }
};

class DockMarkerTest : public DockingFixture
{
protected:
    void SetUp() override
    {
        DockingFixture::SetUp();
        m_pSavedTheme = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
        g_PaintManager.SetPaintManager(new CAlphaTheme);
        m_nSavedMetric = CExtControlBar::g_nDockingMetricOverride;
        DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    }
    void TearDown() override
    {
        CExtDynDockMarkerWnd::DestroyAllMarkers();
        SetThemeScreenBitsPerPixelOverride(0);
        CExtControlBar::g_nDockingMetricOverride = m_nSavedMetric;
        InstallTheme(m_pSavedTheme);
        DockingFixture::TearDown();
    }
    // A 20 x 20 marker through the theme's marker-window services, put into
    // a group.
    CExtDynDockMarkerWnd* MakeMarker(CWnd* pTarget, int nPosition, CPoint ptAt, bool bFrameGroup)
    {
        CExtBitmap bmpNormal, bmpHot, bmpOuter;
        bmpNormal.CreateFilled(RGB(0, 0, 200), CSize(20, 20));
        bmpHot.CreateFilled(RGB(0, 200, 0), CSize(20, 20));
        CWnd* pWnd = CExtServices::Get<CExtDockMarkerWindowServices>().CreateMarkerWindow(
            pTarget, nullptr, nPosition, bmpNormal, bmpHot, nullptr, CRect(ptAt, CSize(20, 20)), bmpOuter, 0, 0,
            bFrameGroup);
        auto* pMarker = DYNAMIC_DOWNCAST(CExtDynDockMarkerWnd, pWnd);
        if (pMarker != nullptr)
            (bFrameGroup ? CExtDynDockMarkerWnd::FrameGroup() : CExtDynDockMarkerWnd::AreaGroup()).Add(pMarker);
        return pMarker;
    }
    static BYTE AlphaOf(HWND hWnd)
    {
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        COLORREF clrKey = 0;
        if (!::GetLayeredWindowAttributes(hWnd, &clrKey, &nAlpha, &dwFlags))
            return 0;
        return nAlpha;
    }

    CRuntimeClass* m_pSavedTheme = nullptr;
    int m_nSavedMetric = -1;
};

// The target kinds: arrows 22+p over a bar, 18+p over another window, 14+p
// without target; the centre 26 only over a bar; other positions nothing.
TEST_F(DockMarkerTest, DockKindTable)
{
    struct Case
    {
        int nPosition;
        int nTarget; // 0 none, 1 a bar, 2 another window
        int nKind;
    };
    const Case kCases[] = {
        {0, 0, 14}, {1, 0, 15}, {2, 0, 16}, {3, 0, 17}, {0, 2, 18}, {3, 2, 21}, {0, 1, 22},
        {1, 1, 23}, {2, 1, 24}, {3, 1, 25}, {8, 1, 26}, {8, 2, 0},  {8, 0, 0},  {4, 1, 0},
    };
    for (const Case& c : kCases)
    {
        const HWND hTarget = c.nTarget == 0 ? nullptr : c.nTarget == 1 ? m_bids.m_hWnd : m_hFrame;
        EXPECT_EQ(c.nKind, CExtDynDockMarkerWnd::DockKindOf(c.nPosition, hTarget))
            << "position " << c.nPosition << " target " << c.nTarget;
    }
    EXPECT_TRUE(CExtDynDockMarkerWnd::IsDockKindPosition(8));
    EXPECT_FALSE(CExtDynDockMarkerWnd::IsDockKindPosition(4));
}

// The marker starts fully opaque, shows with the theme's opacity and takes
// the hot opacity with its highlight window over the upper half of the bar.
TEST_F(DockMarkerTest, OpacityFollowsTheHotState)
{
    CExtControlBar::g_nDockingMetricOverride = 1;
    CExtDynDockMarkerWnd* pMarker = MakeMarker(&m_bids, CExtDynDockMarkerWnd::POSITION_TOP, CPoint(5, 5), false);
    ASSERT_NE(nullptr, pMarker);
    EXPECT_TRUE(pMarker->GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(pMarker->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(255, AlphaOf(pMarker->m_hWnd));
    pMarker->Show(true, true);
    EXPECT_TRUE(pMarker->IsWindowVisible()) << "style 1: no fade";
    EXPECT_EQ(100, AlphaOf(pMarker->m_hWnd));
    ASSERT_TRUE(pMarker->SetHot(true));
    EXPECT_EQ(230, AlphaOf(pMarker->m_hWnd));
    ASSERT_NE(nullptr, pMarker->m_pHighlight);
    CRect rcBids = ScreenRect(m_bids);
    CRect rcHighlight;
    pMarker->m_pHighlight->GetWindowRect(&rcHighlight);
    EXPECT_EQ(CRect(rcBids.left, rcBids.top, rcBids.right, rcBids.top + rcBids.Height() / 2), rcHighlight);
    const HWND hHighlight = pMarker->m_pHighlight->m_hWnd;
    pMarker->SetHot(false);
    EXPECT_FALSE(::IsWindow(hHighlight));
    EXPECT_EQ(100, AlphaOf(pMarker->m_hWnd));
}

// The centre marker's highlight is shaped as the drag outline over a tab
// target: the tab stands in the caption band, at the top, or at the bottom
// with the caption switch.
TEST_F(DockMarkerTest, CentreHighlightStandsItsTabInTheCaptionBand)
{
    CExtControlBar::g_nDockingMetricOverride = 1;
    const bool bSavedSwitch = CExtControlBar::g_bDragCaptionAtBottom;
    for (const bool bBottom : {false, true})
    {
        SCOPED_TRACE(bBottom ? "caption at the bottom" : "caption at the top");
        CExtControlBar::g_bDragCaptionAtBottom = bBottom;
        CExtDynDockMarkerWnd* pMarker = MakeMarker(&m_bids, CExtDynDockMarkerWnd::POSITION_CENTRE, CPoint(5, 5), false);
        ASSERT_NE(nullptr, pMarker);
        pMarker->Show(true, true);
        ASSERT_TRUE(pMarker->SetHot(true));
        ASSERT_NE(nullptr, pMarker->m_pHighlight);
        const CExtDynDockHighlightWnd& highlight = *pMarker->m_pHighlight;
        ASSERT_TRUE(highlight.m_bShaped);
        CRect rcWnd;
        highlight.GetClientRect(&rcWnd);
        const int nBand = std::min(18, rcWnd.Height() / 2);
        EXPECT_EQ(bBottom ? rcWnd.bottom : nBand, highlight.m_rcTab.bottom);
        EXPECT_EQ(bBottom ? rcWnd.bottom - nBand : 0, highlight.m_rcTab.top);
        EXPECT_EQ(bBottom ? 0 : nBand, highlight.m_rcOuter.top);
        EXPECT_EQ(bBottom ? rcWnd.bottom - nBand : rcWnd.bottom, highlight.m_rcOuter.bottom);
        EXPECT_EQ(8, highlight.m_rcTab.left);
        CExtDynDockMarkerWnd::DestroyAllMarkers();
    }
    CExtControlBar::g_bDragCaptionAtBottom = bSavedSwitch;
}

// Fading in by sent timer ticks of 25 percent; none at 8 bits per pixel or
// with marker style 1.
TEST_F(DockMarkerTest, FadingAndItsConditions)
{
    struct Case
    {
        const char* pszName;
        int nMetric;
        int nBitsPerPixel;
        bool bFades;
    };
    const Case kCases[] = {{"style 2", 2, 32, true}, {"8 bits per pixel", 2, 8, false}, {"style 1", 1, 32, false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        CExtControlBar::g_nDockingMetricOverride = c.nMetric;
        SetThemeScreenBitsPerPixelOverride(c.nBitsPerPixel);
        EXPECT_EQ(c.bFades, CExtDynDockMarkerWnd::CanFade());
        CExtDynDockMarkerWnd* pMarker = MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_LEFT, CPoint(5, 5), true);
        ASSERT_NE(nullptr, pMarker);
        pMarker->Show(true, true);
        EXPECT_TRUE(pMarker->IsWindowVisible());
        if (c.bFades)
        {
            EXPECT_EQ(0, pMarker->GetFadeLevel());
            EXPECT_EQ(0, AlphaOf(pMarker->m_hWnd));
            for (int i = 1; i <= 4; ++i)
            {
                pMarker->SendMessage(WM_TIMER, CExtDynDockMarkerWnd::kFadeTimerId, 0);
                EXPECT_EQ(25 * i, pMarker->GetFadeLevel());
                EXPECT_EQ(25 * i * 100 / 100, AlphaOf(pMarker->m_hWnd));
            }
            EXPECT_EQ(0, pMarker->GetFadeFlags() & CExtDynDockMarkerWnd::FADE_RUNNING);
        }
        else
        {
            EXPECT_EQ(100, pMarker->GetFadeLevel());
            EXPECT_EQ(100, AlphaOf(pMarker->m_hWnd));
        }
        CExtDynDockMarkerWnd::DestroyAllMarkers();
    }
}

// A group change while a marker fades out: the marker is destroyed only when
// its fade ends.
TEST_F(DockMarkerTest, GroupChangeWhileFadingDestroysAtTheEnd)
{
    CExtControlBar::g_nDockingMetricOverride = 2;
    SetThemeScreenBitsPerPixelOverride(32);
    CExtDynDockMarkerWnd* pMarker = MakeMarker(&m_bids, CExtDynDockMarkerWnd::POSITION_RIGHT, CPoint(5, 5), false);
    ASSERT_NE(nullptr, pMarker);
    pMarker->Show(true, false);
    const HWND hMarker = pMarker->m_hWnd;
    CExtDynDockMarkerWnd::DestroyWindowArray(CExtDynDockMarkerWnd::AreaGroup(), true);
    EXPECT_EQ(0, CExtDynDockMarkerWnd::AreaGroup().GetSize());
    ASSERT_TRUE(::IsWindow(hMarker)) << "still fading";
    int nTicks = 0;
    while (::IsWindow(hMarker) && nTicks < 10)
    {
        ::SendMessage(hMarker, WM_TIMER, CExtDynDockMarkerWnd::kFadeTimerId, 0);
        ++nTicks;
    }
    EXPECT_FALSE(::IsWindow(hMarker));
    EXPECT_EQ(4, nTicks) << "100 down to 0 by 25";
}

// Frame markers highlight a band along the frame side only when all four
// exist.
TEST_F(DockMarkerTest, FrameMarkersNeedAllFourForAHighlight)
{
    CExtControlBar::g_nDockingMetricOverride = 1;
    CExtDynDockMarkerWnd* pTop = MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_TOP, CPoint(300, 100), true);
    ASSERT_NE(nullptr, pTop);
    pTop->Show(true, false);
    EXPECT_TRUE(pTop->CalcHighlightRect().IsRectEmpty());
    EXPECT_FALSE(pTop->SetHot(true));
    EXPECT_EQ(nullptr, pTop->m_pHighlight);
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_BOTTOM, CPoint(300, 400), true));
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_LEFT, CPoint(100, 250), true));
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_RIGHT, CPoint(500, 250), true));
    const CRect rc = pTop->CalcHighlightRect();
    // The base theme's margins are 5 (drawing variant other than 1).
    RECT rcMargins = {};
    g_PaintManager.CurrentPaintManager()->GetDockHighlightMargins(rcMargins);
    EXPECT_EQ(100 - rcMargins.left, rc.left);
    EXPECT_EQ(100 - rcMargins.top, rc.top);
    EXPECT_EQ(520 + rcMargins.right, rc.right);
    EXPECT_EQ(30, rc.Height()) << "no bar is dragged: the band is 30 high";
    EXPECT_TRUE(pTop->SetHot(true));
    // The highlight lies below every marker: the top marker stands inside
    // its band and stays visible.
    ASSERT_NE(nullptr, pTop->m_pHighlight);
    std::vector<HWND> arrZOrder;
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        arrZOrder.push_back(hWnd);
    const auto ZIndexOf = [&arrZOrder](HWND hWnd) {
        return std::find(arrZOrder.begin(), arrZOrder.end(), hWnd) - arrZOrder.begin();
    };
    const auto nHighlight = ZIndexOf(pTop->m_pHighlight->m_hWnd);
    for (INT_PTR i = 0; i < CExtDynDockMarkerWnd::FrameGroup().GetSize(); ++i)
        EXPECT_LT(ZIndexOf(static_cast<CExtDynDockMarkerWnd*>(CExtDynDockMarkerWnd::FrameGroup()[i])->m_hWnd),
                  nHighlight)
            << i;
}

// The hot frame marker stays visible over its highlight, read from the
// screen; on a display that does not blend layered windows (no composition)
// the highlight is a frame along the band's edges (not layered) that leaves
// the inside of the band, and the marker there, as they were.
TEST_F(DockMarkerTest, HotHighlightLeavesTheMarkerAndTheAreaInsideVisible)
{
    CExtControlBar::g_nDockingMetricOverride = 1;
    CExtDynDockMarkerWnd* pTop = MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_TOP, CPoint(300, 100), true);
    ASSERT_NE(nullptr, pTop);
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_BOTTOM, CPoint(300, 400), true));
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_LEFT, CPoint(100, 250), true));
    ASSERT_NE(nullptr, MakeMarker(nullptr, CExtDynDockMarkerWnd::POSITION_RIGHT, CPoint(500, 250), true));
    pTop->Show(true, false);
    const CRect rcBand = pTop->CalcHighlightRect();
    ASSERT_FALSE(rcBand.IsRectEmpty());
    const CPoint ptMarker(310, 110);
    const CPoint ptInside(rcBand.left + 40, rcBand.CenterPoint().y);
    ASSERT_TRUE(rcBand.PtInRect(ptMarker));
    HDC hScreen = ::GetDC(nullptr);
    const auto isNear = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 24 && std::abs(GetGValue(a) - GetGValue(b)) <= 24 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 24;
    };
    // The marker's normal picture is blue, its hot one green.
    test_support::PumpUntil([&] { return isNear(::GetPixel(hScreen, ptMarker.x, ptMarker.y), RGB(0, 0, 200)); }, 5000);
    const COLORREF clrInsideBefore = ::GetPixel(hScreen, ptInside.x, ptInside.y);
    ASSERT_TRUE(pTop->SetHot(true));
    ASSERT_NE(nullptr, pTop->m_pHighlight);
    const bool bBlends = CExtShadowCtrl::DisplayBlendsLayeredWindows();
    EXPECT_EQ(!bBlends, pTop->m_pHighlight->m_bOutline);
    EXPECT_EQ(!bBlends, (pTop->m_pHighlight->GetExStyle() & WS_EX_LAYERED) == 0);
    // The marker's picture, normal or hot, rather than the highlight's.
    const auto markerShown = [&] {
        const COLORREF clr = ::GetPixel(hScreen, ptMarker.x, ptMarker.y);
        return isNear(clr, RGB(0, 0, 200)) || isNear(clr, RGB(0, 200, 0));
    };
    // Once the highlight has painted itself.
    const HWND hHighlight = pTop->m_pHighlight->m_hWnd;
    test_support::PumpUntil([&] { return !::GetUpdateRect(hHighlight, nullptr, FALSE) && markerShown(); }, 5000);
    EXPECT_TRUE(markerShown()) << "the hot marker is covered: " << std::hex
                               << ::GetPixel(hScreen, ptMarker.x, ptMarker.y);
    if (!bBlends)
    {
        EXPECT_EQ(clrInsideBefore, ::GetPixel(hScreen, ptInside.x, ptInside.y)) << "the inside of the band";
    }
    ::ReleaseDC(nullptr, hScreen);
}

} // namespace
