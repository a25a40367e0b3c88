// Group-box frames and captions, the text colour of dialog controls in the
// dark skins, and the six in-cell control buttons in the classic, visual
// style and skinned forms.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "named_stand_ins.h"
#include "synthetic_skins.h"
#include "toolkit/theme/core/theme_services.h"

#include <cstdlib>
#include <string>

namespace dialog_controls_paint_test {

namespace {

using namespace button_paint;

// Bars docked horizontally or vertically, and a bar button with its
// rectangle; named after the classes the themes recognise.
class CExtControlBar : public CObject, public CExtControlBarThemeServices
{
    DECLARE_DYNAMIC(CExtControlBar)
public:
    bool IsFloating() const override { return false; }
    // One flag answers both docking questions, so the bar is docked in exactly one direction.
    bool IsDockedVertically() const override { return m_bVertical; }
    bool IsDockedHorizontally() const override { return !m_bVertical; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
    bool m_bVertical = false;
};
// The macro stores the bare class name as text, without the namespaces. Renaming the class
// therefore changes the name that run-time checks see.
IMPLEMENT_DYNAMIC(CExtControlBar, CObject)
LEILAO_NAMED_CLASS(CExtMenuControlBar, CExtControlBar)

class CExtBarButton : public CObject, public CExtBarButtonThemeServices
{
    DECLARE_DYNAMIC(CExtBarButton)
public:
    CObject* GetBarOrNull() override { return m_pBar; }
    CObject* GetParentButton() override { return nullptr; }
    void GetRect(RECT& rc) override { rc = m_rc; }
    bool IsNoFrame() override { return m_bNoFrame; }
    // The button does not own its bar. Tests point this at a bar on their own stack and switch
    // bars between paints.
    CObject* m_pBar = nullptr;
    CRect m_rc;
    bool m_bNoFrame = false;
};
IMPLEMENT_DYNAMIC(CExtBarButton, CObject)
LEILAO_NAMED_CLASS(CExtBarColorButton, CExtBarButton)

// A button and a group box with caption colours of their own.
class CColoredButton : public CObject, public CExtButtonThemeServices
{
public:
    COLORREF GetTextColorNormal() override { return m_clrNormal; }
    COLORREF GetTextColorHover() override { return m_clrHover; }
    COLORREF GetTextColorPressed() override { return m_clrPressed; }
    COLORREF GetTextColorDisabled() override { return m_clrDisabled; }
    // COLORREF(-1) stands for "no colour of its own". RGB leaves the top byte zero, so no RGB
    // value can equal it.
    COLORREF m_clrNormal = COLORREF(-1), m_clrHover = COLORREF(-1), m_clrPressed = COLORREF(-1),
             m_clrDisabled = COLORREF(-1);
};

class CColoredGroupBox : public CObject, public CExtGroupBoxThemeServices
{
public:
    // Two different answers show which state the theme asked for. The group-box row in
    // ControlTextColors passes a disabled control and still expects RGB(1, 2, 3), the answer for
    // enabled.
    COLORREF GetTextColor(bool bEnabled) override { return bEnabled ? RGB(1, 2, 3) : RGB(4, 5, 6); }
};

TEST(DialogControlsPaint, GroupBoxFrames)
{
    Surface surface(60, 50);
    // Right and bottom are exclusive, so the outermost pixels of the frame are columns 10 and 49
    // and rows 10 and 39. The surface leaves ground on all four sides.
    const CRect rc(10, 10, 50, 40);
    CPlainOwner owner;
    CExtPaintManager base;
    // A probe, because the test has to switch m_bHighContrast on for this manager.
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(base);
    Prepare(luna);
    const COLORREF clrOwn = RGB(0, 0, 255);

    // Etched without visual styles, in the theme's colour or the given one.
    auto expectEtched = [&](CExtPaintManager& pm, COLORREF clrFrame, const char* pszCase) {
        // The same choice the painter has to make: a given colour wins, and COLORREF(-1) falls
        // back to the theme's colour 1032.
        const COLORREF clr = clrFrame != COLORREF(-1) ? clrFrame : pm.GetColor(1032);
        const COLORREF clrWindow = pm.GetColor(COLOR_WINDOW);
        FillGround(surface, 60, 50);
        EXPECT_TRUE(pm.PaintGroupBoxFrame(surface.DC(), rc, clrFrame, &owner));
        // The etched look is two one-pixel frames a pixel apart. Along row 20 the frame colour is
        // at columns 10 and 48 and the window colour at 11 and 49; column 12 is ground again, so
        // each side is two pixels thick.
        EXPECT_EQ(clr, surface.At(10, 20)) << pszCase;
        EXPECT_EQ(clrWindow, surface.At(49, 20)) << pszCase;
        EXPECT_EQ(clrWindow, surface.At(11, 20)) << pszCase;
        EXPECT_EQ(clr, surface.At(48, 20)) << pszCase;
        EXPECT_EQ(kGround, surface.At(12, 20)) << pszCase;
    };
    // The rounded frame: corners cut, edges in the colour.
    auto expectRounded = [&](CExtPaintManager& pm, COLORREF clrFrame, COLORREF clr, const char* pszCase) {
        FillGround(surface, 60, 50);
        EXPECT_TRUE(pm.PaintGroupBoxFrame(surface.DC(), rc, clrFrame, &owner));
        EXPECT_EQ(kGround, surface.At(10, 10)) << pszCase;
        EXPECT_EQ(clr, surface.At(30, 10)) << pszCase;
        EXPECT_EQ(clr, surface.At(10, 25)) << pszCase;
        EXPECT_EQ(clr, surface.At(30, 39)) << pszCase;
        EXPECT_EQ(clr, surface.At(49, 25)) << pszCase;
        EXPECT_EQ(kGround, surface.At(30, 25)) << pszCase << ": hollow";
    };
    {
        // This block destroys the scope without styles before the styled scope further down is
        // created.
        fake_visual_style::Scope noStyle(false);
        expectEtched(base, COLORREF(-1), "base");
        expectEtched(base, clrOwn, "base, own colour");
        expectRounded(luna, COLORREF(-1), luna.GetColor(1032), "Luna-Blue");
        expectRounded(luna, clrOwn, clrOwn, "Luna-Blue, own colour");
        // The flag stays set on this manager, so the high-contrast case comes after the rounded
        // ones. It turns the same skin back to the etched frame.
        luna.m_bHighContrast = true;
        expectEtched(luna, COLORREF(-1), "Luna-Blue in high contrast");
    }
    // With visual styles: the style's group box, or a rounded frame in a
    // colour the caller gives.
    fake_visual_style::Scope style(true);
    FillGround(surface, 60, 50);
    base.PaintGroupBoxFrame(surface.DC(), rc, COLORREF(-1), &owner);
    ASSERT_EQ(1u, style.Drawn().size());
    EXPECT_EQ(L"BUTTON", style.Drawn()[0].strClass);
    EXPECT_EQ(4, style.Drawn()[0].nPart);
    EXPECT_EQ(1, style.Drawn()[0].nState);
    expectRounded(base, clrOwn, clrOwn, "base with visual styles, own colour");
    // Still the one record from the call before, so a frame in the caller's colour does not go
    // through the visual style.
    EXPECT_EQ(1u, style.Drawn().size());
}

TEST(DialogControlsPaint, ControlTextColors)
{
    // Nothing is drawn in this test; the surface just supplies the device context that the calls
    // require.
    Surface surface(10, 10);
    CPlainOwner plain;
    CColoredButton button;
    CColoredGroupBox groupBox;
    CExtPaintManager base;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    CProbe<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    CExtPaintManagerOffice2007_Black black2007; // an Obsidian alias
    CExtPaintManagerOffice2010_R2_Black black2010;
    const COLORREF kGrey = RGB(141, 141, 141), kWhite = RGB(255, 255, 255), kNone = COLORREF(-1);
    // These looks answer COLORREF(-1), which means they impose no colour on the control. The casts
    // give the list one element type, which the loop needs to deduce it.
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&luna)})
        EXPECT_EQ(kNone, pm->GetControlTextColor(surface.DC(), true, false, false, false, &plain));

