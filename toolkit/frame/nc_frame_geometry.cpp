// CExtNcFrameImpl: the client area, the window region, the maximized size,
// the composed (DWM) non-client rendering, the skin's own move and size
// loops and the system commands.
#include "toolkit/frame/nc_frame_impl.h"

#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstdlib>
#include <dwmapi.h>
#include <shellapi.h>

namespace {

// Raises the thread's priority for an own loop and puts it back on every
// way out. The process's priority class is never touched.
class ThreadPriorityRaise
{
public:
    explicit ThreadPriorityRaise(int nPriority)
        : m_hThread(::GetCurrentThread()), m_nSaved(::GetThreadPriority(m_hThread))
    {
        // Raises only: a thread already at or above nPriority keeps its level. If the priority
        // could not be read there is nothing to put back, so it is not changed at all.
        if (m_nSaved != THREAD_PRIORITY_ERROR_RETURN && nPriority > m_nSaved)
            ::SetThreadPriority(m_hThread, nPriority);
    }
    ~ThreadPriorityRaise()
    {
        // Writes the saved level back even when the constructor changed nothing, so a priority set
        // by other code during the loop is overwritten here as well.
        if (m_nSaved != THREAD_PRIORITY_ERROR_RETURN)
            ::SetThreadPriority(m_hThread, m_nSaved);
    }
    // A copy would restore the priority a second time, at its own destruction, so copying is ruled
    // out.
    ThreadPriorityRaise(const ThreadPriorityRaise&) = delete;
    ThreadPriorityRaise& operator=(const ThreadPriorityRaise&) = delete;

private:
    // Must stay declared before m_nSaved: members are initialised in declaration order and the
    // initialiser of m_nSaved reads this handle. GetCurrentThread gives a pseudo-handle, which
    // needs no CloseHandle.
    HANDLE m_hThread;
    int m_nSaved;
};

// Looks at the direct children only, in z-order, and gives the first whose class name contains
// "mdiclient" in any letter case, so a class with a prefix or suffix round that name is found too.
// Returns nullptr for a frame without one.
HWND FindMdiClient(HWND hWndFrame)
{
    for (HWND hWnd = ::GetWindow(hWndFrame, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        // Zeroed so that a failed GetClassNameA leaves an empty string, which matches nothing. A
        // longer class name is cut to 63 characters.
        char szClass[64] = {};
        ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
        CString strClass(szClass);
        strClass.MakeLower();
        if (strClass.Find("mdiclient") >= 0)
            return hWnd;
    }
    return nullptr;
}

// EnumDisplayMonitors callback: lParam points to the RECT that grows with each monitor. UnionRect
// ignores an empty rectangle, so the all-zero start in AdjustMinMaxInfo adds no area of its own.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK UniteMonitorRect(HMONITOR, HDC, LPRECT pRect, LPARAM lParam)
{
    RECT* pUnion = reinterpret_cast<RECT*>(lParam);
    ::UnionRect(pUnion, pUnion, pRect);
    return TRUE;
}

} // namespace

// Both task bar queries in AdjustMinMaxInfo go through this pointer, so a replacement function
// stands in for the shell in both of them.
UINT_PTR(WINAPI* CExtNcFrameImpl::g_pfnAppBarMessage)(DWORD, PAPPBARDATA) = ::SHAppBarMessage;

// ---------------------------------------------------------------------------
// Client area

void CExtNcFrameImpl::FixMdiClientStyles()
{
    if (!HostExists())
        return;
    const HWND hWndClient = FindMdiClient(HostHwnd());
    if (hWndClient == nullptr)
        return;
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWndClient, GWL_STYLE);
    // The style is written only when a bit really has to go. OnNcCalcSize calls this method again
    // and again, and each needless write would send the client window further style-change
    // messages.
    if ((nStyle & WS_BORDER) != 0)
        ::SetWindowLongPtr(hWndClient, GWL_STYLE, nStyle & ~LONG_PTR(WS_BORDER));
    const LONG_PTR nExStyle = ::GetWindowLongPtr(hWndClient, GWL_EXSTYLE);
    if ((nExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) != 0)
    {
        // Whichever of the three edges is present is turned into WS_EX_CLIENTEDGE alone. A client
        // window with none of them does not get here and stays without an edge.
        const LONG_PTR nNew = (nExStyle & ~LONG_PTR(WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) | WS_EX_CLIENTEDGE;
        if (nNew != nExStyle)
            ::SetWindowLongPtr(hWndClient, GWL_EXSTYLE, nNew);
    }
}

// Answers true with lResult 0 when the client rectangle has been worked out here, and false, with
// lResult untouched, when it has not. The rectangle comes in as the proposed window rectangle and
// is shrunk in place to the client area.
bool CExtNcFrameImpl::OnNcCalcSize(LRESULT& lResult, WPARAM, LPARAM lParam)
{
    if (!IsSkinActive() || ::IsIconic(HostHwnd()) || lParam == 0)
        return false;
    const HWND hWnd = HostHwnd();
    RECT* pRect = reinterpret_cast<RECT*>(lParam); // the first rectangle either way
    const bool bBridgeDwm = IsDwmCaptionDrawnByBridge();
    const bool bDwm = IsDwmCaptionMode();
    // While a reapply is running the usual distances are not used, unless the bridge draws the
    // composed caption. With REAPPLY_KEEP_SIZES the present distances are repeated; without it,
    // and without composition, the normal calculation below goes on.
    if ((m_nReapplyState & REAPPLY_RUNNING) != 0 && !bBridgeDwm)
    {
        if (bDwm)
            return false;
        if ((m_nReapplyState & REAPPLY_KEEP_SIZES) != 0)
        {
            CRect rcWnd, rcClient;
            ::GetWindowRect(hWnd, &rcWnd);
            ::GetClientRect(hWnd, &rcClient);
            ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            // Both rectangles are in screen coordinates here, so the differences are the present
            // frame widths. With a window from 100 to 500 and a client area from 108 to 492, left
            // grows by 8 and right shrinks by 8.
            pRect->left += rcClient.left - rcWnd.left;
            pRect->top += rcClient.top - rcWnd.top;
            pRect->right -= rcWnd.right - rcClient.right;
            pRect->bottom -= rcWnd.bottom - rcClient.bottom;
            lResult = 0;
            return true;
        }
    }
    FixMdiClientStyles();
    // Only the active maximized MDI child is turned away here. A maximized child that is not the
    // active one still gets the skin's distances.
    if (HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd)) && ::IsZoomed(hWnd))
    {
        const HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(::GetParent(hWnd), WM_MDIGETACTIVE, 0, 0));
        if (hWndActive == hWnd)
            return false;
    }
    const HWND hWndBridge = BridgeHwnd();
    const bool bBridgeCaption = hWndBridge != nullptr && m_pBridge->NcFrameImplBridge_OnQueryCaptionShowsInBridge();
    // A caption shown in the bridge window needs a host that is fully created and a layout that is
    // not locked; until then the rectangle is left alone.
    if (bBridgeCaption && ((m_nLifeState & LIFE_CREATED) == 0 || IsLayoutLocked()))
        return false;
    if (bDwm && !bBridgeCaption)
    {
        // Composed frame whose caption is not in the bridge: the skin takes no part in the layout,
        // so the flag is dropped and margins from an earlier extension are set back to zero.
        m_nLifeState &= static_cast<BYTE>(~LIFE_DWM_EXTENDED);
        const MARGINS margins = {0, 0, 0, 0};
        g_PaintManager.m_DWM.DwmExtendFrameIntoClientArea(hWnd, &margins);
        return false;
    }
    CExtPaintManager* pPM = GetPaintManager();
    // With the layout locked the rectangle stays as proposed, so the client area covers the whole
    // window until a later calculation, yet the message still counts as handled.
    if (!IsLayoutLocked())
    {
        if (bBridgeCaption && bDwm)
        {
            // The top is left alone on purpose: the bridge shows the caption inside the client
            // area, which therefore has to reach the window's upper edge.
            pRect->left += ::GetSystemMetrics(SM_CXFRAME);
            pRect->right -= ::GetSystemMetrics(SM_CXFRAME);
            pRect->bottom -= ::GetSystemMetrics(SM_CYFRAME);
        }
        else if (bDwm)
        {
            MARGINS margins;
            GetDwmMargins(margins);
            pRect->left += margins.cxLeftWidth;
            pRect->right -= margins.cxRightWidth;
            pRect->top += margins.cyTopHeight;
            pRect->bottom -= margins.cyBottomHeight;
        }
        else
        {
            RECT rcBorders = {}, rcDistances = {};
            pPM->NcFrameGetBorders(rcBorders, rcDistances, HostWnd());
            pRect->left += rcDistances.left;
            pRect->right -= rcDistances.right;
            pRect->bottom -= rcDistances.bottom;
            // The top distance includes the caption. When the bridge shows the caption, its height
            // is given back to the client area: a distance of 30 with a caption of 26 moves the
            // top down by 4 only.
            if (!bBridgeCaption)
                pRect->top += rcDistances.top;
            else
                pRect->top += rcDistances.top - pPM->NcFrameGetCaptionHeight(true, HostWnd());
        }
        // A window smaller than its own frame would give a negative size. The client area then
        // collapses to zero width or height at its left or top edge.
        if (pRect->right < pRect->left)
            pRect->right = pRect->left;
        if (pRect->bottom < pRect->top)
            pRect->bottom = pRect->top;
    }
    // Set on every path that gets this far, with or without composition, so the flag alone does
    // not prove that the frame has been extended.
    m_nLifeState |= LIFE_DWM_EXTENDED;
    if (bDwm)
    {
        MARGINS margins = {0, 0, 0, 0};
        if (m_pBridge != nullptr)
        {
            // The order matters to the bridge: it is told the finished rectangle, then fills in
            // the margins (zero if it leaves them alone), and hears of the end once the frame has
            // been extended by them.
            m_pBridge->NcFrameImplBridge_OnDwmPlacementStart(*pRect);
            m_pBridge->NcFrameImplBridge_OnDwmPlacementMargins(margins);
        }
        g_PaintManager.m_DWM.DwmExtendFrameIntoClientArea(hWnd, &margins);
        if (m_pBridge != nullptr)
            m_pBridge->NcFrameImplBridge_OnDwmPlacementEnd(*pRect);
    }
    lResult = 0;
    return true;
}

