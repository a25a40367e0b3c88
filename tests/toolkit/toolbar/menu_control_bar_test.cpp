// The menu bar in a real MDI frame: it takes the frame's menu and keeps the
// frame free of platform menus, follows the document menu the MDI client
// installs, shows the maximized child's buttons, opens system menus as
// toolkit popups, answers the keyboard (real key input) and shows the tree
// of the menu context a customization site hands it.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <string>
#include <vector>

namespace menu_control_bar_test {

namespace {

using namespace test_support;

constexpr char kProfile[] = "menu_control_bar_tests";
constexpr UINT kMenuBarId = 0xE806;

class CMenuBarFrame : public CMDIFrameWnd
{
public:
    CExtMenuControlBar m_wndMenuBar;
    std::vector<UINT> m_commands;
    std::vector<HWND> m_prepared; // g_nMsgPrepareSystemMenu's windows
    bool m_bPopupOpenWhenPrepared = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
        {
            const LRESULT lResult = CMDIFrameWnd::WindowProc(message, wParam, lParam);
            if (lResult == -1)
                return lResult;
            g_CmdManager->SetupCommandProfile(kProfile, m_hWnd);
            g_CmdManager->ImportMenuResource(kProfile, IDR_TEST_FRAME);
            if (!m_wndMenuBar.CreateBar("Menu", this, kMenuBarId,
                                        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC))
                return -1;
            m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
            if (!CExtControlBar::SetupFrameDocking(this, CBRS_ALIGN_ANY, true))
                return -1;
            DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
            return lResult;
        }
        if (message == WM_COMMAND && LOWORD(wParam) >= ID_TEST_CMD_A && LOWORD(wParam) <= ID_TEST_CMD_C)
        {
            m_commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == CExtMenuControlBar::g_nMsgPrepareSystemMenu)
        {
            m_prepared.push_back(reinterpret_cast<HWND>(lParam));
            m_bPopupOpenWhenPrepared = CExtPopupMenuWnd::IsAnyMenuTracking();
            return 0;
        }
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class CMenuBarChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CMenuBarChild)
public:
    std::vector<UINT> m_sysCommands;
    bool m_bSwallowSysCommands = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && m_bSwallowSysCommands)
        {
            m_sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
            return 0;
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CMenuBarChild, CMDIChildWnd)

class MenuControlBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSavedMenuServices = CExtServices::Installed<CExtPopupMenuBarServices>();
        m_pSavedDockingServices = CExtServices::Installed<CExtDockingToolBarServices>();
        m_pSavedRowServices = CExtServices::Installed<CExtToolBarRowThemeServices>();
        InstallToolBarServices();
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        CExtPopupMenuWnd::g_nDefAnimationType = 0;
        m_pFrame = new CMenuBarFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        ::SetForegroundWindow(m_hFrame);
        m_pFrame->RecalcLayout();
        // The pointer away from the frame and its menus.
        MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20));
        m_hChildMenu = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TEST_CHILD));
        PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        PumpPending();
        // The child menu is the test's: the bar never destroyed it.
        EXPECT_TRUE(::IsMenu(m_hChildMenu));
        ::DestroyMenu(m_hChildMenu);
        CExtServices::Install<CExtPopupMenuBarServices>(m_pSavedMenuServices);
        CExtServices::Install<CExtDockingToolBarServices>(m_pSavedDockingServices);
        CExtServices::Install<CExtToolBarRowThemeServices>(m_pSavedRowServices);
    }

    CExtMenuControlBar& Bar() { return m_pFrame->m_wndMenuBar; }
    HWND Client() { return m_pFrame->m_hWndMDIClient; }

    CMenuBarChild* NewChild(DWORD dwRemoveStyle = 0, DWORD dwAddExStyle = 0)
    {
        auto* p = static_cast<CMenuBarChild*>(
            m_pFrame->CreateNewChild(RUNTIME_CLASS(CMenuBarChild), IDR_TEST_CHILD, m_hChildMenu, nullptr));
        EXPECT_NE(nullptr, p);
        if (p != nullptr && (dwRemoveStyle != 0 || dwAddExStyle != 0))
        {
            p->ModifyStyle(dwRemoveStyle, 0);
            p->ModifyStyleEx(0, dwAddExStyle);
        }
        Sync();
        return p;
    }
    // Lets the posted re-hooks and rebuilds run, then lays the frame out.
    void Sync()
    {
        PumpPending();
        m_pFrame->RecalcLayout();
        PumpPending();
    }
    std::vector<std::string> ButtonKinds()
    {
        std::vector<std::string> kinds;
        for (int i = 0; i < Bar().GetButtonsCount(); ++i)
        {
            CExtBarButton* p = Bar().GetButton(i);
            if (dynamic_cast<CExtBarMdiRightButton*>(p) != nullptr)
                kinds.push_back("caption");
            else if (dynamic_cast<CExtBarMdiDocButton*>(p) != nullptr)
                kinds.push_back("document");
            else if (Bar().IsChevronAt(i))
                kinds.push_back("chevron");
            else
                kinds.push_back(std::string(p->GetButtonText()));
        }
        return kinds;
    }
    CExtBarMdiRightButton* Group()
    {
        for (int i = 0; i < Bar().GetButtonsCount(); ++i)
            if (auto* p = dynamic_cast<CExtBarMdiRightButton*>(Bar().GetButton(i)))
                return p;
        return nullptr;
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

    CMenuBarFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    HMENU m_hChildMenu = nullptr;
    CExtPopupMenuBarServices* m_pSavedMenuServices = nullptr;
    CExtDockingToolBarServices* m_pSavedDockingServices = nullptr;
    CExtToolBarRowThemeServices* m_pSavedRowServices = nullptr;
};

} // namespace

