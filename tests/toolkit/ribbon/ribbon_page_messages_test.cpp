// The page's own messages and requests: the mouse activation of a popup
// page, the dirty mark of a show, hide or new height (a move or a new width
// keeps the layout cache), one layout a resize (after whatever changed
// within it), the coalescing of the paint
// manager's change notices, the screen tip kept clear of the ribbon with its
// accelerator, the refresh of one command's buttons, the owner of a popup
// page, removing a button from the lists, the MDI buttons and a rebuild
// from a menu, which keeps the tree's buttons.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/mdi_buttons.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ribbon_page_messages_test {

using ribbon_test::FixedThemeScope;

// A page whose hovered button a test can choose, counting its layouts and
// running a change of the test's right after each WM_SIZE it handled.
class CTestPage : public CExtRibbonPage
{
public:
    void SetHover(int nIndex) { m_nHoverIndex = nIndex; }
    void RecalcLayout() override
    {
        ++m_nLayouts;
        CExtRibbonPage::RecalcLayout();
    }
    int m_nLayouts = 0;
    std::function<void()> m_fnAfterSize;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtRibbonPage::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE && m_fnAfterSize)
            m_fnAfterSize();
        return lResult;
    }
};

// A page whose active MDI child a test can choose.
class CMdiPage : public CExtRibbonPage
{
public:
    HWND GetActiveMdiChild(bool* pbMaximized) const override
    {
        if (pbMaximized != nullptr)
            *pbMaximized = m_bMaximized;
        return m_hWndChild;
    }
    HWND m_hWndChild = nullptr;
    bool m_bMaximized = false;
};

// A page of an MDI frame that counts the rehooks of the active child (the
// rehook hooks the child and nothing more: the settings refresh it makes
// belongs to a real frame).
class CMdiFramePage : public CMdiPage
{
public:
    bool IsMdiFrameMode() const override { return true; }
    bool RehookActiveMdiChild() override
    {
        ++m_nRehooks;
        m_hWndHookedChild = GetActiveMdiChild(nullptr);
        return true;
    }
    int m_nRehooks = 0;
};

class RibbonPageMessagesTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonPageMessagesTest";

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 640, 340), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_page.CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        UINT nId = 8000;
        m_pGroup = new CExtRibbonNodeGroup(nId++, m_root.get(), 0, "Lotes");
        m_root->InsertNode(nullptr, m_pGroup);
        for (int i = 0; i < 3; ++i, ++nId)
            m_pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, m_pGroup, 0, "Lance"));
        auto* pQuick = new CExtRibbonNodeQuickAccessButtonsCollection(m_root.get());
        m_root->InsertNode(nullptr, pQuick);
        // The quick-access bar repeats the group's first command.
        const UINT nFirst = m_pGroup->ElementAt(0)->GetCmdID(false);
        pQuick->InsertNode(nullptr, new CExtRibbonNode(nFirst, nFirst, pQuick, 0, "Lance"));
        ASSERT_TRUE(m_page.InstallNodeTree(m_root.get()));
        m_page.SetWindowPos(nullptr, 0, 0, 600, 130, SWP_NOZORDER | SWP_NOACTIVATE);
        m_page.RecalcLayout();
    }
    void TearDown() override
    {
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        m_page.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    std::string Arrangement() { return ribbon_test::ButtonArrangement(m_page); }
    // The arrangement of a full layout from scratch at the page's size.
    std::string FreshArrangement()
    {
        m_page.InvalidateLayout();
        return Arrangement();
    }
    // The button of the command in the group area (not on the quick-access
    // bar).
    int IndexOfCommand(UINT nCmdID)
    {
        for (int i = 0; i < m_page.GetButtonsCount(); ++i)
            if (m_page.GetButton(i)->GetCmdID(false) == nCmdID && m_page.FindQatbButton(m_page.GetButton(i)) < 0)
                return i;
        return -1;
    }

    FixedThemeScope m_theme;
    CWnd m_host;
    CTestPage m_page;
    std::unique_ptr<CExtRibbonNode> m_root = std::make_unique<CExtRibbonNode>();
    CExtRibbonNodeGroup* m_pGroup = nullptr;
};