    struct Case
    {
        const char* pszCase;
        CObject* pObject;
        bool bEnabled, bHover, bPushed;
        COLORREF clrNormal, clrHover, clrPressed, clrDisabled; // the button's own
        COLORREF clrExpected;
    };
    // Disabled is decided first: the button's disabled colour, else grey, whatever hover and
    // pushed say. Enabled buttons try pushed, then hover, then normal, then white. With 1, 2, none
    // and 4 set, a pushed and hovered button skips the missing pressed colour and gets 2. The
    // values 1 to 4 are merely distinct markers.
    const Case cases[] = {
        {"no object", nullptr, true, false, false, kNone, kNone, kNone, kNone, kNone},
        {"plain, enabled", &plain, true, false, false, kNone, kNone, kNone, kNone, kWhite},
        {"plain, disabled", &plain, false, false, false, kNone, kNone, kNone, kNone, kGrey},
        {"button without colours", &button, true, true, true, kNone, kNone, kNone, kNone, kWhite},
        {"button disabled", &button, false, false, false, 1, 2, 3, kNone, kGrey},
        {"button disabled, own colour", &button, false, true, true, 1, 2, 3, 4, 4},
        {"button pushed", &button, true, true, true, 1, 2, 3, 4, 3},
        {"button pushed without its colour", &button, true, true, true, 1, 2, kNone, 4, 2},
        {"button hovered", &button, true, true, false, 1, 2, 3, 4, 2},
        {"button normal", &button, true, false, false, 1, 2, 3, 4, 1},
        {"group box", &groupBox, false, false, false, kNone, kNone, kNone, kNone, RGB(1, 2, 3)},
    };
    for (const Case& c : cases)
    {
        // All rows share one button, so the four colours are written every time and nothing
        // carries over from the row before.
        button.m_clrNormal = c.clrNormal;
        button.m_clrHover = c.clrHover;
        button.m_clrPressed = c.clrPressed;
        button.m_clrDisabled = c.clrDisabled;
        EXPECT_EQ(c.clrExpected,
                  obsidian.GetControlTextColor(surface.DC(), c.bEnabled, false, c.bHover, c.bPushed, c.pObject))
            << c.pszCase;
        EXPECT_EQ(c.clrExpected,
                  black2007.GetControlTextColor(surface.DC(), c.bEnabled, false, c.bHover, c.bPushed, c.pObject))
            << c.pszCase;
        // The 2010 skin differs just in its default for enabled controls, RGB(220, 220, 220) in
        // place of white. Grey and the controls' own colours are the same, so one table serves
        // three managers.
        const COLORREF clr2010 = c.clrExpected == kWhite ? RGB(220, 220, 220) : c.clrExpected;
        EXPECT_EQ(clr2010,
                  black2010.GetControlTextColor(surface.DC(), c.bEnabled, false, c.bHover, c.bPushed, c.pObject))
            << c.pszCase;
    }
    obsidian.m_bHighContrast = true;
    // The same plain control got white in the table above; high contrast withdraws the theme's
    // colour.
    EXPECT_EQ(kNone, obsidian.GetControlTextColor(surface.DC(), true, false, false, false, &plain));
}

