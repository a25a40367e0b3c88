// Grid painters: the outer cells of the Office 2007/2010 family (area codes x
// cells and whole areas x flags), report header cells per theme (the native
// ones through a scripted visual style), sort-arrow glyphs, the group-by
// area, header text colours and the zoom slider's metrics.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "grid_page_fakes.h"

#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <initializer_list>
#include <string>

namespace grid_cells_paint_test {

namespace {

using namespace button_paint;
using namespace grid_page_fakes;

// Luna-Blue's header and grid colours.
constexpr COLORREF kLine = RGB(154, 198, 255);      // [2] lines, [3] separators, [4] grid arrows
constexpr COLORREF kFrame = RGB(101, 147, 207);     // [7] header-cell frame
constexpr COLORREF kGroupFill = RGB(213, 228, 242); // [11]
constexpr COLORREF kGroupText = RGB(21, 74, 147);   // [12]

// The cell is 40 x 20 with 10 pixels of ground on each side. Right and bottom are exclusive, so
// its last column is 49 and its last row 29, the coordinates sampled for right and bottom lines in
// the tests below.
const CRect kCell(10, 10, 50, 30);

struct Lines
{
    bool bTop, bBottom, bLeft, bRight, bSeparator;
};

// Column 49 can hold either a right line or a separator, so it is sampled twice. With top = 10 the
// separator starts at y = 13: a hit at y = 11 means a right line, a hit at y = 20 without one at
// 11 means a separator. The two are therefore never reported together.
Lines LinesOf(const Surface& surface)
{
    // Pixels away from the corners; (49,11) lies on a right line but above a
    // separator (which runs from top + 3 to bottom - 3).
    return {surface.At(30, 10) == kLine, surface.At(30, 29) == kLine, surface.At(10, 20) == kLine,
            surface.At(49, 11) == kLine, surface.At(49, 20) == kLine && surface.At(49, 11) != kLine};
}

// One letter per line in a fixed order, with '-' for a missing one, so that expectation and
// failure message can be read against each other: top, bottom and separator give "TB--S".
std::string Describe(const Lines& l)
{
    std::string s;
    s += l.bTop ? "T" : "-";
    s += l.bBottom ? "B" : "-";
    s += l.bLeft ? "L" : "-";
    s += l.bRight ? "R" : "-";
    s += l.bSeparator ? "S" : "-";
    return s;
}

class GridCellsPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Prepare, as in the header-cell test for this theme, so the painter already
        // has the depth when Prepare runs.
        m_luna.m_nSchemeBitsPerPixel = 32;
        Prepare(m_luna);
    }
    // Lays fresh ground before each call, so lines left by an earlier call cannot be taken for new
    // ones. The argument order differs from the painter's: area and cell flags come before the two
    // objects here and after them there.
    bool Paint(LONG nCol, LONG nRow, DWORD dwArea, DWORD dwCell, CObject* pA = nullptr, CObject* pB = nullptr)
    {
        FillGround(m_surface, 60, 40);
        return m_luna.PaintGridCellBackground(m_surface.DC(), kCell, nCol, nRow, pA, pB, dwArea, dwCell, &m_grid);
    }

    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    CFakeGrid m_grid;
    Surface m_surface{60, 40};
};

