/*
 * Paints small marks straight onto a device context, each in a colour and a shadow derived from
 * it. The check mark is set pixel by pixel, while both bullets share one helper that differs only
 * in the shape call. The public functions do nothing on a null device context; the helpers rely on
 * that test.
 */
#include "toolkit/base/mark_glyphs.h"

namespace {

COLORREF ShadowColor(HDC hDC, COLORREF clr)
{
    return ::GetNearestColor(hDC, RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr)));
}

// Fills and outlines the shadow box, then the box, with a solid brush and a
// one-pixel solid pen; bEllipse draws circles instead of squares.
void DrawBulletGlyph(HDC hDC, int x, int y, COLORREF clr, bool bEllipse)
{
    const COLORREF clrShadow = ShadowColor(hDC, clr);
    // Rectangle and Ellipse leave out the right and bottom edge, so adding 6 covers six pixels.
    // The old pen and brush go back before the new ones are deleted, because a GDI object must not
    // be deleted while selected.
    const auto shape = [hDC, bEllipse](COLORREF clrShape, int nLeft, int nTop) {
        HBRUSH hBrush = ::CreateSolidBrush(clrShape);
        HPEN hPen = ::CreatePen(PS_SOLID, 1, clrShape);
        if (hBrush != nullptr && hPen != nullptr)
        {
            HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
            HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
            if (bEllipse)
                ::Ellipse(hDC, nLeft, nTop, nLeft + 6, nTop + 6);
            else
                ::Rectangle(hDC, nLeft, nTop, nLeft + 6, nTop + 6);
            ::SelectObject(hDC, hOldPen);
            ::SelectObject(hDC, hOldBrush);
        }
        if (hPen != nullptr)
            ::DeleteObject(hPen);
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
    };
    // The shadow goes first; in the other order it would cover most of the mark.
    shape(clrShadow, x + 1, y + 1);
    shape(clr, x, y);
}

} // namespace

void DrawCheckMarkGlyph(HDC hDC, int x, int y, COLORREF clr)
{
    if (hDC == nullptr)
        return;
    const COLORREF clrShadow = ShadowColor(hDC, clr);
    // Columns 0 to 2 go down: the colour starts at row 2 and the last shadow pixel lands on row 6.
    for (int i = 0; i < 3; ++i)
    {
        ::SetPixel(hDC, x + i, y + i + 2, clr);
        ::SetPixel(hDC, x + i, y + i + 3, clr);
        ::SetPixel(hDC, x + i, y + i + 4, clrShadow);
    }
    // Columns 3 to 6 go up: the colour starts at row 3 and ends on rows 0 and 1.
    for (int i = 0; i < 4; ++i)
    {
        ::SetPixel(hDC, x + i + 3, y - i + 3, clr);
        ::SetPixel(hDC, x + i + 3, y - i + 4, clr);
        ::SetPixel(hDC, x + i + 3, y - i + 5, clrShadow);
    }
}

void DrawSquareBulletGlyph(HDC hDC, int x, int y, COLORREF clr)
{
    if (hDC != nullptr)
        DrawBulletGlyph(hDC, x, y, clr, false);
}

void DrawRoundBulletGlyph(HDC hDC, int x, int y, COLORREF clr)
{
    if (hDC != nullptr)
        DrawBulletGlyph(hDC, x, y, clr, true);
}
