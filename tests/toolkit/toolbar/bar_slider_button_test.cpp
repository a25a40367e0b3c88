// The slider button: the part layout (thumb length and place, page areas,
// line buttons, a channel too short for a thumb), the highest position and
// the setters; its measured size; and its tracking loop under real input:
// a held line button stepping to the end with one notification per change,
// a thumb drag, and the loop ending without harm when its button leaves the
// bar or the pump meets WM_QUIT (posted again with its code).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/toolbar/bar_slider_button.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <functional>
#include <vector>

namespace bar_slider_button_test {

constexpr char kProfile[] = "bar_slider_button";
constexpr UINT kCmdSlider = 720;

// A frame that records the slider's notifications.
class CNotifiedFrame : public CFrameWnd
{
public:
    // Pairs of command id and new position in order of arrival; NotifiedPositions checks the first
    // and returns the second.
    std::vector<std::pair<WPARAM, LPARAM>> m_notifications;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is recorded and still passed on, so the frame handles it as it would without
        // the recording.
        if (message == CExtBarSliderButton::g_nMsgPositionChanged)
            m_notifications.emplace_back(wParam, lParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs fn once, from a thread timer, while the bar holds the capture (that
// is, inside the slider's loop).
class WhileTracking
{
public:
    // The timer belongs to the thread and has no window, so whichever loop dispatches messages
    // calls TimerProc, the slider's own loop included. The callback gets no user pointer and finds
    // the object through Current(), so two instances must not be alive at once.
    WhileTracking(HWND hWndBar, std::function<void()> fn)
    {
        Current() = this;
        m_hWndBar = hWndBar;
        m_fn = std::move(fn);
        m_nTimer = ::SetTimer(nullptr, 0, 30, &TimerProc);
    }
    ~WhileTracking()
    {
        ::KillTimer(nullptr, m_nTimer);
        // A WM_TIMER can stay queued after KillTimer; the null pointer makes such a late call
        // return at once.
        Current() = nullptr;
    }
    bool m_bDone = false;

private:
    static WhileTracking*& Current()
    {
        static WhileTracking* s_pCurrent = nullptr;
        return s_pCurrent;
    }
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD)
    {
        WhileTracking* pThis = Current();
        // Ticks that come before the bar takes the capture are skipped while the timer keeps
        // running, so fn waits for the loop however late the press arrives.
        if (pThis == nullptr || pThis->m_bDone || ::GetCapture() != pThis->m_hWndBar)
            return;
        // Set before fn runs, so that a further tick cannot call fn again if fn itself pumps
        // messages.
        pThis->m_bDone = true;
        pThis->m_fn();
    }
    HWND m_hWndBar = nullptr;
    std::function<void()> m_fn;
    UINT_PTR m_nTimer = 0;
};

class BarSliderButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A CFrameWnd deletes itself when its window is destroyed. The test therefore has no
        // delete for it, and TearDown goes by the saved handle instead of this pointer.
        m_pFrame = new CNotifiedFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Controle deslizante", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(80, 80, 680, 400)));
        m_hFrame = m_pFrame->m_hWnd;
        // While this flag is set, MFC disables commands that have no handler, and this frame has
        // none for kCmdSlider.
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_NE(nullptr, g_CmdManager->AllocCommand(kProfile, kCmdSlider));
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4703, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // Starting from an empty bar makes the slider the button at index 0, which the removal
        // test relies on.
        m_bar.RemoveAllButtons();
        m_bar.SetWindowPos(nullptr, 0, 0, 400, 40, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetForegroundWindow(m_hFrame);
        test_support::PumpPending();
    }
    void TearDown() override
    {
        // The input is real, so a button left down by a test that stopped early would carry over
        // into the next one.
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
        test_support::PumpPending();
    }
    // A slider 22 high at the left of the bar, all of it the control area.
    CExtBarSliderButton* AddSlider(UINT nTotal, UINT nPos, UINT nPage, int nButtonExtent, int nControlExtent)
    {
        // The extents are given twice, with the same values for both orientations, so a test can
        // measure the slider either way.
        auto* pSlider = new CExtBarSliderButton(&m_bar, kCmdSlider, 0, nTotal, nPos, nPage, nButtonExtent,
                                                nButtonExtent, nControlExtent, nControlExtent);
        EXPECT_TRUE(m_bar.InsertButton(-1, pSlider, false));
        // The rectangle is set by hand at the bar's origin, so the expected part rectangles can be
        // written as plain offsets from 0.
        pSlider->SetRect(CRect(0, 0, nControlExtent, 22));
        return pSlider;
    }
    POINT ScreenPointOf(const CRect& rc)
    {
        // Part rectangles are in the bar's client coordinates, while real mouse input needs screen
        // coordinates.
        POINT pt = rc.CenterPoint();
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    std::vector<LPARAM> NotifiedPositions() const
    {
        std::vector<LPARAM> positions;
        for (const auto& n : m_pFrame->m_notifications)
        {
            EXPECT_EQ(WPARAM(kCmdSlider), n.first);
            positions.push_back(n.second);
        }
        return positions;
    }

    CNotifiedFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
};

// With line buttons, the highest position is the total less the page. The thumb's length is
// channel * page / total, and its offset is (channel - thumb) * position / highest. For "page 10
// at 45" the channel is 124 - 24 = 100, the thumb 100 * 10 / 100 = 10 and the offset 90 * 45 / 90
// = 45, so it starts at 12 + 45 = 57.
TEST_F(BarSliderButtonTest, PartsTable)
{
    struct Case
    {
        const char* pszWhat;
        UINT nTotal, nPos, nPage;
        int nButtonExtent, nControlExtent;
        UINT nMax;
        CRect rcThumb;
        CRect rcPageBefore;
        CRect rcPageAfter;
    };
    const CRect kNone(0, 0, 0, 0);
    // In "page 0" the thumb is 12 long and moves by 88 * 50 / 100 = 44, to 56. In "small page" 100
    // * 3 / 100 gives 3, raised to 6; in "tiny page" 100 * 1 / 1000 gives 0, so there is no thumb.
    // "Short channel" leaves 28 - 24 = 4 pixels, less than the smallest thumb. Without a thumb
    // both page areas are empty too.
    const Case cases[] = {
        // Channel 100 between two 12-pixel line buttons.
        {"page 10 at 0", 100, 0, 10, 12, 124, 90, CRect(12, 0, 22, 22), kNone, CRect(22, 0, 112, 22)},
        {"page 10 at 45", 100, 45, 10, 12, 124, 90, CRect(57, 0, 67, 22), CRect(12, 0, 57, 22), CRect(67, 0, 112, 22)},
        {"page 10 at the end", 100, 90, 10, 12, 124, 90, CRect(102, 0, 112, 22), CRect(12, 0, 102, 22), kNone},
        // Page 0: a thumb of the line button's length; 6 without buttons.
        {"page 0", 100, 50, 0, 12, 124, 100, CRect(56, 0, 68, 22), CRect(12, 0, 56, 22), CRect(68, 0, 112, 22)},
        {"page 0, no buttons", 100, 0, 0, 0, 100, 100, CRect(0, 0, 6, 22), kNone, CRect(6, 0, 100, 22)},
        // Without line buttons the highest position is the total.
        {"no buttons", 100, 100, 10, 0, 100, 100, CRect(90, 0, 100, 22), CRect(0, 0, 90, 22), kNone},
        // A small page still gets a 6-pixel thumb.
        {"small page", 100, 0, 3, 12, 124, 97, CRect(12, 0, 18, 22), kNone, CRect(18, 0, 112, 22)},
        // A page that rounds to no pixel has no thumb.
        {"tiny page", 1000, 0, 1, 12, 124, 999, kNone, kNone, kNone},
        {"page not below the total", 10, 0, 10, 12, 124, 0, kNone, kNone, kNone},
        {"short channel", 100, 0, 10, 12, 28, 90, kNone, kNone, kNone},
    };
    for (const Case& c : cases)
    {
        CExtBarSliderButton* pSlider = AddSlider(c.nTotal, c.nPos, c.nPage, c.nButtonExtent, c.nControlExtent);
        EXPECT_EQ(c.nMax, pSlider->GetMaxScrollPos()) << c.pszWhat;
        EXPECT_EQ(c.rcThumb, pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB)) << c.pszWhat;
        EXPECT_EQ(c.rcPageBefore, pSlider->GetPartRect(CExtBarSliderButton::PART_PAGE_BEFORE)) << c.pszWhat;
        EXPECT_EQ(c.rcPageAfter, pSlider->GetPartRect(CExtBarSliderButton::PART_PAGE_AFTER)) << c.pszWhat;
        const int nB = c.nButtonExtent;
        // The line buttons and the channel keep their places even in the rows without a thumb.
        // With an extent of 0 the button is 0 wide but still 22 high, so it does not equal kNone.
        EXPECT_EQ(CRect(0, 0, nB, 22), pSlider->GetPartRect(CExtBarSliderButton::PART_LINE_BEFORE)) << c.pszWhat;
        EXPECT_EQ(CRect(c.nControlExtent - nB, 0, c.nControlExtent, 22),
                  pSlider->GetPartRect(CExtBarSliderButton::PART_LINE_AFTER))
            << c.pszWhat;
        EXPECT_EQ(CRect(nB, 0, c.nControlExtent - nB, 22), pSlider->GetPartRect(CExtBarSliderButton::PART_CHANNEL))
            << c.pszWhat;
        // Empties the bar so that the next row's slider is again alone on it.
        m_bar.RemoveAllButtons();
    }
}

TEST_F(BarSliderButtonTest, SettersLayOutAgain)
{
    CExtBarSliderButton* pSlider = AddSlider(100, 80, 10, 12, 124);
    // The position 80 is cut to the total, 50, and not to the highest position, 50 - 10 = 40.
    pSlider->SetScrollTotalRange(50);
    EXPECT_EQ(50u, pSlider->GetScrollPos()) << "lowered to the new total first";
    EXPECT_EQ(40u, pSlider->GetMaxScrollPos());
    pSlider->SetScrollPos(20);
    // Channel 100, thumb 100 * 10 / 50 = 20, moved by 80 * 20 / 40.
    EXPECT_EQ(CRect(52, 0, 72, 22), pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB));
    // Without line buttons the channel takes the whole 124 pixels, and the highest position rises
    // from 40 to the total, 50.
    pSlider->SetScrollButtonExtentH(0);
    EXPECT_EQ(CRect(0, 0, 124, 22), pSlider->GetPartRect(CExtBarSliderButton::PART_CHANNEL));
    EXPECT_EQ(50u, pSlider->GetMaxScrollPos());

