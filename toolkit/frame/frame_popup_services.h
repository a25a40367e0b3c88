// CExtFramePopupServices: what the dialogs and the status bar of this folder
// ask of the popup menus and tip windows, which live in a later folder
// (toolkit/menu); the labels and spin controls ask the same.
// CExtSystemMenuServices: how a resizable dialog runs its system menu. The
// menu library installs its implementations through CExtServices; while none
// is installed, the callers fall back to the platform (the platform's menu
// for a dialog's system menu, the framework's tool tips for status-bar panes,
// no bars menu).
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

class CExtSystemMenuServices
{
public:
    static constexpr const char* kServiceName = "CExtSystemMenuServices";
    virtual ~CExtSystemMenuServices() = default;

    // Runs the system menu hMenu of hWnd at a screen point until it closes:
    // aligned at the point's left edge, or at its right edge for a
    // right-to-left layout, with its first item selected when asked. The
    // chosen command goes to nCmd (0 for none); false when no menu could be
    // made or shown. The menu delivers no command itself
    // (CExtWS::TrackSystemMenu posts the chosen one as WM_SYSCOMMAND).
    // Default: the platform's menu. Its menu loop takes a key posted before it
    // starts as its first key: a Down arrow selects the first item.
    virtual bool RunSystemMenu(HMENU hMenu, POINT ptScreen, bool bRightToLeft, bool bSelectFirst, HWND hWnd, UINT& nCmd)
    {
        nCmd = 0;
        if (!::IsMenu(hMenu))
            return false;
        if (bSelectFirst)
            ::PostMessage(hWnd, WM_KEYDOWN, VK_DOWN, 0);
        const UINT nFlags = (bRightToLeft ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN | TPM_RIGHTBUTTON;
        nCmd = static_cast<UINT>(
            ::TrackPopupMenu(hMenu, nFlags | TPM_RETURNCMD | TPM_NONOTIFY, ptScreen.x, ptScreen.y, 0, hWnd, nullptr));
        return true;
    }
};
