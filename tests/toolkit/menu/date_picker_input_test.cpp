// The month calendar's input through real mouse and key input: dragging
// over days with and without ranges, releases outside the days, the two
// buttons, today on the installed clock, the arrows at the ends of the
// calendar and their repetition driven by timer messages, a receiver that
// destroys the picker, the keyboard in and out of a popup menu, and the
// month list with its nested loop (driven by a script that runs from the
// loop's own message pump).
#include "date_picker_test_support.h"
#include "tests/support/real_input.h"

#include "toolkit/menu/date_picker_month_list.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <functional>

namespace {

using namespace date_picker_test;
using test_support::PumpUntil;

class DatePickerInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Open());
        ::SetForegroundWindow(m_host.m_hWnd);
        ::SetFocus(m_host.m_hWnd);
        // Puts the cursor at a fixed screen point before a picker exists, so its position left
        // over from an earlier test does not matter.
        MoveTo({5, 5});
    }
    void TearDown() override
    {
        // The button state belongs to the whole desktop. A test that stopped at a failed assertion
        // may have left it pressed, and the next one would then start in the middle of a drag.
        Button(false);
        // Some tests destroy the picker themselves, or let the host do it.
        if (m_picker.GetSafeHwnd() != nullptr)
            m_picker.DestroyWindow();
        m_host.DestroyWindow();
        // The handle is shared by the pickers of the process, so a list left open by one test
        // would disturb the next.
        EXPECT_EQ(nullptr, CExtDatePickerWnd::g_hWndMonthList);
    }
    // Creates the picker on March 2024 and then clears the host's records, so the tests count just
    // what their own input causes. It can be called again after DestroyWindow, as the dragging
    // test does.
    bool CreatePicker(DWORD dwStyle = CExtDatePickerWnd::DPS_DEFAULT, int nColumns = 1,
                      DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE)
    {
        if (!m_picker.Create(&m_host, CRect(10, 10, 620, 460), 100, nColumns, 1, nColumns, 1, dwWindowStyle, dwStyle))
            return false;
        m_picker.SetCurrentDate(Date(2024, 3, 1), false);
        m_picker.UpdateWindow();
        m_host.m_notices.clear();
        m_host.m_nCancelModes = 0;
        return true;
    }
    // Gives a screen point, ready for MoveTo and ClickAt. nBlock names the month block to search
    // and is handed on to CellOf.
    POINT CellCenter(int nYear, int nMonth, int nDay, int nBlock = -1)
    {
        return ScreenCenter(m_picker, CellOf(m_picker, Date(nYear, nMonth, nDay), nBlock));
    }
    COleDateTime SelBegin()
    {
        COleDateTime b, e;
        m_picker.GetSelection(b, e);
        return b;
    }
    COleDateTime SelEnd()
    {
        COleDateTime b, e;
        m_picker.GetSelection(b, e);
        return e;
    }

    // Declared before the picker, so the picker object is destroyed first and does not outlive its
    // parent.
    Host m_host;
    TestPicker m_picker;
};

// Press on 5 March, drag over the 6th to the 8th, release: with the range
// style the range from the 5th, without it only the day under the mouse.
TEST_F(DatePickerInput, DraggingOverDays)
{
    struct Case
    {
        DWORD dwExtra;
        COleDateTime dtBegin;
    };
    // The press fixes the 5th as the anchor of a range. Without the range style the start moves
    // along with the mouse and ends on the 8th.
    const Case cases[] = {{CExtDatePickerWnd::DPS_MULTIPLE_SELECTION, Date(2024, 3, 5)}, {0, Date(2024, 3, 8)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dwExtra);
        ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | c.dwExtra));
        MoveTo(CellCenter(2024, 3, 5));
        Button(true);
        EXPECT_EQ(CExtDatePickerWnd::TRACK_SELECTING, m_picker.GetTrackingState());
        // The press takes the mouse capture, so moves and the release reach the picker even when
        // they happen outside its window.
        EXPECT_EQ(m_picker.GetSafeHwnd(), ::GetCapture());
        MoveTo(CellCenter(2024, 3, 6));
        // The jump from the 6th to the 8th skips the 7th, so the drag makes three changes: the
        // press on the 5th, then the 6th, then the 8th. That gives three notices that are not
        // final, and the release adds the final one.
        MoveTo(CellCenter(2024, 3, 8));
        Button(false);
        EXPECT_TRUE(c.dtBegin == SelBegin());
        EXPECT_TRUE(Date(2024, 3, 8) == SelEnd());
        EXPECT_EQ(CExtDatePickerWnd::TRACK_NOTHING, m_picker.GetTrackingState());
        EXPECT_NE(m_picker.GetSafeHwnd(), ::GetCapture());
        // One notice per change while dragging, then the final one.
        EXPECT_EQ(std::vector<bool>({false, false, false, true}), m_host.FinalBits());
        ASSERT_FALSE(m_host.m_notices.empty());
        EXPECT_TRUE(m_host.m_notices.back().begin == c.dtBegin);
        EXPECT_EQ(1, m_host.m_nCancelModes) << "a final choice tells the parent";
        // The next row creates the same picker object again, which needs the old window gone.
        m_picker.DestroyWindow();
    }
}

