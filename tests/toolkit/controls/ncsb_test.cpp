// CExtNCSB over real list boxes: the containers lie exactly over the
// platform's own scroll-bar areas (read back with GetScrollBarInfo), the
// themed bar scrolls the list (arrows, page area, thumb drag) and follows the
// list when it scrolls itself, a disabled list disables its bar, and the
// containers go with the list. A popup list built with delayed creation
// (the combo's filter list) gets popup containers once it is shown.
#include <gtest/gtest.h>

#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/controls/ncsb_test_support.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ncsb_test::IsShown;
using ncsb_test::Text;

using NcsbListBox = CExtNCSB<CListBox>;

// Gives a window's screen rectangle as text, so the places of two windows compare as strings and a
// mismatch prints both.
std::string ScreenRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return Text(rc);
}

// The platform's idea of where a window's own scroll bar lies (screen).
CRect SystemScrollBarRect(HWND hWnd, LONG idObject)
{
    SCROLLBARINFO sbi = {};
    // GetScrollBarInfo fails unless cbSize holds the size of the structure.
    sbi.cbSize = sizeof(sbi);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(::GetScrollBarInfo(hWnd, idObject, &sbi));
    return CRect(sbi.rcScrollBar);
}

// The point comes by value, so the conversion in place does not touch the caller's copy.
CPoint OnScreen(CWnd* pWnd, CPoint pt)
{
    pWnd->ClientToScreen(&pt);
    return pt;
}

// A real left press at a client point of the bar: the moves (client points
// of the bar) are made while the button is down, each followed by its check.
struct PressMove
{
    CPoint pt;
    // May be empty: PressBar then adds the move without a check step.
    std::function<void()> check;
};

