// Benchmark of the grid's header filters:
//   toolkit_grid_filter_bench.exe
// - FilterRows of a grid of 10,000, 100,000 and 1,000,000 rows with a filter
//   hiding half of them (random keys), then ClearHeaderFilters; the time
//   per row shows whether the filtering stays linear in the rows (the
//   tree grid's figure at 100,000 rows is toolkit_grid_tree_bench's).
// Windowless grids; milliseconds, best of three.
#include "bench/bench_clock.h"
#include "bench/grid_bench_cells.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/grid_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using bench_clock::Now;

using bench_cells::CBenchHalfFilterCell;
using bench_cells::CBenchKeyCell;
using bench_cells::RandomKey;

} // namespace

int main()
{
    std::printf("grid FilterRows hiding half of the rows, then ClearHeaderFilters (best of 3):\n");
    for (const int nRows : {10000, 100000, 1000000})
    {
        CExtGridWnd grid;
        grid.SetTopOuterRowCount(1, false);
        grid.InsertColumns(0, 2, false);
        grid.InsertRows(0, nRows, false);
        char szKey[13];
        for (int i = 0; i < nRows; ++i)
        {
            RandomKey(szKey);
            grid.GetCell(0, i, 0, 0, RUNTIME_CLASS(CBenchKeyCell))->SetText(szKey);
        }
        auto* pFilter =
            static_cast<CBenchHalfFilterCell*>(grid.GetCell(0, 0, 0, -1, RUNTIME_CLASS(CBenchHalfFilterCell)));
        double dBest = 1e9;
        int nShown = 0;
        for (int nRun = 0; nRun < 3; ++nRun)
        {
            pFilter->m_bActive = true;
            const double t = Now();
            grid.FilterRows(0, true, nullptr, false);
            nShown = grid.GetInnerRowCount();
            grid.ClearHeaderFilters();
            dBest = std::min(dBest, Now() - t);
        }
        std::printf("  %7d rows: %8.1f ms (%d shown, %d after clearing); %.0f ns per row\n", nRows, dBest * 1e3, nShown,
                    grid.GetInnerRowCount(), dBest * 1e9 / nRows);
    }
    return 0;
}
