#include "toolkit/frame/placement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool QueryWindowPlacement(HWND hWnd, WINDOWPLACEMENT* pWp)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || pWp == nullptr)
        return false;
    std::memset(pWp, 0, sizeof *pWp);
    pWp->length = sizeof *pWp;
    return ::GetWindowPlacement(hWnd, pWp) != FALSE;
}

bool ApplyWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* pWp)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || pWp == nullptr)
        return false;
    return ::SetWindowPlacement(hWnd, pWp) != FALSE;
}

CString FormatPlacementText(const WINDOWPLACEMENT& wp)
{
    CString s;
    s.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(wp.rcNormalPosition.left), static_cast<int>(wp.rcNormalPosition.top),
             static_cast<int>(wp.rcNormalPosition.right), static_cast<int>(wp.rcNormalPosition.bottom),
             static_cast<int>(wp.showCmd), static_cast<int>(wp.flags));
    return s;
}

bool ParsePlacementText(LPCTSTR sText, WINDOWPLACEMENT& wp)
{
    if (sText == nullptr)
        return false;
    int v[6];
    char chExtra = 0;
    if (std::sscanf(sText, "%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &chExtra) != 6)
        return false;
    if (v[2] <= v[0] || v[3] <= v[1] || v[4] < SW_HIDE || v[4] > SW_MAX)
        return false;
    wp.length = sizeof wp;
    wp.rcNormalPosition.left = v[0];
    wp.rcNormalPosition.top = v[1];
    wp.rcNormalPosition.right = v[2];
    wp.rcNormalPosition.bottom = v[3];
    wp.showCmd = static_cast<UINT>(v[4]);
    wp.flags = static_cast<UINT>(v[5]) & (WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT);
    return true;
}

bool IsRestorablePlacement(const RECT& rcNormal)
{
    // The top-left corner of the screen is where a window lands that was
    // never placed (a template without a place of its own): a rectangle
    // stored from there says nothing of where the user wants it.
    if (rcNormal.left == 0 && rcNormal.top == 0)
        return false;
    // The caption must lie on a monitor's work area, far enough to be taken
    // with the mouse: a placement saved on a monitor that is gone, or pushed
    // past an edge, would put the window out of reach.
    const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
    const RECT rcCaption = {rcNormal.left, rcNormal.top, rcNormal.right, rcNormal.top + cyCaption};
    HMONITOR hMonitor = ::MonitorFromRect(&rcCaption, MONITOR_DEFAULTTONULL);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (hMonitor == nullptr || !::GetMonitorInfo(hMonitor, &mi))
        return false;
    RECT rcOn = {};
    if (!::IntersectRect(&rcOn, &rcCaption, &mi.rcWork))
        return false;
    const int cxGrip = std::min<int>(rcNormal.right - rcNormal.left, 4 * ::GetSystemMetrics(SM_CXSIZE));
    return rcOn.top == rcCaption.top && rcOn.right - rcOn.left >= cxGrip;
}

bool SaveWindowPlacementToProfile(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry)
{
    CWinApp* pApp = AfxGetApp();
    if (sSection == nullptr || *sSection == '\0' || sEntry == nullptr || *sEntry == '\0' || pApp == nullptr)
        return false;
    WINDOWPLACEMENT wp;
    if (!QueryWindowPlacement(hWnd, &wp))
        return false;
    return pApp->WriteProfileString(sSection, sEntry, FormatPlacementText(wp)) != FALSE;
}

bool LoadWindowPlacementFromProfile(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide)
{
    CWinApp* pApp = AfxGetApp();
    if (sSection == nullptr || *sSection == '\0' || sEntry == nullptr || *sEntry == '\0' || pApp == nullptr)
        return false;
    WINDOWPLACEMENT wp;
    if (!QueryWindowPlacement(hWnd, &wp))
        return false;
    const CString sText = pApp->GetProfileString(sSection, sEntry, "");
    if (sText.IsEmpty() || !ParsePlacementText(sText, wp))
        return false;
    if (!IsRestorablePlacement(wp.rcNormalPosition))
        return false;
    if (bForceHide)
        wp.showCmd = SW_HIDE;
    if (!ApplyWindowPlacement(hWnd, &wp))
        return false;
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return true;
}
