// Popup menu geometry: the window size, the window rectangle kept on the
// monitor (the clamp and flip table, the combined region) and the chain of
// open sub-menus with real windows.
#include <gtest/gtest.h>

#include "popup_test_support.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/theme_ids.h"

#include <algorithm>
#include <vector>

namespace {

// A theme with one-pixel menu borders.
class CGeometryTheme : public CExtPaintManager
{
public:
    void GetPopupMenuBorderMetrics(RECT& rc, CObject*, LPARAM) override { rc = {1, 1, 1, 1}; }
    int GetMenuExpandButtonHeight() override { return 16; }
    // Returning the value unscaled makes the expected pixel sizes in the tables independent of the
    // display's scaling.
    int UiScale(int nValue, int) const override { return nValue; }
};

CGeometryTheme& GeometryTheme()
{
    // One instance serves the menus that do not override GetPaintManager again. Its address is
    // handed out, so it has to outlive them, which a function-local static does.
    static CGeometryTheme s_theme;
    return s_theme;
}

// A menu on a fixed 800 x 600 monitor, with a chosen shadow size and, when
// set, a fixed window size.
class CGeometryMenu : public CExtPopupMenuWnd
{
public:
    CExtPaintManager* GetPaintManager() override { return &GeometryTheme(); }
    int GetShadowSize() override { return m_nShadow; }
    // The rectangle asked about is ignored, so the expected positions do not depend on the
    // monitors of the machine running the tests.
    void QueryMonitorArea(const RECT&, RECT& rcArea) override { rcArea = {0, 0, 800, 600}; }
    // The width alone decides: a fixed size with a cx of 0 falls through to the base class's
    // calculation, whatever its cy.
    void CalcWindowSize(SIZE& size) override
    {
        if (m_sizeFixed.cx > 0)
            size = m_sizeFixed;
        else
            CExtPopupMenuWnd::CalcWindowSize(size);
    }
    // Writes the tracking point directly, so that RecalcPosition can be tested without opening a
    // window through DoTrack.
    void SetTrackPoint(POINT pt) { m_ptTrack = pt; }
    // The placement table reads bit 1 of these flags to see whether the exclusion rectangle is
    // still in force after placement.
    BYTE PopupFlags() const { return m_nPopupFlags; }
    CRect WindowItemArea() const { return m_rcWindowItemArea; }

    int m_nShadow = 0;
    CSize m_sizeFixed = CSize(0, 0);
};

// Traced for the second row: 80 + 2 for the borders + 10 + 4 gives 96 wide, and 50 + 2 + 4 + 1
// gives 57 high. In the fourth row 0 + 2 + 4 is below the minimum of 2 * 4 + 10 = 18, so the width
// is 18 and the height 18 + 1 + 1 = 20.
TEST(PopupMenuGeometry, WindowSizeAddsMarginsLeftAreaShadowAndTheExtraPixels)
{
    struct Row
    {
        int content_cx, content_cy, left_area, shadow;
        bool item;
        int cx, cy;
    };
    // Borders 1 each side; both sizes at least 2s + 10, then cy + 1, and one
    // more without a displayed item.
    const Row rows[] = {
        {80, 50, 0, 0, true, 82, 53}, {80, 50, 10, 4, true, 96, 57}, {80, 50, 0, 4, false, 86, 58},
        {0, 0, 0, 4, false, 18, 20},  {2, 3, 0, 0, true, 10, 11},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.content_cx << "x" << r.content_cy << " s=" << r.shadow);
        CGeometryMenu menu;
        if (r.item)
        {
            ASSERT_TRUE(menu.ItemInsertSpecial(100, -1, "Um"));
        }
        menu.RecalcContentSize();
        // Set after RecalcContentSize, so the row's content size replaces the one measured from
        // the item and no font metrics enter the result.
        menu.SetContentSize(CSize(r.content_cx, r.content_cy));
        menu.SetLeftAreaWidth(r.left_area);
        menu.m_nShadow = r.shadow;
        SIZE size = {0, 0};
        menu.CalcWindowSize(size);
        EXPECT_EQ(r.cx, size.cx);
        EXPECT_EQ(r.cy, size.cy);
    }
}

