// The ribbon bar's tabs and file menu: selecting a tab (bounds, veto, the
// same index, the groups rebuilt), the wheel over the tab row, a tab's click
// on a minimized ribbon, the file menu's bottom buttons and Exit.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"

#include <cstdlib>
#include <string>

namespace ribbon_bar_tabs_test {

using ribbon_bar_test::BarTree;
using ribbon_bar_test::GroupCommands;
using ribbon_test::FixedThemeScope;
using test_support::ExpectedMessage;
using test_support::MessageRecorder;

// A bar that can refuse a tab change and counts the hooks.
class CVetoBar : public CExtRibbonBar
{
public:
    bool m_bVeto = false;
    int m_nSelected = 0;
    bool OnTabSelecting(int nOld, int nNew, bool bAnimate) override
    {
        return !m_bVeto && CExtRibbonBar::OnTabSelecting(nOld, nNew, bAnimate);
    }
    void OnTabSelected(int, int) override { ++m_nSelected; }
    int m_nBelowAlignment = 0;
    int GetQatbBelowAlignment() override { return m_nBelowAlignment; }
};

// A top-level host that keeps itself open when asked to close.
class CHostWnd : public CWnd
{
public:
    int m_nClose = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE)
        {
            ++m_nClose;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RibbonBarTabsTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonBarTabsTest";

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 400), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_bar.CreateBar("Ribbon", &m_host, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
        Relayout();
    }
    void TearDown() override
    {
        if (m_bar.GetSafeHwnd() != nullptr)
            m_bar.DestroyWindow();
        m_bar.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    void Relayout()
    {
        const CSize size = m_bar.CalcFixedLayout(TRUE, TRUE);
        m_bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.RecalcLayout();
    }
    std::vector<UINT> TabGroups(int nTab)
    {
        std::vector<UINT> ids;
        for (int g = 0; g < BarTree::kGroupsPerTab; ++g)
            ids.push_back(m_tree.GroupCommand(nTab, g));
        return ids;
    }

    FixedThemeScope m_theme;
    CHostWnd m_host;
    CVetoBar m_bar;
    BarTree m_tree;
};

TEST_F(RibbonBarTabsTest, TheBarHasItsFileButtonFirstAndTheSelectedPagesGroups)
{
    ASSERT_NE(nullptr, m_bar.GetFileButton());
    EXPECT_EQ(m_bar.GetFileButton(), m_bar.GetButton(0));
    EXPECT_EQ(BarTree::kTabs, m_bar.GetTabButtonCount());
    EXPECT_EQ(2, m_bar.GetRightButtonCount());
    EXPECT_EQ(0, m_bar.GetSelectedTabIndex());
    EXPECT_EQ(TabGroups(0), GroupCommands(m_bar));
    // The tabs start right of the file button.
    EXPECT_GE(m_bar.GetTabButton(0)->GetRect().left, m_bar.GetFileButton()->GetRect().right + 5);
}

TEST_F(RibbonBarTabsTest, SelectTabKeepsItsBoundsAndVetoAndRebuildsTheGroups)
{
    struct Case
    {
        const char* name;
        int nIndex;
        bool bVeto;
        bool bResult;
        int nSelectedAfter;
        int nHooks;
    };
    const Case cases[] = {
        {"the same index changes nothing", 0, false, true, 0, 0},
        {"beyond the last tab", BarTree::kTabs, false, false, 0, 0},
        {"refused by the hook", 2, true, false, 0, 0},
        {"a valid tab", 2, false, true, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_bar.SelectTab(0, false));
        m_bar.m_nSelected = 0;
        CExtRibbonButtonGroup* pFirstGroup = m_bar.GetGroupButton(0);
        m_bar.m_bVeto = c.bVeto;
        EXPECT_EQ(c.bResult, m_bar.SelectTab(c.nIndex, true));
        m_bar.m_bVeto = false;
        EXPECT_EQ(c.nSelectedAfter, m_bar.GetSelectedTabIndex());
        EXPECT_EQ(c.nHooks, m_bar.m_nSelected);
        EXPECT_EQ(TabGroups(c.nSelectedAfter), GroupCommands(m_bar));
        if (c.nSelectedAfter == 0)
        {
            EXPECT_EQ(pFirstGroup, m_bar.GetGroupButton(0)); // not rebuilt
        }
    }
}

TEST_F(RibbonBarTabsTest, ExecutingATabSelectsItsPage)
{
    m_bar.GetTabButton(1)->ExecuteCommand();
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
    EXPECT_EQ(TabGroups(1), GroupCommands(m_bar));
}

TEST_F(RibbonBarTabsTest, TheWheelStepsThroughTheTabsWithoutWrapping)
{
    struct Step
    {
        short nDelta;
        bool bResult;
        int nSelectedAfter;
    };
    // From the first tab: away from the user does nothing, towards the user
    // steps right up to the last tab and no further; then back.
    const Step steps[] = {{120, false, 0},  {-120, true, 1}, {-120, true, 2},
                          {-120, false, 2}, {120, true, 1},  {0, false, 1}};
    ::SetFocus(m_host.m_hWnd);
    for (const Step& s : steps)
    {
        EXPECT_EQ(s.bResult, m_bar.OnTabRowMouseWheel(0, s.nDelta, CPoint(10, 10))) << s.nDelta;
        EXPECT_EQ(s.nSelectedAfter, m_bar.GetSelectedTabIndex());
    }
    // A real WM_MOUSEWHEEL reaches the same handler.
    m_bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(50, 50));
    EXPECT_EQ(2, m_bar.GetSelectedTabIndex());
    // The wheel of the bar's window family, with the cursor over the bar,
    // is taken before it reaches its window.
    m_host.SetActiveWindow();
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    ::SetCursorPos(rcBar.left + 200, rcBar.top + 10);
    MSG msg = {m_host.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(rcBar.left + 200, rcBar.top + 10)};
    EXPECT_TRUE(m_bar.TranslateKeyboard(&msg));
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
    // Minimized, the wheel does nothing.
    m_bar.SetExpandedAndRelayout(false);
    EXPECT_FALSE(m_bar.OnTabRowMouseWheel(0, 120, CPoint(10, 10)));
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
}