// The frame's menu becomes the buttons and leaves the frame; a platform menu
// put back on the frame is taken away by the frame's next message.
TEST_F(MenuControlBarTest, TakesTheFrameMenuAndRemovesEveryPlatformMenu)
{
    EXPECT_EQ(nullptr, ::GetMenu(m_hFrame));
    // Multi-row by default: no chevron.
    EXPECT_EQ((std::vector<std::string>{"&Leilão", "&Janela"}), ButtonKinds());
    EXPECT_TRUE(Bar().IsMdiFrameMode());
    EXPECT_EQ(0xCC, Bar().GetOptions() & 0xCC);
    EXPECT_EQ(0x03, Bar().GetState());

    HMENU hOther = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TEST_POPUP));
    ::SetMenu(m_hFrame, hOther);
    ::SendMessage(m_hFrame, WM_NULL, 0, 0);
    EXPECT_EQ(nullptr, ::GetMenu(m_hFrame));
    EXPECT_TRUE(::IsMenu(hOther));
    ::DestroyMenu(hOther);
}

// Registered with a customization site, the bar is the site's menu bar:
// the site reads its trees from the bar's menu context, and the bar shows
// the tree of the context the site chooses (the active one, then the one
// made current) until the site forgets it and it shows its menu again.
TEST_F(MenuControlBarTest, CustomizationSiteHandsTheBarItsMenuContext)
{
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hFrame);
    ASSERT_NE(nullptr, sProfile);
    CExtCustomizeSite site;
    const struct
    {
        LPCTSTR sName;
        UINT nCmdID;
        LPCTSTR sText;
    } contexts[] = {{"Principal", 41001, "Ofertas"}, {"Documento", 41002, "Lances"}};
    std::vector<CExtCustomizeSite::CustomizeMenuContext*> made;
    for (const auto& c : contexts)
    {
        CExtCmdItem* pCmd = g_CmdManager->AllocCommand(sProfile, c.nCmdID);
        ASSERT_NE(nullptr, pCmd);
        pCmd->m_sMenuText = pCmd->m_sToolbarText = c.sText;
        CExtCustomizeSite::CustomizeMenuContext* pContext = site.AddMenuContext(&Bar(), c.sName, made.empty());
        ASSERT_NE(nullptr, pContext);
        pContext->m_pNodeActive->InsertNode(&site, site.CreateCmdTreeNode(c.nCmdID, c.nCmdID, nullptr, 0, c.sText,
                                                                          c.sText, nullptr, 0, nullptr, 100, -2, 250));
        made.push_back(pContext);
    }
    ASSERT_TRUE(site.EnableCustomization(m_pFrame, 0x3));
    ASSERT_TRUE(site.IsBarRegistered(&Bar()));
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    ASSERT_TRUE(site.BarGetInfo(&Bar(), &pActive));
    EXPECT_EQ(made[0]->m_pNodeActive, pActive);

    ASSERT_TRUE(Bar().UpdateMenuBar());
    EXPECT_EQ(made[0], Bar().GetMenuContext());
    ASSERT_FALSE(ButtonKinds().empty());
    EXPECT_EQ("Ofertas", ButtonKinds().front());
    EXPECT_EQ(41001u, Bar().GetButton(0)->GetCmdID(true));

    for (CExtCustomizeSite::CustomizeMenuContext* pCurrent : {made[1], made[0], made[1]})
    {
        site.MenuContextSetCurrent(pCurrent);
        EXPECT_EQ(pCurrent, Bar().GetMenuContext());
        ASSERT_FALSE(ButtonKinds().empty());
        EXPECT_EQ(pCurrent == made[1] ? "Lances" : "Ofertas", ButtonKinds().front());
    }
    site.MenuContextSetCurrent(nullptr);
    EXPECT_EQ(made[0], Bar().GetMenuContext()) << "none current: the active one";

    site.UnhookAllWindows();
    site.RemoveAll();
    ASSERT_TRUE(Bar().UpdateMenuBar());
    EXPECT_EQ(nullptr, Bar().GetMenuContext());
    EXPECT_EQ("&Leilão", ButtonKinds().front());
    for (const auto& c : contexts)
        g_CmdManager->RemoveCommand(sProfile, c.nCmdID);
    // The bar still names the site: the frame goes before the site does.
    m_pFrame->DestroyWindow();
    PumpPending();
}

