// CExtGridCell: the root's input. The part hit test over the painted part
// layout, the click reaction (buttons, check marks, outer header cells
// sorting and dragging), the button model with its pressed bits and value
// steps, the tips and the content-expand popup over a cut text; and the cell
// action context a popup of the cell is opened with.
#include "toolkit/grid/cells/grid_cell.h"

#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/wnd_shadow.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

namespace {

// The root cell's answers to the pointer all start from one hit test. HitTestParts lays the cell
// out as it would be painted and records the part under the pointer in the hit info, so it has to
// run before the click, tip and expand methods, which read that part. OnCellClick then hands
// buttons and headers to the grid for tracking, or toggles the check mark itself. Button presses
// and clicks pass through the grid's hooks before the default reaction, and a successful spin step
// is reported to the grid as a commit. PaintExpandedContent undoes the margins that
// OnContentExpand adds, so the two must change together.
constexpr DWORD kInputAreaBits = CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM |
                                 CExtGridHitTestInfo::HT_AREA_LEFT | CExtGridHitTestInfo::HT_AREA_RIGHT |
                                 CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_INNER;
// A header click with any of these bits is left alone by OnCellClick, so that the edge stays free
// for resizing.
constexpr DWORD kInputNearEdges = CExtGridHitTestInfo::HT_NEAR_TOP | CExtGridHitTestInfo::HT_NEAR_BOTTOM |
                                  CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT;

// Behaviour word: sorting by a click on the top, bottom, left and right outer
// cells, and a Shift-click adding a key to a column or row sort.
constexpr DWORD kSortByTopClick = 0x00800000;
constexpr DWORD kSortByBottomClick = 0x01000000;
constexpr DWORD kSortByLeftClick = 0x02000000;
constexpr DWORD kSortByRightClick = 0x04000000;
constexpr DWORD kMultiKeyColumnSort = 0x00200000;
constexpr DWORD kMultiKeyRowSort = 0x00400000;
// Second behaviour word: column and row headers may be dragged.
constexpr DWORD kDragColumnHeaders = 0x00000040;
constexpr DWORD kDragRowHeaders = 0x00000100;

// Checks the pointer before the handle, so callers may pass a null grid or one whose window is
// already destroyed.
bool InputGridHasWindow(CExtGridWnd* pGrid)
{
    return pGrid != nullptr && ::IsWindow(CellGridBase(pGrid)->GetSafeHwnd());
}

// Whether the grid window or one of its children has the keyboard focus.
bool InputGridHasFocus(CExtGridWnd* pGrid)
{
    const HWND hWnd = CellGridBase(pGrid)->GetSafeHwnd();
    const HWND hFocus = ::GetFocus();
    return hFocus != nullptr && (hFocus == hWnd || ::IsChild(hWnd, hFocus));
}

// A click on an inner cell of a grid with a selection mode puts the focus on
// the cell and makes the selection the cell, its row or its column (each
// only where it differs), then updates the window.
void FocusClickedCell(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    // Type 0 in both directions marks an inner cell; a click on a header changes neither focus nor
    // selection.
    if (!InputGridHasWindow(pGrid) || nColType != 0 || nRowType != 0)
        return;
    CExtGridBaseWnd* pBase = CellGridBase(pGrid);
    const DWORD dwMode = pBase->GetItemWndStyle() & GBS_FOCUS_UNIT;
    if (dwMode == 0)
        return;
    // The rectangle holds inclusive cell numbers, not pixels, so left equals right for a single
    // cell. In a grid of 5 columns that selects rows, a click at column 2, row 3 gives 0,3,4,3.
    CRect rcSelection(nColNo, nRowNo, nColNo, nRowNo);
    if (dwMode == GBS_FOCUS_UNIT_ROWS)
    {
        rcSelection.left = 0;
        // The lower bound of 0 keeps the rectangle from running backwards when the count is 0.
        rcSelection.right = std::max(pBase->GetInnerColumnCount() - 1, 0);
    }
    else if (dwMode == GBS_FOCUS_UNIT_COLUMNS)
    {
        rcSelection.top = 0;
        rcSelection.bottom = std::max(pBase->GetInnerRowCount() - 1, 0);
    }
    bool bChanged = false;
    // A selection of several ranges is replaced even if one of them already matches the clicked
    // unit.
    if (pBase->GetSelectionRangeCount() != 1 || pBase->GetSelectionRange(true, 0) != rcSelection)
    {
        pBase->SelectRange(rcSelection, true, false, false);
        bChanged = true;
    }
    const CPoint ptCell(nColNo, nRowNo);
    if (pBase->GetFocusCell() != ptCell)
    {
        pBase->SetFocusCell(ptCell, true, true, false, true);
        bChanged = true;
    }
    if (bChanged)
    {
        // Painted at once rather than with the next WM_PAINT, so the new focus shows before the
        // caller goes on to a popup or button tracking. An unchanged click costs no repaint.
        pBase->Invalidate();
        pBase->UpdateWindow();
    }
}

} // namespace