TEST_F(RibbonBarTabsTest, ATabOfAMinimizedRibbonExpandsItOrOpensItsPagePopup)
{
    // Popup mode off: the click expands the ribbon.
    m_bar.SetMinimizedPopupMode(false);
    m_bar.SetExpandedAndRelayout(false);
    ASSERT_FALSE(m_bar.IsExpanded());
    m_bar.GetTabButton(1)->ExecuteCommand();
    EXPECT_TRUE(m_bar.IsExpanded());
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());

    // Popup mode on: the page shows in a popup under the tab row.
    m_bar.SetMinimizedPopupMode(true);
    m_bar.SetExpandedAndRelayout(false);
    Relayout();
    m_bar.GetTabButton(2)->ExecuteCommand();
    EXPECT_FALSE(m_bar.IsExpanded());
    EXPECT_EQ(2, m_bar.GetSelectedTabIndex());
    CExtRibbonPopupMenuWnd* pPopup = m_bar.GetMinimizedPopup();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_NE(nullptr, pPopup->GetSafeHwnd());
    EXPECT_TRUE(pPopup->IsWindowVisible());
    EXPECT_TRUE(pPopup->IsMinimizedPopup());
    EXPECT_EQ(CExtRibbonBar::kMinimizedPopupTrackFlags,
              pPopup->TrackFlagsGet() & CExtRibbonBar::kMinimizedPopupTrackFlags);
    // The popup's page sits under the tab row, as high as a group area.
    CExtRibbonPage& page = pPopup->GetPage();
    ASSERT_NE(nullptr, page.GetSafeHwnd());
    EXPECT_EQ(pPopup->m_hWnd, ::GetParent(page.m_hWnd));
    CRect rcPage;
    page.GetWindowRect(&rcPage);
    CPoint ptBarClient(0, 0);
    m_bar.ClientToScreen(&ptBarClient);
    CRect rcPopup;
    pPopup->GetWindowRect(&rcPopup);
    EXPECT_EQ(ptBarClient.y + m_bar.GetTabRowHeight(), rcPopup.top);
    EXPECT_EQ(m_theme.Theme().m_nAreaHeight, rcPage.Height());
    // It holds the tab's groups at full size; the tab is the tracked one.
    EXPECT_EQ(TabGroups(2), GroupCommands(page));
    EXPECT_EQ(m_bar.IndexOfButton(m_bar.GetTabButton(2)), m_bar.GetTrackingButtonIndex());
    // It customizes for the bar: the bar's parent is its customize frame.
    CWnd* pCustomizeFrame = page.GetCustomizeFrame();
    ASSERT_NE(nullptr, pCustomizeFrame);
    EXPECT_EQ(m_host.m_hWnd, pCustomizeFrame->GetSafeHwnd());
    // Another tab reuses the popup for its own page.
    EXPECT_TRUE(m_bar.ShowMinimizedPagePopup(m_bar.GetTabButton(1), false));
    EXPECT_EQ(pPopup, m_bar.GetMinimizedPopup());
    ASSERT_NE(nullptr, pPopup->GetSafeHwnd());
    EXPECT_EQ(TabGroups(1), GroupCommands(pPopup->GetPage()));
    // Expanding closes it.
    m_bar.SetExpandedAndRelayout(true);
    EXPECT_TRUE(m_bar.GetMinimizedPopup() == nullptr || m_bar.GetMinimizedPopup()->GetSafeHwnd() == nullptr);
}

