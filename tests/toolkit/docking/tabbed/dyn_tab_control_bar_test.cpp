// Tabbed docking in a real frame: a group made of the two bars, its tab
// strip (shown from the second visible tab, at the bottom or the top), the
// bars stacked on one area, docking one group into another in tab order,
// hiding and showing bars, Ctrl+Page Down through real key input, a double
// click that floats one bar, a group floated and docked back by double
// clicks, the caption of a floating group and the tab texts.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include <string>

using namespace docking_test;

namespace {

// A long double click's time while it lives, so that two presses at one
// place are a double click however slow the machine.
struct DoubleClickTime
{
    const UINT nBefore = ::GetDoubleClickTime();
    DoubleClickTime() { ::SetDoubleClickTime(60000); }
    ~DoubleClickTime() { ::SetDoubleClickTime(nBefore); }
};

class TabbedTest : public DockingFixture
{
protected:
    void TearDown() override
    {
        CExtControlBar::g_bTabsAtTop = false;
        for (int i = 0; i < 2; ++i)
            if (m_extra[i].GetSafeHwnd() != nullptr)
                m_extra[i].DestroyWindow();
        DockingFixture::TearDown();
    }

    // The history and bids bars docked at the right and grouped: the
    // history bar takes the bids bar as a tab.
    CExtDynTabControlBar* MakeGroup()
    {
        DockBoth(AFX_IDW_DOCKBAR_RIGHT);
        m_historyList.AddString("h");
        m_bidsList.AddString("b");
        m_history.SetWindowText("Histórico");
        m_bids.SetWindowText("Lista de Lances");
        if (!m_history.DockControlBarIntoTabbed(&m_bids))
            return nullptr;
        Layout();
        return m_history.GetTabbedContainer();
    }

    static std::vector<CExtControlBar*> TabBars(CExtDynTabControlBar* pGroup)
    {
        std::vector<CExtControlBar*> arr;
        CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
        for (int i = 0; i < pTabWnd->GetItemCount(); ++i)
            arr.push_back(pTabWnd->GetBarAt(i, false));
        return arr;
    }

    CExtControlBar m_extra[2];
    CListBox m_extraList[2];
};

// The strip appears at the second visible tab; the bars lie on one area,
// strip height + 1 less than the group's client area; the first tab is
// selected and its bar in front.
TEST_F(TabbedTest, GroupOfTwoBars)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    EXPECT_EQ(pGroup, m_bids.GetTabbedContainer());
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    EXPECT_EQ((std::vector<CExtControlBar*>{&m_history, &m_bids}), TabBars(pGroup));
    EXPECT_EQ(0, pTabWnd->GetSelection());
    EXPECT_TRUE(pTabWnd->IsWindowVisible());
    CRect rcClient;
    pGroup->GetClientRect(&rcClient);
    const int h = pGroup->CalcTabStripHeight();
    ASSERT_GT(h, 4);
    const CRect rcHistory = RectIn(m_history.m_hWnd, pGroup->m_hWnd), rcBids = RectIn(m_bids.m_hWnd, pGroup->m_hWnd);
    EXPECT_EQ(rcHistory, rcBids) << "stacked";
    EXPECT_EQ(rcClient.Height() - h - 1, rcHistory.Height());
    EXPECT_EQ(rcClient.Width(), rcHistory.Width());
    const CRect rcStrip = RectIn(pTabWnd->m_hWnd, pGroup->m_hWnd);
    EXPECT_EQ(rcClient.bottom, rcStrip.bottom) << "at the bottom";
    EXPECT_EQ(h + 1, rcStrip.Height());
    // The first tab's bar is the top window of the nested dock bar.
    EXPECT_EQ(m_history.m_hWnd, ::GetWindow(pGroup->GetTabDockBar()->m_hWnd, GW_CHILD));
    // Selecting the second tab brings its bar to the front.
    pTabWnd->SetSelection(1, true, true);
    EXPECT_EQ(m_bids.m_hWnd, ::GetWindow(pGroup->GetTabDockBar()->m_hWnd, GW_CHILD));

