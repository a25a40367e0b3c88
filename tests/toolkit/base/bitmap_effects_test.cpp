// Image effects, fills and gradients, flips and rotation, regions, and the
// colour arithmetic.
#include "tests/toolkit/base/bitmap_test_util.h"

#include "toolkit/base/color_arithmetic.h"

#include <cstring>
#include <vector>

using bitmap_test::Quad;
using bitmap_test::AlphaAt;
using bitmap_test::TestBitmap;

namespace {

// A COLORREF keeps red in its lowest byte, so kRed is 0x0000FF and kBlue 0xFF0000. The region
// tests write their keys the other way round, as 0x00RRGGBB; kMagenta reads the same in both
// orders.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit image of w x h opaque pixels from the colours, row by row.
void MakeImage(TestBitmap& bmp, int w, int h, const std::vector<COLORREF>& colors, BYTE nAlpha = 255)
{
    // A failed assertion leaves this helper only, and the calling test goes on. The list must hold
    // at least w * h colours, since the loop indexes it without a check.
    ASSERT_TRUE(bmp.Make(w, h, 32));
    for (int i = 0; i < w * h; ++i)
        bmp.SetPixelColor(i % w, i / w, colors[static_cast<size_t>(i)], nAlpha);
}

// ---- pixel effects ---------------------------------------------------------------

TEST(BitmapEffects, GrayscaleWeightsTheChannels)
{
    TestBitmap bmp;
    // Alpha 200 differs from the default 255, so the check below shows that the greying left alpha
    // alone.
    MakeImage(bmp, 3, 1, {kRed, kWhite, RGB(0, 0, 0)}, 200);
    ASSERT_TRUE(bmp.MakeGrayscale());
    EXPECT_EQ(RGB(76, 76, 76), bmp.GetPixelColor(0, 0)) << "0.30 * 255 = 76.5, truncated";
    EXPECT_EQ(kWhite, bmp.GetPixelColor(1, 0));
    EXPECT_EQ(200, AlphaAt(bmp, 0, 0));

    MakeImage(bmp, 2, 1, {kRed, kRed});
    // Right and bottom are exclusive, so this rectangle holds the single pixel (0, 0), and the
    // second red pixel serves as the control.
    const RECT rcFirst = {0, 0, 1, 1};
    ASSERT_TRUE(bmp.MakeGrayscale(kBlue, &rcFirst));
    const COLORREF clrTinted = bmp.GetPixelColor(0, 0);
    // The arguments are hue, lightness and saturation: blue's hue is 2/3, the grey of red is 76,
    // and the tint is fully saturated.
    EXPECT_EQ(HLStoRGB(2.0 / 3.0, 76 / 255.0, 1.0), clrTinted) << "the tint's hue at the grey's lightness";
    // This holds without relying on HLStoRGB, which the line above uses for its expected value.
    EXPECT_GT(GetBValue(clrTinted), GetRValue(clrTinted));
    EXPECT_EQ(kRed, bmp.GetPixelColor(1, 0)) << "outside the rectangle";

    TestBitmap indexed;
    ASSERT_TRUE(indexed.Make(2, 2, 8));
    EXPECT_FALSE(indexed.MakeGrayscale());
    // The rectangle lies wholly outside the 2 x 1 image. That counts as a failure, not as a
    // success with nothing to do.
    const RECT rcOutside = {5, 5, 9, 9};
    EXPECT_FALSE(bmp.MakeGrayscale(COLORREF(-1), &rcOutside));
}

TEST(BitmapEffects, AdjustAlphaScalesTowardsTheEnds)
{
    TestBitmap bmp;
    MakeImage(bmp, 3, 1, {kRed, kGreen, kBlue});
    // COLORREF(-1) as the colour sets alpha alone; the later check that pixel 1 is still green
    // depends on it.
    bmp.SetPixelColor(1, 0, COLORREF(-1), 100);
    bmp.SetPixelColor(2, 0, COLORREF(-1), 0);
    // The copy is taken before the first adjustment, so both directions start from alphas 255, 100
    // and 0.
    TestBitmap more(bmp);
    ASSERT_TRUE(bmp.AdjustAlpha(-0.5));
    // A negative factor scales towards 0: 255 * 0.5 = 127.5 is cut to 127, and 100 becomes 50.
    EXPECT_EQ(127, AlphaAt(bmp, 0, 0));
    EXPECT_EQ(50, AlphaAt(bmp, 1, 0));
    EXPECT_EQ(0, AlphaAt(bmp, 2, 0));
    EXPECT_EQ(kGreen, bmp.GetPixelColor(1, 0));
    ASSERT_TRUE(more.AdjustAlpha(0.5));
    EXPECT_EQ(255, AlphaAt(more, 0, 0));
    // A positive factor closes part of the gap to 255: 100 + 155 * 0.5 = 177.5, cut to 177.
    EXPECT_EQ(177, AlphaAt(more, 1, 0)) << "half way to 255";
    EXPECT_EQ(0, AlphaAt(more, 2, 0)) << "transparent stays transparent";

    // A premultiplied image is left straight.
    MakeImage(bmp, 1, 1, {RGB(200, 100, 50)}, 128);
    bmp.SetPremultipliedFlag(true);
    bmp.PremultiplyAlpha(true);
    ASSERT_TRUE(bmp.AdjustAlpha(-0.5));
    EXPECT_FALSE(bmp.IsPremultiplied());
    // Bytes are blue, green, red, alpha. Premultiplying by 128/255 truncates 50, 100, 200 to 25,
    // 50, 100; dividing again gives 49, 99, 199, so one step is lost in each channel. Alpha is 128
    // * 0.5 = 64.
    EXPECT_EQ((std::vector<BYTE>{49, 99, 199, 64}), std::vector<BYTE>(bmp.Row(0), bmp.Row(0) + 4));
}

TEST(BitmapEffects, HueLightnessAndColourRanges)
{
    TestBitmap bmp;
    MakeImage(bmp, 3, 1, {kMagenta, RGB(250, 5, 250), RGB(128, 128, 128)});
    // Twelve bytes are three pixels of four. Comparing them raw shows that zero shifts change
    // nothing, not even by the rounding of a trip through HLS.
    const std::vector<BYTE> before(bmp.Row(0), bmp.Row(0) + 12);
    EXPECT_TRUE(bmp.AdjustHLS(COLORREF(-1), 0, 0.0, 0.0, 0.0));
    EXPECT_EQ(before, std::vector<BYTE>(bmp.Row(0), bmp.Row(0) + 12));

    // Pixels inside the range keep their colour; the others get lighter.
    TestBitmap lighter(bmp);
    // The second colour is a tolerance per channel. RGB(250, 5, 250) is 10, 5 and 10 away from the
    // base and so within 15, while the grey's 128 is 112 away from 240 and gets the full lightness
    // shift to white.
    ASSERT_TRUE(lighter.AdjustHLS(RGB(240, 0, 240), RGB(15, 15, 15), 0.0, 1.0, 0.0));
    EXPECT_EQ(kMagenta, lighter.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(250, 5, 250), lighter.GetPixelColor(1, 0));
    EXPECT_EQ(kWhite, lighter.GetPixelColor(2, 0));

    TestBitmap colored(bmp);
    // The first colour is the key to leave untouched, the second the tint. Swapped, the magenta
    // pixel would be recoloured.
    ASSERT_TRUE(colored.Colorize(kMagenta, kRed));
    EXPECT_EQ(kMagenta, colored.GetPixelColor(0, 0)) << "the key colour";
    const COLORREF clrGrey = colored.GetPixelColor(2, 0);
    EXPECT_EQ(HLStoRGB(0.0, 128 / 255.0, 1.0), clrGrey) << "red at the grey's lightness";

    // The range works as in AdjustHLS above, but here the pixels inside it are the ones changed,
    // and the last argument is the alpha they receive.
    ASSERT_TRUE(bmp.ReplaceColorRange(RGB(240, 0, 240), RGB(15, 15, 15), 0));
    EXPECT_EQ(0, AlphaAt(bmp, 0, 0));
    EXPECT_EQ(0, AlphaAt(bmp, 1, 0));
    EXPECT_EQ(RGB(250, 5, 250), bmp.GetPixelColor(1, 0)) << "colours kept";
    EXPECT_EQ(255, AlphaAt(bmp, 2, 0));
    TestBitmap rgb;
    ASSERT_TRUE(rgb.Make(2, 2, 24));
    EXPECT_FALSE(rgb.ReplaceColorRange(0, 0, 0)) << "32 bits only";
}

TEST(BitmapEffects, KeyColoursRemapAlphaInBorders)
{
    TestBitmap bmp;
    // Entries run row by row, so index y * 5 + x puts entry 24 at (4, 4).
    std::vector<COLORREF> colors(25, kWhite);
    colors[0] = kRed;   // (0, 0): transparent
    colors[24] = kBlue; // (4, 4): opaque
    MakeImage(bmp, 5, 5, colors, 200);
    const RECT rcAll = {0, 0, 5, 5};
    // These are border widths on the four sides, not coordinates: a frame one pixel wide inside
    // rcAll.
    const RECT rcBorders = {1, 1, 1, 1};
    // Within the frame the first key colour gives alpha 0, the second 255 and any other colour
    // 100. The interior keeps its 200.
    ASSERT_TRUE(bmp.RemapKeyColorsInBorder(rcAll, rcBorders, 100, kRed, kBlue));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const bool bBorder = x == 0 || y == 0 || x == 4 || y == 4;
            // The expected value starts from the frame rule, and the two key corners then override
            // it, so the corner tests have to come after it.
            BYTE nWant = bBorder ? 100 : 200;
            if (x == 0 && y == 0)
                nWant = 0;
            if (x == 4 && y == 4)
                nWant = 255;
            EXPECT_EQ(nWant, AlphaAt(bmp, x, y)) << x << ", " << y;
        }
    EXPECT_EQ(kRed, bmp.GetPixelColor(0, 0));
    // Without key colours the red corner, transparent until now, is set to 7 like its neighbours.
    ASSERT_TRUE(bmp.RemapKeyColorsInRect(rcAll, 7));
    EXPECT_EQ(7, AlphaAt(bmp, 0, 0)) << "no key colours: every pixel";
    EXPECT_EQ(7, AlphaAt(bmp, 2, 2));
}

