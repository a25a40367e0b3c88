// Spin buttons, slider channels and thumbs, and the buttons and metrics of
// duration windows in the base, XP, Office 2003, skinned and native forms.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "synthetic_skins.h"

#include <cstdlib>
#include <string>

namespace {

using namespace button_paint;

// Within a step of a 256-band gradient.
bool IsNear(COLORREF clrA, COLORREF clrB)
{
    // GetRValue and its siblings yield bytes, which are promoted to int before the subtraction, so
    // a difference can go negative and std::abs sees its true size. Channels of 200 and 206 pass;
    // 200 and 207 fail.
    return std::abs(GetRValue(clrA) - GetRValue(clrB)) <= 6 && std::abs(GetGValue(clrA) - GetGValue(clrB)) <= 6 &&
           std::abs(GetBValue(clrA) - GetBValue(clrB)) <= 6;
}

// The spin face is read at its corners and at a fill pixel clear of the
// arrow: the button is (10,10)-(50,26); its 10-pixel arrow sits at the
// centre.
const RECT kSpin = {10, 10, 50, 26};

// The defaults describe an idle, enabled, raised button. A test switches on just the flags its
// case is about, so an untouched SpinState doubles as the "normal" case.
struct SpinState
{
    bool bEnabled = true;
    bool bFlat = false;
    bool bDrawBorder = false;
    bool bPushed = false;
    bool bHover = false;
};

// Refills the ground before painting, so pixels left by an earlier state cannot satisfy a later
// check. The button painted here is the up button, vertical unless bHorz is passed; the down
// button and its parts are covered by the native test.
void PaintSpin(CExtPaintManager& pm, Surface& surface, const SpinState& s, bool bHorz = false)
{
    static CPlainOwner owner;
    FillGround(surface, 60, 40);
    pm.PaintSpinButton(surface.DC(), kSpin, true, bHorz, s.bEnabled, s.bFlat, s.bDrawBorder, s.bPushed, s.bHover, false,
                       &owner);
}

// Four pixels tell the faces apart: the two opposite corners give the outer ring, (11,11) shows
// whether a second ring lies inside it, and (13,13) gives the fill. A face without a border has
// the same colour at all four.
TEST(SpinSliderPaint, SpinFacesOfTheClassicForms)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(base);
    Prepare(xp);
    Surface surface(60, 40);
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        SpinState state;
        // Looked up through GetColor of the manager that painted the case, not through a shared
        // palette, so a number means whatever that manager makes of it.
        int nTopLeft, nBottomRight, nInner, nFill; // colour numbers
    };
    SpinState normal, pushed, hover, flat, flatHoverBorder, flatHover, disabledBusy, flatPushedBorder, pushedHover;
    pushed.bPushed = true;
    hover.bHover = true;
    flat.bFlat = true;
    flatHoverBorder.bFlat = flatHoverBorder.bHover = flatHoverBorder.bDrawBorder = true;
    flatHover.bFlat = flatHover.bHover = true;
    // Contradictory on purpose: disabled, yet called pushed and hovered. The table expects the
    // colours of the normal case for it, 1006 and 1009 in the base and 16 in XP, so the disabled
    // state has to win over both flags.
    disabledBusy.bEnabled = false;
    disabledBusy.bPushed = disabledBusy.bHover = true;
    flatPushedBorder.bFlat = flatPushedBorder.bPushed = flatPushedBorder.bDrawBorder = true;
    pushedHover.bPushed = pushedHover.bHover = true;
    // Differing corner numbers mean a two-colour bevel, equal ones a plain ring or no ring. "base
    // hovered" has 1009 outside and 1006 one pixel further in, hence two rings; "XP hovered" has
    // 2004 at both corners and 1001 inside, hence one. Without bDrawBorder the flat hovered XP
    // face is 1001 throughout.
    const Case cases[] = {
        // base: raised, sunken, and the double ring when hovered
        {"base normal", &base, normal, 1006, 1009, 15, 15},
        {"base pushed", &base, pushed, 1010, 1007, 15, 15},
        {"base hovered", &base, hover, 1009, 1012, 1006, 15},
        {"base flat", &base, flat, 15, 15, 15, 15},
        {"base flat, hovered, border", &base, flatHoverBorder, 1006, 1009, 15, 15},
        {"base flat, hovered", &base, flatHover, 15, 15, 15, 15},
        {"base disabled, pushed and hovered", &base, disabledBusy, 1006, 1009, 15, 15},
        // XP: flat fills and one-colour rings
        {"XP normal", &xp, normal, 16, 16, 15, 15},
        {"XP flat", &xp, flat, 1000, 1000, 1000, 1000},
        {"XP flat, hovered", &xp, flatHover, 1001, 1001, 1001, 1001},
        {"XP flat, hovered, border", &xp, flatHoverBorder, 2004, 2004, 1001, 1001},
        {"XP flat, pushed, border", &xp, flatPushedBorder, 2004, 2004, 2003, 2003},
        {"XP pushed and hovered", &xp, pushedHover, 2004, 2004, 2003, 2003},
        {"XP hovered", &xp, hover, 2004, 2004, 1001, 1001},
        {"XP disabled, pushed and hovered", &xp, disabledBusy, 16, 16, 15, 15},
    };
    for (const Case& c : cases)
    {
        PaintSpin(*c.pm, surface, c.state);
        EXPECT_EQ(c.pm->GetColor(c.nTopLeft), surface.At(10, 10)) << c.pszCase;
        // Right and bottom of a RECT are exclusive, so for (10,10)-(50,26) the last pixel inside
        // is (49,25).
        EXPECT_EQ(c.pm->GetColor(c.nBottomRight), surface.At(49, 25)) << c.pszCase;
        EXPECT_EQ(c.pm->GetColor(c.nInner), surface.At(11, 11)) << c.pszCase;
        EXPECT_EQ(c.pm->GetColor(c.nFill), surface.At(13, 13)) << c.pszCase;
    }
    // A disabled button that is called pushed and hovered paints exactly as
    // an idle disabled one.
    SpinState disabled;
    disabled.bEnabled = false;
    // The casts give the braced list a single element type; with &base and &xp as they are, the
    // type of the list could not be deduced.
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp)})
    {
        PaintSpin(*pm, surface, disabled);
        // Copied before the second paint, because both paints go to the same surface. Comparing
        // whole surfaces also covers the arrow, which the four probes of the table leave out.
        const std::vector<DWORD> idle = surface.Pixels();
        PaintSpin(*pm, surface, disabledBusy);
        EXPECT_EQ(idle, surface.Pixels());
    }
}

