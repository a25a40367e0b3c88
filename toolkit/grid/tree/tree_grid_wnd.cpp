/*
 * Shows a tree in the grid window: each inner row is a displayed node, and the tree column carries
 * indents, dotted lines and expand buttons. A view row is translated to a provider row and then to
 * a node, while changes go through the provider and are followed by new scroll ranges and a
 * repaint. Row numbers shift whenever nodes are expanded, hidden, moved or sorted, so the focus is
 * remembered as a node and its row is looked up again afterwards. Two counters steer nested calls:
 * the expand lock holds back focus moves, and the update suspension holds back updates and the
 * indent of cell rectangles.
 */
#include "toolkit/grid/tree/tree_grid_wnd.h"

#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/theme/core/glyph_image.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CExtTreeGridWnd, CExtGridWnd)

namespace {
typedef CExtTreeGridCellNode tree_wnd_node_t;

// Every second pixel of a line from a to b (not including b), starting at
// the first even coordinate.
void DottedLine(CDC& dc, bool bHorz, int nFixed, int a, int b, COLORREF clr)
{
    // Starting on an even coordinate keeps the dots of neighbouring rows and bands in one pattern,
    // wherever each piece begins. From 5 to 10 the pixels are 6 and 8.
    for (int i = a + (a & 1); i < b; i += 2)
        dc.SetPixel(bHorz ? i : nFixed, bHorz ? nFixed : i, clr);
}

// Climbs parent links from pNode, so the cost is the depth of the node. A null pNode gives false,
// which callers use when there is no new focus node.
bool IsAncestorOrSelf(const tree_wnd_node_t* pAncestor, const tree_wnd_node_t* pNode)
{
    for (; pNode != nullptr; pNode = pNode->GetParentNode())
        if (pNode == pAncestor)
            return true;
    return false;
}

} // namespace

CExtTreeGridWnd::CExtTreeGridWnd() : m_nExpandLock(0), m_nUpdateSuspension(0), m_nTreeStyle(TREE_SECOND_GLYPHS) {}

CExtTreeGridWnd::~CExtTreeGridWnd()
{
    // The back pointer is cleared only if it names this window; a provider tied to another window
    // keeps its link.
    if (m_pDataProvider != nullptr)
        if (CExtTreeGridDataProvider* pTree = dynamic_cast<CExtTreeGridDataProvider*>(m_pDataProvider))
            if (pTree->m_pOwnerWnd == this)
                pTree->m_pOwnerWnd = nullptr;
}

CExtGridDataProvider& CExtTreeGridWnd::OnGridQueryDataProvider()
{
    // The provider is made on the first question, and its owner is set before anyone can use it.
    // Later calls return the same object.
    if (m_pDataProvider == nullptr)
    {
        CExtTreeGridMDP* pProvider = new CExtTreeGridMDP;
        pProvider->m_pOwnerWnd = this;
        m_pDataProvider = pProvider;
    }
    return *m_pDataProvider;
}

CExtTreeGridDataProvider& CExtTreeGridWnd::GetTreeProvider()
{
    // The cast is to a reference, so a provider of another type raises bad_cast here instead of
    // giving null.
    return dynamic_cast<CExtTreeGridDataProvider&>(OnGridQueryDataProvider());
}

void CExtTreeGridWnd::PreSubclassWindow()
{
    CExtGridWnd::PreSubclassWindow();
    // Asking for the root after the base set-up makes the provider and its root exist before the
    // window is used.
    CreateRootNode();
}

