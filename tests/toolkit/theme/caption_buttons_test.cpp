// Icon layout, window-command glyphs, caption buttons of control bars,
// control borders and the drop-down part's extent.
#include <gtest/gtest.h>

#include "button_paint_support.h"

namespace {

using namespace button_paint;

// PaintIcon's layout: a 16 x 16 icon with margins (1,2,3,4).
TEST(PaintIcon, AlignmentTable)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    Prepare(base);
    Prepare(xp);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateEmptyGlyph(&base, COLORREF(-1), 16, 16));
    const RECT kMargins = {1, 2, 3, 4};
    struct Case
    {
        const char* pszCase;
        bool bHorz;
        RECT rc;
        int nAlign;
        RECT rcIcon;
        RECT rcRemaining;
    };
    // In the horizontal rows a near edge adds its margin and a far edge subtracts it: left is
    // 10+1=11, and the remainder starts at 27+3=30. Centring shifts by the difference of the two
    // margins: 10+(100-16)/2+1-3=50 across, 10+(30-16)/2+2-4=15 down. An icon centred both ways
    // leaves no remainder. Neither does a rectangle narrower than the icon, where left alignment
    // gives way to centring: 10+(10-16)/2+1-3=5.
    const Case cases[] = {
        {"left, centred", true, {10, 10, 110, 40}, 0 | 8, {11, 15, 27, 31}, {30, 10, 110, 40}},
        {"right, top", true, {10, 10, 110, 40}, 2 | 4, {91, 12, 107, 28}, {10, 10, 90, 40}},
        {"centre, bottom", true, {10, 10, 110, 40}, 1 | 16, {50, 20, 66, 36}, {10, 10, 110, 18}},
        {"centre, top", true, {10, 10, 110, 40}, 1 | 4, {50, 12, 66, 28}, {10, 32, 110, 40}},
        {"centred both ways", true, {10, 10, 110, 40}, 1 | 8, {50, 15, 66, 31}, {0, 0, 0, 0}},
        {"narrower than the icon", true, {10, 10, 20, 40}, 0 | 8, {5, 15, 21, 31}, {0, 0, 0, 0}},
        {"vertical, top, centred", false, {10, 10, 40, 110}, 0 | 8, {19, 12, 35, 28}, {10, 28, 40, 110}},
        {"vertical, bottom, near side", false, {10, 10, 40, 110}, 2 | 4, {27, 90, 43, 106}, {10, 10, 40, 88}},
    };
    Surface surface(150, 150);
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp)})
        for (const Case& c : cases)
        {
            // Filled with -1, which no row expects, so a call that leaves a result unwritten
            // fails.
            RECT rcIcon = {-1, -1, -1, -1}, rcRemaining = {-1, -1, -1, -1};
            pm->PaintIcon(surface.DC(), c.bHorz, &icon, c.rc, false, true, false, c.nAlign, false, &rcIcon,
                          &rcRemaining, &kMargins, COLORREF(-1));
            EXPECT_EQ(CRect(c.rcIcon), CRect(rcIcon)) << c.pszCase;
            EXPECT_EQ(CRect(c.rcRemaining), CRect(rcRemaining)) << c.pszCase;
        }
    // Without an icon nothing is laid out: the whole rectangle remains.
    RECT rcIcon = {1, 1, 2, 2}, rcRemaining = {};
    const RECT rc = {10, 10, 110, 40};
    base.PaintIcon(surface.DC(), true, nullptr, rc, false, true, false, 8, false, &rcIcon, &rcRemaining, nullptr,
                   COLORREF(-1));
    EXPECT_TRUE(::IsRectEmpty(&rcIcon));
    EXPECT_EQ(CRect(rc), CRect(rcRemaining));
}

