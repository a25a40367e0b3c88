// Size grippers, spin arrows, date-picker parts and the undo/redo caption in
// the base, XP, Office 2003, skinned and native forms; and one table over
// every small-control painter that nothing is drawn outside the rectangle.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "named_stand_ins.h"
#include "synthetic_skins.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace button_paint;

// Checks painters by their output: a manager is prepared, a surface is flooded with kGround, one
// Paint call runs, and pixels are read back and compared with colours asked of that same manager.
// Surfaces are reused within a test, so a fresh FillGround has to come before a paint or ink from
// the previous one would be counted. Text is judged by the colours a recorder collects, and
// visual-style drawing by the parts a fake style logs. The Expect helpers hold the two gripper
// patterns shared by several looks, and the last test runs a table of painters through a table of
// forms.
LEILAO_NAMED_CLASS(CExtPopupMenuWnd, CObject)

// The three diagonal groups of the classic gripper in the corner (R, B):
// two dark lines and a light one per group, each starting on the bottom row.
void ExpectClassicGripper(const Surface& surface, CExtPaintManager& pm, int r, int b, const char* pszCase)
{
    // Both colours come from the manager under test, so the helper serves any look that falls back
    // to these lines, high contrast included.
    const COLORREF clrDark = pm.GetColor(COLOR_3DSHADOW), clrLight = pm.GetColor(COLOR_WINDOW);
    // The step s is the distance between groups. With r = 36 and b = 30, s = 0 expects dark at x =
    // 34 and 33 and light at x = 32 on row 29, while s = 8 expects dark at 26 and 25 and light at
    // 24.
    for (int s = 0; s <= 8; s += 4)
    {
        EXPECT_EQ(clrDark, surface.At(r - 2 - s, b - 1)) << pszCase << " group " << s / 4;
        EXPECT_EQ(clrDark, surface.At(r - 3 - s, b - 1)) << pszCase << " group " << s / 4;
        EXPECT_EQ(clrLight, surface.At(r - 4 - s, b - 1)) << pszCase << " group " << s / 4;
        // The far end of a group's first dark line, on the rightmost column. For b = 30 these are
        // rows 28, 24 and 20, which shows that the lines run diagonally up to the right edge.
        EXPECT_EQ(clrDark, surface.At(r - 1, b - 2 - s)) << pszCase << " group " << s / 4;
    }
    // The first line starts at r - 2 and ends at b - 2, so the pixel where the two edges meet is
    // never inked.
    EXPECT_EQ(kGround, surface.At(r - 1, b - 1)) << pszCase << ": the corner pixel stays";
}

// Six dots of the Office 2003 gripper: 2 x 2 dark squares over light ones
// moved a pixel down and right; three columns of three, two and one dot.
void ExpectDottedGripper(const Surface& surface, CExtPaintManager& pm, int r, int b, const char* pszCase)
{
    const COLORREF clrLight = pm.GetColor(3002), clrDark = pm.GetColor(3003);
    // With equal colours the dark and light counts below could not be told apart. The assertion
    // leaves only this helper; the calling test goes on.
    ASSERT_NE(clrLight, clrDark);
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nDot = 0; nDot < 3; ++nDot)
        {
            // The pitch is four pixels and a dot with its highlight covers three, so neighbours
            // never touch. For r = 36 and b = 30, x takes 34, 30, 26 and y takes 28, 24, 20.
            const int x = r - 2 - 4 * nColumn, y = b - 2 - 4 * nDot;
            // Column 0 at the right holds three dots, column 1 two and column 2 one, counted from
            // the bottom. The three positions left over must still show the ground, which fixes
            // the triangular outline.
            const bool bDot = nDot < 3 - nColumn;
            EXPECT_EQ(bDot ? clrDark : kGround, surface.At(x - 1, y - 1)) << pszCase << " " << nColumn << nDot;
            // The dark and light squares overlap at (x, y). Dark is expected there, so the light
            // square has to be painted first.
            EXPECT_EQ(bDot ? clrDark : kGround, surface.At(x, y)) << pszCase << " " << nColumn << nDot;
            EXPECT_EQ(bDot ? clrLight : kGround, surface.At(x + 1, y + 1)) << pszCase << " " << nColumn << nDot;
        }
    // The totals catch stray dots that the samples miss. Six dots of 2 x 2 give 24 dark pixels;
    // each light square loses one of its four pixels to the dark one, so 6 x 3 = 18 remain.
    EXPECT_EQ(24, surface.Count(CRect(0, 0, r, b), clrDark)) << pszCase;
    EXPECT_EQ(18, surface.Count(CRect(0, 0, r, b), clrLight)) << pszCase;
}

