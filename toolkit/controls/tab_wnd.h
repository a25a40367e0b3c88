// CExtTabWnd: the toolkit's tab strip window.
//
// Thin: the platform's tab control (no theme painting, close or scroll
// buttons, icons, animation or the toolkit's tab-window style bits, which
// are kept but not applied).
#pragma once

#include "framework/framework.h"

class CExtTabWnd : public CTabCtrl
{
    DECLARE_DYNAMIC(CExtTabWnd)
public:
    CExtTabWnd();
    ~CExtTabWnd() override;

    // Creates the strip; dwTabStyle holds the toolkit's tab style bits.
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0),
                        UINT nDlgCtrlID = static_cast<UINT>(-1),
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        DWORD dwTabStyle = 0, CCreateContext* pContext = nullptr);

    DWORD GetTabWndStyle() const { return m_dwTabStyle; }
    DWORD ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdateTabWnd = false);

    // Recomputes the items (bRecalcLayout) and repaints.
    virtual void UpdateTabWnd(bool bRecalcLayout = true);

    int ItemGetCount() const { return GetItemCount(); }
    LONG ItemGetLParam(int nIndex) const;

protected:
    DWORD m_dwTabStyle = 0;
};