// The caption in the given colour, else the control's colour of the theme,
// else the button-text or grey-text colour; false in every case.
TEST(DialogControlsPaint, GroupBoxText)
{
    Surface surface(100, 30);
    const CRect rc(0, 0, 100, 30);
    CPlainOwner owner;
    CExtPaintManager base;
    CExtPaintManagerOffice2007_R2_Obsidian obsidian;
    Prepare(base);
    Prepare(obsidian);
    fake_visual_style::Scope noStyle(false);
    TextColorRecorder recorder(surface.Hdc());
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        COLORREF clrText;
        bool bEnabled;
        COLORREF clrExpected;
    };
    // The first row is disabled on purpose, to show that a given colour outranks the disabled one.
    const Case cases[] = {
        {"own colour", &base, RGB(7, 8, 9), false, RGB(7, 8, 9)},
        {"enabled", &base, COLORREF(-1), true, base.GetColor(COLOR_BTNTEXT)},
        {"disabled", &base, COLORREF(-1), false, base.GetColor(1017)},
        {"Obsidian", &obsidian, COLORREF(-1), true, RGB(255, 255, 255)},
        {"Obsidian, disabled", &obsidian, COLORREF(-1), false, RGB(141, 141, 141)},
    };
    for (const Case& c : cases)
    {
        // The recorder collects colours across calls, so it is emptied for each row; the check
        // below wants exactly one.
        recorder.Reset();
        EXPECT_FALSE(
            c.pm->PaintGroupBoxText(surface.DC(), "Lances", c.clrText, nullptr, DT_SINGLELINE, c.bEnabled, rc, &owner))
            << c.pszCase;
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_EQ(1u, recorder.Colors().size()) << c.pszCase;
        EXPECT_EQ(c.clrExpected, recorder.Colors().back()) << c.pszCase;
    }
}

