// CExtGridCellHeaderFilter: a header cell with a filter. Its drop-down
// button opens a menu with the sort commands, the command clearing the
// filter, a submenu of eight text conditions typed into the menu itself and
// a submenu listing the distinct values of its column (row) with check
// boxes. The grid asks it (IExtGridHeaderFilter) whether a data cell's text
// passes; the rows (columns) whose text fails are hidden.
#pragma once

#include "toolkit/base/ext_array.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/grid_header_filter.h"

class CExtPopupMenuWnd;

class CExtGridCellHeaderFilter : public CExtGridCellHeader, public IExtGridHeaderFilter
{
    DECLARE_SERIAL(CExtGridCellHeaderFilter)
public:
    // The filter flags.
    enum : BYTE
    {
        FILTER_VALUES_FROM_GRID = 0x01, // the value list is the grid's each time (no own copy)
        FILTER_SHOW_ALL = 0x02,         // "(Show All)": the value filter lets everything through
        FILTER_SORT_COMMANDS = 0x04,    // the menu offers sorting
        FILTER_TEXT = 0x08,             // the text conditions are enabled
        FILTER_VALUES = 0x10,           // the value filter is enabled
        FILTER_ALL = 0x1F,
    };
    // The eight conditions, in the order of their texts.
    enum e_condition_t : int
    {
        COND_EQUAL = 0,
        COND_NOT_EQUAL,
        COND_BEGINS,
        COND_NOT_BEGINS,
        COND_CONTAINS,
        COND_NOT_CONTAINS,
        COND_ENDS,
        COND_NOT_ENDS,
        COND_COUNT,
    };

    // Texts sorted byte-wise (the cells' text comparison).
    class CValueArray : public CExtArray<CString, const CString&>
    {
    public:
        int CompareElements(const CString& first, const CString& second) const override;
        // Sorted and without duplicates while the array is sorted or empty,
        // else appended.
        void AddValue(const CString& strValue);
        bool Contains(const CString& strValue) const;
        void CopyFrom(const CValueArray& other);
    };

    // The cell whose filter menu is open and the request it opened with, or
    // null.
    static CExtGridCellHeaderFilter* g_pFilterMenuCell;
    static CExtGridCellActionContext* g_pFilterMenuContext;

    explicit CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHeaderFilter() override;

