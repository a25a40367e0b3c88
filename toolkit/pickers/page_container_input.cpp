// CExtPageContainerWnd: hit testing, hot and pressed captions, expanding and
// collapsing pages (with the fill style's animation), drag-scrolling and the
// wheel, cursors, and the messages of the hooked page windows.
#include "toolkit/pickers/page_container_wnd.h"

#include "framework/clock.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns mouse, wheel, timer and hooked page messages into hovering, pressing, expanding and
// scrolling. A point is hit-tested against the rectangles the last layout stored in the items:
// captions lead to hover and press, bands and some page areas to drag-scrolling. The hot and
// pressed items, the drag start and the state flags are shared by these handlers and reset
// together in OnCancelModeMsg, which CancelTracking reaches through WM_CANCELMODE. A handler
// therefore copies what it still needs before it calls CancelTracking, and sets new tracking state
// after it.
CPoint PageInputPoint(LPARAM lParam)
{
    // The casts to short keep the sign: a low word of 0xFFFB becomes -5, not 65531. Negative
    // values occur when a captured mouse is left of or above the window.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// The inverse of PageInputPoint. Each value passes through a 16-bit word, so -5 is stored as
// 0xFFFB in its own half and does not spill into the other coordinate.
LPARAM PageInputLParam(const CPoint& pt)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

// A null instance selects the system's predefined cursors. These are shared, so the handles are
// kept in statics and not destroyed.
HCURSOR PageInputCursor(LPCTSTR lpszId)
{
    return ::LoadCursor(nullptr, lpszId);
}

} // namespace

// ---- hit testing --------------------------------------------------------------------------------

void CExtPageContainerWnd::HitTestPoint(HIT_TEST_INFO& hti)
{
    // HitTest leaves these members as they are on its early returns, so they must be reset here. A
    // caller fills in m_pt, in client coordinates, and nothing else.
    hti.m_nItemIndex = -1;
    hti.m_pItem = nullptr;
    hti.m_dwHitCode = HT_NOWHERE;
    HitTest(hti);
}

