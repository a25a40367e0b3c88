// CExtFramePopupServices: what the dialogs and the status bar of this folder
// ask of the popup menus and tip windows, which live in a later folder
// (toolkit/menu); the labels and spin controls ask the same. The menu library
// installs its implementation through CExtServices; while none is installed,
// the callers fall back to the
// platform (the platform's menu for a dialog's system menu, the framework's
// tool tips for status-bar panes, no bars menu).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtFramePopupServices
{
public:
    static constexpr const char* kServiceName = "CExtFramePopupServices";
    virtual ~CExtFramePopupServices() = default;

    // A toolkit popup menu is tracking.
    virtual bool IsAnyMenuTracking() { return false; }
    // Ends the tracking of every toolkit popup menu.
    virtual void CancelMenuTracking() {}
    // Shows the shared tip window for hWndOwner with a text at a screen
    // rectangle, in a tip style; HideTip hides it.
    virtual void ShowTip(HWND hWndOwner, const RECT& rcScreen, LPCTSTR lpszText, int nTipStyle) {}
    virtual void HideTip() {}
    // The shared tip window itself, for a control that places it (a label's
    // advanced tip), and showing it with a text and tip style for the owner
    // over a screen rectangle.
    virtual CWnd* GetSharedTipWnd() { return nullptr; }
    virtual void ShowSharedTip(CWnd* pTipWnd, CWnd* pOwner, LPCTSTR lpszText, int nTipStyle, const RECT& rcScreen) {}
    // Tracks, at a screen point, a popup menu of the frame's docking bars for
    // hWndAsking (the bar asking); false when the menu was empty.
    virtual bool TrackBarsMenu(CFrameWnd* pFrame, HWND hWndAsking, POINT ptScreen) { return false; }
};
