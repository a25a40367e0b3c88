// CExtScrollBar's mouse tracking with real input: a held arrow steps at once
// and then once per tick of the loop's timers (posted here, never waited
// for), a held page area stops under the thumb, a dragged thumb is held at
// the limit and ends with SB_THUMBPOSITION and SB_ENDSCROLL, keys and the
// other button end a press, hover follows the part under the pointer with
// its cross-fade, the part tips, and a popup-hosted press keeps other
// windows' timers running.
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <functional>
#include <vector>

namespace {

using test_support::ExpectedMessage;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::msgWParam;

// A bar whose theme gives its cross-fades 5 steps of 40 ms.
class CTrackedBar : public CExtScrollBar
{
public:
    // The id is ignored, so whichever cross-fade the bar asks about gets these same parameters;
    // the hover test counts on that when it expects steps 1 to 5.
    const CExtAnimationParameters* GetAnimationParameters(int) override { return &g_AnimationParameters5x40; }
};

// Fixture with a real window, a parent wrapper attached to it, and a vertical bar as its child.
// The recorder sits on the parent, where the bar's WM_VSCROLL arrives, so tests read both what the
// bar sent and the state it holds itself.
class ScrollBarTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The CWnd is attached first because Create needs it as the bar's parent. The recorder
        // subclasses the same handle later, so TearDown has to undo the two in reverse order.
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
        // The bar is 17 pixels wide and 200 high, from (20, 20) to (37, 220) in the window. The
        // parking points used below, (150, 150) and (200, 200), therefore lie outside it.
        ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 37, 220), &m_parent, 100));
        // The loop's own timers never fire by themselves here: the tests post
        // their ticks.
        m_bar.m_nRepeatDelayMs = m_bar.m_nRepeatPeriodMs = 600000;
        // With this range and page the highest position is 100 - 10 + 1 = 91, the limit the drag
        // and page tests check against.
        SetInfo(0, 100, 10, 0);
        m_bar.UpdateWindow();
        // Only scroll messages are kept, so the exact sequences compared with Matches are not
        // disturbed by paint, mouse or timer traffic.
        m_recorder.SetFilter([](const test_support::RecordedMessage& m) { return m.message == WM_VSCROLL; });
        ASSERT_TRUE(m_recorder.Subclass(m_parent.m_hWnd));
        // The real pointer may be anywhere when a test starts. It is parked off the bar and the
        // resulting messages are handled before Clear, so a test begins without hover and with an
        // empty record.
        MouseMoveTo(ToScreen(CPoint(150, 150)));
        test_support::Settle();
        m_recorder.Clear();
    }
    void TearDown() override
    {
        // Leaving the bar first lets it end its hover and give up the capture while its window
        // still exists.
        MouseMoveTo(ToScreen(CPoint(150, 150)));
        test_support::Settle();
        m_recorder.Unsubclass(m_parent.m_hWnd);
        // gtest runs TearDown even after a fatal failure in SetUp, so the bar may never have been
        // created.
        if (::IsWindow(m_bar.GetSafeHwnd()))
            m_bar.DestroyWindow();
        m_parent.UnsubclassWindow();
        // Messages still queued, such as posted ticks, are taken out here and do not run into the
        // next test.
        test_support::PumpPending();
    }
    void SetInfo(int nMin, int nMax, UINT nPage, int nPos)
    {
        // The trailing 0 is nTrackPos; SIF_ALL sets range, page and position together, so a call
        // fully resets the bar's scroll values.
        SCROLLINFO si = {sizeof(si), SIF_ALL, nMin, nMax, nPage, nPos, 0};
        m_bar.SetScrollInfo(&si);
    }
    CPoint ToScreen(CPoint pt) const
    {
        ::ClientToScreen(m_window.hwnd(), &pt);
        return pt;
    }
    // A point of the bar (client coordinates of the bar) on the screen.
    CPoint BarScreen(CPoint pt) const
    {
        ::ClientToScreen(m_bar.m_hWnd, &pt);
        return pt;
    }
    // Gives a part's rectangle in the bar's client coordinates, from paint data built for the bar
    // at the moment of the call. Thumb and page areas move with the position, so a rectangle taken
    // before a scroll must be asked for again afterwards.
    CRect PartRect(int nPart)
    {
        CExtPaintManager::PAINTSCROLLBARDATA data(&m_bar, false, -1, 0);
        switch (nPart)
        {
        case CExtScrollBar::PART_ARROW_FIRST:
            return data.m_rcArrowFirst;
        case CExtScrollBar::PART_ARROW_SECOND:
            return data.m_rcArrowSecond;
        case CExtScrollBar::PART_THUMB:
            return data.m_rcThumb;
        case CExtScrollBar::PART_PAGE_BEFORE:
            return data.m_rcPageBefore;
        // PART_PAGE_AFTER is answered here, and so is any value not listed above.
        default:
            return data.m_rcPageAfter;
        }
    }
    // The tick is only queued: its effect shows after a message loop has dispatched it, which is
    // why the tests look at the result in a later script step.
    void PostTick(UINT nTimer) { ::PostMessage(m_bar.m_hWnd, WM_TIMER, nTimer, 0); }
    // Compares the low word alone, since the thumb codes carry the position in the high word of
    // wParam.
    int CountCode(UINT nCode) const
    {
        int n = 0;
        for (const auto& m : m_recorder.Messages())
            n += m.message == WM_VSCROLL && LOWORD(m.wParam) == nCode ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order of declaration, so the window outlives the parent
    // wrapper, the bar and the recorder that refer to it.
    test_support::TestWindow m_window{300, 260};
    CWnd m_parent;
    CTrackedBar m_bar;
    test_support::MessageRecorder m_recorder;
};

