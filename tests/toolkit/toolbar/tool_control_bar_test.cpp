// Tool bars and their buttons: clicks under real input (commands reach the
// owner, a check box toggles only when released over itself, a release
// elsewhere executes nothing, a double click acts as two clicks), the insert
// and remove rules around the chevron, the command-UI object, measuring,
// the tool-tip texts and keyboard navigation by the buttons' places.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/frame/button_menu_services.h"
#include "toolkit/frame/edit_popup_services.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/nc_frame_impl.h"
#include "toolkit/menu/popup_menu_frame_services.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using test_support::MessageRecorder;

constexpr char kBarProfile[] = "tool_control_bar_tests";
constexpr UINT ID_OPEN = 601;
constexpr UINT ID_MARK = 602;
constexpr UINT ID_SAVE = 603;
constexpr UINT ID_MISSING = 699;
constexpr UINT ID_UNHANDLED = 650;

// The owner frame: it handles the bar's commands, so that the command-UI
// update leaves them enabled.
class CToolBarTestFrame : public CFrameWnd
{
protected:
    void OnBarCommand(UINT /*nCmdID*/) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolBarTestFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_OPEN, ID_SAVE, &CToolBarTestFrame::OnBarCommand)
END_MESSAGE_MAP()

class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CToolBarTestFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Barra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 360)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kBarProfile, m_hFrame));
        Command(ID_OPEN, "Abrir", "Abrir arquivo", "Ctrl+O");
        Command(ID_MARK, "Marcar", "Marcar lance", "");
        Command(ID_SAVE, "Salvar", "", "Ctrl+S");
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4501, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        m_bar.SetOwner(m_pFrame);
        m_bar.MoveWindow(0, 0, 400, 30);
        const UINT ids[] = {ID_OPEN, 0, ID_MARK, ID_SAVE};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
        m_bar.GetButton(2)->ModifyStyle(CExtBarButton::STYLE_CHECK_BOX);
        m_pFrame->SetForegroundWindow();
        m_bar.UpdateWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtToolControlBar::g_bShowShortcutInTips = false;
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kBarProfile, true);
        test_support::PumpPending();
    }

    void Command(UINT nCmdID, const char* text, const char* tip, const char* accel)
    {
        CExtCmdItem* pItem = g_CmdManager->AllocCommand(kBarProfile, nCmdID);
        ASSERT_NE(nullptr, pItem);
        pItem->m_sToolbarText = text;
        pItem->m_sMenuText = text;
        pItem->m_sTipTool = tip;
        pItem->m_sAccelText = accel;
    }
    POINT ScreenCentre(int nIndex)
    {
        CRect rc = m_bar.GetButton(nIndex)->GetRect();
        CPoint pt = rc.CenterPoint();
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    void Click(POINT ptDown, POINT ptUp)
    {
        test_support::MouseMoveTo(ptDown);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        test_support::MouseMoveTo(ptUp);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
    int Commands(UINT nCmdID) const { return m_recorder.CountCommands(nCmdID); }

    CToolBarTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
    MessageRecorder m_recorder;
};

TEST_F(ToolBarTest, ClicksUnderRealInput)
{
    ASSERT_TRUE(m_recorder.Subclass(m_hFrame));
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND, WM_SETMESSAGESTRING}));

    // A click on a button: its prompt when the mouse enters it and on the
    // press, the idle prompt and its command (sent to the owner) on the
    // release, then the prompt of the button the mouse is still over.
    Click(ScreenCentre(0), ScreenCentre(0));
    constexpr unsigned kSentWithWParam = test_support::msgSent | test_support::msgWParam;
    constexpr UINT kIdlePrompt = 57345;
    const std::vector<test_support::ExpectedMessage> expected = {
        {WM_SETMESSAGESTRING, kSentWithWParam, ID_OPEN},     {WM_SETMESSAGESTRING, kSentWithWParam, ID_OPEN},
        {WM_SETMESSAGESTRING, kSentWithWParam, kIdlePrompt}, {WM_COMMAND, kSentWithWParam, ID_OPEN},
        {WM_SETMESSAGESTRING, kSentWithWParam, ID_OPEN},
    };
    EXPECT_TRUE(m_recorder.Matches(expected)) << m_recorder.Dump();
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED) << "the pressed look is gone";

    // Released elsewhere: nothing.
    Click(ScreenCentre(0), ScreenCentre(3));
    EXPECT_EQ(1, Commands(ID_OPEN));
    EXPECT_EQ(0, Commands(ID_SAVE));

    // A check box toggles only when released over itself.
    const DWORD dwChecked = CExtBarButton::STYLE_CHECKED;
    m_bar.SetButtonStyle(2, m_bar.GetButtonStyle(2) | CExtBarButton::STYLE_INDETERMINATE);
    Click(ScreenCentre(2), ScreenCentre(2));
    EXPECT_EQ(dwChecked, m_bar.GetButtonStyle(2) & (dwChecked | CExtBarButton::STYLE_INDETERMINATE));
    EXPECT_EQ(1, Commands(ID_MARK));
    Click(ScreenCentre(2), ScreenCentre(0));
    EXPECT_EQ(dwChecked, m_bar.GetButtonStyle(2) & dwChecked) << "released elsewhere: unchanged";
    Click(ScreenCentre(2), ScreenCentre(2));
    EXPECT_EQ(0u, m_bar.GetButtonStyle(2) & dwChecked);

    // A command without handler is disabled by the press's command-UI
    // update and ignores the click; the separator is no button.
    Command(ID_UNHANDLED, "Sem", "", "");
    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_UNHANDLED));
    Click(ScreenCentre(4), ScreenCentre(4));
    EXPECT_EQ(0, Commands(ID_UNHANDLED));
    EXPECT_NE(0u, m_bar.GetButtonStyle(4) & CExtBarButton::STYLE_DISABLED);
    CRect rcSeparator = m_bar.GetButton(1)->GetRect();
    EXPECT_EQ(-1, m_bar.HitTest(rcSeparator.CenterPoint().x, rcSeparator.CenterPoint().y));
    EXPECT_EQ(1, m_bar.FindButtonAtPoint(rcSeparator.CenterPoint().x, rcSeparator.CenterPoint().y, 0, 0, false));
    m_recorder.Unsubclass(m_hFrame);
}