TEST_F(GridCellsPaint, LinesByAreaCodeForCellsAndWholeAreas)
{
    // Read across the rows, the low four bits name the side: 1 top, 2 bottom, 4 left, 8 right, and
    // two of them a corner, as in 0x105 = 0x100 + 4 + 1. Without 0x100 no line appears. Adding
    // 0x400 to the left cell, 0x104 to 0x504, turns the separator into a right line. With both
    // indexes at -1 a whole area gets two opposite sides and a corner all four; with one index
    // negative no line is drawn, yet the answer is still true.
    const struct
    {
        const char* pszName;
        LONG nCol, nRow;
        DWORD dwArea;
        const char* pszLines; // top, bottom, left, right, separator
    } cases[] = {
        {"top cell, first row", 1, 0, 0x101, "TB--S"},
        {"top cell of another kind, second row", 1, 1, 0x1101, "-B--S"},
        {"bottom cell", 0, 2, 0x2102, "-B--S"},
        {"left cell, first column", 0, 3, 0x104, "-BL-S"},
        {"left cell, last outer column", 1, 3, 0x504, "-B-R-"},
        {"right cell, first and last outer column", 0, 3, 0x908, "-BLR-"},
        {"right cell of another kind", 0, 3, 0x508, "-BLR-"},
        {"corner cell", 2, 2, 0x105, "TBLR-"},
        {"corner cell 10", 0, 0, 0x10A, "TBLR-"},
        {"whole top area", -1, -1, 0x101, "TB---"},
        {"whole bottom area", -1, -1, 0x2102, "TB---"},
        {"whole left area", -1, -1, 0x104, "--LR-"},
        {"whole right area", -1, -1, 0x908, "--LR-"},
        {"whole corner", -1, -1, 0x106, "TBLR-"},
        {"negative column, a row", -1, 2, 0x101, "-----"},
        {"a column, negative row", 2, -1, 0x101, "-----"},
        {"not an outer area", 1, 1, 0x001, "-----"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Paint(c.nCol, c.nRow, c.dwArea, 0)) << c.pszName;
        EXPECT_EQ(c.pszLines, Describe(LinesOf(m_surface))) << c.pszName;
        // The pixels diagonally outside the top-left and bottom-right corners must keep the
        // ground, so that painting stays within the cell there.
        EXPECT_EQ(kGround, m_surface.At(9, 9)) << c.pszName;
        EXPECT_EQ(kGround, m_surface.At(50, 30)) << c.pszName;
    }
}

TEST_F(GridCellsPaint, FillsByCellFlags)
{
    Paint(1, 1, 0, 0);
    // Area 0 draws no lines, so the samples show the fill alone. This centre colour is kept as the
    // yardstick for the case below that has to end up with the gradient.
    const COLORREF clrPlain = m_surface.At(30, 20);
    EXPECT_NE(kGround, clrPlain);
    EXPECT_EQ(RGB(252, 253, 255), m_surface.At(30, 10)) << "the light end at the top";
    CPlainOwner a, b;
    // Flags have a rank when combined: 0x24 is 0x20 with 0x04 and gives the darkest brush, 0x90 is
    // 0x80 with 0x10 and gives the dark shadow instead of the brush. For 0x02 it matters whether
    // both objects are passed: one alone gives the dark brush, the pair leaves the gradient.
    const struct
    {
        const char* pszName;
        DWORD dwCell;
        CObject* pA;
        CObject* pB;
        COLORREF clrCentre;
    } cases[] = {
        {"0x10: darkest brush", 0x10, nullptr, nullptr, CFakeGrid::BrushColor(-3)},
        {"0x20 over 0x04", 0x24, nullptr, nullptr, CFakeGrid::BrushColor(-3)},
        {"0x08: darker brush", 0x08, nullptr, nullptr, CFakeGrid::BrushColor(-2)},
        {"0x01: dark brush", 0x01, nullptr, nullptr, CFakeGrid::BrushColor(-1)},
        {"0x02 with one caller", 0x02, &a, nullptr, CFakeGrid::BrushColor(-1)},
        {"0x02 with both callers: the gradient", 0x02, &a, &b, clrPlain},
        {"0x80 over the brushes", 0x90, nullptr, nullptr, CFakeGrid::kDarkShadow},
    };
    for (const auto& c : cases)
    {
        Paint(1, 1, 0, c.dwCell, c.pA, c.pB);
        EXPECT_EQ(c.clrCentre, m_surface.At(30, 20)) << c.pszName;
    }
    // 0x80 leaves the right column, 0x100 the bottom row.
    Paint(1, 1, 0, 0x80);
    // Each flag keeps the shadow one pixel short of one side: with 0x80 it reaches row 29 but not
    // column 49, with 0x100 it reaches column 49 but not row 29. Each pair of samples takes one
    // pixel at the end of the fill and one in the strip left free.
    EXPECT_EQ(CFakeGrid::kDarkShadow, m_surface.At(48, 29));
    EXPECT_NE(CFakeGrid::kDarkShadow, m_surface.At(49, 20));
    Paint(1, 1, 0, 0x100);
    EXPECT_EQ(CFakeGrid::kDarkShadow, m_surface.At(49, 28));
    EXPECT_NE(CFakeGrid::kDarkShadow, m_surface.At(30, 29));
}

