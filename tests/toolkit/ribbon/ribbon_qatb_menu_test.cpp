// The quick access tool bar: the context menus of the buttons and of the
// ribbon's background, the chevron's menu, the Add, Remove and Reset
// commands, the placement and minimize commands, and the automatic key tips.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include <string>
#include <vector>

namespace ribbon_qatb_menu_test {

using ribbon_test::kQatbFirstCmd;
using ribbon_test::RibbonBarTest;
using ribbon_test::RibbonTree;

// Drives a ribbon bar through its context menus and command ids, then reads the result back from
// the bar's buttons, the node tree and the menu's items. QatbTest wraps the fixture's bar: a menu
// is opened on a button, its ids are read, it is closed, and only then is the command sent. That
// order matters for Add and Remove, because opening the menu records the button they act on, and
// the record outlives the menu. ResetAnswer replaces the bar's question hook, so the reset command
// gets its answer without a dialog. The key tip tests use no menus: one reads the text table, the
// other the tips the bar hands out.
constexpr UINT kAdd = ID_EXT_RIBBON_QATB_ADD;
constexpr UINT kRemove = ID_EXT_RIBBON_QATB_REMOVE;
constexpr UINT kCustomize = ID_EXT_RIBBON_QATB_CUSTOMIZE;
constexpr UINT kReset = ID_EXT_RIBBON_QATB_RESET;
constexpr UINT kBelow = ID_EXT_RIBBON_QATB_BELOW;
constexpr UINT kAbove = ID_EXT_RIBBON_QATB_ABOVE;
constexpr UINT kMinimize = ID_EXT_RIBBON_MINIMIZE;

// Answers the reset question for one test and remembers what was asked.
struct ResetAnswer
{
    // The hook is a plain function pointer and can carry no state of its own, so the answer and
    // the log are function-local statics reached from the static Ask.
    static int& Answer()
    {
        static int n = IDNO;
        return n;
    }
    static std::vector<std::string>& Asked()
    {
        static std::vector<std::string> asked;
        return asked;
    }
    static int Ask(HWND, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle)
    {
        // Text, caption and style are joined by bars into one string, so a single comparison
        // covers the whole question and the vector's size tells how often it was asked.
        Asked().push_back(std::string(lpszText) + "|" + lpszCaption + "|" + std::to_string(nStyle));
        return Answer();
    }
    // The former hook is saved in the initializer list, before the body replaces it. The log is
    // cleared too, so each instance counts only the questions asked since its own construction.
    explicit ResetAnswer(int nAnswer) : m_pfnSaved(CExtRibbonBar::g_pfnQatbResetQuestion)
    {
        Answer() = nAnswer;
        Asked().clear();
        CExtRibbonBar::g_pfnQatbResetQuestion = &Ask;
    }
    ~ResetAnswer() { CExtRibbonBar::g_pfnQatbResetQuestion = m_pfnSaved; }
    // A copy would put the saved hook back a second time, perhaps while another instance is still
    // in use.
    ResetAnswer(const ResetAnswer&) = delete;
    ResetAnswer& operator=(const ResetAnswer&) = delete;

private:
    int (*m_pfnSaved)(HWND, LPCTSTR, LPCTSTR, UINT);
};

class QatbTest : public RibbonBarTest
{
protected:
    // Opens the button's context menu, reads it and closes it; empty when no
    // menu opened.
    std::vector<UINT> ButtonMenu(CExtBarButton* pButton, bool* pbMinimizeChecked = nullptr)
    {
        // The point is the button's centre in the bar's own coordinates. A false return means no
        // menu was opened, so there is nothing to read or close.
        if (!m_bar.TrackButtonContextMenu(pButton, 0, pButton->GetRect().CenterPoint()))
            return {};
        return ReadTrackedMenu(pbMinimizeChecked);
    }
    // Reads the menu now open, whoever opened it, and closes it. The flag is written only if the
    // menu has a minimize item; otherwise the caller's value stays as it was.
    std::vector<UINT> ReadTrackedMenu(bool* pbMinimizeChecked = nullptr)
    {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null case leaves by hand with an empty list.
        EXPECT_NE(nullptr, pMenu);
        if (pMenu == nullptr)
            return {};
        // Ids and check state are taken before CloseMenus, as the menu pointer is not to be used
        // after it.
        std::vector<UINT> ids = Ids(*pMenu);
        const int nMinimize = pMenu->ItemFindByCmdId(kMinimize);
        if (pbMinimizeChecked != nullptr && nMinimize >= 0)
            *pbMinimizeChecked = pMenu->ItemGetAt(nMinimize).IsChecked();
        CloseMenus();
        return ids;
    }
    // The context menu of the button, then the command.
    void CommandFor(CExtBarButton* pButton, UINT nCmdID)
    {
        // The menu is opened only for its side effect: it makes pButton the target of the command.
        // A failed assert leaves this helper, not the calling test.
        ASSERT_FALSE(ButtonMenu(pButton).empty());
        Command(nCmdID);
        // Lets work the command has posted finish, so the caller sees the bar in its final state.
        test_support::PumpPending();
    }
};

// ---- the menus ------------------------------------------------------------------------

TEST_F(QatbTest, ButtonMenuOffersWhatFitsTheTarget)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CExtBarButton* pGroupButton = GroupChild(0);
    CExtBarButton* pQatbButton = m_bar.GetQatbButton(0);
    const std::vector<UINT> add = {kAdd, 0, kCustomize, kReset, 0, kMinimize};
    struct Case
    {
        const char* what;
        CExtBarButton* pButton;
        bool bAbove;
        bool bExpanded;
        std::vector<UINT> ids;
        // The button the bar should record as the command's target. It differs from pButton for
        // the launcher, which resolves to its group's button; null marks the rows where no menu
        // opens, and the target and check mark are then not compared.
        CExtBarButton* pTarget;
    } cases[] = {
        {"group button", pGroupButton, true, true, add, pGroupButton},
        {"launcher stands for its group", GroupChild(2), true, true, add, m_bar.GetGroupButton(0)},
        {"group", m_bar.GetGroupButton(0), true, true, add, m_bar.GetGroupButton(0)},
        {"quick access, above",
         pQatbButton,
         true,
         true,
         {kRemove, 0, kCustomize, kReset, kBelow, 0, kMinimize},
         pQatbButton},
        {"quick access, below",
         pQatbButton,
         false,
         true,
         {kRemove, 0, kCustomize, kReset, kAbove, 0, kMinimize},
         pQatbButton},
        {"minimized", pGroupButton, true, false, add, pGroupButton},
        {"file button", m_pFileButton, true, true, {}, nullptr},
        {"chevron", m_bar.GetQatbChevron(), true, true, {}, nullptr},
        {"tab", m_bar.GetTabButton(0), true, true, {}, nullptr},
        {"right-side button", m_bar.GetRightButton(0), true, true, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        // Placement and state are set for every row, since the bar is shared and would keep those
        // of the row before.
        m_bar.SetQatbAboveRibbon(c.bAbove, false);
        m_bar.SetExpanded(c.bExpanded, false);
        // Starts at the opposite of the expected value. With an expanded bar it is true and must
        // come back false, so a menu without a minimize item fails the check below instead of
        // passing by luck.
        bool bChecked = c.bExpanded;
        EXPECT_EQ(c.ids, ButtonMenu(c.pButton, &bChecked)) << c.what;
        if (c.pTarget != nullptr)
        {
            // The menu is already closed here, so this also proves that the target survives
            // closing, which CommandFor relies on.
            EXPECT_EQ(m_bar.IndexOfButton(c.pTarget), m_bar.GetContextMenuButtonIndex()) << c.what;
            EXPECT_EQ(!c.bExpanded, bChecked) << c.what;
        }
    }
}

TEST_F(QatbTest, BackgroundMenuOffersCustomizeResetTheOtherPlacementAndMinimize)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    // Five pixels in from the bottom right corner, a place where the test expects the bar's bare
    // background.
    const CPoint ptBackground(rcClient.right - 5, rcClient.bottom - 5);
    const struct
    {
        bool bAbove;
        bool bExpanded;
        std::vector<UINT> ids;
    } cases[] = {
        {true, true, {kCustomize, kReset, kBelow, 0, kMinimize}},
        {false, true, {kCustomize, kReset, kAbove, 0, kMinimize}},
        {true, false, {kCustomize, kReset, kBelow, 0, kMinimize}},
    };
    for (const auto& c : cases)
    {
        m_bar.SetQatbAboveRibbon(c.bAbove, false);
        m_bar.SetExpanded(c.bExpanded, false);
        ASSERT_TRUE(m_bar.TrackRibbonContextMenu(0, ptBackground)) << c.bAbove;
        bool bChecked = c.bExpanded;
        EXPECT_EQ(c.ids, ReadTrackedMenu(&bChecked)) << c.bAbove << c.bExpanded;
        EXPECT_EQ(!c.bExpanded, bChecked);
    }
    // A point the frame does not count as its client area opens nothing.
    EXPECT_FALSE(m_bar.TrackRibbonContextMenu(0, CPoint(-2000, -2000)));
    // A refused request must also leave no menu tracked.
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
}

