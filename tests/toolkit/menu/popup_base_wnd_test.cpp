// CExtPopupBaseWnd: opening and closing with and without animation (frames
// counted through the test's timer and clock), the choice of the animation
// type, the frames the animation types compose at known pixels, printing
// during the animation, and the popup's window messages.
#include <gtest/gtest.h>

#include "popup_test_support.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

namespace {

using popup_test::DibTarget;
using popup_test::FakeClock;
using popup_test::PopupSwitches;
using popup_test::TestPopup;

const CRect kPopupRect(120, 100, 280, 220);

// One tick of the animation timer, 30 ms later.
void Tick(FakeClock& clock, CWnd& wnd)
{
    clock.m_nNow += 30;
    wnd.SendMessage(WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
}

TEST(PopupBaseWnd, OpensAndClosesWithoutAnimation)
{
    PopupSwitches switches;
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = CExtPopupBaseWnd::__AT_NONE;
    TestPopup popup;
    ASSERT_TRUE(popup.Open(kPopupRect));
    EXPECT_TRUE(popup.IsAnimationFinished());
    EXPECT_EQ(0, clock.m_nSetCount) << "no animation timer";
    EXPECT_TRUE(::IsWindowVisible(popup.m_hWnd));
    EXPECT_NE(popup.m_hWnd, ::GetActiveWindow()) << "not activated";
    EXPECT_GE(popup.m_nFinalPaints, 1);
    EXPECT_TRUE(popup.m_frames.empty()) << "painted directly";

    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(popup.m_hWnd));
    EXPECT_EQ(RGB(200, 0, 0), capture.GetPixel(80, 60));

    const HWND hWnd = popup.m_hWnd;
    EXPECT_TRUE(popup.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_TRUE(popup.DestroyWindow()) << "no window: nothing to do";
}

// The Luna-Blue theme and the client's default animation (Fade): five
// frames at 20 ... 100 percent, the sixth tick ends the animation.
TEST(PopupBaseWnd, FadesInFiveFramesUnderLunaBlue)
{
    PopupSwitches switches;
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = CExtPopupBaseWnd::__AT_FADE;
    TestPopup popup;
    EXPECT_EQ(CExtPopupBaseWnd::__AT_FADE, popup.GetAnimationType());
    ASSERT_TRUE(popup.Open(kPopupRect));
    EXPECT_FALSE(popup.IsAnimationFinished());
    EXPECT_TRUE(clock.m_bRunning);
    EXPECT_EQ(CExtPopupBaseWnd::ID_TIMER_ANIMATION, clock.m_nTimerId);
    EXPECT_EQ(30u, clock.m_nElapse);
    popup.m_frames.clear();

    int nTicks = 0;
    while (!popup.IsAnimationFinished() && nTicks < 20)
    {
        Tick(clock, popup);
        ++nTicks;
    }
    EXPECT_EQ(6, nTicks);
    EXPECT_EQ((std::vector<int>{20, 40, 60, 80, 100}), popup.m_frames);
    EXPECT_EQ(1, popup.m_nFinished);
    EXPECT_FALSE(clock.m_bRunning) << "the timer was killed";
    EXPECT_EQ(nullptr, popup.Finished()) << "the images were released";
    EXPECT_EQ(CExtPopupBaseWnd::__AT_FADE, popup.GetAnimationType()) << "back to the default type";

    // A late clock does not skip frames; after the end ticks change nothing.
    Tick(clock, popup);
    EXPECT_EQ(1, popup.m_nFinished);

    // From now on the popup paints itself.
    const int nFinal = popup.m_nFinalPaints;
    popup.Invalidate(FALSE);
    popup.UpdateWindow();
    EXPECT_EQ(nFinal + 1, popup.m_nFinalPaints);
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(popup.m_hWnd));
    EXPECT_EQ(RGB(200, 0, 0), capture.GetPixel(10, 10));
    popup.DestroyWindow();
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST(PopupBaseWnd, AnimationTypeIsValidatedWhenPrepared)
{
    PopupSwitches switches;
    TestPopup popup;
    struct Case
    {
        int nType;
        int nExpected;
        bool bFinished;
    };
    const Case cases[] = {
        {-3, 0, true}, {11, 0, true}, {0, 0, true}, {-1, -1, false}, {-2, -2, false}, {4, 4, false}, {10, 10, false},
    };
    for (const Case& c : cases)
    {
        popup.SetAnimationType(c.nType);
        popup.PrepareAnimation();
        EXPECT_EQ(c.nExpected, popup.GetAnimationType()) << c.nType;
        EXPECT_EQ(c.bFinished, popup.IsAnimationFinished()) << c.nType;
    }
    for (int i = 0; i < 200; ++i)
    {
        popup.SetAnimationType(CExtPopupBaseWnd::__AT_RANDOM);
        popup.PrepareAnimation();
        EXPECT_GE(popup.GetAnimationType(), CExtPopupBaseWnd::__AT_ROLL);
        EXPECT_LE(popup.GetAnimationType(), CExtPopupBaseWnd::__AT_HOLES);
    }
    // On a display of 8 bits only the internal types animate.
    CExtPopupBaseWnd::g_nScreenBitsPerPixelOverride = 8;
    for (int nType : {4, 7, 10})
    {
        popup.SetAnimationType(nType);
        popup.PrepareAnimation();
        EXPECT_EQ(0, popup.GetAnimationType());
        EXPECT_TRUE(popup.IsAnimationFinished());
    }
    popup.SetAnimationType(-1);
    popup.PrepareAnimation();
    EXPECT_EQ(-1, popup.GetAnimationType());

    EXPECT_EQ("(none)", CExtPopupBaseWnd::GetAnimationTypeName(0));
    EXPECT_EQ("Fade", CExtPopupBaseWnd::GetAnimationTypeName(4));
    EXPECT_EQ("Holes", CExtPopupBaseWnd::GetAnimationTypeName(10));
    EXPECT_EQ("", CExtPopupBaseWnd::GetAnimationTypeName(11));
    EXPECT_EQ("", CExtPopupBaseWnd::GetAnimationTypeName(-1));
}

// Frames composed onto a blue target by a red popup of 64 x 64 at the
// progress reached after nTicks ticks; pixels at known places.
TEST(PopupBaseWnd, FramesOfTheAnimationTypes)
{
    PopupSwitches switches;
    CExtPopupMenuWnd::g_bMenuWithShadows = false;
    FakeClock clock;
    struct Probe
    {
        int x;
        int y;
        uint32_t rgb;
    };
    struct Case
    {
        const char* name;
        int nType;
        int nTicks; // progress 20 * nTicks
        std::vector<Probe> probes;
        bool bCombined = false; // the top 16 rows are the owner's combined area
    };
    const uint32_t kRed = 0xC80000; // the popup's body
    const uint32_t kBlue = 0x0000FF;
    const uint32_t kMix40 = (200 * 40 / 100) << 16 | (255 * 60 / 100); // the body 40 %, blue 60 %
    const std::vector<Case> cases = {
        {"fade 40", 4, 2, {{5, 5, kMix40}, {60, 60, kMix40}}},
        {"fade 100", 4, 5, {{5, 5, kRed}}},
        // Circles at 100 %: the corners of each 32 x 32 cell keep the background.
        {"circles 100", 9, 5, {{16, 16, kRed}, {0, 0, kBlue}, {31, 31, kBlue}, {48, 48, kRed}}},
        {"circles 40", 9, 2, {{16, 16, kRed}, {16, 24, kBlue}}},
        // Boxes at 100 %: only the first row of a cell shows the popup.
        {"boxes 100", 8, 5, {{10, 0, kRed}, {10, 32, kRed}, {10, 1, kBlue}, {10, 40, kBlue}}},
        // Holes at 20 %: radius 12.8 around each cell's centre is background.
        {"holes 20", 10, 1, {{16, 16, kBlue}, {1, 1, kRed}}},
        // Slide at 40 %: the image is 60 % of its height above its place.
        {"slide 40", 3, 2, {{10, 24, kRed}, {10, 26, kBlue}}},
        // Roll and stretch at 60 %: 38 x 38 from the top-left corner.
        {"roll and stretch 60", 5, 3, {{30, 30, kRed}, {40, 10, kBlue}, {10, 40, kBlue}}},
        {"content display", -1, 0, {{5, 5, kRed}}},
        // The combined area shows at once; the boxes below it grow.
        {"boxes 20", 8, 1, {{10, 10, kBlue}, {1, 40, kRed}, {10, 40, kBlue}}},
        {"boxes 20, combined", 8, 1, {{10, 10, kRed}, {1, 40, kRed}, {10, 40, kBlue}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestPopup popup;
        ASSERT_TRUE(popup.Open(CRect(0, 0, 64, 64), false));
        if (c.bCombined)
        {
            const CRect rcOwner(0, 0, 64, 16);
            popup.SetExcludeArea(&rcOwner, true, CExtPopupBaseWnd::COMBINED_BELOW);
        }
        popup.SetAnimationType(c.nType);
        popup.StartAnimation();
        for (int i = 0; i < c.nTicks; ++i)
            Tick(clock, popup);
        EXPECT_EQ(c.nTicks * 20, popup.GetAnimationPercent());
        DibTarget target(64, 64, kBlue);
        popup.PaintAnimationFrame(target);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(probe.rgb, target.Pixel(probe.x, probe.y)) << probe.x << "," << probe.y;
        popup.DestroyWindow();
    }
}

// The expand animation of a popup whose expansion list has bands: four
// stripes of 16 rows, the second revealed. At 40 % the revealed stripe shows
// its top 6 rows and pushes the others down (or, opening upwards, the others
// end at the bottom); without a list the whole picture is stretched.
TEST(PopupBaseWnd, TheExpandAnimationOpensTheRevealedBandsInPixels)
{
    class StripedPopup : public TestPopup
    {
    public:
        void PaintPopup(CDC& dc, bool) override
        {
            for (int i = 0; i < 4; ++i)
                dc.FillSolidRect(0, 16 * i, 64, 16, kStripes[i]);
        }
        void GetExpandEffectItems(std::vector<ExpandEffectItem_t>& arr) override { arr = m_items; }
        std::vector<ExpandEffectItem_t> m_items;
        const COLORREF kStripes[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 255, 255)};
    };
    const uint32_t c0 = 0xFF0000, c1 = 0x00FF00, c2 = 0xFFFF00, c3 = 0x00FFFF, kBlue = 0x0000FF;
    struct Probe
    {
        int y;
        uint32_t rgb;
    };
    struct Case
    {
        const char* name;
        bool bands;
        bool upwards;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"bands", true, false, {{8, c0}, {16, c1}, {21, c1}, {22, c2}, {37, c2}, {38, c3}, {53, c3}, {54, kBlue}}},
        {"bands upwards", true, true, {{9, kBlue}, {10, c0}, {25, c0}, {26, c1}, {31, c1}, {32, c2}, {48, c3}}},
        {"no list", false, false, {{2, c0}, {23, c3}, {25, kBlue}}},
    };
    PopupSwitches switches;
    CExtPopupMenuWnd::g_bMenuWithShadows = false;
    FakeClock clock;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StripedPopup popup;
        if (c.bands)
            for (int i = 0; i < 4; ++i)
                popup.m_items.push_back({{4, 16 * i, 60, 16 * i + 16}, i == 1});
        ASSERT_TRUE(popup.Open(CRect(0, 0, 64, 64), false));
        if (c.upwards)
        {
            const CRect rcOwner(0, 64, 64, 80);
            popup.SetExcludeArea(&rcOwner, true, CExtPopupBaseWnd::COMBINED_ABOVE);
        }
        popup.SetAnimationType(CExtPopupBaseWnd::__AT_MENU_EXPAND);
        popup.StartAnimation();
        Tick(clock, popup);
        Tick(clock, popup);
        ASSERT_EQ(40, popup.GetAnimationPercent());
        DibTarget target(64, 64, kBlue);
        popup.PaintAnimationFrame(target);
        for (const Probe& probe : c.probes)
        {
            EXPECT_EQ(probe.rgb, target.Pixel(1, probe.y)) << "row " << probe.y;
            EXPECT_EQ(probe.rgb, target.Pixel(62, probe.y)) << "row " << probe.y << ": the band spans the area";
        }
        popup.DestroyWindow();
    }
}

TEST(PopupBaseWnd, PrintsTheFinishedPopupWhileAnimating)
{
    PopupSwitches switches;
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = CExtPopupBaseWnd::__AT_BOXES;
    TestPopup popup;
    ASSERT_TRUE(popup.Open(kPopupRect));
    Tick(clock, popup);
    ASSERT_FALSE(popup.IsAnimationFinished());
    DibTarget target(160, 120, 0x0000FF);
    EXPECT_EQ(0, popup.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(target.m_hDC), PRF_CLIENT));
    EXPECT_EQ(0xC80000u, target.Pixel(100, 100));
    EXPECT_EQ(0, popup.SendMessage(WM_PRINTCLIENT, 0, PRF_CLIENT)) << "no DC: nothing painted";

    // Messages of the base.
    EXPECT_EQ(MA_NOACTIVATEANDEAT, popup.SendMessage(WM_MOUSEACTIVATE, 0, 0)) << "no child windows";
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    popup.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    EXPECT_EQ(reinterpret_cast<LRESULT>(hFont), popup.SendMessage(WM_GETFONT, 0, 0));
    const int nFinal = popup.m_nFinalPaints;
    popup.PostDelayedRepaint();
    test_support::PumpPending();
    EXPECT_EQ(nFinal + 1, popup.m_nFinalPaints) << "timer 672 repaints at once";
    popup.DestroyWindow();
}

} // namespace