// ---------------------------------------------------------------------------
// In-cell control buttons

constexpr COLORREF kFace = RGB(200, 200, 200), kLight = RGB(250, 250, 250), kDark = RGB(90, 90, 90),
                   kBk = RGB(230, 230, 231), kGlyph = RGB(0, 0, 0);
// 20 x 16 pixels. The corners the tests probe are (10, 10) and (29, 25), because right and bottom
// are exclusive.
const CRect kButton(10, 10, 30, 26);
// The classic glyph area: the button less two pixels on every side.
const CRect kInterior(12, 12, 28, 24);

// Finds the bounds of a colour inside a part of the surface. The disabled glyph uses the same
// light and dark colours as the button's edges, so a search of the whole surface would return the
// edges as well.
CRect BoundsIn(const Surface& surface, const RECT& rc, COLORREF clr)
{
    // Starts empty, and UnionRect ignores empty rectangles, so the first matching pixel sets the
    // bounds. Without a match the result stays empty.
    CRect rcBounds;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (surface.At(x, y) == clr)
                rcBounds.UnionRect(&rcBounds, CRect(x, y, x + 1, y + 1));
    return rcBounds;
}

bool PaintCellButton(CExtPaintManager& pm, Surface& surface, int nKind, bool bPushed, bool bHover, bool bFocused,
                     bool bEnabled, DWORD dwFlags, CObject* pOwner)
{
    // Fresh ground before each paint, so a check sees the pixels of this call alone.
    FillGround(surface, 40, 36);
    return pm.PaintControlButton(surface.DC(), kButton, nKind, bPushed, bHover, bFocused, bEnabled, kFace, kLight,
                                 kDark, kBk, kGlyph, dwFlags, pOwner);
}

