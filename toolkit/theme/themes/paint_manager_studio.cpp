/*
 * Fills the colour table of the Studio looks and loads their menu selection images. Each
 * SetupThemeColors calls its base class first and then writes over single ids, so control runs
 * from Office 2003 through Studio 2005 to Studio 2008, and a later write wins for an id set twice.
 * GetThemeAccentColors supplies the light and accent colours from which SetupStudioThemedColors
 * derives most tones, while the visual-style kind picks fixed palettes for known styles. The
 * scheme written through ColorSchemeWriter is the shared state, and some steps read back entries
 * that earlier ones set, so their order matters.
 */
#include "toolkit/theme/themes/paint_manager_studio.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/color_scheme_writer.h"

#include <initializer_list>

namespace {

// A 32-bit image from a bitmap resource (empty when it does not load), with
// magenta made transparent when asked.
void LoadStudioImage(CExtBitmap& bmp, UINT nResourceId, bool bMagentaTransparent)
{
    // Emptying first matters for a bitmap that is loaded repeatedly, as entry 5 of Studio 2008 is:
    // a failed load then leaves an empty image, not the previous one, and the selection painter
    // can test for that.
    bmp.Empty();
    if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, true, false))
    {
        bmp.Empty();
        return;
    }
    if (bMagentaTransparent)
    {
        const CSize size = bmp.GetSize();
        bmp.RemapKeyColorsInRect(CRect(0, 0, size.cx, size.cy), 255, RGB(255, 0, 255));
    }
}

} // namespace

CExtPaintManagerStudio2005::CExtPaintManagerStudio2005() = default;

CExtPaintManagerStudio2005::~CExtPaintManagerStudio2005() = default;

UINT CExtPaintManagerStudio2005::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2005;
}

void CExtPaintManagerStudio2005::GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner,
                                                         COLORREF& clrBorder, COLORREF& clrFillFrom,
                                                         COLORREF& clrFillTo, COLORREF& clrText)
{
    // The explicit class name passes over the direct base, the Office 2003 line. An unqualified
    // call would come straight back into this override and recurse without end.
    CExtPaintManager::GetOneNoteTabItemColors(bSelected, bHover, bEnabled, clrInner, clrBorder, clrFillFrom, clrFillTo,
                                              clrText);
}

// Each output pointer is optional, so a caller may pass null for colours it does not need. Light
// and dark edges both get COLOR_BTNSHADOW, which gives a flat one-colour frame instead of a raised
// one.
void CExtPaintManagerStudio2005::GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight,
                                                    COLORREF* pclrDark, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetControlColorSet(pclrText, pclrFace, pclrLight, pclrDark, pHelperSrc, lParam);
        return;
    }
    if (pclrText != nullptr)
        *pclrText = GetColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    if (pclrFace != nullptr)
        *pclrFace = GetColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam);
    if (pclrLight != nullptr)
        *pclrLight = GetColor(COLOR_BTNSHADOW, pHelperSrc, lParam);
    if (pclrDark != nullptr)
        *pclrDark = GetColor(COLOR_BTNSHADOW, pHelperSrc, lParam);
}

bool CExtPaintManagerStudio2005::GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent)
{
    // The base call fills both outputs first, so kinds outside the list below, such as 3, leave
    // with the Office 2003 colours and result.
    bool bResult = CExtPaintManagerOffice2003::GetThemeAccentColors(pclrLight, pclrAccent);
    const int nKind = GetVisualStyleKind();
    if (IsStyleThemed() && (nKind == 1 || nKind == 2 || nKind == 4 || nKind == 5 || nKind == 6))
    {
        if (pclrLight != nullptr)
            *pclrLight = RGB(225, 225, 210);
        if (pclrAccent != nullptr)
            *pclrAccent = nKind == 2 ? RGB(147, 160, 112) : RGB(49, 106, 197);
        // The fixed colours count as an answer even if the base call returned false.
        // SetupThemeColors relies on this to take its themed path for these kinds.
        bResult = true;
    }
    return bResult;
}

