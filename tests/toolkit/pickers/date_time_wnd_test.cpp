// The date-time editor: fields in the locale's order and formats for every
// mode and hour format, typing, steps, Home/End, the clipboard, the AM/PM
// keys, clamping into the range, the notifications and the drop-down
// calendar.
#include "tests/toolkit/pickers/pickers_test_support.h"

#include "tests/support/real_input.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/pickers/date_time_wnd.h"

#include <cstdio>
#include <functional>

using namespace pickers_test;
using test_support::PumpUntil;

namespace {

// Drives a CExtDateTimeWnd through its setters, sent key messages and, in the drop-down test, real
// keyboard and mouse input, then compares the stored value, the item texts and the notices its
// parent recorded. DateTimeTest pins a locale, links the editor to a CNoticeParent and creates it;
// a typical case sets a value, selects a field, sends keys and reads Value(). Tables of cases
// share one editor, so a case sets its own start value and selection before it acts. The locale
// and day-count tests stand apart from the fixture.
COleDateTime When(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    COleDateTime dt;
    dt.SetDateTime(y, mo, d, h, mi, s);
    return dt;
}

// Gives the value as a raw double, whole days with the time as the fraction, so that a notice can
// be checked against what the editor held when it arrived. The cast is unchecked: pEditor has to
// be a CExtDateTimeWnd.
double StoredDateTime(CWnd* pEditor)
{
    return static_cast<CExtDateTimeWnd*>(pEditor)->GetDateTimeValue().m_dt;
}

// The members are public because the case tables' lambdas reach them through a DateTimeTest&,
// which protected access from the derived test class would refuse.
class DateTimeTest : public ::testing::Test
{
public:
    // Pins the locale and wires up the parent before Create, so the window is born with both in
    // place. ASSERT_TRUE compiles only in a function returning void, hence no result.
    void Make(WORD nLang)
    {
        m_pLocale = std::make_unique<PinnedLocale>(nLang);
        m_parent.m_nMessage = CExtDateTimeWnd::g_nMsgChangingNotification;
        m_parent.m_pfnStored = &StoredDateTime;
        m_parent.m_pEditor = &m_wnd;
        ASSERT_TRUE(m_wnd.Create(&m_parent, CRect(10, 10, 420, 36), 100));
    }
    void SetUp() override { Make(kLangEnglishUS); }

    std::string Shown() const { return ShownItems(m_wnd); }
    // Moving to another field also ends the number being typed, which the two-digit year cases
    // depend on.
    void Select(int nType) { m_wnd.SelectItem(m_wnd.FindItemOfType(nType)); }
    // SendMessage returns after the editor has handled the key, so the value can be checked on the
    // next line, and the editor needs no focus. Modifier keys are not part of the message; see the
    // paste helper for those.
    void Key(UINT vk) { m_wnd.SendMessage(WM_KEYDOWN, vk, 0); }
    void Type(const char* pszDigits) { SendKeyCodes(m_wnd, pszDigits); }
    // Formats the parts as fixed-width text, such as "2015-04-07 09:05:03", so that one string
    // comparison covers date and time and a failure prints readably. Use it on a valid value: a
    // null one has no parts.
    std::string Value() const
    {
        const COleDateTime dt = m_wnd.GetDateTimeValue();
        char sz[40];
        std::snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d", dt.GetYear(), dt.GetMonth(), dt.GetDay(),
                      dt.GetHour(), dt.GetMinute(), dt.GetSecond());
        return sz;
    }

    // Members are destroyed in reverse order: the editor first, while its parent and the pinned
    // locale still exist.
    std::unique_ptr<PinnedLocale> m_pLocale;
    CNoticeParent m_parent;
    CExtDateTimeWnd m_wnd;
};

