/*
 * Shows items as rows that are sorted and grouped by columns, on top of the tree grid, where a
 * node with children is treated as a group row and one without as a data row. A new order passes
 * through SetSortOrder, which validates it, hides grouped columns where needed, hands it to the
 * data provider and ends in Regroup, which rebuilds the rows and restores the focus. LockUpdates
 * raises counters that turn scroll bar updates and scrolling into view into no-ops during the
 * rebuild. The overrides bend the tree grid's selection, painting, editing and node moves to this
 * model. Companion windows are created on demand and forgotten when the grid's window is gone.
 */
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/grid/cells/grid_cell_styles.h"

#include <algorithm>

namespace {

// The style words a report grid's window receives when it is initialized.
constexpr DWORD kReportItemStyleAdd = 0x27042808;
constexpr DWORD kReportItemStyleExAdd = 0x820F0082;
constexpr DWORD kReportBehaviourAdd = 0x01800080;
constexpr DWORD kReportBehaviourRemove = 0x281E0090;
constexpr DWORD kReportSecondStyleAdd = 0x003054D2;
// The window's own scroll bars.
constexpr DWORD kReportScrollBarStyleV = 0x50000005;
constexpr DWORD kReportScrollBarStyleH = 0x50000004;
constexpr UINT kReportScrollBarIdV = 1;
constexpr UINT kReportScrollBarIdH = 2;
// A column's second style bit that keeps it in the header while it groups.
constexpr DWORD kReportKeepGroupedColumn = 0x2000;
// The grid colour of the focused cell's text.
constexpr int kReportFocusTextColor = 18;

// The test is the child count alone, so a node changes kind as soon as it gains its first child or
// loses its last. Null, as for a row without a node, counts as no group row.
bool IsGroupRow(const CExtTreeGridCellNode* pNode)
{
    return pNode != nullptr && pNode->GetChildCount() > 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CExtReportGridWnd, CExtTreeGridWnd)

CExtBitmap& CExtReportGridWnd::GetHeaderBitmap()
{
    // Built at the first call and shared by all report grids of the process.
    static CExtBitmap g_bmpHeader;
    static ExtStartupMark s_mark(16, "report header bitmap");
    return g_bmpHeader;
}

bool CExtReportGridWnd::LoadHeaderBitmap()
{
    CExtBitmap& bmp = GetHeaderBitmap();
    // The first grid's constructor fills the shared bitmap and later ones find it ready. After a
    // failed load the bitmap is still empty, so the next call tries again.
    if (!bmp.IsEmpty())
        return true;
    return bmp.LoadBitmapResource(MAKEINTRESOURCE(IDB_EXT_REPORT_HEADER), RT_BITMAP, nullptr, true, false) &&
           !bmp.IsEmpty();
}

CExtReportGridWnd::CExtReportGridWnd()
    : m_dwReportStyle(REPORT_DEFAULT), m_dwReportStyleEx(0), m_nPaintContext(0), m_nColumnCommandId(15000),
      m_nPaintNesting(0), m_nLayoutLock(0), m_nGroupRowPaint(0), m_nColumnVisibilityLock(0), m_nRowVisibilityLock(0),
      m_nMaxGroupCount(0x7FFF), m_bInitialized(false), m_pWndCategoryComboBox(nullptr), m_pWndColumnChooser(nullptr),
      m_pWndGroupArea(nullptr), m_pMeasuredItem(nullptr), m_pWatchedItem(nullptr), m_pContextColumn(nullptr)
{
    m_mapCategories.InitHashTable(10);
    m_mapColumns.InitHashTable(10);
    // The object's address keeps the name distinct among grids that exist at the same time; it can
    // differ from run to run, so it is no key for stored settings.
    m_strCommandProfileName.Format(_T("Talvex-Report-Grid-%p"), static_cast<void*>(this));
    LoadHeaderBitmap();
}

CExtReportGridWnd::~CExtReportGridWnd()
{
    RemoveAllItems(true);
    // The null pointers select the overload that takes pointers; the one that takes indexes,
    // further down, removes nothing.
    RemoveColumns(nullptr, nullptr, true);
    POSITION pos = m_mapCategories.GetStartPosition();
    while (pos != nullptr)
    {
        CString strCategory;
        void* pArray = nullptr;
        m_mapCategories.GetNextAssoc(pos, strCategory, pArray);
        // The map stores plain void pointers, so each array is cast back to its real type for its
        // destructor to run. The map itself would free none of them.
        delete static_cast<column_array_t*>(pArray);
    }
    m_mapCategories.RemoveAll();
}

DWORD CExtReportGridWnd::GetReportStyle() const
{
    return m_dwReportStyle;
}

// Replaces bits of the style word and returns the word as it was before. Removal comes first, so a
// bit named in both arguments ends up set: old 0x5, remove 0x1, add 0x3 gives 0x7. Without a
// window, or without bRedraw, only the word changes and the caller has to refresh the layout.
DWORD CExtReportGridWnd::ModifyReportStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwReportStyle;
    const bool bWindow = bRedraw && GetSafeHwnd() != nullptr;
    // Sent before the word changes, so that a mouse capture or drag in progress ends under the
    // style it began with.
    if (bWindow)
        SendMessage(WM_CANCELMODE);
    m_dwReportStyle = dwAdd | (dwOld & ~dwRemove);
    if (bWindow)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return dwOld;
}

