// The images the Studio 2010 theme draws for itself at every
// SetupThemeColors, read back pixel by pixel: the menu selection, the dot
// pattern, the panel, the chevron caps, the caption backgrounds, the 28
// tab-item skins and the four scroll-bar skins; and which skin
// GetScrollBarSkinData answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_ids.h"

namespace {

using ItemSkin = CExtPaintManagerStudio2010::ITEMSKINDATA;
using ScrollSkin = CExtPaintManager::SCROLLBARSKINDATA;

// Does both setup steps in its constructor, so a test gets a manager with its images already
// drawn. The order matters: m_bHighContrast is initialised before the constructor body runs, and
// by then virtual calls reach this class, so an IsHighContrast call made during SetupThemeColors
// gets the value the test passed.
class Studio2010Built : public CExtPaintManagerStudio2010
{
public:
    explicit Studio2010Built(bool bHighContrast = false) : m_bHighContrast(bHighContrast)
    {
        RefreshFontsAndSysColors();
        SetupThemeColors();
    }
    bool IsHighContrast() override { return m_bHighContrast; }

private:
    bool m_bHighContrast;
};

// The alpha is compared for each probe, the colour just where one is given. Soft corners and clear
// pixels are mostly probed by alpha alone.
struct PixelProbe
{
    int x, y;
    COLORREF clr; // COLORREF(-1): only the alpha is checked
    int nAlpha;
};

void ExpectImagePixels(const CExtBitmap& bmp, std::initializer_list<PixelProbe> probes)
{
    for (const PixelProbe& probe : probes)
    {
        // Adds the coordinates to a failure message; many probes share the same two EXPECT lines,
        // so the line number would not say which pixel failed.
        SCOPED_TRACE(testing::Message() << "(" << probe.x << ", " << probe.y << ")");
        BYTE nAlpha = 0;
        const COLORREF clr = bmp.GetPixelColor(probe.x, probe.y, &nAlpha);
        // RGB leaves the top byte zero, so COLORREF(-1), which has all bits set, cannot collide
        // with a real colour.
        if (probe.clr != COLORREF(-1))
        {
            EXPECT_EQ(probe.clr, clr);
        }
        EXPECT_EQ(probe.nAlpha, nAlpha);
    }
}

// Within two steps per channel (the gradient rows away from their start
// colour are mixed).
bool NearColor2(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

// Weighted brightness in whole numbers, from 0 for black to 25500 for white. The weights add up to
// 100 and the sum is not divided, which is enough as long as results are compared just with each
// other.
int Lum(COLORREF clr)
{
    return GetRValue(clr) * 30 + GetGValue(clr) * 59 + GetBValue(clr) * 11;
}

TEST(Studio2010Images, PanelRingsAndCorners)
{
    Studio2010Built pm;
    ASSERT_EQ(CSize(10, 10), pm.m_bmpPanel.GetSize());
    // F is the middle and also the ring pixels next to the cut corners; B is the straight stretch
    // of the ring. The ring sits one pixel in from the edge, with (1,1) and (8,8) clear, and the
    // pixels diagonally inside those corners are an even mix of F and B.
    const COLORREF F = RGB(188, 199, 216), B = RGB(213, 220, 232);
    ExpectImagePixels(pm.m_bmpPanel, {
                                         {0, 0, COLORREF(-1), 0},
                                         {5, 0, COLORREF(-1), 0},
                                         {9, 4, COLORREF(-1), 0},
                                         {1, 1, COLORREF(-1), 0},
                                         {8, 8, COLORREF(-1), 0},
                                         {2, 1, F, 255},
                                         {1, 7, F, 255},
                                         {3, 1, B, 255},
                                         {8, 5, B, 255},
                                         {2, 2, BlendColors(F, B, 128), 255},
                                         {7, 7, BlendColors(F, B, 128), 255},
                                         {4, 4, F, 255},
                                     });
}

TEST(Studio2010Images, DotPatternAndMenuSelection)
{
    Studio2010Built pm;
    ASSERT_EQ(CSize(800, 800), pm.m_bmpDockerPattern.GetSize());
    // Each dot is a D pixel with an L pixel below it. The probes agree with a step of 4 and a
    // second dot offset by (2,2): (796,400) falls on the place of (0,0), (798,799) on that of
    // (2,3), and (799,799) on a gap. The far probes show that the pattern reaches the end of the
    // bitmap.
    const COLORREF D = RGB(41, 57, 85), L = RGB(53, 73, 106);
    ExpectImagePixels(pm.m_bmpDockerPattern, {
                                                 {0, 0, D, 255},
                                                 {0, 1, L, 255},
                                                 {2, 2, D, 255},
                                                 {2, 3, L, 255},
                                                 {1, 0, COLORREF(-1), 0},
                                                 {2, 0, COLORREF(-1), 0},
                                                 {796, 400, D, 255},
                                                 {798, 799, L, 255},
                                                 {799, 799, COLORREF(-1), 0},
                                             });

    ASSERT_EQ(CSize(48, 34), pm.m_bmpMenuSelection.GetSize());
    // The corner pixel carries the border colour although its alpha is 0, and its three neighbours
    // carry it at 128. The colour is therefore checked even where nothing shows.
    const COLORREF kBorder = RGB(229, 195, 101);
    ExpectImagePixels(pm.m_bmpMenuSelection, {
                                                 {0, 0, kBorder, 0},
                                                 {1, 0, kBorder, 128},
                                                 {0, 1, kBorder, 128},
                                                 {1, 1, kBorder, 128},
                                                 {47, 33, kBorder, 0},
                                                 {46, 32, kBorder, 128},
                                                 {20, 0, kBorder, 255},
                                                 {0, 20, kBorder, 255},
                                                 {20, 32, RGB(255, 236, 181), 255},
                                                 {20, 16, RGB(255, 245, 211), 255},
                                             });
    // Row 1 is the first row inside the border. Its colour is allowed to be two steps off, unlike
    // rows 16 and 32, which must match exactly.
    EXPECT_TRUE(NearColor2(RGB(255, 251, 240), pm.m_bmpMenuSelection.GetPixelColor(20, 1)));
}

TEST(Studio2010Images, CaptionCornersAndRows)
{
    Studio2010Built pm;
    // Both arrays are in the order active, inactive, so index i pairs an image with the row
    // colours it was drawn from. The expected values come from the manager itself rather than from
    // fixed numbers.
    const CExtBitmap* const images[2] = {&pm.m_bmpCaptionActive, &pm.m_bmpCaptionInactive};
    const COLORREF* const rows[2] = {pm.m_arrClrCaptionActive, pm.m_arrClrCaptionInactive};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(CSize(64, 13), images[i]->GetSize());
        ExpectImagePixels(*images[i], {
                                          {0, 0, COLORREF(-1), 64},
                                          {63, 0, COLORREF(-1), 64},
                                          {1, 0, COLORREF(-1), 128},
                                          {0, 1, COLORREF(-1), 128},
                                          {62, 0, COLORREF(-1), 128},
                                          {63, 1, COLORREF(-1), 128},
                                          {2, 0, COLORREF(-1), 255},
                                          {30, 6, rows[i][2], 255},
                                      });
        // The ends of the two gradients.
        EXPECT_TRUE(NearColor2(rows[i][4], images[i]->GetPixelColor(30, 12)));
        // With 13 rows, 0 to 12, colour 0 belongs to the top row, colour 4 to the bottom row and
        // colour 2 to the middle row 6. The middle is exact, the two ends are within two steps.
        EXPECT_TRUE(NearColor2(rows[i][0], images[i]->GetPixelColor(30, 0)));
    }
}

TEST(Studio2010Images, ChevronCapsAlphaColumns)
{
    Studio2010Built pm;
    const CExtBitmap* const caps[3] = {&pm.m_bmpChevronH, &pm.m_bmpChevronHoverH, &pm.m_bmpChevronPushedH};
    const CExtBitmap* const capsV[3] = {&pm.m_bmpChevronV, &pm.m_bmpChevronHoverV, &pm.m_bmpChevronPushedV};
    // In the order of the cap arrays: normal, hovered, pushed. Each is the colour found near the
    // top right corner, at (11,1) and (10,0), where the alpha is 128.
    const COLORREF clrTop[3] = {RGB(213, 220, 232), RGB(255, 252, 243), RGB(255, 232, 166)};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(CSize(12, 32), caps[i]->GetSize());
        ASSERT_EQ(CSize(32, 12), capsV[i]->GetSize());
        for (int y = 1; y <= 29; ++y)
            ExpectImagePixels(*caps[i], {{0, y, COLORREF(-1), 0}});
        // Starts one row later than the loop for column 0, because (1,1) is opaque: the half-clear
        // run of column 1 lies between opaque or unprobed ends.
        for (int y = 2; y <= 28; ++y)
            ExpectImagePixels(*caps[i], {{1, y, COLORREF(-1), 128}});
        ExpectImagePixels(*caps[i], {
                                        {11, 0, COLORREF(-1), 0},
                                        {11, 31, COLORREF(-1), 0},
                                        {11, 1, clrTop[i], 128},
                                        {10, 0, clrTop[i], 128},
                                        {1, 1, COLORREF(-1), 255},
                                        {6, 15, COLORREF(-1), 255},
                                    });
        // The vertical cap is the horizontal one turned by 90 degrees and
        // mirrored: column x of the horizontal cap is row x of the vertical.
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 32; ++y)
            {
                // Swapping x and y reads the mirrored turn directly, so (3,20) of the horizontal
                // cap is compared with (20,3) of the vertical one. ASSERT stops at the first of
                // the 384 pixels that differs instead of reporting them all.
                BYTE a1 = 0, a2 = 0;
                const COLORREF c1 = caps[i]->GetPixelColor(x, y, &a1);
                const COLORREF c2 = capsV[i]->GetPixelColor(y, x, &a2);
                ASSERT_EQ(c1, c2) << x << "," << y;
                ASSERT_EQ(a1, a2) << x << "," << y;
            }
    }
}