TEST_F(DateTimeTest, ANewEditorHasANullValueAndShowsNoFields)
{
    EXPECT_EQ(COleDateTime::null, m_wnd.GetDateTimeValue().GetStatus());
    EXPECT_EQ(COleDateTime::null, m_wnd.GetValueStatus());
    // The items exist even while the value is null; what hides them is an empty rectangle.
    for (INT_PTR i = 0; i < m_wnd.GetItemCount(); ++i)
        EXPECT_TRUE(m_wnd.GetItemAt(i)->m_rcItem.IsRectEmpty()) << i;
    EXPECT_FALSE(m_wnd.GetDropDownRect().IsRectEmpty()) << "the drop-down button shows";
    Key(VK_UP);
    Type("5");
    EXPECT_EQ(COleDateTime::null, m_wnd.GetDateTimeValue().GetStatus()) << "no field, no edit";

    // The range has no setter: its bounds read as the defaults.
    COleDateTime dtMin, dtMax;
    m_wnd.GetRange(&dtMin, &dtMax);
    EXPECT_TRUE(dtMin == When(100, 1, 1));
    EXPECT_TRUE(dtMax == When(9999, 12, 31));
    // Both out pointers are optional, so the call has to return without writing through either.
    m_wnd.GetRange(nullptr, nullptr);

    // Setting a real value lays the fields out, so the year's rectangle is no longer empty.
    m_wnd.SetDateTimeValue(When(2015, 4, 7, 9, 5, 3));
    EXPECT_FALSE(m_wnd.FindItemOfType(CExtDurationWnd::year)->m_rcItem.IsRectEmpty());
}

// The visible fields of every mode, in both hour formats and two locales,
// against the platform's own locale answers.
TEST(DateTimeLocaleTest, ModesShowTheLocalesFieldsInItsOrder)
{
    for (WORD nLang : {kLangEnglishUS, kLangPortugueseBrazil})
    {
        PinnedLocale locale(nLang);
        CNoticeParent parent;
        CExtDateTimeWnd wnd;
        ASSERT_TRUE(wnd.Create(&parent, CRect(10, 10, 440, 36), 100));
        // The parts tell the settings apart: day 7 and month 4 are single digits that reveal
        // leading zeros, and hour 21 reads 9 in the 12-hour format and needs the afternoon
        // designator.
        wnd.SetDateTimeValue(When(2015, 4, 7, 21, 5, 3));
        const std::string dateSep = LocaleText(nLang, LOCALE_SDATE);
        const std::string timeSep = LocaleText(nLang, LOCALE_STIME);
        const std::string order = LocaleText(nLang, LOCALE_IDATE);
        const bool bDesignatorFirst = LocaleText(nLang, LOCALE_ITIMEMARKPOSN) == "1";
        // Writes a number with or without a leading zero: 7 becomes "07" or "7".
        auto num = [](bool bZero, int n) {
            char sz[8];
            std::snprintf(sz, sizeof sz, bZero ? "%02d" : "%d", n);
            return std::string(sz);
        };
        const std::string yearText = LocaleText(nLang, LOCALE_ICENTURY) == "0" ? "15" : "2015";
        const std::string dayText = num(LocaleText(nLang, LOCALE_IDAYLZERO) == "1", 7);
        // Format 0 is the 12-hour clock and 1 the 24-hour one. The same window runs through all
        // seven modes in both formats, so switching back and forth is tested too.
        for (int nFormat : {0, 1})
            for (int nMode = 0; nMode <= 6; ++nMode)
            {
                wnd.SetTimeFormatMode(nFormat);
                wnd.SetDateTimeMode(nMode);
                std::string monthText;
                // Modes 0 and 2 show the month as a number, 3 and 5 as its short name, 4 and 6 as
                // its full name. Mode 1 has no date, so the text stays empty and unused.
                if (nMode == 0 || nMode == 2)
                    monthText = num(LocaleText(nLang, LOCALE_IMONLZERO) == "1", 4);
                else if (nMode == 3 || nMode == 5)
                    monthText = LocaleText(nLang, LOCALE_SABBREVMONTHNAME4);
                else if (nMode == 4 || nMode == 6)
                    monthText = LocaleText(nLang, LOCALE_SMONTHNAME4);
                std::vector<std::string> date;
                if (nMode != 1)
                {
                    // LOCALE_IDATE is "1" for day-month-year, "2" for year-month-day and otherwise
                    // month-day-year.
                    if (order == "1")
                        date = {dayText, monthText, yearText};
                    else if (order == "2")
                        date = {yearText, monthText, dayText};
                    else
                        date = {monthText, dayText, yearText};
                }
                // Item texts are joined with bars, separators being items of their own. With month
                // first, no leading zeros, "/" and ":", mode 0 in the 12-hour format gives
                // "4|/|7|/|2015| |9|:|05|:|03| |PM".
                std::string expected;
                for (size_t i = 0; i < date.size(); ++i)
                    expected += (i == 0 ? "" : "|" + dateSep + "|") + date[i];
                const bool bTime = nMode == 0 || nMode == 1 || nMode == 5 || nMode == 6;
                if (bTime)
                {
                    // The blank before the designator is an item too, hence the bars on both sides
                    // of it. The 24-hour format drops the blank and the designator together.
                    const std::string designator =
                        nFormat == 0 ? "|" + std::string(" ") + "|" + LocaleText(nLang, LOCALE_S2359) : "";
                    // The locale's leading-zero setting applies to the hour alone; minutes and
                    // seconds are expected with two digits in both locales.
                    const std::string hour = num(LocaleText(nLang, LOCALE_ITLZERO) == "1", nFormat == 0 ? 9 : 21);
                    std::string time = hour + "|" + timeSep + "|05|" + timeSep + "|03";
                    if (bDesignatorFirst && nFormat == 0)
                        time = LocaleText(nLang, LOCALE_S2359) + "| |" + time;
                    else
                        time += designator;
                    // The blank item before the time stays visible without a date, so mode 1
                    // starts with " |" and the other time modes put "| |" after the date.
                    expected += (expected.empty() ? " |" : "| |") + time;
                }
                EXPECT_EQ(expected,
                          [&] {
                              std::string s;
                              for (INT_PTR i = 0; i < wnd.GetItemCount(); ++i)
                                  if (wnd.GetItemAt(i)->IsVisible())
                                      s += (s.empty() ? "" : "|") + std::string(wnd.GetItemText(wnd.GetItemAt(i)));
                              return s;
                          }())
                    << "language " << nLang << " mode " << nMode << " format " << nFormat;
            }
    }
}

