// The ribbon of the first Office 2007 release and of the Office 2010 themes:
// their metrics against the base and the skin engine (with and without high
// contrast), the button paddings by position, measuring at a higher DPI, the
// collapsed group's icon, the first release's tab row, file button and the
// caption band carried past the last group (pixels against the theme's own
// images and against the group painter), and the Office 2010 file button's
// place in the tab row; the native theme's ribbon metrics (with and
// without a visual style), its page, bands, file button, launcher and
// separators against its own images; its ribbon buttons by kind, position
// and state and its collapsed and expanded groups against its own images,
// with and without visual styles, and the base look it falls back to in
// high contrast; the caption text on glass (the native sheen over the tab
// row, the skin engine's quick-access background in the caption, the glow
// through the visual style or plain text without one); the Studio page body.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "ribbon_stand_ins.h"
#include "tests/support/test_window.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace ribbon_other_themes_test {

namespace {

using namespace button_paint;
using namespace ribbon_stand_ins;

// The screen's resolution as the themes see it, for one test.
class ScopedDpi
{
public:
    ScopedDpi() : m_nDpiX(g_PaintManager.m_nDpiX), m_nDpiY(g_PaintManager.m_nDpiY) {}
    ~ScopedDpi() { g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY); }
    void Set(int nDpi) { g_PaintManager.ApplyScreenDpi(nDpi, nDpi); }

private:
    int m_nDpiX;
    int m_nDpiY;
};

// The themes, each made once for the program and prepared as an
// installation prepares them.
struct Themes
{
    Themes()
    {
        Prepare(base);
        Prepare(r1);
        Prepare(office2010);
        Prepare(native);
        Prepare(studio);
        Prepare(luna);
    }
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerOffice2007_R1> r1;
    CProbe<CExtPaintManagerOffice2010_R1> office2010;
    CProbe<CExtPaintManagerNativeXP> native;
    CProbe<CExtPaintManagerStudio2005> studio;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
};

class RibbonOtherThemes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_pThemes = new Themes; }
    static void TearDownTestSuite()
    {
        delete s_pThemes;
        s_pThemes = nullptr;
    }
    void TearDown() override
    {
        T().r1.m_bHighContrast = false;
        T().office2010.m_bHighContrast = false;
        T().native.m_bHighContrast = false;
        T().luna.m_bHighContrast = false;
    }
    static Themes& T() { return *s_pThemes; }

private:
    static Themes* s_pThemes;
};

Themes* RibbonOtherThemes::s_pThemes = nullptr;

// ---------------------------------------------------------------------------
// Metrics

TEST_F(RibbonOtherThemes, MetricsOfEachTheme)
{
    struct Row
    {
        const char* pszTheme;
        CExtPaintManager* pm;
        bool* pbHighContrast;
        int nToolGroupRowGap;
        int nGroupOuterGap;
        RECT rcPopupMargins;
        bool bCaptionsAlwaysShown;
        bool bTabRowInCaptionBand;
        bool bToolGroupSeparator;
        bool bNcFrameIcon;
        int nQuickAccessCaptionLeft; // of a bar whose caption is not on glass
    };
    bool bNever = false;
    const Row rows[] = {
        {"base", &T().base, &bNever, 1, 1, {2, 2, 2, 2}, false, false, false, true, 20},
        {"2007 R1", &T().r1, &T().r1.m_bHighContrast, 0, 0, {1, 1, 1, 1}, false, false, true, false, -1},
        {"2010", &T().office2010, &T().office2010.m_bHighContrast, 1, 0, {-1, 0, -1, -2}, true, true, false, true, 20},
    };
    const Row rowsHighContrast[] = {
        {"2007 R1 high contrast", &T().r1, &T().r1.m_bHighContrast, 1, 1, {1, 1, 1, 1}, false, false, false, true, 20},
        {"2010 high contrast",
         &T().office2010,
         &T().office2010.m_bHighContrast,
         1,
         1,
         {1, 1, 1, 1},
         false,
         true,
         false,
         true,
         20},
    };
    CExtRibbonBar bar;
    CExtRibbonPage page;
    const auto check = [&](const Row& row) {
        SCOPED_TRACE(row.pszTheme);
        CExtPaintManager& pm = *row.pm;
        EXPECT_EQ(row.nToolGroupRowGap, pm.GetRibbonToolGroupRowGap(nullptr));
        EXPECT_EQ(row.nGroupOuterGap, pm.GetRibbonGroupOuterGap(nullptr, true));
        EXPECT_EQ(row.nGroupOuterGap, pm.GetRibbonGroupOuterGap(nullptr, false));
        RECT rc = {9, 9, 9, 9};
        pm.GetRibbonPopupPageMargins(rc, &page);
        EXPECT_EQ(CRect(row.rcPopupMargins), CRect(rc));
        EXPECT_EQ(row.bCaptionsAlwaysShown, pm.AreRibbonGroupCaptionsAlwaysShown(&page));
        EXPECT_EQ(row.bTabRowInCaptionBand, pm.IsRibbonTabRowInCaptionBand());
        EXPECT_EQ(row.bToolGroupSeparator, pm.IsRibbonToolGroupSeparatorShown(nullptr));
        EXPECT_EQ(row.bNcFrameIcon, pm.IsNcFrameIconShownWithRibbon());
        EXPECT_EQ(row.nQuickAccessCaptionLeft, pm.GetRibbonQuickAccessBarCaptionLeft(&bar));
        // The tab row is one font line and 10 pixels in every theme.
        EXPECT_EQ(TextHeightOf(pm.m_FontRibbonA) + pm.UiScale(10, 1), pm.GetRibbonTabRowHeight(&bar));
    };
    for (const Row& row : rows)
        check(row);
    for (const Row& row : rowsHighContrast)
    {
        *row.pbHighContrast = true;
        check(row);
        *row.pbHighContrast = false;
    }
    // On glass the Office 2010 quick-access bar starts after the frame's
    // icon as in the base look; the first release keeps it after the file
    // button.
    bar.m_bFrameSkin = true;
    bar.m_bOnGlass = true;
    EXPECT_EQ(24, T().office2010.GetRibbonQuickAccessBarCaptionLeft(&bar));
    EXPECT_EQ(24, T().base.GetRibbonQuickAccessBarCaptionLeft(&bar));
    EXPECT_EQ(-1, T().r1.GetRibbonQuickAccessBarCaptionLeft(&bar));
}

TEST_F(RibbonOtherThemes, ButtonPaddingsByPosition)
{
    CExtRibbonPage page;
    CExtRibbonButtonGroup top;      // a group without parent
    CExtRibbonButtonToolGroup tool; // a tool group inside it
    CExtRibbonButtonGroup nested;   // another group inside it
    CExtRibbonButton inTop;
    CExtRibbonButton inTool;
    CExtRibbonButton inNested;
    CExtRibbonButton alone;
    CExtRibbonButton separator;
    CExtBarButton plain;
    top.m_pBar = &page;
    alone.m_pBar = &page;
    plain.m_pBar = &page;
    separator.m_pBar = &page;
    separator.m_bSeparator = true;
    top.AddChild(tool);
    top.AddChild(nested);
    top.AddChild(inTop);
    tool.AddChild(inTool);
    nested.AddChild(inNested);

    struct Row
    {
        const char* pszButton;
        CObject* pButton;
        RECT rcBase, rcR1, rcOffice2010;
    };
    const Row rows[] = {
        {"separator", &separator, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"top-level group", &top, {2, 2, 2, 2}, {4, 2, 4, 2}, {2, 2, 2, 0}},
        {"tool group in a group", &tool, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}},
        {"group in a group", &nested, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"button without parent", &alone, {3, 0, 3, 0}, {3, 0, 3, 0}, {3, 0, 3, 0}},
        {"button in a tool group", &inTool, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"button in a nested group", &inNested, {3, 0, 3, 0}, {3, 0, 3, 0}, {3, 0, 3, 0}},
        {"button in a top-level group", &inTop, {2, 0, 2, 0}, {3, 0, 3, 0}, {2, 0, 2, 0}},
        {"other bar button", &plain, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    const auto padding = [](CExtPaintManager& pm, CObject* pButton) {
        RECT rc = {7, 7, 7, 7};
        pm.GetRibbonButtonLayoutPadding(rc, pButton);
        return CRect(rc);
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszButton);
        EXPECT_EQ(CRect(row.rcBase), padding(T().base, row.pButton));
        EXPECT_EQ(CRect(row.rcR1), padding(T().r1, row.pButton));
        EXPECT_EQ(CRect(row.rcOffice2010), padding(T().office2010, row.pButton));
        // High contrast: the first release takes the base column, Office
        // 2010 keeps its own.
        T().r1.m_bHighContrast = true;
        T().office2010.m_bHighContrast = true;
        EXPECT_EQ(CRect(row.rcBase), padding(T().r1, row.pButton));
        EXPECT_EQ(CRect(row.rcOffice2010), padding(T().office2010, row.pButton));
        T().r1.m_bHighContrast = false;
        T().office2010.m_bHighContrast = false;
    }
}

