/*
 * Supplies the behaviour that grid cell sources share, with neutral answers for what a concrete
 * source does not support, and the default cells of rows and columns for the dense ones. Cells are
 * reached through GetCell, AssignCellRange and the size queries, so the walk over ranges and the
 * removal of all cells need no knowledge of the storage. New cells are made here by class, from a
 * default or from a source, and are tied to this provider before they are handed out. Insertions
 * and removals are checked against the current count, and OnStructureChanged carries a change on
 * to the sort orders and the join manager. Default cells are owned by two maps keyed by index and
 * must be destroyed while the cell allocator still exists.
 */
#include "toolkit/grid/data_provider.h"

#include "toolkit/grid/join_manager.h"
#include "toolkit/grid/sort_series.h"

#include <cstring>
#include <utility>
#include <vector>

// IMPLEMENT_DYNAMIC gives run-time type checks such as IsKindOf, but no creation by class.
IMPLEMENT_DYNAMIC(CExtGridDataProvider, CObject)
IMPLEMENT_DYNAMIC(CExtGridDataProviderBL, CExtGridDataProvider)

CExtGridDataProvider::CExtGridDataProvider() : m_dwProviderFlags(0) {}

CExtGridDataProvider::~CExtGridDataProvider() {}

// Neither reads nor writes a byte: the provider flags and the sort orders are not kept by this
// layer, and calling it from an override does not alter the archive form.
void CExtGridDataProvider::Serialize(CArchive& ar)
{
    (void)ar;
}

CExtGridCell* CExtGridDataProvider::GetCellForSort(ULONG nColNo, ULONG nRowNo, bool bColumns)
{
    (void)bColumns;
    // No class is passed, so the sort does not ask for a cell of a particular type; both lookup
    // flags are on, so a default may stand in for a cell.
    return GetCell(nColNo, nRowNo, nullptr, true, true);
}

bool CExtGridDataProvider::OnScrollStateChanged(const CExtScrollItemWnd::SCROLL_STATE& ssOld,
                                                const CExtScrollItemWnd::SCROLL_STATE& ssNew)
{
    (void)ssOld;
    (void)ssNew;
    return true;
}

bool CExtGridDataProvider::CanScrollBackward(bool bHorizontal)
{
    return QueryScrollBackward(bHorizontal);
}

bool CExtGridDataProvider::QueryScrollBackward(bool bHorizontal)
{
    (void)bHorizontal;
    return true;
}

bool CExtGridDataProvider::CanScrollForward(bool bHorizontal)
{
    return QueryScrollForward(bHorizontal);
}

bool CExtGridDataProvider::QueryScrollForward(bool bHorizontal)
{
    (void)bHorizontal;
    return true;
}

ULONG CExtGridDataProvider::GetGridColumnCount() const
{
    // At this level the grid's count is the provider's own; the outer counts kept by the dense
    // layer do not enter into it.
    return GetColumnCount();
}

ULONG CExtGridDataProvider::GetGridRowCount() const
{
    return GetRowCount();
}

bool CExtGridDataProvider::SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, IDataProviderEvents* pEvents,
                                      bool bColumns)
{
    (void)nFirst;
    (void)nSecond;
    (void)nSwapCounter;
    (void)pEvents;
    (void)bColumns;
    // Swapping needs knowledge of the storage, so this level refuses it and leaves the swap
    // counter as it was.
    return false;
}

