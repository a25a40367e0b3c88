#include "toolkit/frame/resizable_dialog.h"

IMPLEMENT_DYNAMIC(CExtResizableDialog, CExtResDlg)

BEGIN_MESSAGE_MAP(CExtResizableDialog, CExtResDlg)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CExtResizableDialog::CExtResizableDialog() {}

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd) : CExtResDlg(nIDTemplate, pParentWnd) {}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CExtResDlg(lpszTemplateName, pParentWnd)
{}

CExtResizableDialog::~CExtResizableDialog() {}

LPCTSTR CExtResizableDialog::GetDialogKindName() const
{
    return "Dialog";
}

// ---------------------------------------------------------------------------
// Saved placement

bool CExtResizableDialog::EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide)
{
    m_sSection = sSection != nullptr ? sSection : "";
    m_sEntry = sEntry != nullptr ? sEntry : "";
    m_bSaveRestore = true;
    return LoadPosition(bForceHide);
}

bool CExtResizableDialog::SavePosition()
{
    return SaveWindowPlacementToProfile(m_hWnd, m_sSection, m_sEntry);
}

bool CExtResizableDialog::LoadPosition(bool bForceHide)
{
    return LoadWindowPlacementFromProfile(m_hWnd, m_sSection, m_sEntry, bForceHide);
}

void CExtResizableDialog::OnDestroy()
{
    if (m_bSaveRestore)
        SavePosition();
    m_arrAnchors.clear();
    CExtResDlg::OnDestroy();
}

// ---------------------------------------------------------------------------
// Anchors

bool CExtResizableDialog::AnchorByHwnd(HWND hWnd, int nLeftPercent, int nTopPercent, int nRightPercent,
                                       int nBottomPercent)
{
    if ((nLeftPercent == -1 && nTopPercent == -1) || m_hWnd == nullptr || hWnd == nullptr || !::IsChild(m_hWnd, hWnd))
        return false;
    CRect rectClient;
    GetClientRect(&rectClient);
    const int w = rectClient.Width();
    const int h = rectClient.Height();
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ScreenToClient(&r);
    if (nRightPercent == -1 && nBottomPercent == -1)
    {
        nRightPercent = nLeftPercent;
        nBottomPercent = nTopPercent;
    }
    Anchor a;
    a.hWnd = hWnd;
    a.nLeft = nLeftPercent;
    a.nTop = nTopPercent;
    a.nRight = nRightPercent;
    a.nBottom = nBottomPercent;
    a.nLeftOffset = r.left - nLeftPercent * w / 100;
    a.nTopOffset = r.top - nTopPercent * h / 100;
    a.nRightOffset = r.right - nRightPercent * w / 100;
    a.nBottomOffset = r.bottom - nBottomPercent * h / 100;
    for (Anchor& old : m_arrAnchors)
    {
        if (old.hWnd == hWnd)
        {
            old = a;
            return true;
        }
    }
    m_arrAnchors.push_back(a);
    return true;
}

bool CExtResizableDialog::AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent,
                                            int nBottomPercent)
{
    if ((nLeftPercent == -1 && nTopPercent == -1) || m_hWnd == nullptr)
        return false;
    HWND hWnd = ::GetDlgItem(m_hWnd, static_cast<int>(nCtrlID));
    return hWnd != nullptr && AnchorByHwnd(hWnd, nLeftPercent, nTopPercent, nRightPercent, nBottomPercent);
}

void CExtResizableDialog::ArrangeAnchoredControls(int cx, int cy)
{
    if (m_hWnd == nullptr || m_arrAnchors.empty())
        return;
    if (cx < 0 || cy < 0)
    {
        CRect rectClient;
        GetClientRect(&rectClient);
        cx = rectClient.Width();
        cy = rectClient.Height();
    }
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrAnchors.size()));
    for (const Anchor& a : m_arrAnchors)
    {
        if (!::IsWindow(a.hWnd))
            continue;
        CRect r(a.nLeft * cx / 100 + a.nLeftOffset, a.nTop * cy / 100 + a.nTopOffset,
                a.nRight * cx / 100 + a.nRightOffset, a.nBottom * cy / 100 + a.nBottomOffset);
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
        // Child windows of children are placed in their parent's coordinates.
        HWND hParent = ::GetParent(a.hWnd);
        if (hParent != m_hWnd)
            ::MapWindowPoints(m_hWnd, hParent, reinterpret_cast<LPPOINT>(&r), 2);
        const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, a.hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), nFlags);
        else
            ::SetWindowPos(a.hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), nFlags);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

bool CExtResizableDialog::GetTrackSizeLimits(MINMAXINFO*)
{
    return true;
}

void CExtResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CExtResDlg::OnGetMinMaxInfo(lpMMI);
    GetTrackSizeLimits(lpMMI);
}

void CExtResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    CExtResDlg::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED)
        return;
    ArrangeAnchoredControls(cx, cy);
    // The gripper moved with the corner.
    if (IsGripperShown())
        Invalidate(FALSE);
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

bool CExtResizableDialog::IsGripperShown() const
{
    return m_bShowGripper && m_hWnd != nullptr && (GetStyle() & WS_THICKFRAME) != 0 && !IsZoomed();
}

void CExtResizableDialog::ShowSizeGripper(bool bShow)
{
    if (m_bShowGripper == bShow)
        return;
    m_bShowGripper = bShow;
    if (m_hWnd != nullptr)
    {
        CRect rect = GripperRect();
        InvalidateRect(&rect, TRUE);
    }
}

void CExtResizableDialog::OnPaint()
{
    CPaintDC dc(this);
    if (IsGripperShown())
    {
        CRect rect = GripperRect();
        ::DrawFrameControl(dc.m_hDC, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

LRESULT CExtResizableDialog::OnNcHitTest(CPoint point)
{
    LRESULT nHit = CExtResDlg::OnNcHitTest(point);
    if (nHit == HTCLIENT && IsGripperShown())
    {
        CPoint pt = point;
        ScreenToClient(&pt);
        if (GripperRect().PtInRect(pt))
            nHit = HTBOTTOMRIGHT;
    }
    return nHit;
}