TEST(DialogControlsPaint, ClassicControlButtons)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 36);
    CPlainOwner owner;
    fake_visual_style::Scope noStyle(false);

    EXPECT_FALSE(PaintCellButton(base, surface, 0, false, false, false, true, 0, nullptr)) << "no owner";
    // A refused call must not have drawn anything: all 1440 pixels are still ground.
    EXPECT_EQ(40 * 36, surface.Count(CRect(0, 0, 40, 36), kGround));

    // Raised, or sunken and the glyph a pixel lower when pushed.
    struct Case
    {
        int nKind;
        DWORD dwFlags;
        int nGlyphPixels; // in the glyph colour
    };
    // The flag 0x10000 removes the dots of kind 0, and 0x20000 the arrow of kind 1. A count of -1
    // asks just for some glyph pixels, without fixing how many.
    const Case cases[] = {{0, 0, 3}, {0, 0x10000, 0}, {1, 0, -1}, {1, 0x20000, 0}, {2, 0, 9}, {3, 0, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nKind);
        EXPECT_TRUE(PaintCellButton(base, surface, c.nKind, false, false, false, true, c.dwFlags, &owner));
        EXPECT_EQ(kLight, surface.At(10, 10));
        EXPECT_EQ(kDark, surface.At(29, 25));
        EXPECT_EQ(kFace, surface.At(11, 11));
        // Taken before the next paint erases it. The pushed and the disabled glyph are both
        // measured against this normal position.
        const CRect rcGlyph = surface.Bounds(kGlyph);
        if (c.nGlyphPixels >= 0)
        {
            EXPECT_EQ(c.nGlyphPixels, surface.Count(kButton, kGlyph));
        }
        else
        {
            EXPECT_GT(surface.Count(kButton, kGlyph), 0);
        }
        EXPECT_TRUE(PaintCellButton(base, surface, c.nKind, true, true, false, true, c.dwFlags, &owner));
        EXPECT_EQ(kDark, surface.At(10, 10));
        EXPECT_EQ(kLight, surface.At(29, 25));
        CRect rcPushed(rcGlyph);
        rcPushed.OffsetRect(0, 1);
        // Without a glyph there are no bounds to move. The shifted rectangle could not equal the
        // unshifted one that a second paint would give.
        if (c.nGlyphPixels != 0)
        {
            EXPECT_EQ(rcPushed, surface.Bounds(kGlyph));
        }
        // Disabled: the dark glyph in place over a light copy one pixel
        // lower right.
        if (c.nGlyphPixels != 0)
        {
            EXPECT_TRUE(PaintCellButton(base, surface, c.nKind, false, false, false, false, c.dwFlags, &owner));
            EXPECT_EQ(0, surface.Count(kButton, kGlyph));
            EXPECT_EQ(rcGlyph, BoundsIn(surface, kInterior, kDark));
            // The dark glyph is drawn on top and can hide the upper left part of the light copy.
            // That is why just the right and bottom edges are compared, each one pixel further
            // out.
            const CRect rcLight = BoundsIn(surface, kInterior, kLight);
            EXPECT_EQ(rcGlyph.right + 1, rcLight.right);
            EXPECT_EQ(rcGlyph.bottom + 1, rcLight.bottom);
        }
    }

    // A focused ellipsis button gets a focus frame three pixels inside.
    EXPECT_TRUE(PaintCellButton(base, surface, 0, false, false, true, true, 0, &owner));
    // One of two neighbouring pixels is enough, so the check holds whichever of them a dotted
    // frame leaves blank. Pixel (12, 12) must still be plain face, which puts the frame no further
    // out than the third pixel.
    EXPECT_TRUE(surface.At(13, 13) != kFace || surface.At(14, 13) != kFace);
    EXPECT_EQ(kFace, surface.At(12, 12));
}

