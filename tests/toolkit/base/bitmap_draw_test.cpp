// Drawing images on memory DCs: exact placement, alpha blending through the
// platform and the toolkit's own blending, nine parts, skins and the cache.
#include "tests/toolkit/base/bitmap_test_util.h"
#include "toolkit/base/alpha_blend_rows.h"
#include "toolkit/base/bitmap_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using bitmap_test::Quad;
using bitmap_test::Surface;
using bitmap_test::TestBitmap;
using bitmap_test::TestHolder;

namespace {

// Records every Draw call (destination and source rectangles).
class RecordingBitmap : public TestBitmap
{
public:
    struct Call
    {
        RECT rcDst;
        RECT rcSrc;
    };
    int Draw(HDC hDC, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD dwRop) const override
    {
        m_calls.push_back({{x, y, x + w, y + h}, {sx, sy, sx + sw, sy + sh}});
        return TestBitmap::Draw(hDC, x, y, w, h, sx, sy, sw, sh, dwRop);
    }
    bool Drew(const RECT& rcDst) const
    {
        for (const Call& call : m_calls)
            if (::EqualRect(&call.rcDst, &rcDst))
                return true;
        return false;
    }
    mutable std::vector<Call> m_calls;
};

// A 32-bit opaque image whose pixel (x, y) is RGB(x * 15 + 5, y * 30 + 5, 99).
void MakeGradient(TestBitmap& bmp, int nWidth, int nHeight)
{
    ASSERT_TRUE(bmp.Make(nWidth, nHeight, 32));
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            bmp.Put32(x, y, BYTE(x * 15 + 5), BYTE(y * 30 + 5), 99, 255);
}

DWORD GradientAt(int x, int y)
{
    return (DWORD(x * 15 + 5) << 16) | (DWORD(y * 30 + 5) << 8) | 99;
}

// How many pixels of two pictures of one size differ.
size_t CountDifferentPixels(const std::vector<DWORD>& arrA, const std::vector<DWORD>& arrB)
{
    size_t nWrong = 0;
    for (size_t i = 0; i < arrA.size() && i < arrB.size(); ++i)
        nWrong += arrA[i] != arrB[i] ? 1 : 0;
    return nWrong + (arrA.size() > arrB.size() ? arrA.size() - arrB.size() : arrB.size() - arrA.size());
}

int g_nPlatformBlends = 0;
HGDIOBJ g_hLastBlendSource = nullptr;

BOOL WINAPI CountingAlphaBlend(HDC hDst, int x, int y, int w, int h, HDC hSrc, int sx, int sy, int sw, int sh,
                               BLENDFUNCTION bf)
{
    ++g_nPlatformBlends;
    g_hLastBlendSource = ::GetCurrentObject(hSrc, OBJ_BITMAP);
    return ::AlphaBlend(hDst, x, y, w, h, hSrc, sx, sy, sw, sh, bf);
}

TEST(BitmapDraw, PlacesTheSourceRectangleExactly)
{
    TestBitmap bmp;
    MakeGradient(bmp, 5, 4);
    struct Case
    {
        POINT ptOrg; // window origin of the DC
        RECT rcDst;
        RECT rcSrc;
    };
    const Case cases[] = {
        {{0, 0}, {2, 3, 7, 7}, {0, 0, 5, 4}}, {{0, 0}, {0, 0, 2, 2}, {1, 1, 3, 3}},
        {{0, 0}, {4, 1, 7, 2}, {1, 2, 4, 3}}, {{0, 0}, {0, 0, 10, 8}, {0, 0, 5, 4}},
        {{3, 4}, {5, 6, 8, 9}, {2, 1, 5, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dst " << c.rcDst.left << "," << c.rcDst.top << " src " << c.rcSrc.left
                                        << "," << c.rcSrc.top);
        Surface surface(12, 12, 0xFF000000);
        ::SetWindowOrgEx(surface, c.ptOrg.x, c.ptOrg.y, nullptr);
        ASSERT_TRUE(bmp.DrawRect(surface, c.rcDst, c.rcSrc));
        POINT ptOrg;
        ::GetWindowOrgEx(surface, &ptOrg);
        EXPECT_EQ(c.ptOrg.x, ptOrg.x);
        EXPECT_EQ(c.ptOrg.y, ptOrg.y);
        const int nDstWidth = c.rcDst.right - c.rcDst.left, nDstHeight = c.rcDst.bottom - c.rcDst.top;
        const int nSrcWidth = c.rcSrc.right - c.rcSrc.left, nSrcHeight = c.rcSrc.bottom - c.rcSrc.top;
        int nWrong = 0;
        for (int y = 0; y < 12; ++y)
        {
            for (int x = 0; x < 12; ++x)
            {
                const int lx = x + c.ptOrg.x - c.rcDst.left, ly = y + c.ptOrg.y - c.rcDst.top;
                DWORD dwExpected = 0;
                if (lx >= 0 && ly >= 0 && lx < nDstWidth && ly < nDstHeight)
                    dwExpected = GradientAt(c.rcSrc.left + lx * nSrcWidth / nDstWidth,
                                            c.rcSrc.top + ly * nSrcHeight / nDstHeight);
                if (surface.Rgb(x, y) != dwExpected && ++nWrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << surface.Rgb(x, y)
                                  << " instead of " << dwExpected;
            }
        }
        EXPECT_EQ(0, nWrong);
    }
    CExtBitmap empty;
    Surface surface(2, 2);
    EXPECT_EQ(-1, empty.Draw(surface, 0, 0, 1, 1, 0, 0, 1, 1));
    EXPECT_EQ(-1, bmp.Draw(nullptr, 0, 0, 1, 1, 0, 0, 1, 1));
    EXPECT_EQ(-1, bmp.StretchToDC(nullptr, 0, 0, 1, 1, 0, 0, 1, 1));
    EXPECT_FALSE(empty.DrawWhole(surface, 0, 0, 1, 1));
}

TEST(BitmapDraw, EveryDepthShowsTheColoursItReads)
{
    struct Case
    {
        int nBpp;
        bool b565;
    };
    for (const Case& c : {Case{16, true}, Case{16, false}, Case{24, false}, Case{32, false}, Case{8, false}})
    {
        SCOPED_TRACE(testing::Message() << c.nBpp << (c.b565 ? " 5-6-5" : ""));
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(2, 1, c.nBpp, c.b565));
        if (c.nBpp == 8)
        {
            bmp.Table()[1] = Quad(0, 130, 0, 0);
            bmp.Row(0)[1] = 1;
        }
        else
            ASSERT_TRUE(bmp.SetPixelColor(1, 0, RGB(0, 128, 0), 255));
        CExtBitmap copy(bmp);
        ASSERT_TRUE(copy.ConvertTo32Bpp());
        const COLORREF clr = copy.GetPixelColor(1, 0);
        Surface surface(2, 1, 0);
        ASSERT_TRUE(bmp.DrawWhole(surface, 0, 0, 2, 1));
        // The platform widens 5 and 6 bits by repeating their high bits: a
        // step or two from GetPixel's rounding.
        auto expectNear = [&](DWORD dwGot) {
            EXPECT_NEAR(GetRValue(clr), int(dwGot >> 16 & 0xFF), 2);
            EXPECT_NEAR(GetGValue(clr), int(dwGot >> 8 & 0xFF), 2);
            EXPECT_NEAR(GetBValue(clr), int(dwGot & 0xFF), 2);
        };
        expectNear(surface.Rgb(1, 0));
        HBITMAP hDdb = bmp.CreateHBITMAP(nullptr, true);
        ASSERT_NE(nullptr, hDdb);
        TestBitmap back;
        ASSERT_TRUE(back.FromHBITMAP(hDdb));
        ::DeleteObject(hDdb);
        ASSERT_TRUE(back.ConvertTo32Bpp());
        const COLORREF clrBack = back.GetPixelColor(1, 0);
        SCOPED_TRACE("through a device bitmap");
        expectNear(DWORD(GetRValue(clrBack)) << 16 | DWORD(GetGValue(clrBack)) << 8 | GetBValue(clrBack));
    }
}

TEST(BitmapBlend, PlatformAndOwnBlendingAgree)
{
    struct Case
    {
        bool bPlatform;
        bool bPremultiplied;
        BYTE nConstant;
    };
    const Case cases[] = {
        {false, false, 255}, {false, false, 128}, {false, true, 255}, {false, true, 128},
        {true, false, 255},  {true, false, 128},  {true, true, 255},  {true, true, 128},
    };
    const BYTE kAlphas[] = {0, 1, 64, 128, 200, 255};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.bPlatform ? "platform" : "own") << (c.bPremultiplied ? " pm" : "")
                                        << " k=" << int(c.nConstant));
        TestHolder holder;
        if (!c.bPlatform)
            holder.m_pfnMsImgAlphaBlend = nullptr;
        ASSERT_TRUE(!c.bPlatform || holder.m_pfnMsImgAlphaBlend != nullptr);
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(6, 1, 32));
        for (int x = 0; x < 6; ++x)
            bmp.Put32(x, 0, 200, 100, 50, kAlphas[x]);
        if (c.bPremultiplied)
        {
            bmp.SetPremultipliedFlag(true);
            bmp.PremultiplyAlpha(true);
        }
        TestBitmap before(bmp);
        Surface surface(6, 1, 0xFF204080);
        ASSERT_EQ(0, bmp.AlphaBlendWhole(surface, 0, 0, 6, 1, c.nConstant));
        for (int x = 0; x < 6; ++x)
        {
            // MulDiv rounding on the straight colour.
            const int a = c.nConstant == 255 ? kAlphas[x] : (kAlphas[x] * c.nConstant + 127) / 255;
            const int src[3] = {50, 100, 200}, dst[3] = {0x80, 0x40, 0x20};
            const DWORD dwPixel = surface.At(x, 0);
            for (int i = 0; i < 3; ++i)
            {
                const int nExpected = ((255 - a) * dst[i] + 127) / 255 + (src[i] * a + 127) / 255;
                const int nGot = (dwPixel >> (8 * i)) & 0xFF;
                // The platform rounds in its own way; premultiplied pixels
                // carry the rounding of their premultiplication.
                const int nSlack = (c.bPlatform || c.bPremultiplied) ? 2 : 0;
                EXPECT_LE(std::abs(nGot - nExpected), nSlack) << "x " << x << " channel " << i;
            }
            if (!c.bPlatform)
            {
                EXPECT_EQ(0u, dwPixel >> 24) << "the own blending leaves alpha 0";
            }
        }
        // Drawing never changes the image.
        EXPECT_EQ(c.bPremultiplied, bmp.IsPremultiplied());
        EXPECT_EQ(0, memcmp(TestBitmap::GetRows(before.Header()), TestBitmap::GetRows(bmp.Header()), 24));
    }
}

