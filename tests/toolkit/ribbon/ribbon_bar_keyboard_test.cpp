// The ribbon bar's keyboard: the navigation table across the file button,
// the quick-access buttons, the tabs, the right-side buttons and the groups;
// the Tab order; key-tip mode refused while the application is deactivated;
// a tab activated by its key tip (group tips, or the page popup of a
// minimized ribbon taking the tips over) and the tab's selected look; real
// keys in a frame: the arrows across every tab and into the page, and the
// highlight of a lone Alt.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/menu/popup_menu_frame_services.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// ---- real keys in a frame ------------------------------------------------------------

// A ribbon whose tab change can end the keyboard tracking, as a maximized
// MDI child's size message does when the new page's layout reaches it.
class CTabChangeRibbonBar : public CExtRibbonBar
{
public:
    bool m_bTabChangeEndsTracking = false;
    void OnTabSelected(int nOldIndex, int nNewIndex) override
    {
        CExtRibbonBar::OnTabSelected(nOldIndex, nNewIndex);
        if (m_bTabChangeEndsTracking)
            ExitKeyboardTracking(true);
    }
};

// A frame whose one command surface is the ribbon, over a list box that
// holds the focus (as the client's lots list does).
class CKeyFrame : public CFrameWnd
{
public:
    explicit CKeyFrame(BarTree& tree) : m_tree(tree) {}
    CTabChangeRibbonBar m_bar;
    CListBox m_list;
    std::vector<UINT> m_arrCommands; // the group commands run, in order

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            const LRESULT lResult = CFrameWnd::WindowProc(message, wParam, lParam);
            if (lResult == -1)
                return lResult;
            g_CmdManager->SetupCommandProfile(kKeyFrameProfile, m_hWnd);
            if (!m_bar.CreateBar("Ribbon", this, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
                !m_bar.InstallNodeTree(m_tree.Root()))
                return -1;
            if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(0, 0, 10, 10), this,
                               AFX_IDW_PANE_FIRST))
                return -1;
            for (const char* pszRow : {"Lote 1", "Lote 2", "Lote 3"})
                m_list.AddString(pszRow);
            m_list.SetCurSel(0);
            return lResult;
        }
        // The group commands have a handler, so their buttons are enabled.
        if (message == WM_COMMAND && LOWORD(wParam) >= 6000 && LOWORD(wParam) < 6100)
        {
            m_arrCommands.push_back(LOWORD(wParam));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == int(CN_UPDATE_COMMAND_UI) && nID >= 6000 && nID < 6100)
        {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

public:
    static constexpr const char* kKeyFrameProfile = "RibbonBarRealKeysTest";

private:
    BarTree& m_tree;
};

// The popup menus' frame services (the bars' shared tip window among them)
// installed for one test, as the program installs them at start-up.
class PopupServicesScope
{
public:
    PopupServicesScope()
        : m_pFrame(CExtServices::Installed<CExtFramePopupServices>()),
          m_pNcFrame(CExtServices::Installed<CExtNcFramePopupServices>()),
          m_pSystemMenu(CExtServices::Installed<CExtSystemMenuServices>())
    {
        InstallPopupMenuServices();
    }
    ~PopupServicesScope()
    {
        CExtServices::Install<CExtFramePopupServices>(m_pFrame);
        CExtServices::Install<CExtNcFramePopupServices>(m_pNcFrame);
        CExtServices::Install<CExtSystemMenuServices>(m_pSystemMenu);
    }
    PopupServicesScope(const PopupServicesScope&) = delete;
    PopupServicesScope& operator=(const PopupServicesScope&) = delete;

private:
    CExtFramePopupServices* m_pFrame;
    CExtNcFramePopupServices* m_pNcFrame;
    CExtSystemMenuServices* m_pSystemMenu;
};

