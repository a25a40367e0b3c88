/*
 * Plain GDI helpers for the theme painters: gradients, lines and glyphs, pattern bitmaps and
 * swatch icons, monitor areas, screen and window capture, transparent blits, text measuring and
 * themed header backgrounds. Most are free functions that take a device context, return early on a
 * null one and put back the objects and colours they select. Bitmaps and icons that they return
 * belong to the caller. The gradient and header code also reads the global paint manager, for its
 * gradient entry point and its visual-style wrapper. OffscreenArea buffers drawing between its
 * constructor and destructor, so the target changes only when the object dies.
 */
#include "toolkit/theme/core/paint_manager_drawing.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/mark_glyphs.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cmath>
#include <cstring>

namespace {

// The shaded ellipse wraps its shading angle by this value; it is a little
// more than two pi, and the shading of existing screens depends on it.
constexpr double kShadeAngleWrap = 6.293;
constexpr double kPi = 3.14159265358979323846;

// Parts and states of the visual style's "HEADER" class.
constexpr int kHeaderPartItem = 1;
constexpr int kHeaderPartItemRight = 3;
constexpr int kHeaderStateNormal = 1;
constexpr int kHeaderStateHot = 2;
constexpr int kHeaderStatePressed = 3;

// Fills without leaving a trace in the DC. The brush way lets GDI dither a colour that a palette
// screen lacks, while the opaque ExtTextOut way needs no GDI object but gives the nearest plain
// colour. If the brush can't be created, nothing is painted.
void FillSolid(HDC hDC, const RECT& rc, COLORREF clr, bool bWithBrush)
{
    if (bWithBrush)
    {
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        if (hBrush == nullptr)
            return;
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        return;
    }
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// Weighted mean of two channels in integers; nSteps must not be 0. Callers pass steps from 0 to
// nSteps - 1, so nTo itself is not reached: from 0 to 200 in 4 steps gives 0, 50, 100, 150.
BYTE MixChannel(int nFrom, int nTo, int nStep, int nSteps)
{
    return static_cast<BYTE>((nFrom * (nSteps - nStep) + nTo * nStep) / nSteps);
}

// Full clr1 lies at the angle -2.356 (minus three quarters of pi), which is the upper left because
// y grows downwards on the screen, and full clr2 lies opposite, at the lower right. A cosine
// blends between them. For the leftmost point the angle is pi: t is -5.498, the wrap makes it
// 0.795, and d becomes about 0.85, so the pixel is 85 percent clr1.
COLORREF ShadeOfAngle(double dAngle, COLORREF clr1, COLORREF clr2)
{
    double t = -2.356 - dAngle;
    if (t < -kPi)
        t += kShadeAngleWrap;
    else if (t > kPi)
        t = kShadeAngleWrap - t;
    const double d = (std::cos(t) + 1.0) / 2.0;
    auto channel = [d](int n1, int n2) { return static_cast<BYTE>(n2 * (1.0 - d) + n1 * d); };
    return RGB(channel(GetRValue(clr1), GetRValue(clr2)), channel(GetGValue(clr1), GetGValue(clr2)),
               channel(GetBValue(clr1), GetBValue(clr2)));
}

// The four mirrors of a first-quadrant point, each shaded by its own angle.
void PlotShadedQuadrants(HDC hDC, POINT pt, int x, int y, COLORREF clr1, COLORREF clr2)
{
    // The angle lies between 0 and half pi, as x and y are not negative here. When one of them is
    // 0, two mirrors fall on the same pixel and the later call decides its colour.
    const double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
    ::SetPixelV(hDC, pt.x + x, pt.y + y, ShadeOfAngle(a, clr1, clr2));
    ::SetPixelV(hDC, pt.x - x, pt.y + y, ShadeOfAngle(kPi - a, clr1, clr2));
    ::SetPixelV(hDC, pt.x - x, pt.y - y, ShadeOfAngle(a - kPi, clr1, clr2));
    ::SetPixelV(hDC, pt.x + x, pt.y - y, ShadeOfAngle(-a, clr1, clr2));
}

// A 16 x 16 icon from an opaque area in a colour (mask black) over a
// transparent rest (mask white, colour black); pDrawMask may add opaque
// pixels to the mask.
template <class DrawExtra>
HICON CreateSwatchIcon(COLORREF clr, const RECT& rcOpaque, const RECT* prcHole, DrawExtra drawMask)
{
    // The size is fixed, and the opaque and hole rectangles passed in are in these pixel
    // coordinates, with right and bottom exclusive.
    constexpr int kSize = 16;
    HDC hScreenDC = ::GetDC(nullptr);
    if (hScreenDC == nullptr)
        return nullptr;
    // The bitmap must be made from the screen DC: a fresh memory DC holds a monochrome bitmap, and
    // one compatible with it would lose the colour.
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreenDC, kSize, kSize);
    HBITMAP hMask = ::CreateBitmap(kSize, kSize, 1, 1, nullptr);
    HDC hColorDC = ::CreateCompatibleDC(hScreenDC);
    HDC hMaskDC = ::CreateCompatibleDC(hScreenDC);
    ::ReleaseDC(nullptr, hScreenDC);
    HICON hIcon = nullptr;
    if (hColor != nullptr && hMask != nullptr && hColorDC != nullptr && hMaskDC != nullptr)
    {
        HGDIOBJ hOldColor = ::SelectObject(hColorDC, hColor);
        HGDIOBJ hOldMask = ::SelectObject(hMaskDC, hMask);
        const RECT rcAll = {0, 0, kSize, kSize};
        // Windows draws an icon by ANDing the mask and then XORing the colour. A transparent pixel
        // therefore needs both a white mask and a black colour; any other colour there would
        // invert parts of the background.
        FillSolid(hColorDC, rcAll, RGB(0, 0, 0), false);
        FillSolid(hMaskDC, rcAll, RGB(255, 255, 255), false);
        FillSolid(hColorDC, rcOpaque, clr, false);
        FillSolid(hMaskDC, rcOpaque, RGB(0, 0, 0), false);
        if (prcHole != nullptr)
        {
            FillSolid(hColorDC, *prcHole, RGB(0, 0, 0), false);
            FillSolid(hMaskDC, *prcHole, RGB(255, 255, 255), false);
        }
        // The extra drawing runs after the hole is cut, so its pixels are not wiped out again, and
        // while the mask is still selected.
        drawMask(hMaskDC);
        ::SelectObject(hColorDC, hOldColor);
        ::SelectObject(hMaskDC, hOldMask);
        // Both bitmaps have to be out of their DCs by now. CreateIconIndirect makes its own
        // copies, so the originals are deleted below whether or not the icon was created, and the
        // caller destroys just the icon.
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmColor = hColor;
        info.hbmMask = hMask;
        hIcon = ::CreateIconIndirect(&info);
    }
    // Each handle is checked separately because the creation calls above can fail one by one, and
    // the ones that succeeded still have to be released.
    if (hColorDC != nullptr)
        ::DeleteDC(hColorDC);
    if (hMaskDC != nullptr)
        ::DeleteDC(hMaskDC);
    if (hColor != nullptr)
        ::DeleteObject(hColor);
    if (hMask != nullptr)
        ::DeleteObject(hMask);
    return hIcon;
}

// Fills areas in every case: a null monitor or a failed query falls back to the desktop's areas,
// so callers need no error check.
void CopyMonitorInfo(MonitorAreas& areas, HMONITOR hMonitor)
{
    MONITORINFO info = {};
    // GetMonitorInfo tells the plain record from the extended one by this size and fails if it is
    // not set.
    info.cbSize = sizeof info;
    static_assert(sizeof(MONITORINFO) == 40, "the monitor record");
    if (hMonitor == nullptr || !::GetMonitorInfo(hMonitor, &info))
    {
        GetDesktopMonitorAreas(areas);
        return;
    }
    areas.m_rcMonitor = info.rcMonitor;
    areas.m_rcWorkArea = info.rcWork;
    areas.m_bPrimaryMonitor = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

POINT ClientOriginOnScreen(HWND hWnd)
{
    POINT pt = {0, 0};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

} // namespace

MonitorAreas::MonitorAreas() : m_rcMonitor(0, 0, 0, 0), m_rcWorkArea(0, 0, 0, 0), m_bPrimaryMonitor(true) {}

// ---- gradients, lines and marks ---------------------------------------------

void FillGradientRect(CDC* pDC, const RECT& rc, COLORREF clrFrom, COLORREF clrTo, bool bVertical, UINT nBands)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC hDC = pDC->GetSafeHdc();
    // The system's gradient call blends per pixel, so nBands has no effect on this path; it
    // matters just for the banded fallback below.
    if (g_PaintManager.m_pfnMsImgGradientFill != nullptr && g_PaintManager.m_bOsNT)
    {
        // A vertical gradient runs upwards: clrFrom is at the bottom and clrTo at the top. Vertex
        // 0 is the upper left corner, so the two colours change places for it. Horizontally
        // clrFrom is at the left.
        const COLORREF clrFirst = bVertical ? clrTo : clrFrom;
        const COLORREF clrSecond = bVertical ? clrFrom : clrTo;
        TRIVERTEX vertices[2] = {};
        vertices[0].x = rc.left;
        vertices[0].y = rc.top;
        // Vertex channels are 16 bits wide with the intensity in the high byte, so 0x80 becomes
        // 0x8000.
        vertices[0].Red = static_cast<COLOR16>(GetRValue(clrFirst) << 8);
        vertices[0].Green = static_cast<COLOR16>(GetGValue(clrFirst) << 8);
        vertices[0].Blue = static_cast<COLOR16>(GetBValue(clrFirst) << 8);
        vertices[1].x = rc.right;
        vertices[1].y = rc.bottom;
        vertices[1].Red = static_cast<COLOR16>(GetRValue(clrSecond) << 8);
        vertices[1].Green = static_cast<COLOR16>(GetGValue(clrSecond) << 8);
        vertices[1].Blue = static_cast<COLOR16>(GetBValue(clrSecond) << 8);
        GRADIENT_RECT gradient = {0, 1};
        g_PaintManager.m_pfnMsImgGradientFill(hDC, vertices, 2, &gradient, 1,
                                              bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        return;
    }
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    const int nLength = bVertical ? cy : cx;
    // The comparison is done unsigned and before the cast, so a huge nBands is cut to one band per
    // pixel instead of turning into a negative count.
    int nCount = static_cast<int>(nBands > static_cast<UINT>(nLength) ? static_cast<UINT>(nLength) : nBands);
    const bool bPalette = GetScreenBitsPerPixel() <= 8;
    // On a palette screen a band is kept at least 4 pixels thick, which leaves room for the dither
    // pattern of its brush. A length of 20 with 10 bands would give 2 pixels each, so the count
    // drops to 5.
    if (bPalette && nCount > 0 && nLength / nCount < 4)
        nCount = nLength / 4;
    if (nCount <= 0)
        return;
    // The moving edge between painted and unpainted area. Vertical bands start at the bottom and
    // climb, to match the direction of the colours on the system path.
    int nEdge = bVertical ? rc.bottom : rc.left;
    for (int i = 0; i < nCount; ++i)
    {
        const COLORREF clr = RGB(MixChannel(GetRValue(clrFrom), GetRValue(clrTo), i, nCount),
                                 MixChannel(GetGValue(clrFrom), GetGValue(clrTo), i, nCount),
                                 MixChannel(GetBValue(clrFrom), GetBValue(clrTo), i, nCount));
        RECT rcBand = rc;
        if (bVertical)
        {
            // The same steps as in the horizontal branch, mirrored: the first band is the bottom
            // row, and the last one is stretched to rc.top so that rounding leaves no gap.
            const int yStart = (i == nCount - 1) ? rc.top : rc.bottom - ::MulDiv(i, cy, nCount) - 1;
            if (yStart > nEdge)
                break;
            rcBand.top = yStart;
            rcBand.bottom = nEdge;
            nEdge = yStart;
        }
        else
        {
            // Each band begins where the previous one ended, and the last is forced to the right
            // edge. With left 0, width 100 and 4 bands the ends are 1, 26, 51 and 100, so the
            // first band is one pixel wide and the last takes the rest. A single band covers the
            // whole rectangle in clrFrom.
            const int xEnd = (i == nCount - 1) ? rc.right : rc.left + ::MulDiv(i, cx, nCount) + 1;
            if (xEnd < nEdge)
                break;
            rcBand.left = nEdge;
            rcBand.right = xEnd;
            nEdge = xEnd;
        }
        FillSolid(hDC, rcBand, clr, bPalette);
    }
}

// Two gradients that meet in clr2 at nNumerator / nDenominator of the length; clr1 is at the top
// or left and clr3 at the bottom or right. With 2 / 5 and a height of 50 the split lies 20 pixels
// down. nBands applies to each part separately.
void FillTwoPartGradient(CDC* pDC, const RECT& rc, COLORREF clr1, COLORREF clr2, COLORREF clr3, bool bVertical,
                         int nNumerator, int nDenominator, UINT nBands)
{
    // MulDiv answers -1 for a zero denominator, which would put the split one pixel outside the
    // rectangle.
    if (nDenominator == 0)
        return;
    RECT rcFirst = rc;
    RECT rcSecond = rc;
    if (bVertical)
    {
        rcFirst.bottom = rcSecond.top = rc.top + ::MulDiv(rc.bottom - rc.top, nNumerator, nDenominator);
        // FillGradientRect takes the bottom colour first when vertical, hence the reversed pairs
        // compared with the horizontal branch.
        FillGradientRect(pDC, rcFirst, clr2, clr1, true, nBands);
        FillGradientRect(pDC, rcSecond, clr3, clr2, true, nBands);
    }
    else
    {
        rcFirst.right = rcSecond.left = rc.left + ::MulDiv(rc.right - rc.left, nNumerator, nDenominator);
        FillGradientRect(pDC, rcFirst, clr1, clr2, false, nBands);
        FillGradientRect(pDC, rcSecond, clr2, clr3, false, nBands);
    }
}

void DrawDottedLineH(CDC* pDC, int xFrom, int xTo, int y, COLORREF clr)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // The start is rounded up to an even coordinate, so dots of separately drawn pieces stay in
    // step however the pieces are cut. From 7 to 12 the dots are at 8 and 10; xTo itself is
    // excluded.
    for (int x = xFrom + (xFrom & 1); x < xTo; x += 2)
        ::SetPixel(pDC->GetSafeHdc(), x, y, clr);
}

void DrawDottedLineV(CDC* pDC, int x, int yFrom, int yTo, COLORREF clr)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // Same rounding as in DrawDottedLineH, here on y, so the dots keep to even rows.
    for (int y = yFrom + (yFrom & 1); y < yTo; y += 2)
        ::SetPixel(pDC->GetSafeHdc(), x, y, clr);
}

