// The colour schemes of the Studio themes: Studio 2005 by visual-style kind
// (themed kinds 1, 3, 5 and an unknown one, classic, 8 bits per pixel),
// Studio 2008's bar colours, icon-area lines, selected menu text and its
// selection images, and Studio 2010's blue-grey table entries and ids, also
// in high contrast. The visual-style kind, theming, the accent colours, high
// contrast and the colour depth are injected.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_ids.h"

#include <initializer_list>

namespace {

constexpr COLORREF kStudioLight = RGB(225, 225, 210);
constexpr COLORREF kStudioAccent = RGB(49, 106, 197);
// The accents injected for the kinds the Studio themes do not fix.
constexpr COLORREF kOtherLight = RGB(200, 210, 230);
constexpr COLORREF kOtherAccent = RGB(40, 90, 160);

struct StudioConditions
{
    int nKind = 1;
    bool bThemed = true;
    bool bHighContrast = false;
    int nBitsPerPixel = 32;
};

template <class Theme>
class StudioProbe : public Theme
{
public:
    explicit StudioProbe(const StudioConditions& conditions) : m_conditions(conditions)
    {
        this->m_nSchemeBitsPerPixel = conditions.nBitsPerPixel;
    }
    int GetVisualStyleKind() override { return m_conditions.nKind; }
    bool IsHighContrast() override { return m_conditions.bHighContrast; }
    bool IsStyleThemed() override { return m_conditions.bThemed; }
    // The Studio answer for the kinds it fixes, else the injected accents.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override
    {
        const int nKind = m_conditions.nKind;
        if (nKind == 1 || nKind == 2 || nKind == 4 || nKind == 5 || nKind == 6)
            return Theme::GetThemeAccentColors(pclrLight, pclrAccent);
        if (!m_conditions.bThemed)
            return false;
        if (pclrLight != nullptr)
            *pclrLight = kOtherLight;
        if (pclrAccent != nullptr)
            *pclrAccent = kOtherAccent;
        return true;
    }
    void Build()
    {
        this->RefreshFontsAndSysColors();
        this->SetupThemeColors();
    }
    bool IsMapped(int nId)
    {
        int nIndex = -1;
        return this->m_mapColorIds.Lookup(nId, nIndex) != FALSE;
    }

private:
    StudioConditions m_conditions;
};

struct ExpectedColor
{
    int nColor; // a table index below 1000, else a colour id
    COLORREF clr;
};

template <class Theme>
void ExpectStudioColors(Theme& pm, std::initializer_list<ExpectedColor> expected)
{
    for (const ExpectedColor& row : expected)
    {
        SCOPED_TRACE(row.nColor);
        EXPECT_EQ(row.clr, pm.GetColor(row.nColor));
    }
}

COLORREF Hls(COLORREF clr, double dHue, double dLightness, double dSaturation)
{
    return AdjustColorHLS(clr, dHue, dLightness, dSaturation);
}

// The menu face of the Studio 2005 scheme: lighter, then red and green raised.
COLORREF StudioMenuFace(COLORREF L)
{
    const COLORREF clr = Hls(L, 0, 0.95, -0.05);
    const int r = GetRValue(clr), g = GetGValue(clr);
    return RGB(r + ::MulDiv(255 - r, 40, 100), g + ::MulDiv(255 - g, 20, 100), GetBValue(clr));
}

// ---- Studio 2005 ---------------------------------------------------------

TEST(StudioSchemes, Studio2005Kind1FromTheFixedAccents)
{
    StudioProbe<CExtPaintManagerStudio2005> pm({1});
    pm.Build();
    const COLORREF L = kStudioLight, H = kStudioAccent;
    ExpectStudioColors(pm,
                       {
                           {1000, L},
                           {2000, L},
                           {2010, L},
                           {1001, Hls(H, 0, 0.7, 0)},
                           {1003, StudioMenuFace(L)},
                           {1014, StudioMenuFace(L)},
                           {2001, StudioMenuFace(L)},
                           // 1009 to 1011 keep the Office 2003 value.
                           {1009, Hls(L, 0, -0.25, 0)},
                           {2003, Hls(H, 0, 0.5, 0)},
                           {2004, H},
                           {2006, RGB(GetRValue(L) * 999 / 1000, GetGValue(L) * 995 / 1000, GetBValue(L) * 995 / 1000)},
                           {2002, RGB(GetRValue(L) * 857 / 1000, GetGValue(L) * 857 / 1000, GetBValue(L) * 857 / 1000)},
                           {3000, Hls(L, 0, 0.8, 0)},
                           {3001, Hls(L, 0, 0.15, 0)},
                           {3004, Hls(L, 0, 0.6, 0)},
                           {3005, Hls(L, 0, -0.4, -0.4)},
                           {3043, RGB(251, 251, 249)},
                           {3044, RGB(247, 245, 239)},
                           {3039, RGB(250, 249, 245)},
                           {3042, RGB(163, 163, 124)},
                           {3015, RGB(252, 252, 249)},
                           {3020, RGB(165, 165, 127)},
                           {2008, RGB(138, 134, 122)},
                           {3021, Hls(H, 0, 0.7, 0)},
                           {3026, Hls(H, 0, 0.5, 0)},
                           {3027, Hls(L, 0.1, -0.55, 0)},
                           {3034, Hls(L, 0.1, -0.55, 0)},
                           {3037, RGB(252, 252, 249)},
                           {3038, RGB(186, 186, 160)},
                           {4000, RGB(204, 199, 186)},
                           {4001, RGB(59, 128, 237)},
                           {4002, RGB(49, 106, 197)},
                           // The system entries answer the look's colours.
                           {COLOR_3DFACE, L},
                           {COLOR_3DLIGHT, Hls(L, 0, 0.1, 0)},
                           {COLOR_3DHILIGHT, Hls(L, 0, 0.95, 0)},
                           {COLOR_3DSHADOW, Hls(L, 0, -0.3, -0.5)},
                           {COLOR_3DDKSHADOW, Hls(L, 0, -0.7, -0.5)},
                           {1021, BlendColorsPercent(L, ::GetSysColor(COLOR_WINDOW), 50)},
                           {1022, BlendColorsPercent(Hls(L, 0, -0.3, -0.5), ::GetSysColor(COLOR_WINDOW), 60)},
                           {1025, ::GetSysColor(COLOR_WINDOWTEXT)},
                           {1030, BlendColorsPercent(L, ::GetSysColor(COLOR_WINDOW), 39)},
                       });
    EXPECT_EQ(3005, pm.m_nClrIdToolBarEdge);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(3021 + i, pm.m_nClrIdXpItem[i]);
}

TEST(StudioSchemes, Studio2005GreyKindsAndUnknownKinds)
{
    StudioProbe<CExtPaintManagerStudio2005> grey({5});
    grey.Build();
    const COLORREF L = kStudioLight;
    ExpectStudioColors(grey, {
                                 {3004, RGB(236, 236, 236)},
                                 {3005, RGB(160, 160, 160)},
                                 {3000, RGB(251, 251, 251)},
                                 {3001, RGB(240, 240, 240)},
                                 {3043, Hls(L, 0, 0.98, 0)},
                                 {3044, Hls(L, 0, -0.2, -0.1)},
                                 {3039, RGB(251, 251, 251)},
                                 {3018, Hls(RGB(252, 252, 252), 0, -0.1, 0)},
                                 {3020, Hls(RGB(241, 241, 241), 0, -0.1, 0)},
                                 {2008, Hls(L, 0, -0.5, 0)},
                                 {4000, Hls(L, 0, 0.8, 0)},
                                 {4001, Hls(L, 0, 0.4, 0)},
                                 {4002, Hls(L, 0, -0.15, 0)},
                             });

    StudioProbe<CExtPaintManagerStudio2005> other({0});
    other.Build();
    const COLORREF O = kOtherLight;
    const COLORREF T = Hls(O, 0, -0.2, -0.1), U = Hls(O, 0, -0.4, -0.1);
    ExpectStudioColors(other, {
                                  {1000, O},
                                  {3039, Hls(O, 0, 0.75, 0.15)},
                                  {3041, Hls(O, 0, -0.22, -0.25)},
                                  {3016, Hls(T, 0, 0.55, 0)},
                                  {3017, T},
                                  {3019, Hls(U, 0, 0.55, 0)},
                                  {3020, U},
                                  {3004, Hls(O, 0, 0.6, 0)},
                                  {4000, Hls(O, 0, 0.8, 0)},
                              });
}

TEST(StudioSchemes, Studio2005Kind3KeepsTheOffice2003Scheme)
{
    StudioProbe<CExtPaintManagerStudio2005> studio({3});
    studio.Build();
    StudioProbe<CExtPaintManagerOffice2003> office({3});
    office.Build();
    for (int nId : {1000, 1001, 1003, 2001, 2003, 3000, 3005, 3015, 3042, 2008, 3021})
    {
        SCOPED_TRACE(nId);
        EXPECT_EQ(office.GetColor(nId), studio.GetColor(nId));
    }
    EXPECT_EQ(3042, studio.m_nClrIdToolBarEdge);
    ExpectStudioColors(studio, {{4000, RGB(240, 240, 245)}, {4001, RGB(211, 212, 221)}, {4002, RGB(166, 165, 191)}});
    EXPECT_NE(office.GetColor(1021), studio.GetColor(1021));
}

TEST(StudioSchemes, Studio2005ClassicAndPaletteDisplays)
{
    StudioProbe<CExtPaintManagerStudio2005> classic({1, false});
    classic.Build();
    ExpectStudioColors(classic, {
                                    {4000, ::GetSysColor(COLOR_INACTIVECAPTION)},
                                    {4001, ::GetSysColor(COLOR_ACTIVECAPTION)},
                                    {4002, ::GetSysColor(COLOR_ACTIVECAPTION)},
                                    {1023, ::GetSysColor(COLOR_WINDOWTEXT)},
                                });

    StudioProbe<CExtPaintManagerStudio2005> palette({1, true, false, 8});
    palette.Build();
    EXPECT_FALSE(palette.IsMapped(4000));
    EXPECT_FALSE(palette.IsMapped(3015));
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), palette.GetColor(3014));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), palette.GetColor(1021)); // the base mapping
}

