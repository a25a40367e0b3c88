// Benchmark of the docking layout:
//   toolkit_docking_layout_bench.exe [step]
// A frame (Luna-Blue theme) with 50 resizable bars in the four frame-edge
// dock bars (rows of circle 1, two of them holding a container of three
// bars) is narrowed from 1600 to 600 pixels, one frame layout per width
// step (the frame's SetWindowPos, whose WM_SIZE runs RecalcLayout). The
// baseline, in the same run, narrows a plain window with 50 plain children
// and moves the children to the rectangles the bars had at that step with
// one DeferWindowPos batch. Prints microseconds per step (best of three
// sweeps) and the ratio to the baseline; the target is at most 2.
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "bench/bench_clock.h"
#include "bench/docking_bench_bars.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("toolkit_docking_layout_bench") {}
};

CBenchApp theApp;

using bench_clock::Now;

using docking_bench::kBars;
const int kHeight = 900;
const int kWidthFrom = 1600;
const int kWidthTo = 600;

} // namespace

int main(int argc, char** argv)
{
    const int nStep = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kWidthFrom, kHeight)) ||
        !CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true))
    {
        std::printf("the frame could not be made\n");
        return 1;
    }
    // 44 bars in rows of the four sides, two containers of three at the top
    // and at the left.
    std::vector<CExtControlBar*> arrBars;
    if (!docking_bench::DockBars(pFrame, arrBars))
        return 1;

    // The plain window with 50 plain children.
    HWND hPlain = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                    kWidthFrom, kHeight, nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
    std::vector<HWND> arrPlain;
    for (int i = 0; i < kBars; ++i)
        arrPlain.push_back(::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hPlain, nullptr,
                                             AfxGetInstanceHandle(), nullptr));

    std::vector<int> arrWidths;
    for (int w = kWidthFrom; w >= kWidthTo; w -= nStep)
        arrWidths.push_back(w);
    // The bars' rectangles (frame client coordinates) of each step.
    std::vector<std::vector<CRect>> arrRects(arrWidths.size(), std::vector<CRect>(kBars));
    double dBest = 1e9, dBestBase = 1e9;
    for (int nSweep = 0; nSweep < 3; ++nSweep)
    {
        pFrame->SetWindowPos(nullptr, 0, 0, kWidthFrom + 1, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        double t = Now();
        for (size_t nIndex = 0; nIndex < arrWidths.size(); ++nIndex)
        {
            pFrame->SetWindowPos(nullptr, 0, 0, arrWidths[nIndex], kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            if (nSweep == 0)
            {
                for (int i = 0; i < kBars; ++i)
                {
                    CRect rc;
                    arrBars[i]->GetWindowRect(&rc);
                    pFrame->ScreenToClient(&rc);
                    arrRects[nIndex][i] = rc;
                }
            }
        }
        const double dSweep = Now() - t;
        if (nSweep > 0)
            dBest = std::min(dBest, dSweep);

        ::SetWindowPos(hPlain, nullptr, 0, 0, kWidthFrom + 1, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        t = Now();
        for (size_t nIndex = 0; nIndex < arrWidths.size(); ++nIndex)
        {
            ::SetWindowPos(hPlain, nullptr, 0, 0, arrWidths[nIndex], kHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            HDWP hDWP = ::BeginDeferWindowPos(kBars);
            for (int i = 0; i < kBars && hDWP != nullptr; ++i)
            {
                const CRect& rc = arrRects[nIndex][i];
                hDWP = ::DeferWindowPos(hDWP, arrPlain[i], nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE);
            }
            if (hDWP != nullptr)
                ::EndDeferWindowPos(hDWP);
        }
        dBestBase = std::min(dBestBase, Now() - t);
    }
    const double nSteps = static_cast<double>(arrWidths.size());
    std::printf("docking layout, %d bars, %d steps: %.1f us per step\n", kBars, static_cast<int>(nSteps),
                dBest / nSteps * 1e6);
    std::printf("plain children, one batch:        %.1f us per step\n", dBestBase / nSteps * 1e6);
    std::printf("ratio: %.2f (target at most 2)\n", dBest / dBestBase);
    ::DestroyWindow(hPlain);
    pFrame->DestroyWindow();
    return 0;
}
