/*
 * Keeps the cells of a dense grid as a table of column pointers, where each entry points at an
 * array with one cell pointer per row, and does the inserting, removing, filling and reordering on
 * those arrays. An entry may be null, which reads as a column of empty positions; ColumnArray
 * makes the array once a cell has to be stored. Cells, text blocks and arrays each have an
 * allocator slot, though one allocator may fill several. Inserts secure their memory before they
 * shift pointers, and OnStructureChanged is called only after the new count is set. Sorting is
 * handed to grid_sort, which works on this provider.
 */
#include "toolkit/grid/data_provider_memory.h"

#include "toolkit/grid/sort_series.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Dynamic creation constructs the object with no arguments, so every constructor parameter must
// keep a default value.
IMPLEMENT_DYNCREATE(CExtGridDataProviderMemory, CExtGridDataProviderBL)

CExtGridDataProviderMemory::CExtGridDataProviderMemory(IMalloc* pBlockAlloc, IMalloc* pCellAlloc,
                                                       IMalloc* pStorageAlloc, ULONG nBlockGranularity)
    : m_pBlockAlloc(nullptr), m_pCellAlloc(nullptr), m_pStorageAlloc(nullptr),
      m_nBlockGranularity(nBlockGranularity < 2 ? 1 : nBlockGranularity), m_nColumnCount(0), m_nRowCount(0),
      m_pColumns(nullptr)
{
    // These bits are added to whatever the base constructors put into the flags, not assigned over
    // them.
    m_dwProviderFlags |= PROVIDER_RESORT_COLUMNS | PROVIDER_RESORT_ROWS;
    // Each slot holds one reference of its own, also when the same allocator fills two slots, so
    // the destructor can release all three without comparing them.
    if (pBlockAlloc != nullptr)
        (m_pBlockAlloc = pBlockAlloc)->AddRef();
    if (pStorageAlloc != nullptr)
        (m_pStorageAlloc = pStorageAlloc)->AddRef();
    if (pCellAlloc != nullptr)
        (m_pCellAlloc = pCellAlloc)->AddRef();
    else
        m_pCellAlloc = CreateCellAllocator(256, false, nullptr, true, 1);
    bool bDirectBlocks = false;
    // The fallbacks build on each other: without a cell allocator no block allocator is made, and
    // without a block allocator no storage allocator, so one failure falls through to the common
    // check below.
    if (m_pCellAlloc != nullptr && m_pBlockAlloc == nullptr)
    {
        // With a granularity above 1 the text blocks share the cell allocator, AllocBlock having
        // rounded their sizes; with 1 the sizes stay arbitrary and the blocks get an allocator of
        // their own.
        if (m_nBlockGranularity > 1)
        {
            (m_pBlockAlloc = m_pCellAlloc)->AddRef();
        }
        else
        {
            m_pBlockAlloc = CreateCellAllocator(1, false, nullptr, true, 1);
            bDirectBlocks = true;
        }
    }
    if (m_pBlockAlloc != nullptr && m_pStorageAlloc == nullptr)
    {
        // Only a block allocator made just above is shared with the arrays; one passed in by the
        // caller, or the cell allocator, is not.
        if (bDirectBlocks)
            (m_pStorageAlloc = m_pBlockAlloc)->AddRef();
        else
            m_pStorageAlloc = CreateCellAllocator(1, false, nullptr, true, 1024);
    }
    if (m_pCellAlloc == nullptr || m_pBlockAlloc == nullptr || m_pStorageAlloc == nullptr)
    {
        // A constructor that throws never gets its own destructor run, so the references taken so
        // far are given back here.
        for (IMalloc* pAlloc : {m_pBlockAlloc, m_pCellAlloc, m_pStorageAlloc})
            if (pAlloc != nullptr)
                pAlloc->Release();
        AfxThrowMemoryException();
    }
}

