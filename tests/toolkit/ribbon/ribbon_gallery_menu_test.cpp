// Galleries in menus: a gallery node shown as an item of a ribbon menu opens
// a gallery popup; the file menu is the application menu, its gallery the
// right pane beside the commands, over which its sub-menus open; the gallery
// popup scrolls its gallery by the wheel, and by pixels when the holder's
// option asks; a gallery popup opened by key tip shows its items' key tips.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/menu/popup_test_support.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_services.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include <string>
#include <vector>

namespace ribbon_gallery_menu_test {

using test_support::KeyPress;
using test_support::PumpPending;
using test_support::PumpUntil;
using test_support::Settle;
using GItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

// The ribbon fills every gallery with two groups of twenty items and notes
// which popups and buttons it filled for.
class CFillingRibbon : public CExtRibbonBar
{
public:
    struct Fill
    {
        CExtRibbonGalleryPopupMenuWnd* pPopup;
        CExtRibbonButtonGallery* pButton;
    };
    std::vector<Fill> m_fills;
    void OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                    CExtRibbonButtonGallery* pButton) override
    {
        m_fills.push_back({pPopup, pButton});
        for (int g = 0; g < 2; ++g)
        {
            GItem* pGroup = wnd.ItemInsert(nullptr, "Recentes", nullptr, -1, false);
            for (int i = 0; i < 20; ++i)
                wnd.ItemInsert(pGroup, "Documento", nullptr, -1, false);
        }
        wnd.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
    }
    // Every command of the tree is enabled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID >= kFirstCmd && nID < kFirstCmd + 100 && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            if (pExtra != nullptr && pHandlerInfo == nullptr)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CExtRibbonBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    static constexpr UINT kFirstCmd = 8000;
};

// Installs the gallery node's menu-item hook for one test.
class PopupHookScope
{
public:
    PopupHookScope() : m_pfnPrevious(CExtRibbonNodeGallery::g_pfnPopupHook)
    {
        CExtRibbonNodeGallery::g_pfnPopupHook = &CExtRibbonGalleryPopupMenuWnd::MakeMenuItemPopup;
    }
    ~PopupHookScope() { CExtRibbonNodeGallery::g_pfnPopupHook = m_pfnPrevious; }
    PopupHookScope(const PopupHookScope&) = delete;
    PopupHookScope& operator=(const PopupHookScope&) = delete;

private:
    CExtRibbonNodeGallery::PopupHook m_pfnPrevious;
};

class GalleryMenuTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonGalleryMenuTest";
    static constexpr UINT kNewCmd = CFillingRibbon::kFirstCmd;
    static constexpr UINT kRecentCmd = CFillingRibbon::kFirstCmd + 1;
    static constexpr UINT kRecentItemCmd = CFillingRibbon::kFirstCmd + 2;
    static constexpr UINT kGalleryCmd = CFillingRibbon::kFirstCmd + 10;
    static constexpr UINT kGalleryItemCmd = CFillingRibbon::kFirstCmd + 11;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Galerias", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 600), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_bar.CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | CBRS_TOP | WS_VISIBLE));
        // The file menu: a command and a sub-menu.
        auto* pFile = new CExtRibbonNodeFile(&m_root);
        m_root.InsertNode(nullptr, pFile);
        pFile->InsertNode(nullptr, new CExtRibbonNode(kNewCmd, kNewCmd, pFile, 0, "Novo"));
        auto* pRecent = new CExtRibbonNode(kRecentCmd, kRecentCmd, pFile, 0, "Abrir recente");
        pFile->InsertNode(nullptr, pRecent);
        pRecent->InsertNode(nullptr, new CExtRibbonNode(kRecentItemCmd, kRecentItemCmd, pRecent, 0, "Leilão 1"));
        // A tab with a group holding a drop-down gallery (size 2).
        auto* pTabs = new CExtRibbonNodeTabPageCollection(&m_root);
        m_root.InsertNode(nullptr, pTabs);
        auto* pTab = new CExtRibbonNodeTabPage(kFirstTabCmd, pTabs, "Início");
        pTabs->InsertNode(nullptr, pTab);
        pTabs->SetSelectedPage(0);
        auto* pGroup = new CExtRibbonNodeGroup(kFirstTabCmd + 1, pTab, 0, "Estilos");
        pTab->InsertNode(nullptr, pGroup);
        m_pGallery = new CExtRibbonNodeGallery(kGalleryCmd, pGroup, 0, "Estilos rápidos");
        const DWORD dwRule = 2u << CExtRibbonNode::RULE_SIZE_SHIFT | static_cast<DWORD>(CExtRibbonPage::kFullLevel);
        m_pGallery->SetSizeRules({dwRule});
        m_pGallery->InsertNode(
            nullptr, new CExtRibbonNode(kGalleryItemCmd, kGalleryItemCmd, m_pGallery, 0, "Limpar formatação"));
        pGroup->InsertNode(nullptr, m_pGallery);
        ASSERT_TRUE(m_bar.InstallNodeTree(&m_root));
        m_pFileButton = new CExtRibbonButtonFile(&m_bar);
        ASSERT_TRUE(m_bar.InsertButton(0, m_pFileButton, false));
        const CSize size = m_bar.CalcFixedLayout(TRUE, TRUE);
        m_bar.SetWindowPos(nullptr, 0, 0, 780, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.RecalcLayout();
        m_host.SetForegroundWindow();
        PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        if (m_bar.GetSafeHwnd() != nullptr)
            m_bar.DestroyWindow();
        m_bar.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
        PumpPending();
    }
    CExtRibbonButtonGallery* GalleryButton()
    {
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            if (auto* p = dynamic_cast<CExtRibbonButtonGallery*>(m_bar.GetButton(i)))
                return p;
        return nullptr;
    }
    CExtRibbonGalleryPopupMenuWnd* WaitForGalleryPopup()
    {
        CExtRibbonGalleryPopupMenuWnd* pPopup = nullptr;
        PumpUntil(
            [&] {
                pPopup = dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
                return pPopup != nullptr && pPopup->GetGalleryWnd().GetSafeHwnd() != nullptr;
            },
            5000);
        // A menu eats keys while its opening animation runs.
        if (pPopup != nullptr)
            PumpUntil([&] { return pPopup->IsAnimationFinished(); }, 5000);
        PumpPending();
        return pPopup;
    }

    static constexpr UINT kFirstTabCmd = CFillingRibbon::kFirstCmd + 20;
    CExtServices::Scope<CExtPopupMenuRibbonServices> m_services{&GetRibbonPopupMenuServices()};
    ribbon_test::FixedThemeScope m_theme;
    CWnd m_host;
    CFillingRibbon m_bar;
    CExtRibbonNode m_root;
    CExtRibbonNodeGallery* m_pGallery = nullptr;
    CExtRibbonButtonFile* m_pFileButton = nullptr;
};

