// Tool bars beyond the plain click: the auto-change button's menu (run to
// its end, the choice taken and executed), moving an open menu to another
// button, the right button, hover notifications to the command receiver,
// screen tips marked out of band, buttons put into a popup menu and built
// from command-tree nodes, row rectangles, and a setting change.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Named, so that the unity batch keeps these ids apart from the other files'.
namespace tool_bar_tracking_tests {

namespace {

using test_support::MessageRecorder;

constexpr char kTrackingProfile[] = "tool_bar_tracking_tests";
constexpr UINT ID_OPEN = 611;
constexpr UINT ID_MARK = 612;
constexpr UINT ID_SAVE = 613;
constexpr UINT ID_TIPPED = 614;

// The owner frame handles the commands and records what the bar's buttons
// tell it of the hover.
class CTrackingFrame : public CFrameWnd
{
public:
    struct Covering
    {
        void* pButton;
        int nKind;
    };
    std::vector<Covering> m_covering;
    bool m_bSuppress = false;

protected:
    void OnBarCommand(UINT /*nCmdID*/) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgItemCoveringNotification && wParam != 0)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::ItemCoveringNotification*>(wParam);
            if (pData->m_pBarButton != nullptr)
            {
                m_covering.push_back({pData->m_pBarButton, pData->m_nKind});
                if (m_bSuppress)
                    pData->m_nBits |= CExtPopupMenuWnd::ItemCoveringNotification::SUPPRESS_TIPS;
            }
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrackingFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_OPEN, ID_TIPPED, &CTrackingFrame::OnBarCommand)
END_MESSAGE_MAP()

// A bar that records its right-button hook.
class CRightClickBar : public CExtToolControlBar
{
public:
    std::vector<CExtBarButton*> m_rightClicked;
    bool OnButtonRClick(CExtBarButton* pButton, CPoint /*point*/) override
    {
        m_rightClicked.push_back(pButton);
        return true;
    }
};

// A bar that supports key tips (as ribbon pages do).
class CKeyTipBar : public CExtToolControlBar
{
public:
    CKeyTipBar() { m_nBarFlags |= BAR_FLAG_KEY_TIPS_SUPPORTED; }
};

// Keys typed into the menu that runs its own loop, once it is shown; a menu
// still open a second after the last key is closed with Escape, so that a
// lost key fails the test instead of hanging it.
std::vector<WORD> g_keysForMenu;
int g_nTicksAfterKeys = 0;
int g_nTicksShown = 0;

void CALLBACK TypeIntoMenu(HWND, UINT, UINT_PTR, DWORD)
{
    CExtPopupMenuWnd* pActive = CExtPopupMenuWnd::GetMenuSite().GetActiveMenu();
    if (pActive == nullptr || !pActive->IsAnimationFinished())
    {
        g_nTicksShown = 0;
        return;
    }
    // A few ticks for the menu to settle before the first key.
    if (++g_nTicksShown < 4)
        return;
    WORD vk = VK_ESCAPE;
    if (!g_keysForMenu.empty())
    {
        vk = g_keysForMenu.front();
        g_keysForMenu.erase(g_keysForMenu.begin());
        g_nTicksAfterKeys = 0;
    }
    else if (++g_nTicksAfterKeys < 25)
    {
        return;
    }
    test_support::KeyEvent(vk, false);
    test_support::KeyEvent(vk, true);
}

// Records how it was painted instead of painting.
class CPaintProbeButton : public CExtBarButton
{
public:
    CPaintProbeButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    void PaintButton(CDC&, bool = false, bool = false, bool = false) override
    {
        ++m_nPaints;
        m_bLockedWhilePainting = IsAnimationLocked();
        m_bHoverWhilePainting = IsHover();
        m_dwStyleWhilePainting = GetStyle();
        m_pIntoPopupWhilePainting = theme_bars::GetButtonPaintedIntoPopup();
    }
    int m_nPaints = 0;
    CObject* m_pIntoPopupWhilePainting = nullptr;
    bool m_bLockedWhilePainting = false;
    bool m_bHoverWhilePainting = true;
    DWORD m_dwStyleWhilePainting = 0;
};

class ToolBarTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CTrackingFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 360)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kTrackingProfile, m_hFrame));
        Command(ID_OPEN, "Abrir", "Abrir arquivo");
        Command(ID_MARK, "Marcar", "Marcar lance");
        Command(ID_SAVE, "Salvar", "");
        Command(ID_TIPPED, "Dica", "ScreenTip");
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4511, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        m_bar.SetOwner(m_pFrame);
        m_bar.MoveWindow(0, 0, 400, 30);
        const UINT ids[] = {ID_OPEN, 0, ID_MARK, ID_SAVE};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
        m_pFrame->SetForegroundWindow();
        m_bar.UpdateWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtToolControlBar::CancelAllBarsTracking();
        test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000);
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kTrackingProfile, true);
        test_support::PumpPending();
    }

    void Command(UINT nCmdID, const char* text, const char* tip)
    {
        CExtCmdItem* pItem = g_CmdManager->AllocCommand(kTrackingProfile, nCmdID);
        ASSERT_NE(nullptr, pItem);
        pItem->m_sToolbarText = text;
        pItem->m_sMenuText = text;
        pItem->m_sTipTool = tip;
    }
    static HMENU MarkAndSaveMenu()
    {
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, ID_MARK, "Marcar");
        ::AppendMenuA(hMenu, MF_STRING, ID_SAVE, "Salvar");
        return hMenu;
    }
    POINT ScreenCentre(int nIndex)
    {
        CPoint pt = m_bar.GetButton(nIndex)->GetRect().CenterPoint();
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    void Click(POINT pt)
    {
        test_support::MouseMoveTo(pt);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
    int Commands(UINT nCmdID) const { return m_recorder.CountCommands(nCmdID); }
    static bool MenuOpen() { return CExtPopupMenuWnd::IsAnyMenuTracking(); }

    CTrackingFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CRightClickBar m_bar;
    MessageRecorder m_recorder;
};

// The tracked button painted into the menu joined with it shows its face:
// its animation paused, without hover, checked and tracked looks, all of
// them back afterwards; while it paints, the theme knows it as the button
// painted into a popup, and afterwards as none. A cookie that is no live bar
// paints nothing.
TEST_F(ToolBarTrackingTest, CombinedButtonPaintsItsFaceWithTheAnimationPaused)
{
    auto* pButton = new CPaintProbeButton(&m_bar, ID_OPEN);
    ASSERT_TRUE(m_bar.InsertButton(0, pButton));
    m_bar.SetTrackingButton(0);
    pButton->ModifyStyle(CExtBarButton::STYLE_CHECKED, 0);
    pButton->SetHover(true);
    const DWORD dwStyle = pButton->GetStyle();
    const bool bLocked = pButton->IsAnimationLocked();
    const int nPaints = pButton->m_nPaints;
    CClientDC dc(m_pFrame);
    const CRect rcExclude(0, 0, 40, 22);
    CExtToolControlBar::PaintCombinedButton(&m_bar, dc, *m_pFrame, rcExclude, 0);
    ASSERT_EQ(nPaints + 1, pButton->m_nPaints);
    EXPECT_TRUE(pButton->m_bLockedWhilePainting);
    EXPECT_FALSE(pButton->m_bHoverWhilePainting);
    EXPECT_EQ(0u, pButton->m_dwStyleWhilePainting & 0x30002u);
    EXPECT_EQ(static_cast<CObject*>(pButton), pButton->m_pIntoPopupWhilePainting);
    EXPECT_EQ(nullptr, theme_bars::GetButtonPaintedIntoPopup());
    EXPECT_EQ(dwStyle, pButton->GetStyle());
    EXPECT_TRUE(pButton->IsHover());
    EXPECT_EQ(bLocked, pButton->IsAnimationLocked());

    CExtToolControlBar::PaintCombinedButton(&m_recorder, dc, *m_pFrame, rcExclude, 0);
    EXPECT_EQ(nPaints + 1, pButton->m_nPaints);
    m_bar.SetTrackingButton(-1);
}

// An auto-change button runs its menu to the end: the chosen command becomes
// the button's command and is executed once (the menu itself delivers
// nothing); afterwards the bar is out of menu tracking.
TEST_F(ToolBarTrackingTest, AutoChangeButtonTakesAndExecutesTheChoice)
{
    ASSERT_TRUE(m_recorder.Subclass(m_hFrame));
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->SetMenu(MarkAndSaveMenu(), false, true);
    pButton->SetAutoChangeID(true);
    m_bar.RecalcButtonsLayout();

    // The menu opens as a press on the button opens it (the bar's track
    // request goes the same way), and runs here until a choice ends it.
    const CPoint ptButton = pButton->GetRect().CenterPoint();
    // The menu's first Down starts its keyboard selection, the second
    // selects the first item.
    g_keysForMenu = {VK_DOWN, VK_DOWN, VK_RETURN};
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 50, TypeIntoMenu);
    pButton->OnTrackPopup(ptButton, false, true);
    ::KillTimer(nullptr, idTimer);
    test_support::PumpUntil([] { return !MenuOpen(); }, 5000);

    EXPECT_TRUE(g_keysForMenu.empty()) << "the menu ran";
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(ID_MARK, pButton->GetCmdID(true));
    EXPECT_EQ(ID_OPEN, pButton->GetCmdID(false)) << "the basic command stays";
    EXPECT_EQ(1, Commands(ID_MARK)) << m_recorder.Dump();
    EXPECT_EQ(0, Commands(ID_OPEN));
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
    EXPECT_EQ(nullptr, CExtToolControlBar::g_pTrackedMenuButton);
    EXPECT_EQ(-1, m_bar.GetTrackingButtonIndex());
    EXPECT_EQ(0u, pButton->GetStyle() & CExtBarButton::STYLE_MENU_TRACKED);
    EXPECT_EQ(CString("Marcar"), pButton->GetButtonText());

    // Escape chooses nothing: nothing runs, the command stays.
    g_keysForMenu = {VK_ESCAPE};
    const UINT_PTR idTimer2 = ::SetTimer(nullptr, 0, 50, TypeIntoMenu);
    pButton->OnTrackPopup(ptButton, false, true);
    ::KillTimer(nullptr, idTimer2);
    test_support::PumpUntil([] { return !MenuOpen(); }, 5000);
    EXPECT_EQ(ID_MARK, pButton->GetCmdID(true));
    EXPECT_EQ(1, Commands(ID_MARK));
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
    m_recorder.Unsubclass(m_hFrame);
}

