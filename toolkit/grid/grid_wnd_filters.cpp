// CExtGridWnd's header filters: filter cells of an outer header row hide the
// inner rows whose data fails them (a filter column likewise hides inner
// columns), through the provider's view mapping; unfiltering switches the
// mapping off again. The filters' states travel through an archive, checked
// against the grid's filter cells and loaded whole into scratch filters
// before any filter takes its state: a refused state changes no filter.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/grid_class_names.h"
#include "toolkit/grid/grid_header_filter.h"

#include <algorithm>
#include <memory>
#include <vector>

// The dynamic_cast goes across from the cell to an interface it may also implement. It yields null
// for a null cell as well as for a cell that is no filter, so callers test one result instead of
// two.
IExtGridHeaderFilter* IExtGridHeaderFilter::Of(CExtGridCell* pCell)
{
    return dynamic_cast<IExtGridHeaderFilter*>(pCell);
}

// bColumns names the items to be hidden, not the place where the filters sit. Filters in an outer
// row hide rows, which is why callers holding bFilterRows pass its negation: bFilterRows true asks
// about rows and so checks the vertical scroll mode.
bool CExtGridWnd::CanFilterItems(bool bColumns)
{
    // Filtering walks all inner items and then overwrites the inner count, so it is refused when
    // counts are virtual or the axis concerned scrolls virtually.
    return (GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) == 0 &&
           (bColumns ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL;
}

// nOuter and nInner trade places as column and row depending on bFilterRows, and the side becomes
// -1 (top or left) or 1 (bottom or right) in the type of the outer axis. Returns null where the
// position holds no filter cell; nOuter is not range-checked here.
IExtGridHeaderFilter* CExtGridWnd::GetHeaderFilterAt(bool bFilterRows, int nOuter, bool bFirstSide, int nInner)
{
    // A filter row holds its cells in inner columns; a filter column in
    // inner rows.
    CExtGridCell* pCell = bFilterRows ? GetCell(nInner, nOuter, 0, bFirstSide ? -1 : 1, nullptr, true, false)
                                      : GetCell(nOuter, nInner, bFirstSide ? -1 : 1, 0, nullptr, true, false);
    return IExtGridHeaderFilter::Of(pCell);
}

// Shows all items of one axis again without touching the filters' own states, so FilterItems can
// call it and then apply those states afresh. A false result means that the axis cannot be
// filtered or the provider refused to drop its mapping; in both cases the inner count, selection
// and focus stay as they were.
bool CExtGridWnd::UnfilterItems(bool bColumns, bool bRedraw)
{
    if (!CanFilterItems(bColumns))
        return false;
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    if (bColumns ? provider.IsColumnMappingEnabled() : provider.IsRowMappingEnabled())
    {
        if (!(bColumns ? provider.EnableColumnMapping(false) : provider.EnableRowMapping(false)))
            return false;
    }
    // The provider counts outer and inner items together, so both sides are subtracted: 103 rows
    // with 2 top and 1 bottom outer rows leave 100 inner rows. A provider with fewer items than
    // that gives 0 rather than a negative count.
    const int nOuter = bColumns ? GetLeftOuterColumnCount() + GetRightOuterColumnCount()
                                : GetTopOuterRowCount() + GetBottomOuterRowCount();
    const int nCount = std::max(0, int(bColumns ? provider.GetColumnCount() : provider.GetRowCount()) - nOuter);
    if (bColumns)
        m_nInnerColumns = nCount;
    else
        m_nInnerRows = nCount;
    // Selection and focus refer to positions in the view, and these shift when hidden items come
    // back, so both are dropped; (-1, -1) stands for no focus cell.
    ClearSelection(false, false);
    SetFocusCell(CPoint(-1, -1), false, false, false, false);
    InvalidateExtentCache();
    // With bRedraw false the layout is left stale on purpose for a caller that will change the
    // view further and must then recalculate it itself.
    if (bRedraw)
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return true;
}

bool CExtGridWnd::UnfilterColumns(bool bRedraw)
{
    return UnfilterItems(true, bRedraw);
}

bool CExtGridWnd::UnfilterRows(bool bRedraw)
{
    return UnfilterItems(false, bRedraw);
}

// Resets the active filters on the requested sides. If none of them was active it returns false
// before the view, selection or focus is touched, so false does not by itself mean an error.
bool CExtGridWnd::ClearHeaderFilters(bool bTop, bool bBottom, bool bLeft, bool bRight)
{
    bool bReset = false;
    const auto fnClear = [this, &bReset](bool bFilterRows, bool bFirstSide) {
        // A side whose axis cannot be filtered is passed over silently; the remaining sides are
        // still handled.
        if (!CanFilterItems(!bFilterRows))
            return;
        const int nOuterCount = bFilterRows ? (bFirstSide ? GetTopOuterRowCount() : GetBottomOuterRowCount())
                                            : (bFirstSide ? GetLeftOuterColumnCount() : GetRightOuterColumnCount());
        const int nInnerCount = bFilterRows ? GetInnerColumnCount() : GetInnerRowCount();
        for (int nOuter = 0; nOuter < nOuterCount; ++nOuter)
            for (int nInner = 0; nInner < nInnerCount; ++nInner)
            {
                IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(bFilterRows, nOuter, bFirstSide, nInner);
                if (pFilter != nullptr && pFilter->IsHeaderFilterActive())
                {
                    pFilter->ResetHeaderFilter();
                    bReset = true;
                }
            }
    };
    if (bTop)
        fnClear(true, true);
    if (bBottom)
        fnClear(true, false);
    if (bLeft)
        fnClear(false, true);
    if (bRight)
        fnClear(false, false);
    if (!bReset)
        return false;
    // Both calls pass false so that the layout is recalculated and the grid redrawn once, at the
    // end, after both axes have their final counts.
    UnfilterColumns(false);
    UnfilterRows(false);
    ClearSelection(false, false);
    SetFocusCell(CPoint(-1, -1), false, false, false, false);
    RecalcScrollLayout();
    RefreshContent();
    return true;
}

// Collects inner indexes in ascending order. For a filter row these are the columns whose filters
// are active, not the rows being hidden. The array is emptied first, so it holds no old entries
// even when the axis cannot be filtered.
void CExtGridWnd::GetItemsWithActiveFilters(bool bFilterRows, int nOuter, bool bFirstSide, CArray<LONG, LONG>& arr)
{
    arr.RemoveAll();
    if (!CanFilterItems(!bFilterRows))
        return;
    const int nInnerCount = bFilterRows ? GetInnerColumnCount() : GetInnerRowCount();
    for (int nInner = 0; nInner < nInnerCount; ++nInner)
    {
        IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(bFilterRows, nOuter, bFirstSide, nInner);
        if (pFilter != nullptr && pFilter->IsHeaderFilterActive())
            arr.Add(LONG(nInner));
    }
}

void CExtGridWnd::GetColumnsWithActiveFilters(int nOuterRow, bool bTop, CArray<LONG, LONG>& arrColumns)
{
    GetItemsWithActiveFilters(true, nOuterRow, bTop, arrColumns);
}

void CExtGridWnd::GetRowsWithActiveFilters(int nOuterColumn, bool bLeft, CArray<LONG, LONG>& arrRows)
{
    GetItemsWithActiveFilters(false, nOuterColumn, bLeft, arrRows);
}

// Applies the filters of one outer row (or column): unfilter, gather the active filters, mark the
// failing items, have the provider drop them, then store the smaller inner count. Filters in other
// outer rows or columns of the same axis are not consulted, so the resulting view reflects nOuter
// alone.
bool CExtGridWnd::FilterItems(bool bFilterRows, int nOuter, bool bFirstSide, bool bRedraw)
{
    // Every application starts from the unfiltered view.
    if (!UnfilterItems(!bFilterRows, false))
        return false;
    CArray<LONG, LONG> arrFilters;
    GetItemsWithActiveFilters(bFilterRows, nOuter, bFirstSide, arrFilters);
    // No active filter means the unfiltered view already is the result, so this counts as success.
    if (arrFilters.GetSize() == 0)
    {
        if (bRedraw)
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return true;
    }
    // Looked up once instead of once per item. Entry i belongs to arrFilters[i], and the two must
    // stay in step because fnFails indexes both with the same i.
    std::vector<IExtGridHeaderFilter*> vecFilters;
    for (INT_PTR i = 0; i < arrFilters.GetSize(); ++i)
        vecFilters.push_back(GetHeaderFilterAt(bFilterRows, nOuter, bFirstSide, int(arrFilters[i])));
    // An item has to pass all active filters; the first one that rejects it ends the test. With
    // filters in columns 1 and 4, row 7 is judged by its cells in columns 1 and 4. A missing data
    // cell is not tested and so does not hide the item.
    const auto fnFails = [&](int nItem) {
        for (INT_PTR i = 0; i < arrFilters.GetSize(); ++i)
        {
            const int nData = int(arrFilters[i]);
            CExtGridCell* pData = bFilterRows ? GetCell(nData, nItem, 0, 0, nullptr, true, false)
                                              : GetCell(nItem, nData, 0, 0, nullptr, true, false);
            if (pData != nullptr && vecFilters[size_t(i)]->HeaderFilterFails(*pData))
                return true;
        }
        return false;
    };
    // One walk marks the failing items; the provider drops them from its
    // view in one pass (hiding each run alone would move the rest of the
    // view once per run). Unfiltering above left no selection and no focus
    // to correct.
    const int nItems = bFilterRows ? GetInnerRowCount() : GetInnerColumnCount();
    // Marks are indexed by inner item, starting at 0, with outer items left out; their number goes
    // to the provider separately.
    std::vector<bool> vecFailing(size_t(std::max(nItems, 0)), false);
    int nFailing = 0;
    for (int nItem = 0; nItem < nItems; ++nItem)
        if (fnFails(nItem))
        {
            vecFailing[size_t(nItem)] = true;
            ++nFailing;
        }
    bool bResult = true;
    if (nFailing > 0)
    {
        CExtGridDataProvider& provider = OnGridQueryDataProvider();
        const ULONG nOuterItems = ULONG(bFilterRows ? GetTopOuterRowCount() + GetBottomOuterRowCount()
                                                    : GetLeftOuterColumnCount() + GetRightOuterColumnCount());
        bResult = bFilterRows ? provider.RemoveMarkedRowsFromView(nOuterItems, vecFailing)
                              : provider.RemoveMarkedColumnsFromView(nOuterItems, vecFailing);
        // The inner count changes only once the provider has accepted the marks, which keeps it in
        // step with the mapping. With 100 items and 30 failing it becomes 70; on refusal it stays
        // at the full count set by UnfilterItems.
        if (bResult)
        {
            if (bFilterRows)
                m_nInnerRows = nItems - nFailing;
            else
                m_nInnerColumns = nItems - nFailing;
            InvalidateExtentCache();
        }
    }
    // Dropped items change the scrollable extent, so the layout is recalculated even when the
    // caller asked for no redraw; only the repaint depends on bRedraw.
    if (bRedraw || nFailing > 0)
        RecalcScrollLayout();
    if (bRedraw)
        RefreshContent();
    return bResult;
}

bool CExtGridWnd::FilterRows(int nOuterRow, bool bTop, IExtGridHeaderFilterPopup* /*pPopup*/, bool bRedraw)
{
    return FilterItems(true, nOuterRow, bTop, bRedraw);
}

bool CExtGridWnd::FilterColumns(int nOuterColumn, bool bLeft, IExtGridHeaderFilterPopup* /*pPopup*/, bool bRedraw)
{
    return FilterItems(false, nOuterColumn, bLeft, bRedraw);
}

// Works in two ways. With nIndex >= 0 it reports whether that one line has an active filter;
// nOuterIndex then stays -1 and bFoundFirstSide is not written. With a negative nIndex it searches
// for the first line holding filter cells, top or left side first, and reports its position.
bool CExtGridWnd::FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex, bool& bFoundFirstSide)
{
    nOuterIndex = -1;
    if (!CanFilterItems(!bRows))
        return false;
    const int nInnerCount = bRows ? GetInnerColumnCount() : GetInnerRowCount();
    const auto fnOuterCount = [this, bRows](bool bFirst) {
        return bRows ? (bFirst ? GetTopOuterRowCount() : GetBottomOuterRowCount())
                     : (bFirst ? GetLeftOuterColumnCount() : GetRightOuterColumnCount());
    };
    if (nIndex >= 0)
    {
        if (nIndex >= fnOuterCount(bFirstSide))
            return false;
        for (int nInner = 0; nInner < nInnerCount; ++nInner)
        {
            IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(bRows, nIndex, bFirstSide, nInner);
            if (pFilter != nullptr && pFilter->IsHeaderFilterActive())
                return true;
        }
        return false;
    }
    for (const bool bFirst : {true, false})
    {
        const int nOuterCount = fnOuterCount(bFirst);
        for (int nOuter = 0; nOuter < nOuterCount; ++nOuter)
        {
            bool bAny = false, bActive = false;
            for (int nInner = 0; nInner < nInnerCount && !bActive; ++nInner)
            {
                IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(bRows, nOuter, bFirst, nInner);
                if (pFilter == nullptr)
                    continue;
                bAny = true;
                bActive = pFilter->IsHeaderFilterActive();
            }
            // The search ends at the first line with any filter cell, active or not. If row 0 has
            // none and row 1 has only inactive ones, nOuterIndex is 1 and the result false,
            // whereas false with -1 means that no filter cell was found.
            if (!bAny)
                continue;
            nOuterIndex = nOuter;
            bFoundFirstSide = bFirst;
            return bActive;
        }
    }
    return false;
}

