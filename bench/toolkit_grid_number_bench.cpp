// Benchmark of the number cells' text:
//   toolkit_grid_number_bench.exe [cells]
// GetText of 100,000 (by default) CExtGridCellNumber cells holding random
// VT_R8 values, beside GetNumberFormatA with a NUMBERFMT prepared once on
// the same values' plain texts in the same run; target at most 3x. The
// cells keep the locale's answers until the settings change; each text
// still copies the value, makes its plain text, asks the format's elements
// through the cell's operations and formats through the resource manager.
// Each pass runs five times, the best time counts; milliseconds.
#include "toolkit/grid/alloc.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using bench_clock::Now;

ULONG g_nNumberSeed = 20261215;

double RandomNumberValue()
{
    g_nNumberSeed = g_nNumberSeed * 1664525u + 1013904223u;
    return (static_cast<double>(g_nNumberSeed >> 4) - 134217728.0) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t nCells = argc > 1 ? static_cast<size_t>(std::max(1000, std::atoi(argv[1]))) : 100000;

    CExtAlloc* pAlloc = CreateCellAllocator(256);
    std::vector<CExtGridCellNumber*> cells;
    std::vector<CString> plainTexts(nCells);
    cells.reserve(nCells);
    for (size_t i = 0; i < nCells; ++i)
    {
        auto* pCell =
            static_cast<CExtGridCellNumber*>(CreateGridCellFromClass(RUNTIME_CLASS(CExtGridCellNumber), pAlloc));
        pCell->AssignDouble(RandomNumberValue());
        VARIANT var;
        ::VariantInit(&var);
        pCell->GetVariant(var);
        pCell->GetNumberText(var, plainTexts[i]);
        cells.push_back(pCell);
    }

    // The baseline: the system's number format of the same plain texts with
    // a format prepared once from the same locale.
    const CString strGrouping = QueryNumberCellLocaleText(LOCALE_SGROUPING, 20);
    CString strDecimal = QueryNumberCellLocaleText(LOCALE_SDECIMAL, 5);
    CString strThousand = QueryNumberCellLocaleText(LOCALE_STHOUSAND, 5);
    NUMBERFMT fmt = {};
    fmt.NumDigits = static_cast<UINT>(std::atoi(QueryNumberCellLocaleText(LOCALE_IDIGITS, 3)));
    fmt.LeadingZero = static_cast<UINT>(std::atoi(QueryNumberCellLocaleText(LOCALE_ILZERO, 3)));
    fmt.Grouping = NumberFormatGrouping(strGrouping);
    fmt.lpDecimalSep = strDecimal.GetBuffer();
    fmt.lpThousandSep = strThousand.GetBuffer();
    fmt.NegativeOrder = static_cast<UINT>(std::atoi(QueryNumberCellLocaleText(LOCALE_INEGNUMBER, 3)));
    const LCID lcid = GetNumberCellLocale();
    size_t nBaselineChars = 0;
    double dBaseline = 1e9;
    for (int nRun = 0; nRun < 5; ++nRun)
    {
        nBaselineChars = 0;
        const double t = Now();
        for (const CString& strPlain : plainTexts)
        {
            char szOut[100];
            nBaselineChars += static_cast<size_t>(::GetNumberFormatA(lcid, 0, strPlain, &fmt, szOut, 100));
        }
        dBaseline = std::min(dBaseline, (Now() - t) * 1e3);
    }

    size_t nCellChars = 0;
    double dCells = 1e9;
    for (int nRun = 0; nRun < 5; ++nRun)
    {
        nCellChars = 0;
        const double t = Now();
        for (const CExtGridCellNumber* pCell : cells)
        {
            CString strText;
            pCell->GetText(strText);
            nCellChars += static_cast<size_t>(strText.GetLength()) + 1;
        }
        dCells = std::min(dCells, (Now() - t) * 1e3);
    }
    const bool bSame = nCellChars == nBaselineChars;
    std::printf("%lu VT_R8 number cells: GetText %.1f ms; GetNumberFormatA with a prepared NUMBERFMT %.1f ms; ratio "
                "%.2f (target <= 3)%s\n",
                static_cast<unsigned long>(nCells), dCells, dBaseline, dCells / dBaseline,
                bSame ? "" : " NOT THE SAME TEXTS");
    for (CExtGridCellNumber* pCell : cells)
        DestroyGridCell(pCell, pAlloc);
    pAlloc->Release();
    return bSame ? 0 : 1;
}