// The order matters: cells go first, then the arrays that pointed at them, then the default cells,
// and the allocators last, because a cell being destroyed may still return its text through
// FreeBlock.
CExtGridDataProviderMemory::~CExtGridDataProviderMemory()
{
    RemoveAllCells();
    if (m_pColumns != nullptr)
    {
        for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
            if (m_pColumns[nColumn] != nullptr)
            {
                // RemoveAllCells ends early with false when a framework exception occurs; this
                // second sweep destroys what it left and finds only null entries otherwise.
                DestroyCells(m_pColumns[nColumn], 0, m_nRowCount);
                m_pStorageAlloc->Free(m_pColumns[nColumn]);
            }
        m_pStorageAlloc->Free(m_pColumns);
        m_pColumns = nullptr;
    }
    // The default cells live in the cell allocator, so they must be gone before it is released;
    // the base destructor would run too late for that.
    DeleteColumnDefaultCells();
    DeleteRowDefaultCells();
    m_pBlockAlloc->Release();
    m_pCellAlloc->Release();
    m_pStorageAlloc->Release();
}

// Gives the byte size of an array of nCount pointers, or false when it passes half the SIZE_T
// range. With 4-byte pointers the largest count accepted is 536870911; with 8-byte pointers no
// 32-bit count is refused.
bool CExtGridDataProviderMemory::ArrayBytes(ULONG nCount, SIZE_T* pnBytes)
{
    if (static_cast<ULONGLONG>(nCount) * sizeof(void*) > static_cast<ULONGLONG>(static_cast<SIZE_T>(-1) >> 1))
        return false;
    *pnBytes = static_cast<SIZE_T>(nCount) * sizeof(void*);
    return true;
}

// Destroys the cells in a part of one column array and nulls their entries; the array itself
// stays. The caller keeps the range within the row count, as nothing is checked here.
void CExtGridDataProviderMemory::DestroyCells(CExtGridCell** pArray, ULONG nFirst, ULONG nCount)
{
    for (ULONG i = 0; i < nCount; ++i)
        if (pArray[nFirst + i] != nullptr)
        {
            DestroyGridCell(pArray[nFirst + i], m_pCellAlloc);
            pArray[nFirst + i] = nullptr;
        }
}

// Returns the column's array, or null when it is missing and bCreate is false, when there are no
// rows, or when memory fails. Callers must therefore read null as "no cells" or as a failure
// depending on what they asked for. The column index is not checked.
CExtGridCell** CExtGridDataProviderMemory::ColumnArray(ULONG nColNo, bool bCreate)
{
    CExtGridCell** pArray = m_pColumns[nColNo];
    if (pArray != nullptr || !bCreate || m_nRowCount == 0)
        return pArray;
    SIZE_T nBytes = 0;
    if (!ArrayBytes(m_nRowCount, &nBytes))
        return nullptr;
    pArray = static_cast<CExtGridCell**>(m_pStorageAlloc->Alloc(nBytes));
    if (pArray == nullptr)
        return nullptr;
    // Null marks an empty position, so a new array must be zeroed before anyone can see it.
    std::memset(pArray, 0, nBytes);
    m_pColumns[nColNo] = pArray;
    return pArray;
}

bool CExtGridDataProviderMemory::HasColumnArray(ULONG nColNo) const
{
    return nColNo < m_nColumnCount && m_pColumns[nColNo] != nullptr;
}

void* CExtGridDataProviderMemory::AllocBlock(INT_PTR nBlockSize)
{
    if (nBlockSize <= 0)
        return nullptr;
    // The size is rounded up to a multiple of the granularity: with a granularity of 16, a request
    // for 20 bytes leaves a rest of 4 and becomes 32. A size that would wrap around in the
    // rounding gives null.
    const SIZE_T nSize = static_cast<SIZE_T>(nBlockSize);
    const SIZE_T nRest = nSize % m_nBlockGranularity;
    if (nRest != 0 && nSize > static_cast<SIZE_T>(-1) - (m_nBlockGranularity - nRest))
        return nullptr;
    return m_pBlockAlloc->Alloc(nRest == 0 ? nSize : nSize + (m_nBlockGranularity - nRest));
}

