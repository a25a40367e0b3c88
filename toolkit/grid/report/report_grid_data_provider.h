// CExtReportGridDataProvider: the report grid's provider, a tree provider
// whose nodes are CExtReportGridItem and whose reserved columns hold the
// inactive columns. It owns the report sort order and rebuilds the group
// rows from it (Regroup).
//
// Storage columns: 0 the node column; 1 .. reserved - 1 the inactive
// columns in their inactive order; then the view's outer columns; then the
// active columns in view order. A column is the cell of its storage column in
// the view's top header row.
//
// Regroup: the header marks, the flattening (group rows dropped, data rows
// made children of the root in storage order, hidden ones shown), the sort
// of the storage rows by the order, the group rows built over the sorted
// data rows in one pass over the storage, the hidden data rows hidden again
// and the groups left with no shown row hidden.
#pragma once

#include "toolkit/grid/report/report_grid_item.h"
#include "toolkit/grid/report/report_grid_sort_order.h"
#include "toolkit/grid/tree/tree_grid_data_provider.h"

class CExtReportGridColumn;
class CExtReportGridWnd;

class CExtReportGridDataProvider : public CExtTreeGridDataProvider
{
    DECLARE_DYNCREATE(CExtReportGridDataProvider)
public:
    explicit CExtReportGridDataProvider(IMalloc* pBlockAlloc = nullptr, IMalloc* pCellAlloc = nullptr,
                                        IMalloc* pStorageAlloc = nullptr, ULONG nBlockGranularity = 32);
    ~CExtReportGridDataProvider() override;

    // ---- the tree provider ------------------------------------------------------------
    ULONG GetColumnCount() const override;
    // Columns: an empty order (true); rows: false.
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override;
    // Columns move in the storage; rows are refused.
    bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;

    // ---- its own operations, in slot order --------------------------------------------
    virtual CExtReportGridSortOrder* GetSortOrder();
    // The own order passed in succeeds at once; CanApplySortOrder must pass;
    // an equal order changes nothing; else it is copied and, when asked, the
    // groups are rebuilt (with no owner grid for new group rows).
    virtual bool SetSortOrder(const CExtReportGridSortOrder& order, bool bRegroup, CExtReportGridWnd* pGridForMessages);
    // False only for a sort entry whose column this provider does not hold.
    virtual bool Regroup(CExtReportGridWnd* pGrid);
    virtual bool CanApplySortOrder(const CExtReportGridSortOrder& order, CExtReportGridWnd* pGridForMessages);
    virtual void HideEmptyGroupRows(INT nMaxDepth, INT nDepth, CExtTreeGridCellNode* pNode = nullptr);
    // Drops the column from the order (a grouping entry lowers the group
    // count) and removes its storage column with every cell in it.
    virtual void RemoveColumn(CExtReportGridColumn* pColumn);
    virtual ULONG GetInactiveColumnCount() const;
    virtual ULONG GetActiveColumnCount() const;
    virtual bool ActivateColumn(ULONG nInactiveIndex, LONG nPosition = -1);
    virtual bool DeactivateColumn(ULONG nActiveIndex, LONG nInactivePosition = -1);
    virtual LONG FindActiveColumn(const CExtReportGridColumn* pColumn);
    virtual LONG FindInactiveColumn(const CExtReportGridColumn* pColumn);
    virtual CExtReportGridColumn* GetActiveColumn(ULONG nIndex);
    virtual CExtReportGridColumn* GetInactiveColumn(ULONG nIndex);
    // View column (outer columns included) of an item.
    virtual CExtGridCell* GetItemCellAt(LONG nColNo, CExtReportGridItem* pItem, CRuntimeClass* pInitRTC = nullptr,
                                        bool bAutoFindValue = true, bool bUseColumnDefaultValue = true);
    virtual bool SetItemCellAt(LONG nColNo, CExtReportGridItem* pItem, const CExtGridCell* pCell, bool bReplace = false,
                               CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                               bool bUseColumnDefaultValue = true);
    // Null when the column is neither active nor inactive here.
    virtual CExtGridCell* GetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem,
                                      CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                                      bool bUseColumnDefaultValue = true);
    virtual bool SetItemCell(CExtReportGridColumn* pColumn, CExtReportGridItem* pItem, const CExtGridCell* pCell,
                             bool bReplace = false);

    // The storage column of a column (active: index + storage outer columns;
    // inactive: index + 1), or -1.
    LONG StorageColumnOf(const CExtReportGridColumn* pColumn);

protected:
    // Regroup's steps.
    void WriteHeaderMarks();
    ULONG Flatten(std::vector<CExtTreeGridCellNode*>& hidden);
    bool BuildGroups(CExtReportGridWnd* pGrid, const std::vector<LONG>& groupColumns);

    CExtReportGridSortOrder m_sortOrder;
};
