// Benchmark of the providers' sort:
//   toolkit_grid_sort_bench.exe [rows]
// - 1,000,000 rows (by default) x 5 columns in a mapping provider over the
//   dense one; the key cells hold random 12-character texts and compare
//   byte-wise (the benchmarks' shared key cell, grid_bench_cells.h). SortApply by one key
//   column beside std::sort of a row-index array by the same keys with the
//   same cell comparison, in the same run; target at most 3x;
// - printed only: the sort of the rows already sorted (it stays n log n),
//   two keys (the first with only 16 distinct values, so many rows tie on
//   it), a key with those many ties alone (the recursion must stay shallow),
//   and the sparse provider by one key;
// - the grid window's SortOrderSet over its own provider with every row
//   selected beside the same sort without a selection (the selected rows
//   follow the sort); target at most 1.2x; and, printed only, the
//   selection's split into one range a row that such a sort begins with.
// Each sort runs once on freshly random keys; milliseconds.
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/mapping_provider.h"
#include "bench/bench_clock.h"
#include "bench/grid_bench_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using bench_clock::Now;

using bench_cells::CBenchKeyCell;

ULONG g_nSeed = 20261214;

char RandomLetter(ULONG nModulo)
{
    g_nSeed = g_nSeed * 1664525u + 1013904223u;
    return static_cast<char>('a' + (g_nSeed >> 8) % nModulo);
}

// Column 0: random 12-letter texts; column 1: one of 16 letters.
void FillKeys(CExtGridDataProvider& provider, ULONG nRows)
{
    char szKey[13] = {};
    for (ULONG nRow = 0; nRow < nRows; ++nRow)
    {
        for (int i = 0; i < 12; ++i)
            szKey[i] = RandomLetter(26);
        provider.GetCell(0, nRow, RUNTIME_CLASS(CBenchKeyCell))->SetText(szKey);
        const char szFew[2] = {RandomLetter(16), '\0'};
        provider.GetCell(1, nRow, RUNTIME_CLASS(CBenchKeyCell))->SetText(szFew);
    }
}

void Make(CExtGridDataProvider& provider, ULONG nRows)
{
    provider.InsertColumns(0, 5);
    provider.InsertRows(0, nRows);
}

// The time of setting an order (which sorts); milliseconds.
double TimeOrder(CExtGridDataProvider& provider, std::initializer_list<LONG> keys)
{
    CExtGridDataSortOrder order;
    for (LONG nKey : keys)
        order.Add(nKey, true);
    provider.SortOrderSet(CExtGridDataSortOrder(), false);
    const double t = Now();
    provider.SortOrderSet(order, false);
    return (Now() - t) * 1e3;
}

bool IsSorted(CExtGridDataProvider& provider, ULONG nColumn)
{
    for (ULONG nRow = 1; nRow < provider.GetRowCount(); ++nRow)
        if (std::strcmp(provider.GetCell(nColumn, nRow - 1)->GetTextBuffer(),
                        provider.GetCell(nColumn, nRow)->GetTextBuffer()) > 0)
            return false;
    return true;
}

// The grid's sort by column 0 on fresh keys, with or without every row
// selected; milliseconds.
double TimeGridSort(ULONG nRows, bool bSelectAll, bool& bFollowed)
{
    CExtGridWnd grid;
    grid.InsertColumns(0, 5, false);
    grid.InsertRows(0, int(nRows), false);
    FillKeys(grid.GetDataProvider(), nRows);
    if (bSelectAll)
        grid.SelectRange(CRect(0, 0, 4, int(nRows) - 1), true, false, false);
    CExtGridDataSortOrder order;
    order.Add(0, true);
    const double t = Now();
    grid.SortOrderSet(false, order, false, false, false);
    const double dTime = (Now() - t) * 1e3;
    bFollowed = IsSorted(grid.GetDataProvider(), 0);
    if (bSelectAll)
    {
        // One single-row range per row, each row once.
        std::vector<bool> vecSeen(nRows, false);
        bFollowed = bFollowed && grid.GetSelectionRangeCount() == int(nRows);
        for (int i = 0; bFollowed && i < grid.GetSelectionRangeCount(); ++i)
        {
            const CRect rc = grid.GetSelectionRange(true, i);
            bFollowed = rc.top == rc.bottom && rc.top >= 0 && ULONG(rc.top) < nRows && !vecSeen[size_t(rc.top)];
            if (bFollowed)
                vecSeen[size_t(rc.top)] = true;
        }
    }
    return dTime;
}

