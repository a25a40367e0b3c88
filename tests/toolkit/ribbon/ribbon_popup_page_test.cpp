// The page inside a collapsed group's popup acts for the ribbon that owns
// the popup: its gallery fills and reports through the owner's hooks (a
// real click on an item reaches the owner with the popup page's button and
// closes the popup), its field requests reach the owner's site (a committed
// text closes the popup), its layout questions get the owner's answers, and
// a right click in it offers the owner's menus (the button menu of the
// owner's button with the same command, else the ribbon menu).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_ribbon_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/ribbon/ribbon_services.h"

#include <memory>
#include <string>
#include <vector>

namespace ribbon_popup_page_test {

using ribbon_test::FixedThemeScope;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::PumpUntil;
using test_support::Settle;
using GItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

// The owning ribbon: it records what reaches it and fills every gallery with
// one group of three items.
class COwnerRibbon : public CExtRibbonBar
{
public:
    std::vector<std::string> m_calls;
    std::vector<CExtRibbonButtonGallery*> m_clickButtons;
    std::vector<CExtBarButton*> m_menuButtons;
    int m_nRibbonMenus = 0;

    void OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd*,
                                    CExtRibbonButtonGallery*) override
    {
        m_calls.push_back("init");
        GItem* pGroup = wnd.ItemInsert(nullptr, "Estilos", nullptr, -1, false);
        for (int i = 0; i < 3; ++i)
            wnd.ItemInsert(pGroup, "Estilo", nullptr, -1, false);
        wnd.ItemExpandAll(CExtToolBoxWnd::EXPAND_EXPAND, false);
    }
    void OnRibbonGalleryItemClick(CExtRibbonGalleryWnd& wnd, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                  CExtRibbonButtonGallery* pButton, GalleryItem* pItem) override
    {
        m_calls.push_back("click");
        m_clickButtons.push_back(pButton);
        CExtRibbonBar::OnRibbonGalleryItemClick(wnd, pPopup, pButton, pItem);
    }
    void OnRibbonGallerySelectionChanged(CExtRibbonGalleryWnd&, CExtRibbonGalleryPopupMenuWnd*,
                                         CExtRibbonButtonGallery*, GalleryItem*, GalleryItem*) override
    {
        m_calls.push_back("selection");
    }
    void OnTextFieldQueryText(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString& sText) override
    {
        m_calls.push_back("query");
        sText = "do dono";
    }
    bool OnTextFieldSetText(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString& sFieldText,
                            LPCTSTR lpszNewText) override
    {
        m_calls.push_back("set");
        sFieldText = lpszNewText;
        return true;
    }
    bool CanWidenGroupToCaption(CExtBarButton*) override { return false; }
    bool IsGroupTipEnabled(CExtBarButton*) override { return true; }
    bool OnButtonContextMenu(CExtBarButton* pButton, CExtPopupMenuWnd*, UINT, CPoint) override
    {
        m_menuButtons.push_back(pButton);
        return false;
    }
    bool OnRibbonContextMenu(CExtPopupMenuWnd*, UINT, CPoint) override
    {
        ++m_nRibbonMenus;
        return false;
    }
};

