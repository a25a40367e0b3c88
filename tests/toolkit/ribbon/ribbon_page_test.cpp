// The ribbon page: installing a node tree and filing its buttons, the
// command categories, expanding and minimizing, and the layout over a theme
// whose button widths follow the buttons' sizes (fitting order, cache,
// minimized page, global steps, tab shrinking).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/tab_services.h"

#include <memory>
#include <vector>

namespace ribbon_page_test {

using ribbon_test::CFixedRibbonTheme;

// Button widths by size: large 60, medium 50, small 44; every button is 22
// high. Fixed minimized strip and strip below the ribbon.
class CLevelTheme : public CFixedRibbonTheme
{
    DECLARE_DYNCREATE(CLevelTheme)
public:
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nKind, LPARAM lParam) override
    {
        auto* pRibbonButton = dynamic_cast<CExtRibbonButton*>(pButton);
        if (pRibbonButton == nullptr || pRibbonButton->GetCmdNode() == nullptr)
        {
            CFixedRibbonTheme::MeasureRibbonButton(size, dc, pButton, nKind, lParam);
            return;
        }
        static const int kWidths[] = {44, 50, 60};
        const int nSize = pRibbonButton->GetRibbonSize();
        size.cx = kWidths[nSize >= 0 && nSize <= 2 ? nSize : 2];
        size.cy = 22;
    }
    int GetRibbonMinimizedPageHeight(CObject*, LPARAM) override { return 7; }
    int GetRibbonQuickAccessBarBelowHeight(CObject*, LPARAM) override { return 11; }
};
IMPLEMENT_DYNCREATE(CLevelTheme, CFixedRibbonTheme)

template <class TTheme>
using ThemeScope = ribbon_test::ThemeClassScope<TTheme>;

// Records the page's backgrounds too: 'A' group area, 'T' tab row.
class CPaintRecordingTheme : public CFixedRibbonTheme
{
    DECLARE_DYNCREATE(CPaintRecordingTheme)
public:
    void PaintRibbonPageBackground(CDC&, const RECT&, CObject* pPage, LPARAM) override
    {
        m_painted.emplace_back('A', pPage);
    }
    void PaintRibbonTabRowBackground(CDC&, const RECT&, const RECT&, const RECT&, CObject* pPage, LPARAM) override
    {
        m_painted.emplace_back('T', pPage);
    }
};
IMPLEMENT_DYNCREATE(CPaintRecordingTheme, CFixedRibbonTheme)

// A page with a caption band and a tab row, as the bar has.
class CBandedPage : public CExtRibbonPage
{
public:
    int GetCaptionHeight() override { return 20; }
    int GetTabRowHeight() override { return 25; }
};

// A tree: root, then groups with buttons. Every group and button gets its
// own command id from 5000.
class TreeBuilder
{
public:
    TreeBuilder() : m_root(std::make_unique<CExtRibbonNode>()) {}
    CExtRibbonNode* Root() { return m_root.get(); }
    CExtRibbonNodeGroup* AddGroup(CExtCustomizeCmdTreeNode* pParent, int nButtons, int nCollapseLevel = 26,
                                  const char* pszCaption = "")
    {
        auto* pGroup = new CExtRibbonNodeGroup(m_nNextId++, pParent, 0, pszCaption);
        pGroup->SetCollapseLevel(nCollapseLevel);
        pParent->InsertNode(nullptr, pGroup);
        for (int i = 0; i < nButtons; ++i)
        {
            const UINT nId = m_nNextId++;
            pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup));
        }
        return pGroup;
    }
    CExtCustomizeCmdTreeNode* Add(CExtCustomizeCmdTreeNode* pParent, CExtCustomizeCmdTreeNode* pNode)
    {
        pParent->InsertNode(nullptr, pNode);
        return pNode;
    }
    UINT NextId() { return m_nNextId++; }
    CExtRibbonNode* Command(CExtCustomizeCmdTreeNode* pParent)
    {
        const UINT nId = NextId();
        return new CExtRibbonNode(nId, nId, pParent);
    }

private:
    std::unique_ptr<CExtRibbonNode> m_root;
    UINT m_nNextId = 5000;
};

// ---- lists --------------------------------------------------------------------------