// A button with a separated drop-down part: the 11-pixel strip at its right
// edge opens the menu (also while the command is disabled), a release in the
// strip executes nothing, the body executes on release; a second press on
// a plain menu button closes its menu.
TEST_F(ToolBarTest, SeparatedDropDownAndMenus)
{
    ASSERT_TRUE(m_recorder.Subclass(m_hFrame));
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_MARK, "Marcar");
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->SetMenu(hMenu, false, true);
    pButton->SetSeparatedDropDown(true);
    m_bar.RecalcButtonsLayout();
    const CRect rcStrip = pButton->GetDropDownRect();
    EXPECT_EQ(11, rcStrip.Width());
    EXPECT_EQ(pButton->GetRect().right, rcStrip.right);
    CPoint ptStrip = rcStrip.CenterPoint();
    m_bar.ClientToScreen(&ptStrip);
    CPoint ptBody(pButton->GetRect().left + 4, pButton->GetRect().CenterPoint().y);
    m_bar.ClientToScreen(&ptBody);

    auto menuOpen = [] { return CExtPopupMenuWnd::IsAnyMenuTracking(); };
    // An opening menu takes no click until its animation has ended.
    auto menuTakesClicks = [] {
        return CExtPopupMenuWnd::IsAnyMenuTracking() && !CExtPopupMenuWnd::GetMenuSite().IsLocked();
    };
    Click(ptStrip, ptStrip);
    EXPECT_TRUE(test_support::PumpUntil(menuOpen, 5000)) << "the strip opens the menu";
    EXPECT_TRUE(CExtToolControlBar::g_bMenuTracking);
    EXPECT_EQ(0, m_bar.GetTrackingButtonIndex());
    EXPECT_EQ(0, Commands(ID_OPEN)) << "a release in the strip executes nothing";
    CExtToolControlBar::CancelAllBarsTracking();
    EXPECT_TRUE(test_support::PumpUntil([&] { return !menuOpen(); }, 5000));
    EXPECT_EQ(-1, m_bar.GetTrackingButtonIndex());
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED);

    Click(ptBody, ptBody);
    EXPECT_FALSE(menuOpen()) << "the body opens no menu";
    EXPECT_EQ(1, Commands(ID_OPEN)) << "the body executes on release";

    // Disabled by the command UI (no handler): the strip still opens.
    Command(ID_UNHANDLED, "Sem", "", "");
    pButton->SetCmdID(ID_UNHANDLED);
    Click(ptBody, ptBody);
    EXPECT_FALSE(menuOpen());
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_DISABLED);
    Click(ptStrip, ptStrip);
    EXPECT_TRUE(test_support::PumpUntil(menuOpen, 5000)) << "a disabled strip opens";
    CExtToolControlBar::CancelAllBarsTracking();
    test_support::PumpUntil([&] { return !menuOpen(); }, 5000);

    // A plain menu button executes nothing; a second press closes its menu.
    pButton->SetCmdID(ID_OPEN);
    pButton->SetSeparatedDropDown(false);
    Click(ptBody, ptBody);
    EXPECT_TRUE(test_support::PumpUntil(menuTakesClicks, 5000));
    EXPECT_EQ(1, Commands(ID_OPEN));
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(test_support::PumpUntil([&] { return !menuOpen(); }, 5000)) << "a second press closes the menu";
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
    m_recorder.Unsubclass(m_hFrame);
}