// Whole blends, by the own blending and through the platform, leave the
// same pixels whether the rows are blended and premultiplied by the SSE2 or
// by the scalar forms: every width from 1 to 17 pixels, source rectangles
// that start at odd columns and rows of the image (unaligned rows), clipped
// by the image's edge (drawn through a stretched copy), straight and
// premultiplied images, constant alpha 255, 128 and 0.
TEST(BitmapBlend, VectorAndScalarRowsDrawTheSamePixels)
{
    if (!ExtBlendRowsUseSse2())
        GTEST_SKIP() << "this processor has no SSE2";
    const int kImage = 24;
    TestBitmap straight;
    ASSERT_TRUE(straight.Make(kImage, kImage, 32));
    unsigned nSeed = 12345;
    const auto next = [&nSeed] {
        nSeed = nSeed * 1103515245u + 12345u;
        return BYTE(nSeed >> 16);
    };
    for (int y = 0; y < kImage; ++y)
        for (int x = 0; x < kImage; ++x)
        {
            const BYTE nKind = next() % 4;
            const BYTE a = nKind == 0 ? 0 : nKind == 1 ? 255 : next();
            straight.Put32(x, y, next(), next(), next(), a);
        }
    TestBitmap premultiplied(straight);
    premultiplied.SetPremultipliedFlag(true);
    premultiplied.PremultiplyAlpha(true);
    const BYTE kConstants[] = {255, 128, 0};
    int nMismatches = 0;
    for (int nPlatform = 0; nPlatform < 2; ++nPlatform)
        for (const TestBitmap* pImage : {&straight, &premultiplied})
            for (BYTE nConstant : kConstants)
                for (int nWidth = 1; nWidth <= 17; ++nWidth)
                {
                    const int nSrcX = nWidth % 4 + 1, nSrcY = nWidth % 3;
                    // Widths above 14 reach past the image's right edge.
                    const int nSrcWidth = std::min(nWidth, kImage - nSrcX + 3);
                    std::vector<DWORD> pixels[2];
                    for (int nForm = 0; nForm < 2; ++nForm)
                    {
                        TestHolder holder;
                        if (nPlatform == 0)
                            holder.m_pfnMsImgAlphaBlend = nullptr;
                        Surface surface(20, 4, 0xFF336699);
                        ::GdiFlush();
                        for (int y = 0; y < 4; ++y)
                            for (int x = 0; x < 20; ++x)
                                surface.m_pBits[y * 20 + x] =
                                    DWORD(x * 12) << 16 | DWORD(y * 60) << 8 | DWORD(x * y * 3);
                        ExtBlendRowsKeepScalar(nForm == 1);
                        const int nResult =
                            pImage->AlphaBlend(surface, 1, 0, nWidth, 3, nSrcX, nSrcY, nSrcWidth, 3, nConstant);
                        ExtBlendRowsKeepScalar(false);
                        ASSERT_EQ(0, nResult);
                        for (int y = 0; y < 4; ++y)
                            for (int x = 0; x < 20; ++x)
                                pixels[nForm].push_back(surface.At(x, y));
                    }
                    if (pixels[0] != pixels[1] && ++nMismatches <= 5)
                        ADD_FAILURE() << (nPlatform ? "platform" : "own") << ", "
                                      << (pImage == &straight ? "straight" : "premultiplied") << ", constant alpha "
                                      << int(nConstant) << ", " << nWidth << " pixels";
                }
    EXPECT_EQ(0, nMismatches);
}