// Each side stops one pixel short at both ends, so the four corner pixels keep what was there and
// the frame looks rounded. For cx = 10 the top line covers x + 1 to x + 8.
void Draw3dRectCutCorners(CDC* pDC, int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    pDC->FillSolidRect(x + 1, y, cx - 2, 1, clrTopLeft);
    pDC->FillSolidRect(x, y + 1, 1, cy - 2, clrTopLeft);
    pDC->FillSolidRect(x + cx - 1, y + 1, 1, cy - 2, clrBottomRight);
    pDC->FillSolidRect(x + 1, y + cy - 1, cx - 2, 1, clrBottomRight);
}

void Draw3dRectCutCornersRc(CDC* pDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRectCutCorners(pDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, clrTopLeft, clrBottomRight);
}

// Paints from back to front: the outer area, the inner one over it, then a one-pixel line that
// replaces one edge row or column of the inner area. The unnamed int has no effect on the result.
void FillRectWithEdgeLine(CDC* pDC, const RECT& rcOuter, int, const RECT& rcInner, int nSide, bool bOuterOnly,
                          COLORREF clrOuter, COLORREF clrInner, COLORREF clrLine)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    pDC->FillSolidRect(&rcOuter, clrOuter);
    if (bOuterOnly)
        return;
    pDC->FillSolidRect(&rcInner, clrInner);
    RECT rcLine = rcInner;
    // 0 is the top edge, 1 the bottom, 2 the left and 3 the right; another value leaves the two
    // fills without a line.
    switch (nSide)
    {
    case 0:
        rcLine.bottom = rcLine.top + 1;
        break;
    case 1:
        rcLine.top = rcLine.bottom - 1;
        break;
    case 2:
        rcLine.right = rcLine.left + 1;
        break;
    case 3:
        rcLine.left = rcLine.right - 1;
        break;
    default:
        return;
    }
    pDC->FillSolidRect(&rcLine, clrLine);
}

