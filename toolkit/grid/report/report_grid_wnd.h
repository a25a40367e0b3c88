// CExtReportGridWnd: the report list. A tree grid whose rows are data rows
// (CExtReportGridItem, added by the application) and group rows (built by
// the provider from the grouping columns of the sort order), and whose
// columns are CExtReportGridColumn header cells registered by name and
// category. Columns are shown (active) or hidden (inactive) by moving their
// storage column between the provider's inner and reserved columns.
//
// Report style (default 30): 0x01 preview mode; 0x02 the Office look;
// 0x04 every group row expanded after a regroup; 0x08 the header context
// menu; 0x10 its columns submenu; 0x20 bold group captions; 0x40 grouped
// columns stay in the header; 0x80 the last active column may be hidden.
//
// Companion windows (the field chooser, its category combo box, the group
// area) are made on first request through the factory hooks, only while the
// grid has a window; a failed creation is tried again on the next request.
//
// Sources: report_grid_wnd.cpp (fields, styles, initialization, the base
// overrides, sort order, validation, regrouping), report_grid_wnd_operations.cpp
// (the column registry, activation, column styles, data rows, selection
// helpers), report_grid_texts.cpp (texts and messages),
// report_grid_wnd_pending.cpp (the companion windows' factories, the context
// menu, the commands, the saved state and the painting hooks: neutral
// answers until they are built).
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/grid/report/report_grid_column.h"
#include "toolkit/grid/report/report_grid_data_provider.h"
#include "toolkit/grid/report/report_grid_ids.h"
#include "toolkit/grid/report/report_grid_item.h"
#include "toolkit/grid/report/report_grid_sort_order.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"

#include "toolkit/menu/popup_menu_wnd.h"

class CExtReportGridGroupAreaWnd;
class CExtReportGridColumnChooserWnd;

#include <vector>

class CExtReportGridWnd : public CExtTreeGridWnd, public CExtReportGridThemeServices
{
    DECLARE_DYNCREATE(CExtReportGridWnd)
public:
    enum : DWORD
    {
        REPORT_PREVIEW = 0x01,
        REPORT_OFFICE_LOOK = 0x02,
        REPORT_EXPAND_GROUPS = 0x04,
        REPORT_CONTEXT_MENU = 0x08,
        REPORT_COLUMNS_MENU = 0x10,
        REPORT_BOLD_GROUPS = 0x20,
        REPORT_KEEP_GROUPED_VISIBLE = 0x40,
        REPORT_HIDE_LAST_COLUMN = 0x80,
        REPORT_DEFAULT = 0x1E,
    };
    enum : BYTE
    {
        // The paint context byte.
        PAINTING_GROUP_AREA = 0x01,
        PAINTING_HEADER_BACKGROUND = 0x02,
    };
    enum : UINT
    {
        ID_COLUMN_CHOOSER = 7000,
        ID_GROUP_AREA = 7001,
    };
    // The one header image of the Office look (the Office 2003 theme paints
    // report headers with it): empty when the start-up's value-editors step
    // builds it, loaded by the first report grid from bitmap 583.
    static CExtBitmap& GetHeaderBitmap();
    static bool LoadHeaderBitmap();

    CExtReportGridWnd();
    ~CExtReportGridWnd() override;

