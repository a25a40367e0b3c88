// Popup-menu frames: border widths, resize-area sizes and the other popup
// metrics per theme form, and the pixels of the border, the joined border,
// the corners, the caption band, the tear-off bar and the resize area.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "synthetic_skins.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include <utility>
#include <vector>

namespace menu_frame_paint_test {

namespace {

using namespace button_paint;
using Popup = CExtPopupMenuFrameThemeServices;

constexpr DWORD kResizable = Popup::MENU_STYLE_RESIZABLE;
// Includes the resizable bit, so code that tests only for MENU_STYLE_RESIZABLE takes this style as
// well. The vertical-only bit has to be looked at separately to get the narrower result, a gripper
// width of 0.
constexpr DWORD kVertOnly = Popup::MENU_STYLE_RESIZABLE | Popup::MENU_STYLE_RESIZABLE_VERT_ONLY;
constexpr DWORD kAppMenu = Popup::MENU_STYLE_APPLICATION_MENU;

// The using declarations in the public section let a test empty these two bitmaps directly, which
// is how the size-gripper fallback is reached.
class CProbeLunaBlue : public CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    using CExtPaintManagerOffice2007_Impl::m_bmpMenuResizeArea;
    using CExtPaintManagerOffice2007_Impl::m_bmpMenuResizeCorner;
};

// A popup menu as the frame painters see it, with a window of its own when
// asked (the corner painter reads its client rectangle).
class CFakePopup : public CWnd, public CExtPopupMenuFrameThemeServices
{
public:
    // With bWindow set, the object attaches a real window of 60 x 40. WS_POPUP without WS_VISIBLE
    // keeps it off the screen and gives it no frame, so its client rectangle is the full 60 x 40.
    // The tests that use it paint on a surface of the same size, which makes the window's corner
    // coordinates the surface's own.
    CFakePopup(DWORD dwStyle, bool bRibbonChain, bool bShadow = false, bool bWindow = false)
        : m_dwStyle(dwStyle), m_bRibbonChain(bRibbonChain), m_bShadow(bShadow)
    {
        if (bWindow)
            Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr));
    }
    ~CFakePopup() override
    {
        // The handle is taken out of the CWnd before the window is destroyed, so the base
        // destructor finds nothing left to clean up. Without a window, Detach gives null and
        // nothing is destroyed.
        HWND hWnd = Detach();
        if (hWnd != nullptr)
            ::DestroyWindow(hWnd);
    }
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    bool IsRibbonStyleChain() override { return m_bRibbonChain; }
    bool IsPopupRightToLeft() override { return false; }
    bool IsPopupShadowShown() override { return m_bShadow; }
    CObject* GetPopupOwnerBar() override { return m_pOwnerBar; }
    bool IsDefaultItemPainting() override { return m_bDefaultPainting; }

    CObject* m_pOwnerBar = nullptr;
    bool m_bDefaultPainting = true;
    DWORD m_dwStyle;
    bool m_bRibbonChain;
    bool m_bShadow;
};

// One prepared manager of each theme form, held by value. Every test builds its own set, so
// switching high contrast on or emptying a bitmap in one test can't reach another.
struct Themes
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerStudio2008 studio2008;
    CProbeLunaBlue office2007;
    Themes()
    {
        // Prepare runs on all managers first, then the synthetic skins go into the Office 2007
        // one. The tests look up the expected skin pixels in that same set, by bitmap name and
        // cell index.
        for (CExtPaintManager* pm : All())
            Prepare(*pm);
        synthetic_skins::Install(office2007);
    }
    // The pointers lead into this object, so the vector must not be kept longer than the Themes it
    // came from.
    std::vector<CExtPaintManager*> All() { return {&base, &xp, &office2003, &studio2008, &office2007}; }
};

