// Ribbon groups and the ribbon around them: collapsed, expanded and
// quick-access groups in the base and Luna-Blue looks, caption height and
// place, the group area, the page body and its padding, the tab row and
// the page tabs, the minimized ribbon's lines, the band below the ribbon,
// the quick-access bar in the caption, popup and glass margins, and the
// caption corner regions.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "ribbon_stand_ins.h"
#include "synthetic_skins.h"
#include "tests/support/test_window.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using namespace button_paint;
using namespace ribbon_stand_ins;

// A font whose text-metrics height is nHeight pixels.
HFONT FontOfHeight(int nHeight)
{
    // A positive height asks for the cell height, which is what text metrics report; a negative
    // one would ask for the character height without internal leading. The caller owns the font
    // and has to delete it or attach it to an object that does.
    return ::CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
}

// Desktop composition as the themes see it, for one test.
class ScopedComposition
{
public:
    // The old entry points and version are copied in the initializer list, before the body
    // overwrites them. The paint manager is global, so without the copies the change would leak
    // into later tests.
    explicit ScopedComposition(bool bOn)
        : m_saved(g_PaintManager.m_DWM.m_entryPoints), m_osvi(g_PaintManager.m_osVersionInfo)
    {
        g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = bOn ? On : Off;
        // Version 6.1 goes with the replaced function, because desktop composition exists only
        // from 6.0 on.
        g_PaintManager.ApplyOsVersion(6, 1, VER_PLATFORM_WIN32_NT);
    }
    // Runs also when a fatal check leaves the test early, so the global state is put back then
    // too.
    ~ScopedComposition()
    {
        g_PaintManager.m_DWM.m_entryPoints = m_saved;
        g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId);
    }

private:
    // Has the signature of DwmIsCompositionEnabled, calling convention included, because it is
    // called through that pointer.
    static HRESULT WINAPI On(BOOL* p)
    {
        *p = TRUE;
        return S_OK;
    }
    // The call succeeds and reports FALSE. Composition that is off is not the same as a call that
    // fails.
    static HRESULT WINAPI Off(BOOL* p)
    {
        *p = FALSE;
        return S_OK;
    }
    CExtDWM::EntryPoints m_saved;
    OSVERSIONINFOA m_osvi;
};

// The group points at the page and the node of the same object. A copy would still point into the
// original, so a scene has to be used where it was made.
struct GroupScene
{
    GroupScene()
    {
        group.m_pBar = &page;
        group.m_pNode = &node;
        group.m_strText = "Area de transferencia";
        group.m_rc = RECT{10, 10, 110, 100};
    }
    // The page and the node are declared before the group and are therefore destroyed after it, so
    // the group's pointers stay good for its whole life.
    CExtRibbonPage page;
    CExtRibbonNode node;
    CExtRibbonButtonGroup group;
};

// ---------------------------------------------------------------------------
// Groups

class RibbonGroups : public ::testing::Test
{
protected:
    RibbonGroups() : m_surface(200, 140) {}
    // The synthetic skins go to the Luna look alone. The ground colour covers the whole surface,
    // so a pixel that still has it was not painted.
    void SetUp() override
    {
        Prepare(m_base);
        Prepare(m_luna);
        synthetic_skins::Install(m_luna);
        FillGround(m_surface, 200, 140);
    }
    std::string At(int x, int y) { return synthetic_skins::Describe(m_surface.At(x, y)); }

    Surface m_surface;
    CProbe<CExtPaintManager> m_base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    GroupScene m_scene;
};

TEST_F(RibbonGroups, LunaCollapsedGroupByState)
{
    m_scene.group.m_bCollapsed = true;
    // The state chooses one of four images, not a cell within one: the index in brackets changes
    // while the cell stays 0.
    struct Row
    {
        const char* pszName;
        bool bHover;
        bool bPressed;
        bool bMenuOpen;
        const char* pszSkin;
    } rows[] = {
        {"normal", false, false, false, "m_arrBmpRibbonGroupCollapsed[0]#0"},
        {"hovered", true, false, false, "m_arrBmpRibbonGroupCollapsed[1]#0"},
        {"pressed", false, true, false, "m_arrBmpRibbonGroupCollapsed[2]#0"},
        {"menu open", false, false, true, "m_arrBmpRibbonGroupCollapsed[3]#0"},
    };
    for (const Row& row : rows)
    {
        m_scene.group.m_bHover = row.bHover;
        m_scene.group.m_bPressed = row.bPressed;
        // The menu counts as open when the page's tracked button is this group. It is cleared for
        // the other rows.
        m_scene.page.m_pTracked = row.bMenuOpen ? &m_scene.group : nullptr;
        m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
        // Near the lower left corner, away from the icon's frame, which is centred near the top.
        EXPECT_EQ(row.pszSkin, At(12, 95)) << row.pszName;
    }
}