// Gives code outside this unit the same focus and selection behaviour, since FocusClickedCell is
// local to it.
void CellGridFocusAndSelect(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    FocusClickedCell(pGrid, nColNo, nRowNo, nColType, nRowType);
}

// ---- the part hit test --------------------------------------------------------------------

void CExtGridCell::HitTestParts(CExtGridWnd* pGrid, CExtGridHitTestInfo& htInfo) const
{
    // This return comes before the part fields are reset, so they keep whatever the caller had in
    // them.
    if (!htInfo.IsRectValid() || !InputGridHasWindow(pGrid))
        return;
    CExtGridBaseWnd* pBase = CellGridBase(pGrid);
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
    // Part and edge bits are masked out, so a part found by an earlier test can't influence the
    // layout flags.
    const DWORD dwAreaFlags = htInfo.m_dwAreaFlags & kInputAreaBits;
    // The state the cell is painted in with the pointer over it.
    CExtGridHitTestInfo& htHover = pBase->GetHoverInfo();
    // A real copy, because htHover refers to the grid's own record. CalcCellMarks has to see this
    // cell as the hovered one, and the old record must go back afterwards or the grid would take a
    // mere test for a pointer move.
    const CExtGridHitTestInfo htHoverSaved(htHover);
    htHover = htInfo;
    const DWORD dwState =
        pBase->CalcCellMarks(nColNo, nRowNo, dwAreaFlags, pBase->GetFocusCell(), InputGridHasFocus(pGrid));
    htHover = htHoverSaved;

    CClientDC dc(pBase);
    const RECT rcCellExtra = htInfo.m_rcItem, rcCell = htInfo.m_rcCell;
    const RECT rcVisibleRange = pBase->GetVisibleItemRange();
    const LONG nVisibleColNo = htInfo.m_nVisibleColNo, nVisibleRowNo = htInfo.m_nVisibleRowNo;
#define CELL_HIT_CONTEXT                                                                                              \
    pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, \
        dwAreaFlags, dwState
    const bool bHovered =
        (dwState & (EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW)) == (EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW);
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    const bool bEnabled = (dwStyle & EGCS_READ_ONLY) == 0;
    const CSize sizeIcon = GetIconSize();
    // These sizes feed CalcPartRects below. They use the same flags and state throughout, since a
    // size measured for another state would shift every part after it.
    const CSize sizeFocusArrow = MeasureFocusArrow(CELL_HIT_CONTEXT);
    const CSize sizeSortArrow = MeasureSortArrow(CELL_HIT_CONTEXT);
    const CSize sizeCheck = MeasureCheck(false, bHovered, bEnabled, CELL_HIT_CONTEXT);
    const INT nUpDown = GetButtonExtent(BUTTON_UP, CELL_HIT_CONTEXT);
    const INT nDropDown = GetButtonExtent(BUTTON_DROPDOWN, CELL_HIT_CONTEXT);
    const INT nEllipsis = GetButtonExtent(BUTTON_ELLIPSIS, CELL_HIT_CONTEXT);
    // The layout consumes this rectangle as it places parts, so it works on a copy of the cell.
    RECT rcRest = rcCell;
    RECT rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp, rcDown, rcDropDown, rcEllipsis;
    INT nFocusGlyph = -1;
    CalcPartRects(dwStyle, dwStyleEx, rcRest, rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp,
                  rcDown, rcDropDown, rcEllipsis, sizeFocusArrow, sizeIcon, sizeCheck, sizeSortArrow, nUpDown,
                  nDropDown, nEllipsis, nFocusGlyph, CELL_HIT_CONTEXT);
#undef CELL_HIT_CONTEXT

    // Clears the previous result first; otherwise the flags of two parts could be set at once.
    htInfo.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_PART_MASK;
    htInfo.m_nPartIndex = -1;
    htInfo.m_rcPart.SetRectEmpty();
    struct CPartHit
    {
        const RECT* pRect;
        DWORD dwFlag;
        INT nButton;
    };
    // Order decides where rectangles overlap: the first match wins. Buttons come before the rest,
    // and text before content. A cell whose ellipsis covers its whole area therefore reports the
    // button even over its icon or text. Parts that are not buttons carry -1 as their number.
    const CPartHit parts[] = {
        {&rcEllipsis, CExtGridHitTestInfo::HT_PART_BUTTONS, BUTTON_ELLIPSIS},
        {&rcDropDown, CExtGridHitTestInfo::HT_PART_BUTTONS, BUTTON_DROPDOWN},
        {&rcUp, CExtGridHitTestInfo::HT_PART_BUTTONS, BUTTON_UP},
        {&rcDown, CExtGridHitTestInfo::HT_PART_BUTTONS, BUTTON_DOWN},
        {&rcSortArrow, CExtGridHitTestInfo::HT_PART_SORT_ARROW, -1},
        {&rcCheck, CExtGridHitTestInfo::HT_PART_CHECK, -1},
        {&rcIcon, CExtGridHitTestInfo::HT_PART_ICON, -1},
        {&rcFocusArrow, CExtGridHitTestInfo::HT_PART_FOCUS_ARROW, -1},
        {&rcText, CExtGridHitTestInfo::HT_PART_TEXT, -1},
        {&rcContent, CExtGridHitTestInfo::HT_PART_CONTENT, -1},
    };
    for (const CPartHit& part : parts)
    {
        // PtInRect leaves out the right and bottom edges, so a part from 10 to 20 covers pixels 10
        // to 19 and neighbouring parts never share a pixel.
        if (::IsRectEmpty(part.pRect) || !::PtInRect(part.pRect, htInfo.m_ptClient))
            continue;
        htInfo.m_dwAreaFlags |= part.dwFlag;
        htInfo.m_nPartIndex = part.nButton;
        htInfo.m_rcPart = *part.pRect;
        return;
    }
}