// A resizable menu keeps the theme's resize band (10 pixels in the base
// theme) below its items: the window grows by it and no item reaches into it.
TEST(PopupMenuGeometry, TheResizeBandOfAResizableMenuIsBelowTheItems)
{
    // The two menus differ in the resizing flag alone, so the difference in height can be put down
    // to the band.
    CGeometryMenu plain, resizable;
    resizable.TrackFlagsSet(TPMX_RIBBON_RESIZING);
    for (CGeometryMenu* pMenu : {&plain, &resizable})
    {
        ASSERT_TRUE(pMenu->ItemInsertSpecial(100, -1, "Abrir o lote"));
        ASSERT_TRUE(pMenu->ItemInsertSpecial(101, -1, "Fechar o lote"));
        pMenu->RecalcContentSize();
    }
    SIZE sizePlain = {0, 0}, sizeResizable = {0, 0};
    plain.CalcWindowSize(sizePlain);
    resizable.CalcWindowSize(sizeResizable);
    EXPECT_EQ(sizePlain.cx, sizeResizable.cx);
    EXPECT_EQ(sizePlain.cy + 10, sizeResizable.cy);

    // This overload takes the point and the area as arguments, so no tracking point or exclusion
    // rectangle has to be set first.
    const CRect rcWnd = resizable.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 800, 600));
    CRect rcLast;
    resizable.GetItemRect(1, rcLast, true);
    // The shadow is 0 here, so the border and the band are all that is taken off the height.
    const int nBandTop = rcWnd.Height() - 1 - 10; // above the 1-pixel border
    EXPECT_LE(rcLast.bottom, nBandTop);
}

// A column menu's icon column is at least 22 pixels (scaled horizontally by
// the theme, here three times as much as vertically, so the items' own
// height does not reach it) and its content at least 80 pixels wide,
// however small its items.
TEST(PopupMenuGeometry, IconColumnAndContentWidthHaveTheirFloors)
{
    class CScaledTheme : public CGeometryTheme
    {
    public:
        // Axis 0 is the horizontal one. Leaving the other axis unscaled keeps the item's height
        // the same at both scales.
        int UiScale(int nValue, int nAxis) const override { return nAxis == 0 ? nValue * m_nScale : nValue; }
        int m_nScale = 1;
    };
    class CScaledMenu : public CGeometryMenu
    {
    public:
        CExtPaintManager* GetPaintManager() override { return &m_theme; }
        // The theme belongs to the menu, so a scale set for one pass of the loop cannot leak into
        // the next.
        CScaledTheme m_theme;
    };
    for (const int nScale : {1, 3})
    {
        SCOPED_TRACE(nScale);
        CScaledMenu menu;
        menu.m_theme.m_nScale = nScale;
        ASSERT_TRUE(menu.ItemInsertSpecial(100, -1, ""));
        menu.RecalcContentSize();
        // Unscaled, the empty item is narrower than the floor.
        if (nScale == 1)
            EXPECT_EQ(80, menu.GetContentSize().cx);
        else
            EXPECT_GT(menu.GetContentSize().cx, 80);
        // At scale 1 the result is 24, already above the floor of 22. At scale 3 the floor is 66
        // and decides, which shows that it is scaled.
        EXPECT_EQ(std::max(24, 22 * nScale), menu.ItemGetAt(0).m_nIconAreaWidth);
    }
}

// A tool-button-like item is at least as large as the theme's tool button;
// under the skinned theme the button's width is added to the item's instead.
TEST(PopupMenuGeometry, CompactItemsTakeTheThemesToolButtonSize)
{
    class CToolButtonTheme : public CGeometryTheme
    {
    public:
        // The tests vary this size and the theme id below separately, because the id selects
        // whether the button's width is a minimum or an addition.
        CSize GetBarButtonExtraSize(CObject*, LPARAM) override { return m_sizeButton; }
        UINT GetThemeNameResourceId() const override { return m_nThemeId; }
        CSize m_sizeButton = CSize(0, 0);
        UINT m_nThemeId = IDS_EXT_PM_OFFICE2000;
    };
    class CToolButtonMenu : public CGeometryMenu
    {
    public:
        CExtPaintManager* GetPaintManager() override { return &m_theme; }
        CToolButtonTheme m_theme;
    };
    // Measures one item in a fresh menu. The theme is set up before the item is inserted, so the
    // measurement already sees the button size and the theme id.
    auto measure = [](const CSize& sizeButton, UINT nThemeId) {
        CToolButtonMenu menu;
        menu.m_theme.m_sizeButton = sizeButton;
        menu.m_theme.m_nThemeId = nThemeId;
        // A non-fatal check, because the fatal ASSERT macros return without a value and cannot
        // stand in a lambda that returns a CSize.
        EXPECT_TRUE(menu.ItemInsertSpecial(100, -1, "Lance"));
        menu.ItemSetCompact(0, true);
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetAt(0);
        return CSize(item.m_nWidth, item.m_nHeight);
    };
    // With a button of 0 x 0 the theme adds nothing, which leaves the item's own size as the
    // baseline for the cases below.
    const CSize own = measure(CSize(0, 0), IDS_EXT_PM_OFFICE2000);
    // Both dimensions must exceed the 5 x 5 button used below, or the smaller-button case would
    // prove nothing.
    ASSERT_GT(own.cx, 10);
    ASSERT_GT(own.cy, 10);
    struct Case
    {
        const char* name;
        CSize button;
        UINT theme;
        CSize expected;
    };
    // The width is the larger of the two or, under the skinned theme, their sum; the height is the
    // larger of the two in either case. A 30 x 50 button thus gives own.cx + 30 by 50, and a 30 x
    // 5 one leaves the height at own.cy.
    const Case cases[] = {
        {"larger button", CSize(200, 50), IDS_EXT_PM_OFFICE2000, CSize(200, 50)},
        {"smaller button", CSize(5, 5), IDS_EXT_PM_OFFICE2000, own},
        {"wider only", CSize(own.cx + 1, 0), IDS_EXT_PM_OFFICE_XP, CSize(own.cx + 1, own.cy)},
        {"skinned theme adds the width", CSize(30, 50), IDS_EXT_PM_SKIN, CSize(own.cx + 30, 50)},
        {"skinned theme keeps its height", CSize(30, 5), IDS_EXT_PM_SKIN, CSize(own.cx + 30, own.cy)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, measure(c.button, c.theme));
    }
}