TEST_F(RibbonGroups, LunaCollapsedGroupIconInItsFrameWithTheNameBelow)
{
    m_scene.group.m_bCollapsed = true;
    MakeFlatIcon(m_scene.node.m_iconSmall, RGB(10, 200, 30), 16, 16);
    TextRecorder texts(m_surface.Hdc());
    m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    // The 38 x 38 frame centred, 2 pixels below the top; the icon in it.
    const CRect rcFrame(CPoint(10 + (101 - 38) / 2, 12), CSize(38, 38));
    // The frame's left is 10 + 63 / 2 = 41 in whole numbers, so it covers (41, 12) to (79, 50).
    // One pixel inside its corner is still clear of the icon.
    EXPECT_EQ("m_bmpRibbonGroupCollapsedIcon#0", At(rcFrame.left + 1, rcFrame.top + 1));
    // The icon is centred across, (38 - 16) / 2 = 11, but sits 7 below the frame's top instead of
    // 11. That puts it at (52, 19).
    EXPECT_EQ(CRect(CPoint(rcFrame.left + 11, rcFrame.top + 7), CSize(16, 16)), m_surface.Bounds(RGB(10, 200, 30)));
    EXPECT_TRUE(texts.Has("Area de transferencia", RGB(45, 83, 144)));
    // The name's arrow is the skin's.
    EXPECT_FALSE(m_surface.Bounds(synthetic_skins::CellColor("m_bmpDropDownArrow", 0)).IsRectEmpty());
}

TEST_F(RibbonGroups, CollapsedGroupMakesItsSmallIconFromTheLargeOne)
{
    // Just the large icon is filled, so the small one has to be made.
    MakeFlatIcon(m_scene.node.m_iconLarge, RGB(10, 200, 30), 32, 32);
    CExtCmdIcon* pIcon = m_luna.GetRibbonCollapsedGroupIcon(&m_scene.group);
    ASSERT_NE(nullptr, pIcon);
    // The address is that of the node's own small icon: the call stores the scaled image there and
    // thereby changes the node. The caller gets a pointer into the node, not a copy to delete.
    EXPECT_EQ(&m_scene.node.m_iconSmall, pIcon);
    EXPECT_EQ(CSize(16, 16), pIcon->GetSize());
    // The base look takes the large icon.
    EXPECT_EQ(&m_scene.node.m_iconLarge, m_base.GetRibbonCollapsedGroupIcon(&m_scene.group));
    // With neither icon the result is null, which a painter has to expect.
    GroupScene empty;
    EXPECT_EQ(nullptr, m_base.GetRibbonCollapsedGroupIcon(&empty.group));
}

TEST_F(RibbonGroups, LunaExpandedGroupCaptionAtTheBottom)
{
    TextRecorder texts(m_surface.Hdc());
    m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    // The caption image covers the group's body too, not just the band, so its index shows the
    // hover state anywhere in the group.
    EXPECT_EQ("m_arrBmpRibbonGroupCaption[0]#0", At(60, 20));
    // Row 99 is the group's last one, as its bottom of 100 is exclusive.
    EXPECT_EQ("m_arrBmpRibbonGroupCaption[0]#0", At(12, 99)) << "the band, left of its text";
    EXPECT_TRUE(texts.Has("Area de transferencia", RGB(65, 115, 175)));
    EXPECT_FALSE(m_luna.IsRibbonGroupCaptionAtTop(&m_scene.group));
    m_scene.group.m_bHover = true;
    m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    EXPECT_EQ("m_arrBmpRibbonGroupCaption[1]#0", At(60, 20));
}

