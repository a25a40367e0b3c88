// CExtGridWnd's modal loop of a pressed cell button.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"

// Runs nested message loops that follow a mouse press on a cell button, a header item or a header
// item being dragged. Each loop peeks at the next message without removing it, takes out what it
// handles itself, dispatches the unrelated rest and leaves a message that ends it in the queue. A
// static cell pointer both bars a second loop of the same kind and keeps the current one running.
// TrackHeaderClick ends in a sort or hands over to DragHeaderItem, and drop handling starts after
// the drag loop has cleaned up. The loops share m_htHeaderButton with PaintItemContent, which
// draws the drag image from it. Dispatched messages and callbacks can destroy the window, so the
// handle is checked again before members are used.
CExtGridCell* CExtGridWnd::g_pTrackedButtonCell = nullptr;

namespace {

// Messages that end a button loop and stay queued for whoever comes next.
bool EndsButtonLoop(const MSG& msg, HWND hWnd)
{
    switch (msg.message)
    {
    case WM_KILLFOCUS:
        // Only the grid's own loss of focus ends the loop; a message for another window is
        // dispatched as usual.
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
    // Key messages end a loop as well. The header loops let Shift and Ctrl through by calling
    // IsAllowedModifierKey before they come here.
    if (msg.message >= WM_KEYFIRST && msg.message <= 0x0109)
        return true;
    // The range begins just above WM_LBUTTONUP (0x0202) and includes WM_RBUTTONUP and
    // WM_MBUTTONUP, so a loop waiting for one of those must test for it before calling this.
    return msg.message >= 0x0203 && msg.message <= 0x0209;
}

} // namespace

// False means no press was tracked: no cell, another button loop running, an empty part rectangle,
// or a button that is unknown or disabled. Once the press is taken the answer is true, whether it
// ends in a click, is cancelled or the window is destroyed.
bool CExtGridWnd::TrackCellButton(CExtGridCell* pCell, const CExtGridHitTestInfo& hit)
{
    if (pCell == nullptr || g_pTrackedButtonCell != nullptr || hit.m_rcPart.IsRectEmpty() || m_hWnd == nullptr)
        return false;
    const INT nButton = hit.m_nPartIndex;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    const LONG nColumn = hit.m_nColNo, nRow = hit.m_nRowNo;
    bool bEnabled = false, bStayPressed = false;
    UINT nRepeat = 0;
    // The cell also tells whether the button keeps its pressed look during the click handler, and
    // the repeat interval in milliseconds; 0 means no repeat timer.
    if (!pCell->QueryButtonInfo(nButton, this, nColumn, nRow, nColumnType, nRowType, &bEnabled, nullptr, &bStayPressed,
                                &nRepeat) ||
        !bEnabled)
        return false;
    // A local copy, since after the window's destruction IsWindow must be asked without reading a
    // member.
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
    // Code run by a dispatched message can stop the loop by setting the static pointer to null.
    while (::IsWindow(hWnd) && g_pTrackedButtonCell != nullptr)
    {
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        // Only the repeat timer is handled here; other timers are dispatched further down. The
        // cell gets the tick even with the pointer off the button and can tell by bInside. The
        // count passed is 0 on the first tick, 1 on the second.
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
            // CPoint takes the two halves of lParam as signed, so a captured pointer left of or
            // above the client area gives negative coordinates.
            const CPoint pt(msg.lParam);
            const bool bNow = rcPart.PtInRect(pt) != FALSE;
            // The look changes only when the pointer crosses the button's border, which spares a
            // repaint on every move.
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
            const CPoint pt(msg.lParam);
            // A release on the button is a click, one elsewhere just ends the loop. The pressed
            // look is set again because the release may come inside with the last move seen
            // outside.
            if (rcPart.PtInRect(pt))
            {
                bClick = true;
                pCell->SetButtonPressed(nButton, true);
            }
            break;
        }
        // Swallowed, because scrolling would move the button away from the fixed rcPart.
        if (msg.message == WM_MOUSEWHEEL && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
            continue;
        }
        if (EndsButtonLoop(msg, hWnd))
            break;
        // The queue may have changed since the peek; with nothing to remove, the loop starts over.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        // This loop has taken the quit message out, so it is posted again for the outer loop to
        // end as well.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // Cleared before the click callback, so that the callback can start a button loop of its own.
    g_pTrackedButtonCell = nullptr;
    if (!::IsWindow(hWnd))
        return true;
    KillTimer(m_nTimerIdButtonRepeat);
    // Released only if the grid still holds it; another window may have taken the capture
    // meanwhile.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bClick)
    {
        // An ordinary button goes up before its handler runs. One that stays pressed keeps its
        // look during OnButtonClicked and goes up at the end.
        if (!bStayPressed)
        {
            pCell->SetButtonPressed(nButton, false);
            InvalidateRect(&rcPart);
        }
        pCell->OnButtonClicked(this, nButton, hit.m_rcItem, hit.m_rcCell, hit.m_nVisibleColNo, hit.m_nVisibleRowNo,
                               nColumn, nRow, nColumnType, nRowType);
        // The handler may have destroyed the window or replaced the cell. pCell is only compared
        // here and not used again unless the grid still returns the same one.
        if (!::IsWindow(hWnd) || GetCell(nColumn, nRow, nColumnType, nRowType) != pCell)
            return true;
    }
    pCell->SetButtonPressed(nButton, false);
    InvalidateRect(&rcPart);
    return true;
}

// ---- the header click loop ---------------------------------------------------------------------------

CExtGridCell* CExtGridWnd::g_pTrackedHeaderCell = nullptr;
// Separate from g_pTrackedHeaderCell, which TrackHeaderClick has already cleared when the drag
// begins.
CExtGridCell* CExtGridWnd::g_pDraggedHeaderCell = nullptr;

namespace {

// 2 is the right and 4 the middle button; any other value counts as left.
UINT ButtonUpMessage(int nButton)
{
    return nButton == 2 ? WM_RBUTTONUP : nButton == 4 ? WM_MBUTTONUP : WM_LBUTTONUP;
}

// True for whichever of the three buttons goes up, so the header loops also end on a release that
// is not their own.
bool IsButtonRelease(UINT nMessage)
{
    return nMessage == WM_LBUTTONUP || nMessage == WM_RBUTTONUP || nMessage == WM_MBUTTONUP;
}

// Shift (key flag 0x4) and Ctrl (0x8) may be pressed and released during a
// header loop.
bool IsAllowedModifierKey(const MSG& msg, UINT nKeyFlags)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)
        return false;
    // Each key needs its own flag: with nKeyFlags 0x4, Shift passes while Ctrl goes on to
    // EndsButtonLoop and ends the loop.
    return (msg.wParam == VK_SHIFT && (nKeyFlags & 0x4) != 0) || (msg.wParam == VK_CONTROL && (nKeyFlags & 0x8) != 0);
}

} // namespace

