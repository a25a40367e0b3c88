// Tips and screen tips: the screen-tip layout at 96 and 144 dpi against the
// platform's own text measuring, where its image, separator and background
// land, the tip window's region, colours and skin in the classic and the
// Office 2007 looks.
#include <gtest/gtest.h>

#include "button_paint_support.h"

#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_tips.h"

#include <algorithm>
#include <vector>

namespace {

using namespace button_paint;

// The colours differ from one another so that a pixel search by colour can tell the main image,
// the secondary image and the frame apart.
constexpr COLORREF kImageMain = RGB(200, 0, 0);
constexpr COLORREF kImageSecondary = RGB(0, 0, 200);
constexpr COLORREF kFrame = RGB(0, 120, 60);

// The using declaration makes the inherited skin bitmap public, so a test can replace or empty it.
class CProbeLunaBlue : public CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    using CExtPaintManagerOffice2007_Impl::m_bmpTipWindow;
    // A frame skin of one colour with a transparent centre.
    void SetFrameSkin(COLORREF clr)
    {
        m_bmpTipWindow.CreateFilled(clr, CSize(12, 12));
        // The centre is 6 x 6 pixels, which leaves a border 3 pixels thick on each side of the 12
        // x 12 skin.
        m_bmpTipWindow.FillRect(RGB(0, 0, 0), CRect(3, 3, 9, 9), 0);
    }
};

// The screen's resolution as the theme sees it, for one test.
class ScopedDpi
{
public:
    // Both values are saved by the initialisers before the body overwrites them in the shared
    // holder. Declare it ahead of the theme under test, so that the theme is built at this
    // resolution and destroyed before the old one returns.
    explicit ScopedDpi(int nDpi) : m_nDpiX(g_PaintManager.m_nDpiX), m_nDpiY(g_PaintManager.m_nDpiY)
    {
        g_PaintManager.ApplyScreenDpi(nDpi, nDpi);
    }
    ~ScopedDpi() { g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY); }

private:
    int m_nDpiX;
    int m_nDpiY;
};

// A tip window of a given shape kind (1: a balloon that paints its own
// background).
class CFakeTipWnd : public CObject, public CExtPopupTipThemeServices
{
public:
    explicit CFakeTipWnd(int nShapeKind) : m_nShapeKind(nShapeKind) {}
    int GetTipShapeKind() override { return m_nShapeKind; }
    int m_nShapeKind;
};

