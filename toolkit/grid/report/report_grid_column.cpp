/*
 * Implements a report column that is also its own header cell: it keeps name, category and
 * permission flags, turns header clicks into sort orders and paints the header. Name and category
 * together identify the column to the owner grid, so SetText and SetCategory announce a change
 * through RenameColumn before storing it. A click runs from OnPressTrackEnd to OnHeaderSortClick,
 * which edits a copy of the grid's sort order and hands it back. Background painting falls from
 * the theme to the owner grid's skin and then to plain lines or a 3D box. The owner grid may be
 * null; renames are then not announced.
 */
#include "toolkit/grid/report/report_grid_column.h"

#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/theme/core/glyph_image.h"

#include <algorithm>

IMPLEMENT_SERIAL(CExtReportGridColumn, CExtGridCellHeaderFilter, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kColumnDefaultExtent = 10;
constexpr int kGroupItemDefaultWidth = 75;
constexpr int kGroupItemDefaultHeight = 23;
constexpr COLORREF kColumnSeparator = RGB(0xAC, 0xA8, 0x99);
constexpr int kColumnGlyphAscending = 41;
constexpr int kColumnGlyphDescending = 42;
// The paint flags a column's painting looks at.
constexpr DWORD kColumnPaintPrint = EGCPF_PRINTER | EGCPF_PRINT_PREVIEW;
constexpr DWORD kColumnPaintGroupArea = 0x00000200;
// Any one of these bits keeps PaintBackground from trying the owner grid's header skin.
constexpr DWORD kColumnPaintNoSkin = 0x00000080 | EGCPF_PRINTER | EGCPF_PRINT_PREVIEW | 0x00001000;
constexpr DWORD kColumnPaintOuter = 0x00000100;
// The theme name of the skinned paint manager.
constexpr UINT kColumnSkinThemeName = 29769;

CExtReportGridWnd* ReportGridOfColumn(CExtGridWnd* pGrid)
{
    // Gives null for a null grid and for one that is not a report grid; callers use that to fall
    // back or stop.
    return pGrid != nullptr ? DYNAMIC_DOWNCAST(CExtReportGridWnd, pGrid) : nullptr;
}

void FillColumnLine(CDC& dc, int x, int top, int bottom, COLORREF clr)
{
    // PaintBackground shortens its lines by 2 pixels at the top and 4 at the bottom, so a cell 6
    // pixels high or less ends here without a line.
    if (bottom <= top)
        return;
    const CRect rc(x, top, x + 1, bottom);
    dc.FillSolidRect(&rc, clr);
}

} // namespace

CExtReportGridColumn::CExtReportGridColumn(CExtGridDataProvider* pDataProvider)
    : CExtGridCellHeaderFilter(pDataProvider), m_nMenuIndex(0), m_nFlags(COLUMN_FLAGS_ALL), m_pOwnerGrid(nullptr)
{
    // AccessExtent takes the value by reference, so it is set afresh before the second call. With
    // false as second argument it writes the extent; MeasureGroupAreaItem passes true to read it.
    INT nExtent = kColumnDefaultExtent;
    AccessExtent(nExtent, false, -1);
    nExtent = kColumnDefaultExtent;
    AccessExtent(nExtent, false, 0);
}

CExtReportGridColumn::~CExtReportGridColumn() {}

// ---- the cell table --------------------------------------------------------------------

void CExtReportGridColumn::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CExtGridCellHeaderFilter::Serialize(ar);
        // The loading branch must read in this same order, or the rest of the archive is misread.
        ar << m_strCategory;
        ar << static_cast<DWORD>(m_nFlags & COLUMN_FLAGS_ALL);
        return;
    }
    // The menu index is not in the archive, so a reused object must not keep its old one.
    m_nMenuIndex = 0;
    CExtGridCellHeaderFilter::Serialize(ar);
    ar >> m_strCategory;
    DWORD dwFlags = 0;
    ar >> dwFlags;
    // Only the five known bits are taken from the archive; the upper three bits of the byte keep
    // their present value. A stored 0x10A gives 0x0A in the low five bits.
    m_nFlags = static_cast<BYTE>((m_nFlags & ~COLUMN_FLAGS_ALL) | (dwFlags & COLUMN_FLAGS_ALL));
}

