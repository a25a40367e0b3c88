/*
 * Implements a window that scrolls content larger than its client area, through its own scroll
 * bars, attached scroll bar controls, or overlay bars painted over the content. The current
 * position lives in the bars, not in a member, so scrolling code reads it from them and writes it
 * back. UpdateScrollBars turns the content and client sizes into bar states, ranges and pages.
 * Wheel input and scroll messages go through ScrollByOffset, which limits the move before shifting
 * the content. Overlay bars derive their rectangles from the same bar data, and a press on one
 * runs its own message loop that ends with ordinary scroll messages.
 */
#include "toolkit/controls/scroll_wnd.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CExtScrollWnd, CWnd)

BEGIN_MESSAGE_MAP(CExtScrollWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_SETFONT, &CExtScrollWnd::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CExtScrollWnd::OnGetFont)
    ON_WM_NCCALCSIZE()
    ON_WM_TIMER()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_THEMECHANGED, &CExtScrollWnd::OnThemeChanged)
END_MESSAGE_MAP()

namespace {

// Colour index asked of the paint manager when no inherited docker background covers the corner
// between the bars.
constexpr int kScrollWndCornerColor = 1000;

// Brings a wanted position into 0 to nLimit. The wide parameter lets callers add two ints without
// overflow first. With a limit of 100, 130 becomes 100 and -7 becomes 0; a negative limit gives 0.
int ClampScrollPos(long long nPos, int nLimit)
{
    if (nPos < 0)
        return 0;
    if (nPos > nLimit)
        return std::max(nLimit, 0);
    return static_cast<int>(nPos);
}

} // namespace

CExtScrollWnd::CExtScrollWnd()
{
    JoinPaintManagerList(true);
}

CExtScrollWnd::~CExtScrollWnd()
{
    LeavePaintManagerList();
}

// Drops the cached metrics before any early return, so even an object without a window measures
// afresh later. For a live window, the frame change makes the system recompute the non-client
// area, which runs OnNcCalcSize, and the bars are then laid out again.
void CExtScrollWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // The overlay metrics are scaled by the new paint manager.
    m_bOverlayMetricsValid = false;
    // A notice about a manager other than the one this window uses needs no repaint.
    if (pPM != GetPaintManager() || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    CRect rc;
    CalcClientRectNoBars(rc, true);
}

// ---- sizes -------------------------------------------------------------------

CSize CExtScrollWnd::GetTotalSize()
{
    // A zero extent makes GetScrollBarState report that neither bar is needed, so scrolling starts
    // only once a derived class returns its real content size.
    return CSize(0, 0);
}

// Callers pass -1 for moves up or left and 1 for moves down or right, and apply the sign
// themselves, so the size is meant to be positive. A zero page also limits wheel steps to zero.
CSize CExtScrollWnd::GetPageSize(int)
{
    return CSize(0, 0);
}

// Takes the same direction argument as GetPageSize. With zero, line codes and the wheel move
// nothing, while overlay tracking falls back to GetOverlayLineStep.
CSize CExtScrollWnd::GetLineSize(int)
{
    return CSize(0, 0);
}

// Returns the attached bar control only while it has a live window. Null tells the callers to
// address the window's own bar with SB_HORZ or SB_VERT instead.
CScrollBar* CExtScrollWnd::GetScrollBarWindow(int nBar) const
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != nullptr && pBar->GetSafeHwnd() != nullptr && ::IsWindow(pBar->GetSafeHwnd()) ? pBar : nullptr;
}

// Has two modes. Without bReposition it only measures, and rc receives the area left over by the
// bar controls. With bReposition it moves the controls, and rc receives the starting rectangle
// rather than the remainder. Callers that need the free area must therefore pass false.
void CExtScrollWnd::CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
    {
        if (pRectInput != nullptr)
            rc = *pRectInput;
        else
            ::SetRectEmpty(&rc);
        return;
    }
    if (bReposition)
    {
        // The cast gives null for a plain CScrollBar, so pairing happens only when both directions
        // hold a CExtScrollBar, and before the layout below runs.
        CExtScrollBar* pHorz = dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(SB_HORZ));
        CExtScrollBar* pVert = dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(SB_VERT));
        if (pHorz != nullptr && pVert != nullptr)
        {
            pHorz->PairWithScrollBar(pVert);
            pVert->PairWithScrollBar(pHorz);
        }
    }
    CRect rcStart;
    if (pRectInput != nullptr)
        rcStart = *pRectInput;
    else
        GetClientRect(&rcStart);
    if (!bReposition)
    {
        CRect rcQuery;
        // The id range 0 to 0xFFFF takes in the child controls, and reposQuery computes the
        // remainder without moving them.
        RepositionBars(0, 0xFFFF, LEFT_OVER_PANE_ID, reposQuery, &rcQuery, &rcStart, TRUE);
        rc = rcQuery;
        return;
    }
    RepositionBars(0, 0xFFFF, LEFT_OVER_PANE_ID, reposDefault, nullptr, &rcStart, TRUE);
    rc = rcStart;
}

// Measures only, so it can be called while painting or scrolling without moving a child window.
void CExtScrollWnd::GetClientRectNoBars(RECT& rc)
{
    CalcClientRectNoBars(rc, false);
}

// True makes EnableScrollBarControl hide a bar that is not needed; false leaves an unneeded bar in
// place, disabled.
bool CExtScrollWnd::IsScrollBarAutoHide(bool)
{
    return true;
}