TEST(MenuFramePaint, BorderMetrics)
{
    Themes t;
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        DWORD dwStyle;
        bool bRibbonChain;
        RECT rcExpected;
    };
    // The expected sides run left, top, right, bottom. An application menu gets its tall bottom
    // edge only when the style bit and the ribbon chain are both present: 28 is added to the
    // ordinary border, giving 2 + 28 = 30 in the base theme and 1 + 28 = 29 in XP. The third row
    // has the bit without the chain and stays at 2.
    const Case cases[] = {
        {"base", &t.base, 0, false, {2, 2, 2, 2}},
        {"base, application menu", &t.base, kAppMenu, true, {2, 2, 2, 30}},
        {"base, application bit outside a ribbon chain", &t.base, kAppMenu, false, {2, 2, 2, 2}},
        {"XP", &t.xp, 0, false, {1, 1, 1, 1}},
        {"XP, application menu", &t.xp, kAppMenu, true, {1, 1, 1, 29}},
        {"Office 2003", &t.office2003, 0, true, {1, 1, 1, 1}},
        {"Office 2007, plain menu", &t.office2007, 0, false, {1, 1, 1, 1}},
        {"Office 2007, ribbon chain", &t.office2007, 0, true, {1, 1, 1, 1}},
        {"Office 2007, application menu", &t.office2007, kAppMenu, true, {6, 12, 6, 29}},
    };
    for (const Case& c : cases)
    {
        CFakePopup popup(c.dwStyle, c.bRibbonChain);
        // Starting at -1 on all sides shows up a side that the theme leaves unwritten, since no
        // expected value is negative.
        CRect rc(-1, -1, -1, -1);
        c.pm->GetPopupMenuBorderMetrics(rc, &popup);
        EXPECT_EQ(CRect(c.rcExpected), rc) << c.pszCase;
    }
    // High contrast makes Office 2007 give the XP figures for an application menu, 29 at the
    // bottom and 1 elsewhere, in place of 6, 12, 6, 29. The flag stays set on the shared manager,
    // so this has to come after the table.
    t.office2007.m_bHighContrast = true;
    CFakePopup app(kAppMenu, true);
    CRect rc;
    t.office2007.GetPopupMenuBorderMetrics(rc, &app);
    EXPECT_EQ(CRect(1, 1, 1, 29), rc) << "Office 2007 in high contrast";
}

TEST(MenuFramePaint, ResizeAreaSize)
{
    Themes t;
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        DWORD dwStyle;
        CSize sizeExpected; // height, gripper width
    };
    // Each pair is height first, then gripper width. A fixed menu has neither. A vertical-only
    // menu keeps a band to drag but has no corner, so its width is 0, and in Office 2007 its band
    // is also lower, 9 against 13.
    const Case cases[] = {
        {"base, fixed", &t.base, 0, {0, 0}},
        {"base, both ways", &t.base, kResizable, {10, 10}},
        {"base, vertical only", &t.base, kVertOnly, {10, 0}},
        {"XP, both ways", &t.xp, kResizable, {10, 10}},
        {"Office 2007, fixed", &t.office2007, 0, {0, 0}},
        {"Office 2007, both ways", &t.office2007, kResizable, {13, 11}},
        {"Office 2007, vertical only", &t.office2007, kVertOnly, {9, 0}},
    };
    for (const Case& c : cases)
    {
        CFakePopup popup(c.dwStyle, false);
        int nHeight = -1, nGripper = -1;
        // The call returns the style it read from the popup and writes the sizes through its
        // reference arguments. Those start at -1, so the zeros expected for a fixed menu must
        // really have been written.
        EXPECT_EQ(c.dwStyle, c.pm->GetMenuResizeAreaSize(nHeight, nGripper, &popup)) << c.pszCase;
        EXPECT_EQ(c.sizeExpected, CSize(nHeight, nGripper)) << c.pszCase;
    }
    // Empty band or corner images are replaced by the 11 x 11 size gripper.
    t.office2007.m_bmpMenuResizeArea.Empty();
    // Both images are emptied only after the table, because the sizes of 13 and 11 checked there
    // are taken while the skins are still in place.
    t.office2007.m_bmpMenuResizeCorner.Empty();
    CFakePopup popup(kResizable, false);
    int nHeight = 0, nGripper = 0;
    t.office2007.GetMenuResizeAreaSize(nHeight, nGripper, &popup);
    EXPECT_EQ(CSize(11, 11), CSize(nHeight, nGripper));
}

