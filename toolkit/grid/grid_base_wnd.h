// CExtGridBaseWnd: the window every grid of the toolkit stands on. It knows
// nothing of cells or data: it divides its client area into the inner data
// area, its frozen strips and four outer header areas, keeps the counts and
// extents of columns and rows, the two style words, the focused cell and the
// selection list, and scrolls by items through CExtScrollItemWnd.
//
// The operations of the item window are overridden under the names the item
// window was built with:
//   - the scroll-state notification is OnScrollStateChanging;
//   - the visible item range is GetVisibleItemRange;
//   - the focus query is IsFocusWithin;
//   - the helper brushes are GetItemHelperBrush;
//   - the initialisation after creation is OnInitialUpdate;
//   - the redraw request is RefreshContent;
//   - the total scroll size is GetTotalSize;
//   - the client-rectangle query is GetClientRectNoBars, the layout of the
//     areas CalcClientRectNoBars;
//   - the default item size is GetItemSize;
//   - the frozen counts reach the item window's walk as GetItemRangeOffsets;
//   - for a virtual direction, IsScrolledToStart / IsScrolledToEnd answer
//     the negation of the derived grid's backward / forward queries;
//   - the wheel (OnMouseWheelScroll) is the scroll window's HandleMouseWheel;
//   - the page in items is CalcPageSizeInItems (its direction below 0 asks
//     for the page before the position);
//   - the per-cell step of the walk (WalkCell) is VisitCell: the hit-test
//     record travels as its first context, the area code as its second;
//   - whether a column or row lies past the data's end (IsColumnPastEnd,
//     IsRowPastEnd) is StopWalkAtColumn / StopWalkAtRow, false here.
// Sources: grid_base_wnd.cpp (members, styles, messages), grid_base_layout.cpp
// (total size, the 24 area rectangles, counts, insert and remove, scrolling),
// grid_base_selection.cpp (focus and selection), grid_base_hit_test.cpp (the
// cell walk, hit testing, cell rectangles), grid_base_paint.cpp (the area
// walk, backgrounds, cells, grid lines).
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/grid/range_set.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/theme/core/paint_grid_cells.h"

#include <vector>

// The item-window style of a grid (GetItemWndStyle).
constexpr DWORD GBS_HSCROLL_MODE = 0x00000003;
constexpr DWORD GBS_VSCROLL_MODE = 0x0000000C;
constexpr DWORD GBS_WALK_BY_COLUMNS = 0x00000100;
constexpr DWORD GBS_UNIFORM_COLUMNS = 0x00000200;
constexpr DWORD GBS_UNIFORM_ROWS = 0x00000400;
constexpr DWORD GBS_MULTI_ROW_RANGES = 0x00000800;
constexpr DWORD GBS_FOCUS_UNIT = 0x00003000;
constexpr DWORD GBS_FOCUS_UNIT_CELLS = 0x00001000;
constexpr DWORD GBS_FOCUS_UNIT_ROWS = 0x00002000;
constexpr DWORD GBS_FOCUS_UNIT_COLUMNS = 0x00003000;
constexpr DWORD GBS_MULTI_COLUMN_RANGES = 0x00008000;
constexpr DWORD GBS_ROW_HEADER_SELECT = 0x00010000;
constexpr DWORD GBS_COLUMN_HEADER_SELECT = 0x00020000;
constexpr DWORD GBS_RESIZE_COLUMNS_FROM_HEADERS = 0x00040000;
constexpr DWORD GBS_RESIZE_ROWS_FROM_HEADERS = 0x00100000;
constexpr DWORD GBS_RESIZE_COLUMNS_FROM_CELLS = 0x00200000;
constexpr DWORD GBS_RESIZE_ROWS_FROM_CELLS = 0x00400000;
constexpr DWORD GBS_FOCUS_AT_RANGE_END = 0x00800000;
constexpr DWORD GBS_MULTIPLE_RANGES = 0x01000000;
constexpr DWORD GBS_KEEP_SELECTION_VISIBLE = 0x02000000;
constexpr DWORD GBS_GRID_LINES_H = 0x04000000;
constexpr DWORD GBS_GRID_LINES_V = 0x08000000;
constexpr DWORD GBS_DRAG_EXTENDS_SELECTION = 0x10000000;
constexpr DWORD GBS_SELECTION_PARITY = 0x20000000;
constexpr DWORD GBS_LIVE_RESIZE_COLUMNS = 0x40000000;
constexpr DWORD GBS_LIVE_RESIZE_ROWS = 0x80000000;

