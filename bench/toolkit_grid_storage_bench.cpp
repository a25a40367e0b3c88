// Benchmark of the grid's cell storage:
//   toolkit_grid_storage_bench.exe [side]
// - 1,000,000 allocations of 32-byte blocks, then their release, from a
//   paged zero-filling CExtAlloc (256 blocks a page, as the providers make
//   it) beside calloc and free in the same run; target at most 1.0x;
// - GetCell for one screen (25 rows x 5 columns) of a sparse provider holding
//   side x side cells (1000 x 1000 by default) beside std::unordered_map
//   lookups of the same keys; target at most 3x. Measured twice: a screen in
//   the middle of the grid, and the top-left screen, whose diagonal cells
//   (column = row) share one bucket under the hash of the two halves;
// - the time to create the side x side cells in the dense and in the sparse
//   provider (GetCell with a runtime class), printed only.
// Prints milliseconds or microseconds per round (best of five batches, or of
// three for the long ones) and the ratios to the baselines.
#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

using bench_clock::Measure;
using bench_clock::Now;

const int kBlocks = 1000000;

volatile UINT_PTR g_nSink = 0;

std::vector<void*> g_blocks(kBlocks);
CExtAlloc* g_pAlloc = nullptr;

void AllocatorRound()
{
    for (int i = 0; i < kBlocks; ++i)
        g_blocks[static_cast<size_t>(i)] = g_pAlloc->Alloc(32);
    for (int i = 0; i < kBlocks; ++i)
        g_pAlloc->Free(g_blocks[static_cast<size_t>(i)]);
}

void CallocRound()
{
    for (int i = 0; i < kBlocks; ++i)
        g_blocks[static_cast<size_t>(i)] = std::calloc(1, 32);
    for (int i = 0; i < kBlocks; ++i)
        std::free(g_blocks[static_cast<size_t>(i)]);
}

// side x side cells created through GetCell; milliseconds.
double Fill(CExtGridDataProvider& provider, ULONG nSide)
{
    provider.InsertColumns(0, nSide);
    provider.InsertRows(0, nSide);
    const double t = Now();
    for (ULONG r = 0; r < nSide; ++r)
        for (ULONG c = 0; c < nSide; ++c)
            g_nSink += reinterpret_cast<UINT_PTR>(provider.GetCell(c, r, RUNTIME_CLASS(CExtGridCell)));
    return (Now() - t) * 1e3;
}

struct CScreenTimes
{
    double dProvider, dMap;
};

CScreenTimes MeasureScreen(CExtGridDataProviderSparse& provider,
                           const std::unordered_map<ULONGLONG, CExtGridCell*>& map, ULONG nFirstColumn, ULONG nFirstRow)
{
    CScreenTimes times;
    times.dProvider = Measure(2000, [&](int) {
        for (ULONG r = nFirstRow; r < nFirstRow + 25; ++r)
            for (ULONG c = nFirstColumn; c < nFirstColumn + 5; ++c)
                g_nSink += reinterpret_cast<UINT_PTR>(provider.GetCell(c, r, nullptr, false));
    });
    times.dMap = Measure(2000, [&](int) {
        for (ULONG r = nFirstRow; r < nFirstRow + 25; ++r)
            for (ULONG c = nFirstColumn; c < nFirstColumn + 5; ++c)
                g_nSink +=
                    reinterpret_cast<UINT_PTR>(map.find(CExtGridDataProviderSparse::MakeKey(c + 1, r + 1))->second);
    });
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    const ULONG nSide = argc > 1 ? static_cast<ULONG>(std::max(30, std::atoi(argv[1]))) : 1000;

    // The allocator against calloc/free, alternating so both see the same
    // state of the heap.
    g_pAlloc = CreateCellAllocator(256, false, nullptr, true, 1);
    double dAlloc = 1e9, dCalloc = 1e9;
    for (int i = 0; i < 3; ++i)
    {
        double t = Now();
        AllocatorRound();
        dAlloc = std::min(dAlloc, Now() - t);
        t = Now();
        CallocRound();
        dCalloc = std::min(dCalloc, Now() - t);
    }
    g_pAlloc->Release();
    std::printf("1,000,000 x 32-byte alloc + free: paged zero-filled CExtAlloc %.1f ms, calloc/free %.1f ms, "
                "ratio %.2f (target <= 1.0)\n",
                dAlloc * 1e3, dCalloc * 1e3, dAlloc / dCalloc);

    // Creating the cells.
    double dDense = 0, dSparse = 0;
    {
        CExtGridDataProviderMemory dense;
        dDense = Fill(dense, nSide);
    }
    CExtGridDataProviderSparse sparse;
    dSparse = Fill(sparse, nSide);
    std::printf("creating %lu cells: dense provider %.0f ms, sparse provider %.0f ms\n",
                static_cast<unsigned long>(nSide * nSide), dDense, dSparse);

    // One screen of the sparse provider against unordered_map.
    std::unordered_map<ULONGLONG, CExtGridCell*> map;
    map.reserve(static_cast<size_t>(nSide) * nSide);
    for (ULONG r = 0; r < nSide; ++r)
        for (ULONG c = 0; c < nSide; ++c)
            map[CExtGridDataProviderSparse::MakeKey(c + 1, r + 1)] = sparse.GetCell(c, r, nullptr, false);
    const CScreenTimes middle = MeasureScreen(sparse, map, nSide / 10, nSide / 2);
    const CScreenTimes corner = MeasureScreen(sparse, map, 0, 0);
    std::printf("GetCell of a 25 x 5 screen among %lu cells (middle): sparse provider %.2f us, unordered_map "
                "%.2f us, ratio %.2f (target <= 3)\n",
                static_cast<unsigned long>(nSide * nSide), middle.dProvider, middle.dMap,
                middle.dProvider / middle.dMap);
    std::printf("GetCell of the top-left 25 x 5 screen (its 5 diagonal cells share a bucket): sparse provider "
                "%.2f us, unordered_map %.2f us, ratio %.2f\n",
                corner.dProvider, corner.dMap, corner.dProvider / corner.dMap);
    return 0;
}