TEST(GripperPartsPaint, SizeGripperInEveryForm)
{
    Surface surface(40, 40);
    // The rectangle ends short of the surface on all sides, so a gripper anchored to the surface's
    // corner instead of the rectangle's would miss the expected pixels.
    const RECT rc = {4, 4, 36, 30};
    CPlainOwner owner;

    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CProbe<CExtPaintManagerOffice2003> office2003;
    // The casts give both list elements the same pointer type, without which the braced list has
    // no deducible type.
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp)})
    {
        Prepare(*pm);
        FillGround(surface, 40, 40);
        pm->PaintSizeGripper(surface.DC(), rc, &owner);
        ExpectClassicGripper(surface, *pm, 36, 30, "base and XP");
    }

    Prepare(office2003);
    FillGround(surface, 40, 40);
    office2003.PaintSizeGripper(surface.DC(), rc, &owner);
    ExpectDottedGripper(surface, office2003, 36, 30, "Office 2003");
    // Same manager and rectangle as the pass above; only the flag differs, so the change from dots
    // to lines comes from high contrast alone.
    office2003.m_bHighContrast = true;
    FillGround(surface, 40, 40);
    office2003.PaintSizeGripper(surface.DC(), rc, &owner);
    ExpectClassicGripper(surface, office2003, 36, 30, "Office 2003 in high contrast");

    // The skin image at its own size in the corner; the dots without it.
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(luna);
    synthetic_skins::Install(luna);
    FillGround(surface, 40, 40);
    luna.PaintSizeGripper(surface.DC(), rc, &owner);
    const CSize sizeImage = luna.m_bmpSizeGripper.GetSize();
    // The image's lower right corner must sit on (36, 30) with no scaling: its left edge is 36
    // less its width and its top 30 less its height.
    EXPECT_EQ(CRect(36 - sizeImage.cx, 30 - sizeImage.cy, 36, 30),
              surface.Bounds(synthetic_skins::CellColor("m_bmpSizeGripper", 0)));
    // Dropping the bitmap from an otherwise unchanged manager forces the fallback. The bounds
    // above had to be read before this point, and the image stays gone for the high-contrast pass
    // that follows.
    luna.m_bmpSizeGripper.Empty();
    FillGround(surface, 40, 40);
    luna.PaintSizeGripper(surface.DC(), rc, &owner);
    ExpectDottedGripper(surface, luna, 36, 30, "Luna-Blue without its image");
    luna.m_bHighContrast = true;
    FillGround(surface, 40, 40);
    luna.PaintSizeGripper(surface.DC(), rc, &owner);
    ExpectClassicGripper(surface, luna, 36, 30, "Luna-Blue in high contrast");

    // Inverted: nothing.
    FillGround(surface, 40, 40);
    // Left exceeds right and top exceeds bottom, so there is no area to draw in. All 1600 pixels
    // are counted because a stray mark could land anywhere.
    base.PaintSizeGripper(surface.DC(), CRect(30, 30, 10, 10), &owner);
    EXPECT_EQ(40 * 40, surface.Count(CRect(0, 0, 40, 40), kGround));
}

