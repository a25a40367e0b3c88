// CExtRichFontDescription: the font part of a rich-content item's computed
// style: a GDI logical font plus the line height, from which a GDI font is
// created on demand. And the font currently selected into a device context.
#pragma once

#include "framework/framework.h"

class CExtRichFontDescription
{
public:
    // All zero but the character set (DEFAULT_CHARSET); an empty face name
    // means that no font is chosen. Normal line height, factor 1.0.
    CExtRichFontDescription();
    CExtRichFontDescription(const CExtRichFontDescription& other);
    CExtRichFontDescription& operator=(const CExtRichFontDescription& other);

    // Three-way (-1, 0, 1), stopping at the first difference: face names
    // (byte-wise), height, width, escapement, orientation, weight, line
    // height, line-height factor, then italic, underline and strike-out as on
    // or off (off first), then character set, output precision, clipping
    // precision, quality, pitch and family.
    virtual int Compare(const CExtRichFontDescription& other) const;
    // Copies the logical font, the line height and the factor.
    virtual void Assign(const CExtRichFontDescription& other);
    virtual ~CExtRichFontDescription();
    // AssignFromHandle of the font object's handle; without a font object
    // the logical font becomes all zero but for the character set.
    virtual int AssignFromFont(CFont* pFont);
    // A new font (the caller deletes it) for a rotation angle in degrees: the
    // escapement is ten times the angle, 90 and 270 exchanged (90 gives
    // 2700); with bUnderline the font is underlined. The stored logical font
    // does not change. nullptr for an empty face name or when GDI fails.
    virtual HFONT CreateFontHandle(int nAngle, bool bUnderline) const;
    // The logical font CreateFontHandle creates; false for an empty face
    // name.
    bool BuildLogFont(LOGFONTA& lf, int nAngle, bool bUnderline) const;

    // Font heights and widths are held to this many pixels (of either
    // sign): size factors multiply from an element to its children, so
    // mark-up could otherwise ask for a font millions of pixels high, whose
    // glyphs take gigabytes and minutes to paint. No screen shows a line of
    // text this high.
    static const LONG kMaxFontSize = 1000;
    // Brings the logical font's height and width within kMaxFontSize,
    // keeping their signs.
    void LimitSize();

    // Reads the logical font of a font handle (the character set becomes
    // DEFAULT_CHARSET); returns what GetObjectA returned.
    int AssignFromHandle(HFONT hFont);
    // AssignFromHandle of the stock DEFAULT_GUI_FONT.
    int AssignDefaultGuiFont();
    // The font selected into the device context; without one, the stock GUI
    // font.
    int AssignFromDC(CDC* pDC);

    LOGFONTA m_lf;
    int m_nLineHeight;          // pixels; -1: normal (from the font)
    double m_dLineHeightFactor; // applied to the font's line height; 1.0: none
};

// The font currently selected into a device context; the stock
// DEFAULT_GUI_FONT for a null handle or when nothing better is known.
HFONT GetCurrentFontOfDC(HDC hDC);
// The framework's temporary font object of GetCurrentFontOfDC.
CFont* GetCurrentFontObjectOfDC(CDC* pDC);
