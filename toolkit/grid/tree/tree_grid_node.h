// CExtTreeGridCellNode: the cell that carries one tree node per row, kept in
// the tree provider's hidden first storage column. As a cell it is the extent
// layer (the row's height comes from it): assignment, cloning and the archive
// are the layer's and never touch the tree. The tree fields (counters,
// children, parent, siblings, indent, index in the parent, the expanded bit)
// are kept consistent by CExtTreeGridDataProvider alone; everyone else reads
// them.
//
// Hidden: bit 0x400 of the second style word. The root (no parent) is always
// expanded and never shown.
#pragma once

#include "toolkit/grid/cells/grid_cell_layers.h"

class CExtTreeGridDataProvider;

class CExtTreeGridCellNode : public CExtGCE<CExtGridCell>
{
    DECLARE_DYNCREATE(CExtTreeGridCellNode)
public:
    enum : DWORD
    {
        NODE_HIDDEN = 0x00000400, // second style word
    };
    typedef CTypedPtrArray<CPtrArray, CExtTreeGridCellNode*> node_array_t;

    explicit CExtTreeGridCellNode(CExtGridDataProvider* pDataProvider = nullptr);
    // Tells the tree provider its cell chain leads to (OnNodeDestroyed).
    ~CExtTreeGridCellNode() override;
    // With an allocator: a node of this class in it, for the same provider,
    // assigned from this one; without: the extent layer's clone.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;

    // 0 for a hidden node or the root, else the number of ancestors.
    virtual ULONG GetLevel() const;
    // -1: the provider's default indent.
    virtual INT GetIndent() const;
    virtual void SetIndent(INT nIndent);
    // 0 without children, 1 expanded, 2 collapsed.
    virtual INT GetExpandButtonState() const;
    virtual bool IsHidden() const;
    // Hides or shows the node through its provider's lists and counters.
    virtual void SetHidden(CExtTreeGridDataProvider& provider, bool bHide);
    // Not hidden, and every ancestor expanded and not hidden.
    virtual bool IsDisplayed() const;
    virtual void SetExpandedBit(bool bExpanded);
    virtual bool IsExpanded() const;
    // Walks up over previous siblings: with bDisplayed their displayed
    // counts, else their totals; hidden siblings count only with
    // bIncludeHidden, and without it a hidden ancestor gives -1. (false,
    // true) is the pre-order index, (true, false) the display row of a
    // displayed node; 0 for the root.
    virtual LONG GetFlatIndex(bool bDisplayed, bool bIncludeHidden) const;

    // The record, read directly.
    CExtTreeGridCellNode* GetParentNode() const { return m_pParent; }
    CExtTreeGridCellNode* GetNextSibling() const { return m_pNext; }
    CExtTreeGridCellNode* GetPrevSibling() const { return m_pPrev; }
    ULONG GetChildCount() const { return static_cast<ULONG>(m_arrChildren.GetSize()); }
    CExtTreeGridCellNode* GetChildAt(ULONG nIndex) const
    {
        return nIndex < GetChildCount() ? m_arrChildren.GetAt(static_cast<INT_PTR>(nIndex)) : nullptr;
    }
    ULONG GetIndexInParent() const { return m_nIndexInParent; }
    ULONG GetTotalCount() const { return m_nTotal; }
    ULONG GetDisplayedCount() const { return m_nDisplayed; }

private:
    friend class CExtTreeGridDataProvider;

    ULONG m_nTotal;
    ULONG m_nDisplayed;
    node_array_t m_arrChildren;
    CExtTreeGridCellNode* m_pParent;
    CExtTreeGridCellNode* m_pNext;
    CExtTreeGridCellNode* m_pPrev;
    INT m_nIndent;
    ULONG m_nIndexInParent;
    BYTE m_nState; // 0x01: expanded
};