    // One visible tab: no strip, the bar takes the whole area.
    m_pFrame->ShowControlBar(&m_bids, FALSE, FALSE);
    Layout();
    EXPECT_FALSE(pTabWnd->IsWindowVisible());
    pGroup->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Height(), RectIn(m_history.m_hWnd, pGroup->m_hWnd).Height());
}

// The base theme with a settable extra space for a group's tab strip; it
// records what it was asked about.
class CStripSpaceTheme : public CExtPaintManager
{
public:
    bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd) override
    {
        s_bAskedAtBottom = bTabsAtBottom;
        s_pAskedFor = pTabWnd;
        if (s_nExtra < 0)
            return false;
        nGap = s_nExtra;
        return true;
    }
    static int s_nExtra; // < 0: the theme gives none
    static bool s_bAskedAtBottom;
    static CObject* s_pAskedFor;
};
int CStripSpaceTheme::s_nExtra = -1;
bool CStripSpaceTheme::s_bAskedAtBottom = false;
CObject* CStripSpaceTheme::s_pAskedFor = nullptr;

// A group's strip is as high as its tabs need, 2 pixels and the theme's
// extra space for group strips (4 where the theme gives none); the bars
// keep the rest. The theme is asked about the group's strip and where the
// tabs stand.
TEST_F(TabbedTest, StripTakesTheThemesExtraSpace)
{
    CRuntimeClass* pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    g_PaintManager.SetPaintManager(new CStripSpaceTheme);
    CStripSpaceTheme::s_nExtra = -1;
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    const auto StripHeight = [&](int nExtra) {
        CStripSpaceTheme::s_nExtra = nExtra;
        pGroup->RepositionClientWindow();
        return RectIn(pTabWnd->m_hWnd, pGroup->m_hWnd).Height();
    };
    const int hNone = StripHeight(-1);
    EXPECT_EQ(pTabWnd, CStripSpaceTheme::s_pAskedFor);
    EXPECT_TRUE(CStripSpaceTheme::s_bAskedAtBottom);
    EXPECT_EQ(hNone - 4 + 9, StripHeight(9));
    EXPECT_EQ(hNone - 4, StripHeight(0));
    CRect rcClient;
    pGroup->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Height() - (hNone - 4), RectIn(m_history.m_hWnd, pGroup->m_hWnd).Height());
    CStripSpaceTheme::s_nExtra = -1;
    InstallTheme(pSaved);
}

TEST_F(TabbedTest, TabsAtTop)
{
    CExtControlBar::g_bTabsAtTop = true;
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    EXPECT_EQ(0, pTabWnd->GetOrientation());
    CRect rcClient;
    pGroup->GetClientRect(&rcClient);
    const CRect rcStrip = RectIn(pTabWnd->m_hWnd, pGroup->m_hWnd);
    EXPECT_EQ(rcClient.top, rcStrip.top);
    EXPECT_EQ(rcStrip.bottom, RectIn(m_history.m_hWnd, pGroup->m_hWnd).top) << "the bars below the strip";
}

