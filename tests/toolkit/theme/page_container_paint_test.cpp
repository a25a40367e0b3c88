// Page containers: the scroll thumb's maths (and its position held to the
// range), the caption's size limits, its disabled embossed text, its frame
// table and the caller's clip region, the item border by the theme's page
// options, and the background.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "grid_page_fakes.h"

#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"

#include <algorithm>
#include <initializer_list>

namespace page_container_paint_test {

namespace {

using namespace button_paint;
using namespace grid_page_fakes;

// A theme whose page options the test sets.
class CPageProbe : public CExtPaintManager
{
public:
    // No test here passes true for bItemBorder; the bordered look is tested through the Office
    // 2003 theme instead.
    void SetOptions(bool bPushButton, bool bItemBorder, bool bFlat)
    {
        m_bPageCaptionAsPushButton = bPushButton;
        m_bPageItemBorder = bItemBorder;
        m_bPageCaptionFlat = bFlat;
    }
};

// A real window for the page, enabled or not.
class PageWindow
{
public:
    // The window has no WS_VISIBLE, so nothing appears on screen; it exists only so that the page
    // has a handle whose enabled state can be read.
    explicit PageWindow(bool bEnabled)
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ::EnableWindow(m_hWnd, bEnabled ? TRUE : FALSE);
    }
    // The object owns the handle, so a fixture must outlive the last paint that is given Hwnd().
    ~PageWindow() { ::DestroyWindow(m_hWnd); }
    // A copy would destroy the same window a second time.
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;
    HWND Hwnd() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

// The painted part of a ground-filled surface.
CRect ThumbBounds(CExtPaintManager& pm, CObject* pContainer, const RECT& rcTrack, int nPos, int nRange)
{
    // The surface is larger than the 100-pixel tracks used below, so a thumb running past the end
    // of its track would still be seen. The result covers only pixels in the button face colour,
    // so the thumb's frame is left out.
    Surface surface(120, 120);
    FillGround(surface, 120, 120);
    pm.PaintPageContainerScrollThumb(surface.DC(), rcTrack, nPos, nRange, pContainer);
    return surface.Bounds(pm.GetColor(COLOR_BTNFACE));
}

TEST(PageContainerPaint, ScrollThumbMaths)
{
    CExtPaintManager pm;
    Prepare(pm);
    CFakePageContainer container;
    // Length is 100 * 100 / (100 + range) and offset is pos * 100 / (100 + range), both rounded:
    // range 10 gives 90.9, so 91, and position 10 gives 9.09, so 9.
    const CRect rcTrack(0, 0, 12, 100); // length 100 along the vertical axis
    const struct
    {
        const char* pszName;
        int nPos, nRange;
        // The thumb starts one pixel inside the track and its frame takes one more, hence the 2.
        // At position 450 of 900 it spans 1 + 45 = 46 to 56, which leaves 47 to 55 for the face.
        // At 10 of 10 it would span 10 to 101, is cut at 99, and the face ends at 98.
        CRect rcFace; // the thumb inside its one-pixel frame
    } cases[] = {
        {"range 0 fills the track", 0, 0, CRect(2, 2, 10, 98)},
        {"100 / 900 at 0: 10 long", 0, 900, CRect(2, 2, 10, 10)},
        {"100 / 900 at 450: offset 45", 450, 900, CRect(2, 47, 10, 55)},
        {"100 / 10 at 0: 91 long", 0, 10, CRect(2, 2, 10, 91)},
        {"100 / 10 at 10: offset 9, cut at the end", 10, 10, CRect(2, 11, 10, 98)},
        {"a position beyond the range is held to it", 2000, 900, CRect(2, 92, 10, 98)},
        {"a position below 0 is held to 0", -300, 900, CRect(2, 2, 10, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rcFace, ThumbBounds(pm, &container, rcTrack, c.nPos, c.nRange)) << c.pszName;
    // The horizontal layout measures along x.
    container.m_bHorzLayout = true;
    // These are the same numbers as the 450 / 900 row with x and y exchanged.
    EXPECT_EQ(CRect(47, 2, 55, 10), ThumbBounds(pm, &container, CRect(0, 0, 100, 12), 450, 900));
    // Too small: nothing.
    EXPECT_TRUE(ThumbBounds(pm, &container, CRect(0, 0, 3, 100), 0, 0).IsRectEmpty());
}

TEST(PageContainerPaint, ScrollTrackAndBackground)
{
    CExtPaintManager pm;
    Prepare(pm);
    CFakePageContainer container;
    Surface surface(40, 40);
    FillGround(surface, 40, 40);
    pm.PaintPageContainerScrollTrack(surface.DC(), CRect(5, 5, 15, 35), 0, 10, &container);
    // The track is sunken: dark at the top left, light at the bottom right. The right and bottom
    // edges are exclusive, so the last pixel of (5,5)-(15,35) is (14,34).
    EXPECT_EQ(pm.GetColor(COLOR_3DDKSHADOW), surface.At(5, 5));
    EXPECT_EQ(pm.GetColor(COLOR_BTNHIGHLIGHT), surface.At(14, 34));
    EXPECT_EQ(pm.GetColor(COLOR_BTNSHADOW), surface.At(10, 20));
    FillGround(surface, 40, 40);
    // One pixel of width leaves no room for two edges, and the background rectangle after it has
    // no width at all. Both calls share one ground fill, so a single count covers them.
    pm.PaintPageContainerScrollTrack(surface.DC(), CRect(5, 5, 6, 35), 0, 10, &container);
    pm.PaintPageContainerBackground(surface.DC(), CRect(20, 20, 20, 30), &container);
    EXPECT_EQ(40 * 40, surface.Count(CRect(0, 0, 40, 40), kGround)) << "too narrow, empty";
    pm.PaintPageContainerBackground(surface.DC(), CRect(20, 20, 30, 30), &container);
    EXPECT_EQ(pm.GetColor(1000), surface.At(25, 25));
}

TEST(PageContainerPaint, TinyCaptionsDrawNothing)
{
    CPageProbe pm;
    Prepare(pm);
    CFakePageContainer container;
    // With a real caption, an unchanged surface shows that the size check stopped the text as well
    // as the frame.
    container.m_strCaption = "Lances";
    Surface surface(40, 40);
    // Both caption styles are tried because each takes its own way through the painter, and the
    // limit has to hold in both.
    for (bool bPushButton : {false, true})
    {
        pm.SetOptions(bPushButton, false, false);
        FillGround(surface, 40, 40);
        // Four pixels is too little in either direction: the rectangles are 4 x 20 and then 20 x
        // 4.
        pm.PaintPageItemCaptionBackground(surface.DC(), container.Item(), CRect(5, 5, 9, 25), &container);
        pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(5, 5, 9, 25), &container);
        pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(5, 5, 25, 9), &container);
        EXPECT_EQ(40 * 40, surface.Count(CRect(0, 0, 40, 40), kGround)) << bPushButton;
    }
}

TEST(PageContainerPaint, CaptionFrameTable)
{
    CPageProbe pm;
    pm.SetOptions(false, false, false);
    Prepare(pm);
    PageWindow enabled(true), disabled(false);
    CFakePageContainer container;
    // The expected values are read from the prepared theme, so the table holds whatever the system
    // colours are. G in an inner column means that the frame has only one line.
    const COLORREF A = pm.GetColor(COLOR_BTNHIGHLIGHT), B = pm.GetColor(COLOR_BTNSHADOW),
                   D = pm.GetColor(COLOR_3DDKSHADOW), F = pm.GetColor(1000), G = kGround;
    const DWORD kPushed = CFakePageContainer::ITEM_PUSHED, kHover = CFakePageContainer::ITEM_HOVER;
    const struct
    {
        const char* pszName;
        // The value 0x200 selects the flat look for this container alone, apart from the theme's
        // own flat option, which stays off here.
        DWORD dwStyle;
        DWORD dwItem;
        HWND hWnd;
        // Two corners are enough to tell the frames apart. Pushed and hover have two lines with
        // light and dark exchanged, while the other rows have one line. A flat caption without a
        // window takes the same colours as a disabled one.
        COLORREF clrOuterTL, clrOuterBR, clrInnerTL, clrInnerBR;
    } cases[] = {
        {"pushed", 0, kPushed, enabled.Hwnd(), D, A, B, F},
        {"hover", 0, kHover, enabled.Hwnd(), A, D, F, B},
        {"neither", 0, 0, enabled.Hwnd(), A, B, G, G},
        {"flat pushed", 0x200, kPushed, enabled.Hwnd(), B, A, G, G},
        {"flat hover", 0x200, kHover, enabled.Hwnd(), A, B, G, G},
        {"flat, enabled", 0x200, 0, enabled.Hwnd(), D, D, G, G},
        {"flat, disabled", 0x200, 0, disabled.Hwnd(), B, B, G, G},
        {"flat, no window", 0x200, 0, nullptr, B, B, G, G},
    };
    Surface surface(60, 40);
    for (const auto& c : cases)
    {
        container.m_dwStyle = c.dwStyle;
        container.m_dwItemFlags = c.dwItem;
        container.m_hWndPage = c.hWnd;
        FillGround(surface, 60, 40);
        pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(10, 10, 50, 30), &container);
        // The caption (10,10)-(50,30) has its last pixel at (49,29); the second line lies one
        // pixel further in, at (11,11) and (48,28).
        EXPECT_EQ(c.clrOuterTL, surface.At(10, 10)) << c.pszName;
        EXPECT_EQ(c.clrOuterBR, surface.At(49, 29)) << c.pszName;
        EXPECT_EQ(c.clrInnerTL, surface.At(11, 11)) << c.pszName;
        EXPECT_EQ(c.clrInnerBR, surface.At(48, 28)) << c.pszName;
    }
    // A caption painted as a push button gets no frame of its own.
    pm.SetOptions(true, false, false);
    // This is the "flat, enabled" row again, which gave a dark corner above, so the theme option
    // alone accounts for the missing frame.
    container.m_dwStyle = 0x200;
    container.m_dwItemFlags = 0;
    container.m_hWndPage = enabled.Hwnd();
    FillGround(surface, 60, 40);
    pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(10, 10, 50, 30), &container);
    EXPECT_EQ(G, surface.At(10, 10));
}

