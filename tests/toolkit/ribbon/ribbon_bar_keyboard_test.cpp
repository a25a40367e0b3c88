// The ribbon bar's keyboard: the navigation table across the file button,
// the quick-access buttons, the tabs, the right-side buttons and the groups;
// the Tab order; key-tip mode refused while the application is deactivated;
// a tab activated by its key tip (group tips, or the page popup of a
// minimized ribbon taking the tips over) and the tab's selected look.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

namespace ribbon_bar_keyboard_test {

using ribbon_bar_test::BarTree;
using ribbon_test::FixedThemeScope;

class RibbonBarKeyboardTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonBarKeyboardTest";

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 400), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_bar.CreateBar("Ribbon", &m_host, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
        const CSize size = m_bar.CalcFixedLayout(TRUE, TRUE);
        m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.RecalcLayout();
    }
    void TearDown() override
    {
        m_bar.HideKeyTips();
        if (m_bar.GetSafeHwnd() != nullptr)
            m_bar.DestroyWindow();
        m_bar.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    int Index(CExtBarButton* pButton) const { return m_bar.IndexOfButton(pButton); }

    FixedThemeScope m_theme;
    CWnd m_host;
    CExtRibbonBar m_bar;
    BarTree m_tree;
};

TEST_F(RibbonBarKeyboardTest, NavigationCrossesTheRibbonsSections)
{
    enum From
    {
        NONE,
        FIRST_TAB,
        LAST_TAB,
        FIRST_RIGHT,
        FILE_BUTTON
    };
    enum To
    {
        TO_FILE,
        TO_TAB0,
        TO_TAB1,
        TO_TAB2,
        TO_FIRST_RIGHT,
        TO_LAST_RIGHT,
        TO_LAST_QATB
    };
    struct Case
    {
        const char* name;
        bool bExpanded;
        UINT nKey;
        From from;
        To to;
    };
    const Case cases[] = {
        {"Alt on a minimized ribbon", false, VK_MENU, NONE, TO_FILE},
        {"Alt on an expanded ribbon", true, VK_MENU, NONE, TO_TAB0},
        {"Right from a tab", true, VK_RIGHT, FIRST_TAB, TO_TAB1},
        {"Right on the last tab", true, VK_RIGHT, LAST_TAB, TO_FIRST_RIGHT},
        {"Left on the first right-side button", true, VK_LEFT, FIRST_RIGHT, TO_TAB2},
        {"Left on the first tab", true, VK_LEFT, FIRST_TAB, TO_LAST_QATB},
        {"Left on the file button", true, VK_LEFT, FILE_BUTTON, TO_LAST_RIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_bar.SetMinimizedPopupMode(false);
        m_bar.SetExpandedAndRelayout(c.bExpanded);
        ASSERT_TRUE(m_bar.SelectTab(c.from == LAST_TAB ? 2 : 0, false));
        m_bar.SetExpandedAndRelayout(c.bExpanded);
        CExtBarButton* pFrom = nullptr;
        switch (c.from)
        {
        case NONE:
            break;
        case FIRST_TAB:
            pFrom = m_bar.GetTabButton(0);
            break;
        case LAST_TAB:
            pFrom = m_bar.GetTabButton(2);
            break;
        case FIRST_RIGHT:
            pFrom = m_bar.GetRightButton(0);
            break;
        case FILE_BUTTON:
            pFrom = m_bar.GetFileButton();
            break;
        }
        CExtBarButton* pExpected = nullptr;
        int nSelected = m_bar.GetSelectedTabIndex();
        switch (c.to)
        {
        case TO_FILE:
            pExpected = m_bar.GetFileButton();
            break;
        case TO_TAB0:
        case TO_TAB1:
        case TO_TAB2:
            nSelected = c.to - TO_TAB0;
            pExpected = m_bar.GetTabButton(nSelected);
            break;
        case TO_FIRST_RIGHT:
            pExpected = m_bar.GetRightButton(0);
            break;
        case TO_LAST_RIGHT:
            pExpected = m_bar.GetRightButton(m_bar.GetRightButtonCount() - 1);
            break;
        case TO_LAST_QATB:
            for (int i = 0; i < m_bar.GetQatbButtonCount(); ++i)
                if (m_bar.GetQatbButton(i)->IsKeyTipTarget())
                    pExpected = m_bar.GetQatbButton(i);
            break;
        }
        ASSERT_NE(nullptr, pExpected);
        EXPECT_EQ(Index(pExpected), m_bar.OnKeyNavigate(c.nKey, pFrom != nullptr ? Index(pFrom) : -1));
        // A tab reached by the keyboard is selected.
        EXPECT_EQ(nSelected, m_bar.GetSelectedTabIndex());
    }
    // The menu bar's keyboard asks the tool bar's navigation step: the page
    // answers it with the ribbon's navigation.
    m_bar.SetExpandedAndRelayout(true);
    ASSERT_TRUE(m_bar.SelectTab(1, false));
    CExtToolControlBar& toolBar = m_bar;
    EXPECT_EQ(Index(m_bar.GetTabButton(1)), toolBar.HandleNavigationKey(VK_MENU, -1));
    // Its last word on a step is the ribbon's: Left and Right never go from
    // a button nested in a group into a tab; other steps may.
    int nNested = -1;
    for (int i = 0; i < m_bar.GetButtonsCount() && nNested < 0; ++i)
        if (m_bar.GetButton(i)->GetParentButton() != nullptr)
            nNested = i;
    ASSERT_GE(nNested, 0);
    const int nTab = Index(m_bar.GetTabButton(0));
    EXPECT_FALSE(toolBar.AcceptNavigationTarget(VK_LEFT, 1, nNested, nTab));
    EXPECT_FALSE(toolBar.AcceptNavigationTarget(VK_RIGHT, 3, nNested, nTab));
    EXPECT_TRUE(toolBar.AcceptNavigationTarget(VK_UP, 1, nNested, nTab));
    EXPECT_TRUE(toolBar.AcceptNavigationTarget(VK_LEFT, 1, Index(m_bar.GetTabButton(1)), nTab));
}

TEST_F(RibbonBarKeyboardTest, TabOrderGoesFileQuickAccessTabRightSideGroups)
{
    std::vector<CExtBarButton*> order;
    ASSERT_TRUE(m_bar.CollectNavigableButtons(order));
    std::vector<CExtBarButton*> expected = {m_bar.GetFileButton()};
    CExtBarButton* pLastQatb = nullptr;
    for (int i = 0; i < m_bar.GetQatbButtonCount(); ++i)
        if (m_bar.GetQatbButton(i)->IsKeyTipTarget())
            expected.push_back(pLastQatb = m_bar.GetQatbButton(i));
    expected.push_back(m_bar.GetTabButton(0));
    for (int i = 0; i < m_bar.GetRightButtonCount(); ++i)
        expected.push_back(m_bar.GetRightButton(i));
    ASSERT_GT(order.size(), expected.size());
    EXPECT_EQ(expected, std::vector<CExtBarButton*>(order.begin(), order.begin() + expected.size()));
    // The rest are the group buttons' buttons; no other tab takes part.
    for (size_t i = expected.size(); i < order.size(); ++i)
        EXPECT_LT(m_bar.FindTabButton(order[i]), 0) << i;
    // Below the ribbon the quick-access buttons come last.
    m_bar.SetQatbAboveRibbon(false);
    ASSERT_TRUE(m_bar.CollectNavigableButtons(order));
    EXPECT_EQ(m_bar.GetTabButton(0), order[1]);
    EXPECT_EQ(pLastQatb, order.back());
}

TEST_F(RibbonBarKeyboardTest, KeyTipModeWaitsForAPendingDeactivation)
{
    m_host.SetActiveWindow();
    test_support::PumpPending();
    // A deactivation of the application waiting in the queue refuses it.
    ASSERT_TRUE(m_host.PostMessage(WM_ACTIVATEAPP, FALSE, 0));
    m_bar.ShowKeyTips(nullptr);
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    test_support::PumpPending();
    m_host.SetActiveWindow();
    // Then the top-level tips come first, the quick-access buttons numbered
    // afresh; leaving keeps the top level for next time.
    ASSERT_TRUE(m_bar.IsNextKeyTipsTop());
    m_bar.ShowKeyTips(nullptr);
    EXPECT_TRUE(m_bar.IsKeyTipMode());
    for (int i = 0; i < 2; ++i)
    {
        CExtCustomizeCmdKeyTip* pTip = m_bar.GetQatbButton(i)->GetKeyTipObject();
        ASSERT_NE(nullptr, pTip) << i;
        EXPECT_STREQ(i == 0 ? "1" : "2", pTip->GetText()) << i;
    }
    m_bar.SetNextKeyTipsTop(false);
    m_bar.HideKeyTips();
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    EXPECT_TRUE(m_bar.IsNextKeyTipsTop());
}

// Key tips on the tabs ("H", "V", "P") and on every group command ("1", "2").
void GiveKeyTips(BarTree& tree)
{
    CExtCustomizeCmdKeyTip tip;
    const char* const kTabTips[] = {"H", "V", "P"};
    for (int t = 0; t < BarTree::kTabs; ++t)
    {
        CExtCustomizeCmdTreeNode* pTab = tree.Tabs()->ElementAt(t);
        tip.AssignText(kTabTips[t]);
        pTab->SetKeyTip(&tip);
        for (int g = 0; g < pTab->GetNodeCount(); ++g)
            for (int b = 0; b < pTab->ElementAt(g)->GetNodeCount(); ++b)
            {
                tip.AssignText(b == 0 ? "1" : "2");
                pTab->ElementAt(g)->ElementAt(b)->SetKeyTip(&tip);
            }
    }
}

bool TipShown(CExtBarButton* pButton)
{
    const CExtPopupKeyTipWnd* pWnd = pButton->GetKeyTipWnd();
    return pWnd != nullptr && ::IsWindowVisible(pWnd->GetSafeHwnd());
}

// The tips shown among the children of the page's groups.
int GroupChildTipsShown(CExtRibbonPage& page)
{
    int nShown = 0;
    for (int i = 0; i < page.GetButtonsCount(); ++i)
        if (page.GetButton(i)->GetParentButton() != nullptr && TipShown(page.GetButton(i)))
            ++nShown;
    return nShown;
}

TEST_F(RibbonBarKeyboardTest, ATabsKeyTipSelectsItAndShowsTheGroupTips)
{
    m_bar.InstallNodeTree(nullptr);
    GiveKeyTips(m_tree);
    ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
    m_bar.RecalcLayout();
    m_host.SetForegroundWindow();
    m_host.SetActiveWindow();
    test_support::PumpPending();

    m_bar.ShowKeyTips(true, false);
    ASSERT_TRUE(m_bar.IsKeyTipMode());
    ASSERT_TRUE(TipShown(m_bar.GetTabButton(0)));
    m_bar.GetTabButton(1)->ActivateByKeyTip();
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
    EXPECT_TRUE(m_bar.IsKeyTipMode());
    EXPECT_FALSE(m_bar.IsNextKeyTipsTop());
    EXPECT_FALSE(TipShown(m_bar.GetTabButton(0)));
    EXPECT_EQ(BarTree::kGroupsPerTab * 2, GroupChildTipsShown(m_bar));
    m_bar.HideKeyTips();
}

TEST_F(RibbonBarKeyboardTest, OnAMinimizedRibbonATabsKeyTipHandsTheTipsToItsPagePopup)
{
    m_bar.InstallNodeTree(nullptr);
    GiveKeyTips(m_tree);
    ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
    m_bar.SetMinimizedPopupMode(true);
    m_bar.SetExpanded(false, false);
    m_bar.RecalcLayout();
    m_host.SetForegroundWindow();
    m_host.SetActiveWindow();
    test_support::PumpPending();
    auto* pTab = static_cast<CExtRibbonButtonTabPage*>(m_bar.GetTabButton(2));
    EXPECT_FALSE(pTab->IsSelectedLook()) << "a minimized ribbon shows no page";

    m_bar.ShowKeyTips(true, false);
    ASSERT_TRUE(m_bar.IsKeyTipMode());
    pTab->ActivateByKeyTip();
    EXPECT_EQ(2, m_bar.GetSelectedTabIndex());
    EXPECT_FALSE(m_bar.IsExpanded());
    CExtRibbonPopupMenuWnd* pPopup = m_bar.GetMinimizedPopup();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_NE(nullptr, pPopup->GetSafeHwnd());
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    EXPECT_FALSE(TipShown(pTab));
    CExtRibbonPage& popupPage = pPopup->GetPage();
    EXPECT_TRUE(popupPage.IsKeyTipMode());
    EXPECT_EQ(BarTree::kGroupsPerTab * 2, GroupChildTipsShown(popupPage));
    // The tab looks selected while its page shows in the popup, and no
    // longer once the popup and the tracking are gone.
    EXPECT_TRUE(pTab->IsSelectedLook());
    EXPECT_FALSE(static_cast<CExtRibbonButtonTabPage*>(m_bar.GetTabButton(0))->IsSelectedLook());
    m_bar.CloseOwnPopups();
    CExtToolControlBar::CancelAllBarsTracking();
    EXPECT_FALSE(pTab->IsSelectedLook());
    m_bar.SetExpanded(true, false);
    EXPECT_TRUE(pTab->IsSelectedLook());
}

} // namespace ribbon_bar_keyboard_test
