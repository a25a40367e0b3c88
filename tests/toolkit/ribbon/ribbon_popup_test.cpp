// The collapsed group's popup with real input: it opens at full size with
// the group shown pressed, keeps itself on clicks inside, closes on clicks,
// wheels and Escape elsewhere (eating only the clicks), does not reopen when
// its group is pressed again, gives the keyboard to its first button when
// opened by key tip (its buttons showing their key tips when it opens from
// one), runs its buttons' commands at the ribbon's target, leaves no hook and
// no window on any way out, and is reached on a page too narrow for its
// collapsed groups through the page's group scroll buttons.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/ribbon/ribbon_services.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <functional>
#include <memory>
#include <vector>

namespace ribbon_popup_test {

using ribbon_test::FixedThemeScope;
using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::PumpUntil;
using test_support::Settle;

// The host counts the clicks and wheels that reach it and handles the
// ribbon's commands (counting them).
class CCountingHost : public CWnd
{
public:
    int m_nButtonDowns = 0;
    int m_nWheels = 0;
    std::vector<UINT> m_arrCommands;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID < 6000 || nID >= 7000 || pHandlerInfo != nullptr)
            return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        else if (nCode == static_cast<int>(CN_COMMAND))
            m_arrCommands.push_back(nID);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            ++m_nButtonDowns;
        if (message == WM_MOUSEWHEEL)
            ++m_nWheels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void ClickAt(POINT pt)
{
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

void WheelAt(POINT pt)
{
    MouseMoveTo(pt);
    Settle();
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &in, sizeof in);
    Settle();
}

class RibbonPopupTest : public ::testing::Test
{
public:
    static constexpr const char* kProfile = "RibbonPopupTest";
    static constexpr int kPageWidth = 200;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CRect(60, 60, 460, 360),
                                    nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        m_pPage = std::make_unique<CExtRibbonPage>();
        ASSERT_TRUE(m_pPage->CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_root = std::make_unique<CExtRibbonNode>();
        UINT nId = 6000;
        for (int g = 0; g < 3; ++g)
        {
            auto* pGroup = new CExtRibbonNodeGroup(nId++, m_root.get(), 0, g == 2 ? "Lances" : "Lotes");
            pGroup->SetCollapseLevel(26);
            m_root->InsertNode(nullptr, pGroup);
            for (int i = 0; i < 12; ++i, ++nId)
            {
                pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Comando"));
            }
        }
        ASSERT_TRUE(m_pPage->InstallNodeTree(m_root.get()));
        // Too narrow for the groups at full size: the last ones collapse.
        m_pPage->SetWindowPos(nullptr, 0, 0, kPageWidth, 130, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pPage->RecalcLayout();
        m_host.SetForegroundWindow();
        m_host.SetFocus();
        Settle();
    }
    void TearDown() override
    {
        if (m_pPage != nullptr && m_pPage->GetSafeHwnd() != nullptr)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        m_root.reset();
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
        Settle();
    }

    // The last collapsed group that lies within the page (the fitting
    // collapses from the end).
    CExtRibbonButtonGroup* CollapsedGroup()
    {
        for (int i = m_pPage->GetGroupButtonCount() - 1; i >= 0; --i)
        {
            CExtRibbonButtonGroup* pGroup = m_pPage->GetGroupButton(i);
            if (pGroup->IsCollapsed() && pGroup->GetRect().right <= kPageWidth)
                return pGroup;
        }
        return nullptr;
    }
    POINT ScreenCentre(CExtBarButton* pButton)
    {
        CRect rc = pButton->GetRect();
        m_pPage->ClientToScreen(&rc);
        return rc.CenterPoint();
    }
    POINT HostBelowPage()
    {
        CRect rcPage;
        m_pPage->GetWindowRect(&rcPage);
        return CPoint(rcPage.left + 20, rcPage.bottom + 80);
    }
    CExtRibbonPopupMenuWnd* Popup() { return m_pPage->GetCollapsedGroupPopup(); }
    bool PopupOpen() { return Popup() != nullptr && Popup()->GetSafeHwnd() != nullptr; }
    // Opens the popup of the collapsed group with a real click.
    CExtRibbonButtonGroup* OpenByClick()
    {
        CExtRibbonButtonGroup* pGroup = CollapsedGroup();
        if (pGroup == nullptr)
            return nullptr;
        ClickAt(ScreenCentre(pGroup));
        PumpUntil([this] { return PopupOpen(); }, 5000);
        return pGroup;
    }
    // Nothing of the popup is left: no window, no hook, the group no longer
    // shown pressed.
    void ExpectClosedCleanly(CExtRibbonButtonGroup* pGroup)
    {
        PumpUntil([this] { return !PopupOpen(); }, 5000);
        EXPECT_FALSE(PopupOpen());
        if (Popup() != nullptr)
        {
            EXPECT_FALSE(Popup()->IsHooked());
            EXPECT_EQ(nullptr, Popup()->GetPage().GetSafeHwnd());
        }
        if (pGroup != nullptr)
        {
            EXPECT_EQ(0, pGroup->GetGroupState() & CExtRibbonButtonGroup::GROUP_POPUP_OPEN);
        }
    }

    CExtServices::Scope<CExtPopupMenuRibbonServices> m_services{&GetRibbonPopupMenuServices()};
    FixedThemeScope m_theme;
    CCountingHost m_host;
    std::unique_ptr<CExtRibbonPage> m_pPage;
    std::unique_ptr<CExtRibbonNode> m_root;
};

TEST_F(RibbonPopupTest, CollapsedGroupOpensAtFullSizeAndShowsPressed)
{
    CExtRibbonButtonGroup* pGroup = OpenByClick();
    ASSERT_NE(nullptr, pGroup);
    ASSERT_TRUE(PopupOpen());
    EXPECT_TRUE(Popup()->IsHooked(CExtRibbonPopupMenuWnd::kSpyMask));
    // The source group hears the popup and shows pressed while it is open.
    EXPECT_NE(0, pGroup->GetGroupState() & CExtRibbonButtonGroup::GROUP_POPUP_OPEN);
    EXPECT_TRUE(pGroup->IsCheckedOrTracked());

    CExtRibbonPage& popupPage = Popup()->GetPage();
    ASSERT_NE(nullptr, popupPage.GetSafeHwnd());
    EXPECT_TRUE(popupPage.IsPopupPage());
    EXPECT_EQ(m_pPage.get(), popupPage.GetRibbonOwnerPage());
    EXPECT_EQ(CExtRibbonPopupMenuWnd::kPageId, static_cast<UINT>(popupPage.GetDlgCtrlID()));
    ASSERT_EQ(1, popupPage.GetGroupButtonCount());
    CExtRibbonButtonGroup* pCopy = popupPage.GetGroupButton(0);
    EXPECT_FALSE(pCopy->IsCollapsed());
    EXPECT_EQ(pGroup->GetCmdID(false), pCopy->GetCmdID(false));
    EXPECT_NE(pGroup->GetCmdNode(), pCopy->GetCmdNode());
    // The page in the popup is as wide as the group at full size.
    CClientDC dc(&popupPage);
    CSize size(0, 0);
    int nCount = 0;
    popupPage.MeasureGroups(size, dc, 0, 0, nCount);
    CRect rcPage;
    popupPage.GetClientRect(&rcPage);
    EXPECT_EQ(size.cx, rcPage.Width());
    EXPECT_GT(size.cx, pGroup->GetRect().Width());
    // The ribbon itself keeps the group collapsed.
    EXPECT_TRUE(pGroup->IsCollapsed());

    Popup()->DestroyWindow();
    ExpectClosedCleanly(pGroup);
}

TEST_F(RibbonPopupTest, ClickInsideKeepsThePopupAndClickElsewhereClosesItAndIsEaten)
{
    CExtRibbonButtonGroup* pGroup = OpenByClick();
    ASSERT_TRUE(PopupOpen());
    CRect rcPopupPage;
    Popup()->GetPage().GetWindowRect(&rcPopupPage);
    // An empty spot of the popup's page (below the buttons' row).
    ClickAt(CPoint(rcPopupPage.right - 3, rcPopupPage.bottom - 3));
    EXPECT_TRUE(PopupOpen());

    const int nDowns = m_host.m_nButtonDowns;
    ClickAt(HostBelowPage());
    ExpectClosedCleanly(pGroup);
    EXPECT_EQ(nDowns, m_host.m_nButtonDowns);
    // The next click on the host reaches it.
    ClickAt(HostBelowPage());
    EXPECT_EQ(nDowns + 1, m_host.m_nButtonDowns);
}

TEST_F(RibbonPopupTest, PressingTheGroupAgainClosesWithoutReopening)
{
    CExtRibbonButtonGroup* pGroup = OpenByClick();
    ASSERT_TRUE(PopupOpen());
    ClickAt(ScreenCentre(pGroup));
    ExpectClosedCleanly(pGroup);
}

// The popup's page acts for the ribbon: its buttons take their states from
// the ribbon's target and a click there runs the command at that target,
// then closes the popup.
TEST_F(RibbonPopupTest, AButtonOfThePopupRunsItsCommandAtTheRibbonsTarget)
{
    CExtRibbonButtonGroup* pGroup = OpenByClick();
    ASSERT_TRUE(PopupOpen());
    CExtRibbonPage& popupPage = Popup()->GetPage();
    EXPECT_EQ(&m_host, popupPage.GetOwner());
    ASSERT_EQ(1, popupPage.GetGroupButtonCount());
    CExtBarButton* pButton = popupPage.GetGroupButton(0)->ChildGet(0);
    ASSERT_NE(nullptr, pButton);
    popupPage.UpdateCmdUINow();
    EXPECT_FALSE(pButton->IsDisabled());
    CRect rc = pButton->GetRect();
    popupPage.ClientToScreen(&rc);
    ClickAt(rc.CenterPoint());
    EXPECT_EQ(std::vector<UINT>{pButton->GetCmdID(false)}, m_host.m_arrCommands);
    ExpectClosedCleanly(pGroup);
}

// Narrower than its groups at their smallest, the page scrolls them: real
// clicks on the right scroll button bring the last group into view, its
// popup runs its commands, the left button goes back to the first group, and
// a page wide enough again shows no scroll button.
TEST_F(RibbonPopupTest, PageNarrowerThanItsCollapsedGroupsScrollsToTheLastOne)
{
    constexpr int kNarrow = 70;
    m_pPage->SetWindowPos(nullptr, 0, 0, kNarrow, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pPage->RecalcLayout();
    test_support::PumpPending();
    const int nLast = m_pPage->GetGroupButtonCount() - 1;
    ASSERT_EQ(2, nLast);
    CExtRibbonButtonGroup* pLast = m_pPage->GetGroupButton(nLast);
    for (int i = 0; i <= nLast; ++i)
        EXPECT_TRUE(m_pPage->GetGroupButton(i)->IsCollapsed()) << i;
    // Cut off at the right, with only the right scroll button shown.
    ASSERT_GT(pLast->GetRect().right, kNarrow);
    ASSERT_GT(m_pPage->GetGroupScrollMax(), 0);
    EXPECT_TRUE(m_pPage->GetGroupScrollButtonRect(true).IsRectEmpty());
    const CRect rcRight = m_pPage->GetGroupScrollButtonRect(false);
    ASSERT_FALSE(rcRight.IsRectEmpty());
    EXPECT_EQ(kNarrow, rcRight.right);
    // The button is what the pointer finds there, not the group below it.
    EXPECT_EQ(-1, m_pPage->HitTest(rcRight.CenterPoint().x, rcRight.CenterPoint().y));

    const auto fnClickScroll = [this](bool bLeft) {
        CRect rc = m_pPage->GetGroupScrollButtonRect(bLeft);
        if (rc.IsRectEmpty())
            return false;
        const int nBefore = m_pPage->GetGroupScrollPos();
        m_pPage->ClientToScreen(&rc);
        ClickAt(rc.CenterPoint());
        return PumpUntil([this, nBefore] { return m_pPage->GetGroupScrollPos() != nBefore; }, 3000);
    };
    for (int nClicks = 0; m_pPage->GetGroupScrollPos() < m_pPage->GetGroupScrollMax(); ++nClicks)
    {
        ASSERT_LT(nClicks, 20);
        ASSERT_TRUE(fnClickScroll(false)) << nClicks;
    }
    // The last group lies whole within the page, left of no scroll button.
    EXPECT_TRUE(m_pPage->GetGroupScrollButtonRect(false).IsRectEmpty());
    EXPECT_FALSE(m_pPage->GetGroupScrollButtonRect(true).IsRectEmpty());
    EXPECT_LE(pLast->GetRect().right, kNarrow);
    EXPECT_GE(pLast->GetRect().left, 0);
    EXPECT_TRUE(m_host.m_arrCommands.empty());

    // Its popup opens there and runs its commands.
    ClickAt(ScreenCentre(pLast));
    ASSERT_TRUE(PumpUntil([this] { return PopupOpen(); }, 3000));
    CExtRibbonPage& popupPage = Popup()->GetPage();
    ASSERT_EQ(1, popupPage.GetGroupButtonCount());
    CExtBarButton* pButton = popupPage.GetGroupButton(0)->ChildGet(0);
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(pLast->ChildGet(0)->GetCmdID(false), pButton->GetCmdID(false));
    popupPage.UpdateCmdUINow();
    CRect rcButton = pButton->GetRect();
    popupPage.ClientToScreen(&rcButton);
    ClickAt(rcButton.CenterPoint());
    ASSERT_TRUE(PumpUntil([this] { return !m_host.m_arrCommands.empty(); }, 3000));
    EXPECT_EQ(std::vector<UINT>{pButton->GetCmdID(false)}, m_host.m_arrCommands);
    ExpectClosedCleanly(pLast);

    // Back to the first group.
    for (int nClicks = 0; m_pPage->GetGroupScrollPos() > 0; ++nClicks)
    {
        ASSERT_LT(nClicks, 20);
        ASSERT_TRUE(fnClickScroll(true)) << nClicks;
    }
    EXPECT_TRUE(m_pPage->GetGroupScrollButtonRect(true).IsRectEmpty());
    EXPECT_GE(m_pPage->GetGroupButton(0)->GetRect().left, 0);
    EXPECT_GT(pLast->GetRect().right, kNarrow);

    // Scrolled, then widened: the groups fit again and nothing scrolls.
    ASSERT_TRUE(fnClickScroll(false));
    m_pPage->SetWindowPos(nullptr, 0, 0, kPageWidth, 130, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pPage->RecalcLayout();
    EXPECT_EQ(0, m_pPage->GetGroupScrollMax());
    EXPECT_EQ(0, m_pPage->GetGroupScrollPos());
    EXPECT_TRUE(m_pPage->GetGroupScrollButtonRect(false).IsRectEmpty());
    EXPECT_LE(pLast->GetRect().right, kPageWidth);
}

TEST_F(RibbonPopupTest, EscapeClosesAndAWheelElsewhereClosesWithoutBeingEaten)
{
    CExtRibbonButtonGroup* pGroup = OpenByClick();
    ASSERT_TRUE(PopupOpen());
    KeyPress(VK_ESCAPE);
    Settle();
    ExpectClosedCleanly(pGroup);

    pGroup = OpenByClick();
    ASSERT_TRUE(PopupOpen());
    m_host.SetFocus();
    const int nWheels = m_host.m_nWheels;
    WheelAt(HostBelowPage());
    ExpectClosedCleanly(pGroup);
    EXPECT_EQ(nWheels + 1, m_host.m_nWheels);
}

TEST_F(RibbonPopupTest, OpeningByKeyTipPutsTheKeyboardOnTheFirstButton)
{
    CExtRibbonButtonGroup* pGroup = CollapsedGroup();
    ASSERT_NE(nullptr, pGroup);
    pGroup->OnTrackPopup(pGroup->GetRect().CenterPoint(), true, true);
    ASSERT_TRUE(PopupOpen());
    CExtRibbonPage& popupPage = Popup()->GetPage();
    int nFirst = -1;
    for (int i = 0; i < popupPage.GetButtonsCount() && nFirst < 0; ++i)
        if (auto* pButton = dynamic_cast<CExtRibbonButton*>(popupPage.GetButton(i)); pButton->IsNavigable())
            nFirst = i;
    ASSERT_GE(nFirst, 0);
    EXPECT_TRUE(popupPage.IsKeyboardTrackingMode());
    EXPECT_EQ(nFirst, popupPage.GetKeyboardTrackedIndex());
    Popup()->DestroyWindow();
    ExpectClosedCleanly(pGroup);
}

// On the page of a minimized ribbon's popup, keys go first to the page of
// the collapsed group's popup open in it; any other page keeps them.
TEST_F(RibbonPopupTest, MinimizedPopupPageHandsKeysToTheOpenGroupPopup)
{
    CExtRibbonButtonGroup* pGroup = CollapsedGroup();
    ASSERT_NE(nullptr, pGroup);
    pGroup->OnTrackPopup(pGroup->GetRect().CenterPoint(), true, true);
    ASSERT_TRUE(PopupOpen());
    CExtRibbonPage& popupPage = Popup()->GetPage();
    const int nFirst = popupPage.GetKeyboardTrackedIndex();
    ASSERT_GE(nFirst, 0);
    MSG msg = {popupPage.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
    struct Case
    {
        BYTE nKind;
        bool bHandedOn;
    };
    for (const Case& c : {Case{0, false}, Case{CExtRibbonPage::PAGE_KIND_POPUP, false},
                          Case{CExtRibbonPage::PAGE_KIND_POPUP | CExtRibbonPage::PAGE_KIND_MINIMIZED_POPUP, true}})
    {
        m_pPage->SetPageKind(c.nKind);
        const BOOL bTaken = m_pPage->PreTranslateMessage(&msg);
        m_pPage->SetPageKind(0);
        EXPECT_EQ(c.bHandedOn, bTaken != FALSE) << int(c.nKind);
        EXPECT_EQ(c.bHandedOn, popupPage.GetKeyboardTrackedIndex() != nFirst) << int(c.nKind);
    }
    Popup()->DestroyWindow();
    ExpectClosedCleanly(pGroup);
}

// A collapsed group activated by its key tip opens with its buttons showing
// their key tips: the key-tip mode goes on in the popup, off in the page.
TEST_F(RibbonPopupTest, KeyTipActivationShowsTheButtonsTipsInThePopup)
{
    CExtRibbonButtonGroup* pGroup = CollapsedGroup();
    ASSERT_NE(nullptr, pGroup);
    auto* pGroupNode = dynamic_cast<CExtRibbonNode*>(pGroup->GetCmdNode());
    ASSERT_NE(nullptr, pGroupNode);
    for (int i = 0; i < pGroupNode->GetNodeCount(); ++i)
    {
        CExtCustomizeCmdKeyTip tip;
        tip.AssignText(i < 9 ? CString(static_cast<char>('1' + i)) : CString("A") + static_cast<char>('A' + i));
        pGroupNode->ElementAt(i)->SetKeyTip(&tip, true, true);
    }
    m_pPage->ShowKeyTips();
    ASSERT_TRUE(m_pPage->IsKeyTipMode());
    pGroup->ActivateByKeyTip();
    ASSERT_TRUE(PopupOpen());
    CExtRibbonPage& popupPage = Popup()->GetPage();
    EXPECT_FALSE(m_pPage->IsKeyTipMode());
    EXPECT_TRUE(popupPage.IsKeyTipMode());
    int nShown = 0;
    int nCommands = 0;
    for (int i = 0; i < popupPage.GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = popupPage.GetButton(i);
        if (pButton->GetParentButton() == nullptr)
            continue;
        ++nCommands;
        const CExtPopupKeyTipWnd* pWnd = pButton->GetKeyTipWnd();
        if (pWnd != nullptr && ::IsWindowVisible(pWnd->GetSafeHwnd()))
            ++nShown;
    }
    EXPECT_EQ(pGroupNode->GetNodeCount(), nCommands);
    EXPECT_EQ(nCommands, nShown);
    Popup()->DestroyWindow();
    ExpectClosedCleanly(pGroup);
}

// Every way out unhooks the spy and leaves no window: the popup's own
// DestroyWindow, a posted WM_CLOSE (the chain's way), the bars' closing of
// their popups, and the page destroyed while its popup is open.
TEST_F(RibbonPopupTest, NoHookRemainsAfterAnyWayOut)
{
    struct WayOut
    {
        const char* pszName;
        std::function<void(RibbonPopupTest&)> fnClose;
    };
    const WayOut ways[] = {
        {"DestroyWindow", [](RibbonPopupTest& t) { t.Popup()->DestroyWindow(); }},
        {"WM_CLOSE", [](RibbonPopupTest& t) { ::PostMessageA(t.Popup()->GetSafeHwnd(), WM_CLOSE, 0, 0); }},
        {"chain", [](RibbonPopupTest& t) { t.Popup()->GetPage().OnNotifyMenuClosed(0xFFFF); }},
        {"CloseAllBarPopups", [](RibbonPopupTest&) { CExtToolControlBar::CloseAllBarPopups(); }},
    };
    for (const WayOut& way : ways)
    {
        SCOPED_TRACE(way.pszName);
        CExtRibbonButtonGroup* pGroup = CollapsedGroup();
        ASSERT_NE(nullptr, pGroup);
        pGroup->OnTrackPopup(pGroup->GetRect().CenterPoint(), false, true);
        ASSERT_TRUE(PopupOpen());
        way.fnClose(*this);
        Settle();
        ExpectClosedCleanly(pGroup);
    }

    // The page goes while its popup is open: the popup's window goes with
    // it, and so does the hook.
    CExtRibbonButtonGroup* pGroup = CollapsedGroup();
    ASSERT_NE(nullptr, pGroup);
    pGroup->OnTrackPopup(pGroup->GetRect().CenterPoint(), false, true);
    ASSERT_TRUE(PopupOpen());
    const HWND hWndPopup = Popup()->GetSafeHwnd();
    const CExtHookSpy::HookKindList* pMouse = CExtHookSpy::GetKindList(CExtHookSpy::HSF_MOUSE_CLICK);
    const INT_PTR nSpies = pMouse->GetSpyCount();
    m_pPage->DestroyWindow();
    m_pPage.reset();
    PumpUntil([&] { return !::IsWindow(hWndPopup); }, 5000);
    EXPECT_FALSE(::IsWindow(hWndPopup));
    EXPECT_EQ(nSpies - 1, pMouse->GetSpyCount());
}

// The popup menus ask the ribbon: menus closing from an expanded page do
// not fade, and the ribbon's popups are its own.
TEST_F(RibbonPopupTest, RibbonAnswersTheMenusQuestions)
{
    CExtPopupMenuRibbonServices& services = GetRibbonPopupMenuServices();
    EXPECT_TRUE(services.IsRibbonPageWithoutFade(m_pPage->GetSafeHwnd()));
    EXPECT_FALSE(services.IsRibbonPageWithoutFade(m_host.GetSafeHwnd()));
    m_pPage->SetExpanded(false, false);
    EXPECT_FALSE(services.IsRibbonPageWithoutFade(m_pPage->GetSafeHwnd()));
    CExtPopupMenuWnd plain;
    EXPECT_FALSE(services.IsRibbonPopupMenu(&plain));
    EXPECT_TRUE(services.IsRibbonPopupMenu(m_pPage->GetCollapsedGroupPopup(true)));
}

} // namespace ribbon_popup_test
