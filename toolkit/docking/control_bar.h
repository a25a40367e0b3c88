// CExtControlBar: the toolkit's resizable control bar. It hosts one child
// window (a list, a dialog) that fills its client area below a caption
// strip showing the bar's window text, docks at any frame side through the
// framework's dock bars, and can be made wider or narrower by dragging its
// inner edge when docked at a side (taller/shorter at the top or bottom).
// Bars that share a row of a dock bar (a column at the left and right)
// share its length.
//
// Thin: no theme painting, no drag-docking with markers, no tabbed or
// auto-hide docking, no docking circles (every side is one circle), no
// floating mini frames of its own, no caption buttons, no animation; the
// docking state is not saved (SaveBarStateToRegistry writes nothing). Its
// metrics come from the installed theme: the caption extent, the width of
// the sizing edge, the non-client padding and the frame of a docked bar.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/bar_services.h"

class CExtPaintManager;

class CExtControlBar : public CControlBar, public CExtControlBarThemeServices
{
    DECLARE_DYNAMIC(CExtControlBar)
public:
    CExtControlBar();
    ~CExtControlBar() override;

    // Sizes, set before creation: docked at the top or bottom (length cx,
    // thickness cy), docked at the left or right (thickness cx, length cy),
    // floating.
    CSize m_sizeDockedH;
    CSize m_sizeDockedV;
    CSize m_sizeFloated;
    // Older names of the first client's code for the two docked sizes.
    CSize& m_sizeDesiredHorz = m_sizeDockedH;
    CSize& m_sizeDesiredVert = m_sizeDockedV;

    // Creates the bar as a child of the frame. dwStyle mixes window styles and
    // CBRS_* bar styles (CBRS_ALIGN_* gives the initial orientation). The
    // window text is the caption up to a first "\n"; a nullptr caption takes the
    // string resource of the id.
    virtual bool CreateBar(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_DIALOGBAR,
                           DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                           CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE);
    virtual BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_DIALOGBAR,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                        CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE)
    {
        return CreateBar(lpszWindowName, pParentWnd, nID, dwStyle) ? TRUE : FALSE;
    }

    // Docks the bar at the end of the frame's dock bar nDockBarID
    // (AFX_IDW_DOCKBAR_*): at the right and bottom as a new first row (next
    // to the frame's pane), at the left and top at the end of the last row.
    // So two bars docked at the right stand side by side, the later one
    // inner. pDockSite nullptr: the bar's dock site. False when the frame has no
    // such dock bar or the bar may not dock there.
    bool DockControlBarIntoCircle(UINT nDockBarID, UINT nCircleNo = 1, CFrameWnd* pDockSite = nullptr,
                                  bool bRecalcLayout = true);
    // Older name of the first client's code.
    bool DockControlBar(UINT nDockBarID, UINT nCircleNo = 1, CFrameWnd* pDockSite = nullptr, bool bRecalcLayout = true)
    {
        return DockControlBarIntoCircle(nDockBarID, nCircleNo, pDockSite, bRecalcLayout);
    }

    // Sets the thickness across the side the bar is docked on (width at the
    // left or right, height at the top or bottom) for every bar of its row
    // (the bars of a row share one thickness).
    void SetDockedThickness(int nThickness, bool bRecalcLayout = true);

    // The frame the bar docks in (its dock site).
    CFrameWnd* GetDockSite() const { return m_pDockSite; }

    // What the themes ask of a bar: a plain resizable bar, no panel, no
    // tool-bar options.
    bool IsFloating() const override { return CControlBar::IsFloating() != FALSE; }
    bool IsDockedVertically() const override { return (m_dwStyle & CBRS_ORIENT_VERT) != 0 && !IsFloating(); }
    bool IsDockedHorizontally() const override { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 && !IsFloating(); }
    bool IsFixedSizeBar() const override { return false; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }

    // The child window the bar sizes to its client area (its first child).
    HWND GetChildWnd() const;
    // Height of the caption strip (0 when the bar has no CBRS_GRIPPER): the
    // theme's caption extent, by default the small caption height plus one.
    int GetCaptionHeight() const;
    // Width of the inner edge that sizes the bar: the theme's separator
    // width (height for bars docked at the top or bottom), by default the
    // sizing frame's, at most 4.
    int GetSizingEdge() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // ---- frame set-up
    // Enables docking on the frame's sides (CBRS_ALIGN_* bits); false without
    // a frame window.
    static bool SetupFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle = CBRS_ALIGN_ANY, bool bReserved = true);
    // Auto-hide areas: none in the thin layer; true when the frame exists.
    static bool SetupFrameAutoHide(CFrameWnd* pFrame);

    // Shows or hides the frame's bar with that id; false when there is none.
    static bool DoFrameBarCheckCmd(CFrameWnd* pFrame, UINT nID, bool bResizableCheckmarks = false);
    // Checks the item when the bar is visible; without a bar the item is
    // left to the rest of the routing (pCmdUI->m_bContinueRouting).
    static void DoFrameBarCheckUpdate(CFrameWnd* pFrame, CCmdUI* pCmdUI, bool bResizableCheckmarks = false);

    // Would store the docking state under section "ControlBar" of the
    // profile path; the thin layer stores nothing and answers false.
    static bool SaveBarStateToRegistry(CFrameWnd* pFrame, LPCTSTR sSectionNameCompany, LPCTSTR sSectionNameProduct,
                                       LPCTSTR sSectionNameProfile, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                       bool bSaveFixedBars = true, bool bSaveResizableBars = true,
                                       HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);

protected:
    // Sizing with the mouse.
    bool m_bTracking = false;
    CPoint m_ptTrackStart;
    int m_nTrackStartThickness = 0;

    // Rectangle of the inner edge that sizes the bar (client coordinates).
    CRect GetGripRect() const;
    int ColumnLength() const;
    int ColumnBarCount(int* pIndex) const;
    void RepositionChild();

    // The paint manager the bar measures and paints with.
    CExtPaintManager* PaintManager() const;

    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
