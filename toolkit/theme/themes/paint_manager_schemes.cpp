// The colour schemes of the XP line: SetupThemeColors of the XP, Office 2003
// and Office 2007 themes. Each runs its base's version first and then remaps
// colour ids, so a theme's scheme is its base's scheme with changes.
//
// A mapping is one of three kinds: the id answers a table index below 50 (a
// system colour, or the entry the Office 2003 line overwrote); a colour is
// appended to the table and the id answers the new entry; or the id answers
// an entry appended for an earlier id ("the same entry").
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/color_scheme_writer.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <initializer_list>

namespace {

// The column of the visual-style kind in the Office 2003 line's tables: 0
// the Luna blue column (kinds 1, 4, 5, 6), 1 olive (2), 2 silver (3), -1 a
// kind without a column.
int KindColumn(int nKind)
{
    // Kinds 4, 5 and 6 share the blue column with kind 1. Callers use the result as an array
    // index, so they must test for -1 first; SetupThemedColors does so and computes its colours
    // instead.
    switch (nKind)
    {
    case 1:
    case 4:
    case 5:
    case 6:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

// A grey has no hue: shifting its hue or raising its saturation tints it red
// (hue 0). The grey themes' accent (Office 2007 Release 1, the Office 2010
// Release 1 and Black themes) keeps its shades grey.
COLORREF AdjustAccentHLS(COLORREF clr, double dHueDelta, double dLightnessDelta, double dSaturationDelta)
{
    // Only the lightness shift survives for a grey. With RGB(83, 83, 83) and deltas 0.02, 0.07,
    // 0.1 the call below gets 0, 0.07, 0. A colour with one channel that differs, even by 1, is
    // passed on with all three deltas unchanged.
    if (GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr))
        dHueDelta = dSaturationDelta = 0.0;
    return AdjustColorHLS(clr, dHueDelta, dLightnessDelta, dSaturationDelta);
}

} // namespace

// ---------------------------------------------------------------------------
// XP

int CExtPaintManagerXP::GetSchemeBitsPerPixel() const
{
    // A positive member overrides the depth of the screen; zero or a negative value means the
    // screen is asked on each call.
    return m_nSchemeBitsPerPixel > 0 ? m_nSchemeBitsPerPixel : GetScreenBitsPerPixel();
}

void CExtPaintManagerXP::SetupThemeColors()
{
    m_dwMenuTextFlags = 128;
    // The base version runs first because the mappings below replace what it set. An id that is
    // not mapped here keeps the base's answer.
    CExtPaintManager::SetupThemeColors();
    ColorSchemeWriter map(*this);

    // High contrast uses only system entries plus black and white, so no blended shade weakens the
    // user's contrast. The return ends this method alone: a derived SetupThemeColors carries on
    // with its own mappings after it.
    if (IsHighContrast())
    {
        map.Entry({1001}, COLOR_HIGHLIGHT);
        map.Entry({2000, 2001, 2006, 2009, 2010, 2011}, COLOR_3DFACE);
        map.Entry({2002, 2012, 2013}, COLOR_3DSHADOW);
        map.Entry({2003}, COLOR_HIGHLIGHT);
        map.Entry({2007}, COLOR_HIGHLIGHTTEXT);
        map.Color({2004}, RGB(255, 255, 255));
        map.Color({2005}, RGB(0, 0, 0));
        map.Color({2008}, RGB(255, 255, 255));
        return;
    }

    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrFace = ::GetSysColor(COLOR_BTNFACE),
                   clrHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT), clrShadow = ::GetSysColor(COLOR_BTNSHADOW),
                   clrDkShadow = ::GetSysColor(COLOR_3DDKSHADOW), clrText = ::GetSysColor(COLOR_BTNTEXT),
                   clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // At 8 bits or fewer the screen has at most 256 colours and blended shades would not show
    // reliably, so the flat branch picks plain system colours. Both branches must set all nine
    // colours, as the mappings below read them without a further test.
    const bool bFlat = GetSchemeBitsPerPixel() <= 8;
    // Menu background, bar face, menu icon area, hot face, hot fill,
    // separator, gripper, edges, border.
    COLORREF clrMenu, clrBar, clrIconArea, clrHotFace, clrHotFill, clrSeparator, clrGripper, clrEdge, clrBorder;
    if (!bFlat)
    {
        clrMenu = BlendColorsPercent(clrFace, clrWindow, 143);
        clrBar = BlendColorsPercent(clrWindow, clrFace, 165);
        clrIconArea = BlendColorsPercent(clrFace, clrShadow, 90);
        clrHotFace = BlendColorsPercent(clrHighlight, clrWindow, 30);
        clrHotFill = BlendColorsPercent(clrHighlight, clrWindow, 50);
        clrSeparator = BlendColorsPercent(clrShadow, clrWindow, 70);
        clrGripper = BlendColorsPercent(clrShadow, clrWindow, 50);
        // One part dark shadow to three parts shadow, per channel and rounded down: 105 and 160
        // give (105 + 480) / 4 = 146. The sum is at most 1020, so the int arithmetic cannot
        // overflow and the result stays within 0 to 255.
        clrEdge = RGB((GetRValue(clrDkShadow) + 3 * GetRValue(clrShadow)) / 4,
                      (GetGValue(clrDkShadow) + 3 * GetGValue(clrShadow)) / 4,
                      (GetBValue(clrDkShadow) + 3 * GetBValue(clrShadow)) / 4);
        clrBorder = clrHighlight;
    }
    else
    {
        clrMenu = clrWindow;
        clrBar = clrHotFace = clrFace;
        clrIconArea = clrHotFill = clrSeparator = clrEdge = clrGripper = clrShadow;
        clrBorder = clrText;
    }