// Builds a script of single steps: move to the press point, button down, then each move with its
// check, button up. The checks are steps between press and release, so they see the bar while it
// still tracks the mouse. With no moves this is a plain click.
void PressBar(CWnd* pBar, CPoint ptDown, const std::vector<PressMove>& moves = {})
{
    using test_support::MouseButton;
    test_support::StepScript script;
    // The client point is turned into a screen point when the step runs, not when the script is
    // built, so it fits the place the bar has then.
    script.Add([=] { test_support::MouseMoveTo(OnScreen(pBar, ptDown)); });
    script.Add([] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    for (const PressMove& move : moves)
    {
        // The copy capture matters: move is a loop reference, and capturing it by value gives the
        // step its own PressMove.
        script.Add([=] { test_support::MouseMoveTo(OnScreen(pBar, move.pt)); });
        if (move.check)
            script.Add(move.check);
    }
    script.Add([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
}

// Each test works on children of m_parent, a framework object attached to the real window that
// m_window holds. Most lists come from CreateList and are kept in m_pList; tests that use a local
// control destroy its window themselves.
class NcsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before any list exists, so that the lists find the container services when they are
        // made.
        InstallNcsbContainerServices();
        ASSERT_TRUE(g_PaintManager.m_bNcScrollBars);
        // Only attaches m_parent to a window that m_window made; TearDown detaches it again
        // instead of destroying it.
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        ::SetForegroundWindow(m_window.hwnd());
    }
    void TearDown() override
    {
        // Some tests have already destroyed the list's window, and one never fills m_pList, so
        // both the pointer and the handle are checked.
        if (m_pList != nullptr && ::IsWindow(m_pList->GetSafeHwnd()))
            m_pList->DestroyWindow();
        // The object goes after its window and before the parent is detached, so the list is taken
        // down while its parent is still a working framework window.
        m_pList.reset();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // A list box of 100 items in the parent, shown and painted.
    NcsbListBox* CreateList(DWORD dwExtraStyle, DWORD dwExStyle = 0, const RECT* pMargins = nullptr)
    {
        // Deletes the list of an earlier call. A test that calls this in a loop destroys the old
        // window at the end of each round, before its object goes.
        m_pList = std::make_unique<NcsbListBox>();
        // The margins must be set before CreateEx, because the platform asks for the non-client
        // size while the window is being created.
        if (pMargins != nullptr)
            m_pList->m_rcNcMargins = *pMargins;
        // LBS_NOINTEGRALHEIGHT keeps the list exactly 200 by 160 pixels; without it the list box
        // would cut its height to whole items and the rectangles would depend on the font.
        // WS_VISIBLE is left out, so the list is filled while hidden and shown afterwards.
        const DWORD dwStyle =
            WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | dwExtraStyle;
        EXPECT_TRUE(m_pList->CreateEx(dwExStyle, "LISTBOX", nullptr, dwStyle, CRect(10, 10, 210, 170), &m_parent, 100));
        for (int i = 0; i < 100; ++i)
        {
            CString s;
            s.Format("item %d", i);
            m_pList->AddString(s);
        }
        // Three times the list's width of 200, so a list made with WS_HSCROLL has something to
        // scroll sideways.
        m_pList->SetHorizontalExtent(600);
        // Shown without taking the activation, then painted at once, and the queue is emptied, so
        // that the caller finds the containers in their settled state.
        m_pList->ShowWindow(SW_SHOWNA);
        m_pList->UpdateWindow();
        test_support::PumpPending();
        return m_pList.get();
    }
    // The argument false asks for the vertical bar. The bar is looked up on each call and needs a
    // list in m_pList.
    CScrollBar* VertBar() { return m_pList->GetNcsbScrollBar(false); }
    // The bar's position and the list's own scroll position and top item
    // agree; returns the position.
    int CheckInStep()
    {
        // Pending painting is done first, so that the positions are compared after the list has
        // caught up.
        m_pList->UpdateWindow();
        const int nListPos = ::GetScrollPos(m_pList->GetSafeHwnd(), SB_VERT);
        // A vertical list box scrolls by items, so its scroll position is the index of the top
        // item: with item 40 at the top, all three values are 40.
        EXPECT_EQ(m_pList->GetTopIndex(), nListPos);
        EXPECT_EQ(nListPos, VertBar()->GetScrollPos());
        return nListPos;
    }

    // Declared first and therefore destroyed last, after the parent object and the list that rely
    // on this window.
    test_support::TestWindow m_window{400, 300};
    CWnd m_parent;
    std::unique_ptr<NcsbListBox> m_pList;
};

// Runs the four layouts of bars and sides. Every expected rectangle is built from what the
// platform reports for the list, so the test holds for any scroll bar size the system uses.
TEST_F(NcsbTest, ContainersLieOverTheScrollBarAreas)
{
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        DWORD dwExStyle;
        // Whether the horizontal container and the corner should be visible; both objects exist in
        // either case.
        bool bHorz;
    };
    // LBS_DISABLENOSCROLL keeps the bars in place even when there is nothing to scroll, so both
    // bars are present whatever the list holds.
    const Case cases[] = {
        {"vertical bar only", 0, 0, false},
        {"vertical bar at the left", 0, WS_EX_LEFTSCROLLBAR, false},
        {"both bars", WS_HSCROLL | LBS_DISABLENOSCROLL, 0, true},
        {"both bars, vertical at the left", WS_HSCROLL | LBS_DISABLENOSCROLL, WS_EX_LEFTSCROLLBAR, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NcsbListBox* pList = CreateList(c.dwStyle, c.dwExStyle);
        CWnd* pVert = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
        CWnd* pHorz = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_HORZ);
        CWnd* pCorner = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_CORNER);
        ASSERT_NE(nullptr, pVert);
        ASSERT_NE(nullptr, pHorz);
        ASSERT_NE(nullptr, pCorner);
        // A default-constructed list has no wrapper; that container comes with the second
        // constructor argument, as in OuterContainerWrapsAHiddenDisabledEdit.
        EXPECT_EQ(nullptr, pList->GetScrollContainer(NcsbListBox::NCSB_KIND_OUTER));
        // Siblings of the list, above it.
        EXPECT_EQ(m_parent.GetSafeHwnd(), ::GetParent(pVert->GetSafeHwnd()));
        EXPECT_TRUE(IsShown(pVert));
        // Across the platform's own bars, along the client area (the
        // platform's rectangles of two bars reach into the corner square).
        CRect rcClient;
        pList->GetClientRect(&rcClient);
        pList->ClientToScreen(&rcClient);
        const CRect rcSysVert = SystemScrollBarRect(pList->GetSafeHwnd(), OBJID_VSCROLL);
        // Left and right come from the platform's bar, top and bottom from the client area. With
        // two bars this leaves out the part that reaches into the corner.
        EXPECT_EQ(Text(CRect(rcSysVert.left, rcClient.top, rcSysVert.right, rcClient.bottom)),
                  ScreenRect(pVert->GetSafeHwnd()));
        EXPECT_EQ(c.bHorz, IsShown(pHorz));
        EXPECT_EQ(c.bHorz, IsShown(pCorner));
        if (c.bHorz)
        {
            const CRect rcSysHorz = SystemScrollBarRect(pList->GetSafeHwnd(), OBJID_HSCROLL);
            EXPECT_EQ(Text(CRect(rcClient.left, rcSysHorz.top, rcClient.right, rcSysHorz.bottom)),
                      ScreenRect(pHorz->GetSafeHwnd()));
            // The corner is the crossing of the two bars: the columns of the vertical one and the
            // rows of the horizontal one.
            EXPECT_EQ(Text(CRect(rcSysVert.left, rcSysHorz.top, rcSysVert.right, rcSysHorz.bottom)),
                      ScreenRect(pCorner->GetSafeHwnd()));
        }
        // The bar fills its container.
        CScrollBar* pBar = pList->GetNcsbScrollBar(false);
        ASSERT_NE(nullptr, pBar);
        EXPECT_EQ(ScreenRect(pVert->GetSafeHwnd()), ScreenRect(pBar->GetSafeHwnd()));
        // The handle is copied now, because after DestroyWindow the container object behind pVert
        // must not be asked for it.
        const HWND hWndVert = pVert->GetSafeHwnd();
        // Also clears the way for the next round, where CreateList replaces the list object.
        pList->DestroyWindow();
        // The containers went with the list.
        EXPECT_FALSE(::IsWindow(hWndVert));
    }
}