void CExtReportGridColumn::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellHeaderFilter::Assign(other);
    if (const CExtReportGridColumn* pColumn = dynamic_cast<const CExtReportGridColumn*>(&other))
    {
        // The owner grid is deliberately absent from the copied fields: an entry that the field
        // chooser fills by Assign does not become a column of the grid.
        m_strCategory = pColumn->m_strCategory;
        m_nFlags = static_cast<BYTE>((m_nFlags & ~COLUMN_FLAGS_ALL) | (pColumn->m_nFlags & COLUMN_FLAGS_ALL));
        m_nMenuIndex = pColumn->m_nMenuIndex;
        return;
    }
    m_strCategory.Empty();
    m_nFlags |= COLUMN_FLAGS_ALL;
    m_nMenuIndex = 0;
}

CExtGridCell* CExtReportGridColumn::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtReportGridColumn::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    if (m_pOwnerGrid != nullptr)
    {
        // The old name is the current header text, so it has to be read, and the grid told, before
        // the base class overwrites it below.
        const CString strOldName = GetName(), strCategory = GetCategory();
        m_pOwnerGrid->RenameColumn(strOldName, strCategory, pszText, strCategory, true);
    }
    CExtGridCellHeaderFilter::SetText(pszText, bAllowChangeDataType);
}

bool CExtReportGridColumn::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                                       UINT nFlags)
{
    if (CExtGridCellHeaderFilter::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags))
        return true;
    if (m_pOwnerGrid == nullptr || nButton != 2 || nEvent != 0)
        return false;
    CWnd* pWnd = m_pOwnerGrid;
    if (pWnd->GetSafeHwnd() == nullptr)
        return false;
    // The hit info is constant and holds client coordinates, so copies are converted to the screen
    // coordinates passed to the menu.
    CPoint pt = htInfo.m_ptClient;
    CRect rcItem = htInfo.m_rcItem, rcCell = htInfo.m_rcCell;
    pWnd->ClientToScreen(&pt);
    pWnd->ClientToScreen(&rcItem);
    pWnd->ClientToScreen(&rcCell);
    return m_pOwnerGrid->TrackContextMenu(pWnd, this, pt, &rcItem, &rcCell);
}

bool CExtReportGridColumn::OnPressTrackEnd(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton,
                                           UINT nFlags, bool bClick, bool bDrag)
{
    // A pure drag goes to the base class alone and never changes the sort order.
    if (bDrag && !bClick)
        return CExtGridCellHeaderFilter::OnPressTrackEnd(pGrid, htInfo, nButton, nFlags, bClick, bDrag);
    const bool bHandled = CExtGridCellHeaderFilter::OnPressTrackEnd(pGrid, htInfo, nButton, nFlags, bClick, bDrag);
    // The sort step is called even when the base handled the click. It then returns false without
    // sorting, and the second operand keeps the result true.
    return OnHeaderSortClick(pGrid, htInfo, nButton, nFlags, bClick, bHandled) || bHandled;
}

bool CExtReportGridColumn::OnHeaderSortClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton,
                                             UINT nFlags, bool bReleased, bool bHandled)
{
    if (bHandled)
        return false;
    // These clicks are reported as handled but do not sort: a press that was not released as a
    // click, another button, Ctrl or Alt held, or a hit on a button inside the header. The key
    // flags of a mouse message have no Alt bit, hence the separate key state query.
    if (!bReleased || nButton != 1 || (nFlags & MK_CONTROL) != 0 || (::GetKeyState(VK_MENU) & 0x8000) != 0 ||
        (htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_BUTTONS) != 0)
        return true;
    CExtReportGridWnd* pReport = ReportGridOfColumn(pGrid);
    if (pReport == nullptr)
        return true;
    // The edits go to a copy; the grid learns of them in one step through SetSortOrder below.
    CExtReportGridSortOrder order(*pReport->GetSortOrder());
    const INT nFound = order.Find(this);
    // With Shift the other sort keys stay: a new column joins as a further ascending key, a
    // present one keeps its place and flips its direction.
    if ((nFlags & MK_SHIFT) != 0)
    {
        if (nFound < 0)
            order.Insert(this, -1, true);
        else
            order.SetAt(this, nFound, !IsSortAscending());
    }
    else
    {
        // Group keys stand at the front of the order and survive a plain click; the sort keys
        // behind them are replaced. With groups G, H and sort keys A, B, clicking C removes two
        // keys from index 2 and leaves G, H, C.
        const INT nGroups = order.GetGroupCount();
        if (order.GetCount() > nGroups)
            order.Remove(nGroups, order.GetCount() - nGroups);
        // The direction depends on the search made before the removal. A column that was already a
        // sort key therefore flips, though its entry may just have been removed; a new one starts
        // ascending.
        const bool bAscending = nFound < 0 ? true : !IsSortAscending();
        // The earlier index may be stale after the removal. The column is still found only when it
        // is one of the group keys, which then changes direction in place.
        const INT nKept = order.Find(this);
        if (nKept >= 0)
            order.SetAt(this, nKept, bAscending);
        else
            order.Insert(this, -1, bAscending);
    }
    pReport->SetSortOrder(order, true, true);
    return true;
}