// WM_MDISETMENU: the client answers the previously held document menu, the
// bar shows the new one after its delayed rebuild, and never destroys it.
TEST_F(MenuControlBarTest, MdiSetMenuAnswersThePreviousDocumentMenu)
{
    HMENU hOther = ::LoadMenu(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_TEST_POPUP));
    EXPECT_EQ(0, ::SendMessage(Client(), WM_MDISETMENU, reinterpret_cast<WPARAM>(m_hChildMenu), 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(m_hChildMenu),
              ::SendMessage(Client(), WM_MDISETMENU, reinterpret_cast<WPARAM>(hOther), 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(hOther),
              ::SendMessage(Client(), WM_MDISETMENU, reinterpret_cast<WPARAM>(m_hChildMenu), 0));
    Sync();
    EXPECT_EQ(m_hChildMenu, Bar().GetMenu());
    EXPECT_EQ((std::vector<std::string>{"&Janela"}), ButtonKinds());
    EXPECT_EQ(nullptr, ::GetMenu(m_hFrame));
    EXPECT_EQ(0, ::SendMessage(Client(), WM_MDIREFRESHMENU, 0, 0));
    EXPECT_TRUE(::IsMenu(hOther));
    ::DestroyMenu(hOther);
}

// The item whose text equals the window-menu text, apart from "&", blanks
// and letter case, is the MDI window list.
TEST_F(MenuControlBarTest, WindowMenuTextMarksTheWindowList)
{
    const struct
    {
        const char* pszText;
        bool bMarked;
    } cases[] = {{"Janela", true}, {"  &JANELA ", true}, {"jan&ela", true}, {"Jan", false}, {"", false}};
    for (const auto& c : cases)
    {
        Bar().SetWindowMenuText(c.pszText);
        ASSERT_TRUE(Bar().UpdateMenuBar());
        EXPECT_EQ(c.bMarked, Bar().GetButton(1)->IsAppendMdiWindowsMenu()) << c.pszText;
        EXPECT_FALSE(Bar().GetButton(0)->IsAppendMdiWindowsMenu()) << c.pszText;
    }
}

// Maximizing a child puts its icon first and the caption group before the
// chevron (last with the multi-row option); restoring removes both.
TEST_F(MenuControlBarTest, MaximizedChildBringsTheDocumentButtonAndTheCaptionGroup)
{
    for (bool bMultiRow : {false, true})
    {
        Bar().ModifyOptions(bMultiRow ? CExtMenuControlBar::OPTION_MULTI_ROW : 0,
                            bMultiRow ? 0 : CExtMenuControlBar::OPTION_MULTI_ROW);
        ASSERT_TRUE(Bar().UpdateMenuBar());
        CMenuBarChild* pChild = NewChild();
        ASSERT_NE(nullptr, pChild);
        m_pFrame->MDIMaximize(pChild);
        Sync();
        const std::vector<std::string> maximized =
            bMultiRow ? std::vector<std::string>{"document", "&Janela", "caption"}
                      : std::vector<std::string>{"document", "&Janela", "caption", "chevron"};
        EXPECT_EQ(maximized, ButtonKinds()) << bMultiRow;
        // The group is pushed to the far end: to the client's right edge, or
        // past the chevron, which takes the group's place.
        CRect rcClient;
        Bar().GetClientRect(&rcClient);
        const CRect rcGroup = Bar().GetButton(2)->GetRect();
        if (bMultiRow)
            EXPECT_EQ(rcClient.right - 1, rcGroup.right);
        else
            EXPECT_GE(rcGroup.left, Bar().GetButton(3)->GetRect().right - 1);
        m_pFrame->MDIRestore(pChild);
        Sync();
        EXPECT_EQ(bMultiRow ? (std::vector<std::string>{"&Janela"}) : (std::vector<std::string>{"&Janela", "chevron"}),
                  ButtonKinds())
            << bMultiRow;
        pChild->DestroyWindow();
        Sync();
    }
}

// The caption group's parts follow the child's styles: help only with both a
// maximize box and the context-help style, close only while SC_CLOSE is on.
TEST_F(MenuControlBarTest, CaptionGroupPartsFollowTheChildStyles)
{
    const struct
    {
        DWORD dwRemove;
        DWORD dwAddEx;
        bool bRemoveClose;
        BYTE nFlags;
    } cases[] = {
        {0, 0, false, 0x01 | 0x02 | 0x04 | 0x08},
        {0, WS_EX_CONTEXTHELP, false, 0x01 | 0x02 | 0x04 | 0x08 | 0x10},
        {WS_MAXIMIZEBOX, WS_EX_CONTEXTHELP, false, 0x01 | 0x02 | 0x08},
        {WS_MINIMIZEBOX, 0, true, 0x01 | 0x04},
    };
    for (const auto& c : cases)
    {
        CMenuBarChild* pChild = NewChild(c.dwRemove, c.dwAddEx);
        ASSERT_NE(nullptr, pChild);
        if (c.bRemoveClose)
            ::DeleteMenu(::GetSystemMenu(pChild->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
        m_pFrame->MDIMaximize(pChild);
        Sync();
        CExtBarButton* pGroup = Group();
        ASSERT_NE(nullptr, pGroup);
        CExtMenuControlBar::MdiButtonsMetrics metrics;
        Bar().GetMdiButtonsMetrics(metrics, pGroup, true);
        EXPECT_EQ(c.nFlags, metrics.m_nFlags) << c.dwRemove << " " << c.dwAddEx;
        // Never disabled, whatever the command state says.
        pGroup->ModifyStyle(CExtBarButton::STYLE_DISABLED, 0);
        EXPECT_FALSE(pGroup->IsDisabled());
        EXPECT_EQ(0u, pGroup->GetStyle() & CExtBarButton::STYLE_DISABLED);
        pChild->DestroyWindow();
        Sync();
    }
}

// Minimize hides both MDI buttons at once; the tips name the parts (the
// maximize part restores and says so).
TEST_F(MenuControlBarTest, CaptionGroupClicksAndTips)
{
    CMenuBarChild* pChild = NewChild();
    ASSERT_NE(nullptr, pChild);
    m_pFrame->MDIMaximize(pChild);
    Sync();
    CExtBarMdiRightButton* pGroup = Group();
    ASSERT_NE(nullptr, pGroup);
    CExtMenuControlBar::MdiButtonsMetrics metrics;
    Bar().GetMdiButtonsMetrics(metrics, pGroup, true);
    metrics.CalcParts(pGroup->GetRect(), true);
    const struct
    {
        CRect rc;
        UINT nCmd;
        UINT nString;
    } parts[] = {{metrics.m_rcMinimize, SC_MINIMIZE, 61186},
                 {metrics.m_rcRestore, SC_RESTORE, 61202},
                 {metrics.m_rcClose, SC_CLOSE, 61190}};
    for (const auto& part : parts)
    {
        TOOLINFO ti = {};
        EXPECT_EQ(static_cast<INT_PTR>(part.nCmd), pGroup->GetToolTipInfo(part.rc.CenterPoint(), &ti));
        CString sExpected;
        sExpected.LoadString(part.nString);
        EXPECT_STREQ(sExpected, ti.lpszText != nullptr ? ti.lpszText : "");
        EXPECT_EQ(part.rc, CRect(ti.rect));
        ::free(ti.lpszText);
    }
    EXPECT_EQ(-1, pGroup->GetToolTipInfo(CPoint(pGroup->GetRect().left, pGroup->GetRect().top - 50), nullptr));

    pChild->m_bSwallowSysCommands = true;
    pGroup->HandleClick(metrics.m_rcMinimize.CenterPoint(), false);
    EXPECT_FALSE(pGroup->IsVisible());
    EXPECT_FALSE(Bar().GetButton(0)->IsVisible());
    EXPECT_EQ(std::vector<UINT>{SC_MINIMIZE}, pChild->m_sysCommands);
}

// A child without a minimize box gets one part beside close for its
// maximized state. That part restores the child, as its popup entry does, so
// it shows the restore glyph (the same pixels as the restore part of a child
// with both boxes) and the restore tip, and a real click restores the child.
TEST_F(MenuControlBarTest, LoneMaximizePartRestoresTheChild)
{
    const auto partPixels = [this](const CRect& rcPart) {
        CClientDC dc(&Bar());
        PixelCapture shot;
        EXPECT_TRUE(shot.CaptureDC(dc.m_hDC, rcPart));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                pixels.push_back(shot.GetPixel(x, y));
        return pixels;
    };
    const auto partsOf = [this](CExtBarMdiRightButton* pGroup) {
        CExtMenuControlBar::MdiButtonsMetrics metrics;
        Bar().GetMdiButtonsMetrics(metrics, pGroup, true);
        metrics.CalcParts(pGroup->GetRect(), true);
        return metrics;
    };

    CMenuBarChild* pFull = NewChild();
    ASSERT_NE(nullptr, pFull);
    m_pFrame->MDIMaximize(pFull);
    Sync();
    ASSERT_NE(nullptr, Group());
    const CExtMenuControlBar::MdiButtonsMetrics full = partsOf(Group());
    ASSERT_FALSE(full.m_rcRestore.IsRectEmpty());
    Bar().UpdateWindow();
    const std::vector<COLORREF> restoreGlyph = partPixels(full.m_rcRestore);
    pFull->DestroyWindow();
    Sync();

    CMenuBarChild* pChild = NewChild(WS_MINIMIZEBOX);
    ASSERT_NE(nullptr, pChild);
    m_pFrame->MDIMaximize(pChild);
    Sync();
    ASSERT_TRUE(::IsZoomed(pChild->m_hWnd));
    CExtBarMdiRightButton* pGroup = Group();
    ASSERT_NE(nullptr, pGroup);
    const CExtMenuControlBar::MdiButtonsMetrics lone = partsOf(pGroup);
    ASSERT_TRUE(lone.HasMaximize());
    ASSERT_FALSE(lone.HasMinimizeRestore());
    ASSERT_EQ(full.m_rcRestore.Size(), lone.m_rcMaximize.Size());
    Bar().UpdateWindow();
    EXPECT_TRUE(restoreGlyph == partPixels(lone.m_rcMaximize)) << "the lone part shows the restore glyph";

    TOOLINFO ti = {};
    EXPECT_EQ(static_cast<INT_PTR>(SC_MAXIMIZE), pGroup->GetToolTipInfo(lone.m_rcMaximize.CenterPoint(), &ti));
    CString sRestore;
    sRestore.LoadString(CExtBarMdiRightButton::IDS_TIP_RESTORE);
    EXPECT_STREQ(sRestore, ti.lpszText != nullptr ? ti.lpszText : "");
    ::free(ti.lpszText);

    CPoint ptPart = lone.m_rcMaximize.CenterPoint();
    Bar().ClientToScreen(&ptPart);
    MoveOver(Bar().m_hWnd, ptPart);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([&] { return !::IsZoomed(pChild->m_hWnd); }, 5000);
    EXPECT_FALSE(::IsZoomed(pChild->m_hWnd)) << "a click on the lone part restores the child";
    EXPECT_FALSE(::IsIconic(pChild->m_hWnd));
    MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20));
}

// A right click on the caption shows the frame's system menu at the cursor
// as a toolkit popup, after the application heard of it.
TEST_F(MenuControlBarTest, CaptionRightClickShowsTheSystemMenuAfterThePrepareMessage)
{
    CRect rcWindow;
    ::GetWindowRect(m_hFrame, &rcWindow);
    const CPoint pt(rcWindow.left + 200, rcWindow.top + 8);
    ::SendMessage(m_hFrame, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(std::vector<HWND>{m_hFrame}, m_pFrame->m_prepared);
    EXPECT_FALSE(m_pFrame->m_bPopupOpenWhenPrepared);
    CRect rcMenu;
    pMenu->GetWindowRect(&rcMenu);
    EXPECT_LE(std::abs(rcMenu.left - pt.x), 4);
    EXPECT_LE(std::abs(rcMenu.top - pt.y), 4);
    EXPECT_NE(0, Bar().GetTrackingByte() & CExtMenuControlBar::TRACKING_SYSTEM_MENU);
}

// The post option delivers the track message after the current message;
// Right past the last item's popup opens the frame's system menu.
TEST_F(MenuControlBarTest, PostedTrackMessageAndRightPastTheLastItem)
{
    Bar().ModifyOptions(CExtMenuControlBar::OPTION_POST_TRACK_MESSAGE, 0);
    ASSERT_TRUE(Bar().TrackButtonMenu(1));
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());
    PumpPending();
    EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    EXPECT_EQ(1, Bar().GetKeyboardTrackedIndex());
    Bar().ExitKeyboardTracking(true);

    ASSERT_TRUE(Bar().CExtToolControlBar::TrackButtonMenu(1, true, true, 1));
    ASSERT_NE(nullptr, OpenMenu());
    EXPECT_EQ(1, Bar().GetTrackingButtonIndex());
    ::SendMessage(m_hFrame, CExtPopupMenuWnd::g_nMsgPopupNext, 0, 0);
    PumpPending();
    EXPECT_EQ(std::vector<HWND>{m_hFrame}, m_pFrame->m_prepared);
    EXPECT_NE(0, Bar().GetTrackingByte() & CExtMenuControlBar::TRACKING_SYSTEM_MENU);
    EXPECT_NE(nullptr, OpenMenu());
}

// Right in a top popup of the bar moves to the next button's popup, the
// last wrapping to the frame's system menu (real keys).
TEST_F(MenuControlBarTest, ArrowKeysMoveAlongTheBarFromAnOpenPopup)
{
    // Nothing selected in "&Leilão" (a selected sub-menu item would open).
    ASSERT_TRUE(Bar().CExtToolControlBar::TrackButtonMenu(0, true, true, 0));
    ASSERT_NE(nullptr, OpenMenu());
    KeyPress(VK_RIGHT);
    PumpUntil([&] { return Bar().GetTrackingButtonIndex() == 1; }, 5000);
    EXPECT_EQ(1, Bar().GetTrackingButtonIndex());
    ASSERT_NE(nullptr, OpenMenu());
    KeyPress(VK_LEFT);
    PumpUntil([&] { return Bar().GetTrackingButtonIndex() == 0; }, 5000);
    EXPECT_EQ(0, Bar().GetTrackingButtonIndex());
}

// Lone Alt highlights the first item without opening it and a second Alt
// leaves; Alt with numeric-pad digits types a character and never
// activates; Alt+letter opens that item with its first entry selected;
// arrows wrap while tracking.
TEST_F(MenuControlBarTest, AltKeyAndMnemonics)
{
    KeyPress(VK_MENU);
    Settle();
    EXPECT_TRUE(Bar().IsKeyboardTrackingMode());
    EXPECT_EQ(0, Bar().GetKeyboardTrackedIndex());
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    KeyPress(VK_LEFT);
    Settle();
    EXPECT_EQ(1, Bar().GetKeyboardTrackedIndex()) << "wraps to the last item";
    KeyPress(VK_RIGHT);
    Settle();
    EXPECT_EQ(0, Bar().GetKeyboardTrackedIndex()) << "wraps to the first item";
    KeyPress(VK_TAB);
    Settle();
    EXPECT_EQ(1, Bar().GetKeyboardTrackedIndex());
    KeyPress(VK_MENU);
    Settle();
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());

    KeyEvent(VK_MENU, false);
    for (WORD vk : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4})
        KeyPress(vk);
    KeyEvent(VK_MENU, true);
    Settle();
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());

    KeyPress('L', {VK_MENU}); // "&Leilão"
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(0, Bar().GetTrackingButtonIndex());
    EXPECT_GE(pMenu->GetCurrentIndex(), 0) << "the first selectable item is selected";
}

