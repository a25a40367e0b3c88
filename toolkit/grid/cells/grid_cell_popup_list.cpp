// A cell's drop-down list: the request (CExtGridCellActionContext), the
// popup list opened under the cell (TrackDropDownPopup), and the list's
// operations of the root cell, each asking the grid's hook first.

#include "toolkit/grid/cells/grid_cell_action.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

// ---- the request ----------------------------------------------------------------------------

CExtGridCellActionContext* CExtGridCellActionContext::g_pCurrent = nullptr;

// Both rectangles are copied, while cell and grid are kept as plain pointers. The popup's
// callbacks receive the address of this object, so it has to outlive the popup. The three indices
// start at -1, meaning no item, and a request made later replaces this one as g_pCurrent.
CExtGridCellActionContext::CExtGridCellActionContext(CExtGridCell* pCell, CExtGridWnd* pGrid, int nReason,
                                                     const RECT& rcCellExtra, const RECT& rcCell, LONG nVisibleColNo,
                                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                     INT nRowType, DWORD dwListBoxStyle)
    : m_pCell(pCell), m_pGrid(pGrid), m_nReason(nReason), m_rcCellExtra(rcCellExtra), m_rcCell(rcCell),
      m_nVisibleColNo(nVisibleColNo), m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo),
      m_nColType(nColType), m_nRowType(nRowType), m_dwListBoxStyle(dwListBoxStyle),
      m_nFlags(FLAG_WIDTH_FROM_ITEMS | FLAG_HEIGHT_FROM_ITEMS | FLAG_AT_LEAST_CELL_WIDTH), m_nChosenIndex(-1),
      m_nLastSelection(-1), m_nInitialSelection(-1)
{
    g_pCurrent = this;
}

CExtGridCellActionContext::~CExtGridCellActionContext()
{
    // The test protects a newer request that has taken the place of this one. An older request is
    // not put back when the newer one ends.
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
}

// ---- the popup's callbacks ------------------------------------------------------------------

namespace {

// The cell of the request while it lives (the root's destructor clears the
// popup cell it names), else null: a dead cell is not called.
CExtGridCell* PopupListCellOf(void* pCookie)
{
    auto* pContext = static_cast<CExtGridCellActionContext*>(pCookie);
    // The context is read before the cell is checked, so the cookie has to point to a live context
    // or be null. The cell pointer is only compared with g_pCellMenuTracking, not followed.
    // TrackDropDownPopup sets that static just before the popup is tracked, so callbacks do
    // nothing outside that span, or once another cell's popup has taken it over.
    if (pContext == nullptr || pContext->m_pCell == nullptr || CExtGridCell::g_pCellMenuTracking != pContext->m_pCell)
        return nullptr;
    return pContext->m_pCell;
}

// Turns the list's one selection callback into four separate methods of the cell. The result is
// the cell's own answer, and false also stands for a dead cell or an event not listed here.
bool PopupListSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    if (pCell == nullptr)
        return false;
    auto& context = *static_cast<CExtGridCellActionContext*>(pCookie);
    switch (nEvent)
    {
    case CExtPopupInplaceListBox::SELECTION_CHANGED:
        return pCell->OnPopupListBoxSelChange(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_END_OK:
        return pCell->OnPopupListBoxSelEndOK(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_END_CANCEL:
        return pCell->OnPopupListBoxSelEndCancel(wndListBox, context);
    case CExtPopupInplaceListBox::SELECTION_DESTROYED:
        return pCell->OnPopupListBoxClose(wndListBox, context);
    default:
        return false;
    }
}

// Dereferencing the cookie is covered by the test in front of it: a cell came back, so the cookie
// was not null. The callbacks below rely on the same order of evaluation.
bool PopupListItemEvent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxItemEvent(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie));
}

bool PopupListInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxInitContent(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie));
}

// Shares its cookie with PopupListMeasureItem, since the popup keeps one m_pDrawMeasureCookie for
// both.
bool PopupListDrawItem(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxDrawItem(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie), pDIS);
}

