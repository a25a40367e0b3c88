// Resampling: the kernels of CExtBitmap::Filter, Scale and ScaleBox, and
// bitmaps scaled to the screen for static controls.
#include "tests/toolkit/base/base_test_res.h"
#include "tests/toolkit/base/bitmap_test_util.h"
#include "tests/support/test_window.h"

#include <cmath>
#include <cstring>
#include <vector>

using bitmap_test::TestBitmap;

namespace {

typedef CExtBitmap::Filter Filter;

// Copies the whole pixel store, row padding included, so a test can compare the bytes after the
// image block has been replaced. The length is stride times height: a 3 by 3 image at 8 bits gives
// 4 * 3 = 12 bytes. The rows come in stored order, bottom row first, and the image must not be
// empty because the header is read straight away.
std::vector<BYTE> Rows(TestBitmap& bmp)
{
    const BITMAPINFOHEADER* h = bmp.Header();
    const size_t n = static_cast<size_t>(TestBitmap::GetRowStride(h->biWidth, h->biBitCount)) * h->biHeight;
    const BYTE* p = TestBitmap::GetRows(bmp.Header());
    return std::vector<BYTE>(p, p + n);
}

TEST(BitmapFilter, KernelsNamesAndWidths)
{
    struct Case
    {
        UINT nKernel;
        const char* name;
        // The width a filter has straight after construction, before any SetWidth or SetType.
        double dWidth;
        bool bUsesWidth;
    };
    const Case cases[] = {
        {Filter::KERNEL_BOX, "Box", 0.5, true},          {Filter::KERNEL_LINEAR, "Linear", 1, false},
        {Filter::KERNEL_BILINEAR, "Bilinear", 1, true},  {Filter::KERNEL_HERMITE, "Hermite", 1, false},
        {Filter::KERNEL_SINC, "Sinc", 1, false},         {Filter::KERNEL_CATMULL_ROM, "Catmull-Rom", 2, false},
        {Filter::KERNEL_B_SPLINE, "B-Spline", 2, false}, {Filter::KERNEL_BLACKMAN, "Blackman", 0.5, true},
        {Filter::KERNEL_LANCZOS, "Lanczos", 3, true},    {Filter::KERNEL_QUADRATIC, "Quadratic", 1, false},
        {Filter::KERNEL_GAUSSIAN, "Gaussian", 3, true},  {Filter::KERNEL_HAMMING, "Hamming", 0.5, true},
        {Filter::KERNEL_BICUBIC, "Bicubic", 2, false},   {13, "", 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nKernel);
        const Filter filter(c.nKernel);
        EXPECT_STREQ(c.name, filter.GetName());
        EXPECT_EQ(c.dWidth, filter.GetWidth());
        EXPECT_EQ(c.bUsesWidth, filter.UsesWidth());
        // Ten parameter slots whatever the kernel, so the valid indexes are 0 to 9.
        EXPECT_EQ(10, filter.GetParameterCount());
    }
    // An unknown kernel number still builds a filter, with an empty name and width 1, and its
    // curve is zero even at the centre.
    Filter unknown(13);
    EXPECT_EQ(0.0, unknown.Evaluate(0.0));
    // Another kernel keeps the width and the parameters.
    Filter filter(Filter::KERNEL_LANCZOS);
    // Only the kernel changes here: the width 3 left by Lanczos stays until ResetWidth brings back
    // the 0.5 of the box.
    filter.SetType(Filter::KERNEL_BOX);
    EXPECT_EQ(3.0, filter.GetWidth());
    filter.ResetWidth();
    EXPECT_EQ(0.5, filter.GetWidth());
    // Index 10 is one past the last slot. The write is ignored and the read answers 0, while index
    // 9 below is stored normally.
    filter.SetParameterAt(10, 5.0);
    EXPECT_EQ(0.0, filter.GetParameterAt(10));
    filter.SetParameterAt(9, 5.0);
    EXPECT_EQ(5.0, filter.GetParameterAt(9));
}

TEST(BitmapFilter, KernelValues)
{
    const double kPi = 3.14159265358979323846;
    struct Case
    {
        UINT nKernel;
        double x;
        double k;
    };
    // The points sit where a curve is easy to get wrong: on and just past an edge, at negative x,
    // and in the outer piece of a two-piece cubic. The box still counts 0.5 as inside. Catmull-Rom
    // at 1.5 is (4 - 12 + 11.25 - 3.375) / 2 = -0.0625, and the B-spline there is (2 - 1.5)^3 / 6.
    const Case cases[] = {
        {Filter::KERNEL_BICUBIC, 0.0, 16.0 / 18.0}, // B = C = 1/3: p2 = (6 - 2/3) / 6
        {Filter::KERNEL_BOX, 0.5, 1.0},
        {Filter::KERNEL_BOX, 0.51, 0.0},
        {Filter::KERNEL_LINEAR, -0.25, 0.75},
        {Filter::KERNEL_LINEAR, 1.0, 0.0},
        {Filter::KERNEL_HERMITE, 0.5, 0.5},
        {Filter::KERNEL_SINC, 0.5, 2.0 / kPi},
        {Filter::KERNEL_SINC, 7.5, -2.0 / (15.0 * kPi)}, // not limited by the width
        {Filter::KERNEL_CATMULL_ROM, 0.0, 1.0},
        {Filter::KERNEL_CATMULL_ROM, -1.5, -0.0625},
        {Filter::KERNEL_B_SPLINE, 0.0, 4.0 / 6.0},
        {Filter::KERNEL_B_SPLINE, 1.5, 0.125 / 6.0},
        {Filter::KERNEL_BLACKMAN, 0.0, 1.0},
        {Filter::KERNEL_LANCZOS, 0.0, 1.0},
        {Filter::KERNEL_LANCZOS, 1.0, 0.0},
        {Filter::KERNEL_LANCZOS, 1.5, (std::sin(kPi * 0.5) / (kPi * 0.5)) * (std::sin(kPi * 1.5) / (kPi * 1.5))},
        {Filter::KERNEL_LANCZOS, 3.0, 0.0},
        {Filter::KERNEL_QUADRATIC, 0.0, 0.75},
        {Filter::KERNEL_QUADRATIC, 1.0, 0.125},
        {Filter::KERNEL_GAUSSIAN, 0.0, 1.0 / std::sqrt(2.0 * kPi)},
        {Filter::KERNEL_HAMMING, 0.0, 1.0},
        {Filter::KERNEL_BILINEAR, 0.25, 0.75},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Filter(c.nKernel).GetName());
        SCOPED_TRACE(c.x);
        // A fresh filter for each case keeps the default width and parameters in force, which the
        // bicubic value with B = C = 1/3 depends on.
        EXPECT_NEAR(c.k, Filter(c.nKernel).Evaluate(c.x), 1e-12);
    }
    // B = 0, C = 1/2 is the Catmull-Rom curve.
    const double bc[] = {0.0, 0.5};
    // The array holds B first and C second, and the last argument is its length.
    const Filter mitchell(Filter::KERNEL_BICUBIC, bc, 2);
    const Filter catmullRom(Filter::KERNEL_CATMULL_ROM);
    // The points cover both cubic pieces, below 1 and from 1 to 2, and the joint between them at
    // 1.
    for (double x : {0.0, 0.3, 1.0, 1.7})
        EXPECT_NEAR(catmullRom.Evaluate(x), mitchell.Evaluate(x), 1e-12) << x;
}