TEST_F(RibbonPageMessagesTest, PopupPagesDoNotActivateAndMovesMarkTheLayoutDirty)
{
    const LPARAM lHit = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    EXPECT_NE(MA_NOACTIVATE, m_page.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_host.m_hWnd), lHit));
    m_page.SetPageKind(CExtRibbonPage::PAGE_KIND_POPUP);
    EXPECT_EQ(MA_NOACTIVATE, m_page.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_host.m_hWnd), lHit));
    m_page.SetPageKind(0);

    m_page.RecalcLayout();
    ASSERT_EQ(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
    // Hidden, the page keeps the mark until it is shown again.
    m_page.ShowWindow(SW_HIDE);
    EXPECT_NE(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
}

// A move, the same size again or a narrower width the groups still fit in
// keeps the layout cache: the next layout neither re-fits nor re-arranges the
// groups (a rectangle set by hand stays). A new height lays out afresh.
TEST_F(RibbonPageMessagesTest, MovesAndStillFittingWidthsKeepTheLayout)
{
    CRect rcPage;
    m_page.GetClientRect(&rcPage);
    m_page.RecalcLayout();
    const int nFitted = m_page.GetFittedWidth();
    ASSERT_GT(nFitted, 0);
    ASSERT_LT(nFitted + 20, rcPage.Width());
    struct Case
    {
        const char* pszName;
        int nLeft;
        int nWidth;
        int nHeight;
        bool bLaidOut;
    };
    const Case cases[] = {
        {"moved", 10, rcPage.Width(), rcPage.Height(), false},
        {"same size", 10, rcPage.Width(), rcPage.Height(), false},
        {"narrower, still fitting", 10, nFitted + 10, rcPage.Height(), false},
        {"taller", 10, nFitted + 10, rcPage.Height() + 8, true},
    };
    const CRect rcMarker(1, 2, 3, 4);
    for (const Case& c : cases)
    {
        CExtBarButton* pGroup = m_page.GetGroupButton(0);
        const CRect rcLaidOut = pGroup->GetRect();
        pGroup->CExtBarButton::SetRect(rcMarker);
        m_page.SetWindowPos(nullptr, c.nLeft, 0, c.nWidth, c.nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_page.RecalcLayout();
        EXPECT_EQ(c.bLaidOut, pGroup->GetRect() != rcMarker) << c.pszName;
        EXPECT_EQ(nFitted, m_page.GetFittedWidth()) << c.pszName;
        EXPECT_EQ(c.nWidth, m_page.GetAvailableWidth()) << c.pszName;
        pGroup->CExtBarButton::SetRect(rcLaidOut);
    }
}

// A resize lays the page out once (WM_SIZE comes from within
// WM_WINDOWPOSCHANGED, and only the latter lays out), as a full layout from
// scratch would; a WM_SIZE of its own still lays out.
TEST_F(RibbonPageMessagesTest, AResizeLaysOutOnceAsAFreshLayoutWould)
{
    struct Case
    {
        const char* pszName;
        int nLeft;
        int nWidth;
        int nHeight;
        UINT nFlags;
    };
    const Case cases[] = {
        {"narrower", 0, 300, 130, 0}, {"collapsing the group", 0, 30, 130, 0}, {"wider again", 0, 600, 130, 0},
        {"taller", 0, 600, 150, 0},   {"moved only", 10, 0, 0, SWP_NOSIZE},
    };
    bool bSawCollapsed = false;
    for (const Case& c : cases)
    {
        m_page.m_nLayouts = 0;
        m_page.SetWindowPos(nullptr, c.nLeft, 0, c.nWidth, c.nHeight, SWP_NOZORDER | SWP_NOACTIVATE | c.nFlags);
        EXPECT_EQ(1, m_page.m_nLayouts) << c.pszName;
        const std::string sLaidOut = Arrangement();
        EXPECT_EQ(FreshArrangement(), sLaidOut) << c.pszName;
        bSawCollapsed = bSawCollapsed || sLaidOut.find('C') != std::string::npos;
    }
    EXPECT_TRUE(bSawCollapsed);

    CRect rcPage;
    m_page.GetClientRect(&rcPage);
    m_page.m_nLayouts = 0;
    m_page.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcPage.Width(), rcPage.Height()));
    EXPECT_EQ(1, m_page.m_nLayouts);
}

