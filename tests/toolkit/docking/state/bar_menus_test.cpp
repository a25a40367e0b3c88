// The bar menus: the announcements of g_nMsgConstructPopupMenu in order and
// their suppression, the bars list (skips, separators, the customization
// entry), right clicks and WM_CONTEXTMENU on bars, the Options button's menu
// and the status bar's bars menu (with the order of the services it goes
// through).
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/status_control_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolkit_services.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace bar_menus_test {

using namespace docking_test;

// One announcement the frame received.
struct Announcement
{
    WORD nEvent;
    bool bPost;
    HWND hWndSource;
    UINT nMsg;
    CPoint pt;
    int nItemsThen;
};

// A frame that records the bar-menu announcements and may take the first.
class CMenuRecorderFrame : public CDockTestFrame
{
public:
    std::vector<Announcement> m_seen;
    bool m_bTakeFirst = false;
    bool m_bAddSeparators = false;
    // When not 0: a frame that takes the first announcement puts this
    // command in.
    UINT m_nTakeWithCommand = 0;

protected:
    LRESULT OnConstructPopupMenu(WPARAM wParam, LPARAM)
    {
        auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
        m_seen.push_back({pData->m_nEventType, pData->m_bPostNotification, pData->m_pWndSource->GetSafeHwnd(),
                          pData->m_nMsgID, pData->m_ptScreen, pData->m_pPopup->ItemGetCount()});
        if (m_bTakeFirst && !pData->m_bPostNotification)
        {
            if (m_bAddSeparators)
            {
                pData->m_pPopup->ItemInsert(ID_SEPARATOR);
                pData->m_pPopup->ItemInsert(ID_SEPARATOR);
            }
            if (m_nTakeWithCommand != 0)
                pData->m_pPopup->ItemInsertSpecial(m_nTakeWithCommand, -1, "Fechar");
            return 1;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuRecorderFrame, CDockTestFrame)
    ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgConstructPopupMenu, &CMenuRecorderFrame::OnConstructPopupMenu)
END_MESSAGE_MAP()

// A customization site that serves every window, for the "Customize" entry.
class CSiteEverywhere : public CExtDockingToolBarServices
{
public:
    CExtCustomizeSite* FindSiteForWindow(HWND) override { return reinterpret_cast<CExtCustomizeSite*>(this); }
};

// The Options button records how it was drawn.
class CRecordingMenuButton : public CExtBarNcAreaButtonMenu
{
public:
    using CExtBarNcAreaButtonMenu::CExtBarNcAreaButtonMenu;
    void Draw(CDC& dc) override
    {
        m_drawnInMenu.push_back(m_bPaintingInMenu);
        m_ptOrg.push_back(dc.GetViewportOrg());
    }
    std::vector<bool> m_drawnInMenu;
    std::vector<CPoint> m_ptOrg;
};

// Where the timer below puts the ids of the menu being tracked.
std::vector<UINT>* g_pShownIds = nullptr;

// The command ids of the menu (0 for a separator).
std::vector<UINT> MenuIds(const CExtPopupMenuWnd& menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < menu.ItemGetCount(); ++i)
        ids.push_back(menu.ItemGetAt(i).IsSeparator() ? 0 : menu.ItemGetCmdId(i));
    return ids;
}

// A thread timer: the tracked menu's ids, then the tracking ends.
void CALLBACK ReadAndCancelMenu(HWND, UINT, UINT_PTR, DWORD)
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    if (pMenu == nullptr || g_pShownIds == nullptr)
        return;
    *g_pShownIds = MenuIds(*pMenu);
    CExtPopupMenuWnd::CancelMenuTracking();
}

class BarMenusTest : public DockingFixture
{
protected:
    void SetUp() override
    {
        m_pFrame = m_pRecorder = new CMenuRecorderFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 540)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile("bar_menus_test", m_hFrame));
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        g_CmdManager->UnbindWindowFromProfile(m_hFrame, true);
        DockingFixture::TearDown();
    }
    void DockNamed()
    {
        DockBoth();
        m_bids.SetWindowText("Lista de Lances");
        m_history.SetWindowText("Histórico");
    }
    // The command ids of the menu (0 for a separator).
    static std::vector<UINT> Ids(const CExtPopupMenuWnd& menu) { return MenuIds(menu); }
    std::vector<WORD> Events(bool bPost) const
    {
        std::vector<WORD> events;
        for (const Announcement& a : m_pRecorder->m_seen)
            if (a.bPost == bPost)
                events.push_back(a.nEvent);
        return events;
    }
    CExtPopupMenuWnd* NewMenu()
    {
        auto* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(m_hFrame);
        return pMenu;
    }

    CMenuRecorderFrame* m_pRecorder = nullptr;
};

