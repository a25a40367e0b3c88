// One line of text drawn exactly as wide as it measures.
//
// Under Wine, a font such as the dialogs' "MS Shell Dlg" draws some glyphs
// ('.' and ',' among them) a pixel wider than GetTextExtentPoint32 and
// DrawText's DT_CALCRECT measure them, so a right-aligned number placed by
// its measure ran past the right edge by a pixel for every separator (the
// last digit of "999.999.999,500" cut by the field's edge or a scroll bar,
// a caret at its end over the last digit). Drawn here with the measured
// advances, the text covers the extent its measure gives, wherever it is
// aligned, and a caret or a selection computed from the same measure lines
// up with the glyphs.
#pragma once

#include "framework/platform.h"

// Draws `count` characters of `text` (all of it when count < 0) in `rect`
// on one line with the DC's font, colours and background mode, each
// character advanced by its measured width. `format` takes DT_LEFT,
// DT_CENTER or DT_RIGHT, DT_TOP, DT_VCENTER or DT_BOTTOM, and DT_NOCLIP
// (without it the text is clipped to `rect`); other flags are ignored (the
// text is drawn as it is: no prefix, no tab expansion, no ellipsis).
// Answers the width the text covers.
int DrawMeasuredText(HDC dc, const char* text, int count, const RECT& rect, UINT format);
