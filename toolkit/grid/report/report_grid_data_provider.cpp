/*
 * Derives a report's group rows from its sort order and keeps them in the same storage as the data
 * rows. Setting an order checks it, copies it and, on request, regroups: old group rows are
 * stripped, the remaining rows sorted, and new group rows put in wherever a grouping value
 * changes. Sorting has to come before grouping, because a row is compared only with the group
 * currently open at each level. The pre-order and display arrays follow the storage rows below the
 * outer rows, so steps that move rows rewrite both arrays in the same order. The cell accessors
 * find an item's cell by turning its column and row into storage indexes.
 */
#include "toolkit/grid/report/report_grid_data_provider.h"

#include "toolkit/grid/report/report_grid_column.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/grid/sort_series.h"

#include <numeric>

IMPLEMENT_DYNCREATE(CExtReportGridDataProvider, CExtTreeGridDataProvider)

CExtReportGridDataProvider::CExtReportGridDataProvider(IMalloc* pBlockAlloc, IMalloc* pCellAlloc,
                                                       IMalloc* pStorageAlloc, ULONG nBlockGranularity)
    : CExtTreeGridDataProvider(pBlockAlloc, pCellAlloc, pStorageAlloc, nBlockGranularity)
{
    // BuildGroups casts new nodes to CExtReportGridItem without a check when it notifies the grid,
    // so the node class must be this class or one derived from it.
    m_pNodeClass = RUNTIME_CLASS(CExtReportGridItem);
    // Regrouping sorts the storage rows.
    m_pStorage->m_dwProviderFlags |= PROVIDER_RESORT_ROWS;
}

CExtReportGridDataProvider::~CExtReportGridDataProvider() {}

ULONG CExtReportGridDataProvider::GetColumnCount() const
{
    // The storage outer columns take in the node column and the inactive columns as well as the
    // view's outer ones. With 1 node, 2 inactive, 1 outer and 5 active columns the storage has 9,
    // and 9 - 4 gives 5.
    return Storage().GetColumnCount() - StorageOuterColumns();
}

bool CExtReportGridDataProvider::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    if (!bColumns)
        return false;
    // The report's sorting is not reported through this interface; callers read it from
    // GetSortOrder.
    order.Empty();
    return true;
}

bool CExtReportGridDataProvider::MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    if (!bColumns)
        return false;
    return CExtTreeGridDataProvider::MoveSeries(bColumns, nFrom, nTo, pEvents);
}

CExtReportGridSortOrder* CExtReportGridDataProvider::GetSortOrder()
{
    return &m_sortOrder;
}

bool CExtReportGridDataProvider::SetSortOrder(const CExtReportGridSortOrder& order, bool bRegroup,
                                              CExtReportGridWnd* pGridForMessages)
{
    // GetSortOrder hands out the live object, so a caller that edits it in place and passes it
    // back gets no regroup here and has to call Regroup itself.
    if (&order == &m_sortOrder)
        return true;
    if (!CanApplySortOrder(order, pGridForMessages))
        return false;
    // Tested after the check above, so even an order equal to the current one is refused when one
    // of its columns no longer qualifies.
    if (order.IsEqual(m_sortOrder))
        return true;
    m_sortOrder.Assign(order);
    if (!bRegroup)
        return true;
    // With a null grid BuildGroups also skips the OnItemInserted calls. A caller that needs them
    // passes false for bRegroup and then calls Regroup with its grid.
    return Regroup(nullptr);
}

