// CExtSliderWnd: the common trackbar fitted into the toolkit's look. Its
// channel, thumb and tick marks are offered to the installed theme through
// custom draw, its background brush comes from the theme (the docker
// background as a pattern, or a solid colour), it repaints itself whenever
// the theme, the system colours, the settings or the display change, and it
// shows a tip through the popup menus' shared tip window or a tooltip
// control of its own; on a tool bar it takes its tip text from the bar.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_bridge.h"

class CExtPopupMenuTipWnd;

class CExtSliderWnd : public CSliderCtrl, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtSliderWnd)
public:
    // The shared tip window's style used unless another is set; 0 makes
    // the slider use its own tooltip control.
    static constexpr int DEFAULT_TIP_STYLE = 6;
    static constexpr int TIP_MAX_WIDTH = 250;

    CExtSliderWnd();
    ~CExtSliderWnd() override;

    // COLORREF(-1): the theme's background. Refreshes the control; answers
    // the old colour.
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    void SetTooltipText(LPCTSTR pszText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    // Repaints the common control completely; the focus stays where it is.
    void RefreshControl();
    void EnsureToolTip();

    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nTipStyle) { m_nTipStyle = nTipStyle; }
    const CString& GetTipText() const { return m_strTipText; }
    bool AreTipsActive() const { return m_bTipsActive; }
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
    // The brush answered for the last WM_CTLCOLORSTATIC (owned by the slider).
    HBRUSH GetBackgroundBrush() const { return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle()); }

    virtual int GetTipMaxWidth() const;
    virtual CExtPopupMenuTipWnd* GetTipWnd();
    virtual void ShowTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen);
    // Custom-draw hooks: true when painted (the control then skips its own).
    virtual bool PaintChannel(CDC& dc, const CRect& rc, UINT nItemState);
    virtual bool PaintThumb(CDC& dc, const CRect& rc, UINT nItemState);
    virtual bool PaintTics(CDC& dc, const CRect& rc, UINT nItemState);

    HWND GetBridgedHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    LRESULT OnCustomDraw(NMCUSTOMDRAW& nmcd);
    HBRUSH OnCtlColorStatic(HDC hDC);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF m_clrBackground;
    // The colour of the cached solid brush; none after a pattern brush.
    COLORREF m_clrCachedBrush;
    bool m_bCachedBrushSolid;
    CBrush m_brushBackground;
    int m_nTipStyle;
    CString m_strTipText;
    bool m_bTipsActive;
    CToolTipCtrl m_wndToolTip;
};