bool CExtReportGridColumn::PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                           DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Print and preview output bypasses theme, skin and separators and takes the base class's
    // background.
    if ((dwHelperPaintFlags & kColumnPaintPrint) != 0)
        return CExtGridCellHeaderFilter::PaintBackground(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                         nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange,
                                                         dwAreaFlags, dwHelperPaintFlags);
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CExtReportGridColumn* pThis = const_cast<CExtReportGridColumn*>(this);
    // The theme paints only for this one theme name and only when it reports success; otherwise
    // painting goes on with the skin.
    if (pGrid != nullptr && (CellGridStyleEx(pGrid) & GBX_THEMED_COLORS) != 0 && pPM != nullptr &&
        pPM->GetThemeNameResourceId() == kColumnSkinThemeName &&
        pPM->PaintHeaderCellBackground(dc, rcCell, pThis, dwHelperPaintFlags))
        return true;
    if (m_pOwnerGrid != nullptr && (dwHelperPaintFlags & kColumnPaintNoSkin) == 0)
    {
        bool bPainted = false;
        if ((dwHelperPaintFlags & kColumnPaintGroupArea) != 0)
        {
            // The paint context is marked for this one call and then restored to its former value,
            // so that later painting does not see the mark. The window behind the device context,
            // if there is one, replaces the column as paint source.
            const BYTE nOld = m_pOwnerGrid->GetPaintContext();
            m_pOwnerGrid->SetPaintContext(static_cast<BYTE>(nOld | CExtReportGridWnd::PAINTING_HEADER_BACKGROUND));
            CObject* pSrc = dc.GetWindow() != nullptr ? static_cast<CObject*>(dc.GetWindow()) : pThis;
            bPainted = m_pOwnerGrid->PaintHeaderSkin(dc, rcCell, pSrc, dwAreaFlags, dwHelperPaintFlags);
            m_pOwnerGrid->SetPaintContext(nOld);
        }
        else
            bPainted = m_pOwnerGrid->PaintHeaderSkin(dc, rcCell, pThis, dwAreaFlags, dwHelperPaintFlags);
        if (bPainted)
            return true;
    }
    CExtReportGridWnd* pReport = ReportGridOfColumn(pGrid);
    if (pReport != nullptr && (pReport->GetReportStyle() & CExtReportGridWnd::REPORT_OFFICE_LOOK) != 0 &&
        pReport->GetInnerColumnCount() > 0)
    {
        // The separator lines stop short of the cell's edges: in a cell from 0 to 23 they run from
        // 2 to 19.
        const int nTop = rcCell.top + 2, nBottom = rcCell.bottom - 4;
        const COLORREF clrDark = dc.GetNearestColor(kColumnSeparator);
        const COLORREF clrWhite = dc.GetNearestColor(RGB(255, 255, 255));
        // The groove between two columns is drawn by both cells: a dark line at the right edge of
        // one and a white line at the left edge of the next. The last column has no neighbour to
        // add the white line, so it draws both, the white one a pixel outside its cell. With
        // proportional columns it draws neither.
        const bool bLast = nColNo >= pReport->GetInnerColumnCount() - 1;
        if (!bLast)
            FillColumnLine(dc, rcCell.right - 1, nTop, nBottom, clrDark);
        else if ((pReport->GetSecondStyle() & CExtGridWnd::GSS_PROPORTIONAL_COLUMNS) == 0)
        {
            FillColumnLine(dc, rcCell.right - 1, nTop, nBottom, clrDark);
            FillColumnLine(dc, rcCell.right, nTop, nBottom, clrWhite);
        }
        if (nColNo >= 0)
            FillColumnLine(dc, rcCell.left, nTop, nBottom, clrWhite);
    }
    else
    {
        dc.FillSolidRect(&rcCell, CellGridColor(pGrid, COLOR_BTNFACE));
        dc.Draw3dRect(&rcCell, CellGridColor(pGrid, COLOR_BTNHIGHLIGHT), CellGridColor(pGrid, COLOR_BTNSHADOW));
    }
    return CExtGridCellHeaderFilter::PaintBackground(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                     nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                                     dwHelperPaintFlags);
}

