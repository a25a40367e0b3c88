// The built-in glyphs: the three pictures whose pixels are fixed, every
// glyph painted within its size, rotations, centring, regions, the tool-bar
// glyph pointers of the XP and Office 2003 lines and the tree-grid expand
// glyphs.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace glyph_image_test {

namespace {

using Glyph = CExtPaintManager::GlyphImage;

constexpr COLORREF kBackground = RGB(255, 255, 255);
// Colour of index n: distinct, never the background.
const COLORREF kColors[] = {RGB(1, 1, 1), RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};

// A white 32-bit surface the test paints on through a CDC.
class Surface
{
public:
    // Builds the DC, selects the bitmap into it and clears it to white before the CDC is attached,
    // so a test gets a ready surface. The negative height asks for a top-down bitmap, which At
    // relies on when it looks for row y at y * m_cx from the start of the bits.
    Surface(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = CreateSection32(m_hDC, cx, -cy, &m_pBits);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        const RECT rc = {0, 0, cx, cy};
        ::SetBkColor(m_hDC, kBackground);
        ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        m_dc.Attach(m_hDC);
    }
    // Undoes the constructor in reverse. The CDC has to let go of the handle first, because its
    // own destructor would otherwise delete a DC that is deleted here by hand. The old bitmap goes
    // back into the DC before the section is deleted, since a bitmap should not be deleted while
    // it is still selected.
    ~Surface()
    {
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    CDC* DC() { return &m_dc; }
    // Reads the bits directly, so batched GDI calls are flushed first. A 32-bit pixel holds red in
    // bits 16 to 23 while a COLORREF holds it in the low byte, hence the swap: 0x00FF0000 becomes
    // RGB(255, 0, 0). The top byte is dropped. Coordinates are not checked and must lie within the
    // surface.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD px = static_cast<const DWORD*>(m_pBits)[y * m_cx + x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
    // Pixels that are not the background, and their bounding box.
    int CountPainted(RECT* prcBounds) const
    {
        int n = 0;
        // Starts inside out so that the first painted pixel sets all four sides; right and bottom
        // are exclusive. One pixel at (3, 4) on a 20 x 20 surface gives {3, 4, 4, 5}. With nothing
        // painted the start values stay and the box means nothing.
        RECT rc = {m_cx, m_cy, 0, 0};
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != kBackground)
                {
                    ++n;
                    rc = {std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y), std::max<LONG>(rc.right, x + 1),
                          std::max<LONG>(rc.bottom, y + 1)};
                }
        *prcBounds = rc;
        return n;
    }

private:
    int m_cx, m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    void* m_pBits = nullptr;
    CDC m_dc;
};

// A glyph's picture in the notation of the pictures below ('.', '#', 'o',
// '+' for indexes 0 to 3), row by row.
std::vector<std::string> PictureOf(const Glyph& glyph)
{
    std::vector<std::string> rows;
    for (int y = 0; y < glyph.GetHeight(); ++y)
    {
        std::string row;
        // Indexes above 3 are clamped to 4 and show as '?', so an unexpected index gives a
        // readable mismatch instead of a read past the literal.
        for (int x = 0; x < glyph.GetWidth(); ++x)
            row += ".#o+?"[std::min<UINT>(glyph.GetPixelColorIndex(x, y), 4)];
        rows.push_back(row);
    }
    return rows;
}