TEST_F(RibbonOtherThemes, MeasuringAndGroupAreaAtHigherDpi)
{
    ScopedDpi dpi;
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    CExtCmdIcon icon16;
    MakeFlatIcon(icon16, RGB(200, 0, 0), 16, 16);
    CExtRibbonPage page;
    CExtRibbonNode node;
    CExtRibbonButtonGroup group;
    group.m_pBar = &page;
    CExtRibbonButton button;
    group.AddChild(button);
    button.m_pNode = &node;
    button.m_nLayoutKind = 0;
    button.m_pIcon = &icon16;
    const auto measure = [&](CExtPaintManager& pm) {
        button.m_pPaddingTheme = &pm;
        SIZE size = {-1, -1};
        pm.MeasureRibbonButton(size, dc, &button, -1);
        return CSize(size);
    };

    dpi.Set(120);
    // The first release measures as the base look (paddings and the
    // minimum of 22 scaled: 28 at 120 DPI).
    const int nR1Min = T().r1.UiScale(std::max(22, TextHeightOf(T().r1.m_FontRibbonA) + 6), 1);
    EXPECT_EQ(measure(T().base), measure(T().r1));
    EXPECT_EQ(nR1Min, measure(T().r1).cy);
    // Office 2010 keeps the small minimum in pixels: the 20-pixel icon with
    // its scaled paddings (3 + 3 at 120 DPI) against 22.
    const int nMin2010 = std::max(22, TextHeightOf(T().office2010.m_FontRibbonA) + 6);
    const int nIcon = T().office2010.UiScale(16, 0);
    EXPECT_EQ(CSize(std::max(nIcon + 2 * T().office2010.UiScale(2, 0), nMin2010), std::max(nIcon, nMin2010)),
              measure(T().office2010));

    // The Office 2010 group area: three lines and 8 + 40 scaled up to 120
    // DPI, three lines and 48 scaled above.
    const int h = TextHeightOf(T().office2010.m_FontRibbonA);
    EXPECT_EQ(3 * h + 8 + T().office2010.UiScale(40, 1), T().office2010.GetRibbonGroupAreaHeight(nullptr));
    dpi.Set(144);
    EXPECT_EQ(3 * h + T().office2010.UiScale(48, 1), T().office2010.GetRibbonGroupAreaHeight(nullptr));
    dpi.Set(96);
    EXPECT_EQ(3 * h + 48, T().office2010.GetRibbonGroupAreaHeight(nullptr));
    // High contrast: the base body (three lines and 56).
    T().office2010.m_bHighContrast = true;
    EXPECT_EQ(3 * TextHeightOf(T().office2010.m_FontRibbonA) + 56, T().office2010.GetRibbonGroupAreaHeight(nullptr));
    ::ReleaseDC(nullptr, dc.Detach());
}

TEST_F(RibbonOtherThemes, FirstReleaseCollapsedGroupIconIs32Pixels)
{
    ScopedDpi dpi;
    dpi.Set(120);
    // Only a small icon: the base look makes the large one at the large
    // size scaled (40 at 120 DPI), the first release then brings it to 32.
    CExtRibbonNode nodeBase;
    CExtRibbonNode nodeR1;
    MakeFlatIcon(nodeBase.m_iconSmall, RGB(0, 120, 0), 16, 16);
    MakeFlatIcon(nodeR1.m_iconSmall, RGB(0, 120, 0), 16, 16);
    CExtRibbonButtonGroup groupBase;
    CExtRibbonButtonGroup groupR1;
    groupBase.m_pNode = &nodeBase;
    groupR1.m_pNode = &nodeR1;
    CExtCmdIcon* pBase = T().base.GetRibbonCollapsedGroupIcon(&groupBase);
    ASSERT_NE(nullptr, pBase);
    EXPECT_EQ(CSize(40, 40), pBase->GetSize());
    CExtCmdIcon* pR1 = T().r1.GetRibbonCollapsedGroupIcon(&groupR1);
    ASSERT_EQ(&nodeR1.m_iconLarge, pR1);
    EXPECT_EQ(CSize(32, 32), pR1->GetSize());
    // A large icon of another size is brought to 32 as well; no icon at all
    // stays none.
    MakeFlatIcon(nodeR1.m_iconLarge, RGB(0, 0, 120), 48, 48);
    EXPECT_EQ(CSize(32, 32), T().r1.GetRibbonCollapsedGroupIcon(&groupR1)->GetSize());
    CExtRibbonNode nodeEmpty;
    groupR1.m_pNode = &nodeEmpty;
    EXPECT_EQ(nullptr, T().r1.GetRibbonCollapsedGroupIcon(&groupR1));
}

// ---------------------------------------------------------------------------
// The first release's painters

// Every opaque pixel of the image's part (x0..x1 of the image, rows 0..cy)
// is found on the surface at the given origin.
void ExpectImagePixels(const Surface& surface, const CExtBitmap& bmp, int xSrc0, int xSrc1, int ySrc0, int ySrc1,
                       CPoint ptDst)
{
    int nCompared = 0;
    for (int y = ySrc0; y < ySrc1; ++y)
        for (int x = xSrc0; x < xSrc1; ++x)
        {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(x, y, &nAlpha);
            if (nAlpha != 255)
                continue;
            ++nCompared;
            EXPECT_EQ(clr, surface.At(ptDst.x + x - xSrc0, ptDst.y + y - ySrc0)) << x << "," << y;
        }
    EXPECT_GT(nCompared, 0);
}

TEST_F(RibbonOtherThemes, FirstReleaseTabRowLineAndBandBehindTheFileButton)
{
    CProbe<CExtPaintManagerOffice2007_R1>& r1 = T().r1;
    ASSERT_FALSE(r1.m_bmpRibbonTabRowR1.IsEmpty());
    const CSize sizeImage = r1.m_bmpRibbonTabRowR1.GetSize();
    ASSERT_EQ(CSize(13, 26), sizeImage);
    Surface surface(300, 80);
    CExtRibbonBar bar;
    CExtRibbonButtonFile file;
    file.m_pBar = &bar;
    file.m_rc = CRect(2, 30, 40, 56);
    const CRect rcClient(0, 0, 300, 80);
    const CRect rcTabRow(0, 30, 300, 56);

    // Without a file button: only the line across the client's width.
    r1.PaintRibbonTabRowBackground(surface.DC(), rcClient, rcTabRow, CRect(), &bar);
    EXPECT_EQ(300, surface.Count(CRect(0, 30, 300, 31), RGB(216, 215, 214)));
    EXPECT_EQ(300 * 79, surface.Count(CRect(0, 0, 300, 80), kBackground));

    // With one: the band from the client's left to 6 pixels right of the
    // button, its last 10 columns the image's own, unstretched.
    surface.Clear();
    bar.m_arrTopButtons.push_back(&file);
    r1.PaintRibbonTabRowBackground(surface.DC(), rcClient, rcTabRow, CRect(), &bar);
    ExpectImagePixels(surface, r1.m_bmpRibbonTabRowR1, sizeImage.cx - 10, sizeImage.cx, 0, sizeImage.cy,
                      CPoint(46 - 10, 30));
    EXPECT_EQ(26 * (300 - 46), surface.Count(CRect(46, 30, 300, 56), kBackground) + 300 - 46);
    EXPECT_EQ(300 - 46, surface.Count(CRect(46, 30, 300, 31), RGB(216, 215, 214)));

    // High contrast, or a bar that is no ribbon bar: nothing.
    surface.Clear();
    r1.m_bHighContrast = true;
    r1.PaintRibbonTabRowBackground(surface.DC(), rcClient, rcTabRow, CRect(), &bar);
    r1.m_bHighContrast = false;
    CExtRibbonPage page;
    r1.PaintRibbonTabRowBackground(surface.DC(), rcClient, rcTabRow, CRect(), &page);
    EXPECT_EQ(300 * 80, surface.Count(CRect(0, 0, 300, 80), kBackground));
}

TEST_F(RibbonOtherThemes, FirstReleaseFileButtonOnTheMdiButtonSkin)
{
    CProbe<CExtPaintManagerOffice2007_R1>& r1 = T().r1;
    ASSERT_EQ(CSize(35, 44), r1.m_bmpMdiButtonR1.GetSize());
    Surface surface(120, 60);
    CExtRibbonBar bar;
    CExtRibbonButtonFile file;
    file.m_pBar = &bar;
    // 35 x 21: the background (two pixels further left, one taller) is one
    // cell at its own size.
    file.m_rc = CRect(12, 10, 47, 31);

    // Normal: no background.
    EXPECT_TRUE(r1.PaintRibbonFileButton(surface.DC(), &file));
    EXPECT_EQ(120 * 60, surface.Count(CRect(0, 0, 120, 60), kBackground));
    // Hovered: cell 0; pressed: cell 1.
    struct Case
    {
        bool bHover;
        bool bPressed;
        int nCell;
    };
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 1}})
    {
        SCOPED_TRACE(c.nCell);
        surface.Clear();
        file.m_bHover = c.bHover;
        file.m_bPressed = c.bPressed;
        EXPECT_TRUE(r1.PaintRibbonFileButton(surface.DC(), &file));
        ExpectImagePixels(surface, r1.m_bmpMdiButtonR1, 0, 35, 22 * c.nCell, 22 * (c.nCell + 1), CPoint(10, 10));
        // Nothing outside the background's rectangle.
        EXPECT_EQ(120 * 60 - 35 * 22,
                  surface.Count(CRect(0, 0, 120, 60), kBackground) - surface.Count(CRect(10, 10, 45, 32), kBackground));
    }
    // The caption in the ribbon's text colour.
    surface.Clear();
    file.m_bHover = file.m_bPressed = false;
    file.m_strText = "Arquivo";
    {
        TextRecorder texts(surface.Hdc());
        EXPECT_TRUE(r1.PaintRibbonFileButton(surface.DC(), &file));
        EXPECT_TRUE(texts.Has("Arquivo", RGB(32, 0, 112)));
    }
    // Not on a ribbon bar: the bar paints the button itself; the bar places
    // the button.
    CExtRibbonPage page;
    file.m_pBar = &page;
    EXPECT_FALSE(r1.PaintRibbonFileButton(surface.DC(), &file));
    EXPECT_FALSE(r1.LayoutRibbonFileButton(surface.DC(), nullptr, &file));
}

