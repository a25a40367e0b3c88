// Benchmark of item scrolling:
//   toolkit_scroll_items_bench.exe [pages]
// A CExtScrollItemWnd of rows 20 pixels high (Luna-Blue theme) whose
// VisitCell draws each row's text is paged down with SB_PAGEDOWN, each page
// painted with UpdateWindow; beside it, in the same run, a plain window
// scrolls the same rows with ScrollWindowEx and paints the rows it uncovers
// in its WM_PAINT, moving its own scroll bar (the item window has the same
// platform bar). Both with 50,000 and with 1,000,000 rows. Prints
// microseconds per page (best of five runs, the windows measured in turn) and the ratios; the targets:
// each page within 1.5 times the plain window's, and the two row counts
// within 10 % of each other (nothing walks all the rows).
#include "toolkit/controls/scroll_item_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kRowHeight = 20;
const int kWidth = 400;
const int kHeight = 410;

using bench_clock::Now;

void DrawRowText(HDC hDC, int nRow, int x, int y)
{
    char sz[32];
    const int n = std::snprintf(sz, sizeof sz, "Linha %d", nRow + 1);
    ::TextOutA(hDC, x, y, sz, n);
}

// Rows of one column across the client area.
class CRowsWnd : public CExtScrollItemWnd
{
public:
    int m_nRows = 0;

    CSize GetTotalSize() override { return CSize(1, m_nRows); }
    CSize GetItemSize() override { return CSize(kWidth, kRowHeight); }
    int GetColumnExtent(int, int& nBefore, int& nAfter) override
    {
        nBefore = nAfter = 0;
        return kWidth;
    }
    int GetRowExtent(int, int& nBefore, int& nAfter) override
    {
        nBefore = nAfter = 0;
        return kRowHeight;
    }
    bool VisitCell(CDC& dc, void*, int, int, int, int nRow, const RECT&, const RECT& rcInner, const RECT&, bool&, bool&,
                   void*, bool) override
    {
        DrawRowText(dc.GetSafeHdc(), nRow, rcInner.left + 4, rcInner.top + 2);
        return false;
    }
};

// The baseline: a plain window that keeps its own top row.
int g_nPlainRows = 0;
int g_nPlainTop = 0;

LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(hWnd, &ps);
    ::FillRect(hDC, &ps.rcPaint, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ::SetBkMode(hDC, TRANSPARENT);
    const int nFirst = g_nPlainTop + static_cast<int>(ps.rcPaint.top) / kRowHeight;
    const int nLast = std::min(g_nPlainRows - 1, g_nPlainTop + static_cast<int>(ps.rcPaint.bottom - 1) / kRowHeight);
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        DrawRowText(hDC, nRow, 4, (nRow - g_nPlainTop) * kRowHeight + 2);
    ::EndPaint(hWnd, &ps);
    return 0;
}

// Microseconds per page of one run of nPages pages.
template <typename Reset, typename Page>
double MeasureRun(int nPages, Reset fnReset, Page fnPage)
{
    fnReset();
    const double t = Now();
    for (int i = 0; i < nPages; ++i)
        fnPage();
    return (Now() - t) / nPages * 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int nPages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LeilaoBenchPlainRows";
    ::RegisterClassA(&wc);
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 2 * kWidth + 60, 500),
                       nullptr, 0))
        return 1;

    // The four windows measured in turn, run after run, so that a busy
    // machine slows them alike; the best run of each counts.
    const int arrRows[2] = {50000, 1000000};
    const int nPageRows = kHeight / kRowHeight;
    CRowsWnd arrWnd[2];
    HWND arrPlain[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        arrWnd[k].m_nRows = arrRows[k];
        if (!arrWnd[k].Create(&host, CRect(0, 0, kWidth, kHeight), 1 + k,
                              CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE))
            return 1;
        arrPlain[k] = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, kWidth + 40, 0,
                                        kWidth, kHeight, host.m_hWnd, nullptr, nullptr, nullptr);
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, arrRows[k] - 1, static_cast<UINT>(nPageRows), 0,
                         0};
        ::SetScrollInfo(arrPlain[k], SB_VERT, &si, TRUE);
    }
    double arrBestOwn[2] = {1e12, 1e12}, arrBestPlain[2] = {1e12, 1e12};
    for (int nRun = 0; nRun < 5; ++nRun)
        for (int k = 0; k < 2; ++k)
        {
            const int nRows = arrRows[k];
            const HWND hPlain = arrPlain[k];
            CRowsWnd& wnd = arrWnd[k];
            // Only the measured pair is shown, the other two lie underneath.
            ::SetWindowPos(hPlain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            wnd.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            const auto fnMovePlainBar = [&] {
                SCROLLINFO siPos = {sizeof siPos, SIF_POS, 0, 0, 0, g_nPlainTop, 0};
                ::SetScrollInfo(hPlain, SB_VERT, &siPos, TRUE);
            };
            g_nPlainRows = nRows;
            const double dPlain = MeasureRun(
                nPages,
                [&] {
                    g_nPlainTop = 0;
                    fnMovePlainBar();
                    ::InvalidateRect(hPlain, nullptr, TRUE);
                    ::UpdateWindow(hPlain);
                },
                [&] {
                    const int nTop = std::min(g_nPlainTop + nPageRows, std::max(nRows - nPageRows, 0));
                    const int dy = (g_nPlainTop - nTop) * kRowHeight;
                    g_nPlainTop = nTop;
                    fnMovePlainBar();
                    ::ScrollWindowEx(hPlain, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
                    ::UpdateWindow(hPlain);
                });
            const double dOwn = MeasureRun(
                nPages,
                [&] {
                    wnd.ScrollByCode((SB_TOP << 8) | 0xFF, 0, true);
                    wnd.Invalidate();
                    wnd.UpdateWindow();
                },
                [&] {
                    wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                    wnd.UpdateWindow();
                });
            arrBestPlain[k] = std::min(arrBestPlain[k], dPlain);
            arrBestOwn[k] = std::min(arrBestOwn[k], dOwn);
        }
    std::printf("%d pages a run, best of 5 runs; microseconds per page\n", nPages);
    for (int k = 0; k < 2; ++k)
        std::printf("%8d rows  plain window %8.1f  CExtScrollItemWnd %8.1f  ratio %5.2f (target <= 1.5)\n", arrRows[k],
                    arrBestPlain[k], arrBestOwn[k], arrBestOwn[k] / arrBestPlain[k]);
    std::printf("1,000,000 rows against 50,000: ratio %5.2f (target within 0.90 .. 1.10)\n",
                arrBestOwn[1] / arrBestOwn[0]);
    for (int k = 0; k < 2; ++k)
    {
        ::DestroyWindow(arrPlain[k]);
        arrWnd[k].DestroyWindow();
    }
    host.DestroyWindow();
    return 0;
}