TEST(GripperPartsPaint, NativeSizeGripper)
{
    CExtPaintManagerNativeXP native;
    Prepare(native);
    Surface surface(40, 40);
    const RECT rc = {4, 4, 36, 30};
    CPlainOwner owner;
    // Within the styled block the two paints differ only in the owner passed, so the popup alone
    // accounts for the different result.
    CExtPopupMenuWnd popup;
    {
        // The inner block ends this scope before noStyle is created, so the two settings never
        // overlap.
        fake_visual_style::Scope style(true);
        FillGround(surface, 40, 40);
        native.PaintSizeGripper(surface.DC(), rc, &owner);
        // Asserted rather than expected, since the next line indexes the first entry.
        ASSERT_EQ(1u, style.Drawn().size());
        const fake_visual_style::DrawnPart& part = style.Drawn()[0];
        EXPECT_EQ(L"STATUS", part.strClass);
        EXPECT_EQ(3, part.nPart);
        EXPECT_EQ(0, part.nState);
        // The style is handed the whole rectangle, not a corner cut out of it; placing the grip
        // inside is left to the style.
        EXPECT_EQ(CRect(rc), part.rc);
        // A popup menu keeps the classic lines.
        style.Drawn().clear();
        // The log was emptied just above, so the check that it is empty speaks for the popup paint
        // alone. The reference called part refers to a removed entry from here on and must not be
        // read again.
        FillGround(surface, 40, 40);
        native.PaintSizeGripper(surface.DC(), rc, &popup);
        EXPECT_TRUE(style.Drawn().empty());
        ExpectClassicGripper(surface, native, 36, 30, "native, popup menu");
    }
    // The ordinary owner is used again, so the only change from the first pass is that styles are
    // off.
    fake_visual_style::Scope noStyle(false);
    FillGround(surface, 40, 40);
    native.PaintSizeGripper(surface.DC(), rc, &owner);
    ExpectClassicGripper(surface, native, 36, 30, "native without visual styles");
}

// The arrow's colour by state; a pushed arrow moves by the pushed offset and
// a disabled one gets a copy a pixel lower right (compared by where ink
// lands, not by the font's shapes).
TEST(GripperPartsPaint, SpinArrowGlyph)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 40);
    TextColorRecorder recorder(surface.Hdc());
    const RECT rc = {5, 5, 35, 35};
    auto inkBounds = [&surface]() {
        // Starts inverted so that the first inked pixel sets all four sides. A blank surface
        // returns (40, 40, 0, 0) unchanged, the value the colour loop compares against to prove
        // that something was drawn. Right and bottom are exclusive, hence the + 1.
        CRect rcInk(40, 40, 0, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (surface.At(x, y) != kGround)
                    rcInk.SetRect(std::min<LONG>(rcInk.left, x), std::min<LONG>(rcInk.top, y),
                                  std::max<LONG>(rcInk.right, x + 1), std::max<LONG>(rcInk.bottom, y + 1));
        return rcInk;
    };
    struct Case
    {
        const char* pszCase;
        bool bEnabled, bHover, bHotTrack;
        // The last text colour set during the paint, which is that of the arrow on top; an earlier
        // colour may belong to the emboss copy.
        COLORREF clrLast;
    };
    // Hovering alone keeps the normal colour; hot tracking is what changes it. The disabled row
    // also sets both flags, proving that the disabled state wins over them. It must stay last,
    // because the check after the loop reads what it recorded.
    const Case cases[] = {
        {"normal", true, false, false, base.GetColor(COLOR_BTNTEXT)},
        {"hovered", true, true, false, base.GetColor(COLOR_BTNTEXT)},
        {"hot-tracked", true, true, true, RGB(0, 0, 128)},
        {"disabled", false, true, true, base.GetColor(1017)},
    };
    for (const Case& c : cases)
    {
        recorder.Reset();
        FillGround(surface, 40, 40);
        base.PaintSpinArrowGlyph(surface.DC(), rc, true, false, c.bEnabled, false, c.bHover, c.bHotTrack, nullptr);
        ASSERT_FALSE(recorder.Colors().empty()) << c.pszCase;
        EXPECT_EQ(c.clrLast, recorder.Colors().back()) << c.pszCase;
        EXPECT_NE(CRect(40, 40, 0, 0), inkBounds()) << c.pszCase;
    }
    // The recorder still holds the disabled case, as it is reset only at the start of a case. The
    // next-to-last colour is the emboss, so the copy goes down before the arrow and cannot cover
    // it.
    EXPECT_EQ(base.GetColor(COLOR_WINDOW), recorder.Colors()[recorder.Colors().size() - 2]) << "the emboss first";

    for (bool bHorz : {false, true})
        for (bool bUp : {false, true})
        {
            // The normal arrow's ink is measured first for each direction and serves as the
            // reference for the pushed and disabled paints, so the test doesn't depend on glyph
            // size or font.
            FillGround(surface, 40, 40);
            base.PaintSpinArrowGlyph(surface.DC(), rc, bUp, bHorz, true, false, false, false, nullptr);
            const CRect rcNormal = inkBounds();
            FillGround(surface, 40, 40);
            base.PaintSpinArrowGlyph(surface.DC(), rc, bUp, bHorz, true, true, false, false, nullptr);
            CRect rcPushed(rcNormal);
            rcPushed.OffsetRect(base.GetPushedContentOffset());
            EXPECT_EQ(rcPushed, inkBounds()) << bHorz << bUp;
            FillGround(surface, 40, 40);
            base.PaintSpinArrowGlyph(surface.DC(), rc, bUp, bHorz, false, false, false, false, nullptr);
            // The copy shifted by (1, 1) widens the union only at the right and bottom. Ink of
            // (15, 15, 24, 20) would become (15, 15, 25, 21).
            EXPECT_EQ(CRect(rcNormal.left, rcNormal.top, rcNormal.right + 1, rcNormal.bottom + 1), inkBounds())
                << bHorz << bUp;
        }
}

