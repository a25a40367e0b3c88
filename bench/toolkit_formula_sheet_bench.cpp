// Benchmark of a spreadsheet window's edits against the size of its sheet:
//   toolkit_formula_sheet_bench.exe [rounds]
// Two spreadsheet windows of 200 columns, one of 1,000 rows (the baseline)
// and one of 1,000,000, each with the same few formulas near A1 and painted
// once. On each, in turns (the small sheet's step, then the large one's, so
// that a change in the machine's load falls on both alike), four edits a
// user makes, each the best of [rounds] rounds (5 by default):
// - a value typed into A1 (the committed text, as the editor hands it over);
// - a row inserted above row 5 (removed again outside the time);
// - A1 filled down over three cells by the fill handle's step;
// - A1 copied and pasted into one cell.
// Printed: the milliseconds of each step on both sheets, their ratio
// (target: the large sheet at most 1.5x the small one, and under 50 ms),
// the provider's stored cells after each step, and the process's private
// memory before and after the first typed value on the large sheet (target:
// within 10 % of each other). Beside them, what the window's scroll-bar
// layout alone costs (RecalcScrollLayout, which an inserted row ends with):
// the platform's scroll bars, whatever the sheet.
#include "bench/bench_clock.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/toolkit_services.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using bench_clock::Now;

class CSheetBenchApp : public CWinApp
{
public:
    CSheetBenchApp() : CWinApp("toolkit_formula_sheet_bench") {}
};

CSheetBenchApp theSheetBenchApp;

const int kColumns = 200;
const int kRowCounts[2] = {1000, 1000000};

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

double PrivateMegabytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return 0.0;
    // Wine may leave the private bytes at 0: the committed bytes then.
    const SIZE_T nBytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    return double(nBytes) / (1024.0 * 1024.0);
}

INT_PTR StoredCells(CExtFormulaGridWnd& grid)
{
    const CExtGridDataProviderSparse* pSparse = dynamic_cast<CExtGridDataProviderSparse*>(&grid.GetDataProvider());
    return pSparse != nullptr ? pSparse->GetStoredCellCount() : -1;
}

// The text committed into a cell, as the in-place editor hands it over.
void TypeIntoCell(CExtFormulaGridWnd& grid, int nColumn, int nRow, LPCTSTR pszText)
{
    CExtGridCell* pCell = grid.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell));
    if (pCell == nullptr)
        return;
    const CRect rc(0, 0, 64, 20);
    pCell->ApplyEditedText(nullptr, &grid, nColumn, nRow, nColumn, nRow, 0, 0, rc, rc, rc, pszText, true);
}

void PasteOneCell(CExtFormulaGridWnd& grid)
{
    grid.SetFocusCell(CPoint(0, 0));
    grid.SelectRange(CRect(0, 0, 0, 0), true, false, false);
    grid.ExecuteAccelCommand(GBC_COPY, nullptr, true);
    grid.SetFocusCell(CPoint(4, 6));
    grid.SelectRange(CRect(4, 6, 4, 6), true, false, false);
    grid.ExecuteAccelCommand(GBC_PASTE, nullptr, true);
}

} // namespace