// The marks of the base layer, on a framework DC.
void DrawCheckMarkGlyph(CDC* pDC, int x, int y, COLORREF clr)
{
    // The HDC argument selects the base layer's overload, so this is not a call to itself; the two
    // bullet functions below work the same way.
    if (pDC != nullptr)
        ::DrawCheckMarkGlyph(pDC->GetSafeHdc(), x, y, clr);
}

void DrawSquareBulletGlyph(CDC* pDC, int x, int y, COLORREF clr)
{
    if (pDC != nullptr)
        ::DrawSquareBulletGlyph(pDC->GetSafeHdc(), x, y, clr);
}

void DrawRoundBulletGlyph(CDC* pDC, int x, int y, COLORREF clr)
{
    if (pDC != nullptr)
        ::DrawRoundBulletGlyph(pDC->GetSafeHdc(), x, y, clr);
}

void DrawAngleShadedEllipse(HDC hDC, POINT ptCenter, int nRadiusX, int nRadiusY, COLORREF clr1, COLORREF clr2)
{
    if (hDC == nullptr || nRadiusX < 0 || nRadiusY < 0)
        return;
    // The midpoint algorithm over the first quadrant, in 64-bit integers
    // (decision values times four).
    const long long rx2 = static_cast<long long>(nRadiusX) * nRadiusX;
    // The squares are widened before multiplying, because products of squared radii soon exceed 32
    // bits.
    const long long ry2 = static_cast<long long>(nRadiusY) * nRadiusY;
    long long x = 0;
    long long y = nRadiusY;
    // dx and dy hold 2 * ry2 * x and 2 * rx2 * y and are kept up to date by addition. They are the
    // two parts of the outline's slope, and their comparison tells when to change loops.
    long long dx = 0;
    long long dy = 2 * rx2 * y;
    long long d1 = 4 * ry2 - 4 * rx2 * nRadiusY + rx2;
    // The flat part of the arc: x advances at each step and d1 decides whether y drops too. With
    // both radii 2 this loop plots (0,2) and (1,2), then ends with x = 2 and y = 1, since dx is 16
    // and dy is 8.
    while (dx < dy)
    {
        PlotShadedQuadrants(hDC, ptCenter, static_cast<int>(x), static_cast<int>(y), clr1, clr2);
        ++x;
        dx += 2 * ry2;
        if (d1 < 0)
            d1 += 4 * (dx + ry2);
        else
        {
            --y;
            dy -= 2 * rx2;
            d1 += 4 * (dx - dy + ry2);
        }
    }
    // ry2 (x + 1/2)^2 + rx2 (y - 1)^2 - rx2 ry2, times four.
    long long d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    // The steep part: y drops at each step down to and including 0, and d2 decides whether x
    // advances. In the example with radii 2, d2 starts at 36 and the points are (2,1) and (2,0).
    // With both radii 0 the first loop is skipped and this one plots the centre pixel alone.
    while (y >= 0)
    {
        PlotShadedQuadrants(hDC, ptCenter, static_cast<int>(x), static_cast<int>(y), clr1, clr2);
        --y;
        dy -= 2 * rx2;
        if (d2 > 0)
            d2 += 4 * (rx2 - dy);
        else
        {
            ++x;
            dx += 2 * ry2;
            d2 += 4 * (dx - dy + rx2);
        }
    }
}