// ---- Studio 2008 ---------------------------------------------------------

TEST(StudioSchemes, Studio2008BarColoursByKind)
{
    struct Row
    {
        int nKind;
        COLORREF A, B, C, D, E;
    };
    const Row rows[] = {
        {1, RGB(241, 241, 241), RGB(241, 241, 241), RGB(241, 241, 241), RGB(197, 194, 184), RGB(255, 255, 255)},
        {2, RGB(247, 246, 239), RGB(242, 240, 229), RGB(233, 230, 214), RGB(197, 194, 184), RGB(255, 255, 255)},
        {3, RGB(232, 233, 242), RGB(216, 216, 227), RGB(193, 193, 211), RGB(110, 109, 143), RGB(255, 255, 255)},
        {4, RGB(247, 246, 248), RGB(241, 240, 242), RGB(241, 240, 242), RGB(193, 193, 196), RGB(255, 255, 255)},
        {6, RGB(243, 245, 248), RGB(233, 236, 250), RGB(213, 217, 231), RGB(170, 171, 190), RGB(252, 252, 252)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nKind);
        StudioProbe<CExtPaintManagerStudio2008> pm({row.nKind});
        pm.Build();
        ExpectStudioColors(pm, {
                                   {3015, row.A},
                                   {3018, Hls(row.A, 0, -0.1, 0)},
                                   {3016, row.B},
                                   {3019, Hls(row.B, 0, -0.1, 0)},
                                   {3017, row.C},
                                   {3020, Hls(row.C, 0, -0.1, 0)},
                                   {5000, row.D},
                                   {5001, row.E},
                               });
    }
    StudioProbe<CExtPaintManagerStudio2008> grey({5});
    grey.Build();
    ExpectStudioColors(grey, {{3004, RGB(195, 202, 218)},
                              {3005, RGB(233, 236, 250)},
                              {3000, RGB(244, 247, 252)},
                              {3042, RGB(181, 190, 206)}});

    StudioProbe<CExtPaintManagerStudio2008> other({0});
    other.Build();
    EXPECT_EQ(other.GetColor(COLOR_3DSHADOW), other.GetColor(5000));
    EXPECT_EQ(other.GetColor(COLOR_WINDOW), other.GetColor(5001));

    StudioProbe<CExtPaintManagerStudio2008> palette({1, true, false, 8});
    palette.Build();
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), palette.GetColor(5000));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), palette.GetColor(5001));
    // The scheme stops there: the selected menu text stays Studio 2005's.
    StudioProbe<CExtPaintManagerStudio2005> palette2005({1, true, false, 8});
    palette2005.Build();
    EXPECT_EQ(palette2005.GetColor(1019), palette.GetColor(1019));
    EXPECT_NE(::GetSysColor(COLOR_WINDOWTEXT), palette.GetColor(1019));
}

