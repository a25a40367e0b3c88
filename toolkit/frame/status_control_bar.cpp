#include "toolkit/frame/status_control_bar.h"

IMPLEMENT_DYNAMIC(CExtStatusControlBar, CStatusBar)

BEGIN_MESSAGE_MAP(CExtStatusControlBar, CStatusBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExtStatusControlBar::CExtStatusControlBar() {}

CExtStatusControlBar::~CExtStatusControlBar() {}

BOOL CExtStatusControlBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Pane controls are children: the bar must not paint over them.
    return CStatusBar::Create(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID);
}

bool CExtStatusControlBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == nullptr || nIDCount < 1 || lpIDArray == nullptr)
        return false;
    if (!CStatusBar::SetIndicators(lpIDArray, nIDCount))
    {
        // An indicator without a string: the panes are set all the same, that
        // one with an empty text of no width.
        TRACE("CExtStatusControlBar: an indicator has no string\n");
        std::vector<PaneState> panes;
        for (int i = 0; i < nIDCount; ++i)
            panes.push_back(PaneFromString(lpIDArray[i], i));
        if (!ApplyPanes(panes))
            return false;
    }
    DestroyOrphanControls();
    RepositionPaneControls();
    return true;
}

CExtStatusControlBar::PaneState CExtStatusControlBar::PaneFromString(UINT nID, int nIndex)
{
    PaneState pane = {nID, SBPS_NORMAL, 0, CString()};
    if (nID == 0)
    {
        // A separator: a quarter of the screen, the first one stretching.
        pane.cx = ::GetSystemMetrics(SM_CXSCREEN) / 4;
        if (nIndex == 0)
            pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
        return pane;
    }
    if (pane.sText.LoadString(nID) && m_hWnd != nullptr)
    {
        CClientDC dc(this);
        HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, pane.sText, pane.sText.GetLength(), &size);
        if (hOldFont != nullptr)
            ::SelectObject(dc.m_hDC, hOldFont);
        pane.cx = size.cx;
    }
    return pane;
}

bool CExtStatusControlBar::ApplyPanes(const std::vector<PaneState>& panes)
{
    if (panes.empty())
        return false;
    // Separators need no string; the ids, styles, widths and texts follow.
    std::vector<UINT> separators(panes.size(), 0);
    if (!CStatusBar::SetIndicators(separators.data(), static_cast<int>(separators.size())))
        return false;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i)
    {
        CStatusBar::SetPaneInfo(i, panes[i].nID, panes[i].nStyle, panes[i].cx);
        CStatusBar::SetPaneText(i, panes[i].sText, FALSE);
    }
    UpdateAllPanes(TRUE, TRUE);
    return true;
}

std::vector<CExtStatusControlBar::PaneState> CExtStatusControlBar::GetPanes() const
{
    std::vector<PaneState> panes;
    for (int i = 0; i < GetCount(); ++i)
    {
        PaneState pane;
        GetPaneInfo(i, pane.nID, pane.nStyle, pane.cx);
        pane.sText = GetPaneText(i);
        panes.push_back(pane);
    }
    return panes;
}

bool CExtStatusControlBar::AddPane(UINT nID, int nIndex)
{
    if (m_hWnd == nullptr)
        return false;
    std::vector<PaneState> panes = GetPanes();
    if (nIndex < 0 || nIndex > static_cast<int>(panes.size()))
        nIndex = static_cast<int>(panes.size());
    PaneState pane = PaneFromString(nID, nIndex);
    if (nID == 0)
        pane.nStyle = SBPS_NORMAL; // only the first pane of a bar stretches
    panes.insert(panes.begin() + nIndex, pane);
    if (!ApplyPanes(panes))
        return false;
    RepositionPaneControls();
    return true;
}

bool CExtStatusControlBar::RemovePane(UINT nID)
{
    const int nIndex = CommandToIndex(nID);
    if (m_hWnd == nullptr || nIndex < 0 || GetCount() < 2)
        return false;
    std::vector<PaneState> panes = GetPanes();
    panes.erase(panes.begin() + nIndex);
    if (!ApplyPanes(panes))
        return false;
    DestroyOrphanControls();
    RepositionPaneControls();
    return true;
}

void CExtStatusControlBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    EnablePaneControl(nIndex, (nStyle & SBPS_DISABLED) == 0);
    DestroyOrphanControls();
    RepositionPaneControls();
}

bool CExtStatusControlBar::SetPaneWidth(int nIndex, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount() || cxWidth < 0)
        return false;
    UINT nID, nStyle;
    int cx;
    GetPaneInfo(nIndex, nID, nStyle, cx);
    if (cx != cxWidth)
    {
        CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
        RepositionPaneControls();
    }
    return true;
}