void CExtReportGridColumn::PaintSortArrow(const RECT& rcSortArrow, CExtGridWnd* pGrid, CDC& dc, LONG, LONG, LONG, LONG,
                                          INT, INT, const RECT&, const RECT&, const RECT&, DWORD,
                                          DWORD dwHelperPaintFlags) const
{
    if ((dwHelperPaintFlags & (kColumnPaintPrint | kColumnPaintGroupArea)) != 0)
        return;
    if (::IsRectEmpty(&rcSortArrow) || !dc.RectVisible(&rcSortArrow))
        return;
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & COLUMN_SORTED_MARK) == 0)
        return;
    // An arrow can be switched off for outer cells alone through the second style word.
    if ((GetStyleEx() & EGCSEX_NO_SORT_ARROW_OUTER) != 0 && (dwHelperPaintFlags & kColumnPaintOuter) != 0)
        return;
    const bool bDescending = (dwStyle & COLUMN_DESCENDING_MARK) != 0;
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    if (pPM == nullptr)
        return;
    CExtReportGridColumn* pThis = const_cast<CExtReportGridColumn*>(this);
    // The theme has the first try and is passed true for ascending; the built-in glyph is used
    // when it declines.
    if ((CellGridStyleEx(pGrid) & GBX_THEMED_COLORS) != 0 &&
        pPM->PaintHeaderSortArrow(dc, rcSortArrow, !bDescending, pThis))
        return;
    const COLORREF arrColors[4] = {0, CellGridColor(pGrid, COLOR_BTNSHADOW), CellGridColor(pGrid, COLOR_BTNHIGHLIGHT),
                                   CellGridColor(pGrid, COLOR_3DDKSHADOW)};
    pPM->PaintGlyphCentered(&dc, rcSortArrow,
                            *g_pGlyphTable[bDescending ? kColumnGlyphDescending : kColumnGlyphAscending], arrColors);
}

COLORREF CExtReportGridColumn::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                            DWORD dwHelperPaintFlags) const
{
    if (pGrid != nullptr && (CellGridStyleEx(pGrid) & GBX_THEMED_COLORS) != 0)
    {
        if (CExtPaintManager* pPM = CellGridPaintManager(pGrid))
        {
            const COLORREF clr = pPM->GetHeaderTextColor(const_cast<CExtReportGridColumn*>(this), dwHelperPaintFlags);
            // The value -1 means that the theme has no colour of its own, and the base class
            // decides.
            if (clr != COLORREF(-1))
                return clr;
        }
    }
    return CExtGridCellHeaderFilter::GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                  nRowType, dwAreaFlags, dwHelperPaintFlags);
}

// ---- its own operations --------------------------------------------------------------------

CString CExtReportGridColumn::GetName() const
{
    LPCTSTR pszText = GetTextBuffer();
    return pszText != nullptr ? CString(pszText) : CString();
}

void CExtReportGridColumn::SetName(LPCTSTR pszName)
{
    SetText(pszName);
}

CString CExtReportGridColumn::GetCategory() const
{
    return m_strCategory;
}

void CExtReportGridColumn::SetCategory(LPCTSTR pszCategory)
{
    const CString strNew = pszCategory != nullptr ? pszCategory : _T("");
    if (m_pOwnerGrid != nullptr)
    {
        // RenameColumn needs the old category, so the member may change only after this call.
        const CString strName = GetName(), strOld = GetCategory();
        m_pOwnerGrid->RenameColumn(strName, strOld, strName, strNew, true);
    }
    m_strCategory = strNew;
}

void CExtReportGridColumn::SetNameAndCategory(LPCTSTR pszName, LPCTSTR pszCategory)
{
    // The qualified call bypasses this class's SetText, which would announce a rename to the owner
    // grid.
    CExtGridCellHeaderFilter::SetText(pszName != nullptr ? pszName : _T(""));
    m_strCategory = pszCategory != nullptr ? pszCategory : _T("");
}

