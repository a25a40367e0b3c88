// The ribbon's implementation of CExtPopupMenuRibbonServices.
#include "toolkit/ribbon/ribbon_services.h"

#include "toolkit/base/services.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"

namespace {

// Stateless answers about the ribbon for code that knows only the interface; the class itself
// stays local to this unnamed namespace.
class CRibbonPopupMenuServices : public CExtPopupMenuRibbonServices
{
public:
    // Menus closing from a page with its first state bit set close at once.
    bool IsRibbonPageWithoutFade(HWND hWndOwnerBar) override
    {
        if (hWndOwnerBar == nullptr || !::IsWindow(hWndOwnerBar))
            return false;
        // The permanent map yields only windows already attached to a C++ object, and the downcast
        // turns null or another class into null, so a bar that isn't a ribbon page answers false.
        auto* pPage = DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWndOwnerBar));
        return pPage != nullptr && pPage->IsExpanded();
    }
    bool IsRibbonPopupMenu(const CExtPopupMenuWnd* pMenu) override
    {
        // IsKindOf also accepts classes derived from the ribbon popup.
        return pMenu != nullptr &&
               const_cast<CExtPopupMenuWnd*>(pMenu)->IsKindOf(RUNTIME_CLASS(CExtRibbonPopupMenuWnd));
    }
};

CRibbonPopupMenuServices g_ribbonPopupMenuServices;

} // namespace

CExtPopupMenuRibbonServices& GetRibbonPopupMenuServices()
{
    return g_ribbonPopupMenuServices;
}

// Registers the same object that GetRibbonPopupMenuServices returns, under the interface type.
void InstallRibbonServices()
{
    CExtServices::Install<CExtPopupMenuRibbonServices>(&g_ribbonPopupMenuServices);
}