TEST(BitmapScale, BoxTwoByTwoToFourByFourRepeatsEachPixel)
{
    for (int nBitsPerPixel : {24, 32})
    {
        SCOPED_TRACE(nBitsPerPixel);
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(2, 2, nBitsPerPixel));
        // The third pixel is fully transparent but has a colour, which must come through the
        // scaling unchanged at 32 bits.
        const RGBQUAD px[4] = {bitmap_test::Quad(255, 0, 0, 255), bitmap_test::Quad(0, 255, 0, 128),
                               bitmap_test::Quad(0, 0, 255, 0), bitmap_test::Quad(9, 99, 199, 255)};
        for (int i = 0; i < 4; ++i)
            bmp.SetPixel(i % 2, i / 2, px[i]);
        ASSERT_TRUE(bmp.ScaleBox(4, 4));
        ASSERT_EQ(CSize(4, 4), bmp.GetSize());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Each source pixel covers a 2 by 2 square of the result. For example, (3, 2) maps
                // to index 1 * 2 + 1 = 3, the last pixel.
                const RGBQUAD& want = px[(y / 2) * 2 + x / 2];
                BYTE nAlpha = 0;
                EXPECT_EQ(RGB(want.rgbRed, want.rgbGreen, want.rgbBlue), bmp.GetPixelColor(x, y, &nAlpha));
                // A 24-bit image has no place for alpha, so it reads as 255 whatever was written.
                EXPECT_EQ(nBitsPerPixel == 32 ? want.rgbReserved : 255, nAlpha);
            }
    }
}

