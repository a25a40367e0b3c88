// Benchmark of the shell list:
//   toolkit_shell_list_bench.exe [files[,files...]] [rows]
// 1. For folders of 1,000 and 10,000 files (temporary folders; or the sizes
//    given): a full fill beside a plain loop that makes the same shell calls
//    (enumeration, display name, attributes, icon index) into a platform
//    list view (target at most 1.3, and a row of the largest folder at most
//    1.5 times a row of the smallest); an update fill of the unchanged
//    folder, and one after one new file, both on the calling thread; then
//    a watched folder's change as the list handles it (its worker scans the
//    folder, the list's thread applies the difference): the time the list's
//    thread spends on the change notification and the scan's result
//    (target under 100 ms), and the time until the row shows.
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
#include <vector>

#include <shlwapi.h>

namespace {

using bench_clock::Now;

class CBenchShellList : public CExtShellListCtrl
{
public:
    CExtShellListItemData* AddRecord() { return NewRecord(); }
    // Milliseconds the window procedure spent on the update messages.
    double m_dUpdateMessages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CExtShellBase::g_nMsgUpdateItemContent && message != g_nMsgUpdateScanDone)
            return CExtShellListCtrl::WindowProc(message, wParam, lParam);
        const double t = Now();
        const LRESULT lResult = CExtShellListCtrl::WindowProc(message, wParam, lParam);
        m_dUpdateMessages += (Now() - t) * 1000.0;
        return lResult;
    }
};

// Pumps the thread's messages until the list shows nRows rows (60 s at
// most); false when it did not.
bool BenchPumpUntilRows(CExtShellListCtrl& list, int nRows)
{
    const double tEnd = Now() + 60.0;
    while (list.GetItemCount() != nRows && Now() < tEnd)
    {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return list.GetItemCount() == nRows;
}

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

// The same shell calls as a full fill, one pass over the folder, into a
// platform list view.
void PlainFill(HWND hWndList, const CExtPIDL& pidlFolder)
{
    ::SendMessageA(hWndList, LVM_DELETEALLITEMS, 0, 0);
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    if (FAILED(pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))))
        return;
    IEnumIDList* pEnum = nullptr;
    int nRow = 0;
    if (pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum) == S_OK)
    {
        LPITEMIDLIST pidlChild = nullptr;
        ULONG nFetched = 0;
        while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK && nFetched == 1)
        {
            STRRET strret = {};
            char szName[MAX_PATH] = {};
            if (SUCCEEDED(pFolder->GetDisplayNameOf(pidlChild, SHGDN_NORMAL, &strret)))
                ::StrRetToBufA(&strret, pidlChild, szName, MAX_PATH);
            LPCITEMIDLIST arr[1] = {pidlChild};
            ULONG nAttributes = SFGAO_FOLDER | SFGAO_LINK | SFGAO_FILESYSTEM | SFGAO_HIDDEN;
            pFolder->GetAttributesOf(1, arr, &nAttributes);
            LPITEMIDLIST pidlAbsolute = PidlCombine(pidlFolder, pidlChild);
            SHFILEINFOA sfi = {};
            ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi),
                             SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = nRow++;
            item.pszText = szName;
            item.iImage = sfi.iIcon;
            ::SendMessageA(hWndList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            PidlFree(pidlAbsolute);
            PidlFree(pidlChild);
        }
        pEnum->Release();
    }
    pFolder->Release();
}