// The list has WS_BORDER, yet the expected client area has no room for a border: the margins take
// the place of the platform's frame. With a bar 17 pixels wide, the 200 by 160 window leaves a
// client area 177 wide (200 - 3 - 3 - 17) and 156 high (160 - 2 - 2).
TEST_F(NcsbTest, OwnMarginsMakeTheNonClientArea)
{
    const RECT rcMargins = {3, 2, 3, 2};
    NcsbListBox* pList = CreateList(0, 0, &rcMargins);
    CRect rcWnd;
    pList->GetWindowRect(&rcWnd);
    CRect rcClient;
    pList->GetClientRect(&rcClient);
    pList->ClientToScreen(&rcClient);
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(Text(CRect(rcWnd.left + 3, rcWnd.top + 2, rcWnd.right - 3 - cxBar, rcWnd.bottom - 2)), Text(rcClient));
    CWnd* pVert = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    ASSERT_NE(nullptr, pVert);
    // The bar starts where the client area ends and stops at the right margin, so rcClient.right +
    // cxBar equals rcWnd.right - 3.
    EXPECT_EQ(Text(CRect(rcClient.right, rcClient.top, rcClient.right + cxBar, rcClient.bottom)),
              ScreenRect(pVert->GetSafeHwnd()));
}

// Each step starts from the position the last one left, so the order counts: 0, then 1 after the
// arrow, 1 + page after the page area, and page after the arrow back. With a page of 12 that is 0,
// 1, 13, 12.
TEST_F(NcsbTest, ThemedBarScrollsTheList)
{
    CreateList(0);
    CScrollBar* pBar = VertBar();
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->IsWindowEnabled());
    CRect rcBar;
    pBar->GetClientRect(&rcBar);
    const int nArrow = ::GetSystemMetrics(SM_CYVSCROLL);

    // The second arrow: one line down.
    const CPoint ptArrowDown(rcBar.CenterPoint().x, rcBar.bottom - nArrow / 2);
    // Half an arrow above the lower end is the middle of the second arrow.
    PressBar(pBar, ptArrowDown);
    EXPECT_EQ(1, CheckInStep());

    // The page area below the thumb: one page down.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // The page is read from the list itself, since the number of items that fit depends on the
    // font.
    ASSERT_TRUE(::GetScrollInfo(m_pList->GetSafeHwnd(), SB_VERT, &si));
    // Two pixels above the second arrow. The thumb is still near the top, so this point lies in
    // the free area below it.
    const CPoint ptPageDown(rcBar.CenterPoint().x, rcBar.bottom - nArrow - 2);
    PressBar(pBar, ptPageDown);
    EXPECT_EQ(1 + static_cast<int>(si.nPage), CheckInStep());

    // The first arrow: one line up.
    const CPoint ptArrowUp(rcBar.CenterPoint().x, rcBar.top + nArrow / 2);
    PressBar(pBar, ptArrowUp);
    EXPECT_EQ(static_cast<int>(si.nPage), CheckInStep());

    // Dragging the thumb to the bottom and back to the top; the list follows
    // every move.
    m_pList->SetTopIndex(0);
    // Proves that the bar has followed the list back to 0. The press point below counts on a thumb
    // that stands right under the first arrow.
    CheckInStep();
    const int yThumb = rcBar.top + nArrow + 3;
    // The highest top index: 100 items less one page, so 88 with a page of 12.
    const int nLast = 100 - static_cast<int>(si.nPage);
    // Neither value can come from a real check, so a step that did not run makes the comparisons
    // below fail.
    int nMiddle = -1, nAtEnd = -1;
    HWND hWndCapture = nullptr;
    // The first move goes a third of the bar down, the second 50 pixels past its lower end. The
    // second shows that the drag goes on outside the bar and that the position stops at the last
    // one.
    PressBar(pBar, CPoint(rcBar.CenterPoint().x, yThumb),
             {{CPoint(rcBar.CenterPoint().x, yThumb + rcBar.Height() / 3),
               [&] {
                   // Read while the button is down, since the capture is given up with the
                   // release; the lines below check both.
                   hWndCapture = ::GetCapture();
                   nMiddle = CheckInStep();
               }},
              {CPoint(rcBar.CenterPoint().x, rcBar.bottom + 50), [&] { nAtEnd = CheckInStep(); }}});
    EXPECT_EQ(pBar->GetSafeHwnd(), hWndCapture);
    EXPECT_GT(nMiddle, 0);
    EXPECT_EQ(nLast, nAtEnd);
    EXPECT_EQ(nullptr, ::GetCapture());
    // The list stays at the last position after the release and does not spring back.
    EXPECT_EQ(nLast, CheckInStep());
}

