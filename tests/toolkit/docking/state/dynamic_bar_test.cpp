// Dynamic bars: the site found through its message, the state transitions,
// the options menu per document mode and under the layout lock, the command
// mapping, SerializeState, the close buttons of the document area's strip,
// the dynamic tabbed group's Options button and the MDI document round trip.
#include "tests/toolkit/docking/docking_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/docking/docking_ids.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/state/dynamic_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <memory>
#include <vector>

namespace dynamic_bar_test {

using namespace docking_test;

constexpr UINT ID_DYN = 40100;

// The command ids of a menu, in order.
std::vector<UINT> OptionIds(CExtPopupMenuWnd& menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < menu.ItemGetCount(); ++i)
        ids.push_back(menu.ItemGetCmdId(i));
    return ids;
}

class DynamicBarTest : public DockingFixture
{
protected:
    void SetUp() override
    {
        DockingFixture::SetUp();
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame));
        ASSERT_TRUE(m_site.Install(m_pFrame));
        m_pBar = m_site.CreateDynamicBar(ID_DYN, "Dinâmica");
        ASSERT_NE(nullptr, m_pBar);
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE, CRect(), m_pBar, 1));
        ASSERT_TRUE(m_pBar->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
        Layout();
    }
    std::unique_ptr<CExtPopupMenuWnd> FilledOptions()
    {
        auto pMenu = std::make_unique<CExtPopupMenuWnd>();
        pMenu->InitPopupMenu(m_pBar->m_hWnd);
        EXPECT_TRUE(m_pBar->OnInsertDynamicBarCommandIntoPopupMenu(pMenu.get(), m_pBar->m_hWnd, nullptr));
        return pMenu;
    }

    CExtDynamicBarSite m_site;
    CExtDynamicControlBar* m_pBar = nullptr;
    CListBox m_list;
};

// The bar finds its site through the message; other windows find none.
TEST_F(DynamicBarTest, SiteIsFoundThroughItsMessage)
{
    EXPECT_EQ(&m_site, CExtDynamicBarSite::FindFromWnd(m_pBar));
    EXPECT_EQ(&m_site, CExtDynamicBarSite::FindFromHwnd(m_list.m_hWnd));
    EXPECT_EQ(&m_site, m_pBar->GetBarSite());
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(nullptr, CExtDynamicBarSite::FindFromWnd(&other));
    other.DestroyWindow();
    ASSERT_EQ(1u, m_site.GetBars().size());
}

// A registration that failed leaves the number 0, which matches no message:
// WM_NULL sent to the frame is not taken for the site's message.
TEST_F(DynamicBarTest, AFailedRegistrationMatchesNoMessage)
{
    ASSERT_NE(0, ::SendMessage(m_pFrame->m_hWnd, CExtDynamicBarSite::g_nMsgFindDynamicBarSite, 0, 0));
    const UINT nSaved = CExtDynamicBarSite::g_nMsgFindDynamicBarSite;
    CExtDynamicBarSite::g_nMsgFindDynamicBarSite = 0;
    const LRESULT lResult = ::SendMessage(m_pFrame->m_hWnd, WM_NULL, 0, 0);
    CExtDynamicBarSite::g_nMsgFindDynamicBarSite = nSaved;
    EXPECT_EQ(0, lResult);
}