void CExtPageContainerWnd::HitTest(HIT_TEST_INFO& hti)
{
    if (m_hWnd == nullptr || !IsWindowVisible())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty() || !rcClient.PtInRect(hti.m_pt))
        return;
    // The scroll strip is tested before the items, so it wins where an item rectangle reaches
    // under it. IsScrollBarShown already includes the check that scrolling is possible.
    if (((IsScrollingPossible() && (m_dwStyle & PCS_THIN_SCROLL_AREA) != 0) || IsScrollBarShown()) &&
        !m_rcScrollArea.IsRectEmpty() && m_rcScrollArea.PtInRect(hti.m_pt))
    {
        hti.m_dwHitCode = HT_SCROLL_AREA;
        return;
    }
    // These are the rectangles of the last layout, in client coordinates with the scroll position
    // already subtracted. The first visible match in list order wins.
    for (int i = 0; i < GetItemCount(); ++i)
    {
        PAGE_ITEM_INFO* pItem = m_arrItems[i];
        if (pItem->IsVisible() && pItem->m_rcItem.PtInRect(hti.m_pt))
        {
            hti.m_nItemIndex = i;
            hti.m_pItem = pItem;
            break;
        }
    }
    PAGE_ITEM_INFO* pItem = hti.m_pItem;
    if (pItem == nullptr)
        return;
    const bool bHorz = IsHorizontal();
    if (pItem->m_rcCaption.PtInRect(hti.m_pt))
    {
        hti.m_dwHitCode = HT_CAPTION;
        // The caption loses 2 pixels on each side and 2 more at each end of its length. A vertical
        // container's caption of 200 by 19 leaves an inner area of 192 by 15.
        CRect rc = pItem->m_rcCaption;
        rc.DeflateRect(2, 2);
        if (bHorz)
            rc.DeflateRect(0, 2);
        else
            rc.DeflateRect(2, 0);
        // Places a part of a size at the start of the rest of the caption.
        auto placeAtStart = [&](const CSize& size) {
            // This lambda also shortens rc, so the order of its calls is the order of the parts.
            // Vertical example: with rc at left 4, top 2 and height 15, a 9 by 9 glyph lands at x
            // 4 to 13 and y 5 to 14, and the rest begins at x 15. In the horizontal orientation
            // the start is the bottom edge.
            CRect rcPart;
            if (bHorz)
            {
                rcPart.SetRect(rc.left + (rc.Width() - size.cx) / 2, rc.bottom - size.cy, 0, rc.bottom);
                rcPart.right = rcPart.left + size.cx;
                rc.bottom = rcPart.top - 2;
            }
            else
            {
                rcPart.SetRect(rc.left, rc.top + (rc.Height() - size.cy) / 2, rc.left + size.cx, 0);
                rcPart.bottom = rcPart.top + size.cy;
                rc.left = rcPart.right + 2;
            }
            return rcPart;
        };
        // The glyph must be placed before the icon. Even when the point misses it, the call moves
        // the start of rc past it, which is where the icon begins.
        if ((m_dwStyle & PCS_EXPAND_GLYPH) != 0)
        {
            const CExtPaintManager::GlyphImage* pGlyph = GetExpandGlyph(pItem, pItem->IsExpanded());
            if (pGlyph != nullptr && pGlyph->GetWidth() > 0 && pGlyph->GetHeight() > 0 &&
                placeAtStart(pGlyph->GetSize()).PtInRect(hti.m_pt))
            {
                hti.m_dwHitCode = HT_CAPTION_GLYPH;
                return;
            }
        }
        CExtCmdIcon* pIcon = GetItemIcon(pItem);
        if (pIcon != nullptr && !pIcon->IsEmpty() && pIcon->GetSize().cx > 0 && pIcon->GetSize().cy > 0 &&
            placeAtStart(pIcon->GetSize()).PtInRect(hti.m_pt))
            hti.m_dwHitCode = HT_CAPTION_ICON;
        return;
    }
    // A collapsed item has no page, so whatever lies beside its caption counts as the band on the
    // caption's side.
    if (!pItem->IsExpanded())
    {
        hti.m_dwHitCode = bHorz ? HT_BAND_LEFT : HT_BAND_TOP;
        return;
    }
    const CRect& rcItem = pItem->m_rcItem;
    auto inBand = [&](const CRect& rcBand) { return !rcBand.IsRectEmpty() && rcBand.PtInRect(hti.m_pt); };
    // The band that holds the caption is at least as thick as the caption: with a top margin of 0
    // and a caption 19 high, the top band is 19 high.
    const CRect rcTop(rcItem.left, rcItem.top, rcItem.right,
                      rcItem.top + (bHorz ? m_nMarginTop : std::max<int>(pItem->m_rcCaption.Height(), m_nMarginTop)));
    const CRect rcLeft(rcItem.left, rcItem.top,
                       rcItem.left + (bHorz ? std::max<int>(pItem->m_rcCaption.Width(), m_nMarginLeft) : m_nMarginLeft),
                       rcItem.bottom);
    const CRect rcRight(rcItem.right - m_nMarginRight, rcItem.top, rcItem.right, rcItem.bottom);
    const CRect rcBottom(rcItem.left, rcItem.bottom - m_nMarginBottom, rcItem.right, rcItem.bottom);
    // The caption's band is tested first and so takes the corners it shares with other bands. A
    // band whose margin is 0 is empty and cannot match. What remains is the page itself.
    if (bHorz ? inBand(rcLeft) : inBand(rcTop))
        hti.m_dwHitCode = bHorz ? HT_BAND_LEFT : HT_BAND_TOP;
    else if (bHorz ? inBand(rcTop) : inBand(rcLeft))
        hti.m_dwHitCode = bHorz ? HT_BAND_TOP : HT_BAND_LEFT;
    else if (inBand(rcRight))
        hti.m_dwHitCode = HT_BAND_RIGHT;
    else if (inBand(rcBottom))
        hti.m_dwHitCode = HT_BAND_BOTTOM;
    else
        hti.m_dwHitCode = HT_PAGE;
}

// ---- tracking -----------------------------------------------------------------------------------

void CExtPageContainerWnd::CancelTracking()
{
    // PCST_CANCELLING ends the recursion: releasing the capture in OnCancelModeMsg raises
    // WM_CAPTURECHANGED, which calls back here.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || (m_nState & PCST_CANCELLING) != 0)
        return;
    // Nothing is sent when nothing is tracked, which keeps frequent calls cheap. SendMessage is
    // synchronous, so on return the hot and pressed pointers are already null.
    if ((m_nState & PCST_DRAG_SCROLLING) != 0 || m_pItemHot != nullptr || m_pItemPressed != nullptr ||
        m_hWndEditor != nullptr)
        SendMessage(WM_CANCELMODE);
}