// The root does nothing when the pointer enters or leaves.
void CExtGridCell::OnCellHoverChange(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/, bool /*bEntering*/,
                                     bool /*bLeaving*/)
{}

// ---- clicks and the check state ---------------------------------------------------------------

bool CExtGridCell::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                               UINT nFlags)
{
    if (pGrid == nullptr || nButton != 1 || (nEvent != 1 && nEvent != 2))
        return false;
    if (IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
    // With Shift or Ctrl held, buttons and check marks are passed over. Shift can still reach the
    // header code below, where it may add a sort key.
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) == 0)
    {
        if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_BUTTONS) != 0)
        {
            // A copy, so that the tracking loop keeps a stable hit test even if the object behind
            // htInfo is overwritten meanwhile.
            const CExtGridHitTestInfo htCopy(htInfo);
            return pGrid->TrackCellButton(this, htCopy);
        }
        if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_CHECK) != 0 && (GetStyle() & EGCS_CHK_MASK) != 0)
        {
            // Focus and selection move before the state changes, so the grid's check callback
            // already finds this cell selected.
            FocusClickedCell(pGrid, nColNo, nRowNo, nColType, nRowType);
            // A click only switches between 0 and 1. SetCheckState stores the third state with
            // EGCS_CHECKED set, so a click on an indeterminate box clears it.
            SetCheckState((GetStyle() & EGCS_CHECKED) != 0 ? 0 : 1, pGrid, nColNo, nRowNo, nColType, nRowType,
                          htInfo.m_rcItem, htInfo.m_rcCell);
            // The new state is reported as a finished edit, just as a spin step is. This happens
            // whatever SetCheckState returned.
            pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
            return true;
        }
    }
    if ((nFlags & MK_CONTROL) != 0)
        return false;
    // An outer header cell away from its resizing edges.
    bool bRowHeader = false;
    if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_OUTER) == 0 || (htInfo.m_dwAreaFlags & kInputNearEdges) != 0 ||
        !htInfo.IsOuterHeaderItem(&bRowHeader) || GetDataProvider() == nullptr)
        return false;
    // Dragging and sorting are decided separately, each needing the grid's behaviour bit and no
    // veto in the cell's extended style. One of them is enough to start tracking.
    const DWORD dwBehaviour = pGrid->GetBehaviourWord(), dwBehaviourEx = pGrid->GetSecondStyle();
    const DWORD dwStyleEx = GetStyleEx();
    const bool bAllowDrag =
        (dwStyleEx & EGCSEX_NO_DRAG) == 0 && (dwBehaviourEx & (bRowHeader ? kDragRowHeaders : kDragColumnHeaders)) != 0;
    bool bSort = false;
    if ((dwStyleEx & EGCSEX_NO_SORT) == 0)
    {
        const DWORD dwArea = htInfo.m_dwAreaFlags;
        // Only one side is chosen, tested in the order top, bottom, left; whatever remains counts
        // as right.
        const DWORD dwSortBit = (dwArea & CExtGridHitTestInfo::HT_AREA_TOP) != 0      ? kSortByTopClick
                                : (dwArea & CExtGridHitTestInfo::HT_AREA_BOTTOM) != 0 ? kSortByBottomClick
                                : (dwArea & CExtGridHitTestInfo::HT_AREA_LEFT) != 0   ? kSortByLeftClick
                                                                                      : kSortByRightClick;
        bSort = (dwBehaviour & dwSortBit) != 0;
    }
    if (!bSort && !bAllowDrag)
        return false;
    // Shift alone is not enough. Without the grid's multi-key bit for this direction, the click
    // starts a new sort instead of adding a key.
    const bool bMerge =
        (nFlags & MK_SHIFT) != 0 && (dwBehaviour & (bRowHeader ? kMultiKeyRowSort : kMultiKeyColumnSort)) != 0;
    CExtGridDataSortOrder order;
    // A one-key order naming the clicked line: the row number for a row header, the column number
    // for a column header. It is a local object, so its address is good only during the call
    // below, and a null pointer there means the header can only be dragged.
    order.Add(bRowHeader ? nRowNo : nColNo, true);
    // A row header sorts the columns (the column sort order names rows).
    pGrid->TrackHeaderClick(this, htInfo, 1, nFlags, bAllowDrag, bSort ? &order : nullptr, bMerge, bRowHeader);
    return true;
}