TEST_F(DatePickerInput, AReleaseOutsideTheDaysChoosesNothing)
{
    ASSERT_TRUE(CreatePicker());
    MoveTo(CellCenter(2024, 3, 5));
    Button(true);
    CPoint ptOutside(630, 470); // the host, outside the picker
    m_host.ClientToScreen(&ptOutside);
    // The picker holds the capture from the press, so it still hears this release and must end the
    // tracking although no day lies under the mouse.
    MoveTo(ptOutside);
    Button(false);
    // The single notice comes from the press on the 5th. The release adds no final one and sends
    // no cancel mode to the parent.
    EXPECT_EQ(std::vector<bool>({false}), m_host.FinalBits());
    EXPECT_EQ(0, m_host.m_nCancelModes);
    EXPECT_EQ(CExtDatePickerWnd::TRACK_NOTHING, m_picker.GetTrackingState());
}

TEST_F(DatePickerInput, TodayAndNoneButtons)
{
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_BUTTON_NONE));
    // Moves the view four years away, so that finding March 2024 on display afterwards proves the
    // button changed the month too.
    m_picker.SetCurrentDate(Date(2020, 1, 1), false);
    const POINT ptToday = ScreenCenter(m_picker, m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY));
    MoveTo(ptToday);
    // The state goes from hover to pressed with the button down, and the release over the button
    // makes the choice.
    EXPECT_EQ(CExtDatePickerWnd::TRACK_TODAY_HOVER, m_picker.GetTrackingState());
    Button(true);
    EXPECT_EQ(CExtDatePickerWnd::TRACK_TODAY_PRESSED, m_picker.GetTrackingState());
    Button(false);
    EXPECT_TRUE(Date(2024, 3, 14) == SelBegin());
    EXPECT_TRUE(Date(2024, 3, 14) == SelEnd());
    EXPECT_TRUE(Date(2024, 3, 14) == m_picker.GetCurrentDate()) << "today's month is shown";
    ASSERT_EQ(std::vector<bool>({false, true}), m_host.FinalBits());
    EXPECT_EQ(1, m_host.m_nCancelModes);

    ClickAt(ScreenCenter(m_picker, m_picker.GetButtonRect(CExtDatePickerWnd::BUTTON_NONE)));
    // No selection is expressed by the null status of the date, both in the picker and in the
    // notice; the date value itself means nothing then.
    EXPECT_EQ(COleDateTime::null, SelBegin().GetStatus());
    // The record was not cleared after the first button, so the pair false, true appears twice.
    ASSERT_EQ(std::vector<bool>({false, true, false, true}), m_host.FinalBits());
    EXPECT_EQ(COleDateTime::null, m_host.m_notices.back().begin.GetStatus());
}

// A wall clock the test sets.
class CSetWallClock : public CClock
{
public:
    // Read afresh on each call, so a test can move the time on while a picker is open.
    int64_t m_nSeconds = 0;
    int64_t SecondsSince1970() override { return m_nSeconds; }
};

// Noon UTC of a day, in seconds since 1970: the same day in every time zone
// within twelve hours of UTC.
int64_t NoonUtc(int nYear, int nMonth, int nDay)
{
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(nYear);
    st.wMonth = static_cast<WORD>(nMonth);
    st.wDay = static_cast<WORD>(nDay);
    st.wHour = 12;
    FILETIME ft = {};
    ::SystemTimeToFileTime(&st, &ft);
    // FILETIME has two 32-bit halves and no 64-bit alignment, so the halves are joined by shifting
    // instead of being read through a cast pointer.
    const uint64_t nTicks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // Ticks are 100 nanoseconds long and count from 1601. Dividing by 10,000,000 gives seconds,
    // and 11,644,473,600 of them lie between 1601 and 1970. For 1 January 1970 the result is
    // 43200, which is twelve hours.
    return static_cast<int64_t>(nTicks / 10000000u) - 11644473600LL;
}