// Stores or loads the filter states of one outer line, depending on the archive's direction.
// Failures inside are raised as MFC exceptions, so bad arguments, refused data and archive errors
// all end in the one handler, which rethrows or returns false according to bThrow.
bool CExtGridWnd::SerializeHeaderFilters(CArchive& ar, bool bFilterRows, bool bFirstSide, int nOuter, bool bRedraw,
                                         bool bThrow)
{
    try
    {
        const int nOuterCount = bFilterRows ? (bFirstSide ? GetTopOuterRowCount() : GetBottomOuterRowCount())
                                            : (bFirstSide ? GetLeftOuterColumnCount() : GetRightOuterColumnCount());
        if (!CanFilterItems(!bFilterRows) || nOuter < 0 || nOuter >= nOuterCount)
            AfxThrowUserException();
        // The two vectors run in parallel in ascending inner order. Storing and loading both build
        // them this way, so the same set of filter positions yields the same sequence.
        std::vector<LONG> vecItems;
        std::vector<IExtGridHeaderFilter*> vecFilters;
        const int nInnerCount = bFilterRows ? GetInnerColumnCount() : GetInnerRowCount();
        for (int nInner = 0; nInner < nInnerCount; ++nInner)
        {
            if (IExtGridHeaderFilter* pFilter = GetHeaderFilterAt(bFilterRows, nOuter, bFirstSide, nInner))
            {
                vecItems.push_back(LONG(nInner));
                vecFilters.push_back(pFilter);
            }
        }
        if (ar.IsStoring())
        {
            // The stream holds a zero, the filter count, the inner indexes and then the states in
            // the same order. Filters in columns 1 and 4 give 0, 2, 1, 4 followed by two states.
            // The loading branch must read exactly this sequence.
            ar << LONG(0) << LONG(vecItems.size());
            for (const LONG nItem : vecItems)
                ar << nItem;
            for (IExtGridHeaderFilter* pFilter : vecFilters)
                pFilter->SerializeHeaderFilterState(ar);
            return true;
        }
        // Everything checked before any filter loads its state.
        LONG nReserved = 0, nCount = 0;
        ar >> nReserved >> nCount;
        if (nReserved != 0 || nCount != LONG(vecItems.size()))
            AfxThrowUserException();
        for (const LONG nItem : vecItems)
        {
            LONG nStored = 0;
            ar >> nStored;
            if (nStored != nItem)
                AfxThrowUserException();
        }
        // Every filter's state is read into a scratch filter; the filters
        // take them only when the whole state has loaded.
        std::vector<std::unique_ptr<IExtGridHeaderFilter>> vecScratches;
        // Reserving first means emplace_back need not reallocate, so nothing can throw between
        // receiving the raw scratch pointer and handing it to its unique_ptr.
        vecScratches.reserve(vecFilters.size());
        for (IExtGridHeaderFilter* pFilter : vecFilters)
        {
            vecScratches.emplace_back(pFilter->NewHeaderFilterScratch());
            if (vecScratches.back() == nullptr)
                AfxThrowMemoryException();
            vecScratches.back()->SerializeHeaderFilterState(ar);
        }
        // All reading from the archive is finished here, so a short or damaged stream can no
        // longer interrupt the loop halfway. Scratch i was made by filter i and goes back to that
        // filter.
        for (size_t i = 0; i < vecFilters.size(); ++i)
            vecFilters[i]->ApplyHeaderFilterScratch(*vecScratches[i]);
        FilterItems(bFilterRows, nOuter, bFirstSide, false);
        if (bRedraw)
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return true;
    }
    catch (CException* pException)
    {
        // A bare throw passes on the original exception object, and the caller then has to dispose
        // of it. When it is swallowed instead, Delete() must release it here, as MFC exceptions
        // are caught by pointer.
        if (bThrow)
            throw;
        pException->Delete();
        return false;
    }
}