// A real right click: on a group's button its menu, on the background the
// ribbon's menu.
TEST_F(QatbTest, RightClickOpensTheButtonsMenuOrTheBackgroundMenu)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    // Real mouse input goes to the window under the cursor, so the frame has to be in front of
    // other windows.
    m_pFrame->SetForegroundWindow();
    test_support::PumpPending();
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    const struct
    {
        const char* what;
        CPoint ptBar;
        std::vector<UINT> ids;
    } cases[] = {
        {"group button", GroupChild(0)->GetRect().CenterPoint(), {kAdd, 0, kCustomize, kReset, 0, kMinimize}},
        {"background", CPoint(rcClient.right - 5, rcClient.bottom - 5), {kCustomize, kReset, kBelow, 0, kMinimize}},
    };
    for (const auto& c : cases)
    {
        // ClientToScreen changes the point in place and the row is const, hence the copy. The
        // cursor is moved in screen coordinates, while the rows hold bar coordinates.
        CPoint pt = c.ptBar;
        m_bar.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
        // The click only queues input; the menu appears once messages are pumped. If the wait runs
        // out, ReadTrackedMenu reports the missing menu and returns an empty list.
        test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }, 5000);
        EXPECT_EQ(c.ids, ReadTrackedMenu()) << c.what;
    }
}

