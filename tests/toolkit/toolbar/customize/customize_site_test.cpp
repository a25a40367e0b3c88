// The customization site over a real frame with a docked tool bar:
// enabling (twice, without options, a failed MDI-client hook that leaves
// nothing behind), registration of the bar with its two trees, the site
// found from the bar, categories (reserved ranges, "All commands" order),
// the customize lock, resetting a normal and a user bar (also from the
// add-or-remove list's reset entry), accelerator texts, the site's part of
// a menu's command-UI update and of a node's text field in a menu, a menu
// torn off into the bar of its node,
// and customize mode's loop with the host's messages while it runs and its
// ends by the dialog, CancelCustomize and WM_QUIT.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <functional>
#include <vector>

namespace customize_site_test {

constexpr char kProfile[] = "customize_site_test";
constexpr UINT kBarID = 0xE810;
constexpr UINT kUserBarCmd = 40001;

class CTestSite;
CTestSite* g_pCancelSite = nullptr;

// The stand-in Customize dialog: WM_APP cancels customize mode, WM_CLOSE
// closes it.
LRESULT CALLBACK FormProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
const char* FormClass()
{
    static const char kName[] = "CustomizeSiteTestForm";
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandle(nullptr), kName, &wc))
    {
        wc.lpfnWndProc = &FormProc;
        wc.hInstance = ::GetModuleHandle(nullptr);
        wc.lpszClassName = kName;
        ::RegisterClassA(&wc);
    }
    return kName;
}

class CTestSite : public CExtCustomizeSite
{
public:
    HWND CreateCustomizeForm() override
    {
        m_hWndForm = ::CreateWindowExA(0, FormClass(), "Personalizar", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                       ::GetModuleHandle(nullptr), nullptr);
        if (m_fnOnForm)
            m_fnOnForm(m_hWndForm);
        return m_hWndForm;
    }
    void OnCustomizeModeEnter() override
    {
        ++m_nEnter;
        CExtCustomizeSite::OnCustomizeModeEnter();
    }
    void OnCustomizeModeLeave() override
    {
        ++m_nLeave;
        CExtCustomizeSite::OnCustomizeModeLeave();
    }

    // Field texts of digits only, when set.
    bool OnTextFieldVerify(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, LPCTSTR sOld, LPCTSTR sNew) override
    {
        if (m_bDigitsOnly)
            for (LPCTSTR p = sNew; *p != '\0'; ++p)
                if (*p < '0' || *p > '9')
                    return false;
        return CExtCustomizeSite::OnTextFieldVerify(pButton, pNode, sOld, sNew);
    }

    std::function<void(HWND)> m_fnOnForm;
    bool m_bDigitsOnly = false;
    HWND m_hWndForm = nullptr;
    int m_nEnter = 0;
    int m_nLeave = 0;
};

LRESULT CALLBACK FormProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_APP && g_pCancelSite != nullptr)
        g_pCancelSite->CancelCustomize();
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// Answers every message box with one button and keeps the last text.
class CAnsweringMessageBox : public CExtMessageBoxServices
{
public:
    int ShowMessageBox(HWND, LPCTSTR sMessage, LPCTSTR, UINT nStyle) override
    {
        m_sLast = sMessage;
        m_nStyle = nStyle;
        ++m_nShown;
        return m_nAnswer;
    }
    int m_nAnswer = IDNO;
    CString m_sLast;
    UINT m_nStyle = 0;
    int m_nShown = 0;
};

// A frame whose command-UI handlers a test supplies (true: handled).
class CUpdatingFrame : public CFrameWnd
{
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pHandlerInfo == nullptr && m_fnUpdate &&
            m_fnUpdate(nID, static_cast<CCmdUI*>(pExtra)))
            return TRUE;
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    std::function<bool(UINT, CCmdUI*)> m_fnUpdate;
};

class CustomizeSiteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CUpdatingFrame;
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Personalização", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame));
        for (UINT nID : {100u, 101u, 102u})
        {
            CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(kProfile, nID);
            if (pCmdItem == nullptr)
                pCmdItem = g_CmdManager->FindCommand(kProfile, nID);
            ASSERT_NE(nullptr, pCmdItem);
            pCmdItem->m_sMenuText.Format("Comando %u", nID);
            pCmdItem->m_sToolbarText = pCmdItem->m_sMenuText;
        }
        ASSERT_TRUE(m_bar.CreateBar("Padrão", m_pFrame, kBarID));
        const UINT ids[] = {100, 0, 101, 102};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(&m_bar);
        m_pFrame->RecalcLayout();
    }
    void TearDown() override
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
    }
    int Buttons() { return m_bar.GetButtonsCount() - (m_bar.GetChevron() != nullptr ? 1 : 0); }

    test_support::ToolBarServicesScope m_services;
    CUpdatingFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
    CTestSite m_site;
};

TEST_F(CustomizeSiteTest, EnablingRegistersTheBarsOnce)
{
    EXPECT_FALSE(m_site.EnableCustomization(m_pFrame, 0));
    EXPECT_FALSE(m_site.IsCustomizationEnabled());
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3F));
    EXPECT_FALSE(m_site.EnableCustomization(m_pFrame, 0x3F));
    EXPECT_EQ(m_pFrame, m_site.GetHostWnd());
    EXPECT_TRUE(m_site.IsBarRegistered(&m_bar));
    EXPECT_EQ(&m_site, CExtCustomizeSite::FindSiteForWindow(m_bar.m_hWnd));
    EXPECT_EQ(&m_site, m_bar.GetCustomizeSite());

    CExtCustomizeCmdTreeNode* pActive = nullptr;
    CExtCustomizeCmdTreeNode* pInitial = nullptr;
    CString sName;
    bool bUser = true;
    ASSERT_TRUE(m_site.BarGetInfo(&m_bar, &pActive, &pInitial, &sName, &bUser));
    ASSERT_NE(nullptr, pActive);
    ASSERT_NE(nullptr, pInitial);
    EXPECT_NE(pActive, pInitial);
    EXPECT_EQ("Padrão", sName);
    EXPECT_FALSE(bUser);
    // One node per command button; the node after the separator begins a group.
    ASSERT_EQ(3, pInitial->GetNodeCount());
    ASSERT_EQ(3, pActive->GetNodeCount());
    EXPECT_EQ(101u, pActive->ElementAt(1)->GetCmdID(false));
    EXPECT_NE(0u, pActive->ElementAt(1)->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    // The buttons now stand for the active tree's nodes.
    EXPECT_EQ(pActive->ElementAt(0), m_bar.GetButton(0)->GetCmdNode(false));
    EXPECT_EQ(pInitial->ElementAt(0), m_bar.GetButton(0)->GetCmdNode(true));

    std::vector<CExtToolControlBar*> arrBars;
    std::vector<CExtToolControlBar*> arrUserBars;
    m_site.BarEnum(&arrBars, &arrUserBars);
    EXPECT_EQ(std::vector<CExtToolControlBar*>{&m_bar}, arrBars);
    EXPECT_TRUE(arrUserBars.empty());
}

// The host goes: the site is no longer enabled and can serve another host.
TEST_F(CustomizeSiteTest, RemoveAllLeavesTheSiteDisabled)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    m_site.UnhookAllWindows();
    m_site.RemoveAll();
    EXPECT_EQ(nullptr, m_site.GetHostWnd());
    EXPECT_FALSE(m_site.IsCustomizationEnabled());
    EXPECT_FALSE(m_site.IsBarRegistered(&m_bar));
    EXPECT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
}

TEST(CustomizeSiteMdiTest, FailedMdiClientHookLeavesNothing)
{
    auto* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
    const HWND hFrame = pFrame->m_hWnd;
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("customize_site_mdi", hFrame));
    ASSERT_TRUE(::DestroyWindow(pFrame->m_hWndMDIClient)); // nothing to hook
    CTestSite site;
    EXPECT_FALSE(site.EnableCustomization(pFrame, 0x3));
    EXPECT_EQ(nullptr, site.GetHostWnd());
    EXPECT_FALSE(site.IsCustomizationEnabled());
    EXPECT_FALSE(site.IsHookedTo(hFrame));
    EXPECT_EQ(nullptr, CExtCustomizeSite::FindSiteForWindow(hFrame));
    ::DestroyWindow(hFrame);
    test_support::PumpPending();
    g_CmdManager->RemoveProfile("customize_site_mdi", true);
}