// The platform's size of a text in a font (DT_CALCRECT).
CSize PlatformTextSize(CDC& dc, HFONT hFont, const char* pszText, UINT nFormat)
{
    // An absent text has no size at all; the caller relies on the exact zero to leave the margins
    // out as well.
    if (*pszText == '\0')
        return CSize(0, 0);
    // DT_CALCRECT measures with the font selected in the context and draws nothing. Without
    // DT_SINGLELINE a line break counts, so "Abre o lote\nselecionado" measures two lines high.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(dc.GetSafeHdc(), pszText, -1, &rc, nFormat | DT_CALCRECT);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

// An empty string stands for an absent text. The pointers must not be null, because the helpers
// below read their first character.
struct TipContent
{
    const char* pszCaption;
    const char* pszText;
    const char* pszCaption2;
    const char* pszText2;
    int nImage;  // side of the main image, 0 for none
    int nImage2; // side of the secondary image, 0 for none
    bool bSeparator;
};

CExtCustomizeCmdScreenTip MakeTip(const TipContent& c)
{
    CExtCustomizeCmdScreenTip tip;
    tip.SetCaptionMain(c.pszCaption);
    tip.SetTextMain(c.pszText);
    tip.SetCaptionSecondary(c.pszCaption2);
    tip.SetTextSecondary(c.pszText2);
    if (c.nImage > 0)
        tip.GetBmpMain().CreateFilled(kImageMain, CSize(c.nImage, c.nImage));
    if (c.nImage2 > 0)
        tip.GetBmpSecondary().CreateFilled(kImageSecondary, CSize(c.nImage2, c.nImage2));
    // A new tip has the separator switched on, so it only ever needs removing. ModifyFlags takes
    // the bits to add first, then the bits to remove.
    if (!c.bSeparator)
        tip.ModifyFlags(0, CExtCustomizeCmdScreenTip::SCREEN_TIP_SEPARATOR);
    return tip;
}

// The expected size, built from the platform's text sizes and the scaled
// margins written out: caption margins (3,3,3,3), text margins (13,3,3,3),
// image margins (2,2,2,2), padding 5 (0 for a main text alone), separator
// 11.
CSize ExpectedSize(CExtPaintManager& pm, CDC& dc, const TipContent& c)
{
    // Each margin is scaled and rounded by itself before adding. At 144 dpi the text margins 13
    // and 3 become 20 and 5, together 25, while scaling their sum of 16 would give 24.
    auto sx = [&](int n) { return pm.UiScale(n, 0); };
    auto sy = [&](int n) { return pm.UiScale(n, 1); };
    HFONT hBold = static_cast<HFONT>(pm.m_FontBold.GetSafeHandle());
    HFONT hNormal = static_cast<HFONT>(pm.m_FontNormal.GetSafeHandle());
    auto text = [&](const char* psz, bool bCaption) {
        CSize size = PlatformTextSize(dc, bCaption ? hBold : hNormal, psz, bCaption ? DT_SINGLELINE : 0);
        if (size.cx == 0 && size.cy == 0)
            return size;
        return CSize(size.cx + sx(bCaption ? 3 : 13) + sx(3), size.cy + sy(3) + sy(3));
    };
    // The image is scaled like the margins: at 144 dpi a side of 32 becomes 48, plus 3 on either
    // side, 54 in all.
    auto image = [&](int n) { return n > 0 ? CSize(sx(n) + 2 * sx(2), sy(n) + 2 * sy(2)) : CSize(0, 0); };
    const CSize cap = text(c.pszCaption, true), txt = text(c.pszText, false);
    const CSize cap2 = text(c.pszCaption2, true), txt2 = text(c.pszText2, false);
    const CSize img = image(c.nImage), img2 = image(c.nImage2);
    const bool bMain = *c.pszCaption || *c.pszText || c.nImage > 0;
    const bool bSecondary = *c.pszCaption2 || *c.pszText2 || c.nImage2 > 0;
    // In the main block the caption runs across the top, with the image and the text side by side
    // under it. Hence the image adds to the text's width but competes with its height.
    const int W1 = bMain ? std::max(cap.cx, img.cx + txt.cx) : 0;
    const int H1 = bMain ? cap.cy + std::max(txt.cy, img.cy) : 0;
    // The secondary block is arranged differently: its image stands beside both the caption and
    // the text, so the two are stacked first and then compared with the image's height.
    const int W2 = bSecondary ? img2.cx + std::max(cap2.cx, txt2.cx) : 0;
    const int H2 = bSecondary ? std::max(cap2.cy + txt2.cy, img2.cy) : 0;
    // The separator takes room only between two blocks; a tip with a single block has none even
    // when the flag is set.
    const int S = bMain && bSecondary && c.bSeparator ? sy(11) : 0;
    const bool bTextOnly = *c.pszText && !*c.pszCaption && !*c.pszCaption2 && !*c.pszText2;
    const int px = bTextOnly ? 0 : sx(5), py = bTextOnly ? 0 : sy(5);
    // An empty tip must be answered before the padding is added, or it would measure 10 x 10 at 96
    // dpi.
    if (!bMain && !bSecondary)
        return CSize(0, 0);
    return CSize(2 * px + std::max(W1, W2), 2 * py + S + H1 + H2);
}

// The rows cover the empty tip, the text that loses its padding, a two-line text, images, both
// blocks with and without separator, and an image alone. The last measures 16 + 2 * 2 + 2 * 5 = 30
// each way at 96 dpi and 24 + 2 * 3 + 2 * 8 = 46 at 144.
const TipContent kLayouts[] = {
    {"", "", "", "", 0, 0, true},
    {"", "Abre o lote", "", "", 0, 0, true},
    {"Abrir", "Abre o lote\nselecionado", "", "", 0, 0, true},
    {"Abrir", "Abre o lote", "", "", 32, 0, true},
    {"Abrir", "Abre o lote", "Ajuda", "Pressione F1", 32, 16, true},
    {"Abrir", "Abre o lote", "Ajuda", "Pressione F1", 0, 0, false},
    {"", "", "", "", 16, 0, true},
};

TEST(TipPaint, ScreenTipLayoutAt96And144Dpi)
{
    for (int nDpi : {96, 144})
    {
        ScopedDpi dpi(nDpi);
        CExtPaintManager pm;
        Prepare(pm);
        // The surface only lends its device context for measuring. Nothing is painted, so its size
        // does not matter.
        Surface surface(10, 10);
        for (const TipContent& c : kLayouts)
        {
            const CExtCustomizeCmdScreenTip tip = MakeTip(c);
            EXPECT_EQ(ExpectedSize(pm, surface.DC(), c), pm.MeasureScreenTip(surface.DC(), tip))
                << nDpi << " dpi, caption \"" << c.pszCaption << "\", text \"" << c.pszText << "\", image " << c.nImage;
            CSize size;
            // The tip's own Measure has to agree with the theme it is handed.
            EXPECT_EQ(pm.MeasureScreenTip(surface.DC(), tip), tip.Measure(size, surface.DC(), &pm));
        }
    }
}

TEST(TipPaint, ScreenTipMetricsScale)
{
    ScopedDpi dpi(144);
    CExtPaintManager pm;
    Prepare(pm);
    CExtCustomizeCmdScreenTip tip;
    tip.SetCaptionMain("Abrir");
    CRect rc;
    pm.GetScreenTipPadding(rc, tip);
    // At 144 dpi everything grows by half and halves round up: 5 gives 8, 2 gives 3, 3 gives 5, 13
    // gives 20 and 11 gives 17. The rectangles here carry four margins, not positions.
    EXPECT_EQ(CRect(8, 8, 8, 8), rc);
    pm.GetScreenTipIconMargins(rc, true, tip);
    EXPECT_EQ(CRect(3, 3, 3, 3), rc);
    pm.GetScreenTipTextMargins(rc, true, true, tip);
    EXPECT_EQ(CRect(5, 5, 5, 5), rc);
    pm.GetScreenTipTextMargins(rc, false, false, tip);
    EXPECT_EQ(CRect(20, 5, 5, 5), rc);
    EXPECT_EQ(17, pm.GetScreenTipSeparatorHeight(tip));
    tip.ModifyFlags(0, CExtCustomizeCmdScreenTip::SCREEN_TIP_SEPARATOR);
    EXPECT_EQ(0, pm.GetScreenTipSeparatorHeight(tip));
    // A main text alone has no padding.
    tip.SetCaptionMain(nullptr);
    // With its caption cleared and this text set, the same tip now holds a main text alone, so its
    // padding drops from 8 to 0.
    tip.SetTextMain("Abre o lote");
    pm.GetScreenTipPadding(rc, tip);
    EXPECT_EQ(CRect(0, 0, 0, 0), rc);
}

// The image is drawn at the size it was measured at, below the caption and
// inside its margins, at every resolution.
TEST(TipPaint, ScreenTipImageLinesUpWithItsMeasure)
{
    for (int nDpi : {96, 144})
    {
        ScopedDpi dpi(nDpi);
        CExtPaintManager pm;
        Prepare(pm);
        Surface surface(400, 200);
        // Both blocks are filled so that the separator is drawn and the secondary image can serve
        // as the reference for its position.
        const TipContent content = {"Abrir", "Abre o lote", "Ajuda", "F1", 16, 16, true};
        const CExtCustomizeCmdScreenTip tip = MakeTip(content);
        const CSize size = pm.MeasureScreenTip(surface.DC(), tip);
        // Painted at the origin in exactly the measured size, so the offsets computed below are
        // also surface coordinates.
        pm.PaintScreenTip(surface.DC(), CRect(CPoint(0, 0), size), tip);

        // One horizontal value serves both axes, because ScopedDpi sets the same resolution for
        // each. At 144 dpi these are 8, 3 and 24.
        const int nPad = pm.UiScale(5, 0), nMargin = pm.UiScale(2, 0), nSide = pm.UiScale(16, 0);
        const CSize cap =
            PlatformTextSize(surface.DC(), static_cast<HFONT>(pm.m_FontBold.GetSafeHandle()), "Abrir", DT_SINGLELINE);
        const int nCaptionHeight = cap.cy + 2 * pm.UiScale(3, 1);
        const CRect rcMain(CPoint(nPad + nMargin, nPad + nCaptionHeight + nMargin), CSize(nSide, nSide));
        EXPECT_EQ(rcMain, surface.Bounds(kImageMain)) << nDpi << " dpi";
        // The bounds alone would not reveal gaps; the count requires every pixel of the square,
        // 256 at 96 dpi and 576 at 144.
        EXPECT_EQ(nSide * nSide, surface.Count(rcMain, kImageMain)) << nDpi << " dpi";

        // The separator's line lies half the separator below the main block,
        // above the secondary image.
        const CRect rcLine = surface.Bounds(RGB(145, 153, 164));
        const CRect rcSecondary = surface.Bounds(kImageSecondary);
        const int S = pm.UiScale(11, 1);
        // An empty rectangle means the line's colour was not found, and then the positions below
        // would compare nothing useful.
        ASSERT_FALSE(rcLine.IsRectEmpty()) << nDpi << " dpi";
        EXPECT_EQ(CSize(nSide, nSide), rcSecondary.Size()) << nDpi << " dpi";
        EXPECT_EQ(nPad + nMargin, rcSecondary.left) << nDpi << " dpi";
        // Worked back from the secondary image: up its margin to the top of its block, up the
        // separator to the end of the main block, then down half the separator. At 96 dpi that is
        // 2 + 11 - 5 = 8 pixels above the image, at 144 dpi 3 + 17 - 8 = 12.
        EXPECT_EQ(rcSecondary.top - nMargin - S + S / 2, rcLine.top) << nDpi << " dpi";
        EXPECT_EQ(1, rcLine.Height()) << nDpi << " dpi";
        // The pixel directly under the dark line belongs to a lighter one, which gives the
        // separator its etched look.
        EXPECT_EQ(RGB(224, 224, 224), surface.At(rcLine.left + 5, rcLine.top + 1)) << nDpi << " dpi";
    }
}

TEST(TipPaint, ScreenTipBackground)
{
    CExtPaintManager base;
    CProbeLunaBlue office;
    Prepare(base);
    Prepare(office);
    const CExtCustomizeCmdScreenTip tip = MakeTip({"Abrir", "Abre o lote", "", "", 0, 0, true});
    const CRect rc(0, 0, 120, 60);
    Surface surface(120, 60);

    base.PaintScreenTip(surface.DC(), rc, tip);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), surface.At(0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), surface.At(119, 59));
    // One pixel in from the bottom right corner the border has ended and the fill shows.
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), surface.At(118, 58));

    // A balloon tip window paints its own background.
    surface.Clear();
    CFakeTipWnd balloon(1), rectangle(0);
    base.PaintScreenTip(surface.DC(), rc, tip, &balloon);
    EXPECT_EQ(kBackground, surface.At(118, 58));
    // The surface is not cleared in between: the balloon left this pixel untouched, so the fill
    // found now comes from the rectangular tip's painting.
    base.PaintScreenTip(surface.DC(), rc, tip, &rectangle);
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), surface.At(118, 58));

    // The Office look: the skin's frame over a gradient, white at the top.
    surface.Clear();
    office.SetFrameSkin(kFrame);
    office.PaintScreenTip(surface.DC(), rc, tip);
    EXPECT_EQ(kFrame, surface.At(0, 0));
    EXPECT_EQ(kFrame, surface.At(119, 59));
    // The frame is 3 pixels thick, so rows 3 and 56 of 60 are the first and last inside it. Limits
    // are used instead of exact values because the colours come from a gradient.
    EXPECT_GE(GetRValue(surface.At(60, 3)), 250);
    EXPECT_LE(GetRValue(surface.At(60, 56)), 215);
    surface.Clear();
    // The skin is still set; high contrast alone must make the theme use the flat system colour
    // instead.
    office.m_bHighContrast = true;
    office.PaintScreenTip(surface.DC(), rc, tip);
    EXPECT_EQ(office.GetColor(COLOR_INFOBK), surface.At(118, 58));
}

