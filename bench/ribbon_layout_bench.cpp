// Benchmark of the ribbon page's layout:
//   ribbon_layout_bench.exe [--kept-only]
// A frame with a ribbon page at its top (three tab pages of commands and a
// page of 8 groups of 6 buttons, one of them a tool group, selected) is
// resized in 1-pixel steps from 1600 to 300 pixels and back, each step a
// SetWindowPos of the frame and an UpdateWindow. Beside it, in the same run,
// the same frame without the page. The page runs the sweep twice: measuring
// every button at every layout, and keeping the measured sizes between
// layouts (its default); --kept-only leaves the first out (it takes most of
// the run). Prints microseconds per step, the ratio to the plain frame, the
// page's layouts within the step split into measuring the groups, arranging
// them and the tab row, the page's painting split into its backgrounds (the
// group area's among them), the theme's painting of the groups and of the
// buttons, the time of the theme metrics read through a screen DC, what the
// step asked for (page layouts, groups measured, arrangements, the frame's
// size queries to the page, theme measurements of buttons, theme metrics
// read through a screen DC, page paints), and the page's layout alone
// (RecalcLayout at each width of the same sweep, nothing painted). The page
// with the sizes kept runs twice: with the theme's group skins drawn cell by
// cell at every paint, and kept as drawn (the default). The target is a
// whole step at most 3 times the plain frame's, and the layout alone below
// the plain frame's step.
#include "bench/bench_clock.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using bench_clock::Now;

constexpr char kProfile[] = "ribbon_layout_bench";
constexpr int kWidest = 1600;
constexpr int kNarrowest = 300;
constexpr int kHeight = 600;

// What the theme is asked during a sweep.
struct ThemeCounts
{
    int nButtonMeasures = 0;       // buttons measured by the theme
    int nScreenFontMetrics = 0;    // metrics read through a screen DC and a font
    double dGroupPaint = 0;        // seconds painting the groups
    double dAreaPaint = 0;         // seconds painting the group area's background
    double dButtonPaint = 0;       // seconds painting the ribbon's buttons
    double dScreenFontMetrics = 0; // seconds reading those metrics
};
ThemeCounts g_theme;

// The installed theme, counting its button measurements and the metrics it
// reads by selecting a font into a screen DC (the group area and caption
// heights, the tab row's).
class CCountingTheme : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam) override
    {
        ++g_theme.nButtonMeasures;
        CExtPaintManagerOffice2007_R2_LunaBlue::MeasureRibbonButton(size, dc, pButton, nLayoutKind, lParam);
    }
    int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam) override
    {
        ++g_theme.nScreenFontMetrics;
        const double t = Now();
        const int nValue = CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonGroupAreaHeight(pButton, lParam);
        g_theme.dScreenFontMetrics += Now() - t;
        return nValue;
    }
    int GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam) override
    {
        ++g_theme.nScreenFontMetrics;
        const double t = Now();
        const int nValue = CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonGroupCaptionHeight(pButton, lParam);
        g_theme.dScreenFontMetrics += Now() - t;
        return nValue;
    }
    void PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam) override
    {
        const double t = Now();
        CExtPaintManagerOffice2007_R2_LunaBlue::PaintRibbonGroup(dc, rc, pGroup, lParam);
        g_theme.dGroupPaint += Now() - t;
    }
    void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam) override
    {
        const double t = Now();
        CExtPaintManagerOffice2007_R2_LunaBlue::PaintRibbonPageBackground(dc, rc, pRibbonPage, lParam);
        g_theme.dAreaPaint += Now() - t;
    }
    void PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data) override
    {
        const double t = Now();
        CExtPaintManagerOffice2007_R2_LunaBlue::PaintRibbonPushButton(dc, data);
        g_theme.dButtonPaint += Now() - t;
    }
    int GetRibbonTabRowHeight(CObject* pRibbonBar, LPARAM lParam) override
    {
        ++g_theme.nScreenFontMetrics;
        const double t = Now();
        const int nValue = CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonTabRowHeight(pRibbonBar, lParam);
        g_theme.dScreenFontMetrics += Now() - t;
        return nValue;
    }
};