// BarStateSet (3, false) docks and hides; Hide keeps the state and sets
// the hidden bit; the options commands map to the transitions.
TEST_F(DynamicBarTest, StatesAndCommands)
{
    EXPECT_TRUE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_AUTO_HIDDEN, false));
    bool bVisible = true;
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, m_pBar->BarStateGet(&bVisible));
    EXPECT_FALSE(bVisible);
    EXPECT_FALSE(m_pBar->IsVisible());
    EXPECT_FALSE(m_pBar->IsFloating());

    m_pBar->SendMessage(WM_COMMAND, ID_EXT_DYN_BAR_DOCKABLE);
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, m_pBar->BarStateGet(&bVisible));
    EXPECT_TRUE(bVisible);
    EXPECT_TRUE(m_pBar->IsVisible());
    m_pBar->SendMessage(WM_COMMAND, ID_EXT_DYN_BAR_HIDE);
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, m_pBar->BarStateGet(&bVisible));
    EXPECT_FALSE(bVisible);
    EXPECT_NE(0u, m_pBar->m_dwStateFlags & CExtDynamicControlBar::STATE_FLAG_HIDDEN);

    // A document request without document mode is refused and changes
    // nothing.
    EXPECT_FALSE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, m_pBar->BarStateGet());

    m_pBar->SendMessage(WM_COMMAND, ID_EXT_DYN_BAR_FLOATING);
    EXPECT_EQ(CExtDynamicControlBar::STATE_FLOATING, m_pBar->BarStateGet(&bVisible));
    EXPECT_TRUE(m_pBar->IsFloating());
    EXPECT_TRUE(bVisible);
}

// The options menu by document mode: no document items in mode 0, only
// "MDI Document" in mode 1, only "Tabbed Document" in modes 2 and 3; the
// radio mark on the current state.
TEST_F(DynamicBarTest, OptionsMenuPerDocumentMode)
{
    struct Case
    {
        int nMode;
        std::vector<UINT> ids;
    };
    const Case cases[] = {
        {0, {30380, 30379, 30383, 30384}},
        {1, {30380, 30379, 30382, 30383, 30384}},
        {2, {30380, 30379, 30381, 30383, 30384}},
        {3, {30380, 30379, 30381, 30383, 30384}},
    };
    for (const Case& c : cases)
    {
        m_site.SetDocumentMode(c.nMode);
        auto pMenu = FilledOptions();
        EXPECT_EQ(c.ids, OptionIds(*pMenu)) << "mode " << c.nMode;
        const int nDockable = pMenu->ItemFindByCmdId(ID_EXT_DYN_BAR_DOCKABLE);
        ASSERT_GE(nDockable, 0);
        EXPECT_TRUE(pMenu->ItemGetAt(nDockable).IsRadio());
        EXPECT_FALSE(pMenu->ItemGetAt(pMenu->ItemFindByCmdId(ID_EXT_DYN_BAR_FLOATING)).IsRadio());
        EXPECT_STREQ("&Floating", pMenu->ItemGetText(0));
    }
    // Without a site nothing is filled.
    CExtDynamicControlBar lone;
    CExtPopupMenuWnd menu;
    EXPECT_FALSE(lone.OnInsertDynamicBarCommandIntoPopupMenu(&menu, nullptr, nullptr));
}

// With the layout locked Hide is disabled and the window's SC_CLOSE item
// (with the separator before it) goes.
TEST_F(DynamicBarTest, LockedLayoutDisablesHideAndRemovesClose)
{
    auto pMenu = std::make_unique<CExtPopupMenuWnd>();
    pMenu->InitPopupMenu(m_pBar->m_hWnd);
    pMenu->ItemInsertSpecial(SC_MOVE, -1, "Mover");
    pMenu->ItemInsert(ID_SEPARATOR);
    pMenu->ItemInsertSpecial(SC_CLOSE, -1, "Fechar");
    CExtControlBar::g_bDockingLocked = true;
    ASSERT_TRUE(m_pBar->OnInsertDynamicBarCommandIntoPopupMenu(pMenu.get(), m_pBar->m_hWnd, nullptr));
    CExtControlBar::g_bDockingLocked = false;
    EXPECT_EQ(-1, pMenu->ItemFindByCmdId(SC_CLOSE));
    const std::vector<UINT> ids = OptionIds(*pMenu);
    EXPECT_EQ((std::vector<UINT>{SC_MOVE, 0, 30380, 30379, 30383, 30384}), ids);
    EXPECT_FALSE(pMenu->ItemGetAt(pMenu->ItemFindByCmdId(ID_EXT_DYN_BAR_HIDE)).IsEnabled());
    EXPECT_FALSE(pMenu->ItemGetAt(pMenu->ItemFindByCmdId(ID_EXT_DYN_BAR_FLOATING)).IsEnabled());
}