// A picker of the toolkit's own today that notes the days it paints as
// today.
class CTodayNotingPicker : public CExtDatePickerWnd
{
public:
    std::vector<COleDateTime> m_painted;

protected:
    void PaintDayCell(CDC& dc, bool bShowAdjacent, bool bMarkToday, bool bAdjacentMonth, bool bToday,
                      const RECT& rcCell, const COleDateTime& dt, bool bSelected) override
    {
        // A day can also appear among the leading or trailing days of a neighbouring month; those
        // cells are not counted.
        if (bToday && !bAdjacentMonth)
            m_painted.push_back(dt);
        CExtDatePickerWnd::PaintDayCell(dc, bShowAdjacent, bMarkToday, bAdjacentMonth, bToday, rcCell, dt, bSelected);
    }
};

// Today is the installed clock's day: the picker opens on its month, marks
// it, and the Today button selects it, also after the clock moved on.
TEST_F(DatePickerInput, TodayIsTheInstalledClocksDay)
{
    CSetWallClock clock;
    clock.m_nSeconds = NoonUtc(2031, 7, 9);
    // Installed before the picker is constructed, because its current date is checked before a
    // window exists. Locals go in reverse order, so the picker ends first, then the scope, then
    // the clock it points to.
    CClock::Scope use(&clock);
    CTodayNotingPicker picker;
    EXPECT_TRUE(Date(2031, 7, 9) == picker.GetCurrentDate());
    ASSERT_TRUE(picker.Create(&m_host, CRect(10, 10, 620, 460), 100, 1, 1, 1, 1, WS_CHILD | WS_VISIBLE,
                              CExtDatePickerWnd::DPS_DEFAULT));
    ASSERT_EQ(1, picker.GetMonthCount());
    EXPECT_EQ(2031, picker.GetMonthAt(0)->m_nYear);
    EXPECT_EQ(7, picker.GetMonthAt(0)->m_nMonth);
    // RDW_UPDATENOW paints before the call returns, so the noted days can be checked on the next
    // line.
    picker.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(1u, picker.m_painted.size());
    EXPECT_TRUE(Date(2031, 7, 9) == picker.m_painted[0]);

    // Neither the day seen at creation nor the month set next matches this leap day, so the button
    // can find it just by asking the clock again when it is clicked.
    clock.m_nSeconds = NoonUtc(2032, 2, 29);
    picker.SetCurrentDate(Date(2020, 1, 1), false);
    m_host.m_notices.clear();
    ClickAt(ScreenCenter(picker, picker.GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY)));
    COleDateTime dtBegin, dtEnd;
    picker.GetSelection(dtBegin, dtEnd);
    EXPECT_TRUE(Date(2032, 2, 29) == dtBegin);
    EXPECT_TRUE(Date(2032, 2, 29) == dtEnd);
    EXPECT_TRUE(Date(2032, 2, 29) == picker.GetCurrentDate());
    ASSERT_FALSE(m_host.m_notices.empty());
    EXPECT_TRUE(Date(2032, 2, 29) == m_host.m_notices.back().begin);
    // This picker is a local of the test, so TearDown does not close it; the window has to go
    // while the clock is still installed.
    picker.DestroyWindow();
}

TEST_F(DatePickerInput, ArrowsStopAtTheEndsOfTheCalendar)
{
    ASSERT_TRUE(CreatePicker());
    const CExtDatePickerWnd::MONTH_INFO* pMonth = m_picker.GetMonthAt(0);
    // The points are computed once for the whole table. The one block keeps its place while the
    // months change under it.
    const POINT ptPrev = ScreenCenter(m_picker, pMonth->m_rcPrevArrow);
    const POINT ptNext = ScreenCenter(m_picker, pMonth->m_rcNextArrow);
    struct Case
    {
        COleDateTime dtFrom;
        POINT pt;
        COleDateTime dtExpected;
    };
    // COleDateTime covers the years 100 to 9999. At either end the outward arrow leaves the month
    // as it is, and the last row shows that the inward arrow still works there.
    const Case cases[] = {
        {Date(2024, 3, 1), ptNext, Date(2024, 4, 1)}, {Date(2024, 3, 1), ptPrev, Date(2024, 2, 1)},
        {Date(100, 1, 1), ptPrev, Date(100, 1, 1)},   {Date(9999, 12, 1), ptNext, Date(9999, 12, 1)},
        {Date(100, 1, 1), ptNext, Date(100, 2, 1)},
    };
    for (const Case& c : cases)
    {
        m_picker.SetCurrentDate(c.dtFrom, false);
        ClickAt(c.pt);
        // Prints the date the picker stopped at, since a COleDateTime comparison alone would
        // report just false.
        EXPECT_TRUE(c.dtExpected == m_picker.GetCurrentDate()) << m_picker.GetCurrentDate().Format("%Y-%m-%d");
        EXPECT_EQ(CExtDatePickerWnd::TRACK_NOTHING, m_picker.GetTrackingState());
    }
}