// For a control, its enabled state counts. For the window's own bar, the style bit counts, which
// ShowScrollBar switches when the bar is shown or hidden.
bool CExtScrollWnd::IsScrollBarEnabled(bool bHorz)
{
    if (m_hWnd == nullptr)
        return false;
    if (CScrollBar* pBar = GetScrollBarWindow(bHorz ? SB_HORZ : SB_VERT))
        return pBar->IsWindowEnabled() != FALSE;
    return (GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// Applies "needed" or "not needed" to one bar or, with SB_BOTH, to both. A disabled window forces
// "not needed" whatever the caller asked. Showing or hiding a bar can resize the client area and
// so lead back into OnSize, which UpdateScrollBars limits by its depth counter.
void CExtScrollWnd::EnableScrollBarControl(int nBar, bool bEnable)
{
    if (m_hWnd == nullptr)
        return;
    if (!IsWindowEnabled())
        bEnable = false;
    const bool bHide = IsScrollWndFlag(HideScrollBars);
    CExtScrollBar* arrExtBars[2] = {dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(SB_HORZ)),
                                    dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(SB_VERT))};
    // Brings the ZeroThickness flag of each CExtScrollBar in line with HideScrollBars. Only a bar
    // whose flag differs is changed and measured again.
    for (CExtScrollBar* pExtBar : arrExtBars)
        if (pExtBar != nullptr && pExtBar->IsHostFlag(CExtScrollBar::ZeroThickness) != bHide)
        {
            pExtBar->ModifyHostFlags(bHide ? 0 : CExtScrollBar::ZeroThickness,
                                     bHide ? CExtScrollBar::ZeroThickness : 0);
            pExtBar->MeasureParts();
        }
    for (int nDir = SB_HORZ; nDir <= SB_VERT; ++nDir)
    {
        if (nBar != SB_BOTH && nBar != nDir)
            continue;
        const bool bHorz = nDir == SB_HORZ;
        // A bar about to be switched off goes back to 0 first; otherwise the content would stay
        // shifted with no bar to bring it back. The other direction keeps its position.
        if (!bEnable && GetScrollBarPos(nDir, false) != 0)
        {
            CPoint pt = GetScrollPositions();
            (bHorz ? pt.x : pt.y) = 0;
            ScrollToPosition(pt);
        }
        if (CScrollBar* pBar = GetScrollBarWindow(nDir))
        {
            // The control stands in for the window's own bar in this direction, so that one is
            // hidden to avoid showing two.
            if ((GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0)
                ::ShowScrollBar(m_hWnd, nDir, FALSE);
            if ((pBar->IsWindowEnabled() != FALSE) != bEnable)
                pBar->EnableWindow(bEnable ? TRUE : FALSE);
            // The visibility follows the enabled state whatever it was
            // before: a bar created hidden still shows once it is needed.
            // The bar's own visible bit counts, not whether it can be seen:
            // a window that is not shown yet (a dialog being initialised)
            // must still hide the bars it does not need.
            const bool bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
            bool bShow = bVisible;
            // With auto-hide, visibility equals need. Without it, an enabled bar that is hidden
            // gets shown, and a disabled one stays as it is. HideScrollBars overrides both.
            if (IsScrollBarAutoHide(bHorz))
                bShow = bEnable && !bHide;
            else if (pBar->IsWindowEnabled() && !bShow)
                bShow = !bHide;
            if (bHide)
                bShow = false;
            if (bVisible != bShow)
                pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
        else if (IsScrollBarAutoHide(bHorz))
            ::ShowScrollBar(m_hWnd, nDir, bEnable ? TRUE : FALSE);
        else
            ::EnableScrollBar(m_hWnd, static_cast<UINT>(nDir), bEnable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    if (arrExtBars[0] != nullptr && arrExtBars[1] != nullptr)
    {
        arrExtBars[0]->PairWithScrollBar(arrExtBars[1]);
        arrExtBars[1]->PairWithScrollBar(arrExtBars[0]);
    }
}

// The caller chooses the fields through fMask; cbSize is filled in here. The result says only that
// a window exists, not that the platform accepted the values.
bool CExtScrollWnd::SetScrollBarInfo(int nBar, SCROLLINFO& si, bool bRedraw)
{
    if (m_hWnd == nullptr)
        return false;
    si.cbSize = sizeof(si);
    if (CScrollBar* pBar = GetScrollBarWindow(nBar))
        ::SetScrollInfo(pBar->GetSafeHwnd(), SB_CTL, &si, bRedraw ? TRUE : FALSE);
    else
        ::SetScrollInfo(m_hWnd, nBar, &si, bRedraw ? TRUE : FALSE);
    return true;
}

// Sets a range without a page. UpdateScrollBars turns to it when SetScrollBarInfo returns false.
void CExtScrollWnd::SetScrollBarRange(int nBar, int nMin, int nMax, bool bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    if (CScrollBar* pBar = GetScrollBarWindow(nBar))
        ::SetScrollRange(pBar->GetSafeHwnd(), SB_CTL, nMin, nMax, bRedraw ? TRUE : FALSE);
    else
        ::SetScrollRange(m_hWnd, nBar, nMin, nMax, bRedraw ? TRUE : FALSE);
}

// With false, ScrollByCode ignores SB_THUMBTRACK, so the content moves only when the thumb is
// released.
bool CExtScrollWnd::IsThumbTrackEnabled(bool)
{
    return true;
}

// With UseScrollInfo, a range of 0 to 999 and a page of 100 give 999 - 99 = 900. A page longer
// than the range, say 1200, would give -200 and is raised to nMin.
int CExtScrollWnd::GetScrollBarLimit(int nBar)
{
    if (m_hWnd == nullptr)
        return 0;
    if (IsScrollWndFlag(UseScrollInfo))
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        CScrollBar* pBar = GetScrollBarWindow(nBar);
        const BOOL bRead =
            pBar != nullptr ? ::GetScrollInfo(pBar->GetSafeHwnd(), SB_CTL, &si) : ::GetScrollInfo(m_hWnd, nBar, &si);
        // The platform's own largest position; a page of 0 leaves the
        // maximum itself.
        if (bRead)
            return static_cast<int>(
                std::max<long long>(si.nMin, si.nMax - std::max<long long>(static_cast<long long>(si.nPage) - 1, 0)));
    }
    // Reached when UseScrollInfo is off or the bar did not answer.
    return GetScrollLimit(nBar);
}

// Any output pointer may be null. The outputs are zeroed first, so an early return still leaves
// them defined.
void CExtScrollWnd::GetScrollBarData(int nBar, int* pnMin, int* pnMax, int* pnPage, int* pnPos, int* pnTrackPos)
{
    for (int* p : {pnMin, pnMax, pnPage, pnPos, pnTrackPos})
        if (p != nullptr)
            *p = 0;
    if (m_hWnd == nullptr)
        return;
    CScrollBar* pBar = GetScrollBarWindow(nBar);
    const HWND hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : m_hWnd;
    const int nBarCode = pBar != nullptr ? SB_CTL : nBar;
    if (IsScrollWndFlag(UseScrollInfo))
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        if (::GetScrollInfo(hWndBar, nBarCode, &si))
        {
            if (pnMin != nullptr)
                *pnMin = si.nMin;
            if (pnMax != nullptr)
                *pnMax = si.nMax;
            if (pnPage != nullptr)
                *pnPage = static_cast<int>(si.nPage);
            if (pnPos != nullptr)
                *pnPos = si.nPos;
            if (pnTrackPos != nullptr)
                *pnTrackPos = si.nTrackPos;
            return;
        }
    }
    // This older query has no page, so *pnPage stays 0. CalcOverlayScrollBarRects skips a
    // direction with a page below 1, so overlay bars appear only when scroll info can be read. The
    // track position is reported as the plain position.
    int nMin = 0, nMax = 0;
    ::GetScrollRange(hWndBar, nBarCode, &nMin, &nMax);
    const int nPos = ::GetScrollPos(hWndBar, nBarCode);
    if (pnMin != nullptr)
        *pnMin = nMin;
    if (pnMax != nullptr)
        *pnMax = nMax;
    if (pnPos != nullptr)
        *pnPos = nPos;
    if (pnTrackPos != nullptr)
        *pnTrackPos = nPos;
}

// Returns 0 for a missing bar, so callers can read both directions without checking first.
// bTrackPos has an effect only with UseScrollInfo; otherwise the plain position is returned.
int CExtScrollWnd::GetScrollBarPos(int nBar, bool bTrackPos)
{
    if (m_hWnd == nullptr)
        return 0;
    HWND hWndBar = m_hWnd;
    int nBarCode = nBar;
    if (CScrollBar* pBar = GetScrollBarWindow(nBar))
    {
        hWndBar = pBar->GetSafeHwnd();
        nBarCode = SB_CTL;
    }
    else if ((GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) == 0)
        return 0;
    if (IsScrollWndFlag(UseScrollInfo))
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = bTrackPos ? SIF_TRACKPOS : SIF_POS;
        if (::GetScrollInfo(hWndBar, nBarCode, &si))
            return bTrackPos ? si.nTrackPos : si.nPos;
        return 0;
    }
    return ::GetScrollPos(hWndBar, nBarCode);
}

// Moves the thumb only; shifting the content is up to ScrollContent. Since each position change
// passes here, it also makes hidden overlay bars appear.
void CExtScrollWnd::SetScrollBarPos(int nBar, int nPos, bool bRedraw)
{
    SetOverlayHover(true);
    if (m_hWnd == nullptr)
        return;
    CScrollBar* pBar = GetScrollBarWindow(nBar);
    const HWND hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : m_hWnd;
    const int nBarCode = pBar != nullptr ? SB_CTL : nBar;
    bool bWritten = false;
    if (IsScrollWndFlag(UseScrollInfo))
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_POS;
        si.nPos = nPos;
        ::SetScrollInfo(hWndBar, nBarCode, &si, bRedraw ? TRUE : FALSE);
        // The read-back tests only whether the bar answers scroll info requests. The position is
        // not compared; if the read fails, SetScrollPos is used instead.
        SCROLLINFO siCheck = {};
        siCheck.cbSize = sizeof(siCheck);
        siCheck.fMask = SIF_POS;
        bWritten = ::GetScrollInfo(hWndBar, nBarCode, &siCheck) != FALSE;
    }
    if (!bWritten)
        ::SetScrollPos(hWndBar, nBarCode, nPos, bRedraw ? TRUE : FALSE);
    // Repaints the control at once, so its thumb keeps pace with the content instead of waiting
    // for the next paint message.
    if (pBar != nullptr && bRedraw)
        pBar->UpdateWindow();
}

CPoint CExtScrollWnd::GetScrollPositions()
{
    return CPoint(GetScrollBarPos(SB_HORZ, false), GetScrollBarPos(SB_VERT, false));
}

// OnPaint shifts the drawing origin by this value, while the scrolling arithmetic uses
// GetScrollPositions. An override can thus change where content is drawn without changing the
// bars.
CPoint CExtScrollWnd::GetScrollPositionsOf()
{
    return GetScrollPositions();
}

// The position is not limited here, so callers pass one already in range. The bars are written
// before ScrollContent, so a repaint it triggers reads the new position. Going from y 0 to y 30
// passes -30, which moves the content up.
void CExtScrollWnd::ScrollToPosition(CPoint pt)
{
    const CPoint ptOld = GetScrollPositions();
    SetScrollBarPos(SB_HORZ, pt.x, true);
    SetScrollBarPos(SB_VERT, pt.y, true);
    ScrollContent(ptOld.x - pt.x, ptOld.y - pt.y);
}

// Decides which bars are needed, allowing for each bar taking room from the other direction. Take
// content of 500 x 295, a client of 400 x 300 and bars 17 thick. The ranges start as 100 and -5;
// the horizontal bar raises the second to 12, so a vertical bar is needed too, and the first
// becomes 117. With bInsideClient false the bars cost no room in these first steps.
void CExtScrollWnd::GetScrollBarState(int cxClient, int cyClient, CSize& sizeNeeded, CSize& sizeRange, CPoint& ptMove,
                                      bool bInsideClient)
{
    const CSize sizeSb = GetScrollBarThicknesses();
    const CSize sizeTotal = GetTotalSize();
    sizeRange = CSize(sizeTotal.cx - cxClient, sizeTotal.cy - cyClient);
    ptMove = GetScrollPositions();
    bool bNeedH = sizeRange.cx > 0;
    if (!bNeedH)
        ptMove.x = 0;
    else if (bInsideClient)
        sizeRange.cy += sizeSb.cy;
    const bool bNeedV = sizeRange.cy > 0;
    if (!bNeedV)
        ptMove.y = 0;
    else
    {
        if (bInsideClient)
            sizeRange.cx += sizeSb.cx;
        // The vertical bar may have narrowed the view enough to need a horizontal one after all.
        // Content 390 wide in a client of 400 gives -10, and a bar of 17 turns that into 7.
        if (!bNeedH && sizeRange.cx > 0)
        {
            bNeedH = true;
            sizeRange.cy += sizeSb.cy;
        }
    }
    // After the content shrinks or the window grows, the old position can lie past the end; it is
    // pulled back to the last valid one.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
    // The size serves as a pair of flags: cx for the horizontal bar, cy for the vertical one.
    sizeNeeded = CSize(bNeedH ? 1 : 0, bNeedV ? 1 : 0);
}

