#include "toolkit/controls/scroll_bar.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/scroll_bar_skin.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollBar, CScrollBar)
IMPLEMENT_DYNCREATE(CExtScrollBarDynamic, CExtScrollBar)

CExtScrollBar::CExtScrollBar()
{
    JoinPaintManagerList();
}

CExtScrollBar::~CExtScrollBar()
{
    LeavePaintManagerList();
}

int CExtScrollBar::GetBarType() const
{
    if (m_nBarType >= 0 && m_nBarType <= 3)
        return m_nBarType;
    const DWORD dwStyle = m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)) : 0;
    if ((dwStyle & 3) == 2)
        return 0;
    if ((dwStyle & 5) == 4)
        return 1;
    if ((dwStyle & 3) == 3)
        return 2;
    if ((dwStyle & 5) == 5 || (dwStyle & 1) != 0)
        return 3;
    return 1;
}

void CExtScrollBar::MeasureParts()
{
    m_nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    m_nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m_nHorzButtonWidth = ::GetSystemMetrics(SM_CXHSCROLL);
    m_nVertButtonHeight = ::GetSystemMetrics(SM_CYVSCROLL);
    m_nMinThumbWidth = m_nMinThumbHeight = 9;
}

void CExtScrollBar::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    MeasureParts();
    CExtPmBridge::OnPaintManagerChanged(pPM);
}

bool CExtScrollBar::PaintBar(CDC& dc)
{
    if (m_hWnd == nullptr)
        return false;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    if (data.m_bEnabled)
    {
        data.m_nHotPart = m_nCurrentPart;
        data.m_bPressed = m_bTracking && !m_bPressedOff;
    }
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return false;
    pPM->PaintScrollBar(dc, data);
    return true;
}

int CExtScrollBar::HitTestPart(POINT ptClient)
{
    if (m_hWnd == nullptr)
        return PART_NONE;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    return data.m_bEnabled ? data.HitTest(ptClient) : PART_NONE;
}

int CExtScrollBar::GetScrollPosition(bool bTrack) const
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = bTrack ? SIF_TRACKPOS : SIF_POS;
    if (m_hWnd != nullptr && ::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return bTrack ? si.nTrackPos : si.nPos;
    return m_hWnd != nullptr ? ::GetScrollPos(m_hWnd, SB_CTL) : 0;
}

void CExtScrollBar::SetScrollPosition(int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    if (m_hWnd == nullptr)
        return;
    m_nTrackedPos = nPos;
    if (!bTrack)
        ::SetScrollPos(m_hWnd, SB_CTL, nPos, FALSE);
    if (bNotify && IsWindowEnabled() && (m_nCurrentPart == PART_THUMB || m_bNcHostBar))
        NotifyParent(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, nPos);
    if (bRedraw && ::IsWindow(m_hWnd))
    {
        Invalidate();
        if (::GetCapture() == m_hWnd)
            UpdateWindow();
    }
}

void CExtScrollBar::NotifyParent(UINT nCode, int nPos)
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    const bool bHorz = GetBarType() <= 1;
    ::SendMessage(hWndParent, bHorz ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, static_cast<WORD>(nPos)),
                  reinterpret_cast<LPARAM>(m_hWnd));
}

bool CExtScrollBar::IsStateChangeMessage(UINT message) const
{
    switch (message)
    {
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
        return true;
    default:
        return false;
    }
}

bool CExtScrollBar::StepPressedPart()
{
    if (!m_bTracking || m_bPressedOff)
        return false;
    switch (m_nCurrentPart)
    {
    case PART_ARROW_FIRST:
        NotifyParent(SB_LINEUP, 0);
        return true;
    case PART_ARROW_SECOND:
        NotifyParent(SB_LINEDOWN, 0);
        return true;
    case PART_PAGE_BEFORE:
        NotifyParent(SB_PAGEUP, 0);
        return true;
    case PART_PAGE_AFTER:
        NotifyParent(SB_PAGEDOWN, 0);
        return true;
    default:
        return false;
    }
}

void CExtScrollBar::OnButtonDown(POINT pt)
{
    if (m_bTracking || !IsWindowEnabled())
        return;
    const HWND hWnd = m_hWnd;
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    const int nPart = data.m_bEnabled ? data.HitTest(pt) : PART_NONE;
    if (nPart == PART_NONE)
        return;
    m_nCurrentPart = nPart;
    m_bTracking = true;
    m_bPressedOff = false;
    m_nTrackedPos = GetScrollPosition(false);
    if (nPart == PART_THUMB)
    {
        const bool bHorz = data.m_bHorzBar;
        m_nThumbGrabOffset = bHorz ? pt.x - data.m_rcThumb.left : pt.y - data.m_rcThumb.top;
    }
    SetCapture();
    Invalidate();
    if (nPart != PART_THUMB)
    {
        StepPressedPart();
        if (::IsWindow(hWnd) && m_bTracking)
            SetTimer(TIMER_ID_REPEAT, REPEAT_DELAY_MS, nullptr);
    }
}