bool CExtGridWnd::SerializeColumnHeaderFilters(CArchive& ar, bool bTop, int nOuterRow, bool bRedraw, bool bThrow)
{
    return SerializeHeaderFilters(ar, true, bTop, nOuterRow, bRedraw, bThrow);
}

bool CExtGridWnd::SerializeRowHeaderFilters(CArchive& ar, bool bLeft, int nOuterColumn, bool bRedraw, bool bThrow)
{
    return SerializeHeaderFilters(ar, false, bLeft, nOuterColumn, bRedraw, bThrow);
}

// Gathers the distinct texts of one inner column (or row), sorted, including those of items that
// the filters currently hide. Empty texts are kept as a value. The view is unfiltered on the way,
// so selection and focus are lost even though the filters are applied again afterwards.
bool CExtGridWnd::CollectFilterValues(bool bFromColumn, int nInner, CStringArray& arrValues)
{
    arrValues.RemoveAll();
    // The filter state of the first outer row (column) is kept aside while
    // every item is shown, then loaded back, which applies it again.
    const bool bFilterRows = bFromColumn;
    const bool bHasOuter = bFilterRows ? GetTopOuterRowCount() > 0 : GetLeftOuterColumnCount() > 0;
    CMemFile file;
    bool bStored = false;
    if (bHasOuter)
    {
        CArchive ar(&file, CArchive::store);
        bStored = SerializeHeaderFilters(ar, bFilterRows, true, 0, false, false);
        // Closing flushes the archive's buffer into the memory file; the load further down depends
        // on the data having arrived there.
        ar.Close();
    }
    UnfilterItems(!bFilterRows, false);
    std::vector<CString> vecTexts;
    const int nItems = bFilterRows ? GetInnerRowCount() : GetInnerColumnCount();
    for (int nItem = 0; nItem < nItems; ++nItem)
    {
        CExtGridCell* pCell = bFromColumn ? GetCell(nInner, nItem, 0, 0, nullptr, true, false)
                                          : GetCell(nItem, nInner, 0, 0, nullptr, true, false);
        if (pCell == nullptr)
            continue;
        CString strText;
        pCell->GetText(strText);
        vecTexts.push_back(strText);
    }
    // Sorting puts equal texts next to each other, which std::unique needs: b, a, b becomes a, b,
    // b and then a, b. The comparison is case-sensitive, so "Red" and "red" remain two values.
    std::sort(vecTexts.begin(), vecTexts.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    vecTexts.erase(std::unique(vecTexts.begin(), vecTexts.end()), vecTexts.end());
    for (const CString& strText : vecTexts)
        arrValues.Add(strText);
    if (bStored)
    {
        // Storing left the file position at the end, so it is rewound before loading. Loading ends
        // in FilterItems, which hides the failing items again.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        SerializeHeaderFilters(ar, bFilterRows, true, 0, false, false);
        ar.Close();
    }
    return true;
}

bool CExtGridWnd::FillFilterValuesFromColumn(CStringArray& arrValues, int nColumn)
{
    return CollectFilterValues(true, nColumn, arrValues);
}

bool CExtGridWnd::FillFilterValuesFromRow(CStringArray& arrValues, int nRow)
{
    return CollectFilterValues(false, nRow, arrValues);
}

// Reacts to a changed filter cell by refilling the popup's values if it asks for that, applying
// the filter and repainting the cell. A column type of 0 means the cell lies in an inner column,
// hence in an outer row; the other type's sign then gives the side, negative for top or left.
void CExtGridWnd::OnHeaderFilterChanged(IExtGridHeaderFilterPopup* pPopup, int nColumn, int nRow, int nColumnType,
                                        int nRowType, const RECT& rcCell)
{
    const bool bFilterRow = nColumnType == 0;
    if (pPopup != nullptr &&
        (pPopup->GetHeaderFilterPopupFlags() & IExtGridHeaderFilterPopup::FILTER_POPUP_REFILL_VALUES) != 0)
    {
        // The values are refilled before filtering because collecting them takes filters off and
        // puts them back; the view reaches its final state in the call below.
        pPopup->ModifyHeaderFilterPopupFlags(0, IExtGridHeaderFilterPopup::FILTER_POPUP_VALUES_PENDING);
        if (bFilterRow)
            FillFilterValuesFromColumn(pPopup->GetHeaderFilterValues(), nColumn);
        else
            FillFilterValuesFromRow(pPopup->GetHeaderFilterValues(), nRow);
    }
    if (bFilterRow)
        FilterRows(nRow, nRowType < 0, pPopup, true);
    else
        FilterColumns(nColumn, nColumnType < 0, pPopup, true);
    // The filtering above does not test for a window, but painting needs one, so a grid without a
    // live window skips this part.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        ::InvalidateRect(m_hWnd, &rcCell, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

// Has the provider run its own column filtering again and then adopts the resulting column count.
// A provider without column filtering has nothing to redo, which counts as success.
bool CExtGridWnd::ReapplyColumnFilters(bool bRedraw)
{
    if ((GetItemWndStyleEx() & GBX_VIRTUAL_COUNTS) != 0 || GetScrollModeH() == SCROLL_MODE_VIRTUAL)
        return false;
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    if (!provider.HasColumnFiltering())
        return true;
    if (!provider.ReapplyColumnFiltering())
        return false;
    // The provider's count includes the outer columns of both sides: 12 columns with 2 left and 1
    // right leave 9 inner ones, and the result never falls below 0.
    SetInnerColumnCount(
        std::max(0, int(provider.GetColumnCount()) - GetLeftOuterColumnCount() - GetRightOuterColumnCount()), false);
    ClearSelection(false, false);
    if (bRedraw && m_hWnd != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
        UpdateWindow();
    }
    return true;
}

// Refills the value list held by the filter cell of a row; a negative nRow does so for all inner
// rows through one level of recursion.
void CExtGridWnd::RefreshRowFilterValues(int nRow, bool bLeft, int nOuterColumn)
{
    if (nRow < 0)
    {
        // The count may be read once, because collecting a row's values unfilters and refilters
        // columns, leaving the number of rows alone.
        const int nRows = GetInnerRowCount();
        for (int nEach = 0; nEach < nRows; ++nEach)
            RefreshRowFilterValues(nEach, bLeft, nOuterColumn);
        return;
    }
    CExtGridCell* pCell = GetCell(nOuterColumn, nRow, bLeft ? -1 : 1, 0,
                                  CRuntimeClass::FromName(ext_class_name::kGridHeaderFilterCellClass));
    // A missing cell, a cell that is no filter and a filter without a value list all come out as a
    // null pValues and are skipped without error.
    IExtGridHeaderFilter* pFilter = IExtGridHeaderFilter::Of(pCell);
    CStringArray* pValues = pFilter != nullptr ? pFilter->GetHeaderFilterValueList() : nullptr;
    if (pValues == nullptr)
        return;
    pValues->RemoveAll();
    FillFilterValuesFromRow(*pValues, nRow);
}

// Counterpart of RefreshRowFilterValues for filters in an outer row, with a negative nColumn
// standing for all inner columns. Collecting here changes the row view only, so the column count
// read before the loop stays valid.
void CExtGridWnd::RefreshColumnFilterValues(int nColumn, bool bTop, int nOuterRow)
{
    if (nColumn < 0)
    {
        const int nColumns = GetInnerColumnCount();
        for (int nEach = 0; nEach < nColumns; ++nEach)
            RefreshColumnFilterValues(nEach, bTop, nOuterRow);
        return;
    }
    CExtGridCell* pCell = GetCell(nColumn, nOuterRow, 0, bTop ? -1 : 1,
                                  CRuntimeClass::FromName(ext_class_name::kGridHeaderFilterCellClass));
    IExtGridHeaderFilter* pFilter = IExtGridHeaderFilter::Of(pCell);
    CStringArray* pValues = pFilter != nullptr ? pFilter->GetHeaderFilterValueList() : nullptr;
    if (pValues == nullptr)
        return;
    pValues->RemoveAll();
    FillFilterValuesFromColumn(*pValues, nColumn);
}