// Takes 0 for unchecked, 1 for checked and 2 for indeterminate. It returns false, with nothing
// changed, for another number, for a cell without a check mark, or for 2 on a radio button.
// Otherwise the result is the grid's answer, or true without a grid.
bool CExtGridCell::SetCheckState(INT nCheck, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                 const RECT& rcCellExtra, const RECT& rcCell)
{
    const DWORD dwKind = GetStyle() & EGCS_CHK_MASK;
    if (dwKind == 0)
        return false;
    // A radio button keeps its kind and has no third state.
    const DWORD dwPlain = dwKind == EGCS_CHK_RADIO ? EGCS_CHK_RADIO : EGCS_CHK_CHECK;
    // Kept to tell later whether the appearance changed at all.
    const DWORD dwOld = GetStyle();
    // The calls name the bits to add first and those to remove second, and rely on the added bits
    // surviving: the kind being set also lies in the mask being removed. Setting 0 or 1 on an
    // indeterminate box turns it back into a plain check box.
    switch (nCheck)
    {
    case 0:
        ModifyStyle(dwPlain, EGCS_CHK_MASK | EGCS_CHECKED);
        break;
    case 1:
        ModifyStyle(dwPlain | EGCS_CHECKED, EGCS_CHK_MASK);
        break;
    case 2:
        if (dwKind == EGCS_CHK_RADIO)
            return false;
        ModifyStyle(EGCS_CHK_INDETERMINATE | EGCS_CHECKED, EGCS_CHK_MASK);
        break;
    default:
        return false;
    }
    // Setting a check state gives the cell a defined value, so an undefined mark is dropped.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    if (pGrid == nullptr)
        return true;
    // Repaints only when the style word differs, but the grid is told below even if the same state
    // was set again.
    if (GetStyle() != dwOld && InputGridHasWindow(pGrid))
        CellGridBase(pGrid)->InvalidateRect(&rcCellExtra);
    return pGrid->OnCellCheckChanged(*this, nCheck, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell);
}

// ---- buttons and value steps -----------------------------------------------------------------

