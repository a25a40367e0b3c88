// What the themed buttons ask of the popup menu, which lives in a later
// folder: whether a menu tracks, and opening a button's drop-down menu. The
// popup-menu folder implements it (installed through CExtServices); until
// then no menu tracks and a menu button opens nothing.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtButton;

class CExtButtonMenuServices
{
public:
    static constexpr const char* kServiceName = "CExtButtonMenuServices";
    virtual ~CExtButtonMenuServices() = default;

    // Some popup menu of this thread is being tracked.
    virtual bool IsAnyMenuTracking() { return false; }
    // Builds a popup menu from the first sub-menu of hMenu for the command
    // receiver (its commands imported into the receiver's command profile
    // unless bStandalone) and tracks it with the flags against the anchor
    // point and exclusion rectangle (screen), painting the button onto the
    // menu's combined area through CExtButton::PaintButtonOntoMenu. With
    // pResultCmdID the call returns after the menu closed, the chosen
    // command (0 none) in *pResultCmdID. False when no menu was shown.
    virtual bool TrackButtonMenu(CExtButton& button, HWND hWndCmdRecv, HMENU hMenu, bool bStandalone,
                                 int nLeftAreaWidth, UINT nTrackFlags, const POINT& ptAnchor, const RECT& rcExclude,
                                 UINT* pResultCmdID)
    {
        return false;
    }
};