// ---- fills -------------------------------------------------------------------------

TEST(BitmapFills, GradientBands)
{
    TestBitmap bmp;
    const COLORREF clrStart = RGB(10, 20, 30);
    const COLORREF clrEnd = RGB(110, 220, 130);
    // Ten bands over ten columns make each band one pixel wide. Each step is a tenth of the
    // difference: 10, 20 and 10 for the colours and -20 for alpha.
    ASSERT_TRUE(bmp.CreateGradient(clrStart, clrEnd, false, CSize(10, 2), 10, 255, 55));
    for (int k = 0; k < 10; ++k)
    {
        BYTE nAlpha = 0;
        // Band 3, for example, is RGB(40, 80, 60) with alpha 255 - 60 = 195.
        EXPECT_EQ(RGB(10 + 10 * k, 20 + 20 * k, 30 + 10 * k), bmp.GetPixelColor(k, 1, &nAlpha)) << k;
        EXPECT_EQ(255 - 20 * k, nAlpha);
    }
    EXPECT_EQ(RGB(100, 200, 120), bmp.GetPixelColor(9, 0)) << "(start + 9 end) / 10: the end is never reached";

    // A thousand bands are asked for on ten rows. They are limited to ten, so the top row is band
    // 9 and has the same colour as the last column of the horizontal gradient.
    ASSERT_TRUE(bmp.CreateGradient(clrStart, clrEnd, true, CSize(3, 10), 1000));
    EXPECT_EQ(clrStart, bmp.GetPixelColor(1, 9)) << "vertical bands start at the bottom";
    EXPECT_EQ(RGB(100, 200, 120), bmp.GetPixelColor(1, 0));

    // A band per pixel at most; the rest of the image is left alone.
    ASSERT_TRUE(bmp.CreateFilled(kBlue, CSize(4, 4), 9));
    const RECT rcMiddle = {1, 1, 3, 3};
    // Two columns allow two bands, whatever the 256 asks for: the first is pure red, the second
    // half way, with 255 / 2 cut to 127.
    ASSERT_TRUE(bmp.FillGradient(kRed, kGreen, false, rcMiddle, 256));
    EXPECT_EQ(kRed, bmp.GetPixelColor(1, 1));
    EXPECT_EQ(RGB(127, 127, 0), bmp.GetPixelColor(2, 2));
    EXPECT_EQ(kBlue, bmp.GetPixelColor(0, 0));
    // (3, 3) lies just outside the exclusive right and bottom edges, so it still has the alpha 9
    // of CreateFilled.
    EXPECT_EQ(9, AlphaAt(bmp, 3, 3));

    // Zero bands fail, and the image from the step before is emptied as well.
    EXPECT_FALSE(bmp.CreateGradient(kRed, kGreen, false, CSize(4, 4), 0));
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_FALSE(bmp.CreateFilled(kRed, CSize(0, 4)));
}

