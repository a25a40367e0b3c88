// The colour table of the themes: the system entries, the base class's id
// map and its fallbacks, the table's size across system colour changes,
// queries before any installation, and the twelve half-tone brushes as solid
// mixes and as 8-bit dither patterns.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/paint_manager.h"

#include <functional>
#include <memory>

namespace color_table_test {

namespace {

constexpr COLORREF kThemeColor = RGB(1, 2, 3);

// A theme that appends a colour of its own on every rebuild, as the real
// themes do, and maps an id to it.
class CAppendingTheme : public CExtPaintManager
{
public:
    void SetupThemeColors() override
    {
        CExtPaintManager::SetupThemeColors();
        m_mapColorIds.SetAt(2000, InstallColor(kThemeColor));
        m_mapColorIds.SetAt(2001, InstallColor(RGB(4, 5, 6)));
    }
};

// A theme object built as the holder builds an installed one.
std::unique_ptr<CExtPaintManager> MakeInstalled(CExtPaintManager* pPM)
{
    std::unique_ptr<CExtPaintManager> p(pPM);
    p->RefreshFontsAndSysColors();
    p->SetupThemeColors();
    p->SetupHelperBrushes();
    return p;
}

TEST(ColorTable, KeepsItsSizeAcrossSystemColorChanges)
{
    ASSERT_TRUE(g_PaintManager.SetPaintManager(new CAppendingTheme));
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    const INT_PTR nSize = pPM->m_colors.GetSize();
    EXPECT_EQ(52, nSize);
    for (int i = 0; i < 100; ++i)
    {
        // What a toolkit window passes on for WM_SYSCOLORCHANGE.
        g_PaintManager.OnSysColorChange(nullptr);
        ASSERT_EQ(nSize, pPM->m_colors.GetSize()) << "after change " << i + 1;
    }
    EXPECT_EQ(50, pPM->m_brushes.GetSize());
    EXPECT_EQ(kThemeColor, pPM->GetColor(2000));
    EXPECT_EQ(RGB(4, 5, 6), pPM->GetColor(2001));
    // Past the table: entry 15, never a colour a former rebuild appended.
    EXPECT_EQ(pPM->GetColor(COLOR_3DFACE), pPM->GetColor(999));
    EXPECT_EQ(pPM->GetColor(COLOR_3DFACE), pPM->GetColor(52));
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST(ColorTable, AnswersIdsAndIndexesPerTheBaseMap)
{
    auto pPM = MakeInstalled(new CExtPaintManager);
    struct Row
    {
        int nColor;
        int nSysColor;
    };
    const Row rows[] = {
        {1000, COLOR_3DFACE},
        {1002, COLOR_3DFACE},
        {1003, COLOR_3DLIGHT},
        {1006, COLOR_3DHILIGHT},
        {1009, COLOR_3DSHADOW},
        {1012, COLOR_3DDKSHADOW},
        {1014, COLOR_3DDKSHADOW},
        {1015, COLOR_WINDOWTEXT},
        {1016, COLOR_WINDOWTEXT},
        {1017, COLOR_GRAYTEXT},
        {1018, COLOR_WINDOWTEXT},
        {1019, COLOR_HIGHLIGHTTEXT},
        {1020, COLOR_GRAYTEXT},
        {1021, COLOR_WINDOW},
        {1024, COLOR_WINDOWTEXT},
        {1026, COLOR_HIGHLIGHTTEXT},
        {1027, COLOR_3DFACE},
        {1028, COLOR_HIGHLIGHT},
        {1030, COLOR_HIGHLIGHT},
        {1031, COLOR_WINDOW},
        {1032, COLOR_3DSHADOW},
        {1033, COLOR_3DSHADOW},
        // Unmapped ids and indexes outside the table answer entry 15.
        {1034, COLOR_3DFACE},
        {2005, COLOR_3DFACE},
        {3044, COLOR_3DFACE},
        {-3, COLOR_3DFACE},
        {50, COLOR_3DFACE},
        {999, COLOR_3DFACE},
        {COLOR_HIGHLIGHT, COLOR_HIGHLIGHT},
    };
    for (const Row& row : rows)
        EXPECT_EQ(::GetSysColor(row.nSysColor), pPM->GetColor(row.nColor)) << row.nColor;
    EXPECT_EQ(pPM->GetColor(1009), pPM->QueryColor(1009, nullptr, 0));

    // Indexes below 1000 never go through the map; a mapped id whose entry
    // lies outside the table answers entry 15.
    pPM->m_mapColorIds.SetAt(COLOR_HIGHLIGHT, COLOR_WINDOW);
    pPM->m_mapColorIds.SetAt(2010, 400);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), pPM->GetColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pPM->GetColor(2010));