// What the painter put at (x0, y0) in the same notation.
std::vector<std::string> PaintedPicture(Surface& surface, int x0, int y0, int cx, int cy)
{
    std::vector<std::string> rows;
    for (int y = 0; y < cy; ++y)
    {
        std::string row;
        for (int x = 0; x < cx; ++x)
        {
            // Index 0 is expected to leave the background, so '.' stands for white and not for
            // kColors[0]. A painter that drew index 0 in that colour, RGB(1, 1, 1), would produce
            // '?' here and no longer match the '.' of the glyph's picture.
            const COLORREF clr = surface.At(x0 + x, y0 + y);
            row += clr == kBackground  ? '.'
                   : clr == kColors[1] ? '#'
                   : clr == kColors[2] ? 'o'
                   : clr == kColors[3] ? '+'
                                       : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Glyphs, TheThreeFixedPicturesArePaintedPixelByPixel)
{
    struct Row
    {
        const char* pszName;
        const Glyph* pGlyph;
        std::vector<std::string> picture;
    };
    const Row rows[] = {
        {"customize arrow", &g_glyphCustomizeArrow, {"#####", ".###.", "..#.."}},
        {"chevron", &g_glyphChevron, {"##..##..", ".##..##.", "..##..##", ".##..##.", "##..##.."}},
        {"plus in a filled box",
         g_pGlyphTable[50],
         {"#########", "#ooooooo#", "#ooo#ooo#", "#ooo#ooo#", "#o#####o#", "#ooo#ooo#", "#ooo#ooo#", "#ooooooo#",
          "#########"}},
    };
    CExtPaintManager pm;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        Surface surface(20, 20);
        pm.PaintGlyph(surface.DC(), 3, 4, *row.pGlyph, kColors);
        const int cx = static_cast<int>(row.picture[0].size()), cy = static_cast<int>(row.picture.size());
        EXPECT_EQ(CSize(cx, cy), row.pGlyph->GetSize());
        EXPECT_EQ(row.picture, PaintedPicture(surface, 3, 4, cx, cy));
        RECT rcBounds;
        surface.CountPainted(&rcBounds);
        // PaintedPicture looks at the glyph's own rectangle; the bounding box is what catches
        // pixels that land outside it.
        EXPECT_TRUE(rcBounds.left >= 3 && rcBounds.top >= 4 && rcBounds.right <= 3 + cx && rcBounds.bottom <= 4 + cy);
    }
}

TEST(Glyphs, EveryGlyphHasItsSizeAndPaintsOnlyInsideIt)
{
    struct Row
    {
        const Glyph* pGlyph;
        int cx, cy;
        UINT nColors;
    };
    std::vector<Row> rows;
    // Width and height by table index, twelve entries to a line, so the fourth line starts at 36:
    // its first four are one glyph and its turns, and its fifth, {9, 3}, is entry 40. The order
    // has to follow g_pGlyphTable.
    const int kTableSizes[kGlyphTableSize][2] = {
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},   {9, 9},
        {9, 9}, {9, 9}, {9, 9}, {9, 9}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11}, {11, 11},
        {5, 3}, {5, 3}, {3, 5}, {3, 5}, {9, 3},   {10, 10}, {10, 10}, {10, 10}, {10, 10}, {7, 7},   {7, 12},  {5, 3},
        {7, 8}, {7, 8}, {9, 9}, {9, 9}, {7, 7},   {7, 7},   {7, 7},   {7, 7},   {9, 5},   {9, 5},   {5, 9},   {5, 9},
    };
    for (int i = 0; i < kGlyphTableSize; ++i)
        rows.push_back({g_pGlyphTable[i], kTableSizes[i][0], kTableSizes[i][1],
                        i == 41 || i == 42 || i == 43 || i == 44 ? 4u
                        : i == 50 || i == 51                     ? 3u
                                                                 : 2u});
    const Row toolBarRows[] = {
        {&g_glyphCustomizeArrow, 5, 3, 2},      {&g_glyphCustomizeArrow90, 3, 5, 2},
        {&g_glyphCustomizeArrow270, 3, 5, 2},   {&g_glyphChevron, 8, 5, 2},
        {&g_glyphChevron90, 5, 8, 2},           {&g_glyphCustomizeArrowBar, 5, 6, 2},
        {&g_glyphCustomizeArrowBar90, 6, 5, 2}, {&g_glyphCustomizeArrowBar270, 6, 5, 2},
        {&g_glyphChevronSmall, 6, 5, 2},        {&g_glyphChevronSmall90, 5, 6, 2},
        {&g_glyphMenuArrow, 12, 16, 2},         {&g_glyphMenuArrowBar, 12, 16, 2},
        {&g_glyphChevronDown, 7, 8, 2},         {&g_glyphChevronUp, 7, 8, 2},
    };
    rows.insert(rows.end(), std::begin(toolBarRows), std::end(toolBarRows));

    CExtPaintManager pm;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(i < kGlyphTableSize ? "table glyph " + std::to_string(i)
                                         : "tool-bar glyph " + std::to_string(i - kGlyphTableSize));
        ASSERT_NE(nullptr, row.pGlyph);
        EXPECT_EQ(CSize(row.cx, row.cy), row.pGlyph->GetSize());
        EXPECT_EQ(row.nColors, row.pGlyph->GetColorsCount());
        // Every index is within the colour count, and every colour is used.
        int nOpaque = 0;
        UINT nMaxIndex = 0;
        for (int y = 0; y < row.cy; ++y)
            for (int x = 0; x < row.cx; ++x)
            {
                const UINT nIndex = row.pGlyph->GetPixelColorIndex(x, y);
                nMaxIndex = std::max(nMaxIndex, nIndex);
                nOpaque += nIndex != 0;
            }
        // The highest index has to be the colour count less one: 3 for the four-colour entries 41
        // to 44, 2 for 50 and 51, otherwise 1. Entry 0 is the exception: it reports two colours
        // but has index 0 throughout, a blank picture.
        EXPECT_EQ(i == 0 ? 0u : row.nColors - 1, nMaxIndex);
        // Painted into the middle of a larger surface: exactly its non-zero
        // pixels, all within its rectangle.
        Surface surface(row.cx + 10, row.cy + 10);
        // The surface is 10 pixels larger each way, so painting at (5, 5) leaves a margin of 5 on
        // each side, in which stray pixels would raise the count and widen the box.
        pm.PaintGlyph(surface.DC(), 5, 5, *row.pGlyph, kColors);
        RECT rcBounds;
        EXPECT_EQ(nOpaque, surface.CountPainted(&rcBounds));
        if (nOpaque != 0)
        {
            EXPECT_GE(rcBounds.left, 5);
            EXPECT_GE(rcBounds.top, 5);
            EXPECT_LE(rcBounds.right, 5 + row.cx);
            EXPECT_LE(rcBounds.bottom, 5 + row.cy);
        }
        EXPECT_EQ(PictureOf(*row.pGlyph), PaintedPicture(surface, 5, 5, row.cx, row.cy));
    }
}

