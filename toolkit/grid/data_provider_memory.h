// CExtGridDataProviderMemory: the dense provider. Every column has an array
// with one cell pointer per row (null for an empty position), made on demand:
// a column whose cells were never created may have none. The column table and
// the arrays live in the storage allocator, cells and default cells in the
// cell allocator, blocks of AllocBlock (cell texts) in the block allocator.
//
// Missing allocators are made by the constructor: the cell allocator paged
// (256 blocks a page, zero-filled); the block allocator is the cell allocator
// when the block granularity is above 1, else a new direct one; the storage
// allocator is that direct block allocator when one was made, else a direct
// one of granularity 1024 (so growing arrays mostly keep their heap block).
// A failed creation raises the framework's memory exception.
//
// Rows may exist without columns. A failed growth of the arrays in InsertRows
// shrinks those already grown back and changes nothing. The join manager is
// told only of changes that happened.
#pragma once

#include "toolkit/grid/data_provider.h"

class CExtGridDataProviderMemory : public CExtGridDataProviderBL
{
    DECLARE_DYNCREATE(CExtGridDataProviderMemory)
public:
    explicit CExtGridDataProviderMemory(IMalloc* pBlockAlloc = nullptr, IMalloc* pCellAlloc = nullptr,
                                        IMalloc* pStorageAlloc = nullptr, ULONG nBlockGranularity = 1);
    ~CExtGridDataProviderMemory() override;

    void* AllocBlock(INT_PTR nBlockSize) override;
    void FreeBlock(void* pBlock) override;
    bool InsertColumns(ULONG nColNo, ULONG nInsertCount) override;
    bool InsertRows(ULONG nRowNo, ULONG nInsertCount) override;
    ULONG GetColumnCount() const override;
    ULONG GetRowCount() const override;
    bool RemoveColumns(ULONG nColNo, ULONG nRemoveCount) override;
    bool RemoveRows(ULONG nRowNo, ULONG nRemoveCount) override;
    // HeapMinimize of the block, cell and storage allocators, in this order.
    void MinimizeMemoryUsage() override;
    CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override;
    bool AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellSrc,
                         bool bReplace = false, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                         bool bUseColumnDefaultValue = true, ULONG* pnAffectedCellCount = nullptr) override;
    bool SortApply(bool bColumns, IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      IDataProviderEvents* pEvents = nullptr) override;
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override;
    // Columns move their table entry, rows their pointer in every array;
    // default cells move with their items.
    bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents = nullptr) override;
    // Without a column table only the counter grows. The first row swap of a
    // sort (counter 0) gives every column its array. Default cells follow
    // their items.
    bool SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                    bool bColumns) override;
    IMalloc* GetCellAllocator() override;
    // Rearranges the rows nFirst .. nFirst + nCount - 1 in one pass: the new
    // row nFirst + k is the old row nFirst + pnSources[k] (a permutation of
    // 0 .. nCount - 1) in every column, row default cells and the column
    // sort order following their rows; no events. False for a range past the
    // rows.
    bool PermuteRows(ULONG nFirst, ULONG nCount, const ULONG* pnSources);
    virtual bool SortValidateOrder(const CExtGridDataSortOrder& order, bool bColumns);
    virtual bool SortQuickSort(bool bColumns, IDataProviderEvents* pEvents, const CExtGridDataSortOrder& order,
                               LONG& nSwapCounter, LONG nLow, LONG nHigh);
    virtual int SortCompareSeries(ULONG nFirst, ULONG nSecond, bool bColumns, const CExtGridDataSortOrder& order);
    virtual int SortCompareCells(const CExtGridCell* pFirst, const CExtGridCell* pSecond);

    IMalloc* GetBlockAllocator() const { return m_pBlockAlloc; }
    IMalloc* GetStorageAllocator() const { return m_pStorageAlloc; }
    ULONG GetBlockGranularity() const { return m_nBlockGranularity; }
    // Whether column C has its array of cell pointers (false past the count).
    bool HasColumnArray(ULONG nColNo) const;

private:
    // The array of column C, made when missing and bCreate is set (null when
    // that fails or there are no rows).
    CExtGridCell** ColumnArray(ULONG nColNo, bool bCreate);
    void DestroyCells(CExtGridCell** pArray, ULONG nFirst, ULONG nCount);
    static bool ArrayBytes(ULONG nCount, SIZE_T* pnBytes);

    IMalloc* m_pBlockAlloc;
    IMalloc* m_pCellAlloc;
    IMalloc* m_pStorageAlloc;
    ULONG m_nBlockGranularity;
    ULONG m_nColumnCount;
    ULONG m_nRowCount;
    CExtGridCell*** m_pColumns;
};
