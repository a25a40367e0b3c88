// CExtGridWnd: members, the three style words, the provider and the cells,
// counts, insertion, removal and hiding, joined cells and the hooks.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/controls/lists/lists_ids.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_class_names.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/grid_wnd_drag.h"
#include "toolkit/grid/join_manager.h"
#include "toolkit/grid/mapping_provider.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

// MFC's dynamic creation builds the window through this entry, which needs the constructor without
// arguments to stay available.
IMPLEMENT_DYNCREATE(CExtGridWnd, CExtGridBaseWnd)

namespace {

// The no-drop cursor of the toolkit's resources, the window's own handle.
HCURSOR LoadGridWndCursor(UINT nId)
{
    CExtLocalResourceHelper helper;
    // Without LR_SHARED the loaded cursor belongs to the caller, which is why the destructor
    // destroys it. The zero sizes together with LR_DEFAULTSIZE take the system's cursor size.
    return static_cast<HCURSOR>(
        ::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

} // namespace

CExtGridWnd::CExtGridWnd() : m_strClipboardFormatName(ext_class_name::kGridClipboardFormat)
{
    // Clears the low four bits and keeps the high four as the base class set them.
    m_nFlags = static_cast<BYTE>(m_nFlags & 0xF0);
    std::fill(std::begin(m_arrDragState), std::end(m_arrDragState), -1);
    // The stock arrow from LoadCursor is shared and must not be destroyed. The copy is the grid's
    // own, so the destructor can treat both cursor members alike.
    m_hCursorDragInside = static_cast<HCURSOR>(::CopyIcon(::LoadCursor(nullptr, IDC_ARROW)));
    m_hCursorNoDrop = LoadGridWndCursor(IDC_EXT_HEADER_NO_DROP);
}

CExtGridWnd::~CExtGridWnd()
{
    if (m_hClipboardCache != nullptr)
        ::GlobalFree(m_hClipboardCache);
    m_hClipboardCache = nullptr;
    // The grid owns its provider, whether it still holds the one made on first use or another one
    // stored in this member. Nothing else may delete it while the pointer stays here.
    delete m_pDataProvider;
    m_pDataProvider = nullptr;
    delete m_pDropTarget;
    m_pDropTarget = nullptr;
    for (HCURSOR* phCursor : {&m_hCursorDragInside, &m_hCursorNoDrop})
    {
        if (*phCursor != nullptr)
            ::DestroyCursor(*phCursor);
        *phCursor = nullptr;
    }
    m_rangesDragged.RemoveAll();
    m_rangesDropTarget.RemoveAll();
}

void CExtGridWnd::PostNcDestroy()
{
    RegisterDropTarget(false);
    m_rangesDragged.RemoveAll();
    m_rangesDropTarget.RemoveAll();
    // The C++ object can outlive its window, so the drag state goes back to the -1 values of the
    // constructor and no drag of the old window is carried over.
    std::fill(std::begin(m_arrDragState), std::end(m_arrDragState), -1);
    m_nDropColumn = m_nDropRow = -1;
    // The base call comes last because a PostNcDestroy may delete the object; no member may be
    // touched after it.
    CExtGridBaseWnd::PostNcDestroy();
}

LRESULT CExtGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number cells read the locale again.
    if (message == WM_SETTINGCHANGE)
        InvalidateNumberCellLocaleCache();
    // The window handle is still valid during WM_DESTROY, while PostNcDestroy runs after MFC has
    // detached it. Cleanup that needs the window therefore belongs here. The message still goes on
    // to the base class below.
    if (message == WM_DESTROY)
    {
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        RegisterDropTarget(false);
    }
    // The sender passes the address of its paint data in wParam, so a zero wParam is not taken as
    // a request and falls through to the base class.
    if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent) && wParam != 0)
    {
        // A content popup of the grid asks for its item.
        auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
        // The answer is 1 if the item was painted and 0 if there is no device context or the
        // painting was declined. The base class does not see the message in either case.
        return pData->m_pDC != nullptr && PaintItemContent(*pData->m_pDC, pData->m_rcItem) ? 1 : 0;
    }
    return CExtGridBaseWnd::WindowProc(message, wParam, lParam);
}

void CExtGridWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // Asking for the provider creates it if there is none yet, so the loop needs no test for a
    // missing provider. The icons are told of the new theme before the base class reacts to it.
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    const LONG nCount = provider.GetIconCount();
    for (LONG i = 0; i < nCount; ++i)
    {
        // A position in the icon list may hold no icon; such an entry is passed over and the later
        // ones keep their indexes.
        CExtCmdIcon* pIcon = provider.GetIconAt(i);
        if (pIcon != nullptr)
            pIcon->OnThemeChanged(pPM, 0, 0);
    }
    CExtGridBaseWnd::OnPaintManagerChanged(pPM);
}

// ---- the three words ---------------------------------------------------------------------------

DWORD CExtGridWnd::ModifyWord(DWORD& dwWord, DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    // The shared worker of the three style words. Bits are removed first and added afterwards, so
    // a bit named in both arguments ends up set: an old word 0x6 with 0x2 removed and 0x9 added
    // becomes 0x9 | 0x4 = 0xD. The caller gets the old word back and can restore it later.
    const DWORD dwOld = dwWord;
    const bool bWindow = bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd);
    // Sent before the word changes, and SendMessage waits for the handling, so a running drag or
    // mouse capture is cancelled while the old styles still hold.
    if (bWindow)
        SendMessage(WM_CANCELMODE);
    dwWord = dwAdd | (dwOld & ~dwRemove);
    if (bWindow)
    {
        // The layout is computed before the repaint, since a style bit may change the extents that
        // the painting uses.
        RecalcScrollLayout();
        RefreshContent();
    }
    return dwOld;
}

DWORD CExtGridWnd::ModifyBehaviourWord(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    return ModifyWord(m_dwBehaviour, dwAdd, dwRemove, bRedraw);
}

DWORD CExtGridWnd::ModifySecondStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    return ModifyWord(m_dwSecondStyle, dwAdd, dwRemove, bRedraw);
}

DWORD CExtGridWnd::ModifyDragStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = ModifyWord(m_dwDragStyle, dwAdd, dwRemove, bRedraw);
    // The registration follows the new state of the bit on each call, also when bRedraw is false.
    // Without a window the argument is false, so setting the bit before the window exists does not
    // register anything at this point.
    RegisterDropTarget((m_dwDragStyle & GDS_DROP_TARGET) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd));
    return dwOld;
}

// ---- provider and cells ------------------------------------------------------------------------

CExtGridDataProvider& CExtGridWnd::OnGridQueryDataProvider()
{
    // The provider is made on first use, with both automatic-mapping-off flags cleared. Code in
    // this class should come through here and not read the member, which may still be null. Once
    // stored, the provider falls to the destructor.
    if (m_pDataProvider == nullptr)
    {
        CExtMDP* pProvider = new CExtMDP;
        pProvider->m_nMappingFlags = static_cast<BYTE>(
            pProvider->m_nMappingFlags & ~(CExtMDP::MAPPING_COLUMNS_AUTO_OFF | CExtMDP::MAPPING_ROWS_AUTO_OFF));
        m_pDataProvider = pProvider;
    }
    return *m_pDataProvider;
}

// The provider numbers its columns in one sequence: left outer, right outer, then inner. With 2
// left and 1 right column, right column 0 becomes 2 and inner column 3 becomes 2 + 1 + 3 = 6. Each
// area checks its own range, and on failure nProviderColumn is left unwritten.
bool CExtGridWnd::ColumnToProvider(int nColumn, int nColumnType, ULONG& nProviderColumn)
{
    if (nColumn < 0)
        return false;
    const int nLeft = GetLeftOuterColumnCount(), nRight = GetRightOuterColumnCount();
    if (nColumnType < 0)
    {
        if (nColumn >= nLeft)
            return false;
        nProviderColumn = ULONG(nColumn);
    }
    else if (nColumnType > 0)
    {
        if (nColumn >= nRight)
            return false;
        nProviderColumn = ULONG(nLeft + nColumn);
    }
    else
    {
        if (nColumn >= GetInnerColumnCount())
            return false;
        nProviderColumn = ULONG(nLeft + nRight + nColumn);
    }
    return true;
}