TEST(MenuFramePaint, PopupMetricsPerTheme)
{
    Themes t;
    for (CExtPaintManager* pm : t.All())
    {
        const char* pszName = pm->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(3, pm->GetTipShadowSize()) << pszName;
        EXPECT_EQ(4, pm->GetPopupShadowSize()) << pszName;
        // The expected width goes through the manager's own UiScale, so the check doesn't depend
        // on the display scale of the machine that runs it.
        EXPECT_EQ(pm->UiScale(15, 0), pm->GetFieldDropDownButtonWidth()) << pszName;
        EXPECT_EQ(pm->UiScale(15, 0), pm->GetFieldDropDownButtonWidthAlt()) << pszName;
        CRect rc;
        pm->GetFieldContentMargins(rc);
        EXPECT_EQ(CRect(0, 3, 3, 3), rc) << pszName;
        // Studio 2008 alone asks for a minimum icon column, 28 wide. The other four answer -1.
        EXPECT_EQ(pm == &t.studio2008 ? 28 : -1, pm->GetMinMenuIconAreaWidth()) << pszName;
    }
    CPlainOwner other;
    struct Case
    {
        CExtPaintManager* pm;
        bool bXpStyle;
        bool bOtherThemed; // an object the themes do not know
    };
    // The two answers are independent. Office 2003 isn't in the XP style, yet it reports an
    // unknown object as themed, while Office 2007 and Studio 2008 answer false to both. A null
    // object must give the same answer as an unknown one.
    const Case cases[] = {
        {&t.base, false, false},       {&t.xp, true, true},           {&t.office2003, false, true},
        {&t.studio2008, false, false}, {&t.office2007, false, false},
    };
    for (const Case& c : cases)
    {
        const char* pszName = c.pm->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(c.bXpStyle, c.pm->IsXpStyleActive()) << pszName;
        EXPECT_EQ(c.bOtherThemed, c.pm->IsObjectPopupThemed(&other)) << pszName;
        EXPECT_EQ(c.bOtherThemed, c.pm->IsObjectPopupThemed(nullptr)) << pszName;
    }
    // High contrast turns the Office 2007 answer for a null object from false to true. It comes
    // last because the table expects false from the same manager.
    t.office2007.m_bHighContrast = true;
    EXPECT_TRUE(t.office2007.IsObjectPopupThemed(nullptr));
}