void CExtGridDataProviderMemory::FreeBlock(void* pBlock)
{
    if (pBlock != nullptr)
        m_pBlockAlloc->Free(pBlock);
}

ULONG CExtGridDataProviderMemory::GetColumnCount() const
{
    return m_nColumnCount;
}

ULONG CExtGridDataProviderMemory::GetRowCount() const
{
    return m_nRowCount;
}

IMalloc* CExtGridDataProviderMemory::GetCellAllocator()
{
    return m_pCellAlloc;
}

void CExtGridDataProviderMemory::MinimizeMemoryUsage()
{
    // One allocator may fill several slots and is then asked more than once.
    m_pBlockAlloc->HeapMinimize();
    m_pCellAlloc->HeapMinimize();
    m_pStorageAlloc->HeapMinimize();
}

bool CExtGridDataProviderMemory::InsertColumns(ULONG nColNo, ULONG nInsertCount)
{
    bool bDone = false;
    if (!CheckInsert(m_nColumnCount, nColNo, nInsertCount, &bDone))
        return false;
    if (bDone)
        return true;
    const ULONG nNewCount = m_nColumnCount + nInsertCount;
    SIZE_T nBytes = 0;
    if (!ArrayBytes(nNewCount, &nBytes))
        return false;
    // When Realloc fails the old table stays valid and m_pColumns still points at it, so returning
    // false leaves the provider as it was.
    CExtGridCell*** pTable = static_cast<CExtGridCell***>(
        m_pColumns == nullptr ? m_pStorageAlloc->Alloc(nBytes) : m_pStorageAlloc->Realloc(m_pColumns, nBytes));
    if (pTable == nullptr)
        return false;
    // The columns from nColNo on move up to open the gap. Inserting 2 columns at 1 into 5 moves
    // entries 1 to 4 to places 3 to 6, and entries 1 and 2 are then nulled, since they still hold
    // copies of moved pointers.
    std::memmove(pTable + nColNo + nInsertCount, pTable + nColNo,
                 static_cast<SIZE_T>(m_nColumnCount - nColNo) * sizeof(void*));
    std::memset(pTable + nColNo, 0, static_cast<SIZE_T>(nInsertCount) * sizeof(void*));
    m_pColumns = pTable;
    m_nColumnCount = nNewCount;
    // The new columns get their arrays; those that cannot are made on demand.
    for (ULONG i = 0; i < nInsertCount; ++i)
        if (ColumnArray(nColNo + i, true) == nullptr)
            break;
    OnStructureChanged(true, true, nColNo, nInsertCount, true);
    return true;
}

