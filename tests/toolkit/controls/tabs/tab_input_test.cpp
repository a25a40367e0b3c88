// The strip under real input (SendInput): presses of every mouse button,
// item close buttons, the drag threshold, live and marker dragging, Escape,
// hover selection, scrolling by the buttons (the strip's timers driven by
// sent WM_TIMER), the tab-list menu chosen by keys, and a click as a message
// sequence. Input is given one step at a time from a thread timer, so that
// each step reaches the strip before the next, also inside the strip's drag
// loop and inside an open menu.
#include "tabs_test_support.h"

#include "tests/support/message_recorder.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>

namespace {

using namespace tabs_test;

// Feeds queued steps to the strip from a thread timer. The callback is dispatched by whichever
// message loop is running, so steps keep coming while a drag loop or an open menu holds the test's
// own pump. One script runs at a time, because the callback finds its script through a static
// pointer.
class StepScript
{
public:
    void Add(std::function<void()> fn) { m_steps.push_back(std::move(fn)); }
    // Runs one step every nPeriod ms until all have run, then lets the last
    // input arrive. Should a loop of the strip or a menu still run a second
    // after the last step, fnRescue ends it.
    void Run(std::function<void()> fnRescue = {}, DWORD nPeriod = 40)
    {
        // A thread timer's callback gets no context pointer, so the current script must be set
        // before the timer starts.
        s_pCurrent = this;
        m_fnRescue = std::move(fnRescue);
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, nPeriod, &TimerProc);
        // The pump ends once every step has been handed out. If a step's input opens a nested
        // loop, this check waits until that loop returns, which is what makes the rescue
        // necessary.
        test_support::PumpUntil([this] { return m_nNext >= m_steps.size(); }, 15000);
        ::KillTimer(nullptr, nTimer);
        // KillTimer leaves WM_TIMER messages that are already queued in place. With the pointer
        // null, a late callback during the settling below returns at once and does not touch a
        // finished script.
        s_pCurrent = nullptr;
        Settle(100);
    }

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD)
    {
        StepScript* p = s_pCurrent;
        if (p == nullptr)
            return;
        if (p->m_nNext < p->m_steps.size())
        {
            // The index moves on before the step is called. If the step itself pumps messages, a
            // re-entrant tick takes the next step and does not repeat this one.
            const std::function<void()> fn = p->m_steps[p->m_nNext++];
            fn();
        }
        else if (++p->m_nIdleTicks == 25 && p->m_fnRescue)
            p->m_fnRescue();
    }
    static StepScript* s_pCurrent;
    std::vector<std::function<void()>> m_steps;
    size_t m_nNext = 0;
    // Counts ticks after the last step. At the default period, 25 ticks of 40 ms make one second;
    // a longer period delays the rescue in proportion. The test for equality makes the rescue fire
    // once, not on every later tick.
    int m_nIdleTicks = 0;
    std::function<void()> m_fnRescue;
};
StepScript* StepScript::s_pCurrent = nullptr;