// A group narrowed by the central area below what its strip's buttons
// take (no length left for the tabs) keeps its strip as thick as its tabs
// need, at the bottom or the top, layout after layout, and as thick as
// when it had room: the strip measured its thickness from its own window
// then, and grew 7 pixels at each layout of the group.
class NarrowGroupTest : public TabbedTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(NarrowGroupTest, KeepsItsStripsThickness)
{
    const bool bAtTop = GetParam();
    CExtControlBar::g_bTabsAtTop = bAtTop;
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    const auto Check = [&](const char* pszWhen, int nStrip) {
        CRect rcClient;
        pGroup->GetClientRect(&rcClient);
        const CRect rcStrip = RectIn(pTabWnd->m_hWnd, pGroup->m_hWnd);
        EXPECT_EQ(nStrip, rcStrip.Height()) << pszWhen;
        EXPECT_EQ(bAtTop ? rcClient.top : rcClient.bottom, bAtTop ? rcStrip.top : rcStrip.bottom) << pszWhen;
        EXPECT_EQ(rcClient.Height() - nStrip, RectIn(m_history.m_hWnd, pGroup->m_hWnd).Height()) << pszWhen;
    };
    const int nStrip = RectIn(pTabWnd->m_hWnd, pGroup->m_hWnd).Height();
    ASSERT_GT(nStrip, 4);
    Check("with room", nStrip);
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 160, rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    CRect rcClient, rcItems;
    pGroup->GetClientRect(&rcClient);
    pTabWnd->CalcLayoutInRect(rcItems, rcClient);
    ASSERT_LE(pTabWnd->GetItemsArea().Width(), 0) << "no length left for the tabs: " << rcClient.Width();
    Check("narrowed", nStrip);
    for (int i = 0; i < 3; ++i)
    {
        pGroup->RepositionClientWindow();
        Layout();
        Check("laid out again", nStrip);
    }
    m_pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width(), rcFrame.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    Check("with room again", nStrip);
}

INSTANTIATE_TEST_SUITE_P(Strip, NarrowGroupTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "tabs_at_top" : "tabs_at_bottom");
});

// Hiding the selected bar selects the next visible one; showing a hidden
// bar selects it.
TEST_F(TabbedTest, HidingAndShowingMoveTheSelection)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    ASSERT_EQ(0, pTabWnd->GetSelection());
    m_pFrame->ShowControlBar(&m_history, FALSE, FALSE);
    Layout();
    EXPECT_FALSE(pTabWnd->GetItemAt(0)->IsVisible());
    EXPECT_EQ(&m_bids, pTabWnd->GetBarAt(pTabWnd->GetSelection(), true));
    m_pFrame->ShowControlBar(&m_history, TRUE, FALSE);
    Layout();
    EXPECT_TRUE(pTabWnd->GetItemAt(0)->IsVisible());
    EXPECT_EQ(0, pTabWnd->GetSelection());
}

// A group docked into another: its bars follow in tab order from the drop
// index, and the emptied group goes.
TEST_F(TabbedTest, GroupIntoGroupKeepsTheOrder)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    for (int i = 0; i < 2; ++i)
    {
        m_extra[i].m_sizeDockedH = CSize(400, 200);
        m_extra[i].m_sizeDockedV = CSize(200, 400);
        ASSERT_TRUE(MakeBar(m_extra[i], m_extraList[i], i == 0 ? "A" : "B", 4200 + i));
        ASSERT_TRUE(m_extra[i].DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, m_pFrame, true));
    }
    Layout();
    ASSERT_TRUE(m_extra[0].DockControlBarIntoTabbed(&m_extra[1]));
    Layout();
    CExtDynTabControlBar* pOther = m_extra[0].GetTabbedContainer();
    ASSERT_NE(nullptr, pOther);
    ASSERT_NE(pGroup, pOther);
    const HWND hOther = pOther->m_hWnd;
    ASSERT_TRUE(pGroup->DockControlBarIntoTabbed(pOther, 1));
    Layout();
    EXPECT_FALSE(::IsWindow(hOther)) << "the emptied group went";
    EXPECT_EQ((std::vector<CExtControlBar*>{&m_history, &m_extra[0], &m_extra[1], &m_bids}), TabBars(pGroup));
    for (CExtControlBar* pBar : TabBars(pGroup))
        EXPECT_EQ(pGroup, pBar->GetTabbedContainer());
}

