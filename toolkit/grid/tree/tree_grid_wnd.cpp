#include "toolkit/grid/tree/tree_grid_wnd.h"

IMPLEMENT_DYNCREATE(CExtTreeGridWnd, CExtGridWnd)

CExtTreeGridWnd::CExtTreeGridWnd() {}

CExtTreeGridWnd::~CExtTreeGridWnd() {}

void CExtTreeGridWnd::OnNodeDestroyed(CExtTreeGridCellNode* pNode)
{
    (void)pNode;
}