// Measures only the window's own bars: cx is the width of the vertical bar, cy the height of the
// horizontal one. A direction served by a control stays 0 here, and GetScrollBarThicknesses fills
// it in.
CSize CExtScrollWnd::GetScrollBarSizes()
{
    CSize sizeSb(0, 0);
    if (m_hWnd == nullptr || IsScrollWndFlag(HideScrollBars))
        return sizeSb;
    // With WS_BORDER, one pixel less is counted for each bar.
    const bool bBorder = (GetStyle() & WS_BORDER) != 0;
    if (GetScrollBarWindow(SB_VERT) == nullptr)
        sizeSb.cx = ::GetSystemMetrics(SM_CXVSCROLL) - (bBorder ? 1 : 0);
    if (GetScrollBarWindow(SB_HORZ) == nullptr)
        sizeSb.cy = ::GetSystemMetrics(SM_CYHSCROLL) - (bBorder ? 1 : 0);
    return sizeSb;
}

// Adds the thickness of attached controls to the result of GetScrollBarSizes. Only a CExtScrollBar
// with the AnswerLayout style counts; another control is taken as 0.
CSize CExtScrollWnd::GetScrollBarThicknesses()
{
    CSize sizeSb = GetScrollBarSizes();
    if (m_hWnd == nullptr || IsScrollWndFlag(HideScrollBars))
        return sizeSb;
    const auto thickness = [this](int nBar, bool bHorz) {
        const CExtScrollBar* pBar = dynamic_cast<CExtScrollBar*>(GetScrollBarWindow(nBar));
        if (pBar == nullptr || !pBar->IsStyleA(CExtScrollBar::AnswerLayout))
            return 0;
        return bHorz ? pBar->GetHorzBarHeight() : pBar->GetVertBarWidth();
    };
    if (GetScrollBarWindow(SB_VERT) != nullptr)
        sizeSb.cx = thickness(SB_VERT, false);
    if (GetScrollBarWindow(SB_HORZ) != nullptr)
        sizeSb.cy = thickness(SB_HORZ, true);
    return sizeSb;
}

// Rebuilds the client size as it would be without bars, which GetScrollBarState needs as its
// starting point. A remaining width of 383 beside a visible bar of 17 gives 400. Without this,
// bars already shown would be subtracted twice.
bool CExtScrollWnd::GetTrueClientSize(CSize& size, CSize& sizeSb)
{
    CRect rc;
    GetClientRectNoBars(rc);
    size = rc.Size();
    sizeSb = GetScrollBarThicknesses();
    // A control gives back only the space it holds: it holds none while
    // hidden.
    const auto holdsSpace = [this](int nBar) {
        const CScrollBar* pBar = GetScrollBarWindow(nBar);
        return pBar == nullptr || (pBar->GetStyle() & WS_VISIBLE) != 0;
    };
    if (sizeSb.cx != 0 && IsScrollBarEnabled(false) && holdsSpace(SB_VERT))
        size.cx += sizeSb.cx;
    if (sizeSb.cy != 0 && IsScrollBarEnabled(true) && holdsSpace(SB_HORZ))
        size.cy += sizeSb.cy;
    return true;
}

// ---- the wheel ---------------------------------------------------------------

int CExtScrollWnd::QueryWheelScrollLines(UINT, short, CPoint)
{
    // Three lines per notch is used when there is no holder to ask.
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr ? pHolder->GetWheelScrollLines() : 3;
}

// Returns true only if the position changed. At the end of the range it returns false, and
// OnMouseWheel then passes the message to the base class.
bool CExtScrollWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Ctrl with the wheel belongs to zooming, never to scrolling.
    if ((nFlags & MK_CONTROL) != 0)
        return false;
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        // Only a window inside the tracked menu scrolls.
        CExtPopupMenuWnd* pTopMenu = CExtPopupMenuWnd::GetTrackingMenu();
        if (pTopMenu == nullptr || m_hWnd == nullptr || !::IsChild(pTopMenu->GetSafeHwnd(), m_hWnd))
            return false;
    }
    else if (CExtToolControlBar::g_bMenuTracking)
        return false;
    const bool bEnabledH = IsScrollBarEnabled(true);
    const bool bEnabledV = IsScrollBarEnabled(false);
    if (!bEnabledH && !bEnabledV)
        return false;
    const int nLines = QueryWheelScrollLines(nFlags, zDelta, pt);
    const bool bShift = (nFlags & MK_SHIFT) != 0;
    bool bHorz = false;
    // The plain wheel moves vertically and Shift with the wheel horizontally. A window with only a
    // horizontal bar therefore ignores the wheel without Shift.
    if (bEnabledV && !bShift)
        bHorz = false;
    else if (bEnabledH && bShift)
        bHorz = true;
    else
        return false;
    // One notch of 120 moves nLines lines; only the page setting moves a page.
    // A step is never longer than a page, in either direction.
    const int nDirection = zDelta > 0 ? -1 : 1;
    int nStep = 0;
    // In page mode one message moves one page, however large zDelta is.
    if (nLines == CExtPmHolder::WHEEL_LINES_PAGE)
    {
        const CSize sizePage = GetPageSize(nDirection);
        nStep = nDirection * (bHorz ? sizePage.cx : sizePage.cy);
    }
    else
    {
        // A notch of 120 with three lines gives -3, that is three lines up. MulDiv rounds, so a
        // fine step of 30 gives -0.75 and still moves one line.
        const int nNotchLines = ::MulDiv(-zDelta, nLines, 120);
        const CSize sizeLine = GetLineSize(nNotchLines < 0 ? -1 : 1);
        const CSize sizePage = GetPageSize(nNotchLines < 0 ? -1 : 1);
        // The product is formed in 64 bits and then limited. With lines of 16, -3 lines make -48,
        // and a page of 40 cuts that to -40.
        const long long nRaw = static_cast<long long>(nNotchLines) * (bHorz ? sizeLine.cx : sizeLine.cy);
        const long long nPage = std::abs(static_cast<long long>(bHorz ? sizePage.cx : sizePage.cy));
        nStep = static_cast<int>(std::clamp(nRaw, -nPage, nPage));
    }
    const bool bScrolled = bHorz ? ScrollByOffset(nStep, 0, true) : ScrollByOffset(0, nStep, true);
    if (bScrolled)
    {
        // ScrollByOffset calls ScrollContent before it writes the new position to the bars.
        // Invalidating here makes the next paint use the final position.
        InvalidateContent(IsScrollWndFlag(EraseOnScrollInvalidate));
        if (IsScrollWndFlag(UpdateOnScroll))
            UpdateNow();
    }
    return bScrolled;
}

// Takes a wheel message before dispatch when the pointer is directly over this window, so
// scrolling does not depend on which window has the focus. Over a child window the usual dispatch
// applies.
BOOL CExtScrollWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEWHEEL && m_hWnd != nullptr && ::IsWindow(m_hWnd) &&
        CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true))
    {
        // Wheel coordinates are signed screen coordinates; the casts keep them negative on a
        // monitor to the left of or above the primary one.
        const CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        if (::WindowFromPoint(pt) == m_hWnd &&
            HandleMouseWheel(LOWORD(pMsg->wParam), static_cast<short>(HIWORD(pMsg->wParam)), pt))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- scrolling -----------------------------------------------------------------

bool CExtScrollWnd::ScrollByCode(UINT nScrollCode, UINT nPos, bool bDoScroll)
{
    // nScrollCode packs two codes: the low byte for the horizontal direction, the high byte for
    // the vertical. A byte of 0xFF matches no case and leaves its direction alone.
    const CPoint ptOld = GetScrollPositions();
    long long x = ptOld.x, y = ptOld.y;
    // Turns one scroll code into an absolute position. The result may be out of range, such as
    // INT_MAX for SB_BOTTOM, because ScrollByOffset limits it later.
    auto fnNewPos = [&](BYTE nCode, bool bHorz, long long nCurrent) -> long long {
        const int nBar = bHorz ? SB_HORZ : SB_VERT;
        switch (nCode)
        {
        case SB_LINEUP:
        {
            const CSize size = GetLineSize(-1);
            return nCurrent - (bHorz ? size.cx : size.cy);
        }
        case SB_LINEDOWN:
        {
            const CSize size = GetLineSize(1);
            return nCurrent + (bHorz ? size.cx : size.cy);
        }
        case SB_PAGEUP:
        {
            const CSize size = GetPageSize(-1);
            return nCurrent - (bHorz ? size.cx : size.cy);
        }
        case SB_PAGEDOWN:
        {
            const CSize size = GetPageSize(1);
            return nCurrent + (bHorz ? size.cx : size.cy);
        }
        case SB_THUMBTRACK:
            if (!IsThumbTrackEnabled(bHorz))
                return nCurrent;
            [[fallthrough]];
        case SB_THUMBPOSITION:
            // A scroll message carries only 16 bits of position. With UseScrollInfo the full track
            // position is read from the bar, so content longer than 65535 can be dragged
            // correctly.
            return IsScrollWndFlag(UseScrollInfo) ? GetScrollBarPos(nBar, true) : static_cast<long long>(nPos);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return INT_MAX;
        default:
            return nCurrent;
        }
    };
    x = fnNewPos(LOBYTE(nScrollCode), true, x);
    // A high byte of 8 or more, such as the 0xFF of a purely horizontal request, is not a vertical
    // move.
    if ((nScrollCode & 0xFFFF) < 0x0800)
        y = fnNewPos(HIBYTE(nScrollCode), false, y);
    // The differences are formed in 64 bits and brought into int range before the narrowing casts.
    const long long dx = std::clamp<long long>(x - ptOld.x, INT_MIN, INT_MAX);
    const long long dy = std::clamp<long long>(y - ptOld.y, INT_MIN, INT_MAX);
    const bool bResult = ScrollByOffset(static_cast<int>(dx), static_cast<int>(dy), bDoScroll);
    if (bResult && bDoScroll && IsScrollWndFlag(UpdateOnScroll))
        UpdateNow();
    return bResult;
}

// The common gate for relative moves. It drops offsets in a disabled direction, limits the target
// and returns false if nothing would change. With bDoScroll false it only answers whether a move
// is possible. At position 880 with a limit of 900, an offset of 50 leads to 900.
bool CExtScrollWnd::ScrollByOffset(int dx, int dy, bool bDoScroll)
{
    if (dy != 0 && !IsScrollBarEnabled(false))
        dy = 0;
    if (dx != 0 && !IsScrollBarEnabled(true))
        dx = 0;
    const int x0 = GetScrollBarPos(SB_HORZ, false);
    const int y0 = GetScrollBarPos(SB_VERT, false);
    const int x = ClampScrollPos(static_cast<long long>(x0) + dx, GetScrollBarLimit(SB_HORZ));
    const int y = ClampScrollPos(static_cast<long long>(y0) + dy, GetScrollBarLimit(SB_VERT));
    if (x == x0 && y == y0)
        return false;
    if (bDoScroll)
    {
        // Passes the distance really moved, not the one asked for: from 880 to 900 the content
        // shifts by -20 even if 50 was requested. Only a direction that changed has its bar
        // written.
        ScrollContent(x0 - x, y0 - y);
        if (x != x0)
            SetScrollBarPos(SB_HORZ, x, true);
        if (y != y0)
            SetScrollBarPos(SB_VERT, y, true);
    }
    return true;
}

// Finds the size that UpdateScrollBars starts from. A parent that answers WM_RECALCPARENT with a
// non-zero result supplies the rectangle itself, and the bars then count as lying outside it.
// Otherwise the client size without bars is used.
bool CExtScrollWnd::QueryUpdateClientSize(CSize& sizeClient, CSize& sizeSb, bool& bInsideClient)
{
    bInsideClient = true;
    CRect rcParent(0, 0, 0, 0);
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&rcParent)) != 0)
    {
        sizeClient = rcParent.Size();
        sizeSb = GetScrollBarThicknesses();
        bInsideClient = false;
        return true;
    }
    if (GetTrueClientSize(sizeClient, sizeSb))
        return true;
    CRect rc;
    GetClientRectNoBars(rc);
    if (!rc.IsRectEmpty())
    {
        // Reached only when GetTrueClientSize returns false. The bars are switched off, and the
        // false result ends the update.
        EnableScrollBarControl(SB_BOTH, false);
        CalcClientRectNoBars(rc, true);
    }
    return false;
}

