// CExtGridWnd: the grid window over a data provider. It fills the base
// window's counts and cells from the provider (its own mapping provider over
// dense memory, made on first use, unless a derived grid answers another),
// converts the grid's (area, index) addressing to provider indices, sorts
// through the provider, follows the provider's swaps and moves with the
// focus and the selection, and joins cells (through the provider's join
// manager, or through the cells' own spans).
//
// Addressing: a column area type is -1 (left outer), 0 (inner) or 1 (right
// outer), rows alike (top, inner, bottom). The provider holds the left outer
// columns first, then the right outer ones, then the inner ones (rows: top,
// bottom, inner).
//
// The base window's names it overrides: StopWalkAtColumn / StopWalkAtRow are
// the past-the-end queries IsColumnPastEnd / IsRowPastEnd; GetJoinSpan reads
// the cells' spans (GetCellJoinSpan).
//
// Sources: grid_wnd.cpp (members, style words, provider and cells, counts,
// hiding, joins, hooks, painting), grid_wnd_extents.cpp (extents, limits,
// best fit, proportional layout), grid_wnd_loops.cpp (the button loop,
// the header click loop, the header-item drag and its drop),
// grid_wnd_sort.cpp (sorting at grid level, the
// provider's events), grid_wnd_walkers.cpp (the range walkers),
// grid_wnd_accel.cpp (the clipboard commands), grid_wnd_edit.cpp (in-place
// editing and its loop).
#pragma once

#include "framework/ole_drop.h"
#include "toolkit/base/ext_hash_map.h"
#include "toolkit/grid/alloc.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/grid/grid_base_wnd.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/grid/sort_order.h"

#include <vector>

class CExtGridCell;
class CExtGridDataSortOrder;
class CExtGridCellActionContext;
class CExtPopupInplaceListBox;
class IExtGridHeaderFilter;
class IExtGridHeaderFilterPopup;
class CExtGridOleDropTarget;
class CExtGridCellBlock;
class COleDateTime;
class COleDateTimeSpan;

class CExtGridWnd : public CExtGridBaseWnd, public CExtGridDataProvider::IDataProviderEvents
{
    DECLARE_DYNCREATE(CExtGridWnd)
public:
    // The default behaviour word.
    static constexpr DWORD DEFAULT_BEHAVIOUR = 0x281E0090;

    // Second style word bits used by the window itself.
    enum : DWORD
    {
        GSS_HEADER_MARKS = 0x0000000F,
        GSS_KEEP_PRESSED_COLUMN_HEADERS = 0x00000010,
        GSS_KEEP_PRESSED_ROW_HEADERS = 0x00000020,
        GSS_DRAG_OUT_REMOVES_COLUMN = 0x00000400,
        GSS_DRAG_OUT_REMOVES_ROW = 0x00000800,
        GSS_PROPORTIONAL_COLUMNS = 0x00001000,
        GSS_PROPORTIONAL_ROWS = 0x00002000,
        GSS_AUTO_BEST_FIT_COLUMNS = 0x40000000,
        GSS_AUTO_BEST_FIT_ROWS = 0x80000000,
    };
    // Drag word bits.
    enum : DWORD
    {
        GDS_DRAG_SOURCE = 0x1,
        GDS_DROP_TARGET = 0x2,
    };

    CExtGridWnd();
    ~CExtGridWnd() override;

    // ---- the three words ---------------------------------------------------
    // Each answers the old word; new = add | (old & ~remove). With redraw and
    // a window: WM_CANCELMODE first, then bars, layout and a redraw.
    DWORD GetBehaviourWord() const { return m_dwBehaviour; }
    DWORD ModifyBehaviourWord(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    DWORD GetSecondStyle() const { return m_dwSecondStyle; }
    DWORD ModifySecondStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    DWORD GetDragStyle() const { return m_dwDragStyle; }
    // The drop target's registration follows bit 0x2 (registered through
    // RegisterDropTarget, which the drag and drop support provides).
    DWORD ModifyDragStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    // The areas whose hovered cells hot-track: the drag word.
    DWORD GetHotTrackAreas() const override { return m_dwDragStyle; }

    // ---- provider and cells --------------------------------------------------
    // The provider; made (a mapping provider over dense memory, its automatic
    // switching-off bits cleared) and owned on first use.
    virtual CExtGridDataProvider& OnGridQueryDataProvider();
    CExtGridDataProvider& GetDataProvider() { return OnGridQueryDataProvider(); }
    // Whether the grid made and owns its provider (made yet).
    bool HasOwnDataProvider() const { return m_pDataProvider != nullptr; }

    // The provider index of an item of an area; false for a negative index
    // or one outside its area.
    bool ColumnToProvider(int nColumn, int nColumnType, ULONG& nProviderColumn);
    bool RowToProvider(int nRow, int nRowType, ULONG& nProviderRow);

    virtual CExtGridCell* GetCell(int nColumn, int nRow, int nColumnType = 0, int nRowType = 0,
                                  CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                                  bool bUseColumnDefaultValue = true);
    CExtGridCell* GetTopHeaderCell(int nColumn, int nRow, bool bAutoFindValue = true);
    CExtGridCell* GetBottomHeaderCell(int nColumn, int nRow, bool bAutoFindValue = true);
    CExtGridCell* GetLeftHeaderCell(int nColumn, int nRow, bool bAutoFindValue = true);
    CExtGridCell* GetRightHeaderCell(int nColumn, int nRow, bool bAutoFindValue = true);
    // The cell a hit record names (outer numbers as the record keeps them),
    // or null.
    CExtGridCell* GetCellAtHit(const CExtGridHitTestInfo& hit, CRuntimeClass* pInitRTC = nullptr,
                               bool bAutoFindValue = true, bool bUseColumnDefaultValue = true);
    // The painters' question: the top header cell of a column, row 0.
    CObject* GetTopHeaderCell(LONG nColNo) override;
    virtual bool AssignCells(int nColumn, int nRow, const CExtGridCell* pCellSrc, int nColumnCount, int nRowCount,
                             int nColumnType = 0, int nRowType = 0, bool bRedraw = true);

    // The cell's and item's rectangles and the cell's ten parts as its part
    // layout gives them: content, text, focus arrow, icon, check, sort arrow,
    // up, down, drop-down, ellipsis (all empty without a cell); false when
    // the cell is not where the grid shows it.
    bool CalcCellPartRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcCell, RECT& rcItem,
                           RECT arrParts[10]);
    LONG GetIconCount();
    CExtCmdIcon* GetIconAt(LONG nIndex);
    LONG InsertIcon(CExtCmdIcon* pIcon, LONG nIndex = -1, bool bCopyIcon = true);