// The same scheme for rows: top outer, bottom outer, then inner. With 1 top and 2 bottom rows,
// bottom row 1 becomes 1 + 1 = 2 and inner row 0 becomes 3. A change of this order must be matched
// wherever a provider position is computed from outer counts, as in the insertion, removal and
// hiding methods.
bool CExtGridWnd::RowToProvider(int nRow, int nRowType, ULONG& nProviderRow)
{
    if (nRow < 0)
        return false;
    const int nTop = GetTopOuterRowCount(), nBottom = GetBottomOuterRowCount();
    if (nRowType < 0)
    {
        if (nRow >= nTop)
            return false;
        nProviderRow = ULONG(nRow);
    }
    else if (nRowType > 0)
    {
        if (nRow >= nBottom)
            return false;
        nProviderRow = ULONG(nTop + nRow);
    }
    else
    {
        if (nRow >= GetInnerRowCount())
            return false;
        nProviderRow = ULONG(nTop + nBottom + nRow);
    }
    return true;
}

// Turns a number and an area type per direction into a provider position and asks the provider
// there. Outer numbers must be plain here: a complemented one is negative, fails the range check
// and gives null. A null result therefore means either a position outside its area or a position
// for which the provider returned no cell.
CExtGridCell* CExtGridWnd::GetCell(int nColumn, int nRow, int nColumnType, int nRowType, CRuntimeClass* pInitRTC,
                                   bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    ULONG nProviderColumn = 0, nProviderRow = 0;
    if (!ColumnToProvider(nColumn, nColumnType, nProviderColumn) || !RowToProvider(nRow, nRowType, nProviderRow))
        return nullptr;
    return OnGridQueryDataProvider().GetCell(nProviderColumn, nProviderRow, pInitRTC, bAutoFindValue,
                                             bUseColumnDefaultValue);
}

// The four header helpers fix the area types and leave the index check to GetCell, so a header
// that does not exist gives null and needs no test of the outer counts beforehand.
CExtGridCell* CExtGridWnd::GetTopHeaderCell(int nColumn, int nRow, bool bAutoFindValue)
{
    return GetCell(nColumn, nRow, 0, -1, nullptr, bAutoFindValue);
}

CExtGridCell* CExtGridWnd::GetBottomHeaderCell(int nColumn, int nRow, bool bAutoFindValue)
{
    return GetCell(nColumn, nRow, 0, 1, nullptr, bAutoFindValue);
}

CExtGridCell* CExtGridWnd::GetLeftHeaderCell(int nColumn, int nRow, bool bAutoFindValue)
{
    return GetCell(nColumn, nRow, -1, 0, nullptr, bAutoFindValue);
}

CExtGridCell* CExtGridWnd::GetRightHeaderCell(int nColumn, int nRow, bool bAutoFindValue)
{
    return GetCell(nColumn, nRow, 1, 0, nullptr, bAutoFindValue);
}

CObject* CExtGridWnd::GetTopHeaderCell(LONG nColNo)
{
    // The row argument selects the overload with a row number, so this does not call itself; the
    // first top header row stands for the column.
    return GetTopHeaderCell(int(nColNo), 0);
}

CExtGridCell* CExtGridWnd::GetCellAtHit(const CExtGridHitTestInfo& hit, CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                        bool bUseColumnDefaultValue)
{
    // A record without an item is refused here. Corners pass this test whatever their numbers are,
    // so the range checks in GetCell still decide about them.
    if (hit.HitsNoItem())
        return nullptr;
    return GetCell(hit.m_nColNo, hit.m_nRowNo, hit.GetAreaColumnType(), hit.GetAreaRowType(), pInitRTC, bAutoFindValue,
                   bUseColumnDefaultValue);
}

bool CExtGridWnd::AssignCells(int nColumn, int nRow, const CExtGridCell* pCellSrc, int nColumnCount, int nRowCount,
                              int nColumnType, int nRowType, bool bRedraw)
{
    // Negative numbers fail, but a count of 0 is a success that leaves the provider alone and can
    // still repaint.
    if (nColumn < 0 || nRow < 0 || nColumnCount < 0 || nRowCount < 0)
        return false;
    bool bResult = true;
    if (nColumnCount > 0 && nRowCount > 0)
    {
        ULONG nProviderColumn = 0, nProviderRow = 0;
        // The first cell alone is translated, and the run then continues in the provider's
        // numbering. The counts must therefore stay within the area: with 2 left columns, a run of
        // 3 from left column 0 would reach provider column 2, which belongs to the right area.
        if (!ColumnToProvider(nColumn, nColumnType, nProviderColumn) || !RowToProvider(nRow, nRowType, nProviderRow))
            return false;
        bResult = OnGridQueryDataProvider().AssignCellRange(nProviderColumn, nProviderRow, ULONG(nColumnCount),
                                                            ULONG(nRowCount), pCellSrc, true, nullptr, true, true);
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        RefreshContent();
    return bResult;
}

// Computes the rectangles of a cell and of its ten parts for one place in the grid. The outputs
// are emptied first, so a caller can read them after any return: false means that the cell has no
// rectangle, while true with empty parts means that the place is known but there was no cell or
// window to measure with.
bool CExtGridWnd::CalcCellPartRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcCell, RECT& rcItem,
                                    RECT arrParts[10])
{
    ::SetRectEmpty(&rcCell);
    ::SetRectEmpty(&rcItem);
    for (int i = 0; i < 10; ++i)
        ::SetRectEmpty(&arrParts[i]);
    int nColumnPos = 0, nRowPos = 0;
    if (!GetCellRect(nColumn, nRow, nColumnType, nRowType, &rcItem, &rcCell, &nColumnPos, &nRowPos))
        return false;
    const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
    if (pCell == nullptr || m_hWnd == nullptr)
        return true;
    // The measuring calls below need a device context, which is why a missing window ends the
    // method before this line.
    CClientDC dc(this);
    // Each direction contributes its side bit and the outer bit. Column type -1 with row type -1
    // gives AREA_LEFT | AREA_TOP | AREA_OUTER; two zeros give 0, which the next statement turns
    // into AREA_INNER.
    const DWORD dwArea = (nColumnType < 0   ? DWORD(AREA_LEFT | AREA_OUTER)
                          : nColumnType > 0 ? DWORD(AREA_RIGHT | AREA_OUTER)
                                            : 0) |
                         (nRowType < 0   ? DWORD(AREA_TOP | AREA_OUTER)
                          : nRowType > 0 ? DWORD(AREA_BOTTOM | AREA_OUTER)
                                         : 0);
    const DWORD dwAreaCode = dwArea != 0 ? dwArea : DWORD(AREA_INNER);
    const CRect rcVisible = GetVisibleItemRange();
    // The sizes of the focus arrow, icon, check mark, sort arrow and buttons are collected first,
    // because the layout call at the end takes them as input and places the parts from them.
    const CSize sizeFocusArrow = pCell->MeasureFocusArrow(this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType,
                                                          nRowType, rcItem, rcCell, rcVisible, dwAreaCode, 0);
    const CSize sizeIcon = pCell->GetIconSize();
    const CSize sizeCheck = pCell->MeasureCheck(false, false, true, this, dc, nColumnPos, nRowPos, nColumn, nRow,
                                                nColumnType, nRowType, rcItem, rcCell, rcVisible, dwAreaCode, 0);
    const CSize sizeSortArrow = pCell->MeasureSortArrow(this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType,
                                                        nRowType, rcItem, rcCell, rcVisible, dwAreaCode, 0);
    INT arrButtons[3] = {};
    // The order matters: the layout call takes the three extents by position, as up, drop-down and
    // ellipsis.
    const INT arrKinds[3] = {CExtGridCell::BUTTON_UP, CExtGridCell::BUTTON_DROPDOWN, CExtGridCell::BUTTON_ELLIPSIS};
    for (int i = 0; i < 3; ++i)
        arrButtons[i] = pCell->GetButtonExtent(arrKinds[i], this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType,
                                               nRowType, rcItem, rcCell, rcVisible, dwAreaCode, 0);
    RECT rcRest = rcCell;
    INT nFocusGlyph = -1;
    pCell->CalcPartRects(pCell->GetStyle(), pCell->GetStyleEx(), rcRest, arrParts[0], arrParts[1], arrParts[2],
                         arrParts[3], arrParts[4], arrParts[5], arrParts[6], arrParts[7], arrParts[8], arrParts[9],
                         sizeFocusArrow, sizeIcon, sizeCheck, sizeSortArrow, arrButtons[0], arrButtons[1],
                         arrButtons[2], nFocusGlyph, this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType,
                         nRowType, rcItem, rcCell, rcVisible, dwAreaCode, 0);
    return true;
}

LONG CExtGridWnd::GetIconCount()
{
    return OnGridQueryDataProvider().GetIconCount();
}