// The page, timing its own layouts inside the frame's steps and, within
// them, the measuring of the groups, their arranging and the tab row; its
// painting; and counting what the frame asks of it.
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
    void MeasureGroups(CSize& size, CDC& dc, int x, int y, int& nCount) override
    {
        const double t = Now();
        CExtRibbonPage::MeasureGroups(size, dc, x, y, nCount);
        m_dMeasure += Now() - t;
        m_nGroupsMeasured += nCount;
    }
    void ArrangeGroups(CDC& dc, const CRect& rcGroupArea) override
    {
        const double t = Now();
        CExtRibbonPage::ArrangeGroups(dc, rcGroupArea);
        m_dArrange += Now() - t;
        ++m_nArranges;
    }
    void LayoutTabRow(CDC& dc, const CRect& rcTabRow) override
    {
        const double t = Now();
        CExtRibbonPage::LayoutTabRow(dc, rcTabRow);
        m_dTabRow += Now() - t;
    }
    void PaintClientBackground(CDC& dc) override
    {
        const double t = Now();
        CExtRibbonPage::PaintClientBackground(dc);
        m_dBackground += Now() - t;
    }
    void DoPaint(CDC* pDC) override
    {
        const double t = Now();
        CExtRibbonPage::DoPaint(pDC);
        m_dPaint += Now() - t;
        ++m_nPaints;
    }
    CSize CalcRibbonSize(int nWidth) override
    {
        ++m_nSizeQueries;
        return CExtRibbonPage::CalcRibbonSize(nWidth);
    }
    void ResetTimes()
    {
        m_dLayout = m_dMeasure = m_dArrange = m_dTabRow = m_dPaint = m_dBackground = 0;
        m_nLayouts = m_nGroupsMeasured = m_nArranges = m_nSizeQueries = m_nPaints = 0;
        g_theme = ThemeCounts();
    }
    double m_dLayout = 0;
    double m_dMeasure = 0;
    double m_dArrange = 0;
    double m_dTabRow = 0;
    double m_dPaint = 0;
    double m_dBackground = 0;
    int m_nLayouts = 0;
    int m_nGroupsMeasured = 0;
    int m_nArranges = 0;
    int m_nSizeQueries = 0;
    int m_nPaints = 0;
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

// Calls fnStep at every width of one sweep 1600 -> 300 -> 1600 in 1-pixel
// steps and answers the number of steps.
template <typename Step>
int ForEachWidth(Step fnStep)
{
    int nSteps = 0;
    for (int w = kWidest; w >= kNarrowest; --w, ++nSteps)
        fnStep(w);
    for (int w = kNarrowest + 1; w <= kWidest; ++w, ++nSteps)
        fnStep(w);
    return nSteps;
}

const int g_nSweepSteps = ForEachWidth([](int) {});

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
        ::SetWindowPos(hFrame, nullptr, 0, 0, w, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        ::UpdateWindow(hFrame);
        PumpPending();
    });
}

CFrameWnd* MakeFrame()
{
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Pregão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kWidest, kHeight)))
        return nullptr;
    return pFrame;
}

// What one frame sweep with the page cost, per step (microseconds), and
// what it asked for, per step.
struct FrameFigures
{
    double dStep = 0;
    double dLayout = 0;
    double dMeasure = 0;
    double dArrange = 0;
    double dTabRow = 0;
    double dPaint = 0;
    double dGroupPaint = 0;
    double dAreaPaint = 0;
    double dBackground = 0;
    double dButtonPaint = 0;
    double dLayouts = 0;
    double dGroupsMeasured = 0;
    double dArranges = 0;
    double dSizeQueries = 0;
    double dPaints = 0;
    double dButtonMeasures = 0;
    double dScreenFontMetrics = 0;
    double dScreenFontMetricsTime = 0;
};