void CExtPageContainerWnd::OnCancelModeMsg()
{
    Default();
    if ((m_nState & PCST_CANCELLING) != 0)
        return;
    // Set for the whole reset, because the steps below release the capture and repaint, and can
    // bring further cancel requests while the state is half cleared.
    m_nState |= PCST_CANCELLING;
    if (m_hWndEditor != nullptr)
    {
        CloseCaptionEditor();
        Invalidate();
    }
    // Tool 1 is the one HoverItem registers for a caption that is cut off.
    if ((m_dwStyle & PCS_TOOLTIPS) != 0 && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DelTool(this, 1);
    CWnd::CancelToolTips();
    m_wndContentExpand.Dismiss();
    if (m_pItemHot != nullptr)
        UnhoverItem();
    if (m_pItemPressed != nullptr)
        ReleaseItem();
    m_ptDragStart.SetPoint(-1, -1);
    // The scroll position reached by the drag is kept. The call with false marks the layout as
    // pending, and the end of this method carries it out.
    if ((m_nState & PCST_DRAG_SCROLLING) != 0)
    {
        m_nDragStartPos = 0;
        m_nState &= ~PCST_DRAG_SCROLLING;
        UpdatePageContainerWnd(false);
    }
    // Another window may hold the capture by now, so it is released only if it is still ours.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The flag is cleared before the final update. A pending layout is run in full; otherwise only
    // the areas already invalidated are painted.
    m_nState &= ~PCST_CANCELLING;
    if ((m_nState & PCST_LAYOUT_PENDING) != 0)
        UpdatePageContainerWnd(true);
    else
        UpdateWindow();
}

// Hovering needs a closed caption editor and an active window that IsWindowInFamily accepts for
// this container. ExpandItem uses the same test to decide whether to animate.
bool CExtPageContainerWnd::CanHoverItems()
{
    return m_hWndEditor == nullptr && CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true);
}

void CExtPageContainerWnd::HoverItem(PAGE_ITEM_INFO* pItem)
{
    // Drops the previous hot item with its timer and tooltip before the new one is set. A null
    // item therefore just ends the hovering.
    CancelTracking();
    if (pItem == nullptr)
        return;
    // The item becomes hot whatever the style; PCS_HOT_TRACK decides only whether the flag that
    // the theme reads is set. Tooltips and expanded content thus work without a hot look.
    m_pItemHot = pItem;
    if ((m_dwStyle & PCS_HOT_TRACK) != 0)
        pItem->m_nFlags |= ITEM_HOVER;
    InvalidateRect(&pItem->m_rcCaption);
    // OnTimerMsg polls the cursor with this timer, which is how leaving the caption is noticed.
    SetTimer(TIMER_HOVER, HOVER_PERIOD, nullptr);
    if ((m_dwStyle & (PCS_EXPAND_CONTENT | PCS_TOOLTIPS)) != 0)
    {
        const bool bHorz = IsHorizontal();
        const CRect& rcCaption = pItem->m_rcCaption;
        // The caption is cut if it is shorter than its measured length, for example 90 pixels
        // where m_sizeCaption asks for 120.
        const bool bCut =
            bHorz ? rcCaption.Height() < pItem->m_sizeCaption.cy : rcCaption.Width() < pItem->m_sizeCaption.cx;
        const CString strText = GetItemText(pItem);
        if (bCut && !strText.IsEmpty())
        {
            if ((m_dwStyle & PCS_EXPAND_CONTENT) != 0)
            {
                // The full rectangle keeps the caption's start edge, which is the bottom in the
                // horizontal orientation and the left otherwise, and grows to the measured length.
                // Its content is painted for m_pItemHot, so that pointer has to be set by now.
                CRect rcFull(rcCaption);
                if (bHorz)
                    rcFull.top = rcFull.bottom - pItem->m_sizeCaption.cy;
                else
                    rcFull.right = rcFull.left + pItem->m_sizeCaption.cx;
                ShowItemContentExpand(m_wndContentExpand, rcCaption, rcFull);
            }
            else if (m_wndToolTip.GetSafeHwnd() != nullptr)
                m_wndToolTip.AddTool(this, strText, &rcCaption, 1);
        }
    }
    if ((m_nState & PCST_LAYOUT_PENDING) != 0)
        UpdatePageContainerWnd(true);
    else
        UpdateWindow();
}

void CExtPageContainerWnd::UnhoverItem()
{
    KillTimer(TIMER_HOVER);
    if (m_pItemHot != nullptr)
    {
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.DelTool(this, 1);
        m_wndContentExpand.Dismiss();
        // The caption must be invalidated before the pointer is cleared, as its rectangle comes
        // from the item.
        InvalidateRect(&m_pItemHot->m_rcCaption);
        m_pItemHot->m_nFlags &= ~ITEM_HOVER;
        m_pItemHot = nullptr;
    }
    // Inside a mini frame the repaint is put off to a one-shot timer that OnTimerMsg handles;
    // elsewhere it happens at once.
    if (DYNAMIC_DOWNCAST(CMiniFrameWnd, GetParentFrame()) != nullptr)
        SetTimer(TIMER_REPAINT, 1, nullptr);
    else
        UpdateWindow();
}

