// The dock bars: the thin windows along a frame's client edges in which the
// control bars lie in rows.
//
// CExtDockBar keeps the framework's bar list (m_arrBars: entry 0 and the last
// entry null, a null ends a row, an entry up to 0xFFFF is a placeholder with
// the control id of a bar that left and may come back, anything else a bar)
// and adds docking circles: the four frame-edge dock bars are circle 0 and
// each further ring of four inner CExtDockBars the next circle, linked per
// side through m_pDockBarOuter and m_pDockBarInner, created on demand and
// destroyed when all four of a ring are empty. It lays out the rows of an
// inner circle, keeps placeholders, locks its layout while bars move, and
// paints through the installed theme ("Talvex-DockBar").
//
// CExtDockOuterBar is the frame-edge dock bar that the frame docking set-up
// puts in place of the framework's; it lays out rows of fixed-size bars (tool
// bars, the menu bar) with compression, wrapping and recorded positions
// (dock_outer_bar_rows.cpp). CExtDockDynBar is the base
// of the nested dock bar inside a docking container (a later docking part).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/docking/bars/docked_position_record.h"

#include <vector>

class CExtControlBar;
class CExtDynAutoHideArea; // the auto-hide area of a frame side (a later docking part)
class CExtPopupMenuWnd;

class CExtDockBar : public CDockBar, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtDockBar)
public:
    // Registers "Talvex-DockBar" once per process.
    explicit CExtDockBar(UINT nCircleNo = 0);
    ~CExtDockBar() override;

    static bool RegisterDockBarClass();

    // Appends a tool bar's add-or-remove-buttons submenu (the tool bars fill
    // it); false when pBar is not a tool bar.
    static bool AppendAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CControlBar* pBar);

    // ---- platform operations -------------------------------------------------

    BOOL DestroyWindow() override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    void DrawBorders(CDC* pDC, CRect& rect) override;
    void DrawGripper(CDC* pDC, const CRect& rect) override;
    // The framework's creation; then the dock bar lies as a zero-thickness
    // rectangle along its side of the parent's client area.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // The framework's docking (CFrameWnd::DockControlBar) comes here.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr) override;

    // ---- operations added by the toolkit, in their order ----------------------

    virtual void RelayFirstToAutoHideArea();
    virtual void RelaySecondToAutoHideArea();
    virtual CExtDynAutoHideArea* GetAutoHideArea() const;
    virtual void SetLayoutLock(bool bLock);
    virtual void OnDynamicLayoutUpdate();
    virtual void OnDynamicLayoutOptimize();

    // ---- docking -------------------------------------------------------------

    // Docks a bar at a screen rectangle (nullptr: as a new last row).
    virtual void DockControlBar(CControlBar* pBar, LPCRECT lpRect, bool bApplyRect, bool bKeepContainers);
    // Docks a floating bar back into the row it left, when that row was its
    // own and its placeholder keeps it (no other bar stands there), at the
    // screen rectangle (nullptr: where the row's layout puts it); false,
    // and nothing done, when there is no such row.
    bool DockControlBarIntoOwnRow(CControlBar* pBar, LPCRECT lpRect);
    // The row (0: the first) holding the bar's entry, -1 when it has none;
    // pbOwnRow tells whether no other bar stands in that row.
    int FindRowOfBar(CControlBar* pBar, bool* pbOwnRow = nullptr);
    // After a drag that floated the bar out of this dock bar (its steps move
    // it along and between the rows first): when it had a row of its own
    // (bOwnRow), its placeholder keeps one at row index nRow (a new last row
    // past the last one); otherwise its placeholder stands in no row of its
    // own (one the drag made on the way out is dropped). Nothing when this
    // dock bar holds no placeholder of the bar.
    void RestorePlaceHolderRow(CControlBar* pBar, int nRow, bool bOwnRow);
    // Takes the bar out of the list. Placeholder mode 1 leaves its control id
    // (never twice), 0 removes the entry and one placeholder of the bar, -1
    // only the entry. False for a bar without dock context.
    BOOL RemoveControlBarWithPlaceholder(CControlBar* pBar, int nPosExclude = -1, int nPlaceholderMode = 0,
                                         bool bDelayRecalc = true);
    // Removes the first placeholder of the bar's control id (nID when pBar is
    // nullptr), with a row break that would be doubled; else, with
    // bSearchFrame, the first one in the frame.
    void RemovePlaceHolder(CControlBar* pBar, UINT nID, bool bSearchFrame, bool* pbRemoved = nullptr);
    static void RemovePlaceHolderFromFrame(CFrameWnd* pFrame, CControlBar* pBar, UINT nID, bool* pbRemoved = nullptr);
    void RemoveAllPlaceHolders(bool bSearchFrame);
    // Puts a bar at the end of the side: "leading" (right and bottom only)
    // as the first row, otherwise at the end of the last row.
    void DockControlBarAtEnd(CControlBar* pBar, bool bLeading, bool bOptimize);
    // Puts a bar into a row of its own before or after the reference bar's
    // row.
    void DockControlBarNextTo(CControlBar* pBarRef, CControlBar* pBar, bool bBefore);
    // Every entry is null (no bar, no placeholder).
    bool IsEmpty() const;
    // Hands every bar back to the frame (the bars are not destroyed) and
    // empties the list.
    void ReleaseBars();

    // ---- circles ---------------------------------------------------------------

    UINT GetCircleNo() const { return m_nCircleNo; }
    CExtDockBar* GetOuter() const { return m_pDockBarOuter; }
    CExtDockBar* GetInner() const { return m_pDockBarInner; }
    // The number of the circle inside this one (created when missing).
    UINT GetInnerCircleNo();
    // A new innermost ring of four dock bars; its number.
    static UINT CreateInnerCircle(CFrameWnd* pFrame);
    // The dock bar of this side with that circle number (created when
    // missing).
    CExtDockBar* FindCircle(UINT nCircleNo);
    CExtDockBar* GetSideInCircle(UINT nDockBarID, bool bCreate);
    static CExtDockBar* FindFrameDockBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, bool bCreate);
    // Inserts a ring with that number, renumbering the rings further in.
    static void InsertCircle(CFrameWnd* pFrame, UINT nCircleNo);
    void InsertCircleAfter();
    // Destroys the empty rings from circle 1 inwards (renumbering the rest)
    // and lets the other dock bars dissolve their empty containers. Locked
    // dock bars are left alone and the passes are bounded, so a container
    // that cannot dissolve ends the work instead of repeating it.
    static void OptimizeCircles(CFrameWnd* pFrame);
    void OptimizeCirclesIfUnlocked();
    void DestroyCircleBar();

    // The frame the dock bar belongs to (its parent frame, or the dock site).
    CFrameWnd* GetDockingFrame() const;

    // CExtPmBridge.
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // Fields, in their order.
    bool m_bLayoutLocked;
    UINT m_nCircleNo;
    CExtDockBar* m_pDockBarOuter;
    CExtDockBar* m_pDockBarInner;
    // The edge towards the frame's centre as a rectangle of zero thickness,
    // screen coordinates.
    CRect m_rcInnerEdge;
    CExtDynAutoHideArea* m_pAutoHideArea;
    bool m_bInDynamicLayoutUpdate;
    // The most a ring's dock bar of the frame may be thick in this layout
    // (-1: no limit): what leaves the central area kMinCentralExtent, never
    // less than its rows' least thickness. Its bars are laid out thinner
    // for the time being; their own docked sizes stay.
    int m_nAcrossCap;
    // The thickness m_nAcrossCap leaves the row being laid out (-1: its
    // bars' own): a row placing its bars places them that thick at once,
    // not at their docked thickness first (a container moved to its docked
    // thickness and back in every layout shared its bars' lengths out anew
    // each time, and they drifted).
    int m_nRowThicknessCap;
    static constexpr int kMinCentralExtent = 150;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The nested dock bar of a docking container entry (a later docking
    // part); nullptr for other entries.
    static CExtDockBar* NestedDockBarOf(CControlBar* pBar);
    // ReleaseBars; without bReparent the bars keep their parent (the dock
    // bar is destroyed with its frame and they with it).
    void ReleaseBarsImpl(bool bReparent);
    // Removes an entry and a row break that would be doubled by it.
    void RemoveEntryAt(int nPos);
    // DockControlBar; with nPlaceHolderPos above 0 the bar takes that
    // entry (its placeholder) instead of a place found by the rectangle.
    void DockControlBarAt(CControlBar* pBar, LPCRECT lpRect, bool bApplyRect, bool bKeepContainers,
                          int nPlaceHolderPos);
    // No bar but the entry at nPos stands in its row (placeholders aside).
    bool IsAloneInRow(int nPos) const;
    // Gives the bar this side's alignment and border bits.
    void ApplySideStyle(CControlBar* pBar) const;
    // Creates one dock bar of a new ring (or an inserted one) for a side.
    static CExtDockBar* CreateRingBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, CExtDockBar* pOuter,
                                      HWND hWndInsertAfter);
    // The rows' thicknesses under m_nAcrossCap, in row order; empty when
    // the rows fit (or the dock bar has no limit or holds a fixed-size bar).
    std::vector<int> CappedRowThicknesses(BOOL bHorz);
    // Each visible row's docked and least thickness (its thickest bar's);
    // false when the dock bar holds a fixed-size bar.
    bool MeasureRows(BOOL bHorz, std::vector<int>& arrDocked, std::vector<int>& arrLeast);
    // The sums of MeasureRows.
    bool MeasureThickness(BOOL bHorz, int& nDocked, int& nLeast);
    // The dock bar across the central area from this one in the same ring,
    // when the frame's layout reaches it after this one.
    CExtDockBar* OppositeSideLaidOutLater() const;
    // This side's limit out of the room the ring leaves the central area,
    // shared with the opposite side laid out after it.
    int ShareOfCentralRoom(int nRoom, BOOL bHorz);
    // Sets m_rcInnerEdge of a new ring bar from the dock bar outside it.
    void InitInnerEdgeFrom(CExtDockBar* pOuter);
    // One pass of OptimizeCircles; true when a container was collected.
    static bool OptimizeCirclesPass(CFrameWnd* pFrame);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHelpHitTestMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Takes the whole row of pBarA out of its dock bar and puts it after the