TEST(RibbonPageListsTest, TreeIsFiledIntoTheFourLists)
{
    ribbon_test::FixedThemeScope theme;
    TreeBuilder tree;
    auto* pTabs = tree.Add(tree.Root(), new CExtRibbonNodeTabPageCollection(tree.Root()));
    auto* pTab = tree.Add(pTabs, new CExtRibbonNodeTabPage(tree.NextId(), pTabs, "Home"));
    static_cast<CExtRibbonNodeTabPageCollection*>(pTabs)->SetSelectedPage(0);
    tree.AddGroup(pTab, 2);
    tree.AddGroup(pTab, 1);
    auto* pRight = tree.Add(tree.Root(), new CExtRibbonNodeRightButtonsCollection(tree.Root()));
    tree.Add(pRight, tree.Command(pRight));
    auto* pQuick = tree.Add(tree.Root(), new CExtRibbonNodeQuickAccessButtonsCollection(tree.Root()));
    for (int i = 0; i < 3; ++i)
        tree.Add(pQuick, tree.Command(pQuick));

    CExtRibbonPage page;
    ASSERT_TRUE(page.InstallNodeTree(tree.Root()));
    EXPECT_EQ(1, page.GetTabButtonCount());
    EXPECT_EQ(2, page.GetGroupButtonCount());
    EXPECT_EQ(1, page.GetRightButtonCount());
    // Three buttons and the chevron, which the first one made and which
    // stays last.
    ASSERT_EQ(4, page.GetQatbButtonCount());
    ASSERT_NE(nullptr, page.GetQatbChevron());
    EXPECT_TRUE(page.GetQatbChevron()->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand)));
    EXPECT_EQ(page.GetQatbChevron(), page.GetQatbButton(3));
    EXPECT_EQ(0, page.IndexOfButton(page.GetQatbChevron()));

    // The second hidden: the visible indexes skip it.
    CExtBarButton* pThird = page.GetQatbButton(2);
    page.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(3, page.GetQatbButtonCount(true));
    EXPECT_EQ(pThird, page.GetQatbButton(1, true));
    EXPECT_EQ(1, page.FindQatbButton(pThird, true));
    EXPECT_EQ(nullptr, page.GetQatbButton(3, true));

    // The same root again builds nothing; null empties the page.
    const int nButtons = page.GetButtonsCount();
    ASSERT_TRUE(page.InstallNodeTree(tree.Root()));
    EXPECT_EQ(nButtons, page.GetButtonsCount());
    EXPECT_EQ(2, page.GetGroupButtonCount());
    EXPECT_EQ(1, page.GetTabButtonCount());
    ASSERT_TRUE(page.InstallNodeTree(nullptr));
    EXPECT_EQ(0, page.GetButtonsCount());
    EXPECT_EQ(0, page.GetQatbButtonCount());
    EXPECT_EQ(nullptr, page.GetQatbChevron());
}

TEST(RibbonPageListsTest, NodeThatIsNotARibbonNodeLeavesThePageEmpty)
{
    ribbon_test::FixedThemeScope theme;
    TreeBuilder tree;
    tree.AddGroup(tree.Root(), 2);
    CExtRibbonPage page;
    ASSERT_TRUE(page.InstallNodeTree(tree.Root()));
    CExtCustomizeCmdTreeNode plain(7000, 7000);
    EXPECT_FALSE(page.SetButtonsFromNode(&plain));
    EXPECT_EQ(0, page.GetButtonsCount());
    EXPECT_EQ(0, page.GetGroupButtonCount());
    EXPECT_EQ(nullptr, page.GetInstalledRoot());
}

TEST(RibbonPageListsTest, PageSetsItsBarFlags)
{
    CExtRibbonPage page;
    EXPECT_EQ(CExtRibbonPage::kPageBarFlags, page.GetBarFlags() & CExtRibbonPage::kPageBarFlags);
    EXPECT_TRUE(page.m_bNoFrameRefresh);
    EXPECT_TRUE(page.IsExpanded());
    EXPECT_TRUE(page.IsQatbAboveRibbon());
    EXPECT_TRUE(page.IsGroupWiseCollapse());
    EXPECT_EQ(CExtRibbonPage::kNotMeasured, page.GetAvailableWidth());
}

