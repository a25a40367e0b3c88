// The tab page container: pages kept in step with the tabs (ids, selection,
// visibility, one shared rectangle) through insertion, removal and a real
// drag; page switching from the keyboard through SendInput, by the thread
// hook and by PreTranslateMessage; the strip of a container made from an
// existing window; the strip's context menu; the notebook container's page
// background.
#include "tabs_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/toolkit_fixture_res.h"
#include "toolkit/base/services.h"
#include "toolkit/tabs/tab_messages.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd_site_services.h"
#include "toolkit/tabs/tabs_class_names.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tabs_test::ContextMenuTracks;
using test_support::ExpectedMessage;
using test_support::MessageRecorder;

constexpr int kContainerWidth = 400;
// The test window is 40 wider and 60 higher than the container, which leaves room below it for a
// control that is not inside the container.
constexpr int kContainerHeight = 260;

// The fixture owns the container through m_pContainer. A test that makes several must destroy,
// delete and null the pointer between them, or TearDown would delete the last one twice.
class PageContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(kContainerWidth + 40, kContainerHeight + 60);
        m_pParent = CWnd::FromHandle(m_pWindow->hwnd());
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        // The window may already be gone, because its creation failed or its parent was destroyed.
        // The C++ object does not delete itself with its window, so the delete below is needed
        // either way.
        if (m_pContainer != nullptr && m_pContainer->GetSafeHwnd() != nullptr)
            m_pContainer->DestroyWindow();
        delete m_pContainer;
        delete m_pWindow;
        test_support::PumpPending();
    }
    // The default argument is evaluated at each call and so makes a new container every time; the
    // fixture takes ownership of whatever is passed. EXPECT is used since ASSERT cannot stand in a
    // function that returns a value.
    CExtTabPageContainerWnd& Create(CExtTabPageContainerWnd* pContainer = new CExtTabPageContainerWnd)
    {
        m_pContainer = pContainer;
        EXPECT_TRUE(m_pContainer->Create(m_pParent, CRect(0, 0, kContainerWidth, kContainerHeight), 1000));
        return *m_pContainer;
    }
    // A page: an edit (it takes the focus), a child of the test window until
    // the container takes it.
    HWND NewPage(const char* lpszText)
    {
        const HWND hWnd = ::CreateWindowExA(0, "EDIT", lpszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 20, 20,
                                            m_pWindow->hwnd(), nullptr, nullptr, nullptr);
        EXPECT_NE(nullptr, hWnd);
        return hWnd;
    }
    // "A,B*,C": the pages' texts in tab order, the visible page starred.
    // Every page's control id is checked on the way.
    std::string Pages()
    {
        std::string s;
        for (int i = 0; i < m_pContainer->GetPageCount(); ++i)
        {
            const HWND hWnd = m_pContainer->GetPageHwnd(i);
            char sz[64] = {};
            ::GetWindowTextA(hWnd, sz, sizeof sz);
            if (i > 0)
                s += ",";
            s += sz;
            // IsWindowVisible also looks at the ancestors, so a star needs a visible container and
            // test window as well as the page's own visible style.
            if (::IsWindowVisible(hWnd))
                s += "*";
            // Ids must run without gaps in tab order: the page at index 2 has kFirstPageId + 2,
            // also after pages were inserted, removed or dragged.
            EXPECT_EQ(static_cast<int>(CExtTabPageContainerWnd::kFirstPageId) + i, ::GetDlgCtrlID(hWnd))
                << "page " << sz;
        }
        return s;
    }
    std::string SelectedText()
    {
        const int nSel = m_pContainer->GetSelectedPageIndex();
        // With no page selected the index is -1, which must not reach GetPageHwnd.
        if (nSel < 0)
            return "";
        char sz[64] = {};
        ::GetWindowTextA(m_pContainer->GetPageHwnd(nSel), sz, sizeof sz);
        return sz;
    }
    // The rectangle is in the container's client coordinates, so it can be compared with the
    // strip's rectangle and with one that starts at 0, 0.
    CRect PageRect(int nIndex)
    {
        CRect rc;
        ::GetWindowRect(m_pContainer->GetPageHwnd(nIndex), &rc);
        m_pContainer->ScreenToClient(&rc);
        return rc;
    }
    bool StripVisible() { return m_pContainer->GetSafeTabWnd()->IsWindowVisible() != FALSE; }

    test_support::TestWindow* m_pWindow = nullptr;
    CWnd* m_pParent = nullptr;
    CExtTabPageContainerWnd* m_pContainer = nullptr;
};

