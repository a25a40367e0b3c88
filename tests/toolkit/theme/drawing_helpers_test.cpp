// The theme's drawing helpers, read back pixel by pixel from memory DCs:
// gradients on both paths, dotted lines, cut-corner frames, edge lines, the
// small marks, the shaded ellipse, the half-tone pattern, the colour icons,
// transparent blits, text measuring against DrawText, monitor fitting, paint
// pumping and window capture.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/theme/paint_manager.h"
#include "tests/support/test_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the drawing helpers by running them on small in-memory surfaces and comparing the
// resulting pixels with values worked out by hand or by a second calculation. Most drawing tests
// create a Canvas, call a helper through its DC and read back with At, Drawn or CountNot, which
// treat kBack as untouched. Two groups of tests change the global g_PaintManager: one hides its
// gradient function, the other swaps its visual-styles entry points for recording fakes. Both must
// put the old values back before the next test. The window tests use real windows and message
// pumping instead.
constexpr COLORREF kBack = RGB(10, 20, 30);

// A 32-bit top-down DIB selected into a memory DC, filled with kBack.
class Canvas
{
public:
    // The negative height makes row 0 the top row in memory, which the index in At relies on. A
    // compatible DC starts with a 1 x 1 monochrome bitmap, so the section has to be selected
    // before the fill.
    Canvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        void* pBits = nullptr;
        m_hBitmap = CreateSection32(nullptr, cx, -cy, &pBits);
        m_pBits = static_cast<DWORD*>(pBits);
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        m_dc.FillSolidRect(0, 0, cx, cy, kBack);
    }
    // The order matters: a bitmap still selected into a DC can't be deleted, so the old one goes
    // back first. Detach hands the DC over, so that m_dc's own destructor doesn't delete it a
    // second time.
    ~Canvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        ::DeleteDC(m_dc.Detach());
        ::DeleteObject(m_hBitmap);
    }
    CDC* dc() { return &m_dc; }
    HDC hdc() { return m_dc.GetSafeHdc(); }
    // GDI may batch its calls, so the flush must come before the direct memory read. No bounds are
    // checked: x and y must lie inside the canvas.
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        const DWORD v = m_pBits[y * m_cx + x];
        // The DIB stores 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red is taken from bits 16
        // to 23 and blue from the low byte.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Bounding box of the pixels that are not kBack.
    RECT Drawn()
    {
        // Starts inside out so that the first differing pixel sets all four sides. On an untouched
        // canvas the result stays {m_cx, m_cy, -1, -1}, not a null rectangle.
        RECT rc = {m_cx, m_cy, -1, -1};
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != kBack)
                {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    // The right and bottom sides are exclusive, as in other Windows rectangles: a
                    // single pixel at (3,4) gives (3,4,4,5).
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
        return rc;
    }
    // Counts the pixels of another colour. The number that do have clr is therefore the canvas
    // area minus this result, which several tests use.
    int CountNot(COLORREF clr)
    {
        int n = 0;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                n += At(x, y) != clr ? 1 : 0;
        return n;
    }

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap;
    DWORD* m_pBits;
    HGDIOBJ m_hOld;
    CDC m_dc;
};