TEST_F(CustomizeSiteTest, CategoriesSkipTheReservedRangesEvenWithForce)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    const UINT ids[] = {0xF000, 0xF1EF, 0xE110,   0xE11F, 0xE210, 0xE21F, 0xFF00,
                        0xFF09, 0,      UINT(-5), 0xE120, 100,    30189,  0xF1F0};
    for (UINT nID : ids)
    {
        if (static_cast<int>(nID) > 0 && g_CmdManager->FindCommand(kProfile, nID) == nullptr)
            g_CmdManager->AllocCommand(kProfile, nID);
    }
    m_site.CategoryAddCommands("Forçada", ids, static_cast<int>(std::size(ids)), true);
    m_site.CategoryAddCommands("Comum", ids, static_cast<int>(std::size(ids)), false);
    auto idsOf = [&](LPCTSTR lpszName) {
        std::vector<UINT> arrIds;
        CExtCustomizeCmdTreeNode* pRoot = m_site.CategoryGetRoot(lpszName);
        for (int i = 0; pRoot != nullptr && i < pRoot->GetNodeCount(); ++i)
            arrIds.push_back(pRoot->ElementAt(i)->GetCmdID(false));
        return arrIds;
    };
    EXPECT_EQ((std::vector<UINT>{0xE120, 100, 30189, 0xF1F0}), idsOf("Forçada"));
    EXPECT_EQ((std::vector<UINT>{0xE120, 100, 0xF1F0}), idsOf("Comum"));
    EXPECT_EQ(2, m_site.CategoryGetCount());
    EXPECT_TRUE(m_site.CategoryRemove("Comum"));
    EXPECT_EQ(nullptr, m_site.CategoryGetRoot("Comum"));
}

TEST_F(CustomizeSiteTest, AllCommandsSortsNamedOnesAndPutsUnnamedLast)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    const struct
    {
        UINT nID;
        const char* pText;
    } commands[] = {{100, "&Zeta"}, {101, "alpha"}, {102, "Be&ta"}, {103, ""}, {104, "&"}};
    for (const auto& c : commands)
    {
        CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(kProfile, c.nID);
        if (pCmdItem == nullptr)
            pCmdItem = g_CmdManager->AllocCommand(kProfile, c.nID);
        ASSERT_NE(nullptr, pCmdItem);
        pCmdItem->m_sMenuText = c.pText;
        pCmdItem->m_sToolbarText = c.pText;
        pCmdItem->m_sTipTool.Empty();
    }
    m_site.CategoryMakeAllCommands();
    CExtCustomizeCmdTreeNode* pRoot = m_site.CategoryGetRoot("All commands");
    ASSERT_NE(nullptr, pRoot);
    ASSERT_EQ(5, pRoot->GetNodeCount()); // the site's own commands are left out
    // Byte order of the texts without "&" (capitals first), then the rest.
    EXPECT_EQ(102u, pRoot->ElementAt(0)->GetCmdID(false));
    EXPECT_EQ("Beta", pRoot->ElementAt(0)->GetTextInMenu(nullptr));
    EXPECT_EQ("Beta", pRoot->ElementAt(0)->GetTextInToolbar(nullptr));
    EXPECT_EQ(100u, pRoot->ElementAt(1)->GetCmdID(false));
    EXPECT_EQ(101u, pRoot->ElementAt(2)->GetCmdID(false));
    const UINT nTail[] = {pRoot->ElementAt(3)->GetCmdID(false), pRoot->ElementAt(4)->GetCmdID(false)};
    EXPECT_TRUE((nTail[0] == 103 && nTail[1] == 104) || (nTail[0] == 104 && nTail[1] == 103));
}

TEST_F(CustomizeSiteTest, CustomizeLockRefusesASecondHolder)
{
    struct Step
    {
        LPARAM lValue;
        bool bResult;
        LPARAM lHeld;
    };
    const Step steps[] = {{5, true, 5}, {7, false, 5}, {5, false, 5}, {0, true, 0}, {0, true, 0}, {7, true, 7}};
    for (const Step& s : steps)
    {
        EXPECT_EQ(s.bResult, m_site.SetCustomizeLock(s.lValue)) << s.lValue;
        EXPECT_EQ(s.lHeld, m_site.GetCustomizeLock());
    }
}