// The extended item-window style of a grid (GetItemWndStyleEx).
constexpr DWORD GBX_HOVER_INNER = 0x00000001;
constexpr DWORD GBX_HOVER_OUTER = 0x00000002;
constexpr DWORD GBX_HOVER_ROW_INNER = 0x00000004;
constexpr DWORD GBX_HOVER_ROW_HEADER = 0x00000008;
constexpr DWORD GBX_HOVER_COLUMN_INNER = 0x00000010;
constexpr DWORD GBX_HOVER_COLUMN_HEADER = 0x00000020;
constexpr DWORD GBX_HOVER_CELL_INNER = 0x00000040;
constexpr DWORD GBX_HOVER_CELL_OUTER = 0x00000080;
constexpr DWORD GBX_SELECTED_COLUMN_INNER = 0x00000100;
constexpr DWORD GBX_SELECTED_COLUMN_HEADER = 0x00000200;
constexpr DWORD GBX_SELECTED_ROW_INNER = 0x00000400;
constexpr DWORD GBX_SELECTED_ROW_HEADER = 0x00000800;
constexpr DWORD GBX_FOCUS_COLUMN_INNER = 0x00001000;
constexpr DWORD GBX_FOCUS_COLUMN_HEADER = 0x00002000;
constexpr DWORD GBX_FOCUS_ROW_INNER = 0x00004000;
constexpr DWORD GBX_FOCUS_ROW_HEADER = 0x00008000;
constexpr DWORD GBX_TIP_LEFT = 0x00010000;
constexpr DWORD GBX_TIP_RIGHT = 0x00020000;
constexpr DWORD GBX_TIP_TOP = 0x00040000;
constexpr DWORD GBX_TIP_BOTTOM = 0x00080000;
constexpr DWORD GBX_EXPAND_LEFT = 0x00100000;
constexpr DWORD GBX_EXPAND_RIGHT = 0x00200000;
constexpr DWORD GBX_EXPAND_TOP = 0x00400000;
constexpr DWORD GBX_EXPAND_BOTTOM = 0x00800000;
constexpr DWORD GBX_TIP_INNER = 0x01000000;
constexpr DWORD GBX_EXPAND_INNER = 0x02000000;
constexpr DWORD GBX_3D_CORNERS = 0x04000000;
constexpr DWORD GBX_3D_CORNERS_SCROLL_AWARE = 0x08000000;
constexpr DWORD GBX_VIRTUAL_COUNTS = 0x10000000;
constexpr DWORD GBX_THEMED_HEADERS = 0x20000000;
constexpr DWORD GBX_THEMED_COLORS = 0x80000000;

// The edit commands, one bit each of the enabled-commands mask
// (GetEnabledCommands).
constexpr DWORD GBC_COPY = 0x00000001;
constexpr DWORD GBC_CUT = 0x00000002;
constexpr DWORD GBC_PASTE = 0x00000004;
constexpr DWORD GBC_UNDO = 0x00000008;
constexpr DWORD GBC_REDO = 0x00000010;
constexpr DWORD GBC_FIND = 0x00000020;
constexpr DWORD GBC_REPLACE = 0x00000040;
constexpr DWORD GBC_GO_TO = 0x00000080;
constexpr DWORD GBC_SELECT_ALL = 0x00000100;
constexpr DWORD GBC_CLEAR = 0x00000200;
constexpr DWORD GBC_REAPPLY_SCROLL = 0x00000400;
constexpr DWORD GBC_FOCUS_NEXT_COLUMN = 0x00000800;
constexpr DWORD GBC_FOCUS_PREVIOUS_COLUMN = 0x00001000;
constexpr DWORD GBC_FOCUS_NEXT_ROW = 0x00002000;
constexpr DWORD GBC_FOCUS_PREVIOUS_ROW = 0x00004000;
constexpr DWORD GBC_DRAG_CACHE_COPY = 0x00008000;
constexpr DWORD GBC_DRAG_CACHE_PASTE = 0x00010000;
// Not a command: a focus move made from the in-place editor does not open
// the editor again on the new cell.
constexpr DWORD GBC_KEEP_EDITOR_CLOSED = 0x80000000;

class CExtGridBaseWnd : public CExtScrollItemWnd, public CExtGridWndThemeServices
{
    DECLARE_DYNCREATE(CExtGridBaseWnd)
public:
    // The bits of an area code.
    enum eAreaBits : DWORD
    {
        AREA_TOP = 0x0001,
        AREA_BOTTOM = 0x0002,
        AREA_LEFT = 0x0004,
        AREA_RIGHT = 0x0008,
        AREA_OUTER = 0x0100,
        AREA_INNER = 0x0200,
        AREA_FROZEN_TOP = 0x0400,
        AREA_FROZEN_BOTTOM = 0x0800,
        AREA_FROZEN_LEFT = 0x1000,
        AREA_FROZEN_RIGHT = 0x2000,
    };
    // The 24 area rectangles, in their order.
    enum eAreaRect : int
    {
        AR_OUTER_TOP,
        AR_OUTER_BOTTOM,
        AR_OUTER_LEFT,
        AR_OUTER_RIGHT,
        AR_CORNER_TOP_LEFT,
        AR_CORNER_TOP_RIGHT,
        AR_CORNER_BOTTOM_LEFT,
        AR_CORNER_BOTTOM_RIGHT,
        AR_FROZEN_TOP,
        AR_FROZEN_BOTTOM,
        AR_FROZEN_LEFT,
        AR_FROZEN_RIGHT,
        AR_FROZEN_TOP_LEFT,
        AR_FROZEN_TOP_RIGHT,
        AR_FROZEN_BOTTOM_LEFT,
        AR_FROZEN_BOTTOM_RIGHT,
        AR_TOP_OVER_LEFT_FROZEN,
        AR_TOP_OVER_RIGHT_FROZEN,
        AR_BOTTOM_UNDER_LEFT_FROZEN,
        AR_BOTTOM_UNDER_RIGHT_FROZEN,
        AR_LEFT_BESIDE_TOP_FROZEN,
        AR_LEFT_BESIDE_BOTTOM_FROZEN,
        AR_RIGHT_BESIDE_TOP_FROZEN,
        AR_RIGHT_BESIDE_BOTTOM_FROZEN,
        AR_COUNT
    };
    // The area code of each area rectangle, in the order above; the scroll
    // area is AREA_INNER alone.
    static const DWORD g_arrAreaCodes[AR_COUNT];
    // -1 left, 1 right, 0 inner.
    static int AreaColumnType(DWORD dwAreaCode);
    // -1 top, 1 bottom, 0 inner.
    static int AreaRowType(DWORD dwAreaCode);