TEST(BitmapScale, RefusedAndSameSize)
{
    TestBitmap indexed;
    ASSERT_TRUE(indexed.Make(3, 3, 8));
    // One index that is not zero makes the byte comparison below able to notice a cleared or
    // replaced block.
    indexed.Row(1)[1] = 7;
    const std::vector<BYTE> before = Rows(indexed);
    EXPECT_FALSE(indexed.ScaleBox(6, 6));
    EXPECT_EQ(CSize(3, 3), indexed.GetSize());
    EXPECT_EQ(before, Rows(indexed));

    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(3, 3, 200, 100, 50, 128));
    EXPECT_FALSE(bmp.ScaleBox(0, 3));
    EXPECT_FALSE(bmp.ScaleBox(3, -1));
    // An image without a block has nothing to scale and is refused too.
    EXPECT_FALSE(CExtBitmap().ScaleBox(2, 2));
    Filter noWidth(Filter::KERNEL_LANCZOS);
    // A kernel of zero width reaches no source pixel, so Scale must refuse it instead of working
    // with an empty set of weights.
    noWidth.SetWidth(0.0);
    EXPECT_FALSE(bmp.Scale(5, 5, noWidth));
    EXPECT_EQ(CSize(3, 3), bmp.GetSize());

    // The same size: nothing is touched, a premultiplied image stays so.
    bmp.SetPremultipliedFlag(true);
    bmp.PremultiplyAlpha(true);
    const std::vector<BYTE> premultiplied = Rows(bmp);
    // Read after PremultiplyAlpha, which itself reports a change, so that only a notification from
    // Scale could move the counter.
    const int nChanges = bmp.m_nChanges;
    EXPECT_TRUE(bmp.Scale(3, 3, Filter(Filter::KERNEL_LANCZOS)));
    EXPECT_TRUE(bmp.IsPremultiplied());
    EXPECT_EQ(premultiplied, Rows(bmp));
    EXPECT_EQ(nChanges, bmp.m_nChanges);
}

// A flat image shows whether the weights for each result pixel add up to one. Kernels such as the
// Gaussian do not do so by themselves when sampled at pixel distances, and any remainder would
// shift the colour.
TEST(BitmapScale, UniformImagesStayUniformWithEveryKernel)
{
    for (UINT nKernel = 0; nKernel < Filter::KERNEL_COUNT; ++nKernel)
    {
        const Filter filter(nKernel);
        SCOPED_TRACE(filter.GetName());
        // Starting from 5 by 3, these sizes enlarge both directions, shrink both, and enlarge one
        // while shrinking the other.
        for (const SIZE& size : {SIZE{11, 9}, SIZE{2, 2}, SIZE{9, 1}})
        {
            TestBitmap bmp;
            ASSERT_TRUE(bmp.Make32(5, 3, 10, 200, 90, 150));
            ASSERT_TRUE(bmp.Scale(size.cx, size.cy, filter));
            ASSERT_EQ(CSize(size), bmp.GetSize());
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x)
                {
                    BYTE nAlpha = 0;
                    // The alpha of 150 matters: colours weighted by alpha must be divided back
                    // exactly. The assertion stops at the first wrong pixel instead of reporting
                    // each one.
                    ASSERT_EQ(RGB(10, 200, 90), bmp.GetPixelColor(x, y, &nAlpha)) << x << ", " << y;
                    ASSERT_EQ(150, nAlpha);
                }
        }
    }
}

