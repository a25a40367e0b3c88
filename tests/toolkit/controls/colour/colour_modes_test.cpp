// The colour modes in a real control: the honeycomb, the mixers, the panel
// modes and the cubes, driven by mouse messages and read back as pixels.
// Rendered colours are compared with ImageMagick's HSL conversion (values
// taken with `convert xc:'hsl(h,s%,l%)'`), never with a copy of our own.
#include "tests/toolkit/controls/colour/colour_test_support.h"

#include "toolkit/theme/core/screen_depth.h"

using colour_test::ColourCtrlTest;
using colour_test::Near;
using colour_test::Notifications;

namespace {

// Panel modes at 200 x 200: panel (4, 4) 192 x 168, bar (4, 176) 192 x 20.
constexpr int kPanelW = 192;
constexpr int kPanelH = 168;

bool IsGrey(COLORREF clr)
{
    return GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr);
}

} // namespace

// ---- honeycomb --------------------------------------------------------------------

// At 200 x 200: cell size 13, centre (100, 82); the row's large white cell
// (size 26) at (29, 182).
TEST_F(ColourCtrlTest, HoneycombHasItsCellsAndHighlightsWhiteTwice)
{
    Create(0);
    auto* pMode = static_cast<CExtColorCtrl::cell_based_data_t*>(m_ctrl.GetModeData(0));
    EXPECT_EQ(pMode->m_arrCells.GetSize(), 144);
    EXPECT_EQ(pMode->m_arrCells[127].m_clr, RGB(255, 255, 255));
    EXPECT_EQ(pMode->m_arrCells[143].m_clr, RGB(0, 0, 0));

    Select(RGB(255, 255, 255));
    test_support::PixelCapture white = Print();
    // The centre cell: its outer hexagon's left side at 92 framed black,
    // then white, then the cell's own black frame at 94.
    EXPECT_EQ(white.GetPixel(92, 82), RGB(0, 0, 0));
    EXPECT_EQ(white.GetPixel(93, 82), RGB(255, 255, 255));
    EXPECT_EQ(white.GetPixel(94, 82), RGB(0, 0, 0));
    // The row's white cell (left side at 16).
    EXPECT_EQ(white.GetPixel(14, 182), RGB(0, 0, 0));
    EXPECT_EQ(white.GetPixel(15, 182), RGB(255, 255, 255));

    Select(RGB(1, 2, 3));
    test_support::PixelCapture none = Print();
    EXPECT_EQ(none.GetPixel(14, 182), kBackground);
    EXPECT_NE(none.GetPixel(92, 82), RGB(0, 0, 0));
}

TEST_F(ColourCtrlTest, HoneycombCellColoursAndClicks)
{
    Create(0);
    Select(RGB(1, 2, 3));
    test_support::PixelCapture picture = Print();
    struct Probe
    {
        int x, y;
        COLORREF expected; // ImageMagick hsl(hue, 100%, n / 7 + 0.1)
    };
    const Probe probes[] = {
        {113, 82, RGB(255, 233, 233)}, // ring 1, first cell: hue 0
        {107, 93, RGB(255, 253, 233)}, // ring 1, second cell: hue 57
        {178, 82, RGB(123, 0, 0)},     // ring 6, first cell
        {100, 82, RGB(255, 255, 255)}, // centre
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(picture.GetPixel(p.x, p.y), p.expected, 2)) << p.x << "," << p.y;

    Click(2, 2);
    Click(14, 182);
    EXPECT_EQ(Selected(), RGB(1, 2, 3));
    EXPECT_TRUE(Notifications().empty());
    Click(178, 82);
    EXPECT_EQ(Selected(), picture.GetPixel(178, 82));
}

// ---- mixers -------------------------------------------------------------------------

TEST_F(ColourCtrlTest, GreyMixerHighlightsOnlyGreysAndTheFirstOverlappingCellWins)
{
    // 200 tall: cells are 2 pixels tall from i * 180 / 256 + 10 and overlap;
    // y = 100 lies in cells 127 and 128.
    Create(6);
    // The column runs from x 77; a highlight frames it 3 pixels outside.
    Select(RGB(128, 128, 128));
    const int top128 = 128 * 180 / 256 + 10;
    EXPECT_EQ(Print().GetPixel(74, top128), RGB(0, 0, 0));
    Select(RGB(128, 128, 129));
    EXPECT_EQ(Print().GetPixel(74, top128), kBackground);
    Click(100, 100);
    EXPECT_EQ(Selected(), RGB(127, 127, 127));
}