// Compares channel by channel, with the tolerance included. The channel bytes are promoted to int
// before the subtraction, so a negative difference is handled by abs.
bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// Runs the band path: the holder's GradientFill is hidden meanwhile.
class WithoutGradientFill
{
public:
    WithoutGradientFill() : m_pfn(g_PaintManager.m_pfnMsImgGradientFill)
    {
        g_PaintManager.m_pfnMsImgGradientFill = nullptr;
    }
    ~WithoutGradientFill() { g_PaintManager.m_pfnMsImgGradientFill = m_pfn; }

private:
    decltype(g_PaintManager.m_pfnMsImgGradientFill) m_pfn;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The loop runs the system gradient first and the band path second; the rest of the test stays on
// bands, whose colours are exact integers and can be compared without guessing at rounding.
TEST(DrawingHelpers, GradientsRunFromTheFirstColourOnBothPaths)
{
    for (bool bGradientFill : {true, false})
    {
        // Where the system function isn't available there is nothing to compare on this path, and
        // the band pass still runs.
        if (bGradientFill && g_PaintManager.m_pfnMsImgGradientFill == nullptr)
            continue;
        // Held by pointer because the guard is needed in one pass only. It must live until the
        // delete at the end of the loop body, after the last gradient of the pass.
        WithoutGradientFill* pBands = bGradientFill ? nullptr : new WithoutGradientFill;
        const int nTolerance = bGradientFill ? 8 : 0;
        Canvas canvas(40, 30);
        FillGradientRect(canvas.dc(), CRect(0, 0, 40, 10), kRed, kBlue, false, 40);
        EXPECT_TRUE(Near(kRed, canvas.At(0, 5), nTolerance)) << "left edge, GradientFill " << bGradientFill;
        // The last of 40 bands has gone 39/40 of the way: 255 * 39 / 40 = 248, which is 7 short of
        // pure blue. The first band has the exact start colour, hence tolerance 0 above.
        EXPECT_TRUE(Near(kBlue, canvas.At(39, 5), bGradientFill ? 8 : 7)) << "right edge";
        FillGradientRect(canvas.dc(), CRect(0, 10, 40, 30), kRed, kBlue, true, 20);
        // The rectangle covers rows 10 to 29, so row 29 is its bottom row and takes the first band
        // unchanged.
        EXPECT_TRUE(Near(kRed, canvas.At(5, 29), bGradientFill ? 14 : 0))
            << "a vertical gradient has the first colour below";
        // With 20 bands the last one reaches 255 * 19 / 20 = 242, 13 away from the full colour.
        EXPECT_TRUE(Near(kBlue, canvas.At(5, 10), bGradientFill ? 14 : 13)) << "and the second on top";
        delete pBands;
    }

    // Keeps the band path in force until the end of the test, including the two-part gradient.
    WithoutGradientFill bands;
    // More bands than pixels: one band per pixel, colours by integer steps.
    Canvas canvas(10, 4);
    // The 64 bands requested shrink to ten, one per column, so a step is a tenth of each channel's
    // difference. Column 3 gives RGB(30, 70, 140).
    FillGradientRect(canvas.dc(), CRect(0, 0, 10, 4), RGB(0, 100, 200), RGB(100, 0, 0), false, 64);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(RGB(x * 10, 100 - x * 10, 200 - x * 20), canvas.At(x, 2)) << x;
    // An empty rectangle draws nothing.
    Canvas empty(10, 4);
    // Two kinds of empty: zero width here, and a bottom above the top in the next call.
    FillGradientRect(empty.dc(), CRect(5, 0, 5, 4), kRed, kBlue, false, 8);
    FillGradientRect(empty.dc(), CRect(0, 3, 10, 1), kRed, kBlue, true, 8);
    EXPECT_EQ(0, empty.CountNot(kBack));

    // Two parts, vertical: first colour on top, second at the split, third
    // at the bottom.
    Canvas two(4, 40);
    // The split is given as a fraction: 1/2 of 40 rows puts it at row 20. Unlike
    // FillGradientRect's vertical form, the first colour is on top here.
    FillTwoPartGradient(two.dc(), CRect(0, 0, 4, 40), kRed, kGreen, kBlue, true, 1, 2, 64);
    EXPECT_TRUE(Near(kRed, two.At(1, 0), 14));
    // Row 19 is the last of the upper part and row 20 the first of the lower. Both must be near
    // green, which would fail if either part ran in the wrong direction.
    EXPECT_TRUE(Near(kGreen, two.At(1, 19), 14));
    EXPECT_TRUE(Near(kGreen, two.At(1, 20), 14)) << "the lower part starts at the split";
    EXPECT_TRUE(Near(kBlue, two.At(1, 39), 14));
}

// Evenness is that of the canvas coordinate, not of the distance from the start: a line from 3 to
// 10 sets 4, 6 and 8. The end is exclusive, so the even 10 stays clear.
TEST(DrawingHelpers, DottedLinesSetEveryEvenPixelBeforeTheEnd)
{
    Canvas canvas(16, 16);
    DrawDottedLineH(canvas.dc(), 3, 10, 2, kRed);
    DrawDottedLineV(canvas.dc(), 5, 7, 12, kBlue);
    std::vector<int> xs, ys;
    for (int x = 0; x < 16; ++x)
        if (canvas.At(x, 2) == kRed)
            xs.push_back(x);
    for (int y = 0; y < 16; ++y)
        if (canvas.At(5, y) == kBlue)
            ys.push_back(y);
    EXPECT_EQ((std::vector<int>{4, 6, 8}), xs);
    EXPECT_EQ((std::vector<int>{8, 10}), ys);
    // Three horizontal dots plus two vertical ones; the lines don't cross, so no pixel is counted
    // twice.
    EXPECT_EQ(5, canvas.CountNot(kBack)) << "nothing else";
}

// The rectangle (1,1,9,7) has its last column at 8 and its last row at 6. The first colour goes to
// the top and left, the second to the bottom and right, and the four corner pixels keep the
// background.
TEST(DrawingHelpers, CutCornerFramesAndEdgeLines)
{
    Canvas canvas(12, 10);
    Draw3dRectCutCornersRc(canvas.dc(), CRect(1, 1, 9, 7), kRed, kBlue);
    for (POINT pt : {POINT{1, 1}, POINT{8, 1}, POINT{1, 6}, POINT{8, 6}})
        EXPECT_EQ(kBack, canvas.At(pt.x, pt.y)) << "corner " << pt.x << "," << pt.y;
    for (int x = 2; x < 8; ++x)
    {
        EXPECT_EQ(kRed, canvas.At(x, 1));
        EXPECT_EQ(kBlue, canvas.At(x, 6));
    }
    for (int y = 2; y < 6; ++y)
    {
        EXPECT_EQ(kRed, canvas.At(1, y));
        EXPECT_EQ(kBlue, canvas.At(8, y));
        EXPECT_EQ(kBack, canvas.At(4, y)) << "hollow";
    }

    // The edge line of the inner rectangle, per side.
    const CRect rcOuter(0, 0, 12, 10), rcInner(2, 2, 8, 7);
    // One sample point per side, in the order top, bottom, left, right. The inner rectangle
    // (2,2,8,7) ends at column 7 and row 6, so its bottom and right lines are sampled there.
    const POINT lineAt[4] = {{4, 2}, {4, 6}, {2, 4}, {7, 4}};
    for (int nSide = 0; nSide < 4; ++nSide)
    {
        Canvas edge(12, 10);
        FillRectWithEdgeLine(edge.dc(), rcOuter, 0, rcInner, nSide, false, kRed, kGreen, kBlue);
        EXPECT_EQ(kRed, edge.At(0, 0));
        EXPECT_EQ(kBlue, edge.At(lineAt[nSide].x, lineAt[nSide].y)) << "side " << nSide;
        // Flipping the lowest bit of the side gives the opposite one (0 and 1, 2 and 3), where the
        // inner fill must show instead of the line.
        EXPECT_EQ(kGreen, edge.At(lineAt[nSide ^ 1].x, lineAt[nSide ^ 1].y)) << "side " << nSide;
        // The subtraction counts blue pixels. The inner rectangle is 6 wide and 5 high, so a top
        // or bottom line has 6 pixels and a left or right one has 5.
        EXPECT_EQ(nSide < 2 ? 6 : 5, 12 * 10 - edge.CountNot(kBlue)) << "the line is one pixel wide";
    }
    Canvas outerOnly(12, 10);
    // With the flag set, the inner rectangle and its line are left out and the outer colour covers
    // the whole canvas.
    FillRectWithEdgeLine(outerOnly.dc(), rcOuter, 0, rcInner, 0, true, kRed, kGreen, kBlue);
    EXPECT_EQ(0, outerOnly.CountNot(kRed));
}

TEST(DrawingHelpers, MarksCarryAShadowInTheInvertedColour)
{
    const COLORREF clr = RGB(0, 0, 128);
    // Each channel is 255 minus that of clr: 0 becomes 255 and 128 becomes 127.
    const COLORREF clrShadow = RGB(255, 255, 127);
    Canvas check(20, 20);
    DrawCheckMarkGlyph(check.dc(), 5, 5, clr);
    EXPECT_EQ(clr, check.At(5, 7));
    EXPECT_EQ(clr, check.At(5, 8));
    EXPECT_EQ(clrShadow, check.At(5, 9));
    EXPECT_EQ(clr, check.At(11, 5)) << "the long stroke's top";
    EXPECT_EQ(clrShadow, check.At(11, 7));
    const RECT rcCheck = check.Drawn();
    EXPECT_EQ(5, rcCheck.left);
    // The right side is exclusive, so columns 5 to 11 are in use.
    EXPECT_EQ(12, rcCheck.right) << "seven pixels wide";

    Canvas square(20, 20);
    DrawSquareBulletGlyph(square.dc(), 4, 4, clr);
    EXPECT_EQ(clr, square.At(4, 4));
    EXPECT_EQ(clr, square.At(9, 9));
    EXPECT_EQ(clrShadow, square.At(10, 10));
    EXPECT_EQ(clrShadow, square.At(10, 5));
    // The square covers 4 to 9 on both axes and its shadow lies one pixel to the right and down,
    // from 5 to 10. Column 4 of row 10 is thus bare, while (10,10) is shadow.
    EXPECT_EQ(kBack, square.At(4, 10));
    EXPECT_EQ(CRect(4, 4, 11, 11), CRect(square.Drawn()));

    Canvas round(20, 20);
    DrawRoundBulletGlyph(round.dc(), 4, 4, clr);
    EXPECT_EQ(clr, round.At(6, 6)) << "the centre";
    const CRect rcRound(round.Drawn());
    // The exact outline isn't fixed, just that the dot and its shadow stay within the 7 x 7 box
    // that the square bullet fills.
    EXPECT_TRUE(CRect(4, 4, 11, 11).PtInRect(rcRound.TopLeft()) && rcRound.right <= 11 && rcRound.bottom <= 11);
}

// Both end colours are grey, so a shade has equal channels. kBack has not, which means that no
// shade can be mistaken for background here or in Drawn.
TEST(DrawingHelpers, ShadedEllipseStaysInsideItsRectangle)
{
    const COLORREF clr1 = RGB(255, 255, 255), clr2 = RGB(0, 0, 0);
    for (SIZE radii : {SIZE{10, 6}, SIZE{6, 10}, SIZE{7, 7}, SIZE{1, 1}})
    {
        Canvas canvas(40, 40);
        const POINT ptCenter = {20, 20};
        DrawAngleShadedEllipse(canvas.hdc(), ptCenter, radii.cx, radii.cy, clr1, clr2);
        const CRect rcDrawn(canvas.Drawn());
        // The extremes are included, hence 21 rather than 20 on the exclusive sides: radii 10 x 6
        // around (20,20) give (10,14,31,27).
        EXPECT_EQ(CRect(20 - radii.cx, 20 - radii.cy, 21 + radii.cx, 21 + radii.cy), rcDrawn)
            << radii.cx << " x " << radii.cy << ": touches its four extremes and no more";
        // The tiny ellipse has too few pixels for the counts of bright and dark ones below.
        if (radii.cx < 6)
            continue;
        // Lit from the upper left: bright there, dark at the lower right.
        int nBrightUpperLeft = 0, nDarkLowerRight = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const COLORREF c = canvas.At(x, y);
                if (c == kBack)
                    continue;
                EXPECT_EQ(GetRValue(c), GetBValue(c)) << "a shade between the two colours";
                if (x < 20 && y < 20 && GetRValue(c) > 200)
                    ++nBrightUpperLeft;
                if (x > 20 && y > 20 && GetRValue(c) < 55)
                    ++nDarkLowerRight;
            }
        EXPECT_GT(nBrightUpperLeft, 2);
        EXPECT_GT(nDarkLowerRight, 2);
    }
}