TEST_F(PageContainerTest, InsertionKeepsIdsSelectionVisibilityAndOneRectangle)
{
    struct Insert
    {
        const char* text;
        int index;
        bool select;
    };
    struct Row
    {
        const char* name;
        std::vector<Insert> inserts;
        const char* pages;
        int selection;
    };
    // Selection is an index, so it moves when a page goes in before the selected one: C at 0
    // pushes the selected A from 0 to 1. Index -1 appends, as does 7 when there is only one page.
    const Row rows[] = {
        {"the first page is selected without the flag", {{"A", -1, false}}, "A*", 0},
        {"a second page without the flag stays hidden", {{"A", -1, false}, {"B", -1, false}}, "A*,B", 0},
        {"inserted at 0 before two pages", {{"A", -1, false}, {"B", -1, false}, {"C", 0, false}}, "C,A*,B", 1},
        {"inserted with the flag", {{"A", -1, false}, {"B", -1, false}, {"C", 1, true}}, "A,C*,B", 1},
        {"an index past the end appends", {{"A", -1, false}, {"B", 7, true}}, "A,B*", 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Each row gets its own container. If an ASSERT leaves the loop early, m_pContainer still
        // points to it and TearDown cleans up.
        CExtTabPageContainerWnd& container = Create();
        for (const Insert& ins : r.inserts)
            ASSERT_TRUE(container.AppendPageHwnd(NewPage(ins.text), nullptr, ins.text, ins.index, ins.select));
        test_support::PumpPending();
        EXPECT_EQ(r.pages, Pages());
        EXPECT_EQ(r.selection, container.GetSelectedPageIndex());
        EXPECT_TRUE(StripVisible());
        EXPECT_EQ(container.m_hWnd, ::GetParent(container.GetPageHwnd(0))) << "pages are re-parented";
        // The selected page takes the rest of the container beside the strip
        // at the bottom; SyncPageRects gives the others the same rectangle.
        CRect rcStrip;
        container.GetSafeTabWnd()->GetWindowRect(&rcStrip);
        container.ScreenToClient(&rcStrip);
        const CRect rcSel = PageRect(container.GetSelectedPageIndex());
        // The strip lies at the bottom, so the page runs from the top left over the full width of
        // 400 down to the strip's top edge.
        EXPECT_EQ(CRect(0, 0, kContainerWidth, rcStrip.top), rcSel);
        EXPECT_EQ(kContainerHeight, rcStrip.bottom);
        // The hidden pages are compared only after this call, since it is what gives them the
        // selected page's rectangle.
        container.SyncPageRects();
        for (int i = 0; i < container.GetPageCount(); ++i)
            EXPECT_EQ(rcSel, PageRect(i)) << "page " << i;
        container.DestroyWindow();
        delete m_pContainer;
        // Cleared so that neither the next Create nor TearDown meets a deleted object.
        m_pContainer = nullptr;
    }
    // Dead and missing pages are refused.
    CExtTabPageContainerWnd& container = Create();
    // The handle is not null but no longer names a window, so a null check alone would let it
    // through.
    const HWND hDead = NewPage("X");
    ::DestroyWindow(hDead);
    EXPECT_FALSE(container.AppendPageHwnd(hDead, nullptr, "X"));
    EXPECT_FALSE(container.AppendPageHwnd(nullptr, nullptr, "X"));
    EXPECT_FALSE(container.InsertPageHwnd(NewPage("N"), nullptr, "N")) << "the classic strip has no colours";
    EXPECT_EQ(0, container.GetPageCount());
}

TEST_F(PageContainerTest, RemovalSelectsANeighbourOnlyWhenTheSelectedPageGoes)
{
    struct Row
    {
        const char* name;
        int selection, index, count;
        int removed;
        const char* pages;
        const char* selected;
        bool stripVisible;
    };
    // When the selected page goes, the one before it takes over (C at 2 gives B), or the next one
    // if there is none before (A at 0 gives B). If another page goes, the selection stays with its
    // page, though the index shifts: D moves from 3 to 1 when A and B are removed.
    const Row rows[] = {
        {"the selected page at 2 of 4", 2, 2, 1, 1, "A,B*,D", "B", true},
        {"page 0, selected", 0, 0, 1, 1, "B*,C,D", "B", true},
        {"another page: the selection is kept", 3, 1, 1, 1, "A,C,D*", "D", true},
        {"two pages before the selected one", 3, 0, 2, 2, "C,D*", "D", true},
        {"every page (the count is clamped)", 1, 0, 10, 4, "", "", false},
        {"a count of 0", 1, 0, 0, 0, "A,B*,C,D", "B", true},
        {"an index past the pages", 1, 4, 1, 0, "A,B*,C,D", "B", true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        CExtTabPageContainerWnd& container = Create();
        std::vector<HWND> pages;
        for (const char* p : {"A", "B", "C", "D"})
        {
            pages.push_back(NewPage(p));
            ASSERT_TRUE(container.AppendPageHwnd(pages.back(), nullptr, p));
        }
        container.SelectPage(r.selection);
        // The result is the number of pages really removed: 10 asked of 4 gives 4, while a count
        // of 0 or the start index 4 gives 0. The last argument asks for the page windows to be
        // destroyed.
        EXPECT_EQ(r.removed, container.RemovePages(r.index, r.count, true));
        test_support::PumpPending();
        EXPECT_EQ(r.pages, Pages());
        EXPECT_EQ(r.selected, SelectedText());
        EXPECT_EQ(r.stripVisible, StripVisible());
        for (int i = 0; i < 4; ++i)
        {
            // Uses the real number removed, not the requested count, so the clamped row marks
            // exactly pages 0 to 3 and the rows that remove nothing mark none.
            const bool bRemoved = i >= r.index && i < r.index + r.removed;
            EXPECT_EQ(!bRemoved, ::IsWindow(pages[i]) != FALSE) << "page " << i;
        }
        container.DestroyWindow();
        delete m_pContainer;
        m_pContainer = nullptr;
    }
    // Without the destroy flag a removed page stays, hidden, in the container.
    CExtTabPageContainerWnd& container = Create();
    const HWND hPage = NewPage("A");
    container.AppendPageHwnd(hPage, nullptr, "A");
    // The window is only hidden and keeps the container as its parent. It will therefore be
    // destroyed with the container unless the caller gives it another parent.
    EXPECT_EQ(1, container.RemovePages(0, 1, false));
    EXPECT_TRUE(::IsWindow(hPage));
    EXPECT_FALSE(::IsWindowVisible(hPage));
    EXPECT_EQ(container.m_hWnd, ::GetParent(hPage));
}

TEST_F(PageContainerTest, ADragReorderRenumbersThePagesAndSyncPageRectsSharesOneRectangle)
{
    CExtTabPageContainerWnd& container = Create();
    for (const char* p : {"A", "B", "C", "D"})
        container.AppendPageHwnd(NewPage(p), nullptr, p);
    container.ModifyTabStyle(TWS_DRAG_REORDER, true);
    CExtTabWnd* pStrip = container.GetSafeTabWnd();
    ASSERT_NE(nullptr, pStrip);
    // The item rectangles read by the lambda below come from the layout, so it has to be up to
    // date with the four new tabs.
    pStrip->RecalcLayout();
    // Item rectangles are relative to the scrolled items area. Adding the area's left edge and
    // taking off the scroll position gives client coordinates, which are then turned into the
    // screen coordinates the mouse needs.
    const auto centre = [&](int nIndex) {
        CRect rc = pStrip->GetItemAt(nIndex)->GetItemRect();
        rc.OffsetRect(pStrip->GetItemsArea().left - pStrip->GetScrollPos(), 0);
        pStrip->ClientToScreen(&rc);
        return rc.CenterPoint();
    };
    // Both points are taken before the drag, because the tabs change places while it runs.
    const CPoint ptA = centre(0), ptC = centre(2);
    test_support::StepScript script;
    script.Add([&] { tabs_test::MouseMoveTo(ptA); });
    script.Add([&] { tabs_test::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // A short move of 10 pixels with the button down comes before the long one, so the strip sees
    // the drag begin near the place of the press.
    script.Add([&] { tabs_test::MouseMoveTo(ptA + CPoint(10, 0)); });
    script.Add([&] { tabs_test::MouseMoveTo(ptC); });
    script.Add([&] { tabs_test::MouseButton(MOUSEEVENTF_LEFTUP); });
    // The callback breaks off a drag that is still running, so the mouse capture does not hold up
    // the rest of the run.
    script.Run([&] {
        if (pStrip->IsDragging())
            pStrip->PostMessage(WM_CANCELMODE);
    });
    // A is dropped on C's place, which gives B, C, A, D. Pages() also checks that the control ids
    // were dealt out anew in that order.
    EXPECT_EQ("B,C,A*,D", Pages()) << "ids follow the tabs";
    EXPECT_EQ(2, container.GetSelectedPageIndex());

    // A page moved elsewhere gets the selected page's rectangle back.
    ::MoveWindow(container.GetPageHwnd(0), 5, 5, 30, 30, FALSE);
    container.SyncPageRects();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PageRect(2), PageRect(i)) << "page " << i;

    // A selected page hidden behind the container's back is shown again by
    // the next layout.
    ::ShowWindow(container.GetPageHwnd(2), SW_HIDE);
    // The layout shows the selected page again even though the selection itself has not changed.
    container.RecalcLayout();
    EXPECT_TRUE(::IsWindowVisible(container.GetPageHwnd(2)));
}

// A container whose strip cannot be made.
class CStriplessContainer : public CExtTabPageContainerWnd
{
public:
    // Returning null stands for a failed creation. The container must then fail its own creation
    // and answer later calls without touching a strip.
    CExtTabWnd* CreateTabWnd() override { return nullptr; }
};

TEST_F(PageContainerTest, AContainerWithoutItsStripFailsItsCreationAndAnswersEmpty)
{
    // The fixture's Create is not used here, because it expects the creation to succeed.
    m_pContainer = new CStriplessContainer;
    EXPECT_FALSE(m_pContainer->Create(m_pParent, CRect(0, 0, 100, 100), 1000));
    EXPECT_EQ(nullptr, m_pContainer->GetSafeHwnd());
    EXPECT_EQ(nullptr, m_pContainer->GetSafeTabWnd());
    EXPECT_EQ(0, m_pContainer->GetPageCount());
    EXPECT_EQ(-1, m_pContainer->GetSelectedPageIndex());
    EXPECT_EQ(0, m_pContainer->RemovePages(0, 1));
    EXPECT_FALSE(m_pContainer->HasTabCloseButton());
}

// A pump that gives every message to the framework's pre-translation first,
// as a framework message loop does.
TEST_F(PageContainerTest, CtrlPageKeysWrapAndSkipHiddenAndDisabledPagesThroughHookAndPreTranslate)
{
    CExtTabPageContainerWnd& container = Create();
    for (const char* p : {"A", "B", "C", "D"})
        container.AppendPageHwnd(NewPage(p), nullptr, p);
    ::EnableWindow(container.GetPageHwnd(0), FALSE);
    // Only B's tab is made invisible, while A above is disabled as a window. The keys have to
    // check both conditions, and just C and D can be reached.
    container.GetSafeTabWnd()->GetItemAt(1)->ModifyStyle(0, TIS_INVISIBLE);
    struct Row
    {
        bool bHook;
        WORD vk;
        const char* selected;
    };
    // The rows depend on their order. Each VK_NEXT row starts from D and wraps past A and B to C;
    // the VK_PRIOR row after it starts from that C, goes back past B and A and wraps to D.
    const Row rows[] = {
        {true, VK_NEXT, "C"},
        {true, VK_PRIOR, "D"}, // D -> (A, B skipped) C, and back
        {false, VK_NEXT, "C"},
        {false, VK_PRIOR, "D"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << (r.bHook ? "hook" : "PreTranslateMessage") << " vk " << r.vk);
        // The hook is on or off for the whole row, so each row exercises one route alone and a
        // switch cannot be credited to the other.
        if (r.bHook)
            container.HookSpy(CExtHookSpy::HSF_KEYBOARD, true);
        else
            container.UnhookSpy(CExtHookSpy::HSF_KEYBOARD);
        if (r.vk == VK_NEXT)
            container.SelectPage(3);
        ::SetFocus(container.GetPageHwnd(container.GetSelectedPageIndex()));
        // The key goes to the window with the focus, which is why the selected page is focused
        // first.
        test_support::KeyPress(r.vk, {VK_CONTROL});
        // The hook's rows pump without pre-translation, so only the hook can
        // switch there.
        if (r.bHook)
            test_support::Settle();
        else
        {
            const HWND hWndTop = m_pWindow->hwnd();
            // WalkPreTranslateTree offers the message to each window from its target up to the
            // test window, so the container sees the key before the edit does. A true answer means
            // the key has been consumed.
            test_support::SettlePreTranslated(
                [hWndTop](MSG& msg) { return CWnd::WalkPreTranslateTree(hWndTop, &msg) != FALSE; });
        }
        EXPECT_EQ(r.selected, SelectedText());
        EXPECT_EQ(container.GetPageHwnd(container.GetSelectedPageIndex()), ::GetFocus()) << "the focus follows";
    }
}

TEST_F(PageContainerTest, CtrlTabOnlyWithItsOptionAndNothingWithOnePage)
{
    CExtTabPageContainerWnd& container = Create();
    EXPECT_EQ(0, container.GetContainerOptions() & CExtTabPageContainerWnd::TPC_CTRL_TAB_KEYS) << "off by default";
    for (const char* p : {"A", "B", "C"})
        container.AppendPageHwnd(NewPage(p), nullptr, p);
    ::SetFocus(container.GetPageHwnd(0));
    // Ctrl+Shift+Tab would step back from A to C. The selection must stay while the option is off.
    test_support::KeyPress(VK_TAB, {VK_CONTROL, VK_SHIFT});
    test_support::Settle();
    EXPECT_EQ("A", SelectedText());
    // The first argument holds the bits to clear, the second the bits to set.
    container.ModifyContainerOptions(0, CExtTabPageContainerWnd::TPC_CTRL_TAB_KEYS);
    test_support::KeyPress(VK_TAB, {VK_CONTROL, VK_SHIFT});
    test_support::Settle();
    EXPECT_EQ("C", SelectedText()) << "backwards, wrapping";
    test_support::KeyPress(VK_TAB, {VK_CONTROL});
    test_support::Settle();
    EXPECT_EQ("A", SelectedText());

    // B and C go, and the selected A stays. With a single page there is nowhere to step to, so
    // neither the key nor the direct call changes anything.
    container.RemovePages(1, 2);
    ::SetFocus(container.GetPageHwnd(0));
    test_support::KeyPress(VK_NEXT, {VK_CONTROL});
    test_support::Settle();
    EXPECT_EQ("A", SelectedText());
    EXPECT_FALSE(container.SelectNextPage(true)) << "one page";
}

TEST_F(PageContainerTest, AltMnemonicSelectsOnlyWhileTheFocusIsInside)
{
    CExtTabPageContainerWnd& container = Create();
    // Both titles use the mnemonic S, so the key has to move on from the selected Search to
    // Settings instead of settling on the tab that is already selected.
    container.AppendPageHwnd(NewPage("Settings"), nullptr, "&Settings");
    container.AppendPageHwnd(NewPage("Search"), nullptr, "&Search", -1, true);
    // A sibling of the container, 4 pixels below it, so the focus is in the same top-level window
    // but outside the container.
    const HWND hOutside = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, kContainerHeight + 4, 60, 20,
                                            m_pWindow->hwnd(), nullptr, nullptr, nullptr);
    ::SetFocus(hOutside);
    test_support::KeyPress('S', {VK_MENU});
    test_support::Settle();
    EXPECT_EQ("Search", SelectedText()) << "the focus is outside";
    ::SetFocus(container.GetPageHwnd(1));
    test_support::KeyPress('S', {VK_MENU});
    test_support::Settle();
    EXPECT_EQ("Settings", SelectedText());
    EXPECT_EQ(container.GetPageHwnd(0), ::GetFocus());
}

TEST_F(PageContainerTest, AContainerFromAnExistingWindowMakesItsStripAfterThePostedMessage)
{
    ASSERT_TRUE(CExtTabPageContainerWnd::RegisterTabPageContainerClass());
    const HWND hWnd = ::CreateWindowExA(0, ext_class_name::kWindowClassTabPageContainer, "", WS_CHILD | WS_VISIBLE, 0,
                                        0, 200, 100, m_pWindow->hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), ext_class_name::kWindowClassTabPageContainer, &wc));
    // CS_GLOBALCLASS makes the class available to other modules of the process, not only to the
    // one that registered it.
    EXPECT_NE(0u, wc.style & CS_GLOBALCLASS);
    m_pContainer = new CExtTabPageContainerWnd;
    MessageRecorder recorder;
    ASSERT_TRUE(m_pContainer->SubclassWindow(hWnd));
    // The recorder goes in after the container, so it sees the messages first, and before the
    // queue is pumped, so it catches the message that SubclassWindow has posted.
    ASSERT_TRUE(recorder.Subclass(hWnd));
    recorder.SetFilter(MessageRecorder::OnlyMessages({ext_msg::kTabPageContainerCreateStrip, WM_PARENTNOTIFY}));
    EXPECT_EQ(nullptr, m_pContainer->GetSafeTabWnd()) << "no strip before the message";
    test_support::PumpPending();
    // The posted message arrives first, and creating the strip in its handling then sends
    // WM_PARENTNOTIFY. That carries WM_CREATE in the low word and the child's id in the high word
    // of wParam; the strip's handle in lParam is not known beforehand.
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(ext_msg::kTabPageContainerCreateStrip),
        ExpectedMessage(WM_PARENTNOTIFY, test_support::msgWParam,
                        MAKEWPARAM(WM_CREATE, CExtTabPageContainerWnd::kTabWndId)),
    })) << recorder.Dump();
    ASSERT_NE(nullptr, m_pContainer->GetSafeTabWnd());
    EXPECT_EQ(static_cast<int>(CExtTabPageContainerWnd::kTabWndId), m_pContainer->GetSafeTabWnd()->GetDlgCtrlID());
    // The recorder is local and the window lives until TearDown, so it is taken off again before
    // it goes out of scope.
    recorder.Unsubclass(hWnd);
}

