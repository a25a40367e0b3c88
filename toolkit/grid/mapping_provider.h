// CExtMDPT: an index mapping between the grid and a dense provider's
// storage, for columns and for rows independently. While the mapping of a
// direction is on, the grid's (view) indices go through a view-to-storage
// array, so items can be hidden from the view or shown in another order
// without touching storage; a storage-to-view array answers the other way
// (-1: not in the view). With a mapping off, every operation of that
// direction is the underlying provider's own. CExtMDP is the instance over
// the memory provider.
//
// Default cells are kept by storage index: the setters and getters map the
// view index they are given through the mapping of their own direction
// (columns through the column mapping, rows through the row mapping), and
// the memory provider's GetCell looks defaults up by storage index, so
// nothing is mapped twice. A default of an item not in the view (or past
// it) cannot be reached through the view.
//
// The template stands over any provider whose constructor takes the memory
// provider's four arguments (the tree provider's does).
//
// Sort orders are stored in storage indices: SortOrderSet and SortOrderGet
// translate them, and whatever the events sink hears (swaps, moves) carries
// view indices.
//
// The mapping arrays are corrected by value on insert and remove, so an
// order that is not ascending (after MoveSeries through a mapping, say)
// stays consistent.
#pragma once

#include "toolkit/grid/data_provider_memory.h"

#include <type_traits>
#include <vector>

// Whether rows the underlying provider refuses to remove still leave the view
// (a provider whose rows come from elsewhere, the tree's, specialises it).
template <class BASE>
struct CExtMDPRowsLeaveViewOnRefusal : std::false_type
{};

template <class BASE>
class CExtMDPT : public BASE
{
public:
    enum e_mapping_flags_t : BYTE
    {
        MAPPING_COLUMNS = 0x01,
        MAPPING_ROWS = 0x02,
        // Switch the mapping off when a removal leaves only outer items in
        // the view.
        MAPPING_COLUMNS_AUTO_OFF = 0x04,
        MAPPING_ROWS_AUTO_OFF = 0x08,
    };

    // Passes the sink's swaps and moves on in view indices.
    class IDataProviderEventsMapped : public CExtGridDataProvider::IDataProviderEvents
    {
    public:
        IDataProviderEventsMapped(const CExtMDP_MappingAPI* pMapping,
                                  CExtGridDataProvider::IDataProviderEvents* pEvents)
            : m_pMapping(pMapping), m_pEvents(pEvents)
        {}
        void OnDataProviderSortEnter(bool bColumns) override { m_pEvents->OnDataProviderSortEnter(bColumns); }
        void OnDataProviderSortLeave(bool bColumns) override { m_pEvents->OnDataProviderSortLeave(bColumns); }
        void OnDataProviderSwapSeries(bool bColumns, ULONG nFirst, ULONG nSecond, LONG nSwapCounter) override
        {
            m_pEvents->OnDataProviderSwapSeries(bColumns, ToView(bColumns, nFirst), ToView(bColumns, nSecond),
                                                nSwapCounter);
        }
        void OnDataProviderSeriesMoved(bool bColumns, ULONG nFrom, ULONG nTo) override
        {
            m_pEvents->OnDataProviderSeriesMoved(bColumns, ToView(bColumns, nFrom), ToView(bColumns, nTo));
        }

        const CExtMDP_MappingAPI* m_pMapping;
        CExtGridDataProvider::IDataProviderEvents* m_pEvents;

    private:
        ULONG ToView(bool bColumns, ULONG nIndex) const
        {
            return bColumns ? m_pMapping->MapColumnToView(nIndex) : m_pMapping->MapRowToView(nIndex);
        }
    };

    explicit CExtMDPT(IMalloc* pBlockAlloc = nullptr, IMalloc* pCellAlloc = nullptr, IMalloc* pStorageAlloc = nullptr,
                      ULONG nBlockGranularity = 32)
        : BASE(pBlockAlloc, pCellAlloc, pStorageAlloc, nBlockGranularity),
          m_nMappingFlags(MAPPING_COLUMNS_AUTO_OFF | MAPPING_ROWS_AUTO_OFF)
    {}