TEST_F(GridCellsPaint, CustomColourOverGradientAndFlags)
{
    // The key is {column, row}, matching the 3 and 4 passed to Paint.
    m_grid.m_custom[{3, 4}] = RGB(0, 128, 0);
    // Without the custom colour these flags would give the gradient, the shadow twice and a brush,
    // so the same green for each shows that it outranks them. (48, 28) is the last pixel inside
    // the separator at column 49 and the bottom line at row 29.
    for (DWORD dwCell : {0x00u, 0x80u, 0x100u, 0x10u})
    {
        Paint(3, 4, 0x101, dwCell);
        EXPECT_EQ(RGB(0, 128, 0), m_surface.At(30, 20)) << dwCell;
        EXPECT_EQ(RGB(0, 128, 0), m_surface.At(48, 28)) << dwCell;
    }
    // A whole area asks for no custom colour.
    m_grid.m_custom[{-1, -1}] = RGB(0, 128, 0);
    // The colour is planted under {-1, -1} on purpose: a painter that looked it up for a whole
    // area would find it and turn the centre green.
    Paint(-1, -1, 0x101, 0);
    EXPECT_NE(RGB(0, 128, 0), m_surface.At(30, 20));
}

TEST_F(GridCellsPaint, FrameFlagDrawsOnlyTheFrame)
{
    // By its area code a left cell in row 3 gets no top line; with flag 0x200 it has lines on all
    // four sides. The last sample, one pixel inside the right line, shows that the frame is one
    // pixel wide there.
    EXPECT_TRUE(Paint(1, 3, 0x104, 0x200));
    EXPECT_EQ(kLine, m_surface.At(10, 20));
    EXPECT_EQ(kLine, m_surface.At(49, 11));
    EXPECT_EQ(kLine, m_surface.At(30, 10));
    EXPECT_EQ(kLine, m_surface.At(30, 29));
    EXPECT_NE(kLine, m_surface.At(48, 20));
}

TEST_F(GridCellsPaint, FalseWhereTheGridPaintsItself)
{
    CExtPaintManager base;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerNativeXP native;
    FillGround(m_surface, 60, 40);
    // The element type is spelled out because the three addresses have different pointer types,
    // from which a bare braced list could not be deduced.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &office2003, &native})
        EXPECT_FALSE(pPm->PaintGridCellBackground(m_surface.DC(), kCell, 0, 0, nullptr, nullptr, 0x101, 0, &m_grid))
            << pPm->GetRuntimeClass()->m_lpszClassName;
    CPlainOwner notAGrid;
    // The last argument has to be a grid the painter recognises; for another object it answers
    // false, as it does under high contrast.
    EXPECT_FALSE(m_luna.PaintGridCellBackground(m_surface.DC(), kCell, 0, 0, nullptr, nullptr, 0x101, 0, &notAGrid));
    m_luna.m_bHighContrast = true;
    EXPECT_FALSE(Paint(0, 0, 0x101, 0));
    EXPECT_EQ(60 * 40, m_surface.Count(CRect(0, 0, 60, 40), kGround));
}

// ---- sort arrows -----------------------------------------------------------------------

// The pixels a glyph of the table leaves, centred in the rectangle in clr.
std::vector<DWORD> GlyphPixels(CExtPaintManager& pm, const RECT& rc, int nGlyph, const COLORREF* pColors)
{
    // Builds the expectation on a surface of its own, with the same 30 x 30 size and ground as the
    // caller's, so that the two pixel vectors can be compared whole. Stray pixels away from the
    // glyph are caught as well.
    Surface surface(30, 30);
    FillGround(surface, 30, 30);
    pm.PaintGlyphCentered(&surface.DC(), rc, *g_pGlyphTable[nGlyph], pColors);
    return surface.Pixels();
}

