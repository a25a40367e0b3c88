#include "toolkit/theme/themes/paint_manager_native_xp.h"

#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/core/theme_class_names.h"

CExtPaintManagerNativeXP::CExtPaintManagerNativeXP() = default;

CExtPaintManagerNativeXP::~CExtPaintManagerNativeXP() = default;

UINT CExtPaintManagerNativeXP::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_NATIVE_XP;
}

bool CExtPaintManagerNativeXP::IsStyleThemed()
{
    return g_PaintManager.m_UxTheme.IsAppThemed() && GetVisualStyleKind() != 0;
}

COLORREF CExtPaintManagerNativeXP::GetMenuBackgroundColor(CObject* pHelperSrc, LPARAM lParam)
{
    if (g_PaintManager.m_UxTheme.IsAppThemed())
        return ::GetSysColor(COLOR_MENU);
    return CExtPaintManager::GetMenuBackgroundColor(pHelperSrc, lParam);
}

const CExtAnimationParameters* CExtPaintManagerNativeXP::GetAnimationParameters(int, CObject* pHelperSrc,
                                                                                const CExtAnimationClient*, LPARAM)
{
    if (g_PaintManager.m_bOsWin2000Plus && g_PaintManager.m_DWM.IsCompositionEnabled() &&
        (IsKindOfClassNamed(pHelperSrc, ext_class_name::kButton) ||
         IsKindOfClassNamed(pHelperSrc, ext_class_name::kSpinWnd)))
        return &g_AnimationParameters7x40;
    return &g_AnimationParametersNone;
}
