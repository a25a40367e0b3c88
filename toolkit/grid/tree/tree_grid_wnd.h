// CExtTreeGridWnd: the grid window over a tree provider. Column 0 is the
// tree column: its inner cells are shifted right by the row's outline (the
// indents of the row's node and its ancestors below the root), the outline
// (dotted lines and expand buttons) is painted in front of them, clicks and
// keys expand and collapse nodes, and the tree operations of the provider
// are offered with node handles (a handle is the node itself).
//
// The provider is made on first request: the mapping template over the tree
// provider (CExtTreeGridMDP), owned, this window its owner.
//
// Tree style bits: 0x01 the focus follows the tree (the newly focused node
// expands, nodes left behind collapse); 0x02 a node with indent 0 still gets
// an expand button area of the default indent; 0x04 (default) the second
// pair of built-in expand glyphs (50 collapsed, 51 expanded; else 24, 25).
// With both icons set they are drawn instead.
//
// Hit flags added to a hit in an inner tree-column cell: 0x1000000 the
// outline area, 0x400000 the expand button, 0x800000 the button of a
// collapsed node.
#pragma once

#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/tree/tree_grid_data_provider.h"

#include <vector>

class IExtGridHeaderFilter;

class CExtTreeGridWnd : public CExtGridWnd, public CExtTreeGridDataProvider::ITreeDataProviderEvents
{
    DECLARE_DYNCREATE(CExtTreeGridWnd)
public:
    enum : DWORD
    {
        HT_TREE_OUTLINE = 0x1000000,
        HT_TREE_BUTTON = 0x400000,
        HT_TREE_BUTTON_COLLAPSED = 0x800000,
    };
    enum : BYTE
    {
        TREE_FOCUS_FOLLOWS = 0x01,
        TREE_BUTTON_AT_ZERO_INDENT = 0x02,
        TREE_SECOND_GLYPHS = 0x04,
    };
    typedef CExtTreeGridCellNode* HTREEITEM_NODE;

    CExtTreeGridWnd();
    ~CExtTreeGridWnd() override;