// Each listed bar's command takes its key from the frame's accelerator
// table whenever the menu is built: a key bound later shows up (the first
// one bound to the command), a key taken away goes; without any table the
// text the command had stays.
TEST_F(BarMenusTest, BarCommandsTakeTheirKeysFromTheAcceleratorTable)
{
    DockNamed();
    CExtCmdItem* pBids = g_CmdManager->AllocCommand("bar_menus_test", ID_BIDS);
    ASSERT_NE(nullptr, pBids);
    pBids->m_sAccelText = "F9";
    // The accelerator texts of the bids and history commands, in the
    // profile and in the menu.
    auto Keys = [this] {
        std::unique_ptr<CExtPopupMenuWnd> pMenu(NewMenu());
        CExtControlBar::FillBarsMenu(m_pFrame, pMenu.get(), 1, &m_bids, WM_RBUTTONUP);
        std::vector<CString> keys;
        for (UINT nID : {static_cast<UINT>(ID_BIDS), static_cast<UINT>(ID_HISTORY)})
        {
            const CExtCmdItem* pItem = g_CmdManager->FindCommand("bar_menus_test", nID);
            keys.push_back(pItem != nullptr ? pItem->m_sAccelText : CString("?"));
            const int nIndex = pMenu->ItemFindByCmdId(nID);
            keys.push_back(nIndex >= 0 ? pMenu->ItemGetAccelText(nIndex) : CString("?"));
        }
        return keys;
    };
    EXPECT_EQ((std::vector<CString>{"F9", "F9", "", ""}), Keys()) << "no table";

    // The keys are named as the hot-key editors name them.
    const ACCEL ctrlL = {FCONTROL | FVIRTKEY, 'L', ID_BIDS};
    const ACCEL ctrlShiftH = {FCONTROL | FSHIFT | FVIRTKEY, 'H', ID_HISTORY};
    const ACCEL f6 = {FVIRTKEY, VK_F6, ID_BIDS};
    const ACCEL altB = {FALT | FVIRTKEY, 'B', ID_BIDS};
    const ACCEL f2 = {FVIRTKEY, VK_F2, 0xE100};
    struct Row
    {
        std::vector<ACCEL> table;
        CString sBids;
        CString sHistory;
    };
    const Row rows[] = {
        {{ctrlL}, KeyCombinationToText(ctrlL), ""},
        {{ctrlShiftH, f6, altB}, KeyCombinationToText(f6), KeyCombinationToText(ctrlShiftH)},
        {{f2}, "", ""},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(static_cast<LPCTSTR>(r.sBids));
        std::vector<ACCEL> table = r.table;
        const HACCEL hAccel = ::CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
        ASSERT_NE(nullptr, hAccel);
        m_pFrame->m_hAccelTable = hAccel;
        EXPECT_EQ((std::vector<CString>{r.sBids, r.sBids, r.sHistory, r.sHistory}), Keys());
        m_pFrame->m_hAccelTable = nullptr;
        ::DestroyAcceleratorTable(hAccel);
    }
}