// Holding the arrow: one month at once, then a one-shot delay timer, then
// the repetition timer; the test plays the timers itself.
TEST_F(DatePickerInput, HoldingAnArrowRepeatsByTimers)
{
    ASSERT_TRUE(CreatePicker());
    const HWND hWnd = m_picker.GetSafeHwnd();
    // The list holds an id and an interval for each timer the picker starts; creation may have
    // added some.
    m_picker.m_timers.clear();
    MoveTo(ScreenCenter(m_picker, m_picker.GetMonthAt(0)->m_rcNextArrow));
    // The real timer is killed right after the press. From here time passes just through the
    // WM_TIMER messages sent below, so a slow machine cannot add steps.
    Button(true);
    ::KillTimer(hWnd, CExtDatePickerWnd::ID_TIMER_SCROLL_DELAY);
    EXPECT_TRUE(Date(2024, 4, 1) == m_picker.GetCurrentDate());
    using TimerList = std::vector<std::pair<UINT_PTR, UINT>>;
    // The press has scrolled one month, March to April, and started timer 2 with 300 ms.
    EXPECT_EQ(TimerList({{2, 300}}), m_picker.m_timers) << "no waiting on the thread";
    // Playing the delay makes the picker start timer 1 with 150 ms. That one is killed as well, so
    // the three ticks below are the whole repetition.
    m_picker.SendMessage(WM_TIMER, CExtDatePickerWnd::ID_TIMER_SCROLL_DELAY);
    ::KillTimer(hWnd, CExtDatePickerWnd::ID_TIMER_SCROLL_REPEAT);
    EXPECT_EQ(TimerList({{2, 300}, {1, 150}}), m_picker.m_timers);
    EXPECT_TRUE(Date(2024, 4, 1) == m_picker.GetCurrentDate()) << "the delay scrolls nothing itself";
    for (int i = 0; i < 3; ++i)
        m_picker.SendMessage(WM_TIMER, CExtDatePickerWnd::ID_TIMER_SCROLL_REPEAT);
    // Three ticks from April: May, June, July.
    EXPECT_TRUE(Date(2024, 7, 1) == m_picker.GetCurrentDate());
    Button(false);
    EXPECT_EQ(CExtDatePickerWnd::TRACK_NOTHING, m_picker.GetTrackingState());
    // A WM_TIMER that is already queued survives KillTimer, so the picker has to look at its
    // tracking state when a tick arrives and not trust that the timer is gone.
    m_picker.SendMessage(WM_TIMER, CExtDatePickerWnd::ID_TIMER_SCROLL_REPEAT);
    EXPECT_TRUE(Date(2024, 7, 1) == m_picker.GetCurrentDate()) << "a late tick after the release does nothing";
}

// Shift typed as one quick burst with the arrow (Shift down, Right down and
// up, Shift up, then the wait for delivery) extends the range as a held
// Shift does: the picker reads the modifier as it was when the key came.
TEST_F(DatePickerInput, ShiftTypedInABurstWithTheArrowExtendsTheRange)
{
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_MULTIPLE_SELECTION, 1,
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    // The 5th becomes both ends of the selection, and so the anchor from which Shift extends.
    m_picker.SetSelection(Date(2024, 3, 5), Date(2024, 3, 5), false, false);
    m_picker.SetFocus();
    // Focus and activation messages are handled first, so that the burst goes to the picker.
    test_support::Settle();
    // By the time the picker handles the arrow, Shift may physically be up again. GetAsyncKeyState
    // would then miss it, while GetKeyState follows the key messages the thread has already taken
    // from its queue.
    test_support::KeyPress(VK_RIGHT, {VK_SHIFT});
    test_support::Settle();
    EXPECT_TRUE(Date(2024, 3, 5) == SelBegin()) << SelBegin().Format("%Y-%m-%d");
    EXPECT_TRUE(Date(2024, 3, 6) == SelEnd()) << SelEnd().Format("%Y-%m-%d");
}

