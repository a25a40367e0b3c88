#include "toolkit/grid/data_provider_sparse.h"

#include "toolkit/grid/sort_series.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CExtGridDataProviderSparse, CExtGridDataProvider)

namespace {

ULONG ColumnKeyOf(ULONGLONG nKey)
{
    return static_cast<ULONG>(nKey);
}

ULONG RowKeyOf(ULONGLONG nKey)
{
    return static_cast<ULONG>(nKey >> 32);
}

} // namespace

CExtGridDataProviderSparse::CExtGridDataProviderSparse(IMalloc* pBlockAlloc, IMalloc* pCellAlloc,
                                                       ULONG nBlockGranularity)
    : m_pBlockAlloc(nullptr), m_pCellAlloc(nullptr), m_nBlockGranularity(nBlockGranularity < 2 ? 1 : nBlockGranularity),
      m_nColumnCountPlusOne(1), m_nRowCountPlusOne(1), m_nOuterColumnCount(0), m_nOuterRowCount(0), m_mapPositions(10),
      m_mapCells(10)
{
    m_dwProviderFlags |= PROVIDER_RESORT_COLUMNS | PROVIDER_RESORT_ROWS;
    if (pBlockAlloc != nullptr)
        (m_pBlockAlloc = pBlockAlloc)->AddRef();
    if (pCellAlloc != nullptr)
        (m_pCellAlloc = pCellAlloc)->AddRef();
    else
        m_pCellAlloc = CreateCellAllocator(256, false, nullptr, true, 1);
    if (m_pCellAlloc != nullptr && m_pBlockAlloc == nullptr)
    {
        if (m_nBlockGranularity > 1)
            (m_pBlockAlloc = m_pCellAlloc)->AddRef();
        else
            m_pBlockAlloc = CreateCellAllocator(1, false, nullptr, true, 1);
    }
    if (m_pCellAlloc == nullptr || m_pBlockAlloc == nullptr)
    {
        for (IMalloc* pAlloc : {m_pBlockAlloc, m_pCellAlloc})
            if (pAlloc != nullptr)
                pAlloc->Release();
        AfxThrowMemoryException();
    }
}

CExtGridDataProviderSparse::~CExtGridDataProviderSparse()
{
    RemoveAllCells();
    DeleteColumnDefaultCells();
    DeleteRowDefaultCells();
    // Anything left (cells outside the counts cannot exist) goes too.
    while (!m_mapCells.IsEmpty())
    {
        POSITION pos = m_mapCells.GetStartPosition();
        CExtGridCell* pCell = nullptr;
        ULONGLONG nKey = 0;
        m_mapCells.GetNextAssoc(pos, pCell, nKey);
        Destroy(nKey, pCell);
    }
    m_pBlockAlloc->Release();
    m_pCellAlloc->Release();
    m_mapPositions.RemoveAll();
    m_mapCells.RemoveAll();
}

void* CExtGridDataProviderSparse::AllocBlock(INT_PTR nBlockSize)
{
    if (nBlockSize <= 0)
        return nullptr;
    const SIZE_T nSize = static_cast<SIZE_T>(nBlockSize);
    const SIZE_T nRest = nSize % m_nBlockGranularity;
    if (nRest != 0 && nSize > static_cast<SIZE_T>(-1) - (m_nBlockGranularity - nRest))
        return nullptr;
    return m_pBlockAlloc->Alloc(nRest == 0 ? nSize : nSize + (m_nBlockGranularity - nRest));
}

void CExtGridDataProviderSparse::FreeBlock(void* pBlock)
{
    if (pBlock != nullptr)
        m_pBlockAlloc->Free(pBlock);
}

ULONG CExtGridDataProviderSparse::GetColumnCount() const
{
    return m_nColumnCountPlusOne - 1;
}

ULONG CExtGridDataProviderSparse::GetRowCount() const
{
    return m_nRowCountPlusOne - 1;
}

void CExtGridDataProviderSparse::MinimizeMemoryUsage() {}

