// CExtScrollContainerWnd: a scroll window that scrolls exactly one child
// window, the content, by moving it: the content sits at minus the scroll
// positions, and a content smaller than the visible area in a direction is
// stretched to fill it. The container makes its own pair of themed bars
// (CExtScrollBar, horizontal id 2 at the bottom, vertical id 1 at the right)
// and a label that covers the box between them; it paints only a
// background. Pages are 100 pixels, lines 1 pixel.
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/frame/label.h"

class CExtScrollContainerWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollContainerWnd)
public:
    // The container flags (m_nContainerFlags); no other bits exist.
    enum eContainerFlags : BYTE
    {
        ContainerAutoDelete = 0x01,   // the object deletes itself after its window
        ContentPreTranslate = 0x02,   // PreTranslateMessage asks the content first
        ContentCommandRouting = 0x04, // OnCmdMsg asks the content first
        ContentFocus = 0x08,          // the focus passes on to the content
        ContentEnableSync = 0x10,     // the content is enabled and disabled with the container
        ContainerInitialFlags = ContentFocus,
    };
    enum : UINT
    {
        ID_VERT_BAR = 1,
        ID_HORZ_BAR = 2,
        ID_CORNER_LABEL = 3,
        INITIAL_REDRAW_FLAGS = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW,
        // The label's and the content's placement.
        CHILD_PLACEMENT_FLAGS = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER,
    };

    CExtScrollContainerWnd();
    ~CExtScrollContainerWnd() override;

    // ---- the operations derived classes override, in this order ----------

    // False when the object already has a window.
    virtual bool Create(CWnd* pParent, const RECT& rc, UINT nID);
    // The first child in z-order that is neither a scroll bar nor the
    // corner label.
    virtual CWnd* GetContentWindow();

    // CExtScrollWnd.
    CSize GetTotalSize() override { return m_sizeContent; }
    CSize GetPageSize(int) override { return CSize(100, 100); }
    CSize GetLineSize(int) override { return CSize(1, 1); }
    void CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput = nullptr) override;
    CPoint GetScrollPositionsOf() override { return CPoint(0, 0); }
    // Moves the content; true when a position changed.
    bool ScrollByOffset(int dx, int dy, bool bDoScroll) override;
    void PaintContent(CDC& dc) override;
    void PaintScrollBarCorner(CDC& dc, const RECT& rc) override;

    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    bool IsContainerFlag(BYTE nFlag) const { return (m_nContainerFlags & nFlag) != 0; }

    // ---- data --------------------------------------------------------------

    // The content's size, the total scroll size; (0, 0): taken from the
    // content window at the next layout.
    CSize m_sizeContent = CSize(0, 0);
    CExtScrollBar m_wndScrollBarH;
    CExtScrollBar m_wndScrollBarV;
    CExtLabel m_wndCornerLabel;
    // The background; -1: the theme's.
    COLORREF m_clrBackground = static_cast<COLORREF>(-1);
    BYTE m_nContainerFlags = ContainerInitialFlags;
    // RedrawWindow flags applied after every scroll; 0: none.
    UINT m_nRedrawFlags = INITIAL_REDRAW_FLAGS;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreateContainer();
    // Places the content at minus the positions with the size given.
    void PlaceContent(CWnd* pContent, int cx, int cy, UINT nFlags);
};