TEST_F(DatePickerInput, AReceiverMayDestroyThePickerOnTheFinalNotice)
{
    ASSERT_TRUE(CreatePicker());
    // The host destroys the picker inside the final notice, so the picker returns from that
    // message without a window.
    m_host.m_pDestroyOnFinal = &m_picker;
    ClickAt(CellCenter(2024, 3, 5));
    EXPECT_EQ(nullptr, m_picker.GetSafeHwnd());
    EXPECT_EQ(std::vector<bool>({false, true}), m_host.FinalBits());
    // The picker cannot lean on its own window for what follows the notice, yet the parent must
    // still get its cancel mode.
    EXPECT_EQ(1, m_host.m_nCancelModes) << "the parent still hears the final choice";
}

// ---------------------------------------------------------------------------
// Keyboard

// A popup menu window (not tracked) that hosts a picker and records what the
// picker tells it.
class PopupHost : public CExtPopupMenuWnd
{
public:
    std::vector<Notice> m_notices;
    int m_nCancelModes = 0;

    bool Open()
    {
        return CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 60, 60, 600, 460, nullptr,
                        nullptr) != FALSE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification)
        {
            // The data is copied into the record at once, because the pointer belongs to the
            // sender and is needed no longer than this message.
            const auto* pData = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam);
            m_notices.push_back({pData->m_dtBegin, pData->m_dtEnd, pData->m_bFinal, pData->m_bCloseParent});
            return 0;
        }
        // Counted and swallowed: the popup must stay open so that a second cancel mode can be
        // counted too.
        if (message == WM_CANCELMODE)
        {
            ++m_nCancelModes;
            return 0;
        }
        // Goes straight to the system's default handling and past the popup menu's own. The picker
        // sees a parent of the popup type, but no menu behaviour mixes into the test.
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
};

