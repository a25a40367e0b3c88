// What the themed buttons ask of the popup menu, which lives in a later
// folder: whether a menu tracks, and opening a button's drop-down menu. The
// popup-menu folder installs its implementation in g_pButtonMenuServices;
// until it is linked in, no menu tracks and a menu button opens nothing.
#pragma once

#include "framework/framework.h"

class CExtButton;

class CExtButtonMenuServices
{
public:
    virtual ~CExtButtonMenuServices() = default;

    // Some popup menu of this thread is being tracked.
    virtual bool IsAnyMenuTracking() = 0;
    // Builds a popup menu from the first sub-menu of hMenu for the command
    // receiver (its commands imported into the receiver's command profile
    // unless bStandalone) and tracks it with the flags against the anchor
    // point and exclusion rectangle (screen), painting the button onto the
    // menu's combined area through CExtButton::PaintButtonOntoMenu. With
    // pResultCmdID the call returns after the menu closed, the chosen
    // command (0 none) in *pResultCmdID. False when no menu was shown.
    virtual bool TrackButtonMenu(CExtButton& button, HWND hWndCmdRecv, HMENU hMenu, bool bStandalone,
                                 int nLeftAreaWidth, UINT nTrackFlags, const POINT& ptAnchor, const RECT& rcExclude,
                                 UINT* pResultCmdID) = 0;
};

extern CExtButtonMenuServices* g_pButtonMenuServices;
