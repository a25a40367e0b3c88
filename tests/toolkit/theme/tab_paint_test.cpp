// Tab strips: the item shapes of every orientation and the base and XP
// colours, icons and close buttons, the skinned Office 2007 items (the skin
// cell of each state and orientation, the separator, the tinted copy for
// custom colours, the ribbon's highlighted tab), strip backgrounds and the
// band under the items, strip buttons, and the strip metrics of every theme.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "scripted_visual_style.h"
#include "synthetic_skins.h"
#include "test_tab_strip.h"
#include "tests/support/test_window.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_tabs.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tab_paint_test {

namespace {

using namespace button_paint;

// Means two things in these tests. Passed to a theme's PaintTabItem it asks for the theme's
// default colour; passed to the shared painter PaintTabItemCommon it leaves that part undrawn. Its
// top byte is set, so it cannot equal an RGB value.
const COLORREF kNone = COLORREF(-1);
// The probe colours differ from one another, so a single pixel tells which part of the item was
// painted there.
const COLORREF kBk = RGB(0, 200, 0);
const COLORREF kLight = RGB(250, 0, 0);
const COLORREF kDark = RGB(0, 0, 250);
const COLORREF kSeparator = RGB(200, 200, 0);
const COLORREF kIconColor = RGB(200, 0, 200);
const COLORREF kCloseColor = RGB(0, 150, 150);

// One recorded call of the replaced theme drawing function, with the part, state and rectangle it
// was given.
struct DrawnState
{
    int nPart;
    int nState;
    RECT rc;
};
// Global because the replacement is a plain callback without a context argument. It outlives a
// test, so whoever counts entries has to clear it first.
std::vector<DrawnState> g_arrDrawnStates;

// Forty by twenty pixels. Right and bottom are exclusive, so the last column is 59 and the last
// row 39; the probe points in the tests rest on this.
const RECT kItemH = {20, 20, 60, 40};
// The same item with its axes exchanged, for strips on the left and right.
const RECT kItemV = {20, 20, 40, 60};

using theme_test::CTestTabStripT;
using CTestTabStrip = CTestTabStripT<CObject>;
using CTestTabStripWnd = CTestTabStripT<CWnd>;

// A ribbon page's tab button, recognised by its run-time class name.
class CExtRibbonButtonTabPage : public CObject, public CExtRibbonTabPageThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonButtonTabPage)
public:
    // Both answers come from plain fields, so a test can change them between two paints of the
    // same tab.
    bool IsRibbonTabHighlighted() override { return m_bHighlighted; }
    BYTE GetRibbonTabSeparatorAlpha() override { return m_nSeparatorAlpha; }
    bool m_bHighlighted = false;
    BYTE m_nSeparatorAlpha = 255;
};
IMPLEMENT_DYNAMIC(CExtRibbonButtonTabPage, CObject)

// A popup menu, recognised by its run-time class name.
class CExtPopupMenuWnd : public CObject
{
    // As with the tab page above, the identifier itself is what counts, so it has to keep this
    // spelling.
    DECLARE_DYNAMIC(CExtPopupMenuWnd)
};
IMPLEMENT_DYNAMIC(CExtPopupMenuWnd, CObject)

// A theme that counts its colour queries.
class CCountingTheme : public CExtPaintManager
{
public:
    // Counts first and then passes the query on, so painting goes on with the real base colours.
    COLORREF GetColor(int nColor, CObject* pHelperSrc, LPARAM lParam) override
    {
        ++m_nQueries;
        return CExtPaintManager::GetColor(nColor, pHelperSrc, lParam);
    }
    int m_nQueries = 0;
};

// An icon that is one flat colour.
void MakeFlatIcon(CExtCmdIcon& icon, COLORREF clr, int cx, int cy)
{
    // The assertion returns from this helper only. The calling test records the failure and runs
    // on.
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(clr, SIZE{cx, cy}));
}

// The defaults describe an unselected, enabled-by-default item of a top strip without text, icon
// or owner and with no colour given. A test sets just the fields it is about.
struct ItemArgs
{
    bool bTopLeft = true;
    bool bHorz = true;
    bool bSelected = false;
    bool bCentered = false;
    bool bGrouped = false;
    bool bGroupActive = false;
    RECT rcItem = kItemH;
    LPCTSTR pszText = nullptr;
    CExtCmdIcon* pIcon = nullptr;
    CObject* pOwner = nullptr;
    COLORREF clrText = kNone;
    COLORREF clrBk = kNone;
    COLORREF clrLight = kNone;
    COLORREF clrDark = kNone;
    COLORREF clrSeparator = kNone;
};

// Paints one item with the arguments that most tests here do not vary held fixed: a strip
// rectangle of 100 x 100 and item index 0. Tests that need another index call PaintTabItem
// themselves. The surface is not cleared, so the caller does that when earlier pixels would
// matter.
void PaintItem(CExtPaintManager& pm, Surface& surface, const ItemArgs& a)
{
    const RECT rcStrip = {0, 0, 100, 100};
    pm.PaintTabItem(surface.DC(), rcStrip, a.bTopLeft, a.bHorz, a.bSelected, a.bCentered, a.bGrouped, a.bGroupActive,
                    false, a.rcItem, 0, 0, nullptr, a.pszText, a.pIcon, a.pOwner, 0, a.clrText, a.clrBk, a.clrLight,
                    a.clrDark, a.clrSeparator, false);
}

// ---- shapes and colours of the base and XP bodies ---------------------------------------

struct ProbePoint
{
    int x;
    int y;
    COLORREF clr;
};

// Samples a few points on and around the item's edges instead of comparing a whole image. Each
// case includes points just outside the shape, so a shape that is too large fails as well as one
// that is too small.
TEST(TabItemPaint, ShapeOfEachOrientationAndState)
{
    const COLORREF W = kBackground;
    struct Case
    {
        const char* pszName;
        bool bTopLeft;
        bool bHorz;
        bool bSelected;
        bool bGrouped;
        std::vector<ProbePoint> points;
    };
    // In "selected top" the item covers columns 20 to 59 and rows 20 to 39. The light edge is at
    // column 19, one before the item, and the fill is still there at row 40, one past it towards
    // the page. Columns 18 and 60 stay bare.
    const Case cases[] = {
        // Selected: one pixel more on the leading edge and into the page,
        // no line on the page side.
        {"selected top",
         true,
         true,
         true,
         false,
         {{19, 30, kLight}, {40, 20, kLight}, {59, 30, kDark}, {40, 30, kBk}, {40, 40, kBk}, {18, 30, W}, {60, 30, W}}},
        {"selected bottom",
         false,
         true,
         true,
         false,
         {{19, 30, kLight}, {40, 39, kDark}, {59, 30, kDark}, {40, 19, kBk}, {40, 30, kBk}, {40, 40, W}, {18, 30, W}}},
        {"selected left",
         true,
         false,
         true,
         false,
         {{30, 19, kLight}, {20, 40, kLight}, {30, 59, kDark}, {40, 40, kBk}, {30, 40, kBk}, {30, 18, W}, {41, 40, W}}},
        {"selected right",
         false,
         false,
         true,
         false,
         {{30, 19, kLight}, {39, 40, kDark}, {30, 59, kDark}, {19, 40, kBk}, {30, 40, kBk}, {30, 60, W}, {40, 40, W}}},
        // Unselected: a separator at the far end, 2 pixels short at both
        // ends.
        {"unselected top",
         true,
         true,
         false,
         false,
         {{59, 22, kSeparator}, {59, 37, kSeparator}, {59, 21, W}, {59, 38, W}, {40, 30, W}}},
        {"unselected bottom", false, true, false, false, {{59, 22, kSeparator}, {59, 38, W}, {40, 30, W}}},
        {"unselected left",
         true,
         false,
         false,
         false,
         {{22, 59, kSeparator}, {37, 59, kSeparator}, {21, 59, W}, {38, 59, W}, {30, 40, W}}},
        {"unselected right", false, false, false, false, {{22, 59, kSeparator}, {38, 59, W}}},
        // Grouped: a framed block, 1 longer and 2 wider on each side.
        {"grouped horizontal",
         true,
         true,
         false,
         true,
         {{20, 30, kLight}, {40, 18, kLight}, {60, 30, kDark}, {40, 41, kDark}, {40, 30, kBk}, {40, 42, W}}},
        {"grouped vertical (selected)",
         true,
         false,
         true,
         true,
         {{18, 40, kLight}, {30, 20, kLight}, {41, 40, kDark}, {30, 60, kDark}, {30, 40, kBk}, {42, 40, W}}},
    };
    CExtPaintManager pm;
    Prepare(pm);
    Surface surface(100, 100);
    for (const Case& c : cases)
    {
        // Several probes expect the bare background, so what the previous case painted has to go
        // first.
        surface.Clear();
        ItemArgs a;
        a.bTopLeft = c.bTopLeft;
        a.bHorz = c.bHorz;
        a.bSelected = c.bSelected;
        a.bGrouped = c.bGrouped;
        // Vertical strips use the turned rectangle; the probe points of the cases are written for
        // it.
        a.rcItem = c.bHorz ? kItemH : kItemV;
        a.clrText = RGB(1, 1, 1);
        a.clrBk = kBk;
        a.clrLight = kLight;
        a.clrDark = kDark;
        a.clrSeparator = kSeparator;
        PaintItem(pm, surface, a);
        for (const ProbePoint& p : c.points)
            EXPECT_EQ(p.clr, surface.At(p.x, p.y)) << c.pszName << " at (" << p.x << "," << p.y << ")";
    }
}

// Two rules about colour arguments: a colour the caller gives replaces the query to the theme, and
// in the shared painter -1 removes the part.
TEST(TabItemPaint, GivenColoursAreNotAskedOfTheThemeAndMinusOneLeavesPartsOut)
{
    CCountingTheme pm;
    Prepare(pm);
    Surface surface(100, 100);
    ItemArgs a;
    a.pszText = "Aba";
    a.clrText = RGB(1, 1, 1);
    a.clrBk = kBk;
    a.clrLight = kLight;
    a.clrDark = kDark;
    a.clrSeparator = kSeparator;
    // Both states are tried because they draw different parts: the selected item its interior and
    // edges, the other its separator.
    for (bool bSelected : {false, true})
    {
        a.bSelected = bSelected;
        // Prepare and the previous round may have asked for colours too, so the count starts again
        // right before the paint.
        pm.m_nQueries = 0;
        PaintItem(pm, surface, a);
        EXPECT_EQ(0, pm.m_nQueries) << "selected " << bSelected;
    }
    // The shared painter with every colour -1 draws no shape.
    surface.Clear();
    // Goes past the theme to the shared painter, where nothing fills in missing colours. Without
    // text and icon there is nothing else left to paint either.
    PaintTabItemCommon(surface.DC(), kItemH, true, true, true, true, false, false, false, false, false, kItemH, 0, 0,
                       nullptr, nullptr, false, nullptr, nullptr, 4, kItemH, kNone, kNone, kNone, kNone, kNone, true,
                       nullptr, false);
    // The size of the surface less its background pixels is the number of pixels painted, which
    // has to be 0.
    EXPECT_EQ(0, 100 * 100 - surface.Count(CRect(0, 0, 100, 100), kBackground));
}