void CExtTreeGridWnd::Redraw(bool bRedraw)
{
    // Does nothing without a live window, so the node methods can build and change a tree before
    // the window is created.
    if (!bRedraw || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    UpdateScrollBars();
    RefreshContent();
}

// ---- nodes ----------------------------------------------------------------------

CExtTreeGridCellNode* CExtTreeGridWnd::GetRootNode()
{
    return GetTreeProvider().GetRootNode();
}

// Takes an inner view row. The range check asks the provider for the current displayed count, so a
// row left over from before a collapse gives null instead of a wrong node.
CExtTreeGridCellNode* CExtTreeGridWnd::GetNodeAtRow(int nRow)
{
    if (nRow < 0 || nRow >= GetInnerRowCount())
        return nullptr;
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    ULONG nProviderRow = 0;
    if (!RowToProvider(nRow, 0, nProviderRow))
        return nullptr;
    // With row mapping on, the translated row is still a row of the mapped view and must go
    // through the map before the node lookup.
    if (provider.IsRowMappingEnabled())
        nProviderRow = provider.MapRowToStorage(nProviderRow);
    return provider.GetNodeAtRow(nProviderRow);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetParentNode(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr ? nullptr : pNode->GetParentNode();
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetNextNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly, bool bDisplayOrder,
                                                   bool bEnterChildren, bool bIncludeHidden)
{
    return CExtTreeGridDataProvider::NextNode(pNode, bSiblingsOnly, bDisplayOrder, bEnterChildren, bIncludeHidden);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetPreviousNode(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                       bool bDisplayOrder, bool bIgnored, bool bIncludeHidden)
{
    (void)bIgnored;
    return CExtTreeGridDataProvider::PreviousNode(pNode, bSiblingsOnly, bDisplayOrder, bIncludeHidden);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetNextNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                          bool bSkipCollapsed, bool bIncludeHidden)
{
    return CExtTreeGridDataProvider::NextNodeInOrder(pNode, bSiblingsOnly, bSkipCollapsed, bIncludeHidden);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetPreviousNodeInOrder(CExtTreeGridCellNode* pNode, bool bSiblingsOnly,
                                                              bool bSkipCollapsed, bool bIncludeHidden)
{
    return CExtTreeGridDataProvider::PreviousNodeInOrder(pNode, bSiblingsOnly, bSkipCollapsed, bIncludeHidden);
}

// A positive count walks forward, a negative one back, and 0 returns the node itself. Running off
// either end gives null. In dwFlags, 0x1 stays among siblings, 0x2 skips collapsed nodes and 0x4
// includes hidden ones.
CExtTreeGridCellNode* CExtTreeGridWnd::StepNodes(CExtTreeGridCellNode* pNode, LONG nSteps, DWORD dwFlags)
{
    const bool bSiblings = (dwFlags & 0x1) != 0, bSkip = (dwFlags & 0x2) != 0, bHidden = (dwFlags & 0x4) != 0;
    for (; pNode != nullptr && nSteps > 0; --nSteps)
        pNode = GetNextNodeInOrder(pNode, bSiblings, bSkip, bHidden);
    for (; pNode != nullptr && nSteps < 0; ++nSteps)
        pNode = GetPreviousNodeInOrder(pNode, bSiblings, bSkip, bHidden);
    return pNode;
}

CExtTreeGridCellNode* CExtTreeGridWnd::StepNodesBack(CExtTreeGridCellNode* pNode, LONG nSteps, DWORD dwFlags)
{
    return StepNodes(pNode, -nSteps, dwFlags);
}

ULONG CExtTreeGridWnd::GetChildCount(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr ? 0 : pNode->GetChildCount();
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetChildAt(CExtTreeGridCellNode* pNode, ULONG nIndex)
{
    return pNode == nullptr ? nullptr : pNode->GetChildAt(nIndex);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetFirstSibling(CExtTreeGridCellNode* pNode)
{
    // The root has no siblings and gives null; for other nodes the parent's first child is the
    // answer, which may be the node itself.
    return pNode == nullptr || pNode->GetParentNode() == nullptr ? nullptr : GetFirstChild(pNode->GetParentNode());
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetLastSibling(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr || pNode->GetParentNode() == nullptr ? nullptr : GetLastChild(pNode->GetParentNode());
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetFirstChild(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr ? nullptr : pNode->GetChildAt(0);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetLastChild(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr || pNode->GetChildCount() == 0 ? nullptr : pNode->GetChildAt(pNode->GetChildCount() - 1);
}

// The position among the parent's children, or -1 for null and the root. With bShownOnly, hidden
// siblings before the node are left out: in A, B (hidden), C the index of C is 2, but 1 among the
// shown. The node's own hidden state is not looked at.
LONG CExtTreeGridWnd::GetNodeIndex(CExtTreeGridCellNode* pNode, bool bShownOnly)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr)
        return -1;
    if (!bShownOnly)
        return static_cast<LONG>(pNode->GetIndexInParent());
    LONG nIndex = 0;
    for (const tree_wnd_node_t* pPrev = pNode->GetPrevSibling(); pPrev != nullptr; pPrev = pPrev->GetPrevSibling())
        if (!pPrev->IsHidden())
            ++nIndex;
    return nIndex;
}

LONG CExtTreeGridWnd::GetNodeRow(CExtTreeGridCellNode* pNode)
{
    return GetTreeProvider().GetDisplayRow(pNode);
}

// The width of the whole outline in front of the node's cell: its own band plus those of its
// ancestors below the root. With a default indent of 16, a node three levels down gets 48.
INT CExtTreeGridWnd::GetNodeIndent(CExtTreeGridCellNode* pNode)
{
    INT nIndent = 0;
    for (; pNode != nullptr && pNode->GetParentNode() != nullptr; pNode = pNode->GetParentNode())
        nIndent += GetLevelBand(pNode);
    return nIndent;
}

// The width one node adds to the outline. Painting, hit testing and the cell indent all take it
// from here, so they stay aligned.
INT CExtTreeGridWnd::GetLevelBand(CExtTreeGridCellNode* pNode)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr)
        return 0;
    // A child of the root gets no band when level 0 is not outlined, which shifts the whole tree
    // left by one band.
    if (pNode->GetParentNode()->GetParentNode() == nullptr && !IsLevelOutlined(0))
        return 0;
    return pNode->GetIndent() == -1 ? GetTreeProvider().m_nDefaultIndent : pNode->GetIndent();
}

bool CExtTreeGridWnd::IsLevelOutlined(ULONG nLevel)
{
    return nLevel == 0;
}

CExtTreeGridCellNode* CExtTreeGridWnd::InsertNodes(CExtTreeGridCellNode* pParent, LONG nPosition, ULONG nCount,
                                                   bool bRedraw)
{
    tree_wnd_node_t* pFirst = GetTreeProvider().InsertNodes(pParent, nPosition, nCount);
    Redraw(bRedraw && pFirst != nullptr);
    return pFirst;
}

bool CExtTreeGridWnd::CanMoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent, LONG nPosition,
                                  bool bAllowIntoOwnSubtree, bool* pbIntoOwnSubtree)
{
    // A node cannot become its own child. The test comes before null is replaced by the root.
    if (pNode == pNewParent)
        return false;
    return GetTreeProvider().CanMoveNode(pNode, pNewParent == nullptr ? GetRootNode() : pNewParent, nPosition,
                                         bAllowIntoOwnSubtree, pbIntoOwnSubtree);
}

CExtTreeGridCellNode* CExtTreeGridWnd::MoveNode(CExtTreeGridCellNode* pNode, CExtTreeGridCellNode* pNewParent,
                                                LONG nPosition, bool bMove, bool bCopyCells, INT nExpandMode,
                                                bool bAllowIntoOwnSubtree, bool bRedraw, bool* pbIntoOwnSubtree)
{
    if (pNode == pNewParent)
        return nullptr;
    // The focus is a row number and would point at another node after the move, so it is dropped
    // first. It is not put back here; a caller that wants the moved node focused must do so with
    // the returned node.
    FocusNode(nullptr, 0, false);
    tree_wnd_node_t* pResult = GetTreeProvider().MoveNode(pNode, pNewParent, nPosition, bMove, true, bCopyCells,
                                                          nExpandMode, bAllowIntoOwnSubtree, pbIntoOwnSubtree);
    // The scroll range follows the new row count even when the caller asked for no repaint.
    if (pResult != nullptr && m_hWnd != nullptr)
    {
        UpdateScrollBars();
        if (bRedraw)
            RefreshContent();
    }
    return pResult;
}

ULONG CExtTreeGridWnd::RemoveNode(CExtTreeGridCellNode* pNode, bool bKeepNode, bool bRedraw)
{
    if (pNode == nullptr)
        return 0;
    // Focus and selection go first because the focused node may be among those destroyed.
    FocusNode(nullptr, 0, false);
    // For the root the keep flag is forced on, so removing the root means removing all its
    // descendants.
    const ULONG nRemoved = GetTreeProvider().RemoveNode(pNode, bKeepNode || pNode == GetRootNode());
    if (m_hWnd != nullptr)
    {
        UpdateScrollBars();
        if (bRedraw)
            RefreshContent();
    }
    return nRemoved;
}

// The column counts within the area picked by nColType: negative for left outer, positive for
// right outer, 0 for inner. Null, the root and a column outside its area give null, so callers may
// pass the result of a failed node lookup straight in.
CExtGridCell* CExtTreeGridWnd::GetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType,
                                           CRuntimeClass* pInitRTC, bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr || nColNo < 0)
        return nullptr;
    const LONG nLeft = GetLeftOuterColumnCount(), nRight = GetRightOuterColumnCount();
    LONG nColumn = nColNo;
    if (nColType < 0)
    {
        if (nColNo >= nLeft)
            return nullptr;
        // Outer columns are passed to the provider as negative numbers, left ones first. With 2
        // left and 1 right, left columns 0 and 1 become -3 and -2, and right column 0 becomes -1.
        nColumn = nColNo - nLeft - nRight;
    }
    else if (nColType > 0)
    {
        if (nColNo >= nRight)
            return nullptr;
        nColumn = nColNo - nRight;
    }
    else if (nColNo >= GetInnerColumnCount())
        return nullptr;
    return GetTreeProvider().GetNodeCell(pNode, nColumn, pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
}

bool CExtTreeGridWnd::SetNodeCell(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType, const CExtGridCell* pCell,
                                  bool bReplace)
{
    if (pNode == nullptr || pNode->GetParentNode() == nullptr || nColNo < 0)
        return false;
    const LONG nLeft = GetLeftOuterColumnCount(), nRight = GetRightOuterColumnCount();
    LONG nColumn = nColNo;
    if (nColType < 0)
    {
        if (nColNo >= nLeft)
            return false;
        // The column numbering is the one GetNodeCell uses, so both reach the same cell for the
        // same arguments.
        nColumn = nColNo - nLeft - nRight;
    }
    else if (nColType > 0)
    {
        if (nColNo >= nRight)
            return false;
        nColumn = nColNo - nRight;
    }
    return GetTreeProvider().SetNodeCell(pNode, nColumn, pCell, bReplace);
}

INT CExtTreeGridWnd::GetExpandButtonState(CExtTreeGridCellNode* pNode)
{
    return pNode == nullptr ? 0 : pNode->GetExpandButtonState();
}

// ---- joins of node cells ------------------------------------------------------------

CSize CExtTreeGridWnd::GetNodeCellJoin(CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType)
{
    // Only looks: no cell class and no default search are passed. A place without a cell counts as
    // unjoined, 1 by 1.
    const CExtGridCell* pCell = GetNodeCell(pNode, nColNo, nColType, nullptr, false, false);
    if (pCell == nullptr)
        return CSize(1, 1);
    return pCell->GetJoin();
}

// A join covers columns of one area and consecutive children of one parent, so cy counts siblings
// and not display rows. The anchor is the top left cell and must exist.
bool CExtTreeGridWnd::CanJoinNodeCells(LONG cx, LONG cy, CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType,
                                       bool bStrict, bool bRespectFrozen)
{
    if (cx < 1 || cy < 1 || nColNo < 0 || pNode == nullptr || pNode->GetParentNode() == nullptr)
        return false;
    const LONG nAreaColumns = nColType < 0   ? GetLeftOuterColumnCount()
                              : nColType > 0 ? GetRightOuterColumnCount()
                                             : GetInnerColumnCount();
    tree_wnd_node_t* pParent = pNode->GetParentNode();
    const LONG nIndex = static_cast<LONG>(pNode->GetIndexInParent());
    if (nColNo >= nAreaColumns || nIndex >= static_cast<LONG>(pParent->GetChildCount()))
        return false;
    const CExtGridCell* pCell = GetNodeCell(pNode, nColNo, nColType, nullptr, false, false);
    if (pCell == nullptr)
        return false;
    const CSize sizeSpan = pCell->GetJoin();
    // A size below 1 marks a cell covered by another join (JoinNodeCells writes 0 or negative
    // offsets there), and such a cell cannot become an anchor.
    if (sizeSpan.cx < 1 || sizeSpan.cy < 1)
        return false;
    // Shrinking or keeping the present span needs no look at the neighbours. A strict check of
    // more than one cell goes on, since it also demands that each covered cell exists.
    if (cx <= sizeSpan.cx && cy <= sizeSpan.cy && !(bStrict && (cx > 1 || cy > 1)))
        return true;
    if (nColNo + cx > nAreaColumns || nIndex + cy > static_cast<LONG>(pParent->GetChildCount()))
        return false;
    // A join may not straddle the edge between frozen and scrolling columns, as its parts would
    // scroll apart. With 2 columns frozen on the left, a join of 2 from column 1 ends at 3 and is
    // refused.
    if (bRespectFrozen && nColType == 0)
    {
        const CRect rcFrozen = GetFrozenCounts();
        const LONG nLeftFrozen = rcFrozen.left, nRightStart = nAreaColumns - rcFrozen.right;
        if ((nColNo < nLeftFrozen && nColNo + cx > nLeftFrozen) ||
            (rcFrozen.right > 0 && nColNo < nRightStart && nColNo + cx > nRightStart))
            return false;
    }
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x)
        {
            if (x == 0 && y == 0)
                continue;
            tree_wnd_node_t* pRowNode = pParent->GetChildAt(ULONG(nIndex + y));
            const CExtGridCell* pOther = GetNodeCell(pRowNode, nColNo + x, nColType, nullptr, false, false);
            if (pOther == nullptr)
            {
                if (bStrict)
                    return false;
                continue;
            }
            const CSize sizeOther = pOther->GetJoin();
            // Another anchor inside the area is acceptable only if its own span ends inside too.
            // With cx 3, a cell at x 2 that spans 2 columns would reach 4 and stops the join.
            // Covered cells have sizes of 0 or less and pass.
            if (sizeOther.cx > 0 && sizeOther.cy > 0 && (x + sizeOther.cx > cx || y + sizeOther.cy > cy))
                return false;
        }
    return true;
}

// Gives the anchor its span and every covered cell its offset back to the anchor, the form
// FindJoinAnchor reads. Without bCheckFirst the caller answers for the span being valid.
bool CExtTreeGridWnd::JoinNodeCells(LONG cx, LONG cy, CExtTreeGridCellNode* pNode, LONG nColNo, INT nColType,
                                    bool bCheckFirst, bool bStrict, bool bRespectFrozen)
{
    if (bCheckFirst && !CanJoinNodeCells(cx, cy, pNode, nColNo, nColType, bStrict, bRespectFrozen))
        return false;
    CExtGridCell* pAnchor = GetNodeCell(pNode, nColNo, nColType);
    if (pAnchor == nullptr)
        return false;
    // The former span must be read before it is overwritten; it tells which cells have to be
    // released.
    const CSize sizeOld = pAnchor->GetJoin();
    pAnchor->SetJoin(cx, cy);
    tree_wnd_node_t* pParent = pNode->GetParentNode();
    const LONG nIndex = static_cast<LONG>(pNode->GetIndexInParent());
    // The loop covers the larger of the old and new spans. Going from 3 by 1 to 2 by 1, the cell
    // at x 1 gets (-1, 0) and the one at x 2 goes back to (1, 1).
    const LONG nWidth = std::max<LONG>(cx, sizeOld.cx), nHeight = std::max<LONG>(cy, sizeOld.cy);
    for (LONG y = 0; y < nHeight; ++y)
        for (LONG x = 0; x < nWidth; ++x)
        {
            if (x == 0 && y == 0)
                continue;
            tree_wnd_node_t* pRowNode = pParent->GetChildAt(ULONG(nIndex + y));
            const bool bInside = x < cx && y < cy;
            // Cells being released are looked up without defaults. A row past the last sibling
            // gives a null node and then a null cell, which is skipped.
            CExtGridCell* pOther = GetNodeCell(pRowNode, nColNo + x, nColType, nullptr, bInside, bInside);
            if (pOther != nullptr)
                pOther->SetJoin(bInside ? -x : 1, bInside ? -y : 1);
        }
    return true;
}

// Moves pNode and nColNo from a covered cell to the anchor of its join. True means the cell
// belongs to a join, also when it is the anchor itself and nothing moves; an unjoined cell gives
// false.
bool CExtTreeGridWnd::FindJoinAnchor(CExtTreeGridCellNode*& pNode, LONG& nColNo, INT nColType)
{
    // A negative column is read as a bitwise complement: -1 stands for column 0 and -3 for column
    // 2.
    if (nColNo < 0)
        nColNo = ~nColNo;
    const CSize sizeSpan = GetNodeCellJoin(pNode, nColNo, nColType);
    if (sizeSpan.cx == 1 && sizeSpan.cy == 1)
        return false;
    if (sizeSpan.cx < 0)
        nColNo += sizeSpan.cx;
    if (sizeSpan.cy < 0)
    {
        // The vertical offset counts siblings. A cell holding (-1, -2) in column 3 of the fifth
        // child (index 4) leads to column 2 of the child at index 2.
        const LONG nIndex = static_cast<LONG>(pNode->GetIndexInParent()) + sizeSpan.cy;
        tree_wnd_node_t* pSibling = nIndex < 0 || pNode->GetParentNode() == nullptr
                                        ? nullptr
                                        : pNode->GetParentNode()->GetChildAt(ULONG(nIndex));
        if (pSibling == nullptr)
            return false;
        pNode = pSibling;
    }
    return true;
}

// ---- expanding and focus ----------------------------------------------------------------

void CExtTreeGridWnd::ExpandNode(CExtTreeGridCellNode* pNode, INT nMode, bool bRedraw)
{
    if (pNode == nullptr)
        return;
    // The focus is remembered as a node and a column and taken off before the tree changes,
    // because the rows below pNode are about to shift. The base method is called directly so that
    // the focus-follows-tree handling does not start.
    const CPoint ptFocus = GetFocusCell();
    tree_wnd_node_t* pTarget = GetFocusedNode();
    if (pTarget != nullptr)
        CExtGridWnd::SetFocusCell(CPoint(-1, -1), false, false, false, bRedraw);
    const bool bCollapsing = nMode == 1 || (nMode == 3 && pNode->IsExpanded());
    // A focused node inside the branch being collapsed is about to lose its row, so the focus goes
    // to the branch's own node.
    if (bCollapsing && pTarget != nullptr && pTarget != pNode && IsAncestorOrSelf(pNode, pTarget))
        pTarget = pNode;
    // The provider refuses when the node is already in the wanted state or has no children. The
    // focus was taken off above, so it must be put back on this path as well.
    if (!GetTreeProvider().ExpandNode(pNode, nMode == 1 ? 1 : nMode))
    {
        if (pTarget != nullptr)
            RefocusNode(pTarget, ptFocus.x < 0 ? 0 : ptFocus.x, bRedraw);
        return;
    }
    // No repaint yet: the one after the scrolling below covers both the focus and the new rows.
    if (pTarget != nullptr)
        RefocusNode(pTarget, ptFocus.x < 0 ? 0 : ptFocus.x, false);
    if (bRedraw && m_hWnd != nullptr)
    {
        UpdateScrollBars();
        EnsureChildrenVisible(pNode, true);
    }
}

// The focus put back on a node after the window itself moved it: the
// grid's own focus change, no following of the tree.
void CExtTreeGridWnd::RefocusNode(CExtTreeGridCellNode* pNode, LONG nColNo, bool bRedraw)
{
    // The ancestors are expanded first, since a node under a collapsed one has no row to focus.
    // While the expand lock is held the focus stays off.
    if (IsExpandLocked() || !EnsureNodeVisible(pNode, false))
        return;
    // The scroll range must match the new row count before the focus call scrolls to the row.
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    CExtGridWnd::SetFocusCell(CPoint(nColNo, GetNodeRow(pNode)), true, true, true, bRedraw);
}

// Scrolls as little as needed to show the node with its displayed descendants. A node without a
// display row is left alone.
void CExtTreeGridWnd::EnsureChildrenVisible(CExtTreeGridCellNode* pNode, bool bRedraw)
{
    const LONG nRow = GetNodeRow(pNode);
    if (nRow < 0 || m_hWnd == nullptr)
        return;
    const CRect rcVisible = GetVisibleItemRange();
    if (nRow < rcVisible.top)
    {
        EnsureRowVisible(nRow, bRedraw);
        return;
    }
    const LONG nBlock = pNode->IsExpanded() ? LONG(pNode->GetDisplayedCount()) + 1 : 1;
    if (nRow + nBlock - 1 > rcVisible.bottom)
    {
        // The end of the block is brought in first and the node's row second, so a block taller
        // than the window still ends with the node in view. A node at row 10 with 5 displayed
        // descendants scrolls to row 15, then back to row 10 if that left the view.
        EnsureRowVisible(nRow + nBlock - 1, false);
        EnsureRowVisible(nRow, bRedraw);
    }
    else if (bRedraw)
        RefreshContent();
}

void CExtTreeGridWnd::ExpandSubtree(CExtTreeGridCellNode* pNode, INT nMode, bool bRedraw)
{
    if (pNode == nullptr)
        return;
    // The root is stepped over, as it is expanded at all times, and only its descendants take the
    // mode.
    if (pNode->GetParentNode() != nullptr)
        ExpandNode(pNode, nMode, bRedraw);
    // Parents are handled before their children, and the nested calls do not ask for a repaint.
    // With mode 3 each node is toggled by its own state.
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
        ExpandSubtree(pNode->GetChildAt(i), nMode, false);
}

CExtTreeGridCellNode* CExtTreeGridWnd::GetFocusedNode()
{
    const CPoint ptFocus = GetFocusCell();
    return ptFocus.y < 0 ? nullptr : GetNodeAtRow(ptFocus.y);
}

bool CExtTreeGridWnd::IsExpandLocked() const
{
    return m_nExpandLock > 0;
}

void CExtTreeGridWnd::LockExpand(bool bLock)
{
    // The lock is a count, so locked stretches can nest; each call with true needs its call with
    // false.
    m_nExpandLock += bLock ? 1 : -1;
}

// True means that the focus changed, or that the expand lock is held and the request was
// swallowed. The root has no row and is refused; a null node drops the focus and the selection.
bool CExtTreeGridWnd::FocusNode(CExtTreeGridCellNode* pNode, LONG nColNo, bool bRedraw)
{
    if (pNode != nullptr && pNode->GetParentNode() == nullptr)
        return false;
    if (IsExpandLocked())
    {
        if (bRedraw && m_hWnd != nullptr)
        {
            UpdateScrollBars();
            Invalidate();
        }
        return true;
    }
    if (pNode == nullptr)
    {
        // Read before the focus is cleared, because the answer is whether there was a focus to
        // drop.
        const bool bHadFocus = GetFocusCell().y >= 0;
        ClearSelection(false, false);
        SetFocusCell(CPoint(-1, -1), false, false, false, bRedraw);
        return bHadFocus;
    }
    const CPoint ptFocus = GetFocusCell();
    // The same node and column again is no change, so nothing is expanded or scrolled.
    if (GetFocusedNode() == pNode && ptFocus.x == nColNo)
        return false;
    // The row is looked up only after the ancestors are expanded; until then the node may have
    // none.
    if (!EnsureNodeVisible(pNode, false))
        return false;
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    // This goes through the window's own SetFocusCell, so with TREE_FOCUS_FOLLOWS set the branches
    // open and close with the focus. RefocusNode uses the base method to avoid that.
    SetFocusCell(CPoint(nColNo, GetNodeRow(pNode)), true, true, true, bRedraw);
    return true;
}

bool CExtTreeGridWnd::FocusNodeKeepColumn(CExtTreeGridCellNode* pNode, bool bRedraw)
{
    const CPoint ptFocus = GetFocusCell();
    return FocusNode(pNode, ptFocus.x < 0 ? 0 : ptFocus.x, bRedraw);
}

// Gives the node a row by expanding its ancestors; it does not scroll to it. Hidden bits stay as
// they are, so a node that is hidden or under a hidden one still has no row afterwards.
bool CExtTreeGridWnd::EnsureNodeVisible(CExtTreeGridCellNode* pNode, bool bRedraw)
{
    if (pNode == nullptr)
        return false;
    for (tree_wnd_node_t* pAncestor = pNode->GetParentNode();
         pAncestor != nullptr && pAncestor->GetParentNode() != nullptr; pAncestor = pAncestor->GetParentNode())
        GetTreeProvider().ExpandNode(pAncestor, 2);
    Redraw(bRedraw);
    return true;
}

bool CExtTreeGridWnd::HasRootNode() const
{
    // Looks at the member directly; going through GetTreeProvider would create the provider, which
    // a mere question must not do.
    const auto* pTree = dynamic_cast<const CExtTreeGridDataProvider*>(m_pDataProvider);
    return pTree != nullptr && pTree->HasRootNode();
}

CExtTreeGridCellNode* CExtTreeGridWnd::CreateRootNode()
{
    return GetRootNode();
}

void CExtTreeGridWnd::SetNodeHidden(CExtTreeGridCellNode* pNode, bool bHide, bool bRedraw)
{
    // The root cannot be hidden, and a node already in the wanted state is left alone so that the
    // lists and counters are not touched twice.
    if (pNode == nullptr || pNode->GetParentNode() == nullptr || pNode->IsHidden() == bHide)
        return;
    // Node and column are taken before the change, while the focus row still names the right node.
    tree_wnd_node_t* pFocused = GetFocusedNode();
    const CPoint ptFocus = GetFocusCell();
    pNode->SetHidden(GetTreeProvider(), bHide);
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    if (pFocused != nullptr)
    {
        // If the focused node is in the branch being hidden, the focus is dropped. Otherwise the
        // node is still there but its row may have moved, so the focus is set to the row it has
        // now.
        if (bHide && IsAncestorOrSelf(pNode, pFocused))
            CExtGridWnd::SetFocusCell(CPoint(-1, -1), false, false, false, bRedraw);
        else
            CExtGridWnd::SetFocusCell(CPoint(ptFocus.x, GetNodeRow(pFocused)), false, false, true, bRedraw);
    }
    Redraw(bRedraw);
}

void CExtTreeGridWnd::SetNodeAndChildrenHidden(CExtTreeGridCellNode* pNode, bool bHide, bool bRedraw)
{
    if (pNode == nullptr)
        return;
    // Direct children only. They change without a repaint, and the call for the node itself makes
    // the one that was asked for.
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
        SetNodeHidden(pNode->GetChildAt(i), bHide, false);
    SetNodeHidden(pNode, bHide, bRedraw);
}

// ---- sorting --------------------------------------------------------------------------

bool CExtTreeGridWnd::SortChildren(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order, bool bKeepFocus,
                                   bool bRedraw)
{
    // Sorting keeps the number of rows but changes which node is in which, so the focused node is
    // kept to find its new row.
    tree_wnd_node_t* pFocused = bKeepFocus ? GetFocusedNode() : nullptr;
    const CPoint ptFocus = GetFocusCell();
    // The window passes itself as the receiver of the sort's begin, exchange and end events.
    if (!GetTreeProvider().SortChildren(pNode, order, this))
        return false;
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    // Set through the base method: the focused node is the same, so no branch should open or close
    // because its row number changed.
    if (pFocused != nullptr)
        CExtGridWnd::SetFocusCell(CPoint(ptFocus.x, GetNodeRow(pFocused)), false, false, true, false);
    Redraw(bRedraw);
    return true;
}

// Sorts the node's children, then each child's own children, by the same order. A null node means
// the root, and a node without children counts as sorted. A failure ends the walk, and the levels
// done before it keep their new order.
bool CExtTreeGridWnd::SortSubtree(CExtTreeGridCellNode* pNode, const CExtGridDataSortOrder& order, bool bKeepFocus,
                                  bool bRedraw)
{
    if (pNode == nullptr)
        pNode = GetRootNode();
    if (pNode->GetChildCount() == 0)
        return true;
    if (!SortChildren(pNode, order, bKeepFocus, bRedraw))
        return false;
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
        if (!SortSubtree(pNode->GetChildAt(i), order, bKeepFocus, false))
            return false;
    return true;
}

// Works out the order to use, stores it, sorts and then moves the sort marks in the headers. With
// bMerge the new keys are merged into the present order; without it they replace it.
bool CExtTreeGridWnd::SortTree(const CExtGridDataSortOrder& order, bool bMerge, bool bToggleSingle, bool bRecursive,
                               CExtTreeGridCellNode* pNode, bool bRedraw)
{
    // A column may be a key once only; keys on columns 2, 0, 2 are refused before anything
    // changes.
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
        for (INT_PTR j = i + 1; j < order.GetCount(); ++j)
            if (order.GetItem(i).m_nRowColNo == order.GetItem(j).m_nRowColNo)
                return false;
    if (pNode == nullptr)
        pNode = GetRootNode();
    if (pNode == nullptr)
        return false;
    CExtGridDataSortOrder orderOld;
    if (!SortOrderGet(false, orderOld))
        return false;
    CExtGridDataSortOrder orderNew;
    if (bMerge)
    {
        orderNew = orderOld;
        orderNew.Merge(order, bToggleSingle);
    }
    else
    {
        orderNew = order;
        // Sorting again by the one column already in use reverses the direction in force, whatever
        // direction the caller's order holds.
        if (bToggleSingle && orderNew.GetCount() == 1 && orderOld.GetCount() == 1 &&
            orderNew.GetItem(0).m_nRowColNo == orderOld.GetItem(0).m_nRowColNo)
            orderNew.m_arrItems[0].SetAscending(!orderOld.GetItem(0).IsAscending());
    }
    const LONG nLeft = GetLeftOuterColumnCount();
    // The stored copy has its column numbers raised by the left outer count: with 2 such columns,
    // key column 1 is stored as 3. The unshifted orderNew goes on to the sort and the marks.
    CExtGridDataSortOrder orderStored(orderNew);
    for (INT_PTR i = 0; i < orderStored.GetCount(); ++i)
        orderStored.m_arrItems[i].m_nRowColNo += nLeft;
    OnGridQueryDataProvider().SortOrderSet(orderStored, false, this);
    // Focus is kept and repainting is off at each level, so the tree is painted once, at the end.
    const bool bResult =
        bRecursive ? SortSubtree(pNode, orderNew, true, false) : SortChildren(pNode, orderNew, true, false);
    if (!bResult)
        return false;
    // The old marks are removed before the new ones are set. The other way round, a column in both
    // orders would lose its mark.
    UpdateSortMarks(false, orderOld, false);
    UpdateSortMarks(false, orderNew, true);
    Redraw(bRedraw);
    return true;
}

bool CExtTreeGridWnd::SortOrderSet(bool bColumns, const CExtGridDataSortOrder& order, bool bMerge, bool bToggle,
                                   bool bRedraw)
{
    // Only rows can be sorted here, and that means the children at every level of the whole tree.
    if (bColumns)
        return false;
    return SortTree(order, bMerge, bToggle, true, GetRootNode(), bRedraw);
}

// ---- the grid's row questions -------------------------------------------------------------

int CExtTreeGridWnd::GetInnerRowCount()
{
    const int nCount = static_cast<int>(GetTreeProvider().GetDisplayedNodeCount());
    // The base class's row count is refreshed on each question, so it follows expanding and hiding
    // without a separate notice.
    m_nInnerRows = nCount;
    return nCount;
}

bool CExtTreeGridWnd::HasUniformRowHeights()
{
    const DWORD dwStyle = GetItemWndStyle();
    if ((dwStyle & GBS_UNIFORM_ROWS) != 0)
        return true;
    // Either bit of this mask makes the heights uniform, but only while there are outer columns at
    // the left or right.
    return (dwStyle & 0x500000) != 0 && (GetLeftOuterColumnCount() > 0 || GetRightOuterColumnCount() > 0);
}

// With uniform heights the base answers; otherwise the height is kept in the row's node cell. The
// result includes both spaces: an extent of 18 with 2 before and 3 after gives 23.
int CExtTreeGridWnd::GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter)
{
    if (HasUniformRowHeights())
        return CExtGridWnd::GetRowExtent(nRow, nSpaceBefore, nSpaceAfter);
    nSpaceBefore = nSpaceAfter = 0;
    tree_wnd_node_t* pNode = GetNodeAtRow(nRow);
    if (pNode == nullptr)
        return CExtGridWnd::GetRowExtent(nRow, nSpaceBefore, nSpaceAfter);
    INT nExtent = 0;
    pNode->GetExtent(nExtent, 0);
    pNode->GetExtraSpace(nSpaceBefore, false);
    pNode->GetExtraSpace(nSpaceAfter, true);
    return nExtent + nSpaceBefore + nSpaceAfter;
}

// The answer is whether the height can change at all: equal limits give false. Without a node the
// wide range of 0 to 32767 stands.
bool CExtTreeGridWnd::GetRowExtentLimits(int nRow, int& nMin, int& nMax)
{
    if (HasUniformRowHeights())
        return CExtGridWnd::GetRowExtentLimits(nRow, nMin, nMax);
    nMin = 0;
    nMax = 32767;
    if (tree_wnd_node_t* pNode = GetNodeAtRow(nRow))
    {
        pNode->GetExtent(nMin, -1);
        pNode->GetExtent(nMax, 1);
    }
    return nMin != nMax;
}

void CExtTreeGridWnd::UpdateNow()
{
    // While an update is suspended the row layout may be half changed, so immediate painting is
    // skipped; EndUpdateSuspension repaints later.
    if (m_nUpdateSuspension == 0)
        CExtGridWnd::UpdateNow();
}

// The base call runs with updates held back, so a change of size leads to one layout and one
// repaint at the end instead of several on the way.
bool CExtTreeGridWnd::SetItemExtent(bool bColumns, int nIndex, int nExtent)
{
    ++m_nUpdateSuspension;
    const bool bResult = CExtGridWnd::SetItemExtent(bColumns, nIndex, nExtent);
    EndUpdateSuspension();
    return bResult;
}

void CExtTreeGridWnd::EndHover(bool bReleaseCapture)
{
    ++m_nUpdateSuspension;
    CExtGridWnd::EndHover(bReleaseCapture);
    EndUpdateSuspension();
}

void CExtTreeGridWnd::EndUpdateSuspension()
{
    // Only the outermost caller gets past this: with two nested suspensions the count goes from 2
    // to 1 and nothing happens, then from 1 to 0 and the window is refreshed.
    if (--m_nUpdateSuspension != 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The layout is computed before the repaint, which would otherwise use the old scroll
    // positions.
    RecalcScrollLayout();
    RefreshContent();
}

// ---- the outline ----------------------------------------------------------------------------

bool CExtTreeGridWnd::IsTreeColumn(int nColumn)
{
    // Indent, lines, hit testing and the keyboard rule for the parent all ask here, so the outline
    // moves as a whole if the answer changes.
    return nColumn == 0;
}

bool CExtTreeGridWnd::IsOutlineLinesVisible(CDC& dc, int nColumn, int nRow, const RECT& rcCell)
{
    (void)dc, (void)nColumn, (void)nRow, (void)rcCell;
    return true;
}

bool CExtTreeGridWnd::IsCellStyleBit12Clear(const CExtGridCell& cell)
{
    return (cell.GetStyleEx() & 0x1000) == 0;
}

// Pushes the cell's left edge right by the node's indent and leaves the item rectangle alone. The
// gap between the two is the outline band that PaintCell draws in and HitTest recognises.
void CExtTreeGridWnd::AdjustCellRects(int nColumn, int nRow, int nColumnType, int nRowType, RECT& rcItem, RECT& rcCell)
{
    CExtGridWnd::AdjustCellRects(nColumn, nRow, nColumnType, nRowType, rcItem, rcCell);
    // Outer cells and other columns have no outline. While updates are suspended the indent is
    // left out too, so the base code then works with the plain cell edges.
    if (nColumnType != 0 || nRowType != 0 || !IsTreeColumn(nColumn) || m_nUpdateSuspension != 0 || nRow < 0 ||
        nRow >= GetInnerRowCount())
        return;
    rcCell.left += GetNodeIndent(GetNodeAtRow(nRow));
}

// The button takes the node's own band, directly left of the indented cell: with the cell at 48
// and a band of 16 it reaches from 32 to 48. A node without children gets an empty rectangle,
// which callers test for.
CRect CExtTreeGridWnd::ExpandButtonRect(CExtTreeGridCellNode* pNode, const RECT& rcCell, int nTop, int nBottom)
{
    if (pNode == nullptr || pNode->GetExpandButtonState() == 0)
        return CRect(0, 0, 0, 0);
    INT nIndent = GetLevelBand(pNode);
    // Without this style a node with no band has a button of width 0, which can be neither seen
    // nor hit.
    if (nIndent == 0 && (m_nTreeStyle & TREE_BUTTON_AT_ZERO_INDENT) != 0)
        nIndent = GetTreeProvider().m_nDefaultIndent;
    return CRect(rcCell.left - nIndent, nTop, rcCell.left, nBottom);
}

// Paints in three layers: the outline band's background, the cell itself by the base class, then
// lines and button on top. Painting the lines first would let the cell's own painting cover them.
void CExtTreeGridWnd::PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem,
                                const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks)
{
    const bool bTree = (dwAreaCode & 0xF0) == 0 && (dwAreaCode & AREA_INNER) != 0 && IsTreeColumn(nColumn);
    tree_wnd_node_t* pNode = bTree ? GetNodeAtRow(nRow) : nullptr;
    const INT nIndent = pNode == nullptr ? 0 : GetNodeIndent(pNode);
    if (nIndent > 0)
    {
        // The outline band gets the cell's background.
        const COLORREF clrBack = QueryCellBackColor(dc, nColumnPos, nRowPos, nColumn, nRow, 0, 0, dwAreaCode, dwMarks);
        CRect rcBand(rcCell.left - nIndent, rcCell.top, rcCell.left, rcCell.bottom);
        // In a narrow column the indent can be wider than the item, and the fill must not run into
        // the column to the left.
        rcBand.left = std::max<LONG>(rcBand.left, rcItem.left);
        if (clrBack != COLORREF(-1))
            dc.FillSolidRect(&rcBand, clrBack);
    }
    CExtGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode, dwMarks);
    if (pNode == nullptr)
        return;
    CExtPaintManager* pPM = GetPaintManager();
    const COLORREF clrLine = pPM != nullptr ? pPM->GetColor(1009, this) : ::GetSysColor(COLOR_3DSHADOW);
    const bool bLines = IsOutlineLinesVisible(dc, nColumn, nRow, rcCell);
    const int nTop = rcItem.top, nBottom = rcItem.bottom;
    // The loop goes from the node's own band leftwards, one ancestor at a time, with x1 as the
    // right edge of the current band. With the cell at 48 and bands of 16, the node has 32 to 48,
    // its parent 16 to 32 and its grandparent 0 to 16.
    int x1 = rcCell.left;
    for (tree_wnd_node_t* pLevel = pNode; pLevel != nullptr && pLevel->GetParentNode() != nullptr;
         pLevel = pLevel->GetParentNode())
    {
        const INT nLevelIndent = GetLevelBand(pLevel);
        const int x0 = x1 - nLevelIndent;
        const int xm = x0 + nLevelIndent / 2;
        // The branch point lies half a band below the top, not in the middle of a tall row: for a
        // band of 16 and a row of 40 it is 8 down, level with the button's glyph. A row lower than
        // the band uses its own half height.
        const int ym = nTop + std::min(nLevelIndent, nBottom - nTop) / 2;
        const bool bOwn = pLevel == pNode;
        if (bLines && nLevelIndent > 0)
        {
            if (bOwn)
                DottedLine(dc, true, ym, xm, x1, clrLine);
            tree_wnd_node_t* pNext = pLevel->GetNextSibling();
            // Hidden siblings have no row, so a line towards them would end in nothing.
            while (pNext != nullptr && pNext->IsHidden())
                pNext = pNext->GetNextSibling();
            // A level with a later shown sibling gets a line through the full row, which joins up
            // with the rows below. The last child's own line stops at the branch point, and an
            // ancestor that is last in its level draws nothing here.
            if (pNext != nullptr)
                DottedLine(dc, false, xm, nTop, nBottom, clrLine);
            else if (bOwn)
                DottedLine(dc, false, xm, nTop, ym, clrLine);
        }
        if (bOwn)
        {
            // The button comes after the node's own lines, so it lies over them.
            CRect rcButton = ExpandButtonRect(pNode, rcCell, nTop, nBottom);
            if (!rcButton.IsRectEmpty())
                PaintExpandButton(dc, pNode, pNode->GetExpandButtonState() == 1, rcButton);
        }
        x1 = x0;
    }
}