// Follows a press on a header item to one of three ends: a release inside the cell (click), a move
// past the drag threshold (drag), or neither. The cell may take over at the start or at the end;
// the sort or the drag happens only if it does not.
void CExtGridWnd::TrackHeaderClick(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags,
                                   bool bAllowDrag, const CExtGridDataSortOrder* pOrder, bool bMerge, bool bColumns)
{
    if (pCell == nullptr || g_pTrackedHeaderCell != nullptr || m_hWnd == nullptr)
        return;
    g_pTrackedHeaderCell = pCell;
    // True means the cell deals with the press itself. The pointer must be reset here, or later
    // header presses would be refused.
    if (pCell->OnPressTrackBegin(this, hit, nButton, nKeyFlags))
    {
        g_pTrackedHeaderCell = nullptr;
        return;
    }
    const HWND hWnd = m_hWnd;
    const bool bMarks = (m_dwSecondStyle & GSS_HEADER_MARKS) != 0;
    // Marks the pressed item while the button is down; it is emptied while the pointer is outside,
    // unless the style keeps headers pressed.
    m_htHeaderButton = hit;
    if (bMarks)
        Invalidate();
    ::SetCapture(hWnd);
    const CSize sizeThreshold = GetHeaderDragThreshold();
    bool bRowHeader = false;
    hit.IsOuterHeaderItem(&bRowHeader);
    // Row and column headers have their own style bit. With it set, leaving the cell changes
    // neither the mark nor what the cell is told.
    const DWORD dwKeepPressed = bRowHeader ? GSS_KEEP_PRESSED_ROW_HEADERS : GSS_KEEP_PRESSED_COLUMN_HEADERS;
    const UINT nUp = ButtonUpMessage(nButton);
    bool bInside = true, bClick = false, bDrag = false, bLeftTold = false;
    // Compared with pCell itself, so the loop also stops if another cell has been put in the
    // pointer.
    while (::IsWindow(hWnd) && g_pTrackedHeaderCell == pCell)
    {
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            const CPoint pt(msg.lParam);
            const bool bNow = hit.m_rcCell.PtInRect(pt) != FALSE;
            if (bNow != bInside)
            {
                bInside = bNow;
                if ((m_dwSecondStyle & dwKeepPressed) == 0)
                {
                    if (bInside)
                    {
                        m_htHeaderButton = hit;
                        m_htHeaderButton.m_ptClient = pt;
                    }
                    else
                        m_htHeaderButton.Empty();
                    // Remembers that the cell last heard the pointer was outside, so that a
                    // release inside without a move before it can first tell the cell that the
                    // pointer is back.
                    bLeftTold = !bInside;
                    pCell->OnPressTrackMove(this, hit, nButton, nKeyFlags, bInside);
                    if (bMarks)
                        Invalidate();
                }
            }
            // Measured from the press point, and one axis is enough. With a threshold of 4 by 4, a
            // press at (50, 10) becomes a drag at (54, 10), even inside the cell.
            if (bAllowDrag && (std::abs(pt.x - hit.m_ptClient.x) >= sizeThreshold.cx ||
                               std::abs(pt.y - hit.m_ptClient.y) >= sizeThreshold.cy))
            {
                bDrag = true;
                break;
            }
            continue;
        }
        if (IsButtonRelease(msg.message) && msg.hwnd == hWnd)
        {
            const CPoint pt(msg.lParam);
            // Only the pressed button's release inside the cell is a click and is removed. Another
            // release ends the loop and stays queued.
            if (msg.message == nUp && hit.m_rcCell.PtInRect(pt))
            {
                bClick = true;
                ::PeekMessage(&msg, hWnd, nUp, nUp, PM_REMOVE);
                if (bLeftTold)
                    pCell->OnPressTrackMove(this, hit, nButton, nKeyFlags, true);
            }
            break;
        }
        if (msg.message == WM_MOUSEWHEEL && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
            continue;
        }
        // Removed without being dispatched, so a modifier key does not end the press.
        if (IsAllowedModifierKey(msg, nKeyFlags))
        {
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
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
    g_pTrackedHeaderCell = nullptr;
    if (!::IsWindow(hWnd))
        return;
    if (bMarks)
        Invalidate();
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so its handler may have destroyed
    // the window.
    if (!::IsWindow(hWnd))
        return;
    // True from the cell replaces the default action. Otherwise a click sorts only if the caller
    // gave an order, and a passed threshold starts the drag.
    if (!pCell->OnPressTrackEnd(this, hit, nButton, nKeyFlags, bClick, bDrag))
    {
        if (bClick && pOrder != nullptr)
            SortOrderSet(bColumns, *pOrder, bMerge, true, true);
        else if (bDrag && !bClick)
            DragHeaderItem(pCell, hit, nButton, nKeyFlags);
    }
    if (!::IsWindow(hWnd))
        return;
    m_htHeaderButton.Empty();
    if (bMarks)
        Invalidate();
}

// ---- the header-item drag ----------------------------------------------------------------------------

bool CExtGridWnd::IsDragImageCentredOnPointer()
{
    // False keeps the image at the distance from the pointer at which the item was grabbed.
    return false;
}

// Asked when the pointer is over no valid target. A negative index makes the drop a removal; 0 or
// more sends it to OnHeaderItemDroppedAtIndex.
int CExtGridWnd::OnHeaderItemDragOutsideIndex(const CExtGridHitTestInfo&, CPoint)
{
    return -1;
}

void CExtGridWnd::OnHeaderItemDroppedAtIndex(const CExtGridHitTestInfo&, int, CPoint) {}

// hitTarget starts empty and is filled only when all checks pass, so an empty result means there
// is no valid place to drop. The target must be the same kind of header in the same area as the
// dragged item.
void CExtGridWnd::HitTestHeaderDragTarget(const CExtGridHitTestInfo& hitDragged, CExtGridHitTestInfo& hitTarget, int x,
                                          int y)
{
    hitTarget = CExtGridHitTestInfo();
    bool bRowHeader = false;
    if (!hitDragged.IsOuterHeaderItem(&bRowHeader))
        return;
    CExtGridHitTestInfo hit{CPoint(x, y)};
    HitTest(hit, false, false, true);
    bool bTargetRowHeader = false;
    if (!hit.IsOuterHeaderItem(&bTargetRowHeader) || bTargetRowHeader != bRowHeader ||
        hit.GetAreaColumnType() != hitDragged.GetAreaColumnType() ||
        hit.GetAreaRowType() != hitDragged.GetAreaRowType())
        return;
    // The same header line: the same outer column for a row header, the
    // same outer row for a column header.
    if (bRowHeader ? hit.m_nColNo != hitDragged.m_nColNo : hit.m_nRowNo != hitDragged.m_nRowNo)
        return;
    hitTarget = hit;
}

void CExtGridWnd::OnHeaderItemDropped(const CExtGridHitTestInfo& hitDragged, const CExtGridHitTestInfo& hitTarget)
{
    bool bRowHeader = false;
    if (!hitDragged.IsOuterHeaderItem(&bRowHeader) || !hitTarget.IsOuterHeaderItem())
        return;
    // The dragged item's cell, then the target's, may move it themselves.
    if (CExtGridCell* pDragged = GetCellAtHit(hitDragged))
        if (pDragged->OnOuterDndMove(this, hitDragged, hitTarget) != 0)
            return;
    if (CExtGridCell* pTarget = GetCellAtHit(hitTarget))
        if (pTarget->OnOuterDndMove(this, hitDragged, hitTarget) != 0)
            return;
    // The hits hold grid positions while the provider counts in its own numbers, so both must be
    // converted; if either fails, nothing moves.
    ULONG nFrom = 0, nTo = 0;
    const bool bColumns = !bRowHeader;
    const bool bOk =
        bColumns ? ColumnToProvider(hitDragged.m_nColNo, 0, nFrom) && ColumnToProvider(hitTarget.m_nColNo, 0, nTo)
                 : RowToProvider(hitDragged.m_nRowNo, 0, nFrom) && RowToProvider(hitTarget.m_nRowNo, 0, nTo);
    if (!bOk)
        return;
    // nTo is an insertion point: for a target with provider number 4, the first half gives 4 and
    // the second half 5.
    if ((hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0)
        ++nTo;
    OnGridQueryDataProvider().MoveSeries(bColumns, nFrom, nTo, this);
    // Sent, so the cancel has been handled before the content is refreshed.
    SendMessage(WM_CANCELMODE);
    RefreshContent();
}

// Dragging an item out removes it if its cell does so itself, or else if the style bit for its
// direction is set; otherwise the drop has no effect.
void CExtGridWnd::OnHeaderItemDroppedOutside(const CExtGridHitTestInfo& hitDragged)
{
    bool bRowHeader = false;
    if (!hitDragged.IsOuterHeaderItem(&bRowHeader))
        return;
    if (CExtGridCell* pDragged = GetCellAtHit(hitDragged))
        if (pDragged->OnOuterDndRemove(this, hitDragged))
            return;
    const bool bColumns = !bRowHeader;
    if ((m_dwSecondStyle & (bColumns ? GSS_DRAG_OUT_REMOVES_COLUMN : GSS_DRAG_OUT_REMOVES_ROW)) == 0)
        return;
    const int nIndex = bColumns ? hitDragged.m_nColNo : hitDragged.m_nRowNo;
    // A removed column is a key of the row sort order, a removed row of the
    // column sort order.
    CExtGridDataSortOrder order;
    // Asked before the removal, while nIndex still names the item. A sole key does not count, as
    // no other key is left to sort by.
    const bool bKeyOfSeveral =
        SortOrderGet(!bColumns, order) && order.GetCount() > 1 && order.FindItem(LONG(nIndex)) >= 0;
    const int nRemoved = bColumns ? RemoveColumns(nIndex, 1, true) : RemoveRows(nIndex, 1, true);
    // The remaining keys alone may give a different order, so the sort is applied again, but only
    // if something was removed.
    if (nRemoved > 0 && bKeyOfSeveral)
    {
        OnGridQueryDataProvider().SortApply(!bColumns, this);
        RefreshContent();
    }
}

// Moves an image of the item with the pointer and notes on each move what a drop there would do;
// the action itself follows after the loop, with the image and marker gone. The cell can take over
// the drag through OnBeforeOuterDrag.
void CExtGridWnd::DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags)
{
    bool bRowHeader = false;
    if (pCell == nullptr || g_pDraggedHeaderCell != nullptr || m_hWnd == nullptr || !hit.IsOuterHeaderItem(&bRowHeader))
        return;
    if (pCell->OnBeforeOuterDrag(this, hit, nButton, nKeyFlags))
        return;
    const HWND hWnd = m_hWnd;
    // Set before the image window is shown, because PaintItemContent takes the item to draw from
    // it.
    m_htHeaderButton = hit;
    g_pDraggedHeaderCell = pCell;
    const CRect rcDragged = hit.m_rcCell;
    const CPoint ptStart = hit.m_ptClient;
    // The image's place for a pointer position (client coordinates).
    auto fnImageRect = [&](const CPoint& pt) {
        // By default the cell's rectangle moves as far as the pointer has: left edge 100, pressed
        // at x 110, pointer now at 150 gives a left edge of 140. When centred, the image's middle
        // is at the pointer's x and its bottom 4 pixels below the pointer.
        CRect rcImage = rcDragged;
        if (IsDragImageCentredOnPointer())
            rcImage.OffsetRect(pt.x - rcDragged.Width() / 2 - rcDragged.left, pt.y + 4 - rcDragged.bottom);
        else
            rcImage.OffsetRect(pt - ptStart);
        return rcImage;
    };
    m_wndDragImage.ShowOverItem(fnImageRect(ptStart), this,
                                CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE |
                                    CExtContentExpandWnd::ECW_TRANSPARENT);
    ::SetCapture(hWnd);
    ::SetCursor(m_hCursorDragInside);
    const UINT nUp = ButtonUpMessage(nButton);
    const int nDragged = bRowHeader ? hit.m_nRowNo : hit.m_nColNo;
    // At most one of bMove, bRemove and a non-negative nHookIndex holds at a time. All are unset
    // until the pointer moves, so a release before that changes nothing.
    bool bMove = false, bRemove = false;
    int nHookIndex = -1;
    CExtGridHitTestInfo hitTarget;
    CPoint ptLast = ptStart;
    while (::IsWindow(hWnd) && g_pDraggedHeaderCell == pCell)
    {
        MSG msg = {};
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            const CPoint pt(msg.lParam);
            // A mouse move can arrive without a change of position; the hit test and the redrawing
            // are skipped then.
            if (pt == ptLast)
                continue;
            ptLast = pt;
            HitTestHeaderDragTarget(hit, hitTarget, pt.x, pt.y);
            bMove = bRemove = false;
            nHookIndex = -1;
            if (hitTarget.HitsNoItem())
            {
                nHookIndex = OnHeaderItemDragOutsideIndex(hit, pt);
                bRemove = nHookIndex < 0;
                m_wndDragMarker.Dismiss();
            }
            else
            {
                const bool bAfter = (hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0;
                const int nInsert = (bRowHeader ? hitTarget.m_nRowNo : hitTarget.m_nColNo) + (bAfter ? 1 : 0);
                // Both insertion points beside the item leave it in place. For dragged column 3
                // these are 3 (second half of column 2) and 4 (first half of column 4), and the
                // column's own halves give the same two. No marker is shown, and a drop does
                // nothing.
                if (nInsert == nDragged || nInsert == nDragged + 1)
                    m_wndDragMarker.Dismiss();
                else
                {
                    bMove = true;
                    CRect rcMarker = hitTarget.m_rcCell;
                    // The marker shrinks to a line on the edge where the item would go in: no
                    // height for row headers, no width for column headers.
                    if (bRowHeader)
                        rcMarker.top = rcMarker.bottom = bAfter ? rcMarker.bottom : rcMarker.top;
                    else
                        rcMarker.left = rcMarker.right = bAfter ? rcMarker.right : rcMarker.left;
                    m_wndDragMarker.ShowOverItem(
                        rcMarker, this, CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
                }
            }
            ::SetCursor(bRemove ? m_hCursorNoDrop : m_hCursorDragInside);
            if (m_wndDragImage.GetSafeHwnd() != nullptr)
            {
                // fnImageRect works in client coordinates, while the image window is placed on the
                // screen. Only the position changes, never its size.
                CRect rcImage = fnImageRect(pt);
                ClientToScreen(&rcImage);
                m_wndDragImage.SetWindowPos(nullptr, rcImage.left, rcImage.top, 0, 0,
                                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            continue;
        }
        // A release of any of the three buttons ends the drag with the outcome of the last move;
        // only the drag button's own release is taken from the queue.
        if (IsButtonRelease(msg.message))
        {
            if (msg.message == nUp && msg.hwnd == hWnd)
                ::PeekMessage(&msg, hWnd, nUp, nUp, PM_REMOVE);
            break;
        }
        if (msg.message == WM_MOUSEWHEEL && msg.hwnd == hWnd)
        {
            ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
            continue;
        }
        if (IsAllowedModifierKey(msg, nKeyFlags))
        {
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        // Must come after the modifier test, or Shift and Ctrl would cancel too. The key stays
        // queued, since it was only peeked at.
        if (msg.message >= WM_KEYFIRST && msg.message <= 0x0109)
        {
            // Any other key cancels.
            bMove = bRemove = false;
            nHookIndex = -1;
            break;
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
    // Emptied before the drop is handled, so painting during the drop no longer takes the item as
    // dragged.
    m_htHeaderButton.Empty();
    g_pDraggedHeaderCell = nullptr;
    m_wndDragImage.Dismiss();
    m_wndDragMarker.Dismiss();
    if (!::IsWindow(hWnd))
        return;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bMove)
        OnHeaderItemDropped(hit, hitTarget);
    else if (bRemove)
        OnHeaderItemDroppedOutside(hit);
    else if (nHookIndex >= 0)
        OnHeaderItemDroppedAtIndex(hit, nHookIndex, ptLast);
    // Refreshed after each outcome, a cancelled drag included, as long as the drop has not
    // destroyed the window.
    if (::IsWindow(hWnd))
        RefreshContent();
}

// Draws one header cell into rcCell, which serves as item, cell and visible rectangle alike. The
// old font and background mode are put back at the end, so the caller's device context is left as
// it was.
void CExtGridWnd::PaintHeaderDragItem(CDC& dc, int nColumn, int nRow, const RECT& rcCell, DWORD dwAreaCode)
{
    const int nColumnType = AreaColumnType(dwAreaCode), nRowType = AreaRowType(dwAreaCode);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = nullptr;
    if (CFont* pFont = GetFont())
        pOldFont = dc.SelectObject(pFont);
    const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
    // Without a cell, or if the cell declines to draw its background, the base class paints the
    // item; a cell's foreground still goes on top.
    if (pCell == nullptr || !pCell->PaintBackground(this, dc, nColumn, nRow, nColumn, nRow, nColumnType, nRowType,
                                                    rcCell, rcCell, rcCell, dwAreaCode, 0))
        CExtGridBaseWnd::PaintCell(dc, nColumn, nRow, nColumn, nRow, rcCell, rcCell, rcCell, dwAreaCode, 0);
    if (pCell != nullptr)
        pCell->PaintForeground(this, dc, nColumn, nRow, nColumn, nRow, nColumnType, nRowType, rcCell, rcCell, rcCell,
                               dwAreaCode, 0);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldMode);
}

// Serves both the drag image and the expanded content window, and a marked header item goes first.
// False means nothing was drawn here.
bool CExtGridWnd::PaintItemContent(CDC& dc, const RECT& rcItem)
{
    if (!m_htHeaderButton.HitsNoItem())
    {
        // The image of the header item being dragged.
        PaintHeaderDragItem(dc, m_htHeaderButton.m_nColNo, m_htHeaderButton.m_nRowNo, rcItem,
                            m_htHeaderButton.m_dwAreaFlags & 0x0F0F);
        return true;
    }
    // ScheduleContentExpand empties m_htTip when a cell declines to expand, which ends the drawing
    // here.
    if (m_wndContentExpand.GetSafeHwnd() == nullptr || m_htTip.HitsNoItem() || !m_htTip.IsRectValid())
        return false;
    const CExtGridCell* pCell = GetCellAtHit(m_htTip);
    return pCell != nullptr &&
           pCell->PaintExpandedContent(dc, rcItem, this, m_htTip, m_wndContentExpand, m_nContentExpandParam);
}
