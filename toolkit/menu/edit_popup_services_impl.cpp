/*
 * Answers an edit control's request for a command menu or a tip with the toolkit's popup windows,
 * behind the CExtEditPopupServices interface. A command menu is created for the edit's parent,
 * filled from an array of command ids and tracked at a screen point. InstallEditPopupServices
 * registers the one object that does this.
 */
#include "toolkit/menu/edit_popup_services_impl.h"

#include "toolkit/frame/edit_popup_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

namespace {

class CEditPopupServices : public CExtEditPopupServices
{
public:
    bool IsAnyMenuTracking() override { return CExtPopupMenuWnd::IsAnyMenuTracking(); }

    bool TrackCommandMenu(CWnd* pEdit, LPCTSTR, const UINT* pCommands, int nCount, POINT ptScreen,
                          UINT nTrackFlags) override
    {
        if (pEdit == nullptr || pEdit->GetSafeHwnd() == nullptr)
            return false;
        // The owner chain from the edit's parent chooses the menu's class.
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(::GetParent(pEdit->GetSafeHwnd()));
        if (pMenu == nullptr)
            return false;
        pMenu->SetCmdReceiverHwnd(pEdit->GetSafeHwnd());
        for (int i = 0; i < nCount; ++i)
        {
            if (!pMenu->ItemInsertWithIcon(pCommands[i], -1, nullptr, nullptr, pEdit->GetSafeHwnd()))
            {
                // Until TrackPopupMenu is called the menu belongs to this method, so a failed
                // insert has to free it here.
                delete pMenu;
                return false;
            }
        }
        return pMenu->TrackPopupMenu(nTrackFlags, ptScreen.x, ptScreen.y);
    }

    // The menu site's shared tip window.
    CWnd* GetTipWnd() override { return CExtPopupMenuSite::GetSite().GetTipWnd(); }

    void ShowTip(CWnd* pTipWnd, LPCTSTR sText, int nTipStyle, const RECT& rcScreen, CWnd* pOwner) override
    {
        // The cast gives null for a null window and for one of another class, and then nothing is
        // shown.
        CExtPopupMenuTipWnd* pTip = dynamic_cast<CExtPopupMenuTipWnd*>(pTipWnd);
        if (pTip == nullptr)
            return;
        pTip->SetText(sText);
        pTip->SetTipStyle(nTipStyle);
        pTip->ShowAtRect(pOwner, rcScreen, false);
    }
};

} // namespace

void InstallEditPopupServices()
{
    // Static, because Install is given its address, which must stay valid after this function
    // returns.
    static CEditPopupServices services;
    CExtServices::Install<CExtEditPopupServices>(&services);
}