void CExtPaintManagerStudio2005::SetupThemeColors()
{
    CExtPaintManagerOffice2003::SetupThemeColors();
    // Leaving here keeps the Office 2003 scheme whole on palette displays, including the caption
    // ids and 1021 to 1030.
    if (GetSchemeBitsPerPixel() <= 8)
        return;
    ColorSchemeWriter map(*this);
    COLORREF L = 0, H = 0;
    // Without a themed style the accent query is skipped and L and H stay 0. That does no harm,
    // because they are read only where bThemed is true.
    const bool bThemed = IsStyleThemed() && GetThemeAccentColors(&L, &H);
    const int nKind = GetVisualStyleKind();
    if (bThemed && nKind != 3)
        SetupStudioThemedColors(L, H);

    // Caption colours.
    if (bThemed)
    {
        // Every branch fills all three entries. Kind 3 gets its own captions here although it
        // skipped SetupStudioThemedColors; kinds outside 1 to 4 derive theirs from L.
        COLORREF arrCaption[3];
        if (nKind == 1 || nKind == 4)
            arrCaption[0] = RGB(204, 199, 186), arrCaption[1] = RGB(59, 128, 237), arrCaption[2] = RGB(49, 106, 197);
        else if (nKind == 2)
            arrCaption[0] = RGB(204, 199, 186), arrCaption[1] = RGB(182, 195, 146), arrCaption[2] = RGB(145, 160, 117);
        else if (nKind == 3)
            arrCaption[0] = RGB(240, 240, 245), arrCaption[1] = RGB(211, 212, 221), arrCaption[2] = RGB(166, 165, 191);
        else
            arrCaption[0] = AdjustColorHLS(L, 0, 0.8, 0), arrCaption[1] = AdjustColorHLS(L, 0, 0.4, 0),
            arrCaption[2] = AdjustColorHLS(L, 0, -0.15, 0);
        map.Color({4000}, arrCaption[0]);
        map.Color({4001}, arrCaption[1]);
        map.Color({4002}, arrCaption[2]);
    }
    else
    {
        map.Entry({4000}, COLOR_INACTIVECAPTION);
        map.Entry({4001, 4002}, COLOR_ACTIVECAPTION);
    }

    // Themed or not.
    const COLORREF clrFace = map.Table(COLOR_3DFACE), clrShadow = map.Table(COLOR_3DSHADOW),
                   clrWindow = map.Table(COLOR_WINDOW), clrText = map.Table(COLOR_WINDOWTEXT);
    // The face and shadow colours must be read after SetupStudioThemedColors, which installs its
    // own COLOR_3DFACE and COLOR_3DSHADOW. Moving the reads above that call would blend these ids
    // from the Office 2003 values.
    map.Color({1021}, BlendColorsPercent(clrFace, clrWindow, 50));
    map.Color({1022}, BlendColorsPercent(clrShadow, clrWindow, 60));
    // Color returns a number that Entry accepts, so 1025 and 1026 reuse what was made for 1023 and
    // 1024 instead of adding the same colour again.
    const int nText1 = map.Color({1023}, clrText);
    const int nText2 = map.Color({1024}, clrText);
    map.Entry({1025}, nText1);
    map.Entry({1026}, nText2);
    // The two tones are assigned crosswise: 1027 and 1030 share the face blend, 1028 and 1029 the
    // shadow blend.
    const int nLight = map.Color({1027}, BlendColorsPercent(clrFace, clrWindow, 39));
    const int nDark = map.Color({1029}, BlendColorsPercent(clrShadow, clrWindow, 60));
    map.Entry({1028}, nDark);
    map.Entry({1030}, nLight);
}

