#include "toolkit/grid/report/report_grid_wnd.h"

IMPLEMENT_DYNCREATE(CExtReportGridWnd, CExtTreeGridWnd)

CExtBitmap& CExtReportGridWnd::GetHeaderBitmap()
{
    static CExtBitmap g_bmpHeader;
    return g_bmpHeader;
}

bool CExtReportGridWnd::LoadHeaderBitmap()
{
    return false;
}

CExtReportGridWnd::CExtReportGridWnd()
    : m_dwReportStyle(REPORT_DEFAULT), m_dwReportStyleEx(0), m_nPaintContext(0), m_nColumnCommandId(15000),
      m_nPaintNesting(0), m_nLayoutLock(0), m_nGroupRowPaint(0), m_nColumnVisibilityLock(0), m_nRowVisibilityLock(0),
      m_nMaxGroupCount(0x7FFF), m_bInitialized(false), m_pWndCategoryComboBox(nullptr), m_pWndColumnChooser(nullptr),
      m_pWndGroupArea(nullptr), m_pMeasuredItem(nullptr), m_pContextColumn(nullptr)
{
    m_mapCategories.InitHashTable(10);
    m_mapColumns.InitHashTable(10);
    m_strCommandProfileName.Format(_T("Talvex-Report-Grid-%p"), static_cast<void*>(this));
}

CExtReportGridWnd::~CExtReportGridWnd() {}

DWORD CExtReportGridWnd::GetReportStyle() const
{
    return m_dwReportStyle;
}

DWORD CExtReportGridWnd::ModifyReportStyle(DWORD dwAdd, DWORD dwRemove, bool)
{
    const DWORD dwOld = m_dwReportStyle;
    m_dwReportStyle = dwAdd | (dwOld & ~dwRemove);
    return dwOld;
}

DWORD CExtReportGridWnd::GetReportStyleEx() const
{
    return m_dwReportStyleEx;
}

DWORD CExtReportGridWnd::ModifyReportStyleEx(DWORD dwAdd, DWORD dwRemove, bool)
{
    const DWORD dwOld = m_dwReportStyleEx;
    m_dwReportStyleEx = dwAdd | (dwOld & ~dwRemove);
    return dwOld;
}

INT CExtReportGridWnd::GetMaxGroupCount() const
{
    return m_nMaxGroupCount;
}

INT CExtReportGridWnd::SetMaxGroupCount(INT nCount, bool)
{
    m_nMaxGroupCount = nCount;
    return 0;
}

CExtReportGridSortOrder* CExtReportGridWnd::GetSortOrder()
{
    return GetReportProvider().GetSortOrder();
}

bool CExtReportGridWnd::SetSortOrder(const CExtReportGridSortOrder&, bool, bool)
{
    return false;
}

bool CExtReportGridWnd::Regroup(bool)
{
    return false;
}

bool CExtReportGridWnd::ValidateSortOrder(const CExtReportGridSortOrder&, bool)
{
    return false;
}

CWnd* CExtReportGridWnd::GetCategoryComboBox()
{
    return nullptr;
}

bool CExtReportGridWnd::IsCategoryComboBoxVisible()
{
    return false;
}

void CExtReportGridWnd::ShowCategoryComboBox(bool) {}

CWnd* CExtReportGridWnd::GetColumnChooser()
{
    return nullptr;
}

bool CExtReportGridWnd::IsColumnChooserVisible()
{
    return false;
}

void CExtReportGridWnd::ShowColumnChooser(bool) {}

CWnd* CExtReportGridWnd::GetGroupArea()
{
    return nullptr;
}

bool CExtReportGridWnd::IsGroupAreaVisible()
{
    return false;
}

void CExtReportGridWnd::ShowGroupArea(bool) {}

bool CExtReportGridWnd::IsGroupedColumnKeptVisible(LPCTSTR, LPCTSTR)
{
    return true;
}

INT CExtReportGridWnd::OnGroupsRebuilt()
{
    return 0;
}

CString CExtReportGridWnd::GetCommandProfileName() const
{
    return m_strCommandProfileName;
}