// Here the list changes first and the bar has to follow, the opposite direction to
// ThemedBarScrollsTheList.
TEST_F(NcsbTest, BarFollowsTheListAndItsState)
{
    CreateList(0);
    CScrollBar* pBar = VertBar();
    ASSERT_NE(nullptr, pBar);

    m_pList->SetTopIndex(40);
    EXPECT_EQ(40, CheckInStep());
    // Keyboard scrolling from a current item (a repeat count of 1, the keys'
    // scan codes).
    m_pList->SetCurSel(45);
    // The low word is the repeat count; the high word holds scan code 0x4F and the extended-key
    // flag 0x100, as the real End key sends them.
    m_pList->SendMessage(WM_KEYDOWN, VK_END, MAKELPARAM(1, 0x14F));
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(m_pList->GetSafeHwnd(), SB_VERT, &si));
    // The last position of a range is nMax - nPage + 1: with nMax 99 and a page of 12, it is 88.
    EXPECT_EQ(si.nMax - static_cast<int>(si.nPage) + 1, CheckInStep());
    EXPECT_EQ(99, m_pList->GetCurSel());
    m_pList->SendMessage(WM_KEYDOWN, VK_HOME, MAKELPARAM(1, 0x147));
    EXPECT_EQ(0, CheckInStep());

    // A disabled list disables its containers and bar.
    CWnd* pVert = m_pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    m_pList->EnableWindow(FALSE);
    // IsWindowEnabled reads a window's own state, and the container is a sibling of the list, so
    // the list has to pass the change on to the container and to the bar.
    EXPECT_FALSE(pVert->IsWindowEnabled());
    EXPECT_FALSE(pBar->IsWindowEnabled());
    m_pList->EnableWindow(TRUE);
    EXPECT_TRUE(pVert->IsWindowEnabled());
    EXPECT_TRUE(pBar->IsWindowEnabled());

    // A list that fits drops its vertical bar: the container hides.
    m_pList->ResetContent();
    // One item fits, and without LBS_DISABLENOSCROLL the list box then removes its bar.
    m_pList->AddString("one");
    m_pList->UpdateWindow();
    test_support::PumpPending();
    EXPECT_FALSE(IsShown(pVert));
}