// The reverse of OnNcCalcSize: grows a client rectangle in place to the window rectangle round it.
// With the skin painting the frame, the paint manager's distances are added and nAdjustType plays
// no part; otherwise the system does the sum from the window's styles, counting no menu bar.
void CExtNcFrameImpl::AdjustFrameRect(RECT* pRect, UINT nAdjustType)
{
    if (pRect == nullptr || !HostExists())
        return;
    const HWND hWnd = HostHwnd();
    if (IsSkinActive() && !IsDwmCaptionMode())
    {
        RECT rcBorders = {}, rcDistances = {};
        GetPaintManager()->NcFrameGetBorders(rcBorders, rcDistances, HostWnd());
        pRect->left -= rcDistances.left;
        pRect->top -= rcDistances.top;
        pRect->right += rcDistances.right;
        pRect->bottom += rcDistances.bottom;
        return;
    }
    DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_EXSTYLE));
    // Type 0 asks for the window rectangle without the sunken client edge, even if the window has
    // that style.
    if (nAdjustType == 0)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(pRect, static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE)), FALSE, dwExStyle);
}

// ---------------------------------------------------------------------------
// Window region, maximized size, composition

void CExtNcFrameImpl::ApplyWindowRegion(const WINDOWPOS* pWindowPos)
{
    if (!IsSkinActive())
        return;
    const HWND hWnd = HostHwnd();
    if (IsDwmCaptionMode())
    {
        // SetWindowRgn sends window position messages before it returns. The bit is up for just
        // that time, so handlers can tell these messages from a real move or size.
        m_nReapplyState |= REAPPLY_SETTING_REGION;
        ::SetWindowRgn(hWnd, nullptr, TRUE);
        m_nReapplyState &= static_cast<BYTE>(~REAPPLY_SETTING_REGION);
        return;
    }
    // The region depends on the final size, so nothing is built while sizes are being kept or the
    // layout is locked. OnSysCommandPost asks for it again after releasing its lock.
    if ((m_nReapplyState & REAPPLY_KEEP_SIZES) != 0 || IsLayoutLocked())
        return;
    m_nState |= STATE_REGION_APPLIED;
    m_nLastCursorHitTest = 0;
    // Forgets the last cursor place along with its hit test. The point lies far outside any usual
    // desktop, so the next real cursor position differs from it.
    m_ptLastCursor = CPoint(-32767, -32767);
    if ((m_dwSavedStyle & WS_BORDER) == 0)
        return;
    CRect rc;
    if (pWindowPos != nullptr)
    {
        // The size is not changing, so the present region still fits and is kept.
        if ((pWindowPos->flags & SWP_NOSIZE) != 0)
            return;
        // Uses the size the window is about to have. The rectangle starts at (0, 0) because a
        // window region is measured from the window's own upper left corner, which is also why the
        // other branch shifts the screen rectangle.
        rc.SetRect(0, 0, pWindowPos->cx, pWindowPos->cy);
    }
    else
    {
        ::GetWindowRect(hWnd, &rc);
        rc.OffsetRect(-rc.TopLeft());
    }
    EmptyCaptionLayout();
    HRGN hRegion = GetPaintManager()->NcFrameGetRegion(rc, HostWnd());
    if (m_pBridge != nullptr)
    {
        HRGN hBridge = m_pBridge->NcFrameImplBridge_GetNcExcludeHRGN();
        if (hBridge != nullptr)
        {
            // No region means the full rectangle, but CombineRgn needs a real region to write
            // into, so one of the window's size is made.
            if (hRegion == nullptr)
                hRegion = ::CreateRectRgnIndirect(&rc);
            RECT rcBox;
            ::GetRgnBox(hBridge, &rcBox);
            // Cuts the bridge's shape out of the region. XOR removes only what lies inside both,
            // and would add any part of the shape lying outside; the bounding box is therefore
            // united in first, so that the whole shape is inside. Both helper regions are deleted
            // here, so the bridge hands over ownership of the one it returns.
            HRGN hBox = ::CreateRectRgnIndirect(&rcBox);
            ::CombineRgn(hRegion, hRegion, hBox, RGN_OR);
            ::CombineRgn(hRegion, hRegion, hBridge, RGN_XOR);
            ::DeleteObject(hBox);
            ::DeleteObject(hBridge);
        }
    }
    m_nReapplyState |= REAPPLY_SETTING_REGION;
    // On success the system owns the region and it must not be touched again; only after a failure
    // is it still ours to delete. A null region gives the window back its full rectangle.
    if (::SetWindowRgn(hWnd, hRegion, TRUE) == 0 && hRegion != nullptr)
        ::DeleteObject(hRegion);
    m_nReapplyState &= static_cast<BYTE>(~REAPPLY_SETTING_REGION);
}