// Walks the ranges in the set's order, each row by row and left to right, and calls back for the
// cells that exist. True means the walk reached its end; false stands alike for a missing
// callback, a callback that stopped the walk and a caught exception.
bool CExtGridDataProvider::ForEachCellInRanges(const CExtGridRangeSet& rangeSet,
                                               IDataProviderForEachCallBack* pCallBack, LPVOID pParam,
                                               ULONG* pnWalkIndex, ULONG* pnColNo, ULONG* pnRowNo,
                                               CRuntimeClass* pInitRTC, bool bAutoFindValue,
                                               bool bUseColumnDefaultValue)
{
    // The outputs are set before the first check, so a walk that meets no cell still leaves
    // defined values: index 0 and 0xFFFFFFFF for column and row.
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
        // Signed 64-bit counts let an empty provider give a last index of -1, which ends the loops
        // at once; with ULONG, 0 - 1 would wrap to 4294967295.
        const LONGLONG nColumns = GetColumnCount(), nRows = GetRowCount();
        ULONGLONG nWalkBase = 0; // the index counts modulo 2^32, as it is handed out
        for (INT_PTR nRange = 0; nRange < rangeSet.GetSize(); ++nRange)
        {
            // Every position counts in the walk index; only those inside the
            // provider can hold a cell, so only those are visited.
            const CRect rc = CExtGridRangeSet::Normalized(rangeSet[nRange]);
            // Both edges belong to the range, hence the + 1: left 2 and right 4 make a width of 3.
            // Widening before the subtraction keeps extreme edges from overflowing a LONG.
            const LONGLONG nWidth = LONGLONG(rc.right) - rc.left + 1;
            const LONGLONG nFirstRow = rc.top > 0 ? rc.top : 0, nFirstColumn = rc.left > 0 ? rc.left : 0;
            const LONGLONG nLastRow = rc.bottom < nRows - 1 ? rc.bottom : nRows - 1;
            const LONGLONG nLastColumn = rc.right < nColumns - 1 ? rc.right : nColumns - 1;
            for (LONGLONG nRow = nFirstRow; nRow <= nLastRow; ++nRow)
                for (LONGLONG nColumn = nFirstColumn; nColumn <= nLastColumn; ++nColumn)
                {
                    CExtGridCell* pCell = GetCell(static_cast<ULONG>(nColumn), static_cast<ULONG>(nRow), pInitRTC,
                                                  bAutoFindValue, bUseColumnDefaultValue);
                    // A position without a cell is passed over without a callback, yet keeps its
                    // number, so the indices handed out can have gaps.
                    if (pCell == nullptr)
                        continue;
                    // The index is counted from the unclipped corner. For a range with left -1,
                    // right 1, top 0 and bottom 1 the width is 3, so column 0 of row 1 gets 0 + 1
                    // * 3 + 1 = 4, although column -1 is not visited.
                    const ULONG nWalkIndex = static_cast<ULONG>(
                        nWalkBase + static_cast<ULONGLONG>(nRow - rc.top) * static_cast<ULONGLONG>(nWidth) +
                        static_cast<ULONGLONG>(nColumn - rc.left));
                    if (pnWalkIndex != nullptr)
                        *pnWalkIndex = nWalkIndex;
                    if (pnColNo != nullptr)
                        *pnColNo = static_cast<ULONG>(nColumn);
                    if (pnRowNo != nullptr)
                        *pnRowNo = static_cast<ULONG>(nRow);
                    // The outputs are filled before the call, so after a stop they name the cell
                    // at which the callback ended the walk.
                    if (!pCallBack->OnWalkCell(pParam, pCell, nWalkIndex, static_cast<ULONG>(nColumn),
                                               static_cast<ULONG>(nRow), rangeSet))
                        return false;
                }
            // The whole area is added, also the part outside the provider: after a first range of
            // 3 by 2 positions the next one starts at 6.
            nWalkBase += static_cast<ULONGLONG>(nWidth) * static_cast<ULONGLONG>(LONGLONG(rc.bottom) - rc.top + 1);
        }
    }
    catch (CException* pException)
    {
        // An MFC exception caught by pointer belongs to the handler and must be deleted here.
        // Exceptions not derived from CException pass through to the caller.
        pException->Delete();
        return false;
    }
    return true;
}

CExtGridJoinManager* CExtGridDataProvider::GetJoinManager()
{
    // No manager means no joined cells; OnStructureChanged then ends after adjusting the sort
    // order.
    return nullptr;
}

void CExtGridDataProvider::OnCellsJoined(ULONG nColNo, ULONG nRowNo, LONG nColumnSpan, LONG nRowSpan)
{
    (void)nColNo;
    (void)nRowNo;
    (void)nColumnSpan;
    (void)nRowSpan;
}

void CExtGridDataProvider::OnCellsUnjoined(ULONG nColNo, ULONG nRowNo, LONG nColumnSpan, LONG nRowSpan)
{
    (void)nColNo;
    (void)nRowNo;
    (void)nColumnSpan;
    (void)nRowSpan;
}

