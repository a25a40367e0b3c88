// What the themed edits ask of the popup menus, which live in a later
// subsystem: the menus install their implementation in
// CExtServices; until then (and in programs without it) an edit shows
// the system's context menu and the classic tool-tip control.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtEditPopupServices
{
public:
    static constexpr const char* kServiceName = "CExtEditPopupServices";
    virtual ~CExtEditPopupServices() = default;

    // A popup menu of the toolkit is being tracked.
    virtual bool IsAnyMenuTracking() { return false; }
    // Builds a popup menu for pEdit from the commands (0: a separator) of the
    // command profile and tracks it at ptScreen with the given track flags,
    // pEdit receiving the chosen command. False when no menu could be made
    // or tracked.
    virtual bool TrackCommandMenu(CWnd* pEdit, LPCTSTR sProfile, const UINT* pCommands, int nCount, POINT ptScreen,
                                  UINT nTrackFlags)
    {
        return false;
    }
    // The shared tip window of the menu site (nullptr when there is none).
    virtual CWnd* GetTipWnd() { return nullptr; }
    // Shows sText on the shared tip window in the given shape for pOwner over
    // rcScreen.
    virtual void ShowTip(CWnd* pTipWnd, LPCTSTR sText, int nTipStyle, const RECT& rcScreen, CWnd* pOwner) {}
};