// A theme whose disabled icon images are filled with its colour.
class CDisabledFillTheme : public CExtPaintManager
{
public:
    CDisabledFillTheme() : m_clrFill(s_clrNext) {}
    bool GenerateDisabledIcon(CExtCmdIcon* pIcon) override
    {
        return pIcon->m_bmpDisabled.CreateFilled(m_clrFill, pIcon->GetSize());
    }
    static COLORREF s_clrNext;
    const COLORREF m_clrFill;
};
COLORREF CDisabledFillTheme::s_clrNext = RGB(0, 0, 0);

// When another theme is installed the bar's icon forgets the disabled image
// the old theme made: the next one is the new theme's.
TEST_F(DynamicBarTest, IconFollowsTheThemeChange)
{
    CRuntimeClass* pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    ASSERT_TRUE(m_pBar->m_icon.m_bmpNormal.CreateFilled(RGB(0, 128, 0), CSize(16, 16)));
    const auto DisabledColour = [this] {
        return m_pBar->m_icon.GetStateImage(CExtCmdIcon::STATE_DISABLED, g_PaintManager.CurrentPaintManager())
            .GetPixelColor(8, 8);
    };
    CDisabledFillTheme::s_clrNext = RGB(200, 0, 0);
    g_PaintManager.SetPaintManager(new CDisabledFillTheme);
    EXPECT_EQ(RGB(200, 0, 0), DisabledColour());
    CDisabledFillTheme::s_clrNext = RGB(0, 0, 200);
    g_PaintManager.SetPaintManager(new CDisabledFillTheme);
    EXPECT_EQ(RGB(0, 0, 200), DisabledColour());
    m_pBar->m_icon.Empty();
    InstallTheme(pSaved);
}

// SerializeState: four DWORDs out and back; a state outside the four is
// refused and changes nothing.
TEST_F(DynamicBarTest, SerializeStateRoundTrip)
{
    m_pBar->m_nBarState = CExtDynamicControlBar::STATE_DOCUMENT;
    m_pBar->m_dwStateFlags = 1;
    m_pBar->m_nDocMenuId = 321;
    m_pBar->m_bDocAccelerators = TRUE;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_pBar->SerializeState(ar);
        ar.Close();
    }
    ASSERT_EQ(16u, file.GetLength());
    DWORD dw[4] = {};
    file.SeekToBegin();
    file.Read(dw, sizeof(dw));
    EXPECT_EQ(2u, dw[0]);
    EXPECT_EQ(1u, dw[1]);
    EXPECT_EQ(321u, dw[2]);
    EXPECT_EQ(1u, dw[3]);

    CExtDynamicControlBar other;
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        other.SerializeState(ar);
    }
    EXPECT_EQ(2, other.m_nBarState);
    EXPECT_EQ(1u, other.m_dwStateFlags);
    EXPECT_EQ(321u, other.m_nDocMenuId);
    EXPECT_TRUE(other.m_bDocAccelerators);

    dw[0] = 9;
    CMemFile bad(reinterpret_cast<BYTE*>(dw), sizeof(dw));
    CExtDynamicControlBar third;
    bool bRefused = false;
    try
    {
        CArchive ar(&bad, CArchive::load);
        third.SerializeState(ar);
    }
    catch (CArchiveException* e)
    {
        bRefused = true;
        e->Delete();
    }
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, third.m_nBarState);
}

