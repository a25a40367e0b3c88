// The tool bars' services installed for one test, as the program installs
// them at start-up, and whatever was installed before put back afterwards.
#pragma once

#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/toolbar/toolbar_services.h"

namespace test_support {

// Saves the four installed service pointers, installs the tool bars' set over them and writes the
// saved ones back when the object dies. Nested scopes must end in reverse order of creation, as
// local objects do.
class ToolBarServicesScope
{
public:
    ToolBarServicesScope()
        : m_pDocking(CExtServices::Installed<CExtDockingToolBarServices>()),
          m_pMenu(CExtServices::Installed<CExtPopupMenuBarServices>()),
          m_pRows(CExtServices::Installed<CExtToolBarRowThemeServices>()),
          m_pSiteMenu(CExtServices::Installed<CExtCustomizeSiteMenuServices>())
    {
        // Runs after the initialisers have read the old pointers; installed earlier, the new
        // services would be saved as the old.
        InstallToolBarServices();
    }
    ~ToolBarServicesScope()
    {
        // Only these four kinds are put back, so a further kind to restore needs its own member
        // and line here.
        CExtServices::Install<CExtDockingToolBarServices>(m_pDocking);
        CExtServices::Install<CExtPopupMenuBarServices>(m_pMenu);
        CExtServices::Install<CExtToolBarRowThemeServices>(m_pRows);
        CExtServices::Install<CExtCustomizeSiteMenuServices>(m_pSiteMenu);
    }
    // A copy would restore the same pointers a second time, when its own life ended.
    ToolBarServicesScope(const ToolBarServicesScope&) = delete;
    ToolBarServicesScope& operator=(const ToolBarServicesScope&) = delete;

private:
    // Borrowed pointers: nothing here deletes them, so the services must outlive the scope.
    CExtDockingToolBarServices* m_pDocking;
    CExtPopupMenuBarServices* m_pMenu;
    CExtToolBarRowThemeServices* m_pRows;
    CExtCustomizeSiteMenuServices* m_pSiteMenu;
};

} // namespace test_support