// ---- geometry ----------------------------------------------------------------------

TEST(BitmapGeometry, RotatedFrames)
{
    TestBitmap source;
    MakeImage(source, 4, 1, {kRed, kBlue, kGreen, kWhite}); // two 2 x 1 frames
    struct Case
    {
        int nAngle;
        int nFrames;
        // Whether the turned frames stand in a row or in a column. Two 1 x 2 frames make a 2 x 2
        // image when true and a 1 x 4 image when false.
        bool bResultSideBySide;
        CSize size;
        std::vector<COLORREF> pixels; // row by row
    };
    // Angles turn clockwise. With one frame only the left two pixels of the source, red and blue,
    // take part, so 90 and 270 give opposite orders.
    const Case cases[] = {
        {90, 1, true, CSize(1, 2), {kRed, kBlue}}, // the left pixel at the top
        {270, 1, true, CSize(1, 2), {kBlue, kRed}},
        {180, 1, true, CSize(2, 1), {kBlue, kRed}},
        {360, 2, true, CSize(4, 1), {kRed, kBlue, kGreen, kWhite}},
        {90, 2, true, CSize(2, 2), {kRed, kGreen, kBlue, kWhite}},
        {90, 2, false, CSize(1, 4), {kRed, kBlue, kGreen, kWhite}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAngle);
        SCOPED_TRACE(c.nFrames);
        CExtBitmap bmp;
        // 2 and 1 are the width and height of one source frame before turning.
        ASSERT_TRUE(bmp.AssignRotated(source, c.nAngle, c.nFrames, 2, 1, true, c.bResultSideBySide));
        // The size has to be right before the loop, which derives its indices into c.pixels from
        // it.
        ASSERT_EQ(c.size, bmp.GetSize());
        for (int i = 0; i < c.size.cx * c.size.cy; ++i)
            EXPECT_EQ(c.pixels[static_cast<size_t>(i)], bmp.GetPixelColor(i % c.size.cx, i / c.size.cx)) << i;
    }
    CExtBitmap bmp;
    // The turn must be a quarter turn or a multiple of one, there must be at least one frame, and
    // an 8-bit source is refused.
    EXPECT_FALSE(bmp.AssignRotated(source, 45, 1, 2, 1, true, true));
    EXPECT_FALSE(bmp.AssignRotated(source, 90, 0, 2, 1, true, true));
    TestBitmap indexed;
    ASSERT_TRUE(indexed.Make(2, 1, 8));
    EXPECT_FALSE(bmp.AssignRotated(indexed, 90, 1, 2, 1, true, true));
}