// Leaves the colours unset and checks which theme colour each body falls back on for caption and
// shape. The owner strip supplies the enabled state, which decides between the normal and the
// disabled caption colour.
TEST(TabItemPaint, DefaultColoursOfTheBaseAndXpBodies)
{
    struct Case
    {
        bool bXp;
        bool bSelected;
        bool bEnabled;
        bool bGrouped;
        int nText;               // colour id of the caption
        int nShape;              // selected: the interior; unselected: the separator
        std::vector<int> strips; // an unselected label's grounds, the
                                 // strip's colours, on each of which its
                                 // ink is made to read (4.5:1)
    };
    // An empty last list means that the caption colour is taken as it is. Such cases are the
    // selected, disabled and grouped ones.
    const Case cases[] = {
        {false, true, true, false, COLOR_BTNTEXT, COLOR_BTNFACE, {}},
        {false, false, true, false, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, {COLOR_BTNSHADOW}},
        {false, false, false, false, COLOR_BTNFACE, COLOR_3DLIGHT, {}},
        {false, true, false, false, 1017, COLOR_BTNFACE, {}},
        {false, false, true, true, COLOR_BTNTEXT, COLOR_BTNFACE, {}},
        {false, false, false, true, 1017, COLOR_BTNFACE, {}},
        {true, true, true, false, COLOR_BTNTEXT, 2000, {}},
        // The client area and the ends of the Office 2003 docking band.
        {true, false, true, false, COLOR_BTNSHADOW, COLOR_BTNSHADOW, {2001, 3000, 3001}},
        {true, false, false, false, 1017, COLOR_BTNSHADOW, {}},
        {true, false, true, true, COLOR_BTNTEXT, COLOR_BTNFACE, {}},
    };
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(base);
    Prepare(xp);
    CTestTabStrip strip;
    Surface surface(100, 100);
    for (const Case& c : cases)
    {
        CExtPaintManager& pm = c.bXp ? static_cast<CExtPaintManager&>(xp) : base;
        // The painter learns about the disabled state through the owner, so pOwner has to be set
        // for this to take effect.
        strip.m_bItemEnabled = c.bEnabled;
        ItemArgs a;
        a.bSelected = c.bSelected;
        a.bGrouped = c.bGrouped;
        a.pszText = "Aba";
        a.pOwner = &strip;
        surface.Clear();
        // The recorder is attached before painting and made anew for each case, so its first entry
        // is the caption colour of this case.
        TextColorRecorder recorder(surface.Hdc());
        PaintItem(pm, surface, a);
        const std::string name = std::string(c.bXp ? "XP" : "base") + (c.bSelected ? " selected" : " unselected") +
                                 (c.bEnabled ? " enabled" : " disabled") + (c.bGrouped ? " grouped" : "");
        // Stops before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(recorder.Colors().empty()) << name;
        // The expected ink is built up step by step. It starts as the theme's colour and is
        // adjusted for each ground in turn, every step starting from the result of the one before.
        COLORREF clrText = pm.GetColor(c.nText);
        for (const int nStrip : c.strips)
            clrText = ReadableInk(clrText, pm.GetColor(nStrip), 4.5);
        EXPECT_EQ(clrText, recorder.Colors().front()) << name << ": text";
        // Checks the final ink against all grounds again, since an adjustment for a later ground
        // could have spoilt the contrast with an earlier one.
        for (const int nStrip : c.strips)
            EXPECT_GE(ContrastRatio(clrText, pm.GetColor(nStrip)), 4.5) << name << " on colour " << nStrip;
        // The selected interior, the separator, or the grouped block's fill.
        const POINT pt = c.bGrouped ? POINT{30, 22} : c.bSelected ? POINT{21, 39} : POINT{59, 25};
        EXPECT_EQ(pm.GetColor(c.nShape), surface.At(pt.x, pt.y)) << name << ": shape";
    }
}

// Compares where the icon lands with where PaintIcon puts it for a known alignment number. The
// comparison uses the bounds of the icon's colour, so the rest of the item does not matter.
TEST(TabItemPaint, IconAlignmentAndFit)
{
    CExtPaintManager pm;
    Prepare(pm);
    CExtCmdIcon icon;
    MakeFlatIcon(icon, kIconColor, 8, 8);
    const RECT rcItem = {20, 20, 80, 44};
    // The item less 2 pixels on each side, which leaves 56 x 20 for text and icon.
    const RECT rcContent = {22, 22, 78, 42};
    struct Case
    {
        const char* pszName;
        LPCTSTR pszText;
        bool bCentered;
        bool bGrouped;
        bool bGroupActive;
        // The alignment number handed to PaintIcon for the reference drawing.
        int nAlignment;
    };
    const Case cases[] = {
        {"with text", "Aba", false, false, false, 4},          {"no text", nullptr, false, false, false, 5},
        {"no text, centered", nullptr, true, false, false, 9}, {"grouped, inactive", nullptr, true, true, false, 4},
        {"grouped, active", nullptr, false, true, true, 5},
    };
    Surface surface(100, 100), reference(100, 100);
    // The reference is drawn by the installed theme, not by pm. It is asserted first because it is
    // dereferenced in the loop.
    CExtPaintManager* pInstalled = g_PaintManager.CurrentPaintManager();
    ASSERT_NE(nullptr, pInstalled);
    for (const Case& c : cases)
    {
        surface.Clear();
        reference.Clear();
        ItemArgs a;
        a.rcItem = rcItem;
        a.pszText = c.pszText;
        a.bCentered = c.bCentered;
        a.bGrouped = c.bGrouped;
        a.bGroupActive = c.bGroupActive;
        a.pIcon = &icon;
        PaintItem(pm, surface, a);
        pInstalled->PaintIcon(reference.DC(), true, &icon, rcContent, false, true, false, c.nAlignment, false, nullptr,
                              nullptr, nullptr, kNone);
        // Two empty rectangles would compare equal, so the reference has to show the icon before
        // the next check means anything.
        EXPECT_FALSE(reference.Bounds(kIconColor).IsRectEmpty()) << c.pszName;
        EXPECT_EQ(reference.Bounds(kIconColor), surface.Bounds(kIconColor)) << c.pszName;
    }
    // An icon longer than the content along the strip is left out; the
    // strip's no-icon style hides every icon.
    CExtCmdIcon wide;
    // One pixel too long: the content spans columns 22 to 77, which is 56 pixels, and the icon is
    // 57 wide.
    MakeFlatIcon(wide, kIconColor, 57, 8);
    surface.Clear();
    ItemArgs a;
    a.rcItem = rcItem;
    a.pIcon = &wide;
    PaintItem(pm, surface, a);
    EXPECT_TRUE(surface.Bounds(kIconColor).IsRectEmpty());
    CTestTabStrip strip;
    strip.m_dwStyle = 0x2000000;
    // This is the small icon that was drawn before, so its size cannot be what hides it now.
    a.pIcon = &icon;
    a.pOwner = &strip;
    PaintItem(pm, surface, a);
    EXPECT_TRUE(surface.Bounds(kIconColor).IsRectEmpty());
}

// Covers the close button that an owner strip supplies, and how it takes room from the caption.
TEST(TabItemPaint, CloseButtonStatesAndTheTextBeforeIt)
{
    CExtPaintManager pm;
    Prepare(pm);
    CExtCmdIcon close;
    MakeFlatIcon(close, kCloseColor, 10, 10);
    CTestTabStrip strip;
    strip.m_pCloseIcon = &close;
    // Exactly the size of the 10 x 10 icon, so the probe at (50, 30) falls inside it.
    strip.m_rcClose = RECT{46, 25, 56, 35};
    Surface surface(100, 100);
    ItemArgs a;
    a.pOwner = &strip;
    a.pszText = "Aba";
    // State 0 shows the icon at the probe; state 4 leaves the background there.
    for (int nState : {0, 4})
    {
        strip.m_nCloseState = nState;
        surface.Clear();
        PaintItem(pm, surface, a);
        EXPECT_EQ(nState == 4 ? kBackground : kCloseColor, surface.At(50, 30)) << "state " << nState;
    }
    // A close button over the whole text area leaves no room for the text.
    strip.m_nCloseState = 0;
    // The button now starts at column 22, which is where the text area starts after 2 pixels of
    // padding, so the text would end where it begins.
    strip.m_rcClose = RECT{22, 25, 32, 35};
    // Created after the loop, whose two paints did output text. From here on an empty list means
    // that this last paint wrote none.
    TextColorRecorder recorder(surface.Hdc());
    PaintItem(pm, surface, a);
    EXPECT_TRUE(recorder.Colors().empty());
}

// The rows of a surface's top left cx x cy that hold a pixel off the
// background.
int PaintedRows(const Surface& surface, int cx, int cy)
{
    // Counts rows and not pixels, so the result does not depend on where the text sits
    // horizontally or vertically.
    int nRows = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (surface.At(x, y) != kBackground)
            {
                // One differing pixel is enough. Leaving the inner loop here keeps a row from
                // being counted twice.
                ++nRows;
                break;
            }
    return nRows;
}