// Temporary tabs preview a drop: they carry no bar of the group, and
// InsertBar takes them away before it docks.
TEST_F(TabbedTest, TemporaryTabs)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    m_extra[0].m_sizeDockedH = CSize(400, 200);
    ASSERT_TRUE(MakeBar(m_extra[0], m_extraList[0], "A", 4200));
    ASSERT_TRUE(m_extra[0].DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, m_pFrame, true));
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    pGroup->InsertBarTabs(&m_extra[0], 1, true);
    ASSERT_EQ(3, pTabWnd->GetItemCount());
    EXPECT_NE(0u, pTabWnd->GetItemAt(1)->GetStoredStyle() & CExtDynTabWnd::TAB_TEMPORARY);
    EXPECT_EQ(nullptr, pTabWnd->GetBarAt(1, true));
    EXPECT_EQ(&m_extra[0], pTabWnd->GetBarAt(1, false));
    std::vector<CControlBar*> arrBars;
    pGroup->GetTabDockBar()->CollectDockedBars(arrBars);
    EXPECT_EQ((std::vector<CControlBar*>{&m_history, &m_bids}), arrBars);
    pTabWnd->RemoveTemporaryTabs(true);
    EXPECT_EQ(2, pTabWnd->GetItemCount());

    pGroup->InsertBarTabs(&m_extra[0], 1, true);
    pGroup->InsertBar(&m_extra[0], 1);
    Layout();
    EXPECT_EQ((std::vector<CExtControlBar*>{&m_history, &m_extra[0], &m_bids}), TabBars(pGroup));
    EXPECT_FALSE(pTabWnd->HasTemporaryTabs());
    EXPECT_EQ(pGroup, m_extra[0].GetTabbedContainer());
}

// Ctrl+Page Down through real input: the next tab, wrapping from the last
// to the first; with one visible tab the key is eaten (the list under the
// focus does not page).
TEST_F(TabbedTest, CtrlPageDownCyclesAndIsEaten)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    m_pFrame->SetForegroundWindow();
    m_historyList.SetFocus();
    SettleTranslated();
    // The selection after each press.
    const int kSelectedAfter[] = {1, 0, 1};
    for (int nExpected : kSelectedAfter)
    {
        test_support::KeyPress(VK_NEXT, {VK_CONTROL});
        SettleTranslated();
        EXPECT_EQ(nExpected, pTabWnd->GetSelection());
    }
    // One visible tab.
    pTabWnd->SetSelection(0, true, true);
    m_pFrame->ShowControlBar(&m_bids, FALSE, FALSE);
    Layout();
    for (int i = 0; i < 30; ++i)
        m_historyList.AddString("row");
    m_historyList.SetCurSel(0);
    m_historyList.SetFocus();
    SettleTranslated();
    test_support::KeyPress(VK_NEXT, {VK_CONTROL});
    SettleTranslated();
    EXPECT_EQ(0, pTabWnd->GetSelection());
    EXPECT_EQ(0, m_historyList.GetCurSel()) << "the key was eaten";
}

// A double click on a tab floats that bar alone; with the layout locked it
// does nothing.
TEST_F(TabbedTest, DoubleClickFloatsOneBar)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    pTabWnd->UpdateTabWnd(true);
    CRect rcStrip;
    pTabWnd->GetClientRect(&rcStrip);
    CPoint ptTab(-1, -1);
    for (int x = 0; x < rcStrip.right && ptTab.x < 0; ++x)
        if (pTabWnd->ItemHitTest(CPoint(x, rcStrip.CenterPoint().y)) == 1)
            ptTab = CPoint(x + 4, rcStrip.CenterPoint().y);
    ASSERT_GE(ptTab.x, 0);
    const LPARAM lPoint = MAKELPARAM(ptTab.x, ptTab.y);
    CExtControlBar::g_bDockingLocked = true;
    pTabWnd->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
    test_support::PumpPending();
    EXPECT_FALSE(m_bids.IsFloating());
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "no menu opens either";
    CExtControlBar::g_bDockingLocked = false;
    m_bids.m_ptFloatPos = CPoint(320, 240);
    pTabWnd->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
    Layout();
    EXPECT_TRUE(m_bids.IsFloating());
    EXPECT_FALSE(m_history.IsFloating());
    EXPECT_EQ(CPoint(320, 240), ScreenRect(*m_bids.GetParentFrame()).TopLeft());
}

