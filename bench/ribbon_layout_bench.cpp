// Benchmark of the ribbon page's layout:
//   ribbon_layout_bench.exe [step in pixels, default 16]
// A frame with a ribbon page at its top (three tab pages of commands and a
// page of 8 groups of 6 buttons, one of them a tool group, selected) is
// resized in steps from 1600 to 300 pixels and back, each step a
// SetWindowPos of the frame and an UpdateWindow. Beside it, in the same run,
// the same frame without the page. Prints microseconds per step of both, the
// ratio, the part of the ribbon's step spent in the page's RecalcLayout, and
// the page's layout alone (RecalcLayout at each width of the same sweep,
// nothing painted). The target is a whole step at most 3 times the plain
// frame's, and the layout alone below the plain frame's step.
#include "bench/bench_clock.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bench_clock::Now;

constexpr char kProfile[] = "ribbon_layout_bench";
constexpr int kWidest = 1600;
constexpr int kNarrowest = 300;
// Every widening step re-fits the groups from the highest level, a few
// hundred milliseconds under Wine, so 1-pixel steps take many minutes.
int g_nStep = 16;

// The page, timing its own layouts inside the frame's steps.
class CTimedRibbonPage : public CExtRibbonPage
{
public:
    void RecalcLayout() override
    {
        const double t = Now();
        CExtRibbonPage::RecalcLayout();
        m_dLayout += Now() - t;
        ++m_nLayouts;
    }
    double m_dLayout = 0;
    int m_nLayouts = 0;
};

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

// Calls fnStep at every width of one sweep 1600 -> 300 -> 1600 and answers
// the number of steps.
template <typename Step>
int ForEachWidth(Step fnStep)
{
    int nSteps = 0;
    for (int w = kWidest; w >= kNarrowest; w -= g_nStep, ++nSteps)
        fnStep(w);
    for (int w = kNarrowest + g_nStep; w <= kWidest; w += g_nStep, ++nSteps)
        fnStep(w);
    return nSteps;
}

// Microseconds per step of one sweep (one sweep is long enough to average
// out, and several take minutes under Wine).
template <typename Step>
double Sweep(Step fnStep)
{
    const double t = Now();
    const int nSteps = ForEachWidth(fnStep);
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

int main(int argc, char** argv)
{
    if (argc > 1)
        g_nStep = std::max(1, std::atoi(argv[1]));
    InstallToolBarServices();
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));

    // The frame with the page.
    CFrameWnd* pFrame = MakeFrame();
    if (pFrame == nullptr || !g_CmdManager->SetupCommandProfile(kProfile, pFrame->GetSafeHwnd()))
        return 1;
    auto pPage = std::make_unique<CTimedRibbonPage>();
    if (!pPage->CreateBar("Ribbon", pFrame, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return 1;
    std::unique_ptr<CExtRibbonNode> pRoot = MakeTree();
    pPage->InstallNodeTree(pRoot.get());
    pFrame->RecalcLayout();
    PumpPending();
    pPage->m_dLayout = 0;
    pPage->m_nLayouts = 0;
    const double dRibbon = SweepFrame(pFrame);
    const int nSweepSteps = ForEachWidth([](int) {});
    const double dLayoutInStep = pPage->m_dLayout / nSweepSteps * 1e6;
    const double dLayoutsPerStep = double(pPage->m_nLayouts) / nSweepSteps;

    // The layout alone over the same widths: the page alone is resized
    // without redrawing and its layouts (the one its WM_SIZE makes and one
    // more asked for) are timed. The page keeps its height, so that only the
    // width changes.
    CRect rcPage;
    pPage->GetClientRect(&rcPage);
    pPage->m_dLayout = 0;
    double dNarrowing = 0;
    int nNarrowing = 0;
    int nLastWidth = kWidest + 1;
    const int nLayoutSteps = ForEachWidth([&](int w) {
        const double dBefore = pPage->m_dLayout;
        pPage->SetWindowPos(nullptr, 0, 0, w, rcPage.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOREDRAW);
        pPage->RecalcLayout();
        if (w < nLastWidth)
        {
            dNarrowing += pPage->m_dLayout - dBefore;
            ++nNarrowing;
        }
        nLastWidth = w;
    });
    const double dLayout = pPage->m_dLayout / nLayoutSteps * 1e6;
    const double dLayoutNarrowing = dNarrowing / std::max(1, nNarrowing) * 1e6;
    const double dLayoutWidening = (pPage->m_dLayout - dNarrowing) / std::max(1, nLayoutSteps - nNarrowing) * 1e6;

    // The plain frame.
    CFrameWnd* pPlain = MakeFrame();
    if (pPlain == nullptr)
        return 1;
    PumpPending();
    const double dPlain = SweepFrame(pPlain);

    std::printf("ribbon_layout_bench: a frame resized 1600 -> 300 -> 1600 in %d-pixel steps (%d steps), "
                "microseconds per step\n",
                g_nStep, nSweepSteps);
    std::printf("  %-28s %9.1f\n", "plain frame", dPlain);
    std::printf("  %-28s %9.1f   ratio %5.2f (target <= 3)\n", "frame with the ribbon page", dRibbon,
                dPlain > 0 ? dRibbon / dPlain : 0.0);
    std::printf("  %-28s %9.1f   (%.1f layouts per step)\n", "  of which page layouts", dLayoutInStep, dLayoutsPerStep);
    std::printf("  %-28s %9.1f   ratio %5.2f (target < 1)\n", "page layout alone", dLayout,
                dPlain > 0 ? dLayout / dPlain : 0.0);
    std::printf("  %-28s %9.1f\n", "  narrowing steps", dLayoutNarrowing);
    std::printf("  %-28s %9.1f\n", "  widening steps", dLayoutWidening);
    pPage->DestroyWindow();
    pPage.reset();
    pRoot.reset();
    pFrame->DestroyWindow();
    pPlain->DestroyWindow();
    return 0;
}
