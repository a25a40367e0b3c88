// CExtFormulaGridWnd: the spreadsheet window. A printable grid with themed
// scroll bars whose cells live in a formula data provider it makes and owns
// (header cells and formula cells), whose header row is lettered by the
// sheet's alphabet, and which recalculates its formulas after every edit,
// clipboard command, drop and insertion or removal of rows and columns.
//
// Coordinates of the formula operations are data-area column and row
// indices (the outer header row and column not counted). "redraw" ends an
// operation with the grid's invalidation; "update" in the style operations
// ends with the layout and the invalidation.
//
// The range walkers (formula_grid_walkers.cpp) do the per-cell work of the
// range operations on the grid's walker base.
#pragma once

#include "toolkit/controls/scroll_bar_nsb.h"
#include "toolkit/formula/formula_ids.h"
#include "toolkit/formula/formula_maps.h"
#include "toolkit/grid/print/print_grid.h"

class CExtFormulaDataManager;
class CExtFormulaGridCell;
class CExtFormulaItem;
class CExtGridRangeSet;

class CExtFormulaGridWnd : public CExtNSB<CExtPPVW<CExtGridWnd>>
{
    DECLARE_DYNCREATE(CExtFormulaGridWnd)
public:
    // Formula style bits (all set by default).
    enum : DWORD
    {
        FGS_MOVE_SELECTION = 0x001,
        FGS_FILL_HANDLE = 0x002,
        FGS_HIDE_FOCUS_SELECTION = 0x004,
        FGS_RICH_EDITOR = 0x008,
        FGS_FUNCTION_TIP = 0x010,
        FGS_FRAME_REFERENCES = 0x020,
        FGS_TRACK_REFERENCES = 0x040,
        FGS_LIST_FUNCTIONS = 0x080,
        FGS_LIST_NAMES = 0x100,
        FGS_DEFAULT = 0x1FF,
    };
    // The enabled commands: all but moving the focus down and up a row.
    static constexpr DWORD DEFAULT_COMMANDS = 0x7FFF9FFF;
    // The directions of a fill (FillRange).
    enum : UINT
    {
        FILL_UP = 59419,
        FILL_LEFT = 59420,
        FILL_RIGHT = 59421,
        FILL_DOWN = 59422,
    };
    // One tile-by-tile copy of a source range into a target range beside it
    // (data-area indices).
    struct FILL_RANGE_INFO
    {
        CRect m_rcSource;
        CRect m_rcTarget;
        UINT m_nDirection = FILL_DOWN;
        bool m_bShiftReferences = true;
        bool m_bRecalc = true;
        bool m_bRedraw = true;
    };
    // The state of the fill handle's drag, handed to OnFillTrackMessage:
    // the selected range, the fill's source and target, the cell the mouse
    // was last over with its client rectangle, the mode, and whether the
    // fill is applied when the loop ends.
    struct FILL_TRACK_STATE
    {
        CRect m_rcRange;
        CRect m_rcSource;
        CRect m_rcTarget;
        CPoint m_ptCell;
        CRect m_rcCell;
        int m_nMode = 0;
        bool m_bApply = false;
        bool m_bLoop = true;
    };

    CExtFormulaGridWnd();
    ~CExtFormulaGridWnd() override;

