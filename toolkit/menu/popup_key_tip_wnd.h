// CExtPopupKeyTipWnd: one key tip, the small label with the access key of a
// command shown over ribbon controls and menu items in keyboard access mode.
// It appears at once, centred on a point (even near a monitor's edge), lets
// the mouse through, casts no shadow and is half transparent when its command
// is disabled. Its alpha is applied to all key tips at once
// (CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll) once a view has shown
// them.
#pragma once

#include "toolkit/menu/popup_menu_tip_wnd.h"

class CExtPopupKeyTipWnd : public CExtPopupMenuTipWnd
{
    DECLARE_DYNAMIC(CExtPopupKeyTipWnd)
public:
    CExtPopupKeyTipWnd();
    ~CExtPopupKeyTipWnd() override;

    // Shows the text centred on (x, y) (screen coordinates), at alpha 255,
    // or 128 when not enabled, through the caller's deferred positions.
    virtual bool ShowKeyTip(CWnd* pOwner, int x, int y, const char* pszText, bool bEnabled, HDWP* phDefer);
};