TEST(MenuFramePaint, MeasureCaption)
{
    Themes t;
    Surface surface(10, 10);
    SIZE size = {-1, -1};
    // Empty text must measure as 0 x 0, without the padding that real text gets. The size starts
    // at -1, so the zeros have to be written by the call.
    t.base.MeasureMenuCaption(size, surface.DC(), "", nullptr);
    EXPECT_EQ(CSize(0, 0), CSize(size));
    t.base.MeasureMenuCaption(size, surface.DC(), nullptr, nullptr);
    EXPECT_EQ(CSize(0, 0), CSize(size));
    // The reference measurement uses the theme's caption font, and the old font goes back before
    // MeasureMenuCaption runs. The method therefore has to select the font itself to arrive at the
    // same extent.
    HGDIOBJ hOld = ::SelectObject(surface.Hdc(), t.base.GetMenuCaptionFont(nullptr));
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(surface.Hdc(), "Lances", -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(surface.Hdc(), hOld);
    t.base.MeasureMenuCaption(size, surface.DC(), "Lances", nullptr);
    // DT_CALCRECT only grows rc to the text's extent and draws nothing. The caption adds 20 to the
    // width and 8 to the height: text of 40 x 13 would measure 60 x 21.
    EXPECT_EQ(CSize(rc.right + 20, rc.bottom + 8), CSize(size));
}

TEST(MenuFramePaint, Borders)
{
    Themes t;
    Surface surface(100, 80);
    const CRect rc(0, 0, 100, 80);
    CFakePopup plain(0, false);
    CFakePopup ribbon(0, true);
    CFakePopup app(kAppMenu, true);

    // The classic border is two nested rings with different colours at the top left and bottom
    // right: 1000 and 1012 outside, 1006 and 1009 one pixel further in. Colour 1000 is still there
    // at x = 3 and the background begins at x = 4, so the painting reaches two pixels past the
    // border width of 2 given by the metrics.
    t.base.PaintPopupMenuBorder(surface.DC(), rc, &plain);
    EXPECT_EQ(t.base.GetColor(1000), surface.At(0, 0));
    EXPECT_EQ(t.base.GetColor(1012), surface.At(99, 79));
    EXPECT_EQ(t.base.GetColor(1006), surface.At(1, 1));
    EXPECT_EQ(t.base.GetColor(1009), surface.At(98, 78));
    EXPECT_EQ(t.base.GetColor(1000), surface.At(3, 20));
    EXPECT_EQ(kBackground, surface.At(4, 20));

    // The surface is shared, so pixels of the previous border must be wiped before the next one is
    // sampled.
    surface.Clear();
    t.xp.PaintPopupMenuBorder(surface.DC(), rc, &plain);
    EXPECT_EQ(t.xp.GetColor(2008), surface.At(0, 20));
    EXPECT_EQ(t.xp.GetColor(2008), surface.At(99, 79));
    EXPECT_EQ(kBackground, surface.At(1, 20));

    struct Case
    {
        const char* pszCase;
        CFakePopup* pPopup;
        COLORREF clrEdge;
    };
    // The ribbon chain and the application bit choose between three different frames in the same
    // manager. A plain menu takes the one-pixel XP frame, and the other two each take their edge
    // colour from a bitmap of their own.
    const Case cases[] = {
        {"plain menu: the XP frame", &plain, t.office2007.GetColor(2008)},
        {"ribbon chain: the popup frame skin", &ribbon, synthetic_skins::CellColor("m_bmpPopupMenuBorder", 0)},
        {"application menu: its own frame", &app, synthetic_skins::CellColor("m_bmpPopupMenuFrame", 0)},
    };
    for (const Case& c : cases)
    {
        surface.Clear();
        t.office2007.PaintPopupMenuBorder(surface.DC(), rc, c.pPopup);
        EXPECT_EQ(c.clrEdge, surface.At(0, 20)) << c.pszCase;
        EXPECT_EQ(c.clrEdge, surface.At(99, 0)) << c.pszCase;
        // The frames leave the middle to the menu.
        EXPECT_EQ(kBackground, surface.At(50, 40)) << c.pszCase;
    }
}

TEST(MenuFramePaint, Office2007CornersWithShadow)
{
    Themes t;
    Surface surface(60, 40);
    const COLORREF kFill = RGB(10, 200, 10);
    for (bool bShadow : {false, true})
    {
        surface.Clear();
        // The popup needs its window here, as the corner painter places the corners from the
        // client rectangle. The assertion below ends the test if the window couldn't be created.
        CFakePopup popup(0, true, bShadow, true);
        ASSERT_NE(nullptr, popup.GetSafeHwnd());
        // The corners are cut out of the device context's clip region, so they show only as pixels
        // the later fill can't reach. Saving and restoring the context lifts that clip again.
        // Otherwise the corners would still be cut when the same surface is used for the second
        // round.
        const int nSaved = surface.DC().SaveDC();
        t.office2007.ExcludePopupMenuCorners(&popup, surface.DC(), false);
        t.office2007.ExcludePopupMenuCorners(&popup, surface.DC(), true); // the second pass adds nothing
        surface.DC().FillSolidRect(0, 0, 60, 40, kFill);
        surface.DC().RestoreDC(nSaved);
        // Three corners lose a single pixel each and keep the background, while the neighbour at
        // (1, 0) takes the fill.
        EXPECT_EQ(kBackground, surface.At(0, 0));
        EXPECT_EQ(kBackground, surface.At(0, 39));
        EXPECT_EQ(kBackground, surface.At(59, 0));
        EXPECT_EQ(kFill, surface.At(1, 0));
        // The bottom right corner depends on the shadow. Without one it isn't cut and takes the
        // fill. With one, the three pixels (59, 39), (58, 39) and (59, 38) are painted grey and
        // then kept from the fill, and (58, 38), diagonally inside, is filled as usual.
        const COLORREF clrCorner = bShadow ? RGB(164, 164, 164) : kFill;
        EXPECT_EQ(clrCorner, surface.At(59, 39)) << bShadow;
        EXPECT_EQ(clrCorner, surface.At(58, 39)) << bShadow;
        EXPECT_EQ(clrCorner, surface.At(59, 38)) << bShadow;
        EXPECT_EQ(kFill, surface.At(58, 38)) << bShadow;
    }
    // Nothing outside a ribbon-style chain, nor in the classic theme.
    surface.Clear();
    // This popup has both a shadow and a window, so the missing ribbon chain is the only reason
    // for Office 2007 to leave its corners alone. Both themes work on the same context before one
    // fill, so a cut made by either would show.
    CFakePopup plain(0, false, true, true);
    t.office2007.ExcludePopupMenuCorners(&plain, surface.DC(), false);
    t.base.ExcludePopupMenuCorners(&plain, surface.DC(), false);
    surface.DC().FillSolidRect(0, 0, 60, 40, kFill);
    EXPECT_EQ(kFill, surface.At(0, 0));
    EXPECT_EQ(kFill, surface.At(59, 39));
}

TEST(MenuFramePaint, TearOffBar)
{
    Themes t;
    Surface surface(100, 10);
    const CRect rc(0, 0, 100, 10);
    // The classic bar is a highlight band set in by one pixel: column 0 and the last row, 9, stay
    // background.
    t.base.PaintMenuTearOffBar(surface.DC(), rc, false, false, nullptr);
    EXPECT_EQ(kBackground, surface.At(0, 5));
    EXPECT_EQ(t.base.GetColor(COLOR_HIGHLIGHT), surface.At(1, 5));
    EXPECT_EQ(kBackground, surface.At(50, 9));

    // XP: a 33-pixel grip striped on every second row.
    surface.Clear();
    t.xp.PaintMenuTearOffBar(surface.DC(), rc, false, false, nullptr);
    const COLORREF clrShadow = t.xp.GetColor(COLOR_BTNSHADOW);
    EXPECT_EQ(t.xp.GetColor(2000), surface.At(2, 5));
    // The grip is centred: (100 - 33) / 2 gives 33, so it covers columns 33 to 65. Both end
    // columns are sampled on striped rows, 1 and 3. The row between them and the columns just
    // outside, 32 and 66, must not have the stripe colour.
    EXPECT_EQ(clrShadow, surface.At(33, 1));
    EXPECT_EQ(clrShadow, surface.At(65, 3));
    EXPECT_NE(clrShadow, surface.At(33, 2));
    EXPECT_NE(clrShadow, surface.At(32, 1));
    EXPECT_NE(clrShadow, surface.At(66, 1));
    surface.Clear();
    // With the first flag set, the fill changes to colour 2004 and reaches the corner at (0, 0),
    // and the stripes take the button text colour.
    t.xp.PaintMenuTearOffBar(surface.DC(), rc, true, false, nullptr);
    EXPECT_EQ(t.xp.GetColor(2004), surface.At(0, 0));
    EXPECT_EQ(t.xp.GetColor(COLOR_BTNTEXT), surface.At(40, 2));

    // Office 2003: 2 x 2 dots every 4 pixels, 36 pixels in from each side.
    surface.Clear();
    t.office2003.PaintMenuTearOffBar(surface.DC(), rc, false, false, nullptr);
    // A dot and its second colour together take three rows, so centring in 10 rows gives y = 3.
    // The first colour is at (36, 3), the second two pixels right and down at (38, 5), and the
    // next dot starts at x = 40.
    const int y = (10 - 3) / 2;
    EXPECT_EQ(t.office2003.GetColor(3003), surface.At(36, y));
    EXPECT_EQ(t.office2003.GetColor(3002), surface.At(38, y + 2));
    EXPECT_EQ(t.office2003.GetColor(3003), surface.At(40, y));
    EXPECT_NE(t.office2003.GetColor(3003), surface.At(35, y));
}

TEST(MenuFramePaint, ResizeArea)
{
    Themes t;
    Surface surface(60, 14);
    // The area is 13 high, the height Office 2007 reports for a menu resizable both ways, and the
    // surface has one row more.
    const CRect rc(0, 0, 60, 13);
    CFakePopup vertical(kVertOnly, false);
    CFakePopup both(kResizable, false);
    CFakePopup fixed(0, false);

    // Base, vertical only: the tear-off bar look.
    t.base.PaintMenuResizeArea(surface.DC(), rc, &vertical);
    EXPECT_EQ(t.base.GetColor(COLOR_HIGHLIGHT), surface.At(30, 5));
    surface.Clear();
    t.base.PaintMenuResizeArea(surface.DC(), rc, &fixed);
    // Counting the whole surface proves that a fixed menu gets no paint at all, in the spare
    // bottom row as well as in the area.
    EXPECT_EQ(surface.Count(CRect(0, 0, 60, 14), kBackground), 60 * 14);

    // Office 2007: the band skin, the corner glyph at the bottom right.
    surface.Clear();
    t.office2007.PaintMenuResizeArea(surface.DC(), rc, &both);
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuResizeArea", 0), surface.At(5, 5));
    // The gripper is 11 wide, so it takes the last columns, 49 to 59, and (55, 10) falls inside
    // it.
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuResizeCorner", 0), surface.At(55, 10));
    surface.Clear();
    // Vertical-only resizing uses a separate, smaller band skin and puts dots at the middle of the
    // area instead of the corner glyph: (30, 6) is the centre of 60 x 13.
    t.office2007.PaintMenuResizeArea(surface.DC(), rc, &vertical);
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuResizeAreaSmall", 0), surface.At(2, 2));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuResizeDots", 0), surface.At(30, 6));
}