// While a menu is open, the track-button request moves it to another button
// with a menu; without an open menu, or for a bad index, it ends all
// tracking; TrackButtonMenu refuses buttons that cannot open a menu.
TEST_F(ToolBarTrackingTest, TrackButtonRequestMovesTheOpenMenu)
{
    m_bar.GetButton(0)->SetMenu(MarkAndSaveMenu(), false, true);
    m_bar.GetButton(2)->SetMenu(MarkAndSaveMenu(), false, true);
    m_bar.RecalcButtonsLayout();

    EXPECT_FALSE(m_bar.TrackButtonMenu(3)) << "no menu";
    EXPECT_FALSE(m_bar.TrackButtonMenu(1)) << "a separator";
    EXPECT_FALSE(m_bar.TrackButtonMenu(9));
    m_bar.SetButtonStyle(2, CExtBarButton::STYLE_HIDDEN);
    EXPECT_FALSE(m_bar.TrackButtonMenu(2)) << "hidden";
    m_bar.SetButtonStyle(2, 0);
    m_bar.RecalcButtonsLayout();

    // No menu open: the request only ends tracking.
    m_bar.SendMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 2, 0);
    test_support::PumpPending();
    EXPECT_FALSE(MenuOpen());

    Click(ScreenCentre(0));
    ASSERT_TRUE(test_support::PumpUntil(MenuOpen, 5000));
    EXPECT_EQ(0, m_bar.GetTrackingButtonIndex());
    EXPECT_TRUE(m_bar.TrackButtonMenu(0)) << "already the tracked one";

    m_bar.SendMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 2, 1);
    EXPECT_TRUE(test_support::PumpUntil([&] { return m_bar.GetTrackingButtonIndex() == 2 && MenuOpen(); }, 5000));
    EXPECT_TRUE(CExtToolControlBar::g_bMenuTracking);
    EXPECT_EQ(m_bar.GetButton(2), CExtToolControlBar::g_pTrackedMenuButton);
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED) << "the old button lost the look";
    EXPECT_NE(0u, m_bar.GetButtonStyle(2) & CExtBarButton::STYLE_MENU_TRACKED);

    m_bar.SendMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 77, 0);
    EXPECT_TRUE(test_support::PumpUntil([] { return !MenuOpen(); }, 5000)) << "a bad index ends the tracking";
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
    EXPECT_EQ(-1, m_bar.GetTrackingButtonIndex());

    // A disabled owner (a modal state) ignores the request.
    Click(ScreenCentre(0));
    ASSERT_TRUE(test_support::PumpUntil(MenuOpen, 5000));
    m_pFrame->EnableWindow(FALSE);
    m_bar.SendMessage(CExtToolControlBar::g_nMsgTrackButtonMenu, 2, 0);
    EXPECT_EQ(0, m_bar.GetTrackingButtonIndex());
    m_pFrame->EnableWindow(TRUE);
}