    // The clipboard format's name and its id, registered on first use.
    const CString& GetClipboardFormatName() const { return m_strClipboardFormatName; }
    WORD GetClipboardFormat();

    // ---- counts, insertion, removal, hiding -----------------------------------
    int GetInnerColumnCount() override;
    int GetInnerRowCount() override;
    bool InsertColumns(int nFirst, int nCount, bool bRedraw = true) override;
    bool InsertRows(int nFirst, int nCount, bool bRedraw = true) override;
    int RemoveColumns(int nFirst, int nCount, bool bRedraw = true) override;
    int RemoveRows(int nFirst, int nCount, bool bRedraw = true) override;
    int SetLeftOuterColumnCount(int nCount, bool bRedraw = true) override;
    int SetRightOuterColumnCount(int nCount, bool bRedraw = true) override;
    int SetTopOuterRowCount(int nCount, bool bRedraw = true) override;
    int SetBottomOuterRowCount(int nCount, bool bRedraw = true) override;
    virtual bool IsColumnPastEnd(int nColumn);
    virtual bool IsRowPastEnd(int nRow);
    bool StopWalkAtColumn(int nColumn, void* pContext) override;
    bool StopWalkAtRow(int nRow, void* pContext) override;
    // Hides inner items through the provider's mapping; the selection and
    // the focus stay on their items.
    virtual bool HideColumns(int nFirst, int nCount, bool bRedraw = true);
    virtual bool HideRows(int nFirst, int nCount, bool bRedraw = true);
    // The scroll states reach the provider unless the notification bits skip
    // that direction.
    bool OnScrollStateChanging(const SCROLL_STATE& ssNew, const SCROLL_STATE& ssStored) override;