TEST_F(ToolBarTest, DoubleClickActsAsTwoClicks)
{
    ASSERT_TRUE(m_recorder.Subclass(m_hFrame));
    m_recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    const POINT pt = ScreenCentre(0);
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    for (int i = 0; i < 2; ++i)
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    }
    test_support::Settle();
    EXPECT_TRUE(test_support::PumpUntil([&] { return Commands(ID_OPEN) >= 2; }, 5000));
    EXPECT_EQ(2, Commands(ID_OPEN)) << m_recorder.Dump();
    m_recorder.Unsubclass(m_hFrame);
}

TEST_F(ToolBarTest, InsertAndRemoveKeepTheChevronLast)
{
    ASSERT_EQ(5, m_bar.GetButtonsCount());
    EXPECT_TRUE(m_bar.IsChevronAt(4));
    EXPECT_EQ(UINT(-66), m_bar.GetButton(4)->GetCmdID(false));
    EXPECT_FALSE(m_bar.GetButton(4)->IsSeparator());

    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_MISSING));
    EXPECT_EQ(ID_MISSING, m_bar.GetButton(4)->GetCmdID());
    EXPECT_TRUE(m_bar.IsChevronAt(5)) << "inserted before the chevron";
    EXPECT_FALSE(m_bar.InsertButtonById(7, ID_OPEN)) << "past the end";
    EXPECT_FALSE(m_bar.InsertButton(0, m_bar.GetButton(0))) << "no button twice";
    EXPECT_FALSE(m_bar.RemoveButton(5)) << "the chevron stays";
    EXPECT_FALSE(m_bar.RemoveButton(9));
    EXPECT_TRUE(m_bar.RemoveButton(4));
    EXPECT_EQ(5, m_bar.GetButtonsCount());
    EXPECT_EQ(2, m_bar.FindButtonIndexByCommand(ID_MARK));
    EXPECT_EQ(-1, m_bar.IndexOfButton(nullptr));

    // One row: the shown buttons follow each other from the left, the
    // chevron sits at the far end.
    int nRight = 0;
    for (int i = 0; i + 1 < m_bar.GetButtonsCount(); ++i)
    {
        const CRect rc = m_bar.GetButton(i)->GetRect();
        EXPECT_EQ(nRight, rc.left) << "button " << i;
        nRight = rc.right;
    }
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    EXPECT_EQ(11, m_bar.GetButton(4)->GetRect().Width()) << "the chevron is 11 pixels wide";
    EXPECT_EQ(rcClient.right, m_bar.GetButton(4)->GetRect().right);

    // The nearest button: along the row the closest centre; away from the
    // row the closest centre too.
    const int nSeparatorX = m_bar.GetButton(1)->GetRect().CenterPoint().x;
    struct HitCase
    {
        int x, y;
        DWORD dwExcluded;
        bool bNearest;
        int nExpected;
    };
    const HitCase hits[] = {
        {nRight + 50, 10, CExtBarButton::STYLE_SEPARATOR, true, 3},
        {rcClient.right - 3, 10, CExtBarButton::STYLE_SEPARATOR, true, 4},
        {nRight + 50, 10, 0, false, -1},
        {-20, 10, CExtBarButton::STYLE_SEPARATOR, true, 0},
        {nSeparatorX, 10, 0, false, 1},
        {nSeparatorX, 10, CExtBarButton::STYLE_SEPARATOR, false, -1},
        {m_bar.GetButton(0)->GetRect().CenterPoint().x, 200, 0, true, 0},
    };
    for (const HitCase& h : hits)
        EXPECT_EQ(h.nExpected, m_bar.FindButtonAtPoint(h.x, h.y, 0, h.dwExcluded, h.bNearest)) << h.x << ", " << h.y;
    EXPECT_EQ(6, m_bar.GetButton(1)->GetRect().Width()) << "the separator is 6 pixels wide";
}