bool PopupListMeasureItem(CExtPopupInplaceListBox& wndListBox, void* pCookie, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    return pCell != nullptr &&
           pCell->OnPopupListBoxMeasureItem(wndListBox, *static_cast<CExtGridCellActionContext*>(pCookie), pMIS);
}

// The list's size from its items, never below the minimum the popup opened
// with.
const SIZE* PopupListSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    CExtGridCell* pCell = PopupListCellOf(pCookie);
    // Null tells the caller that there is no size to use, and sizeOut is then left as it was.
    if (pCell == nullptr)
        return nullptr;
    auto& context = *static_cast<CExtGridCellActionContext*>(pCookie);
    CSize size(0, 0), sizeMin(0, 0);
    pCell->OnPopupListBoxCalcSize(size, wndListBox, context);
    // No popup is passed here, so whatever answers this query has to accept null. The widening to
    // the cell's width in TrackDropDownPopup is not repeated either.
    pCell->OnPopupListBoxQueryMinSize(sizeMin, context, nullptr);
    // Each direction is raised on its own: items that need 90 x 240 with a minimum of 150 x 100
    // give 150 x 240. A direction that OnPopupListBoxCalcSize left at 0 becomes the minimum.
    sizeOut.cx = std::max(size.cx, sizeMin.cx);
    sizeOut.cy = std::max(size.cy, sizeMin.cy);
    return &sizeOut;
}

// Tells whether a grid hook has answered. The callers pass in -1 x -1, so a hook that does nothing
// leaves the size negative, while 0 x 0 counts as an answer and one negative side does not.
bool PopupListSizeSet(const CSize& size)
{
    return size.cx >= 0 && size.cy >= 0;
}

int PopupListCellWidth(const CExtGridCellActionContext& context)
{
    return context.m_rcCell.right - context.m_rcCell.left;
}

} // namespace

// ---- the list's operations ------------------------------------------------------------------