    // The brush table: the system's own brushes; outside it, entry 15's.
    EXPECT_EQ(::GetSysColorBrush(COLOR_WINDOW), pPM->GetBrush(COLOR_WINDOW));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pPM->GetBrush(50));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pPM->GetBrush(-1));
}

TEST(ColorTable, AnswersSystemColorsBeforeAnyInstallation)
{
    CExtPaintManager pm;
    EXPECT_EQ(0, pm.m_colors.GetSize());
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), pm.GetColor(COLOR_WINDOW));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.GetColor(1015));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.GetColor(-1));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.GetColor(60));
    EXPECT_EQ(::GetSysColorBrush(COLOR_WINDOW), pm.GetBrush(COLOR_WINDOW));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pm.GetBrush(70));
}

TEST(ColorTable, InstallColorOverwritesInsideAndAppendsOutside)
{
    auto pPM = MakeInstalled(new CExtPaintManager);
    EXPECT_EQ(50, pPM->m_colors.GetSize());
    EXPECT_EQ(COLOR_WINDOW, pPM->InstallColor(RGB(9, 8, 7), COLOR_WINDOW));
    EXPECT_EQ(RGB(9, 8, 7), pPM->GetColor(COLOR_WINDOW));
    EXPECT_EQ(RGB(9, 8, 7), pPM->GetColor(1021)); // mapped onto entry 5
    EXPECT_EQ(50, pPM->InstallColor(RGB(1, 1, 1)));
    EXPECT_EQ(51, pPM->InstallColor(RGB(2, 2, 2), 77));
    EXPECT_EQ(RGB(2, 2, 2), pPM->GetColor(51));
    // The system reload restores the system entries and keeps the theme's.
    pPM->RefreshFontsAndSysColors();
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), pPM->GetColor(COLOR_WINDOW));
    EXPECT_EQ(RGB(1, 1, 1), pPM->GetColor(50));
    // The rebuild cuts them away.
    pPM->SetupThemeColors();
    EXPECT_EQ(50, pPM->m_colors.GetSize());
}

bool g_bAppThemed = false;

BOOL WINAPI FakeIsAppThemed()
{
    return g_bAppThemed;
}

// An Office 2003 theme with or without a themed light accent colour.
class CAccentTheme : public CExtPaintManagerOffice2003
{
public:
    explicit CAccentTheme(bool bThemed) : m_bThemed(bThemed) {}
    bool IsStyleThemed() override { return m_bThemed; }
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override
    {
        if (pclrLight != nullptr)
            *pclrLight = RGB(191, 219, 255);
        if (pclrAccent != nullptr)
            *pclrAccent = RGB(255, 200, 91);
        return true;
    }
    bool m_bThemed;
};