// Gradients, light at the top of a vertical spin and at the left of a
// horizontal one; flat fills otherwise; the XP body in high contrast.
TEST(SpinSliderPaint, Office2003SpinGradients)
{
    CProbe<CExtPaintManagerOffice2003> pm;
    Prepare(pm);
    Surface surface(60, 40);
    SpinState hover, pushed, pushedHover, normal, flat;
    hover.bHover = true;
    pushed.bPushed = true;
    pushedHover.bPushed = pushedHover.bHover = true;
    flat.bFlat = true;
    struct Case
    {
        const char* pszCase;
        SpinState state;
        int nLight, nDark;
    };
    const Case cases[] = {
        {"hovered", hover, 3021, 3022}, {"pushed", pushed, 3023, 3024}, {"both", pushedHover, 3025, 3026}};
    for (const Case& c : cases)
    {
        const COLORREF clrLight = pm.GetColor(c.nLight), clrDark = pm.GetColor(c.nDark);
        PaintSpin(pm, surface, c.state, false);
        // The button covers rows 10 to 25 and its ring takes the first and last of them, so rows
        // 11 and 24 are the two ends of the gradient. They are compared with a tolerance, since
        // the end bands need not hit the end colours exactly; the ring at (10,10) is one flat
        // colour and is compared exactly.
        EXPECT_TRUE(IsNear(clrLight, surface.At(13, 11))) << c.pszCase << " vertical, top";
        EXPECT_TRUE(IsNear(clrDark, surface.At(13, 24))) << c.pszCase << " vertical, bottom";
        EXPECT_EQ(pm.GetColor(2004), surface.At(10, 10)) << c.pszCase;
        PaintSpin(pm, surface, c.state, true);
        // The same face turned: columns 10 and 49 belong to the ring, so the gradient is read at
        // columns 11 and 48, in row 13 to stay clear of the arrow.
        EXPECT_TRUE(IsNear(clrLight, surface.At(11, 13))) << c.pszCase << " horizontal, left";
        EXPECT_TRUE(IsNear(clrDark, surface.At(48, 13))) << c.pszCase << " horizontal, right";
    }
    // Neither hovered nor pushed, so no gradient: a system face colour inside a ring of the system
    // shadow colour, both compared exactly.
    PaintSpin(pm, surface, normal);
    EXPECT_EQ(pm.GetColor(COLOR_3DFACE), surface.At(13, 13));
    EXPECT_EQ(pm.GetColor(COLOR_3DSHADOW), surface.At(10, 10));
    PaintSpin(pm, surface, flat);
    EXPECT_EQ(pm.GetColor(1000), surface.At(10, 10));

    // Set last because the flag stays on for the rest of the object's life. The hover state that
    // gave a gradient from 3021 to 3022 above must now give the flat 1001, the number the XP
    // manager uses for its hovered fill.
    pm.m_bHighContrast = true;
    PaintSpin(pm, surface, hover);
    EXPECT_EQ(pm.GetColor(1001), surface.At(13, 13)) << "high contrast: the XP fill";
}