// Works in two passes so that a failure changes no row: the first only enlarges the arrays, the
// second shifts the cells once every array has room.
bool CExtGridDataProviderMemory::InsertRows(ULONG nRowNo, ULONG nInsertCount)
{
    bool bDone = false;
    if (!CheckInsert(m_nRowCount, nRowNo, nInsertCount, &bDone))
        return false;
    if (bDone)
        return true;
    // Without columns there are no arrays to grow, only the count (and the
    // sort orders keyed by rows).
    if (m_nColumnCount == 0)
    {
        m_nRowCount += nInsertCount;
        OnStructureChanged(false, true, nRowNo, nInsertCount, true);
        return true;
    }
    const ULONG nOldCount = m_nRowCount, nNewCount = m_nRowCount + nInsertCount;
    SIZE_T nOldBytes = 0, nNewBytes = 0;
    if (!ArrayBytes(nNewCount, &nNewBytes) || !ArrayBytes(nOldCount, &nOldBytes))
        return false;
    // Runs from the last column to the first; on a failure the columns already grown are therefore
    // exactly those with a higher index.
    for (ULONG nColumn = m_nColumnCount; nColumn-- > 0;)
    {
        // A missing array needs no growing: ColumnArray makes it later with the row count of that
        // time.
        if (m_pColumns[nColumn] == nullptr)
            continue;
        CExtGridCell** pArray = static_cast<CExtGridCell**>(m_pStorageAlloc->Realloc(m_pColumns[nColumn], nNewBytes));
        if (pArray != nullptr)
        {
            m_pColumns[nColumn] = pArray;
            continue;
        }
        // Back to the old size for the columns already grown.
        for (ULONG nGrown = nColumn + 1; nGrown < m_nColumnCount; ++nGrown)
        {
            if (m_pColumns[nGrown] == nullptr)
                continue;
            // An array that cannot be shrunk keeps its larger block, which does no harm because
            // the row count, not the block size, limits every access.
            void* pShrunk = nOldBytes == 0 ? nullptr : m_pStorageAlloc->Realloc(m_pColumns[nGrown], nOldBytes);
            if (pShrunk != nullptr)
                m_pColumns[nGrown] = static_cast<CExtGridCell**>(pShrunk);
        }
        return false;
    }
    for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
    {
        CExtGridCell** pArray = m_pColumns[nColumn];
        if (pArray == nullptr)
            continue;
        // Inserting 3 rows at 4 into 10 moves entries 4 to 9 to places 7 to 12 and nulls entries 4
        // to 6. Together the two calls set every entry from nRowNo up to the new count, so no
        // uninitialized memory from the growing remains.
        std::memmove(pArray + nRowNo + nInsertCount, pArray + nRowNo,
                     static_cast<SIZE_T>(nOldCount - nRowNo) * sizeof(void*));
        std::memset(pArray + nRowNo, 0, static_cast<SIZE_T>(nInsertCount) * sizeof(void*));
    }
    m_nRowCount = nNewCount;
    OnStructureChanged(false, true, nRowNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderMemory::RemoveColumns(ULONG nColNo, ULONG nRemoveCount)
{
    bool bDone = false;
    if (!CheckRemove(m_nColumnCount, nColNo, nRemoveCount, &bDone))
        return false;
    if (bDone)
        return true;
    for (ULONG i = 0; i < nRemoveCount; ++i)
    {
        CExtGridCell** pArray = m_pColumns[nColNo + i];
        if (pArray == nullptr)
            continue;
        // Uses the current row count as the array length, which holds because each existing array
        // spans all rows.
        DestroyCells(pArray, 0, m_nRowCount);
        m_pStorageAlloc->Free(pArray);
        m_pColumns[nColNo + i] = nullptr;
    }
    // With no columns left the table itself goes, and m_pColumns is null again, the state
    // InsertColumns and SwapSeries test for.
    if (nRemoveCount == m_nColumnCount)
    {
        m_pStorageAlloc->Free(m_pColumns);
        m_pColumns = nullptr;
        m_nColumnCount = 0;
        OnStructureChanged(true, false, 0, nRemoveCount, false);
        return true;
    }
    // The columns behind the gap close up: removing 2 at 1 from 6 moves entries 3 to 5 to places 1
    // to 3.
    std::memmove(m_pColumns + nColNo, m_pColumns + nColNo + nRemoveCount,
                 static_cast<SIZE_T>(m_nColumnCount - nColNo - nRemoveCount) * sizeof(void*));
    m_nColumnCount -= nRemoveCount;
    // A table that cannot shrink keeps its larger block.
    void* pShrunk = m_pStorageAlloc->Realloc(m_pColumns, static_cast<SIZE_T>(m_nColumnCount) * sizeof(void*));
    if (pShrunk != nullptr)
        m_pColumns = static_cast<CExtGridCell***>(pShrunk);
    OnStructureChanged(true, false, nColNo, nRemoveCount, true);
    return true;
}

bool CExtGridDataProviderMemory::RemoveRows(ULONG nRowNo, ULONG nRemoveCount)
{
    bool bDone = false;
    if (!CheckRemove(m_nRowCount, nRowNo, nRemoveCount, &bDone))
        return false;
    if (bDone)
        return true;
    // Without rows no column may keep an array: ColumnArray makes none for a row count of 0, and
    // the next insert then starts from missing arrays.
    if (nRemoveCount == m_nRowCount)
    {
        for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
            if (m_pColumns[nColumn] != nullptr)
            {
                DestroyCells(m_pColumns[nColumn], 0, m_nRowCount);
                m_pStorageAlloc->Free(m_pColumns[nColumn]);
                m_pColumns[nColumn] = nullptr;
            }
        m_nRowCount = 0;
        OnStructureChanged(false, false, 0, nRemoveCount, false);
        return true;
    }
    const ULONG nNewCount = m_nRowCount - nRemoveCount;
    for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
    {
        CExtGridCell** pArray = m_pColumns[nColumn];
        if (pArray == nullptr)
            continue;
        DestroyCells(pArray, nRowNo, nRemoveCount);
        // The cells in the gap are destroyed before this move overwrites their pointers, otherwise
        // they would be lost to the allocator. If the shrinking below fails, old pointers remain
        // past the new count; they are not read, and a later InsertRows overwrites them.
        std::memmove(pArray + nRowNo, pArray + nRowNo + nRemoveCount,
                     static_cast<SIZE_T>(m_nRowCount - nRowNo - nRemoveCount) * sizeof(void*));
        void* pShrunk = m_pStorageAlloc->Realloc(pArray, static_cast<SIZE_T>(nNewCount) * sizeof(void*));
        if (pShrunk != nullptr)
            m_pColumns[nColumn] = static_cast<CExtGridCell**>(pShrunk);
    }
    m_nRowCount = nNewCount;
    // The join manager is told only when there are columns, as rows alone hold no cells that could
    // be joined.
    OnStructureChanged(false, false, nRowNo, nRemoveCount, m_nColumnCount != 0);
    return true;
}

CExtGridCell* CExtGridDataProviderMemory::GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC,
                                                  bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    if (nColNo >= m_nColumnCount || nRowNo >= m_nRowCount)
        return nullptr;
    CExtGridCell** pArray = m_pColumns[nColNo];
    if (pArray != nullptr && pArray[nRowNo] != nullptr)
        return pArray[nRowNo];
    // The default is looked up before the array is made, so asking for an empty position with
    // nothing to create costs no memory. A runtime class takes precedence: no default is searched
    // for when one is given.
    CExtGridCell* pDefault = nullptr;
    if (pInitRTC == nullptr)
    {
        if (!bAutoFindValue)
            return nullptr;
        // By storage index: a mapping provider above maps only its callers'
        // view indices.
        pDefault = bUseColumnDefaultValue ? CExtGridDataProviderBL::GetColumnDefaultCell(nColNo)
                                          : CExtGridDataProviderBL::GetRowDefaultCell(nRowNo);
        if (pDefault == nullptr)
            return nullptr;
    }
    pArray = ColumnArray(nColNo, true);
    if (pArray == nullptr)
        return nullptr;
    // A null result leaves the position empty as before, and an exception thrown by MakeCell
    // passes to the caller with the entry still null.
    CExtGridCell* pCell = MakeCell(m_pCellAlloc, pDefault, pInitRTC, bAutoFindValue);
    pArray[nRowNo] = pCell;
    return pCell;
}

// For an existing cell, no source destroys it, a source without bReplace is assigned into it, and
// a source with bReplace destroys it and stores a new cell. Empty positions are filled when there
// is a source and skipped when there is none.
bool CExtGridDataProviderMemory::AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                                 const CExtGridCell* pCellSrc, bool bReplace, CRuntimeClass* pInitRTC,
                                                 bool bAutoFindValue, bool bUseColumnDefaultValue,
                                                 ULONG* pnAffectedCellCount)
{
    ULONG nAffected = 0;
    if (pnAffectedCellCount != nullptr)
        *pnAffectedCellCount = 0;
    // The bounds are compared by subtraction so that huge counts cannot wrap around: with 5
    // columns, a range of 4 starting at 3 is refused because 4 exceeds 5 - 3.
    if (nColCount == 0 || nRowCount == 0 || nColNo >= m_nColumnCount || nColCount > m_nColumnCount - nColNo ||
        nRowNo >= m_nRowCount || nRowCount > m_nRowCount - nRowNo)
        return false;
    bool bResult = true;
    try
    {
        for (ULONG nColumn = nColNo; nColumn < nColNo + nColCount && bResult; ++nColumn)
        {
            // Clearing never creates arrays; a missing one has nothing to clear and is passed
            // over, while for filling it means that memory failed.
            CExtGridCell** pArray = ColumnArray(nColumn, pCellSrc != nullptr);
            if (pArray == nullptr)
            {
                if (pCellSrc != nullptr)
                    bResult = false;
                continue;
            }
            for (ULONG nRow = nRowNo; nRow < nRowNo + nRowCount; ++nRow)
            {
                CExtGridCell*& pCell = pArray[nRow];
                if (pCell != nullptr)
                {
                    if (pCellSrc == nullptr || !bReplace)
                    {
                        if (pCellSrc == nullptr)
                        {
                            // The entry is nulled before the cell is destroyed, so an exception on
                            // the way cannot leave a pointer to a dead cell in the array.
                            CExtGridCell* pGone = pCell;
                            pCell = nullptr;
                            DestroyGridCell(pGone, m_pCellAlloc);
                        }
                        else
                        {
                            pCell->Assign(*pCellSrc);
                        }
                        // Clearing counts only positions that held a cell, so the count may be
                        // below columns times rows even when the result is true.
                        ++nAffected;
                        continue;
                    }
                    CExtGridCell* pGone = pCell;
                    pCell = nullptr;
                    DestroyGridCell(pGone, m_pCellAlloc);
                }
                else if (pCellSrc == nullptr)
                {
                    continue;
                }
                CExtGridCell* pDefault = nullptr;
                // The default cell matters only when not replacing; with bReplace the new cell is
                // made without it.
                if (!bReplace && bAutoFindValue)
                    pDefault = bUseColumnDefaultValue ? CExtGridDataProviderBL::GetColumnDefaultCell(nColumn)
                                                      : CExtGridDataProviderBL::GetRowDefaultCell(nRow);
                pCell = MakeAssignedCell(m_pCellAlloc, *pCellSrc, pDefault, bReplace, pInitRTC);
                // A position whose old cell was just destroyed for replacing stays empty here and
                // is not counted. The cleared result also ends the column loop.
                if (pCell == nullptr)
                {
                    bResult = false;
                    break;
                }
                ++nAffected;
            }
        }
    }
    catch (CException* pException)
    {
        // A caught framework exception must be deleted by its handler. The count written below
        // still tells how many positions were finished before it.
        pException->Delete();
        bResult = false;
    }
    if (pnAffectedCellCount != nullptr)
        *pnAffectedCellCount = nAffected;
    return bResult;
}