    // ---- sorting -----------------------------------------------------------------
    // Inner indices: the column sort order (columns true) names rows and
    // orders the columns; the row sort order names columns.
    virtual bool SortOrderGet(bool bColumns, CExtGridDataSortOrder& order);
    virtual bool SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge = false,
                              bool bToggle = false, bool bRedraw = true);
    virtual void UpdateSortMarks(bool bColumns, const CExtGridDataSortOrder& order, bool bSet);
    // Sorts by one column (a row header: one row) in a direction, keeping
    // the other sort keys when asked; true when the grid sorted. Here: false
    // (the header filter's menu then sorts through SortOrderSet).
    virtual bool SortByIndex(int nIndex, bool bRowHeader, bool bAscending, bool bKeepOtherKeys);

    // ---- the provider's events ------------------------------------------------
    void OnDataProviderSortEnter(bool bColumns) override;
    void OnDataProviderSortLeave(bool bColumns) override;
    void OnDataProviderSwapSeries(bool bColumns, ULONG nFirst, ULONG nSecond, LONG nSwapCounter) override;
    void OnDataProviderSeriesMoved(bool bColumns, ULONG nFrom, ULONG nTo) override;

    // ---- joined cells ----------------------------------------------------------
    virtual CSize GetCellJoinSpan(int nColumn, int nRow, int nColumnType = 0, int nRowType = 0);
    virtual bool CanJoinCells(int cx, int cy, int nColumn, int nRow, int nColumnType = 0, int nRowType = 0,
                              bool bStrict = true, bool bCheckFrozen = true);
    virtual bool JoinCells(int cx, int cy, int nColumn, int nRow, int nColumnType = 0, int nRowType = 0,
                           bool bValidate = true, bool bStrict = true, bool bCheckFrozen = true);
    // The walk's question, outer numbers complemented.
    CSize GetJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType) override;

    // ---- extents ------------------------------------------------------------------------
    // Inner extents live in the header cells: a column's in its cell of the
    // first top outer row (else bottom outer, else inner row 0), a row's in
    // its cell of the first left outer column (else right, else inner 0).
    CExtGridCell* GetExtentCell(bool bColumns, int nIndex);
    int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter) override;
    int GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter) override;
    // The limits of an inner item; true when it can be resized.
    bool GetColumnExtentLimits(int nColumn, int& nMin, int& nMax) override;
    bool GetRowExtentLimits(int nRow, int& nMin, int& nMax) override;
    void ClampExtent(int& nExtent, int nMin, int nMax, const CExtGridHitTestInfo& hit, bool bColumn) override;
    // Stores the width (columns) or height of an inner item in its header
    // cell within the cell's limits (with uniform extents: the default).
    virtual bool SetItemExtent(bool bColumns, int nIndex, int nExtent);
    // Stretches the inner items to the total by their shares; items up to
    // fixedIndex keep their extents.
    virtual void ProportionalLayout(int nTotal, bool bColumns, int nFixedIndex = -1);
    virtual bool BestFitColumn(int nColumn, int nColumnType = 0, bool bHeaders = true, bool bInner = true,
                               bool bVisibleOnly = false, bool bRedraw = true);
    virtual bool BestFitRow(int nRow, int nRowType = 0, bool bHeaders = true, bool bInner = true,
                            bool bVisibleOnly = false, bool bRedraw = true);
    virtual int BestFitColumns(int nFirst, int nLast, int nColumnType = 0, bool bHeaders = true, bool bInner = true,
                               bool bVisibleOnly = false, bool bRedraw = true);
    virtual int BestFitRows(int nFirst, int nLast, int nRowType = 0, bool bHeaders = true, bool bInner = true,
                            bool bVisibleOnly = false, bool bRedraw = true);
    // The measured extent of one cell; unchanged here.
    // One step of resizing the item of the pressed record (tracking mode 8
    // a column, 9 a row): the start, a move to the point (or the cursor), or
    // the finish; without live resizing two tracking lines show the item's
    // edges until the finish stores the extent.
    bool TrackResize(bool bStart, bool bFinish, const POINT* pPoint = nullptr) override;
    // Starts the resizing of an inner column (row) by the given hit, as the
    // mouse press does: tracking mode and pressed record.
    void BeginResizeTracking(bool bColumns, const CExtGridHitTestInfo& hit);
    void AdjustResizeHit(CExtGridHitTestInfo& hit) override;
    // Drag word bit 0x1.
    bool IsDragSelectEnabled() override;
    // ---- keyboard and mouse ------------------------------------------------------------
    // The cell asked for its own handling of an event at a position (a
    // key for the focused cell, a click, the cursor, a tip, the content's
    // expansion): here GetCell with its defaults, which makes the cell. A
    // window whose cells never stored all answer alike may answer one that
    // it does not store.
    virtual CExtGridCell* GetEventCell(int nColumn, int nRow, int nColumnType, int nRowType);
    // The base's accelerators, then Enter moving the focus down (behaviour
    // 0x10000000), then the focused cell's OnCellKeyDown (key down and up).
    bool HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // F2 (behaviour 0x20000000) and Enter (0x100000) edit the focused cell.
    bool HandleEditKey(UINT nChar) override;
    // A system key for the focused cell.
    bool HandleCellKey(bool bDown, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Tab and Shift+Tab run the enabled focus-move pair (columns first).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A divider's double click (best fit), the cell's click, editing by
    // the mouse.
    bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt) override;
    // Best fit at a divider: a column only in an outer header row over
    // inner columns, a row only in an outer header column over inner rows,
    // neither for items sharing one extent.
    virtual bool CanBestFitAtDivider(bool bColumn, int nIndex, const CExtGridHitTestInfo& hit);
    // The cell under a record chooses the cursor first.
    bool SetCursorForHit(const CExtGridHitTestInfo& hit) override;
    // Then tells the cells: a move within, the item left, the item entered.
    void OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool bEntering,
                        bool bHideTips) override;
    int GetResizeExtent() const { return m_nResizeExtent; }
    // The layout of the areas; when laying out, in scrolling mode 0 with
    // proportional columns (rows) the inner items are stretched to the
    // width (height) left beside the outer areas.
    void CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput = nullptr) override;
    virtual int AdjustMeasuredExtent(const CExtGridCell& cell, int nExtent, bool bWidth, int nColumn, int nRow,
                                     int nColumnType, int nRowType);
    bool QueryVirtualBackward(bool bHorz) override;
    bool QueryVirtualForward(bool bHorz) override;
    // Automatic best fit after edits (second word 0x40000000 columns,
    // 0x80000000 rows) of the items whose header cell carries the best-fit
    // style.
    bool IsAutoBestFitColumns();
    bool IsAutoBestFitRows();
    bool IsAutoFitKeyColumn(int nColumn);
    bool IsAutoFitKeyRow(int nRow);
    virtual void OnColumnChangedBestFit(int nColumn, bool bRedraw = true);
    virtual void OnRowChangedBestFit(int nRow, bool bRedraw = true);

    // ---- the button loop -----------------------------------------------------------
    // Tracks a press on the cell's button named by the hit's part index (a
    // button type) until the button is released or the loop is ended by
    // another message, which stays queued. The repeat timer ticks reach the
    // cell's OnButtonPressed, a release inside its OnButtonClicked.
    virtual bool TrackCellButton(CExtGridCell* pCell, const CExtGridHitTestInfo& hit);
    // The cell whose button is tracked (one in the process), or null.
    static CExtGridCell* GetTrackedButtonCell() { return g_pTrackedButtonCell; }

    // ---- the header click loop and the header-item drag -------------------------------
    // Tracks a press on an outer header cell: a release of the button inside
    // it is a click (sorting by the given order, toggled), a move of the drag
    // threshold hands over to the header-item drag. The cell is asked first
    // (OnPressTrackBegin takes the press over), told when the pointer
    // crosses it (OnPressTrackMove) and asked at the end (OnPressTrackEnd
    // takes the click or drag over); the drag asks OnBeforeOuterDrag, a drop
    // the dragged then the target cell's OnOuterDndMove, a drop outside
    // OnOuterDndRemove.
    virtual void TrackHeaderClick(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags,
                                  bool bAllowDrag, const CExtGridDataSortOrder* pOrder, bool bMerge, bool bColumns);
    // Drags an outer header item: dropped on another item of its header line
    // it moves its column or row there, dropped outside it may remove it.
    virtual void DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags);
    // Where the dragged item's image sits, asked at the start of the drag
    // and at each move: false (here) keeps it where the pointer took it;
    // true centres it horizontally on the pointer with its bottom edge 4
    // pixels below the pointer.
    virtual bool IsDragImageCentredOnPointer();
    // The header item of the same area and header line under the point, or
    // an empty record.
    virtual void HitTestHeaderDragTarget(const CExtGridHitTestInfo& hitDragged, CExtGridHitTestInfo& hitTarget, int x,
                                         int y);
    virtual void OnHeaderItemDropped(const CExtGridHitTestInfo& hitDragged, const CExtGridHitTestInfo& hitTarget);
    virtual void OnHeaderItemDroppedOutside(const CExtGridHitTestInfo& hitDragged);
    // An index a derived grid offers for a drop outside the header line;
    // -1: none (the item is dropped outside).
    virtual int OnHeaderItemDragOutsideIndex(const CExtGridHitTestInfo& hitDragged, CPoint pt);
    // The item was released while OnHeaderItemDragOutsideIndex offered an
    // index (the last one it answered); nothing here.
    virtual void OnHeaderItemDroppedAtIndex(const CExtGridHitTestInfo& hitDragged, int nIndex, CPoint pt);
    // One cell painted into a DC (the drag image): the cell's background, the
    // default painting when it paints none, its foreground.
    virtual void PaintHeaderDragItem(CDC& dc, int nColumn, int nRow, const RECT& rcCell, DWORD dwAreaCode);
    // The content of a content-expansion popup of the grid: the dragged
    // header item, else the cell whose tip shows.
    virtual bool PaintItemContent(CDC& dc, const RECT& rcItem);
    const CExtGridHitTestInfo& GetHeaderButtonRecord() const { return m_htHeaderButton; }
    static CExtGridCell* GetTrackedHeaderCell() { return g_pTrackedHeaderCell; }
    static CExtGridCell* GetDraggedHeaderCell() { return g_pDraggedHeaderCell; }

    // ---- tips, content expansion and hot tracking ----------------------------------------
    // For 0 the cell at the record shows its content in the content-expand
    // popup (declining: the popup goes and the tip record is emptied).
    void ScheduleContentExpand(const CExtGridHitTestInfo& hit, UINT nDelay) override;
    // Whether the cell at the record hot-tracks (the cells keep no
    // hot-track operation: false).
    bool OnHotTrackCell(const CExtGridHitTestInfo& hit) override;
    // The cell at the record fills the shared tip window (shown over its
    // rectangle unless it shows there already), else the tool tip control.
    bool ShowCellTip(const CExtGridHitTestInfo& hit) override;

    // ---- hit testing ---------------------------------------------------------------------
    // The base hit test; the far edge of the last proportional column (row)
    // is no resizing edge; then the cell refines the record to its parts.
    CExtGridHitTestInfo& HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious = false, bool bNoEdgeAtStart = false,
                                 bool bMarkSecondHalf = false) override;

    // ---- painting --------------------------------------------------------------------
    // The walk's step per cell: a joined cell is painted whole, each visible
    // slice through an off-screen context over its own rectangle, and a hit
    // anywhere on it names the join's first cell.
    bool VisitCell(CDC& dc, void* pHit, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                   const RECT& rcCell, const RECT& rcVisibleRange, bool& bStopColumnWalk, bool& bStopRowWalk,
                   void* pAreaCode, bool bFocused) override;
    // The cell paints itself (background, then foreground); the base
    // painting stands in when there is no cell or its background is not
    // painted. Header-button marks (second word 0x1-0x8) are added first.
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override;
    // The cell's background colour, or -1 without a cell.
    COLORREF QueryCellBackColor(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                int nRowType, DWORD dwAreaCode, DWORD dwMarks) override;
    // The second word's bits 0x1000000-0x20000000, then the default extents.
    void QueryEmptyAreaGridLines(bool& bRowsUnderColumns, bool& bColumnLinesBelow, bool& bRowLinesRight,
                                 bool& bColumnsBesideRows, bool& bRowsRightOfColumns, bool& bColumnsBelowRows,
                                 int& nColumnWidth, int& nRowHeight) override;

    // ---- hooks -------------------------------------------------------------------
    virtual bool IsColumnVisible(int nColumn, bool bIgnore = false);
    virtual bool IsRowVisible(int nRow, bool bIgnore = false);
    virtual CSize GetHeaderDragThreshold();
    // For an inner scrolling cell of this window (not frozen, not outer) the
    // rectangle is cut to the scrolling data area.
    virtual void ClipToScrollArea(int nColumn, int nRow, DWORD dwAreaCode, RECT& rc);
    // -1, or with GBX_THEMED_COLORS the paint manager's colour for the cell
    // (GetReservedColor with the cell's position, area types and area code;
    // every theme answers -1 so far).
    virtual COLORREF OnQueryCellTextColor(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow, DWORD dwAreaCode);
    // The text colour above when not -1 (false: none) and whether the cell
    // is read-only (style 0x20000000).
    virtual bool QueryCellColors(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow, DWORD dwAreaCode,
                                 bool& bReadOnly, COLORREF& clrText);

    // ---- hooks the cells ask first (each declines here) ----------------------------
    // Before a cell paints its background, and before its foreground: true
    // when the grid painted it (the cell then paints nothing of it).
    virtual bool HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo, INT nColType,
                                         INT nRowType, const RECT& rcCell, DWORD dwAreaFlags, DWORD dwHelperPaintFlags);
    virtual bool HookPaintCell(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                               const RECT& rcCell, DWORD dwAreaFlags, DWORD dwHelperPaintFlags);
    // Around a cell's text: phase 0 before (true: the grid painted the
    // text), phase 1 after (its answer is not read).
    virtual bool HookPaintCellText(int nPhase, const CExtGridCell& cell, const RECT& rcText, CDC& dc, LONG nColNo,
                                   LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags);
    // A font for the cell (null: the cell's own), the delete flag cleared.
    virtual HFONT HookQueryCellFont(const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                    DWORD dwAreaFlags, bool& bFontMustBeDestroyed, DWORD dwStateFlags);
    // A background colour for the cell, or -1.
    virtual COLORREF HookQueryCellBackColor(const CExtGridCell& cell, CDC& dc);
    // True when the grid answered the button query itself.
    virtual bool HookQueryButtonInfo(INT nButtonType, const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                     UINT* pnRepeatDelay, bool& bAnswer);
    // True when the grid handled a button's press or click.
    virtual bool HookCellButtonPressed(CExtGridCell& cell, INT nButtonType, const RECT& rcButton, const RECT& rcCell,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    virtual bool HookCellButtonClicked(CExtGridCell& cell, INT nButtonType, const RECT& rcButton, const RECT& rcCell,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // Value steps: false and not handled.
    virtual bool HookCanIncrement(const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  bool& bHandled);
    virtual bool HookCanDecrement(const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  bool& bHandled);
    virtual bool HookIncrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                               bool& bHandled);
    virtual bool HookDecrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                               bool& bHandled);
    // After a check cell changed its check (state 0, 1 or 2); the answer is
    // the cell's SetCheckState's. Here: true.
    virtual bool OnCellCheckChanged(const CExtGridCell& cell, INT nCheck, LONG nColNo, LONG nRowNo, INT nColType,
                                    INT nRowType, const RECT& rcCellExtra, const RECT& rcCell);
    // True when the grid supplied the cell's tip text.
    virtual bool HookCellTipText(const CExtGridCell& cell, const CExtGridHitTestInfo& hit, CString& strText);
    virtual bool HookSuppressHoverExpand();
    // Fits a cell's in-place editor rectangle: for an inner cell whose column
    // and row lie within the inner counts, clamped to the client rectangle;
    // nothing otherwise. The editor window is the one running (null when
    // none does yet).
    virtual void HookAdjustEditorRect(HWND hWndEditor, const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, RECT& rcEditor);
    // The editing hooks, each asked by the cell before it acts. The editor
    // the grid makes itself (null: the cell makes its own).
    virtual HWND HookCreateInplaceEditor(CWnd* pWndParent, CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                         const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                         LONG nLastEditedRowNo);
    // The text editor's options: the text colour from OnQueryCellTextColor
    // when it gives one, read-only from the cell's style; the rest kept.
    virtual void HookQueryEditorTextOptions(const CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            DWORD dwAreaFlags, bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                            COLORREF& clrText);
    // A pre-translated message of the editor and a message of its window
    // procedure: true when the grid handled it (here: false).
    virtual bool HookEditorMessage(CExtGridCell& cell, MSG& msg, HWND hWndEditor, LONG nVisibleColNo,
                                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor);
    virtual bool HookEditorWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                      HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                      INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                      const RECT& rcEditor);
    // The validation of an edited value by kind (here: accepted).
    virtual bool HookValidateEditedText(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                        const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszTextInitial,
                                        LPCTSTR pszTextPrevious, CString& strTextNew, bool bEndEdit);
    virtual bool HookValidateEditedDateTime(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                            const COleDateTime& dtInitial, const COleDateTime& dtPrevious,
                                            COleDateTime& dtNew, bool bEndEdit);
    virtual bool HookValidateEditedDuration(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                            const COleDateTimeSpan& spanInitial, const COleDateTimeSpan& spanPrevious,
                                            COleDateTimeSpan& spanNew, bool bEndEdit);
    virtual bool HookValidateEditedHotKey(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                          const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKeyInitial,
                                          DWORD dwHotKeyPrevious, DWORD& dwHotKeyNew, bool bEndEdit);
    virtual bool HookValidateEditedInteger(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                           INT nInitial, INT nPrevious, INT& nNew, bool bEndEdit);
    virtual bool HookValidateEditedIPAddress(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                             DWORD dwInitial, DWORD dwPrevious, DWORD& dwNew, bool bEndEdit);
    // After an edited value was applied (bSaved: stored): a stored value
    // runs OnInplaceEditCommitted with the editor window.
    virtual void HookTextEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszText, bool bSaved);
    virtual void HookDateTimeEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor, const COleDateTime& dtValue, bool bSaved);
    virtual void HookDurationEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor, const COleDateTimeSpan& spanValue,
                                    bool bSaved);
    virtual void HookHotKeyEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                  LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                  const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKey, bool bSaved);
    virtual void HookIntegerEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcEditor, INT nValue, bool bSaved);
    virtual void HookIPAddressEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, DWORD dwIPAddress, bool bSaved);
    // A cell's drop-down list, asked before the cell: the measurements leave
    // the size at -1 by -1 (not set; the list box is null for the margins and
    // the minimum size), the events answer false (not handled).
    virtual void HookPopupListBoxQueryItemMargins(CSize& size, CExtPopupInplaceListBox* pListBox,
                                                  CExtGridCellActionContext& context);
    virtual void HookPopupListBoxQueryMinSize(CSize& size, CExtPopupInplaceListBox* pListBox,
                                              CExtGridCellActionContext& context);
    virtual void HookPopupListBoxQueryMaxSize(CSize& size, CExtPopupInplaceListBox* pListBox,
                                              CExtGridCellActionContext& context);
    virtual void HookPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox* pListBox,
                                          CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool HookPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                          LPDRAWITEMSTRUCT pDIS);
    virtual bool HookPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                             LPMEASUREITEMSTRUCT pMIS);

    // ---- after an in-place edit ------------------------------------------------------
    // The provider re-sorts; Enter (the last key) with behaviour bit
    // 0x10000000 moves the focus one row down; otherwise the best fit of the
    // item's other direction and the cell scrolled into view.
    virtual void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                        bool bAdvance);
    virtual void OnCellChangedBestFit(int nColumn, int nRow, bool bRedraw = true);
    void SetLastEditKey(int nKey) { m_nLastKey = nKey; }
    int GetLastEditKey() const { return m_nLastKey; }
    virtual DWORD OnGridGiveFeedback(DWORD dwDropEffect);

    // ---- the range walkers ---------------------------------------------------------
    // The base of the walkers: the grid, its provider, the outer counts and a
    // copy of the given ranges of inner indices moved to provider positions.
    class for_each_abstract_t : public CExtGridDataProvider::IDataProviderForEachCallBack
    {
    public:
        for_each_abstract_t(CExtGridWnd& wndGrid, const CExtGridRangeSet& rangeSet);
        ~for_each_abstract_t() override;
        // The provider's walk over the ranges.
        virtual bool Walk(LPVOID pParam = nullptr);
        // The provider's callback: the per-cell operation with the position
        // in inner indices and the user data.
        bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                        const CExtGridRangeSet& rangeSet) override;
        // The work on one existing cell; false stops the walk. Here: true.
        virtual bool OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                                     LPVOID pUserData);

        CExtGridWnd& m_wndGrid;
        CExtGridDataProvider& m_provider;
        ULONG m_nOuterColumns = 0;
        ULONG m_nOuterRows = 0;
        ULONG m_nWalkIndex = 0;
        ULONG m_nColumn = ULONG(-1);
        ULONG m_nRow = ULONG(-1);
        CExtGridRangeSet m_rangeSet;
        // Handed to every per-cell operation; the walker's owner sets it.
        LPVOID m_pUserData = nullptr;
    };
    // Un-joins every join found in the ranges; with the check-only flag it
    // only finds whether there is one.
    class for_each_unmerge_t : public for_each_abstract_t
    {
    public:
        enum : DWORD
        {
            CHECK_ONLY = 0x1,
            FOUND = 0x2,
        };
        for_each_unmerge_t(CExtGridWnd& wndGrid, const CExtGridRangeSet& rangeSet, DWORD dwFlags = 0)
            : for_each_abstract_t(wndGrid, rangeSet), m_dwFlags(dwFlags)
        {}
        bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                        const CExtGridRangeSet& rangeSet) override;
        DWORD m_dwFlags;
    };

    // Every icon of the provider's table hears the theme change first.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // The walker of the clipboard and drag commands: collects the cells of
    // the ranges (or their clones in its own allocator) under their inner
    // (column, row), lets each cell take part in the command, and stores or
    // loads the collected cells through an archive over shared memory.
    class for_each_accmd_range_t : public for_each_abstract_t
    {
    public:
        enum : DWORD
        {
            COLLECT_CELLS = 0x1,
            COLLECT_CLONES = 0x2,
            MAP_OWNS_CELLS = 0x4,
            // Collects without asking the cells (no OnBeforeAccelCommand).
            COLLECT_ONLY = 0x8,
        };
        typedef CExtHashMapT<ULONGLONG, ULONGLONG, CExtGridCell*, CExtGridCell*> cell_map_t;

        for_each_accmd_range_t(DWORD dwCommand, CExtGridWnd& wndGrid, const CExtGridRangeSet& rangeSet,
                               DWORD dwFlags = COLLECT_CELLS);
        ~for_each_accmd_range_t() override;
        bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                        const CExtGridRangeSet& rangeSet) override;
        bool Walk(LPVOID pParam = nullptr) override;
        // False when an archive or file exists or either cannot be made.
        bool OpenArchive(bool bStore, bool bMakeCurrent = true, UINT nAllocFlags = GMEM_MOVEABLE | GMEM_DDESHARE,
                         UINT nGrowBytes = 4096);
        // The file's memory block with detach (the caller's), else null.
        HGLOBAL CloseArchive(bool bDetach = false);
        // A storing archive becomes a loading one over the same bytes.
        bool ReopenForLoading(bool bMakeCurrent = true);
        // The count, then column, row and cell per collected cell; loading
        // makes the cells in the walker's allocator (the map owns them).
        void SerializeCells(CArchive& ar);
        // Empties the map, destroying the cells it owns.
        void RemoveCells();
        // The allocator of clones and loaded cells, made on first use.
        IMalloc* GetAllocator();
        static ULONGLONG Key(ULONG nColumn, ULONG nRow) { return (ULONGLONG(nRow) << 32) | nColumn; }

        DWORD m_dwCommand;
        cell_map_t m_mapCells{10};
        CArchive* m_pCurrentArchive = nullptr;
        CArchive* m_pArchive = nullptr;
        CSharedFile* m_pFile = nullptr;
        CExtAlloc* m_pAllocator = nullptr;
        DWORD m_dwFlags;
        bool m_bFailed = false;
    };

    // ---- header filters ---------------------------------------------------------------
    // Cells of an outer header row answering IExtGridHeaderFilter filter the
    // inner rows by their inner column (a filter column: the inner columns
    // by their inner row). Everything here answers false or does nothing
    // under GBX_VIRTUAL_COUNTS or in scrolling mode 3 of the filtered
    // direction.
    // Every column (row) shown again: the provider's mapping switched off,
    // the count read back, selection and focus cleared; with redraw the
    // layout too.
    virtual bool UnfilterColumns(bool bRedraw = true);
    virtual bool UnfilterRows(bool bRedraw = true);
    // Resets the active filters of the chosen outer areas; when any was,
    // everything is shown again. True when any filter was reset.
    virtual bool ClearHeaderFilters(bool bTop = true, bool bBottom = true, bool bLeft = true, bool bRight = true);
    // The state of one filter column (row): 0, the count, the inner indices
    // of its filter cells, then each filter's own state. Loading checks all
    // of it against the grid's filter cells before any filter loads, then
    // applies the filters. A failure throws the user exception with bThrow,
    // else answers false.
    virtual bool SerializeRowHeaderFilters(CArchive& ar, bool bLeft, int nOuterColumn, bool bRedraw = true,
                                           bool bThrow = false);
    virtual bool SerializeColumnHeaderFilters(CArchive& ar, bool bTop, int nOuterRow, bool bRedraw = true,
                                              bool bThrow = false);
    // With nIndex < 0 finds the first filter row (bRows) or column, top
    // (left) areas first: nOuterIndex and bFoundFirstSide name it, the
    // answer is whether it holds an active filter. With nIndex >= 0 only
    // tests that outer item of the side bFirstSide for an active filter.
    virtual bool FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex, bool& bFoundFirstSide);
    // A filter cell's popup changed: the value list refilled when asked,
    // the filters of its row (column) applied again, the cell repainted.
    virtual void OnHeaderFilterChanged(IExtGridHeaderFilterPopup* pPopup, int nColumn, int nRow, int nColumnType,
                                       int nRowType, const RECT& rcCell);
    // The inner rows (columns) whose cell in that outer column (row) holds
    // an active filter, ascending.
    virtual void GetRowsWithActiveFilters(int nOuterColumn, bool bLeft, CArray<LONG, LONG>& arrRows);
    virtual void GetColumnsWithActiveFilters(int nOuterRow, bool bTop, CArray<LONG, LONG>& arrColumns);
    // Applies the filters of one filter column (row), starting from the
    // unfiltered view and hiding the failing items in one walk.
    virtual bool FilterColumns(int nOuterColumn, bool bLeft, IExtGridHeaderFilterPopup* pPopup = nullptr,
                               bool bRedraw = true);
    virtual bool FilterRows(int nOuterRow, bool bTop, IExtGridHeaderFilterPopup* pPopup = nullptr, bool bRedraw = true);
    // The sorted distinct texts of one inner column over every inner row
    // (of one inner row over every inner column), with the first filter
    // row's (column's) state kept aside meanwhile and applied again.
    virtual bool FillFilterValuesFromColumn(CStringArray& arrValues, int nColumn);
    // Refused under virtual counts (bit 28 of the extended style) and in
    // the virtual horizontal mode; the provider's own column filtering
    // applied again (true without one), the column count taken again, the
    // selection reset.
    virtual bool ReapplyColumnFilters(bool bRedraw = true);
    // The header-filter cell of a row (of the left or the right outer
    // column) or of a column (of the top or the bottom outer row) gets its
    // value list filled again from its row or column; below 0 every row or
    // column.
    virtual void RefreshRowFilterValues(int nRow, bool bLeft, int nOuterColumn);
    virtual void RefreshColumnFilterValues(int nColumn, bool bTop, int nOuterRow);
    virtual bool FillFilterValuesFromRow(CStringArray& arrValues, int nRow);
    // The filter of the cell of an outer item at an inner index, or null.
    IExtGridHeaderFilter* GetHeaderFilterAt(bool bFilterRows, int nOuter, bool bFirstSide, int nInner);

    // ---- in-place editing (grid_wnd_edit.cpp) ---------------------------------------
    // Opens the cell's editor (behaviour bits 0x1-0x10 by area) over the
    // given editor rectangle or the cell's text part, feeds it the start
    // text and runs the editing loop until the editor, the grid or the
    // active cell goes. With bReplaceActive an open editor is destroyed and
    // the new one runs in the loop already running. True when an editor
    // was shown (and, when it ran one, its loop ended).
    bool BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                          const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, bool bReplaceActive,
                          LPCTSTR pszText, HWND hWndParent) override;
    // Sees every message of the editing loop before the loop does; true:
    // handled (and removed from the queue while bRemove stays true).
    // Here: false.
    virtual bool HookEditLoopMessage(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                                     const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, CExtGridCell* pCell,
                                     HWND hWndEditor, const MSG& msg, bool& bRemove);
    // The edited cell's (column, row); (-1, -1) when not editing.
    CPoint GetEditedCell() const { return m_ptEditedCell; }
    // The cell whose editor runs the editing loop (one for the process), or
    // null.
    static CExtGridCell* GetActiveEditCell() { return g_pActiveEditCell; }

    // ---- the clipboard commands (grid_wnd_accel.cpp) -----------------------------
    // Copy, cut, clear, the drag cache's copy and both pastes; every other
    // command goes to the base. With a command UI only enables or disables
    // it; without bExecute answers whether it could run.
    bool ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute) override;
    // After a command that changed cells: the automatic best fit of rows and
    // of columns when switched on.
    virtual void OnAccelCommandDone(DWORD dwCommand, bool bRedraw);
    // The cell class pasted text makes where no cell exists (the plain text
    // cell).
    virtual CRuntimeClass* GetPastedTextCellClass();
    // Puts one field of pasted text (trimmed; empty for an empty field) into
    // the cell at (nColumn, nRow) of the data area: the cell found, else made
    // of GetPastedTextCellClass, reset and given the text. False when no
    // cell took it. The cells placed hear OnAfterAccelCommand once every
    // field is in.
    virtual bool PasteTextField(int nColumn, int nRow, const CString& strField);
    // Asked before a paste or a drop (dwCommand) whose block would reach
    // past the last column or row: rcTarget is where the whole block would
    // go, in data-area indices (the right or bottom past the grid). True
    // pastes the cells that fit and drops the rest (the grid's answer);
    // false pastes nothing.
    virtual bool OnPastePastLastItem(DWORD dwCommand, const CRect& rcTarget);
    // Where a paste lands: the focus, or the top-left cell of a single
    // selected range of more than one cell; false when the counts, the
    // focus or the anchor are not valid.
    bool QueryPasteAnchor(CPoint& ptAnchor, bool& bAnchorIsFocus);
    void FreeDragCache();
    // While a paste or a drop places its cells (and the cells hear
    // OnAfterAccelCommand): how far each cell moved from where it was
    // copied; (0, 0) otherwise.
    CPoint GetAccelCommandOffset() const { return m_ptAccelOffset; }

    // ---- drag and drop of cells (grid_wnd_drag.cpp) -----------------------------------
    // Drag flags (the low bits of m_nFlags): a drag started here runs; a
    // block was dropped here; that drop already cleared the source (a move
    // within the grid); the block was dropped onto its own place.
    enum : BYTE
    {
        GDF_DRAGGING = 0x1,
        GDF_DROPPED = 0x2,
        GDF_SOURCE_CLEARED = 0x4,
        GDF_OWN_PLACE = 0x8,
        GDF_MASK = 0xF,
    };
    // The drag state's items in m_arrDragState.
    enum
    {
        DS_ORIGIN_COLUMN = 0,
        DS_ORIGIN_ROW,
        DS_DATA_ORIGIN_COLUMN,
        DS_DATA_ORIGIN_ROW,
        DS_DATA_LEFT,
        DS_DATA_TOP,
        DS_DATA_RIGHT,
        DS_DATA_BOTTOM,
        DS_OFFSET_X,
        DS_OFFSET_Y,
    };
    // The drag of the selected cells from a press on an inner cell: the
    // drag block (the selection's cells, cloned) runs through the platform's
    // drag with copy and move allowed, beginning once the mouse leaves the
    // cell; a move that went elsewhere clears the source cells and their
    // joins afterwards.
    void BeginDrag(const CExtGridHitTestInfo& hit) override;
    // The drop source's hooks.
    virtual bool OnGridBeginDrag(CWnd* pWnd);
    virtual SCODE OnGridQueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // The drop target's hooks. Drag-over reads the block's header under an
    // inner cell: copy with Ctrl, else move; anything else no effect.
    virtual DROPEFFECT OnGridDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnGridDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // The drop: the block's cells put with the data origin on the drop cell
    // (a move within the grid clears the source first; onto its own place
    // nothing changes); the selection follows. True when done; the effect
    // really done (copy when a move could not place every cell, or when a
    // move within the grid would leave the counts) in GetDropEffectDone.
    virtual bool ReadDragData(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // (DROPEFFECT)-1: the drop target runs ReadDragData.
    virtual DROPEFFECT OnGridDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point);
    virtual void OnGridDragLeave(CWnd* pWnd);
    virtual DROPEFFECT OnGridDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);
    // After every drag this grid started; nothing here.
    virtual void OnDragDropFinished(bool bNothingDropped);
    DROPEFFECT GetDropEffectDone() const { return m_dwDropEffectDone; }
    BYTE GetDragFlags() const { return BYTE(m_nFlags & GDF_MASK); }
    CPoint GetDropCell() const { return CPoint(m_nDropColumn, m_nDropRow); }
    const CExtGridRangeSet& GetDropRanges() const { return m_rangesDropTarget; }
    // Whether the drop target is registered now.
    bool IsDropTargetRegistered() const;
    // The drop outline over an inner cell: the edges of the cell on the
    // outside of the drop ranges moved onto the drop cell, as halftone
    // bands.
    virtual void PaintDropOutline(CDC& dc, int nColumn, int nRow, const RECT& rcCell, DWORD dwAreaCode);

    // ---- data --------------------------------------------------------------------
    HGLOBAL m_hClipboardCache = nullptr;
    HCURSOR m_hCursorDragInside = nullptr;
    HCURSOR m_hCursorNoDrop = nullptr;