// The dynamic Options button: the frame hears event 15 (from the bar, with
// WM_NCLBUTTONDOWN and the button) before the menu is filled and after; the
// menu holds the bar's options, centred on the button.
TEST_F(DynamicBarTest, OptionsButtonAnnouncesEvent15AroundTheOptions)
{
    CExtDynamicBarNcAreaButtonMenu* pButton = nullptr;
    for (CExtBarNcAreaButton* p : m_pBar->m_arrNcButtons)
        if (auto* pMenuButton = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonMenu, p))
            pButton = pMenuButton;
    ASSERT_NE(nullptr, pButton);
    pButton->SetRect(CRect(100, 4, 114, 18));
    struct Seen
    {
        WORD nEvent;
        bool bPost;
        HWND hWndSource;
        UINT nMsg;
        CObject* pObject;
        int nItems;
    };
    std::vector<Seen> seen;
    test_support::MessageRecorder recorder;
    recorder.SetFilter([&seen](const test_support::RecordedMessage& m) {
        if (m.message != CExtControlBar::g_nMsgConstructPopupMenu)
            return false;
        auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(m.wParam);
        seen.push_back({pData->m_nEventType, pData->m_bPostNotification, pData->m_pWndSource->GetSafeHwnd(),
                        pData->m_nMsgID, pData->m_pObjectSource, pData->m_pPopup->ItemGetCount()});
        return true;
    });
    ASSERT_TRUE(recorder.Subclass(m_hFrame));
    EXPECT_TRUE(pButton->OnClick(CPoint(107, 10)));
    recorder.Unsubclass(m_hFrame);
    ASSERT_EQ(2u, seen.size());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(15, seen[i].nEvent);
        EXPECT_EQ(i == 1, seen[i].bPost);
        EXPECT_EQ(m_pBar->m_hWnd, seen[i].hWndSource);
        EXPECT_EQ(static_cast<UINT>(WM_NCLBUTTONDOWN), seen[i].nMsg);
        EXPECT_EQ(static_cast<CObject*>(pButton), seen[i].pObject);
    }
    EXPECT_EQ(0, seen[0].nItems) << "announced before the options are put in";
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(pMenu->ItemGetCount(), seen[1].nItems);
    EXPECT_EQ((std::vector<UINT>{30380, 30379, 30383, 30384}), OptionIds(*pMenu));
    CRect rcBar, rcMenu, rcOverlap;
    m_pBar->GetWindowRect(&rcBar);
    pMenu->GetWindowRect(&rcMenu);
    CRect rcButton(100, 4, 114, 18);
    rcButton.OffsetRect(rcBar.TopLeft());
    rcButton.InflateRect(1, 1);
    EXPECT_FALSE(rcOverlap.IntersectRect(rcMenu, rcButton)) << "the button stays free";
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// A dragged dynamic bar that floats is moved, never docked: released over
// the frame's left edge it still floats, where a plain floating bar dragged
// the same way docks at that edge.
TEST_F(DynamicBarTest, FloatingDynamicBarIsNotDockedByADrag)
{
    const int nSavedMetric = CExtControlBar::g_nDockingMetricOverride;
    CExtControlBar::g_nDockingMetricOverride = 0; // outlines, no markers
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    m_pFrame->ClientToScreen(&rcClient);
    m_history.FloatControlBar(rcClient.left + 260, rcClient.top + 200);
    ASSERT_TRUE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_FLOATING, true));
    test_support::Settle();
    const CPoint ptEdge(rcClient.left + 4, rcClient.CenterPoint().y);
    struct Row
    {
        CExtControlBar* pBar;
        bool bFloatsAfter;
    };
    // The plain bar first: its drop leaves the edge free of floating frames.
    for (const Row& r : {Row{&m_history, false}, Row{m_pBar, true}})
    {
        SCOPED_TRACE(r.pBar == m_pBar ? "dynamic bar" : "plain bar");
        ASSERT_TRUE(r.pBar->IsFloating());
        ::SetCursorPos(ptEdge.x, ptEdge.y);
        // The release is waiting when the drag starts (no threshold).
        r.pBar->PostMessage(WM_LBUTTONUP);
        r.pBar->TrackDragging(ptEdge, CPoint(10, 10), 0, 0);
        test_support::PumpPending();
        EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
        EXPECT_EQ(r.bFloatsAfter, r.pBar->IsFloating() != FALSE);
    }
    EXPECT_EQ(static_cast<int>(AFX_IDW_DOCKBAR_LEFT), m_history.m_pDockBar->GetDlgCtrlID());
    CExtControlBar::g_nDockingMetricOverride = nSavedMetric;
}