// What changes after the WM_SIZE of a resize and before its
// WM_WINDOWPOSCHANGED is done is in the page's layout: a told change (a
// command measuring wider and the layout invalidated without laying out,
// narrowing) and one the page is not told of (a command hidden, widening:
// the groups are fitted again from the highest level).
TEST_F(RibbonPageMessagesTest, AChangeBetweenTheSizeAndTheMoveIsLaidOut)
{
    struct Case
    {
        const char* pszName;
        int nWidth;
        std::function<void()> fnChange;
    };
    CExtBarButton* pFirst = m_page.GetGroupButton(0)->ChildGet(0);
    CExtBarButton* pSecond = m_page.GetGroupButton(0)->ChildGet(1);
    const Case cases[] = {
        {"measuring wider, layout invalidated", 560,
         [&] {
             m_theme.Theme().m_sizes[pFirst] = CSize(90, 22);
             m_page.InvalidateLayout(true);
         }},
        {"command hidden, untold", 580, [&] { pSecond->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0); }},
    };
    for (const Case& c : cases)
    {
        const std::string sBefore = Arrangement();
        m_page.m_fnAfterSize = c.fnChange;
        m_page.m_nLayouts = 0;
        m_page.SetWindowPos(nullptr, 0, 0, c.nWidth, 130, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        m_page.m_fnAfterSize = nullptr;
        EXPECT_EQ(1, m_page.m_nLayouts) << c.pszName;
        EXPECT_EQ(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY) << c.pszName;
        const std::string sLaidOut = Arrangement();
        EXPECT_NE(sBefore, sLaidOut) << c.pszName;
        EXPECT_EQ(FreshArrangement(), sLaidOut) << c.pszName;
    }
}