// A group floated by a double click on its caption docks back by a double
// click on its floating frame's caption, every bar where it was: the frame's
// caption shows the page in front, and that page (which docks nowhere but in
// its group) was toggled instead of the group, so the group stayed floating.
TEST_F(TabbedTest, AGroupFloatedByADoubleClickDocksBackByOne)
{
    // Each pair of presses comes as a double click however slow the
    // machine; the platform pairs only presses at one place.
    const DoubleClickTime doubleClickTime;
    const auto doubleClick = [](HWND hWnd, CPoint pt) {
        test_support::MoveOver(hWnd, pt);
        for (int i = 0; i < 2; ++i)
        {
            test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        SettleTranslated();
    };
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    const HWND hGroup = pGroup->m_hWnd;
    const CRect rcGroup = ScreenRect(*pGroup), rcHistory = ScreenRect(m_history), rcBids = ScreenRect(m_bids);
    CRect rcCaption = pGroup->GetCaptionRect();
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    rcCaption.OffsetRect(rcGroup.TopLeft());
    doubleClick(hGroup, CPoint(rcCaption.left + 8, rcCaption.CenterPoint().y));
    Layout();
    ASSERT_TRUE(pGroup->IsFloating());
    auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pGroup->GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    int bx = 0, by = 0, ch = 0;
    pMini->GetFrameMetrics(bx, by, ch);
    const CRect rcMini = ScreenRect(*pMini);
    // Away from the first point: the group floats where it was docked.
    doubleClick(pMini->m_hWnd, CPoint(rcMini.left + bx + 40, rcMini.top + by + ch / 2));
    Layout();
    // The stored layout applied makes the group anew.
    CExtDynTabControlBar* pBack = m_history.GetTabbedContainer();
    ASSERT_NE(nullptr, pBack) << "the group docked back";
    ASSERT_FALSE(pBack->IsFloating());
    EXPECT_EQ(pBack, m_bids.GetTabbedContainer());
    EXPECT_EQ(rcGroup, ScreenRect(*pBack));
    EXPECT_EQ(rcHistory, ScreenRect(m_history));
    EXPECT_EQ(rcBids, ScreenRect(m_bids));
}

// The caption of a floating group shows the selected bar's text and follows
// the selection.
TEST_F(TabbedTest, FloatingGroupCaptionFollowsTheSelection)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    pGroup->FloatControlBar(200, 160);
    Layout();
    auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pGroup->GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    CString sCaption;
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    pTabWnd->SetSelection(1, true, true);
    pMini->GetShownCaptionText(sCaption);
    EXPECT_STREQ("Lista de Lances", sCaption);
    EXPECT_EQ(&m_bids, pMini->FindSingleVisibleBar()) << "the group counts its selected page";
    pTabWnd->SetSelection(0, true, true);
    pMini->GetShownCaptionText(sCaption);
    EXPECT_STREQ("Histórico", sCaption);
}

// The texts of two tabs asked for one painting stay apart.
TEST_F(TabbedTest, TabTextsOfTwoBars)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    pTabWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const char* pszFirst = pTabWnd->QueryItemText(pTabWnd->GetItemAt(0));
    const char* pszSecond = pTabWnd->QueryItemText(pTabWnd->GetItemAt(1));
    EXPECT_STREQ("Histórico", pszFirst);
    EXPECT_STREQ("Lista de Lances", pszSecond);
}

} // namespace