TEST(BitmapScale, AlphaWeightsTheColours)
{
    // Opaque red beside transparent green: the mixed pixel is red, half
    // transparent; the result is straight even from a premultiplied image.
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(2, 1, 255, 0, 0, 255));
    bmp.Put32(1, 0, 0, 255, 0, 0);
    bmp.SetPremultipliedFlag(true);
    bmp.PremultiplyAlpha(true);
    ASSERT_TRUE(bmp.ScaleBox(1, 1));
    EXPECT_FALSE(bmp.IsPremultiplied());
    // The bytes are blue, green, red, alpha. Alpha is (255 + 0) / 2 = 127.5, rounded to 128. Green
    // has weight 0, so red stays 255 instead of dropping to 128.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 128}), Rows(bmp));

    // Fully transparent samples keep their plain average.
    ASSERT_TRUE(bmp.Make32(2, 1, 100, 0, 0, 0));
    bmp.Put32(1, 0, 200, 50, 0, 0);
    ASSERT_TRUE(bmp.ScaleBox(1, 1));
    // With both alphas 0 the weights add up to nothing, so the colours are averaged plainly: red
    // (100 + 200) / 2 = 150 and green (0 + 50) / 2 = 25.
    EXPECT_EQ((std::vector<BYTE>{0, 25, 150, 0}), Rows(bmp));

    // Without an alpha mask the fourth byte is a channel like the others.
    ASSERT_TRUE(bmp.Make(2, 1, 32, false, 0));
    bmp.Put32(0, 0, 255, 0, 0, 10);
    bmp.Put32(1, 0, 0, 255, 0, 30);
    ASSERT_TRUE(bmp.ScaleBox(1, 1));
    // Red and green each give 127.5, rounded to 128, and the fourth byte gives (10 + 30) / 2 = 20.
    // Had it been used as alpha, red would be 255 * 10 / 40, about 64.
    EXPECT_EQ((std::vector<BYTE>{0, 128, 128, 20}), Rows(bmp));
}

TEST(BitmapScale, SixteenBitColourFieldsAreResampledApart)
{
    // Red beside blue gives purple, not a mix of the packed words.
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make(2, 1, 16, true));
    // Two little-endian words: 0xF800 is full red and 0x001F is full blue.
    const BYTE words[] = {0x00, 0xF8, 0x1F, 0x00};
    std::memcpy(bmp.Row(0), words, sizeof words);
    ASSERT_TRUE(bmp.ScaleBox(1, 1));
    const BYTE* p = bmp.Row(0);
    // Each five-bit field gives 31 / 2 = 15.5, rounded to 16, so the word is 16 << 11 | 16 =
    // 0x8010. Averaging the words themselves would give 0x7C0F, which has 32 in the green field.
    EXPECT_EQ(0x8010, p[0] | (p[1] << 8)) << "red 16, green 0, blue 16";
}

TEST(BitmapScale, ScaledToStaticFollowsTheScreenScale)
{
    bitmap_test::TestHolder holder;
    // The scale must be in place before the picture is loaded: 120 dpi over the standard 96 gives
    // 1.25.
    holder.ApplyScreenDpi(120, 120);
    ASSERT_EQ(1.25, holder.m_dScaleFactor);
    test_support::TestWindow window(200, 200, false);
    // SS_BITMAP is what lets the control take and return a bitmap through STM_SETIMAGE and
    // STM_GETIMAGE.
    HWND hStatic = ::CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 50, 50, window, nullptr,
                                   ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(nullptr, hStatic);
    CExtBitmap bmp;
    // A new control shows no image yet, so there is no previous handle to return.
    EXPECT_EQ(nullptr, bmp.SetScaledToStatic(IDB_BT_PICTURE, hStatic));
    EXPECT_EQ(CSize(20, 20), bmp.GetSize());
    HBITMAP hShown = reinterpret_cast<HBITMAP>(::SendMessage(hStatic, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm = {};
    ASSERT_NE(0, ::GetObject(hShown, sizeof bm, &bm));
    EXPECT_EQ(20, bm.bmWidth);
    EXPECT_EQ(20, bm.bmHeight);
    EXPECT_EQ(RGB(255, 0, 0), bmp.GetPixelColor(10, 10));
    HBITMAP hPrevious = bmp.SetScaledToStatic(IDB_BT_PICTURE, hStatic);
    EXPECT_EQ(hShown, hPrevious) << "the previous image goes back to the caller";
    ::DeleteObject(hPrevious);
    // The old value of hShown was deleted as hPrevious, so the variable is reused for the second
    // image. Sending a null image takes that bitmap out of the control while the window still
    // exists, and the test then deletes it.
    hShown = reinterpret_cast<HBITMAP>(::SendMessage(hStatic, STM_SETIMAGE, IMAGE_BITMAP, 0));
    ::DestroyWindow(hStatic);
    ::DeleteObject(hShown);
}

} // namespace