void CExtPageContainerWnd::PressItem(PAGE_ITEM_INFO* pItem)
{
    // Cancelling comes first because it releases the capture taken below. With PCS_NO_PRESS no
    // item gets pressed, so the button release finds none and does not toggle a page.
    CancelTracking();
    if ((m_dwStyle & PCS_NO_PRESS) != 0 || pItem == nullptr)
        return;
    m_pItemPressed = pItem;
    pItem->m_nFlags |= ITEM_PUSHED;
    // With the capture, the button release arrives here even if the mouse has left the window.
    CExtMouseCaptureSink::SetCapture(m_hWnd);
    UpdatePageContainerWnd(true);
}

void CExtPageContainerWnd::ReleaseItem()
{
    if (m_pItemPressed != nullptr)
        m_pItemPressed->m_nFlags &= ~ITEM_PUSHED;
    // The pointer is cleared before the capture is released, so the WM_CAPTURECHANGED that follows
    // finds no press to cancel.
    m_pItemPressed = nullptr;
    UpdatePageContainerWnd(true);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CExtPageContainerWnd::OnTimerMsg(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_REPAINT)
    {
        KillTimer(TIMER_REPAINT);
        if ((m_nState & PCST_LAYOUT_PENDING) != 0)
            UpdatePageContainerWnd(true);
        else
        {
            Invalidate();
            UpdateWindow();
        }
        return;
    }
    // While the cursor is still on the hot item's caption the timer keeps running. In any other
    // case the hover ends here, also when the mouse left without a further move message.
    if (m_pItemHot != nullptr)
    {
        HIT_TEST_INFO hti;
        ::GetCursorPos(&hti.m_pt);
        ScreenToClient(&hti.m_pt);
        HitTestPoint(hti);
        if ((hti.m_dwHitCode & HT_CAPTION_MASK) != 0 && hti.m_pItem == m_pItemHot)
            return;
    }
    KillTimer(TIMER_HOVER);
    CancelTracking();
}

// ---- mouse --------------------------------------------------------------------------------------

void CExtPageContainerWnd::OnLButtonDown(UINT, CPoint point)
{
    HIT_TEST_INFO hti;
    hti.m_pt = point;
    HitTestPoint(hti);
    if ((hti.m_dwHitCode & HT_CAPTION_MASK) != 0)
    {
        CancelTracking();
        PressItem(hti.m_pItem);
        // Stored in screen coordinates and after PressItem, whose cancelling may set the point
        // back to (-1, -1).
        if ((m_dwStyle & PCS_CAPTION_DRAG) != 0)
            ::GetCursorPos(&m_ptDragStart);
        return;
    }
    CPoint ptScreen;
    if (::GetCursorPos(&ptScreen) && CanStartDragScroll(ptScreen) && (m_dwStyle & PCS_NO_DRAG_SCROLL) == 0)
    {
        // Tracking is cancelled before the flag is set, since cancelling would clear it again. The
        // start point and scroll position are stored as a pair for OnMouseMove to measure from.
        CancelTracking();
        m_nState |= PCST_DRAG_SCROLLING;
        m_ptDragStart = ptScreen;
        m_nDragStartPos = m_nScrollPos;
        CExtMouseCaptureSink::SetCapture(m_hWnd);
        SetDragScrollCursor(true);
    }
}

void CExtPageContainerWnd::OnLButtonUp(UINT, CPoint point)
{
    if ((m_nState & PCST_DRAG_SCROLLING) != 0)
        CancelTracking();
    // CancelTracking below clears the member, so the pointer is copied first. It is null after a
    // drag-scroll, and then the release just moves the focus.
    PAGE_ITEM_INFO* pPressed = m_pItemPressed;
    if (pPressed == nullptr)
    {
        if ((m_dwStyle & PCS_NO_FOCUS) == 0)
            SetFocus();
        if ((m_dwStyle & PCS_CAPTION_DRAG) != 0)
            m_ptDragStart.SetPoint(-1, -1);
        return;
    }
    // The hit test comes before CancelTracking, which may lay the items out again. A release away
    // from the pressed caption gives up the click.
    HIT_TEST_INFO hti;
    hti.m_pt = point;
    HitTestPoint(hti);
    const bool bOverPressed = (hti.m_dwHitCode & HT_CAPTION_MASK) != 0 && hti.m_pItem == pPressed;
    CancelTracking();
    // With Ctrl held the click opens the caption editor and does not toggle the page.
    if (::GetKeyState(VK_CONTROL) < 0)
    {
        if (bOverPressed)
            m_hWndEditor = EditItemCaption(pPressed);
        return;
    }
    if (bOverPressed)
        ExpandItem(IndexOfItem(pPressed), !pPressed->IsExpanded(), true, true);
    // An OnItemExpanded handler may have removed the item. IndexOfItem compares pointers without
    // reading the item, so it can tell before pPressed is used again.
    if ((m_dwStyle & PCS_NO_FOCUS) != 0 || IndexOfItem(pPressed) < 0)
        return;
    const HWND hWndPage = pPressed->GetPageHwnd();
    if ((m_dwStyle & PCS_FOCUS_PAGE) != 0 && pPressed->IsExpanded() && hWndPage != nullptr &&
        ::IsWindowEnabled(hWndPage))
        ::SetFocus(hWndPage);
    else
        SetFocus();
}

