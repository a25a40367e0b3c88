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
// puts in place of the framework's; it lays its rows out as CExtDockBar does
// until the tool bars bring their own row layout. CExtDockDynBar is the base
// of the nested dock bar inside a docking container (a later docking part).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"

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
    // Gives the bar this side's alignment and border bits.
    void ApplySideStyle(CControlBar* pBar) const;
    // Creates one dock bar of a new ring (or an inserted one) for a side.
    static CExtDockBar* CreateRingBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, CExtDockBar* pOuter,
                                      HWND hWndInsertAfter);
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

    // The tool-bar rows' moves of a fixed-size bar dragged within its dock
    // bar. The rows of the tool bars fill them in; until then every one
    // refuses (false) and the bar stays where it is.
    // Puts pBar into the row of arrRowBars at nPos (client coordinates along
    // the dock bar).
    virtual bool MoveBarToRow(CControlBar* pBar, const std::vector<CControlBar*>& arrRowBars, int nPos);
    // Moves pBar along its row by nShift pixels.
    virtual bool SlideBarInRow(CControlBar* pBar, int nShift);
    // Gives pBar the first priority of its row.
    virtual bool PromoteBarInRow(CControlBar* pBar);

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// The nested dock bar of a docking container (CExtDynControlBar,
// dyn_control_bar.h, where its layout lives): its rows share the container's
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
        bool IsEmpty() const { return m_arrRows.empty() || (m_arrRows.size() == 1 && m_arrRows[0]->IsEmpty()); }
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

    bool m_bRemovedFromFrameList : 1;
    bool m_bSizeChanged : 1;
    bool m_bLayoutDue : 1;

protected:
    // The toolkit dock bar that holds the container this dock bar is nested
    // in, nullptr when none.
    CExtDockBar* GetContainerDockBar() const;

    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
