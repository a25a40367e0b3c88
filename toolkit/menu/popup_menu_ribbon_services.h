// What the popup menus ask of the ribbon, which lives in a later subsystem:
// the ribbon installs its implementation in CExtServices; until
// then (and in programs without a ribbon) the menus behave as menus of no
// ribbon.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtPopupMenuWnd;

// Implemented by the ribbon bar.
class CExtPopupMenuRibbonServices
{
public:
    static constexpr const char* kServiceName = "CExtPopupMenuRibbonServices";
    virtual ~CExtPopupMenuRibbonServices() = default;

    // The menu's owner bar is a ribbon page whose first state bit is set:
    // menus closing from it do not fade.
    virtual bool IsRibbonPageWithoutFade(HWND hWndOwnerBar) { return false; }
    // The menu is one of the ribbon's own popup menus, which a new top-level
    // tracking leaves open.
    virtual bool IsRibbonPopupMenu(const CExtPopupMenuWnd* pMenu) { return false; }
    // The right pane of the ribbon application menu pAppMenu: its window
    // rectangle (screen) and its stored minimal size. False when it has none.
    virtual bool GetApplicationMenuRightPane(CExtPopupMenuWnd* pAppMenu, RECT& rcPaneScreen, SIZE& sizeMinimal)
    {
        return false;
    }
};
