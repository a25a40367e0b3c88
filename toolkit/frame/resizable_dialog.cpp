#include "toolkit/frame/resizable_dialog.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CExtResizableDialog, CDialog)

BEGIN_MESSAGE_MAP(CExtResizableDialog, CDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CExtResizableDialog::CExtResizableDialog() : m_sizeMin(0, 0)
{
}

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_sizeMin(0, 0)
{
}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd), m_sizeMin(0, 0)
{
}

CExtResizableDialog::~CExtResizableDialog()
{
}

BOOL CExtResizableDialog::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    m_sizeMin = rect.Size();
    if (m_bSaveRestore)
        LoadWindowRect(m_bForceHide);
    return bResult;
}

// ---------------------------------------------------------------------------
// Anchors

bool CExtResizableDialog::AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent,
                                            int nBottomPercent)
{
    if (m_hWnd == NULL)
        return false;
    return AnchorControl(::GetDlgItem(m_hWnd, static_cast<int>(nCtrlID)), nLeftPercent, nTopPercent, nRightPercent,
                         nBottomPercent);
}

bool CExtResizableDialog::AnchorControl(HWND hWndCtrl, int nLeftPercent, int nTopPercent, int nRightPercent,
                                        int nBottomPercent)
{
    if (m_hWnd == NULL || hWndCtrl == NULL || ::GetParent(hWndCtrl) != m_hWnd)
        return false;
    auto clamp = [](int n) { return n < 0 ? 0 : (n > 100 ? 100 : n); };
    Anchor a;
    a.hWnd = hWndCtrl;
    ::GetWindowRect(hWndCtrl, &a.rectInitial);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(&a.rectInitial), 2);
    CRect rectClient;
    GetClientRect(&rectClient);
    a.sizeClient = rectClient.Size();
    a.nLeft = clamp(nLeftPercent);
    a.nTop = clamp(nTopPercent);
    a.nRight = clamp(nRightPercent);
    a.nBottom = clamp(nBottomPercent);
    for (Anchor& old : m_arrAnchors)
    {
        if (old.hWnd == hWndCtrl)
        {
            old = a;
            return true;
        }
    }
    m_arrAnchors.push_back(a);
    return true;
}

bool CExtResizableDialog::RemoveAnchor(UINT nCtrlID)
{
    if (m_hWnd == NULL)
        return false;
    HWND hWnd = ::GetDlgItem(m_hWnd, static_cast<int>(nCtrlID));
    for (auto it = m_arrAnchors.begin(); it != m_arrAnchors.end(); ++it)
    {
        if (it->hWnd == hWnd)
        {
            m_arrAnchors.erase(it);
            return true;
        }
    }
    return false;
}

void CExtResizableDialog::ArrangeLayout()
{
    if (m_hWnd == NULL || m_arrAnchors.empty() || IsIconic())
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrAnchors.size()));
    for (const Anchor& a : m_arrAnchors)
    {
        if (!::IsWindow(a.hWnd))
            continue;
        const int dx = rectClient.Width() - a.sizeClient.cx;
        const int dy = rectClient.Height() - a.sizeClient.cy;
        CRect r(a.rectInitial.left + dx * a.nLeft / 100, a.rectInitial.top + dy * a.nTop / 100,
                a.rectInitial.right + dx * a.nRight / 100, a.rectInitial.bottom + dy * a.nBottom / 100);
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
        const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        if (hDWP != NULL)
            hDWP = ::DeferWindowPos(hDWP, a.hWnd, NULL, r.left, r.top, r.Width(), r.Height(), nFlags);
        else
            ::SetWindowPos(a.hWnd, NULL, r.left, r.top, r.Width(), r.Height(), nFlags);
    }
    if (hDWP != NULL)
        ::EndDeferWindowPos(hDWP);
}

void CExtResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED)
        return;
    ArrangeLayout();
    // The gripper moved with the corner.
    Invalidate(FALSE);
}

void CExtResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    // Only a dialog the user can size is held at its first size; one that
    // sizes itself (a message box fitting its text) is not.
    if (m_sizeMin.cx > 0 && m_sizeMin.cy > 0 && (GetStyle() & WS_THICKFRAME) != 0)
    {
        lpMMI->ptMinTrackSize.x = m_sizeMin.cx;
        lpMMI->ptMinTrackSize.y = m_sizeMin.cy;
    }
}

// ---------------------------------------------------------------------------
// Size gripper

CRect CExtResizableDialog::GripperRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    return CRect(rect.right - cx, rect.bottom - cy, rect.right, rect.bottom);
}

