// CExtNCSB_ContainerServices: what the skinned non-client scroll bars
// (ncsb.h) and the dialog-control subclassing (subclass_child_controls.h) ask
// of the scroll containers and the themed scroll-bar control, which live in
// a later folder (toolkit/controls). The controls library installs its
// implementation in CExtServices (InstallNcsbContainerServices,
// toolkit/controls/ncsb_scroll_container.h); while none is installed, windows
// keep their own system scroll bars and "SCROLLBAR" children stay plain.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtNCSB_ContainerServices
{
public:
    static constexpr const char* kServiceName = "CExtNCSB_ContainerServices";
    virtual ~CExtNCSB_ContainerServices() = default;

    // A new container (CExtNCSB_ScrollContainer) serving hWndHost, of a kind
    // (0 outer wrapper, 1 corner square, 2 horizontal bar, 3 vertical bar),
    // its window created under pParent and, for kinds 2 and 3, hosting a
    // themed scroll bar. nullptr when it cannot be made; nothing is left
    // behind then. The container deletes itself when its window is destroyed.
    virtual CWnd* CreateScrollContainer(HWND hWndHost, int nKind, CWnd* pParent) { return nullptr; }
    // The scroll-bar control of a container of kind 2 or 3, nullptr for any
    // other window or kind.
    virtual CScrollBar* GetContainerScrollBar(CWnd* pContainer) { return nullptr; }
    // The bar's position query: its tracking position (bTrack) or its current
    // position.
    virtual int GetScrollBarPosition(CScrollBar* pBar, bool bTrack) { return 0; }
    // A new themed scroll bar that deletes itself after its window is gone
    // (CExtScrollBarDynamic), not attached to any window yet.
    virtual CScrollBar* NewScrollBarDynamic() { return nullptr; }
};

// The installed services, nullptr until the controls library installs them.