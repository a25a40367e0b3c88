// CExtTreeGridDataProvider: a grid provider whose rows are the displayed
// nodes of a tree. Every cell lives in an embedded dense store (the storage);
// the hierarchy lives in node cells, one a row, in the hidden storage
// column 0.
//
// Storage layout: columns [reserved][view left outer][view right outer]
// [view inner]; rows [reserved][view outer][data rows in pre-order]. The
// storage's outer counts are the view's plus the reserved counts; storage
// row 0 of column 0 holds the root. Every node but the root is in the
// pre-order list (index = storage data row, whether it is collapsed, hidden
// or shown); the display list holds the displayed nodes (index = inner view
// row). A view row below the view's outer rows is storage row reserved + r;
// any other is the storage row of its node.
//
// Counters of a node: total = all descendants; displayed = descendants
// displayed while it is expanded, 0 while it is collapsed or hidden. They
// are kept for every node, displayed or not, so expanding touches only the
// display-list block of the subtree and one chain of ancestors. A node
// without children is collapsed: expanding one answers false, and one that
// loses its last child is collapsed.
//
// Sorting children sorts once (the key cells of every child fetched once and
// compared by CompareCells as CompareChildren compares them, ties keeping
// the order the children had when the sort began) and rearranges the
// children, both lists and the storage rows of the subtrees in one pass.
//
// Rows come only from nodes: the grid's row insertion is taken only into
// the header area, its row removal is refused (the mapping template still
// drops the rows from its view), swaps are refused.
#pragma once

#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/mapping_provider.h"
#include "toolkit/grid/tree/tree_grid_node.h"

#include <functional>
#include <unordered_map>
#include <vector>

class CExtTreeGridWnd;

class CExtTreeGridDataProvider : public CExtGridDataProvider
{
    DECLARE_DYNAMIC(CExtTreeGridDataProvider)
public:
    // What sorting children tells: the sort begins, ends, and each child
    // that changed its place (that child, the child that held the place,
    // the count of such reports before this one).
    class ITreeDataProviderEvents
    {
    public:
        virtual ~ITreeDataProviderEvents() {}
        virtual void OnSortChildrenBegin() = 0;
        virtual void OnSortChildrenEnd() = 0;
        virtual void OnChildrenExchanged(CExtTreeGridCellNode* pNode1, CExtTreeGridCellNode* pNode2,
                                         LONG nExchangeCount) = 0;
    };

    // The storage: the memory provider that knows its tree provider.
    class CStorage : public CExtGridDataProviderMemory
    {
    public:
        CStorage(IMalloc* pBlockAlloc, IMalloc* pCellAlloc, IMalloc* pStorageAlloc, ULONG nBlockGranularity)
            : CExtGridDataProviderMemory(pBlockAlloc, pCellAlloc, pStorageAlloc, nBlockGranularity)
        {}
        CExtTreeGridDataProvider* m_pOwnerProvider = nullptr;
    };

    explicit CExtTreeGridDataProvider(IMalloc* pBlockAlloc = nullptr, IMalloc* pCellAlloc = nullptr,
                                      IMalloc* pStorageAlloc = nullptr, ULONG nBlockGranularity = 32);
    ~CExtTreeGridDataProvider() override;

    // The tree provider a cell's provider link leads to (itself, or the
    // owner of a storage), or null.
    static CExtTreeGridDataProvider* FromCellProvider(CExtGridDataProvider* pProvider);

