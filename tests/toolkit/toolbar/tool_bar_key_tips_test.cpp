// Tool-bar key tips and mnemonics beyond the plain button: a button with a
// menu activated by its key tip opens the menu in key-tip mode (its first
// item selected) and leaves the bar's key-tip mode; a bar that goes away
// while the activation or the showing pumps its paint messages is not
// touched again; the mnemonic search (the chevron answering for a button the
// layout hid) and the next navigable button.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <memory>
#include <vector>

namespace tool_bar_key_tips_test {

constexpr char kProfile[] = "tool_bar_key_tips_test";
constexpr UINT ID_OPEN = 661;  // "&Abrir"
constexpr UINT ID_MENU = 662;  // "&Menu", key tip "M", with a child
constexpr UINT ID_CHILD = 663; // "&Filho"
constexpr UINT ID_SAVE = 664;  // "Sal&var"

class CKeyTipBar : public CExtToolControlBar
{
public:
    CKeyTipBar() { m_nBarFlags |= BAR_FLAG_KEY_TIPS_SUPPORTED; }
};

// A child of the frame whose next paint destroys the window it is armed
// with: a paint pumped by the bar takes the bar away.
class CBarBreaker : public CWnd
{
public:
    HWND m_hWndVictim = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
        {
            PAINTSTRUCT ps;
            ::BeginPaint(m_hWnd, &ps);
            ::EndPaint(m_hWnd, &ps);
            if (m_hWndVictim != nullptr && ::IsWindow(m_hWndVictim))
                ::DestroyWindow(m_hWndVictim);
            m_hWndVictim = nullptr;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ToolBarKeyTipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Dicas", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 360)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        const struct
        {
            UINT nCmdID;
            const char* text;
        } commands[] = {{ID_OPEN, "&Abrir"}, {ID_MENU, "&Menu"}, {ID_CHILD, "&Filho"}, {ID_SAVE, "Sal&var"}};
        for (const auto& c : commands)
        {
            CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, c.nCmdID);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sMenuText = pItem->m_sToolbarText = c.text;
        }
        // Abrir, Menu (key tip M, one child), Salvar.
        for (UINT nCmdID : {ID_OPEN, ID_MENU, ID_SAVE})
        {
            auto* pNode = new CExtCustomizeCmdTreeNode(nCmdID, nCmdID);
            if (nCmdID == ID_MENU)
            {
                CExtCustomizeCmdKeyTip tip;
                tip.AssignText("M");
                pNode->SetKeyTip(&tip, true, true);
                pNode->InsertNode(nullptr, new CExtCustomizeCmdTreeNode(ID_CHILD, ID_CHILD));
            }
            m_root.InsertNode(nullptr, pNode);
        }
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4621, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.SetOwner(m_pFrame);
        m_bar.MoveWindow(0, 0, 400, 30);
        ASSERT_TRUE(m_bar.SetButtonsFromNode(&m_root));
        ASSERT_TRUE(m_breaker.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 50, 150), m_pFrame, 4622));
        m_pFrame->SetActiveWindow();
        m_pFrame->SetForegroundWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        if (::IsWindow(m_bar.GetSafeHwnd()))
            m_bar.DestroyWindow();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
        test_support::PumpPending();
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtCustomizeCmdTreeNode m_root;
    CKeyTipBar m_bar;
    CBarBreaker m_breaker;
};

// The key tip of a button with a menu: the bar leaves key-tip mode and the
// menu opens below the button in key-tip mode, its first item selected.
TEST_F(ToolBarKeyTipsTest, MenuButtonOpensItsMenuInKeyTipMode)
{
    m_bar.ShowKeyTips();
    ASSERT_TRUE(m_bar.IsKeyTipMode());
    ASSERT_NE(nullptr, m_bar.GetButton(1)->GetKeyTipWnd());
    bool bActivated = false;
    EXPECT_EQ(1, m_bar.MatchKeyTipChar('m', bActivated));
    EXPECT_TRUE(bActivated);
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    EXPECT_EQ(nullptr, m_bar.GetButton(1)->GetKeyTipWnd());
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(pMenu->IsKeyTipModeInChain());
    EXPECT_NE(0u, pMenu->TrackFlagsGet() & TPMX_SELECT_ANY);
    ASSERT_EQ(1, pMenu->ItemGetCount());
    EXPECT_EQ(ID_CHILD, pMenu->ItemGetCmdId(0));
    EXPECT_EQ(1, m_bar.GetTrackingButtonIndex());
}

