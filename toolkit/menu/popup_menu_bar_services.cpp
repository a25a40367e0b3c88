/*
 * Ends menu tracking when there are no tool bars by posting, not sending, so the caller returns
 * before the menu handles it.
 */
#include "toolkit/menu/popup_menu_bar_services.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"

void CExtPopupMenuBarServices::CancelAllBarsTracking()
{
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetMenuSite();
    CExtPopupMenuWnd* pTop = site.GetTopMenu();
    if (pTop != nullptr && !site.IsClosing() && pTop->GetSafeHwnd() != nullptr)
        ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
}