CExtCmdIcon* CExtGridWnd::GetIconAt(LONG nIndex)
{
    return OnGridQueryDataProvider().GetIconAt(nIndex);
}

LONG CExtGridWnd::InsertIcon(CExtCmdIcon* pIcon, LONG nIndex, bool bCopyIcon)
{
    return OnGridQueryDataProvider().InsertIcon(pIcon, nIndex, bCopyIcon);
}

WORD CExtGridWnd::GetClipboardFormat()
{
    // The format is registered on first need and then kept. RegisterClipboardFormat returns 0 on
    // failure, the same value as "not yet registered", so a failed attempt is repeated at the next
    // call. Windows gives the same id for the same name in each process, which lets two programs
    // exchange the format.
    if (m_nClipboardFormat == 0 && !m_strClipboardFormatName.IsEmpty())
        m_nClipboardFormat = static_cast<WORD>(::RegisterClipboardFormat(m_strClipboardFormatName));
    return m_nClipboardFormat;
}

// ---- counts, insertion, removal, hiding ----------------------------------------------------------

int CExtGridWnd::GetInnerColumnCount()
{
    // In this mode the provider is the source of the count, and the inner columns are what remains
    // after the outer ones: 10 columns with 2 left and 1 right leave 7. The lower bound covers a
    // provider with fewer columns than the outer areas claim, where 2 - 3 would give -1. In the
    // other cases the base class has the number.
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0 && GetScrollModeH() != SCROLL_MODE_VIRTUAL)
        return std::max(0, int(OnGridQueryDataProvider().GetColumnCount()) - GetLeftOuterColumnCount() -
                               GetRightOuterColumnCount());
    return CExtGridBaseWnd::GetInnerColumnCount();
}

int CExtGridWnd::GetInnerRowCount()
{
    // The row count follows the vertical scroll mode, independently of the columns, so one
    // direction can take its count from the provider while the other uses the base class.
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0 && GetScrollModeV() != SCROLL_MODE_VIRTUAL)
        return std::max(0, int(OnGridQueryDataProvider().GetRowCount()) - GetTopOuterRowCount() -
                               GetBottomOuterRowCount());
    return CExtGridBaseWnd::GetInnerRowCount();
}

// Inserts into the provider first and into the window's own counts second. If the provider
// refuses, the method returns with the window's counts unchanged, so the two stay in step. The
// reverse order would leave the window with items that the provider does not have.
bool CExtGridWnd::InsertInnerItems(bool bColumns, int nFirst, int nCount, bool bRedraw)
{
    // Under this style the count is not the window's to change, so insertion is refused.
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0 || nCount < 0)
        return false;
    const int nInner = bColumns ? GetInnerColumnCount() : GetInnerRowCount();
    // A negative position appends. Position nInner itself is valid and means the same, so the
    // range test below refuses only larger values.
    if (nFirst < 0)
        nFirst = nInner;
    if (nFirst > nInner)
        return false;
    if (nCount == 0)
    {
        if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return true;
    }
    // The hover state refers to a cell by its numbers, which the insertion is about to shift, so
    // it is ended while they still fit.
    EndHover(true);
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    // Inner items start behind both outer areas in the provider: with 3 outer columns in all, an
    // insertion at inner column 4 goes to provider column 7.
    const ULONG nOuter = ULONG(bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                        : GetTopOuterRowCount() + GetBottomOuterRowCount());
    const bool bInserted = bColumns ? provider.InsertColumns(nOuter + ULONG(nFirst), ULONG(nCount))
                                    : provider.InsertRows(nOuter + ULONG(nFirst), ULONG(nCount));
    if (!bInserted)
        return false;
    // The calls name the base class because the overrides in this class lead back to this method;
    // an unqualified call would recurse and insert into the provider again.
    return bColumns ? CExtGridBaseWnd::InsertColumns(nFirst, nCount, bRedraw)
                    : CExtGridBaseWnd::InsertRows(nFirst, nCount, bRedraw);
}

// The counterpart of the insertion, with the same order: the provider first, the window's counts
// only after it agreed. A result of 0 stands for a refusal as well as for nothing to remove, so a
// caller cannot tell the two apart by the result.
int CExtGridWnd::RemoveInnerItems(bool bColumns, int nFirst, int nCount, bool bRedraw)
{
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0)
        return 0;
    const int nInner = bColumns ? GetInnerColumnCount() : GetInnerRowCount();
    // A negative count means "to the end": with 10 items and nFirst 7 it becomes 3. A start behind
    // the end gives 0 and takes the branch below. If nFirst is negative as well, the count stays
    // negative and the range test refuses the call.
    if (nCount < 0 && nFirst >= 0)
        nCount = std::max(0, nInner - nFirst);
    if (nCount == 0)
    {
        if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return 0;
    }
    if (nFirst < 0 || nFirst + nCount > nInner)
        return 0;
    EndHover(true);
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    const ULONG nOuter = ULONG(bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                        : GetTopOuterRowCount() + GetBottomOuterRowCount());
    const bool bRemoved = bColumns ? provider.RemoveColumns(nOuter + ULONG(nFirst), ULONG(nCount))
                                   : provider.RemoveRows(nOuter + ULONG(nFirst), ULONG(nCount));
    if (!bRemoved)
        return 0;
    return bColumns ? CExtGridBaseWnd::RemoveColumns(nFirst, nCount, bRedraw)
                    : CExtGridBaseWnd::RemoveRows(nFirst, nCount, bRedraw);
}

bool CExtGridWnd::InsertColumns(int nFirst, int nCount, bool bRedraw)
{
    return InsertInnerItems(true, nFirst, nCount, bRedraw);
}

bool CExtGridWnd::InsertRows(int nFirst, int nCount, bool bRedraw)
{
    return InsertInnerItems(false, nFirst, nCount, bRedraw);
}

int CExtGridWnd::RemoveColumns(int nFirst, int nCount, bool bRedraw)
{
    return RemoveInnerItems(true, nFirst, nCount, bRedraw);
}

int CExtGridWnd::RemoveRows(int nFirst, int nCount, bool bRedraw)
{
    return RemoveInnerItems(false, nFirst, nCount, bRedraw);
}

// nArea: -1 the near (left, top) area, 1 the far one.
int CExtGridWnd::SetOuterItemCount(bool bColumns, int nArea, int nCount, bool bRedraw)
{
    // Changes one outer area in the provider and then in the window. Both old counts are read
    // before anything changes, since the position of the far area in the provider depends on the
    // size of the near one. The result is 0 on refusal and 1 if the count is already right.
    const int nNear = bColumns ? GetLeftOuterColumnCount() : GetTopOuterRowCount();
    const int nFar = bColumns ? GetRightOuterColumnCount() : GetBottomOuterRowCount();
    const int nOld = nArea < 0 ? nNear : nFar;
    if (nCount < 0)
        return 0;
    if (nCount == nOld)
    {
        if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return 1;
    }
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    const ULONG nOtherOuter = ULONG(bColumns ? GetTopOuterRowCount() + GetBottomOuterRowCount()
                                             : GetLeftOuterColumnCount() + GetRightOuterColumnCount());
    // The provider keeps one total per direction for both sides: growing the left area to 4 beside
    // 1 right column gives 5.
    const ULONG nNewOuter = ULONG(nArea < 0 ? nCount + nFar : nNear + nCount);
    // The provider is first asked to take the new totals as a whole. It expects the column total
    // before the row total, hence the swapped arguments. If it declines, the block below inserts
    // or removes the items instead.
    bool bDone = bColumns ? provider.SetOuterItemCounts(nNewOuter, nOtherOuter)
                          : provider.SetOuterItemCounts(nOtherOuter, nNewOuter);
    if (!bDone)
    {
        // The boundary of the changed area: the near area starts at 0, the
        // far one behind the near one.
        const ULONG nBase = ULONG(nArea < 0 ? 0 : nNear);
        if (nCount < nOld)
        {
            // Shrinking takes the items off the end of the area. With 2 left columns and the right
            // area going from 3 to 1, nAt is 2 + 1 = 3 and provider columns 3 and 4 are removed.
            const ULONG nAt = nBase + ULONG(nCount), n = ULONG(nOld - nCount);
            bDone = bColumns ? provider.RemoveColumns(nAt, n) : provider.RemoveRows(nAt, n);
        }
        else
        {
            // Growth happens at the end of the area. With the left area going from 2 to 4, the two
            // new columns go in at provider column 2, before the right area, and the existing left
            // columns keep their numbers.
            const ULONG nAt = nBase + ULONG(nOld), n = ULONG(nCount - nOld);
            bDone = bColumns ? provider.InsertColumns(nAt, n) : provider.InsertRows(nAt, n);
        }
    }
    if (!bDone)
        return 0;
    // The window's count changes last and through the base class, as the overrides in this class
    // would lead back here.
    if (bColumns)
        return nArea < 0 ? CExtGridBaseWnd::SetLeftOuterColumnCount(nCount, bRedraw)
                         : CExtGridBaseWnd::SetRightOuterColumnCount(nCount, bRedraw);
    return nArea < 0 ? CExtGridBaseWnd::SetTopOuterRowCount(nCount, bRedraw)
                     : CExtGridBaseWnd::SetBottomOuterRowCount(nCount, bRedraw);
}