// The filter images: a face only while focused, hovered or pushed (and
// enabled); the image centred at its own size.
TEST(DialogControlsPaint, FilterButtons)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 36);
    CPlainOwner owner;
    fake_visual_style::Scope style(true); // the filter kinds never take the visual style
    const CExtBitmap* pFilter = base.GetControlButtonGlyphBitmap(true);
    const CExtBitmap* pClear = base.GetControlButtonGlyphBitmap(false);
    // Asserted first, because the sizes and the painted positions below mean nothing without the
    // images.
    ASSERT_FALSE(pFilter->IsEmpty());
    ASSERT_FALSE(pClear->IsEmpty());
    EXPECT_EQ(CSize(14, 9), pFilter->GetSize());
    EXPECT_EQ(CSize(14, 9), pClear->GetSize());
    const COLORREF kFunnelEdge = RGB(96, 96, 96), kCross = RGB(208, 32, 32);
    struct Case
    {
        const char* pszCase;
        int nKind;
        bool bHover, bEnabled;
        bool bFace;
    };
    // The third row is hovered as well as disabled, and disabled wins: no face, though the image
    // is still painted.
    const Case cases[] = {
        {"filter, idle", 4, false, true, false},
        {"filter, hovered", 4, true, true, true},
        {"filter, disabled", 4, true, false, false},
        {"clear filter, hovered", 5, true, true, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(PaintCellButton(base, surface, c.nKind, false, c.bHover, false, c.bEnabled, 0, &owner))
            << c.pszCase;
        // The record is not cleared between rows, because no row may add to it even though a
        // visual style is active.
        EXPECT_TRUE(style.Drawn().empty()) << c.pszCase;
        EXPECT_EQ(c.bFace ? kLight : kGround, surface.At(10, 10)) << c.pszCase;
        EXPECT_EQ(c.bFace ? kFace : kGround, surface.At(11, 11)) << c.pszCase;
        // The image's (14 x 9) place: centred in the glyph area (12,12)-(28,24).
        const CRect rcImage = surface.Bounds(kFunnelEdge);
        // The glyph area is 16 x 12, so the image starts at 12 + (16 - 14) / 2 = 13 across and 12
        // + (12 - 9) / 2 = 13 down, and ends at (27, 22). The edge colour begins four columns into
        // the image, hence 17 on the left.
        EXPECT_EQ(CRect(17, 13, 27, 22), rcImage) << c.pszCase;
        // The two images share the funnel's edge colour, so the cross is what tells them apart.
        EXPECT_EQ(c.nKind == 5, surface.Count(kButton, kCross) > 0) << c.pszCase;
    }
}

// With visual styles the ellipsis, drop-down and spin kinds take the style's
// parts (which carry their own arrows); the ellipsis keeps its dots.
TEST(DialogControlsPaint, ThemedControlButtons)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(40, 36);
    CPlainOwner owner;
    fake_visual_style::Scope style(true);
    struct Case
    {
        int nKind;
        DWORD dwFlags;
        bool bPushed, bHover, bFocused, bEnabled;
        const wchar_t* pszClass;
        int nPart, nState, nGlyphPixels;
    };
    // By the rows, the state is 1 when idle, 2 hovered, 3 pushed, 4 disabled and 5 focused. The
    // third row is pushed, hovered and focused at once and expects 3, so pushed outranks the other
    // two. The flag 0x10000 takes the dots away here too.
    const Case cases[] = {
        {0, 0, false, false, false, true, L"BUTTON", 1, 1, 3},
        {0, 0, false, false, true, true, L"BUTTON", 1, 5, 3},
        {0, 0, true, true, true, true, L"BUTTON", 1, 3, 3},
        {0, 0x10000, false, true, false, true, L"BUTTON", 1, 2, 0},
        {1, 0x20000, false, false, false, true, L"COMBOBOX", 1, 1, 0},
        {2, 0, false, true, false, true, L"SPIN", 1, 2, 0},
        {3, 0, false, false, false, false, L"SPIN", 2, 4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nKind);
        // The style keeps a record of what it draws, and the check below wants just the part from
        // this row.
        style.Drawn().clear();
        EXPECT_TRUE(
            PaintCellButton(base, surface, c.nKind, c.bPushed, c.bHover, c.bFocused, c.bEnabled, c.dwFlags, &owner));
        ASSERT_EQ(1u, style.Drawn().size());
        EXPECT_EQ(c.pszClass, style.Drawn()[0].strClass);
        EXPECT_EQ(c.nPart, style.Drawn()[0].nPart);
        EXPECT_EQ(c.nState, style.Drawn()[0].nState);
        EXPECT_EQ(c.nGlyphPixels, surface.Count(kButton, kGlyph));
    }
    // A class that does not open: the classic face.
    style.FailingClasses().push_back(L"COMBOBOX");
    // The light pixel in the corner is the raised edge of the classic look, so the button is still
    // painted when its style class fails.
    EXPECT_TRUE(PaintCellButton(base, surface, 1, false, false, false, true, 0, &owner));
    EXPECT_EQ(kLight, surface.At(10, 10));
}