bool CExtGridCell::QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                   UINT* pnRepeatDelay) const
{
    if (pGrid != nullptr)
    {
        bool bAnswer = false;
        if (pGrid->HookQueryButtonInfo(nButtonType, *this, nColNo, nRowNo, nColType, nRowType, pbEnabled, pbPressed,
                                       pbStayPressed, pnRepeatDelay, bAnswer))
            return bAnswer;
    }
    // Every requested output is given a value before the checks below, so a caller sees no
    // leftover value when the button doesn't exist.
    if (pbEnabled != nullptr)
        *pbEnabled = false;
    if (pbPressed != nullptr)
        *pbPressed = false;
    if (pbStayPressed != nullptr)
        *pbStayPressed = false;
    if (pnRepeatDelay != nullptr)
        *pnRepeatDelay = 0;
    struct CButtonBits
    {
        DWORD dwPresent, dwPressed, dwDisabledEx;
        bool bStayPressed;
        UINT nRepeatDelay;
    };
    // Indexed by the button number, so the rows must stay in the order ellipsis, drop-down, up,
    // down. Up and down share one presence bit but have their own pressed and disabled bits, and
    // only they have a repeat delay.
    static const CButtonBits g_buttonBits[] = {
        {EGCS_BUTTON_ELLIPSIS, EGCS_PRESSED_ELLIPSIS, EGCSEX_DISABLED_ELLIPSIS, true, 0},
        {EGCS_BUTTON_DROPDOWN, EGCS_PRESSED_DROPDOWN, EGCSEX_DISABLED_DROPDOWN, false, 0},
        {EGCS_BUTTON_UPDOWN, EGCS_PRESSED_UP, EGCSEX_DISABLED_UP, true, 300},
        {EGCS_BUTTON_UPDOWN, EGCS_PRESSED_DOWN, EGCSEX_DISABLED_DOWN, true, 300},
    };
    // Guards the table index; a new button type needs both a row above and a higher limit here.
    if (nButtonType < 0 || nButtonType > 3)
        return false;
    const CButtonBits& bits = g_buttonBits[nButtonType];
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & bits.dwPresent) == 0)
        return false;
    // Worked out only on request, so a caller that asks just for the pressed state doesn't set off
    // the increment and decrement hooks.
    if (pbEnabled != nullptr)
    {
        // Read-only disables all four buttons at once. Without a grid, the spin buttons are judged
        // by their style bits alone, since CanIncrementValue and CanDecrementValue answer through
        // it.
        bool bEnabled = (dwStyle & EGCS_READ_ONLY) == 0 && (GetStyleEx() & bits.dwDisabledEx) == 0;
        // The spin buttons step only where the value can go.
        if (bEnabled && pGrid != nullptr && nButtonType == BUTTON_UP)
            bEnabled = CanIncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
        else if (bEnabled && pGrid != nullptr && nButtonType == BUTTON_DOWN)
            bEnabled = CanDecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
        *pbEnabled = bEnabled;
    }
    if (pbPressed != nullptr)
        *pbPressed = (dwStyle & bits.dwPressed) != 0;
    if (pbStayPressed != nullptr)
        *pbStayPressed = bits.bStayPressed;
    if (pnRepeatDelay != nullptr)
        *pnRepeatDelay = bits.nRepeatDelay;
    return true;
}

namespace {

// One step of a spin button's value; true when the value changed (the grid
// told of the commit).
bool StepCellValue(CExtGridCell& cell, CExtGridWnd* pGrid, INT nButtonType, LONG nColNo, LONG nRowNo, INT nColType,
                   INT nRowType)
{
    // Stays false for the ellipsis and drop-down, which lets OnButtonPressed pass any button type
    // here.
    bool bStepped = false;
    // Each && stops at the first refusal, so the value is touched only after the button is enabled
    // and the step is allowed.
    if (nButtonType == CExtGridCell::BUTTON_UP)
        bStepped = cell.IsButtonEnabled(nButtonType, pGrid, nColNo, nRowNo, nColType, nRowType) &&
                   cell.CanIncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType) &&
                   cell.IncrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
    else if (nButtonType == CExtGridCell::BUTTON_DOWN)
        bStepped = cell.IsButtonEnabled(nButtonType, pGrid, nColNo, nRowNo, nColType, nRowType) &&
                   cell.CanDecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType) &&
                   cell.DecrementValue(pGrid, nColNo, nRowNo, nColType, nRowType);
    // Reported only after a real change; a spin button at its limit causes no commit.
    if (bStepped && pGrid != nullptr)
        pGrid->OnInplaceEditCommitted(&cell, nColNo, nRowNo, nColType, nRowType, false);
    return bStepped;
}

} // namespace

// The grid's hook hears of the press even when the pointer has left the button, while the step
// needs the pointer inside. Dragging off a held spin button therefore stops its value.
void CExtGridCell::OnButtonPressed(CExtGridWnd* pGrid, INT nButtonType, bool bMouseInsideButton,
                                   ULONG /*nPressedTimerCounter*/, const RECT& rcButton, const RECT& rcCellExtra,
                                   const RECT& rcCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    if (pGrid == nullptr)
        return;
    // The handle is fetched before the hook and the step, because both run grid code that may
    // destroy the window. The repaint then tests the handle instead of going through pGrid.
    const HWND hWnd = CellGridBase(pGrid)->GetSafeHwnd();
    if (pGrid->HookCellButtonPressed(*this, nButtonType, rcButton, rcCell, nColNo, nRowNo, nColType, nRowType) ||
        !bMouseInsideButton)
        return;
    if (StepCellValue(*this, pGrid, nButtonType, nColNo, nRowNo, nColType, nRowType) && ::IsWindow(hWnd))
        ::InvalidateRect(hWnd, &rcCellExtra, FALSE);
}