// In tab-page document mode the document's tab leads back to its bar: the
// tab services know the container and the page, and dragging that tab
// takes the bar out of its document as a floating bar (released away from
// the frame, it floats with its client window back inside). Another page's
// tab drags as a tab.
TEST_F(DynamicBarTest, DocumentPageLeadsBackToItsBarAndItsDragFloatsIt)
{
    auto* pContainer = new CExtTabPageContainerWnd;
    ASSERT_TRUE(pContainer->Create(m_pFrame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST));
    m_site.SetTabPageContainer(pContainer);
    m_site.SetDocumentMode(CExtDynamicBarSite::DOC_MODE_TAB_PAGES_ALT);
    const HWND hOther =
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hFrame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pContainer->AppendPageHwnd(hOther, nullptr, "Outra"));
    Layout();
    ASSERT_TRUE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
    test_support::PumpPending();
    CExtTabWnd* pStrip = pContainer->GetSafeTabWnd();
    ASSERT_EQ(2, pContainer->GetPageCount());
    ASSERT_EQ(m_list.m_hWnd, pContainer->GetPageHwnd(0)) << "a new document page goes first";
    EXPECT_EQ(m_pBar, CExtDynamicControlBar::FromDocumentPage(pStrip, 0));
    EXPECT_EQ(nullptr, CExtDynamicControlBar::FromDocumentPage(pStrip, 1));
    CExtTabWndSiteServices& tabs = CExtServices::Get<CExtTabWndSiteServices>();
    EXPECT_TRUE(tabs.IsDocumentAreaContainer(m_pFrame, pContainer));
    EXPECT_TRUE(tabs.IsDocumentAreaPage(m_pFrame, m_list.m_hWnd));
    EXPECT_FALSE(tabs.IsDocumentAreaPage(m_pFrame, hOther));
    EXPECT_FALSE(tabs.TakeOverTabDrag(pStrip, 1, hOther));

    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    ::SetCursorPos(rcFrame.right + 80, rcFrame.top + 120);
    m_pBar->PostMessage(WM_LBUTTONUP);
    EXPECT_TRUE(tabs.TakeOverTabDrag(pStrip, 0, m_list.m_hWnd));
    test_support::PumpPending();
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedBar());
    EXPECT_TRUE(m_pBar->IsFloating());
    EXPECT_EQ(m_pBar->m_hWnd, ::GetParent(m_list.m_hWnd));
    EXPECT_EQ(1, pContainer->GetPageCount());
    EXPECT_TRUE(m_site.GetDocumentList().empty());
    EXPECT_EQ(nullptr, CExtDynamicControlBar::FromDocumentPage(pStrip, 0));

    // A bar that may not be dragged out of its document answers false.
    ASSERT_TRUE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
    m_pBar->m_bDocumentDragAllowed = false;
    EXPECT_FALSE(tabs.TakeOverTabDrag(pStrip, 0, m_list.m_hWnd));
    EXPECT_EQ(m_list.m_hWnd, pContainer->GetPageHwnd(0));
    m_pBar->m_bDocumentDragAllowed = true;
    m_site.SetTabPageContainer(nullptr);
}

