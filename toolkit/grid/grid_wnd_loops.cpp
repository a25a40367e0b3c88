// CExtGridWnd's modal loop of a pressed cell button.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"

#include <windowsx.h>

CExtGridCell* CExtGridWnd::g_pTrackedButtonCell = nullptr;

namespace {

// Messages that end a button loop and stay queued for whoever comes next.
bool EndsButtonLoop(const MSG& msg, HWND hWnd)
{
    switch (msg.message)
    {
    case WM_KILLFOCUS:
        return msg.hwnd == hWnd;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
        return true;
    case WM_COMMAND:
        // From a menu or an accelerator: no control handle.
        return msg.lParam == 0;
    case WM_CAPTURECHANGED:
        // The window taking the capture travels in lParam.
        return reinterpret_cast<HWND>(msg.lParam) != hWnd;
    default:
        break;
    }
    if (msg.message >= 0x00A1 && msg.message <= 0x00A9)
        return true;
    if (msg.message >= WM_KEYFIRST && msg.message <= 0x0109)
        return true;
    return msg.message >= 0x0203 && msg.message <= 0x0209;
}

} // namespace

bool CExtGridWnd::TrackCellButton(CExtGridCell* pCell, const CExtGridHitTestInfo& hit)
{
    if (pCell == nullptr || g_pTrackedButtonCell != nullptr || hit.m_rcPart.IsRectEmpty() || m_hWnd == nullptr)
        return false;
    const INT nButton = hit.m_nPartIndex;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    const LONG nColumn = hit.m_nColNo, nRow = hit.m_nRowNo;
    bool bEnabled = false, bStayPressed = false;
    UINT nRepeat = 0;
    if (!pCell->QueryButtonInfo(nButton, this, nColumn, nRow, nColumnType, nRowType, &bEnabled, nullptr, &bStayPressed,
                                &nRepeat) ||
        !bEnabled)
        return false;
    const HWND hWnd = m_hWnd;
    const CRect rcPart = hit.m_rcPart;
    g_pTrackedButtonCell = pCell;
    pCell->SetButtonPressed(nButton, true);
    InvalidateRect(&rcPart);
    if (nRepeat != 0)
        SetTimer(m_nTimerIdButtonRepeat, nRepeat, nullptr);
    ::SetCapture(hWnd);

    bool bInside = true, bClick = false;
    ULONG nRepeatCount = 0;
    while (::IsWindow(hWnd) && g_pTrackedButtonCell != nullptr)
    {
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == m_nTimerIdButtonRepeat)
        {
            ::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
            pCell->OnButtonPressed(this, nButton, bInside, nRepeatCount, rcPart, hit.m_rcItem, hit.m_rcCell, nColumn,
                                   nRow, nColumnType, nRowType);
            ++nRepeatCount;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            const CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            const bool bNow = rcPart.PtInRect(pt) != FALSE;
            if (bNow != bInside)
            {
                bInside = bNow;
                pCell->SetButtonPressed(nButton, bInside);
                InvalidateRect(&rcPart);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE);
            const CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (rcPart.PtInRect(pt))
            {
                bClick = true;
                pCell->SetButtonPressed(nButton, true);
            }
            break;
        }
        if (msg.message == WM_MOUSEWHEEL && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
            continue;
        }
        if (EndsButtonLoop(msg, hWnd))
            break;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    g_pTrackedButtonCell = nullptr;
    if (!::IsWindow(hWnd))
        return true;
    KillTimer(m_nTimerIdButtonRepeat);
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bClick)
    {
        if (!bStayPressed)
        {
            pCell->SetButtonPressed(nButton, false);
            InvalidateRect(&rcPart);
        }
        pCell->OnButtonClicked(this, nButton, hit.m_rcItem, hit.m_rcCell, hit.m_nVisibleColNo, hit.m_nVisibleRowNo,
                               nColumn, nRow, nColumnType, nRowType);
        if (!::IsWindow(hWnd) || GetCell(nColumn, nRow, nColumnType, nRowType) != pCell)
            return true;
    }
    pCell->SetButtonPressed(nButton, false);
    InvalidateRect(&rcPart);
    return true;
}
