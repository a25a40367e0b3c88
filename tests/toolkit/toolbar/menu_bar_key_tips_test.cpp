// The menu bar's key-tip mode, with real keys in a frame: a lone Alt starts
// the keyboard tracking and shows every item's key tip where the bar
// supports key tips; typed letters narrow the tips, a complete tip opens its
// item's menu in key-tip mode, and the navigation keys leave key-tip mode. A
// bar without key-tip support keeps its mnemonics.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/menu_control_bar.h"

#include <string>

namespace menu_bar_key_tips_test {

using namespace test_support;

constexpr char kProfile[] = "menu_bar_key_tips_test";
constexpr UINT kMenuBarId = 0xE807;

class CKeyTipMenuBar : public CExtMenuControlBar
{
public:
    void SupportKeyTips(bool bOn)
    {
        if (bOn)
            m_nBarFlags |= BAR_FLAG_KEY_TIPS_SUPPORTED;
        else
            m_nBarFlags &= ~BAR_FLAG_KEY_TIPS_SUPPORTED;
    }
};

class CKeyTipFrame : public CFrameWnd
{
public:
    CKeyTipMenuBar m_wndMenuBar;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            const LRESULT lResult = CFrameWnd::WindowProc(message, wParam, lParam);
            if (lResult == -1)
                return lResult;
            g_CmdManager->SetupCommandProfile(kProfile, m_hWnd);
            g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME);
            if (!m_wndMenuBar.CreateBar("Menu", this, kMenuBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP))
                return -1;
            m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
            if (!CExtControlBar::SetupFrameDocking(this, CBRS_ALIGN_ANY, true))
                return -1;
            DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
            return lResult;
        }
        if (message == WM_COMMAND && LOWORD(wParam) >= ID_TEST_CMD_A && LOWORD(wParam) <= ID_TEST_CMD_C)
            return 0;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuBarKeyTipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        m_pFrame = new CKeyTipFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        ::SetForegroundWindow(m_hFrame);
        m_pFrame->RecalcLayout();
        MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20));
        PumpPending();
        // "&Leilão" has the key tip L, "&Janela" the key tip JN; each opens
        // a menu of one command.
        const struct
        {
            const char* tip;
            UINT nChildCmd;
        } items[] = {{"L", ID_TEST_CMD_A}, {"JN", ID_TEST_CMD_B}};
        ASSERT_EQ(2, Bar().GetButtonsCount());
        for (int i = 0; i < 2; ++i)
        {
            CExtBarButton* pButton = Bar().GetButton(i);
            auto* pNode = new CExtCustomizeCmdTreeNode(pButton->GetCmdID(false), pButton->GetCmdID(true));
            CExtCustomizeCmdKeyTip tip;
            tip.AssignText(items[i].tip);
            pNode->SetKeyTip(&tip, true, true);
            pNode->InsertNode(nullptr, new CExtCustomizeCmdTreeNode(items[i].nChildCmd, items[i].nChildCmd));
            m_root.InsertNode(nullptr, pNode);
            pButton->SetCmdNode(pNode);
        }
        Bar().SupportKeyTips(true);
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
    }

    CKeyTipMenuBar& Bar() { return m_pFrame->m_wndMenuBar; }
    bool TipShown(int nIndex)
    {
        CExtPopupKeyTipWnd* pWnd = Bar().GetButton(nIndex)->GetKeyTipWnd();
        return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) && ::IsWindowVisible(pWnd->GetSafeHwnd());
    }
    CExtPopupMenuWnd* OpenMenu()
    {
        CExtPopupMenuWnd* pMenu = nullptr;
        PumpUntil(
            [&] {
                pMenu = CExtPopupMenuWnd::GetTrackingMenu();
                return pMenu != nullptr && pMenu->IsWindowVisible() && pMenu->IsAnimationFinished();
            },
            5000);
        return pMenu;
    }

    test_support::ToolBarServicesScope m_services;
    CKeyTipFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtCustomizeCmdTreeNode m_root;
};