TEST(GridSortArrowPaint, GlyphByThemeTurnAndDirection)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerNativeXP> native;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &native, &luna})
        Prepare(*pPm);
    // The 20 x 20 rectangle leaves 10 spare pixels each way around the 10 x 10 glyphs 41 to 44,
    // which land at (10, 10). The 9 x 5 glyphs 56 and 57 leave 11 and 15, halved to 5 and 7, and
    // land at (10, 12).
    const CRect rc(5, 5, 25, 25);
    // Gives indexes 1 to 3 of the base theme's four-colour glyphs distinct colours; entry 0
    // belongs to the transparent index and is not painted. The native and Luna-Blue painters
    // receive this table too but must draw in their own single colour, so none of these may show
    // up there.
    const COLORREF arrTable[4] = {COLORREF(-1), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    const COLORREF arrShadow[2] = {COLORREF(-1), ::GetSysColor(COLOR_BTNSHADOW)};
    const COLORREF arrLuna[2] = {COLORREF(-1), kLine};
    Surface surface(30, 30);
    const struct
    {
        const char* pszName;
        CExtPaintManager* pPm;
        bool bTurned, bAscending;
        int nGlyph;
        const COLORREF* pColors;
    } cases[] = {
        {"base ascending", &base, false, true, 41, arrTable},
        {"base descending", &base, false, false, 42, arrTable},
        {"base turned ascending", &base, true, true, 43, arrTable},
        {"base turned descending", &base, true, false, 44, arrTable},
        {"native ascending", &native, false, true, 56, arrShadow},
        {"native descending", &native, false, false, 57, arrShadow},
        {"native turned ascending", &native, true, true, 58, arrShadow},
        {"native turned descending", &native, true, false, 59, arrShadow},
        {"Luna-Blue ascending", &luna, false, true, 56, arrLuna},
        {"Luna-Blue turned descending", &luna, true, false, 59, arrLuna},
    };
    for (const auto& c : cases)
    {
        FillGround(surface, 30, 30);
        EXPECT_TRUE(c.pPm->PaintGridSortArrow(surface.DC(), rc, c.bTurned, c.bAscending, arrTable, nullptr))
            << c.pszName;
        EXPECT_EQ(GlyphPixels(base, rc, c.nGlyph, c.pColors), surface.Pixels()) << c.pszName;
    }
    // Without a colour table the base answers false and draws nothing; the
    // high-contrast forms of the others fall back to it.
    native.m_bHighContrast = luna.m_bHighContrast = true;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &native, &luna})
    {
        FillGround(surface, 30, 30);
        EXPECT_FALSE(pPm->PaintGridSortArrow(surface.DC(), rc, false, true, nullptr, nullptr));
        EXPECT_EQ(30 * 30, surface.Count(CRect(0, 0, 30, 30), kGround));
    }
}

TEST(GridSortArrowPaint, HeaderSortArrowByTheme)
{
    CProbe<CExtPaintManagerXP> xp;
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerNativeXP> native;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&xp, &office2003, &native, &luna})
        Prepare(*pPm);
    const CRect rc(5, 5, 25, 25);
    Surface surface(30, 30);
    // These two answer false, while native and Luna-Blue below draw glyph 56 for ascending and 57
    // for descending, each in its own colour.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&xp, &office2003})
        EXPECT_FALSE(pPm->PaintHeaderSortArrow(surface.DC(), rc, true, nullptr));
    const COLORREF arrShadow[2] = {COLORREF(-1), ::GetSysColor(COLOR_BTNSHADOW)};
    const COLORREF arrLuna[2] = {COLORREF(-1), kLine};
    FillGround(surface, 30, 30);
    EXPECT_TRUE(native.PaintHeaderSortArrow(surface.DC(), rc, true, nullptr));
    EXPECT_EQ(GlyphPixels(native, rc, 56, arrShadow), surface.Pixels());
    FillGround(surface, 30, 30);
    EXPECT_TRUE(luna.PaintHeaderSortArrow(surface.DC(), rc, false, nullptr));
    EXPECT_EQ(GlyphPixels(luna, rc, 57, arrLuna), surface.Pixels());
    luna.m_bHighContrast = true;
    EXPECT_FALSE(luna.PaintHeaderSortArrow(surface.DC(), rc, false, nullptr));
}

// ---- header cells ------------------------------------------------------------------------