bool CExtGridDataProviderMemory::SortApply(bool bColumns, IDataProviderEvents* pEvents)
{
    // The column order lists rows as its keys and the row order lists columns, so the flag picks
    // the order by what gets moved, not by what is compared.
    return grid_sort::Apply(*this, bColumns ? m_sortOrderColumns : m_sortOrderRows, bColumns, pEvents);
}

bool CExtGridDataProviderMemory::SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                                              IDataProviderEvents* pEvents)
{
    return grid_sort::SetOrder(*this, bColumns ? m_sortOrderColumns : m_sortOrderRows, order, bColumns, pEvents);
}

bool CExtGridDataProviderMemory::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    order = bColumns ? m_sortOrderColumns : m_sortOrderRows;
    return true;
}

bool CExtGridDataProviderMemory::SortValidateOrder(const CExtGridDataSortOrder& order, bool bColumns)
{
    // Sort orders hold storage indices.
    return grid_sort::ValidateOrder(order, bColumns ? m_nRowCount : m_nColumnCount);
}

bool CExtGridDataProviderMemory::SortQuickSort(bool bColumns, IDataProviderEvents* pEvents,
                                               const CExtGridDataSortOrder& order, LONG& nSwapCounter, LONG nLow,
                                               LONG nHigh)
{
    return grid_sort::QuickSort(*this, bColumns, pEvents, order, nSwapCounter, nLow, nHigh);
}

