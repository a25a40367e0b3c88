// Column headers: the fixed metrics of every theme, the backgrounds, the
// item and button states of the base and XP lines, sort arrows and the text
// colour (through the text drawing, no font pixels).
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "scripted_visual_style.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <cstdlib>
#include <string>

namespace {

using namespace button_paint;

// Reads the colour back out of the theme's own brush, so the expected fills follow the theme and
// are not written down as numbers. The result is meaningful for solid brushes, where GDI keeps the
// colour in lbColor.
COLORREF BrushColor(CBrush& brush)
{
    // Zeroed first, so a GetObject that fails yields black and not a random colour.
    LOGBRUSH lb = {};
    ::GetObject(brush.GetSafeHandle(), sizeof(lb), &lb);
    return lb.lbColor;
}

// Compares channel by channel with a tolerance of 2: red 252 matches 250 but not 249. It is a
// function of two arguments so that EXPECT_PRED2 can print both colours on failure.
bool NearColor(COLORREF a, COLORREF b)
{
    // The channel values are promoted to int before the subtraction, so a negative difference
    // reaches std::abs intact and does not wrap round.
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

// Right and bottom are exclusive: the item is 100 by 24 pixels and its last pixel is (109,33),
// which is where the corner samples below come from.
const RECT kItem = {10, 10, 110, 34};
// The empty rectangle given for the parts a case does without. As the default of Item::rcButton it
// means an item without a button.
const RECT kNoRect = {0, 0, 0, 0};
// 15 wide, the fixed sort arrow width checked below, and inset by the vertical padding of 2: 10 +
// 2 = 12 and 34 - 2 = 32.
const RECT kSortArrow = {80, 12, 95, 32};

// The inputs that vary between cases. The defaults describe an idle, unsorted item without button
// or text, so a case sets only what it is about.
struct Item
{
    RECT rcButton = kNoRect;
    bool bSorted = false;
    bool bAscending = true;
    bool bHover = false;
    bool bPressed = false;
    // Moves the hover or press from the item to its button: with bHover also set, the button is
    // filled and the item's body is left alone.
    bool bButtonHot = false;
    LPCTSTR pszText = nullptr;
};

// Keeps the geometry in one place, so the tests can sample fixed pixel positions. The theme must
// have been through Prepare before it gets here.
void PaintItem(CExtPaintManager& pm, CDC& dc, const Item& item)
{
    // Both icon arguments refer to this one empty icon, so no icon pixels can disturb the samples.
    static const CExtCmdIcon s_empty;
    // Laid out with the fixed metrics: 10 + 3 = 13 on the left, 80 - 3 = 77 before the sort arrow,
    // and 2 off the top and bottom.
    const RECT rcText = {13, 12, 77, 32};
    pm.PaintHeaderCtrlItem(dc, kItem, kItem, kNoRect, rcText, kSortArrow, item.rcButton, kNoRect, item.bSorted,
                           item.bAscending, 0, 1, s_empty, s_empty, item.bHover, item.bPressed, item.bButtonHot,
                           item.pszText, nullptr, 0);
}

// No theme is prepared here, so the metrics have to be right straight after construction.
TEST(HeaderCtrlPaint, FixedMetricsInEveryTheme)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    CExtPaintManagerStudio2010 studio2010;
    CExtPaintManagerNativeXP native;
    for (CExtPaintManager* pPm :
         std::initializer_list<CExtPaintManager*>{&base, &xp, &office2003, &luna, &studio2010, &native})
    {
        // One loop body serves six themes, so the MFC class name is what tells their failures
        // apart.
        const std::string name = pPm->GetRuntimeClass()->m_lpszClassName;
        // Starts at zero, as nLeft and nRight do below, so a theme that writes nothing fails the
        // comparison.
        RECT rcPadding = {};
        pPm->GetHeaderCtrlItemPadding(rcPadding, 0, 1, nullptr);
        // The RECT carries four separate amounts, not a position: 3 left, 2 top, 3 right, 2
        // bottom.
        EXPECT_EQ(CRect(3, 2, 3, 2), CRect(rcPadding)) << name;
        int nLeft = 0, nRight = 0;
        pPm->GetHeaderCtrlButtonMargins(nLeft, nRight, 0, 1, nullptr);
        EXPECT_EQ(3, nLeft) << name;
        EXPECT_EQ(3, nRight) << name;
        EXPECT_EQ(3, pPm->GetHeaderCtrlSortArrowGap(0, 1, nullptr)) << name;
        EXPECT_EQ(3, pPm->GetHeaderCtrlIconTextGap(0, 1, nullptr)) << name;
        EXPECT_EQ(3, pPm->GetHeaderCtrlItemGap(0, 1, nullptr)) << name;
        EXPECT_EQ(15, pPm->GetHeaderCtrlSortArrowWidth(0, 1, nullptr)) << name;
    }
}

// Pins control theming off for the native theme.
class HeaderCtrlBackground : public ::testing::Test
{
protected:
    // As a fixture member it is constructed before the test body and destroyed after it, so the
    // themes built in the body live wholly within it.
    AppThemingOff m_themingOff;
};

// Only the first and last rows are sampled, which lets flat themes and gradients share one table;
// the rows between are not checked.
TEST_F(HeaderCtrlBackground, ColoursOfEachThemeFromTopToBottom)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerXP> xp;
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CProbe<CExtPaintManagerNativeXP> native;
    // Set before Prepare, here and in the other tests, so that whatever Prepare derives from the
    // depth sees 32 bits.
    xp.m_nSchemeBitsPerPixel = office2003.m_nSchemeBitsPerPixel = luna.m_nSchemeBitsPerPixel = 32;
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &xp, &office2003, &luna, &native})
        Prepare(*pPm);
    // One colour gives both ends of the Office 2003 gradient: the helper gets +0.05 for the top
    // and -0.25 for the bottom.
    const COLORREF c2003 = office2003.GetColor(2001);
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        // Points into the same theme as pPm. The loop sets the flag for one case and clears it
        // again, because a theme can appear in two rows.
        bool* pbHighContrast;
        bool bHighContrast;
        COLORREF clrTop;
        COLORREF clrBottom;
    };
    // The expected colours are worked out while the table is built, with the high contrast flags
    // not yet touched by the loop; the flag is on only while a case paints.
    const Case cases[] = {
        {"base", &base, &base.m_bHighContrast, false, base.GetColor(1000), base.GetColor(1000)},
        {"XP", &xp, &xp.m_bHighContrast, false, xp.GetColor(2000), xp.GetColor(2000)},
        {"XP high contrast", &xp, &xp.m_bHighContrast, true, xp.GetColor(1000), xp.GetColor(1000)},
        {"Office 2003", &office2003, &office2003.m_bHighContrast, false, AdjustColorHLS(c2003, 0, 0.05, 0),
         AdjustColorHLS(c2003, 0, -0.25, 0)},
        {"Office 2003 high contrast", &office2003, &office2003.m_bHighContrast, true, office2003.GetColor(1000),
         office2003.GetColor(1000)},
        {"Luna-Blue", &luna, &luna.m_bHighContrast, false, RGB(252, 253, 255), RGB(197, 222, 255)},
        {"Luna-Blue high contrast", &luna, &luna.m_bHighContrast, true, luna.GetColor(1000), luna.GetColor(1000)},
        {"native without visual styles", &native, &native.m_bHighContrast, false, native.GetColor(1000),
         native.GetColor(1000)},
    };
    Surface surface(40, 100);
    for (const Case& c : cases)
    {
        *c.pbHighContrast = c.bHighContrast;
        // Without this a theme that painted nothing could pass on the pixels of the case before
        // it.
        surface.Clear();
        c.pPm->PaintHeaderCtrlBackground(surface.DC(), CRect(0, 0, 40, 100), nullptr);
        // Column 20 is the middle of the 40, away from the sides. The tolerance leaves room for
        // rounding in the gradients.
        EXPECT_PRED2(NearColor, c.clrTop, surface.At(20, 0)) << c.pszName;
        EXPECT_PRED2(NearColor, c.clrBottom, surface.At(20, 99)) << c.pszName;
        *c.pbHighContrast = false;
    }
}

