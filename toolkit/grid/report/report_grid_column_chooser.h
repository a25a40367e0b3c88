// The report grid's field chooser: a one-column grid listing the inactive
// columns of one category (copies of them, sorted by name), docked at a side
// of the report grid or floating in its own small frame, with the category
// combo box on top (report_grid_category_combo.h). Both the chooser and its
// frame delete themselves after their windows are destroyed; the chooser
// then clears the report grid's pointer to it.
#pragma once

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/grid/grid_wnd.h"

class CExtReportGridWnd;

class CExtReportGridColumnChooserWnd : public CExtGridWnd
{
    DECLARE_DYNAMIC(CExtReportGridColumnChooserWnd)
public:
    // The dock sides (the frame's dock-bar identifiers).
    enum : INT
    {
        DOCK_TOP = 59419,
        DOCK_LEFT = 59420,
        DOCK_RIGHT = 59421,
        DOCK_BOTTOM = 59422,
        DOCK_FLOATING = 59423,
    };

    explicit CExtReportGridColumnChooserWnd(CExtReportGridWnd* pOwner);
    ~CExtReportGridColumnChooserWnd() override;

    // ---- its own operations, in slot order ------------------------------------------
    // The width or height taken when docked at each side (left, top, right,
    // bottom); values of 0 or less become 1.
    virtual CRect GetDockedExtents() const;
    virtual void SetDockedExtents(const RECT& rcExtents);
    virtual INT GetDockSide() const;
    // A change places the chooser again (the owner's PlaceColumnChooser).
    virtual void SetDockSide(INT nDockSide);

    // Lists the inactive columns of the category (null: none).
    void ShowCategory(LPCTSTR pszCategory);
    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwner; }
    void DetachOwner() { m_pOwner = nullptr; }

    // ---- grid overrides ---------------------------------------------------------------
    bool OnInitialUpdate() override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter) override;
    bool HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                 DWORD dwHelperPaintFlags) override;
    void PaintForeground(CDC& dc, bool bFocused) override;
    // A press on an entry may start dragging it (no Shift or Alt).
    bool IsDragSelectEnabled() override { return true; }
    CSize GetDragThreshold() override { return CSize(3, 3); }
    // The drag of an entry to the owner's header or group area: the loop
    // runs on the thread's queue; a key or character ends it with nothing.
    void BeginDrag(const CExtGridHitTestInfo& hit) override;

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CExtReportGridWnd* m_pOwner;
    CRect m_rcDockedExtents;
    INT m_nDockSide;
    CExtScrollBar m_wndScrollBarV;
};

// The small frame a floating field chooser lives in. Closing it only hides
// the chooser.
class CExtReportGridColumnChooserMiniFrameWnd : public CMiniFrameWnd
{
    DECLARE_DYNAMIC(CExtReportGridColumnChooserMiniFrameWnd)
public:
    explicit CExtReportGridColumnChooserMiniFrameWnd(CExtReportGridWnd* pOwner);

    static LPCTSTR GetWindowClassName();
    static bool RegisterMiniFrameClass();
    // Makes the frame for the owner's chooser and moves the chooser into it.
    bool CreateFor(CExtReportGridColumnChooserWnd* pChooser);
    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwner; }

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CExtReportGridWnd* m_pOwner;
};