TEST_F(CustomizeSiteTest, ResetRestoresANormalBarAndKeepsAUserBar)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    ASSERT_TRUE(m_site.BarGetInfo(&m_bar, &pActive));
    // The first node never begins a group: 101 loses its mark and gets no
    // separator before it.
    pActive->RemoveNodes(0, 1);
    m_bar.SetButtonsFromNode(pActive);
    ASSERT_EQ(2, Buttons());
    EXPECT_FALSE(m_bar.GetButton(0)->IsSeparator());
    EXPECT_EQ(0u, pActive->ElementAt(0)->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START);
    EXPECT_TRUE(m_site.BarReset(&m_bar, true));
    EXPECT_EQ(3, pActive->GetNodeCount());
    EXPECT_EQ(4, Buttons()); // the separator before 101 again
    EXPECT_TRUE(m_bar.GetButton(1)->IsSeparator());

    CExtToolControlBar* pUser = m_site.UserBarCreate("Minha barra", kUserBarCmd);
    ASSERT_NE(nullptr, pUser);
    EXPECT_TRUE(m_site.IsUserBarCommand(kUserBarCmd));
    CExtCustomizeCmdTreeNode* pUserActive = nullptr;
    bool bUser = false;
    ASSERT_TRUE(m_site.BarGetInfo(pUser, &pUserActive, nullptr, nullptr, &bUser));
    EXPECT_TRUE(bUser);
    ASSERT_NE(nullptr, pUserActive);
    CExtCustomizeCmdTreeNode* pNode = m_site.CreateCmdTreeNode(102, 102);
    pUserActive->InsertNode(&m_site, pNode);
    pUser->SetButtonsFromNode(pUserActive);
    EXPECT_TRUE(m_site.BarReset(pUser, true));
    EXPECT_EQ(1, pUserActive->GetNodeCount());
    ASSERT_NE(nullptr, pUser->GetButton(0));
    EXPECT_EQ(102u, pUser->GetButton(0)->GetCmdID(true));

    // The bar's show/hide command toggles it.
    ASSERT_TRUE(pUser->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, kUserBarCmd, 0);
    EXPECT_FALSE(pUser->IsWindowVisible());
    m_site.UserBarDelete(pUser);
    EXPECT_FALSE(m_site.IsUserBarCommand(kUserBarCmd));
}