// The counterpart of the end of the last test: LBS_DISABLENOSCROLL keeps the bar area, so the
// container stays visible. It also stays enabled, because the list is; only the bar inside it is
// disabled.
TEST_F(NcsbTest, ARangeNoLargerThanAPageDisablesTheBar)
{
    CreateList(LBS_DISABLENOSCROLL);
    m_pList->ResetContent();
    m_pList->AddString("one");
    m_pList->UpdateWindow();
    test_support::PumpPending();
    CWnd* pVert = m_pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    EXPECT_TRUE(IsShown(pVert));
    EXPECT_TRUE(pVert->IsWindowEnabled());
    EXPECT_FALSE(VertBar()->IsWindowEnabled());
}

TEST_F(NcsbTest, DelayedPopupListGetsPopupContainersWhenShown)
{
    // The first argument asks for delayed creation, the second for no outer wrapper.
    m_pList = std::make_unique<NcsbListBox>(true, false);
    ASSERT_TRUE(m_pList->CreateEx(WS_EX_TOPMOST | WS_EX_WINDOWEDGE, "LISTBOX", nullptr,
                                  WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                                  CRect(100, 100, 260, 220), &m_parent, 0));
    for (int i = 0; i < 50; ++i)
        m_pList->AddString("entry");
    // The window and its 50 items exist, but it has not been shown, so there is no container yet.
    EXPECT_EQ(nullptr, m_pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT));

    m_pList->ShowWindow(SW_SHOWNOACTIVATE);
    m_pList->UpdateWindow();
    test_support::PumpPending();
    CWnd* pVert = m_pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    ASSERT_NE(nullptr, pVert);
    EXPECT_TRUE(IsShown(pVert));
    // The list is a popup of its own, so its container is a popup too. The list owns it, where a
    // child list has its containers as siblings.
    EXPECT_NE(0u, pVert->GetStyle() & WS_POPUP);
    EXPECT_EQ(m_pList->GetSafeHwnd(), ::GetWindow(pVert->GetSafeHwnd(), GW_OWNER));
    EXPECT_EQ(Text(SystemScrollBarRect(m_pList->GetSafeHwnd(), OBJID_VSCROLL)), ScreenRect(pVert->GetSafeHwnd()));
    // Its bar never takes the activation.
    CScrollBar* pBar = VertBar();
    ASSERT_NE(nullptr, pBar);
    // The message asks what a left press on the client area should do; the answer lets the press
    // through and leaves the activation where it was.
    EXPECT_EQ(MA_NOACTIVATE, pBar->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.GetSafeHwnd()),
                                               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    // Scrolling through it reaches the list.
    CRect rcBar;
    pBar->GetClientRect(&rcBar);
    // Two pixels above the lower end, inside the second arrow.
    const CPoint ptArrowDown(rcBar.CenterPoint().x, rcBar.bottom - 2);
    PressBar(pBar, ptArrowDown);
    EXPECT_EQ(1, m_pList->GetTopIndex());
    EXPECT_EQ(1, pBar->GetScrollPos());
    // Closing the list takes its bar off the screen.
    m_pList->ShowWindow(SW_HIDE);
    // The list is only hidden, so its container still exists and can be asked for its style.
    EXPECT_FALSE(IsShown(pVert));
}

TEST_F(NcsbTest, SubclassedListGetsContainersAtOnce)
{
    CListBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                             CRect(220, 10, 380, 120), &m_parent, 101));
    // Thirty items do not fit into 110 pixels, so the window already has its vertical bar when it
    // is subclassed.
    for (int i = 0; i < 30; ++i)
        plain.AddString("x");
    // Leaves a bare list box window that no framework object holds, as one made by other code
    // would be.
    const HWND hWnd = plain.UnsubclassWindow();
    NcsbListBox list;
    ASSERT_TRUE(list.SubclassWindow(hWnd));
    CWnd* pVert = list.GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    ASSERT_NE(nullptr, pVert);
    EXPECT_TRUE(IsShown(pVert));
    EXPECT_EQ(Text(SystemScrollBarRect(hWnd, OBJID_VSCROLL)), ScreenRect(pVert->GetSafeHwnd()));
    // Neither style was given to Create, so subclassing has added both. Without WS_CLIPSIBLINGS
    // the list could paint over the containers that lie on top of it.
    EXPECT_EQ(static_cast<DWORD>(WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
              list.GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    const HWND hWndVert = pVert->GetSafeHwnd();
    // This list is a local, out of TearDown's reach, so the test destroys it.
    list.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hWndVert));
}