TEST(ColorTable, MenuBackgroundAndPopupShadowColors)
{
    const COLORREF clrFace = RGB(10, 20, 30), clrMenu = RGB(40, 50, 60);
    struct Row
    {
        CExtPaintManager* pTheme;
        bool bAppThemed;
        COLORREF clrMenuBackground;
    };
    const Row rows[] = {
        {new CExtPaintManager, false, clrFace},
        {new CExtPaintManagerXP, false, clrMenu},
        {new CExtPaintManagerOffice2007_R2_LunaBlue, false, clrMenu},
        {new CExtPaintManagerNativeXP, false, clrFace},
        {new CExtPaintManagerNativeXP, true, ::GetSysColor(COLOR_MENU)},
    };
    const CExtUxTheme::EntryPoints saved = g_PaintManager.m_UxTheme.m_entryPoints;
    g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = FakeIsAppThemed;
    for (const Row& row : rows)
    {
        auto pPM = MakeInstalled(row.pTheme);
        pPM->m_mapColorIds.SetAt(1000, pPM->InstallColor(clrFace));
        pPM->m_mapColorIds.SetAt(2001, pPM->InstallColor(clrMenu));
        g_bAppThemed = row.bAppThemed;
        EXPECT_EQ(row.clrMenuBackground, pPM->GetMenuBackgroundColor()) << pPM->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(COLORREF(-1), pPM->GetShadowColor()) << pPM->GetRuntimeClass()->m_lpszClassName;
    }
    g_PaintManager.m_UxTheme.m_entryPoints = saved;

    // Office 2003: the light accent colour darkened and saturated, when the
    // visual style gives one (and the system is not in high contrast).
    CAccentTheme themed(true), unthemed(false);
    if (!themed.IsHighContrast())
    {
        EXPECT_EQ(AdjustColorHLS(RGB(191, 219, 255), 0.0, -0.6, 0.5), themed.GetShadowColor());
    }
    EXPECT_EQ(COLORREF(-1), unthemed.GetShadowColor());
}

// ---- half-tone brushes ------------------------------------------------------

// The colours of one 16 x 16 area filled with a brush, read back.
std::vector<COLORREF> FillWithBrush(HBRUSH hBrush)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = -16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    const RECT rc = {0, 0, 16, 16};
    ::FillRect(hDC, &rc, hBrush);
    ::GdiFlush();
    std::vector<COLORREF> colors;
    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    for (int i = 0; i < 16 * 16; ++i)
        colors.push_back(RGB((pPixels[i] >> 16) & 0xFF, (pPixels[i] >> 8) & 0xFF, pPixels[i] & 0xFF));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return colors;
}

// An installed base theme whose table colours 15, 16, 20 and 21 are known.
std::unique_ptr<CExtPaintManager> MakeThemeWithFaceColors(COLORREF clrFace, COLORREF clrShadow, COLORREF clrHilight,
                                                          COLORREF clrDkShadow)
{
    auto pPM = MakeInstalled(new CExtPaintManager);
    pPM->InstallColor(clrFace, COLOR_3DFACE);
    pPM->InstallColor(clrShadow, COLOR_3DSHADOW);
    pPM->InstallColor(clrHilight, COLOR_3DHILIGHT);
    pPM->InstallColor(clrDkShadow, COLOR_3DDKSHADOW);
    return pPM;
}