    // ---- the grid provider -------------------------------------------------
    void* AllocBlock(INT_PTR nBlockSize) override;
    void FreeBlock(void* pBlock) override;
    bool InsertColumns(ULONG nColNo, ULONG nInsertCount) override;
    // Only into the header area (up to the view's outer row count).
    bool InsertRows(ULONG nRowNo, ULONG nInsertCount) override;
    ULONG GetColumnCount() const override;
    ULONG GetRowCount() const override;
    bool RemoveColumns(ULONG nColNo, ULONG nRemoveCount) override;
    bool RemoveRows(ULONG nRowNo, ULONG nRemoveCount) override;
    void MinimizeMemoryUsage() override;
    bool SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell) override;
    bool SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell) override;
    void DeleteRowDefaultCells() override;
    void DeleteColumnDefaultCells() override;
    CExtGridCell* GetRowDefaultCell(ULONG nRowNo) override;
    CExtGridCell* GetColumnDefaultCell(ULONG nColNo) override;
    CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override;
    bool AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellSrc,
                         bool bReplace = false, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                         bool bUseColumnDefaultValue = true, ULONG* pnAffectedCellCount = nullptr) override;
    bool SetOuterItemCounts(ULONG nColumns, ULONG nRows) override;
    void GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const override;
    LONG GetIconCount() const override;
    CExtCmdIcon* GetIconAt(LONG nIndex) override;
    LONG InsertIcon(CExtCmdIcon* pIcon, LONG nIndex = -1, bool bCopyIcon = true) override;
    LONG RemoveIcons(LONG nIndex = 0, LONG nCount = -1) override;
    LONG GetFontCount() const override;
    HFONT GetFontAt(LONG nIndex) override;
    LONG InsertFont(HFONT hFont, LONG nIndex = -1, bool bCopyFont = true) override;
    LONG RemoveFonts(LONG nIndex = 0, LONG nCount = -1) override;
    // Rows are sorted level by level (SortChildren): refused.
    bool SortApply(bool bColumns, IDataProviderEvents* pEvents = nullptr) override;
    // The storage's (its row re-sorting is off: a row order is only kept).
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override;
    // Columns move in the storage; moving rows does nothing.
    bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;
    bool SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                    bool bColumns) override;
    bool ForEachCellInRanges(const CExtGridRangeSet& rangeSet, IDataProviderForEachCallBack* pCallBack,
                             LPVOID pParam = nullptr, ULONG* pnWalkIndex = nullptr, ULONG* pnColNo = nullptr,
                             ULONG* pnRowNo = nullptr, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = false,
                             bool bUseColumnDefaultValue = true) override;

    // ---- the tree ----------------------------------------------------------
    virtual CExtTreeGridCellNode* GetRootNode();
    // The node-column cell of a provider row (outer rows included).
    virtual CExtTreeGridCellNode* GetNodeAtRow(ULONG nRowNo);
    // The indents of the row's node and its ancestors below the root.
    virtual INT GetRowIndent(ULONG nInnerRow);
    // Count new nodes under the parent (null: the root) at the position
    // (-1 or past the end: appended); the first, or null.
    virtual CExtTreeGridCellNode* InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount);
    virtual bool CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                             bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree);
    virtual CExtTreeGridCellNode* MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                           LONG nPosition, bool bMove, bool bReplaceByCopy, bool bCopyCells,
                                           INT nExpandMode, bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree);
    // Moves the subtree before the child at the position (at the end: after
    // the last child); the storage rows follow the pre-order list.
    virtual bool RelocateNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                              bool bReserved = false);
    // A copy of the source's subtree (without the stop node's) under the
    // new parent; expand mode 2 expands, 3 follows the source. A partial
    // copy is removed on failure.
    virtual CExtTreeGridCellNode* CopyNodeTree(CExtTreeGridCellNode* pSource, CExtTreeGridCellNode* pNewParent,
                                               CExtTreeGridCellNode* pStopNode, LONG nPosition, INT nExpandMode,
                                               bool bCopyCells);
    virtual bool CheckSortOrder(const CExtGridDataSortOrder& order);
    virtual bool SortChildren(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order,
                              ITreeDataProviderEvents* pEvents);
    // Both present: a's comparison with b; a present: 1; a null: -1 when b
    // is present, else 0.
    virtual int CompareCells(const CExtGridCell* pCell1, const CExtGridCell* pCell2);
    // Key by key (descending keys swap the cells); all equal: the lower
    // index first.
    virtual int CompareChildren(ULONG nIndex1, ULONG nIndex2, CExtTreeGridCellNode* pParent,
                                const CExtGridDataSortOrder& order);
    // Reports the exchange and rotates the child with the larger index to
    // the smaller index.
    virtual bool ExchangeChildren(ULONG nIndex1, ULONG nIndex2, LONG& nExchangeCount, ITreeDataProviderEvents* pEvents,
                                  CExtTreeGridCellNode* pParent);
    // The number of nodes removed; the root always keeps itself.
    virtual ULONG RemoveNode(CExtTreeGridCellNode* pNode, bool bKeepNode);
    // Mode 2 expands, 3 toggles, anything else collapses; false when the
    // node is already so, is the root, or (expanding) has no children.
    virtual bool ExpandNode(CExtTreeGridCellNode* pNode, INT nMode);
    virtual ULONG GetDisplayedNodeCount() const;
    virtual ULONG ColumnToStorage(ULONG nColNo) const;
    virtual ULONG RowToStorage(ULONG nRowNo) const;
    virtual ULONG GetReservedColumnCount() const;
    virtual bool SetReservedColumnCount(ULONG nCount);
    // Inner columns a .. a + count - 1 become reserved columns b .. .
    virtual bool ReserveColumns(ULONG nInnerColumn, ULONG nCount, ULONG nReservedPosition);
    // Reserved columns b .. b + count - 1 become inner columns e .. .
    virtual bool UnreserveColumns(ULONG nReservedPosition, ULONG nCount, ULONG nInnerPosition);
    virtual ULONG GetReservedRowCount() const;
    virtual bool SetReservedRowCount(ULONG nCount);
    // The storage, its layout and the root made on the first call.
    virtual CExtGridDataProviderMemory& GetStorage();
    virtual CRuntimeClass* GetNodeClass();
    virtual void OnNodeCreated(CExtTreeGridCellNode* pNode);
    // The node's cell in an inner column (outer columns negative); null for
    // no node or the root.
    virtual CExtGridCell* GetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, CRuntimeClass* pInitRTC = nullptr,
                                      bool bAutoFindValue = true, bool bUseColumnDefaultValue = true);
    virtual bool SetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, const CExtGridCell* pCell,
                             bool bReplace = false);
    virtual void OnNodeDestroyed(CExtTreeGridCellNode* pNode);

    // The walks (the window's navigation).
    static CExtTreeGridCellNode* NextNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bDisplayOrder,
                                          bool bEnterChildren, bool bIncludeHidden);
    static CExtTreeGridCellNode* PreviousNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bDisplayOrder,
                                              bool bIncludeHidden);
    static CExtTreeGridCellNode* NextNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bSkipCollapsed,
                                                 bool bIncludeHidden);
    static CExtTreeGridCellNode* PreviousNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                     bool bSkipCollapsed, bool bIncludeHidden);

    // Read access for the window and checks.
    CExtTreeGridCellNode* GetDisplayedNodeAt(ULONG nIndex) const;
    CExtTreeGridCellNode* GetPreorderNodeAt(ULONG nIndex) const;
    ULONG GetPreorderNodeCount() const { return static_cast<ULONG>(m_arrPreorder.GetSize()); }
    // The display row of a displayed node, else -1.
    LONG GetDisplayRow(const CExtTreeGridCellNode* pNode) const;
    // The storage row of a node (the root's is the reserved row 0).
    ULONG GetNodeStorageRow(const CExtTreeGridCellNode* pNode);
    // While on, node rows come from a table made once from the pre-order
    // list (for walks over many nodes that change no structure).
    void CacheNodeRows(bool bOn);
    // The cell of an inner column of the node at a pre-order index (its
    // storage row follows from the index), none made; for walks over the
    // pre-order list.
    CExtGridCell* GetPreorderNodeCell(ULONG nIndex, LONG nColNo) const;
    bool HasRootNode() const { return m_pRoot != nullptr; }
    // The view's outer row count (storage outer rows - reserved rows).
    ULONG GetViewOuterRowCount() const;

    // Hiding and showing, on behalf of the node's SetHidden.
    void SetNodeHidden(CExtTreeGridCellNode* pNode, bool bHide);
    // Many nodes at once: set the hidden bits alone (the lists and counters
    // are wrong until the rebuild), then rebuild the displayed counters and
    // the display list once.
    static void SetNodeHiddenBit(CExtTreeGridCellNode* pNode, bool bHide);
    void RebuildDisplay();
    // Both at once, in one walk of the pre-order list: each node takes the
    // hidden bit fnHide answers for it (pre-order index, node), asked only
    // while no ancestor is hidden by the walk; a node under a hidden one is
    // shown (the ancestor hides it). The root is never asked.
    void RebuildDisplay(const std::function<bool(ULONG, CExtTreeGridCellNode*)>& fnHide);

    CRuntimeClass* m_pNodeClass;
    INT m_nDefaultIndent;
    CExtTreeGridWnd* m_pOwnerWnd;

