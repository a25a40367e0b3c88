// The small marks menus and command icons draw beside a command: a check
// mark, a square bullet and a round bullet, each in a colour with a shadow in
// the inverted colour (the device's nearest colour to 255 minus each
// channel). Every mark fits a 7 x 7 box whose top-left corner is (x, y).
#pragma once

#include "framework/framework.h"

// A check mark 7 pixels wide: two pixels of the colour over one of the
// shadow in each of its columns, down three columns, then up four.
void DrawCheckMarkGlyph(HDC hDC, int x, int y, COLORREF clr);
// A 6 x 6 square in the colour over the same square in the shadow colour one
// pixel to the right and down. The device context's brush and pen are kept.
void DrawSquareBulletGlyph(HDC hDC, int x, int y, COLORREF clr);
// The same with circles.
void DrawRoundBulletGlyph(HDC hDC, int x, int y, COLORREF clr);
