#include "toolkit/theme/themes/paint_manager_office2007.h"

#include "toolkit/theme/core/paint_manager_fonts.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

void SetComboBorderColors(COLORREF* pColors, COLORREF clrNormal, COLORREF clrHot, COLORREF clrPressed,
                          COLORREF clrDisabled)
{
    pColors[0] = clrNormal;
    pColors[1] = clrHot;
    pColors[2] = clrPressed;
    pColors[3] = clrDisabled;
}

} // namespace

CExtPaintManagerOffice2007_Impl::~CExtPaintManagerOffice2007_Impl() = default;

bool CExtPaintManagerOffice2007_Impl::IsStyleThemed()
{
    if (IsHighContrast())
        return CExtPaintManagerXP::IsStyleThemed();
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetShadowColor()
{
    return COLORREF(-1);
}

const CExtAnimationParameters* CExtPaintManagerOffice2007_Impl::GetAnimationParameters(int nAnimationKind,
                                                                                       CObject* pHelperSrc,
                                                                                       const CExtAnimationClient*,
                                                                                       LPARAM)
{
    const CExtAnimationParameters* const pNone = &g_AnimationParametersNone;
    if (IsHighContrast() || !g_PaintManager.m_bOsWin2000Plus || pHelperSrc == nullptr)
        return pNone;
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kButton) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kScrollBar))
        return &g_AnimationParameters7x40;
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kDatePickerWnd) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kDurationWnd) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kSpinWnd))
        return &g_AnimationParameters6x40;
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonGalleryWnd))
        return &g_AnimationParameters5x40;

    // What remains animates only as a ribbon button.
    CExtBarButtonThemeServices* pButton = IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton)
                                              ? dynamic_cast<CExtBarButtonThemeServices*>(pHelperSrc)
                                              : nullptr;
    if (pButton == nullptr)
        return pNone;
    CObject* pParentButton = pButton->GetParentButton();
    CObject* pBar = pButton->GetBarOrNull();
    bool bInCaptionOrNested = pParentButton != nullptr;
    if (!bInCaptionOrNested && IsKindOfClassNamed(pBar, ext_class_name::kRibbonBar))
    {
        CExtRibbonBarThemeServices* pRibbonBar = dynamic_cast<CExtRibbonBarThemeServices*>(pBar);
        bInCaptionOrNested = IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonFile) ||
                             (pRibbonBar != nullptr && pRibbonBar->GetQuickAccessButtonIndex(pHelperSrc) >= 0);
    }
    // The later releases keep these buttons still.
    if (bInCaptionOrNested && (IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl))))
        return pNone;
    if (!IsKindOfClassNamed(pBar, ext_class_name::kRibbonPage))
        return pNone;
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonDialogLauncher) &&
        (nAnimationKind == 0 || nAnimationKind == 1))
        return pNone;
    const bool bGroup = IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonGroup);
    if (pParentButton == nullptr && IsRibbonTabRowInCaptionBand() && !bGroup)
        return pNone;
    if (bGroup)
        return pParentButton == nullptr ? &g_AnimationParameters5x40 : pNone;
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonTabPage))
        return nAnimationKind != 0 ? &g_AnimationParameters7x40 : pNone;
    if (IsKindOfClassNamed(pParentButton, ext_class_name::kRibbonButtonToolGroup) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonFile) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonQuickAccessContentExpand))
        return &g_AnimationParameters5x40;
    return nAnimationKind != 0 ? &g_AnimationParameters5x40 : pNone;
}

// ---------------------------------------------------------------------------

CExtPaintManagerOffice2007_R1::CExtPaintManagerOffice2007_R1()
{
    m_bRibbonCaptionIntegration = false;
    m_clrThemeAccentLight = RGB(205, 205, 205);
    m_clrThemeAccentDark = RGB(156, 193, 234);
    SetComboBorderColors(m_arrClrComboBorder, RGB(177, 187, 198), RGB(148, 168, 198), RGB(148, 168, 198),
                         RGB(177, 187, 198));
}

CExtPaintManagerOffice2007_R1::~CExtPaintManagerOffice2007_R1() = default;

UINT CExtPaintManagerOffice2007_R1::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R1;
}