void CExtScrollBar::OnMouseMoveTracking(POINT pt)
{
    CExtPaintManager::PAINTSCROLLBARDATA data(this, false, PART_NONE, 0);
    if (m_nCurrentPart != PART_THUMB)
    {
        const bool bOff = data.HitTest(pt) != m_nCurrentPart;
        if (bOff != m_bPressedOff)
        {
            m_bPressedOff = bOff;
            Invalidate();
        }
        return;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &si))
        return;
    const bool bHorz = data.m_bHorzBar;
    const int nTrackStart = bHorz ? data.m_rcTrack.left : data.m_rcTrack.top;
    const int nTrackLength =
        bHorz ? data.m_rcTrack.right - data.m_rcTrack.left : data.m_rcTrack.bottom - data.m_rcTrack.top;
    const int nThumbLength =
        bHorz ? data.m_rcThumb.right - data.m_rcThumb.left : data.m_rcThumb.bottom - data.m_rcThumb.top;
    const int nTravel = nTrackLength - nThumbLength;
    const long long nMaxPos = static_cast<long long>(si.nMax) - std::max(static_cast<long long>(si.nPage) - 1, 0LL);
    if (nTravel <= 0 || nMaxPos <= si.nMin)
        return;
    const int nOffset =
        std::clamp(static_cast<int>((bHorz ? pt.x : pt.y) - m_nThumbGrabOffset - nTrackStart), 0, nTravel);
    const int nPos =
        si.nMin + static_cast<int>((static_cast<long long>(nOffset) * (nMaxPos - si.nMin) + nTravel / 2) / nTravel);
    if (nPos == m_nTrackedPos)
        return;
    SetScrollPosition(nPos, m_bSendStepNotifications, true, true);
}

void CExtScrollBar::EndTracking(bool bCancelled)
{
    if (!m_bTracking)
        return;
    const HWND hWnd = m_hWnd;
    const int nPart = m_nCurrentPart;
    const int nTrackedPos = m_nTrackedPos;
    m_bTracking = false;
    m_bPressedOff = false;
    KillTimer(TIMER_ID_REPEAT);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!::IsWindow(hWnd))
        return;
    if (!bCancelled)
    {
        // As with the platform's bar, the parent sets the new position.
        if (nPart == PART_THUMB && m_bSendStepNotifications)
            NotifyParent(SB_THUMBPOSITION, nTrackedPos);
        if (::IsWindow(hWnd))
            NotifyParent(SB_ENDSCROLL, 0);
    }
    if (!::IsWindow(hWnd))
        return;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    Invalidate();
}

void CExtScrollBar::PreSubclassWindow()
{
    CScrollBar::PreSubclassWindow();
    m_bTracking = false;
    m_bPressedOff = false;
    m_nCurrentPart = PART_NONE;
    m_nTrackedPos = -1;
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL, 0, SWP_FRAMECHANGED);
    MeasureParts();
}

LRESULT CExtScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsStateChangeMessage(message) && m_hWnd != nullptr)
    {
        // The platform paints the bar at once when its state changes: keep
        // it from drawing over the themed bar.
        const bool bVisible = IsWindowVisible() != FALSE;
        if (bVisible)
            DefWindowProc(WM_SETREDRAW, FALSE, 0);
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        if (bVisible && ::IsWindow(m_hWnd))
        {
            DefWindowProc(WM_SETREDRAW, TRUE, 0);
            Invalidate();
            if (::GetCapture() == m_hWnd)
                UpdateWindow();
        }
        return lResult;
    }
    switch (message)
    {
    case SBM_GETSCROLLINFO:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        SCROLLINFO* pSI = reinterpret_cast<SCROLLINFO*>(lParam);
        if (lResult != 0 && pSI != nullptr && pSI->cbSize == sizeof(SCROLLINFO) && (pSI->fMask & SIF_TRACKPOS) != 0 &&
            m_bTracking && m_nCurrentPart == PART_THUMB)
            pSI->nTrackPos = m_nTrackedPos;
        return lResult;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        CExtMemoryDC dc(&dcPaint, &rcClient);
        PaintBar(dc);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (pDC != nullptr)
            PaintBar(*pDC);
        return 1;
    }
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEACTIVATE:
        return m_nMouseActivate;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_ENABLE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        if (message == WM_ENABLE && wParam == 0)
            EndTracking(true);
        Invalidate();
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnButtonDown(pt);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bTracking)
        {
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            OnMouseMoveTracking(pt);
        }
        return 0;
    case WM_LBUTTONUP:
        EndTracking(false);
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_ID_REPEAT)
        {
            if (!m_bTracking)
                KillTimer(TIMER_ID_REPEAT);
            else
            {
                SetTimer(TIMER_ID_REPEAT, REPEAT_PERIOD_MS, nullptr);
                StepPressedPart();
            }
            return 0;
        }
        break;
    case WM_CANCELMODE:
        EndTracking(true);
        return 0;
    case WM_CAPTURECHANGED:
        if (m_bTracking && reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndTracking(true);
        return 0;
    case WM_SETTINGCHANGE:
    {
        const LRESULT lResult = CScrollBar::WindowProc(message, wParam, lParam);
        MeasureParts();
        return lResult;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        // No context menu: the platform's would draw the bar itself.
        return 0;
    default:
        break;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

void CExtScrollBarDynamic::PostNcDestroy()
{
    CExtScrollBar::PostNcDestroy();
    delete this;
}
