// CExtTabWnd: the toolkit's tab strip window.
//
// Thin: the platform's tab control (no theme painting, close or scroll
// buttons, icons, animation or the toolkit's tab-window style bits, which
// are kept but not applied).
#pragma once

#include "framework/framework.h"

// Tab style bits (CExtTabWnd::Create's dwTabStyle).
#define TWS_CLOSE_BUTTON 0x00000010L     // show the close button
#define TWS_HELP_ENABLED 0x00000100L     // help button enabled
#define TWS_CLOSE_ENABLED 0x00000200L    // close button enabled
#define TWS_CENTERED_TEXT 0x00001000L    // item texts centred
#define TWS_AUTOHIDE_SCROLL 0x00004000L  // no scroll buttons while nothing can scroll
#define TWS_TAB_LIST_BUTTON 0x00200000L  // show the tab-list button
#define TWS_TAB_LIST_ENABLED 0x00400000L // tab-list button enabled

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