// Five samples are enough to tell the fill, the outer edge and the inner edge apart. A look
// without an edge repeats the fill colour in that column.
struct StateCase
{
    const char* pszName;
    Item item;
    COLORREF clrFill;     // inside the item, away from the edges
    COLORREF clrTopLeft;  // (10,10)
    COLORREF clrBottomRt; // (109,33)
    COLORREF clrInnerTL;  // (11,11)
    COLORREF clrInnerBR;  // (108,32)
};

// Expects a prepared theme. Each case starts from a cleared surface, since a normal item leaves
// its inside unpainted.
void CheckStates(CExtPaintManager& pm, const std::vector<StateCase>& cases)
{
    // Leaves a margin of 10 pixels round kItem on each side.
    Surface surface(120, 44);
    for (const StateCase& c : cases)
    {
        surface.Clear();
        PaintItem(pm, surface.DC(), c.item);
        // This point lies inside the text rectangle, which is harmless because the state cases
        // carry no text.
        EXPECT_EQ(c.clrFill, surface.At(50, 20)) << c.pszName << ": fill";
        EXPECT_EQ(c.clrTopLeft, surface.At(10, 10)) << c.pszName << ": outer top-left";
        EXPECT_EQ(c.clrBottomRt, surface.At(109, 33)) << c.pszName << ": outer bottom-right";
        EXPECT_EQ(c.clrInnerTL, surface.At(11, 11)) << c.pszName << ": inner top-left";
        EXPECT_EQ(c.clrInnerBR, surface.At(108, 32)) << c.pszName << ": inner bottom-right";
    }
}

