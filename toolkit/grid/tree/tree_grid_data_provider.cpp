/*
 * Presents a tree as a grid on top of an ordinary storage provider. The storage holds the outer
 * rows first, then one row per node in pre-order, with the node object itself in column 0.
 * m_arrPreorder mirrors those node rows, and m_arrDisplay lists the nodes that have a row in the
 * view. Nodes carry links and two counters, m_nTotal for descendants and m_nDisplayed for visible
 * ones. The tree operations must change storage rows, lists, links and counters together, because
 * row translation, cell access and sorting all derive positions from them.
 */
#include "toolkit/grid/tree/tree_grid_data_provider.h"

#include "toolkit/grid/sort_series.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"

#include <algorithm>
#include <numeric>

IMPLEMENT_DYNAMIC(CExtTreeGridDataProvider, CExtGridDataProvider)

namespace {
typedef CExtTreeGridCellNode tree_node_t;

// Whether a node counts its children's displayed rows.
bool CountsChildren(const tree_node_t* pNode)
{
    // A collapsed or hidden node keeps m_nDisplayed at 0. The counter methods rely on this to know
    // where a change stops mattering to the ancestors.
    return pNode->IsExpanded() && !pNode->IsHidden();
}
} // namespace

CExtTreeGridDataProvider::CExtTreeGridDataProvider(IMalloc* pBlockAlloc, IMalloc* pCellAlloc, IMalloc* pStorageAlloc,
                                                   ULONG nBlockGranularity)
    : m_pNodeClass(RUNTIME_CLASS(CExtTreeGridCellNode)), m_nDefaultIndent(19), m_pOwnerWnd(nullptr),
      m_pStorage(new CStorage(pBlockAlloc, pCellAlloc, pStorageAlloc, nBlockGranularity)), m_pRoot(nullptr),
      m_nReservedColumns(1), m_nReservedRows(1), m_pSortParent(nullptr)
{
    // The root is not made here. m_pRoot stays null until GetStorage is first called, which builds
    // the reserved column and row and puts the root in them.
    m_pStorage->m_pOwnerProvider = this;
    // grid_sort::Apply leaves rows alone when this flag is clear. Sorting the storage rows by
    // themselves would put them out of step with m_arrPreorder.
    m_pStorage->m_dwProviderFlags &= ~PROVIDER_RESORT_ROWS;
}

CExtTreeGridDataProvider::~CExtTreeGridDataProvider()
{
    // With the window pointer cleared first, OnNodeDestroyed has nobody to notify during teardown.
    // The root pointer and both lists merely refer to nodes that live in the storage, so they are
    // dropped before the storage is deleted.
    m_pOwnerWnd = nullptr;
    m_pRoot = nullptr;
    m_arrPreorder.RemoveAll();
    m_arrDisplay.RemoveAll();
    // The nodes the storage destroys find no tree provider any more.
    m_pStorage->m_pOwnerProvider = nullptr;
    delete m_pStorage;
}

CExtTreeGridDataProvider* CExtTreeGridDataProvider::FromCellProvider(CExtGridDataProvider* pProvider)
{
    if (pProvider == nullptr)
        return nullptr;
    if (auto* pTree = dynamic_cast<CExtTreeGridDataProvider*>(pProvider))
        return pTree;
    // Node cells live in the inner storage, so a cell may report that as its provider. The storage
    // then leads back to its tree through m_pOwnerProvider, which is null once the tree's
    // destructor has detached it.
    if (auto* pStorage = dynamic_cast<CStorage*>(pProvider))
        return pStorage->m_pOwnerProvider;
    return nullptr;
}

CExtTreeGridDataProvider::CStorage& CExtTreeGridDataProvider::Storage() const
{
    // The const_cast is needed because a first read may have to build the root. Const methods can
    // therefore change the storage once, on first use.
    const_cast<CExtTreeGridDataProvider*>(this)->GetStorage();
    return *m_pStorage;
}

ULONG CExtTreeGridDataProvider::StorageOuterRows() const
{
    ULONG nColumns = 0, nRows = 0;
    Storage().GetOuterItemCounts(&nColumns, &nRows);
    return nRows;
}

ULONG CExtTreeGridDataProvider::StorageOuterColumns() const
{
    ULONG nColumns = 0, nRows = 0;
    Storage().GetOuterItemCounts(&nColumns, &nRows);
    return nColumns;
}

ULONG CExtTreeGridDataProvider::GetViewOuterRowCount() const
{
    // The storage's outer rows include the reserved ones, which the view does not show. With 1
    // reserved row and 2 header rows the storage reports 3 and the view gets 2.
    return StorageOuterRows() - m_nReservedRows;
}

CExtGridDataProviderMemory& CExtTreeGridDataProvider::GetStorage()
{
    // A non-null m_pRoot marks the set-up as done. The steps below use m_pStorage directly, since
    // Storage() would call back into this method while the root is still missing.
    if (m_pRoot != nullptr)
        return *m_pStorage;
    m_pStorage->InsertColumns(0, m_nReservedColumns);
    m_pStorage->InsertRows(0, m_nReservedRows);
    m_pStorage->SetOuterItemCounts(m_nReservedColumns, m_nReservedRows);
    // The root takes cell 0, 0, inside the reserved column and row, so no view coordinate reaches
    // it. The cast requires GetNodeClass to name a class derived from CExtTreeGridCellNode.
    m_pRoot = static_cast<tree_node_t*>(m_pStorage->GetCell(0, 0, GetNodeClass(), false, false));
    if (m_pRoot == nullptr)
        AfxThrowMemoryException();
    // The root has to be expanded for its children to count as displayed. ExpandNode refuses the
    // root, so the bit is set directly.
    m_pRoot->SetExpandedBit(true);
    // The hook runs after m_pRoot is assigned, so an override that asks for the storage or the
    // root gets them without a second set-up.
    OnNodeCreated(m_pRoot);
    return *m_pStorage;
}

// ---- the grid provider ----------------------------------------------------

void* CExtTreeGridDataProvider::AllocBlock(INT_PTR nBlockSize)
{
    // Block, icon and font calls go straight to m_pStorage: they do not depend on the root, so
    // they do not cause it to be built.
    return m_pStorage->AllocBlock(nBlockSize);
}

void CExtTreeGridDataProvider::FreeBlock(void* pBlock)
{
    m_pStorage->FreeBlock(pBlock);
}

bool CExtTreeGridDataProvider::InsertColumns(ULONG nColNo, ULONG nInsertCount)
{
    // View column 0 is the first storage column after the reserved ones, so column numbers are
    // shifted by m_nReservedColumns on the way in.
    return Storage().InsertColumns(nColNo + m_nReservedColumns, nInsertCount);
}

bool CExtTreeGridDataProvider::InsertRows(ULONG nRowNo, ULONG nInsertCount)
{
    // By row number, rows can be inserted no further than the end of the view's outer rows. Rows
    // of nodes come from InsertNodes, which also updates the lists, links and counters.
    if (nRowNo > GetViewOuterRowCount())
        return false;
    return Storage().InsertRows(nRowNo + m_nReservedRows, nInsertCount);
}

ULONG CExtTreeGridDataProvider::GetColumnCount() const
{
    return Storage().GetColumnCount() - m_nReservedColumns;
}

ULONG CExtTreeGridDataProvider::GetRowCount() const
{
    // Nodes that are hidden or lie under a collapsed parent still own a storage row but are not
    // counted here, so this is usually less than the storage's own row count.
    return static_cast<ULONG>(m_arrDisplay.GetSize()) + GetViewOuterRowCount();
}

bool CExtTreeGridDataProvider::RemoveColumns(ULONG nColNo, ULONG nRemoveCount)
{
    return Storage().RemoveColumns(nColNo + m_nReservedColumns, nRemoveCount);
}

bool CExtTreeGridDataProvider::RemoveRows(ULONG nRowNo, ULONG nRemoveCount)
{
    (void)nRowNo, (void)nRemoveCount;
    // Node rows are removed through RemoveNode, which keeps the lists, links and counters in step.
    // Removal by row number is refused.
    return false;
}

void CExtTreeGridDataProvider::MinimizeMemoryUsage()
{
    m_pStorage->MinimizeMemoryUsage();
}

bool CExtTreeGridDataProvider::SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell)
{
    // ULONG(-1) is passed on untranslated instead of being taken for a view row. The other default
    // cell methods treat it the same way.
    return Storage().SetRowDefaultCell(nRowNo == ULONG(-1) ? nRowNo : RowToStorage(nRowNo), pCell);
}

bool CExtTreeGridDataProvider::SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell)
{
    return Storage().SetColumnDefaultCell(nColNo == ULONG(-1) ? nColNo : ColumnToStorage(nColNo), pCell);
}

void CExtTreeGridDataProvider::DeleteRowDefaultCells()
{
    m_pStorage->DeleteRowDefaultCells();
}

void CExtTreeGridDataProvider::DeleteColumnDefaultCells()
{
    m_pStorage->DeleteColumnDefaultCells();
}