TEST_F(ScrollBarTrackingTest, HeldArrowStepsAtOnceThenOncePerTick)
{
    const CPoint ptArrow = BarScreen(PartRect(CExtScrollBar::PART_ARROW_SECOND).CenterPoint());
    std::vector<int> stepsSeen;
    // Each call stores the running total of scroll messages. It is made at the start of the step
    // after a press or tick, so the totals read 1 after the press, 2 after the delay tick, and 3
    // and 4 after the two repeat ticks.
    const auto note = [&] { stepsSeen.push_back(m_recorder.Count(WM_VSCROLL)); };
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(ptArrow); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] {
        note();
        PostTick(CExtScrollBar::TIMER_ID_DELAY);
    });
    script.Add([&] {
        note();
        PostTick(CExtScrollBar::TIMER_ID_REPEAT);
    });
    script.Add([&] {
        note();
        PostTick(CExtScrollBar::TIMER_ID_REPEAT);
    });
    script.Add([&] {
        note();
        EXPECT_EQ(CExtScrollBar::PART_ARROW_SECOND, m_bar.GetCurrentPart());
        EXPECT_NE(0, m_bar.GetTrackingState() & CExtScrollBar::Tracking);
        MouseButton(MOUSEEVENTF_LEFTUP);
    });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), stepsSeen);
    EXPECT_TRUE(m_recorder.Matches({
        {WM_VSCROLL, msgWParam, SB_LINEDOWN},
        {WM_VSCROLL, msgWParam, SB_LINEDOWN},
        {WM_VSCROLL, msgWParam, SB_LINEDOWN},
        {WM_VSCROLL, msgWParam, SB_LINEDOWN},
        {WM_VSCROLL, msgWParam, SB_ENDSCROLL},
    }));
    // Four line steps of one unit from 0. The parent is a plain CWnd that sets no position, so the
    // bar has moved itself.
    EXPECT_EQ(4, m_bar.GetScrollPos());
    EXPECT_EQ(0, m_bar.GetTrackingState() & (CExtScrollBar::Tracking | CExtScrollBar::ButtonTracking));
}