// Both announcements in order around the standard content; a frame that
// takes the first gets no bar list and no "Customize", but still the second
// announcement and the separator clean-up.
TEST_F(BarMenusTest, AnnouncementsAndSuppression)
{
    DockNamed();
    std::unique_ptr<CExtPopupMenuWnd> pMenu(NewMenu());
    EXPECT_TRUE(CExtControlBar::FillBarsMenu(m_pFrame, pMenu.get(), 1, &m_bids, WM_RBUTTONUP));
    ASSERT_EQ(2u, m_pRecorder->m_seen.size());
    EXPECT_FALSE(m_pRecorder->m_seen[0].bPost);
    EXPECT_EQ(0, m_pRecorder->m_seen[0].nItemsThen);
    EXPECT_TRUE(m_pRecorder->m_seen[1].bPost);
    EXPECT_EQ(2, m_pRecorder->m_seen[1].nItemsThen);
    EXPECT_EQ(m_bids.m_hWnd, m_pRecorder->m_seen[0].hWndSource);
    EXPECT_EQ(static_cast<UINT>(WM_RBUTTONUP), m_pRecorder->m_seen[0].nMsg);
    EXPECT_EQ((std::vector<UINT>{ID_HISTORY, ID_BIDS}), Ids(*pMenu));
    EXPECT_STREQ("Histórico", pMenu->ItemGetText(0));

    m_pRecorder->m_seen.clear();
    m_pRecorder->m_bTakeFirst = true;
    m_pRecorder->m_bAddSeparators = true;
    std::unique_ptr<CExtPopupMenuWnd> pTaken(NewMenu());
    CSiteEverywhere site;
    CExtServices::Scope<CExtDockingToolBarServices> scope(&site);
    CExtControlBar::FillBarsMenu(m_pFrame, pTaken.get(), 1, &m_bids, WM_RBUTTONUP);
    EXPECT_EQ((std::vector<WORD>{1}), Events(false));
    EXPECT_EQ((std::vector<WORD>{1}), Events(true));
    EXPECT_EQ(0, pTaken->ItemGetCount()) << "doubled and trailing separators removed";
}

// The list: bars without text, containers and bars hidden for the time
// being are skipped; a separator stands where fixed-size and resizable bars
// meet; "Customize" follows for the events that carry it when a site serves
// the bar.
TEST_F(BarMenusTest, ListSkipsSeparatorsAndCustomizeEntry)
{
    DockNamed();
    CFixedBar tool, untitled, hidden;
    ASSERT_TRUE(tool.CreateBar("Ferramentas", m_pFrame, 0xE810));
    ASSERT_TRUE(untitled.CreateBar("", m_pFrame, 0xE811));
    ASSERT_TRUE(hidden.CreateBar("Oculta", m_pFrame, 0xE812));
    untitled.SetWindowText("");
    hidden.m_nStateFlags |= CControlBar::tempHide;
    CExtCmdItem customize(30189);
    customize.m_sMenuText = "&Customize ...";
    g_CmdManager->UpdateCommand("bar_menus_test", &customize);
    // Construction order: history, bids (resizable), then the three fixed.
    std::unique_ptr<CExtPopupMenuWnd> pMenu(NewMenu());
    CExtControlBar::FillBarsMenu(m_pFrame, pMenu.get(), 2, &m_bids, WM_RBUTTONUP);
    EXPECT_EQ((std::vector<UINT>{ID_HISTORY, ID_BIDS, 0, 0xE810}), Ids(*pMenu)) << "no site: no Customize";

    CSiteEverywhere site;
    CExtServices::Scope<CExtDockingToolBarServices> scope(&site);
    struct Case
    {
        WORD nEvent;
        bool bCustomize;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{5, true}, Case{4, false}, Case{6, false},
                          Case{11, false}, Case{14, false}})
    {
        std::unique_ptr<CExtPopupMenuWnd> pEach(NewMenu());
        CExtControlBar::FillBarsMenu(m_pFrame, pEach.get(), c.nEvent, &m_bids, WM_CONTEXTMENU);
        std::vector<UINT> expected{ID_HISTORY, ID_BIDS, 0, 0xE810};
        if (c.bCustomize)
        {
            expected.push_back(0);
            expected.push_back(30189);
        }
        EXPECT_EQ(expected, Ids(*pEach)) << "event " << c.nEvent;
    }

    // With the layout locked nothing is listed and the separator is gone.
    CExtControlBar::g_bDockingLocked = true;
    std::unique_ptr<CExtPopupMenuWnd> pLocked(NewMenu());
    CExtControlBar::FillBarsMenu(m_pFrame, pLocked.get(), 4, &m_bids, WM_CONTEXTMENU);
    EXPECT_EQ(0, pLocked->ItemGetCount());
    CExtControlBar::g_bDockingLocked = false;
    tool.DestroyWindow();
    untitled.DestroyWindow();
    hidden.DestroyWindow();
}

