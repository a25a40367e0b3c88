/*
 * Arranges the children of an MDI client in place of the system and hides the steps behind a cover
 * window. OnHookWndMsg sees each message first: it raises the cover, then either arranges the
 * children and ends the message, or passes it on and leaves it to OnPostHookWndMsg to drop the
 * cover and redraw. For the arranging, CollectMdiChildren picks and orders the windows, minimized
 * ones go into a row at the bottom, and the others share the area above. Until SetFrame has given
 * a frame, the watcher only passes messages on.
 */
#include "toolkit/frame/nc_frame_watch_mdimf.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/frame_messages.h"

#include <algorithm>
#include <cmath>

// Sent to the hooked window, this message raises the cover with a nonzero wParam and removes it
// with zero, so that other code can hide its own steps too.
UINT CExtNcFrameWatchMDIMF::g_nMsgSurface = ::RegisterWindowMessageA(ext_msg_name::kNcFrameWatchMDIMFSurface);

using ext_frame_detail::LowerClassName;

namespace {

// Both hook methods use this one test, so a cover raised before a message is also taken down after
// it. A message added here without a case in OnHookWndMsg goes on to the base class under the
// cover.
bool IsRearrangingMessage(UINT nMessage)
{
    return nMessage == WM_MDIDESTROY || nMessage == WM_MDIACTIVATE || nMessage == WM_MDINEXT ||
           nMessage == WM_MDITILE || nMessage == WM_MDICASCADE || nMessage == WM_MDIICONARRANGE;
}

// Minimized children are left out because they have their own row, and the active child goes last.
// Disabled children take part unless the sender set MDITILE_SKIPDISABLED.
DWORD ArrangeFilters(UINT nFlags)
{
    DWORD dw = MDI_COLLECT_ACTIVE_LAST | MDI_COLLECT_ENABLED | MDI_COLLECT_NON_ICONIC | MDI_COLLECT_UNOWNED |
               MDI_COLLECT_VISIBLE;
    if ((nFlags & MDITILE_SKIPDISABLED) == 0)
        dw |= MDI_COLLECT_DISABLED;
    return dw;
}

// The MDI client's client area less the icon row of its minimized children
// (arranged first); the scroll bars are hidden.
CRect PrepareArrangeArea(HWND hWndMdiClient, const std::vector<HWND>& arrSkip)
{
    ::ShowScrollBar(hWndMdiClient, SB_BOTH, FALSE);
    const int nIconHeight = ArrangeIconicMdiChildren(hWndMdiClient, arrSkip);
    CRect rc;
    ::GetClientRect(hWndMdiClient, &rc);
    // In a client area lower than the icon row the bottom stops at the top, so the height becomes
    // zero and not negative.
    rc.bottom = std::max(rc.top, rc.bottom - nIconHeight);
    return rc;
}

} // namespace