// The skinned spin is the push-button skin's face for the state; the arrow
// is drawn over every classic and skinned face.
TEST(SpinSliderPaint, SkinnedSpinAndArrowStep)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(luna);
    synthetic_skins::Install(luna);
    Surface surface(60, 40);
    SpinState normal, hover, pushed, disabled;
    hover.bHover = true;
    // Two flags at once check the precedence: pushed and hovered must pick face 2 and not the
    // hover face 1, and below, disabled and pushed must pick face 4 and not 2.
    pushed.bPushed = pushed.bHover = true;
    disabled.bEnabled = false;
    disabled.bPushed = true;
    const std::pair<SpinState, int> cases[] = {{normal, 0}, {hover, 1}, {pushed, 2}, {disabled, 4}};
    TextColorRecorder recorder(surface.Hdc());
    for (const auto& c : cases)
    {
        // Emptied before each paint; otherwise the arrow of the first state would satisfy the
        // check for all the later ones.
        recorder.Reset();
        PaintSpin(luna, surface, c.first);
        EXPECT_EQ("m_bmpPushButton#" + std::to_string(c.second), synthetic_skins::Describe(surface.At(13, 13)));
        EXPECT_FALSE(recorder.Colors().empty()) << "the arrow";
    }
    luna.m_bHighContrast = true;
    PaintSpin(luna, surface, hover);
    EXPECT_EQ("", synthetic_skins::Describe(surface.At(13, 13)));
    EXPECT_EQ(luna.GetColor(1001), surface.At(13, 13)) << "high contrast: the XP fill";
}