TEST_F(QatbTest, ChevronMenuHasItsTitleAndTheOtherPlacement)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    auto* pChevron = static_cast<CExtRibbonButtonQuickAccessContentExpand*>(m_bar.GetQatbChevron());
    ASSERT_NE(nullptr, pChevron);
    const struct
    {
        bool bAbove;
        bool bExpanded;
        std::vector<UINT> ids;
    } cases[] = {
        {true, true, {kCustomize, kReset, kBelow, 0, kMinimize}},
        {false, false, {kCustomize, kReset, kAbove, 0, kMinimize}},
    };
    for (const auto& c : cases)
    {
        // The two rows change placement and state together: above and expanded offers Below, below
        // and minimized offers Above with the minimize item checked.
        m_bar.SetQatbAboveRibbon(c.bAbove, false);
        m_bar.SetExpanded(c.bExpanded, false);
        pChevron->OnTrackPopup(pChevron->GetRect().CenterPoint(), false, true);
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        ASSERT_NE(nullptr, pMenu) << c.bAbove;
        EXPECT_STREQ("Customize Quick Access Toolbar", pMenu->GetRibbonFileCaption());
        // Checked while the menu is still open, since ReadTrackedMenu closes it.
        EXPECT_EQ(pChevron, CExtToolControlBar::g_pTrackedMenuButton);
        bool bChecked = c.bExpanded;
        EXPECT_EQ(c.ids, ReadTrackedMenu(&bChecked)) << c.bAbove;
        EXPECT_EQ(!c.bExpanded, bChecked);
    }
}

// ---- the commands ---------------------------------------------------------------------

TEST_F(QatbTest, AddCopiesTheNodeOnceAndTheSecondAddIsDisabled)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CExtBarButton* pSource = GroupChild(1);
    const UINT nCmdID = pSource->GetCmdID(false);
    CommandFor(pSource, kAdd);
    // The command has used up the target: without a new context menu, no button is recorded any
    // more.
    EXPECT_EQ(-1, m_bar.GetContextMenuButtonIndex());
    ASSERT_EQ(4, m_bar.GetQatbButtonCount());
    // The tree's two built-in buttons hold indexes 0 and 1, so the new one goes to 2 and pushes
    // the chevron from 2 to 3.
    CExtBarButton* pAdded = m_bar.GetQatbButton(2);
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(3));
    EXPECT_EQ(nCmdID, pAdded->GetCmdID(false));
    auto* pNode = dynamic_cast<CExtRibbonNode*>(pAdded->GetCmdNode());
    ASSERT_NE(nullptr, pNode);
    // The new button has a node of its own below the quick access node, not the group's node. The
    // user flag and the single size rule checked below belong to that copy.
    EXPECT_NE(pSource->GetCmdNode(), pNode);
    EXPECT_EQ(pNode, pAdded->GetCmdNode(true));
    EXPECT_EQ(tree.pQatb, pNode->GetParentNode());
    EXPECT_NE(0u, pNode->GetFlags() & CExtRibbonBar::kUserQatbNodeFlag);
    EXPECT_EQ(std::vector<DWORD>{CExtRibbonBar::kUserQatbSizeRule}, pNode->GetSizeRules());

    // The second time the menu shows Add disabled, and the command does
    // nothing.
    ASSERT_TRUE(m_bar.TrackButtonContextMenu(pSource, 0, pSource->GetRect().CenterPoint()));
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(kAdd, pMenu->ItemGetCmdId(0));
    EXPECT_FALSE(pMenu->ItemGetAt(0).IsEnabled());
    CloseMenus();
    Command(kAdd);
    EXPECT_EQ(4, m_bar.GetQatbButtonCount());
    // One less than the button count: two built-in nodes and the added one, while the chevron is a
    // button without a node here.
    EXPECT_EQ(3, tree.pQatb->GetNodeCount());
}