// While an item is pressed no other caption becomes hot: hovering cancels
// the tracking, which would drop the press.
void CExtPageContainerWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_hWndEditor != nullptr)
        return;
    if ((m_nState & PCST_DRAG_SCROLLING) != 0)
    {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        // Dragging towards the start scrolls towards the end. From y 300 at position 40, a cursor
        // at y 280 gives a distance of 20 and a target of 60; ScrollBy gets the difference from
        // the current position, so errors do not add up.
        const int nDistance = IsHorizontal() ? m_ptDragStart.x - ptCursor.x : m_ptDragStart.y - ptCursor.y;
        const int nBefore = m_nScrollPos;
        ScrollBy(m_nDragStartPos + nDistance - m_nScrollPos, true);
        // At the end of the range the start is moved to the cursor. Without this, a drag 50 pixels
        // past the end would have to come back 50 pixels before the content moved again.
        if (m_nScrollPos == nBefore)
        {
            m_ptDragStart = ptCursor;
            m_nDragStartPos = m_nScrollPos;
        }
        return;
    }
    if (m_pItemPressed != nullptr)
    {
        if ((m_dwStyle & PCS_CAPTION_DRAG) != 0)
        {
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            // Item and start point are copied because CancelTracking resets both before
            // OnCaptionDrag receives them.
            PAGE_ITEM_INFO* pItem = m_pItemPressed;
            const CPoint ptStart = m_ptDragStart;
            if (IsCaptionDragStart(pItem, ptStart.x, ptStart.y, ptCursor.x, ptCursor.y, nFlags))
            {
                CancelTracking();
                OnCaptionDrag(pItem, ptStart.x, ptStart.y, ptCursor.x, ptCursor.y, nFlags);
            }
        }
        return;
    }
    if (!CanHoverItems())
        return;
    HIT_TEST_INFO hti;
    hti.m_pt = point;
    HitTestPoint(hti);
    // The test for a different item keeps every small move from cancelling and restarting the
    // hover. Leaving all captions is left to the timer.
    if ((hti.m_dwHitCode & HT_CAPTION_MASK) != 0 && hti.m_pItem != m_pItemHot)
        HoverItem(hti.m_pItem);
}

bool CExtPageContainerWnd::OnSetCursorMsg()
{
    if (m_hWndEditor != nullptr)
        return false;
    CPoint ptCursor;
    if (!::GetCursorPos(&ptCursor))
        return false;
    // The four-way cursor shows that a drag can start here; during a drag the cursor of the
    // scrolling axis is used.
    if (CanStartDragScroll(ptCursor))
        return SetDragScrollCursor((m_nState & PCST_DRAG_SCROLLING) != 0);
    HIT_TEST_INFO hti;
    hti.m_pt = ptCursor;
    ScreenToClient(&hti.m_pt);
    HitTestPoint(hti);
    return (hti.m_dwHitCode & HT_CAPTION_MASK) != 0 && SetCaptionCursor(hti.m_pItem);
}

// Only the sign counts: 120 and 240 both become 16, while 0 and negative values become -16. The
// caller passes the negated wheel delta, so turning the wheel forward scrolls towards the start.
void CExtPageContainerWnd::GetWheelStep(int& nDelta)
{
    nDelta = nDelta <= 0 ? -16 : 16;
}

bool CExtPageContainerWnd::HandleMouseWheel(int nDelta, bool bOwnMessage)
{
    if (m_hWnd == nullptr || !IsWindowVisible() || !IsWindowEnabled() || (m_nState & PCST_DRAG_SCROLLING) != 0 ||
        m_pItemPressed != nullptr || m_nScrollRange <= 0)
        return false;
    // A wheel message meant for another window is taken only if the cursor is over the container
    // or its scroll bar. The null test matters when there is no bar, as two null handles would
    // compare equal.
    if (!bOwnMessage)
    {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        const HWND hWndUnder = ::WindowFromPoint(ptCursor);
        if (hWndUnder != m_hWnd && (hWndUnder == nullptr || hWndUnder != m_wndScrollBar.GetSafeHwnd()))
            return false;
    }
    int nStep = -nDelta;
    GetWheelStep(nStep);
    // Scrolling moves the captions under the cursor, so the current hover is dropped first. The
    // result is true even at the end of the range, where ScrollBy changes nothing.
    CancelTracking();
    ScrollBy(nStep, true);
    return true;
}