// The buttons of the document area's strip: a tab's own close button and
// the strip's close button each close the bar whose page they close (the
// bar keeps its document state, hidden, with its client window back inside);
// on a page that no bar shows the close button does nothing.
TEST_F(DynamicBarTest, DocumentStripCloseButtonsCloseTheirBars)
{
    auto* pContainer = new CExtTabPageContainerWnd;
    ASSERT_TRUE(pContainer->Create(m_pFrame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST));
    m_site.SetTabPageContainer(pContainer);
    m_site.SetDocumentMode(CExtDynamicBarSite::DOC_MODE_TAB_PAGES_ALT);
    const HWND hOther =
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hFrame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pContainer->AppendPageHwnd(hOther, nullptr, "Outra"));
    CExtDynamicControlBar* pSecond = m_site.CreateDynamicBar(ID_DYN + 1, "Segunda");
    ASSERT_NE(nullptr, pSecond);
    CListBox secondList;
    ASSERT_TRUE(secondList.Create(WS_CHILD | WS_VISIBLE, CRect(), pSecond, 1));
    ASSERT_TRUE(pSecond->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true));
    Layout();
    ASSERT_TRUE(m_pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
    ASSERT_TRUE(pSecond->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
    CExtTabWnd* pStrip = pContainer->GetSafeTabWnd();
    ASSERT_NE(nullptr, pStrip);
    pStrip->ModifyTabStyle(0, TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED);
    pStrip->ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS, true);
    Layout();
    pStrip->UpdateTabWnd(true);
    ASSERT_EQ(3, pContainer->GetPageCount());
    ASSERT_EQ(secondList.m_hWnd, pContainer->GetPageHwnd(0));
    ASSERT_EQ(m_list.m_hWnd, pContainer->GetPageHwnd(1));
    ASSERT_EQ(0, pContainer->GetSelectedPageIndex());

    struct Row
    {
        const char* pszButton;
        int nItemClose; // the tab whose own close button is clicked, -1: the strip's
        CExtDynamicControlBar* pClosed;
        CListBox* pList;
        int nPagesAfter;
    };
    const Row rows[] = {
        {"first bar's tab (not selected)", 1, m_pBar, &m_list, 2},
        {"strip, second bar selected", -1, pSecond, &secondList, 1},
        {"strip, a page of no bar", -1, nullptr, nullptr, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.pszButton);
        pStrip->RecalcLayout();
        CRect rc = r.nItemClose >= 0 ? pStrip->GetItemAt(r.nItemClose)->GetCloseButtonRect()
                                     : pStrip->GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON);
        ASSERT_FALSE(rc.IsRectEmpty());
        pStrip->ClientToScreen(&rc);
        MouseMoveTo(rc.CenterPoint());
        MouseButton(true);
        MouseButton(false);
        test_support::PumpUntil([&] { return pContainer->GetPageCount() == r.nPagesAfter && r.pClosed != nullptr; },
                                r.pClosed != nullptr ? 2000 : 300);
        test_support::PumpPending();
        EXPECT_EQ(r.nPagesAfter, pContainer->GetPageCount());
        if (r.pClosed == nullptr)
        {
            EXPECT_EQ(hOther, pContainer->GetPageHwnd(0));
            EXPECT_TRUE(::IsWindowVisible(hOther));
            continue;
        }
        bool bVisible = true;
        EXPECT_EQ(CExtDynamicControlBar::STATE_DOCUMENT, r.pClosed->BarStateGet(&bVisible));
        EXPECT_FALSE(bVisible);
        EXPECT_EQ(r.pClosed->m_hWnd, ::GetParent(r.pList->m_hWnd));
        EXPECT_FALSE(r.pClosed->IsVisible());
        EXPECT_FALSE(m_site.DocumentListFind(r.pClosed));
    }
    EXPECT_TRUE(m_site.GetDocumentList().empty());
    MouseMoveTo(CPoint(5, 5));
    m_site.SetTabPageContainer(nullptr);
}

// A site that gives the frame dynamic tabbed groups when it asks for one.
class CGroupingSite : public CExtDynamicBarSite
{
public:
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override
    {
        if (nMessage == CExtControlBar::g_nMsgCreateTabbedBar)
            *reinterpret_cast<CExtDynTabControlBar**>(wParam) = new CExtDynamicTabbedControlBar;
        return CExtDynamicBarSite::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    }
};