TEST(GripperPartsPaint, DatePickerParts)
{
    Surface surface(60, 50);
    CPlainOwner picker;
    const CRect rc(10, 10, 50, 40);
    CExtPaintManager base;
    CProbe<CExtPaintManagerOffice2003> office2003;
    Prepare(base);
    Prepare(office2003);

    // Border: four nested frames in the base (and, in high contrast, the
    // Office 2003 line); one shadow frame in the Office 2003 line.
    auto expectNestedBorder = [&](CExtPaintManager& pm, const char* pszCase) {
        const COLORREF clrFace = pm.GetColor(COLOR_3DFACE), clrLight = pm.GetColor(COLOR_3DHIGHLIGHT),
                       clrShadow = pm.GetColor(COLOR_3DSHADOW), clrDark = pm.GetColor(COLOR_3DDKSHADOW);
        // Outermost frame first, as {left and top, right and bottom}. The third frame has one
        // colour all round.
        const COLORREF expected[4][2] = {
            {clrFace, clrDark}, {clrLight, clrShadow}, {clrFace, clrFace}, {clrShadow, clrLight}};
        for (int i = 0; i < 4; ++i)
        {
            // Sampled on the left edge five rows below the frame's own top, clear of the corners.
            // Frame 3 is read at (13, 18) here and at its last corner (46, 36) below.
            EXPECT_EQ(expected[i][0], surface.At(rc.left + i, rc.top + i + 5)) << pszCase << " frame " << i;
            EXPECT_EQ(expected[i][1], surface.At(rc.right - 1 - i, rc.bottom - 1 - i)) << pszCase << " frame " << i;
        }
        // The first pixel past the fourth frame, (14, 14), is untouched: the border is exactly
        // four wide and doesn't fill its interior.
        EXPECT_EQ(kGround, surface.At(rc.left + 4, rc.top + 4)) << pszCase;
    };
    FillGround(surface, 60, 50);
    base.PaintDatePickerBorder(surface.DC(), rc, &picker);
    expectNestedBorder(base, "base");
    FillGround(surface, 60, 50);
    office2003.PaintDatePickerBorder(surface.DC(), rc, &picker);
    EXPECT_EQ(office2003.GetColor(COLOR_3DSHADOW), surface.At(rc.left, rc.top));
    EXPECT_EQ(office2003.GetColor(COLOR_3DSHADOW), surface.At(rc.right - 1, rc.bottom - 1));
    EXPECT_EQ(kGround, surface.At(rc.left + 1, rc.top + 1));
    office2003.m_bHighContrast = true;
    FillGround(surface, 60, 50);
    office2003.PaintDatePickerBorder(surface.DC(), rc, &picker);
    expectNestedBorder(office2003, "Office 2003 in high contrast");
    // The same manager paints the header next, which expects the ordinary Office 2003 look, so the
    // flag has to be cleared.
    office2003.m_bHighContrast = false;

    // Header: a raised frame and the inner fill; the Office 2003 line only
    // fills.
    const CRect rcInner(12, 12, 48, 38);
    FillGround(surface, 60, 50);
    base.PaintDatePickerHeader(surface.DC(), rc, rcInner, 2026, 12, true, true, &picker);
    EXPECT_EQ(base.GetColor(COLOR_3DHIGHLIGHT), surface.At(rc.left, rc.top));
    EXPECT_EQ(base.GetColor(COLOR_3DSHADOW), surface.At(rc.right - 1, rc.bottom - 1));
    EXPECT_EQ(base.GetColor(1000), surface.At(rcInner.left, rcInner.top));
    FillGround(surface, 60, 50);
    office2003.PaintDatePickerHeader(surface.DC(), rc, rcInner, 2026, 12, true, true, &picker);
    // The ring between rc and rcInner must stay bare here, whereas the base put its raised frame
    // there.
    EXPECT_EQ(kGround, surface.At(rc.left, rc.top));
    EXPECT_EQ(office2003.GetColor(1000), surface.At(rcInner.right - 1, rcInner.bottom - 1));

    // Separator and background.
    FillGround(surface, 60, 50);
    base.PaintDatePickerSeparator(surface.DC(), CRect(10, 20, 50, 21), &picker);
    // A rectangle one pixel high gives a single line: row 20 is coloured and row 21 is not. The
    // colour is compared with the system's own, not with the manager's table.
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), surface.At(30, 20));
    EXPECT_EQ(kGround, surface.At(30, 21));
    FillGround(surface, 60, 50);
    base.PaintDatePickerBackground(surface.DC(), rc, rcInner, &picker);
    // The colours sit the other way round from the header: 1000 fills the surround and the window
    // colour the inner part.
    EXPECT_EQ(base.GetColor(1000), surface.At(rc.left, rc.top));
    EXPECT_EQ(base.GetColor(COLOR_WINDOW), surface.At(rcInner.left, rcInner.top));

    // A button is a push button with the picker as its owner.
    TextColorRecorder recorder(surface.Hdc());
    // The recorder is created only now, so the colours it holds can come from nothing but this
    // button.
    FillGround(surface, 60, 50);
    base.PaintDatePickerButton(surface.DC(), rc, 1, "Hoje", false, false, false, false, nullptr, &picker);
    EXPECT_NE(kGround, surface.At(rc.left, rc.top));
    EXPECT_FALSE(recorder.Colors().empty()) << "the caption is drawn";
}