    map.Color({1000}, clrBar);
    map.Color({1001}, clrHotFace);
    map.Entry({1002}, COLOR_3DFACE);
    map.Color({1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014}, clrEdge);
    map.Entry({1015}, COLOR_WINDOWTEXT);
    // Color returns the index of the entry it appended. It is kept so that id 1019 below can
    // answer this same entry instead of a second copy of the colour.
    const int nHotText = map.Color({1016}, bFlat ? clrHilight : RGB(0, 0, 0));
    map.Entry({2011}, COLOR_3DFACE);
    map.Color({2012}, clrSeparator);
    map.Entry({2007}, COLOR_HIGHLIGHTTEXT);
    map.Color({2000}, clrBar);
    map.Color({2001}, clrMenu);
    map.Color({2002}, clrSeparator);
    map.Color({2006}, clrIconArea);
    map.Entry({1017}, COLOR_GRAYTEXT);
    map.Entry({1018}, COLOR_WINDOWTEXT);
    map.Entry({1019}, nHotText);
    map.Entry({1020}, COLOR_GRAYTEXT);
    map.Color({2003}, clrHotFill);
    map.Color({2004}, clrBorder);
    map.Color({2005}, clrBorder);
    map.Color({2008}, BlendColorsPercent(clrText, clrShadow, 20));
    map.Color({2009}, clrMenu);
    // Table reads back the colour an id answers now, here the bar colour. Id 1000 therefore has to
    // be mapped before this line.
    map.Color({2010}, map.Table(1000));
    map.Color({2013}, clrGripper);
    map.Color({1021}, clrMenu);
    map.Color({1022}, clrMenu);
    map.Entry({1023, 1024, 1025, 1026}, COLOR_WINDOWTEXT);
}

// ---------------------------------------------------------------------------
// Office 2003

void CExtPaintManagerOffice2003::SetupThemeColors()
{
    // The item ids and the edge id are cleared first, because only SetupThemedColors fills them
    // in. After the low-colour return or the classic scheme they stay -1 and do not carry values
    // over from an earlier run.
    for (int i = 0; i < 6; ++i)
        m_nClrIdXpItem[i] = -1;
    m_nClrIdToolBarEdge = -1;
    // The visual style may have changed since the colours were read.
    g_PaintManager.m_bTaskBandColorsValid = false;
    g_PaintManager.DetectXpVisualStyle();
    CExtPaintManagerXP::SetupThemeColors();

    // With few colours the XP scheme stays as its flat branch left it, and of the ids from 3000 up
    // this method adds only 3014. The Office 2007 versions still apply their own colours after
    // this return.
    if (GetSchemeBitsPerPixel() <= 8)
    {
        ColorSchemeWriter map(*this);
        map.Color({3014}, map.Table(COLOR_3DSHADOW));
        return;
    }
    COLORREF clrLight = 0, clrAccent = 0;
    // The accents are asked for only when the style is themed, and they are used only when the
    // call succeeds. Otherwise the scheme is built from the system colours and the XP scheme, and
    // the two zero values above are never used.
    if (IsStyleThemed() && GetThemeAccentColors(&clrLight, &clrAccent))
        SetupThemedColors(clrLight, clrAccent);
    else
        SetupClassicColors();
}