    // ---- the mapping -------------------------------------------------------

    bool IsColumnMappingEnabled() const override { return (m_nMappingFlags & MAPPING_COLUMNS) != 0; }
    bool IsRowMappingEnabled() const override { return (m_nMappingFlags & MAPPING_ROWS) != 0; }
    // On: the identity over the underlying count; off: both arrays emptied.
    bool EnableColumnMapping(bool bEnable) override { return Enable(true, bEnable); }
    bool EnableRowMapping(bool bEnable) override { return Enable(false, bEnable); }
    ULONG MapColumnToStorage(ULONG nViewIndex) const override { return ToStorage(true, nViewIndex); }
    ULONG MapRowToStorage(ULONG nViewIndex) const override { return ToStorage(false, nViewIndex); }
    ULONG MapColumnToView(ULONG nStorageIndex) const override { return ToView(true, nStorageIndex); }
    ULONG MapRowToView(ULONG nStorageIndex) const override { return ToView(false, nStorageIndex); }
    // Hides view items (switching the mapping on); storage stays.
    bool RemoveColumnsFromView(ULONG nFirst, ULONG nCount) override { return RemoveFromView(true, nFirst, nCount); }
    bool RemoveRowsFromView(ULONG nFirst, ULONG nCount) override { return RemoveFromView(false, nFirst, nCount); }
    bool RemoveMarkedColumnsFromView(ULONG nFirst, const std::vector<bool>& vecMarked) override
    {
        return RemoveMarkedFromView(true, nFirst, vecMarked);
    }
    bool RemoveMarkedRowsFromView(ULONG nFirst, const std::vector<bool>& vecMarked) override
    {
        return RemoveMarkedFromView(false, nFirst, vecMarked);
    }

    // ---- the provider ------------------------------------------------------

    ULONG GetColumnCount() const override
    {
        return IsColumnMappingEnabled() ? static_cast<ULONG>(m_arrColumnsToStorage.GetSize()) : BASE::GetColumnCount();
    }
    ULONG GetRowCount() const override
    {
        return IsRowMappingEnabled() ? static_cast<ULONG>(m_arrRowsToStorage.GetSize()) : BASE::GetRowCount();
    }
    CExtGridCell* GetCell(ULONG nColNo, ULONG nRowNo, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                          bool bUseColumnDefaultValue = true) override
    {
        return BASE::GetCell(MapColumnToStorage(nColNo), MapRowToStorage(nRowNo), pInitRTC, bAutoFindValue,
                             bUseColumnDefaultValue);
    }
    // Only the sorted item is a view index; the key index is a storage one.
    CExtGridCell* GetCellForSort(ULONG nColNo, ULONG nRowNo, bool bColumns) override
    {
        if (bColumns)
            nColNo = MapColumnToStorage(nColNo);
        else
            nRowNo = MapRowToStorage(nRowNo);
        return BASE::GetCell(nColNo, nRowNo, nullptr, true, true);
    }
    // Position by position, rows from the top, columns from the left; items
    // not in the view are skipped.
    bool AssignCellRange(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount, const CExtGridCell* pCellSrc,
                         bool bReplace = false, CRuntimeClass* pInitRTC = nullptr, bool bAutoFindValue = true,
                         bool bUseColumnDefaultValue = true, ULONG* pnAffectedCellCount = nullptr) override
    {
        if (!IsColumnMappingEnabled() && !IsRowMappingEnabled())
            return BASE::AssignCellRange(nColNo, nRowNo, nColCount, nRowCount, pCellSrc, bReplace, pInitRTC,
                                         bAutoFindValue, bUseColumnDefaultValue, pnAffectedCellCount);
        if (pnAffectedCellCount != nullptr)
            *pnAffectedCellCount = 0;
        const ULONG nColumns = GetColumnCount(), nRows = GetRowCount();
        if (nColCount == 0 || nRowCount == 0 || nColNo >= nColumns || nColCount > nColumns - nColNo ||
            nRowNo >= nRows || nRowCount > nRows - nRowNo)
            return false;
        ULONG nAffected = 0;
        bool bResult = true;
        for (ULONG nRow = nRowNo; nRow < nRowNo + nRowCount && bResult; ++nRow)
            for (ULONG nColumn = nColNo; nColumn < nColNo + nColCount; ++nColumn)
            {
                const ULONG nStorageColumn = MapColumnToStorage(nColumn), nStorageRow = MapRowToStorage(nRow);
                if (nStorageColumn == ULONG(-1) || nStorageRow == ULONG(-1))
                    continue;
                ULONG nOne = 0;
                bResult = BASE::AssignCellRange(nStorageColumn, nStorageRow, 1, 1, pCellSrc, bReplace, pInitRTC,
                                                bAutoFindValue, bUseColumnDefaultValue, &nOne);
                nAffected += nOne;
                if (!bResult)
                    break;
            }
        if (pnAffectedCellCount != nullptr)
            *pnAffectedCellCount = nAffected;
        return bResult;
    }
    bool InsertColumns(ULONG nColNo, ULONG nInsertCount) override { return Insert(true, nColNo, nInsertCount); }
    bool InsertRows(ULONG nRowNo, ULONG nInsertCount) override { return Insert(false, nRowNo, nInsertCount); }
    bool RemoveColumns(ULONG nColNo, ULONG nRemoveCount) override { return Remove(true, nColNo, nRemoveCount); }
    bool RemoveRows(ULONG nRowNo, ULONG nRemoveCount) override { return Remove(false, nRowNo, nRemoveCount); }

