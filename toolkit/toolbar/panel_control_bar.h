// CExtPanelControlBar: a tool bar whose body is one child window (the panel,
// the bar's first child) placed inside fixed margins. It docks, floats and
// shows a gripper like every control bar; its size is the child's size plus
// the margins in every docking mode, and its buttons, if any, are laid out
// in plain horizontal rows (the tool bar's panel mode).
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/tool_control_bar.h"

class CExtPanelControlBar : public CExtToolControlBar
{
    DECLARE_DYNCREATE(CExtPanelControlBar)
public:
    // Margins 5 on every side, panel mode and the fixed horizontal form on
    // (no chevron, no turned texts), never customized.
    CExtPanelControlBar();

    // Docking-mode values of CalcPanelSizeFor.
    enum : int
    {
        PANEL_SIZE_FLOATING = 0,
        PANEL_SIZE_DOCKED_HORIZONTALLY = 1,
        PANEL_SIZE_DOCKED_VERTICALLY = 2,
    };

    // The smallest sizes the docking layout asks: the panel size.
    int GetMinWidth() const override;
    int GetMinHeight() const override;
    CSize GetMinFloatingSize() const override;
    CSize CalcMinimalSize() override;
    // The panel size plus the docked additions (2 and the gripper); stores
    // the remembered size of the bar's state. Length and mode are not used.
    CSize CalcLayout(DWORD dwMode, int nLength = -1) override;
    bool IsPanelBar() const override { return true; }
    // No buttons to answer for: -1.
    INT_PTR OnHelpHitTest(CPoint ptClient) override;
    COLORREF OnQueryButtonTextColor(const CExtBarButton* pButton) const override;
    // The background only (the inherited docker background, else colour
    // 1000), never over the child windows.
    void DoPaint(CDC* pDC) override;

    // The child's size plus the margins (the mode is not used).
    virtual CSize CalcPanelSize(int nMode) const;
    virtual CRect GetMargins() const;
    virtual CSize CalcPanelSizeFor(int nMode) const;
    // Moves the child to the margins' top-left corner, never resizing it.
    virtual void RepositionChild(bool bRepaint = true);
    // The window size of the bar's first child; 0 x 0 without one.
    virtual CSize GetChildSize() const;

    void SetMargins(const RECT& rcMargins) { m_rcMargins = rcMargins; }

protected:
    // After WM_SIZE and WM_WINDOWPOSCHANGED the child comes back to the
    // margins; after WM_SETFOCUS the child takes the focus.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CRect m_rcMargins;
};
