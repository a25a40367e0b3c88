// Benchmark of the string cells' comparison:
//   toolkit_grid_cell_compare_bench.exe [cells]
// - 100,000 string cells (by default) holding random 12-letter texts sorted
//   by Compare (kind 6, masks 0xB0000 and 0x80) with std::sort, beside
//   std::sort of the same texts by strcmp in the same run; target under
//   2.5x. The cells live in a cell allocator's pages, as a provider keeps
//   them;
// - printed only: storing the cells into a memory-file archive (class
//   record and record each) and loading them back.
// Each sort runs five times on a fresh copy of the unsorted order, the two
// sorts in turn, the best time of each counts; milliseconds.
#include "toolkit/grid/alloc.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;

ULONG g_nCompareSeed = 20261215;

char RandomCompareLetter()
{
    g_nCompareSeed = g_nCompareSeed * 1664525u + 1013904223u;
    return static_cast<char>('a' + (g_nCompareSeed >> 8) % 26);
}

} // namespace

int main(int argc, char** argv)
{
    const size_t nCells = argc > 1 ? static_cast<size_t>(std::max(1000, std::atoi(argv[1]))) : 100000;

    CExtAlloc* pAlloc = CreateCellAllocator(256);
    std::vector<std::string> texts(nCells);
    std::vector<CExtGridCell*> cells;
    cells.reserve(nCells);
    for (std::string& text : texts)
    {
        text.resize(12);
        for (char& ch : text)
            ch = RandomCompareLetter();
        cells.push_back(CreateGridCellFromClass(RUNTIME_CLASS(CExtGridCellString), pAlloc));
        cells.back()->SetText(text.c_str());
    }

    std::vector<const char*> unsortedTexts(nCells), baseline;
    for (size_t i = 0; i < nCells; ++i)
        unsortedTexts[i] = texts[i].c_str();
    // The two sorts take turns, five rounds, so that a change in the
    // machine's load falls on both; the best time of each counts.
    std::vector<const CExtGridCell*> unsortedCells(cells.begin(), cells.end()), order;
    double dBaseline = 1e9, dCells = 1e9;
    for (int nRun = 0; nRun < 5; ++nRun)
    {
        baseline = unsortedTexts;
        double t = Now();
        std::sort(baseline.begin(), baseline.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
        dBaseline = std::min(dBaseline, (Now() - t) * 1e3);
        order = unsortedCells;
        t = Now();
        std::sort(order.begin(), order.end(), [](const CExtGridCell* a, const CExtGridCell* b) {
            return a->Compare(6, *b, 0x000B0000, 0x00000080, 0) < 0;
        });
        dCells = std::min(dCells, (Now() - t) * 1e3);
    }
    bool bSame = true;
    for (size_t i = 0; i < nCells && bSame; ++i)
    {
        CString strText;
        order[i]->GetText(strText);
        bSame = std::strcmp(strText, baseline[i]) == 0;
    }
    std::printf("%lu string cells: std::sort by Compare %.1f ms; std::sort of the texts by strcmp %.1f ms; ratio "
                "%.2f (target < 2.5)%s\n",
                static_cast<unsigned long>(nCells), dCells, dBaseline, dCells / dBaseline,
                bSame ? "" : " NOT THE SAME ORDER");

    // Storing and loading the same cells through a memory-file archive.
    CMemFile file;
    double t = Now();
    {
        CArchive ar(&file, CArchive::store);
        for (CExtGridCell* pCell : cells)
            StoreGridCellToArchive(*pCell, ar, true);
        ar.Close();
    }
    const double dStore = (Now() - t) * 1e3;
    const ULONGLONG nBytes = file.GetLength();
    file.SeekToBegin();
    std::vector<CExtGridCell*> loaded;
    loaded.reserve(nCells);
    t = Now();
    {
        CArchive ar(&file, CArchive::load);
        for (size_t i = 0; i < nCells; ++i)
            loaded.push_back(LoadGridCellFromArchive(ar, pAlloc, true));
        ar.Close();
    }
    const double dLoad = (Now() - t) * 1e3;
    std::printf("  store into a memory-file archive %.1f ms (%llu bytes); load %.1f ms\n", dStore,
                static_cast<unsigned long long>(nBytes), dLoad);
    for (CExtGridCell* pCell : loaded)
        DestroyGridCell(pCell, pAlloc);
    for (CExtGridCell* pCell : cells)
        DestroyGridCell(pCell, pAlloc);
    pAlloc->Release();
    return bSame ? 0 : 1;
}