DWORD CExtReportGridWnd::GetReportStyleEx() const
{
    return m_dwReportStyleEx;
}

// Works on the second style word by the same rules as ModifyReportStyle: removal before addition,
// the former word as result, layout and repaint only on request.
DWORD CExtReportGridWnd::ModifyReportStyleEx(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwReportStyleEx;
    const bool bWindow = bRedraw && GetSafeHwnd() != nullptr;
    if (bWindow)
        SendMessage(WM_CANCELMODE);
    m_dwReportStyleEx = dwAdd | (dwOld & ~dwRemove);
    if (bWindow)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return dwOld;
}

INT CExtReportGridWnd::GetMaxGroupCount() const
{
    return m_nMaxGroupCount;
}

// The result has two meanings: the present group count when it fits the new limit, otherwise 1 or
// 0 for the success of the regrouping. With three grouping columns and a limit of 2, the third
// stays in the order but only sorts. A negative limit is clamped to 0 for the order, since
// SetGroupCount refuses negative counts.
INT CExtReportGridWnd::SetMaxGroupCount(INT nCount, bool bRedraw)
{
    m_nMaxGroupCount = nCount;
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pOrder->GetGroupCount() <= nCount)
        return pOrder->GetGroupCount();
    // The trailing grouping entries only sort from now on.
    pOrder->SetGroupCount(std::max(nCount, 0));
    return Regroup(bRedraw && GetSafeHwnd() != nullptr) ? 1 : 0;
}

CExtReportGridSortOrder* CExtReportGridWnd::GetSortOrder()
{
    // This is the provider's order and not a copy, so a change made through the pointer skips
    // ValidateSortOrder and needs a Regroup to show. SetMaxGroupCount does just that, while
    // SortByIndex edits a copy.
    return GetReportProvider().GetSortOrder();
}

bool CExtReportGridWnd::SetSortOrder(const CExtReportGridSortOrder& order, bool bShowMessages, bool bRedraw)
{
    // Runs before any column is hidden, so an order refused here leaves the grid untouched.
    if (!ValidateSortOrder(order, bShowMessages))
        return false;
    CExtReportGridDataProvider& provider = GetReportProvider();
    for (INT i = 0; i < order.GetGroupCount(); ++i)
    {
        CExtReportGridColumn* pColumn = order.GetAt(i);
        // A column that is not active is not shown, so there is nothing to hide.
        if (provider.FindActiveColumn(pColumn) < 0)
            continue;
        // Whether a column stays is decided anew in each pass. If two active columns are both
        // grouped and no keep style applies, the first is hidden, which leaves one active column,
        // and the second then stays as the last one unless REPORT_HIDE_LAST_COLUMN is set.
        const CString strName = pColumn->GetName(), strCategory = pColumn->GetCategory();
        if (!IsGroupedColumnKeptVisible(strName, strCategory) &&
            !ActivateColumn(strName, strCategory, false, -1, false))
            return false;
    }
    CExtReportGridWnd* pGridForMessages = bShowMessages && GetSafeHwnd() != nullptr ? this : nullptr;
    if (!provider.SetSortOrder(order, false, pGridForMessages))
        return false;
    return Regroup(bRedraw);
}

// Rebuilds the rows for the provider's current order. The focus is remembered as an item and not
// as a row number, because the item may stand in another row afterwards. A false result means the
// provider refused; selection and focus are already cleared by then.
bool CExtReportGridWnd::Regroup(bool bRedraw)
{
    // Every way out of this method must release the lock once, or scroll bar updates and scrolling
    // into view would stay switched off.
    LockUpdates(true);
    const CPoint ptFocus = GetFocusCell();
    CExtTreeGridCellNode* pFocused = GetFocusedNode();
    // Only a data row is remembered. With a group row focused, nothing is selected or focused
    // again after the rebuild.
    CExtReportGridItem* pKept = pFocused != nullptr && !IsGroupRow(pFocused) ? ItemFromNode(pFocused) : nullptr;
    ClearSelection(false, false);
    SetFocusedCellDefault(false);
    if (!GetReportProvider().Regroup(this))
    {
        LockUpdates(false);
        return false;
    }
    // Groups are expanded before the kept item's row is looked up, so the row numbers below
    // already count the expanded rows.
    OnGroupsRebuilt();
    const bool bWindow = GetSafeHwnd() != nullptr;
    if (bWindow && pKept != nullptr)
    {
        // The focus column can be negative when no column had the focus; the item then gets it in
        // column 0.
        FocusNode(pKept, std::max(static_cast<LONG>(ptFocus.x), 0L), false);
        // A negative row means the item has no row at present, and nothing is selected for it.
        const LONG nRow = GetNodeRow(pKept);
        if (nRow >= 0)
            SelectRange(CRect(0, nRow, std::max(GetInnerColumnCount() - 1, 0), nRow), true, false, false);
    }
    if (bRedraw && bWindow)
    {
        if (pKept != nullptr)
            EnsureNodeVisible(pKept, false);
        // The lock has to go before the calls that follow: while it is held, EnsureRowVisible and
        // EnsureColumnVisible return false without scrolling, and UpdateScrollBars does nothing.
        LockUpdates(false);
        if (pKept != nullptr)
        {
            const LONG nRow = GetNodeRow(pKept);
            if (nRow >= 0)
                EnsureRowVisible(nRow, false);
        }
        RecalcLayoutAndScroll();
        if (ptFocus.x >= 0)
            EnsureColumnVisible(ptFocus.x, false);
        EndHover(false);
        Invalidate();
        if (IsGroupAreaVisible())
        {
            // The pointer needs no null test here, as IsGroupAreaVisible is true only for an
            // existing window.
            m_pWndGroupArea->Invalidate();
            m_pWndGroupArea->UpdateWindow();
        }
        return true;
    }
    LockUpdates(false);
    return true;
}

