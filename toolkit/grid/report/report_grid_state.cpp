// The report grid's saved layout (columns, extents, visible order, sort
// and group order, preview mode, group area) and its saved column filter
// states, into and out of an archive the caller opens.
//
// Loading reads only what the stored header says was written; a caller
// option the header lacks, a stored layout that no longer fits the columns,
// or column extents beyond what the grid gives a column, is a mismatch and
// nothing is applied. Counts are read entry by
// entry: a count past the data ends in the archive's end-of-file exception.
#include "toolkit/grid/report/report_grid_wnd.h"

#include <mbstring.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

enum : DWORD
{
    STATE_SORT_ORDER = 0x1,
    STATE_STYLES = 0x2,
    STATE_PREVIEW = 0x4,
    STATE_GROUP_AREA = 0x8,
};

enum : DWORD
{
    COLUMN_SORTABLE = 0x01,
    COLUMN_GROUPABLE = 0x02,
    COLUMN_DRAGGABLE = 0x04,
    COLUMN_LISTED = 0x08,
    COLUMN_ALIGNABLE = 0x10,
    COLUMN_IN_ORDER = 0x20,
};

DWORD StoredColumnFlags(const CExtReportGridColumn& column)
{
    DWORD dw = 0;
    if (column.IsSortable())
        dw |= COLUMN_SORTABLE;
    if (column.IsGroupable())
        dw |= COLUMN_GROUPABLE;
    if (column.IsDraggable())
        dw |= COLUMN_DRAGGABLE;
    if (column.IsListedInColumnsMenu())
        dw |= COLUMN_LISTED;
    if (column.IsAlignmentChangeable())
        dw |= COLUMN_ALIGNABLE;
    return dw;
}

// One column as the layout stores it.
struct StoredColumn
{
    CExtReportGridColumn* pColumn = nullptr; // the column now, or null
    DWORD dwStyles = 0;
    INT nExtent = 10, nMin = 10, nMax = 32767;
    double dPercent = 0.5;
};

// A column's extent and its limits lie within what the grid gives a column
// (from 0 to its "no limit" of 32767, the least no more than the most), and
// its share is a number. A layout of columns wider than any window, or of a
// least above the most, is laid out differently each time it is applied
// (the shares of the proportional layout are worked out from extents summed
// past any width), so it is refused as damaged.
constexpr LONG kMaxColumnExtent = 32767;
bool IsStoredExtentSound(LONG nExtent, LONG nMin, LONG nMax, double dPercent)
{
    return nMin >= 0 && nMin <= nMax && nMax <= kMaxColumnExtent && nExtent >= 0 && nExtent <= kMaxColumnExtent &&
           std::isfinite(dPercent);
}

int ComparePairTexts(const CString& a, const CString& b)
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(a)),
                   reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(b)));
}

} // namespace

void CExtReportGridWnd::CollectSortedColumnPairs(std::vector<ColumnStatePair>& pairs)
{
    pairs.clear();
    POSITION pos = GetFirstColumnPosition(nullptr, true, true);
    while (pos != nullptr)
    {
        CExtReportGridColumn* pColumn = GetNextColumn(pos, nullptr, true, true);
        if (pColumn != nullptr)
            pairs.push_back(ColumnStatePair{pColumn->GetCategory(), pColumn->GetName(), pColumn});
    }
    std::sort(pairs.begin(), pairs.end(), [](const ColumnStatePair& a, const ColumnStatePair& b) {
        const int n = ComparePairTexts(a.strCategory, b.strCategory);
        return n != 0 ? n < 0 : ComparePairTexts(a.strName, b.strName) < 0;
    });
}

// ---- the layout -------------------------------------------------------------------------------------

bool CExtReportGridWnd::SerializeState(CArchive& ar, bool bIncludeStyles, bool bIncludeSortOrder, bool bThrowErrors,
                                       bool* pbMismatch)
{
    if (pbMismatch != nullptr)
        *pbMismatch = false;
    try
    {
        if (ar.IsStoring())
            StoreState(ar, bIncludeStyles, bIncludeSortOrder);
        else
        {
            bool bMismatch = false;
            LoadState(ar, bIncludeStyles, bIncludeSortOrder, bMismatch);
            if (pbMismatch != nullptr)
                *pbMismatch = bMismatch;
            if (bMismatch)
            {
                if (bThrowErrors)
                    ::AfxThrowArchiveException(CArchiveException::genericException);
                return false;
            }
        }
        return true;
    }
    catch (CException* pException)
    {
        if (bThrowErrors)
            throw;
        pException->Delete();
    }
    return false;
}