// Recomputes the 16 x 16 pattern from the masks and compares it pixel by pixel. COLORREF(-1) asks
// for a default: button face for the first colour, button highlight for the second, and the first
// colour for the cut.
TEST(DrawingHelpers, HalftonePatternBitmap)
{
    struct Case
    {
        COLORREF clr1, clr2;
        int nMaskX, nMaskY, nCutX, nCutY;
        COLORREF clrOverride;
    };
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE), clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // A mask of 1 alternates single pixels and a mask of 2 alternates pairs. A cut mask of 8 in x
    // claims columns 8 to 15; one of 4 in y claims rows 4 to 7 and 12 to 15.
    const Case cases[] = {{kRed, kBlue, 1, 1, 0, 0, COLORREF(-1)},
                          {COLORREF(-1), COLORREF(-1), 1, 1, 0, 0, COLORREF(-1)},
                          {kRed, kBlue, 2, 1, 8, 0, kGreen},
                          {kRed, kBlue, 1, 2, 0, 4, COLORREF(-1)}};
    for (const Case& c : cases)
    {
        HBITMAP hBitmap =
            CreateHalftonePatternBitmap(c.clr1, c.clr2, c.nMaskX, c.nMaskY, c.nCutX, c.nCutY, c.clrOverride);
        ASSERT_NE(nullptr, hBitmap);
        BITMAP bm = {};
        ::GetObject(hBitmap, sizeof bm, &bm);
        EXPECT_EQ(16, bm.bmWidth);
        EXPECT_EQ(16, bm.bmHeight);
        Canvas canvas(16, 16);
        HDC hSrc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hSrc, hBitmap);
        ::BitBlt(canvas.hdc(), 0, 0, 16, 16, hSrc, 0, 0, SRCCOPY);
        ::SelectObject(hSrc, hOld);
        ::DeleteDC(hSrc);
        ::DeleteObject(hBitmap);
        const COLORREF clr1 = c.clr1 == COLORREF(-1) ? clrFace : c.clr1;
        const COLORREF clr2 = c.clr2 == COLORREF(-1) ? clrHighlight : c.clr2;
        // Using the raw first colour is enough, since the case that leaves it at the default has
        // no cut masks.
        const COLORREF clrCut = c.clrOverride == COLORREF(-1) ? c.clr1 : c.clrOverride;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                COLORREF clr;
                // The cut wins over the pattern. In the third case (2,0) is blue because just its
                // x bit is set, (2,1) is red because both bits are set, and (8,0) is green.
                if ((x & c.nCutX) || (y & c.nCutY))
                    clr = clrCut;
                else
                    clr = ((x & c.nMaskX) != 0) != ((y & c.nMaskY) != 0) ? clr2 : clr1;
                ASSERT_EQ(clr, canvas.At(x, y)) << x << "," << y;
            }
    }
}

