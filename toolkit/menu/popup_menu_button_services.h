// The popup menu's answers to the themed buttons of the frame folder
// (CExtButtonMenuServices): whether a menu tracks, and a button's drop-down
// menu built and tracked as a CExtPopupMenuWnd. Installed with the popup
// menus' other services
// (InstallPopupMenuServices).
#pragma once

#include "toolkit/frame/button_menu_services.h"

class CExtPopupMenuButtonServices : public CExtButtonMenuServices
{
public:
    CExtPopupMenuButtonServices();
    ~CExtPopupMenuButtonServices() override;

    bool IsAnyMenuTracking() override;
    bool TrackButtonMenu(CExtButton& button, HWND hWndCmdRecv, HMENU hMenu, bool bStandalone, int nLeftAreaWidth,
                         UINT nTrackFlags, const POINT& ptAnchor, const RECT& rcExclude, UINT* pResultCmdID) override;

    static CExtPopupMenuButtonServices g_instance;
};
