// Benchmark of the grid base window's scrolling and painting:
//   toolkit_grid_scroll_bench.exe [pages] [base | window]
// (both parts by default; "base" or "window" runs only the first or the
// second part below.)
// A CExtGridBaseWnd of 5 columns of 100 pixels and rows 20 pixels high, with
// one outer column and one outer row, whose PaintCell draws each position as
// text, is paged down with SB_PAGEDOWN, each page painted with UpdateWindow,
// in pixel scrolling (mode 1) and in item scrolling (mode 2), with 50,000
// and with 1,000,000 rows. Beside it, in the same run, a report list view in
// virtual mode (LVS_OWNERDATA, grid lines, five columns, texts from
// LVN_GETDISPINFO) of the same size and rows is paged the same way, and, as
// the floor of what paging costs at all, a plain window that scrolls with
// ScrollWindowEx and draws the texts of the rows it uncovers with DrawText.
// Each is measured in 3 runs of [pages] pages (300 by default), every run
// paging all eight windows in ten turns, one after the other in each turn
// (so that a change in the machine's load falls on all alike); the median
// microseconds per page are printed with the ratios. The targets:
// each grid mode at most 1.15x the plain window's time (the floor of a
// window that scrolls and draws text under Wine; the list view's ratio is
// printed beside it), and the two row counts within 10 % of each other
// (nothing walks all the rows).
// Then the grid window over its provider: a CExtGridWnd over a sparse
// provider holding 5 columns of the bench's own text cells (each painting its
// text), one outer column and row, paged [pages] x 10/3 times (1,000 by
// default) in modes 1 and 2 with 50,000 and 1,000,000 rows, beside the list
// view paged as often (both row counts filled first, then paged in ten
// turns, one count after the other in each, so that both meet the same load
// of the machine), and a jump to row 900,000 (the thumb's position set at
// once). Printed: the mean and the slowest page, the ratio to the list
// view (targets: a mean and a slowest page under 16 ms, at most 1.0x the
// list view's page), the 99th percentile and the pages over 16 ms of each
// window, the list view's beside the grid's (a page that is slow for both
// met the machine's load, not the grid's work), where in its turn the
// grid's slowest pages fell,
// the two row counts' ratio (within 10 %), the jump.
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_base_wnd.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const int kColumns = 5;
const int kColumnWidth = 100;
const int kRowHeight = 20;
const int kWidth = 600;
const int kHeight = 480;
const int kRuns = 3;
// Turns of the grid window's paging, each count paged once a turn.
const int kTurns = 10;

using bench_clock::Now;

int FormatCell(char* psz, size_t nSize, int nColumn, int nRow)
{
    return std::snprintf(psz, nSize, "L%d C%d", nRow + 1, nColumn + 1);
}

class CTextGridWnd : public CExtGridBaseWnd
{
public:
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override
    {
        CExtGridBaseWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
        char sz[40];
        const int n = FormatCell(sz, sizeof sz, nColumn, nRow);
        ::TextOutA(dc.GetSafeHdc(), rcCell.left + 4, rcCell.top + 2, sz, n);
    }
};

// A cell of the bench: a short text of its own, painted by the cell.
class CBenchTextCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CBenchTextCell)
public:
    explicit CBenchTextCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCell(pDataProvider)
    {
        m_szText[0] = '\0';
    }
    void GetText(CString& strText) const override { strText = m_szText; }
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override
    {
        (void)bAllowChangeDataType;
        std::snprintf(m_szText, sizeof m_szText, "%s", pszText);
    }
    LPCTSTR GetTextBuffer() const override { return m_szText; }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneAs(*this, pMalloc); }
    bool PaintForeground(CExtGridWnd*, CDC& dc, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT& rcCell,
                         const RECT&, DWORD, DWORD) const override
    {
        ::TextOutA(dc.GetSafeHdc(), rcCell.left + 4, rcCell.top + 2, m_szText, int(std::strlen(m_szText)));
        return true;
    }

private:
    char m_szText[20];
};

IMPLEMENT_DYNCREATE(CBenchTextCell, CExtGridCell)

// The grid window over a sparse provider shared by the grids of one row
// count; the counts come from the provider.
class CProviderGridWnd : public CExtGridWnd
{
public:
    CExtGridDataProvider& OnGridQueryDataProvider() override { return *m_pProvider; }
    CExtGridDataProvider* m_pProvider = nullptr;
};