// Takes surfaces and lines from L, hot and filled states from H. It replaces only the ids it
// names, so the Office 2003 setup has to run before it to provide the others.
void CExtPaintManagerStudio2005::SetupStudioThemedColors(COLORREF L, COLORREF H)
{
    ColorSchemeWriter map(*this);
    const int nKind = GetVisualStyleKind();
    COLORREF clrMenu = AdjustColorHLS(L, 0, 0.95, -0.05);
    const int nRed = GetRValue(clrMenu), nGreen = GetGValue(clrMenu);
    // Moves red 40 percent and green 20 percent of the way to 255 and leaves blue alone, which
    // warms the menu colour. With red and green both 200, red becomes 200 + 22 = 222 and green 200
    // + 11 = 211. Adding a share of the remaining distance can't pass 255.
    clrMenu = RGB(nRed + ::MulDiv(255 - nRed, 40, 100), nGreen + ::MulDiv(255 - nGreen, 20, 100), GetBValue(clrMenu));
    const COLORREF clrHot = AdjustColorHLS(H, 0, 0.7, 0);
    const COLORREF clrFill = AdjustColorHLS(H, 0, 0.5, 0);
    const COLORREF clrGutter = ScaleColorChannels(L, 999, 995, 995);
    const COLORREF clrSep = ScaleColorChannels(L, 857, 857, 857);

    // Entry 2000 has to be set before T and U are computed below, since both read it back from the
    // table.
    map.ColorEach({1000, 2000, 2010}, L);
    map.Color({1001}, clrHot);
    map.Entry({1002}, COLOR_3DFACE);
    map.Color({1003, 1004, 1005, 1006, 1007, 1008, 1012, 1013, 1014}, clrMenu);
    map.Entry({1015, 1016}, COLOR_WINDOWTEXT);
    map.Entry({1017}, COLOR_GRAYTEXT);
    map.Entry({2011}, COLOR_3DFACE);
    map.ColorEach({2012, 2002}, clrSep);
    map.Entry({2007}, COLOR_BTNTEXT);
    map.Color({2001}, clrMenu);
    map.Color({2003}, clrFill);
    map.ColorEach({2004, 2005}, H);
    map.Color({2006}, clrGutter);
    // Kinds 5 and 6 use neutral greys for several ids. Their L is RGB(225, 225, 210), so tones
    // derived from it would carry its yellowish tint.
    const bool bGreyKind = nKind == 5 || nKind == 6;
    map.Color({3000}, bGreyKind ? RGB(251, 251, 251) : AdjustColorHLS(L, 0, 0.8, 0));
    map.Color({3001}, bGreyKind ? RGB(240, 240, 240) : AdjustColorHLS(L, 0, 0.15, 0));
    map.Color({3010}, AdjustColorHLS(L, 0, 0.98, 0));
    map.Color({3011}, AdjustColorHLS(L, 0, -0.4, 0));
    map.Color({3003}, AdjustColorHLS(L, 0, -0.2, 0));
    map.Color({3002}, AdjustColorHLS(L, 0, 0.95, 0));
    map.Color({3004}, bGreyKind ? RGB(236, 236, 236) : AdjustColorHLS(L, 0, 0.6, 0));
    map.Color({3005}, bGreyKind ? RGB(160, 160, 160) : AdjustColorHLS(L, 0, -0.4, -0.4));
    map.ColorEach({3006, 3007}, clrHot);
    map.ColorEach({3008, 3009}, clrFill);
    map.Color({3012}, AdjustColorHLS(L, 0, 0.97, 0));
    map.Color({3013}, AdjustColorHLS(L, 0, -0.97, 0));
    map.Entry({3014}, COLOR_3DSHADOW);

    // The bar gradients: 3043, 3044, 3039 to 3042, 3015 to 3020, 2008.
    const COLORREF T = AdjustColorHLS(map.Table(2000), 0, -0.2, -0.1);
    const COLORREF U = AdjustColorHLS(map.Table(2000), 0, -0.4, -0.1);
    // The order of this list is the order of the colour arrays below: position 0 is 3043, position
    // 6 is 3015, position 12 is 2008. An id added or moved here needs the same change in all three
    // arrays and in the count 13.
    const int nIds[13] = {3043, 3044, 3039, 3040, 3041, 3042, 3015, 3016, 3017, 3018, 3019, 3020, 2008};
    COLORREF arrClr[13];
    if (nKind == 1 || nKind == 2 || nKind == 4)
    {
        // This array can be static because it holds constants only.
        static const COLORREF kLuna[13] = {
            RGB(251, 251, 249), RGB(247, 245, 239), RGB(250, 249, 245), RGB(235, 231, 224), RGB(180, 182, 153),
            RGB(163, 163, 124), RGB(252, 252, 249), RGB(246, 244, 236), RGB(186, 186, 160), RGB(245, 245, 241),
            RGB(222, 222, 209), RGB(165, 165, 127), RGB(138, 134, 122)};
        for (int i = 0; i < 13; ++i)
            arrClr[i] = kLuna[i];
    }
    else if (bGreyKind)
    {
        // Not static, because the values depend on L and T: a static array would keep the colours
        // of the first call after the theme changes.
        const COLORREF kGrey[13] = {AdjustColorHLS(L, 0, 0.98, 0),
                                    T,
                                    RGB(251, 251, 251),
                                    RGB(244, 244, 244),
                                    RGB(242, 242, 242),
                                    RGB(242, 242, 242),
                                    RGB(252, 252, 252),
                                    RGB(248, 248, 248),
                                    RGB(241, 241, 241),
                                    AdjustColorHLS(RGB(252, 252, 252), 0, -0.1, 0),
                                    AdjustColorHLS(RGB(248, 248, 248), 0, -0.1, 0),
                                    AdjustColorHLS(RGB(241, 241, 241), 0, -0.1, 0),
                                    AdjustColorHLS(L, 0, -0.5, 0)};
        for (int i = 0; i < 13; ++i)
            arrClr[i] = kGrey[i];
    }
    else
    {
        // Reached for kinds outside 1 to 6, as the caller keeps kind 3 away. With no fixed palette
        // for them, every tone is derived from L, directly or through T and U.
        const COLORREF kOther[13] = {AdjustColorHLS(L, 0, 0.98, 0),
                                     T,
                                     AdjustColorHLS(L, 0, 0.75, 0.15),
                                     AdjustColorHLS(L, 0, 0.65, 0.15),
                                     AdjustColorHLS(L, 0, -0.22, -0.25),
                                     AdjustColorHLS(L, 0, -0.6, 0),
                                     AdjustColorHLS(L, 0, 0.98, 0),
                                     AdjustColorHLS(T, 0, 0.55, 0),
                                     T,
                                     AdjustColorHLS(L, 0, 0.98, 0),
                                     AdjustColorHLS(U, 0, 0.55, 0),
                                     U,
                                     AdjustColorHLS(L, 0, -0.5, 0)};
        for (int i = 0; i < 13; ++i)
            arrClr[i] = kOther[i];
    }
    for (int i = 0; i < 13; ++i)
        map.Color({nIds[i]}, arrClr[i]);

    map.ColorEach({3021, 3022}, clrHot);
    map.ColorEach({3023, 3024, 3025, 3026}, clrFill);
    map.PaneAndGroupColors(L);
    // Points the six item colours at ids 3021 to 3026, so the first two use clrHot and the other
    // four clrFill.
    for (int i = 0; i < 6; ++i)
        m_nClrIdXpItem[i] = 3021 + i;
    m_nClrIdToolBarEdge = 3005;

    // The 3-D colours are rebuilt around L as the face, two lighter and two darker, so that edges
    // match the themed surfaces. The caller reads the face and shadow back for its blends.
    InstallColor(L, COLOR_3DFACE);
    InstallColor(AdjustColorHLS(L, 0, 0.1, 0), COLOR_3DLIGHT);
    InstallColor(AdjustColorHLS(L, 0, 0.95, 0), COLOR_3DHILIGHT);
    InstallColor(AdjustColorHLS(L, 0, -0.3, -0.5), COLOR_3DSHADOW);
    InstallColor(AdjustColorHLS(L, 0, -0.7, -0.5), COLOR_3DDKSHADOW);
}

