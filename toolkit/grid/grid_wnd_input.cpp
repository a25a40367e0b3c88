// CExtGridWnd: its side of the keyboard and the mouse. Enter moving the
// focus down, Enter and F2 starting an edit, system keys for the focused
// cell, the Tab command pairs, and a click: best fit on a divider's double
// click, the cell's own click, editing started by the mouse.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

namespace {

// A modifier as it was when the key or click being handled was taken from
// the queue (a click's own flags say the same for Ctrl and Shift).
bool IsGridKeyHeld(int nVirtKey)
{
    // The down state is the high bit, which makes the returned SHORT negative. A toggled but
    // released key gives 1 and does not count as held.
    return ::GetKeyState(nVirtKey) < 0;
}

// The four edge bits of a hit. HandleCellMouseClick takes a hit with one of them as a divider
// candidate.
constexpr DWORD kGridNearEdges = CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT |
                                 CExtGridHitTestInfo::HT_NEAR_TOP | CExtGridHitTestInfo::HT_NEAR_BOTTOM;

} // namespace

// Three stages, each reached only if the one before did not take the key: the base class, plain
// Enter as a focus move, then the focused cell. With bExecute false the Enter stage only answers
// that it would take the key; base and cell get the flag passed on.
bool CExtGridWnd::HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CExtGridBaseWnd::HandleAccelKey(bExecute, nChar, nRepCnt, nFlags))
        return true;
    // Enter held with Alt, Ctrl or Shift is no focus move and goes on to the focused cell.
    if (nChar == VK_RETURN && (m_dwBehaviour & 0x10000000) != 0 && !IsGridKeyHeld(VK_MENU) &&
        !IsGridKeyHeld(VK_CONTROL) && !IsGridKeyHeld(VK_SHIFT))
    {
        // Sent rather than posted, so the Down key has been handled, by the same path as a real
        // arrow key, before true is returned. The repeat count is fixed at 1 whatever nRepCnt
        // says.
        if (bExecute)
            SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        return true;
    }
    // The focused cell's own keys.
    const CPoint ptFocus = GetFocusCell();
    // Both coordinates must be set; a focus with only a row or only a column has no cell to ask.
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CExtGridCell* pCell = GetEventCell(ptFocus.x, ptFocus.y, 0, 0);
    return pCell != nullptr && pCell->OnCellKeyDown(this, bExecute, nChar, nRepCnt, nFlags);
}

// The event handlers in this file fetch their cell through this one lookup, which here is plain
// GetCell. The focused cell is asked for with area types 0, 0; mouse handlers pass the types of
// the hit.
CExtGridCell* CExtGridWnd::GetEventCell(int nColumn, int nRow, int nColumnType, int nRowType)
{
    return GetCell(nColumn, nRow, nColumnType, nRowType);
}

// Each key has its own behaviour bit: 0x20000000 for F2, 0x100000 for Enter. True means the key
// was taken; the result of EditCell is not looked at.
bool CExtGridWnd::HandleEditKey(UINT nChar)
{
    if ((nChar == VK_F2 && (m_dwBehaviour & 0x20000000) != 0) ||
        (nChar == VK_RETURN && (m_dwBehaviour & 0x100000) != 0))
    {
        EditCell(-1, -1, 0, 0, true, nullptr);
        return true;
    }
    return false;
}

// The base class runs first and its answer is dropped; the return value is the focused cell's
// alone, or false without such a cell.
bool CExtGridWnd::HandleCellKey(bool bDown, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CExtGridBaseWnd::HandleCellKey(bDown, nChar, nRepCnt, nFlags);
    const CPoint ptFocus = GetFocusCell();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CExtGridCell* pCell = GetEventCell(ptFocus.x, ptFocus.y, 0, 0);
    return pCell != nullptr && pCell->OnCellSysKey(this, bDown, nChar, nRepCnt, nFlags);
}