// Two false flags give the normal state. The item has no button, arrow or text, so only frame and
// fill reach the samples.
Item Hover(bool bHover, bool bPressed)
{
    Item item;
    item.bHover = bHover;
    item.bPressed = bPressed;
    return item;
}

TEST(HeaderCtrlPaint, BaseItemStates)
{
    CExtPaintManager pm;
    Prepare(pm);
    // Pressing swaps both pairs: the outer edge goes from light/dark to dark/light, the inner one
    // from face/shadow to shadow/face.
    const COLORREF light = pm.GetColor(20), dark = pm.GetColor(21), face = pm.GetColor(15), shadow = pm.GetColor(1009);
    // The clearing colour as the expected fill means that the item must not be filled at all.
    const COLORREF W = kBackground;
    CheckStates(pm,
                {
                    {"normal", Hover(false, false), W, light, dark, face, shadow},
                    {"hover", Hover(true, false), BrushColor(pm.m_brushLight), light, dark, face, shadow},
                    {"pressed", Hover(false, true), BrushColor(pm.m_brushDark), dark, light, shadow, face},
                    {"pressed and hovered", Hover(true, true), BrushColor(pm.m_brushDarker), dark, light, shadow, face},
                });
}

// The XP line's rules over a theme's colours and brushes.
std::vector<StateCase> XpCases(CExtPaintManager& pm)
{
    // The frame is one pixel wide, so the inner samples show the fill, and its dark side is colour
    // 16 where the base uses 21.
    const COLORREF light = pm.GetColor(20), shadow = pm.GetColor(16);
    const COLORREF W = kBackground, lighter = BrushColor(pm.m_brushLighter), darkFill = BrushColor(pm.m_brushDark),
                   darker = BrushColor(pm.m_brushDarker);
    return {
        {"normal", Hover(false, false), W, light, shadow, W, W},
        {"hover", Hover(true, false), lighter, light, shadow, lighter, lighter},
        // Pressed: a flat fill without a frame.
        {"pressed", Hover(false, true), darkFill, darkFill, darkFill, darkFill, darkFill},
        {"pressed and hovered", Hover(true, true), darker, darker, darker, darker, darker},
    };
}

TEST(HeaderCtrlPaint, XpItemStates)
{
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    CheckStates(xp, XpCases(xp));
    // The Office lines paint items as XP does.
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    luna.m_nSchemeBitsPerPixel = 32;
    Prepare(luna);
    CheckStates(luna, XpCases(luna));
    // In high contrast the base look returns.
    CProbe<CExtPaintManagerOffice2003> office2003;
    // Set before Prepare, so both the preparation and the painting run in high contrast.
    office2003.m_bHighContrast = true;
    Prepare(office2003);
    Surface surface(120, 44);
    PaintItem(office2003, surface.DC(), Hover(false, false));
    EXPECT_EQ(office2003.GetColor(21), surface.At(109, 33));
    // The inner corner settles which look was drawn: the XP look leaves the background here, the
    // base look draws its second edge.
    EXPECT_EQ(office2003.GetColor(1009), surface.At(108, 32));
}

