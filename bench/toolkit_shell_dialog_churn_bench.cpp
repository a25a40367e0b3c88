// Benchmark of the file dialog on a large watched folder that changes while
// it is shown:
//   toolkit_shell_dialog_churn_bench.exe [files]
// Open mode on a temporary folder of 10,000 files (or the count given), 60
// of them *.txt. While a thread adds 100 files (one in five a .txt) and
// deletes 110, one pair every 30 ms, another asks the dialog's thread
// WM_NULL by SendMessageTimeout every 10 ms: the longest answer (target
// under 100 ms), with every file shown and with the *.txt filter, and
// whether every change reached the list. Then, with the folder changing
// again, Cancel is posted while the list's worker scans it: the time until
// the dialog has closed (target under 500 ms).
// Prints milliseconds; not a test.
#include "toolkit/shell/shell_file_dialog.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include "bench/bench_clock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <shlwapi.h>

namespace {

using bench_clock::Now;

class CChurnBenchApp : public CWinApp
{
public:
    CChurnBenchApp() : CWinApp("toolkit_shell_dialog_churn_bench") { SetRegistryKey("LeilaoBench"); }
};

CChurnBenchApp theChurnBenchApp;

void ChurnMakeFile(const std::string& strPath)
{
    HANDLE h = ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
}

void ChurnRemoveTree(const std::string& strPath)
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

std::string ChurnName(const std::string& strFolder, const char* pszStem, int n, const char* pszExtension)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "\\%s%05d.%s", pszStem, n, pszExtension);
    return strFolder + sz;
}

// Adds nAdd new files (one in five a .txt, the rest .dat) and deletes
// nDelete of the first files, one of each every 30 ms.
void ChurnFolder(const std::string& strFolder, int nRound, int nAdd, int nDelete, int nFirstDelete)
{
    for (int i = 0; i < std::max(nAdd, nDelete); ++i)
    {
        if (i < nAdd)
            ChurnMakeFile(ChurnName(strFolder, nRound == 0 ? "new" : "more", i, i % 5 == 0 ? "txt" : "dat"));
        if (i < nDelete)
            ::DeleteFileA(ChurnName(strFolder, "f", nFirstDelete + i, "dat").c_str());
        ::Sleep(30);
    }
}

// The longest answer of the window's thread to WM_NULL, asked every 10 ms
// from this object's thread until Stop.
class ChurnAnswerProbe
{
public:
    explicit ChurnAnswerProbe(HWND hWnd) : m_thread([this, hWnd] { Run(hWnd); }) {}
    // Called on the probed thread: it answers the probe's last question
    // while it waits.
    double Stop()
    {
        m_bStop = true;
        while (!m_bDone)
        {
            MSG msg;
            ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
            ::Sleep(1);
        }
        m_thread.join();
        return m_dLongest;
    }

private:
    void Run(HWND hWnd)
    {
        while (!m_bStop)
        {
            const double t = Now();
            DWORD_PTR dwResult = 0;
            ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &dwResult);
            m_dLongest = std::max(m_dLongest, (Now() - t) * 1000.0);
            ::Sleep(10);
        }
        m_bDone = true;
    }
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDone{false};
    double m_dLongest = 0;
    std::thread m_thread;
};

// What the dialog's thread timer does, step by step.
struct ChurnRun
{
    CExtShellDialogFile* pDialog = nullptr;
    std::string strFolder;
    int nFiles = 0;
    int nInitialRows = 0;
    int nFinalRows = 0;
    int nPhase = 0;
    double tPhase = 0;
    ChurnAnswerProbe* pProbe = nullptr;
    std::thread churn;
    std::atomic<bool> bChurnDone{false};
    double dLongest = 0;
    bool bAllShown = false;
    double tCancel = 0;
};

ChurnRun* g_pChurnRun = nullptr;