// The selection's own share of a sort: one range of every row split into
// a single-row range per row, as the sort's first exchange does; milliseconds.
double TimeSelectionSplit(ULONG nRows)
{
    CExtGridWnd grid;
    grid.InsertColumns(0, 5, false);
    grid.InsertRows(0, int(nRows), false);
    grid.SelectRange(CRect(0, 0, 4, int(nRows) - 1), true, false, false);
    const double t = Now();
    grid.SplitSelectionRanges(false, true);
    const double dTime = (Now() - t) * 1e3;
    return grid.GetSelectionRangeCount() == int(nRows) ? dTime : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    const ULONG nRows = argc > 1 ? static_cast<ULONG>(std::max(1000, std::atoi(argv[1]))) : 1000000;

    CExtMDP mapped;
    Make(mapped, nRows);
    FillKeys(mapped, nRows);

    // The baseline: a row-index array sorted by the same cells with the
    // same comparison.
    std::vector<CExtGridCell*> keys(nRows);
    for (ULONG nRow = 0; nRow < nRows; ++nRow)
        keys[nRow] = mapped.GetCell(0, nRow);
    std::vector<ULONG> index(nRows);
    for (ULONG nRow = 0; nRow < nRows; ++nRow)
        index[nRow] = nRow;
    double t = Now();
    std::sort(index.begin(), index.end(),
              [&keys](ULONG a, ULONG b) { return keys[a]->Compare(6, *keys[b], 0x000B0000, 0x00000080, 0) < 0; });
    const double dBaseline = (Now() - t) * 1e3;

    const double dOneKey = TimeOrder(mapped, {0});
    const bool bSorted = IsSorted(mapped, 0);
    t = Now();
    mapped.SortApply(false);
    const double dAgain = (Now() - t) * 1e3;
    std::printf("%lu rows x 5 columns, mapping provider, one key: SortApply %.0f ms; std::sort of a row-index array "
                "%.0f ms; ratio %.2f (target <= 3)%s\n",
                static_cast<unsigned long>(nRows), dOneKey, dBaseline, dOneKey / dBaseline,
                bSorted ? "" : " NOT SORTED");
    std::printf("  rows already sorted: %.0f ms\n", dAgain);

    FillKeys(mapped, nRows);
    std::printf("  two keys (16 values, then the text): %.0f ms\n", TimeOrder(mapped, {1, 0}));
    FillKeys(mapped, nRows);
    std::printf("  one key with 16 values (many ties): %.0f ms\n", TimeOrder(mapped, {1}));

    CExtGridDataProviderSparse sparse;
    Make(sparse, nRows);
    FillKeys(sparse, nRows);
    const double dSparse = TimeOrder(sparse, {0});
    std::printf("  sparse provider, one key: %.0f ms%s\n", dSparse, IsSorted(sparse, 0) ? "" : " NOT SORTED");
    bool bPlainOk = false, bSelectedOk = false;
    const double dGridPlain = TimeGridSort(nRows, false, bPlainOk);
    const double dGridSelected = TimeGridSort(nRows, true, bSelectedOk);
    std::printf("  grid window, one key: no selection %.0f ms%s; every row selected %.0f ms%s; ratio %.2f (target "
                "<= 1.2)\n",
                dGridPlain, bPlainOk ? "" : " NOT SORTED", dGridSelected, bSelectedOk ? "" : " SELECTION LOST",
                dGridSelected / dGridPlain);
    std::printf("  of which the selection split into one range a row: %.0f ms\n", TimeSelectionSplit(nRows));
    return 0;
}
