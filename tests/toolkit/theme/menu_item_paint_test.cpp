// Menu items in the base, XP, Office 2003 and skinned Office 2007 forms:
// the record, the geometry of the icon, text and arrow columns, the colours
// of every state, rarely used runs, split sub-menu items, skinned item
// backgrounds and check marks, separators, expand rows, hosted fields and
// the check-mark size. Texts are checked through the colours the text
// drawing is asked for, or by the box their pixels stay in, never by the
// shapes of a font's glyphs.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "synthetic_skins.h"
#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace menu_item_paint_test {

namespace {

using namespace button_paint;
using Data = CExtPaintManager::MenuItemPaintData;

// A row of 160 x 22 with an icon area 24 pixels wide.
const RECT kRow = {0, 0, 160, 22};
// The icon area covers columns 0 to 23 of the row, so column 24 is the first one outside it. Many
// of the points checked below are the pair 23 and 24, or, right to left, 136 (160 - 24) and its
// neighbour 135. Changing this width means recomputing those points.
constexpr int kIconArea = 24;
// Icon pixels are recognised by an exact match with this colour, so it has to differ from the
// theme colours expected beside the icon.
constexpr COLORREF kIconColor = RGB(10, 200, 30);
constexpr COLORREF kOverride = RGB(1, 2, 3);

// An object of a class of a later subsystem, recognised by the themes by
// its run-time class name (and the names of its base classes).
class CNamedObject : public CObject
{
public:
    // Builds a run-time class chain inside the object: pszName derives directly from CObject, or
    // from pszBaseName when one is given. CRuntimeClass keeps the name pointers without copying
    // the strings, so the names must outlive the object; string literals do.
    explicit CNamedObject(const char* pszName, const char* pszBaseName = nullptr)
        : m_class{pszName, sizeof(CNamedObject), AFX_NOSCHEMA, nullptr, RUNTIME_CLASS(CObject), nullptr},
          m_baseClass{pszBaseName, sizeof(CNamedObject), AFX_NOSCHEMA, nullptr, RUNTIME_CLASS(CObject), nullptr}
    {
        // m_class starts out linked to CObject and is relinked here, giving name, base name,
        // CObject. Without a base name m_baseClass stays out of the chain, so its null name is not
        // met by a walk up the classes. The link points into this same object, which is sound
        // because CObject cannot be copied.
        if (pszBaseName != nullptr)
            m_class.m_pBaseClass = &m_baseClass;
    }
    // Each object hands out its own CRuntimeClass. MFC's IsKindOf compares class addresses, not
    // names, so it finds no real toolkit class here; a theme has to compare the name strings along
    // the chain. The const_cast is needed because the method is const while the inherited
    // signature returns a non-const pointer.
    CRuntimeClass* GetRuntimeClass() const override { return const_cast<CRuntimeClass*>(&m_class); }

private:
    CRuntimeClass m_class;
    CRuntimeClass m_baseClass;
};

// A popup menu that answers the menu queries without a window.
class CFakePopupMenu : public CNamedObject, public CExtPopupMenuThemeServices
{
public:
    // A menu with another name gets CExtPopupMenuWnd as its base, so it is still found to be a
    // popup menu by walking the names. With the default name the base is left out, or the class
    // would appear as its own base. The std::string comparison looks at the characters rather than
    // at the literals' addresses.
    explicit CFakePopupMenu(DWORD dwStyle = 0, bool bRtl = false, const char* pszName = "CExtPopupMenuWnd")
        : CNamedObject(pszName, std::string(pszName) == "CExtPopupMenuWnd" ? nullptr : "CExtPopupMenuWnd"),
          m_dwStyle(dwStyle), m_bRtl(bRtl)
    {}
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    // The chain is ribbon-styled through the menu's own 0x100000 bit or through an ancestor, which
    // m_bParentRibbon reports. A child with style 0 and that flag set answers true here while
    // GetPopupMenuStyle still returns 0, so the two queries can be told apart.
    bool IsRibbonStyleChain() override { return m_bParentRibbon || (m_dwStyle & 0x100000) != 0; }
    bool IsPopupRightToLeft() override { return m_bRtl; }
    void GetMenuClientRect(RECT& rc) override { rc = m_rcClient; }
    int GetMenuItemCount() override { return m_nItems; }
    // The index is ignored: whichever item is asked about, the answer is the one set for the last
    // item. GetMenuItemIconAreaWidth works the same way.
    bool IsMenuItemSeparator(int) override { return m_bLastIsSeparator; }
    int GetMenuItemIconAreaWidth(int) override { return m_nLastIconArea; }

    DWORD m_dwStyle;
    bool m_bRtl;
    bool m_bParentRibbon = false;
    RECT m_rcClient = {0, 0, 200, 100};
    // One item by default, so that there is a last item for the expand row to take its icon area
    // from.
    int m_nItems = 1;
    bool m_bLastIsSeparator = false;
    int m_nLastIconArea = kIconArea;
};

// Builds the neutral item the cases start from: enabled, which is the sixth of the nine flags, and
// nothing else switched on. The flags are positional, in the order sub-menu, highlighted, check,
// radio, indeterminate, enabled, rarely used, rarely used above, rarely used below. Both
// rectangles are the whole row, and the accelerator text and the icon are left empty.
Data MakeItem(CObject* pOwner = nullptr, LPCTSTR pszText = "")
{
    return Data(pOwner, kRow, kRow, kIconArea, pszText, "", nullptr, false, false, false, false, false, true, false,
                false, false, 0, nullptr);
}

// Reads a brush's colour back from GDI, for colours that a theme keeps as a brush and not under a
// number. The result means something for solid brushes only, since lbColor is not used for pattern
// brushes. The structure is cleared first, so a failed GetObject gives 0, which is black.
COLORREF BrushColor(CBrush& brush)
{
    LOGBRUSH lb = {};
    ::GetObject(brush.GetSafeHandle(), sizeof(lb), &lb);
    return lb.lbColor;
}

// Compares channel by channel, the limit included: with the default tolerance 200 matches 202 but
// not 203. It is meant for gradients and blended pixels, where rounding may shift a channel. The
// channel values are bytes promoted to int, so a negative difference is handled by std::abs.
bool Near(COLORREF a, COLORREF b, int nTolerance = 2)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// The union with the outer rectangle stays equal to the outer one exactly when nothing sticks out;
// an inner left of 142 against an outer left of 143 gives a union starting at 142 and fails.
// UnionRect ignores an empty rectangle, so an empty inner one counts as inside, and callers check
// for emptiness first.
bool Inside(const CRect& rcInner, const RECT& rcOuter)
{
    CRect rcUnion;
    rcUnion.UnionRect(&rcInner, &rcOuter);
    return rcUnion == CRect(rcOuter);
}

// One point of a painted item and the colour expected there.
struct PointCheck
{
    POINT pt;
    // A function instead of a fixed colour, so that the expected value is looked up in the manager
    // under test when the pixel is compared. The same table form then serves numbered colours,
    // brushes and computed colours.
    std::function<COLORREF(CExtPaintManager&)> color;
};

// Turns a colour number into a lookup for PointCheck. System indexes such as COLOR_HIGHLIGHT and
// the themes' own numbers go through the same GetColor. The number is captured by value because
// the lambda outlives this call.
std::function<COLORREF(CExtPaintManager&)> Id(int nColor)
{
    return [nColor](CExtPaintManager& pm) { return pm.GetColor(nColor); };
}

// The light fill is held by the manager as a brush, so it is read through BrushColor and not by a
// colour number.
const std::function<COLORREF(CExtPaintManager&)> kLight = [](CExtPaintManager& pm) {
    return BrushColor(pm.m_brushLight);
};

// One row of a CheckItems table: setUp changes a fresh item from MakeItem, so a case names just
// the fields in which it differs, and checks lists the points to compare after painting.
struct ItemCase
{
    const char* pszCase;
    std::function<void(Data&)> setUp;
    std::vector<PointCheck> checks;
};

// A 16 x 16 opaque icon of one colour.
CExtCmdIcon& TestIcon()
{
    // One icon shared by the tests and filled on first use. It is static because WithIcon stores
    // its address in the record, so the icon has to outlive each item that refers to it.
    static CExtCmdIcon icon;
    if (icon.IsEmpty())
        icon.m_bmpNormal.CreateFilled(kIconColor, CSize(16, 16));
    return icon;
}

void WithIcon(Data& data)
{
    data.m_pIcon = &TestIcon();
}

// Paints each case on a cleared surface and compares its points. The caller must have prepared pm.
// The surface is 10 pixels wider and 8 higher than the row, so the row's last column and line lie
// well inside it. Points are compared with EXPECT_EQ, so one wrong pixel does not hide the others,
// and the message gives the case and the position.
void CheckItems(CExtPaintManager& pm, CObject* pOwner, const std::vector<ItemCase>& cases)
{
    Surface surface(170, 30);
    for (const ItemCase& c : cases)
    {
        surface.Clear();
        // A new item for each case, so flags set by one setUp cannot leak into the next.
        Data data = MakeItem(pOwner);
        c.setUp(data);
        pm.PaintMenuItem(surface.DC(), data);
        for (const PointCheck& check : c.checks)
            EXPECT_EQ(check.color(pm), surface.At(check.pt.x, check.pt.y))
                << c.pszCase << " at (" << check.pt.x << ", " << check.pt.y << ")";
    }
}

const std::function<COLORREF(CExtPaintManager&)> kIcon = [](CExtPaintManager&) { return kIconColor; };

// ---------------------------------------------------------------------------
// The record

TEST(MenuItemPaintData, ConstructorsLeaveTheUnnamedFieldsNeutral)
{
    CPlainOwner owner;
    // Null texts and nine true flags: whatever the constructor takes must arrive in the record,
    // and null texts must read as empty strings. The fields it does not take, such as the split,
    // side check box and hosted control ones, must then be off although their neighbours are on.
    const Data full(&owner, kRow, kRow, 20, nullptr, nullptr, nullptr, true, true, true, true, true, true, true, true,
                    true, SC_CLOSE, nullptr);
    EXPECT_STREQ("", full.m_sText);
    EXPECT_STREQ("", full.m_sAccelText);
    EXPECT_STREQ("", full.m_sSubText);
    EXPECT_EQ(0, full.m_lParam);
    EXPECT_TRUE(full.m_bSubMenu && full.m_bHighlighted && full.m_bCheckMark && full.m_bRadioMark &&
                full.m_bIndeterminate && full.m_bEnabled && full.m_bRarelyUsed && full.m_bRarelyUsedAbove &&
                full.m_bRarelyUsedBelow);
    EXPECT_FALSE(full.m_bOwnerPaintsIconArea || full.m_bCustomizeList || full.m_bSplitSubMenu || full.m_bSideCheckBox ||
                 full.m_bSideChecked || full.m_bLargeItem || full.m_bSubMenuOpen);
    EXPECT_TRUE(::IsRectEmpty(&full.m_rcHostedControl));
    EXPECT_TRUE(full.m_sHostedControlText.IsEmpty());
    // COLORREF(-1) marks a colour that is not set. It cannot clash with a real one, because RGB
    // values use just the low 24 bits; black, which is 0, could not serve as the mark.
    EXPECT_EQ(COLORREF(-1), full.m_clrIconTint);
    EXPECT_EQ(COLORREF(-1), full.m_clrTextOverride);
    EXPECT_EQ(UINT(SC_CLOSE), full.m_nSysCmdId);

    // A default record is disabled, unlike the result of MakeItem, so code that fills one in by
    // hand has to set m_bEnabled itself.
    const Data empty;
    EXPECT_EQ(nullptr, empty.m_pOwner);
    EXPECT_STREQ("", empty.m_sText);
    EXPECT_FALSE(empty.m_bEnabled || empty.m_bHighlighted);
    EXPECT_EQ(COLORREF(-1), empty.m_clrTextOverride);
    // Only a popup menu that says so lays an item out right to left.
    CFakePopupMenu rtl(0, true);
    Data data = MakeItem(&rtl);
    EXPECT_TRUE(data.IsRightToLeft());
    // The direction is asked of the current owner, not stored when the record is built: replacing
    // the owner of the same record changes the answer. An owner whose class chain names no popup
    // menu counts as left to right.
    CNamedObject other("CExtBarButton");
    data.m_pOwner = &other;
    EXPECT_FALSE(data.IsRightToLeft());
}

TEST(MenuItemPaint, EmptyItemRectanglePaintsNothing)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    for (CExtPaintManager* pPM : std::vector<CExtPaintManager*>{&base, &xp, &office2003})
    {
        Prepare(*pPM);
        Surface surface(170, 30);
        Data data = MakeItem();
        // Zero width but a height of 10, so a test of the height alone would not catch it. The
        // flags set next ask for a mark, a selection and an arrow, each of which would leave
        // pixels if the painting went on.
        data.m_rcItem = CRect(10, 10, 10, 20);
        data.m_bCheckMark = data.m_bHighlighted = data.m_bSubMenu = true;
        pPM->PaintMenuItem(surface.DC(), data);
        pPM->PaintMenuItemIcon(surface.DC(), data);
        // Counts the whole surface and not just the item's rectangle, so a mark or arrow drawn
        // around the empty rectangle is noticed too.
        EXPECT_EQ(170 * 30, surface.Count(CRect(0, 0, 170, 30), kBackground))
            << pPM->GetRuntimeClass()->m_lpszClassName;
    }
}