TEST_F(ColourCtrlTest, CmyMixerSetsOneInkOfTheInverseColour)
{
    // The magenta column (middle) at 200 x 532: level i at 2i + 10.
    Create(8, 200, 532);
    Select(RGB(10, 20, 30));
    test_support::PixelCapture picture = Print();
    EXPECT_EQ(picture.GetPixel(100, 2 * 200 + 10 + 1), RGB(255, 55, 255));
    Click(100, 2 * 200 + 10);
    EXPECT_EQ(Selected(), RGB(10, 55, 30));
    // Too narrow for a column: nothing is hit.
    m_ctrl.SetWindowPos(nullptr, 0, 0, 60, 532, SWP_NOMOVE | SWP_NOZORDER);
    Click(30, 100);
    EXPECT_EQ(Selected(), RGB(10, 55, 30));
}

TEST_F(ColourCtrlTest, ComparisonTakesTheReferenceFromItsLowerHalf)
{
    Create(15);
    m_ctrl.m_selClrs.m_clrReference = RGB(128, 128, 128);
    m_ctrl.RecalcLayout(false);
    Select(RGB(200, 100, 50));
    test_support::PixelCapture picture = Print();
    EXPECT_EQ(picture.GetPixel(100, 99), RGB(200, 100, 50));
    EXPECT_EQ(picture.GetPixel(100, 100), RGB(128, 128, 128));
    Click(100, 50);
    EXPECT_TRUE(Notifications().empty());
    Click(100, 150);
    EXPECT_EQ(Selected(), RGB(128, 128, 128));
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].clrPrevious, RGB(200, 100, 50));
}

// ---- panel modes ----------------------------------------------------------------------

TEST_F(ColourCtrlTest, PanelImagesMatchTheHslReference)
{
    struct Probe
    {
        int mode;
        int x, y;          // in the panel
        COLORREF expected; // ImageMagick
    };
    const Probe probes[] = {
        // Mixer: hue x / W, saturation (H - y - 1) / H, lightness 0.5.
        {1, 32, 83, RGB(191, 191, 63)},
        {1, 64, 40, RGB(31, 223, 31)},
        {1, 96, 120, RGB(91, 163, 163)},
        {1, 160, 10, RGB(246, 8, 246)},
        {1, 130, 160, RGB(122, 122, 132)},
        // Basic hue of red: saturation x / W, lightness (H - y - 1) / H.
        {2, 96, 83, RGB(191, 63, 63)},
        {2, 190, 20, RGB(254, 191, 191)},
        {2, 40, 150, RGB(31, 20, 20)},
        {2, 150, 60, RGB(234, 90, 90)},
    };
    Create(1);
    for (const Probe& p : probes)
    {
        m_ctrl.SetMode(p.mode);
        Select(RGB(255, 0, 0));
        EXPECT_TRUE(Near(Print().GetPixel(p.x + 4, p.y + 4), p.expected, 2))
            << "mode " << p.mode << " at " << p.x << "," << p.y;
    }
}

TEST_F(ColourCtrlTest, PanelPressInTheGapIsAPanelPressAndBelowItABarPress)
{
    Create(1);
    Select(RGB(255, 0, 0));
    Click(50, 176); // y - 2m = 168 = panel height: the panel's last row
    EXPECT_TRUE(IsGrey(Selected()));
    Select(RGB(255, 0, 0));
    Click(50, 177); // the bar: lightness 46 / 192 of red
    EXPECT_FALSE(IsGrey(Selected()));
    EXPECT_TRUE(Near(Selected(), RGB(122, 0, 0), 1));
}

