// CExtGridBaseWnd: the hover. The record of the item under the mouse, its
// marks, the capture held while an item is hovered, the retry while a popup
// menu tracks, and the cursor set at each step.
#include "toolkit/grid/grid_base_wnd.h"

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
    {
        DismissContentExpand();
        HideCellTip();
    }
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
    DismissContentExpand();
    HideCellTip();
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
    // 7. Nothing hovered: no popups.
    if (hit.HitsNoItem())
    {
        DismissContentExpand();
        HideCellTip();
    }
    // 8. The marks.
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