class RibbonBarRealKeysTest : public ::testing::Test
{
protected:
    explicit RibbonBarRealKeysTest(int nGroupsPerTab = BarTree::kGroupsPerTab) : m_tree(nGroupsPerTab) {}
    void SetUp() override
    {
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        m_pFrame = new CKeyFrame(m_tree);
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW, CRect(20, 20, 820, 420)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        m_pFrame->RecalcLayout();
        ::SetForegroundWindow(m_hFrame);
        test_support::MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20));
        m_pFrame->m_list.SetFocus();
        test_support::PumpUntil([&] { return ::GetFocus() == m_pFrame->m_list.m_hWnd; }, 5000);
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (::IsWindow(m_hFrame))
        {
            Bar().ExitKeyboardTracking(false);
            Bar().DestroyWindow();
            Bar().InstallNodeTree(nullptr);
            g_CmdManager->RemoveProfile(CKeyFrame::kKeyFrameProfile, true);
            ::DestroyWindow(m_hFrame);
        }
        test_support::PumpPending();
    }
    CTabChangeRibbonBar& Bar() { return m_pFrame->m_bar; }
    // A key pressed and released, then the pump until the condition holds
    // (several seconds at most).
    bool Press(WORD vk, const std::function<bool()>& fnArrived)
    {
        test_support::KeyPress(vk);
        return test_support::PumpUntil(fnArrived, 5000);
    }
    CExtBarButton* Tracked() { return Bar().GetButton(Bar().GetKeyboardTrackedIndex()); }
    bool Highlighted(int nTab)
    {
        auto* pTab = dynamic_cast<CExtRibbonButtonTabPage*>(Bar().GetTabButton(nTab));
        return pTab != nullptr && pTab->IsRibbonTabHighlighted();
    }

    ribbon_test::ThemeClassScope<> m_theme{RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)};
    test_support::ToolBarServicesScope m_toolBarServices;
    PopupServicesScope m_popupServices;
    BarTree m_tree;
    CKeyFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};

// Alt, then Right across every tab: each step selects the next tab and the
// keyboard stays on the ribbon (the tab highlighted); Right on the last tab
// goes on to the first right-side button, Left comes back; Left walks the
// tabs back to the first, and Down enters the page. The list below never
// sees a key.
TEST_F(RibbonBarRealKeysTest, ArrowsWalkEveryTabAndDownEntersThePage)
{
    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyboardTrackingMode(); }));
    EXPECT_EQ(Bar().GetTabButton(0), Tracked());
    EXPECT_TRUE(Highlighted(0));
    for (int nTab = 1; nTab < BarTree::kTabs; ++nTab)
    {
        SCOPED_TRACE(nTab);
        ASSERT_TRUE(Press(VK_RIGHT, [&] { return Bar().GetSelectedTabIndex() == nTab; }));
        test_support::PumpPending();
        EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
        EXPECT_EQ(Bar().GetTabButton(nTab), Tracked());
        EXPECT_TRUE(Highlighted(nTab));
        EXPECT_FALSE(Highlighted(nTab - 1));
    }
    ASSERT_TRUE(Press(VK_RIGHT, [&] { return Tracked() == Bar().GetRightButton(0); }));
    EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    EXPECT_EQ(BarTree::kTabs - 1, Bar().GetSelectedTabIndex());
    EXPECT_FALSE(Highlighted(BarTree::kTabs - 1));
    ASSERT_TRUE(Press(VK_LEFT, [&] { return Tracked() == Bar().GetTabButton(BarTree::kTabs - 1); }));
    for (int nTab = BarTree::kTabs - 2; nTab >= 0; --nTab)
    {
        SCOPED_TRACE(nTab);
        ASSERT_TRUE(Press(VK_LEFT, [&] { return Bar().GetSelectedTabIndex() == nTab; }));
        test_support::PumpPending();
        EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
        EXPECT_EQ(Bar().GetTabButton(nTab), Tracked());
    }
    ASSERT_TRUE(Press(VK_DOWN, [&] { return Tracked() != Bar().GetTabButton(0); }));
    EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    ASSERT_NE(nullptr, Tracked());
    EXPECT_NE(nullptr, Tracked()->GetParentButton()) << "a button of the page's first group";
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
    EXPECT_EQ(m_pFrame->m_list.m_hWnd, ::GetFocus());
    // Escape leaves the ribbon; the list keeps its row.
    ASSERT_TRUE(Press(VK_ESCAPE, [&] { return !Bar().IsKeyboardTrackingMode(); }));
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
}