TEST_F(ScrollBarTrackingTest, HeldPageAreaStopsUnderTheThumb)
{
    const CRect rcThumb = PartRect(CExtScrollBar::PART_THUMB);
    // The point lies two thumb heights and 3 pixels below the thumb, so the first page step alone
    // should not bring the thumb to it. The x of 8 is the middle of the 17 pixel width.
    const CPoint ptPress(8, rcThumb.bottom + 2 * rcThumb.Height() + 3);
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(BarScreen(ptPress)); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // More ticks than the way to the pointer needs: the press and 8 ticks would make 9 pages,
    // position 90, if none of them were refused.
    for (int i = 0; i < 8; ++i)
        script.Add([&] { PostTick(CExtScrollBar::TIMER_ID_REPEAT); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    const int nPos = m_bar.GetScrollPos();
    // A page step moves 10 units, so position 30, for instance, must come with exactly 3
    // SB_PAGEDOWN. Ticks that come once the thumb has arrived must send nothing.
    EXPECT_EQ(nPos / 10, CountCode(SB_PAGEDOWN));
    EXPECT_GT(nPos, 0);
    EXPECT_LT(nPos, 91);
    // The thumb stopped under the cursor: one page less left it above it.
    const CRect rcNow = PartRect(CExtScrollBar::PART_THUMB);
    // Because the position moves by whole pages, the thumb need not cover the point exactly; one
    // thumb height is allowed on either side, with a pixel more on one of them.
    EXPECT_GE(ptPress.y, rcNow.top - rcThumb.Height() - 1);
    EXPECT_LT(ptPress.y, rcNow.bottom + rcThumb.Height());
    EXPECT_EQ(1, CountCode(SB_ENDSCROLL));
}

TEST_F(ScrollBarTrackingTest, ThumbDraggedPastTheEndIsHeldAtTheLimit)
{
    const CPoint ptThumb = BarScreen(PartRect(CExtScrollBar::PART_THUMB).CenterPoint());
    SCROLLINFO siDuring = {sizeof(siDuring)};
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(ptThumb); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // 400 pixels is twice the bar's length, so the pointer ends far outside it. The drag has to go
    // on following the pointer there and cut the position down to 91.
    script.Add([&] { MouseMoveTo(ptThumb + CPoint(0, 400)); });
    script.Add([&] {
        // Read in a step of its own, after the move is handled and before the release, since the
        // tracked and the kept position differ only during the drag.
        m_bar.GetScrollInfo(&siDuring, SIF_POS | SIF_TRACKPOS);
        MouseButton(MOUSEEVENTF_LEFTUP);
    });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    // While dragging, the tracked position is answered, the position kept.
    EXPECT_EQ(91, siDuring.nTrackPos);
    EXPECT_EQ(0, siDuring.nPos);
    // The position travels in the high word beside the code. The press itself leaves no message,
    // and the single move gives a single SB_THUMBTRACK.
    EXPECT_TRUE(m_recorder.Matches({
        {WM_VSCROLL, msgWParam, MAKEWPARAM(SB_THUMBTRACK, 91)},
        {WM_VSCROLL, msgWParam, MAKEWPARAM(SB_THUMBPOSITION, 91)},
        {WM_VSCROLL, msgWParam, SB_ENDSCROLL},
    })) << m_recorder.Dump();
    EXPECT_EQ(91, m_bar.GetScrollPos());
}

TEST_F(ScrollBarTrackingTest, KeyOrOtherButtonEndsThePressWhereItIs)
{
    struct Case
    {
        const char* name;
        std::function<void()> end;
    };
    // Both endings must leave the same record, so the checks in the loop are shared.
    const Case cases[] = {
        {"a key", [] { test_support::KeyPress(VK_SHIFT); }},
        {"the other button", [] { MouseButton(MOUSEEVENTF_RIGHTDOWN); }},
    };
    const CPoint ptArrow = BarScreen(PartRect(CExtScrollBar::PART_ARROW_SECOND).CenterPoint());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases run in one fixture, so position and record are reset; otherwise the second
        // case would start at 2 with the first one's messages.
        SetInfo(0, 100, 10, 0);
        m_recorder.Clear();
        // Starts with all bits set, so the check for a cleared Tracking bit fails if the step that
        // reads the state never ran.
        BYTE nStateAfterEnd = 0xFF;
        test_support::StepScript script;
        script.Add([&] { MouseMoveTo(ptArrow); });
        script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { PostTick(CExtScrollBar::TIMER_ID_DELAY); });
        script.Add([&] { c.end(); });
        script.Add([&] { nStateAfterEnd = m_bar.GetTrackingState(); });
        // A late repeat tick, while the left button is still down, must not scroll: the record
        // stays at two line steps, one from the press and one from the delay tick.
        script.Add([&] { PostTick(CExtScrollBar::TIMER_ID_REPEAT); });
        script.Add([&] {
            // Both buttons are let go in either case so that none stays down for the next one. The
            // left release must not add a second SB_ENDSCROLL.
            MouseButton(MOUSEEVENTF_RIGHTUP);
            MouseButton(MOUSEEVENTF_LEFTUP);
        });
        script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
        EXPECT_EQ(0, nStateAfterEnd & CExtScrollBar::Tracking);
        EXPECT_TRUE(m_recorder.Matches({
            {WM_VSCROLL, msgWParam, SB_LINEDOWN},
            {WM_VSCROLL, msgWParam, SB_LINEDOWN},
            {WM_VSCROLL, msgWParam, SB_ENDSCROLL},
        })) << m_recorder.Dump();
        EXPECT_EQ(2, m_bar.GetScrollPos());
    }
}