void CExtReportGridWnd::OnItemInserted(CExtReportGridItem*) {}

void CExtReportGridWnd::SetPreviewMode(bool, bool) {}

CExtReportGridDataProvider& CExtReportGridWnd::GetReportProvider()
{
    return static_cast<CExtReportGridDataProvider&>(OnGridQueryDataProvider());
}

void CExtReportGridWnd::LockUpdates(bool bLock)
{
    const INT nDelta = bLock ? 1 : -1;
    m_nLayoutLock += nDelta;
    m_nColumnVisibilityLock += nDelta;
    m_nRowVisibilityLock += nDelta;
}

LONG CExtReportGridWnd::GetColumnCount()
{
    return CExtTreeGridWnd::GetColumnCount();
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
    return CExtTreeGridWnd::GetScrollBarCtrl(nBar);
}

bool CExtReportGridWnd::OnInitialUpdate()
{
    return CExtTreeGridWnd::OnInitialUpdate();
}

void CExtReportGridWnd::UpdateScrollBars()
{
    CExtTreeGridWnd::UpdateScrollBars();
}

void CExtReportGridWnd::PaintFocusRect(CDC& dc, const RECT& rc)
{
    CExtTreeGridWnd::PaintFocusRect(dc, rc);
}

bool CExtReportGridWnd::EnsureColumnVisible(int nColumn, bool bRedraw)
{
    return CExtTreeGridWnd::EnsureColumnVisible(nColumn, bRedraw);
}

bool CExtReportGridWnd::EnsureRowVisible(int nRow, bool bRedraw)
{
    return CExtTreeGridWnd::EnsureRowVisible(nRow, bRedraw);
}

int CExtReportGridWnd::GetInnerRowCount()
{
    return CExtTreeGridWnd::GetInnerRowCount();
}

bool CExtReportGridWnd::IsCellSelected(int nColumn, int nRow)
{
    return CExtTreeGridWnd::IsCellSelected(nColumn, nRow);
}

bool CExtReportGridWnd::IsCellSelectedAt(int nColumn, int nRow)
{
    return CExtTreeGridWnd::IsCellSelectedAt(nColumn, nRow);
}

bool CExtReportGridWnd::QueryGridLine(bool bHorz, CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow,
                                      const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange,
                                      DWORD dwAreaCode, DWORD dwMarks)
{
    return CExtTreeGridWnd::QueryGridLine(bHorz, dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange,
                                          dwAreaCode, dwMarks);
}

bool CExtReportGridWnd::BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                         int nRowType, const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor,
                                         bool bReplaceActive, LPCTSTR pszText, HWND hWndParent)
{
    return CExtTreeGridWnd::BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType, rcItem, rcCell,
                                             rcEditor, bReplaceActive, pszText, hWndParent);
}

void CExtReportGridWnd::EndHover(bool bReleaseCapture)
{
    CExtTreeGridWnd::EndHover(bReleaseCapture);
}

bool CExtReportGridWnd::HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt)
{
    return CExtTreeGridWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
}

CExtGridDataProvider& CExtReportGridWnd::OnGridQueryDataProvider()
{
    if (m_pDataProvider == nullptr)
    {
        CExtReportGridDataProvider* pProvider = new CExtReportGridDataProvider;
        pProvider->m_pOwnerWnd = this;
        m_pDataProvider = pProvider;
    }
    return CExtTreeGridWnd::OnGridQueryDataProvider();
}

bool CExtReportGridWnd::SortOrderSet(bool, const CExtGridDataSortOrder&, bool, bool, bool)
{
    return true;
}

bool CExtReportGridWnd::SortByIndex(int, bool, bool, bool)
{
    return true;
}

void CExtReportGridWnd::DragHeaderItem(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags)
{
    CExtTreeGridWnd::DragHeaderItem(pCell, hit, nButton, nKeyFlags);
}

bool CExtReportGridWnd::InsertColumns(int, int, bool)
{
    return false;
}

int CExtReportGridWnd::RemoveColumns(int, int, bool)
{
    return 0;
}