// A menu built from command-tree nodes for the site's host is brought up to
// date with the site: a text a handler sets reaches the item's node; a
// node's popup item with a command of its own (a split button) follows its
// command's handler; a user tool bar's command is left enabled and checked
// while its bar shows, in the command manager too; in customize mode every
// item is enabled.
TEST_F(CustomizeSiteTest, MenuCommandUpdateGoesThroughTheSite)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    CExtToolControlBar* pUser = m_site.UserBarCreate("Minha barra", kUserBarCmd);
    ASSERT_NE(nullptr, pUser);
    ASSERT_TRUE(pUser->IsWindowVisible());
    m_pFrame->m_fnUpdate = [](UINT nID, CCmdUI* pCmdUI) {
        if (nID == 100)
            pCmdUI->SetText("Comando &novo");
        else if (nID == 101)
            pCmdUI->Enable(FALSE);
        else
            return false;
        return true;
    };
    CExtCustomizeCmdTreeNode root;
    auto* pText = new CExtCustomizeCmdTreeNode(100, 100, &root);
    root.InsertNode(nullptr, pText);
    auto* pSplit = new CExtCustomizeCmdTreeNode(101, 101, &root,
                                                CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP |
                                                    CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN);
    root.InsertNode(nullptr, pSplit);
    pSplit->InsertNode(nullptr, new CExtCustomizeCmdTreeNode(102, 102, pSplit));
    root.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(kUserBarCmd, kUserBarCmd, &root));
    enum
    {
        IDX_TEXT,
        IDX_SPLIT,
        IDX_USER_BAR
    };

    for (const bool bShown : {true, false})
    {
        SCOPED_TRACE(bShown ? "user bar shown" : "user bar hidden");
        m_pFrame->ShowControlBar(pUser, bShown ? TRUE : FALSE, FALSE);
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.BuildFromCommandNode(m_hFrame, &root));
        ASSERT_EQ(3, menu.ItemGetCount());
        menu.UpdateItems();
        EXPECT_EQ(CString("Comando &novo"), menu.ItemGetAt(IDX_TEXT).GetText());
        EXPECT_EQ(CString("Comando &novo"), pText->GetTextInMenu(nullptr, true));
        EXPECT_EQ(CString("Comando &novo"), pText->GetTextInToolbar(nullptr, true));
        EXPECT_TRUE(menu.ItemGetAt(IDX_SPLIT).IsPopup());
        EXPECT_FALSE(menu.ItemGetAt(IDX_SPLIT).IsEnabled());
        const CExtPopupMenuWnd::MENUITEMDATA& user = menu.ItemGetAt(IDX_USER_BAR);
        EXPECT_TRUE(user.IsEnabled());
        EXPECT_EQ(bShown, user.IsChecked());
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(kProfile, kUserBarCmd);
        ASSERT_NE(nullptr, pCmd);
        EXPECT_EQ(bShown, pCmd->IsChecked());
    }

    // Customize mode: the disabled split button is enabled all the same.
    g_pCancelSite = &m_site;
    bool bSeen = false;
    m_site.m_fnOnForm = [&](HWND hWnd) {
        CExtPopupMenuWnd menu;
        if (menu.BuildFromCommandNode(m_hFrame, &root))
        {
            menu.UpdateItems();
            bSeen = menu.ItemGetAt(IDX_SPLIT).IsEnabled();
        }
        ::PostMessage(hWnd, WM_APP, 0, 0);
    };
    m_site.DoCustomize(false);
    g_pCancelSite = nullptr;
    EXPECT_TRUE(bSeen);
    m_site.UserBarDelete(pUser);
}

// A text field node in a menu built for the site's host: the site verifies
// what is typed into the field's edit and takes the accepted text into the
// node.
TEST_F(CustomizeSiteTest, MenuTextFieldIsVerifiedAndSetThroughTheSite)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    m_site.m_bDigitsOnly = true;
    CExtCustomizeCmdTreeNode root;
    auto* pField =
        new CExtCustomizeCmdTreeNode(100, 100, &root, CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL, nullptr, "&Lance");
    root.InsertNode(nullptr, pField);
    pField->GetTextFieldText() = "10";
    m_pFrame->SetForegroundWindow();
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->BuildFromCommandNode(m_hFrame, &root));
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI | TPMX_NO_HIDE_RARELY, rcFrame.left + 60,
                                      rcFrame.top + 120));
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsAnimationFinished(); }, 5000));
    const HWND hEdit = pMenu->ItemGetAt(0).m_pInplaceEditWnd->GetSafeHwnd();
    ASSERT_NE(nullptr, hEdit);
    for (const WORD vk : {WORD('L'), WORD('4'), WORD('X'), WORD('2'), WORD(VK_RETURN)})
    {
        test_support::KeyPress(vk);
        test_support::Settle();
        if (vk == 'L')
        {
            EXPECT_EQ(hEdit, ::GetFocus()) << "the mnemonic places the field's edit";
        }
    }
    EXPECT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000));
    EXPECT_EQ(CString("42"), pField->GetTextFieldText());
}