// Logs each menu event with its phase and gives the same preset answer in both phases. The answer
// to the first call decides whether the second one comes at all.
class CContainerSiteServices : public CExtTabWndSiteServices
{
public:
    bool m_bHandleMenu = false;
    bool m_bFillMenu = false;
    std::vector<std::string> m_events;
    HWND m_hWndReceiver = nullptr;

    bool NotifyPopupMenuEvent(UINT nEventKind, CExtPopupMenuWnd* pPopup, CWnd*, const POINT&, UINT, CObject*,
                              bool bAfter) override
    {
        m_events.push_back(std::to_string(nEventKind) + (bAfter ? " after" : " before"));
        // The item is added in the second phase only, to the popup passed in. Without it the menu
        // stays empty and is not shown, as the second row expects.
        if (bAfter && m_bFillMenu)
            pPopup->ItemInsertSpecial(ID_TEST_CMD_A, -1, "Fechar");
        return m_bHandleMenu;
    }
};

TEST_F(PageContainerTest, TheStripsMenuIsEventKind16AndShownOnlyWhenAHandlerBuildsIt)
{
    CExtTabPageContainerWnd& container = Create();
    container.AppendPageHwnd(NewPage("A"), nullptr, "A");
    CRect rcStrip;
    container.GetSafeTabWnd()->GetWindowRect(&rcStrip);
    // The point is in screen coordinates, as WM_CONTEXTMENU carries them, 20 pixels from the
    // strip's left edge and 8 below its top.
    const LPARAM lParam = MAKELPARAM(rcStrip.left + 20, rcStrip.top + 8);
    CContainerSiteServices site;
    // Declared after the site, so the registration ends before the object it refers to is
    // destroyed.
    CExtServices::Scope<CExtTabWndSiteServices> scope(&site);
    struct Row
    {
        bool bHandle, bFill;
        std::vector<std::string> events;
        bool bShown;
    };
    const Row rows[] = {
        {false, false, {"16 before"}, false},
        {true, false, {"16 before", "16 after"}, false},
        {true, true, {"16 before", "16 after"}, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << "handled " << r.bHandle << " filled " << r.bFill);
        // One site serves all rows, so the log has to start empty each time.
        site.m_events.clear();
        site.m_bHandleMenu = r.bHandle;
        site.m_bFillMenu = r.bFill;
        const bool bShown = ContextMenuTracks(*container.GetSafeTabWnd(), lParam);
        EXPECT_EQ(r.events, site.m_events);
        EXPECT_EQ(r.bShown, bShown);
    }
}