TEST(HeaderCellPaint, Office2003LineFromTheReportGridImage)
{
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerStudio2005> studio;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&office2003, &studio})
        Prepare(*pPm);
    CFakeReportGrid grid;
    CFakeReportColumn column(&grid);
    Surface surface(60, 40);
    const CRect rc(10, 5, 50, 35);
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&office2003, &studio})
    {
        const std::string name = pPm->GetRuntimeClass()->m_lpszClassName;
        grid.m_dwFlags = 0;
        FillGround(surface, 60, 40);
        EXPECT_TRUE(pPm->PaintHeaderCellBackground(surface.DC(), rc, &column, 0)) << name;
        EXPECT_EQ(CFakeReportGrid::kHeaderFace, surface.At(30, 20)) << name;
        // The image's rows 19 to 21 must arrive unstretched in the last three rows of the
        // rectangle: bottom is 35, so row 21 lands at y = 34, row 20 at 33 and row 19 at 32, while
        // the face colour fills the middle.
        EXPECT_EQ(CFakeReportGrid::kHeaderRow21, surface.At(30, 34)) << name << ": the bottom rows keep their height";
        EXPECT_EQ(CFakeReportGrid::kHeaderRow20, surface.At(30, 33)) << name;
        EXPECT_EQ(CFakeReportGrid::kHeaderRow19, surface.At(30, 32)) << name;
        // Expected colours go through GetNearestColor so that they are compared as this DC would
        // show them. The light line stands in the first column from y = 7, which is 5 + 2; the
        // dark one stands in the last column down to y = 30, with y = 31, or 35 - 4, already past
        // its end.
        EXPECT_EQ(surface.DC().GetNearestColor(RGB(255, 255, 255)), surface.At(10, 7)) << name;
        EXPECT_EQ(surface.DC().GetNearestColor(RGB(172, 168, 153)), surface.At(49, 30)) << name;
        EXPECT_EQ(CFakeReportGrid::kHeaderFace, surface.At(10, 6)) << name << ": separators start at top + 2";
        EXPECT_NE(RGB(172, 168, 153), surface.At(49, 31)) << name << ": and end at bottom - 4";
        // A grid with its flag 0x01 (or 0x02) set shows no separators.
        for (DWORD dwFlags : {0x01u, 0x02u})
        {
            // The samples below sit at mid-height in the first and last columns, where the
            // separators run when the flags are 0, so finding the face colour there shows that
            // both are gone.
            grid.m_dwFlags = dwFlags;
            FillGround(surface, 60, 40);
            EXPECT_TRUE(pPm->PaintHeaderCellBackground(surface.DC(), rc, &column, 0));
            EXPECT_EQ(CFakeReportGrid::kHeaderFace, surface.At(10, 20)) << name << " " << dwFlags;
            EXPECT_EQ(CFakeReportGrid::kHeaderFace, surface.At(49, 20)) << name << " " << dwFlags;
        }
    }
    // The false makes a grid without a header image. With nothing to draw from, the Office 2003
    // painter refuses even though the object is a report column.
    CFakeReportGrid gridWithoutImage(false);
    CFakeReportColumn orphan(&gridWithoutImage);
    EXPECT_FALSE(office2003.PaintHeaderCellBackground(surface.DC(), rc, &orphan, 0));
    office2003.m_bHighContrast = true;
    EXPECT_FALSE(office2003.PaintHeaderCellBackground(surface.DC(), rc, &column, 0));
    CExtPaintManagerXP xp;
    CExtPaintManager base;
    EXPECT_FALSE(xp.PaintHeaderCellBackground(surface.DC(), rc, &column, 0));
    EXPECT_FALSE(base.PaintHeaderCellBackground(surface.DC(), rc, &column, 0));
}

