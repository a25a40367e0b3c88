#include "toolkit/toolbar/toolbar_services.h"

#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/toolbar/tool_control_bar.h"

namespace {
class CToolBarMenuServices : public CExtPopupMenuBarServices
{
public:
    void CancelAllBarsTracking() override { CExtToolControlBar::CancelAllBarsTracking(); }
};

class CToolBarDockingServices : public CExtDockingToolBarServices
{
public:
    void CancelAllBarsTracking() override { CExtToolControlBar::CancelAllBarsTracking(); }
    bool IsMenuTracking() override { return CExtToolControlBar::g_bMenuTracking; }
    void RecalcButtonsLayout(CExtControlBar* pBar) override
    {
        if (auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar))
            pToolBar->RecalcButtonsLayout();
    }
    DWORD GetToolBarBarFlags(CExtControlBar* pBar) override
    {
        auto* pToolBar = dynamic_cast<CExtToolControlBar*>(pBar);
        return pToolBar != nullptr ? pToolBar->GetBarFlags() : 0;
    }
};

CToolBarMenuServices g_toolBarMenuServices;
CToolBarDockingServices g_toolBarDockingServices;
} // namespace

void InstallToolBarServices()
{
    CExtServices::Install<CExtPopupMenuBarServices>(&g_toolBarMenuServices);
    CExtServices::Install<CExtDockingToolBarServices>(&g_toolBarDockingServices);
}