    // The notification flag bits: that direction's scroll-state change is
    // not reported to the data provider.
    enum : DWORD
    {
        NOTIFY_SKIP_H = 0x2,
        NOTIFY_SKIP_V = 0x4,
    };

    CExtGridBaseWnd();
    ~CExtGridBaseWnd() override;

    // ---- the item window ---------------------------------------------------
    DWORD ModifyItemWndStyle(DWORD dwAdd, DWORD dwRemove, bool bRecalc = true) override;
    CSize GetTotalSize() override;
    void CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput = nullptr) override;
    void GetClientRectNoBars(RECT& rc) override;
    CSize GetItemSize() override;
    CRect GetItemRangeOffsets() override;
    int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter) override;
    int GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter) override;
    bool ScrollByOffset(int dx, int dy, bool bDoScroll) override;
    bool IsScrolledToStart(bool bHorz) override;
    bool IsScrolledToEnd(bool bHorz) override;
    bool OnScrollStateChanging(const SCROLL_STATE& ssNew, const SCROLL_STATE& ssStored) override;
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Mode 2 counts the items that fit from the position, forward (or back
    // for a direction below 0); the other modes keep the item window's.
    CSize CalcPageSizeInItems(int nDirection) override;
    bool VisitCell(CDC& dc, void* pHit, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                   const RECT& rcCell, const RECT& rcVisibleRange, bool& bStopColumnWalk, bool& bStopRowWalk,
                   void* pAreaCode, bool bFocused) override;
    bool WalkRowCells(CDC& dc, void* pHit, const RECT& rcRowItem, const RECT& rcRowCell, int nRowPos, int nRow,
                      const RECT& rcVisibleRange, bool& bStopRowWalk, void* pAreaCode, bool bFocused) override;
    bool WalkColumnCells(CDC& dc, void* pHit, const RECT& rcColumnItem, const RECT& rcColumnCell, int nColumnPos,
                         int nColumn, const RECT& rcVisibleRange, bool& bStopColumnWalk, void* pAreaCode,
                         bool bFocused) override;
    void PaintForeground(CDC& dc, bool bFocused) override;

    // ---- the grid painters' questions -----------------------------------------
    COLORREF GetCellBackgroundColor(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                    CObject* pCallerA, CObject* pCallerB, DWORD dwAreaFlags,
                                    DWORD dwCellFlags) override;
    COLORREF GetGridColor(int nSysColorIndex) override;
    HBRUSH GetGridBrush(int nCode) override;
    LONG GetOuterColumnCountLeft() override;
    LONG GetOuterColumnCountRight() override;
    DWORD GetGridStyle() override;
    LONG GetColumnCount() override;
    CObject* GetTopHeaderCell(LONG nColNo) override;

    // The area code of the walk's context and back.
    static void* AreaContext(DWORD dwAreaCode) { return reinterpret_cast<void*>(static_cast<UINT_PTR>(dwAreaCode)); }
    static DWORD AreaOfContext(void* pContext) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pContext)); }

    // ---- hit testing ---------------------------------------------------------------
    // Fills the record for its point: the walk without a drawing surface,
    // then outer numbers turned back (not in the outer corners), a hit in
    // the near margin of a column or row moved to the one before, the near
    // edge of the first column and row dropped, the second half of an
    // outer cell marked, each as asked.
    virtual CExtGridHitTestInfo& HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious = false,
                                         bool bNoEdgeAtStart = false, bool bMarkSecondHalf = false);

    // The four frozen counts as (left columns, top rows, right columns,
    // bottom rows), 0 in scroll modes 0 and 3 and reduced to fit the count.
    virtual CRect GetFrozenCounts();
    // A virtual direction: whether the data provider has items before and
    // after the visible ones. Base: none.
    virtual bool QueryVirtualBackward(bool bHorz);
    virtual bool QueryVirtualForward(bool bHorz);

    // ---- outer counts and extents, inner counts -----------------------------
    virtual int GetLeftOuterColumnCount();
    virtual int GetRightOuterColumnCount();
    virtual int SetLeftOuterColumnCount(int nCount, bool bRedraw = true);
    virtual int SetRightOuterColumnCount(int nCount, bool bRedraw = true);
    virtual int GetTopOuterRowCount();
    virtual int GetBottomOuterRowCount();
    virtual int SetTopOuterRowCount(int nCount, bool bRedraw = true);
    virtual int SetBottomOuterRowCount(int nCount, bool bRedraw = true);
    virtual int GetOuterColumnWidth(bool bLeft, int nIndex, bool bZeroWithoutRows = false);
    virtual int GetOuterRowHeight(bool bTop, int nIndex, bool bZeroWithoutColumns = false);
    virtual void SetOuterColumnWidth(bool bLeft, int nIndex, int nWidth);
    virtual void SetIndexMapEntry(bool bTop, int nIndex, int nHeight);
    virtual void ResetOuterExtents(bool bLeftColumns, bool bRightColumns, bool bTopRows, bool bBottomRows);
    virtual int GetInnerColumnCount();
    virtual int SetInnerColumnCount(int nCount, bool bRedraw = true);
    virtual bool InsertColumns(int nPosition, int nCount, bool bRedraw = true);
    virtual int RemoveColumns(int nFirst, int nCount, bool bRedraw = true);
    virtual int GetInnerRowCount();
    virtual int SetInnerRowCount(int nCount, bool bRedraw = true);
    virtual bool InsertRows(int nPosition, int nCount, bool bRedraw = true);
    virtual int RemoveRows(int nFirst, int nCount, bool bRedraw = true);

    // ---- default extents, scrolling into view, locks -----------------------
    virtual int GetDefaultColumnWidth();
    virtual int SetDefaultColumnWidth(int nWidth, bool bRedraw = true);
    virtual int GetDefaultRowHeight();
    virtual int SetDefaultRowHeight(int nHeight, bool bRedraw = true);
    virtual bool EnsureColumnVisible(int nColumn, bool bRedraw = true);
    virtual bool EnsureRowVisible(int nRow, bool bRedraw = true);
    virtual void LockColumnVisibility();
    virtual void UnlockColumnVisibility();
    virtual bool IsColumnVisibilityLocked();
    virtual void LockRowVisibility();
    virtual void UnlockRowVisibility();
    virtual bool IsRowVisibilityLocked();
    // The number of selection ranges holding the column (row negative), the
    // row (column negative) or the cell.
    virtual int CountSelectionRangesAt(int nColumn, int nRow);

    // ---- selection and focus, in their slot order --------------------------
    virtual bool IsCellSelectedAt(int nColumn, int nRow);
    virtual bool IsCellSelected(int nColumn, int nRow);
    virtual int GetSelectionRangeCount();
    virtual CRect GetSelectionRange(bool bNormalize, int nIndex);
    virtual bool RemoveSelectionRange(int nIndex, bool bRepaint = true);
    virtual bool SetSelectionRange(int nIndex, const CRect& rcRange, bool bRepaint = true);
    virtual bool InsertSelectionRange(int nIndex, const CRect& rcRange, bool bRepaint = true);
    virtual bool SelectRange(const CRect& rcRange, bool bReplace, bool bExtendLast, bool bFocusAndShow);
    virtual void OptimizeSelection();
    virtual bool ClearSelection(bool bSelectFocus = false, bool bRepaint = true);
    virtual void GetSelectionRangeSet(CExtGridRangeSet& set);
    virtual bool SetSelectionRangeSet(const CExtGridRangeSet& set, bool bRepaint = true);
    virtual int FindNextSelectedItem(bool bAlongRow, bool bForward, int nColumn, int nRow);
    virtual CSize GetJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType);
    virtual bool AdjustToJoinOrigin(int& nColumn, int& nRow, int nColumnType, int nRowType);
    virtual CPoint GetFocusCell();
    virtual CPoint SetFocusCell(const CPoint& ptNew, bool bEnsureColumn = true, bool bEnsureRow = true,
                                bool bSelectFocus = true, bool bInvalidate = true, bool* pbRefused = nullptr);
    virtual void SplitSelectionRanges(bool bByColumns, bool bByRows);

    // ---- cell rectangles and painting ----------------------------------------------
    // The rectangles and walk positions of one cell (outer numbers as they
    // are, not complemented), joined cells widened; false when the cell is
    // not where the grid shows it.
    virtual bool GetCellRect(int nColumn, int nRow, int nColumnType, int nRowType, RECT* pItem, RECT* pCell,
                             int* pColumnPos = nullptr, int* pRowPos = nullptr);
    // The walk over every area: paints into a DC with a surface, or fills a
    // hit-test record; true when a cell or area was hit.
    virtual bool PaintGrid(CDC& dc, bool bFocused, CExtGridHitTestInfo* pHit = nullptr);
    virtual void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                           const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks);
    // A colour replacing the cell's background, or COLORREF(-1).
    virtual COLORREF QueryCellBackColor(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                        int nRowType, DWORD dwAreaCode, DWORD dwMarks);
    virtual COLORREF GetGridLineColor();
    virtual bool QueryGridLine(bool bHorz, CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow,
                               const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode,
                               DWORD dwMarks);
    // The grid lines of the empty part of the inner area: phantom row lines
    // under the columns, column lines below the data, row lines right of the
    // data, phantom column lines beside the rows, phantom row lines right of
    // the columns, phantom column lines below the rows; then the extents of
    // the phantom items.
    virtual void QueryEmptyAreaGridLines(bool& bRowsUnderColumns, bool& bColumnLinesBelow, bool& bRowLinesRight,
                                         bool& bColumnsBesideRows, bool& bRowsRightOfColumns, bool& bColumnsBelowRows,
                                         int& nColumnWidth, int& nRowHeight);
    virtual void AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem, RECT& rcCell);
    // Phase 0 before, 1 after the cells of a row (column) whose item
    // rectangle differs from its cell rectangle.
    virtual void PaintRowExtraSpace(int nPhase, CDC& dc, const RECT& rcRowItem, const RECT& rcRowCell, int nRowPos,
                                    int nRow, const RECT& rcVisibleRange, DWORD dwAreaCode, bool bFocused);
    virtual void PaintColumnExtraSpace(int nPhase, CDC& dc, const RECT& rcColumnItem, const RECT& rcColumnCell,
                                       int nColumnPos, int nColumn, const RECT& rcVisibleRange, DWORD dwAreaCode,
                                       bool bFocused);

    // ---- frozen counts -------------------------------------------------------
    virtual int GetFrozenLeftColumnCount();
    virtual int GetFrozenRightColumnCount();
    virtual int GetFrozenTopRowCount();
    virtual int GetFrozenBottomRowCount();
    virtual int SetFrozenLeftColumnCount(int nCount, bool bRedraw = true);
    virtual int SetFrozenRightColumnCount(int nCount, bool bRedraw = true);
    virtual int SetFrozenTopRowCount(int nCount, bool bRedraw = true);
    virtual int SetFrozenBottomRowCount(int nCount, bool bRedraw = true);

    // The visible scrolling columns (first, last) and the x their first
    // starts at; rows alike.
    virtual void CalcScrolledColumnRange(int& nFirst, int& nLast, int& nStart);
    virtual void CalcScrolledRowRange(int& nFirst, int& nLast, int& nStart);
    virtual void PaintAreaBackground(CDC& dc, const RECT& rc, DWORD dwAreaCode);
    virtual CRect GetResizeMargins();
    virtual int GetColumnsExtentBefore(int nColumn);
    virtual int GetRowsExtentBefore(int nRow);

    // ---- hover and tips (filled in by the hover machinery) -------------------
    // Ends the hover: timers killed, popups dismissed, the hovered item
    // reported left with its marks invalidated, the record emptied; with
    // bReleaseCapture the capture the hover held is released.
    virtual void EndHover(bool bReleaseCapture);
    // The hover step at a client point: suspended while a popup menu tracks
    // (timer 654 retries), ended outside the active window's family or the
    // grid's windows, the hover marks moved with the capture held over a
    // hovered item, the cursor set.
    virtual void OnHoverMove(CPoint pt);
    // While true, moves leave the hover alone. Base: false.
    virtual bool IsHoverSuspended();
    // The hovered item changed (or moved within it: neither flag); with
    // bHideTips the popups go.
    virtual void OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool bEntering,
                                bool bHideTips);
    // Invalidates the marks of a hovered item: its column strip, its row
    // strip, else its cell, by the extended style.
    void InvalidateHoverMarks(const CExtGridHitTestInfo& hit);
    virtual void HideCellTip();
    // The content-expand delay (timer 653) started when nDelay is not 0;
    // the grid window shows the popup at once for 0.
    virtual void ScheduleContentExpand(const CExtGridHitTestInfo& hit, UINT nDelay);
    // The hovered cell hot-tracks; base false.
    virtual bool OnHotTrackCell(const CExtGridHitTestInfo& hit);
    // The tip of the cell the record names; base false.
    virtual bool ShowCellTip(const CExtGridHitTestInfo& hit);
    // The areas whose hovered cells hot-track (0x08 inner, 0x10 left, 0x20
    // right, 0x40 top, 0x80 bottom outer); base 0.
    virtual DWORD GetHotTrackAreas() const { return 0; }
    // The tip window the popup menus share, when the cell-tip style is not
    // 0 (else the cells' tips go to the tool tip control); null otherwise.
    CExtPopupMenuTipWnd* GetSharedTipWindow();
    CExtPopupMenuTipWnd& GetTipWindow() { return m_wndTip; }
    // Shows a tip window for the grid over a rectangle (screen).
    virtual void RelayTip(CExtPopupMenuTipWnd& wndTip, const RECT& rcScreen);
    // The tool tip control's tool of the cells' tips.
    static constexpr UINT CELL_TOOL_ID = 1;

    // ---- keyboard and edit commands -------------------------------------------
    // Maps a key to an enabled edit command; with bExecute runs it and
    // answers its result, else answers whether the key maps to one.
    virtual bool HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags);
    // With a command UI enables or disables it (answering true); otherwise
    // carries the command out. The base selects everything, re-applies the
    // scroll positions and moves the focus; the rest is not its work.
    virtual bool ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute);
    // The framework's edit command ids of enabled commands: an update
    // request sets the command UI, a command runs.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A system key for the focused cell. Base: false.
    virtual bool HandleCellKey(bool bDown, UINT nChar, UINT nRepCnt, UINT nFlags);
    // Enter and F2. Base: false.
    virtual bool HandleEditKey(UINT nChar);
    // Opens the in-place editor on a cell (a negative column or row: the
    // focus cell's), scrolled into view; false for an outer corner.
    bool EditCell(int nColumn, int nRow, int nColumnType, int nRowType, bool bReplaceActive, LPCTSTR pszText);
    // Base: false (no editor).
    virtual bool BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                                  const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, bool bReplaceActive,
                                  LPCTSTR pszText, HWND hWndParent);
    // ---- mouse input ---------------------------------------------------------------
    // A click for the cell under the mouse (button 1 left, 2 right, 4
    // middle; event 0 release, 1 press, 2 double click, 3 a plain left
    // press before the selection changes); true when consumed. Base: closes
    // the content popup on a press and answers false.
    virtual bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt);
    // Whether a press on a selection may start dragging cells. Base: false.
    virtual bool IsDragSelectEnabled();
    // How far the mouse moves from the press before a drag starts.
    virtual CSize GetDragThreshold();
    // A left press: true when it may start dragging cells (the drag-start
    // record, the focus and the selection taken by it).
    virtual bool SelectOnClick(const CExtGridHitTestInfo& hit);
    // Dragging cells from the drag-start record. Base: nothing.
    virtual void BeginDrag(const CExtGridHitTestInfo& hit);
    // The resizing the mouse starts from an item's edge; the grid window
    // gives them (base: no limits, so nothing resizes).
    virtual bool GetColumnExtentLimits(int nColumn, int& nMin, int& nMax);
    virtual bool GetRowExtentLimits(int nRow, int& nMin, int& nMax);
    virtual void ClampExtent(int& nExtent, int nMin, int nMax, const CExtGridHitTestInfo& hit, bool bColumn);
    virtual void AdjustResizeHit(CExtGridHitTestInfo& hit);
    virtual bool TrackResize(bool bStart, bool bFinish, const POINT* pPoint = nullptr);
    int GetTrackingMode() const { return m_nTrackingMode; }
    // The cursor for a hit record: resizing, cell parts, the inner cell, the
    // header selection, else the arrow; true when set.
    virtual bool SetCursorForHit(const CExtGridHitTestInfo& hit);
    // SetCursorForHit for the point's record (the margin before an item
    // naming the previous item's far edge).
    bool SetCursorAtPoint(CPoint pt);
    // SetCursorAtPoint for (-1, -1), a point over no cell: the grid's default
    // cursor (as after a tracking loop of its own).
    bool ResetMouseCursor();

    // In virtual mode, brings the focus back onto the data (and off a partly
    // visible far item) when the provider has nothing beyond the view.
    virtual void KeepFocusInVirtualData(bool bRedraw);

    // ---- notifications of focus and selection --------------------------------
    virtual bool CanChangeSelection();
    virtual void OnSelectionChange();
    virtual bool CanChangeFocus(const CPoint& ptOld, const CPoint& ptNew, bool& bEnsureColumn, bool& bEnsureRow,
                                bool& bSelectFocus, bool& bInvalidate);
    virtual void OnFocusChange(const CPoint& ptOld, const CPoint& ptNew);
    virtual void ExpandRangeByJoins(CRect& rcRange);
    virtual void AddSelectionRange(const CRect& rcRange);

    bool SelectItemByMode(const CPoint& ptItem, bool bReplace, bool bExtendLast, bool bRepaint);
    bool IsSelectionEmpty() { return GetSelectionRangeCount() == 0; }
    int FindFirstSelectedRow(int nColumn) { return FindNextSelectedItem(false, true, nColumn, -1); }
    int FindNextSelectedRow(int nColumn, int nRow) { return FindNextSelectedItem(false, true, nColumn, nRow); }
    // Clears the focus: (-1, -1), nothing scrolled or selected.
    void SetFocusedCellDefault(bool bRedraw);

    // Empties the cached scroll-area rectangle, then lays out the bars.
    void RecalcScrollLayout();
    // Forgets the summed extents of the scrolling items kept for pixel
    // scrolling. Counts, frozen counts, default extents and the style do it
    // themselves; a derived grid whose item extents change calls it.
    void InvalidateExtentCache();
    // The area rectangle of the last layout.
    const CRect& GetAreaRect(int nArea) const { return m_arrAreaRects[nArea]; }
    // The active in-place editor window, or null.
    virtual HWND GetActiveEditorHwnd();
    DWORD GetEnabledCommands() const { return m_dwEnabledCommands; }

    // The hover, focus and selection highlight options: bits 0 to 15 of
    // the extended style word.
    bool IsHighlightOption0() const { return (GetItemWndStyleEx() & 0x0001) != 0; }
    bool IsHighlightOption1() const { return (GetItemWndStyleEx() & 0x0002) != 0; }
    bool IsHighlightOption2() const { return (GetItemWndStyleEx() & 0x0004) != 0; }
    bool IsHighlightOption3() const { return (GetItemWndStyleEx() & 0x0008) != 0; }
    bool IsHighlightOption4() const { return (GetItemWndStyleEx() & 0x0010) != 0; }
    bool IsHighlightOption5() const { return (GetItemWndStyleEx() & 0x0020) != 0; }
    bool IsHighlightOption6() const { return (GetItemWndStyleEx() & 0x0040) != 0; }
    bool IsHighlightOption7() const { return (GetItemWndStyleEx() & 0x0080) != 0; }
    bool IsHighlightOption8() const { return (GetItemWndStyleEx() & 0x0100) != 0; }
    bool IsHighlightOption9() const { return (GetItemWndStyleEx() & 0x0200) != 0; }
    bool IsHighlightOption10() const { return (GetItemWndStyleEx() & 0x0400) != 0; }
    bool IsHighlightOption11() const { return (GetItemWndStyleEx() & 0x0800) != 0; }
    bool IsHighlightOption12() const { return (GetItemWndStyleEx() & 0x1000) != 0; }
    bool IsHighlightOption13() const { return (GetItemWndStyleEx() & 0x2000) != 0; }
    bool IsHighlightOption14() const { return (GetItemWndStyleEx() & 0x4000) != 0; }
    bool IsHighlightOption15() const { return (GetItemWndStyleEx() & 0x8000) != 0; }
    // Bit 25: selected cells keep their colour without the focus; bit 23:
    // a new selection range moves the focus to its far corner.
    bool IsStyleBit23() const { return (GetItemWndStyle() & 0x00800000) != 0; }
    bool IsStyleBit25() const { return (GetItemWndStyle() & 0x02000000) != 0; }
    // Whether the outer item a hit names may be resized: a column header
    // cell (top or bottom, no corner) unless the columns share one width, a
    // row header cell unless the rows share one height.
    bool CanResizeOuterItem(bool bColumns, const CExtGridHitTestInfo& hit) const;

    // The marks WalkCell gives a cell (outer numbers turned back): hover,
    // selection and focus by the extended style, 0x40 with bFocused.
    DWORD CalcCellMarks(int nColumn, int nRow, DWORD dwAreaCode, const CPoint& ptFocus, bool bFocused);
    // The hover record (the hover machinery fills it).
    CExtGridHitTestInfo& GetHoverInfo() { return m_htHover; }

    // Inverts a rectangle of the window with the halftone brush (drawing it
    // twice erases it).
    void DrawTrackingLine(const RECT& rc);
    // The resize tracking line at a position (x for column resizing,
    // tracking mode 8; else y): one pixel wide, across the client area
    // without the outer areas.
    CRect CalcTrackingBounds(int nPosition);

    // The header selection cursor of an outer area (0 top, 1 bottom, 2 left,
    // 3 right), loaded on first use.
    HCURSOR GetHeaderSelectCursor(int nArea);

    // ---- data ------------------------------------------------------------------
    int m_nFocusOnClick = 1;
    int m_nModeAfterVirtualH = 2;
    int m_nModeAfterVirtualV = 2;
    CRect m_rcResizeMargins{3, 3, 3, 3};
    HCURSOR m_hCursorArrow = nullptr;
    HCURSOR m_hCursorResizeColumn = nullptr;
    HCURSOR m_hCursorResizeRow = nullptr;
    HCURSOR m_hCursorResizeColumnZero = nullptr;
    HCURSOR m_hCursorResizeRowZero = nullptr;
    // Top, bottom, left and right outer areas.
    HCURSOR m_arrHeaderSelectCursors[4] = {};
    HCURSOR m_arrCellPartCursors[9] = {};
    UINT m_nTimerIdHover = 654;
    UINT m_nTimerIdTip = 653;
    UINT m_nTimerIdExpand = 652;
    UINT m_nTimerIdButtonRepeat = 651;
    int m_nContentExpandParam = 3;
    int m_nCellTipStyle = 6;
    int m_nHotTrackTipStyle = 6;
    DWORD m_dwNotifyFlags = 0;
    // The cell under the mouse, the pressed cell (or the item resized), the
    // cell whose tip or content popup shows, the header item held pressed,
    // the cell a drag of cells may start from.
    CExtGridHitTestInfo m_htHover;
    CExtGridHitTestInfo m_htPressed;
    CExtGridHitTestInfo m_htTip;
    CExtGridHitTestInfo m_htHeaderButton;
    CExtGridHitTestInfo m_htDragStart;
    // Made by the hover machinery when first needed.
    CToolTipCtrl m_wndToolTip;
    CExtContentExpandWnd m_wndContentExpand;
    CExtPopupMenuTipWnd m_wndTip;
    // The tip window of the cells' own tips (their custom tip texts) and its
    // style; 0: the cells' own tips are not shown.
    CExtPopupMenuTipWnd m_wndCustomTip;
    int m_nCustomTipStyle = 0;
    int GetCellTipStyle() const { return m_nCellTipStyle; }
    int GetCustomTipStyle() const { return m_nCustomTipStyle; }
    CExtPopupMenuTipWnd& GetCustomTipWindow() { return m_wndCustomTip; }

