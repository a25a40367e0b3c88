#include "toolkit/grid/report/report_grid_item.h"

#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/report/report_grid_wnd.h"

IMPLEMENT_SERIAL(CExtReportGridItem, CExtTreeGridCellNode, VERSIONABLE_SCHEMA | 1)

namespace {

// The storage provider of the item's grid, where preview cells live.
CExtGridDataProviderMemory* ItemStorage(CExtReportGridWnd* pGrid)
{
    if (pGrid == nullptr)
        return nullptr;
    return &pGrid->GetReportProvider().GetStorage();
}

} // namespace

CExtReportGridItem::CExtReportGridItem(CExtGridDataProvider* pDataProvider)
    : CExtTreeGridCellNode(pDataProvider), m_pPreviewCell(nullptr), m_pOwnerGrid(nullptr)
{}

CExtReportGridItem::~CExtReportGridItem()
{
    FreePreviewCell();
}

void CExtReportGridItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CExtTreeGridCellNode::Serialize(ar);
        if (m_pPreviewCell == nullptr)
        {
            ar << DWORD(0);
            return;
        }
        ar << DWORD(1);
        StoreGridCellToArchive(*m_pPreviewCell, ar, true);
        return;
    }
    FreePreviewCell();
    CExtTreeGridCellNode::Serialize(ar);
    DWORD dwFlag = 0;
    ar >> dwFlag;
    if ((dwFlag & 1) == 0)
        return;
    // A preview is loaded into the allocator of the grid's storage: an item
    // without its grid cannot take one.
    CExtGridDataProviderMemory* pStorage = ItemStorage(m_pOwnerGrid);
    if (pStorage == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    CExtGridCell* pCell = LoadGridCellFromArchive(ar, pStorage->GetCellAllocator(), true);
    if (pCell != nullptr)
    {
        pCell->SetDataProvider(pStorage);
        m_pPreviewCell = pCell;
    }
}

void CExtReportGridItem::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    FreePreviewCell();
    CExtTreeGridCellNode::Assign(other);
    const CExtReportGridItem* pItem = dynamic_cast<const CExtReportGridItem*>(&other);
    if (pItem == nullptr || pItem->m_pPreviewCell == nullptr)
        return;
    CExtGridDataProviderMemory* pStorage = ItemStorage(m_pOwnerGrid);
    if (pStorage == nullptr)
        return;
    CExtGridCell* pCopy = pItem->m_pPreviewCell->Clone(pStorage->GetCellAllocator());
    if (pCopy == nullptr)
        return;
    pCopy->SetDataProvider(pStorage);
    m_pPreviewCell = pCopy;
}

CExtGridCell* CExtReportGridItem::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

bool CExtReportGridItem::AccessExtraSpace(INT& nExtraSpace, bool bGet, bool bAfter)
{
    if (!bGet)
        return false;
    if (m_pOwnerGrid == nullptr)
    {
        nExtraSpace = 0;
        return false;
    }
    nExtraSpace = m_pOwnerGrid->GetItemExtraSpace(this, bAfter);
    return true;
}

LONG CExtReportGridItem::GetStorageRowIndex(bool bDisplayedCounters) const
{
    // A child of a flat root (no node below the root has children) sits at
    // its index among the root's children; otherwise the flat index walks
    // the tree. (Going by the order's group count alone would misplace rows
    // while group rows outlive their grouping, e.g. after the grouping
    // column was removed without a regroup.)
    const CExtTreeGridCellNode* pParent = GetParentNode();
    if (!bDisplayedCounters && pParent != nullptr && pParent->GetParentNode() == nullptr &&
        pParent->GetTotalCount() == pParent->GetChildCount())
        return static_cast<LONG>(GetIndexInParent());
    return GetFlatIndex(bDisplayedCounters, true);
}

void CExtReportGridItem::FreePreviewCell()
{
    if (m_pPreviewCell == nullptr || m_pOwnerGrid == nullptr)
        return;
    CExtGridCell* pCell = m_pPreviewCell;
    m_pPreviewCell = nullptr;
    CExtGridDataProviderBL* pProvider = dynamic_cast<CExtGridDataProviderBL*>(pCell->GetDataProvider());
    DestroyGridCell(pCell, pProvider != nullptr ? pProvider->GetCellAllocator() : nullptr);
}

CExtGridCell* CExtReportGridItem::GetPreviewCell(CRuntimeClass* pInitRTC)
{
    if (m_pPreviewCell != nullptr || pInitRTC == nullptr)
        return m_pPreviewCell;
    CExtGridDataProviderMemory* pStorage = ItemStorage(m_pOwnerGrid);
    if (pStorage == nullptr)
        return nullptr;
    CExtGridCell* pCell = CreateGridCellFromClass(pInitRTC, pStorage->GetCellAllocator(), false);
    if (pCell == nullptr)
        return nullptr;
    pCell->SetDataProvider(pStorage);
    pCell->ModifyStyleEx(0, EGCSEX_UNDEFINED);
    m_pPreviewCell = pCell;
    return pCell;
}