// The MDI buttons at the end of the right-side buttons follow the active
// child: shown (and laid out) with it as icon source while it is maximized,
// hidden otherwise; the answer says whether anything changed.
TEST_F(RibbonPageMessagesTest, MdiButtonsShowWhileTheActiveChildIsMaximized)
{
    CWnd child1;
    CWnd child2;
    for (CWnd* pChild : {&child1, &child2})
        ASSERT_TRUE(pChild->CreateEx(0, AfxRegisterWndClass(0), "Lotes", WS_CHILD, CRect(0, 0, 10, 10), &m_host, 0));
    auto pRoot = std::make_unique<CExtRibbonNode>();
    auto* pRight = new CExtRibbonNodeRightButtonsCollection(pRoot.get());
    pRoot->InsertNode(nullptr, pRight);
    pRight->InsertNode(nullptr, new CExtRibbonNodeMdiRightButtons(pRight));
    CMdiPage page;
    ASSERT_TRUE(page.CreateBar("Ribbon", &m_host, 0xE804, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(page.InstallNodeTree(pRoot.get()));
    page.SetWindowPos(nullptr, 0, 0, 600, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_GT(page.GetRightButtonCount(), 0);
    auto* pMdi = dynamic_cast<CExtBarMdiRightButton*>(page.GetRightButton(page.GetRightButtonCount() - 1));
    ASSERT_NE(nullptr, pMdi);
    page.SyncMdiButtons(false);

    struct Step
    {
        HWND hWndChild;
        bool bMaximized;
        bool bShown;
        bool bChanged;
    };
    const Step steps[] = {
        {child1.m_hWnd, true, true, true},   {child1.m_hWnd, true, true, false}, {child2.m_hWnd, true, true, true},
        {child2.m_hWnd, false, false, true}, {nullptr, false, false, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        page.m_hWndChild = step.hWndChild;
        page.m_bMaximized = step.bMaximized;
        EXPECT_EQ(step.bChanged, page.SyncMdiButtons(false)) << i;
        EXPECT_EQ(step.bShown, pMdi->IsVisible()) << i;
        EXPECT_EQ(step.bShown, (pMdi->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0) << i;
        if (step.bShown)
        {
            EXPECT_EQ(step.hWndChild, pMdi->GetChildHwnd()) << i;
            EXPECT_GT(pMdi->GetRect().Width(), 0) << i;
        }
    }
    page.DestroyWindow();
    page.InstallNodeTree(nullptr);
}

TEST_F(RibbonPageMessagesTest, QueuedPaintManagerNoticesAreHandledOnce)
{
    const UINT nMsg = g_PaintManager.m_nMsgPaintManagerChanged;
    for (int i = 0; i < 3; ++i)
        m_page.PostMessage(nMsg, 0, 0);
    m_page.RecalcLayout();
    ASSERT_EQ(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
    m_page.SendMessage(nMsg, 0, 0);
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, m_page.GetSafeHwnd(), nMsg, nMsg, PM_NOREMOVE));
    EXPECT_NE(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
}

// A button of the group area: the tip's target spans the page's height; a
// quick-access button keeps its own rectangle. Both carry the accelerator.
TEST_F(RibbonPageMessagesTest, ScreenTipKeepsClearOfTheRibbonAndShowsTheAccelerator)
{
    const UINT nCmdID = m_pGroup->ElementAt(0)->GetCmdID(false);
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, nCmdID);
    ASSERT_NE(nullptr, pItem);
    pItem->m_sAccelText = "Ctrl+L";
    CRect rcPage;
    m_page.GetWindowRect(&rcPage);
    const int nInGroup = IndexOfCommand(nCmdID);
    ASSERT_GE(nInGroup, 0);
    const int nInQuick = m_page.IndexOfButton(m_page.GetQatbButton(0));
    ASSERT_GE(nInQuick, 0);

    struct Case
    {
        int nIndex;
        bool bWholeHeight;
    };
    for (const Case& c : {Case{nInGroup, true}, Case{nInQuick, false}})
    {
        CExtPopupMenuTipWnd tip;
        m_page.SetHover(c.nIndex);
        const CRect rcButton(rcPage.left + 10, rcPage.top + 20, rcPage.left + 40, rcPage.top + 44);
        m_page.ShowBarTip(&tip, rcButton, "Lance");
        EXPECT_STREQ("Lance (Ctrl+L)", tip.GetText());
        const CRect rcTarget = tip.GetTargetRect();
        EXPECT_EQ(c.bWholeHeight ? rcPage.top : rcButton.top, rcTarget.top);
        EXPECT_EQ(c.bWholeHeight ? rcPage.bottom : rcButton.bottom, rcTarget.bottom);
        if (tip.GetSafeHwnd() != nullptr)
            tip.DestroyWindow();
    }
    m_page.SetHover(-1);
}

TEST_F(RibbonPageMessagesTest, RefreshingACommandCountsItsShownButtons)
{
    const UINT nCmdID = m_pGroup->ElementAt(0)->GetCmdID(false);
    EXPECT_EQ(2, m_page.UpdateCommandButtons(nCmdID, true));
    m_page.GetButton(IndexOfCommand(nCmdID))->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
    EXPECT_EQ(1, m_page.UpdateCommandButtons(nCmdID, false));
    EXPECT_EQ(0, m_page.UpdateCommandButtons(1, false));
    // The site's refresh requests are the page's: a button the layout does
    // not show (not a hidden one) is not counted either.
    CExtCustomizeSite& site = m_page;
    m_page.GetButton(IndexOfCommand(nCmdID))->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    m_page.GetButton(IndexOfCommand(nCmdID))->Show(false);
    EXPECT_EQ(1, site.RedrawCommandButtons(nCmdID, false));
    EXPECT_EQ(1, site.RedrawAllBars());
    m_page.ShowWindow(SW_HIDE);
    EXPECT_EQ(0, site.RedrawAllBars());
}

TEST_F(RibbonPageMessagesTest, RemovingButtonsTakesThemOutOfTheLists)
{
    const int nButtons = m_page.GetButtonsCount();
    CExtBarButton* pQuick = m_page.GetQatbButton(0);
    ASSERT_NE(nullptr, pQuick);
    ASSERT_TRUE(m_page.RemoveButton(m_page.IndexOfButton(pQuick)));
    EXPECT_EQ(-1, m_page.FindQatbButton(pQuick));
    // The group goes with its three buttons.
    ASSERT_EQ(1, m_page.GetGroupButtonCount());
    ASSERT_TRUE(m_page.RemoveButton(m_page.IndexOfButton(m_page.GetGroupButton(0))));
    EXPECT_EQ(0, m_page.GetGroupButtonCount());
    EXPECT_EQ(nButtons - 5, m_page.GetButtonsCount());
}

TEST_F(RibbonPageMessagesTest, APopupPageActsForItsLiveOwnerOnly)
{
    EXPECT_EQ(nullptr, m_page.GetRibbonOwnerPage());
    CExtRibbonPage popupPage;
    popupPage.SetPageKind(CExtRibbonPage::PAGE_KIND_POPUP);
    popupPage.SetOwnerHwnd(m_page.GetSafeHwnd());
    EXPECT_EQ(&m_page, popupPage.GetRibbonOwnerPage());
    popupPage.SetOwnerHwnd(m_host.GetSafeHwnd());
    EXPECT_EQ(nullptr, popupPage.GetRibbonOwnerPage());
    CWnd dead;
    ASSERT_TRUE(dead.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    const HWND hWndDead = dead.GetSafeHwnd();
    dead.DestroyWindow();
    popupPage.SetOwnerHwnd(hWndDead);
    EXPECT_EQ(nullptr, popupPage.GetRibbonOwnerPage());
}

// An update of the menu bar rehooks the active MDI child (whose refresh
// lays the whole frame out) when what the rehook reads changed since the
// last one: the child, its maximized state, the page's or the frame's size
// or the size the page asks for. Over the same state it lays the page out
// only, and every button stays where it was.
TEST_F(RibbonPageMessagesTest, AnUpdateOverTheSameMdiStateMakesNoRehook)
{
    CWnd child1;
    ASSERT_TRUE(child1.CreateEx(0, AfxRegisterWndClass(0), "Lotes", WS_CHILD, CRect(0, 0, 10, 10), &m_host, 0));
    auto pRoot = std::make_unique<CExtRibbonNode>();
    auto* pGroup = new CExtRibbonNodeGroup(8100, pRoot.get(), 0, "Lances");
    pRoot->InsertNode(nullptr, pGroup);
    for (UINT nId = 8101; nId < 8104; ++nId)
        pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Lance"));
    CMdiFramePage page;
    ASSERT_TRUE(page.CreateBar("Ribbon", &m_host, 0xE805, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(page.InstallNodeTree(pRoot.get()));
    page.SetWindowPos(nullptr, 0, 0, 600, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    const auto rects = [&page] {
        std::vector<CRect> arrRects;
        for (int i = 0; i < page.GetButtonsCount(); ++i)
            arrRects.push_back(page.GetButton(i)->GetRect());
        return arrRects;
    };
    const auto nothing = [] {};
    const struct
    {
        const char* pszName;
        std::function<void()> change;
        bool bRehook;
    } kSteps[] = {
        {"first update", nothing, true},
        {"same state", nothing, false},
        {"another child active", [&] { page.m_hWndChild = child1.m_hWnd; }, true},
        {"same child", nothing, false},
        {"child maximized", [&] { page.m_bMaximized = true; }, true},
        {"frame resized",
         [&] { m_host.SetWindowPos(nullptr, 0, 0, 700, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }, true},
        {"page resized", [&] { page.SetWindowPos(nullptr, 0, 0, 500, 130, SWP_NOZORDER | SWP_NOACTIVATE); }, true},
        {"page asks for less height", [&] { page.SetExpanded(false, false); }, true},
        {"same state again", nothing, false},
    };
    for (const auto& step : kSteps)
    {
        step.change();
        const std::vector<CRect> arrBefore = rects();
        const int nRehooks = page.m_nRehooks;
        EXPECT_TRUE(page.UpdateMenuBar(true)) << step.pszName;
        EXPECT_EQ(step.bRehook ? nRehooks + 1 : nRehooks, page.m_nRehooks) << step.pszName;
        EXPECT_EQ(page.m_hWndChild, page.GetHookedChild()) << step.pszName;
        if (!step.bRehook)
        {
            EXPECT_EQ(arrBefore, rects()) << step.pszName;
        }
    }
    page.DestroyWindow();
}

// The buttons come from the tree: the menu bar's rebuild (a menu arriving,
// or the customize site's rebuild) keeps every one of them, filed and laid
// out.
TEST_F(RibbonPageMessagesTest, ARebuildFromAMenuKeepsTheTreesButtons)
{
    std::vector<CExtBarButton*> arrBefore;
    for (int i = 0; i < m_page.GetButtonsCount(); ++i)
        arrBefore.push_back(m_page.GetButton(i));
    ASSERT_GE(arrBefore.size(), 5u);
    const CRect rcGroup = m_page.GetGroupButton(0)->GetRect();
    ASSERT_FALSE(rcGroup.IsRectEmpty());
    const int nQuick = m_page.GetQatbButtonCount();
    ASSERT_GT(nQuick, 0);
    const std::function<void()> rebuilds[] = {[&] { EXPECT_TRUE(m_page.UpdateMenuBar(true)); },
                                              [&] { m_page.RebuildButtons(true); }};
    for (const auto& rebuild : rebuilds)
    {
        rebuild();
        std::vector<CExtBarButton*> arrAfter;
        for (int i = 0; i < m_page.GetButtonsCount(); ++i)
            arrAfter.push_back(m_page.GetButton(i));
        EXPECT_EQ(arrBefore, arrAfter);
        ASSERT_EQ(1, m_page.GetGroupButtonCount());
        EXPECT_EQ(rcGroup, m_page.GetGroupButton(0)->GetRect());
        EXPECT_EQ(nQuick, m_page.GetQatbButtonCount());
    }
}

} // namespace ribbon_page_messages_test