TEST_F(RibbonOtherThemes, FirstReleaseCarriesTheCaptionBandPastTheLastGroup)
{
    CProbe<CExtPaintManagerOffice2007_R1>& r1 = T().r1;
    ASSERT_FALSE(r1.m_arrBmpRibbonGroupCaption[0].IsEmpty());
    const CRect rcPage(0, 0, 300, 100);
    CExtRibbonPage page;
    CExtRibbonButtonGroup shown;
    CExtRibbonButtonGroup hidden;
    shown.m_pBar = &page;
    hidden.m_pBar = &page;
    shown.m_rc = CRect(0, 2, 100, 94);
    hidden.m_rc = CRect(110, 2, 200, 94);
    hidden.m_bShown = false;
    page.m_arrGroups = {&shown, &hidden};

    // The page with its last shown group at the left...
    Surface withStrip(300, 100);
    r1.PaintRibbonPageBackground(withStrip.DC(), rcPage, &page);
    // ...against the page without groups and a group painted where the
    // strip goes (a group paints over its rectangle and one pixel more).
    Surface expected(300, 100);
    CExtRibbonPage empty;
    r1.PaintRibbonPageBackground(expected.DC(), rcPage, &empty);
    CExtRibbonButtonGroup stand;
    stand.m_pBar = &empty;
    r1.PaintRibbonGroup(expected.DC(), CRect(101, 2, 299, 94), &stand);
    int nDifferent = 0;
    int nStripPainted = 0;
    for (int y = 2; y < 95; ++y)
        for (int x = 101; x < 300; ++x)
        {
            nDifferent += withStrip.At(x, y) != expected.At(x, y) ? 1 : 0;
            nStripPainted += withStrip.At(x, y) != kBackground ? 1 : 0;
        }
    EXPECT_EQ(0, nDifferent);
    EXPECT_GT(nStripPainted, 0);

    // The skin engine's body alone has no strip (Office 2010 draws the page
    // body only): the area right of the group keeps the page body there.
    Surface bodyOnly(300, 100);
    r1.CExtPaintManagerOffice2007_Impl::PaintRibbonPageBackground(bodyOnly.DC(), rcPage, &page);
    EXPECT_NE(bodyOnly.Pixels(), withStrip.Pixels());
}

// ---------------------------------------------------------------------------
// Office 2010's file button

TEST_F(RibbonOtherThemes, Office2010FileButtonIsOneSkinCellInTheTabRow)
{
    CProbe<CExtPaintManagerOffice2010_R1>& pm = T().office2010;
    ASSERT_FALSE(pm.m_bmpRibbonFileButton.IsEmpty());
    test_support::TestWindow window(400, 120);
    CExtRibbonBar bar;
    bar.LendWindow(window);
    bar.m_nTabRowHeight = 24;
    bar.m_nCaptionBand = 30;
    CExtRibbonButtonFile file;
    file.m_pBar = &bar;
    file.m_bShown = false; // not the bar's first shown button
    bar.m_arrTopButtons.push_back(&file);
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    ASSERT_TRUE(pm.LayoutRibbonFileButton(dc, nullptr, &file));
    const CSize size(pm.UiScale(pm.m_bmpRibbonFileButton.GetSize().cx, 0),
                     pm.UiScale(pm.m_nRibbonFileButtonPartHeight - 1, 1));
    EXPECT_EQ(size, CSize(file.m_size));
    // At the tab row's bottom, 2 pixels from the left.
    EXPECT_EQ(CRect(CPoint(pm.UiScale(2, 0), 54 - size.cy), size), CRect(file.m_rc));
    EXPECT_EQ(CRect(0, 30, 400, 54), CRect(bar.m_rcTabRow));
    // In high contrast the base look's 35 x 18 button.
    pm.m_bHighContrast = true;
    ASSERT_TRUE(pm.LayoutRibbonFileButton(dc, nullptr, &file));
    EXPECT_EQ(CSize(pm.UiScale(35, 0), pm.UiScale(18, 1)), CSize(file.m_size));
    ::ReleaseDC(nullptr, dc.Detach());
    bar.LendWindow(nullptr);
}

// ---------------------------------------------------------------------------
// The native theme

// The holder's visual style and operating system, for one test.
class ScopedVisualStyle
{
public:
    ScopedVisualStyle()
        : m_nStyle(g_PaintManager.m_nVisualStyle), m_osvi(g_PaintManager.m_osVersionInfo),
          m_nDpiX(g_PaintManager.m_nDpiX), m_nDpiY(g_PaintManager.m_nDpiY)
    {}
    ~ScopedVisualStyle()
    {
        g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId);
        g_PaintManager.m_nVisualStyle = m_nStyle;
        g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY);
    }

private:
    int m_nStyle;
    OSVERSIONINFOA m_osvi;
    int m_nDpiX;
    int m_nDpiY;
};

TEST_F(RibbonOtherThemes, NativeMetricsFollowTheVisualStyle)
{
    ScopedVisualStyle saved;
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    CExtRibbonPage page;
    g_PaintManager.ApplyScreenDpi(96, 96);
    const int hB = TextHeightOf(pm.m_FontRibbonB);
    EXPECT_TRUE(pm.AreRibbonGroupCaptionsAlwaysShown(&page));
    EXPECT_FALSE(pm.IsRibbonGroupCaptionAtTop(nullptr));
    EXPECT_EQ(hB, pm.GetRibbonGroupCaptionHeight(nullptr));
    EXPECT_EQ(hB + 5, T().base.GetRibbonGroupCaptionHeight(nullptr));
    EXPECT_EQ(-1, pm.GetRibbonQuickAccessBarBelowAlignment(&page));
    RECT rc = {};
    pm.GetRibbonPopupPageMargins(rc, &page);
    EXPECT_EQ(CRect(2, 2, 2, 2), CRect(rc));
    // The group area: the base height, 2 pixels more above 96 DPI.
    EXPECT_EQ(T().base.GetRibbonGroupAreaHeight(nullptr), pm.GetRibbonGroupAreaHeight(nullptr));
    g_PaintManager.ApplyScreenDpi(120, 120);
    EXPECT_EQ(T().base.GetRibbonGroupAreaHeight(nullptr) + 2, pm.GetRibbonGroupAreaHeight(nullptr));
    g_PaintManager.ApplyScreenDpi(96, 96);

    // The page padding is 2 pixels deeper at the bottom under a visual
    // style (kinds 1 to 6), the base one without.
    for (int nKind : {1, 5, 6})
    {
        g_PaintManager.m_nVisualStyle = nKind;
        pm.GetRibbonPagePadding(rc, &page);
        EXPECT_EQ(CRect(3, 3, 3, 5), CRect(rc)) << nKind;
    }
    g_PaintManager.m_nVisualStyle = 0;
    g_PaintManager.ApplyOsVersion(5, 1, VER_PLATFORM_WIN32_NT); // before composition: no style kind
    g_PaintManager.m_nVisualStyle = 0;
    ASSERT_EQ(0, pm.GetVisualStyleKind());
    pm.GetRibbonPagePadding(rc, &page);
    EXPECT_EQ(CRect(3, 3, 3, 3), CRect(rc));

    // High contrast: the base answers.
    g_PaintManager.m_nVisualStyle = 5;
    pm.m_bHighContrast = true;
    pm.GetRibbonPagePadding(rc, &page);
    EXPECT_EQ(CRect(3, 3, 3, 3), CRect(rc));
    EXPECT_FALSE(pm.AreRibbonGroupCaptionsAlwaysShown(&page));
    EXPECT_TRUE(pm.IsRibbonGroupCaptionAtTop(nullptr));
    EXPECT_EQ(hB + 5, pm.GetRibbonGroupCaptionHeight(nullptr));
    EXPECT_EQ(0, pm.GetRibbonQuickAccessBarBelowAlignment(&page));
}

// A page wider than its image: every column between the image's side
// columns is its middle column, to the page's right end (a wide page once
// ended in a lighter stretch of one colour).
TEST_F(RibbonOtherThemes, WidePageRepeatsItsMiddleColumnToTheRightEnd)
{
    for (CExtPaintManagerOffice2007_Impl* pPm : {static_cast<CExtPaintManagerOffice2007_Impl*>(&T().office2010),
                                                 static_cast<CExtPaintManagerOffice2007_Impl*>(&T().luna)})
    {
        SCOPED_TRACE(pPm->GetRuntimeClass()->m_lpszClassName);
        Surface surface(800, 120);
        CExtRibbonPage page;
        const CRect rcPage(10, 10, 790, 110);
        pPm->PaintRibbonPageBackground(surface.DC(), rcPage, &page);
        const int xFirst = rcPage.left + pPm->m_rcRibbonGroupPadding.left;
        const int xLast = rcPage.right - pPm->m_rcRibbonGroupPadding.right - 1;
        for (int y = rcPage.top; y < rcPage.bottom; y += 7)
            for (int x : {xFirst + 1, (xFirst + xLast) / 2, xLast - 30, xLast - 1, xLast})
                EXPECT_EQ(surface.At(xFirst, y), surface.At(x, y)) << "x " << x << ", y " << y;
    }
}

// The band of the quick-access bar below the ribbon, much wider than its
// image: one piece to its right end, every column inside the image's side
// padding the band's middle column, in Office 2007 Release 1 and every
// Office 2010 colour scheme (Release 1 and Silver, stretched without side
// padding, once ended in a second, lighter piece; Office 2007 Release 1's
// rounded image, stretched whole, in grey pieces at both ends).
TEST_F(RibbonOtherThemes, WideQuickAccessBandBelowTheRibbonIsOnePiece)
{
    CProbe<CExtPaintManagerOffice2010_R2_Blue> blue;
    CProbe<CExtPaintManagerOffice2010_R2_Silver> silver;
    CProbe<CExtPaintManagerOffice2010_R2_Black> black;
    for (CExtPaintManagerOffice2007_Impl* pPm :
         {static_cast<CExtPaintManagerOffice2007_Impl*>(&T().r1),
          static_cast<CExtPaintManagerOffice2007_Impl*>(&T().office2010),
          static_cast<CExtPaintManagerOffice2007_Impl*>(&blue), static_cast<CExtPaintManagerOffice2007_Impl*>(&silver),
          static_cast<CExtPaintManagerOffice2007_Impl*>(&black)})
    {
        if (pPm != &T().office2010 && pPm != &T().r1)
            Prepare(*pPm);
        SCOPED_TRACE(pPm->GetRuntimeClass()->m_lpszClassName);
        ASSERT_FALSE(pPm->m_bmpQatbBelowBkgnd.IsEmpty());
        Surface surface(800, 60);
        CExtRibbonPage page;
        page.m_bQuickAccessAbove = false;
        const CRect rcBand(10, 20, 790, 46);
        pPm->PaintRibbonQuickAccessBarBelowBackground(surface.DC(), rcBand, &page);
        const int xFirst = rcBand.left + std::max(2, int(pPm->m_rcQatbBelowBkgndPadding.left));
        const int xLast = rcBand.right - std::max(2, int(pPm->m_rcQatbBelowBkgndPadding.right)) - 1;
        const int xMiddle = (xFirst + xLast) / 2;
        for (int y = rcBand.top; y < rcBand.bottom; ++y)
            for (int x : {xFirst, xFirst + 30, xLast - 30, xLast - 1, xLast})
                EXPECT_EQ(surface.At(xMiddle, y), surface.At(x, y)) << "x " << x << ", y " << y;
    }
}