TEST(BitmapBlend, ImagesWithoutAlphaAreOpaque)
{
    TestHolder holder;
    TestBitmap bmp24;
    ASSERT_TRUE(bmp24.Make(2, 2, 24));
    TestBitmap bmpNoMask;
    ASSERT_TRUE(bmpNoMask.Make(2, 2, 32, false, 0));
    for (TestBitmap* pBmp : {&bmp24, &bmpNoMask})
    {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                ASSERT_TRUE(pBmp->SetPixelColor(x, y, RGB(10, 20, 30), 0));
        Surface surface(2, 2, 0xFFFFFFFF);
        EXPECT_NE(-1, pBmp->AlphaBlendWhole(surface, 0, 0, 2, 2, 128)) << "Draw's result";
        EXPECT_EQ(0x0A141Eu, surface.Rgb(1, 1));
    }
    CExtBitmap empty;
    Surface surface(1, 1);
    EXPECT_EQ(-1, empty.AlphaBlendWhole(surface, 0, 0, 1, 1));
    EXPECT_EQ(-1, bmp24.AlphaBlendWhole(nullptr, 0, 0, 1, 1));
}

TEST(BitmapBlend, OwnBlendingSaturates)
{
    TestHolder holder;
    holder.m_pfnMsImgAlphaBlend = nullptr;
    // Colour bytes above their alpha: not a valid premultiplied pixel.
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(1, 1, 200, 200, 200, 100));
    bmp.SetPremultipliedFlag(true);
    Surface surface(1, 1, 0xFFFFFFFF);
    ASSERT_EQ(0, bmp.AlphaBlendWhole(surface, 0, 0, 1, 1));
    EXPECT_EQ(0xFFFFFFu, surface.Rgb(0, 0)) << "155 + 200 stops at 255";
}