    // ---- own operations, in slot order --------------------------------------------
    // 2 with Shift held, else 1 with Ctrl, else 0.
    virtual int OnQueryFillDragMode();
    // The cursor of the fill handle's drag in a mode:
    // the fill or copy-fill cursor, in mode 2 the grid's sizing cursor of
    // the one edge that moved.
    virtual HCURSOR OnQueryFillDragCursor(int nMode, const CRect& rcSource, const CRect& rcTarget);
    virtual DWORD GetFormulaStyle() const;
    virtual DWORD ModifyFormulaStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bUpdate = true);
    virtual DWORD GetFormulaStyleEx() const;
    virtual DWORD ModifyFormulaStyleEx(DWORD dwAdd, DWORD dwRemove = 0, bool bUpdate = true);
    // One header row and one header column over the given data area; false
    // without a window, for no column, negative rows or a size the alphabet
    // cannot name.
    virtual bool InitSpreadsheet(int nColumns, int nRows);
    // Stores (or with a null or empty text removes) a cell's formula and
    // registers the cell; a cell of another class is replaced only with
    // bCreate. A removed formula leaves the cell blank. With bRecalc the
    // cell and its dependents are computed: the answer is then the
    // computation's success.
    virtual bool SetCellFormulaText(LONG nColumn, LONG nRow, LPCSTR pszText, bool bCreate = true, bool bRecalc = true,
                                    bool bRedraw = true);
    virtual bool ShiftCellFormula(LONG nColumn, LONG nRow, const POINT& ptOffset,
                                  const CExtGridRangeSet* pFilter = nullptr, bool bRecalc = true, bool bRedraw = true);
    // Moves the references of the cell's formula (those into the filter,
    // every one without it); false when nothing was moved.
    virtual bool ShiftCellFormula(LONG nColumn, LONG nRow, LONG nDX, LONG nDY,
                                  const CExtGridRangeSet* pFilter = nullptr, bool bRecalc = true, bool bRedraw = true);
    // Removes the formulas of the ranges (null: the whole data area), which
    // leaves their cells blank; with bEraseValues every cell visited is
    // cleared as the Clear command clears it. The number of cells
    // erased (bEraseValues) or of formulas removed.
    virtual int EraseRange(const CExtGridRangeSet* pRanges, bool bEraseValues = false, bool bRecalc = true,
                           bool bRedraw = true);
    virtual bool RemoveCellFormula(LONG nColumn, LONG nRow, bool bRecalc = true, bool bRedraw = true);
    // The target erased, then filled with tiles of the source's size moving
    // away from it (the source cut on its far side at the target's far
    // edge), each copied by the duplicate walker; false for an unknown
    // direction or a failed walk.
    virtual bool FillRange(const FILL_RANGE_INFO& info);
    // The cell (registered again), then its dependents, with the map shared.
    virtual bool RecalcCellInPass(LONG nColumn, LONG nRow, CExtFormulaCellMap& context);
    // Every formula of the ranges (null: the whole data area) computed once,
    // each after the formulas of the ranges it reads; their number.
    virtual int RecalcRange(const CExtGridRangeSet* pRanges = nullptr, bool bRedraw = true);
    virtual bool RecalcCell(LONG nColumn, LONG nRow, bool bRedraw = true);
    virtual bool RecalcDependentsInRange(const CExtGridRangeSet& ranges, bool bRedraw = true);
    virtual bool RecalcDependents(LONG nColumn, LONG nRow, bool bRedraw = true);
    // The sizes the frames are drawn and hit with (horizontal, vertical):
    // the edge inset E (2, 2) not scaled; the thick line T 2, the thin line
    // t 1, the large square Q 5 and the small square q 4, each scaled per
    // axis; the frame line (T) and the fill handle (q).
    virtual void GetFrameMetrics(CSize& sizeEdge, CSize& sizeThick, CSize& sizeThin, CSize& sizeLargeSquare,
                                 CSize& sizeSmallSquare, CSize& sizeFrameLine, CSize& sizeHandle);
    // Asked before the editor colours a node of the edited formula; true
    // when the application coloured it. Here: false.
    virtual bool OnColorizeFormulaNode(CExtFormulaItem* pNode, CWnd* pEditor);
    // The sheet's data manager; the provider is made on first need.
    virtual CExtFormulaDataManager* GetDataManager();
    // A formula cell left empty is removed from the grid and its dependents
    // recalculated; the removal's answer.
    virtual bool RemoveCellIfEmpty(CExtGridCell* pCell, LONG nColumn, LONG nRow);
    // Sees each message of the fill handle's drag first; true: handled (and
    // removed while bRemove stays true). Here: false.
    virtual bool OnFillTrackMessage(FILL_TRACK_STATE& state, const MSG& msg, bool& bRemove);
    // Moves or copies the selected range by the grid's drag of cells (both
    // drag word bits set meanwhile).
    virtual bool TrackSelectionMove(const CRect& rcRange, const CExtGridHitTestInfo& hit);
    // The modal drag of the fill handle of a range from a point in its
    // bottom-right cell; false when the point is not in that cell.
    virtual bool TrackFillHandle(const CRect& rcRange, const CRect& rcHandle, CPoint ptStart);
    // Fills (mode 0 moving references, 1 copying them) or clears the part
    // of the source the target left out, then selects the target; mode 2
    // only selects. False when the target is the source or differs in more
    // than one edge.
    virtual bool ApplyFill(const CRect& rcSource, const CRect& rcTarget, int nMode);
    // Stores (bSet) or clears the fill feedback's rectangles, invalidating
    // when they change.
    virtual void SetFillTrackingRects(const CRect& rcSource, const CRect& rcTarget, bool bSet);

    // ---- overrides ----------------------------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    bool InsertColumns(int nFirst, int nCount, bool bRedraw = true) override;
    bool InsertRows(int nFirst, int nCount, bool bRedraw = true) override;
    int RemoveColumns(int nFirst, int nCount, bool bRedraw = true) override;
    int RemoveRows(int nFirst, int nCount, bool bRedraw = true) override;
    bool IsCellSelectedAt(int nColumn, int nRow) override;
    bool ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute) override;
    CExtGridDataProvider& OnGridQueryDataProvider() override;
    bool HookPaintCellText(int nPhase, const CExtGridCell& cell, const RECT& rcText, CDC& dc, LONG nColNo, LONG nRowNo,
                           INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) override;
    // The value typed in place gets its type, and its dependents are
    // computed; an edit closed without a change (SetEditLeftUnchanged)
    // keeps the value and its type as they were, whoever set them.
    void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                bool bAdvance) override;
    // Set by the cell around the report of an edit closed without a change:
    // the commit that follows types nothing.
    void SetEditLeftUnchanged(bool bUnchanged) { m_bEditLeftUnchanged = bUnchanged; }
    // A field of pasted text is entered as if typed into its cell (see
    // CExtFormulaGridCell::StoreEnteredText): a formula, a number, a
    // boolean, a date or a text; an empty field leaves the cell blank.
    bool PasteTextField(int nColumn, int nRow, const CString& strField) override;
    // A block that reaches past the sheet's last column or row is not
    // pasted in part: the user is told (the message-box service) and
    // nothing is pasted.
    bool OnPastePastLastItem(DWORD dwCommand, const CRect& rcTarget) override;
    // An edit that stores nothing (cancelled, or left by a key that stores
    // nothing) leaves no cell behind where none was stored before: the cell
    // made for the editor goes again.
    bool BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                          const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, bool bReplaceActive,
                          LPCTSTR pszText, HWND hWndParent) override;
    // The grid's answer, from the stored cells of the outer items only: the
    // provider makes the header cells asked for, and a header it makes is
    // never a filter, so that asking each of a million rows would only
    // store a million headers.
    bool FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex, bool& bFoundFirstSide) override;
    void OnDragDropFinished(bool bNothingDropped) override;
    bool ReadDragData(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // The selection frame, the reference frames and the fill feedback over
    // the data cells (formula_grid_fill.cpp, formula_grid_frames.cpp).
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override;
    bool SetCursorForHit(const CExtGridHitTestInfo& hit) override;
    // Looking stores nothing: painting, hit tests, the pointer's feedback
    // and the extents and visibility of items run inside the manager's
    // read-only look-ups, where a position without a cell is answered with
    // an unstored blank (or header) cell. (A cell's span is not among them:
    // the grid's paste asks it of the target to make the cell it assigns.)
    bool PaintGrid(CDC& dc, bool bFocused, CExtGridHitTestInfo* pHit = nullptr) override;
    CExtGridHitTestInfo& HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious = false, bool bNoEdgeAtStart = false,
                                 bool bMarkSecondHalf = false) override;
    void OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool bEntering,
                        bool bHideTips) override;
    int GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter) override;
    int GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter) override;
    bool GetColumnExtentLimits(int nColumn, int& nMin, int& nMax) override;
    bool GetRowExtentLimits(int nRow, int& nMin, int& nMax) override;
    CSize GetCellJoinSpan(int nColumn, int nRow, int nColumnType = 0, int nRowType = 0) override;
    CExtGridCell* GetEventCell(int nColumn, int nRow, int nColumnType, int nRowType) override;
    bool IsColumnVisible(int nColumn, bool bIgnore = false) override;
    bool IsRowVisible(int nRow, bool bIgnore = false) override;
    // The keys that only move the focus (arrows, pages, Home, End) are
    // offered to the focused cell inside them too.
    bool HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt) override;
    // While a formula is edited: the function list's messages dispatched,
    // the hot reference frame under the mouse found, its cursor set, a
    // press on it dragging the frame and a press elsewhere pointing at the
    // cell (formula_grid_frames.cpp).
    bool HookEditLoopMessage(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType, int nRowType,
                             const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor, CExtGridCell* pCell,
                             HWND hWndEditor, const MSG& msg, bool& bRemove) override;

    // The selection frame shows (style 0x001 or 0x002, the grid focused or
    // the selection kept visible, one selected range); its range.
    bool GetSelectionFrameRange(CRect& rcRange);
    // The zone of the selection frame under a client point in a data cell
    // (its client rectangle): 1 the fill handle (its rectangle given), 2 a
    // border strip, 0 none.
    int HitTestSelectionFrame(const CRect& rcRange, int nColumn, int nRow, const CRect& rcCell, CPoint pt,
                              CRect* pHandle = nullptr);
    // The cursor of hot reference edges (1 left, 2 top, 4 right, 8 bottom):
    // one axis moves, a corner pair sizes, none is the arrow.
    HCURSOR GetReferenceEdgesCursor(UINT nEdges);

    // Whether the active formula editor shows its function list.
    virtual bool IsFunctionListVisible();

    // ---- the range walkers (formula_grid_walkers.cpp) ------------------------------
    // The base of the formula walkers: with flag bit 0 only the cells
    // holding a formula reach the per-formula operation, each counted.
    class for_each_base_t : public CExtGridWnd::for_each_abstract_t
    {
    public:
        enum : BYTE
        {
            FORMULAS_ONLY = 0x1,
        };
        for_each_base_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet);
        bool OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                             LPVOID pUserData) override;
        // The work on a cell holding a formula; false stops the walk.
        virtual bool OnWalkFormulaCell(LPVOID pParam, CExtFormulaGridCell* pCell, ULONG nWalkIndex, LONG nColumn,
                                       LONG nRow, LPVOID pUserData, int nCount);

        CExtFormulaGridWnd& m_wndFormulaGrid;
        CExtFormulaDataManager* m_pDataManager;
        int m_nCount = 0;
        BYTE m_nFlags = FORMULAS_ONLY;
    };
    // Removes formulas (bit 0), resets the values of every cell visited,
    // formula cells too (bit 1), recalculating per removed formula (bit 2).
    class for_each_erase_t : public for_each_base_t
    {
    public:
        enum : BYTE
        {
            REMOVE_FORMULAS = 0x1,
            RESET_VALUES = 0x2,
            RECALC_EACH = 0x4,
        };
        for_each_erase_t(bool bRemoveFormulas, bool bResetValues, bool bRecalcEach, CExtFormulaGridWnd& wndGrid,
                         const CExtGridRangeSet& rangeSet);
        bool OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                             LPVOID pUserData) override;
        bool OnWalkFormulaCell(LPVOID pParam, CExtFormulaGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                               LPVOID pUserData, int nCount) override;
        BYTE m_nOptions;
        // The existing cells visited.
        int m_nVisited = 0;
    };
    // Gathers the formulas of the ranges (each registered again) for one
    // ordered pass.
    class for_each_compute_t : public for_each_base_t
    {
    public:
        for_each_compute_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet,
                           CExtFormulaCellMap& mapPending);
        bool OnWalkFormulaCell(LPVOID pParam, CExtFormulaGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                               LPVOID pUserData, int nCount) override;
        CExtFormulaCellMap* m_pMap;
    };
    // The dependents of every existing cell of the ranges.
    class for_each_compute_dc_t : public for_each_base_t
    {
    public:
        for_each_compute_dc_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet);
        bool OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                             LPVOID pUserData) override;
    };
    // Copies the cells of the ranges (dx, dy) away, the target's join span
    // kept; formulas are stored again there, their references moved with
    // option bit 0.
    class for_each_dup_rect_area_t : public for_each_base_t
    {
    public:
        enum : BYTE
        {
            SHIFT_REFERENCES = 0x1,
        };
        for_each_dup_rect_area_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet, LONG nDX, LONG nDY,
                                 BYTE nOptions);
        bool OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                             LPVOID pUserData) override;
        bool OnWalkFormulaCell(LPVOID pParam, CExtFormulaGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                               LPVOID pUserData, int nCount) override;
        LONG m_nDX, m_nDY;
        BYTE m_nOptions;
    };
    // Moves the references of every formula of the ranges by (dx, dy); the
    // user data is the filter range set.
    class for_each_shift_range_formulas_t : public for_each_base_t
    {
    public:
        for_each_shift_range_formulas_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet, LONG nDX,
                                        LONG nDY);
        bool OnWalkFormulaCell(LPVOID pParam, CExtFormulaGridCell* pCell, ULONG nWalkIndex, LONG nColumn, LONG nRow,
                               LPVOID pUserData, int nCount) override;
        LONG m_nDX, m_nDY;
    };

    // ---- data ---------------------------------------------------------------------
    HCURSOR m_hCursorFill = nullptr;
    HCURSOR m_hCursorFillCopy = nullptr;
    HCURSOR m_hCursorSizeNWSE = nullptr;
    HCURSOR m_hCursorSizeNESW = nullptr;
    HCURSOR m_hCursorMove = nullptr;
    HCURSOR m_hCursorFormulaCell = nullptr;
    HCURSOR m_hCursorDataArea = nullptr;
    CRect m_rcFillSource{-1, -1, -1, -1};
    CRect m_rcFillTarget{-1, -1, -1, -1};

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    // The whole data area as one range; false when it has no cell.
    bool GetDataArea(CExtGridRangeSet& ranges);
    // The common work of the insertion and removal overrides.
    bool ShiftAfterInsert(bool bColumns, int nFirst, int nCount, bool bRedraw);
    void ShiftAfterRemove(bool bColumns, int nFirst, int nCount);
    // Computes a formula cell into itself; the computation's success.
    bool ComputeAndStore(CExtFormulaGridCell* pCell, LONG nColumn, LONG nRow, CExtFormulaCellMap& context);
    void RedrawSheet();
    // The reference frames of the edited formula over a data cell
    // (formula_grid_frames.cpp).
    void PaintReferenceFrames(CDC& dc, int nColumn, int nRow, const CRect& rcCell);
    // The cursor over the grid while an in-place editor is active: by the
    // hot edges of a reference frame, else the grid's.
    bool SetReferenceFrameCursor(const CExtGridHitTestInfo& hit);
    // Whether a formula editor of this window is active; with it, whether
    // it animates a live reference and the dashes' phase.
    bool QueryFormulaEditorState(bool& bAnimated, int& nPhase);

    DWORD m_dwFormulaStyle = FGS_DEFAULT;
    DWORD m_dwFormulaStyleEx = 0;
    bool m_bEditLeftUnchanged = false;
    CExtFormulaDataManager* m_pDataManager = nullptr;
};