// A menu built from a node and torn off its caption by a real drag: the
// site offers the bar whose key is the node's command, which floats in the
// docking's mini frame under the cursor; the release ends the tracking.
TEST_F(CustomizeSiteTest, TearingAMenuOffFloatsTheBarOfItsNode)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    m_bar.SetBarKey(static_cast<int>(kBarID));
    ASSERT_FALSE(m_bar.IsFloating());
    CExtCustomizeCmdTreeNode root(kBarID, kBarID);
    for (UINT nID : {100u, 101u})
        root.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(nID, nID, &root));
    m_pFrame->SetForegroundWindow();
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->BuildFromCommandNode(m_hFrame, &root));
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_TEAROFF | TPMX_FORCE_NO_ANIMATION | TPMX_NO_CMD_UI, rcFrame.left + 60,
                                      rcFrame.top + 120));
    ASSERT_TRUE(
        test_support::PumpUntil([&] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsAnimationFinished(); }, 5000));
    CRect rcCaption;
    pMenu->GetItemRect(CExtPopupMenuWnd::IDX_TEAROFF, rcCaption);
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    pMenu->ClientToScreen(&rcCaption);
    const CPoint ptAway(rcCaption.CenterPoint().x + 260, rcCaption.CenterPoint().y + 150);
    auto floatingFrame = [this] {
        return static_cast<CExtPopupMenuWnd::ITearOffBar&>(m_bar).TearOffGetFloatingFrame();
    };

    test_support::StepScript script;
    script.Add([&] { test_support::MouseMoveTo(rcCaption.CenterPoint()); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.AddUntil([] { return CExtPopupMenuWnd::GetCurrentTearOff() != nullptr; });
    script.Add([&] { test_support::MouseMoveTo(ptAway); });
    script.AddUntil([&] { return floatingFrame() != nullptr && ::IsWindowVisible(floatingFrame()); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.AddUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); });
    script.Run([] {
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        CExtPopupMenuWnd::CancelMenuTracking();
    });

    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetCurrentTearOff());
    EXPECT_TRUE(m_bar.IsFloating());
    EXPECT_TRUE(m_bar.IsWindowVisible());
    const HWND hMini = floatingFrame();
    ASSERT_NE(nullptr, hMini);
    EXPECT_TRUE(::IsWindowVisible(hMini));
    CRect rcMini;
    ::GetWindowRect(hMini, &rcMini);
    EXPECT_EQ(CPoint(ptAway.x - 30, ptAway.y - 10), rcMini.TopLeft());
}

// A bar object the caller gives stays the caller's when its window cannot
// be made.
TEST_F(CustomizeSiteTest, UserBarCreateLeavesAGivenBarToTheCaller)
{
    class CFailingBar : public CExtToolControlBar
    {
    public:
        explicit CFailingBar(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
        ~CFailingBar() override { *m_pbDeleted = true; }
        bool CreateBar(LPCTSTR, CWnd*, UINT, DWORD) override { return false; }
        bool* m_pbDeleted;
    };
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x7));
    bool bDeleted = false;
    auto* pBar = new CFailingBar(&bDeleted);
    EXPECT_EQ(nullptr, m_site.UserBarCreate("Falha", kUserBarCmd, false, pBar));
    EXPECT_FALSE(bDeleted);
    EXPECT_FALSE(m_site.IsUserBarCommand(kUserBarCmd));
    delete pBar;
    EXPECT_TRUE(bDeleted);
}

TEST_F(CustomizeSiteTest, ResetQueryAsksWithTheBarName)
{
    CAnsweringMessageBox box;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    EXPECT_FALSE(m_site.BarResetQuery(&m_bar));
    EXPECT_EQ("Reset changes made to 'Padrão' toolbar?", box.m_sLast);
    EXPECT_EQ(UINT(MB_YESNO), box.m_nStyle & MB_YESNO);
    box.m_nAnswer = IDYES;
    EXPECT_TRUE(m_site.BarResetQuery(&m_bar));

    // The reset command is swallowed with no active bar and after a No.
    box.m_nShown = 0;
    EXPECT_EQ(0, m_pFrame->SendMessage(WM_COMMAND, CExtCustomizeSite::ID_RESET_TOOLBAR, 0));
    EXPECT_EQ(0, box.m_nShown);
    m_site.SetActiveBar(&m_bar);
    box.m_nAnswer = IDNO;
    m_pFrame->SendMessage(WM_COMMAND, CExtCustomizeSite::ID_RESET_TOOLBAR, 0);
    EXPECT_EQ(1, box.m_nShown);
}