void CExtReportGridWnd::StoreState(CArchive& ar, bool bIncludeStyles, bool bIncludeSortOrder)
{
    DWORD dwHeader = 0;
    if (bIncludeSortOrder)
        dwHeader |= STATE_SORT_ORDER;
    if (bIncludeStyles)
        dwHeader |= STATE_STYLES;
    if (IsPreviewMode())
        dwHeader |= STATE_PREVIEW;
    if (IsGroupAreaVisible())
        dwHeader |= STATE_GROUP_AREA;
    ar << dwHeader;
    for (int i = 0; i < 4; ++i)
        ar << DWORD(0);
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    ar << DWORD(GetColumnCount(true, true));
    POSITION pos = GetFirstColumnPosition(nullptr, true, true);
    while (pos != nullptr)
    {
        CExtReportGridColumn* pColumn = GetNextColumn(pos, nullptr, true, true);
        if (pColumn == nullptr)
            continue;
        ar << pColumn->GetCategory();
        ar << pColumn->GetName();
        DWORD dwFlags = StoredColumnFlags(*pColumn);
        if (bIncludeSortOrder && pOrder != nullptr && pOrder->Find(pColumn) >= 0)
            dwFlags |= COLUMN_IN_ORDER;
        ar << dwFlags;
        if (bIncludeStyles)
            ar << DWORD(pColumn->GetStyle() & 0x3333);
        INT nExtent = 10, nMin = 10, nMax = 32767;
        double dPercent = 0.5;
        if (!pColumn->GetExtent(nExtent, 0))
            nExtent = 10;
        if (!pColumn->GetExtent(nMin, -1))
            nMin = 10;
        if (!pColumn->GetExtent(nMax, 1))
            nMax = 32767;
        if (!pColumn->GetExtentPercent(dPercent))
            dPercent = 0.5;
        ar << LONG(nExtent) << LONG(nMin) << LONG(nMax) << dPercent;
    }
    CExtReportGridDataProvider& provider = GetReportProvider();
    const ULONG nActive = provider.GetActiveColumnCount();
    ar << DWORD(nActive);
    for (ULONG i = 0; i < nActive; ++i)
    {
        CExtReportGridColumn* pColumn = provider.GetActiveColumn(i);
        ar << (pColumn != nullptr ? pColumn->GetCategory() : CString());
        ar << (pColumn != nullptr ? pColumn->GetName() : CString());
    }
    if (!bIncludeSortOrder)
        return;
    const INT nCount = pOrder != nullptr ? pOrder->GetCount() : 0;
    ar << DWORD(nCount);
    ar << DWORD(pOrder != nullptr ? pOrder->GetGroupCount() : 0);
    for (INT i = 0; i < nCount; ++i)
    {
        bool bAscending = true;
        CExtReportGridColumn* pColumn = pOrder->GetAt(i, &bAscending);
        ar << pColumn->GetCategory();
        ar << pColumn->GetName();
        ar << BYTE(bAscending ? 1 : 0);
    }
}