// Where the new page's layout ends the tracking (a maximized MDI child's
// size message), the keyboard still stays on the ribbon: Right selects the
// next tab and Down enters its page; the list below keeps its row.
TEST_F(RibbonBarRealKeysTest, ATabChangeThatEndsTheTrackingKeepsTheKeyboardOnTheRibbon)
{
    Bar().m_bTabChangeEndsTracking = true;
    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyboardTrackingMode(); }));
    ASSERT_TRUE(Press(VK_RIGHT, [&] { return Bar().GetSelectedTabIndex() == 1; }));
    test_support::PumpPending();
    EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    EXPECT_EQ(Bar().GetTabButton(1), Tracked());
    ASSERT_TRUE(Press(VK_DOWN, [&] { return Tracked() != nullptr && Tracked()->GetParentButton() != nullptr; }));
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
    ASSERT_TRUE(Press(VK_ESCAPE, [&] { return !Bar().IsKeyboardTrackingMode(); }));
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
}

// A lone Alt shows which tab the keyboard is on: the selected tab is
// painted in its highlighted look (its pixels change), and a second Alt
// gives it back its plain selected look.
TEST_F(RibbonBarRealKeysTest, ALoneAltHighlightsTheSelectedTab)
{
    const CRect rcTab = Bar().GetTabButton(0)->GetRect();
    const auto capture = [&] {
        Bar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test_support::PixelCapture shot;
        EXPECT_TRUE(shot.CapturePrinted(Bar().m_hWnd, PRF_CLIENT | PRF_ERASEBKGND));
        std::vector<COLORREF> pixels;
        for (int y = rcTab.top; y < rcTab.bottom; ++y)
            for (int x = rcTab.left; x < rcTab.right; ++x)
                pixels.push_back(shot.GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> plain = capture();
    EXPECT_FALSE(Highlighted(0));
    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyboardTrackingMode(); }));
    EXPECT_TRUE(Highlighted(0));
    EXPECT_NE(plain, capture()) << "the tab the keyboard is on looks highlighted";
    ASSERT_TRUE(Press(VK_MENU, [&] { return !Bar().IsKeyboardTrackingMode(); }));
    EXPECT_FALSE(Highlighted(0));
    EXPECT_EQ(plain, capture());
}

// ---- a column of small buttons beside large ones ------------------------------------------

// The first tab's first group ends as the client's "Outras Operações" does:
// after its two large buttons, two buttons that have no large size stand in
// a column.
class RibbonBarColumnKeysTest : public RibbonBarRealKeysTest
{
protected:
    RibbonBarColumnKeysTest()
    {
        CExtCustomizeCmdTreeNode* pGroup = m_tree.Tabs()->ElementAt(0)->ElementAt(0);
        for (const UINT nId : {6080u, 6081u})
        {
            auto* pNode = new CExtRibbonNode(nId, nId, pGroup);
            pNode->RemoveLargeSizeRules();
            pGroup->InsertNode(nullptr, pNode);
        }
    }
    // The buttons of the selected page's groups, group by group.
    std::vector<CExtBarButton*> PageButtons()
    {
        std::vector<CExtBarButton*> buttons;
        for (int i = 0; i < Bar().GetGroupButtonCount(); ++i)
        {
            CExtRibbonButtonGroup* pGroup = Bar().GetGroupButton(i);
            if (pGroup->GetParentButton() != nullptr || !pGroup->IsVisible() ||
                (pGroup->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                continue;
            for (int k = 0; k < pGroup->ChildCount(); ++k)
                buttons.push_back(pGroup->ChildGet(k));
        }
        return buttons;
    }
};

// Right walks every button of the groups in order, both buttons of the
// column included (the nearest button to the right of the large one is the
// column's lower one), and Left walks them back.
TEST_F(RibbonBarColumnKeysTest, RightAndLeftVisitEveryButtonOfTheGroupsInOrder)
{
    const std::vector<CExtBarButton*> buttons = PageButtons();
    ASSERT_EQ(6u, buttons.size());
    const CRect rcLarge = buttons[1]->GetRect(), rcUpper = buttons[2]->GetRect(), rcLower = buttons[3]->GetRect();
    ASSERT_EQ(rcUpper.left, rcLower.left) << "the two small buttons stand in a column";
    ASSERT_LT(rcUpper.bottom, rcLower.bottom);
    ASSERT_GE(rcUpper.left, rcLarge.right);

    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyboardTrackingMode(); }));
    ASSERT_TRUE(Press(VK_DOWN, [&] { return Tracked() != nullptr && Tracked()->GetParentButton() != nullptr; }));
    for (int nGuard = 0; Tracked() != buttons.front(); ++nGuard)
    {
        ASSERT_LT(nGuard, 8) << "Left does not reach the first button";
        CExtBarButton* pBefore = Tracked();
        ASSERT_TRUE(Press(VK_LEFT, [&] { return Tracked() != pBefore; }));
    }
    for (size_t i = 1; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Press(VK_RIGHT, [&] { return Tracked() != buttons[i - 1]; }));
        EXPECT_EQ(buttons[i], Tracked());
        EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    }
    for (size_t i = buttons.size() - 1; i-- > 0;)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Press(VK_LEFT, [&] { return Tracked() != buttons[i + 1]; }));
        EXPECT_EQ(buttons[i], Tracked());
    }
    // Down from the column's upper button reaches its lower one; the list
    // below never saw a key.
    for (int nGuard = 0; Tracked() != buttons[2]; ++nGuard)
    {
        ASSERT_LT(nGuard, 4);
        CExtBarButton* pBefore = Tracked();
        ASSERT_TRUE(Press(VK_RIGHT, [&] { return Tracked() != pBefore; }));
    }
    ASSERT_TRUE(Press(VK_DOWN, [&] { return Tracked() != buttons[2]; }));
    EXPECT_EQ(buttons[3], Tracked());
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
    ASSERT_TRUE(Press(VK_ESCAPE, [&] { return !Bar().IsKeyboardTrackingMode(); }));
}

