// CExtPPVW_ToolBar: the tool bar on top of the preview container. Its
// buttons come from the tool-bar resource of the preview's commands, with
// text labels before the page, page-mode, view-mode and zoom groups; the
// buttons that make no sense inside a preview (quick print, print preview,
// options) are removed, and with the host's zoom-slider flag a zoom slider
// takes the place of the Zoom In and Zoom Out buttons. Its commands go to
// the host (its owner); the right button and the context menu do nothing.
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"

class CExtPPVW_HostWnd;

class CExtPPVW_ToolBar : public CExtToolControlBar
{
    DECLARE_DYNCREATE(CExtPPVW_ToolBar)
public:
    CExtPPVW_ToolBar();

    // The index of the first button of the command (-1 when none).
    int FindButtonIndex(UINT nCmdID) const;
    // Hides Zoom In and Zoom Out and puts the zoom slider after Zoom Out
    // (once); false when it could not be made.
    bool AddZoomSlider();

    CExtPPVW_HostWnd* m_pHost;
    CExtZoomScrollBar m_wndZoomSlider;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
