// The in-place bar of an inline gallery: three parts, their states, the
// auto-repeat of the arrow parts with the run-on to an aligned row.
#include "toolkit/ribbon/ribbon_gallery_scroll_bar.h"

#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

// Runs the in-place bar as a small state machine: mouse messages move a hot part and a pressed
// flag, UpdatePartStates turns them and the scroll position into part states, and the paint
// manager draws those. A press starts the timer of its part. For the arrows each tick moves the
// bar's own position first and then makes the gallery lay out again. A release leaves the timer
// running, so OnArrowTimer can carry on to an aligned row and stop itself. State refreshes are
// posted to the bar, not done inside the call that changed the position.
IMPLEMENT_DYNCREATE(CExtRibbonGalleryInplaceScrollBar, CExtScrollBar)

namespace {

CPoint GalleryBarPointOf(LPARAM lParam)
{
    // The casts to short keep the sign. Under capture the cursor can be left of the bar, and x =
    // -5 arrives as 0xFFFB, which would otherwise read as 65531.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

CExtRibbonGalleryInplaceScrollBar::CExtRibbonGalleryInplaceScrollBar() = default;
CExtRibbonGalleryInplaceScrollBar::~CExtRibbonGalleryInplaceScrollBar() = default;

CExtRibbonGalleryWnd* CExtRibbonGalleryInplaceScrollBar::GetGalleryWnd() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The gallery is found through the parent window each time, so the result is null when the
    // parent is no gallery window; callers check for that.
    return dynamic_cast<CExtRibbonGalleryWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CObject* CExtRibbonGalleryInplaceScrollBar::GetGallery()
{
    return GetGalleryWnd();
}

bool CExtRibbonGalleryInplaceScrollBar::PaintBar(CDC& dc)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return false;
    pPM->PaintRibbonGalleryScrollButtons(dc, this);
    return true;
}

void CExtRibbonGalleryInplaceScrollBar::MeasureParts()
{
    CExtScrollBar::MeasureParts();
    CExtPaintManager* pPM = GetPaintManager();
    // Set after the base call, which would otherwise have the last word on the width. Without a
    // paint manager the unscaled 15 is used.
    m_nVertBarWidth = pPM != nullptr ? pPM->UiScale(BAR_WIDTH, 0) : int(BAR_WIDTH);
}

// With a range of 0 to 100 and a page of 20 this gives 80. OnArrowTimer adds one and gets 81, the
// highest position a standard scroll bar reaches with that range and page.
int CExtRibbonGalleryInplaceScrollBar::LastScrollPos() const
{
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    const_cast<CExtRibbonGalleryInplaceScrollBar*>(this)->GetScrollInfo(&si, SIF_ALL);
    return si.nMax - static_cast<int>(si.nPage) - si.nMin;
}

void CExtRibbonGalleryInplaceScrollBar::UpdatePartStates(bool bResetHot, bool bResetPressed)
{
    // A disabled part counts as neither hot nor pressed, so it falls back to normal here and the
    // tests below decide afresh whether it stays disabled. Those tests run last and therefore
    // override hot and pressed too.
    for (int& nState : m_arrPartStates)
        if ((nState != STATE_HOT && nState != STATE_PRESSED) || (nState == STATE_HOT && bResetHot) ||
            (nState == STATE_PRESSED && bResetPressed))
            nState = STATE_NORMAL;
    if (m_hWnd == nullptr)
        return;
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(&si, SIF_ALL);
    const bool bDisabled = !IsWindowEnabled();
    if (bDisabled || si.nPos == si.nMin)
        m_arrPartStates[PART_LINE_UP] = STATE_DISABLED;
    if (bDisabled || si.nPos >= si.nMax - static_cast<int>(si.nPage) - si.nMin - 1)
        m_arrPartStates[PART_LINE_DOWN] = STATE_DISABLED;
}

int CExtRibbonGalleryInplaceScrollBar::HitTestPart(int x, int y) const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return PART_NOWHERE;
    CPoint pt(x, y);
    // One negative coordinate is enough to switch to the live cursor position, so a captured move
    // left of or above the bar is tested against where the cursor is now.
    if (x < 0 || y < 0)
    {
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
    }
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!rcClient.PtInRect(pt))
        return PART_NOWHERE;
    for (int nPart = PART_LINE_UP; nPart <= PART_OPEN_POPUP; ++nPart)
        if (GetPartRect(nPart).PtInRect(pt))
            return nPart;
    return PART_NOWHERE;
}

CRect CExtRibbonGalleryInplaceScrollBar::GetPartRect(int nPart) const
{
    if (nPart < PART_LINE_UP || nPart > PART_OPEN_POPUP || m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int nBand = rcClient.Height() / 3;
    CRect rc(rcClient.left, rcClient.top + nBand * nPart, rcClient.right, rcClient.top + nBand * (nPart + 1));
    // The division drops up to two pixels, and the last part takes them: a height of 50 gives
    // bands of 16, so the parts span 0-16, 16-32 and 32-50.
    if (nPart == PART_OPEN_POPUP)
        rc.bottom = rcClient.bottom;
    return rc;
}

void CExtRibbonGalleryInplaceScrollBar::PostRefresh()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        PostMessage(MSG_REFRESH_PARTS, 0, 0);
}