// A key of the arrow block (extended), as the keyboard sends it.
void ExtendedKeyPress(WORD vk, std::initializer_list<WORD> modifiers)
{
    for (WORD m : modifiers)
        KeyEvent(m, false);
    for (bool bUp : {false, true})
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
        in.ki.dwFlags = KEYEVENTF_EXTENDEDKEY | (bUp ? KEYEVENTF_KEYUP : 0);
        ::SendInput(1, &in, sizeof in);
    }
    for (WORD m : modifiers)
        KeyEvent(m, true);
}

// A letter that no menu item carries is looked for on the frame's other tool
// bars, where a plain button executes; Alt+Down on a tracked item opens it
// as F4 does.
TEST_F(MenuControlBarTest, LetterOnAnotherToolBarExecutesAndAltDownOpens)
{
    CExtToolControlBar tools;
    ASSERT_TRUE(tools.CreateBar("Ferramentas", m_pFrame, 4601, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    const UINT ids[] = {ID_TEST_CMD_A};
    ASSERT_TRUE(tools.SetButtonsFromIds(ids, 1));
    tools.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
    Sync();
    KeyPress('C', {VK_MENU}); // "&Conectar"
    Settle();
    EXPECT_EQ(std::vector<UINT>{ID_TEST_CMD_A}, m_pFrame->m_commands);
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());

    KeyPress(VK_MENU);
    Settle();
    ASSERT_TRUE(Bar().IsKeyboardTrackingMode());
    ExtendedKeyPress(VK_DOWN, {VK_MENU});
    EXPECT_NE(nullptr, OpenMenu());
    EXPECT_EQ(0, Bar().GetTrackingButtonIndex());
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpPending();
    tools.DestroyWindow();
}

// AltGr typing in an edit is the edit's: the letter opens no menu, while the
// left Alt with the same letter does. Alt+Space opens the frame's system
// menu by keyboard, its first item selected.
TEST_F(MenuControlBarTest, AltGrInAnEditAndAltSpace)
{
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 300, 120, 24, m_hFrame,
                                   nullptr, ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(nullptr, hEdit);
    ::SetFocus(hEdit);
    // AltGr: the right Alt key (extended).
    INPUT altGr = {};
    altGr.type = INPUT_KEYBOARD;
    altGr.ki.wVk = VK_RMENU;
    altGr.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(VK_MENU, 0));
    altGr.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    ::SendInput(1, &altGr, sizeof altGr);
    KeyPress('L');
    altGr.ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(1, &altGr, sizeof altGr);
    Settle();
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode()) << "nor does the AltGr release highlight an item";
    KeyPress('L', {VK_MENU});
    EXPECT_NE(nullptr, OpenMenu());
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpPending();
    ::DestroyWindow(hEdit);
    ::SetFocus(m_hFrame);

    KeyPress(VK_SPACE, {VK_MENU});
    CExtPopupMenuWnd* pMenu = OpenMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(std::vector<HWND>{m_hFrame}, m_pFrame->m_prepared);
    EXPECT_GE(pMenu->GetCurrentIndex(), 0);
}