// A right-button release in a resizable bar's client area opens no menu;
// in its caption (non-client area) and on a fixed-size bar it does.
// WM_CONTEXTMENU inside the client area does nothing; outside it the menu
// opens at the cursor, not at the message's point.
TEST_F(BarMenusTest, RightClicksAndContextMenuPointRule)
{
    DockNamed();
    CFixedBar tool(CSize(80, 24));
    ASSERT_TRUE(tool.CreateBar("Ferramentas", m_pFrame, 0xE810));
    tool.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&tool, AFX_IDW_DOCKBAR_TOP);
    Layout();

    CRect rcClient;
    m_bids.GetClientRect(&rcClient);
    m_bids.ClientToScreen(&rcClient);
    ::SetCursorPos(rcClient.CenterPoint().x, rcClient.CenterPoint().y);
    m_bids.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(m_pRecorder->m_seen.empty()) << "the client window's click";
    m_bids.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_bids.m_hWnd),
                       MAKELPARAM(rcClient.CenterPoint().x, rcClient.CenterPoint().y));
    EXPECT_TRUE(m_pRecorder->m_seen.empty());

    CRect rcWindow;
    m_bids.GetWindowRect(&rcWindow);
    const CPoint ptCaption(rcWindow.CenterPoint().x, rcWindow.top + 3);
    ::SetCursorPos(ptCaption.x, ptCaption.y);
    m_bids.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_bids.m_hWnd), MAKELPARAM(2, 2));
    ASSERT_EQ((std::vector<WORD>{1}), Events(false));
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    EXPECT_EQ(ptCursor, m_pRecorder->m_seen[0].pt) << "the cursor, not the message's point";
    EXPECT_NE(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    m_pRecorder->m_seen.clear();
    m_bids.SendMessage(WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(ptCaption.x, ptCaption.y));
    EXPECT_EQ((std::vector<WORD>{2}), Events(false));
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    m_pRecorder->m_seen.clear();
    CRect rcTool;
    tool.GetClientRect(&rcTool);
    tool.ClientToScreen(&rcTool);
    ::SetCursorPos(rcTool.CenterPoint().x, rcTool.CenterPoint().y);
    tool.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ((std::vector<WORD>{1}), Events(false)) << "a fixed-size bar's client area shows the menu";
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
    tool.DestroyWindow();
}

// The Options button: events 10 and 11 in order, the menu centred on the
// button with the button's rectangle (one pixel larger) kept free, and the
// button drawn pressed inside the menu at its place on the screen.
TEST_F(BarMenusTest, OptionsMenuPlaceAndPressedButton)
{
    DockNamed();
    CRecordingMenuButton button(&m_bids);
    button.SetRect(CRect(100, 4, 114, 18));
    CRect rcBar;
    m_bids.GetWindowRect(&rcBar);
    ASSERT_TRUE(button.OnClick(CPoint(107, 10)));
    EXPECT_EQ((std::vector<WORD>{10, 11}), Events(false));
    EXPECT_EQ((std::vector<WORD>{11, 10}), Events(true));
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(1, pMenu->ItemGetCount());
    EXPECT_TRUE(pMenu->ItemGetAt(0).IsPopup());
    EXPECT_STREQ("&Show or Hide Panels", pMenu->ItemGetText(0));
    CRect rcExcluded(100, 4, 114, 18);
    rcExcluded.OffsetRect(rcBar.TopLeft());
    rcExcluded.InflateRect(1, 1);
    CRect rcMenu, rcOverlap;
    pMenu->GetWindowRect(&rcMenu);
    EXPECT_FALSE(rcOverlap.IntersectRect(rcMenu, rcExcluded)) << "the button stays visible";
    EXPECT_FALSE(button.IsPressed());
    // The menu's paint callback draws the button in the pressed look at its
    // screen place in the menu's surface.
    button.m_drawnInMenu.clear();
    CClientDC dc(pMenu);
    CExtBarNcAreaButton::OnTrackedMenuPaint(&button, dc, *pMenu, rcExcluded, 0);
    ASSERT_EQ(1u, button.m_drawnInMenu.size());
    EXPECT_TRUE(button.m_drawnInMenu[0]);
    EXPECT_FALSE(button.m_bPaintingInMenu);
    CRect rcMenuClient;
    pMenu->GetClientRect(&rcMenuClient);
    pMenu->ClientToScreen(&rcMenuClient);
    EXPECT_EQ(CPoint(rcBar.left - rcMenuClient.left, rcBar.top - rcMenuClient.top), button.m_ptOrg[0]);
    EXPECT_EQ(CPoint(0, 0), dc.GetViewportOrg()) << "the origin is put back";
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    // A frame that takes event 10 and leaves the menu empty: nothing shown.
    m_pRecorder->m_bTakeFirst = true;
    m_pRecorder->m_seen.clear();
    EXPECT_FALSE(button.OnClick(CPoint(107, 10)));
    EXPECT_EQ((std::vector<WORD>{10}), Events(false));
}