TEST(MenuFramePaint, CaptionBand)
{
    Themes t;
    Surface surface(80, 24);
    const CRect rc(0, 0, 80, 24);
    t.base.PaintMenuCaption(surface.DC(), rc, "Lances", nullptr);
    // The classic band is set in by two pixels on the left and right, covering columns 2 to 77 of
    // 80, and runs down to the last row. The Office 2007 skin below reaches the outer columns too.
    EXPECT_EQ(kBackground, surface.At(1, 10));
    EXPECT_EQ(t.base.GetColor(COLOR_BTNSHADOW), surface.At(2, 23));
    EXPECT_EQ(t.base.GetColor(COLOR_BTNSHADOW), surface.At(77, 2));
    EXPECT_EQ(kBackground, surface.At(78, 10));
    surface.Clear();
    // Empty text still gets its band, and without letters the sampled pixels can only come from
    // the skin.
    t.office2007.PaintMenuCaption(surface.DC(), rc, "", nullptr);
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuCaption", 0), surface.At(1, 1));
    EXPECT_EQ(synthetic_skins::CellColor("m_bmpMenuCaption", 0), surface.At(79, 23));

    // The caption's text colour: the button highlight, made to read on the
    // shadow band (4.5:1); the skin's own.
    TextColorRecorder recorder(surface.Hdc());
    t.base.PaintMenuCaption(surface.DC(), rc, "Lances", nullptr);
    t.office2007.PaintMenuCaption(surface.DC(), rc, "Lances", nullptr);
    const COLORREF clrBand = t.base.GetColor(COLOR_BTNSHADOW);
    // One text colour is expected for each caption, in the order they were painted. The surface
    // isn't cleared between them because only the recorded colours are compared.
    const std::vector<COLORREF> expected = {ReadableInk(t.base.GetColor(COLOR_BTNHIGHLIGHT), clrBand, 4.5),
                                            RGB(20, 20, 90)};
    EXPECT_EQ(expected, recorder.Colors());
    EXPECT_GE(ContrastRatio(recorder.Colors().front(), clrBand), 4.5);
}