// Release 1 shades its group captions: the shadow lies one pixel below and
// right of the text, also where a dialog launcher leaves the caption only
// part of the band (the text once centred in the band, its shadow not).
TEST(RibbonGroupCaption, Release1ShadowLiesUnderItsTextBesideALauncher)
{
    CProbe<CExtPaintManagerOffice2007_R1> r1;
    Prepare(r1);
    Surface surface(200, 140);
    FillGround(surface, 200, 140);
    GroupScene scene;
    scene.group.m_rc = RECT{10, 10, 150, 100};
    // First a caption area as wide as the group, then one from 60 to 130, which no longer has its
    // middle at the group's middle of 80.
    for (const RECT rcCaptionArea : {RECT{10, 10, 150, 100}, RECT{60, 10, 130, 100}})
    {
        scene.group.m_rcCaption = rcCaptionArea;
        // The group is painted once without a name and once with it. What differs between the two
        // is the text and its shadow, whatever the band looks like.
        scene.group.m_strText = "";
        surface.Clear();
        r1.PaintRibbonGroup(surface.DC(), scene.group.m_rc, &scene.group);
        // The pixels are copied, because the surface is cleared and painted again before the
        // comparison.
        const std::vector<DWORD> without = surface.Pixels();
        scene.group.m_strText = "Lances";
        surface.Clear();
        r1.PaintRibbonGroup(surface.DC(), scene.group.m_rc, &scene.group);
        const std::vector<DWORD> with = surface.Pixels();
        // Of the pixels the caption changed: the ink's box (the light
        // text) and the shadow's box (the black one).
        CRect rcInk(INT_MAX, INT_MAX, INT_MIN, INT_MIN), rcShadow(rcInk);
        // Both boxes start inside out, with INT_MAX at the left and top and INT_MIN at the right
        // and bottom, so the first matching pixel sets all sides.
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x)
            {
                // The pixels lie row by row, 200 to a row. The factor has to follow the surface's
                // width if that is changed.
                const size_t i = size_t(y * 200 + x);
                // The top byte is left out: GDI gives it no meaning in a 32-bit pixel, so a
                // difference there is not a difference in colour.
                if ((with[i] & 0xFFFFFF) == (without[i] & 0xFFFFFF))
                    continue;
                const COLORREF clr = surface.At(x, y);
                const int nLevel = (GetRValue(clr) + GetGValue(clr) + GetBValue(clr)) / 3;
                // The mean of the three channels sorts the pixels: above 180 is text, below 60 is
                // shadow. The smoothed edges between them belong to neither box, so RGB(120, 120,
                // 120) is skipped.
                CRect* pBox = nLevel > 180 ? &rcInk : nLevel < 60 ? &rcShadow : nullptr;
                if (pBox == nullptr)
                    continue;
                pBox->left = std::min<LONG>(pBox->left, x);
                pBox->top = std::min<LONG>(pBox->top, y);
                pBox->right = std::max<LONG>(pBox->right, x + 1);
                pBox->bottom = std::max<LONG>(pBox->bottom, y + 1);
            }
        // A box that no pixel touched still has INT_MAX at its left. Stopping here also keeps the
        // sum of left and 1 below from overflowing.
        ASSERT_LT(rcInk.left, rcInk.right) << rcCaptionArea.left;
        ASSERT_LT(rcShadow.left, rcShadow.right) << rcCaptionArea.left;
        // The shadow is expected one pixel to the right of the text. One more pixel of play is
        // left for edges that the thresholds drop on one side.
        EXPECT_NEAR(rcInk.left + 1, rcShadow.left, 1) << rcCaptionArea.left;
        EXPECT_NEAR(rcInk.right + 1, rcShadow.right, 1) << rcCaptionArea.left;
        // In the second round this means 60 or more: text centred in the whole band could start
        // further left.
        EXPECT_GE(rcInk.left, rcCaptionArea.left) << "the text in the caption area";
    }
}

TEST_F(RibbonGroups, BaseExpandedGroupBandAtTheTopAndFillOnlyWhenHovered)
{
    m_scene.group.m_strText = "Colar";
    TextRecorder texts(m_surface.Hdc());
    m_base.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    // The band's height follows the font, so it is asked for, and the body is sampled 10 pixels
    // below the band's end.
    const int nBand = m_base.GetRibbonGroupCaptionHeight(&m_scene.group);
    EXPECT_EQ(m_base.GetColor(COLOR_BTNSHADOW), m_surface.At(12, 10)) << "band frame";
    EXPECT_EQ(m_base.GetColor(COLOR_BTNSHADOW), m_surface.At(12, 12)) << "band";
    // At rest the base look leaves the body as it was, so whatever paints the page shows through.
    EXPECT_EQ(kGround, m_surface.At(60, 10 + nBand + 10)) << "body not filled at rest";
    // The highlight on the shadow band, shadowed; where it does not read
    // there (4.5:1), the caption turns dark and the highlight engraves it.
    const COLORREF clrHighlight = m_base.GetColor(COLOR_BTNHIGHLIGHT);
    // Repeats the painter's choice with the system colours of the moment, so the test holds under
    // light and dark schemes alike. The highlight stays if its contrast with the band reaches 4.5.
    const COLORREF clrText = ReadableInk(clrHighlight, m_base.GetColor(COLOR_BTNSHADOW), 4.5);
    EXPECT_TRUE(texts.Has("Colar", clrText));
    // The second copy of the text has the other role: the dark shadow under a highlight text, or
    // the highlight under a dark one.
    EXPECT_TRUE(texts.Has("Colar", clrText == clrHighlight ? m_base.GetColor(COLOR_3DDKSHADOW) : clrHighlight));
    EXPECT_GE(ContrastRatio(clrText, m_base.GetColor(COLOR_BTNSHADOW)), 4.5);
    m_scene.group.m_bHover = true;
    m_base.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    // Just a change is asked for, since the fill's colour is not what this test is about.
    EXPECT_NE(kGround, m_surface.At(60, 10 + nBand + 10)) << "body filled while hovered";
}

TEST_F(RibbonGroups, GroupPopupPageDropsTheBandInTheBaseOnly)
{
    m_scene.page.m_bInPopup = true;
    EXPECT_EQ(0, m_base.GetRibbonGroupCaptionHeight(&m_scene.group));
    // Luna keeps its caption in the same popup, so code that sizes the popup has to ask the theme
    // in use.
    EXPECT_GT(m_luna.GetRibbonGroupCaptionHeight(&m_scene.group), 0);
    TextRecorder texts(m_surface.Hdc());
    m_base.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    EXPECT_FALSE(texts.Has("Area de transferencia"));
    // The recorder needs no reset here: the check before showed that the base look drew no such
    // text, so a hit now is Luna's.
    m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &m_scene.group);
    EXPECT_TRUE(texts.Has("Area de transferencia"));
    // A whole tab page in the popup keeps its captions.
    m_scene.page.m_bWholeTabPage = true;
    // The page is still in a popup; the second flag overrules the first for the base look.
    EXPECT_GT(m_base.GetRibbonGroupCaptionHeight(&m_scene.group), 0);
}

