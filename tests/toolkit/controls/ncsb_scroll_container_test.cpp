// CExtNCSB_ScrollContainer: a bar container passes its bar's scroll messages
// to the host with a second parameter of 0, goes with its bar when it is
// destroyed, and the bar over a dropped combo list (a popup host whose list
// holds the mouse capture) and the bar of a list popup take real clicks
// through the thread hooks, never activating.
#include <gtest/gtest.h>

#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

namespace {

using test_support::MouseButton;
using test_support::MouseMoveTo;

// Gives the tests a CWnd parent over a window that m_window creates and owns. m_parent only
// borrows that handle, so it is attached before each test and has to let go of it again in
// TearDown.
class NcsbContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
    }
    void TearDown() override
    {
        // Detach first: members are destroyed in reverse order, so m_parent goes before m_window
        // and must not still hold the handle by then.
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    test_support::TestWindow m_window{400, 300};
    CWnd m_parent;
};

// The two destructors below report here because the objects themselves are gone when the test
// asks. The test clears both flags before it makes the container.
bool g_bBarDeleted = false;
bool g_bContainerDeleted = false;

class CWatchedBar : public CExtScrollBar
{
public:
    ~CWatchedBar() override { g_bBarDeleted = true; }
};

// Replaces the factory method so that the container holds a bar whose deletion can be seen. The
// bool argument is ignored and the bar is always vertical, so this class suits KIND_VERT only.
class CWatchedContainer : public CExtNCSB_ScrollContainer
{
public:
    using CExtNCSB_ScrollContainer::CExtNCSB_ScrollContainer;
    ~CWatchedContainer() override { g_bContainerDeleted = true; }
    CExtScrollBar* CreateScrollBar(bool) override
    {
        auto* pBar = new CWatchedBar;
        // The bar starts out filling the client area the container has at this moment.
        CRect rc;
        GetClientRect(&rc);
        if (!pBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rc, this, CTRL_ID))
        {
            delete pBar;
            return nullptr;
        }
        return pBar;
    }
};

TEST_F(NcsbContainerTest, BarContainerPassesScrollsToTheHostAndGoesWithItsBar)
{
    CListBox host;
    ASSERT_TRUE(
        host.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 150, 150), &m_parent, 7));
    g_bBarDeleted = g_bContainerDeleted = false;
    // Made with new and not deleted here: destroying the window must free the container and its
    // bar, which the flags confirm at the end.
    auto* pContainer = new CWatchedContainer(host.m_hWnd, CExtNCSB_ScrollContainer::KIND_VERT);
    ASSERT_TRUE(pContainer->Create(&m_parent));
    // Flush with the host's right edge: the host covers x 10 to 150 and y 10 to 150, the container
    // x 150 to 167 over the same height.
    pContainer->MoveWindow(150, 10, 17, 140);
    CExtScrollBar* pBar = pContainer->GetScrollBar();
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(pContainer, pBar->GetNcsbContainer());
    EXPECT_EQ(nullptr, CExtScrollBar().GetNcsbContainer());

    test_support::MessageRecorder recorder;
    // The filter keeps the list box's other traffic out of the exact match below.
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_VSCROLL}));
    ASSERT_TRUE(recorder.Subclass(host.m_hWnd));
    // A scroll bar control names itself in the second parameter, while a window's own WS_VSCROLL
    // bar sends 0 there. The host must see the second form, so the handle sent here has to arrive
    // as 0.
    pContainer->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(pBar->m_hWnd));
    EXPECT_TRUE(recorder.Matches({{WM_VSCROLL, test_support::msgWParam | test_support::msgLParam, SB_LINEDOWN, 0}}));
    recorder.Unsubclass(host.m_hWnd);

    // Keep the handle now, since pBar and pContainer both dangle once the container's window is
    // destroyed.
    const HWND hWndBar = pBar->m_hWnd;
    pContainer->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hWndBar));
    EXPECT_TRUE(g_bBarDeleted);
    EXPECT_TRUE(g_bContainerDeleted);
    host.DestroyWindow();
}

