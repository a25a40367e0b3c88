// CExtGridBaseWnd: the mouse. The grid's own double-click detection, focus
// taking, resizing started from item edges, selecting by click and by
// dragging (tracking modes 1-7), the press on a selection that may become a
// drag (mode 10), the other buttons, and the messages that end tracking.
#include "toolkit/grid/grid_base_wnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The last left press of any grid of the process.
HWND g_hWndLastGridPress = nullptr;
// Only compared once the window handle has matched. The handle starts out null, which no live grid
// equals, so this start value never takes part in a match.
CPoint g_ptLastGridPress(-32767, -32767);
DWORD g_dwLastGridPressTime = 0;

// A click gets exactly one of these, so the callers compare with == instead of testing bits.
// Ctrl+Shift and Alt are classes of their own, which keeps them out of the branches that ask for
// Ctrl alone or Shift alone.
enum eMouseModifiers
{
    MOUSE_PLAIN,
    MOUSE_SHIFT,
    MOUSE_CTRL,
    MOUSE_CTRL_SHIFT,
    MOUSE_WITH_ALT,
};

// A modifier as it was when the mouse message being handled was taken from
// the queue, not the keyboard's state at handling time.
bool IsMouseModifierHeld(int nVirtKey)
{
    // GetKeyState reports a pressed key in the high bit, which makes the returned SHORT negative.
    // The toggle state sits in the low bit and does not change the sign.
    return ::GetKeyState(nVirtKey) < 0;
}

// The modifier class of a click: Ctrl and Shift from the message's own
// flags, Alt (which has no flag) from the message's key state.
eMouseModifiers ReadMouseModifiers(UINT nFlags)
{
    // Alt is tested first and wins over the other two: Alt+Ctrl is MOUSE_WITH_ALT, not MOUSE_CTRL.
    if (IsMouseModifierHeld(VK_MENU))
        return MOUSE_WITH_ALT;
    const bool bCtrl = (nFlags & MK_CONTROL) != 0;
    const bool bShift = (nFlags & MK_SHIFT) != 0;
    if (bCtrl)
        return bShift ? MOUSE_CTRL_SHIFT : MOUSE_CTRL;
    return bShift ? MOUSE_SHIFT : MOUSE_PLAIN;
}

// These bits say how close the point is to an item's edge, not which item it hit. Resizing needs
// them. The press and drag code masks them out, so that nearing an edge inside the same cell does
// not look like a change of area.
constexpr DWORD kNearEdges = CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT |
                             CExtGridHitTestInfo::HT_NEAR_TOP | CExtGridHitTestInfo::HT_NEAR_BOTTOM;

// A corner carries a left or right flag together with a top or bottom flag, so it fails this test
// and IsEndOuterHit alike. The two tests can never both be true for one hit.
bool IsSideOuterHit(const CExtGridHitTestInfo& hit)
{
    const DWORD f = hit.m_dwAreaFlags;
    return (f & CExtGridHitTestInfo::HT_OUTER) != 0 &&
           (f & (CExtGridHitTestInfo::HT_AREA_LEFT | CExtGridHitTestInfo::HT_AREA_RIGHT)) != 0 &&
           (f & (CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM)) == 0;
}

bool IsEndOuterHit(const CExtGridHitTestInfo& hit)
{
    const DWORD f = hit.m_dwAreaFlags;
    return (f & CExtGridHitTestInfo::HT_OUTER) != 0 &&
           (f & (CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM)) != 0 &&
           (f & (CExtGridHitTestInfo::HT_AREA_LEFT | CExtGridHitTestInfo::HT_AREA_RIGHT)) == 0;
}

// A hit with neither flag is not inner either, so a false result does not mean that a header was
// hit.
bool IsInnerHit(const CExtGridHitTestInfo& hit)
{
    return (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0 &&
           (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_OUTER) == 0;
}

} // namespace

// ---- the resizing seams -------------------------------------------------------------------------

bool CExtGridBaseWnd::GetColumnExtentLimits(int, int&, int&)
{
    // False means that the column cannot be resized, and the two limits stay as the caller set
    // them. Both StartResizeByPress and SetCursorForHit ask here, so a refusal stops the resize
    // and its cursor together.
    return false;
}

bool CExtGridBaseWnd::GetRowExtentLimits(int, int&, int&)
{
    return false;
}

void CExtGridBaseWnd::ClampExtent(int& nExtent, int nMin, int nMax, const CExtGridHitTestInfo&, bool)
{
    // The lower limit is applied first and the upper one last, so nMax wins if the two ever cross.
    // With limits 20 and 300, an extent of 5 becomes 20 and one of 400 becomes 300.
    nExtent = std::min(std::max(nExtent, nMin), nMax);
}

void CExtGridBaseWnd::AdjustResizeHit(CExtGridHitTestInfo&) {}

bool CExtGridBaseWnd::TrackResize(bool, bool, const POINT*)
{
    return false;
}

// ---- drag start helpers -------------------------------------------------------------------------

bool CExtGridBaseWnd::IsDragSelectEnabled()
{
    // While this is false, SelectOnClick refuses each press at once. Mode 10 is then never entered
    // from a press, and the selecting is done straight away by the later steps of
    // OnGridLButtonDown.
    return false;
}

CSize CExtGridBaseWnd::GetDragThreshold()
{
    // OnGridMouseMove compares with a strict "greater than": a move of 3 pixels on either axis
    // still counts as a click, and the fourth starts the drag.
    return CSize(3, 3);
}

void CExtGridBaseWnd::BeginDrag(const CExtGridHitTestInfo&) {}