protected:
    // Dismisses the content popup when it exists, empties the tip record
    // and hides the cell tip.
    void DismissContentExpand();
    // The tool tip's tool removed, the popup dismissed, the tip record
    // emptied, the tip windows hidden; the hover stays.
    void ClearCellTips();
    // The content-expand delay (653) and watch (652) timers; true when the
    // timer was one of them.
    bool OnContentExpandTimer(UINT nIdEvent);
    // Whether the visual-styles class "HEADER" opens for the window.
    bool OpenHeaderTheme();
    // The frame of a 3D corner (GBX_3D_CORNERS) over an outer corner or an
    // outer region beside a frozen strip.
    void PaintCornerFrame(CDC& dc, const RECT& rc, DWORD dwAreaCode);
    // The grid lines of the empty part of the inner area.
    void PaintEmptyAreaGridLines(CDC& dc, const CRect& rcClient);
    // The focus pattern along one edge, a zero-width (or zero-height)
    // rectangle.
    void PaintFocusEdge(CDC& dc, int x1, int y1, int x2, int y2);
    // The inner area's items of one direction as the walk sees them: the
    // visible scrolling range and where its first item starts.
    void CalcWalkRange(CRect& rcRange, CPoint& ptStart);

    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The sum of the default or per-item extents of items [nFrom, nFrom + n).
    int SumColumnExtents(int nFrom, int nCount);
    int SumRowExtents(int nFrom, int nCount);
    // The summed extents of the scrolling items before item nItem (counted
    // from the near frozen count) in pixel mode with per-item extents, from
    // a cache of running sums; false when the item is outside them.
    bool GetCachedExtentBefore(bool bHorz, int nItem, long long& nSum);
    // The work of EnsureColumnVisible and EnsureRowVisible.
    bool EnsureItemVisible(bool bHorz, int nItem, bool bRedraw);
    bool InsertItems(bool bHorz, int nPosition, int nCount, bool bRedraw);
    int RemoveItems(bool bHorz, int nFirst, int nCount, bool bRedraw);
    int SetInnerCount(bool bHorz, int nCount, bool bRedraw);
    int SetOuterCount(int& nStored, int nCount, bool bRedraw);
    int SetFrozenCount(LONG& nStored, int nCount, bool bRedraw);
    void OnCancelModeMessage();
    // The key messages; WM_KEYDOWN's work (true: handled).
    LRESULT OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR (answered 0) and WM_UNDO (1) when
    // their command is enabled and ran.
    bool OnEditMessage(UINT message, LRESULT& lResult);
    // The arrows, the page keys, Home and End over a key's context.
    void KeyLineMove(bool bHorz, bool bForward, void* pContext);
    void KeyPageMove(bool bDown, void* pContext);
    void KeyHomeEnd(bool bEnd, void* pContext);
    // A scroll message to the grid itself (its bar control as lParam); by a
    // key only when the direction scrolls, followed by AfterKeyScroll.
    void SendKeyScroll(bool bHorz, UINT nCode);
    void ScrollByKey(bool bHorz, UINT nCode);
    void AfterKeyScroll();
    // The ending of a focus move by a key: layout, redraw, hover.
    void AfterKeyMove();
    // The hover state taken again at the cursor.
    void HoverAtCursor();
    // The hover retry timer; true when the timer was the hover's.
    bool OnHoverTimer(UINT nIdEvent);
    // The mouse messages and their handlers.
    LRESULT OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnGridLButtonDown(UINT nFlags, CPoint pt);
    bool OnGridLButtonUp(UINT nFlags, CPoint pt);
    void OnGridMouseMove(UINT nFlags, CPoint pt);
    // A click takes the keyboard focus (activation value 1 or 2), an MDI
    // child activated first.
    void TakeFocusOnClick();
    // Starts resizing when the press is on a resizable edge.
    bool StartResizeByPress(const CPoint& pt);

    // Left columns, top rows, right columns, bottom rows.
    CRect m_rcFrozen{0, 0, 0, 0};
    int m_nInnerColumns = 0;
    int m_nInnerRows = 0;
    int m_nOuterTop = 0;
    int m_nOuterLeft = 0;
    int m_nOuterBottom = 0;
    int m_nOuterRight = 0;
    int m_nDefaultColumnWidth = 64;
    int m_nDefaultRowHeight = 20;
    CRect m_arrAreaRects[AR_COUNT];
    CRect m_rcClientCache{0, 0, 0, 0};
    CPoint m_ptFocus{-1, -1};
    CPoint m_ptResizeOffset{0, 0};
    CArray<CRect, const CRect&> m_arrSelection;
    CMap<int, int, int, int> m_mapOuterLeftWidths{10};
    CMap<int, int, int, int> m_mapOuterRightWidths{10};
    CMap<int, int, int, int> m_mapOuterTopHeights{10};
    CMap<int, int, int, int> m_mapOuterBottomHeights{10};
    int m_nTrackingMode = 0;
    int m_nResizeMin = 0;
    int m_nResizeMax = 0;
    int m_nResizeExtent = 0;
    int m_nEditingState = 0;
    CPoint m_ptLastMouse{-32767, -32767};
    DWORD m_dwEnabledCommands = 0;
    int m_nColumnVisibilityLock = 0;
    int m_nRowVisibilityLock = 0;
    HWND m_hWndInplaceEditor = nullptr;
    bool m_bCancelModeEntered = false;
    // Running sums of the scrolling columns' and rows' extents (entry i: the
    // items before the i-th scrolling one), valid while the flags are set.
    std::vector<long long> m_vecColumnSums;
    std::vector<long long> m_vecRowSums;
    bool m_bColumnSumsValid = false;
    bool m_bRowSumsValid = false;
};