void CExtPaintManagerOffice2007_R1::RecreateRibbonFonts()
{
    CExtPaintManagerOffice2007_Impl::RecreateRibbonFonts();
    if (IsHighContrast())
        return;
    LOGFONT lf = {};
    if (m_FontRibbonC.GetSafeHandle() == nullptr || m_FontRibbonC.GetLogFont(&lf) == 0)
        return;
    lf.lfWidth = 0;
    lf.lfHeight = -13;
    m_FontRibbonC.DeleteObject();
    HFONT hFont = CExtUiFontSystem::Get().CreateFont(lf);
    if (hFont != nullptr)
        m_FontRibbonC.Attach(hFont);
}

// The Luna-Blue constructor: paint_manager_office2007_luna_blue.cpp.

CExtPaintManagerOffice2007_R2_LunaBlue::~CExtPaintManagerOffice2007_R2_LunaBlue() = default;

UINT CExtPaintManagerOffice2007_R2_LunaBlue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_LUNA_BLUE;
}

CExtPaintManagerOffice2007_R2_Obsidian::CExtPaintManagerOffice2007_R2_Obsidian()
{
    m_bRibbonCaptionIntegration = true;
    m_clrThemeAccentLight = RGB(173, 174, 189);
    m_clrThemeAccentDark = RGB(255, 227, 140);
    SetComboBorderColors(m_arrClrComboBorder, RGB(137, 137, 137), RGB(137, 137, 137), RGB(137, 137, 137),
                         RGB(137, 137, 137));
}

CExtPaintManagerOffice2007_R2_Obsidian::~CExtPaintManagerOffice2007_R2_Obsidian() = default;

UINT CExtPaintManagerOffice2007_R2_Obsidian::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_OBSIDIAN;
}

CExtPaintManagerOffice2007_R2_Silver::CExtPaintManagerOffice2007_R2_Silver()
{
    m_bRibbonCaptionIntegration = true;
    m_clrThemeAccentLight = RGB(244, 247, 251);
    m_clrThemeAccentDark = RGB(255, 227, 140);
    SetComboBorderColors(m_arrClrComboBorder, RGB(169, 177, 184), RGB(169, 177, 184), RGB(169, 177, 184),
                         RGB(169, 177, 184));
}

CExtPaintManagerOffice2007_R2_Silver::~CExtPaintManagerOffice2007_R2_Silver() = default;

UINT CExtPaintManagerOffice2007_R2_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_SILVER;
}

CExtPaintManagerOffice2007_R3_LunaBlue::CExtPaintManagerOffice2007_R3_LunaBlue() = default;

CExtPaintManagerOffice2007_R3_LunaBlue::~CExtPaintManagerOffice2007_R3_LunaBlue() = default;

UINT CExtPaintManagerOffice2007_R3_LunaBlue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_LUNA_BLUE;
}

CExtPaintManagerOffice2007_R3_Obsidian::CExtPaintManagerOffice2007_R3_Obsidian() = default;

CExtPaintManagerOffice2007_R3_Obsidian::~CExtPaintManagerOffice2007_R3_Obsidian() = default;

UINT CExtPaintManagerOffice2007_R3_Obsidian::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_OBSIDIAN;
}

CExtPaintManagerOffice2007_R3_Silver::CExtPaintManagerOffice2007_R3_Silver() = default;

CExtPaintManagerOffice2007_R3_Silver::~CExtPaintManagerOffice2007_R3_Silver() = default;

UINT CExtPaintManagerOffice2007_R3_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_SILVER;
}

CExtPaintManagerOffice2007_Blue::CExtPaintManagerOffice2007_Blue() = default;

CExtPaintManagerOffice2007_Blue::~CExtPaintManagerOffice2007_Blue() = default;

CExtPaintManagerOffice2007_Black::CExtPaintManagerOffice2007_Black() = default;

CExtPaintManagerOffice2007_Black::~CExtPaintManagerOffice2007_Black() = default;

CExtPaintManagerOffice2007_Silver::CExtPaintManagerOffice2007_Silver() = default;

CExtPaintManagerOffice2007_Silver::~CExtPaintManagerOffice2007_Silver() = default;
