// CExtTabWndSiteServices: what the tab strips ask of docking and the tool
// bars, which live in later folders: whether a window is in customize mode or
// context-help mode, the print-preview and OLE state of a frame, the bars'
// popup-menu event, the answer to the docking layout's reposition query, and
// what the dynamic bar site does with tab drags and with the buttons of its
// document area. Docking and the tool bars install their implementation
// through CExtServices; until they do, the defaults below answer: no
// customize site, the frames' own help flag, no preview, no OLE item, no
// handler of the popup-menu event (so no context menu), no answer to the
// reposition query, no site that takes a drag over, has a document area or
// handles a button.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtPopupMenuWnd;
class CExtTabWnd;

class CExtTabWndSiteServices
{
public:
    static constexpr const char* kServiceName = "CExtTabWndSiteServices";
    virtual ~CExtTabWndSiteServices() = default;

    // The window's customize site is in customize mode.
    virtual bool IsCustomizeMode(CWnd* pWnd) { return false; }
    // The window's frame, or a frame above it, is in Shift+F1 context-help
    // mode. Default: the help flag of the window's parent frames.
    virtual bool IsContextHelpModeActive(CWnd* pWnd);
    // The frame's active view is a print preview.
    virtual bool IsPrintPreviewActive(CFrameWnd* pFrame) { return false; }
    // The frame's active view holds an OLE in-place active item.
    virtual bool IsOleInPlaceActive(CFrameWnd* pFrame) { return false; }
    // Raises the bars' popup-menu event (kind 7: an MDI tab strip, 16: a page
    // container's strip) for the source window at a screen point, before or
    // after (bAfter) the menu is filled; true when a handler took it.
    virtual bool NotifyPopupMenuEvent(UINT nEventKind, CExtPopupMenuWnd* pPopup, CWnd* pWndSource,
                                      const POINT& ptScreen, UINT nMessage, CObject* pObject, bool bAfter)
    {
        return false;
    }
    // The reposition query's record (the query message's WPARAM): when it
    // asks about a frame window (kind 1), sets its answer bit; true when it
    // did.
    virtual bool AnswerRepositionQueryForFrame(WPARAM wParam) { return false; }
    // A drag of the strip's item begins; the dynamic bar site that owns the
    // item's window (hWndItem, a live window) takes it over when it answers
    // true, and the strip then does not drag.
    virtual bool TakeOverTabDrag(CExtTabWnd* pTabWnd, int nIndex, HWND hWndItem) { return false; }
    // The frame's dynamic bar site shows its documents in this tab page
    // container (the site's document area).
    virtual bool IsDocumentAreaContainer(CFrameWnd* pFrame, CWnd* pContainer) { return false; }
    // One of the bars of the frame's dynamic bar site shows this page window.
    virtual bool IsDocumentAreaPage(CFrameWnd* pFrame, HWND hWndPage) { return false; }
    // A button of the strip of the dynamic bar site's document area was
    // pressed or released (hit code, mouse button 1, 2 or 16, key flags);
    // true when the site handled it.
    virtual bool OnDocumentAreaTabButton(CExtTabWnd* pTabWnd, LONG nHitTest, bool bPressed, int nMouseButton,
                                         UINT nKeyFlags)
    {
        return false;
    }
};