// The caption band: the menu background, a sunken frame three pixels in
// (one lower) in the base and native looks, none in the XP line; the text
// in the window-text colour.
TEST(GripperPartsPaint, UndoRedoCaption)
{
    // Six rows more than the caption needs, so that row 24 can show whether the band runs past its
    // bottom edge.
    Surface surface(120, 30);
    const CRect rc(0, 0, 120, 24);
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerNativeXP native;
    TextColorRecorder recorder(surface.Hdc());
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        bool bFrame;
    };
    const Case cases[] = {{"base", &base, true}, {"XP", &xp, false}, {"native", &native, true}};
    for (const Case& c : cases)
    {
        Prepare(*c.pm);
        recorder.Reset();
        FillGround(surface, 120, 30);
        c.pm->PaintUndoRedoCaption(surface.DC(), rc, "Desfazer 3 ações", nullptr);
        const COLORREF clrMenu = c.pm->GetMenuBackgroundColor();
        EXPECT_EQ(clrMenu, surface.At(0, 0)) << c.pszCase;
        EXPECT_EQ(clrMenu, surface.At(119, 23)) << c.pszCase;
        EXPECT_EQ(kGround, surface.At(0, 24)) << c.pszCase;
        // Three in from the left and three plus one down gives (3, 4); the opposite corner is 120
        // - 3 - 1 = 116 across and 24 - 3 + 1 - 1 = 21 down. Shadow at the first and the light
        // colour at the second make the frame sunken. The XP look must show plain menu colour at
        // both points.
        EXPECT_EQ(c.bFrame ? c.pm->GetColor(COLOR_3DSHADOW) : clrMenu, surface.At(3, 4)) << c.pszCase;
        EXPECT_EQ(c.bFrame ? c.pm->GetColor(COLOR_WINDOW) : clrMenu, surface.At(116, 21)) << c.pszCase;
        ASSERT_FALSE(recorder.Colors().empty()) << c.pszCase;
        EXPECT_EQ(c.pm->GetColor(COLOR_WINDOWTEXT), recorder.Colors().back()) << c.pszCase;
    }
}