// Changes the structure in place. False means nothing was touched: no structure, no active skin or
// no placement. RunOwnLoop also calls it, to get the limits for its own sizing.
bool CExtNcFrameImpl::AdjustMinMaxInfo(MINMAXINFO* pMinMaxInfo)
{
    if (pMinMaxInfo == nullptr || !IsSkinActive())
        return false;
    const HWND hWnd = HostHwnd();
    WINDOWPLACEMENT wp;
    if (!GetHostPlacement(&wp))
        return false;
    MonitorAreas areas;
    // The monitor is chosen by the restored rectangle, not by where the window is now, so a
    // minimized window is measured against the monitor it will return to.
    GetMonitorAreasFromRect(areas, wp.rcNormalPosition);

    // The task bar's state and edge are the shell's answers from another
    // process: asked once (the edge only when an auto-hide task bar makes it
    // matter), again after a settings or display change (the shell announces
    // its task bar's settings and place with WM_SETTINGCHANGE).
    if ((m_nAppBarKnown & APPBAR_STATE_KNOWN) == 0)
    {
        APPBARDATA abd = {};
        abd.cbSize = sizeof(abd);
        m_nAppBarState = static_cast<UINT>(g_pfnAppBarMessage(ABM_GETSTATE, &abd));
        // Assigned, not or-ed: a fresh state also clears APPBAR_EDGE_ASKED, so an edge remembered
        // with the old state is asked for again.
        m_nAppBarKnown = APPBAR_STATE_KNOWN;
    }
    const UINT nAppBarState = m_nAppBarState;
    const auto taskBarKnown = [&]() {
        if ((m_nAppBarKnown & APPBAR_EDGE_ASKED) == 0)
        {
            APPBARDATA abdPos = {};
            abdPos.cbSize = sizeof(abdPos);
            // A failed answer is remembered as kAppBarEdgeUnknown and still counts as asked, so
            // the shell is not called again each time; callers then skip adjustEdge.
            m_nAppBarEdge = g_pfnAppBarMessage(ABM_GETTASKBARPOS, &abdPos) != 0 ? abdPos.uEdge : kAppBarEdgeUnknown;
            m_nAppBarKnown |= APPBAR_EDGE_ASKED;
        }
        return m_nAppBarEdge != kAppBarEdgeUnknown;
    };
    // Keeps one pixel free at the task bar's edge, so that the mouse can still reach a hidden bar
    // there. At the left or top the position moves as well, so the far edge stays put: x 0 and
    // width 1920 become 1 and 1919, still ending at 1920.
    const auto adjustEdge = [&]() {
        switch (m_nAppBarEdge)
        {
        case ABE_LEFT:
            pMinMaxInfo->ptMaxPosition.x += 1;
            pMinMaxInfo->ptMaxSize.x -= 1;
            break;
        case ABE_TOP:
            pMinMaxInfo->ptMaxPosition.y += 1;
            pMinMaxInfo->ptMaxSize.y -= 1;
            break;
        case ABE_RIGHT:
            pMinMaxInfo->ptMaxSize.x -= 1;
            break;
        case ABE_BOTTOM:
            pMinMaxInfo->ptMaxSize.y -= 1;
            break;
        default:
            break;
        }
    };

    if (IsDwmCaptionMode())
    {
        const POINT ptOrigin = {0, 0};
        // The origin of the screen coordinates is the upper left corner of the primary monitor, so
        // this holds when the window belongs to that monitor. On other monitors the system's
        // values are kept.
        if ((nAppBarState & ABS_AUTOHIDE) != 0 && ::PtInRect(&areas.m_rcWorkArea, ptOrigin) && taskBarKnown())
        {
            // Cut down to the work area first, never enlarged, so that the free pixel is taken
            // from the visible size and not from a size with the frame hanging over the edges.
            pMinMaxInfo->ptMaxSize.x = std::min<LONG>(pMinMaxInfo->ptMaxSize.x, areas.m_rcWorkArea.Width());
            pMinMaxInfo->ptMaxSize.y = std::min<LONG>(pMinMaxInfo->ptMaxSize.y, areas.m_rcWorkArea.Height());
            adjustEdge();
        }
        return true;
    }
    // A child window, such as an MDI child, is maximized inside its parent, so monitor sizes mean
    // nothing to it.
    if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        return true;
    if (wp.showCmd == SW_SHOWMINIMIZED)
        pMinMaxInfo->ptMaxPosition = areas.m_rcWorkArea.TopLeft();
    else
        pMinMaxInfo->ptMaxPosition = {0, 0};
    if (g_PaintManager.m_bOsWin98Plus || g_PaintManager.m_bOsWin2000Plus)
    {
        RECT rcAll = {0, 0, 0, 0};
        const RECT rcSearch = {-32767, -32767, 32767, 32767};
        ::EnumDisplayMonitors(nullptr, &rcSearch, UniteMonitorRect, reinterpret_cast<LPARAM>(&rcAll));
        // Only the track size keeps this value, since ptMaxSize is set again below. Two monitors
        // of 1920 x 1080 side by side give 3840 x 1080, so the window can be dragged out across
        // both.
        pMinMaxInfo->ptMaxSize = {rcAll.right - rcAll.left, rcAll.bottom - rcAll.top};
        pMinMaxInfo->ptMaxTrackSize = pMinMaxInfo->ptMaxSize;
    }
    pMinMaxInfo->ptMaxSize.x = areas.m_rcWorkArea.Width();
    // The height is always one pixel short of the work area: 1040 gives 1039. A hidden task bar at
    // the bottom then takes one more, giving 1038.
    pMinMaxInfo->ptMaxSize.y = areas.m_rcWorkArea.Height() - 1;
    if (nAppBarState == (ABS_AUTOHIDE | ABS_ALWAYSONTOP) && taskBarKnown())
        adjustEdge();
    return true;
}

