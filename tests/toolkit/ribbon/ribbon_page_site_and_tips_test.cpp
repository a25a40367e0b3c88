// The page toward its surroundings: it customizes itself in its own site,
// its parent window answers the customize-site query with the page's site
// (unless another site serves that window), the root node's icons hear of
// system and theme changes, and a screen-tip window shows the node's screen
// tip with the accelerator.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

#include <memory>
#include <string>
#include <vector>

namespace ribbon_page_site_and_tips_test {

using ribbon_test::FixedThemeScope;

// A root that records the icon notifications it hears: the letter of the
// notification and its two values.
class CRecordingRoot : public CExtRibbonNode
{
public:
    struct Call
    {
        char chKind;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Call& other) const
        {
            return chKind == other.chKind && wParam == other.wParam && lParam == other.lParam;
        }
    };
    void NotifyIconsA(CExtPaintManager* pPM) override
    {
        m_calls.push_back({'A', 0, 0});
        CExtRibbonNode::NotifyIconsA(pPM);
    }
    void NotifyIconsB(CExtPaintManager* pPM) override
    {
        m_calls.push_back({'B', 0, 0});
        CExtRibbonNode::NotifyIconsB(pPM);
    }
    void NotifyIconsC(CExtPaintManager* pPM, int nDepthBPP, LPARAM lParamSize) override
    {
        m_calls.push_back({'C', static_cast<WPARAM>(nDepthBPP), lParamSize});
        CExtRibbonNode::NotifyIconsC(pPM, nDepthBPP, lParamSize);
    }
    void NotifyIconsD(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam) override
    {
        m_calls.push_back({'D', wParam, lParam});
        CExtRibbonNode::NotifyIconsD(pPM, wParam, lParam);
    }
    std::vector<Call> m_calls;
};

// A page whose hovered button and customize mode a test can choose.
class CTestPage : public CExtRibbonPage
{
public:
    void SetHover(int nIndex) { m_nHoverIndex = nIndex; }
    bool IsCustomizeMode() const override { return m_bCustomizing; }
    bool m_bCustomizing = false;
};

// A host window that counts the popup menus' next and previous notices
// that reach it.
class CCountingHost : public CWnd
{
public:
    int m_nPopupNextPrev = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgPopupNext || message == CExtPopupMenuWnd::g_nMsgPopupPrev)
            ++m_nPopupNextPrev;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Popup services that only have the shared tip window.
class CSharedTipServices : public CExtFramePopupServices
{
public:
    CWnd* GetSharedTipWnd() override { return &m_tip; }
    CExtPopupMenuTipWnd m_tip;
};

class RibbonPageSurroundingsTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonPageSurroundingsTest";

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 640, 340), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_page.CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        UINT nId = 8100;
        m_pGroup = new CExtRibbonNodeGroup(nId++, &m_root, 0, "Lotes");
        m_root.InsertNode(nullptr, m_pGroup);
        for (int i = 0; i < 2; ++i, ++nId)
            m_pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, m_pGroup, 0, "Lance"));
        ASSERT_TRUE(m_page.InstallNodeTree(&m_root));
        m_page.SetWindowPos(nullptr, 0, 0, 600, 130, SWP_NOZORDER | SWP_NOACTIVATE);
        m_page.RecalcLayout();
    }
    void TearDown() override
    {
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        m_page.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    // The answer of a window to the site query, and the site it names.
    static std::pair<LRESULT, CExtCustomizeSite*> QuerySite(HWND hWnd)
    {
        CExtCustomizeSite* pSite = nullptr;
        const LRESULT lResult =
            ::SendMessageA(hWnd, CExtCustomizeSite::g_nMsgQueryCustomizeSite, reinterpret_cast<WPARAM>(&pSite), 0);
        return {lResult, pSite};
    }
    int IndexOfNode(CExtCustomizeCmdTreeNode* pNode)
    {
        for (int i = 0; i < m_page.GetButtonsCount(); ++i)
            if (m_page.GetButton(i)->GetCmdNode(true) == pNode)
                return i;
        return -1;
    }

    FixedThemeScope m_theme;
    CCountingHost m_host;
    CTestPage m_page;
    CRecordingRoot m_root;
    CExtRibbonNodeGroup* m_pGroup = nullptr;
};