// XP: the joined border leaves the side that touches the button open.
TEST(MenuFramePaint, AttachedBorder)
{
    Themes t;
    Surface surface(60, 50);
    CFakePopup popup(0, false);
    // The button spans columns 0 to 29, so x = 10 is sampled under it and x = 40 beside it. The
    // frame's top line runs at y = 9, one row above the menu rectangle, while the menu's own fill
    // begins at y = 10.
    const CRect rcWnd(0, 10, 60, 50);   // the menu, below its button
    const CRect rcButton(0, 0, 30, 11); // the button, one pixel into the menu
    t.xp.PaintPopupMenuBorderAttached(surface.DC(), rcWnd, rcButton, 1, &popup);
    const COLORREF clrFrame = t.xp.GetColor(2008);
    EXPECT_EQ(t.xp.GetColor(2000), surface.At(10, 10));
    EXPECT_EQ(kBackground, surface.At(10, 9)); // no frame line under the button
    EXPECT_EQ(clrFrame, surface.At(40, 9));    // the frame runs on beside it
    EXPECT_EQ(clrFrame, surface.At(0, 30));
    EXPECT_EQ(clrFrame, surface.At(59, 49));
    EXPECT_EQ(kBackground, surface.At(10, 5));

    // The Office 2003 line without an owner bar: the menu's own fill, closed
    // under the button.
    surface.Clear();
    // The same rectangles give a different join here: (10, 9), left open by XP, now has the frame
    // colour, so the line runs unbroken under the button.
    t.office2003.PaintPopupMenuBorderAttached(surface.DC(), rcWnd, rcButton, 1, &popup);
    EXPECT_EQ(t.office2003.GetColor(2000), surface.At(10, 10));
    EXPECT_EQ(t.office2003.GetColor(2008), surface.At(10, 9));
    EXPECT_EQ(t.office2003.GetColor(2008), surface.At(40, 9));
}