    bool SetRowDefaultCell(ULONG nRowNo, const CExtGridCell* pCell) override
    {
        const ULONG nStorage = DefaultIndex(false, nRowNo);
        return nStorage != ULONG(-1) && BASE::SetRowDefaultCell(nStorage, pCell);
    }
    bool SetColumnDefaultCell(ULONG nColNo, const CExtGridCell* pCell) override
    {
        const ULONG nStorage = DefaultIndex(true, nColNo);
        return nStorage != ULONG(-1) && BASE::SetColumnDefaultCell(nStorage, pCell);
    }
    CExtGridCell* GetRowDefaultCell(ULONG nRowNo) override
    {
        const ULONG nStorage = DefaultIndex(false, nRowNo);
        return nStorage == ULONG(-1) ? nullptr : BASE::GetRowDefaultCell(nStorage);
    }
    CExtGridCell* GetColumnDefaultCell(ULONG nColNo) override
    {
        const ULONG nStorage = DefaultIndex(true, nColNo);
        return nStorage == ULONG(-1) ? nullptr : BASE::GetColumnDefaultCell(nStorage);
    }

    // The events hear view indices.
    bool SortApply(bool bColumns, CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        IDataProviderEventsMapped mapped(this, pEvents);
        return BASE::SortApply(bColumns, Wrap(pEvents, mapped));
    }
    // The records are translated to storage indices (a record naming no view
    // item makes the order invalid).
    bool SortOrderSet(const CExtGridDataSortOrder& order, bool bColumns,
                      CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        CExtGridDataSortOrder translated(order);
        for (INT_PTR i = 0; i < translated.GetCount(); ++i)
        {
            LONG& nIndex = translated.m_arrItems[i].m_nRowColNo;
            const ULONG nView = static_cast<ULONG>(nIndex);
            nIndex = nIndex < 0 ? -1 : static_cast<LONG>(bColumns ? MapRowToStorage(nView) : MapColumnToStorage(nView));
        }
        return BASE::SortOrderSet(translated, bColumns, pEvents);
    }
    // False (and an empty order) when a record names an item not in the view.
    bool SortOrderGet(CExtGridDataSortOrder& order, bool bColumns) const override
    {
        order.Empty();
        CExtGridDataSortOrder stored;
        BASE::SortOrderGet(stored, bColumns);
        for (INT_PTR i = 0; i < stored.GetCount(); ++i)
        {
            LONG& nIndex = stored.m_arrItems[i].m_nRowColNo;
            const ULONG nStorage = static_cast<ULONG>(nIndex);
            nIndex = static_cast<LONG>(bColumns ? MapRowToView(nStorage) : MapColumnToView(nStorage));
            if (nIndex < 0)
                return false;
        }
        order = stored;
        return true;
    }
    bool MoveSeries(bool bColumns, ULONG nFrom, ULONG nTo,
                    CExtGridDataProvider::IDataProviderEvents* pEvents = nullptr) override
    {
        IDataProviderEventsMapped mapped(this, pEvents);
        return BASE::MoveSeries(bColumns, ToStorage(bColumns, nFrom), ToStorage(bColumns, nTo), Wrap(pEvents, mapped));
    }
    bool SwapSeries(ULONG nFirst, ULONG nSecond, LONG& nSwapCounter, CExtGridDataProvider::IDataProviderEvents* pEvents,
                    bool bColumns) override
    {
        IDataProviderEventsMapped mapped(this, pEvents);
        return BASE::SwapSeries(ToStorage(bColumns, nFirst), ToStorage(bColumns, nSecond), nSwapCounter,
                                Wrap(pEvents, mapped), bColumns);
    }

