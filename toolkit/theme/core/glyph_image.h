// CExtPaintManager::GlyphImage: a small picture stored as colour indexes
// (0 transparent, 1 and up the caller's colours), so that any theme paints it
// in its own colours anywhere (CExtPaintManager::PaintGlyph). The toolkit's
// built-in glyphs live here: the sixty-entry table of standard glyphs,
// numbered as the painters ask for them, and the tool-bar glyphs of the XP
// and Office 2003 lines.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

#include <memory>

class CExtPaintManager::GlyphImage
{
public:
    // Answers true for a pixel that is left out of a region.
    typedef bool (*PixelTest)(const GlyphImage& glyph, int x, int y, UINT nColorIndex, LPVOID lpCookie);

    // Empty: no size, one colour, no data.
    GlyphImage();
    // Wraps constant data of cx x cy colour indexes, row by row from the top
    // (not copied; it must outlive the glyph). nColors counts the indexes the
    // picture uses, index 0 included.
    GlyphImage(int cx, int cy, UINT nColors, const UINT* pColorIndexes);
    // A copy of the source turned clockwise by nAngle (0, 90, 180 or 270);
    // it owns its data.
    GlyphImage(const GlyphImage& source, int nAngle);
    ~GlyphImage();
    GlyphImage(const GlyphImage&) = delete;
    GlyphImage& operator=(const GlyphImage&) = delete;

    // Empties this glyph and copies the source's size, colour count and data
    // (into data of its own). False, and the glyph stays empty, when the data
    // cannot be allocated.
    bool CopyFrom(const GlyphImage& source);
    // Turns the picture clockwise (on the screen, y pointing down) by 90, 180
    // or 270 degrees; 90 and 270 swap width and height. Other angles do
    // nothing. The glyph owns its data afterwards.
    void Rotate(int nAngle);
    // Frees owned data: no size, one colour, no data.
    void Empty();

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    CSize GetSize() const { return CSize(m_nWidth, m_nHeight); }
    UINT GetColorsCount() const { return m_nColors; }
    const UINT* GetData() const { return m_pData; }
    bool IsEmpty() const { return m_pData == nullptr || m_nWidth <= 0 || m_nHeight <= 0; }
    bool OwnsData() const { return m_pOwnedData != nullptr; }
    // The colour index at (x, y); 0 outside the picture.
    UINT GetPixelColorIndex(int x, int y) const;

    // Replaces the region rgn holds by the union of the 1 x 1 pixels for
    // which the test answers false (column by column); nullptr: the standard
    // test, so the region covers the painted pixels. An empty glyph leaves
    // rgn without a region. When a pixel's region cannot be made, the region
    // built so far stays.
    CRgn& CreateRegionByPixelCallback(CRgn& rgn, PixelTest pfnTest = nullptr, LPVOID lpCookie = nullptr) const;
    // The standard pixel test: true for colour index 0.
    static bool GlyphRegionPixelTest(const GlyphImage& glyph, int x, int y, UINT nColorIndex, LPVOID lpCookie);

private:
    int m_nWidth;
    int m_nHeight;
    UINT m_nColors;
    const UINT* m_pData;
    std::unique_ptr<UINT[]> m_pOwnedData;
};

// The standard glyphs by number, each 2 colours unless said otherwise:
//  0 9x9 blank                     30 no. 28 turned 270
//  1 9x9 bold cross (close)        31 no. 30 turned 180
//  2 9x9 small up triangle         32 11x11 diagonal arrow to the upper left
//  3 no. 2 turned 180              33 no. 32 turned 90
//  4 no. 2 turned 270              34 no. 33 turned 90
//  5 no. 4 turned 180              35 no. 34 turned 90
//  6 9x9 minimise bar              36 5x3 up triangle
//  7 9x9 restore                   37 no. 36 turned 180
//  8 9x9 maximise                  38 no. 36 turned 270
//  9 9x9 question mark             39 no. 38 turned 180
// 10 9x9 push pin, upright         40 9x3 three dots
// 11 no. 10 turned 90              41 10x10 hollow 3-D up triangle (4 colours)
// 12 9x9 up arrow with stem        42 10x10 hollow 3-D down triangle (4 colours)
// 13 no. 12 turned 180             43 no. 42 turned 90
// 14 no. 12 turned 270             44 no. 41 turned 90
// 15 no. 14 turned 180             45 7x7 two-row bar over a down triangle
// 16 9x9 thin cross                46 7x12 double chevron right over a down triangle
// 17 9x9 hollow up triangle        47 5x3 down triangle
// 18 no. 17 turned 180             48 7x8 double chevron up
// 19 no. 17 turned 270             49 7x8 double chevron down
// 20 no. 19 turned 180             50 9x9 plus in a filled box (3 colours)
// 21 9x9 small cross               51 9x9 minus in a filled box (3 colours)
// 22 9x9 plus                      52 7x7 bar over an up triangle
// 23 9x9 minus                     53 7x7 bar left of a left triangle
// 24 9x9 plus in a box             54 7x7 down triangle over a bar
// 25 9x9 minus in a box            55 7x7 right triangle left of a bar
// 26 9x9 plus in a circle          56 no. 57 turned 180
// 27 9x9 minus in a circle         57 9x5 solid down triangle
// 28 11x11 up arrow with stem      58 no. 57 turned 90
// 29 no. 28 turned 180             59 no. 56 turned 90
// In the 3-D triangles index 1 is the shadow side, 2 the lit side and 3
// the dark corner; in the filled boxes 1 is the frame and the sign, 2 the
// fill.
constexpr int kGlyphTableSize = 60;
extern const CExtPaintManager::GlyphImage* const g_pGlyphTable[kGlyphTableSize];

// The tool-bar glyphs. The XP line's customize arrow and chevron, each also
// turned by 90 (vertical bars) and the arrow by 270 (push-button drop-down
// arrows):
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrow;    // 5x3 down triangle
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrow90;  // 3x5, pointing left
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrow270; // 3x5, pointing right
extern const CExtPaintManager::GlyphImage g_glyphChevron;           // 8x5 double chevron right
extern const CExtPaintManager::GlyphImage g_glyphChevron90;         // 5x8, pointing down
// The Office 2003 line's bar variants:
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrowBar;    // 5x6 bar over a down triangle
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrowBar90;  // 6x5
extern const CExtPaintManager::GlyphImage g_glyphCustomizeArrowBar270; // 6x5
extern const CExtPaintManager::GlyphImage g_glyphChevronSmall;         // 6x5 two small right triangles
extern const CExtPaintManager::GlyphImage g_glyphChevronSmall90;       // 5x6
// Menu arrows (a right triangle, with and without a bar at its left) and
// the double chevrons of menu expand rows:
extern const CExtPaintManager::GlyphImage g_glyphMenuArrow;    // 12x16
extern const CExtPaintManager::GlyphImage g_glyphMenuArrowBar; // 12x16
extern const CExtPaintManager::GlyphImage g_glyphChevronDown;  // 7x8
extern const CExtPaintManager::GlyphImage g_glyphChevronUp;    // 7x8