void CExtNcFrameImpl::EnableDwmNcRendering()
{
    if (!IsSkinActive() || !g_PaintManager.m_DWM.IsCompositionEnabled() || !IsDwmCaptionDrawnByBridge())
        return;
    const DWORD dwPolicy = DWMNCRP_ENABLED;
    // The policy turns on the system's non-client rendering whatever the window style says; the
    // second attribute lets what the window paints in its non-client area show on the composed
    // frame.
    g_PaintManager.m_DWM.DwmSetWindowAttribute(HostHwnd(), DWMWA_NCRENDERING_POLICY, &dwPolicy, sizeof(dwPolicy));
    const BOOL bAllow = TRUE;
    g_PaintManager.m_DWM.DwmSetWindowAttribute(HostHwnd(), DWMWA_ALLOW_NCPAINT, &bAllow, sizeof(bAllow));
}

// ---------------------------------------------------------------------------
// Own move and size loops

namespace {

// Before a frame host takes a new size in the own sizing loop, its bars are
// laid out for the client area that size gives (the distances between the
// window and its client area kept), and its first pane takes what they leave;
// the frame then shows its new size with its bars already in place.
void LayOutFrameBarsFor(HWND hWnd, const CRect& rcWindowNew)
{
    // Only a window with a permanent CFrameWnd object has bars to lay out this way; for other
    // hosts, such as dialogs, the call does nothing.
    if (DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd)) == nullptr)
        return;
    CRect rcWindow, rcClient;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    // The new client size is the present one plus the change in window size: a client width of 784
    // in a window of 800 becomes 884 when the window goes to 900.
    AFX_SIZEPARENTPARAMS layout = {};
    ::SetRect(&layout.rect, 0, 0, rcClient.Width() + rcWindowNew.Width() - rcWindow.Width(),
              rcClient.Height() + rcWindowNew.Height() - rcWindow.Height());
    layout.bStretch = TRUE;
    // Moves are collected and carried out together at the end. The 8 is only a first guess at the
    // number of windows; the list grows as needed.
    layout.hDWP = ::BeginDeferWindowPos(8);
    HWND hWndPane = nullptr;
    // Each bar answering WM_SIZEPARENT takes its strip off layout.rect, so the z-order decides
    // which bar gets the outer place. The first pane is only noted here, since it must take the
    // rest after all bars have had their turn.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        if (nID == AFX_IDW_PANE_FIRST)
            hWndPane = hWndChild;
        else if (nID <= 0xFFFF)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // The message handlers above may have destroyed the pane, so the handle is tested again before
    // use.
    if (hWndPane != nullptr && ::IsWindow(hWndPane))
        AfxRepositionWindow(&layout, hWndPane, &layout.rect);
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

} // namespace