// An item whose padding leaves less than the font's height for the text
// (an unselected ribbon tab) still shows every row of it: as many rows as
// the platform's DrawText paints of the same line with room to spare.
TEST(TabItemPaint, TextOfAShortItemKeepsAllItsRows)
{
    // A stock object belongs to the system and must not be deleted, so the test has no clean-up
    // for it.
    const HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int nTextHeight = TextHeightOf(hFont);
    // The g reaches below the baseline, so cut-off bottom rows change the count. The escape ends
    // before it, as g is not a hexadecimal digit.
    const LPCTSTR pszText = "Participante \xC7g";
    const COLORREF clrText = RGB(0, 0, 0);
    Surface reference(200, 100);
    reference.Clear();
    {
        // The old font is put back at the end of this block, so the device context does not keep
        // the stock font selected.
        HGDIOBJ hOld = ::SelectObject(reference.Hdc(), hFont);
        ::SetBkMode(reference.Hdc(), TRANSPARENT);
        ::SetTextColor(reference.Hdc(), clrText);
        // Sixty rows for a single line, so the reference is not clipped.
        RECT rc = {10, 20, 190, 80};
        ::DrawTextA(reference.Hdc(), pszText, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        ::SelectObject(reference.Hdc(), hOld);
    }
    const int nReferenceRows = PaintedRows(reference, 200, 100);
    // Keeps the comparison from passing with no text painted on either side.
    ASSERT_GT(nReferenceRows, 0);
    Surface surface(200, 100);
    // The shared painter takes 2 pixels of padding at each side.
    for (int nItemHeight : {nTextHeight + 4, nTextHeight, nTextHeight - 3})
    {
        SCOPED_TRACE(nItemHeight);
        surface.Clear();
        // Starts at row 40 so that text reaching over the item's edges still falls on the surface
        // and is counted.
        const RECT rcItem = {10, 40, 190, 40 + nItemHeight};
        // The text colour is the only one given, so caption pixels alone can make a row count as
        // painted.
        PaintTabItemCommon(surface.DC(), rcItem, true, true, false, true, true, false, false, false, false, rcItem, 0,
                           0, hFont, pszText, true, nullptr, nullptr, 4, rcItem, clrText, kNone, kNone, kNone, kNone,
                           false, nullptr, false);
        EXPECT_EQ(nReferenceRows, PaintedRows(surface, 200, 100));
    }
}

// ---- the skinned Office 2007 body ---------------------------------------------------------

class SkinnedTabItem : public ::testing::Test
{
protected:
    // From here on a skin pixel this theme paints can be decoded with Describe. The skins are
    // installed after Prepare, and the tests change fields of m_pm later as they need.
    void SetUp() override
    {
        Prepare(m_pm);
        synthetic_skins::Install(m_pm);
    }
    // Sides are numbered 0 top, 1 bottom, 2 left and 3 right, the same numbers that index the
    // theme's image arrays.
    static RECT ItemRect(int nSide) { return nSide < 2 ? kItemH : kItemV; }
    // Turns a side number into the two flags the painter takes: top and left set bTopLeft, top and
    // bottom set bHorz. The shared strip becomes the owner, so its hover, pushed and enabled
    // fields decide the state.
    ItemArgs Args(int nSide)
    {
        ItemArgs a;
        a.bTopLeft = nSide == 0 || nSide == 2;
        a.bHorz = nSide < 2;
        a.rcItem = ItemRect(nSide);
        a.pOwner = &m_strip;
        return a;
    }
    // Returns the name of one pixel's colour and leaves the painted surface in place, so a test
    // can sample further points without painting again. An empty string means that the pixel has
    // no skin colour, which includes the background.
    std::string PaintAt(const ItemArgs& a, POINT pt)
    {
        m_surface.Clear();
        PaintItem(m_pm, m_surface, a);
        return synthetic_skins::Describe(m_surface.At(pt.x, pt.y));
    }
    // Builds the text Describe gives for a cell. A negative part stands for "no skin drawn" and
    // becomes the empty string, so expected and actual agree in that case too.
    static std::string Cell(const char* pszMember, int nSide, int nPart)
    {
        if (nPart < 0)
            return "";
        return std::string(pszMember) + "[" + std::to_string(nSide) + "]#" + std::to_string(nPart);
    }

    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_pm;
    CTestTabStrip m_strip;
    Surface m_surface{100, 100};
};

// Indexed by side. The last two entries have the coordinates exchanged, as the items do.
const POINT kCentre[4] = {{40, 30}, {40, 30}, {30, 40}, {30, 40}};

// Runs five states on four sides. The image index has to follow the side and the cell the state,
// and the separator has to be there in all of them.
TEST_F(SkinnedTabItem, EachStateDrawsItsCellTurnedToTheStripSide)
{
    struct State
    {
        const char* pszName;
        bool bSelected;
        bool bHover;
        bool bPressed;
        // A position in the theme's m_arrTabItemPartIndex. The value found there is the cell
        // number, or -1 for no skin.
        int nPartSlot;
    };
    const State states[] = {
        {"normal", false, false, false, 1},
        {"hover", false, true, false, 2},
        {"pressed", false, true, true, 3},
        {"selected", true, false, false, 4},
        {"selected and hovered", true, true, false, 5},
    };
    // Just inside the far end (the skin stops one pixel short), and on the
    // separator at the far end.
    const POINT ptSkinEnd[4] = {{58, 30}, {58, 30}, {30, 58}, {30, 58}};
    const POINT ptLine[4] = {{59, 30}, {59, 30}, {30, 59}, {30, 59}};
    for (int nSide = 0; nSide < 4; ++nSide)
        for (const State& s : states)
        {
            // PaintItem paints item 0, so 0 means this item is under the mouse or pressed, and -1
            // means that none is.
            m_strip.m_nHover = s.bHover ? 0 : -1;
            m_strip.m_nPushed = s.bPressed ? 0 : -1;
            ItemArgs a = Args(nSide);
            a.bSelected = s.bSelected;
            // The cell is looked up in the theme and not written here, so the test checks that the
            // painter uses the table, whatever order the theme gives it.
            const std::string expected = Cell("m_arrBmpTabItem", nSide, m_pm.m_arrTabItemPartIndex[s.nPartSlot]);
            EXPECT_EQ(expected, PaintAt(a, kCentre[nSide])) << "side " << nSide << ", " << s.pszName;
            // Reads the surface that PaintAt has just painted. It shows that the cell is stretched
            // up to the last pixel before the separator.
            EXPECT_EQ(expected, synthetic_skins::Describe(m_surface.At(ptSkinEnd[nSide].x, ptSkinEnd[nSide].y)))
                << "side " << nSide << ", " << s.pszName;
            EXPECT_EQ(Cell("m_arrBmpTabAreaLine", nSide, 0),
                      synthetic_skins::Describe(m_surface.At(ptLine[nSide].x, ptLine[nSide].y)))
                << "side " << nSide << ", " << s.pszName << ": separator";
        }
    // Luna-Blue paints no skin for a normal item.
    EXPECT_EQ(-1, m_pm.m_arrTabItemPartIndex[1]);
}

// A grouped item on the bottom takes image 0, the top one, and a left one takes image 3, the right
// one. Hover is used because slot 2 has a cell to recognise, while a normal item would show
// nothing.
TEST_F(SkinnedTabItem, GroupedStripsTakeTheOppositeSideAndHoverNeedsAnEnabledItem)
{
    m_strip.m_nHover = 0;
    ItemArgs a = Args(1);
    a.bGrouped = true;
    EXPECT_EQ(Cell("m_arrBmpTabItem", 0, m_pm.m_arrTabItemPartIndex[2]), PaintAt(a, kCentre[1])) << "bottom";
    a = Args(2);
    a.bGrouped = true;
    EXPECT_EQ(Cell("m_arrBmpTabItem", 3, m_pm.m_arrTabItemPartIndex[2]), PaintAt(a, kCentre[2])) << "left";
    // The strip still reports item 0 as hovered, so the disabled state alone has to suppress the
    // hover cell.
    m_strip.m_bItemEnabled = false;
    EXPECT_EQ("", PaintAt(Args(0), kCentre[0])) << "a disabled item is never hovered";
}

// The item's last row is 39. The two probes in each half stand on the last separator row and on
// the row right after it, which fixes the end exactly.
TEST_F(SkinnedTabItem, SeparatorEndsOfTheTopStrip)
{
    // Luna-Blue: the separator ends one pixel above the item's bottom.
    m_surface.Clear();
    PaintItem(m_pm, m_surface, Args(0));
    EXPECT_EQ("m_arrBmpTabAreaLine[0]#0", synthetic_skins::Describe(m_surface.At(59, 38)));
    EXPECT_EQ(kBackground, m_surface.At(59, 39));
    // Release 2 Obsidian: three pixels above.
    CProbe<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    Prepare(obsidian);
    synthetic_skins::Install(obsidian);
    // This theme's constructor does not load its own metrics yet: Luna-Blue's.
    obsidian.m_arrSizeTabAreaLine[0] = m_pm.m_arrSizeTabAreaLine[0];
    // Only entry 0 of the two arrays is copied, because the test paints a top strip alone. The
    // other sides of this theme keep what they had.
    obsidian.m_arrRcTabAreaLinePadding[0] = m_pm.m_arrRcTabAreaLinePadding[0];
    ASSERT_EQ(29759u, obsidian.GetThemeNameResourceId());
    m_surface.Clear();
    PaintItem(obsidian, m_surface, Args(0));
    // Row 36 is the last one painted, which leaves rows 37 to 39 of the item bare.
    EXPECT_EQ("m_arrBmpTabAreaLine[0]#0", synthetic_skins::Describe(m_surface.At(59, 36)));
    EXPECT_EQ(kBackground, m_surface.At(59, 37));
}

// The tinted copy: lightness lowered by half, no saturation, then grey at
// (30 r + 59 g + 11 b) / 100 in the tint's hue and saturation.
COLORREF ExpectedTint(COLORREF clrCell, COLORREF clrTint)
{
    // Lowering the saturation to nothing makes the colour grey before the weights are applied, so
    // the weighted sum stays close to that grey's own level.
    const COLORREF clrDark = AdjustColorHLS(clrCell, 0, -0.5, -1.0);
    const int nGrey = (30 * GetRValue(clrDark) + 59 * GetGValue(clrDark) + 11 * GetBValue(clrDark)) / 100;
    double dHue = 0, dSat = 0, dLight = 0, dGreyHue = 0, dGreySat = 0, dGreyLight = 0;
    RGBtoHLS(clrTint, &dHue, &dSat, &dLight);
    // Only the lightness of the grey is used below; its hue and saturation are needed just to make
    // the call.
    RGBtoHLS(RGB(nGrey, nGrey, nGrey), &dGreyHue, &dGreySat, &dGreyLight);
    // The two conversions are called with saturation and lightness in different orders, which is
    // easy to mix up when this is changed.
    return HLStoRGB(dHue, dGreyLight, dSat);
}

// Allows a difference of 2 in each channel for rounding in the colour conversions. The channel
// values are promoted to int before the subtraction, so a negative difference is handled by abs.
bool NearColor(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

// Follows one cell colour through tinting in three situations: a plain strip that ignores the
// custom colours, an MDI strip that uses them, and a flashing item that brings its own.
TEST_F(SkinnedTabItem, CustomColoursDrawATintedCopy)
{
    const COLORREF kTint = RGB(200, 60, 40);
    const COLORREF kCustomText = RGB(5, 6, 7);
    const COLORREF clrSelectedCell = synthetic_skins::CellColor("m_arrBmpTabItem[0]", m_pm.m_arrTabItemPartIndex[4]);
    const COLORREF clrTinted = ExpectedTint(clrSelectedCell, kTint);
    // If the tint left the cell colour almost as it was, the checks below could not tell a tinted
    // copy from the plain skin.
    ASSERT_FALSE(NearColor(clrSelectedCell, clrTinted));

    ItemArgs a = Args(0);
    a.bSelected = true;
    a.clrBk = kTint;
    a.clrText = kCustomText;
    a.pszText = "Aba";
    // A plain strip keeps the skin's own colours.
    EXPECT_EQ(Cell("m_arrBmpTabItem", 0, m_pm.m_arrTabItemPartIndex[4]), PaintAt(a, POINT{58, 22}));
    // An MDI strip tints it, and takes the custom text colour.
    m_strip.m_bMdi = true;
    m_surface.Clear();
    {
        // The recorder is confined to this block, so it is gone before the pixel is read and
        // before the next one is attached to the same device context.
        TextColorRecorder recorder(m_surface.Hdc());
        PaintItem(m_pm, m_surface, a);
        ASSERT_FALSE(recorder.Colors().empty());
        EXPECT_EQ(kCustomText, recorder.Colors().front());
    }
    EXPECT_PRED2(NearColor, clrTinted, m_surface.At(58, 22)) << synthetic_skins::Describe(m_surface.At(58, 22));
    // A flashing caption: an unselected item shows the tinted selected cell
    // in the flash colour, with the flash text colour.
    m_strip.m_bMdi = false;
    // MDI was switched off above, so the tint that follows can come from the flashing state alone.
    m_strip.m_bFlashing = true;
    m_strip.m_clrFlashBack = RGB(40, 90, 220);
    m_strip.m_clrFlashText = RGB(9, 9, 9);
    // Starts from fresh arguments: not selected and with no custom colours, so both flash colours
    // have to come from the strip.
    a = Args(0);
    a.pszText = "Aba";
    m_surface.Clear();
    {
        TextColorRecorder recorder(m_surface.Hdc());
        PaintItem(m_pm, m_surface, a);
        ASSERT_FALSE(recorder.Colors().empty());
        EXPECT_EQ(RGB(9, 9, 9), recorder.Colors().front());
    }
    // The expected value starts from the selected cell, slot 4, although the item is not selected.
    EXPECT_PRED2(NearColor, ExpectedTint(clrSelectedCell, RGB(40, 90, 220)), m_surface.At(58, 22));
}

// The theme's two caption colours are replaced by values easy to tell apart. Entry 0 is used for
// an unselected item and entry 1 for a selected one.
TEST_F(SkinnedTabItem, TextColoursOfTheStates)
{
    m_pm.m_arrClrTabItemText[0] = RGB(10, 20, 30);
    m_pm.m_arrClrTabItemText[1] = RGB(40, 50, 60);
    struct Case
    {
        bool bSelected;
        bool bEnabled;
        COLORREF clrExpected;
    };
    // The last case is selected and disabled. It expects colour 1017, so being disabled outranks
    // being selected.
    const Case cases[] = {
        {false, true, RGB(10, 20, 30)},
        {true, true, RGB(40, 50, 60)},
        {true, false, m_pm.GetColor(1017)},
    };
    for (const Case& c : cases)
    {
        m_strip.m_bItemEnabled = c.bEnabled;
        ItemArgs a = Args(0);
        a.bSelected = c.bSelected;
        a.pszText = "Aba";
        m_surface.Clear();
        TextColorRecorder recorder(m_surface.Hdc());
        PaintItem(m_pm, m_surface, a);
        ASSERT_FALSE(recorder.Colors().empty());
        EXPECT_EQ(c.clrExpected, recorder.Colors().front()) << c.bSelected << c.bEnabled;
    }
}

// Uses the ribbon tab page as owner in place of the strip. The same selected item goes through
// three outcomes: normal skin, alternate skin, and the fallback when the alternate image is
// missing.
TEST_F(SkinnedTabItem, HighlightedRibbonTabTakesTheAlternateSkin)
{
    CExtRibbonButtonTabPage tab;
    ItemArgs a = Args(0);
    a.pOwner = &tab;
    a.bSelected = true;
    EXPECT_EQ(Cell("m_arrBmpTabItem", 0, m_pm.m_arrTabItemPartIndex[4]), PaintAt(a, kCentre[0]));
    tab.m_bHighlighted = true;
    EXPECT_EQ(Cell("m_arrBmpTabItemAlt", 0, m_pm.m_arrTabItemPartIndex[4]), PaintAt(a, kCentre[0]));
    // Emptied for the rest of the test. The painter then goes to the ordinary image, but to slot 2
    // and not to slot 4 of the selected state.
    m_pm.m_arrBmpTabItemAlt[0].Empty();
    EXPECT_EQ(Cell("m_arrBmpTabItem", 0, m_pm.m_arrTabItemPartIndex[2]), PaintAt(a, kCentre[0]))
        << "no alternate skin: the hover part";
    // The separator takes the ribbon's alpha.
    EXPECT_EQ("m_arrBmpTabAreaLine[0]#0", PaintAt(a, POINT{59, 30}));
    tab.m_nSeparatorAlpha = 0;
    // Called for its painting alone. The next line compares with the background directly, because
    // the empty name PaintAt would return also fits a half-blended separator.
    PaintAt(a, POINT{59, 30});
    EXPECT_EQ(kBackground, m_surface.At(59, 30));
}

TEST_F(SkinnedTabItem, FallsBackToTheXpBodyInHighContrast)
{
    // Set after the skins were installed, so the images are there and it is the flag that keeps
    // them from being drawn.
    m_pm.m_bHighContrast = true;
    ItemArgs a = Args(0);
    a.bSelected = true;
    EXPECT_EQ("", PaintAt(a, kCentre[0]));
    EXPECT_EQ("", synthetic_skins::Describe(m_surface.At(59, 30)));
}

// ---- strip backgrounds and the band under the items --------------------------------------

struct StripSide
{
    // Where items and band lie for one side of a 100 x 100 client area, with a probe on the line
    // next to the items and another deeper in the band.
    DWORD dwOrientation;
    RECT rcItems;
    RECT rcBand;
    POINT ptLine;
    POINT ptBand;
};

// Ordered by orientation, so the position equals dwOrientation. For the bottom strip the items
// start at row 80 and the band ends there, which puts the line at row 79 and the band probe at row
// 77.
const StripSide kSides[4] = {
    {0, {0, 0, 100, 20}, {0, 20, 100, 24}, {50, 20}, {50, 22}},
    {1, {0, 80, 100, 100}, {0, 76, 100, 80}, {50, 79}, {50, 77}},
    {2, {0, 0, 20, 100}, {20, 0, 24, 100}, {20, 50}, {22, 50}},
    {3, {80, 0, 100, 100}, {76, 0, 80, 100}, {79, 50}, {77, 50}},
};

// The Office 2010 themes order their tab images' cells differently (Release
// 1 takes the selected look from the first cell, the others the hover look):
// with the images the themes load, a hovered tab shows the warm highlight and
// a selected one the light face in both orders.
TEST(SkinnedTabItemImages, Office2010HoveredTabIsWarmAndSelectedTabIsNotInEveryCellOrder)
{
    // Uses the images these themes load themselves. Flat synthetic colours would show which cell
    // was taken, but not whether that cell has the right look.
    CProbe<CExtPaintManagerOffice2010_R1> release1;
    CProbe<CExtPaintManagerOffice2010_R2_Blue> blue;
    struct Theme
    {
        const char* pszName;
        CExtPaintManager* pPm;
    } themes[] = {{"Release 1", &release1}, {"Blue", &blue}};
    CTestTabStrip strip;
    Surface surface(100, 100);
    // Red over blue in the middle of the item: the highlight is yellow to
    // orange, the selected face white to light blue or grey.
    const auto warmth = [&surface]() {
        const COLORREF clr = surface.At(40, 30);
        return int(GetRValue(clr)) - int(GetBValue(clr));
    };
    for (const Theme& theme : themes)
    {
        Prepare(*theme.pPm);
        ItemArgs a;
        a.pOwner = &strip;
        strip.m_nHover = 0;
        surface.Clear();
        PaintItem(*theme.pPm, surface, a);
        // The two limits, 40 and 10, are far enough apart that one look cannot pass for the other.
        EXPECT_GE(warmth(), 40) << theme.pszName << ": hovered";
        // Hover is taken away before the item is selected, so the second paint shows the plain
        // selected cell.
        strip.m_nHover = -1;
        a.bSelected = true;
        surface.Clear();
        PaintItem(*theme.pPm, surface, a);
        EXPECT_LE(warmth(), 10) << theme.pszName << ": selected";
    }
}

// Checks three zones of an ungrouped strip: the line beside the items, the band, and the client
// area behind. The point (50, 50) lies outside items and band for all four sides, so it can serve
// as the client probe throughout.
TEST(TabStripPaint, ClientAreaOfTheBaseAndXpBodies)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(base);
    Prepare(xp);
    const RECT rcClient = {0, 0, 100, 100};
    Surface surface(100, 100);
    for (const StripSide& s : kSides)
    {
        // Top and left strips have their line on the lit side and take the highlight; the other
        // two take a shadow colour.
        const bool bNear = s.dwOrientation == 0 || s.dwOrientation == 2;
        surface.Clear();
        base.PaintTabClientArea(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, false, nullptr);
        EXPECT_EQ(base.GetColor(bNear ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW), surface.At(s.ptLine.x, s.ptLine.y))
            << "base line, side " << s.dwOrientation;
        EXPECT_EQ(base.GetColor(COLOR_BTNFACE), surface.At(s.ptBand.x, s.ptBand.y)) << "base band";
        EXPECT_EQ(base.GetColor(COLOR_BTNSHADOW), surface.At(50, 50)) << "base client";
        // Grouped: the client fill only.
        surface.Clear();
        base.PaintTabClientArea(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, true, nullptr);
        // The same point that held the line now shows the face colour, so neither line nor band is
        // drawn over the fill.
        EXPECT_EQ(base.GetColor(COLOR_BTNFACE), surface.At(s.ptLine.x, s.ptLine.y)) << "grouped";
        EXPECT_EQ(0, surface.Count(rcClient, base.GetColor(COLOR_BTNHIGHLIGHT))) << "grouped";

        surface.Clear();
        xp.PaintTabClientArea(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, false, nullptr);
        EXPECT_EQ(xp.GetColor(bNear ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW), surface.At(s.ptLine.x, s.ptLine.y))
            << "XP line, side " << s.dwOrientation;
        EXPECT_EQ(xp.GetColor(2000), surface.At(s.ptBand.x, s.ptBand.y)) << "XP band";
        EXPECT_EQ(xp.GetColor(2001), surface.At(50, 50)) << "XP client";
    }
}

// Two things that depend on the kind of strip window: the plain client area, and the border of the
// non-client area.
TEST(TabStripPaint, PlainClientAreaAndBorders)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerXP> xp;
    CProbe<CExtPaintManagerStudio2005> studio;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    xp.m_nSchemeBitsPerPixel = studio.m_nSchemeBitsPerPixel = luna.m_nSchemeBitsPerPixel = 32;
    // The list needs its element type written out, as pointers to different classes would not give
    // one common type by deduction.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&base, &xp, &studio, &luna})
        Prepare(*pPm);
    CTestTabStripWnd strip;
    const RECT rcClient = {0, 0, 100, 100};
    Surface surface(100, 100);
    // One line just outside the items on the page side, over the whole
    // client length; Studio draws it in the shadow colour on every side.
    const POINT ptLine[4] = {{50, 20}, {50, 79}, {20, 50}, {79, 50}};
    for (const StripSide& s : kSides)
    {
        const bool bNear = s.dwOrientation == 0 || s.dwOrientation == 2;
        surface.Clear();
        base.PaintTabClientAreaPlain(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, false, &strip);
        const POINT& pt = ptLine[s.dwOrientation];
        EXPECT_EQ(base.GetColor(bNear ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW), surface.At(pt.x, pt.y))
            << "base, side " << s.dwOrientation;
        // The probe goes to the corner opposite the items: (90, 90) for top and left strips, (10,
        // 10) for bottom and right ones.
        EXPECT_EQ(base.GetColor(1000), surface.At(bNear ? 90 : 10, bNear ? 90 : 10)) << "base fill";
        surface.Clear();
        studio.PaintTabClientAreaPlain(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, false, &strip);
        EXPECT_EQ(studio.GetColor(COLOR_BTNSHADOW), surface.At(pt.x, pt.y)) << "Studio, side " << s.dwOrientation;
    }
    // Only tab windows get a plain client area.
    button_paint::CPlainOwner plain;
    surface.Clear();
    base.PaintTabClientAreaPlain(surface.DC(), rcClient, kSides[0].rcItems, kSides[0].rcBand, 0, false, &plain);
    // The count equals the whole surface, so a single painted pixel would fail.
    EXPECT_EQ(100 * 100, surface.Count(rcClient, kBackground));

    // Borders of MDI strips: raised in the base, one shadow colour in XP, a
    // fill of colour 3001 in the skinned themes (but notebook strips).
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        bool bNotebook;
        int nTopLeft;
        int nBottomRight;
        // A colour id for the middle of the rectangle. Only the filled case has one; the others
        // have to leave the inside as it was.
        int nInside; // -1: untouched
    };
    const Case cases[] = {
        {"base", &base, false, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1},
        {"XP", &xp, false, COLOR_BTNSHADOW, COLOR_BTNSHADOW, -1},
        {"Luna-Blue", &luna, false, 3001, 3001, 3001},
        {"Luna-Blue notebook", &luna, true, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1},
    };
    // The columns run from 10 to 89. Both border probes are in row 20, so they look at the left
    // and the right edge.
    const RECT rcWnd = {10, 10, 90, 40};
    for (const Case& c : cases)
    {
        // The notebook flag switches the skinned theme from the fill to the raised border that the
        // base draws.
        strip.m_bNotebook = c.bNotebook;
        surface.Clear();
        c.pPm->PaintTabNcAreaRect(surface.DC(), rcWnd, &strip);
        EXPECT_EQ(c.pPm->GetColor(c.nTopLeft), surface.At(10, 20)) << c.pszName;
        EXPECT_EQ(c.pPm->GetColor(c.nBottomRight), surface.At(89, 20)) << c.pszName;
        EXPECT_EQ(c.nInside < 0 ? kBackground : c.pPm->GetColor(c.nInside), surface.At(50, 25)) << c.pszName;
    }
}