// A sparse provider of one outer column and row and 5 columns of text cells.
void FillProvider(CExtGridDataProviderSparse& provider, int nRows)
{
    provider.InsertColumns(0, kColumns + 1);
    provider.InsertRows(0, ULONG(nRows) + 1);
    provider.SetOuterItemCounts(1, 1);
    char sz[40];
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            FormatCell(sz, sizeof sz, c, r);
            provider.GetCell(ULONG(c) + 1, ULONG(r) + 1, RUNTIME_CLASS(CBenchTextCell))->SetText(sz);
        }
}

// The plain window: its own top row, the rows it uncovers drawn in WM_PAINT.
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
        for (int c = 0; c < kColumns; ++c)
        {
            char sz[40];
            const int n = FormatCell(sz, sizeof sz, c, nRow);
            RECT rc = {c * kColumnWidth + 4, (nRow - g_nPlainTop) * kRowHeight, (c + 1) * kColumnWidth,
                       (nRow - g_nPlainTop + 1) * kRowHeight};
            ::DrawTextA(hDC, sz, n, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    ::EndPaint(hWnd, &ps);
    return 0;
}

// The list view's texts.
LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY)
    {
        NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (pHdr->code == LVN_GETDISPINFOA)
        {
            NMLVDISPINFOA* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            if ((pInfo->item.mask & LVIF_TEXT) != 0 && pInfo->item.pszText != nullptr)
                FormatCell(pInfo->item.pszText, static_cast<size_t>(pInfo->item.cchTextMax), pInfo->item.iSubItem,
                           pInfo->item.iItem);
            return 0;
        }
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The figures of a window's per-page seconds, in milliseconds.
struct PageFigures
{
    double dMean = 0, dSlowest = 0, dPercentile99 = 0;
    int nOver16 = 0;
};

PageFigures FiguresOf(std::vector<double> pages)
{
    PageFigures figures;
    if (pages.empty())
        return figures;
    std::sort(pages.begin(), pages.end());
    double dSum = 0;
    for (double d : pages)
    {
        dSum += d;
        figures.nOver16 += d >= 0.016 ? 1 : 0;
    }
    figures.dMean = dSum / double(pages.size()) * 1e3;
    figures.dSlowest = pages.back() * 1e3;
    figures.dPercentile99 = pages[pages.size() * 99 / 100] * 1e3;
    return figures;
}

// Brings a window on top and paints it whole, then lets the pending
// messages run (the system shows what was painted while it waits for
// messages): the page timed next pays for neither.
void BringOnTop(HWND hWnd)
{
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    ::UpdateWindow(hWnd);
    ::GdiFlush();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

} // namespace

int main(int argc, char** argv)
{
    const int nPages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const bool bBase = argc <= 2 || std::strcmp(argv[2], "window") != 0;
    const bool bWindow = argc <= 2 || std::strcmp(argv[2], "base") != 0;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "LeilaoBenchGridHost";
    ::RegisterClassA(&wc);
    const HWND hHost = ::CreateWindowExA(0, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20,
                                         kHeight + 20, nullptr, nullptr, wc.hInstance, nullptr);
    if (hHost == nullptr)
        return 1;
    CWnd* pHost = CWnd::FromHandle(hHost);
    WNDCLASSA wcPlain = {};
    wcPlain.lpfnWndProc = PlainProc;
    wcPlain.hInstance = wc.hInstance;
    wcPlain.lpszClassName = "LeilaoBenchGridPlain";
    ::RegisterClassA(&wcPlain);

    const int arrRows[2] = {50000, 1000000};
    const DWORD arrModes[2] = {CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS,
                               CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS};
    // Grids by mode and row count; one list view by row count.
    CTextGridWnd arrGrid[2][2];
    HWND arrList[2] = {};
    HWND arrPlain[2] = {};
    const int nPageRows = kHeight / kRowHeight;
    for (int k = 0; k < 2; ++k)
    {
        for (int m = 0; m < 2; ++m)
        {
            CTextGridWnd& grid = arrGrid[m][k];
            if (!grid.Create(pHost, CRect(0, 0, kWidth, kHeight), 10 + 2 * m + k,
                             arrModes[m] | GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS,
                             WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL))
                return 1;
            grid.SetDefaultColumnWidth(kColumnWidth, false);
            grid.SetDefaultRowHeight(kRowHeight, false);
            grid.SetLeftOuterColumnCount(1, false);
            grid.SetTopOuterRowCount(1, false);
            grid.SetInnerColumnCount(kColumns, false);
            grid.SetInnerRowCount(arrRows[k], false);
            grid.RecalcScrollLayout();
        }
        arrList[k] =
            ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, kWidth,
                              kHeight, hHost, reinterpret_cast<HMENU>(static_cast<INT_PTR>(20 + k)), nullptr, nullptr);
        if (arrList[k] == nullptr)
            return 1;
        ::SendMessageA(arrList[k], LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
        for (int c = 0; c < kColumns; ++c)
        {
            char szTitle[16];
            std::snprintf(szTitle, sizeof szTitle, "C%d", c + 1);
            LVCOLUMNA col = {};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.cx = kColumnWidth;
            col.pszText = szTitle;
            ::SendMessageA(arrList[k], LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        ::SendMessageA(arrList[k], LVM_SETITEMCOUNT, static_cast<WPARAM>(arrRows[k]), 0);
        arrPlain[k] = ::CreateWindowExA(0, wcPlain.lpszClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, kWidth,
                                        kHeight, hHost, nullptr, nullptr, nullptr);
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, arrRows[k] - 1, static_cast<UINT>(nPageRows), 0,
                         0};
        ::SetScrollInfo(arrPlain[k], SB_VERT, &si, TRUE);
    }

    // Each run starts every window at the top and pages them in turns of a
    // tenth of the pages, one window after the other in each turn, so that
    // a change in the machine's load falls on all of them alike; a window
    // comes on top and is painted whole before its turn, outside the times.
    std::vector<double> arrGridTimes[2][2], arrListTimes[2], arrPlainTimes[2];
    struct BaseWindow
    {
        HWND hWnd;
        std::function<void()> fnReset, fnPage;
        std::vector<double>* pTimes;
        double dSum;
    };
    std::vector<BaseWindow> windows;
    for (int k = 0; k < 2; ++k)
    {
        const HWND hList = arrList[k];
        windows.push_back({hList,
                           [hList] {
                               ::SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
                               ::InvalidateRect(hList, nullptr, TRUE);
                               ::UpdateWindow(hList);
                           },
                           [hList] {
                               ::SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                               ::UpdateWindow(hList);
                           },
                           &arrListTimes[k], 0});
        const HWND hPlain = arrPlain[k];
        const int nRows = arrRows[k];
        const auto fnMovePlainBar = [hPlain] {
            SCROLLINFO siPos = {sizeof siPos, SIF_POS, 0, 0, 0, g_nPlainTop, 0};
            ::SetScrollInfo(hPlain, SB_VERT, &siPos, TRUE);
        };
        windows.push_back({hPlain,
                           [hPlain, fnMovePlainBar] {
                               g_nPlainTop = 0;
                               fnMovePlainBar();
                               ::InvalidateRect(hPlain, nullptr, TRUE);
                               ::UpdateWindow(hPlain);
                           },
                           [hPlain, nRows, nPageRows, fnMovePlainBar] {
                               g_nPlainRows = nRows;
                               const int nTop = std::min(g_nPlainTop + nPageRows, std::max(nRows - nPageRows, 0));
                               const int dy = (g_nPlainTop - nTop) * kRowHeight;
                               g_nPlainTop = nTop;
                               fnMovePlainBar();
                               ::ScrollWindowEx(hPlain, 0, dy, nullptr, nullptr, nullptr, nullptr,
                                                SW_INVALIDATE | SW_ERASE);
                               ::UpdateWindow(hPlain);
                           },
                           &arrPlainTimes[k], 0});
        for (int m = 0; m < 2; ++m)
        {
            CTextGridWnd* pGrid = &arrGrid[m][k];
            windows.push_back({pGrid->m_hWnd,
                               [pGrid] {
                                   pGrid->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
                                   pGrid->Invalidate();
                                   pGrid->UpdateWindow();
                               },
                               [pGrid] {
                                   pGrid->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                                   pGrid->UpdateWindow();
                               },
                               &arrGridTimes[m][k], 0});
        }
    }
    // The plain windows share their top row: each keeps its own between
    // turns.
    int arrPlainTop[2] = {};
    for (int nRun = 0; nRun < (bBase ? kRuns : 0); ++nRun)
    {
        for (size_t w = 0; w < windows.size(); ++w)
        {
            BringOnTop(windows[w].hWnd);
            g_nPlainTop = 0;
            windows[w].fnReset();
            windows[w].dSum = 0;
        }
        arrPlainTop[0] = arrPlainTop[1] = 0;
        for (int nTurn = 0; nTurn < kTurns; ++nTurn)
        {
            const int nTurnPages = nPages * (nTurn + 1) / kTurns - nPages * nTurn / kTurns;
            for (size_t w = 0; w < windows.size(); ++w)
            {
                BaseWindow& window = windows[w];
                // The plain window of each count is the second of its four.
                const bool bPlain = w % 4 == 1;
                if (bPlain)
                    g_nPlainTop = arrPlainTop[w / 4];
                BringOnTop(window.hWnd);
                const double t = Now();
                for (int i = 0; i < nTurnPages; ++i)
                    window.fnPage();
                window.dSum += Now() - t;
                if (bPlain)
                    arrPlainTop[w / 4] = g_nPlainTop;
            }
        }
        for (BaseWindow& window : windows)
            window.pTimes->push_back(window.dSum / nPages * 1e6);
    }
    const char* arrModeNames[2] = {"pixels (mode 1)", "items (mode 2)"};
    if (bBase)
    {
        std::printf("%d pages a run, median of %d runs; microseconds per page (%d x %d, %d columns of %d)\n", nPages,
                    kRuns, kWidth, kHeight, kColumns, kColumnWidth);
        for (int k = 0; k < 2; ++k)
        {
            const double dList = Median(arrListTimes[k]);
            const double dPlain = Median(arrPlainTimes[k]);
            std::printf("%8d rows  list view %8.1f  plain window %8.1f (ratio to the list view %5.2f)\n", arrRows[k],
                        dList, dPlain, dPlain / dList);
            for (int m = 0; m < 2; ++m)
            {
                const double dGrid = Median(arrGridTimes[m][k]);
                std::printf(
                    "%8d rows  grid, %-16s %8.1f  ratio to the plain window %5.2f (target <= 1.15), to the list "
                    "view %5.2f\n",
                    arrRows[k], arrModeNames[m], dGrid, dGrid / dPlain, dGrid / dList);
            }
        }
        for (int m = 0; m < 2; ++m)
            std::printf("grid, %-16s 1,000,000 rows against 50,000: ratio %5.2f (target within 0.90 .. 1.10)\n",
                        arrModeNames[m], Median(arrGridTimes[m][1]) / Median(arrGridTimes[m][0]));
    }
    if (bWindow)
    {
        // The grid window over its provider, beside the list view, 1,000 pages
        // (by default) each. Both row counts are filled first and then paged in
        // turns of a tenth of the pages, the counts one after the other in each
        // turn, so that a change in the machine's load falls on both and their
        // ratio compares like with like; each window goes on from where its last
        // turn stopped. Per-page times kept for the mean and the slowest.
        const int nProviderPages = nPages * 10 / 3;
        CExtGridDataProviderSparse arrProvider[2];
        double arrFill[2] = {};
        for (int k = 0; k < 2; ++k)
        {
            const double tFill = Now();
            FillProvider(arrProvider[k], arrRows[k]);
            arrFill[k] = Now() - tFill;
        }
        // By mode and row count.
        CProviderGridWnd arrProviderGrid[2][2];
        for (int k = 0; k < 2; ++k)
        {
            ::SendMessageA(arrList[k], WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
            for (int m = 0; m < 2; ++m)
            {
                CProviderGridWnd& grid = arrProviderGrid[m][k];
                grid.m_pProvider = &arrProvider[k];
                if (!grid.Create(pHost, CRect(0, 0, kWidth, kHeight), 40 + 2 * m + k,
                                 arrModes[m] | GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS,
                                 WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL))
                    return 1;
                grid.ModifyItemWndStyleEx(GBX_VIRTUAL_COUNTS, 0, false);
                grid.SetDefaultColumnWidth(kColumnWidth, false);
                grid.SetDefaultRowHeight(kRowHeight, false);
                // The outer counts are the provider's already.
                grid.CExtGridBaseWnd::SetLeftOuterColumnCount(1, false);
                grid.CExtGridBaseWnd::SetTopOuterRowCount(1, false);
                grid.RecalcScrollLayout();
            }
        }
        const auto fnOnTop = BringOnTop;
        // Per-page seconds, and for the grid the page's index in its turn.
        std::vector<double> arrListPages[2], arrGridPages[2][2];
        std::vector<int> arrGridPageInTurn[2][2];
        double arrProviderMeans[2][2] = {};
        for (int nTurn = 0; nTurn < kTurns; ++nTurn)
        {
            const int nTurnPages = nProviderPages * (nTurn + 1) / kTurns - nProviderPages * nTurn / kTurns;
            for (int k = 0; k < 2; ++k)
            {
                const HWND hList = arrList[k];
                fnOnTop(hList);
                for (int i = 0; i < nTurnPages; ++i)
                {
                    const double t = Now();
                    ::SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                    ::UpdateWindow(hList);
                    arrListPages[k].push_back(Now() - t);
                }
                for (int m = 0; m < 2; ++m)
                {
                    CProviderGridWnd& grid = arrProviderGrid[m][k];
                    fnOnTop(grid.m_hWnd);
                    for (int i = 0; i < nTurnPages; ++i)
                    {
                        const double t = Now();
                        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                        grid.UpdateWindow();
                        arrGridPages[m][k].push_back(Now() - t);
                        arrGridPageInTurn[m][k].push_back(i);
                    }
                }
            }
        }
        for (int k = 0; k < 2; ++k)
        {
            const PageFigures list = FiguresOf(arrListPages[k]);
            const double dListMean = list.dMean;
            std::printf("grid window over a sparse provider, %d rows (filled in %.1f s); list view mean page %.2f ms, "
                        "slowest %.2f, 99th percentile %.2f, %d pages over 16 ms\n",
                        arrRows[k], arrFill[k], list.dMean, list.dSlowest, list.dPercentile99, list.nOver16);
            for (int m = 0; m < 2; ++m)
            {
                CProviderGridWnd& grid = arrProviderGrid[m][k];
                const PageFigures figures = FiguresOf(arrGridPages[m][k]);
                const double dMean = figures.dMean;
                // The jump: from the top to row 900,000 (or the last page).
                fnOnTop(grid.m_hWnd);
                grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
                grid.UpdateWindow();
                const int nTarget = std::min(900000, arrRows[k] - nPageRows);
                const double tJump = Now();
                grid.ScrollByOffset(0, m == 0 ? nTarget * kRowHeight : nTarget, true);
                grid.UpdateWindow();
                const double dJump = Now() - tJump;
                std::printf("  %-16s mean page %.2f ms (target < 16), slowest %.2f ms (target < 16), ratio to the list "
                            "view %.2f (target <= 1.0); jump to row %d %.2f ms\n",
                            arrModeNames[m], dMean, figures.dSlowest, dMean / dListMean, nTarget, dJump * 1e3);
                // Where in their turns the three slowest pages fell (0: the
                // first page after the window came on top).
                std::vector<size_t> slowest(arrGridPages[m][k].size());
                for (size_t i = 0; i < slowest.size(); ++i)
                    slowest[i] = i;
                const std::vector<double>& pages = arrGridPages[m][k];
                std::sort(slowest.begin(), slowest.end(), [&](size_t a, size_t b) { return pages[a] > pages[b]; });
                std::printf("                   99th percentile %.2f ms, %d pages over 16 ms; slowest pages",
                            figures.dPercentile99, figures.nOver16);
                for (size_t i = 0; i < std::min<size_t>(3, slowest.size()); ++i)
                    std::printf(" %.2f ms (page %d of its turn)", pages[slowest[i]] * 1e3,
                                arrGridPageInTurn[m][k][slowest[i]]);
                std::printf("\n");
                arrProviderMeans[m][k] = dMean;
            }
        }
        for (int m = 0; m < 2; ++m)
            std::printf("grid window, %-16s 1,000,000 rows against 50,000: ratio %5.2f (target within 0.90 .. 1.10)\n",
                        arrModeNames[m], arrProviderMeans[m][1] / arrProviderMeans[m][0]);
        for (int m = 0; m < 2; ++m)
            for (int k = 0; k < 2; ++k)
                arrProviderGrid[m][k].DestroyWindow();
    }
    for (int k = 0; k < 2; ++k)
    {
        ::DestroyWindow(arrList[k]);
        ::DestroyWindow(arrPlain[k]);
        for (int m = 0; m < 2; ++m)
            arrGrid[m][k].DestroyWindow();
    }
    ::DestroyWindow(hHost);
    return 0;
}