// The marked item is the last of its row. With ten items a quarter of 560 is 140, so rows of 150
// apply: three items make 168, the first sum to reach 150, which marks 2, 5 and 8. With forty
// items ten make exactly 560, marking 9, 19 and 29; item 39 also fills its row but, being the
// last, gets no mark.
TEST(PopupMenuGeometry, RowBreaksMakeRowsOfAQuarterOfTheTotalWidth)
{
    struct Row
    {
        int count;
        int separator; // index of a separator, -1 none
        bool automatic;
        std::vector<int> breaks;
    };
    // Each item is 50 pixels wide with its margins, 56 with the gap.
    const Row rows[] = {
        {2, -1, true, {}},           // 112 in all: one row
        {2, -1, false, {}},          // rows of 150 pixels: still one
        {10, -1, true, {2, 5, 8}},   // 560: rows of 150
        {10, 4, true, {2, 7}},       // a separator starts the count again
        {40, -1, true, {9, 19, 29}}, // 2240: rows of 560
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.count << " items, separator " << r.separator);
        CGeometryMenu menu;
        menu.TrackFlagsSet(TPMX_ROW_LAYOUT);
        for (int i = 0; i < r.count; ++i)
        {
            // A command id of 0 inserts a separator. With one at index 4, items 5 to 7 fill a row
            // of their own and the second mark falls on 7.
            ASSERT_TRUE(menu.ItemInsertSpecial(i == r.separator ? 0 : static_cast<UINT>(100 + i), -1, "x"));
        }
        for (int i = 0; i < r.count; ++i)
        {
            // The measured width is overwritten so that the sums do not depend on the font: 48
            // becomes 50 with the margins and 56 with the gap.
            menu.ItemGetAt(i).m_nWidth = 48;
            // Each item starts out marked, so the calculation must also clear old breaks and not
            // merely add new ones.
            menu.ItemSetRowBreak(i, true);
        }
        menu.CalcRowBreaks(r.automatic);
        std::vector<int> breaks;
        for (int i = 0; i < r.count; ++i)
            if (menu.ItemIsRowBreak(i))
                breaks.push_back(i);
        EXPECT_EQ(r.breaks, breaks);
    }
}

// One placement: alignment, exclusion rectangle (none when empty),
// combined, sub-menu; what comes out.
struct PlacementRow
{
    const char* name;
    // The alignment asked for. Placement may rewrite it in the menu's track flags, so the outcome
    // is compared separately in align_after.
    UINT align;
    // In screen coordinates. An empty rectangle is passed to the menu as a null pointer.
    RECT exclude;
    bool combined;
    bool submenu;
    POINT point;
    SIZE size;
    RECT expected;
    UINT align_after;
    // 0 when the menu is not joined to its button; the row then also expects no window region.
    int side;
    bool scrolling;
    // False both when no rectangle was given and when placement had to drop it because the menu
    // ends up covering the button.
    bool exclusion_kept;
};

