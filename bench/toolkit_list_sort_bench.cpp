// Benchmark of sorting a list view of 100,000 rows by one of its three text
// columns, with drawing switched off:
//   toolkit_list_sort_bench.exe [rows]
// CExtListCtrl::SortItems beside the platform's LVM_SORTITEMS in the same
// run; that callback compares the same texts from the program's own table
// (the row's item data is its index there). LVM_SORTITEMSEX with an index
// callback is printed as a time only. Prints milliseconds and the ratio to
// LVM_SORTITEMS; the target is at most 5.
#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;

// main fills this once, before the first Fill, and nothing changes it afterwards, so every sort
// starts from the same texts. Row i takes indexes 3i to 3i+2: column 1 of row 2 is at 7.
std::vector<std::string> g_texts; // rows x 3, row-major

// Both parameters are the item data set by Fill, so a comparison reads the table and sends no
// message to the list.
int CALLBACK CompareByTable(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    return std::strcmp(g_texts[static_cast<size_t>(lParam1) * 3].c_str(),
                       g_texts[static_cast<size_t>(lParam2) * 3].c_str());
}

HWND g_hWndList = nullptr;

// LVM_SORTITEMSEX passes current item positions instead of item data, so each comparison has to
// fetch both texts from the control. The longest generated text, "Lote 999999 item", has 16
// characters and fits the buffers.
int CALLBACK CompareByIndex(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    char a[64] = {}, b[64] = {};
    ListView_GetItemText(g_hWndList, static_cast<int>(lParam1), 0, a, sizeof a);
    ListView_GetItemText(g_hWndList, static_cast<int>(lParam2), 0, b, sizeof b);
    return std::strcmp(a, b);
}

// Runs before each timed sort to put the rows back in generated order; otherwise the later sorts
// would get already sorted input. Redraw stays off on return, so the sort that follows runs
// without drawing.
void Fill(CListCtrl& list, int nRows)
{
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    // Only a hint that lets the control reserve room for the rows up front; it adds none.
    list.SetItemCount(nRows);
    for (int i = 0; i < nRows; ++i)
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = const_cast<char*>(g_texts[static_cast<size_t>(i) * 3].c_str());
        item.lParam = i;
        list.InsertItem(&item);
        list.SetItemText(i, 1, g_texts[static_cast<size_t>(i) * 3 + 1].c_str());
        list.SetItemText(i, 2, g_texts[static_cast<size_t>(i) * 3 + 2].c_str());
    }
}

// Checks neighbours in byte order, where "Lote 10 item" comes before "Lote 9 item". Equal texts
// pass, since the random numbers can repeat.
bool IsSorted(CListCtrl& list)
{
    CString prev;
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        const CString s = list.GetItemText(i, 0);
        if (i > 0 && std::strcmp(prev, s) > 0)
            return false;
        prev = s;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRows = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));
    // The fixed seed gives the same texts on every run with the same row count.
    unsigned nSeed = 12345;
    auto next = [&nSeed] {
        nSeed = nSeed * 1103515245u + 12345u;
        // Drops the low eight bits, which repeat with short periods in a generator modulo 2^32 and
        // would show in the % 16 below.
        return (nSeed >> 8) & 0xFFFFFF;
    };
    for (int i = 0; i < nRows; ++i)
    {
        g_texts.push_back("Lote " + std::to_string(next() % 1000000) + " item");
        g_texts.push_back("Orgao " + std::to_string(next() % 5000));
        g_texts.push_back("Sala " + std::to_string(next() % 16));
    }
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0))
        return 1;
    CExtListCtrl list;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 580), &host, 1))
        return 1;
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, c == 0 ? "Lote" : (c == 1 ? "Orgao" : "Sala"), LVCFMT_LEFT, 200);
    // CompareByIndex reads the list through this handle, so it must be set before LVM_SORTITEMSEX
    // is sent.
    g_hWndList = list.m_hWnd;
    CExtListCtrlDataSortOrder order;
    order.Add({0, true});

    Fill(list, nRows);
    double t = Now();
    list.SortItems(order, 0, -1);
    // The clock stops before IsSorted, whose text reads would otherwise count as sorting time.
    const double dOwn = (Now() - t) * 1000.0;
    const bool bOwnSorted = IsSorted(list);

    Fill(list, nRows);
    t = Now();
    ::SendMessageA(list.m_hWnd, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareByTable));
    const double dPlatform = (Now() - t) * 1000.0;
    const bool bPlatformSorted = IsSorted(list);

    Fill(list, nRows);
    t = Now();
    ::SendMessageA(list.m_hWnd, LVM_SORTITEMSEX, 0, reinterpret_cast<LPARAM>(&CompareByIndex));
    const double dIndex = (Now() - t) * 1000.0;
    const bool bIndexSorted = IsSorted(list);

    std::printf("%d rows x 3 columns, sorted by the first, drawing off; milliseconds\n", nRows);
    std::printf("LVM_SORTITEMS (own table)   %10.1f%s\n", dPlatform, bPlatformSorted ? "" : "  (NOT SORTED)");
    std::printf("LVM_SORTITEMSEX (by index)  %10.1f%s  (time only)\n", dIndex, bIndexSorted ? "" : "  (NOT SORTED)");
    std::printf("CExtListCtrl::SortItems     %10.1f%s  ratio %5.2f (target <= 5)\n", dOwn,
                bOwnSorted ? "" : "  (NOT SORTED)", dOwn / dPlatform);
    list.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
