/*
 * Implements the tree side of the node cell: state bits, level, indent and the index arithmetic
 * that turns a node into a row number. Most methods read the links and counters that the tree
 * provider keeps. Hiding is handed to the provider because it changes the lists and ancestors'
 * counters too. The destructor reports to the provider reached through the cell's provider link,
 * if that link leads to a tree.
 */
#include "toolkit/grid/tree/tree_grid_node.h"

#include "toolkit/grid/tree/tree_grid_data_provider.h"

IMPLEMENT_DYNCREATE(CExtTreeGridCellNode, CExtGridCell)

CExtTreeGridCellNode::CExtTreeGridCellNode(CExtGridDataProvider* pDataProvider)
    : CExtGCE<CExtGridCell>(pDataProvider), m_nTotal(0), m_nDisplayed(0), m_pParent(nullptr), m_pNext(nullptr),
      m_pPrev(nullptr), m_nIndent(-1), m_nIndexInParent(0), m_nState(0)
{}

CExtTreeGridCellNode::~CExtTreeGridCellNode()
{
    if (CExtTreeGridDataProvider* pTree = CExtTreeGridDataProvider::FromCellProvider(GetDataProvider()))
        pTree->OnNodeDestroyed(this);
}

CExtGridCell* CExtTreeGridCellNode::Clone(IMalloc* pMalloc) const
{
    if (pMalloc != nullptr)
        return CExtGridCell::CloneAs(*this, pMalloc);
    return CExtGridCell::CloneOnHeap(*this);
}

ULONG CExtTreeGridCellNode::GetLevel() const
{
    if (m_pParent == nullptr || IsHidden())
        return 0;
    ULONG nLevel = 0;
    for (const CExtTreeGridCellNode* pNode = m_pParent; pNode != nullptr; pNode = pNode->m_pParent)
        ++nLevel;
    return nLevel;
}

INT CExtTreeGridCellNode::GetIndent() const
{
    return m_nIndent;
}

void CExtTreeGridCellNode::SetIndent(INT nIndent)
{
    m_nIndent = nIndent;
}

INT CExtTreeGridCellNode::GetExpandButtonState() const
{
    if (m_arrChildren.GetSize() == 0)
        return 0;
    return IsExpanded() ? 1 : 2;
}

bool CExtTreeGridCellNode::IsHidden() const
{
    return (GetStyleEx() & NODE_HIDDEN) != 0;
}

void CExtTreeGridCellNode::SetHidden(CExtTreeGridDataProvider& provider, bool bHide)
{
    provider.SetNodeHidden(this, bHide);
}

bool CExtTreeGridCellNode::IsDisplayed() const
{
    if (m_pParent == nullptr || IsHidden())
        return false;
    // A collapsed or hidden ancestor at any height is enough to take the node off the display, so
    // the walk goes up to the root.
    for (const CExtTreeGridCellNode* pNode = m_pParent; pNode != nullptr; pNode = pNode->m_pParent)
        if (!pNode->IsExpanded() || pNode->IsHidden())
            return false;
    return true;
}

void CExtTreeGridCellNode::SetExpandedBit(bool bExpanded)
{
    m_nState = static_cast<BYTE>(bExpanded ? (m_nState | 0x01) : (m_nState & ~0x01));
}

bool CExtTreeGridCellNode::IsExpanded() const
{
    return m_pParent == nullptr || (m_nState & 0x01) != 0;
}

// Sums whole sibling subtrees instead of visiting nodes. Let the root have A and B, and A have
// leaves A1 and A2. For the pre-order index, B skips A's total 2 plus A itself and gets 3; A2
// counts A1 as 1, then adds 1 for its parent A and gets 2.
LONG CExtTreeGridCellNode::GetFlatIndex(bool bDisplayed, bool bIncludeHidden) const
{
    if (m_pParent == nullptr)
        return 0;
    if (!bIncludeHidden && m_pParent->IsHidden())
        return -1;
    LONG nIndex = 0;
    for (const CExtTreeGridCellNode* pNode = this;;)
    {
        for (const CExtTreeGridCellNode* pPrev = pNode->m_pPrev; pPrev != nullptr; pPrev = pPrev->m_pPrev)
            if (bIncludeHidden || !pPrev->IsHidden())
                nIndex += static_cast<LONG>(bDisplayed ? pPrev->m_nDisplayed : pPrev->m_nTotal) + 1;
        const CExtTreeGridCellNode* pParent = pNode->m_pParent;
        if (pParent->m_pParent == nullptr)
            return nIndex;
        if (!bIncludeHidden && pParent->IsHidden())
            return -1;
        ++nIndex;
        pNode = pParent;
    }
}
