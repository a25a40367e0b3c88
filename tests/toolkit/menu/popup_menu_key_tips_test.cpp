// Key tips of menus in key-tip mode, typed with real keys: the labels of the
// items at their places, a two-letter tip (the first letter only narrows,
// the second executes), a disabled command that never matches, help and
// customize mode taking no characters, the labels gone once the selection
// leaves an item, a split node opened by its second tip
// and executed by its first, a bottom button of a ribbon application menu
// (the menu is gone before its targets hear of it); and the screen tip of an
// item with the command's accelerator after its caption.
#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/menu/popup_menu_input_support.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace popup_menu_key_tips_test {

using namespace menu_input;

constexpr UINT ID_SPLIT = 42011;
constexpr UINT ID_NEW = 42012;
constexpr char kProfile[] = "popup_menu_key_tips_test";

// A window that hears the bottom-button invocation: the kind, whether the
// menu was still alive then, and whether it answers "handled".
class CInvocationTarget : public CWnd
{
public:
    struct Heard
    {
        int nKind;
        bool bMenuAlive;
    };
    std::vector<Heard> m_heard;
    bool m_bHandle = false;
    CExtPopupMenuWnd* m_pWatched = nullptr;
    int m_nWidthA = 0; // the first bottom button's width, answered when set

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery && wParam != 0 && m_nWidthA > 0)
        {
            auto* pQuery = reinterpret_cast<CExtPopupMenuWnd::RibbonFileButtonQueryData*>(wParam);
            if (pQuery->m_nMenuTrackFlag == TPMX_RIBBON_FILE_BUTTON_A)
            {
                pQuery->m_nMeasuredWidth = m_nWidthA;
                pQuery->m_bQueryHandled = true;
            }
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation && wParam != 0)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::RibbonFileButtonInvocationData*>(wParam);
            m_heard.push_back({pData->m_nButtonKind,
                               CExtPopupMenuWnd::IsLiveMenuObject(m_pWatched) && m_pWatched->GetSafeHwnd() != nullptr});
            if (m_bHandle)
                pData->m_nBits |= CExtPopupMenuWnd::RibbonFileButtonInvocationData::HANDLED;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuKeyTipsTest : public MenuFixture
{
protected:
    static void SetTip(CExtCustomizeCmdKeyTip* pTip, const char* text)
    {
        ASSERT_NE(nullptr, pTip);
        pTip->AssignText(text);
    }
    // The test menu with key tips: "&Abrir" O, "&Buscar" BU, "&Cortar"
    // (disabled) C, "A&rrumar" BR.
    CExtPopupMenuWnd* OpenWithKeyTips(UINT nFlags = 0)
    {
        CExtPopupMenuWnd* pMenu = BuildMenu();
        SetTip(pMenu->ItemGetAt(IDX_OPEN).GetKeyTip(true), "O");
        SetTip(pMenu->ItemGetAt(IDX_SEARCH).GetKeyTip(true), "BU");
        SetTip(pMenu->ItemGetAt(IDX_CUT).GetKeyTip(true), "C");
        SetTip(pMenu->ItemGetAt(IDX_ALSO).GetKeyTip(true), "BR");
        return Track(pMenu, nFlags);
    }
    CExtPopupMenuWnd* Track(CExtPopupMenuWnd* pMenu, UINT nFlags = 0)
    {
        if (!pMenu->TrackPopupMenu(nFlags | TPMX_RIBBON_KEYTIPS | TPMX_FORCE_NO_ANIMATION, kMenuAt.x, kMenuAt.y,
                                   nullptr, nullptr, nullptr, &m_nResult))
            return nullptr;
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished() && Site().GetActiveMenu() == pMenu; }, 5000);
        return pMenu;
    }
    static bool TipShown(const CExtPopupKeyTipWnd* pWnd)
    {
        return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) && ::IsWindowVisible(pWnd->GetSafeHwnd());
    }
};

