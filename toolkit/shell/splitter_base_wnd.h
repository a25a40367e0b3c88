// The toolkit's splitter window: the framework splitter's tiling of panes in
// up to 16 rows and 16 columns with every overridable replaced, painted
// off-screen with the installed theme's background, plus dynamic splitting
// and deleting, keyboard tracking and scrolling shared by the panes of a row
// or column.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"

class CExtSplitterBaseWnd : public CSplitterWnd, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtSplitterBaseWnd)

public:
    // The hit codes of HitTest; bars and intersections count from these.
    enum : int
    {
        HT_NOWHERE = 0,
        HT_VSPLIT_BOX = 1,    // splits rows
        HT_HSPLIT_BOX = 2,    // splits columns
        HT_BOTH_BOXES = 3,    // keyboard split only
        HT_ROW_BAR = 101,     // + row: the bar below the row
        HT_COLUMN_BAR = 201,  // + column: the bar right of the column
        HT_INTERSECTION = 301 // + 15 x row + column
    };
    // The split cursors looked for in the application's resources first.
    enum : UINT
    {
        IDC_SPLIT_BOTH = 30979,
        IDC_SPLIT_COLUMNS = 30980,
        IDC_SPLIT_ROWS = 30981
    };

    CExtSplitterBaseWnd();
    ~CExtSplitterBaseWnd() override;

    // ---- the replaced overridables ------------------------------------------

    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                UINT nID = AFX_IDW_PANE_FIRST) override;
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST) override;
    // Without a context the new view shares the active view's document and
    // template and gets WM_INITIALUPDATE.
    BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) override;
    // One deferred batch: thin bars get WS_BORDER, panes with a client edge
    // and nested splitters spread 2 pixels over their border, and only
    // windows whose place changes move.
    void RecalcLayout() override;
    // Without a DC the rectangle is invalidated; with one nothing is drawn
    // (the background shows).
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
    // Half-tone inversion on the splitter's own window DC.
    void OnInvertTracker(const CRect& rect) override;
    BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID) override;
    void DeleteView(int row, int col) override;
    BOOL SplitRow(int cyBefore) override;
    BOOL SplitColumn(int cxBefore) override;
    void DeleteRow(int rowDelete) override;
    void DeleteColumn(int colDelete) override;
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) override;
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr) override;
    BOOL CanActivateNext(BOOL bPrev = FALSE) override;
    void ActivateNext(BOOL bPrev = FALSE) override;
    BOOL DoKeyboardSplit() override;
    // The view scrolls, then the other panes of its row (vertical part) and
    // column (horizontal part) from the same bar position.
    BOOL DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll = TRUE) override;
    BOOL DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    int HitTest(CPoint pt) const override;
    void GetInsideRect(CRect& rect) const override;
    void GetHitRect(int ht, CRect& rect) override;
    void TrackRowSize(int y, int row) override;
    void TrackColumnSize(int x, int col) override;
    void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) override;
    void SetSplitCursor(int ht) override;
    void StartTracking(int ht) override;
    void StopTracking(BOOL bAccept) override;

    // ---- the added operations -----------------------------------------------

    virtual COLORREF GetBackgroundColor() const;
    virtual int GetRowCount() const;
    virtual int GetColumnCount() const;
    virtual void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    // Takes effect at the next RecalcLayout.
    virtual void SetRowInfo(int row, int cyIdeal, int cyMin);
    virtual void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    virtual void SetColumnInfo(int col, int cxIdeal, int cxMin);
    virtual DWORD GetScrollStyle() const;
    virtual void SetScrollStyle(DWORD dwStyle);
    virtual CWnd* GetPane(int row, int col) const;
    virtual BOOL IsChildPane(CWnd* pWnd, int& row, int& col);
    virtual BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    virtual int IdFromRowCol(int row, int col) const;
    virtual BOOL IsTracking() const;
    virtual BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);
    // The window that sizes this splitter (the splitter itself with a thick
    // frame, else its parent) when it has a thick frame, is not maximized and
    // its client area ends at the splitter's bottom-right corner; else null.
    virtual CWnd* GetSizingParent();

    // CExtPmBridge.
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // The background colour; -1: the theme's colour 1000.
    COLORREF m_clrBackground;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Moves one child in the layout batch (see RecalcLayout).
    void DeferChildPlace(HDWP& hDWP, HWND hWnd, int x, int y, int cx, int cy);
    // Whether the tracked code moves a row tracker or a column tracker.
    static bool IsRowTrackCode(int ht);
    static bool IsColumnTrackCode(int ht);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