bool CExtReportGridColumn::IsListedInColumnsMenu() const
{
    return (m_nFlags & COLUMN_IN_MENU) != 0;
}

void CExtReportGridColumn::SetListedInColumnsMenu(bool bListed)
{
    m_nFlags = static_cast<BYTE>(bListed ? (m_nFlags | COLUMN_IN_MENU) : (m_nFlags & ~COLUMN_IN_MENU));
}

bool CExtReportGridColumn::IsAlignmentChangeable() const
{
    return (m_nFlags & COLUMN_ALIGNMENT) != 0;
}

void CExtReportGridColumn::SetAlignmentChangeable(bool bChangeable)
{
    m_nFlags = static_cast<BYTE>(bChangeable ? (m_nFlags | COLUMN_ALIGNMENT) : (m_nFlags & ~COLUMN_ALIGNMENT));
}

bool CExtReportGridColumn::IsGroupable() const
{
    // Grouping depends on sorting. Forbidding sorting also blocks grouping, but the grouping flag
    // stays and counts again once sorting is allowed.
    return IsSortable() && (m_nFlags & COLUMN_GROUPABLE) != 0;
}

void CExtReportGridColumn::SetGroupable(bool bGroupable)
{
    if (((m_nFlags & COLUMN_GROUPABLE) != 0) == bGroupable)
        return;
    m_nFlags = static_cast<BYTE>(bGroupable ? (m_nFlags | COLUMN_GROUPABLE) : (m_nFlags & ~COLUMN_GROUPABLE));
}

bool CExtReportGridColumn::IsSortable() const
{
    return (GetStyleEx() & COLUMN_NO_SORT) == 0;
}

void CExtReportGridColumn::SetSortable(bool bSortable)
{
    // The style bit is a prohibition, so allowing means clearing it. The arguments are the bits to
    // set, then the bits to clear, the reverse of the order in CWnd::ModifyStyleEx.
    if (bSortable)
        ModifyStyleEx(0, COLUMN_NO_SORT);
    else
        ModifyStyleEx(COLUMN_NO_SORT, 0);
}

bool CExtReportGridColumn::IsDraggable() const
{
    return (GetStyleEx() & COLUMN_NO_DRAG) == 0;
}

void CExtReportGridColumn::SetDraggable(bool bDraggable)
{
    if (bDraggable)
        ModifyStyleEx(0, COLUMN_NO_DRAG);
    else
        ModifyStyleEx(COLUMN_NO_DRAG, 0);
}

bool CExtReportGridColumn::IsSortAscending() const
{
    return (m_nFlags & COLUMN_SORT_ASCENDING) != 0;
}

void CExtReportGridColumn::SetSortAscending(bool bAscending)
{
    // Only the remembered direction changes here; no sort is started and the grid's sort order is
    // left alone.
    m_nFlags = static_cast<BYTE>(bAscending ? (m_nFlags | COLUMN_SORT_ASCENDING) : (m_nFlags & ~COLUMN_SORT_ASCENDING));
}

CSize CExtReportGridColumn::MeasureGroupAreaItem(CDC& dc) const
{
    INT nExtent = 0;
    CExtReportGridColumn* pThis = const_cast<CExtReportGridColumn*>(this);
    if (!pThis->AccessExtent(nExtent, true, 0))
        nExtent = kGroupItemDefaultWidth;
    CSize size(nExtent, kGroupItemDefaultHeight);
    if (m_pOwnerGrid != nullptr)
    {
        const CSize sizeContent = MeasureCellInDC(m_pOwnerGrid, dc, 0);
        // An extent of 60 with content 90 pixels wide gives an item 90 wide.
        size.cx = std::max(size.cx, sizeContent.cx);
        size.cy = m_pOwnerGrid->GetOuterRowHeight(true, 0);
    }
    return size;
}

void CExtReportGridColumn::SetActiveFlag(bool bActive)
{
    // Only the flag changes; moving the column into or out of the header is not done here.
    m_nFlags = static_cast<BYTE>(bActive ? (m_nFlags | COLUMN_ACTIVE) : (m_nFlags & ~COLUMN_ACTIVE));
}

CObject* CExtReportGridColumn::GetReportGrid()
{
    return m_pOwnerGrid;
}