// The icon's mask and colour pixels on a canvas: opaque pixels take the
// colour, transparent ones leave the background.
TEST(DrawingHelpers, ColourIconsAreOpaqueWhereTheColourGoes)
{
    const COLORREF clr = RGB(200, 30, 60);
    // Three 16-pixel cells side by side, one per icon, so the checks below add 0, 16 or 32 to x.
    Canvas canvas(48, 16);
    HICON hSwatch = CreateColorSwatchIcon(clr);
    HICON hFramed = CreateFramedColorSwatchIcon(clr);
    // A stock font belongs to the system and isn't deleted here, unlike the icons.
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HICON hLetter = CreateColorLetterAIcon(clr, hFont);
    ASSERT_TRUE(hSwatch != nullptr && hFramed != nullptr && hLetter != nullptr);
    ::DrawIconEx(canvas.hdc(), 0, 0, hSwatch, 16, 16, 0, nullptr, DI_NORMAL);
    ::DrawIconEx(canvas.hdc(), 16, 0, hFramed, 16, 16, 0, nullptr, DI_NORMAL);
    ::DrawIconEx(canvas.hdc(), 32, 0, hLetter, 16, 16, 0, nullptr, DI_NORMAL);
    // The canvas already holds the drawn pixels, so the icons can go before the checks; a failing
    // ASSERT below then leaks none of them.
    for (HICON h : {hSwatch, hFramed, hLetter})
        ::DestroyIcon(h);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(clr, canvas.At(x, y));
    // The frame: two pixels wide around a hole, transparent outside.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // PtInRect leaves out the right and bottom sides: (2,3) and (14,13) belong to the
            // frame, (3,4) is already the hole and (15,14) is outside.
            const bool bOpaque =
                CRect(1, 2, 15, 14).PtInRect(CPoint(x, y)) && !CRect(3, 4, 13, 12).PtInRect(CPoint(x, y));
            ASSERT_EQ(bOpaque ? clr : kBack, canvas.At(16 + x, y)) << x << "," << y;
        }
    // The letter icon: the colour bar at the bottom, row 12 clear between.
    for (int x = 0; x < 16; ++x)
    {
        EXPECT_EQ((x >= 2 && x < 14) ? clr : kBack, canvas.At(32 + x, 14)) << x;
        EXPECT_EQ(kBack, canvas.At(32 + x, 12)) << x;
    }
}