// Checks an order without applying it, which lets LoadState call it before it changes the layout.
// The tests run from ownership and duplicates through the provider's own rules to the group limit.
// A foreign or repeated column is refused without a message even when messages are asked for.
bool CExtReportGridWnd::ValidateSortOrder(const CExtReportGridSortOrder& order, bool bShowMessages)
{
    if (!order.Validate(this, true))
        return false;
    const bool bMessages = bShowMessages && GetSafeHwnd() != nullptr;
    if (!GetReportProvider().CanApplySortOrder(order, bMessages ? this : nullptr))
        return false;
    if (order.GetGroupCount() > GetMaxGroupCount())
    {
        if (bMessages)
            ShowMaxGroupCountMessage();
        return false;
    }
    return true;
}

CWnd* CExtReportGridWnd::GetCategoryComboBox()
{
    return CompanionWindow(m_pWndCategoryComboBox, &CExtReportGridWnd::CreateCategoryComboBox);
}

bool CExtReportGridWnd::IsCategoryComboBoxVisible()
{
    // Tests the pointer itself and not the getter, so that asking about visibility never creates
    // the window.
    return IsCompanionVisible(m_pWndCategoryComboBox);
}

void CExtReportGridWnd::ShowCategoryComboBox(bool bShow)
{
    // The getter creates the combo box on first use, even for a request to hide it.
    ShowCompanion(GetCategoryComboBox(), bShow, false);
}

bool CExtReportGridWnd::IsColumnChooserVisible()
{
    return IsCompanionVisible(m_pWndColumnChooser);
}

void CExtReportGridWnd::ShowColumnChooser(bool bShow)
{
    CWnd* pChooser = GetColumnChooser();
    if (pChooser == nullptr || pChooser->GetSafeHwnd() == nullptr || IsColumnChooserVisible() == bShow)
        return;
    // Docked, the chooser's parent is this grid and ShowCompanion does all the work. Floating, the
    // parent is a frame, and IsCompanionVisible counts the chooser as visible only when both carry
    // the visible style, so both must be switched.
    CWnd* pParent = pChooser->GetParent();
    ShowCompanion(pChooser, bShow, true);
    // A floating chooser's frame is shown and hidden with it.
    if (pParent != nullptr && pParent != this)
        pParent->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool CExtReportGridWnd::IsGroupAreaVisible()
{
    return IsCompanionVisible(m_pWndGroupArea);
}

void CExtReportGridWnd::ShowGroupArea(bool bShow)
{
    ShowCompanion(GetGroupArea(), bShow, true);
}

// Regroup calls this after each successful rebuild. Without REPORT_EXPAND_GROUPS it leaves the
// group rows as the provider made them and returns 0.
INT CExtReportGridWnd::OnGroupsRebuilt()
{
    if ((m_dwReportStyle & REPORT_EXPAND_GROUPS) == 0)
        return 0;
    ExpandSubtree(GetRootNode(), 2, false);
    return 1;
}

CString CExtReportGridWnd::GetCommandProfileName() const
{
    return m_strCommandProfileName;
}

void CExtReportGridWnd::OnItemInserted(CExtReportGridItem*) {}

void CExtReportGridWnd::SetPreviewMode(bool bOn, bool bRedraw)
{
    if (IsPreviewMode() == bOn)
        return;
    const DWORD dwPreview = REPORT_PREVIEW;
    // No redraw is asked for here, because the cached extents must be dropped before the layout is
    // worked out again, which happens below.
    ModifyReportStyle(bOn ? dwPreview : 0, bOn ? 0 : dwPreview, false);
    if (!bRedraw || GetSafeHwnd() == nullptr)
        return;
    // Preview mode changes the height of data rows, so extents cached under the old mode would
    // give a wrong scroll range.
    InvalidateExtentCache();
    RecalcScrollLayout();
    const CPoint ptFocus = GetFocusCell();
    // A negative row means that no row has the focus; otherwise the focused row is scrolled back
    // into view, as the new heights may have pushed it out.
    if (ptFocus.y >= 0)
        EnsureRowVisible(ptFocus.y, false);
    Invalidate();
}

// The locks are counters and not flags, so calls nest: after two locks and one release each
// counter is 1 and updates are still held back. Each lock needs exactly one release.
void CExtReportGridWnd::LockUpdates(bool bLock)
{
    const INT nDelta = bLock ? 1 : -1;
    m_nLayoutLock += nDelta;
    m_nColumnVisibilityLock += nDelta;
    m_nRowVisibilityLock += nDelta;
}

LONG CExtReportGridWnd::GetColumnCount()
{
    // Counts the active columns only, so a column hidden by grouping is left out.
    return static_cast<LONG>(GetReportProvider().GetActiveColumnCount());
}

DWORD CExtReportGridWnd::GetReportGridFlags()
{
    return m_nPaintContext;
}

DWORD CExtReportGridWnd::GetReportGridStyle()
{
    return GetSecondStyle();
}

HWND CExtReportGridWnd::GetReportGridHwnd()
{
    return GetSafeHwnd();
}

const CExtBitmap& CExtReportGridWnd::GetHeaderImage()
{
    return GetHeaderBitmap();
}

CScrollBar* CExtReportGridWnd::GetScrollBarCtrl(int nBar) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    const CExtScrollBar* pBar = nBar == SB_VERT ? &m_wndScrollBarV : (nBar == SB_HORZ ? &m_wndScrollBarH : nullptr);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    // The MFC signature is const but hands out a pointer that can be written through, hence the
    // cast. Any bar other than SB_VERT or SB_HORZ has given null above.
    return const_cast<CExtScrollBar*>(pBar);
}