TEST_F(ColourCtrlTest, CtrlKeepsTheColumnAndShiftTheRowOfAPanelDrag)
{
    Create(1);
    Select(RGB(255, 0, 0));
    test_support::PixelCapture panel = Print();
    Press(100, 50); // hue 96 / 192 = 0.5: green equals blue
    EXPECT_LE(std::abs(GetGValue(Selected()) - GetBValue(Selected())), 1);
    const COLORREF clrFirst = Selected();
    Move(150, 100, MK_LBUTTON | MK_CONTROL);
    EXPECT_LE(std::abs(GetGValue(Selected()) - GetBValue(Selected())), 1);
    EXPECT_NE(Selected(), clrFirst);
    // Shift keeps row 96: the colour is the panel's pixel at (146, 95).
    Move(150, 30, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Selected(), panel.GetPixel(146 + 4, 95 + 4));
    Release(150, 30);
}

TEST_F(ColourCtrlTest, RollerToleranceAndCentreMarker)
{
    Create(3);
    // Saturation 0: the marker frames the disc centre (96, 84) + margin.
    Select(RGB(128, 128, 128));
    test_support::PixelCapture picture = Print();
    EXPECT_EQ(picture.GetPixel(97, 88), RGB(255, 255, 255));
    EXPECT_EQ(picture.GetPixel(96, 88), RGB(0, 0, 0));
    // Outside the disc's square the control's background shows.
    EXPECT_EQ(picture.GetPixel(6, 6), kBackground);

    // Radius 82: 14 pixels left of the disc is full saturation, hue 0.
    Press(100, 88);
    EXPECT_TRUE(IsGrey(Selected()));
    Move(-2, 88); // 20 pixels out: ignored
    EXPECT_TRUE(IsGrey(Selected()));
    Move(0, 88); // 18 pixels out: full saturation
    EXPECT_TRUE(Near(Selected(), RGB(255, 0, 0), 2));
    Release(0, 88);
    // The lightness is kept exactly.
    EXPECT_DOUBLE_EQ(m_ctrl.GetModeData(3)->m_fLightness, 128.0 / 255.0);

    const size_t nBefore = Notifications().size();
    Click(-2, 60); // beside the disc, above the bar: nothing
    EXPECT_EQ(Notifications().size(), nBefore);
}

TEST_F(ColourCtrlTest, AxisPlanesShowWhiteTopLeftForAnInkOfZero)
{
    struct Case
    {
        int mode;
        COLORREF clr;
    };
    const Case cases[] = {{12, RGB(255, 0, 0)}, {13, RGB(0, 255, 0)}, {14, RGB(0, 0, 255)}};
    Create(12);
    for (const Case& c : cases)
    {
        m_ctrl.SetMode(c.mode);
        Select(c.clr);
        EXPECT_EQ(Print().GetPixel(4, 4), RGB(255, 255, 255)) << c.mode;
    }
    // The red axis: a bar click sets red; the plane keeps it.
    m_ctrl.SetMode(9);
    Select(RGB(0, 10, 20));
    Click(4 + 96, 186);
    EXPECT_EQ(Selected(), RGB(96 * 255 / kPanelW, 10, 20));
    Click(4, 4);
    EXPECT_EQ(Selected(), RGB(96 * 255 / kPanelW, 0, 0));
    Click(4 + kPanelW, 4 + kPanelH);
    EXPECT_EQ(Selected(), RGB(96 * 255 / kPanelW, 255, 255));
}

TEST_F(ColourCtrlTest, ASecondPaintRendersNothingAgain)
{
    Create(1);
    Select(RGB(200, 100, 50));
    Print();
    auto* pMode = static_cast<CExtColorCtrl::hsl_panel_data_t*>(m_ctrl.GetModeData(1));
    const int nPanel = pMode->m_nPanelRenders, nBar = pMode->m_nBarRenders;
    m_ctrl.Invalidate();
    m_ctrl.UpdateWindow();
    Print();
    EXPECT_EQ(pMode->m_nPanelRenders, nPanel);
    EXPECT_EQ(pMode->m_nBarRenders, nBar);
    // A bar drag keeps both images; a panel drag renders the bar only.
    Click(100, 186);
    Print();
    EXPECT_EQ(pMode->m_nPanelRenders, nPanel);
    EXPECT_EQ(pMode->m_nBarRenders, nBar);
    Click(100, 50);
    Print();
    EXPECT_EQ(pMode->m_nPanelRenders, nPanel);
    EXPECT_EQ(pMode->m_nBarRenders, nBar + 1);
}