TEST_F(RibbonGroups, NestedGroupsAndEmptyRectanglesPaintNothing)
{
    CExtRibbonButtonGroup nested;
    // Being a child of another group is what makes this one nested. It gets a full rectangle
    // below, so its place in the tree is the reason that nothing is painted.
    m_scene.group.AddChild(nested);
    m_luna.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &nested);
    // Left and right are both 10, so the rectangle has no width although it has a height.
    m_luna.PaintRibbonGroup(m_surface.DC(), CRect(10, 10, 10, 100), &m_scene.group);
    m_base.PaintRibbonGroup(m_surface.DC(), m_scene.group.m_rc, &nested);
    // All 28,000 pixels still have the ground colour, so nothing was drawn outside the rectangle
    // either.
    EXPECT_EQ(200 * 140, m_surface.Count(CRect(0, 0, 200, 140), kGround));
}

TEST_F(RibbonGroups, QuickAccessGroupWithTheCollapsedImages)
{
    MakeFlatIcon(m_scene.node.m_iconSmall, RGB(10, 200, 30), 16, 16);
    const CRect rc(10, 10, 32, 32);
    m_scene.group.m_bHover = true;
    EXPECT_TRUE(m_luna.PaintRibbonQuickAccessGroup(m_surface.DC(), rc, &m_scene.group));
    EXPECT_EQ("m_arrBmpRibbonGroup2010[1]#0", At(11, 11)) << "the synthetic skins load the Office 2010 images too";
    // Index 1 is the hovered state's image. With it gone the painter falls back to the collapsed
    // group's image of the same state.
    m_luna.m_arrBmpRibbonGroup2010[1].Empty();
    EXPECT_TRUE(m_luna.PaintRibbonQuickAccessGroup(m_surface.DC(), rc, &m_scene.group));
    EXPECT_EQ("m_arrBmpRibbonGroupCollapsed[1]#0", At(11, 11));
    // The icon is centred in the 22-pixel square: 10 + (22 - 16) / 2 = 13 both ways.
    EXPECT_EQ(CRect(CPoint(13, 13), CSize(16, 16)), m_surface.Bounds(RGB(10, 200, 30)));
    // False tells the caller to paint the button by its usual means.
    EXPECT_FALSE(m_base.PaintRibbonQuickAccessGroup(m_surface.DC(), rc, &m_scene.group));
}

TEST(RibbonGroupMetrics, GroupAreaAndCaptionHeights)
{
    CProbe<CExtPaintManager> base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(base);
    Prepare(luna);
    HFONT hFont = FontOfHeight(13);
    // The numbers below hold for a text height of 13. If the system picks a font of another
    // height, the test stops here instead of failing on each number.
    ASSERT_EQ(13, TextHeightOf(hFont));
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&luna)})
    {
        // The old font is deleted before the new one is attached, or its handle would leak. Each
        // member gets a font of its own, because each deletes what it holds.
        pm->m_FontRibbonA.DeleteObject();
        pm->m_FontRibbonA.Attach(FontOfHeight(13));
        pm->m_FontRibbonB.DeleteObject();
        pm->m_FontRibbonB.Attach(FontOfHeight(13));
    }
    ::DeleteObject(hFont);
    EXPECT_EQ(93, luna.GetRibbonGroupAreaHeight(nullptr));
    EXPECT_EQ(95, base.GetRibbonGroupAreaHeight(nullptr));
    // The band is the text height and 5 pixels: 13 + 5 = 18.
    EXPECT_EQ(18, base.GetRibbonGroupCaptionHeight(nullptr));
    EXPECT_EQ(23, base.GetRibbonTabRowHeight(nullptr));
    // A group popup page without captions loses the band in the base look.
    GroupScene scene;
    scene.page.m_bInPopup = true;
    // The area shrinks by the whole band, 95 - 18 = 77, while Luna stays at 93 because it keeps
    // its caption.
    EXPECT_EQ(95 - 18, base.GetRibbonGroupAreaHeight(&scene.group));
    EXPECT_EQ(93, luna.GetRibbonGroupAreaHeight(&scene.group));
    luna.m_bHighContrast = true;
    // In high contrast Luna gives up its own metrics for the base ones, including the rule for
    // popups.
    EXPECT_EQ(95 - 18, luna.GetRibbonGroupAreaHeight(&scene.group));
}