// An MDI strip gets one line colour on every side, while a strip of no docking kind keeps the
// light and dark pairing of the XP body.
TEST(TabStripPaint, DockedAndMdiStripsOfTheOffice2003Line)
{
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerStudio2005> studio;
    office2003.m_nSchemeBitsPerPixel = studio.m_nSchemeBitsPerPixel = 32;
    Prepare(office2003);
    Prepare(studio);
    // A real window, since the strip is attached to it as a CWnd. It is declared before the strip
    // and so outlives it.
    test_support::TestWindow window(100, 100, false);
    CTestTabStripWnd strip;
    ASSERT_TRUE(strip.Attach(window.hwnd()));
    const RECT rcClient = {0, 0, 100, 100};
    Surface surface(100, 100);
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        bool bMdi;
        bool bHasSelected;
        COLORREF clrBand;
        COLORREF clrLine;
    };
    // The colours are asked of the themes while this table is built, so both have to be prepared
    // by now.
    const Case cases[] = {
        {"Office 2003, MDI strip", &office2003, true, false, office2003.GetColor(1000),
         office2003.GetColor(COLOR_BTNSHADOW)},
        {"Studio 2005, MDI strip with a selection", &studio, true, true, RGB(252, 252, 254),
         studio.GetColor(COLOR_BTNSHADOW)},
        {"Studio 2005, MDI strip without a selection", &studio, true, false, studio.GetColor(1000),
         studio.GetColor(COLOR_BTNSHADOW)},
        // A strip of no docking kind takes the XP body.
        {"Office 2003, plain strip", &office2003, false, true, office2003.GetColor(2000),
         office2003.GetColor(COLOR_BTNHIGHLIGHT)},
    };
    for (const Case& c : cases)
    {
        strip.m_bMdi = c.bMdi;
        // Matters to Studio 2005: with a selected item the band has a fixed light colour, without
        // one it falls back to colour 1000.
        strip.m_bHasSelected = c.bHasSelected;
        for (const StripSide& s : kSides)
        {
            surface.Clear();
            c.pPm->PaintTabClientArea(surface.DC(), rcClient, s.rcItems, s.rcBand, s.dwOrientation, false, &strip);
            EXPECT_EQ(c.clrBand, surface.At(s.ptBand.x, s.ptBand.y)) << c.pszName << ", side " << s.dwOrientation;
            const bool bNear = s.dwOrientation == 0 || s.dwOrientation == 2;
            // The only case that is not MDI belongs to Office 2003, so its shadow colour can be
            // asked of that theme directly.
            const COLORREF clrLine = c.bMdi || bNear ? c.clrLine : office2003.GetColor(COLOR_BTNSHADOW);
            EXPECT_EQ(clrLine, surface.At(s.ptLine.x, s.ptLine.y)) << c.pszName << ", side " << s.dwOrientation;
        }
    }
    // The handle belongs to the test window. A CWnd destroyed while still attached would destroy
    // the window too.
    strip.Detach();
}