TEST_F(DateTimeTest, TypingTheYearKeepsTheValueUntilTheNumberIsInRange)
{
    m_wnd.SetDateTimeValue(When(2026, 3, 10, 8, 0, 0));
    Select(CExtDurationWnd::year);
    // A year below 100 is outside the range, so 2 and 20 appear in the field while the value keeps
    // 2026. The third digit makes 201, which is in range and is stored at once; the fourth makes
    // 2015.
    struct Step
    {
        char key;
        const char* pszField;
        const char* pszValue;
    } steps[] = {
        {'2', "0002", "2026-03-10 08:00:00"},
        {'0', "0020", "2026-03-10 08:00:00"},
        {'1', "0201", "0201-03-10 08:00:00"},
        {'5', "2015", "2015-03-10 08:00:00"},
    };
    for (const Step& s : steps)
    {
        // The virtual-key codes of the digit keys equal the characters '0' to '9', so the
        // character can be sent as it is.
        Key(static_cast<UINT>(s.key));
        EXPECT_EQ(s.pszField, std::string(m_wnd.GetItemText(m_wnd.FindItemOfType(CExtDurationWnd::year)))) << s.key;
        EXPECT_EQ(s.pszValue, Value()) << s.key;
    }
    // Two digits and leaving the field: the two-digit year rule.
    struct TwoDigits
    {
        const char* pszKeys;
        const char* pszValue;
    } rules[] = {{"15", "2015-03-10 08:00:00"}, {"45", "1945-03-10 08:00:00"}, {"29", "2029-03-10 08:00:00"}};
    // The three rows place the switch to the 1900s after 29 and no later than 45.
    for (const TwoDigits& r : rules)
    {
        // Starting from 2026 again keeps the year of the previous rule from passing for this one's
        // result.
        m_wnd.SetDateTimeValue(When(2026, 3, 10, 8, 0, 0));
        Select(CExtDurationWnd::year);
        Type(r.pszKeys);
        // Two digits alone leave the value unchanged; leaving the field turns them into a full
        // year.
        Select(CExtDurationWnd::day);
        EXPECT_EQ(r.pszValue, Value()) << r.pszKeys;
    }
}

