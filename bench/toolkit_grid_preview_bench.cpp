// Benchmark of the print preview's painting:
//   toolkit_grid_preview_bench.exe
// One WM_PAINT of the preview view showing four pages (2 x 2, fitted whole)
// of a grid on the tests' A4 printer at 300 dpi (installed and made the
// default when missing), its
// pages in temporary files, beside the platform loading the same four page
// files and playing them with PlayEnhMetaFile into a DIB of the view's
// client size, in the same run, the two measured in turns. Prints
// milliseconds per paint (the best of 50 batches of two paints each) and the
// ratio; the target is at most 1.3.
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/print_grid.h"
#include "toolkit/grid/print/print_ids.h"
#include "bench/bench_clock.h"
#include "tests/support/test_printer.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>

int main()
{
    // The tests' printer, installed in this prefix and made the default
    // when it is not there yet (a fresh prefix has no printer).
    char szPrinter[MAX_PATH] = {};
    DWORD cchPrinter = MAX_PATH;
    if (!test_support::InstallTestPrinter() || !::GetDefaultPrinterA(szPrinter, &cchPrinter))
    {
        std::printf("the tests' printer could not be installed as the default printer\n");
        return 1;
    }
    CWinApp app("preview bench");
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 1180, nullptr, nullptr);
    CExtPPVW<CExtGridWnd> grid;
    if (!grid.Create(&host, CRect(0, 0, 820, 1180), 1,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE))
    {
        std::printf("the grid could not be made\n");
        return 1;
    }
    // About 300 cells a page: 60 rows of 5 columns.
    grid.InsertColumns(-1, 5, false);
    grid.InsertRows(-1, 240, false);
    for (int r = 0; r < 240; ++r)
        for (int c = 0; c < 5; ++c)
        {
            CString s;
            s.Format("Valor %d-%d", r, c);
            grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->SetText(s);
        }
    if (!grid.DoPrintPreview(true) || grid.GetPreviewHost() == nullptr || grid.GetPageCount() < 4)
    {
        std::printf("no preview of four pages\n");
        return 1;
    }
    CExtPPVW_HostWnd* pHost = grid.GetPreviewHost();
    pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_PAGE_MODE_FIRST + 4);
    pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_FIT_SIZE);
    pHost->UpdateWindow();
    CRect rcClient;
    pHost->GetClientRect(&rcClient);

    auto fnPreview = [&](int) {
        pHost->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::GdiFlush();
    };

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = rcClient.Width();
    bmi.bmiHeader.biHeight = -rcClient.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBmp = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    const int cxPage = rcClient.Width() / 2, cyPage = rcClient.Height() / 2;
    auto fnPlatform = [&](int) {
        for (int p = 0; p < 4; ++p)
        {
            HANDLE hPage = grid.GetPage(p);
            const RECT rc = {(p % 2) * cxPage, (p / 2) * cyPage, (p % 2 + 1) * cxPage, (p / 2 + 1) * cyPage};
            ::PlayEnhMetaFile(hDC, static_cast<HENHMETAFILE>(hPage), &rc);
            grid.ReleasePage(p);
        }
        ::GdiFlush();
    };
    // The two take turns, in short batches (best of five of two paints), so
    // that a change of the machine's load during the run weighs on both
    // alike and the best batch of each is likelier to have run undisturbed.
    double dPreview = 1e12, dPlatform = 1e12;
    for (int nTurn = 0; nTurn < 10; ++nTurn)
    {
        dPreview = std::min(dPreview, bench_clock::Measure(2, fnPreview));
        dPlatform = std::min(dPlatform, bench_clock::Measure(2, fnPlatform));
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);

    std::printf("preview paint of 4 pages: %.2f ms; 4 page files played: %.2f ms; ratio %.2f (target 1.3)\n",
                dPreview / 1000.0, dPlatform / 1000.0, dPlatform > 0 ? dPreview / dPlatform : 0.0);
    pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_CLOSE);
    grid.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