// Takes Tab before it is dispatched. The window check leaves a Tab typed in a child window to the
// base class, and so do Alt and Ctrl held with it. TRUE tells the caller that the message is used
// up.
BOOL CExtGridWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && pMsg->hwnd == m_hWnd && !IsGridKeyHeld(VK_MENU) &&
        !IsGridKeyHeld(VK_CONTROL))
    {
        // The column pair first, else the row pair; each key only with its
        // own bit.
        const DWORD dwEnabled = GetEnabledCommands();
        DWORD dwNext = 0, dwPrevious = 0;
        // One bit of the column pair is enough to choose that pair. With only the next-column bit
        // on, Shift+Tab finds its command disabled and goes to the base class, even if the row
        // commands are enabled.
        if ((dwEnabled & (GBC_FOCUS_NEXT_COLUMN | GBC_FOCUS_PREVIOUS_COLUMN)) != 0)
        {
            dwNext = GBC_FOCUS_NEXT_COLUMN;
            dwPrevious = GBC_FOCUS_PREVIOUS_COLUMN;
        }
        else if ((dwEnabled & (GBC_FOCUS_NEXT_ROW | GBC_FOCUS_PREVIOUS_ROW)) != 0)
        {
            dwNext = GBC_FOCUS_NEXT_ROW;
            dwPrevious = GBC_FOCUS_PREVIOUS_ROW;
        }
        const DWORD dwCommand = IsGridKeyHeld(VK_SHIFT) ? dwPrevious : dwNext;
        // dwCommand is 0 when neither pair has an enabled bit.
        if (dwCommand != 0 && (dwEnabled & dwCommand) != 0)
        {
            ExecuteAccelCommand(dwCommand, nullptr, true);
            return TRUE;
        }
    }
    return CExtGridBaseWnd::PreTranslateMessage(pMsg);
}

// A column can be fitted only from an outer row above or below inner columns, and a row only from
// an outer column beside inner rows. Corners, where both types are non-zero, and inner cells,
// where both are 0, are refused, as are uniform columns or rows. The item's index plays no part.
bool CExtGridWnd::CanBestFitAtDivider(bool bColumn, int, const CExtGridHitTestInfo& hit)
{
    const DWORD dwStyle = GetItemWndStyle();
    if (bColumn)
        return hit.GetAreaRowType() != 0 && hit.GetAreaColumnType() == 0 && (dwStyle & GBS_UNIFORM_COLUMNS) == 0;
    return hit.GetAreaColumnType() != 0 && hit.GetAreaRowType() == 0 && (dwStyle & GBS_UNIFORM_ROWS) == 0;
}