TEST(RibbonPageListsTest, MinimizingHidesGroupsAndExpandingKeepsHiddenOnesHidden)
{
    ribbon_test::FixedThemeScope theme;
    TreeBuilder tree;
    for (int i = 0; i < 3; ++i)
        tree.AddGroup(tree.Root(), 1);
    CExtRibbonPage page;
    ASSERT_TRUE(page.InstallNodeTree(tree.Root()));
    page.GetGroupButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    page.SetExpanded(false, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(page.GetGroupButton(i)->IsVisible()) << i;
    page.SetExpanded(true, false);
    EXPECT_TRUE(page.GetGroupButton(0)->IsVisible());
    EXPECT_FALSE(page.GetGroupButton(1)->IsVisible());
    EXPECT_TRUE(page.GetGroupButton(2)->IsVisible());
}

// ---- a page with a window: categories, dirty state -----------------------------------

// A page with a tab row of 25 whose first tab is the selected one.
class CTabbedPage : public CExtRibbonPage
{
public:
    int GetTabRowHeight() override { return 25; }
    int GetSelectedTabIndex() const override { return 0; }
};

class RibbonPageWindowTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonPageTest";
    static constexpr UINT kPageId = 0xE803;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 340), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
    }
    void TearDown() override
    {
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        m_page.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    bool CreatePage(bool bVisible)
    {
        return m_page.CreateBar("Ribbon", &m_host, kPageId, WS_CHILD | CBRS_TOP | (bVisible ? WS_VISIBLE : 0)) != FALSE;
    }

    ThemeScope<CPaintRecordingTheme> m_theme{RUNTIME_CLASS(CPaintRecordingTheme)};
    CWnd m_host;
    CTabbedPage m_page;
    TreeBuilder m_tree;
};

// A command node that refuses to be listed, and records the image size it
// was asked with.
class CUnlistedNode : public CExtRibbonNode
{
public:
    CUnlistedNode(UINT nCmdID, CExtCustomizeCmdTreeNode* pParent) : CExtRibbonNode(nCmdID, nCmdID, pParent) {}
    bool BuildMenuItemText(ICustomizeCmdListBox*, ICustomizeCmdTreeSite*, CExtCmdItem*, CString&, CExtCmdIcon*, int cx,
                           int cy) override
    {
        m_sizeAsked = CSize(cx, cy);
        return false;
    }
    CSize m_sizeAsked{-1, -1};
};

// A tab's commands go into its category, each only when its node agrees to
// be listed with a 16 x 16 image: a dialog launcher and a node that refuses
// stay out.
TEST_F(RibbonPageWindowTest, TabCommandsGoIntoTheTabsCategory)
{
    ASSERT_TRUE(CreatePage(true));
    auto* pTabs = m_tree.Add(m_tree.Root(), new CExtRibbonNodeTabPageCollection(m_tree.Root()));
    auto* pHome = m_tree.Add(pTabs, new CExtRibbonNodeTabPage(m_tree.NextId(), pTabs, "Home"));
    static_cast<CExtRibbonNodeTabPageCollection*>(pTabs)->SetSelectedPage(0);
    CExtRibbonNodeGroup* pGroup = m_tree.AddGroup(pHome, 2);
    auto* pUnlisted = new CUnlistedNode(m_tree.NextId(), pGroup);
    m_tree.Add(pGroup, pUnlisted);
    m_tree.Add(pGroup, new CExtRibbonNodeDialogLauncher(m_tree.NextId(), pGroup));
    ASSERT_TRUE(m_page.InstallNodeTree(m_tree.Root()));

    CExtCustomizeCmdTreeNode* pCategory = m_page.CategoryGetRoot("Home Tab");
    ASSERT_NE(nullptr, pCategory);
    ASSERT_EQ(2, pCategory->GetNodeCount());
    EXPECT_EQ(pGroup->ElementAt(0)->GetCmdID(false), pCategory->ElementAt(0)->GetCmdID(false));
    EXPECT_EQ(pGroup->ElementAt(1)->GetCmdID(false), pCategory->ElementAt(1)->GetCmdID(false));
    EXPECT_EQ(CSize(16, 16), pUnlisted->m_sizeAsked);
    EXPECT_NE(nullptr, m_page.CategoryGetRoot("All commands"));
    CString sFormat;
    EXPECT_TRUE(g_ResourceManager->LoadString(sFormat, IDS_EXT_RIBBON_TAB_CATEGORY));
    EXPECT_STREQ("%s Tab", sFormat);
    EXPECT_NE(nullptr, m_page.MenuContextFind("Default"));
}