bool CExtReportGridWnd::OnInitialUpdate()
{
    if (m_bInitialized)
        return true;
    // Set before the base call, so a nested call returns at once and does not set the grid up
    // twice. PostNcDestroy clears it, which lets a window created later for the same object be set
    // up again.
    m_bInitialized = true;
    if (!CExtTreeGridWnd::OnInitialUpdate())
        return false;
    GetColumnChooser();
    GetCategoryComboBox();
    GetGroupArea();
    SetLeftOuterColumnCount(1, false);
    SetRightOuterColumnCount(1, false);
    // Both outer columns exist but have no width. BestFitRow still looks for a row's header cell
    // in them.
    SetOuterColumnWidth(true, 0, 0);
    SetOuterColumnWidth(false, 0, 0);
    ModifyItemWndStyle(kReportItemStyleAdd, 0, false);
    ModifyItemWndStyleEx(kReportItemStyleExAdd, 0, false);
    ModifyBehaviourWord(kReportBehaviourAdd, kReportBehaviourRemove, false);
    ModifySecondStyle(kReportSecondStyleAdd, 0, false);
    SetTopOuterRowCount(1, false);
    SetIndexMapEntry(true, 0, GetDefaultRowHeight() + 3);
    const CRect rcEmpty(0, 0, 0, 0);
    m_wndScrollBarV.m_nBarType = 3;
    // A bar that already has a window is kept, since Create must not run twice on one object.
    if (m_wndScrollBarV.GetSafeHwnd() == nullptr &&
        !m_wndScrollBarV.Create(kReportScrollBarStyleV, rcEmpty, this, kReportScrollBarIdV))
        return false;
    m_wndScrollBarH.m_nBarType = 1;
    if (m_wndScrollBarH.GetSafeHwnd() == nullptr &&
        !m_wndScrollBarH.Create(kReportScrollBarStyleH, rcEmpty, this, kReportScrollBarIdH))
        return false;
    // Paired in both directions, and only once both windows exist.
    m_wndScrollBarH.PairWithScrollBar(&m_wndScrollBarV);
    m_wndScrollBarV.PairWithScrollBar(&m_wndScrollBarH);
    RecalcScrollLayout();
    return true;
}

void CExtReportGridWnd::UpdateScrollBars()
{
    // An update skipped under the lock is not made up for on release; Regroup calls
    // RecalcLayoutAndScroll afterwards when it redraws.
    if (m_nLayoutLock != 0)
        return;
    CExtTreeGridWnd::UpdateScrollBars();
}

void CExtReportGridWnd::PaintFocusRect(CDC& dc, const RECT& rc)
{
    if (m_nPaintNesting != 0)
        return;
    CExtTreeGridWnd::PaintFocusRect(dc, rc);
}

bool CExtReportGridWnd::EnsureColumnVisible(int nColumn, bool bRedraw)
{
    // False here means that no scrolling took place, so a caller who needs the column in view has
    // to ask again after the lock is released.
    if (m_nColumnVisibilityLock != 0)
        return false;
    return CExtTreeGridWnd::EnsureColumnVisible(nColumn, bRedraw);
}

bool CExtReportGridWnd::EnsureRowVisible(int nRow, bool bRedraw)
{
    if (m_nRowVisibilityLock != 0)
        return false;
    return CExtTreeGridWnd::EnsureRowVisible(nRow, bRedraw);
}

int CExtReportGridWnd::GetInnerRowCount()
{
    return CExtTreeGridWnd::GetInnerRowCount();
}

bool CExtReportGridWnd::IsCellSelected(int nColumn, int nRow)
{
    (void)nColumn;
    // Selection goes by whole rows: whatever column is asked about, column 0 answers for the row.
    return CExtTreeGridWnd::IsCellSelected(0, nRow);
}

bool CExtReportGridWnd::IsCellSelectedAt(int nColumn, int nRow)
{
    const bool bRow = IsCellSelected(0, nRow);
    // With cells as the focus unit, the focused cell of a selected data row reports itself as not
    // selected and so stands out from its row. With the focus at column 2 of selected row 5,
    // column 2 gives false and column 1 gives true. In a group row the focused cell stays
    // selected.
    if (bRow && (GetItemWndStyle() & GBS_FOCUS_UNIT) == GBS_FOCUS_UNIT_CELLS && GetFocusCell() == CPoint(nColumn, nRow))
        return IsGroupRow(GetNodeAtRow(nRow));
    return bRow;
}