// Stops at the first entry that fails, so at most one message is shown. A null column or one this
// provider does not hold fails without a message, and an empty order passes.
bool CExtReportGridDataProvider::CanApplySortOrder(const CExtReportGridSortOrder& order,
                                                   CExtReportGridWnd* pGridForMessages)
{
    const INT nGroups = order.GetGroupCount();
    for (INT i = 0; i < order.GetCount(); ++i)
    {
        CExtReportGridColumn* pColumn = order.GetAt(i);
        if (pColumn == nullptr)
            return false;
        // The leading entries are the groupings. With 3 entries and a group count of 2, entries 0
        // and 1 must be both groupable and sortable, entry 2 only sortable.
        if (i < nGroups && !pColumn->IsGroupable())
        {
            if (pGridForMessages != nullptr)
                pGridForMessages->ShowCannotGroupSortMessage(order, i, true);
            return false;
        }
        if (!pColumn->IsSortable())
        {
            if (pGridForMessages != nullptr)
                pGridForMessages->ShowCannotGroupSortMessage(order, i, false);
            return false;
        }
        // Regroup looks the columns up only after it has dropped the group rows, so an unknown
        // column has to be refused before the order is stored.
        if (StorageColumnOf(pColumn) < 0)
            return false;
    }
    return true;
}

// ---- regrouping ---------------------------------------------------------------------------

void CExtReportGridDataProvider::WriteHeaderMarks()
{
    // ModifyStyle takes the bits to add first and the bits to remove second, the reverse of
    // CWnd::ModifyStyle.
    auto mark = [&](CExtReportGridColumn* pColumn) {
        if (pColumn == nullptr)
            return;
        const INT nPos = m_sortOrder.IsEmpty() ? -1 : m_sortOrder.Find(pColumn);
        if (nPos < 0)
        {
            // Only the sorted mark goes; the descending bit stays as it was.
            pColumn->ModifyStyle(0, CExtReportGridColumn::COLUMN_SORTED_MARK);
            return;
        }
        bool bAscending = true;
        m_sortOrder.GetAt(nPos, &bAscending);
        pColumn->ModifyStyle(CExtReportGridColumn::COLUMN_SORTED_MARK |
                                 (bAscending ? DWORD(0) : DWORD(CExtReportGridColumn::COLUMN_DESCENDING_MARK)),
                             bAscending ? DWORD(CExtReportGridColumn::COLUMN_DESCENDING_MARK) : DWORD(0));
    };
    for (ULONG i = 0; i < GetActiveColumnCount(); ++i)
        mark(GetActiveColumn(i));
    // Inactive columns are marked too, since a column can group the rows while it is not shown.
    for (ULONG i = 0; i < GetInactiveColumnCount(); ++i)
        mark(GetInactiveColumn(i));
}

// Turns the tree back into a plain list under the root and returns the number of data rows. A node
// with children is taken for a group row, one without for a data row. Nodes that were hidden are
// added to the output list, from which Regroup hides them again.
ULONG CExtReportGridDataProvider::Flatten(std::vector<CExtTreeGridCellNode*>& hidden)
{
    CStorage& storage = Storage();
    const ULONG nTop = StorageOuterRows();
    const ULONG nRows = storage.GetRowCount() - nTop;
    // The data rows keep their storage order; the group rows' rows move
    // behind them and go in one removal (their cells are destroyed).
    std::vector<ULONG> sources;
    sources.reserve(nRows);
    std::vector<ULONG> groups;
    std::vector<CExtTreeGridCellNode*> data;
    data.reserve(nRows);
    for (ULONG i = 0; i < nRows; ++i)
    {
        CExtTreeGridCellNode* pNode = m_arrPreorder[static_cast<INT_PTR>(i)];
        if (pNode->GetChildCount() > 0)
            groups.push_back(i);
        else
        {
            sources.push_back(i);
            data.push_back(pNode);
        }
    }
    // The hidden bits are cleared first because the root's counters set at the end count every
    // data row as shown.
    for (CExtTreeGridCellNode* pNode : data)
    {
        if (pNode->IsHidden())
        {
            SetNodeHiddenBit(pNode, false);
            hidden.push_back(pNode);
        }
    }
    // The child lists hold bare node pointers, so they are emptied before RemoveRows destroys the
    // group cells.
    NodeChildren(m_pRoot).RemoveAll();
    for (ULONG i : groups)
        NodeChildren(m_arrPreorder[static_cast<INT_PTR>(i)]).RemoveAll();
    if (!groups.empty())
    {
        // Each entry names the old row that moves to that place. For rows G d d G d the data gives
        // 1, 2, 4 and the groups 0, 3, so the order becomes 1, 2, 4, 0, 3 and the last two rows
        // are removed.
        sources.insert(sources.end(), groups.begin(), groups.end());
        storage.PermuteRows(nTop, nRows, sources.data());
        // Both arrays still point at the group nodes that are about to be destroyed; the data
        // nodes live on in the local vector and are written back below.
        m_arrPreorder.RemoveAll();
        m_arrDisplay.RemoveAll();
        storage.RemoveRows(nTop + static_cast<ULONG>(data.size()), static_cast<ULONG>(groups.size()));
    }
    const ULONG nData = static_cast<ULONG>(data.size());
    m_arrPreorder.SetSize(static_cast<INT_PTR>(nData));
    m_arrDisplay.SetSize(static_cast<INT_PTR>(nData));
    node_array_t& children = NodeChildren(m_pRoot);
    children.SetSize(static_cast<INT_PTR>(nData));
    for (ULONG i = 0; i < nData; ++i)
    {
        CExtTreeGridCellNode* pNode = data[i];
        m_arrPreorder[static_cast<INT_PTR>(i)] = pNode;
        m_arrDisplay[static_cast<INT_PTR>(i)] = pNode;
        children[static_cast<INT_PTR>(i)] = pNode;
        NodeChildren(pNode).RemoveAll();
        SetNodeCounters(pNode, 0, 0);
    }
    Relink(m_pRoot, 0);
    SetNodeCounters(m_pRoot, nData, nData);
    return nData;
}