TEST_F(RibbonPageSurroundingsTest, ParentAnswersTheSiteQueryWithThePageOutsideCustomizing)
{
    CExtCustomizeSite* pPageSite = &m_page;
    EXPECT_EQ(std::make_pair(LRESULT(1), pPageSite), QuerySite(m_host.m_hWnd));
    EXPECT_EQ(pPageSite, CExtCustomizeSite::FindSiteForWindow(m_host.m_hWnd));
    // While customizing the query passes on (the window itself answers 0).
    m_page.m_bCustomizing = true;
    EXPECT_EQ(LRESULT(0), QuerySite(m_host.m_hWnd).first);
    m_page.m_bCustomizing = false;

    // A popup page hooks nothing.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Outro", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    {
        CExtRibbonPage popupPage;
        popupPage.SetPageKind(CExtRibbonPage::PAGE_KIND_POPUP);
        ASSERT_TRUE(popupPage.CreateBar(nullptr, &other, 0xE805, WS_CHILD | WS_VISIBLE));
        EXPECT_FALSE(popupPage.IsParentSiteHooked());
        EXPECT_FALSE(static_cast<CExtMenuControlBar&>(popupPage).IsHookedTo(other.m_hWnd));
        EXPECT_EQ(LRESULT(0), QuerySite(other.m_hWnd).first);
        popupPage.DestroyWindow();
    }
    other.DestroyWindow();

    // Gone with the page's window.
    m_page.DestroyWindow();
    EXPECT_EQ(LRESULT(0), QuerySite(m_host.m_hWnd).first);
}

