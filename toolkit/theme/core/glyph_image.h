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
// The table is built when the start-up's second theme step first asks for
// it, every turned copy after its source (57 before 56); reached by its old
// name g_pGlyphTable (a macro at the end of this header).
class CExtGlyphTable
{
public:
    using GlyphImage = CExtPaintManager::GlyphImage;
    CExtGlyphTable();
    CExtGlyphTable(const CExtGlyphTable&) = delete;
    CExtGlyphTable& operator=(const CExtGlyphTable&) = delete;
    // By table index.
    const GlyphImage* const* Table() const { return m_pTable; }
    // In the order they were built.
    const GlyphImage& BuiltAt(int nIndex) const;

private:
    GlyphImage m_glyph0;
    GlyphImage m_glyph1;
    GlyphImage m_glyph2;
    GlyphImage m_glyph3;
    GlyphImage m_glyph4;
    GlyphImage m_glyph5;
    GlyphImage m_glyph6;
    GlyphImage m_glyph7;
    GlyphImage m_glyph8;
    GlyphImage m_glyph9;
    GlyphImage m_glyph10;
    GlyphImage m_glyph11;
    GlyphImage m_glyph12;
    GlyphImage m_glyph13;
    GlyphImage m_glyph14;
    GlyphImage m_glyph15;
    GlyphImage m_glyph16;
    GlyphImage m_glyph17;
    GlyphImage m_glyph18;
    GlyphImage m_glyph19;
    GlyphImage m_glyph20;
    GlyphImage m_glyph21;
    GlyphImage m_glyph22;
    GlyphImage m_glyph23;
    GlyphImage m_glyph24;
    GlyphImage m_glyph25;
    GlyphImage m_glyph26;
    GlyphImage m_glyph27;
    GlyphImage m_glyph28;
    GlyphImage m_glyph29;
    GlyphImage m_glyph30;
    GlyphImage m_glyph31;
    GlyphImage m_glyph32;
    GlyphImage m_glyph33;
    GlyphImage m_glyph34;
    GlyphImage m_glyph35;
    GlyphImage m_glyph36;
    GlyphImage m_glyph37;
    GlyphImage m_glyph38;
    GlyphImage m_glyph39;
    GlyphImage m_glyph40;
    GlyphImage m_glyph41;
    GlyphImage m_glyph42;
    GlyphImage m_glyph43;
    GlyphImage m_glyph44;
    GlyphImage m_glyph45;
    GlyphImage m_glyph46;
    GlyphImage m_glyph47;
    GlyphImage m_glyph48;
    GlyphImage m_glyph49;
    GlyphImage m_glyph50;
    GlyphImage m_glyph51;
    GlyphImage m_glyph52;
    GlyphImage m_glyph53;
    GlyphImage m_glyph54;
    GlyphImage m_glyph55;
    GlyphImage m_glyph57;
    GlyphImage m_glyph56;
    GlyphImage m_glyph58;
    GlyphImage m_glyph59;
    const GlyphImage* m_pTable[kGlyphTableSize];
};
const CExtGlyphTable& ExtGlyphTable();

// The tool-bar glyphs. The XP line's customize arrow and chevron, each also
// turned by 90 (vertical bars) and the arrow by 270 (push-button drop-down
// arrows):
#define g_glyphCustomizeArrow (ExtGlyphGroupFirst().m_glyphCustomizeArrow)       // 5x3 down triangle
#define g_glyphCustomizeArrow90 (ExtGlyphGroupFirst().m_glyphCustomizeArrow90)   // 3x5, pointing left
#define g_glyphCustomizeArrow270 (ExtGlyphGroupFirst().m_glyphCustomizeArrow270) // 3x5, pointing right
#define g_glyphChevron (ExtGlyphGroupFirst().m_glyphChevron)                     // 8x5 double chevron right
#define g_glyphChevron90 (ExtGlyphGroupFirst().m_glyphChevron90)                 // 5x8, pointing down
// The Office 2003 line's bar variants:
#define g_glyphCustomizeArrowBar (ExtGlyphGroupFirst().m_glyphCustomizeArrowBar)       // 5x6 bar over a down triangle
#define g_glyphCustomizeArrowBar90 (ExtGlyphGroupFirst().m_glyphCustomizeArrowBar90)   // 6x5
#define g_glyphCustomizeArrowBar270 (ExtGlyphGroupFirst().m_glyphCustomizeArrowBar270) // 6x5
#define g_glyphChevronSmall (ExtGlyphGroupFirst().m_glyphChevronSmall)                 // 6x5 two small right triangles
#define g_glyphChevronSmall90 (ExtGlyphGroupFirst().m_glyphChevronSmall90)             // 5x6
// Menu arrows (a right triangle, with and without a bar at its left) and
// the double chevrons of menu expand rows:
#define g_glyphMenuArrow (ExtGlyphGroupFirst().m_glyphMenuArrow)       // 12x16
#define g_glyphMenuArrowBar (ExtGlyphGroupFirst().m_glyphMenuArrowBar) // 12x16
#define g_glyphChevronDown (ExtGlyphGroupFirst().m_glyphChevronDown)   // 7x8
#define g_glyphChevronUp (ExtGlyphGroupFirst().m_glyphChevronUp)       // 7x8

// The first group, the tool-bar and menu glyphs above, built when the
// start-up's theme step first asks for it, in this order: the 5x3, 5x6, 8x5
// and 6x5 glyphs, the 5x3 and 5x6 turned by 90 and 270, the 8x5 and 6x5
// turned by 90, the two 12x16 and the two 7x8. Reached by their old names
// (the macros above).
class CExtGlyphGroupFirst
{
public:
    using GlyphImage = CExtPaintManager::GlyphImage;
    static constexpr int kSize = 14;
    CExtGlyphGroupFirst();
    CExtGlyphGroupFirst(const CExtGlyphGroupFirst&) = delete;
    CExtGlyphGroupFirst& operator=(const CExtGlyphGroupFirst&) = delete;
    // In the order they were built.
    const GlyphImage& BuiltAt(int nIndex) const;

    GlyphImage m_glyphCustomizeArrow;
    GlyphImage m_glyphCustomizeArrowBar;
    GlyphImage m_glyphChevron;
    GlyphImage m_glyphChevronSmall;
    GlyphImage m_glyphCustomizeArrow90;
    GlyphImage m_glyphCustomizeArrow270;
    GlyphImage m_glyphCustomizeArrowBar90;
    GlyphImage m_glyphCustomizeArrowBar270;
    GlyphImage m_glyphChevron90;
    GlyphImage m_glyphChevronSmall90;
    GlyphImage m_glyphMenuArrow;
    GlyphImage m_glyphMenuArrowBar;
    GlyphImage m_glyphChevronDown;
    GlyphImage m_glyphChevronUp;
};
const CExtGlyphGroupFirst& ExtGlyphGroupFirst();

#define g_pGlyphTable (ExtGlyphTable().Table())