TEST(BitmapGeometry, FlipsMirrorInPlaceAtEveryDepth)
{
    TestBitmap bmp;
    MakeImage(bmp, 3, 2, {kRed, kGreen, kBlue, kWhite, kMagenta, RGB(1, 2, 3)});
    ASSERT_TRUE(bmp.FlipHorizontal());
    EXPECT_EQ(kBlue, bmp.GetPixelColor(0, 0));
    EXPECT_EQ(kGreen, bmp.GetPixelColor(1, 0));
    EXPECT_EQ(kRed, bmp.GetPixelColor(2, 0));
    // This covers the first two columns of both rows. After the horizontal flip the rows are blue,
    // green, red and RGB(1, 2, 3), magenta, white, so swapping the left part brings RGB(1, 2, 3)
    // to the top.
    const RECT rcLeft = {0, 0, 2, 2};
    ASSERT_TRUE(bmp.FlipVertical(&rcLeft));
    EXPECT_EQ(RGB(1, 2, 3), bmp.GetPixelColor(0, 0));
    EXPECT_EQ(kBlue, bmp.GetPixelColor(0, 1));
    EXPECT_EQ(kRed, bmp.GetPixelColor(2, 0)) << "outside the rectangle";
    EXPECT_FALSE(bmp.Flip(false, false));

    // Indexed pixels move as indices.
    TestBitmap indexed;
    ASSERT_TRUE(indexed.Make(3, 1, 4));
    // At 4 bits the high nibble is the left pixel: indices 1, 2, 3 and a padding nibble. Reversed
    // they are 3, 2, 1, hence 0x32 and 0x10; reversing whole bytes would go wrong at this odd
    // width.
    indexed.Row(0)[0] = 0x12;
    indexed.Row(0)[1] = 0x30;
    ASSERT_TRUE(indexed.Flip(true, false));
    EXPECT_EQ(0x32, indexed.Row(0)[0]);
    EXPECT_EQ(0x10, indexed.Row(0)[1]);
}