TEST_F(RibbonOtherThemes, NativePageAndBandsFromItsImageAndColours)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    ASSERT_EQ(CSize(270, 92), pm.m_bmpNativeRibbonPage.GetSize());
    Surface surface(300, 140);
    CExtRibbonPage page;
    // The page at the image's own size: the image's pixels.
    pm.PaintRibbonPageBackground(surface.DC(), CRect(0, 0, 270, 92), &page);
    ExpectImagePixels(surface, pm.m_bmpNativeRibbonPage, 0, 270, 0, 92, CPoint(0, 0));
    // The tab row and the band below the ribbon in the theme's colours,
    // nothing around them.
    surface.Clear();
    CExtRibbonBar bar;
    pm.PaintRibbonTabRowBackground(surface.DC(), CRect(0, 0, 300, 140), CRect(0, 10, 300, 34), CRect(), &bar);
    pm.PaintRibbonQuickAccessBarBelowBackground(surface.DC(), CRect(0, 100, 300, 126), &page);
    EXPECT_EQ(300 * 24, surface.Count(CRect(0, 10, 300, 34), RGB(223, 233, 245)));
    EXPECT_EQ(300 * 26, surface.Count(CRect(0, 100, 300, 126), RGB(223, 233, 245)));
    EXPECT_EQ(300 * 140 - 300 * 50, surface.Count(CRect(0, 0, 300, 140), kBackground));
    // High contrast: the base look (a gradient page, no bands).
    surface.Clear();
    pm.m_bHighContrast = true;
    pm.PaintRibbonTabRowBackground(surface.DC(), CRect(0, 0, 300, 140), CRect(0, 10, 300, 34), CRect(), &bar);
    EXPECT_EQ(300 * 140, surface.Count(CRect(0, 0, 300, 140), kBackground));
    pm.PaintRibbonPageBackground(surface.DC(), CRect(0, 0, 270, 92), &page);
    Surface base(300, 140);
    T().base.PaintRibbonPageBackground(base.DC(), CRect(0, 0, 270, 92), &page);
    EXPECT_EQ(base.Pixels(), surface.Pixels());
}

TEST_F(RibbonOtherThemes, NativeFileButtonLauncherAndSeparators)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    Surface surface(200, 120);
    CExtRibbonBar bar;
    CExtRibbonButtonFile file;
    file.m_pBar = &bar;
    file.m_rc = CRect(10, 10, 66, 32); // 56 x 22: the images' own size
    struct Case
    {
        bool bHover;
        bool bPressed;
        int nImage;
    };
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}})
    {
        SCOPED_TRACE(c.nImage);
        surface.Clear();
        file.m_bHover = c.bHover;
        file.m_bPressed = c.bPressed;
        EXPECT_TRUE(pm.PaintRibbonFileButton(surface.DC(), &file));
        ExpectImagePixels(surface, pm.m_arrBmpNativeFileButton[c.nImage], 0, 56, 0, 22, CPoint(10, 10));
    }
    // The caption in the theme's white when the bar shows one.
    bar.m_bFileButtonText = true;
    file.m_strText = "Arquivo";
    {
        TextRecorder texts(surface.Hdc());
        EXPECT_TRUE(pm.PaintRibbonFileButton(surface.DC(), &file));
        EXPECT_TRUE(texts.Has("Arquivo", RGB(255, 255, 255)));
    }
    bar.m_bFileButtonText = false;
    CExtRibbonPage page;
    file.m_pBar = &page;
    EXPECT_FALSE(pm.PaintRibbonFileButton(surface.DC(), &file));
    file.m_pBar = &bar;

    // Placed as the base look places it, 20 pixels wider.
    test_support::TestWindow window(400, 120);
    bar.LendWindow(window);
    bar.m_nTabRowHeight = 24;
    bar.m_arrTopButtons.push_back(&file);
    file.m_bShown = false;
    ASSERT_TRUE(T().base.LayoutRibbonFileButton(surface.DC(), nullptr, &file));
    const CSize sizeBase = file.m_size;
    ASSERT_TRUE(pm.LayoutRibbonFileButton(surface.DC(), nullptr, &file));
    EXPECT_EQ(CSize(sizeBase.cx + 20, sizeBase.cy), CSize(file.m_size));
    bar.LendWindow(nullptr);

    // The launcher: its normal image's size; painted from the image of its
    // state.
    CExtRibbonButtonDialogLauncher launcher;
    launcher.m_pBar = &page;
    SIZE size = {};
    pm.MeasureRibbonDialogLauncher(size, surface.DC(), &launcher);
    EXPECT_EQ(CSize(pm.UiScale(15, 0), pm.UiScale(14, 1)), CSize(size));
    launcher.m_rc = CRect(100, 50, 115, 64);
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 2}, Case{true, true, 3}})
    {
        SCOPED_TRACE(c.nImage);
        surface.Clear();
        launcher.m_bHover = c.bHover;
        launcher.m_bPressed = c.bPressed;
        pm.PaintRibbonDialogLauncher(surface.DC(), &launcher);
        ExpectImagePixels(surface, pm.m_arrBmpNativeRibbonLauncher[c.nImage], 0, 15, 0, 14, CPoint(100, 50));
    }

    // The quick-access customize button: the ribbon button's hot or pushed
    // image (corners unscaled) under the arrow; only the arrow when normal.
    CExtRibbonButtonQuickAccessContentExpand expand;
    expand.m_pBar = &bar;
    expand.m_rc = CRect(120, 60, 133, 82);
    const RECT& rcPad = pm.m_rcNativeRibbonButtonPadding;
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 1}})
    {
        SCOPED_TRACE(c.nImage);
        surface.Clear();
        expand.m_bHover = c.bHover;
        expand.m_bPressed = c.bPressed;
        EXPECT_TRUE(pm.PaintQuickAccessExpandButton(surface.DC(), &expand));
        ExpectImagePixels(surface, pm.m_arrBmpNativeRibbonButton[c.nImage], 0, rcPad.left, 0, rcPad.top,
                          CPoint(120, 60));
    }
    surface.Clear();
    expand.m_bHover = expand.m_bPressed = false;
    EXPECT_TRUE(pm.PaintQuickAccessExpandButton(surface.DC(), &expand));
    EXPECT_EQ(kBackground, surface.At(120, 60));
    EXPECT_EQ(kBackground, surface.At(132, 81));
    EXPECT_LT(surface.Count(CRect(120, 60, 133, 82), kBackground), 13 * 22);

    // Separators: the image's height across a wide area, centred; the
    // image's width down a tall one.
    surface.Clear();
    const CSize sizeH = pm.m_bmpNativeRibbonSeparatorH.GetSize();
    pm.PaintRibbonSeparator(surface.DC(), CRect(0, 0, 100, 20), nullptr);
    int nOutside = 0;
    const int nTop = (20 - sizeH.cy) / 2;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if ((y < nTop || y >= nTop + sizeH.cy) && surface.At(x, y) != kBackground)
                ++nOutside;
    EXPECT_EQ(0, nOutside);
    EXPECT_LT(surface.Count(CRect(0, nTop, 100, nTop + sizeH.cy), kBackground), 100 * sizeH.cy);
}

TEST_F(RibbonOtherThemes, NativeTabsFromTheirImagesByState)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    Surface surface(200, 60);
    CExtRibbonBar bar;
    CExtBarButton tab;
    tab.m_pBar = &bar;
    struct Case
    {
        bool bSelected;
        bool bHover;
        int nImage; // -1: no background
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 3}, Case{false, true, 0}, Case{false, false, -1}})
    {
        SCOPED_TRACE(c.nImage);
        surface.Clear();
        tab.m_bHover = c.bHover;
        const CExtBitmap& bmp = pm.m_arrBmpNativeRibbonTab[c.nImage < 0 ? 0 : c.nImage];
        ASSERT_FALSE(bmp.IsEmpty());
        const CRect rcItem(CPoint(20, 10), bmp.GetSize());
        TextRecorder texts(surface.Hdc());
        pm.PaintRibbonTabButton(surface.DC(), CRect(0, 0, 200, 60), c.bSelected, rcItem, nullptr, "Inicio", nullptr,
                                &tab, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
        EXPECT_TRUE(texts.Has("Inicio", RGB(40, 50, 120)));
        if (c.nImage >= 0)
        {
            // The image's corners are its own (the text sits in the middle).
            const RECT& rcPad = pm.m_rcNativeRibbonTabPadding;
            const CSize size = bmp.GetSize();
            ExpectImagePixels(surface, bmp, 0, rcPad.left, 0, rcPad.top, rcItem.TopLeft());
            ExpectImagePixels(surface, bmp, size.cx - rcPad.right, size.cx, size.cy - rcPad.bottom, size.cy,
                              CPoint(rcItem.right - rcPad.right, rcItem.bottom - rcPad.bottom));
        }
        else
        {
            // No background: the item's top and bottom rows stay untouched.
            EXPECT_EQ(rcItem.Width(),
                      surface.Count(CRect(rcItem.left, rcItem.top, rcItem.right, rcItem.top + 1), kBackground));
            EXPECT_EQ(rcItem.Width(),
                      surface.Count(CRect(rcItem.left, rcItem.bottom - 1, rcItem.right, rcItem.bottom), kBackground));
        }
    }
}