void CExtPaintManagerOffice2003::SetupThemedColors(COLORREF clrLight, COLORREF clrAccent)
{
    const COLORREF L = clrLight, H = clrAccent;
    ColorSchemeWriter map(*this);
    const int nKind = GetVisualStyleKind();

    // The shades of the light accent L go through AdjustAccentHLS, which keeps a grey accent grey.
    // Those of the accent H call AdjustColorHLS directly, so their hue and saturation shifts apply
    // in full.
    const COLORREF clrFace = AdjustAccentHLS(L, 0, 0.2, 0);
    const COLORREF clrHot = AdjustColorHLS(H, 0.02, 0.6, 0.45);
    const COLORREF clrEdge = AdjustAccentHLS(L, 0, -0.25, 0);
    COLORREF clrMenu = AdjustAccentHLS(L, 0, 0.95, -0.05);
    const int nRed = GetRValue(clrMenu), nGreen = GetGValue(clrMenu);
    // Red moves 40 percent of the way to 255 and green 20 percent, while blue stays. RGB(200, 200,
    // 200) becomes RGB(222, 211, 200). The step cannot pass 255, and it gives even a grey menu
    // colour a warm tint, so the next line uses the plain HLS helper.
    clrMenu = RGB(nRed + ::MulDiv(255 - nRed, 40, 100), nGreen + ::MulDiv(255 - nGreen, 20, 100), GetBValue(clrMenu));
    clrMenu = AdjustColorHLS(clrMenu, 0, 0.06, 0.05);
    const COLORREF clrFill = AdjustColorHLS(H, 0, -0.3, 0.45);
    // The innermost call gives the same shade as clrFace. That shade is then darkened twice, and
    // the first of these steps also raises the saturation unless the shade is grey.
    const COLORREF clrBorder =
        AdjustAccentHLS(AdjustAccentHLS(AdjustAccentHLS(L, 0, 0.2, 0), 0, -0.25, 0.1), 0, -0.5, 0);
    const COLORREF clrGutter = ScaleColorChannels(L, 999, 995, 995);
    const COLORREF clrSep = ScaleColorChannels(L, 857, 857, 857);
    const COLORREF clrHalf = AdjustAccentHLS(L, 0, 0.5, 0);

    map.Color({1000, 2000}, clrFace);
    map.Color({1001}, clrHot);
    // Entry ties the id to the table index, not to the colour it holds now. The face entry is
    // overwritten with L further down, so 1002 and 2011 end up answering L.
    map.Entry({1002}, COLOR_3DFACE);
    map.Color({1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014}, clrEdge);
    map.Entry({1015, 1016}, COLOR_WINDOWTEXT);
    map.Entry({1017, 1020}, COLOR_GRAYTEXT);
    map.Entry({2007}, COLOR_BTNTEXT);
    map.ColorEach({1018, 1019}, RGB(0, 0, 0));
    map.Entry({2011}, COLOR_3DFACE);
    map.Color({2012, 2002}, clrSep);
    map.Color({2001}, clrMenu);
    map.Color({2003}, clrFill);
    map.Color({2004, 2005}, clrBorder);
    map.Color({2006}, clrGutter);
    map.Color({2010}, clrHalf);
    // Kind 3, silver, has its own lightness steps and some added saturation for 3000 and 3001. The
    // other kinds share one pair of steps, in which 3001 also shifts the hue slightly.
    map.Color({3000}, nKind == 3 ? AdjustAccentHLS(L, 0, 0.845, 0.1) : AdjustAccentHLS(L, 0, 0.43, 0));
    map.Color({3001}, nKind == 3 ? AdjustAccentHLS(L, 0, 0.45, 0.1) : AdjustAccentHLS(L, 0.02, 0.07, 0));
    map.Color({3010}, AdjustAccentHLS(L, 0, 0.98, 0));
    map.Color({3011}, AdjustAccentHLS(L, 0, -0.45, 0));
    map.Color({3003}, AdjustAccentHLS(L, 0, -0.6, 0));
    map.Color({3002}, AdjustAccentHLS(L, 0, 0.95, 0));
    map.Color({3004}, AdjustAccentHLS(L, 0, -0.1, 0));
    map.Color({3005}, AdjustAccentHLS(L, 0, -0.6, 0));
    map.Color({3006}, AdjustColorHLS(H, 0, 0.85, 0));
    map.Color({3007}, AdjustColorHLS(H, 0, -0.05, 0));
    map.Color({3008}, AdjustColorHLS(H, 0, 0.3, 0));
    map.Color({3009}, AdjustColorHLS(H, 0, -0.3, 0));
    map.Color({3012}, AdjustAccentHLS(L, 0, 0.97, 0));
    map.Color({3013}, AdjustAccentHLS(L, 0, -0.97, 0));
    // This id follows the shadow entry, so once InstallColor replaces that entry below it answers
    // the look's shadow and not the system's.
    map.Entry({3014}, COLOR_3DSHADOW);

    // The bar gradients: fixed for the known visual styles, else from L.
    struct Gradient
    {
        int nId;
        COLORREF arrClr[3]; // blue, olive, silver
    };
    // The colours of a row must stand in the order of the KindColumn results. For kind 2 the
    // column is 1, so 3043 becomes RGB(237, 239, 214). Id 2008 is listed here too because it also
    // has a fixed colour per style; it replaces the blend from the XP scheme.
    static const Gradient kGradients[] = {
        {3043, {RGB(227, 239, 255), RGB(237, 239, 214), RGB(231, 233, 241)}},
        {3044, {RGB(123, 164, 224), RGB(181, 196, 143), RGB(172, 170, 194)}},
        {3039, {RGB(221, 236, 254), RGB(244, 247, 222), RGB(243, 244, 250)}},
        {3040, {RGB(202, 225, 252), RGB(206, 220, 167), RGB(225, 226, 236)}},
        {3041, {RGB(110, 155, 216), RGB(177, 192, 139), RGB(134, 130, 166)}},
        {3042, {RGB(59, 97, 156), RGB(96, 128, 88), RGB(124, 124, 148)}},
        {3015, {RGB(227, 239, 255), RGB(255, 255, 237), RGB(249, 249, 255)}},
        {3016, {RGB(202, 225, 252), RGB(206, 219, 167), RGB(225, 226, 236)}},
        {3017, {RGB(135, 173, 228), RGB(184, 199, 146), RGB(159, 157, 185)}},
        {3018, {RGB(203, 221, 246), RGB(230, 230, 209), RGB(215, 215, 226)}},
        {3019, {RGB(161, 196, 248), RGB(186, 200, 143), RGB(184, 185, 202)}},
        {3020, {RGB(121, 161, 220), RGB(164, 180, 120), RGB(128, 126, 158)}},
        {2008, {RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148)}},
    };
    const int nColumn = KindColumn(nKind);
    if (nColumn >= 0)
    {
        for (const Gradient& gradient : kGradients)
            map.Color({gradient.nId}, gradient.arrClr[nColumn]);
    }
    else
    {
        // This branch maps the same thirteen ids as the table above. An id added to one of them
        // needs a counterpart in the other, or some styles would be left without its colour.
        map.Color({3039}, AdjustAccentHLS(L, 0, 0.75, 0.15));
        map.Color({3040}, AdjustAccentHLS(L, 0, 0.65, 0.15));
        map.Color({3041}, AdjustAccentHLS(L, 0, -0.22, -0.25));
        map.Color({3042}, AdjustAccentHLS(L, 0, -0.6, 0));
        map.Color({3015}, AdjustAccentHLS(L, 0, 0.75, 0));
        // Table(2000) is the face colour mapped near the top of this method. The darker shade is
        // made first because 3016 is a lighter version of it, not of L; 3019 and 3020 are built
        // the same way.
        const COLORREF clrBarDark = AdjustColorHLS(map.Table(2000), 0, -0.1, 0);
        map.Color({3017}, clrBarDark);
        map.Color({3016}, AdjustColorHLS(clrBarDark, 0, 0.55, 0));
        map.Color({3018}, AdjustAccentHLS(L, 0, 0.3, 0));
        const COLORREF clrEdgeDark = AdjustAccentHLS(L, 0, -0.25, 0);
        map.Color({3020}, clrEdgeDark);
        map.Color({3019}, AdjustColorHLS(clrEdgeDark, 0, 0.55, 0));
        map.Color({2008}, AdjustAccentHLS(L, 0, -0.68, 0));
        map.Color({3043}, AdjustAccentHLS(L, 0, 0.75, 0));
        map.Color({3044}, AdjustColorHLS(map.Table(2000), 0, -0.1, 0));
    }

    // These six come from the accent H for every kind, with no fixed values. 3024 and 3025 get
    // equal colours, and so do 3023 and 3026, each in an entry of its own.
    map.Color({3021}, AdjustColorHLS(H, 0.05, 0.75, 0));
    map.Color({3022}, AdjustColorHLS(H, -0.05, -0.02, 0));
    map.Color({3023}, AdjustColorHLS(H, 0.02, 0.4, 0));
    map.Color({3024}, AdjustColorHLS(H, -0.07, -0.31, 0));
    map.Color({3025}, AdjustColorHLS(H, -0.07, -0.31, 0));
    map.Color({3026}, AdjustColorHLS(H, 0.02, 0.4, 0));
    map.PaneAndGroupColors(L);

    static const int kClrIdXpItem[6] = {3021, 3022, 3023, 3024, 3025, 3026};
    // Setting these members marks the themed scheme: here they name real colour ids in place of
    // the -1 set at the start of SetupThemeColors.
    for (int i = 0; i < 6; ++i)
        m_nClrIdXpItem[i] = kClrIdXpItem[i];
    m_nClrIdToolBarEdge = 3042;

    // From here on the face, shadow and light system entries answer the
    // look's colours.
    InstallColor(L, COLOR_3DFACE);
    InstallColor(AdjustAccentHLS(L, 0, 0.45, 0.1), COLOR_3DLIGHT);
    InstallColor(AdjustAccentHLS(L, 0, 0.75, 0), COLOR_3DHILIGHT);
    InstallColor(AdjustAccentHLS(L, 0, -0.45, 0.1), COLOR_3DSHADOW);
    InstallColor(AdjustAccentHLS(L, 0, -0.75, 0), COLOR_3DDKSHADOW);

    struct KindColors
    {
        COLORREF arrClr[3]; // blue, olive, silver
        // The value -2 is a further marker: it selects the window text colour, as k1023 does. The
        // field is read only for kinds without a column.
        int nPercent;       // other kinds: the face blended with the window, or -1: the face
    };
    static const KindColors k1021 = {{RGB(221, 236, 254), RGB(243, 242, 231), RGB(238, 238, 244)}, 50};
    static const KindColors k1022 = {{RGB(74, 122, 201), RGB(190, 198, 152), RGB(177, 176, 195)}, -1};
    static const KindColors k1023 = {{RGB(0, 45, 134), RGB(90, 107, 70), RGB(92, 91, 121)}, -2};
    static const KindColors k1027 = {{RGB(196, 219, 249), RGB(210, 223, 174), RGB(207, 207, 222)}, 39};
    static const KindColors k1028 = {{RGB(101, 143, 224), RGB(161, 176, 128), RGB(169, 168, 191)}, 70};
    // This has to run after the system entries are replaced, since the face it reads is then L.
    // For k1027, kind 2 gives RGB(210, 223, 174), while a kind without a column gives L blended
    // with the window colour at 39.
    const auto value = [&](const KindColors& colors) {
        if (nColumn >= 0)
            return colors.arrClr[nColumn];
        if (colors.nPercent == -1)
            return map.Table(COLOR_3DFACE);
        if (colors.nPercent == -2)
            return map.Table(COLOR_WINDOWTEXT);
        return BlendColorsPercent(map.Table(COLOR_3DFACE), map.Table(COLOR_WINDOW), colors.nPercent);
    };
    map.Color({1021}, value(k1021));
    map.Color({1022}, value(k1022));
    // The same colour is appended twice, so 1023 and 1024 have separate entries. The last two
    // lines let 1025 share the first and 1026 the second.
    const int nText1 = map.Color({1023}, value(k1023));
    const int nText2 = map.Color({1024}, value(k1023));
    map.ColorEach({1027, 1030}, value(k1027));
    map.ColorEach({1028, 1029}, value(k1028));
    map.Entry({1025}, nText1);
    map.Entry({1026}, nText2);
}