// Decides whether a press should wait in mode 10 for a possible drag. True makes the caller enter
// that mode and skip its own selecting; false lets the press go on to the normal selection steps.
// Shift and Alt presses are refused, as are headers and hits that lack a column or a row.
bool CExtGridBaseWnd::SelectOnClick(const CExtGridHitTestInfo& hit)
{
    const DWORD dwStyle = GetItemWndStyle();
    if (!IsDragSelectEnabled() || !IsInnerHit(hit) || hit.m_nColNo < 0 || hit.m_nRowNo < 0 ||
        IsMouseModifierHeld(VK_SHIFT) || IsMouseModifierHeld(VK_MENU) || (dwStyle & GBS_FOCUS_UNIT) == 0)
        return false;
    // OnGridMouseMove compares later hits with this one to see whether the pointer has left the
    // pressed cell, and hands it to BeginDrag.
    m_htDragStart = hit;
    const CPoint ptCell(hit.m_nColNo, hit.m_nRowNo);
    SetFocusCell(ptCell, false, false, false, false);
    RefreshContent();
    // A selection that already holds the cell is left as it is, so that all of it can be dragged.
    // If no drag follows, OnGridLButtonUp does the selecting on release.
    if (IsCellSelected(ptCell.x, ptCell.y))
        return true;
    const bool bAdd = IsMouseModifierHeld(VK_CONTROL) && (dwStyle & (GBS_MULTI_ROW_RANGES | GBS_MULTI_COLUMN_RANGES));
    SelectItemByMode(ptCell, !bAdd, false, true);
    // After a Ctrl press that added the cell the result is false, so this press cannot turn into a
    // drag. Otherwise mode 10 needs something selected to drag.
    return bAdd ? false : !IsSelectionEmpty();
}

// ---- clicks -------------------------------------------------------------------------------------

bool CExtGridBaseWnd::HandleCellMouseClick(int, int nEvent, UINT, CPoint)
{
    // Event 0 is a release, 1 a press, 2 a double click, and 3 the plain left press offered a
    // second time just before it selects. A release does not cancel the mode. False tells the
    // caller that the click was not consumed and that its own handling should go on.
    if (nEvent >= 1 && nEvent <= 3 && m_wndContentExpand.GetSafeHwnd() != nullptr)
        SendMessage(WM_CANCELMODE);
    return false;
}