// ---- regions -----------------------------------------------------------------------

TEST(BitmapRegions, ColourKeyRegionsFromRowRuns)
{
    TestBitmap bmp;
    // K K A A / A K K A, K the key.
    const COLORREF K = kMagenta, A = RGB(10, 20, 30);
    MakeImage(bmp, 4, 2, {K, K, A, A, A, K, K, A});
    for (bool bMirror : {false, true})
    {
        SCOPED_TRACE(bMirror);
        HRGN hRegion = bmp.CreateRegionByColorKey(bMirror, 0xFF00FF);
        ASSERT_NE(nullptr, hRegion);
        const bool inside[2][4] = {{false, false, true, true}, {true, false, false, true}};
        // A mirrored region is compared with column 3 - x: in the top row x = 0 then looks at the
        // last entry, which is inside.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(inside[y][bMirror ? 3 - x : x], ::PtInRegion(hRegion, x, y) != FALSE) << x << ", " << y;
        ::DeleteObject(hRegion);
    }
    // Key and tolerance are 0x00RRGGBB; a 24-bit image works alike.
    TestBitmap rgb;
    ASSERT_TRUE(rgb.Make(3, 1, 24));
    rgb.SetPixelColor(0, 0, RGB(250, 5, 250));
    rgb.SetPixelColor(1, 0, kBlue);
    rgb.SetPixelColor(2, 0, kRed);
    // The tolerance holds per channel: 250, 5, 250 is 10, 5, 10 away from F0, 00, F0 and within
    // 0F, so pixel 0 is cut out.
    HRGN hRegion = rgb.CreateRegionByColorKey(false, 0xF000F0, 0x0F0F0F);
    ASSERT_NE(nullptr, hRegion);
    EXPECT_FALSE(::PtInRegion(hRegion, 0, 0));
    EXPECT_TRUE(::PtInRegion(hRegion, 1, 0));
    ::DeleteObject(hRegion);
    hRegion = rgb.CreateRegionByColorKey(false, 0x0000FF);
    EXPECT_FALSE(::PtInRegion(hRegion, 1, 0)) << "blue is the lowest byte";
    EXPECT_TRUE(::PtInRegion(hRegion, 2, 0));
    ::DeleteObject(hRegion);

    // All of the key colour: an empty region.
    MakeImage(bmp, 3, 3, std::vector<COLORREF>(9, K));
    hRegion = bmp.CreateRegionByColorKey(false, 0xFF00FF);
    // A valid but empty region differs from the null that an empty image returns below, so callers
    // can tell the two apart.
    ASSERT_NE(nullptr, hRegion);
    RECT rcBox;
    EXPECT_EQ(NULLREGION, ::GetRgnBox(hRegion, &rcBox));
    ::DeleteObject(hRegion);
    EXPECT_EQ(nullptr, CExtBitmap().CreateRegionByColorKey(false, 0));
}