class RibbonPopupPageTest : public ::testing::Test
{
public:
    static constexpr const char* kProfile = "RibbonPopupPageTest";
    static constexpr int kPageWidth = 200;
    static constexpr int kGallerySize = 120;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Dono",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CRect(60, 60, 560, 460),
                                    nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_owner.CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // Three groups of a gallery and two commands; too wide together.
        UINT nId = 7000;
        for (int g = 0; g < 3; ++g)
        {
            auto* pGroup = new CExtRibbonNodeGroup(nId++, &m_root, 0, "Estilos");
            pGroup->SetCollapseLevel(26);
            m_root.InsertNode(nullptr, pGroup);
            auto* pGallery = new CExtRibbonNodeGallery(nId++, pGroup, 0, "Estilos rápidos");
            const DWORD dwRule = static_cast<DWORD>(kGallerySize) << CExtRibbonNode::RULE_SIZE_SHIFT |
                                 static_cast<DWORD>(CExtRibbonPage::kFullLevel);
            pGallery->SetSizeRules({dwRule});
            pGallery->SetSize(kGallerySize, 0);
            pGallery->SetSize(kGallerySize, 1);
            pGroup->InsertNode(nullptr, pGallery);
            for (int i = 0; i < 2; ++i, ++nId)
                pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Comando"));
        }
        ASSERT_TRUE(m_owner.InstallNodeTree(&m_root));
        m_owner.SetWindowPos(nullptr, 0, 0, kPageWidth, 130, SWP_NOZORDER | SWP_NOACTIVATE);
        m_owner.RecalcLayout();
        m_host.SetForegroundWindow();
        Settle();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        Settle();
        if (m_owner.GetSafeHwnd() != nullptr)
            m_owner.DestroyWindow();
        m_owner.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
        Settle();
    }

    CExtRibbonPopupMenuWnd* Popup() { return m_owner.GetCollapsedGroupPopup(); }
    bool PopupOpen() { return Popup() != nullptr && Popup()->GetSafeHwnd() != nullptr; }
    // Opens the popup of the last collapsed group that lies on the page.
    CExtRibbonPage* OpenPopupPage()
    {
        for (int i = m_owner.GetGroupButtonCount() - 1; i >= 0; --i)
        {
            CExtRibbonButtonGroup* pGroup = m_owner.GetGroupButton(i);
            if (!pGroup->IsCollapsed() || pGroup->GetRect().right > kPageWidth)
                continue;
            CRect rc = pGroup->GetRect();
            m_owner.ClientToScreen(&rc);
            MouseMoveTo(rc.CenterPoint());
            Settle();
            MouseButton(MOUSEEVENTF_LEFTDOWN);
            MouseButton(MOUSEEVENTF_LEFTUP);
            PumpUntil([this] { return PopupOpen(); }, 5000);
            return PopupOpen() ? &Popup()->GetPage() : nullptr;
        }
        return nullptr;
    }
    template <class T>
    static T* FindButton(CExtRibbonPage& page)
    {
        for (int i = 0; i < page.GetButtonsCount(); ++i)
            if (auto* p = dynamic_cast<T*>(page.GetButton(i)))
                return p;
        return nullptr;
    }

    CExtServices::Scope<CExtPopupMenuRibbonServices> m_services{&GetRibbonPopupMenuServices()};
    FixedThemeScope m_theme;
    CWnd m_host;
    COwnerRibbon m_owner;
    CExtRibbonNode m_root;
};