// ---- a page narrower than its collapsed groups ------------------------------------------

// Six groups on each tab, in a frame 250 pixels wide: the page scrolls its
// collapsed groups.
class RibbonBarNarrowKeysTest : public RibbonBarRealKeysTest
{
protected:
    static constexpr int kGroups = 6;
    // The first tab's key tip "H", its groups' "Q" to "Y".
    static constexpr const char* kGroupTips = "QWERTY";
    RibbonBarNarrowKeysTest() : RibbonBarRealKeysTest(kGroups)
    {
        CExtCustomizeCmdKeyTip tip;
        CExtCustomizeCmdTreeNode* pTab = m_tree.Tabs()->ElementAt(0);
        tip.AssignText("H");
        pTab->SetKeyTip(&tip);
        for (int g = 0; g < kGroups; ++g)
        {
            const char szTip[2] = {kGroupTips[g], 0};
            tip.AssignText(szTip);
            pTab->ElementAt(g)->SetKeyTip(&tip);
        }
    }
    void SetUp() override
    {
        RibbonBarRealKeysTest::SetUp();
        if (HasFatalFailure())
            return;
        ::SetWindowPos(m_hFrame, nullptr, 0, 0, 250, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    // The selected page's groups, in their order.
    std::vector<CExtRibbonButtonGroup*> ShownGroups()
    {
        std::vector<CExtRibbonButtonGroup*> groups;
        for (int i = 0; i < Bar().GetGroupButtonCount(); ++i)
        {
            CExtRibbonButtonGroup* pGroup = Bar().GetGroupButton(i);
            if (pGroup->GetParentButton() == nullptr && pGroup->IsVisible() &&
                (pGroup->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0)
                groups.push_back(pGroup);
        }
        return groups;
    }
    // The group lies whole in the page, clear of the scroll buttons.
    ::testing::AssertionResult InView(CExtBarButton* pGroup)
    {
        CRect rcClient;
        Bar().GetClientRect(&rcClient);
        const CRect rcLeft = Bar().GetGroupScrollButtonRect(true);
        const CRect rcRight = Bar().GetGroupScrollButtonRect(false);
        const int nLeft = rcLeft.IsRectEmpty() ? rcClient.left : rcLeft.right;
        const int nRight = rcRight.IsRectEmpty() ? rcClient.right : rcRight.left;
        const CRect rc = pGroup->GetRect();
        if (rc.left >= nLeft && rc.right <= nRight)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "group at " << rc.left << ".." << rc.right << ", room " << nLeft << ".." << nRight;
    }
    // The popup of a collapsed group, open.
    CExtRibbonPopupMenuWnd* OpenGroupPopup()
    {
        CExtRibbonPopupMenuWnd* pPopup = Bar().GetCollapsedGroupPopup();
        return pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr && pPopup->IsWindowVisible() ? pPopup : nullptr;
    }
};

// From the keyboard alone every group of the narrow page is reached: Alt,
// Down into the page, Left to the first group and Right from group to group
// scroll each one into view, up to the last; Return opens its popup and
// Return again runs its first command.
TEST_F(RibbonBarNarrowKeysTest, ArrowsScrollTheNarrowPageToItsLastGroupsCommand)
{
    const std::vector<CExtRibbonButtonGroup*> groups = ShownGroups();
    ASSERT_EQ(size_t(kGroups), groups.size());
    ASSERT_GT(Bar().GetGroupScrollMax(), 0) << "the groups do not fit: the page scrolls";
    CExtRibbonButtonGroup* pLast = groups.back();
    ASSERT_TRUE(pLast->IsCollapsed());
    ASSERT_FALSE(InView(pLast));
    const auto trackedGroup = [&] {
        return static_cast<int>(std::find(groups.begin(), groups.end(), Tracked()) - groups.begin());
    };

    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyboardTrackingMode(); }));
    ASSERT_TRUE(Press(VK_DOWN, [&] { return trackedGroup() < kGroups; }));
    EXPECT_TRUE(InView(Tracked()));
    for (int n = trackedGroup() - 1; n >= 0; --n)
    {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Press(VK_LEFT, [&] { return trackedGroup() == n; }));
        EXPECT_TRUE(InView(groups[size_t(n)]));
    }
    EXPECT_EQ(0, Bar().GetGroupScrollPos());
    for (int n = 1; n < kGroups; ++n)
    {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Press(VK_RIGHT, [&] { return trackedGroup() == n; }));
        EXPECT_TRUE(InView(groups[size_t(n)]));
    }
    EXPECT_EQ(Bar().GetGroupScrollMax(), Bar().GetGroupScrollPos());
    ASSERT_TRUE(Press(VK_RETURN, [&] { return OpenGroupPopup() != nullptr; }));
    CExtRibbonPage& popupPage = OpenGroupPopup()->GetPage();
    ASSERT_TRUE(test_support::PumpUntil(
        [&] { return popupPage.GetButton(popupPage.GetKeyboardTrackedIndex()) != nullptr; }, 5000));
    const UINT nCommand = popupPage.GetButton(popupPage.GetKeyboardTrackedIndex())->GetCmdID(false);
    EXPECT_EQ(pLast->ChildGet(0)->GetCmdID(false), nCommand);
    ASSERT_TRUE(Press(VK_RETURN, [&] { return !m_pFrame->m_arrCommands.empty(); }));
    EXPECT_EQ(std::vector<UINT>{nCommand}, m_pFrame->m_arrCommands);
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
}