TEST(BitmapRegions, CornersCutOutByAlpha)
{
    TestBitmap bmp;
    MakeImage(bmp, 4, 4, std::vector<COLORREF>(16, kWhite));
    bmp.SetPixelColor(0, 0, COLORREF(-1), 0);
    bmp.SetPixelColor(3, 3, COLORREF(-1), 0);
    bmp.SetPixelColor(1, 1, COLORREF(-1), 10); // inside the corner, alpha outside 0..5
    const RECT rcDst = {10, 20, 14, 24};
    // Corners of 2 x 2 cover the whole 4 x 4 image, so every pixel is tested against the alpha
    // range 0 to 5.
    const RECT rcPadding = {2, 2, 2, 2};
    for (bool bMirror : {false, true})
    {
        SCOPED_TRACE(bMirror);
        HRGN hRegion = bmp.CreateCornerRegionAll(bMirror, rcDst, rcPadding, 0, 5);
        ASSERT_NE(nullptr, hRegion);
        // Mirroring happens inside each corner, not across the image. Source column 0 moves from
        // 10 to 11 within the left corner, and column 3 from 13 to 12 within the right one.
        const POINT cut[2] = {{bMirror ? 11 : 10, 20}, {bMirror ? 12 : 13, 23}};
        int nInside = 0;
        for (int y = 20; y < 24; ++y)
            for (int x = 10; x < 14; ++x)
            {
                const bool bCut = (x == cut[0].x && y == cut[0].y) || (x == cut[1].x && y == cut[1].y);
                EXPECT_EQ(!bCut, ::PtInRegion(hRegion, x, y) != FALSE) << x << ", " << y;
                nInside += ::PtInRegion(hRegion, x, y) ? 1 : 0;
            }
        // Sixteen pixels less the two cut ones.
        EXPECT_EQ(14, nInside);
        ::DeleteObject(hRegion);
    }
    // The alphas present are 0, 10 and 255, none of them from 1 to 5. No match gives null, not a
    // full rectangle.
    EXPECT_EQ(nullptr, bmp.CreateCornerRegionAll(false, rcDst, rcPadding, 1, 5)) << "no corner pixel matches";
}

// ---- colour arithmetic ---------------------------------------------------------------

