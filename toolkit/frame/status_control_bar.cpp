#include "toolkit/frame/status_control_bar.h"

IMPLEMENT_DYNAMIC(CExtStatusControlBar, CStatusBar)

BEGIN_MESSAGE_MAP(CExtStatusControlBar, CStatusBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExtStatusControlBar::CExtStatusControlBar()
{
}

CExtStatusControlBar::~CExtStatusControlBar()
{
}

BOOL CExtStatusControlBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Pane controls are children: the bar must not paint over them.
    return CStatusBar::Create(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID);
}

bool CExtStatusControlBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == NULL || nIDCount < 1 || lpIDArray == NULL)
        return false;
    if (!CStatusBar::SetIndicators(lpIDArray, nIDCount))
    {
        // An indicator without a string: the panes are set all the same, that
        // one with an empty text of no width.
        TRACE("CExtStatusControlBar: an indicator has no string\n");
        std::vector<PaneSpec> panes;
        for (int i = 0; i < nIDCount; ++i)
            panes.push_back(SpecFromString(lpIDArray[i], i));
        if (!ApplyPanes(panes))
            return false;
    }
    DestroyOrphanControls();
    RepositionControls();
    return true;
}

CExtStatusControlBar::PaneSpec CExtStatusControlBar::SpecFromString(UINT nID, int nIndex)
{
    PaneSpec spec = {nID, SBPS_NORMAL, 0, CString()};
    if (nID == 0)
    {
        // A separator: a quarter of the screen, the first one stretching.
        spec.cx = ::GetSystemMetrics(SM_CXSCREEN) / 4;
        if (nIndex == 0)
            spec.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
        return spec;
    }
    if (spec.sText.LoadString(nID) && m_hWnd != NULL)
    {
        CClientDC dc(this);
        HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, spec.sText, spec.sText.GetLength(), &size);
        if (hOldFont != NULL)
            ::SelectObject(dc.m_hDC, hOldFont);
        spec.cx = size.cx;
    }
    return spec;
}

bool CExtStatusControlBar::ApplyPanes(const std::vector<PaneSpec>& panes)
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

std::vector<CExtStatusControlBar::PaneSpec> CExtStatusControlBar::GetPanes() const
{
    std::vector<PaneSpec> panes;
    for (int i = 0; i < GetCount(); ++i)
    {
        PaneSpec spec;
        GetPaneInfo(i, spec.nID, spec.nStyle, spec.cx);
        spec.sText = GetPaneText(i);
        panes.push_back(spec);
    }
    return panes;
}

bool CExtStatusControlBar::AddPane(UINT nID, int nIndex)
{
    if (m_hWnd == NULL)
        return false;
    std::vector<PaneSpec> panes = GetPanes();
    if (nIndex < 0 || nIndex > static_cast<int>(panes.size()))
        nIndex = static_cast<int>(panes.size());
    PaneSpec spec = SpecFromString(nID, nIndex);
    if (nID == 0)
        spec.nStyle = SBPS_NORMAL; // only the first pane of a bar stretches
    panes.insert(panes.begin() + nIndex, spec);
    if (!ApplyPanes(panes))
        return false;
    RepositionControls();
    return true;
}

bool CExtStatusControlBar::RemovePane(UINT nID)
{
    const int nIndex = CommandToIndex(nID);
    if (m_hWnd == NULL || nIndex < 0 || GetCount() < 2)
        return false;
    std::vector<PaneSpec> panes = GetPanes();
    panes.erase(panes.begin() + nIndex);
    if (!ApplyPanes(panes))
        return false;
    DestroyOrphanControls();
    RepositionControls();
    return true;
}

void CExtStatusControlBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    DestroyOrphanControls();
    RepositionControls();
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
        RepositionControls();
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
    return pWnd != NULL && AddPaneControl(pWnd->GetSafeHwnd(), nID, bAutoDestroy);
}

bool CExtStatusControlBar::AddPaneControl(HWND hWnd, UINT nID, bool bAutoDestroy)
{
    if (m_hWnd == NULL || hWnd == NULL || ::GetParent(hWnd) != m_hWnd || CommandToIndex(nID) < 0)
        return false;
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID || pc.hWnd == hWnd)
            return false;
    }
    m_arrControls.push_back(PaneControl{nID, hWnd, bAutoDestroy});
    RepositionControls();
    return true;
}

bool CExtStatusControlBar::RemovePaneControl(UINT nID)
{
    for (auto it = m_arrControls.begin(); it != m_arrControls.end(); ++it)
    {
        if (it->nID == nID)
        {
            m_arrControls.erase(it);
            return true;
        }
    }
    return false;
}

HWND CExtStatusControlBar::GetPaneControl(UINT nID) const
{
    for (const PaneControl& pc : m_arrControls)
    {
        if (pc.nID == nID)
            return pc.hWnd;
    }
    return NULL;
}

bool CExtStatusControlBar::EnablePaneControl(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    HWND hWnd = GetPaneControl(GetItemID(nIndex));
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    ::EnableWindow(hWnd, bEnable ? TRUE : FALSE);
    return true;
}

void CExtStatusControlBar::DestroyOrphanControls()
{
    for (auto it = m_arrControls.begin(); it != m_arrControls.end();)
    {
        if (!::IsWindow(it->hWnd))
        {
            it = m_arrControls.erase(it);
            continue;
        }
        if (CommandToIndex(it->nID) < 0)
        {
            const PaneControl pc = *it;
            it = m_arrControls.erase(it);
            if (pc.bAutoDestroy)
            {
                // Through its object when it has one, so the object sees its end.
                CWnd* pWnd = CWnd::FromHandlePermanent(pc.hWnd);
                if (pWnd != NULL)
                    pWnd->DestroyWindow();
                else
                    ::DestroyWindow(pc.hWnd);
            }
            else
                ::ShowWindow(pc.hWnd, SW_HIDE);
            continue;
        }
        ++it;
    }
}

void CExtStatusControlBar::RepositionControls()
{
    if (m_hWnd == NULL)
        return;
    for (const PaneControl& pc : m_arrControls)
    {
        const int nIndex = CommandToIndex(pc.nID);
        if (nIndex < 0 || !::IsWindow(pc.hWnd))
            continue;
        CRect rect;
        GetItemRect(nIndex, &rect);
        CRect rectOld;
        ::GetWindowRect(pc.hWnd, &rectOld);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(&rectOld), 2);
        if (rectOld != rect)
            ::SetWindowPos(pc.hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CExtStatusControlBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    RepositionControls();
}

void CExtStatusControlBar::OnDestroy()
{
    // The controls are children of the bar and go with it.
    m_arrControls.clear();
    CStatusBar::OnDestroy();
}