// The right button: a button's release reaches the bar's hook; separators
// and the chevron do not.
TEST_F(ToolBarTrackingTest, RightButtonReachesTheButtonHook)
{
    auto rightUp = [&](int nIndex) {
        const CPoint pt = m_bar.GetButton(nIndex)->GetRect().CenterPoint();
        m_bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    rightUp(0);
    rightUp(1);
    rightUp(4);
    rightUp(3);
    ASSERT_EQ(2u, m_bar.m_rightClicked.size());
    EXPECT_EQ(m_bar.GetButton(0), m_bar.m_rightClicked[0]);
    EXPECT_EQ(m_bar.GetButton(3), m_bar.m_rightClicked[1]);
}

// The command receiver hears when the mouse covers a button (1) and leaves
// it (0), as it hears of menu items.
TEST_F(ToolBarTrackingTest, HoverTellsTheReceiver)
{
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    test_support::MouseMoveTo(CPoint(rcBar.right + 30, rcBar.bottom + 60));
    test_support::Settle();
    m_bar.SendMessage(WM_TIMER, 9950, 0);
    test_support::PumpPending();
    m_pFrame->m_covering.clear();
    test_support::MouseMoveTo(ScreenCentre(2));
    test_support::Settle();
    test_support::MouseMoveTo(CPoint(rcBar.right + 30, rcBar.bottom + 60));
    test_support::Settle();
    m_bar.SendMessage(WM_TIMER, 9950, 0);
    test_support::PumpPending();
    ASSERT_GE(m_pFrame->m_covering.size(), 2u);
    EXPECT_EQ(m_bar.GetButton(2), m_pFrame->m_covering.front().pButton);
    EXPECT_EQ(CExtPopupMenuWnd::ItemCoveringNotification::ICN_SELECTED, m_pFrame->m_covering.front().nKind);
    EXPECT_EQ(m_bar.GetButton(2), m_pFrame->m_covering.back().pButton);
    EXPECT_EQ(CExtPopupMenuWnd::ItemCoveringNotification::ICN_UNSELECTED, m_pFrame->m_covering.back().nKind);

    // The receiver's answer is the button's "handled".
    m_pFrame->m_bSuppress = true;
    bool bHandled = false;
    m_bar.GetButton(0)->OnHover(m_bar.GetButton(0)->GetRect().CenterPoint(), true, &bHandled);
    EXPECT_TRUE(bHandled);
}

// A command whose tip text reads "ScreenTip" is an ordinary tool; a button
// whose initial node has a screen tip is marked as a screen-tip tool by the
// bar itself, whatever its text.
TEST_F(ToolBarTrackingTest, ScreenTipToolsAreMarkedOutOfBand)
{
    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_TIPPED));
    m_bar.RecalcButtonsLayout();
    auto hitTest = [&](int nIndex, std::string& sText) {
        TOOLINFO ti = {};
        ti.cbSize = sizeof(ti);
        const INT_PTR nHit = m_bar.OnToolHitTest(m_bar.GetButton(nIndex)->GetRect().CenterPoint(), &ti);
        sText = ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA ? ti.lpszText : "";
        if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA)
            std::free(ti.lpszText);
        return nHit;
    };
    std::string sText;
    EXPECT_EQ(static_cast<INT_PTR>(ID_TIPPED), hitTest(4, sText));
    EXPECT_EQ("ScreenTip", sText);
    EXPECT_EQ(nullptr, m_bar.GetScreenTipOfTool(ID_TIPPED)) << "the text marks nothing";

    CExtCustomizeCmdTreeNode node(ID_OPEN, ID_OPEN);
    auto* pTip = new CExtCustomizeCmdScreenTip;
    pTip->SetCaptionMain("Abrir");
    pTip->SetTextMain("Abre um arquivo do leilão.");
    node.SetScreenTip(pTip, false, true);
    m_bar.GetButton(0)->SetBasicCmdNode(&node);
    EXPECT_EQ(static_cast<INT_PTR>(ID_OPEN), hitTest(0, sText));
    EXPECT_EQ("Abrir", sText);
    EXPECT_EQ(pTip, m_bar.GetScreenTipOfTool(ID_OPEN));
    EXPECT_EQ(nullptr, m_bar.GetScreenTipOfTool(ID_TIPPED));

    EXPECT_EQ(static_cast<INT_PTR>(ID_MARK), hitTest(2, sText));
    EXPECT_EQ("Marcar lance", sText);
    EXPECT_EQ(nullptr, m_bar.GetScreenTipOfTool(ID_OPEN)) << "the mark goes with the next plain tool";
    m_bar.GetButton(0)->SetBasicCmdNode(nullptr);
}