int CExtGridDataProviderMemory::SortCompareSeries(ULONG nFirst, ULONG nSecond, bool bColumns,
                                                  const CExtGridDataSortOrder& order)
{
    return grid_sort::CompareSeries(*this, nFirst, nSecond, bColumns, order);
}

int CExtGridDataProviderMemory::SortCompareCells(const CExtGridCell* pFirst, const CExtGridCell* pSecond)
{
    return grid_sort::CompareCells(pFirst, pSecond);
}

// Exchanges two columns or two rows with everything tied to them: cells, default cells and the
// sort order that names them. The counter goes up by one for each successful call, and the sort
// passes the same counter through all its swaps.
bool CExtGridDataProviderMemory::SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter,
                                            IDataProviderEvents* pEvents, bool bColumns)
{
    if (nFirst >= (bColumns ? m_nColumnCount : m_nRowCount) || nSecond >= (bColumns ? m_nColumnCount : m_nRowCount))
        return false;
    // Without a table there are no columns, so this can only be a swap of rows that hold no cells;
    // it is counted and no event is sent.
    if (m_pColumns == nullptr)
    {
        ++nSwapCounter;
        return true;
    }
    // The event goes out before anything moves and carries the counter before its increase, so the
    // first swap of a run reports 0.
    if (pEvents != nullptr)
        pEvents->OnDataProviderSwapSeries(bColumns, nFirst, nSecond, nSwapCounter);
    if (bColumns)
    {
        // Swapping columns exchanges two table entries whatever the number of rows, while swapping
        // rows has to touch every column array.
        std::swap(m_pColumns[nFirst], m_pColumns[nSecond]);
        m_sortOrderRows.AdjustForSwap(static_cast<LONG>(nFirst), static_cast<LONG>(nSecond));
    }
    else
    {
        // Only the first swap of a run makes the missing arrays; if one cannot be had, the call
        // ends before any cell has moved.
        if (nSwapCounter == 0)
            for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
                if (ColumnArray(nColumn, true) == nullptr)
                    return false;
        for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
            if (CExtGridCell** pArray = m_pColumns[nColumn])
                std::swap(pArray[nFirst], pArray[nSecond]);
        m_sortOrderColumns.AdjustForSwap(static_cast<LONG>(nFirst), static_cast<LONG>(nSecond));
    }
    SwapDefaultCells(bColumns, nFirst, nSecond);
    ++nSwapCounter;
    return true;
}