bool CExtReportGridWnd::ClearHeaderFilters(bool bTop, bool bBottom, bool bLeft, bool bRight)
{
    return CExtTreeGridWnd::ClearHeaderFilters(bTop, bBottom, bLeft, bRight);
}

void CExtReportGridWnd::OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType,
                                               int nRowType, bool bAdvance)
{
    CExtTreeGridWnd::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
}

COLORREF CExtReportGridWnd::OnQueryCellTextColor(const CExtGridCell& cell, CDC& dc, int nColumn, int nRow,
                                                 DWORD dwAreaCode)
{
    return CExtTreeGridWnd::OnQueryCellTextColor(cell, dc, nColumn, nRow, dwAreaCode);
}

bool CExtReportGridWnd::HookCellTipText(const CExtGridCell& cell, const CExtGridHitTestInfo& hit, CString& strText)
{
    return CExtTreeGridWnd::HookCellTipText(cell, hit, strText);
}

bool CExtReportGridWnd::BestFitRow(int nRow, int nRowType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw)
{
    return CExtTreeGridWnd::BestFitRow(nRow, nRowType, bHeaders, bInner, bVisibleOnly, bRedraw);
}

bool CExtReportGridWnd::HookPaintCellBackground(const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                                INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                                DWORD dwHelperPaintFlags)
{
    return CExtTreeGridWnd::HookPaintCellBackground(cell, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                                                    dwHelperPaintFlags);
}

void CExtReportGridWnd::ApplyHeaderFilters(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns,
                                           int nOuterRow, bool bTop, ULONG nLevel, bool bLeavesOnly)
{
    CExtTreeGridWnd::ApplyHeaderFilters(pNode, arrColumns, nOuterRow, bTop, nLevel, bLeavesOnly);
}

void CExtReportGridWnd::CollectColumnTexts(CExtTreeGridCellNode* pNode, CStringArray& arrValues, LONG nColumn,
                                           bool bLeavesOnly, bool bIncludeHidden)
{
    CExtTreeGridWnd::CollectColumnTexts(pNode, arrValues, nColumn, bLeavesOnly, bIncludeHidden);
}

bool CExtReportGridWnd::HasUniformRowHeights()
{
    return CExtTreeGridWnd::HasUniformRowHeights();
}

CExtTreeGridCellNode* CExtReportGridWnd::InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount,
                                                     bool bRedraw)
{
    return CExtTreeGridWnd::InsertNodes(pParent, nPosition, nCount, bRedraw);
}

bool CExtReportGridWnd::CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                                    bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree)
{
    return CExtTreeGridWnd::CanMoveNode(pNode, pNewParent, nPosition, bAllowIntoOwnSubtree, pbIntoOwnSubtree);
}

CExtTreeGridCellNode* CExtReportGridWnd::MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                                  LONG nPosition, bool bMove, bool bCopyCells, INT nExpandMode,
                                                  bool bAllowIntoOwnSubtree, bool bRedraw, bool* pbIntoOwnSubtree)
{
    return CExtTreeGridWnd::MoveNode(pNode, pNewParent, nPosition, bMove, bCopyCells, nExpandMode, bAllowIntoOwnSubtree,
                                     bRedraw, pbIntoOwnSubtree);
}

void CExtReportGridWnd::OnNodeDestroyed(CExtTreeGridCellNode* pNode)
{
    CExtTreeGridWnd::OnNodeDestroyed(pNode);
}

void CExtReportGridWnd::PreSubclassWindow()
{
    CExtTreeGridWnd::PreSubclassWindow();
}

void CExtReportGridWnd::PostNcDestroy()
{
    CExtTreeGridWnd::PostNcDestroy();
}

LRESULT CExtReportGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CExtTreeGridWnd::WindowProc(message, wParam, lParam);
}

CWnd* CExtReportGridWnd::CompanionWindow(CWnd*& pWnd, CWnd* (CExtReportGridWnd::*)())
{
    return pWnd;
}

bool CExtReportGridWnd::IsCompanionVisible(CWnd*)
{
    return false;
}

void CExtReportGridWnd::ShowCompanion(CWnd*, bool, bool) {}
