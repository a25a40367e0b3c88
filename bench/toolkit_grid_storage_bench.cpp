// Benchmark of the grid's cell storage:
//   toolkit_grid_storage_bench.exe [side]
// - 1,000,000 allocations of 32-byte blocks, then their release, from a
//   paged zero-filling CExtAlloc (256 blocks a page, as the providers make
//   it) beside calloc and free in the same run; target at most 1.0x;
// - GetCell for one screen (25 rows x 5 columns) of a sparse provider holding
//   side x side cells (1000 x 1000 by default) beside std::unordered_map
//   lookups of the same keys with the provider's own spreading hash (the
//   map's, CExtHashMapT's: both halves through a Park-Miller step); target
//   at most 2x. The standard identity hash (old target 3x) and a folding
//   hash are printed beside it. Measured twice: a screen in
//   the middle of the grid, and the top-left screen with the diagonal cells
//   (column = row), which a hash weighing both halves alike puts into one
//   bucket;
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

// The 32-bit library's std::hash of a 64-bit key keeps only its low half
// (the column), so each column's million rows would share a bucket there: the
// second baseline folds the high half in.
struct CFoldingHash
{
    size_t operator()(ULONGLONG nKey) const { return static_cast<size_t>(nKey ^ ((nKey >> 32) * 0x9E3779B9u)); }
};

// The provider's own hash (its position map's), for the like-for-like
// baseline.
struct CSpreadingHash : private CExtHashMapT<ULONGLONG, ULONGLONG, CExtGridCell*, CExtGridCell*>
{
    size_t operator()(ULONGLONG nKey) const { return HashOf(nKey); }
};

struct CScreenTimes
{
    double dProvider, dMap, dFoldingMap, dSpreadingMap;
};

template <class MAP>
double MeasureMap(const MAP& map, ULONG nFirstColumn, ULONG nFirstRow)
{
    return Measure(2000, [&](int) {
        for (ULONG r = nFirstRow; r < nFirstRow + 25; ++r)
            for (ULONG c = nFirstColumn; c < nFirstColumn + 5; ++c)
                g_nSink +=
                    reinterpret_cast<UINT_PTR>(map.find(CExtGridDataProviderSparse::MakeKey(c + 1, r + 1))->second);
    });
}

CScreenTimes MeasureScreen(CExtGridDataProviderSparse& provider,
                           const std::unordered_map<ULONGLONG, CExtGridCell*>& map,
                           const std::unordered_map<ULONGLONG, CExtGridCell*, CFoldingHash>& foldingMap,
                           const std::unordered_map<ULONGLONG, CExtGridCell*, CSpreadingHash>& spreadingMap,
                           ULONG nFirstColumn, ULONG nFirstRow)
{
    CScreenTimes times;
    times.dProvider = Measure(2000, [&](int) {
        for (ULONG r = nFirstRow; r < nFirstRow + 25; ++r)
            for (ULONG c = nFirstColumn; c < nFirstColumn + 5; ++c)
                g_nSink += reinterpret_cast<UINT_PTR>(provider.GetCell(c, r, nullptr, false));
    });
    times.dMap = MeasureMap(map, nFirstColumn, nFirstRow);
    times.dFoldingMap = MeasureMap(foldingMap, nFirstColumn, nFirstRow);
    times.dSpreadingMap = MeasureMap(spreadingMap, nFirstColumn, nFirstRow);
    return times;
}

void PrintScreen(const char* pszWhich, const CScreenTimes& times)
{
    std::printf("GetCell of the %s 25 x 5 screen: sparse provider %.2f us; unordered_map with the provider's hash "
                "%.2f us (ratio %.2f, target <= 2); with the standard hash %.2f us (ratio %.2f, old target <= 3), "
                "with both halves folded %.2f us (ratio %.2f)\n",
                pszWhich, times.dProvider, times.dSpreadingMap, times.dProvider / times.dSpreadingMap, times.dMap,
                times.dProvider / times.dMap, times.dFoldingMap, times.dProvider / times.dFoldingMap);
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
    std::unordered_map<ULONGLONG, CExtGridCell*, CFoldingHash> foldingMap;
    std::unordered_map<ULONGLONG, CExtGridCell*, CSpreadingHash> spreadingMap;
    map.reserve(static_cast<size_t>(nSide) * nSide);
    foldingMap.reserve(static_cast<size_t>(nSide) * nSide);
    spreadingMap.reserve(static_cast<size_t>(nSide) * nSide);
    for (ULONG r = 0; r < nSide; ++r)
        for (ULONG c = 0; c < nSide; ++c)
        {
            const ULONGLONG nKey = CExtGridDataProviderSparse::MakeKey(c + 1, r + 1);
            map[nKey] = foldingMap[nKey] = spreadingMap[nKey] = sparse.GetCell(c, r, nullptr, false);
        }
    std::printf("%lu cells:\n", static_cast<unsigned long>(nSide * nSide));
    PrintScreen("middle", MeasureScreen(sparse, map, foldingMap, spreadingMap, nSide / 10, nSide / 2));
    PrintScreen("top-left (with the diagonal)", MeasureScreen(sparse, map, foldingMap, spreadingMap, 0, 0));
    return 0;
}