// Works in two passes: the first finds how many group rows each data row opens, the second lays
// out the pre-order and the parents. It needs the flat tree left by Flatten, already sorted by
// these storage columns, outermost level first.
bool CExtReportGridDataProvider::BuildGroups(CExtReportGridWnd* pGrid, const std::vector<LONG>& groupColumns)
{
    CStorage& storage = Storage();
    const ULONG nTop = StorageOuterRows();
    const ULONG nData = static_cast<ULONG>(m_arrPreorder.GetSize());
    const size_t nLevels = groupColumns.size();
    // The walk: for each data row the level from which new group rows open
    // before it (nLevels: none).
    std::vector<size_t> opens(nData, nLevels);
    // Holds the cell that opened the current group at each level, which is what later rows are
    // compared with.
    std::vector<CExtGridCell*> remembered(nLevels, nullptr);
    ULONG nGroupRows = 0;
    for (ULONG i = 0; i < nData; ++i)
    {
        size_t nFirst = nLevels;
        for (size_t level = 0; level < nLevels; ++level)
        {
            CExtGridCell* pCell = storage.GetCell(static_cast<ULONG>(groupColumns[level]), nTop + i,
                                                  RUNTIME_CLASS(CExtGridCell), false, false);
            // Once an outer level changes, all inner levels reopen even if their values are equal.
            // For two levels and rows (x,1), (x,2), (y,2) the first opened levels are 0, 1, 0,
            // which makes 2 + 1 + 2 = 5 group rows.
            if (i == 0 || nFirst < nLevels || grid_sort::CompareCells(remembered[level], pCell) != 0)
            {
                if (nFirst == nLevels)
                    nFirst = level;
                remembered[level] = pCell;
            }
        }
        opens[i] = nFirst;
        nGroupRows += static_cast<ULONG>(nLevels - nFirst);
    }
    // Happens when there are no data rows or no levels; the flat tree is then already the result.
    if (nGroupRows == 0)
        return true;
    // The group rows' storage rows: appended, made, then moved in front of
    // the data rows they open, all in one pass.
    if (!storage.InsertRows(nTop + nData, nGroupRows))
        return false;
    std::vector<CExtTreeGridCellNode*> groups(nGroupRows, nullptr);
    for (ULONG g = 0; g < nGroupRows; ++g)
    {
        CExtTreeGridCellNode* pNode =
            static_cast<CExtTreeGridCellNode*>(storage.GetCell(0, nTop + nData + g, GetNodeClass(), false, false));
        if (pNode == nullptr)
            AfxThrowMemoryException();
        if (CExtReportGridItem* pItem = DYNAMIC_DOWNCAST(CExtReportGridItem, pNode))
            pItem->SetOwnerGrid(pGrid);
        pNode->SetExpandedBit(true);
        groups[g] = pNode;
    }
    const ULONG nAll = nData + nGroupRows;
    std::vector<ULONG> sources;
    sources.reserve(nAll);
    std::vector<CExtTreeGridCellNode*> preorder;
    preorder.reserve(nAll);
    // The group open at each level. The deepest one takes the data rows as children.
    std::vector<CExtTreeGridCellNode*> stack(nLevels, nullptr);
    std::vector<CExtTreeGridCellNode*> parents(nAll, nullptr);
    NodeChildren(m_pRoot).RemoveAll();
    ULONG nNextGroup = 0;
    for (ULONG i = 0; i < nData; ++i)
    {
        // The parent one level up was either opened a moment ago in this loop or is still open
        // from an earlier row. With the 3 data rows of the example, the new groups sit at rows 3
        // to 7 and the sources become 3, 4, 0, 5, 1, 6, 7, 2.
        for (size_t level = opens[i]; level < nLevels; ++level)
        {
            CExtTreeGridCellNode* pGroup = groups[nNextGroup];
            sources.push_back(nData + nNextGroup);
            ++nNextGroup;
            CExtTreeGridCellNode* pParent = level == 0 ? m_pRoot : stack[level - 1];
            NodeChildren(pParent).Add(pGroup);
            stack[level] = pGroup;
            preorder.push_back(pGroup);
        }
        // The member array still has the flat data order here; it is overwritten only after this
        // loop.
        CExtTreeGridCellNode* pNode = m_arrPreorder[static_cast<INT_PTR>(i)];
        CExtTreeGridCellNode* pParent = nLevels == 0 ? m_pRoot : stack[nLevels - 1];
        NodeChildren(pParent).Add(pNode);
        sources.push_back(i);
        preorder.push_back(pNode);
    }
    // Storage rows and node arrays take on the same order here, so a node's array index again
    // matches its storage row below the outer rows.
    storage.PermuteRows(nTop, nAll, sources.data());
    m_arrPreorder.SetSize(static_cast<INT_PTR>(nAll));
    m_arrDisplay.SetSize(static_cast<INT_PTR>(nAll));
    for (ULONG i = 0; i < nAll; ++i)
    {
        m_arrPreorder[static_cast<INT_PTR>(i)] = preorder[i];
        m_arrDisplay[static_cast<INT_PTR>(i)] = preorder[i];
    }
    // Links and counters, children before parents (reverse pre-order); every
    // group row is expanded and nothing is hidden yet, so both counters
    // are the totals.
    Relink(m_pRoot, 0);
    for (ULONG i = nAll; i-- > 0;)
    {
        CExtTreeGridCellNode* pNode = preorder[i];
        Relink(pNode, 0);
        ULONG nTotal = 0;
        // A child adds its own subtree plus one for itself. In the example the group for x has two
        // inner groups with one row each, so its total is (1 + 1) + (1 + 1) = 4.
        for (ULONG c = 0; c < pNode->GetChildCount(); ++c)
            nTotal += pNode->GetChildAt(c)->GetTotalCount() + 1;
        SetNodeCounters(pNode, nTotal, nTotal);
    }
    SetNodeCounters(m_pRoot, nAll, nAll);
    // The grid is told last, when links and counters are complete. Data rows that were hidden
    // before the regroup are still shown at this moment.
    if (pGrid != nullptr)
        for (CExtTreeGridCellNode* pGroup : groups)
            pGrid->OnItemInserted(static_cast<CExtReportGridItem*>(pGroup));
    return true;
}