TEST(SpinSliderPaint, NativeSpinParts)
{
    CExtPaintManagerNativeXP native;
    Prepare(native);
    Surface surface(60, 40);
    CPlainOwner owner;
    fake_visual_style::Scope style(true);
    TextColorRecorder recorder(surface.Hdc());
    struct Case
    {
        bool bUp, bHorz, bEnabled, bPushed, bHover;
        int nPart, nState;
    };
    // The part follows from the direction: 1 up and 2 down for a vertical spin, 3 and 4 for a
    // horizontal one. The state is 1 normal, 2 hot, 3 pressed, 4 disabled. The last two rows set
    // several flags, so that pressed has to win over hot and disabled over both.
    const Case cases[] = {
        {true, false, true, false, false, 1, 1},
        {false, false, true, false, true, 2, 2},
        {true, true, true, true, true, 3, 3},
        {false, true, false, true, true, 4, 4},
    };
    for (const Case& c : cases)
    {
        // The fake style keeps adding to this list. Clearing it makes the size check count the
        // parts of this one call, and makes element 0 the part just drawn.
        style.Drawn().clear();
        FillGround(surface, 60, 40);
        native.PaintSpinButton(surface.DC(), kSpin, c.bUp, c.bHorz, c.bEnabled, false, false, c.bPushed, c.bHover,
                               false, &owner);
        // ASSERT rather than EXPECT, because the lines below index element 0, which does not exist
        // if nothing was drawn.
        ASSERT_EQ(1u, style.Drawn().size());
        EXPECT_EQ(L"SPIN", style.Drawn()[0].strClass);
        EXPECT_EQ(c.nPart, style.Drawn()[0].nPart);
        EXPECT_EQ(c.nState, style.Drawn()[0].nState);
        EXPECT_EQ(CRect(kSpin), style.Drawn()[0].rcClip);
    }
    EXPECT_TRUE(recorder.Colors().empty()) << "the part carries its arrow";
    // The class does not open: nothing.
    style.FailingClasses().push_back(L"SPIN");
    FillGround(surface, 60, 40);
    native.PaintSpinButton(surface.DC(), kSpin, true, false, true, false, false, false, false, false, &owner);
    // All 2400 pixels must still be ground: when the theme class cannot be opened there is no
    // fallback to a classic face.
    EXPECT_EQ(60 * 40, surface.Count(CRect(0, 0, 60, 40), kGround));
}

TEST(SpinSliderPaint, SliderChannelThumbAndTics)
{
    CExtPaintManager base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CExtPaintManagerNativeXP native;
    Prepare(base);
    Prepare(luna);
    Prepare(native);
    synthetic_skins::Install(luna);
    Surface surface(60, 40);
    CPlainOwner owner;
    const RECT rc = {10, 10, 50, 20};

    FillGround(surface, 60, 40);
    EXPECT_TRUE(base.PaintSliderChannel(surface.DC(), rc, true, true, &owner));
    EXPECT_EQ(base.GetColor(1009), surface.At(10, 10));
    EXPECT_EQ(base.GetColor(1009), surface.At(49, 19));
    EXPECT_EQ(base.GetColor(1000), surface.At(11, 11));

    FillGround(surface, 60, 40);
    // In the order used by the native thumb test the flags are horizontal, top-left, bottom-right,
    // enabled, pushed, focused and hovered. Hovered is on and pushed is off, which selects face 1
    // of the push-button skin.
    EXPECT_TRUE(luna.PaintSliderThumb(surface.DC(), rc, true, true, true, true, false, false, true, &owner));
    EXPECT_EQ("m_bmpPushButton#1", synthetic_skins::Describe(surface.At(20, 15)));
    EXPECT_TRUE(base.PaintSliderThumb(surface.DC(), rc, true, true, true, true, false, false, true, &owner));
    EXPECT_EQ("", synthetic_skins::Describe(surface.At(20, 15))) << "the classic push button";

    // Nothing, and false, where the DC shows nothing; tick marks never.
    FillGround(surface, 60, 40);
    const int nSaved = surface.DC().SaveDC();
    // The clip leaves rows 30 to 39, while rc ends above row 20. Nothing of rc can show, which is
    // the condition under which the four paint methods below must return false.
    surface.DC().IntersectClipRect(0, 30, 60, 40);
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&luna),
                                 static_cast<CExtPaintManager*>(&native)})
    {
        EXPECT_FALSE(pm->PaintSliderChannel(surface.DC(), rc, true, true, &owner));
        EXPECT_FALSE(pm->PaintSliderThumb(surface.DC(), rc, true, true, true, true, false, false, false, &owner));
        EXPECT_FALSE(pm->PaintUpDownButton(surface.DC(), rc, true, true, false, false, &owner));
        EXPECT_FALSE(pm->PaintDropDownButton(surface.DC(), rc, true, false, false, &owner));
    }
    // The clip is lifted before the tick marks are tried, so their false result cannot come from
    // an invisible rectangle. The ground count at the end then covers both loops, as the ground
    // was filled once before them.
    surface.DC().RestoreDC(nSaved);
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&luna),
                                 static_cast<CExtPaintManager*>(&native)})
        EXPECT_FALSE(pm->PaintSliderTics(surface.DC(), rc, true, true, &owner));
    EXPECT_EQ(60 * 40, surface.Count(CRect(0, 0, 60, 40), kGround));
}