    BYTE m_nMappingFlags;

protected:
    typedef CArray<LONG, LONG> index_array_t;

    index_array_t& ViewToStorage(bool bColumns) { return bColumns ? m_arrColumnsToStorage : m_arrRowsToStorage; }
    index_array_t& StorageToView(bool bColumns) { return bColumns ? m_arrColumnsToView : m_arrRowsToView; }
    bool IsMapped(bool bColumns) const { return bColumns ? IsColumnMappingEnabled() : IsRowMappingEnabled(); }

    // No wrapper without a sink, and none around one already given: a sort
    // hands its wrapper on to the swaps.
    CExtGridDataProvider::IDataProviderEvents* Wrap(CExtGridDataProvider::IDataProviderEvents* pEvents,
                                                    IDataProviderEventsMapped& mapped) const
    {
        if (pEvents == nullptr)
            return nullptr;
        const auto* pMapped = dynamic_cast<const IDataProviderEventsMapped*>(pEvents);
        if (pMapped != nullptr && pMapped->m_pMapping == this)
            return pEvents;
        return &mapped;
    }

    bool Enable(bool bColumns, bool bEnable)
    {
        const BYTE nBit = bColumns ? MAPPING_COLUMNS : MAPPING_ROWS;
        if (bEnable == IsMapped(bColumns))
            return true;
        index_array_t& toStorage = ViewToStorage(bColumns);
        index_array_t& toView = StorageToView(bColumns);
        if (!bEnable)
        {
            toStorage.RemoveAll();
            toView.RemoveAll();
            m_nMappingFlags = static_cast<BYTE>(m_nMappingFlags & ~nBit);
            return true;
        }
        const ULONG nCount = bColumns ? BASE::GetColumnCount() : BASE::GetRowCount();
        try
        {
            toStorage.SetSize(static_cast<INT_PTR>(nCount));
            toView.SetSize(static_cast<INT_PTR>(nCount));
        }
        catch (CException* pException)
        {
            pException->Delete();
            toStorage.RemoveAll();
            toView.RemoveAll();
            return false;
        }
        for (ULONG i = 0; i < nCount; ++i)
            toStorage[i] = toView[i] = static_cast<LONG>(i);
        m_nMappingFlags = static_cast<BYTE>(m_nMappingFlags | nBit);
        return true;
    }