// ---------------------------------------------------------------------------
// Base form

TEST(MenuItemPaint, BaseSelectionAndIconColumns)
{
    CExtPaintManager pm;
    Prepare(pm);
    // The points lie on both sides of each edge, so a shift of one pixel fails. The row colour is
    // 1000. Raised and sunken frames use the same two colours exchanged: 1006 at the top left and
    // 1009 at the bottom right for the highlighted icon, the other way round for a check mark.
    CheckItems(pm, nullptr,
               {
                   {"normal", [](Data&) {}, {{{0, 11}, Id(1000)}, {{80, 11}, Id(1000)}}},
                   // Without icon or mark the selection covers the icon area
                   // from x = 1.
                   {"highlighted, no icon",
                    [](Data& d) { d.m_bHighlighted = true; },
                    {{{0, 11}, Id(1000)}, {{1, 11}, Id(COLOR_HIGHLIGHT)}, {{159, 21}, Id(COLOR_HIGHLIGHT)}}},
                   // With one it starts one pixel after the icon area.
                   {"highlighted, icon",
                    [](Data& d) {
                        // The 16 x 16 icon is centred in 24 x 22, at ((24 - 16) / 2, (22 - 16) /
                        // 2) = (4, 3), and so covers 4..19 by 3..18. Grown by 2 it gives the box
                        // (2, 1, 22, 21), whose corner pixels are (2, 1) and (21, 20). The
                        // selection leaves column 24 free and starts at 25.
                        WithIcon(d);
                        d.m_bHighlighted = true;
                    },
                    {{{24, 11}, Id(1000)},
                     {{25, 11}, Id(COLOR_HIGHLIGHT)},
                     // The icon centred in the icon area and the item,
                     // framed raised (mark box = icon + 2).
                     {{4, 3}, kIcon},
                     {{19, 18}, kIcon},
                     {{3, 3}, Id(1000)},
                     {{2, 1}, Id(1006)},
                     {{21, 20}, Id(1009)}}},
                   {"checked, no icon",
                    [](Data& d) { d.m_bCheckMark = true; },
                    {{{2, 1}, Id(1009)}, {{21, 20}, Id(1006)}, {{3, 2}, kLight}, {{1, 1}, Id(1000)}}},
                   {"indeterminate check",
                    [](Data& d) { d.m_bCheckMark = d.m_bIndeterminate = true; },
                    {{{3, 2}, [](CExtPaintManager& p) { return BrushColor(p.m_brushLightestSys); }}}},
                   {"disabled, highlighted icon: no raised frame",
                    [](Data& d) {
                        // Being disabled removes the frame around the icon but not the selection:
                        // (2, 1) keeps the row's colour while (25, 11) is still highlighted.
                        WithIcon(d);
                        d.m_bHighlighted = true;
                        d.m_bEnabled = false;
                    },
                    {{{2, 1}, Id(1000)}, {{25, 11}, Id(COLOR_HIGHLIGHT)}}},
                   // The side check box: a sunken square of the item's height at
                   // its edge; the icon moves by (W/2 - 2) + (W/2 - cx)/2 = 8.
                   {"side check box, checked",
                    [](Data& d) {
                        // With an icon area of 24 the shift is (12 - 2) + (12 - 16) / 2 = 8, and
                        // column 8 is where the icon then begins, against 4 without the side box.
                        // The box runs from (1, 1) to (20, 20), so the icon is drawn over its
                        // right part, and the light fill shows in column 7.
                        WithIcon(d);
                        d.m_bSideCheckBox = d.m_bSideChecked = true;
                    },
                    {{{1, 1}, Id(1009)}, {{20, 20}, Id(1006)}, {{8, 3}, kIcon}, {{7, 3}, kLight}}},
                   {"side check box, unchecked: only the icon moves",
                    [](Data& d) {
                        // The icon's place depends on m_bSideCheckBox alone, while the sunken
                        // square also needs m_bSideChecked. Items of one menu therefore keep their
                        // icons aligned whether checked or not.
                        WithIcon(d);
                        d.m_bSideCheckBox = true;
                    },
                    {{{8, 3}, kIcon}, {{1, 1}, Id(1000)}, {{7, 3}, Id(1000)}}},
               });
}

TEST(MenuItemPaint, BaseRarelyUsedRunsDrawTheirEdgesOnce)
{
    CExtPaintManager pm;
    Prepare(pm);
    // Makes the set-up for a rarely used item with given neighbours. The top line is expected only
    // when the item above is not rarely used, and the bottom line only when the one below is not,
    // so a run of such rows looks like one sunken panel. The flags are captured by value because
    // the lambda is called after this one has returned.
    auto rarely = [](bool bAbove, bool bBelow) {
        return [bAbove, bBelow](Data& d) {
            d.m_bRarelyUsed = true;
            d.m_bRarelyUsedAbove = bAbove;
            d.m_bRarelyUsedBelow = bBelow;
        };
    };
    // In the highlighted case column 0 keeps the light fill, because the selection of an item
    // without an icon starts at x = 1 and is painted over the rarely used background.
    CheckItems(pm, nullptr,
               {
                   {"alone",
                    rarely(false, false),
                    {{{50, 0}, Id(COLOR_BTNSHADOW)}, {{50, 21}, Id(COLOR_BTNHIGHLIGHT)}, {{50, 11}, kLight}}},
                   {"first of a run", rarely(false, true), {{{50, 0}, Id(COLOR_BTNSHADOW)}, {{50, 21}, kLight}}},
                   {"inside a run", rarely(true, true), {{{50, 0}, kLight}, {{50, 21}, kLight}}},
                   {"last of a run", rarely(true, false), {{{50, 0}, kLight}, {{50, 21}, Id(COLOR_BTNHIGHLIGHT)}}},
                   {"highlighted",
                    [](Data& d) { d.m_bRarelyUsed = d.m_bHighlighted = true; },
                    {{{50, 11}, Id(COLOR_HIGHLIGHT)}, {{0, 11}, kLight}}},
               });
}

