// Benchmark of the menu bar's popup:
//   toolkit_menu_bar_bench.exe [rounds per batch]
// A frame whose menu bar holds one item with a 40-item popup: the popup
// opened from the bar (the tool bar's tracking entry, animation off), closed
// by CancelAllBarsTracking and pumped until its window is gone, beside the
// platform's TrackPopupMenu of the same popup closed by a WM_CANCELMODE
// posted to its owner before it starts, in the same run. Prints microseconds
// per open-and-close (best of five batches) and the ratio to the platform;
// the target is at most 3.
#include "bench/bench_clock.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_clock::Measure;

constexpr int kItems = 40;
constexpr UINT kFirstCmd = 21000;
constexpr char kProfile[] = "menu_bar_bench";

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

HMENU MakeMenu()
{
    HMENU hPopup = ::CreatePopupMenu();
    for (int i = 0; i < kItems; ++i)
    {
        const std::string sText = "Lote " + std::to_string(i + 1);
        ::AppendMenuA(hPopup, MF_STRING, kFirstCmd + static_cast<UINT>(i), sText.c_str());
    }
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "&Lotes");
    return hMenu;
}

// A platform menu still open after a second ends (the posted cancel was
// not taken): the benchmark goes on instead of hanging.
void CALLBACK EndStuckMenu(HWND, UINT, UINT_PTR, DWORD)
{
    ::EndMenu();
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    InstallToolBarServices();
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CExtPopupMenuWnd::g_bMenuWithShadows = false;

    CFrameWnd* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)))
        return 1;
    const HWND hFrame = pFrame->GetSafeHwnd();
    if (!g_CmdManager->SetupCommandProfile(kProfile, hFrame))
        return 1;
    HMENU hMenu = MakeMenu();
    ::SetMenu(hFrame, hMenu);
    CExtMenuControlBar* pBar = new CExtMenuControlBar;
    if (!pBar->CreateBar("Menu", pFrame, 0xE806, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return 1;
    pFrame->RecalcLayout();
    ::SetForegroundWindow(hFrame);
    PumpPending();

    const double dOwn = Measure(nRounds, [&](int) {
        pBar->CExtToolControlBar::TrackButtonMenu(0, true, false, 0);
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        const HWND hWndMenu = pMenu != nullptr ? pMenu->GetSafeHwnd() : nullptr;
        CExtToolControlBar::CancelAllBarsTracking();
        for (int nSpin = 0; nSpin < 100000 && hWndMenu != nullptr && ::IsWindow(hWndMenu); ++nSpin)
        {
            PumpPending();
            if (::IsWindow(hWndMenu))
                ::Sleep(0);
        }
    });

    HMENU hPopup = ::GetSubMenu(pBar->GetMenu(), 0);
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 1000, EndStuckMenu);
    const double dPlatform = Measure(nRounds, [&](int) {
        ::PostMessageA(hFrame, WM_CANCELMODE, 0, 0);
        ::TrackPopupMenu(hPopup, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, hFrame, nullptr);
    });
    ::KillTimer(nullptr, nTimer);

    std::printf("toolkit_menu_bar_bench: a %d-item popup opened and closed, microseconds\n", kItems);
    std::printf("  %-24s %9s %9s\n", "", "platform", "toolkit");
    std::printf("  %-24s %9.1f %9.1f   ratio %5.2f (target <= 3)\n", "open and close", dPlatform, dOwn,
                dPlatform > 0 ? dOwn / dPlatform : 0.0);
    pBar->DestroyWindow();
    delete pBar;
    pFrame->DestroyWindow();
    return 0;
}