// Whether a combo box's list is down is asked of the focused combo for key
// messages only, and the answer still counts there: Alt is left to a combo
// whose list is down and highlights the bar's first item otherwise. The
// frame's other messages (the bar watches them all) never ask.
TEST_F(MenuControlBarTest, OnlyKeysAskWhetherTheFocusedComboIsDropped)
{
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(300, 300, 420, 420), m_pFrame, 4602));
    for (const char* text : {"um", "dois", "tres"})
        combo.AddString(text);
    combo.SetFocus();
    PumpPending();
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(combo.m_hWnd));
    recorder.SetFilter(MessageRecorder::OnlyMessages({CB_GETDROPPEDSTATE}));

    for (UINT message : {UINT(WM_NULL), UINT(WM_APP + 7), UINT(WM_USER + 1), UINT(WM_GETTEXTLENGTH)})
        m_pFrame->SendMessage(message, 0, 0);
    m_pFrame->PostMessage(WM_APP + 8, 0, 0);
    PumpPending();
    EXPECT_EQ(0, recorder.Count(CB_GETDROPPEDSTATE)) << recorder.Dump();

    // The Alt key as the bar's keyboard spy hands it over, down then up.
    struct Case
    {
        bool bDropped;
        bool bTaken; // the release is the bar's and highlights the first item
    };
    for (const Case& c : {Case{true, false}, Case{false, true}})
    {
        combo.ShowDropDown(c.bDropped);
        PumpPending();
        ASSERT_EQ(c.bDropped, combo.GetDroppedState() != FALSE);
        recorder.Clear();
        MSG down = {combo.m_hWnd, WM_SYSKEYDOWN, VK_MENU, LPARAM(1) << 29, 0, {0, 0}};
        MSG up = {combo.m_hWnd, WM_SYSKEYUP, VK_MENU, LPARAM(0xC0000001) | (LPARAM(1) << 29), 0, {0, 0}};
        EXPECT_FALSE(Bar().TranslateKeyboard(&down)) << "dropped " << c.bDropped;
        EXPECT_EQ(c.bTaken, Bar().TranslateKeyboard(&up)) << "dropped " << c.bDropped;
        EXPECT_EQ(c.bTaken, Bar().IsKeyboardTrackingMode()) << "dropped " << c.bDropped;
        EXPECT_GT(recorder.Count(CB_GETDROPPEDSTATE), 0) << "dropped " << c.bDropped;
        Bar().ExitKeyboardTracking(true);
        combo.ShowDropDown(FALSE);
        PumpPending();
    }
    recorder.Unsubclass(combo.m_hWnd);
    combo.DestroyWindow();
}