TEST_F(RibbonPageWindowTest, HiddenPageStaysDirtyUntilShown)
{
    ASSERT_TRUE(CreatePage(false));
    m_tree.AddGroup(m_tree.Root(), 2);
    ASSERT_TRUE(m_page.InstallNodeTree(m_tree.Root()));
    m_page.InvalidateLayout(true);
    m_page.RecalcLayout();
    EXPECT_NE(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
    m_page.ShowWindow(SW_SHOW);
    m_page.RecalcLayout();
    EXPECT_EQ(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
}

TEST_F(RibbonPageWindowTest, LayoutArrangesGroupsBelowTheTabsAndPaintsTheSelectedTabLast)
{
    ASSERT_TRUE(CreatePage(true));
    auto* pTabs = m_tree.Add(m_tree.Root(), new CExtRibbonNodeTabPageCollection(m_tree.Root()));
    std::vector<CExtCustomizeCmdTreeNode*> tabNodes;
    for (const char* pszTab : {"Home", "View", "Help"})
        tabNodes.push_back(m_tree.Add(pTabs, new CExtRibbonNodeTabPage(m_tree.NextId(), pTabs, pszTab)));
    static_cast<CExtRibbonNodeTabPageCollection*>(pTabs)->SetSelectedPage(0);
    for (int i = 0; i < 3; ++i)
        m_tree.AddGroup(tabNodes[0], 2);
    auto* pRight = m_tree.Add(m_tree.Root(), new CExtRibbonNodeRightButtonsCollection(m_tree.Root()));
    m_tree.Add(pRight, m_tree.Command(pRight));
    auto* pQuick = m_tree.Add(m_tree.Root(), new CExtRibbonNodeQuickAccessButtonsCollection(m_tree.Root()));
    m_tree.Add(pQuick, m_tree.Command(pQuick));
    ASSERT_TRUE(m_page.InstallNodeTree(m_tree.Root()));
    ASSERT_EQ(3, m_page.GetTabButtonCount());
    ASSERT_EQ(3, m_page.GetGroupButtonCount());

    // The page's size: the parent's width, tab row and group area.
    CRect rcHost;
    m_host.GetClientRect(&rcHost);
    const CSize size = m_page.CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(CSize(rcHost.Width(), 25 + m_theme.Theme().m_nAreaHeight), size);
    m_page.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_page.RecalcLayout();
    CRect rcClient;
    m_page.GetClientRect(&rcClient);

    // Groups from left to right below the tab row, less the group margins
    // (top 3, bottom 5).
    std::vector<CRect> rects;
    for (int i = 0; i < 3; ++i)
    {
        const CRect rc = m_page.GetGroupButton(i)->GetRect();
        EXPECT_EQ(25 + 3, rc.top) << i;
        // Down to the client bottom, or to the tallest group when that is
        // lower, less the bottom margin: the same band for every group.
        EXPECT_GE(rc.bottom, rcClient.bottom - 5) << i;
        if (i > 0)
        {
            EXPECT_EQ(rects.back().bottom, rc.bottom) << i;
        }
        if (i > 0)
        {
            EXPECT_GE(rc.left, rects.back().right) << i;
        }
        rects.push_back(rc);
    }
    // Tabs in the tab row from the left; the right-side button at the right.
    EXPECT_EQ(0, m_page.GetTabButton(0)->GetRect().left);
    const CRect rcTab1 = m_page.GetTabButton(1)->GetRect();
    EXPECT_EQ(m_page.GetTabButton(0)->GetRect().right, rcTab1.left);
    EXPECT_EQ(0, rcTab1.top);
    EXPECT_EQ(25, rcTab1.bottom);
    EXPECT_EQ(rcClient.right, m_page.GetRightButton(0)->GetRect().right);
    // The tool bar's own layout pass is the ribbon's: nothing moves.
    m_page.RecalcButtonsLayout();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rects[static_cast<size_t>(i)], m_page.GetGroupButton(i)->GetRect()) << i;

    // Painting: backgrounds, groups, tabs with the selected one last, the
    // right-side button (the quick-access buttons are placed by the bar).
    m_theme.Theme().m_painted.clear();
    m_page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const auto& painted = m_theme.Theme().m_painted;
    auto first = [&](const CObject* pObject, char kind) {
        for (size_t i = 0; i < painted.size(); ++i)
            if (painted[i].second == pObject && painted[i].first == kind)
                return static_cast<int>(i);
        return -1;
    };
    const std::vector<int> order = {
        first(&m_page, 'A'),
        first(&m_page, 'T'),
        first(m_page.GetGroupButton(0), 'G'),
        first(m_page.GetGroupButton(1), 'G'),
        first(m_page.GetGroupButton(2), 'G'),
        first(m_page.GetTabButton(1), 'B'),
        first(m_page.GetTabButton(2), 'B'),
        first(m_page.GetTabButton(0), 'B'),
        first(m_page.GetRightButton(0), 'B'),
    };
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_GE(order[i], 0) << i;
        if (i > 0)
        {
            EXPECT_LT(order[i - 1], order[i]) << i;
        }
    }

    // Minimized: no group area background and no group is painted.
    m_page.SetExpanded(false, false);
    m_theme.Theme().m_painted.clear();
    m_page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(-1, first(&m_page, 'A'));
    EXPECT_EQ(-1, first(m_page.GetGroupButton(0), 'G'));
    EXPECT_GE(first(m_page.GetTabButton(0), 'B'), 0);
}

