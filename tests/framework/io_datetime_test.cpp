/*
 * Checks the OLE date type, its span type and the CTime pair against known calendar dates. An OLE
 * date is a double counting days from 30 December 1899, with the time of day as a fraction that
 * runs forward even on negative days. Much of the arithmetic tested here depends on that rule.
 * Each date also carries a status, and tests follow how null and invalid pass through
 * construction, arithmetic, comparison and text. Exact texts are compared only under a fixed
 * locale or an explicit format string.
 */
#include <gtest/gtest.h>

#include "framework/datetime.h"

TEST(OleDateTime, SerialsMatchCalendarDates)
{
    struct Case
    {
        double serial;
        // The day of the week runs from 1 for Sunday to 7 for Saturday, and the day of the year
        // starts at 1.
        int y, mo, d, h, mi, s, dow, doy;
    };
    // For -1.25 the whole part gives 29 December and the .25 gives 06:00 of that day, not 18:00 of
    // the day before. Serials 60 and 61 step from 28 February to 1 March because 1900 was no leap
    // year.
    const Case cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 7, 364},
        {1, 1899, 12, 31, 0, 0, 0, 1, 365},
        {2, 1900, 1, 1, 0, 0, 0, 2, 1},
        {60, 1900, 2, 28, 0, 0, 0, 4, 59},
        {61, 1900, 3, 1, 0, 0, 0, 5, 60},
        {45000, 2023, 3, 15, 0, 0, 0, 4, 74},
        {45000.5, 2023, 3, 15, 12, 0, 0, 4, 74},
        {-1, 1899, 12, 29, 0, 0, 0, 6, 363},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6, 363},
        {-657434, 100, 1, 1, 0, 0, 0, 6, 1},
        {2958465, 9999, 12, 31, 0, 0, 0, 6, 365},
        {36526 + 59.0 / 86400, 2000, 1, 1, 0, 0, 59, 7, 1},
        {36526 + 0.4999999 / 86400, 2000, 1, 1, 0, 0, 0, 7, 1}, // rounds to the second
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.serial);
        const COleDateTime dt(c.serial);
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(dt.GetYear(), c.y);
        EXPECT_EQ(dt.GetMonth(), c.mo);
        EXPECT_EQ(dt.GetDay(), c.d);
        EXPECT_EQ(dt.GetHour(), c.h);
        EXPECT_EQ(dt.GetMinute(), c.mi);
        EXPECT_EQ(dt.GetSecond(), c.s);
        EXPECT_EQ(dt.GetDayOfWeek(), c.dow);
        EXPECT_EQ(dt.GetDayOfYear(), c.doy);
        // Built back from its parts, the same serial.
        const COleDateTime built(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // The parts hold whole seconds only, so a serial with a fraction of a second comes back
        // slightly off.
        EXPECT_NEAR(built.m_dt, c.serial, 1.0 / 86400);
    }
}