// The page popup of a minimized ribbon paints its groups, not only the
// page's background.
TEST_F(RibbonBarTabsTest, TheMinimizedPagePopupPaintsItsGroups)
{
    const COLORREF kGroupFill = RGB(10, 200, 30);
    m_theme.Theme().m_clrGroupFill = kGroupFill;
    m_bar.SetMinimizedPopupMode(true);
    m_bar.SetExpandedAndRelayout(false);
    Relayout();
    m_bar.GetTabButton(1)->ExecuteCommand();
    CExtRibbonPopupMenuWnd* pPopup = m_bar.GetMinimizedPopup();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_NE(nullptr, pPopup->GetPage().GetSafeHwnd());
    CExtRibbonPage& page = pPopup->GetPage();
    page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(page.m_hWnd));
    capture.SaveForDebug("minimized_page_popup");
    // Each group of the tab fills its rectangle (its buttons over it).
    ASSERT_EQ(TabGroups(1), GroupCommands(page));
    for (int i = 0; i < page.GetGroupButtonCount(); ++i)
    {
        const CRect rc = page.GetGroupButton(i)->GetRect();
        ASSERT_FALSE(rc.IsRectEmpty());
        EXPECT_GT(capture.CountColor(kGroupFill, rc), rc.Width() * rc.Height() / 2) << "group " << i;
    }
    m_bar.CloseOwnPopups();
    CExtToolControlBar::CancelAllBarsTracking();
}

// A release without a point (the keyboard's click) opens the page popup of
// a minimized ribbon with the keyboard on its first button; a mouse
// release, or one outside popup mode, opens nothing.
TEST_F(RibbonBarTabsTest, ATabsReleaseWithoutAPointOpensThePagePopupByKeyboard)
{
    struct Case
    {
        const char* name;
        CPoint point;
        bool bPopupMode;
        bool bOpens;
    };
    const Case cases[] = {
        {"at (0, 0)", CPoint(0, 0), true, true},
        {"the tool bars' no point", CPoint(-1, -1), true, true},
        {"a mouse release", CPoint(5, 5), true, false},
        {"outside popup mode", CPoint(0, 0), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_bar.SetMinimizedPopupMode(c.bPopupMode);
        m_bar.SetExpandedAndRelayout(false);
        Relayout();
        m_bar.GetTabButton(1)->HandleClick(c.point, false);
        CExtRibbonPopupMenuWnd* pPopup = m_bar.GetMinimizedPopup();
        const bool bOpen = pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr;
        EXPECT_EQ(c.bOpens, bOpen);
        EXPECT_FALSE(m_bar.IsExpanded());
        if (bOpen)
        {
            EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
            CExtRibbonPage& page = pPopup->GetPage();
            EXPECT_TRUE(page.IsKeyboardTrackingMode());
            EXPECT_EQ(page.OnKeyNavigate(VK_TAB, -1), page.GetKeyboardTrackedIndex());
        }
        m_bar.CloseOwnPopups();
        CExtToolControlBar::CancelAllBarsTracking();
        m_bar.SelectTab(0, false);
    }
}

// Without a shared caption the quick-access buttons (the chevron last) stand
// after the file button in the tab row, or in the strip below the ribbon by
// its alignment.
TEST_F(RibbonBarTabsTest, QuickAccessButtonsStandInTheTabRowOrTheStripBelow)
{
    const auto row = [this] {
        std::vector<CRect> rects;
        for (int i = 0; i < m_bar.GetQatbButtonCount(); ++i)
            rects.push_back(m_bar.GetQatbButton(i)->GetRect());
        return rects;
    };
    const auto expectRow = [](const std::vector<CRect>& rects, const CRect& rcBand) {
        for (size_t i = 0; i < rects.size(); ++i)
        {
            EXPECT_FALSE(rects[i].IsRectEmpty()) << i;
            EXPECT_GE(rects[i].top, rcBand.top) << i;
            EXPECT_LE(rects[i].bottom, rcBand.bottom) << i;
            if (i > 0)
            {
                EXPECT_EQ(rects[i - 1].right, rects[i].left) << i;
            }
        }
    };
    ASSERT_TRUE(m_bar.IsQatbAboveRibbon());
    ASSERT_EQ(3, m_bar.GetQatbButtonCount()); // two commands and the chevron
    std::vector<CRect> rects = row();
    const CRect rcTab = m_bar.GetTabButton(0)->GetRect();
    expectRow(rects, CRect(0, rcTab.top, 10000, rcTab.bottom));
    EXPECT_EQ(m_bar.GetFileButton()->GetRect().right + 5, rects.front().left);
    EXPECT_EQ(rects.back().right + 2, rcTab.left);

    struct Case
    {
        const char* name;
        int nAlignment;
    };
    const Case cases[] = {{"centred", 0}, {"right-aligned", 1}, {"left-aligned", 2}};
    m_bar.OnQatbBelow();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_bar.m_nBelowAlignment = c.nAlignment;
        Relayout();
        CRect rcStrip;
        m_bar.GetClientRect(&rcStrip);
        rcStrip.top = rcStrip.bottom - m_bar.GetBottomQatbHeight();
        ASSERT_GT(rcStrip.Height(), 0);
        EXPECT_EQ(rcStrip, m_bar.GetCaptionQatbRect());
        rects = row();
        expectRow(rects, rcStrip);
        const int nLeftGap = rects.front().left - rcStrip.left;
        const int nRightGap = rcStrip.right - rects.back().right;
        if (c.nAlignment == 0)
            EXPECT_LE(std::abs(nLeftGap - nRightGap), 1);
        else if (c.nAlignment == 1)
            EXPECT_EQ(2, nRightGap);
        else
            EXPECT_EQ(2, nLeftGap);
    }
    // The tabs start right after the file button again.
    EXPECT_EQ(m_bar.GetFileButton()->GetRect().right + 5, m_bar.GetTabButton(0)->GetRect().left);
    m_bar.OnQatbAbove();
}