// Builds on the scheme the XP version has just mapped: the bar (2000), menu (2001), hot face
// (1001) and hot fill (2003) are read back through Table. It must therefore run after that
// version. Unlike the themed scheme it replaces no system entries and leaves the item and edge ids
// at -1.
void CExtPaintManagerOffice2003::SetupClassicColors()
{
    ColorSchemeWriter map(*this);
    const COLORREF clrFace = map.Table(COLOR_3DFACE), clrWindow = map.Table(COLOR_WINDOW),
                   clrShadow = map.Table(COLOR_3DSHADOW);

    map.Color({3000}, BlendColorsPercent(clrFace, clrWindow, 222));
    map.Entry({3001}, COLOR_3DFACE);
    map.Color({3010}, RGB(255, 255, 255));
    map.Color({3011}, AdjustColorHLS(clrWindow, 0, -0.36, -0.8));
    map.Color({3003}, AdjustColorHLS(clrShadow, 0, 0.2, 0));
    map.Entry({3002}, COLOR_WINDOW);
    map.Color({3004}, AdjustColorHLS(clrShadow, 0, 0.7, 0.1));
    map.Color({3005}, AdjustColorHLS(clrShadow, 0, -0.05, 0));
    // Both pairs are lighter versions of the XP hot fill. The two ids of a pair share one entry,
    // so a gradient between them would be a single flat colour.
    map.Color({3006, 3007}, AdjustColorHLS(map.Table(2003), 0, 0.3, 0));
    map.Color({3008, 3009}, AdjustColorHLS(map.Table(2003), 0, 0.6, 0));
    map.Entry({3012}, COLOR_WINDOW);
    map.Entry({3013}, COLOR_BTNTEXT);
    map.Entry({3014}, COLOR_3DSHADOW);
    const int nBarLight = map.Color({3015}, BlendColorsPercent(clrWindow, map.Table(2001), 0));
    map.Color({3016}, AdjustColorHLS(map.Table(2000), 0, 0.4, 0));
    // The entry index is kept for 3044, and the colour itself is read back through Table(3017) for
    // 3019 and 3020. Both uses require this mapping to come first.
    const int nBarDark = map.Color({3017}, AdjustColorHLS(map.Table(2000), 0, -0.04, 0));
    map.Color({3018}, BlendColorsPercent(clrWindow, map.Table(2000), 500));
    map.Color({3019}, AdjustColorHLS(map.Table(3017), 0, 0.3, 0));
    map.Color({3020}, AdjustColorHLS(map.Table(3017), 0, -0.04, 0));
    map.Entry({3043}, nBarLight);
    map.Entry({3044}, nBarDark);
    map.ColorEach({3021, 3022, 3023, 3024}, map.Table(1001));
    map.ColorEach({3025, 3026}, map.Table(2003));
    // The indexes kept from here on let 3032, 3033 and 3034 answer the entries of 3030, 3031 and
    // 3027. The other ids in this block get their own copies, even where the colours are equal.
    const int nPaneBorder = map.Color({3027}, clrShadow);
    map.Color({3029}, clrShadow);
    map.Color({3028}, map.Table(COLOR_3DLIGHT));
    const int nGroupDark = map.Color({3031}, map.Table(COLOR_3DLIGHT));
    map.Color({3036}, map.Table(COLOR_3DLIGHT));
    const int nGroupLight = map.Color({3030}, map.Table(COLOR_3DHILIGHT));
    map.Color({3035}, map.Table(COLOR_3DHILIGHT));
    map.Entry({3032}, nGroupLight);
    map.Entry({3033}, nGroupDark);
    map.Entry({3034}, nPaneBorder);
    map.Color({3037}, map.Table(2001));
    map.Color({3038}, BlendColorsPercent(clrWindow, clrFace, 550));
    map.Color({1021}, BlendColorsPercent(clrFace, clrWindow, 50));
    map.Color({1022}, clrFace);
    map.Entry({1023, 1024}, COLOR_WINDOWTEXT);
    map.Entry({1025}, COLOR_WINDOWTEXT);
    map.Entry({1026}, COLOR_WINDOWTEXT);
    map.Color({1027, 1030}, BlendColorsPercent(clrFace, clrWindow, 39));
    map.Color({1029, 1028}, BlendColorsPercent(clrFace, clrWindow, 70));
}