CExtGridCell* CExtTreeGridDataProvider::GetRowDefaultCell(ULONG nRowNo)
{
    return Storage().GetRowDefaultCell(nRowNo == ULONG(-1) ? nRowNo : RowToStorage(nRowNo));
}

CExtGridCell* CExtTreeGridDataProvider::GetColumnDefaultCell(ULONG nColNo)
{
    return Storage().GetColumnDefaultCell(nColNo == ULONG(-1) ? nColNo : ColumnToStorage(nColNo));
}

CExtGridCell* CExtTreeGridDataProvider::GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC,
                                                bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    const ULONG nStorageRow = RowToStorage(nRowNo);
    // A view row past the last displayed node has no storage row, and the caller gets null instead
    // of a cell.
    if (nStorageRow == ULONG(-1))
        return nullptr;
    return Storage().GetCell(ColumnToStorage(nColNo), nStorageRow, pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
}

bool CExtTreeGridDataProvider::AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                               const CExtGridCell* pCellSrc, bool bReplace, CRuntimeClass* pInitRTC,
                                               bool bAutoFindValue, bool bUseColumnDefaultValue,
                                               ULONG* pnAffectedCellCount)
{
    const ULONG nStorageRow = RowToStorage(nRowNo);
    if (nStorageRow == ULONG(-1))
        return false;
    return Storage().AssignCellRange(ColumnToStorage(nColNo), nStorageRow, nColCount, nRowCount, pCellSrc, bReplace,
                                     pInitRTC, bAutoFindValue, bUseColumnDefaultValue, pnAffectedCellCount);
}

bool CExtTreeGridDataProvider::SetOuterItemCounts(ULONG nColumns, ULONG nRows)
{
    // Callers give counts as the view sees them. The reserved columns and rows are added here and
    // taken off again in GetOuterItemCounts, so they stay outer in the storage.
    return Storage().SetOuterItemCounts(nColumns + m_nReservedColumns, nRows + m_nReservedRows);
}

void CExtTreeGridDataProvider::GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const
{
    ULONG nColumns = 0, nRows = 0;
    Storage().GetOuterItemCounts(&nColumns, &nRows);
    if (pnColumns != nullptr)
        *pnColumns = nColumns - m_nReservedColumns;
    if (pnRows != nullptr)
        *pnRows = nRows - m_nReservedRows;
}

LONG CExtTreeGridDataProvider::GetIconCount() const
{
    return m_pStorage->GetIconCount();
}

CExtCmdIcon* CExtTreeGridDataProvider::GetIconAt(LONG nIndex)
{
    return m_pStorage->GetIconAt(nIndex);
}

LONG CExtTreeGridDataProvider::InsertIcon(CExtCmdIcon* pIcon, LONG nIndex, bool bCopyIcon)
{
    return m_pStorage->InsertIcon(pIcon, nIndex, bCopyIcon);
}

LONG CExtTreeGridDataProvider::RemoveIcons(LONG nIndex, LONG nCount)
{
    return m_pStorage->RemoveIcons(nIndex, nCount);
}

LONG CExtTreeGridDataProvider::GetFontCount() const
{
    return m_pStorage->GetFontCount();
}

HFONT CExtTreeGridDataProvider::GetFontAt(LONG nIndex)
{
    return m_pStorage->GetFontAt(nIndex);
}

LONG CExtTreeGridDataProvider::InsertFont(HFONT hFont, LONG nIndex, bool bCopyFont)
{
    return m_pStorage->InsertFont(hFont, nIndex, bCopyFont);
}

LONG CExtTreeGridDataProvider::RemoveFonts(LONG nIndex, LONG nCount)
{
    return m_pStorage->RemoveFonts(nIndex, nCount);
}

bool CExtTreeGridDataProvider::SortApply(bool bColumns, IDataProviderEvents* pEvents)
{
    (void)bColumns, (void)pEvents;
    // The view's rows are not sorted as one flat list, since that would tear children from their
    // parents. SortChildren orders one level and takes the subtrees along.
    return false;
}

bool CExtTreeGridDataProvider::SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                                            IDataProviderEvents* pEvents)
{
    return Storage().SortOrderSet(order, bColumns, pEvents);
}

bool CExtTreeGridDataProvider::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    return Storage().SortOrderGet(order, bColumns);
}

bool CExtTreeGridDataProvider::MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    // A row move is reported as done although nothing moves. Columns are really moved, with both
    // positions shifted past the reserved columns.
    if (!bColumns)
        return true;
    return Storage().MoveSeries(true, nFrom + m_nReservedColumns, nTo + m_nReservedColumns, pEvents);
}

bool CExtTreeGridDataProvider::SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                                          bool bColumns)
{
    (void)nFirst, (void)nSecond, (void)nSwapCounter, (void)pEvents, (void)bColumns;
    return false;
}

bool CExtTreeGridDataProvider::ForEachCellInRanges(const CExtGridRangeSet& rangeSet,
                                                   IDataProviderForEachCallBack* pCallBack, LPVOID pParam,
                                                   ULONG* pnWalkIndex, ULONG* pnColNo, ULONG* pnRowNo,
                                                   CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                                   bool bUseColumnDefaultValue)
{
    return Storage().ForEachCellInRanges(rangeSet, pCallBack, pParam, pnWalkIndex, pnColNo, pnRowNo, pInitRTC,
                                         bAutoFindValue, bUseColumnDefaultValue);
}

// ---- indices --------------------------------------------------------------

ULONG CExtTreeGridDataProvider::ColumnToStorage(ULONG nColNo) const
{
    return nColNo + m_nReservedColumns;
}

ULONG CExtTreeGridDataProvider::RowToStorage(ULONG nRowNo) const
{
    // With 1 reserved and 1 visible outer row, view row 0 is storage row 1. View row 3 is
    // displayed node 2; if its pre-order index is 5, its storage row is 2 + 5 = 7. The two indices
    // differ as soon as something before the node is collapsed or hidden.
    const ULONG nOuter = GetViewOuterRowCount();
    if (nRowNo < nOuter)
        return m_nReservedRows + nRowNo;
    const tree_node_t* pNode = GetDisplayedNodeAt(nRowNo - nOuter);
    if (pNode == nullptr)
        return ULONG(-1);
    return StorageOuterRows() + static_cast<ULONG>(pNode->GetFlatIndex(false, true));
}

ULONG CExtTreeGridDataProvider::GetNodeStorageRow(const CExtTreeGridCellNode* pNode)
{
    GetStorage();
    // Row 0 is the root's own row, and a null node is treated as the root.
    if (pNode == nullptr || pNode == m_pRoot)
        return 0;
    // While CacheNodeRows is on, the row comes from the map. A node that is not in it falls
    // through to the computed position.
    if (!m_mapNodeRows.empty())
    {
        const auto it = m_mapNodeRows.find(pNode);
        if (it != m_mapNodeRows.end())
            return it->second;
    }
    return StorageOuterRows() + static_cast<ULONG>(pNode->GetFlatIndex(false, true));
}

void CExtTreeGridDataProvider::CacheNodeRows(bool bOn)
{
    // The map is a snapshot that the tree operations do not update. It is valid only while no
    // storage row is inserted, removed or reordered, so switch it off or build it again around
    // such changes.
    m_mapNodeRows.clear();
    if (!bOn)
        return;
    const ULONG nOuterRows = StorageOuterRows();
    m_mapNodeRows.reserve(GetPreorderNodeCount());
    for (ULONG i = 0; i < GetPreorderNodeCount(); ++i)
        m_mapNodeRows[m_arrPreorder[static_cast<INT_PTR>(i)]] = nOuterRows + i;
}