TEST(Glyphs, RotationsAgree)
{
    // The customize arrow turned: 90 points left, 270 right, 180 up.
    const Glyph left(g_glyphCustomizeArrow, 90), up(g_glyphCustomizeArrow, 180), right(g_glyphCustomizeArrow, 270);
    // Angles run clockwise: in a glyph of height h, 90 takes the pixel (x, y) to (h - 1 - y, x).
    // The arrow's tip at (2, 2) of the 5 x 3 picture therefore lands at (0, 2) of the 3 x 5 one,
    // pointing left.
    EXPECT_EQ((std::vector<std::string>{"..#", ".##", "###", ".##", "..#"}), PictureOf(left));
    EXPECT_EQ((std::vector<std::string>{"..#..", ".###.", "#####"}), PictureOf(up));
    EXPECT_EQ((std::vector<std::string>{"#..", "##.", "###", "##.", "#.."}), PictureOf(right));
    EXPECT_TRUE(left.OwnsData());

    // Every glyph: 90 + 270 and 180 + 180 give it back, 90 + 90 is 180, and
    // 90 three times is 270.
    CExtPaintManager pm;
    for (int i = 0; i < kGlyphTableSize; ++i)
    {
        SCOPED_TRACE(i);
        const Glyph& glyph = *g_pGlyphTable[i];
        Glyph g90(glyph, 90), g180(glyph, 180), g270(glyph, 270);
        // Angles add up modulo 360, which lets these glyphs be compared with the directly turned
        // ones. thrice is built from twice, so their order in the declaration matters.
        Glyph back(g90, 270), back180(g180, 180), twice(g90, 90), thrice(twice, 90);
        EXPECT_EQ(PictureOf(glyph), PictureOf(back));
        EXPECT_EQ(PictureOf(glyph), PictureOf(back180));
        EXPECT_EQ(PictureOf(g180), PictureOf(twice));
        EXPECT_EQ(PictureOf(g270), PictureOf(thrice));
        EXPECT_EQ(glyph.GetColorsCount(), g90.GetColorsCount());
        Glyph zero(glyph, 0);
        EXPECT_EQ(PictureOf(glyph), PictureOf(zero));
    }

    // The turned entries of the table are their sources turned.
    struct Turn
    {
        int nEntry, nSource, nAngle;
    };
    // {3, 2, 180} says that table entry 3 is entry 2 turned by 180. If a source picture changes,
    // its turned entries have to change with it.
    const Turn turns[] = {
        {3, 2, 180},  {4, 2, 270},   {5, 2, 90},    {11, 10, 90},  {13, 12, 180}, {14, 12, 270},
        {15, 12, 90}, {18, 17, 180}, {19, 17, 270}, {20, 17, 90},  {29, 28, 180}, {30, 28, 270},
        {31, 28, 90}, {33, 32, 90},  {34, 32, 180}, {35, 32, 270}, {37, 36, 180}, {38, 36, 270},
        {39, 36, 90}, {43, 42, 90},  {44, 41, 90},  {56, 57, 180}, {58, 57, 90},  {59, 57, 270},
    };
    for (const Turn& turn : turns)
    {
        const Glyph expected(*g_pGlyphTable[turn.nSource], turn.nAngle);
        EXPECT_EQ(PictureOf(expected), PictureOf(*g_pGlyphTable[turn.nEntry])) << turn.nEntry;
    }

    // Rotating a glyph that wraps constant data makes a copy of its own.
    Glyph wrapped(3, 1, 2, g_glyphCustomizeArrow.GetData());
    // The 3 x 1 wrapper covers the first three pixels of the arrow's top row, which have index 1,
    // and becomes 1 x 3. Turning it in place would write into the shared data; the last check
    // reads the arrow itself to show that it was left alone.
    wrapped.Rotate(90);
    EXPECT_TRUE(wrapped.OwnsData());
    EXPECT_EQ((std::vector<std::string>{"#", "#", "#"}), PictureOf(wrapped));
    EXPECT_EQ(1u, g_glyphCustomizeArrow.GetPixelColorIndex(0, 0));
}