// The holder's newer-system flag pinned for one test.
class OsVistaPlusPin
{
public:
    explicit OsVistaPlusPin(bool bVistaPlus) : m_bSaved(g_PaintManager.m_bOsVistaPlus)
    {
        g_PaintManager.m_bOsVistaPlus = bVistaPlus;
    }
    ~OsVistaPlusPin() { g_PaintManager.m_bOsVistaPlus = m_bSaved; }

private:
    bool m_bSaved;
};

TEST(StudioSchemes, Studio2008SelectedMenuTextAndClassicSelection)
{
    CExtBitmap bmpClassic;
    ASSERT_TRUE(bmpClassic.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_STUDIO2008_SELECTION_CLASSIC), RT_BITMAP, nullptr,
                                              true, false));
    BYTE nCornerAlpha = 255, nCentreAlpha = 0;
    bmpClassic.GetPixelColor(0, 0, &nCornerAlpha);
    bmpClassic.GetPixelColor(3, 10, &nCentreAlpha);
    ASSERT_EQ(0, nCornerAlpha);
    ASSERT_EQ(255, nCentreAlpha);

    {
        // An older system with the classic look: highlight text, and the
        // classic selection in the highlight colour with its alpha kept.
        OsVistaPlusPin pin(false);
        StudioProbe<CExtPaintManagerStudio2008> pm({0, false});
        pm.Build();
        EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHTTEXT), pm.GetColor(1019));
        const CExtBitmap& bmp = pm.m_arrBmpStudio2008Glyph[5];
        ASSERT_EQ(CSize(7, 22), bmp.GetSize());
        for (const CPoint& pt : {CPoint(0, 0), CPoint(3, 10), CPoint(1, 1), CPoint(6, 21)})
        {
            BYTE nAlpha = 0, nSourceAlpha = 0;
            EXPECT_EQ(pm.GetColor(COLOR_HIGHLIGHT), bmp.GetPixelColor(pt.x, pt.y, &nAlpha));
            bmpClassic.GetPixelColor(pt.x, pt.y, &nSourceAlpha);
            EXPECT_EQ(nSourceAlpha, nAlpha);
        }
        // A second set-up loads the image again: the same pixels.
        pm.SetupThemeColors();
        BYTE nAlpha = 255;
        EXPECT_EQ(pm.GetColor(COLOR_HIGHLIGHT), bmp.GetPixelColor(3, 10, &nAlpha));
        EXPECT_EQ(255, nAlpha);
    }
    {
        OsVistaPlusPin pin(false);
        StudioProbe<CExtPaintManagerStudio2008> themed({1});
        themed.Build();
        EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), themed.GetColor(1019));
        EXPECT_EQ(bmpClassic.GetPixelColor(3, 10), themed.m_arrBmpStudio2008Glyph[5].GetPixelColor(3, 10));
    }
    {
        OsVistaPlusPin pin(true);
        StudioProbe<CExtPaintManagerStudio2008> vista({0, false});
        vista.Build();
        EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), vista.GetColor(1019));
    }
}