// ---- bitmaps and icons --------------------------------------------------------

HBITMAP CreateHalftonePatternBitmap(COLORREF clr1, COLORREF clr2, int nMaskX, int nMaskY, int nCutMaskX, int nCutMaskY,
                                    COLORREF clrOverride)
{
    constexpr int kSize = 16;
    const COLORREF clrCut = clrOverride != COLORREF(-1) ? clrOverride : clr1;
    // COLORREF(-1) for clr1 or clr2 asks for the current system button colours.
    if (clr1 == COLORREF(-1))
        clr1 = ::GetSysColor(COLOR_BTNFACE);
    if (clr2 == COLORREF(-1))
        clr2 = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    HDC hScreenDC = ::GetDC(nullptr);
    if (hScreenDC == nullptr)
        return nullptr;
    // Made from the screen DC, as a bitmap compatible with the new memory DC would be monochrome.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreenDC, kSize, kSize);
    HDC hDC = ::CreateCompatibleDC(hScreenDC);
    ::ReleaseDC(nullptr, hScreenDC);
    if (hBitmap == nullptr || hDC == nullptr)
    {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hDC != nullptr)
            ::DeleteDC(hDC);
        return nullptr;
    }
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // The cut masks go first and override the pattern. With masks 1, 1 and no cut, (0,0)
            // and (1,1) get clr1 while (1,0) and (0,1) get clr2, a checkerboard. With cut masks 1,
            // 1 just the pixels with even x and even y escape the cut, so one pixel in four is
            // clr1. A mask of 0 switches off its test.
            COLORREF clr;
            if ((x & nCutMaskX) != 0 || (y & nCutMaskY) != 0)
                clr = clrCut;
            else if ((y & nMaskY) != 0)
                clr = (x & nMaskX) != 0 ? clr1 : clr2;
            else
                clr = (x & nMaskX) != 0 ? clr2 : clr1;
            ::SetPixelV(hDC, x, y, clr);
        }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // Already out of its DC, so the caller can select it or build a brush from it, and must delete
    // it.
    return hBitmap;
}

HICON CreateColorSwatchIcon(COLORREF clr)
{
    const RECT rcOpaque = {0, 0, 16, 16};
    return CreateSwatchIcon(clr, rcOpaque, nullptr, [](HDC) {});
}

HICON CreateFramedColorSwatchIcon(COLORREF clr)
{
    // The hole is inset by 2 pixels on each side, which leaves a frame 2 pixels thick with a
    // transparent middle.
    const RECT rcOpaque = {1, 2, 15, 14};
    const RECT rcHole = {3, 4, 13, 12};
    return CreateSwatchIcon(clr, rcOpaque, &rcHole, [](HDC) {});
}