// The grid's hook may replace the whole reaction, and it then also suppresses the change of focus
// and selection. If it declines, the cell is focused first and the button's own action follows.
void CExtGridCell::OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                   LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType)
{
    if (pGrid == nullptr || IsInvisible())
        return;
    if (pGrid->HookCellButtonClicked(*this, nButtonType, rcCellExtra, rcCell, nColNo, nRowNo, nColType, nRowType))
        return;
    // Taken before focus and popup, so the IsWindow tests below still work if either of them
    // closes the grid.
    const HWND hWnd = CellGridBase(pGrid)->GetSafeHwnd();
    FocusClickedCell(pGrid, nColNo, nRowNo, nColType, nRowType);
    switch (nButtonType)
    {
    case BUTTON_DROPDOWN:
    {
        // Brings the grid up to date before the popup opens, so the cell isn't left half painted
        // beneath it.
        if (::IsWindow(hWnd))
        {
            ::InvalidateRect(hWnd, &rcCell, FALSE);
            ::UpdateWindow(hWnd);
        }
        // The caller's rectangles were taken before FocusClickedCell, and moving the focus may
        // have scrolled the grid. The position is therefore calculated again, with the old one as
        // the fallback if that fails.
        RECT rcPopupCell = rcCell, rcPopupCellExtra = rcCellExtra;
        RECT arrParts[10];
        RECT rcNewCell, rcNewExtra;
        if (pGrid->CalcCellPartRects(nColNo, nRowNo, nColType, nRowType, rcNewCell, rcNewExtra, arrParts))
        {
            rcPopupCell = rcNewCell;
            rcPopupCellExtra = rcNewExtra;
        }
        {
            // The braces end the context's life before the window is repainted.
            CExtGridCellActionContext context(this, pGrid, CExtGridCellActionContext::REASON_DROP_DOWN,
                                              rcPopupCellExtra, rcPopupCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                              nRowNo, nColType, nRowType);
            // The popup can run any command, including one that closes the grid. What follows uses
            // only the handle and local rectangles, not the cell or pGrid.
            TrackDropDownPopup(context);
        }
        if (::IsWindow(hWnd))
        {
            ::InvalidateRect(hWnd, &rcPopupCellExtra, FALSE);
            ::UpdateWindow(hWnd);
        }
        return;
    }
    case BUTTON_UP:
    case BUTTON_DOWN:
        // The same step as in OnButtonPressed, again repainting only if the value changed and the
        // window is still there.
        if (StepCellValue(*this, pGrid, nButtonType, nColNo, nRowNo, nColType, nRowType) && ::IsWindow(hWnd))
            ::InvalidateRect(hWnd, &rcCellExtra, FALSE);
        return;
    default:
        // The ellipsis is the derived cells' (their dialogs).
        return;
    }
}

// The root has no number of its own to step, so the grid's hook decides. Both its result and
// bHandled must be true: a hook that returns true without marking the call handled still counts as
// "no". Without a grid the answer is false. The three methods below follow the same rule.
bool CExtGridCell::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const
{
    bool bHandled = false;
    return pGrid != nullptr && pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled) && bHandled;
}

bool CExtGridCell::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const
{
    bool bHandled = false;
    return pGrid != nullptr && pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled) && bHandled;
}

// True promises that the value has changed, since StepCellValue reports a commit on the strength
// of it.
bool CExtGridCell::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    return pGrid != nullptr && pGrid->HookIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled) && bHandled;
}

bool CExtGridCell::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bHandled = false;
    return pGrid != nullptr && pGrid->HookDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled) && bHandled;
}

// ---- tips and the content-expand popup ------------------------------------------------

void CExtGridCell::GetToolTipText(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CString& strText) const
{
    strText.Empty();
    if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_BUTTONS) != 0)
        return;
    if (pGrid != nullptr && pGrid->HookCellTipText(*this, htInfo, strText))
        return;
    GetText(strText);
}

