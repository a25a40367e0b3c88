// Bar-button state and the bar's operations across buttons and bars: the
// command ids and the separator bit, control windows placed in their buttons
// (centred across, hidden on vertical bars unless flagged, checked like the
// button, left alone while the controls are locked), the context-help loop's
// answers from posted messages, and the walks over every tool bar surviving
// a bar that goes away during the walk.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <vector>

namespace {

class CSizedButton : public CExtBarButton
{
public:
    CSizedButton(CExtToolControlBar* pBar, UINT nCmdID, CSize size) : CExtBarButton(pBar, nCmdID, 0), m_sizeFixed(size)
    {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool /*bHorizontal*/) override
    {
        SetSize(m_sizeFixed);
        return m_sizeFixed;
    }

private:
    CSize m_sizeFixed;
};

class ToolBarStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Estado", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE; // the buttons stay enabled without handlers
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4701, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.RemoveAllButtons();
        ASSERT_TRUE(m_bar.InsertButton(-1, new CSizedButton(&m_bar, 700, CSize(60, 25)), false));
        ASSERT_TRUE(m_bar.InsertButton(-1, new CSizedButton(&m_bar, 701, CSize(60, 25)), false));
        CRect rcWindow;
        CRect rcClient;
        m_bar.GetWindowRect(&rcWindow);
        m_bar.GetClientRect(&rcClient);
        m_bar.SetWindowPos(nullptr, 0, 0, 300 + rcWindow.Width() - rcClient.Width(),
                           25 + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
    }
    CRect ControlRect(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        m_bar.ScreenToClient(&rc);
        return rc;
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
};

TEST_F(ToolBarStateTest, CommandIdsAndTheSeparatorBit)
{
    CExtBarButton button(&m_bar, 100, 0);
    struct Case
    {
        UINT nCmdID;
        bool bKeepBasic;
        UINT nEffective;
        UINT nBasic;
        bool bSeparator;
    };
    const Case cases[] = {
        {0, false, 0, 0, true},        // id 0 makes a separator
        {200, true, 200, 0, true},     // only the effective id; the bit stays
        {300, false, 300, 300, false}, // a command again
        {400, true, 400, 300, false},
    };
    for (const Case& c : cases)
    {
        button.SetCmdID(c.nCmdID, c.bKeepBasic, false);
        EXPECT_EQ(c.nEffective, button.GetCmdID(true)) << c.nCmdID;
        EXPECT_EQ(c.nBasic, button.GetCmdID(false)) << c.nCmdID;
        EXPECT_EQ(c.bSeparator, button.IsSeparator()) << c.nCmdID;
    }
}

TEST_F(ToolBarStateTest, ControlWindowsSitInTheirButtons)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_BORDER, CRect(100, 100, 150, 121), &m_bar, 700));
    CEdit stranger;
    ASSERT_TRUE(stranger.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_bar, 799));
    EXPECT_FALSE(m_bar.AttachControlWindow(0, &stranger, true)) << "the id must be the button's command";
    EXPECT_FALSE(m_bar.AttachControlWindow(5, &edit, true));
    ASSERT_TRUE(m_bar.AttachControlWindow(0, &edit, true));
    CExtBarButton* pButton = m_bar.GetButton(0);
    EXPECT_EQ(CRect(0, 0, 60, 25), pButton->GetRect());
    EXPECT_EQ(CRect(0, 2, 50, 23), ControlRect(edit.m_hWnd)) << "21 high in 25: 2 below the top";
    EXPECT_TRUE(edit.IsWindowVisible());

    // An equal display flag changes nothing; a new value re-places it.
    edit.MoveWindow(100, 100, 50, 21);
    pButton->SetSeparatedDropDown(false);
    EXPECT_EQ(CRect(100, 100, 150, 121), ControlRect(edit.m_hWnd));
    pButton->SetSeparatedDropDown(true);
    EXPECT_EQ(CRect(0, 2, 50, 23), ControlRect(edit.m_hWnd));

    // Locked controls stay where they are.
    edit.MoveWindow(100, 100, 50, 21);
    m_bar.LockControls();
    pButton->SetRect(CRect(0, 0, 60, 25));
    EXPECT_EQ(CRect(100, 100, 150, 121), ControlRect(edit.m_hWnd));
    m_bar.UnlockControls();
    pButton->SetRect(CRect(0, 0, 60, 25));
    EXPECT_EQ(CRect(0, 2, 50, 23), ControlRect(edit.m_hWnd));

    // A vertical button hides its control unless it is to stay shown, and
    // then centres it across.
    pButton->SetVertDocked(true);
    pButton->UpdateCtrl();
    EXPECT_FALSE(edit.IsWindowVisible());
    pButton->SetCtrlVisibleVertically(true);
    EXPECT_TRUE(edit.IsWindowVisible());
    EXPECT_EQ(CRect(5, 0, 55, 21), ControlRect(edit.m_hWnd));

    // Disabled with the button.
    pButton->ModifyStyle(CExtBarButton::STYLE_DISABLED);
    EXPECT_FALSE(edit.IsWindowEnabled());
    EXPECT_TRUE(m_bar.AttachControlWindow(0, nullptr)) << "null detaches";
    EXPECT_TRUE(::IsWindow(edit.m_hWnd) == FALSE) << "the released control is destroyed";
}