TEST(PaintSysCmdGlyph, CommandsStatesAndTheXpLift)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 40);
    const RECT rc = {10, 10, 30, 30};
    base.PaintSysCmdGlyph(surface.DC(), 0x1234, rc, false, false, true, COLORREF(-1));
    EXPECT_EQ(40 * 40, surface.Count(CRect(0, 0, 40, 40), kBackground)) << "an unknown command paints nothing";

    const UINT kCommands[] = {SC_CLOSE, SC_MINIMIZE, SC_RESTORE, SC_MAXIMIZE, SC_CONTEXTHELP};
    for (UINT nCmd : kCommands)
    {
        surface.Clear();
        // An explicit blue lets Bounds find the glyph whatever the system colours are.
        base.PaintSysCmdGlyph(surface.DC(), nCmd, rc, false, false, true, RGB(0, 0, 255));
        const CRect rcGlyph = surface.Bounds(RGB(0, 0, 255));
        EXPECT_FALSE(rcGlyph.IsRectEmpty()) << nCmd;
        EXPECT_TRUE(CRect(rc).PtInRect(rcGlyph.TopLeft())) << nCmd;
    }

    // A disabled glyph of the base is embossed: the light copy one pixel
    // right and down under the glyph.
    surface.Clear();
    // The surface is white, so a light copy in a white highlight could not be found; red makes it
    // visible.
    base.InstallColor(RGB(250, 0, 0), COLOR_BTNHIGHLIGHT);
    base.PaintSysCmdGlyph(surface.DC(), SC_CLOSE, rc, false, false, false, COLORREF(-1));
    const CRect rcLight = surface.Bounds(base.GetColor(1006));
    const CRect rcDark = surface.Bounds(base.GetColor(1009));
    // Bounds searches by colour alone. With equal colours the two copies would merge into one box,
    // and a light colour equal to the background would match the whole surface, so the offset is
    // compared only when both can be told apart. Right and bottom are the edges to compare,
    // because the dark copy is painted over the light one and may hide its left and top.
    if (base.GetColor(1006) != base.GetColor(1009) && base.GetColor(1006) != kBackground)
    {
        EXPECT_EQ(rcDark.right + 1, rcLight.right);
        EXPECT_EQ(rcDark.bottom + 1, rcLight.bottom);
    }

    // XP: a hovered glyph is lifted by two pixels over a shadow copy at its
    // place.
    CExtPaintManagerXP xp;
    // The depth is set before Prepare, which builds the theme's colours.
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    ASSERT_TRUE(xp.m_bXpLiftHoveredIcon);
    surface.Clear();
    xp.PaintSysCmdGlyph(surface.DC(), SC_MINIMIZE, rc, false, false, true, COLORREF(-1));
    const CRect rcRest = surface.Bounds(xp.GetColor(1018));
    surface.Clear();
    xp.PaintSysCmdGlyph(surface.DC(), SC_MINIMIZE, rc, true, false, true, COLORREF(-1));
    const COLORREF clrShadow = xp.GetColor(COLOR_BTNSHADOW);
    // The lifted glyph and its shadow overlap and are told apart by colour, so equal colours would
    // make the boxes below meaningless.
    ASSERT_NE(clrShadow, xp.GetColor(1019));
    CRect rcLifted = surface.Bounds(xp.GetColor(1019));
    EXPECT_EQ(rcRest.left - 2, rcLifted.left);
    EXPECT_EQ(rcRest.top - 2, rcLifted.top);
    // The shadow is checked on its right and bottom edges, the ones that the copy moved two pixels
    // left and up leaves uncovered.
    EXPECT_EQ(rcRest.right, surface.Bounds(clrShadow).right);
    EXPECT_EQ(rcRest.bottom, surface.Bounds(clrShadow).bottom);
    // Disabled in the XP line: one flat copy in colour 1020.
    surface.Clear();
    xp.PaintSysCmdGlyph(surface.DC(), SC_MINIMIZE, rc, false, false, false, COLORREF(-1));
    EXPECT_EQ(rcRest, surface.Bounds(xp.GetColor(1020)));
}