// Finds both ends of the band on each side by probing its first and last pixel and the pixel
// beyond each.
TEST(TabStripPaint, SkinnedBandUnderTheItemsOfEachSide)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    Prepare(pm);
    synthetic_skins::Install(pm);
    const RECT rcClient = {0, 0, 200, 200};
    // Items 20 thick at the strip's side; the band reaches one pixel into
    // them and is as thick as the skin (89) from there.
    struct Case
    {
        DWORD dwOrientation;
        RECT rcItems;
        POINT ptFirst;
        POINT ptLast;
        POINT ptBeyond;
        POINT ptInItems;
    };
    // For the top strip the items end at row 20, so the band starts at row 19 and its 89 rows end
    // at 19 + 88 = 107. The bottom strip mirrors this: 180 down to 180 - 88 = 92.
    const Case cases[] = {
        {0, {0, 0, 200, 20}, {100, 19}, {100, 107}, {100, 108}, {100, 18}},
        {1, {0, 180, 200, 200}, {100, 180}, {100, 92}, {100, 91}, {100, 181}},
        {2, {0, 0, 20, 200}, {19, 100}, {107, 100}, {108, 100}, {18, 100}},
        {3, {180, 0, 200, 200}, {180, 100}, {92, 100}, {91, 100}, {181, 100}},
    };
    Surface surface(200, 200);
    for (const Case& c : cases)
    {
        surface.Clear();
        // The whole client area is passed as the band rectangle, yet the painted band is 89 thick.
        // Its extent therefore follows the skin and the items, not this argument.
        pm.PaintTabClientArea(surface.DC(), rcClient, c.rcItems, rcClient, c.dwOrientation, false, nullptr);
        const std::string band = "m_arrBmpTabArea[" + std::to_string(c.dwOrientation) + "]#0";
        EXPECT_EQ(band, synthetic_skins::Describe(surface.At(c.ptFirst.x, c.ptFirst.y))) << c.dwOrientation;
        EXPECT_EQ(band, synthetic_skins::Describe(surface.At(c.ptLast.x, c.ptLast.y))) << c.dwOrientation;
        EXPECT_EQ(kBackground, surface.At(c.ptBeyond.x, c.ptBeyond.y)) << c.dwOrientation;
        EXPECT_EQ(kBackground, surface.At(c.ptInItems.x, c.ptInItems.y)) << c.dwOrientation;
        surface.Clear();
        // The same call with grouping on; the first band pixel has to stay bare.
        pm.PaintTabClientArea(surface.DC(), rcClient, c.rcItems, rcClient, c.dwOrientation, true, nullptr);
        EXPECT_EQ(kBackground, surface.At(c.ptFirst.x, c.ptFirst.y)) << "grouped " << c.dwOrientation;
    }
}