void CExtTreeGridWnd::PaintExpandButton(CDC& dc, CExtTreeGridCellNode* pNode, bool bExpanded, const RECT& rc)
{
    (void)pNode;
    const CRect rcButton(rc);
    // Icon and glyph are centred in a square at the top of the rectangle, so a tall row keeps the
    // button beside its first line. In a button 16 wide and 40 high the half is 8, and an icon 10
    // high starts 3 below the top.
    const int nHalf = std::min(rcButton.Width(), rcButton.Height()) / 2;
    CExtPaintManager* pPM = GetPaintManager();
    // Custom icons are used only if both are set; with just one, the two states would be drawn in
    // different styles.
    if (!m_iconExpanded.IsEmpty() && !m_iconCollapsed.IsEmpty())
    {
        CExtCmdIcon& icon = bExpanded ? m_iconExpanded : m_iconCollapsed;
        const CSize sizeIcon = icon.GetSize();
        icon.Paint(pPM, dc.GetSafeHdc(), rcButton.left + (rcButton.Width() - sizeIcon.cx) / 2,
                   rcButton.top + (2 * nHalf - sizeIcon.cy) / 2, -1, -1);
        return;
    }
    if (pPM == nullptr)
        return;
    const bool bSecond = (m_nTreeStyle & TREE_SECOND_GLYPHS) != 0;
    const int nGlyph = bSecond ? (bExpanded ? 51 : 50) : (bExpanded ? 25 : 24);
    const CExtPaintManager::GlyphImage& glyph = *g_pGlyphTable[nGlyph];
    const COLORREF arrColors[3] = {0, pPM->GetColor(1015, this), pPM->GetColor(5, this)};
    pPM->PaintGlyph(&dc, rcButton.left + (rcButton.Width() - glyph.GetWidth()) / 2,
                    rcButton.top + (2 * nHalf - glyph.GetHeight()) / 2, glyph, arrColors);
}

