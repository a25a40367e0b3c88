// CExtTreeGridWnd: the grid window over a tree provider. Column 0 is the
// tree column: its cells are shifted right by the row's outline, the outline
// (dotted lines and expand buttons) is painted in front of them, clicks and
// keys expand and collapse nodes, and the tree operations of the provider
// are offered with node handles (a handle is the node itself).
#pragma once

#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/tree/tree_grid_data_provider.h"

class CExtTreeGridWnd : public CExtGridWnd, public CExtTreeGridDataProvider::ITreeDataProviderEvents
{
    DECLARE_DYNCREATE(CExtTreeGridWnd)
public:
    CExtTreeGridWnd();
    ~CExtTreeGridWnd() override;

    // The tree provider's node-destroyed hook; does nothing.
    virtual void OnNodeDestroyed(CExtTreeGridCellNode* pNode);

    // Sorting children tells these; they do nothing.
    void OnSortChildrenBegin() override {}
    void OnSortChildrenEnd() override {}
    void OnChildrenExchanged(CExtTreeGridCellNode* pNode1, CExtTreeGridCellNode* pNode2, LONG nExchangeCount) override
    {
        (void)pNode1, (void)pNode2, (void)nExchangeCount;
    }
};