TEST_F(RibbonOtherThemes, NativeGalleryBackgroundAndScrollButtons)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    Surface surface(120, 80);
    CExtRibbonGalleryWnd gallery;
    // A gallery in a popup: the window colour; in place: the theme's
    // gallery colours.
    pm.PaintRibbonGalleryBackground(surface.DC(), CRect(0, 0, 60, 40), 0, 0, 0, 0, &gallery);
    EXPECT_EQ(60 * 40, surface.Count(CRect(0, 0, 60, 40), pm.GetColor(COLOR_WINDOW)));
    gallery.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_INPLACE;
    pm.PaintRibbonGalleryBackground(surface.DC(), CRect(0, 0, 60, 40), 0, 0, 0, 0, &gallery);
    EXPECT_EQ(60 * 40, surface.Count(CRect(0, 0, 60, 40), RGB(185, 208, 237)));

    // Items: the cells of the theme's item image (66 pixels high) by state:
    // a selected and a hot item share cell 1, a hot and selected one has
    // cell 2, a plain one none; the text in the ribbon's text colour.
    GalleryItem groupItem; // a group caption (its parent is the root)
    groupItem.pParent = &gallery.m_root;
    groupItem.dwState |= CExtRibbonGalleryThemeServices::ITEM_LIST_MODE;
    GalleryItem item;
    item.strText = "Estilo";
    item.pParent = &groupItem;
    ASSERT_FALSE(pm.m_bmpNativeGalleryItem.IsEmpty());
    const CRect rcItem(0, 0, pm.m_bmpNativeGalleryItem.GetSize().cx, 66);
    const auto paintItem = [&](DWORD dwExtra) {
        Surface out(120, 80);
        item.dwState =
            CExtRibbonGalleryThemeServices::ITEM_VISIBLE | CExtRibbonGalleryThemeServices::ITEM_ENABLED | dwExtra;
        TextRecorder texts(out.Hdc());
        EXPECT_TRUE(pm.PaintRibbonGalleryItem(out.DC(), &gallery, rcItem, &item));
        EXPECT_TRUE(texts.Has("Estilo", RGB(40, 50, 120)));
        const int xProbe = rcItem.Width() - 10;
        return out.At(xProbe, 10);
    };
    const COLORREF clrPlain = paintItem(0);
    const COLORREF clrSelected = paintItem(CExtRibbonGalleryThemeServices::ITEM_SELECTED);
    const COLORREF clrHot = paintItem(CExtRibbonGalleryThemeServices::ITEM_HOT);
    const COLORREF clrBoth =
        paintItem(CExtRibbonGalleryThemeServices::ITEM_HOT | CExtRibbonGalleryThemeServices::ITEM_SELECTED);
    EXPECT_EQ(kBackground, clrPlain);
    EXPECT_NE(kBackground, clrSelected);
    EXPECT_EQ(clrSelected, clrHot);
    EXPECT_NE(clrSelected, clrBoth);

    // The scroll buttons: the client in the theme's colour, each button a
    // 21-pixel cell of its skin (normal: cell 1, hot: 2) under its glyph.
    surface.Clear();
    test_support::TestWindow window(30, 70);
    CExtRibbonGalleryInplaceScrollBar scrollBar;
    scrollBar.LendWindow(window);
    scrollBar.m_pGallery = &gallery;
    scrollBar.m_arrRects[0] = CRect(0, 0, 30, 21);
    scrollBar.m_arrRects[1] = CRect(0, 21, 30, 42);
    scrollBar.m_arrRects[2] = CRect(0, 42, 30, 63);
    scrollBar.m_arrStates[1] = CExtRibbonGalleryScrollBarThemeServices::STATE_HOT;
    EXPECT_EQ(std::min(70, 3 * pm.UiScale(21, 1)), pm.PaintRibbonGalleryScrollButtons(surface.DC(), &scrollBar));
    EXPECT_EQ(30 * 7, surface.Count(CRect(0, 63, 30, 70), RGB(212, 230, 248)));
    const RECT& rcPad = pm.m_rcNativeRibbonGalleryPadding;
    ExpectImagePixels(surface, pm.m_bmpNativeGalleryScrollUp, 0, rcPad.left, 21 * 1, 21 * 1 + rcPad.top, CPoint(0, 0));
    ExpectImagePixels(surface, pm.m_bmpNativeGalleryScrollDown, 0, rcPad.left, 21 * 2, 21 * 2 + rcPad.top,
                      CPoint(0, 21));
    scrollBar.LendWindow(nullptr);
}

TEST_F(RibbonOtherThemes, NativeQuickAccessGroupFromItsCollapsedImages)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    Surface surface(80, 60);
    CExtRibbonPage page;
    CExtRibbonNode node;
    MakeFlatIcon(node.m_iconSmall, RGB(200, 0, 0), 16, 16);
    CExtRibbonButtonGroup group;
    group.m_pBar = &page;
    group.m_pNode = &node;
    const CRect rc(10, 10, 50, 50);
    const RECT& rcPad = pm.m_rcNativeRibbonGroupCollapsedPadding;
    struct Case
    {
        bool bHover;
        bool bPressed;
        int nImage; // menu open, hover, normal, pushed
    };
    for (const Case& c : {Case{false, false, 2}, Case{true, false, 1}, Case{true, true, 3}})
    {
        SCOPED_TRACE(c.nImage);
        surface.Clear();
        group.m_bHover = c.bHover;
        group.m_bPressed = c.bPressed;
        EXPECT_TRUE(pm.PaintRibbonQuickAccessGroup(surface.DC(), rc, &group));
        ExpectImagePixels(surface, pm.m_arrBmpNativeRibbonGroupCollapsed[c.nImage], 0, rcPad.left, 0, rcPad.top,
                          rc.TopLeft());
        // The small icon in the middle.
        EXPECT_EQ(RGB(200, 0, 0), surface.At(30, 30));
    }
}

// ---------------------------------------------------------------------------
// The native theme's ribbon buttons, groups and caption text

using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// The record the bar-button code builds for a ribbon button.
PushButtonPaintData ButtonRecord(CExtBarButton& button)
{
    return PushButtonPaintData(&button, true, button.m_rc, button.m_strText, button.m_pIcon, true, button.m_bHover,
                               button.m_bPressed, false, button.m_bEnabled, false, false, false, 0, nullptr,
                               button.m_bDropDown);
}

// The image's top-left corner (as wide and high as its padding) at the
// rectangle's top-left; with bBottomRight its bottom-right corner at the
// rectangle's bottom-right instead.
void ExpectCorner(const Surface& surface, const CExtBitmap& bmp, const RECT& rcPad, const CRect& rcDst,
                  bool bBottomRight)
{
    ASSERT_FALSE(bmp.IsEmpty());
    const CSize size = bmp.GetSize();
    if (!bBottomRight)
        ExpectImagePixels(surface, bmp, 0, rcPad.left, 0, rcPad.top, rcDst.TopLeft());
    else
        ExpectImagePixels(surface, bmp, size.cx - rcPad.right, size.cx, size.cy - rcPad.bottom, size.cy,
                          CPoint(rcDst.right - rcPad.right, rcDst.bottom - rcPad.bottom));
}

// A page with a top-level group of the native theme.
struct NativeScene
{
    explicit NativeScene(CExtPaintManager& pm)
    {
        MakeFlatIcon(icon16, RGB(200, 0, 0), 16, 16);
        MakeFlatIcon(icon32, RGB(200, 0, 0), 32, 32);
        group.m_pBar = &page;
        group.m_pNode = &node;
        group.m_pPaddingTheme = &pm;
    }
    void Add(CExtBarButton& parent, CExtBarButton& button, CExtPaintManager& pm, const RECT& rc, int nKind)
    {
        parent.AddChild(button);
        button.m_pNode = &node;
        button.m_pPaddingTheme = &pm;
        button.m_rc = rc;
        button.m_nLayoutKind = nKind;
        button.m_pIcon = nKind == 2 ? &icon32 : &icon16;
    }

    CExtCmdIcon icon16;
    CExtCmdIcon icon32;
    CExtRibbonPage page;
    CExtRibbonNode node;
    CExtRibbonButtonGroup group;
};