// The mouse over a button whose node has a screen tip: the tip itself goes
// into the bar's screen-tip window, not its caption into the plain tip; the
// next plain tool hides it again.
class CSharedTipServices : public CExtFramePopupServices
{
public:
    CWnd* GetSharedTipWnd() override { return &m_tip; }
    CExtPopupMenuTipWnd m_tip;
};

TEST_F(ToolBarTrackingTest, HoverShowsTheNodesScreenTip)
{
    CSharedTipServices services;
    CExtServices::Scope<CExtFramePopupServices> scope(&services);
    CExtCustomizeCmdTreeNode node(ID_OPEN, ID_OPEN);
    auto* pTip = new CExtCustomizeCmdScreenTip;
    pTip->SetCaptionMain("Abrir");
    pTip->SetTextMain("Abre um arquivo do leilão.");
    node.SetScreenTip(pTip, false, true);
    m_bar.GetButton(0)->SetBasicCmdNode(&node);
    CExtPopupMenuTipWnd* pShared = m_bar.GetTipWnd();
    ASSERT_NE(nullptr, pShared);
    CExtPopupScreenTipWnd* pScreenTip = m_bar.GetScreenTipWnd();

    test_support::MouseMoveTo(ScreenCentre(0));
    ASSERT_TRUE(test_support::PumpUntil([&] { return !pScreenTip->m_cmdScreenTip.IsEmpty(); }, 5000));
    EXPECT_STREQ("Abrir", pScreenTip->m_cmdScreenTip.GetCaptionMain());
    EXPECT_STREQ("Abre um arquivo do leilão.", pScreenTip->m_cmdScreenTip.GetTextMain());
    EXPECT_FALSE(pShared->GetSafeHwnd() != nullptr && pShared->IsWindowVisible() &&
                 CString(pShared->GetText()) == "Abrir")
        << "the caption is not shown as a plain tip";

    test_support::MouseMoveTo(ScreenCentre(2));
    ASSERT_TRUE(test_support::PumpUntil([&] { return CString(pShared->GetText()) == "Marcar lance"; }, 5000));
    EXPECT_FALSE(pScreenTip->GetSafeHwnd() != nullptr && pScreenTip->IsWindowVisible());
    m_bar.GetButton(0)->SetBasicCmdNode(nullptr);
    for (CExtPopupMenuTipWnd* p : {pShared, static_cast<CExtPopupMenuTipWnd*>(pScreenTip)})
        if (p->GetSafeHwnd() != nullptr)
            p->DestroyWindow();
}