    ULONG ToStorage(bool bColumns, ULONG nViewIndex) const
    {
        if (!IsMapped(bColumns))
            return nViewIndex;
        const index_array_t& toStorage = bColumns ? m_arrColumnsToStorage : m_arrRowsToStorage;
        const ULONG nCount = static_cast<ULONG>(toStorage.GetSize());
        if (nViewIndex > nCount)
            return ULONG(-1);
        if (nViewIndex == nCount)
            return nCount == 0 ? 0 : static_cast<ULONG>(toStorage[nCount - 1]) + 1;
        return static_cast<ULONG>(toStorage[nViewIndex]);
    }
    ULONG ToView(bool bColumns, ULONG nStorageIndex) const
    {
        if (!IsMapped(bColumns))
            return nStorageIndex;
        const index_array_t& toView = bColumns ? m_arrColumnsToView : m_arrRowsToView;
        const ULONG nCount = static_cast<ULONG>(toView.GetSize());
        if (nStorageIndex > nCount)
            return ULONG(-1);
        if (nStorageIndex == nCount)
            return static_cast<ULONG>((bColumns ? m_arrColumnsToStorage : m_arrRowsToStorage).GetSize());
        return static_cast<ULONG>(toView[nStorageIndex]);
    }

    // The view item v (at storage s) leaves both arrays' meaning: later view
    // indices and later storage indices drop by one where asked.
    void ForgetViewItem(bool bColumns, ULONG nView)
    {
        index_array_t& toStorage = ViewToStorage(bColumns);
        index_array_t& toView = StorageToView(bColumns);
        const LONG nStorage = toStorage[nView];
        toStorage.RemoveAt(nView);
        toView[nStorage] = -1;
        for (INT_PTR i = 0; i < toView.GetSize(); ++i)
            if (toView[i] > static_cast<LONG>(nView))
                --toView[i];
    }

    // The view items from nFirst on for which fnRemoved(i) answers true (i
    // counted from nFirst, below nSpan) leave the view, in one pass over it:
    // the items kept close up and take their new view indices, the storage
    // items removed map to no view item (-1).
    template <class Removed>
    bool RemoveFromViewWhere(bool bColumns, ULONG nFirst, ULONG nSpan, const Removed& fnRemoved)
    {
        if (ULONGLONG(nFirst) + nSpan > GetCountOf(bColumns))
            return false;
        if (nSpan == 0)
            return true;
        if (!Enable(bColumns, true))
            return false;
        index_array_t& toStorage = ViewToStorage(bColumns);
        index_array_t& toView = StorageToView(bColumns);
        LONG* pToStorage = toStorage.GetData();
        LONG* pToView = toView.GetData();
        const INT_PTR nViews = toStorage.GetSize();
        INT_PTR nKept = static_cast<INT_PTR>(nFirst);
        for (INT_PTR nView = nKept; nView < nViews; ++nView)
        {
            const LONG nStorage = pToStorage[nView];
            const ULONGLONG nAt = ULONGLONG(nView) - nFirst;
            if (nAt < nSpan && fnRemoved(ULONG(nAt)))
            {
                pToView[nStorage] = -1;
                continue;
            }
            pToStorage[nKept] = nStorage;
            pToView[nStorage] = static_cast<LONG>(nKept);
            ++nKept;
        }
        toStorage.SetSize(nKept);
        return true;
    }

    bool RemoveFromView(bool bColumns, ULONG nFirst, ULONG nCount)
    {
        return RemoveFromViewWhere(bColumns, nFirst, nCount, [](ULONG) { return true; });
    }

    bool RemoveMarkedFromView(bool bColumns, ULONG nFirst, const std::vector<bool>& vecMarked)
    {
        if (vecMarked.size() > ULONG(-1))
            return false;
        return RemoveFromViewWhere(bColumns, nFirst, ULONG(vecMarked.size()),
                                   [&vecMarked](ULONG nAt) { return bool(vecMarked[nAt]); });
    }

    // The storage index of a view item's default cell; -1 past the view.
    ULONG DefaultIndex(bool bColumns, ULONG nViewIndex) const
    {
        if (IsMapped(bColumns) && nViewIndex >= GetCountOf(bColumns))
            return ULONG(-1);
        return ToStorage(bColumns, nViewIndex);
    }