int CExtGridWnd::SetLeftOuterColumnCount(int nCount, bool bRedraw)
{
    return SetOuterItemCount(true, -1, nCount, bRedraw);
}

int CExtGridWnd::SetRightOuterColumnCount(int nCount, bool bRedraw)
{
    return SetOuterItemCount(true, 1, nCount, bRedraw);
}

int CExtGridWnd::SetTopOuterRowCount(int nCount, bool bRedraw)
{
    return SetOuterItemCount(false, -1, nCount, bRedraw);
}

int CExtGridWnd::SetBottomOuterRowCount(int nCount, bool bRedraw)
{
    return SetOuterItemCount(false, 1, nCount, bRedraw);
}

bool CExtGridWnd::IsColumnPastEnd(int nColumn)
{
    // In the other scroll modes the inner count limits the columns, so there is no separate end to
    // test.
    if (GetScrollModeH() != SCROLL_MODE_VIRTUAL)
        return false;
    // Computed in signed 64 bits so that the result may fall below zero: 2 provider columns with 3
    // outer ones give -1, and then column 0 already counts as past the end. Unsigned arithmetic
    // would wrap to a huge end and never stop.
    const long long nEnd = static_cast<long long>(OnGridQueryDataProvider().GetGridColumnCount()) -
                           GetLeftOuterColumnCount() - GetRightOuterColumnCount();
    return nColumn >= nEnd;
}

bool CExtGridWnd::IsRowPastEnd(int nRow)
{
    if (GetScrollModeV() != SCROLL_MODE_VIRTUAL)
        return false;
    const long long nEnd = static_cast<long long>(OnGridQueryDataProvider().GetGridRowCount()) - GetTopOuterRowCount() -
                           GetBottomOuterRowCount();
    return nRow >= nEnd;
}

bool CExtGridWnd::StopWalkAtColumn(int nColumn, void* pContext)
{
    // Columns of the left and right areas have a fixed count and do not stop the walk here. Cells
    // of the top and bottom headers share the inner column numbers, so they end together with the
    // inner columns.
    const DWORD dwArea = AreaOfContext(pContext);
    if ((dwArea & (AREA_LEFT | AREA_RIGHT)) != 0)
        return false;
    return IsColumnPastEnd(nColumn);
}

bool CExtGridWnd::StopWalkAtRow(int nRow, void* pContext)
{
    // The row counterpart: top and bottom rows are exempt, while left and right headers end with
    // the inner rows they belong to.
    const DWORD dwArea = AreaOfContext(pContext);
    if ((dwArea & (AREA_TOP | AREA_BOTTOM)) != 0)
        return false;
    return IsRowPastEnd(nRow);
}

// Takes a run of inner items out of the provider's view, then repairs what refers to them by
// number: the inner count, the layout, the selection and the focus. It is refused where the count
// comes from the provider or the direction scrolls virtually, because the window then has no count
// of its own to reduce.
bool CExtGridWnd::HideItems(bool bColumns, int nFirst, int nCount, bool bRedraw)
{
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0 ||
        (bColumns ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL)
        return false;
    const int nInner = bColumns ? GetInnerColumnCount() : GetInnerRowCount();
    if (nFirst < 0 || nCount < 0 || nFirst + nCount > nInner)
        return false;
    if (nCount == 0)
        return true;
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    const ULONG nOuter = ULONG(bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                        : GetTopOuterRowCount() + GetBottomOuterRowCount());
    // As with removal, the provider goes first and a refusal leaves the count, selection and focus
    // as they were.
    const bool bHidden = bColumns ? provider.RemoveColumnsFromView(nOuter + ULONG(nFirst), ULONG(nCount))
                                  : provider.RemoveRowsFromView(nOuter + ULONG(nFirst), ULONG(nCount));
    if (!bHidden)
        return false;
    const int nNewCount = nInner - nCount;
    if (bColumns)
        m_nInnerColumns = nNewCount;
    else
        m_nInnerRows = nNewCount;
    // The layout and the cached extents must match the new count before the focus is moved below,
    // as those calls work with the current items.
    RecalcScrollLayout();
    InvalidateExtentCache();
    // An index behind the run moves back by the count, one inside it goes
    // to the run's first index.
    const auto fnCorrect = [nFirst, nCount](LONG n) -> LONG {
        if (n >= nFirst + nCount)
            return n - nCount;
        return n >= nFirst ? nFirst : n;
    };
    // Walked from the end, because RemoveAt moves the later entries down; a forward loop would
    // skip the entry behind a removed one.
    for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
    {
        CRect rc = m_arrSelection[i];
        // The references pick the two edges for the chosen direction, so the same code serves
        // columns and rows. They point into the local copy, which has to be stored back at the end
        // of the loop body.
        LONG& nLow = bColumns ? rc.left : rc.top;
        LONG& nHigh = bColumns ? rc.right : rc.bottom;
        // A selection may run in either direction, so its left may exceed its right. The tests use
        // the ordered pair, while the corrections keep the original direction.
        const LONG nMin = std::min(nLow, nHigh), nMax = std::max(nLow, nHigh);
        if (nMin >= nFirst && nMax < nFirst + nCount)
        {
            m_arrSelection.RemoveAt(i);
            continue;
        }
        // Hiding 2 items from item 3 turns a range 1 to 6 into 1 to 4, and a range 4 to 7 into 3
        // to 5.
        nLow = fnCorrect(nLow);
        nHigh = fnCorrect(nHigh);
        if (std::min(nLow, nHigh) >= nNewCount)
        {
            m_arrSelection.RemoveAt(i);
            continue;
        }
        // An edge inside a run at the very end is set to the run's first index, which no longer
        // exists. With 6 items and items 4 and 5 hidden, a range 2 to 5 first becomes 2 to 4 and
        // is then cut to 2 to 3.
        nLow = std::min<LONG>(nLow, nNewCount - 1);
        nHigh = std::min<LONG>(nHigh, nNewCount - 1);
        m_arrSelection[i] = rc;
    }
    // The focus stays on its item: behind the run it moves back by the
    // count; inside it it goes to the run's first index, or to -1 when
    // nothing is left there.
    const CPoint ptOld = GetFocusCell();
    CPoint ptFocus = ptOld;
    LONG& nFocus = bColumns ? ptFocus.x : ptFocus.y;
    // A negative number means no focus in this direction and must stay as it is. With 6 items, 4
    // and 5 hidden and the focus on 5, the corrected index 4 is not below the new count 4, so the
    // focus becomes -1.
    if (nFocus >= 0)
    {
        nFocus = fnCorrect(nFocus);
        if (nFocus >= nNewCount)
            nFocus = -1;
    }
    if (ptFocus != ptOld)
    {
        // If neither direction has a focus left, there is no cell to set and the default takes
        // over. Otherwise the number of the other direction is kept.
        if ((bColumns ? ptFocus.y : ptFocus.x) < 0 && nFocus < 0)
            SetFocusedCellDefault(false);
        else
            SetFocusCell(ptFocus, false, false, false, false);
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return true;
}

bool CExtGridWnd::HideColumns(int nFirst, int nCount, bool bRedraw)
{
    return HideItems(true, nFirst, nCount, bRedraw);
}

bool CExtGridWnd::HideRows(int nFirst, int nCount, bool bRedraw)
{
    return HideItems(false, nFirst, nCount, bRedraw);
}

bool CExtGridWnd::OnScrollStateChanging(const SCROLL_STATE& ssNew, const SCROLL_STATE& ssStored)
{
    // Both arguments are constant, so the method works on copies; the adjustments below shape what
    // the provider is told and do not alter the window's scroll state.
    SCROLL_STATE ssOld;
    ssOld.Copy(ssStored);
    SCROLL_STATE ssNext;
    ssNext.Copy(ssNew);
    // In these modes the horizontal part is reset in both copies, so the provider sees no
    // difference between old and new there.
    if (GetScrollModeH() <= SCROLL_MODE_PIXELS)
    {
        ssOld.ResetHorzPart();
        ssNext.ResetHorzPart();
    }
    if (GetScrollModeV() <= SCROLL_MODE_PIXELS)
    {
        ssOld.ResetVertPart();
        ssNext.ResetVertPart();
    }
    // The same effect by another way: the old state takes over the new state's horizontal part, so
    // a skipped direction still shows its current position but no change.
    if ((m_dwNotifyFlags & NOTIFY_SKIP_H) != 0)
        ssOld.CopyHorzPart(ssNext);
    if ((m_dwNotifyFlags & NOTIFY_SKIP_V) != 0)
        ssOld.CopyVertPart(ssNext);
    return OnGridQueryDataProvider().OnScrollStateChanged(ssOld, ssNext);
}

// ---- joined cells ----------------------------------------------------------------------------------

CSize CExtGridWnd::GetCellJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType)
{
    const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
    // A positive span belongs to the first cell of a join; a covered cell holds zero or negative
    // offsets back to it. A missing cell counts as an ordinary 1 by 1 cell, so callers need no
    // null test.
    return pCell != nullptr ? pCell->GetJoin() : CSize(1, 1);
}