TEST_F(PageContainerTest, TheNotebookContainerPaintsItsPagesInTheSelectedTabsColours)
{
    auto* pNotebook = new CExtTabPageContainerOneNoteWnd;
    CExtTabPageContainerWnd& container = Create(pNotebook);
    // Clearing the orientation bits leaves 0, the top. The gradient depends on this: the dark end
    // lies next to the strip, so it is the first row of the page.
    container.ModifyTabStyle(TWS_ORIENT_MASK, false); // the strip at the top
    constexpr COLORREF kLight = RGB(250, 240, 200);
    constexpr COLORREF kDark = RGB(120, 60, 20);
    ASSERT_TRUE(container.InsertPageHwnd(NewPage("A"), nullptr, "A", -1, true, kLight, kDark));
    container.InsertPageHwnd(NewPage("B"), nullptr, "B");
    test_support::PumpPending();
    CWnd* pPage = container.GetPageWnd(0);
    CRect rcPage;
    pPage->GetClientRect(&rcPage);
    auto* pStrip = static_cast<CExtTabOneNoteWnd*>(container.GetSafeTabWnd());
    COLORREF clrLight = 0, clrDark = 0;
    // The expected colours are read from the strip, for tab 0 as selected, enabled and not
    // hovered.
    pStrip->GetItemColors(0, true, false, true, nullptr, nullptr, &clrLight, &clrDark, nullptr);

    // The page's background as the page asks for it.
    const auto paint = [&](std::vector<COLORREF>& column) {
        CDC dcScreen;
        // The screen DC is attached to the CDC only for a while. It must be detached and released
        // with ReleaseDC, since the CDC's destructor would otherwise delete a handle that came
        // from GetDC.
        dcScreen.Attach(::GetDC(nullptr));
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, rcPage.Width(), rcPage.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        // Green is neither of the tab's colours, so rows the container leaves unpainted stand out.
        dc.FillSolidRect(&rcPage, RGB(0, 255, 0));
        CExtPaintManager::BarBackgroundPaintData data(true, &dc, pPage, nullptr, 0);
        const bool bPainted = data.Notify();
        column.clear();
        // One pixel from the middle of each row is enough, since the colour changes only from top
        // to bottom.
        for (int y = 0; y < rcPage.Height(); ++y)
            column.push_back(dc.GetPixel(rcPage.Width() / 2, y));
        dc.SelectObject(pOld);
        ::ReleaseDC(nullptr, dcScreen.Detach());
        return bPainted;
    };
    std::vector<COLORREF> column;
    EXPECT_FALSE(paint(column)) << "notebook options off";

    pNotebook->ModifyOneNoteOptions(0, CExtTabPageContainerOneNoteWnd::TPC_ONENOTE_PAGE_BACKGROUND);
    ASSERT_TRUE(paint(column));
    // Without the gradient option the page is filled in the dark colour alone, so its first and
    // last rows agree.
    EXPECT_EQ(clrDark, column.front());
    EXPECT_EQ(clrDark, column.back());

    pNotebook->ModifyOneNoteOptions(0, CExtTabPageContainerOneNoteWnd::TPC_ONENOTE_GRADIENT);
    ASSERT_TRUE(paint(column));
    // The end rows of a gradient need not hit its end colours exactly, so each channel may be off
    // by up to 8.
    const auto closeTo = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };
    EXPECT_TRUE(closeTo(clrDark, column.front())) << std::hex << column.front();
    EXPECT_TRUE(closeTo(clrLight, column.back())) << std::hex << column.back();
    // Red rises from 120 in the dark colour to 250 in the light one, so no row may have less red
    // than the row above it.
    for (size_t y = 1; y < column.size(); ++y)
        ASSERT_GE(GetRValue(column[y]), GetRValue(column[y - 1])) << "from dark down to light, row " << y;
}

} // namespace