HICON CreateColorLetterIcon(COLORREF clr, HFONT hFont, char chLetter)
{
    // The colour bar takes rows 13 to 15 and the letter's box rows 0 to 11, so row 12 stays clear
    // between them.
    const RECT rcBar = {2, 13, 14, 16};
    return CreateSwatchIcon(clr, rcBar, nullptr, [hFont, chLetter](HDC hMaskDC) {
        // The letter's pixels become opaque black: black in the colour
        // bitmap already, black in the mask now.
        const char szText[2] = {chLetter, '\0'};
        RECT rcText = {0, 0, 16, 12};
        // A null hFont leaves the DC's default font in place, and then there is nothing to select
        // back.
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hMaskDC, hFont) : nullptr;
        // With an opaque background the text call could also fill the cell around the letter;
        // transparent mode touches the letter's pixels alone.
        const int nOldMode = ::SetBkMode(hMaskDC, TRANSPARENT);
        const COLORREF clrOldText = ::SetTextColor(hMaskDC, RGB(0, 0, 0));
        ExtDrawText(hMaskDC, szText, 1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SetTextColor(hMaskDC, clrOldText);
        ::SetBkMode(hMaskDC, nOldMode);
        if (hOldFont != nullptr)
            ::SelectObject(hMaskDC, hOldFont);
    });
}

HICON CreateColorLetterAIcon(COLORREF clr, HFONT hFont)
{
    return CreateColorLetterIcon(clr, hFont, 'A');
}

// ---- screen and monitors ----------------------------------------------------

int GetScreenBitsPerPixel()
{
    // Planes and bits per plane are multiplied because a device may split its depth over either.
    // Without a screen DC the result is 0, which the tests for 8 or less then treat like a palette
    // screen.
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return 0;
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return nBits;
}

void GetDesktopMonitorAreas(MonitorAreas& areas)
{
    RECT rc = {};
    ::GetWindowRect(::GetDesktopWindow(), &rc);
    areas.m_rcMonitor = rc;
    // The work area starts as the whole desktop rectangle and returns to it if the query fails, so
    // it is not left empty.
    RECT rcWork = rc;
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0))
        rcWork = rc;
    areas.m_rcWorkArea = rcWork;
    areas.m_bPrimaryMonitor = true;
}

