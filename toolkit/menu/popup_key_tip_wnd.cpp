/*
 * Configures a menu tip as a plain rectangle without a shadow, then shows text at a requested
 * point with an alpha chosen from the enabled state.
 */
#include "toolkit/menu/popup_key_tip_wnd.h"

#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNAMIC(CExtPopupKeyTipWnd, CExtPopupMenuTipWnd)

CExtPopupKeyTipWnd::CExtPopupKeyTipWnd()
{
    ModifyTipFlags(TIP_FLAG_KEY_TIP_MODE, 0);
    SetOwnShadowSize(0);
    SetTipStyle(__ETS_RECTANGLE_NO_ICON);
}

CExtPopupKeyTipWnd::~CExtPopupKeyTipWnd() = default;

bool CExtPopupKeyTipWnd::ShowKeyTip(CWnd* pOwner, int x, int y, const char* pszText, bool bEnabled, HDWP* phDefer)
{
    SetText(pszText);
    SetCenterPoint(x, y);
    ModifyTipFlags(TIP_FLAG_ALPHA_REQUESTED, 0);
    SetAlpha(!bEnabled && g_PaintManager.m_bOsWin2000Plus ? 128 : 255);
    // For (10, 20) this gives 9, 19, 12, 22.
    return Show(pOwner, CRect(x - 1, y - 1, x + 2, y + 2), true, phDefer);
}