void CExtGridDataProvider::OnJoinMoved(ULONG nOldColNo, ULONG nOldRowNo, ULONG nNewColNo, ULONG nNewRowNo,
                                       LONG nColumnSpan, LONG nRowSpan)
{
    (void)nOldColNo;
    (void)nOldRowNo;
    (void)nNewColNo;
    (void)nNewRowNo;
    (void)nColumnSpan;
    (void)nRowSpan;
}

void CExtGridDataProvider::OnJoinResized(ULONG nColNo, ULONG nRowNo, LONG nOldColumnSpan, LONG nOldRowSpan,
                                         LONG nNewColumnSpan, LONG nNewRowSpan)
{
    (void)nColNo;
    (void)nRowNo;
    (void)nOldColumnSpan;
    (void)nOldRowSpan;
    (void)nNewColumnSpan;
    (void)nNewRowSpan;
}

// The copy comes from the provider's AllocBlock, not from the heap of new or malloc, and must be
// released accordingly. Null is answered for a null text, a text too long or a failed allocation.
LPTSTR CExtGridDataProvider::DuplicateString(LPCTSTR pszText)
{
    if (pszText == nullptr)
        return nullptr;
    const size_t nLength = std::strlen(pszText);
    // The size is passed as a signed INT_PTR, so the length must leave room for the terminator
    // below that type's maximum.
    if (nLength >= (static_cast<size_t>(-1) >> 1))
        return nullptr;
    LPTSTR pszCopy = static_cast<LPTSTR>(AllocBlock(static_cast<INT_PTR>(nLength + 1)));
    if (pszCopy != nullptr)
        std::memcpy(pszCopy, pszText, nLength + 1);
    return pszCopy;
}

bool CExtGridDataProvider::RemoveAllCells()
{
    const ULONG nColumns = GetColumnCount(), nRows = GetRowCount();
    // A provider without columns or without rows has nothing to remove, which counts as success
    // without calling AssignCellRange.
    if (nColumns == 0 || nRows == 0)
        return true;
    return AssignCellRange(0, 0, nColumns, nRows, nullptr, true, nullptr, false, true);
}

// To be called for each insertion or removal of columns or rows, with the position and count of
// the change.
void CExtGridDataProvider::OnStructureChanged(bool bColumns, bool bInserted, ULONG nFirst, ULONG nCount,
                                              bool bTellJoinManager)
{
    // The orders are crossed on purpose: the sort order of the rows refers to columns, so a change
    // of columns shifts or drops its entries, and the other way round.
    CExtGridDataSortOrder& order = bColumns ? m_sortOrderRows : m_sortOrderColumns;
    if (!bInserted && !bTellJoinManager)
        order.Empty();
    else
        order.AdjustForInsertRemove(static_cast<LONG>(nFirst), static_cast<LONG>(nCount), bInserted);
    CExtGridJoinManager* pJoinManager = bTellJoinManager ? GetJoinManager() : nullptr;
    if (pJoinManager == nullptr)
        return;
    if (bColumns)
        bInserted ? pJoinManager->OnColumnsInserted(nFirst, nCount, this)
                  : pJoinManager->OnColumnsRemoved(nFirst, nCount, this);
    else
        bInserted ? pJoinManager->OnRowsInserted(nFirst, nCount, this)
                  : pJoinManager->OnRowsRemoved(nFirst, nCount, this);
}

// A given class takes precedence, and when its creation fails the default is not tried instead.
// With neither a class nor a usable default the answer is null.
CExtGridCell* CExtGridDataProvider::MakeCell(IMalloc* pMalloc, CExtGridCell* pDefault, CRuntimeClass* pInitRTC,
                                             bool bAutoFindValue)
{
    CExtGridCell* pCell = nullptr;
    if (pInitRTC != nullptr)
        pCell = CreateGridCellFromClass(pInitRTC, pMalloc, true);
    else if (bAutoFindValue && pDefault != nullptr)
        pCell = pDefault->Clone(pMalloc);
    if (pCell != nullptr)
        pCell->SetDataProvider(this);
    return pCell;
}

