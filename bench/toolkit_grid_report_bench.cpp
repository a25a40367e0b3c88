// Benchmark of the report grid:
//   toolkit_grid_report_bench.exe [rows]
// Regroup of 100,000 (by default) data rows by one text column with 100 and
// with 10,000 distinct values (then again, grouped the other way round, so
// the group rows of the first are dropped too), beside the mapping
// provider's SortApply of the same rows by the same cells; target at most 3x.
// Windowless grids; milliseconds.
#include "bench/bench_clock.h"
#include "bench/grid_bench_cells.h"
#include "toolkit/grid/mapping_provider.h"
#include "toolkit/grid/report/report_grid_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using bench_clock::Now;

using bench_cells::CBenchKeyCell;

// State of the key generator, shared by both timing functions; each resets it before filling, so
// both sort the same key sequence.
ULONG g_nSeed = 20261215;

// The buffer must hold 13 bytes. The zero padding makes byte order match numeric order: a
// remainder of 42 gives "v0000042", which sorts before "v0000100".
void RandomKey(char* pszKey, ULONG nDistinct)
{
    // Unsigned arithmetic wraps modulo 2^32; the shift below drops the low eight bits, which
    // repeat with short periods in such a generator.
    g_nSeed = g_nSeed * 1664525u + 1013904223u;
    std::snprintf(pszKey, 13, "v%07lu", static_cast<unsigned long>((g_nSeed >> 8) % nDistinct));
}

struct ReportTimes
{
    double dFirst, dAgain;
    ULONG nGroups;
};

// Fills the cells straight in the provider's storage while no order is set, so the two timed calls
// cover the regrouping and not the filling.
ReportTimes TimeRegroup(ULONG nRows, ULONG nDistinct)
{
    g_nSeed = 20261215;
    CExtReportGridWnd grid;
    grid.SetTopOuterRowCount(1, false);
    CExtReportGridColumn* pKey = grid.AddColumn("Key", nullptr, true, false);
    CTypedPtrArray<CPtrArray, CExtReportGridItem*> items;
    items.SetSize(static_cast<INT_PTR>(nRows));
    grid.InsertItems(items, false, false);
    CExtReportGridDataProvider& provider = grid.GetReportProvider();
    CExtGridDataProviderMemory& storage = provider.GetStorage();
    ULONG nOuterColumns = 0, nOuterRows = 0;
    storage.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    const ULONG nColumn = static_cast<ULONG>(provider.StorageColumnOf(pKey));
    char szKey[13];
    for (ULONG i = 0; i < nRows; ++i)
    {
        RandomKey(szKey, nDistinct);
        // Storage rows count the outer rows first, so data row i lies at nOuterRows + i.
        storage.GetCell(nColumn, nOuterRows + i, RUNTIME_CLASS(CBenchKeyCell), false, false)->SetText(szKey);
    }
    CExtReportGridSortOrder order;
    order.Insert(pKey, -1, true);
    order.SetGroupCount(1);
    double t = Now();
    provider.SetSortOrder(order, true, nullptr);
    // Braced initializers are evaluated left to right, so the clock is read before the groups are
    // counted. dAgain stays 0 until the second pass.
    ReportTimes times = {(Now() - t) * 1e3, 0, provider.GetRootNode()->GetChildCount()};
    // Same column, opposite direction: the second call starts from a grouped grid and has the old
    // group rows to remove as well.
    order.SetAt(pKey, 0, false);
    t = Now();
    provider.SetSortOrder(order, true, nullptr);
    times.dAgain = (Now() - t) * 1e3;
    return times;
}

// The baseline: column 0 gets the same keys in the same row order, and only SortOrderSet is timed.
double TimeMappedSort(ULONG nRows, ULONG nDistinct)
{
    g_nSeed = 20261215;
    CExtMDP mapped;
    mapped.InsertColumns(0, 2);
    mapped.InsertRows(0, nRows);
    char szKey[13];
    for (ULONG i = 0; i < nRows; ++i)
    {
        RandomKey(szKey, nDistinct);
        mapped.GetCell(0, i, RUNTIME_CLASS(CBenchKeyCell))->SetText(szKey);
    }
    CExtGridDataSortOrder order;
    order.Add(0, true);
    const double t = Now();
    mapped.SortOrderSet(order, false);
    return (Now() - t) * 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and, like negative counts, is raised to 1000 rows.
    const ULONG nRows = argc > 1 ? static_cast<ULONG>(std::max(1000, std::atoi(argv[1]))) : 100000;
    for (ULONG nDistinct : {100ul, 10000ul})
    {
        const ReportTimes report = TimeRegroup(nRows, nDistinct);
        const double dMapped = TimeMappedSort(nRows, nDistinct);
        // The group count can fall below the distinct values: 1000 rows cannot form more than 1000
        // of 10,000 groups.
        std::printf("%lu data rows, %lu distinct values: Regroup %.0f ms (%lu group rows), again the other way %.0f "
                    "ms; mapping provider's sort %.0f ms; ratio %.2f and %.2f (target <= 3)\n",
                    static_cast<unsigned long>(nRows), static_cast<unsigned long>(nDistinct), report.dFirst,
                    static_cast<unsigned long>(report.nGroups), report.dAgain, dMapped, report.dFirst / dMapped,
                    report.dAgain / dMapped);
    }
    return 0;
}