// Visual styles for one test: none (classic), or a fake style that records
// the parts it draws, paints nothing and answers each draw as the test sets.
class ScopedMenuVisualStyle : public fake_visual_style::Scope
{
public:
    // The base scope switches visual styles on or off for the object's lifetime. Turning off the
    // filling of parts leaves the surface untouched by the fake, so a pixel that does change must
    // come from the theme's own painting.
    explicit ScopedMenuVisualStyle(bool bThemed) : Scope(bThemed) { FillsParts() = false; }
};

TEST(MenuFramePaint, NativeThemeWithAndWithoutVisualStyles)
{
    CExtPaintManagerNativeXP native;
    Prepare(native);
    Surface surface(60, 40);
    const CRect rc(0, 0, 60, 40);
    CFakePopup popup(0, false, false, true);
    CRect rcMargins;
    native.GetFieldContentMargins(rcMargins);
    EXPECT_EQ(CRect(0, 1, 1, 1), rcMargins);
    {
        // Each style lives in its own block, so the first one ends before the second begins.
        // Without visual styles the native theme falls back to the classic border, with a width of
        // 2 and colours 1000 and 1012.
        ScopedMenuVisualStyle style(false);
        native.GetPopupMenuBorderMetrics(rcMargins, &popup);
        EXPECT_EQ(CRect(2, 2, 2, 2), rcMargins);
        EXPECT_EQ(native.UiScale(15, 0), native.GetFieldDropDownButtonWidth());
        native.PaintPopupMenuBorder(surface.DC(), rc, &popup);
        EXPECT_EQ(native.GetColor(1000), surface.At(0, 0));
        EXPECT_EQ(native.GetColor(1012), surface.At(59, 39));
    }
    {
        ScopedMenuVisualStyle style(true);
        native.GetPopupMenuBorderMetrics(rcMargins, &popup);
        EXPECT_EQ(CRect(1, 1, 1, 1), rcMargins);
        // With visual styles the button is as wide as the system's horizontal scroll thumb,
        // scaled, instead of the fixed 15.
        EXPECT_EQ(native.UiScale(::GetSystemMetrics(SM_CXHTHUMB), 0), native.GetFieldDropDownButtonWidth());
        surface.Clear();
        native.PaintPopupMenuBorder(surface.DC(), rc, &popup);
        // Two parts are drawn, each in state 0, and the comparison also holds their order.
        const std::vector<std::pair<int, int>> parts = {{9, 0}, {10, 0}};
        EXPECT_EQ(parts, ScopedMenuVisualStyle::PartsAndStates());
        EXPECT_EQ(kBackground, surface.At(0, 0)) << "the fake style paints nothing";
        // A part that fails to draw: a frame in the button shadow colour.
        ScopedMenuVisualStyle::DrawResult() = E_FAIL;
        native.PaintPopupMenuBorder(surface.DC(), rc, &popup);
        EXPECT_EQ(native.GetColor(COLOR_BTNSHADOW), surface.At(0, 0));
        EXPECT_EQ(native.GetColor(COLOR_BTNSHADOW), surface.At(59, 39));
        // The tear-off bar of a popup window: the rebar's background and
        // gripper.
        ScopedMenuVisualStyle::Drawn().clear();
        ScopedMenuVisualStyle::DrawResult() = S_OK;
        native.PaintMenuTearOffBar(surface.DC(), CRect(0, 0, 60, 10), false, false, &popup);
        const std::vector<std::pair<int, int>> rebar = {{6, 0}, {1, 0}};
        EXPECT_EQ(rebar, ScopedMenuVisualStyle::PartsAndStates());
    }
}