bool CExtGridDataProviderSparse::SetOuterItemCounts(ULONG nColumns, ULONG nRows)
{
    m_nOuterColumnCount = nColumns;
    m_nOuterRowCount = nRows;
    return false;
}

void CExtGridDataProviderSparse::GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const
{
    if (pnColumns != nullptr)
        *pnColumns = m_nOuterColumnCount;
    if (pnRows != nullptr)
        *pnRows = m_nOuterRowCount;
}

// ---- the two maps ---------------------------------------------------------------------

CExtGridCell* CExtGridDataProviderSparse::Stored(ULONGLONG nKey) const
{
    CExtGridCell* pCell = nullptr;
    m_mapPositions.Lookup(nKey, pCell);
    return pCell;
}

void CExtGridDataProviderSparse::Store(ULONGLONG nKey, CExtGridCell* pCell)
{
    try
    {
        m_mapPositions[nKey] = pCell;
        m_mapCells[pCell] = nKey;
    }
    catch (CException*)
    {
        m_mapPositions.RemoveKey(nKey);
        m_mapCells.RemoveKey(pCell);
        DestroyGridCell(pCell, m_pCellAlloc);
        throw;
    }
}

void CExtGridDataProviderSparse::Destroy(ULONGLONG nKey, CExtGridCell* pCell)
{
    m_mapPositions.RemoveKey(nKey);
    m_mapCells.RemoveKey(pCell);
    DestroyGridCell(pCell, m_pCellAlloc);
}

bool CExtGridDataProviderSparse::AreMapsConsistent() const
{
    if (m_mapPositions.GetCount() != m_mapCells.GetCount())
        return false;
    for (POSITION pos = m_mapPositions.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0, nBack = 0;
        CExtGridCell* pCell = nullptr;
        m_mapPositions.GetNextAssoc(pos, nKey, pCell);
        if (!m_mapCells.Lookup(pCell, nBack) || nBack != nKey || nKey == 0)
            return false;
    }
    return true;
}

// ---- default cells ----------------------------------------------------------------------

bool CExtGridDataProviderSparse::SetDefaultCell(ULONGLONG nKey, const CExtGridCell* pCell)
{
    CExtGridCell* pStored = Stored(nKey);
    if (pCell == nullptr)
    {
        if (pStored == nullptr)
            return false;
        Destroy(nKey, pStored);
        return true;
    }
    if (pStored == pCell)
        return true;
    CExtGridCell* pCopy = pCell->Clone(m_pCellAlloc);
    if (pCopy == nullptr)
        return false;
    pCopy->SetDataProvider(this);
    if (pStored != nullptr)
        Destroy(nKey, pStored);
    try
    {
        Store(nKey, pCopy);
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
    return true;
}

bool CExtGridDataProviderSparse::SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell)
{
    return nRowNo < 0xFFFFFFFFu && SetDefaultCell(MakeKey(0, nRowNo + 1), pCell);
}

bool CExtGridDataProviderSparse::SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell)
{
    return nColNo < 0xFFFFFFFFu && SetDefaultCell(MakeKey(nColNo + 1, 0), pCell);
}

CExtGridCell* CExtGridDataProviderSparse::GetRowDefaultCell(ULONG nRowNo)
{
    return nRowNo < 0xFFFFFFFFu ? Stored(MakeKey(0, nRowNo + 1)) : nullptr;
}

CExtGridCell* CExtGridDataProviderSparse::GetColumnDefaultCell(ULONG nColNo)
{
    return nColNo < 0xFFFFFFFFu ? Stored(MakeKey(nColNo + 1, 0)) : nullptr;
}

void CExtGridDataProviderSparse::DeleteDefaultCells(bool bColumns)
{
    std::vector<std::pair<ULONGLONG, CExtGridCell*>> defaults;
    for (POSITION pos = m_mapCells.GetStartPosition(); pos != nullptr;)
    {
        CExtGridCell* pCell = nullptr;
        ULONGLONG nKey = 0;
        m_mapCells.GetNextAssoc(pos, pCell, nKey);
        if ((bColumns ? RowKeyOf(nKey) : ColumnKeyOf(nKey)) == 0)
            defaults.emplace_back(nKey, pCell);
    }
    for (const auto& entry : defaults)
        Destroy(entry.first, entry.second);
}