// A false return leaves the data rows as a flat list without group rows. With an empty order the
// work ends after flattening and hiding, and the rows keep their storage order.
bool CExtReportGridDataProvider::Regroup(CExtReportGridWnd* pGrid)
{
    GetStorage();
    CacheNodeRows(false);
    // 1. The header marks.
    WriteHeaderMarks();
    // 2. Flattened: the data rows, children of the root in storage order.
    std::vector<CExtTreeGridCellNode*> hidden;
    Flatten(hidden);
    if (!m_sortOrder.IsEmpty())
    {
        // 3, 4. The storage rows sorted by the order's storage columns.
        CExtGridDataSortOrder gridOrder;
        std::vector<LONG> groupColumns;
        for (INT i = 0; i < m_sortOrder.GetCount(); ++i)
        {
            bool bAscending = true;
            const LONG nColumn = StorageColumnOf(m_sortOrder.GetAt(i, &bAscending));
            if (nColumn < 0)
                return false;
            // Each entry takes part in the sort, but only the leading group entries become levels.
            gridOrder.Add(nColumn, bAscending);
            if (i < m_sortOrder.GetGroupCount())
                groupColumns.push_back(nColumn);
        }
        CStorage& storage = Storage();
        ULONG nOuterColumns = 0, nOuterRows = 0;
        storage.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        // StorageColumnOf counts from storage column 0, and inactive columns lie inside the outer
        // range. Setting the outer column count to 0 lets the sort use those numbers directly; the
        // outer row count is kept, and both are restored afterwards.
        storage.SetOuterItemCounts(0, nOuterRows);
        storage.SortOrderSet(gridOrder, false);
        // Leaves the storage with no order of its own. The loop below relies on the rows staying
        // where the first call put them.
        storage.SortOrderSet(CExtGridDataSortOrder(), false);
        storage.SetOuterItemCounts(nOuterColumns, nOuterRows);
        node_array_t& children = NodeChildren(m_pRoot);
        // The sort moved storage rows but not the node arrays, so the nodes are read back from
        // column 0 in their new order.
        for (ULONG i = 0; i < static_cast<ULONG>(m_arrPreorder.GetSize()); ++i)
        {
            CExtTreeGridCellNode* pNode =
                static_cast<CExtTreeGridCellNode*>(storage.GetCell(0, nOuterRows + i, nullptr, false, false));
            m_arrPreorder[static_cast<INT_PTR>(i)] = pNode;
            m_arrDisplay[static_cast<INT_PTR>(i)] = pNode;
            children[static_cast<INT_PTR>(i)] = pNode;
        }
        Relink(m_pRoot, 0);
        // 5. The group rows.
        if (!groupColumns.empty() && !BuildGroups(pGrid, groupColumns))
            return false;
    }
    // 6. The hidden data rows hidden again, then the groups with no shown row.
    if (!hidden.empty())
    {
        // All bits are set first, so the display list is rebuilt just once.
        for (CExtTreeGridCellNode* pNode : hidden)
            SetNodeHiddenBit(pNode, true);
        RebuildDisplay();
    }
    if (m_sortOrder.GetGroupCount() > 0)
        HideEmptyGroupRows(m_sortOrder.GetGroupCount(), 0, m_pRoot);
    return true;
}