// Buttons added to a popup menu (the chevron's): a command item, a
// separator, a sub-menu item with the button's menu; in a menu in row
// layout a plain button becomes an item with its check mark.
TEST_F(ToolBarTrackingTest, PutToPopupMenuAddsTheButtons)
{
    m_bar.GetButton(2)->SetMenu(MarkAndSaveMenu(), false, true);
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->InitPopupMenu(m_hFrame));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m_bar.GetButton(i)->PutToPopupMenu(pPopup)) << i;
    ASSERT_EQ(4, pPopup->ItemGetCount());
    EXPECT_EQ(ID_OPEN, pPopup->ItemGetAt(0).GetCmdID());
    EXPECT_TRUE(pPopup->ItemGetAt(1).IsSeparator());
    ASSERT_TRUE(pPopup->ItemGetAt(2).IsPopup());
    EXPECT_EQ(CString("Marcar"), pPopup->ItemGetAt(2).GetText());
    EXPECT_EQ(2, pPopup->ItemGetAt(2).m_pWndChild->ItemGetCount());
    EXPECT_EQ(ID_SAVE, pPopup->ItemGetAt(3).GetCmdID());
    delete pPopup;

    CExtPopupMenuWnd* pRow = new CExtPopupMenuWnd;
    ASSERT_TRUE(pRow->InitPopupMenu(m_hFrame));
    pRow->TrackFlagsSet(TPMX_ROW_LAYOUT);
    m_bar.SetButtonStyle(3, CExtBarButton::STYLE_CHECK_BOX | CExtBarButton::STYLE_CHECKED);
    EXPECT_TRUE(m_bar.GetButton(3)->PutToPopupMenu(pRow));
    EXPECT_TRUE(m_bar.GetButton(0)->PutToPopupMenu(pRow));
    ASSERT_EQ(2, pRow->ItemGetCount());
    EXPECT_TRUE(pRow->ItemGetAt(0).IsChecked());
    EXPECT_EQ(ID_SAVE, pRow->ItemGetAt(0).GetCmdID());
    EXPECT_FALSE(pRow->ItemGetAt(1).IsChecked());
    EXPECT_EQ(CString("Abrir arquivo"), pRow->ItemGetAt(1).GetText()) << "the tip text of the command";
    delete pRow;
}