// Chooses the type of the new cell. With bReplace it is the source's; otherwise the given class,
// then the default cell, then the source decides. A default number cell given a text source thus
// stays a number cell and takes over the content through Assign.
CExtGridCell* CExtGridDataProvider::MakeAssignedCell(IMalloc* pMalloc, const CExtGridCell& source,
                                                     CExtGridCell* pDefault, bool bReplace, CRuntimeClass* pInitRTC)
{
    CExtGridCell* pCell = nullptr;
    if (!bReplace && pInitRTC != nullptr)
    {
        pCell = CreateGridCellFromClass(pInitRTC, pMalloc, true);
        if (pCell != nullptr)
        {
            pCell->SetDataProvider(this);
            pCell->Assign(source);
        }
        return pCell;
    }
    if (!bReplace && pDefault != nullptr)
    {
        pCell = pDefault->Clone(pMalloc);
        if (pCell != nullptr)
        {
            pCell->Assign(source);
            pCell->SetDataProvider(this);
        }
        return pCell;
    }
    // Reached with bReplace, or when neither class nor default is given. The source may belong to
    // another provider, so the clone is tied to this one.
    pCell = source.Clone(pMalloc);
    if (pCell != nullptr)
        pCell->SetDataProvider(this);
    return pCell;
}

// An insertion at nCurrent appends. A count of 0 succeeds as already done, whatever the position.
// The room is found by subtracting from the limit, since nCurrent + nCount could wrap: with
// 0xFFFFFFF0 present at most 14 more are accepted.
bool CExtGridDataProvider::CheckInsert(ULONG nCurrent, ULONG nFirst, ULONG nCount, bool* pbDone)
{
    *pbDone = nCount == 0;
    if (*pbDone)
        return true;
    // Counts stay below 2^32 - 1 (the sparse provider keys count + 1).
    return nFirst <= nCurrent && nCount < 0xFFFFFFFFu - nCurrent;
}

// The start is checked first, so unlike an insertion a removal of 0 items at or beyond the end
// fails.
bool CExtGridDataProvider::CheckRemove(ULONG nCurrent, ULONG nFirst, ULONG nCount, bool* pbDone)
{
    *pbDone = false;
    if (nFirst >= nCurrent)
        return false;
    if (nCount == 0)
    {
        *pbDone = true;
        return true;
    }
    // The subtraction cannot wrap because nFirst is below nCurrent here. With 10 items and a start
    // at 7, removing 3 is accepted and 4 is refused.
    return nCount <= nCurrent - nFirst;
}

// ---- the base layer of the dense providers ---------------------------------------------

CExtGridDataProviderBL::CExtGridDataProviderBL()
    : m_nOuterColumnCount(0), m_nOuterRowCount(0), m_mapColumnDefaults(10), m_mapRowDefaults(10)
{}

// The concrete provider destroys the default cells while its allocator
// still exists; the maps are empty here.
CExtGridDataProviderBL::~CExtGridDataProviderBL() {}

// The map owns a clone, never the caller's cell. A null cell removes the default, and answers
// false when there was none.
bool CExtGridDataProviderBL::SetDefaultCell(default_map_t& map, ULONG nIndex, const CExtGridCell* pCell)
{
    CExtGridCell* pStored = nullptr;
    const bool bStored = map.Lookup(nIndex, pStored);
    if (pCell == nullptr)
    {
        if (!bStored)
            return false;
        map.RemoveKey(nIndex);
        DestroyGridCell(pStored, GetCellAllocator());
        return true;
    }
    // Setting the stored cell again changes nothing; going on would destroy the very cell the
    // caller passed.
    if (bStored && pStored == pCell)
        return true;
    // The clone is made before the old default is destroyed, so a failed clone leaves the old one
    // in place.
    CExtGridCell* pCopy = pCell->Clone(GetCellAllocator());
    if (pCopy == nullptr)
        return false;
    pCopy->SetDataProvider(this);
    if (bStored)
        DestroyGridCell(pStored, GetCellAllocator());
    try
    {
        // A new key may need memory, and CMap reports a lack of it by an exception. The copy is
        // not yet owned by the map then, so the handler destroys it.
        map[nIndex] = pCopy;
    }
    catch (CException* pException)
    {
        pException->Delete();
        map.RemoveKey(nIndex);
        DestroyGridCell(pCopy, GetCellAllocator());
        return false;
    }
    return true;
}