// row of pBarB (when A's row lay before it) or before it, with its row end.
void SwapRows(CControlBar* pBarA, CControlBar* pBarB);
// After bars moved in a dock bar: it lays itself out at once when its
// thickness stays, otherwise the frame lays out.
void RefreshDockBarAfterMove(CFrameWnd* pFrame, CDockBar* pDockBar);

class CExtDockOuterBar : public CExtDockBar
{
    DECLARE_DYNCREATE(CExtDockOuterBar)
public:
    CExtDockOuterBar();
    ~CExtDockOuterBar() override;

    // One bar of a row during a layout. A plain value record; the item arrays
    // live for one call and do not own the bars. "Along" is x in the top and
    // bottom dock bars and y in the left and right ones.
    struct OuterLayoutItemData
    {
        OuterLayoutItemData() = default;
        // Measures the bar for a dock bar of that orientation and available
        // size: its desired size (a bar that takes a whole row gets the
        // available length) and its minimum size (non-client extent plus the
        // toolkit bar's minimum for the orientation). An invisible bar is
        // only marked invisible.
        OuterLayoutItemData(CControlBar* pBar, bool bHorz, CSize sizeAvail);

        CControlBar* m_pBar = nullptr;
        bool m_bVisible = false;
        CSize m_sizeDesired{0, 0};
        CSize m_sizeMin{0, 0};
        CRect m_rcNew{0, 0, 0, 0};     // the place the layout computes
        CRect m_rcCurrent{0, 0, 0, 0}; // the window's place when the layout began
    };
    using OuterLayoutItems = std::vector<OuterLayoutItemData>;