// A nested button whose children are buttons of the bar too: removing it,
// or emptying the bar, deletes every button once, and a child the bar does
// not hold goes with its parent.
std::vector<const void*> g_deletedButtons;

class CCountedButton : public CExtBarButton
{
public:
    CCountedButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID) {}
    ~CCountedButton() override { g_deletedButtons.push_back(this); }
};

TEST_F(ToolBarTest, NestedButtonsAreDeletedOnce)
{
    for (const bool bRemoveAll : {false, true})
    {
        g_deletedButtons.clear();
        auto* pParent = new CCountedButton(&m_bar, ID_OPEN);
        auto* pChildInBar = new CCountedButton(&m_bar, ID_MARK);
        auto* pGrandChildInBar = new CCountedButton(&m_bar, ID_SAVE);
        auto* pChildOutside = new CCountedButton(&m_bar, ID_MISSING);
        pParent->ChildInsert(-1, pChildInBar);
        pParent->ChildInsert(-1, pChildOutside);
        pChildInBar->ChildInsert(-1, pGrandChildInBar);
        const int nBefore = m_bar.GetButtonsCount();
        ASSERT_TRUE(m_bar.InsertButton(0, pParent, false));
        ASSERT_TRUE(m_bar.InsertButton(1, pChildInBar, false));
        ASSERT_TRUE(m_bar.InsertButton(2, pGrandChildInBar, false));
        if (bRemoveAll)
            m_bar.RemoveAllButtons();
        else
        {
            ASSERT_TRUE(m_bar.RemoveButton(0));
            EXPECT_EQ(nBefore, m_bar.GetButtonsCount()) << "the children in the bar went with their parent";
        }
        std::vector<const void*> deleted = g_deletedButtons;
        std::sort(deleted.begin(), deleted.end());
        EXPECT_EQ(deleted.end(), std::adjacent_find(deleted.begin(), deleted.end())) << "a button deleted twice";
        EXPECT_EQ(4u, deleted.size()) << (bRemoveAll ? "RemoveAllButtons" : "RemoveButton");
    }
}