TEST_F(DateTimeTest, DigitsAndStepsPerField)
{
    // A digit that would push the number past the field's maximum starts a new number: 3 then 1
    // makes 31, April has 30 days, so the day becomes 1. A month change cuts the day to the new
    // month's length, so 31 January steps to 28 February and not into March. Without carry a step
    // wraps inside its field, 23:59:59 to 23:59:00; with carry it moves the larger units as well.
    struct Case
    {
        const char* pszName;
        COleDateTime start;
        bool bCarry;
        int nField;
        // Receives the fixture as an argument, so the table's lambdas need no captures.
        std::function<void(DateTimeTest&)> act;
        const char* pszValue;
    } cases[] = {
        {"3 then 1 in April's day", When(2015, 4, 20), false, CExtDurationWnd::day, [](DateTimeTest& t) { t.Key('3'); },
         "2015-04-03 00:00:00"},
        {"31 exceeds April", When(2015, 4, 20), false, CExtDurationWnd::day, [](DateTimeTest& t) { t.Type("31"); },
         "2015-04-01 00:00:00"},
        {"month 2 reduces the day", When(2015, 1, 31), false, CExtDurationWnd::month,
         [](DateTimeTest& t) { t.Key('2'); }, "2015-02-28 00:00:00"},
        {"Up on 31 January", When(2015, 1, 31), false, CExtDurationWnd::month, [](DateTimeTest& t) { t.Key(VK_UP); },
         "2015-02-28 00:00:00"},
        {"Up on 31 January of a leap year", When(2016, 1, 31), false, CExtDurationWnd::month,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "2016-02-29 00:00:00"},
        {"Up on December without carry", When(2015, 12, 5), false, CExtDurationWnd::month,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "2015-01-05 00:00:00"},
        {"Up on December with carry", When(2015, 12, 5), true, CExtDurationWnd::month,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "2016-01-05 00:00:00"},
        {"23:59:59 Up without carry", When(2015, 4, 30, 23, 59, 59), false, CExtDurationWnd::second,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "2015-04-30 23:59:00"},
        {"23:59:59 Up with carry", When(2015, 4, 30, 23, 59, 59), true, CExtDurationWnd::second,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "2015-05-01 00:00:00"},
        {"day Down wraps in the month", When(2015, 4, 1), false, CExtDurationWnd::day,
         [](DateTimeTest& t) { t.Key(VK_DOWN); }, "2015-04-30 00:00:00"},
        {"day Down with carry", When(2015, 4, 1), true, CExtDurationWnd::day, [](DateTimeTest& t) { t.Key(VK_DOWN); },
         "2015-03-31 00:00:00"},
        {"year Up past the range", When(9999, 6, 1), false, CExtDurationWnd::year,
         [](DateTimeTest& t) { t.Key(VK_UP); }, "0100-06-01 00:00:00"},
        {"minutes 75: the digit alone", When(2015, 4, 1, 10, 0, 0), false, CExtDurationWnd::minute,
         [](DateTimeTest& t) { t.Type("75"); }, "2015-04-01 10:05:00"},
        {"End on the day", When(2015, 2, 3), false, CExtDurationWnd::day, [](DateTimeTest& t) { t.Key(VK_END); },
         "2015-02-28 00:00:00"},
        {"Home on the year", When(2015, 2, 3), false, CExtDurationWnd::year, [](DateTimeTest& t) { t.Key(VK_HOME); },
         "0100-02-03 00:00:00"},
    };
    for (Case& c : cases)
    {
        // The format, carry flag, value and field are all set anew, so no row depends on what the
        // one before it left behind.
        m_wnd.SetTimeFormatMode(CExtDateTimeWnd::TIME_FORMAT_24_HOUR);
        m_wnd.SetCarryOnStep(c.bCarry);
        m_wnd.SetDateTimeValue(c.start);
        Select(c.nField);
        c.act(*this);
        EXPECT_EQ(c.pszValue, Value()) << c.pszName;
    }
}