// A bar built from a command-tree node: one button per child, bound to its
// node, a separator before a group start, hidden nodes hidden, the chevron
// last.
TEST_F(ToolBarTrackingTest, ButtonsFromACommandTreeNode)
{
    CExtCustomizeCmdTreeNode root;
    auto* pOpen = new CExtCustomizeCmdTreeNode(ID_OPEN, ID_OPEN, nullptr, 0, "Abrir tudo");
    auto* pMark = new CExtCustomizeCmdTreeNode(ID_MARK, ID_MARK);
    pMark->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    auto* pSave = new CExtCustomizeCmdTreeNode(ID_SAVE, ID_SAVE);
    pSave->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_HIDDEN);
    root.InsertNode(nullptr, pOpen);
    root.InsertNode(nullptr, pMark);
    root.InsertNode(nullptr, pSave);
    ASSERT_TRUE(m_bar.SetButtonsFromNode(&root));
    ASSERT_EQ(5, m_bar.GetButtonsCount());
    EXPECT_EQ(pOpen, m_bar.GetButton(0)->GetCmdNode(false));
    EXPECT_EQ(pOpen, m_bar.GetButton(0)->GetCmdNode(true));
    EXPECT_EQ(CString("Abrir tudo"), m_bar.GetButton(0)->GetButtonText());
    EXPECT_TRUE(m_bar.GetButton(1)->IsSeparator());
    EXPECT_EQ(pMark, m_bar.GetButton(2)->GetCmdNode(false));
    EXPECT_NE(0u, m_bar.GetButtonStyle(3) & CExtBarButton::STYLE_HIDDEN);
    EXPECT_TRUE(m_bar.IsChevronAt(4));
    EXPECT_FALSE(m_bar.SetButtonsFromNode(nullptr));
    EXPECT_EQ(0, m_bar.GetButtonsCount());
}

