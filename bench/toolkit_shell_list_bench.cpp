// Benchmark of the shell list:
//   toolkit_shell_list_bench.exe [files] [rows]
// 1. A folder of 3,000 files (a temporary folder): an update fill of the
//    unchanged folder beside a full fill in the same run (target at most
//    1.2).
// 2. 10,000 rows of records with sizes and times: CExtShellListCtrl's sort
//    by the size and by the date column beside LVM_SORTITEMS over the same
//    keys (target at most 2).
// Prints milliseconds and ratios; not a test.
#include "toolkit/shell/shell_list_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_clock::Now;

class CBenchShellList : public CExtShellListCtrl
{
public:
    CExtShellListItemData* AddRecord() { return NewRecord(); }
};

ULONGLONG BenchKilobytes(ULONGLONG n)
{
    return n / 1024 + (n % 1024 != 0 ? 1 : 0);
}

int CALLBACK CompareBySize(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const auto* p1 = reinterpret_cast<const CExtShellListItemData*>(lParam1);
    const auto* p2 = reinterpret_cast<const CExtShellListItemData*>(lParam2);
    const ULONGLONG n1 = BenchKilobytes(p1->m_nFileSize), n2 = BenchKilobytes(p2->m_nFileSize);
    return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

int CALLBACK CompareByDate(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const auto* p1 = reinterpret_cast<const CExtShellListItemData*>(lParam1);
    const auto* p2 = reinterpret_cast<const CExtShellListItemData*>(lParam2);
    return static_cast<int>(::CompareFileTime(&p1->m_ftLastWrite, &p2->m_ftLastWrite));
}

void RemoveTree(const std::string& strPath)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((strPath + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE)
    {
        do
            if (std::string(fd.cFileName) != "." && std::string(fd.cFileName) != "..")
                ::DeleteFileA((strPath + "\\" + fd.cFileName).c_str());
        while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(strPath.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int nFiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const int nRows = argc > 2 ? std::max(2, std::atoi(argv[2])) : 10000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));

    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string strRoot =
        std::string(szTemp) + "leilao_shell_list_bench_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(strRoot.c_str(), nullptr);
    for (int i = 0; i < nFiles; ++i)
    {
        const std::string strName = strRoot + "\\file" + std::to_string(i) + ".txt";
        HANDLE h = ::CreateFileA(strName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD dw = 0;
        ::WriteFile(h, strName.data(), static_cast<DWORD>(i % 3000), &dw, nullptr);
        ::CloseHandle(h);
    }

    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0))
        return 1;
    {
        CBenchShellList list;
        if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 580), &host, 1))
            return 1;
        list.m_nOptions &= static_cast<BYTE>(~CExtShellListCtrl::__OPT_WATCH);
        CExtPIDL pidl(strRoot.c_str(), list.m_hWnd);
        double t = Now();
        const bool bFull = list.FillFromPIDL(pidl, true);
        const double dFull = (Now() - t) * 1000.0;
        const int nFullRows = list.GetItemCount();
        t = Now();
        const bool bUpdate = list.FillFromPIDL(pidl, false);
        const double dUpdate = (Now() - t) * 1000.0;
        std::printf("%d files; milliseconds\n", nFiles);
        std::printf("full fill                   %10.1f  (%d rows%s)\n", dFull, nFullRows, bFull ? "" : ", FAILED");
        std::printf("update fill, unchanged      %10.1f  (%d rows%s)  ratio %5.2f (target <= 1.2)\n", dUpdate,
                    list.GetItemCount(), bUpdate ? "" : ", FAILED", dUpdate / dFull);
        list.DestroyWindow();
    }
    RemoveTree(strRoot);

    CBenchShellList list;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 580), &host, 2))
        return 1;
    // Each fill makes the same records again (deleting the rows deletes
    // the list's records).
    const auto fill = [&] {
        list.SetRedraw(FALSE);
        list.DeleteAllItems();
        unsigned nSeed = 12345;
        auto next = [&nSeed] {
            nSeed = nSeed * 1103515245u + 12345u;
            return (nSeed >> 8) & 0xFFFFFF;
        };
        for (int i = 0; i < nRows; ++i)
        {
            CExtShellListItemData* pData = list.AddRecord();
            pData->m_bFileFound = true;
            pData->m_nFileSize = static_cast<ULONGLONG>(next()) * 37;
            const ULONGLONG nTime = 133000000000000000ull + static_cast<ULONGLONG>(next()) * 10000000ull;
            pData->m_ftLastWrite.dwLowDateTime = static_cast<DWORD>(nTime);
            pData->m_ftLastWrite.dwHighDateTime = static_cast<DWORD>(nTime >> 32);
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>("row");
            item.lParam = reinterpret_cast<LPARAM>(pData);
            ::SendMessageA(list.m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    };
    std::printf("%d rows; milliseconds\n", nRows);
    const struct
    {
        const char* pszName;
        int nColumn;
        PFNLVCOMPARE pfn;
    } sorts[] = {{"size", 1, &CompareBySize}, {"date modified", 3, &CompareByDate}};
    for (const auto& sort : sorts)
    {
        fill();
        CExtListCtrlDataSortOrder order;
        order.Add({sort.nColumn, true});
        double t = Now();
        list.SortItems(order, 0, -1);
        const double dOwn = (Now() - t) * 1000.0;
        fill();
        t = Now();
        ::SendMessageA(list.m_hWnd, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(sort.pfn));
        const double dPlatform = (Now() - t) * 1000.0;
        std::printf("by %-14s LVM_SORTITEMS %10.1f  CExtShellListCtrl %10.1f  ratio %5.2f (target <= 2)\n",
                    sort.pszName, dPlatform, dOwn, dOwn / dPlatform);
    }
    list.DestroyWindow();
    host.DestroyWindow();
    ::OleUninitialize();
    return 0;
}