TEST_F(ScrollBarTrackingTest, NoRangeLeftEndsThePressAtOnce)
{
    // The page covers the whole range: 9 - 10 + 1 = 0 is the highest position, so there is nowhere
    // to scroll.
    SetInfo(0, 9, 10, 0);
    const CPoint ptArrow = BarScreen(PartRect(CExtScrollBar::PART_ARROW_SECOND).CenterPoint());
    BYTE nStateWhileHeld = 0xFF;
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(ptArrow); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // An empty step, which puts one more turn between the press and the reading of the state.
    script.Add([] {});
    script.Add([&] { nStateWhileHeld = m_bar.GetTrackingState(); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(0, nStateWhileHeld & CExtScrollBar::Tracking);
    EXPECT_EQ(0, CountCode(SB_LINEDOWN));
    EXPECT_EQ(0, m_bar.GetScrollPos());
}

TEST_F(ScrollBarTrackingTest, HoverFollowsThePartWithItsCrossFade)
{
    const CPoint ptArrow = BarScreen(PartRect(CExtScrollBar::PART_ARROW_FIRST).CenterPoint());
    const CPoint ptPage = BarScreen(PartRect(CExtScrollBar::PART_PAGE_AFTER).CenterPoint());
    MouseMoveTo(ptArrow);
    test_support::Settle();
    EXPECT_EQ(CExtScrollBar::PART_ARROW_FIRST, m_bar.GetCurrentPart());
    EXPECT_NE(0, m_bar.GetTrackingState() & CExtScrollBar::Hovering);
    EXPECT_EQ(m_bar.m_hWnd, m_bar.GetCaptureWindow());

    // A changed part cross-fades: the site's timer steps it to the end. The
    // test gives the steps itself: the bar's own ticks are held back, or a
    // busy machine brings some of them before the test looks.
    m_bar.StopClientAnimation(&m_bar);
    MouseMoveTo(ptPage);
    // Matches a WM_TIMER for the bar's animation host window whose id lies in the bar's own range,
    // both ends included. Other timers still get through.
    const auto barTick = [&](const MSG& msg) {
        return msg.message == WM_TIMER && msg.hwnd == m_bar.GetAnimationHostWindow() &&
               msg.wParam >= m_bar.GetFirstTimerId() && msg.wParam <= m_bar.GetLastTimerId();
    };
    // Pumps until the bar has noticed the new part, throwing away its animation ticks on the way,
    // so the cross-fade has started but stands at step 0.
    ASSERT_TRUE(test_support::PumpUntilDropping(
        [&] { return m_bar.GetCurrentPart() == CExtScrollBar::PART_PAGE_AFTER; }, barTick));
    ASSERT_TRUE(m_bar.IsAnimationRunning(CExtScrollBar::ANIM_HOVER_CHANGE));
    EXPECT_EQ(0, m_bar.GetAnimationStep());
    std::vector<int> steps;
    // The test does not know which id in the range drives the cross-fade, so it tries them in
    // turn. An id that OnAnimationTimer refuses leaves steps empty and the next is tried; the
    // accepted one is repeated until the animation ends. The limit of 10 keeps a cross-fade that
    // never ends from hanging the test.
    for (UINT_PTR nTimer = m_bar.GetFirstTimerId(); nTimer <= m_bar.GetLastTimerId() && steps.empty(); ++nTimer)
        while (m_bar.IsAnimationRunning(CExtScrollBar::ANIM_HOVER_CHANGE) && steps.size() < 10 &&
               m_bar.OnAnimationTimer(nTimer))
            steps.push_back(m_bar.GetAnimationStep());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), steps);
    EXPECT_FALSE(m_bar.IsAnimationRunning(CExtScrollBar::ANIM_HOVER_CHANGE));

    // Leaving the bar ends hover and gives the capture back.
    MouseMoveTo(ToScreen(CPoint(200, 200)));
    test_support::Settle();
    EXPECT_EQ(CExtScrollBar::PART_NONE, m_bar.GetCurrentPart());
    EXPECT_EQ(0, m_bar.GetTrackingState() & CExtScrollBar::Hovering);
    EXPECT_NE(m_bar.m_hWnd, ::GetCapture());
}

