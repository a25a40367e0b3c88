// The sizes the page keeps between layouts: a page that keeps them (and the
// walk it made when widening) and one that measures every button at every
// layout arrange the same tree the same way at every width of two sweeps
// down and up again (with a caption and command texts changed on the way);
// a sweep made again asks the theme for no button size and no group metric
// until the page measures afresh; a button's control window moves only
// when the button did; and the
// inline galleries lay their items out again at every layout, also when the
// groups stay where they are.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ribbon_layout_cache_test {

using ThemeScope = ribbon_test::ThemeClassScope<>;

// The Luna-Blue theme counting the button sizes it measures and the group
// metrics it reads (each through a screen DC).
class CCountingLunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
    DECLARE_DYNCREATE(CCountingLunaBlue)
public:
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam) override
    {
        ++s_nButtonSizes;
        CExtPaintManagerOffice2007_R2_LunaBlue::MeasureRibbonButton(size, dc, pButton, nLayoutKind, lParam);
    }
    int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam) override
    {
        ++s_nGroupMetrics;
        return CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonGroupAreaHeight(pButton, lParam);
    }
    int GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam) override
    {
        ++s_nGroupMetrics;
        return CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonGroupCaptionHeight(pButton, lParam);
    }
    static int s_nButtonSizes;
    static int s_nGroupMetrics;
};
IMPLEMENT_DYNCREATE(CCountingLunaBlue, CExtPaintManagerOffice2007_R2_LunaBlue)
int CCountingLunaBlue::s_nButtonSizes = 0;
int CCountingLunaBlue::s_nGroupMetrics = 0;

// A page in a host window of its own, over its own copy of the tree: groups
// of commands with texts of different lengths and collapse levels falling
// from the first group to the last, one with a dialog launcher, and a tool
// group with a plain command (its text shows at the higher levels only).
struct HostedPage : ribbon_test::HostedPageBase
{
    HostedPage(const char* pszProfile, int nTop) : HostedPageBase(pszProfile, CRect(0, nTop, 1300, nTop + 200))
    {
        static const char* const kCaptions[] = {"Lotes", "Lances e propostas", "Sala", "Exibir", "Ferramentas"};
        static const char* const kCommands[] = {"Enviar lance", "Desistir", "Detalhes do lote", "Histórico", "Ok"};
        UINT nId = 9000;
        for (int g = 0; g < 5; ++g)
        {
            const bool bTools = g == 4;
            CExtRibbonNodeGroup* pGroup = bTools ? new CExtRibbonNodeToolGroup(nId++, &root, 0, kCaptions[g])
                                                 : new CExtRibbonNodeGroup(nId++, &root, 0, kCaptions[g]);
            pGroup->SetCollapseLevel(bTools ? CExtRibbonPage::kNeverCollapse : 24 - g);
            root.InsertNode(nullptr, pGroup);
            for (int b = 0; b < 3 + g % 3; ++b, ++nId)
            {
                CExtRibbonNode* pNode = bTools ? new CExtRibbonNodeToolButton(nId, pGroup, 0, kCommands[b])
                                               : new CExtRibbonNode(nId, nId, pGroup, 0, kCommands[(b + g) % 5]);
                pGroup->InsertNode(nullptr, pNode);
            }
            if (bTools)
                pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, kCommands[0]));
            else if (g == 1)
                pGroup->InsertNode(nullptr, new CExtRibbonNodeDialogLauncher(nId, pGroup));
            ++nId;
        }
        EXPECT_TRUE(page.InstallNodeTree(&root));
    }
    std::string Arrangement() { return ribbon_test::ButtonArrangement(page); }
};

// Widths from wide to narrow (every group collapsed at the end) and back,
// in uneven steps.
std::vector<int> SweepWidths()
{
    std::vector<int> widths;
    for (int w = 1250; w >= 60; w -= 13)
        widths.push_back(w);
    for (int w = 67; w <= 1250; w += 17)
        widths.push_back(w);
    return widths;
}

TEST(RibbonLayoutCacheTest, KeptAndFreshlyMeasuredSizesArrangeTheSameAtEveryWidth)
{
    ThemeScope theme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    HostedPage kept("RibbonLayoutCacheKept", 0);
    HostedPage measured("RibbonLayoutCacheMeasured", 250);
    measured.page.EnableMeasureCache(false);
    ASSERT_TRUE(kept.page.IsMeasureCacheEnabled());

    // Two sweeps. A caption and command texts change with no word to the
    // page: half-way down the first sweep, and half-way up the second, when
    // the page has widened over the same texts already.
    const std::vector<int> sweep = SweepWidths();
    std::vector<int> widths = sweep;
    widths.insert(widths.end(), sweep.begin(), sweep.end());
    const size_t nFirstChange = sweep.size() / 3;
    const size_t nSecondChange = sweep.size() + sweep.size() * 3 / 4;
    bool bSawCollapsed = false;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        for (HostedPage* p : {&kept, &measured})
        {
            if (i == nFirstChange)
            {
                p->root.ElementAt(1)->SetTextInToolbar("Lances");
                p->root.ElementAt(0)->ElementAt(0)->SetTextInToolbar("Enviar um lance maior");
            }
            else if (i == nSecondChange)
            {
                p->root.ElementAt(1)->SetTextInToolbar("Lances, propostas e lotes");
                p->root.ElementAt(0)->ElementAt(0)->SetTextInToolbar("Lance");
                p->root.ElementAt(4)->ElementAt(4)->SetTextInToolbar("Enviar o lance agora");
            }
        }
        kept.LayOut(widths[i]);
        measured.LayOut(widths[i]);
        const std::string sKept = kept.Arrangement();
        ASSERT_EQ(measured.Arrangement(), sKept) << "width " << widths[i] << " at " << i;
        bSawCollapsed = bSawCollapsed || sKept.find('C') != std::string::npos;
    }
    EXPECT_TRUE(bSawCollapsed);
}