// Examples on the 800 x 600 monitor: below a button, 580 + 200 passes 600, so the menu ends at the
// button's top, 560, and starts at 360. A sub-menu at 780 + 100 passes 800, so it ends at its
// item's left edge, 700. Above a button, 20 - 200 is negative, so the menu is moved to 0 and gives
// up the exclusion rectangle while keeping its alignment flag.
TEST(PopupMenuGeometry, ClampAndFlipTable)
{
    const RECT kNone = {0, 0, 0, 0};
    // A combined window's rectangle includes the button, and the menu overlaps the button by one
    // pixel. Below a button at 100 to 120 the menu starts at 119 and ends at 319, so the window
    // spans 100 to 319. Above a button at 400 to 420 it runs from 201 to 401 and the window ends
    // at 420.
    const PlacementRow rows[] = {
        {"context menu that fits",
         0,
         kNone,
         false,
         false,
         {100, 100},
         {100, 200},
         {100, 100, 200, 300},
         0,
         0,
         false,
         false},
        {"context menu at the bottom-right ends at the point",
         0,
         kNone,
         false,
         false,
         {750, 500},
         {100, 200},
         {650, 300, 750, 500},
         0,
         0,
         false,
         false},
        {"below a button",
         TPMX_TOPALIGN,
         {300, 100, 380, 120},
         false,
         false,
         {300, 120},
         {100, 200},
         {300, 120, 400, 320},
         TPMX_TOPALIGN,
         0,
         false,
         true},
        {"below a button at the bottom flips above it",
         TPMX_TOPALIGN,
         {300, 560, 380, 580},
         false,
         false,
         {300, 580},
         {100, 200},
         {300, 360, 400, 560},
         TPMX_BOTTOMALIGN,
         0,
         false,
         true},
        {"above a button at the top is pushed back onto the monitor",
         TPMX_BOTTOMALIGN,
         {300, 20, 380, 40},
         false,
         false,
         {300, 20},
         {100, 200},
         {300, 0, 400, 200},
         TPMX_BOTTOMALIGN,
         0,
         false,
         false},
        {"left of a button",
         TPMX_RIGHTALIGN,
         {300, 100, 380, 120},
         false,
         false,
         {300, 100},
         {100, 200},
         {200, 100, 300, 300},
         TPMX_RIGHTALIGN,
         0,
         false,
         true},
        {"sub-menu at the right edge flips to the left of its item",
         0,
         {700, 100, 780, 120},
         false,
         true,
         {780, 100},
         {100, 200},
         {600, 100, 700, 300},
         TPMX_LEFTALIGN,
         0,
         false,
         true},
        {"sub-menu at the bottom ends level with its item",
         0,
         {300, 500, 380, 520},
         false,
         true,
         {380, 500},
         {100, 200},
         {380, 321, 480, 521},
         TPMX_LEFTALIGN,
         0,
         false,
         true},
        {"taller than the monitor: cut, with scroll buttons",
         0,
         kNone,
         false,
         false,
         {100, 100},
         {100, 700},
         {100, 0, 200, 600},
         0,
         0,
         true,
         false},
        {"combined below a button",
         TPMX_TOPALIGN,
         {300, 100, 380, 120},
         true,
         false,
         {300, 120},
         {100, 200},
         {300, 100, 400, 319},
         TPMX_TOPALIGN,
         CExtPopupBaseWnd::COMBINED_BELOW,
         false,
         true},
        {"combined above a button",
         TPMX_BOTTOMALIGN,
         {300, 400, 380, 420},
         true,
         false,
         {300, 400},
         {100, 200},
         {300, 201, 400, 420},
         TPMX_BOTTOMALIGN,
         CExtPopupBaseWnd::COMBINED_ABOVE,
         false,
         true},
        {"a top-level menu pushed back loses its combined look",
         TPMX_BOTTOMALIGN,
         {300, 20, 380, 40},
         true,
         false,
         {300, 20},
         {100, 200},
         {300, 0, 400, 200},
         TPMX_BOTTOMALIGN,
         0,
         false,
         false},
    };
    for (const PlacementRow& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Declared before the menu that may point to it, so it is destroyed after that menu.
        CGeometryMenu parent;
        CGeometryMenu menu;
        if (r.submenu)
        {
            // Both the level and the parent are set before the position is calculated, since a
            // sub-menu is placed by other rules than a top-level one.
            menu.SetTopLevel(false);
            menu.SetParentMenuWnd(&parent);
        }
        else
            menu.SetTopLevel(true);
        menu.m_sizeFixed = r.size;
        // The combining flag is added to the alignment bits; the later check masks it out again
        // with TPMX_ALIGN_MASK.
        menu.TrackFlagsSet(r.align | (r.combined ? TPMX_COMBINE_ANY_SIDE : 0));
        const bool bExclude = !::IsRectEmpty(&r.exclude);
        menu.SetExcludeArea(bExclude ? &r.exclude : nullptr, r.combined);
        menu.SetTrackPoint(r.point);
        // Size, flags, exclusion rectangle and point must be in place by now. This step settles
        // the flip, the side and the scrolling that the checks below read back.
        menu.RecalcPosition(false);
        CRect rc;
        menu.CalcWindowRect(rc);
        EXPECT_EQ(CRect(r.expected), rc);
        EXPECT_EQ(r.align_after, menu.TrackFlagsGet() & TPMX_ALIGN_MASK);
        EXPECT_EQ(r.side, menu.GetCombinedAreaSide());
        EXPECT_EQ(r.scrolling, (menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_SCROLLING) != 0);
        EXPECT_EQ(r.exclusion_kept, (menu.PopupFlags() & 1) != 0);
        // The region goes with the combined look: a menu that was pushed back and lost its side
        // must not keep one.
        EXPECT_EQ(r.side != 0, menu.GetWindowRegion() != nullptr);
    }
}

