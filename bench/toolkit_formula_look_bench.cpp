// Benchmark of what looking at a large sheet stores:
//   toolkit_formula_look_bench.exe [pages] [downs]
// A spreadsheet window of 200 columns and 1,000,000 rows with a few values
// and formulas near A1, painted once. Then [pages] (1,000 by default) Page
// Down presses, each sent to the window as the keyboard does and the
// window painted after it; then [downs] (10,000 by default) Down presses
// from A1, held (repeats without a release; the window painted after every
// 100th, as a held key's repeats come faster than a large sheet paints); then
// 100,000 look-ups that only ask for a cell (GetCell without a class and
// without the creation flags) and 100,000 hit tests over the client area.
// Printed after each step: the provider's stored cells and the process's
// working set, beside the milliseconds per page and per Down. Target: the
// stored cells unchanged by every step (+0 after the Page Downs and after
// the Down presses), printed as the last line.
#include "bench/bench_clock.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/toolkit_services.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using bench_clock::Now;

class CLookBenchApp : public CWinApp
{
public:
    CLookBenchApp() : CWinApp("toolkit_formula_look_bench") {}
};

CLookBenchApp theLookBenchApp;

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

double WorkingSetMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)))
        return 0.0;
    return double(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

long long StoredCells(CExtFormulaGridWnd& grid)
{
    const CExtGridDataProviderSparse* pSparse = dynamic_cast<CExtGridDataProviderSparse*>(&grid.GetDataProvider());
    return pSparse != nullptr ? static_cast<long long>(pSparse->GetStoredCellCount()) : -1;
}

// Prints the step's stored cells; answers how many it added.
long long Report(const char* pszStep, CExtFormulaGridWnd& grid, long long nBefore)
{
    const long long nStored = StoredCells(grid);
    std::printf("%-40s %10lld stored cells (%+lld)   working set %.1f MB\n", pszStep, nStored, nStored - nBefore,
                WorkingSetMegabytes());
    return nStored - nBefore;
}

} // namespace

int main(int argc, char** argv)
{
    if (!AfxWinInit(::GetModuleHandle(nullptr), nullptr, ::GetCommandLine(), SW_SHOW))
        return 1;
    InstallToolkitServices();
    const int nPages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int nDowns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const HWND hWndHost = ::CreateWindowExA(0, "STATIC", "look bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720, 480,
                                            nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    CExtFormulaGridWnd grid;
    if (!grid.Create(CWnd::FromHandle(hWndHost), CRect(0, 0, 700, 440), 1, 0, WS_CHILD | WS_VISIBLE) ||
        !grid.InitSpreadsheet(200, 1000000))
    {
        std::printf("the spreadsheet window could not be made\n");
        return 1;
    }
    if (CExtFormulaGridCell* pA1 =
            DYNAMIC_DOWNCAST(CExtFormulaGridCell, grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell))))
        pA1->AssignDouble(1.0);
    grid.SetCellFormulaText(1, 0, "=A1+1");
    grid.SetCellFormulaText(2, 0, "=SUM(A1:A10)");
    grid.ShowWindow(SW_SHOW);
    grid.UpdateWindow();
    grid.SetFocus();
    grid.SetFocusCell(CPoint(0, 0));
    Pump();
    const long long nStart = StoredCells(grid);
    Report("painted once", grid, nStart);

    const double tPages = Now();
    for (int i = 0; i < nPages; ++i)
    {
        grid.SendMessage(WM_KEYDOWN, VK_NEXT, 0x01510001);
        grid.SendMessage(WM_KEYUP, VK_NEXT, 0xC1510001);
        grid.UpdateWindow();
        Pump();
    }
    const double dPerPage = (Now() - tPages) * 1e3 / nPages;
    char szStep[64];
    std::snprintf(szStep, sizeof(szStep), "after %d Page Downs (row %d)", nPages, int(grid.GetFocusCell().y) + 1);
    const long long nAddedByPages = Report(szStep, grid, nStart);
    std::printf("%.2f ms per page, painted\n", dPerPage);

    grid.SetFocusCell(CPoint(0, 0));
    grid.UpdateWindow();
    Pump();
    const long long nBeforeDowns = StoredCells(grid);
    const double tDowns = Now();
    for (int i = 0; i < nDowns; ++i)
    {
        grid.SendMessage(WM_KEYDOWN, VK_DOWN, i == 0 ? 0x01500001 : 0x41500001);
        if (i % 100 == 99)
        {
            grid.UpdateWindow();
            Pump();
        }
    }
    grid.SendMessage(WM_KEYUP, VK_DOWN, 0xC1500001);
    grid.UpdateWindow();
    Pump();
    const double dPerDown = (Now() - tDowns) * 1e3 / nDowns;
    std::snprintf(szStep, sizeof(szStep), "after %d Down presses (row %d)", nDowns, int(grid.GetFocusCell().y) + 1);
    const long long nAddedByDowns = Report(szStep, grid, nBeforeDowns);
    std::printf("%.2f ms per Down, painted every 100\n", dPerDown);

    const long long nBeforeLookups = StoredCells(grid);
    for (int i = 0; i < 100000; ++i)
        grid.GetCell(i % 200, 500000 + i * 7, 0, 0, nullptr, false, false);
    Report("after 100,000 look-ups", grid, nBeforeLookups);

    const long long nBeforeHits = StoredCells(grid);
    CRect rcClient;
    grid.GetClientRect(&rcClient);
    for (int i = 0; i < 100000; ++i)
    {
        CExtGridHitTestInfo hit(
            CPoint(rcClient.left + i % rcClient.Width(), rcClient.top + (i / 7) % rcClient.Height()));
        grid.HitTest(hit);
    }
    Report("after 100,000 hit tests", grid, nBeforeHits);
    std::printf("stored cells after %d Page Downs %+lld, after %d Down presses %+lld (target +0 and +0): %s\n", nPages,
                nAddedByPages, nDowns, nAddedByDowns, nAddedByPages == 0 && nAddedByDowns == 0 ? "met" : "NOT met");

    grid.DestroyWindow();
    ::DestroyWindow(hWndHost);
    return 0;
}