// A paint pumped while the bar activates a key tip or shows its key tips
// destroys the bar: nothing opens and the bar is not touched again.
TEST_F(ToolBarKeyTipsTest, BarGoneWhilePumpingPaints)
{
    m_bar.DestroyWindow();
    for (const bool bActivate : {true, false})
    {
        auto pBar = std::make_unique<CKeyTipBar>();
        pBar->m_bFixedMode = true;
        ASSERT_TRUE(pBar->CreateBar("", m_pFrame, 4623, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        pBar->MoveWindow(0, 0, 400, 30);
        ASSERT_TRUE(pBar->SetButtonsFromNode(&m_root));
        test_support::PumpPending();
        if (bActivate)
            pBar->ShowKeyTips();
        m_breaker.m_hWndVictim = pBar->GetSafeHwnd();
        m_breaker.Invalidate();
        if (bActivate)
        {
            bool bActivated = false;
            EXPECT_EQ(1, pBar->MatchKeyTipChar('M', bActivated));
        }
        else
        {
            pBar->ShowKeyTips();
        }
        EXPECT_EQ(nullptr, m_breaker.m_hWndVictim) << "the paint ran";
        EXPECT_FALSE(::IsWindow(pBar->GetSafeHwnd())) << bActivate;
        EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking()) << bActivate;
    }
}

// Mnemonics: the "&" character of the button's text, compared upper-cased;
// a button the layout hid answers the chevron's index; a button hidden by
// its style and an unknown character answer -1.
TEST_F(ToolBarKeyTipsTest, MnemonicsFindButtonsAndTheChevron)
{
    ASSERT_TRUE(m_bar.IsChevronAt(3));
    m_bar.GetButton(2)->Show(false); // as the layout does when Salvar does not fit
    const struct
    {
        TCHAR ch;
        DWORD dwStyle;
        int nExpected;
    } cases[] = {
        {'a', 0, 0}, {'M', 0, 1}, {'v', 0, 3}, {'m', CExtBarButton::STYLE_HIDDEN, -1}, {'z', 0, -1},
    };
    for (const auto& c : cases)
    {
        m_bar.GetButton(1)->ModifyStyle(c.dwStyle, CExtBarButton::STYLE_HIDDEN & ~c.dwStyle);
        EXPECT_EQ(c.nExpected, m_bar.FindButtonByMnemonic(c.ch)) << static_cast<char>(c.ch);
    }
}

// The next navigable button, wrapping, skipping disabled ones when asked
// (the chevron is disabled while nothing is hidden), hidden ones always;
// the index itself when no other button qualifies.
TEST_F(ToolBarKeyTipsTest, NextNavigableButtonWraps)
{
    ASSERT_TRUE(m_bar.IsChevronAt(3));
    ASSERT_TRUE(m_bar.GetChevron()->IsDisabled()) << "every button fits";
    m_bar.GetButton(1)->ModifyStyle(CExtBarButton::STYLE_DISABLED);
    const struct
    {
        DWORD dwHidden; // STYLE_HIDDEN for buttons 1 and 2
        int nFrom;
        bool bForward, bSkipDisabled;
        int nExpected;
    } cases[] = {
        {0, 0, true, false, 1},
        {0, 0, true, true, 2},
        {0, 2, true, false, 3},
        {0, 2, true, true, 0},
        {0, 0, false, true, 2},
        {0, 0, false, false, 3},
        {CExtBarButton::STYLE_HIDDEN, 0, true, true, 0},
    };
    for (const auto& c : cases)
    {
        for (int i : {1, 2})
            m_bar.GetButton(i)->ModifyStyle(c.dwHidden, CExtBarButton::STYLE_HIDDEN & ~c.dwHidden);
        EXPECT_EQ(c.nExpected, m_bar.GetNextNavigableIndex(c.nFrom, c.bForward, c.bSkipDisabled))
            << c.nFrom << (c.bForward ? " forward" : " back") << (c.bSkipDisabled ? ", skipping disabled" : "")
            << (c.dwHidden != 0 ? ", 1 and 2 hidden" : "");
    }
}

} // namespace tool_bar_key_tips_test