TEST(Studio2010Images, ItemSkinRecords)
{
    Studio2010Built pm;
    // The records checked here come in fours: from 16 on, the first is drawn and the next three
    // are its turns by 180, 270 and 90 degrees.
    const ItemSkin* skins = pm.m_arrStudio2010ItemSkin;
    // Disabled and normal: no image, only the text colours differ.
    for (int nRecord : {0, 1, 2, 3, 4, 5, 6, 7})
        EXPECT_TRUE(skins[nRecord].m_bmpSkin.IsEmpty()) << nRecord;
    // Compared as whole 32-bit numbers, top byte included, so a change from 0xFF to 0x00 there
    // fails even if the colour is the same.
    EXPECT_EQ(0xFFC0C0C0u, skins[0].m_clrSkinText);
    EXPECT_EQ(0x00FFFFFFu, skins[4].m_clrSkinText);
    // Records 8, 12, 24: one gradient; 24 is solid opaque white.
    ASSERT_EQ(CSize(38, 38), skins[24].m_bmpSkin.GetSize());
    ExpectImagePixels(skins[24].m_bmpSkin, {{5, 5, RGB(255, 255, 255), 255}, {20, 30, RGB(255, 255, 255), 255}});
    // Record 8 goes from RGB(61,82,119) at the top to RGB(76,95,129) at the
    // bottom, with the outline on the top row and the sides, none at the
    // bottom.
    ExpectImagePixels(skins[8].m_bmpSkin, {
                                              {5, 0, RGB(0x36, 0x4E, 0x6F), 255},
                                              {0, 20, RGB(0x36, 0x4E, 0x6F), 255},
                                              {37, 37, RGB(0x36, 0x4E, 0x6F), 255},
                                              {5, 37, RGB(0x4C, 0x5F, 0x81), 255},
                                              {0, 0, COLORREF(-1), 64},
                                              {1, 0, COLORREF(-1), 128},
                                              {0, 1, COLORREF(-1), 128},
                                          });
    // Record 16: two bands meeting at row 19.
    EXPECT_TRUE(NearColor2(RGB(0x3D, 0x52, 0x77), skins[8].m_bmpSkin.GetPixelColor(5, 1)));
    EXPECT_TRUE(NearColor2(RGB(0xFB, 0xFC, 0xFC), skins[16].m_bmpSkin.GetPixelColor(10, 0)));
    // The 38 rows split into halves of 19: rows 0 to 18 run from nearly white to the end colour at
    // row 18, and rows 19 to 37 have one colour, as the equal values at both ends of that band
    // show.
    ExpectImagePixels(skins[16].m_bmpSkin, {
                                               {10, 18, RGB(0xD7, 0xDC, 0xE4), 255},
                                               {10, 19, RGB(0xCE, 0xD4, 0xDF), 255},
                                               {10, 37, RGB(0xCE, 0xD4, 0xDF), 255},
                                           });
    // The turned records: 180 degrees pixel for pixel, the soft corners on
    // the far side for 270 (left) and 90 (right) degrees.
    const CExtBitmap& top = skins[16].m_bmpSkin;
    const CExtBitmap& bottom = skins[17].m_bmpSkin;
    ASSERT_EQ(CSize(38, 38), bottom.GetSize());
    // Every third row and column is enough here: 13 by 13 samples. A half turn sends (x,y) to
    // (37-x,37-y), so the top left corner (0,0) is found at (37,37).
    for (int y = 0; y < 38; y += 3)
        for (int x = 0; x < 38; x += 3)
        {
            BYTE a1 = 0, a2 = 0;
            ASSERT_EQ(top.GetPixelColor(x, y, &a1), bottom.GetPixelColor(37 - x, 37 - y, &a2)) << x << "," << y;
            ASSERT_EQ(a1, a2);
        }
    // The untouched skin has its soft corners at the top. Turned by 270 degrees they both lie at x
    // = 0, turned by 90 degrees both at x = 37, which tells the two directions apart.
    ExpectImagePixels(skins[18].m_bmpSkin, {{0, 0, COLORREF(-1), 64}, {0, 37, COLORREF(-1), 64}});
    ExpectImagePixels(skins[19].m_bmpSkin, {{37, 0, COLORREF(-1), 64}, {37, 37, COLORREF(-1), 64}});
    EXPECT_EQ(skins[16].m_clrSkinText, skins[19].m_clrSkinText);
}