// A bar button's menu paints its items in the base look and in the client's
// theme, where it is joined to its button and the joining border stays off
// the items.
TEST_F(MenuControlBarTest, ButtonMenuPaintsItsItemsInEveryTheme)
{
    for (bool bOffice2007 : {false, true})
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(bOffice2007 ? RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)
                                                            : RUNTIME_CLASS(CExtPaintManager)));
        ASSERT_TRUE(Bar().CExtToolControlBar::TrackButtonMenu(0, true, false, 0));
        CExtPopupMenuWnd* pMenu = OpenMenu();
        ASSERT_NE(nullptr, pMenu);
        EXPECT_EQ(bOffice2007, pMenu->IsCombinedAreaPresent()) << "joined to its button where the theme joins";
        EXPECT_TRUE(PumpUntil([pMenu] { return !::GetUpdateRect(pMenu->m_hWnd, nullptr, FALSE); }, 5000))
            << "the menu painted";
        PixelCapture shot;
        ASSERT_TRUE(shot.CaptureWindow(pMenu->m_hWnd, true));
        const RECT rcAll = {0, 0, shot.Width(), shot.Height()};
        EXPECT_GT(shot.CountColorNear(RGB(0, 0, 0), 90, rcAll) +
                      shot.CountColorNear(::GetSysColor(COLOR_GRAYTEXT), 30, rcAll),
                  10)
            << "item texts drawn, theme " << bOffice2007;
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
    }
}