// ---- hit testing and input ---------------------------------------------------------------------

CExtGridHitTestInfo& CExtTreeGridWnd::HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious, bool bNoEdgeAtStart,
                                              bool bMarkSecondHalf)
{
    // In these modes the base call must see cell rectangles without the indent, which
    // AdjustCellRects leaves out while the count is above 0.
    const bool bSuspend = bAdjustToPrevious || bMarkSecondHalf;
    if (bSuspend)
        ++m_nUpdateSuspension;
    CExtGridWnd::HitTest(hit, bAdjustToPrevious, bNoEdgeAtStart, bMarkSecondHalf);
    // Lowered directly, not through EndUpdateSuspension: a hit test must not cause a layout or a
    // repaint.
    if (bSuspend)
        --m_nUpdateSuspension;
    if ((hit.m_dwAreaFlags & 0xF0) != 0 || (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) == 0 ||
        !IsTreeColumn(hit.m_nColNo) || hit.m_nRowNo < 0)
        return hit;
    const CPoint pt = hit.m_ptClient;
    // The point is in the outline if it is inside the item but left of the indented cell.
    if (pt.x >= hit.m_rcItem.left && pt.x < hit.m_rcCell.left && pt.y >= hit.m_rcCell.top && pt.y < hit.m_rcCell.bottom)
        hit.m_dwAreaFlags |= HT_TREE_OUTLINE;
    tree_wnd_node_t* pNode = GetNodeAtRow(hit.m_nRowNo);
    const CRect rcButton = ExpandButtonRect(pNode, hit.m_rcCell, hit.m_rcCell.top, hit.m_rcCell.bottom);
    // A non-empty button rectangle also proves that pNode is not null, which the state question
    // below relies on.
    if (!rcButton.IsRectEmpty() && rcButton.PtInRect(pt))
    {
        hit.m_dwAreaFlags |= HT_TREE_BUTTON;
        if (pNode->GetExpandButtonState() == 2)
            hit.m_dwAreaFlags |= HT_TREE_BUTTON_COLLAPSED;
    }
    return hit;
}