void CExtRibbonGalleryInplaceScrollBar::SetPositionAndRefresh(int nPos, bool bRedraw)
{
    SetScrollPos(nPos, bRedraw ? TRUE : FALSE);
    PostRefresh();
}

bool CExtRibbonGalleryInplaceScrollBar::IsAlignedAfterScroll(int dy)
{
    // The flag is used up by the first question after it was set, whatever dy is. Extra calls
    // between a press and the first tick after the release would therefore change how a short
    // click scrolls.
    if (m_bSkipAlignment)
    {
        m_bSkipAlignment = false;
        return false;
    }
    CExtRibbonGalleryWnd* pGallery = GetGalleryWnd();
    // Without a gallery there is nothing to line up, and true lets a released arrow's timer stop.
    if (pGallery == nullptr)
        return true;
    CRect rcClient;
    pGallery->GetClientRect(&rcClient);
    // Item rectangles are those of the current layout, so scrolling down by dy brings to the top
    // whatever now starts at top + dy. With rows at 8 and 40 and the top at 0, dy = 8 is aligned;
    // dy = 10 is not, and the walk ends at 40. Ending early relies on tops growing in list order.
    const int nTop = rcClient.top + dy;
    CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pRoot = pGallery->ItemGetRoot();
    for (auto* pGroup = pRoot != nullptr ? pRoot->m_pFirstChild : nullptr; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        if (pGroup->IsDisplayed())
        {
            const int nCaptionTop = pGallery->ItemGetRect(pGroup).top;
            if (nCaptionTop == nTop)
                return true;
            if (nCaptionTop > nTop)
                return false;
        }
        if (!pGallery->ItemIsExpanded(pGroup))
            continue;
        for (auto* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext)
        {
            if (!pItem->IsVisible())
                continue;
            const int nItemTop = pGallery->ItemGetRect(pItem).top;
            if (nItemTop == nTop)
                return true;
            if (nItemTop > nTop)
                return false;
        }
    }
    return false;
}

void CExtRibbonGalleryInplaceScrollBar::KillPartTimers()
{
    for (UINT nId = TIMER_FIRST; nId < TIMER_FIRST + 3; ++nId)
        KillTimer(nId);
}

void CExtRibbonGalleryInplaceScrollBar::OnBarMouseMove(CPoint pt)
{
    // While a button is held the hot part stays the pressed one, even off the bar; OnArrowTimer
    // and OnBarLButtonUp depend on that.
    if (m_bPressed)
        return;
    const int nPart = HitTestPart(pt.x, pt.y);
    if (nPart == m_nHotPart)
        return;
    AnimateChange(0, [&]() {
        m_nHotPart = nPart;
        UpdatePartStates(true, true);
        if (nPart != PART_NOWHERE && m_arrPartStates[nPart] != STATE_DISABLED)
        {
            m_arrPartStates[nPart] = STATE_HOT;
            // Capture keeps the moves coming after the cursor leaves the bar. The first one
            // outside hits PART_NOWHERE, which clears the hot look and gives the capture back.
            if (::GetCapture() != m_hWnd)
                SetCapture();
        }
        else if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    });
    Invalidate(FALSE);
}

void CExtRibbonGalleryInplaceScrollBar::OnBarLButtonDown(CPoint pt)
{
    const int nPart = HitTestPart(pt.x, pt.y);
    if (nPart == PART_NOWHERE)
        return;
    CExtRibbonGalleryWnd* pGallery = GetGalleryWnd();
    // The gallery is asked first; a true answer means it took the press, and the bar then neither
    // captures nor starts a timer.
    if (pGallery != nullptr && pGallery->OnInplaceScrollBarPart(nPart, true))
        return;
    AnimateChange(2, [&]() {
        m_nHotPart = nPart;
        m_bPressed = true;
        UpdatePartStates(true, true);
        m_arrPartStates[nPart] = STATE_PRESSED;
    });
    if (::GetCapture() != m_hWnd)
        SetCapture();
    KillPartTimers();
    // Cleared first so that the next call really measures. The flag then records whether the
    // gallery is aligned at the press; if so, the first tick after the release must not stop on
    // the row it already shows. Held ticks never ask about alignment, so the flag lasts until
    // then.
    m_bSkipAlignment = false;
    m_bSkipAlignment = IsAlignedAfterScroll(0);
    SetTimer(TIMER_FIRST + nPart, TIMER_PERIOD_MS, nullptr);
    Invalidate(FALSE);
}