bool CExtGridCell::TrackDropDownPopup(CExtGridCellActionContext& context)
{
    if (IsInvisible())
        return false;
    CExtGridWnd* pGrid = context.m_pGrid;
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    // The window handle is kept in a local because it is tested again after tracking, when the
    // grid object itself may no longer exist.
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return false;
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtPopupListBoxMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMade);
    // The cast fails for a null result and for a popup of another class alike. The delete covers
    // both, since deleting null does nothing.
    if (pPopup == nullptr)
    {
        delete pMade;
        return false;
    }
    pPopup->SetListBoxParameters(0, context.m_dwListBoxStyle);
    // Until tracking starts the popup belongs to this method, which deletes it on failure. After
    // the call to TrackPopupMenu the pointer is not used again.
    if (!pPopup->InitPopupMenu(hWndGrid))
    {
        delete pPopup;
        return false;
    }
    // Every cookie is the address of the same context, and the callbacks cast it back to exactly
    // that type, so a different object must not be passed for any of them.
    pPopup->m_pCbSelection = PopupListSelection;
    pPopup->m_pSelectionCookie = &context;
    pPopup->m_pCbItemClick = PopupListItemEvent;
    pPopup->m_pItemClickCookie = &context;
    pPopup->m_pCbInitContent = PopupListInitContent;
    pPopup->m_pInitContentCookie = &context;
    pPopup->m_pCbItemDraw = PopupListDrawItem;
    pPopup->m_pCbItemMeasure = PopupListMeasureItem;
    pPopup->m_pDrawMeasureCookie = &context;
    pPopup->m_pCbListBoxSize = PopupListSize;
    pPopup->m_pListBoxSizeCookie = &context;
    // The minimum size, as wide as the cell less the popup's item-area
    // margins.
    RECT rcMargins = {0, 0, 0, 0};
    // Starting from an all-zero rectangle leaves just the margins in it.
    pPopup->AdjustItemAreaRect(rcMargins);
    CSize sizeMin(0, 0);
    OnPopupListBoxQueryMinSize(sizeMin, context, pPopup);
    // The list is at least as wide as the room the cell offers. With a cell of 200, margins of 4
    // in total and a queried minimum of 150, the width becomes 196. The height is the queried one.
    sizeMin.cx = std::max(static_cast<int>(sizeMin.cx),
                          PopupListCellWidth(context) - static_cast<int>(rcMargins.left + rcMargins.right));
    pPopup->m_nControlWidth = sizeMin.cx;
    pPopup->m_nControlHeight = sizeMin.cy;
    // The stored rectangle is in the grid's client coordinates and tracking needs screen
    // coordinates. A RECT is laid out as two points, top-left and bottom-right, so each corner can
    // be converted in place.
    CRect rcCell(context.m_rcCell);
    ::ClientToScreen(hWndGrid, reinterpret_cast<POINT*>(&rcCell.left));
    ::ClientToScreen(hWndGrid, reinterpret_cast<POINT*>(&rcCell.right));
    // Has to be set before tracking starts, because PopupListCellOf turns every callback away
    // while this static names another cell or none.
    g_pCellMenuTracking = this;
    const CPoint ptTrack = rcCell.CenterPoint();
    const bool bTracked = pPopup->TrackPopupMenu(TPMX_TOPALIGN | TPMX_DO_MESSAGE_LOOP, ptTrack.x, ptTrack.y, &rcCell,
                                                 this, nullptr, nullptr, true);
    // Nothing of the cell is touched once it or its grid is gone.
    if (!bTracked)
    {
        // Compares the value of this with a static and reads no member, so it works even if the
        // cell was destroyed while the popup was open. The test also leaves alone a popup that
        // another cell has opened meanwhile.
        if (g_pCellMenuTracking == this)
            g_pCellMenuTracking = nullptr;
        // Failed tracking gives false while the grid window exists and true when it is gone. A
        // true result from this method therefore does not prove that an item was chosen.
        return !::IsWindow(hWndGrid);
    }
    if (!::IsWindow(hWndGrid))
        return true;
    // OnPopupListBoxSelEndOK sets this flag when the grid's hook has not handled the event. A hook
    // that does handle it has to set the flag itself for the choice to count here.
    if ((context.m_nFlags & CExtGridCellActionContext::FLAG_CHOSEN) == 0)
    {
        if (g_pCellMenuTracking == this)
            g_pCellMenuTracking = nullptr;
        return false;
    }
    // Something was chosen but the cell was destroyed meanwhile, as its destructor clears the
    // static. The method has to return without the virtual call below, which would need the cell.
    if (g_pCellMenuTracking == nullptr)
        return true;
    if (g_pCellMenuTracking == this)
        g_pCellMenuTracking = nullptr;
    return OnPopupListBoxClosedOK(context);
}

// The last step of a successful TrackDropDownPopup, reached with an item chosen and both the grid
// window and the cell still there. The result becomes the result of the tracking.
bool CExtGridCell::OnPopupListBoxClosedOK(CExtGridCellActionContext& /*context*/)
{
    return true;
}

// Both measuring and drawing ask here for the margins, which keeps an item's measured size and its
// text position in step. The values count once for each side, so the default 2 x 1 adds 4 to the
// width and 2 to the height.
void CExtGridCell::OnPopupListBoxQueryItemMargins(CSize& sizeMargins, CExtGridCellActionContext& context,
                                                  INT /*nItemIndex*/) const
{
    if (context.m_pGrid != nullptr)
    {
        CSize size(-1, -1);
        context.m_pGrid->HookPopupListBoxQueryItemMargins(size, nullptr, context);
        if (PopupListSizeSet(size))
        {
            sizeMargins = size;
            return;
        }
    }
    sizeMargins = CSize(2, 1);
}

// Asked twice for one popup: before it opens, with the popup passed, and later from PopupListSize
// with null.
void CExtGridCell::OnPopupListBoxQueryMinSize(CSize& sizeMin, CExtGridCellActionContext& context,
                                              CExtPopupListBoxMenuWnd* /*pPopup*/) const
{
    if (context.m_pGrid != nullptr)
    {
        CSize size(-1, -1);
        context.m_pGrid->HookPopupListBoxQueryMinSize(size, nullptr, context);
        if (PopupListSizeSet(size))
        {
            sizeMin = size;
            return;
        }
    }
    sizeMin = CSize(150, 100);
}

