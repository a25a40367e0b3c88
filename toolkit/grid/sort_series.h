// The sorting steps every provider shares, as templates over the provider
// class so that each provider keeps its own sort operations (validation,
// quicksort, series and cell comparison) as virtual operations of its own.
// Used by the providers' sources only.
#pragma once

#include "toolkit/grid/data_provider.h"
#include "toolkit/grid/sort_order.h"

namespace grid_sort {

// Where the item at nIndex ends when the item at nFrom moves to just before
// the item that was at nTo (nFrom < count, nTo <= count).
inline ULONG MovedIndex(ULONG nIndex, ULONG nFrom, ULONG nTo)
{
    if (nIndex == nFrom)
        return nFrom < nTo ? nTo - 1 : nTo;
    if (nFrom < nTo && nIndex > nFrom && nIndex < nTo)
        return nIndex - 1;
    if (nFrom > nTo && nIndex >= nTo && nIndex < nFrom)
        return nIndex + 1;
    return nIndex;
}

// Whether MoveSeries may go on: false for a bad argument, *pbDone when
// nothing moves.
inline bool CheckMove(ULONG nCount, ULONG nFrom, ULONG nTo, bool* pbDone)
{
    *pbDone = false;
    if (nFrom >= nCount || nTo > nCount)
        return false;
    *pbDone = nFrom == nTo || nFrom + 1 == nTo;
    return true;
}

// Every record names an item below the count (the rows when the order sorts
// columns, else the columns); an empty order is valid.
inline bool ValidateOrder(const CExtGridDataSortOrder& order, ULONG nCount)
{
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
    {
        const LONG nIndex = order.GetItem(i).m_nRowColNo;
        if (nIndex < 0 || static_cast<ULONG>(nIndex) >= nCount)
            return false;
    }
    return true;
}

// Missing cells sort first; two missing cells are equal.
inline int CompareCells(const CExtGridCell* pFirst, const CExtGridCell* pSecond)
{
    if (pFirst == nullptr)
        return pSecond == nullptr ? 0 : -1;
    if (pSecond == nullptr)
        return 1;
    return pFirst->Compare(6, *pSecond, 0x000B0000, 0x00000080, 0);
}

// Key by key; when every key ties, the lower address of the two cells of the
// leading key comes first, whatever its direction.
template <class PROVIDER>
int CompareSeries(PROVIDER& provider, ULONG nFirst, ULONG nSecond, bool bColumns, const CExtGridDataSortOrder& order)
{
    if (nFirst == nSecond)
        return 0;
    int nTieBreak = 0;
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
    {
        const CExtGridDataSortOrder::ITEM_INFO& item = order.GetItem(i);
        const ULONG nKey = static_cast<ULONG>(item.m_nRowColNo);
        CExtGridCell* pFirst = bColumns ? provider.GetCellForSort(nFirst, nKey, bColumns)
                                        : provider.GetCellForSort(nKey, nFirst, bColumns);
        CExtGridCell* pSecond = bColumns ? provider.GetCellForSort(nSecond, nKey, bColumns)
                                         : provider.GetCellForSort(nKey, nSecond, bColumns);
        const int nResult = item.IsAscending() ? provider.SortCompareCells(pFirst, pSecond)
                                               : provider.SortCompareCells(pSecond, pFirst);
        if (nResult != 0)
            return nResult;
        if (i == 0)
        {
            const INT_PTR nFirstAddress = reinterpret_cast<INT_PTR>(pFirst);
            const INT_PTR nSecondAddress = reinterpret_cast<INT_PTR>(pSecond);
            nTieBreak = nFirstAddress < nSecondAddress ? -1 : (nFirstAddress > nSecondAddress ? 1 : 0);
        }
    }
    return nTieBreak;
}

// The quicksort over positions lo..hi with the middle item as pivot; the
// pivot position follows its item when it is swapped, and items that compare
// equal are never swapped. The smaller part is sorted by recursion and the
// larger one by the loop, so the depth stays logarithmic.
template <class PROVIDER>
bool QuickSort(PROVIDER& provider, bool bColumns, CExtGridDataProvider::IDataProviderEvents* pEvents,
               const CExtGridDataSortOrder& order, LONG& nSwapCounter, LONG nLow, LONG nHigh)
{
    while (nLow <= nHigh)
    {
        LONG i = nLow, j = nHigh, p = static_cast<LONG>((LONGLONG(nLow) + nHigh) / 2);
        do
        {
            while (i < nHigh && provider.SortCompareSeries(ULONG(i), ULONG(p), bColumns, order) < 0)
                ++i;
            while (j > nLow && provider.SortCompareSeries(ULONG(j), ULONG(p), bColumns, order) > 0)
                --j;
            if (i > j)
                break;
            if (i != j && provider.SortCompareSeries(ULONG(i), ULONG(j), bColumns, order) != 0)
            {
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                if (!provider.SwapSeries(ULONG(i), ULONG(j), nSwapCounter, pEvents, bColumns))
                    return false;
            }
            ++i;
            --j;
        } while (i <= j);
        // Left part nLow..j, right part i..nHigh.
        const bool bLeft = nLow < j, bRight = i < nHigh;
        if (bLeft && bRight)
        {
            if (LONGLONG(j) - nLow <= LONGLONG(nHigh) - i)
            {
                if (!provider.SortQuickSort(bColumns, pEvents, order, nSwapCounter, nLow, j))
                    return false;
                nLow = i;
            }
            else
            {
                if (!provider.SortQuickSort(bColumns, pEvents, order, nSwapCounter, i, nHigh))
                    return false;
                nHigh = j;
            }
        }
        else if (bLeft)
            nHigh = j;
        else if (bRight)
            nLow = i;
        else
            break;
    }
    return true;
}

// Runs the stored order of the direction (nothing when its re-sort flag is
// clear); the outer items at the start never move.
template <class PROVIDER>
bool Apply(PROVIDER& provider, const CExtGridDataSortOrder& order, bool bColumns,
           CExtGridDataProvider::IDataProviderEvents* pEvents)
{
    const DWORD dwFlag =
        bColumns ? CExtGridDataProvider::PROVIDER_RESORT_COLUMNS : CExtGridDataProvider::PROVIDER_RESORT_ROWS;
    if ((provider.m_dwProviderFlags & dwFlag) == 0 || order.IsEmpty())
        return true;
    if (!provider.SortValidateOrder(order, bColumns))
        return false;
    ULONG nOuterColumns = 0, nOuterRows = 0;
    provider.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    const ULONG nLow = bColumns ? nOuterColumns : nOuterRows;
    const ULONG nCount = bColumns ? provider.GetColumnCount() : provider.GetRowCount();
    if (nCount <= 1)
        return true;
    if (pEvents != nullptr)
        pEvents->OnDataProviderSortEnter(bColumns);
    LONG nSwapCounter = 0;
    const bool bResult = provider.SortQuickSort(bColumns, pEvents, order, nSwapCounter, static_cast<LONG>(nLow),
                                                static_cast<LONG>(nCount - 1));
    if (pEvents != nullptr)
        pEvents->OnDataProviderSortLeave(bColumns);
    return bResult;
}

// Refused for duplicate records or an order the provider does not accept;
// an equal order changes nothing, another one is stored and applied (the
// sort's own result is not reported).
template <class PROVIDER>
bool SetOrder(PROVIDER& provider, CExtGridDataSortOrder& stored, const CExtGridDataSortOrder& order, bool bColumns,
              CExtGridDataProvider::IDataProviderEvents* pEvents)
{
    if (!order.HasNoDuplicates() || !provider.SortValidateOrder(order, bColumns))
        return false;
    if (stored == order)
        return true;
    stored = order;
    provider.SortApply(bColumns, pEvents);
    return true;
}

} // namespace grid_sort