// Looks at direct children only and returns the first match, or nullptr. The name is searched for
// a part, so a class whose name merely contains "mdiclient" is found as well.
HWND FindMdiClientWindow(HWND hWndFrame)
{
    if (hWndFrame == nullptr)
        return nullptr;
    for (HWND h = ::GetWindow(hWndFrame, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (LowerClassName(h).Find("mdiclient") >= 0)
            return h;
    }
    return nullptr;
}

// Fills arrChildren with the children in Z order, topmost first. The filters work in pairs and a
// child needs its bit from each pair: with neither MDI_COLLECT_ENABLED nor MDI_COLLECT_DISABLED
// set, for example, the result is empty.
void CollectMdiChildren(HWND hWndMdiClient, std::vector<HWND>& arrChildren, const std::vector<HWND>& arrSkip,
                        DWORD dwFilters)
{
    arrChildren.clear();
    if (hWndMdiClient == nullptr)
        return;
    const HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(hWndMdiClient, WM_MDIGETACTIVE, 0, 0));
    bool bActiveTaken = false;
    for (HWND h = ::GetWindow(hWndMdiClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        const bool bEnabled = ::IsWindowEnabled(h) != FALSE;
        const bool bIconic = ::IsIconic(h) != FALSE;
        const bool bOwned = ::GetWindow(h, GW_OWNER) != nullptr;
        const bool bVisible = ::IsWindowVisible(h) != FALSE;
        if ((dwFilters & (bEnabled ? MDI_COLLECT_ENABLED : MDI_COLLECT_DISABLED)) == 0 ||
            (dwFilters & (bIconic ? MDI_COLLECT_ICONIC : MDI_COLLECT_NON_ICONIC)) == 0 ||
            (dwFilters & (bOwned ? MDI_COLLECT_OWNED : MDI_COLLECT_UNOWNED)) == 0 ||
            (dwFilters & (bVisible ? MDI_COLLECT_VISIBLE : MDI_COLLECT_HIDDEN)) == 0)
            continue;
        // The class test keeps out the cover, itself a "Static" window, even for a caller that
        // does not list it in arrSkip.
        if (std::find(arrSkip.begin(), arrSkip.end(), h) != arrSkip.end() || LowerClassName(h) == "static")
            continue;
        // The active child is held back only after it has passed the filters, so a minimized
        // active child does not slip into a list of normal windows at the end.
        if (h == hWndActive && (dwFilters & MDI_COLLECT_ACTIVE_LAST) != 0)
        {
            bActiveTaken = true;
            continue;
        }
        arrChildren.push_back(h);
    }
    if (bActiveTaken)
        arrChildren.push_back(hWndActive);
}

// Lays the minimized children out in rows from the bottom left upwards and returns the height of a
// row, or 0 when there are none. Disabled children count here too, whatever the flags of the
// tiling or cascading.
int ArrangeIconicMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip)
{
    std::vector<HWND> arrIcons;
    CollectMdiChildren(hWndMdiClient, arrIcons, arrSkip,
                       MDI_COLLECT_ENABLED | MDI_COLLECT_DISABLED | MDI_COLLECT_ICONIC | MDI_COLLECT_UNOWNED |
                           MDI_COLLECT_VISIBLE);
    if (arrIcons.empty())
        return 0;
    int nCaption = 0;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM != nullptr)
        nCaption = pPM->NcFrameGetCaptionHeight(true, CWnd::FromHandle(arrIcons.front()));
    // Without a theme, or with one that reports no height, the system's caption height is used, so
    // a row has a usable height.
    if (nCaption <= 0)
        nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    const int cy = nCaption + 2 * ::GetSystemMetrics(SM_CYBORDER);
    const int cx = ::GetSystemMetrics(SM_CXSMICON) + 2 * ::GetSystemMetrics(SM_CXBORDER) + 142;
    CRect rcClient;
    ::GetClientRect(hWndMdiClient, &rcClient);
    // At least one icon goes in a row even if the client area is narrower than an icon; a zero
    // would make the divisions below fail.
    const int nPerRow = std::max(1, rcClient.Width() / cx);
    for (size_t i = 0; i < arrIcons.size(); ++i)
    {
        const int n = static_cast<int>(i);
        // With three icons to a row, the fourth (n = 3) gets column 0 and row 1, so its top is two
        // icon heights above the bottom edge.
        const int x = (n % nPerRow) * cx;
        const int y = rcClient.Height() - (n / nPerRow + 1) * cy;
        ::SetWindowPos(arrIcons[i], nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return cy;
}

// Places equally large windows, each one step right of and below the one before, and starts again
// at the corner after nCount windows. A count of zero or less means 7.
void CascadeMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip, UINT nFlags, int nCount)
{
    std::vector<HWND> arr;
    CollectMdiChildren(hWndMdiClient, arr, arrSkip, ArrangeFilters(nFlags));
    if (arr.empty())
        return;
    const CRect rc = PrepareArrangeArea(hWndMdiClient, arrSkip);
    if (nCount <= 0)
        nCount = 7;
    const int dx = ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYFRAME);
    const int dy = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) - 1;
    // The size leaves room for all the steps of a run: with 7 steps the last window starts at 6 *
    // dx and ends one dx short of the right edge.
    const int cx = rc.Width() - nCount * dx;
    const int cy = rc.Height() - nCount * dy;
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(arr.size()));
    for (size_t i = 0; i < arr.size(); ++i)
    {
        // With a count of 7 the eighth window (i = 7) gets k = 0 and lies at the corner again.
        const int k = static_cast<int>(i) % nCount;
        // SWP_NOZORDER is absent on purpose: each window goes to the top in turn, so the active
        // child, last in the list, ends above the others.
        const UINT nSwp = SWP_NOACTIVATE | SWP_FRAMECHANGED;
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, arr[i], HWND_TOP, rc.left + k * dx, rc.top + k * dy, cx, cy, nSwp);
        else
            ::SetWindowPos(arr[i], HWND_TOP, rc.left + k * dx, rc.top + k * dy, cx, cy, nSwp);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