// Offers the click in a fixed order: base class, divider, cell, edit. The base class's answer is
// ignored, and true from a later stage ends the handling. nButton 1 is the left button and nEvent
// 2 a double click.
bool CExtGridWnd::HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt)
{
    CExtGridBaseWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    if (hit.HitsNoItem() || hit.m_nColNo < 0 || hit.m_nRowNo < 0)
        return false;
    const DWORD dwStyle = GetItemWndStyle();
    const DWORD dwSecond = m_dwSecondStyle;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    const DWORD dwNear = hit.m_dwAreaFlags & kGridNearEdges;
    // A divider's double click.
    if (nButton == 1 && nEvent == 2 && dwNear != 0 && (dwSecond & 0x3C000) != 0)
    {
        const bool bNearLeft = (dwNear & CExtGridHitTestInfo::HT_NEAR_LEFT) != 0;
        const bool bNearRight = (dwNear & CExtGridHitTestInfo::HT_NEAR_RIGHT) != 0;
        const bool bNearTop = (dwNear & CExtGridHitTestInfo::HT_NEAR_TOP) != 0;
        const bool bNearBottom = (dwNear & CExtGridHitTestInfo::HT_NEAR_BOTTOM) != 0;
        // Columns are tried before rows, so a hit near both the right and the bottom edge counts
        // as a column divider unless columns are uniform. The left edge of column 0 has no column
        // before it and does not count.
        if ((dwStyle & GBS_UNIFORM_COLUMNS) == 0 && (bNearRight || (bNearLeft && hit.m_nColNo > 0)))
        {
            // A divider belongs to the item before it: near the right edge of column 2 or the left
            // edge of column 3, column 2 is fitted.
            const int nColumn = bNearRight ? hit.m_nColNo : hit.m_nColNo - 1;
            // Inner and outer rows have separate permission bits. Besides that, 0x100000 or
            // 0x200000 must be set; the two are passed on as flags, and with neither there is
            // nothing to fit.
            const DWORD dwNeeded = nRowType == 0 ? 0x8000 : 0x4000;
            if ((dwSecond & dwNeeded) != 0 && CanBestFitAtDivider(true, nColumn, hit) &&
                (dwSecond & (0x100000 | 0x200000)) != 0)
                BestFitColumn(nColumn, nColumnType, (dwSecond & 0x100000) != 0, (dwSecond & 0x200000) != 0,
                              (dwSecond & 0x40000) != 0, true);
            // Taken even if the fit was not allowed, so a double click on a divider neither
            // reaches the cell nor starts an edit.
            return true;
        }
        // The same scheme for rows: the top edge of row 5 stands for row 4, and the top edge of
        // row 0 is no divider.
        if ((dwStyle & GBS_UNIFORM_ROWS) == 0 && (bNearBottom || (bNearTop && hit.m_nRowNo > 0)))
        {
            const int nRow = bNearBottom ? hit.m_nRowNo : hit.m_nRowNo - 1;
            const DWORD dwNeeded = nColumnType == 0 ? 0x20000 : 0x10000;
            if ((dwSecond & dwNeeded) != 0 && CanBestFitAtDivider(false, nRow, hit) &&
                (dwSecond & (0x400000 | 0x800000)) != 0)
                BestFitRow(nRow, nRowType, (dwSecond & 0x400000) != 0, (dwSecond & 0x800000) != 0,
                           (dwSecond & 0x80000) != 0, true);
            return true;
        }
    }
    // The cell's own click.
    CExtGridCell* pCell = GetEventCell(hit.m_nColNo, hit.m_nRowNo, nColumnType, nRowType);
    // The cell comes before the grid's own editing; by returning true it keeps the edit below from
    // starting.
    if (pCell != nullptr &&
        pCell->OnCellClick(this, hit, static_cast<UINT>(nButton), static_cast<UINT>(nEvent), nFlags))
        return true;
    // Editing by the mouse.
    if (nButton != 1 || (nEvent != 2 && nEvent != 3))
        return false;
    if (nEvent == 2)
    {
        // Ctrl and Shift come from the click's flags; Alt has no MK_ flag, so its key state is
        // read instead.
        if ((m_dwBehaviour & 0x80000) == 0 || IsGridKeyHeld(VK_MENU) || (nFlags & (MK_CONTROL | MK_SHIFT)) != 0)
            return false;
    }
    else
    {
        if ((m_dwBehaviour & 0x20000) == 0)
            return false;
        // With 0x40000 set, this event edits only what already has the focus. The focus is read
        // after the base class and the cell have handled the click, so a change they made counts.
        if ((m_dwBehaviour & 0x40000) != 0)
        {
            const CPoint ptFocus = GetFocusCell();
            const bool bInner = (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) != 0;
            bool bOnFocus = false;
            switch (dwStyle & GBS_FOCUS_UNIT)
            {
            // Cell focus needs both coordinates to match on an inner cell. With row focus, a click
            // in an inner column of the focused row is enough, and column focus mirrors that.
            // Another focus unit leaves bOnFocus false, so no edit starts.
            case GBS_FOCUS_UNIT_CELLS:
                bOnFocus = bInner && ptFocus == CPoint(hit.m_nColNo, hit.m_nRowNo);
                break;
            case GBS_FOCUS_UNIT_ROWS:
                bOnFocus = nColumnType == 0 && hit.m_nRowNo == ptFocus.y;
                break;
            case GBS_FOCUS_UNIT_COLUMNS:
                bOnFocus = nRowType == 0 && hit.m_nColNo == ptFocus.x;
                break;
            default:
                break;
            }
            if (!bOnFocus)
                return false;
        }
    }
    // The base class and the cell have run since the first hit test; testing again gives the edit
    // the positions and rectangles of the present layout.
    CExtGridHitTestInfo hitEdit(pt);
    HitTest(hitEdit);
    hitEdit.m_dwAreaFlags &= ~kGridNearEdges;
    const DWORD dwParts = hitEdit.m_dwAreaFlags;
    // The hit must carry part C or D and none of the other listed parts: C alone passes, C
    // together with A does not.
    if (hitEdit.HitsNoItem() || hitEdit.m_nColNo < 0 || hitEdit.m_nRowNo < 0 ||
        (dwParts & (CExtGridHitTestInfo::HT_PART_C | CExtGridHitTestInfo::HT_PART_D)) == 0 ||
        (dwParts &
         (CExtGridHitTestInfo::HT_PART_A | CExtGridHitTestInfo::HT_PART_B | CExtGridHitTestInfo::HT_PART_BUTTONS |
          CExtGridHitTestInfo::HT_PART_E | CExtGridHitTestInfo::HT_PART_F)) != 0)
        return false;
    BeginInplaceEdit(hitEdit.m_nVisibleColNo, hitEdit.m_nVisibleRowNo, hitEdit.m_nColNo, hitEdit.m_nRowNo,
                     hitEdit.GetAreaColumnType(), hitEdit.GetAreaRowType(), hitEdit.m_rcItem, hitEdit.m_rcCell,
                     CRect(0, 0, 0, 0), true, nullptr, m_hWnd);
    return true;
}