TEST(Glyphs, CopyEmptyAndCentredPainting)
{
    Glyph copy;
    EXPECT_TRUE(copy.IsEmpty());
    ASSERT_TRUE(copy.CopyFrom(*g_pGlyphTable[24]));
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_EQ(PictureOf(*g_pGlyphTable[24]), PictureOf(copy));
    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(CSize(0, 0), copy.GetSize());
    EXPECT_EQ(1u, copy.GetColorsCount());

    CExtPaintManager pm;
    const Glyph& glyph = *g_pGlyphTable[8]; // 9 x 9, its frame touches every edge
    struct Row
    {
        RECT rc;
        bool bPainted;
        POINT ptAt;
    };
    // The offset is half the spare space, rounded down: 11 x 10 leaves 2 and 1 pixels around a 9 x
    // 9 glyph, so it moves by (1, 0) from (2, 2) to (3, 2), and 20 x 20 leaves 11, so 5. A
    // rectangle smaller than the glyph gets nothing at all rather than a clipped picture.
    const Row rows[] = {
        {{2, 2, 10, 10}, false, {}},    // 8 x 8: too small
        {{2, 2, 13, 12}, true, {3, 2}}, // 11 x 10: at (+1, +0)
        {{13, 12, 2, 2}, true, {3, 2}}, // reversed: normalised first
        {{2, 2, 2, 20}, false, {}},     // empty
        {{0, 0, 20, 20}, true, {5, 5}},
    };
    for (const Row& row : rows)
    {
        Surface surface(24, 24);
        pm.PaintGlyphCentered(surface.DC(), row.rc, glyph, kColors);
        RECT rcBounds;
        const int nPainted = surface.CountPainted(&rcBounds);
        EXPECT_EQ(row.bPainted, nPainted != 0) << row.rc.left << "," << row.rc.top;
        if (row.bPainted)
        {
            EXPECT_EQ(PictureOf(glyph), PaintedPicture(surface, row.ptAt.x, row.ptAt.y, 9, 9));
        }
    }
    // Index 0 lets the background show; a null DC or colour table paints nothing.
    Surface surface(12, 12);
    ::SetPixelV(surface.DC()->GetSafeHdc(), 5, 5, RGB(0, 255, 0));
    // With the glyph at (1, 1), the green pixel lies under its own pixel (4, 4), the middle of the
    // 9 x 9 picture, where index 0 must leave it alone.
    pm.PaintGlyph(surface.DC(), 1, 1, glyph, kColors);
    EXPECT_EQ(RGB(0, 255, 0), surface.At(5, 5));
    pm.PaintGlyph(nullptr, 1, 1, glyph, kColors);
    pm.PaintGlyph(surface.DC(), 1, 1, glyph, nullptr);
}