TEST_F(GalleryMenuTest, GalleryNodeInARibbonMenuOpensAGalleryPopup)
{
    PopupHookScope hook;
    const struct
    {
        const char* what;
        HWND hWndReceiver;
        bool bGallery;
    } cases[] = {
        {"menu of the ribbon", m_bar.GetSafeHwnd(), true},
        {"menu of another window", m_host.GetSafeHwnd(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CExtRibbonNode parent;
        auto* pCopy = new CExtRibbonNodeGallery(kGalleryCmd, &parent, 0, "Estilos rápidos");
        pCopy->InsertNode(nullptr, new CExtRibbonNode(kGalleryItemCmd, kGalleryItemCmd, pCopy, 0, "Limpar"));
        parent.InsertNode(nullptr, pCopy);
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.InitPopupMenu(c.hWndReceiver));
        ASSERT_TRUE(menu.BuildFromCommandNode(c.hWndReceiver, &parent, true));
        ASSERT_EQ(1, menu.ItemGetCount());
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetAt(0);
        ASSERT_TRUE(item.IsPopup());
        auto* pPopup = dynamic_cast<CExtRibbonGalleryPopupMenuWnd*>(item.m_pWndChild);
        EXPECT_EQ(c.bGallery, pPopup != nullptr);
        if (pPopup == nullptr)
            continue;
        // The node's width, a vertical scroll bar and the popup margins; the
        // node's commands below the gallery; the ribbon's window commands.
        CRect rcMargins(0, 0, 0, 0);
        g_PaintManager->GetPopupMenuBorderMetrics(rcMargins, pPopup);
        EXPECT_EQ(pCopy->GetSizePair(0).cx + ::GetSystemMetrics(SM_CXVSCROLL) + rcMargins.left + rcMargins.right,
                  pPopup->m_nControlWidth);
        EXPECT_EQ(pCopy->GetSizePair(0).cy, pPopup->m_nControlHeight);
        EXPECT_EQ(&menu, pPopup->GetParentMenuWnd());
        EXPECT_EQ(m_bar.GetSafeHwnd(), pPopup->GetCmdReceiverHwnd());
        ASSERT_EQ(1, pPopup->ItemGetCount());
        EXPECT_EQ(kGalleryItemCmd, pPopup->ItemGetCmdId(0));
        EXPECT_EQ(&m_bar, pPopup->GetNotifiedPage());
    }
}

TEST_F(GalleryMenuTest, FileMenuIsTheApplicationMenuWithItsGalleryAsTheRightPane)
{
    const CRect rcButton = m_pFileButton->GetRect();
    m_pFileButton->OnTrackPopup(CPoint(rcButton.left, rcButton.bottom), false, true);
    CExtRibbonGalleryPopupMenuWnd* pPopup = WaitForGalleryPopup();
    ASSERT_NE(nullptr, pPopup);
    EXPECT_NE(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_SIDE_LAYOUT);
    EXPECT_EQ(0, pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_GALLERY_KEYBOARD);
    EXPECT_EQ(m_pFileButton, pPopup->GetOpenedFromButton());
    EXPECT_TRUE(pPopup->IsRibbonApplicationMenu());
    // The ribbon filled the gallery for the popup, without a gallery button.
    ASSERT_FALSE(m_bar.m_fills.empty());
    EXPECT_EQ(pPopup, m_bar.m_fills.back().pPopup);
    EXPECT_EQ(nullptr, m_bar.m_fills.back().pButton);

    // The gallery stands right of the commands, on the item area's right
    // edge, at least as tall as the commands.
    CExtRibbonGalleryWnd& gallery = pPopup->GetGalleryWnd();
    CRect rcGallery;
    gallery.GetWindowRect(&rcGallery);
    CRect rcGalleryClient = rcGallery;
    pPopup->ScreenToClient(&rcGalleryClient);
    CRect rcClient;
    pPopup->GetClientRect(&rcClient);
    CRect rcBase(0, 0, 0, 0);
    pPopup->CExtPopupMenuWnd::AdjustItemAreaRect(rcBase);
    EXPECT_EQ(rcClient.right - rcBase.right, rcGalleryClient.right);
    EXPECT_GE(rcGalleryClient.Height(), pPopup->GetContentSize().cy);
    CRect rcItem;
    pPopup->GetItemRect(0, rcItem);
    EXPECT_LE(rcItem.right, rcGalleryClient.left);

#ifdef LEILAO_RIBBON_SCREENSHOT_DIR
    ::RedrawWindow(pPopup->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(pPopup->m_hWnd, false));
    EXPECT_TRUE(shot.SavePng(std::string(LEILAO_RIBBON_SCREENSHOT_DIR) + "/application_menu.png"));
#endif

    // The ribbon answers the menus' question for the right pane.
    RECT rcPane = {};
    SIZE sizePane = {};
    ASSERT_TRUE(GetRibbonPopupMenuServices().GetApplicationMenuRightPane(pPopup, rcPane, sizePane));
    EXPECT_EQ(rcGallery, CRect(rcPane));
    EXPECT_EQ(rcGallery.Size(), CSize(sizePane));

    // The sub-menu, opened from the keyboard, covers the right pane. The
    // menu eats a key within 20 ms of the one before as a repeat: its clock
    // steps past that at every read, so each press counts as a fresh one.
    // "Novo" is greyed here (no handler of the receiver enables it), so the
    // first Down selects "Abrir recente"; a second would pass the keyboard
    // on to the gallery below the last item.
    test_support::SteppingKeyClock keyClock;
    ASSERT_FALSE(pPopup->ItemGetAt(0).IsEnabled());
    KeyPress(VK_DOWN);
    PumpUntil([&] { return pPopup->GetCurrentIndex() == 1; }, 10000);
    ASSERT_EQ(1, pPopup->GetCurrentIndex());
    KeyPress(VK_RIGHT);
    CExtPopupMenuWnd* pSub = pPopup->ItemGetAt(1).m_pWndChild;
    ASSERT_NE(nullptr, pSub);
    PumpUntil([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsWindowVisible(); }, 10000);
    ASSERT_NE(nullptr, pSub->GetSafeHwnd());
    CRect rcSub;
    pSub->GetWindowRect(&rcSub);
    EXPECT_EQ(rcGallery.TopLeft(), rcSub.TopLeft());
    EXPECT_GE(rcSub.Width(), rcGallery.Width() - pSub->GetShadowSize());
}

TEST_F(GalleryMenuTest, PopupWheelScrollsByPixelsOnlyWithTheHoldersOption)
{
    CExtRibbonButtonGallery* pButton = GalleryButton();
    ASSERT_NE(nullptr, pButton);
    const CRect rcButton = pButton->GetRect();
    pButton->OnTrackPopup(CPoint(rcButton.left, rcButton.bottom), false, true);
    CExtRibbonGalleryPopupMenuWnd* pPopup = WaitForGalleryPopup();
    ASSERT_NE(nullptr, pPopup);
    CExtRibbonGalleryWnd& gallery = pPopup->GetGalleryWnd();
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    ASSERT_NE(nullptr, pHolder);
    const BYTE nOptions = pHolder->m_nPopupOptions;
    const int nLines = pHolder->GetWheelScrollLines();
    ASSERT_GT(nLines, 0);
    const int nStep = nLines > 2 ? nLines - 1 : nLines;
    const struct
    {
        const char* what;
        bool bOption;
        short zDelta;
        int nExpectedPos;
    } cases[] = {
        {"option off", false, -WHEEL_DELTA, 0},
        {"down", true, -WHEEL_DELTA, nStep},
        {"down again", true, -WHEEL_DELTA, 2 * nStep},
        {"up", true, WHEEL_DELTA, nStep},
        {"no delta", true, 0, nStep},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        pHolder->m_nPopupOptions = c.bOption ? (nOptions | CExtPmHolder::POPUP_OPTION_GALLERY_WHEEL_PIXELS)
                                             : (nOptions & ~CExtPmHolder::POPUP_OPTION_GALLERY_WHEEL_PIXELS);
        MOUSEHOOKSTRUCTEX mhs = {};
        ::GetCursorPos(&mhs.pt);
        mhs.mouseData = static_cast<DWORD>(static_cast<WORD>(c.zDelta)) << 16;
        bool bNoEat = false;
        EXPECT_TRUE(pPopup->HandleMouseWheelEvent(WM_MOUSEWHEEL, &mhs, bNoEat));
        EXPECT_TRUE(bNoEat);
        EXPECT_EQ(c.nExpectedPos, gallery.GetScrollPositions().y);
    }
    // A real notch over the gallery, the option off: the popup's spy scrolls
    // the gallery by the scroll window's own wheel step, at most a page, and
    // the popup stays open.
    pHolder->m_nPopupOptions = nOptions & ~CExtPmHolder::POPUP_OPTION_GALLERY_WHEEL_PIXELS;
    CRect rcGallery;
    gallery.GetWindowRect(&rcGallery);
    test_support::MouseMoveTo(rcGallery.CenterPoint());
    Settle();
    const int nBefore = gallery.GetScrollPositions().y;
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    ::SendInput(1, &in, sizeof in);
    Settle();
    const int nMoved = gallery.GetScrollPositions().y - nBefore;
    EXPECT_GT(nMoved, nStep);
    EXPECT_LE(nMoved, gallery.GetPageSize(SB_VERT).cy);
    EXPECT_EQ(pPopup, CExtPopupMenuWnd::GetTrackingMenu());
    pHolder->m_nPopupOptions = nOptions;
}

TEST_F(GalleryMenuTest, KeyTipOpensThePopupWithItsItemsKeyTips)
{
    CExtRibbonButtonGallery* pButton = GalleryButton();
    ASSERT_NE(nullptr, pButton);
    CExtCustomizeCmdKeyTip tip;
    tip.AssignText("L");
    m_pGallery->ElementAt(0)->SetKeyTip(&tip, true, true);
    m_bar.ShowKeyTips(static_cast<HDWP*>(nullptr));
    ASSERT_TRUE(m_bar.IsKeyTipMode());
    pButton->ActivateByKeyTip();
    CExtRibbonGalleryPopupMenuWnd* pPopup = WaitForGalleryPopup();
    ASSERT_NE(nullptr, pPopup);
    PumpPending();
    // The bar's tips are gone; the popup's item shows its own.
    EXPECT_FALSE(m_bar.IsKeyTipMode());
    EXPECT_NE(0u, pPopup->TrackFlagsGet() & TPMX_RIBBON_KEYTIPS);
    ASSERT_EQ(1, pPopup->ItemGetCount());
    const CExtPopupKeyTipWnd* pTipWnd = pPopup->ItemGetAt(0).GetKeyTipWnd(true);
    ASSERT_NE(nullptr, pTipWnd);
    EXPECT_TRUE(::IsWindowVisible(pTipWnd->GetSafeHwnd()));
}

} // namespace ribbon_gallery_menu_test