CSize CExtGridWnd::GetJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType)
{
    // Outer numbers are expected complemented, as the cell walk passes them: -3 stands for outer
    // number 2. Inner numbers go through unchanged.
    return GetCellJoinSpan(nColumnType != 0 ? ~nColumn : nColumn, nRowType != 0 ? ~nRow : nRow, nColumnType, nRowType);
}

// Tests whether a rectangle of cells may become one join, without changing anything. The anchor
// must exist and be free, and joins already inside the rectangle must lie in it entirely.
bool CExtGridWnd::CanJoinCells(int cx, int cy, int nColumn, int nRow, int nColumnType, int nRowType, bool bStrict,
                               bool bCheckFrozen)
{
    if (cx < 1 || cy < 1 || nColumn < 0 || nRow < 0)
        return false;
    const int nColumns = nColumnType < 0   ? GetLeftOuterColumnCount()
                         : nColumnType > 0 ? GetRightOuterColumnCount()
                                           : GetInnerColumnCount();
    const int nRows = nRowType < 0   ? GetTopOuterRowCount()
                      : nRowType > 0 ? GetBottomOuterRowCount()
                                     : GetInnerRowCount();
    if (nColumns <= 0 || nRows <= 0 || nColumn >= nColumns || nRow >= nRows)
        return false;
    const CExtGridCell* pAnchor = GetCell(nColumn, nRow, nColumnType, nRowType);
    if (pAnchor == nullptr)
        return false;
    const CSize sizeNow = pAnchor->GetJoin();
    // A covered cell holds offsets to its own anchor, for example (0, -1) directly below it. Zero
    // or less in either direction therefore marks a cell that already belongs to another join and
    // cannot start one.
    if (sizeNow.cx <= 0 || sizeNow.cy <= 0)
        return false;
    if (cx >= sizeNow.cx && cy >= sizeNow.cy && (!bStrict || (cx == 1 && cy == 1)))
        return true;
    const int nLastColumn = nColumn + cx - 1, nLastRow = nRow + cy - 1;
    if (nLastColumn >= nColumns || nLastRow >= nRows)
        return false;
    if (bCheckFrozen && (nColumnType == 0 || nRowType == 0))
    {
        const CRect rcFrozen = GetFrozenCounts();
        // A join may not reach from a frozen strip into the scrolling items.
        const auto fnFrozenOk = [](int nFirst, int nLast, int nNear, int nFar) {
            if (nFirst < nFar)
                return nLast < (nFirst < nNear ? nNear : nFar);
            return true;
        };
        if (nColumnType == 0 && !fnFrozenOk(nColumn, nLastColumn, rcFrozen.left, rcFrozen.right))
            return false;
        if (nRowType == 0 && !fnFrozenOk(nRow, nLastRow, rcFrozen.top, rcFrozen.bottom))
            return false;
    }
    for (int r = nRow; r <= nLastRow; ++r)
        for (int c = nColumn; c <= nLastColumn; ++c)
        {
            if (c == nColumn && r == nRow)
                continue;
            const CExtGridCell* pCell = GetCell(c, r, nColumnType, nRowType);
            // Missing cells have no join that could conflict, so they are passed over unless the
            // strict check demands a cell at each place.
            if (pCell == nullptr)
            {
                if (bStrict)
                    return false;
                continue;
            }
            const CSize size = pCell->GetJoin();
            // A join that touches the rectangle must fit into it. An anchor at column 2 spanning 3
            // ends at 2 + 3 - 1 = 4 and needs nLast to be at least 4. A covered cell at column 3
            // with offset -2 has its anchor at column 1 and needs nFirst to be at most 1. The
            // values 0 and 1 reach no further in this direction.
            const auto fnPasses = [](LONG nValue, int nPos, int nFirst, int nLast) {
                if (nValue >= 2)
                    return nPos + nValue - 1 <= nLast;
                if (nValue < 0)
                    return nPos + nValue >= nFirst;
                return true;
            };
            if (!fnPasses(size.cx, c, nColumn, nLastColumn) || !fnPasses(size.cy, r, nRow, nLastRow))
                return false;
        }
    return true;
}

// Stores a join either in the provider's join manager or in the cells themselves. Calling it with
// 1 by 1 on an anchor dissolves its join. With bValidate false the caller answers for the rules
// that CanJoinCells would have checked.
bool CExtGridWnd::JoinCells(int cx, int cy, int nColumn, int nRow, int nColumnType, int nRowType, bool bValidate,
                            bool bStrict, bool bCheckFrozen)
{
    if (bValidate && !CanJoinCells(cx, cy, nColumn, nRow, nColumnType, nRowType, bStrict, bCheckFrozen))
        return false;
    CExtGridCell* pAnchor = GetCell(nColumn, nRow, nColumnType, nRowType);
    if (pAnchor == nullptr)
        return false;
    const CSize sizeOld = pAnchor->GetJoin();
    if (sizeOld == CSize(cx, cy))
        return true;
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    // A join manager keeps the joins by provider position, so the numbers are translated and no
    // cell is written here. The loop below serves providers without one.
    if (CExtGridJoinManager* pManager = provider.GetJoinManager())
    {
        ULONG nProviderColumn = 0, nProviderRow = 0;
        if (!ColumnToProvider(nColumn, nColumnType, nProviderColumn) || !RowToProvider(nRow, nRowType, nProviderRow))
            return false;
        pManager->SetJoin(nProviderColumn, nProviderRow, cx, cy, &provider);
        return true;
    }
    pAnchor->SetJoin(cx, cy);
    // The cells of the old and the new rectangle that the area has: a span
    // reaching past it (a pasted or stored one) walks the items that exist.
    const int nColumns = nColumnType < 0   ? GetLeftOuterColumnCount()
                         : nColumnType > 0 ? GetRightOuterColumnCount()
                                           : GetInnerColumnCount();
    const int nRows = nRowType < 0   ? GetTopOuterRowCount()
                      : nRowType > 0 ? GetBottomOuterRowCount()
                                     : GetInnerRowCount();
    // The larger of the old and the new width is walked, so that cells leaving a join are reset
    // too. Going from 3 by 1 to 2 by 2 walks 3 by 2 cells: offset (1, 1) gets (-1, -1), and (2, 0)
    // becomes an ordinary cell. The limit is the distance to the end of the area.
    const int nWidth = static_cast<int>(
        std::min<long long>(std::max<int>(cx, sizeOld.cx), static_cast<long long>(nColumns) - nColumn));
    const int nHeight =
        static_cast<int>(std::min<long long>(std::max<int>(cy, sizeOld.cy), static_cast<long long>(nRows) - nRow));
    for (int j = 0; j < nHeight; ++j)
        for (int k = 0; k < nWidth; ++k)
        {
            // The anchor already holds the new span; writing offsets here would overwrite it with
            // (0, 0).
            if (j == 0 && k == 0)
                continue;
            CExtGridCell* pCell = GetCell(nColumn + k, nRow + j, nColumnType, nRowType);
            // A place without a cell has nowhere to keep its offsets, and the lookup does not ask
            // for one to be made, so it is skipped.
            if (pCell == nullptr)
                continue;
            // Covered: the offsets back to the anchor; outside the new
            // rectangle (in either direction): an ordinary cell again.
            if (k < cx && j < cy)
                pCell->SetJoin(-k, -j);
            else
                pCell->SetJoin(1, 1);
        }
    return true;
}