TEST_F(QatbTest, RemoveHidesABuiltInAndResetBringsItBackAndDropsUserButtons)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CExtBarButton* pBuiltIn = m_bar.GetQatbButton(1);
    CommandFor(pBuiltIn, kRemove);
    // A built-in button is only hidden. It still counts, so the total stays at 3 (two built-ins
    // and the chevron), and the pointer stays usable for the checks after the reset.
    EXPECT_NE(0u, pBuiltIn->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(3, m_bar.GetQatbButtonCount());
    CommandFor(GroupChild(0), kAdd);
    ASSERT_EQ(4, m_bar.GetQatbButtonCount());

    {
        // Answering No must change nothing: the added button stays and the built-in one stays
        // hidden. The block ends this answer before the next one is installed.
        ResetAnswer no(IDNO);
        Command(kReset);
        EXPECT_EQ(1u, ResetAnswer::Asked().size());
        EXPECT_EQ(4, m_bar.GetQatbButtonCount());
        EXPECT_NE(0u, pBuiltIn->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    }
    ResetAnswer yes(IDYES);
    Command(kReset);
    // One, not two: the second ResetAnswer emptied the log when it was built.
    ASSERT_EQ(1u, ResetAnswer::Asked().size());
    EXPECT_EQ("Are you sure you want to restore the Quick Access Toolbar to its default contents?|"
              "Reset Customizations|" +
                  std::to_string(MB_YESNO | MB_ICONEXCLAMATION),
              ResetAnswer::Asked()[0]);
    EXPECT_EQ(3, m_bar.GetQatbButtonCount());
    EXPECT_EQ(0u, pBuiltIn->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(2, tree.pQatb->GetNodeCount());
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(2));
}

TEST_F(QatbTest, RemovingAUserButtonDeletesItsNode)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CommandFor(GroupChild(0), kAdd);
    ASSERT_EQ(3, tree.pQatb->GetNodeCount());
    // Counts the buttons of the whole bar, so the check below shows that the button really left
    // the bar. A removed built-in, by contrast, stays in the list with the hidden style.
    const int nButtons = m_bar.GetButtonsCount();
    CommandFor(m_bar.GetQatbButton(2), kRemove);
    EXPECT_EQ(2, tree.pQatb->GetNodeCount());
    EXPECT_EQ(nButtons - 1, m_bar.GetButtonsCount());
    EXPECT_EQ(3, m_bar.GetQatbButtonCount());
}

TEST_F(QatbTest, FirstAddOfARibbonWithoutBuiltInsMakesTheChevron)
{
    // With no built-in buttons there is no chevron either. The first Add therefore yields two
    // buttons, the added one at 0 and the chevron at 1; the second Add moves the chevron to 2.
    RibbonTree& tree = MakeTree(0);
    Install(tree);
    ASSERT_EQ(nullptr, m_bar.GetQatbChevron());
    CommandFor(GroupChild(0), kAdd);
    ASSERT_EQ(2, m_bar.GetQatbButtonCount());
    ASSERT_NE(nullptr, m_bar.GetQatbChevron());
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(1));
    CommandFor(GroupChild(1), kAdd);
    EXPECT_EQ(m_bar.GetQatbChevron(), m_bar.GetQatbButton(2));
}