TEST_F(NcsbContainerTest, DroppedComboListBarMovesByClicksWhileTheListHoldsTheCapture)
{
    CExtComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(20, 20, 220, 200), &m_parent, 9));
    for (int i = 0; i < 30; ++i)
    {
        CString s;
        s.Format("item %d", i);
        combo.AddString(s);
    }
    combo.SetFocus();
    combo.ShowDropDown(TRUE);
    test_support::PumpPending();
    const HWND hWndList = combo.GetPopupListHwnd();
    ASSERT_NE(nullptr, hWndList);
    // This cast checks nothing at run time and relies on the combo box building its list as
    // exactly this type. The bar's cast below is a checked one and gives null on a mismatch.
    auto* pList = static_cast<CExtNCSB<CExtComboBoxPopupListBox>*>(combo.GetPopupListBox());
    ASSERT_NE(nullptr, pList);
    auto* pBar = dynamic_cast<CExtScrollBar*>(pList->GetNcsbScrollBar(false));
    ASSERT_NE(nullptr, pBar);
    CWnd* pContainer = pList->GetScrollContainer(CExtNCSB_ScrollContainer::KIND_VERT);
    ASSERT_NE(nullptr, pContainer);
    // A popup that routes the mouse through the hooks and never activates.
    EXPECT_NE(0u, pContainer->GetStyle() & WS_POPUP);
    EXPECT_TRUE(pBar->IsStyleB(CExtScrollBar::HookRouting));
    EXPECT_TRUE(pBar->IsStyleB(CExtScrollBar::PopupHosted));
    // Sent the way the system asks before a click: hit-test code in the low word, mouse message in
    // the high word. MA_NOACTIVATE lets the click through but leaves activation alone.
    EXPECT_EQ(MA_NOACTIVATE, pBar->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_parent.m_hWnd),
                                               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    ASSERT_EQ(0, ::SendMessage(hWndList, LB_GETTOPINDEX, 0, 0));
    // With the capture here, ordinary mouse messages go to the list even when the pointer is over
    // the bar, which is why the bar needs the hook routing checked above.
    EXPECT_EQ(hWndList, ::GetCapture());

    CRect rcBar;
    pBar->GetClientRect(&rcBar);
    // The middle of the lower arrow button. For a bar 17 wide and 140 high with 17-pixel buttons
    // this is x 8, y 140 - 8 = 132, then turned into screen coordinates for the real mouse input.
    CPoint ptArrow(rcBar.CenterPoint().x, rcBar.bottom - pBar->GetVertButtonHeight() / 2);
    pBar->ClientToScreen(&ptArrow);
    const HWND hWndActive = ::GetActiveWindow();
    // Each click moves the list one line, so the top index and the bar's position are both 1 after
    // the first pass and 2 after the second. The second pass also shows that the first release
    // left the bar ready for another press.
    for (int nClick = 1; nClick <= 2; ++nClick)
    {
        test_support::StepScript script;
        script.Add([&] { MouseMoveTo(ptArrow); });
        script.Add([] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([] { MouseButton(MOUSEEVENTF_LEFTUP); });
        script.Add([] {});
        script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
        EXPECT_EQ(nClick, ::SendMessage(hWndList, LB_GETTOPINDEX, 0, 0));
        EXPECT_EQ(nClick, pBar->GetScrollPos());
    }
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(hWndActive, ::GetActiveWindow());
    combo.ShowDropDown(FALSE);
    test_support::PumpPending();
    combo.DestroyWindow();
}

// The list of a list popup (a menu's drop-down list) with more lines than it
// shows: the controls library's containers give it the themed bar, which
// scrolls the list by real clicks while the menu tracks.
TEST_F(NcsbContainerTest, ListPopupShowsTheThemedBar)
{
    auto* pPopup = new CExtPopupListBoxMenuWnd;
    pPopup->InitPopupMenu(m_parent.m_hWnd);
    pPopup->m_pCbInitContent = [](CExtPopupInplaceListBox& wndListBox, void*) {
        for (int i = 0; i < 40; ++i)
        {
            CString s;
            s.Format("Lote %d", i);
            wndListBox.AddString(s);
        }
        return true;
    };
    // Drawing and measuring pass the same CSize(2, 1), so rows are drawn with the same padding
    // they were measured with; change both together.
    pPopup->m_pCbItemDraw = [](CExtPopupInplaceListBox& wndListBox, void*, LPDRAWITEMSTRUCT pDIS) {
        CExtPopupInplaceListBox::DrawItemDefault(wndListBox, pDIS, CSize(2, 1));
        return true;
    };
    pPopup->m_pCbItemMeasure = [](CExtPopupInplaceListBox& wndListBox, void*, LPMEASUREITEMSTRUCT pMIS) {
        CExtPopupInplaceListBox::MeasureItemDefault(wndListBox, pMIS, CSize(2, 1));
        return true;
    };
    pPopup->m_nControlWidth = 160;
    // Forty rows would need to be 3 pixels high or less to fit into 120, so the list has a range
    // to scroll.
    pPopup->m_nControlHeight = 120;
    CRect rcParent;
    m_parent.GetWindowRect(&rcParent);
    ASSERT_TRUE(pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, rcParent.left + 30, rcParent.top + 30));
    // The popup is waited for by pumping messages. The liveness test comes first because it guards
    // the calls through pPopup that follow it.
    ASSERT_TRUE(test_support::PumpUntil([&] {
        return CExtPopupMenuWnd::IsLiveMenuObject(pPopup) && pPopup->GetListBox() != nullptr &&
               pPopup->IsAnimationFinished() && ::IsWindowVisible(pPopup->GetSafeHwnd());
    }));
    // A null result would mean that the popup built a plain list without the themed bar support.
    auto* pList = dynamic_cast<CExtNCSB<CExtPopupInplaceListBox>*>(pPopup->GetListBox());
    ASSERT_NE(nullptr, pList);
    // All forty lines present shows that the fill callback ran, and ran once.
    ASSERT_EQ(40, pList->GetCount());
    CWnd* pContainer = pList->GetScrollContainer(CExtNCSB_ScrollContainer::KIND_VERT);
    ASSERT_NE(nullptr, pContainer);
    EXPECT_TRUE(pContainer->IsWindowVisible());
    auto* pBar = dynamic_cast<CExtScrollBar*>(pList->GetNcsbScrollBar(false));
    ASSERT_NE(nullptr, pBar);
    ASSERT_EQ(0, pList->GetTopIndex());

    CRect rcBar;
    pBar->GetClientRect(&rcBar);
    CPoint ptArrow(rcBar.CenterPoint().x, rcBar.bottom - pBar->GetVertButtonHeight() / 2);
    pBar->ClientToScreen(&ptArrow);
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(ptArrow); });
    script.Add([] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Add([] {});
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    // One click on the lower arrow is one line: the top index goes from 0 to 1 and the bar
    // follows.
    EXPECT_EQ(1, pList->GetTopIndex());
    EXPECT_EQ(1, pBar->GetScrollPos());
    EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "the click on the bar keeps the list open";
    // End the tracking and pump what it leaves pending while the parent is still attached, before
    // TearDown lets go of it.
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

} // namespace
