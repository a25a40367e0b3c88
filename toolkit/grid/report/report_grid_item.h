// CExtReportGridItem: one row node of the report grid, a data row (no
// children) or a group row the provider made when regrouping. A data row may
// carry a preview cell, kept in the allocator of the owner grid's storage.
//
// Archive: the node cell's (the extent layer's), a word 1 when a preview
// cell follows (with its class), else 0.
#pragma once

#include "toolkit/grid/tree/tree_grid_node.h"

class CExtReportGridWnd;

class CExtReportGridItem : public CExtTreeGridCellNode
{
    DECLARE_SERIAL(CExtReportGridItem)
public:
    explicit CExtReportGridItem(CExtGridDataProvider* pDataProvider = nullptr);
    // Frees the preview cell, then tells the owner grid (the node's
    // destruction tells the tree provider).
    ~CExtReportGridItem() override;

    // ---- the operations of the cell table ----------------------------------------------
    void Serialize(CArchive& ar) override;
    // Frees the own preview, assigns the node part, clones the other's
    // preview into this item's grid (none without an owner grid).
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Reading asks the owner grid's GetItemExtraSpace (0 and false without
    // one); writing is refused.
    bool AccessExtraSpace(INT& nExtraSpace, bool bGet = true, bool bAfter = true) override;

    // ---- its own operations, in slot order ----------------------------------------------
    // The pre-order index (the flat index with hidden nodes), read directly
    // from the index in the parent while the tree is flat.
    virtual LONG GetStorageRowIndex(bool bDisplayedCounters = false) const;
    virtual void FreePreviewCell();
    // The preview cell; with a class and none yet, one made in the owner
    // grid's storage allocator.
    virtual CExtGridCell* GetPreviewCell(CRuntimeClass* pInitRTC = nullptr);

    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwnerGrid; }
    void SetOwnerGrid(CExtReportGridWnd* pGrid) { m_pOwnerGrid = pGrid; }

protected:
    CExtGridCell* m_pPreviewCell;
    CExtReportGridWnd* m_pOwnerGrid;
};