TEST(PageContainerPaint, DisabledTextEmbossedUnlessFlat)
{
    CPageProbe pm;
    Prepare(pm);
    PageWindow disabled(false), enabled(true);
    CFakePageContainer container;
    container.m_strCaption = "Lote 7";
    Surface surface(120, 40);
    // The recorder is declared after the surface and so is destroyed before it, while the device
    // context it was given still exists.
    TextColorRecorder recorder(surface.Hdc());
    const struct
    {
        const char* pszName;
        bool bFlat;
        HWND hWnd;
        // The order matters: the white copy has to come first so that the disabled colour lies on
        // top of it.
        std::vector<COLORREF> colors;
    } cases[] = {
        {"disabled: white, then the disabled colour",
         false,
         disabled.Hwnd(),
         {pm.GetColor(COLOR_BTNHIGHLIGHT), pm.GetColor(1017)}},
        {"disabled, flat captions: once in the disabled colour", true, disabled.Hwnd(), {pm.GetColor(1017)}},
        {"enabled", false, enabled.Hwnd(), {pm.GetColor(COLOR_BTNTEXT)}},
    };
    for (const auto& c : cases)
    {
        // Flatness comes from the theme option here, not from the container's 0x200 style bit.
        pm.SetOptions(false, false, c.bFlat);
        container.m_hWndPage = c.hWnd;
        recorder.Reset();
        pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(5, 5, 115, 35), &container);
        std::vector<COLORREF> drawn = recorder.Colors();
        // Only neighbouring repeats are merged, so text drawn in several calls of one colour
        // counts once, while a wrong order of colours still fails.
        drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
        EXPECT_EQ(c.colors, drawn) << c.pszName;
    }
}