// Key tips: every button with a tip shows its label under its centre;
// typed characters narrow the labels down, the whole tip executes the
// button; hiding ends key-tip mode. A bar without key-tip support stays out
// of the mode.
TEST_F(ToolBarTrackingTest, KeyTipsNarrowDownAndActivate)
{
    ASSERT_TRUE(m_recorder.Subclass(m_hFrame));
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    CExtCustomizeCmdTreeNode root;
    const struct
    {
        UINT nCmdID;
        const char* tip;
    } tips[] = {{ID_OPEN, "A"}, {ID_MARK, "MB"}, {ID_SAVE, "MS"}};
    for (const auto& t : tips)
    {
        auto* pNode = new CExtCustomizeCmdTreeNode(t.nCmdID, t.nCmdID);
        auto* pKeyTip = new CExtCustomizeCmdKeyTip;
        for (const char* p = t.tip; *p != 0; ++p)
            pKeyTip->AppendChar(static_cast<DWORD>(*p));
        pNode->SetKeyTip(pKeyTip, false, true);
        root.InsertNode(nullptr, pNode);
    }
    CKeyTipBar bar;
    bar.m_bFixedMode = true;
    ASSERT_TRUE(bar.CreateBar("", m_pFrame, 4512, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    bar.SetOwner(m_pFrame);
    bar.MoveWindow(0, 40, 400, 30);
    ASSERT_TRUE(bar.SetButtonsFromNode(&root));
    ASSERT_EQ(4, bar.GetButtonsCount());
    m_pFrame->SetActiveWindow();
    test_support::PumpPending();

    bar.ShowKeyTips();
    ASSERT_TRUE(bar.IsKeyTipMode());
    for (int i = 0; i < 3; ++i)
    {
        CExtPopupKeyTipWnd* pTip = bar.GetButton(i)->GetKeyTipWnd();
        ASSERT_NE(nullptr, pTip) << i;
        EXPECT_TRUE(pTip->IsWindowVisible()) << i;
        CPoint ptExpected(bar.GetButton(i)->GetRect().CenterPoint().x, bar.GetButton(i)->GetRect().bottom);
        bar.ClientToScreen(&ptExpected);
        EXPECT_EQ(ptExpected, bar.GetButton(i)->GetKeyTipPosition());
    }
    EXPECT_EQ(nullptr, bar.GetButton(3)->GetKeyTipWnd()) << "the chevron has no tip";

    bool bActivated = true;
    EXPECT_EQ(-1, bar.MatchKeyTipChar('x', bActivated));
    EXPECT_FALSE(bActivated);
    EXPECT_EQ(1, bar.MatchKeyTipChar('m', bActivated)) << "lower case matches";
    EXPECT_FALSE(bActivated);
    bar.HideNonMatchingKeyTips(bar.GetKeyTipHolder());
    EXPECT_EQ(nullptr, bar.GetButton(0)->GetKeyTipWnd()) << "A no longer matches";
    EXPECT_NE(nullptr, bar.GetButton(2)->GetKeyTipWnd());
    EXPECT_EQ(2, bar.MatchKeyTipChar('S', bActivated));
    EXPECT_TRUE(bActivated);
    test_support::PumpPending();
    EXPECT_EQ(1, Commands(ID_SAVE)) << m_recorder.Dump();
    EXPECT_FALSE(bar.IsKeyTipMode()) << "the activation left key-tip mode";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, bar.GetButton(i)->GetKeyTipWnd()) << i;

    // Without key-tip support nothing shows.
    m_bar.SetButtonsFromNode(&root);
    m_bar.ShowKeyTips();
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    EXPECT_EQ(nullptr, m_bar.GetButton(0)->GetKeyTipWnd());
    m_bar.RemoveAllButtons();
    bar.DestroyWindow();
    m_recorder.Unsubclass(m_hFrame);
}

// Rows: the visible buttons (the chevron at the row's end included) up to
// each wrapping button make one row, stretched along the whole bar.
TEST_F(ToolBarTrackingTest, RowRectanglesFollowTheWraps)
{
    std::vector<CRect> rows;
    m_bar.CollectRowRects(rows);
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(rcClient.left, rows[0].left);
    EXPECT_EQ(rcClient.right, rows[0].right);
    EXPECT_LE(rows[0].top, m_bar.GetButton(0)->GetRect().top);
    EXPECT_GE(rows[0].bottom, m_bar.GetButton(0)->GetRect().bottom);

    // The layout wraps after the separator: the next buttons sit a row lower.
    const int nMode = m_bar.WrapMode();
    m_bar.GetButton(1)->SetWrap(nMode, true);
    const int nRowHeight = m_bar.GetButton(0)->GetRect().Height();
    for (int i = 2; i < m_bar.GetButtonsCount(); ++i)
    {
        CRect rc = m_bar.GetButton(i)->GetRect();
        rc.OffsetRect(0, nRowHeight);
        m_bar.GetButton(i)->SetRect(rc);
    }
    m_bar.CollectRowRects(rows);
    ASSERT_EQ(2u, rows.size());
    const CRect rcFirst = m_bar.GetButton(0)->GetRect();
    EXPECT_TRUE(rows[0].top <= rcFirst.top && rcFirst.bottom <= rows[0].bottom);
    EXPECT_GE(m_bar.GetButton(2)->GetRect().top, rows[1].top);
    EXPECT_LE(m_bar.GetButton(2)->GetRect().bottom, rows[1].bottom) << "the row holds its buttons (and the chevron)";
    EXPECT_EQ(rcClient.right, rows[1].right);

    // A setting change re-lays a bar in fixed mode out at once: the buttons
    // moved by hand go back to the one row.
    m_bar.GetButton(1)->SetWrap(nMode, false);
    ::SendMessageA(m_bar.GetSafeHwnd(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(m_bar.GetButton(0)->GetRect().top, m_bar.GetButton(2)->GetRect().top);
    m_bar.CollectRowRects(rows);
    EXPECT_EQ(1u, rows.size());
}

} // namespace
} // namespace tool_bar_tracking_tests