TEST(DrawingHelpers, TransparentBlitKeysOutItsColour)
{
    const COLORREF kKey = RGB(255, 0, 255);
    Canvas source(8, 8);
    source.dc()->FillSolidRect(0, 0, 8, 8, kKey);
    source.dc()->FillSolidRect(2, 2, 4, 4, kBlue);
    for (int nScale : {1, 2})
    {
        Canvas target(20, 20);
        target.dc()->FillSolidRect(0, 0, 20, 20, kGreen);
        // A size of -1 stands for the source size, 8 x 8 here; 16 doubles it.
        const int nSize = nScale == 1 ? -1 : 16;
        ::SetBkColor(target.hdc(), RGB(1, 2, 3));
        ::SetTextColor(target.hdc(), RGB(4, 5, 6));
        DrawTransparentBitmap(target.hdc(), 2, 2, nSize, nSize, source.hdc(), 0, 0, 8, 8, kKey);
        // The blue square spans 2 to 6 in the source, scaled and then moved by the target offset
        // of 2: (4,4,8,8) at scale 1 and (6,6,14,14) at scale 2.
        const CRect rcBlue(2 + 2 * nScale, 2 + 2 * nScale, 2 + 6 * nScale, 2 + 6 * nScale);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(rcBlue.PtInRect(CPoint(x, y)) ? kBlue : kGreen, target.At(x, y))
                    << "scale " << nScale << " at " << x << "," << y;
        // Monochrome blits use the DC's text and background colours, so a mask blit typically has
        // to change them. The odd values set before the call would reveal a missing restore.
        EXPECT_EQ(RGB(1, 2, 3), ::GetBkColor(target.hdc())) << "the destination's colours are restored";
        EXPECT_EQ(RGB(4, 5, 6), ::GetTextColor(target.hdc()));
    }
}