// Goes through the group levels bottom-up, so a group whose subgroups have all just been hidden is
// hidden too. With 2 levels the root is depth 0, outer groups 1 and inner groups 2, where the
// recursion stops. A larger nMaxDepth would reach the data rows, which have no children and would
// be hidden as empty.
void CExtReportGridDataProvider::HideEmptyGroupRows(INT nMaxDepth, INT nDepth, CExtTreeGridCellNode* pNode)
{
    if (pNode == nullptr)
        pNode = GetRootNode();
    ULONG nShown = 0;
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
    {
        CExtTreeGridCellNode* pChild = pNode->GetChildAt(i);
        if (nDepth < nMaxDepth)
            HideEmptyGroupRows(nMaxDepth, nDepth + 1, pChild);
        if (!pChild->IsHidden())
            ++nShown;
    }
    if (nShown > 0 || pNode == m_pRoot)
        return;
    pNode->SetHidden(*this, true);
}

void CExtReportGridDataProvider::RemoveColumn(CExtReportGridColumn* pColumn)
{
    if (pColumn == nullptr)
        return;
    // The order points at the column, so the entry goes before the column's cell is destroyed.
    // Removing B from groups A, B and sort entry C leaves A, C with a group count of 1. Existing
    // group rows stay until the next Regroup.
    const INT nPos = m_sortOrder.Find(pColumn);
    if (nPos >= 0)
    {
        if (nPos < m_sortOrder.GetGroupCount())
            m_sortOrder.SetGroupCount(m_sortOrder.GetGroupCount() - 1);
        m_sortOrder.Remove(nPos, 1);
    }
    const ULONG nOuter = StorageOuterColumns();
    const LONG nActive = FindActiveColumn(pColumn);
    if (nActive >= 0)
    {
        Storage().RemoveColumns(nOuter + static_cast<ULONG>(nActive), 1);
        return;
    }
    const LONG nInactive = FindInactiveColumn(pColumn);
    if (nInactive < 0)
        return;
    // An inactive column is first moved to active position 0, which also lowers the reserved
    // count. The outer column count is therefore read again, as nOuter is one too high by now.
    if (ActivateColumn(static_cast<ULONG>(nInactive), 0))
        Storage().RemoveColumns(StorageOuterColumns(), 1);
}

