// Command drag and drop of the customization site: the drop source that
// shows the copy, move and no-drop cursors and notes the last effect, the
// drop target that hands a bar the dragged nodes, and the resizer window
// with which a field button's width is dragged. The drag data is a private
// clipboard format named after the toolkit version, process, thread and
// host window; its two 4-byte values only identify the site's own drag in
// progress, and a target takes the nodes from the site, never from the
// data.
#pragma once

#include "framework/framework.h"
#include "framework/ole_drag_source.h"
#include "framework/ole_drop.h"

#include "toolkit/toolbar/customize/customize_site.h"

class CExtCustomizeSite::CCmdDropSource : public COleDropSource
{
public:
    CCmdDropSource(ICustomizeDropSource* pSource, CExtCustomizeSite* pSite);
    ~CCmdDropSource() override;

    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;

    ICustomizeDropSource* m_pSource;
    CExtCustomizeSite* m_pSite;
    HCURSOR m_hCursorNoDrop;
    HCURSOR m_hCursorMove;
    HCURSOR m_hCursorCopy;
    DROPEFFECT m_nLastEffect;
    bool m_bCancelled;
};

class CExtCustomizeSite::CCmdDropTarget : public COleDropTarget
{
public:
    CCmdDropTarget(ICustomizeDropTarget* pTarget, CExtCustomizeSite* pSite);

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

    // The drag data in the object, empty when it is not this site's own
    // drag in progress.
    CmdDragData ReadDragData(COleDataObject* pDataObject) const;

    ICustomizeDropTarget* m_pTarget;
    CExtCustomizeSite* m_pSite;

private:
    DROPEFFECT AnswerOf(int nAnswer) const;
};

class CExtCustomizeSite::CResizerWnd : public CWnd
{
public:
    CResizerWnd(CExtCustomizeSite* pSite, bool bHorizontal);
    ~CResizerWnd() override;

    // Tracks the frame over the rectangle (client coordinates of pWnd)
    // until the left button goes up (true, rect receives the result) or the
    // track is cancelled (false). nEdge < 1 moves the left or top edge.
    bool TrackResizer(CWnd* pWnd, CRect& rect, int nEdge, int nMin, int nMax);

    CExtCustomizeSite* m_pSite;
    CWnd* m_pWndTrack;
    HCURSOR m_hCursor;
    COLORREF m_clrFrame;
    CSize m_sizeThickness;
    CRect m_rcTrack;
    HRGN m_hRgn;
    int m_nEdge;
    int m_nMin;
    int m_nMax;
    bool m_bHorizontal;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ClampSize();
    void Reshape();
};