// Probes the two outermost pixels along the gradient for each orientation. The light colour of the
// strip's outer edge and the highlight at the pages must change ends with the side.
TEST(TabStripPaint, Office2003AreaGradientRunsTowardsThePages)
{
    CProbe<CExtPaintManagerOffice2003> pm;
    pm.m_nSchemeBitsPerPixel = 32;
    Prepare(pm);
    const COLORREF clrOuter = pm.GetColor(COLOR_3DLIGHT), clrPage = pm.GetColor(COLOR_BTNHIGHLIGHT);
    CTestTabStrip strip;
    Surface surface(100, 100);
    const RECT rc = {0, 0, 100, 100};
    struct Case
    {
        DWORD dwOrientation;
        POINT ptOuter;
        POINT ptPage;
    };
    const Case cases[] = {
        {0, {50, 0}, {50, 99}}, {1, {50, 99}, {50, 0}}, {2, {0, 50}, {99, 50}}, {3, {99, 50}, {0, 50}}};
    for (const Case& c : cases)
    {
        // The background painter gets no orientation argument, so it has to read it from the
        // strip.
        strip.m_dwOrientation = c.dwOrientation;
        surface.Clear();
        pm.PaintTabAreaBackground(surface.DC(), rc, &strip);
        // Compared with tolerance, because the end pixels of a gradient need not carry the exact
        // end colours.
        EXPECT_PRED2(NearColor, clrOuter, surface.At(c.ptOuter.x, c.ptOuter.y)) << c.dwOrientation;
        EXPECT_PRED2(NearColor, clrPage, surface.At(c.ptPage.x, c.ptPage.y)) << c.dwOrientation;
    }
    // Without a tab window: the top orientation; in high contrast: a flat
    // face.
    surface.Clear();
    pm.PaintTabAreaBackground(surface.DC(), rc, nullptr);
    EXPECT_PRED2(NearColor, clrOuter, surface.At(50, 0));
    pm.m_bHighContrast = true;
    // The surface still holds the gradient. Finding the face colour at both ends shows that the
    // flat fill covers it.
    pm.PaintTabAreaBackground(surface.DC(), rc, nullptr);
    EXPECT_EQ(pm.GetColor(COLOR_BTNFACE), surface.At(50, 0));
    EXPECT_EQ(pm.GetColor(COLOR_BTNFACE), surface.At(50, 99));
}

// ---- strip buttons ------------------------------------------------------------------------

const RECT kButton = {10, 10, 27, 27};

// Compares the whole surface with a reference that holds nothing but the glyph. A button that is
// neither hovered nor pushed must therefore add no frame or ground of its own.
TEST(TabStripButtons, GlyphOfEachCodeAndDirection)
{
    CExtPaintManager pm;
    Prepare(pm);
    CExtPaintManager* pInstalled = g_PaintManager.CurrentPaintManager();
    ASSERT_NE(nullptr, pInstalled);
    struct Case
    {
        LONG nCode;
        bool bHorz;
        bool bEnabled;
        // An index into g_pGlyphTable, used to draw the reference.
        int nGlyph;
    };
    // Codes -4 and -5 change their glyph with direction and with the enabled state. When disabled
    // they take the entry 15 further on: 4 becomes 19, 2 becomes 17, 5 becomes 20 and 3 becomes
    // 18.
    const Case cases[] = {
        {-4, true, true, 4},   {-4, false, true, 2},  {-4, true, false, 19},  {-4, false, false, 17},
        {-5, true, true, 5},   {-5, false, true, 3},  {-5, true, false, 20},  {-5, false, false, 18},
        {-6, true, true, 9},   {-7, false, true, 1},  {-8, true, true, 45},   {-9, true, true, 53},
        {-9, false, true, 52}, {-10, true, true, 55}, {-10, false, true, 54},
    };
    Surface surface(40, 40), reference(40, 40);
    for (const Case& c : cases)
    {
        surface.Clear();
        reference.Clear();
        pm.PaintTabButton(surface.DC(), kButton, c.nCode, true, c.bHorz, c.bEnabled, false, false, false, nullptr, 0,
                          false);
        // The reference is given no colour for entry 0 and the glyph's ink for entry 1.
        const COLORREF arrColors[2] = {kNone, pm.GetColor(c.bEnabled ? COLOR_BTNTEXT : 1017)};
        pInstalled->PaintGlyphCentered(&reference.DC(), kButton, *g_pGlyphTable[c.nGlyph], arrColors);
        EXPECT_EQ(reference.Pixels(), surface.Pixels())
            << "code " << c.nCode << (c.bHorz ? " horizontal" : " vertical") << (c.bEnabled ? "" : " disabled");
        // Makes sure that ink was laid down, as two blank surfaces would also have been equal.
        EXPECT_GT(surface.Count(kButton, arrColors[1]), 0) << "code " << c.nCode;
    }
}

// A hovered button looks raised, with light at the top left and dark at the bottom right. Pushing
// exchanges the two colours, and the last flag removes the frame even while hovered.
TEST(TabStripButtons, FramesOfHoveredAndPushedButtons)
{
    CExtPaintManager pm;
    Prepare(pm);
    const COLORREF clrLight = pm.GetColor(COLOR_BTNHIGHLIGHT), clrDark = pm.GetColor(COLOR_3DDKSHADOW);
    struct Case
    {
        const char* pszName;
        bool bEnabled;
        bool bHover;
        bool bPushed;
        bool bNoFrame;
        COLORREF clrTopLeft;
        COLORREF clrBottomRight;
    };
    const Case cases[] = {
        {"normal", true, false, false, false, kBackground, kBackground},
        {"hovered", true, true, false, false, clrLight, clrDark},
        {"pushed", true, true, true, false, clrDark, clrLight},
        {"disabled", false, false, false, false, kBackground, kBackground},
        {"hovered without frame", true, true, false, true, kBackground, kBackground},
    };
    Surface surface(40, 40);
    for (const Case& c : cases)
    {
        surface.Clear();
        pm.PaintTabButton(surface.DC(), kButton, -7, true, true, c.bEnabled, c.bHover, c.bPushed, false, nullptr, 0,
                          c.bNoFrame);
        // The button covers pixels 10 to 26 both ways. Corner and middle are probed on the top
        // edge and on the right edge, so a frame that draws only corners would fail.
        EXPECT_EQ(c.clrTopLeft, surface.At(10, 10)) << c.pszName;
        EXPECT_EQ(c.clrTopLeft, surface.At(18, 10)) << c.pszName;
        EXPECT_EQ(c.clrBottomRight, surface.At(26, 26)) << c.pszName;
        EXPECT_EQ(c.clrBottomRight, surface.At(26, 18)) << c.pszName;
    }
}

// The dark themes use fixed glyph colours in place of theme colours, and the owner's class can
// change them: the same Obsidian button is white on a plain owner and black in a popup menu.
TEST(TabStripButtons, FixedGlyphColoursOfTheDarkThemes)
{
    CProbe<CExtPaintManagerOffice2007_R2_Obsidian> obsidian;
    CProbe<CExtPaintManagerOffice2007_Black> black2007;
    CProbe<CExtPaintManagerOffice2010_R2_Black> black2010;
    CExtPopupMenuWnd popup;
    button_paint::CPlainOwner plain;
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        CObject* pOwner;
        bool bEnabled;
        COLORREF clrGlyph;
    };
    const Case cases[] = {
        {"Obsidian", &obsidian, &plain, true, RGB(255, 255, 255)},
        {"Obsidian in a popup menu", &obsidian, &popup, true, RGB(0, 0, 0)},
        {"Obsidian disabled", &obsidian, &plain, false, RGB(141, 141, 141)},
        {"Office 2007 Black", &black2007, &plain, true, RGB(255, 255, 255)},
        {"Office 2010 Black", &black2010, &plain, true, RGB(220, 220, 220)},
        {"Office 2010 Black disabled", &black2010, &plain, false, RGB(141, 141, 141)},
    };
    Surface surface(40, 40);
    // Middle grey differs from every glyph colour in the table, which holds both white and black.
    // The usual background could not be relied on for that.
    const COLORREF kGround = RGB(128, 128, 128);
    for (const Case& c : cases)
    {
        Prepare(*c.pPm);
        surface.DC().FillSolidRect(0, 0, 40, 40, kGround);
        c.pPm->PaintTabButton(surface.DC(), kButton, -7, true, true, c.bEnabled, false, false, false, c.pOwner, 0,
                              false);
        EXPECT_GT(surface.Count(kButton, c.clrGlyph), 0) << c.pszName;
        // Glyph and ground together have to fill the 17 x 17 = 289 pixels, so a third colour, from
        // a frame or a blended edge, fails the test.
        EXPECT_EQ(17 * 17, surface.Count(kButton, c.clrGlyph) + surface.Count(kButton, kGround)) << c.pszName;
    }
    // In high contrast the base colours return.
    obsidian.m_bHighContrast = true;
    surface.DC().FillSolidRect(0, 0, 40, 40, kGround);
    // A plain owner, for which the fixed colour was white before. The button text colour has to
    // appear now.
    obsidian.PaintTabButton(surface.DC(), kButton, -7, true, true, true, false, false, false, &plain, 0, false);
    EXPECT_GT(surface.Count(kButton, obsidian.GetColor(COLOR_BTNTEXT)), 0);
}

// ---- metrics ------------------------------------------------------------------------------

// Pins the visual style's answer: control theming off.
class TabStripMetrics : public ::testing::Test
{
protected:
    // A member of the fixture, so theming is off from before the test body starts until after it
    // ends.
    AppThemingOff m_themingOff;
};