// Keyboard navigation follows the buttons' places, not their order: two
// rows of buttons placed by hand (the separator and the hidden chevron
// take no part), each arrow to the nearest button beyond the current one
// (buttons level with it first; touching edges count), Tab in order with
// wrapping, and the directions the bar allows.
TEST_F(ToolBarTest, NavigationKeysFollowTheButtonsPlaces)
{
    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_MISSING));
    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_UNHANDLED));
    ASSERT_TRUE(m_bar.IsChevronAt(6));
    m_bar.GetButton(6)->Show(false);
    // Row 0: 0 | 2 | 3 (20 wide); row 1: 4 (25 wide) | 5 (35 wide).
    const CRect places[] = {CRect(0, 0, 20, 20),  CRect(),
                            CRect(20, 0, 40, 20), CRect(40, 0, 60, 20),
                            CRect(0, 20, 25, 40), CRect(25, 20, 60, 40)};
    for (int i = 0; i < 6; ++i)
        m_bar.GetButton(i)->SetRect(places[i]);

    EXPECT_EQ(-1, m_bar.HandleNavigationKey(VK_RIGHT, 0)) << "no direction allowed";
    struct Case
    {
        bool bHorizontal, bVertical;
        UINT nKey;
        int nFrom, nTo;
    };
    const Case cases[] = {
        {true, true, VK_RIGHT, 0, 2}, {true, true, VK_RIGHT, 2, 3},  {true, true, VK_RIGHT, 3, 3},
        {true, true, VK_LEFT, 2, 0},  {true, true, VK_DOWN, 2, 5},   {true, true, VK_DOWN, 0, 4},
        {true, true, VK_UP, 5, 3},    {true, true, VK_UP, 0, 0},     {true, true, VK_RIGHT, 4, 5},
        {true, true, VK_LEFT, 5, 4},  {true, true, VK_RIGHT, -1, 0}, {true, true, VK_DOWN, 1, 0},
        {true, true, VK_TAB, 3, 4},   {true, true, VK_TAB, 5, 0},    {true, true, 'A', 0, -1},
        {true, false, VK_DOWN, 2, 2}, {false, true, VK_RIGHT, 0, 0}, {false, true, VK_DOWN, 3, 5},
    };
    for (const Case& c : cases)
    {
        m_bar.SetKeyboardNavigation(c.bHorizontal, c.bVertical);
        EXPECT_EQ(c.nTo, m_bar.HandleNavigationKey(c.nKey, c.nFrom))
            << c.nKey << " from " << c.nFrom << " h" << c.bHorizontal << " v" << c.bVertical;
    }

    BYTE keys[256] = {};
    ASSERT_TRUE(::GetKeyboardState(keys));
    keys[VK_SHIFT] = 0x80;
    ASSERT_TRUE(::SetKeyboardState(keys));
    m_bar.SetKeyboardNavigation(true, true);
    EXPECT_EQ(5, m_bar.HandleNavigationKey(VK_TAB, 0)) << "Shift+Tab wraps back";
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

TEST_F(ToolBarTest, CommandUiChangesStylesButNotTheChevron)
{
    struct Case
    {
        const char* what;
        int nCheck; // -1: Enable(FALSE) instead
        DWORD dwStart;
        DWORD dwExpected;
    };
    const DWORD C = CExtBarButton::STYLE_CHECKED;
    const DWORD I = CExtBarButton::STYLE_INDETERMINATE;
    const DWORD B = CExtBarButton::STYLE_CHECK_BOX;
    const DWORD D = CExtBarButton::STYLE_DISABLED;
    const Case cases[] = {
        {"SetCheck(1)", 1, 0, B | C},
        {"SetCheck(2)", 2, C, B | I},
        {"SetCheck(0)", 0, C | I, B},
        {"Enable(FALSE)", -1, 0, D},
        {"SetRadio via SetCheck(1)", 1, I, B | C},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_bar.SetButtonStyle(0, c.dwStart);
        CExtToolControlBar::CExtToolControlBarCmdUI ui;
        ui.m_pOther = &m_bar;
        ui.m_nIndex = 0;
        ui.m_nIndexMax = static_cast<UINT>(m_bar.GetButtonsCount());
        ui.m_nID = ID_OPEN;
        if (c.nCheck < 0)
            ui.Enable(FALSE);
        else
            ui.SetCheck(c.nCheck);
        EXPECT_EQ(c.dwExpected, m_bar.GetButtonStyle(0));
    }
    CExtToolControlBar::CExtToolControlBarCmdUI radio;
    radio.m_pOther = &m_bar;
    radio.m_nIndex = 0;
    m_bar.SetButtonStyle(0, 0);
    radio.SetRadio(TRUE);
    EXPECT_EQ(B | C, m_bar.GetButtonStyle(0));

    const DWORD dwChevron = m_bar.GetButtonStyle(4);
    CExtToolControlBar::CExtToolControlBarCmdUI chevron;
    chevron.m_pOther = &m_bar;
    chevron.m_nIndex = 4;
    chevron.SetCheck(1);
    chevron.Enable(FALSE);
    EXPECT_EQ(dwChevron, m_bar.GetButtonStyle(4)) << "the chevron is untouched";

    // The idle update through the owner: a command without handler is
    // disabled, a handled one enabled.
    ASSERT_TRUE(m_bar.InsertButtonById(-1, ID_UNHANDLED));
    m_bar.SetButtonStyle(0, D);
    m_bar.OnUpdateCmdUI(nullptr, TRUE);
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & D);
    EXPECT_NE(0u, m_bar.GetButtonStyle(4) & D);
}

