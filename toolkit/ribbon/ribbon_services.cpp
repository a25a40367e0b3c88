// The ribbon's implementation of CExtPopupMenuRibbonServices.
#include "toolkit/ribbon/ribbon_services.h"

#include "toolkit/base/services.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"

namespace {

class CRibbonPopupMenuServices : public CExtPopupMenuRibbonServices
{
public:
    // Menus closing from a page with its first state bit set close at once.
    bool IsRibbonPageWithoutFade(HWND hWndOwnerBar) override
    {
        if (hWndOwnerBar == nullptr || !::IsWindow(hWndOwnerBar))
            return false;
        auto* pPage = DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWndOwnerBar));
        return pPage != nullptr && pPage->IsExpanded();
    }
    bool IsRibbonPopupMenu(const CExtPopupMenuWnd* pMenu) override
    {
        return pMenu != nullptr &&
               const_cast<CExtPopupMenuWnd*>(pMenu)->IsKindOf(RUNTIME_CLASS(CExtRibbonPopupMenuWnd));
    }
    // The application menu is a gallery popup in side layout: its gallery is
    // the right pane.
    bool GetApplicationMenuRightPane(CExtPopupMenuWnd* pAppMenu, RECT& rcPaneScreen, SIZE& sizeMinimal) override
    {
        auto* pGalleryPopup = DYNAMIC_DOWNCAST(CExtRibbonGalleryPopupMenuWnd, pAppMenu);
        return pGalleryPopup != nullptr && pGalleryPopup->GetRightPane(rcPaneScreen, sizeMinimal);
    }
};

CRibbonPopupMenuServices g_ribbonPopupMenuServices;

} // namespace

CExtPopupMenuRibbonServices& GetRibbonPopupMenuServices()
{
    return g_ribbonPopupMenuServices;
}

void InstallRibbonServices()
{
    CExtServices::Install<CExtPopupMenuRibbonServices>(&g_ribbonPopupMenuServices);
    // A gallery node shown in a ribbon menu opens its gallery popup.
    CExtRibbonNodeGallery::g_pfnPopupHook = &CExtRibbonGalleryPopupMenuWnd::MakeMenuItemPopup;
}
