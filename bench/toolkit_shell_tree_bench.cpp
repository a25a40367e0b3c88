// Benchmark of the shell tree's first fill and watch refill:
//   toolkit_shell_tree_bench.exe [FOLDERS]
// The first fill of a folder of 3,000 sub-folders (or FOLDERS) beside a
// plain loop of the same kind into a platform tree view (enumeration,
// display name, attributes, icon index; target at most 1.3). Then the
// expanded folder is filled again without clearing
// through the folder-change message while nothing changed, beside a plain
// loop that makes the same shell calls for every sub-folder in the same run
// (the enumeration, its attributes, the comparison with the item it
// matches). Prints milliseconds and the ratio; the target is at most 1.3.
#include "toolkit/shell/shell_tree_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Under Wine the shell's icon look-up grows with the folder: at 3,000 the
// first fill, like the plain loop, takes 20 to 60 s on a loaded machine and
// the refill 6 to 14 s.
int g_nFolders = 3000;

std::string MakeFolders()
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string strRoot = std::string(szTemp) + "leilao_tree_bench_" + std::to_string(::GetCurrentProcessId());
    // A run with the same process id may have left folders behind.
    for (int i = 0; i < 10000; ++i)
        ::RemoveDirectoryA((strRoot + "\\folder " + std::to_string(i)).c_str());
    ::CreateDirectoryA(strRoot.c_str(), nullptr);
    for (int i = 0; i < g_nFolders; ++i)
        ::CreateDirectoryA((strRoot + "\\folder " + std::to_string(i)).c_str(), nullptr);
    return strRoot;
}

void RemoveFolders(const std::string& strRoot)
{
    for (int i = 0; i < g_nFolders; ++i)
        ::RemoveDirectoryA((strRoot + "\\folder " + std::to_string(i)).c_str());
    ::RemoveDirectoryA(strRoot.c_str());
}

// The same shell calls as the refill, in a plain loop over the folder.
void PlainLoop(const CExtPIDL& pidlFolder, const std::vector<CExtPIDL>& children)
{
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    if (FAILED(pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))))
        return;
    IEnumIDList* pEnum = nullptr;
    size_t n = 0;
    if (pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, &pEnum) == S_OK)
    {
        LPITEMIDLIST pidlChild = nullptr;
        ULONG nFetched = 0;
        while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK && nFetched == 1)
        {
            LPITEMIDLIST pidlAbsolute = PidlCombine(pidlFolder, pidlChild);
            if (n < children.size())
                pDesktop->CompareIDs(0, children[n++], pidlAbsolute);
            LPCITEMIDLIST arr[1] = {pidlChild};
            ULONG nAttributes = CExtShellItemData::kAttributesMask | SFGAO_CANRENAME;
            pFolder->GetAttributesOf(1, arr, &nAttributes);
            nAttributes = SFGAO_HASSUBFOLDER;
            pFolder->GetAttributesOf(1, arr, &nAttributes);
            PidlFree(pidlAbsolute);
            PidlFree(pidlChild);
        }
        pEnum->Release();
    }
    pFolder->Release();
}