namespace {

struct SeenEvent
{
    WORD nEventType;
    bool bPost;
    UINT nMsgID;
    HWND hWndSource;
    bool operator==(const SeenEvent& o) const
    {
        return nEventType == o.nEventType && bPost == o.bPost && nMsgID == o.nMsgID && hWndSource == o.hWndSource;
    }
};
std::vector<SeenEvent> g_seenEvents;

// The strip's context menu is announced to the frame (event 9) before and
// after it is filled with the group's bars; with the layout locked nothing
// is announced and no menu opens.
TEST_F(TabbedTest, ContextMenuIsAnnounced)
{
    CExtDynTabControlBar* pGroup = MakeGroup();
    ASSERT_NE(nullptr, pGroup);
    CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
    // The bars' commands in the frame's profile (the menu takes only known
    // commands).
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("dock3_tabbed_menu", m_hFrame));
    for (UINT nID : {static_cast<UINT>(ID_HISTORY), static_cast<UINT>(ID_BIDS)})
        ASSERT_NE(nullptr, g_CmdManager->AllocCommand("dock3_tabbed_menu", nID));
    g_seenEvents.clear();
    test_support::MessageRecorder recorder;
    recorder.SetFilter([](const test_support::RecordedMessage& m) {
        if (m.message != CExtControlBar::g_nMsgConstructPopupMenu)
            return false;
        auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(m.wParam);
        g_seenEvents.push_back(
            {pData->m_nEventType, pData->m_bPostNotification, pData->m_nMsgID, pData->m_pWndSource->GetSafeHwnd()});
        return true;
    });
    ASSERT_TRUE(recorder.Subclass(m_hFrame));
    CRect rcStrip;
    pTabWnd->GetWindowRect(&rcStrip);
    const LPARAM lPoint = MAKELPARAM(rcStrip.left + 6, rcStrip.top + 4);

    CExtControlBar::g_bDockingLocked = true;
    pTabWnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pTabWnd->m_hWnd), lPoint);
    test_support::PumpPending();
    EXPECT_TRUE(g_seenEvents.empty());
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    CExtControlBar::g_bDockingLocked = false;

    pTabWnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pTabWnd->m_hWnd), lPoint);
    test_support::PumpPending();
    const std::vector<SeenEvent> kExpected = {{9, false, WM_CONTEXTMENU, pTabWnd->m_hWnd},
                                              {9, true, WM_CONTEXTMENU, pTabWnd->m_hWnd}};
    EXPECT_EQ(kExpected, g_seenEvents);
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(2, pMenu->ItemGetCount());
    EXPECT_EQ(static_cast<UINT>(ID_HISTORY), pMenu->ItemGetCmdId(0));
    EXPECT_EQ(static_cast<UINT>(ID_BIDS), pMenu->ItemGetCmdId(1));
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::Settle();
    recorder.Unsubclass(m_hFrame);
    g_CmdManager->RemoveProfile("dock3_tabbed_menu", true);
}

struct QueryCase
{
    const char* pszName;
    WORD nKind;
    bool bFrame;  // the query is about the frame (else about a bar)
    bool bAnswer; // the tab strip says it takes no space
};

const QueryCase kQueryCases[] = {
    {"query about the frame", 1, true, true},
    {"layout pass", 0, true, false},
    {"query about another window", 1, false, false},
};

// A tab strip that answers the reposition query for frames (the MDI strips)
// is answered through docking's installed services.
TEST_F(TabbedTest, TabStripAnswersTheRepositionQuery)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    CExtTabWnd strip;
    ASSERT_TRUE(strip.Create(m_pFrame, CRect(0, 0, 100, 20), 4300));
    strip.m_bReflectQueryRepositionCalcEffect = true;
    for (const QueryCase& c : kQueryCases)
    {
        CRect rc(0, 0, 100, 100);
        CExtControlBar::BarQueryData query(c.nKind, c.bFrame ? static_cast<CWnd*>(m_pFrame) : &m_history, 0, 0xFFFF,
                                           AFX_IDW_PANE_FIRST, &rc, nullptr, true);
        strip.SendMessage(CExtControlBar::g_nMsgQueryRepositionCalcEffect, reinterpret_cast<WPARAM>(&query));
        EXPECT_EQ(c.bAnswer, query.GetAnswer()) << c.pszName;
    }
    strip.DestroyWindow();
}

