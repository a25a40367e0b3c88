// Benchmark of the printable grid's page rendering:
//   toolkit_grid_print_bench.exe [runs]
// PreparePages of a grid of 5,000 rows x 6 text columns on the tests'
// A4 printer at 300 dpi (installed and made the default when missing), pages in temporary files,
// beside the platform drawing the same texts, page by page, with FillRect
// and DrawTextA into one metafile per page (the printer as reference DC, a
// temporary file each) in the same run; then one page file loaded back
// (GetPage and ReleasePage). Prints milliseconds per page (best of the
// runs) and the ratio to the platform; the target is at most 3 (the grid
// also measures every cell on the printer).
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/print/print_grid.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"
#include "tests/support/test_printer.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kRows = 5000;
const int kColumns = 6;

CString BenchText(int c, int r)
{
    static const char* const arrWords[kColumns] = {"Lote", "Item", "Papel sulfite", "Unidade", "R$", "Fornecedor"};
    CString s;
    s.Format("%s %d", arrWords[c], (r * 31 + c * 7) % 10000);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The tests' printer, installed in this prefix and made the default
    // when it is not there yet (a fresh prefix has no printer).
    char szPrinter[MAX_PATH] = {};
    DWORD cchPrinter = MAX_PATH;
    if (!test_support::InstallTestPrinter() || !::GetDefaultPrinterA(szPrinter, &cchPrinter))
    {
        std::printf("the tests' printer could not be installed as the default printer\n");
        return 1;
    }
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
    CExtPPVW<CExtGridWnd> grid;
    if (!grid.Create(&host, CRect(0, 0, 400, 300), 1, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS,
                     WS_CHILD | WS_VISIBLE))
    {
        std::printf("the grid could not be made\n");
        return 1;
    }
    grid.InsertColumns(-1, kColumns, false);
    grid.InsertRows(-1, kRows, false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText(BenchText(c, r));

    // The grid's rendering.
    double dGrid = 1e9;
    int nPages = 0;
    for (int i = 0; i < nRuns; ++i)
    {
        CPrintInfo info;
        info.m_pPD->m_pd.hDC = ::CreateDCA(nullptr, szPrinter, nullptr, nullptr);
        const double t = bench_clock::Now();
        if (!grid.PreparePages(&info))
        {
            std::printf("PreparePages failed\n");
            return 1;
        }
        dGrid = std::min(dGrid, bench_clock::Now() - t);
        nPages = grid.GetPageCount();
        if (i + 1 < nRuns)
            grid.RemoveAllPages();
    }
    // One page file loaded back.
    const double dLoad = bench_clock::Measure(20, [&](int i) {
        const int nPage = i % nPages;
        grid.GetPage(nPage);
        grid.ReleasePage(nPage);
    });
    grid.RemoveAllPages();

    // The platform: the same texts, as many rows a page, FillRect and
    // DrawTextA into a metafile per page in a temporary file.
    HDC hDcPrinter = ::CreateDCA(nullptr, szPrinter, nullptr, nullptr);
    const int nHorzRes = ::GetDeviceCaps(hDcPrinter, HORZRES), nVertRes = ::GetDeviceCaps(hDcPrinter, VERTRES);
    const RECT rcFrame = {0, 0, ::MulDiv(nHorzRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSX)),
                          ::MulDiv(nVertRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSY))};
    const int nRowsPerPage = (kRows + nPages - 1) / nPages;
    const int nCellWidth = 100, nCellHeight = 18;
    HFONT hFont = static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle());
    CExtPPVW_MetafileCache names;
    double dPlatform = 1e9;
    for (int i = 0; i < nRuns; ++i)
    {
        std::vector<CString> arrFiles;
        const double t = bench_clock::Now();
        for (int p = 0; p < nPages; ++p)
        {
            const CString strFile = names.MakeMetafilePath(p);
            HDC hDC = ::CreateEnhMetaFileA(hDcPrinter, strFile, &rcFrame, nullptr);
            ::SelectObject(hDC, hFont);
            ::SetBkMode(hDC, TRANSPARENT);
            for (int r = p * nRowsPerPage; r < std::min(kRows, (p + 1) * nRowsPerPage); ++r)
                for (int c = 0; c < kColumns; ++c)
                {
                    const int y = (r - p * nRowsPerPage) * nCellHeight;
                    RECT rc = {c * nCellWidth, y, (c + 1) * nCellWidth, y + nCellHeight};
                    ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                    const CString strText = BenchText(c, r);
                    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
                }
            ::DeleteEnhMetaFile(::CloseEnhMetaFile(hDC));
            arrFiles.push_back(strFile);
        }
        dPlatform = std::min(dPlatform, bench_clock::Now() - t);
        for (const CString& strFile : arrFiles)
            ::DeleteFileA(strFile);
    }
    ::DeleteDC(hDcPrinter);
    grid.DestroyWindow();
    host.DestroyWindow();

    std::printf("%d rows x %d text columns, %d pages (%d cells a page), best of %d runs; milliseconds per page\n",
                kRows, kColumns, nPages, nRowsPerPage * kColumns, nRuns);
    std::printf("FillRect + DrawTextA %8.3f  PreparePages %8.3f  ratio %5.2f (target <= 3)  page file loaded %8.3f\n",
                dPlatform * 1e3 / nPages, dGrid * 1e3 / nPages, dGrid / dPlatform, dLoad / 1e3);
    return 0;
}