bool CExtNcFrameImpl::RunOwnMoveLoop(CPoint ptStart)
{
    return RunOwnLoop(false, HTCAPTION, ptStart);
}

bool CExtNcFrameImpl::RunOwnSizeLoop(UINT nHitTest, CPoint ptStart)
{
    return RunOwnLoop(true, nHitTest, ptStart);
}

// Answers false, with nothing sent or changed, when the window is hidden, disabled, maximized, or
// minimized while sizing. Once the loop has begun the answer is true, even if the window is
// destroyed on the way. The window follows the cursor live and stays where it is when the loop
// ends; no earlier place is restored.
bool CExtNcFrameImpl::RunOwnLoop(bool bSizing, UINT nHitTest, CPoint ptStart)
{
    const HWND hWnd = HostHwnd();
    if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd) || ::IsZoomed(hWnd) || (bSizing && ::IsIconic(hWnd)))
        return false;
    const BYTE nLoopBit = bSizing ? SKIN_IN_SIZING : SKIN_IN_MOVING;
    const bool bChild = (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0;
    const HWND hWndParent = bChild ? ::GetParent(hWnd) : nullptr;
    // The two sets of codes run in the same order, so one subtraction serves all eight edges and
    // corners: HTBOTTOMRIGHT (17) gives WMSZ_BOTTOMRIGHT (8).
    const UINT nEdge = bSizing ? nHitTest - 9 : 0; // HTLEFT (10) -> WMSZ_LEFT (1) ...

    MINMAXINFO mmi = m_mmiStored;
    if (bSizing)
    {
        // Without stored limits the window is asked, starting from the system's track sizes.
        // AdjustMinMaxInfo then runs on either set, working on a copy, so m_mmiStored stays as it
        // was.
        if (!m_bMinMaxStored)
        {
            mmi = MINMAXINFO();
            mmi.ptMinTrackSize = {::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
            mmi.ptMaxTrackSize = {::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
            ::SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        }
        AdjustMinMaxInfo(&mmi);
    }

    // Lives until the method returns, so the handlers of WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE also
    // run at the raised priority.
    ThreadPriorityRaise priority(g_nOwnLoopThreadPriority);
    m_nSkinFlags |= nLoopBit;
    ++g_nOwnLoopsRunning;
    ::SendMessage(hWnd, WM_ENTERSIZEMOVE, 0, 0);
    if (::IsWindow(hWnd))
        ::SetCapture(hWnd);
    CRect rcStart;
    ::GetWindowRect(hWnd, &rcStart);
    bool bStarted = false;
    CWinThread* pThread = AfxGetThread();

    for (bool bRun = ::IsWindow(hWnd); bRun;)
    {
        MSG msg;
        // The message is only looked at and stays in the queue. Each case below decides whether to
        // remove it, leave it for later or let the pump take it.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            // Idle work ends when OnIdle has no more to do, or after 17 calls, so a handler that
            // always wants more cannot hold up the dragging.
            if (pThread != nullptr)
                for (LONG nIdle = 0; pThread->OnIdle(nIdle) && nIdle < 16; ++nIdle)
                {}
            // Tested before the wait: idle work may have destroyed the window or taken the capture
            // away, and the loop could then sleep with no mouse input left to wake it.
            if (!::IsWindow(hWnd) || ::GetCapture() != hWnd)
                break;
            // The idle work above may have peeked at input that came meanwhile:
            // wake for any message in the queue, seen or not.
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        switch (msg.message)
        {
        // Taken off the queue and dropped without being delivered. Inside this switch, continue
        // goes on to the next round of the outer loop and so skips the pump below.
        case WM_SIZE:
        case WM_ERASEBKGND:
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
        case WM_NCHITTEST:
        case WM_NCMOUSEMOVE:
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_KEYDOWN:
            // The release or the key that ends the loop is the loop's, as in
            // the system's own loop: it never reaches the window afterwards.
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            bRun = false;
            continue;
        // These end the loop too but stay in the queue, so the click or message that broke it off
        // still reaches its window afterwards.
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_CONTEXTMENU:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            bRun = false;
            continue;
        case WM_MOUSEMOVE:
            if (msg.hwnd != hWnd)
                break;
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            {
                // The message holds client coordinates, which are negative while the captured
                // cursor is left of or above the client area; they are turned into screen
                // coordinates to match ptStart and rcStart.
                CPoint ptCursor(msg.lParam);
                ::ClientToScreen(hWnd, &ptCursor);
                if (hWndParent != nullptr)
                {
                    CRect rcParent;
                    ::GetWindowRect(hWndParent, &rcParent);
                    // Keeps the cursor that counts within the parent's window, so a child cannot
                    // be dragged away from it altogether. Right and bottom lie just outside the
                    // rectangle, hence the 1.
                    ptCursor.x = std::max(rcParent.left, std::min(ptCursor.x, rcParent.right - 1));
                    ptCursor.y = std::max(rcParent.top, std::min(ptCursor.y, rcParent.bottom - 1));
                }
                const CSize offset = ptCursor - ptStart;
                // Small jitter does not start a drag: an offset of (4, 4) is ignored, (5, 0)
                // starts it. After that every offset counts, so the window can be brought back
                // exactly to its start.
                if (!bStarted && std::abs(offset.cx) < 5 && std::abs(offset.cy) < 5)
                    continue;
                bStarted = true;
                // Each step is worked out from the start rectangle and the whole offset, not from
                // the last step. Movement lost to a limit therefore does not add up, and the edge
                // meets the cursor again when it comes back.
                CRect rcNew(rcStart);
                if (!bSizing)
                {
                    rcNew.OffsetRect(offset);
                    ::SendMessage(hWnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rcNew));
                }
                else
                {
                    const bool bLeft = nHitTest == HTLEFT || nHitTest == HTTOPLEFT || nHitTest == HTBOTTOMLEFT;
                    const bool bRight = nHitTest == HTRIGHT || nHitTest == HTTOPRIGHT || nHitTest == HTBOTTOMRIGHT;
                    const bool bTop = nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT;
                    const bool bBottom = nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT || nHitTest == HTBOTTOMRIGHT;
                    const auto clampSize = [](LONG n, LONG nMin, LONG nMax) {
                        // The upper limit comes first and the lower one last, so the minimum wins
                        // if the two contradict each other. An upper limit of zero or less means
                        // none.
                        if (nMax > 0 && n > nMax)
                            n = nMax;
                        return n < nMin ? nMin : n;
                    };
                    // The edge opposite the dragged one stays fixed and the size is limited, not
                    // the edge. From 100 to 400, a cursor 50 to the right gives width 250 and left
                    // 150; with a minimum of 280, left stops at 120.
                    if (bLeft)
                        rcNew.left = rcNew.right -
                                     clampSize(rcStart.Width() - offset.cx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
                    if (bRight)
                        rcNew.right = rcNew.left + clampSize(rcStart.Width() + offset.cx, mmi.ptMinTrackSize.x,
                                                             mmi.ptMaxTrackSize.x);
                    if (bTop)
                        rcNew.top = rcNew.bottom -
                                    clampSize(rcStart.Height() - offset.cy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
                    if (bBottom)
                        rcNew.bottom = rcNew.top + clampSize(rcStart.Height() + offset.cy, mmi.ptMinTrackSize.y,
                                                             mmi.ptMaxTrackSize.y);
                    LayOutFrameBarsFor(hWnd, rcNew);
                    // Laying out the bars sends messages to the children, and any handler may
                    // destroy the frame. The same test follows each later call that can do so.
                    if (!::IsWindow(hWnd))
                    {
                        bRun = false;
                        continue;
                    }
                    ::SendMessage(hWnd, WM_SIZING, nEdge, reinterpret_cast<LPARAM>(&rcNew));
                }
                if (!::IsWindow(hWnd))
                {
                    bRun = false;
                    continue;
                }
                // WM_MOVING and WM_SIZING work with screen coordinates, but MoveWindow wants a
                // child's place in its parent's client coordinates.
                if (hWndParent != nullptr)
                    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rcNew), 2);
                ::MoveWindow(hWnd, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(), TRUE);
                if (!::IsWindow(hWnd))
                {
                    bRun = false;
                    continue;
                }
                // Brings the frame and the waiting paint messages up to date at each step, as a
                // steady flow of mouse moves would otherwise keep painting waiting. The short
                // sleep gives other threads a turn.
                SendNcPaint();
                PumpPaintMessages();
                ::Sleep(1);
            }
            continue;
        default:
            // Other keyboard messages, such as WM_SYSKEYDOWN or WM_KEYUP, end the loop but stay in
            // the queue, unlike WM_KEYDOWN above.
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            {
                bRun = false;
                continue;
            }
            break;
        }
        // Anything else goes through the thread's pump.
        if (pThread != nullptr)
        {
            // False means that the pump has taken WM_QUIT off the queue. It is posted again so
            // that the loops outside this one end as well.
            if (!pThread->PumpMessage())
            {
                ::PostQuitMessage(0);
                bRun = false;
            }
        }
        else if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                bRun = false;
            }
            else
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        // Whatever was just dispatched may have destroyed the window or moved the capture
        // elsewhere; either one ends the drag.
        if (!::IsWindow(hWnd) || ::GetCapture() != hWnd)
            bRun = false;
    }

    // The loop has no return inside it, so every way out passes here and the flag and counter are
    // always put back, even for a destroyed window.
    m_nSkinFlags &= static_cast<BYTE>(~nLoopBit);
    // The loop counts as over for whatever WM_EXITSIZEMOVE does.
    --g_nOwnLoopsRunning;
    if (::IsWindow(hWnd))
    {
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        ::SendMessage(hWnd, WM_EXITSIZEMOVE, 0, 0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// System commands

bool CExtNcFrameImpl::OnSysCommandPre(LRESULT& lResult, WPARAM wParam, LPARAM)
{
    if (!IsSkinActive() || IsDwmCaptionMode())
    {
        // (under composition only the MDI-child minimize rule below applies)
        if (!IsSkinActive())
            return false;
    }
    const HWND hWnd = HostHwnd();
    // The system uses the low four bits of wParam for itself, so they are masked off before
    // comparing with the SC_ values.
    const UINT nSC = static_cast<UINT>(wParam & 0xFFF0);
    if (!IsDwmCaptionMode())
    {
        CExtServices::Get<CExtNcFramePopupServices>().CancelMenuTracking();
        CExtServices::Get<CExtNcFramePopupServices>().HideMenuSiteTip();
        CWnd::CancelToolTips(FALSE);
        HideCaptionTip(true);
        // Closing menus and tips can run other code, which may have destroyed the host.
        if (!::IsWindow(hWnd))
            return false;
    }
    if (nSC == SC_SIZE || nSC == SC_NEXTWINDOW || nSC == SC_PREVWINDOW)
        return false;
    if (IsCaptionButtonAvailable(nSC))
    {
        const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
        const LONG_PTR nCaption = LONG_PTR(m_dwSavedStyle & WS_CAPTION);
        // WS_CAPTION is made of two bits, hence the comparison with the whole mask. Saved caption
        // bits missing from the live style are put back before the command is carried out.
        if ((nStyle & nCaption) != nCaption)
            ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle | nCaption);
    }
    const bool bMdiChild = HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd));
    if (NeedsCustomNcPaint() && (nSC == SC_MINIMIZE || nSC == SC_MAXIMIZE || nSC == SC_RESTORE))
    {
        WINDOWPLACEMENT wp;
        if (GetHostPlacement(&wp))
        {
            if (nSC == SC_MINIMIZE)
            {
                // Remembered so that a later SC_RESTORE can bring a window that was maximized
                // before back to maximized, not to its normal size.
                m_nShowCmdBeforeMinimize = wp.showCmd;
                wp.showCmd = SW_SHOWMINIMIZED;
            }
            else if (nSC == SC_MAXIMIZE)
                wp.showCmd = SW_SHOWMAXIMIZED;
            else
            {
                UINT nShow = m_nShowCmdBeforeMinimize != 0 ? m_nShowCmdBeforeMinimize : SW_RESTORE;
                // The window is maximized already, so asking for that again would change nothing;
                // restore then means the normal size.
                if (nShow == SW_SHOWMAXIMIZED && ::IsZoomed(hWnd))
                    nShow = SW_RESTORE;
                wp.showCmd = nShow;
                m_nShowCmdBeforeMinimize = 0;
            }
            if (bMdiChild && wp.showCmd == SW_SHOWMAXIMIZED)
            {
                // A cover hides the intermediate states of the child.
                CRect rcCover;
                ::GetWindowRect(hWnd, &rcCover);
                HWND hWndCover = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_DISABLED | WS_VISIBLE, rcCover.left,
                                                   rcCover.top, rcCover.Width(), rcCover.Height(), hWnd, nullptr,
                                                   ::GetModuleHandleA(nullptr), nullptr);
                SetHostPlacement(&wp);
                if (hWndCover != nullptr)
                    ::DestroyWindow(hWndCover);
                lResult = 0;
                // The placement has done the whole job, so the command counts as handled. In the
                // other cases the placement is set too, but false is returned.
                return true;
            }
            SetHostPlacement(&wp);
            return false;
        }
    }
    if (nSC == SC_MINIMIZE && bMdiChild && ::IsZoomed(hWnd))
    {
        const HWND hWndClient = ::GetParent(hWnd);
        HWND hWndNext = nullptr;
        // Picks the sibling to take over: the first visible one that is not minimized, searching
        // below this child in z-order, then above it. If there is none, the command goes on as for
        // any other window.
        for (HWND h = ::GetWindow(hWnd, GW_HWNDNEXT); h != nullptr && hWndNext == nullptr;
             h = ::GetWindow(h, GW_HWNDNEXT))
            if (::IsWindowVisible(h) && !::IsIconic(h))
                hWndNext = h;
        for (HWND h = ::GetWindow(hWnd, GW_HWNDPREV); h != nullptr && hWndNext == nullptr;
             h = ::GetWindow(h, GW_HWNDPREV))
            if (::IsWindowVisible(h) && !::IsIconic(h))
                hWndNext = h;
        if (hWndNext != nullptr)
        {
            CRect rcCover;
            ::GetClientRect(hWndClient, &rcCover);
            HWND hWndCover =
                ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_DISABLED | WS_VISIBLE, 0, 0, rcCover.Width(),
                                  rcCover.Height(), hWndClient, nullptr, ::GetModuleHandleA(nullptr), nullptr);
            if (hWndCover != nullptr)
                ::SetWindowPos(hWndCover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::SendMessage(hWndClient, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 0);
            // The order keeps the maximized look: another child is activated first, this one is
            // minimized, then the chosen sibling is maximized and activated. Each step may destroy
            // windows, hence the repeated tests. The cover hides the states in between.
            if (::IsWindow(hWnd))
                lResult = HostDefWindowProc(WM_SYSCOMMAND, wParam, 0);
            if (::IsWindow(hWndNext))
            {
                ::SendMessage(hWndClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWndNext), 0);
                ::SendMessage(hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWndNext), 0);
            }
            if (hWndCover != nullptr)
                ::DestroyWindow(hWndCover);
            return true;
        }
    }
    if (IsDwmCaptionMode())
        return false;
    // Tells OnSysCommandPost to raise SKIN_ENABLED again, in case it is cleared while the command
    // is carried out.
    if ((m_nSkinFlags & SKIN_ENABLED) != 0 && nSC != SC_MOVE && bMdiChild)
        m_nLifeState |= LIFE_MDI_SYSCMD_PENDING;
    // While locked, OnNcCalcSize takes no distances off and ApplyWindowRegion builds no region, so
    // states in between are not laid out. OnSysCommandPost releases the lock; SC_CLOSE is left out
    // in both places.
    if (nSC != SC_CLOSE)
        LockLayout(true);
    return false;
}