// A dynamic tabbed group: it takes docked dynamic bars and plain bars, not a
// floating dynamic bar; its caption has the dynamic bars' buttons, and its
// Options button shows only while the selected tab's bar is a dynamic one,
// whose options it offers. Picking one acts on that bar alone.
class DynamicGroupTest : public DockingFixture
{};

TEST_F(DynamicGroupTest, OptionsServeOnlyTheSelectedBar)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame));
    CGroupingSite site;
    ASSERT_TRUE(site.Install(m_pFrame));
    CExtDynamicControlBar* pFirst = site.CreateDynamicBar(ID_DYN, "Primeira");
    CExtDynamicControlBar* pSecond = site.CreateDynamicBar(ID_DYN + 1, "Segunda");
    CExtDynamicControlBar* pLoose = site.CreateDynamicBar(ID_DYN + 2, "Solta");
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr && pLoose != nullptr);
    CListBox lists[3];
    CExtDynamicControlBar* bars[3] = {pFirst, pSecond, pLoose};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(lists[i].Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(), bars[i], 1));
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "Histórico", ID_HISTORY));
    ASSERT_TRUE(pFirst->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, m_pFrame, true));
    ASSERT_TRUE(pLoose->BarStateSet(CExtDynamicControlBar::STATE_FLOATING, true));
    ASSERT_TRUE(pFirst->DockControlBarIntoTabbed(pSecond, -1, m_pFrame, true));
    auto* pGroup = DYNAMIC_DOWNCAST(CExtDynamicTabbedControlBar, pFirst->GetTabbedContainer());
    ASSERT_NE(nullptr, pGroup);
    EXPECT_FALSE(pFirst->DockControlBarIntoTabbed(pLoose, -1, m_pFrame, true)) << "a floating dynamic bar";
    ASSERT_TRUE(pFirst->DockControlBarIntoTabbed(&m_history, -1, m_pFrame, true)) << "a plain bar";
    Layout();
    ASSERT_EQ(pGroup, m_history.GetTabbedContainer());
    pGroup->NcButtonsReposition();
    ASSERT_EQ(3u, pGroup->m_arrNcButtons.size());
    EXPECT_TRUE(pGroup->m_arrNcButtons[0]->IsKindOf(RUNTIME_CLASS(CExtDynamicBarNcAreaButtonClose)));
    EXPECT_TRUE(pGroup->m_arrNcButtons[1]->IsKindOf(RUNTIME_CLASS(CExtDynamicBarNcAreaButtonAutoHide)));
    auto* pOptions = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonMenu, pGroup->m_arrNcButtons[2]);
    ASSERT_NE(nullptr, pOptions);

    CExtDynTabWnd* pTabs = pGroup->GetTabWnd();
    auto clickTabOf = [&](CExtControlBar* pBar) {
        int nTab = -1;
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetBarAt(i, true) == pBar)
                nTab = i;
        ASSERT_GE(nTab, 0);
        pTabs->RecalcLayout();
        CRect rc = pTabs->GetItemAt(nTab)->GetItemRect();
        pTabs->ClientToScreen(&rc);
        MouseMoveTo(rc.CenterPoint());
        MouseButton(true);
        MouseButton(false);
        EXPECT_TRUE(test_support::PumpUntil([&] { return pGroup->GetSelectedBar() == pBar; }, 5000));
        MouseMoveTo(CPoint(5, 5));
        test_support::PumpPending();
    };
    clickTabOf(&m_history);
    EXPECT_FALSE(pOptions->IsVisible()) << "a plain bar selected";
    clickTabOf(pFirst);
    EXPECT_TRUE(pOptions->IsVisible());
    EXPECT_EQ(pFirst, pOptions->GetFocusBar());

    // The Options button clicked: the menu is the first bar's (its commands
    // go to it, the focus goes into it); "&Floating" picked floats it and
    // nothing else.
    m_pFrame->SetFocus();
    pGroup->NcButtonsReposition();
    const CPoint ptOptions = pOptions->GetRect().CenterPoint() + ScreenRect(*pGroup).TopLeft();
    MouseMoveTo(ptOptions);
    MouseButton(true);
    MouseButton(false);
    ASSERT_TRUE(test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }, 5000));
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    EXPECT_EQ(pFirst->m_hWnd, pMenu->GetCmdReceiverHwnd());
    EXPECT_EQ(lists[0].m_hWnd, ::GetFocus()) << "the focus went into the selected bar";
    EXPECT_EQ((std::vector<UINT>{30380, 30379, 30383, 30384}), OptionIds(*pMenu));
    // The menu takes keys once it has finished showing.
    ASSERT_TRUE(
        test_support::PumpUntil([pMenu] { return pMenu->IsWindowVisible() && pMenu->IsAnimationFinished(); }, 5000));
    KeyPress('F');
    EXPECT_TRUE(test_support::PumpUntil([&] { return pFirst->IsFloating() != FALSE; }, 5000));
    test_support::PumpPending();
    EXPECT_EQ(CExtDynamicControlBar::STATE_FLOATING, pFirst->BarStateGet());
    EXPECT_EQ(nullptr, pFirst->GetTabbedContainer());
    EXPECT_EQ(CExtDynamicControlBar::STATE_DOCKED, pSecond->BarStateGet());
    EXPECT_EQ(pGroup, pSecond->GetTabbedContainer());
    EXPECT_EQ(pGroup, m_history.GetTabbedContainer());
    MouseMoveTo(CPoint(5, 5));
    for (CListBox& list : lists)
        list.DestroyWindow();
}

