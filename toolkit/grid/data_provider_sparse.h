// CExtGridDataProviderSparse: stores only the cells that exist, in two hash
// maps that always hold the same cells: the position map (64-bit key to
// cell) and the cell map (cell to key). Keys are one-based: the cell of
// column C, row R has the low half C + 1 and the high half R + 1; the default
// cell of column C is kept under (C + 1, 0), that of row R under (0, R + 1).
// Inserting or removing columns re-keys the cells behind them, column
// defaults included; row defaults stay (and the other way round for rows).
//
// AssignCellRange touches only stored cells (with a source over an empty
// rectangle it counts 0 and creates nothing). Without a runtime class or the
// find-default flag, ForEachCellInRanges walks the stored cells of the set,
// each once, in no particular order, and counts only the cells it reports.
// Both cost what the rectangle or set covers, or the stored cells when they
// are fewer, never the sheet's extent.
//
// Missing allocators are made by the constructor: a paged cell allocator
// (256 blocks a page, zero-filled); the block allocator is the cell allocator
// when the block granularity is above 1, else a direct one. A failed
// creation raises the framework's memory exception.
#pragma once

#include "toolkit/grid/data_provider.h"

class CExtGridDataProviderSparse : public CExtGDPF<CExtGDPI<CExtGridDataProvider>>
{
    DECLARE_DYNCREATE(CExtGridDataProviderSparse)
public:
    explicit CExtGridDataProviderSparse(IMalloc* pBlockAlloc = nullptr, IMalloc* pCellAlloc = nullptr,
                                        ULONG nBlockGranularity = 1);
    ~CExtGridDataProviderSparse() override;

    void* AllocBlock(INT_PTR nBlockSize) override;
    void FreeBlock(void* pBlock) override;
    bool InsertColumns(ULONG nColNo, ULONG nInsertCount) override;
    bool InsertRows(ULONG nRowNo, ULONG nInsertCount) override;
    ULONG GetColumnCount() const override;
    ULONG GetRowCount() const override;
    bool RemoveColumns(ULONG nColNo, ULONG nRemoveCount) override;
    bool RemoveRows(ULONG nRowNo, ULONG nRemoveCount) override;
    void MinimizeMemoryUsage() override;
    bool SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell) override;
    bool SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell) override;
    void DeleteRowDefaultCells() override;
    void DeleteColumnDefaultCells() override;
    CExtGridCell* GetRowDefaultCell(ULONG nRowNo) override;
    CExtGridCell* GetColumnDefaultCell(ULONG nColNo) override;
    CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override;
    bool AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellSrc,
                         bool bReplace = false, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                         bool bUseColumnDefaultValue = true, ULONG* pnAffectedCellCount = nullptr) override;
    bool SetOuterItemCounts(ULONG nColumns, ULONG nRows) override;
    void GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const override;
    bool SortApply(bool bColumns, IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override;
    // Moving and swapping re-key the cells of the items concerned, default
    // cells included.
    bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;
    bool SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                    bool bColumns) override;
    bool ForEachCellInRanges(const CExtGridRangeSet& rangeSet, IDataProviderForEachCallBack* pCallBack,
                             LPVOID pParam = nullptr, ULONG* pnWalkIndex = nullptr, ULONG* pnColNo = nullptr,
                             ULONG* pnRowNo = nullptr, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = false,
                             bool bUseColumnDefaultValue = true) override;
    virtual bool SortValidateOrder(const CExtGridDataSortOrder& order, bool bColumns);
    virtual bool SortQuickSort(bool bColumns, IDataProviderEvents* pEvents, const CExtGridDataSortOrder& order,
                               LONG& nSwapCounter, LONG nLow, LONG nHigh);
    virtual int SortCompareSeries(ULONG nFirst, ULONG nSecond, bool bColumns, const CExtGridDataSortOrder& order);
    virtual int SortCompareCells(const CExtGridCell* pFirst, const CExtGridCell* pSecond);

    IMalloc* GetBlockAllocator() const { return m_pBlockAlloc; }
    IMalloc* GetCellAllocator() const { return m_pCellAlloc; }
    // Stored cells, default cells included, and whether both maps agree on
    // every one of them.
    INT_PTR GetStoredCellCount() const { return m_mapPositions.GetCount(); }
    bool AreMapsConsistent() const;

    static ULONGLONG MakeKey(ULONG nColumnKey, ULONG nRowKey)
    {
        return static_cast<ULONGLONG>(nColumnKey) | (static_cast<ULONGLONG>(nRowKey) << 32);
    }

private:
    typedef CExtHashMapT<ULONGLONG, ULONGLONG, CExtGridCell*, CExtGridCell*> position_map_t;
    typedef CExtHashMapT<CExtGridCell*, CExtGridCell*, ULONGLONG, ULONGLONG> cell_map_t;

    CExtGridCell* Stored(ULONGLONG nKey) const;
    // Enters a cell in both maps; on failure it is destroyed and the memory
    // exception goes on.
    void Store(ULONGLONG nKey, CExtGridCell* pCell);
    // Takes a cell out of both maps and destroys it.
    void Destroy(ULONGLONG nKey, CExtGridCell* pCell);
    bool SetDefaultCell(ULONGLONG nKey, const CExtGridCell* pCell);
    void DeleteDefaultCells(bool bColumns);
    // Inserting (nDelta > 0) or removing (nDelta < 0) at a one-based key of
    // one half: the cells behind move, removed ones are destroyed.
    void Rekey(bool bColumns, ULONG nFirstKey, ULONG nCount, bool bInsert);
    // Gives the cells of items nFirst..nLast (zero-based, default cells
    // included) the item index that newIndex answers for theirs.
    template <class NEW_INDEX>
    void Remap(bool bColumns, ULONG nFirst, ULONG nLast, NEW_INDEX newIndex);

    IMalloc* m_pBlockAlloc;
    IMalloc* m_pCellAlloc;
    ULONG m_nBlockGranularity;
    ULONG m_nColumnCountPlusOne;
    ULONG m_nRowCountPlusOne;
    ULONG m_nOuterColumnCount;
    ULONG m_nOuterRowCount;
    position_map_t m_mapPositions;
    cell_map_t m_mapCells;
};