    // The rows of fixed-size bars: each row of the bar list is laid out by
    // itself (LayoutRow); one deferred-positioning batch for the whole
    // layout, none (and no window moved) while only measuring.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    // Lays one row out from the cursor: bars stay where they were dropped,
    // an overflowing row is fitted (FitRow) or wraps onto further visual
    // rows, tool bars share the row's thickness, recorded positions come
    // back in a row that did not wrap, and the bars are clamped to the
    // available length. Size and cursor grow by the row (EndRow).
    void LayoutRow(CSize& size, CSize sizeAvail, CPoint& ptCursor, bool bHorz, AFX_SIZEPARENTPARAMS& layout,
                   OuterLayoutItems& items, int* pnRowCount = nullptr, bool* pbTight = nullptr);
    // Fits items nFirst..nLast into the length nAvail: gaps closed from the
    // end, bars shrunk from the end towards their minimum lengths, lengths
    // handed back by priority. False (and bSingleRow cleared, the items
    // unchanged) when they cannot fit. *pbTight, when given and not yet
    // set, tells that the row ended up compressed.
    static bool FitRow(OuterLayoutItems& items, int nFirst, int nLast, int nAvail, bool bHorz, bool& bSingleRow,
                       bool* pbTight);
    // Item indices nFirst..nLast (-1: the last item) by priority, the
    // highest first; bars without a record last in array order. With
    // bInit the bars' records are initialised (order values for empty
    // ones, the rectangle and the recorded length).
    static void BuildPriorityOrder(bool bHorz, std::vector<int>& arrOrder, OuterLayoutItems& items, bool bInit,
                                   int nFirst, int nLast = -1);
    // The tool bars among items nFirst..nLast get the thickness of the
    // thickest of them (when there are at least two).
    static void EqualizeRowThickness(bool bHorz, OuterLayoutItems& items, int nFirst, int nLast);
    // Closes a visual row of that thickness.
    static void EndRow(int& nThickness, CSize& size, CPoint& ptCursor, bool bHorz);
    // Moves item nIndex towards the start of its record, pushing the items
    // in the way (RestoreRecordedPositionPushing), or only into the free
    // space next to it (RestoreRecordedPosition).
    static void RestoreRecordedPositionPushing(bool bHorz, OuterLayoutItems& items, int nIndex,
                                               const DockedPositionRecord& record, int nAvail);
    static void RestoreRecordedPosition(bool bHorz, OuterLayoutItems& items, int nIndex,
                                        const DockedPositionRecord& record, int nAvail);
    // Moves items nFirst..nLast along the row by nDelta, the moving item
    // pushing its neighbours, never before 0 nor beyond nAvail; the move
    // the moving item made.
    static int ShiftItems(bool bHorz, OuterLayoutItems& items, int nFirst, int nLast, int nDelta, int nAvail);
    // The bars of items i and j exchange their entries in the bar list;
    // item j moves to position i of the array.
    void SwapRowItems(OuterLayoutItems& items, int i, int j);