// The target is a place in the numbering before the move, in front of which the item goes. Moving
// 1 to 4 turns A B C D E into A C D B E, so the item ends at 3; moving 3 to 1 gives A D B C E, and
// the item ends at 1.
bool CExtGridDataProviderMemory::MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    bool bDone = false;
    if (!grid_sort::CheckMove(bColumns ? m_nColumnCount : m_nRowCount, nFrom, nTo, &bDone))
        return false;
    if (bDone)
        return true;
    // The run between the two places turns by one.
    auto rotate = [nFrom, nTo](auto* pItems) {
        if (nFrom < nTo)
            std::rotate(pItems + nFrom, pItems + nFrom + 1, pItems + nTo);
        else
            std::rotate(pItems + nTo, pItems + nFrom, pItems + nFrom + 1);
    };
    if (bColumns)
    {
        rotate(m_pColumns);
        m_sortOrderRows.AdjustForMove(static_cast<LONG>(nFrom), static_cast<LONG>(nTo));
    }
    else
    {
        // Columns without an array hold only empty positions, and moving those changes nothing.
        for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
            if (m_pColumns[nColumn] != nullptr)
                rotate(m_pColumns[nColumn]);
        m_sortOrderColumns.AdjustForMove(static_cast<LONG>(nFrom), static_cast<LONG>(nTo));
    }
    MoveDefaultCells(bColumns, nFrom, nTo);
    // Unlike the swap event, this one is sent after cells, sort order and default cells have all
    // been moved.
    if (pEvents != nullptr)
        pEvents->OnDataProviderSeriesMoved(bColumns, nFrom, nTo);
    return true;
}