void MakeFile(const std::string& strName, int nSize)
{
    HANDLE h = ::CreateFileA(strName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dw = 0;
    ::WriteFile(h, strName.data(), static_cast<DWORD>(std::min<size_t>(size_t(nSize), strName.size())), &dw, nullptr);
    ::CloseHandle(h);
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
    std::vector<int> sizes;
    for (const char* p = argc > 1 ? argv[1] : "1000,10000"; *p != '\0';)
    {
        sizes.push_back(std::max(1, std::atoi(p)));
        while (*p != '\0' && *p != ',')
            ++p;
        if (*p == ',')
            ++p;
    }
    const int nRows = argc > 2 ? std::max(2, std::atoi(argv[2])) : 10000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));

    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0))
        return 1;
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    double dFirstRow = 0;
    for (const int nFiles : sizes)
    {
        const std::string strRoot = std::string(szTemp) + "leilao_shell_list_bench_" +
                                    std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(nFiles);
        ::CreateDirectoryA(strRoot.c_str(), nullptr);
        for (int i = 0; i < nFiles; ++i)
            MakeFile(strRoot + "\\file" + std::to_string(i) + ".txt", i % 3000);
        CBenchShellList list;
        if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 580), &host, 1))
            return 1;
        list.m_nOptions &= static_cast<BYTE>(~CExtShellListCtrl::__OPT_WATCH);
        CExtPIDL pidl(strRoot.c_str(), list.m_hWnd);
        HWND hWndPlain = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 780, 580, host.m_hWnd,
                                           nullptr, nullptr, nullptr);
        ::SendMessageA(hWndPlain, LVM_SETIMAGELIST, LVSIL_SMALL,
                       reinterpret_cast<LPARAM>(CExtShellBase::GetSmallImageList().GetSafeHandle()));
        double t = Now();
        PlainFill(hWndPlain, pidl);
        const double dPlain = (Now() - t) * 1000.0;
        t = Now();
        const bool bFull = list.FillFromPIDL(pidl, true);
        const double dFull = (Now() - t) * 1000.0;
        const int nFullRows = list.GetItemCount();
        t = Now();
        const bool bUpdate = list.FillFromPIDL(pidl, false);
        const double dUpdate = (Now() - t) * 1000.0;
        const int nUpdateRows = list.GetItemCount();
        MakeFile(strRoot + "\\new file.txt", 10);
        t = Now();
        const bool bChange = list.FillFromPIDL(pidl, false);
        const double dChange = (Now() - t) * 1000.0;
        // The watched folder's change: the notification as the watch
        // worker posts it, then the scan's result.
        const int nRowsBefore = list.GetItemCount();
        MakeFile(strRoot + "\\second new file.txt", 10);
        list.m_dUpdateMessages = 0;
        t = Now();
        ::PostMessageA(list.m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
        const bool bWatched = BenchPumpUntilRows(list, nRowsBefore + 1);
        const double dWatchedWall = (Now() - t) * 1000.0;
        const double dWatchedUi = list.m_dUpdateMessages;
        const double dRow = dFull / std::max(1, nFullRows);
        if (dFirstRow == 0)
            dFirstRow = dRow;
        std::printf("%d files; milliseconds\n", nFiles);
        std::printf("plain loop                  %10.1f  (%d rows)\n", dPlain,
                    static_cast<int>(::SendMessageA(hWndPlain, LVM_GETITEMCOUNT, 0, 0)));
        std::printf("full fill                   %10.1f  (%d rows%s)  ratio %5.2f (target <= 1.3)\n", dFull, nFullRows,
                    bFull ? "" : ", FAILED", dFull / std::max(dPlain, 0.001));
        std::printf("  per row                   %10.3f  ratio to the first size %5.2f (target <= 1.5)\n", dRow,
                    dRow / dFirstRow);
        std::printf("update fill, unchanged      %10.1f  (%d rows%s)\n", dUpdate, nUpdateRows,
                    bUpdate ? "" : ", FAILED");
        std::printf("update fill, one new file   %10.1f  (%d rows%s)\n", dChange, nRowsBefore,
                    bChange ? "" : ", FAILED");
        std::printf("watched change, list thread %10.1f  (%d rows%s)  (target < 100); until shown %.1f\n", dWatchedUi,
                    list.GetItemCount(), bWatched ? "" : ", NOT SHOWN", dWatchedWall);
        std::fflush(stdout);
        ::DestroyWindow(hWndPlain);
        list.DestroyWindow();
        RemoveTree(strRoot);
    }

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