int main(int argc, char** argv)
{
    if (!AfxWinInit(::GetModuleHandle(nullptr), nullptr, ::GetCommandLine(), SW_SHOW))
        return 1;
    InstallToolkitServices();
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const HWND hWndHost = ::CreateWindowExA(0, "STATIC", "sheet bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720,
                                            480, nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    CExtFormulaGridWnd grids[2];
    for (int k = 0; k < 2; ++k)
    {
        CExtFormulaGridWnd& grid = grids[k];
        if (!grid.Create(CWnd::FromHandle(hWndHost), CRect(0, 0, 700, 440), 1 + k, 0, WS_CHILD | WS_VISIBLE) ||
            !grid.InitSpreadsheet(kColumns, kRowCounts[k]))
        {
            std::printf("the spreadsheet window could not be made\n");
            return 1;
        }
        TypeIntoCell(grid, 0, 0, "1");
        grid.SetCellFormulaText(1, 0, "=A1+1");
        grid.SetCellFormulaText(2, 0, "=SUM(A1:A10)");
        grid.SetCellFormulaText(1, 1, "=B1*2");
        grid.SetCellFormulaText(3, 3, "=AVERAGE(A1:C3)");
        grid.ShowWindow(SW_SHOW);
        grid.UpdateWindow();
        Pump();
        std::printf("%d rows: %lld stored cells after the first paint\n", kRowCounts[k],
                    static_cast<long long>(StoredCells(grid)));
    }

    // The memory a typed value costs on the large sheet, measured once
    // before any other step.
    grids[1].ShowWindow(SW_SHOW);
    const double dMemoryBefore = PrivateMegabytes();
    TypeIntoCell(grids[1], 0, 0, "5");
    grids[1].UpdateWindow();
    Pump();
    const double dMemoryAfter = PrivateMegabytes();
    std::printf("private memory before and after one typed value on 1,000,000 rows: %.1f MB, %.1f MB (%+.1f %%, "
                "target within 10 %%)\n",
                dMemoryBefore, dMemoryAfter, 100.0 * (dMemoryAfter - dMemoryBefore) / std::max(dMemoryBefore, 1.0));

    const struct
    {
        const char* pszStep;
        std::function<void(CExtFormulaGridWnd&, int)> fnStep;
        // Undoes the step outside the time, when it would grow the sheet.
        std::function<void(CExtFormulaGridWnd&)> fnUndo;
    } steps[] = {
        {"type a value",
         [](CExtFormulaGridWnd& grid, int nRound) {
             char szText[16];
             std::snprintf(szText, sizeof(szText), "%d", 5 + nRound);
             TypeIntoCell(grid, 0, 0, szText);
         },
         nullptr},
        {"insert a row", [](CExtFormulaGridWnd& grid, int) { grid.InsertRows(4, 1, true); },
         [](CExtFormulaGridWnd& grid) { grid.RemoveRows(4, 1, true); }},
        {"fill three cells",
         [](CExtFormulaGridWnd& grid, int) { grid.ApplyFill(CRect(0, 0, 0, 0), CRect(0, 0, 0, 2), 0); }, nullptr},
        {"paste one cell", [](CExtFormulaGridWnd& grid, int) { PasteOneCell(grid); }, nullptr},
    };
    bool bMet = true;
    for (const auto& step : steps)
    {
        double dBest[2] = {1e9, 1e9};
        for (int nRound = 0; nRound < nRounds; ++nRound)
            for (int k = 0; k < 2; ++k)
            {
                const double t = Now();
                step.fnStep(grids[k], nRound);
                dBest[k] = std::min(dBest[k], Now() - t);
                if (step.fnUndo)
                    step.fnUndo(grids[k]);
                // The paint the step asked for is the user's wait too, but
                // is measured by the grid's own benchmarks: it goes outside.
                grids[k].UpdateWindow();
                Pump();
            }
        const double dRatio = dBest[0] > 0.0 ? dBest[1] / dBest[0] : 0.0;
        const bool bStepMet = dRatio <= 1.5 && dBest[1] * 1e3 < 50.0;
        bMet = bMet && bStepMet;
        std::printf("%-17s 1,000 rows %8.2f ms, 1,000,000 rows %8.2f ms, ratio %.2f (target <= 1.5, < 50 ms)%s; "
                    "stored cells %lld and %lld\n",
                    step.pszStep, dBest[0] * 1e3, dBest[1] * 1e3, dRatio, bStepMet ? "" : " MISSED",
                    static_cast<long long>(StoredCells(grids[0])), static_cast<long long>(StoredCells(grids[1])));
    }
    const double dLayout[2] = {bench_clock::Measure(nRounds, [&](int) { grids[0].RecalcScrollLayout(); }),
                               bench_clock::Measure(nRounds, [&](int) { grids[1].RecalcScrollLayout(); })};
    std::printf("the window's scroll-bar layout alone: 1,000 rows %.2f ms, 1,000,000 rows %.2f ms\n", dLayout[0] / 1e3,
                dLayout[1] / 1e3);
    std::printf("targets %s\n", bMet ? "met" : "missed");
    for (CExtFormulaGridWnd& grid : grids)
        grid.DestroyWindow();
    ::DestroyWindow(hWndHost);
    return 0;
}