namespace {

TEST_F(PageContainerTest, PrintingDrawsTheThemesContainerBorderAndTheFace)
{
    m_pContainer = new CExtTabPageContainerWnd;
    // Created directly and not through the fixture, because the frame needs WS_BORDER. The style
    // string also sets WS_CHILD and WS_VISIBLE by hand.
    ASSERT_TRUE(m_pContainer->Create(m_pParent, CRect(0, 0, 120, 80), 1000, WS_CHILD | WS_VISIBLE | WS_BORDER));
    // The bitmap takes the size of the whole window, not of the client area, since PRF_NONCLIENT
    // also draws the border and starts at the window's corner.
    CRect rcWnd;
    m_pContainer->GetWindowRect(&rcWnd);
    CDC dcScreen;
    dcScreen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcScreen, rcWnd.Width(), rcWnd.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, rcWnd.Width(), rcWnd.Height(), RGB(0, 255, 0));
    EXPECT_EQ(
        1, m_pContainer->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_NONCLIENT | PRF_CLIENT));
    const COLORREF clrCorner = dc.GetPixel(0, 0);
    // The last pixel is at width - 1 and height - 1. It belongs to the bottom right side of the
    // frame, which has the highlight colour while the top left has the shadow.
    const COLORREF clrFarCorner = dc.GetPixel(rcWnd.Width() - 1, rcWnd.Height() - 1);
    const COLORREF clrFace = dc.GetPixel(rcWnd.Width() / 2, rcWnd.Height() / 2);
    dc.SelectObject(pOld);
    ::ReleaseDC(nullptr, dcScreen.Detach());
    // The base theme's one-pixel frame (PaintTabNcAreaRect) and colour 1000
    // in the client area: the strip of an empty container is hidden.
    EXPECT_FALSE(m_pContainer->GetSafeTabWnd()->IsWindowVisible());
    EXPECT_EQ(g_PaintManager->GetColor(COLOR_BTNSHADOW), clrCorner);
    EXPECT_EQ(g_PaintManager->GetColor(COLOR_BTNHIGHLIGHT), clrFarCorner);
    EXPECT_EQ(g_PaintManager->GetColor(1000), clrFace);
}