CExtGridCell* CExtTreeGridDataProvider::GetPreorderNodeCell(ULONG nIndex, LONG nColNo) const
{
    CStorage& storage = Storage();
    if (nIndex >= GetPreorderNodeCount() || nColNo < 0)
        return nullptr;
    ULONG nOuterColumns = 0, nOuterRows = 0;
    storage.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    // nIndex is a pre-order position, so the row is found by addition with no node lookup. nColNo
    // counts from the first inner column; outer columns cannot be reached here because negative
    // numbers are refused above.
    return storage.GetCell(nOuterColumns + static_cast<ULONG>(nColNo), nOuterRows + nIndex, nullptr, false, false);
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::GetDisplayedNodeAt(ULONG nIndex) const
{
    return nIndex < static_cast<ULONG>(m_arrDisplay.GetSize()) ? m_arrDisplay.GetAt(static_cast<INT_PTR>(nIndex))
                                                               : nullptr;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::GetPreorderNodeAt(ULONG nIndex) const
{
    return nIndex < static_cast<ULONG>(m_arrPreorder.GetSize()) ? m_arrPreorder.GetAt(static_cast<INT_PTR>(nIndex))
                                                                : nullptr;
}

LONG CExtTreeGridDataProvider::GetDisplayRow(const CExtTreeGridCellNode* pNode) const
{
    if (pNode == nullptr || !pNode->IsDisplayed())
        return -1;
    // The result counts displayed nodes only. A caller that needs a view row has to add the view's
    // outer rows.
    return pNode->GetFlatIndex(true, false);
}

ULONG CExtTreeGridDataProvider::GetDisplayedNodeCount() const
{
    return static_cast<ULONG>(m_arrDisplay.GetSize());
}

ULONG CExtTreeGridDataProvider::GetReservedColumnCount() const
{
    return m_nReservedColumns;
}

ULONG CExtTreeGridDataProvider::GetReservedRowCount() const
{
    return m_nReservedRows;
}

CRuntimeClass* CExtTreeGridDataProvider::GetNodeClass()
{
    return m_pNodeClass;
}

// Does nothing by default. It is called for the root when the storage is set up and for inserted
// nodes once their links, list entries and counters are in place.
void CExtTreeGridDataProvider::OnNodeCreated(CExtTreeGridCellNode* pNode)
{
    (void)pNode;
}

void CExtTreeGridDataProvider::OnNodeDestroyed(CExtTreeGridCellNode* pNode)
{
    if (m_pOwnerWnd != nullptr)
        m_pOwnerWnd->OnNodeDestroyed(pNode);
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::GetRootNode()
{
    GetStorage();
    return m_pRoot;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::GetNodeAtRow(ULONG nRowNo)
{
    const ULONG nStorageRow = RowToStorage(nRowNo);
    if (nStorageRow == ULONG(-1))
        return nullptr;
    CExtGridCell* pCell = Storage().GetCell(0, nStorageRow, nullptr, false, false);
    // Outer rows also pass through here, and what they hold in column 0 need not be a node. The
    // dynamic_cast turns that case, like an empty cell, into null.
    return dynamic_cast<tree_node_t*>(pCell);
}

INT CExtTreeGridDataProvider::GetRowIndent(ULONG nInnerRow)
{
    INT nIndent = 0;
    // The sum runs from the node up to, but not including, the root. An own indent of -1 stands
    // for the default: with a default of 19, a node without its own indent under a top-level
    // parent with indent 10 gets 19 + 10 = 29.
    for (const tree_node_t* pNode = GetDisplayedNodeAt(nInnerRow);
         pNode != nullptr && pNode->GetParentNode() != nullptr; pNode = pNode->GetParentNode())
    {
        const INT nOwn = pNode->GetIndent();
        nIndent += nOwn == -1 ? m_nDefaultIndent : nOwn;
    }
    return nIndent;
}

CExtGridCell* CExtTreeGridDataProvider::GetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, CRuntimeClass* pInitRTC,
                                                    bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    GetStorage();
    if (pNode == nullptr || pNode == m_pRoot)
        return nullptr;
    // nColNo counts from the first inner column, and negative values reach back into the outer and
    // reserved columns. With 2 storage outer columns, -2 is column 0, the node itself, and -3 is
    // refused.
    const LONG nStorageColumn = static_cast<LONG>(StorageOuterColumns()) + nColNo;
    if (nStorageColumn < 0)
        return nullptr;
    ULONG nRow = 0;
    // While SortChildren collects its keys, the rows of that parent's children come from
    // m_sortRows. This spares a position lookup per cell, and it works because the children keep
    // their indices until m_pSortParent is cleared.
    if (m_pSortParent != nullptr && pNode->GetParentNode() == m_pSortParent)
        nRow = m_sortRows[pNode->GetIndexInParent()];
    else
        nRow = GetNodeStorageRow(pNode);
    return m_pStorage->GetCell(static_cast<ULONG>(nStorageColumn), nRow, pInitRTC, bAutoFindValue,
                               bUseColumnDefaultValue);
}

bool CExtTreeGridDataProvider::SetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, const CExtGridCell* pCell,
                                           bool bReplace)
{
    GetStorage();
    if (pNode == nullptr || pNode == m_pRoot)
        return false;
    const LONG nStorageColumn = static_cast<LONG>(StorageOuterColumns()) + nColNo;
    if (nStorageColumn < 0)
        return false;
    // With no cell given, bAutoFindValue and bUseColumnDefaultValue are passed as true; with a
    // cell both are false.
    return m_pStorage->AssignCellRange(static_cast<ULONG>(nStorageColumn), GetNodeStorageRow(pNode), 1, 1, pCell,
                                       bReplace, nullptr, pCell == nullptr, pCell == nullptr);
}

// ---- counters and lists -----------------------------------------------------

ULONG CExtTreeGridDataProvider::CalcDisplayed(const CExtTreeGridCellNode* pNode)
{
    // Looks one level down and trusts the children's own counters, which must therefore be right
    // even below a collapsed node. Shown children with counts 0 and 3 plus a hidden one give 1 + 4
    // = 5.
    if (!CountsChildren(pNode))
        return 0;
    ULONG nCount = 0;
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
    {
        const tree_node_t* pChild = pNode->GetChildAt(i);
        if (!pChild->IsHidden())
            nCount += pChild->m_nDisplayed + 1;
    }
    return nCount;
}

void CExtTreeGridDataProvider::AddDisplayed(CExtTreeGridCellNode* pNode, LONG nDelta)
{
    // The change starts at pNode itself and climbs until it meets a collapsed or hidden node. That
    // node's count stays 0, so nothing above it is affected.
    for (; pNode != nullptr && CountsChildren(pNode); pNode = pNode->m_pParent)
        pNode->m_nDisplayed = static_cast<ULONG>(static_cast<LONG>(pNode->m_nDisplayed) + nDelta);
}

void CExtTreeGridDataProvider::AddTotal(CExtTreeGridCellNode* pNode, LONG nDelta)
{
    // Unlike the displayed count, the total ignores expansion and hiding, so the change reaches
    // the root. Pre-order block lengths depend on it.
    for (; pNode != nullptr; pNode = pNode->m_pParent)
        pNode->m_nTotal = static_cast<ULONG>(static_cast<LONG>(pNode->m_nTotal) + nDelta);
}

void CExtTreeGridDataProvider::Relink(CExtTreeGridCellNode* pParent, ULONG nFrom)
{
    const ULONG nCount = pParent->GetChildCount();
    // Starts one child before nFrom because that child's m_pNext changes as well. After the last
    // of four children is removed, nFrom is 3 and the loop visits index 2 alone, clearing its
    // m_pNext.
    for (ULONG i = nFrom == 0 ? 0 : nFrom - 1; i < nCount; ++i)
    {
        tree_node_t* pChild = pParent->m_arrChildren[static_cast<INT_PTR>(i)];
        pChild->m_nIndexInParent = i;
        pChild->m_pParent = pParent;
        pChild->m_pPrev = i == 0 ? nullptr : pParent->m_arrChildren[static_cast<INT_PTR>(i - 1)];
        pChild->m_pNext = i + 1 < nCount ? pParent->m_arrChildren[static_cast<INT_PTR>(i + 1)] : nullptr;
    }
}

bool CExtTreeGridDataProvider::IsInSubtree(const CExtTreeGridCellNode* pNode, const CExtTreeGridCellNode* pAncestor)
{
    // A node counts as lying in its own subtree, so callers that refuse a move into the subtree
    // also refuse a move into the node itself.
    for (; pNode != nullptr; pNode = pNode->m_pParent)
        if (pNode == pAncestor)
            return true;
    return false;
}

void CExtTreeGridDataProvider::CollectDisplayed(CExtTreeGridCellNode* pNode, std::vector<CExtTreeGridCellNode*>& nodes)
{
    // Adds the displayed descendants in pre-order but not pNode itself. A hidden child is skipped
    // with everything below it. The recursion goes as deep as the expanded levels.
    if (!CountsChildren(pNode))
        return;
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
    {
        tree_node_t* pChild = pNode->GetChildAt(i);
        if (pChild->IsHidden())
            continue;
        nodes.push_back(pChild);
        CollectDisplayed(pChild, nodes);
    }
}

// The node (with bWithNode) and its displayed descendants into the display
// list at the node's display row (after it without bWithNode).
void CExtTreeGridDataProvider::InsertDisplayBlock(CExtTreeGridCellNode* pNode, bool bWithNode)
{
    std::vector<tree_node_t*> nodes;
    if (bWithNode)
        nodes.push_back(pNode);
    CollectDisplayed(pNode, nodes);
    if (nodes.empty())
        return;
    // The root has no entry in the display list, so its block starts at row 0. For another node
    // the block starts at its row, or one further when the node is already listed.
    INT_PTR nAt = pNode == m_pRoot ? 0 : pNode->GetFlatIndex(true, false) + (bWithNode ? 0 : 1);
    // The gap is opened in one step and then filled, so the tail of the list is shifted once and
    // not once per node.
    m_arrDisplay.InsertAt(nAt, nullptr, static_cast<INT_PTR>(nodes.size()));
    for (tree_node_t* pEach : nodes)
        m_arrDisplay[nAt++] = pEach;
}

// ---- the tree operations ------------------------------------------------------

CExtTreeGridCellNode* CExtTreeGridDataProvider::InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount)
{
    if (nCount == 0)
        return nullptr;
    GetStorage();
    if (pParent == nullptr)
        pParent = m_pRoot;
    const ULONG nChildren = pParent->GetChildCount();
    // A negative position or one past the end appends. Position 0 to nChildren - 1 inserts before
    // the child that is there now.
    const ULONG nPos = nPosition < 0 || static_cast<ULONG>(nPosition) > nChildren ? nChildren : ULONG(nPosition);
    const bool bRoot = pParent == m_pRoot;
    // The pre-order index and the display row of the first new node.
    ULONG nPreorder = 0;
    LONG nDisplayRow = -1;
    const bool bDisplayed = (bRoot || pParent->IsDisplayed()) && pParent->IsExpanded();
    if (nPos < nChildren)
    {
        const tree_node_t* pAt = pParent->GetChildAt(nPos);
        nPreorder = static_cast<ULONG>(pAt->GetFlatIndex(false, true));
        if (bDisplayed)
            nDisplayRow = pAt->GetFlatIndex(true, false);
    }
    else
    {
        const ULONG nStart = bRoot ? 0 : static_cast<ULONG>(pParent->GetFlatIndex(false, true)) + 1;
        // Appending goes right behind the parent's whole subtree. A parent at pre-order index 4
        // with 3 descendants gives 4 + 1 + 3 = 8. The display row is found the same way from
        // m_nDisplayed.
        nPreorder = nStart + pParent->m_nTotal;
        if (bDisplayed)
            nDisplayRow =
                (bRoot ? 0 : pParent->GetFlatIndex(true, false) + 1) + static_cast<LONG>(pParent->m_nDisplayed);
    }
    const ULONG nOuterRows = StorageOuterRows();
    // The storage rows come first: if this fails, the lists, links and counters have not been
    // touched yet.
    if (!m_pStorage->InsertRows(nOuterRows + nPreorder, nCount))
        return nullptr;
    std::vector<tree_node_t*> created(nCount);
    for (ULONG k = 0; k < nCount; ++k)
    {
        CExtGridCell* pCell = m_pStorage->GetCell(0, nOuterRows + nPreorder + k, GetNodeClass(), false, false);
        created[k] = static_cast<tree_node_t*>(pCell);
    }
    m_arrPreorder.InsertAt(static_cast<INT_PTR>(nPreorder), nullptr, static_cast<INT_PTR>(nCount));
    // nDisplayRow is still -1 when the parent is not displayed or is collapsed. The new nodes then
    // enter the pre-order list alone and appear when the parent is expanded.
    if (nDisplayRow >= 0)
        m_arrDisplay.InsertAt(nDisplayRow, nullptr, static_cast<INT_PTR>(nCount));
    pParent->m_arrChildren.InsertAt(static_cast<INT_PTR>(nPos), nullptr, static_cast<INT_PTR>(nCount));
    for (ULONG k = 0; k < nCount; ++k)
    {
        tree_node_t* pNode = created[k];
        m_arrPreorder[static_cast<INT_PTR>(nPreorder + k)] = pNode;
        if (nDisplayRow >= 0)
            m_arrDisplay[nDisplayRow + static_cast<INT_PTR>(k)] = pNode;
        pParent->m_arrChildren[static_cast<INT_PTR>(nPos + k)] = pNode;
    }
    Relink(pParent, nPos);
    AddTotal(pParent, static_cast<LONG>(nCount));
    // For a collapsed or hidden parent this changes nothing, in line with the rule that such a
    // node keeps a count of 0.
    AddDisplayed(pParent, static_cast<LONG>(nCount));
    // The hooks wait until the whole batch is linked and counted, so an override meets a
    // consistent tree.
    for (ULONG k = 0; k < nCount; ++k)
        OnNodeCreated(created[k]);
    return created[0];
}

ULONG CExtTreeGridDataProvider::RemoveNode(CExtTreeGridCellNode* pNode, bool bKeepNode)
{
    GetStorage();
    if (pNode == nullptr)
        return 0;
    const bool bRoot = pNode == m_pRoot;
    // The root cannot be removed. Calling this for the root empties the tree and leaves the root
    // in place.
    if (bRoot)
        bKeepNode = true;
    // Showing the node first gives its displayed count and list entries their regular state, so
    // the removal below needs no case for hidden nodes. A node that is kept therefore ends up
    // shown.
    if (pNode->IsHidden())
        SetNodeHidden(pNode, false);
    ULONG nRemoved = 0;
    const ULONG nOuterRows = StorageOuterRows();
    const ULONG nPreorder = bRoot ? 0 : static_cast<ULONG>(pNode->GetFlatIndex(false, true));
    const ULONG nFirstBelow = bRoot ? 0 : nPreorder + 1;
    const ULONG nBelow = pNode->m_nTotal;
    if (nBelow > 0)
    {
        const bool bDisplayed = bRoot || pNode->IsDisplayed();
        // The list block is removed while the counter still tells its length. AddDisplayed then
        // lowers that counter to 0 along with the ancestors' counts.
        if (bDisplayed && pNode->IsExpanded() && pNode->m_nDisplayed > 0)
            m_arrDisplay.RemoveAt(bRoot ? 0 : pNode->GetFlatIndex(true, false) + 1,
                                  static_cast<INT_PTR>(pNode->m_nDisplayed));
        if (CountsChildren(pNode))
            AddDisplayed(pNode, -static_cast<LONG>(pNode->m_nDisplayed));
        AddTotal(pNode, -static_cast<LONG>(nBelow));
        m_arrPreorder.RemoveAt(static_cast<INT_PTR>(nFirstBelow), static_cast<INT_PTR>(nBelow));
        pNode->m_arrChildren.RemoveAll();
        // A node without children must not stay expanded. The root is exempt because ExpandNode
        // could not open it again.
        if (!bRoot)
            pNode->SetExpandedBit(false);
        // The rows go last, since the node objects live in them. By now the lists and the child
        // array no longer refer to the removed nodes.
        m_pStorage->RemoveRows(nOuterRows + nFirstBelow, nBelow);
        nRemoved += nBelow;
    }
    if (bKeepNode)
        return nRemoved;
    tree_node_t* pParent = pNode->m_pParent;
    // The node has no descendants left at this point, so it takes one row at most. Its display
    // position is read before the counters and links change.
    if (pNode->IsDisplayed())
        m_arrDisplay.RemoveAt(pNode->GetFlatIndex(true, false));
    AddDisplayed(pParent, -1);
    AddTotal(pParent, -1);
    const ULONG nIndex = pNode->m_nIndexInParent;
    pParent->m_arrChildren.RemoveAt(static_cast<INT_PTR>(nIndex));
    if (pNode->m_pPrev != nullptr)
        pNode->m_pPrev->m_pNext = pNode->m_pNext;
    if (pNode->m_pNext != nullptr)
        pNode->m_pNext->m_pPrev = pNode->m_pPrev;
    Relink(pParent, nIndex);
    // Losing the last child collapses the parent, as ExpandNode would refuse to expand it in that
    // state.
    if (pParent != m_pRoot && pParent->GetChildCount() == 0)
    {
        pParent->SetExpandedBit(false);
        pParent->m_nDisplayed = 0;
    }
    // nPreorder was taken at the start and still holds, because the descendants removed since then
    // came after the node.
    m_arrPreorder.RemoveAt(static_cast<INT_PTR>(nPreorder));
    m_pStorage->RemoveRows(nOuterRows + nPreorder, 1);
    return nRemoved + 1;
}

bool CExtTreeGridDataProvider::ExpandNode(CExtTreeGridCellNode* pNode, INT nMode)
{
    GetStorage();
    if (pNode == nullptr || pNode == m_pRoot)
        return false;
    const bool bExpanded = pNode->IsExpanded();
    // Mode 2 expands, mode 3 toggles, and any other value collapses. The result tells whether the
    // state changed, so expanding an expanded or childless node returns false.
    const bool bExpand = nMode == 2 || (nMode == 3 && !bExpanded);
    if (bExpand == bExpanded)
        return false;
    if (bExpand)
    {
        if (pNode->GetChildCount() == 0)
            return false;
        pNode->SetExpandedBit(true);
        // A hidden node just remembers that it is expanded. Its count stays 0 until SetNodeHidden
        // shows it and works the count out.
        if (pNode->IsHidden())
            return true;
        // The expanded bit must already be set here, since CalcDisplayed returns 0 for a collapsed
        // node.
        const ULONG nCount = CalcDisplayed(pNode);
        pNode->m_nDisplayed = nCount;
        if (pNode->IsDisplayed())
            InsertDisplayBlock(pNode, false);
        AddDisplayed(pNode->m_pParent, static_cast<LONG>(nCount));
        return true;
    }
    // The count is saved and the rows are removed before the bit and the counter are cleared. A
    // node at display row 4 with 3 displayed descendants loses rows 5 to 7 and keeps its own.
    const ULONG nCount = pNode->m_nDisplayed;
    if (pNode->IsDisplayed() && nCount > 0)
        m_arrDisplay.RemoveAt(pNode->GetFlatIndex(true, false) + 1, static_cast<INT_PTR>(nCount));
    pNode->SetExpandedBit(false);
    pNode->m_nDisplayed = 0;
    if (!pNode->IsHidden())
        AddDisplayed(pNode->m_pParent, -static_cast<LONG>(nCount));
    return true;
}

void CExtTreeGridDataProvider::SetNodeHidden(CExtTreeGridCellNode* pNode, bool bHide)
{
    GetStorage();
    if (pNode == nullptr || pNode == m_pRoot || pNode->IsHidden() == bHide)
        return;
    if (bHide)
    {
        // The block is the node plus its displayed descendants. Its place in the list is read
        // before the hidden bit is set, while the node still counts as displayed.
        const ULONG nBlock = pNode->m_nDisplayed + 1;
        if (pNode->IsDisplayed())
            m_arrDisplay.RemoveAt(pNode->GetFlatIndex(true, false), static_cast<INT_PTR>(nBlock));
        pNode->ModifyStyleEx(CExtTreeGridCellNode::NODE_HIDDEN, 0);
        pNode->m_nDisplayed = 0;
        AddDisplayed(pNode->m_pParent, -static_cast<LONG>(nBlock));
        return;
    }
    pNode->ModifyStyleEx(0, CExtTreeGridCellNode::NODE_HIDDEN);
    // The bit is cleared first so that CalcDisplayed counts again. The descendants kept their own
    // counters while the node was hidden, so one level is enough to restore its count.
    pNode->m_nDisplayed = CalcDisplayed(pNode);
    AddDisplayed(pNode->m_pParent, static_cast<LONG>(pNode->m_nDisplayed + 1));
    if (pNode->IsDisplayed())
        InsertDisplayBlock(pNode, true);
}

void CExtTreeGridDataProvider::SetNodeHiddenBit(CExtTreeGridCellNode* pNode, bool bHide)
{
    // Changes the bit alone and leaves the counters and display list stale. RebuildDisplay must
    // follow, which makes this suited to changing many nodes at once. The root, having no parent,
    // is left alone.
    if (pNode != nullptr && pNode->GetParentNode() != nullptr)
        pNode->ModifyStyleEx(bHide ? DWORD(CExtTreeGridCellNode::NODE_HIDDEN) : 0,
                             bHide ? 0 : DWORD(CExtTreeGridCellNode::NODE_HIDDEN));
}

void CExtTreeGridDataProvider::RebuildDisplay()
{
    RebuildDisplayPass(nullptr);
}

void CExtTreeGridDataProvider::RebuildDisplay(const std::function<bool(ULONG, CExtTreeGridCellNode*)>& fnHide)
{
    RebuildDisplayPass(&fnHide);
}

void CExtTreeGridDataProvider::RebuildDisplayPass(const std::function<bool(ULONG, CExtTreeGridCellNode*)>* pfnHide)
{
    GetStorage();
    // One walk in pre-order (a node's subtree follows it, m_nTotal nodes
    // long), each node read once: its hidden bit, its place in the display
    // list, and, when its subtree ends, its displayed count from its shown
    // children, added to its parent's.
    struct OpenNode
    {
        tree_node_t* pNode;
        ULONG nEnd;   // pre-order index past its subtree
        ULONG nRows;  // rows of its shown children so far
        bool bCounts; // counts its children's rows (expanded, shown)
        bool bShows;  // its children are displayed when shown
        bool bHidden;
        bool bUnderHidden; // it or an ancestor is hidden
    };
    const ULONG nCount = GetPreorderNodeCount();
    std::vector<OpenNode> open;
    open.reserve(32);
    const bool bRootCounts = CountsChildren(m_pRoot);
    // The root sits at the bottom of the stack for the whole walk. The closing loops stop at size
    // 1, so a closed node still has its parent's entry below it to add to.
    open.push_back({m_pRoot, nCount, 0, bRootCounts, bRootCounts, false, false});
    auto close = [&]() {
        const OpenNode done = open.back();
        open.pop_back();
        done.pNode->m_nDisplayed = done.bCounts ? done.nRows : 0;
        if (!done.bHidden)
            open.back().nRows += done.pNode->m_nDisplayed + 1;
    };
    // The list is sized for the case that every node is displayed and cut to the real length at
    // the end. No resize happens in between, so the raw pointer stays valid during the walk.
    m_arrDisplay.SetSize(static_cast<INT_PTR>(nCount));
    void** ppDisplay = m_arrDisplay.GetData();
    void* const* ppPreorder = m_arrPreorder.GetData();
    INT_PTR nDisplayed = 0;
    for (ULONG i = 0; i < nCount; ++i)
    {
        // Closes the subtrees that ended before node i; several can end at once. A node at index 2
        // with 3 descendants has nEnd 6 and is closed when i reaches 6.
        while (open.size() > 1 && open.back().nEnd <= i)
            close();
        tree_node_t* pNode = static_cast<tree_node_t*>(ppPreorder[i]);
        OpenNode& parent = open.back();
        bool bHidden;
        if (pfnHide == nullptr)
            bHidden = pNode->IsHidden();
        else
        {
            // The callback is not asked about nodes below a hidden one. Their own hidden bit is
            // cleared instead, so they are not individually hidden if that ancestor is shown
            // later.
            bHidden = !parent.bUnderHidden && (*pfnHide)(i, pNode);
            SetNodeHiddenBit(pNode, bHidden);
        }
        if (parent.bShows && !bHidden)
            ppDisplay[nDisplayed++] = pNode;
        // This does not depend on whether the parent is displayed, so counters below a collapsed
        // node come out right too and a later expand can rely on them.
        const bool bCounts = !bHidden && pNode->IsExpanded();
        if (pNode->m_nTotal == 0)
        {
            // A leaf closes at once: no rows of its own children.
            pNode->m_nDisplayed = 0;
            if (!bHidden)
                ++parent.nRows;
            continue;
        }
        // Both values are copied out of the parent entry before push_back, which may reallocate
        // the vector and leave the parent reference dangling.
        const bool bShows = parent.bShows && bCounts;
        const bool bUnderHidden = parent.bUnderHidden || bHidden;
        open.push_back({pNode, i + pNode->m_nTotal + 1, 0, bCounts, bShows, bHidden, bUnderHidden});
    }
    while (open.size() > 1)
        close();
    m_pRoot->m_nDisplayed = bRootCounts ? open.back().nRows : 0;
    m_arrDisplay.SetSize(nDisplayed);
}

bool CExtTreeGridDataProvider::CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                           LONG nPosition, bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree)
{
    if (pbIntoOwnSubtree != nullptr)
        *pbIntoOwnSubtree = false;
    GetStorage();
    if (pNode == nullptr || pNode == m_pRoot)
        return false;
    if (pNewParent == nullptr)
        pNewParent = m_pRoot;
    if (pNewParent == pNode->m_pParent)
    {
        // Within the same parent the position is compared as a final index, with anything out of
        // range meaning the last place. A node that already has that index is not moved.
        const ULONG nLast = pNewParent->GetChildCount() - 1;
        const ULONG nPos = nPosition < 0 || static_cast<ULONG>(nPosition) > nLast ? nLast : ULONG(nPosition);
        return nPos != pNode->m_nIndexInParent;
    }
    // When the caller permits the own subtree and does not ask whether it applies, the walk up the
    // ancestors is not needed.
    if (bAllowIntoOwnSubtree && pbIntoOwnSubtree == nullptr)
        return true;
    if (IsInSubtree(pNewParent, pNode))
    {
        if (pbIntoOwnSubtree != nullptr)
            *pbIntoOwnSubtree = true;
        return bAllowIntoOwnSubtree;
    }
    return true;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                                         LONG nPosition, bool bMove, bool bReplaceByCopy,
                                                         bool bCopyCells, INT nExpandMode, bool bAllowIntoOwnSubtree,
                                                         bool* pbIntoOwnSubtree)
{
    // Placing a node in its own subtree can be allowed for a copy only. A move would cut the
    // subtree off from the root.
    if (!CanMoveNode(pNode, pNewParent, nPosition, !bMove && bAllowIntoOwnSubtree, pbIntoOwnSubtree))
        return nullptr;
    if (pNewParent == nullptr)
        pNewParent = m_pRoot;
    const ULONG nChildren = pNewParent->GetChildCount();
    const LONG nPos = nPosition < 0 || static_cast<ULONG>(nPosition) > nChildren ? LONG(nChildren) : nPosition;
    if (!bMove || bReplaceByCopy)
    {
        tree_node_t* pCopy = CopyNodeTree(pNode, pNewParent, nullptr, nPos, nExpandMode, bCopyCells);
        // The source is removed only after the copy succeeded, so a failed copy leaves it in
        // place. The caller gets the new node, and pointers to the old one are no longer valid.
        if (pCopy != nullptr && bMove)
            RemoveNode(pNode, false);
        return pCopy;
    }
    return RelocateNode(pNode, pNewParent, nPos) ? pNode : nullptr;
}