// Alt shows both tips; J narrows them to "JN" (L's label goes), a letter no
// tip continues with changes nothing, N opens the item's menu in key-tip
// mode with its first item selected, and the bar leaves both modes while
// the opened item keeps its pressed look.
TEST_F(MenuBarKeyTipsTest, TypedLettersNarrowTheTipsAndACompleteTipOpensItsMenu)
{
    KeyPress(VK_MENU);
    Settle();
    ASSERT_TRUE(Bar().IsKeyboardTrackingMode());
    ASSERT_TRUE(Bar().IsKeyTipMode());
    EXPECT_EQ(0, Bar().GetKeyboardTrackedIndex());
    EXPECT_TRUE(TipShown(0));
    EXPECT_TRUE(TipShown(1));

    for (const WORD vk : {WORD('J'), WORD('Q')})
    {
        KeyPress(vk);
        Settle();
        EXPECT_TRUE(Bar().IsKeyboardTrackingMode()) << char(vk);
        EXPECT_TRUE(Bar().IsKeyTipMode()) << char(vk);
        EXPECT_EQ(std::string("J"), std::string(Bar().GetKeyTipHolder().GetText())) << char(vk);
        EXPECT_FALSE(TipShown(0)) << char(vk);
        EXPECT_TRUE(TipShown(1)) << char(vk);
        EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking()) << char(vk);
    }

    KeyPress('N');
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(pMenu->IsKeyTipModeInChain());
    EXPECT_NE(0u, pMenu->TrackFlagsGet() & TPMX_SELECT_ANY);
    ASSERT_EQ(1, pMenu->ItemGetCount());
    EXPECT_EQ(UINT(ID_TEST_CMD_B), pMenu->ItemGetCmdId(0));
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());
    EXPECT_FALSE(Bar().IsKeyTipMode());
    EXPECT_FALSE(TipShown(1));
    EXPECT_EQ(1, Bar().GetTrackingButtonIndex());
    EXPECT_NE(0u, Bar().GetButton(1)->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED);
    EXPECT_EQ(0u, Bar().GetButton(0)->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED);
}

// The navigation keys end key-tip mode (the labels go): Escape ends the
// tracking too, an arrow moves it.
TEST_F(MenuBarKeyTipsTest, NavigationKeysLeaveKeyTipMode)
{
    const struct
    {
        WORD vk;
        bool bStillTracking;
        int nTracked;
    } cases[] = {{VK_ESCAPE, false, -1}, {VK_RIGHT, true, 1}, {VK_TAB, true, 1}};
    for (const auto& c : cases)
    {
        KeyPress(VK_MENU);
        Settle();
        ASSERT_TRUE(Bar().IsKeyTipMode()) << c.vk;
        KeyPress(c.vk);
        Settle();
        EXPECT_EQ(c.bStillTracking, Bar().IsKeyboardTrackingMode()) << c.vk;
        EXPECT_EQ(c.nTracked, Bar().GetKeyboardTrackedIndex()) << c.vk;
        EXPECT_FALSE(Bar().IsKeyTipMode()) << c.vk;
        EXPECT_FALSE(TipShown(0) || TipShown(1)) << c.vk;
        Bar().ExitKeyboardTracking(true);
    }
}

// Without key-tip support a lone Alt only highlights, and a letter is a
// mnemonic: L opens "&Leilão" (not a key tip of another item).
TEST_F(MenuBarKeyTipsTest, BarWithoutKeyTipSupportKeepsItsMnemonics)
{
    Bar().SupportKeyTips(false);
    KeyPress(VK_MENU);
    Settle();
    ASSERT_TRUE(Bar().IsKeyboardTrackingMode());
    EXPECT_FALSE(Bar().IsKeyTipMode());
    EXPECT_FALSE(TipShown(0));
    KeyPress('J');
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(1, Bar().GetTrackingButtonIndex());
    EXPECT_FALSE(pMenu->IsKeyTipModeInChain());
}

} // namespace menu_bar_key_tips_test
