#include "toolkit/grid/report/report_grid_data_provider.h"

#include "toolkit/grid/report/report_grid_column.h"
#include "toolkit/grid/report/report_grid_wnd.h"

IMPLEMENT_DYNCREATE(CExtReportGridDataProvider, CExtTreeGridDataProvider)

CExtReportGridDataProvider::CExtReportGridDataProvider(IMalloc* pBlockAlloc, IMalloc* pCellAlloc,
                                                       IMalloc* pStorageAlloc, ULONG nBlockGranularity)
    : CExtTreeGridDataProvider(pBlockAlloc, pCellAlloc, pStorageAlloc, nBlockGranularity)
{
    m_pNodeClass = RUNTIME_CLASS(CExtReportGridItem);
}

CExtReportGridDataProvider::~CExtReportGridDataProvider() {}

ULONG CExtReportGridDataProvider::GetColumnCount() const
{
    return CExtTreeGridDataProvider::GetColumnCount();
}

bool CExtReportGridDataProvider::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    if (!bColumns)
        return false;
    order.Empty();
    return true;
}

bool CExtReportGridDataProvider::MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    if (!bColumns)
        return false;
    return CExtTreeGridDataProvider::MoveSeries(bColumns, nFrom, nTo, pEvents);
}

CExtReportGridSortOrder* CExtReportGridDataProvider::GetSortOrder()
{
    return &m_sortOrder;
}

bool CExtReportGridDataProvider::SetSortOrder(const CExtReportGridSortOrder&, bool, CExtReportGridWnd*)
{
    return false;
}

bool CExtReportGridDataProvider::Regroup(CExtReportGridWnd*)
{
    return false;
}

bool CExtReportGridDataProvider::CanApplySortOrder(const CExtReportGridSortOrder&, CExtReportGridWnd*)
{
    return false;
}

void CExtReportGridDataProvider::HideEmptyGroupRows(INT, INT, CExtTreeGridCellNode*) {}

void CExtReportGridDataProvider::RemoveColumn(CExtReportGridColumn*) {}

ULONG CExtReportGridDataProvider::GetInactiveColumnCount() const
{
    return GetReservedColumnCount() - 1;
}

ULONG CExtReportGridDataProvider::GetActiveColumnCount() const
{
    return GetColumnCount();
}

bool CExtReportGridDataProvider::ActivateColumn(ULONG, LONG)
{
    return false;
}

bool CExtReportGridDataProvider::DeactivateColumn(ULONG, LONG)
{
    return false;
}

LONG CExtReportGridDataProvider::FindActiveColumn(const CExtReportGridColumn*)
{
    return -1;
}

LONG CExtReportGridDataProvider::FindInactiveColumn(const CExtReportGridColumn*)
{
    return -1;
}

CExtReportGridColumn* CExtReportGridDataProvider::GetActiveColumn(ULONG)
{
    return nullptr;
}

CExtReportGridColumn* CExtReportGridDataProvider::GetInactiveColumn(ULONG)
{
    return nullptr;
}

CExtGridCell* CExtReportGridDataProvider::GetItemCellAt(LONG, CExtReportGridItem*, CRuntimeClass*, bool, bool)
{
    return nullptr;
}

bool CExtReportGridDataProvider::SetItemCellAt(LONG, CExtReportGridItem*, const CExtGridCell*, bool, CRuntimeClass*,
                                               bool, bool)
{
    return false;
}

CExtGridCell* CExtReportGridDataProvider::GetItemCell(CExtReportGridColumn*, CExtReportGridItem*, CRuntimeClass*, bool,
                                                      bool)
{
    return nullptr;
}

bool CExtReportGridDataProvider::SetItemCell(CExtReportGridColumn*, CExtReportGridItem*, const CExtGridCell*, bool)
{
    return false;
}

LONG CExtReportGridDataProvider::StorageColumnOf(const CExtReportGridColumn*)
{
    return -1;
}

void CExtReportGridDataProvider::WriteHeaderMarks() {}

ULONG CExtReportGridDataProvider::Flatten(std::vector<CExtTreeGridCellNode*>&)
{
    return 0;
}

bool CExtReportGridDataProvider::BuildGroups(CExtReportGridWnd*, const std::vector<LONG>&)
{
    return false;
}