    // ---- added operations, in slot order -------------------------------------------
    virtual DWORD GetReportStyle() const;
    virtual DWORD ModifyReportStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    virtual DWORD GetReportStyleEx() const;
    virtual DWORD ModifyReportStyleEx(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    virtual INT GetMaxGroupCount() const;
    virtual INT SetMaxGroupCount(INT nCount, bool bRedraw = true);
    virtual void ShowMaxGroupCountMessage();
    // The provider's live order.
    virtual CExtReportGridSortOrder* GetSortOrder();
    virtual bool SetSortOrder(const CExtReportGridSortOrder& order, bool bShowMessages = true, bool bRedraw = true);
    virtual bool Regroup(bool bRedraw = true);
    virtual bool ValidateSortOrder(const CExtReportGridSortOrder& order, bool bShowMessages = true);
    virtual CWnd* GetCategoryComboBox();
    virtual bool IsCategoryComboBoxVisible();
    virtual void ShowCategoryComboBox(bool bShow = true);
    virtual CWnd* GetColumnChooser();
    virtual bool IsColumnChooserVisible();
    virtual void ShowColumnChooser(bool bShow = true);
    virtual CWnd* GetGroupArea();
    virtual bool IsGroupAreaVisible();
    virtual void ShowGroupArea(bool bShow = true);
    // A class must derive from CExtReportGridColumn (null: that class).
    virtual CExtReportGridColumn* AddColumn(LPCTSTR pszName, LPCTSTR pszCategory = nullptr, bool bActive = true,
                                            bool bRedraw = true, CRuntimeClass* pColumnClass = nullptr);
    // By name (and category), else every column of a category, else every
    // column; a negative position means the end.
    virtual bool ActivateColumn(LPCTSTR pszName, LPCTSTR pszCategory = nullptr, bool bActivate = true,
                                LONG nPosition = -1, bool bRedraw = true);
    virtual bool IsColumnActive(LPCTSTR pszName, LPCTSTR pszCategory = nullptr);
    // Case-sensitive within the category; null texts are "".
    virtual CExtReportGridColumn* FindColumn(LPCTSTR pszName, LPCTSTR pszCategory = nullptr);
    virtual INT GetColumnCount(bool bActive, bool bInactive);
    virtual POSITION GetFirstColumnPosition(LPCTSTR pszCategory = nullptr, bool bActive = true, bool bInactive = true);
    virtual CExtReportGridColumn* GetNextColumn(POSITION& pos, LPCTSTR pszCategory = nullptr, bool bActive = true,
                                                bool bInactive = true);
    virtual bool RemoveColumn(CExtReportGridColumn* pColumn, bool bRedraw = true);
    virtual bool IsOwnColumn(const CExtReportGridColumn* pColumn) const;
    virtual INT ApplyStyleToColumnCells(CExtReportGridColumn* pColumn, CExtTreeGridCellNode* pNode, DWORD dwValue,
                                        DWORD dwMask, bool bSecondWord);
    virtual void ModifyColumnStyle(CExtReportGridColumn* pColumn, DWORD dwValue, DWORD dwMask, bool bSecondWord,
                                   bool bRedraw = true);
    virtual void SetColumnImageAlignH(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw = true);
    virtual void SetColumnImageAlignV(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw = true);
    virtual void SetColumnTextAlignH(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw = true);
    virtual void SetColumnTextAlignV(CExtReportGridColumn* pColumn, DWORD dwValue, bool bRedraw = true);
    // As many rows as the array has entries, appended under the root; the
    // new items are stored in the array.
    virtual bool InsertItems(CTypedPtrArray<CPtrArray, CExtReportGridItem*>& arrItems, bool bRegroup = true,
                             bool bRedraw = true);
    // Group rows left empty are removed upwards; the root never is.
    virtual bool RemoveItem(CExtReportGridItem* pItem, bool bFocusNeighbour = true, bool bRedraw = true);
    virtual LONG SelectItemRows(CExtReportGridItem* pItem);
    virtual bool RemoveItemAt(CExtReportGridItem* pItem, bool bFocusNeighbour = true, bool bRedraw = true);
    virtual LONG RemoveAllItems(bool bRedraw = true);
    virtual bool ExtendSelectionToGroups(bool bRedraw, CExtReportGridItem** ppNextItem);
    virtual bool DeleteSelectedItems(bool bRedraw = true);
    virtual bool IsTopLevelItem(CExtTreeGridCellNode* pNode);
    virtual CExtGridCell* GetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                      CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                                      bool bUseColumnDefaultValue = true);
    virtual bool SetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem, const CExtGridCell* pCell,
                             bool bReplace = false);
    virtual CExtReportGridItem* GetFocusedItem();
    virtual CExtReportGridItem* ItemFromNode(CExtTreeGridCellNode* pNode);
    virtual bool IsGroupedColumnKeptVisible(LPCTSTR pszName, LPCTSTR pszCategory = nullptr);
    virtual void PlaceColumnChooser();
    virtual CWnd* CreateColumnChooser();
    virtual CWnd* CreateCategoryComboBox();
    virtual CWnd* CreateGroupArea();
    virtual void OnCategoryAdded(LPCTSTR pszCategory);
    virtual void OnCategoryRemoved(LPCTSTR pszCategory);
    virtual void PaintGroupRow(CDC& dc, CExtReportGridItem* pItem, int nColumnPos, int nRowPos, int nColumn, int nRow,
                               const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode,
                               DWORD dwMarks);
    virtual void GetGroupRowCaption(CExtReportGridItem* pItem, CString& strCaption, ULONG nLevel);
    virtual CString GetSortByTipText(CExtReportGridColumn* pColumn);
    virtual CString GetChooserEmptyText();
    virtual CString GetChooserCaption();
    virtual CString GetGroupAreaEmptyText();
    virtual CString GetEmptyGridText();
    virtual void ShowCannotGroupSortMessage(const CExtReportGridSortOrder& order, INT nIndex, bool bGrouping);
    virtual INT OnGroupsRebuilt();
    virtual INT GetItemExtraSpace(CExtReportGridItem* pItem, bool bAfter);
    virtual bool PaintHeaderSkin(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwAreaFlags,
                                 DWORD dwHelperPaintFlags);
    virtual void PaintPreviewArea(CDC& dc, const RECT& rc, CExtReportGridItem* pItem, CExtGridCell* pPreviewCell);
    virtual COLORREF GetPreviewTextColor(CExtReportGridItem* pItem);
    virtual CString GetCommandProfileName() const;
    virtual bool RegisterCommands();
    virtual void UnregisterCommands();
    virtual CExtReportGridColumn* GetContextColumn();
    // Only with report style bit 3; false when no menu was tracked.
    virtual bool TrackContextMenu(CWnd* pWndSrc, CExtReportGridColumn* pColumn, CPoint ptScreen,
                                  const RECT* prcItem = nullptr, const RECT* prcCell = nullptr, UINT nTrackFlags = 0);
    virtual bool BuildContextMenu(CExtPopupMenuWnd* pPopup, CWnd* pWndSrc, CExtReportGridColumn* pColumn,
                                  UINT nTrackFlags);
    virtual bool SerializeState(CArchive& ar, bool bIncludeStyles = true, bool bIncludeSortOrder = true,
                                bool bThrowErrors = false, bool* pbMismatch = nullptr);
    virtual void OnItemInserted(CExtReportGridItem* pItem);
    virtual bool SerializeColumnStates(CArchive& ar, bool bRedraw = true, bool bThrowErrors = false);

    // ---- plain operations ---------------------------------------------------------------
    bool IsPreviewMode() const { return (m_dwReportStyle & REPORT_PREVIEW) != 0; }
    void SetPreviewMode(bool bOn, bool bRedraw = true);
    bool ActivateColumnCell(CExtReportGridColumn* pColumn, bool bActivate = true, LONG nPosition = -1,
                            bool bRedraw = true);
    bool IsColumnCellActive(CExtReportGridColumn* pColumn);
    INT RemoveColumns(LPCTSTR pszName, LPCTSTR pszCategory, bool bRedraw = true);
    void CollectColumns(LPCTSTR pszCategory, CTypedPtrArray<CPtrArray, CExtReportGridColumn*>& arrColumns,
                        bool bActive = true, bool bInactive = true);
    // Keeps the (category, name) registry in step when a column is renamed
    // or moved to another category.
    bool RenameColumn(LPCTSTR pszOldName, LPCTSTR pszOldCategory, LPCTSTR pszNewName, LPCTSTR pszNewCategory,
                      bool bRedraw = true);
    CExtReportGridDataProvider& GetReportProvider();
    bool IsInitialized() const { return m_bInitialized; }
    BYTE GetPaintContext() const { return m_nPaintContext; }
    void SetPaintContext(BYTE nContext) { m_nPaintContext = nContext; }
    INT GetColumnCommandId() const { return m_nColumnCommandId; }
    // The three update locks: layout, column visibility, row visibility.
    void LockUpdates(bool bLock);
    // The grid's own count of data columns (the painters' question).
    LONG GetColumnCount() override;

    // ---- CExtReportGridThemeServices ------------------------------------------------
    DWORD GetReportGridFlags() override;
    DWORD GetReportGridStyle() override;
    HWND GetReportGridHwnd() override;
    const CExtBitmap& GetHeaderImage() override;

    // ---- overrides of the tree grid and the grid ----------------------------------------
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    bool OnInitialUpdate() override;
    void UpdateScrollBars() override;
    void PaintFocusRect(CDC& dc, const RECT& rc) override;
    bool EnsureColumnVisible(int nColumn, bool bRedraw = true) override;
    bool EnsureRowVisible(int nRow, bool bRedraw = true) override;
    // The provider's active columns.
    int GetInnerColumnCount() override;
    int GetInnerRowCount() override;
    bool IsCellSelected(int nColumn, int nRow) override;
    bool IsCellSelectedAt(int nColumn, int nRow) override;
    bool QueryGridLine(bool bHorz, CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                       const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override;
    bool BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                          const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, bool bReplaceActive,
                          LPCTSTR pszText, HWND hWndParent) override;
    void EndHover(bool bReleaseCapture) override;
    bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt) override;
    CExtGridDataProvider& OnGridQueryDataProvider() override;
    // The grid's own header-click sorting: nothing, success.
    bool SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge = false, bool bToggle = false,
                      bool bRedraw = true) override;
    bool SortByIndex(int nIndex, bool bRowHeader, bool bAscending, bool bKeepOtherKeys) override;
    // Refused for a column that may not be dragged.
    void DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags) override;
    // A header item's image hangs centred under the pointer, as the group
    // area's and the field chooser's do.
    bool IsDragImageCentredOnPointer() override;
    void HitTestHeaderDragTarget(const CExtGridHitTestInfo& hitDragged, CExtGridHitTestInfo& hitTarget, int x,
                                 int y) override;
    void OnHeaderItemDroppedOutside(const CExtGridHitTestInfo& hitDragged) override;
    int OnHeaderItemDragOutsideIndex(const CExtGridHitTestInfo& hitDragged, CPoint pt) override;
    // Columns come and go through registration and activation.
    bool InsertColumns(int nFirst, int nCount, bool bRedraw = true) override;
    int RemoveColumns(int nFirst, int nCount, bool bRedraw = true) override;
    bool ClearHeaderFilters(bool bTop = true, bool bBottom = true, bool bLeft = true, bool bRight = true) override;
    void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                bool bAdvance) override;
    COLORREF OnQueryCellTextColor(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow, DWORD dwAreaCode) override;
    bool HookCellTipText(const CExtGridCell& cell, const CExtGridHitTestInfo& hit, CString& strText) override;
    bool BestFitRow(int nRow, int nRowType = 0, bool bHeaders = true, bool bInner = true, bool bVisibleOnly = false,
                    bool bRedraw = true) override;
    bool HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                 DWORD dwHelperPaintFlags) override;
    void ApplyHeaderFilters(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns, int nOuterRow, bool bTop,
                            ULONG nLevel, bool bLeavesOnly) override;
    void CollectColumnTexts(CExtTreeGridCellNode* pNode, CStringArray& arrValues, LONG nColumn, bool bLeavesOnly,
                            bool bIncludeHidden) override;
    bool HasUniformRowHeights() override;
    // Without groups the rows are a plain list: no band at the root.
    bool IsLevelOutlined(ULONG nLevel) override;
    // With single-cell focus a data row below the top keeps Left and the
    // outline keys for its cells; a group row (one span) takes them.
    bool CanFocusParentAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel) override;
    bool CanExpandByKeyAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel) override;
    // Data rows never get children: insertion, moving and copying under a
    // data row are refused (group rows are the provider's).
    CExtTreeGridCellNode* InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount,
                                      bool bRedraw = true) override;
    bool CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                     bool bAllowIntoOwnSubtree = false, bool* pbIntoOwnSubtree = nullptr) override;
    CExtTreeGridCellNode* MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                                   bool bMove, bool bCopyCells, INT nExpandMode, bool bAllowIntoOwnSubtree = false,
                                   bool bRedraw = true, bool* pbIntoOwnSubtree = nullptr) override;
    void OnNodeDestroyed(CExtTreeGridCellNode* pNode) override;

    // ---- painting of the rows, filled with the group rows' painting ---------------------
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override;
    void PaintForeground(CDC& dc, bool bFocused) override;
    void PaintExpandButton(CDC& dc, CExtTreeGridCellNode* pNode, bool bExpanded, const RECT& rc) override;
    // Group rows span the row from the first visible column.
    void AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem, RECT& rcCell) override;
    // The grid's walk, then the preview area and the full-row focus rectangle.
    bool WalkRowCells(CDC& dc, void* pHit, const RECT& rcRowItem, const RECT& rcRowCell, int nRowPos, int nRow,
                      const RECT& rcVisibleRange, bool& bStopRowWalk, void* pAreaCode, bool bFocused) override;
    // The top header's background gets the skin (PaintHeaderSkin).
    void PaintAreaBackground(CDC& dc, const RECT& rc, DWORD dwAreaCode) override;
    // The indentation area left of a row's tree-column cell.
    void PaintOutlineArea(CDC& dc, CExtReportGridItem* pItem, const RECT& rcItem, const RECT& rcCell);
    // A row with children is a group row.
    static bool IsGroupItem(CExtTreeGridCellNode* pNode);
    int GetFirstVisibleColumn();
    // The XP colour scheme the Office look's colours follow: 1 blue, 2
    // olive, 3 silver, 0 none (not themed or another style). A set answer
    // replaces the paint manager's (null: the paint manager again).
    int GetXpColorScheme();
    static void SetXpColorSchemeAnswer(int (*pfnAnswer)());

    // The companions' side of the layout (WM_SIZEPARENT) laid out again,
    // then the scroll layout (report_grid_drag.cpp).
    // Lays the child bars and the cells out again. A width the bars narrow
    // (a docked field chooser shown or moved) is first taken from the
    // columns by their share times their width (ScaleColumnsToWidth), so a
    // narrow column loses as little as its width asks instead of being
    // squeezed to its minimum; the grid's proportional pass settles the
    // pixels left and any widening.
    void RecalcLayoutAndScroll();
    void ScaleColumnsToWidth(int nTotal);
    // The field chooser's object goes (report_grid_column_chooser.cpp).
    void OnColumnChooserDeleted(CExtReportGridColumnChooserWnd* pChooser);
    // The chooser shows the combo box's category again.
    void RefillColumnChooserFromCombo();

    // ---- column drag and drop (report_grid_drag.cpp) ------------------------------------
    // The one report column being dragged in the process (null: none).
    static CExtReportGridColumn* GetDraggedReportColumn();
    static void SetDraggedReportColumn(CExtReportGridColumn* pColumn);
    CExtReportGridGroupAreaWnd* GetGroupAreaWnd();
    // Groups by the column at the index (a copy of the order, the column
    // taken out of its old place first); with bOnlyWhenDifferent an order
    // that would not change is not applied. True when applied.
    bool GroupByDrop(CExtReportGridColumn* pColumn, INT nIndex, bool bOnlyWhenDifferent);
    // The end of a group-area item's drag: 1 a click (the direction flips),
    // 2 dropped on the header target, 3 on a group index, 4 on no target.
    void OnGroupAreaItemDropped(CExtReportGridColumn* pColumn, int nAction, const CExtGridHitTestInfo& hitTarget,
                                INT nDropIndex);
    void OnHeaderItemDroppedAtIndex(const CExtGridHitTestInfo& hitDragged, int nIndex, CPoint pt) override;

    // ---- the header context menu's commands (report_grid_commands.cpp) -----------------
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnReportCommand(UINT nID);
    void OnUpdateReportCommand(UINT nID, CCmdUI* pCmdUI);