// A menu torn off into a real bar: the steps the menu's drag runs float the
// bar in the toolkit's mini frame, which follows the cursor.
TEST_F(TabbedTest, TornOffMenuBarFloats)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    auto* pBar = dynamic_cast<CExtPopupMenuWnd::ITearOffBar*>(CWnd::FromHandlePermanent(m_bids.m_hWnd));
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->TearOffIsAttachedToFrame());
    EXPECT_FALSE(pBar->TearOffIsDockedOrReady());
    EXPECT_EQ(nullptr, pBar->TearOffGetFloatingFrame());
    pBar->TearOffShow(false);
    pBar->TearOffPrepareFloating();
    EXPECT_TRUE(pBar->TearOffIsDockedOrReady());
    const HWND hMini = pBar->TearOffGetFloatingFrame();
    ASSERT_NE(nullptr, hMini);
    pBar->TearOffFloatAt(CPoint(250, 210));
    EXPECT_EQ(hMini, pBar->TearOffGetFloatingFrame()) << "alone in its frame: the frame moves";
    pBar->TearOffShow(true);
    test_support::PumpPending();
    EXPECT_TRUE(pBar->TearOffIsVisible());
    EXPECT_TRUE(::IsWindowVisible(hMini));
    CRect rcMini;
    ::GetWindowRect(hMini, &rcMini);
    EXPECT_EQ(CPoint(250, 210), rcMini.TopLeft());
    EXPECT_TRUE(m_bids.IsFloating());
}

} // namespace