bool CExtReportGridWnd::QueryGridLine(bool bHorz, CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow,
                                      const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange,
                                      DWORD dwAreaCode, DWORD dwMarks)
{
    if (bHorz && m_nGroupRowPaint != 0)
        return false;
    // Inner cells have four cases: a group row with the Office look gets no line, a data row
    // without that look gets one, and the two mixed cases are left to the tree grid's rule.
    if ((dwAreaCode & AREA_OUTER) == 0)
    {
        const bool bOffice = (m_dwReportStyle & REPORT_OFFICE_LOOK) != 0;
        const bool bGroup = IsGroupRow(GetNodeAtRow(nRow));
        if (bGroup && bOffice)
            return false;
        if (!bGroup && !bOffice)
            return true;
    }
    return CExtTreeGridWnd::QueryGridLine(bHorz, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange,
                                          dwAreaCode, dwMarks);
}

bool CExtReportGridWnd::BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                         int nRowType, const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor,
                                         bool bReplaceActive, LPCTSTR pszText, HWND hWndParent)
{
    // Only data rows of the inner area are edited: no editor opens in an
    // outer column or row (the header, the row headers), nor in a group row.
    if (nColumnType != 0 || nRowType != 0 || IsGroupRow(GetNodeAtRow(nRow)))
        return false;
    return CExtTreeGridWnd::BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                                             rcEditor, bReplaceActive, pszText, hWndParent);
}

void CExtReportGridWnd::EndHover(bool bReleaseCapture)
{
    CExtTreeGridWnd::EndHover(bReleaseCapture);
}

bool CExtReportGridWnd::HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt)
{
    // The base class has the first say; the menu below is only for clicks it left unhandled.
    if (CExtTreeGridWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt))
        return true;
    if (nButton != 2 || nEvent != 0 || (nFlags & (MK_CONTROL | MK_SHIFT)) != 0)
        return false;
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    // This is a comparison of the whole flag word and not a test of single bits, so a hit that
    // carries any further flag, such as HT_NEAR_LEFT, opens no menu here.
    if (hit.m_dwAreaFlags != (CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP))
        return false;
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    return TrackContextMenu(this, nullptr, ptScreen);
}

CExtGridDataProvider& CExtReportGridWnd::OnGridQueryDataProvider()
{
    // The provider is made at the first query and knows its grid before anyone else can reach it.
    // GetReportProvider relies on its type being the one created here.
    if (m_pDataProvider == nullptr)
    {
        CExtReportGridDataProvider* pProvider = new CExtReportGridDataProvider;
        pProvider->m_pOwnerWnd = this;
        m_pDataProvider = pProvider;
    }
    return CExtTreeGridWnd::OnGridQueryDataProvider();
}

// Accepts the tree grid's kind of sort order without acting on it. Rows are sorted by the
// provider's CExtReportGridSortOrder, which is set through SetSortOrder.
bool CExtReportGridWnd::SortOrderSet(bool, const CExtGridDataSortOrder&, bool, bool, bool)
{
    return true;
}

// Sorts by one more column without dropping the others. With A and B in the order, a call for C
// appends it as the last key, while a call for B keeps its place and changes only its direction.
// Nothing is regrouped when the direction is already the one asked for.
bool CExtReportGridWnd::SortByIndex(int nIndex, bool bRowHeader, bool bAscending, bool)
{
    if (bRowHeader)
        return true;
    // The header cell of a column is the column object itself; any other kind of cell, or none,
    // gives null.
    CExtReportGridColumn* pColumn = dynamic_cast<CExtReportGridColumn*>(GetCell(nIndex, 0, 0, -1));
    if (pColumn == nullptr)
        return false;
    // A copy is edited, so the provider's order keeps its entries until SetSortOrder has validated
    // the new one.
    CExtReportGridSortOrder order(*GetSortOrder());
    const INT nPos = order.Find(pColumn);
    if (nPos < 0)
        order.Insert(pColumn, -1, bAscending);
    else
    {
        bool bCurrent = true;
        order.GetAt(nPos, &bCurrent);
        if (bCurrent == bAscending)
            return true;
        order.SetAt(pColumn, nPos, bAscending);
    }
    return SetSortOrder(order, false, true);
}

void CExtReportGridWnd::DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags)
{
    // Only a column of this grid can veto the drag; other cells and columns that belong elsewhere
    // go to the base class.
    const CExtReportGridColumn* pColumn = dynamic_cast<const CExtReportGridColumn*>(pCell);
    if (pColumn != nullptr && IsOwnColumn(pColumn) && !pColumn->IsDraggable())
        return;
    CExtTreeGridWnd::DragHeaderItem(pCell, hit, nButton, nKeyFlags);
}

bool CExtReportGridWnd::IsDragImageCentredOnPointer()
{
    return true;
}

// Columns are not inserted or removed by index in this grid: this overload adds nothing and the
// next one reports 0 removed.
bool CExtReportGridWnd::InsertColumns(int, int, bool)
{
    return false;
}