TEST(HalftoneBrushes, AreSolidMixesAboveEightBitsPerPixel)
{
    struct Row
    {
        COLORREF clrFace, clrShadow, clrHilight, clrDkShadow;
        COLORREF clrLight, clrDark, clrLighter, clrDarker, clrLightest, clrDarkest;
    };
    const Row rows[] = {
        // Halves truncate, the other fractions round (MulDiv).
        {RGB(100, 150, 200), RGB(50, 60, 70), RGB(255, 255, 255), RGB(0, 0, 0), RGB(177, 202, 227), RGB(75, 105, 135),
         RGB(193, 213, 233), RGB(70, 96, 122), RGB(224, 234, 244), RGB(60, 78, 96)},
        // Towards darker colours: truncation towards zero, rounding away.
        {RGB(11, 11, 11), RGB(101, 101, 101), RGB(0, 0, 0), RGB(0, 0, 0), RGB(6, 6, 6), RGB(56, 56, 56), RGB(4, 4, 4),
         RGB(65, 65, 65), RGB(2, 2, 2), RGB(83, 83, 83)},
    };
    for (const Row& row : rows)
    {
        auto pPM = MakeThemeWithFaceColors(row.clrFace, row.clrShadow, row.clrHilight, row.clrDkShadow);
        pPM->CreateHelperBrushes(24);
        const std::pair<CBrush*, COLORREF> expected[] = {
            {&pPM->m_brushLight, row.clrLight},       {&pPM->m_brushDark, row.clrDark},
            {&pPM->m_brushLighter, row.clrLighter},   {&pPM->m_brushDarker, row.clrDarker},
            {&pPM->m_brushLightest, row.clrLightest}, {&pPM->m_brushDarkest, row.clrDarkest},
        };
        for (const auto& [pBrush, clr] : expected)
        {
            LOGBRUSH lb = {};
            ASSERT_NE(0, pBrush->GetLogBrush(&lb));
            EXPECT_EQ(UINT(BS_SOLID), lb.lbStyle);
            EXPECT_EQ(clr, lb.lbColor) << std::hex << row.clrFace << " brush " << (pBrush - &pPM->m_brushLight);
        }
        // The system half follows the system, not the table.
        const COLORREF a = ::GetSysColor(COLOR_BTNFACE), b = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        LOGBRUSH lb = {};
        ASSERT_NE(0, pPM->m_brushLightSys.GetLogBrush(&lb));
        EXPECT_EQ(RGB(GetRValue(a) + (GetRValue(b) - GetRValue(a)) / 2,
                      GetGValue(a) + (GetGValue(b) - GetGValue(a)) / 2,
                      GetBValue(a) + (GetBValue(b) - GetBValue(a)) / 2),
                  lb.lbColor);
    }
}

TEST(HalftoneBrushes, AreDitherPatternsAtEightBitsPerPixel)
{
    const COLORREF F = RGB(100, 150, 200), S = RGB(50, 60, 70), H = RGB(255, 255, 255), D = RGB(0, 0, 0);
    auto pPM = MakeThemeWithFaceColors(F, S, H, D);
    pPM->CreateHelperBrushes(8);
    using Rule = std::function<COLORREF(int x, int y)>;
    const auto checker = [](COLORREF a, COLORREF b) { return Rule([=](int x, int y) { return (x + y) % 2 ? b : a; }); };
    const struct
    {
        CBrush* pBrush;
        Rule rule;
    } rows[] = {
        {&pPM->m_brushLight, checker(F, H)},
        {&pPM->m_brushDark, checker(S, F)},
        {&pPM->m_brushLighter, [&](int x, int y) { return x % 2 == 0 && y % 2 == 0 ? F : H; }},
        {&pPM->m_brushDarker, [&](int, int) { return S; }},
        {&pPM->m_brushLightest, [&](int x, int y) { return (x & 2) == 0 && (y & 2) == 0 ? checker(F, H)(x, y) : H; }},
        {&pPM->m_brushDarkest, checker(D, S)},
    };
    for (const auto& row : rows)
    {
        LOGBRUSH lb = {};
        ASSERT_NE(0, row.pBrush->GetLogBrush(&lb));
        EXPECT_EQ(UINT(BS_PATTERN), lb.lbStyle);
        const std::vector<COLORREF> colors = FillWithBrush(*row.pBrush);
        int nWrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                nWrong += colors[y * 16 + x] != row.rule(x, y);
        EXPECT_EQ(0, nWrong) << "brush " << (row.pBrush - &pPM->m_brushLight);
    }
    // The system brushes are patterns as well.
    LOGBRUSH lb = {};
    ASSERT_NE(0, pPM->m_brushDarkestSys.GetLogBrush(&lb));
    EXPECT_EQ(UINT(BS_PATTERN), lb.lbStyle);
    // Back to solid brushes on the next rebuild at a higher depth.
    pPM->CreateHelperBrushes(32);
    ASSERT_NE(0, pPM->m_brushLight.GetLogBrush(&lb));
    EXPECT_EQ(UINT(BS_SOLID), lb.lbStyle);
}

} // namespace

} // namespace color_table_test