// The cell may set the cursor first, but only while GetTrackingMode is 0; during tracking, or if
// the cell declines, the base class decides.
bool CExtGridWnd::SetCursorForHit(const CExtGridHitTestInfo& hit)
{
    if (!hit.HitsNoItem() && hit.IsRectValid() && GetTrackingMode() == 0)
    {
        CExtGridCell* pCell = GetEventCell(hit.m_nColNo, hit.m_nRowNo, hit.GetAreaColumnType(), hit.GetAreaRowType());
        if (pCell != nullptr && pCell->OnSetCursor(this, hit))
            return true;
    }
    return CExtGridBaseWnd::SetCursorForHit(hit);
}

// The last two arguments of OnCellHoverChange tell the cell what happened: true, false for
// entered; false, true for left; false, false for a move inside. When both flags come in, the old
// cell hears of the leave before the new one hears of the entry.
void CExtGridWnd::OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew, bool bEntering,
                                 bool bHideTips)
{
    CExtGridBaseWnd::OnHoverChanged(htOld, htNew, bEntering, bHideTips);
    // Null for a hit on no item, so moving to or from empty space notifies only the side that has
    // a cell.
    const auto fnCell = [this](const CExtGridHitTestInfo& hit) -> CExtGridCell* {
        if (hit.HitsNoItem() || hit.m_nColNo < 0 || hit.m_nRowNo < 0)
            return nullptr;
        return GetEventCell(hit.m_nColNo, hit.m_nRowNo, hit.GetAreaColumnType(), hit.GetAreaRowType());
    };
    // A move within the item, the item left, the item entered.
    if (!bEntering && !bHideTips)
    {
        if (CExtGridCell* pCell = fnCell(htNew))
            pCell->OnCellHoverChange(this, htNew, false, false);
        return;
    }
    if (bHideTips)
        if (CExtGridCell* pCell = fnCell(htOld))
            pCell->OnCellHoverChange(this, htOld, false, true);
    if (bEntering)
        if (CExtGridCell* pCell = fnCell(htNew))
            pCell->OnCellHoverChange(this, htNew, true, false);
}

// ---- tips, content expansion and hot tracking ---------------------------------------------

void CExtGridWnd::ScheduleContentExpand(const CExtGridHitTestInfo& hit, UINT nDelay)
{
    // A delay is left to the base class; 0 means the expansion is due now and the cell is asked at
    // once.
    if (nDelay != 0)
    {
        CExtGridBaseWnd::ScheduleContentExpand(hit, nDelay);
        return;
    }
    if (hit.HitsNoItem())
        return;
    const CExtGridCell* pCell = GetEventCell(hit.m_nColNo, hit.m_nRowNo, hit.GetAreaColumnType(), hit.GetAreaRowType());
    if (pCell == nullptr)
        return;
    // True means the cell has dealt with the window. Otherwise an open one is dismissed and
    // m_htTip emptied, so that PaintItemContent finds no item to draw.
    if (pCell->OnContentExpand(this, hit, m_wndContentExpand, hit.m_rcCell, m_nContentExpandParam))
        return;
    if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        m_wndContentExpand.Dismiss();
    m_htTip.Empty();
}

bool CExtGridWnd::OnHotTrackCell(const CExtGridHitTestInfo&)
{
    // With a hot-track tip style the cell under the mouse hot-tracks; the
    // cells keep no hot-track operation, so none does yet.
    return false;
}

// There are two ways to show a tip: the shared tip window if there is one, else the grid's own
// tooltip control. Without either, or without a cell, the answer is false.
bool CExtGridWnd::ShowCellTip(const CExtGridHitTestInfo& hit)
{
    CExtPopupMenuTipWnd* pShared = GetSharedTipWindow();
    if (pShared == nullptr && m_wndToolTip.GetSafeHwnd() == nullptr)
        return false;
    if (hit.HitsNoItem())
        return false;
    const CExtGridCell* pCell = GetEventCell(hit.m_nColNo, hit.m_nRowNo, hit.GetAreaColumnType(), hit.GetAreaRowType());
    if (pCell == nullptr)
        return false;
    const CRect rcTip = hit.m_rcCell;
    if (pShared == nullptr)
        return pCell->UpdateToolTip(this, hit, m_wndToolTip, CELL_TOOL_ID, rcTip);
    if (!pCell->OnShowToolTip(this, hit, *pShared, rcTip))
        return false;
    CRect rcScreen = rcTip;
    ClientToScreen(&rcScreen);
    // A tip already visible for the same screen rectangle is left as it is, so repeated calls over
    // one cell do not show it anew.
    if (pShared->GetSafeHwnd() != nullptr && pShared->IsWindowVisible() && pShared->GetTargetRect() == rcScreen)
        return true;
    RelayTip(*pShared, rcScreen);
    return true;
}