// Only prepares text and style; true tells the caller there is something to show. The style is
// left as it is when there is no grid.
bool CExtGridCell::OnShowToolTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CExtPopupMenuTipWnd& wndTip,
                                 const RECT& /*rcArea*/) const
{
    CString strText;
    GetToolTipText(pGrid, htInfo, strText);
    if (strText.IsEmpty())
        return false;
    wndTip.SetText(strText);
    if (pGrid != nullptr)
        wndTip.SetTipStyle(pGrid->GetCellTipStyle());
    return true;
}

bool CExtGridCell::UpdateToolTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CToolTipCtrl& wndToolTip,
                                 UINT nToolId, const RECT& rcTool) const
{
    if (pGrid == nullptr || wndToolTip.GetSafeHwnd() == nullptr)
        return false;
    CString strText;
    GetToolTipText(pGrid, htInfo, strText);
    CWnd* pWndGrid = CellGridBase(pGrid);
    // The tool is removed rather than given an empty text, so the tip of an earlier cell doesn't
    // linger under this id.
    if (strText.IsEmpty())
    {
        wndToolTip.DelTool(pWndGrid, nToolId);
        return false;
    }
    // The rectangle is in client coordinates of the grid window, which owns the tool.
    wndToolTip.AddTool(pWndGrid, strText, &rcTool, nToolId);
    return true;
}

bool CExtGridCell::ShowCustomTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo)
{
    // A style of 0 switches custom tips off for the whole grid, whatever text the cell carries.
    if (!InputGridHasWindow(pGrid) || pGrid->GetCustomTipStyle() == 0)
        return false;
    const LPCTSTR pszText = GetCustomTipText();
    if (pszText == nullptr || *pszText == '\0')
        return false;
    CExtPopupMenuTipWnd& wndTip = pGrid->GetCustomTipWindow();
    wndTip.SetText(pszText);
    wndTip.SetTipStyle(pGrid->GetCustomTipStyle());
    // The cell rectangle is in client coordinates while the tip is placed on the screen. The copy
    // is converted, so htInfo stays as it was.
    CRect rcScreen = htInfo.m_rcCell;
    CellGridBase(pGrid)->ClientToScreen(&rcScreen);
    return wndTip.ShowAtRect(CellGridBase(pGrid), rcScreen, false);
}

// Returns false as soon as one test shows the popup isn't needed. It relies on HitTestParts having
// put the text part into htInfo. The popup gets only its place here; PaintExpandedContent draws
// what is inside.
bool CExtGridCell::OnContentExpand(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo,
                                   CExtContentExpandWnd& wndContentExpand, const RECT& rcCell, INT nShadowSize) const
{
    // 1. Nothing to show, an editor open, no text part.
    if (!InputGridHasWindow(pGrid) || IsInvisible() || IsEmpty() || IsUndefined())
        return false;
    CExtGridBaseWnd* pBase = CellGridBase(pGrid);
    // An open editor may cover the text, and a popup would lie on top of it.
    if (::IsWindow(pBase->GetActiveEditorHwnd()))
        return false;
    if ((htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_TEXT) == 0 || htInfo.m_rcPart.IsRectEmpty())
        return false;
    // 2. The popup casts no shadow of its own: the shadow is painted with
    // the content.
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    const LONG nVisibleColNo = htInfo.m_nVisibleColNo, nVisibleRowNo = htInfo.m_nVisibleRowNo;
    const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
    const DWORD dwAreaFlags = htInfo.m_dwAreaFlags & kInputAreaBits;
    // 3. The whole content fits the cell.
    CClientDC dc(pBase);
    const CSize sizeContent =
        MeasureCellWithState(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType);
    // Both directions must fit. A cell of 80 by 20 with content of 120 by 16 goes on to the next
    // test, because the width is too small.
    const CRect rcCellArea(rcCell);
    if (rcCellArea.Width() >= sizeContent.cx && rcCellArea.Height() >= sizeContent.cy)
        return false;
    // 4. The text placed in its part by its alignment.
    const RECT rcVisibleRange = pBase->GetVisibleItemRange();
    const CSize sizeText = MeasureText(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                       htInfo.m_rcItem, htInfo.m_rcCell, rcVisibleRange, dwAreaFlags);
    const UINT nFormat = QueryValueAlignClass(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                              dwAreaFlags, 0, true, true, true);
    const CRect& rcPart = htInfo.m_rcPart;
    // The rectangle has the full text size, so it may reach beyond the part. For a part from 10 to
    // 70 and text 100 wide it starts as 10 to 110. Right alignment moves it by -40 to -30..70, and
    // centring by -20 to -10..90. The popup text thus lies over the visible piece of the cell's
    // text.
    CRect rcText(rcPart.left, rcPart.top, rcPart.left + sizeText.cx, rcPart.top + sizeText.cy);
    if ((nFormat & DT_RIGHT) != 0)
        rcText.OffsetRect(rcPart.right - rcText.right, 0);
    else if ((nFormat & DT_CENTER) != 0)
        rcText.OffsetRect((rcPart.Width() - sizeText.cx) / 2, 0);
    if ((nFormat & DT_BOTTOM) != 0)
        rcText.OffsetRect(0, rcPart.Height() - sizeText.cy);
    else if ((nFormat & DT_VCENTER) != 0)
        rcText.OffsetRect(0, (rcPart.Height() - sizeText.cy) / 2);
    // 5. Nothing of the text hidden.
    CRect rcClient;
    pBase->GetClientRect(&rcClient);
    // The intersection equals rcText only if all of the text lies in the client area. Text that
    // fits its part but is cut by the window's edge therefore still gets the popup.
    CRect rcInside;
    if (rcPart.Width() >= sizeText.cx && rcPart.Height() >= sizeText.cy && rcInside.IntersectRect(&rcText, &rcClient) &&
        rcInside == rcText)
        return false;
    // 6. The popup over the text, kept on its monitor.
    rcText.InflateRect(2, 2);
    // The shadow needs room on the right and bottom only. Text of 100 by 16 becomes 104 by 20 with
    // the 2-pixel border, and 108 by 24 with a shadow of 4.
    rcText.right += nShadowSize;
    rcText.bottom += nShadowSize;
    // The monitor fit works on screen coordinates, so the rectangle is converted there and back;
    // the popup call takes it relative to the grid.
    pBase->ClientToScreen(&rcText);
    rcText = FitRectIntoMonitor(rcText);
    pBase->ScreenToClient(&rcText);
    return wndContentExpand.ShowOverItem(rcText, pBase, 0x3efe85f);
}