TEST(Glyphs, RegionsCoverThePaintedPixels)
{
    for (int nEntry : {32, 33, 34, 35, 50, 41})
    {
        const Glyph& glyph = *g_pGlyphTable[nEntry];
        CRgn rgn;
        rgn.CreateRectRgn(0, 0, 100, 100); // replaced
        glyph.CreateRegionByPixelCallback(rgn);
        ASSERT_NE(nullptr, rgn.GetSafeHandle());
        int nWrong = 0;
        // Runs one pixel past the glyph on each side, so the region's outer edge is tested too.
        // GetPixelColorIndex is thereby called with coordinates such as -1, where it is expected
        // to answer as for a transparent pixel.
        for (int y = -1; y <= glyph.GetHeight(); ++y)
            for (int x = -1; x <= glyph.GetWidth(); ++x)
                nWrong += (rgn.PtInRegion(x, y) != FALSE) != (glyph.GetPixelColorIndex(x, y) != 0);
        EXPECT_EQ(0, nWrong) << nEntry;
    }
    // A custom test: only the pixels of colour 2 of the filled box are kept.
    CRgn rgnFill;
    // The callback answers true for a pixel to leave out, so its test is the reverse of "keep
    // colour 2". In the filled box (1, 1) has index 2 and stays, while (4, 4), the centre of the
    // plus, and (0, 0), on the frame, have index 1 and drop out.
    g_pGlyphTable[50]->CreateRegionByPixelCallback(
        rgnFill, [](const Glyph&, int, int, UINT nIndex, LPVOID) { return nIndex != 2; });
    EXPECT_TRUE(rgnFill.PtInRegion(1, 1));
    EXPECT_FALSE(rgnFill.PtInRegion(4, 4));
    EXPECT_FALSE(rgnFill.PtInRegion(0, 0));
    // An empty glyph leaves no region.
    CRgn rgnEmpty;
    // Gives the region a handle beforehand, so the null handle below shows that the old region was
    // removed.
    rgnEmpty.CreateRectRgn(0, 0, 5, 5);
    Glyph().CreateRegionByPixelCallback(rgnEmpty);
    EXPECT_EQ(nullptr, rgnEmpty.GetSafeHandle());
}