// The reset entry of a bar's add-or-remove list, clicked in a real popup
// menu: its call-back makes the entry's bar the site's active bar and lets
// the command run, so the site asks about and resets that bar. Entries of
// another command, submenus and bars that no longer live change nothing.
TEST_F(CustomizeSiteTest, ResetEntryResetsItsOwnBar)
{
    CAnsweringMessageBox box;
    box.m_nAnswer = IDYES;
    CExtServices::Scope<CExtMessageBoxServices> scope(&box);
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    ASSERT_TRUE(m_site.BarGetInfo(&m_bar, &pActive));
    pActive->RemoveNodes(0, 1);
    m_bar.SetButtonsFromNode(pActive);
    ASSERT_EQ(2, Buttons());

    using Entry = CExtPopupMenuWnd::MENUITEMDATA;
    CExtToolControlBar loose;
    const struct
    {
        UINT nCmdID;
        void* pObject;
    } refused[] = {
        {101, &m_bar},
        {UINT(-1), &m_bar},
        {CExtCustomizeSite::ID_RESET_TOOLBAR, &loose},
        {CExtCustomizeSite::ID_RESET_TOOLBAR, nullptr},
    };
    for (const auto& c : refused)
    {
        Entry entry;
        entry.m_nCmdID = c.nCmdID;
        entry.m_pItemObject = c.pObject;
        EXPECT_FALSE(CExtToolControlBar::OnResetToolBarItem(nullptr, &entry));
        EXPECT_EQ(nullptr, m_site.GetActiveBar()) << c.nCmdID;
    }

    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->InitPopupMenu(m_hFrame));
    ASSERT_TRUE(pMenu->ItemInsertSpecial(CExtCustomizeSite::ID_RESET_TOOLBAR, -1, "Repor", nullptr, 0, CExtCmdIcon(),
                                         m_hFrame));
    Entry& entry = pMenu->ItemGetAt(0);
    entry.m_pCbItemClick = &CExtToolControlBar::OnResetToolBarItem;
    entry.m_pItemObject = &m_bar;
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    m_pFrame->SetForegroundWindow();
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, rcBar.left + 40, rcBar.bottom + 60));
    // The menu takes no click until it has shown.
    ASSERT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::GetMenuSite().IsLocked(); }, 5000));
    CRect rcItem;
    pMenu->GetItemRect(0, rcItem);
    pMenu->ClientToScreen(&rcItem);
    test_support::MouseMoveTo(rcItem.CenterPoint());
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    test_support::PumpPending();

    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_EQ(&m_bar, m_site.GetActiveBar());
    EXPECT_EQ(1, box.m_nShown);
    EXPECT_EQ("Reset changes made to 'Padrão' toolbar?", box.m_sLast);
    EXPECT_EQ(3, pActive->GetNodeCount());
    EXPECT_EQ(4, Buttons());
}

TEST_F(CustomizeSiteTest, AcceleratorTextsFollowTheActiveKeyMap)
{
    using KeyInfo = CExtCustomizeSite::CCmdKeyInfo;
    CExtCustomizeSite::CustomizeMenuContext* pContext = m_site.AddMenuContext(nullptr, "Principal", true);
    ASSERT_NE(nullptr, pContext);
    EXPECT_EQ(nullptr, m_site.AddMenuContext(nullptr, "Outro", true)); // one active context
    EXPECT_EQ(nullptr, m_site.AddMenuContext(nullptr, "", false));
    ACCEL accels[] = {{FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY, VK_F5, 100}};
    ASSERT_TRUE(pContext->SetAccelTable(::CreateAcceleratorTable(accels, 2)));
    g_CmdManager->FindCommand(kProfile, 101)->m_sAccelText = "Ctrl+Q";
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x8));
    m_site.UpdateAccelerators(false);

    const CString sCtrlN = m_site.FormatKeyText(KeyInfo(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'N'));
    EXPECT_EQ("+N", sCtrlN.Right(2));
    EXPECT_EQ(sCtrlN, g_CmdManager->FindCommand(kProfile, 100)->m_sAccelText); // the first key shows
    EXPECT_TRUE(g_CmdManager->FindCommand(kProfile, 101)->m_sAccelText.IsEmpty());
    // The frame did not take the table: it has its own copy.
    ASSERT_NE(nullptr, m_pFrame->m_hAccelTable);
    EXPECT_NE(pContext->GetAccelTable(false), m_pFrame->m_hAccelTable);
    EXPECT_EQ(2, ::CopyAcceleratorTable(m_pFrame->m_hAccelTable, nullptr, 0));
}

