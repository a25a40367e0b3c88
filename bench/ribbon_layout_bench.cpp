// Benchmark of the ribbon page's layout:
//   ribbon_layout_bench.exe
// A frame with a ribbon page at its top (three tab pages of commands and a
// page of 8 groups of 6 buttons, one of them a tool group, selected) is
// resized in 1-pixel steps from 1600 to 300 pixels and back, each step a
// SetWindowPos of the frame and an UpdateWindow. Beside it, in the same run,
// the same frame without the page. Prints microseconds per step of both, the
// ratio, and the page's layout alone (RecalcLayout at each width of the same
// sweep). The target is a whole step at most 3 times the plain frame's, and
// the layout alone below the plain frame's step.
#include "bench/bench_clock.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench_clock::Now;

constexpr char kProfile[] = "ribbon_layout_bench";
constexpr int kWidest = 1600;
constexpr int kNarrowest = 300;

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A group of nButtons commands; the collapse levels fall from the first
// group to the last, so that the last groups collapse first.
CExtRibbonNodeGroup* AddGroup(CExtCustomizeCmdTreeNode* pParent, UINT& nId, int nButtons, int nCollapseLevel,
                              bool bToolGroup = false)
{
    CExtRibbonNodeGroup* pGroup = bToolGroup ? new CExtRibbonNodeToolGroup(nId++, pParent, 0, "Ferramentas")
                                             : new CExtRibbonNodeGroup(nId++, pParent, 0, "Lotes e lances");
    pGroup->SetCollapseLevel(nCollapseLevel);
    pParent->InsertNode(nullptr, pGroup);
    for (int i = 0; i < nButtons; ++i, ++nId)
        pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Enviar lance"));
    return pGroup;
}

std::unique_ptr<CExtRibbonNode> MakeTree()
{
    auto pRoot = std::make_unique<CExtRibbonNode>();
    auto* pTabs = new CExtRibbonNodeTabPageCollection(pRoot.get());
    pRoot->InsertNode(nullptr, pTabs);
    UINT nId = 30000;
    const char* kTabs[] = {"Leilão", "Lotes", "Exibir"};
    for (const char* pszTab : kTabs)
    {
        auto* pTab = new CExtRibbonNodeTabPage(nId++, pTabs, pszTab);
        pTabs->InsertNode(nullptr, pTab);
        for (int g = 0; g < 3; ++g)
            AddGroup(pTab, nId, 4, 20 - g);
    }
    auto* pBig = new CExtRibbonNodeTabPage(nId++, pTabs, "Comandos");
    pTabs->InsertNode(nullptr, pBig);
    for (int g = 0; g < 8; ++g)
        AddGroup(pBig, nId, 6, 24 - 2 * g, g == 7);
    pTabs->SetSelectedPage(3);
    return pRoot;
}

// Microseconds per step of one sweep 1600 -> 300 -> 1600 (2,600 steps: one
// sweep is long enough to average out, and several take minutes under Wine).
template <typename Step>
double Sweep(Step fnStep)
{
    int nSteps = 0;
    const double t = Now();
    for (int w = kWidest; w >= kNarrowest; --w, ++nSteps)
        fnStep(w);
    for (int w = kNarrowest + 1; w <= kWidest; ++w, ++nSteps)
        fnStep(w);
    return (Now() - t) / nSteps * 1e6;
}

double SweepFrame(CFrameWnd* pFrame)
{
    const HWND hFrame = pFrame->GetSafeHwnd();
    return Sweep([&](int w) {
        ::SetWindowPos(hFrame, nullptr, 0, 0, w, 600, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        ::UpdateWindow(hFrame);
        PumpPending();
    });
}

CFrameWnd* MakeFrame()
{
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Pregão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kWidest, 600)))
        return nullptr;
    return pFrame;
}

} // namespace

int main()
{
    InstallToolBarServices();
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));

    // The frame with the page.
    CFrameWnd* pFrame = MakeFrame();
    if (pFrame == nullptr || !g_CmdManager->SetupCommandProfile(kProfile, pFrame->GetSafeHwnd()))
        return 1;
    auto pPage = std::make_unique<CExtRibbonPage>();
    if (!pPage->CreateBar("Ribbon", pFrame, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return 1;
    std::unique_ptr<CExtRibbonNode> pRoot = MakeTree();
    pPage->InstallNodeTree(pRoot.get());
    pFrame->RecalcLayout();
    PumpPending();
    const double dRibbon = SweepFrame(pFrame);

    // The layout alone over the same widths: only RecalcLayout is timed.
    double dLayout = 1e9;
    {
        double dTotal = 0;
        int nSteps = 0;
        auto fnStep = [&](int w) {
            pPage->SetWindowPos(nullptr, 0, 0, w, 140, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOREDRAW);
            const double t = Now();
            pPage->RecalcLayout();
            dTotal += Now() - t;
            ++nSteps;
        };
        for (int w = kWidest; w >= kNarrowest; --w)
            fnStep(w);
        for (int w = kNarrowest + 1; w <= kWidest; ++w)
            fnStep(w);
        dLayout = std::min(dLayout, dTotal / nSteps * 1e6);
    }

    // The plain frame.
    CFrameWnd* pPlain = MakeFrame();
    if (pPlain == nullptr)
        return 1;
    PumpPending();
    const double dPlain = SweepFrame(pPlain);

    std::printf("ribbon_layout_bench: a frame resized 1600 -> 300 -> 1600 in 1-pixel steps, microseconds per step\n");
    std::printf("  %-28s %9.1f\n", "plain frame", dPlain);
    std::printf("  %-28s %9.1f   ratio %5.2f (target <= 3)\n", "frame with the ribbon page", dRibbon,
                dPlain > 0 ? dRibbon / dPlain : 0.0);
    std::printf("  %-28s %9.1f   ratio %5.2f (target < 1)\n", "page layout alone", dLayout,
                dPlain > 0 ? dLayout / dPlain : 0.0);
    pPage->DestroyWindow();
    pPage.reset();
    pRoot.reset();
    pFrame->DestroyWindow();
    pPlain->DestroyWindow();
    return 0;
}