void CExtGridDataProviderBL::DeleteDefaultCells(default_map_t& map)
{
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        ULONG nIndex = 0;
        CExtGridCell* pCell = nullptr;
        map.GetNextAssoc(pos, nIndex, pCell);
        // The map holds a freed pointer from here until RemoveAll, so nothing may look up a
        // default in between.
        DestroyGridCell(pCell, GetCellAllocator());
    }
    map.RemoveAll();
}

void CExtGridDataProviderBL::SwapDefaultCells(bool bColumns, ULONG nFirst, ULONG nSecond)
{
    default_map_t& map = bColumns ? m_mapColumnDefaults : m_mapRowDefaults;
    CExtGridCell *pFirst = nullptr, *pSecond = nullptr;
    const bool bFirst = map.Lookup(nFirst, pFirst), bSecond = map.Lookup(nSecond, pSecond);
    // Both keys go before either is written, so a default on one side only really moves: with one
    // at 2 and none at 5, a swap leaves it at 5 and nothing at 2.
    if (bFirst)
        map.RemoveKey(nFirst);
    if (bSecond)
        map.RemoveKey(nSecond);
    // The freed associations serve the new keys.
    if (bFirst)
        map[nSecond] = pFirst;
    if (bSecond)
        map[nFirst] = pSecond;
}

void CExtGridDataProviderBL::MoveDefaultCells(bool bColumns, ULONG nFrom, ULONG nTo)
{
    default_map_t& map = bColumns ? m_mapColumnDefaults : m_mapRowDefaults;
    // The cells to move are gathered first, as the map must not change while it is being walked.
    // Only pointers move; no cell is cloned or destroyed.
    std::vector<std::pair<ULONG, CExtGridCell*>> moved;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        ULONG nIndex = 0;
        CExtGridCell* pCell = nullptr;
        map.GetNextAssoc(pos, nIndex, pCell);
        if (grid_sort::MovedIndex(nIndex, nFrom, nTo) != nIndex)
            moved.emplace_back(nIndex, pCell);
    }
    // All old keys are removed before any new one is written. If 1 goes to 3 and 3 to 2, writing 3
    // at once and removing the old 3 afterwards would lose the cell just moved.
    for (const auto& entry : moved)
        map.RemoveKey(entry.first);
    for (const auto& entry : moved)
        map[grid_sort::MovedIndex(entry.first, nFrom, nTo)] = entry.second;
}

bool CExtGridDataProviderBL::SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell)
{
    return SetDefaultCell(m_mapRowDefaults, nRowNo, pCell);
}

bool CExtGridDataProviderBL::SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell)
{
    return SetDefaultCell(m_mapColumnDefaults, nColNo, pCell);
}

void CExtGridDataProviderBL::DeleteRowDefaultCells()
{
    DeleteDefaultCells(m_mapRowDefaults);
}

void CExtGridDataProviderBL::DeleteColumnDefaultCells()
{
    DeleteDefaultCells(m_mapColumnDefaults);
}

// The cell stays owned by the map: replacing or deleting the default invalidates the pointer.
// Without a default the answer is null, as a failed Lookup leaves pCell untouched.
CExtGridCell* CExtGridDataProviderBL::GetRowDefaultCell(ULONG nRowNo)
{
    CExtGridCell* pCell = nullptr;
    m_mapRowDefaults.Lookup(nRowNo, pCell);
    return pCell;
}

CExtGridCell* CExtGridDataProviderBL::GetColumnDefaultCell(ULONG nColNo)
{
    CExtGridCell* pCell = nullptr;
    m_mapColumnDefaults.Lookup(nColNo, pCell);
    return pCell;
}

// Both counts are stored as given, without a check against the provider's own size, and the answer
// is false in every case.
bool CExtGridDataProviderBL::SetOuterItemCounts(ULONG nColumns, ULONG nRows)
{
    m_nOuterColumnCount = nColumns;
    m_nOuterRowCount = nRows;
    return false;
}

void CExtGridDataProviderBL::GetOuterItemCounts(ULONG* pnColumns, ULONG* pnRows) const
{
    // Either pointer may be null when the caller wants only the other count.
    if (pnColumns != nullptr)
        *pnColumns = m_nOuterColumnCount;
    if (pnRows != nullptr)
        *pnRows = m_nOuterRowCount;
}