// Every item with a tip shows it at the end of its icon area on its bottom
// edge; the first letter of a two-letter tip only narrows, the second
// executes its item; a disabled command never matches.
TEST_F(MenuKeyTipsTest, TwoLetterTipsAndDisabledCommands)
{
    CExtPopupMenuWnd* pMenu = OpenWithKeyTips();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_TRUE(pMenu->IsKeyTipModeInChain());
    for (int nIndex : {IDX_OPEN, IDX_SEARCH, IDX_CUT, IDX_ALSO})
    {
        CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(nIndex);
        ASSERT_TRUE(TipShown(item.GetKeyTipWnd(true))) << nIndex;
        EXPECT_EQ(nullptr, item.GetKeyTipWnd(false)) << nIndex;
        CRect rcItem;
        pMenu->GetItemRect(nIndex, rcItem);
        CPoint ptExpected(rcItem.left + item.m_nIconAreaWidth, rcItem.bottom);
        ::ClientToScreen(pMenu->GetSafeHwnd(), &ptExpected);
        EXPECT_EQ(ptExpected, CPoint(item.GetKeyTipPosition(true))) << nIndex;
        CRect rcTip;
        item.GetKeyTipWnd(true)->GetWindowRect(&rcTip);
        EXPECT_LE(std::abs(rcTip.CenterPoint().x - ptExpected.x), 1) << "centred on its point";
    }
    EXPECT_EQ(nullptr, pMenu->ItemGetAt(IDX_ARCHIVE).GetKeyTipWnd(true)) << "no tip, no label";

    int nFound = 5;
    EXPECT_FALSE(pMenu->HandleKeyTipChar('C', &nFound)) << "the disabled command";
    EXPECT_EQ(-1, nFound);
    Key('B');
    ASSERT_TRUE(IsOpen(pMenu)) << "the first letter only narrows";
    EXPECT_EQ(std::string("B"), std::string(pMenu->GetKeyTipTyped().GetText()));
    EXPECT_TRUE(m_receiver.m_commands.empty());
    Key('R');
    test_support::PumpUntil([] { return Closed(); }, 5000);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(static_cast<UINT>(ID_ALSO), m_nResult);
}

// Moving the selection off an item ends the typing: every label goes and the
// typed characters are forgotten; selecting the first item, when none was
// selected, leaves the labels.
TEST_F(MenuKeyTipsTest, LeavingAnItemHidesTheKeyTips)
{
    CExtPopupMenuWnd* pMenu = OpenWithKeyTips();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(-1, pMenu->GetCurrentIndex());
    Key(VK_DOWN);
    ASSERT_GE(pMenu->GetCurrentIndex(), 0);
    EXPECT_TRUE(TipShown(pMenu->ItemGetAt(IDX_SEARCH).GetKeyTipWnd(true))) << "nothing was left";
    Key('B');
    ASSERT_EQ(std::string("B"), std::string(pMenu->GetKeyTipTyped().GetText()));
    const int nFirst = pMenu->GetCurrentIndex();
    Key(VK_DOWN);
    ASSERT_TRUE(IsOpen(pMenu));
    EXPECT_NE(nFirst, pMenu->GetCurrentIndex());
    for (int nIndex : {IDX_OPEN, IDX_SEARCH, IDX_CUT, IDX_ALSO})
        EXPECT_EQ(nullptr, pMenu->ItemGetAt(nIndex).GetKeyTipWnd(true)) << nIndex;
    EXPECT_EQ(0, pMenu->GetKeyTipTyped().GetCharCount());
    EXPECT_TRUE(m_receiver.m_commands.empty());
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpUntil([] { return Closed(); }, 5000);
}

// In help or customize mode the menu takes no typed character.
TEST_F(MenuKeyTipsTest, HelpAndCustomizeModeTakeNoCharacters)
{
    CExtPopupMenuWnd* pMenu = OpenWithKeyTips();
    ASSERT_NE(nullptr, pMenu);
    const UINT nFlags = pMenu->TrackFlagsGet();
    const struct
    {
        UINT nMode;
        bool bTakes;
    } cases[] = {{TPMX_HELP_CTX_MODE, false}, {TPMX_CUSTOMIZE_MODE, false}, {0, true}};
    for (const auto& c : cases)
    {
        pMenu->TrackFlagsSet(nFlags | c.nMode);
        EXPECT_EQ(c.bTakes, pMenu->HandleKeyTipChar('b')) << c.nMode;
    }
    EXPECT_TRUE(IsOpen(pMenu));
}

// A split node's item: its second tip opens the sub-menu with the first item
// selected, its first tip executes the node's command.
TEST_F(MenuKeyTipsTest, SplitNodeOpensByItsSecondTip)
{
    CExtCustomizeCmdTreeNode node(ID_SPLIT, ID_SPLIT);
    node.ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN, 0);
    CExtCustomizeCmdKeyTip first;
    first.AssignText("P");
    CExtCustomizeCmdKeyTip second;
    second.AssignText("D");
    node.SetKeyTip(&first, true, true);
    node.SetKeyTip(&second, true, false);

    const struct
    {
        char ch;
        bool bOpensSubMenu;
        UINT nResult;
    } cases[] = {{'D', true, 0}, {'P', false, ID_SPLIT}};
    for (const auto& c : cases)
    {
        CExtPopupMenuWnd* pMenu = BuildMenu();
        pMenu->ItemGetAt(IDX_MORE).SetCmdNode(&node);
        ASSERT_NE(nullptr, Track(pMenu));
        ASSERT_TRUE(TipShown(pMenu->ItemGetAt(IDX_MORE).GetKeyTipWnd(false)));
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(IDX_MORE);
        Key(static_cast<WORD>(c.ch));
        if (c.bOpensSubMenu)
        {
            ASSERT_TRUE(IsOpen(pMenu)) << c.ch;
            EXPECT_TRUE(IsOpen(pSub)) << c.ch;
            EXPECT_EQ(0, pSub->GetCurrentIndex()) << c.ch;
            CExtPopupMenuWnd::CancelMenuTracking();
        }
        test_support::PumpUntil([] { return Closed(); }, 5000);
        EXPECT_TRUE(Closed()) << c.ch;
        EXPECT_EQ(c.nResult, m_nResult) << c.ch;
    }
}