// Each test starts and ends with the mouse parked away from the strip, so that no hover or press
// carries over from one test to the next.
class InputTest : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        MouseMoveTo({1200, 1000});
        Settle();
    }
    void TearDown() override
    {
        MouseMoveTo({1200, 1000});
        Settle();
        // A failed ASSERT leaves a test early, perhaps with the left button still down. The
        // release comes after the move away, so it does not land as a click on an item.
        MouseButton(MOUSEEVENTF_LEFTUP);
        Settle();
        StripFixture::TearDown();
    }
    // Four items of 60 pixels in a 400-pixel strip.
    void MakeFourItems(DWORD dwStyle, DWORD dwStyleEx = 0)
    {
        CreateStrip(dwStyle, 400);
        // The first argument takes styles away and the second adds them, as in the ModifyTabStyle
        // calls further down.
        m_strip.ModifyTabStyleEx(0, dwStyleEx);
        AddItems({"A", "B", "C", "D"});
        ForceSizes({{"A", {60, 20}}, {"B", {60, 20}}, {"C", {60, 20}}, {"D", {60, 20}}});
        Layout();
    }
    CPoint ButtonCentreOnScreen(LONG nCode)
    {
        // Button rectangles come from the layout, so it is brought up to date before one is read.
        // The centre is then turned into the screen coordinates that real mouse input needs.
        Layout();
        CPoint pt = m_strip.GetButtonRect(nCode).CenterPoint();
        m_strip.ClientToScreen(&pt);
        return pt;
    }
    // A click; consecutive clicks land 6 pixels apart, so that none makes a
    // double click with the one before.
    void Click(CPoint pt, DWORD dwDown = MOUSEEVENTF_LEFTDOWN, DWORD dwUp = MOUSEEVENTF_LEFTUP)
    {
        // The flag starts false, so the first click lands 3 pixels right of the point, the second
        // 3 pixels left, and so on. Tests that press by hand after a Click read the flag to keep
        // the same distance.
        m_bJitter = !m_bJitter;
        pt.x += m_bJitter ? 3 : -3;
        MouseMoveTo(pt);
        Settle();
        MouseButton(dwDown);
        Settle();
        MouseButton(dwUp);
        Settle();
    }
    bool m_bJitter = false;

    // The rescue for scripts that drag. The cancel is posted, so it arrives through the queue that
    // the drag loop is reading. It does nothing when no drag is running.
    std::function<void()> CancelDrag()
    {
        return [this] {
            if (m_strip.IsDragging())
                m_strip.PostMessage(WM_CANCELMODE);
        };
    }
};

TEST_F(InputTest, EveryMouseButtonSelectsAndTheRightReleaseGoesOnToDefaultProcessing)
{
    MakeFourItems(0);
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_strip.m_hWnd));
    // DefWindowProc is what turns WM_RBUTTONUP into WM_CONTEXTMENU, so a count of one shows that
    // the strip passed the release on after selecting.
    Click(ItemCentreOnScreen(1), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_EQ(1, recorder.Count(WM_CONTEXTMENU)) << "the system turned the right release into a context menu";
    // Emptied here so that the zero count further down speaks for the middle and left clicks
    // alone.
    recorder.Clear();
    Click(ItemCentreOnScreen(2), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    EXPECT_EQ(2, m_strip.GetSelection());
    Click(ItemCentreOnScreen(0));
    EXPECT_EQ(0, m_strip.GetSelection());
    EXPECT_EQ(0, recorder.Count(WM_CONTEXTMENU));
    recorder.Unsubclass(m_strip.m_hWnd);
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
}

TEST_F(InputTest, AClickIsThisMessageSequence)
{
    MakeFourItems(0);
    // The mouse arrives and settles before recording begins, which keeps the effects of hovering,
    // such as taking the capture, out of the recorded click.
    MouseMoveTo(ItemCentreOnScreen(1));
    Settle();
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_strip.m_hWnd));
    // WM_SETFOCUS and WM_CANCELMODE pass the filter although the expected sequence has neither, so
    // that one arriving during the click would be recorded.
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages(
        {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_SETFOCUS, WM_CANCELMODE}));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    recorder.Unsubclass(m_strip.m_hWnd);
    using test_support::ExpectedMessage;
    // The strip holds the capture while the mouse rests on it, so the press
    // may come without an activation request; the release lets the capture go.
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(WM_MOUSEACTIVATE, test_support::msgOptional),
        ExpectedMessage(WM_LBUTTONDOWN),
        ExpectedMessage(WM_LBUTTONUP),
        ExpectedMessage(WM_CAPTURECHANGED, test_support::msgLParam, 0, 0),
    })) << recorder.Dump();
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_NE(m_strip.m_hWnd, ::GetFocus()) << "the strip keeps no focus";
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
}