// ---- layout over the level theme ------------------------------------------------------

// Groups of two buttons (default rules: level 30 large, 28 medium, 27
// small), collapse levels as given.
class RibbonLayoutTest : public ::testing::Test
{
protected:
    void Build(const std::vector<int>& collapseLevels)
    {
        for (const int nCollapse : collapseLevels)
            m_tree.AddGroup(m_tree.Root(), 2, nCollapse);
        ASSERT_TRUE(m_page.InstallNodeTree(m_tree.Root()));
        m_page.RecalcCollapseRange();
    }
    // Fits into the width; true when the groups were (re)arranged.
    bool Fit(int nWidth)
    {
        CRect rc(0, 0, nWidth, 100);
        return m_page.FitGroups(m_dc, rc);
    }
    int Level(int nGroup)
    {
        return static_cast<CExtRibbonNode*>(m_page.GetGroupButton(nGroup)->ChildGet(0)->GetCmdNode())->GetLevel();
    }
    bool Collapsed(int nGroup) { return m_page.GetGroupButton(nGroup)->IsCollapsed(); }
    std::vector<CRect> GroupRects()
    {
        std::vector<CRect> rects;
        for (int i = 0; i < m_page.GetGroupButtonCount(); ++i)
            rects.push_back(m_page.GetGroupButton(i)->GetRect());
        return rects;
    }

    ThemeScope<CLevelTheme> m_theme{RUNTIME_CLASS(CLevelTheme)};
    CClientDC m_dc{nullptr}; // the screen
    TreeBuilder m_tree;
    CExtRibbonPage m_page;
};

TEST_F(RibbonLayoutTest, CollapseRangeSpansRulesAndCollapseLevels)
{
    Build({26, 31, 29});
    EXPECT_EQ(31, m_page.GetHighestLevel());
    EXPECT_EQ(26, m_page.GetLowestLevel());
}

// A collapse level a program set far above the levels (the value of a
// damaged archive) counts as the last level: the fitting walks 32 levels at
// most, and the group still collapses when nothing else fits.
TEST_F(RibbonLayoutTest, ACollapseLevelAboveTheLevelsIsWalkedAsTheLast)
{
    Build({26, 0x0800001E, 29});
    ASSERT_EQ(CExtRibbonNode::kMaxLevel, m_page.GetHighestLevel());
    EXPECT_EQ(26, m_page.GetLowestLevel());
    for (const bool bGroupWise : {true, false})
    {
        SCOPED_TRACE(bGroupWise);
        m_page.SetGroupWiseCollapse(bGroupWise);
        m_page.ResetLayoutCache();
        ASSERT_TRUE(Fit(20));
        EXPECT_TRUE(Collapsed(1));
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(Level(i), int(CExtRibbonNode::kMaxLevel)) << i;
    }
}