// ---------------------------------------------------------------------------
// Office 2007

namespace {

// Markers in the per-theme table that stand for something other than a
// fixed colour (no RGB value has its top byte set).
constexpr COLORREF kKeepOffice2003 = 0x01000000; // the id keeps its value
// Shares the entry itself, not just its colour. It refers to the last entry this run appended, so
// a row using it must follow the row it copies, and moving either row changes its meaning.
constexpr COLORREF kSameAsPrevious = 0x02000000; // the entry of the row before
constexpr COLORREF kAccentLight = 0x03000000;    // m_clrThemeAccentLight
constexpr COLORREF kComboBorderFirst = 0x04000000;
constexpr COLORREF kComboBorderFourth = 0x05000000;

// The values serve both as index into a row's colours and as bit number in its mask. The last
// enumerator is the size of the colour array and must stay at the end.
enum Office2007Column
{
    kRelease1,
    kLunaBlue,
    kObsidian,
    kSilver,
    kOffice2007Columns
};

struct Office2007Row
{
    // Unused places are filled with 0 by the initializer. A row with three ids has no 0, and the
    // loop then stops at the end of the array.
    int arrIds[3]; // 0 ends the list
    COLORREF arrClr[kOffice2007Columns];
    // Without its bit set, a column gives all ids of the row one shared entry. The bit matters
    // only for rows with more than one id.
    unsigned nEntryEachMask; // columns whose ids get an entry each
};

constexpr unsigned kEachLunaBlue = 1u << kLunaBlue;

// The colours each Office 2007 theme maps over the skin engine's scheme, in
// the order they are appended.
const Office2007Row kOffice2007Rows[] = {
    {{3030}, {RGB(240, 241, 242), RGB(226, 239, 255), RGB(240, 241, 242), RGB(243, 245, 245)}, 0},
    {{3031}, {RGB(221, 224, 227), RGB(214, 232, 255), RGB(221, 224, 227), RGB(213, 219, 231)}, 0},
    {{3032}, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}, 0},
    {{3033}, {RGB(232, 234, 236), RGB(227, 239, 255), RGB(232, 234, 236), RGB(231, 234, 238)}, 0},
    {{3034}, {RGB(199, 203, 209), RGB(173, 209, 255), RGB(199, 203, 209), RGB(197, 199, 199)}, 0},
    {{3035}, {RGB(223, 226, 229), RGB(216, 233, 255), RGB(223, 226, 229), RGB(223, 226, 229)}, 0},
    {{3036}, {RGB(225, 227, 230), RGB(216, 233, 255), RGB(225, 227, 230), RGB(225, 227, 230)}, 0},
    {{3028}, {RGB(240, 241, 242), RGB(227, 239, 255), RGB(240, 241, 242), RGB(246, 247, 248)}, 0},
    {{3029}, {RGB(189, 194, 201), RGB(175, 210, 255), RGB(189, 194, 201), RGB(218, 223, 231)}, 0},
    {{3027}, {RGB(119, 130, 153), RGB(101, 147, 207), RGB(76, 83, 92), RGB(111, 112, 116)}, 0},
    {{1031}, {RGB(51, 51, 51), RGB(21, 66, 139), RGB(0, 0, 0), RGB(21, 66, 139)}, 0},
    {{1032}, {RGB(140, 140, 140), RGB(101, 147, 207), RGB(132, 132, 132), RGB(169, 177, 184)}, 0},
    {{1033}, {RGB(140, 140, 140), RGB(101, 147, 207), RGB(132, 132, 132), RGB(169, 177, 184)}, 0},
    {{3004}, {RGB(178, 183, 191), RGB(215, 232, 255), RGB(178, 183, 191), RGB(179, 178, 200)}, 0},
    {{3005}, {RGB(76, 83, 92), RGB(111, 157, 217), RGB(76, 83, 92), RGB(118, 116, 146)}, 0},
    {{3039}, {RGB(242, 242, 242), RGB(227, 239, 255), RGB(205, 208, 213), RGB(243, 244, 250)}, 0},
    {{3040}, {RGB(224, 224, 224), RGB(227, 239, 255), RGB(187, 192, 198), RGB(225, 226, 236)}, 0},
    {{3041}, {RGB(186, 186, 186), RGB(167, 205, 255), RGB(138, 147, 157), RGB(134, 130, 166)}, 0},
    {{3042}, {RGB(83, 96, 125), RGB(111, 157, 217), RGB(76, 83, 92), RGB(124, 124, 148)}, 0},
    {{3002}, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}, 0},
    {{3003}, {RGB(130, 135, 146), RGB(111, 157, 217), RGB(55, 60, 67), RGB(84, 84, 117)}, 0},
    {{3010}, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(221, 224, 227), RGB(255, 255, 255)}, 0},
    {{3011}, {RGB(130, 135, 146), RGB(154, 198, 255), RGB(145, 153, 164), RGB(110, 109, 143)}, 0},
    {{3015, 3016, 3017}, {RGB(239, 239, 239), RGB(233, 238, 238), RGB(239, 239, 239), RGB(239, 239, 239)}, 0},
    {{3018}, {RGB(242, 242, 242), RGB(215, 227, 234), RGB(210, 213, 218), RGB(215, 215, 226)}, 0},
    {{3019}, {RGB(224, 224, 224), RGB(215, 227, 234), RGB(187, 192, 199), RGB(184, 185, 202)}, 0},
    {{3020}, {RGB(186, 186, 186), RGB(215, 227, 234), RGB(197, 201, 207), RGB(128, 126, 158)}, 0},
    {{3043}, {RGB(239, 239, 239), RGB(227, 239, 254), RGB(145, 153, 164), RGB(232, 233, 241)}, 0},
    {{3044}, {RGB(239, 239, 239), RGB(131, 176, 236), RGB(97, 106, 118), RGB(172, 170, 194)}, 0},
    {{3021}, {RGB(255, 247, 206), RGB(255, 245, 204), RGB(255, 245, 204), RGB(255, 245, 204)}, 0},
    {{3022}, {RGB(255, 219, 115), RGB(255, 219, 117), RGB(255, 219, 117), RGB(255, 219, 117)}, 0},
    {{3023}, {RGB(255, 150, 57), RGB(255, 245, 204), RGB(255, 245, 204), RGB(255, 245, 204)}, 0},
    {{3024}, {RGB(255, 186, 90), RGB(255, 219, 117), RGB(255, 219, 117), RGB(255, 219, 117)}, 0},
    {{3025}, {RGB(255, 150, 57), RGB(252, 151, 61), RGB(252, 151, 61), RGB(252, 151, 61)}, 0},
    {{3026}, {RGB(255, 186, 90), RGB(255, 184, 94), RGB(255, 184, 94), RGB(255, 184, 94)}, 0},
    {{1001}, {kKeepOffice2003, RGB(255, 231, 162), RGB(255, 231, 162), RGB(255, 238, 194)}, 0},
    {{2008}, {RGB(83, 96, 125), RGB(101, 147, 207), RGB(145, 153, 164), RGB(124, 124, 148)}, 0},
    {{2004}, {RGB(83, 96, 125), RGB(255, 189, 105), RGB(255, 189, 105), RGB(255, 189, 105)}, 0},
    {{2005}, {kSameAsPrevious, kSameAsPrevious, kSameAsPrevious, kSameAsPrevious}, 0},
    {{3037}, {RGB(242, 242, 242), RGB(231, 239, 255), RGB(148, 154, 165), RGB(249, 249, 255)}, 0},
    {{3038}, {RGB(186, 186, 186), RGB(140, 182, 239), RGB(99, 109, 123), RGB(159, 157, 185)}, 0},
    {{1017}, {RGB(141, 141, 141), RGB(141, 141, 141), RGB(141, 141, 141), RGB(141, 141, 141)}, 0},
    {{2009, 2010}, {kKeepOffice2003, RGB(194, 220, 255), RGB(115, 130, 140), RGB(219, 218, 228)}, kEachLunaBlue},
    {{2011}, {kComboBorderFirst, kComboBorderFirst, kComboBorderFirst, kComboBorderFirst}, 0},
    {{2012}, {kComboBorderFourth, kComboBorderFourth, kComboBorderFourth, kComboBorderFourth}, 0},
    {{3000}, {kAccentLight, RGB(191, 219, 255), RGB(83, 83, 83), RGB(243, 243, 247)}, 0},
    {{3001}, {kSameAsPrevious, kSameAsPrevious, kSameAsPrevious, RGB(215, 215, 229)}, 0},
};