void CExtGridBaseWnd::TakeFocusOnClick()
{
    if (::GetFocus() == m_hWnd || (m_nFocusOnClick != 1 && m_nFocusOnClick != 2))
        return;
    // An MDI child other than the active one is activated first.
    for (HWND hWnd = m_hWnd; hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        // The walk starts at the grid itself and stops at the nearest MDI child, whether or not
        // that one has to be activated.
        if ((::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0)
            continue;
        const HWND hClient = ::GetParent(hWnd);
        // The client is asked for its active child first, so a click inside the active one sends
        // no needless activation.
        if (hClient != nullptr && reinterpret_cast<HWND>(::SendMessage(hClient, WM_MDIGETACTIVE, 0, 0)) != hWnd)
            ::SendMessage(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        break;
    }
    // Comes after the activation, because activating an MDI child can itself move the focus.
    SetFocus();
}

// Returns true when the press was used up by a resize: mode 8 for a column or 9 for a row is then
// set, and the mouse is captured. On each false return no tracking state has been touched, so the
// caller can go on with the same press.
bool CExtGridBaseWnd::StartResizeByPress(const CPoint& pt)
{
    const DWORD dwStyle = GetItemWndStyle();
    if ((dwStyle & (GBS_RESIZE_COLUMNS_FROM_HEADERS | GBS_RESIZE_ROWS_FROM_HEADERS | GBS_RESIZE_COLUMNS_FROM_CELLS |
                    GBS_RESIZE_ROWS_FROM_CELLS)) == 0)
        return false;
    CExtGridHitTestInfo hit(pt);
    // The same arguments as in SetCursorAtPoint, so the press finds the edges for which the resize
    // cursor was shown. Keep the two calls alike.
    HitTest(hit, true, true);
    if (hit.m_nColNo < 0 || hit.m_nRowNo < 0 || (hit.m_dwAreaFlags & kNearEdges) == 0)
        return false;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    // Only the axis whose area type is 0 is moved, since the other number belongs to the header
    // band. A hit on column 4 of a block that spans 3 columns resizes column 6.
    if (nColumnType == 0 || nRowType == 0)
    {
        // A joined block resizes by its last item.
        const CSize sizeSpan = GetJoinSpan(hit.m_nColNo, hit.m_nRowNo, nColumnType, nRowType);
        if (sizeSpan.cx > 1 && nColumnType == 0)
            hit.m_nColNo += sizeSpan.cx - 1;
        if (sizeSpan.cy > 1 && nRowType == 0)
            hit.m_nRowNo += sizeSpan.cy - 1;
    }
    // Named after the direction of the resize: a top or bottom edge changes a row's height, a left
    // or right edge a column's width.
    const bool bNearV =
        (hit.m_dwAreaFlags & (CExtGridHitTestInfo::HT_NEAR_TOP | CExtGridHitTestInfo::HT_NEAR_BOTTOM)) != 0;
    const bool bNearH =
        (hit.m_dwAreaFlags & (CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT)) != 0;
    int nMin = 0, nMax = 0;
    int nMode = 0;
    if ((hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) == 0)
    {
        // On a header, a row needs a side header and a column a top or bottom one; a corner has
        // both types set and matches neither. The limits call stands last because it both gives
        // the final permission and fills nMin and nMax. Where both kinds of edge are near, the row
        // is tried first.
        if (bNearV && nColumnType != 0 && nRowType == 0 && (dwStyle & GBS_RESIZE_ROWS_FROM_HEADERS) != 0 &&
            GetRowExtentLimits(hit.m_nRowNo, nMin, nMax))
            nMode = 9;
        else if (bNearH && nRowType != 0 && nColumnType == 0 && (dwStyle & GBS_RESIZE_COLUMNS_FROM_HEADERS) != 0 &&
                 GetColumnExtentLimits(hit.m_nColNo, nMin, nMax))
            nMode = 8;
    }
    else
    {
        if (bNearV && (dwStyle & GBS_RESIZE_ROWS_FROM_CELLS) != 0 && GetRowExtentLimits(hit.m_nRowNo, nMin, nMax))
            nMode = 9;
        else if (bNearH && (dwStyle & GBS_RESIZE_COLUMNS_FROM_CELLS) != 0 &&
                 GetColumnExtentLimits(hit.m_nColNo, nMin, nMax))
            nMode = 8;
    }
    if (nMode == 0)
        return false;
    const bool bColumns = nMode == 8;
    int nBefore = 0, nAfter = 0;
    int nExtent =
        bColumns ? GetColumnExtent(hit.m_nColNo, nBefore, nAfter) : GetRowExtent(hit.m_nRowNo, nBefore, nAfter);
    // The present extent may lie outside the limits, so it is brought into range before it is
    // stored as the starting value for tracking.
    ClampExtent(nExtent, nMin, nMax, hit, bColumns);
    m_nResizeExtent = nExtent;
    m_nResizeMin = nMin;
    m_nResizeMax = nMax;
    m_nTrackingMode = nMode;
    // Runs before the hit is copied to m_htPressed, so any change made here is what the tracking
    // sees.
    AdjustResizeHit(hit);
    m_htPressed = hit;
    m_ptLastMouse = pt;
    ::SetCapture(m_hWnd);
    // The first argument is true only for this starting call; OnGridMouseMove passes false. It
    // must come last, when the mode, the limits, the pressed hit and the capture are all in place.
    TrackResize(true, false, &pt);
    return true;
}

void CExtGridBaseWnd::OnGridLButtonDown(UINT nFlags, CPoint pt)
{
    // 1. A mode still running ends first.
    if (m_nTrackingMode != 0)
    {
        // SendMessage returns only after the message has been handled, so the mode can be read
        // again at once. If it is still set, the press is dropped and is not recorded for the
        // double click either.
        SendMessage(WM_CANCELMODE);
        if (m_nTrackingMode != 0)
            return;
    }
    // 2. The grid's own double click.
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    const DWORD dwNow = ::GetTickCount();
    // The points must be equal to the pixel. The unsigned subtraction stays right when the tick
    // count wraps: from 0xFFFFFFF0 to 0x00000010 it gives 32 milliseconds.
    const bool bDouble = g_hWndLastGridPress == m_hWnd && g_ptLastGridPress == ptScreen &&
                         dwNow - g_dwLastGridPressTime <= ::GetDoubleClickTime();
    // Stored before any handler runs, since most of the steps below can return early and the next
    // press still needs these values.
    g_hWndLastGridPress = m_hWnd;
    g_ptLastGridPress = ptScreen;
    g_dwLastGridPressTime = dwNow;
    // 3. The focus.
    TakeFocusOnClick();
    // 4. The cell first.
    if (HandleCellMouseClick(1, bDouble ? 2 : 1, nFlags, pt))
        return;
    // 5-6. Resizing from an edge.
    if (StartResizeByPress(pt))
        return;
    // 7. A press that may become a drag.
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    // Resizing has been ruled out by now, so nearness to an edge no longer matters for this press.
    hit.m_dwAreaFlags &= ~kNearEdges;
    if (SelectOnClick(hit))
    {
        m_nTrackingMode = 10;
        // In mode 10 this stays the press point, from which the drag threshold is measured.
        m_ptLastMouse = pt;
        ::SetCapture(m_hWnd);
        return;
    }
    // 8. Selecting by the click.
    const DWORD dwStyle = GetItemWndStyle();
    const DWORD dwUnit = dwStyle & GBS_FOCUS_UNIT;
    // One negative number is let through: where whole columns are selected, a point below the last
    // row still names a column.
    if (dwUnit == 0 || (hit.m_nColNo < 0 && hit.m_nRowNo < 0))
        return;
    const eMouseModifiers eMods = ReadMouseModifiers(nFlags);
    // A click adds to or extends the selection only with Ctrl alone or Shift alone, and only if
    // the style allows several ranges. Plain, Ctrl+Shift and Alt clicks all replace it.
    const bool bReplace = !((dwStyle & GBS_MULTIPLE_RANGES) != 0 && (eMods == MOUSE_CTRL || eMods == MOUSE_SHIFT));
    if (eMods == MOUSE_PLAIN && HandleCellMouseClick(1, 3, nFlags, pt))
        return;
    const int nColumns = GetInnerColumnCount(), nRows = GetInnerRowCount();
    const bool bFocusAtEnd = (dwStyle & GBS_FOCUS_AT_RANGE_END) != 0;
    const bool bDragExtends = (dwStyle & GBS_DRAG_EXTENDS_SELECTION) != 0;
    const bool bRowRanges = (dwStyle & GBS_MULTI_ROW_RANGES) != 0;
    const bool bColumnRanges = (dwStyle & GBS_MULTI_COLUMN_RANGES) != 0;
    const int nRanges = GetSelectionRangeCount();
    // The last range is the one that Shift clicks and drags change. Its left and top are the
    // anchor, and its right and bottom the moving end, so right may be less than left. The empty
    // rectangle is only a filler: each use below first checks nRanges.
    const CRect rcLast = nRanges > 0 ? GetSelectionRange(false, nRanges - 1) : CRect(0, 0, 0, 0);
    CPoint ptFocus = GetFocusCell();
    const int nCol = hit.m_nColNo, nRow = hit.m_nRowNo;
    int nMode = 0;
    if (IsSideOuterHit(hit) || IsEndOuterHit(hit))
    {
        // 9-10. Whole rows from a side header, whole columns from a top or
        // bottom header.
        const bool bRowsBySide = IsSideOuterHit(hit);
        const int nItem = bRowsBySide ? nRow : nCol;
        const bool bAllowed =
            bRowsBySide ? (dwStyle & GBS_ROW_HEADER_SELECT) != 0 && nRow >= 0 && nColumns > 0 &&
                              (dwUnit == GBS_FOCUS_UNIT_ROWS || (dwUnit == GBS_FOCUS_UNIT_CELLS && bRowRanges))
                        : (dwStyle & GBS_COLUMN_HEADER_SELECT) != 0 && nCol >= 0 && nRows > 0 &&
                              (dwUnit == GBS_FOCUS_UNIT_COLUMNS || (dwUnit == GBS_FOCUS_UNIT_CELLS && bColumnRanges));
        if (!bAllowed)
            return;
        const CSize sizeSpan = GetJoinSpan(nCol, nRow, hit.GetAreaColumnType(), hit.GetAreaRowType());
        // The number of further items a joined header covers: a header at row 5 that spans 3 rows
        // gives 2, so rows 5 to 7 are selected. The lower bound keeps a span of 0 from giving -1.
        const int nExtra = std::max(int(bRowsBySide ? sizeSpan.cy : sizeSpan.cx) - 1, 0);
        const bool bNear = (hit.m_dwAreaFlags &
                            (bRowsBySide ? CExtGridHitTestInfo::HT_AREA_LEFT : CExtGridHitTestInfo::HT_AREA_TOP)) != 0;
        // Ranges hold item numbers and include both ends. For a left or top header the range runs
        // backwards, so that its end lies next to the clicked header: with 10 columns, a left
        // header gives left 9 and right 0.
        CRect rcRange;
        if (bRowsBySide)
            rcRange = bNear ? CRect(nColumns - 1, nRow, 0, nRow + nExtra) : CRect(0, nRow, nColumns - 1, nRow + nExtra);
        else
            rcRange = bNear ? CRect(nCol, nRows - 1, nCol + nExtra, 0) : CRect(nCol, 0, nCol + nExtra, nRows - 1);
        const bool bExtendStyle = bRowsBySide ? bRowRanges : bColumnRanges;
        const auto fnEnsure = [this, bRowsBySide](int n) {
            if (bRowsBySide)
                EnsureRowVisible(n, false);
            else
                EnsureColumnVisible(n, false);
        };
        // Without a focus cell the number is negative; 0 gives the row or column that is not being
        // selected a valid focus position.
        if (ptFocus.x < 0)
            ptFocus.x = 0;
        if (ptFocus.y < 0)
            ptFocus.y = 0;
        const CPoint ptItemFocus = bRowsBySide ? CPoint(ptFocus.x, nRow) : CPoint(nCol, ptFocus.y);
        if (eMods == MOUSE_SHIFT && bExtendStyle && nRanges > 0)
        {
            CRect rc = rcLast;
            // Only the moving end of the last range follows a Shift click. With rows 2 to 5
            // selected, a click on row 9 gives 2 to 9, and one on row 0 gives top 2 and bottom 0.
            // A second click on the same item changes nothing.
            LONG& nFar = bRowsBySide ? rc.bottom : rc.right;
            if (nFar != nItem)
            {
                nFar = nItem;
                SetFocusCell(ptItemFocus, false, false, false, false);
                SetSelectionRange(nRanges - 1, rc, false);
                // The far end of a joined block is brought into view first and the clicked item
                // last, so the clicked item has the final say if the block does not fit.
                fnEnsure(nItem + nExtra);
                fnEnsure(nItem);
                RefreshContent();
            }
            return;
        }
        if (!bFocusAtEnd)
            SetFocusCell(ptItemFocus, false, false, false, false);
        SelectRange(rcRange, bReplace, false, false);
        fnEnsure(nItem);
        RefreshContent();
        if (bDragExtends && bExtendStyle)
            nMode = bRowsBySide ? 1 : 2;
    }
    else if (IsInnerHit(hit) && (dwUnit == GBS_FOCUS_UNIT_COLUMNS || dwUnit == GBS_FOCUS_UNIT_ROWS))
    {
        // 11-12. Whole columns or whole rows over inner cells.
        const bool bColumns = dwUnit == GBS_FOCUS_UNIT_COLUMNS;
        const int nItem = bColumns ? nCol : nRow;
        if (nItem < 0)
            return;
        const bool bExtendStyle = bColumns ? bColumnRanges : bRowRanges;
        // One cell stands for the whole item: row 0 for a column, column 0 for a row.
        const bool bItemSelected = bColumns ? IsCellSelected(nCol, 0) : IsCellSelected(0, nRow);
        if (bExtendStyle && IsDragSelectEnabled() &&
            (eMods == MOUSE_PLAIN || (eMods == MOUSE_CTRL && bItemSelected && !bReplace)))
            return;
        // A click beyond the items of one axis keeps the focus position of that axis, raised to 0
        // if there is none. The literal is 0L because the members of CPoint are LONG and std::max
        // needs both arguments of one type.
        const CPoint ptHit(nCol < 0 ? std::max(0L, ptFocus.x) : nCol, nRow < 0 ? std::max(0L, ptFocus.y) : nRow);
        const auto fnEnsure = [this, bColumns, nItem] {
            if (bColumns)
                EnsureColumnVisible(nItem, false);
            else
                EnsureRowVisible(nItem, false);
        };
        if (eMods == MOUSE_SHIFT && bExtendStyle && nRanges > 0)
        {
            CRect rc = rcLast;
            (bColumns ? rc.right : rc.bottom) = nItem;
            SetFocusCell(ptHit, false, false, false, false);
            SetSelectionRange(nRanges - 1, rc, false);
            fnEnsure();
            RefreshContent();
            return;
        }
        SelectRange(bColumns ? CRect(nCol, 0, nCol, nRows - 1) : CRect(0, nRow, nColumns - 1, nRow), bReplace, false,
                    false);
        if (!bFocusAtEnd)
            SetFocusCell(ptHit, false, false, false, false);
        fnEnsure();
        RefreshContent();
        // The numbering is turned round against the headers: 3 is rows and 4 is columns here,
        // while 1 is rows and 2 is columns there.
        if (bDragExtends && bExtendStyle)
            nMode = bColumns ? 4 : 3;
    }
    else if (IsInnerHit(hit) && dwUnit == GBS_FOCUS_UNIT_CELLS)
    {
        // 13. Cells.
        if (nCol < 0 || nRow < 0 || (nCol >= nColumns && GetScrollModeH() != SCROLL_MODE_VIRTUAL) ||
            (nRow >= nRows && GetScrollModeV() != SCROLL_MODE_VIRTUAL))
            return;
        const CPoint ptCell(nCol, nRow);
        const bool bAnyRanges = bColumnRanges || bRowRanges;
        if (!bReplace)
        {
            // A cell that was selected before the press has already gone into mode 10. One found
            // selected here has just been added by SelectOnClick, so it must not be handled a
            // second time.
            if (bAnyRanges && IsDragSelectEnabled() && eMods == MOUSE_CTRL && IsCellSelected(nCol, nRow))
                return;
            if (eMods == MOUSE_SHIFT && bAnyRanges && nRanges > 0)
            {
                CRect rc = rcLast;
                CPoint ptNewFocus = ptFocus;
                // The range grows only along the axes whose style is on. With row ranges only, a
                // range at column 2, row 3 and a Shift click on column 5, row 8 give column 2,
                // rows 3 to 8, and the focus keeps its column.
                if (bColumnRanges)
                {
                    rc.right = nCol;
                    ptNewFocus.x = nCol;
                }
                if (bRowRanges)
                {
                    rc.bottom = nRow;
                    ptNewFocus.y = nRow;
                }
                if (rc != rcLast)
                {
                    SetSelectionRange(nRanges - 1, rc, true);
                    SetFocusCell(ptNewFocus, false, false, false, false);
                }
                return;
            }
            SelectItemByMode(ptCell, false, false, true);
            if (!bFocusAtEnd)
                SetFocusCell(ptCell, true, true, false, false);
        }
        else
            SetFocusCell(ptCell, true, true, true, true);
        // Both range styles give the free rectangle of mode 7; a single one limits the drag to
        // columns (6) or rows (5). With neither, the press selects but is not tracked.
        if (bDragExtends)
            nMode = bColumnRanges && bRowRanges ? 7 : bColumnRanges ? 6 : bRowRanges ? 5 : 0;
    }
    else
        return;
    // 14. Tracking.
    if (nMode != 0)
    {
        m_nTrackingMode = nMode;
        // Modes 1 and 2 later reuse one coordinate of this point to stay on the header.
        m_ptLastMouse = pt;
        ::SetCapture(m_hWnd);
    }
}

void CExtGridBaseWnd::OnGridMouseMove(UINT, CPoint pt)
{
    const DWORD dwStyle = GetItemWndStyle();
    const bool bFocusAtEnd = (dwStyle & GBS_FOCUS_AT_RANGE_END) != 0;
    const int nRanges = GetSelectionRangeCount();
    const CPoint ptFocus = GetFocusCell();
    switch (m_nTrackingMode)
    {
    case 0:
        // With the capture held, moves arrive even when the pointer is over another window, so the
        // window really under it has to be looked up. The grid's own tip and expansion windows do
        // not end the hover, although they cover the cell.
        if (::GetCapture() == m_hWnd)
        {
            CPoint ptScreen = pt;
            ClientToScreen(&ptScreen);
            const HWND hWndUnder = ::WindowFromPoint(ptScreen);
            if (hWndUnder != m_hWnd && hWndUnder != m_wndToolTip.GetSafeHwnd() &&
                hWndUnder != m_wndContentExpand.GetSafeHwnd() && hWndUnder != m_wndTip.GetSafeHwnd())
            {
                EndHover(true);
                return;
            }
        }
        OnHoverMove(pt);
        return;
    case 8:
    case 9:
        TrackResize(false, false, &pt);
        return;
    case 10:
    {
        CExtGridHitTestInfo hit(pt);
        HitTest(hit);
        const CSize sizeThreshold = GetDragThreshold();
        const CPoint& ptPress = m_ptLastMouse;
        // A drag starts when the pointer reaches another cell or area, or goes beyond the
        // threshold. Part flags are masked out, so moving from one part of the cell to another is
        // not enough.
        if (hit.m_nColNo != m_htDragStart.m_nColNo || hit.m_nRowNo != m_htDragStart.m_nRowNo ||
            (hit.m_dwAreaFlags & ~(kNearEdges | CExtGridHitTestInfo::HT_PART_MASK)) !=
                (m_htDragStart.m_dwAreaFlags & ~(kNearEdges | CExtGridHitTestInfo::HT_PART_MASK)) ||
            std::abs(pt.x - ptPress.x) > sizeThreshold.cx || std::abs(pt.y - ptPress.y) > sizeThreshold.cy)
        {
            // Copied before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
            // once, and handling that may reset the tracking state.
            const CExtGridHitTestInfo htStart(m_htDragStart);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            BeginDrag(htStart);
        }
        return;
    }
    default:
        break;
    }
    if (nRanges == 0)
        return;
    CRect rcLast = GetSelectionRange(false, nRanges - 1);
    CPoint ptHitAt = pt;
    // In the header modes the pointer may stray off the header. With a press at x 12, a pointer at
    // (300, 140) is tested at (12, 140) and still finds the row header.
    if (m_nTrackingMode == 1)
        ptHitAt.x = m_ptLastMouse.x;
    else if (m_nTrackingMode == 2)
        ptHitAt.y = m_ptLastMouse.y;
    CExtGridHitTestInfo hit(ptHitAt);
    HitTest(hit);
    const int nCol = hit.m_nColNo, nRow = hit.m_nRowNo;
    const bool bInner = IsInnerHit(hit);
    CPoint ptNewFocus = ptFocus;
    // Only modes 1 and 2 keep this value. Modes 3 to 6 always move the focus, and mode 7 handles
    // it by itself and returns.
    bool bFocusMoves = !bFocusAtEnd;
    switch (m_nTrackingMode)
    {
    case 1:
        if (!IsSideOuterHit(hit) || (dwStyle & GBS_ROW_HEADER_SELECT) == 0 || nRow < 0 || GetInnerColumnCount() <= 0)
            return;
        // The top stays at the row where the range began, so dragging back above it gives a bottom
        // smaller than the top and keeps the direction.
        rcLast.bottom = nRow;
        ptNewFocus.y = nRow;
        break;
    case 2:
        if (!IsEndOuterHit(hit) || (dwStyle & GBS_COLUMN_HEADER_SELECT) == 0 || nCol < 0 || GetInnerRowCount() <= 0)
            return;
        rcLast.right = nCol;
        ptNewFocus.x = nCol;
        break;
    case 3:
    case 4:
        if (!bInner)
            return;
        if (m_nTrackingMode == 3)
        {
            if (nRow < 0)
                return;
            rcLast.bottom = nRow;
        }
        else
        {
            if (nCol < 0)
                return;
            rcLast.right = nCol;
        }
        ptNewFocus = CPoint(nCol >= 0 ? nCol : ptFocus.x, nRow >= 0 ? nRow : ptFocus.y);
        bFocusMoves = true;
        break;
    case 5:
        // A drag that selects rows goes on over the side headers as well, since they name a row
        // just as a cell does.
        if ((!bInner && !IsSideOuterHit(hit)) || nRow < 0)
            return;
        rcLast.bottom = nRow;
        ptNewFocus.y = nRow;
        bFocusMoves = true;
        break;
    case 6:
        if ((!bInner && !IsEndOuterHit(hit)) || nCol < 0)
            return;
        rcLast.right = nCol;
        ptNewFocus.x = nCol;
        bFocusMoves = true;
        break;
    case 7:
    {
        // Moves inside the cell that is already the end of the range are dropped here, before any
        // selecting is done.
        if (!bInner || nCol < 0 || nRow < 0 || (rcLast.right == nCol && rcLast.bottom == nRow))
            return;
        rcLast.right = nCol;
        rcLast.bottom = nRow;
        if (!bFocusAtEnd)
            SetFocusCell(CPoint(nCol, nRow), false, false, false, false);
        // The view does not follow the pointer.
        LockColumnVisibility();
        LockRowVisibility();
        SelectRange(rcLast, false, true, true);
        UnlockRowVisibility();
        UnlockColumnVisibility();
        return;
    }
    default:
        return;
    }
    // If the grid has no focus cell, a mode that moves on one axis leaves the other negative, as
    // in (-1, 7). The focus is then left alone, but the range is still extended.
    if (bFocusMoves && ptNewFocus.x >= 0 && ptNewFocus.y >= 0)
        SetFocusCell(ptNewFocus, false, false, false, false);
    SelectRange(rcLast, false, true, true);
}

// True means that the release is fully handled and must not reach the base class. Leaving mode 10
// always gives true, and the cell gets no release event in that case.
bool CExtGridBaseWnd::OnGridLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_nTrackingMode != 10 || !IsDragSelectEnabled())
    {
        // Tracking ends before the cell hears of the release, so its handler does not run in the
        // middle of a drag.
        if (m_nTrackingMode != 0)
            SendMessage(WM_CANCELMODE);
        return HandleCellMouseClick(1, 0, nFlags, pt);
    }
    // A press on a selection released without a drag.
    SendMessage(WM_CANCELMODE);
    const eMouseModifiers eMods = ReadMouseModifiers(nFlags);
    if (eMods != MOUSE_PLAIN && eMods != MOUSE_CTRL)
        return true;
    const DWORD dwStyle = GetItemWndStyle();
    const DWORD dwUnit = dwStyle & GBS_FOCUS_UNIT;
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    if (dwUnit == 0 || !IsInnerHit(hit) || (hit.m_nColNo < 0 && hit.m_nRowNo < 0))
        return true;
    const CPoint ptCell(hit.m_nColNo, hit.m_nRowNo);
    // SelectOnClick left the selection whole in case a drag came. None did, so a plain click now
    // has its usual effect and selects the clicked item.
    if (eMods == MOUSE_PLAIN)
    {
        SelectItemByMode(ptCell, true, false, false);
        SetFocusCell(ptCell, true, true, false, false);
        RefreshContent();
        return true;
    }
    if ((dwStyle & GBS_MULTIPLE_RANGES) == 0)
        return true;
    const int nColumns = GetInnerColumnCount(), nRows = GetInnerRowCount();
    // Ctrl acts here only on an item that is still selected, and only if the style allows several
    // ranges along that axis. As on the press, one cell at row 0 or column 0 stands for the whole
    // item.
    if (dwUnit == GBS_FOCUS_UNIT_COLUMNS && (dwStyle & GBS_MULTI_COLUMN_RANGES) != 0 && IsCellSelected(ptCell.x, 0))
    {
        SelectRange(CRect(ptCell.x, 0, ptCell.x, nRows - 1), false, false, false);
        EnsureColumnVisible(ptCell.x);
    }
    else if (dwUnit == GBS_FOCUS_UNIT_ROWS && (dwStyle & GBS_MULTI_ROW_RANGES) != 0 && IsCellSelected(0, ptCell.y))
    {
        SelectRange(CRect(0, ptCell.y, nColumns - 1, ptCell.y), false, false, false);
        EnsureRowVisible(ptCell.y);
    }
    else if (dwUnit == GBS_FOCUS_UNIT_CELLS && (dwStyle & (GBS_MULTI_COLUMN_RANGES | GBS_MULTI_ROW_RANGES)) != 0 &&
             IsCellSelected(ptCell.x, ptCell.y))
    {
        if ((dwStyle & GBS_FOCUS_AT_RANGE_END) == 0)
            SetFocusCell(ptCell, true, true, true, true);
        SelectItemByMode(ptCell, false, false, true);
    }
    return true;
}