void CExtGridCell::OnPopupListBoxQueryMaxSize(CSize& sizeMax, CExtPopupInplaceListBox& wndListBox,
                                              CExtGridCellActionContext& context) const
{
    CExtGridWnd* pGrid = context.m_pGrid;
    // Leaves sizeMax as the caller set it. OnPopupListBoxCalcSize passes -1 x -1 and takes a side
    // that is not positive as no limit.
    if (pGrid == nullptr)
        return;
    CSize size(-1, -1);
    pGrid->HookPopupListBoxQueryMaxSize(size, &wndListBox, context);
    if (PopupListSizeSet(size))
    {
        sizeMax = size;
        return;
    }
    // The room beside and below or above the cell, less the popup's frame.
    CRect rcCell(context.m_rcCell);
    CellGridBase(pGrid)->ClientToScreen(&rcCell);
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, rcCell);
    const CRect& w = areas.m_rcWorkArea;
    CRect rcMargins(0, 0, 0, 0);
    CSize sizeBorder(0, 0);
    // Without a paint manager the margins and borders stay 0, and the frame counts as the single
    // extra pixel added below.
    if (CExtPaintManager* pPM = CellGridPaintManager(pGrid))
    {
        CExtPopupMenuWnd* pPopup = wndListBox.GetPopupMenu();
        pPM->GetPopupMenuBorderMetrics(rcMargins, pPopup);
        sizeBorder = CSize(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
    }
    const int nChromeH = rcMargins.left + rcMargins.right + sizeBorder.cx + 1;
    const int nChromeV = rcMargins.top + rcMargins.bottom + sizeBorder.cy + 1;
    // The larger of the room from the cell's left edge rightwards and from its right edge
    // leftwards, but at least the cell's width. With a work area from 0 to 1920, a cell from 100
    // to 300 and a frame of 8 this is max(1812, 292, 200) = 1812.
    sizeMax.cx = std::max(static_cast<int>(w.right - nChromeH - rcCell.left),
                          std::max(static_cast<int>(rcCell.right - w.left - nChromeH), rcCell.Width()));
    // The same choice between below and above the cell. With a work area from 0 to 1040, a cell
    // from 500 to 520 and a frame of 8, there is 512 below and 492 above, so the limit is 512.
    sizeMax.cy = std::max(static_cast<int>(w.bottom - nChromeV - rcCell.bottom),
                          std::max(static_cast<int>(rcCell.top - w.top - nChromeV), rcCell.Height()));
}

