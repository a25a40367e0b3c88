// CExtReportGridGroupAreaWnd: the strip above a report grid that shows its
// grouping columns as a staircase of header-like items (each 4 pixels right
// of and 9 below the end of the one before, joined by elbow connectors), or
// a grey box with a hint while there are none. Header items dropped on it
// group by their column at the drop index; its own items are dragged back
// to the header, out of the grouping, or to another place; a click flips a
// group's direction.
//
// The window class "Talvex-ReportGroupArea" is registered once per process.
// The object deletes itself after its window is destroyed.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/mouse_capture_sink.h"

#include <vector>

class CExtReportGridWnd;
class CExtReportGridColumn;
class CExtReportGridSortOrder;

class CExtReportGridGroupAreaWnd : public CWnd, public CExtMouseCaptureSink
{
    DECLARE_DYNAMIC(CExtReportGridGroupAreaWnd)
public:
    explicit CExtReportGridGroupAreaWnd(CExtReportGridWnd* pOwner);
    ~CExtReportGridGroupAreaWnd() override;

    static LPCTSTR GetWindowClassName();
    static bool RegisterGroupAreaClass();

    // ---- its operations, in slot order -----------------------------------------------
    // After creation or subclassing; false makes creation fail.
    virtual bool InitializeArea();
    virtual INT GetMinHeight() const;
    virtual void SetMinHeight(INT nHeight);
    virtual INT GetMaxItemWidth() const;
    virtual void SetMaxItemWidth(INT nWidth);
    virtual CRect GetMargins() const;
    virtual void SetMargins(const RECT& rcMargins);
    // The owner's live order while the owner has a window, else null.
    virtual CExtReportGridSortOrder* GetSortOrder();
    virtual CSize CalcIdealSize();
    virtual CSize CalcItemSize(CExtReportGridColumn* pColumn);
    // Horizontal gap (4) and vertical step (9) between items.
    virtual CSize GetItemSpacing();
    // The connector's pen, how far left of an item's right edge it starts
    // and how far below its bottom it turns.
    virtual void GetConnectorPen(CPen& pen, INT& nInset, INT& nDrop);
    virtual INT HitTestItem(CPoint pt, RECT* prcItem = nullptr);
    virtual INT HitTestDropIndex(CPoint pt);
    virtual bool GetDropMarker(INT nIndex, CPoint& pt, INT& nHeight);
    virtual void PaintArea(CDC& dc);

    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwner; }
    CExtReportGridColumn* GetDraggedColumn() const { return m_pDraggedColumn; }
    // The item rectangles, one per grouping column, in client coordinates.
    void CalcItemRects(std::vector<CRect>& rects);
    // The drag of an item pressed at the point (client): phase 1 until the
    // mouse moves past the drag threshold or the button is released (a
    // release on the item flips its direction), phase 2 the drag proper.
    void TrackItemDrag(INT nItem, CPoint ptPress);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PrintArea(HDC hDC, LPARAM lParam);

    CExtReportGridWnd* m_pOwner;
    CExtReportGridColumn* m_pDraggedColumn;
    // Set when the area loses the focus while one of its items is dragged
    // (WM_KILLFOCUS is sent, never queued, so the drag loop reads it here).
    bool m_bDragFocusLost;
    bool m_bCreating;
    INT m_nMinHeight;
    INT m_nMaxItemWidth;
    CRect m_rcMargins;
};