FrameFigures SweepRibbonFrame(CFrameWnd* pFrame, CTimedRibbonPage& page, bool bCache, bool bKeptSkins = true)
{
    static_cast<CCountingTheme*>(g_PaintManager.GetPM())->m_ribbonSkinLayers.Enable(bKeptSkins);
    page.EnableMeasureCache(bCache);
    page.InvalidateLayout(true);
    pFrame->SetWindowPos(nullptr, 0, 0, kWidest, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    pFrame->RecalcLayout();
    PumpPending();
    page.ResetTimes();
    FrameFigures f;
    f.dStep = SweepFrame(pFrame);
    const double n = g_nSweepSteps;
    f.dLayout = page.m_dLayout / n * 1e6;
    f.dMeasure = page.m_dMeasure / n * 1e6;
    f.dArrange = page.m_dArrange / n * 1e6;
    f.dTabRow = page.m_dTabRow / n * 1e6;
    f.dPaint = page.m_dPaint / n * 1e6;
    f.dGroupPaint = g_theme.dGroupPaint / n * 1e6;
    f.dAreaPaint = g_theme.dAreaPaint / n * 1e6;
    f.dBackground = page.m_dBackground / n * 1e6;
    f.dButtonPaint = g_theme.dButtonPaint / n * 1e6;
    f.dLayouts = page.m_nLayouts / n;
    f.dGroupsMeasured = page.m_nGroupsMeasured / n;
    f.dArranges = page.m_nArranges / n;
    f.dSizeQueries = page.m_nSizeQueries / n;
    f.dPaints = page.m_nPaints / n;
    f.dScreenFontMetricsTime = g_theme.dScreenFontMetrics / n * 1e6;
    f.dButtonMeasures = g_theme.nButtonMeasures / n;
    f.dScreenFontMetrics = g_theme.nScreenFontMetrics / n;
    return f;
}

// The page's layout alone over the same widths: the page alone is resized
// without redrawing and its layouts (the ones its resize makes and one more
// asked for) are timed. The page keeps its height, so that only the width
// changes. Microseconds per step, and the layouts per step.
double SweepLayoutAlone(CTimedRibbonPage& page, bool bCache, double& dLayouts)
{
    page.EnableMeasureCache(bCache);
    page.InvalidateLayout(true);
    CRect rcPage;
    page.GetClientRect(&rcPage);
    page.SetWindowPos(nullptr, 0, 0, kWidest, rcPage.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    page.RecalcLayout();
    page.ResetTimes();
    ForEachWidth([&](int w) {
        page.SetWindowPos(nullptr, 0, 0, w, rcPage.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOREDRAW);
        page.RecalcLayout();
    });
    dLayouts = double(page.m_nLayouts) / g_nSweepSteps;
    return page.m_dLayout / g_nSweepSteps * 1e6;
}

void PrintFrame(const char* pszWhat, const FrameFigures& f, double dPlain)
{
    std::printf("  %-44s %9.1f   ratio %5.2f (target <= 3)\n", pszWhat, f.dStep, dPlain > 0 ? f.dStep / dPlain : 0.0);
    std::printf("    %-32s %9.1f\n", "page layouts", f.dLayout);
    std::printf("      %-30s %9.1f\n", "measuring the groups", f.dMeasure);
    std::printf("      %-30s %9.1f\n", "arranging the groups", f.dArrange);
    std::printf("      %-30s %9.1f\n", "the tab row", f.dTabRow);
    std::printf("    %-32s %9.1f\n", "page painting", f.dPaint);
    std::printf("      %-30s %9.1f\n", "the backgrounds", f.dBackground);
    std::printf("        %-28s %9.1f\n", "the group area's", f.dAreaPaint);
    std::printf("      %-30s %9.1f\n", "the groups", f.dGroupPaint);
    std::printf("      %-30s %9.1f\n", "the buttons (and the groups')", f.dButtonPaint);
    std::printf("    %-32s %9.1f\n", "theme metrics (layout and paint)", f.dScreenFontMetricsTime);
    std::printf("    per step: %.2f page layouts, %.1f groups measured, %.2f arrangements, %.2f size queries "
                "from the frame,\n              %.1f buttons measured by the theme, %.2f theme metrics read "
                "through a screen DC, %.2f page paints\n",
                f.dLayouts, f.dGroupsMeasured, f.dArranges, f.dSizeQueries, f.dButtonMeasures, f.dScreenFontMetrics,
                f.dPaints);
}

void PrintLayoutAlone(const char* pszWhat, double dLayout, double dLayouts, double dPlain)
{
    std::printf("  %-44s %9.1f   ratio %5.2f (target < 1; %.2f layouts per step)\n", pszWhat, dLayout,
                dPlain > 0 ? dLayout / dPlain : 0.0, dLayouts);
}

} // namespace

int main(int argc, char** argv)
{
    const bool bKeptOnly = argc > 1 && std::strcmp(argv[1], "--kept-only") == 0;
    InstallToolBarServices();
    g_PaintManager.SetPaintManager(new CCountingTheme);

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

    // Measured afresh at every layout (as before the sizes were kept), then
    // with the kept sizes.
    const double dStart = Now();
    FrameFigures uncached;
    double dLayoutUncached = 0;
    double dLayoutsUncached = 0;
    if (!bKeptOnly)
    {
        uncached = SweepRibbonFrame(pFrame, *pPage, false);
        dLayoutUncached = SweepLayoutAlone(*pPage, false, dLayoutsUncached);
    }
    const FrameFigures drawnSkins = SweepRibbonFrame(pFrame, *pPage, true, false);
    const FrameFigures cached = SweepRibbonFrame(pFrame, *pPage, true);
    double dLayoutsCached = 0;
    const double dLayoutCached = SweepLayoutAlone(*pPage, true, dLayoutsCached);

    // The plain frame.
    CFrameWnd* pPlain = MakeFrame();
    if (pPlain == nullptr)
        return 1;
    PumpPending();
    const double dPlain = SweepFrame(pPlain);

    std::printf("ribbon_layout_bench: a frame resized 1600 -> 300 -> 1600 in 1-pixel steps (%d steps), "
                "microseconds per step (the run took %.0f s)\n",
                g_nSweepSteps, Now() - dStart);
    std::printf("  %-44s %9.1f\n", "plain frame", dPlain);
    if (!bKeptOnly)
        PrintFrame("frame with the page, sizes measured", uncached, dPlain);
    PrintFrame("frame with the page, sizes kept, skins drawn", drawnSkins, dPlain);
    PrintFrame("frame with the page, sizes and skins kept", cached, dPlain);
    if (!bKeptOnly)
        PrintLayoutAlone("page layout alone, measured", dLayoutUncached, dLayoutsUncached, dPlain);
    PrintLayoutAlone("page layout alone, kept", dLayoutCached, dLayoutsCached, dPlain);
    pPage->DestroyWindow();
    pPage.reset();
    pRoot.reset();
    pFrame->DestroyWindow();
    pPlain->DestroyWindow();
    return 0;
}