TEST_F(DateTimeTest, TheDesignatorFollowsHomeEndLettersAndPaste)
{
    m_wnd.SetTimeFormatMode(CExtDateTimeWnd::TIME_FORMAT_12_HOUR);
    const std::string am = LocaleText(kLangEnglishUS, LOCALE_S1159);
    const std::string pm = LocaleText(kLangEnglishUS, LOCALE_S2359);
    // Puts the text on the clipboard and pastes it with Shift+Insert into the selected field. A
    // failed ASSERT_TRUE leaves the lambda only; the calling test goes on.
    auto paste = [this](const std::string& text) {
        ASSERT_TRUE(::OpenClipboard(m_wnd.m_hWnd));
        ::EmptyClipboard();
        // Clipboard data must be movable global memory, and CF_TEXT needs the terminating null,
        // hence the extra byte. Once SetClipboardData succeeds the system owns the block, so it is
        // not freed here.
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        ::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
        // A sent WM_KEYDOWN does not change the thread's key state, so Shift is marked as down by
        // hand; 0x80 is the "down" bit.
        BYTE keys[256] = {};
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
        Key(VK_INSERT);
        // Shift must be released again, or the keys of later rows would arrive as Shift
        // combinations.
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    };
    // Changing the designator moves the hour by 12 and keeps the half-hour: 12:30 becomes 0:30
    // with Home, 0:30 becomes 12:30 with End. The designator's letters work from other fields too.
    // A typed hour stays in its half of the day, so 7 at 15:30 gives 19:30. Unlike typing, pasting
    // a number that is too large clamps it: 99 gives 23.
    struct Case
    {
        const char* pszName;
        int nStartHour;
        int nField;
        // The letter keys are cast to BYTE because a plain char may be signed and would widen to a
        // wrong key code.
        std::function<void()> act;
        int nHour;
    } cases[] = {
        {"Home at 12:30", 12, CExtDurationWnd::designator, [this] { Key(VK_HOME); }, 0},
        {"End at 00:30", 0, CExtDurationWnd::designator, [this] { Key(VK_END); }, 12},
        {"the PM letter", 9, CExtDurationWnd::minute, [this, pm] { Key(static_cast<BYTE>(pm[0])); }, 21},
        {"the AM letter", 21, CExtDurationWnd::day, [this, am] { Key(static_cast<BYTE>(am[0])); }, 9},
        {"Up on the designator", 9, CExtDurationWnd::designator, [this] { Key(VK_UP); }, 21},
        {"typing 7 in the afternoon", 15, CExtDurationWnd::hour, [this] { Key('7'); }, 19},
        {"pasting the PM designator", 9, CExtDurationWnd::designator, [&paste, pm] { paste(pm); }, 21},
        {"pasting another text", 9, CExtDurationWnd::designator, [&paste] { paste("x"); }, 9},
        {"pasting 99 into the hour", 9, CExtDurationWnd::hour, [&paste] { paste("99"); }, 23},
    };
    for (Case& c : cases)
    {
        m_wnd.SetDateTimeValue(When(2015, 4, 1, c.nStartHour, 30, 0));
        Select(c.nField);
        c.act();
        EXPECT_EQ(c.nHour, m_wnd.GetDateTimeValue().GetHour()) << c.pszName;
        // The minutes prove that the action touched nothing but the hour.
        EXPECT_EQ(30, m_wnd.GetDateTimeValue().GetMinute()) << c.pszName;
    }
    // These two checks read what the last row of the table left, 23:30, so that row has to stay
    // last.
    EXPECT_EQ(pm, std::string(m_wnd.GetItemText(m_wnd.FindItemOfType(CExtDurationWnd::designator))));
    EXPECT_EQ("11", std::string(m_wnd.GetItemText(m_wnd.FindItemOfType(CExtDurationWnd::hour))))
        << "23 shows as 11 in the 12-hour format";
}

