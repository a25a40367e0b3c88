// What the base and the skinned bodies of the in-cell control buttons share:
// whether a button shows its face, and its glyph or image.
#pragma once

#include "toolkit/theme/core/glyph_image.h"

// Kinds of CExtPaintManager::PaintControlButton.
enum e_control_button_kind_t
{
    CONTROL_BUTTON_ELLIPSIS = 0,
    CONTROL_BUTTON_DROP_DOWN = 1,
    CONTROL_BUTTON_SPIN_UP = 2,
    CONTROL_BUTTON_SPIN_DOWN = 3,
    CONTROL_BUTTON_FILTER = 4,
    CONTROL_BUTTON_CLEAR_FILTER = 5,
};

// Flags of CExtPaintManager::PaintControlButton.
constexpr DWORD kControlButtonNoEllipsis = 0x10000; // an ellipsis button without its dots
constexpr DWORD kControlButtonNoArrow = 0x20000;    // a drop-down button without its arrow

// A group box's frame drawn by the themes themselves: a one-pixel rectangle
// in the colour with corners rounded on a 10-pixel ellipse, nothing filled.
void PaintRoundedGroupFrame(CDC& dc, const RECT& rc, COLORREF clrFrame);

// A filter or clear-filter button that is disabled or idle (neither focused,
// hovered nor pushed) shows only its image; every other button its face.
bool HasControlButtonFace(int nKind, bool bEnabled, bool bFocused, bool bHover, bool bPushed);
// The built-in glyph of a kind (the dots, the down arrow, the small up or
// down triangle), nullptr for none (the filter kinds draw an image).
const CExtPaintManager::GlyphImage* GetControlButtonGlyph(int nKind, DWORD dwFlags);
// The glyph centred in rcGlyph, in clrGlyph, or embossed (light one pixel
// lower right, dark in place) when disabled; for the filter kinds the image
// centred at its own size.
void PaintControlButtonGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rcGlyph, int nKind,
                             const CExtPaintManager::GlyphImage* pGlyph, bool bEnabled, COLORREF clrGlyph,
                             COLORREF clrLight, COLORREF clrDark);