int CExtReportGridWnd::RemoveColumns(int, int, bool)
{
    return 0;
}

bool CExtReportGridWnd::ClearHeaderFilters(bool bTop, bool, bool, bool)
{
    if (!bTop)
        return false;
    bool bAny = false;
    POSITION pos = m_mapColumns.GetStartPosition();
    while (pos != nullptr)
    {
        void* pKey = nullptr;
        void* pValue = nullptr;
        m_mapColumns.GetNextAssoc(pos, pKey, pValue);
        // The map's keys are the columns themselves; the values are not used here.
        CExtReportGridColumn* pColumn = static_cast<CExtReportGridColumn*>(pKey);
        if (pColumn->IsFilterActive())
        {
            pColumn->ResetFilter();
            bAny = true;
        }
    }
    if (!bAny)
        return false;
    // Rows are filtered once after all filters are reset, and not once per column. With no active
    // filter the method has already returned false and left the selection alone.
    FilterRows(0, true, nullptr, false);
    ClearSelection(false, false);
    if (GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

void CExtReportGridWnd::OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType,
                                               int nRowType, bool bAdvance)
{
    CExtTreeGridWnd::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
    // Tested after the base call, which may have led to the window's destruction. Edits outside
    // the inner area affect neither filter nor order.
    if (GetSafeHwnd() == nullptr || nColumnType != 0 || nRowType != 0 || pCell == nullptr)
        return;
    CExtReportGridColumn* pColumn = dynamic_cast<CExtReportGridColumn*>(GetCell(nColumn, 0, 0, -1));
    if (pColumn == nullptr)
        return;
    // Rows are filtered again only if the new value fails the column's filter.
    if (pColumn->IsFilterActive() && pColumn->IsCellFilteredOut(*pCell))
        FilterRows(0, true, nullptr, true);
    // A new value in a column of the order can move the row to another place or another group, so
    // the rows are rebuilt. Columns outside the order need no such work.
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (!pOrder->IsEmpty() && pColumn->IsSortable() && pOrder->Find(pColumn) >= 0)
        Regroup(true);
}

COLORREF CExtReportGridWnd::OnQueryCellTextColor(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow,
                                                 DWORD dwAreaCode)
{
    // A preview cell paints in the preview colour.
    if (&cell == m_pPreviewPaintCell && m_clrPreviewText != COLORREF(-1))
        return m_clrPreviewText;
    // COLORREF(-1) stands for "no colour chosen". A colour from the base class wins over the focus
    // colour below, which applies only with cells as the focus unit.
    const COLORREF clr = CExtTreeGridWnd::OnQueryCellTextColor(cell, dc, nColumn, nRow, dwAreaCode);
    if (clr != COLORREF(-1))
        return clr;
    if ((GetItemWndStyle() & GBS_FOCUS_UNIT) == GBS_FOCUS_UNIT_CELLS && (dwAreaCode & AREA_OUTER) == 0 &&
        GetFocusCell() == CPoint(nColumn, nRow))
        return GetGridColor(kReportFocusTextColor);
    return clr;
}

bool CExtReportGridWnd::HookCellTipText(const CExtGridCell& cell, const CExtGridHitTestInfo& hit, CString& strText)
{
    const DWORD dwTop = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    const DWORD dwNear = CExtGridHitTestInfo::HT_NEAR_LEFT | CExtGridHitTestInfo::HT_NEAR_RIGHT;
    const CExtReportGridColumn* pColumn = dynamic_cast<const CExtReportGridColumn*>(&cell);
    // Both bits of dwTop must be set but neither bit of dwNear, so the sort tip stays away from
    // the left and right edges of a header.
    if (pColumn != nullptr && (hit.m_dwAreaFlags & dwTop) == dwTop && (hit.m_dwAreaFlags & dwNear) == 0 &&
        pColumn->IsSortable())
    {
        strText = GetSortByTipText(const_cast<CExtReportGridColumn*>(pColumn));
        return !strText.IsEmpty();
    }
    return CExtTreeGridWnd::HookCellTipText(cell, hit, strText);
}

bool CExtReportGridWnd::BestFitRow(int nRow, int nRowType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw)
{
    // The base class is told not to redraw, as the row's extent is corrected below and one repaint
    // at the end is enough.
    if (!CExtTreeGridWnd::BestFitRow(nRow, nRowType, bHeaders, bInner, bVisibleOnly, false))
        return false;
    CExtTreeGridCellNode* pNode = nRowType == 0 ? GetNodeAtRow(nRow) : nullptr;
    if (pNode == nullptr)
        return true;
    // The cell that holds the row's extent is looked for in the left outer column, then the right
    // one, then the first inner column.
    CExtGridCell* pHeader = GetLeftOuterColumnCount() > 0 ? GetCell(0, nRow, -1, 0, nullptr, false, false) : nullptr;
    if (pHeader == nullptr && GetRightOuterColumnCount() > 0)
        pHeader = GetCell(0, nRow, 1, 0, nullptr, false, false);
    if (pHeader == nullptr)
        pHeader = GetCell(0, nRow, 0, 0, nullptr, false, false);
    INT nExtent = 0, nAfter = 0;
    if (pHeader != nullptr && pHeader->AccessExtent(nExtent, true, 0))
    {
        // The node keeps its extent without the space after it: a cell extent of 30 with 8 after
        // it is stored as 22.
        pNode->AccessExtraSpace(nAfter, true, true);
        nExtent -= nAfter;
        pNode->AccessExtent(nExtent, false, 0);
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        InvalidateExtentCache();
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

bool CExtReportGridWnd::HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                                INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                                DWORD dwHelperPaintFlags)
{
    if ((dwHelperPaintFlags & 0x80) != 0)
        return false;
    // Inner cells: the report grid paints their backgrounds (selection, bands).
    if (nColType == 0 && nRowType == 0)
        return true;
    // With the Office look the header skin shows under the column headers.
    if ((m_dwReportStyle & REPORT_OFFICE_LOOK) != 0 && nColType == 0 && nRowType < 0 && nRowNo == 0)
        return true;
    return CExtTreeGridWnd::HookPaintCellBackground(cell, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                                                    dwHelperPaintFlags);
}

void CExtReportGridWnd::ApplyHeaderFilters(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns,
                                           int nOuterRow, bool bTop, ULONG nLevel, bool bLeavesOnly)
{
    // Must come first: which group rows are empty depends on the data rows this call has just
    // hidden or shown.
    CExtTreeGridWnd::ApplyHeaderFilters(pNode, arrColumns, nOuterRow, bTop, nLevel, bLeavesOnly);
    const INT nGroups = GetSortOrder()->GetGroupCount();
    if (nGroups <= 0)
        return;
    // A group row whose rows are all hidden is hidden too.
    GetReportProvider().HideEmptyGroupRows(nGroups, static_cast<INT>(nLevel), pNode);
}

void CExtReportGridWnd::CollectColumnTexts(CExtTreeGridCellNode* pNode, CStringArray& arrValues, LONG nColumn, bool,
                                           bool bIncludeHidden)
{
    // The unnamed flag is ignored; the base class gets true whatever the caller passed.
    CExtTreeGridWnd::CollectColumnTexts(pNode, arrValues, nColumn, true, bIncludeHidden);
}

bool CExtReportGridWnd::IsLevelOutlined(ULONG nLevel)
{
    // Without grouping columns the rows form a flat list, so no level is outlined.
    const CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pOrder == nullptr || pOrder->GetGroupCount() <= 0)
        return false;
    return CExtTreeGridWnd::IsLevelOutlined(nLevel);
}

bool CExtReportGridWnd::CanFocusParentAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel)
{
    // With cells as the focus unit, a data row below level 0 answers false and only group rows
    // answer true. In the other focus units every row may pass. CanExpandByKeyAtLevel follows the
    // same rule.
    if ((GetItemWndStyle() & GBS_FOCUS_UNIT) != GBS_FOCUS_UNIT_CELLS || nLevel == 0)
        return true;
    return IsGroupRow(pNode);
}

