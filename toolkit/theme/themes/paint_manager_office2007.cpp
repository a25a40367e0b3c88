/*
 * Supplies the small answers of the Office 2007 themes: whether the style counts as themed, the
 * shadow colour, how long a control animates, the Release 1 ribbon font and the resource id of
 * each theme's name. The skin engine class holds the shared rules, and the release classes
 * override what differs. High contrast is tested before the themed flag, the animation choice and
 * the font change, and it leads back to the XP or base behaviour or to no animation. The animation
 * choice also asks which theme class is running, so the class hierarchy affects its result.
 */
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include "toolkit/theme/core/paint_manager_fonts.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/core/theme_class_names.h"

CExtPaintManagerOffice2007_Impl::~CExtPaintManagerOffice2007_Impl() = default;

bool CExtPaintManagerOffice2007_Impl::IsStyleThemed()
{
    // The call names the XP class directly, so it passes over whatever the Office 2003 class in
    // between might answer.
    if (IsHighContrast())
        return CExtPaintManagerXP::IsStyleThemed();
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetShadowColor()
{
    // A value made by RGB() has a zero top byte, so -1 cannot be mistaken for a real colour.
    return COLORREF(-1);
}

// A chain of class tests in which the first match decides, so their order matters. The result is
// never null: "no animation" is a parameter set of its own. The sets are shared globals, and
// callers must not free them.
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
    // Null covers both an object that is no bar button and one whose cast to the services
    // interface failed.
    if (pButton == nullptr)
        return pNone;
    CObject* pParentButton = pButton->GetParentButton();
    CObject* pBar = pButton->GetBarOrNull();
    // A nested button sets the flag at once, and the bar is examined only for a button without a
    // parent. The flag counts only under the Release 3 and Office 2010 themes. IsKindOf accepts
    // derived classes too, so the Release 3 aliases are covered by the test of their base.
    bool bInCaptionOrNested = pParentButton != nullptr;
    if (!bInCaptionOrNested && IsKindOfClassNamed(pBar, ext_class_name::kRibbonBar))
    {
        CExtRibbonBarThemeServices* pRibbonBar = dynamic_cast<CExtRibbonBarThemeServices*>(pBar);
        // A negative index means the button is not in the quick-access bar, and a failed cast is
        // treated the same way.
        bInCaptionOrNested = IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonFile) ||
                             (pRibbonBar != nullptr && pRibbonBar->GetQuickAccessButtonIndex(pHelperSrc) >= 0);
    }
    // The later releases keep these buttons still.
    if (bInCaptionOrNested && (IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl))))
        return pNone;
    // Past this test the button is known to sit on a ribbon page.
    if (!IsKindOfClassNamed(pBar, ext_class_name::kRibbonPage))
        return pNone;
    // Without this test, kind 1 could fall through to the 5x40 set at the end.
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonDialogLauncher) &&
        (nAnimationKind == 0 || nAnimationKind == 1))
        return pNone;
    const bool bGroup = IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonGroup);
    // With the tab row in the caption band, top-level buttons stay still, tab page buttons
    // included. Groups are exempt and are settled by the next test.
    if (pParentButton == nullptr && IsRibbonTabRowInCaptionBand() && !bGroup)
        return pNone;
    if (bGroup)
        return pParentButton == nullptr ? &g_AnimationParameters5x40 : pNone;
    // Tab page buttons need their own test ahead of the final line, which would give them the
    // shorter 5x40 set.
    if (IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonTabPage))
        return nAnimationKind != 0 ? &g_AnimationParameters7x40 : pNone;
    // These animate for kind 0 as well, unlike the buttons that reach the last line. A button in a
    // tool group asked with kind 0 gets 5x40 under Release 2, but under Release 3 it has already
    // been turned away as nested.
    if (IsKindOfClassNamed(pParentButton, ext_class_name::kRibbonButtonToolGroup) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonFile) ||
        IsKindOfClassNamed(pHelperSrc, ext_class_name::kRibbonButtonQuickAccessContentExpand))
        return &g_AnimationParameters5x40;
    return nAnimationKind != 0 ? &g_AnimationParameters5x40 : pNone;
}

// ---------------------------------------------------------------------------

// The constructors of the Office 2007 themes: paint_manager_office2007_release2.cpp
// (the Release 2 steps) and paint_manager_office2007_releases.cpp.

UINT CExtPaintManagerOffice2007_R1::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R1;
}

// The base has to run first, because the replacement is derived from the font it creates: the
// description is read back, its size changed and a new font made from it.
void CExtPaintManagerOffice2007_R1::RecreateRibbonFonts()
{
    CExtPaintManagerOffice2007_Impl::RecreateRibbonFonts();
    if (IsHighContrast())
        return;
    LOGFONT lf = {};
    // Without a font or a readable description there is nothing to derive from, and the result of
    // the base stays.
    if (m_FontRibbonC.GetSafeHandle() == nullptr || m_FontRibbonC.GetLogFont(&lf) == 0)
        return;
    // A width of 0 lets GDI choose one that suits the new height. The old width would distort the
    // letters.
    lf.lfWidth = 0;
    // Negative heights measure the characters without the internal leading. The value is in pixels
    // and is not scaled here.
    lf.lfHeight = -13;
    // The old handle must go before Attach, which expects an empty object. The description in lf
    // is a copy and survives the deletion.
    m_FontRibbonC.DeleteObject();
    HFONT hFont = CExtUiFontSystem::Get().CreateFont(lf);
    if (hFont != nullptr)
        m_FontRibbonC.Attach(hFont);
}

CExtPaintManagerOffice2007_R2_LunaBlue::~CExtPaintManagerOffice2007_R2_LunaBlue() = default;

UINT CExtPaintManagerOffice2007_R2_LunaBlue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_LUNA_BLUE;
}

CExtPaintManagerOffice2007_R2_Obsidian::~CExtPaintManagerOffice2007_R2_Obsidian() = default;

UINT CExtPaintManagerOffice2007_R2_Obsidian::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_OBSIDIAN;
}

CExtPaintManagerOffice2007_R2_Silver::~CExtPaintManagerOffice2007_R2_Silver() = default;

UINT CExtPaintManagerOffice2007_R2_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R2_SILVER;
}

CExtPaintManagerOffice2007_R3_LunaBlue::~CExtPaintManagerOffice2007_R3_LunaBlue() = default;

// Release 3 derives from the Release 2 class of the same colour, so without this override the
// theme would report the Release 2 name.
UINT CExtPaintManagerOffice2007_R3_LunaBlue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_LUNA_BLUE;
}

CExtPaintManagerOffice2007_R3_Obsidian::~CExtPaintManagerOffice2007_R3_Obsidian() = default;

UINT CExtPaintManagerOffice2007_R3_Obsidian::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_OBSIDIAN;
}

CExtPaintManagerOffice2007_R3_Silver::~CExtPaintManagerOffice2007_R3_Silver() = default;

// The alias CExtPaintManagerOffice2007_Silver declares no override of its own and so answers with
// this id too.
UINT CExtPaintManagerOffice2007_R3_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2007_R3_SILVER;
}