TEST(StudioSchemes, Studio2008LoadsItsSelectionsInTheirOrder)
{
    CExtPaintManagerStudio2008 pm;
    // Entry 2 holds the silver image (kinds 3, 5, 6), entry 3 the royale one.
    const UINT ids[5] = {IDB_EXT_STUDIO2008_SELECTION_BLUE, IDB_EXT_STUDIO2008_SELECTION_OLIVE,
                         IDB_EXT_STUDIO2008_SELECTION_SILVER, IDB_EXT_STUDIO2008_SELECTION_ROYALE,
                         IDB_EXT_STUDIO2008_SELECTION_AERO};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const CExtBitmap& bmp = pm.m_arrBmpStudio2008Glyph[i];
        ASSERT_EQ(CSize(7, 22), bmp.GetSize());
        EXPECT_EQ(32, bmp.GetBitsPerPixel());
        CExtBitmap source;
        ASSERT_TRUE(source.LoadBitmapResource(MAKEINTRESOURCE(ids[i]), RT_BITMAP, nullptr, true, false));
        EXPECT_EQ(source.GetPixelColor(3, 10), bmp.GetPixelColor(3, 10));
        // The magenta corners are transparent.
        BYTE nAlpha = 255;
        EXPECT_EQ(RGB(255, 0, 255), source.GetPixelColor(0, 0));
        bmp.GetPixelColor(0, 0, &nAlpha);
        EXPECT_EQ(0, nAlpha);
        bmp.GetPixelColor(3, 10, &nAlpha);
        EXPECT_EQ(255, nAlpha);
    }
    EXPECT_TRUE(pm.m_arrBmpStudio2008Glyph[5].IsEmpty());
}