void CExtGridCell::OnPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox& wndListBox,
                                          CExtGridCellActionContext& context) const
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr)
    {
        CSize sizeHook(-1, -1);
        pGrid->HookPopupListBoxCalcSize(sizeHook, &wndListBox, context);
        if (PopupListSizeSet(sizeHook))
        {
            size = sizeHook;
            return;
        }
    }
    const BYTE nFlags = context.m_nFlags;
    // At least and at most the cell's width together mean exactly that width, and measuring the
    // items then no longer decides it.
    const bool bExactWidth = (nFlags & CExtGridCellActionContext::FLAG_AT_LEAST_CELL_WIDTH) != 0 &&
                             (nFlags & CExtGridCellActionContext::FLAG_AT_MOST_CELL_WIDTH) != 0;
    const bool bWidth = !bExactWidth && (nFlags & CExtGridCellActionContext::FLAG_WIDTH_FROM_ITEMS) != 0;
    const bool bHeight = (nFlags & CExtGridCellActionContext::FLAG_HEIGHT_FROM_ITEMS) != 0;
    const int nCellWidth = PopupListCellWidth(context);
    CWnd* pParent = wndListBox.GetParent();
    // With nothing to take from the items, or without a parent or grid to measure with, the list
    // keeps its present window size, apart from an exact width.
    if ((!bWidth && !bHeight) || pParent == nullptr || pGrid == nullptr)
    {
        CRect rcWindow;
        wndListBox.GetWindowRect(&rcWindow);
        size = rcWindow.Size();
        if (bExactWidth)
            size.cx = nCellWidth;
        return;
    }
    // The room: the work area of the cell's monitor, less the popup's frame.
    CRect rcCell(context.m_rcCell);
    CellGridBase(pGrid)->ClientToScreen(&rcCell);
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, rcCell);
    CSize sizeRoom = areas.m_rcWorkArea.Size();
    if (auto* pPopup = dynamic_cast<CExtPopupMenuWnd*>(pParent))
    {
        RECT rcMargins = {0, 0, 0, 0};
        pPopup->AdjustItemAreaRect(rcMargins);
        const CSize sizeBorder(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
        // The room is reduced only in the directions that are sized from the items.
        if (bWidth)
            sizeRoom.cx -= rcMargins.left + rcMargins.right + 2 * sizeBorder.cx;
        if (bHeight)
            sizeRoom.cy -= rcMargins.top + rcMargins.bottom + 2 * sizeBorder.cy;
    }
    CSize sizeMax(-1, -1);
    OnPopupListBoxQueryMaxSize(sizeMax, wndListBox, context);
    // A limit of 0 or less is no limit. That covers the -1 set above as well as a hook that
    // answers 0.
    if (sizeMax.cx > 0)
        sizeRoom.cx = std::min(sizeRoom.cx, sizeMax.cx);
    if (sizeMax.cy > 0)
        sizeRoom.cy = std::min(sizeRoom.cy, sizeMax.cy);
    // Every item measured as the popup measures it.
    int nWidest = 0, nHeight = 0;
    // If the height does not come from the items they may not all fit, so room for a scroll bar is
    // reserved from the start.
    bool bScrollBar = !bHeight;
    const int nCount = wndListBox.GetCount();
    const UINT nCtrlId = static_cast<UINT>(wndListBox.GetDlgCtrlID());
    for (int i = 0; i < nCount; ++i)
    {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = nCtrlId;
        mis.itemID = static_cast<UINT>(i);
        mis.itemData = static_cast<ULONG_PTR>(wndListBox.GetItemData(i));
        // The parent is asked through the message a real owner-drawn list would send, so this
        // agrees with the later drawing. An item whose message returns 0 adds neither width nor
        // height.
        if (pParent->SendMessage(WM_MEASUREITEM, nCtrlId, reinterpret_cast<LPARAM>(&mis)) == 0)
            continue;
        nWidest = std::max(nWidest, static_cast<int>(mis.itemWidth));
        // Heights are added up just until the room is used up, while the widths of all items still
        // count. With a room of 100 and items of 30 the sum runs 30, 60, 90, 120; the fourth item
        // turns the scroll bar on and the height is later cut to 100. Reaching the room exactly
        // turns it on as well.
        if (bHeight && !bScrollBar)
        {
            nHeight += static_cast<int>(mis.itemHeight);
            if (nHeight >= sizeRoom.cy)
                bScrollBar = true;
        }
    }
    size = CSize(0, 0);
    // If neither applies the width stays 0, and PopupListSize raises it to the minimum.
    if (bWidth || bExactWidth)
    {
        // The order of the steps settles conflicts: the scroll bar is added first, then the cell's
        // width as lower and upper bound, and the room on the monitor has the last word. With
        // items of 90, a scroll bar of 17, a cell of 200 and both cell flags set, 107 becomes 200
        // and stays 200.
        int cx = std::max(nWidest, 10);
        if (bScrollBar)
            cx += ::GetSystemMetrics(SM_CXVSCROLL);
        if ((nFlags & CExtGridCellActionContext::FLAG_AT_LEAST_CELL_WIDTH) != 0)
            cx = std::max(cx, nCellWidth);
        if ((nFlags & CExtGridCellActionContext::FLAG_AT_MOST_CELL_WIDTH) != 0)
            cx = std::min(cx, nCellWidth);
        if (sizeRoom.cx > 0)
            cx = std::min(cx, static_cast<int>(sizeRoom.cx));
        size.cx = cx;
    }
    if (bHeight)
    {
        // A list without measured items still gets a height of 10 here, before the minimum in
        // PopupListSize is applied.
        int cy = std::max(nHeight, 10);
        if (sizeRoom.cy > 0)
            cy = std::min(cy, static_cast<int>(sizeRoom.cy));
        size.cy = cy;
    }
}