// The metrics follow the theme's font when it is made again at another
// height, and again at the first one: the text height read through a screen
// DC is the font's own at every turn (the base caption band is it and 5).
TEST(RibbonGroupMetrics, CaptionHeightFollowsAFontMadeAgain)
{
    CProbe<CExtPaintManager> base;
    Prepare(base);
    // Heights come back after others, and deleted GDI handles can be given out again. A text
    // height remembered by handle alone would be out of date here.
    for (const int nHeight : {13, 21, 13, 17, 21})
    {
        base.m_FontRibbonB.DeleteObject();
        base.m_FontRibbonB.Attach(FontOfHeight(nHeight));
        // The expected height is read from the font itself rather than taken from nHeight, so a
        // substitute font does not matter.
        EXPECT_EQ(TextHeightOf(base.m_FontRibbonB.GetSafeHandle()) + 5, base.GetRibbonGroupCaptionHeight(nullptr))
            << nHeight;
    }
}

// ---------------------------------------------------------------------------
// Page, tab row and bands

class RibbonPage : public ::testing::Test
{
protected:
    RibbonPage() : m_surface(240, 140), m_window(220, 120) {}
    // The skins are not installed here but in the tests that need them: the corner test further
    // down works with the theme's generated images.
    void SetUp() override
    {
        Prepare(m_base);
        Prepare(m_luna);
        FillGround(m_surface, 240, 140);
    }
    std::string At(int x, int y) { return synthetic_skins::Describe(m_surface.At(x, y)); }

    Surface m_surface;
    test_support::TestWindow m_window;
    CProbe<CExtPaintManager> m_base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    CExtRibbonBar m_bar;
};

TEST_F(RibbonPage, PageBodies)
{
    synthetic_skins::Install(m_luna);
    m_luna.PaintRibbonPageBackground(m_surface.DC(), CRect(10, 10, 200, 100), &m_bar);
    EXPECT_EQ("m_bmpRibbonGroup#0", At(100, 50));
    m_base.PaintRibbonPageBackground(m_surface.DC(), CRect(10, 10, 200, 100), &m_bar);
    EXPECT_EQ(m_base.GetColor(COLOR_BTNHIGHLIGHT), m_surface.At(12, 50)) << "left edge";
    // The base look frames the page with a light left edge and a dark right one. The points lie 2
    // pixels inside the left edge and 3 inside the right, which is exclusive.
    EXPECT_EQ(m_base.GetColor(COLOR_BTNSHADOW), m_surface.At(197, 50)) << "right edge";
    // A page in a popup gets no background from the base look.
    FillGround(m_surface, 240, 140);
    // The ground is filled again before this, so that the count below sees this painting alone.
    m_bar.m_bInPopup = true;
    m_base.PaintRibbonPageBackground(m_surface.DC(), CRect(10, 10, 200, 100), &m_bar);
    EXPECT_EQ(240 * 140, m_surface.Count(CRect(0, 0, 240, 140), kGround));

    RECT rc = {};
    // The rectangle carries four paddings, not a position: left, top, right and bottom. For Luna
    // left and bottom are 4, top and right 3.
    m_base.GetRibbonPagePadding(rc, &m_bar);
    EXPECT_EQ(CRect(3, 3, 3, 3), CRect(rc));
    m_luna.GetRibbonPagePadding(rc, &m_bar);
    EXPECT_EQ(CRect(4, 3, 3, 4), CRect(rc));
}

TEST_F(RibbonPage, BandBelowTheRibbon)
{
    // Release 2 in Luna-Blue has a band of 26 and an alignment of -1, where the base look has 24
    // and 0. The Silver scheme of the same release has the base height, so the release alone does
    // not decide it.
    EXPECT_EQ(26, m_luna.GetRibbonQuickAccessBarBelowHeight(&m_bar));
    EXPECT_EQ(-1, m_luna.GetRibbonQuickAccessBarBelowAlignment(&m_bar));
    EXPECT_EQ(24, m_base.GetRibbonQuickAccessBarBelowHeight(&m_bar));
    EXPECT_EQ(0, m_base.GetRibbonQuickAccessBarBelowAlignment(&m_bar));
    CProbe<CExtPaintManagerOffice2007_R2_Silver> silver;
    EXPECT_EQ(24, silver.GetRibbonQuickAccessBarBelowHeight(&m_bar));
    CProbe<CExtPaintManagerOffice2007_R3_LunaBlue> r3;
    EXPECT_EQ(26, r3.GetRibbonQuickAccessBarBelowHeight(&m_bar));
    // High contrast brings back both base values. It is switched off again below, before the
    // skinned band is painted.
    m_luna.m_bHighContrast = true;
    EXPECT_EQ(24, m_luna.GetRibbonQuickAccessBarBelowHeight(&m_bar));
    EXPECT_EQ(0, m_luna.GetRibbonQuickAccessBarBelowAlignment(&m_bar));

    m_luna.m_bHighContrast = false;
    synthetic_skins::Install(m_luna);
    m_luna.PaintRibbonQuickAccessBarBelowBackground(m_surface.DC(), CRect(10, 10, 200, 36), &m_bar);
    EXPECT_EQ("m_bmpQatbBelowBkgnd#0", At(100, 20));
    FillGround(m_surface, 240, 140);
    m_base.PaintRibbonQuickAccessBarBelowBackground(m_surface.DC(), CRect(10, 10, 200, 36), &m_bar);
    // The base look leaves the band to its surroundings.
    EXPECT_EQ(kGround, m_surface.At(100, 20));
}