// Plays the site of a frame's document area: it recognises one container and one page by plain
// comparison and logs each button as hit code, phase, mouse button and key flags. While m_pArea is
// null, no container matches.
class CDocumentAreaSite : public CExtTabWndSiteServices
{
public:
    CWnd* m_pArea = nullptr;
    HWND m_hBarPage = nullptr;
    std::vector<std::string> m_buttons;

    bool IsDocumentAreaContainer(CFrameWnd*, CWnd* pContainer) override { return pContainer == m_pArea; }
    bool IsDocumentAreaPage(CFrameWnd*, HWND hWndPage) override { return hWndPage == m_hBarPage; }
    bool OnDocumentAreaTabButton(CExtTabWnd*, LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags) override
    {
        m_buttons.push_back(std::to_string(nHitTest) + (bPressed ? " pressed " : " released ") +
                            std::to_string(nMouseButton) + " " + std::to_string(nKeyFlags));
        return true;
    }
};

TEST_F(PageContainerTest, OnlyTheDocumentAreaOfAFrameHandsItsButtonsToTheSite)
{
    // A CFrameWnd deletes itself once its window is destroyed, so it is made with new and never
    // deleted here.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Quadro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
    m_pContainer = new CExtTabPageContainerWnd;
    ASSERT_TRUE(m_pContainer->Create(pFrame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST));
    for (const char* p : {"A", "B", "C"})
        m_pContainer->AppendPageHwnd(NewPage(p), nullptr, p);
    CDocumentAreaSite site;
    CExtServices::Scope<CExtTabWndSiteServices> scope(&site);
    // Page B, at index 1, is the only page the site accepts as one shown by a bar.
    site.m_hBarPage = m_pContainer->GetPageHwnd(1);

    // Not the site's document area: nothing reaches the site.
    m_pContainer->OnTabItemCloseClicked(1);
    // The container answers true even when the site does not know it, yet nothing is logged.
    EXPECT_TRUE(m_pContainer->OnTabButtonClick(CExtTabWnd::HIT_CLOSE_BUTTON, true, 1, 0));
    EXPECT_TRUE(site.m_buttons.empty());
    EXPECT_EQ(0, m_pContainer->GetSelectedPageIndex());

    // From here on the site recognises the container, and the same calls reach it if the page
    // belongs to a bar.
    site.m_pArea = m_pContainer;
    m_pContainer->OnTabItemCloseClicked(2); // no bar shows page C
    EXPECT_TRUE(site.m_buttons.empty());
    // The selection moves from A to B first, and the close is then handed over as a release of
    // button 1 without key flags, the first entry expected below.
    m_pContainer->OnTabItemCloseClicked(1);
    EXPECT_EQ(1, m_pContainer->GetSelectedPageIndex()) << "the bar's page is selected before it closes";
    // This click is passed on with its arguments unchanged: pressed, button 2, and MK_SHIFT, which
    // is 4.
    m_pContainer->OnTabButtonClick(CExtTabWnd::HIT_HELP_BUTTON, true, 2, MK_SHIFT);
    EXPECT_EQ(
        std::vector<std::string>({"-7 released 1 0", std::to_string(CExtTabWnd::HIT_HELP_BUTTON) + " pressed 2 4"}),
        site.m_buttons);
    // This destroys the container's window along with its parent. The C++ object remains for
    // TearDown, which finds no window and only deletes it.
    pFrame->DestroyWindow();
}

} // namespace