int CExtStatusControlBar::GetPaneWidth(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    UINT nID, nStyle;
    int cx;
    GetPaneInfo(nIndex, nID, nStyle, cx);
    return cx;
}

BOOL CExtStatusControlBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    return CStatusBar::SetPaneText(nIndex, lpszNewText, bUpdate);
}

bool CExtStatusControlBar::AddPaneControl(CWnd* pWnd, UINT nID, bool bAutoDestroy)
{
    return AddPaneControl(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, nID, bAutoDestroy);
}

bool CExtStatusControlBar::AddPaneControl(HWND hWnd, UINT nID, bool bAutoDestroy)
{
    if (m_hWnd == nullptr || CommandToIndex(nID) < 0)
        return false;
    RemovePaneControl(nID);
    m_arrControls.push_back(PaneControl{nID, hWnd, bAutoDestroy});
    RepositionPaneControls(true);
    return true;
}

void CExtStatusControlBar::ReleaseControl(const PaneControl& pc)
{
    if (pc.hWnd == nullptr || !::IsWindow(pc.hWnd))
        return;
    ::ShowWindow(pc.hWnd, SW_HIDE);
    if (!pc.bAutoDestroy)
        return;
    // Through its object when it has one, so that the object sees its end.
    CWnd* pWnd = CWnd::FromHandlePermanent(pc.hWnd);
    if (pWnd != nullptr)
        pWnd->DestroyWindow();
    else
        ::DestroyWindow(pc.hWnd);
}

bool CExtStatusControlBar::RemovePaneControl(UINT nID)
{
    for (auto it = m_arrControls.begin(); it != m_arrControls.end(); ++it)
    {
        if (it->nID == nID)
        {
            const PaneControl pc = *it;
            m_arrControls.erase(it);
            ReleaseControl(pc);
            return true;
        }
    }
    return false;
}

void CExtStatusControlBar::RemoveAllPaneControls()
{
    std::vector<UINT> ids;
    for (const PaneControl& pc : m_arrControls)
        ids.push_back(pc.nID);
    for (UINT nID : ids)
        RemovePaneControl(nID);
}

HWND CExtStatusControlBar::GetPaneControl(UINT nID) const
{
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID)
            return pc.hWnd;
    }
    return nullptr;
}

bool CExtStatusControlBar::EnablePaneControl(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    const UINT nID = GetItemID(nIndex);
    bool bFound = false;
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID && pc.hWnd != nullptr && ::IsWindow(pc.hWnd))
        {
            ::EnableWindow(pc.hWnd, bEnable ? TRUE : FALSE);
            bFound = true;
        }
    }
    if (bFound && m_hWnd != nullptr)
    {
        Invalidate();
        UpdateWindow();
    }
    return bFound;
}

void CExtStatusControlBar::DestroyOrphanControls()
{
    std::vector<UINT> orphans;
    for (auto it = m_arrControls.begin(); it != m_arrControls.end();)
    {
        if (it->hWnd != nullptr && !::IsWindow(it->hWnd))
            it = m_arrControls.erase(it); // gone by itself
        else
        {
            if (CommandToIndex(it->nID) < 0)
                orphans.push_back(it->nID);
            ++it;
        }
    }
    for (UINT nID : orphans)
        RemovePaneControl(nID);
}

void CExtStatusControlBar::RepositionPaneControls(bool bRedraw)
{
    if (m_hWnd == nullptr || m_arrControls.empty())
        return;
    const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrControls.size()));
    for (const PaneControl& pc : m_arrControls)
    {
        const int nIndex = CommandToIndex(pc.nID);
        if (nIndex < 0 || pc.hWnd == nullptr || !::IsWindow(pc.hWnd))
            continue;
        CRect rect;
        GetItemRect(nIndex, &rect);
        if (GetPaneStyle(nIndex) & SBPS_NOBORDERS)
            rect.DeflateRect(cxEdge, 1);
        else
            rect.DeflateRect(cxEdge, cxEdge);
        if (rect.right < rect.left)
            rect.right = rect.left;
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        // A control that is not the bar's own child is placed in its parent's coordinates.
        HWND hParent = ::GetParent(pc.hWnd);
        if (hParent != m_hWnd)
            ::MapWindowPoints(m_hWnd, hParent, reinterpret_cast<LPPOINT>(&rect), 2);
        const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, pc.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
        else
            ::SetWindowPos(pc.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    if (bRedraw)
    {
        Invalidate();
        UpdateWindow();
    }
}

void CExtStatusControlBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    RepositionPaneControls();
}

void CExtStatusControlBar::OnDestroy()
{
    RemoveAllPaneControls();
    CStatusBar::OnDestroy();
}