bool CExtReportGridWnd::CanExpandByKeyAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel)
{
    return CanFocusParentAtLevel(pNode, nLevel);
}

bool CExtReportGridWnd::HasUniformRowHeights()
{
    // Preview rows make each data row as high as its preview.
    if (IsPreviewMode())
        return (GetItemWndStyle() & GBS_UNIFORM_ROWS) != 0;
    return CExtTreeGridWnd::HasUniformRowHeights();
}

CExtTreeGridCellNode* CExtReportGridWnd::InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount,
                                                     bool bRedraw)
{
    // New rows may go under the root or an existing group row, but not under a data row, since its
    // first child would turn it into a group row for IsGroupRow.
    if (pParent != nullptr && pParent != GetRootNode() && !IsGroupRow(pParent))
        return nullptr;
    return CExtTreeGridWnd::InsertNodes(pParent, nPosition, nCount, bRedraw);
}

bool CExtReportGridWnd::CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                                    bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree)
{
    if (pNewParent != nullptr && pNewParent != GetRootNode() && !IsGroupRow(pNewParent))
    {
        // Filled in on this path too, so the caller does not take the refusal for a move into the
        // node's own subtree.
        if (pbIntoOwnSubtree != nullptr)
            *pbIntoOwnSubtree = false;
        return false;
    }
    return CExtTreeGridWnd::CanMoveNode(pNode, pNewParent, nPosition, bAllowIntoOwnSubtree, pbIntoOwnSubtree);
}

CExtTreeGridCellNode* CExtReportGridWnd::MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                                  LONG nPosition, bool bMove, bool bCopyCells, INT nExpandMode,
                                                  bool bAllowIntoOwnSubtree, bool bRedraw, bool* pbIntoOwnSubtree)
{
    // Repeats the parent rule of CanMoveNode, because a caller can move a node without asking
    // there first.
    if (pNewParent != nullptr && pNewParent != GetRootNode() && !IsGroupRow(pNewParent))
    {
        if (pbIntoOwnSubtree != nullptr)
            *pbIntoOwnSubtree = false;
        return nullptr;
    }
    return CExtTreeGridWnd::MoveNode(pNode, pNewParent, nPosition, bMove, bCopyCells, nExpandMode, bAllowIntoOwnSubtree,
                                     bRedraw, pbIntoOwnSubtree);
}