// The shell calls a first fill needs, in a plain loop into a platform tree
// view.
void PlainFirstFill(HWND hWndTree, const CExtPIDL& pidlFolder)
{
    ::SendMessageA(hWndTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    if (FAILED(pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder))))
        return;
    IEnumIDList* pEnum = nullptr;
    if (pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, &pEnum) == S_OK)
    {
        LPITEMIDLIST pidlChild = nullptr;
        ULONG nFetched = 0;
        while (pEnum->Next(1, &pidlChild, &nFetched) == S_OK && nFetched == 1)
        {
            STRRET strret = {};
            char szName[MAX_PATH] = {};
            if (SUCCEEDED(pFolder->GetDisplayNameOf(pidlChild, SHGDN_INFOLDER, &strret)))
                ::StrRetToBufA(&strret, pidlChild, szName, MAX_PATH);
            LPCITEMIDLIST arr[1] = {pidlChild};
            ULONG nAttributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM;
            pFolder->GetAttributesOf(1, arr, &nAttributes);
            LPITEMIDLIST pidlAbsolute = PidlCombine(pidlFolder, pidlChild);
            SHFILEINFOA sfi = {};
            ::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidlAbsolute), 0, &sfi, sizeof(sfi),
                             SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
            TVINSERTSTRUCTA tvis = {};
            tvis.hParent = TVI_ROOT;
            tvis.hInsertAfter = TVI_LAST;
            tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            tvis.item.pszText = szName;
            tvis.item.iImage = tvis.item.iSelectedImage = sfi.iIcon;
            ::SendMessageA(hWndTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis));
            PidlFree(pidlAbsolute);
            PidlFree(pidlChild);
        }
        pEnum->Release();
    }
    pFolder->Release();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::atoi(argv[1]) > 0)
        g_nFolders = std::atoi(argv[1]);
    ::OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));
    const std::string strRoot = MakeFolders();
    int nResult = 0;
    {
        CWnd host;
        if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 620), nullptr,
                           0))
            return 1;
        CExtShellTreeCtrl tree;
        tree.SetWatching(false);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 400, 600),
                    &host, 1);
        CExtPIDL pidlFolder(strRoot.c_str(), nullptr);
        tree.SetRootFolder(pidlFolder);
        HWND hWndPlain =
            ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD, 0, 0, 400, 600, host.m_hWnd, nullptr, nullptr, nullptr);
        double t0 = bench_clock::Now();
        PlainFirstFill(hWndPlain, pidlFolder);
        const double dPlainFirst = (bench_clock::Now() - t0) * 1000;
        t0 = bench_clock::Now();
        tree.RefreshRoot();
        const double dFirst = (bench_clock::Now() - t0) * 1000;
        std::printf("first fill of %d sub-folders; milliseconds   plain loop %9.1f  CExtShellTreeCtrl %9.1f   ratio "
                    "%5.2f (target <= 1.3)\n",
                    g_nFolders, dPlainFirst, dFirst, dPlainFirst > 0 ? dFirst / dPlainFirst : 0.0);
        std::fflush(stdout);
        ::DestroyWindow(hWndPlain);
        const HTREEITEM hRoot = tree.GetRootItem();
        std::vector<CExtPIDL> children;
        for (HTREEITEM h = tree.GetChildItem(hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
            children.push_back(tree.GetItemData(h)->m_pidl);
        if (children.size() != size_t(g_nFolders))
        {
            std::printf("the tree shows %d folders, not %d\n", int(children.size()), g_nFolders);
            nResult = 1;
        }
        // One round each: a refill of this size takes seconds under Wine.
        t0 = bench_clock::Now();
        tree.SendMessage(CExtShellBase::g_nMsgUpdateItemContent, reinterpret_cast<WPARAM>(tree.GetWatchClient(hRoot)));
        const double dTree = (bench_clock::Now() - t0) * 1000;
        t0 = bench_clock::Now();
        PlainLoop(pidlFolder, children);
        const double dPlain = (bench_clock::Now() - t0) * 1000;
        int nAfter = 0;
        for (HTREEITEM h = tree.GetChildItem(hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
            ++nAfter;
        std::printf("watch refill of %d unchanged sub-folders; milliseconds   plain loop  CExtShellTreeCtrl\n",
                    g_nFolders);
        std::printf("  %-30s %9.1f %9.1f   ratio %5.2f (target <= 1.3)\n", "folder-change refill", dPlain, dTree,
                    dPlain > 0 ? dTree / dPlain : 0.0);
        if (nAfter != g_nFolders)
        {
            std::printf("the refill left %d folders\n", nAfter);
            nResult = 1;
        }
        tree.DestroyWindow();
        host.DestroyWindow();
    }
    RemoveFolders(strRoot);
    ::OleUninitialize();
    return nResult;
}