// ---- columns ------------------------------------------------------------------------------

ULONG CExtReportGridDataProvider::GetInactiveColumnCount() const
{
    // One reserved column is the node column.
    return GetReservedColumnCount() - 1;
}

ULONG CExtReportGridDataProvider::GetActiveColumnCount() const
{
    return GetColumnCount();
}

bool CExtReportGridDataProvider::ActivateColumn(ULONG nInactiveIndex, LONG nPosition)
{
    const ULONG nActive = GetActiveColumnCount();
    const ULONG nPos = nPosition < 0 ? nActive : static_cast<ULONG>(nPosition);
    // A position equal to the active count is allowed and means the end, which is also what a
    // negative position becomes.
    if (nPos > nActive || nInactiveIndex >= GetInactiveColumnCount())
        return false;
    return UnreserveColumns(nInactiveIndex + 1, 1, nPos);
}

bool CExtReportGridDataProvider::DeactivateColumn(ULONG nActiveIndex, LONG nInactivePosition)
{
    const ULONG nInactive = GetInactiveColumnCount();
    const ULONG nPos = nInactivePosition < 0 ? nInactive : static_cast<ULONG>(nInactivePosition);
    if (nActiveIndex >= GetActiveColumnCount() || nPos > nInactive)
        return false;
    // The added 1 keeps the node column in front of the inactive ones.
    return ReserveColumns(nActiveIndex, 1, nPos + 1);
}

LONG CExtReportGridDataProvider::FindActiveColumn(const CExtReportGridColumn* pColumn)
{
    if (pColumn == nullptr)
        return -1;
    const ULONG nOuter = StorageOuterColumns(), nCount = GetActiveColumnCount();
    // A column is its own header cell, so comparing pointers is enough. The pointer passed in is
    // not dereferenced, and a column held elsewhere simply gives -1.
    for (ULONG i = 0; i < nCount; ++i)
        if (Storage().GetCell(nOuter + i, m_nReservedRows, nullptr, true, true) == pColumn)
            return static_cast<LONG>(i);
    return -1;
}

LONG CExtReportGridDataProvider::FindInactiveColumn(const CExtReportGridColumn* pColumn)
{
    if (pColumn == nullptr)
        return -1;
    const ULONG nCount = GetInactiveColumnCount();
    for (ULONG i = 0; i < nCount; ++i)
        if (Storage().GetCell(i + 1, m_nReservedRows, nullptr, true, true) == pColumn)
            return static_cast<LONG>(i);
    return -1;
}

CExtReportGridColumn* CExtReportGridDataProvider::GetActiveColumn(ULONG nIndex)
{
    if (nIndex >= GetActiveColumnCount())
        return nullptr;
    // Gives null as well when the header cell is not a report column, so callers have to test the
    // result.
    return dynamic_cast<CExtReportGridColumn*>(
        Storage().GetCell(StorageOuterColumns() + nIndex, m_nReservedRows, nullptr, true, true));
}

