// CExtNCSB_ScrollContainer: the small windows (class
// "Talvex-NCSB_ScrollContainer") that the skinned non-client scroll bars
// (toolkit/frame/ncsb.h) lay over a standard control's scroll-bar areas:
// kind 2 holds a horizontal and kind 3 a vertical themed scroll bar
// (CExtScrollBar), kind 1 fills the corner square between them, kind 0 is a
// wrapper that takes the control's place and becomes its parent. A bar
// container passes its bar's scroll messages on to the control as if its own
// non-client bar had sent them. The object deletes itself when its window is
// destroyed.
//
// InstallNcsbContainerServices puts the controls library's implementation
// of CExtNCSB_ContainerServices in place for the frame library; a program
// calls it at start-up (toolkit/toolkit_services.h does it with the rest).
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/frame/ncsb_container_services.h"

class CExtNCSB_ScrollContainer : public CWnd
{
    DECLARE_DYNAMIC(CExtNCSB_ScrollContainer)
public:
    enum : int
    {
        KIND_OUTER = 0,
        KIND_CORNER = 1,
        KIND_HORZ = 2,
        KIND_VERT = 3,
    };
    // The control id of child containers and of the bars.
    enum : UINT
    {
        CTRL_ID = 0x7FFE,
    };
    static const char g_szClassName[];

    CExtNCSB_ScrollContainer(HWND hWndHost, int nKind);
    ~CExtNCSB_ScrollContainer() override;

    // The host when it is still a window, else nullptr.
    HWND GetHostWindow() const;
    CExtScrollBar* GetScrollBar() const { return m_pScrollBar; }
    int GetKind() const { return m_nKind; }

    // Makes the bar of a kind 2 or 3 container over its client area; a popup
    // host's bar (bChildHost false) never takes the activation.
    virtual CExtScrollBar* CreateScrollBar(bool bChildHost);
    // Creates the window under pParent (a child window for a child host, a
    // popup owned by pParent otherwise) and, for kinds 2 and 3, its bar.
    // False for a missing host or when any step fails (no window is left).
    virtual bool Create(CWnd* pParent);

    static bool RegisterContainerClass();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    HWND m_hWndHost;
    int m_nKind;
    CExtScrollBar* m_pScrollBar = nullptr;
    // Set once Create succeeded: the object then deletes itself with its
    // window.
    bool m_bAutoDelete = false;
};

// Puts the services in place; a program that wants themed non-client scroll
// bars calls it at start-up.
void InstallNcsbContainerServices();