// The arrow box is the item deflated by 3, its last 16 pixels (141..157 here).
TEST(MenuItemPaint, BaseSplitSubMenuArrowPart)
{
    CExtPaintManager pm;
    Prepare(pm);
    // The deflated row is (3, 3, 157, 19) and its last 16 pixels start at 141. The etched
    // separator takes the columns 140 and 141, dark then light, on both sides of that edge.
    auto split = [](bool bHighlighted, bool bOpen) {
        return [bHighlighted, bOpen](Data& d) {
            d.m_bSubMenu = d.m_bSplitSubMenu = true;
            d.m_bHighlighted = bHighlighted;
            d.m_bSubMenuOpen = bOpen;
        };
    };
    CheckItems(pm, nullptr,
               {
                   // An etched separator before the arrow, over the text
                   // rectangle's height (3..18).
                   {"not highlighted",
                    split(false, false),
                    {{{140, 10}, Id(1009)}, {{141, 10}, Id(1006)}, {{140, 1}, Id(1000)}, {{141, 19}, Id(1000)}}},
                   // The arrow part keeps the menu colour.
                   {"highlighted",
                    split(true, false),
                    {{{140, 1}, Id(COLOR_HIGHLIGHT)}, {{141, 1}, Id(1000)}, {{159, 21}, Id(1000)}}},
                   {"highlighted and open", split(true, true), {{{141, 1}, Id(COLOR_HIGHLIGHT)}}},
               });
}

TEST(MenuItemPaint, CustomizeListArrowGlyphIsCentredInTheArrowBox)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    for (CExtPaintManager* pPM : std::vector<CExtPaintManager*>{&base, &xp})
    {
        Prepare(*pPM);
        Surface surface(170, 30);
        Data data = MakeItem();
        data.m_bSubMenu = data.m_bCustomizeList = true;
        // The glyph is looked for in colour 1018 although an override is set, so it must be
        // painted in the theme's text colour. The override applies to the texts, which are empty
        // here.
        data.m_clrTextOverride = RGB(0, 0, 1);
        pPM->PaintMenuItem(surface.DC(), data);
        // The 12 x 16 glyph centred in (141, 3, 157, 19).
        const CRect rcGlyph = surface.Bounds(pPM->GetColor(1018));
        EXPECT_FALSE(rcGlyph.IsRectEmpty()) << pPM->GetRuntimeClass()->m_lpszClassName;
        // The 12-pixel glyph in the 16-pixel box leaves 2 on each side, giving 143..155, and fills
        // the height. Containment is checked and not equality, because the shape need not touch
        // each edge of its cell.
        EXPECT_TRUE(Inside(rcGlyph, CRect(143, 3, 155, 19)))
            << pPM->GetRuntimeClass()->m_lpszClassName << " " << rcGlyph.left << "," << rcGlyph.top << ","
            << rcGlyph.right << "," << rcGlyph.bottom;
    }
}

TEST(MenuItemPaint, BaseRightToLeftMirrorsIconAndSelection)
{
    CExtPaintManager pm;
    Prepare(pm);
    CFakePopupMenu rtl(0, true);
    CheckItems(pm, &rtl,
               {
                   {"icon at the right",
                    [](Data& d) {
                        // The icon area is now 136..159 and the icon starts at 136 + 4 = 140. Here
                        // the selection runs right up to the icon area, with column 135 still
                        // highlighted, whereas left to right one free column stays between the
                        // two.
                        WithIcon(d);
                        d.m_bHighlighted = true;
                    },
                    {{{140, 3}, kIcon},
                     {{155, 18}, kIcon},
                     {{139, 3}, Id(1000)},
                     // The selection stops before the icon area.
                     {{135, 11}, Id(COLOR_HIGHLIGHT)},
                     {{136, 11}, Id(1000)}}},
               });
}

// Text colours are read when the text drawing is asked to draw or measure.
TEST(MenuItemPaint, TextColoursOfEveryState)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    Prepare(base);
    Prepare(xp);
    CFakePopupMenu rtl(0, true);
    // arrExpected lists colours that must have been used for text, arrAbsent colours that must
    // not. The first expected colour also serves as the reference for skipping absent ones, so the
    // list must not be empty. With exactly two entries their order is checked as well.
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        CObject* pOwner;
        std::function<void(Data&)> setUp;
        std::vector<int> arrExpected; // colour numbers, -2 the override
        std::vector<int> arrAbsent;
    };
    auto highlighted = [](Data& d) { d.m_bHighlighted = true; };
    auto disabled = [](Data& d) { d.m_bEnabled = false; };
    const Case cases[] = {
        {"base normal", &base, nullptr, [](Data&) {}, {1018}, {1019}},
        {"base highlighted", &base, nullptr, highlighted, {1019}, {1018}},
        {"base disabled", &base, nullptr, disabled, {1020}, {COLOR_BTNHIGHLIGHT}},
        // Right to left the disabled text is etched by hand: a light copy
        // offset by (1, 1), then the text.
        {"base disabled right to left", &base, &rtl, disabled, {COLOR_BTNHIGHLIGHT, 1020}, {}},
        {"base disabled right to left, override",
         &base,
         &rtl,
         [](Data& d) {
             d.m_bEnabled = false;
             d.m_clrTextOverride = kOverride;
         },
         {-2},
         {COLOR_BTNHIGHLIGHT}},
        {"XP normal", &xp, nullptr, [](Data&) {}, {1018}, {1019}},
        {"XP highlighted", &xp, nullptr, highlighted, {1019}, {1018}},
        {"XP disabled right to left: never etched", &xp, &rtl, disabled, {1020}, {COLOR_BTNHIGHLIGHT}},
        {"XP override", &xp, nullptr, [](Data& d) { d.m_clrTextOverride = kOverride; }, {-2}, {1018}},
    };
    Surface surface(170, 30);
    for (const Case& c : cases)
    {
        // The recorder must exist before the item is painted and listens on the same device
        // context the painting uses. Each case gets its own.
        TextColorRecorder recorder(surface.Hdc());
        Data data = MakeItem(c.pOwner, "Abrir");
        data.m_sAccelText = "Ctrl+A";
        c.setUp(data);
        c.pPM->PaintMenuItem(surface.DC(), data);
        const std::vector<COLORREF>& colors = recorder.Colors();
        // Translates the table's -2 into the override, which has no colour number; other values
        // are looked up in the manager of the current case, since the base and XP managers may
        // give different colours for the same number.
        auto colorOf = [&](int n) { return n == -2 ? kOverride : c.pPM->GetColor(n); };
        for (int n : c.arrExpected)
            EXPECT_NE(colors.end(), std::find(colors.begin(), colors.end(), colorOf(n))) << c.pszCase << ": " << n;
        for (int n : c.arrAbsent)
        {
            // Some system palettes give two numbers the same colour, for instance normal and
            // highlighted menu text. The absent colour would then be found although the painting
            // is right, so such a pair is skipped.
            if (colorOf(n) == colorOf(c.arrExpected.front()))
                continue;
            EXPECT_EQ(colors.end(), std::find(colors.begin(), colors.end(), colorOf(n))) << c.pszCase << ": " << n;
        }
        // The etched copy comes first.
        if (c.arrExpected.size() == 2)
        {
            // The text colour is searched from the light copy onwards, which makes the order part
            // of the check: a text drawn before its light copy would not be found. If the light
            // copy itself is missing, the second search starts at the end and fails too.
            const auto itLight = std::find(colors.begin(), colors.end(), colorOf(c.arrExpected[0]));
            const auto itText = std::find(itLight, colors.end(), colorOf(c.arrExpected[1]));
            EXPECT_NE(colors.end(), itText) << c.pszCase;
        }
    }
}

// Text and accelerator pixels stay in their columns: base from 31 (icon area
// + 1 + 6) to 138 (16 before the text rectangle's end), XP from 32 (icon
// area + 3 + 5) to 136 (5 + 16 before the end).
TEST(MenuItemPaint, TextAndAcceleratorColumns)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    Prepare(base);
    Prepare(xp);
    struct Case
    {
        CExtPaintManager* pPM;
        RECT rcColumn;
    };
    // Right and bottom are exclusive, as in any RECT. The vertical limits follow the text
    // rectangle: the base form takes 3 off the row at top and bottom, giving 3..19, and the XP
    // form takes 1, giving 1..21.
    for (const Case& c : {Case{&base, {31, 3, 138, 19}}, Case{&xp, {32, 1, 136, 21}}})
    {
        Surface surface(170, 30);
        Data data = MakeItem(nullptr, "Abrir");
        data.m_sAccelText = "Ctrl+A";
        // The sub-menu flag makes the item reserve its arrow column, so the accelerator has to end
        // before it. The override then marks the text pixels: the arrow is painted in another
        // colour and does not widen the bounds measured below.
        data.m_bSubMenu = true;
        data.m_clrTextOverride = kOverride;
        c.pPM->PaintMenuItem(surface.DC(), data);
        const CRect rcText = surface.Bounds(kOverride);
        SCOPED_TRACE(c.pPM->GetRuntimeClass()->m_lpszClassName);
        // Must stop the test here, because Inside accepts an empty rectangle and the column check
        // would pass with no text drawn at all.
        ASSERT_FALSE(rcText.IsRectEmpty());
        EXPECT_TRUE(Inside(rcText, c.rcColumn))
            << rcText.left << "," << rcText.top << "," << rcText.right << "," << rcText.bottom;
        // The accelerator ends near its column's end, far from the text.
        EXPECT_GT(rcText.right, c.rcColumn.right - 12);
    }
}

// ---------------------------------------------------------------------------
// XP and Office 2003 forms