CExtReportGridColumn* CExtReportGridDataProvider::GetInactiveColumn(ULONG nIndex)
{
    if (nIndex >= GetInactiveColumnCount())
        return nullptr;
    return dynamic_cast<CExtReportGridColumn*>(Storage().GetCell(nIndex + 1, m_nReservedRows, nullptr, true, true));
}

// With 3 reserved columns and 1 outer column, active index 2 gives 2 + 4 = 6 and inactive index 1
// gives 2. The number holds only until columns are moved, added or removed.
LONG CExtReportGridDataProvider::StorageColumnOf(const CExtReportGridColumn* pColumn)
{
    const LONG nActive = FindActiveColumn(pColumn);
    if (nActive >= 0)
        return nActive + static_cast<LONG>(StorageOuterColumns());
    const LONG nInactive = FindInactiveColumn(pColumn);
    if (nInactive >= 0)
        return nInactive + 1;
    return -1;
}

// ---- item cells ---------------------------------------------------------------------------

CExtGridCell* CExtReportGridDataProvider::GetItemCellAt(LONG nColNo, CExtReportGridItem* pItem, CRuntimeClass* pInitRTC,
                                                        bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    if (nColNo < 0 || pItem == nullptr)
        return nullptr;
    // Only this accessor replaces a null class with the header cell class; the others pass null
    // on.
    if (pInitRTC == nullptr)
        pInitRTC = RUNTIME_CLASS(CExtGridCellHeader);
    const ULONG nRow = static_cast<ULONG>(pItem->GetStorageRowIndex(false)) + StorageOuterRows();
    // Only the reserved columns are skipped. With 3 reserved and 1 outer column, 0 is storage
    // column 3, the outer one, and 1 is the first active column.
    return Storage().GetCell(static_cast<ULONG>(nColNo) + GetReservedColumnCount(), nRow, pInitRTC, bAutoFindValue,
                             bUseColumnDefaultValue);
}

bool CExtReportGridDataProvider::SetItemCellAt(LONG nColNo, CExtReportGridItem* pItem, const CExtGridCell* pCell,
                                               bool bReplace, CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                               bool bUseColumnDefaultValue)
{
    if (nColNo < 0 || pItem == nullptr)
        return false;
    const ULONG nRow = static_cast<ULONG>(pItem->GetStorageRowIndex(false)) + StorageOuterRows();
    return Storage().AssignCellRange(static_cast<ULONG>(nColNo) + GetReservedColumnCount(), nRow, 1, 1, pCell, bReplace,
                                     pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
}

CExtGridCell* CExtReportGridDataProvider::GetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                                      CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                                      bool bUseColumnDefaultValue)
{
    if (pColumn == nullptr || pItem == nullptr)
        return nullptr;
    const LONG nColumn = StorageColumnOf(pColumn);
    if (nColumn < 0)
        return nullptr;
    const ULONG nRow = static_cast<ULONG>(pItem->GetStorageRowIndex(false)) + StorageOuterRows();
    // Works for inactive columns too, so the values of a grouping column can be read while it is
    // not shown.
    return Storage().GetCell(static_cast<ULONG>(nColumn), nRow, pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
}

bool CExtReportGridDataProvider::SetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                             const CExtGridCell* pCell, bool bReplace)
{
    if (pColumn == nullptr || pItem == nullptr)
        return false;
    const LONG nColumn = StorageColumnOf(pColumn);
    if (nColumn < 0)
        return false;
    const ULONG nRow = static_cast<ULONG>(pItem->GetStorageRowIndex(false)) + StorageOuterRows();
    // Writing a value into a sorted or grouping column does not regroup; the row stays in its
    // group until Regroup runs.
    return Storage().AssignCellRange(static_cast<ULONG>(nColumn), nRow, 1, 1, pCell, bReplace);
}