CExtTreeGridCellNode* CExtTreeGridWnd::ExpandRow(int nRow, const CExtGridHitTestInfo& hit, INT nMode)
{
    (void)hit;
    tree_wnd_node_t* pNode = GetNodeAtRow(nRow);
    // A row without a node gives null, which ExpandNode ignores and the caller gets back.
    ExpandNode(pNode, nMode, true);
    return pNode;
}

// Toggles a node on event 1 over its button, or on event 2 anywhere in the row of a node with
// children. Everything else goes to the base class.
bool CExtTreeGridWnd::HandleCellMouseClick(int nButton, int nEvent, UINT nFlags, CPoint pt)
{
    if (nButton != 1 || (nEvent != 1 && nEvent != 2))
        return CExtGridWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
    CExtGridHitTestInfo hit(pt);
    HitTest(hit);
    if (hit.HitsNoItem() || hit.m_nColNo < 0 || hit.m_nRowNo < 0 ||
        (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) == 0 || (hit.m_dwAreaFlags & 0xF0) != 0)
        // Header cells keep their clicks (sorting, filters).
        return CExtGridWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
    const DWORD dwParts = CExtGridHitTestInfo::HT_PART_A | CExtGridHitTestInfo::HT_PART_BUTTONS;
    // A hit on one of the cell's own parts or buttons belongs to the cell and must not toggle the
    // node.
    if ((hit.m_dwAreaFlags & dwParts) == 0)
    {
        const bool bCounts = nEvent == 2 || (IsTreeColumn(hit.m_nColNo) && (hit.m_dwAreaFlags & HT_TREE_OUTLINE) != 0);
        if (bCounts)
        {
            tree_wnd_node_t* pNode = GetNodeAtRow(hit.m_nRowNo);
            if ((nEvent == 2 && pNode != nullptr && pNode->GetChildCount() > 0) ||
                (hit.m_dwAreaFlags & HT_TREE_BUTTON) != 0)
            {
                ExpandRow(hit.m_nRowNo, hit, 3);
                // The click is used up here; passing it on as well would let the base act on rows
                // that have just shifted.
                return true;
            }
        }
    }
    return CExtGridWnd::HandleCellMouseClick(nButton, nEvent, nFlags, pt);
}