// The command node's hidden flag follows the button's hidden style on a
// bar, whichever way the style changes; a button without a bar leaves its
// node alone.
TEST_F(ToolBarTest, HiddenStyleIsMirroredInTheCommandNode)
{
    const DWORD H = CExtCustomizeCmdTreeNode::__ECTN_HIDDEN;
    CExtCustomizeCmdTreeNode node(ID_OPEN, ID_OPEN);
    CExtBarButton* pButton = m_bar.GetButton(0);
    pButton->SetCmdNode(&node);
    pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(H, node.GetFlags() & H);
    pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(0u, node.GetFlags() & H);
    m_bar.SetButtonStyle(0, CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(H, node.GetFlags() & H);
    pButton->SetCmdNode(nullptr);

    CExtBarButton loose(nullptr, ID_OPEN);
    CExtCustomizeCmdTreeNode looseNode(ID_OPEN, ID_OPEN);
    loose.SetCmdNode(&looseNode);
    loose.ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(0u, looseNode.GetFlags() & H);
    loose.SetCmdNode(nullptr);
}

TEST_F(ToolBarTest, MeasuresButtons)
{
    CClientDC dc(&m_bar);
    CExtBarButton* pSeparator = m_bar.GetButton(1);
    EXPECT_EQ(CSize(6, 22), pSeparator->MeasureButton(dc, 0, 22, true));
    EXPECT_EQ(CSize(23, 6), pSeparator->MeasureButton(dc, 23, 0, false));
    CExtBarButton missing(&m_bar, ID_MISSING, 0);
    EXPECT_EQ(CSize(5, 22), missing.MeasureButton(dc, 5, 22, true)) << "a missing command keeps the minimum";
    const CSize sizeText = m_bar.GetButton(0)->MeasureButton(dc, 0, 22, true);
    const CSize sizeTextVertical = m_bar.GetButton(0)->MeasureButton(dc, 23, 0, false);
    EXPECT_EQ(sizeText.cx, sizeTextVertical.cy) << "rotated text: the same extent along the bar";
    m_bar.GetButton(0)->SetMenu(::CreatePopupMenu(), false, true);
    const CSize sizeDropDown = m_bar.GetButton(0)->MeasureButton(dc, 0, 22, true);
    EXPECT_EQ(sizeText.cx + 11, sizeDropDown.cx) << "the drop-down adds 11 pixels";
    EXPECT_EQ(CSize(11, 22), m_bar.GetButton(4)->MeasureButton(dc, 0, 22, true));
}

TEST_F(ToolBarTest, ToolTipTexts)
{
    struct Case
    {
        int nIndex;
        bool bShortcuts;
        INT_PTR nExpected;
        const char* text;
    };
    const Case cases[] = {
        {0, false, ID_OPEN, "Abrir arquivo"},
        {0, true, ID_OPEN, "Abrir arquivo (Ctrl+O)"},
        {2, true, ID_MARK, "Marcar lance"},
        {3, true, -1, nullptr}, // no tip text: no tool
        {1, true, -1, nullptr}, // a separator
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nIndex);
        CExtToolControlBar::g_bShowShortcutInTips = c.bShortcuts;
        TOOLINFO ti = {};
        ti.cbSize = sizeof(ti);
        CExtBarButton* pButton = m_bar.GetButton(c.nIndex);
        EXPECT_EQ(c.nExpected, pButton->GetToolTipInfo(pButton->GetRect().CenterPoint(), &ti));
        if (c.text != nullptr)
        {
            ASSERT_NE(nullptr, ti.lpszText);
            EXPECT_EQ(std::string(c.text), ti.lpszText);
            EXPECT_EQ(pButton->GetRect(), CRect(ti.rect));
            std::free(ti.lpszText);
        }
    }
}

