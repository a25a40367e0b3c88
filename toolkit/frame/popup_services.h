// What the dialog controls ask of the popup menus (a later subsystem): is a
// menu being tracked, and the one tip window the menu site shares. The menu
// subsystem sets g_pFramePopupServices; while it is null no menu is tracking
// and controls show no advanced tips.
#pragma once

#include "framework/framework.h"

class CExtFramePopupServices
{
public:
    virtual ~CExtFramePopupServices() = default;

    // A popup menu tree is open.
    virtual bool IsPopupMenuTracking() = 0;
    // The menu site's shared tip window, nullptr when it has none.
    virtual CWnd* GetSharedTipWnd() = 0;
    // Sets the text and the tip style on the tip window and shows it for the
    // owner over the rectangle (screen coordinates).
    virtual void ShowSharedTip(CWnd* pTipWnd, CWnd* pOwner, LPCTSTR lpszText, int nTipStyle, const RECT& rcScreen) = 0;
};

extern CExtFramePopupServices* g_pFramePopupServices;