TEST(BitmapBlend, RightToLeftUsesTheOwnBlendingUnlessAllowed)
{
    TestHolder holder;
    holder.m_pfnMsImgAlphaBlend = &CountingAlphaBlend;
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(4, 4, 200, 100, 50, 128));
    CExtBitmapCache cached;
    ASSERT_TRUE(cached.AssignFrom(bmp));
    struct Case
    {
        const CExtBitmap* pBmp;
        bool bRtl;
        DWORD dwFlags;
        int nPlatformCalls;
    };
    const Case cases[] = {
        {&bmp, false, 0, 1},    {&bmp, true, 0, 0},    {&bmp, true, CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL, 1},
        {&cached, false, 0, 1}, {&cached, true, 0, 0}, {&cached, true, CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.pBmp == &cached ? "cached " : "") << (c.bRtl ? "rtl" : "ltr") << " flags "
                                        << c.dwFlags);
        const_cast<CExtBitmap*>(c.pBmp)->SetImageFlags(c.dwFlags);
        Surface surface(8, 4, 0xFFFFFFFF);
        if (c.bRtl)
            ::SetLayout(surface, LAYOUT_RTL);
        g_nPlatformBlends = 0;
        g_hLastBlendSource = nullptr;
        EXPECT_EQ(0, c.pBmp->AlphaBlendWhole(surface, 0, 0, 4, 4));
        EXPECT_EQ(c.nPlatformCalls, g_nPlatformBlends);
        if (c.pBmp == &cached && c.nPlatformCalls != 0)
        {
            ASSERT_NE(nullptr, cached.GetCachedBitmap());
            // On a right-to-left DC the cached section is not used, whatever the flag says.
            EXPECT_EQ(!c.bRtl, g_hLastBlendSource == cached.GetCachedBitmap());
        }
        EXPECT_EQ(0xFFFFFFu, surface.Rgb(c.bRtl ? 0 : 7, 0)) << "the rest of the surface is untouched";
        // Half of (200, 100, 50) over white: the same by either path.
        EXPECT_NEAR(228, int(surface.Rgb(c.bRtl ? 7 : 0, 0) >> 16), 2);
    }
}

TEST(BitmapCache, KeepsAPremultipliedCopyUntilTheImageChanges)
{
    TestHolder holder;
    CExtBitmapCache bmp;
    {
        TestBitmap source;
        ASSERT_TRUE(source.Make32(2, 2, 200, 100, 50, 128));
        ASSERT_TRUE(bmp.AssignFrom(source));
    }
    EXPECT_EQ(nullptr, bmp.GetCachedBitmap());
    Surface surface(2, 2, 0xFFFFFFFF);
    ASSERT_EQ(0, bmp.AlphaBlendWhole(surface, 0, 0, 2, 2));
    HBITMAP hCache = bmp.GetCachedBitmap();
    ASSERT_NE(nullptr, hCache);
    EXPECT_FALSE(bmp.IsPremultiplied()) << "the image keeps its straight pixels";
    EXPECT_EQ(RGB(200, 100, 50), bmp.GetPixelColor(0, 0));
    DIBSECTION ds = {};
    ASSERT_EQ(int(sizeof(ds)), ::GetObject(hCache, sizeof(ds), &ds));
    const BYTE* pCached = static_cast<const BYTE*>(ds.dsBm.bmBits);
    EXPECT_EQ(25, pCached[0]);
    EXPECT_EQ(50, pCached[1]);
    EXPECT_EQ(100, pCached[2]);
    EXPECT_EQ(128, pCached[3]);

    ASSERT_EQ(0, bmp.AlphaBlendWhole(surface, 0, 0, 2, 2));
    EXPECT_EQ(hCache, bmp.GetCachedBitmap()) << "drawn again from the same section";

    ASSERT_TRUE(bmp.SetPixelColor(0, 0, RGB(0, 0, 255), 255));
    EXPECT_EQ(nullptr, bmp.GetCachedBitmap());
    surface.Fill(0xFFFFFFFF);
    ASSERT_EQ(0, bmp.AlphaBlendWhole(surface, 0, 0, 2, 2));
    EXPECT_NE(nullptr, bmp.GetCachedBitmap());
    EXPECT_EQ(0x0000FFu, surface.Rgb(0, 0)) << "the rebuilt cache holds the new pixel";

    const CExtBitmapCache copy(bmp);
    EXPECT_EQ(nullptr, copy.GetCachedBitmap());
    EXPECT_EQ(RGB(0, 0, 255), copy.GetPixelColor(0, 0));
    bmp.Empty();
    EXPECT_EQ(nullptr, bmp.GetCachedBitmap());

    // No cache without alpha: a 24-bit image is drawn through Draw.
    TestBitmap source24;
    ASSERT_TRUE(source24.Make(2, 2, 24));
    ASSERT_TRUE(source24.SetPixelColor(1, 1, RGB(1, 2, 3)));
    CExtBitmapCache bmp24;
    ASSERT_TRUE(bmp24.AssignFrom(source24));
    EXPECT_NE(-1, bmp24.AlphaBlendWhole(surface, 0, 0, 2, 2, 100));
    EXPECT_EQ(nullptr, bmp24.GetCachedBitmap());
    EXPECT_EQ(0x010203u, surface.Rgb(1, 1));

    // Nor without the platform's blending.
    holder.m_pfnMsImgAlphaBlend = nullptr;
    CExtBitmapCache bmpOwn(copy);
    ASSERT_EQ(0, bmpOwn.AlphaBlendWhole(surface, 0, 0, 2, 2));
    EXPECT_EQ(nullptr, bmpOwn.GetCachedBitmap());
}