TEST_F(RibbonPopupPageTest, GalleryInThePopupIsFilledAndClickedThroughTheOwner)
{
    CExtRibbonPage* pPage = OpenPopupPage();
    ASSERT_NE(nullptr, pPage);
    CExtRibbonButtonGallery* pButton = FindButton<CExtRibbonButtonGallery>(*pPage);
    ASSERT_NE(nullptr, pButton);
    CExtRibbonGalleryWnd& gallery = pButton->GetInplaceGalleryWnd();
    ASSERT_NE(nullptr, gallery.GetSafeHwnd());
    ASSERT_TRUE(gallery.IsWindowVisible());
    // The owner filled the popup's gallery.
    GItem* pItem =
        gallery.ItemGetRoot()->m_pFirstChild != nullptr ? gallery.ItemGetRoot()->m_pFirstChild->m_pFirstChild : nullptr;
    ASSERT_NE(nullptr, pItem);

    m_owner.m_calls.clear();
    CPoint pt = gallery.ItemGetRect(pItem).CenterPoint();
    gallery.ClientToScreen(&pt);
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([this] { return !PopupOpen(); }, 5000);
    // The owner heard the click with the popup page's button, and the
    // choice closed the popup.
    ASSERT_EQ(1u, m_owner.m_clickButtons.size());
    EXPECT_EQ(pButton, m_owner.m_clickButtons[0]);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(RibbonPopupPageTest, FieldRequestsAndLayoutQuestionsGoToTheOwner)
{
    CExtRibbonPage* pPage = OpenPopupPage();
    ASSERT_NE(nullptr, pPage);
    CExtRibbonButtonGroup* pGroup = pPage->GetGroupButton(0);
    EXPECT_FALSE(pPage->CanWidenGroupToCaption(pGroup));
    EXPECT_TRUE(pPage->IsGroupTipEnabled(pGroup));
    EXPECT_EQ(&m_host, pPage->GetCustomizeFrame());

    m_owner.m_calls.clear();
    CString sText;
    pPage->OnTextFieldQueryText(nullptr, nullptr, sText);
    EXPECT_EQ(CString("do dono"), sText);
    ASSERT_TRUE(PopupOpen());
    // A committed text closes the chain of popups.
    CString sField;
    EXPECT_TRUE(pPage->OnTextFieldSetText(nullptr, nullptr, sField, "novo"));
    EXPECT_EQ(CString("novo"), sField);
    PumpUntil([this] { return !PopupOpen(); }, 5000);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ((std::vector<std::string>{"query", "set"}), m_owner.m_calls);

    // The ribbon itself answers for itself.
    EXPECT_EQ(&m_host, m_owner.CExtRibbonPage::GetCustomizeFrame());
}

TEST_F(RibbonPopupPageTest, RightClickInThePopupOffersTheOwnersMenus)
{
    CExtRibbonPage* pPage = OpenPopupPage();
    ASSERT_NE(nullptr, pPage);
    // A command button of the popup page, and the group around it.
    CExtBarButton* pCommand = nullptr;
    for (int i = 0; i < pPage->GetButtonsCount() && pCommand == nullptr; ++i)
    {
        CExtBarButton* p = pPage->GetButton(i);
        if (p->GetParentButton() != nullptr && dynamic_cast<CExtRibbonButtonGallery*>(p) == nullptr &&
            !p->GetRect().IsRectEmpty())
            pCommand = p;
    }
    ASSERT_NE(nullptr, pCommand);
    // A point of the group that no button inside it covers.
    CExtBarButton* pGroup = pPage->GetGroupButton(0);
    const CRect rcGroup = pGroup->GetRect();
    CPoint ptGroup(-1, -1);
    for (int y = rcGroup.bottom - 1; y > rcGroup.top && ptGroup.x < 0; --y)
        for (int x = rcGroup.left + 1; x < rcGroup.right && ptGroup.x < 0; ++x)
            if (pPage->GetButton(pPage->HitTest(x, y)) == pGroup &&
                ::ChildWindowFromPoint(pPage->m_hWnd, CPoint(x, y)) == pPage->m_hWnd)
                ptGroup = CPoint(x, y);
    ASSERT_GE(ptGroup.x, 0);
    const struct
    {
        const char* what;
        CPoint ptClient;
        CExtBarButton* pHit;
    } cases[] = {
        {"command button", pCommand->GetRect().CenterPoint(), pCommand},
        {"group", ptGroup, pGroup},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.pHit, pPage->GetButton(pPage->HitTest(c.ptClient.x, c.ptClient.y)));
        m_owner.m_menuButtons.clear();
        m_owner.m_nRibbonMenus = 0;
        CPoint pt = c.ptClient;
        pPage->ClientToScreen(&pt);
        MouseMoveTo(pt);
        Settle();
        MouseButton(MOUSEEVENTF_RIGHTDOWN);
        MouseButton(MOUSEEVENTF_RIGHTUP);
        PumpUntil([this] { return m_owner.m_nRibbonMenus > 0; }, 5000);
        // The owner's own button of the same command is asked for its menu.
        ASSERT_EQ(1u, m_owner.m_menuButtons.size());
        EXPECT_EQ(&m_owner, m_owner.m_menuButtons[0]->GetBar());
        EXPECT_EQ(c.pHit->GetCmdID(false), m_owner.m_menuButtons[0]->GetCmdID(false));
        // The recording owner shows no button menu, so its ribbon menu is
        // offered next.
        EXPECT_EQ(1, m_owner.m_nRibbonMenus);
        EXPECT_TRUE(PopupOpen());
    }
}

} // namespace ribbon_popup_page_test