// Applies one column of the table on top of the scheme already mapped. The light accent and the
// combo border colours are read from the theme object at this moment, so they must be set before
// the scheme is built.
void SetupOffice2007Colors(CExtPaintManagerOffice2007_Impl& pm, Office2007Column column)
{
    // Lives across rows so that a row can refer to the one before. It is -1 until the first entry
    // is appended, so the first row that is not skipped cannot be kSameAsPrevious.
    int nPreviousEntry = -1;
    for (const Office2007Row& row : kOffice2007Rows)
    {
        COLORREF clr = row.arrClr[column];
        // Skipping the row leaves the id's mapping alone and also leaves nPreviousEntry as it was.
        // A kSameAsPrevious directly after a kept row would get the entry of an earlier row.
        if (clr == kKeepOffice2003)
            continue;
        // These markers turn into real colours here and are then appended like fixed ones.
        // kSameAsPrevious is no colour and is left for the id loop.
        if (clr == kAccentLight)
            clr = pm.m_clrThemeAccentLight;
        else if (clr == kComboBorderFirst)
            clr = pm.m_arrClrComboBorder[0];
        else if (clr == kComboBorderFourth)
            clr = pm.m_arrClrComboBorder[3];
        // For the row of 2009 and 2010 the mask is 2. Luna Blue, column 1, matches it and appends
        // two entries; Obsidian and Silver append one that both ids share; Release 1 has already
        // skipped the row.
        const bool bEach = (row.nEntryEachMask & (1u << column)) != 0;
        for (int nId : row.arrIds)
        {
            if (nId == 0)
                break;
            if (clr == kSameAsPrevious)
            {
                pm.m_mapColorIds.SetAt(nId, nPreviousEntry);
                continue;
            }
            // The first id of a row always appends an entry. Later ids reuse it unless the column
            // asks for one each, so 3015, 3016 and 3017 all answer a single entry.
            if (bEach || nId == row.arrIds[0])
                nPreviousEntry = pm.InstallColor(clr);
            pm.m_mapColorIds.SetAt(nId, nPreviousEntry);
        }
    }
}

} // namespace