// A memory DC over a screen-compatible bitmap or a 32-bit DIB section, read
// back whole through GetDIBits.
class Target
{
public:
    Target(bool bScreenCompatible, int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        HDC hScreen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(hScreen);
        m_hBitmap = bScreenCompatible ? ::CreateCompatibleBitmap(hScreen, nWidth, nHeight)
                                      : CreateSection32(m_hDC, nWidth, -nHeight);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        const RECT rc = {0, 0, nWidth, nHeight};
        HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
        ::FillRect(m_hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    ~Target()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    operator HDC() const { return m_hDC; }
    std::vector<DWORD> Pixels() const
    {
        std::vector<DWORD> arr(size_t(m_nWidth) * m_nHeight);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = m_nWidth;
        bi.bmiHeader.biHeight = -m_nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        ::SelectObject(m_hDC, m_hOld);
        ::GetDIBits(m_hDC, m_hBitmap, 0, UINT(m_nHeight), arr.data(), &bi, DIB_RGB_COLORS);
        ::SelectObject(m_hDC, m_hBitmap);
        return arr;
    }

private:
    int m_nWidth, m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// A large smoothed stretch is copied from a kept stretch, drawn again as
// often as asked; the pixels are the platform's own whole stretch set up the
// same way, copied through the same clipping, on a screen-compatible surface
// (as a frame's off-screen painting has) or a DIB section, under a clipping
// region with a hole or one that cuts the stretch, with a moved window
// origin, from a source shaded both ways or one whose rows are each of one
// colour (a skin's middle part, stretched to one column and copied across).
// Small stretches and plain ones are drawn as they are, also with the same
// pixels.
TEST(BitmapCache, KeepsLargeSmoothedStretchesWithTheSamePixels)
{
    TestBitmap gradient, rows;
    MakeGradient(gradient, 12, 8);
    ASSERT_TRUE(rows.Make(12, 8, 32));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            rows.Put32(x, y, BYTE(y * 30 + 5), BYTE(250 - y * 27), 99, BYTE(255 - y));
    struct Case
    {
        const char* pszName;
        bool bScreenCompatible;
        int nMode;
        POINT ptOrg;
        RECT rcDst;
        RECT rcHole;  // excluded from the clipping region (logical)
        RECT rcClip;  // intersected with it, when not empty
        size_t nKept; // stretches kept after the drawing
        bool bRows;   // from the source whose rows are each of one colour
    };
    const Case cases[] = {
        {"frame around a hole", true, HALFTONE, {0, 0}, {2, 3, 202, 153}, {6, 30, 198, 150}, {}, 1, false},
        {"moved origin, DIB section", false, HALFTONE, {-7, -4}, {2, 3, 202, 153}, {6, 30, 198, 150}, {}, 1, false},
        {"rows of one colour", true, HALFTONE, {0, 0}, {2, 3, 202, 153}, {}, {}, 1, true},
        {"rows, moved origin, DIB section",
         false,
         HALFTONE,
         {-7, -4},
         {2, 3, 202, 153},
         {6, 30, 198, 150},
         {},
         1,
         true},
        {"partly shown", true, HALFTONE, {0, 0}, {2, 3, 202, 153}, {}, {0, 20, 210, 60}, 1, false},
        {"cut, larger than the screens", true, HALFTONE, {0, 0}, {2, 3, 4002, 3003}, {}, {}, 0, false},
        {"small", true, HALFTONE, {0, 0}, {2, 3, 102, 83}, {}, {}, 0, false},
        {"plain stretch", true, COLORONCOLOR, {0, 0}, {2, 3, 202, 153}, {}, {}, 0, false},
    };
    const RECT rcSrc = {1, 1, 11, 7};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const TestBitmap& source = c.bRows ? rows : gradient;
        CExtBitmapCache cached;
        ASSERT_TRUE(cached.AssignFrom(source));
        auto prepare = [&](HDC hDC) {
            ::SetStretchBltMode(hDC, c.nMode);
            ::SetWindowOrgEx(hDC, c.ptOrg.x, c.ptOrg.y, nullptr);
            if (!::IsRectEmpty(&c.rcHole))
                ::ExcludeClipRect(hDC, c.rcHole.left, c.rcHole.top, c.rcHole.right, c.rcHole.bottom);
            if (!::IsRectEmpty(&c.rcClip))
                ::IntersectClipRect(hDC, c.rcClip.left, c.rcClip.top, c.rcClip.right, c.rcClip.bottom);
        };
        // The platform's whole stretch, then copied through the clipping.
        Target whole(c.bScreenCompatible, 220, 170);
        ::SetStretchBltMode(whole, c.nMode);
        ::SetWindowOrgEx(whole, c.ptOrg.x, c.ptOrg.y, nullptr);
        ASSERT_TRUE(source.DrawRect(whole, c.rcDst, rcSrc));
        Target reference(c.bScreenCompatible, 220, 170);
        prepare(reference);
        ASSERT_TRUE(::BitBlt(reference, c.ptOrg.x, c.ptOrg.y, 220, 170, whole, c.ptOrg.x, c.ptOrg.y, SRCCOPY));
        const std::vector<DWORD> arrExpected = reference.Pixels();
        for (int nRound = 0; nRound < 2; ++nRound)
        {
            SCOPED_TRACE(nRound == 0 ? "first drawing" : "drawn again");
            Target target(c.bScreenCompatible, 220, 170);
            prepare(target);
            ASSERT_TRUE(cached.DrawRect(target, c.rcDst, rcSrc));
            const std::vector<DWORD> arrPixels = target.Pixels();
            EXPECT_EQ(c.nKept, cached.GetStretchedCopyCount());
            EXPECT_EQ(0u, CountDifferentPixels(arrPixels, arrExpected));
        }
        if (c.nKept == 0)
            continue;
        // Another size is kept beside the first, up to the limit, the
        // oldest going; a change of the image drops them all.
        for (int i = 1; i <= int(CExtBitmapCache::kMaxStretchedCopies); ++i)
        {
            Target target(c.bScreenCompatible, 220, 170);
            ::SetStretchBltMode(target, HALFTONE);
            ASSERT_TRUE(cached.DrawRect(target, RECT{0, 0, 200 - i, 150}, rcSrc));
        }
        EXPECT_EQ(CExtBitmapCache::kMaxStretchedCopies, cached.GetStretchedCopyCount());
        ASSERT_TRUE(cached.SetPixelColor(0, 0, RGB(0, 0, 255)));
        EXPECT_EQ(0u, cached.GetStretchedCopyCount());
    }
}

// A stretch that the clipping region or the surface's edge cuts shows the
// part of the whole stretch that stays visible. The image's own drawing is
// compared with the platform's own stretch of the same source, made with the
// same cut, from a top-down section and from the bottom-up rows drawn the
// plain way up. A smoothed stretch that is cut may differ from the whole one
// there where the platform's own does too: some platforms fit the source
// anew into the visible part (with four of 150 rows cut at the top, the
// first rows show four rows lower); the image's drawing must then match the
// platform's cut stretch pixel for pixel. The cache shows exactly the visible
// part of the whole stretch, smoothed or plain, whether it kept the whole
// stretch before or is cut at its first drawing: a partial repaint equals
// the full paint around it.
TEST(BitmapDraw, ACutStretchShowsTheVisiblePartOfTheWholeStretch)
{
    TestBitmap source;
    MakeGradient(source, 12, 8);
    const RECT rcDst = {2, 3, 202, 153};
    const RECT rcSrc = {1, 1, 11, 7};
    const int nSrcWidth = rcSrc.right - rcSrc.left, nSrcHeight = rcSrc.bottom - rcSrc.top;
    const int nDstWidth = rcDst.right - rcDst.left, nDstHeight = rcDst.bottom - rcDst.top;
    // The same source for the platform, top-down in a section and bottom-up
    // as plain rows.
    Surface topDown(source.GetSize().cx, source.GetSize().cy);
    for (int y = 0; y < source.GetSize().cy; ++y)
        for (int x = 0; x < source.GetSize().cx; ++x)
            topDown.m_pBits[y * source.GetSize().cx + x] = 0xFF000000 | GradientAt(x, y);
    BITMAPINFO biBottomUp = {};
    biBottomUp.bmiHeader.biSize = sizeof(biBottomUp.bmiHeader);
    biBottomUp.bmiHeader.biWidth = source.GetSize().cx;
    biBottomUp.bmiHeader.biHeight = source.GetSize().cy;
    biBottomUp.bmiHeader.biPlanes = 1;
    biBottomUp.bmiHeader.biBitCount = 32;
    std::vector<DWORD> arrBottomUp;
    for (int y = source.GetSize().cy - 1; y >= 0; --y)
        for (int x = 0; x < source.GetSize().cx; ++x)
            arrBottomUp.push_back(0xFF000000 | GradientAt(x, y));

    struct Cut
    {
        const char* pszName;
        RECT rcClip;  // intersected with the clipping region (logical)
        POINT ptOrg;  // window origin: moves the destination off the surface
        RECT rcShown; // the destination's pixels the cut leaves (device)
    };
    const Cut cuts[] = {
        {"top", {2, 7, 202, 153}, {0, 0}, {2, 7, 202, 153}},  {"bottom", {2, 3, 202, 149}, {0, 0}, {2, 3, 202, 149}},
        {"left", {6, 3, 202, 153}, {0, 0}, {6, 3, 202, 153}}, {"right", {2, 3, 198, 153}, {0, 0}, {2, 3, 198, 153}},
        {"surface's top", {}, {0, 10}, {2, 0, 202, 143}},     {"surface's left", {}, {9, 0}, {0, 3, 193, 153}},
    };
    std::string strPlatformMoves; // the cuts of a smoothed stretch the platform moves
    const int nModes[] = {HALFTONE, COLORONCOLOR};
    for (const int nMode : nModes)
    {
        // The whole stretch, as the platform draws it.
        Target whole(false, 220, 170);
        ::SetStretchBltMode(whole, nMode);
        ASSERT_TRUE(::StretchDIBits(whole, rcDst.left, rcDst.top, nDstWidth, nDstHeight, rcSrc.left,
                                    source.GetSize().cy - rcSrc.bottom, nSrcWidth, nSrcHeight, arrBottomUp.data(),
                                    &biBottomUp, DIB_RGB_COLORS, SRCCOPY) != 0);
        const std::vector<DWORD> arrWhole = whole.Pixels();
        for (const Cut& cut : cuts)
        {
            SCOPED_TRACE(testing::Message() << cut.pszName << (nMode == HALFTONE ? ", smoothed" : ", plain"));
            auto prepare = [&](HDC hDC) {
                ::SetStretchBltMode(hDC, nMode);
                ::SetWindowOrgEx(hDC, cut.ptOrg.x, cut.ptOrg.y, nullptr);
                if (!::IsRectEmpty(&cut.rcClip))
                    ::IntersectClipRect(hDC, cut.rcClip.left, cut.rcClip.top, cut.rcClip.right, cut.rcClip.bottom);
            };
            // The platform's own cut stretches.
            Target platformTopDown(false, 220, 170);
            prepare(platformTopDown);
            ASSERT_TRUE(::StretchBlt(platformTopDown, rcDst.left, rcDst.top, nDstWidth, nDstHeight, topDown, rcSrc.left,
                                     rcSrc.top, nSrcWidth, nSrcHeight, SRCCOPY));
            Target platformBottomUp(false, 220, 170);
            prepare(platformBottomUp);
            ASSERT_TRUE(::StretchDIBits(platformBottomUp, rcDst.left, rcDst.top, nDstWidth, nDstHeight, rcSrc.left,
                                        source.GetSize().cy - rcSrc.bottom, nSrcWidth, nSrcHeight, arrBottomUp.data(),
                                        &biBottomUp, DIB_RGB_COLORS, SRCCOPY) != 0);
            const std::vector<DWORD> arrPlatform = platformBottomUp.Pixels();
            ASSERT_EQ(arrPlatform, platformTopDown.Pixels());
            // Whether a cut shows the visible part of the whole stretch.
            auto showsWholePart = [&](const std::vector<DWORD>& arrPixels) {
                size_t nWrong = 0;
                for (LONG y = cut.rcShown.top; y < cut.rcShown.bottom; ++y)
                    for (LONG x = cut.rcShown.left; x < cut.rcShown.right; ++x)
                        nWrong +=
                            arrPixels[size_t(y) * 220 + x] != arrWhole[size_t(y + cut.ptOrg.y) * 220 + x + cut.ptOrg.x]
                                ? 1
                                : 0;
                return nWrong == 0;
            };
            const bool bPlatformShowsWholePart = showsWholePart(arrPlatform);
            if (!bPlatformShowsWholePart)
            {
                EXPECT_EQ(HALFTONE, nMode) << "the platform's plain stretch moves with the cut";
                strPlatformMoves += std::string(strPlatformMoves.empty() ? "" : ", ") + cut.pszName;
            }
            {
                SCOPED_TRACE("image");
                Target target(false, 220, 170);
                prepare(target);
                ASSERT_TRUE(source.DrawRect(target, rcDst, rcSrc));
                const std::vector<DWORD> arrPixels = target.Pixels();
                EXPECT_EQ(0u, CountDifferentPixels(arrPixels, arrPlatform));
                if (bPlatformShowsWholePart)
                {
                    EXPECT_TRUE(showsWholePart(arrPixels));
                }
            }
            // The untouched surface with the visible part of the whole
            // stretch in it.
            std::vector<DWORD> arrVisiblePart = Target(false, 220, 170).Pixels();
            for (LONG y = cut.rcShown.top; y < cut.rcShown.bottom; ++y)
                for (LONG x = cut.rcShown.left; x < cut.rcShown.right; ++x)
                    arrVisiblePart[size_t(y) * 220 + x] = arrWhole[size_t(y + cut.ptOrg.y) * 220 + x + cut.ptOrg.x];
            for (const bool bWholeFirst : {true, false})
            {
                SCOPED_TRACE(bWholeFirst ? "cache, whole stretch first" : "cache, cut at once");
                CExtBitmapCache cached;
                ASSERT_TRUE(cached.AssignFrom(source));
                if (bWholeFirst)
                {
                    Target shown(false, 220, 170);
                    ::SetStretchBltMode(shown, nMode);
                    ASSERT_TRUE(cached.DrawRect(shown, rcDst, rcSrc));
                    EXPECT_EQ(arrWhole, shown.Pixels());
                }
                Target target(false, 220, 170);
                prepare(target);
                ASSERT_TRUE(cached.DrawRect(target, rcDst, rcSrc));
                const std::vector<DWORD> arrPixels = target.Pixels();
                EXPECT_EQ(0u, CountDifferentPixels(arrPixels, arrVisiblePart));
                EXPECT_EQ(nMode == HALFTONE ? 1u : 0u, cached.GetStretchedCopyCount());
            }
        }
    }
    if (!strPlatformMoves.empty())
        std::printf("note: the platform's smoothed stretch is not the visible part of the whole one when cut at: %s\n",
                    strPlatformMoves.c_str());
}

// A 9 x 9 image of 3 x 3 blocks, block (bx, by) in RGB(bx * 100 + 10, by * 100 + 10, 50).
void MakeBlocks(TestBitmap& bmp)
{
    ASSERT_TRUE(bmp.Make(9, 9, 32));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            bmp.Put32(x, y, BYTE(x / 3 * 100 + 10), BYTE(y / 3 * 100 + 10), 50, 255);
}

TEST(BitmapNinePart, BordersKeepTheirSizeAndTheRestStretches)
{
    TestBitmap bmp;
    MakeBlocks(bmp);
    for (bool bCenter : {true, false})
    {
        SCOPED_TRACE(bCenter ? "with centre" : "without centre");
        Surface surface(18, 15, 0xFF000000);
        const RECT rcDst = {1, 1, 16, 13};
        const RECT rcPadding = {3, 3, 3, 3};
        ASSERT_TRUE(bmp.DrawNinePartAll(surface, rcDst, rcPadding, 0, 0, bCenter, false));
        int nWrong = 0;
        for (int y = 0; y < 15; ++y)
        {
            for (int x = 0; x < 18; ++x)
            {
                DWORD dwExpected = 0;
                if (x >= rcDst.left && x < rcDst.right && y >= rcDst.top && y < rcDst.bottom)
                {
                    const int bx = x < rcDst.left + 3 ? 0 : (x >= rcDst.right - 3 ? 2 : 1);
                    const int by = y < rcDst.top + 3 ? 0 : (y >= rcDst.bottom - 3 ? 2 : 1);
                    if (bCenter || bx != 1 || by != 1)
                        dwExpected = (DWORD(bx * 100 + 10) << 16) | (DWORD(by * 100 + 10) << 8) | 50;
                }
                if (surface.Rgb(x, y) != dwExpected)
                    ++nWrong;
            }
        }
        EXPECT_EQ(0, nWrong);
    }

    // No top border and no extra height: neither the top band nor the top
    // corners; the side edges start at the top.
    RecordingBitmap rec;
    MakeBlocks(rec);
    Surface surface(18, 15);
    const RECT rcDst = {0, 0, 15, 12};
    ASSERT_TRUE(rec.DrawNinePartAll(surface, rcDst, RECT{3, 0, 3, 3}, 0, 0, true, false));
    EXPECT_EQ(6u, rec.m_calls.size());
    EXPECT_TRUE(rec.Drew(RECT{0, 0, 3, 9})) << "left edge";
    EXPECT_TRUE(rec.Drew(RECT{12, 0, 15, 9})) << "right edge";
    for (const RecordingBitmap::Call& call : rec.m_calls)
        EXPECT_FALSE(call.rcDst.top == 0 && call.rcDst.bottom <= 3) << "a piece of the top band";

    // An extra top height stretches eS source rows below the border.
    rec.m_calls.clear();
    ASSERT_TRUE(rec.DrawNinePartAll(surface, rcDst, RECT{3, 3, 3, 3}, 4, 1, false, false));
    EXPECT_EQ(10u, rec.m_calls.size()) << "all but the centre";
    EXPECT_TRUE(rec.Drew(RECT{3, 0, 12, 7})) << "top band with its extra height";
    EXPECT_TRUE(rec.Drew(RECT{0, 3, 3, 7})) << "under the top-left corner";
    EXPECT_TRUE(rec.Drew(RECT{0, 7, 3, 9})) << "left edge below the extra height";

    // Pieces outside the clipping region are skipped.
    rec.m_calls.clear();
    ::IntersectClipRect(surface, 0, 0, 3, 3);
    ASSERT_TRUE(rec.DrawNinePartAll(surface, rcDst, RECT{3, 3, 3, 3}, 0, 0, true, false));
    ASSERT_EQ(1u, rec.m_calls.size());
    EXPECT_TRUE(rec.Drew(RECT{0, 0, 3, 3})) << "only the top-left corner";

    CExtBitmap empty;
    EXPECT_FALSE(empty.DrawNinePartAll(surface, rcDst, RECT{}, 0, 0, true, false));
}

TEST(BitmapSkin, TilesAreCutNeverSqueezed)
{
    // 14 x 6 with padding 2 all round: a top edge 10 pixels wide.
    RecordingBitmap bmp;
    MakeGradient(bmp, 14, 6);
    Surface surface(29, 6, 0xFF000000);
    const RECT rcDst = {0, 0, 29, 6};
    ::SetStretchBltMode(surface, BLACKONWHITE);
    ASSERT_TRUE(bmp.DrawSkinAll(surface, rcDst, RECT{2, 2, 2, 2}, CExtBitmap::SKIN_TILE_H, false, true));
    EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(surface));
    // The 25-pixel top edge: tiles of 10, 10 and 5, the last from the first 5 columns.
    EXPECT_TRUE(bmp.Drew(RECT{2, 0, 12, 2}));
    EXPECT_TRUE(bmp.Drew(RECT{12, 0, 22, 2}));
    EXPECT_TRUE(bmp.Drew(RECT{22, 0, 27, 2}));
    for (int x = 2; x < 27; ++x)
        for (int y : {0, 1, 4, 5})
            EXPECT_EQ(GradientAt(2 + (x - 2) % 10, y), surface.Rgb(x, y)) << x << "," << y;
    EXPECT_EQ(GradientAt(13, 0), surface.Rgb(28, 0)) << "corners unscaled";
    EXPECT_EQ(0u, surface.Rgb(10, 3)) << "no centre asked for";

    // Both ways: the centre in tiles of its own size, cut at the right and bottom.
    bmp.m_calls.clear();
    surface.Fill(0xFF000000);
    ASSERT_TRUE(bmp.DrawSkinAll(surface, rcDst, RECT{2, 2, 2, 2}, CExtBitmap::SKIN_TILE_ALL, true, false));
    EXPECT_TRUE(bmp.Drew(RECT{22, 2, 27, 4}));
    EXPECT_EQ(GradientAt(4, 3), surface.Rgb(24, 3));

    // Pieces outside the clipping region are skipped.
    bmp.m_calls.clear();
    ::IntersectClipRect(surface, 5, 2, 20, 4);
    ASSERT_TRUE(bmp.DrawSkinAll(surface, rcDst, RECT{2, 2, 2, 2}, CExtBitmap::SKIN_STRETCH, true, false));
    ASSERT_EQ(1u, bmp.m_calls.size());
    EXPECT_TRUE(bmp.Drew(RECT{2, 2, 27, 4})) << "only the centre";
}

TEST(BitmapSkin, CentredAndEmptyModes)
{
    TestBitmap bmp;
    MakeGradient(bmp, 14, 6);
    Surface surface(10, 4, 0xFF000000);
    ::SetStretchBltMode(surface, BLACKONWHITE);
    // A source larger than the destination sits at negative offsets.
    ASSERT_TRUE(bmp.DrawSkinAll(surface, RECT{0, 0, 10, 4}, RECT{5, 5, 5, 5}, CExtBitmap::SKIN_CENTER, true, true));
    EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(surface));
    EXPECT_EQ(GradientAt(2, 1), surface.Rgb(0, 0));
    EXPECT_EQ(GradientAt(11, 4), surface.Rgb(9, 3));

    CExtBitmap empty;
    EXPECT_TRUE(empty.DrawSkin(nullptr, RECT{}, RECT{}, RECT{}, CExtBitmap::SKIN_NONE, true, false));
    EXPECT_FALSE(
        empty.DrawSkin(surface, RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}, RECT{}, CExtBitmap::SKIN_STRETCH, true, false));

    // Alpha-blended skins go piece by piece through AlphaBlend.
    TestHolder holder;
    TestBitmap half;
    ASSERT_TRUE(half.Make32(6, 6, 0, 0, 0, 128));
    surface.Fill(0xFFFFFFFF);
    ASSERT_TRUE(
        half.AlphaBlendSkinAll(surface, RECT{0, 0, 10, 4}, RECT{2, 2, 2, 2}, CExtBitmap::SKIN_TILE_ALL, true, false));
    for (int x = 0; x < 10; ++x)
        EXPECT_NEAR(127, int(surface.Rgb(x, 2) & 0xFF), 1) << x;
}

} // namespace