    // ---- the operations of the cell table ----------------------------------------------
    // The header's record, then the filter state record.
    void Serialize(CArchive& ar) override;
    // The header's part; from another filter cell its texts, lists, flags
    // and edit width, else the filter of a new cell.
    void Assign(const CExtGridCell& other) override;
    // Against another filter cell the texts (raw), the shown values, the own
    // values; then the header's comparison.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The text freed, then the filter reset.
    void ResetValue() override;
    // The drop-down button shows kind 4 while the filter is active, else
    // kind 5, moved 2 down and 1 in, hovered only while pressed; nothing in
    // a group-area item (state flag 0x40000).
    void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bReserved, bool bEnabled,
                     CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                     INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The base layout with the drop-down button's right edge 3 pixels in.
    void CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent, RECT& rcCellText,
                       RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck, RECT& rcSortArrow, RECT& rcUp, RECT& rcDown,
                       RECT& rcDropDown, RECT& rcEllipsis, const SIZE& sizeFocusArrow, const SIZE& sizeIcon,
                       const SIZE& sizeCheck, const SIZE& sizeSortArrow, INT nButtonExtentUpDown,
                       INT nButtonExtentDropDown, INT nButtonExtentEllipsis, INT& nFocusGlyph, CExtGridWnd* pGrid,
                       CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                       DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // 0 in print; a shown drop-down button 6 pixels wider.
    INT GetButtonExtent(INT nButtonType, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                        const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                        DWORD dwHelperPaintFlags) const override;
    // A width 6 pixels more when a grid asks.
    INT MeasureCellExtent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                          INT nColType, INT nRowType, bool bWidth) const override;
    // Opens the filter menu under the drop-down button and runs its command.
    bool TrackDropDownPopup(CExtGridCellActionContext& context) override;
    // The grid's size when it gives one; else the base's without the
    // sizing flags 0x08 and 0x10.
    void OnPopupListBoxQueryMinSize(CSize& sizeMin, CExtGridCellActionContext& context,
                                    CExtPopupListBoxMenuWnd* pPopup) const override;
    // "(Show All)", then the values, checked as the filter shows them.
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    // A click toggles the current value's check; the list stays open.
    bool OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context) override;
    bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                LPDRAWITEMSTRUCT pDIS) override;
    // Widened by the check box and 4, at least as high as the box.
    bool OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    // ---- IExtGridHeaderFilter --------------------------------------------------------
    bool IsHeaderFilterActive() const override { return IsFilterActive(); }
    void ResetHeaderFilter() override { ResetFilter(); }
    bool HeaderFilterFails(const CExtGridCell& cellData) const override { return IsCellFilteredOut(cellData); }
    void SerializeHeaderFilterState(CArchive& ar) override { SerializeFilterState(ar); }
    // A plain filter cell holding this one's filter state.
    IExtGridHeaderFilter* NewHeaderFilterScratch() const override;
    // The filter state of a filter cell (another kind of scratch changes
    // nothing).
    void ApplyHeaderFilterScratch(const IExtGridHeaderFilter& scratch) override;

    // ---- its own operations, in slot order ----------------------------------------------
    virtual bool IsCellFilteredOut(const CExtGridCell& cell) const;
    // Active and failing the text conditions or the value filter.
    virtual bool IsTextFilteredOut(LPCTSTR pszText) const;
    // The first non-empty condition the text fails (byte-wise); false with
    // the text conditions disabled.
    virtual bool FailsTextConditions(LPCTSTR pszText) const;
    // Enabled and not showing all: the text is not a shown value.
    virtual bool FailsValueFilter(LPCTSTR pszText) const;
    virtual bool IsFilterActive() const;
    // No condition texts, no shown values, show-all set.
    virtual void ResetFilter();
    // Any of the sort, text and value flags.
    virtual bool IsFilterMenuAvailable() const;
    // Version 0, reserved 0, the flags (show-all in bit 0 … values from the
    // grid in bit 4), the eight texts, the shown values unless showing all,
    // the own values unless taken from the grid, the edit width. Another
    // version fails with CArchiveException::badSchema.
    virtual void SerializeFilterState(CArchive& ar);
    // The condition edits' message hook: nothing taken over.
    virtual bool OnConditionEditHook(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, CWnd* pEdit);
    // A changed text is applied at once; true.
    virtual bool OnConditionEditChanged(CWnd* pEdit, const CString& strOld, const CString& strNew);
    // The condition of the edit's id (30607-30614) takes the text and the
    // grid is told; another id, or the cancel flag, changes nothing.
    virtual void SetConditionText(CWnd* pEdit, LPCTSTR pszText, bool bCancel);
    virtual bool IsValueItemChecked(INT nIndex, CExtPopupInplaceListBox& wndListBox) const;
    // Item 0 is "(Show All)": it checks or unchecks everything.
    virtual void SetValueItemChecked(INT nIndex, bool bCheck, CExtPopupInplaceListBox& wndListBox,
                                     CExtGridCellActionContext& context);
    // The menu's items by the flags; false when it cannot be filled.
    virtual bool FillFilterMenu(CExtPopupMenuWnd* pMenu, CExtGridCellActionContext& context);

    // ---- state ------------------------------------------------------------------------------
    // The filter state alone (conditions, shown and listed values, flags,
    // condition edit width) from another filter cell.
    void AssignFilterState(const CExtGridCellHeaderFilter& other);
    const CString& GetConditionText(int nCondition) const { return m_arrConditions[nCondition]; }
    void SetConditionTextAt(int nCondition, LPCTSTR pszText);
    BYTE GetFilterFlags() const { return m_nFilterFlags; }
    void ModifyFilterFlags(BYTE nAdd, BYTE nRemove);
    CValueArray& GetShownValues() { return m_arrShown; }
    const CValueArray& GetShownValues() const { return m_arrShown; }
    CValueArray& GetValueList() { return m_arrValues; }
    const CValueArray& GetValueList() const { return m_arrValues; }
    INT GetConditionEditWidth() const { return m_nConditionEditWidth; }
    void SetConditionEditWidth(INT nWidth) { m_nConditionEditWidth = nWidth; }
    // The width the menu's edit fields get before scaling: a negative width
    // counts as 100.
    INT GetEffectiveConditionEditWidth() const { return m_nConditionEditWidth < 0 ? 100 : m_nConditionEditWidth; }
    // The column (row) values the grid collects for this cell's request.
    bool CollectGridValues(CExtGridCellActionContext& context, CValueArray& arrValues) const;

private:
    void NotifyFilterChanged(CExtGridCellActionContext& context);

    CString m_arrConditions[COND_COUNT];
    CValueArray m_arrShown;
    CValueArray m_arrValues;
    BYTE m_nFilterFlags;
    INT m_nConditionEditWidth;
};
