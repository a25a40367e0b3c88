/*
 * Keeps a tab control in step with the child windows of an MDI client and turns a tab choice into
 * an MDI activation. UpdateTabWnd is where tabs are written: creation and the idle message both
 * call it, and it compares the live children with the tabs before it rebuilds anything. Each tab
 * carries its child's HWND in lParam, which is how OnSelChange gets from a tab index back to a
 * window. Layout is a separate path: WM_SIZEPARENT reaches OnSizeParent, which cuts the strip's
 * height off the top of the free area.
 */
#include "toolkit/controls/tab_mdi_wnd.h"

#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CExtTabMdiWnd, CTabCtrl)

BEGIN_MESSAGE_MAP(CExtTabMdiWnd, CTabCtrl)
    ON_MESSAGE(WM_SIZEPARENT, &CExtTabMdiWnd::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CExtTabMdiWnd::OnIdleUpdateCmdUI)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, &CExtTabMdiWnd::OnSelChange)
END_MESSAGE_MAP()

CExtTabMdiWnd::CExtTabMdiWnd() {}

CExtTabMdiWnd::~CExtTabMdiWnd() {}

BOOL CExtTabMdiWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle, DWORD dwTabStyle,
                           CCreateContext*)
{
    // dynamic_cast of a null pointer gives null, so a null parent is refused here before m_hWnd is
    // read.
    if (dynamic_cast<CMDIFrameWnd*>(pParentWnd) == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    m_dwTabStyle = dwTabStyle;
    if (!CTabCtrl::Create(dwWindowStyle | TCS_FOCUSNEVER, rcWnd, pParentWnd, nDlgCtrlID))
        return FALSE;
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    UpdateTabWnd(true);
    return TRUE;
}

LPARAM CExtTabMdiWnd::ItemGetLParam(int nIndex) const
{
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    if (m_hWnd == nullptr || !GetItem(nIndex, &item))
        return 0;
    return item.lParam;
}

HWND CExtTabMdiWnd::GetMDIClient() const
{
    // The permanent map holds only windows that already have a lasting C++ object, so a parent
    // that is not wrapped as a CMDIFrameWnd gives nullptr rather than a temporary wrapper.
    CMDIFrameWnd* pFrame =
        m_hWnd != nullptr ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
    return pFrame != nullptr ? pFrame->m_hWndMDIClient : nullptr;
}

HWND CExtTabMdiWnd::GetChildOfTab(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return nullptr;
    return reinterpret_cast<HWND>(ItemGetLParam(nIndex));
}

int CExtTabMdiWnd::GetStripHeight() const
{
    if (m_hWnd == nullptr || ItemGetCount() == 0)
        return 0;
    // The rectangle is only a probe: TCM_ADJUSTRECT with FALSE shrinks it to the display area
    // below the tabs, so a top moved from 0 to 21 means a strip 21 pixels high.
    CRect rect(0, 0, 400, 400);
    ::SendMessage(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect.top > 0 ? rect.top : 0;
}

void CExtTabMdiWnd::UpdateTabWnd(bool bRecalcLayout)
{
    HWND hWndClient = GetMDIClient();
    if (m_hWnd == nullptr || hWndClient == nullptr)
        return;
    // The MDI children now, in the MDI client's order.
    struct Child
    {
        HWND hWnd;
        std::string sText;
    };
    std::vector<Child> children;
    for (HWND h = ::GetWindow(hWndClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if ((::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0)
            continue;
        // A title longer than 255 characters is cut here, and the cut text is also what goes into
        // the tab, so the later comparison still finds them equal.
        char sz[256] = "";
        ::GetWindowTextA(h, sz, sizeof sz);
        children.push_back(Child{h, sz});
    }
    // Compare with the tabs; rebuild only on a difference.
    bool bSame = static_cast<int>(children.size()) == ItemGetCount();
    for (int i = 0; bSame && i < static_cast<int>(children.size()); ++i)
    {
        char sz[256] = "";
        TCITEMA item = {};
        item.mask = TCIF_PARAM | TCIF_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        bSame = GetItem(i, &item) && reinterpret_cast<HWND>(item.lParam) == children[i].hWnd && children[i].sText == sz;
    }
    const int nOldCount = ItemGetCount();
    if (!bSame)
    {
        DeleteAllItems();
        for (int i = 0; i < static_cast<int>(children.size()); ++i)
        {
            TCITEMA item = {};
            item.mask = TCIF_PARAM | TCIF_TEXT;
            item.pszText = const_cast<char*>(children[i].sText.c_str());
            item.lParam = reinterpret_cast<LPARAM>(children[i].hWnd);
            InsertItem(i, &item);
        }
    }
    // SetCurSel sends no TCN_SELCHANGE, so following the active child does not loop back into
    // OnSelChange.
    HWND hActive = reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
    bool bSelChanged = false;
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
    {
        if (children[i].hWnd == hActive && GetCurSel() != i)
        {
            SetCurSel(i);
            bSelChanged = true;
        }
    }
    // The strip appears or goes with its first or last tab.
    if ((nOldCount == 0) != (ItemGetCount() == 0) || (bRecalcLayout && !bSame))
    {
        // On an idle pass (bRecalcLayout false) going from 0 to 1 tab gets here, but going from 2
        // to 3 does not, as the strip was already there.
        CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
        if (pFrame != nullptr)
            pFrame->RecalcLayout();
    }
    if (!bSame || bSelChanged)
        Invalidate();
}

LRESULT CExtTabMdiWnd::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if ((GetStyle() & WS_VISIBLE) == 0)
        return 0;
    const int cy = GetStripHeight();
    CRect rect(lpLayout->rect);
    // The height is capped by what is left: a 21 pixel strip in a free area 10 pixels high gets
    // 10.
    rect.bottom = rect.top + AfxMin(cy, static_cast<int>(rect.Height()));
    // Moving the top down is what keeps windows laid out later, the MDI client among them, off the
    // strip.
    lpLayout->rect.top = rect.bottom;
    lpLayout->sizeTotal.cy += rect.Height();
    AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CExtTabMdiWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateTabWnd(false);
    return 0;
}

BOOL CExtTabMdiWnd::OnSelChange(NMHDR*, LRESULT* pResult)
{
    HWND hChild = GetChildOfTab(GetCurSel());
    HWND hWndClient = GetMDIClient();
    // Tabs catch up with the children only at the next update, so a tab may still hold the handle
    // of a child that is gone.
    if (hChild != nullptr && hWndClient != nullptr && ::IsWindow(hChild))
        ::SendMessage(hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
    *pResult = 0;
    // FALSE from a reflected _EX handler lets the parent handle the notification as well.
    return FALSE;
}