// The second bottom button of a ribbon application menu by its key tip: the
// menu's window is destroyed first, then the command receiver hears the
// invocation and, unless it handled it, the owner bar.
TEST_F(MenuKeyTipsTest, BottomButtonInvocationAfterTheMenuIsGone)
{
    for (const bool bReceiverHandles : {true, false})
    {
        CInvocationTarget receiver;
        CInvocationTarget owner;
        for (CInvocationTarget* pTarget : {&receiver, &owner})
            ASSERT_TRUE(pTarget->CreateEx(0, AfxRegisterWndClass(0), "alvo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        receiver.m_bHandle = bReceiverHandles;
        auto* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(receiver.m_hWnd);
        pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir", nullptr, 0, CExtCmdIcon(), receiver.m_hWnd);
        pMenu->SetOwnerBarHwnd(owner.m_hWnd);
        SetTip(pMenu->GetRibbonFileButtonKeyTip(false), "X");
        receiver.m_pWatched = owner.m_pWatched = pMenu;
        ASSERT_NE(nullptr, Track(pMenu, TPMX_RIBBON_FILE_BUTTON_B));
        ASSERT_TRUE(TipShown(pMenu->GetRibbonFileButtonKeyTipWnd(false)));
        Key('X');
        test_support::PumpUntil([] { return Closed(); }, 5000);
        EXPECT_TRUE(Closed());
        ASSERT_EQ(1u, receiver.m_heard.size()) << bReceiverHandles;
        EXPECT_EQ(int(TPMX_RIBBON_FILE_BUTTON_B), receiver.m_heard[0].nKind);
        EXPECT_FALSE(receiver.m_heard[0].bMenuAlive) << "the menu's window went first";
        EXPECT_EQ(bReceiverHandles ? 0u : 1u, owner.m_heard.size());
        EXPECT_EQ(0u, m_nResult) << "no command";
        receiver.DestroyWindow();
        owner.DestroyWindow();
    }
}

// A ribbon application menu whose bottom border band holds its two bottom
// buttons.
class CBandMenu : public CExtPopupMenuWnd
{
protected:
    void AdjustItemAreaRect(RECT& rcMargins) override
    {
        CExtPopupMenuWnd::AdjustItemAreaRect(rcMargins);
        rcMargins.bottom += 30;
    }
};

// The bottom buttons under the mouse: at the right end of the bottom band,
// the second one rightmost, each as wide as the receiver answers (else 50);
// the button under the mouse becomes the current element, a press only
// shows it pressed, and the release destroys the menu, sounds the command
// and then lets the receiver hear of the first button.
TEST_F(MenuKeyTipsTest, BottomButtonsUnderTheMouse)
{
    RecordingPlayer sounds;
    CInvocationTarget receiver;
    ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "alvo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    receiver.m_nWidthA = 80;
    auto* pMenu = new CBandMenu;
    pMenu->InitPopupMenu(receiver.m_hWnd);
    // Wide enough for both buttons.
    pMenu->ItemInsertSpecial(ID_OPEN, -1, "&Abrir um arquivo recente do leilão", nullptr, 0, CExtCmdIcon(),
                             receiver.m_hWnd);
    receiver.m_pWatched = pMenu;
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_RIBBON_FILE_MENU | TPMX_RIBBON_FILE_BUTTON_A | TPMX_RIBBON_FILE_BUTTON_B |
                                          TPMX_FORCE_NO_ANIMATION,
                                      kMenuAt.x, kMenuAt.y, nullptr, nullptr, nullptr, &m_nResult));
    test_support::PumpUntil([&] { return IsOpen(pMenu) && Site().GetActiveMenu() == pMenu; }, 5000);
    ASSERT_TRUE(IsOpen(pMenu));
    CRect rcA, rcB, rcItem;
    pMenu->GetItemRect(CExtPopupMenuWnd::IDX_RIBBON_FILE_MENU_BUTTON_A, rcA);
    pMenu->GetItemRect(CExtPopupMenuWnd::IDX_RIBBON_FILE_MENU_BUTTON_B, rcB);
    pMenu->GetItemRect(0, rcItem);
    EXPECT_EQ(80, rcA.Width());
    EXPECT_EQ(50, rcB.Width());
    EXPECT_EQ(rcB.left - 5, rcA.right);
    EXPECT_EQ(rcA.top, rcB.top);
    EXPECT_GT(rcA.Height(), 0);
    EXPECT_GE(rcA.left, rcItem.left) << "inside the menu";
    EXPECT_GE(rcA.top, rcItem.bottom) << "below the items";

    CPoint pt = rcA.CenterPoint();
    ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
    MoveTo(pt);
    EXPECT_EQ(int(CExtPopupMenuWnd::IDX_RIBBON_FILE_MENU_BUTTON_A), pMenu->GetCurrentIndex());
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    EXPECT_TRUE(IsOpen(pMenu)) << "a press only shows the button pressed";
    EXPECT_TRUE(receiver.m_heard.empty());
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpUntil([] { return Closed(); }, 5000);
    EXPECT_TRUE(Closed());
    ASSERT_EQ(1u, receiver.m_heard.size());
    EXPECT_EQ(int(TPMX_RIBBON_FILE_BUTTON_A), receiver.m_heard[0].nKind);
    EXPECT_FALSE(receiver.m_heard[0].bMenuAlive) << "the menu's window went first";
    EXPECT_EQ(1, sounds.Count(CExtSoundPlayer::SOUND_MENU_COMMAND));
    EXPECT_EQ(0u, m_nResult) << "no command";
    receiver.DestroyWindow();
}