void CExtGridDataProviderSparse::DeleteRowDefaultCells()
{
    DeleteDefaultCells(false);
}

void CExtGridDataProviderSparse::DeleteColumnDefaultCells()
{
    DeleteDefaultCells(true);
}

// ---- structure ----------------------------------------------------------------------------

void CExtGridDataProviderSparse::Rekey(bool bColumns, ULONG nFirstKey, ULONG nCount, bool bInsert)
{
    struct CMoved
    {
        CExtGridCell* pCell;
        ULONGLONG nOldKey;
        ULONGLONG nNewKey;
    };
    std::vector<CMoved> moved;
    std::vector<CMoved> removed;
    for (POSITION pos = m_mapCells.GetStartPosition(); pos != nullptr;)
    {
        CExtGridCell* pCell = nullptr;
        ULONGLONG nKey = 0;
        m_mapCells.GetNextAssoc(pos, pCell, nKey);
        const ULONG nHalf = bColumns ? ColumnKeyOf(nKey) : RowKeyOf(nKey);
        if (nHalf < nFirstKey)
            continue;
        ULONG nNewHalf = nHalf;
        if (bInsert)
            nNewHalf = nHalf + nCount;
        else if (nHalf >= nFirstKey + nCount)
            nNewHalf = nHalf - nCount;
        else
        {
            removed.push_back({pCell, nKey, 0});
            continue;
        }
        const ULONGLONG nNewKey = bColumns ? MakeKey(nNewHalf, RowKeyOf(nKey)) : MakeKey(ColumnKeyOf(nKey), nNewHalf);
        moved.push_back({pCell, nKey, nNewKey});
    }
    // Out of the position map first, so the new keys never meet old ones;
    // the freed associations serve the new keys.
    for (const CMoved& entry : removed)
        Destroy(entry.nOldKey, entry.pCell);
    for (const CMoved& entry : moved)
        m_mapPositions.RemoveKey(entry.nOldKey);
    for (const CMoved& entry : moved)
    {
        m_mapCells[entry.pCell] = entry.nNewKey;
        m_mapPositions[entry.nNewKey] = entry.pCell;
    }
}