TEST_F(RibbonOtherThemes, NativeLargeAndSmallButtonsOnTheirHotAndPushedImages)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    NativeScene scene(pm);
    CExtRibbonButton large;
    CExtRibbonButton small;
    scene.Add(scene.group, large, pm, CRect(10, 10, 52, 76), 2);
    scene.Add(scene.group, small, pm, CRect(70, 10, 160, 32), 1);
    large.m_strText = "Colar";
    small.m_strText = "Copiar";
    large.m_bDropDown = small.m_bDropDown = true;

    enum Look
    {
        NORMAL,
        HOVER,
        PUSHED,
        DROP_PUSHED, // the press went to the drop-down part
        MENU_OPEN,
        INDETERMINATE,
        DISABLED_HOVER,
    };
    struct Case
    {
        const char* pszCase;
        CExtRibbonButton* pButton;
        bool bSplit;
        Look eLook;
        // The image whose top-left corner is at the button's top-left and
        // the one whose bottom-right corner is at its bottom-right (nullptr:
        // that corner keeps the background).
        const CExtBitmap* pTopLeft;
        const RECT* pTopLeftPad;
        const CExtBitmap* pBottomRight;
        const RECT* pBottomRightPad;
    };
    const RECT* pLargePad = &pm.m_rcNativeRibbonLargeButtonPadding;
    const RECT* pTopPad = &pm.m_rcNativeRibbonLargeSplitTopPadding;
    const RECT* pBottomPad = &pm.m_rcNativeRibbonLargeSplitBottomPadding;
    const RECT* pSmallPad = &pm.m_rcNativeRibbonButtonPadding;
    const RECT* pMainPad = &pm.m_rcNativeRibbonSplitMainPadding;
    const RECT* pArrowPad = &pm.m_rcNativeRibbonSplitArrowPadding;
    const CExtBitmap* large0 = &pm.m_arrBmpNativeRibbonLargeButton[0];
    const CExtBitmap* large1 = &pm.m_arrBmpNativeRibbonLargeButton[1];
    const CExtBitmapCache* const split = pm.m_arrBmpNativeRibbonLargeSplit;
    const CExtBitmapCache* const smallSplit = pm.m_arrBmpNativeRibbonSplitButton;
    const CExtBitmap* small0 = &pm.m_arrBmpNativeRibbonButton[0];
    const CExtBitmap* small1 = &pm.m_arrBmpNativeRibbonButton[1];
    const Case cases[] = {
        {"large normal", &large, false, NORMAL, nullptr, nullptr, nullptr, nullptr},
        {"large hot", &large, false, HOVER, large0, pLargePad, large0, pLargePad},
        {"large pushed", &large, false, PUSHED, large1, pLargePad, large1, pLargePad},
        {"large menu open", &large, false, MENU_OPEN, large0, pLargePad, large0, pLargePad},
        {"large indeterminate", &large, false, INDETERMINATE, large1, pLargePad, large1, pLargePad},
        {"large disabled", &large, false, DISABLED_HOVER, nullptr, nullptr, nullptr, nullptr},
        {"large split hot", &large, true, HOVER, &split[0], pTopPad, &split[1], pBottomPad},
        {"large split pushed", &large, true, PUSHED, &split[2], pTopPad, &split[1], pBottomPad},
        {"large split drop pushed", &large, true, DROP_PUSHED, &split[0], pTopPad, &split[3], pBottomPad},
        {"small normal", &small, false, NORMAL, nullptr, nullptr, nullptr, nullptr},
        {"small hot", &small, false, HOVER, small0, pSmallPad, small0, pSmallPad},
        {"small pushed", &small, false, PUSHED, small1, pSmallPad, small1, pSmallPad},
        {"small split hot", &small, true, HOVER, &smallSplit[0], pMainPad, &smallSplit[1], pArrowPad},
        {"small split pushed", &small, true, PUSHED, &smallSplit[2], pMainPad, &smallSplit[1], pArrowPad},
        {"small split drop pushed", &small, true, DROP_PUSHED, &smallSplit[0], pMainPad, &smallSplit[3], pArrowPad},
        {"small split disabled", &small, true, DISABLED_HOVER, nullptr, nullptr, nullptr, nullptr},
    };
    // The images are the theme's own whether or not the visual styles are
    // on; nothing goes through the visual style.
    for (const bool bThemed : {false, true})
    {
        fake_visual_style::Scope styles(bThemed);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.pszCase) + (bThemed ? ", visual styles on" : ", visual styles off"));
            Surface surface(180, 90);
            CExtRibbonButton& button = *c.pButton;
            button.m_bHover = c.eLook == HOVER || c.eLook == DISABLED_HOVER;
            button.m_bPressed = c.eLook == PUSHED || c.eLook == DROP_PUSHED;
            button.m_bEnabled = c.eLook != DISABLED_HOVER;
            scene.page.m_pTracked = c.eLook == MENU_OPEN ? &button : nullptr;
            PushButtonPaintData data = ButtonRecord(button);
            data.m_bSplitDropDown = c.bSplit;
            data.m_bDropDownPartPushed = c.eLook == DROP_PUSHED;
            data.m_bIndeterminate = c.eLook == INDETERMINATE;
            TextRecorder texts(surface.Hdc());
            // As the bar-button code paints it: through the push-button
            // painter, which hands a button on a ribbon page on.
            pm.PaintPushButtonPart(surface.DC(), data);
            const CRect rc(button.m_rc);
            if (c.pTopLeft != nullptr)
                ExpectCorner(surface, *c.pTopLeft, *c.pTopLeftPad, rc, false);
            else
                EXPECT_EQ(kBackground, surface.At(rc.left, rc.top));
            if (c.pBottomRight != nullptr)
                ExpectCorner(surface, *c.pBottomRight, *c.pBottomRightPad, rc, true);
            else
                EXPECT_EQ(kBackground, surface.At(rc.right - 1, rc.bottom - 1));
            // The arrow beside the caption without its magenta ground.
            EXPECT_EQ(0, surface.Count(rc, RGB(255, 0, 255)));
            // The caption in the theme's ribbon text colours.
            EXPECT_TRUE(
                texts.Has(std::string(button.m_strText), button.m_bEnabled ? RGB(40, 50, 120) : RGB(128, 128, 128)));
            // Nothing outside the button.
            EXPECT_EQ(180 * 90 - rc.Width() * rc.Height(),
                      surface.Count(CRect(0, 0, 180, 90), kBackground) - surface.Count(rc, kBackground));
        }
        EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
    }
    scene.page.m_pTracked = nullptr;
}

TEST_F(RibbonOtherThemes, NativeToolGroupMembersOnTheSetOfTheirPosition)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    NativeScene scene(pm);
    CExtRibbonButtonToolGroup tools;
    CExtRibbonButtonToolGroup single;
    scene.group.AddChild(tools);
    scene.group.AddChild(single);
    CExtRibbonButton members[3];
    CExtRibbonButton alone;
    scene.Add(tools, members[0], pm, CRect(10, 10, 33, 32), 0);
    scene.Add(tools, members[1], pm, CRect(33, 10, 57, 32), 0);
    scene.Add(tools, members[2], pm, CRect(57, 10, 79, 32), 0);
    scene.Add(single, alone, pm, CRect(100, 10, 122, 32), 0);
    struct Member
    {
        CExtRibbonButton* pButton;
        const CExtBitmapCache* pSet; // an array of four
        const RECT* pPad;
    };
    const Member arrMembers[] = {
        {&members[0], pm.m_arrBmpNativeToolGroupFirst, &pm.m_rcNativeToolGroupFirstPadding},
        {&members[1], pm.m_arrBmpNativeToolGroupMiddle, &pm.m_rcNativeToolGroupMiddlePadding},
        {&members[2], pm.m_arrBmpNativeToolGroupLast, &pm.m_rcNativeToolGroupLastPadding},
        {&alone, pm.m_arrBmpNativeToolGroupAlone, &pm.m_rcNativeToolGroupAlonePadding},
    };
    struct State
    {
        const char* pszState;
        bool bEnabled;
        bool bHover;
        bool bPressed;
        int nPicture; // disabled, normal, hot, pushed
    };
    // A member shows a picture in every state, so that the group reads as
    // one framed strip.
    for (const State& state : {State{"disabled", false, true, false, 0}, State{"normal", true, false, false, 1},
                               State{"hot", true, true, false, 2}, State{"pushed", true, true, true, 3}})
    {
        for (const Member& member : arrMembers)
        {
            SCOPED_TRACE(std::string(state.pszState) + " " + std::to_string(member.pButton->m_rc.left));
            Surface surface(140, 50);
            member.pButton->m_bEnabled = state.bEnabled;
            member.pButton->m_bHover = state.bHover;
            member.pButton->m_bPressed = state.bPressed;
            PushButtonPaintData data = ButtonRecord(*member.pButton);
            pm.PaintRibbonPushButton(surface.DC(), data);
            const CRect rc(member.pButton->m_rc);
            ExpectCorner(surface, member.pSet[state.nPicture], *member.pPad, rc, false);
            ExpectCorner(surface, member.pSet[state.nPicture], *member.pPad, rc, true);
            // The small icon in the middle (greyed when disabled).
            if (state.bEnabled)
            {
                EXPECT_EQ(RGB(200, 0, 0), surface.At(rc.CenterPoint().x, rc.CenterPoint().y));
            }
        }
    }

    // A split last member pressed on its main part: the main part pushed,
    // the drop-down part hot, the theme's arrow centred in the drop-down
    // width; the icon moves to 3 pixels from the left.
    CExtRibbonButton& last = members[2];
    last.m_rc = CRect(57, 10, 100, 32);
    last.m_bDropDown = true;
    last.m_bEnabled = true;
    last.m_bHover = last.m_bPressed = true;
    Surface surface(140, 50);
    PushButtonPaintData data = ButtonRecord(last);
    data.m_bSplitDropDown = true;
    pm.PaintRibbonPushButton(surface.DC(), data);
    const CRect rc(last.m_rc);
    const int w = pm.GetFieldDropDownButtonWidth(&last);
    ExpectCorner(surface, pm.m_arrBmpNativeToolGroupLast[3], pm.m_rcNativeToolGroupLastPadding, rc, false);
    ExpectCorner(surface, pm.m_arrBmpNativeToolGroupLast[2], pm.m_rcNativeToolGroupLastPadding, rc, true);
    // The arrow without its magenta ground.
    const CSize sizeArrow = pm.m_bmpNativeDropDownArrowKeyed.GetSize();
    EXPECT_EQ(0, surface.Count(rc, RGB(255, 0, 255)));
    ExpectImagePixels(surface, pm.m_bmpNativeDropDownArrowKeyed, 0, sizeArrow.cx, 0, sizeArrow.cy,
                      CPoint(rc.right - w + (w - sizeArrow.cx) / 2, rc.top + (rc.Height() - sizeArrow.cy) / 2));
    EXPECT_EQ(RGB(200, 0, 0), surface.At(rc.left + 3, rc.top + 11));
    EXPECT_EQ(RGB(200, 0, 0), surface.At(rc.left + 3 + 15, rc.top + 11));
    EXPECT_NE(RGB(200, 0, 0), surface.At(rc.left + 2, rc.top + 11));
}

TEST_F(RibbonOtherThemes, NativeButtonsInHighContrastAreTheBaseLook)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    NativeScene scene(pm);
    CExtRibbonButton small;
    scene.Add(scene.group, small, pm, CRect(10, 10, 100, 32), 1);
    small.m_strText = "Copiar";
    small.m_bHover = true;
    pm.m_bHighContrast = true;
    // Without visual styles the classic push-button body paints it, as in
    // the base theme; with them the tool-bar button part of the visual
    // style.
    {
        fake_visual_style::Scope styles(false);
        Surface native(120, 40);
        Surface base(120, 40);
        PushButtonPaintData data = ButtonRecord(small);
        pm.PaintRibbonPushButton(native.DC(), data);
        small.m_pPaddingTheme = &T().base;
        PushButtonPaintData dataBase = ButtonRecord(small);
        T().base.PaintRibbonPushButton(base.DC(), dataBase);
        small.m_pPaddingTheme = &pm;
        EXPECT_EQ(base.Pixels(), native.Pixels());
        EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
    }
    {
        fake_visual_style::Scope styles(true);
        Surface native(120, 40);
        PushButtonPaintData data = ButtonRecord(small);
        pm.PaintRibbonPushButton(native.DC(), data);
        ASSERT_FALSE(fake_visual_style::Scope::Drawn().empty());
        EXPECT_GT(native.Count(small.m_rc, fake_visual_style::kPartColor), 0);
        // None of the theme's own hot image.
        EXPECT_NE(pm.m_arrBmpNativeRibbonButton[0].GetPixelColor(0, 10), native.At(10, 20));
    }
}