void GetMonitorAreasFromPoint(MonitorAreas& areas, POINT pt)
{
    // The nearest monitor is asked for, so a point outside all screens still gets a real monitor's
    // areas.
    CopyMonitorInfo(areas, ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

void GetMonitorAreasFromRect(MonitorAreas& areas, const RECT& rc)
{
    CopyMonitorInfo(areas, ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST));
}

void GetMonitorAreasFromHwnd(MonitorAreas& areas, HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
    {
        GetDesktopMonitorAreas(areas);
        return;
    }
    RECT rc = {};
    // A minimised window is parked far off the screen, so its current rectangle would select the
    // wrong monitor; the rectangle it will be restored to is used instead.
    if (::IsIconic(hWnd))
    {
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement requires the length to be filled in beforehand.
        placement.length = sizeof placement;
        if (::GetWindowPlacement(hWnd, &placement))
            rc = placement.rcNormalPosition;
        else
            ::GetWindowRect(::GetDesktopWindow(), &rc);
    }
    else
        ::GetWindowRect(hWnd, &rc);
    GetMonitorAreasFromRect(areas, rc);
}

void GetMonitorAreasFromWnd(MonitorAreas& areas, CWnd* pWnd)
{
    GetMonitorAreasFromHwnd(areas, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
}

// Moves the rectangle and does not resize it. Without bFullyInside a partly visible rectangle
// stays where it is, and one wholly outside is brought back flush with the nearest edge.
CRect FitRectIntoMonitor(const RECT& rcIn, bool bUseWorkArea, bool bFullyInside)
{
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, rcIn);
    const CRect rcArea = bUseWorkArea ? areas.m_rcWorkArea : areas.m_rcMonitor;
    CRect rc(rcIn);
    // On an area from 0 to 1920, a rectangle from 2000 to 2200 moves by -280 and ends at 1720 to
    // 1920.
    if (rc.left >= rcArea.right)
        rc.OffsetRect(rcArea.right - rc.right, 0);
    if (rc.top >= rcArea.bottom)
        rc.OffsetRect(0, rcArea.bottom - rc.bottom);
    if (rc.right <= rcArea.left)
        rc.OffsetRect(rcArea.left - rc.left, 0);
    if (rc.bottom <= rcArea.top)
        rc.OffsetRect(0, rcArea.top - rc.top);
    if (bFullyInside)
    {
        // Right and bottom are corrected before left and top, so the upper left corner wins when
        // the rectangle is larger than the area. A width of 2000 on 0 to 1920 first shifts to -80,
        // then back to 0, and the overhang stays on the right.
        if (rc.right > rcArea.right)
            rc.OffsetRect(rcArea.right - rc.right, 0);
        if (rc.bottom > rcArea.bottom)
            rc.OffsetRect(0, rcArea.bottom - rc.bottom);
        if (rc.left < rcArea.left)
            rc.OffsetRect(rcArea.left - rc.left, 0);
        if (rc.top < rcArea.top)
            rc.OffsetRect(0, rcArea.top - rc.top);
    }
    return rc;
}

// ---- capture and message forwarding -------------------------------------------

HBITMAP CreateDibSection32(HDC hDC, int cx, int cy, RGBQUAD** ppBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A positive height makes a bottom-up bitmap: the first row in memory is the lowest row of the
    // picture.
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // The pixels belong to the bitmap, so the pointer is valid just until the bitmap is deleted
    // and must not be freed by itself.
    if (ppBits != nullptr)
        *ppBits = hBitmap != nullptr ? static_cast<RGBQUAD*>(pBits) : nullptr;
    return hBitmap;
}

HBITMAP CaptureScreenRect(const RECT& rcScreen, RGBQUAD** ppBits)
{
    // Cleared first, so the early returns below don't leave the caller with a stale pointer.
    if (ppBits != nullptr)
        *ppBits = nullptr;
    const int cx = rcScreen.right - rcScreen.left;
    const int cy = rcScreen.bottom - rcScreen.top;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    HWND hWndDesktop = ::GetDesktopWindow();
    HDC hScreenDC = ::GetWindowDC(hWndDesktop);
    if (hScreenDC == nullptr)
        return nullptr;
    HDC hMemDC = ::CreateCompatibleDC(hScreenDC);
    // The bitmap is created only if there is a memory DC to copy through; otherwise the null falls
    // through to the shared cleanup.
    HBITMAP hBitmap = hMemDC != nullptr ? CreateDibSection32(hScreenDC, cx, cy, ppBits) : nullptr;
    if (hBitmap != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        ::BitBlt(hMemDC, 0, 0, cx, cy, hScreenDC, rcScreen.left, rcScreen.top, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
    }
    if (hMemDC != nullptr)
        ::DeleteDC(hMemDC);
    ::ReleaseDC(hWndDesktop, hScreenDC);
    return hBitmap;
}

// Has a window paint itself into a new bitmap, by sending nMessage with the memory DC as WPARAM
// and lPrintFlags as LPARAM, the layout of WM_PRINT. The caller deletes the bitmap.
HBITMAP CaptureWindowBitmap(HWND hWnd, UINT nMessage, LPARAM lPrintFlags, HDC hSrcDC, const RECT* pSrcRect)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    RECT rc = {};
    // The print flags also decide the size: the whole window moved to origin 0, 0 when its frame
    // is to be printed, the client area otherwise.
    if ((lPrintFlags & PRF_NONCLIENT) != 0)
    {
        ::GetWindowRect(hWnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
    }
    else
        ::GetClientRect(hWnd, &rc);
    if (rc.right <= 0 || rc.bottom <= 0)
        return nullptr;
    HDC hScreenDC = ::GetDC(nullptr);
    if (hScreenDC == nullptr)
        return nullptr;
    HDC hMemDC = ::CreateCompatibleDC(hScreenDC);
    HBITMAP hBitmap = hMemDC != nullptr ? CreateDibSection32(hScreenDC, rc.right, rc.bottom, nullptr) : nullptr;
    ::ReleaseDC(nullptr, hScreenDC);
    if (hBitmap != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        // The optional source picture goes in before the message is sent, so it shows through
        // wherever the window leaves pixels unpainted.
        if (hSrcDC != nullptr && pSrcRect != nullptr)
            ::BitBlt(hMemDC, 0, 0, pSrcRect->right - pSrcRect->left, pSrcRect->bottom - pSrcRect->top, hSrcDC,
                     pSrcRect->left, pSrcRect->top, SRCCOPY);
        ::SendMessage(hWnd, nMessage, reinterpret_cast<WPARAM>(hMemDC), lPrintFlags);
        ::SelectObject(hMemDC, hOld);
    }
    if (hMemDC != nullptr)
        ::DeleteDC(hMemDC);
    return hBitmap;
}

// Dispatches waiting messages of the selected kinds, in the order frame, background, content, and
// returns how many were dispatched. A null hWnd, as PumpPaintMessages passes, takes those of all
// windows of the calling thread.
int PumpWindowPaintMessages(HWND hWnd, bool bNcPaint, bool bEraseBackground, bool bPaint)
{
    const UINT messages[3] = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
    const bool selected[3] = {bNcPaint, bEraseBackground, bPaint};
    int nCount = 0;
    for (int n = 0; n < 3; ++n)
    {
        if (!selected[n])
            continue;
        const UINT nMessage = messages[n];
        MSG msg = {};
        // Equal lower and upper limits restrict the peek to one kind of message, so input and
        // timers stay in the queue.
        while (::PeekMessage(&msg, hWnd, nMessage, nMessage, PM_NOREMOVE))
        {
            if (!::PeekMessage(&msg, hWnd, nMessage, nMessage, PM_REMOVE))
                break;
            ::DispatchMessage(&msg);
            ++nCount;
            // A window that does not validate itself would be handed its
            // WM_PAINT for ever.
            if (nMessage == WM_PAINT && ::IsWindow(msg.hwnd) && ::GetUpdateRect(msg.hwnd, nullptr, FALSE))
                break;
        }
    }
    return nCount;
}

int PumpPaintMessages(bool bNcPaint, bool bEraseBackground, bool bPaint)
{
    return PumpWindowPaintMessages(nullptr, bNcPaint, bEraseBackground, bPaint);
}

// On entry the DC's origin must be at the window's upper left corner when PRF_NONCLIENT is set,
// and at its client origin otherwise. Each child receives the DC under the same rule, which is
// what makes the recursion work. The two reserved values are just handed down.
void SendDcMessageToChildren(HWND hWnd, UINT nMessage, HDC hDC, LPARAM lPrintFlags, bool bRecursive, WPARAM wReserved,
                             LPARAM lReserved)
{
    if (hWnd == nullptr || hDC == nullptr || !::IsWindow(hWnd))
        return;
    const bool bNonClient = (lPrintFlags & PRF_NONCLIENT) != 0;
    const POINT ptClient = ClientOriginOnScreen(hWnd);
    POINT ptBorder = {0, 0};
    if (bNonClient)
    {
        RECT rcWnd = {};
        ::GetWindowRect(hWnd, &rcWnd);
        // The distance from the window corner to the client origin. With the window at (100,100)
        // and its client area at (104,130), the DC moves by (4,30) first, since children are
        // placed relative to the client area.
        ptBorder.x = ptClient.x - rcWnd.left;
        ptBorder.y = ptClient.y - rcWnd.top;
        if (ptBorder.x != 0 || ptBorder.y != 0)
            ::OffsetViewportOrgEx(hDC, ptBorder.x, ptBorder.y, nullptr);
    }
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // The child's own style bit is tested, not its visibility on the screen, so children of a
        // hidden parent are still drawn.
        if ((::GetWindowLongPtr(hChild, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        POINT ptChild;
        if (bNonClient)
        {
            RECT rcChild = {};
            ::GetWindowRect(hChild, &rcChild);
            ptChild.x = rcChild.left;
            ptChild.y = rcChild.top;
        }
        else
            ptChild = ClientOriginOnScreen(hChild);
        // Relative to the parent's client origin: a child at (124,150) in that example moves the
        // DC by a further (20,20). The shift is undone after the child, so the next sibling starts
        // from the same origin.
        const int dx = ptChild.x - ptClient.x;
        const int dy = ptChild.y - ptClient.y;
        ::OffsetViewportOrgEx(hDC, dx, dy, nullptr);
        ::SendMessage(hChild, nMessage, reinterpret_cast<WPARAM>(hDC), lPrintFlags);
        // Runs while the child's shift is in force and after the child has painted, so deeper
        // windows draw on top of it.
        if (bRecursive)
            SendDcMessageToChildren(hChild, nMessage, hDC, lPrintFlags, true, wReserved, lReserved);
        ::OffsetViewportOrgEx(hDC, -dx, -dy, nullptr);
    }
    // Gives the DC back with the origin it came with; recursive calls rely on this for the
    // siblings that follow.
    if (ptBorder.x != 0 || ptBorder.y != 0)
        ::OffsetViewportOrgEx(hDC, -ptBorder.x, -ptBorder.y, nullptr);
}

void ExcludeChildAreas(HDC hDC, HWND hWnd, ExcludeChildFilter pfnFilter, LPVOID pValue)
{
    if (hDC == nullptr || hWnd == nullptr || !::IsWindow(hWnd))
        return;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        const LONG_PTR nStyle = ::GetWindowLongPtr(hChild, GWL_STYLE);
        if ((nStyle & WS_VISIBLE) == 0 || (nStyle & WS_CHILD) == 0)
            continue;
        // A filter that returns true keeps the child's area paintable, so the parent will draw
        // over it.
        if (pfnFilter != nullptr && pfnFilter(hDC, hWnd, hChild, pValue))
            continue;
        // The rectangle is fetched in screen coordinates and mapped to hWnd's client area, so the
        // DC's origin must be that client origin for the right pixels to be clipped out.
        RECT rc = {};
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
}

// ---- transparent blits and text ---------------------------------------------------

void DrawTransparentBitmap(HDC hDstDC, int x, int y, int cx, int cy, HDC hSrcDC, int xSrc, int ySrc, int cxSrc,
                           int cySrc, COLORREF clrTransparent)
{
    if (hDstDC == nullptr || hSrcDC == nullptr)
        return;
    // Worked out before negative sizes are replaced: a negative cx or cy means the source's size,
    // and then no stretching takes place at all.
    const bool bStretch = cx >= 0 && cy >= 0 && (cx != cxSrc || cy != cySrc);
    if (cx < 0)
        cx = cxSrc;
    if (cy < 0)
        cy = cySrc;
    if (cx <= 0 || cy <= 0)
        return;
    HDC hColorDC = ::CreateCompatibleDC(hDstDC);
    HDC hMaskDC = ::CreateCompatibleDC(hDstDC);
    HBITMAP hColor = ::CreateCompatibleBitmap(hDstDC, cx, cy);
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    if (hColorDC != nullptr && hMaskDC != nullptr && hColor != nullptr && hMask != nullptr)
    {
        // The source is copied first and left unchanged; masking is done on the copy. A
        // transparent pixel ends as destination AND white OR black, which is the destination, and
        // an opaque one as destination AND black OR copy, which is the copy.
        HGDIOBJ hOldColor = ::SelectObject(hColorDC, hColor);
        HGDIOBJ hOldMask = ::SelectObject(hMaskDC, hMask);
        if (bStretch)
        {
            // This mode drops rows and columns instead of averaging them. Mixed pixels would no
            // longer equal clrTransparent and would leave a fringe.
            const int nOldMode = ::SetStretchBltMode(hColorDC, COLORONCOLOR);
            ::StretchBlt(hColorDC, 0, 0, cx, cy, hSrcDC, xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
            ::SetStretchBltMode(hColorDC, nOldMode);
        }
        else
            ::BitBlt(hColorDC, 0, 0, cx, cy, hSrcDC, xSrc, ySrc, SRCCOPY);
        // The mask: white where the colour is the transparent one.
        ::SetBkColor(hColorDC, clrTransparent);
        ::BitBlt(hMaskDC, 0, 0, cx, cy, hColorDC, 0, 0, SRCCOPY);
        // Transparent pixels of the copy become black.
        ::SetBkColor(hColorDC, RGB(0, 0, 0));
        ::SetTextColor(hColorDC, RGB(255, 255, 255));
        ::BitBlt(hColorDC, 0, 0, cx, cy, hMaskDC, 0, 0, SRCAND);
        // Clear the opaque pixels of the destination, then paint the copy in.
        const COLORREF clrOldBk = ::SetBkColor(hDstDC, RGB(255, 255, 255));
        // A monochrome source takes the destination's colours: 1 bits become the background colour
        // and 0 bits the text colour. White and black must therefore be set here, or the mask
        // would tint the target.
        const COLORREF clrOldText = ::SetTextColor(hDstDC, RGB(0, 0, 0));
        ::BitBlt(hDstDC, x, y, cx, cy, hMaskDC, 0, 0, SRCAND);
        ::BitBlt(hDstDC, x, y, cx, cy, hColorDC, 0, 0, SRCPAINT);
        ::SetBkColor(hDstDC, clrOldBk);
        ::SetTextColor(hDstDC, clrOldText);
        ::SelectObject(hColorDC, hOldColor);
        ::SelectObject(hMaskDC, hOldMask);
    }
    if (hColor != nullptr)
        ::DeleteObject(hColor);
    if (hMask != nullptr)
        ::DeleteObject(hMask);
    if (hColorDC != nullptr)
        ::DeleteDC(hColorDC);
    if (hMaskDC != nullptr)
        ::DeleteDC(hMaskDC);
}

// Returns a reference to rcOut itself, with its upper left corner at 0, 0. A null DC or an empty
// text gives an empty rectangle.
CRect& MeasureTextRectEx(CRect& rcOut, int nTextKind, int nAngle, CDC* pDC, HFONT hFont, LPCTSTR lpszText, UINT nFormat,
                         DWORD dwExtendedFlags)
{
    rcOut.SetRect(0, 0, 0, 0);
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || lpszText == nullptr || *lpszText == '\0')
        return rcOut;
    HDC hDC = pDC->GetSafeHdc();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    // Turns the text call into a pure measurement: the rectangle is computed and nothing is drawn.
    nFormat |= DT_CALCRECT;
    // Tabs count with their expanded width only if this flag is set, so it is added whenever the
    // text contains one.
    if (std::strchr(lpszText, '\t') != nullptr)
        nFormat |= DT_EXPANDTABS;
    RECT rc = {0, 0, 0, 0};
    ExtDrawTextRotated(nTextKind, nAngle, hDC, lpszText, -1, &rc, nFormat, dwExtendedFlags);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    rcOut = rc;
    // The text call may return a rectangle that does not start at the origin; shifting it leaves
    // just the size, so (-12,0) to (0,80) becomes (0,0) to (12,80).
    rcOut.OffsetRect(-rcOut.left, -rcOut.top);
    return rcOut;
}

CRect& MeasureTextRect(CRect& rcOut, CDC* pDC, HFONT hFont, LPCTSTR lpszText, UINT nFormat, DWORD dwExtendedFlags)
{
    return MeasureTextRectEx(rcOut, 0, 0, pDC, hFont, lpszText, nFormat, dwExtendedFlags);
}

// ---- visual styles ------------------------------------------------------------

bool PaintThemedHeaderBackground(CDC* pDC, const RECT& rc, CObject* pWnd, int, bool bDrawItem, bool bHover,
                                 bool bPressed)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pWnd == nullptr)
        return false;
    CExtUxTheme& ux = g_PaintManager.m_UxTheme;
    if (!ux.IsControlThemingActive(true))
        return false;
    HWND hWndTheme = nullptr;
    // The owner arrives as a plain CObject, so its class is checked before the cast; without a
    // usable window the desktop window stands in for opening the theme.
    if (pWnd->IsKindOf(RUNTIME_CLASS(CWnd)))
        hWndTheme = static_cast<CWnd*>(pWnd)->GetSafeHwnd();
    if (hWndTheme == nullptr)
        hWndTheme = ::GetDesktopWindow();
    if (ux.OpenThemeForWindow(hWndTheme, L"HEADER") == nullptr)
        return false;
    // The empty header band goes first, and the item is painted over it if wanted. A false result
    // tells the caller that the themed painting was not completed.
    if (ux.DrawThemeBackground(pDC->GetSafeHdc(), kHeaderPartItemRight, kHeaderStateNormal, &rc, &rc) != S_OK)
        return false;
    if (!bDrawItem)
        return true;
    // Pressed wins over hover when both are set.
    const int nState = bPressed ? kHeaderStatePressed : (bHover ? kHeaderStateHot : kHeaderStateNormal);
    return ux.DrawThemeBackground(pDC->GetSafeHdc(), kHeaderPartItem, nState, &rc, &rc) == S_OK;
}

// ---- colour forwarders ----------------------------------------------------------

COLORREF CExtPaintManager::AdjustColorHLS(COLORREF clr, double dHueDelta, double dLightnessDelta,
                                          double dSaturationDelta)
{
    // The leading :: is essential here and in the two forwarders below: without it the name would
    // find this member again and the call would recurse.
    return ::AdjustColorHLS(clr, dHueDelta, dLightnessDelta, dSaturationDelta);
}

COLORREF CExtPaintManager::HLStoRGB(double dHue, double dLightness, double dSaturation)
{
    return ::HLStoRGB(dHue, dLightness, dSaturation);
}

// Starts with a copy of the target's pixels, so drawing that covers just part of the area keeps
// the rest. The viewport shift lets callers use target coordinates: with rc starting at (40,10), a
// pixel drawn at (40,10) lands at (0,0) of the bitmap.
OffscreenArea::OffscreenArea(CDC& dcTarget, const RECT& rc) : m_dcTarget(dcTarget), m_rc(rc)
{
    const HDC hTarget = dcTarget.GetSafeHdc();
    m_hDC = ::CreateCompatibleDC(hTarget);
    m_hBitmap = m_hDC != nullptr ? ::CreateCompatibleBitmap(hTarget, m_rc.Width(), m_rc.Height()) : nullptr;
    // Without a bitmap m_dc stays unattached, and the destructor copies nothing back.
    if (m_hBitmap == nullptr)
        return;
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    ::BitBlt(m_hDC, 0, 0, m_rc.Width(), m_rc.Height(), hTarget, m_rc.left, m_rc.top, SRCCOPY);
    ::SetViewportOrgEx(m_hDC, -m_rc.left, -m_rc.top, nullptr);
    m_dc.Attach(m_hDC);
}

// Copies the finished picture to the target in one blit, so the target DC must still be alive at
// this point.
OffscreenArea::~OffscreenArea()
{
    if (m_hBitmap != nullptr)
    {
        // Detached first, because m_dc would otherwise delete the handle a second time in its own
        // destructor. The origin then returns to 0, 0, so that the blit reads from the bitmap's
        // corner, and the bitmap is deselected before it is deleted.
        m_dc.Detach();
        ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
        ::BitBlt(m_dcTarget.GetSafeHdc(), m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), m_hDC, 0, 0, SRCCOPY);
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    if (m_hDC != nullptr)
        ::DeleteDC(m_hDC);
}

COLORREF CExtPaintManager::BlendColors(COLORREF clrA, COLORREF clrB, int nWeight)
{
    return ::BlendColors(clrA, clrB, nWeight);
}