TEST(Studio2010Images, ItemSkinMarginsTurn)
{
    ItemSkin source;
    // Left, top, right and bottom are four different numbers, so that each turn gives its own
    // order and a swapped pair of sides cannot go unnoticed.
    source.m_rcSkinPadding = {1, 2, 3, 4};
    source.m_clrFillTop = 0xFF102030;
    source.GenerateSkin();
    // The size fits a 32 by 32 core plus the padding: 1 + 3 + 32 = 36 wide and 2 + 4 + 32 = 38
    // high. It is not square, so a quarter turn also shows in the size.
    ASSERT_EQ(CSize(36, 38), source.m_bmpSkin.GetSize());
    struct Turn
    {
        int nCode;
        RECT rcExpected;
        CSize size;
    };
    // Code 1 is the half turn: left and right change places, as do top and bottom. Code 2 turns
    // counter-clockwise, so the old top, 2, becomes the left side; code 3 turns clockwise, so the
    // old bottom, 4, does. Both quarter turns change 36 by 38 into 38 by 36.
    const Turn turns[] = {
        {1, {3, 4, 1, 2}, CSize(36, 38)}, {2, {2, 3, 4, 1}, CSize(38, 36)}, {3, {4, 1, 2, 3}, CSize(38, 36)}};
    for (const Turn& turn : turns)
    {
        SCOPED_TRACE(turn.nCode);
        ItemSkin turned;
        turned.InitRotated(source, turn.nCode);
        EXPECT_TRUE(::EqualRect(&turn.rcExpected, &turned.m_rcSkinPadding));
        EXPECT_EQ(turn.size, turned.m_bmpSkin.GetSize());
        // A turn moves the padding and the image but must carry the fill colour over as it is.
        EXPECT_EQ(0xFF102030u, turned.m_clrFillTop);
    }
    // An image-less source keeps the turned record image-less.
    ItemSkin empty, turned;
    turned.InitRotated(empty, 2);
    EXPECT_TRUE(turned.m_bmpSkin.IsEmpty());
}