TEST(PaintBarNcAreaButton, GeometryAndFrames)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 40);
    // Odd width: the left edge moves right by one; docked: one pixel larger
    // and one more at the left and top.
    CExtPaintManager::NcButtonPaintData docked(nullptr, CRect(10, 10, 25, 24), 1, false, false, true, true, false,
                                               false);
    // Width 15 is odd, so left goes from 10 to 11; growing by one gives (10,9,26,25), and the
    // extra pixel at left and top gives (9,8,26,25). The corners painted are therefore (9,8) and
    // (25,24), with (8,8) just outside.
    base.PaintBarNcAreaButton(surface.DC(), docked);
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), surface.At(9, 8));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), surface.At(25, 24));
    EXPECT_EQ(kBackground, surface.At(8, 8));
    EXPECT_EQ(1, docked.m_nGlyph) << "the caller's record keeps its glyph";

    surface.Clear();
    CExtPaintManager::NcButtonPaintData floating(nullptr, CRect(10, 10, 25, 24), 1, true, false, true, true, false,
                                                 true);
    // Floating skips the growth by one but keeps the odd-width step and the extra left and top
    // pixel: (11,10,25,24) becomes (10,9,25,24), whose last pixel is (24,23). The hovered frame
    // has a second ring inside, so its highlight starts at (11,10).
    base.PaintBarNcAreaButton(surface.DC(), floating);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), surface.At(10, 9)) << "hovered: the outer frame's light side is the face";
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), surface.At(24, 23));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), surface.At(11, 10));

    surface.Clear();
    CExtPaintManager::NcButtonPaintData pushed(nullptr, CRect(10, 10, 24, 24), 1, true, true, true, true, false, true);
    // Width 14 is even, so left is not moved first and the frame is (9,9,24,24). Pushed swaps the
    // sides: shadow at the top left, highlight at the bottom right.
    base.PaintBarNcAreaButton(surface.DC(), pushed);
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), surface.At(9, 9));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), surface.At(23, 23));

    // XP: a hovered button is filled and framed one pixel outside.
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    surface.Clear();
    CExtPaintManager::NcButtonPaintData hovered(nullptr, CRect(10, 10, 24, 24), 1, true, false, true, true, false,
                                                false);
    xp.PaintBarNcAreaButton(surface.DC(), hovered);
    // Growing (10,10,24,24) by one on every side gives (9,9,25,25), so the corner pixels are 9 and
    // 24, without the base's extra pixel at left and top.
    EXPECT_EQ(xp.GetColor(2004), surface.At(9, 9));
    EXPECT_EQ(xp.GetColor(2004), surface.At(24, 24));
    EXPECT_EQ(xp.GetColor(1001), surface.At(11, 11));
    EXPECT_FALSE(surface.Bounds(RGB(0, 0, 0)).IsRectEmpty()) << "the glyph in black while hovered";

    surface.Clear();
    CExtPaintManager::NcButtonPaintData idle(nullptr, CRect(10, 10, 24, 24), 1, false, false, true, true, true, false);
    xp.PaintBarNcAreaButton(surface.DC(), idle);
    EXPECT_EQ(kBackground, surface.At(11, 11)) << "no fill unless hovered or pushed";
    // The glyph must show in the highlight-text colour, unless that colour is the background's own
    // white, in which case it cannot be told from the surface and the check passes.
    EXPECT_FALSE(surface.Bounds(xp.GetColor(COLOR_HIGHLIGHTTEXT)).IsRectEmpty() &&
                 xp.GetColor(COLOR_HIGHLIGHTTEXT) != kBackground);
}

TEST(PaintControlBorder, BaseAndXp)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    Prepare(base);
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    Surface surface(20, 20);
    const RECT rc = {2, 2, 18, 18};
    base.PaintControlBorder(surface.DC(), rc);
    EXPECT_EQ(base.GetColor(1033), surface.At(2, 2));
    EXPECT_EQ(base.GetColor(COLOR_BTNHIGHLIGHT), surface.At(17, 17));
    // Painted over the base's border without a Clear, so where the two themes' colours differ, the
    // bottom right corner matches only if this call repaints it. RECT's right and bottom are
    // exclusive, hence 17 for an edge of 18.
    xp.PaintControlBorder(surface.DC(), rc);
    EXPECT_EQ(xp.GetColor(1033), surface.At(2, 2));
    EXPECT_EQ(xp.GetColor(1033), surface.At(17, 17));
}

} // namespace