    // ---- added operations, in slot order --------------------------------------
    virtual CExtTreeGridCellNode* GetRootNode();
    // Null outside 0 .. inner row count - 1.
    virtual CExtTreeGridCellNode* GetNodeAtRow(int nRow);
    virtual CExtTreeGridCellNode* GetParentNode(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* GetNextNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bDisplayOrder,
                                              bool bEnterChildren, bool bIncludeHidden);
    virtual CExtTreeGridCellNode* GetPreviousNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bDisplayOrder,
                                                  bool bIgnored, bool bIncludeHidden);
    virtual CExtTreeGridCellNode* GetNextNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                     bool bSkipCollapsed, bool bIncludeHidden);
    virtual CExtTreeGridCellNode* GetPreviousNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                         bool bSkipCollapsed, bool bIncludeHidden);
    // Flags: 0x1 siblings only, 0x2 skip collapsed, 0x4 include hidden.
    virtual CExtTreeGridCellNode* StepNodes(CExtTreeGridCellNode* pNode, LONG nSteps, DWORD dwFlags);
    virtual CExtTreeGridCellNode* StepNodesBack(CExtTreeGridCellNode* pNode, LONG nSteps, DWORD dwFlags);
    virtual CSize GetNodeCellJoin(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType = 0);
    virtual bool CanJoinNodeCells(LONG cx, LONG cy, CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType = 0,
                                  bool bStrict = false, bool bRespectFrozen = false);
    virtual bool JoinNodeCells(LONG cx, LONG cy, CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType = 0,
                               bool bCheckFirst = true, bool bStrict = false, bool bRespectFrozen = false);
    virtual bool FindJoinAnchor(CExtTreeGridCellNode*& pNode, LONG& nColNo, INT nColType = 0);
    virtual ULONG GetChildCount(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* GetChildAt(CExtTreeGridCellNode* pNode, ULONG nIndex);
    virtual CExtTreeGridCellNode* GetFirstSibling(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* GetLastSibling(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* GetFirstChild(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* GetLastChild(CExtTreeGridCellNode* pNode);
    virtual CExtTreeGridCellNode* InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount,
                                              bool bRedraw = true);
    virtual bool CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                             bool bAllowIntoOwnSubtree = false, bool* pbIntoOwnSubtree = nullptr);
    // The subtree copied to the target (cells when asked); with bMove the
    // source is then removed.
    virtual CExtTreeGridCellNode* MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                           LONG nPosition, bool bMove, bool bCopyCells, INT nExpandMode,
                                           bool bAllowIntoOwnSubtree = false, bool bRedraw = true,
                                           bool* pbIntoOwnSubtree = nullptr);
    virtual bool SortTree(const CExtGridDataSortOrder& order, bool bMerge, bool bToggleSingle, bool bRecursive,
                          CExtTreeGridCellNode* pNode = nullptr, bool bRedraw = true);
    virtual bool SortChildren(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order, bool bKeepFocus = true,
                              bool bRedraw = true);
    virtual bool SortSubtree(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order, bool bKeepFocus = true,
                             bool bRedraw = true);
    virtual ULONG RemoveNode(CExtTreeGridCellNode* pNode, bool bKeepNode = false, bool bRedraw = true);
    // Inner columns from 0; left outer and right outer columns by area.
    virtual CExtGridCell* GetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType = 0,
                                      CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                                      bool bUseColumnDefaultValue = true);
    virtual bool SetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType, const CExtGridCell* pCell,
                             bool bReplace = false);
    virtual INT GetExpandButtonState(CExtTreeGridCellNode* pNode);
    // Mode 1 collapse, 2 expand, 3 toggle; a collapsing ancestor of the
    // focused node takes the focus.
    virtual void ExpandNode(CExtTreeGridCellNode* pNode, INT nMode, bool bRedraw = true);
    virtual void EnsureChildrenVisible(CExtTreeGridCellNode* pNode, bool bRedraw = true);
    virtual void ExpandSubtree(CExtTreeGridCellNode* pNode, INT nMode, bool bRedraw = true);
    virtual CExtTreeGridCellNode* GetFocusedNode();
    virtual bool IsExpandLocked() const;
    virtual void LockExpand(bool bLock);
    virtual bool FocusNode(CExtTreeGridCellNode* pNode, LONG nColNo, bool bRedraw = true);
    virtual bool EnsureNodeVisible(CExtTreeGridCellNode* pNode, bool bRedraw = true);
    virtual bool HasRootNode() const;
    virtual CExtTreeGridCellNode* CreateRootNode();
    virtual bool IsOutlineLinesVisible(CDC& dc, int nColumn, int nRow, const RECT& rcCell);
    virtual bool IsCellStyleBit12Clear(const CExtGridCell& cell);
    // The tree provider's node-destroyed hook; does nothing.
    virtual void OnNodeDestroyed(CExtTreeGridCellNode* pNode);
    virtual void PaintExpandButton(CDC& dc, CExtTreeGridCellNode* pNode, bool bExpanded, const RECT& rc);
    virtual bool IsTreeColumn(int nColumn);
    virtual CExtTreeGridCellNode* ExpandRow(int nRow, const CExtGridHitTestInfo& hit, INT nMode);
    virtual bool CanCollapseByKeyboard(CExtTreeGridCellNode* pNode, int nColumn);
    virtual bool CanExpandByKeyboard(CExtTreeGridCellNode* pNode, int nColumn);
    virtual bool CanFocusParentByKeyboard(CExtTreeGridCellNode* pNode, int nColumn);
    // Whether the outline gives the children of the level's nodes a band
    // of their own where nothing else asks for one (levels as the node's
    // GetLevel: 0 the root, 1 the top-level nodes). Here true for the root
    // only: the top-level nodes sit in a band with their buttons and the
    // lines joining them; a deeper node always keeps its band, since it
    // hangs from its parent's. Asked wherever the outline is laid out: the
    // tree column's indent, the band's painting and the button's hit test.
    virtual bool IsLevelOutlined(ULONG nLevel);
    // The keys of the outline for the focused node at its level (both true
    // here); a refusal leaves the key to the grid: Left focusing the parent,
    // and Left collapsing, Right expanding, numeric plus and minus.
    virtual bool CanFocusParentAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel);
    virtual bool CanExpandByKeyAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel);
    virtual bool HasUniformRowHeights();
    // The texts of the column's cells (leaves only: nodes without children;
    // hidden nodes only when included), as distinct sorted values.
    virtual void CollectColumnTexts(CExtTreeGridCellNode* pNode, CStringArray& arrValues, LONG nColumn,
                                    bool bLeavesOnly, bool bIncludeHidden);
    // Hides each node a filter of the header row rejects (its subtree is not
    // visited), shows the others (in the whole tree, those under a rejected
    // node too); an empty column list shows every node.
    virtual void ApplyHeaderFilters(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns, int nOuterRow,
                                    bool bTop, ULONG nLevel, bool bLeavesOnly);

    // ---- plain operations ----------------------------------------------------
    // The node's index among its parent's children (bShownOnly: counting
    // shown siblings only); -1 for none.
    LONG GetNodeIndex(CExtTreeGridCellNode* pNode, bool bShownOnly = false);
    // The display row, -1 unless displayed.
    LONG GetNodeRow(CExtTreeGridCellNode* pNode);
    // Hides or shows a node; hiding the focused node or an ancestor of it
    // clears the focus, otherwise the focus stays on its node.
    void SetNodeHidden(CExtTreeGridCellNode* pNode, bool bHide, bool bRedraw = true);
    void SetNodeAndChildrenHidden(CExtTreeGridCellNode* pNode, bool bHide, bool bRedraw = true);
    bool FocusNodeKeepColumn(CExtTreeGridCellNode* pNode, bool bRedraw = true);
    CExtTreeGridDataProvider& GetTreeProvider();
    // The outline in front of the node's cell: the bands of the node and
    // its ancestors below the root.
    INT GetNodeIndent(CExtTreeGridCellNode* pNode);
    // The width of the node's own band: its indent (-1: the provider's
    // default), none for a top-level node while the root's level is not
    // outlined (IsLevelOutlined).
    INT GetLevelBand(CExtTreeGridCellNode* pNode);

    BYTE GetTreeStyle() const { return m_nTreeStyle; }
    void SetTreeStyle(BYTE nStyle) { m_nTreeStyle = nStyle; }
    CExtCmdIcon m_iconExpanded;
    CExtCmdIcon m_iconCollapsed;

    // ---- sorting children tells these; they do nothing --------------------------
    void OnSortChildrenBegin() override {}
    void OnSortChildrenEnd() override {}
    void OnChildrenExchanged(CExtTreeGridCellNode* pNode1, CExtTreeGridCellNode* pNode2, LONG nExchangeCount) override
    {
        (void)pNode1, (void)pNode2, (void)nExchangeCount;
    }

    // ---- grid overrides -----------------------------------------------------------
    CExtGridDataProvider& OnGridQueryDataProvider() override;
    int GetInnerRowCount() override;
    int GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter) override;
    bool GetRowExtentLimits(int nRow, int& nMin, int& nMax) override;
    CExtGridHitTestInfo& HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious = false, bool bNoEdgeAtStart = false,
                                 bool bMarkSecondHalf = false) override;
    CPoint SetFocusCell(const CPoint& ptNew, bool bEnsureColumn = true, bool bEnsureRow = true,
                        bool bSelectFocus = true, bool bInvalidate = true, bool* pbRefused = nullptr) override;
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override;
    void AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem, RECT& rcCell) override;
    bool HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt) override;
    // The tree's keys after the base's accelerators (key-down only).
    bool HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void UpdateNow() override;
    // Inside the update suspension; when it ends, the layout and a redraw.
    bool SetItemExtent(bool bColumns, int nIndex, int nExtent) override;
    // Ending the hover (and its tips) likewise.
    void EndHover(bool bReleaseCapture) override;
    bool SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge = false, bool bToggle = false,
                      bool bRedraw = true) override;
    bool ClearHeaderFilters(bool bTop = true, bool bBottom = true, bool bLeft = true, bool bRight = true) override;
    bool FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex, bool& bFoundFirstSide) override;
    bool FilterRows(int nOuterRow, bool bTop, IExtGridHeaderFilterPopup* pPopup = nullptr,
                    bool bRedraw = true) override;
    bool FillFilterValuesFromColumn(CStringArray& arrValues, int nColumn) override;
    // A column's header-filter cell in the top (or bottom) header row, when
    // the cell there is one, gets its value list emptied and refilled with
    // CollectColumnTexts; column -1 does every column. No cell is made.
    void RefreshColumnFilterValues(int nColumn, bool bTop, int nOuterRow) override;
    // The row-direction filter operations: disabled.
    void RefreshRowFilterValues(int nRow, bool bLeft, int nOuterColumn) override;
    bool HideRows(int nFirst, int nCount, bool bRedraw = true) override;
    bool UnfilterRows(bool bRedraw = true) override;
    bool SerializeRowHeaderFilters(CArchive& ar, bool bLeft, int nOuterColumn, bool bRedraw = true,
                                   bool bThrow = false) override;
    void GetRowsWithActiveFilters(int nOuterColumn, bool bLeft, CArray<LONG, LONG>& arrRows) override;
    bool FilterColumns(int nOuterColumn, bool bLeft, IExtGridHeaderFilterPopup* pPopup = nullptr,
                       bool bRedraw = true) override;
    bool FillFilterValuesFromRow(CStringArray& arrValues, int nRow) override;

