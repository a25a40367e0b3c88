// CExtDynControlBar: the docking container. When a resizable bar is docked
// against a side of another one in a row, both are wrapped into a container:
// a resizable bar without a caption that takes the first bar's place in its
// dock bar and holds a nested dock bar (CExtDockDynBar, dock_bar.h) in which
// the bars lie in rows again. Containers nest to any depth. The nested dock
// bar shares the container's client area among its rows and the bars of each
// row pixel by pixel (container_bar.cpp); a container left with one bar
// gives it its place and size and is destroyed, an empty one just goes.
#pragma once

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"

class CExtDynControlBar : public CExtControlBar
{
    DECLARE_DYNCREATE(CExtDynControlBar)
public:
    // Not in bar menus, deletes itself with its window.
    CExtDynControlBar();
    ~CExtDynControlBar() override;

    // The nested dock bar, created with the container's window.
    CExtDockDynBar* m_pWndDockBar;

    // ---- the control-bar operations it replaces ----------------------------

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void DoPaint(CDC* pDC) override;
    int GetCaptionExtentVert() const override;
    int GetCaptionExtentHorz() const override;
    bool FlashCaption(int nSteps, int nPeriod, COLORREF clrText = COLORREF(-1),
                      COLORREF clrBack = COLORREF(-1)) override;
    bool IsCaptionVisible(bool* pbOnTop = nullptr, bool* pbShown = nullptr) const override;
    void ShowBar(bool bShow, bool bDelay) override;
    void PaintNcArea(CDC& dc) override;
    void PaintClientBackground(CDC& dc) override;
    int GetMinWidth() const override;
    int GetMinHeight() const override;
    CSize GetMinFloatingSize() const override;
    void RepositionClientWindow(int cx = -1, int cy = -1, bool bRedraw = true) override;
    bool IsRowResizingEnabled(CExtControlBar* pBar) const override;
    bool IsBarResizingEnabled(CExtControlBar* pBar) const override;
    bool IsDraggingEnabled(CExtControlBar* pBar) const override;
    void OnDragPhaseNotify(CExtControlBar* pBarDragged, int nValue, bool bStarted, bool bEnded) override;
    void OnFrameNcActivate(bool bActive) override;
    bool CanTabWith(CExtControlBar* pBar) const override;
    int GetBarKey() const override;
    void SetBarKey(int nKey) override;
    bool IsDockingToggleEnabled(CExtControlBar* pBar) const override;
    bool IsOptionsButtonEnabled(CExtControlBar* pBar) const override;
    bool IsCloseEnabled(CExtControlBar* pBar) const override;
    bool IsAutoHideEnabled(CExtControlBar* pBar) const override;
    bool OnNcButtonClickHook(CExtBarNcAreaButton* pButton, CPoint ptWnd, bool& bResult) override;
    void OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd) override;
    bool OnNcButtonQueryVisible(CExtBarNcAreaButton* pButton, bool& bVisible) override;
    bool OnNcButtonDraw(CExtBarNcAreaButton* pButton, CDC& dc) override;
    bool OnNcButtonHover(CExtBarNcAreaButton* pButton, CPoint ptWnd, UINT& nHitTest) override;
    bool OnNcButtonQueryCursor(CExtBarNcAreaButton* pButton, CPoint ptWnd, HCURSOR& hCursor) override;
    bool OnNcButtonReposition(CExtBarNcAreaButton* pButton, CExtBarNcAreaButton* pPrevButton) override;
    bool OnNcButtonQueryTip(CExtBarNcAreaButton* pButton, CPoint ptWnd, TOOLINFO* pTI, INT_PTR& nResult) override;
    bool IsAppearanceFixed() const override;
    void SetAppearanceFixed(bool bFixed) override;

    // ---- the operations it adds ----------------------------------------------

    // The smallest floating size that keeps every bar at its minimum: for a
    // horizontal nested dock bar (rows one under the other) the width is the
    // largest row's sum of minimum lengths and the height the sum of the
    // rows' minimum thicknesses; transposed for a vertical one.
    virtual CSize CalcMinFloatingSize();
    // The nested dock bar object (circle 0); a tabbed container makes its
    // own kind.
    virtual CExtDockDynBar* CreateInnerDockBarObject();

    // The toolkit bars of the nested dock bar, in list order.
    void GetInnerExtBars(std::vector<CExtControlBar*>& arrBars) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);

    DECLARE_MESSAGE_MAP()
};