// The wrapper takes the edit's place in the parent: it has the edit's control ID and its hidden
// and disabled state, and the edit and its scroll bar containers become children of the wrapper.
TEST_F(NcsbTest, OuterContainerWrapsAHiddenDisabledEdit)
{
    CEdit plain;
    ASSERT_TRUE(
        plain.Create(WS_CHILD | WS_DISABLED | WS_VSCROLL | ES_MULTILINE, CRect(220, 130, 380, 250), &m_parent, 300));
    const HWND hWndEdit = plain.UnsubclassWindow();
    CExtNCSB<CEdit> edit(false, true);
    ASSERT_TRUE(edit.SubclassWindow(hWndEdit));
    CWnd* pOuter = edit.GetScrollContainer(0);
    ASSERT_NE(nullptr, pOuter);
    const HWND hWndOuter = pOuter->GetSafeHwnd();
    EXPECT_EQ(m_parent.GetSafeHwnd(), ::GetParent(hWndOuter));
    EXPECT_EQ(hWndOuter, ::GetParent(hWndEdit));
    EXPECT_EQ(300, ::GetDlgCtrlID(hWndOuter));
    EXPECT_FALSE(IsShown(pOuter));
    EXPECT_FALSE(pOuter->IsWindowEnabled());
    CWnd* pVert = edit.GetScrollContainer(3);
    ASSERT_NE(nullptr, pVert);
    EXPECT_EQ(hWndOuter, ::GetParent(pVert->GetSafeHwnd()));
    // The edit fills the wrapper.
    EXPECT_EQ(ScreenRect(hWndOuter), ScreenRect(hWndEdit));
    // Destroying the edit closes the wrapper.
    edit.DestroyWindow();
    // The queue is emptied before the wrapper is checked, while the containers in the other tests
    // are checked straight after DestroyWindow.
    test_support::PumpPending();
    EXPECT_FALSE(::IsWindow(hWndOuter));
}