bool CExtGridDataProviderSparse::InsertColumns(ULONG nColNo, ULONG nInsertCount)
{
    bool bDone = false;
    if (!CheckInsert(GetColumnCount(), nColNo, nInsertCount, &bDone))
        return false;
    if (bDone)
        return true;
    Rekey(true, nColNo + 1, nInsertCount, true);
    m_nColumnCountPlusOne += nInsertCount;
    OnStructureChanged(true, true, nColNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderSparse::InsertRows(ULONG nRowNo, ULONG nInsertCount)
{
    bool bDone = false;
    if (!CheckInsert(GetRowCount(), nRowNo, nInsertCount, &bDone))
        return false;
    if (bDone)
        return true;
    Rekey(false, nRowNo + 1, nInsertCount, true);
    m_nRowCountPlusOne += nInsertCount;
    OnStructureChanged(false, true, nRowNo, nInsertCount, true);
    return true;
}

bool CExtGridDataProviderSparse::RemoveColumns(ULONG nColNo, ULONG nRemoveCount)
{
    bool bDone = false;
    if (!CheckRemove(GetColumnCount(), nColNo, nRemoveCount, &bDone))
        return false;
    if (bDone)
        return true;
    const bool bAll = nRemoveCount == GetColumnCount();
    Rekey(true, nColNo + 1, nRemoveCount, false);
    m_nColumnCountPlusOne -= nRemoveCount;
    OnStructureChanged(true, false, nColNo, nRemoveCount, !bAll);
    return true;
}

bool CExtGridDataProviderSparse::RemoveRows(ULONG nRowNo, ULONG nRemoveCount)
{
    bool bDone = false;
    if (!CheckRemove(GetRowCount(), nRowNo, nRemoveCount, &bDone))
        return false;
    if (bDone)
        return true;
    const bool bAll = nRemoveCount == GetRowCount();
    Rekey(false, nRowNo + 1, nRemoveCount, false);
    m_nRowCountPlusOne -= nRemoveCount;
    OnStructureChanged(false, false, nRowNo, nRemoveCount, !bAll);
    return true;
}

// ---- cells ----------------------------------------------------------------------------------

CExtGridCell* CExtGridDataProviderSparse::GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC,
                                                  bool bAutoFindValue, bool bUseColumnDefaultValue)
{
    if (nColNo >= m_nColumnCountPlusOne - 1 || nRowNo >= m_nRowCountPlusOne - 1)
        return nullptr;
    const ULONGLONG nKey = MakeKey(nColNo + 1, nRowNo + 1);
    CExtGridCell* pCell = Stored(nKey);
    if (pCell != nullptr)
        return pCell;
    CExtGridCell* pDefault = nullptr;
    if (pInitRTC == nullptr && bAutoFindValue)
        pDefault = bUseColumnDefaultValue ? GetColumnDefaultCell(nColNo) : GetRowDefaultCell(nRowNo);
    pCell = MakeCell(m_pCellAlloc, pDefault, pInitRTC, bAutoFindValue);
    if (pCell != nullptr)
        Store(nKey, pCell);
    return pCell;
}

bool CExtGridDataProviderSparse::AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                                 const CExtGridCell* pCellSrc, bool bReplace, CRuntimeClass* pInitRTC,
                                                 bool bAutoFindValue, bool bUseColumnDefaultValue,
                                                 ULONG* pnAffectedCellCount)
{
    (void)pInitRTC;
    (void)bAutoFindValue;
    (void)bUseColumnDefaultValue;
    ULONG nAffected = 0;
    if (pnAffectedCellCount != nullptr)
        *pnAffectedCellCount = 0;
    const ULONG nColumns = GetColumnCount(), nRows = GetRowCount();
    if (nColCount == 0 || nRowCount == 0 || nColNo >= nColumns || nColCount > nColumns - nColNo || nRowNo >= nRows ||
        nRowCount > nRows - nRowNo)
        return false;
    bool bResult = true;
    try
    {
        // The rectangle's positions probed when they are fewer than the
        // stored cells, else the stored cells tested against it.
        std::vector<std::pair<ULONGLONG, CExtGridCell*>> inside;
        if (static_cast<ULONGLONG>(nColCount) * nRowCount < static_cast<ULONGLONG>(m_mapPositions.GetCount()))
        {
            for (ULONG nRow = nRowNo; nRow - nRowNo < nRowCount; ++nRow)
                for (ULONG nColumn = nColNo; nColumn - nColNo < nColCount; ++nColumn)
                {
                    const ULONGLONG nKey = MakeKey(nColumn + 1, nRow + 1);
                    if (CExtGridCell* pCell = Stored(nKey))
                        inside.emplace_back(nKey, pCell);
                }
        }
        else
            for (POSITION pos = m_mapPositions.GetStartPosition(); pos != nullptr;)
            {
                ULONGLONG nKey = 0;
                CExtGridCell* pCell = nullptr;
                m_mapPositions.GetNextAssoc(pos, nKey, pCell);
                const ULONG nColumnKey = ColumnKeyOf(nKey), nRowKey = RowKeyOf(nKey);
                if (nColumnKey > nColNo && nColumnKey - 1 - nColNo < nColCount && nRowKey > nRowNo &&
                    nRowKey - 1 - nRowNo < nRowCount)
                    inside.emplace_back(nKey, pCell);
            }
        for (const auto& entry : inside)
        {
            if (pCellSrc == nullptr)
            {
                Destroy(entry.first, entry.second);
            }
            else if (bReplace)
            {
                Destroy(entry.first, entry.second);
                CExtGridCell* pCopy = pCellSrc->Clone(m_pCellAlloc);
                if (pCopy == nullptr)
                {
                    bResult = false;
                    break;
                }
                pCopy->SetDataProvider(this);
                Store(entry.first, pCopy);
            }
            else
            {
                entry.second->Assign(*pCellSrc);
                entry.second->SetDataProvider(this);
            }
            ++nAffected;
        }
    }
    catch (CException* pException)
    {
        pException->Delete();
        bResult = false;
    }
    if (pnAffectedCellCount != nullptr)
        *pnAffectedCellCount = nAffected;
    return bResult;
}