LRESULT CExtGridBaseWnd::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT nFlags = static_cast<UINT>(wParam);
    // CPoint reads the two halves as signed numbers. This matters during capture, when the pointer
    // can be left of or above the client area.
    const CPoint pt(lParam);
    switch (message)
    {
    case WM_LBUTTONDOWN:
        OnGridLButtonDown(nFlags, pt);
        return 0;
    case WM_LBUTTONUP:
        if (OnGridLButtonUp(nFlags, pt))
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        // Windows sends this in place of the second WM_LBUTTONDOWN, and only to window classes
        // with CS_DBLCLKS. The timing check in OnGridLButtonDown is not run for it.
        if (HandleCellMouseClick(1, 2, nFlags, pt))
            return 0;
        break;
    case WM_MOUSEMOVE:
        // The move is still passed to the base class afterwards, unlike a left press, which never
        // gets there.
        OnGridMouseMove(nFlags, pt);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    {
        // Any other button pressed or released during tracking only ends it; neither the cell nor
        // the base class sees that message.
        if (m_nTrackingMode != 0)
        {
            SendMessage(WM_CANCELMODE);
            return 0;
        }
        const bool bRight = message >= WM_RBUTTONDOWN && message <= WM_RBUTTONDBLCLK;
        const UINT nFirst = bRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        // Relies on the down, up and double-click messages of a button having consecutive values.
        // WM_RBUTTONUP less WM_RBUTTONDOWN is 1, which gives event 0, a release. The button codes
        // are 1 for left, 2 for right and 4 for middle.
        static const int s_arrEvents[3] = {1, 0, 2};
        if (HandleCellMouseClick(bRight ? 2 : 4, s_arrEvents[message - nFirst], nFlags, pt))
            return 0;
        break;
    }
    default:
        break;
    }
    return CExtScrollItemWnd::WindowProc(message, wParam, lParam);
}