TEST(HeaderCellPaint, NativeThroughTheHeaderClass)
{
    CExtPaintManagerNativeXP native;
    Prepare(native);
    CFakeReportGrid grid;
    CFakeReportColumn column(&grid);
    CPlainOwner plain;
    Surface surface(60, 40);
    const CRect rc(10, 5, 50, 35);
    const struct
    {
        const char* pszName;
        CObject* pHelper;
        DWORD dwFlags;
        DWORD dwGridFlags;
        // Part and state numbers of the Windows header class, in drawing order: part 3 is the
        // right-hand item and part 1 the ordinary item, state 1 is normal and state 2 hot. A
        // report column gets the second part on top of the first. Cell flags 0x001 and 0x200 and
        // the grid's flag 0x02 turn that part hot; the grid's flag 0x01 does not.
        std::vector<std::pair<int, int>> parts;
    } cases[] = {
        {"another object: item-right only", &plain, 0, 0, {{3, 1}}},
        {"report column", &column, 0, 0, {{3, 1}, {1, 1}}},
        {"report column, flag 0x001: hot", &column, 0x001, 0, {{3, 1}, {1, 2}}},
        {"report column, flag 0x200: hot", &column, 0x200, 0, {{3, 1}, {1, 2}}},
        {"report column, grid flag 0x02: hot", &column, 0, 0x02, {{3, 1}, {1, 2}}},
        {"report column, grid flag 0x01", &column, 0, 0x01, {{3, 1}, {1, 1}}},
    };
    for (const auto& c : cases)
    {
        // A new scope for each case, so that the parts compared below belong to this call alone.
        // The argument says whether visual styles are available; the last block passes false.
        fake_visual_style::Scope scope(true);
        grid.m_dwFlags = c.dwGridFlags;
        EXPECT_TRUE(native.PaintHeaderCellBackground(surface.DC(), rc, c.pHelper, c.dwFlags)) << c.pszName;
        EXPECT_EQ(c.parts, fake_visual_style::Scope::PartsAndStates()) << c.pszName;
        for (const auto& part : fake_visual_style::Scope::Drawn())
            EXPECT_EQ(rc, part.rc) << c.pszName;
    }
    {
        fake_visual_style::Scope scope(true);
        // A failed theme call has to come back as false, so the painter must pass the drawing
        // result on and not just report that it tried.
        fake_visual_style::Scope::DrawResult() = E_FAIL;
        EXPECT_FALSE(native.PaintHeaderCellBackground(surface.DC(), rc, &column, 0)) << "drawing fails";
    }
    {
        fake_visual_style::Scope scope(false);
        EXPECT_FALSE(native.PaintHeaderCellBackground(surface.DC(), rc, &column, 0)) << "no visual styles";
    }
}

TEST(HeaderCellPaint, Office2007SeparatorAndFrameRules)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    luna.m_nSchemeBitsPerPixel = 32;
    Prepare(luna);
    CFakeReportGrid grid;
    CFakeReportColumn first(&grid), last(&grid);
    grid.m_nColumns = 2;
    // Two header cells at indexes 0 and 1 with a column count of 2 make the second object the last
    // column. The style 0x1000 cases depend on this: the last column loses its separator while the
    // first keeps it.
    grid.m_headerCells = {{0, &first}, {1, &last}};
    Surface surface(60, 40);
    const CRect rc(10, 5, 50, 35);
    const struct
    {
        const char* pszName;
        CObject* pHelper;
        DWORD dwGridFlags, dwGridStyle;
        bool bSeparator, bFrame;
    } cases[] = {
        {"column", &first, 0, 0, true, false},
        {"last column", &last, 0, 0, true, false},
        {"last column, style 0x1000", &last, 0, 0x1000, false, false},
        {"other column, style 0x1000", &first, 0, 0x1000, true, false},
        {"column, flag 0x01: frame", &first, 0x01, 0, true, true},
        {"column, flag 0x02: frame", &first, 0x02, 0, true, true},
        {"report grid, flag 0x02: frame only", &grid, 0x02, 0, false, true},
        {"report grid without flags", &grid, 0, 0, false, false},
    };
    for (const auto& c : cases)
    {
        grid.m_dwFlags = c.dwGridFlags;
        grid.m_dwStyle = c.dwGridStyle;
        FillGround(surface, 60, 40);
        EXPECT_TRUE(luna.PaintHeaderCellBackground(surface.DC(), rc, c.pHelper, 0)) << c.pszName;
        // Row 6 and not 5, because row 5 is either the frame's top line or, without a frame,
        // ground that the gradient leaves untouched.
        EXPECT_EQ(RGB(252, 253, 255), surface.At(30, 6)) << c.pszName << ": the gradient's light top";
        EXPECT_EQ(c.bFrame, surface.At(10, 5) == kFrame && surface.At(30, 34) == kFrame) << c.pszName;
        if (c.bFrame)
        {
            // The frame covers the separator's column.
            EXPECT_EQ(kFrame, surface.At(49, 20)) << c.pszName;
            continue;
        }
        EXPECT_EQ(kGround, surface.At(10, 5)) << c.pszName << ": the edge stays";
        EXPECT_EQ(c.bSeparator, surface.At(49, 20) == kLine) << c.pszName;
        EXPECT_EQ(c.bSeparator, surface.At(49, 8) == kLine) << c.pszName << ": from top + 3";
        EXPECT_NE(kLine, surface.At(49, 7)) << c.pszName;
    }
    luna.m_bHighContrast = true;
    EXPECT_FALSE(luna.PaintHeaderCellBackground(surface.DC(), rc, &first, 0));
}