void CALLBACK ChurnTick(HWND, UINT, UINT_PTR, DWORD)
{
    ChurnRun& r = *g_pChurnRun;
    CExtShellDialogFile& dlg = *r.pDialog;
    if (dlg.GetSafeHwnd() == nullptr || !::IsWindowVisible(dlg.GetSafeHwnd()))
        return;
    const int nRows = dlg.GetList().GetItemCount();
    switch (r.nPhase)
    {
    case 0:
        // Shown and filled: the churn starts.
        if (nRows != r.nInitialRows)
        {
            if (Now() - r.tPhase > 120)
                dlg.EndDialog(-1);
            return;
        }
        r.pProbe = new ChurnAnswerProbe(dlg.GetSafeHwnd());
        r.churn = std::thread([&r] {
            ChurnFolder(r.strFolder, 0, 100, 110, 0);
            r.bChurnDone = true;
        });
        r.nPhase = 1;
        r.tPhase = Now();
        return;
    case 1:
        // Every change shown (60 s at most after the churn's end).
        if (!r.bChurnDone || (nRows != r.nFinalRows && Now() - r.tPhase < 60))
            return;
        r.churn.join();
        r.dLongest = r.pProbe->Stop();
        delete r.pProbe;
        r.pProbe = nullptr;
        r.bAllShown = nRows == r.nFinalRows;
        r.churn = std::thread([&r] { ChurnFolder(r.strFolder, 1, 40, 40, 200); });
        r.nPhase = 2;
        r.tPhase = Now();
        return;
    case 2:
        // The folder changes again: Cancel half a second in.
        if (Now() - r.tPhase < 0.5)
            return;
        r.tCancel = Now();
        ::PostMessageA(dlg.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        r.nPhase = 3;
        return;
    default:
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int nFiles = argc > 1 ? std::max(400, std::atoi(argv[1])) : 10000;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    std::printf("%d files, 60 of them *.txt; milliseconds\n", nFiles);
    for (int nFilter : {0, 1})
    {
        char szFolder[MAX_PATH];
        std::snprintf(szFolder, sizeof szFolder, "%sleilao_churn_bench_%lu_%d", szTemp, ::GetCurrentProcessId(),
                      nFilter);
        const std::string strFolder = szFolder;
        ChurnRemoveTree(strFolder);
        ::CreateDirectoryA(strFolder.c_str(), nullptr);
        for (int i = 0; i < nFiles - 60; ++i)
            ChurnMakeFile(ChurnName(strFolder, "f", i, "dat"));
        for (int i = 0; i < 60; ++i)
            ChurnMakeFile(ChurnName(strFolder, "t", i, "txt"));

        CExtShellDialogFile dlg(nullptr, CExtShellDialogFile::__DM_OPEN);
        dlg.m_strRegKey = "LeilaoBench-churn";
        dlg.m_dwOptions &= ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR |
                             CExtShellDialogFile::__FDO_REMEMBER_FOLDER | CExtShellDialogFile::__FDO_PERSIST_STATE);
        dlg.m_strInitialFolderPath = strFolder.c_str();
        dlg.m_nInitialFilterIndex = nFilter;
        dlg.m_bAutoComplete = false;
        dlg.GetFilterCombo().SetFilterString("All files|*.*|Text files|*.txt||");

        ChurnRun run;
        run.pDialog = &dlg;
        run.strFolder = strFolder;
        run.nFiles = nFiles;
        run.nInitialRows = nFilter == 0 ? nFiles : 60;
        run.nFinalRows = nFilter == 0 ? nFiles + 100 - 110 : 60 + 20;
        run.tPhase = Now();
        g_pChurnRun = &run;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, &ChurnTick);
        const INT_PTR nResult = dlg.DoModal();
        const double dCancel = (Now() - run.tCancel) * 1000.0;
        ::KillTimer(nullptr, nTimer);
        if (run.pProbe != nullptr)
        {
            run.pProbe->Stop();
            delete run.pProbe;
        }
        if (run.churn.joinable())
            run.churn.join();
        g_pChurnRun = nullptr;
        std::printf("%-10s longest answer during the churn %8.1f (target < 100)  every change shown: %s\n",
                    nFilter == 0 ? "all files" : "*.txt", run.dLongest, run.bAllShown ? "yes" : "NO");
        std::printf("%-10s Cancel during a scan to closed  %8.1f (target < 500)%s\n", "",
                    run.nPhase == 3 ? dCancel : -1.0, nResult == IDCANCEL ? "" : "  (the dialog did not cancel)");
        std::fflush(stdout);
        ChurnRemoveTree(strFolder);
    }
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\LeilaoBench\\toolkit_shell_dialog_churn_bench");
    ::OleUninitialize();
    return 0;
}