TEST_F(ColourCtrlTest, PanelsPaintBlocksAtEightBitsPerPixel)
{
    // The red axis with red 0: green grows by one level per pixel across
    // the plane (192 wide), in 4 x 4 blocks at 8 bits per pixel; the marker
    // stands at the far corner.
    Create(9);
    Select(RGB(0, 255, 255));
    test_support::PixelCapture fine = Print();
    EXPECT_NE(fine.GetPixel(4 + 3, 4), fine.GetPixel(4, 4));
    SetThemeScreenBitsPerPixelOverride(8);
    m_ctrl.SetMode(9);
    test_support::PixelCapture blocks = Print();
    SetThemeScreenBitsPerPixelOverride(0);
    EXPECT_EQ(blocks.GetPixel(4 + 3, 4 + 3), blocks.GetPixel(4, 4));
    EXPECT_EQ(blocks.GetPixel(4 + 4, 4), RGB(0, 4 * 255 / kPanelW, 0));
}

// ---- cubes ---------------------------------------------------------------------------

// At 210 x 210 the cube rectangle is (5, 5, 205, 205): T (105, 5), L (5, 155),
// R' (205, 155), C (105, 105), half height 100.
TEST_F(ColourCtrlTest, CubeHandlesFollowTheColour)
{
    Create(4, 210, 210);
    auto* pCube = static_cast<CExtColorCtrl::rgb_cube_data_t*>(m_ctrl.GetModeData(4));
    Select(RGB(0, 0, 0));
    for (const POINT& pt : {pCube->m_ptH1, pCube->m_ptH2, pCube->m_ptH3, pCube->m_ptP})
        EXPECT_EQ(CPoint(pt), CPoint(105, 105));
    Select(RGB(255, 255, 255));
    EXPECT_EQ(CPoint(pCube->m_ptH1), CPoint(105, 5));
    EXPECT_EQ(CPoint(pCube->m_ptH2), CPoint(5, 155));
    EXPECT_EQ(CPoint(pCube->m_ptH3), CPoint(205, 155));
}

TEST_F(ColourCtrlTest, CubeHandleDragsClampAtBothEnds)
{
    Create(4, 210, 210);
    Select(RGB(100, 150, 200));
    auto* pCube = static_cast<CExtColorCtrl::rgb_cube_data_t*>(m_ctrl.GetModeData(4));
    const CPoint h1 = pCube->m_ptH1;
    Press(h1.x, h1.y);
    Move(h1.x, 0);
    EXPECT_EQ(Selected(), RGB(255, 150, 200));
    Move(h1.x, 180);
    EXPECT_EQ(Selected(), RGB(0, 150, 200));
    Release(h1.x, 180);
    // The handle's right and bottom edges are not part of it (at 8 bits
    // per pixel the faces around it do not react either).
    const CPoint h3 = pCube->m_ptH3;
    SetThemeScreenBitsPerPixelOverride(8);
    Click(h3.x + 4, h3.y);
    Click(h3.x, h3.y + 4);
    SetThemeScreenBitsPerPixelOverride(0);
    EXPECT_EQ(Selected(), RGB(0, 150, 200));
    Press(h3.x + 3, h3.y + 3);
    Move(300, h3.y);
    EXPECT_EQ(Selected(), RGB(0, 150, 255));
    Release(300, h3.y);
}