TEST_F(RibbonPageSurroundingsTest, PageIsItsSitesCustomizedBarUntilItsWindowGoes)
{
    CExtCustomizeSite& site = m_page;
    ASSERT_TRUE(site.IsCustomizationEnabled());
    EXPECT_EQ(CExtRibbonPage::kPageCustomizeOptions, site.GetCustomizeOptions());
    EXPECT_EQ(&m_page, site.GetHostWnd());
    EXPECT_TRUE(site.IsBarRegistered(&m_page));
    // A button of the page finds the page's site, directly and through the
    // query up its bar's parents.
    CExtBarButton* pButton = m_page.GetButton(IndexOfNode(m_pGroup->ElementAt(0)));
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(&site, pButton->GetBar()->GetCustomizeSite());
    EXPECT_EQ(&site, CExtCustomizeSite::FindSiteForWindow(pButton->GetBar()->GetSafeHwnd()));
    // The site hooks no window: the host is hooked once, by the page.
    EXPECT_FALSE(site.IsHookedTo(m_host.m_hWnd));
    EXPECT_FALSE(site.IsHookedTo(m_page.m_hWnd));
    EXPECT_TRUE(m_page.IsParentSiteHooked());
    // The page's own hook of the host lets the popup menus' next and
    // previous notices through: the ribbon does not walk its buttons' menus.
    ASSERT_TRUE(static_cast<CExtMenuControlBar&>(m_page).IsHookedTo(m_host.m_hWnd));
    m_host.SendMessage(CExtPopupMenuWnd::g_nMsgPopupNext);
    m_host.SendMessage(CExtPopupMenuWnd::g_nMsgPopupPrev);
    EXPECT_EQ(2, m_host.m_nPopupNextPrev);
    // Customize mode is neither offered nor run.
    EXPECT_FALSE(site.OffersCustomizeMode());
    EXPECT_FALSE(site.DoCustomize(false));

    // The site goes with the window: nothing answers for the host any more.
    m_page.DestroyWindow();
    EXPECT_FALSE(site.IsCustomizationEnabled());
    EXPECT_FALSE(site.IsBarRegistered(&m_page));
    EXPECT_EQ(nullptr, CExtCustomizeSite::FindSiteForWindow(m_host.m_hWnd));

    // A new window customizes the page again.
    ASSERT_TRUE(m_page.CreateBar("Ribbon", &m_host, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_TRUE(site.IsCustomizationEnabled());
    EXPECT_TRUE(site.IsBarRegistered(&m_page));
    EXPECT_EQ(&site, CExtCustomizeSite::FindSiteForWindow(m_host.m_hWnd));
}

// A page on a frame: the page customizes itself whether or not the frame is
// another site's; that other site keeps the frame (its query, its hook, its
// keys) while the page lives and after it. A frame no other site serves
// takes the page's keys.
TEST(RibbonPageOnAFrameTest, FrameOfAnotherSiteStaysThatSitesOtherwiseItTakesThePageKeys)
{
    static constexpr const char* kProfile = "RibbonPageOnAFrameTest";
    static constexpr UINT kCmdID = 8200;
    FixedThemeScope theme;
    for (const bool bOtherSite : {false, true})
    {
        SCOPED_TRACE(bOtherSite ? "another site" : "no other site");
        auto* pFrame = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(pFrame->Create(nullptr, "Quadro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 400)));
        const HWND hFrame = pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, hFrame));
        std::unique_ptr<CExtCustomizeSite> pOther;
        if (bOtherSite)
        {
            pOther = std::make_unique<CExtCustomizeSite>();
            ASSERT_TRUE(pOther->EnableCustomization(pFrame, CExtCustomizeSite::OPTION_PAGE_TOOLBARS));
        }
        {
            CExtRibbonNode root;
            auto* pGroup = new CExtRibbonNodeGroup(kCmdID - 1, &root, 0, "Lotes");
            root.InsertNode(nullptr, pGroup);
            pGroup->InsertNode(nullptr, new CExtRibbonNode(kCmdID, kCmdID, pGroup, 0, "Lance"));
            CExtRibbonPage page;
            ASSERT_TRUE(page.CreateBar("Ribbon", pFrame, 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP));
            ASSERT_TRUE(page.InstallNodeTree(&root));
            CExtCustomizeSite& site = page;
            EXPECT_TRUE(site.IsCustomizationEnabled());
            EXPECT_TRUE(site.IsBarRegistered(&page));
            EXPECT_EQ(&site, page.GetCustomizeSite());
            EXPECT_EQ(bOtherSite ? pOther.get() : &site, CExtCustomizeSite::FindSiteForWindow(hFrame));
            EXPECT_EQ(!bOtherSite, page.IsParentSiteHooked());

            // Ctrl+L for the command in the page's key map, then the resync.
            CExtCustomizeSite::CustomizeMenuContext* pContext = site.GetActiveMenuContext();
            ASSERT_NE(nullptr, pContext);
            pContext->KeyAssign(kCmdID, CExtCustomizeSite::CCmdKeyInfo(CExtCustomizeSite::CCmdKeyInfo::FLAG_VIRTKEY |
                                                                           CExtCustomizeSite::CCmdKeyInfo::FLAG_CTRL,
                                                                       'L'));
            page.SendMessage(CExtCustomizeSite::g_nMsgSyncAccelTable);
            ACCEL accel[4] = {};
            const int nKeys =
                pFrame->m_hAccelTable != nullptr ? ::CopyAcceleratorTableA(pFrame->m_hAccelTable, accel, 4) : 0;
            CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, kCmdID);
            ASSERT_NE(nullptr, pItem);
            if (bOtherSite)
            {
                EXPECT_EQ(0, nKeys);
                EXPECT_TRUE(pItem->m_sAccelText.IsEmpty());
            }
            else
            {
                ASSERT_EQ(1, nKeys);
                EXPECT_EQ(FVIRTKEY | FCONTROL, accel[0].fVirt & (FVIRTKEY | FCONTROL | FALT | FSHIFT));
                EXPECT_EQ(WORD('L'), accel[0].key);
                EXPECT_EQ(WORD(kCmdID), accel[0].cmd);
                EXPECT_FALSE(pItem->m_sAccelText.IsEmpty());
            }
            page.DestroyWindow();
            page.InstallNodeTree(nullptr);
        }
        EXPECT_EQ(pOther.get(), CExtCustomizeSite::FindSiteForWindow(hFrame));
        if (bOtherSite)
        {
            EXPECT_TRUE(pOther->IsHookedTo(hFrame));
        }
        EXPECT_STREQ(kProfile, g_CmdManager->FindProfileForWindow(hFrame));
        pOther.reset();
        ::DestroyWindow(hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
    }
}

TEST_F(RibbonPageSurroundingsTest, RootIconsHearSystemAndThemeChangesAndSizesAreMeasuredAgain)
{
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        CRecordingRoot::Call expected;
    };
    const Case cases[] = {
        {WM_SYSCOLORCHANGE, 0, 0, {'B', 0, 0}},
        {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0, {'B', 0, 0}},
        {WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768), {'C', 32, MAKELPARAM(1024, 768)}},
        {WM_THEMECHANGED, 5, 6, {'D', 5, 6}},
        {g_PaintManager.m_nMsgPaintManagerChanged, 0, 0, {'A', 0, 0}},
    };
    for (const Case& c : cases)
    {
        m_page.RecalcLayout();
        ASSERT_EQ(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY);
        const UINT nGeneration = m_page.GetMeasureGeneration();
        m_root.m_calls.clear();
        m_page.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(std::vector<CRecordingRoot::Call>{c.expected}, m_root.m_calls) << c.message;
        EXPECT_NE(nGeneration, m_page.GetMeasureGeneration()) << c.message;
        EXPECT_NE(0, m_page.GetLayoutFlags() & CExtRibbonPage::LAYOUT_DIRTY) << c.message;
    }
}