bool CExtTreeGridWnd::HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The base class has the first say, so the tree handles only keys that it leaves over.
    if (CExtGridWnd::HandleAccelKey(bExecute, nChar, nRepCnt, nFlags))
        return true;
    if (!bExecute || (nChar != VK_LEFT && nChar != VK_RIGHT && nChar != VK_SUBTRACT && nChar != VK_ADD))
        return false;
    tree_wnd_node_t* pNode = GetFocusedNode();
    // With no focused node the tree keys are swallowed without effect.
    if (pNode == nullptr)
        return true;
    const int nColumn = GetFocusCell().x;
    const INT nState = pNode->GetExpandButtonState();
    const ULONG nLevel = pNode->GetLevel();
    // Left is exempt because it can also mean going to the parent; its branch below asks the same
    // question only if it would collapse.
    if (nChar != VK_LEFT && !CanExpandByKeyAtLevel(pNode, nLevel))
        return false;
    switch (nChar)
    {
    case VK_LEFT:
        // Left first collapses an expanded node; on a collapsed node or a leaf it moves the focus
        // to the parent.
        if (nState == 1)
        {
            if (!CanCollapseByKeyboard(pNode, nColumn) || !CanExpandByKeyAtLevel(pNode, nLevel))
                return false;
            ExpandNode(pNode, 1, true);
            return true;
        }
        // A first-level node's parent is the root, which has no row to focus, so the key is
        // reported as not handled.
        if (pNode->GetParentNode() == GetRootNode() || !CanFocusParentByKeyboard(pNode, nColumn) ||
            !CanFocusParentAtLevel(pNode, nLevel))
            return false;
        FocusNode(pNode->GetParentNode(), nColumn, true);
        return true;
    case VK_RIGHT:
        // On a leaf or a node already expanded, Right is reported as not handled, while the plus
        // and minus keys below are taken even when there is nothing to do.
        if (nState != 2 || !CanExpandByKeyboard(pNode, nColumn))
            return false;
        ExpandNode(pNode, 2, true);
        return true;
    case VK_SUBTRACT:
        if (nState == 1)
            ExpandNode(pNode, 1, true);
        return true;
    default:
        if (nState == 2)
            ExpandNode(pNode, 2, true);
        return true;
    }
}