void CExtPaintManagerOffice2007_Impl::SetupThemeColors()
{
    CExtPaintManagerOffice2003::SetupThemeColors();
    ColorSchemeWriter map(*this);
    // These four replace the shades the Office 2003 version made, whichever of its paths ran. The
    // per-theme table has no rows for them, so they are the same in all Office 2007 themes.
    map.Color({3006}, RGB(255, 251, 214));
    map.Color({3007}, RGB(255, 195, 115));
    map.Color({3008}, RGB(255, 219, 148));
    map.Color({3009}, RGB(255, 150, 82));
}

bool CExtPaintManagerOffice2007_Impl::GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent)
{
    // Either pointer may be null when the caller wants only one of the colours.
    if (pclrLight != nullptr)
        *pclrLight = m_clrThemeAccentLight;
    if (pclrAccent != nullptr)
        *pclrAccent = m_clrThemeAccentDark;
    // The accents come from members and not from the visual style, so the call cannot fail. The
    // choice between the themed and classic schemes is then left to IsStyleThemed.
    return true;
}

void CExtPaintManagerOffice2007_R1::SetupThemeColors()
{
    // The shared scheme must come before the table. Release 1 keeps the values of 1001, 2009 and
    // 2010 from it, and these rows would otherwise have nothing to keep.
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2007Colors(*this, kRelease1);
}

void CExtPaintManagerOffice2007_R2_LunaBlue::SetupThemeColors()
{
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2007Colors(*this, kLunaBlue);
}

void CExtPaintManagerOffice2007_R2_Obsidian::SetupThemeColors()
{
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2007Colors(*this, kObsidian);
}

void CExtPaintManagerOffice2007_R2_Silver::SetupThemeColors()
{
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    // Silver is the one column with a separate colour for 3001. In the other three, 3001 shares
    // the entry of 3000.
    SetupOffice2007Colors(*this, kSilver);
}