BOOL CExtPageContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control has to see the mouse messages before they are dispatched to time its
    // display.
    if ((m_dwStyle & PCS_TOOLTIPS) != 0 && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_MOUSEWHEEL && HandleMouseWheel(static_cast<short>(HIWORD(pMsg->wParam)), false))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

bool CExtPageContainerWnd::CanStartDragScroll(CPoint ptScreen)
{
    if (m_hWnd == nullptr || !IsWindowVisible() || !IsWindowEnabled() || m_nScrollRange <= 0 || GetItemCount() == 0 ||
        !IsScrollingPossible() || (m_dwStyle & PCS_NO_DRAG_SCROLL) != 0)
        return false;
    HIT_TEST_INFO hti;
    hti.m_pt = ptScreen;
    ScreenToClient(&hti.m_pt);
    HitTestPoint(hti);
    if ((hti.m_dwHitCode & HT_CAPTION_MASK) != 0)
        return false;
    // The bands around a page can be dragged without asking the page. Captions are excluded above
    // because a press there belongs to the item.
    if ((hti.m_dwHitCode & (HT_BAND_LEFT | HT_BAND_RIGHT | HT_BAND_TOP | HT_BAND_BOTTOM)) != 0)
        return true;
    if (hti.m_dwHitCode != HT_PAGE || hti.m_pItem == nullptr)
        return false;
    const HWND hWndPage = hti.m_pItem->GetPageHwnd();
    if (hWndPage == nullptr)
        return false;
    // The page gets a pointer to this local structure, valid only until SendMessage returns. A
    // non-zero answer allows the drag.
    if (::SendMessage(hWndPage, g_nMsgQueryCancelResetDragCursor, reinterpret_cast<WPARAM>(&hti), 0) != 0)
        return true;
    // Without such an answer only a CDialog page qualifies, and only where the cursor is over the
    // dialog itself and not over one of its controls.
    CWnd* pWndPage = CWnd::FromHandlePermanent(hWndPage);
    return pWndPage != nullptr && pWndPage->IsKindOf(RUNTIME_CLASS(CDialog)) && ::WindowFromPoint(ptScreen) == hWndPage;
}

// The move must exceed 9 pixels on at least one axis: 9 does not start a drag, 10 does.
bool CExtPageContainerWnd::IsCaptionDragStart(PAGE_ITEM_INFO*, int xStart, int yStart, int x, int y, UINT)
{
    return (m_dwStyle & PCS_CAPTION_DRAG) != 0 && (std::abs(x - xStart) > 9 || std::abs(y - yStart) > 9);
}

// Called once the press has been cancelled, with the start and current cursor positions in screen
// coordinates. It does nothing here.
void CExtPageContainerWnd::OnCaptionDrag(PAGE_ITEM_INFO*, int, int, int, int, UINT) {}

void CExtPageContainerWnd::ShowItemContentExpand(CExtContentExpandWnd& wnd, const CRect&, const CRect& rcFull)
{
    wnd.ShowOverItem(rcFull, this, CExtContentExpandWnd::ECW_DEFAULT);
}

bool CExtPageContainerWnd::SetDragScrollCursor(bool bDragging)
{
    static const HCURSOR s_hCursorWE = PageInputCursor(IDC_SIZEWE);
    static const HCURSOR s_hCursorNS = PageInputCursor(IDC_SIZENS);
    static const HCURSOR s_hCursorAll = PageInputCursor(IDC_SIZEALL);
    const HCURSOR hCursor = bDragging ? (IsHorizontal() ? s_hCursorWE : s_hCursorNS) : s_hCursorAll;
    if (hCursor == nullptr)
        return false;
    ::SetCursor(hCursor);
    return true;
}

bool CExtPageContainerWnd::SetCaptionCursor(PAGE_ITEM_INFO*)
{
    static const HCURSOR s_hCursorHand = PageInputCursor(IDC_HAND);
    if (s_hCursorHand == nullptr)
        return false;
    ::SetCursor(s_hCursorHand);
    return true;
}