// Compares addresses, not pictures: an equal glyph stored elsewhere would fail. The two lines turn
// their vertical arrow differently, XP using the 90 form and Office 2003 the 270 form of its arrow
// with a bar.
TEST(Glyphs, ToolBarLinesPointAtTheirGlyphs)
{
    CExtPaintManagerXP xp;
    EXPECT_EQ(&g_glyphCustomizeArrow, xp.m_pGlyphCustomizeArrowH);
    EXPECT_EQ(&g_glyphChevron, xp.m_pGlyphChevronH);
    EXPECT_EQ(&g_glyphCustomizeArrow90, xp.m_pGlyphCustomizeArrowV);
    EXPECT_EQ(&g_glyphChevron90, xp.m_pGlyphChevronV);
    CExtPaintManagerOffice2003 office2003;
    EXPECT_EQ(&g_glyphCustomizeArrowBar, office2003.m_pGlyphCustomizeArrowH);
    EXPECT_EQ(&g_glyphChevronSmall, office2003.m_pGlyphChevronH);
    EXPECT_EQ(&g_glyphCustomizeArrowBar270, office2003.m_pGlyphCustomizeArrowV);
    EXPECT_EQ(&g_glyphChevronSmall90, office2003.m_pGlyphChevronV);
}

TEST(Glyphs, TreeGridExpandGlyphs)
{
    CExtPaintManager pm;
    struct Row
    {
        bool bModern;
        int nSize;
    };
    for (const Row& row : {Row{true, 11}, Row{false, 9}})
    {
        SCOPED_TRACE(row.bModern ? "modern" : "classic");
        CExtCmdIcon plus, minus;
        pm.LoadTreeGridExpandGlyph(plus, false, row.bModern);
        pm.LoadTreeGridExpandGlyph(minus, true, row.bModern);
        ASSERT_FALSE(plus.IsEmpty());
        EXPECT_EQ(CSize(row.nSize, row.nSize), plus.GetSize());
        EXPECT_EQ(CSize(row.nSize, row.nSize), minus.GetSize());
        EXPECT_EQ(32, plus.m_bmpNormal.GetBitsPerPixel());
        // The two differ only by the vertical stroke of the plus.
        int nDiffering = 0;
        for (int y = 0; y < row.nSize; ++y)
            for (int x = 0; x < row.nSize; ++x)
                nDiffering += plus.m_bmpNormal.GetPixelColor(x, y) != minus.m_bmpNormal.GetPixelColor(x, y);
        // The strokes cross at one pixel that is the same in both pictures, so a vertical stroke
        // of five pixels leaves four that differ, in either size.
        EXPECT_EQ(4, nDiffering);
        // Modern: the four corners are a faint black shadow, everything else
        // opaque; classic: all opaque.
        const int nLast = row.nSize - 1;
        for (int y = 0; y < row.nSize; ++y)
            for (int x = 0; x < row.nSize; ++x)
            {
                const bool bCorner = (x == 0 || x == nLast) && (y == 0 || y == nLast);
                BYTE nAlpha = 0;
                const COLORREF clr = plus.m_bmpNormal.GetPixelColor(x, y, &nAlpha);
                // For the modern 11 x 11 image the pixels (0, 0), (10, 0), (0, 10) and (10, 10)
                // need alpha 32 and the other 117 need 255.
                EXPECT_EQ(row.bModern && bCorner ? 32 : 255, nAlpha) << x << "," << y;
                if (row.bModern && bCorner)
                {
                    EXPECT_EQ(RGB(0, 0, 0), clr);
                }
            }
        // Loading again replaces the image.
        pm.LoadTreeGridExpandGlyph(plus, true, row.bModern);
        // plus now holds the minus. The sample, (5, 3) for size 11 and (4, 3) for size 9, lies on
        // the vertical stroke above the centre, so a leftover plus would differ here.
        EXPECT_EQ(minus.m_bmpNormal.GetPixelColor(row.nSize / 2, 3), plus.m_bmpNormal.GetPixelColor(row.nSize / 2, 3));
    }
}

} // namespace

} // namespace glyph_image_test
