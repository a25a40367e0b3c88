// The skinned window frame: borders, caption height, the rectangles of the
// non-client elements and the caption layout of real windows (normal,
// maximized, right to left, without sizing border), the window region cut
// where the skin's corners are transparent, the nine parts of synthetic
// frame skins active and inactive, the caption text colour, the caption
// buttons' backgrounds and glyph rows per state, the icon, and the base
// theme's classic frame.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "scripted_visual_style.h"
#include "synthetic_skins.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>

namespace skinned_frame_test {

namespace {

using namespace button_paint;

// Shared by the probes of this file, which read it on each IsHighContrast call. A test that sets
// it has to clear it again before it ends, or the skinned managers of later tests measure as the
// base theme does.
bool g_bHighContrast = false;

// Puts the high-contrast answer under the test's control for whichever theme is given as Base. The
// override takes effect only once Base is constructed: calls made inside Base's own constructor
// still reach Base's version, while Prepare, run in the body here, already meets the override.
template <class Base>
class Probe : public Base
{
public:
    Probe() { Prepare(*this); }
    bool IsHighContrast() override { return g_bHighContrast; }
};
using LunaBlue = Probe<CExtPaintManagerOffice2007_R2_LunaBlue>;

// A real window of 300 x 200 at (50, 50).
class FrameWindow
{
public:
    // The styles given here decide which borders and buttons the tests may expect. WS_VISIBLE is
    // not among the defaults, so the window stays hidden until a test shows it, and its geometry
    // can be measured without that.
    explicit FrameWindow(DWORD dwStyle = WS_OVERLAPPEDWINDOW, DWORD dwExStyle = 0)
    {
        m_wnd.CreateEx(dwExStyle, AfxRegisterWndClass(0), "Leilão", dwStyle, CRect(50, 50, 350, 250), nullptr, 0);
    }
    // The handle goes while m_wnd is still a complete CWnd. As this is a destructor, a test left
    // early by a failed ASSERT also gives its window back.
    ~FrameWindow() { m_wnd.DestroyWindow(); }
    CWnd* operator->() { return &m_wnd; }
    CWnd* get() { return &m_wnd; }

private:
    CWnd m_wnd;
};

// Asks for one element's rectangle, in window coordinates unless bScreen is set. The start value
// of -1 on each side tells a rectangle written as zeros from one left alone when compared with
// CRect(0, 0, 0, 0); IsRectEmpty cannot tell them apart, since both are empty.
CRect ElementRect(CExtPaintManager& pm, UINT nHitTest, CWnd* pWnd, bool bH = true, bool bV = true,
                  HICON hIcon = nullptr, const MINMAXINFO* pMinMax = nullptr, bool bScreen = false)
{
    RECT rc = {-1, -1, -1, -1};
    pm.NcFrameGetElementRect(rc, nHitTest, bScreen, bH, bV, hIcon, pWnd, pMinMax);
    return CRect(rc);
}

// The fields stand in the order in which NcFrameLayoutCaption takes its output rectangles. Layout
// fills them by position, so a field moved here without its index there would swap two elements
// silently.
struct CaptionLayout
{
    CRect rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
};

// Runs the caption layout with the same text as the window's title. The array is not initialised,
// so the checks for absent buttons depend on the call writing an empty rectangle for them too.
CaptionLayout Layout(CExtPaintManager& pm, CWnd* pWnd, HICON hIcon = nullptr)
{
    RECT r[6];
    pm.NcFrameLayoutCaption(hIcon, "Leilão", DT_VCENTER, r[0], r[1], r[2], r[3], r[4], r[5], pWnd, nullptr);
    return {r[0], r[1], r[2], r[3], r[4], r[5]};
}

// ---- geometry --------------------------------------------------------------

TEST(SkinnedFrameGeometry, BordersAndElementRectsOfANormalWindow)
{
    LunaBlue pm;
    FrameWindow wnd;
    // The second argument of UiScale goes with the direction: 0 for the button widths and 1 for
    // heights such as this one. The borders below stay fixed numbers at every scale.
    const int nCaption = pm.UiScale(26, 1);
    RECT rcBorders = {}, rcWithCaption = {};
    EXPECT_EQ(nCaption, pm.NcFrameGetBorders(rcBorders, rcWithCaption, wnd.get()));
    // This is no position but four thicknesses: left 3, top 4, right 3, bottom 2. The second
    // rectangle differs in the top alone, which also holds the caption: 30 for an unscaled caption
    // of 26.
    EXPECT_EQ(CRect(3, 4, 3, 2), CRect(rcBorders));
    EXPECT_EQ(CRect(3, 4 + nCaption, 3, 2), CRect(rcWithCaption));
    EXPECT_EQ(nCaption, pm.NcFrameGetCaptionHeight(false, wnd.get()));

    HICON hIcon = CreateColorSwatchIcon(RGB(200, 0, 0));
    // The places follow from the 300 x 200 window and the borders 3, 4, 3, 2: the right border
    // starts at 300 - 3 = 297 and the bottom one at 200 - 2 = 198. Sides stop where the corners
    // begin, so the eight border places do not overlap.
    const struct
    {
        UINT nHitTest;
        CRect rc;
    } cases[] = {
        {HTCAPTION, CRect(3, 4, 297, 4 + nCaption)},
        // As high as the borders with the caption, from the caption's top.
        {HTSYSMENU, CRect(3, 4, 3 + pm.UiScale(18, 1), 4 + 4 + nCaption)},
        {HTLEFT, CRect(0, 4, 3, 198)},
        {HTRIGHT, CRect(297, 4, 300, 198)},
        {HTTOP, CRect(3, 0, 297, 4)},
        {HTBOTTOM, CRect(3, 198, 297, 200)},
        {HTTOPLEFT, CRect(0, 0, 3, 4)},
        {HTTOPRIGHT, CRect(297, 0, 300, 4)},
        {HTBOTTOMLEFT, CRect(0, 198, 3, 200)},
        {HTBOTTOMRIGHT, CRect(297, 198, 300, 200)},
        {HTCLIENT, CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        // The icon is passed for every code because the system-menu place depends on it; the check
        // after the loop asks again without one.
        const CRect rc = ElementRect(pm, c.nHitTest, wnd.get(), true, true, hIcon);
        EXPECT_EQ(c.rc, rc) << c.nHitTest << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
    EXPECT_TRUE(ElementRect(pm, HTSYSMENU, wnd.get()).IsRectEmpty()) << "no icon, no system-menu place";
    // The same caption place in screen coordinates is the window's origin, (50, 50), added to the
    // window rectangle: left 3 becomes 53 and right 297 becomes 347.
    CRect rcScreen(3, 4, 297, 4 + nCaption);
    rcScreen.OffsetRect(50, 50);
    EXPECT_EQ(rcScreen, ElementRect(pm, HTCAPTION, wnd.get(), true, true, nullptr, nullptr, true));
    ::DestroyIcon(hIcon);

    // No window: nothing.
    EXPECT_TRUE(ElementRect(pm, HTCAPTION, nullptr).IsRectEmpty());
}

TEST(SkinnedFrameGeometry, SizingBordersOnlyWhereTheWindowResizes)
{
    LunaBlue pm;
    // Without a sizing frame the caller's flags decide.
    FrameWindow fixed(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // With horizontal sizing off and vertical on, the left border vanishes, the top one takes the
    // corners' width as well and runs from 0 to 300, and a corner, which needs both directions, is
    // empty.
    EXPECT_TRUE(ElementRect(pm, HTLEFT, fixed.get(), false, true).IsRectEmpty());
    EXPECT_EQ(CRect(0, 0, 300, 4), ElementRect(pm, HTTOP, fixed.get(), false, true));
    EXPECT_TRUE(ElementRect(pm, HTTOPLEFT, fixed.get(), false, true).IsRectEmpty());

    // With one, equal minimum and maximum track heights leave no top or
    // bottom border.
    FrameWindow sizable;
    // The widths, 100 to 800, still leave room to resize, the heights, 200 to 200, do not. The
    // calls pass false for both directions, yet the left border is there: for a window with a
    // sizing frame the track sizes decide, not the flags. Without a top or bottom border it covers
    // the full height, 0 to 200.
    MINMAXINFO mmi = {};
    mmi.ptMinTrackSize = {100, 200};
    mmi.ptMaxTrackSize = {800, 200};
    EXPECT_TRUE(ElementRect(pm, HTTOP, sizable.get(), false, false, nullptr, &mmi).IsRectEmpty());
    EXPECT_TRUE(ElementRect(pm, HTBOTTOMRIGHT, sizable.get(), false, false, nullptr, &mmi).IsRectEmpty());
    EXPECT_EQ(CRect(0, 0, 3, 200), ElementRect(pm, HTLEFT, sizable.get(), false, false, nullptr, &mmi));
}

TEST(SkinnedFrameGeometry, MaximizedWindowWithoutCompositionHasNoBordersAndARaisedCaption)
{
    LunaBlue pm;
    FrameWindow wnd;
    wnd->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(wnd->IsZoomed());
    // A precondition, not a result: the expected values below hold without desktop composition, so
    // the test stops here on a composed desktop.
    ASSERT_FALSE(g_PaintManager.m_DWM.IsCompositionEnabled());
    RECT rcBorders = {}, rcWithCaption = {};
    pm.NcFrameGetBorders(rcBorders, rcWithCaption, wnd.get());
    EXPECT_EQ(CRect(0, 0, 0, 0), CRect(rcBorders));
    // The maximized size depends on the monitor, so it is read from the window rather than written
    // as a number.
    CRect rcWnd;
    wnd->GetWindowRect(&rcWnd);
    // The caption moves up by the top border it no longer has: from -4 to 26 - 4 = 22 when
    // unscaled, and across the whole width, as there are no side borders either.
    EXPECT_EQ(CRect(0, -4, rcWnd.Width(), pm.UiScale(26, 1) - 4), ElementRect(pm, HTCAPTION, wnd.get()));
    EXPECT_TRUE(ElementRect(pm, HTLEFT, wnd.get()).IsRectEmpty());
    EXPECT_EQ(nullptr, pm.NcFrameGetRegion(CRect(0, 0, rcWnd.Width(), rcWnd.Height()), wnd.get()));
}

TEST(SkinnedFrameGeometry, CaptionLayoutOfTheSkinnedButtons)
{
    LunaBlue pm;
    const int nCaption = pm.UiScale(26, 1);
    // Buttons are placed from the right, starting at 296, one pixel inside the right border at
    // 297, and touch each other. Unscaled, close is 272 to 296, maximize 248 to 272, minimize 224
    // to 248 and help 200 to 224.
    const int cx = pm.UiScale(24, 0), cy = pm.UiScale(23, 1);
    HICON hIcon = CreateColorSwatchIcon(RGB(200, 0, 0));
    {
        FrameWindow wnd(WS_OVERLAPPEDWINDOW, WS_EX_CONTEXTHELP);
        const CaptionLayout layout = Layout(pm, wnd.get(), hIcon);
        EXPECT_EQ(CRect(296 - cx, 4, 296, 4 + cy), layout.rcClose);
        EXPECT_EQ(CRect(296 - 2 * cx, 4, 296 - cx, 4 + cy), layout.rcMaximize);
        EXPECT_EQ(CRect(296 - 3 * cx, 4, 296 - 2 * cx, 4 + cy), layout.rcMinimize);
        EXPECT_EQ(CRect(296 - 4 * cx, 4, 296 - 3 * cx, 4 + cy), layout.rcHelp);
        const int w = pm.UiScale(16, 0), h = pm.UiScale(16, 1);
        // The icon is centred in the caption's height: 4 + (26 - 16) / 2 = 9 when unscaled. The
        // buttons are not centred; they hang from the caption's top at 4.
        const int nIconTop = 4 + (nCaption - h) / 2;
        EXPECT_EQ(CRect(3, nIconTop, 3 + w, nIconTop + h), layout.rcIcon);
        // The text gets what is left between the icon and the leftmost button, less 4 pixels on
        // both sides: 23 to 196 when unscaled.
        EXPECT_EQ(CRect(3 + w + 4, 4, 296 - 4 * cx - 4, 4 + nCaption), layout.rcText);
    }
    {
        // Only a system menu: the close button alone.
        FrameWindow wnd(WS_POPUP | WS_CAPTION | WS_SYSMENU);
        const CaptionLayout layout = Layout(pm, wnd.get());
        EXPECT_EQ(CRect(296 - cx, 4, 296, 4 + cy), layout.rcClose);
        EXPECT_TRUE(layout.rcMaximize.IsRectEmpty() && layout.rcMinimize.IsRectEmpty() && layout.rcHelp.IsRectEmpty());
        EXPECT_TRUE(layout.rcIcon.IsRectEmpty());
        // Places of absent buttons and of the absent icon go to the text, which then runs from 7
        // to 268 when unscaled.
        EXPECT_EQ(296 - cx - 4, layout.rcText.right);
        EXPECT_EQ(3 + 4, layout.rcText.left);
    }
    {
        // Right to left: every place mirrored in the window's width.
        FrameWindow wnd(WS_OVERLAPPEDWINDOW, WS_EX_LAYOUTRTL);
        const CaptionLayout layout = Layout(pm, wnd.get(), hIcon);
        // An edge x becomes 300 - x - 1, and left and right change roles: 272 to 296 turns into 3
        // to 27, so the width of 24 is kept. The remaining places are checked by their order
        // alone: the icon right of the text, maximize directly right of close.
        EXPECT_EQ(CRect(300 - 296 - 1, 4, 300 - (296 - cx) - 1, 4 + cy), layout.rcClose);
        EXPECT_GT(layout.rcIcon.left, layout.rcText.right);
        EXPECT_EQ(layout.rcClose.right, layout.rcMaximize.left);
    }
    ::DestroyIcon(hIcon);
}

TEST(SkinnedFrameGeometry, BaseThemeUsesTheSystemsFrameMetrics)
{
    // Expectations come from GetSystemMetrics instead of fixed numbers, because this theme's frame
    // follows the settings of the machine the test runs on.
    Probe<CExtPaintManagerXP> pm;
    FrameWindow wnd;
    const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    const int nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    RECT rcBorders = {}, rcWithCaption = {};
    EXPECT_EQ(nCaption, pm.NcFrameGetBorders(rcBorders, rcWithCaption, wnd.get()));
    EXPECT_EQ(CRect(cxFrame, cyFrame, cxFrame, cyFrame), CRect(rcBorders));
    EXPECT_EQ(cyFrame + nCaption, rcWithCaption.top);
    const CaptionLayout layout = Layout(pm, wnd.get());
    // A button is three pixels smaller than the system's size in both directions. The close button
    // ends three pixels inside the right border, and maximize follows to its left without a gap.
    const int cx = ::GetSystemMetrics(SM_CXSIZE) - 3;
    const int nRight = 300 - cxFrame - 1 - 2;
    EXPECT_EQ(CRect(nRight - cx, cyFrame + 1, nRight, cyFrame + 1 + ::GetSystemMetrics(SM_CYSIZE) - 3), layout.rcClose);
    EXPECT_EQ(layout.rcClose.left - cx, layout.rcMaximize.left);

    // A tool window has the small caption; no window has none.
    FrameWindow tool(WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSMCAPTION), pm.NcFrameGetCaptionHeight(true, tool.get()));
    EXPECT_EQ(0, pm.NcFrameGetCaptionHeight(true, nullptr));
    EXPECT_FALSE(pm.NcFrameIsSupported(nullptr));
    EXPECT_TRUE(pm.NcFrameIsSupported(wnd.get()));
    // Without visual styles there is no region.
    EXPECT_EQ(nullptr, pm.NcFrameGetRegion(CRect(0, 0, 300, 200), wnd.get()));
}

TEST(SkinnedFrameGeometry, HighContrastMeasuresAsTheBase)
{
    LunaBlue pm;
    FrameWindow wnd;
    // The results are collected while the flag is set and checked after it is cleared, so the flag
    // is already back whatever the checks find. The same manager and window measure 3 and 26
    // without it.
    g_bHighContrast = true;
    RECT rcBorders = {}, rcWithCaption = {};
    pm.NcFrameGetBorders(rcBorders, rcWithCaption, wnd.get());
    const int nCaption = pm.NcFrameGetCaptionHeight(true, wnd.get());
    const HRGN hRegion = pm.NcFrameGetRegion(CRect(0, 0, 300, 200), wnd.get());
    g_bHighContrast = false;
    EXPECT_EQ(::GetSystemMetrics(SM_CXFRAME), rcBorders.left);
    EXPECT_EQ(::GetSystemMetrics(SM_CYCAPTION), nCaption);
    EXPECT_EQ(nullptr, hRegion);
}

// ---- region ------------------------------------------------------------------

TEST(SkinnedFrameRegion, CornersAreCutWhereTheSkinIsTransparent)
{
    LunaBlue pm;
    synthetic_skins::Install(pm);
    FrameWindow wnd;
    const RECT rcWnd = {0, 0, 300, 200};

    // An opaque skin: the whole rectangle.
    HRGN hRegion = pm.NcFrameGetRegion(rcWnd, wnd.get());
    // The region belongs to the caller: each one received here is deleted after its checks.
    // Testing the four outermost pixels is enough to show that no corner was cut.
    ASSERT_NE(nullptr, hRegion);
    for (POINT pt : {POINT{0, 0}, POINT{299, 0}, POINT{0, 199}, POINT{299, 199}})
        EXPECT_TRUE(::PtInRegion(hRegion, pt.x, pt.y)) << pt.x << "," << pt.y;
    ::DeleteObject(hRegion);

    // Round the corners: three transparent pixels in each top corner, one
    // in each bottom corner of the 135 x 50 skin.
    CExtBitmap& bmp = pm.m_bmpFrameActive;
    // The bitmap is changed in place in the manager, so the next region has to be worked out from
    // its present pixels. Alpha 0 is what makes a pixel transparent here; its black colour alone
    // would not.
    const CSize size = bmp.GetSize();
    for (POINT pt : {POINT{0, 0}, POINT{1, 0}, POINT{0, 1}, POINT{size.cx - 1, 0}, POINT{size.cx - 2, 0},
                     POINT{size.cx - 1, 1}, POINT{0, size.cy - 1}, POINT{size.cx - 1, size.cy - 1}})
        bmp.SetPixelColor(pt.x, pt.y, RGB(0, 0, 0), 0);
    hRegion = pm.NcFrameGetRegion(rcWnd, wnd.get());
    ASSERT_NE(nullptr, hRegion);
    // Skin corners map to window corners pixel for pixel, without stretching: skin column 134 is
    // window column 299, 133 is 298, and skin row 49 is window row 199. (1, 1) was left opaque and
    // stays inside; x = 300 is outside because the window's right edge is exclusive.
    const struct
    {
        POINT pt;
        bool bInside;
    } cases[] = {
        {{0, 0}, false},   {{1, 0}, false},     {{0, 1}, false},    {{2, 0}, true},     {{1, 1}, true},
        {{299, 0}, false}, {{298, 0}, false},   {{299, 1}, false},  {{297, 0}, true},   {{0, 199}, false},
        {{1, 199}, true},  {{299, 199}, false}, {{298, 199}, true}, {{150, 100}, true}, {{300, 100}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bInside, ::PtInRegion(hRegion, c.pt.x, c.pt.y) != FALSE) << c.pt.x << "," << c.pt.y;
    ::DeleteObject(hRegion);

    EXPECT_EQ(nullptr, pm.NcFrameGetRegion(rcWnd, nullptr));
}

// The program's own Luna-Blue frame skin has transparent top corners.
TEST(SkinnedFrameRegion, LunaBlueFrameHasRoundedTopCorners)
{
    // Install is not called here, so the manager keeps the frame skin it loaded itself. The check
    // that the skin is not empty comes first, since the corners would otherwise say nothing about
    // it.
    LunaBlue pm;
    ASSERT_FALSE(pm.m_bmpFrameActive.IsEmpty());
    FrameWindow wnd;
    HRGN hRegion = pm.NcFrameGetRegion(CRect(0, 0, 300, 200), wnd.get());
    ASSERT_NE(nullptr, hRegion);
    EXPECT_FALSE(::PtInRegion(hRegion, 0, 0));
    EXPECT_FALSE(::PtInRegion(hRegion, 299, 0));
    EXPECT_TRUE(::PtInRegion(hRegion, 150, 0));
    EXPECT_TRUE(::PtInRegion(hRegion, 150, 100));
    ::DeleteObject(hRegion);
}

// ---- painting --------------------------------------------------------------

const RECT kWnd = {0, 0, 300, 200};
// The window less its borders and an unscaled caption: 30 is 4 + 26, and 198 is 200 - 2.
const RECT kClient = {3, 30, 297, 198};
// An empty rectangle tells NcFramePaint that the element has no place, so a test can leave out
// what it does not look at.
const RECT kNone = {0, 0, 0, 0};

// A frame skin of the Luna-Blue size whose nine parts (the top band split
// into the border rows and the caption rows) each have a colour of their own.
COLORREF PartColor(int nRowBand, int nColumnBand, bool bActive)
{
    // Red gives the row band (20, 80, 140, 200), green the column band (20, 100, 180) and blue the
    // state, so a wrong pixel names the part it came from. The active caption's middle, for
    // example, is RGB(80, 100, 40).
    return RGB(20 + 60 * nRowBand, 20 + 80 * nColumnBand, bActive ? 40 : 200);
}

void FillFrameSkinParts(CExtBitmap& bmp, bool bActive)
{
    const CSize size = bmp.GetSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
        {
            // The cuts must match the borders the theme measures, or a correct painting would show
            // the neighbour's colour. In the 135 x 50 skin the rows split at 4, 30 and 48, the
            // columns at 3 and 132.
            const int nRowBand = y < 4 ? 0 : y < 30 ? 1 : y < size.cy - 2 ? 2 : 3;
            const int nColumnBand = x < 3 ? 0 : x < size.cx - 3 ? 1 : 2;
            bmp.SetPixelColor(x, y, PartColor(nRowBand, nColumnBand, bActive), 255);
        }
}

// Takes the place of the DWM entry point of the same signature, so that a test can have a composed
// desktop whatever the machine's state is.
HRESULT WINAPI ComposedDesktop(BOOL* pfEnabled)
{
    *pfEnabled = TRUE;
    return S_OK;
}

// Gives each test a fresh manager and surface, so changed colours or emptied skins do not reach
// the next test.
class SkinnedFramePaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Install has to come first: the part colours are then written over what it leaves in the
        // two frame bitmaps.
        synthetic_skins::Install(m_pm);
        FillFrameSkinParts(m_pm.m_bmpFrameActive, true);
        FillFrameSkinParts(m_pm.m_bmpFrameInactive, false);
    }
    // Paints one frame with no icon and no window, and with elements left out unless a rectangle
    // is given. Clearing first keeps the pixels of an earlier call from passing for this one's.
    // Button states are 0 disabled, 1 normal, 2 hot and 3 pressed; help and minimize stay at 1.
    void Paint(bool bActive, bool bMaximized = false, const RECT& rcText = kNone, const RECT& rcClose = kNone,
               int nCloseState = 1, const RECT& rcMaximize = kNone, int nMaximizeState = 1)
    {
        m_surface.Clear();
        m_pm.NcFramePaint(m_surface.DC(), nullptr, "Leilão", DT_VCENTER | DT_SINGLELINE, kWnd, kClient, kNone, rcText,
                          kNone, kNone, rcMaximize, rcClose, bActive, true, bMaximized, 1, 1, nMaximizeState,
                          nCloseState, nullptr);
    }

    LunaBlue m_pm;
    Surface m_surface{300, 200};
};

TEST_F(SkinnedFramePaint, NinePartsOfTheActiveAndInactiveSkins)
{
    const int nCaptionBottom = 4 + m_pm.UiScale(26, 1);
    // One point lies in each of the twelve parts, and the last two on both sides of the caption's
    // lower edge, where an error of one row shows. (150, 100) is inside the client rectangle: the
    // skin's middle is painted there too.
    const struct
    {
        POINT pt;
        int nRowBand, nColumnBand;
    } cases[] = {
        {{1, 1}, 0, 0},
        {{150, 1}, 0, 1},
        {{298, 2}, 0, 2},
        {{1, 15}, 1, 0},
        {{150, 15}, 1, 1},
        {{298, 15}, 1, 2},
        {{1, 100}, 2, 0},
        {{150, 100}, 2, 1},
        {{298, 100}, 2, 2},
        {{1, 199}, 3, 0},
        {{150, 199}, 3, 1},
        {{298, 199}, 3, 2},
        {{150, nCaptionBottom - 1}, 1, 1},
        {{150, nCaptionBottom}, 2, 1},
    };
    for (bool bActive : {true, false})
    {
        Paint(bActive);
        for (const auto& c : cases)
            EXPECT_EQ(PartColor(c.nRowBand, c.nColumnBand, bActive), m_surface.At(c.pt.x, c.pt.y))
                << (bActive ? "active " : "inactive ") << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(SkinnedFramePaint, MaximizedFrameLiesBeyondTheEdgesUnlessComposed)
{
    // Without composition the borders lie beyond the window's left, top and
    // right edges: the caption band reaches the top rows.
    Paint(true, true);
    // Row 3 shows the caption band because the four border rows lie above the window, and columns
    // 0 and 299 show the middle band because the side borders lie outside. The bottom border is
    // not pushed out and still ends at row 199.
    EXPECT_EQ(PartColor(1, 1, true), m_surface.At(150, 3));
    EXPECT_EQ(PartColor(2, 1, true), m_surface.At(0, 100));
    EXPECT_EQ(PartColor(2, 1, true), m_surface.At(299, 100));
    EXPECT_EQ(PartColor(3, 1, true), m_surface.At(150, 199));

    // Composed: the skin fills the window as for a normal one.
    CExtDWM::EntryPoints saved = g_PaintManager.m_DWM.m_entryPoints;
    // The entry points belong to the shared g_PaintManager, so they are put back straight after
    // painting and before the checks. The second result differs from the first with nothing else
    // changed, so the theme asks about composition anew when it paints.
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = ComposedDesktop;
    Paint(true, true);
    g_PaintManager.m_DWM.m_entryPoints = saved;
    EXPECT_EQ(PartColor(0, 1, true), m_surface.At(150, 3));
    EXPECT_EQ(PartColor(2, 0, true), m_surface.At(0, 100));
}

TEST_F(SkinnedFramePaint, CaptionTextInTheColourOfTheState)
{
    const RECT rcText = {30, 4, 200, 30};
    // The recorder has to exist before the painting it listens to. Reset separates the two states,
    // so that the inactive colour cannot be taken from the active run.
    TextColorRecorder recorder(m_surface.Hdc());
    Paint(true, false, rcText);
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(RGB(62, 106, 170), recorder.Colors().back());
    recorder.Reset();
    Paint(false, false, rcText);
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(RGB(105, 112, 121), recorder.Colors().back());

    // No colour, or no room: no text; the skin is painted all the same.
    recorder.Reset();
    // COLORREF(-1) marks a colour as not set. The point checked next, (150, 15), lies inside the
    // text's rectangle, so it also shows that the skin goes on where text would be.
    m_pm.m_clrFrameCaptionTextActive = COLORREF(-1);
    Paint(true, false, rcText);
    EXPECT_TRUE(recorder.Colors().empty());
    EXPECT_EQ(PartColor(1, 1, true), m_surface.At(150, 15));
    // The colour is restored so that the empty rectangle alone can be the reason for the missing
    // text in the next call.
    m_pm.m_clrFrameCaptionTextActive = RGB(62, 106, 170);
    Paint(true, false, kNone);
    EXPECT_TRUE(recorder.Colors().empty());
}

TEST_F(SkinnedFramePaint, CaptionButtonsDrawTheirBackgroundAndGlyphRowOfEachState)
{
    const CSize sizeButton(m_pm.UiScale(24, 0), m_pm.UiScale(23, 1));
    // Unscaled, close covers 272 to 296 and maximize 248 to 272, as the layout places them. The
    // centre of close is then (284, 15), and the 17-pixel glyph starts at about column 275, clear
    // of the corner point at 273.
    const CRect rcClose(CPoint(272, 4), sizeButton);
    const CRect rcMaximize(CPoint(248, 4), sizeButton);
    // The glyph cell (17 x 16) is centred in the button; a corner of the
    // button shows the background.
    const CPoint ptGlyph = rcClose.CenterPoint();
    const CPoint ptCorner(rcClose.left + 1, rcClose.top + 1);
    const std::string strFrame = "";
    // The number after # is the glyph row, which is not the state number: normal 1 takes row 0,
    // hot 2 row 1, pressed 3 row 2 and disabled 0 row 3. Row 4 comes from the inactive window, not
    // from a state of the button.
    const struct
    {
        const char* pszState;
        bool bActive;
        int nState;
        const char* pszGlyph;
        const char* pszBackground;
    } cases[] = {
        {"normal", true, 1, "m_bmpNcGlyphClose#0", ""},
        {"inactive", false, 1, "m_bmpNcGlyphClose#4", ""},
        {"hot", true, 2, "m_bmpNcGlyphClose#1", "m_bmpNcCloseButtonHover#0"},
        {"pressed", true, 3, "m_bmpNcGlyphClose#2", "m_bmpNcCloseButtonPressed#0"},
        {"disabled", true, 0, "m_bmpNcGlyphClose#3", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszState);
        Paint(c.bActive, false, kNone, rcClose, c.nState);
        EXPECT_EQ(c.pszGlyph, synthetic_skins::Describe(m_surface.At(ptGlyph.x, ptGlyph.y)));
        // Without a background the frame skin shows (not a synthetic colour).
        EXPECT_EQ(c.pszBackground, synthetic_skins::Describe(m_surface.At(ptCorner.x, ptCorner.y)));
    }

    // The close button's own backgrounds are optional: the common ones serve.
    m_pm.m_bmpNcCloseButtonHover.Empty();
    // The same hot state as in the table, now with the close button's own hover bitmap emptied;
    // the background has to come from the bitmap the other buttons share.
    Paint(true, false, kNone, rcClose, 2);
    EXPECT_EQ("m_bmpNcButtonHover#0", synthetic_skins::Describe(m_surface.At(ptCorner.x, ptCorner.y)));

    // The maximize button of a maximized window shows the restore glyph.
    const CPoint ptMaximize = rcMaximize.CenterPoint();
    Paint(true, false, kNone, kNone, 1, rcMaximize, 3);
    EXPECT_EQ("m_bmpNcGlyphMaximize#2", synthetic_skins::Describe(m_surface.At(ptMaximize.x, ptMaximize.y)));
    EXPECT_EQ("m_bmpNcButtonPressed#0",
              synthetic_skins::Describe(m_surface.At(rcMaximize.left + 1, rcMaximize.top + 1)));
    // Only the maximized flag and the state differ from the call before: the flag chooses the
    // glyph bitmap, the state its row.
    Paint(true, true, kNone, kNone, 1, rcMaximize, 1);
    EXPECT_EQ("m_bmpNcGlyphRestore#0", synthetic_skins::Describe(m_surface.At(ptMaximize.x, ptMaximize.y)));
}

TEST_F(SkinnedFramePaint, IconAtNaturalSizeOrScaledToItsPlace)
{
    // No part of the frame skin has this colour, as PartColor's green is at least 20, and the
    // title is empty. The bounds of the colour are therefore those of the icon, and equality shows
    // that it fills its place from edge to edge.
    const COLORREF clrIcon = RGB(200, 0, 0);
    HICON hIcon = CreateColorSwatchIcon(clrIcon);
    for (int nSize : {16, 24})
    {
        SCOPED_TRACE(nSize);
        m_surface.Clear();
        const RECT rcIcon = {5, 6, 5 + nSize, 6 + nSize};
        m_pm.NcFramePaint(m_surface.DC(), hIcon, "", DT_VCENTER | DT_SINGLELINE, kWnd, kClient, rcIcon, kNone, kNone,
                          kNone, kNone, kNone, true, true, false, 1, 1, 1, 1, nullptr);
        EXPECT_EQ(CRect(rcIcon), m_surface.Bounds(clrIcon));
    }
    ::DestroyIcon(hIcon);
}

TEST(BaseFramePaint, ClassicFrameCaptionAndButtons)
{
    Probe<CExtPaintManagerXP> pm;
    FrameWindow wnd;
    const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    const RECT rcClient = {cxFrame, cyFrame + 20, 300 - cxFrame, 200 - cyFrame};
    const RECT rcClose = {260, cyFrame + 2, 276, cyFrame + 16};
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        Surface surface(300, 200);
        pm.NcFramePaint(surface.DC(), nullptr, "", DT_VCENTER | DT_SINGLELINE, kWnd, rcClient, kNone, kNone, kNone,
                        kNone, kNone, rcClose, bActive, true, false, 1, 1, 1, 3, wnd.get());
        // The corners show a raised edge two pixels deep: face then highlight at the top left,
        // dark shadow then shadow at the bottom right. The last point checks the plain fill inside
        // it.
        EXPECT_EQ(pm.GetColor(COLOR_BTNFACE), surface.At(0, 0));
        EXPECT_EQ(pm.GetColor(COLOR_3DHIGHLIGHT), surface.At(1, 1));
        EXPECT_EQ(pm.GetColor(COLOR_3DDKSHADOW), surface.At(299, 199));
        EXPECT_EQ(pm.GetColor(COLOR_BTNSHADOW), surface.At(298, 198));
        EXPECT_EQ(pm.GetColor(COLOR_BTNFACE), surface.At(150, 100));
        // The caption's gradient starts at the client's left edge.
        const COLORREF clrStart = pm.GetColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        // The channels may differ by 4 from the start colour, which leaves room for the gradient's
        // first step.
        const COLORREF clrCaption = surface.At(cxFrame, cyFrame + 1);
        EXPECT_NEAR(GetRValue(clrStart), GetRValue(clrCaption), 4);
        EXPECT_NEAR(GetGValue(clrStart), GetGValue(clrCaption), 4);
        EXPECT_NEAR(GetBValue(clrStart), GetBValue(clrCaption), 4);

        // The pressed close button is the system's own caption control.
        Surface reference(300, 200);
        // DrawFrameControl takes a pointer to a writable RECT, so the constant rectangle is
        // copied. The two surfaces are then compared over all 16 x 14 pixels of the button; ASSERT
        // stops at the first difference instead of reporting up to 224.
        RECT rc = rcClose;
        ::DrawFrameControl(reference.Hdc(), &rc, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
        for (int y = rcClose.top; y < rcClose.bottom; ++y)
            for (int x = rcClose.left; x < rcClose.right; ++x)
                ASSERT_EQ(reference.At(x, y), surface.At(x, y)) << x << "," << y;
    }
}

// With non-client visual styles the base theme draws the "WINDOW" parts:
// the caption, the three borders below it and the buttons in their states;
// its region is the style's caption region.
TEST(BaseFramePaint, VisualStyleFrameParts)
{
    Probe<CExtPaintManagerXP> pm;
    FrameWindow wnd;
    // While this script is in use, the test reads the parts the theme asked for, with part, state
    // and rectangle, instead of pixels.
    scripted_visual_style::Script style;
    const int cxFrame = ::GetSystemMetrics(SM_CXFRAME), cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    const int nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    const RECT rcMinimize = {200, 6, 220, 24}, rcMaximize = {220, 6, 240, 24}, rcClose = {240, 6, 260, 24};
    Surface surface(300, 200);
    // The reset makes the returned list that of one call. Minimize is passed as disabled (0),
    // maximize as normal (1) and close as pressed (3), so the three buttons must come out with
    // different states; help has no place and must not be drawn.
    const auto paint = [&](bool bActive, bool bMaximized) {
        style.Reset();
        pm.NcFramePaint(surface.DC(), nullptr, "", DT_VCENTER | DT_SINGLELINE, kWnd, kClient, kNone, kNone, kNone,
                        rcMinimize, rcMaximize, rcClose, bActive, true, bMaximized, 1, 0, 1, 3, wnd.get());
        return style.DrawnOf("WINDOW");
    };
    struct Part
    {
        int nPart, nState;
        RECT rc;
    };
    // Compares position by position, so the drawing order is part of the expectation. The size is
    // asserted first because the loop indexes both lists; that ASSERT leaves this lambda only, and
    // the test goes on.
    const auto check = [](const std::vector<scripted_visual_style::DrawnPart>& drawn, const std::vector<Part>& parts) {
        ASSERT_EQ(parts.size(), drawn.size());
        for (size_t i = 0; i < parts.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(parts[i].nPart, drawn[i].nPart);
            EXPECT_EQ(parts[i].nState, drawn[i].nState);
            EXPECT_EQ(CRect(parts[i].rc), CRect(drawn[i].rc));
        }
    };
    const int nCaptionBottom = cyFrame + nCaption;
    // The side borders start below the caption and run to the window's bottom. The bottom border
    // spans the full width and comes after them, so it covers their lowest rows. A disabled
    // button, 0, becomes state 4 of the style, while 1 and 3 are passed on as they are.
    check(paint(true, false), {
                                  {1, 1, {0, 0, 300, nCaptionBottom}},
                                  {7, 1, {0, nCaptionBottom, cxFrame, 200}},
                                  {8, 1, {300 - cxFrame, nCaptionBottom, 300, 200}},
                                  {9, 1, {0, 200 - cyFrame, 300, 200}},
                                  {15, 4, rcMinimize},
                                  {17, 1, rcMaximize},
                                  {18, 3, rcClose},
                              });
    // Inactive: the inactive frame states and normal buttons in state 5.
    const auto inactive = paint(false, false);
    // The number is asserted before the list is indexed. Entry 5 is the maximize button: its
    // normal state, 1, becomes 5 in an inactive window.
    ASSERT_EQ(7u, inactive.size());
    EXPECT_EQ(2, inactive[0].nState);
    EXPECT_EQ(2, inactive[1].nState);
    EXPECT_EQ(5, inactive[5].nState);
    // Maximized: the maximized caption, no borders, the restore button.
    const auto maximized = paint(true, true);
    // Seven parts less the three borders leave the caption and the three buttons, so entry 2 is
    // now the button in the maximize place.
    ASSERT_EQ(4u, maximized.size());
    EXPECT_EQ(5, maximized[0].nPart);
    EXPECT_EQ(21, maximized[2].nPart);

    // The region is only 40 high, unlike the 200 of the window, so a match can come only from the
    // style and not from the rectangle passed in. Taking the style's region away afterwards leaves
    // the theme without one.
    const RECT rcRegion = {0, 0, 300, 40};
    style.SetBackgroundRegion(&rcRegion);
    HRGN hRegion = pm.NcFrameGetRegion(kWnd, wnd.get());
    ASSERT_NE(nullptr, hRegion);
    RECT rcBox = {};
    ::GetRgnBox(hRegion, &rcBox);
    EXPECT_EQ(CRect(rcRegion), CRect(rcBox));
    ::DeleteObject(hRegion);
    style.SetBackgroundRegion(nullptr);
    EXPECT_EQ(nullptr, pm.NcFrameGetRegion(kWnd, wnd.get()));

    // The themed caption buttons are one pixel smaller.
    if (g_PaintManager.m_bOsXPPlus)
    {
        // Four less than the system's size, where the classic buttons of the same theme are three
        // less.
        EXPECT_EQ(::GetSystemMetrics(SM_CXSIZE) - 4, Layout(pm, wnd.get()).rcClose.Width());
    }
}

} // namespace

} // namespace skinned_frame_test