TEST(MenuItemPaint, XpBandSelectionAndMarks)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    // Unlike the base form, XP paints the row as two fills that meet between columns 23 and 24:
    // the icon band in 1000, or 2006 when rarely used, and the rest in 2001. A selection covers
    // both. With the icon at (3, 3, 19, 19) the mark box is (1, 1, 21, 21), so its corner pixels
    // are (1, 1) and (20, 20); highlighting exchanges its frame 2004 for 2005 and its fill 1001
    // for 2003.
    CheckItems(
        pm, nullptr,
        {
            {"normal", [](Data&) {}, {{{23, 11}, Id(1000)}, {{24, 11}, Id(2001)}, {{0, 0}, Id(1000)}}},
            {"rarely used", [](Data& d) { d.m_bRarelyUsed = true; }, {{{23, 11}, Id(2006)}, {{24, 11}, Id(2001)}}},
            {"owner paints the icon area",
             [](Data& d) { d.m_bOwnerPaintsIconArea = true; },
             {{{23, 11}, [](CExtPaintManager&) { return kBackground; }}}},
            // The selection fills and frames the whole item.
            {"highlighted",
             [](Data& d) { d.m_bHighlighted = true; },
             {{{0, 0}, Id(2004)}, {{159, 21}, Id(2004)}, {{1, 1}, Id(1001)}, {{80, 11}, Id(1001)}}},
            // Marks: the box = the icon (one pixel further out than
            // the base's, at 3..19) + 2, framed in one colour.
            {"checked",
             [](Data& d) { d.m_bCheckMark = true; },
             {{{1, 1}, Id(2004)}, {{20, 20}, Id(2004)}, {{2, 2}, Id(1001)}, {{0, 0}, Id(1000)}}},
            {"checked, highlighted",
             [](Data& d) { d.m_bCheckMark = d.m_bHighlighted = true; },
             {{{1, 1}, Id(2005)}, {{2, 2}, Id(2003)}}},
            {"indeterminate",
             [](Data& d) { d.m_bCheckMark = d.m_bIndeterminate = true; },
             {{{2, 2},
               [](CExtPaintManager& p) { return CExtPaintManager::AdjustColorHLS(p.GetColor(1001), 0, 0.85, 0.5); }}}},
            {"radio with icon",
             [](Data& d) {
                 // The icon covers the inside of the mark box, and the mark stays visible as the
                 // fill and frame around it, at (2, 2) and (1, 1).
                 WithIcon(d);
                 d.m_bRadioMark = true;
             },
             // PaintIcon lays the icon (3, 3) out one pixel lifted.
             {{{4, 4}, kIcon}, {{19, 19}, kIcon}, {{2, 2}, Id(1001)}, {{1, 1}, Id(2004)}}},
            {"highlighted icon: framed in one colour",
             [](Data& d) {
                 WithIcon(d);
                 d.m_bHighlighted = true;
             },
             {{{1, 1}, Id(2005)}, {{20, 20}, Id(2005)}}},
            {"disabled highlighted icon: no frame",
             [](Data& d) {
                 // Pixel (1, 1) would be the frame's corner; showing the selection fill there
                 // proves that the disabled icon has none.
                 WithIcon(d);
                 d.m_bHighlighted = true;
                 d.m_bEnabled = false;
             },
             {{{1, 1}, Id(1001)}}},
        });
}

TEST(MenuItemPaint, XpRightToLeftMirrorsBandAndMarks)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    CFakePopupMenu rtl(0, true);
    // The left-to-right icon at 3..19 is mirrored to 160 - 19 = 141 up to 157, and the box around
    // it is (139, 1, 159, 21). In the split case the arrow box is 3..19, the open part fills
    // columns from 1, the divider stands at 19, and column 20 is the first with the plain
    // selection; column 0 still belongs to the item's frame.
    CheckItems(pm, &rtl,
               {
                   // The band is the row's last 24 pixels; the mark box the
                   // icon (141, 3, 157, 19) + 2.
                   {"checked",
                    [](Data& d) { d.m_bCheckMark = true; },
                    {{{137, 11}, Id(1000)},
                     {{135, 11}, Id(2001)},
                     {{139, 1}, Id(2004)},
                     {{158, 20}, Id(2004)},
                     {{140, 2}, Id(1001)}}},
                   {"checked, highlighted",
                    [](Data& d) { d.m_bCheckMark = d.m_bHighlighted = true; },
                    {{{139, 1}, Id(2005)}, {{140, 2}, Id(2003)}, {{137, 11}, Id(1001)}}},
                   // The split arrow part lies at the left: from the item's
                   // left + 1 to the box's inner edge + 1 (19 + 1).
                   {"split, open",
                    [](Data& d) { d.m_bSubMenu = d.m_bSplitSubMenu = d.m_bHighlighted = d.m_bSubMenuOpen = true; },
                    {{{1, 2}, Id(2003)}, {{19, 10}, Id(2004)}, {{20, 2}, Id(1001)}, {{0, 10}, Id(2004)}}},
               });
}

TEST(MenuItemPaint, XpSplitSubMenuArrowPart)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    auto split = [](bool bHighlighted, bool bOpen) {
        return [bHighlighted, bOpen](Data& d) {
            d.m_bSubMenu = d.m_bSplitSubMenu = true;
            d.m_bHighlighted = bHighlighted;
            d.m_bSubMenuOpen = bOpen;
        };
    };
    // The arrow box starts at 141, as in the base form, but XP draws a single line at 140 and not
    // an etched pair. Point (140, 1) next to (140, 2) checks where the line begins. In a
    // highlighted item the frame 2004 is kept at column 159 whether the arrow part is filled or
    // not.
    CheckItems(
        pm, nullptr,
        {
            // A one-pixel separator line at the box's inner edge,
            // over the text rectangle (1..21) shortened by 1.
            {"not highlighted",
             split(false, false),
             {{{140, 10}, Id(2002)}, {{141, 10}, Id(2001)}, {{140, 2}, Id(2002)}, {{140, 1}, Id(2001)}}},
            // A divider at 140; the open part (140..158, 1..20) filled.
            {"highlighted", split(true, false), {{{140, 10}, Id(2004)}, {{150, 2}, Id(1001)}, {{159, 10}, Id(2004)}}},
            {"highlighted and open",
             split(true, true),
             {{{140, 10}, Id(2004)}, {{150, 2}, Id(2003)}, {{158, 20}, Id(2003)}, {{159, 10}, Id(2004)}}},
        });
}

// Two vertical lines mark the end of the icon area: 5000 in its last column, 23, and 5001 in the
// first column after it, 24. The text background thus begins one column later than in the XP form.
TEST(MenuItemPaint, Studio2008GutterLines)
{
    CExtPaintManagerStudio2008 pm;
    Prepare(pm);
    Surface surface(170, 30);
    Data data = MakeItem();
    pm.PaintMenuItem(surface.DC(), data);
    EXPECT_EQ(pm.GetColor(5000), surface.At(23, 11));
    EXPECT_EQ(pm.GetColor(5001), surface.At(24, 11));
    EXPECT_EQ(pm.GetColor(2001), surface.At(25, 11));
}

// The selection images are drawn over the whole item; while they are empty
// the XP selection.
TEST(MenuItemPaint, StudioSelectionImages)
{
    CExtPaintManagerStudio2008 studio2008;
    CExtPaintManagerStudio2010 studio2010;
    Prepare(studio2008);
    Prepare(studio2010);
    // The images are emptied after Prepare, so that the first round sees none whatever the
    // preparation put there. A highlighted item must then show the XP fill 1001.
    for (CExtBitmapCache& bmp : studio2008.m_arrBmpStudio2008Glyph)
        bmp.Empty();
    studio2010.m_bmpMenuSelection.Empty();
    Surface surface(170, 30);
    Data data = MakeItem();
    data.m_bHighlighted = true;
    for (CExtPaintManager* pPM : std::vector<CExtPaintManager*>{&studio2008, &studio2010})
    {
        surface.Clear();
        pPM->PaintMenuItem(surface.DC(), data);
        EXPECT_EQ(pPM->GetColor(1001), surface.At(80, 11)) << pPM->GetRuntimeClass()->m_lpszClassName;
    }
    // The six images differ only in red, 0 to 50 in steps of 10, and share green 100 and blue 200,
    // so that a pixel of any of them can be recognised without knowing which one was chosen.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(studio2008.m_arrBmpStudio2008Glyph[i].CreateFilled(RGB(10 * i, 100, 200), CSize(7, 22)));
    ASSERT_TRUE(studio2010.m_bmpMenuSelection.CreateFilled(RGB(1, 2, 250), CSize(48, 34)));
    surface.Clear();
    studio2008.PaintMenuItem(surface.DC(), data);
    const COLORREF clr2008 = surface.At(80, 11);
    // Equal colours at both corners and in the middle show that the image covers the item edge to
    // edge, with no XP frame left around it.
    EXPECT_EQ(clr2008, surface.At(0, 0));
    EXPECT_EQ(clr2008, surface.At(159, 21));
    EXPECT_EQ(100, GetGValue(clr2008));
    // Green 100 and a red divisible by 10 mean the pixel came from one of the six images. Which
    // image is used for the selection is deliberately not fixed here.
    EXPECT_EQ(0, GetRValue(clr2008) % 10);
    surface.Clear();
    studio2010.PaintMenuItem(surface.DC(), data);
    EXPECT_EQ(RGB(1, 2, 250), surface.At(80, 11));
    EXPECT_EQ(RGB(1, 2, 250), surface.At(0, 0));
    // Not highlighted: no selection.
    data.m_bHighlighted = false;
    surface.Clear();
    studio2010.PaintMenuItem(surface.DC(), data);
    EXPECT_EQ(studio2010.GetColor(2001), surface.At(80, 11));
}

TEST(MenuItemPaint, Office2003IconAreaGradientAndFlatOnPalettes)
{
    CExtPaintManagerOffice2003 pm;
    Prepare(pm);
    Surface surface(170, 30);
    Data data = MakeItem();
    pm.PaintMenuItem(surface.DC(), data);
    // Start, middle and end colours of the normal triple across the band.
    EXPECT_TRUE(Near(pm.GetColor(3015), surface.At(0, 11)));
    // The tolerances grow because columns 12 and 23 lie near, not exactly on, the gradient's
    // middle and end: with 24 columns the last one may stop a step short of the end colour. Column
    // 0 is the start itself and is held to the default of 2.
    EXPECT_TRUE(Near(pm.GetColor(3016), surface.At(12, 11), 8));
    EXPECT_TRUE(Near(pm.GetColor(3017), surface.At(23, 11), 12));
    data.m_bRarelyUsed = true;
    pm.PaintMenuItem(surface.DC(), data);
    EXPECT_TRUE(Near(pm.GetColor(3018), surface.At(0, 11)));

    // The override is global and not part of the manager, so it is set back to 0 right after the
    // painting and before anything is compared; other tests would otherwise paint as on a palette
    // display. At 8 bits per pixel the band is expected in the flat colour 1000 at both ends.
    SetThemeScreenBitsPerPixelOverride(8);
    data.m_bRarelyUsed = false;
    surface.Clear();
    pm.PaintMenuItem(surface.DC(), data);
    SetThemeScreenBitsPerPixelOverride(0);
    EXPECT_EQ(pm.GetColor(1000), surface.At(0, 11));
    EXPECT_EQ(pm.GetColor(1000), surface.At(23, 11));
}