// ---- hooks ----------------------------------------------------------------------------------------

bool CExtGridWnd::IsColumnVisible(int nColumn, bool bIgnore)
{
    // A column is hidden by a style bit on its header cell in the first top row, or in the first
    // bottom row if there are no top rows. The bottom header is not consulted when top rows exist,
    // even if the top cell is missing. Without a header cell the column counts as visible.
    if (bIgnore)
        return true;
    const CExtGridCell* pCell = nullptr;
    if (GetTopOuterRowCount() > 0)
        pCell = GetTopHeaderCell(nColumn, 0);
    else if (GetBottomOuterRowCount() > 0)
        pCell = GetBottomHeaderCell(nColumn, 0);
    return pCell == nullptr || (pCell->GetStyleEx() & EGCSEX_BIT12) == 0;
}

bool CExtGridWnd::IsRowVisible(int nRow, bool bIgnore)
{
    // For rows the first left header column decides, and the first right one if there is no left
    // area. With bIgnore the header is not read at all.
    if (bIgnore)
        return true;
    const CExtGridCell* pCell = nullptr;
    if (GetLeftOuterColumnCount() > 0)
        pCell = GetLeftHeaderCell(0, nRow);
    else if (GetRightOuterColumnCount() > 0)
        pCell = GetRightHeaderCell(0, nRow);
    return pCell == nullptr || (pCell->GetStyleEx() & EGCSEX_BIT12) == 0;
}

CSize CExtGridWnd::GetHeaderDragThreshold()
{
    return CSize(4, 4);
}

DWORD CExtGridWnd::OnGridGiveFeedback(DWORD)
{
    return 0x00040102;
}

// ---- hit testing ------------------------------------------------------------------------------------

CExtGridHitTestInfo& CExtGridWnd::HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious, bool bNoEdgeAtStart,
                                          bool bMarkSecondHalf)
{
    // The base class finds the area, the numbers and the edge flags; this method then corrects the
    // edge flags and lets the cell refine the hit. A record without an item skips both steps.
    CExtGridBaseWnd::HitTest(hit, bAdjustToPrevious, bNoEdgeAtStart, bMarkSecondHalf);
    if (hit.HitsNoItem())
        return hit;
    const int nColumnType = hit.GetAreaColumnType(), nRowType = hit.GetAreaRowType();
    // The far edge of the last proportional item resizes nothing: the items
    // fill the window.
    if (nColumnType != 0 && nRowType == 0 && (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_BOTTOM) != 0 &&
        (m_dwSecondStyle & GSS_PROPORTIONAL_ROWS) != 0 && GetScrollModeV() == SCROLL_MODE_NONE &&
        hit.m_nRowNo == GetInnerRowCount() - 1)
        hit.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_NEAR_BOTTOM;
    if (nRowType != 0 && nColumnType == 0 && (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_NEAR_RIGHT) != 0 &&
        (m_dwSecondStyle & GSS_PROPORTIONAL_COLUMNS) != 0 && GetScrollModeH() == SCROLL_MODE_NONE &&
        hit.m_nColNo == GetInnerColumnCount() - 1)
        hit.m_dwAreaFlags &= ~CExtGridHitTestInfo::HT_NEAR_RIGHT;
    // Comes last, so the cell receives the record with its edge flags settled, and its part hit
    // test can build on them.
    if (const CExtGridCell* pCell = GetCellAtHit(hit))
        pCell->HitTestParts(this, hit);
    return hit;
}

// ---- painting -------------------------------------------------------------------------------------

bool CExtGridWnd::VisitCell(CDC& dc, void* pHit, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                            const RECT& rcCell, const RECT& rcVisibleRange, bool& bStopColumnWalk, bool& bStopRowWalk,
                            void* pAreaCode, bool bFocused)
{
    const DWORD dwArea = AreaOfContext(pAreaCode);
    const int nColumnType = AreaColumnType(dwArea), nRowType = AreaRowType(dwArea);
    // The same walk serves hit testing and painting. A hit record, or a device context without a
    // handle, marks a hit-test visit, in which nothing may be drawn.
    const bool bHitWalk = pHit != nullptr || dc.GetSafeHdc() == nullptr;
    const CSize sizeSpan = GetJoinSpan(nColumn, nRow, nColumnType, nRowType);
    // An ordinary cell goes straight to the base class; what follows concerns joined cells, whose
    // pieces are visited one by one.
    if (sizeSpan.cx == 1 && sizeSpan.cy == 1)
    {
        return CExtGridBaseWnd::VisitCell(dc, pHit, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange,
                                          bStopColumnWalk, bStopRowWalk, pAreaCode, bFocused);
    }
    // Outer numbers travel complemented; the join's first cell.
    const bool bOuter = (dwArea & AREA_OUTER) != 0;
    const bool bColumnComplemented = bOuter && nColumn < 0, bRowComplemented = bOuter && nRow < 0;
    const int nColumnPlain = bColumnComplemented ? ~nColumn : nColumn;
    const int nRowPlain = bRowComplemented ? ~nRow : nRow;
    // A covered cell finds the join's anchor by adding its offset: column 5 with offset -2 leads
    // to column 3. An anchor has a positive span and stays where it is.
    const int nColumn0 = sizeSpan.cx < 0 ? nColumnPlain + sizeSpan.cx : nColumnPlain;
    const int nRow0 = sizeSpan.cy < 0 ? nRowPlain + sizeSpan.cy : nRowPlain;
    CRect rcJoinItem, rcJoinCell;
    if (!GetCellRect(nColumn0, nRow0, nColumnType, nRowType, &rcJoinItem, &rcJoinCell))
        return false;
    // The base class gets the number in the form in which it arrived, so a complemented outer
    // number is complemented again: anchor 3 is passed as ~3 = -4.
    const int nColumnArg = bColumnComplemented ? ~nColumn0 : nColumn0;
    const int nRowArg = bRowComplemented ? ~nRow0 : nRow0;
    if (bHitWalk)
    {
        // The point is tested against this piece and not the whole join, so the piece under the
        // point answers. The record still receives the anchor's numbers and the join's rectangles,
        // which makes a hit on a covered cell a hit on the anchor.
        if (pHit == nullptr || !CRect(rcItem).PtInRect(static_cast<CExtGridHitTestInfo*>(pHit)->m_ptClient))
            return false;
        return CExtGridBaseWnd::VisitCell(dc, pHit, nColumnPos, nRowPos, nColumnArg, nRowArg, rcJoinItem, rcJoinCell,
                                          rcVisibleRange, bStopColumnWalk, bStopRowWalk, pAreaCode, bFocused);
    }
    const CRect rcSlice(rcItem);
    // A piece that is empty or clipped away is skipped before the costly off-screen work.
    if (rcSlice.IsRectEmpty() || !dc.RectVisible(&rcSlice))
        return false;
    {
        // This slice's part of the whole cell, painted off screen.
        CExtMemoryDC dcSlice(&dc, &rcSlice, CExtMemoryDC::MDC_OFFSCREEN);
        // A new device context starts with default attributes, so the colours, background mode and
        // font that the caller selected are carried over for the cell's drawing.
        dcSlice.SetTextColor(dc.GetTextColor());
        dcSlice.SetBkColor(dc.GetBkColor());
        dcSlice.SetBkMode(dc.GetBkMode());
        CFont* pOldFont = nullptr;
        if (CFont* pFont = dc.GetCurrentFont())
            pOldFont = dcSlice.SelectObject(pFont);
        // The cell need not cover its whole rectangle, so the area's background is laid down first
        // in the off-screen piece.
        PaintAreaBackground(dcSlice, rcSlice, dwArea);
        // Each piece draws the same complete cell with the join's rectangles and shows its own
        // section of it. Text and icons thus continue across the pieces, even where another piece
        // is scrolled out or clipped.
        CExtGridBaseWnd::VisitCell(dcSlice, nullptr, nColumnPos, nRowPos, nColumnArg, nRowArg, rcJoinItem, rcJoinCell,
                                   rcVisibleRange, bStopColumnWalk, bStopRowWalk, pAreaCode, bFocused);
        // The previous font goes back before dcSlice is destroyed at the end of the block, as GDI
        // objects should not stay selected in a context that is going away.
        if (pOldFont != nullptr)
            dcSlice.SelectObject(pOldFont);
        // The picture must reach the target before the grid lines below are drawn straight onto
        // it; a later flush would cover them.
        dcSlice.FlushToTarget(true);
    }
    if ((dwArea & AREA_OUTER) != 0 || (dwArea & AREA_INNER) == 0)
        return false;
    // The slice clipped the lines the whole cell drew outside it: each edge
    // of the slice that is an edge of the join gets its line, as an unjoined
    // cell there draws it.
    const COLORREF clrLine = GetGridLineColor();
    if (clrLine == COLORREF(-1))
        return false;
    const CRect rcSliceCell(rcCell);
    // The piece's own numbers and rectangles are passed here, not the join's, so the question is
    // the same as for an unjoined cell at this place.
    if (QueryGridLine(true, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwArea, 0))
    {
        // In a join two rows high, the upper piece shares its top with the join and gets the top
        // line, and the lower piece gets the bottom one. The border between them matches neither
        // edge, so the joined cell shows no line through its middle.
        if (rcSliceCell.top == rcJoinCell.top)
            dc.FillSolidRect(rcSliceCell.left - 1, rcSliceCell.top - 1, rcSliceCell.Width() + 1, 1, clrLine);
        if (rcSliceCell.bottom == rcJoinCell.bottom)
            dc.FillSolidRect(rcSliceCell.left - 1, rcSliceCell.bottom - 1, rcSliceCell.Width() + 1, 1, clrLine);
    }
    if (QueryGridLine(false, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwArea, 0))
    {
        // The left and right edges work alike; the left line lies one pixel outside the piece, on
        // the last pixel column of the neighbour.
        if (rcSliceCell.left == rcJoinCell.left)
            dc.FillSolidRect(rcSliceCell.left - 1, rcSliceCell.top, 1, rcSliceCell.Height(), clrLine);
        if (rcSliceCell.right == rcJoinCell.right)
            dc.FillSolidRect(rcSliceCell.right - 1, rcSliceCell.top, 1, rcSliceCell.Height(), clrLine);
    }
    return false;
}

void CExtGridWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                            const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    const int nColumnType = AreaColumnType(dwAreaCode);
    const int nRowType = AreaRowType(dwAreaCode);
    // The marks need both the style and a header item that is being pressed; an empty record
    // leaves dwMarks as passed in.
    if ((m_dwSecondStyle & GSS_HEADER_MARKS) != 0 && !m_htHeaderButton.HitsNoItem())
    {
        // The column or row of a header item held pressed.
        const bool bOuter = (dwAreaCode & AREA_OUTER) != 0;
        // The low bits of the second style choose where the marks appear: 0x1 for the column and
        // 0x4 for the row on inner cells, 0x2 and 0x8 on outer cells.
        const DWORD dwColumnBit = bOuter ? 0x2 : 0x1, dwRowBit = bOuter ? 0x8 : 0x4;
        // The pressed item's column type is 0 when its number counts inner columns, as in a top or
        // bottom header. Both types must be 0, or an outer column number would be compared with an
        // inner one and mark the wrong cells.
        if ((m_dwSecondStyle & dwColumnBit) != 0 && m_htHeaderButton.GetAreaColumnType() == 0 && nColumnType == 0 &&
            m_htHeaderButton.m_nColNo == nColumn)
            dwMarks |= 0x80;
        if ((m_dwSecondStyle & dwRowBit) != 0 && m_htHeaderButton.GetAreaRowType() == 0 && nRowType == 0 &&
            m_htHeaderButton.m_nRowNo == nRow)
            dwMarks |= 0x100;
    }
    const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
    // Without a cell the base class paints the place, and the drop outline is still added, so a
    // drag can show its target on empty places too.
    if (pCell == nullptr)
    {
        CExtGridBaseWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
        PaintDropOutline(dc, nColumn, nRow, rcCell, dwAreaCode);
        return;
    }
    // A false result means that the cell did not paint its background, and the base class does it
    // instead. The foreground follows in both cases, so it lies on top.
    if (!pCell->PaintBackground(this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                                rcVisibleRange, dwAreaCode, dwMarks))
        CExtGridBaseWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
    pCell->PaintForeground(this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                           rcVisibleRange, dwAreaCode, dwMarks);
    // Drawn last, since the cell's background and foreground would cover an outline drawn earlier.
    PaintDropOutline(dc, nColumn, nRow, rcCell, dwAreaCode);
}

COLORREF CExtGridWnd::QueryCellBackColor(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                         int nRowType, DWORD dwAreaCode, DWORD dwMarks)
{
    const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType);
    // -1 stands for "no colour of its own", here and in the other colour queries of this class.
    if (pCell == nullptr)
        return COLORREF(-1);
    return pCell->OnQueryBackColor(this, dc, nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, dwAreaCode,
                                   dwMarks);
}

void CExtGridWnd::QueryEmptyAreaGridLines(bool& bRowsUnderColumns, bool& bColumnLinesBelow, bool& bRowLinesRight,
                                          bool& bColumnsBesideRows, bool& bRowsRightOfColumns, bool& bColumnsBelowRows,
                                          int& nColumnWidth, int& nRowHeight)
{
    // Six neighbouring bits of the second style, from 0x01000000 up to 0x20000000, each switch one
    // group of lines in the area without cells.
    bRowsUnderColumns = (m_dwSecondStyle & 0x01000000) != 0;
    bColumnLinesBelow = (m_dwSecondStyle & 0x02000000) != 0;
    bRowLinesRight = (m_dwSecondStyle & 0x04000000) != 0;
    bColumnsBesideRows = (m_dwSecondStyle & 0x08000000) != 0;
    bRowsRightOfColumns = (m_dwSecondStyle & 0x10000000) != 0;
    bColumnsBelowRows = (m_dwSecondStyle & 0x20000000) != 0;
    // There are no items in the empty area whose extents could be measured, so its lines are
    // spaced by the default width and height.
    nColumnWidth = GetDefaultColumnWidth();
    nRowHeight = GetDefaultRowHeight();
}

void CExtGridWnd::ClipToScrollArea(int nColumn, int nRow, DWORD dwAreaCode, RECT& rc)
{
    // Outer cells are left alone, and without a window there is no client area to clip to.
    if ((dwAreaCode & AREA_OUTER) != 0 || (dwAreaCode & AREA_INNER) == 0 || m_hWnd == nullptr)
        return;
    const CRect rcFrozen = GetFrozenCounts();
    // A cell frozen in either direction keeps its rectangle. With 10 columns, 1 frozen on the left
    // and 2 on the right, columns 1 to 7 count as scrolling, and the row must pass the same test.
    if (nColumn < rcFrozen.left || nColumn >= GetInnerColumnCount() - rcFrozen.right || nRow < rcFrozen.top ||
        nRow >= GetInnerRowCount() - rcFrozen.bottom)
        return;
    CRect rcArea;
    // The client area without the scroll bars is the limit. If the rectangle lies entirely outside
    // it, IntersectRect sets it to zeros.
    GetClientRectNoBars(rcArea);
    ::IntersectRect(&rc, &rc, &rcArea);
}

COLORREF CExtGridWnd::OnQueryCellTextColor(const CExtGridCell&, CDC& dc, int nColumn, int nRow, DWORD dwAreaCode)
{
    // With themed colours the paint manager's colour for the cell (its
    // painting context); -1 lets the cell decide.
    if ((GetItemWndStyleEx() & GBX_THEMED_COLORS) == 0)
        return COLORREF(-1);
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return COLORREF(-1);
    return pPM->GetReservedColor(dc, nColumn, nRow, nColumn, nRow, AreaColumnType(dwAreaCode), AreaRowType(dwAreaCode),
                                 dwAreaCode, 0, this);
}

bool CExtGridWnd::QueryCellColors(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow, DWORD dwAreaCode,
                                  bool& bReadOnly, COLORREF& clrText)
{
    // The read-only state is written in each case; the return value speaks for the colour alone,
    // and false means that clrText holds -1.
    bReadOnly = (cell.GetStyle() & EGCS_READ_ONLY) != 0;
    clrText = OnQueryCellTextColor(cell, dc, nColumn, nRow, dwAreaCode);
    return clrText != COLORREF(-1);
}

bool CExtGridWnd::HookPaintCellBackground(const CExtGridCell&, CDC&, LONG, LONG, INT, INT, const RECT&, DWORD, DWORD)
{
    return false;
}