// Reorders a run of rows in one step: row nFirst + k receives the cells of old row nFirst +
// pnSources[k]. The sources must hold each number from 0 to nCount - 1 exactly once; a repeated
// one would put the same cell into two rows and lose another. Only the range is checked, not the
// sources.
bool CExtGridDataProviderMemory::PermuteRows(ULONG nFirst, ULONG nCount, const ULONG* pnSources)
{
    if (nFirst > m_nRowCount || nCount > m_nRowCount - nFirst)
        return false;
    if (nCount == 0)
        return true;
    std::vector<CExtGridCell*> rowsBefore(nCount);
    if (m_pColumns != nullptr)
        for (ULONG nColumn = 0; nColumn < m_nColumnCount; ++nColumn)
        {
            CExtGridCell** pArray = m_pColumns[nColumn];
            if (pArray == nullptr)
                continue;
            // The run is copied out first because the loop overwrites entries that later steps
            // still have to read.
            std::copy(pArray + nFirst, pArray + nFirst + nCount, rowsBefore.begin());
            for (ULONG k = 0; k < nCount; ++k)
                pArray[nFirst + k] = rowsBefore[pnSources[k]];
        }
    // Where each old row went.
    std::vector<ULONG> newPlace(nCount);
    // This is the inverse of the sources, old place to new. With nFirst 2 and sources 2, 0, 1 it
    // becomes 1, 2, 0: old row 2 is now row 3, and old row 4 is now row 2.
    for (ULONG k = 0; k < nCount; ++k)
        newPlace[pnSources[k]] = k;
    auto moved = [&](ULONG nRow) {
        return nRow < nFirst || nRow >= nFirst + nCount ? nRow : nFirst + newPlace[nRow - nFirst];
    };
    // The column sort order names rows, so its entries must follow the rows; negative entries name
    // no row and stay.
    for (INT_PTR i = 0; i < m_sortOrderColumns.m_arrItems.GetSize(); ++i)
    {
        LONG& nRow = m_sortOrderColumns.m_arrItems[i].m_nRowColNo;
        if (nRow >= 0)
            nRow = static_cast<LONG>(moved(static_cast<ULONG>(nRow)));
    }
    // The entries to change are collected first, so the map is not altered while it is being
    // walked.
    std::vector<std::pair<ULONG, CExtGridCell*>> defaults;
    for (POSITION pos = m_mapRowDefaults.GetStartPosition(); pos != nullptr;)
    {
        ULONG nIndex = 0;
        CExtGridCell* pCell = nullptr;
        m_mapRowDefaults.GetNextAssoc(pos, nIndex, pCell);
        if (moved(nIndex) != nIndex)
            defaults.emplace_back(nIndex, pCell);
    }
    // All old keys are removed before any new one is set. If row 2 goes to 3 and 3 goes to 4,
    // doing them one by one would overwrite the default of row 3 before it had moved.
    for (const auto& entry : defaults)
        m_mapRowDefaults.RemoveKey(entry.first);
    for (const auto& entry : defaults)
        m_mapRowDefaults[moved(entry.first)] = entry.second;
    return true;
}