// The skinned form: the push-button skin's cell for the state as the face,
// the glyph centred in the whole rectangle without a pushed offset.
TEST(DialogControlsPaint, SkinnedControlButtons)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(luna);
    synthetic_skins::Install(luna);
    Surface surface(40, 36);
    CPlainOwner owner;
    fake_visual_style::Scope noStyle(false);
    struct Case
    {
        int nKind;
        bool bPushed, bHover, bEnabled;
        const char* pszFace; // at (11, 11); "" none
    };
    // Cell 0 is idle, 1 hovered, 2 pushed and 4 disabled. The pushed row is hovered too, so pushed
    // wins. Kind 4 shows no face while idle, unlike kinds 0 and 3, and kind 5 gets the hover cell
    // like the others.
    const Case cases[] = {
        {0, false, false, true, "m_bmpPushButton#0"},
        {1, false, true, true, "m_bmpPushButton#1"},
        {2, true, true, true, "m_bmpPushButton#2"},
        {3, false, false, false, "m_bmpPushButton#4"},
        {4, false, false, true, ""},
        {5, false, true, true, "m_bmpPushButton#1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nKind);
        EXPECT_TRUE(PaintCellButton(luna, surface, c.nKind, c.bPushed, c.bHover, false, c.bEnabled, 0, &owner));
        // Describe turns the pixel's colour back into the name of the skin bitmap and the cell it
        // came from, so a wrong cell shows up by name in the failure message.
        EXPECT_EQ(std::string(c.pszFace), synthetic_skins::Describe(surface.At(11, 11)));
        if (c.pszFace[0] == '\0')
        {
            // An empty name alone would not prove that the ground is untouched, so the pixel
            // itself is compared too.
            EXPECT_EQ(kGround, surface.At(11, 11));
        }
    }
    PaintCellButton(luna, surface, 0, false, false, false, true, 0, &owner);
    // Kept from the idle paint, because the pushed one starts by clearing the surface.
    const CRect rcDots = surface.Bounds(kGlyph);
    EXPECT_EQ(3, surface.Count(kButton, kGlyph));
    PaintCellButton(luna, surface, 0, true, true, false, true, 0, &owner);
    EXPECT_EQ(rcDots, surface.Bounds(kGlyph)) << "no pushed offset";
    // Set last, because the flag stays on and would take the skin away from the paints above.
    luna.m_bHighContrast = true;
    PaintCellButton(luna, surface, 0, false, false, false, true, 0, &owner);
    EXPECT_EQ(kLight, surface.At(10, 10)) << "high contrast: the classic face";
}