bool CExtGridCell::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxInitContent(wndListBox, context))
        return true;
    // Taken after the hook had its chance to fill the list. A hook that returns true skips this,
    // so m_nInitialSelection then keeps the value it had.
    context.m_nInitialSelection = wndListBox.GetCurSel();
    return true;
}

bool CExtGridCell::OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelChange(wndListBox, context))
        return true;
    // Just noted in the request. The cell's text changes only when the choice is confirmed in
    // OnPopupListBoxSelEndOK.
    context.m_nLastSelection = wndListBox.GetCurSel();
    return false;
}

bool CExtGridCell::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    if (context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndOK(wndListBox, context))
        return true;
    const int nSel = wndListBox.GetCurSel();
    context.m_nChosenIndex = nSel;
    // Index and flag are set before any test of the text, so TrackDropDownPopup sees a choice even
    // if the list holds no strings or the text is not applied below.
    context.m_nFlags |= CExtGridCellActionContext::FLAG_CHOSEN;
    // A list box without LBS_HASSTRINGS holds item data and no text, so there is nothing to put
    // into the cell.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || nSel < 0 || nSel >= wndListBox.GetCount())
        return false;
    CString strItem;
    wndListBox.GetText(nSel, strItem);
    // Choosing the text the cell already shows ends without SetText and without telling the grid,
    // unless the cell's style asks for it to be applied again.
    if ((GetStyleEx() & EGCSEX_POPUP_REAPPLY_SAME) == 0)
    {
        CString strCell;
        GetText(strCell);
        if (strItem == strCell)
            return false;
    }
    // ParseText decides whether the text suits this cell. Text it rejects, and empty text, leaves
    // the cell without the SetText below.
    if (strItem.IsEmpty() || FAILED(ParseText(strItem)))
        return false;
    SetText(strItem, false);
    // Told after the new text is set, so a grid that reads the cell during this call finds the
    // chosen value.
    if (context.m_pGrid != nullptr)
        context.m_pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType,
                                                context.m_nRowType, false);
    return false;
}

// The root cell does nothing of its own for a cancelled, closed or clicked list. These three
// methods pass on the hook's answer, and without a grid the answer is false.
bool CExtGridCell::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    return context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxSelEndCancel(wndListBox, context);
}

bool CExtGridCell::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    return context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxClose(wndListBox, context);
}

bool CExtGridCell::OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context)
{
    return context.m_pGrid != nullptr && context.m_pGrid->HookPopupListBoxItemEvent(wndListBox, context);
}