TEST_F(ColourCtrlTest, CubeFacePicksTheImagePixel)
{
    // Face 1-2 point i = 60, v = 40: image (59, 60), client (64, 65):
    // red 60 * 255 / 100, green 40 * 255 / 100, blue 0.
    Create(4, 210, 210);
    Select(RGB(10, 20, 200));
    EXPECT_EQ(Print().GetPixel(64, 65), RGB(153, 102, 0));
    Click(64, 65, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(Selected(), RGB(153, 102, 200));
    Click(64, 65);
    EXPECT_EQ(Selected(), RGB(153, 102, 0));

    // At 8 bits per pixel only the handles react.
    Select(RGB(10, 20, 200));
    SetThemeScreenBitsPerPixelOverride(8);
    Click(64, 65);
    EXPECT_EQ(Selected(), RGB(10, 20, 200));
    auto* pCube = static_cast<CExtColorCtrl::rgb_cube_data_t*>(m_ctrl.GetModeData(4));
    const CPoint h1 = pCube->m_ptH1;
    Press(h1.x, h1.y);
    Move(h1.x, 0);
    Release(h1.x, 0);
    SetThemeScreenBitsPerPixelOverride(0);
    EXPECT_EQ(Selected(), RGB(255, 20, 200));
}

TEST_F(ColourCtrlTest, CubeFaceClicksOnWhitePixelsAreIgnored)
{
    // A white pixel of the image inside one of the face polygons: at 200 x
    // 200 the cube rectangle (5, 5, 192, 192) is not a multiple of 4 and the
    // faces' polygons reach beyond the rendered faces.
    for (int mode : {4, 7})
    {
        Create(mode, 200, 200);
        Select(RGB(0, 0, 0));
        Print();
        auto* pCube = static_cast<CExtColorCtrl::rgb_cube_data_t*>(m_ctrl.GetModeData(mode));
        const RECT rcCube = pCube->m_rcCube;
        const int q = (rcCube.bottom - rcCube.top) / 4;
        const CPoint T = pCube->m_ptT, L = pCube->m_ptL, R = pCube->m_ptR, C = pCube->m_ptC;
        const POINT faces[3][4] = {{L, {L.x, T.y + q}, T, C}, {R, {R.x, T.y + q}, T, C}, {L, {C.x, L.y + q}, R, C}};
        CRgn rgnFaces[3];
        for (int f = 0; f < 3; ++f)
            rgnFaces[f].CreatePolygonRgn(faces[f], 4, ALTERNATE);
        auto nearHandle = [&](int x, int y) {
            for (const POINT& h : {pCube->m_ptH1, pCube->m_ptH2, pCube->m_ptH3})
                if (std::abs(x - h.x) <= 5 && std::abs(y - h.y) <= 5)
                    return true;
            return false;
        };
        CPoint ptWhite(-1, -1);
        for (int y = rcCube.top; y < rcCube.bottom && ptWhite.x < 0; ++y)
            for (int x = rcCube.left; x < rcCube.right && ptWhite.x < 0; ++x)
                if (!nearHandle(x, y) &&
                    (pCube->m_dcCube.GetPixel(x - rcCube.left, y - rcCube.top) & 0xFFFFFF) == RGB(255, 255, 255) &&
                    (rgnFaces[0].PtInRegion(x, y) || rgnFaces[1].PtInRegion(x, y) || rgnFaces[2].PtInRegion(x, y)))
                    ptWhite = CPoint(x, y);
        ASSERT_GE(ptWhite.x, 0) << "mode " << mode;
        Click(ptWhite.x, ptWhite.y);
        EXPECT_EQ(Selected(), RGB(0, 0, 0)) << mode << " at " << ptWhite.x << "," << ptWhite.y;
        EXPECT_TRUE(Notifications().empty());
        m_ctrl.DestroyWindow();
    }
    // Face 1-2 of the CMY cube: cyan 153, magenta 102, yellow 0.
    Create(7, 210, 210);
    Select(RGB(0, 0, 0));
    Click(64, 65);
    EXPECT_EQ(Selected(), RGB(255 - 153, 255 - 102, 255));
}

// ---- small controls ------------------------------------------------------------------

TEST_F(ColourCtrlTest, SmallControlsDrawTheBackgroundAndIgnorePresses)
{
    const int panelAndCubeModes[] = {1, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14};
    for (int size : {0, 1, 8, 13})
    {
        Create(0, size, size);
        for (int mode = 0; mode < CExtColorCtrl::MODE_COUNT; ++mode)
        {
            m_ctrl.SetMode(mode);
            Select(RGB(200, 100, 50));
            Click(size / 2, size / 2);
            Move(size, size);
        }
        for (int mode : panelAndCubeModes)
        {
            m_ctrl.SetMode(mode);
            Notifications().clear();
            Click(size / 2, size / 2);
            EXPECT_TRUE(Notifications().empty()) << "size " << size << " mode " << mode;
            if (size > 0)
            {
                test_support::PixelCapture picture = Print();
                EXPECT_EQ(picture.CountColor(kBackground), size * size) << "size " << size << " mode " << mode;
            }
        }
        m_ctrl.DestroyWindow();
    }
}