TEST(SpinSliderPaint, NativeSliderParts)
{
    CExtPaintManagerNativeXP native;
    Prepare(native);
    Surface surface(60, 40);
    CPlainOwner owner;
    const RECT rc = {10, 10, 50, 20};
    fake_visual_style::Scope style(true);
    // The first flag is the orientation: a vertical channel is expected as part 2.
    EXPECT_TRUE(native.PaintSliderChannel(surface.DC(), rc, false, true, &owner));
    ASSERT_EQ(1u, style.Drawn().size());
    EXPECT_EQ(L"TRACKBAR", style.Drawn()[0].strClass);
    EXPECT_EQ(2, style.Drawn()[0].nPart);
    struct Case
    {
        bool bHorz, bTopLeft, bBottomRight, bEnabled, bPushed, bFocused, bHover;
        int nPart, nState;
    };
    // Both pointing flags or none select the plain thumb, 3 horizontal or 8 vertical with none and
    // 6 with both; top-left alone gives 5 or 7, bottom-right alone 4. The states rank disabled 5,
    // pushed 3, hovered 2, focused 4, normal 1: the row with focus and hover expects 2, the one
    // with focus alone 4.
    const Case cases[] = {
        {true, true, true, true, false, false, false, 3, 1}, {true, true, false, true, true, true, true, 5, 3},
        {true, false, true, true, false, true, true, 4, 2},  {false, true, true, true, false, true, false, 6, 4},
        {false, true, false, false, true, true, true, 7, 5}, {false, false, false, true, false, false, false, 8, 1},
    };
    for (const Case& c : cases)
    {
        style.Drawn().clear();
        EXPECT_TRUE(native.PaintSliderThumb(surface.DC(), rc, c.bHorz, c.bTopLeft, c.bBottomRight, c.bEnabled,
                                            c.bPushed, c.bFocused, c.bHover, &owner));
        ASSERT_EQ(1u, style.Drawn().size());
        EXPECT_EQ(c.nPart, style.Drawn()[0].nPart);
        EXPECT_EQ(c.nState, style.Drawn()[0].nState);
    }
    style.FailingClasses().push_back(L"TRACKBAR");
    EXPECT_FALSE(native.PaintSliderChannel(surface.DC(), rc, true, true, &owner));
    EXPECT_FALSE(native.PaintSliderThumb(surface.DC(), rc, true, true, true, true, false, false, false, &owner));
}

TEST(SpinSliderPaint, DurationWindowMetrics)
{
    CExtPaintManager base;
    CExtPaintManagerNativeXP native;
    CRect rc;
    EXPECT_EQ(15, base.GetSpinButtonWidth());
    EXPECT_EQ(15, base.GetDropDownButtonWidth());
    // One CRect serves all four calls. The expected margins change from ones to zeros and then to
    // a left margin of 1, so each native getter has to overwrite what the previous call left.
    base.GetDurationContentMargins(rc);
    EXPECT_EQ(CRect(1, 1, 1, 1), rc);
    base.GetDurationButtonMargins(rc);
    EXPECT_EQ(CRect(1, 1, 1, 1), rc);
    native.GetDurationContentMargins(rc);
    EXPECT_EQ(CRect(0, 0, 0, 0), rc);
    native.GetDurationButtonMargins(rc);
    EXPECT_EQ(CRect(1, 0, 0, 0), rc);
    {
        // Confined to its own block so that this fake has ended before the themed one below is set
        // up. Without a theme the native widths equal the base value of 15.
        fake_visual_style::Scope noStyle(false);
        EXPECT_EQ(15, native.GetSpinButtonWidth());
        EXPECT_EQ(15, native.GetDropDownButtonWidth());
    }
    fake_visual_style::Scope style(true);
    // Width and height differ so that the test can tell which of them is used: the expected button
    // width is 13, the height, not 9.
    style.PartSize() = {9, 13};
    EXPECT_EQ(13, native.GetSpinButtonWidth()) << "the height of the part";
    EXPECT_EQ(13, native.GetDropDownButtonWidth());
    // With SPIN no longer opening, the spin width must fall back to 15 even though a theme is
    // active and a part size is set.
    style.FailingClasses().push_back(L"SPIN");
    EXPECT_EQ(15, native.GetSpinButtonWidth());
}