protected:
    typedef CExtTreeGridCellNode::node_array_t node_array_t;

    // The node record written directly, for a derived provider that builds
    // the whole tree at once (the lists and counters are its to keep).
    static node_array_t& NodeChildren(CExtTreeGridCellNode* pNode) { return pNode->m_arrChildren; }
    static void SetNodeCounters(CExtTreeGridCellNode* pNode, ULONG nTotal, ULONG nDisplayed)
    {
        pNode->m_nTotal = nTotal;
        pNode->m_nDisplayed = nDisplayed;
    }

    CStorage& Storage() const;
    ULONG StorageOuterRows() const;
    ULONG StorageOuterColumns() const;
    // The displayed descendants of a node in pre-order.
    static void CollectDisplayed(CExtTreeGridCellNode* pNode, std::vector<CExtTreeGridCellNode*>& nodes);
    // The displayed count a node would have from its children's counters.
    static ULONG CalcDisplayed(const CExtTreeGridCellNode* pNode);
    // Adds to the displayed counters from the node up while each counts its
    // children (expanded, not hidden).
    static void AddDisplayed(CExtTreeGridCellNode* pNode, LONG nDelta);
    static void AddTotal(CExtTreeGridCellNode* pNode, LONG nDelta);
    static void Relink(CExtTreeGridCellNode* pParent, ULONG nFrom);
    static bool IsInSubtree(const CExtTreeGridCellNode* pNode, const CExtTreeGridCellNode* pAncestor);
    void InsertDisplayBlock(CExtTreeGridCellNode* pNode, bool bWithNode);
    // Both RebuildDisplay forms: the hidden bits kept (no function) or set.
    void RebuildDisplayPass(const std::function<bool(ULONG, CExtTreeGridCellNode*)>* pfnHide);

    CStorage* m_pStorage;
    CExtTreeGridCellNode* m_pRoot;
    node_array_t m_arrPreorder;
    node_array_t m_arrDisplay;
    ULONG m_nReservedColumns;
    ULONG m_nReservedRows;
    // While sorting a level: its parent and the storage rows of its children.
    CExtTreeGridCellNode* m_pSortParent;
    std::vector<ULONG> m_sortRows;
    std::unordered_map<const CExtTreeGridCellNode*, ULONG> m_mapNodeRows;
};

// The mapping template over the tree provider drops rows from its view even
// though the tree refuses to remove them.
template <>
struct CExtMDPRowsLeaveViewOnRefusal<CExtTreeGridDataProvider> : std::true_type
{};

// The tree grid window's default provider.
typedef CExtMDPT<CExtTreeGridDataProvider> CExtTreeGridMDP;