// Recomputes need, position, range and page for both bars. It has to run after the content size or
// the client size changes, since the bars do not follow GetTotalSize by themselves.
void CExtScrollWnd::UpdateScrollBars()
{
    // Showing or hiding a bar resizes the client area, and OnSize calls back into this method. One
    // nested run is allowed, and deeper ones return, which ends the recursion. Each exit after the
    // increment has to undo it.
    if (m_nUpdateDepth > 1 || m_hWnd == nullptr)
        return;
    ++m_nUpdateDepth;
    CSize sizeClient, sizeSb;
    bool bInsideClient = true;
    if (!QueryUpdateClientSize(sizeClient, sizeSb, bInsideClient))
    {
        --m_nUpdateDepth;
        return;
    }
    CSize sizeNeeded, sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient.cx, sizeClient.cy, sizeNeeded, sizeRange, ptMove, bInsideClient);
    // The horizontal bar costs height and the vertical bar costs width, hence the crossed members.
    if (sizeNeeded.cx != 0)
        sizeClient.cy -= sizeSb.cy;
    if (sizeNeeded.cy != 0)
        sizeClient.cx -= sizeSb.cx;
    // Moves the content to the corrected position before the bars get their new ranges.
    ScrollToPosition(ptMove);
    const CSize sizeTotal = GetTotalSize();
    for (int nDir = SB_HORZ; nDir <= SB_VERT; ++nDir)
    {
        const bool bHorz = nDir == SB_HORZ;
        const bool bNeeded = (bHorz ? sizeNeeded.cx : sizeNeeded.cy) != 0;
        EnableScrollBarControl(nDir, bNeeded);
        if (!bNeeded)
            continue;
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // The maximum is the last index, not the length. Content of 1000 in a view of 300 gives
        // nMax 999 and a page of 300, so the platform's largest position is 999 - 299 = 700, which
        // shows the last 300 units.
        si.nMax = (bHorz ? sizeTotal.cx : sizeTotal.cy) - 1;
        // A view smaller than the bar thickness would be negative and turn into a huge unsigned
        // page, so it is held at 0.
        si.nPage = static_cast<UINT>(std::max(bHorz ? sizeClient.cx : sizeClient.cy, 0L));
        if (!SetScrollBarInfo(nDir, si, true))
            SetScrollBarRange(nDir, 0, bHorz ? sizeRange.cx : sizeRange.cy, true);
    }
    // Bars may have been shown or hidden above, so the controls are laid out once more.
    CRect rc;
    CalcClientRectNoBars(rc, true);
    --m_nUpdateDepth;
}

// Shifts or repaints the content for a move of dx, dy without touching the bar positions. Copying
// the pixels, invalidating and updating at once are three separate flags, so with none of them set
// nothing is drawn.
void CExtScrollWnd::ScrollContent(int dx, int dy, const RECT* pRectScroll, const RECT* pRectClip)
{
    if (m_hWnd == nullptr)
        return;
    if (IsScrollWndFlag(ScrollWindowOnScroll))
    {
        CRect rcScroll, rcClip;
        // Null rectangles default to the area left by the bar controls, so the pixels of the bars
        // are not copied along with the content.
        if (pRectScroll == nullptr)
        {
            GetClientRectNoBars(rcScroll);
            pRectScroll = &rcScroll;
        }
        if (pRectClip == nullptr)
        {
            GetClientRectNoBars(rcClip);
            pRectClip = &rcClip;
        }
        ScrollWindow(dx, dy, pRectScroll, pRectClip);
    }
    if (IsScrollWndFlag(InvalidateOnScroll))
        InvalidateContent(IsScrollWndFlag(EraseOnScrollInvalidate));
    if (IsScrollWndFlag(UpdateOnScroll))
        UpdateNow();
}

// x and y are relative to the visible client area, not to the content. With a height of 300 and a
// position of 100, y = 340 scrolls to 140 and y = -20 scrolls to 80. A point already in view
// changes nothing.
void CExtScrollWnd::EnsurePointVisible(int x, int y)
{
    const bool bEnabledH = IsScrollBarEnabled(true);
    const bool bEnabledV = IsScrollBarEnabled(false);
    if ((!bEnabledH && !bEnabledV) || m_hWnd == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const CSize sizeTotal = GetTotalSize();
    const CPoint ptOld = GetScrollPositions();
    CPoint pt = ptOld;
    if (bEnabledH)
    {
        if (x < 0)
            pt.x += x;
        else if (x > rcClient.Width())
            pt.x += x - rcClient.Width();
        // std::clamp requires the upper bound not to be below the lower one, so a negative total
        // is raised to 0 first.
        pt.x = std::clamp(pt.x, 0L, std::max(sizeTotal.cx, 0L));
    }
    if (bEnabledV)
    {
        if (y < 0)
            pt.y += y;
        else if (y > rcClient.Height())
            pt.y += y - rcClient.Height();
        pt.y = std::clamp(pt.y, 0L, std::max(sizeTotal.cy, 0L));
    }
    if (pt != ptOld)
        ScrollToPosition(pt);
}

// Invalidates the client area but cuts out visible bar controls, which keeps them from being
// redrawn on every scroll step. Hidden windows are skipped.
void CExtScrollWnd::InvalidateContent(bool bErase)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !IsWindowVisible())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRgn rgn;
    bool bRegion = false;
    for (int nDir = SB_HORZ; nDir <= SB_VERT; ++nDir)
    {
        CScrollBar* pBar = GetScrollBarWindow(nDir);
        if (pBar == nullptr || !pBar->IsWindowVisible())
            continue;
        if (!bRegion)
        {
            // The region is created only when a visible bar is found. If that fails, the whole
            // client area is invalidated below.
            if (!rgn.CreateRectRgnIndirect(&rcClient))
                break;
            bRegion = true;
        }
        CRect rcBar;
        pBar->GetWindowRect(&rcBar);
        ScreenToClient(&rcBar);
        CRgn rgnBar;
        if (rgnBar.CreateRectRgnIndirect(&rcBar))
            ::CombineRgn(static_cast<HRGN>(rgn.GetSafeHandle()), static_cast<HRGN>(rgn.GetSafeHandle()),
                         static_cast<HRGN>(rgnBar.GetSafeHandle()), RGN_DIFF);
    }
    if (bRegion)
        ::InvalidateRgn(m_hWnd, static_cast<HRGN>(rgn.GetSafeHandle()), bErase ? TRUE : FALSE);
    else
        ::InvalidateRect(m_hWnd, nullptr, bErase ? TRUE : FALSE);
}

void CExtScrollWnd::UpdateNow()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        UpdateWindow();
}