void CExtNcFrameImpl::OnSysCommandPost(WPARAM wParam)
{
    const UINT nSC = static_cast<UINT>(wParam & 0xFFF0);
    if (nSC == SC_SIZE || nSC == SC_NEXTWINDOW || nSC == SC_PREVWINDOW)
        return;
    if (!IsSkinActive() || IsDwmCaptionMode())
        return;
    const HWND hWnd = HostHwnd();
    if ((m_nLifeState & LIFE_MDI_SYSCMD_PENDING) != 0)
    {
        m_nSkinFlags |= SKIN_ENABLED;
        m_nLifeState &= static_cast<BYTE>(~LIFE_MDI_SYSCMD_PENDING);
    }
    // Some paths through OnSysCommandPre return without locking, so the count is tested first. The
    // release comes before the window test below, so it happens even when the window is gone.
    if (nSC != SC_CLOSE && m_nLockLayout > 0)
        LockLayout(false);
    if (!::IsWindow(hWnd))
        return;
    const bool bMdiChild = HostIsKindOf(RUNTIME_CLASS(CMDIChildWnd));
    if (bMdiChild && ::IsZoomed(hWnd))
    {
        // A maximized MDI child fills the client window and gets no shaped region; any old one is
        // removed.
        m_nReapplyState |= REAPPLY_SETTING_REGION;
        ::SetWindowRgn(hWnd, nullptr, TRUE);
        m_nReapplyState &= static_cast<BYTE>(~REAPPLY_SETTING_REGION);
        RecalcFrame();
        ::PostMessage(::GetParent(hWnd), WM_MDIREFRESHMENU, 0, 0);
    }
    else
        ApplyWindowRegion(nullptr);
    if (::IsWindowVisible(hWnd))
    {
        if (bMdiChild && (nSC == SC_MAXIMIZE || nSC == SC_RESTORE))
        {
            const HWND hWndClient = ::GetParent(hWnd);
            CRect rcClient;
            ::GetClientRect(hWndClient, &rcClient);
            ::SendMessage(hWndClient, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
            if (nSC == SC_MAXIMIZE)
                ::SendMessage(hWndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
            ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
        else
            SendNcPaint();
    }
    // The message carries zeros, not the bridge's real size; it serves only to set off the
    // bridge's own layout after a restore.
    if (nSC == SC_RESTORE && BridgeHwnd() != nullptr)
        ::SendMessage(BridgeHwnd(), WM_SIZE, 0, 0);
}