TEST(OleDateTime, InvalidPartsAndRange)
{
    COleDateTime dt;
    // The setters return 1 for parts they refuse and 0 on success, and a refusal also leaves the
    // date invalid.
    EXPECT_EQ(dt.SetDate(2023, 2, 29), 1);
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
    EXPECT_EQ(dt.SetDate(2024, 2, 29), 0);
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    // Years run from 100 to 9999, so 99 and 10000 lie just outside.
    EXPECT_EQ(dt.SetDate(99, 12, 31), 1);
    EXPECT_EQ(dt.SetDate(10000, 1, 1), 1);
    EXPECT_EQ(dt.SetDateTime(2023, 1, 1, 24, 0, 0), 1);
    EXPECT_EQ(dt.SetTime(13, 30, 0), 0);
    // A time without a date sits on day 0, so only the fraction 13.5 / 24 = 0.5625 remains.
    EXPECT_DOUBLE_EQ(dt.m_dt, 13.5 / 24);

    // One day beyond each end of the range.
    EXPECT_EQ(COleDateTime(2958466.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-657435.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2958465.5).GetStatus(), COleDateTime::valid); // 31 Dec 9999 noon

    SYSTEMTIME st = {2023, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(COleDateTime(st).GetStatus(), COleDateTime::invalid);
    st = {2023, 3, 3, 15, 13, 30, 5, 999};
    const COleDateTime fromSt(st);
    ASSERT_EQ(fromSt.GetStatus(), COleDateTime::valid);
    SYSTEMTIME back = {};
    ASSERT_TRUE(fromSt.GetAsSystemTime(back));
    EXPECT_EQ(back.wYear, 2023);
    EXPECT_EQ(back.wDay, 15);
    // SYSTEMTIME counts Sunday as 0, so this Wednesday is 3 where GetDayOfWeek gives 4.
    EXPECT_EQ(back.wDayOfWeek, 3); // Wednesday
    // The 999 milliseconds are dropped and not rounded up to second 6.
    EXPECT_EQ(back.wSecond, 5);
}

TEST(OleDateTime, ArithmeticAcrossTheEpoch)
{
    const COleDateTime before(1899, 12, 29, 6, 0, 0); // -1.25
    EXPECT_DOUBLE_EQ(before.m_dt, -1.25);
    // The sum runs on a continuous time line. -1.25 lies 0.75 days before the epoch, so adding 1
    // gives 0.25, where adding to the raw double would give -0.25.
    const COleDateTime after = before + COleDateTimeSpan(1.0);
    EXPECT_DOUBLE_EQ(after.m_dt, 0.25); // 30 Dec 1899, 06:00
    EXPECT_DOUBLE_EQ((before + COleDateTimeSpan(0, 18, 0, 0)).m_dt, 0.0);
    // 0.25 - 0.5 is -0.25 on the time line, which is 29 December 18:00 and is written as -1.75.
    EXPECT_DOUBLE_EQ((COleDateTime(0.25) - COleDateTimeSpan(0, 12, 0, 0)).m_dt, -1.75);

    const COleDateTimeSpan span = COleDateTime(1900, 1, 1, 0, 0, 0) - COleDateTime(1899, 12, 29, 18, 0, 0);
    EXPECT_DOUBLE_EQ(span.m_span, 2.25);
    EXPECT_EQ(span.GetDays(), 2);
    // Hours are what remains after the whole days, so 6 and not 54.
    EXPECT_EQ(span.GetHours(), 6);
    EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 2.25 * 86400);

    EXPECT_TRUE(before < after);
    // Less than half a second below zero is still day 0 counting forward.
    EXPECT_DOUBLE_EQ((COleDateTime(1.0) - COleDateTime(-0.25 / 86400)).m_span, 1.0 + 0.25 / 86400);
    // -1.25 is 29 Dec 06:00 and -1.75 is 29 Dec 18:00: ordered by time, not by the raw double.
    EXPECT_TRUE(COleDateTime(-1.25) < COleDateTime(-1.75));
}