    // A slider has no menu, no control and sends no command.
    pSlider->SetMenu(::CreatePopupMenu(), false, true);
    EXPECT_EQ(nullptr, pSlider->GetMenu());
    EXPECT_FALSE(pSlider->HasMenu());
    pSlider->ExecuteCommand();
    test_support::PumpPending();

    // Measured without text and icon: the control extent along the bar,
    // the default button size less 7, plus 4, across it.
    CClientDC dc(&m_bar);
    const CSize sizeDefault = m_bar.GetDefaultButtonSize();
    // Pins the default size first, since the two sizes below are worked out from it: 19 across a
    // horizontal bar, 20 across a vertical one.
    EXPECT_EQ(CSize(23, 22), sizeDefault);
    EXPECT_EQ(CSize(124, 22 - 7 + 4), pSlider->MeasureButton(dc, 0, 0, true));
    EXPECT_EQ(CSize(23 - 7 + 4, 124), pSlider->MeasureButton(dc, 0, 0, false));
}

TEST_F(BarSliderButtonTest, ThumbShowsOnTheChannel)
{
    CExtBarSliderButton* pSlider = AddSlider(100, 40, 10, 12, 124);
    // RDW_UPDATENOW paints before the call returns, so the capture below sees the slider as it is
    // now.
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    test_support::PumpPending();
    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(m_bar.GetSafeHwnd()));
    const CRect rcThumb = pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB);
    const CRect rcPage = pSlider->GetPartRect(CExtBarSliderButton::PART_PAGE_AFTER);
    // The channel's colour is sampled from the area after the thumb, so the test does not depend
    // on the theme's colours.
    const COLORREF clrChannel = capture.GetPixel(rcPage.CenterPoint().x, rcPage.CenterPoint().y);
    EXPECT_TRUE(capture.IsUniform(CRect(rcPage.left + 2, 2, rcPage.right - 2, 20), clrChannel));
    EXPECT_FALSE(capture.IsUniform(rcThumb, clrChannel)) << "the thumb is drawn over the channel";
}