// ---- group-by area, text colours ---------------------------------------------------------

TEST(HeaderAreaPaint, Office2007FillAndPrompt)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerNativeXP native;
    Prepare(luna);
    Surface surface(100, 40);
    FillGround(surface, 100, 40);
    EXPECT_FALSE(office2003.PaintHeaderAreaBackground(surface.DC(), CRect(0, 0, 100, 40), "x", nullptr));
    EXPECT_FALSE(native.PaintHeaderAreaBackground(surface.DC(), CRect(0, 0, 100, 40), "x", nullptr));
    EXPECT_EQ(100 * 40, surface.Count(CRect(0, 0, 100, 40), kGround));
    // Created after the two refusals above, so it records what Luna-Blue draws. The last recorded
    // colour has to be the prompt's.
    TextColorRecorder recorder(surface.Hdc());
    EXPECT_TRUE(luna.PaintHeaderAreaBackground(surface.DC(), CRect(10, 5, 90, 35), "Agrupar", nullptr));
    // (12, 7) lies two pixels inside the area's top-left corner, while (9, 20) is just left of its
    // first column, 10.
    EXPECT_EQ(kGroupFill, surface.At(12, 7));
    EXPECT_EQ(kGround, surface.At(9, 20));
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(kGroupText, recorder.Colors().back());
    recorder.Reset();
    EXPECT_TRUE(luna.PaintHeaderAreaBackground(surface.DC(), CRect(10, 5, 90, 35), "", nullptr));
    EXPECT_TRUE(recorder.Colors().empty()) << "an empty prompt draws no text";
    luna.m_bHighContrast = true;
    EXPECT_FALSE(luna.PaintHeaderAreaBackground(surface.DC(), CRect(10, 5, 90, 35), "x", nullptr));
}

