// The disabled images the themes make of command icons: the faded grey copy
// of the base and native themes, the XP silhouette, the tinted grey of the
// Office 2003 line with each theme's tint and alpha, and the icons whose
// disabled image is their own.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/paint_manager.h"

#include <functional>
#include <memory>
#include <string>

namespace disabled_icon_test {

namespace {

// What the probes inject: high contrast, the visual-style kind and the face
// and menu colours.
struct ProbeSettings
{
    bool m_bHighContrast = false;
    int m_nKind = 0;
    COLORREF m_clrFace = RGB(212, 208, 200);
    COLORREF m_clrMenu = RGB(250, 240, 200);
};

template <class TTheme>
class CProbe : public TTheme, public ProbeSettings
{
public:
    bool IsHighContrast() override { return this->m_bHighContrast; }
    int GetVisualStyleKind() override { return this->m_nKind; }
    COLORREF GetColor(int nColor, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        if (nColor == COLOR_3DFACE)
            return this->m_clrFace;
        if (nColor == 2001)
            return this->m_clrMenu;
        return TTheme::GetColor(nColor, pHelperSrc, lParam);
    }
};

constexpr COLORREF kIconColor = RGB(200, 40, 10);
constexpr BYTE kIconAlpha = 200;
// (30 * 200 + 59 * 40 + 11 * 10) / 100
constexpr int kIconGrey = 84;

struct Hls
{
    double h, l, s;
};

Hls HlsOf(COLORREF clr)
{
    Hls hls = {};
    RGBtoHLS(clr, &hls.h, &hls.s, &hls.l);
    return hls;
}

// A 4 x 4 icon of one colour at alpha 200, with a white pixel at (0, 0).
void MakeIcon(CExtCmdIcon& icon)
{
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(kIconColor, CSize(4, 4), kIconAlpha));
    ASSERT_TRUE(icon.m_bmpNormal.SetPixelColor(0, 0, RGB(255, 255, 255), kIconAlpha));
}

// The disabled pixel at (2, 2) with its alpha.
COLORREF DisabledPixel(CExtPaintManager& pm, BYTE* pAlpha, int x = 2, int y = 2)
{
    CExtCmdIcon icon;
    MakeIcon(icon);
    EXPECT_TRUE(pm.GenerateDisabledIcon(&icon));
    EXPECT_EQ(32, icon.m_bmpDisabled.GetBitsPerPixel());
    return icon.m_bmpDisabled.GetPixelColor(x, y, pAlpha);
}

// A grey tinted with the hue and saturation of a colour: the pixel has the
// tint's hue and saturation at the icon's grey.
void ExpectTintedGrey(COLORREF clrPixel, COLORREF clrTint, const std::string& strWhat)
{
    const Hls pixel = HlsOf(clrPixel), tint = HlsOf(clrTint);
    EXPECT_NEAR(kIconGrey / 255.0, pixel.l, 0.01) << strWhat;
    EXPECT_NEAR(tint.s, pixel.s, 0.03) << strWhat;
    if (tint.s > 0.05)
    {
        EXPECT_NEAR(tint.h, pixel.h, 0.02) << strWhat;
    }
}

TEST(DisabledIcons, BaseAndNativeThemesMakeAFadedGreyCopy)
{
    CExtPaintManager base;
    CExtPaintManagerNativeXP native;
    for (CExtPaintManager* pPM : {&base, static_cast<CExtPaintManager*>(&native)})
    {
        BYTE nAlpha = 0;
        const COLORREF clr = DisabledPixel(*pPM, &nAlpha);
        EXPECT_EQ(RGB(kIconGrey, kIconGrey, kIconGrey), clr);
        EXPECT_EQ(50, nAlpha) << "alpha scaled by 1 - 0.75";
        EXPECT_EQ(COLORREF(-1), pPM->GetDisabledIconTintColor());
        EXPECT_EQ(0.0, pPM->GetDisabledIconAlphaDelta());
    }
}

TEST(DisabledIcons, XpMakesAFlatHalfOpaqueSilhouette)
{
    CProbe<CExtPaintManagerXP> pm;
    CExtCmdIcon icon;
    MakeIcon(icon);
    ASSERT_TRUE(icon.m_bmpNormal.SetPixelColor(3, 3, RGB(10, 180, 90), kIconAlpha));
    ASSERT_TRUE(pm.GenerateDisabledIcon(&icon));
    BYTE nAlphaWhite = 255, nAlphaA = 0, nAlphaB = 0;
    icon.m_bmpDisabled.GetPixelColor(0, 0, &nAlphaWhite);
    EXPECT_EQ(0, nAlphaWhite) << "pure white vanishes";
    const COLORREF clrA = icon.m_bmpDisabled.GetPixelColor(2, 2, &nAlphaA);
    const COLORREF clrB = icon.m_bmpDisabled.GetPixelColor(3, 3, &nAlphaB);
    EXPECT_EQ(clrA, clrB) << "one flat colour whatever the source colour";
    EXPECT_EQ(100, nAlphaA);
    EXPECT_EQ(100, nAlphaB);
    EXPECT_NEAR(0.5, HlsOf(clrA).l, 0.01) << "lightened half way from black";
    EXPECT_EQ(COLORREF(-1), pm.GetDisabledIconTintColor());
}

// The Office 2003 line: a grey in the tint's hue at saturation 0.3 faded by
// the theme's alpha change, or (no tint) a face-tinted grey at alpha * 0.3.
TEST(DisabledIcons, Office2003LineTintsAndFadesPerTheme)
{
    struct Case
    {
        std::string strTheme;
        std::function<std::unique_ptr<CExtPaintManager>()> make;
        bool bHighContrast;
        int nKind;
        COLORREF clrTint;        // expected GetDisabledIconTintColor
        double dAlphaDelta;      // expected GetDisabledIconAlphaDelta
        COLORREF clrGreyTintHue; // the colour whose hue the grey takes
        BYTE nAlpha;             // expected alpha of the disabled pixel
    };
    const COLORREF clrFace = RGB(212, 208, 200);
    const COLORREF clrLuna = RGB(191, 219, 255);
    auto office2003 = [] { return std::unique_ptr<CExtPaintManager>(new CProbe<CExtPaintManagerOffice2003>); };
    auto noThemes = [] { return std::unique_ptr<CExtPaintManager>(new CProbe<CExtPaintManagerOffice2003NoThemes>); };
    auto studio = [] { return std::unique_ptr<CExtPaintManager>(new CProbe<CExtPaintManagerStudio2008>); };
    auto luna = [clrLuna] {
        auto* pPM = new CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>;
        pPM->m_clrDisabledIconTint = clrLuna;
        return std::unique_ptr<CExtPaintManager>(pPM);
    };
    const Case arrCases[] = {
        {"Office 2003", office2003, false, 1, clrFace, -0.5, clrFace, 100},
        {"Office 2003, high contrast", office2003, true, 1, COLORREF(-1), 0.0, clrFace, 60},
        {"Office 2003 without themes", noThemes, false, 0, clrFace, -0.7, clrFace, 60},
        {"Office 2003 without themes, high contrast", noThemes, true, 0, clrFace, -0.7, clrFace, 60},
        {"Studio, olive visual style", studio, false, 2, RGB(164, 164, 144), -0.7, RGB(164, 164, 144), 60},
        {"Studio, blue visual style", studio, false, 1, RGB(0, 0, 128), -0.7, RGB(0, 0, 128), 60},
        {"Studio, no visual style", studio, false, 0, clrFace, -0.5, clrFace, 100},
        {"Studio, high contrast", studio, true, 1, COLORREF(-1), 0.0, clrFace, 60},
        {"Office 2007 Luna-Blue", luna, false, 0, clrLuna, -0.5, clrLuna, 100},
        {"Office 2007 Luna-Blue, high contrast", luna, true, 0, COLORREF(-1), 0.0, clrFace, 60},
    };
    for (const Case& c : arrCases)
    {
        std::unique_ptr<CExtPaintManager> pPM = c.make();
        ProbeSettings* pSettings = dynamic_cast<ProbeSettings*>(pPM.get());
        ASSERT_NE(nullptr, pSettings);
        pSettings->m_bHighContrast = c.bHighContrast;
        pSettings->m_nKind = c.nKind;
        EXPECT_EQ(c.clrTint, pPM->GetDisabledIconTintColor()) << c.strTheme;
        EXPECT_EQ(c.dAlphaDelta, pPM->GetDisabledIconAlphaDelta()) << c.strTheme;
        BYTE nAlpha = 0;
        const COLORREF clr = DisabledPixel(*pPM, &nAlpha);
        EXPECT_EQ(c.nAlpha, nAlpha) << c.strTheme;
        // With a tint the grey is at saturation 0.3; without, at the face
        // colour's own saturation.
        const Hls tint = HlsOf(c.clrGreyTintHue);
        const COLORREF clrTintUsed =
            c.clrTint == COLORREF(-1) ? c.clrGreyTintHue : CExtPaintManager::HLStoRGB(tint.h, tint.l, 0.3);
        ExpectTintedGrey(clr, clrTintUsed, c.strTheme);
    }
}

TEST(DisabledIcons, AnIconsOwnDisabledImageIsKeptUnderEveryTheme)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office2003;
    CExtPaintManagerStudio2010 studio;
    CExtPaintManagerOffice2007_R2_LunaBlue luna;
    CExtPaintManagerOffice2010_R2_Black black;
    for (CExtPaintManager* pPM :
         std::initializer_list<CExtPaintManager*>{&base, &xp, &office2003, &studio, &luna, &black})
    {
        CExtCmdIcon icon;
        MakeIcon(icon);
        ASSERT_TRUE(icon.m_bmpDisabled.CreateFilled(RGB(1, 2, 3), CSize(2, 2)));
        icon.m_dwFlags |= CExtCmdIcon::ICON_OWN_DISABLED;
        EXPECT_FALSE(pPM->GenerateDisabledIcon(&icon)) << pPM->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(CSize(2, 2), icon.m_bmpDisabled.GetSize());
        EXPECT_EQ(RGB(1, 2, 3), icon.m_bmpDisabled.GetPixelColor(1, 1));
        EXPECT_FALSE(pPM->GenerateDisabledIcon(nullptr));
    }
}

} // namespace

} // namespace disabled_icon_test