void CExtReportGridWnd::OnNodeDestroyed(CExtTreeGridCellNode* pNode)
{
    // Both members are plain pointers to nodes they do not own, so they are cleared before the
    // node goes and would otherwise dangle.
    if (pNode == m_pMeasuredItem)
        m_pMeasuredItem = nullptr;
    if (pNode == m_pWatchedItem)
        m_pWatchedItem = nullptr;
    CExtTreeGridWnd::OnNodeDestroyed(pNode);
}

void CExtReportGridWnd::PreSubclassWindow()
{
    CExtTreeGridWnd::PreSubclassWindow();
    // Paired with UnregisterCommands in PostNcDestroy. MFC calls PreSubclassWindow both for a
    // created window and for one that is attached by subclassing.
    RegisterCommands();
}

void CExtReportGridWnd::PostNcDestroy()
{
    UnregisterCommands();
    m_bInitialized = false;
    // Only the pointers are dropped here. Null makes CompanionWindow create new companions if the
    // grid gets another window.
    m_pWndCategoryComboBox = nullptr;
    m_pWndColumnChooser = nullptr;
    m_pWndGroupArea = nullptr;
    // Comes last because in MFC an override of PostNcDestroy may delete the object, after which no
    // member may be touched.
    CExtTreeGridWnd::PostNcDestroy();
}

LRESULT CExtReportGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CExtTreeGridWnd::WindowProc(message, wParam, lParam);
    // The chooser pointer is still set at this point: PostNcDestroy, which clears it, runs only at
    // the later WM_NCDESTROY.
    if (message == WM_DESTROY && m_pWndColumnChooser != nullptr && m_pWndColumnChooser->GetSafeHwnd() != nullptr)
    {
        // A docked chooser goes directly, a floating one with its frame.
        CWnd* pParent = m_pWndColumnChooser->GetParent();
        if (pParent == this || pParent == nullptr)
            m_pWndColumnChooser->DestroyWindow();
        else
            pParent->DestroyWindow();
    }
    return lResult;
}

CWnd* CExtReportGridWnd::CompanionWindow(CWnd*& pWnd, CWnd* (CExtReportGridWnd::*pfnCreate)())
{
    // The pointer is passed by reference, so the new window lands in the caller's member. Nothing
    // is created before the grid has a window, and a failed creation leaves null, so the next call
    // tries again.
    if (pWnd == nullptr && GetSafeHwnd() != nullptr)
        pWnd = (this->*pfnCreate)();
    return pWnd;
}

bool CExtReportGridWnd::IsCompanionVisible(CWnd* pWnd)
{
    // Reads the window's own style bit and not IsWindowVisible, so a docked companion counts as
    // visible even while the grid itself is hidden. StoreState thus saves the group area's setting
    // and not what happens to be on screen.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || (pWnd->GetStyle() & WS_VISIBLE) == 0)
        return false;
    CWnd* pParent = pWnd->GetParent();
    return pParent == this || (pParent != nullptr && (pParent->GetStyle() & WS_VISIBLE) != 0);
}

void CExtReportGridWnd::ShowCompanion(CWnd* pWnd, bool bShow, bool bScrollLayout)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || IsCompanionVisible(pWnd) == bShow)
        return;
    // A docked companion takes room inside the grid, so the layout is worked out again;
    // bScrollLayout decides only whether the grid is repainted as well. A floating one is just
    // shown or hidden, without being activated.
    if (pWnd->GetParent() == this)
    {
        pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        RecalcLayoutAndScroll();
        if (bScrollLayout)
            Invalidate();
        return;
    }
    pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

CWnd* CExtReportGridWnd::GetColumnChooser()
{
    return CompanionWindow(m_pWndColumnChooser, &CExtReportGridWnd::CreateColumnChooser);
}

CWnd* CExtReportGridWnd::GetGroupArea()
{
    return CompanionWindow(m_pWndGroupArea, &CExtReportGridWnd::CreateGroupArea);
}

bool CExtReportGridWnd::IsGroupedColumnKeptVisible(LPCTSTR pszName, LPCTSTR pszCategory)
{
    if ((m_dwReportStyle & REPORT_KEEP_GROUPED_VISIBLE) != 0)
        return true;
    CExtReportGridColumn* pColumn = FindColumn(pszName, pszCategory);
    if (pColumn == nullptr)
        return false;
    if ((pColumn->GetStyleEx() & kReportKeepGroupedColumn) != 0)
        return true;
    // The only active column stays even when it is grouped, so the grid is not left without
    // columns, unless REPORT_HIDE_LAST_COLUMN allows that.
    return (m_dwReportStyle & REPORT_HIDE_LAST_COLUMN) == 0 && GetReportProvider().GetActiveColumnCount() == 1;
}

CExtReportGridDataProvider& CExtReportGridWnd::GetReportProvider()
{
    // The cast is unchecked and holds only while the provider is the one OnGridQueryDataProvider
    // creates; an override that supplies another type would break it.
    return static_cast<CExtReportGridDataProvider&>(OnGridQueryDataProvider());
}

int CExtReportGridWnd::GetInnerColumnCount()
{
    const int nCount = static_cast<int>(GetReportProvider().GetActiveColumnCount());
    // The member is refreshed on each call, so it follows the active columns as they are shown and
    // hidden.
    m_nInnerColumns = nCount;
    return nCount;
}
