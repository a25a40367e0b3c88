// CExtGridBaseWnd: the hover. The record of the item under the mouse, its
// marks, the capture held while an item is hovered, the retry while a popup
// menu tracks, the tips and the content-expand popup by area (with their
// delay and watch timers), hot tracking, and the cursor set at each step.
#include "toolkit/grid/grid_base_wnd.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

namespace {

// The area bits of a record: two records name the same item when these,
// the column and the row agree.
constexpr DWORD kHoverAreaBits = CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM |
                                 CExtGridHitTestInfo::HT_AREA_LEFT | CExtGridHitTestInfo::HT_AREA_RIGHT |
                                 CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_INNER;

bool IsSameHoverItem(const CExtGridHitTestInfo& a, const CExtGridHitTestInfo& b)
{
    return a.m_nColNo == b.m_nColNo && a.m_nRowNo == b.m_nRowNo &&
           (a.m_dwAreaFlags & kHoverAreaBits) == (b.m_dwAreaFlags & kHoverAreaBits);
}

// Every tip and expansion bit of the extended style.
constexpr DWORD kHoverTipBits = 0x03FF0000;

// The hot-track flag, expansion bit and tip bit of a record's area; false for
// a corner or no area.
bool HoverTipBitsOfArea(const CExtGridHitTestInfo& hit, DWORD& dwHotTrack, DWORD& dwExpand, DWORD& dwTip)
{
    const DWORD dwArea = hit.m_dwAreaFlags;
    const bool bSide = (dwArea & (CExtGridHitTestInfo::HT_AREA_LEFT | CExtGridHitTestInfo::HT_AREA_RIGHT)) != 0;
    const bool bEdge = (dwArea & (CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM)) != 0;
    if ((dwArea & CExtGridHitTestInfo::HT_OUTER) != 0)
    {
        if (bSide == bEdge)
            return false;
        if ((dwArea & CExtGridHitTestInfo::HT_AREA_LEFT) != 0)
            dwHotTrack = 0x10, dwExpand = GBX_EXPAND_LEFT, dwTip = GBX_TIP_LEFT;
        else if ((dwArea & CExtGridHitTestInfo::HT_AREA_RIGHT) != 0)
            dwHotTrack = 0x20, dwExpand = GBX_EXPAND_RIGHT, dwTip = GBX_TIP_RIGHT;
        else if ((dwArea & CExtGridHitTestInfo::HT_AREA_TOP) != 0)
            dwHotTrack = 0x40, dwExpand = GBX_EXPAND_TOP, dwTip = GBX_TIP_TOP;
        else
            dwHotTrack = 0x80, dwExpand = GBX_EXPAND_BOTTOM, dwTip = GBX_TIP_BOTTOM;
        return true;
    }
    if ((dwArea & CExtGridHitTestInfo::HT_INNER) == 0)
        return false;
    dwHotTrack = 0x08, dwExpand = GBX_EXPAND_INNER, dwTip = GBX_TIP_INNER;
    return true;
}

// Read when the hover's delay ends (a timer, no input message): the keys
// and buttons held now are what is meant.
bool IsHoverKeyDown(int nVirtKey)
{
    return (::GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

} // namespace

bool CExtGridBaseWnd::IsHoverSuspended()
{
    return false;
}

void CExtGridBaseWnd::InvalidateHoverMarks(const CExtGridHitTestInfo& hit)
{
    const DWORD dwEx = GetItemWndStyleEx();
    if ((dwEx & (GBX_HOVER_INNER | GBX_HOVER_OUTER)) == 0 || m_hWnd == nullptr || hit.HitsNoItem())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const CRect& rc = hit.m_rcCell;
    bool bStrip = false;
    if ((dwEx & (GBX_HOVER_COLUMN_INNER | GBX_HOVER_COLUMN_HEADER)) != 0)
    {
        const CRect rcColumn(rc.left, rcClient.top, rc.right, rcClient.bottom);
        InvalidateRect(&rcColumn);
        bStrip = true;
    }
    if ((dwEx & (GBX_HOVER_ROW_INNER | GBX_HOVER_ROW_HEADER)) != 0)
    {
        const CRect rcRow(rcClient.left, rc.top, rcClient.right, rc.bottom);
        InvalidateRect(&rcRow);
        bStrip = true;
    }
    if (bStrip)
        return;
    const bool bInner = (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0;
    if ((dwEx & (bInner ? GBX_HOVER_CELL_INNER : GBX_HOVER_CELL_OUTER)) != 0)
        InvalidateRect(&rc);
}

void CExtGridBaseWnd::OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool,
                                     bool bHideTips)
{
    if (bHideTips)
        ClearCellTips();
    if ((GetItemWndStyleEx() & (GBX_HOVER_INNER | GBX_HOVER_OUTER)) == 0 || IsSameHoverItem(htOld, htNew))
        return;
    if (!htOld.HitsNoItem() && htOld.IsRectValid())
    {
        InvalidateHoverMarks(htOld);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (!htNew.HitsNoItem() && htNew.IsRectValid())
    {
        InvalidateHoverMarks(htNew);
        if (::GetCapture() != m_hWnd)
            CExtMouseCaptureSink::SetCapture(m_hWnd);
    }
}

void CExtGridBaseWnd::EndHover(bool bReleaseCapture)
{
    if (m_hWnd != nullptr)
    {
        KillTimer(m_nTimerIdHover);
        KillTimer(m_nTimerIdTip);
        KillTimer(m_nTimerIdExpand);
    }
    ClearCellTips();
    if (!m_htHover.HitsNoItem())
    {
        const CExtGridHitTestInfo htOld(m_htHover);
        m_htHover.Empty();
        OnHoverChanged(htOld, htOld, false, true);
        InvalidateHoverMarks(htOld);
        if (m_hWnd != nullptr)
            SetCursorForHit(m_htHover);
    }
    // A capture taken for tracking is the tracking's, not the hover's.
    if (bReleaseCapture && m_nTrackingMode == 0 && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CExtGridBaseWnd::OnHoverMove(CPoint pt)
{
    // 1. Suspended, or waiting for a popup menu.
    if (m_hWnd == nullptr || IsHoverSuspended())
        return;
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        SetTimer(m_nTimerIdHover, 10, nullptr);
        return;
    }
    // 2. Not in the active window's family.
    if (!CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true))
    {
        EndHover(true);
        return;
    }
    // 3. The window under the point.
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    const HWND hWndUnder = ::WindowFromPoint(ptScreen);
    if (hWndUnder != nullptr && hWndUnder == m_wndTip.GetSafeHwnd())
        return;
    if (CExtPopupMenuTipWnd* pShared = GetSharedTipWindow())
        if (hWndUnder != nullptr && hWndUnder == pShared->GetSafeHwnd())
            return;
    if (hWndUnder != m_hWnd && hWndUnder != m_wndToolTip.GetSafeHwnd() && hWndUnder != m_wndContentExpand.GetSafeHwnd())
    {
        EndHover(true);
        return;
    }
    // 4-5. The record under the point.
    const DWORD dwEx = GetItemWndStyleEx();
    if ((dwEx & 0x03FF0003) == 0)
        return;
    CExtGridHitTestInfo hit(pt);
    HitTest(hit, false, true, false);
    if (m_htHover.HitsNoItem() && hit.HitsNoItem())
        return;
    // The marks first: leaving the old item hides its tips, and the tips of
    // the new one (below) are not hidden with them.
    if ((dwEx & (GBX_HOVER_INNER | GBX_HOVER_OUTER)) != 0)
    {
        if (!hit.HitsNoItem() && IsSameHoverItem(m_htHover, hit))
            OnHoverChanged(m_htHover, hit, false, false);
        else
        {
            if (!m_htHover.HitsNoItem())
                OnHoverChanged(m_htHover, hit, false, true);
            const bool bInner = (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0;
            if (!hit.HitsNoItem() && (dwEx & (bInner ? GBX_HOVER_INNER : GBX_HOVER_OUTER)) != 0)
                OnHoverChanged(m_htHover, hit, true, false);
        }
    }
    // 6. Tips and expansion by the area of a newly hovered item.
    const bool bTracking = m_nTrackingMode != 0;
    DWORD dwHotTrack = 0, dwExpand = 0, dwTip = 0;
    if ((dwEx & kHoverTipBits) != 0 && !bTracking && !hit.HitsNoItem() && !IsSameHoverItem(m_htHover, hit) &&
        HoverTipBitsOfArea(hit, dwHotTrack, dwExpand, dwTip))
    {
        bool bShown = false;
        if ((dwEx & dwExpand) != 0)
        {
            if (m_wndToolTip.GetSafeHwnd() != nullptr)
                m_wndToolTip.DelTool(this, CELL_TOOL_ID);
            if (m_htTip.HitsNoItem() || !IsSameHoverItem(m_htTip, hit))
            {
                m_htTip = hit;
                ScheduleContentExpand(hit, 200);
            }
            bShown = true;
        }
        else if ((dwEx & dwTip) != 0)
        {
            DismissContentExpand();
            m_htTip.Empty();
            ShowCellTip(hit);
            bShown = true;
        }
        if (bShown && (GetHotTrackAreas() & dwHotTrack) != 0)
            OnHotTrackCell(hit);
    }
    // 7. Nothing hovered, or a tracking going on: no popups.
    if (hit.HitsNoItem() || ((dwEx & kHoverTipBits) != 0 && bTracking) ||
        (bTracking && IsSameHoverItem(m_htHover, hit)))
        ClearCellTips();
    // 9. The record and the cursor.
    m_htHover = hit;
    CExtGridHitTestInfo htCursor(pt);
    HitTest(htCursor, true, true);
    SetCursorForHit(htCursor);
}

bool CExtGridBaseWnd::OnHoverTimer(UINT nIdEvent)
{
    if (nIdEvent != m_nTimerIdHover)
        return false;
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
        return true;
    KillTimer(m_nTimerIdHover);
    HoverAtCursor();
    return true;
}

// ---- tips and the content-expand popup ------------------------------------------------------

void CExtGridBaseWnd::ClearCellTips()
{
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DelTool(this, CELL_TOOL_ID);
    if (CExtPopupMenuTipWnd* pShared = CExtPopupMenuSite::GetSite().FindTipWnd())
        if (pShared->GetSafeHwnd() != nullptr && pShared->IsWindowVisible())
            pShared->Hide();
    DismissContentExpand();
    m_htTip.Empty();
    HideCellTip();
}

void CExtGridBaseWnd::ScheduleContentExpand(const CExtGridHitTestInfo&, UINT nDelay)
{
    if (nDelay != 0 && m_hWnd != nullptr)
        SetTimer(m_nTimerIdTip, nDelay, nullptr);
}

bool CExtGridBaseWnd::OnHotTrackCell(const CExtGridHitTestInfo&)
{
    return false;
}

bool CExtGridBaseWnd::ShowCellTip(const CExtGridHitTestInfo&)
{
    return false;
}

CExtPopupMenuTipWnd* CExtGridBaseWnd::GetSharedTipWindow()
{
    return m_nCellTipStyle != 0 ? CExtPopupMenuSite::GetSite().GetTipWnd() : nullptr;
}

void CExtGridBaseWnd::RelayTip(CExtPopupMenuTipWnd& wndTip, const RECT& rcScreen)
{
    wndTip.ShowAtRect(this, rcScreen, false);
}

bool CExtGridBaseWnd::OnContentExpandTimer(UINT nIdEvent)
{
    if (nIdEvent == m_nTimerIdTip)
    {
        // The delay is over: the popup over the item the mouse still rests
        // on, unless a key or button is held or something else goes on.
        KillTimer(m_nTimerIdTip);
        KillTimer(m_nTimerIdExpand);
        if (m_nTrackingMode != 0)
            return true;
        const CWnd* pTop = GetTopLevelParent();
        const bool bQuiet = (GetItemWndStyleEx() & kHoverTipBits) != 0 && !IsHoverKeyDown(VK_MENU) &&
                            !IsHoverKeyDown(VK_CONTROL) && !IsHoverKeyDown(VK_SHIFT) && !IsHoverKeyDown(VK_LBUTTON) &&
                            !IsHoverKeyDown(VK_MBUTTON) && !IsHoverSuspended() &&
                            !CExtPopupMenuWnd::IsAnyMenuTracking() && pTop != nullptr &&
                            pTop->GetSafeHwnd() == ::GetActiveWindow();
        CPoint pt;
        if (bQuiet && !m_htTip.HitsNoItem() && ::GetCursorPos(&pt))
        {
            ScreenToClient(&pt);
            CExtGridHitTestInfo hit(pt);
            HitTest(hit, false, true, false);
            if (!hit.HitsNoItem() && IsSameHoverItem(hit, m_htTip))
            {
                m_htTip = hit;
                ScheduleContentExpand(hit, 0);
                if (m_wndContentExpand.GetSafeHwnd() != nullptr)
                    SetTimer(m_nTimerIdExpand, 20, nullptr);
                return true;
            }
        }
        EndHover(true);
        return true;
    }
    if (nIdEvent == m_nTimerIdExpand)
    {
        // The popup stays while the mouse is over it.
        CPoint pt;
        if (m_wndContentExpand.GetSafeHwnd() != nullptr && ::GetCursorPos(&pt) &&
            ::WindowFromPoint(pt) == m_wndContentExpand.GetSafeHwnd())
            return true;
        KillTimer(m_nTimerIdExpand);
        DismissContentExpand();
        m_htTip.Empty();
        HideCellTip();
        return true;
    }
    return false;
}