TEST(TipPaint, TextColorsAndFonts)
{
    CExtPaintManager base;
    CProbeLunaBlue office;
    Prepare(base);
    Prepare(office);
    const CExtCustomizeCmdScreenTip tip = MakeTip({"Abrir", "Abre", "", "", 0, 0, true});
    EXPECT_EQ(base.GetColor(COLOR_INFOTEXT), base.GetScreenTipTextColor(true, true, tip));
    EXPECT_EQ(COLORREF(-1), base.GetTipWindowTextColor());
    EXPECT_EQ(nullptr, base.GetTipWindowFont());
    // The first argument chooses between the caption's bold font and the text's normal one.
    EXPECT_EQ(static_cast<HFONT>(base.m_FontBold.GetSafeHandle()), base.GetScreenTipFont(true, false, tip));
    EXPECT_EQ(static_cast<HFONT>(base.m_FontNormal.GetSafeHandle()), base.GetScreenTipFont(false, true, tip));
    EXPECT_NE(COLORREF(-1), office.GetTipWindowTextColor());
    EXPECT_NE(office.GetColor(COLOR_INFOTEXT), office.GetScreenTipTextColor(false, true, tip));
    // Painting draws the caption, then the text, each in its colour (the
    // texts measured before are recorded in the DC's own colour).
    Surface surface(200, 60);
    // A colour the themes are not expected to use, so that entries recorded while measuring can be
    // told from those recorded while drawing.
    const COLORREF kOwn = RGB(1, 2, 3);
    surface.DC().SetTextColor(kOwn);
    TextColorRecorder recorder(surface.Hdc());
    base.PaintScreenTip(surface.DC(), CRect(0, 0, 200, 60), tip);
    office.PaintScreenTip(surface.DC(), CRect(0, 0, 200, 60), tip);
    std::vector<COLORREF> drawn = recorder.Colors();
    drawn.erase(std::remove(drawn.begin(), drawn.end(), kOwn), drawn.end());
    const COLORREF clrInfo = base.GetColor(COLOR_INFOTEXT), clrSkin = office.GetScreenTipTextColor(true, true, tip);
    // Two tips with a caption and a text each leave four entries, the base theme's pair first
    // because it paints first.
    const std::vector<COLORREF> expected = {clrInfo, clrInfo, clrSkin, clrSkin};
    EXPECT_EQ(expected, drawn);
    EXPECT_EQ(kOwn, surface.DC().GetTextColor()) << "restored";
    office.m_bHighContrast = true;
    EXPECT_EQ(COLORREF(-1), office.GetTipWindowTextColor());
    EXPECT_EQ(office.GetColor(COLOR_INFOTEXT), office.GetScreenTipTextColor(false, true, tip));
}