TEST(MenuItemPaint, HostedFieldFramesAndFills)
{
    CExtPaintManagerXP pm;
    Prepare(pm);
    Surface surface(170, 30);
    Data data = MakeItem();
    data.m_rcHostedControl = CRect(60, 5, 140, 17);
    // Calls the field painting on its own, without the item around it. The field (60, 5, 140, 17)
    // grows to (59, 3, 141, 19), so the frame's corner pixels are (59, 3) and (140, 18).
    pm.PaintMenuItemInPlaceWnd(surface.DC(), data);
    // The box = the field grown by 1 horizontally and 2 vertically.
    EXPECT_EQ(pm.GetColor(2011), surface.At(59, 3));
    EXPECT_EQ(pm.GetColor(2011), surface.At(140, 18));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), surface.At(100, 10));
    data.m_bEnabled = false;
    pm.PaintMenuItemInPlaceWnd(surface.DC(), data);
    // The state changes both the frame and the inside: a disabled field uses 2012 around the
    // button-face colour, where a normal one has 2011 around the window colour. A highlighted one
    // takes 2004, the frame colour of the XP selection.
    EXPECT_EQ(pm.GetColor(2012), surface.At(59, 3));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), surface.At(100, 10));
    data.m_bEnabled = data.m_bHighlighted = true;
    pm.PaintMenuItemInPlaceWnd(surface.DC(), data);
    EXPECT_EQ(pm.GetColor(2004), surface.At(59, 3));
}

// A drop-down field hosted in an item wears the theme's combo-box frame over
// its box, button included, in the base and the XP bodies alike.
template <class TTheme>
class CComboFrameRecorder : public TTheme
{
public:
    // Records what the menu code asks for and then lets the theme paint as usual, so the call
    // chain stays the real one. The record is copied before the call is passed on, because it
    // arrives as a non-const reference that the theme could change.
    void PaintComboFrame(CDC& dc, CExtPaintManager::ComboBoxPaintData& data) override
    {
        m_calls.push_back(data);
        TTheme::PaintComboFrame(dc, data);
    }
    std::vector<CExtPaintManager::ComboBoxPaintData> m_calls;
};

// Paints a hosted field with a drop-down in each state and checks the combo-box record passed to
// PaintComboFrame. The grow values tell how far the theme's box reaches beyond the field.
// bDisabledFramed tells whether a disabled field goes through the combo frame too; where it does
// not, no call at all is expected.
template <class TTheme>
void CheckHostedDropDownFields(int nGrowX, int nGrowTop, int nGrowBottom, bool bDisabledFramed)
{
    CComboFrameRecorder<TTheme> pm;
    Prepare(pm);
    Surface surface(170, 30);
    Data data = MakeItem();
    data.m_bSubMenu = true;
    data.m_rcHostedControl = CRect(60, 5, 120, 17);
    const int nButton = pm.GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam);
    // The field grows by nGrowX on both sides and the button is added at the right after that. For
    // the base form with (2, 2, 3) the box is (58, 3, 122 + nButton, 20), for XP with (1, 2, 2) it
    // is (59, 3, 121 + nButton, 19). The button width is asked of the theme, as it is not a fixed
    // number.
    const CRect rcBox(60 - nGrowX, 5 - nGrowTop, 120 + nGrowX + nButton, 17 + nGrowBottom);
    struct Case
    {
        bool bEnabled, bHighlighted, bOpen;
        bool bHover, bPushed;
    };
    // The first three values are the item's state, the last two what the combo frame must receive.
    // Hover follows the highlight, and pushed needs both highlight and an open sub-menu: open
    // without highlight, the fourth case, must look normal.
    const Case cases[] = {
        {true, false, false, false, false}, {true, true, false, true, false},    {true, true, true, true, true},
        {true, false, true, false, false},  {false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        pm.m_calls.clear();
        data.m_bEnabled = c.bEnabled;
        data.m_bHighlighted = c.bHighlighted;
        data.m_bSubMenuOpen = c.bOpen;
        pm.PaintMenuItemInPlaceWnd(surface.DC(), data);
        if (!c.bEnabled && !bDisabledFramed)
        {
            EXPECT_TRUE(pm.m_calls.empty()) << "a disabled base field draws its own frame";
            continue;
        }
        // Exactly one call, which also makes reading m_calls[0] valid. An assertion is needed,
        // since the next line would otherwise index an empty vector.
        ASSERT_EQ(1u, pm.m_calls.size()) << c.bEnabled << c.bHighlighted << c.bOpen;
        const CExtPaintManager::ComboBoxPaintData& combo = pm.m_calls[0];
        EXPECT_EQ(rcBox, CRect(combo.m_rcFrame));
        EXPECT_EQ(c.bHover, static_cast<bool>(combo.m_bHover));
        EXPECT_EQ(c.bPushed, static_cast<bool>(combo.m_bPushed));
        EXPECT_EQ(c.bEnabled, static_cast<bool>(combo.m_bEnabled));
        EXPECT_TRUE(combo.m_bNoOuterFrame);
        EXPECT_FALSE(combo.m_bButtonLeft);
    }
}

TEST(MenuItemPaint, HostedDropDownFieldsWearTheComboFrame)
{
    CheckHostedDropDownFields<CExtPaintManager>(2, 2, 3, false);
    CheckHostedDropDownFields<CExtPaintManagerXP>(1, 2, 2, true);
}

// ---------------------------------------------------------------------------
// Separators, expand rows, scroll buttons, check-mark size

TEST(MenuSeparatorPaint, BaseAndXpLines)
{
    const RECT rcRow = {0, 0, 160, 9};
    CExtPaintManager base;
    Prepare(base);
    Surface surface(170, 30);
    base.PaintMenuSeparator(surface.DC(), rcRow, kIconArea, false, false, nullptr);
    // A 2-pixel etched line at (9 - 2) / 2 = 3, inset by half a small icon.
    const int nInset = ::GetSystemMetrics(SM_CXSMICON) / 2;
    EXPECT_EQ(base.GetColor(1009), surface.At(nInset, 3));
    EXPECT_EQ(base.GetColor(1006), surface.At(nInset + 10, 4));
    EXPECT_EQ(base.GetColor(1000), surface.At(nInset - 1, 3));
    EXPECT_EQ(base.GetColor(1000), surface.At(50, 2));
    base.PaintMenuSeparator(surface.DC(), rcRow, kIconArea, true, false, nullptr);
    // Painted over the previous separator without clearing, so the row has to repaint its own
    // background: in the icon area the old line must be gone, and beyond it the light brush shows.
    EXPECT_EQ(base.GetColor(1000), surface.At(nInset + 10, 3));
    EXPECT_EQ(BrushColor(base.m_brushLight), surface.At(50, 2));

    CExtPaintManagerXP xp;
    Prepare(xp);
    surface.Clear();
    xp.PaintMenuSeparator(surface.DC(), rcRow, kIconArea, false, false, nullptr);
    // One pixel high at top + height / 2 - 1 = 3, from 3 after the icon area.
    EXPECT_EQ(xp.GetColor(1000), surface.At(23, 3));
    EXPECT_EQ(xp.GetColor(2001), surface.At(26, 3));
    EXPECT_EQ(xp.GetColor(2002), surface.At(27, 3));
    EXPECT_EQ(xp.GetColor(2002), surface.At(159, 3));
    EXPECT_EQ(xp.GetColor(2001), surface.At(50, 4));
    EXPECT_EQ(xp.GetColor(2001), surface.At(50, 2));
    // A ribbon gallery drop-down: the line spans its client width less 1.
    CFakePopupMenu gallery(0, false, "CExtRibbonGalleryPopupMenuWnd");
    // The client area is 120 wide and the row 160, so the end at 118 shows that the width comes
    // from the menu and not from the row. The start at column 1 likewise ignores the 24-pixel icon
    // area. The menu is recognised by its class name.
    gallery.m_rcClient = CRect(0, 0, 120, 50);
    surface.Clear();
    xp.PaintMenuSeparator(surface.DC(), rcRow, kIconArea, false, false, &gallery);
    EXPECT_EQ(xp.GetColor(2002), surface.At(1, 3));
    EXPECT_EQ(xp.GetColor(2002), surface.At(118, 3));
    EXPECT_NE(xp.GetColor(2002), surface.At(119, 3));
}