TEST_F(RibbonPageSurroundingsTest, ScreenTipWindowShowsTheNodeTipWithTheAccelerator)
{
    CExtCustomizeCmdTreeNode* pNode = m_pGroup->ElementAt(0);
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, pNode->GetCmdID(false));
    ASSERT_NE(nullptr, pItem);
    pItem->m_sAccelText = "Ctrl+L";
    const int nIndex = IndexOfNode(pNode);
    ASSERT_GE(nIndex, 0);
    m_page.SetHover(nIndex);

    struct Case
    {
        const char* pszCaption; // nullptr: the node has no screen tip
        const char* pszCaptionShown;
        const char* pszTextShown;
    };
    const Case cases[] = {
        {"Enviar lance", "Enviar lance (Ctrl+L)", "Envia o lance do lote"},
        {"", "", "Envia o lance do lote (Ctrl+L)"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        if (c.pszCaption != nullptr)
        {
            CExtCustomizeCmdScreenTip tip;
            tip.SetCaptionMain(c.pszCaption);
            tip.SetTextMain("Envia o lance do lote");
            pNode->SetScreenTip(&tip);
        }
        else
            delete pNode->DetachScreenTip();
        CExtPopupScreenTipWnd wndTip;
        m_page.ShowBarTip(&wndTip, CRect(10, 10, 40, 30), "Lance");
        EXPECT_STREQ(c.pszCaptionShown, wndTip.m_cmdScreenTip.GetCaptionMain()) << c.pszCaptionShown;
        EXPECT_STREQ(c.pszTextShown, wndTip.m_cmdScreenTip.GetTextMain()) << c.pszCaptionShown;
        // The plain text (a tip window without record shows it) has the
        // accelerator too.
        EXPECT_STREQ("Lance (Ctrl+L)", wndTip.GetText());
        if (wndTip.GetSafeHwnd() != nullptr)
            wndTip.DestroyWindow();
    }
    m_page.SetHover(-1);

    // While bars show tips at all (a shared tip window exists), the page's
    // go into a screen-tip window of its own.
    m_page.SetBarStyle(m_page.GetBarStyle() | CBRS_TOOLTIPS);
    EXPECT_EQ(nullptr, m_page.GetTipWnd());
    CSharedTipServices services;
    CExtServices::Scope<CExtFramePopupServices> scope(&services);
    CExtPopupMenuTipWnd* pTip = m_page.GetTipWnd();
    EXPECT_NE(&services.m_tip, pTip);
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CExtPopupScreenTipWnd, pTip));
}

} // namespace ribbon_page_site_and_tips_test