TEST(OleDateTime, StatusPropagation)
{
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ((nullDate + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    // The last valid day plus one leaves the range, and the result turns invalid instead of
    // wrapping.
    EXPECT_EQ((COleDateTime(2958465.0) + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime(1.0) - bad).GetStatus(), COleDateTimeSpan::invalid);
    // Two null dates compare equal, but an invalid date does not even equal itself.
    EXPECT_TRUE(nullDate == nullDate);
    EXPECT_FALSE(bad == bad);

    const COleDateTimeSpan negative(-1, -6, 0, 0);
    // The span is -1.25 days, and every part taken from it carries the minus sign.
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -6);
    const COleDateTimeSpan s(0, 1, 2, 3);
    EXPECT_EQ(s.GetHours(), 1);
    EXPECT_EQ(s.GetMinutes(), 2);
    EXPECT_EQ(s.GetSeconds(), 3);
}

TEST(OleDateTime, ParseAndFormatInAPinnedLocale)
{
    const LCID enUS = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    const LCID ptBR = MAKELCID(MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), SORT_DEFAULT);

    COleDateTime dt;
    ASSERT_TRUE(dt.ParseDateTime("3/15/2023 1:30:00 PM", 0, enUS));
    EXPECT_DOUBLE_EQ(dt.m_dt, 45000 + 13.5 / 24);
    EXPECT_STREQ(static_cast<LPCTSTR>(dt.Format(0, enUS)), "3/15/2023 1:30:00 PM");
    EXPECT_STREQ(static_cast<LPCTSTR>(dt.Format(VAR_DATEVALUEONLY, enUS)), "3/15/2023");
    EXPECT_STREQ(static_cast<LPCTSTR>(dt.Format(VAR_TIMEVALUEONLY, enUS)), "1:30:00 PM");
    EXPECT_STREQ(static_cast<LPCTSTR>(dt.Format(0, ptBR)), "15/03/2023 13:30:00");

    ASSERT_TRUE(dt.ParseDateTime("15/03/2023", 0, ptBR));
    EXPECT_DOUBLE_EQ(dt.m_dt, 45000);

    EXPECT_FALSE(dt.ParseDateTime("not a date", 0, enUS));
    // A failed parse does not keep the date parsed before.
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
    EXPECT_FALSE(dt.ParseDateTime(nullptr, 0, enUS));

    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_STREQ(static_cast<LPCTSTR>(nullDate.Format(0, enUS)), "");

    EXPECT_STREQ(static_cast<LPCTSTR>(COleDateTime(2023, 3, 15, 9, 5, 7).Format("%d/%m/%Y %H:%M:%S")),
                 "15/03/2023 09:05:07");
}

TEST(OleDateTime, UserLocaleRoundTripAndNow)
{
    // Whatever the process locale, the text Format makes parses back.
    const COleDateTime dt(2023, 3, 15, 13, 30, 5);
    const CString text = dt.Format();
    COleDateTime back;
    ASSERT_TRUE(back.ParseDateTime(text)) << static_cast<LPCTSTR>(text);
    // An exact match is possible because dt holds whole seconds, which the text can express.
    EXPECT_TRUE(back == dt) << static_cast<LPCTSTR>(text);

    const COleDateTime now = COleDateTime::GetCurrentTime();
    ASSERT_EQ(now.GetStatus(), COleDateTime::valid);
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    // The two clock readings are taken one after the other, so a few seconds of difference are
    // allowed.
    EXPECT_NEAR((COleDateTime(st) - now).GetTotalSeconds(), 0, 5);
}

TEST(Time, FromFileTimeAndSystemTime)
{
    // 1 Jan 2000 00:00:00 UTC.
    const ULONGLONG ticks = 116444736000000000ULL + 946684800ULL * 10000000ULL;
    FILETIME ft;
    // A FILETIME counts 100-nanosecond ticks from 1601. The first term above is 1970 in those
    // ticks, and the second adds 946684800 seconds, ten million ticks each.
    ft.dwLowDateTime = DWORD(ticks);
    ft.dwHighDateTime = DWORD(ticks >> 32);
    const CTime t(ft);
    EXPECT_EQ(t.GetTime(), 946684800);
    // Formatted as UTC so that the expected text does not depend on the machine's time zone.
    EXPECT_STREQ(static_cast<LPCTSTR>(t.FormatGmt("%Y-%m-%d %H:%M:%S")), "2000-01-01 00:00:00");

    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st).GetTime(), t.GetTime()); // local time there and back
    EXPECT_EQ(t.GetYear(), int(st.wYear));

    // 90061 = 86400 + 3600 + 60 + 1, one of each unit, so a mixed-up part would show.
    const CTimeSpan span = CTime(946684800 + 90061) - t;
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 1);
    EXPECT_EQ(span.GetMinutes(), 1);
    EXPECT_EQ(span.GetSeconds(), 1);
    EXPECT_EQ(CTimeSpan(1, 1, 1, 1).GetTotalSeconds(), 90061);
}