// ---- Studio 2010 ---------------------------------------------------------

TEST(StudioSchemes, Studio2010TableEntriesAndIds)
{
    const COLORREF kBlend = BlendColors(RGB(233, 236, 238), RGB(155, 167, 183), 128);
    const std::initializer_list<ExpectedColor> expected = {
        {COLOR_BTNHIGHLIGHT, RGB(233, 236, 238)},
        {COLOR_BTNFACE, RGB(216, 222, 230)},
        {COLOR_BTNSHADOW, RGB(155, 167, 183)},
        {COLOR_3DDKSHADOW, RGB(73, 91, 102)},
        {COLOR_BTNTEXT, RGB(27, 41, 62)},
        {COLOR_MENUTEXT, RGB(27, 41, 62)},
        {COLOR_GRAYTEXT, RGB(144, 144, 144)},
        {1003, RGB(233, 236, 238)},
        {1000, RGB(216, 222, 230)},
        {2001, RGB(216, 222, 230)},
        {2000, RGB(155, 167, 183)},
        {2006, RGB(73, 91, 102)},
        {1019, RGB(27, 41, 62)},
        {1015, RGB(27, 41, 62)},
        {1017, RGB(144, 144, 144)},
        {3043, RGB(233, 236, 238)},
        {3017, RGB(233, 236, 238)},
        {3018, kBlend},
        {2008, kBlend},
        {2003, RGB(255, 236, 181)},
        {2005, RGB(229, 195, 101)},
        {2002, RGB(133, 145, 162)},
        {3023, RGB(255, 251, 240)},
        {3024, RGB(255, 245, 211)},
        {3026, RGB(229, 195, 101)},
        {3003, RGB(96, 114, 140)},
        {3002, RGB(188, 199, 216)},
        {3032, RGB(169, 193, 222)},
        {3035, RGB(223, 226, 229)},
        {3036, RGB(225, 227, 230)},
        {3028, RGB(246, 247, 248)},
        {3029, RGB(218, 223, 231)},
        {3027, RGB(162, 166, 171)},
        {1031, RGB(101, 109, 117)},
    };
    const StudioConditions conditions[] = {{1}, {0, false}, {1, true, true}, {1, true, false, 8}};
    for (const StudioConditions& condition : conditions)
    {
        SCOPED_TRACE(testing::Message() << "kind " << condition.nKind << " high contrast " << condition.bHighContrast
                                        << " bpp " << condition.nBitsPerPixel);
        StudioProbe<CExtPaintManagerStudio2010> pm(condition);
        pm.Build();
        ExpectStudioColors(pm, expected);
        // The brushes stay the system's.
        EXPECT_EQ(::GetSysColorBrush(COLOR_BTNFACE), pm.GetBrush(COLOR_BTNFACE));
        // Ids Studio 2010 does not map keep their Studio 2005 value (the
        // themed scheme maps 3039).
        StudioProbe<CExtPaintManagerStudio2005> studio2005(condition);
        studio2005.Build();
        if (condition.bThemed && !condition.bHighContrast && condition.nBitsPerPixel > 8)
        {
            EXPECT_EQ(studio2005.GetColor(3039), pm.GetColor(3039));
        }
    }
}

TEST(StudioSchemes, Studio2010SecondSetupKeepsTheTableSize)
{
    StudioProbe<CExtPaintManagerStudio2010> pm({1});
    pm.Build();
    const INT_PTR nSize = pm.m_colors.GetSize();
    const COLORREF clrBar = pm.GetColor(3018);
    pm.Build();
    EXPECT_EQ(nSize, pm.m_colors.GetSize());
    EXPECT_EQ(clrBar, pm.GetColor(3018));
}

} // namespace