TEST(PageContainerPaint, CaptionKeepsTheCallersClipAndItsRectangle)
{
    CPageProbe pm;
    Prepare(pm);
    PageWindow enabled(true);
    CFakePageContainer container;
    container.m_hWndPage = enabled.Hwnd();
    // The text is far wider than the 30-pixel caption, so the painter has to limit its own
    // drawing.
    container.m_strCaption = "Um texto bem comprido que passa da legenda";
    container.m_dwStyle = 0x1000;
    container.m_pGlyph = g_pGlyphTable[49];
    Surface surface(80, 60);
    FillGround(surface, 80, 60);
    // The region is smaller than the surface and larger than the caption. A clip that was reset
    // would report 80 x 60, and one left at the caption would report at most 30 x 30. It also
    // reaches past the caption, so an overflow between x 40 and 70 would still show.
    const HRGN hRgn = ::CreateRectRgn(0, 0, 70, 50);
    ::SelectClipRgn(surface.Hdc(), hRgn);
    for (bool bHorz : {false, true})
    {
        container.m_bHorzLayout = bHorz;
        pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(10, 10, 40, 40), &container);
        CRect rcClip;
        // SIMPLEREGION means that the clip is still a single rectangle, not one with a piece cut
        // out.
        EXPECT_EQ(SIMPLEREGION, ::GetClipBox(surface.Hdc(), &rcClip)) << bHorz;
        EXPECT_EQ(CRect(0, 0, 70, 50), rcClip) << bHorz;
    }
    ::SelectClipRgn(surface.Hdc(), nullptr);
    ::DeleteObject(hRgn);
    // Both layouts were painted without a new ground fill between them, so this scan covers the
    // two together.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (x < 10 || x >= 40 || y < 10 || y >= 40)
            {
                // ASSERT stops at the first stray pixel; EXPECT could report thousands.
                ASSERT_EQ(kGround, surface.At(x, y)) << x << "," << y;
            }
    // The glyph sits at the caption's start: the normal layout's left, in
    // the text colour.
    FillGround(surface, 80, 60);
    container.m_bHorzLayout = false;
    // Without text, the glyph is what remains in the text colour, so the bounds measure it alone.
    container.m_strCaption.Empty();
    pm.PaintPageItemCaption(surface.DC(), container.Item(), CRect(10, 10, 60, 40), &container);
    const CRect rcGlyph = surface.Bounds(pm.GetColor(COLOR_BTNTEXT));
    // The glyph starts at least 4 pixels in from the caption's left edge at 10 and takes up at
    // most 7.
    EXPECT_GE(rcGlyph.left, 14);
    EXPECT_LE(rcGlyph.right, 14 + 7);
    EXPECT_FALSE(rcGlyph.IsRectEmpty());
}

