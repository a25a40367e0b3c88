// The ribbon in the caption and the small ribbon parts: the two-colour title
// (split at " - ", too wide, right to left), the application menu's command
// buttons, the file button's place and cells, the quick-access customize
// button, the dialog launcher, gallery items, the gallery background with
// its hot colours, and the in-place gallery's scroll buttons.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "ribbon_stand_ins.h"
#include "synthetic_skins.h"
#include "tests/support/ampersand_names.h"
#include "tests/support/test_window.h"

#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <string>

namespace {

using namespace button_paint;
using namespace ribbon_stand_ins;
using RibbonFileMenuButtonData = CExtPaintManager::RibbonFileMenuButtonData;

// The bounding box of every pixel that is not the background.
CRect InkBounds(const Surface& surface, const RECT& rcArea)
{
    // The box starts inside out, its left at the area's right edge and its right at the left edge,
    // so the first ink pixel sets all four sides through min and max. Right and bottom are
    // exclusive: a single ink pixel at (5, 7) gives (5, 7, 6, 8).
    CRect rc(rcArea.right, rcArea.bottom, rcArea.left, rcArea.top);
    for (int y = rcArea.top; y < rcArea.bottom; ++y)
        for (int x = rcArea.left; x < rcArea.right; ++x)
            if (surface.At(x, y) != kBackground)
                rc.SetRect(std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y), std::max<LONG>(rc.right, x + 1),
                           std::max<LONG>(rc.bottom, y + 1));
    // No ink leaves the box inside out. It is turned into the empty rectangle at zero, so callers
    // can test for a blank surface with IsRectEmpty before they use its coordinates.
    if (rc.left >= rc.right)
        rc.SetRectEmpty();
    return rc;
}

// ---------------------------------------------------------------------------
// Caption

class RibbonCaption : public ::testing::Test
{
protected:
    RibbonCaption() : m_surface(320, 60), m_window(320, 60) {}
    // The DC starts with the text colour RGB(1, 2, 3), which none of the literal colours expected
    // below equals. A title drawn without a colour of its own would therefore fail the colour
    // checks.
    void SetUp() override
    {
        Prepare(m_base);
        Prepare(m_luna);
        ::SetTextColor(m_surface.Hdc(), RGB(1, 2, 3));
    }

    Surface m_surface;
    test_support::TestWindow m_window;
    CProbe<CExtPaintManager> m_base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    // The bar has no window until a test lends it one. Such a test has to take the handle back
    // with LendWindow(nullptr) before it destroys the window.
    CExtRibbonBar m_bar;
};

TEST_F(RibbonCaption, TitleInTwoColoursSplitAtTheSeparator)
{
    // Collects the strings drawn on this DC together with their text colours. Reset empties the
    // list, which is needed between two paintings that draw the same words.
    TextRecorder texts(m_surface.Hdc());
    m_luna.PaintRibbonCaptionText(m_surface.DC(), true, "Pregao 12 - Leilao", CRect(0, 0, 320, 30), " - ", &m_bar);
    EXPECT_TRUE(texts.Has("Pregao 12", RGB(100, 100, 100)));
    // The separator is painted as a piece of its own, but in the first part's colour. The second
    // colour starts at "Leilao".
    EXPECT_TRUE(texts.Has(" - ", RGB(100, 100, 100)));
    EXPECT_TRUE(texts.Has("Leilao", RGB(40, 80, 140)));
    // Guards against a title painted whole in the first colour and then partly painted over in the
    // second.
    EXPECT_FALSE(texts.Has("Leilao", RGB(100, 100, 100)));
    // The base look: the active and inactive caption colours, swapped for an
    // inactive caption.
    const COLORREF clrActive = m_base.GetColor(COLOR_CAPTIONTEXT);
    const COLORREF clrInactive = m_base.GetColor(COLOR_INACTIVECAPTIONTEXT);
    texts.Reset();
    // The second argument is false here, for an inactive caption: the first part takes the
    // inactive colour and the second part the active one.
    m_base.PaintRibbonCaptionText(m_surface.DC(), false, "Pregao 12 - Leilao", CRect(0, 0, 320, 30), " - ", &m_bar);
    EXPECT_TRUE(texts.Has("Pregao 12", clrInactive));
    EXPECT_TRUE(texts.Has("Leilao", clrActive));
    // Without the separator the whole title is the first part.
    texts.Reset();
    m_luna.PaintRibbonCaptionText(m_surface.DC(), true, "Pregao 12", CRect(0, 0, 320, 30), " - ", &m_bar);
    EXPECT_TRUE(texts.Has("Pregao 12", RGB(100, 100, 100)));
    // Exactly one entry in the first colour: a separator drawn after all, or the title drawn a
    // second time in this colour, would raise the count to two.
    EXPECT_EQ(1u, std::count_if(texts.Texts().begin(), texts.Texts().end(),
                                [](const auto& entry) { return entry.second == RGB(100, 100, 100); }));
}