TEST_F(BarSliderButtonTest, HeldLineButtonStepsToTheEnd)
{
    // With page 0 the highest position is the total, 10, so three steps remain from 7.
    CExtBarSliderButton* pSlider = AddSlider(10, 7, 0, 12, 124);
    const POINT pt = ScreenPointOf(pSlider->GetPartRect(CExtBarSliderButton::PART_LINE_AFTER));
    test_support::MouseMoveTo(pt);
    test_support::Settle();
    const HWND hWndBar = m_bar.GetSafeHwnd();
    // Each tick of the step timer moves one step; the end stops it.
    int nTicks = 0;
    std::function<void()> fnTick;
    // The ticks are posted by hand, so the steps do not wait for the real timer. Six are more than
    // the three steps left: the surplus shows that nothing moves or notifies past the end. The
    // sixth also releases the button.
    fnTick = [&] {
        ::PostMessageA(hWndBar, WM_TIMER, CExtBarSliderButton::kStepTimerId, 0);
        if (++nTicks == 6)
            test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    };
    // The press is a script step too, so the later steps run while the slider's loop is active.
    test_support::StepScript script;
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    for (int i = 0; i < 6; ++i)
        script.Add([&] { fnTick(); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(10u, pSlider->GetScrollPos());
    EXPECT_EQ((std::vector<LPARAM>{8, 9, 10}), NotifiedPositions()) << "one notification per change";
    EXPECT_NE(hWndBar, ::GetCapture());
    EXPECT_EQ(CExtBarSliderButton::PART_NONE, pSlider->GetTrackedPart());
    EXPECT_EQ(CExtBarSliderButton::PART_NONE, pSlider->GetPressedPart());
}

TEST_F(BarSliderButtonTest, ThumbDrag)
{
    CExtBarSliderButton* pSlider = AddSlider(100, 0, 10, 12, 124);
    // Taken once, at position 0. Both moves below are offsets from this point and do not add up,
    // so the drag ends 45 pixels along, at position 45.
    POINT pt = ScreenPointOf(pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB));
    test_support::StepScript script;
    script.Add([pt] { test_support::MouseMoveTo(pt); });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
    // The thumb travels 90 pixels for 90 positions.
    script.Add([pt] { test_support::MouseMoveTo({pt.x + 20, pt.y + 3}); });
    script.Add([pt] { test_support::MouseMoveTo({pt.x + 45, pt.y}); });
    script.Add([this, pSlider] {
        // Checked from inside the script because the pressed part is reset once the loop ends.
        EXPECT_EQ(CExtBarSliderButton::PART_THUMB, pSlider->GetPressedPart());
        (void)this;
    });
    script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    script.Run([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
    EXPECT_EQ(45u, pSlider->GetScrollPos());
    EXPECT_EQ(CRect(57, 0, 67, 22), pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB));
    const std::vector<LPARAM> positions = NotifiedPositions();
    ASSERT_FALSE(positions.empty());
    // Only the last position is fixed; how many notifications come before it depends on how the
    // mouse moves are delivered.
    EXPECT_EQ(45, positions.back());
    EXPECT_EQ(CExtBarSliderButton::PART_NONE, pSlider->GetPressedPart());
}

TEST_F(BarSliderButtonTest, LoopEndsWhenTheButtonLeavesOrTheProgramQuits)
{
    const HWND hWndBar = m_bar.GetSafeHwnd();
    // The button removed (and deleted) while its loop runs.
    {
        // Position 50 leaves room to step back, so reaching an end does not finish the loop before
        // the removal does.
        CExtBarSliderButton* pSlider = AddSlider(100, 50, 10, 12, 124);
        test_support::MouseMoveTo(ScreenPointOf(pSlider->GetPartRect(CExtBarSliderButton::PART_LINE_BEFORE)));
        test_support::Settle();
        // The removal deletes the slider, so pSlider must not be used after this point.
        WhileTracking removal(hWndBar, [this] { m_bar.RemoveButton(0, false); });
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        // Both conditions are needed: the bar does not hold the capture before the press either,
        // so the capture alone would end the wait too early.
        EXPECT_TRUE(test_support::PumpUntil([&] { return removal.m_bDone && ::GetCapture() != hWndBar; }, 3000));
        EXPECT_EQ(0, m_bar.GetButtonsCount());
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
    // WM_QUIT met by the loop's pump ends it and is posted again.
    {
        CExtBarSliderButton* pSlider = AddSlider(100, 50, 10, 12, 124);
        test_support::MouseMoveTo(ScreenPointOf(pSlider->GetPartRect(CExtBarSliderButton::PART_THUMB)));
        test_support::Settle();
        WhileTracking quit(hWndBar, [] { ::PostQuitMessage(7); });
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::PumpUntil([&] { return quit.m_bDone && ::GetCapture() != hWndBar; }, 3000);
        EXPECT_TRUE(quit.m_bDone);
        EXPECT_NE(hWndBar, ::GetCapture());
        MSG msg;
        // PM_REMOVE also takes the quit message out of the queue, so that it does not reach the
        // pumps that run after it, TearDown's included.
        ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(WPARAM(7), msg.wParam);
        // Here the slider outlives its loop, so its state can be read, unlike in the removal case.
        EXPECT_EQ(CExtBarSliderButton::PART_NONE, pSlider->GetTrackedPart());
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
}

} // namespace bar_slider_button_test