// The same call looks different by theme and by the owner's class name: Office 2003 and its
// followers etch a line for tool bars and status bars, each with its own inset, and use the XP
// line for other owners. Each case checks the line's pixels and the neighbours where it must have
// stopped.
TEST(MenuSeparatorPaint, BarSeparatorsPerThemeAndOwner)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerOffice2007_R2_LunaBlue office2007;
    CExtPaintManagerStudio2005 studio;
    for (CExtPaintManager* pPM : std::vector<CExtPaintManager*>{&base, &xp, &office2003, &office2007, &studio})
        Prepare(*pPM);
    // The painting sees just these class names; the objects have no window and answer no queries.
    CNamedObject toolBar("CExtToolControlBar"), statusBar("CExtStatusControlBar"), plain("CExtButton");
    const RECT rcVert = {0, 0, 8, 22};
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        CObject* pOwner;
        std::vector<std::pair<POINT, int>> checks;
    };
    const Case cases[] = {
        // 2 pixels around the centre (3..4), one shorter at the bottom.
        {"base", &base, &plain, {{{3, 0}, 1009}, {{4, 10}, 1006}, {{4, 20}, 1006}, {{3, 21}, 1000}, {{5, 10}, 1000}}},
        // One pixel at 3, one shorter at both ends.
        {"XP", &xp, &toolBar, {{{3, 1}, 2002}, {{3, 20}, 2002}, {{3, 0}, 1000}, {{4, 10}, 1000}}},
        {"Office 2003, tool bar: etched, 2 off each end",
         &office2003,
         &toolBar,
         {{{3, 2}, 3011}, {{4, 10}, 3010}, {{3, 1}, 1000}, {{4, 20}, 1000}}},
        {"Office 2003, status bar: full length", &office2003, &statusBar, {{{3, 0}, 3011}, {{4, 21}, 3010}}},
        {"Office 2003, other owner: XP", &office2003, &plain, {{{3, 1}, 2002}}},
        {"Office 2007, tool bar: 1 off each end", &office2007, &toolBar, {{{3, 1}, 3011}, {{3, 0}, 1000}}},
        {"Studio, tool bar: one line at the centre, full length",
         &studio,
         &toolBar,
         {{{4, 0}, 2002}, {{4, 21}, 2002}, {{3, 10}, 1000}, {{5, 10}, 1000}}},
        {"Studio, status bar: Office 2003", &studio, &statusBar, {{{3, 0}, 3011}}},
    };
    for (const Case& c : cases)
    {
        Surface surface(20, 30);
        c.pPM->PaintSeparator(surface.DC(), rcVert, true, false, c.pOwner);
        for (const auto& check : c.checks)
            EXPECT_EQ(c.pPM->GetColor(check.second), surface.At(check.first.x, check.first.y))
                << c.pszCase << " at (" << check.first.x << ", " << check.first.y << ")";
    }
    // Horizontal: Office 2003 loses 3 pixels at the left and right.
    Surface surface(30, 20);
    // The last flag before the owner leaves the background alone, so the pixels beside the line
    // keep the surface's own colour and not 1000. Of 30 columns the line covers 3..26, and the
    // 2-pixel etching lies in (8 - 2) / 2 = 3 and 4.
    office2003.PaintSeparator(surface.DC(), CRect(0, 0, 30, 8), false, true, &toolBar);
    EXPECT_EQ(kBackground, surface.At(2, 3));
    EXPECT_EQ(office2003.GetColor(3011), surface.At(3, 3));
    EXPECT_EQ(office2003.GetColor(3010), surface.At(26, 4));
    EXPECT_EQ(kBackground, surface.At(27, 4));
}

TEST(MenuExpandButtonPaint, BaseXpAndOffice2003Rows)
{
    // The odd width of 61 is intended: it is what shows that Office 2003 rounds the row down to
    // 60.
    const RECT rcRow = {0, 0, 61, 20};
    CExtPaintManager base;
    Prepare(base);
    Surface surface(70, 30);
    base.PaintMenuExpandButton(surface.DC(), rcRow, true, false, nullptr);
    EXPECT_EQ(base.GetColor(1006), surface.At(1, 0));
    EXPECT_EQ(base.GetColor(1009), surface.At(59, 19));
    EXPECT_EQ(BrushColor(base.m_brushLight), surface.At(5, 5));
    // The 5 x 8 double chevron centred in the inner rectangle (1..60).
    const CRect rcChevron = surface.Bounds(base.GetColor(1018));
    // Centring gives 1 + (59 - 5) / 2 = 28 and (20 - 8) / 2 = 6. Bounds must match exactly, so the
    // chevron has to touch all four edges of its 5 x 8 cell.
    EXPECT_EQ(CRect(28, 6, 33, 14), rcChevron);

    CExtPaintManagerXP xp;
    Prepare(xp);
    CFakePopupMenu menu;
    // A width other than kIconArea, so that the change of colour between columns 9 and 10 can only
    // come from asking the menu.
    menu.m_nLastIconArea = 10;
    surface.Clear();
    xp.PaintMenuExpandButton(surface.DC(), rcRow, false, false, &menu);
    // Not highlighted: an empty item with the last item's icon area.
    EXPECT_EQ(xp.GetColor(1000), surface.At(9, 10));
    EXPECT_EQ(xp.GetColor(2001), surface.At(10, 10));
    menu.m_bLastIsSeparator = true;
    xp.PaintMenuExpandButton(surface.DC(), rcRow, false, false, &menu);
    // A separator has no icon area to copy, so the band disappears and column 5 already shows the
    // text background.
    EXPECT_EQ(xp.GetColor(2001), surface.At(5, 10));

    CExtPaintManagerOffice2003 office2003;
    Prepare(office2003);
    surface.Clear();
    office2003.PaintMenuExpandButton(surface.DC(), rcRow, false, false, nullptr);
    // The row becomes 60 wide; the 16 x 16 ball centred in 1..59: its
    // pixel (13, 12) has intensity 0 (colour 3038), (8, 0) 198.
    const int x0 = 1 + (58 - 16) / 2, y0 = (20 - 16) / 2;
    const COLORREF c1 = office2003.GetColor(3037), c2 = office2003.GetColor(3038);
    // Mixes one channel of the two ball colours by intensity: 255 gives a1 and 0 gives a2. With a1
    // = 255, a2 = 0 and an intensity of 198 the result is 0 + 255 * 198 / 255 = 198. The
    // comparison is exact, so the order of the integer operations matters.
    auto channel = [](int a1, int a2, int a) { return a2 - (a2 - a1) * a / 255; };
    EXPECT_EQ(c2, surface.At(x0 + 13, y0 + 12));
    EXPECT_EQ(RGB(channel(GetRValue(c1), GetRValue(c2), 198), channel(GetGValue(c1), GetGValue(c2), 198),
                  channel(GetBValue(c1), GetBValue(c2), 198)),
              surface.At(x0 + 8, y0));
    // A transparent corner keeps the row's colour; the odd last column is
    // left unpainted.
    EXPECT_NE(c2, surface.At(x0, y0));
    EXPECT_EQ(kBackground, surface.At(60, 10));
}

TEST(MenuItemPaint, CheckMarkSizes)
{
    CExtPaintManager base;
    CExtPaintManagerOffice2003 office2003;
    const int nSystem = ::GetSystemMetrics(SM_CYMENUCHECK);
    EXPECT_EQ(nSystem, base.GetMenuCheckMarkSize());
    // Office 2003 never goes below 18: a system size of 15 becomes 18, while 19 or 21 is kept.
    EXPECT_EQ(nSystem < 19 ? 18 : nSystem, office2003.GetMenuCheckMarkSize());
}

// ---------------------------------------------------------------------------
// Skinned Office 2007 form

using CProbeLunaBlue = CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>;

// Gives each test a manager whose skin images are replaced by synthetic ones, in which each cell
// has its own colour. A painted pixel can therefore be read back as the image's name and cell,
// such as "m_bmpMenuItemSmall#1", and gives an empty string when it comes from no skin. GoogleTest
// builds a new fixture per test, so switches set on m_pm need not be undone.
class SkinnedMenuItem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prepare(m_pm);
        synthetic_skins::Install(m_pm);
    }
    // Clears, paints and names one pixel. The item is passed by value, so a temporary from
    // MakeItem will do. The painting stays on m_surface afterwards, and a test may go on to
    // measure it.
    std::string Paint(Data data, POINT pt)
    {
        m_surface.Clear();
        m_pm.PaintMenuItem(m_surface.DC(), data);
        return synthetic_skins::Describe(m_surface.At(pt.x, pt.y));
    }

    CProbeLunaBlue m_pm;
    // The 0x100000 style bit is what makes this menu ribbon-styled; m_plainMenu differs from it in
    // nothing else.
    CFakePopupMenu m_ribbonMenu{0x100000};
    CFakePopupMenu m_plainMenu{0};
    Surface m_surface{170, 50};
};

TEST_F(SkinnedMenuItem, PartsOfEveryState)
{
    struct Case
    {
        const char* pszCase;
        std::function<void(Data&)> setUp;
        const char* pszMain;
        const char* pszArrow;
    };
    // A skinned item consists of two images, the main part and an arrow piece in the last 16
    // columns, 144..159. Cell 0 is normal and 1 highlighted, even when the item is disabled. In a
    // highlighted split item one half has cell 1 and the other cell 2: the main part leads while
    // the sub-menu is closed, the arrow piece once it is open.
    const Case cases[] = {
        {"normal", [](Data&) {}, "m_bmpMenuItemSmall#0", "m_bmpMenuItemSmallArrow#0"},
        {"highlighted", [](Data& d) { d.m_bHighlighted = true; }, "m_bmpMenuItemSmall#1", "m_bmpMenuItemSmallArrow#1"},
        {"disabled highlighted", [](Data& d) { d.m_bHighlighted = true, d.m_bEnabled = false; }, "m_bmpMenuItemSmall#1",
         "m_bmpMenuItemSmallArrow#1"},
        {"split, closed", [](Data& d) { d.m_bHighlighted = d.m_bSplitSubMenu = d.m_bSubMenu = true; },
         "m_bmpMenuItemSmall#1", "m_bmpMenuItemSmallArrow#2"},
        {"split, open", [](Data& d) { d.m_bHighlighted = d.m_bSplitSubMenu = d.m_bSubMenu = d.m_bSubMenuOpen = true; },
         "m_bmpMenuItemSmall#2", "m_bmpMenuItemSmallArrow#1"},
        {"large", [](Data& d) { d.m_bLargeItem = d.m_bHighlighted = true; }, "m_bmpMenuItemLarge#1",
         "m_bmpMenuItemLargeArrow#1"},
    };
    for (const Case& c : cases)
    {
        Data data = MakeItem(&m_ribbonMenu);
        c.setUp(data);
        EXPECT_EQ(c.pszMain, Paint(data, POINT{40, 11})) << c.pszCase;
        EXPECT_EQ(c.pszMain, Paint(data, POINT{143, 2})) << c.pszCase << ": main part ends 16 before the edge";
        EXPECT_EQ(c.pszArrow, Paint(data, POINT{144, 2})) << c.pszCase;
        EXPECT_EQ(c.pszArrow, Paint(data, POINT{159, 21})) << c.pszCase;
    }
}