// Asks each theme for the three gaps and the hover tracking, with grouping and high contrast as
// the variables. In high contrast the skinned and the Studio themes here give the same numbers as
// the base.
TEST_F(TabStripMetrics, IndentGapsAndHoverTrackingOfEachTheme)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CProbe<CExtPaintManagerStudio2005> studio2005;
    CProbe<CExtPaintManagerStudio2008> studio2008;
    CProbe<CExtPaintManagerStudio2010> studio2010;
    CProbe<CExtPaintManagerNativeXP> native;
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        // Points to the flag of the same theme as pPm. The loop can set it and put it back without
        // knowing the theme's type, which it must do since one theme serves several cases.
        bool* pbHighContrast;
        bool bHighContrast;
        bool bGrouped;
        int nIndent;
        int nEndGap;
        int nPageGap;
        bool bHoverTracking;
    };
    const Case cases[] = {
        {"base", &base, &base.m_bHighContrast, false, false, 4, 2, 2, false},
        {"base grouped", &base, &base.m_bHighContrast, false, true, 4, 2, -1, false},
        {"Office 2003", &office2003, &office2003.m_bHighContrast, false, false, 4, 2, 2, false},
        {"Luna-Blue", &luna, &luna.m_bHighContrast, false, false, 4, 2, 2, true},
        {"Luna-Blue high contrast", &luna, &luna.m_bHighContrast, true, false, 4, 2, 2, false},
        {"Studio 2005", &studio2005, &studio2005.m_bHighContrast, false, false, 0, 2, 2, false},
        {"Studio 2005 grouped", &studio2005, &studio2005.m_bHighContrast, false, true, 3, 2, -1, false},
        {"Studio 2005 high contrast", &studio2005, &studio2005.m_bHighContrast, true, false, 4, 2, 2, false},
        {"Studio 2008 unthemed", &studio2008, &studio2008.m_bHighContrast, false, false, 0, 0, 2, false},
        {"Studio 2008 unthemed grouped", &studio2008, &studio2008.m_bHighContrast, false, true, 0, 0, 0, false},
        {"Studio 2010", &studio2010, &studio2010.m_bHighContrast, false, false, 4, 4, 2, true},
        {"Studio 2010 high contrast", &studio2010, &studio2010.m_bHighContrast, true, true, 4, 2, -1, false},
        {"native unthemed", &native, &native.m_bHighContrast, false, false, 4, 2, 2, false},
    };
    CTestTabStrip strip;
    for (const Case& c : cases)
    {
        *c.pbHighContrast = c.bHighContrast;
        // Style bit 0x80 is what makes the strip grouped in these tests.
        strip.m_dwStyle = c.bGrouped ? 0x80 : 0;
        // The page gap starts at -1, the value that the grouped cases of base and Studio 2005
        // expect afterwards. The other two start at 0.
        int nIndent = 0, nEndGap = 0, nPageGap = -1;
        c.pPm->QueryTabWndMetrics(&strip, nIndent, nEndGap, nPageGap);
        EXPECT_EQ(c.nIndent, nIndent) << c.pszName;
        EXPECT_EQ(c.nEndGap, nEndGap) << c.pszName;
        EXPECT_EQ(c.nPageGap, nPageGap) << c.pszName;
        EXPECT_EQ(c.bHoverTracking, c.pPm->QueryTabWndHoverTracking(&strip)) << c.pszName;
        *c.pbHighContrast = false;
    }
}

// The size is both input and output, so each case shows what a theme adds. Luna-Blue adds 6 both
// ways, Studio 2010 adds 4 along a horizontal strip and 2 across it.
TEST_F(TabStripMetrics, ItemSizesOfEachThemeAndOrientation)
{
    CProbe<CExtPaintManagerOffice2003> office2003;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CProbe<CExtPaintManagerStudio2005> studio2005;
    CProbe<CExtPaintManagerStudio2008> studio2008;
    CProbe<CExtPaintManagerStudio2010> studio2010;
    CProbe<CExtPaintManagerNativeXP> native;
    struct Case
    {
        const char* pszName;
        CExtPaintManager* pPm;
        // Only the Studio 2005 cases vary this. Variant 2 enlarges the items by their position in
        // the strip; numbers outside the known ones, such as 7 or -1, have to behave like 3.
        int nStyleVariant;
        DWORD dwOrientation;
        // An index into the strip's items, where 0 is the first and 3 the last.
        int nItem;
        SIZE sizeExpected;
    };
    // Every item starts at 40 x 10.
    const Case cases[] = {
        {"Office 2003", &office2003, 3, 0, 1, {40, 10}},
        {"Luna-Blue", &luna, 3, 2, 1, {46, 16}},
        {"Studio 2005, variant 3", &studio2005, 3, 0, 0, {40, 10}},
        {"Studio 2005, variant 1", &studio2005, 1, 0, 0, {40, 10}},
        {"Studio 2005, variant 2, first item", &studio2005, 2, 0, 0, {52, 19}},
        {"Studio 2005, variant 2, middle item", &studio2005, 2, 1, 1, {40, 19}},
        {"Studio 2005, variant 2, last item", &studio2005, 2, 0, 3, {52, 19}},
        {"Studio 2005, variant 2, vertical last item", &studio2005, 2, 3, 3, {19, 22}},
        {"Studio 2005, unknown variant as 3", &studio2005, 7, 0, 0, {40, 10}},
        {"Studio 2005, negative variant as 3", &studio2005, -1, 2, 3, {40, 10}},
        {"Studio 2008 unthemed, horizontal", &studio2008, 3, 0, 1, {44, 21}},
        {"Studio 2008 unthemed, vertical", &studio2008, 3, 2, 1, {40, 14}},
        {"Studio 2010, horizontal", &studio2010, 3, 1, 1, {44, 12}},
        {"Studio 2010, vertical", &studio2010, 3, 3, 1, {42, 14}},
        {"native unthemed", &native, 3, 0, 1, {40, 10}},
    };
    CTestTabStrip strip;
    for (const Case& c : cases)
    {
        c.pPm->m_nStyleVariant = c.nStyleVariant;
        strip.m_dwOrientation = c.dwOrientation;
        // Set again for every case, since the call changes it in place.
        SIZE size = {40, 10};
        EXPECT_NO_THROW(c.pPm->AdjustTabItemSize(&strip, &strip.m_arrItems[c.nItem], false, size)) << c.pszName;
        EXPECT_EQ(c.sizeExpected.cx, size.cx) << c.pszName;
        EXPECT_EQ(c.sizeExpected.cy, size.cy) << c.pszName;
    }
    // Luna-Blue in high contrast keeps the size.
    luna.m_bHighContrast = true;
    // The item was enlarged by 6 before with the same starting size, so an unchanged width shows
    // the skin metrics are off.
    SIZE size = {40, 10};
    luna.AdjustTabItemSize(&strip, &strip.m_arrItems[0], false, size);
    EXPECT_EQ(40, size.cx);
}

// Three small queries in a row on one strip. Style and flags are put back after each part, so
// later checks do not depend on earlier ones.
TEST_F(TabStripMetrics, ExtentGapsAndButtonRectangles)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerOffice2007_R1> r1;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    CProbe<CExtPaintManagerStudio2005> studio2005;
    CProbe<CExtPaintManagerStudio2008> studio2008;
    CTestTabStrip strip;

    // Bottom and right strips of Studio 2008 are 2 pixels thicker unless
    // grouped; the other themes keep the extent.
    for (DWORD dwOrientation : {0u, 1u, 2u, 3u})
    {
        // The second value goes through the base theme as a control and has to stay at 20.
        int nExtent = 20, nBaseExtent = 20;
        studio2008.AdjustTabAreaExtent(&strip, dwOrientation, nExtent);
        base.AdjustTabAreaExtent(&strip, dwOrientation, nBaseExtent);
        EXPECT_EQ(dwOrientation == 1 || dwOrientation == 3 ? 22 : 20, nExtent) << dwOrientation;
        EXPECT_EQ(20, nBaseExtent);
    }
    // Grouped now. Orientation 1 is used because it is one of the two that gained pixels above.
    strip.m_dwStyle = 0x80;
    int nExtent = 20;
    studio2008.AdjustTabAreaExtent(&strip, 1, nExtent);
    EXPECT_EQ(20, nExtent) << "grouped";
    strip.m_dwStyle = 0;

    // Tabbed bars: Release 1 joins its tabs without a gap, except notebook
    // strips and in high contrast; the others leave the default.
    int nGap = 4;
    // False means that the theme has no gap of its own and the caller keeps its default.
    EXPECT_FALSE(base.QueryTabbedBarTabGap(nGap, false, &strip));
    EXPECT_FALSE(luna.QueryTabbedBarTabGap(nGap, false, &strip));
    EXPECT_FALSE(studio2008.QueryTabbedBarTabGap(nGap, false, &strip)) << "control theming off";
    // The one theme here that answers. The gap was 4 on the way in, so the 0 below was written by
    // this call.
    EXPECT_TRUE(r1.QueryTabbedBarTabGap(nGap, false, &strip));
    EXPECT_EQ(0, nGap);
    strip.m_bNotebook = true;
    EXPECT_FALSE(r1.QueryTabbedBarTabGap(nGap, false, &strip));
    // Notebook is switched off before high contrast goes on, so the next refusal has high contrast
    // as its only cause.
    strip.m_bNotebook = false;
    r1.m_bHighContrast = true;
    EXPECT_FALSE(r1.QueryTabbedBarTabGap(nGap, false, &strip));

    // The Studio themes move strip buttons one pixel right.
    RECT rc = {10, 10, 20, 20};
    // Both left and right move from 10 and 20 to 11 and 21, so the width is kept.
    studio2005.AdjustTabButtonRect(rc, &strip);
    EXPECT_EQ(CRect(11, 10, 21, 20), CRect(rc));
    // Starts from the already moved rectangle. The base leaves it, so the expected value is the
    // same as before.
    base.AdjustTabButtonRect(rc, &strip);
    EXPECT_EQ(CRect(11, 10, 21, 20), CRect(rc));
}

// ---- the native theme through a scripted visual style -------------------------------------

const COLORREF kPartFill = RGB(40, 160, 90);
// Marks the top row of the part. After the theme has turned the part for another side, this colour
// shows which edge the top row ended on.
const COLORREF kPartOuter = RGB(160, 40, 90);

// Draws every part as a flat fill with its top row (the side away from the
// pages of a tab on a top strip) in another colour.
HRESULT WINAPI PaintingDrawBackground(HTHEME, HDC hDC, int nPart, int nState, const RECT* pRect, const RECT*)
{
    // Recorded before drawing, with the full rectangle as received.
    g_arrDrawnStates.push_back({nPart, nState, *pRect});
    RECT rc = *pRect;
    HBRUSH hFill = ::CreateSolidBrush(kPartFill), hOuter = ::CreateSolidBrush(kPartOuter);
    ::FillRect(hDC, &rc, hFill);
    // Shrinks the copy to its first row; painted second, it covers that row of the fill.
    rc.bottom = rc.top + 1;
    ::FillRect(hDC, &rc, hOuter);
    ::DeleteObject(hFill);
    ::DeleteObject(hOuter);
    return S_OK;
}

class NativeTabItem : public ::testing::Test
{
protected:
    // Puts the drawing function above in place of the platform's, through the entry points held by
    // the global manager. The record is emptied here because it keeps the calls of earlier tests.
    void SetUp() override
    {
        Prepare(m_pm);
        g_PaintManager.m_UxTheme.m_entryPoints.pfnDrawThemeBackground = PaintingDrawBackground;
        g_arrDrawnStates.clear();
    }

    // Declared first, so the scripted style is in place before the theme is constructed and is
    // taken down after the theme is gone.
    scripted_visual_style::Script m_script;
    CExtPaintManagerNativeXP m_pm;
    CTestTabStrip m_strip;
    Surface m_surface{100, 100};
};

