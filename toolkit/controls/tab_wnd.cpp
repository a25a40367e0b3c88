/*
 * Wraps the platform's tab control and carries a word of style bits beside it. The bits are stored
 * and handed back, and changing them through ModifyTabWndStyle can at most trigger a repaint by
 * way of UpdateTabWnd.
 */
#include "toolkit/controls/tab_wnd.h"

IMPLEMENT_DYNAMIC(CExtTabWnd, CTabCtrl)

CExtTabWnd::CExtTabWnd() {}

CExtTabWnd::~CExtTabWnd() {}

BOOL CExtTabWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle, DWORD dwTabStyle,
                        CCreateContext*)
{
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    m_dwTabStyle = dwTabStyle;
    if (!CTabCtrl::Create(dwWindowStyle | TCS_FOCUSNEVER, rcWnd, pParentWnd, nDlgCtrlID))
        return FALSE;
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

DWORD CExtTabWnd::ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdateTabWnd)
{
    const DWORD dwOld = m_dwTabStyle;
    // Removal comes first, so a bit in both masks ends up set: 0x30 with 0x10 removed and 0x10
    // added stays 0x30, which counts as no change.
    m_dwTabStyle = (m_dwTabStyle & ~dwRemove) | dwAdd;
    if (bUpdateTabWnd && dwOld != m_dwTabStyle)
        UpdateTabWnd(true);
    return dwOld;
}

void CExtTabWnd::UpdateTabWnd(bool)
{
    if (m_hWnd != nullptr)
        Invalidate();
}

LONG CExtTabWnd::ItemGetLParam(int nIndex) const
{
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (m_hWnd == nullptr || !GetItem(nIndex, &item))
        return 0;
    return static_cast<LONG>(item.lParam);
}