TEST(HeaderCtrlPaint, ItemButtonHasItsOwnEdgeAndState)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(base);
    Prepare(xp);
    Item item;
    // Takes the item's last 20 columns at full height. The item's body then ends at column 89, and
    // the corner (109,33) belongs to the button.
    item.rcButton = RECT{90, 10, 110, 34};
    Surface surface(120, 44);
    // Base: the item's edge ends at the button, which is raised on its own.
    PaintItem(base, surface.DC(), item);
    // Column 89 is the last before the button; row 20 keeps clear of the corners.
    EXPECT_EQ(base.GetColor(21), surface.At(89, 20)) << "item's right edge";
    EXPECT_EQ(base.GetColor(20), surface.At(90, 20)) << "button's left edge";
    EXPECT_EQ(base.GetColor(21), surface.At(109, 20)) << "button's right edge";
    // Hovering the button fills only the button.
    item.bHover = item.bButtonHot = true;
    // The item's body is not filled, so anything left from the paint before would show through and
    // spoil the background check.
    surface.Clear();
    PaintItem(base, surface.DC(), item);
    EXPECT_EQ(kBackground, surface.At(50, 20));
    EXPECT_EQ(BrushColor(base.m_brushLight), surface.At(100, 20));
    EXPECT_EQ(base.GetColor(20), surface.At(90, 10)) << "raised";
    surface.Clear();
    PaintItem(xp, surface.DC(), item);
    EXPECT_EQ(kBackground, surface.At(50, 20));
    EXPECT_EQ(xp.GetColor(20), surface.At(10, 10)) << "the item's frame";
    EXPECT_EQ(BrushColor(xp.m_brushLighter), surface.At(100, 20));
    EXPECT_EQ(xp.GetColor(16), surface.At(109, 33)) << "the button's frame";
    // Pressing the button: a sunken button in the base, a flat fill in XP.
    item.bPressed = true;
    surface.Clear();
    PaintItem(base, surface.DC(), item);
    // The dark colour has moved to the button's top-left corner, where the light one was while it
    // was raised.
    EXPECT_EQ(base.GetColor(21), surface.At(90, 10));
    EXPECT_EQ(BrushColor(base.m_brushDarker), surface.At(100, 20));
    surface.Clear();
    PaintItem(xp, surface.DC(), item);
    // The corner pixel carries the fill, so there is no frame. It is the darker brush because
    // bHover is still set along with bPressed.
    EXPECT_EQ(BrushColor(xp.m_brushDarker), surface.At(109, 33));
}

// Compares whole images: an unsorted item plus an arrow drawn by the test must equal the sorted
// item. A sorted item that changed anything besides its arrow would fail as well.
TEST(HeaderCtrlPaint, SortArrowsOfEachLine)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(base);
    Prepare(xp);
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        bool bAscending;
        bool bPressed;
        bool bButtonHot;
        // Index into g_pGlyphTable. The base and the XP line use different glyphs for the same
        // direction.
        int nGlyph;
        int nColor; // the glyph colour of the XP line; -1 the base table
    };
    const Case cases[] = {
        {"base ascending", &base, true, false, false, 41, -1},
        {"base descending", &base, false, false, false, 42, -1},
        {"base pressed keeps its colours", &base, true, true, false, 41, -1},
        {"XP ascending", &xp, true, false, false, 2, 16},
        {"XP descending", &xp, false, false, false, 3, 16},
        {"XP pressed", &xp, false, true, false, 3, 20},
        {"XP button pressed", &xp, true, true, true, 2, 16},
    };
    Surface surface(120, 44), reference(120, 44);
    for (const Case& c : cases)
    {
        Item item;
        item.bAscending = c.bAscending;
        item.bPressed = c.bPressed;
        item.bButtonHot = c.bButtonHot;
        // The button starts at 96, just past the arrow's exclusive right edge of 95, so the two do
        // not overlap.
        if (c.bButtonHot)
            item.rcButton = RECT{96, 10, 110, 34};
        surface.Clear();
        reference.Clear();
        // Must run while bSorted is still false, or the reference would already hold the theme's
        // own arrow.
        PaintItem(*c.pPm, reference.DC(), item);
        // The base table. An XP row replaces slot 1 only: "XP pressed" puts colour 20 there, while
        // the other XP rows write the 16 that it already holds.
        COLORREF arrColors[4] = {COLORREF(-1), c.pPm->GetColor(16), c.pPm->GetColor(20), c.pPm->GetColor(21)};
        if (c.nColor >= 0)
            arrColors[1] = c.pPm->GetColor(c.nColor);
        c.pPm->PaintGlyphCentered(&reference.DC(), kSortArrow, *g_pGlyphTable[c.nGlyph], arrColors);
        item.bSorted = true;
        PaintItem(*c.pPm, surface.DC(), item);
        EXPECT_EQ(reference.Pixels(), surface.Pixels()) << c.pszName;
    }
}