CExtPaintManagerStudio2008::CExtPaintManagerStudio2008()
{
    // Entries 0 to 4: the blue, olive, silver, royale and newer-system
    // selections (the silver one before the royale one).
    static const UINT kIds[5] = {IDB_EXT_STUDIO2008_SELECTION_BLUE, IDB_EXT_STUDIO2008_SELECTION_OLIVE,
                                 IDB_EXT_STUDIO2008_SELECTION_SILVER, IDB_EXT_STUDIO2008_SELECTION_ROYALE,
                                 IDB_EXT_STUDIO2008_SELECTION_AERO};
    // These five images are never recoloured here, so one load per object is enough. Entry 5 is
    // left to SetupThemeColors.
    for (int i = 0; i < 5; ++i)
        LoadStudioImage(m_arrBmpStudio2008Glyph[i], kIds[i], true);
}

void CExtPaintManagerStudio2008::SetupThemeColors()
{
    CExtPaintManagerStudio2005::SetupThemeColors();
    // Recolouring further down changes this image in place, so each setup starts from a fresh
    // copy; otherwise an old highlight colour would survive a change of scheme. It is loaded
    // before the depth test so that palette displays have it too.
    LoadStudioImage(m_arrBmpStudio2008Glyph[5], IDB_EXT_STUDIO2008_SELECTION_CLASSIC, false);
    ColorSchemeWriter map(*this);
    const int nKind = GetVisualStyleKind();
    if (GetSchemeBitsPerPixel() <= 8)
    {
        // A palette display keeps the rest of the Studio 2005 scheme, the
        // selected menu text and the classic selection image included.
        map.Entry({5000}, COLOR_3DSHADOW);
        map.Entry({5001}, COLOR_WINDOW);
        return;
    }
    struct Row
    {
        // The first three go to 3015, 3016 and 3017, and darker versions of them to 3018, 3019 and
        // 3020. The last two are the line colours 5000 and 5001.
        COLORREF A, B, C, D, E;
    };
    static const Row kRows[5] = {
        {RGB(241, 241, 241), RGB(241, 241, 241), RGB(241, 241, 241), RGB(197, 194, 184), RGB(255, 255, 255)},
        {RGB(247, 246, 239), RGB(242, 240, 229), RGB(233, 230, 214), RGB(197, 194, 184), RGB(255, 255, 255)},
        {RGB(232, 233, 242), RGB(216, 216, 227), RGB(193, 193, 211), RGB(110, 109, 143), RGB(255, 255, 255)},
        {RGB(247, 246, 248), RGB(241, 240, 242), RGB(241, 240, 242), RGB(193, 193, 196), RGB(255, 255, 255)},
        {RGB(243, 245, 248), RGB(233, 236, 250), RGB(213, 217, 231), RGB(170, 171, 190), RGB(252, 252, 252)},
    };
    // Overwrites bar colours that the Studio 2005 setup has just written, so it must follow the
    // base call. For example, 3005 goes from RGB(160, 160, 160) to RGB(233, 236, 250), and the
    // tool-bar edge, which uses that id, follows.
    if (nKind == 5 || nKind == 6)
    {
        map.Color({3004}, RGB(195, 202, 218));
        map.Color({3005}, RGB(233, 236, 250));
        map.Color({3000}, RGB(244, 247, 252));
        map.Color({3001}, RGB(233, 236, 250));
        map.Color({3039}, RGB(250, 250, 253));
        map.Color({3040}, RGB(223, 227, 241));
        map.Color({3041}, RGB(196, 203, 219));
        map.Color({3042}, RGB(181, 190, 206));
    }
    if (nKind >= 1 && nKind <= 6)
    {
        // Kinds 1 to 4 use rows 0 to 3, and 5 and 6 share row 4. The test above keeps the index in
        // range: kind 0 would give -1.
        const Row& row = kRows[nKind >= 5 ? 4 : nKind - 1];
        map.Color({3015}, row.A);
        map.Color({3018}, AdjustColorHLS(row.A, 0, -0.1, 0));
        map.Color({3016}, row.B);
        map.Color({3019}, AdjustColorHLS(row.B, 0, -0.1, 0));
        map.Color({3017}, row.C);
        map.Color({3020}, AdjustColorHLS(row.C, 0, -0.1, 0));
        map.Color({5000}, row.D);
        map.Color({5001}, row.E);
    }
    else
    {
        map.Color({5000}, map.Table(COLOR_3DSHADOW));
        map.Color({5001}, map.Table(COLOR_WINDOW));
    }
    if (g_PaintManager.m_bOsVistaPlus || nKind != 0)
        map.Entry({1019}, COLOR_WINDOWTEXT);
    else
    {
        map.Entry({1019}, COLOR_HIGHLIGHTTEXT);
        // The classic selection takes the highlight colour, its alpha kept.
        CExtBitmap& bmp = m_arrBmpStudio2008Glyph[5];
        const CSize size = bmp.GetSize();
        // Fetched once before the loops, since the same colour goes to every pixel; a 7 x 22 image
        // takes 154 writes.
        const COLORREF clrHighlight = GetColor(COLOR_HIGHLIGHT);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                bmp.SetPixelColor(x, y, clrHighlight);
    }
}

CExtPaintManagerStudio2008::~CExtPaintManagerStudio2008() = default;

// Without this override the class would report the Studio 2005 name it inherits.
UINT CExtPaintManagerStudio2008::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2008;
}

// Studio 2010 derives from Studio 2005, not from Studio 2008, so it needs its own override and
// takes nothing from the 2008 setup above.
UINT CExtPaintManagerStudio2010::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_STUDIO2010;
}