// The glyph of the horizontal skin is the vertical skin's turned by 270
// degrees (counter-clockwise by 90): its pixel (x, y) is the source's
// (w - 1 - y, x).
void ExpectTurned270(const CExtBitmap& turned, const CExtBitmap& source)
{
    const CSize size = source.GetSize();
    // Checked first and with ASSERT, since the loops below take their bounds from the source size.
    // For a source 3 wide and 2 high the turned image is 2 by 3; its (0,0) comes from (2,0) and
    // its (1,2) from (0,1).
    ASSERT_EQ(CSize(size.cy, size.cx), turned.GetSize());
    for (int y = 0; y < size.cx; ++y)
        for (int x = 0; x < size.cy; ++x)
        {
            BYTE a1 = 0, a2 = 0;
            ASSERT_EQ(source.GetPixelColor(size.cx - 1 - y, x, &a1), turned.GetPixelColor(x, y, &a2)) << x << "," << y;
            ASSERT_EQ(a1, a2);
        }
}

TEST(Studio2010Images, ScrollBarSkins)
{
    Studio2010Built pm;
    CExtBitmap glyphFirstDisabled, glyphSecond;
    ASSERT_TRUE(glyphFirstDisabled.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED), RT_BITMAP,
                                                      nullptr, true, false));
    ASSERT_TRUE(glyphSecond.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_2007_SCROLL_GLYPH_DOWN), RT_BITMAP, nullptr,
                                               true, false));
    // Just the second glyph is made grey here, matching the skin: the disabled glyph is expected
    // exactly as loaded, the enabled ones without colour.
    glyphSecond.MakeGrayscale();
    for (int nSet = 0; nSet < 2; ++nSet)
    {
        SCOPED_TRACE(nSet);
        // Four skins in two sets: horizontal at the even index, vertical right after it. Set 0 is
        // skins 0 and 1, set 1 is skins 2 and 3; GetScrollBarSkinData relies on the same layout.
        const ScrollSkin& skinH = pm.m_arrScrollBarSkin[2 * nSet];
        const ScrollSkin& skinV = pm.m_arrScrollBarSkin[2 * nSet + 1];
        // The table: which parts have images in which states.
        for (const ScrollSkin* pSkin : {&skinH, &skinV})
        {
            const auto& parts = pSkin->m_arrBmpParts;
            // The first index is the state, the second the part. The track has images in states 0
            // to 2 and none in state 3, while the thumb has one in all five, so code that draws a
            // part has to expect empty bitmaps.
            for (int nState = 0; nState < 3; ++nState)
                EXPECT_EQ(CSize(32, 32), parts[nState][ScrollSkin::PART_TRACK].GetSize());
            EXPECT_TRUE(parts[3][ScrollSkin::PART_TRACK].IsEmpty());
            for (int nState = 0; nState < 5; ++nState)
                EXPECT_EQ(CSize(32, 32), parts[nState][ScrollSkin::PART_THUMB].GetSize());
            EXPECT_TRUE(parts[2][ScrollSkin::PART_PAGE_BEFORE].IsEmpty());
            EXPECT_FALSE(parts[4][ScrollSkin::PART_PAGE_AFTER].IsEmpty());
            EXPECT_TRUE(parts[3][ScrollSkin::PART_GLYPH_FIRST].IsEmpty());
            EXPECT_FALSE(parts[4][ScrollSkin::PART_GLYPH_SECOND].IsEmpty());
            EXPECT_TRUE(parts[1][ScrollSkin::PART_GRIPPER].IsEmpty());
            EXPECT_TRUE(::EqualRect(&pSkin->m_arrRcPartPadding[0][0], CRect(2, 2, 2, 2)));
            EXPECT_TRUE(::EqualRect(&pSkin->m_arrRcPartPadding[4][5], CRect(2, 2, 2, 2)));
            EXPECT_TRUE(::EqualRect(&pSkin->m_arrRcPartPadding[3][0], CRect(0, 0, 0, 0)));
            // The bevel of a pressed arrow: corner pixels less opaque, the
            // outer ring darker and the ring inside it lighter than the
            // middle of the same row or column.
            const CExtBitmap& arrow = parts[4][ScrollSkin::PART_ARROW_FIRST];
            ExpectImagePixels(arrow,
                              {{0, 0, COLORREF(-1), 153}, {31, 31, COLORREF(-1), 153}, {5, 5, COLORREF(-1), 255}});
            // The probes step inwards along row 10 for the horizontal skin and along column 10 for
            // the vertical one. Ring and middle are then compared within the same line, where a
            // gradient running across the bar does not disturb the result.
            const bool bHorz = pSkin == &skinH;
            const CPoint ptOuter = bHorz ? CPoint(0, 10) : CPoint(10, 0);
            const CPoint ptInner = bHorz ? CPoint(1, 10) : CPoint(10, 1);
            const CPoint ptMiddle = CPoint(10, 10);
            EXPECT_LT(Lum(arrow.GetPixelColor(ptOuter.x, ptOuter.y)), Lum(arrow.GetPixelColor(ptMiddle.x, ptMiddle.y)));
            EXPECT_GT(Lum(arrow.GetPixelColor(ptInner.x, ptInner.y)), Lum(arrow.GetPixelColor(ptMiddle.x, ptMiddle.y)));
            // The normal arrow has no bevel.
            ExpectImagePixels(parts[1][ScrollSkin::PART_ARROW_FIRST], {{0, 0, COLORREF(-1), 255}});
        }
        // The vertical glyphs as loaded (disabled) or grey; the horizontal
        // ones turned, the disabled ones too.
        const auto& partsV = skinV.m_arrBmpParts;
        const auto& partsH = skinH.m_arrBmpParts;
        // The size is asserted before a single pixel, (3,3), is compared; the horizontal glyphs
        // are then checked pixel by pixel against these vertical ones.
        ASSERT_EQ(glyphFirstDisabled.GetSize(), partsV[0][ScrollSkin::PART_GLYPH_FIRST].GetSize());
        EXPECT_EQ(glyphFirstDisabled.GetPixelColor(3, 3), partsV[0][ScrollSkin::PART_GLYPH_FIRST].GetPixelColor(3, 3));
        EXPECT_EQ(glyphSecond.GetPixelColor(3, 3), partsV[2][ScrollSkin::PART_GLYPH_SECOND].GetPixelColor(3, 3));
        ExpectTurned270(partsH[0][ScrollSkin::PART_GLYPH_FIRST], partsV[0][ScrollSkin::PART_GLYPH_FIRST]);
        ExpectTurned270(partsH[4][ScrollSkin::PART_GLYPH_SECOND], partsV[4][ScrollSkin::PART_GLYPH_SECOND]);
        // The ridge gripper: rows 0, 3, 6 dark, 1, 4, 7 light, 2 and 5 clear.
        const COLORREF clrDark = AdjustColorHLS(pm.m_clrBarGradientDark, 0, -0.7, 0);
        const COLORREF clrLight = AdjustColorHLS(pm.m_clrBarGradientLight, 0, -0.2, 0);
        // The ridges repeat every three rows: row 4 is 3 + 1 and so light, row 5 is 3 + 2 and
        // clear, row 6 starts the third ridge and is dark.
        ExpectImagePixels(partsV[0][ScrollSkin::PART_GRIPPER],
                          {{3, 0, clrDark, 255}, {3, 4, clrLight, 255}, {3, 5, COLORREF(-1), 0}, {7, 6, clrDark, 255}});
        ExpectTurned270(partsH[0][ScrollSkin::PART_GRIPPER], partsV[0][ScrollSkin::PART_GRIPPER]);
    }
    // The second set is darker where the lightness steps differ.
    EXPECT_LT(Lum(pm.m_arrScrollBarSkin[3].m_arrBmpParts[2][3].GetPixelColor(10, 10)),
              Lum(pm.m_arrScrollBarSkin[1].m_arrBmpParts[2][3].GetPixelColor(10, 10)));
}