// Which corner pixels of a 20 x 10 tip (plus its shadow) leave the region.
TEST(TipPaint, TipWindowRegionCorners)
{
    CExtPaintManager base;
    CProbeLunaBlue office;
    Prepare(base);
    Prepare(office);
    struct Case
    {
        const char* pszCase;
        CExtPaintManager* pm;
        bool bHighContrast;
        int nFlag;
        int nShadow;
        // The count is a prefix of the corners array below, so 3 means that all but the bottom
        // right corner are cut.
        int nCut; // corners cut: top-left, top-right, bottom-left and, with 4, bottom-right
    };
    const Case cases[] = {
        {"classic", &base, false, 0, 0, 0},
        {"office, no shadow", &office, false, 0, 0, 4},
        {"office, painted shadow", &office, false, 0, 3, 3},
        {"office, layered shadow", &office, false, 1, 0, 3},
        {"office, high contrast", &office, true, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Set for every row, so the high contrast of one case does not carry over to the next.
        office.m_bHighContrast = c.bHighContrast;
        const CRect rcWnd(0, 0, 20 + c.nShadow, 10 + c.nShadow);
        // The region starts as the whole window, shadow included. AdjustTipWindowRegion changes it
        // in place and the test still owns and deletes it.
        HRGN hRgn = ::CreateRectRgnIndirect(&rcWnd);
        c.pm->AdjustTipWindowRegion(hRgn, rcWnd, c.nFlag, c.nShadow);
        // The corners belong to the 20 x 10 tip, not to the window enlarged by the shadow; 19 and
        // 9 are its last column and row.
        const POINT corners[4] = {{0, 0}, {19, 0}, {0, 9}, {19, 9}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i >= c.nCut, ::PtInRegion(hRgn, corners[i].x, corners[i].y) != FALSE) << c.pszCase << ", " << i;
        // Only the single corner pixel may go; its neighbour in the top row has to stay in the
        // region.
        EXPECT_TRUE(::PtInRegion(hRgn, 1, 0)) << c.pszCase;
        ::DeleteObject(hRgn);
    }
}

TEST(TipPaint, TipWindowBackground)
{
    CExtPaintManager base;
    CProbeLunaBlue office;
    Prepare(base);
    Prepare(office);
    Surface surface(40, 20);
    const CRect rc(0, 0, 40, 20);
    EXPECT_FALSE(base.PaintTipWindowBackground(surface.DC(), rc, 0));
    // A false answer goes with an untouched surface.
    EXPECT_EQ(kBackground, surface.At(20, 10));
    office.SetFrameSkin(kFrame);
    EXPECT_TRUE(office.PaintTipWindowBackground(surface.DC(), rc, 0));
    EXPECT_EQ(kFrame, surface.At(0, 10));
    // Inside the frame the pixel must be neither the old background nor the frame's colour, which
    // leaves the gradient.
    EXPECT_NE(kBackground, surface.At(20, 15));
    EXPECT_NE(kFrame, surface.At(20, 15));
    // An empty skin still paints the gradient and answers true.
    surface.Clear();
    office.m_bmpTipWindow.Empty();
    EXPECT_TRUE(office.PaintTipWindowBackground(surface.DC(), rc, 0));
    // The edge keeps the background here, so the gradient does not reach the outermost column;
    // only the skin paints there.
    EXPECT_EQ(kBackground, surface.At(0, 10));
    EXPECT_NE(kBackground, surface.At(20, 15));
    office.m_bHighContrast = true;
    EXPECT_FALSE(office.PaintTipWindowBackground(surface.DC(), rc, 0));
}

TEST(TipPaint, ScreenTipRecord)
{
    CExtCustomizeCmdScreenTip tip;
    EXPECT_TRUE(tip.IsEmpty());
    // A new tip counts as empty although a flag is already set, so the flags play no part in that
    // answer.
    EXPECT_EQ(1u, tip.GetFlags());
    tip.SetTextSecondary("F1");
    // Adds 4 and removes the default 1. The value then differs from a new tip's, so the clone
    // below can be seen to copy it.
    tip.ModifyFlags(4, 1);
    EXPECT_FALSE(tip.IsEmpty());
    CExtCustomizeCmdScreenTip copy(tip);
    EXPECT_TRUE(copy.IsEqual(tip));
    copy.GetBmpMain().CreateFilled(kImageMain, CSize(4, 4));
    EXPECT_TRUE(copy.IsEqual(tip)); // images are not compared
    // A clone keeps the flags, texts and images.
    CExtCustomizeCmdScreenTip* pClone = copy.Clone();
    // The clone is a heap object owned by the caller, which deletes it below.
    ASSERT_NE(nullptr, pClone);
    EXPECT_TRUE(pClone->IsEqual(copy));
    EXPECT_EQ(4u, pClone->GetFlags());
    EXPECT_EQ(CSize(4, 4), pClone->GetBmpMain().GetSize());
    EXPECT_EQ(kImageMain, pClone->GetBmpMain().GetPixelColor(1, 1));
    delete pClone;
    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
    // Emptying returns the flags to the default 1, not to 0.
    EXPECT_EQ(1u, copy.GetFlags());
    // The source still has its text, which shows that emptying the copy left it alone.
    EXPECT_FALSE(copy.IsEqual(tip));
}

} // namespace