// ---------------------------------------------------------------------------
// Nothing outside the rectangle

struct Form
{
    const char* pszName;
    // A factory rather than an instance, so that a form starts with a new manager and carries no
    // state over from another.
    std::function<std::unique_ptr<CExtPaintManager>()> make;
    // Whether the fake visual style is on while the form's painters run; this lets one manager
    // class appear in the table twice.
    bool bVisualStyle;
};

template <class Theme>
std::unique_ptr<CExtPaintManager> MakeForm()
{
    // Held as the concrete type until the return, which converts it to a base pointer; from there
    // on callers reach the theme only through virtual calls.
    auto pm = std::make_unique<Theme>();
    Prepare(*pm);
    return pm;
}

std::unique_ptr<CExtPaintManager> MakeSyntheticLuna()
{
    auto pm = std::make_unique<CExtPaintManagerOffice2007_R2_LunaBlue>();
    Prepare(*pm);
    // Installed after Prepare, in the same order as in the size-gripper test, so the image-based
    // paths are exercised here as well as the fallbacks.
    synthetic_skins::Install(*pm);
    return pm;
}

// Every painter of the group boxes, in-cell buttons, spins, sliders, duration
// buttons, gripper, spin arrows, date-picker parts and undo caption, in
// every form and in rectangles from tiny to roomy, leaves every pixel
// outside its rectangle alone.
TEST(GripperPartsPaint, NothingOutsideTheRectangle)
{
    const Form forms[] = {
        {"base", MakeForm<CExtPaintManager>, false},
        {"XP", MakeForm<CExtPaintManagerXP>, false},
        {"Office 2003", MakeForm<CExtPaintManagerOffice2003>, false},
        {"Luna-Blue", MakeSyntheticLuna, false},
        {"Obsidian", MakeForm<CExtPaintManagerOffice2007_R2_Obsidian>, false},
        {"native", MakeForm<CExtPaintManagerNativeXP>, false},
        {"native, visual styles", MakeForm<CExtPaintManagerNativeXP>, true},
        {"base, visual styles", MakeForm<CExtPaintManager>, true},
    };
    // The painters capture this object by reference, so it has to be declared before them and
    // outlive them.
    CPlainOwner owner;
    using Painter = std::function<void(CExtPaintManager&, CDC&, const RECT&)>;
    struct Entry
    {
        const char* pszName;
        Painter paint;
    };
    std::vector<Entry> painters = {
        {"size gripper", [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintSizeGripper(dc, rc, &owner); }},
        {"spin arrow",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
             // Disabled and pushed together, which asks for both the shifted arrow and its extra
             // copy: the combination that reaches furthest to the lower right.
             pm.PaintSpinArrowGlyph(dc, rc, true, false, false, true, false, false, &owner);
         }},
        {"group box frame",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintGroupBoxFrame(dc, rc, COLORREF(-1), &owner); }},
        {"group box frame, own colour",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintGroupBoxFrame(dc, rc, RGB(0, 0, 255), &owner); }},
        {"group box text",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
             // The text is far wider than the six-pixel rectangle, so it would spill over unless
             // the painter clips it.
             pm.PaintGroupBoxText(dc, "Lotes e lances", RGB(0, 0, 0), nullptr, DT_SINGLELINE, true, rc, &owner);
         }},
        {"slider channel",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintSliderChannel(dc, rc, true, true, &owner); }},
        {"slider thumb",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
             pm.PaintSliderThumb(dc, rc, true, true, false, true, true, true, true, &owner);
         }},
        {"up-down button", [&](CExtPaintManager& pm, CDC& dc,
                               const RECT& rc) { pm.PaintUpDownButton(dc, rc, true, true, false, true, &owner); }},
        {"drop-down button", [&](CExtPaintManager& pm, CDC& dc,
                                 const RECT& rc) { pm.PaintDropDownButton(dc, rc, true, true, true, &owner); }},
        {"date-picker border",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintDatePickerBorder(dc, rc, &owner); }},
        {"date-picker header",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
             // The outer rectangle doubles as the inner one, so the fill is pushed right up to the
             // edges being checked.
             pm.PaintDatePickerHeader(dc, rc, rc, 2026, 1, true, false, &owner);
         }},
        {"date-picker background",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintDatePickerBackground(dc, rc, rc, &owner); }},
        {"date-picker button",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
             pm.PaintDatePickerButton(dc, rc, 1, "Hoje", false, false, true, true, nullptr, &owner);
         }},
        {"date-picker separator",
         [&](CExtPaintManager& pm, CDC& dc, const RECT& rc) { pm.PaintDatePickerSeparator(dc, rc, &owner); }},
        {"undo caption", [&](CExtPaintManager& pm, CDC& dc,
                             const RECT& rc) { pm.PaintUndoRedoCaption(dc, rc, "Desfazer\tdigitação", &owner); }},
    };
    // Two directions by two orientations by four states add 16 entries. State 0 sets none of the
    // state-dependent flags but the first, states 1 and 2 each switch on one of their own, and
    // state 3 turns the first off.
    for (bool bUp : {true, false})
        for (bool bHorz : {true, false})
            for (int nState = 0; nState < 4; ++nState)
                painters.push_back(
                    {"spin button", [&, bUp, bHorz, nState](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                         pm.PaintSpinButton(dc, rc, bUp, bHorz, nState != 3, nState == 1, true, nState == 2,
                                            nState != 0, true, &owner);
                     }});
    // Six kinds by four states add 24 entries. With the 15 listed and the 16 spin buttons that
    // makes 55 painters, and with three rectangles and eight forms 1320 paints.
    for (int nKind = 0; nKind < 6; ++nKind)
        for (int nState = 0; nState < 4; ++nState)
            painters.push_back({"control button", [&, nKind, nState](CExtPaintManager& pm, CDC& dc, const RECT& rc) {
                                    pm.PaintControlButton(dc, rc, nKind, nState == 2, nState == 1, nState != 0,
                                                          nState != 3, RGB(200, 200, 200), RGB(255, 255, 255),
                                                          RGB(90, 90, 90), RGB(230, 230, 230), RGB(0, 0, 0), 0, &owner);
                                }});

    // Sizes of 6 x 6, 11 x 9 and 44 x 24, all starting at (20, 20). At least 20 pixels of ground
    // remain on every side of the 90 x 70 surface to catch a spill.
    const RECT rects[] = {{20, 20, 26, 26}, {20, 20, 31, 29}, {20, 20, 64, 44}};
    Surface surface(90, 70);
    for (const Form& form : forms)
    {
        std::unique_ptr<CExtPaintManager> pm = form.make();
        // Declared after the manager, so the manager is prepared before the style is switched and
        // is destroyed after the style is restored.
        fake_visual_style::Scope style(form.bVisualStyle);
        for (const Entry& painter : painters)
            for (const RECT& rc : rects)
            {
                // Refilled before every paint, so a spill is charged to the painter that caused it
                // and not to the next one.
                FillGround(surface, 90, 70);
                painter.paint(*pm, surface.DC(), rc);
                const CRect rcInside(rc);
                const int nOutside = 90 * 70 - rcInside.Width() * rcInside.Height();
                // Painters may leave ground showing inside, so the inner count is subtracted from
                // the whole. For 6 x 6, 6300 - 36 = 6264 must remain; if 10 inner pixels stay
                // bare, 6274 - 10 gives the same. The count sees a spill only if its colour
                // differs from kGround.
                EXPECT_EQ(nOutside, surface.Count(CRect(0, 0, 90, 70), kGround) - surface.Count(rcInside, kGround))
                    << form.pszName << ", " << painter.pszName << " in " << rcInside.Width() << " x "
                    << rcInside.Height();
            }
    }
}

} // namespace