// A right-button press on a floating frame's caption: event 5 with
// WM_NCRBUTTONDOWN, the held bar as the source; a dock bar's context menu:
// event 0.
TEST_F(BarMenusTest, MiniFrameCaptionAndDockBar)
{
    DockNamed();
    CExtDockBar* pDockBar = DockBarOf(m_history);
    ASSERT_NE(nullptr, pDockBar);
    pDockBar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pDockBar->m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ((std::vector<WORD>{0}), Events(false));
    EXPECT_EQ(pDockBar->m_hWnd, m_pRecorder->m_seen[0].hWndSource);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    m_pRecorder->m_seen.clear();
    m_bids.FloatControlBar(300, 300);
    Layout();
    CFrameWnd* pMini = m_bids.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(m_pFrame, pMini);
    CRect rcMini;
    pMini->GetWindowRect(&rcMini);
    pMini->SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(rcMini.left + 10, rcMini.top + 5));
    ASSERT_EQ((std::vector<WORD>{5}), Events(false));
    EXPECT_EQ(m_bids.m_hWnd, m_pRecorder->m_seen[0].hWndSource);
    EXPECT_EQ(static_cast<UINT>(WM_NCRBUTTONDOWN), m_pRecorder->m_seen[0].nMsg);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// The status bar's context menu: event 3 through the frame popup services
// the docking library installs around the menu library's, as
// InstallToolkitServices installs them (the menu library's first): the bars
// menu is docking's, the question whether a menu tracks passes on to the
// popup menus.
TEST_F(BarMenusTest, StatusBarShowsTheBarsMenuThroughTheInstalledServices)
{
    InstallToolkitServices();
    CExtFramePopupServices& services = CExtServices::Get<CExtFramePopupServices>();
    DockNamed();
    CExtStatusControlBar status;
    ASSERT_TRUE(status.Create(m_pFrame));
    static const UINT kIndicators[] = {ID_SEPARATOR};
    status.SetIndicators(kIndicators, 1);
    Layout();
    CRect rc;
    status.GetWindowRect(&rc);
    ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    status.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(status.m_hWnd),
                       MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    ASSERT_EQ((std::vector<WORD>{3}), Events(false));
    EXPECT_EQ(status.m_hWnd, m_pRecorder->m_seen[0].hWndSource);
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ((std::vector<UINT>{ID_HISTORY, ID_BIDS}), Ids(*pMenu));
    EXPECT_TRUE(services.IsAnyMenuTracking());
    services.CancelMenuTracking();
    test_support::PumpPending();
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    status.DestroyWindow();
}