    // The moves of a fixed-size bar dragged within the dock bar.
    // Gives pBar the first priority of its row (order value 1); the other
    // bars keep their relative priorities, bars never numbered come last.
    virtual void PromoteBarInRow(CControlBar* pBar);
    // Puts pBar into the row of arrRowBars (its visible bars), nDelta along
    // the row from the bar's current start; the row it leaves goes when it
    // empties. False, and nothing changes, when the row cannot take the
    // bar's minimum length or has no bars.
    virtual bool MoveBarToRow(CControlBar* pBar, const std::vector<CControlBar*>& arrRowBars, int nDelta);
    // Slides pBar along its row by nDelta: it moves into free space, in a
    // compressed row it shrinks (or grows back) before it passes a
    // neighbour. *pbResized tells that it was resized instead of moved.
    virtual void SlideBarInRow(CControlBar* pBar, int nDelta, bool* pbResized = nullptr);

    // The size the rows are laid out in: the layout rectangle's, or the
    // parent frame's client size when that is empty.
    CSize GetAvailableSize() const;

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// The nested dock bar of a docking container (CExtDynControlBar,
// containers/container_bar.h, where its layout lives): its rows share the container's
// client area pixel by pixel, minimum sizes kept. It is laid out by its
// container only and leaves the frame's bar list on its first WM_SIZE.
class CExtDockDynBar : public CExtDockBar
{
    DECLARE_DYNCREATE(CExtDockDynBar)
public:
    // One row of the visible layout.
    struct VisibleLayoutItem_t
    {
        std::vector<CExtControlBar*> m_arrBars; // the visible bars, in list order
        int m_nThickness = 0;                   // the thickness of the first bar
        int m_nMinThickness = 0;                // the first bar's minimum thickness
        int m_nLength = 0;                      // the sum of the bars' lengths
        bool m_bEqualLengths = false;           // while a bar is dragged: equal lengths
        bool m_bReturning = false;              // holds a bar shown again after it was hidden
        bool IsEmpty() const { return m_arrBars.empty(); }
    };
    // The visible layout of one pass (the rows are owned).
    struct VisibleLayout_t
    {
        VisibleLayout_t() = default;
        ~VisibleLayout_t();
        VisibleLayout_t(const VisibleLayout_t&) = delete;
        VisibleLayout_t& operator=(const VisibleLayout_t&) = delete;
        std::vector<VisibleLayoutItem_t*> m_arrRows;
        int m_nThicknessSum = 0;     // the sum of the row thicknesses
        int m_nMinThicknessSum = 0;  // the sum of each row's smallest minimum thickness
        int m_nMaxMinLength = 0;     // the largest per-row sum of minimum lengths
        int m_nBarCount = 0;         // visible bars
        int m_nDelayedShowCount = 0; // bars whose delayed show is pending
        // Bars whose delayed hide is pending: the layout hides them and
        // gives their room to the others.
        std::vector<CControlBar*> m_arrHiding;
        // Visible bars that were laid out, hidden and are shown again (a
        // bar unpinned from an auto-hide area, say): they come back at the
        // size they left with, the others give the room back.
        std::vector<CExtControlBar*> m_arrReturning;
    };