// The MDI document mode: the client window goes into an MDI child frame and
// the bar heads the document list; docking it again brings the window back
// and the child frame goes.
class MdiFrame : public CMDIFrameWnd
{};

TEST(DynamicBarMdiTest, MdiDocumentRoundTrip)
{
    auto* pFrame = new MdiFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW));
    const HWND hFrame = pFrame->m_hWnd;
    pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    {
        CExtDynamicBarSite site;
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame));
        ASSERT_TRUE(site.Install(pFrame));
        site.SetDocumentMode(CExtDynamicBarSite::DOC_MODE_MDI);
        CExtDynamicControlBar* pBar = site.CreateDynamicBar(ID_DYN, "Dinâmica");
        ASSERT_NE(nullptr, pBar);
        CListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(), pBar, 1));
        ASSERT_TRUE(pBar->DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, pFrame, true));
        pFrame->RecalcLayout();

        ASSERT_TRUE(pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCUMENT, true));
        test_support::PumpPending();
        CMDIChildWnd* pDoc = pFrame->MDIGetActive();
        ASSERT_NE(nullptr, pDoc);
        EXPECT_EQ(pDoc->m_hWnd, ::GetParent(list.m_hWnd));
        EXPECT_FALSE(pBar->IsVisible());
        ASSERT_EQ(1u, site.GetDocumentList().size());
        EXPECT_EQ(pBar, site.GetDocumentList().front());
        const HWND hDoc = pDoc->m_hWnd;
        CRect rcDocClient, rcList;
        pDoc->GetClientRect(&rcDocClient);
        list.GetWindowRect(&rcList);
        EXPECT_EQ(rcDocClient.Size(), rcList.Size()) << "the client window fills its document";

        ASSERT_TRUE(pBar->BarStateSet(CExtDynamicControlBar::STATE_DOCKED, true));
        test_support::PumpPending();
        EXPECT_EQ(pBar->m_hWnd, ::GetParent(list.m_hWnd));
        EXPECT_FALSE(::IsWindow(hDoc));
        EXPECT_TRUE(site.GetDocumentList().empty());
        EXPECT_TRUE(pBar->IsVisible());
        list.DestroyWindow();
    }
    ::DestroyWindow(hFrame);
    test_support::PumpPending();
}

} // namespace dynamic_bar_test