void CExtRibbonGalleryInplaceScrollBar::OnBarLButtonUp(CPoint pt)
{
    if (!m_bPressed)
        return;
    // Saved before the reset below, which sets m_nHotPart to PART_NOWHERE. No timer is killed
    // here, because an arrow's timer has to finish the run to the next aligned row.
    const int nPressedPart = m_nHotPart;
    AnimateChange(3, [&]() {
        m_bPressed = false;
        m_nHotPart = PART_NOWHERE;
        UpdatePartStates(true, true);
    });
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate(FALSE);
    // The released look is painted at once, before the gallery acts on the click and possibly
    // opens its popup. Only a release over the pressed part counts as a click.
    UpdateWindow();
    if (nPressedPart != PART_NOWHERE && HitTestPart(pt.x, pt.y) == nPressedPart)
        if (CExtRibbonGalleryWnd* pGallery = GetGalleryWnd())
            pGallery->OnInplaceScrollBarPart(nPressedPart, false);
}

void CExtRibbonGalleryInplaceScrollBar::OnBarCancelMode()
{
    // Giving up the capture can bring further messages while the reset is still under way; the
    // flag turns a nested call away. The timers are left alone, so an arrow runs on as after a
    // release.
    if (m_bInCancelMode)
        return;
    m_bInCancelMode = true;
    if (m_nHotPart != PART_NOWHERE)
    {
        m_bPressed = false;
        m_nHotPart = PART_NOWHERE;
        UpdatePartStates(true, true);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(FALSE);
    }
    m_bInCancelMode = false;
}

void CExtRibbonGalleryInplaceScrollBar::OnArrowTimer(int nPart)
{
    const UINT nTimer = TIMER_FIRST + nPart;
    const bool bStillHot = m_nHotPart == nPart;
    const bool bHeld = m_bPressed;
    if (m_bPressed && HitTestPart() != nPart)
    {
        // Held off the part: the scrolling pauses until the cursor returns.
        if (!bStillHot)
            KillTimer(nTimer);
        return;
    }
    // After the release a run ends as soon as a row is aligned. The timer lives on while the
    // cursor has made this part hot again, and is killed by a later tick.
    if (!m_bPressed && IsAlignedAfterScroll(0))
    {
        if (!bStillHot)
            KillTimer(nTimer);
        return;
    }
    const int nStart = GetScrollPos();
    const int nEnd = nPart == PART_LINE_UP ? 0 : LastScrollPos() + 1;
    int nPos = nStart;
    bool bStop = false;
    // Moves pixel by pixel so that a released arrow can stop inside a tick. From 37 with a row 3
    // pixels further down it ends at 40, while a held arrow goes on to 42.
    for (int nStep = 0; nStep < int(PIXELS_PER_TICK); ++nStep)
    {
        if (nPos == nEnd || (nPart == PART_LINE_UP ? nPos < nEnd : nPos > nEnd))
        {
            bStop = true;
            break;
        }
        nPos += nPart == PART_LINE_UP ? -1 : 1;
        if (!bHeld && IsAlignedAfterScroll(nPos - nStart))
        {
            bStop = true;
            break;
        }
    }
    if (nPos == nEnd)
        bStop = true;
    if (nPos != nStart)
    {
        // The bar holds the gallery's position: it moves first, then the
        // gallery lays its content out at the new position.
        SetPositionAndRefresh(nPos, true);
        if (CExtRibbonGalleryWnd* pGallery = GetGalleryWnd())
        {
            pGallery->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(m_hWnd));
            // The next tick measures alignment against the new positions.
            pGallery->RecalcLayout(false, 0);
        }
    }
    if (bStop && !bStillHot)
        KillTimer(nTimer);
}

LRESULT CExtRibbonGalleryInplaceScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case MSG_REFRESH_PARTS:
        UpdatePartStates(false, false);
        Invalidate(TRUE);
        UpdateWindow();
        return 0;
    case WM_CANCELMODE:
        OnBarCancelMode();
        return 0;
    case WM_MOUSEMOVE:
        OnBarMouseMove(GalleryBarPointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnBarLButtonDown(GalleryBarPointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnBarLButtonUp(GalleryBarPointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        if (CExtRibbonGalleryWnd* pGallery = GetGalleryWnd())
        {
            CPoint point = GalleryBarPointOf(lParam);
            ClientToScreen(&point);
            pGallery->TrackOwnerButtonContextMenu(point);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_TIMER:
        // Only the arrow timers scroll. The popup part's press starts a timer as well, but its
        // ticks do nothing except end it once that part is no longer hot.
        if (wParam == TIMER_FIRST + PART_LINE_UP || wParam == TIMER_FIRST + PART_LINE_DOWN)
        {
            OnArrowTimer(static_cast<int>(wParam - TIMER_FIRST));
            return 0;
        }
        if (wParam == TIMER_FIRST + PART_OPEN_POPUP)
        {
            if (m_nHotPart != PART_OPEN_POPUP)
                KillTimer(wParam);
            return 0;
        }
        break;
    default:
        break;
    }
    // Decided before the base class runs, with the refresh posted afterwards, so the part states
    // are computed from the range and position the message has set.
    const bool bChanges = m_hWnd != nullptr && IsStateChangeMessage(message);
    const LRESULT lResult = CExtScrollBar::WindowProc(message, wParam, lParam);
    if (bChanges)
        PostRefresh();
    return lResult;
}
