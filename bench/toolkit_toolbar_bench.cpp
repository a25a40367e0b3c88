// Benchmark of the tool bars:
//   toolkit_toolbar_bench.exe [rounds]
// Wrap: a floating CExtToolControlBar of 200 buttons of 23 x 22 sized from
// 1600 down to 100 pixels in 10-pixel steps (each step CalcLayout for the
// width, then RecalcButtonsLayout), beside the platform's wrapping tool bar
// (ToolbarWindow32 with TBSTYLE_WRAPABLE, 200 buttons of the same size)
// resized to the same widths (SetWindowPos, TB_AUTOSIZE, then the 200 button
// rectangles read back). Prints microseconds per sweep (best of five
// batches) and the ratio to the platform; the target is at most 2.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "bench/bench_clock.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using bench_clock::Now;

// Microseconds per round of the best batch.
template <typename Round>
double Measure(int nRounds, Round fnRound)
{
    double dBest = 1e9;
    for (int nBatch = 0; nBatch < 5; ++nBatch)
    {
        const double t = Now();
        for (int i = 0; i < nRounds; ++i)
            fnRound(i);
        dBest = std::min(dBest, (Now() - t) / nRounds);
    }
    return dBest * 1e6;
}

const int kButtons = 200;
const int kWidest = 1600;
const int kNarrowest = 100;
const int kStep = 10;
const int kHeight = 600;

// A button of the platform bar's size, without an icon or text to measure.
class CWrapBenchButton : public CExtBarButton
{
public:
    CWrapBenchButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/) override
    {
        SetSize(CSize(23, 22));
        return CSize(23, 22);
    }
};

// A bar that lays out as floating without a mini frame around it.
class CWrapBenchBar : public CExtToolControlBar
{
public:
    bool IsFloating() const override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
    {
        std::printf("the theme could not be installed\n");
        return 1;
    }
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, CRect(0, 0, kWidest + 40, kHeight), nullptr, 0))
        return 1;

    // Created as a bar outside docking (which keeps its bar style on a plain
    // host), then laid out as a floating one.
    CWrapBenchBar bar;
    bar.m_bFixedMode = true;
    if (!bar.CreateBar("", &host, 1, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC))
        return 1;
    bar.m_bFixedMode = false;
    for (int i = 0; i < kButtons; ++i)
        bar.InsertButton(-1, new CWrapBenchButton(&bar, static_cast<UINT>(1000 + i)), false);

    HWND hToolBar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                      WS_CHILD | WS_VISIBLE | TBSTYLE_WRAPABLE | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0,
                                      kWidest, kHeight, host.m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageA(hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(hToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    ::SendMessageA(hToolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 22));
    for (int i = 0; i < kButtons; ++i)
    {
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 1000 + i;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON;
        ::SendMessageA(hToolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }

    std::printf("%d buttons, widths %d to %d in %d-pixel steps, %d sweeps a batch, best of 5 batches; "
                "microseconds per sweep\n",
                kButtons, kWidest, kNarrowest, kStep, nRounds);
    const double dPlatform = Measure(nRounds, [&](int) {
        for (int w = kWidest; w >= kNarrowest; w -= kStep)
        {
            ::SetWindowPos(hToolBar, nullptr, 0, 0, w, kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            ::SendMessageA(hToolBar, TB_AUTOSIZE, 0, 0);
            RECT rc;
            for (int i = 0; i < kButtons; ++i)
                ::SendMessageA(hToolBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        }
    });
    int nRows = 0;
    const double dOwn = Measure(nRounds, [&](int) {
        for (int w = kWidest; w >= kNarrowest; w -= kStep)
        {
            bar.CalcLayout(LM_HORZ | LM_COMMIT, w);
            bar.RecalcButtonsLayout();
        }
        nRows = 0;
        for (int i = 0; i < kButtons; ++i)
            nRows += bar.GetButton(i)->IsWrap(bar.GetLayoutMode()) ? 1 : 0;
    });
    std::printf("wrap    ToolbarWindow32 %9.1f  CExtToolControlBar %9.1f  ratio %5.2f (target <= 2); %d rows at %d\n",
                dPlatform, dOwn, dOwn / dPlatform, nRows + 1, kNarrowest);
    ::DestroyWindow(hToolBar);
    bar.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