TEST_F(InputTest, ACloseButtonClosesOnlyWhenReleasedOnIt)
{
    MakeFourItems(0, TWSX_ITEM_CLOSE_BUTTONS | TWSX_CLOSE_ON_SELECTED);
    // Item 1 is selected and laid out before its close button rectangle is read, since with
    // TWSX_CLOSE_ON_SELECTED the button goes with the selected item.
    m_strip.SetSelection(1, false, true);
    Layout();
    CPoint ptClose = m_strip.GetItemAt(1)->GetCloseButtonRect().CenterPoint();
    m_strip.ClientToScreen(&ptClose);
    Click(ptClose);
    EXPECT_EQ(1, m_strip.m_nClosed);

    // Released elsewhere: neither closed nor selected, and the strip takes
    // the next click.
    m_strip.m_nClosed = -1;
    // The click above left the flag true and so landed at +3. This press goes to -3, 6 pixels
    // away, and makes no double click with it.
    MouseMoveTo(ptClose + CPoint(m_bJitter ? -3 : 3, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseMoveTo(ItemCentreOnScreen(2));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(-1, m_strip.m_nClosed);
    EXPECT_EQ(1, m_strip.GetSelection());
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
    // An ordinary click afterwards shows that the abandoned press left nothing behind that would
    // swallow the next one.
    Click(ItemCentreOnScreen(3));
    EXPECT_EQ(3, m_strip.GetSelection());
}

TEST_F(InputTest, ADragStartsAfterSixPixelsNotFive)
{
    MakeFourItems(TWS_DRAG_REORDER);
    // The mouse is driven inline here, not by a StepScript, so the drag must be recorded and not
    // carried out: a drag loop entered inside Settle would hold up the lines that follow.
    m_strip.m_bRecordDragOnly = true;
    const CPoint pt = ItemCentreOnScreen(1);
    MouseMoveTo(pt);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseMoveTo(pt + CPoint(5, 0));
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
    // The threshold is taken per axis, not along the diagonal: (5, 5) lies about 7 pixels from the
    // press and still starts nothing, while (0, 6) below does.
    MouseMoveTo(pt + CPoint(5, 5));
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
    MouseMoveTo(pt + CPoint(0, 6));
    Settle();
    EXPECT_EQ(1u, m_strip.m_dragStarts.size());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    // Without TWS_DRAG_REORDER nothing drags.
    m_strip.m_dragStarts.clear();
    m_strip.ModifyTabStyle(TWS_DRAG_REORDER, 0);
    // The press lands where the mouse was left, at pt + (0, 6). The move that follows covers 30
    // pixels across, far beyond the threshold, so the missing style is what prevents the drag.
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MouseMoveTo(pt + CPoint(30, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_TRUE(m_strip.m_dragStarts.empty());
}

TEST_F(InputTest, LiveDraggingSwapsItemsUnderTheMouse)
{
    MakeFourItems(TWS_DRAG_REORDER);
    // Both points are taken before the drag, because the items change places under the mouse while
    // it runs.
    const CPoint ptA = ItemCentreOnScreen(0), ptC = ItemCentreOnScreen(2);
    bool bDraggingSeen = false;
    StepScript script;
    script.Add([&] { MouseMoveTo(ptA); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseMoveTo(ptA + CPoint(10, 0)); });
    script.Add([&] { MouseMoveTo(ptC); });
    // Sampled from within the script, while the button is still down; by the time Run returns the
    // drag is over.
    script.Add([&] { bDraggingSeen = m_strip.IsDragging(); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run(CancelDrag());
    EXPECT_TRUE(bDraggingSeen);
    EXPECT_FALSE(m_strip.IsDragging());
    EXPECT_EQ("B,C,A,D", Texts(m_strip));
    // The press selected A at index 0. A ends at index 2, and the selection has followed the item,
    // not stayed with the index.
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
    EXPECT_EQ(-1, m_strip.GetPressedHitCode()) << "the press is over";
}

// Dragged past the strip's end the run scrolls on (the strip's timer 1, sent
// here); tracking can be cancelled from outside.
TEST_F(InputTest, DraggingPastTheEndScrollsTheRun)
{
    // Five items of 100 pixels make a run of 500 in a strip of 300, so there is something to
    // scroll.
    CreateStrip(TWS_DRAG_REORDER, 300);
    AddItems({"1", "2", "3", "4", "5"});
    ForceSizes({{"1", {100, 20}}, {"2", {100, 20}}, {"3", {100, 20}}, {"4", {100, 20}}, {"5", {100, 20}}});
    Layout();
    const CPoint pt = ItemCentreOnScreen(1);
    CPoint ptBeyond(m_strip.GetItemsArea().right, 10);
    m_strip.ClientToScreen(&ptBeyond);
    ptBeyond.x += 40;
    // Both start at -1, so if the measuring step does not run, the comparison of nBefore + 20 with
    // nAfter fails.
    int nBefore = -1, nAfter = -1;
    StepScript script;
    script.Add([&] { MouseMoveTo(pt); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseMoveTo(pt + CPoint(10, 0)); });
    script.Add([&] { MouseMoveTo(ptBeyond); });
    // The strip's real timer is stopped before the first reading, so exactly the two sent ticks
    // lie between the readings: 10 pixels each, 20 together.
    script.Add([&] {
        ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
        nBefore = m_strip.GetScrollPos();
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
        nAfter = m_strip.GetScrollPos();
    });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run(CancelDrag());
    EXPECT_EQ(nBefore + 20, nAfter);
    EXPECT_FALSE(m_strip.IsDragging());
    EXPECT_FALSE(m_strip.IsScrollAnimating()) << "the drop ends the scrolling";

    // A held button, then its tracking cancelled.
    MouseMoveTo(ItemCentreOnScreen(0));
    Settle();
    CPoint ptBack = m_strip.GetButtonRect(CExtTabWnd::HIT_BACK_BUTTON).CenterPoint();
    m_strip.ClientToScreen(&ptBack);
    MouseMoveTo(ptBack);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ(CExtTabWnd::HIT_BACK_BUTTON, m_strip.GetPressedHitCode());
    // The mouse button is still physically down here. The cancel alone has to clear the pressed
    // code and give up the capture, without a release message.
    m_strip.CancelButtonTracking(true);
    EXPECT_EQ(-1, m_strip.GetPressedHitCode());
    EXPECT_NE(m_strip.m_hWnd, ::GetCapture());
    // The button held since the first part is let go over item 2, so that the next press is a new
    // one. For an item the pressed code is its index, here 2; for a button it is a HIT_ constant.
    MouseMoveTo(ItemCentreOnScreen(2) + CPoint(4, 0));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ(2, m_strip.GetPressedHitCode());
    m_strip.CancelItemTracking(true);
    EXPECT_EQ(-1, m_strip.GetPressedHitCode());
    EXPECT_NE(m_strip.m_hWnd, ::GetCapture());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

TEST_F(InputTest, AMarkerDragMovesTheItemOnTheDropAndEscapeDropsNothing)
{
    MakeFourItems(TWS_DRAG_REORDER, TWSX_DRAG_MARKER);
    const CPoint ptA = ItemCentreOnScreen(0), ptC = ItemCentreOnScreen(2);
    // Item C is 60 pixels wide, so 15 past its centre is 45 pixels in, within its far half.
    // Dropped there, A goes behind C and the order becomes B,C,A,D.
    const CPoint ptCFarHalf = ptC + CPoint(15, 0);
    std::string sDuring;
    StepScript escape;
    escape.Add([&] { MouseMoveTo(ptA); });
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    escape.Add([&] { MouseMoveTo(ptA + CPoint(10, 0)); });
    escape.Add([&] { MouseMoveTo(ptCFarHalf); });
    escape.Add([&] { sDuring = Texts(m_strip); });
    escape.Add([&] { KeyPress(VK_ESCAPE); });
    // Escape ends the drag but not the physical press. The button is released here so that the
    // second script can press again.
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    escape.Run(CancelDrag());
    EXPECT_EQ("A,B,C,D", sDuring) << "a marker drag moves nothing before the drop";
    EXPECT_EQ("A,B,C,D", Texts(m_strip));
    EXPECT_FALSE(m_strip.IsDragging());

    // Pressed a little apart from the first press, which is no double click.
    StepScript drop;
    // 12 pixels left of the centre is still on A, which reaches 30 pixels to each side. The next
    // move, back to the centre, covers those 12 pixels and so passes the drag threshold.
    drop.Add([&] { MouseMoveTo(ptA + CPoint(-12, 0)); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    drop.Add([&] { MouseMoveTo(ptA); });
    drop.Add([&] { MouseMoveTo(ptCFarHalf); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    drop.Run(CancelDrag());
    EXPECT_EQ("B,C,A,D", Texts(m_strip));
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_TRUE(OnlySelectedHasBit(m_strip));
}

TEST_F(InputTest, RestingOnAnItemSelectsItWhenTheDelayEnds)
{
    MakeFourItems(TWS_HOVER_SELECT);
    MouseMoveTo(ItemCentreOnScreen(1));
    Settle();
    EXPECT_EQ(1, m_strip.GetDelayedSelection());
    MouseMoveTo(ItemCentreOnScreen(2));
    Settle();
    EXPECT_EQ(2, m_strip.GetDelayedSelection()) << "another item restarts the delay";
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_DELAYED_SELECTION);
    // With the real timer stopped, the delay can end only through the message sent below. Nothing
    // being selected yet shows that hovering just marks the item as pending.
    EXPECT_EQ(-1, m_strip.GetSelection());
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_DELAYED_SELECTION);
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_EQ(-1, m_strip.GetDelayedSelection());
}

// Tips in the popup menus' shared tip window: a button's name, and the full
// text of an item that the fit layout cut.
TEST_F(InputTest, TipsNameTheButtonsAndShowCutTexts)
{
    CreateStrip(TWS_FIT_ITEMS | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 200);
    AddItems({"Lotes arrematados hoje", "Lances", "Clientes"});
    m_strip.GetItemAt(1)->SetTooltipText("Lances da sala 2");
    Layout();
    // A precondition for the second case: item 0 has no tip text set by the test, so its full text
    // is expected as a tip because the layout cut it.
    ASSERT_TRUE(m_strip.GetItemAt(0)->IsShrunk());
    CExtPopupMenuTipWnd* pTip = m_strip.GetPopupTipWnd();
    ASSERT_NE(nullptr, pTip);
    struct Case
    {
        CPoint pt;
        const char* pszTip;
    };
    CPoint ptClose = m_strip.GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON).CenterPoint();
    m_strip.ClientToScreen(&ptClose);
    const Case cases[] = {
        {ptClose, "Close"},
        {ItemCentreOnScreen(0), "Lotes arrematados hoje"},
        {ItemCentreOnScreen(1), "Lances da sala 2"},
    };
    for (const Case& c : cases)
    {
        MouseMoveTo(c.pt);
        Settle();
        EXPECT_EQ(std::string(c.pszTip), static_cast<const char*>(pTip->GetText()));
        // The tip window is shared, so its owner is checked too: the text must have been put up
        // for this strip.
        EXPECT_EQ(m_strip.m_hWnd, pTip->GetOwnerHwnd());
    }
    MouseMoveTo({1200, 1000});
    Settle();
    EXPECT_FALSE(pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd())) << "hidden on leaving";
}

TEST_F(InputTest, ScrollButtonsScrollTenPixelsATickOrAPage)
{
    CreateStrip(TWS_HOME_BUTTON | TWS_END_BUTTON, 300);
    AddItems({"1", "2", "3", "4", "5"});
    ForceSizes({{"1", {100, 20}}, {"2", {100, 20}}, {"3", {100, 20}}, {"4", {100, 20}}, {"5", {100, 20}}});
    Layout();
    const int nMax = m_strip.GetScrollMaxPos();
    // Leaves room for the 10-pixel ticks measured below; near the end of the run a tick would be
    // cut short.
    ASSERT_GT(nMax, 40);
    // Held: the run moves while the button is down.
    MouseMoveTo(ButtonCentreOnScreen(CExtTabWnd::HIT_FORWARD_BUTTON));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(test_support::PumpUntil([&] { return m_strip.IsScrollAnimating(); }));
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
    // Read after the real timer is stopped, since some of its ticks may already have moved the
    // run.
    const int nStart = m_strip.GetScrollPos();
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_EQ(nStart + 10, m_strip.GetScrollPos());
    m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_EQ(nStart + 20, m_strip.GetScrollPos());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_FALSE(m_strip.IsScrollAnimating()) << "the release stops it";

    // By page: one click scrolls the area's length, also after the release.
    m_strip.ModifyTabStyle(0, TWS_SCROLL_BY_PAGE, true);
    // Further back than the whole 500-pixel run, so it stops at 0. The page scroll is measured
    // from there.
    m_strip.ScrollItems(-1000, false);
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_FORWARD_BUTTON));
    ::KillTimer(m_strip.m_hWnd, CExtTabWnd::TIMER_SCROLL);
    ASSERT_TRUE(m_strip.IsScrollAnimating());
    // At 10 pixels a tick, 40 ticks cover 400 pixels, more than a page of this 300-pixel strip.
    // The bound turns an animation that does not end into a failed check, not a hang.
    for (int i = 0; i < 40 && m_strip.IsScrollAnimating(); ++i)
        m_strip.SendMessage(WM_TIMER, CExtTabWnd::TIMER_SCROLL);
    EXPECT_FALSE(m_strip.IsScrollAnimating());
    // A page is the width of the items area, cut to the scroll range when less than a page
    // remains.
    EXPECT_EQ(std::min(nMax, m_strip.GetItemsArea().Width()), m_strip.GetScrollPos());

    // End and Home.
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_END_BUTTON));
    EXPECT_EQ(nMax, m_strip.GetScrollPos());
    EXPECT_EQ(0u, m_strip.GetTabStyle() & TWS_END_ENABLED);
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_END_BUTTON));
    EXPECT_EQ(nMax, m_strip.GetScrollPos()) << "the end is in view already";
    Click(ButtonCentreOnScreen(CExtTabWnd::HIT_HOME_BUTTON));
    EXPECT_EQ(0, m_strip.GetScrollPos());
}

TEST_F(InputTest, TheTabListMenuIsChosenByKeys)
{
    CreateStrip(TWS_GROUPED | TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED, 400);
    for (int i = 0; i < 5; ++i)
        m_strip.InsertItem(std::string(1, static_cast<char>('A' + i)).c_str(), nullptr, i == 2 ? TIS_GROUP_START : 0);
    m_strip.SetSelection(1, false, true);
    // The animation type is a global of the menus. It is set to 0 so that the timed steps meet a
    // menu that is not still animating, and put back after the script for the tests that follow.
    const int nAnimation = CExtPopupMenuWnd::g_nDefAnimationType;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    const CPoint ptList = ButtonCentreOnScreen(CExtTabWnd::HIT_TAB_LIST_BUTTON);
    std::vector<std::string> entries;
    StepScript script;
    script.Add([&] { MouseMoveTo(ptList); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    // An empty step gives the menu one more timer period to open before its entries are read.
    script.Add([] {});
    script.Add([&] {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        // If no menu opened, the entries stay empty and the comparison at the end fails, without a
        // null pointer being used here.
        if (pMenu == nullptr)
            return;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(i);
            // Each entry becomes a short text: a dash for a separator, a trailing star for the
            // checked entry, which is the selected item B.
            entries.push_back(item.IsSeparator() ? std::string("-")
                                                 : std::string(static_cast<const char*>(item.GetText())) +
                                                       (item.IsChecked() ? "*" : ""));
        }
    });
    // The keys step over the separator: four presses go A, B, C, D, and Return then chooses D,
    // which is item 3 although it stands fifth in the menu when the separator is counted.
    for (int i = 0; i < 4; ++i)
        script.Add([] { KeyPress(VK_DOWN); });
    script.Add([] { KeyPress(VK_RETURN); });
    script.Run([] { CExtPopupMenuWnd::CancelMenuTracking(); });
    CExtPopupMenuWnd::g_nDefAnimationType = nAnimation;
    const std::vector<std::string> expected = {"A", "B*", "-", "C", "D", "E"};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(3, m_strip.GetSelection()) << "the fourth entry is item 3";
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
}

} // namespace