TEST_F(RibbonPage, MinimizedRibbonLines)
{
    HWND hBar = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                  m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    // The lines are placed from the client area of the bar's window, 200 x 100 here, so without a
    // window there would be no bottom to draw at.
    m_bar.LendWindow(hBar);
    EXPECT_EQ(2, m_luna.GetRibbonMinimizedPageHeight(&m_bar));
    EXPECT_EQ(0, m_base.GetRibbonMinimizedPageHeight(&m_bar));
    m_luna.PaintRibbonMinimizedBottomLines(m_surface.DC(), &m_bar);
    // The two lines fill the last two rows, 98 and 99, over the full width of 200. They match the
    // height of 2 that Luna reports for a minimized page, and row 97 stays untouched.
    EXPECT_EQ(200, m_surface.Count(CRect(0, 99, 200, 100), RGB(213, 226, 243)));
    EXPECT_EQ(200, m_surface.Count(CRect(0, 98, 200, 99), RGB(155, 187, 227)));
    EXPECT_EQ(kGround, m_surface.At(100, 97));
    m_bar.LendWindow(nullptr);
    ::DestroyWindow(hBar);
}

TEST_F(RibbonPage, TabRowAndPageTabs)
{
    EXPECT_EQ(1, m_luna.GetRibbonTabRowOverlap(&m_bar));
    EXPECT_EQ(0, m_base.GetRibbonTabRowOverlap(&m_bar));
    // A page tab is a tab item 2 pixels lower, 2 shorter when not selected.
    CExtRibbonButton tab;
    tab.m_pBar = &m_bar;
    // The expected picture is painted on a second surface of the same size and ground, so that the
    // two can be compared pixel by pixel.
    Surface expected(240, 140);
    FillGround(expected, 240, 140);
    const CRect rcStrip(0, 0, 240, 40);
    HFONT hFont = static_cast<HFONT>(m_base.m_FontRibbonA.GetSafeHandle());
    // Colours of -1 leave the choice to the theme. The expected painting names the button text
    // colour for the label instead.
    m_base.PaintRibbonTabButton(m_surface.DC(), rcStrip, false, CRect(20, 10, 80, 36), hFont, "Inicio", nullptr, &tab,
                                0, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
    CRect rcText;
    MeasureTextRect(rcText, &expected.DC(), hFont, "Inicio", DT_SINGLELINE);
    // The item goes from 10 to 36 down to 12 to 34: its top moves by 2, and as it is not selected
    // its bottom is drawn in by 2.
    m_base.PaintTabItem(expected.DC(), rcStrip, true, true, false, true, false, false, false, CRect(20, 12, 80, 34),
                        rcText.Width(), rcText.Height(), hFont, "Inicio", nullptr, &tab, 0,
                        m_base.GetColor(COLOR_BTNTEXT), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                        m_base.GetColor(COLOR_BTNTEXT), false);
    // The whole surface is compared, so a stray pixel outside the tab counts as well.
    EXPECT_TRUE(expected.Pixels() == m_surface.Pixels());
}

// A page tab narrower than its label (a narrow frame shrinks the tabs)
// ends the label in an ellipsis, as the platform's DrawText shortens it,
// instead of cutting a letter: painted like the label shortened by it.
TEST_F(RibbonPage, ANarrowPageTabEndsItsLabelInAnEllipsis)
{
    CExtRibbonButton tab;
    tab.m_pBar = &m_bar;
    const CRect rcStrip(0, 0, 240, 40);
    const CRect rcItem(20, 10, 70, 36); // the label's room: 4 pixels less
    HFONT hFont = static_cast<HFONT>(m_base.m_FontRibbonA.GetSafeHandle());
    // The buffer is larger than the label because DT_MODIFYSTRING writes the shortened text with
    // its dots back into it.
    char szShort[64] = "Participante";
    {
        HGDIOBJ hOld = ::SelectObject(m_surface.Hdc(), hFont);
        // The room is 50 - 4 = 46 pixels. DT_CALCRECT keeps the call from drawing, so the surface
        // is still plain ground afterwards, and the old font is selected again before the real
        // painting.
        RECT rcRoom = {0, 0, rcItem.Width() - 4, 30};
        ::DrawTextA(m_surface.Hdc(), szShort, -1, &rcRoom,
                    DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT | DT_NOPREFIX);
        ::SelectObject(m_surface.Hdc(), hOld);
    }
    // If the label fitted, both paintings below would get the same text and would match without
    // any shortening.
    ASSERT_STRNE("Participante", szShort) << "the label is wider than the tab";
    Surface expected(240, 140);
    FillGround(expected, 240, 140);
    m_base.PaintRibbonTabButton(m_surface.DC(), rcStrip, false, rcItem, hFont, "Participante", nullptr, &tab, 0,
                                COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
    // The same rectangle and font with the label already shortened: it fits, so it is drawn as it
    // stands.
    m_base.PaintRibbonTabButton(expected.DC(), rcStrip, false, rcItem, hFont, szShort, nullptr, &tab, 0, COLORREF(-1),
                                COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
    EXPECT_TRUE(expected.Pixels() == m_surface.Pixels()) << "painted like \"" << szShort << "\"";
}

TEST_F(RibbonPage, LunaPageTabOnGlassIsPaintedComposited)
{
    synthetic_skins::Install(m_luna);
    // Stays in force to the end of the test and then puts the global state back.
    ScopedComposition composition(true);
    // A skinned frame, a bar on glass and composition are set together here, as this is the case
    // in which the tab is painted composited.
    m_bar.m_bFrameSkin = true;
    m_bar.m_bOnGlass = true;
    CExtRibbonButton tab;
    tab.m_pBar = &m_bar;
    HFONT hFont = static_cast<HFONT>(m_luna.m_FontRibbonA.GetSafeHandle());
    m_luna.PaintRibbonTabButton(m_surface.DC(), CRect(0, 0, 240, 40), true, CRect(20, 10, 80, 36), hFont, "Inicio",
                                nullptr, &tab, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1));
    // The item skin landed on the surface, inside the item.
    bool bSkin = false;
    // The scan starts at 12 because a tab is painted 2 pixels below the top it is given. Matching
    // just the start of the description accepts any image and cell of the tab items.
    for (int y = 12; y < 36 && !bSkin; ++y)
        for (int x = 20; x < 80 && !bSkin; ++x)
            bSkin = At(x, y).rfind("m_arrBmpTabItem", 0) == 0;
    EXPECT_TRUE(bSkin);
    // Composited painting goes by way of a buffer, and copying too much of it back would show
    // here, right of the tab's edge at 80.
    EXPECT_EQ(kGround, m_surface.At(100, 20)) << "nothing outside the item";
}

TEST_F(RibbonPage, QuickAccessBarInTheCaption)
{
    // The left margin is 20 in a skinned frame and 24 once the bar is on glass too.
    m_bar.m_bFrameSkin = true;
    EXPECT_EQ(20, m_base.GetRibbonQuickAccessBarCaptionLeft(&m_bar));
    m_bar.m_bOnGlass = true;
    EXPECT_EQ(24, m_base.GetRibbonQuickAccessBarCaptionLeft(&m_bar));
    EXPECT_EQ(1, m_base.GetRibbonQuickAccessBarCaptionTop(true, &m_bar));
    EXPECT_EQ(0, m_base.GetRibbonQuickAccessBarCaptionTop(false, &m_bar));
    EXPECT_EQ(0, m_base.GetRibbonQuickAccessBarCaptionTail(true, &m_bar));
    // Luna answers -1 where the base look gives pixel values, for the same bar.
    EXPECT_EQ(-1, m_luna.GetRibbonQuickAccessBarCaptionLeft(&m_bar));
    EXPECT_EQ(-1, m_luna.GetRibbonQuickAccessBarCaptionTop(true, &m_bar));
    // The tail of 30 applies only when the first argument is true, and Release 3 has none even
    // then.
    EXPECT_EQ(30, m_luna.GetRibbonQuickAccessBarCaptionTail(true, &m_bar));
    EXPECT_EQ(0, m_luna.GetRibbonQuickAccessBarCaptionTail(false, &m_bar));
    CProbe<CExtPaintManagerOffice2007_R3_LunaBlue> r3;
    EXPECT_EQ(0, r3.GetRibbonQuickAccessBarCaptionTail(true, &m_bar));

    // Each button 2 pixels lower on glass with composition.
    CExtRibbonButton button;
    button.m_pBar = &m_bar;
    RECT rc = {10, 2, 32, 24};
    // The bar is marked as on glass, but composition is not switched on yet, so the rectangle
    // stays as it is.
    m_luna.AdjustRibbonQuickAccessButtonRect(&button, rc);
    EXPECT_EQ(CRect(10, 2, 32, 24), CRect(rc)) << "no composition";
    ScopedComposition composition(true);
    // The rectangle is changed in place, from 2 to 4 and from 24 to 26. A second call under the
    // same conditions would move it again, so it has to be called once for each layout.
    m_luna.AdjustRibbonQuickAccessButtonRect(&button, rc);
    EXPECT_EQ(CRect(10, 4, 32, 26), CRect(rc));
    // The rectangle still has its moved values. With the bar below the ribbon the call must leave
    // them alone, neither adding 2 more nor taking 2 back.
    m_bar.m_bQuickAccessAbove = false;
    m_luna.AdjustRibbonQuickAccessButtonRect(&button, rc);
    EXPECT_EQ(CRect(10, 4, 32, 26), CRect(rc)) << "the bar below the ribbon stays";
}

TEST_F(RibbonPage, PopupAndGlassMargins)
{
    RECT rc = {};
    m_base.GetRibbonPopupPageMargins(rc, &m_bar);
    EXPECT_EQ(CRect(2, 2, 2, 2), CRect(rc));
    CProbe<CExtPaintManagerXP> xp;
    xp.GetRibbonPopupPageMargins(rc, &m_bar);
    EXPECT_EQ(CRect(1, 1, 1, 1), CRect(rc));
    m_luna.GetRibbonPopupPageMargins(rc, &m_bar);
    // Luna's margins are partly negative: -1 at the left and right and -2 at the bottom. Code that
    // uses them must not take them for sizes.
    EXPECT_EQ(CRect(-1, 0, -1, -2), CRect(rc));
    m_luna.m_bHighContrast = true;
    m_luna.GetRibbonPopupPageMargins(rc, &m_bar);
    // In high contrast Luna gives the same margins of 1 as the XP look, not the 2 of the base
    // class.
    EXPECT_EQ(CRect(1, 1, 1, 1), CRect(rc));
    MARGINS margins = {1, 2, 3, 4};
    m_luna.AdjustRibbonGlassMargins(&m_bar, margins);
    // The top height is the third member of MARGINS, after the left and right widths, so 3 is the
    // value that was passed in.
    EXPECT_EQ(3, margins.cyTopHeight) << "the tab row is not in the caption band in Office 2007";
}

TEST_F(RibbonPage, CornerRegionsAreNewCopiesOfTheKeptOne)
{
    // The generated Luna-Blue corner: its magenta pixels are cut away.
    const CExtBitmap& bmpCorner = m_luna.m_bmpQatbCaptionCorner;
    ASSERT_FALSE(bmpCorner.IsEmpty());
    // Points of (-1, -1) stand for not found, since no pixel has such coordinates.
    CPoint ptKey(-1, -1);
    CPoint ptKept(-1, -1);
    // Each pixel is stored in one of the two points by its colour, so at the end they hold the
    // last cut-away pixel and the last kept one.
    for (int y = 0; y < bmpCorner.GetSize().cy; ++y)
        for (int x = 0; x < bmpCorner.GetSize().cx; ++x)
            (bmpCorner.GetPixelColor(x, y) == RGB(255, 0, 255) ? ptKey : ptKept) = CPoint(x, y);
    ASSERT_NE(CPoint(-1, -1), ptKey) << "the corner image has a cut-away part";
    HRGN hFirst = m_luna.GetRibbonQuickAccessCornerRegion(nullptr);
    HRGN hSecond = m_luna.GetRibbonQuickAccessCornerRegion(nullptr);
    ASSERT_NE(nullptr, hFirst);
    ASSERT_NE(nullptr, hSecond);
    EXPECT_NE(hFirst, hSecond);
    // The region covers the cut-away pixels, not the visible ones: the magenta point lies inside
    // it and the kept point outside.
    EXPECT_TRUE(::PtInRegion(hFirst, ptKey.x, ptKey.y));
    EXPECT_FALSE(::PtInRegion(hFirst, ptKept.x, ptKept.y));
    // The caller owns each copy (SetWindowRgn takes it): deleting one leaves
    // the next call's copy whole.
    ::DeleteObject(hFirst);
    EXPECT_TRUE(::PtInRegion(hSecond, ptKey.x, ptKey.y));
    ::DeleteObject(hSecond);
    // Asked for after both earlier copies are gone, this one shows that the theme's kept region
    // was not deleted along with them.
    HRGN hThird = m_luna.GetRibbonQuickAccessCornerRegion(nullptr);
    EXPECT_TRUE(::PtInRegion(hThird, ptKey.x, ptKey.y));
    ::DeleteObject(hThird);
    // The dialog form keeps its own region (green key: none in this image).
    HRGN hDialog = m_luna.GetRibbonQuickAccessCornerRegionEx(nullptr);
    // Null is allowed here, as an image without the key colour may give no region. If there is
    // one, it must not hold the magenta pixel, which belongs to the other form.
    if (hDialog != nullptr)
    {
        EXPECT_FALSE(::PtInRegion(hDialog, ptKey.x, ptKey.y));
        ::DeleteObject(hDialog);
    }
    EXPECT_EQ(nullptr, m_base.GetRibbonQuickAccessCornerRegion(nullptr));
    m_luna.m_bHighContrast = true;
    // The corner image is still loaded, so it is the high-contrast flag alone that stops the
    // region.
    EXPECT_EQ(nullptr, m_luna.GetRibbonQuickAccessCornerRegion(nullptr));
}

TEST_F(RibbonPage, NoCornerRegionForAMaximizedWindow)
{
    CWnd wnd;
    // The handle is only lent to the CWnd; the window belongs to m_window.
    wnd.m_hWnd = m_window;
    ::ShowWindow(m_window, SW_MAXIMIZE);
    EXPECT_EQ(nullptr, m_luna.GetRibbonQuickAccessCornerRegion(&wnd));
    ::ShowWindow(m_window, SW_RESTORE);
    // The same window gives a region again once it is restored, so the null above came from its
    // being maximized.
    HRGN hRgn = m_luna.GetRibbonQuickAccessCornerRegion(&wnd);
    EXPECT_NE(nullptr, hRgn);
    ::DeleteObject(hRgn);
    // Has to be cleared before the CWnd goes out of scope: its destructor destroys a window whose
    // handle it still holds, and this one is not its own.
    wnd.m_hWnd = nullptr;
}

} // namespace