TEST_F(ScrollBarTrackingTest, PartTipsTakeTheirTextAndTheBarsStyle)
{
    // The first argument takes style bits away and the second adds them, as the reverse call at
    // the end of this test shows.
    m_bar.ModifyStyleB(0, CExtScrollBar::ShowTips);
    const char* texts[] = {"Acima", "Abaixo", "Pagina acima", "Pagina abaixo", "Arrastar"};
    for (int i = 0; i < 5; ++i)
        m_bar.m_arrPartTips[i] = texts[i];
    struct Case
    {
        int nPart;
        const char* text;
    };
    // Part numbers and text indexes run in different orders: part 3 takes entry 4, part 4 entry 2
    // and part 5 entry 3.
    const Case cases[] = {{1, "Acima"}, {2, "Abaixo"}, {3, "Arrastar"}, {4, "Pagina acima"}, {5, "Pagina abaixo"}};
    for (const Case& c : cases)
    {
        CRect rc;
        CString str;
        ASSERT_TRUE(m_bar.GetPartTipInfo(c.nPart, false, rc, str));
        EXPECT_STREQ(c.text, str.GetString());
        CRect rcPart = PartRect(c.nPart);
        // Tip rectangles are given in screen coordinates, so the part's client rectangle is
        // converted before comparing.
        m_bar.ClientToScreen(&rcPart);
        EXPECT_EQ(rcPart, rc);
    }
    CRect rc;
    CString str;
    EXPECT_FALSE(m_bar.GetPartTipInfo(0, false, rc, str));
    // The same part that gave a tip above gives none when the tracking argument is true, until
    // TipsWhileTracking is added.
    EXPECT_FALSE(m_bar.GetPartTipInfo(2, true, rc, str));
    m_bar.ModifyStyleB(0, CExtScrollBar::TipsWhileTracking);
    EXPECT_TRUE(m_bar.GetPartTipInfo(2, true, rc, str));

    // Style 8 for a bar at the bottom, 6 for the others.
    CExtPopupMenuTipWnd* pTip = m_bar.GetTipWindow();
    ASSERT_NE(nullptr, pTip);
    for (int nType : {1, 3, 0})
    {
        m_bar.m_nBarType = nType;
        pTip->Hide();
        m_bar.UpdatePartTip(pTip, 2, false);
        EXPECT_EQ(nType == 1 ? 8 : 6, pTip->GetTipStyle());
        EXPECT_STREQ("Abaixo", pTip->GetText().GetString());
    }
    pTip->Hide();
    m_bar.ModifyStyleB(CExtScrollBar::ShowTips, 0);
    EXPECT_EQ(nullptr, m_bar.GetTipWindow());
}

// A window that counts its timer ticks and the mouse moves it is given.
class CCountingWnd : public CWnd
{
public:
    int m_nTimerTicks = 0;
    int m_nMouseMoves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts only the id the test posts. Counting in WindowProc means that a message dropped
        // before dispatch is not seen.
        if (message == WM_TIMER && wParam == 77)
            ++m_nTimerTicks;
        if (message == WM_MOUSEMOVE)
            ++m_nMouseMoves;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ScrollBarTrackingTest, PopupHostedPressKeepsOtherWindowsTimersRunning)
{
    m_bar.ModifyStyleB(0, CExtScrollBar::PopupHosted);
    CCountingWnd other;
    // Created without WS_VISIBLE, so the real pointer sends it no moves and the count holds just
    // the one the test posts.
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_CHILD, CRect(200, 10, 220, 30), &m_parent, 5));
    const CPoint ptArrow = BarScreen(PartRect(CExtScrollBar::PART_ARROW_SECOND).CenterPoint());
    test_support::StepScript script;
    script.Add([&] { MouseMoveTo(ptArrow); });
    script.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    script.Add([&] {
        ::PostMessage(other.m_hWnd, WM_TIMER, 77, 0);
        ::PostMessage(other.m_hWnd, WM_MOUSEMOVE, 0, 0);
    });
    // A second tick in a later step shows that timers keep being dispatched throughout the press,
    // not just once.
    script.Add([&] { ::PostMessage(other.m_hWnd, WM_TIMER, 77, 0); });
    script.Add([&] {
        EXPECT_NE(0, m_bar.GetTrackingState() & CExtScrollBar::Tracking);
        MouseButton(MOUSEEVENTF_LEFTUP);
    });
    script.Run([] { MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(2, other.m_nTimerTicks);
    // Mouse input of other windows is dropped while a popup host's bar is
    // pressed.
    EXPECT_EQ(0, other.m_nMouseMoves);
    EXPECT_EQ(1, CountCode(SB_ENDSCROLL));
    // Destroyed here, while its parent is still attached and before the local object goes out of
    // scope.
    other.DestroyWindow();
}

} // namespace