// From wide to narrow on fresh pages: the last groups shrink first, no group
// is more than one level below another that is not collapsed, collapsing
// starts only in the collapsing pass and from the last group, and collapse
// level 31 never collapses.
TEST_F(RibbonLayoutTest, FittingOrderHoldsAtEveryWidth)
{
    Build({26, 26, 31, 26});
    bool bSawLevels = false;
    bool bSawCollapse = false;
    for (int nWidth = 700; nWidth >= 20; nWidth -= 3)
    {
        m_page.ResetLayoutCache();
        ASSERT_TRUE(Fit(nWidth));
        const bool bCollapsing = (m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_COLLAPSING) != 0;
        EXPECT_FALSE(Collapsed(2)) << nWidth;
        int nMax = -1;
        int nMin = 99;
        for (int i = 0; i < 4; ++i)
        {
            if (Collapsed(i))
            {
                EXPECT_TRUE(bCollapsing) << nWidth;
                bSawCollapse = true;
                continue;
            }
            nMax = std::max(nMax, Level(i));
            nMin = std::min(nMin, Level(i));
        }
        EXPECT_LE(nMax - nMin, 1) << nWidth;
        if (!bCollapsing)
        {
            for (int i = 0; i + 1 < 4; ++i)
                EXPECT_GE(Level(i), Level(i + 1)) << nWidth << " group " << i;
            if (nMax != nMin)
                bSawLevels = true;
            if (m_page.GetFittedWidth() > nWidth)
                ADD_FAILURE() << "not collapsing but too wide at " << nWidth;
        }
        // Among groups that can collapse, a collapsed one has only collapsed
        // ones after it.
        if (Collapsed(0))
        {
            EXPECT_TRUE(Collapsed(1) && Collapsed(3)) << nWidth;
        }
        if (Collapsed(1))
        {
            EXPECT_TRUE(Collapsed(3)) << nWidth;
        }
    }
    EXPECT_TRUE(bSawLevels);
    EXPECT_TRUE(bSawCollapse);
}

TEST_F(RibbonLayoutTest, CacheKeepsGroupsInPlaceAndWideningStartsAgain)
{
    Build({26, 26, 26});
    ASSERT_TRUE(Fit(1000));
    const int nFull = m_page.GetFittedWidth();
    // Narrow enough that the last group must shrink.
    ASSERT_TRUE(Fit(nFull - 5));
    const std::vector<CRect> rects = GroupRects();
    const int nFitted = m_page.GetFittedWidth();
    ASSERT_LE(nFitted, nFull - 5);
    // The last group went to the medium size first; the others only one
    // level down, where their size does not change.
    EXPECT_EQ(28, Level(2));
    EXPECT_EQ(29, Level(0));

    // The same width, and a smaller one that still fits: nothing moves.
    EXPECT_FALSE(Fit(nFull - 5));
    EXPECT_FALSE(Fit(nFitted));
    EXPECT_EQ(nFitted, m_page.GetAvailableWidth());
    EXPECT_EQ(rects, GroupRects());

    // Wider again: back to the highest level before fitting.
    ASSERT_TRUE(Fit(nFull + 50));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(30, Level(i)) << i;
    EXPECT_EQ(nFull, m_page.GetFittedWidth());

    // After a collapse, widening restores the full layout too.
    ASSERT_TRUE(Fit(60));
    EXPECT_TRUE(Collapsed(2));
    ASSERT_TRUE(Fit(nFull));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Collapsed(i)) << i;
        EXPECT_EQ(30, Level(i)) << i;
        EXPECT_TRUE(m_page.GetGroupButton(i)->ChildGet(0)->IsVisible()) << i;
    }
}

TEST_F(RibbonLayoutTest, MinimizedPageMeasuresNoGroupAndShrinksToItsBands)
{
    TreeBuilder tree;
    CBandedPage page;
    tree.AddGroup(tree.Root(), 2);
    ASSERT_TRUE(page.InstallNodeTree(tree.Root()));
    ribbon_test::CFixedRibbonTheme& theme = *static_cast<ribbon_test::CFixedRibbonTheme*>(g_PaintManager.GetPM());
    EXPECT_EQ(20 + 25 + theme.m_nAreaHeight, page.CalcRibbonSize(500).cy);

    page.SetExpanded(false, false);
    CSize size(1, 1);
    int nCount = -1;
    page.MeasureGroups(size, m_dc, 0, 0, nCount);
    EXPECT_EQ(CSize(0, 0), size);
    EXPECT_EQ(0, nCount);
    // Caption, tab row and the minimized strip (quick-access bar above).
    EXPECT_EQ(CSize(500, 20 + 25 + 7), page.CalcRibbonSize(500));
    // Below the ribbon: no strip, the quick-access strip instead.
    page.SetQatbAboveRibbon(false, false);
    EXPECT_EQ(20 + 25 + 0 + 11, page.CalcRibbonSize(500).cy);
}