bool CExtGridDataProviderSparse::ForEachCellInRanges(const CExtGridRangeSet& rangeSet,
                                                     IDataProviderForEachCallBack* pCallBack, LPVOID pParam,
                                                     ULONG* pnWalkIndex, ULONG* pnColNo, ULONG* pnRowNo,
                                                     CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                                     bool bUseColumnDefaultValue)
{
    if (pInitRTC != nullptr || bAutoFindValue)
        return CExtGridDataProvider::ForEachCellInRanges(rangeSet, pCallBack, pParam, pnWalkIndex, pnColNo, pnRowNo,
                                                         pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
    if (pnWalkIndex != nullptr)
        *pnWalkIndex = 0;
    if (pnColNo != nullptr)
        *pnColNo = static_cast<ULONG>(-1);
    if (pnRowNo != nullptr)
        *pnRowNo = static_cast<ULONG>(-1);
    if (pCallBack == nullptr)
        return false;
    try
    {
        // The keys first: the callback may change the provider, so each cell
        // is looked up again before it is reported. The set's positions
        // (inside the provider) are probed when they are fewer than the
        // stored cells, range by range and row by row, each once; else the
        // stored cells are tested against the set. A walk costs what the
        // set covers, never more than the cells stored.
        std::vector<ULONGLONG> keys;
        std::vector<CRect> vecRanges;
        ULONGLONG nPositions = 0;
        const LONGLONG nColumns = GetColumnCount(), nRows = GetRowCount();
        for (INT_PTR nRange = 0; nRange < rangeSet.GetSize(); ++nRange)
        {
            const CRect rc = CExtGridRangeSet::Normalized(rangeSet[nRange]);
            const LONGLONG nLeft = std::max<LONGLONG>(rc.left, 0), nTop = std::max<LONGLONG>(rc.top, 0);
            const LONGLONG nRight = std::min<LONGLONG>(rc.right, nColumns - 1);
            const LONGLONG nBottom = std::min<LONGLONG>(rc.bottom, nRows - 1);
            if (nLeft > nRight || nTop > nBottom)
                continue;
            vecRanges.emplace_back(static_cast<LONG>(nLeft), static_cast<LONG>(nTop), static_cast<LONG>(nRight),
                                   static_cast<LONG>(nBottom));
            nPositions += static_cast<ULONGLONG>(nRight - nLeft + 1) * static_cast<ULONGLONG>(nBottom - nTop + 1);
        }
        const bool bProbe = nPositions < static_cast<ULONGLONG>(m_mapPositions.GetCount());
        if (bProbe)
        {
            for (size_t nRange = 0; nRange < vecRanges.size(); ++nRange)
            {
                const CRect& rc = vecRanges[nRange];
                for (LONG nRow = rc.top; nRow <= rc.bottom; ++nRow)
                    for (LONG nColumn = rc.left; nColumn <= rc.right; ++nColumn)
                    {
                        const ULONGLONG nKey = MakeKey(static_cast<ULONG>(nColumn) + 1, static_cast<ULONG>(nRow) + 1);
                        if (Stored(nKey) == nullptr)
                            continue;
                        // A position an earlier range covers was taken there.
                        bool bEarlier = false;
                        for (size_t nEarlier = 0; nEarlier < nRange && !bEarlier; ++nEarlier)
                            bEarlier = vecRanges[nEarlier].left <= nColumn && nColumn <= vecRanges[nEarlier].right &&
                                       vecRanges[nEarlier].top <= nRow && nRow <= vecRanges[nEarlier].bottom;
                        if (!bEarlier)
                            keys.push_back(nKey);
                    }
            }
        }
        else
            for (POSITION pos = m_mapPositions.GetStartPosition(); pos != nullptr;)
            {
                ULONGLONG nKey = 0;
                CExtGridCell* pCell = nullptr;
                m_mapPositions.GetNextAssoc(pos, nKey, pCell);
                if (ColumnKeyOf(nKey) != 0 && RowKeyOf(nKey) != 0)
                    keys.push_back(nKey);
            }
        ULONG nWalkIndex = 0;
        for (ULONGLONG nKey : keys)
        {
            const ULONG nColumn = ColumnKeyOf(nKey) - 1, nRow = RowKeyOf(nKey) - 1;
            if (!bProbe && (nColumn > 0x7FFFFFFFu || nRow > 0x7FFFFFFFu ||
                            !rangeSet.ContainsCell(CPoint(static_cast<LONG>(nColumn), static_cast<LONG>(nRow)))))
                continue;
            CExtGridCell* pCell = Stored(nKey);
            if (pCell == nullptr)
                continue;
            if (pnWalkIndex != nullptr)
                *pnWalkIndex = nWalkIndex;
            if (pnColNo != nullptr)
                *pnColNo = nColumn;
            if (pnRowNo != nullptr)
                *pnRowNo = nRow;
            if (!pCallBack->OnWalkCell(pParam, pCell, nWalkIndex, nColumn, nRow, rangeSet))
                return false;
            ++nWalkIndex;
        }
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
    return true;
}

bool CExtGridDataProviderSparse::SortApply(bool bColumns, IDataProviderEvents* pEvents)
{
    return grid_sort::Apply(*this, bColumns ? m_sortOrderColumns : m_sortOrderRows, bColumns, pEvents);
}

bool CExtGridDataProviderSparse::SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                                              IDataProviderEvents* pEvents)
{
    return grid_sort::SetOrder(*this, bColumns ? m_sortOrderColumns : m_sortOrderRows, order, bColumns, pEvents);
}

bool CExtGridDataProviderSparse::SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const
{
    order = bColumns ? m_sortOrderColumns : m_sortOrderRows;
    return true;
}

bool CExtGridDataProviderSparse::SortValidateOrder(const CExtGridDataSortOrder& order, bool bColumns)
{
    return grid_sort::ValidateOrder(order, bColumns ? GetRowCount() : GetColumnCount());
}

bool CExtGridDataProviderSparse::SortQuickSort(bool bColumns, IDataProviderEvents* pEvents,
                                               const CExtGridDataSortOrder& order, LONG& nSwapCounter, LONG nLow,
                                               LONG nHigh)
{
    return grid_sort::QuickSort(*this, bColumns, pEvents, order, nSwapCounter, nLow, nHigh);
}

int CExtGridDataProviderSparse::SortCompareSeries(ULONG nFirst, ULONG nSecond, bool bColumns,
                                                  const CExtGridDataSortOrder& order)
{
    return grid_sort::CompareSeries(*this, nFirst, nSecond, bColumns, order);
}

int CExtGridDataProviderSparse::SortCompareCells(const CExtGridCell* pFirst, const CExtGridCell* pSecond)
{
    return grid_sort::CompareCells(pFirst, pSecond);
}

template <class NEW_INDEX>
void CExtGridDataProviderSparse::Remap(bool bColumns, ULONG nFirst, ULONG nLast, NEW_INDEX newIndex)
{
    struct CRemapped
    {
        CExtGridCell* pCell;
        ULONGLONG nOldKey;
        ULONGLONG nNewKey;
    };
    std::vector<CRemapped> remapped;
    for (POSITION pos = m_mapCells.GetStartPosition(); pos != nullptr;)
    {
        CExtGridCell* pCell = nullptr;
        ULONGLONG nKey = 0;
        m_mapCells.GetNextAssoc(pos, pCell, nKey);
        const ULONG nHalf = bColumns ? ColumnKeyOf(nKey) : RowKeyOf(nKey);
        if (nHalf == 0 || nHalf - 1 < nFirst || nHalf - 1 > nLast)
            continue;
        const ULONG nNewHalf = newIndex(nHalf - 1) + 1;
        if (nNewHalf == nHalf)
            continue;
        remapped.push_back(
            {pCell, nKey, bColumns ? MakeKey(nNewHalf, RowKeyOf(nKey)) : MakeKey(ColumnKeyOf(nKey), nNewHalf)});
    }
    for (const CRemapped& entry : remapped)
        m_mapPositions.RemoveKey(entry.nOldKey);
    for (const CRemapped& entry : remapped)
    {
        m_mapCells[entry.pCell] = entry.nNewKey;
        m_mapPositions[entry.nNewKey] = entry.pCell;
    }
}

bool CExtGridDataProviderSparse::SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter,
                                            IDataProviderEvents* pEvents, bool bColumns)
{
    const ULONG nCount = bColumns ? GetColumnCount() : GetRowCount();
    if (nFirst >= nCount || nSecond >= nCount)
        return false;
    if (pEvents != nullptr)
        pEvents->OnDataProviderSwapSeries(bColumns, nFirst, nSecond, nSwapCounter);
    // Position by position along the other direction (its default key 0
    // included): a swap costs the count of the other direction, not of the
    // stored cells.
    const ULONG nOtherKeys = bColumns ? m_nRowCountPlusOne : m_nColumnCountPlusOne;
    const ULONG nFirstKey = nFirst + 1, nSecondKey = nSecond + 1;
    for (ULONG nOther = 0; nOther < nOtherKeys && nFirst != nSecond; ++nOther)
    {
        const ULONGLONG nKeyA = bColumns ? MakeKey(nFirstKey, nOther) : MakeKey(nOther, nFirstKey);
        const ULONGLONG nKeyB = bColumns ? MakeKey(nSecondKey, nOther) : MakeKey(nOther, nSecondKey);
        CExtGridCell* pA = Stored(nKeyA);
        CExtGridCell* pB = Stored(nKeyB);
        if (pA == nullptr && pB == nullptr)
            continue;
        if (pA != nullptr)
            m_mapPositions.RemoveKey(nKeyA);
        if (pB != nullptr)
            m_mapPositions.RemoveKey(nKeyB);
        if (pA != nullptr)
        {
            m_mapPositions[nKeyB] = pA;
            m_mapCells[pA] = nKeyB;
        }
        if (pB != nullptr)
        {
            m_mapPositions[nKeyA] = pB;
            m_mapCells[pB] = nKeyA;
        }
    }
    (bColumns ? m_sortOrderRows : m_sortOrderColumns)
        .AdjustForSwap(static_cast<LONG>(nFirst), static_cast<LONG>(nSecond));
    ++nSwapCounter;
    return true;
}

bool CExtGridDataProviderSparse::MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo, IDataProviderEvents* pEvents)
{
    bool bDone = false;
    if (!grid_sort::CheckMove(bColumns ? GetColumnCount() : GetRowCount(), nFrom, nTo, &bDone))
        return false;
    if (bDone)
        return true;
    const ULONG nLow = nFrom < nTo ? nFrom : nTo, nHigh = nFrom < nTo ? nTo - 1 : nFrom;
    Remap(bColumns, nLow, nHigh, [nFrom, nTo](ULONG nIndex) { return grid_sort::MovedIndex(nIndex, nFrom, nTo); });
    (bColumns ? m_sortOrderRows : m_sortOrderColumns).AdjustForMove(static_cast<LONG>(nFrom), static_cast<LONG>(nTo));
    if (pEvents != nullptr)
        pEvents->OnDataProviderSeriesMoved(bColumns, nFrom, nTo);
    return true;
}