// Resting on a button with a tip shows one tip: the bar's themed one. The
// framework's plain tip is given no tool for the button (it showed too, a
// little lower).
TEST_F(ToolBarTest, OneTipForAButton)
{
    // The popup services give the bars their shared themed tip, as in the
    // client; the ones before come back afterwards.
    struct ServicesScope
    {
        CExtFramePopupServices* pFrame = CExtServices::Installed<CExtFramePopupServices>();
        CExtNcFramePopupServices* pNcFrame = CExtServices::Installed<CExtNcFramePopupServices>();
        CExtSystemMenuServices* pSystem = CExtServices::Installed<CExtSystemMenuServices>();
        CExtEditPopupServices* pEdit = CExtServices::Installed<CExtEditPopupServices>();
        CExtButtonMenuServices* pButton = CExtServices::Installed<CExtButtonMenuServices>();
        ServicesScope() { InstallPopupMenuServices(); }
        ~ServicesScope()
        {
            CExtServices::Install<CExtFramePopupServices>(pFrame);
            CExtServices::Install<CExtNcFramePopupServices>(pNcFrame);
            CExtServices::Install<CExtSystemMenuServices>(pSystem);
            CExtServices::Install<CExtEditPopupServices>(pEdit);
            CExtServices::Install<CExtButtonMenuServices>(pButton);
        }
    } services;
    CExtPopupMenuTipWnd* pTip = m_bar.GetTipWnd();
    ASSERT_NE(nullptr, pTip) << "the bar has a themed tip of its own";
    // From off the bar (the pointer may rest on the button already).
    CRect rcFrame;
    m_pFrame->GetClientRect(&rcFrame);
    m_pFrame->ClientToScreen(&rcFrame);
    test_support::MouseMoveTo(CPoint(rcFrame.CenterPoint().x, rcFrame.bottom - 20));
    test_support::SettlePreTranslated([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
    test_support::MouseMoveTo(ScreenCentre(0));
    test_support::SettlePreTranslated([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
    EXPECT_TRUE(test_support::PumpUntil([&] { return pTip->GetSafeHwnd() != nullptr && pTip->IsWindowVisible(); }))
        << "the themed tip shows";
    const CToolTipCtrl* pPlain = AfxGetThreadState()->m_pToolTip;
    const LRESULT nTools = pPlain != nullptr && pPlain->GetSafeHwnd() != nullptr
                               ? ::SendMessage(pPlain->m_hWnd, TTM_GETTOOLCOUNT, 0, 0)
                               : 0;
    EXPECT_EQ(0, nTools) << "the framework's tip has no tool to show";
}

} // namespace

namespace {

// A double click on a separator of a docked bar toggles its docking: the bar
// floats.
TEST(ToolBarDocking, SeparatorDoubleClickTogglesDocking)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Docas", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(80, 80, 680, 480)));
    const HWND hFrame = pFrame->m_hWnd;
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kBarProfile, hFrame));
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kBarProfile, ID_OPEN);
    ASSERT_NE(nullptr, pItem);
    pItem->m_sToolbarText = "Abrir";
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.CreateBar("Ferramentas", pFrame, 4502, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    const UINT ids[] = {ID_OPEN, 0, ID_OPEN};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 3));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, pFrame, true));
    pFrame->RecalcLayout();
    test_support::PumpPending();
    ASSERT_FALSE(bar.IsFloating());
    bar.RecalcButtonsLayout();
    const CPoint pt = bar.GetButton(1)->GetRect().CenterPoint();
    ASSERT_TRUE(bar.GetButton(1)->IsSeparator());
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    test_support::PumpPending();
    EXPECT_TRUE(bar.IsFloating());
    ::DestroyWindow(hFrame);
    g_CmdManager->RemoveProfile(kBarProfile, true);
    test_support::PumpPending();
}

} // namespace