// A scroll bar stand-in: a zoom slider or not.
class StudioScrollBarStandIn : public CObject, public CExtScrollBarThemeServices
{
public:
    // The zoom flag is what the tests vary. The other answers are fixed values that complete the
    // interface, and the bar hands out no paint manager of its own.
    explicit StudioScrollBarStandIn(bool bZoom) : m_bZoom(bZoom) {}
    int GetScrollBarPlacementCode() override { return 3; }
    int GetScrollBarButtonLength(bool) override { return 17; }
    int GetScrollBarMinThumbLength(bool) override { return 8; }
    bool IsZoomSlider() override { return m_bZoom; }
    CExtPaintManager* GetScrollBarPaintManager() override { return nullptr; }

private:
    bool m_bZoom;
};

TEST(Studio2010Images, GetScrollBarSkinDataPicksTheSkin)
{
    Studio2010Built pm;
    StudioScrollBarStandIn bar(false), zoom(false);
    // The first argument is true for a horizontal bar, the last picks the set: horizontal with
    // true gives skin 0, vertical with true 1, horizontal with false 2 and vertical with false 3.
    EXPECT_EQ(&pm.m_arrScrollBarSkin[0], pm.GetScrollBarSkinData(true, &bar, 0, true));
    // Called without a bar: a null pointer must still give a skin, so the zoom check has to cope
    // with it.
    EXPECT_EQ(&pm.m_arrScrollBarSkin[1], pm.GetScrollBarSkinData(false, nullptr, 0, true));
    EXPECT_EQ(&pm.m_arrScrollBarSkin[2], pm.GetScrollBarSkinData(true, &bar, 0, false));
    EXPECT_EQ(&pm.m_arrScrollBarSkin[3], pm.GetScrollBarSkinData(false, &bar, 0, false));
    StudioScrollBarStandIn slider(true);
    // A null result means that this theme has no skin to offer. It is expected for a zoom slider
    // and, below, for an ordinary bar in high contrast, with the same arguments that gave skin 0
    // above.
    EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(true, &slider, 0, true));
    Studio2010Built contrast(true);
    EXPECT_EQ(nullptr, contrast.GetScrollBarSkinData(true, &bar, 0, true));
}