// While customizing, closing the frame and starting customize mode again are
// swallowed; closing the dialog ends the mode.
TEST_F(CustomizeSiteTest, CustomizeModeSwallowsClosingAndRestart)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    const HWND hFrame = m_hFrame;
    bool bRefusedInside = false;
    m_site.m_fnOnForm = [&](HWND hForm) {
        bRefusedInside = !m_site.DoCustomize(false) && m_site.IsCustomizeMode();
        ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
        ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::PostMessageA(hFrame, WM_COMMAND, 0xE141, 0);
        ::PostMessageA(hFrame, WM_COMMAND, CExtCustomizeSite::ID_CUSTOMIZE, 0);
        ::PostMessageA(hForm, WM_CLOSE, 0, 0);
    };
    EXPECT_TRUE(m_site.DoCustomize(false));
    EXPECT_TRUE(bRefusedInside);
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(1, m_site.m_nEnter);
    EXPECT_EQ(1, m_site.m_nLeave);
    EXPECT_FALSE(m_site.IsCustomizeMode());
    EXPECT_FALSE(::IsWindow(m_site.m_hWndForm));
    // Outside customize mode the command starts it (and the dialog closes it).
    m_site.m_fnOnForm = [](HWND hForm) { ::PostMessageA(hForm, WM_CLOSE, 0, 0); };
    m_pFrame->SendMessage(WM_COMMAND, CExtCustomizeSite::ID_CUSTOMIZE, 0);
    EXPECT_EQ(2, m_site.m_nEnter);
}

TEST_F(CustomizeSiteTest, CustomizeLoopEndsByCancelAndByQuit)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    g_pCancelSite = &m_site;
    m_site.m_fnOnForm = [](HWND hForm) { ::PostMessageA(hForm, WM_APP, 0, 0); };
    EXPECT_TRUE(m_site.DoCustomize(false));
    EXPECT_FALSE(m_site.IsCustomizeMode());
    EXPECT_FALSE(::IsWindow(m_site.m_hWndForm)); // the site destroyed the dialog
    g_pCancelSite = nullptr;

    m_site.m_fnOnForm = [](HWND) { ::PostQuitMessage(7); };
    EXPECT_TRUE(m_site.DoCustomize(false));
    EXPECT_FALSE(m_site.IsCustomizeMode());
    EXPECT_EQ(2, m_site.m_nLeave);
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam); // posted again with its own exit code
}

// In customize mode the bar frames the button the site selected.
TEST_F(CustomizeSiteTest, SelectedButtonIsFramedInCustomizeMode)
{
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
    const COLORREF clrFrame = g_PaintManager.CurrentPaintManager()->GetColor(COLOR_BTNTEXT);
    m_bar.RecalcButtonsLayout(); // the site replaced the buttons without a layout
    CRect rc;
    ASSERT_TRUE(m_bar.GetButtonRect(0, &rc));
    const int nRing = 2 * (rc.Width() + rc.Height()) - 4;
    auto ringPixels = [&]() {
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test_support::PixelCapture cap;
        cap.CaptureWindow(m_bar.m_hWnd);
        CRect rcInner(rc);
        rcInner.DeflateRect(1, 1);
        return cap.CountColor(clrFrame, rc) - cap.CountColor(clrFrame, rcInner);
    };
    m_site.SetActiveItem(m_bar.GetButton(0), m_bar.m_hWnd);
    EXPECT_TRUE(m_bar.GetButton(0)->IsCustomizeActiveItem());
    EXPECT_FALSE(m_bar.GetButton(2)->IsCustomizeActiveItem());
    const int nBefore = ringPixels(); // not in customize mode: no frame
    int nDuring = 0;
    m_site.m_fnOnForm = [&](HWND hForm) {
        nDuring = ringPixels();
        ::PostMessageA(hForm, WM_CLOSE, 0, 0);
    };
    EXPECT_TRUE(m_site.DoCustomize(false));
    EXPECT_LT(nBefore, nRing);
    EXPECT_EQ(nRing, nDuring);
}

} // namespace customize_site_test