TEST_F(SkinnedMenuItem, SubMenuArrowGlyphSitsInTheArrowPiece)
{
    Data data = MakeItem(&m_ribbonMenu);
    data.m_bSubMenu = true;
    m_pm.PaintMenuItem(m_surface.DC(), data);
    const COLORREF clrArrow = synthetic_skins::CellColor("m_bmpMenuSubArrow", 0);
    // 4 x 7 centred in (144, 0, 160, 22).
    EXPECT_EQ(CRect(150, 7, 154, 14), m_surface.Bounds(clrArrow));

    // Right to left: the left piece, 16 wide, is the main skin and carries
    // the arrow.
    CFakePopupMenu rtl(0x100000, true);
    data.m_pOwner = &rtl;
    EXPECT_EQ("m_bmpMenuItemSmall#0", Paint(data, POINT{1, 2}));
    EXPECT_EQ("m_bmpMenuItemSmallArrow#0", Paint(data, POINT{16, 2}));
    // Measures what the last Paint call left on the surface. The glyph is centred in the left 16
    // columns: (16 - 4) / 2 = 6, and (22 - 7) / 2 = 7 as before.
    EXPECT_EQ(CRect(6, 7, 10, 14), m_surface.Bounds(clrArrow));
}

// An ordinary menu in the skinned theme is painted without item images: the selection is the XP
// frame and fill, the icon band starts with the Office 2003 gradient colour, and two fixed greys
// at columns 23 and 24 form the gutter, with the text background beyond them.
TEST_F(SkinnedMenuItem, OrdinaryMenusKeepTheXpBodyWithGutterLines)
{
    Data data = MakeItem(&m_plainMenu);
    data.m_bHighlighted = true;
    m_surface.Clear();
    m_pm.PaintMenuItem(m_surface.DC(), data);
    EXPECT_EQ(m_pm.GetColor(2004), m_surface.At(40, 0));
    EXPECT_EQ(m_pm.GetColor(1001), m_surface.At(40, 11));
    data.m_bHighlighted = false;
    m_surface.Clear();
    m_pm.PaintMenuItem(m_surface.DC(), data);
    EXPECT_EQ(RGB(197, 197, 197), m_surface.At(23, 11));
    EXPECT_EQ(RGB(245, 245, 245), m_surface.At(24, 11));
    EXPECT_EQ(m_pm.GetColor(2001), m_surface.At(40, 11));
    EXPECT_TRUE(Near(m_pm.GetColor(3015), m_surface.At(0, 11)));
    // The owner paints the icon area: no gutter lines.
    data.m_bOwnerPaintsIconArea = true;
    m_surface.Clear();
    m_pm.PaintMenuItem(m_surface.DC(), data);
    EXPECT_EQ(kBackground, m_surface.At(23, 11));

    // Office 2010 menu style: every menu is skinned; high contrast: none.
    m_pm.m_bOffice2010MenuStyle = true;
    EXPECT_EQ("m_bmpMenuItemSmall#0", Paint(MakeItem(&m_plainMenu), POINT{40, 11}));
    // High contrast wins over both reasons for a skin: the Office 2010 switch is still on and the
    // menu is ribbon-styled, yet no skin pixel is found.
    m_pm.m_bHighContrast = true;
    EXPECT_EQ("", Paint(MakeItem(&m_ribbonMenu), POINT{40, 11}));
}

TEST_F(SkinnedMenuItem, SkinnedMarksAndBoxes)
{
    // The mark box = the icon (3, 3, 19, 19) + 2.
    Data data = MakeItem(&m_ribbonMenu);
    data.m_bCheckMark = true;
    EXPECT_EQ("m_bmpMenuCheckBkgnd#0", Paint(data, POINT{4, 4}));
    // For the check background the second cell is the disabled form, unlike the item skin, where
    // the cells tell the highlight.
    data.m_bEnabled = false;
    EXPECT_EQ("m_bmpMenuCheckBkgnd#1", Paint(data, POINT{4, 4}));
    // The side check box takes the mark image and nothing over it.
    data = MakeItem(&m_ribbonMenu);
    data.m_bSideCheckBox = data.m_bSideChecked = true;
    EXPECT_EQ("m_bmpMenuCheckMark#0", Paint(data, POINT{3, 3}));
    EXPECT_EQ("m_bmpMenuCheckMark#0", Paint(data, POINT{1, 1}));
    // Outside ribbon-style menus the XP box.
    data = MakeItem(&m_plainMenu);
    data.m_bCheckMark = true;
    // An empty description means that the pixel has no skin colour, so the box was not taken from
    // the images.
    EXPECT_EQ("", Paint(data, POINT{4, 4}));

    // Indeterminate: the box at opacity 64 over the item's skin.
    data = MakeItem(&m_ribbonMenu);
    data.m_bCheckMark = data.m_bIndeterminate = true;
    m_surface.Clear();
    m_pm.PaintMenuItem(m_surface.DC(), data);
    const COLORREF clrBox = synthetic_skins::CellColor("m_bmpMenuCheckBkgnd", 0);
    const COLORREF clrUnder = synthetic_skins::CellColor("m_bmpMenuItemSmall", 0);
    // Weights the box by 64 and the item beneath by 191 out of 255: a channel of 255 over 0 gives
    // 64, and 0 over 255 gives 191. The result is compared through Near, since the real blending
    // may round differently.
    auto blend = [](int s, int d) { return (s * 64 + d * (255 - 64)) / 255; };
    const COLORREF clrExpected =
        RGB(blend(GetRValue(clrBox), GetRValue(clrUnder)), blend(GetGValue(clrBox), GetGValue(clrUnder)),
            blend(GetBValue(clrBox), GetBValue(clrUnder)));
    EXPECT_TRUE(Near(clrExpected, m_surface.At(4, 4))) << std::hex << m_surface.At(4, 4) << " " << clrExpected;
}

TEST_F(SkinnedMenuItem, RibbonChainTextColour)
{
    struct Case
    {
        const char* pszCase;
        CFakePopupMenu* pMenu;
        bool bEnabled;
        COLORREF clrOverride;
        COLORREF clrExpected;
    };
    // Style 0 with a ribbon-styled ancestor: the ribbon text colour must be chosen through the
    // whole chain and not from the menu's own style bit.
    CFakePopupMenu child(0);
    child.m_bParentRibbon = true;
    const COLORREF clrRibbon = RGB(20, 20, 90);
    const Case cases[] = {
        {"ribbon-style menu", &m_ribbonMenu, true, COLORREF(-1), clrRibbon},
        {"child of a ribbon-style menu", &child, true, COLORREF(-1), clrRibbon},
        {"ordinary menu", &m_plainMenu, true, COLORREF(-1), m_pm.GetColor(1018)},
        {"disabled", &m_ribbonMenu, false, COLORREF(-1), m_pm.GetColor(1020)},
        {"caller's override", &m_ribbonMenu, true, kOverride, kOverride},
    };
    for (const Case& c : cases)
    {
        TextColorRecorder recorder(m_surface.Hdc());
        Data data = MakeItem(c.pMenu, "Abrir");
        data.m_bEnabled = c.bEnabled;
        data.m_clrTextOverride = c.clrOverride;
        m_pm.PaintMenuItem(m_surface.DC(), data);
        // Without this the loop below would pass when no text was drawn. Each recorded colour has
        // to match, so one stray text in the ordinary menu colour fails the case.
        ASSERT_FALSE(recorder.Colors().empty()) << c.pszCase;
        for (COLORREF clr : recorder.Colors())
            EXPECT_EQ(c.clrExpected, clr) << c.pszCase;
    }
}