// The window is the box around both parts: the menu starts at 119, one pixel over the button, and
// 119 + 200 + 4 gives the bottom at 323; 300 + 100 + 4 gives the right edge at 404. The item area
// starts 19 below the window's top and is 100 - 4 by 200 - 4 in size.
TEST(PopupMenuGeometry, CombinedRegionJoinsTheMenuAndItsButton)
{
    // Below a button with a shadow of 4: the region is the menu and the
    // button, each with its shadow strips, in window coordinates.
    CGeometryMenu menu;
    menu.SetTopLevel(true);
    menu.m_nShadow = 4;
    menu.m_sizeFixed = CSize(100, 200);
    menu.TrackFlagsSet(TPMX_TOPALIGN | TPMX_COMBINE_ANY_SIDE);
    const RECT rcButton = {300, 100, 380, 120};
    menu.SetExcludeArea(&rcButton, true);
    menu.SetTrackPoint({300, 120});
    menu.RecalcPosition(false);
    CRect rc;
    menu.CalcWindowRect(rc);
    ASSERT_EQ(CExtPopupBaseWnd::COMBINED_BELOW, menu.GetCombinedAreaSide());
    EXPECT_EQ(CRect(300, 100, 404, 323), rc) << "the menu (one pixel up) and its shadow under the button";
    EXPECT_EQ(CRect(0, 19, 96, 215), menu.WindowItemArea()) << "the menu less its shadow, in the box";
    HRGN hRgn = menu.GetWindowRegion();
    ASSERT_NE(nullptr, hRgn);
    struct Probe
    {
        int x, y;
        bool inside;
    };
    // The button's part is 80 + 4 wide, so x = 83 is inside and 84 outside down to y = 18. From y
    // = 19 the menu's part is 104 wide and ends at y = 223, with the right and bottom edges
    // themselves outside.
    const Probe probes[] = {
        {0, 0, true},    {83, 0, true},    {84, 0, false},    {84, 18, false},  {0, 19, true},
        {103, 19, true}, {103, 222, true}, {104, 100, false}, {50, 223, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.inside, ::PtInRegion(hRgn, p.x, p.y) != FALSE) << p.x << "," << p.y;
}

// The ribbon as the menus see it.
class CFakeRibbon : public CExtPopupMenuRibbonServices
{
public:
    // Installs itself for as long as it lives, so a test declares it ahead of its menus: they are
    // then destroyed first, with the services still in place.
    CFakeRibbon() { CExtServices::Install<CExtPopupMenuRibbonServices>(this); }
    ~CFakeRibbon() override { CExtServices::Install<CExtPopupMenuRibbonServices>(nullptr); }
    // A copy's destructor would uninstall the services while the first object is still in use.
    CFakeRibbon(const CFakeRibbon&) = delete;
    CFakeRibbon& operator=(const CFakeRibbon&) = delete;
    bool IsRibbonPageWithoutFade(HWND hWnd) override { return hWnd == m_hWndQuietPage; }
    bool IsRibbonPopupMenu(const CExtPopupMenuWnd*) override { return false; }
    // The pane is 200 x 200 and the minimal size 260 x 150: wider but lower than the pane, so the
    // width and the height test different sides of the maximum.
    bool GetApplicationMenuRightPane(CExtPopupMenuWnd*, RECT& rc, SIZE& size) override
    {
        rc = {500, 100, 700, 300};
        size = {260, 150};
        return true;
    }
    HWND m_hWndQuietPage = nullptr;
};

TEST(PopupMenuGeometry, SubMenuOfARibbonApplicationMenuCoversItsRightPane)
{
    CFakeRibbon ribbon;
    CGeometryMenu app;
    app.SetTopLevel(true);
    // This flag on the parent is what sends the sub-menu to the pane; clearing it further down
    // brings back the usual placement.
    app.TrackFlagsSet(TPMX_RIBBON_FILE_MENU);
    CGeometryMenu sub;
    sub.SetTopLevel(false);
    sub.SetParentMenuWnd(&app);
    sub.m_nShadow = 4;
    sub.RecalcContentSize();
    SIZE size = {0, 0};
    sub.CalcWindowSize(size);
    EXPECT_EQ(256, size.cx) << "the pane's minimal size less the shadow";
    // A lower bound rather than an exact height, because the content may ask for more than 150 - 4
    // = 146.
    EXPECT_GE(size.cy, 146);
    CRect rc;
    sub.CalcWindowRect(rc);
    // The width is the larger of 200 and 260 - 4 = 256, the height the larger of 200 and 150 - 4 =
    // 146. From (500, 100) that reaches (756, 300).
    EXPECT_EQ(CRect(500, 100, 756, 300), rc) << "the pane, at least its minimal size less the shadow";
    EXPECT_EQ(CRect(0, 0, 256, 146), sub.WindowItemArea());

    // A plain sub-menu is placed as usual.
    app.TrackFlagsSet(0);
    sub.m_sizeFixed = CSize(100, 200);
    // The item ends at 180 and the sub-menu is 100 wide, so it fits to the right of the item and
    // spans 180 to 280.
    const RECT rcItem = {100, 100, 180, 120};
    sub.SetExcludeArea(&rcItem);
    sub.SetTrackPoint({180, 100});
    sub.RecalcPosition(false);
    sub.CalcWindowRect(rc);
    EXPECT_EQ(CRect(180, 100, 280, 300), rc);
}

TEST(PopupMenuGeometry, CloseFadeOnlyForRibbonChainsThatMayFade)
{
    CFakeRibbon ribbon;
    test_support::TestWindow page(50, 50, false);
    // Fading needs layered windows, so the expected answer follows what the paint manager found on
    // the running system.
    const bool bLayered = g_PaintManager.m_bOsWin2000Plus && g_PaintManager.m_pfnSetLayeredWindowAttributes != nullptr;
    CGeometryMenu top;
    top.SetTopLevel(true);
    CGeometryMenu sub;
    sub.SetTopLevel(false);
    sub.SetParentMenuWnd(&top);
    EXPECT_FALSE(top.IsCloseFadeEnabled()) << "a plain menu closes at once";
    EXPECT_FALSE(sub.IsCloseFadeEnabled());
    top.TrackFlagsSet(TPMX_RIBBON_MODE);
    EXPECT_EQ(bLayered, top.IsCloseFadeEnabled());
    EXPECT_EQ(bLayered, sub.IsCloseFadeEnabled()) << "through the chain's top menu";
    // The flag is set on the top menu and checked on the sub-menu, which has none of its own.
    top.TrackFlagsSet(TPMX_RIBBON_MODE | TPMX_NO_FADE_OUT);
    EXPECT_FALSE(sub.IsCloseFadeEnabled());
    // Allows fading again, so that the refusal below can come from the owner page alone.
    top.TrackFlagsSet(TPMX_RIBBON_MODE);
    top.SetOwnerBarHwnd(page.hwnd());
    ribbon.m_hWndQuietPage = page.hwnd();
    EXPECT_FALSE(top.IsCloseFadeEnabled()) << "the ribbon page asks for no fade";
}

// ---------------------------------------------------------------------------
// The chain of open menus, with real windows

class PopupMenuChainTest : public ::testing::Test
{
protected:
    // Builds three items: a command at index 0, the sub-menu at 1 and a command at 2. The tests
    // rely on these indexes.
    void SetUp() override
    {
        // Expanding and animation are switched off so that the menus show all their items and have
        // their final size as soon as they open.
        CExtPopupMenuWnd::g_bMenuExpanding = false;
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        m_menu.SetCmdReceiverHwnd(m_owner.hwnd());
        m_menu.SetTopLevel(true);
        m_menu.m_sizeFixed = CSize(0, 0);
        ASSERT_TRUE(m_menu.ItemInsertSpecial(101, -1, "Um", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
        // A plain CExtPopupMenuWnd, so none of CGeometryMenu's overrides apply to it. After the
        // insertion the tests reach it through item 1.
        CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
        pSub->SetCmdReceiverHwnd(m_owner.hwnd());
        ASSERT_TRUE(pSub->ItemInsertSpecial(201, -1, "A", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
        ASSERT_TRUE(pSub->ItemInsertSpecial(202, -1, "B", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
        ASSERT_TRUE(m_menu.ItemInsertPopup(pSub, -1, "Mais"));
        ASSERT_TRUE(m_menu.ItemInsertSpecial(102, -1, "Dois", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
        m_menu.RecalcContentSize();
    }
    // The site keeps static pointers to menus. They are cleared while m_menu still exists, because
    // it is destroyed after this method and the next test starts with a new one.
    void TearDown() override
    {
        m_menu.CloseMenu(false);
        CExtPopupMenuWnd::SiteSetTopMenu(nullptr);
        CExtPopupMenuWnd::SiteSetActiveMenu(nullptr);
        CExtPopupMenuWnd::SiteSetLockingMenu(nullptr);
        CExtPopupMenuWnd::g_bMenuExpanding = true;
    }
    CExtPopupMenuWnd* Sub() { return m_menu.ItemGetSubMenu(1); }

    popup_test::PopupSwitches m_switches;
    // Declared before m_menu, so the window that receives the commands outlives the menu that
    // refers to it.
    test_support::TestWindow m_owner{300, 200, false};
    CGeometryMenu m_menu;
};

TEST_F(PopupMenuChainTest, SubMenuOpensBesideItsItemAndClosesWithTheChain)
{
    CExtPopupMenuWnd::SiteSetTopMenu(&m_menu);
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    ASSERT_TRUE(::IsWindowVisible(m_menu.GetSafeHwnd()));
    EXPECT_EQ(&m_menu, m_menu.GetActiveMenu());

    m_menu.SelectItem(1, true);
    CExtPopupMenuWnd* pSub = Sub();
    ASSERT_TRUE(::IsWindow(pSub->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(pSub->GetSafeHwnd()));
    EXPECT_EQ(&m_menu, pSub->GetParentMenuWnd());
    EXPECT_EQ(pSub, m_menu.GetActiveMenu()) << "the opened sub-menu takes the keyboard";
    // To the right of its item, top-aligned with it (on the test monitor).
    CRect rcItem, rcSub;
    m_menu.GetItemRect(1, rcItem, true);
    // Item rectangles are in client coordinates, while GetWindowRect gives screen coordinates;
    // they must match before the edges can be compared.
    m_menu.ClientToScreen(&rcItem);
    ::GetWindowRect(pSub->GetSafeHwnd(), &rcSub);
    EXPECT_EQ(rcItem.right, rcSub.left);
    EXPECT_EQ(rcItem.top, rcSub.top);
    EXPECT_TRUE(m_menu.IntersectsMenuChain(rcSub, false));
    // The menu was opened at (100, 100), so this point lies in the parent, not in the sub-menu.
    // The next probe, near the monitor's corner, misses both.
    EXPECT_TRUE(pSub->IntersectsMenuChain(CRect(100, 100, 101, 101), true)) << "through the parent";
    EXPECT_FALSE(pSub->IntersectsMenuChain(CRect(700, 590, 701, 591), true));

    // Hovering the open sub-menu's item again switches to it at once.
    pSub->SelectItem(0, false);
    // Item 0 opens nothing, so hovering it is merely noted as pending; the sub-menu stays open for
    // the switch back.
    m_menu.SetHoverItem(0);
    EXPECT_EQ(0, m_menu.GetPendingHoverIndex()) << "a command item waits for the hover delay";
    bool bSwitched = false;
    m_menu.SetHoverItem(1, &bSwitched);
    EXPECT_TRUE(bSwitched);
    // Returning to item 1 also cancels the pending hover on item 0, which would otherwise still
    // take effect after the delay.
    EXPECT_EQ(-1, m_menu.GetPendingHoverIndex());
    EXPECT_EQ(-1, pSub->GetCurrentIndex()) << "the sub-menu drops its selection";
    EXPECT_EQ(pSub, m_menu.GetActiveMenu());
    EXPECT_EQ(1, m_menu.GetCurrentIndex());

    // Closing marks the chain; selecting another item closes the sub-menu.
    pSub->MarkChainClosing();
    EXPECT_TRUE(pSub->IsClosing());
    // The mark was set through the sub-menu and has to reach its parent as well.
    EXPECT_TRUE(m_menu.IsClosing());
    m_menu.SelectItem(2, true);
    // Closing takes away the window, not the object: the same pointer is asked again here and
    // after item 1 is reopened below.
    EXPECT_FALSE(::IsWindow(pSub->GetSafeHwnd()));
    EXPECT_EQ(2, m_menu.GetCurrentIndex());

    // The whole chain closes with the top menu.
    m_menu.SelectItem(1, true);
    ASSERT_TRUE(::IsWindow(pSub->GetSafeHwnd()));
    m_menu.CloseMenu(false);
    EXPECT_FALSE(::IsWindow(pSub->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(m_menu.GetSafeHwnd()));
    EXPECT_EQ(-1, m_menu.GetCurrentIndex());
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::SiteGetActiveMenu());
}

TEST_F(PopupMenuChainTest, SubMenuOfASubMenuKeepsItsSideAndAFreeStandingMenuIsItsOwnActiveMenu)
{
    // A sub-menu opened to the left makes its own sub-menus open to the left.
    CGeometryMenu parent;
    // m_menu plays the middle menu of the chain here, so it needs a parent and the right-aligned
    // flag that its own sub-menu should take over.
    m_menu.SetTopLevel(false);
    m_menu.SetParentMenuWnd(&parent);
    m_menu.TrackFlagsSet(TPMX_RIGHTALIGN);
    m_menu.m_sizeFixed = CSize(100, 200);
    CGeometryMenu sub;
    sub.SetTopLevel(false);
    sub.SetParentMenuWnd(&m_menu);
    sub.m_sizeFixed = CSize(100, 200);
    const RECT rcItem = {300, 100, 380, 120};
    sub.SetExcludeArea(&rcItem);
    // The point is at the item's right edge, where 380 + 100 would fit on the monitor. The result
    // of 200 to 300 therefore comes from the inherited side and not from a lack of room.
    sub.SetTrackPoint({380, 100});
    sub.RecalcPosition(false);
    CRect rc;
    sub.CalcWindowRect(rc);
    EXPECT_EQ(CRect(200, 100, 300, 300), rc);
    EXPECT_EQ(static_cast<UINT>(TPMX_RIGHTALIGN), sub.TrackFlagsGet() & TPMX_ALIGN_MASK);
    // Top-level again, because the second half opens this menu by itself.
    m_menu.SetTopLevel(true);

    ASSERT_TRUE(m_menu.DoTrack(TPMX_FREE_STANDING, 100, 100));
    EXPECT_EQ(&m_menu, m_menu.GetActiveMenu());
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::SiteGetActiveMenu()) << "the site's active menu is left alone";
}

// Expected sizes are the start size plus the cursor's distance from (300, 300): (330, 340) adds 30
// and 40. The cursor at (0, 0) would take off 300 each way and stops at 50 x 60; at (400, 400) it
// would add 100 and stops at w + 10 by h + 5.
TEST_F(PopupMenuChainTest, UserResizingFollowsTheMouseWithinTheSizeLimits)
{
    ASSERT_TRUE(m_menu.DoTrack(0, 100, 100));
    CRect rcStart;
    ::GetWindowRect(m_menu.GetSafeHwnd(), &rcStart);
    // Taken from the window as opened, since the real size depends on the font. The loop returns
    // to this size before each row, so the rows do not build on one another.
    const int w = rcStart.Width();
    const int h = rcStart.Height();
    struct Row
    {
        const char* name;
        POINT cursor;
        bool vertical_only;
        SIZE min_size, max_size;
        SIZE expected;
    };
    // The resizing starts at (300, 300).
    const Row rows[] = {
        {"both ways", {330, 340}, false, {10, 10}, {32767, 32767}, {w + 30, h + 40}},
        {"vertical only keeps the width", {330, 340}, true, {10, 10}, {32767, 32767}, {w, h + 40}},
        {"stops at the minimal size", {0, 0}, false, {50, 60}, {32767, 32767}, {50, 60}},
        {"stops at the maximal size", {400, 400}, false, {10, 10}, {w + 10, h + 5}, {w + 10, h + 5}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        ::SetWindowPos(m_menu.GetSafeHwnd(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_menu.SetMinimalSize(r.min_size.cx, r.min_size.cy);
        m_menu.SetMaximalSize(r.max_size.cx, r.max_size.cy);
        // The cursor is placed and the messages are queued beforehand, because TrackResize does
        // not return until the button-up arrives. The posted move carries no coordinates, so the
        // new size has to come from the cursor's position.
        ASSERT_TRUE(::SetCursorPos(r.cursor.x, r.cursor.y));
        ::PostMessage(m_menu.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0);
        ::PostMessage(m_menu.GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
        m_menu.TrackResize(300, 300, r.vertical_only);
        EXPECT_FALSE(m_menu.IsResizing());
        // The mouse capture must be given back when the resizing ends, or later mouse input would
        // still go to the menu.
        EXPECT_NE(m_menu.GetSafeHwnd(), ::GetCapture());
        CRect rc;
        ::GetWindowRect(m_menu.GetSafeHwnd(), &rc);
        EXPECT_EQ(CSize(r.expected), rc.Size());
        // The menu grows at its right and bottom edges; its origin must not move.
        EXPECT_EQ(rcStart.TopLeft(), rc.TopLeft());
        MSG msg;
        // Looks without removing. A button-up left in the queue could be taken for a click on an
        // item.
        EXPECT_FALSE(::PeekMessage(&msg, m_menu.GetSafeHwnd(), WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
            << "the button-up that ended it is taken";
    }
}

} // namespace