// Customize mode is not at hand without a site; a letter that no item
// carries leaves the bar alone and sets nothing tracking.
TEST_F(MenuControlBarTest, UnknownLetterLeavesTheBarAlone)
{
    KeyPress('Q', {VK_MENU});
    Settle();
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_FALSE(Bar().IsKeyboardTrackingMode());
    EXPECT_TRUE(m_pFrame->m_commands.empty());
}

// A site in customize mode takes the keys from the bar and the focus window
// alike (the edit gets no character, Alt+L opens nothing, Alt highlights
// nothing), except while the site drags a command: the keys are then the
// drag's and reach the edit (Alt is left out there: the frame's default
// handling would open its system menu).
class CForcedCustomizeSite : public CExtCustomizeSite
{
public:
    bool m_bCustomize = false;
    bool IsCustomizeMode() const override { return m_bCustomize; }
};

TEST_F(MenuControlBarTest, CustomizeModeSwallowsKeysExceptDuringADrag)
{
    CForcedCustomizeSite site;
    ASSERT_TRUE(site.EnableCustomization(m_pFrame, 0x3));
    ASSERT_EQ(&site, Bar().GetCustomizeSite());
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 300, 120, 24, m_hFrame,
                                   nullptr, ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(nullptr, hEdit);
    CExtCustomizeCmdTreeNode dragged(ID_TEST_CMD_A, ID_TEST_CMD_A);
    site.m_bCustomize = true;
    const struct
    {
        bool bDragging;
        const char* typed;
    } cases[] = {{false, ""}, {true, "x"}};
    for (const auto& c : cases)
    {
        ::SetWindowTextA(hEdit, "");
        ::SetFocus(hEdit);
        site.SetDraggedNode(c.bDragging ? &dragged : nullptr);
        KeyPress('X');
        if (!c.bDragging)
        {
            KeyPress('L', {VK_MENU});
            KeyPress(VK_MENU);
        }
        Settle();
        char sz[16] = {};
        ::GetWindowTextA(hEdit, sz, sizeof sz);
        EXPECT_EQ(std::string(c.typed), std::string(sz)) << c.bDragging;
        EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking()) << c.bDragging;
        EXPECT_FALSE(Bar().IsKeyboardTrackingMode()) << c.bDragging;
    }
    site.SetDraggedNode(nullptr);
    site.m_bCustomize = false;
    ::DestroyWindow(hEdit);
    site.UnhookAllWindows();
    site.RemoveAll();
    // The bar still names the site: the frame goes before the site does.
    m_pFrame->DestroyWindow();
    PumpPending();
}