namespace {

// A tab of a group pressed and dragged (slowly or in one long move) takes
// its bar out of the group: the bar floats where it was dropped over the
// frame's middle and the other bar stays docked alone.
TEST_F(TabbedTest, DraggingATabTakesItsBarOutOfTheGroup)
{
    for (const int nSteps : {12, 1})
    {
        SCOPED_TRACE(testing::Message() << nSteps << " moves");
        if (m_history.GetSafeHwnd() != nullptr)
        {
            TearDown();
            SetUp();
        }
        CExtDynTabControlBar* pGroup = MakeGroup();
        ASSERT_NE(nullptr, pGroup);
        CExtDynTabWnd* pTabWnd = pGroup->GetTabWnd();
        pTabWnd->UpdateTabWnd(true);
        CRect rcStrip;
        pTabWnd->GetClientRect(&rcStrip);
        CPoint ptTab(-1, -1);
        for (int x = 0; x < rcStrip.right && ptTab.x < 0; ++x)
            if (pTabWnd->ItemHitTest(CPoint(x, rcStrip.CenterPoint().y)) == 1)
                ptTab = CPoint(x + 6, rcStrip.CenterPoint().y);
        ASSERT_GE(ptTab.x, 0);
        ASSERT_EQ(&m_bids, pTabWnd->GetBarAt(1, true));
        pTabWnd->ClientToScreen(&ptTab);
        CRect rcClient;
        m_pFrame->GetClientRect(&rcClient);
        m_pFrame->ClientToScreen(&rcClient);
        const CPoint ptDrop(rcClient.left + 120, rcClient.top + 150);
        // Each step reaches the windows before the next, as a hand's moves
        // do (moves queued at once would merge into one).
        test_support::StepScript script;
        script.Add([&] { test_support::MouseMoveTo(ptTab); });
        script.AddUntil([&] { return test_support::PointerOver(pTabWnd->m_hWnd, ptTab); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        for (int i = 1; i <= nSteps; ++i)
            script.Add([&, i] {
                test_support::MouseMoveTo(
                    CPoint(ptTab.x + (ptDrop.x - ptTab.x) * i / nSteps, ptTab.y + (ptDrop.y - ptTab.y) * i / nSteps));
            });
        script.Add([&] { test_support::MouseMoveTo(CPoint(ptDrop.x + 1, ptDrop.y)); });
        script.AddUntil([&] { return CExtControlBar::GetDraggedBar() == &m_bids; });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Run();
        ASSERT_FALSE(script.TimedOut()) << "the tab's bar is dragged";
        SettleTranslated();
        Layout();
        EXPECT_TRUE(m_bids.IsFloating()) << "the dragged bar floats";
        EXPECT_EQ(nullptr, m_bids.GetTabbedContainer());
        EXPECT_FALSE(m_history.IsFloating());
        EXPECT_EQ(nullptr, m_history.GetTabbedContainer()) << "the group of one bar gives way to it";
        EXPECT_TRUE(m_history.IsWindowVisible());
    }
}

// A click, and a click with a slip of a few pixels, on a floating group's
// caption leave the group whole where it was; a double click docks it back
// whole.
TEST_F(TabbedTest, AClickOnAFloatingGroupsCaptionKeepsTheGroup)
{
    // The double click's two presses are one however slow the machine; the
    // other clicks stand apart from the press before.
    const DoubleClickTime doubleClickTime;
    for (const int nMetric : {0, 1})
    {
        SCOPED_TRACE(nMetric == 0 ? "tracking mode" : "marker mode");
        if (m_history.GetSafeHwnd() != nullptr)
        {
            TearDown();
            SetUp();
        }
        const int nSavedMetric = CExtControlBar::g_nDockingMetricOverride;
        CExtControlBar::g_nDockingMetricOverride = nMetric;
        CExtDynTabControlBar* pGroup = MakeGroup();
        ASSERT_NE(nullptr, pGroup);
        pGroup->FloatControlBar(200, 160);
        Layout();
        auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pGroup->GetParentFrame());
        ASSERT_NE(nullptr, pMini);
        const CRect rcMini = ScreenRect(*pMini);
        int bx = 0, by = 0, ch = 0;
        pMini->GetFrameMetrics(bx, by, ch);
        const CPoint ptStill(rcMini.left + bx + 20, rcMini.top + by + ch / 2);
        ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptStill.x, ptStill.y)));
        ASSERT_EQ(pMini->m_hWnd, ::WindowFromPoint(ptStill)) << "the caption is the floating frame's";
        // A still click, clicks whose pointer slips inside the system's drag
        // rectangle (SM_CXDRAG by SM_CYDRAG on either side), and last a
        // double click.
        const int cx = ::GetSystemMetrics(SM_CXDRAG);
        const int cy = ::GetSystemMetrics(SM_CYDRAG);
        const struct
        {
            int nClicks;
            CSize slip;
        } cases[] = {{1, {0, 0}}, {1, {1, 0}}, {1, {2, 1}}, {1, {cx, -cy}}, {2, {0, 0}}};
        int nCase = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.nClicks << " click(s), slip " << c.slip.cx << "," << c.slip.cy);
            // Two clicks in a row at one place would make a double click.
            const CPoint ptCaption = ptStill + CSize(40 * (nCase++ % 2), 0);
            ASSERT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
            // Each step reaches the windows before the next, as a hand's do.
            test_support::StepScript script;
            script.Add([&] { test_support::MouseMoveTo(ptCaption); });
            script.AddUntil([&] { return test_support::PointerOver(pMini->m_hWnd, ptCaption); });
            for (int i = 0; i < c.nClicks; ++i)
            {
                script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
                if (c.slip != CSize(0, 0))
                    script.Add([&] { test_support::MouseMoveTo(ptCaption + c.slip); });
                script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
            }
            script.Run(nullptr, 20);
            ASSERT_FALSE(script.TimedOut());
            Layout();
            ASSERT_EQ(pGroup, m_history.GetTabbedContainer());
            ASSERT_EQ(pGroup, m_bids.GetTabbedContainer());
            if (c.nClicks == 2)
            {
                EXPECT_FALSE(pGroup->IsFloating()) << "docked back";
                EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT), pGroup->GetDockBarId());
                break;
            }
            ASSERT_TRUE(::IsWindow(pMini->m_hWnd));
            EXPECT_EQ(pMini, pGroup->GetParentFrame());
            EXPECT_EQ(rcMini, ScreenRect(*pMini)) << "where it was";
        }
        CExtControlBar::g_nDockingMetricOverride = nSavedMetric;
    }
}

} // namespace