bool CExtTreeGridDataProvider::RelocateNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                            LONG nPosition, bool bReserved)
{
    (void)bReserved;
    // The node objects are kept and only their position changes, so pointers to the node and its
    // descendants stay valid.
    GetStorage();
    if (pNewParent == nullptr)
        pNewParent = m_pRoot;
    if (pNode == nullptr || pNode == m_pRoot || IsInSubtree(pNewParent, pNode))
        return false;
    // A displayed node stays displayed: the target's chain is expanded
    // (a target without children once it has the node).
    bool bExpandTarget = false;
    if (pNode->IsDisplayed())
        for (tree_node_t* pAncestor = pNewParent; pAncestor != m_pRoot; pAncestor = pAncestor->m_pParent)
            if (!ExpandNode(pAncestor, 2) && !pAncestor->IsExpanded())
                bExpandTarget = pAncestor == pNewParent;
    const ULONG nChildren = pNewParent->GetChildCount();
    tree_node_t* pBefore = nPosition < 0 || static_cast<ULONG>(nPosition) >= nChildren
                               ? nullptr
                               : pNewParent->GetChildAt(ULONG(nPosition));
    // The target place is remembered as a node and not as an index, since indices shift when pNode
    // leaves its old parent. If the place is the node's own, the next sibling marks it.
    if (pBefore == pNode)
        pBefore = pNode->m_pNext;
    const ULONG nSize = pNode->m_nTotal + 1;
    // This is what the node adds to an expanded parent's count. Like the old pre-order index, it
    // must be read before links and counters change.
    const LONG nContribution = pNode->IsHidden() ? 0 : static_cast<LONG>(pNode->m_nDisplayed) + 1;
    const ULONG nOldPreorder = static_cast<ULONG>(pNode->GetFlatIndex(false, true));
    // Out of the old place.
    if (pNode->IsDisplayed())
        m_arrDisplay.RemoveAt(pNode->GetFlatIndex(true, false), nContribution);
    m_arrPreorder.RemoveAt(static_cast<INT_PTR>(nOldPreorder), static_cast<INT_PTR>(nSize));
    tree_node_t* pOldParent = pNode->m_pParent;
    AddTotal(pOldParent, -static_cast<LONG>(nSize));
    AddDisplayed(pOldParent, -nContribution);
    const ULONG nOldIndex = pNode->m_nIndexInParent;
    pOldParent->m_arrChildren.RemoveAt(static_cast<INT_PTR>(nOldIndex));
    Relink(pOldParent, nOldIndex);
    if (pOldParent->GetChildCount() == 0 && pOldParent != m_pRoot)
    {
        pOldParent->SetExpandedBit(false);
        pOldParent->m_nDisplayed = 0;
    }
    // Into the new one.
    const ULONG nIndex = pBefore != nullptr ? pBefore->m_nIndexInParent : pNewParent->GetChildCount();
    pNewParent->m_arrChildren.InsertAt(static_cast<INT_PTR>(nIndex), pNode);
    Relink(pNewParent, nIndex);
    // Relink has already put the node between its new siblings, so this is its position after the
    // move.
    const ULONG nNewPreorder = static_cast<ULONG>(pNode->GetFlatIndex(false, true));
    m_arrPreorder.InsertAt(static_cast<INT_PTR>(nNewPreorder), nullptr, static_cast<INT_PTR>(nSize));
    AddTotal(pNewParent, static_cast<LONG>(nSize));
    AddDisplayed(pNewParent, nContribution);
    // The subtree's pre-order entries: the node, then its descendants.
    {
        INT_PTR nAt = static_cast<INT_PTR>(nNewPreorder);
        std::vector<tree_node_t*> stack(1, pNode);
        while (!stack.empty())
        {
            tree_node_t* pEach = stack.back();
            stack.pop_back();
            m_arrPreorder[nAt++] = pEach;
            // Children are pushed last to first so that the first child is popped next, which
            // yields pre-order without recursion.
            for (ULONG i = pEach->GetChildCount(); i-- > 0;)
                stack.push_back(pEach->GetChildAt(i));
        }
    }
    if (pNode->IsDisplayed())
        InsertDisplayBlock(pNode, true);
    // The storage rows follow the pre-order list.
    const ULONG nOuterRows = StorageOuterRows();
    if (nNewPreorder != nOldPreorder)
    {
        // Only the rows between the old and new place change. sources[r] is the old offset of the
        // row that ends at offset r. A block of 2 moved from 1 to 4 covers 5 rows and gives 2, 3,
        // 4, 0, 1; moved from 4 to 1 it gives 3, 4, 0, 1, 2.
        const ULONG nFirst = std::min(nOldPreorder, nNewPreorder);
        const ULONG nCount = std::max(nOldPreorder, nNewPreorder) + nSize - nFirst;
        std::vector<ULONG> sources(nCount);
        std::iota(sources.begin(), sources.end(), 0);
        if (nNewPreorder < nOldPreorder)
            std::rotate(sources.begin(), sources.begin() + (nOldPreorder - nFirst), sources.end());
        else
            std::rotate(sources.begin(), sources.begin() + nSize, sources.end());
        m_pStorage->PermuteRows(nOuterRows + nFirst, nCount, sources.data());
    }
    // The target had no children earlier and could not be expanded. Now it has the node, and
    // expanding it adds the node's rows to the display list.
    if (bExpandTarget)
        ExpandNode(pNewParent, 2);
    return true;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::CopyNodeTree(CExtTreeGridCellNode* pSource,
                                                             CExtTreeGridCellNode* pNewParent,
                                                             CExtTreeGridCellNode* pStopNode, LONG nPosition,
                                                             INT nExpandMode, bool bCopyCells)
{
    GetStorage();
    if (pSource == nullptr || pSource == m_pRoot)
        return nullptr;
    tree_node_t* pNew = InsertNodes(pNewParent, nPosition, 1);
    if (pNew == nullptr)
        return nullptr;
    // The outermost copy becomes the stop node for the whole recursion. When a node is copied into
    // its own subtree, the copy may turn up among the source's children and would otherwise be
    // copied into itself without end.
    if (pStopNode == nullptr)
        pStopNode = pNew;
    std::vector<tree_node_t*> children;
    for (ULONG i = 0; i < pSource->GetChildCount(); ++i)
        if (pSource->GetChildAt(i) != pStopNode)
            children.push_back(pSource->GetChildAt(i));
    LONG nAt = 0;
    for (tree_node_t* pChild : children)
        if (CopyNodeTree(pChild, pNew, pStopNode, nAt++, nExpandMode, bCopyCells) == nullptr)
        {
            // Removing the new node takes along the children copied so far. The null result makes
            // the outer levels undo their part in turn, so no partial copy remains.
            RemoveNode(pNew, false);
            return nullptr;
        }
    // Mode 2 expands the copies and mode 3 follows the source; other values leave them collapsed.
    // This comes after the children are copied because a childless node cannot be expanded.
    if (nExpandMode == 2 || (nExpandMode == 3 && pSource->IsExpanded()))
        ExpandNode(pNew, 2);
    if (bCopyCells)
    {
        // The rows are looked up after the subtree has been inserted, since those insertions can
        // shift both. Copying starts behind the reserved columns, so the node cell in column 0 is
        // not overwritten.
        const ULONG nSourceRow = GetNodeStorageRow(pSource), nNewRow = GetNodeStorageRow(pNew);
        const ULONG nColumns = m_pStorage->GetColumnCount();
        for (ULONG nColumn = m_nReservedColumns; nColumn < nColumns; ++nColumn)
        {
            const CExtGridCell* pCell = m_pStorage->GetCell(nColumn, nSourceRow, nullptr, false, false);
            if (pCell != nullptr && !m_pStorage->AssignCellRange(nColumn, nNewRow, 1, 1, pCell))
            {
                RemoveNode(pNew, false);
                return nullptr;
            }
        }
    }
    return pNew;
}

// ---- sorting ------------------------------------------------------------------

bool CExtTreeGridDataProvider::CheckSortOrder(const CExtGridDataSortOrder& order)
{
    return grid_sort::ValidateOrder(order, GetColumnCount());
}

int CExtTreeGridDataProvider::CompareCells(const CExtGridCell* pCell1, const CExtGridCell* pCell2)
{
    return grid_sort::CompareCells(pCell1, pCell2);
}

int CExtTreeGridDataProvider::CompareChildren(ULONG nIndex1, ULONG nIndex2, CExtTreeGridCellNode* pParent,
                                              const CExtGridDataSortOrder& order)
{
    if (nIndex1 == nIndex2)
        return 0;
    if (pParent == nullptr)
        pParent = GetRootNode();
    tree_node_t* pNode1 = pParent->GetChildAt(nIndex1);
    tree_node_t* pNode2 = pParent->GetChildAt(nIndex2);
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
    {
        const CExtGridDataSortOrder::ITEM_INFO& item = order.GetItem(i);
        const CExtGridCell* pCell1 = GetNodeCell(pNode1, item.m_nRowColNo);
        const CExtGridCell* pCell2 = GetNodeCell(pNode2, item.m_nRowColNo);
        const int nResult = item.IsAscending() ? CompareCells(pCell1, pCell2) : CompareCells(pCell2, pCell1);
        if (nResult != 0)
            return nResult;
    }
    // Children with equal keys are ordered by their current index, so two different children do
    // not compare as equal and ties keep their sequence.
    return nIndex1 < nIndex2 ? -1 : 1;
}

bool CExtTreeGridDataProvider::ExchangeChildren(ULONG nIndex1, ULONG nIndex2, LONG& nExchangeCount,
                                                ITreeDataProviderEvents* pEvents, CExtTreeGridCellNode* pParent)
{
    if (pParent == nullptr)
        pParent = GetRootNode();
    tree_node_t* pNode1 = pParent->GetChildAt(nIndex1);
    tree_node_t* pNode2 = pParent->GetChildAt(nIndex2);
    if (pNode1 == nullptr || pNode2 == nullptr)
        return false;
    // Listeners are told before anything moves and receive the count before this exchange. Equal
    // indices are also reported and counted, though nothing moves.
    if (pEvents != nullptr)
        pEvents->OnChildrenExchanged(pNode1, pNode2, nExchangeCount);
    ++nExchangeCount;
    if (nIndex1 == nIndex2)
        return true;
    tree_node_t* pLater = nIndex1 > nIndex2 ? pNode1 : pNode2;
    // Only the later child is relocated, to the place of the earlier one. The children from there
    // up to its old place move down by one.
    return RelocateNode(pLater, pParent, static_cast<LONG>(std::min(nIndex1, nIndex2)));
}

bool CExtTreeGridDataProvider::SortChildren(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order,
                                            ITreeDataProviderEvents* pEvents)
{
    if (pNode == nullptr)
        pNode = GetRootNode();
    const ULONG nCount = pNode->GetChildCount();
    // Sorts a single level: the children move with their subtrees, and the order inside those
    // subtrees stays. An empty order or a lone child succeeds before the order is even validated.
    if (order.IsEmpty() || nCount <= 1)
        return true;
    if (!CheckSortOrder(order))
        return false;
    if (pEvents != nullptr)
        pEvents->OnSortChildrenBegin();
    // The children's storage rows, once, for the comparisons.
    const bool bRoot = pNode == m_pRoot;
    const ULONG nOuterRows = StorageOuterRows();
    const ULONG nStart = bRoot ? 0 : static_cast<ULONG>(pNode->GetFlatIndex(false, true)) + 1;
    std::vector<ULONG> offsets(nCount);
    ULONG nOffset = 0;
    for (ULONG i = 0; i < nCount; ++i)
    {
        // Offset of the child's block within the level. Children with 2, 0 and 1 descendants start
        // at 0, 3 and 4.
        offsets[i] = nOffset;
        nOffset += pNode->GetChildAt(i)->m_nTotal + 1;
    }
    m_sortRows.resize(nCount);
    for (ULONG i = 0; i < nCount; ++i)
        m_sortRows[i] = nOuterRows + nStart + offsets[i];
    // From here GetNodeCell takes these children's rows from m_sortRows. It must be reset before
    // the children change places, on the exception path too, or later reads would use outdated
    // rows.
    m_pSortParent = pNode;
    std::vector<ULONG> order_(nCount);
    std::iota(order_.begin(), order_.end(), 0);
    try
    {
        // The key cells of every child fetched once; each comparison then
        // compares them as CompareChildren does, equal keys by the index
        // (so the order is total and the sort stable).
        const size_t nKeys = static_cast<size_t>(order.GetCount());
        std::vector<const CExtGridCell*> keys(static_cast<size_t>(nCount) * nKeys);
        std::vector<bool> ascending(nKeys);
        for (size_t k = 0; k < nKeys; ++k)
            ascending[k] = order.GetItem(static_cast<INT_PTR>(k)).IsAscending();
        for (ULONG i = 0; i < nCount; ++i)
        {
            tree_node_t* pChild = pNode->GetChildAt(i);
            for (size_t k = 0; k < nKeys; ++k)
                keys[i * nKeys + k] = GetNodeCell(pChild, order.GetItem(static_cast<INT_PTR>(k)).m_nRowColNo);
        }
        std::sort(order_.begin(), order_.end(), [&](ULONG a, ULONG b) {
            const CExtGridCell* const* pKeysA = &keys[a * nKeys];
            const CExtGridCell* const* pKeysB = &keys[b * nKeys];
            for (size_t k = 0; k < nKeys; ++k)
            {
                const int nResult =
                    ascending[k] ? CompareCells(pKeysA[k], pKeysB[k]) : CompareCells(pKeysB[k], pKeysA[k]);
                if (nResult != 0)
                    return nResult < 0;
            }
            return a < b;
        });
    }
    catch (...)
    {
        m_pSortParent = nullptr;
        throw;
    }
    m_pSortParent = nullptr;
    bool bChanged = false;
    LONG nExchanges = 0;
    // order_[k] is the old index of the child that ends up at k. The events are raised before
    // anything moves, so GetChildAt still gives the old occupants, one event per place that
    // changes.
    for (ULONG k = 0; k < nCount; ++k)
        if (order_[k] != k)
        {
            bChanged = true;
            if (pEvents != nullptr)
                pEvents->OnChildrenExchanged(pNode->GetChildAt(order_[k]), pNode->GetChildAt(k), nExchanges);
            ++nExchanges;
        }
    if (bChanged)
    {
        // The pre-order block of the level and its storage rows.
        std::vector<ULONG> sources;
        sources.reserve(pNode->m_nTotal);
        // Lays the blocks out in their new sequence. With offsets 0, 3, 4, block sizes 3, 1, 2 and
        // the new order 2, 0, 1, sources becomes 4, 5, 0, 1, 2, 3.
        for (ULONG k = 0; k < nCount; ++k)
        {
            const ULONG nChild = order_[k];
            for (ULONG r = 0; r <= pNode->GetChildAt(nChild)->m_nTotal; ++r)
                sources.push_back(offsets[nChild] + r);
        }
        // A copy is needed because entries are read after their old places may have been
        // overwritten.
        std::vector<tree_node_t*> before(sources.size());
        for (size_t r = 0; r < sources.size(); ++r)
            before[r] = m_arrPreorder[static_cast<INT_PTR>(nStart + r)];
        for (size_t r = 0; r < sources.size(); ++r)
            m_arrPreorder[static_cast<INT_PTR>(nStart + r)] = before[sources[r]];
        // The same permutation is applied to the storage, so storage row and pre-order index keep
        // matching.
        m_pStorage->PermuteRows(nOuterRows + nStart, static_cast<ULONG>(sources.size()), sources.data());
        // The display block of the level.
        const bool bDisplayed = (bRoot || pNode->IsDisplayed()) && CountsChildren(pNode);
        std::vector<tree_node_t*> children(nCount);
        for (ULONG k = 0; k < nCount; ++k)
            children[k] = pNode->GetChildAt(order_[k]);
        if (bDisplayed && pNode->m_nDisplayed > 0)
        {
            const INT_PTR nDisplayStart = bRoot ? 0 : pNode->GetFlatIndex(true, false) + 1;
            std::vector<tree_node_t*> displayed(pNode->m_nDisplayed);
            for (size_t r = 0; r < displayed.size(); ++r)
                displayed[r] = m_arrDisplay[nDisplayStart + static_cast<INT_PTR>(r)];
            std::vector<ULONG> displayOffsets(nCount);
            ULONG nDisplayOffset = 0;
            for (ULONG i = 0; i < nCount; ++i)
            {
                // A hidden child takes no rows, so the child after it gets the same offset. That
                // does no harm, as hidden children are skipped when the rows are written back.
                displayOffsets[i] = nDisplayOffset;
                const tree_node_t* pChild = pNode->GetChildAt(i);
                if (!pChild->IsHidden())
                    nDisplayOffset += pChild->m_nDisplayed + 1;
            }
            INT_PTR nAt = nDisplayStart;
            for (ULONG k = 0; k < nCount; ++k)
            {
                const tree_node_t* pChild = children[k];
                if (pChild->IsHidden())
                    continue;
                for (ULONG r = 0; r <= pChild->m_nDisplayed; ++r)
                    m_arrDisplay[nAt++] = displayed[displayOffsets[order_[k]] + r];
            }
        }
        // The child array is replaced last, since the steps above look children up by their old
        // index. The level's totals are unchanged, so no counter needs adjusting.
        for (ULONG k = 0; k < nCount; ++k)
            pNode->m_arrChildren[static_cast<INT_PTR>(k)] = children[k];
        Relink(pNode, 0);
    }
    if (pEvents != nullptr)
        pEvents->OnSortChildrenEnd();
    return true;
}

// ---- reserved columns and rows --------------------------------------------------

bool CExtTreeGridDataProvider::SetReservedColumnCount(ULONG nCount)
{
    GetStorage();
    // Column 0 holds the node objects, so at least one reserved column must remain.
    if (nCount < 1)
        return false;
    const ULONG nOld = m_nReservedColumns;
    if (nCount == nOld)
        return true;
    // Reserved columns are dropped from or added to the end of the reserved run, leaving the lower
    // ones in place.
    const bool bDone = nCount < nOld ? m_pStorage->RemoveColumns(nCount, nOld - nCount)
                                     : m_pStorage->InsertColumns(nOld, nCount - nOld);
    if (!bDone)
        return false;
    ULONG nColumns = 0, nRows = 0;
    m_pStorage->GetOuterItemCounts(&nColumns, &nRows);
    // The storage's outer count includes the reserved columns and changes by the same amount: 3
    // outer columns with reserved going from 1 to 2 become 4.
    m_pStorage->SetOuterItemCounts(nColumns - nOld + nCount, nRows);
    m_nReservedColumns = nCount;
    return true;
}

bool CExtTreeGridDataProvider::ReserveColumns(ULONG nInnerColumn, ULONG nCount, ULONG nReservedPosition)
{
    GetStorage();
    const ULONG nOuter = StorageOuterColumns();
    const ULONG nInner = m_pStorage->GetColumnCount() - nOuter;
    // Position 0 is refused to keep the node column first. Comparing nCount with the remaining
    // columns, once nInnerColumn is known to be in range, avoids a sum that could overflow.
    if (nReservedPosition < 1 || nReservedPosition > m_nReservedColumns || nInnerColumn > nInner ||
        nCount > nInner - nInnerColumn)
        return false;
    if (nCount == 0)
        return true;
    for (ULONG i = 0; i < nCount; ++i)
        m_pStorage->MoveSeries(true, nOuter + nInnerColumn + i, nReservedPosition + i);
    m_nReservedColumns += nCount;
    ULONG nColumns = 0, nRows = 0;
    m_pStorage->GetOuterItemCounts(&nColumns, &nRows);
    m_pStorage->SetOuterItemCounts(nColumns + nCount, nRows);
    return true;
}

bool CExtTreeGridDataProvider::UnreserveColumns(ULONG nReservedPosition, ULONG nCount, ULONG nInnerPosition)
{
    GetStorage();
    const ULONG nOuter = StorageOuterColumns();
    const ULONG nInner = m_pStorage->GetColumnCount() - nOuter;
    if (nReservedPosition < 1 || nReservedPosition > m_nReservedColumns ||
        nCount > m_nReservedColumns - nReservedPosition || nInnerPosition > nInner)
        return false;
    if (nCount == 0)
        return true;
    for (ULONG i = 0; i < nCount; ++i)
        m_pStorage->MoveSeries(true, nReservedPosition, nOuter + nInnerPosition);
    m_nReservedColumns -= nCount;
    ULONG nColumns = 0, nRows = 0;
    m_pStorage->GetOuterItemCounts(&nColumns, &nRows);
    m_pStorage->SetOuterItemCounts(nColumns - nCount, nRows);
    return true;
}

bool CExtTreeGridDataProvider::SetReservedRowCount(ULONG nCount)
{
    GetStorage();
    // Row 0 holds the root node, so the reserved rows cannot drop below one.
    if (nCount < 1)
        return false;
    const ULONG nOld = m_nReservedRows;
    if (nCount == nOld)
        return true;
    const bool bDone =
        nCount < nOld ? m_pStorage->RemoveRows(nCount, nOld - nCount) : m_pStorage->InsertRows(nOld, nCount - nOld);
    if (!bDone)
        return false;
    m_nReservedRows = nCount;
    return true;
}

// ---- the walks ------------------------------------------------------------------

namespace {
tree_node_t* NextShownSibling(tree_node_t* pNode, bool bIncludeHidden)
{
    for (pNode = pNode->GetNextSibling(); pNode != nullptr; pNode = pNode->GetNextSibling())
        if (bIncludeHidden || !pNode->IsHidden())
            return pNode;
    return nullptr;
}

tree_node_t* PrevShownSibling(tree_node_t* pNode, bool bIncludeHidden)
{
    for (pNode = pNode->GetPrevSibling(); pNode != nullptr; pNode = pNode->GetPrevSibling())
        if (bIncludeHidden || !pNode->IsHidden())
            return pNode;
    return nullptr;
}

tree_node_t* FirstShownChild(tree_node_t* pNode, bool bIncludeHidden)
{
    tree_node_t* pChild = pNode->GetChildAt(0);
    if (pChild == nullptr || bIncludeHidden || !pChild->IsHidden())
        return pChild;
    return NextShownSibling(pChild, false);
}

tree_node_t* LastShownChild(tree_node_t* pNode, bool bIncludeHidden)
{
    const ULONG nCount = pNode->GetChildCount();
    tree_node_t* pChild = nCount == 0 ? nullptr : pNode->GetChildAt(nCount - 1);
    if (pChild == nullptr || bIncludeHidden || !pChild->IsHidden())
        return pChild;
    return PrevShownSibling(pChild, false);
}

// The last node of a subtree, descending through last children (only into
// expanded ones with bExpandedOnly).
tree_node_t* LastDescendant(tree_node_t* pNode, bool bExpandedOnly, bool bIncludeHidden)
{
    for (;;)
    {
        if (bExpandedOnly && !pNode->IsExpanded())
            return pNode;
        tree_node_t* pLast = LastShownChild(pNode, bIncludeHidden);
        if (pLast == nullptr)
            return pNode;
        pNode = pLast;
    }
}
} // namespace

CExtTreeGridCellNode* CExtTreeGridDataProvider::NextNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                         bool bDisplayOrder, bool bEnterChildren, bool bIncludeHidden)
{
    // The root is refused as a starting point, and since the climb below stops under it, it is not
    // returned either.
    if (pNode == nullptr || pNode->GetParentNode() == nullptr)
        return nullptr;
    // In display order only expanded nodes are entered; otherwise collapsed ones are entered too.
    if (bEnterChildren && !bSiblingsOnly && (!bDisplayOrder || pNode->IsExpanded()))
        if (tree_node_t* pChild = FirstShownChild(pNode, bIncludeHidden))
            return pChild;
    if (tree_node_t* pNext = NextShownSibling(pNode, bIncludeHidden))
        return pNext;
    // Outside display order the walk does not climb: it ends after the last sibling of a level. In
    // display order it goes on with the next sibling of the nearest ancestor that has one.
    if (!bDisplayOrder || bSiblingsOnly)
        return nullptr;
    for (tree_node_t* pAncestor = pNode->GetParentNode(); pAncestor != nullptr && pAncestor->GetParentNode() != nullptr;
         pAncestor = pAncestor->GetParentNode())
        if (tree_node_t* pNext = NextShownSibling(pAncestor, bIncludeHidden))
            return pNext;
    return nullptr;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::PreviousNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                             bool bDisplayOrder, bool bIncludeHidden)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr)
        return nullptr;
    if (tree_node_t* pPrev = PrevShownSibling(pNode, bIncludeHidden))
        return bSiblingsOnly ? pPrev : LastDescendant(pPrev, bDisplayOrder, bIncludeHidden);
    if (bSiblingsOnly)
        return nullptr;
    tree_node_t* pParent = pNode->GetParentNode();
    return pParent->GetParentNode() == nullptr ? nullptr : pParent;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::NextNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                                bool bSkipCollapsed, bool bIncludeHidden)
{
    if (pNode == nullptr)
        return nullptr;
    // Unlike NextNode, this accepts the root as a start, which then leads to its first child. The
    // root has no siblings, so a walk limited to siblings ends there at once.
    if (bSiblingsOnly)
        return pNode->GetParentNode() == nullptr ? nullptr : NextShownSibling(pNode, bIncludeHidden);
    if (!bSkipCollapsed || pNode->IsExpanded())
        if (tree_node_t* pChild = FirstShownChild(pNode, bIncludeHidden))
            return pChild;
    // The climb does not depend on bSkipCollapsed, so repeated calls starting at the root go
    // through the whole tree and end with null.
    for (tree_node_t* pEach = pNode; pEach != nullptr && pEach->GetParentNode() != nullptr;
         pEach = pEach->GetParentNode())
        if (tree_node_t* pNext = NextShownSibling(pEach, bIncludeHidden))
            return pNext;
    return nullptr;
}

CExtTreeGridCellNode* CExtTreeGridDataProvider::PreviousNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                                    bool bSkipCollapsed, bool bIncludeHidden)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr)
        return nullptr;
    tree_node_t* pPrev = PrevShownSibling(pNode, bIncludeHidden);
    if (bSiblingsOnly)
        return pPrev;
    // Gives the same result as PreviousNode with bSkipCollapsed in the role of bDisplayOrder.
    // Going back from a top-level node without a previous sibling ends in null, not at the root.
    if (pPrev != nullptr)
        return LastDescendant(pPrev, bSkipCollapsed, bIncludeHidden);
    tree_node_t* pParent = pNode->GetParentNode();
    return pParent->GetParentNode() == nullptr ? nullptr : pParent;
}
