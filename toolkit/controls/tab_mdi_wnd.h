// CExtTabMdiWnd: a tab strip over the MDI client of an MDI frame, one tab per
// MDI child (its window text); choosing a tab activates its child. The strip
// takes its height from the top of the frame's free area in the frame's
// layout, so the MDI client sits right below it. The tabs follow the MDI
// children at idle time and on UpdateTabWnd.
//
// Thin: the platform's tab control; the toolkit's tab styles, close buttons,
// icons and theme are not applied.
#pragma once

#include "framework/framework.h"
#include "toolkit/controls/tab_wnd.h"

class CExtTabMdiWnd : public CExtTabWnd
{
    DECLARE_DYNAMIC(CExtTabMdiWnd)
public:
    CExtTabMdiWnd();
    ~CExtTabMdiWnd() override;

    // pParentWnd must be an MDI frame (CMDIFrameWnd).
    BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0), UINT nDlgCtrlID = static_cast<UINT>(-1),
                DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, DWORD dwTabStyle = 0,
                CCreateContext* pContext = nullptr) override;

    // Re-reads the MDI children (new, gone, renamed, activated) and repaints.
    void UpdateTabWnd(bool bRecalcLayout = true) override;

    // The MDI child of a tab, nullptr for a bad index.
    HWND GetChildOfTab(int nIndex) const;
    // Height the strip takes in the frame's layout (0 while it has no tab).
    int GetStripHeight() const;

protected:
    HWND GetMDIClient() const;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