// Hit testing, measuring and the theme all get the glyph here, so its size agrees among them. The
// pointer refers to a static object and is not owned by the caller.
const CExtPaintManager::GlyphImage* CExtPageContainerWnd::GetExpandGlyph(PAGE_ITEM_INFO*, bool bExpanded)
{
    return bExpanded ? &GetMinusGlyph() : &GetPlusGlyph();
}

bool CExtPageContainerWnd::IsExpandAnimationDisabled()
{
    return false;
}

void CExtPageContainerWnd::WaitAnimationStep(DWORD dwMilliseconds)
{
    ::Sleep(dwMilliseconds);
}

// ---- expansion ----------------------------------------------------------------------------------

bool CExtPageContainerWnd::ExpandItem(int nIndex, bool bExpand, bool bBringIntoView, bool bUpdate)
{
    CloseCaptionEditor();
    PAGE_ITEM_INFO* pItem = GetItemAt(nIndex);
    // OnQueryItemExpand can refuse before any flag has changed.
    if (pItem == nullptr || !pItem->IsVisible() || !OnQueryItemExpand(nIndex, bExpand))
        return false;
    int nExpandedVisible = 0;
    PAGE_ITEM_INFO* pOld = nullptr;
    // pOld ends up as the last expanded visible item. The animation uses it only when the count is
    // 1, so there it is the sole one.
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_arrItems[i]->IsVisible() && m_arrItems[i]->IsExpanded())
        {
            ++nExpandedVisible;
            pOld = m_arrItems[i];
        }
    if ((m_nState & PCST_LAYOUT_PENDING) == 0 && bUpdate && bExpand && GetItemCount() > 0 &&
        (m_dwStyle & PCS_KEEP_EXPANDED) != 0 && (m_dwStyle & PCS_NO_ANIMATION) == 0 &&
        (m_dwStyle & PCS_FILL) == PCS_FILL && CanHoverItems() && !pItem->m_rcItem.IsRectEmpty() &&
        nExpandedVisible == 1 && pOld != pItem && !IsExpandAnimationDisabled())
    {
        // Both pages count as expanded during the animation. PCST_ANIMATING keeps RecalcLayout
        // from stretching the last one over the free space, which would override the step sizes.
        pItem->m_nFlags |= ITEM_EXPANDED;
        m_nState |= PCST_ANIMATING;
        const CRect rcNewSaved = pItem->m_rcPreferred;
        const CRect rcOldSaved = pOld->m_rcPreferred;
        const bool bHorz = IsHorizontal();
        CRect R = pOld->m_rcPage;
        R.OffsetRect(-R.left, -R.top);
        // The length the two pages share. One spacing is taken off because two open pages need
        // two: a page 200 high with bottom margin 1 and spacing 1 gives 200.
        const int D = (bHorz ? R.Width() + m_nMarginRight : R.Height() + m_nMarginBottom) - m_nSpacing;
        auto withExtent = [&](int nExtent) {
            CRect rc(R);
            if (bHorz)
                rc.right = rc.left + nExtent;
            else
                rc.bottom = rc.top + nExtent;
            return rc;
        };
        for (int s = 1; s <= ANIMATION_STEPS; ++s)
        {
            const int64_t nStart = CClock::Get().SteadyMilliseconds();
            // The growth is quadratic, slow at first. With D at 200, steps 1 to 5 give 8, 32, 72,
            // 128 and 200, while the old page gets the rest: 192, 168, 128, 72 and 0.
            const int t = static_cast<int>(std::lround(static_cast<double>(s * s) * D / 25.0));
            pItem->m_rcPreferred = withExtent(t);
            pOld->m_rcPreferred = withExtent(D - t);
            UpdatePageContainerWnd(true);
            const int64_t nSpent = CClock::Get().SteadyMilliseconds() - nStart;
            // The time spent on layout and painting is taken off the wait, so a slow step is not
            // delayed further.
            if (nSpent >= 0 && nSpent < ANIMATION_STEP_MS)
                WaitAnimationStep(static_cast<DWORD>(ANIMATION_STEP_MS - nSpent));
        }
        // The steps borrowed m_rcPreferred, so the real sizes are put back. The old item is
        // collapsed and the flag cleared before the last update, which then applies the normal
        // fill layout.
        pItem->m_rcPreferred = rcNewSaved;
        pOld->m_rcPreferred = rcOldSaved;
        pOld->m_nFlags &= ~ITEM_EXPANDED;
        m_nState &= ~PCST_ANIMATING;
        OnItemExpanded(nIndex, bExpand);
        UpdatePageContainerWnd(true);
        return true;
    }
    if ((m_dwStyle & PCS_SINGLE_EXPANDED) != 0 && bExpand)
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != nIndex)
                m_arrItems[i]->m_nFlags &= ~ITEM_EXPANDED;
    // The last expanded visible item may not be collapsed. The call returns false but still brings
    // the item into view if asked.
    if ((m_dwStyle & PCS_KEEP_EXPANDED) != 0 && !bExpand &&
        (nExpandedVisible == 0 || (nExpandedVisible == 1 && pItem->IsExpanded())))
    {
        if (bBringIntoView)
            EnsureItemVisible(nIndex, bUpdate);
        return false;
    }
    if (pItem->IsExpanded() != bExpand)
    {
        if (bExpand)
            pItem->m_nFlags |= ITEM_EXPANDED;
        else
            pItem->m_nFlags &= ~ITEM_EXPANDED;
        // With false this only records the request, so that the update below does a single layout
        // for both the expansion and the scrolling.
        if (bBringIntoView)
            EnsureItemVisible(nIndex, false);
        OnItemExpanded(nIndex, bExpand);
        UpdatePageContainerWnd(bUpdate);
    }
    else
    {
        if (bBringIntoView)
            EnsureItemVisible(nIndex, bUpdate);
        // The notification is sent even though the state was already as asked, so a handler cannot
        // take it as proof of a change.
        OnItemExpanded(nIndex, bExpand);
    }
    return true;
}