protected:
    // The saved layout's two directions and the column pairs of the saved
    // filter states, sorted by category, then name (report_grid_state.cpp).
    struct ColumnStatePair
    {
        CString strCategory;
        CString strName;
        CExtReportGridColumn* pColumn;
    };
    void StoreState(CArchive& ar, bool bIncludeStyles, bool bIncludeSortOrder);
    void LoadState(CArchive& ar, bool bIncludeStyles, bool bIncludeSortOrder, bool& bMismatch);
    void CollectSortedColumnPairs(std::vector<ColumnStatePair>& pairs);

    void FillColumnsMenu(CExtPopupMenuWnd* pSubMenu);
    static bool OnColumnMenuItemClick(CExtPopupMenuWnd* pPopup, CExtPopupMenuWnd::MENUITEMDATA* pItem);
    bool CanBestFitContextColumn(CExtReportGridColumn* pColumn);
    void SortByContextColumn(CExtReportGridColumn* pColumn, bool bAscending);
    void GroupByContextColumn(CExtReportGridColumn* pColumn);

    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Refreshes the field chooser from the category combo box: with a
    // category only when the combo box shows it, with null always.
    void RefillColumnChooser(LPCTSTR pszCategory);
    // Companion windows: made on request while the grid has a window.
    CWnd* CompanionWindow(CWnd*& pWnd, CWnd* (CExtReportGridWnd::*pfnCreate)());
    bool IsCompanionVisible(CWnd* pWnd);
    void ShowCompanion(CWnd* pWnd, bool bShow, bool bScrollLayout);
    bool ActivateOneColumn(CExtReportGridColumn* pColumn, bool bActivate, LONG nPosition);
    bool RemoveRegisteredColumn(CExtReportGridColumn* pColumn);
    void RepaintAfterColumns(bool bRedraw);

    typedef CTypedPtrArray<CPtrArray, CExtReportGridColumn*> column_array_t;

    DWORD m_dwReportStyle;
    DWORD m_dwReportStyleEx;
    BYTE m_nPaintContext;
    INT m_nColumnCommandId;
    INT m_nPaintNesting;
    INT m_nLayoutLock;
    INT m_nGroupRowPaint;
    INT m_nColumnVisibilityLock;
    INT m_nRowVisibilityLock;
    INT m_nMaxGroupCount;
    CMapStringToPtr m_mapCategories;
    CMapPtrToPtr m_mapColumns;
    bool m_bInitialized;
    CWnd* m_pWndCategoryComboBox;
    CWnd* m_pWndColumnChooser;
    CWnd* m_pWndGroupArea;
    CExtScrollBar m_wndScrollBarH;
    CExtScrollBar m_wndScrollBarV;
    CExtReportGridItem* m_pMeasuredItem;
    // A node an operation holds on to while rows go; cleared when it goes.
    CExtTreeGridCellNode* m_pWatchedItem;
    CString m_strCommandProfileName;
    CExtReportGridColumn* m_pContextColumn;
    // The preview cell being painted and the text colour it gets.
    const CExtGridCell* m_pPreviewPaintCell = nullptr;
    COLORREF m_clrPreviewText = COLORREF(-1);
    // The group-area index a header drag last offered (-1: none).
    INT m_nHeaderDropIndex = -1;
};