bool CExtGridCell::OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                          LPDRAWITEMSTRUCT pDIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    // The hook comes before the null test below, so it can be handed a null pDIS.
    if (pGrid != nullptr && pGrid->HookPopupListBoxDrawItem(wndListBox, context, pDIS))
        return true;
    if (pDIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    const int nItem = static_cast<int>(pDIS->itemID);
    const int nCount = wndListBox.GetCount();
    // An empty owner-drawn list is asked to draw item -1 for its focus. That counts as handled,
    // with nothing drawn.
    if (nItem < 0 || nItem >= nCount)
        return true;
    CDC* pTarget = CDC::FromHandle(pDIS->hDC);
    CRect rcItem(pDIS->rcItem);
    // With three items of 20 in a client area of 100, the last one runs from 40 to 60 and its
    // background is extended to 100. pDIS->rcItem itself stays as it is for the item's colour,
    // text and focus frame.
    if (nItem == nCount - 1)
    {
        // The last item's background reaches the bottom of the list.
        CRect rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcItem.bottom = std::max(rcItem.bottom, rcClient.bottom);
    }
    CExtMemoryDC dc(pTarget, &rcItem);
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF clrItemText = wndListBox.GetItemTextColor(nItem);
    const COLORREF clrItemBack = wndListBox.GetItemBkColor(nItem);
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CObject* pHelper = pGrid != nullptr ? static_cast<CObject*>(CellGridBase(pGrid)) : nullptr;
    const auto color = [&](int nIndex) { return pPM->GetColor(nIndex, pHelper); };
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    {
        // Two fills: the window colour over the extended rectangle, then the item's colour over
        // the item alone, so a selected last item does not colour the space below it.
        dc.FillSolidRect(&rcItem, color(COLOR_WINDOW));
        // An item's own background applies only while it is not selected, with COLORREF(-1)
        // meaning that it has none. A selected but disabled item keeps the window colour.
        COLORREF clrBack = color(COLOR_WINDOW);
        if (clrItemBack != COLORREF(-1) && !bSelected)
            clrBack = clrItemBack;
        else if (bSelected && bEnabled)
            clrBack = color(COLOR_HIGHLIGHT);
        dc.FillSolidRect(&pDIS->rcItem, clrBack);
    }
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (!strText.IsEmpty())
    {
        COLORREF clrText;
        // Follows the order of the background: the item's own colour first, but not on a selected
        // item, where it could vanish against the highlight. A disabled item without a colour of
        // its own is grey whether selected or not.
        if (clrItemText != COLORREF(-1) && !bSelected)
            clrText = clrItemText;
        else if (bSelected)
            clrText = color(bEnabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT);
        else
            clrText = color(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), CellGridFont(pGrid));
        const COLORREF clrOldText = dc.SetTextColor(clrText);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        CSize sizeMargins(0, 0);
        OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
        CRect rcText(pDIS->rcItem);
        rcText.DeflateRect(sizeMargins);
        // DT_NOPREFIX draws an ampersand as it stands. The tab and prefix flags must match those
        // in OnPopupListBoxMeasureItem, or the text would not fit its measured width.
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (strText.Find('\t') >= 0)
            nFormat |= DT_EXPANDTABS;
        ExtDrawTextSz(dc.GetSafeHdc(), strText, &rcText, nFormat);
        // Colours, mode and font are put back while dc still exists, so the grid's font is not
        // left selected in it.
        dc.SetBkMode(nOldMode);
        dc.SetTextColor(clrOldText);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    }
    if (bSelected)
    {
        // DrawFocusRect combines its dotted pattern with what is already there, and the pattern
        // depends on the DC's colours. White on black gives the same frame whatever colours the
        // text used.
        const COLORREF clrOldText = dc.SetTextColor(RGB(255, 255, 255));
        const COLORREF clrOldBack = dc.SetBkColor(RGB(0, 0, 0));
        dc.DrawFocusRect(&pDIS->rcItem);
        dc.SetBkColor(clrOldBack);
        dc.SetTextColor(clrOldText);
    }
    return true;
}

bool CExtGridCell::OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                             LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = context.m_pGrid;
    if (pGrid != nullptr && pGrid->HookPopupListBoxMeasureItem(wndListBox, context, pMIS))
        return true;
    if (pMIS == nullptr || (wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    // Set before the tests below, so an item with an index out of range or with empty text still
    // has a size of 12 x 12 and does not collapse to nothing.
    pMIS->itemWidth = 12;
    pMIS->itemHeight = 12;
    const int nItem = static_cast<int>(pMIS->itemID);
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CString strText;
    wndListBox.GetText(nItem, strText);
    if (strText.IsEmpty())
        return true;
    UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;
    if (strText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    // The DC of the whole screen, since measuring takes place outside any painting and has no DC
    // of its own.
    CWindowDC dcScreen(nullptr);
    CRect rcText;
    MeasureTextRect(rcText, &dcScreen, CellGridFont(pGrid), strText, nFormat);
    CSize sizeMargins(0, 0);
    OnPopupListBoxQueryItemMargins(sizeMargins, context, nItem);
    // Margins count on both sides: text of 60 x 13 with the default margins of 2 x 1 gives 64 x
    // 15. OnPopupListBoxDrawItem takes the same margins off again before it draws.
    pMIS->itemWidth = static_cast<UINT>(rcText.Width() + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(rcText.Height() + 2 * sizeMargins.cy);
    return true;
}