bool CExtGridWnd::HookPaintCell(const CExtGridCell&, CDC&, LONG, LONG, INT, INT, const RECT&, DWORD, DWORD)
{
    return false;
}

bool CExtGridWnd::HookPaintCellText(int, const CExtGridCell&, const RECT&, CDC&, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return false;
}

HFONT CExtGridWnd::HookQueryCellFont(const CExtGridCell&, LONG, LONG, INT, INT, DWORD, bool& bFontMustBeDestroyed,
                                     DWORD)
{
    // With a null font there is nothing for the caller to delete. An override that creates a font
    // for the call has to set this flag, and one that returns a shared font has to leave it false.
    bFontMustBeDestroyed = false;
    return nullptr;
}

COLORREF CExtGridWnd::HookQueryCellBackColor(const CExtGridCell&, CDC&)
{
    return COLORREF(-1);
}

bool CExtGridWnd::HookQueryButtonInfo(INT, const CExtGridCell&, LONG, LONG, INT, INT, bool*, bool*, bool*, UINT*, bool&)
{
    return false;
}

bool CExtGridWnd::HookCellButtonPressed(CExtGridCell&, INT, const RECT&, const RECT&, LONG, LONG, INT, INT)
{
    return false;
}

bool CExtGridWnd::HookCellButtonClicked(CExtGridCell&, INT, const RECT&, const RECT&, LONG, LONG, INT, INT)
{
    return false;
}

bool CExtGridWnd::HookCanIncrement(const CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled)
{
    // The flag is written whatever the caller passed in, so a leftover true cannot make this
    // default result look like an answer. An override has to set the flag itself along with its
    // result; the next three hooks work the same way.
    bHandled = false;
    return false;
}

bool CExtGridWnd::HookCanDecrement(const CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled)
{
    bHandled = false;
    return false;
}

bool CExtGridWnd::HookIncrement(CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled)
{
    bHandled = false;
    return false;
}

bool CExtGridWnd::HookDecrement(CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled)
{
    bHandled = false;
    return false;
}

bool CExtGridWnd::OnCellCheckChanged(const CExtGridCell&, INT, LONG, LONG, INT, INT, const RECT&, const RECT&)
{
    // The default is true, unlike the neighbouring hooks, so an override has to return true for
    // the changes it does not care about.
    return true;
}

bool CExtGridWnd::HookCellTipText(const CExtGridCell&, const CExtGridHitTestInfo&, CString&)
{
    return false;
}

bool CExtGridWnd::HookSuppressHoverExpand()
{
    return false;
}

void CExtGridWnd::HookAdjustEditorRect(HWND, const CExtGridCell&, LONG, LONG, LONG nColNo, LONG nRowNo, INT nColType,
                                       INT nRowType, const RECT&, const RECT&, RECT& rcEditor)
{
    // Only editors of existing inner cells are adjusted; for other cells the rectangle stays as
    // the caller computed it.
    if (m_hWnd == nullptr || nColType != 0 || nRowType != 0)
        return;
    if (nColNo < 0 || nColNo >= GetInnerColumnCount() || nRowNo < 0 || nRowNo >= GetInnerRowCount())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Each side is limited on its own, so the editor is cut at the client edge and not moved: in a
    // client 100 wide, an editor from -5 to 130 becomes 0 to 100.
    rcEditor.left = std::max(rcEditor.left, rcClient.left);
    rcEditor.top = std::max(rcEditor.top, rcClient.top);
    rcEditor.right = std::min(rcEditor.right, rcClient.right);
    rcEditor.bottom = std::min(rcEditor.bottom, rcClient.bottom);
}

void CExtGridWnd::HookPopupListBoxQueryItemMargins(CSize& size, CExtPopupInplaceListBox*, CExtGridCellActionContext&)
{
    // No real size is negative, so -1 in both directions can be told apart from a size that an
    // override supplies.
    size = CSize(-1, -1);
}

void CExtGridWnd::HookPopupListBoxQueryMinSize(CSize& size, CExtPopupInplaceListBox*, CExtGridCellActionContext&)
{
    size = CSize(-1, -1);
}

void CExtGridWnd::HookPopupListBoxQueryMaxSize(CSize& size, CExtPopupInplaceListBox*, CExtGridCellActionContext&)
{
    size = CSize(-1, -1);
}

void CExtGridWnd::HookPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox*, CExtGridCellActionContext&)
{
    size = CSize(-1, -1);
}

bool CExtGridWnd::HookPopupListBoxInitContent(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxSelChange(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxSelEndOK(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxSelEndCancel(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxClose(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxItemEvent(CExtPopupInplaceListBox&, CExtGridCellActionContext&)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxDrawItem(CExtPopupInplaceListBox&, CExtGridCellActionContext&, LPDRAWITEMSTRUCT)
{
    return false;
}

bool CExtGridWnd::HookPopupListBoxMeasureItem(CExtPopupInplaceListBox&, CExtGridCellActionContext&, LPMEASUREITEMSTRUCT)
{
    return false;
}

// ---- after an in-place edit -------------------------------------------------------------------------

void CExtGridWnd::OnCellChangedBestFit(int nColumn, int nRow, bool bRedraw)
{
    OnColumnChangedBestFit(nColumn, bRedraw);
    OnRowChangedBestFit(nRow, bRedraw);
}

// Runs after an editor has stored its value. The filters are applied again first, then the sort
// orders, and the focus or the scroll position comes last, because filtering and sorting can
// change which item stands at a given number. The two numbers are not adjusted on the way.
void CExtGridWnd::OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                         bool bAdvance)
{
    // A new value that its header filter no longer passes: that filter row
    // (column) applies again, which hides the item, so it is not scrolled
    // into view.
    bool bRefiltered = false;
    if (pCell != nullptr && nColumnType == 0 && nRowType == 0 && nColumn >= 0 && nRow >= 0)
    {
        // The first pass looks for a header row whose filters hide rows, the second for a header
        // column whose filters hide columns.
        for (const bool bFilterRows : {true, false})
        {
            int nOuter = -1;
            bool bFirstSide = true;
            // Starts from -1 so that an unsuccessful search can be recognised by a negative
            // nOuter, which ends this pass.
            FindHeaderFilterRow(bFilterRows, -1, true, nOuter, bFirstSide);
            if (nOuter < 0)
                continue;
            // The filter cell stands at the crossing index: a filter that hides rows belongs to
            // the edited column, one that hides columns to the edited row.
            IExtGridHeaderFilter* pFilter =
                GetHeaderFilterAt(bFilterRows, nOuter, bFirstSide, bFilterRows ? nColumn : nRow);
            // An inactive filter hides nothing, and a value that still passes leaves the view
            // right, so the full filter run is saved in both cases.
            if (pFilter != nullptr && pFilter->IsHeaderFilterActive() && pFilter->HeaderFilterFails(*pCell))
            {
                if (bFilterRows)
                    FilterRows(nOuter, bFirstSide, nullptr, true);
                else
                    FilterColumns(nOuter, bFirstSide, nullptr, true);
                bRefiltered = true;
            }
        }
    }
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    // The new value may belong to another place in the order, so both directions are sorted again.
    // This comes after the last use of pCell.
    provider.SortApply(true, this);
    provider.SortApply(false, this);
    const DWORD dwFocusUnit = GetItemWndStyle() & GBS_FOCUS_UNIT;
    // Enter moves the focus one row down if the caller and the behaviour bit allow it and the
    // focus works by cells or rows. The last row stays put: with 5 rows, row 3 moves to 4, and row
    // 4 goes on to the code below.
    if (m_nLastKey == VK_RETURN && bAdvance && (m_dwBehaviour & 0x10000000) != 0 &&
        (GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) == 0 &&
        (dwFocusUnit == GBS_FOCUS_UNIT_CELLS || dwFocusUnit == GBS_FOCUS_UNIT_ROWS) && nColumnType == 0 &&
        nRowType == 0 && nRow >= 0 && nRow < GetInnerRowCount() - 1)
    {
        // This path ends here, so the best-fit and scrolling steps below are not run for it.
        SetFocusCell(CPoint(nColumn, nRow + 1));
        return;
    }
    OnCellChangedBestFit(nColumn, nRow, true);
    if (bRefiltered)
        return;
    // Each direction is tested separately: after an edit in a top header the column is still
    // scrolled into view, while the row number there belongs to the outer area and must not be
    // used as an inner one.
    if (nColumn >= 0 && nColumnType == 0)
        EnsureColumnVisible(nColumn);
    if (nRow >= 0 && nRowType == 0)
        EnsureRowVisible(nRow);
}