// The last group's key tip, typed on the narrow page scrolled to its
// start, scrolls that group into view and opens its popup under it.
TEST_F(RibbonBarNarrowKeysTest, TheLastGroupsKeyTipScrollsItIntoViewAndOpensIt)
{
    const std::vector<CExtRibbonButtonGroup*> groups = ShownGroups();
    ASSERT_EQ(size_t(kGroups), groups.size());
    CExtRibbonButtonGroup* pLast = groups.back();
    ASSERT_EQ(0, Bar().GetGroupScrollPos());
    ASSERT_FALSE(InView(pLast));
    ASSERT_TRUE(Press(VK_MENU, [&] { return Bar().IsKeyTipMode() && TipShown(Bar().GetTabButton(0)); }));
    ASSERT_TRUE(Press('H', [&] { return TipShown(groups.front()); }));
    m_pFrame->m_arrCommands.clear(); // the tab's own command
    ASSERT_TRUE(Press(WORD(kGroupTips[kGroups - 1]), [&] { return OpenGroupPopup() != nullptr; }));
    EXPECT_TRUE(InView(pLast));
    EXPECT_EQ(Bar().GetGroupScrollMax(), Bar().GetGroupScrollPos());
    CRect rcGroup = pLast->GetRect(), rcPopup;
    Bar().ClientToScreen(&rcGroup);
    OpenGroupPopup()->GetWindowRect(&rcPopup);
    EXPECT_LT(std::abs(rcPopup.left - rcGroup.left), rcGroup.Width()) << "the popup opens under its group";
    EXPECT_GE(rcPopup.top, rcGroup.bottom - 2);
    // Escape steps back out of the popup's key tips, then closes it.
    for (int nGuard = 0; OpenGroupPopup() != nullptr; ++nGuard)
    {
        ASSERT_LT(nGuard, 3);
        Press(VK_ESCAPE, [&] { return OpenGroupPopup() == nullptr; });
    }
    EXPECT_TRUE(m_pFrame->m_arrCommands.empty());
    EXPECT_EQ(0, m_pFrame->m_list.GetCurSel());
}