// ---- the cursor ---------------------------------------------------------------------------------

bool CExtGridBaseWnd::SetCursorForHit(const CExtGridHitTestInfo& hit)
{
    HCURSOR hCursor = nullptr;
    // 1. Tracking.
    if (m_nTrackingMode == 8 || m_nTrackingMode == 9)
    {
        const bool bColumns = m_nTrackingMode == 8;
        // The extent being tracked decides the shape, so the cursor changes as soon as the item is
        // dragged down to nothing.
        hCursor = bColumns ? (m_nResizeExtent <= 0 ? m_hCursorResizeColumnZero : m_hCursorResizeColumn)
                           : (m_nResizeExtent <= 0 ? m_hCursorResizeRowZero : m_hCursorResizeRow);
        if (hCursor == nullptr)
            hCursor = ::LoadCursor(nullptr, bColumns ? IDC_SIZEWE : IDC_SIZENS);
        ::SetCursor(hCursor);
        return true;
    }
    // The selecting and drag modes keep whatever cursor is showing; true still reports the request
    // as handled.
    if (m_nTrackingMode != 0)
        return true;
    const DWORD dwStyle = GetItemWndStyle();
    const DWORD dwFlags = hit.m_dwAreaFlags;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    const bool bCorner = nColumnType != 0 && nRowType != 0;
    // 2. Resizing edges.
    if ((dwStyle & (GBS_RESIZE_COLUMNS_FROM_HEADERS | GBS_RESIZE_ROWS_FROM_HEADERS | GBS_RESIZE_COLUMNS_FROM_CELLS |
                    GBS_RESIZE_ROWS_FROM_CELLS)) != 0 &&
        hit.m_nColNo >= 0 && hit.m_nRowNo >= 0 && (dwFlags & kNearEdges) != 0 && !bCorner)
    {
        const bool bNearV = (dwFlags & (CExtGridHitTestInfo::HT_NEAR_TOP | CExtGridHitTestInfo::HT_NEAR_BOTTOM)) != 0;
        const bool bNearH = (dwFlags & (CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT)) != 0;
        const bool bInner = (dwFlags & CExtGridHitTestInfo::HT_INNER) != 0;
        int nMin = 0, nMax = 0;
        // The style and edge tests follow StartResizeByPress, rows before columns, so that the
        // cursor promises what a press would do. Change them together.
        const bool bRow = bNearV &&
                          (bInner ? (dwStyle & GBS_RESIZE_ROWS_FROM_CELLS) != 0
                                  : nColumnType != 0 && (dwStyle & GBS_RESIZE_ROWS_FROM_HEADERS) != 0) &&
                          GetRowExtentLimits(hit.m_nRowNo, nMin, nMax);
        const bool bColumn = !bRow && bNearH &&
                             (bInner ? (dwStyle & GBS_RESIZE_COLUMNS_FROM_CELLS) != 0
                                     : nRowType != 0 && (dwStyle & GBS_RESIZE_COLUMNS_FROM_HEADERS) != 0) &&
                             GetColumnExtentLimits(hit.m_nColNo, nMin, nMax);
        if (bRow)
            hCursor = hit.m_rcCell.Height() <= 0 ? m_hCursorResizeRowZero : m_hCursorResizeRow;
        else if (bColumn)
            hCursor = hit.m_rcCell.Width() <= 0 ? m_hCursorResizeColumnZero : m_hCursorResizeColumn;
        if (bRow || bColumn)
        {
            ::SetCursor(hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, bRow ? IDC_SIZENS : IDC_SIZEWE));
            return true;
        }
    }
    // 3. Cell parts, the inner cell, the header selection.
    if ((dwFlags & CExtGridHitTestInfo::HT_PART_F) != 0)
        hCursor = m_arrCellPartCursors[6];
    else if ((dwFlags & CExtGridHitTestInfo::HT_PART_E) != 0)
        hCursor = m_arrCellPartCursors[7];
    else if ((dwFlags & CExtGridHitTestInfo::HT_PART_B) != 0)
        hCursor = m_arrCellPartCursors[8];
    else if ((dwFlags & CExtGridHitTestInfo::HT_PART_BUTTONS) != 0)
    {
        // Part indices 0-3 are the kinds 0-3, kept in the order 2, 3, 1, 0.
        static const int s_arrSlots[4] = {5, 4, 2, 3};
        // Part index 0 reads slot 5 and index 2 reads slot 2. An index outside 0 to 3 leaves the
        // cursor null, and the arrow is used.
        if (hit.m_nPartIndex >= 0 && hit.m_nPartIndex < 4)
            hCursor = m_arrCellPartCursors[s_arrSlots[hit.m_nPartIndex]];
    }
    else if ((dwFlags & CExtGridHitTestInfo::HT_PART_A) != 0)
        hCursor = m_arrCellPartCursors[1];
    else if ((dwFlags & CExtGridHitTestInfo::HT_INNER) != 0 && (hit.m_nColNo >= 0 || hit.m_nRowNo >= 0))
        hCursor = m_arrCellPartCursors[0];
    else if ((dwFlags & CExtGridHitTestInfo::HT_OUTER) != 0 && !bCorner)
    {
        // Column headers use cursors 0 and 1 and row headers 2 and 3, chosen by the sign of the
        // area type. They are shown only where the style lets a header click select.
        if (nRowType != 0 && hit.m_nColNo >= 0 && (dwStyle & GBS_COLUMN_HEADER_SELECT) != 0)
            hCursor = GetHeaderSelectCursor(nRowType < 0 ? 0 : 1);
        else if (nColumnType != 0 && hit.m_nRowNo >= 0 && (dwStyle & GBS_ROW_HEADER_SELECT) != 0)
            hCursor = GetHeaderSelectCursor(nColumnType < 0 ? 2 : 3);
    }
    // 4. The arrow.
    if (hCursor == nullptr)
        hCursor = m_hCursorArrow != nullptr ? m_hCursorArrow : ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hCursor);
    return true;
}

bool CExtGridBaseWnd::SetCursorAtPoint(CPoint pt)
{
    CExtGridHitTestInfo hit(pt);
    HitTest(hit, true, true);
    return SetCursorForHit(hit);
}

bool CExtGridBaseWnd::ResetMouseCursor()
{
    // The point lies outside the client area, so no visible item is under it.
    return SetCursorAtPoint(CPoint(-1, -1));
}

bool CExtGridBaseWnd::CanResizeOuterItem(bool bColumns, const CExtGridHitTestInfo& hit) const
{
    if (hit.HitsNoItem())
        return false;
    bool bRowHeader = false;
    // The kind of header must fit the axis asked for: a row header is refused for columns, and a
    // column header for rows.
    if (!hit.IsOuterHeaderItem(&bRowHeader) || bRowHeader == bColumns)
        return false;
    // The uniform style of an axis rules out resizing a single item on it, and has no effect on
    // the other axis.
    return (GetItemWndStyle() & (bColumns ? GBS_UNIFORM_COLUMNS : GBS_UNIFORM_ROWS)) == 0;
}