bool CExtGridCell::PaintExpandedContent(CDC& dc, const RECT& rcItem, CExtGridWnd* pGrid,
                                        const CExtGridHitTestInfo& htInfo, CExtContentExpandWnd& /*wndContentExpand*/,
                                        INT nShadowSize) const
{
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    const LONG nVisibleColNo = htInfo.m_nVisibleColNo, nVisibleRowNo = htInfo.m_nVisibleRowNo;
    const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
    const DWORD dwAreaFlags = htInfo.m_dwAreaFlags & kInputAreaBits;
    // The colour is asked for with EGCPF_CONTENT_EXPAND, so a cell can answer differently for the
    // popup than for itself. If there is none, the tooltip background is used.
    COLORREF clrBack = OnQueryBackColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                        dwAreaFlags, EGCPF_CONTENT_EXPAND);
    if (clrBack == COLORREF(-1))
        clrBack = CellGridColor(pGrid, COLOR_INFOBK);
    const COLORREF clrFrame = CellGridColor(pGrid, COLOR_3DDKSHADOW);
    CRect rc(rcItem);
    if (nShadowSize > 0)
    {
        // Takes off what OnContentExpand added for the shadow. An item of 108 by 24 with a shadow
        // of 4 leaves 104 by 20 for the frame, and the 2-pixel deflation below leaves 100 by 16,
        // the measured text size.
        rc.right -= nShadowSize;
        rc.bottom -= nShadowSize;
        CExtWndShadow shadow;
        shadow.Paint(CellGridPaintManager(pGrid), dc, rc, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), nShadowSize, 75, 100);
    }
    // Filled after the shadow, so the frame's area covers any shadow drawn beneath it.
    dc.FillSolidRect(&rc, clrBack);
    dc.Draw3dRect(&rc, clrFrame, clrFrame);
    // The old font and background mode are kept so the caller gets its device context back as it
    // was.
    HGDIOBJ hOldFont = SelectCellFont(dc, CellGridFont(pGrid));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    rc.DeflateRect(2, 2);
    // The text alone, its visible range just the cell.
    const RECT rcRange = {nColNo, nRowNo, nColNo, nRowNo};
    // The one-cell range and the expand flag tell PaintText that it is drawing into the popup. The
    // item and cell rectangles are still those of the grid, while rc gives the place.
    PaintText(rc, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, htInfo.m_rcItem,
              htInfo.m_rcCell, rcRange, dwAreaFlags, EGCPF_CONTENT_EXPAND);
    dc.SetBkMode(nOldMode);
    // A null handle means there is no earlier font to put back.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    return true;
}