void CExtResizableDialog::ShowSizeGripper(bool bShow)
{
    if (m_bShowGripper == bShow)
        return;
    m_bShowGripper = bShow;
    if (m_hWnd != NULL)
    {
        CRect rect = GripperRect();
        InvalidateRect(&rect, TRUE);
    }
}

void CExtResizableDialog::OnPaint()
{
    CPaintDC dc(this);
    if (m_bShowGripper && (GetStyle() & WS_THICKFRAME) != 0 && !IsZoomed())
    {
        CRect rect = GripperRect();
        ::DrawFrameControl(dc.m_hDC, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

LRESULT CExtResizableDialog::OnNcHitTest(CPoint point)
{
    LRESULT nHit = CDialog::OnNcHitTest(point);
    if (nHit == HTCLIENT && m_bShowGripper && (GetStyle() & WS_THICKFRAME) != 0 && !IsZoomed())
    {
        CPoint pt = point;
        ScreenToClient(&pt);
        if (GripperRect().PtInRect(pt))
            nHit = HTBOTTOMRIGHT;
    }
    return nHit;
}

// ---------------------------------------------------------------------------
// Saved placement

CString CExtResizableDialog::FormatPlacement(const WINDOWPLACEMENT& wp)
{
    CString s;
    s.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(wp.rcNormalPosition.left),
             static_cast<int>(wp.rcNormalPosition.top), static_cast<int>(wp.rcNormalPosition.right),
             static_cast<int>(wp.rcNormalPosition.bottom), static_cast<int>(wp.showCmd), static_cast<int>(wp.flags));
    return s;
}

bool CExtResizableDialog::ParsePlacement(LPCTSTR sText, WINDOWPLACEMENT& wp)
{
    if (sText == NULL)
        return false;
    int v[6];
    char chExtra = 0;
    // Exactly six integers; anything after them makes the entry unusable.
    if (std::sscanf(sText, "%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &chExtra) != 6)
        return false;
    if (v[2] <= v[0] || v[3] <= v[1] || v[4] < SW_HIDE || v[4] > SW_MAX)
        return false;
    std::memset(&wp, 0, sizeof wp);
    wp.length = sizeof wp;
    wp.rcNormalPosition.left = v[0];
    wp.rcNormalPosition.top = v[1];
    wp.rcNormalPosition.right = v[2];
    wp.rcNormalPosition.bottom = v[3];
    wp.showCmd = static_cast<UINT>(v[4]);
    wp.flags = static_cast<UINT>(v[5]) & (WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT);
    return true;
}

bool CExtResizableDialog::EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHideWindow)
{
    if (sSection == NULL || sEntry == NULL || *sSection == '\0' || *sEntry == '\0')
        return false;
    m_sSection = sSection;
    m_sEntry = sEntry;
    m_bForceHide = bForceHideWindow;
    m_bSaveRestore = true;
    if (m_hWnd == NULL)
        return false; // restored when the dialog initialises
    return LoadWindowRect(bForceHideWindow);
}

bool CExtResizableDialog::LoadWindowRect(bool bForceHideWindow)
{
    CWinApp* pApp = AfxGetApp();
    if (m_hWnd == NULL || pApp == NULL || m_sSection.IsEmpty() || m_sEntry.IsEmpty())
        return false;
    const CString sText = pApp->GetProfileString(m_sSection, m_sEntry, "");
    WINDOWPLACEMENT wp;
    if (!ParsePlacement(sText, wp))
        return false;
    // A placement saved on a monitor that is gone would put the dialog out of
    // reach: keep the dialog where it is then.
    if (::MonitorFromRect(&wp.rcNormalPosition, MONITOR_DEFAULTTONULL) == NULL)
        return false;
    if (bForceHideWindow)
        wp.showCmd = SW_HIDE;
    return SetWindowPlacement(&wp) != FALSE;
}

bool CExtResizableDialog::SaveWindowRect() const
{
    CWinApp* pApp = AfxGetApp();
    if (m_hWnd == NULL || pApp == NULL || m_sSection.IsEmpty() || m_sEntry.IsEmpty())
        return false;
    WINDOWPLACEMENT wp;
    std::memset(&wp, 0, sizeof wp);
    wp.length = sizeof wp;
    if (!GetWindowPlacement(&wp))
        return false;
    return pApp->WriteProfileString(m_sSection, m_sEntry, FormatPlacement(wp)) != FALSE;
}

void CExtResizableDialog::OnDestroy()
{
    if (m_bSaveRestore)
        SaveWindowRect();
    m_arrAnchors.clear();
    CDialog::OnDestroy();
}