TEST_F(ToolBarStateTest, ButtonControlsAreCheckedLikeTheirButton)
{
    CButton check;
    ASSERT_TRUE(check.Create("Marcar", WS_CHILD | BS_AUTO3STATE, CRect(0, 0, 50, 20), &m_bar, 701));
    ASSERT_TRUE(m_bar.AttachControlWindow(1, &check, true));
    CExtBarButton* pButton = m_bar.GetButton(1);
    const struct
    {
        DWORD dwStyle;
        LRESULT nCheck;
    } cases[] = {
        {CExtBarButton::STYLE_CHECKED, BST_CHECKED},
        {CExtBarButton::STYLE_INDETERMINATE, BST_INDETERMINATE},
        {CExtBarButton::STYLE_MENU_TRACKED, BST_CHECKED},
        {0, BST_UNCHECKED},
    };
    for (const auto& c : cases)
    {
        pButton->SetStyle(c.dwStyle);
        EXPECT_EQ(c.nCheck, check.SendMessage(BM_GETCHECK)) << c.dwStyle;
    }
    m_bar.AttachControlWindow(1, nullptr);
}

TEST_F(ToolBarStateTest, HelpLoopAnswersFromPostedMessages)
{
    EXPECT_EQ(-3, CExtToolControlBar::RunHelpModeLoop(&m_bar)) << "the frame is not in help mode";
    m_pFrame->m_bHelpMode = TRUE;
    test_support::PumpPending();
    ::PostMessageA(m_hFrame, WM_COMMAND, MAKEWPARAM(4321, 0), 0);
    EXPECT_EQ(4321, CExtToolControlBar::RunHelpModeLoop(&m_bar));
    ::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(0x1EF06, CExtToolControlBar::RunHelpModeLoop(&m_bar));
    ::PostMessageA(m_hFrame, WM_SYSCOMMAND, 0x1234, 0);
    EXPECT_EQ(0x1234, CExtToolControlBar::RunHelpModeLoop(&m_bar));

    // The quit request ends the loop and stays for the program's loop.
    ::PostQuitMessage(7);
    EXPECT_EQ(-3, CExtToolControlBar::RunHelpModeLoop(&m_bar));
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
    m_pFrame->m_bHelpMode = FALSE;
}

// A button that counts the enter notices it gets and animates in 5 steps of
// 40 ms whatever the theme says.
class CCountingButton : public CSizedButton
{
public:
    CCountingButton(CExtToolControlBar* pBar, UINT nCmdID) : CSizedButton(pBar, nCmdID, CSize(60, 25)) {}
    void OnHover(CPoint point, bool bEnter, bool* pbHandled) override
    {
        if (bEnter)
            ++m_nEntered;
        CSizedButton::OnHover(point, bEnter, pbHandled);
    }
    const CExtAnimationParameters* GetAnimationParameters(int /*nAnimationKind*/) override
    {
        static const CExtAnimationParameters s_parameters(5, 40);
        return &s_parameters;
    }
    int m_nEntered = 0;
};

TEST_F(ToolBarStateTest, HoverFollowsThePointerNotTheLayout)
{
    m_bar.RemoveAllButtons();
    auto* pFirst = new CCountingButton(&m_bar, 700);
    auto* pSecond = new CCountingButton(&m_bar, 701);
    ASSERT_TRUE(m_bar.InsertButton(-1, pFirst, false));
    ASSERT_TRUE(m_bar.InsertButton(-1, pSecond, false));
    m_bar.RecalcButtonsLayout();
    EXPECT_TRUE(m_bar.UpdateHover(10, 10));
    EXPECT_EQ(0, m_bar.GetHoverButtonIndex());
    EXPECT_EQ(1, pFirst->m_nEntered);

    // The layout moves the second button under the still cursor: it is hot
    // but hears of it only when the mouse moves.
    pFirst->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    m_bar.RecalcButtonsLayout();
    m_bar.UpdateHover(10, 10);
    EXPECT_EQ(1, m_bar.GetHoverButtonIndex());
    EXPECT_TRUE(pSecond->IsHover());
    EXPECT_EQ(0, pSecond->m_nEntered);
    m_bar.UpdateHover(11, 10);
    EXPECT_EQ(1, pSecond->m_nEntered);

    // Overlapping rectangles: the later button takes the hover.
    pFirst->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    m_bar.RecalcButtonsLayout();
    pFirst->SetRect(CRect(0, 0, 40, 25));
    pSecond->SetRect(CRect(30, 0, 70, 25));
    m_bar.UpdateHover(35, 10);
    EXPECT_EQ(1, m_bar.GetHoverButtonIndex());
    m_bar.UpdateHover(0x7FFF, 0x7FFF);
    EXPECT_EQ(-1, m_bar.GetHoverButtonIndex());

    // Nearest: a farther button lined up with the point wins over a nearer
    // one in another row.
    pFirst->SetRect(CRect(0, 0, 20, 20));
    pSecond->SetRect(CRect(100, 30, 120, 50));
    EXPECT_EQ(1, m_bar.FindButtonAtPoint(10, 40, 0, CExtBarButton::STYLE_SEPARATOR, true));
    EXPECT_EQ(0, m_bar.FindButtonAtPoint(10, 10, 0, CExtBarButton::STYLE_SEPARATOR, true));
}

