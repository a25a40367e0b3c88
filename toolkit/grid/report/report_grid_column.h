// CExtReportGridColumn: a column of the report grid. It is the top header
// cell of its storage column (a header cell with a filter) and knows its
// name (the header text), its category and a few permissions. While active
// it is shown in the header; while inactive it stays, with every cell of its
// column, in the provider's reserved columns.
//
// Flags (bits 0-4 of the flags byte, all set by default): 0x01 active,
// 0x02 grouping allowed, 0x04 sort ascending, 0x08 listed in the columns
// menu, 0x10 alignment commands enabled. Second style word: 0x1 sorting not
// allowed, 0x2 the header cell may not be dragged. The report provider writes
// the header marks: style 0x100000 in the sort order, 0x200000 descending.
//
// Archive: the header-filter cell's, the category, a word with the five
// flags in bits 0-4. The menu index and the owner grid are not stored.
#pragma once

#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/theme/core/paint_grid_cells.h"

class CExtReportGridWnd;

class CExtReportGridColumn : public CExtGridCellHeaderFilter, public CExtReportGridColumnThemeServices
{
    DECLARE_SERIAL(CExtReportGridColumn)
public:
    enum : BYTE
    {
        COLUMN_ACTIVE = 0x01,
        COLUMN_GROUPABLE = 0x02,
        COLUMN_SORT_ASCENDING = 0x04,
        COLUMN_IN_MENU = 0x08,
        COLUMN_ALIGNMENT = 0x10,
        COLUMN_FLAGS_ALL = 0x1F,
    };
    enum : DWORD
    {
        // Second style word.
        COLUMN_NO_SORT = 0x00000001,
        COLUMN_NO_DRAG = 0x00000002,
        // First style word: the header marks.
        COLUMN_SORTED_MARK = 0x00100000,
        COLUMN_DESCENDING_MARK = 0x00200000,
    };

    explicit CExtReportGridColumn(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtReportGridColumn() override;

    // ---- the operations of the cell table ----------------------------------------------
    void Serialize(CArchive& ar) override;
    // The filter cell's part; from a report column its category, flags and
    // menu index, from another cell category "", all flags, index 0.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // With an owner grid, the grid renames the column first.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // A right-button release not handled by the base opens the grid's
    // context menu for this column.
    bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                     UINT nFlags) override;
    // A click ending the header press tracking sorts through
    // OnHeaderSortClick; a drag stays the grid's.
    bool OnPressTrackEnd(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags, bool bClick,
                         bool bDrag) override;
    bool PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    void PaintSortArrow(const RECT& rcSortArrow, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                        const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                        DWORD dwHelperPaintFlags) const override;
    COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;

    // ---- its own operations, in slot order ----------------------------------------------
    virtual CString GetName() const;
    virtual void SetName(LPCTSTR pszName);
    virtual CString GetCategory() const;
    virtual void SetCategory(LPCTSTR pszCategory);
    // Text and category stored directly; the grid is not told.
    virtual void SetNameAndCategory(LPCTSTR pszName, LPCTSTR pszCategory);
    virtual bool IsListedInColumnsMenu() const;
    virtual void SetListedInColumnsMenu(bool bListed);
    virtual bool IsAlignmentChangeable() const;
    virtual void SetAlignmentChangeable(bool bChangeable);
    virtual bool IsGroupable() const;
    virtual void SetGroupable(bool bGroupable);
    virtual bool IsSortable() const;
    virtual void SetSortable(bool bSortable);
    virtual bool IsDraggable() const;
    virtual void SetDraggable(bool bDraggable);
    virtual bool IsSortAscending() const;
    virtual void SetSortAscending(bool bAscending);
    // The column's item in the group area: the wider of its extent (75
    // when it has none) and its measured content; the grid's first top
    // header row high (23 without a grid).
    virtual CSize MeasureGroupAreaItem(CDC& dc) const;
    // The header click: arguments grid, hit, button, key flags, released,
    // already handled; true when the click counts as handled.
    virtual bool OnHeaderSortClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags,
                                   bool bReleased, bool bHandled);

    bool IsActive() const { return (m_nFlags & COLUMN_ACTIVE) != 0; }
    void SetActiveFlag(bool bActive);
    BYTE GetFlags() const { return m_nFlags; }
    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwnerGrid; }
    void SetOwnerGrid(CExtReportGridWnd* pGrid) { m_pOwnerGrid = pGrid; }
    INT GetMenuIndex() const { return m_nMenuIndex; }
    void SetMenuIndex(INT nIndex) { m_nMenuIndex = nIndex; }

    // ---- CExtReportGridColumnThemeServices ------------------------------------------
    CObject* GetReportGrid() override;

protected:
    INT m_nMenuIndex;
    BYTE m_nFlags;
    CString m_strCategory;
    CExtReportGridWnd* m_pOwnerGrid;
};
