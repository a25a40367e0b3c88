/*
 * Serves a themed button's menu requests with the popup menu classes. A drop-down is instantiated
 * for the button, filled from the HMENU and then tracked beside the excluded rectangle, with the
 * button's own paint function passed along so that it can draw itself onto the menu.
 */
#include "toolkit/menu/popup_menu_button_services.h"

#include "toolkit/frame/button.h"
#include "toolkit/menu/popup_menu_wnd.h"

CExtPopupMenuButtonServices CExtPopupMenuButtonServices::g_instance;

CExtPopupMenuButtonServices::CExtPopupMenuButtonServices() = default;

CExtPopupMenuButtonServices::~CExtPopupMenuButtonServices()
{
    CExtServices::Uninstall<CExtButtonMenuServices>(this);
}

bool CExtPopupMenuButtonServices::IsAnyMenuTracking()
{
    return CExtPopupMenuWnd::IsAnyMenuTracking();
}

bool CExtPopupMenuButtonServices::TrackButtonMenu(CExtButton& button, HWND hWndCmdRecv, HMENU hMenu, bool bStandalone,
                                                  int nLeftAreaWidth, UINT nTrackFlags, const POINT& ptAnchor,
                                                  const RECT& rcExclude, UINT* pResultCmdID)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(button.m_hWnd, &button);
    if (pPopup == nullptr)
        return false;
    pPopup->SetLeftAreaWidth(nLeftAreaWidth);
    // Tracking has not started yet, so after a failed build the popup is still ours to delete.
    if (!pPopup->BuildFromHMenu(hWndCmdRecv, hMenu, true, true, bStandalone))
    {
        delete pPopup;
        return false;
    }
    // The typed variable lets the compiler check the signature before the cast to void* hides it.
    const CExtPopupBaseWnd::pCbPaintCombinedContent pCallback = &CExtButton::PaintButtonOntoMenu;
    return pPopup->TrackPopupMenu(nTrackFlags, ptAnchor.x, ptAnchor.y, &rcExclude, &button,
                                  reinterpret_cast<void*>(pCallback), pResultCmdID, true);
}