TEST(RibbonLayoutCacheTest, ASweepMadeAgainAsksTheThemeForNothingUntilThePageMeasuresAfresh)
{
    ThemeScope theme(RUNTIME_CLASS(CCountingLunaBlue));
    HostedPage hosted("RibbonLayoutCacheCounted", 0);
    const std::vector<int> widths = SweepWidths();
    const auto sweep = [&] {
        CCountingLunaBlue::s_nButtonSizes = CCountingLunaBlue::s_nGroupMetrics = 0;
        for (const int w : widths)
            hosted.LayOut(w);
    };
    sweep();
    const std::string sFirst = hosted.Arrangement();

    // Every button was measured at every level it took, once (the page's
    // first layouts may have taken them all already).
    sweep();
    EXPECT_EQ(0, CCountingLunaBlue::s_nButtonSizes);
    EXPECT_EQ(0, CCountingLunaBlue::s_nGroupMetrics);
    EXPECT_EQ(sFirst, hosted.Arrangement());

    // Told to measure afresh, the page asks again.
    hosted.page.InvalidateLayout(true);
    sweep();
    EXPECT_GT(CCountingLunaBlue::s_nButtonSizes, 0);
    EXPECT_GT(CCountingLunaBlue::s_nGroupMetrics, 0);
    EXPECT_EQ(sFirst, hosted.Arrangement());
}

TEST(RibbonLayoutCacheTest, ControlWindowMovesOnlyWithItsButton)
{
    ThemeScope theme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    HostedPage hosted("RibbonLayoutCacheControl", 0);
    CExtBarButton* pButton = hosted.page.GetGroupButton(0)->ChildGet(0);
    const HWND hEdit =
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, hosted.page.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    pButton->AttachCtrl(hEdit, false);
    const auto placed = [&] {
        CRect rc;
        ::GetWindowRect(hEdit, &rc);
        hosted.page.ScreenToClient(&rc);
        return rc;
    };
    hosted.LayOut(1250);
    hosted.page.InvalidateLayout();
    ASSERT_TRUE(::IsWindowVisible(hEdit));
    EXPECT_EQ(pButton->GetRect(), placed());

    // What gives the window its button's rectangle (the buttons' own
    // placing only moves it, along every measurement), and what enables or
    // disables it.
    test_support::MessageRecorder recorder;
    recorder.SetFilter([](const test_support::RecordedMessage& m) {
        if (m.message == WM_ENABLE)
            return true;
        return m.message == WM_WINDOWPOSCHANGING &&
               (reinterpret_cast<const WINDOWPOS*>(m.lParam)->flags & SWP_NOSIZE) == 0;
    });
    ASSERT_TRUE(recorder.Subclass(hEdit));
    // Laid out and arranged again where it was: the window is left alone.
    hosted.page.InvalidateLayout();
    EXPECT_EQ(0, recorder.Count(WM_WINDOWPOSCHANGING)) << recorder.Dump();
    EXPECT_EQ(0, recorder.Count(WM_ENABLE));

    // Its group collapsed, the window hides; wide again, it is back in place.
    hosted.LayOut(60);
    ASSERT_TRUE(hosted.page.GetGroupButton(0)->IsCollapsed());
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    hosted.LayOut(1250);
    EXPECT_TRUE(::IsWindowVisible(hEdit));
    EXPECT_EQ(pButton->GetRect(), placed());
    recorder.Unsubclass(hEdit);
}

TEST(RibbonLayoutCacheTest, InlineGalleryLaysItsItemsOutAgainWhenTheGroupsStay)
{
    HostedPage hosted("RibbonLayoutCacheGallery", 0);
    CExtRibbonNode root;
    auto* pGroup = new CExtRibbonNodeGroup(9500, &root, 0, "Estilos");
    root.InsertNode(nullptr, pGroup);
    auto* pGallery = new CExtRibbonNodeGallery(9501, pGroup, 0, "Estilos rápidos");
    pGallery->SetSizeRules(
        {static_cast<DWORD>(180) << CExtRibbonNode::RULE_SIZE_SHIFT | static_cast<DWORD>(CExtRibbonPage::kFullLevel)});
    pGallery->SetSize(180, 0);
    pGallery->SetSize(180, 1);
    pGroup->InsertNode(nullptr, pGallery);
    ASSERT_TRUE(hosted.page.InstallNodeTree(&root));
    hosted.LayOut(800);
    test_support::PumpPending();
    CExtRibbonButtonGallery* pButton = nullptr;
    for (int i = 0; i < hosted.page.GetButtonsCount() && pButton == nullptr; ++i)
        pButton = dynamic_cast<CExtRibbonButtonGallery*>(hosted.page.GetButton(i));
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& wnd = pButton->GetInplaceGalleryWnd();
    ASSERT_NE(nullptr, wnd.GetSafeHwnd());

    // Its content changed: the next layout of the page at the same width
    // moves no group, and the gallery lays out all the same.
    wnd.UpdateToolBoxWnd(false, false);
    ASSERT_NE(0, wnd.GetInternalFlags() & CExtToolBoxWnd::TBF_LAYOUT_NEEDED);
    const CRect rcGroup = hosted.page.GetGroupButton(0)->GetRect();
    hosted.page.RecalcLayout();
    EXPECT_EQ(rcGroup, hosted.page.GetGroupButton(0)->GetRect());
    EXPECT_EQ(0, wnd.GetInternalFlags() & CExtToolBoxWnd::TBF_LAYOUT_NEEDED);
    hosted.page.InstallNodeTree(nullptr);
}

} // namespace ribbon_layout_cache_test