TEST(DatePickerKeyboard, KeysInAndOutOfAPopup)
{
    const COleDateTime dt5 = Date(2024, 3, 5);
    const COleDateTime dtNull = NullDate();
    struct Case
    {
        const char* name;
        bool bInPopup;
        bool bRange;
        bool bShift;
        WORD vk;
        COleDateTime dtStart; // the selection before (both ends)
        // Gives the picker a pair of dates outside itself, to which Return in a popup then writes
        // the selection.
        bool bExternal;
        // What the last notice says; no notice when its begin is invalid.
        COleDateTime dtBegin, dtEnd;
        bool bFinal;
        // Counted on the window that is the picker's parent in this row.
        int nCancelModes;
    };
    // Left and Right move by one day, Up and Down by a week: the 5th becomes the 12th or, across
    // the end of a leap February, 27 February. Outside a popup an arrow makes a final choice.
    // Inside one it reports the new day as not final and sends no cancel mode.
    const Case cases[] = {
        {"Right", false, false, false, VK_RIGHT, dt5, false, Date(2024, 3, 6), Date(2024, 3, 6), true, 1},
        {"Down", false, false, false, VK_DOWN, dt5, false, Date(2024, 3, 12), Date(2024, 3, 12), true, 1},
        {"Up", false, false, false, VK_UP, dt5, false, Date(2024, 2, 27), Date(2024, 2, 27), true, 1},
        {"Shift+Right extends a range", false, true, true, VK_RIGHT, dt5, false, dt5, Date(2024, 3, 6), true, 1},
        {"Shift+Left without the range style", false, false, true, VK_LEFT, dt5, false, Date(2024, 3, 4),
         Date(2024, 3, 4), true, 1},
        // Return posts cancel mode to the parent and the final notice sends it.
        {"Return", false, false, false, VK_RETURN, dt5, false, dt5, dt5, true, 2},
        {"Escape outside a popup", false, false, false, VK_ESCAPE, dt5, false, dtNull, dtNull, false, 0},
        {"Right in a popup", true, false, false, VK_RIGHT, dt5, false, Date(2024, 3, 6), Date(2024, 3, 6), false, 0},
        {"Escape in a popup: today, not final", true, false, false, VK_ESCAPE, dtNull, false, Date(2024, 3, 14),
         Date(2024, 3, 14), false, 1},
        {"Return in a popup with an external pair", true, false, false, VK_RETURN, dt5, true, dt5, dt5, false, 1},
        {"Return in a popup without one", true, false, false, VK_RETURN, dt5, false, dt5, dt5, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host host;
        PopupHost popup;
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(popup.Open());
        // Both windows are open in each row; just the chosen one becomes the parent. The casts
        // give the two branches the common type CWnd*.
        CWnd* pParent = c.bInPopup ? static_cast<CWnd*>(&popup) : static_cast<CWnd*>(&host);
        TestPicker picker;
        COleDateTime arrExternal[2] = {NullDate(), NullDate()};
        if (c.bExternal)
            picker.m_pExternalSelection = arrExternal;
        const DWORD dwStyle =
            CExtDatePickerWnd::DPS_DEFAULT | (c.bRange ? DWORD(CExtDatePickerWnd::DPS_MULTIPLE_SELECTION) : DWORD(0));
        ASSERT_TRUE(picker.Create(pParent, CRect(10, 10, 400, 400), 100, 1, 1, 1, 1, WS_CHILD | WS_VISIBLE, dwStyle));
        picker.SetCurrentDate(Date(2024, 3, 1), false);
        picker.SetSelection(c.dtStart, c.dtStart, false, false);
        // Messages from creation are handled before the records are cleared, so they cannot count
        // as answers to the key.
        test_support::Settle();
        host.m_notices.clear();
        popup.m_notices.clear();
        host.m_nCancelModes = popup.m_nCancelModes = 0;
        if (c.bShift)
            SendKey(VK_SHIFT, false);
        // The key state a thread reads changes when it takes the key message from its queue.
        // Without this wait the picker could see the arrow without Shift.
        test_support::Settle();
        // Sent straight to the picker, so the row does not depend on which window has the focus.
        picker.SendMessage(WM_KEYDOWN, c.vk, 1);
        if (c.bShift)
            SendKey(VK_SHIFT, true);
        // Return posts one of its cancel modes, and a posted message is counted after the queue
        // has been worked off.
        test_support::Settle();
        const std::vector<Notice>& notices = c.bInPopup ? popup.m_notices : host.m_notices;
        const int nCancelModes = c.bInPopup ? popup.m_nCancelModes : host.m_nCancelModes;
        // A null begin in the table stands for no notice at all, as for Escape outside a popup.
        if (c.dtBegin.GetStatus() != COleDateTime::valid)
        {
            EXPECT_TRUE(notices.empty());
        }
        else
        {
            ASSERT_FALSE(notices.empty());
            EXPECT_TRUE(c.dtBegin == notices.back().begin) << notices.back().begin.Format("%Y-%m-%d");
            EXPECT_TRUE(c.dtEnd == notices.back().end) << notices.back().end.Format("%Y-%m-%d");
            EXPECT_EQ(c.bFinal, notices.back().bFinal);
        }
        EXPECT_EQ(c.nCancelModes, nCancelModes);
        if (c.bExternal)
        {
            EXPECT_TRUE(arrExternal[0] == dt5 && arrExternal[1] == dt5) << "the stored selection goes to the pair";
        }
        picker.DestroyWindow();
        popup.DestroyWindow();
        host.DestroyWindow();
    }
}

// ---------------------------------------------------------------------------
// The month list

// Steps run one per tick of a thread timer, which the month list's own loop
// dispatches while the test's press is being handled; they wait for the
// list to be open.
class Script
{
public:
    // The timer callback has no parameter for an object, so the running script is found through a
    // static pointer. That allows one script at a time.
    explicit Script(std::vector<std::function<void()>> steps) : m_steps(std::move(steps))
    {
        s_pCurrent = this;
        // A timer without a window: its messages go to this thread's queue, and whichever loop
        // dispatches them calls Tick, the list's nested loop included.
        m_nTimer = ::SetTimer(nullptr, 0, 40, &Script::Tick);
    }
    ~Script()
    {
        ::KillTimer(nullptr, m_nTimer);
        s_pCurrent = nullptr;
    }
    // A copy would share the timer, and the first of the two to be destroyed would stop it.
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    // Turns true as soon as the last step has begun, not when it has returned.
    bool Done() const { return m_nNext >= m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Script* pScript = s_pCurrent;
        // Ticks before the list opens or after it closes use up no step. The running flag keeps a
        // step that handles messages itself from being entered again by the next tick.
        if (pScript == nullptr || pScript->Done() || pScript->m_bRunning ||
            CExtDatePickerWnd::g_hWndMonthList == nullptr)
            return;
        pScript->m_bRunning = true;
        // The counter moves on before the step runs, so a step is not repeated whatever happens
        // inside it.
        pScript->m_steps[pScript->m_nNext++]();
        pScript->m_bRunning = false;
    }
    static inline Script* s_pCurrent = nullptr;
    std::vector<std::function<void()>> m_steps;
    size_t m_nNext = 0;
    bool m_bRunning = false;
    UINT_PTR m_nTimer = 0;
};

CExtDatePickerHeaderPopupWnd* MonthList()
{
    // Looks among the permanent window objects, so a missing list or a window of another class
    // gives null and no temporary wrapper is made.
    return dynamic_cast<CExtDatePickerHeaderPopupWnd*>(CWnd::FromHandlePermanent(CExtDatePickerWnd::g_hWndMonthList));
}

// A screen point over the list, dy pixels below its last row (negative:
// above its first row).
POINT BelowList(int dy)
{
    CRect rc;
    ::GetWindowRect(CExtDatePickerWnd::g_hWndMonthList, &rc);
    CPoint pt(rc.left + 20, 0);
    CPoint ptOrigin(0, 0);
    ::ClientToScreen(CExtDatePickerWnd::g_hWndMonthList, &ptOrigin);
    CExtDatePickerHeaderPopupWnd* pList = MonthList();
    CSize sizeNoShadow;
    pList->GetWindowSize(sizeNoShadow, true);
    // The client origin is the top of the first row. With dy = 25 the point lies 25 pixels under
    // the list's height, with dy = -15 it lies 15 pixels above the origin.
    pt.y = ptOrigin.y + (dy >= 0 ? sizeNoShadow.cy + dy : dy);
    return pt;
}

POINT ListRow(int nRow)
{
    CExtDatePickerHeaderPopupWnd* pList = MonthList();
    // Rows count from 0 and the point is the middle of the row: for row 3 it lies three and a half
    // row heights below the top.
    CPoint pt(pList->GetItemSize().cx / 2, nRow * pList->GetItemSize().cy + pList->GetItemSize().cy / 2);
    ::ClientToScreen(CExtDatePickerWnd::g_hWndMonthList, &pt);
    return pt;
}

// Injects a move and returns without handling messages. It is called from script steps, where the
// list's own loop has to take the input and the following step reads the effect.
void MoveNow(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute input spans 0 to 65535 across the primary screen. On a screen 1920 pixels wide, x =
    // 960 becomes 960 * 65535 / 1919 = 32784.
    in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

void ButtonNow(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof in);
}

class MonthListInput : public DatePickerInput
{
protected:
    POINT CaptionCenter(int nBlock) { return ScreenCenter(m_picker, m_picker.GetMonthAt(nBlock)->m_rcCaptionText); }
    // Presses on a caption and lets the script run while the list is open.
    void PressCaption(int nBlock, Script& script)
    {
        MoveTo(CaptionCenter(nBlock));
        // The press is handled inside the PumpUntil call below. There the picker opens the list
        // and stays in its nested loop, and the condition is looked at again when that loop has
        // ended.
        ButtonNow(MOUSEEVENTF_LEFTDOWN);
        // Waits for both: the script may have begun its last step while the list is still open.
        // The limit of 5000 ms keeps a list that does not close from being waited for longer once
        // control is back here.
        PumpUntil([&] { return script.Done() && CExtDatePickerWnd::g_hWndMonthList == nullptr; }, 5000);
        // Needed where a script ended the list by other means and the button is still down; after
        // a pick it is a second, idle release.
        ButtonNow(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
};

TEST_F(MonthListInput, ListsSevenMonthsScrollsAndPicks)
{
    ASSERT_TRUE(CreatePicker());
    // The steps store what they see and the checks follow after the list has closed, because an
    // ASSERT inside a step would leave just that step. Declared before the script, these variables
    // outlive it.
    bool bSeen = false;
    int nPeriod25 = -1, nPeriod45 = -1, nPeriodAbove = -1, nPeriodBack = -1;
    std::vector<std::pair<int, int>> rows;
    Script script({
        [&] {
            CExtDatePickerHeaderPopupWnd* pList = MonthList();
            bSeen = pList != nullptr && ::IsWindowVisible(pList->GetSafeHwnd());
            if (pList == nullptr)
                return;
            for (int i = 0; i < pList->GetItemCount(); ++i)
            {
                int m, y;
                pList->GetItemMonth(i, m, y);
                rows.emplace_back(y, m);
            }
            // A step ends with a move and the next one reads the result a tick later, when the
            // list has had time to handle it.
            MoveNow(BelowList(25));
        },
        [&] {
            nPeriod25 = MonthList()->GetScrollPeriod(true);
            MoveNow(BelowList(45));
        },
        [&] {
            nPeriod45 = MonthList()->GetScrollPeriod(true);
            MoveNow(BelowList(-15));
        },
        [&] {
            nPeriodAbove = MonthList()->GetScrollPeriod(false);
            MoveNow(ListRow(3));
        },
        [&] {
            // Zero for both directions together: neither upward nor downward scrolling may go on.
            nPeriodBack = MonthList()->GetScrollPeriod(false) + MonthList()->GetScrollPeriod(true);
            // The list is centred on its own month again before the pick.
            MonthList()->SetCenterMonth(3, 2024);
            // With March in the middle row 3, row 5 is May.
            MoveNow(ListRow(5));
        },
        [&] { ButtonNow(MOUSEEVENTF_LEFTUP); },
    });
    PressCaption(0, script);
    EXPECT_TRUE(bSeen);
    // Three months before the centre and three after it, running across the turn of the year.
    const std::vector<std::pair<int, int>> expected = {{2023, 12}, {2024, 1}, {2024, 2}, {2024, 3},
                                                       {2024, 4},  {2024, 5}, {2024, 6}};
    EXPECT_EQ(expected, rows);
    // The farther the mouse is from the list, the shorter the period: 300 ms at 15 pixels, 200 at
    // 25 and 50 at 45.
    EXPECT_EQ(200, nPeriod25);
    EXPECT_EQ(50, nPeriod45);
    EXPECT_EQ(300, nPeriodAbove);
    EXPECT_EQ(0, nPeriodBack) << "back over the list the scrolling stops";
    EXPECT_TRUE(Date(2024, 5, 1) == m_picker.GetCurrentDate());
    EXPECT_EQ(nullptr, CExtDatePickerWnd::g_hWndMonthList);
}

TEST_F(MonthListInput, APickLandsInThePressedBlock)
{
    // Three columns show March, April and May.
    ASSERT_TRUE(CreatePicker(CExtDatePickerWnd::DPS_DEFAULT, 3));
    ASSERT_EQ(3, m_picker.GetMonthCount());
    int nCenter = 0;
    Script script({
        [&] {
            int m = 0, y = 0;
            if (MonthList() != nullptr)
                MonthList()->GetCenterMonth(m, y);
            // Year and month in one number, so April 2024 is 202404. It stays 0 if no list was
            // found.
            nCenter = y * 100 + m;
            // One row below the centre, April, is May. For May to stand in the second block, the
            // first must show April.
            MoveNow(ListRow(4));
        },
        [&] { ButtonNow(MOUSEEVENTF_LEFTUP); },
    });
    PressCaption(1, script);
    EXPECT_EQ(202404, nCenter) << "the second block shows April";
    EXPECT_TRUE(Date(2024, 4, 1) == m_picker.GetCurrentDate()) << "May lands in the second block";
    EXPECT_EQ(5, m_picker.GetMonthAt(1)->m_nMonth);
}

// A right click, a key or a deactivation closes the list without a choice,
// and the message is then handled as usual; a quit request survives.
TEST_F(MonthListInput, OtherInputEndsTheList)
{
    ASSERT_TRUE(CreatePicker());
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    // The deactivation is posted to the picker, so no other program has to come to the front. The
    // quit request is posted from inside the nested loop, which must end without using it up.
    const Case cases[] = {
        {"right button", [] { ButtonNow(MOUSEEVENTF_RIGHTDOWN); }},
        {"key", [] { SendKey('Q', false); }},
        {"deactivation", [this] { m_picker.PostMessage(WM_ACTIVATEAPP, FALSE, 0); }},
        {"quit", [] { ::PostQuitMessage(7); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One picker serves all rows, so the month is set back before the next list opens.
        m_picker.SetCurrentDate(Date(2024, 3, 1), false);
        bool bOpen = false;
        Script script({[&] {
                           bOpen = MonthList() != nullptr;
                           // The mouse rests on May before the other input comes. A list that took
                           // its closing for a pick would move the picker to May.
                           MoveNow(ListRow(5));
                       },
                       [&] { c.act(); }});
        PressCaption(0, script);
        // These releases are sent in all four rows. They matter after the right button and the
        // key, which would otherwise stay down for the rows and tests that follow.
        ButtonNow(MOUSEEVENTF_RIGHTUP);
        SendKey('Q', true);
        test_support::Settle();
        EXPECT_TRUE(bOpen);
        EXPECT_TRUE(Date(2024, 3, 1) == m_picker.GetCurrentDate()) << "nothing chosen";
        EXPECT_EQ(nullptr, CExtDatePickerWnd::g_hWndMonthList);
        if (std::string(c.name) == "quit")
        {
            MSG msg;
            // Also takes the request out of the queue, where it would end the next message loop of
            // this thread.
            ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request stays";
            EXPECT_EQ(7u, msg.wParam);
        }
    }
}

} // namespace
