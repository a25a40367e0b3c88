// Frame-level utilities the docking code and the application share: the bar
// layout pass with a calculation query, the scan that keeps the OLE-control
// hosting flag of windows right after bars moved between windows, the status
// prompt of a command, drag detection, and the first window that is not a
// child. The bar
// commands, the re-framing of bars and the placement forwarders are class
// operations of CExtControlBar (control_bar.h).
#pragma once

#include "framework/framework.h"

// The toolkit's form of CWnd::RepositionBars. Every permanent child but the
// rest window is first sent CExtControlBar::g_nMsgQueryRepositionCalcEffect
// with a CExtControlBar::BarQueryData record; a child whose id lies in
// [nIDFirst, nIDLast] then gets WM_SIZEPARENT, unless the pass is a query
// (nFlags 1) and the child answered that it takes no space. nFlags: 0 lay
// out, 1 query, 2 lay out with the rectangle's four values as borders of
// the rest window.
void RepositionBarsWithQuery(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = 0,
                             LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, bool bStretch = true);

// True when the window hosts an OLE control itself; otherwise its permanent
// children are scanned (recursively) and WF_OLECTLCONTAINER of the window is
// set when one of them answered true, cleared otherwise. A frame also scans
// the toolkit mini frames its bars float in. False for a null window.
bool ScanChildrenForFlag(CWnd* pWnd);

// Shows the status prompt of a command: from the command manager straight
// into pane 0 of the frame's status bar (-1 when that bar has no pane with
// id 0), otherwise through WM_SETMESSAGESTRING to the frame (its answer).
// 0 for a null window.
LRESULT SetStatusBarPromptForCommand(CWnd* pWnd, UINT nCmdID);

// Captures the mouse and waits: true when the cursor leaves the drag
// rectangle around (x, y) (screen) before nButtonUpMsg, WM_CANCELMODE or
// WM_ACTIVATEAPP arrive (these stay queued; the answer is false).
bool DetectDragStart(HWND hWnd, int x, int y, UINT nButtonUpMsg);
// DetectDragStart from a client point, repeated while the cursor has not
// moved from the start; true once it has.
bool DragDetectFromPoint(HWND hWnd, POINT ptClient, UINT nButtonUpMsg);

// The MDI client of a frame is found by FindMdiClientWindow of the frame
// skin (toolkit/frame/nc_frame_watch_mdimf.h).
// The first window up the parent chain (the window itself included) that is
// not a child window.
HWND GetNonChildAncestor(HWND hWnd);