// Follows a size change and has its own flags, separate from those that ScrollContent obeys, so
// resizing and scrolling can repaint differently.
void CExtScrollWnd::RefreshContent()
{
    if (IsScrollWndFlag(InvalidateOnRefresh))
        InvalidateContent(IsScrollWndFlag(EraseOnRefreshInvalidate));
    if (IsScrollWndFlag(UpdateOnRefresh))
        UpdateNow();
}

// OnPaint calls this with the origin shifted by the scroll position, so an override draws in
// content coordinates. PrintWindowContent calls it without that shift.
void CExtScrollWnd::PaintContent(CDC&) {}

void CExtScrollWnd::PaintScrollBarCorner(CDC& dc, const RECT& rc)
{
    if (::IsRectEmpty(&rc))
        return;
    CExtMemoryDC dcMem(&dc, &rc, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    // The inherited docker background is tried first, so the corner blends with its surroundings.
    // The solid colour applies if it is not inherited or its painting reports false.
    if (pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(true, &dcMem, this))
        return;
    dcMem.FillSolidRect(&rc, pPM->GetColor(kScrollWndCornerColor, this));
}

// ---- overlay scroll bars --------------------------------------------------------------

namespace {

// Bases for the array of 14 rectangles: seven kinds with two entries each, the horizontal bar at
// the base and the vertical one directly after it.
enum : int
{
    kOverlayBar = 0,
    kOverlayTrack = 2,
    kOverlayThumb = 4,
    kOverlayFirstButton = 6,
    kOverlaySecondButton = 8,
    kOverlayFirstPage = 10,
    kOverlaySecondPage = 12,
};

// The rectangle index of a part (1-5) in a direction.
int OverlayPartIndex(int nPart, bool bHorz)
{
    // Parts are 1 and 2 for the first and second button, 3 for the thumb, and 4 and 5 for the page
    // areas before and after it. Index 0 is only a filler. Part 3 of the vertical bar gives 4 + 1
    // = 5.
    static const int s_arrBase[] = {
        -1, kOverlayFirstButton, kOverlaySecondButton, kOverlayThumb, kOverlayFirstPage, kOverlaySecondPage};
    // The -1 must not be used as an index; callers pass parts from 1 to 5 only.
    if (nPart < 1 || nPart > 5)
        return -1;
    return s_arrBase[nPart] + (bHorz ? 0 : 1);
}

} // namespace

// Scales the pixel sizes once and keeps them until OnPaintManagerChanged clears the flag or
// another manager is in use. Horizontal and vertical lengths are scaled separately, and without a
// manager the sizes stay unscaled.
const CExtScrollWnd::OverlayMetrics& CExtScrollWnd::GetOverlayMetrics()
{
    CExtPaintManager* pPM = GetPaintManager();
    if (!m_bOverlayMetricsValid || pPM != m_pOverlayMetricsPM)
    {
        const auto scale = [pPM](int n) {
            return SIZE{pPM != nullptr ? pPM->UiScale(n, 0) : n, pPM != nullptr ? pPM->UiScale(n, 1) : n};
        };
        m_overlayMetrics.sizeInset = scale(4);
        m_overlayMetrics.sizeThickness = scale(12);
        m_overlayMetrics.sizeButton = scale(20);
        m_overlayMetrics.sizeButtonGap = scale(2);
        m_overlayMetrics.sizeCornerGap = scale(2);
        m_overlayMetrics.sizeMinThumb = scale(6);
        m_pOverlayMetricsPM = pPM;
        m_bOverlayMetricsValid = true;
    }
    return m_overlayMetrics;
}

// Delivers the same rectangle through rc and as the return value. CalcOverlayScrollBarRects uses
// the return value.
CRect CExtScrollWnd::GetOverlayArea(RECT& rc)
{
    GetClientRectNoBars(rc);
    return CRect(rc);
}

// Step used by overlay tracking when the line or page size is not positive, so buttons still work
// without those overrides.
int CExtScrollWnd::GetOverlayLineStep(bool)
{
    return 1;
}

// Computes the parts of both overlay bars in client coordinates. Painting, hit-testing and
// tracking all call it, so what is drawn and what can be pressed agree. An empty rectangle means
// that the part is absent.
void CExtScrollWnd::CalcOverlayScrollBarRects(RECT (&arr)[14])
{
    for (RECT& rc : arr)
        ::SetRectEmpty(&rc);
    int nCount[2] = {0, 0}, nPage[2] = {0, 0}, nRel[2] = {0, 0};
    bool bTakes[2] = {false, false};
    for (int i = 0; i < 2; ++i)
    {
        const bool bHorz = i == 0;
        if (!IsScrollBarEnabled(bHorz))
            continue;
        int nMin = 0, nMax = 0, nPos = 0;
        GetScrollBarData(bHorz ? SB_HORZ : SB_VERT, &nMin, &nMax, &nPage[i], &nPos, nullptr);
        // Number of steps between the first and last position: 0 to 999 with a page of 100 gives
        // 900. A page that covers the whole range gives 0, and no bar is laid out.
        const long long nPositions = static_cast<long long>(nMax) - nPage[i] - nMin + 1;
        if (nPositions <= 0 || nPage[i] < 1)
            continue;
        nCount[i] = static_cast<int>(std::min<long long>(nPositions, INT_MAX));
        nRel[i] = std::clamp(nPos - nMin, 0, nCount[i]);
        bTakes[i] = true;
    }
    if (!bTakes[0] && !bTakes[1])
        return;
    const OverlayMetrics& m = GetOverlayMetrics();
    const bool bButtons = !IsScrollWndFlag(OverlayWithoutButtons);
    RECT rcArea = {};
    CRect area = GetOverlayArea(rcArea);
    area.DeflateRect(m.sizeInset.cx, m.sizeInset.cy);
    CRect rcBarH(area.left, area.bottom - m.sizeThickness.cy, area.right, area.bottom);
    CRect rcBarV(area.right - m.sizeThickness.cx, area.top, area.right, area.bottom);
    // With both bars present, each gives up the thickness of the other plus a gap, so they do not
    // cross in the corner. Unscaled, that is 12 + 2 = 14 pixels.
    if (bTakes[0] && bTakes[1])
    {
        rcBarH.right -= m.sizeCornerGap.cx + m.sizeThickness.cx;
        rcBarV.bottom -= m.sizeCornerGap.cy + m.sizeThickness.cy;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (!bTakes[i])
            continue;
        const bool bHorz = i == 0;
        const CRect rcBar = bHorz ? rcBarH : rcBarV;
        // Along the bar: a = start, b = end; across it: the bar's extent.
        const int a = bHorz ? rcBar.left : rcBar.top;
        const int b = bHorz ? rcBar.right : rcBar.bottom;
        // Builds a rectangle from two positions along the bar, so the calculations below serve
        // both directions.
        const auto span = [&](int nFrom, int nTo) {
            return bHorz ? CRect(nFrom, rcBar.top, nTo, rcBar.bottom) : CRect(rcBar.left, nFrom, rcBar.right, nTo);
        };
        arr[kOverlayBar + i] = rcBar;
        const int nButton = bHorz ? m.sizeButton.cx : m.sizeButton.cy;
        const int nGap = bHorz ? m.sizeButtonGap.cx : m.sizeButtonGap.cy;
        const int nMinThumb = bHorz ? m.sizeMinThumb.cx : m.sizeMinThumb.cy;
        int nTrackFrom = a, nTrackTo = b;
        if (bButtons)
        {
            arr[kOverlayFirstButton + i] = span(a, a + nButton);
            arr[kOverlaySecondButton + i] = span(b - nButton, b);
            nTrackFrom = a + nButton + nGap;
            nTrackTo = b - nButton - nGap;
        }
        int L = nTrackTo - nTrackFrom;
        // In a very small window the track can be shorter than the smallest thumb, or even
        // negative. It is then treated as just long enough to hold that thumb.
        if (L < nMinThumb)
        {
            L = nMinThumb;
            if (bButtons)
                nTrackTo = nTrackFrom + nMinThumb;
        }
        arr[kOverlayTrack + i] = span(nTrackFrom, nTrackTo);
        // The thumb is to the track as the page is to the whole range. With a track of 200, a page
        // of 100 and 900 steps, the thumb is 20 long; position 450 puts it at 90, and position 900
        // at 180, where it ends flush with the track.
        const int nDen = nPage[i] + nCount[i];
        const int nThumb = std::max(nMinThumb, ::MulDiv(L, nPage[i], nDen));
        const int nOffset = ::MulDiv(L, nRel[i], nDen);
        const CRect rcThumb = span(nTrackFrom + nOffset, nTrackFrom + nOffset + nThumb);
        arr[kOverlayThumb + i] = rcThumb;
        // The page areas fill the track on either side of the thumb. They exist only together with
        // the buttons.
        if (bButtons)
        {
            arr[kOverlayFirstPage + i] = span(nTrackFrom, bHorz ? rcThumb.left : rcThumb.top);
            arr[kOverlaySecondPage + i] = span(bHorz ? rcThumb.right : rcThumb.bottom, nTrackTo);
        }
    }
}

// A hover delay below 1 means that the bars do not hide, so they are drawn whether or not
// OverlayShown is set.
void CExtScrollWnd::PaintOverlayScrollBars(CDC& dc)
{
    if (IsScrollWndFlag(OverlayScrollBars) && (IsScrollWndFlag(OverlayShown) || m_nHoverDelay < 1))
        DrawOverlayScrollBars(dc);
}

void CExtScrollWnd::DrawOverlayScrollBars(CDC& dc)
{
    const CExtBitmap& bmp = CExtRichContentItem::GetSharedGrayBoxBitmap();
    if (bmp.IsEmpty())
        return;
    RECT arr[14];
    CalcOverlayScrollBarRects(arr);
    const bool bButtons = !IsScrollWndFlag(OverlayWithoutButtons);
    const RECT rcPadding = {3, 3, 3, 3};
    // Skips empty rectangles, so absent buttons need no test of their own in the loop below.
    const auto draw = [&](const RECT& rc, BYTE nAlpha) {
        if (!::IsRectEmpty(&rc))
            bmp.AlphaBlendSkinAll(dc.GetSafeHdc(), rc, rcPadding, 2, true, true, nAlpha);
    };
    for (int i = 0; i < 2; ++i)
    {
        if (::IsRectEmpty(&arr[kOverlayBar + i]))
            continue;
        // The track is blended at 96 of 255, so the content shows through; the thumb and buttons
        // use full strength.
        if (bButtons)
            draw(arr[kOverlayTrack + i], 96);
        draw(arr[kOverlayThumb + i], 255);
        draw(arr[kOverlayFirstButton + i], 255);
        draw(arr[kOverlaySecondButton + i], 255);
    }
}

// On a miss nPart is -1, and bHorz is set only if the point lies inside one of the bars. True
// requires a hit on a single part, so the gaps between a button and the track count as a miss.
bool CExtScrollWnd::HitTestOverlayScrollBars(CPoint pt, int& nPart, bool& bHorz)
{
    nPart = -1;
    RECT arr[14];
    CalcOverlayScrollBarRects(arr);
    const bool bButtons = !IsScrollWndFlag(OverlayWithoutButtons);
    for (int i = 0; i < 2; ++i)
    {
        if (::IsRectEmpty(&arr[kOverlayBar + i]) || !::PtInRect(&arr[kOverlayBar + i], pt))
            continue;
        bHorz = i == 0;
        // The thumb is tried first: when its smallest size makes it overlap a neighbouring part,
        // it wins.
        static const int s_arrOrder[] = {3, 1, 2, 4, 5};
        for (int nTry : s_arrOrder)
        {
            // Without buttons only the thumb reacts; a press elsewhere on the bar is left to the
            // content below.
            if (nTry != 3 && !bButtons)
                return false;
            if (::PtInRect(&arr[OverlayPartIndex(nTry, bHorz)], pt))
            {
                nPart = nTry;
                return true;
            }
        }
        return false;
    }
    return false;
}

int CExtScrollWnd::GetOverlayBarPos(bool bHorz, bool bTrack)
{
    int nPos = 0, nTrackPos = 0;
    GetScrollBarData(bHorz ? SB_HORZ : SB_VERT, nullptr, nullptr, nullptr, &nPos, &nTrackPos);
    return bTrack ? nTrackPos : nPos;
}

// Stores a position from the overlay and, with bNotify, announces it as a normal scroll message.
// The position is written first, so a handler reading the bar already finds the new value. The
// handler may destroy the window, so callers check it afterwards.
void CExtScrollWnd::SetOverlayBarPos(bool bHorz, int nPos, bool bTrack, bool bRedraw, bool bNotify)
{
    SetOverlayHover(true);
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    HWND hWndNotify = m_hWnd;
    // An attached control puts its own handle into the message, because HandleScrollMessage
    // ignores a message whose handle does not match the bar in that direction.
    if (CScrollBar* pCtrl = GetScrollBarCtrl(nBar))
    {
        hWndNotify = pCtrl->GetSafeHwnd();
        if (CExtScrollBar* pExtBar = dynamic_cast<CExtScrollBar*>(pCtrl))
            pExtBar->SetScrollPosition(nPos, bTrack, bRedraw, false);
    }
    SetScrollBarPos(nBar, nPos, bRedraw);
    if (bRedraw)
        InvalidateContent(true);
    // The message holds only the low 16 bits of the position; the full value is in the bar.
    if (bNotify && m_hWnd != nullptr && IsScrollBarEnabled(bHorz))
        SendMessage(bHorz ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(bTrack ? SB_THUMBTRACK : SB_THUMBPOSITION, static_cast<WORD>(nPos)),
                    reinterpret_cast<LPARAM>(hWndNotify));
}

void CExtScrollWnd::SetOverlayBarCursor(CPoint, bool bHorz, int)
{
    if (HCURSOR hCursor = ::LoadCursor(nullptr, bHorz ? IDC_SIZEWE : IDC_SIZENS))
        ::SetCursor(hCursor);
}

// Shows or hides the overlay bars and runs the timer that hides them again. Without overlay bars,
// or with a delay of 0 or less, there is nothing to switch, and a leftover timer is stopped.
void CExtScrollWnd::SetOverlayHover(bool bHover)
{
    if (!IsScrollWndFlag(OverlayScrollBars) || m_nHoverDelay <= 0)
    {
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            ::KillTimer(m_hWnd, m_nHoverTimerId);
        return;
    }
    // Repeated calls in the same state do nothing, so pointer moves neither repaint nor restart
    // the timer. The timer repeats, and each tick decides anew whether to hide.
    if (IsScrollWndFlag(OverlayShown) == bHover)
        return;
    m_wScrollWndFlags =
        static_cast<WORD>(bHover ? (m_wScrollWndFlags | OverlayShown) : (m_wScrollWndFlags & ~OverlayShown));
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The handle is kept because PeekMessage can deliver sent messages, and their handlers may
    // destroy this window.
    const HWND hWnd = m_hWnd;
    if (!bHover)
    {
        // Pointer moves queued while the bars were shown would show them
        // again at once: they are dropped. Button and wheel input stays.
        MSG msg = {};
        while (::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        {}
        if (!::IsWindow(hWnd))
            return;
    }
    ::KillTimer(hWnd, m_nHoverTimerId);
    InvalidateContent(true);
    // Only shown bars need the timer; once hidden, it stays stopped until they are shown again.
    if (IsScrollWndFlag(OverlayShown) && m_nHoverDelay > 0)
        ::SetTimer(hWnd, m_nHoverTimerId, static_cast<UINT>(m_nHoverDelay), nullptr);
}

// The bars stay while one is being dragged or the pointer rests on one of their parts. If another
// window covers the pointer's place, they are hidden.
void CExtScrollWnd::OnOverlayHoverTimer()
{
    if (IsScrollWndFlag(OverlayTracking) || !IsScrollWndFlag(OverlayShown))
        return;
    CPoint pt;
    if (::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_hWnd)
    {
        ScreenToClient(&pt);
        int nPart = -1;
        bool bHorz = false;
        if (HitTestOverlayScrollBars(pt, nPart, bHorz))
            return;
    }
    SetOverlayHover(false);
}

// Walks up from hWnd through its parents, looking for a popup menu window. The window itself is
// tested as well.
bool CExtScrollWnd::IsInsideTrackingPopupMenu(HWND hWnd)
{
    if (!CExtPopupMenuWnd::IsAnyMenuTracking())
        return false;
    for (HWND hWalk = hWnd; hWalk != nullptr; hWalk = ::GetParent(hWalk))
    {
        // FromHandlePermanent finds only windows already attached to an object and creates no
        // temporary wrappers, so the cast sees the real class.
        if (dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hWalk)) != nullptr)
            return true;
        // For a window that is not a child, GetParent may return its owner. Stopping here keeps
        // the walk inside one window hierarchy.
        if ((::GetWindowLong(hWalk, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return false;
}

// Asked by the press's repeat ticks and tracking: the buttons as they are
// now (physically) are what is meant.
bool CExtScrollWnd::IsOverlayPressStillOn(bool bInsideMenu) const
{
    // GetAsyncKeyState reports physical buttons, so with swapped buttons the pressing one is the
    // right.
    const bool bSwapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const int nPressing = bSwapped ? VK_RBUTTON : VK_LBUTTON;
    const int nOther = bSwapped ? VK_LBUTTON : VK_RBUTTON;
    // The high bit means "down now". Pressing a second button ends the press too.
    if ((::GetAsyncKeyState(nPressing) & 0x8000) == 0 || (::GetAsyncKeyState(nOther) & 0x8000) != 0 ||
        (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0)
        return false;
    // A menu that starts tracking elsewhere ends the press, but a window inside that menu has to
    // keep working.
    return bInsideMenu || !CExtPopupMenuWnd::IsAnyMenuTracking();
}

// Handles a press on an overlay part in its own message loop until the button is released or
// something interrupts it. The thumb follows the pointer; the other parts step once and then
// repeat by timer. Handlers called from here may destroy the window, so the saved handle is tested
// before members are used again.
void CExtScrollWnd::TrackOverlayScrollBar(CPoint ptPress, bool bHorz, int nPart)
{
    const HWND hWnd = m_hWnd;
    if (hWnd == nullptr || nPart < 1 || nPart > 5)
        return;
    SetOverlayBarCursor(ptPress, bHorz, nPart);
    SetOverlayHover(true);
    RECT arr[14];
    CalcOverlayScrollBarRects(arr);
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
    GetScrollBarData(nBar, &nMin, &nMax, &nPage, &nPos, nullptr);
    // The start position and the rectangles are kept from the moment of the press. A drag is
    // computed from them each time, so rounding errors do not add up.
    const int nStart = nPos;
    int W = nPos;
    const CRect rcThumb = arr[kOverlayThumb + (bHorz ? 0 : 1)];
    const CRect rcTrack = arr[kOverlayTrack + (bHorz ? 0 : 1)];
    CRect rcStay = arr[OverlayPartIndex(nPart, bHorz)];
    // In virtual mode the loop only tracks the wanted position in W; it is written once, after the
    // loop.
    bool bVirtual = false;
    if (CExtScrollItemWnd* pItemWnd = dynamic_cast<CExtScrollItemWnd*>(this))
        bVirtual =
            (bHorz ? pItemWnd->GetScrollModeH() : pItemWnd->GetScrollModeV()) == CExtScrollItemWnd::SCROLL_MODE_VIRTUAL;
    const bool bDecrease = nPart == 1 || nPart == 4;
    int nStep = 0;
    // Buttons move by a line and page areas by a page. The thumb keeps a step of 0, which also
    // means that no timers are started.
    if (nPart != 3)
    {
        const CSize size =
            (nPart == 1 || nPart == 2) ? GetLineSize(bDecrease ? -1 : 1) : GetPageSize(bDecrease ? -1 : 1);
        nStep = bHorz ? size.cx : size.cy;
        if (nStep <= 0)
            nStep = GetOverlayLineStep(bHorz);
    }
    const bool bInsideMenu = IsInsideTrackingPopupMenu(hWnd);
    // With 0 to 999 and a page of 100, the last position is 900 and there are 900 steps. A page
    // larger than the range leaves nMin as the only position.
    const int nLimit = static_cast<int>(std::max<long long>(nMin, static_cast<long long>(nMax) - nPage + 1));
    const long long nCount = std::max<long long>(0, static_cast<long long>(nMax) - nPage - nMin + 1);
    if (nStep > nCount)
        nStep = static_cast<int>(nCount);
    // Keeps OnOverlayHoverTimer from hiding the bars during the press; the capture brings pointer
    // moves from outside the window here.
    m_wScrollWndFlags |= OverlayTracking;
    ::SetCapture(m_hWnd);
    // Posting the message makes the first step happen at once. Timer 402 then waits 400 ms, and
    // timer 403 repeats every 100 ms.
    if (nStep != 0)
        ::PostMessage(hWnd, WM_TIMER, 401, 0);
    // The press point is kept in screen coordinates because the drag compares it with
    // GetCursorPos.
    CPoint ptPressScreen(ptPress);
    ClientToScreen(&ptPressScreen);
    // Takes one message from the queue and dispatches it normally. False means that the program is
    // quitting and the loop has to stop.
    const auto pumpOne = [&]() -> bool {
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            return true;
        // Taking WM_QUIT out of the queue would hide it from the outer message loop, so it is
        // posted again.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!AfxPreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        return true;
    };
    bool bEnd = false;
    while (::IsWindow(hWnd) && !bEnd)
    {
        MSG msg = {};
        // Messages are only looked at first, so one that ends the press stays queued for normal
        // handling. With an empty queue the loop sleeps until the next message, after checking
        // that the button is still down.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!IsOverlayPressStillOn(bInsideMenu))
                break;
            ::WaitMessage();
            continue;
        }
        bool bThumbMove = false, bPump = false;
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
            // While the thumb is dragged, moves are removed here and not dispatched. For the other
            // parts they go their normal way.
            if (nPart == 3)
            {
                if (!IsOverlayPressStillOn(bInsideMenu))
                    bEnd = true;
                else
                {
                    ::PeekMessage(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
                    bThumbMove = true;
                }
            }
            else
            {
                if (nStep != 0 && !IsOverlayPressStillOn(bInsideMenu))
                    bEnd = true;
                bPump = true;
            }
            break;
        case WM_TIMER:
        {
            if (!IsOverlayPressStillOn(bInsideMenu))
            {
                bEnd = true;
                break;
            }
            // Timers of other windows, and other timers of this one, are dispatched as usual.
            if (msg.hwnd != hWnd || msg.wParam < 401 || msg.wParam > 403)
            {
                bPump = true;
                break;
            }
            ::PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE);
            if (msg.wParam == 401)
                ::SetTimer(hWnd, 402, 400, nullptr);
            else if (msg.wParam == 402)
            {
                ::KillTimer(hWnd, 402);
                PumpPaintMessages(true, true, true);
                // Handlers may have run while messages were pumped, so the window is tested before
                // the repeating timer is set on it.
                if (!::IsWindow(hWnd))
                    break;
                ::SetTimer(hWnd, 403, 100, nullptr);
            }
            CPoint pt;
            ::GetCursorPos(&pt);
            ScreenToClient(&pt);
            int nHitPart = -1;
            bool bHitHorz = false;
            CRect rcCurrent(0, 0, 0, 0);
            if (HitTestOverlayScrollBars(pt, nHitPart, bHitHorz))
            {
                RECT arrNow[14];
                CalcOverlayScrollBarRects(arrNow);
                rcCurrent = arrNow[OverlayPartIndex(nPart, bHorz)];
            }
            // Off the pressed part no step is made, but the timer goes on, so stepping resumes
            // when the pointer returns.
            if (!rcStay.PtInRect(pt))
                break;
            // Paging stops once the thumb arrives under the pointer: the hit is then the thumb and
            // no longer the page area. The pointer must also still lie on the pressed side of the
            // thumb's original place.
            if (nPart == 4 || nPart == 5)
            {
                const int c = bHorz ? pt.x : pt.y;
                const bool bBeyond = nPart == 4 ? c < (bHorz ? rcThumb.left : rcThumb.top)
                                                : c > (bHorz ? rcThumb.right : rcThumb.bottom);
                if (nHitPart != nPart || bHitHorz != bHorz || !rcCurrent.PtInRect(pt) || !bBeyond)
                    break;
            }
            // The last step is cut short at the end of the range: from 30 with a step of 50 and a
            // minimum of 0, W becomes 0.
            W = bDecrease ? std::max(nMin, W - nStep) : std::min(nLimit, W + nStep);
            if (W != GetOverlayBarPos(bHorz, true) && !bVirtual)
                SetOverlayBarPos(bHorz, W, false, true, true);
            if (!::IsWindow(hWnd))
                break;
            // A page area changes size as the thumb moves, so the next tick tests against its
            // current rectangle.
            rcStay = rcCurrent;
            if (nStep > nCount)
                nStep = static_cast<int>(nCount);
            // Dispatches one queued message per step, so painting and other input are not held up
            // by the repeat.
            if (!pumpOne())
                bEnd = true;
            break;
        }
        // Loss of capture, a switch to another program, a cancel request or a key ends the press.
        case WM_CAPTURECHANGED:
        case WM_ACTIVATEAPP:
        case WM_CANCELMODE:
        case WM_KEYDOWN:
        case WM_KEYUP:
            bEnd = true;
            break;
        default:
            // The range covers releases, presses and double clicks from WM_LBUTTONUP to
            // WM_MBUTTONDBLCLK.
            if ((msg.message >= WM_LBUTTONUP && msg.message <= WM_MBUTTONDBLCLK) || !IsOverlayPressStillOn(bInsideMenu))
                bEnd = true;
            else
                bPump = true;
            break;
        }
        if (bEnd || !::IsWindow(hWnd))
            break;
        if (nCount == 0)
            break;
        if (bThumbMove)
        {
            // Converts pixels into positions. A track of 200 and a thumb of 20 leave 180 pixels of
            // travel; with 900 steps, moving 18 pixels changes the position by 90. No travel means
            // that the thumb cannot be dragged.
            const int nSpan = bHorz ? (rcTrack.Width() - rcThumb.Width()) : (rcTrack.Height() - rcThumb.Height());
            if (nSpan < 1)
                break;
            // Reads the pointer's present place rather than the one in the message, so a backlog
            // of moves does not make the thumb lag.
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            const int nDelta = std::clamp(
                static_cast<int>(bHorz ? ptCursor.x - ptPressScreen.x : ptCursor.y - ptPressScreen.y), -nSpan, nSpan);
            const int nCountInt = static_cast<int>(std::min<long long>(nCount, INT_MAX));
            if (nDelta > 0)
                W = std::min(nLimit, nStart + ::MulDiv(nCountInt, nDelta, nSpan));
            else if (nDelta < 0)
                W = std::max(nMin, nStart - ::MulDiv(nCountInt, -nDelta, nSpan));
            else
                W = std::min(nLimit, nStart);
            if (!bVirtual && W != GetOverlayBarPos(bHorz, true))
                SetOverlayBarPos(bHorz, W, false, true, true);
        }
        else if (bPump && !pumpOne())
            break;
    }
    if (!::IsWindow(hWnd))
        return;
    if (nStep != 0)
    {
        ::KillTimer(hWnd, 402);
        ::KillTimer(hWnd, 403);
    }
    m_wScrollWndFlags = static_cast<WORD>(m_wScrollWndFlags & ~OverlayTracking);
    // Writes the final position in every mode, which is the only write in virtual mode. The
    // tracking flag is cleared before it, and the window is tested again after it.
    SetOverlayBarPos(bHorz, W, false, true, true);
    if (::IsWindow(hWnd) && ::GetCapture() == hWnd)
        ::ReleaseCapture();
    // Ends the sequence as a platform scroll bar would. HandleScrollMessage makes no move for this
    // code, but other handlers can use it to finish their work.
    if (::IsWindow(hWnd))
        SendMessage(bHorz ? WM_HSCROLL : WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hWnd));
}

// ---- messages ------------------------------------------------------------------

CRect CExtScrollWnd::GetScrollBarCornerRect() const
{
    // The corner is where the column of the vertical control meets the row of the horizontal one.
    // It is empty unless both controls are visible. A vertical bar at x 383 to 400 and a
    // horizontal one at y 283 to 300 give 383, 283, 400, 300.
    CScrollBar* pHorz = GetScrollBarWindow(SB_HORZ);
    CScrollBar* pVert = GetScrollBarWindow(SB_VERT);
    if (pHorz == nullptr || pVert == nullptr || !pHorz->IsWindowVisible() || !pVert->IsWindowVisible())
        return CRect(0, 0, 0, 0);
    CRect rcHorz, rcVert;
    pHorz->GetWindowRect(&rcHorz);
    pVert->GetWindowRect(&rcVert);
    // The rectangle is built in screen coordinates, and mapping its two corner points converts it
    // to client coordinates.
    CRect rc(rcVert.left, rcHorz.top, rcVert.right, rcHorz.bottom);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The state bits are cleared here and in PostNcDestroy, so an object attached to a second window
// does not carry over the state of the first.
void CExtScrollWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    m_wScrollWndFlags = static_cast<WORD>(m_wScrollWndFlags & ~ScrollWndStateBits);
}

void CExtScrollWnd::PostNcDestroy()
{
    m_wScrollWndFlags = static_cast<WORD>(m_wScrollWndFlags & ~ScrollWndStateBits);
    CWnd::PostNcDestroy();
}

// Turns WM_HSCROLL and WM_VSCROLL into a call of ScrollByCode. Overlay bars appear first, even if
// the message is then ignored.
void CExtScrollWnd::HandleScrollMessage(bool bHorz, WPARAM wParam, LPARAM lParam)
{
    SetOverlayHover(true);
    const HWND hWndBar = reinterpret_cast<HWND>(lParam);
    // The sending control gets the first chance at its own message; if it takes it, no scrolling
    // happens here.
    if (hWndBar != nullptr && ReflectLastMsg(hWndBar))
        return;
    CScrollBar* pBar = GetScrollBarWindow(bHorz ? SB_HORZ : SB_VERT);
    // Skips scroll bars that happen to be children but are not the attached bar of this direction.
    // A null handle, sent by the window's own bar, matches only where no control is attached.
    if ((pBar != nullptr ? pBar->GetSafeHwnd() : nullptr) != hWndBar)
        return;
    const UINT nCode = LOWORD(wParam);
    if (nCode == SB_ENDSCROLL)
        return;
    const UINT nPos = HIWORD(wParam);
    // The direction not meant gets 0xFF, which changes nothing. SB_LINEDOWN, value 1, becomes
    // 0xFF01 for horizontal and 0x01FF for vertical.
    ScrollByCode(bHorz ? ((nCode & 0xFF) | 0xFF00) : (((nCode & 0xFF) << 8) | 0x00FF), nPos, true);
}

// Draws into a caller's device context for WM_PRINT and WM_PRINTCLIENT. Children are asked to draw
// only with PRF_CHILDREN. Overlay bars are not included.
LRESULT CExtScrollWnd::PrintWindowContent(HDC hDC, LPARAM lFlags)
{
    CDC* pDC = CDC::FromHandle(hDC);
    if (pDC == nullptr || hDC == nullptr)
        return 1;
    if ((lFlags & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
    {
        PaintContent(*pDC);
        const CRect rcCorner = GetScrollBarCornerRect();
        if (!rcCorner.IsRectEmpty() && pDC->RectVisible(&rcCorner))
            PaintScrollBarCorner(*pDC, rcCorner);
    }
    if ((lFlags & PRF_CHILDREN) != 0)
        SendDcMessageToChildren(m_hWnd, WM_PRINT, hDC, lFlags, true);
    return 1;
}

// Takes scroll, print and overlay mouse messages before the message map sees them; scroll and
// print messages do not reach the base class from here.
LRESULT CExtScrollWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
        HandleScrollMessage(message == WM_HSCROLL, wParam, lParam);
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return PrintWindowContent(reinterpret_cast<HDC>(wParam), lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        if (IsScrollWndFlag(OverlayScrollBars))
        {
            // A move anywhere in the window shows the bars, not only one over them.
            if (message == WM_MOUSEMOVE)
                SetOverlayHover(true);
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            int nPart = -1;
            bool bHorz = false;
            // A hit on an overlay part ends the handling here, so the content below gets neither
            // the press nor the move.
            if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && HitTestOverlayScrollBars(pt, nPart, bHorz))
            {
                if (message == WM_LBUTTONDOWN)
                    TrackOverlayScrollBar(pt, bHorz, nPart);
                else
                    SetOverlayBarCursor(pt, bHorz, nPart);
                return 0;
            }
        }
        break;
    case WM_DISPLAYCHANGE:
    {
        // The base class runs first, and its handlers may destroy the window, hence the test
        // before the repaint.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Lays out the bar controls, then recomputes the bars and repaints. A minimized window is left
// alone, so its bars and position survive until it is restored.
void CExtScrollWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED)
        return;
    const bool bEnabledH = IsScrollBarEnabled(true);
    const bool bEnabledV = IsScrollBarEnabled(false);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    UpdateScrollBars();
    // Enabling or disabling a bar changes the room for the content, so a second pass works with
    // the new client size.
    if (bEnabledH != IsScrollBarEnabled(true) || bEnabledV != IsScrollBarEnabled(false))
        UpdateScrollBars();
    RefreshContent();
}

// An unhandled wheel message goes on to the default handling, which can offer it to the parent
// window.
BOOL CExtScrollWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (HandleMouseWheel(nFlags, zDelta, pt))
        return TRUE;
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// TRUE reports the background as done, so nothing is erased before OnPaint draws, which avoids
// flicker.
BOOL CExtScrollWnd::OnEraseBkgnd(CDC* pDC)
{
    if (IsScrollWndFlag(SkipEraseBackground))
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

void CExtScrollWnd::OnPaint()
{
    CPaintDC dcPaint(this);
    // Child windows are clipped out first, so the content is not painted over them; the filter
    // decides which ones are left in.
    ExcludeChildAreas(dcPaint.GetSafeHdc(), m_hWnd, KeepTransparentChildFilter);
    const CRect rcCorner = GetScrollBarCornerRect();
    const CPoint ptOffset = GetScrollPositionsOf();
    // The content is drawn with the origin moved by the scroll position: at position 120, content
    // at y 150 appears at y 30. The origin is restored before the corner and the overlay bars,
    // since they use client coordinates. The overlay comes last so that it lies on top.
    auto fnPaintSteps = [&](CDC& dc) {
        CPoint ptOldOrg(0, 0);
        ::OffsetViewportOrgEx(dc.GetSafeHdc(), -ptOffset.x, -ptOffset.y, &ptOldOrg);
        PaintContent(dc);
        ::SetViewportOrgEx(dc.GetSafeHdc(), ptOldOrg.x, ptOldOrg.y, nullptr);
        if (!rcCorner.IsRectEmpty() && dc.RectVisible(&rcCorner))
            PaintScrollBarCorner(dc, rcCorner);
        PaintOverlayScrollBars(dc);
    };
    if (IsScrollWndFlag(BufferedPaint))
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        CExtMemoryDC dc(&dcPaint, IsScrollWndFlag(BufferWholeClient) ? &rcClient : nullptr,
                        CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        // Without a usable buffer the same steps draw straight to the screen.
        if (dc.GetSafeHdc() != nullptr)
        {
            fnPaintSteps(dc);
            return;
        }
    }
    fnPaintSteps(dcPaint);
}

// Disabling switches both bars off, which also scrolls the content back to 0. Enabling computes
// the bars again from the sizes but does not bring the old position back.
void CExtScrollWnd::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    if (bEnable)
        UpdateScrollBars();
    else
        EnableScrollBarControl(SB_BOTH, false);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    RedrawWindow(nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

// Stores only the handle and makes no copy, so by the WM_SETFONT convention the font belongs to
// the sender and has to outlive its use here. The low word of lParam asks for a repaint.
LRESULT CExtScrollWnd::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    if (LOWORD(lParam) != 0)
        Invalidate(TRUE);
    return 0;
}

LRESULT CExtScrollWnd::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

void CExtScrollWnd::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    const DWORD dwStyle = GetStyle();
    if (!IsScrollWndFlag(HideScrollBars) || (dwStyle & (WS_HSCROLL | WS_VSCROLL)) == 0 || lpncsp == nullptr)
        return;
    // The window's own bars take no space: the client area grows over them.
    RECT& rc = lpncsp->rgrc[0];
    // The base class has already taken the bar's room off the rectangle, so it is added back.
    // Where a control is attached, nothing is added.
    if ((dwStyle & WS_HSCROLL) != 0 && GetScrollBarCtrl(SB_HORZ) == nullptr)
        rc.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    if ((dwStyle & WS_VSCROLL) != 0 && GetScrollBarCtrl(SB_VERT) == nullptr)
        rc.right += ::GetSystemMetrics(SM_CXVSCROLL);
}

// The hover timer is kept from the base class; other timers are passed on.
void CExtScrollWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nHoverTimerId)
    {
        OnOverlayHoverTimer();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CExtScrollWnd::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    Invalidate(TRUE);
}

// A settings change can alter the size of scroll bars, so the controls are laid out again before
// the repaint.
void CExtScrollWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    CRect rc;
    CalcClientRectNoBars(rc, true);
    Invalidate(TRUE);
}

// The default handling runs first, so layout and repaint follow the theme change, and its result
// is returned.
LRESULT CExtScrollWnd::OnThemeChanged(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    CRect rc;
    CalcClientRectNoBars(rc, true);
    Invalidate(TRUE);
    return lResult;
}