bool CExtTreeGridWnd::CanCollapseByKeyboard(CExtTreeGridCellNode* pNode, int nColumn)
{
    (void)pNode, (void)nColumn;
    return true;
}

bool CExtTreeGridWnd::CanExpandByKeyboard(CExtTreeGridCellNode* pNode, int nColumn)
{
    (void)pNode, (void)nColumn;
    return true;
}

bool CExtTreeGridWnd::CanFocusParentAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel)
{
    (void)pNode, (void)nLevel;
    return true;
}

bool CExtTreeGridWnd::CanExpandByKeyAtLevel(CExtTreeGridCellNode* pNode, ULONG nLevel)
{
    (void)pNode, (void)nLevel;
    return true;
}

bool CExtTreeGridWnd::CanFocusParentByKeyboard(CExtTreeGridCellNode* pNode, int nColumn)
{
    (void)pNode;
    // Only when these two style bits read exactly 0x1000 is the move to the parent limited to the
    // tree column; with other settings it works from any column.
    if (nColumn < 0 || (GetItemWndStyle() & 0x3000) != 0x1000)
        return true;
    return IsTreeColumn(nColumn);
}

// With TREE_FOCUS_FOLLOWS the tree opens around the focus: moving to another row collapses the
// branch being left and expands the node entered. Without that style this is the base method.
CPoint CExtTreeGridWnd::SetFocusCell(const CPoint& ptNew, bool bEnsureColumn, bool bEnsureRow, bool bSelectFocus,
                                     bool bInvalidate, bool* pbRefused)
{
    if ((m_nTreeStyle & TREE_FOCUS_FOLLOWS) == 0)
        return CExtGridWnd::SetFocusCell(ptNew, bEnsureColumn, bEnsureRow, bSelectFocus, bInvalidate, pbRefused);
    // These are focus calls made during the expanding below, or under a caller's lock. They are
    // answered as if done, so the steps cannot start each other again.
    if (IsExpandLocked())
        return ptNew;
    // The old node has to be read before the base call, as afterwards the focus names the new row.
    tree_wnd_node_t* pOld = GetFocusedNode();
    const CPoint ptOld = GetFocusCell();
    const CPoint ptResult =
        CExtGridWnd::SetFocusCell(ptNew, bEnsureColumn, bEnsureRow, bSelectFocus, bInvalidate, pbRefused);
    const CPoint ptNow = GetFocusCell();
    // Moving along the same row changes no node, so the tree stays as it is.
    if (ptNow.y == ptOld.y)
        return ptResult;
    tree_wnd_node_t* pNew = GetFocusedNode();
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    bool bChanged = false;
    LockExpand(true);
    // An expanded old node is collapsed unless the new one is inside it. The walk then collapses
    // its ancestors up to the first that also contains the new node. Leaving an expanded A1 under
    // A for B collapses A1 and A; leaving it for A2 collapses A1 alone.
    if (pOld != nullptr && pOld->IsExpanded() && !(pNew != nullptr && IsAncestorOrSelf(pOld, pNew)))
    {
        bChanged |= provider.ExpandNode(pOld, 1);
        for (tree_wnd_node_t* pAncestor = pOld->GetParentNode();
             pAncestor != nullptr && pAncestor->GetParentNode() != nullptr && !IsAncestorOrSelf(pAncestor, pNew);
             pAncestor = pAncestor->GetParentNode())
            bChanged |= provider.ExpandNode(pAncestor, 1);
    }
    if (pNew != nullptr && !pNew->IsExpanded())
        bChanged |= provider.ExpandNode(pNew, 2);
    LockExpand(false);
    if (!bChanged)
        return ptResult;
    if (pNew != nullptr)
    {
        // The rows have moved, so the selection and the focus row set by the first base call may
        // belong to other nodes. The selection is cleared and the focus is set again by the new
        // node's present row.
        ClearSelection(false, false);
        if (m_hWnd != nullptr)
            UpdateScrollBars();
        const CPoint ptNode(ptNow.x, GetNodeRow(pNew));
        // The second focus call runs under the lock so that it cannot open or close branches
        // again.
        LockExpand(true);
        CExtGridWnd::SetFocusCell(ptNode, bEnsureColumn, bEnsureRow, true, bInvalidate, nullptr);
        LockExpand(false);
        return ptNode;
    }
    if (bInvalidate && m_hWnd != nullptr)
        Invalidate();
    return ptResult;
}

// ---- header filters ------------------------------------------------------------------------------

void CExtTreeGridWnd::CollectColumnTexts(CExtTreeGridCellNode* pNode, CStringArray& arrValues, LONG nColumn,
                                         bool bLeavesOnly, bool bIncludeHidden)
{
    if (pNode == nullptr)
        pNode = GetRootNode();
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    std::vector<CString> texts;
    // The values already in the array are kept and merged with the collected ones, so a caller
    // that wants a fresh list must empty it first.
    for (INT_PTR i = 0; i < arrValues.GetSize(); ++i)
        texts.push_back(arrValues[i]);
    // Each cell lookup needs its node's storage row; the table makes that cheap for a walk over
    // many nodes. The walk changes no structure, which the table depends on, and it is switched
    // off right after.
    provider.CacheNodeRows(true);
    CollectTexts(pNode, texts, nColumn, bLeavesOnly, bIncludeHidden);
    provider.CacheNodeRows(false);
    // Equal texts must be neighbours for the removal that follows: "b", "A", "b" becomes "A", "b",
    // "b" and then "A", "b". The comparison is case-sensitive, so "a" and "A" both stay.
    std::sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    texts.erase(
        std::unique(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return a.Compare(b) == 0; }),
        texts.end());
    arrValues.SetSize(static_cast<INT_PTR>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        arrValues[static_cast<INT_PTR>(i)] = texts[i];
}

void CExtTreeGridWnd::CollectTexts(CExtTreeGridCellNode* pNode, std::vector<CString>& texts, LONG nColumn,
                                   bool bLeavesOnly, bool bIncludeHidden)
{
    if (pNode->GetParentNode() != nullptr)
    {
        // Leaves with the whole subtree, not just this node: what lies under a hidden node is not
        // displayed either.
        if (pNode->IsHidden() && !bIncludeHidden)
            return;
        // With bLeavesOnly a node that has children adds no text, but its descendants are still
        // visited. Nodes without a cell in the column are skipped, while an existing cell with
        // empty text adds an empty value.
        if (!bLeavesOnly || pNode->GetChildCount() == 0)
            if (const CExtGridCell* pCell = GetNodeCell(pNode, nColumn, 0, nullptr, false, false))
            {
                CString strText;
                pCell->GetText(strText);
                texts.push_back(strText);
            }
    }
    for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
        CollectTexts(pNode->GetChildAt(i), texts, nColumn, bLeavesOnly, bIncludeHidden);
}

void CExtTreeGridWnd::ApplyHeaderFilters(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns,
                                         int nOuterRow, bool bTop, ULONG nLevel, bool bLeavesOnly)
{
    (void)nLevel;
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    if (pNode != nullptr && pNode != GetRootNode())
    {
        // A branch: its hidden bits first, then the display list once.
        if (arrColumns.GetSize() == 0)
            ClearHiddenBits();
        else
            MarkFilteredNodes(pNode, arrColumns, nOuterRow, bTop, bLeavesOnly);
        provider.RebuildDisplay();
        return;
    }
    // The whole tree: each node's bit is set as the display list is rebuilt,
    // in one walk (separate walks to clear the bits, set them and rebuild
    // took three times as long as the grid's filtering of as many rows).
    const std::vector<ColumnFilter> filters = ActiveColumnFilters(arrColumns, nOuterRow, bTop);
    // Filtering uses the same hidden bit as SetNodeHidden. Without an active filter every node is
    // shown, including those that were hidden by hand.
    if (filters.empty())
    {
        provider.RebuildDisplay([](ULONG, CExtTreeGridCellNode*) { return false; });
        return;
    }
    provider.RebuildDisplay([&](ULONG nIndex, CExtTreeGridCellNode* pChild) {
        // With bLeavesOnly a node with children is never rejected itself and stays even when all
        // its leaves are filtered out.
        return (!bLeavesOnly || pChild->GetChildCount() == 0) && NodeFailsFilters(provider, nIndex, filters);
    });
}