protected:
    void PreSubclassWindow() override;
    void Redraw(bool bRedraw);
    void EndUpdateSuspension();
    void RefocusNode(CExtTreeGridCellNode* pNode, LONG nColNo, bool bRedraw);
    void CollectTexts(CExtTreeGridCellNode* pNode, std::vector<CString>& texts, LONG nColumn, bool bLeavesOnly,
                      bool bIncludeHidden);
    // An active filter of the header row over an inner column.
    struct ColumnFilter
    {
        LONG nColumn;
        IExtGridHeaderFilter* pFilter;
    };
    std::vector<ColumnFilter> ActiveColumnFilters(const CArray<LONG, LONG>& arrColumns, int nOuterRow, bool bTop);
    static bool NodeFailsFilters(const CExtTreeGridDataProvider& provider, ULONG nIndex,
                                 const std::vector<ColumnFilter>& filters);
    // Every node's hidden bit off (the display list is stale until rebuilt).
    void ClearHiddenBits();
    // The hidden bits of ApplyHeaderFilters in a branch, before the one
    // rebuild.
    void MarkFilteredNodes(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns, int nOuterRow, bool bTop,
                           bool bLeavesOnly);
    // The expand button's rectangle of a row's node in its cell (empty for
    // none): [content left - indent, content left].
    CRect ExpandButtonRect(CExtTreeGridCellNode* pNode, const RECT& rcCell, int nTop, int nBottom);

    LONG m_nExpandLock;
    LONG m_nUpdateSuspension;
    BYTE m_nTreeStyle;
};