TEST_F(QatbTest, PlacementAndMinimizeCommands)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    // Placement and minimize act on the whole bar, so they are sent without opening a context menu
    // first.
    Command(kBelow);
    EXPECT_FALSE(m_bar.IsQatbAboveRibbon());
    // Below, the buttons stand in a row in the strip at the bottom of the
    // bar (the chevron last).
    m_bar.RecalcLayout();
    CRect rcStrip;
    m_bar.GetClientRect(&rcStrip);
    // The strip is the lowest part of the client area, as high as the bar reports for the bottom
    // quick access row.
    rcStrip.top = rcStrip.bottom - m_bar.GetBottomQatbHeight();
    ASSERT_GT(rcStrip.Height(), 0);
    // At least two buttons are needed for the left-to-right check in the loop to compare
    // neighbours.
    ASSERT_GT(m_bar.GetQatbButtonCount(true), 1);
    // Holds the right edge of the previous button. It starts at the strip's left edge, which
    // bounds the first button; neighbours may touch but not overlap.
    int nRight = rcStrip.left;
    for (int i = 0; i < m_bar.GetQatbButtonCount(true); ++i)
    {
        const CRect rc = m_bar.GetQatbButton(i, true)->GetRect();
        EXPECT_FALSE(rc.IsRectEmpty()) << i;
        EXPECT_TRUE(rcStrip.PtInRect(rc.CenterPoint())) << i;
        EXPECT_GE(rc.left, nRight) << i;
        nRight = rc.right;
    }
    Command(kAbove);
    EXPECT_TRUE(m_bar.IsQatbAboveRibbon());
    // The same command toggles: the first call minimizes the ribbon, the second expands it again.
    Command(kMinimize);
    EXPECT_FALSE(m_bar.IsExpanded());
    Command(kMinimize);
    EXPECT_TRUE(m_bar.IsExpanded());
}

// ---- key tips -------------------------------------------------------------------------

TEST(QatbKeyTipTableTest, TableRunsDigitsThenDigitLetterPairs)
{
    // The rows sit on the borders of the table's runs. Indexes 0 to 8 give 1 to 9, 9 to 17 count
    // down from 09 to 01, and from 18 each leading digit has 26 letters. Ten digits make 260
    // pairs, so the last index is 18 + 260 - 1 = 277, and 278 yields an empty text.
    const struct
    {
        int nIndex;
        const char* text;
    } cases[] = {{0, "1"}, {8, "9"}, {9, "09"}, {17, "01"}, {18, "0A"}, {43, "0Z"}, {44, "1A"}, {277, "9Z"}, {278, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, CExtRibbonBar::GetQatbKeyTipText(c.nIndex)) << c.nIndex;
}

TEST_F(QatbTest, KeyTipsSkipHiddenButtonsAndEndAtTheChevron)
{
    RibbonTree& tree = MakeTree(21);
    Install(tree);
    // A hidden button takes no tip: the tenth and nineteenth shown buttons
    // are the eleventh and twentieth of the list.
    m_bar.GetQatbButton(3)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    m_bar.AssignQatbKeyTips();
    // Indexes count the hidden button, tips do not. Past index 3 the tip lags by one: index 4 is
    // the fourth shown button and gets 4, and index 20 is the twentieth, table index 19, so 0B.
    const struct
    {
        int nIndex;
        const char* text;
    } cases[] = {{0, "1"}, {2, "3"}, {4, "4"}, {10, "09"}, {19, "0A"}, {20, "0B"}};
    for (const auto& c : cases)
    {
        CExtCustomizeCmdKeyTip* pTip = m_bar.GetQatbButton(c.nIndex)->GetKeyTipObject();
        ASSERT_NE(nullptr, pTip) << c.nIndex;
        EXPECT_STREQ(c.text, pTip->GetText()) << c.nIndex;
    }
    CExtCustomizeCmdKeyTip* pHidden = m_bar.GetQatbButton(3)->GetKeyTipObject();
    // Either form means no tip: no object was made, or one exists with nothing in it.
    EXPECT_TRUE(pHidden == nullptr || pHidden->IsEmpty());
    // The chevron, last, takes the next tip: its menu opens by it.
    CExtCustomizeCmdKeyTip* pChevron = m_bar.GetQatbChevron()->GetKeyTipObject();
    ASSERT_NE(nullptr, pChevron);
    EXPECT_STREQ("0C", pChevron->GetText());
    // Again: the tips are emptied and given anew, not appended to.
    m_bar.AssignQatbKeyTips();
    EXPECT_STREQ("09", m_bar.GetQatbButton(10)->GetKeyTipObject()->GetText());
}

} // namespace ribbon_qatb_menu_test
