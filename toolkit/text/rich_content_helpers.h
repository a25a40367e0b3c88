// Small helpers the rich-content parts share: scoped device-context guards
// for an item's text style and for the offset of relatively positioned
// elements, list-marker numbers and sizes, a fill that keeps the background
// state, keyword and byte-set tests, rotation of box sides, a string order.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_style_description.h"

// Selects a style's text state into a device context for as long as it lives:
// the style's font created for the angle and underline flag (when the style
// has a face name), the background (opaque in the style's colour when its
// background kind is 1 and the colour is neither -1 nor -2, else
// transparent) and the text colour (when not -1). m_tm holds the text
// metrics of the font then selected. The destructor restores what was
// changed. Fonts come from a small process-wide cache (user-interface thread
// only), so that measuring and drawing many runs in one font creates it once;
// a font that is already selected is not selected again, so that a guard
// held around many runs in one font spares them the selection.
class RichContentDcStyle
{
public:
    RichContentDcStyle(HDC hDC, const CExtRichStyleDescription& style, int nAngle, bool bUnderline);
    ~RichContentDcStyle();
    RichContentDcStyle(const RichContentDcStyle&) = delete;
    RichContentDcStyle& operator=(const RichContentDcStyle&) = delete;

    TEXTMETRICA m_tm;

    // The logical font of the font selected; nullptr when the device
    // context's own font was left selected.
    const LOGFONTA* GetLogFont() const { return m_bLogFont ? &m_lf : nullptr; }

private:
    HDC m_hDC;
    LOGFONTA m_lf;
    bool m_bLogFont;
    HFONT m_hFont;
    bool m_bOwnFont; // not from the cache: deleted at the end
    HGDIOBJ m_hOldFont;
    int m_nOldBkMode;
    bool m_bBkColorSet;
    COLORREF m_clrOldBk;
    bool m_bTextColorSet;
    COLORREF m_clrOldText;
};

// Lends a device context's current font (GetCurrentFontOfDC) to rich
// content for as long as it lives: a style whose font is that font's
// description (its logical font unturned, without underline) is drawn and
// measured in that font as it is, without a font of its own or a selection.
// The font is read from the device once: m_font is its description as
// AssignFromHandle reads it, m_tm its metrics (on a device where run extents
// are kept by logical font, the metrics are kept with them). While it stays
// selected (no guard has selected another font into the device context),
// guards of styles without a font of their own and ReadCurrentFont answer
// from here. Lendings nest; the last one ends first.
class RichContentLentFont
{
public:
    explicit RichContentLentFont(HDC hDC);
    ~RichContentLentFont();
    RichContentLentFont(const RichContentLentFont&) = delete;
    RichContentLentFont& operator=(const RichContentLentFont&) = delete;

    CExtRichFontDescription m_font;
    TEXTMETRICA m_tm;

private:
    bool m_bLent;
};

// The description of the device context's current font, as
// font.AssignFromHandle(GetCurrentFontOfDC(hDC)) reads it; a font lent with
// that device context and still selected answers without asking the device.
void ReadCurrentFont(HDC hDC, CExtRichFontDescription& font);

// Moves the viewport origin of a device context by the offset of a
// relatively positioned element for as long as it lives: the style's left
// and top offsets in pixels, or, where the percentage offsets are set and
// the parent is an element or the root, that percentage of the parent's
// width and height. Offsets that are not set count as 0; nothing moves for
// other items or a zero offset.
class RichContentRelativeOffset
{
public:
    RichContentRelativeOffset(HDC hDC, CExtRichContentItem* pItem, const CExtRichStyleDescription& style);
    ~RichContentRelativeOffset();
    RichContentRelativeOffset(const RichContentRelativeOffset&) = delete;
    RichContentRelativeOffset& operator=(const RichContentRelativeOffset&) = delete;

    POINT m_ptOffset;

private:
    HDC m_hDC;
};

// Sizes of the list markers at 96 DPI: circle and disc, and square.
const SIZE RICH_LIST_MARKER_BULLET_SIZE = {8, 8};
const SIZE RICH_LIST_MARKER_SQUARE_SIZE = {5, 5};

// The marker text of a list item's number for a list-style type (the codes of
// CExtRichStyleDescription::m_nListStyleType): decimal, decimal with a
// leading zero, letters (1 A, 26 Z, 27 AA) and roman numerals (1 to 4000),
// lower-cased for the lower types. A number the type cannot show, or a type
// without numbers, gives the decimal text with bFallback and an empty text
// without it; the bullet types (and -1) always give an empty text.
CString FormatListNumber(int nListStyleType, int nNumber, bool bFallback);

// Fills a rectangle with a colour (opaque background mode meanwhile) and
// leaves the background colour and mode as they were.
void FillSolidRectKeepBackground(HDC hDC, const RECT& rc, COLORREF clr);
// "caption", "icon", "menu", "message-box", "small-caption", "status-bar" in
// any case; false for null or empty.
bool IsSystemFontKeyword(LPCTSTR pszValue);
// True for null, empty and "inherit" in any case.
bool IsInheritKeyword(LPCTSTR pszValue);
// Whether a byte occurs in a zero-terminated set (never byte 0); false for a
// null set.
bool IsCharInSet(char ch, LPCTSTR pszSet);
// Turns the four sides (left, top, right, bottom) of a box by 90, 180 or 270
// degrees: at 90 they become (bottom, left, top, right); other angles leave
// them.
void RotateBoxSides(int nAngle, RECT& rcBox);
// Multibyte order of two strings (null counts as empty).
bool StringLess(LPCTSTR pszA, LPCTSTR pszB);
// White space pre, pre-line or pre-wrap.
bool PreservesLineBreaks(const CExtRichStyleDescription& style);
// The integer at the start of a text (after white space, with an optional
// sign), limited to the int range; 0 when there is none.
int RichReadInteger(LPCTSTR psz);
// The whole percentage of a factor that ParseLength gave (the number before
// "%" over 100), truncated toward zero and limited to the int range: the
// product may come out a hair short of the number written (0.3 * 100 in
// extended precision), which must not cost a whole per cent.
int RichWholePercent(double dFactor);