TEST_F(RibbonCaption, CentredTitleOrLeftAlignedWhenTooWide)
{
    const CRect rcWide(0, 0, 320, 30);
    m_luna.PaintRibbonCaptionText(m_surface.DC(), true, "Pregao - Leilao", rcWide, " - ", &m_bar);
    // The test looks at pixels instead of text rectangles, so it holds however the painter splits
    // and places the three pieces.
    const CRect rcInk = InkBounds(m_surface, rcWide);
    ASSERT_FALSE(rcInk.IsRectEmpty());
    // The centre of the area is x = 160. The 4 pixels of play allow for the blank space around
    // glyphs, which counts in the text's width but leaves no ink.
    EXPECT_NEAR(rcWide.CenterPoint().x, rcInk.CenterPoint().x, 4);

    // The wide title's ink has to go first, or it would enlarge the box measured for the narrow
    // one.
    m_surface.Clear();
    // Just 60 pixels wide and 100 pixels in from the left, which leaves blank ground on both sides
    // where an overflowing title would show.
    const CRect rcNarrow(100, 0, 160, 30);
    m_luna.PaintRibbonCaptionText(m_surface.DC(), true, "Pregao eletronico numero 12 - Leilao", rcNarrow, " - ",
                                  &m_bar);
    // The whole width is scanned, not just the narrow rectangle; otherwise ink that ran over its
    // edges would go unseen.
    const CRect rcClipped = InkBounds(m_surface, CRect(0, 0, 320, 30));
    ASSERT_FALSE(rcClipped.IsRectEmpty());
    // A centred title wider than its rectangle would begin left of it and lose its first letters.
    // Two pixels allow for the blank edge of the first glyph.
    EXPECT_LE(rcClipped.left, rcNarrow.left + 2) << "left-aligned";
    EXPECT_LE(rcClipped.right, rcNarrow.right) << "ended with an ellipsis inside the rectangle";
}

// The title is the frame's window text, which holds the room's name: an "&"
// in it is drawn as it is, as a caption shows it, in every look.
TEST_F(RibbonCaption, TitleKeepsEveryAmpersand)
{
    TextRecorder texts(m_surface.Hdc());
    for (const char* name : test_support::kAmpersandNames)
    {
        // Adds the name to the message of any check that fails in this round of the loop.
        SCOPED_TRACE(name);
        // With the separator behind it the name becomes the first part, so this goes through the
        // splitting path. The base look below gets the bare name and so takes the unsplit path.
        const std::string title = std::string(name) + " - Leilao";
        texts.Reset();
        m_luna.PaintRibbonCaptionText(m_surface.DC(), true, title.c_str(), CRect(0, 0, 320, 30), " - ", &m_bar);
        EXPECT_TRUE(texts.Has(name)) << "split at the separator";
        // Without this the name recorded from the Luna painting would satisfy the check of the
        // base painting.
        texts.Reset();
        m_base.PaintRibbonCaptionText(m_surface.DC(), true, name, CRect(0, 0, 320, 30), " - ", &m_bar);
        EXPECT_TRUE(texts.Has(name)) << "the whole title";
    }
}

TEST_F(RibbonCaption, RightToLeftRibbonMirrorsTheTitleRectangle)
{
    // A child window with mirrored layout, 300 pixels wide. The width matters because the title's
    // rectangle is mirrored within it.
    HWND hBar = ::CreateWindowExA(WS_EX_LAYOUTRTL, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0,
                                  0, 300, 40, m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_bar.LendWindow(hBar);
    // The rectangle is given in unmirrored coordinates, from 10 to 110. Mirrored in the 300 pixels
    // of the bar it runs from 300 - 110 = 190 to 300 - 10 = 290.
    m_luna.PaintRibbonCaptionText(m_surface.DC(), true, "Leilao", CRect(10, 0, 110, 30), " - ", &m_bar);
    const CRect rcInk = InkBounds(m_surface, CRect(0, 0, 320, 30));
    ASSERT_FALSE(rcInk.IsRectEmpty());
    // Both limits are needed: an unmirrored title would end at 110 at the latest and fail here,
    // while the right limit catches one that runs out of the mirrored rectangle.
    EXPECT_GE(rcInk.left, 190);
    EXPECT_LE(rcInk.right, 290);
    // The bar must let go of the handle before the window is destroyed, so that it is not left
    // holding a dead one.
    m_bar.LendWindow(nullptr);
    ::DestroyWindow(hBar);
}

TEST_F(RibbonCaption, FormatAndOffsets)
{
    // The format holds neither DT_NOPREFIX nor DT_END_ELLIPSIS. The literal ampersands and the
    // ellipsis tested above therefore come from the painting, not from this value.
    EXPECT_EQ(UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE), m_base.GetRibbonCaptionTextFormat(&m_bar));
    EXPECT_EQ(UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE), m_luna.GetRibbonCaptionTextFormat(&m_bar));
    EXPECT_TRUE(m_base.IsNcFrameIconShownWithRibbon());
    EXPECT_FALSE(m_luna.IsNcFrameIconShownWithRibbon());
    EXPECT_EQ(0, m_luna.GetRibbonFileMenuOverlap());
    CProbe<CExtPaintManagerOffice2007_R3_LunaBlue> r3;
    // Releases 2 and 3 share the colour scheme but not this metric: 0 pixels for the former, 20
    // for the latter.
    EXPECT_EQ(20, r3.GetRibbonFileMenuOverlap());
    RECT rc = {0, 0, 100, 20};
    // The bar has no window in this test, which counts as not maximized, so the rectangle must
    // come back unchanged.
    m_luna.AdjustRibbonCaptionTextRect(rc, &m_bar);
    EXPECT_EQ(CRect(0, 0, 100, 20), CRect(rc)) << "a frame that is not maximized";
}