// Paints a selected middle item on every side. The part is asked for once, and the surface then
// shows whether it was turned so that its top row faces away from the pages.
TEST_F(NativeTabItem, ThemedTabFacesThePagesOnEverySide)
{
    struct Case
    {
        int nSide;
        // The top item of 20..60 by 20..40 grows by 2 on each side to 18..62 by 18..42, and then
        // moves 2 down to rows 20..44. The bottom item grows the same way and is not moved.
        RECT rcPart;   // the grown item, moved towards the pages on top and left strips
        POINT ptOuter; // on the side away from the pages
        POINT ptPageSide;
    };
    const Case cases[] = {
        {0, {18, 20, 62, 44}, {40, 20}, {40, 43}},
        {1, {18, 18, 62, 42}, {40, 41}, {40, 18}},
        {2, {20, 18, 44, 62}, {20, 40}, {43, 40}},
        {3, {18, 18, 42, 62}, {41, 40}, {18, 40}},
    };
    for (const Case& c : cases)
    {
        m_surface.Clear();
        g_arrDrawnStates.clear();
        ItemArgs a;
        a.bTopLeft = c.nSide == 0 || c.nSide == 2;
        a.bHorz = c.nSide < 2;
        a.rcItem = a.bHorz ? kItemH : kItemV;
        a.bSelected = true;
        a.pOwner = &m_strip;
        const RECT rcStrip = {0, 0, 100, 100};
        m_pm.PaintTabItem(m_surface.DC(), rcStrip, a.bTopLeft, a.bHorz, true, false, false, false, false, a.rcItem, 0,
                          0, nullptr, nullptr, nullptr, &m_strip, 1, kNone, kNone, kNone, kNone, kNone, false);
        // Asserted because the next lines read entry 0.
        ASSERT_EQ(1u, g_arrDrawnStates.size()) << c.nSide;
        EXPECT_EQ(1, g_arrDrawnStates[0].nPart);
        EXPECT_EQ(3, g_arrDrawnStates[0].nState) << "selected";
        const CRect rcPart(c.rcPart);
        // The part has two colours, so its full extent is the union of both bounds.
        EXPECT_EQ(rcPart, m_surface.Bounds(kPartFill) | m_surface.Bounds(kPartOuter)) << "side " << c.nSide;
        EXPECT_EQ(kPartOuter, m_surface.At(c.ptOuter.x, c.ptOuter.y)) << "side " << c.nSide;
        EXPECT_EQ(kPartFill, m_surface.At(c.ptPageSide.x, c.ptPageSide.y)) << "side " << c.nSide;
    }
}

// The first half checks the state number and rectangle passed to the theme for each condition, the
// second half the tinting on an MDI strip.
TEST_F(NativeTabItem, StatesGrowthAndCustomColours)
{
    struct Case
    {
        const char* pszName;
        bool bSelected;
        bool bEnabled;
        int nHover;
        int nPushed;
        // The index of the painted item. Hover and pushed have to equal it to count, and the first
        // and last items grow differently.
        int nIndex;
        int nState;
        // An unselected item is not grown, only moved 2 down. A selected first item grows by 2 at
        // the right alone and the last one at the left alone, so neither passes the end of the
        // strip.
        CRect rcDrawn;
    };
    const Case cases[] = {
        {"normal", false, true, -1, -1, 1, 1, {20, 22, 60, 42}},
        {"hovered", false, true, 1, -1, 1, 2, {20, 22, 60, 42}},
        {"pressed", false, true, 1, 1, 1, 5, {20, 22, 60, 42}},
        {"disabled", false, false, 1, 1, 1, 4, {20, 22, 60, 42}},
        {"selected first item", true, true, -1, -1, 0, 3, {20, 20, 62, 44}},
        {"selected last item", true, true, -1, -1, 3, 3, {18, 20, 60, 44}},
    };
    for (const Case& c : cases)
    {
        g_arrDrawnStates.clear();
        m_strip.m_bItemEnabled = c.bEnabled;
        m_strip.m_nHover = c.nHover;
        m_strip.m_nPushed = c.nPushed;
        const RECT rcStrip = {0, 0, 100, 100};
        // Called directly because PaintItem would fix the index at 0.
        m_pm.PaintTabItem(m_surface.DC(), rcStrip, true, true, c.bSelected, false, false, false, false, kItemH, 0, 0,
                          nullptr, nullptr, nullptr, &m_strip, c.nIndex, kNone, kNone, kNone, kNone, kNone, false);
        ASSERT_EQ(1u, g_arrDrawnStates.size()) << c.pszName;
        EXPECT_EQ(c.nState, g_arrDrawnStates[0].nState) << c.pszName;
        EXPECT_EQ(c.rcDrawn, CRect(g_arrDrawnStates[0].rc)) << c.pszName;
    }
    // An MDI strip with a background colour: the part, darkened, grey and
    // tinted, laid over the strip at alpha 64.
    m_strip.m_bItemEnabled = true;
    m_strip.m_bMdi = true;
    // The cases above left their parts on the surface, and the blend below is reckoned over a bare
    // background.
    m_surface.Clear();
    const RECT rcStrip = {0, 0, 100, 100};
    const COLORREF kTint = RGB(30, 90, 200);
    m_pm.PaintTabItem(m_surface.DC(), rcStrip, true, true, false, false, false, false, false, kItemH, 0, 0, nullptr,
                      nullptr, nullptr, &m_strip, 1, kNone, kTint, kNone, kNone, kNone, false);
    // The saturation is left alone here, unlike in ExpectedTint, so the weighted grey is taken
    // from a darkened colour and not from a grey.
    const COLORREF clrDark = AdjustColorHLS(kPartFill, 0, -0.5, 0);
    const int nGrey = (30 * GetRValue(clrDark) + 59 * GetGValue(clrDark) + 11 * GetBValue(clrDark)) / 100;
    double dHue = 0, dSat = 0, dLight = 0, dGreyHue = 0, dGreySat = 0, dGreyLight = 0;
    RGBtoHLS(kTint, &dHue, &dSat, &dLight);
    RGBtoHLS(RGB(nGrey, nGrey, nGrey), &dGreyHue, &dGreySat, &dGreyLight);
    const COLORREF clrTinted = HLStoRGB(dHue, dGreyLight, dSat);
    // 64 parts of the tinted colour and 191 of what lies below, out of 255. A channel of 100 over
    // 255 gives (6400 + 48705) / 255 = 216.
    auto mix = [](int nTop, int nBelow) { return (nTop * 64 + nBelow * 191) / 255; };
    const COLORREF clrExpected =
        RGB(mix(GetRValue(clrTinted), 255), mix(GetGValue(clrTinted), 255), mix(GetBValue(clrTinted), 255));
    // Row 32 is well inside the part, away from the differently coloured top row at 22.
    EXPECT_PRED2(NearColor, clrExpected, m_surface.At(40, 32));
}

// The item is selected, grouped and active. An empty record shows that the visual style was not
// used at all, and the face colour that the base block was drawn.
TEST_F(NativeTabItem, GroupedStripsTakeTheBaseBody)
{
    const RECT rcStrip = {0, 0, 100, 100};
    m_pm.PaintTabItem(m_surface.DC(), rcStrip, true, true, true, false, true, true, false, kItemH, 0, 0, nullptr,
                      nullptr, nullptr, &m_strip, 1, kNone, kNone, kNone, kNone, kNone, false);
    EXPECT_TRUE(g_arrDrawnStates.empty());
    EXPECT_EQ(m_pm.GetColor(COLOR_BTNFACE), m_surface.At(40, 30));
}

// The counterpart of the unthemed cases in TabStripMetrics. Both themes have to give the same
// answers once a visual style is there, so one loop serves them.
TEST_F(NativeTabItem, StripMetricsWithControlTheming)
{
    CExtPaintManagerStudio2008 studio2008;
    // The scripted "TAB" part is 17 x 20.
    for (CExtPaintManager* pPm : std::initializer_list<CExtPaintManager*>{&m_pm, &studio2008})
    {
        // The run-time class name is used to tell the two themes apart in failure messages.
        const std::string name = pPm->GetRuntimeClass()->m_lpszClassName;
        m_strip.m_dwOrientation = 0;
        SIZE size = {40, 10};
        pPm->AdjustTabItemSize(&m_strip, &m_strip.m_arrItems[0], false, size);
        // The width gains 4. The height becomes that of the scripted part, 20, and not 10 plus a
        // padding.
        EXPECT_EQ(CSize(44, 20), CSize(size)) << name;
        m_strip.m_dwOrientation = 3;
        size = SIZE{40, 10};
        pPm->AdjustTabItemSize(&m_strip, &m_strip.m_arrItems[0], false, size);
        // On a vertical strip the 4 pixels go to the height and the width stays.
        EXPECT_EQ(CSize(40, 14), CSize(size)) << name;
        // All three start at -1, so a call that sets none of them gives -3 and fails.
        int nIndent = -1, nEndGap = -1, nPageGap = -1;
        pPm->QueryTabWndMetrics(&m_strip, nIndent, nEndGap, nPageGap);
        EXPECT_EQ(0, nIndent + nEndGap + nPageGap) << name;
        int nGap = 4;
        EXPECT_TRUE(pPm->QueryTabbedBarTabGap(nGap, false, &m_strip)) << name;
        EXPECT_EQ(1, nGap) << name;
        EXPECT_TRUE(pPm->QueryTabWndHoverTracking(&m_strip)) << name;
        int nExtent = 20;
        // Orientation 3 is one of the sides that grow by 2; the strip is not grouped at this
        // point.
        pPm->AdjustTabAreaExtent(&m_strip, 3, nExtent);
        EXPECT_EQ(22, nExtent) << name;
    }
    // The native strip stops tracking hover with style bit 0x80000000; a
    // grouped strip keeps the base metrics.
    m_strip.m_dwStyle = 0x80000000;
    // Asked of the native theme alone, which answered true in the loop with no style bits set.
    EXPECT_FALSE(m_pm.QueryTabWndHoverTracking(&m_strip));
    m_strip.m_dwStyle = 0x80;
    int nIndent = 0, nEndGap = 0, nPageGap = -1;
    m_pm.QueryTabWndMetrics(&m_strip, nIndent, nEndGap, nPageGap);
    // These are the numbers of the grouped base case, though the visual style is still in place.
    EXPECT_EQ(4, nIndent);
    EXPECT_EQ(-1, nPageGap);
}

} // namespace

} // namespace tab_paint_test