TEST(Studio2010Images, SecondSetupDrawsTheSamePixels)
{
    Studio2010Built pm;
    CExtBitmap panel, caption, selection, skin;
    // The reference images are taken before the second setup. Record 18 is a turned one, so the
    // comparison covers the turning as well as the drawing.
    panel.AssignFrom(pm.m_bmpPanel);
    caption.AssignFrom(pm.m_bmpCaptionActive);
    selection.AssignFrom(pm.m_bmpMenuSelection);
    skin.AssignFrom(pm.m_arrStudio2010ItemSkin[18].m_bmpSkin);
    // The same two calls in the same order as in the constructor of Studio2010Built. Drawing on
    // top of the old images, or turning an already turned one, would show up as changed pixels.
    pm.RefreshFontsAndSysColors();
    pm.SetupThemeColors();
    // Holds pointers to the manager's members, so the second image of each pair is read as it is
    // after the second setup.
    const std::pair<const CExtBitmap*, const CExtBitmap*> pairs[] = {
        {&panel, &pm.m_bmpPanel},
        {&caption, &pm.m_bmpCaptionActive},
        {&selection, &pm.m_bmpMenuSelection},
        {&skin, &pm.m_arrStudio2010ItemSkin[18].m_bmpSkin}};
    for (const auto& pair : pairs)
    {
        const CSize size = pair.first->GetSize();
        ASSERT_EQ(size, pair.second->GetSize());
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
            {
                BYTE a1 = 0, a2 = 0;
                ASSERT_EQ(pair.first->GetPixelColor(x, y, &a1), pair.second->GetPixelColor(x, y, &a2));
                ASSERT_EQ(a1, a2);
            }
    }
}

} // namespace