// The tab windows' menus reach the frame as the bars' menus do, each with
// its event and WM_CONTEXTMENU: a page container's strip (16), a group's
// strip (9), an auto-hide area (8). The docking strips list their bars
// unless the frame takes the first announcement; a page container's strip
// shows only what the frame puts in. The MDI strips' event (7) takes the
// same way through the installed tab services.
TEST_F(BarMenusTest, TabWindowMenusAreAnnounced)
{
    DockNamed();
    for (UINT nID : {static_cast<UINT>(ID_HISTORY), static_cast<UINT>(ID_BIDS)})
        ASSERT_NE(nullptr, g_CmdManager->AllocCommand("bar_menus_test", nID));
    auto* pContainer = new CExtTabPageContainerWnd;
    ASSERT_TRUE(pContainer->Create(m_pFrame, CRect(10, 10, 300, 200), 1000));
    const HWND hPage =
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_hFrame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pContainer->AppendPageHwnd(hPage, nullptr, "Itens"));
    ASSERT_TRUE(m_history.DockControlBarIntoTabbed(&m_bids, -1, m_pFrame, true));
    Layout();
    CExtDynTabControlBar* pGroup = m_bids.GetTabbedContainer();
    ASSERT_NE(nullptr, pGroup);

    using Seen = std::vector<std::pair<WORD, bool>>;
    // The context menu of a window at its top-left corner: the announcements
    // (each from the window with WM_CONTEXTMENU) and the menu shown, read and
    // cancelled by a timer (the tab windows track theirs in a loop of their
    // own).
    auto Open = [this](CWnd* pWnd, Seen& seen, std::vector<UINT>& ids) {
        m_pRecorder->m_seen.clear();
        CRect rc;
        pWnd->GetWindowRect(&rc);
        ids.clear();
        g_pShownIds = &ids;
        const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 40, ReadAndCancelMenu);
        pWnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd->m_hWnd), MAKELPARAM(rc.left + 6, rc.top + 4));
        // Whether a menu shows is settled by the message's handling; one
        // that does not track in a loop of its own is read and cancelled
        // by the timer here.
        test_support::Settle();
        if (CExtPopupMenuWnd::GetTrackingMenu() != nullptr)
        {
            EXPECT_TRUE(test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 5000))
                << "the menu was read and cancelled";
        }
        ::KillTimer(nullptr, idTimer);
        g_pShownIds = nullptr;
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        seen.clear();
        for (const Announcement& a : m_pRecorder->m_seen)
        {
            seen.emplace_back(a.nEvent, a.bPost);
            EXPECT_EQ(pWnd->m_hWnd, a.hWndSource);
            EXPECT_EQ(static_cast<UINT>(WM_CONTEXTMENU), a.nMsg);
            EXPECT_EQ(CPoint(rc.left + 6, rc.top + 4), a.pt);
        }
    };
    struct Row
    {
        const char* pszName;
        CWnd* pWnd;
        bool bTake;
        UINT nTakeWith;
        Seen seen;
        std::vector<UINT> ids;
    };
    const UINT kClose = 0xE802;
    const Row rows[] = {
        {"page strip, left alone", pContainer->GetSafeTabWnd(), false, 0, {{16, false}}, {}},
        {"page strip, built by the frame",
         pContainer->GetSafeTabWnd(),
         true,
         kClose,
         {{16, false}, {16, true}},
         {kClose}},
        {"group strip", pGroup->GetTabWnd(), false, 0, {{9, false}, {9, true}}, {ID_HISTORY, ID_BIDS}},
        {"group strip, taken empty", pGroup->GetTabWnd(), true, 0, {{9, false}, {9, true}}, {}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.pszName);
        m_pRecorder->m_bTakeFirst = r.bTake;
        m_pRecorder->m_nTakeWithCommand = r.nTakeWith;
        Seen seen;
        std::vector<UINT> ids;
        Open(r.pWnd, seen, ids);
        EXPECT_EQ(r.seen, seen);
        EXPECT_EQ(r.ids, ids);
    }
    m_pRecorder->m_bTakeFirst = false;
    m_pRecorder->m_nTakeWithCommand = 0;

    // The group auto-hidden: its area lists both bars.
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    ASSERT_TRUE(m_bids.AutoHideModeSet(true, true, true));
    Layout();
    int nIndex = -1;
    CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindBarTab(&m_bids, &nIndex);
    ASSERT_NE(nullptr, pArea);
    Seen seen;
    std::vector<UINT> ids;
    Open(pArea, seen, ids);
    EXPECT_EQ((Seen{{8, false}, {8, true}}), seen);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<UINT>{ID_BIDS, ID_HISTORY}), ids);

    // The MDI strips' event through the installed services.
    m_pRecorder->m_seen.clear();
    m_pRecorder->m_bTakeFirst = true;
    CExtPopupMenuWnd* pMenu = NewMenu();
    CWnd* pStrip = pContainer->GetSafeTabWnd();
    CExtTabWndSiteServices& site = CExtServices::Get<CExtTabWndSiteServices>();
    EXPECT_TRUE(site.NotifyPopupMenuEvent(7, pMenu, pStrip, CPoint(30, 40), WM_CONTEXTMENU, nullptr, false));
    EXPECT_FALSE(site.NotifyPopupMenuEvent(7, pMenu, pStrip, CPoint(30, 40), WM_CONTEXTMENU, nullptr, true));
    EXPECT_EQ((std::vector<WORD>{7}), Events(false));
    EXPECT_EQ((std::vector<WORD>{7}), Events(true));
    EXPECT_EQ(CPoint(30, 40), m_pRecorder->m_seen[0].pt);
    delete pMenu;
}

} // namespace bar_menus_test