TEST(SpinSliderPaint, DurationButtons)
{
    CExtPaintManager base;
    CExtPaintManagerNativeXP native;
    Prepare(base);
    Prepare(native);
    Surface surface(60, 40);
    CPlainOwner owner;
    // The base paints raised spin faces.
    FillGround(surface, 60, 40);
    EXPECT_TRUE(base.PaintUpDownButton(surface.DC(), kSpin, true, true, false, false, &owner));
    EXPECT_EQ(base.GetColor(1006), surface.At(10, 10));
    FillGround(surface, 60, 40);
    EXPECT_TRUE(base.PaintDropDownButton(surface.DC(), kSpin, true, true, false, &owner));
    EXPECT_EQ(base.GetColor(1010), surface.At(10, 10)) << "pushed: sunken";

    // The native parts: widened and moved out by a pixel, or (before Vista)
    // grown by a pixel, and kept inside the rectangle.
    fake_visual_style::Scope style(true);
    EXPECT_TRUE(native.PaintUpDownButton(surface.DC(), kSpin, true, true, false, true, &owner));
    EXPECT_TRUE(native.PaintUpDownButton(surface.DC(), kSpin, false, false, false, false, &owner));
    // The flag belongs to the global paint manager, which outlives this test, so it is saved here
    // and put back before the ASSERT below, which would leave the function early. The checks in
    // between are EXPECTs, which carry on after a failure.
    const bool bVista = g_PaintManager.m_bOsVistaPlus;
    g_PaintManager.m_bOsVistaPlus = false;
    EXPECT_TRUE(native.PaintDropDownButton(surface.DC(), kSpin, true, true, true, &owner));
    g_PaintManager.m_bOsVistaPlus = true;
    EXPECT_TRUE(native.PaintDropDownButton(surface.DC(), kSpin, true, false, false, &owner));
    g_PaintManager.m_bOsVistaPlus = bVista;
    ASSERT_EQ(4u, style.Drawn().size());
    // Worked from kSpin, (10,10)-(50,26): a spin part gets one pixel on the left and right, 9 to
    // 51, and moves by one, up to rows 9-25 or down to 11-27, keeping its height of 16. The
    // drop-down part grows on all sides before Vista and keeps kSpin from Vista on. The clip is
    // kSpin each time, so the extra pixels are cut off.
    const fake_visual_style::DrawnPart expected[4] = {
        {L"SPIN", 1, 2, CRect(9, 9, 51, 25), CRect(kSpin)},
        {L"SPIN", 2, 4, CRect(9, 11, 51, 27), CRect(kSpin)},
        {L"COMBOBOX", 1, 3, CRect(9, 9, 51, 27), CRect(kSpin)},
        {L"COMBOBOX", 1, 1, CRect(kSpin), CRect(kSpin)},
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i].strClass, style.Drawn()[i].strClass) << i;
        EXPECT_EQ(expected[i].nPart, style.Drawn()[i].nPart) << i;
        EXPECT_EQ(expected[i].nState, style.Drawn()[i].nState) << i;
        EXPECT_EQ(expected[i].rc, style.Drawn()[i].rc) << i;
        EXPECT_EQ(expected[i].rcClip, style.Drawn()[i].rcClip) << i;
    }
}

} // namespace