TEST_F(RibbonCaption, ApplicationMenuButtons)
{
    CExtCmdIcon icon;
    // A flat icon in a colour that nothing else here uses, so that its exact place can be read
    // back from the pixels.
    MakeFlatIcon(icon, RGB(10, 200, 30), 16, 16);
    CRect rcText;
    // The expected width is measured with the manager's own ribbon font instead of being written
    // down, so it holds on machines where that font comes out differently. The base look below
    // measures with its normal font.
    MeasureTextRect(rcText, &m_surface.DC(), static_cast<HFONT>(m_luna.m_FontRibbonA.GetSafeHandle()), "Sair",
                    DT_SINGLELINE);
    // No DC is set in this data, so the call just measures. The painting further down uses the
    // same function with m_pDC filled in.
    RibbonFileMenuButtonData data;
    // Text, 16 pixels of icon and 23 more: a text 20 pixels wide gives 59. The same number is
    // returned and stored in m_nWidth, and the handled flag is set besides.
    EXPECT_EQ(rcText.Width() + 16 + 20 + 3, m_luna.PaintRibbonFileMenuButton(data, &icon, "Sair"));
    EXPECT_EQ(rcText.Width() + 16 + 23, data.m_nWidth);
    EXPECT_NE(0, data.m_nStateFlags & RibbonFileMenuButtonData::STATE_HANDLED);
    MeasureTextRect(rcText, &m_surface.DC(), static_cast<HFONT>(m_base.m_FontNormal.GetSafeHandle()), "Sair",
                    DT_SINGLELINE);
    RibbonFileMenuButtonData dataBase;
    // The base look without an icon adds 10 pixels to the text, measured in another font, so the
    // two widths cannot be compared with each other.
    EXPECT_EQ(rcText.Width() + 10, m_base.PaintRibbonFileMenuButton(dataBase, nullptr, "Sair"));

    // Replaces the theme's images with flat ones whose colours tell the image and the cell.
    // Describe turns a pixel back into "member#cell".
    synthetic_skins::Install(m_luna);
    TextRecorder texts(m_surface.Hdc());
    RibbonFileMenuButtonData paint;
    paint.m_pDC = &m_surface.DC();
    paint.m_rcButton = RECT{10, 10, 110, 32};
    paint.m_nStateFlags = RibbonFileMenuButtonData::STATE_HOT;
    m_luna.PaintRibbonFileMenuButton(paint, &icon, "Sair");
    // The hot state is expected to pick cell 3 of the image. The pixel lies 2 in from the corner,
    // clear of the icon and the text.
    EXPECT_EQ("m_arrBmpRibbonToolGroupButton[0]#3", synthetic_skins::Describe(m_surface.At(12, 12)));
    // The icon starts 10 pixels from the button's left edge and is centred in its height: the
    // button is 22 high, (22 - 16) / 2 = 3, so its top is 10 + 3 = 13.
    EXPECT_EQ(CRect(CPoint(20, 13), CSize(16, 16)), m_surface.Bounds(RGB(10, 200, 30)));
    EXPECT_TRUE(texts.Has("Sair", RGB(45, 83, 144)));
}

// ---------------------------------------------------------------------------
// File button

class RibbonFileButton : public ::testing::Test
{
protected:
    // The button finds the bar through m_pBar. The layout refuses a button without it, as the
    // stray one in the first test shows.
    RibbonFileButton() : m_surface(200, 120), m_window(300, 120)
    {
        m_button.m_pBar = &m_bar;
        m_button.m_strText = "Arquivo";
    }
    // The layout needs a DC to measure text. The screen's serves all the tests here, taken anew
    // for each one and given back in TearDown.
    void SetUp() override
    {
        Prepare(m_base);
        Prepare(m_luna);
        m_dc.Attach(::GetDC(nullptr));
    }
    // Detach comes first because the CDC would otherwise delete, in its destructor, a DC that came
    // from GetDC and has to be released instead.
    void TearDown() override { ::ReleaseDC(nullptr, m_dc.Detach()); }

    Surface m_surface;
    test_support::TestWindow m_window;
    CProbe<CExtPaintManager> m_base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    CExtRibbonBar m_bar;
    CExtRibbonButtonFile m_button;
    CDC m_dc;
};