// Outside a frame the bar hooks its parent and takes no platform menu.
TEST(MenuControlBarHostTest, BarInAPlainWindowHooksItsParent)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(50, 50, 450, 250), nullptr, 0));
    g_CmdManager->SetupCommandProfile(kProfile, host.m_hWnd);
    {
        CExtMenuControlBar bar;
        ASSERT_TRUE(bar.CreateBar("Menu", &host, kMenuBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        EXPECT_TRUE(bar.m_bFixedMode);
        EXPECT_TRUE(bar.IsHookedTo(host.m_hWnd));
        EXPECT_FALSE(bar.IsMdiFrameMode());
        ASSERT_TRUE(bar.LoadMenuBar(IDR_TEST_FRAME));
        EXPECT_EQ(2, bar.GetButtonsCount()); // multi-row by default: no chevron
        // A loaded menu is the bar's own: loading another destroys it.
        const HMENU hFirst = bar.GetMenu();
        ASSERT_TRUE(bar.LoadMenuBar(IDR_TEST_CHILD));
        EXPECT_FALSE(::IsMenu(hFirst));
        EXPECT_EQ(1, bar.GetButtonsCount());
        bar.DestroyWindow();
    }
    g_CmdManager->UnbindWindowFromProfile(host.m_hWnd);
    host.DestroyWindow();
    PumpPending();
}

// A menu bar whose menu loses its last item while the bar reads it (the
// button factory runs between the item count and the reading of each item).
class CShrinkingMenuBar : public CExtMenuControlBar
{
public:
    bool m_bShrink = false;

    CExtBarButton* CreateButton(UINT nCmdID, DWORD dwStyle) override
    {
        if (m_bShrink)
        {
            m_bShrink = false;
            const HMENU hMenu = GetMenu();
            ::DeleteMenu(hMenu, static_cast<UINT>(::GetMenuItemCount(hMenu) - 1), MF_BYPOSITION);
        }
        return CExtMenuControlBar::CreateButton(nCmdID, dwStyle);
    }
};

// An item that cannot be read makes the rebuild answer false: no exception
// leaves it (it runs from hooks and timers), and the next rebuild of the
// menu as it now is succeeds.
TEST(MenuControlBarHostTest, UnreadableItemMakesTheRebuildAnswerFalse)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(50, 50, 450, 250), nullptr, 0));
    g_CmdManager->SetupCommandProfile(kProfile, host.m_hWnd);
    {
        CShrinkingMenuBar bar;
        ASSERT_TRUE(bar.CreateBar("Menu", &host, kMenuBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(bar.LoadMenuBar(IDR_TEST_FRAME));
        ASSERT_EQ(2, ::GetMenuItemCount(bar.GetMenu()));
        bar.m_bShrink = true;
        bool bRebuilt = true;
        EXPECT_NO_THROW(bRebuilt = bar.UpdateMenuBar());
        EXPECT_FALSE(bRebuilt);
        EXPECT_EQ(1, ::GetMenuItemCount(bar.GetMenu()));
        EXPECT_TRUE(bar.UpdateMenuBar());
        EXPECT_EQ(1, bar.GetButtonsCount());
        bar.DestroyWindow();
    }
    g_CmdManager->UnbindWindowFromProfile(host.m_hWnd);
    host.DestroyWindow();
    PumpPending();
}

} // namespace menu_control_bar_test