    ULONG GetCountOf(bool bColumns) const { return bColumns ? GetColumnCount() : GetRowCount(); }

    bool Insert(bool bColumns, ULONG nFirst, ULONG nCount)
    {
        if (!IsMapped(bColumns))
            return bColumns ? BASE::InsertColumns(nFirst, nCount) : BASE::InsertRows(nFirst, nCount);
        bool bDone = false;
        if (!CExtGridDataProvider::CheckInsert(GetCountOf(bColumns), nFirst, nCount, &bDone))
            return false;
        if (bDone)
            return true;
        const ULONG nStorage = ToStorage(bColumns, nFirst);
        if (nStorage == ULONG(-1))
            return false;
        if (!(bColumns ? BASE::InsertColumns(nStorage, nCount) : BASE::InsertRows(nStorage, nCount)))
            return false;
        index_array_t& toStorage = ViewToStorage(bColumns);
        index_array_t& toView = StorageToView(bColumns);
        for (INT_PTR i = 0; i < toStorage.GetSize(); ++i)
            if (toStorage[i] >= static_cast<LONG>(nStorage))
                toStorage[i] += static_cast<LONG>(nCount);
        for (INT_PTR i = 0; i < toView.GetSize(); ++i)
            if (toView[i] >= static_cast<LONG>(nFirst))
                toView[i] += static_cast<LONG>(nCount);
        toStorage.InsertAt(static_cast<INT_PTR>(nFirst), LONG(0), static_cast<INT_PTR>(nCount));
        toView.InsertAt(static_cast<INT_PTR>(nStorage), LONG(0), static_cast<INT_PTR>(nCount));
        for (ULONG k = 0; k < nCount; ++k)
        {
            toStorage[nFirst + k] = static_cast<LONG>(nStorage + k);
            toView[nStorage + k] = static_cast<LONG>(nFirst + k);
        }
        return true;
    }

    bool Remove(bool bColumns, ULONG nFirst, ULONG nCount)
    {
        if (!IsMapped(bColumns))
            return bColumns ? BASE::RemoveColumns(nFirst, nCount) : BASE::RemoveRows(nFirst, nCount);
        bool bDone = false;
        if (!CExtGridDataProvider::CheckRemove(GetCountOf(bColumns), nFirst, nCount, &bDone))
            return false;
        if (bDone)
            return true;
        bool bResult = true;
        for (ULONG nView = nFirst + nCount; nView-- > nFirst;)
        {
            index_array_t& toStorage = ViewToStorage(bColumns);
            index_array_t& toView = StorageToView(bColumns);
            const LONG nStorage = toStorage[nView];
            if (!(bColumns ? BASE::RemoveColumns(ULONG(nStorage), 1) : BASE::RemoveRows(ULONG(nStorage), 1)))
            {
                bResult = false;
                if (!bColumns && CExtMDPRowsLeaveViewOnRefusal<BASE>::value)
                    ForgetViewItem(false, nView);
                continue;
            }
            ForgetViewItem(bColumns, nView);
            toView.RemoveAt(nStorage);
            for (INT_PTR i = 0; i < toStorage.GetSize(); ++i)
                if (toStorage[i] > nStorage)
                    --toStorage[i];
        }
        ULONG nOuterColumns = 0, nOuterRows = 0;
        this->GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        const BYTE nAutoOff = bColumns ? MAPPING_COLUMNS_AUTO_OFF : MAPPING_ROWS_AUTO_OFF;
        if ((m_nMappingFlags & nAutoOff) != 0 && GetCountOf(bColumns) == (bColumns ? nOuterColumns : nOuterRows))
            Enable(bColumns, false);
        return bResult;
    }

    index_array_t m_arrColumnsToStorage;
    index_array_t m_arrRowsToStorage;
    index_array_t m_arrColumnsToView;
    index_array_t m_arrRowsToView;
};

typedef CExtMDPT<CExtGridDataProviderMemory> CExtMDP;