TEST(DrawingHelpers, TextMeasuresAsDrawTextDoesAtTheOrigin)
{
    Canvas canvas(8, 8);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    struct Case
    {
        const char* pszText;
        UINT nFormat;
    };
    for (const Case& c :
         {Case{"Lances abertos", DT_SINGLELINE}, Case{"Lote\t12", DT_SINGLELINE}, Case{"Dou-lhe uma\nDou-lhe duas", 0}})
    {
        // Starts away from the origin on purpose: the result must be moved to (0,0) and not merely
        // grown from (5,5).
        CRect rc(5, 5, 5, 5);
        MeasureTextRect(rc, canvas.dc(), hFont, c.pszText, c.nFormat);
        EXPECT_NE(static_cast<HGDIOBJ>(hFont), ::GetCurrentObject(canvas.hdc(), OBJ_FONT)) << "font restored";
        HGDIOBJ hOld = ::SelectObject(canvas.hdc(), hFont);
        RECT rcRef = {0, 0, 0, 0};
        // The text layer expands a tab into four blanks (DrawTextA: to the
        // next stop of eight average characters).
        std::string strRef;
        for (const char* p = c.pszText; *p != '\0'; ++p)
            strRef += *p == '\t' ? std::string("    ") : std::string(1, *p);
        ::DrawTextA(canvas.hdc(), strRef.c_str(), -1, &rcRef, c.nFormat | DT_CALCRECT);
        ::SelectObject(canvas.hdc(), hOld);
        EXPECT_EQ(CRect(0, 0, rcRef.right - rcRef.left, rcRef.bottom - rcRef.top), rc) << c.pszText;
    }
    // A rectangle that isn't null beforehand shows that empty text resets it rather than leaving
    // it alone.
    CRect rcEmpty(1, 2, 3, 4);
    EXPECT_TRUE(MeasureTextRect(rcEmpty, canvas.dc(), hFont, "", 0).IsRectNull());
}

TEST(DrawingHelpers, RectanglesAreFittedIntoTheirMonitor)
{
    MonitorAreas areas;
    // The primary monitor has its top left corner at (0,0), so a point just inside it selects that
    // monitor.
    GetMonitorAreasFromPoint(areas, CPoint(10, 10));
    ASSERT_FALSE(areas.m_rcWorkArea.IsRectEmpty());
    EXPECT_TRUE(areas.m_bPrimaryMonitor);
    MonitorAreas desktop;
    // Without a window, the monitor area is expected to be the desktop window's rectangle.
    GetMonitorAreasFromHwnd(desktop, nullptr);
    RECT rcDesktop = {};
    ::GetWindowRect(::GetDesktopWindow(), &rcDesktop);
    EXPECT_EQ(CRect(rcDesktop), desktop.m_rcMonitor);

    const CRect rcWork = areas.m_rcWorkArea;
    // Wholly to the right: back in, its right edge on the area's.
    CRect rc = FitRectIntoMonitor(CRect(rcWork.right + 50, 100, rcWork.right + 150, 200), true, false);
    EXPECT_EQ(CRect(rcWork.right - 100, 100, rcWork.right, 200), rc);
    // Sticking out only: left alone without the flag, shifted in with it.
    const CRect rcOut(rcWork.right - 30, rcWork.bottom - 20, rcWork.right + 70, rcWork.bottom + 30);
    EXPECT_EQ(rcOut, FitRectIntoMonitor(rcOut, true, false));
    EXPECT_EQ(CRect(rcWork.right - 100, rcWork.bottom - 50, rcWork.right, rcWork.bottom),
              FitRectIntoMonitor(rcOut, true, true));
    // Wider than the area: it ends at the left edge.
    rc = FitRectIntoMonitor(CRect(rcWork.left + 10, rcWork.top, rcWork.right + 200, rcWork.top + 50), true, true);
    EXPECT_EQ(rcWork.left, rc.left);
}

// Windows keeps generating WM_PAINT while an update region exists, so a window with this procedure
// would feed a plain pump loop without end. It can still draw itself on request through
// WM_PRINTCLIENT.
LRESULT CALLBACK NeverValidatingProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_PAINT)
        return 0; // leaves its update region invalid
    if (nMessage == WM_PRINTCLIENT)
    {
        RECT rc = {};
        ::GetClientRect(hWnd, &rc);
        // For this message wParam carries the target DC. FromHandle gives a temporary wrapper that
        // doesn't own it, so nothing is released here.
        CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&rc, RGB(12, 34, 56));
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