// The Office 2003 line paints the background of a bar button whose menu is
// open; the base and XP looks paint nothing.
TEST(DialogControlsPaint, TrackedBarButtonBackground)
{
    CProbe<CExtPaintManagerOffice2003> office2003;
    CExtPaintManagerXP xp;
    Prepare(office2003);
    Prepare(xp);
    Surface surface(60, 60);
    CExtControlBar bar;
    CExtMenuControlBar menuBar;
    CExtBarButton button;
    CExtBarColorButton colorButton;
    // Read after Prepare, so the expected values come from the theme's own colour table instead of
    // being fixed here.
    const COLORREF clrLight = office2003.GetColor(3043), clrDark = office2003.GetColor(3044),
                   clrMenu = office2003.GetColor(2001), clrFrame = office2003.GetColor(2008);
    // A row of a gradient need not equal its end colour exactly, so each channel may differ by 8.
    // The byte values are promoted to int before subtracting, which lets the difference go
    // negative.
    auto isNear = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };

    // A tool bar: the gradient one pixel inside the button.
    button.m_pBar = &bar;
    // One pixel inside (10, 10)-(40, 32) is (11, 11)-(39, 31). The gradient therefore runs from
    // row 11, light, to row 30, dark, and row 31 is ground.
    button.m_rc.SetRect(10, 10, 40, 32);
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    EXPECT_EQ(kGround, surface.At(10, 10));
    EXPECT_TRUE(isNear(clrLight, surface.At(20, 11)));
    EXPECT_TRUE(isNear(clrDark, surface.At(20, 30)));
    EXPECT_EQ(kGround, surface.At(20, 31));
    xp.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    office2003.m_bHighContrast = true;
    // One fill serves both calls that follow, so the single count of 3600 ground pixels proves
    // that neither painted.
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    xp.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    EXPECT_EQ(60 * 60, surface.Count(CRect(0, 0, 60, 60), kGround)) << "high contrast, XP: nothing";
    // The menu bar and vertical bar cases below need the gradient again.
    office2003.m_bHighContrast = false;

    // The menu bar: the menu colour under the gradient, its last row kept.
    button.m_pBar = &menuBar;
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    EXPECT_EQ(kGround, surface.At(10, 20));
    EXPECT_EQ(kGround, surface.At(20, 10));
    EXPECT_TRUE(isNear(clrLight, surface.At(20, 11)));
    // Row 31 is the last of the button. The gradient stops above it, so the menu colour painted
    // first shows through; row 32 is outside the button.
    EXPECT_EQ(clrMenu, surface.At(20, 31));
    EXPECT_EQ(kGround, surface.At(20, 32));

    // A vertical bar: a gradient at least 21 pixels high, the dark colour
    // below it, and a frame unless the button has none.
    bar.m_bVertical = true;
    button.m_pBar = &bar;
    // 16 pixels wide and 40 high, so the frame's far corner is (25, 49). The gradient takes the 21
    // rows from 11 to 31, and row 40 lies in the plain dark part below.
    button.m_rc.SetRect(10, 10, 26, 50);
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    EXPECT_EQ(clrFrame, surface.At(10, 10));
    EXPECT_EQ(clrFrame, surface.At(25, 49));
    EXPECT_TRUE(isNear(clrLight, surface.At(15, 11)));
    EXPECT_EQ(clrDark, surface.At(15, 40)) << "below the 21-pixel gradient";
    // Stays set for the short button at the end, which is painted without a frame as well.
    button.m_bNoFrame = true;
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    EXPECT_EQ(kGround, surface.At(10, 10));
    colorButton.m_pBar = &bar;
    colorButton.m_rc.SetRect(10, 10, 26, 50);
    FillGround(surface, 60, 60);
    // This button leaves m_bNoFrame false and still gets no frame. It has the same bar and
    // rectangle as the framed one, so its run-time class makes the difference.
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &colorButton);
    EXPECT_EQ(kGround, surface.At(10, 10));
    // Shorter than 21 pixels across: the gradient still runs 21 pixels.
    button.m_rc.SetRect(10, 10, 26, 20);
    FillGround(surface, 60, 60);
    office2003.PaintMenuTrackedButtonBackground(surface.DC(), &button);
    // The button ends at row 20, but the 21 rows of gradient starting at row 11 reach row 31.
    // Painting therefore goes past the button's bottom edge, and row 32 is the first one left
    // alone.
    EXPECT_TRUE(isNear(clrDark, surface.At(15, 31)));
    EXPECT_EQ(kGround, surface.At(15, 32));
}

} // namespace

} // namespace dialog_controls_paint_test