TEST_F(RibbonBarTabsTest, FileMenuQueryFallsBackToItsOwnTexts)
{
    struct Case
    {
        UINT nKind;
        const char* pszGiven;
        bool bResult;
        const char* pszText;
    };
    const Case cases[] = {
        {CExtRibbonBar::kFileMenuOptions, "", true, "Options"},
        {CExtRibbonBar::kFileMenuExit, "", true, "Exit"},
        {CExtRibbonBar::kFileMenuExit, "Sair", true, "Sair"},
        {0x00200000, "", false, ""},
    };
    for (const Case& c : cases)
    {
        CExtCmdIcon icon;
        CString sText = c.pszGiven;
        EXPECT_EQ(c.bResult, m_bar.QueryFileMenuButton(c.nKind, &icon, &sText)) << c.nKind;
        EXPECT_STREQ(c.pszText, sText) << c.nKind;
        EXPECT_EQ(c.bResult, !icon.IsEmpty()) << c.nKind; // bitmaps 30521 and 30520
    }
    // Through the menu's message: the theme measures the button.
    CExtPopupMenuWnd::RibbonFileButtonQueryData query;
    query.m_nMenuTrackFlag = CExtRibbonBar::kFileMenuExit;
    m_bar.SendMessage(CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery, reinterpret_cast<WPARAM>(&query), 0);
    EXPECT_TRUE(query.m_bQueryHandled);
    EXPECT_GT(query.m_nMeasuredWidth, 10);
}

TEST_F(RibbonBarTabsTest, ExitSendsTheCloseCommandToTheFrame)
{
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_host.m_hWnd));
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_SYSCOMMAND, WM_CLOSE}, {m_host.m_hWnd}));
    // Pressed in the file menu: the menu notifies its targets.
    CExtPopupMenuWnd::RibbonFileButtonInvocationData data;
    data.m_nButtonKind = CExtRibbonBar::kFileMenuExit;
    data.m_hWndTarget2 = m_bar.m_hWnd;
    EXPECT_TRUE(data.Notify());
    const std::vector<ExpectedMessage> expected = {
        {WM_SYSCOMMAND, test_support::msgSent | test_support::msgWParam, SC_CLOSE},
        {WM_CLOSE, test_support::msgSent},
    };
    EXPECT_TRUE(recorder.Matches(expected));
    EXPECT_EQ(1, m_host.m_nClose);
    recorder.Unsubclass(m_host.m_hWnd);
}

// A real click on another tab selects its page; no menu opens.
TEST_F(RibbonBarTabsTest, RealClickOnATabSelectsItsPage)
{
    m_host.SetForegroundWindow();
    test_support::PumpPending();
    CPoint pt = m_bar.GetTabButton(1)->GetRect().CenterPoint();
    m_bar.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpUntil([&] { return m_bar.GetSelectedTabIndex() == 1; }, 5000);
    EXPECT_EQ(1, m_bar.GetSelectedTabIndex());
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    EXPECT_EQ(TabGroups(1), GroupCommands(m_bar));
    CExtPopupMenuWnd::CancelMenuTracking();
}

} // namespace ribbon_bar_tabs_test