TEST(HeaderTextColor, PerThemeForReportColumnsOnly)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerNativeXP> native;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &office2003, &native, &luna})
        Prepare(*pPm);
    CFakeReportGrid grid;
    CFakeReportColumn column(&grid);
    CPlainOwner plain;
    // Built after Prepare, because the expected values are read from the painters right here. Base
    // and Office 2003 are compared with their own GetColor and native with the Windows system
    // colours; Luna-Blue has a fixed black for the plain state. Flag 0x80 switches each of them to
    // the highlight text colour. A helper that is not a report column, or none at all, yields -1.
    const struct
    {
        const char* pszName;
        CExtPaintManager* pPm;
        CObject* pHelper;
        DWORD dwFlags;
        COLORREF clr;
    } cases[] = {
        {"base", &base, &column, 0, base.GetColor(COLOR_BTNTEXT)},
        {"base 0x80", &base, &column, 0x80, base.GetColor(COLOR_HIGHLIGHTTEXT)},
        {"Office 2003", &office2003, &column, 0, office2003.GetColor(COLOR_BTNTEXT)},
        {"Office 2003 0x80", &office2003, &column, 0x80, office2003.GetColor(COLOR_HIGHLIGHTTEXT)},
        {"native", &native, &column, 0, ::GetSysColor(COLOR_BTNTEXT)},
        {"native 0x80", &native, &column, 0x80, ::GetSysColor(COLOR_HIGHLIGHTTEXT)},
        {"Luna-Blue", &luna, &column, 0, RGB(0, 0, 0)},
        {"Luna-Blue 0x80", &luna, &column, 0x80, luna.GetColor(COLOR_HIGHLIGHTTEXT)},
        {"base, another object", &base, &plain, 0, COLORREF(-1)},
        {"Luna-Blue, no object", &luna, nullptr, 0, COLORREF(-1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.clr, c.pPm->GetHeaderTextColor(c.pHelper, c.dwFlags)) << c.pszName;
}

// ---- zoom slider metrics -----------------------------------------------------------------

TEST(ZoomScrollBarMetrics, FromTheZoomImagesOfTheOfficeFamily)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CFakeZoomBar zoom, plainBar(false);
    // The expectations are read from the same skin images the painter is expected to measure, the
    // first arrow and the thumb in their normal state, so the test does not depend on particular
    // image sizes.
    const CSize sizeA = luna.m_arrScrollBarSkin[1]
                            .GetPart(CExtPaintManager::SCROLLBARSKINDATA::STATE_NORMAL,
                                     CExtPaintManager::SCROLLBARSKINDATA::PART_ARROW_FIRST)
                            .GetSize();
    const CSize sizeB =
        luna.m_arrScrollBarSkin[1]
            .GetPart(CExtPaintManager::SCROLLBARSKINDATA::STATE_NORMAL, CExtPaintManager::SCROLLBARSKINDATA::PART_THUMB)
            .GetSize();
    // Empty images would leave nothing to compare and, as the end of the test shows for the thumb,
    // would make the call answer false.
    ASSERT_GT(sizeA.cx, 0);
    ASSERT_GT(sizeB.cy, 0);
    // -7 cannot be an image size, so a slot that was not written is easy to recognise.
    int v[6] = {-7, -7, -7, -7, -7, -7};
    EXPECT_TRUE(luna.GetZoomScrollBarMetrics(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &zoom));
    // The first pair is the arrow's size plus 2, height before width; the next two pairs are the
    // plain arrow and thumb sizes, width before height. An arrow of 13 x 15 would give 17, 15, 13,
    // 15 in the first four slots.
    EXPECT_EQ(sizeA.cy + 2, v[0]);
    EXPECT_EQ(sizeA.cx + 2, v[1]);
    EXPECT_EQ(sizeA.cx, v[2]);
    EXPECT_EQ(sizeA.cy, v[3]);
    EXPECT_EQ(sizeB.cx, v[4]);
    EXPECT_EQ(sizeB.cy, v[5]);
    // Only some asked.
    int nThumb = -7;
    EXPECT_TRUE(luna.GetZoomScrollBarMetrics(nullptr, nullptr, nullptr, nullptr, nullptr, &nThumb, &zoom));
    EXPECT_EQ(sizeB.cy, nThumb);
    // No out pointer, not a zoom slider, high contrast, other themes: false.
    EXPECT_FALSE(luna.GetZoomScrollBarMetrics(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &zoom));
    // One array serves the refused calls down to the end of the test. The final loop expects -7 in
    // each slot, so none of those calls may write anything before refusing.
    int w[6] = {-7, -7, -7, -7, -7, -7};
    EXPECT_FALSE(luna.GetZoomScrollBarMetrics(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &plainBar));
    CExtPaintManagerOffice2003 office2003;
    EXPECT_FALSE(office2003.GetZoomScrollBarMetrics(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &zoom));
    luna.m_bHighContrast = true;
    EXPECT_FALSE(luna.GetZoomScrollBarMetrics(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &zoom));
    // Switched back, since otherwise the last false would come from high contrast and say nothing
    // about the empty thumb.
    luna.m_bHighContrast = false;
    // An empty thumb image: false, and nothing written (not even the arrow
    // values asked before it).
    for (int nState = 0; nState < CExtPaintManager::SCROLLBARSKINDATA::STATE_COUNT; ++nState)
        luna.m_arrScrollBarSkin[1].m_arrBmpParts[nState][CExtPaintManager::SCROLLBARSKINDATA::PART_THUMB].Empty();
    // The thumb is now empty in each state while the arrow images are still there, so the painter
    // must look at both images before it stores the first value.
    EXPECT_FALSE(luna.GetZoomScrollBarMetrics(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &zoom));
    for (int n : w)
        EXPECT_EQ(-7, n);
}

} // namespace

} // namespace grid_cells_paint_test