TEST_F(ToolBarStateTest, PressedLookFollowsTheHeldMouse)
{
    const CPoint ptFirst = m_bar.GetButton(0)->GetRect().CenterPoint();
    const CPoint ptSecond = m_bar.GetButton(1)->GetRect().CenterPoint();
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptFirst.x, ptFirst.y));
    ASSERT_EQ(0, m_bar.GetPressedButtonIndex());
    ASSERT_EQ(m_bar.m_hWnd, ::GetCapture());
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED);
    // With the capture held, moving off leaves the look; back on sets it.
    m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptSecond.x, ptSecond.y));
    EXPECT_EQ(0, m_bar.GetPressedButtonIndex());
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED);
    m_bar.SetButtonStyle(0, m_bar.GetButtonStyle(0) & ~DWORD(CExtBarButton::STYLE_MENU_TRACKED));
    m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptFirst.x, ptFirst.y));
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED);
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptSecond.x, ptSecond.y));
    EXPECT_EQ(-1, m_bar.GetPressedButtonIndex());
    EXPECT_EQ(0u, m_bar.GetButtonStyle(0) & CExtBarButton::STYLE_MENU_TRACKED);
}

TEST_F(ToolBarStateTest, LookChangesAnimate)
{
    m_bar.RemoveAllButtons();
    auto* pButton = new CCountingButton(&m_bar, 700);
    ASSERT_TRUE(m_bar.InsertButton(-1, pButton, false));
    m_bar.RecalcButtonsLayout();
    m_bar.UpdateWindow();
    pButton->ModifyStyle(CExtBarButton::STYLE_CHECK_BOX | CExtBarButton::STYLE_CHECKED);
    EXPECT_TRUE(pButton->IsAnimationRunning(2)) << "checking starts the press animation";
    m_bar.StopClientAnimation(pButton);
    pButton->ModifyStyle(CExtBarButton::STYLE_MENU_TRACKED);
    EXPECT_FALSE(pButton->IsAnimationRunning(2)) << "the same look again does not";
    pButton->ModifyStyle(0, CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_MENU_TRACKED);
    EXPECT_TRUE(pButton->IsAnimationRunning(3)) << "releasing";
    pButton->SetHover(true);
    EXPECT_TRUE(pButton->IsAnimationRunning(0)) << "entering";
    pButton->SetHover(false);
    EXPECT_TRUE(pButton->IsAnimationRunning(1)) << "leaving";
    m_bar.StopClientAnimation(pButton);
}

// A bar that destroys another bar when asked to close its popups.
class CClosingBar : public CExtToolControlBar
{
public:
    CExtToolControlBar* m_pVictim = nullptr;
    int m_nCloses = 0;
    void CloseOwnPopups() override
    {
        ++m_nCloses;
        CExtToolControlBar::CloseAllBarPopups(); // not re-entered
        if (m_pVictim != nullptr)
        {
            m_pVictim->DestroyWindow();
            delete m_pVictim;
            m_pVictim = nullptr;
        }
    }
};

class CCountingBar : public CExtToolControlBar
{
public:
    int* m_pnCloses = nullptr;
    void CloseOwnPopups() override { ++*m_pnCloses; }
};

TEST_F(ToolBarStateTest, WalksOverAllBarsSurviveABarGoingAway)
{
    CClosingBar closing;
    closing.m_bFixedMode = true;
    ASSERT_TRUE(closing.CreateBar("", m_pFrame, 4702, WS_CHILD | CBRS_TOP));
    int nVictimCloses = 0;
    auto* pVictim = new CCountingBar;
    pVictim->m_pnCloses = &nVictimCloses;
    pVictim->m_bFixedMode = true;
    ASSERT_TRUE(pVictim->CreateBar("", m_pFrame, 4703, WS_CHILD | CBRS_TOP));
    closing.m_pVictim = pVictim;
    CExtToolControlBar::CloseAllBarPopups();
    EXPECT_EQ(1, closing.m_nCloses);
    EXPECT_EQ(0, nVictimCloses) << "the bar destroyed during the walk is passed over";

    CExtToolControlBar::CancelAllBarsTracking();
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
}

} // namespace