TEST(HeaderCtrlPaint, TextColourAndMissingText)
{
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    Surface surface(120, 44);
    TextColorRecorder recorder(surface.Hdc());
    Item item;
    // The plain char literals need a build in which TCHAR is char. This one also has a letter
    // outside ASCII.
    item.pszText = "Preço";
    PaintItem(xp, surface.DC(), item);
    // Has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(xp.GetColor(1015), recorder.Colors().front());
    // Forgets the colours recorded so far, so the last check sees just the empty and the null
    // text, both covered at once.
    recorder.Reset();
    item.pszText = "";
    PaintItem(xp, surface.DC(), item);
    item.pszText = nullptr;
    PaintItem(xp, surface.DC(), item);
    EXPECT_TRUE(recorder.Colors().empty());
}

TEST(HeaderCtrlPaint, NativeItemsThroughTheVisualStyle)
{
    // Declared before the theme, so the scripted style is in place when the theme is built and
    // outlives it.
    scripted_visual_style::Script script;
    CExtPaintManagerNativeXP native;
    Prepare(native);
    CWnd header; // the header window's object (no window: the desktop's theme)
    Surface surface(120, 44);
    native.PaintHeaderCtrlBackground(surface.DC(), CRect(0, 0, 120, 24), &header);
    std::vector<scripted_visual_style::DrawnPart> parts = script.DrawnOf("HEADER");
    // Stops the test here because parts[0] is read next.
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(3, parts[0].nPart);
    EXPECT_EQ(1, parts[0].nState);

    // Each item: the right-hand part, then the item part in its state; the
    // button gets its own state.
    struct Case
    {
        const char* pszName;
        bool bHover;
        bool bPressed;
        bool bButtonHot;
        int nItemState;
        int nButtonState;
    };
    // With bButtonHot the item stays in state 1 and the button takes 2 or 3; otherwise the item
    // takes the state and the button stays in 1.
    const Case cases[] = {
        {"normal", false, false, false, 1, 1},      {"hovered", true, false, false, 2, 1},
        {"pressed", true, true, false, 3, 1},       {"button hovered", true, false, true, 1, 2},
        {"button pressed", true, true, true, 1, 3},
    };
    const CExtCmdIcon empty;
    for (const Case& c : cases)
    {
        // Drops the parts recorded so far, so the count of four belongs to this case alone.
        script.Reset();
        // Called directly and not through PaintItem, because here the header window is passed and
        // the text and arrow rectangles are empty.
        native.PaintHeaderCtrlItem(surface.DC(), kItem, kItem, kNoRect, kNoRect, kNoRect, RECT{90, 10, 110, 34},
                                   kNoRect, false, true, 0, 1, empty, empty, c.bHover, c.bPressed, c.bButtonHot,
                                   nullptr, &header, 0);
        parts = script.DrawnOf("HEADER");
        // Two parts for the item and two for its button, in that order, which is why the checks
        // look at indexes 1 and 3.
        ASSERT_EQ(4u, parts.size()) << c.pszName;
        EXPECT_EQ(CRect(10, 10, 90, 34), CRect(parts[1].rc)) << c.pszName << ": the item ends at its button";
        EXPECT_EQ(1, parts[1].nPart) << c.pszName;
        EXPECT_EQ(c.nItemState, parts[1].nState) << c.pszName;
        EXPECT_EQ(CRect(90, 10, 110, 34), CRect(parts[3].rc)) << c.pszName;
        EXPECT_EQ(c.nButtonState, parts[3].nState) << c.pszName;
    }

    // The sort arrow stays in the shadow colour while pressed.
    Surface reference(120, 44);
    Item item;
    item.bPressed = true;
    PaintItem(native, reference.DC(), item);
    // Glyph 2 is the ascending arrow, the default of Item. Slot 1 stays at colour 16 although the
    // plain XP theme changes to 20 when pressed.
    const COLORREF arrColors[2] = {COLORREF(-1), native.GetColor(16)};
    native.PaintGlyphCentered(&reference.DC(), kSortArrow, *g_pGlyphTable[2], arrColors);
    // The surface still holds the background and the items of the cases above; the reference is
    // new.
    surface.Clear();
    item.bSorted = true;
    PaintItem(native, surface.DC(), item);
    EXPECT_EQ(reference.Pixels(), surface.Pixels());
}

} // namespace