void CExtReportGridWnd::LoadState(CArchive& ar, bool bIncludeStyles, bool bIncludeSortOrder, bool& bMismatch)
{
    DWORD dwHeader = 0, dwReserved = 0;
    ar >> dwHeader;
    for (int i = 0; i < 4; ++i)
        ar >> dwReserved;
    const bool bStylesStored = (dwHeader & STATE_STYLES) != 0;
    const bool bOrderStored = (dwHeader & STATE_SORT_ORDER) != 0;
    // Fields the header says were never written are not there to apply.
    if ((bIncludeStyles && !bStylesStored) || (bIncludeSortOrder && !bOrderStored))
        bMismatch = true;
    DWORD dwCount = 0;
    ar >> dwCount;
    std::vector<StoredColumn> columns;
    for (DWORD i = 0; i < dwCount; ++i)
    {
        CString strCategory, strName;
        DWORD dwFlags = 0;
        ar >> strCategory >> strName >> dwFlags;
        StoredColumn stored;
        if (bStylesStored)
            ar >> stored.dwStyles;
        LONG nExtent = 0, nMin = 0, nMax = 0;
        ar >> nExtent >> nMin >> nMax >> stored.dPercent;
        if (!IsStoredExtentSound(nExtent, nMin, nMax, stored.dPercent))
            bMismatch = true;
        stored.nExtent = nExtent;
        stored.nMin = nMin;
        stored.nMax = nMax;
        stored.pColumn = FindColumn(strName, strCategory);
        if (stored.pColumn != nullptr)
        {
            if ((StoredColumnFlags(*stored.pColumn) & (COLUMN_SORTABLE | COLUMN_GROUPABLE)) !=
                (dwFlags & (COLUMN_SORTABLE | COLUMN_GROUPABLE)))
                bMismatch = true;
            columns.push_back(stored);
        }
        else if (bIncludeSortOrder && (dwFlags & COLUMN_IN_ORDER) != 0)
            bMismatch = true;
    }
    DWORD dwVisible = 0;
    ar >> dwVisible;
    std::vector<CExtReportGridColumn*> visible;
    for (DWORD i = 0; i < dwVisible; ++i)
    {
        CString strCategory, strName;
        ar >> strCategory >> strName;
        if (CExtReportGridColumn* pColumn = FindColumn(strName, strCategory))
            visible.push_back(pColumn);
    }
    CExtReportGridSortOrder order;
    if (bOrderStored)
    {
        DWORD dwOrderCount = 0, dwGroupCount = 0;
        ar >> dwOrderCount >> dwGroupCount;
        for (DWORD i = 0; i < dwOrderCount; ++i)
        {
            CString strCategory, strName;
            BYTE nAscending = 1;
            ar >> strCategory >> strName >> nAscending;
            if (bMismatch)
                continue;
            if (CExtReportGridColumn* pColumn = FindColumn(strName, strCategory))
                order.Insert(pColumn, -1, nAscending != 0);
        }
        if (!bMismatch && bIncludeSortOrder && !order.SetGroupCount(static_cast<INT>(dwGroupCount)))
            bMismatch = true;
    }
    // An order this grid would refuse (more groups than it allows, a column
    // no longer groupable or sortable) is a mismatch found before anything
    // changes.
    if (!bMismatch && bIncludeSortOrder && !ValidateSortOrder(order, false))
        bMismatch = true;
    if (bMismatch)
        return;

    // Everything read fits: the layout is applied.
    ActivateColumn(nullptr, nullptr, false, -1, false);
    for (const StoredColumn& stored : columns)
    {
        if (bIncludeStyles)
        {
            SetColumnImageAlignH(stored.pColumn, stored.dwStyles & 0x300, false);
            SetColumnImageAlignV(stored.pColumn, stored.dwStyles & 0x3000, false);
            SetColumnTextAlignH(stored.pColumn, stored.dwStyles & 0x3, false);
            SetColumnTextAlignV(stored.pColumn, stored.dwStyles & 0x30, false);
        }
        stored.pColumn->SetExtent(stored.nExtent, 0);
        stored.pColumn->SetExtent(stored.nMin, -1);
        stored.pColumn->SetExtent(stored.nMax, 1);
        stored.pColumn->SetExtentPercent(stored.dPercent);
    }
    for (CExtReportGridColumn* pColumn : visible)
        ActivateColumnCell(pColumn, true, -1, false);
    if (bIncludeSortOrder)
    {
        if (!SetSortOrder(order, false, true))
            bMismatch = true;
    }
    else
        Regroup(true);
    SetPreviewMode((dwHeader & STATE_PREVIEW) != 0, true);
    ShowGroupArea((dwHeader & STATE_GROUP_AREA) != 0);
}

// ---- the column filter states ---------------------------------------------------------------------

bool CExtReportGridWnd::SerializeColumnStates(CArchive& ar, bool bRedraw, bool bThrowErrors)
{
    try
    {
        std::vector<ColumnStatePair> pairs;
        CollectSortedColumnPairs(pairs);
        if (ar.IsStoring())
        {
            // Two columns of one category and name could never be told
            // apart on loading: nothing is written.
            for (size_t i = 1; i < pairs.size(); ++i)
                if (pairs[i].strCategory == pairs[i - 1].strCategory && pairs[i].strName == pairs[i - 1].strName)
                    ::AfxThrowUserException();
            ar << DWORD(0) << DWORD(pairs.size());
            for (const ColumnStatePair& pair : pairs)
                ar << pair.strCategory << pair.strName;
            for (const ColumnStatePair& pair : pairs)
                pair.pColumn->SerializeFilterState(ar);
            return true;
        }
        DWORD dwVersion = 0, dwCount = 0;
        ar >> dwVersion >> dwCount;
        if (dwVersion != 0 || dwCount != pairs.size())
            ::AfxThrowUserException();
        for (const ColumnStatePair& pair : pairs)
        {
            CString strCategory, strName;
            ar >> strCategory >> strName;
            if (strCategory != pair.strCategory || strName != pair.strName)
                ::AfxThrowUserException();
        }
        // Every column's filter state is read into a scratch filter; the
        // columns take them only when the whole state has loaded.
        std::vector<std::unique_ptr<CExtGridCellHeaderFilter>> scratches;
        scratches.reserve(pairs.size());
        while (scratches.size() < pairs.size())
        {
            scratches.push_back(std::make_unique<CExtGridCellHeaderFilter>());
            scratches.back()->SerializeFilterState(ar);
        }
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i].pColumn->AssignFilterState(*scratches[i]);
        FilterRows(0, true, nullptr, false);
        if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return true;
    }
    catch (CException* pException)
    {
        if (bThrowErrors)
            throw;
        pException->Delete();
    }
    return false;
}