// Clamping into the range: a clamped value equal to the current one is no
// change; the same value set again without clamping notifies.
TEST_F(DateTimeTest, ValuesAreClampedAndAClampToTheCurrentValueIsNoChange)
{
    // The upper bound is midnight at the start of 31 December 9999, so noon on that day is already
    // past it and is cut back to 00:00.
    m_wnd.SetDateTimeValue(When(9999, 12, 31, 12, 0, 0));
    EXPECT_EQ("9999-12-31 00:00:00", Value());
    // One accepted change sends two notices, one before and one after.
    ASSERT_EQ(2u, m_parent.m_notices.size());
    m_wnd.SetDateTimeValue(When(9999, 12, 31, 18, 0, 0));
    EXPECT_EQ(2u, m_parent.m_notices.size()) << "clamped to the current value: no notification";
    m_wnd.SetDateTimeValue(When(9999, 12, 31));
    EXPECT_EQ(4u, m_parent.m_notices.size()) << "the same value without clamping notifies";

    // Before (old value still stored), after (new one stored); a veto keeps
    // the old value.
    m_parent.m_notices.clear();
    m_wnd.SetDateTimeValue(When(2015, 4, 7));
    ASSERT_EQ(2u, m_parent.m_notices.size());
    EXPECT_EQ(0, m_parent.m_notices[0].record.m_bChanged);
    EXPECT_DOUBLE_EQ(When(9999, 12, 31).m_dt, m_parent.m_notices[0].dblStoredAtArrival);
    EXPECT_EQ(1, m_parent.m_notices[1].record.m_bChanged);
    EXPECT_DOUBLE_EQ(When(2015, 4, 7).m_dt, m_parent.m_notices[1].dblStoredAtArrival);
    EXPECT_DOUBLE_EQ(When(2015, 4, 7).m_dt, m_parent.m_notices[1].record.m_dblNew);
    // A reply of -1 to the first notice is the veto. The second notice is then not sent, so the
    // count rises from 2 to 3.
    m_parent.m_nReply = -1;
    m_wnd.SetDateTimeValue(When(2016, 1, 1));
    EXPECT_EQ("2015-04-07 00:00:00", Value());
    EXPECT_EQ(3u, m_parent.m_notices.size());

    // Parts that form no date change nothing.
    m_parent.m_nReply = 0;
    // The reply was put back to 0 first, so it is the impossible 30 February, not a veto, that
    // leaves the value alone.
    m_wnd.SetDateTime(2015, 2, 30, 0, 0, 0);
    EXPECT_EQ("2015-04-07 00:00:00", Value());
}