TEST_F(RibbonOtherThemes, NativeCollapsedGroupByState)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    NativeScene scene(pm);
    MakeFlatIcon(scene.node.m_iconSmall, RGB(0, 0, 220), 16, 16);
    CExtRibbonButtonGroup& group = scene.group;
    group.m_bCollapsed = true;
    group.m_strText = "Lances";
    const CRect rc(10, 10, 59, 95); // painted one pixel wider and higher
    const CRect r(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    const RECT& rcPad = pm.m_rcNativeRibbonGroupCollapsedPadding;
    struct Case
    {
        bool bHover;
        bool bPressed;
        bool bMenuOpen;
        int nImage; // menu open, hover, normal, pushed
    };
    for (const bool bThemed : {false, true})
    {
        fake_visual_style::Scope styles(bThemed);
        for (const Case& c : {Case{false, false, false, 2}, Case{true, false, false, 1}, Case{true, true, false, 3},
                              Case{false, false, true, 0}})
        {
            SCOPED_TRACE(std::to_string(c.nImage) + (bThemed ? ", visual styles on" : ", visual styles off"));
            Surface surface(80, 120);
            group.m_bHover = c.bHover;
            group.m_bPressed = c.bPressed;
            scene.page.m_pTracked = c.bMenuOpen ? &group : nullptr;
            TextRecorder texts(surface.Hdc());
            pm.PaintRibbonGroup(surface.DC(), rc, &group);
            ExpectCorner(surface, pm.m_arrBmpNativeRibbonGroupCollapsed[c.nImage], rcPad, r, false);
            ExpectCorner(surface, pm.m_arrBmpNativeRibbonGroupCollapsed[c.nImage], rcPad, r, true);
            // The icon frame at its own size, centred, 5 pixels below the
            // top (its rim around the icon), the small icon in its middle,
            // the name below in the theme's text colour.
            const CSize sizeFrame = pm.m_bmpNativeRibbonGroupIconFrame.GetSize();
            const CPoint ptFrame(r.left + (r.Width() - sizeFrame.cx) / 2, r.top + 5);
            ExpectImagePixels(surface, pm.m_bmpNativeRibbonGroupIconFrame, 0, sizeFrame.cx, 0, 4, ptFrame);
            EXPECT_EQ(RGB(0, 0, 220), surface.At(ptFrame.x + sizeFrame.cx / 2, ptFrame.y + sizeFrame.cy / 2));
            EXPECT_EQ(CRect(ptFrame.x + (sizeFrame.cx - 16) / 2, ptFrame.y + (sizeFrame.cy - 16) / 2,
                            ptFrame.x + (sizeFrame.cx - 16) / 2 + 16, ptFrame.y + (sizeFrame.cy - 16) / 2 + 16),
                      surface.Bounds(RGB(0, 0, 220)));
            EXPECT_TRUE(texts.Has("Lances", RGB(40, 50, 120)));
        }
    }
    scene.page.m_pTracked = nullptr;
}

TEST_F(RibbonOtherThemes, NativeExpandedGroupWithItsCaptionBandAtTheBottom)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    NativeScene scene(pm);
    CExtRibbonButtonGroup& group = scene.group;
    group.m_strText = "Propostas\r\nabertas";
    const CRect rc(10, 10, 109, 100);
    const CRect r(rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    const int nBand = pm.GetRibbonGroupCaptionHeight(&group);
    ASSERT_GT(nBand, 0);
    const int nImageBandTop = pm.m_bmpNativeRibbonGroup.GetSize().cy - pm.m_nNativeRibbonGroupCaptionHeight;
    for (const bool bHover : {false, true})
    {
        SCOPED_TRACE(bHover ? "hovered" : "normal");
        const CExtBitmap& bmp = bHover ? pm.m_bmpNativeRibbonGroupHover : pm.m_bmpNativeRibbonGroup;
        const CExtBitmap& bmpOther = bHover ? pm.m_bmpNativeRibbonGroup : pm.m_bmpNativeRibbonGroupHover;
        ASSERT_NE(bmp.GetPixelColor(4, 0), bmpOther.GetPixelColor(4, 0));
        Surface surface(130, 120);
        group.m_bHover = bHover;
        TextRecorder texts(surface.Hdc());
        pm.PaintRibbonGroup(surface.DC(), rc, &group);
        // The body from the image's first row at the top; the band from the
        // first row of the image's band at r.bottom - nBand; the right
        // columns (the separator) unstretched across. Each pixel compared is
        // an opaque one of the image.
        const int cx = bmp.GetSize().cx;
        const auto expectPixel = [&](int xImage, int yImage, int x, int y) {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(xImage, yImage, &nAlpha);
            ASSERT_EQ(255, nAlpha) << xImage << "," << yImage;
            EXPECT_EQ(clr, surface.At(x, y)) << xImage << "," << yImage;
        };
        expectPixel(0, 0, r.left, r.top);
        expectPixel(cx - 2, 0, r.right - 2, r.top);
        expectPixel(0, nImageBandTop, r.left, r.bottom - nBand);
        expectPixel(cx - 2, nImageBandTop, r.right - 2, r.bottom - nBand);
        EXPECT_NE(bmp.GetPixelColor(0, nImageBandTop - 1), surface.At(r.left, r.bottom - nBand));
        // The caption as one line in the theme's caption colour; nothing
        // outside the group.
        EXPECT_TRUE(texts.Has("Propostas abertas", RGB(90, 100, 144)));
        EXPECT_EQ(130 * 120 - r.Width() * r.Height(),
                  surface.Count(CRect(0, 0, 130, 120), kBackground) - surface.Count(r, kBackground));
    }
    // High contrast: the base look.
    group.m_bHover = false;
    pm.m_bHighContrast = true;
    Surface native(130, 120);
    Surface base(130, 120);
    pm.PaintRibbonGroup(native.DC(), rc, &group);
    T().base.PaintRibbonGroup(base.DC(), rc, &group);
    EXPECT_EQ(base.Pixels(), native.Pixels());
}

// A scripted DrawThemeTextEx for the glowing caption: what it was asked to
// draw (it draws nothing).
struct GlowCall
{
    std::wstring strText;
    int nGlowSize;
    COLORREF clrText;
};
std::vector<GlowCall>& GlowCalls()
{
    static std::vector<GlowCall> s_calls;
    return s_calls;
}

// The holder's operating system, for one test.
class ScopedOs
{
public:
    ScopedOs() : m_osvi(g_PaintManager.m_osVersionInfo) {}
    ~ScopedOs() { g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId); }
    void Set(DWORD dwMajor, DWORD dwMinor) { g_PaintManager.ApplyOsVersion(dwMajor, dwMinor, VER_PLATFORM_WIN32_NT); }

private:
    OSVERSIONINFOA m_osvi;
};

TEST_F(RibbonOtherThemes, NativeCaptionSheenOverTheTabRowAndTheGlowingText)
{
    CProbe<CExtPaintManagerNativeXP>& pm = T().native;
    ScopedOs os;
    os.Set(6, 1);
    const CSize sizeSheen = pm.m_bmpNativeRibbonTabRowGlass.GetSize();
    ASSERT_EQ(CSize(140, 36), sizeSheen);
    CExtRibbonBar bar;
    bar.m_nCaptionBand = 30;
    bar.m_nTabRowHeight = sizeSheen.cy;
    const CRect rcCaption(0, 0, sizeSheen.cx, 30);

    // Not composited: the text only (plain, without visual styles), black
    // when active, grey when not.
    {
        fake_visual_style::Scope styles(false);
        Surface surface(160, 80);
        TextRecorder texts(surface.Hdc());
        pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
        pm.PaintRibbonCaptionGlowText(surface.DC(), false, false, true, rcCaption, "Pregao", &bar);
        EXPECT_TRUE(texts.Has("Leilao", RGB(0, 0, 0)));
        EXPECT_TRUE(texts.Has("Pregao", RGB(96, 96, 96)));
        EXPECT_EQ(160 * 50, surface.Count(CRect(0, 30, 160, 80), kBackground));
        // Disabled, or no text: nothing.
        texts.Reset();
        pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, false, rcCaption, "Leilao", &bar);
        pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "", &bar);
        EXPECT_TRUE(texts.Texts().empty());
    }

    // Composited: the sheen over the tab row below the caption band with a
    // constant alpha of 96, then the text glowing through the "WINDOW"
    // visual style.
    bar.m_bComposited = true;
    fake_visual_style::Scope styles(true);
    g_PaintManager.m_UxTheme.m_entryPoints.pfnDrawThemeTextEx = [](HTHEME, HDC, int, int, LPCWSTR pszText, int nLength,
                                                                   DWORD, RECT*,
                                                                   const DTTOPTS* pOptions) -> HRESULT WINAPI {
        GlowCalls().push_back({std::wstring(pszText, size_t(nLength < 0 ? std::wcslen(pszText) : nLength)),
                               pOptions != nullptr ? pOptions->iGlowSize : -1,
                               pOptions != nullptr ? pOptions->crText : COLORREF(-1)});
        return S_OK;
    };
    GlowCalls().clear();
    Surface surface(160, 80);
    pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
    int nWrong = 0;
    for (int y = 0; y < sizeSheen.cy; ++y)
        for (int x = 0; x < sizeSheen.cx; ++x)
        {
            const COLORREF clrImage = pm.m_bmpNativeRibbonTabRowGlass.GetPixelColor(x, y);
            const COLORREF clrShown = surface.At(x, 30 + y);
            const auto blend = [](int nImage, int nGround) { return (nImage * 96 + nGround * (255 - 96)) / 255; };
            const bool bClose =
                std::abs(int(GetRValue(clrShown)) - blend(GetRValue(clrImage), GetRValue(kBackground))) <= 1 &&
                std::abs(int(GetGValue(clrShown)) - blend(GetGValue(clrImage), GetGValue(kBackground))) <= 1 &&
                std::abs(int(GetBValue(clrShown)) - blend(GetBValue(clrImage), GetBValue(kBackground))) <= 1;
            nWrong += bClose ? 0 : 1;
        }
    EXPECT_EQ(0, nWrong);
    // Nothing else below the caption.
    EXPECT_EQ(160 * 14, surface.Count(CRect(0, 66, 160, 80), kBackground));
    EXPECT_EQ(20 * 36, surface.Count(CRect(140, 30, 160, 66), kBackground));
    ASSERT_EQ(1u, GlowCalls().size());
    EXPECT_EQ(L"Leilao", GlowCalls()[0].strText);
    EXPECT_EQ(10, GlowCalls()[0].nGlowSize);
    EXPECT_EQ(RGB(0, 0, 0), GlowCalls()[0].clrText);

    // High contrast: the base look (no sheen).
    surface.Clear();
    pm.m_bHighContrast = true;
    pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
    EXPECT_EQ(160 * 50, surface.Count(CRect(0, 30, 160, 80), kBackground));
}