TEST(DrawingHelpers, PaintPumpAndWindowCapture)
{
    test_support::TestWindow window(120, 80);
    window.ShowAndPaint();
    ::InvalidateRect(window, nullptr, TRUE);
    EXPECT_EQ(1, PumpWindowPaintMessages(window));
    EXPECT_EQ(0, PumpWindowPaintMessages(window)) << "nothing left";

    // A window that never validates ends the pass instead of hanging it.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NeverValidatingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ThemeTestNeverValidating";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 30, window, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    ::InvalidateRect(hWnd, nullptr, FALSE);
    // The region is still invalid afterwards, so the count of 1 shows that the pump stopped after
    // one paint instead of draining the queue.
    EXPECT_EQ(1, PumpWindowPaintMessages(hWnd, false, false, true));

    // The window prints itself into the captured bitmap.
    RGBQUAD* pBits = nullptr;
    HBITMAP hBitmap = CaptureWindowBitmap(hWnd, WM_PRINTCLIENT, PRF_CLIENT);
    ASSERT_NE(nullptr, hBitmap);
    BITMAP bm = {};
    ::GetObject(hBitmap, sizeof bm, &bm);
    EXPECT_EQ(50, bm.bmWidth);
    EXPECT_EQ(30, bm.bmHeight);
    EXPECT_EQ(32, bm.bmBitsPixel);
    // GetObject fills in bmBits for a DIB section, so a non-null pointer also shows that the
    // capture can be read directly. The memory belongs to the bitmap and goes with it.
    pBits = static_cast<RGBQUAD*>(bm.bmBits);
    ASSERT_NE(nullptr, pBits);
    EXPECT_EQ(12, pBits[0].rgbRed);
    // The last of 1500 pixels. Together with the first, it shows that the fill reached both ends,
    // whichever way up the rows are stored.
    EXPECT_EQ(56, pBits[50 * 30 - 1].rgbBlue);
    ::DeleteObject(hBitmap);

    // Children print themselves at their place in the parent's client area;
    // excluded, their areas keep what was there.
    ::MoveWindow(hWnd, 30, 20, 50, 30, FALSE);
    Canvas canvas(120, 80);
    SendDcMessageToChildren(window, WM_PRINTCLIENT, canvas.hdc(), PRF_CLIENT, false);
    // The child fills its client area from its own (0,0). It lands at (30,20) because the DC's
    // origin is moved for the message; without that it would cover the top left corner.
    EXPECT_EQ(CRect(30, 20, 80, 50), CRect(canvas.Drawn()));
    EXPECT_EQ(RGB(12, 34, 56), canvas.At(30, 20));
    POINT ptOrigin = {};
    ::GetViewportOrgEx(canvas.hdc(), &ptOrigin);
    EXPECT_EQ(0, ptOrigin.x + ptOrigin.y) << "the viewport is put back";
    // Excluding areas changes the DC's clip region, so the state is saved here and restored once
    // the red fill is done.
    const int nSaved = ::SaveDC(canvas.hdc());
    ExcludeChildAreas(canvas.hdc(), window);
    canvas.dc()->FillSolidRect(0, 0, 120, 80, kRed);
    ::RestoreDC(canvas.hdc(), nSaved);
    EXPECT_EQ(RGB(12, 34, 56), canvas.At(31, 21));
    EXPECT_EQ(kRed, canvas.At(29, 21));
    // The red pixels are the 9600 of the canvas minus the 1500 under the child.
    EXPECT_EQ(120 * 80 - 50 * 30, 120 * 80 - canvas.CountNot(kRed));
    ::DestroyWindow(hWnd);

    // Zero width: there is nothing to capture, so no bitmap is made.
    EXPECT_EQ(nullptr, CaptureScreenRect(CRect(10, 10, 10, 40)));
    hBitmap = CaptureScreenRect(CRect(0, 0, 4, 3), &pBits);
    ASSERT_NE(nullptr, hBitmap);
    EXPECT_NE(nullptr, pBits);
    ::DeleteObject(hBitmap);
}

// The header background through scripted visual styles: which parts and
// states are drawn, and the neutral answers.
std::vector<std::string> g_headerCalls;
// The answer of the fake HeaderIsThemeActive; the test clears it to play a system with styles
// switched off and then sets it again.
bool g_bHeaderThemed = true;