TEST(DateTimeDaysTest, DaysInMonth)
{
    // 1900 and 2000 check the century rule: divisible by 100 is no leap year unless divisible by
    // 400. A month outside 1 to 12, here 13, gives 0 days.
    struct Case
    {
        int y, m, days;
    } cases[] = {{2015, 2, 28},
                 {2016, 2, 29},
                 {1900, 2, 28},
                 {2000, 2, 29},
                 {2015, 12, 31},
                 {2015, 4, 30},
                 // The ends of the range: year 100 is no leap year, December
                 // 9999 has no next month within it.
                 {100, 2, 28},
                 {104, 2, 29},
                 {9999, 12, 31},
                 {9996, 2, 29},
                 {2015, 13, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.days, CExtDateTimeWnd::GetDaysInMonth(c.y, c.m)) << c.y << "-" << c.m;
}

// F4 opens the month calendar at the editor's bottom-right corner, seeded
// with the value; only a final pick counts, and it keeps the time of day.
TEST(DateTimeDropDownTest, F4OpensTheCalendarAndAFinalPickKeepsTheTime)
{
    PinnedLocale locale(kLangEnglishUS);
    CTemplateDialog dlg;
    CExtDateTimeWnd wnd;
    ASSERT_TRUE(wnd.Create(&dlg, CRect(10, 10, 300, 36), 100));
    // A time with three distinct non-zero parts, so that losing any of them in the date pick would
    // show.
    wnd.SetDateTimeValue(When(2015, 4, 7, 9, 30, 15));
    dlg.SetForegroundWindow();
    // F4 goes to the focus of the foreground window.
    ASSERT_TRUE(PumpUntil([&dlg] { return ::GetForegroundWindow() == dlg.m_hWnd; }, 5000));
    wnd.SetFocus();
    test_support::KeyPress(VK_F4);
    // The key travels through the system's input queue, so messages have to be pumped until the
    // menu is tracking; checking straight away would be too early.
    ASSERT_TRUE(PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }, 3000));
    auto* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
    ASSERT_NE(nullptr, pPopup);
    // Tracking can begin before the popup's window is visible and its picker exists, and both are
    // needed for the rectangles and the click below.
    ASSERT_TRUE(PumpUntil(
        [pPopup] { return pPopup->GetDatePicker() != nullptr && ::IsWindowVisible(pPopup->GetSafeHwnd()); }, 3000));
    CExtPopupInplaceDatePicker* pPicker = pPopup->GetDatePicker();
    COleDateTime dtBegin, dtEnd;
    pPicker->GetSelection(dtBegin, dtEnd);
    // The selection may hold the bare date or the date with its time; either counts as seeded.
    EXPECT_TRUE(dtBegin == When(2015, 4, 7) || dtBegin == When(2015, 4, 7, 9, 30, 15)) << "seeded with the value";
    CRect rcEditor, rcPopup;
    wnd.GetWindowRect(&rcEditor);
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    // The popup hangs from the editor's bottom-right corner (plus the
    // shadow), within the menu's own few pixels of placement offset.
    EXPECT_LE(rcPopup.right, rcEditor.right + pPopup->GetShadowSize());
    // Together with the line above this allows the right edge to fall up to 4 pixels short of the
    // corner plus shadow, but not beyond it.
    EXPECT_GE(rcPopup.right, rcEditor.right + pPopup->GetShadowSize() - 4);
    EXPECT_LE(rcPopup.top, rcEditor.bottom);
    EXPECT_GE(rcPopup.top, rcEditor.bottom - 4);

    // A notice that is not final changes nothing; the Today button is.
    CExtDatePickerWnd::SELECTION_NOTIFICATION notice;
    notice.m_dtBegin = notice.m_dtEnd = When(2016, 2, 10);
    // SendMessage returns after the notice has been handled, so a local object can be passed by
    // address.
    wnd.SendMessage(CExtDatePickerWnd::g_nMsgSelectionNotification, reinterpret_cast<WPARAM>(&notice), 0);
    EXPECT_TRUE(wnd.GetDateTimeValue() == When(2015, 4, 7, 9, 30, 15));
    // The button's rectangle is in the picker's client coordinates, while real mouse input needs a
    // screen position.
    POINT pt = pPicker->GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY).CenterPoint();
    ::ClientToScreen(pPicker->GetSafeHwnd(), &pt);
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    // The final pick closes the menu, and waiting for that also lets the editor take the new date
    // before it is read.
    EXPECT_TRUE(PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 3000));
    const COleDateTime dtToday = COleDateTime::GetCurrentTime();
    const COleDateTime dtValue = wnd.GetDateTimeValue();
    EXPECT_EQ(dtToday.GetYear(), dtValue.GetYear());
    EXPECT_EQ(dtToday.GetMonth(), dtValue.GetMonth());
    EXPECT_EQ(dtToday.GetDay(), dtValue.GetDay());
    // The date is now today's, but 9:30:15 comes from the value set before the calendar opened.
    EXPECT_EQ(9, dtValue.GetHour());
    EXPECT_EQ(30, dtValue.GetMinute());
    EXPECT_EQ(15, dtValue.GetSecond());
}

} // namespace