TEST(PageContainerPaint, ItemBorderByThemeOptions)
{
    CPageProbe pm;
    Prepare(pm);
    PageWindow enabled(true);
    CFakePageContainer container;
    container.m_hWndPage = enabled.Hwnd();
    container.m_dwStyle = 0x20;
    Surface surface(80, 80);
    // The item (10,10)-(70,70) and its page window (20,30)-(60,60): the frame
    // lies halfway, (15,20)-(65,65).
    const CRect rcItem(10, 10, 70, 70), rcCaption(10, 10, 70, 20), rcPage(20, 30, 60, 60);
    // Captures are by reference, so each call sees the container flags and theme options as they
    // stand at that moment.
    auto paint = [&]() {
        FillGround(surface, 80, 80);
        pm.PaintPageItemBorder(surface.DC(), container.Item(), rcItem, rcCaption, rcPage, &container);
    };
    const COLORREF A = pm.GetColor(COLOR_BTNHIGHLIGHT), B = pm.GetColor(COLOR_BTNSHADOW),
                   D = pm.GetColor(COLOR_3DDKSHADOW);
    pm.SetOptions(false, false, false);
    paint();
    // Etched means two nested lines with opposite light: shadow then highlight at the top left,
    // highlight then shadow at the bottom right.
    EXPECT_EQ(B, surface.At(15, 20)) << "etched";
    EXPECT_EQ(A, surface.At(64, 64));
    EXPECT_EQ(A, surface.At(16, 21));
    EXPECT_EQ(B, surface.At(63, 63));
    container.m_dwStyle = 0x20 | 0x200;
    paint();
    EXPECT_EQ(D, surface.At(15, 20)) << "flat";
    EXPECT_EQ(D, surface.At(64, 64));
    EXPECT_EQ(kGround, surface.At(16, 21));
    // The flag is added to the ones already set, because the border also needs the item to stay
    // expanded.
    container.m_dwItemFlags |= CFakePageContainer::ITEM_HOVER;
    paint();
    EXPECT_EQ(A, surface.At(16, 21)) << "flat but hovered: etched";
    // Collapsed items and containers without 0x20 get no border.
    container.m_dwItemFlags = CFakePageContainer::ITEM_VISIBLE;
    // The style still holds 0x20 and 0x200, so the missing expanded flag alone suppresses the
    // border.
    paint();
    EXPECT_EQ(80 * 80, surface.Count(CRect(0, 0, 80, 80), kGround));
    container.m_dwItemFlags = CFakePageContainer::ITEM_VISIBLE | CFakePageContainer::ITEM_EXPANDED;
    container.m_dwStyle = 0;
    paint();
    EXPECT_EQ(80 * 80, surface.Count(CRect(0, 0, 80, 80), kGround));
    // With m_bPageItemBorder (the native XP and Office 2003 lines): the
    // theme's group-box frame.
    CExtPaintManagerOffice2003 office2003;
    Prepare(office2003);
    container.m_dwStyle = 0x20;
    Surface expected(80, 80);
    FillGround(expected, 80, 80);
    // The expected picture comes from the group-box painter itself, called on the halfway
    // rectangle, so the test depends on no particular frame colours.
    office2003.PaintGroupBoxFrame(expected.DC(), CRect(15, 20, 65, 65), COLORREF(-1), &container);
    FillGround(surface, 80, 80);
    office2003.PaintPageItemBorder(surface.DC(), container.Item(), rcItem, rcCaption, rcPage, &container);
    EXPECT_EQ(expected.Pixels(), surface.Pixels());
    // Two blank surfaces would also compare equal; this makes sure that something was drawn.
    EXPECT_NE(80 * 80, surface.Count(CRect(0, 0, 80, 80), kGround));
}

} // namespace

} // namespace page_container_paint_test