// Logs which window the theme is opened for. The returned handle is just a non-null token that the
// fakes don't look into; null would mean that the class failed to open.
HTHEME WINAPI HeaderOpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    g_headerCalls.push_back(std::string(hWnd == ::GetDesktopWindow() ? "desktop " : "window ") +
                            (::lstrcmpW(pszClassList, L"HEADER") == 0 ? "HEADER" : "?"));
    return reinterpret_cast<HTHEME>(&g_headerCalls);
}

HRESULT WINAPI HeaderDrawThemeBackground(HTHEME, HDC, int nPartId, int nStateId, const RECT*, const RECT*)
{
    g_headerCalls.push_back("part " + std::to_string(nPartId) + " state " + std::to_string(nStateId));
    return S_OK;
}

// Closing isn't logged, so the expected call lists hold opens and draws alone and don't depend on
// when a cached handle is dropped.
HRESULT WINAPI HeaderCloseThemeData(HTHEME)
{
    return S_OK;
}

BOOL WINAPI HeaderIsThemeActive()
{
    return g_bHeaderThemed;
}

DWORD WINAPI HeaderGetThemeAppProperties()
{
    return STAP_ALLOW_CONTROLS;
}

// Replaces the shared visual-styles entry points with the fakes above, checks the recorded calls
// and puts the old state back at the end.
TEST(DrawingHelpers, ThemedHeaderBackgroundDrawsTheHeaderParts)
{
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    // Must come before the swap: a handle opened through the real functions would otherwise be
    // reused by, or closed through, the fakes.
    ux.CloseCachedTheme();
    const CExtUxTheme::EntryPoints saved = ux.m_entryPoints;
    const DWORD dwSavedComCtl = ux.m_dwComCtlVersion;
    ux.m_entryPoints = CExtUxTheme::EntryPoints();
    ux.m_entryPoints.pfnOpenThemeData = HeaderOpenThemeData;
    ux.m_entryPoints.pfnCloseThemeData = HeaderCloseThemeData;
    ux.m_entryPoints.pfnDrawThemeBackground = HeaderDrawThemeBackground;
    ux.m_entryPoints.pfnIsThemeActive = HeaderIsThemeActive;
    ux.m_entryPoints.pfnGetThemeAppProperties = HeaderGetThemeAppProperties;
    // Puts 6 in the high word and 0 in the low one, so that the outcome doesn't depend on the
    // common controls version of the machine.
    ux.m_dwComCtlVersion = MAKELONG(0, 6);

    Canvas canvas(20, 10);
    const CRect rc(0, 0, 20, 10);
    test_support::TestWindow window(60, 40, false);
    CWnd wnd;
    wnd.Attach(window);
    CFont plain; // an object that is not a window
    EXPECT_FALSE(PaintThemedHeaderBackground(canvas.dc(), rc, nullptr, 0, true, false, false)) << "no window";
    struct Case
    {
        CObject* pWnd;
        bool bItem, bHover, bPressed;
        std::vector<std::string> calls;
    };
    // The order of the cases matters, because the theme handle is cached for one window at a time.
    // The desktop case replaces the first handle, so the third case opens the window again and the
    // fourth finds it ready. Without an item, hover and pressed have no effect; with one, the
    // state is 1, 2 for hover or 3 for pressed, which wins over hover.
    const Case cases[] = {
        {&wnd, false, true, true, {"window HEADER", "part 3 state 1"}},
        {&plain, true, false, false, {"desktop HEADER", "part 3 state 1", "part 1 state 1"}},
        {&wnd, true, true, false, {"window HEADER", "part 3 state 1", "part 1 state 2"}},
        {&wnd, true, true, true, {"part 3 state 1", "part 1 state 3"}}, // the cached handle is reused
    };
    for (const Case& c : cases)
    {
        g_headerCalls.clear();
        EXPECT_TRUE(PaintThemedHeaderBackground(canvas.dc(), rc, c.pWnd, 0, c.bItem, c.bHover, c.bPressed));
        EXPECT_EQ(c.calls, g_headerCalls);
    }
    // A handle is still cached from the last case, yet the call must answer false without drawing.
    g_bHeaderThemed = false;
    g_headerCalls.clear();
    EXPECT_FALSE(PaintThemedHeaderBackground(canvas.dc(), rc, &wnd, 0, true, false, false)) << "styles off";
    EXPECT_TRUE(g_headerCalls.empty());
    g_bHeaderThemed = true;

    // The window belongs to the TestWindow. Left attached, it would also be destroyed by the CWnd
    // destructor.
    wnd.Detach();
    // The cached handle is the fake token, so it has to be closed while the fake functions are
    // still in place.
    ux.CloseCachedTheme();
    ux.m_entryPoints = saved;
    ux.m_dwComCtlVersion = dwSavedComCtl;
}

} // namespace