// Adds the text of a shown tip window of this program to the list at lParam.
BOOL CALLBACK CollectVisiblePlatformTip(HWND hWnd, LPARAM lParam)
{
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (dwProcess == ::GetCurrentProcessId() && ::IsWindowVisible(hWnd) && ::lstrcmpiA(szClass, TOOLTIPS_CLASSA) == 0)
    {
        char szText[128] = {};
        ::GetWindowTextA(hWnd, szText, sizeof szText);
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(szText);
    }
    return TRUE;
}

// The platform's tip windows of this program that are shown, by class.
std::vector<std::string> VisiblePlatformTips()
{
    std::vector<std::string> tips;
    ::EnumWindows(CollectVisiblePlatformTip, reinterpret_cast<LPARAM>(&tips));
    return tips;
}

// The pump of the program's message loop: each message offered to the
// windows' PreTranslateMessage first (where the framework's tip control
// sees the mouse), until the condition holds or the time is up.
bool PumpTranslatedUntil(HWND hWndTop, const std::function<bool()>& fnDone, DWORD dwTimeout)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (!CWnd::WalkPreTranslateTree(hWndTop, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        if (fnDone())
            return true;
        if (::GetTickCount() - dwStart >= dwTimeout)
            return fnDone();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The pointer resting on a ribbon command shows one tip: the ribbon's own
// screen tip, and no platform tip beside the pointer.
TEST_F(RibbonBarRealKeysTest, ThePointerOnACommandShowsTheRibbonsTipOnly)
{
    CExtBarButton* pCommand = nullptr;
    for (int i = 0; i < Bar().GetButtonsCount() && pCommand == nullptr; ++i)
        if (Bar().GetButton(i)->GetParentButton() != nullptr && Bar().GetButton(i)->IsVisible())
            pCommand = Bar().GetButton(i);
    ASSERT_NE(nullptr, pCommand);
    CExtCmdItem* pItem = g_CmdManager->FindCommand(CKeyFrame::kKeyFrameProfile, pCommand->GetCmdID(false));
    ASSERT_NE(nullptr, pItem);
    pItem->m_sTipTool = "Efetuar Lance";
    CExtPopupMenuTipWnd* pRibbonTip = Bar().GetTipWnd();
    ASSERT_NE(nullptr, pRibbonTip) << "the ribbon shows its tips in a window of its own";

    CPoint pt = pCommand->GetRect().CenterPoint();
    Bar().ClientToScreen(&pt);
    test_support::MouseMoveTo(CPoint(pt.x - 3, pt.y));
    PumpTranslatedUntil(
        m_hFrame, [] { return false; }, 50);
    test_support::MouseMoveTo(pt);
    ASSERT_TRUE(PumpTranslatedUntil(
        m_hFrame, [&] { return pRibbonTip->GetSafeHwnd() != nullptr && pRibbonTip->IsWindowVisible(); }, 5000));
    // The platform's tip would come after its own delay: give it that long
    // (and more) to show, and stop as soon as one does.
    PumpTranslatedUntil(
        m_hFrame, [] { return !VisiblePlatformTips().empty(); }, 2000);
    const std::vector<std::string> tips = VisiblePlatformTips();
    EXPECT_TRUE(tips.empty()) << "a platform tip shows too: \"" << (tips.empty() ? "" : tips[0]) << "\"";
    EXPECT_TRUE(pRibbonTip->IsWindowVisible());
    test_support::MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20));
}

} // namespace ribbon_bar_keyboard_test