// Stand-ins of the tool-bar classes the Office 2003 joined border knows by
// their run-time class names.
class CExtToolControlBar : public CObject, public CExtControlBarThemeServices, public CExtToolBarMenuThemeServices
{
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    bool IsFloating() const override { return false; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return true; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return m_dwOptions; }
    DWORD GetDockingStateBits() const override { return 0; }
    CObject* GetTrackedButton() override { return m_pTracked; }
    // The joined-border test sets this to 0 to get the XP body, with everything else about the bar
    // unchanged.
    DWORD m_dwOptions = 0x04; // placed in a band without a dock site
    CObject* m_pTracked = nullptr;
};
IMPLEMENT_DYNAMIC(CExtToolControlBar, CObject)

class CExtBarButton : public CObject, public CExtBarButtonIconThemeServices
{
    DECLARE_DYNAMIC(CExtBarButton)
public:
    bool HasCommandIcon() override { return m_bIcon; }
    bool m_bIcon = true;
};
IMPLEMENT_DYNAMIC(CExtBarButton, CObject)

class CExtBarContentExpandButton : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtBarContentExpandButton)
};
IMPLEMENT_DYNAMIC(CExtBarContentExpandButton, CExtBarButton)

// The Office 2003 line joins a menu to the tool-bar button it dropped from:
// closed under a button without an icon (case A), open under one with an
// icon (case B), only a patch under the chevron, the XP body outside a
// docked band.
TEST(MenuFramePaint, Office2003BorderJoinedToAToolBarButton)
{
    CExtPaintManagerOffice2003 pm;
    Prepare(pm);
    const COLORREF clrMenu = pm.GetColor(2000), clrBack = pm.GetColor(2001), clrFrame = pm.GetColor(2008),
                   clrPatch = pm.GetColor(3008);
    // The rows with and without an icon differ under the button only by these two colours. If they
    // were equal, the table couldn't tell the fill of the menu from that of the button.
    ASSERT_NE(clrMenu, clrBack);
    ASSERT_FALSE(pm.IsStyleThemed());
    const CRect rcWnd(0, 10, 60, 50);
    const CRect rcButton(0, 0, 30, 11);
    CExtToolControlBar bar;
    CExtBarButton iconButton;
    CExtBarButton plainButton;
    plainButton.m_bIcon = false;
    CExtBarContentExpandButton chevron;
    struct Case
    {
        const char* pszCase;
        CObject* pTracked;
        DWORD dwOptions;
        COLORREF clrUnderButton; // (10, 10), just inside the menu
        COLORREF clrJoin;        // (10, 9), where the button meets the menu
        COLORREF clrCorner;      // (59, 49)
    };
    // Having no tracked button gives the same closed join as a button without an icon. The last
    // row repeats the icon button with the option bit removed: the join stays open, but the pixel
    // under it is now the plain menu colour, as in XP. The chevron leaves both join pixels
    // unpainted and puts its patch colour at the far corner.
    const Case cases[] = {
        {"no tracked button", nullptr, 0x04, clrMenu, clrFrame, clrFrame},
        {"button without an icon", &plainButton, 0x04, clrMenu, clrFrame, clrFrame},
        {"button with an icon", &iconButton, 0x04, clrBack, kBackground, clrFrame},
        {"chevron", &chevron, 0x04, kBackground, kBackground, clrPatch},
        {"not in a docked band", &iconButton, 0, pm.GetColor(2000), kBackground, clrFrame},
    };
    for (const Case& c : cases)
    {
        // Every case gets a fresh surface and popup, while the bar is shared, so its tracked
        // button and option bits are both set again each time.
        Surface surface(60, 50);
        bar.m_pTracked = c.pTracked;
        bar.m_dwOptions = c.dwOptions;
        CFakePopup popup(0, false);
        popup.m_pOwnerBar = &bar;
        pm.PaintPopupMenuBorderAttached(surface.DC(), rcWnd, rcButton, 1, &popup);
        EXPECT_EQ(c.clrUnderButton, surface.At(10, 10)) << c.pszCase;
        EXPECT_EQ(c.clrJoin, surface.At(10, 9)) << c.pszCase;
        EXPECT_EQ(c.clrCorner, surface.At(59, 49)) << c.pszCase;
    }
}

} // namespace

} // namespace menu_frame_paint_test
