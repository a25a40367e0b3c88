// CExtTabMdiWnd: a tab strip over the MDI client of an MDI frame, one tab per
// MDI child (its window text); choosing a tab activates its child. The strip
// takes its height from the top of the frame's free area in the frame's
// layout, so the MDI client sits right below it. The tabs follow the MDI
// children at idle time and on UpdateTabWnd.
//
// Thin: the platform's tab control (not the toolkit's tab strip CExtTabWnd
// yet); the toolkit's tab style bits (toolkit/controls/tabs/tab_wnd.h) are
// kept but not applied: no close buttons, icons or theme.
#pragma once

#include "framework/framework.h"
#include "toolkit/controls/tabs/tab_wnd.h"

class CExtTabMdiWnd : public CTabCtrl
{
    DECLARE_DYNAMIC(CExtTabMdiWnd)
public:
    CExtTabMdiWnd();
    ~CExtTabMdiWnd() override;

    // pParentWnd must be an MDI frame (CMDIFrameWnd); dwTabStyle holds the
    // toolkit's tab style bits.
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0),
                        UINT nDlgCtrlID = static_cast<UINT>(-1),
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        DWORD dwTabStyle = 0, CCreateContext* pContext = nullptr);

    DWORD GetTabWndStyle() const { return m_dwTabStyle; }

    // Re-reads the MDI children (new, gone, renamed, activated) and repaints.
    virtual void UpdateTabWnd(bool bRecalcLayout = true);

    int ItemGetCount() const { return GetItemCount(); }

    // The MDI child of a tab, nullptr for a bad index.
    HWND GetChildOfTab(int nIndex) const;
    // Height the strip takes in the frame's layout (0 while it has no tab).
    int GetStripHeight() const;

protected:
    HWND GetMDIClient() const;
    LPARAM ItemGetLParam(int nIndex) const;

    DWORD m_dwTabStyle = 0;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