TEST(ColorArithmetic, HlsConversions)
{
    EXPECT_EQ(kRed, HLStoRGB(0.0, 0.5, 1.0));
    EXPECT_EQ(kGreen, HLStoRGB(1.0 / 3.0, 0.5, 1.0));
    // With saturation 0 the hue has no effect, and 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(RGB(127, 127, 127), HLStoRGB(0.3, 0.5, 0.0));
    EXPECT_EQ(kWhite, HLStoRGB(0.0, 1.5, 0.0)) << "saturates";
    // In spite of the HSL in its name, lightness is the second argument and saturation the third:
    // 0.5 and 1.0 the other way round would give white.
    EXPECT_EQ(kRed, HSLtoRGBDegrees(0.0, 0.5, 1.0));
    EXPECT_EQ(kGreen, HSLtoRGBDegrees(120.0, 0.5, 1.0));
    EXPECT_EQ(kBlue, HSLtoRGBDegrees(240.0, 0.5, 1.0));

    double h = 0, s = 0, l = 0;
    // The results come back as hue, saturation, lightness, while HLStoRGB takes hue, lightness,
    // saturation. The round trip below has to swap them.
    RGBtoHLS(kBlue, &h, &s, &l);
    EXPECT_DOUBLE_EQ(2.0 / 3.0, h);
    EXPECT_DOUBLE_EQ(1.0, s);
    EXPECT_DOUBLE_EQ(0.5, l);
    for (COLORREF clr : {RGB(10, 20, 30), RGB(200, 100, 50), RGB(255, 255, 254), RGB(1, 0, 0), RGB(128, 200, 90)})
    {
        RGBtoHLS(clr, &h, &s, &l);
        const COLORREF back = HLStoRGB(h, l, s);
        // Truncation on the way back may cost a step per channel, so the trip is held to a
        // difference of 1 and not to equality.
        EXPECT_NEAR(GetRValue(clr), GetRValue(back), 1) << clr;
        EXPECT_NEAR(GetGValue(clr), GetGValue(back), 1) << clr;
        EXPECT_NEAR(GetBValue(clr), GetBValue(back), 1) << clr;
    }
    EXPECT_EQ(kWhite, AdjustColorHLS(RGB(10, 20, 30), 0.0, 1.0, 0.0));
    EXPECT_EQ(RGB(0, 0, 0), AdjustColorHLS(RGB(10, 20, 30), 0.0, -1.0, 0.0));
    EXPECT_EQ(RGB(245, 235, 225), CExtBitmap::InvertColor(RGB(10, 20, 30)));
}

TEST(ColorArithmetic, BlendsSaturate)
{
    const COLORREF a = RGB(200, 100, 0);
    const COLORREF b = RGB(0, 0, 100);
    // The weight belongs to the first colour: half of 200, 100, 0 plus half of 0, 0, 100.
    EXPECT_EQ(RGB(100, 50, 50), BlendColorsPercent(a, b, 50)) << "per cent";
    EXPECT_EQ(RGB(100, 50, 50), BlendColorsPercent(a, b, 500)) << "per mille";
    EXPECT_EQ(RGB(20, 10, 90), BlendColorsPercent(a, b, 100)) << "100 is read per mille: a tenth of a";
    EXPECT_EQ(RGB(0, 0, 100), BlendColorsPercent(a, b, 0));
    // At 1500 per mille the first colour weighs 1.5 and the second -0.5. White over black would
    // exceed 255, and black over white would fall below 0, so both ends of the clamp are covered.
    EXPECT_EQ(kWhite, BlendColorsPercent(kWhite, RGB(0, 0, 0), 1500)) << "clamped, not wrapped";
    EXPECT_EQ(RGB(0, 0, 0), BlendColorsPercent(RGB(0, 0, 0), kWhite, 1500));

    EXPECT_EQ(a, BlendColors(a, b, 255));
    EXPECT_EQ(b, BlendColors(a, b, 0));
    // Here the weight is out of 255: 200 * 128 / 255 = 100.4 and 100 * 127 / 255 = 49.8, each
    // truncated, which is why blue is 49 and not 50.
    EXPECT_EQ(RGB(100, 50, 49), BlendColors(a, b, 128));
    EXPECT_EQ(kWhite, BlendColors(kWhite, RGB(0, 0, 0), 300));
    EXPECT_EQ(RGB(0, 0, 0), BlendColors(RGB(0, 0, 0), kWhite, 300));
}

} // namespace
