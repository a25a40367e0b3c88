// Benchmark of the tree grid:
//   toolkit_grid_tree_bench.exe [nodes]
// - SortTree of 100,000 (by default) top-level nodes by one text column
//   beside the mapping provider's SortApply of the same rows (the same cell
//   comparison); target at most 2x;
// - a header filter hiding half of 100,000 flat nodes, then cleared, beside
//   the grid's FilterRows of 100,000 rows with the same filter, then
//   cleared, the best of fifteen rounds each; target at most 2x.
// Windowless grids; milliseconds.
#include "bench/bench_clock.h"
#include "bench/grid_bench_cells.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/mapping_provider.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using bench_clock::Now;

using bench_cells::CBenchHalfFilterCell;
using bench_cells::CBenchKeyCell;
using bench_cells::RandomKey;

// Column 0 of every node: a random key (through the storage: node by node
// the pre-order index would be walked for each).
void FillTree(CExtTreeGridWnd& tree, ULONG nNodes)
{
    tree.InsertColumns(0, 2, false);
    tree.InsertNodes(nullptr, -1, nNodes, false);
    CExtTreeGridDataProvider& provider = tree.GetTreeProvider();
    ULONG nOuterColumns = 0, nOuterRows = 0;
    provider.GetStorage().GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    char szKey[13];
    for (ULONG i = 0; i < nNodes; ++i)
    {
        RandomKey(szKey);
        provider.GetStorage()
            .GetCell(nOuterColumns, nOuterRows + i, RUNTIME_CLASS(CBenchKeyCell), false, false)
            ->SetText(szKey);
    }
}

void FillGrid(CExtGridWnd& grid, ULONG nRows)
{
    grid.InsertColumns(0, 2, false);
    grid.InsertRows(0, int(nRows), false);
    char szKey[13];
    for (ULONG i = 0; i < nRows; ++i)
    {
        RandomKey(szKey);
        grid.GetCell(0, int(i), 0, 0, RUNTIME_CLASS(CBenchKeyCell))->SetText(szKey);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const ULONG nNodes = argc > 1 ? static_cast<ULONG>(std::max(1000, std::atoi(argv[1]))) : 100000;
    CExtGridDataSortOrder order;
    order.Add(0, true);

    // Sorting.
    double dTree = 0, dMapped = 0;
    bool bTreeSorted = true;
    {
        CExtTreeGridWnd tree;
        FillTree(tree, nNodes);
        const double t = Now();
        tree.SortTree(order, false, false, true, nullptr, false);
        dTree = (Now() - t) * 1e3;
        CExtTreeGridCellNode* pRoot = tree.GetRootNode();
        CString strPrevious;
        for (ULONG i = 0; i < pRoot->GetChildCount() && bTreeSorted; ++i)
        {
            CString strText;
            tree.GetNodeCell(pRoot->GetChildAt(i), 0)->GetText(strText);
            bTreeSorted = i == 0 || strPrevious.Compare(strText) <= 0;
            strPrevious = strText;
            if (i > 200)
                break;
        }
    }
    {
        CExtMDP mapped;
        mapped.InsertColumns(0, 2);
        mapped.InsertRows(0, nNodes);
        char szKey[13];
        for (ULONG i = 0; i < nNodes; ++i)
        {
            RandomKey(szKey);
            mapped.GetCell(0, i, RUNTIME_CLASS(CBenchKeyCell))->SetText(szKey);
        }
        mapped.SortOrderSet(order, false);
        mapped.SortOrderSet(CExtGridDataSortOrder(), false);
        for (ULONG i = 0; i < nNodes; ++i)
        {
            RandomKey(szKey);
            mapped.GetCell(0, i)->SetText(szKey);
        }
        const double t = Now();
        mapped.SortOrderSet(order, false);
        dMapped = (Now() - t) * 1e3;
    }
    std::printf("%lu top-level nodes, one text key: SortTree %.0f ms%s; mapping provider's sort %.0f ms; ratio %.2f "
                "(target <= 2)\n",
                static_cast<unsigned long>(nNodes), dTree, bTreeSorted ? "" : " NOT SORTED", dMapped, dTree / dMapped);

    // Filtering half away and clearing, the best of fifteen rounds each (one
    // round takes a few milliseconds: a busy machine's preemption would
    // decide a single one).
    const int kRounds = 15;
    double dTreeFilter = 0, dGridFilter = 0;
    int nTreeShown = 0, nGridShown = 0;
    {
        CExtTreeGridWnd tree;
        tree.SetTopOuterRowCount(1, false);
        FillTree(tree, nNodes);
        auto* pFilter =
            static_cast<CBenchHalfFilterCell*>(tree.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CBenchHalfFilterCell)));
        for (int nRound = 0; nRound < kRounds; ++nRound)
        {
            pFilter->m_bActive = true;
            const double t = Now();
            tree.FilterRows(0, true, nullptr, false);
            nTreeShown = tree.GetInnerRowCount();
            tree.ClearHeaderFilters();
            const double d = (Now() - t) * 1e3;
            dTreeFilter = nRound == 0 ? d : std::min(dTreeFilter, d);
        }
    }
    {
        CExtGridWnd grid;
        grid.SetTopOuterRowCount(1, false);
        FillGrid(grid, nNodes);
        auto* pFilter =
            static_cast<CBenchHalfFilterCell*>(grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CBenchHalfFilterCell)));
        for (int nRound = 0; nRound < kRounds; ++nRound)
        {
            pFilter->m_bActive = true;
            const double t = Now();
            grid.FilterRows(0, true, nullptr, false);
            nGridShown = grid.GetInnerRowCount();
            grid.ClearHeaderFilters();
            const double d = (Now() - t) * 1e3;
            dGridFilter = nRound == 0 ? d : std::min(dGridFilter, d);
        }
    }
    std::printf("  header filter hiding half, then cleared (best of %d): tree %.1f ms (%d shown); grid FilterRows "
                "%.1f ms (%d shown); ratio %.2f (target <= 2)\n",
                kRounds, dTreeFilter, nTreeShown, dGridFilter, nGridShown, dTreeFilter / dGridFilter);
    return 0;
}