TEST_F(RibbonLayoutTest, GlobalModeStepsOneChangeAtATime)
{
    Build({26, 26});
    m_page.SetGroupWiseCollapse(false);
    std::vector<int> before;
    for (int g = 0; g < 2; ++g)
        for (int b = 0; b < 2; ++b)
            before.push_back(
                static_cast<CExtRibbonNode*>(m_page.GetGroupButton(g)->ChildGet(b)->GetCmdNode())->GetLevel());
    EXPECT_EQ(1, m_page.StepCollapse(nullptr, 28, 1, false, false));
    std::vector<int> after;
    for (int g = 0; g < 2; ++g)
        for (int b = 0; b < 2; ++b)
            after.push_back(
                static_cast<CExtRibbonNode*>(m_page.GetGroupButton(g)->ChildGet(b)->GetCmdNode())->GetLevel());
    // Only the last button of the last group went down.
    EXPECT_EQ((std::vector<int>{30, 30, 30, 28}), after);
    EXPECT_EQ((std::vector<int>{30, 30, 30, 30}), before);

    // The whole global fitting ends with a width that fits.
    m_page.ResetLayoutCache();
    ASSERT_TRUE(Fit(1000));
    const int nFull = m_page.GetFittedWidth();
    m_page.ResetLayoutCache();
    ASSERT_TRUE(Fit(nFull - 5));
    EXPECT_LE(m_page.GetFittedWidth(), nFull - 5);
}

// ---- the tab row --------------------------------------------------------------------

struct TabCase
{
    std::vector<int> widths;
    int nSpace;
    std::vector<int> expected;
    int nAlpha;
};

// A tab as wide as the theme's size for it (a real tab measures its text).
class CThemeSizedTab : public CExtRibbonButtonTabPage
{
public:
    explicit CThemeSizedTab(CExtToolControlBar* pBar) : CExtRibbonButtonTabPage(pBar, 0) {}
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override
    {
        return CExtRibbonButton::MeasureButton(dc, nMinCx, nMinCy, bHorizontal);
    }
};

TEST(RibbonTabRowTest, TabsShrinkEvenlyDownToTwentyPixels)
{
    ribbon_test::FixedThemeScope theme;
    CClientDC dc(nullptr);
    const TabCase cases[] = {
        {{100, 100}, 300, {100, 100}, 0}, {{100, 100}, 150, {75, 75}, 0}, // 255 - MulDiv(150, 255, 200) = 64: not above 64
        {{100, 100}, 100, {50, 50}, 127}, {{100, 30}, 60, {40, 20}, 137}, {{15, 100}, 50, {15, 35}, 144},
        {{100, 100}, 30, {20, 20}, 217},  {{100, 100}, 0, {20, 20}, 255},
    };
    for (const TabCase& c : cases)
    {
        CExtRibbonPage page;
        std::vector<CExtBarButton*> tabs;
        for (const int nWidth : c.widths)
        {
            auto* pTab = new CThemeSizedTab(&page);
            theme.Theme().m_sizes[pTab] = CSize(nWidth, 22);
            ASSERT_TRUE(page.InsertButton(-1, pTab, false));
            tabs.push_back(pTab);
        }
        page.LayoutTabRow(dc, CRect(10, 5, 10 + c.nSpace, 30));
        int x = 10;
        for (size_t i = 0; i < tabs.size(); ++i)
        {
            EXPECT_EQ(CRect(x, 5, x + c.expected[i], 30), tabs[i]->GetRect()) << c.nSpace << " tab " << i;
            x += c.expected[i];
        }
        EXPECT_EQ(c.nAlpha, page.GetTabSeparatorAlpha()) << c.nSpace;
        // The tab painters read that intensity from each tab.
        for (CExtBarButton* pTab : tabs)
        {
            auto* pServices = dynamic_cast<CExtRibbonTabPageThemeServices*>(pTab);
            ASSERT_NE(nullptr, pServices);
            EXPECT_EQ(c.nAlpha, pServices->GetRibbonTabSeparatorAlpha()) << c.nSpace;
            EXPECT_FALSE(pServices->IsRibbonTabHighlighted());
        }
        theme.Theme().m_sizes.clear();
    }
}

} // namespace ribbon_page_test
