// The disabled images of command icons, per theme line: the base class and
// the native theme make a faded grey copy, the XP look a flat silhouette in
// the menu colour's hue, the Office 2003 line (Office 2003, Studio, Office
// 2007 and 2010) a grey tinted by the theme's tint colour and faded by its
// alpha change.
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

namespace {

// The icon's disabled image made a 32-bit copy of its normal image, ready
// for the theme's effects; nullptr when there is nothing to build (no icon,
// an empty one, or one whose disabled image is its own).
CExtBitmap* StartDisabledImage(CExtCmdIcon* pIcon)
{
    if (pIcon == nullptr || pIcon->IsEmpty() || (pIcon->m_dwFlags & CExtCmdIcon::ICON_OWN_DISABLED) != 0)
        return nullptr;
    CExtBitmap& bmp = pIcon->m_bmpDisabled;
    bmp.Empty();
    if (!bmp.AssignFrom(pIcon->m_bmpNormal) || !bmp.ConvertTo32Bpp())
        bmp.Empty();
    return &bmp;
}

// The colour through hue, lightness and saturation and back.
COLORREF RoundTripHLS(COLORREF clr)
{
    double dHue = 0.0, dSaturation = 0.0, dLightness = 0.0;
    RGBtoHLS(clr, &dHue, &dSaturation, &dLightness);
    return HLStoRGB(dHue, dLightness, dSaturation);
}

} // namespace

bool CExtPaintManager::GenerateDisabledIcon(CExtCmdIcon* pIcon)
{
    if (pIcon == nullptr || pIcon->IsEmpty() || (pIcon->m_dwFlags & CExtCmdIcon::ICON_OWN_DISABLED) != 0)
        return false;
    pIcon->m_bmpDisabled.Empty();
    if (pIcon->m_bmpDisabled.AssignFrom(pIcon->m_bmpNormal) && pIcon->m_bmpDisabled.ConvertTo32Bpp())
    {
        pIcon->m_bmpDisabled.MakeGrayscale();
        pIcon->m_bmpDisabled.AdjustAlpha(-0.75);
    }
    return true;
}

COLORREF CExtPaintManager::GetDisabledIconTintColor()
{
    return COLORREF(-1);
}

double CExtPaintManager::GetDisabledIconAlphaDelta()
{
    return 0.0;
}

bool CExtPaintManagerXP::GenerateDisabledIcon(CExtCmdIcon* pIcon)
{
    CExtBitmap* pBmp = StartDisabledImage(pIcon);
    if (pBmp == nullptr)
        return false;
    if (pBmp->IsEmpty())
        return true;
    const COLORREF clrTint = RoundTripHLS(GetColor(2001));
    pBmp->ReplaceColorRange(RGB(255, 255, 255), RGB(32, 32, 32), 0);
    pBmp->AdjustHLS(COLORREF(-1), RGB(0, 0, 0), 0.0, -1.0, -1.0);
    pBmp->MakeGrayscale(clrTint);
    pBmp->AdjustHLS(COLORREF(-1), RGB(0, 0, 0), 0.0, 0.5, 0.0);
    pBmp->AdjustAlpha(-0.5);
    return true;
}

bool CExtPaintManagerOffice2003::GenerateDisabledIcon(CExtCmdIcon* pIcon)
{
    CExtBitmap* pBmp = StartDisabledImage(pIcon);
    if (pBmp == nullptr)
        return false;
    if (pBmp->IsEmpty())
        return true;
    const COLORREF clrTint = GetDisabledIconTintColor();
    if (clrTint == COLORREF(-1))
    {
        pBmp->MakeGrayscale(GetColor(COLOR_3DFACE));
        pBmp->AdjustAlpha(-0.7);
        return true;
    }
    double dHue = 0.0, dSaturation = 0.0, dLightness = 0.0;
    RGBtoHLS(clrTint, &dHue, &dSaturation, &dLightness);
    pBmp->MakeGrayscale(CExtPaintManager::HLStoRGB(dHue, dLightness, 0.3));
    pBmp->AdjustAlpha(GetDisabledIconAlphaDelta());
    return true;
}

COLORREF CExtPaintManagerOffice2003::GetDisabledIconTintColor()
{
    if (IsHighContrast())
        return COLORREF(-1);
    return GetColor(COLOR_3DFACE);
}

double CExtPaintManagerOffice2003::GetDisabledIconAlphaDelta()
{
    if (IsHighContrast())
        return 0.0;
    return -0.5;
}

COLORREF CExtPaintManagerOffice2003NoThemes::GetDisabledIconTintColor()
{
    return GetColor(COLOR_3DFACE);
}

double CExtPaintManagerOffice2003NoThemes::GetDisabledIconAlphaDelta()
{
    return -0.7;
}

COLORREF CExtPaintManagerStudio2005::GetDisabledIconTintColor()
{
    if (IsHighContrast())
        return COLORREF(-1);
    const int nKind = GetVisualStyleKind();
    if (nKind == 0)
        return CExtPaintManagerOffice2003::GetDisabledIconTintColor();
    return nKind == 2 ? RGB(164, 164, 144) : RGB(0, 0, 128);
}

double CExtPaintManagerStudio2005::GetDisabledIconAlphaDelta()
{
    if (IsHighContrast())
        return 0.0;
    return GetVisualStyleKind() != 0 ? -0.7 : -0.5;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetDisabledIconTintColor()
{
    if (IsHighContrast())
        return COLORREF(-1);
    return m_clrDisabledIconTint;
}

double CExtPaintManagerOffice2007_Impl::GetDisabledIconAlphaDelta()
{
    if (IsHighContrast())
        return 0.0;
    return m_lfDisabledIconAlphaDelta;
}