TEST_F(RibbonFileButton, BaseLayoutUnderTheCaptionBand)
{
    // The bar gets a real window because the tab row spans its client width, here 300 pixels.
    HWND hBar = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 120,
                                  m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_bar.LendWindow(hBar);
    // With a caption band of 26 and a tab row of 24 the row runs from 26 to 50. The extra 4 pixels
    // count only in the shared caption further down.
    m_bar.m_nCaptionBand = 26;
    m_bar.m_nCaptionExtra = 4;
    m_bar.m_nTabRowHeight = 24;
    // The hidden button is the taller one on purpose: if it counted, the file button would be 40
    // high instead of the 22 of the shown one.
    CExtRibbonButton hidden;
    hidden.m_bShown = false;
    hidden.m_rc = RECT{0, 0, 10, 40};
    CExtRibbonButton shown;
    shown.m_rc = RECT{0, 0, 10, 22};
    m_bar.m_arrTopButtons = {&hidden, &shown};
    ASSERT_TRUE(m_base.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    // The button stands on the bottom of the tab row: bottom 50, top 50 - 22 = 28, left 2, with
    // the fixed width of 35.
    EXPECT_EQ(CRect(2, 50 - 22, 2 + 35, 50), CRect(m_button.m_rc));
    EXPECT_EQ(CSize(35, 22), CSize(m_button.m_size));
    // The layout also writes the tab row's rectangle into the bar, so it changes more than the
    // button passed to it.
    EXPECT_EQ(CRect(0, 26, 300, 50), CRect(m_bar.m_rcTabRow));
    // A shared skinned caption that is not composited: the band and its
    // extra value once more.
    m_bar.m_bCaptionShared = true;
    m_bar.m_bFrameSkin = true;
    // The row's top moves from 26 to 26 + (26 + 4) = 56 and its bottom to 56 + 24 = 80, and the
    // button's bottom follows.
    ASSERT_TRUE(m_base.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    EXPECT_EQ(CRect(0, 56, 300, 80), CRect(m_bar.m_rcTabRow));
    EXPECT_EQ(80, m_button.m_rc.bottom);
    // A file button with its text is as wide as the text and 10 pixels.
    m_bar.m_bFileButtonText = true;
    // The name is long so that text and margin exceed the fixed 35 pixels; with a short one the
    // check below could not tell the two widths apart.
    m_button.m_strText = "Arquivo e mais opcoes";
    ASSERT_TRUE(m_base.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    EXPECT_GT(m_button.m_rc.right - m_button.m_rc.left, 35);
    // Not on a ribbon bar: not placed.
    CExtRibbonButtonFile stray;
    // No bar is attached to this button, so there is nothing to place it against, and the call
    // reports false instead of reading through a null pointer.
    EXPECT_FALSE(m_base.LayoutRibbonFileButton(m_dc, nullptr, &stray));
    m_bar.LendWindow(nullptr);
    ::DestroyWindow(hBar);
}

TEST_F(RibbonFileButton, LunaLayoutFromTheRoundImage)
{
    // The width is read from the theme's own image, as the synthetic skins are not installed here.
    // The height is expected to be 45 in each placement below.
    const CSize sizeImage = m_luna.m_bmpRibbonFileButton.GetSize();
    ASSERT_FALSE(m_luna.m_bmpRibbonFileButton.IsEmpty());
    ASSERT_TRUE(m_luna.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    EXPECT_EQ(CRect(0, 0, sizeImage.cx, 45), CRect(m_button.m_rc));
    m_bar.m_nCaptionBand = 26;
    m_bar.m_nCaptionExtra = 4;
    m_bar.m_bCaptionShared = true;
    m_bar.m_bFrameSkin = true;
    ASSERT_TRUE(m_luna.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    // In a shared skinned caption the button starts below the band and its extra: 26 + 4 = 30, and
    // 30 + 45 = 75.
    EXPECT_EQ(CRect(0, 30, sizeImage.cx, 75), CRect(m_button.m_rc));
    // Once the frame is composited the band no longer counts: the place is a fixed offset of 3 and
    // 6 pixels.
    m_bar.m_bComposited = true;
    ASSERT_TRUE(m_luna.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    EXPECT_EQ(CRect(3, 6, 3 + sizeImage.cx, 51), CRect(m_button.m_rc));
    // Release 3 is asked with the same composited bar, yet puts its button at (0, 3).
    CProbe<CExtPaintManagerOffice2007_R3_LunaBlue> r3;
    ASSERT_TRUE(r3.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
    EXPECT_EQ(CRect(0, 3, r3.m_bmpRibbonFileButton.GetSize().cx, 48), CRect(m_button.m_rc));
    // Without its image the theme has no width to go by and declines, so a caller must be ready
    // for false from this look too.
    m_luna.m_bmpRibbonFileButton.Empty();
    EXPECT_FALSE(m_luna.LayoutRibbonFileButton(m_dc, nullptr, &m_button));
}

TEST_F(RibbonFileButton, LunaCellsByStateResampledToTheButton)
{
    synthetic_skins::Install(m_luna);
    CExtCmdIcon icon;
    MakeFlatIcon(icon, RGB(10, 200, 30), 16, 16);
    // The icon's second state gets a colour of its own, which shows which of the two images was
    // painted.
    icon.m_bmpState2.CreateFilled(RGB(10, 30, 200), SIZE{16, 16});
    m_button.m_pIcon = &icon;
    // Hovering and an open menu share cell 1 and the icon's second image. Pressing takes cell 2
    // but keeps the icon's first image.
    struct Row
    {
        const char* pszName;
        bool bHover;
        bool bPressed;
        bool bTracked;
        bool bEnabled;
        int nCell;
        COLORREF clrIcon;
    } rows[] = {
        {"normal", false, false, false, true, 0, RGB(10, 200, 30)},
        {"hot", true, false, false, true, 1, RGB(10, 30, 200)},
        {"pressed", false, true, false, true, 2, RGB(10, 200, 30)},
        {"menu open", false, false, true, true, 1, RGB(10, 30, 200)},
    };
    // Two sizes, 46 x 45 and 30 x 30: the smaller one makes the painter scale the cell down, and
    // no neighbouring cell may bleed in.
    for (const CRect& rc : {CRect(10, 10, 56, 55), CRect(10, 10, 40, 40)})
        for (const Row& row : rows)
        {
            m_surface.Clear();
            m_button.m_rc = rc;
            m_button.m_bHover = row.bHover;
            m_button.m_bPressed = row.bPressed;
            m_button.m_bEnabled = row.bEnabled;
            // An open menu is known by the bar's tracked button, not by a flag of the button
            // itself. It is set back to null for the other rows, or they would look open as well.
            m_bar.m_pTracked = row.bTracked ? &m_button : nullptr;
            ASSERT_TRUE(m_luna.PaintRibbonFileButton(m_surface.DC(), &m_button));
            // Six pixels in from the corner is still clear of the icon: centred in the 30-pixel
            // button, the 16-pixel icon starts at (30 - 16) / 2 = 7.
            EXPECT_EQ("m_bmpRibbonFileButton#" + std::to_string(row.nCell),
                      synthetic_skins::Describe(m_surface.At(rc.left + 6, rc.top + 6)))
                << row.pszName << " " << rc.Width();
            // Right and bottom are exclusive, so this is the first pixel diagonally outside the
            // button.
            EXPECT_EQ(kBackground, m_surface.At(rc.right, rc.bottom)) << "nothing outside the button";
            EXPECT_EQ(row.clrIcon, m_surface.At(rc.CenterPoint().x, rc.CenterPoint().y)) << row.pszName;
        }
    // False leaves the painting to the button's own code; the base look has no image for it.
    EXPECT_FALSE(m_base.PaintRibbonFileButton(m_surface.DC(), &m_button));
}

// ---------------------------------------------------------------------------
// Customize button and dialog launcher

TEST(RibbonSmallParts, CustomizeButtonAndLauncherCells)
{
    Surface surface(120, 60);
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(luna);
    synthetic_skins::Install(luna);
    CProbe<CExtPaintManager> base;
    Prepare(base);
    CExtRibbonBar bar;
    CDC dc;
    // A screen DC for measuring, detached again before it is released at the end so that the CDC
    // does not delete it.
    dc.Attach(::GetDC(nullptr));

    CExtRibbonButtonQuickAccessContentExpand expand;
    expand.m_pBar = &bar;
    EXPECT_TRUE(base.MeasureQuickAccessExpandButton(dc, &expand));
    EXPECT_EQ(CSize(13, 22), CSize(expand.m_size));
    EXPECT_TRUE(luna.MeasureQuickAccessExpandButton(dc, &expand));
    // Luna takes the width from its image and the height of 22 from the bar's buttons' usual size,
    // while the base look uses a fixed 13 x 22.
    EXPECT_EQ(CSize(luna.m_bmpQatbExpandButton.GetSize().cx, 22), CSize(expand.m_size));
    expand.m_rc = RECT{10, 10, 23, 32};
    expand.m_bHover = true;
    luna.PaintQuickAccessExpandButton(surface.DC(), &expand);
    EXPECT_EQ("m_bmpQatbExpandButton#1", synthetic_skins::Describe(surface.At(12, 20)));
    expand.m_bHover = false;
    expand.m_bEnabled = false;
    // The button is disabled and not hovered now, but it is the one being tracked. That wins: the
    // cell is still the hot one.
    bar.m_pTracked = &expand;
    luna.PaintQuickAccessExpandButton(surface.DC(), &expand);
    EXPECT_EQ("m_bmpQatbExpandButton#1", synthetic_skins::Describe(surface.At(12, 20))) << "tracked";

    CExtRibbonButtonDialogLauncher launcher;
    launcher.m_pBar = &bar;
    launcher.m_rc = RECT{40, 10, 55, 24};
    SIZE size = {};
    luna.MeasureRibbonDialogLauncher(size, dc, &launcher);
    // Luna takes the width from the image and a height of 14; the base size of 17 x 15 depends on
    // no image.
    EXPECT_EQ(CSize(luna.m_bmpRibbonLauncher.GetSize().cx, 14), CSize(size));
    base.MeasureRibbonDialogLauncher(size, dc, &launcher);
    EXPECT_EQ(CSize(17, 15), CSize(size));
    // A disabled launcher takes the last cell, 3; the enabled ones take 0, 1 and 2 for normal,
    // hovered and pressed.
    struct Row
    {
        bool bEnabled;
        bool bHover;
        bool bPressed;
        int nCell;
    } rows[] = {{false, false, false, 3}, {true, false, false, 0}, {true, true, false, 1}, {true, false, true, 2}};
    for (const Row& row : rows)
    {
        launcher.m_bEnabled = row.bEnabled;
        launcher.m_bHover = row.bHover;
        launcher.m_bPressed = row.bPressed;
        luna.PaintRibbonDialogLauncher(surface.DC(), &launcher);
        // The middle of the launcher. Neighbouring rows expect different cells, so each painting
        // has to cover the one before it.
        EXPECT_EQ("m_bmpRibbonLauncher#" + std::to_string(row.nCell), synthetic_skins::Describe(surface.At(47, 17)));
    }
    // Launchers hidden by the page's options in the base look only.
    bar.m_nOptions = CExtRibbonPageThemeServices::PAGE_OPTION_HIDE_LAUNCHERS;
    EXPECT_FALSE(base.IsRibbonDialogLauncherVisible(&launcher));
    EXPECT_TRUE(luna.IsRibbonDialogLauncherVisible(&launcher));
    // The hide flag stays set. The flag to show launchers always is added to it and has to win.
    bar.m_nOptions |= CExtRibbonPageThemeServices::PAGE_OPTION_SHOW_LAUNCHERS_ALWAYS;
    EXPECT_TRUE(base.IsRibbonDialogLauncherVisible(&launcher));
    ::ReleaseDC(nullptr, dc.Detach());
}

// ---------------------------------------------------------------------------
// Galleries

class RibbonGallery : public ::testing::Test
{
protected:
    // The parents form the chain root, group, item. The tests pass both nodes to the same
    // functions and expect caption treatment just for the one directly below the root.
    RibbonGallery() : m_surface(240, 120), m_window(300, 200)
    {
        m_group.strText = "Estilos";
        m_group.pParent = &m_gallery.m_root;
        m_item.strText = "Normal";
        m_item.pParent = &m_group;
        m_scrollBar.m_pGallery = &m_gallery;
        // The up, down and more buttons, stacked without gaps: 21, 19 and 20 pixels high, 60 in
        // all.
        m_scrollBar.m_arrRects[0] = RECT{200, 0, 215, 21};
        m_scrollBar.m_arrRects[1] = RECT{200, 21, 215, 40};
        m_scrollBar.m_arrRects[2] = RECT{200, 40, 215, 60};
    }
    void SetUp() override
    {
        Prepare(m_luna);
        synthetic_skins::Install(m_luna);
        Prepare(m_base);
    }
    // Gives the empty string for a pixel that no synthetic image painted, which is how the tests
    // see that nothing was drawn.
    std::string At(int x, int y) { return synthetic_skins::Describe(m_surface.At(x, y)); }

    Surface m_surface;
    test_support::TestWindow m_window;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    CProbe<CExtPaintManager> m_base;
    CExtRibbonGalleryWnd m_gallery;
    CExtRibbonGalleryInplaceScrollBar m_scrollBar;
    GalleryItem m_group;
    GalleryItem m_item;
};

TEST_F(RibbonGallery, ItemBackgroundsByState)
{
    struct Row
    {
        const char* pszName;
        DWORD dwState;
        const char* pszCell;
    } rows[] = {
        {"selected", CExtRibbonGalleryThemeServices::ITEM_SELECTED, "m_bmpRibbonLargeButton#0"},
        {"hot", CExtRibbonGalleryThemeServices::ITEM_HOT, "m_bmpRibbonLargeButton#1"},
        {"hot (second bit)", CExtRibbonGalleryThemeServices::ITEM_HOT_ALT, "m_bmpRibbonLargeButton#1"},
        {"hot and selected", CExtRibbonGalleryThemeServices::ITEM_HOT | CExtRibbonGalleryThemeServices::ITEM_SELECTED,
         "m_bmpRibbonLargeButton#2"},
        {"normal", 0, ""},
    };
    const CRect rcItem(10, 10, 60, 60);
    for (const Row& row : rows)
    {
        m_surface.Clear();
        // The state is assigned, not added to, so no flag is left from the row before. Visible and
        // enabled are part of it because a hidden item is not painted.
        m_item.dwState =
            CExtRibbonGalleryThemeServices::ITEM_VISIBLE | CExtRibbonGalleryThemeServices::ITEM_ENABLED | row.dwState;
        EXPECT_TRUE(m_luna.PaintRibbonGalleryItem(m_surface.DC(), &m_gallery, rcItem, &m_item));
        // A normal item also returns true but leaves no skin here: the return value says that the
        // theme dealt with the item, not that it drew a background.
        EXPECT_EQ(row.pszCell, At(12, 12)) << row.pszName;
    }
    // A hidden item paints nothing; the base look lets the gallery paint.
    m_surface.Clear();
    // Hot but not visible. The theme still answers true, so that the gallery does not paint the
    // hidden item by itself.
    m_item.dwState = CExtRibbonGalleryThemeServices::ITEM_HOT;
    EXPECT_TRUE(m_luna.PaintRibbonGalleryItem(m_surface.DC(), &m_gallery, rcItem, &m_item));
    EXPECT_EQ("", At(12, 12));
    EXPECT_FALSE(m_base.PaintRibbonGalleryItem(m_surface.DC(), &m_gallery, rcItem, &m_item));
}

TEST_F(RibbonGallery, ListItemsWithCheckAreaIconAndText)
{
    CExtCmdIcon icon;
    MakeFlatIcon(icon, RGB(10, 200, 30), 16, 16);
    m_item.pIcon = &icon;
    // The flag is added to the item's default state, which must already hold ITEM_VISIBLE for the
    // painting below to happen.
    m_item.dwState |= CExtRibbonGalleryThemeServices::ITEM_CHECKED;
    // List mode is a flag of the group, not of the item, so the painter has to look at the item's
    // parent for it.
    m_group.dwState |= CExtRibbonGalleryThemeServices::ITEM_LIST_MODE;
    m_gallery.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_CHECK_AREA;
    TextRecorder texts(m_surface.Hdc());
    const CRect rcItem(10, 10, 200, 32);
    m_luna.PaintRibbonGalleryItem(m_surface.DC(), &m_gallery, rcItem, &m_item);
    // The check area is a square as wide as the item is high: 32 - 10 = 22 pixels, from 10 to 32.
    EXPECT_EQ(CRect(10, 10, 32, 32), m_surface.Bounds(CExtRibbonGalleryWnd::kCheckedColor));
    // The icon follows 3 pixels after the check area, at 32 + 3 = 35, and is centred in the
    // height: 10 + (22 - 16) / 2 = 13.
    EXPECT_EQ(CRect(CPoint(35, 13), CSize(16, 16)), m_surface.Bounds(RGB(10, 200, 30)));
    EXPECT_TRUE(texts.Has("Normal", RGB(20, 20, 90)));
    // With the alternative check flag the item counts as unchecked.
    m_gallery.m_dwStyle |= CExtRibbonGalleryThemeServices::GALLERY_STYLE_CHECK_FLAG_ALT;
    // ITEM_CHECKED is still set on the item; the gallery's style decides that another flag counts.
    // The new square has to cover the old one exactly.
    m_luna.PaintRibbonGalleryItem(m_surface.DC(), &m_gallery, rcItem, &m_item);
    EXPECT_EQ(CRect(10, 10, 32, 32), m_surface.Bounds(CExtRibbonGalleryWnd::kUncheckedColor));
}

TEST_F(RibbonGallery, GroupCaptionsFontAndSize)
{
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    // The addresses are compared: the theme lends its own font objects, so a caller must not
    // delete them. Null from the base look means no choice of font.
    EXPECT_EQ(&m_luna.m_FontBold, m_luna.GetRibbonGalleryItemFont(&m_gallery, &m_group));
    EXPECT_EQ(&m_luna.m_FontNormal, m_luna.GetRibbonGalleryItemFont(&m_gallery, &m_item));
    EXPECT_EQ(nullptr, m_base.GetRibbonGalleryItemFont(&m_gallery, &m_group));
    SIZE size = {};
    // A size of -1 by -1 means that the theme has no answer, unlike 0 by 0 below, which is a real
    // size for a caption that takes no room.
    m_luna.MeasureRibbonGalleryGroupCaption(size, dc, &m_gallery, &m_item);
    EXPECT_EQ(CSize(-1, -1), CSize(size)) << "not a group caption";
    CRect rcText;
    MeasureTextRect(rcText, &dc, static_cast<HFONT>(m_luna.m_FontBold.GetSafeHandle()), "Estilos", DT_SINGLELINE);
    m_luna.MeasureRibbonGalleryGroupCaption(size, dc, &m_gallery, &m_group);
    // Margins of 20 pixels across and 8 down around the bold text: 50 x 13 would give 70 x 21.
    EXPECT_EQ(CSize(rcText.Width() + 20, rcText.Height() + 8), CSize(size));
    m_gallery.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_NO_GROUP_CAPTIONS;
    // The size still holds the caption measured just before, so the zeros have to be written by
    // this call.
    m_luna.MeasureRibbonGalleryGroupCaption(size, dc, &m_gallery, &m_group);
    EXPECT_EQ(CSize(0, 0), CSize(size));
    m_base.MeasureRibbonGalleryGroupCaption(size, dc, &m_gallery, &m_group);
    EXPECT_EQ(CSize(-1, -1), CSize(size));
    ::ReleaseDC(nullptr, dc.Detach());
}

TEST_F(RibbonGallery, InPlaceBackgroundTakesTheHotColoursUnderTheCursor)
{
    // The three windows are siblings under the test window. The scroll bar is no child of the
    // gallery, so it is known as part of it just through m_pScrollBar.
    HWND hGallery = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200,
                                      60, m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    HWND hScrollBar = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 200, 0, 15,
                                        60, m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    HWND hOther = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0, 100, 50, 50,
                                    m_window, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_gallery.LendWindow(hGallery);
    m_scrollBar.LendWindow(hScrollBar);
    m_gallery.m_pScrollBar = &m_scrollBar;
    m_gallery.m_dwStyle = CExtRibbonGalleryThemeServices::GALLERY_STYLE_INPLACE;
    // The border is the same in the three rows; just the background changes. The scroll bar has to
    // count as the gallery, or the background would flicker back when the cursor moves onto it.
    struct Row
    {
        const char* pszName;
        HWND hUnderCursor;
        COLORREF clrBorder;
        COLORREF clrBack;
    } rows[] = {
        {"over the gallery", hGallery, RGB(185, 208, 237), RGB(236, 243, 251)},
        {"over its scroll bar", hScrollBar, RGB(185, 208, 237), RGB(236, 243, 251)},
        {"over another window", hOther, RGB(185, 208, 237), RGB(212, 230, 248)},
    };
    for (const Row& row : rows)
    {
        // Names the window taken to be under the cursor until the end of the round, so the real
        // mouse position has no say.
        WindowUnderCursor cursor(row.hUnderCursor);
        EXPECT_TRUE(m_luna.PaintRibbonGalleryBackground(m_surface.DC(), CRect(0, 0, 200, 60), 0, 0, 0, 0, &m_gallery));
        EXPECT_EQ(row.clrBorder, m_surface.At(0, 30)) << row.pszName;
        EXPECT_EQ(row.clrBack, m_surface.At(100, 30)) << row.pszName;
    }
    // The open popup lightens the resting background.
    m_gallery.m_bPopupOpen = true;
    {
        // The cursor is over the other window, so the resting colour is the one that gets
        // lightened, not the hot one.
        WindowUnderCursor cursor(hOther);
        m_luna.PaintRibbonGalleryBackground(m_surface.DC(), CRect(0, 0, 200, 60), 0, 0, 0, 0, &m_gallery);
        EXPECT_EQ(CExtPaintManager::AdjustColorHLS(RGB(212, 230, 248), 0.0, 0.5, 0.0), m_surface.At(100, 30));
    }
    // The client rectangle loses a pixel at the left, top and bottom.
    RECT rcClient = {0, 0, 200, 60};
    // The right edge stays at 200, where the scroll bar's window begins in this scene.
    m_luna.AdjustRibbonGalleryClientRect(rcClient, &m_gallery);
    EXPECT_EQ(CRect(1, 1, 200, 59), CRect(rcClient));
    m_gallery.LendWindow(nullptr);
    m_scrollBar.LendWindow(nullptr);
    ::DestroyWindow(hGallery);
    ::DestroyWindow(hScrollBar);
    ::DestroyWindow(hOther);
}

TEST_F(RibbonGallery, ScrollButtonsAndTheMoreButtonWhileThePopupIsOpen)
{
    // Each button has a state of its own, and three different states show that the painter does
    // not use one for them all.
    m_scrollBar.m_arrStates[0] = CExtRibbonGalleryScrollBarThemeServices::STATE_DISABLED;
    m_scrollBar.m_arrStates[1] = CExtRibbonGalleryScrollBarThemeServices::STATE_PRESSED;
    m_scrollBar.m_arrStates[2] = CExtRibbonGalleryScrollBarThemeServices::STATE_NORMAL;
    // The result equals the height of the three stacked buttons. Disabled takes cell 4, pressed
    // cell 3 and normal cell 1.
    EXPECT_EQ(60, m_luna.PaintRibbonGalleryScrollButtons(m_surface.DC(), &m_scrollBar));
    EXPECT_EQ("m_bmpGalleryScrollUp#4", At(207, 10));
    EXPECT_EQ("m_bmpGalleryScrollDown#3", At(207, 30));
    EXPECT_EQ("m_bmpGalleryScrollMore#1", At(207, 50));
    // The more button's state is still normal; the open popup alone moves it from cell 1 to cell
    // 2.
    m_gallery.m_bPopupOpen = true;
    m_luna.PaintRibbonGalleryScrollButtons(m_surface.DC(), &m_scrollBar);
    EXPECT_EQ("m_bmpGalleryScrollMore#2", At(207, 50));
}

} // namespace