// Every pixel of the image's part, blended over the white background by
// its alpha (the stored colour already multiplied by it when the image is
// premultiplied), is found on the surface at the given origin (within 2 per
// channel); pixels the image leaves transparent are skipped.
void ExpectBlendedImagePixels(const Surface& surface, const CExtBitmap& bmp, int xSrc0, int xSrc1, int ySrc0, int ySrc1,
                              CPoint ptDst)
{
    const bool bPremultiplied = bmp.IsPremultiplied();
    int nCompared = 0;
    int nWrong = 0;
    for (int y = ySrc0; y < ySrc1; ++y)
        for (int x = xSrc0; x < xSrc1; ++x)
        {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(x, y, &nAlpha);
            if (nAlpha == 0)
                continue;
            ++nCompared;
            const COLORREF clrShown = surface.At(ptDst.x + x - xSrc0, ptDst.y + y - ySrc0);
            const auto expected = [&](int nChannel) {
                const int nGround = 255 * (255 - nAlpha) / 255;
                return bPremultiplied ? nChannel + nGround : (nChannel * nAlpha) / 255 + nGround;
            };
            const bool bClose = std::abs(int(GetRValue(clrShown)) - expected(GetRValue(clr))) <= 2 &&
                                std::abs(int(GetGValue(clrShown)) - expected(GetGValue(clr))) <= 2 &&
                                std::abs(int(GetBValue(clrShown)) - expected(GetBValue(clr))) <= 2;
            nWrong += bClose ? 0 : 1;
        }
    EXPECT_GT(nCompared, 0);
    EXPECT_EQ(0, nWrong);
}

TEST_F(RibbonOtherThemes, SkinnedCaptionTextOverTheQuickAccessBackground)
{
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>& pm = T().luna;
    const CExtBitmap& bmpLeft = pm.m_bmpQatbCaptionLeftActive;
    const CExtBitmap& bmpRight = pm.m_bmpQatbCaptionRightActive;
    ASSERT_FALSE(bmpLeft.IsEmpty());
    ASSERT_FALSE(bmpRight.IsEmpty());
    CExtRibbonBar bar;
    CExtBarButton file;
    CExtBarButton save;
    CExtBarButton undo;
    for (CExtBarButton* p : {&file, &save, &undo})
    {
        p->m_pBar = &bar;
        bar.m_arrTopButtons.push_back(p);
    }
    file.m_rc = CRect(2, 12, 40, 38);
    save.m_rc = CRect(60, 14, 82, 36);
    undo.m_rc = CRect(82, 14, 104, 36);
    const CRect rcCaption(120, 10, 400, 40);
    fake_visual_style::Scope styles(false);
    const RECT& rcPadLeft = pm.m_rcQatbCaptionLeftPadding;
    const RECT& rcPadRight = pm.m_rcQatbCaptionRightPadding;

    // Without quick-access buttons only the text (right of the file
    // button).
    Surface surface(420, 60);
    pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
    EXPECT_EQ(120 * 60, surface.Count(CRect(0, 0, 120, 60), kBackground));

    // With them: the left end's curve before the first of them, the right
    // end's after the last, both centred on the buttons; the inactive
    // caption's ends when inactive.
    bar.m_arrQuickAccess = {&save, &undo};
    for (const bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        const CExtBitmap& bmpL = bActive ? bmpLeft : pm.m_bmpQatbCaptionLeftInactive;
        const CExtBitmap& bmpR = bActive ? bmpRight : pm.m_bmpQatbCaptionRightInactive;
        surface.Clear();
        TextRecorder texts(surface.Hdc());
        pm.PaintRibbonCaptionGlowText(surface.DC(), bActive, false, true, rcCaption, "Leilao", &bar);
        const int yLeft = 14 + (22 - bmpL.GetSize().cy) / 2;
        const int yRight = 14 + (22 - bmpR.GetSize().cy) / 2;
        ASSERT_GE(yLeft, 0);
        ASSERT_GE(yRight, 0);
        ExpectBlendedImagePixels(surface, bmpL, 0, rcPadLeft.left, 0, bmpL.GetSize().cy,
                                 CPoint(60 - rcPadLeft.left, yLeft));
        ExpectBlendedImagePixels(surface, bmpR, bmpR.GetSize().cx - rcPadRight.right, bmpR.GetSize().cx, 0,
                                 bmpR.GetSize().cy, CPoint(104, yRight));
        EXPECT_TRUE(texts.Has("Leilao", bActive ? RGB(0, 0, 0) : RGB(96, 96, 96)));
        // Nothing beyond the ends.
        EXPECT_EQ(60 * (60 - rcPadLeft.left), surface.Count(CRect(0, 0, 60 - rcPadLeft.left, 60), kBackground));
    }
    // A skinned caption's band asks without a text (the frame's skin drew
    // the title): the two ends come all the same, and no text.
    surface.Clear();
    {
        TextRecorder texts(surface.Hdc());
        pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, false, CRect(0, 0, 0, 0), nullptr, &bar);
        const int yLeft = 14 + (22 - bmpLeft.GetSize().cy) / 2;
        const int yRight = 14 + (22 - bmpRight.GetSize().cy) / 2;
        ExpectBlendedImagePixels(surface, bmpLeft, 0, rcPadLeft.left, 0, bmpLeft.GetSize().cy,
                                 CPoint(60 - rcPadLeft.left, yLeft));
        ExpectBlendedImagePixels(surface, bmpRight, bmpRight.GetSize().cx - rcPadRight.right, bmpRight.GetSize().cx, 0,
                                 bmpRight.GetSize().cy, CPoint(104, yRight));
        EXPECT_TRUE(texts.Texts().empty());
    }
    // The quick-access bar below the ribbon has no ends in the caption.
    bar.m_nQuickAccessBelow = 26;
    surface.Clear();
    pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
    EXPECT_EQ(120 * 60, surface.Count(CRect(0, 0, 120, 60), kBackground));
    bar.m_nQuickAccessBelow = 0;
    // High contrast: the base look, without the background.
    surface.Clear();
    pm.m_bHighContrast = true;
    pm.PaintRibbonCaptionGlowText(surface.DC(), true, false, true, rcCaption, "Leilao", &bar);
    EXPECT_EQ(120 * 60, surface.Count(CRect(0, 0, 120, 60), kBackground));
}

// ---------------------------------------------------------------------------
// Studio

TEST_F(RibbonOtherThemes, StudioPageRunsFromFaceToHighlightInAShadowFrame)
{
    Surface studio(200, 100);
    Surface base(200, 100);
    CExtRibbonPage page;
    T().studio.PaintRibbonPageBackground(studio.DC(), CRect(0, 0, 200, 100), &page);
    T().base.PaintRibbonPageBackground(base.DC(), CRect(0, 0, 200, 100), &page);
    const COLORREF clrShadow = T().studio.GetColor(COLOR_BTNSHADOW);
    const COLORREF clrFace = T().studio.GetColor(COLOR_BTNFACE);
    const COLORREF clrHighlight = T().studio.GetColor(COLOR_BTNHIGHLIGHT);
    // Narrowed by 2 on both sides; the frame in the shadow colour all round.
    EXPECT_EQ(kBackground, studio.At(1, 50));
    EXPECT_EQ(clrShadow, studio.At(2, 0));
    EXPECT_EQ(clrShadow, studio.At(2, 99));
    EXPECT_EQ(clrShadow, studio.At(197, 0));
    EXPECT_EQ(clrShadow, studio.At(197, 99));
    // The gradient runs the other way round than the base look's: where the
    // base starts with the face colour Studio ends with it, and Studio's
    // other end is (nearly) the highlight.
    EXPECT_EQ(clrFace, base.At(100, 1));
    EXPECT_EQ(clrFace, studio.At(100, 98));
    EXPECT_NE(clrFace, studio.At(100, 1));
    const COLORREF clrTop = studio.At(100, 1);
    EXPECT_LE(std::abs(int(GetRValue(clrTop)) - int(GetRValue(clrHighlight))), 2);
    EXPECT_LE(std::abs(int(GetGValue(clrTop)) - int(GetGValue(clrHighlight))), 2);
    EXPECT_LE(std::abs(int(GetBValue(clrTop)) - int(GetBValue(clrHighlight))), 2);
    // In a popup nothing.
    Surface popup(200, 100);
    page.m_bInPopup = true;
    T().studio.PaintRibbonPageBackground(popup.DC(), CRect(0, 0, 200, 100), &page);
    EXPECT_EQ(200 * 100, popup.Count(CRect(0, 0, 200, 100), kBackground));
}

} // namespace

} // namespace ribbon_other_themes_test