protected:
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The common work of the three Modify… operations.
    DWORD ModifyWord(DWORD& dwWord, DWORD dwAdd, DWORD dwRemove, bool bRedraw);
    // The drop target's registration: registered while the drag word has
    // the drop-target bit and the window exists, revoked otherwise.
    virtual void RegisterDropTarget(bool bRegister);
    void PreSubclassWindow() override;
    // The drag state back to -1, both range sets emptied; true when any
    // state was set.
    bool ResetDragState();
    // Reads the drag block's header from the data object into the drop
    // state (data origin, rectangle, offset, drop ranges); false when it is
    // not there or not whole.
    bool ReadDragHeader(COleDataObject* pDataObject);
    // Puts the cells of a dropped block with its origin on the drop cell.
    bool PutDroppedCells(const CExtGridCellBlock& block, for_each_accmd_range_t& loaded, DROPEFFECT dropEffect);
    // The header filters' common work: bFilterRows for a filter row (over
    // inner columns, hiding rows), else a filter column.
    bool CanFilterItems(bool bColumns);
    bool UnfilterItems(bool bColumns, bool bRedraw);
    void GetItemsWithActiveFilters(bool bFilterRows, int nOuter, bool bFirstSide, CArray<LONG, LONG>& arr);
    bool FilterItems(bool bFilterRows, int nOuter, bool bFirstSide, bool bRedraw);
    bool SerializeHeaderFilters(CArchive& ar, bool bFilterRows, bool bFirstSide, int nOuter, bool bRedraw, bool bThrow);
    bool CollectFilterValues(bool bFromColumn, int nInner, CStringArray& arrValues);
    int SetOuterItemCount(bool bColumns, int nArea, int nCount, bool bRedraw);
    bool HideItems(bool bColumns, int nFirst, int nCount, bool bRedraw);
    bool GetItemExtentLimits(bool bColumns, int nIndex, int& nMin, int& nMax);
    bool BestFitItem(bool bColumns, int nIndex, int nType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw);
    bool InsertInnerItems(bool bColumns, int nFirst, int nCount, bool bRedraw);
    int RemoveInnerItems(bool bColumns, int nFirst, int nCount, bool bRedraw);
    // The selection ranges of one column (row), each following the swaps or
    // moves told by the provider.
    void MoveSingleItemRanges(bool bColumns, int nFrom, int nTo);
    // The clipboard commands' steps: copying, cutting and clearing the
    // selection; pasting a block (read whole first) or text at the anchor;
    // the selection, focus and best fit after a paste.
    bool CopyCellsCommand(DWORD dwCommand, bool bRedraw);
    bool PasteCellsCommand(DWORD dwCommand, bool bRedraw);
    bool PasteCellBlock(DWORD dwCommand, HGLOBAL hBlock, const CPoint& ptAnchor, bool bAnchorIsFocus, bool bRedraw);
    // Puts the loaded cells (nDX, nDY) away from where they were: a join at
    // each target removed first, the cell assigned, its join made again
    // afterwards, the cell told of the command. True when every cell found
    // its place.
    bool PlaceLoadedCells(for_each_accmd_range_t& loaded, LONG nDX, LONG nDY, DWORD dwCommand);
    bool PasteText(const CPoint& ptAnchor, bool bAnchorIsFocus, bool bRedraw);
    // Whether a paste whose block goes to rcTarget goes on: within the
    // grid, or past it where OnPastePastLastItem lets it.
    bool PastesWithinGrid(DWORD dwCommand, const CRect& rcTarget);
    void FinishPaste(DWORD dwCommand, const CExtGridRangeSet& rangesTarget, bool bAnchorIsFocus, bool bRedraw);

    // The editing loop's parts: ending messages, the clipboard keys inside
    // the editor (true: taken from the queue), the start text.
    bool IsEditLoopEndMessage(const MSG& msg, HWND hWndEditor);
    bool HandleEditorClipboardKey(CExtGridCell& cell, const MSG& msg, HWND hWndEditor, int nColumnPos, int nRowPos,
                                  int nColumn, int nRow, int nColumnType, int nRowType, const RECT& rcItem,
                                  const RECT& rcCell, const RECT& rcEditor);
    void FeedEditorStartText(CExtGridCell& cell, HWND hWndEditor, LPCTSTR pszText);

    static CExtGridCell* g_pActiveEditCell;
    static CExtGridCell* g_pTrackedButtonCell;
    static CExtGridCell* g_pTrackedHeaderCell;
    static CExtGridCell* g_pDraggedHeaderCell;
    // The dragged header item's image and the insertion marker.
    CExtContentExpandWnd m_wndDragImage;
    CExtContentExpandWnd m_wndDragMarker;

    CExtGridDataProvider* m_pDataProvider = nullptr;
    DWORD m_dwBehaviour = DEFAULT_BEHAVIOUR;
    DWORD m_dwSecondStyle = 0;
    DWORD m_dwDragStyle = 0;
    BYTE m_nFlags = 0;
    int m_nDropColumn = -1;
    int m_nDropRow = -1;
    int m_nLastKey = 0;
    CPoint m_ptEditedCell{-1, -1};
    CString m_strClipboardFormatName;
    WORD m_nClipboardFormat = 0;
    CExtGridRangeSet m_rangesDragged;
    CExtGridRangeSet m_rangesDropTarget;
    int m_arrDragState[12];
    CExtGridOleDropTarget* m_pDropTarget = nullptr;
    DROPEFFECT m_dwDropEffectDone = 0;

    // A sort in progress (between the provider's enter and leave) over a
    // selection: the rows (columns) it holds follow a permutation updated in
    // constant time per swap, and the single-item ranges are rebuilt from it
    // when the sort ends.
    bool m_bSortTracking = false;
    bool m_bSortColumns = false;
    bool m_bSortSplit = false;
    // Position -> the item (by its position before the sort) now there.
    std::vector<int> m_vecSortItemAt;
    CPoint m_ptAccelOffset{0, 0};
};