    CExtDockDynBar();
    ~CExtDockDynBar() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The area of the dock bar that holds the container.
    CExtDynAutoHideArea* GetAutoHideArea() const override;
    // Also locks the dock bar that holds the container.
    void SetLayoutLock(bool bLock) override;
    // Lays the rows out (CalcFixedLayout), then the nested containers.
    void OnDynamicLayoutUpdate() override;
    // Dissolves the container when it holds one bar or none.
    void OnDynamicLayoutOptimize() override;
    // Builds the visible layout; aligns it (when stretching and the dock bar
    // has a size); the dock bar's window size.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Appends each real bar of the list, in list order.
    virtual void CollectDockedBars(std::vector<CControlBar*>& arrBars) const;

    // Top and bottom ids: rows one under the other, bars side by side;
    // otherwise rows are columns.
    bool IsHorizontalLayout() const;

    void BuildVisibleLayout(VisibleLayout_t& layout);
    void AlignVisibleLayout(VisibleLayout_t& layout);
    static void VisibleLayoutAddBar(VisibleLayout_t& layout, CExtControlBar* pBar);
    static void VisibleLayoutAddRowBreak(VisibleLayout_t& layout);
    // No row, or a single empty row.
    static bool VisibleLayoutIsEmpty(const VisibleLayout_t& layout);
    // Steps 1 and 2 of the alignment: the rows' thicknesses, then the bars'
    // lengths along each row, to the room.
    void ShareTheRoom(VisibleLayout_t& layout, int nAvailAcross, int nAvailAlong);
    // A layout for a new size of the container alone starts again from the
    // base sizes of its rows (true); others start from the bars' sizes.
    bool TakeBaseSizes(VisibleLayout_t& layout, bool bOnlyResized);
    // After a layout: the sizes it gave, and the base of the rows.
    void NoteLaidSizes(VisibleLayout_t& layout, int nAvailAcross, int nAvailAlong, bool bFromBase);

    bool m_bRemovedFromFrameList : 1;
    bool m_bSizeChanged : 1;
    bool m_bLayoutDue : 1;
    // The bars the last alignment laid out, and those of them hidden since
    // (entries of the list only: a bar that leaves the list is forgotten).
    std::vector<CControlBar*> m_arrLaidOut;
    std::vector<CControlBar*> m_arrAway;
    // A bar's place (row) and sizes in a layout.
    struct BarSize_t
    {
        CExtControlBar* m_pBar = nullptr;
        int m_nRow = 0;
        LONG m_nThickness = 0, m_nLength = 0;
        bool operator==(const BarSize_t& other) const
        {
            return m_pBar == other.m_pBar && m_nRow == other.m_nRow && m_nThickness == other.m_nThickness &&
                   m_nLength == other.m_nLength;
        }
        bool operator!=(const BarSize_t& other) const { return !(*this == other); }
    };
    static bool SameRows(const VisibleLayout_t& layout, const std::vector<BarSize_t>& arrSizes);
    void SetSizes(VisibleLayout_t& layout, const std::vector<BarSize_t>& arrSizes);
    std::vector<BarSize_t> GetSizes(const VisibleLayout_t& layout) const;
    // The sizes the last layout gave.
    std::vector<BarSize_t> m_arrLastLaid;
    // Base sizes, one set for each arrangement of rows, the latest first:
    // the sizes after the last layout that was not for a new size of the
    // container alone (bars shown, hidden, docked or resized by hand). The
    // layout for each new size of the container starts again from the base
    // of its rows, while no other hand changed a size, so that the bars'
    // sizes depend on the container's size alone, not on the sizes it went
    // through: a container made smaller and as large again shows its bars
    // as they were (the rows give or take one pixel each, in order, and rows
    // at their least size take no part, so that sizes changed step by step
    // drifted from those changed at once, and a squeeze below the least
    // sizes lost them). A layout that gives the rows the sizes their base
    // gives them (a bar pinned and pinned back) keeps that base.
    std::vector<std::vector<BarSize_t>> m_arrBases;
    static constexpr size_t kBasesKept = 8;

protected:
    // The toolkit dock bar that holds the container this dock bar is nested
    // in, nullptr when none.
    CExtDockBar* GetContainerDockBar() const;

    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