// Touches the bits alone. The display list and the counters do not match them until RebuildDisplay
// runs, which the caller has to do next.
void CExtTreeGridWnd::ClearHiddenBits()
{
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    for (ULONG i = 0; i < provider.GetPreorderNodeCount(); ++i)
        CExtTreeGridDataProvider::SetNodeHiddenBit(provider.GetPreorderNodeAt(i), false);
}

// Looks up each column's filter once, so the walk over the nodes does not repeat the header search
// per node. The entries point to filters they do not own and are meant for one pass. Columns
// outside the inner range or without a filter are left out.
std::vector<CExtTreeGridWnd::ColumnFilter> CExtTreeGridWnd::ActiveColumnFilters(const CArray<LONG, LONG>& arrColumns,
                                                                                int nOuterRow, bool bTop)
{
    std::vector<ColumnFilter> filters;
    filters.reserve(size_t(arrColumns.GetSize()));
    const LONG nInnerColumns = GetInnerColumnCount();
    for (INT_PTR k = 0; k < arrColumns.GetSize(); ++k)
        if (IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(true, nOuterRow, bTop, int(arrColumns[k])))
            if (arrColumns[k] >= 0 && arrColumns[k] < nInnerColumns)
                filters.push_back({arrColumns[k], pFilter});
    return filters;
}

// The filters are combined with "and": the first one that fails hides the node. A node with no
// cell in a filtered column passes that filter.
bool CExtTreeGridWnd::NodeFailsFilters(const CExtTreeGridDataProvider& provider, ULONG nIndex,
                                       const std::vector<ColumnFilter>& filters)
{
    // A node's cells are read by its pre-order index (no search for its
    // storage row).
    for (const ColumnFilter& filter : filters)
    {
        const CExtGridCell* pCell = provider.GetPreorderNodeCell(nIndex, filter.nColumn);
        if (pCell != nullptr && filter.pFilter->HeaderFilterFails(*pCell))
            return true;
    }
    return false;
}

void CExtTreeGridWnd::MarkFilteredNodes(CExtTreeGridCellNode* pNode, const CArray<LONG, LONG>& arrColumns,
                                        int nOuterRow, bool bTop, bool bLeavesOnly)
{
    CExtTreeGridDataProvider& provider = GetTreeProvider();
    const std::vector<ColumnFilter> filters = ActiveColumnFilters(arrColumns, nOuterRow, bTop);
    // The node's descendants follow it in pre-order; a rejected node's own
    // descendants are skipped (its hidden bit hides them).
    const ULONG nFirst = ULONG(pNode->GetFlatIndex(false, true)) + 1;
    // The descendants take the indexes right after the node: a node at 4 with 3 descendants covers
    // 5 to 7, so the end is 8.
    const ULONG nEnd = std::min(nFirst + pNode->GetTotalCount(), provider.GetPreorderNodeCount());
    for (ULONG i = nFirst; i < nEnd;)
    {
        tree_wnd_node_t* pChild = provider.GetPreorderNodeAt(i);
        bool bRejected = false;
        // With bLeavesOnly, nodes that have children are not tested and keep the hidden bit they
        // had.
        if (!bLeavesOnly || pChild->GetChildCount() == 0)
        {
            bRejected = NodeFailsFilters(provider, i, filters);
            CExtTreeGridDataProvider::SetNodeHiddenBit(pChild, bRejected);
        }
        // A rejected node is stepped over with its subtree: rejected at 5 with one descendant, the
        // walk goes on at 7. The bits of the skipped nodes are not changed.
        i += bRejected ? pChild->GetTotalCount() + 1 : 1;
    }
}

bool CExtTreeGridWnd::FilterRows(int nOuterRow, bool bTop, IExtGridHeaderFilterPopup* pPopup, bool bRedraw)
{
    (void)pPopup;
    // Filtering renumbers the rows, so focus and selection are taken off first and only the node
    // is remembered.
    tree_wnd_node_t* pFocused = GetFocusedNode();
    const CPoint ptFocus = GetFocusCell();
    ClearSelection(false, false);
    CExtGridWnd::SetFocusCell(CPoint(-1, -1), false, false, false, false);
    CArray<LONG, LONG> arrColumns;
    GetColumnsWithActiveFilters(nOuterRow, bTop, arrColumns);
    // Every node not rejected is shown again (those under a rejected node
    // too), in the one walk that rebuilds the display list.
    ApplyHeaderFilters(nullptr, arrColumns, nOuterRow, bTop, 0, false);
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    // The focus returns only if its node still has a row; a node filtered out, or under one that
    // was, leaves the grid without a focus.
    if (pFocused != nullptr && pFocused->IsDisplayed())
        CExtGridWnd::SetFocusCell(CPoint(ptFocus.x, GetNodeRow(pFocused)), false, false, true, false);
    Redraw(bRedraw);
    return true;
}

bool CExtTreeGridWnd::ClearHeaderFilters(bool bTop, bool bBottom, bool bLeft, bool bRight)
{
    const CArray<LONG, LONG> arrNone;
    // An empty column list shows every node again, before the base class clears the filters
    // themselves.
    ApplyHeaderFilters(nullptr, arrNone, 0, true, 0, false);
    if (m_hWnd != nullptr)
        UpdateScrollBars();
    return CExtGridWnd::ClearHeaderFilters(bTop, bBottom, bLeft, bRight);
}

bool CExtTreeGridWnd::FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex,
                                          bool& bFoundFirstSide)
{
    // Only column filters exist in the tree, so the other direction answers "none found" with
    // index -1.
    if (!bRows)
    {
        nOuterIndex = -1;
        return false;
    }
    return CExtGridWnd::FindHeaderFilterRow(bRows, nIndex, bFirstSide, nOuterIndex, bFoundFirstSide);
}

bool CExtTreeGridWnd::FillFilterValuesFromColumn(CStringArray& arrValues, int nColumn)
{
    // Hidden nodes are included, so a value that the present filter removes from view can still be
    // picked in the list.
    CollectColumnTexts(nullptr, arrValues, nColumn, false, true);
    return true;
}

void CExtTreeGridWnd::RefreshColumnFilterValues(int nColumn, bool bTop, int nOuterRow)
{
    // A negative column stands for all inner columns, each handled by its own call.
    if (nColumn < 0)
    {
        const int nColumns = GetInnerColumnCount();
        for (int nEach = 0; nEach < nColumns; ++nEach)
            RefreshColumnFilterValues(nEach, bTop, nOuterRow);
        return;
    }
    IExtGridHeaderFilter* pFilter =
        IExtGridHeaderFilter::Of(GetCell(nColumn, nOuterRow, 0, bTop ? -1 : 1, nullptr, true, false));
    CStringArray* pValues = pFilter != nullptr ? pFilter->GetHeaderFilterValueList() : nullptr;
    if (pValues == nullptr)
        return;
    // CollectColumnTexts adds to what the list holds, so values that no longer occur would stay
    // without this.
    pValues->RemoveAll();
    CollectColumnTexts(nullptr, *pValues, nColumn, false, true);
}

// Filters sit in column headers only. This method and the ones below for filtering by row headers
// or hiding rows by number do nothing or refuse; nodes are hidden through SetNodeHidden and
// FilterRows.
void CExtTreeGridWnd::RefreshRowFilterValues(int, bool, int) {}

bool CExtTreeGridWnd::HideRows(int, int, bool)
{
    return false;
}

bool CExtTreeGridWnd::UnfilterRows(bool)
{
    return false;
}

bool CExtTreeGridWnd::SerializeRowHeaderFilters(CArchive&, bool, int, bool, bool)
{
    return false;
}

void CExtTreeGridWnd::GetRowsWithActiveFilters(int, bool, CArray<LONG, LONG>& arrRows)
{
    // The list is emptied so that the caller does not act on entries left from an earlier call.
    arrRows.RemoveAll();
}

bool CExtTreeGridWnd::FilterColumns(int, bool, IExtGridHeaderFilterPopup*, bool)
{
    return false;
}

bool CExtTreeGridWnd::FillFilterValuesFromRow(CStringArray&, int)
{
    return false;
}

void CExtTreeGridWnd::OnNodeDestroyed(CExtTreeGridCellNode* pNode)
{
    (void)pNode;
}