// ---- page windows -------------------------------------------------------------------------------

bool CExtPageContainerWnd::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                        LPARAM& lParam)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || GetItemCount() == 0)
        return false;
    // An unknown window gives index -1, for which GetItemAt returns null. Messages of hidden or
    // collapsed pages are not filtered.
    PAGE_ITEM_INFO* pItem = GetItemAt(FindItemByPageWindow(hWndHooked));
    if (pItem == nullptr || !pItem->IsVisible() || !pItem->IsExpanded())
        return false;
    return FilterPageMessage(this, pItem, nMessage, wParam, lParam, lResult);
}

bool CExtPageContainerWnd::FilterPageMessage(CExtHookSink*, PAGE_ITEM_INFO* pItem, UINT nMessage, WPARAM& wParam,
                                             LPARAM& lParam, LRESULT& lResult)
{
    const HWND hWndPage = pItem->GetPageHwnd();
    if (hWndPage == nullptr)
        return false;
    switch (nMessage)
    {
    case WM_SETFOCUS:
        // The page is scrolled into view, but the result is false so that it still handles its own
        // focus message.
        if ((m_dwStyle & PCS_FOCUS_PAGE) != 0)
            EnsureItemVisible(IndexOfItem(pItem), true);
        return false;
    case WM_LBUTTONDOWN:
    {
        CPoint ptCursor;
        if (!::GetCursorPos(&ptCursor) || !CanStartDragScroll(ptCursor))
            return false;
        CPoint pt = PageInputPoint(lParam);
        ::MapWindowPoints(hWndPage, m_hWnd, &pt, 1);
        const HWND hWndFocus = ::GetFocus();
        // The press is kept from the page, so the focus must be moved here. It stays put if it is
        // already in the page, or in the container when the page does not take it.
        if (hWndFocus != hWndPage && (hWndFocus == nullptr || !::IsChild(hWndPage, hWndFocus)))
        {
            if ((m_dwStyle & PCS_FOCUS_PAGE) != 0 && ::IsWindowEnabled(hWndPage))
                ::SetFocus(hWndPage);
            else if (hWndFocus != m_hWnd && (hWndFocus == nullptr || !::IsChild(m_hWnd, hWndFocus)))
                SetFocus();
        }
        // The point is now in the container's client coordinates, and OnLButtonDown starts the
        // drag and takes the capture before this call returns.
        SendMessage(WM_LBUTTONDOWN, wParam, PageInputLParam(pt));
        lResult = 0;
        return true;
    }
    case WM_LBUTTONUP:
    {
        // The page keeps its button releases unless a drag-scroll is running.
        if ((m_nState & PCST_DRAG_SCROLLING) == 0)
            return false;
        CPoint pt = PageInputPoint(lParam);
        ::MapWindowPoints(hWndPage, m_hWnd, &pt, 1);
        SendMessage(WM_LBUTTONUP, wParam, PageInputLParam(pt));
        lResult = 0;
        return true;
    }
    case WM_MOUSEWHEEL:
    {
        CPoint ptCursor;
        if (!::GetCursorPos(&ptCursor) || !CanStartDragScroll(ptCursor))
            return false;
        // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates, so they are
        // converted from the screen and not from the page.
        CPoint pt = PageInputPoint(lParam);
        ScreenToClient(&pt);
        lResult = SendMessage(WM_MOUSEWHEEL, wParam, PageInputLParam(pt));
        return true;
    }
    default:
        return false;
    }
}