TEST_F(NcsbTest, ThemedScrollBarTracksTheMouseItself)
{
    // A scroll bar control of its own (as in a dialog): its parent hears the
    // steps and the thumb drag, and the bar takes the position reached.
    m_window.ShowAndPaint();
    ::SetForegroundWindow(m_window.hwnd());
    CExtScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(300, 10, 317, 210), &m_parent, 200));
    // Range 0 to 100 with a page of 10, so the highest position is 100 - 10 + 1 = 91.
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 100, 10, 0, 0};
    bar.SetScrollInfo(&si);
    bar.UpdateWindow();
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_VSCROLL}));
    ASSERT_TRUE(recorder.Subclass(m_parent.GetSafeHwnd()));
    const LPARAM lBar = reinterpret_cast<LPARAM>(bar.GetSafeHwnd());
    // Each message must have been sent and must match in both parameters.
    const unsigned f = test_support::msgSent | test_support::msgWParam | test_support::msgLParam;
    const int nArrow = bar.GetVertButtonHeight();
    struct Case
    {
        const char* name;
        // Client heights in a bar 200 pixels long; equal values mean a click without a move.
        int yDown, yMove;
        int nPos;
        std::vector<test_support::ExpectedMessage> expected;
    };
    // The thumb starts at the top, so 150 lies below it and nArrow + 2 is just inside it. The drag
    // to 400 ends far below the bar, and the position stops at 91 instead of running on.
    const std::vector<Case> cases = {
        {"second arrow",
         200 - nArrow / 2,
         200 - nArrow / 2,
         1,
         {{WM_VSCROLL, f, MAKEWPARAM(SB_LINEDOWN, 0), lBar}, {WM_VSCROLL, f, MAKEWPARAM(SB_ENDSCROLL, 0), lBar}}},
        {"page below the thumb",
         150,
         150,
         10,
         {{WM_VSCROLL, f, MAKEWPARAM(SB_PAGEDOWN, 0), lBar}, {WM_VSCROLL, f, MAKEWPARAM(SB_ENDSCROLL, 0), lBar}}},
        {"thumb to the end",
         nArrow + 2,
         400,
         91,
         {{WM_VSCROLL, f, MAKEWPARAM(SB_THUMBTRACK, 91), lBar},
          {WM_VSCROLL, f, MAKEWPARAM(SB_THUMBPOSITION, 91), lBar},
          {WM_VSCROLL, f, MAKEWPARAM(SB_ENDSCROLL, 0), lBar}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set back before Clear, so that nothing the reset causes counts as a step of the case.
        bar.SetScrollPos(0);
        recorder.Clear();
        if (c.yMove == c.yDown)
            PressBar(&bar, CPoint(8, c.yDown));
        else
            PressBar(&bar, CPoint(8, c.yDown), {{CPoint(8, c.yMove), nullptr}});
        EXPECT_TRUE(recorder.Matches(c.expected)) << recorder.Dump();
        // The parent only records the messages and nothing here answers them, so the bar has moved
        // itself.
        EXPECT_EQ(c.nPos, bar.GetScrollPos());
    }
    // The recorder was attached after m_parent and is taken off before it, so that TearDown finds
    // the window procedure it expects.
    recorder.Unsubclass(m_parent.GetSafeHwnd());
    bar.DestroyWindow();
}

// Where a container lies, in its parent's coordinates.
CRect ParentRect(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, ::GetParent(pWnd->GetSafeHwnd()), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Moves a container away from its place, to a new point each time
// (visibility kept).
void Displace(CWnd* pWnd)
{
    // The column runs through 1 to 7 and two calls in a row differ, so each call really moves the
    // window. SWP_NOZORDER keeps it above the list.
    static int s_nStep = 0;
    ++s_nStep;
    pWnd->SetWindowPos(nullptr, 1 + s_nStep % 7, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every case displaces the container, sends one message and looks where the container is
// afterwards. The mouse move is tried again at the end, after the messages that do put it back.
TEST_F(NcsbTest, KeysAndMouseButtonsPutDisplacedContainersBackMovesDoNot)
{
    NcsbListBox* pList = CreateList(0);
    CWnd* pVert = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    ASSERT_NE(nullptr, pVert);
    const std::string sPlace = ScreenRect(pVert->GetSafeHwnd());
    struct Case
    {
        const char* name;
        UINT message;
        bool bPutBack;
    };
    const Case cases[] = {
        {"mouse move", WM_MOUSEMOVE, false},
        {"non-client move", WM_NCMOUSEMOVE, false},
        {"left button up", WM_LBUTTONUP, true},
        {"middle button up", WM_MBUTTONUP, true},
        {"key up", WM_KEYUP, true},
        {"mouse move again", WM_MOUSEMOVE, false},
    };
    int nMove = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Displace(pVert);
        const std::string sAway = ScreenRect(pVert->GetSafeHwnd());
        ASSERT_NE(sPlace, sAway);
        // Each move to a new point, so that none is dropped as a repeat.
        ++nMove;
        // Releasing Shift neither selects nor scrolls anything in a list box, so a container put
        // back owes it to the key message itself.
        const WPARAM wParam = c.message == WM_KEYUP ? VK_SHIFT : 0;
        pList->SendMessage(c.message, wParam, MAKELPARAM(5 + nMove, 5));
        EXPECT_EQ(c.bPutBack ? sPlace : sAway, ScreenRect(pVert->GetSafeHwnd()));
    }
}

TEST_F(NcsbTest, HorizontalContainerWithoutItsBarLiesFlatOnTheClientEdge)
{
    NcsbListBox* pList = CreateList(0); // the vertical bar only
    CWnd* pHorz = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_HORZ);
    CWnd* pVert = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_VERT);
    CWnd* pCorner = pList->GetScrollContainer(NcsbListBox::NCSB_KIND_CORNER);
    ASSERT_NE(nullptr, pHorz);
    ASSERT_NE(nullptr, pVert);
    ASSERT_NE(nullptr, pCorner);
    CRect rcClient;
    pList->GetClientRect(&rcClient);
    pList->ClientToScreen(&rcClient);
    EXPECT_FALSE(IsShown(pHorz));
    EXPECT_FALSE(IsShown(pCorner));
    // Top and bottom are both the client area's lower edge, so the rectangle has the full width
    // and no height. It is placed although it is hidden.
    EXPECT_EQ(Text(CRect(rcClient.left, rcClient.bottom, rcClient.right, rcClient.bottom)),
              ScreenRect(pHorz->GetSafeHwnd()));
    // The corner keeps the bar's height under the vertical bar.
    CRect rcVert;
    pVert->GetWindowRect(&rcVert);
    EXPECT_EQ(
        Text(CRect(rcVert.left, rcClient.bottom, rcVert.right, rcClient.bottom + ::GetSystemMetrics(SM_CYHSCROLL))),
        ScreenRect(pCorner->GetSafeHwnd()));
}

TEST_F(NcsbTest, OwnMarginsOnAWindowWithoutFramePlaceNothingWhenPainted)
{
    m_pList = std::make_unique<NcsbListBox>();
    // Set before creation, so the first non-client calculation already uses them.
    m_pList->m_rcNcMargins = CRect(0, 0, 0, 0);
    ASSERT_TRUE(m_pList->CreateEx(0, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                                  CRect(10, 10, 210, 170), &m_parent, 100));
    m_pList->UpdateWindow();
    test_support::PumpPending();
    CWnd* pHorz = m_pList->GetScrollContainer(NcsbListBox::NCSB_KIND_HORZ);
    ASSERT_NE(nullptr, pHorz);
    const CRect rcPlace = ParentRect(pHorz);
    struct Case
    {
        const char* name;
        RECT rcMargins;
        bool bPutBack;
    };
    const Case cases[] = {
        {"no frame: nothing to paint or place", {0, 0, 0, 0}, false},
        {"a frame of one pixel", {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pList->m_rcNcMargins = c.rcMargins;
        // SWP_FRAMECHANGED makes the platform calculate the non-client area again; without it the
        // new margins would not take effect.
        m_pList->SetWindowPos(nullptr, 0, 0, 0, 0,
                              SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read after the frame change, so it is the right place for the margins of this case.
        const CRect rcWanted = ParentRect(pHorz);
        Displace(pHorz);
        ASSERT_NE(rcWanted, ParentRect(pHorz));
        // A wParam of 1 asks for the whole frame to be painted.
        m_pList->SendMessage(WM_NCPAINT, 1, 0);
        EXPECT_EQ(c.bPutBack, rcWanted == ParentRect(pHorz)) << Text(ParentRect(pHorz));
    }
    // The last case has one pixel of margin on the left and one on the right, so the container is
    // 198 wide against 200 at the start.
    EXPECT_EQ(rcPlace.Width(), ParentRect(pHorz).Width() + 2);
}

// The windows destroyed on this thread, in order.
std::vector<HWND>* g_pDestroyed = nullptr;

// Called before each window of the thread is destroyed. It passes the next hook's answer on,
// because a nonzero result would stop the destruction.
LRESULT CALLBACK RecordDestroy(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_DESTROYWND && g_pDestroyed != nullptr)
        g_pDestroyed->push_back(reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(NcsbTest, ContainersGoHorizontalVerticalThenCorner)
{
    NcsbListBox* pList = CreateList(WS_HSCROLL | LBS_DISABLENOSCROLL);
    std::vector<HWND> containers;
    for (const int nKind : {NcsbListBox::NCSB_KIND_HORZ, NcsbListBox::NCSB_KIND_VERT, NcsbListBox::NCSB_KIND_CORNER})
    {
        CWnd* pContainer = pList->GetScrollContainer(nKind);
        ASSERT_NE(nullptr, pContainer) << nKind;
        containers.push_back(pContainer->GetSafeHwnd());
    }
    std::vector<HWND> destroyed;
    g_pDestroyed = &destroyed;
    // A hook for the current thread only, with its procedure in this program, so no module handle
    // is needed.
    HHOOK hHook = ::SetWindowsHookExA(WH_CBT, RecordDestroy, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    // Called directly, so the list lives on and only its containers go.
    pList->DestroyScrollContainers();
    ::UnhookWindowsHookEx(hHook);
    // Reset before the local vector goes out of scope.
    g_pDestroyed = nullptr;
    std::vector<HWND> order;
    for (HWND hWnd : destroyed)
    {
        if (std::find(containers.begin(), containers.end(), hWnd) != containers.end())
            order.push_back(hWnd);
    }
    // The recording also holds the windows inside the containers, so it was cut down to the
    // containers. Equal vectors prove the order and that each one was destroyed exactly once.
    EXPECT_EQ(containers, order);
    for (HWND hWnd : containers)
        EXPECT_FALSE(::IsWindow(hWnd));
}

} // namespace