// The screen tip of an item built from a node: the node's tip with the
// command's accelerator after the main caption (after the secondary one when
// the main caption is empty), over the item; none for an item without node.
TEST_F(MenuKeyTipsTest, ScreenTipCarriesTheAccelerator)
{
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_receiver.m_hWnd));
    CExtCmdItem* pNew = g_CmdManager->AllocCommand(kProfile, ID_NEW);
    ASSERT_NE(nullptr, pNew);
    pNew->m_sMenuText = "&Novo";
    pNew->m_sAccelText = "Ctrl+N";
    const struct
    {
        const char* main;
        const char* secondary;
        const char* expectMain;
        const char* expectSecondary;
    } cases[] = {
        {"Novo lote", "", "Novo lote (Ctrl+N)", ""},
        {"", "Lote", "", "Lote (Ctrl+N)"},
    };
    for (const auto& c : cases)
    {
        CExtCustomizeCmdTreeNode node(ID_NEW, ID_NEW);
        CExtCustomizeCmdScreenTip tip;
        tip.SetCaptionMain(c.main);
        tip.SetCaptionSecondary(c.secondary);
        tip.SetTextMain("Abre um lote novo");
        node.SetScreenTip(&tip, true, true);
        auto* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(m_receiver.m_hWnd);
        ASSERT_TRUE(pMenu->ItemInsert(ID_NEW));
        ASSERT_TRUE(pMenu->ItemInsert(ID_NEW));
        pMenu->ItemGetAt(0).SetCmdNode(&node);
        ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_HIDE_RARELY, kMenuAt.x, kMenuAt.y));
        test_support::PumpUntil([&] { return pMenu->IsAnimationFinished(); }, 5000);
        ::UpdateWindow(pMenu->GetSafeHwnd());

        CExtPopupScreenTipWnd tipWnd;
        EXPECT_FALSE(pMenu->ItemGetAt(1).ShowScreenTip(&tipWnd)) << "no node";
        ASSERT_TRUE(pMenu->ItemGetAt(0).ShowScreenTip(&tipWnd));
        EXPECT_EQ(std::string(c.expectMain), std::string(tipWnd.m_cmdScreenTip.GetCaptionMain()));
        EXPECT_EQ(std::string(c.expectSecondary), std::string(tipWnd.m_cmdScreenTip.GetCaptionSecondary()));
        EXPECT_EQ(std::string("Abre um lote novo"), std::string(tipWnd.m_cmdScreenTip.GetTextMain()));
        CRect rcItem;
        pMenu->GetItemRect(0, rcItem);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
        EXPECT_EQ(rcItem, tipWnd.GetTargetRect());
        EXPECT_EQ(std::string(c.main), std::string(node.GetScreenTip(true)->GetCaptionMain()))
            << "the node's tip is left as it was";
        tipWnd.Hide();
        if (tipWnd.GetSafeHwnd() != nullptr)
            tipWnd.DestroyWindow();
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpUntil([] { return Closed(); }, 5000);
    }
    g_CmdManager->RemoveProfile(kProfile, true);
}

} // namespace popup_menu_key_tips_test