TEST_F(SkinnedMenuItem, ScrollButtonsOverTheSelectionSkin)
{
    // Never hovered, always transparent: a normal button leaves the
    // background; a pushed one with no selection skin is framed.
    const RECT rc = {0, 0, 60, 14};
    m_surface.Clear();
    m_pm.PaintMenuScrollButton(m_surface.DC(), false, false, true, rc, &m_plainMenu);
    EXPECT_EQ(kBackground, m_surface.At(30, 1));
    // The corner shows that no frame was drawn either, while the point before it shows the missing
    // fill.
    EXPECT_EQ(kBackground, m_surface.At(0, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// Native form

namespace {

using fake_visual_style::Scope;

// A part the native form is expected to draw through the visual styles.
struct ExpectedPart
{
    int nPart;
    int nState;
    CRect rc;
};

} // namespace

// With visual styles switched off the native theme must give the same picture as the base theme,
// pixel by pixel, for an item with selection, mark, arrow and text. The separators are then
// painted over the same two surfaces, which were equal before, so a new difference can only come
// from the separator.
TEST(NativeMenuItemPaint, WithoutVisualStylesTheBaseBodyPaints)
{
    CExtPaintManager base;
    CExtPaintManagerNativeXP native;
    Prepare(base);
    Prepare(native);
    Scope style(false);
    Surface surfaceBase(170, 30), surfaceNative(170, 30);
    Data data = MakeItem(nullptr, "Abrir");
    data.m_bHighlighted = data.m_bCheckMark = data.m_bSubMenu = true;
    base.PaintMenuItem(surfaceBase.DC(), data);
    native.PaintMenuItem(surfaceNative.DC(), data);
    EXPECT_TRUE(surfaceBase.Pixels() == surfaceNative.Pixels());
    base.PaintMenuSeparator(surfaceBase.DC(), kRow, kIconArea, false, false, nullptr);
    native.PaintMenuSeparator(surfaceNative.DC(), kRow, kIconArea, false, false, nullptr);
    EXPECT_TRUE(surfaceBase.Pixels() == surfaceNative.Pixels());
}

// Checks the requests made to the visual style and not pixels: part, state and rectangle, in the
// order drawn. The gutter comes first, then the item with state 1 normal, 2 hot or 3 disabled,
// then the arrow.
TEST(NativeMenuItemPaint, ThemedPartsOfAnItem)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    Scope style(true);
    Surface surface(170, 30);
    struct Case
    {
        const char* pszCase;
        std::function<void(Data&)> setUp;
        std::vector<ExpectedPart> parts;
    };
    const Case cases[] = {
        // The gutter over the icon area, the item narrowed by 1 all round.
        {"normal", [](Data&) {}, {{13, 1, {0, 0, 24, 22}}, {14, 1, {1, 1, 159, 21}}}},
        {"hot", [](Data& d) { d.m_bHighlighted = true; }, {{13, 1, {0, 0, 24, 22}}, {14, 2, {1, 1, 159, 21}}}},
        {"disabled", [](Data& d) { d.m_bEnabled = false; }, {{13, 1, {0, 0, 24, 22}}, {14, 3, {1, 1, 159, 21}}}},
        // The sub-menu arrow in the 14-pixel box; a hot split item's
        // highlight stops 16 pixels before it.
        {"split, hot",
         [](Data& d) { d.m_bSubMenu = d.m_bSplitSubMenu = d.m_bHighlighted = true; },
         {{13, 1, {0, 0, 24, 22}}, {14, 2, {1, 1, 143, 21}}, {16, 1, {143, 3, 157, 19}}}},
        {"hosted control: full height",
         [](Data& d) { d.m_rcHostedControl = CRect(60, 4, 120, 18); },
         {{13, 1, {0, 0, 24, 22}}, {14, 1, {1, 0, 159, 22}}}},
    };
    for (const Case& c : cases)
    {
        // The list of drawn parts is shared and grows with each painting, so it is emptied before
        // each case.
        Scope::Drawn().clear();
        Data data = MakeItem();
        c.setUp(data);
        pm.PaintMenuItem(surface.DC(), data);
        // The count is asserted first because the loop indexes the drawn parts by the expected
        // ones. In the split case the item's right edge is 159 - 16 = 143, the same column where
        // the arrow box 143..157 begins. A hosted control takes back the pixel at top and bottom
        // but not the ones at the sides.
        ASSERT_EQ(c.parts.size(), Scope::Drawn().size()) << c.pszCase;
        for (size_t i = 0; i < c.parts.size(); ++i)
        {
            const fake_visual_style::DrawnPart& drawn = Scope::Drawn()[i];
            EXPECT_EQ(c.parts[i].nPart, drawn.nPart) << c.pszCase << " #" << i;
            EXPECT_EQ(c.parts[i].nState, drawn.nState) << c.pszCase << " #" << i;
            EXPECT_EQ(c.parts[i].rc, drawn.rc) << c.pszCase << " #" << i;
        }
    }
}

TEST(NativeMenuItemPaint, FailingThemeFallsBackToSystemColours)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    Scope style(true);
    // The styles count as active, but each drawing call reports failure. This path differs from
    // having no styles at all, and the item must still appear, painted in system colours.
    Scope::DrawResult() = E_FAIL;
    Surface surface(170, 30);
    Data data = MakeItem();
    data.m_bHighlighted = data.m_bSubMenu = data.m_bSplitSubMenu = true;
    pm.PaintMenuItem(surface.DC(), data);
    // The selection stops 16 pixels before the arrow side.
    EXPECT_EQ(pm.GetColor(COLOR_HIGHLIGHT), surface.At(143, 1));
    // The arrow side starts at 160 - 16 = 144 and is left in the menu colour, as is column 0 at
    // the left.
    EXPECT_EQ(pm.GetColor(COLOR_MENU), surface.At(144, 1));
    EXPECT_EQ(pm.GetColor(COLOR_MENU), surface.At(0, 11));

    // Separators: a one-pixel shadow line across the middle.
    surface.Clear();
    pm.PaintMenuSeparator(surface.DC(), CRect(0, 0, 160, 9), kIconArea, false, false, nullptr);
    EXPECT_EQ(pm.GetColor(COLOR_BTNSHADOW), surface.At(3, 4));
    EXPECT_EQ(pm.GetColor(COLOR_BTNSHADOW), surface.At(156, 4));
    EXPECT_EQ(kBackground, surface.At(50, 3));
}

TEST(NativeMenuItemPaint, ThemedSeparators)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    Scope style(true);
    Surface surface(170, 30);
    pm.PaintMenuSeparator(surface.DC(), CRect(0, 0, 160, 9), kIconArea, false, false, nullptr);
    // A themed separator row needs the gutter, the empty item and the line, in this order, since
    // the later ones lie on top. The gutter ends at 26, where the item begins, and is one pixel
    // higher than the row at top and bottom; the line is set in from the item by 1, and by 2 at
    // the right.
    ASSERT_EQ(3u, Scope::Drawn().size());
    EXPECT_EQ(13, Scope::Drawn()[0].nPart);
    EXPECT_EQ(CRect(1, -1, 26, 10), Scope::Drawn()[0].rc);
    EXPECT_EQ(14, Scope::Drawn()[1].nPart);
    EXPECT_EQ(CRect(26, 0, 159, 9), Scope::Drawn()[1].rc);
    EXPECT_EQ(15, Scope::Drawn()[2].nPart);
    EXPECT_EQ(0, Scope::Drawn()[2].nState);
    EXPECT_EQ(CRect(27, 1, 157, 8), Scope::Drawn()[2].rc);

    Scope::Drawn().clear();
    pm.PaintSeparator(surface.DC(), CRect(0, 0, 8, 22), true, false, nullptr);
    pm.PaintSeparator(surface.DC(), CRect(0, 0, 22, 8), false, false, nullptr);
    ASSERT_EQ(2u, Scope::Drawn().size());
    // For bars the direction flag selects the part: 5 for the vertical separator, 6 for the
    // horizontal one.
    EXPECT_EQ(5, Scope::Drawn()[0].nPart);
    EXPECT_EQ(6, Scope::Drawn()[1].nPart);
}

TEST(NativeMenuItemPaint, ThemedMarks)
{
    CExtPaintManagerNativeXP pm;
    Prepare(pm);
    Scope style(true);
    Surface surface(170, 30);
    struct Case
    {
        const char* pszCase;
        std::function<void(Data&)> setUp;
        std::vector<std::pair<int, int>> marks; // parts and states after the gutter and the item
    };
    // Part 12 is the box behind a mark, with state 2 enabled and 1 disabled; part 11 is the mark
    // itself, 1 and 2 for a check, 3 and 4 for a radio mark. A hot icon and a checked side box ask
    // for the box alone.
    const Case cases[] = {
        {"checked", [](Data& d) { d.m_bCheckMark = true; }, {{12, 2}, {11, 1}}},
        {"checked, disabled",
         [](Data& d) {
             d.m_bCheckMark = true;
             d.m_bEnabled = false;
         },
         {{12, 1}, {11, 2}}},
        {"radio", [](Data& d) { d.m_bRadioMark = true; }, {{12, 2}, {11, 3}}},
        {"radio, disabled",
         [](Data& d) {
             d.m_bRadioMark = true;
             d.m_bEnabled = false;
         },
         {{12, 1}, {11, 4}}},
        // The indeterminate mark is a square bullet, not a part.
        {"indeterminate", [](Data& d) { d.m_bCheckMark = d.m_bIndeterminate = true; }, {{12, 2}}},
        {"hot icon",
         [](Data& d) {
             WithIcon(d);
             d.m_bHighlighted = true;
         },
         {{12, 2}}},
        {"side check box", [](Data& d) { d.m_bSideCheckBox = d.m_bSideChecked = true; }, {{12, 2}}},
    };
    for (const Case& c : cases)
    {
        Scope::Drawn().clear();
        Data data = MakeItem();
        c.setUp(data);
        pm.PaintMenuItem(surface.DC(), data);
        // The gutter and the item are always the first two parts here, so the marks start at index
        // 2.
        ASSERT_EQ(2 + c.marks.size(), Scope::Drawn().size()) << c.pszCase;
        for (size_t i = 0; i < c.marks.size(); ++i)
        {
            const fake_visual_style::DrawnPart& drawn = Scope::Drawn()[2 + i];
            EXPECT_EQ(c.marks[i], std::make_pair(drawn.nPart, drawn.nState)) << c.pszCase << " #" << i;
        }
    }
    // The mark box is the icon (4, 3, 20, 19) grown by 2.
    Scope::Drawn().clear();
    Data data = MakeItem();
    data.m_bCheckMark = true;
    pm.PaintMenuItem(surface.DC(), data);
    ASSERT_EQ(4u, Scope::Drawn().size());
    EXPECT_EQ(CRect(2, 1, 22, 21), Scope::Drawn()[2].rc);
    EXPECT_EQ(CRect(4, 3, 20, 19), Scope::Drawn()[3].rc);

    // When the item's own drawing fails, the classic body's marks come from
    // the "TOOLBAR" button: state 5, 6 hot, 3 indeterminate.
    Scope::DrawResult() = E_FAIL;
    // The failed calls are still listed, which makes the last one readable here. The item keeps
    // its check mark from above, and just the highlight changes between the two rounds, moving the
    // button from state 5 to 6.
    for (const auto& c : {std::make_pair(false, 5), std::make_pair(true, 6)})
    {
        Scope::Drawn().clear();
        data.m_bHighlighted = c.first;
        pm.PaintMenuItem(surface.DC(), data);
        // Must be an assertion, because back() on an empty vector is undefined.
        ASSERT_FALSE(Scope::Drawn().empty());
        EXPECT_EQ(1, Scope::Drawn().back().nPart);
        EXPECT_EQ(c.second, Scope::Drawn().back().nState);
    }
}

} // namespace menu_item_paint_test