// Divides the area into lines of about the square root of the window count: rows with
// MDITILE_HORIZONTAL, otherwise columns. The active child comes last in the list and so gets the
// last cell.
void TileMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip, UINT nFlags)
{
    std::vector<HWND> arr;
    CollectMdiChildren(hWndMdiClient, arr, arrSkip, ArrangeFilters(nFlags));
    if (arr.empty())
        return;
    const CRect rc = PrepareArrangeArea(hWndMdiClient, arrSkip);
    const bool bHorz = (nFlags & MDITILE_HORIZONTAL) != 0;
    const int n = static_cast<int>(arr.size());
    // Rounded down: 7 windows give k = 2, hence 3 lines of 2 cells with 1 left over, which fill as
    // 2, 2 and 3. For 2 or 3 windows k is 1 and each has a line of its own.
    const int k = static_cast<int>(std::sqrt(static_cast<double>(n)));
    // Along the filling direction: k cells a line (rows for horizontal
    // tiling, columns for vertical); m lines, the last one taking the rest.
    int nLines = n, nPerLine = 1, nRest = 0;
    if (k > 1)
    {
        nPerLine = k;
        nLines = n / k;
        nRest = n - k * nLines;
    }
    // A line is a row (horizontal) or a column (vertical).
    const int nLineExtent = (bHorz ? rc.Height() : rc.Width()) / nLines;
    // The extent across the lines is divided anew for each line, as the last one can hold more
    // cells. At 900 pixels the lines of 7 windows have cells of 450, 450 and 300.
    const int nAcross = bHorz ? rc.Width() : rc.Height();
    HDWP hDWP = ::BeginDeferWindowPos(n);
    int nIndex = 0;
    for (int nLine = 0; nLine < nLines; ++nLine)
    {
        const bool bLast = nLine == nLines - 1;
        const int nInLine = bLast ? nPerLine + nRest : nPerLine;
        const int nCell = nAcross / nInLine;
        for (int j = 0; j < nInLine && nIndex < n; ++j, ++nIndex)
        {
            CRect rcCell;
            if (bHorz)
                rcCell.SetRect(rc.left + j * nCell, rc.top + nLine * nLineExtent, rc.left + (j + 1) * nCell,
                               rc.top + (nLine + 1) * nLineExtent);
            else
                rcCell.SetRect(rc.left + nLine * nLineExtent, rc.top + j * nCell, rc.left + (nLine + 1) * nLineExtent,
                               rc.top + (j + 1) * nCell);
            // Tiled windows do not overlap, so unlike in the cascade their Z order is kept.
            const UINT nSwp = SWP_NOZORDER | SWP_NOACTIVATE;
            if (hDWP != nullptr)
                hDWP = ::DeferWindowPos(hDWP, arr[nIndex], nullptr, rcCell.left, rcCell.top, rcCell.Width(),
                                        rcCell.Height(), nSwp);
            else
                ::SetWindowPos(arr[nIndex], nullptr, rcCell.left, rcCell.top, rcCell.Width(), rcCell.Height(), nSwp);
        }
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
}

// ---------------------------------------------------------------------------
// The watcher

CExtNcFrameWatchMDIMF::CExtNcFrameWatchMDIMF() : CExtHookSink(true)
{
    JoinPaintManagerList();
}

CExtNcFrameWatchMDIMF::~CExtNcFrameWatchMDIMF()
{
    // Undoes the constructor's JoinPaintManagerList, so the list keeps no pointer to a destroyed
    // watcher.
    LeavePaintManagerList();
    // The cover is a child of the MDI client and may already be gone with it, hence the IsWindow
    // test.
    if (m_hWndCover != nullptr && ::IsWindow(m_hWndCover))
        ::DestroyWindow(m_hWndCover);
    m_hWndCover = nullptr;
}

// Stores both without taking ownership. A null pFrame turns the watcher off; hWndFrame is where
// the search for the MDI client starts when the cover is raised.
void CExtNcFrameWatchMDIMF::SetFrame(CExtNcFrameImpl* pFrame, HWND hWndFrame)
{
    m_pFrame = pFrame;
    m_hWndFrame = hWndFrame;
}

// Calls do not nest: a second show keeps the existing cover, and the first hide removes it however
// often it was shown.
void CExtNcFrameWatchMDIMF::ShowMdiClientCover(bool bShow)
{
    if (!bShow)
    {
        if (m_hWndCover != nullptr && ::IsWindow(m_hWndCover))
            ::DestroyWindow(m_hWndCover);
        m_hWndCover = nullptr;
        return;
    }
    if (m_hWndCover != nullptr || m_hWndFrame == nullptr || !::IsWindow(m_hWndFrame))
        return;
    const HWND hWndMdiClient = FindMdiClientWindow(m_hWndFrame);
    if (hWndMdiClient == nullptr)
        return;
    CRect rc;
    ::GetClientRect(hWndMdiClient, &rc);
    // Created without WS_VISIBLE, so it can be disabled and put above the children before it
    // shows. Being disabled, it takes no input or focus.
    m_hWndCover = ::CreateWindowExA(0, "Static", "", WS_CHILD, rc.left, rc.top, rc.Width(), rc.Height(), hWndMdiClient,
                                    nullptr, AfxGetInstanceHandle(), nullptr);
    if (m_hWndCover == nullptr)
        return;
    ::EnableWindow(m_hWndCover, FALSE);
    ::SetWindowPos(m_hWndCover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool CExtNcFrameWatchMDIMF::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                         LPARAM& lParam)
{
    if (m_pFrame == nullptr)
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    if (ExtIsRegisteredMessage(nMessage, g_nMsgSurface))
    {
        ShowMdiClientCover(wParam != 0);
        lResult = 1;
        return true;
    }
    if (!IsRearrangingMessage(nMessage))
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    ShowMdiClientCover(true);
    if (nMessage == WM_MDITILE || nMessage == WM_MDICASCADE)
    {
        // A maximized child is restored first, or it would keep its maximized state through the
        // arranging. The cover is already up, so this step is not seen.
        BOOL bMaximized = FALSE;
        const HWND hWndActive = reinterpret_cast<HWND>(
            ::SendMessage(hWndHooked, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
        if (hWndActive != nullptr && (bMaximized || ::IsZoomed(hWndActive)))
            ::SendMessage(hWndHooked, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWndActive), 0);
    }
    // The cover is a child of the same MDI client and must not receive a cell or a cascade step.
    std::vector<HWND> arrSkip;
    if (m_hWndCover != nullptr)
        arrSkip.push_back(m_hWndCover);
    switch (nMessage)
    {
    case WM_MDITILE:
        TileMdiChildren(hWndHooked, arrSkip, static_cast<UINT>(wParam));
        break;
    case WM_MDICASCADE:
        CascadeMdiChildren(hWndHooked, arrSkip, static_cast<UINT>(wParam), 0);
        break;
    case WM_MDIICONARRANGE:
        ArrangeIconicMdiChildren(hWndHooked, arrSkip);
        break;
    // WM_MDIDESTROY, WM_MDIACTIVATE and WM_MDINEXT are not handled here. The cover stays up for
    // them until OnPostHookWndMsg removes it.
    default:
        return CExtHookSink::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    }
    // The messages arranged above end here, and the true result keeps the system from arranging
    // the children a second time.
    ShowMdiClientCover(false);
    lResult = TRUE;
    return true;
}

void CExtNcFrameWatchMDIMF::OnPostHookWndMsg(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam)
{
    CExtHookSink::OnPostHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    // The handled message may have destroyed the window, so it is tested before its size is read.
    if (m_pFrame == nullptr || !IsRearrangingMessage(nMessage) || !::IsWindow(hWndHooked))
        return;
    CRect rc;
    ::GetWindowRect(hWndHooked, &rc);
    ::SendMessage(hWndHooked, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    // The cover goes before the redraw, so that the children below it are included in the
    // invalidated area.
    ShowMdiClientCover(false);
    ::RedrawWindow(hWndHooked, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}
