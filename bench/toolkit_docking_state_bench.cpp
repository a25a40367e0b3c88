// Benchmark of the docking state:
//   toolkit_docking_state_bench.exe
// Two frames with the 50 resizable bars of the docking layout benchmark (rows
// of circle 1 on the four sides, two containers of three bars).
//   save: SaveBarStateToRegistry of the first frame, beside RegSetValueExA of
//         a blob of the same size;
//   load: the stored archive loaded and applied to the second frame, beside
//         reading that blob back with RegQueryValueExA and moving each bar of
//         the second frame to its rectangle with SetWindowPos.
// Prints microseconds per round (best of five batches) and the ratios; the
// target is at most 3 for each. The keys live under
// HKCU\Software\LeilaoBench and are deleted at the end.
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/registry_archiver.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/state/docking_state.h"
#include "toolkit/docking/containers/container_bar.h"
#include "bench/bench_clock.h"
#include "bench/docking_bench_bars.h"

#include <cstdio>
#include <vector>

namespace {

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("toolkit_docking_state_bench") {}
};

CBenchApp theApp;

// The frame with its 50 bars (ids from 5000 in the same order in every
// frame); nullptr on failure.
CFrameWnd* MakeFrame(std::vector<CExtControlBar*>& arrBars)
{
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1400, 900)) ||
        !CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true))
        return nullptr;
    if (!docking_bench::DockBars(pFrame, arrBars))
        return nullptr;
    return pFrame;
}

} // namespace

int main()
{
    std::vector<CExtControlBar*> arrFirst, arrSecond;
    CFrameWnd* pFirst = MakeFrame(arrFirst);
    CFrameWnd* pSecond = MakeFrame(arrSecond);
    if (pFirst == nullptr || pSecond == nullptr || !g_CmdManager->SetupCommandProfile("bench", pFirst->m_hWnd))
    {
        std::printf("the frames could not be made\n");
        return 1;
    }
    const char* kKeyBase = "Software\\LeilaoBench";
    const CString strStateKey = BuildProfileRegistryKey("ControlBar", "bench", "LeilaoBench", "state");

    // Save.
    const double dSave = bench_clock::Measure(
        20, [&](int) { CExtControlBar::SaveBarStateToRegistry(pFirst, "LeilaoBench", "state", "bench"); });
    CMemFile stored;
    if (!RegistryArchiverRead(stored, strStateKey, HKEY_CURRENT_USER))
    {
        std::printf("the state was not stored\n");
        return 1;
    }
    const auto nSize = static_cast<DWORD>(stored.GetLength());
    std::vector<BYTE> blob(nSize);
    stored.SeekToBegin();
    stored.Read(blob.data(), nSize);
    HKEY hKey = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\LeilaoBench\\blob", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr);
    const double dSaveBase =
        bench_clock::Measure(20, [&](int) { ::RegSetValueExA(hKey, "data", 0, REG_BINARY, blob.data(), nSize); });

    // The parts of the save: the archive alone, the registry archiver alone.
    const double dArchive = bench_clock::Measure(20, [&](int) {
        CMemFile file(1024);
        CArchive ar(&file, CArchive::store);
        CExtControlBar::SerializeFrameState(ar, pFirst);
        ar.Close();
    });
    const double dArchiver = bench_clock::Measure(20, [&](int) {
        CMemFile file(blob.data(), nSize);
        RegistryArchiverWrite(file, strStateKey, HKEY_CURRENT_USER);
    });

    // Load.
    const double dLoad = bench_clock::Measure(10, [&](int) {
        CMemFile file(blob.data(), nSize);
        CArchive ar(&file, CArchive::load);
        CExtControlBar::SerializeFrameState(ar, pSecond);
    });
    // The parts of the load: reading and checking the archive alone.
    const double dParse = bench_clock::Measure(10, [&](int) {
        CMemFile file(blob.data(), nSize);
        CArchive ar(&file, CArchive::load);
        DWORD dw = 0;
        for (int i = 0; i < 5; ++i)
            ar >> dw;
        CExtControlBar::InternalDockStateSite site(pSecond, true, true);
        site.Serialize(ar);
    });
    std::vector<CRect> arrRects;
    for (CExtControlBar* pBar : arrFirst)
    {
        CRect rc;
        pBar->GetWindowRect(&rc);
        ::MapWindowPoints(nullptr, ::GetParent(pBar->m_hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
        arrRects.push_back(rc);
    }
    std::vector<BYTE> readBack(nSize);
    const double dLoadBase = bench_clock::Measure(10, [&](int) {
        DWORD nRead = nSize;
        ::RegQueryValueExA(hKey, "data", nullptr, nullptr, readBack.data(), &nRead);
        for (size_t i = 0; i < arrSecond.size(); ++i)
        {
            const CRect& rc = arrRects[i];
            arrSecond[i]->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
    });
    ::RegCloseKey(hKey);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kKeyBase);

    std::printf("docking state, %lu bytes: save %.1f us (RegSetValueExA %.1f us, ratio %.2f); "
                "load and apply %.1f us (RegQueryValueExA + SetWindowPos %.1f us, ratio %.2f); target <= 3\n",
                static_cast<unsigned long>(nSize), dSave, dSaveBase, dSave / dSaveBase, dLoad, dLoadBase,
                dLoad / dLoadBase);
    std::printf("  save parts: the archive %.1f us, the registry archiver %.1f us; load part: reading %.1f us\n",
                dArchive, dArchiver, dParse);
    pSecond->DestroyWindow();
    pFirst->DestroyWindow();
    return 0;
}
