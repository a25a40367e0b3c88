// The date and time functions: dates built with their carries, the parts
// of a date, texts in the user's locale, week days and week numbers, and
// NOW and TODAY against the system clock.
#include "tests/toolkit/formula/function_table.h"

#include "framework/datetime.h"

namespace {

using FormulaDateTimeTest = FormulaFunctionTableTest;

// Each row gives a formula, the expected result as type and value, the expected error code and the
// text of the node blamed. A row that succeeds has code 0 and no blame; a row that fails has an
// empty result. Text that is no date fails with 27, text that is no number with 25, and a value
// out of range with 9. The blame falls on one argument, or on the whole call where the parts only
// fail together, as in TIME(23, 60, 0).
TEST_F(FormulaDateTimeTest, Table)
{
    // Serials count days from 30 December 1899, so 1 March 1900 is 61. TIME puts its result on day
    // 2: six hours give 2.25, and 25 hours wrap to one hour, 2.0417, while TIMEVALUE keeps just
    // the fraction. In TIME(1, 2, 125) the 125 seconds carry as 2 minutes and 5 seconds, giving
    // minute 4. For WEEKNUM, 1 January 2021 is a Friday: weeks from Sunday put 3 January in week
    // 2, while type 2, with weeks from Monday, keeps it in week 1 until the 4th.
    const FormulaTableCase cases[] = {
        {"=DATE(2020, 14, 1)", "DATE:44228", 0, ""},  // 1 February 2021
        {"=DATE(2020, 0, 1)", "DATE:43800", 0, ""},   // 1 December 2019
        {"=DATE(2020, -11, 1)", "DATE:43466", 0, ""}, // 1 January 2019
        {"=DATE(2020, -12, 1)", "DATE:43435", 0, ""}, // 1 December 2018
        {"=DATE(2020, 1, 0)", "DATE:43830", 0, ""},   // 31 December 2019
        {"=DATE(2020, 2, 30)", "DATE:43891", 0, ""},  // 1 March 2020
        {"=DATE(99, 1, 1)", "DATE:36161", 0, ""},
        {"=DATE(1900, 3, 1)", "DATE:61", 0, ""},
        {"=DATE(-1, 1, 1)", "", 9, "(-(1))"},
        {"=DATE(\"x\", 1, 1)", "", 25, "\"x\""},
        {"=DATE(9999, 13, 1)", "", 9, "=DATE(9999,13,1)"}, // mended: no OLE date
        {"=YEAR(DATE(2021, 3, 4))", "I4:2021", 0, ""},
        {"=MONTH(DATE(2021, 3, 4))", "I4:3", 0, ""},
        {"=DAY(DATE(2021, 3, 4))", "I4:4", 0, ""},
        {"=DAY(44259)", "I4:4", 0, ""},
        {"=HOUR(2.75)", "I4:18", 0, ""},
        {"=MINUTE(TIME(0, 90, 0))", "I4:30", 0, ""},
        {"=HOUR(TIME(0, 90, 0))", "I4:1", 0, ""},
        {"=SECOND(TIME(1, 2, 125))", "I4:5", 0, ""},
        {"=MINUTE(TIME(1, 2, 125))", "I4:4", 0, ""},
        {"=DAY(\"x\")", "", 27, "\"x\""},
        {"=DAY(B1)", "", 27, "B1"},
        {"=TIME(6, 0, 0)", "DATE:2.25", 0, ""},
        {"=TIME(25, 0, 0)", "DATE:2.04166666666667", 0, ""},
        {"=TIME(-1, 0, 0)", "", 9, "(-(1))"},
        {"=TIME(0, -1, 0)", "", 9, "=TIME(0,(-(1)),0)"}, // mended: no OLE date
        {"=TIME(23, 60, 0)", "", 9, "=TIME(23,60,0)"},
        {"=TIMEVALUE(TIME(6, 0, 0))", "R8:0.25", 0, ""},
        {"=TIMEVALUE(DATE(2020, 1, 1)+0.5)", "R8:0.5", 0, ""}, // mended: the time of day
        {"=TIMEVALUE(\"x\")", "", 27, "\"x\""},
        {"=DATEVALUE(DATE(2020, 1, 1)+0.75)", "I4:43831", 0, ""},
        {"=DATEVALUE(2)", "I4:2", 0, ""},
        {"=DATEVALUE(1)", "I4:1", 0, ""},
        {"=DATEVALUE(\"x\")", "", 27, "\"x\""},
        // WEEKDAY types 1 to 3 on Sunday 7 January 2024.
        {"=WEEKDAY(45298)", "I4:1", 0, ""},
        {"=WEEKDAY(45298, 2)", "I4:7", 0, ""},
        {"=WEEKDAY(45298, 3)", "I4:6", 0, ""},
        {"=WEEKDAY(45299, 3)", "I4:0", 0, ""},
        {"=WEEKDAY(45298, 4)", "", 9, "4"},
        {"=WEEKDAY(45298, \"x\")", "", 25, "\"x\""},
        {"=WEEKDAY(\"x\", 1)", "", 27, "\"x\""},
        // mended: WEEKNUM counts weeks from the week of 1 January
        {"=WEEKNUM(DATE(2012, 1, 1))", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2012, 1, 1), 2)", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2012, 1, 2), 2)", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2012, 1, 7))", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2012, 1, 8))", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 1))", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 2))", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 3))", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 4))", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 5), 1)", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 5), 2)", "I4:2", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 3), 2)", "I4:1", 0, ""},
        {"=WEEKNUM(DATE(2021, 12, 31))", "I4:53", 0, ""},
        {"=WEEKNUM(DATE(2021, 1, 5), 3)", "", 9, "3"},
        // Dates in other functions.
        {"=ISNUMBER(DATE(2020, 1, 1))", "BOOL:TRUE", 0, ""},
        {"=N(DATE(1900, 3, 1))", "R8:61", 0, ""},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
}

// Texts of dates and times in the user's locale.
TEST_F(FormulaDateTimeTest, TextsInTheUsersLocale)
{
    // The day of the week stays 0 although 4 March 2021 is a Thursday; the formatting calls ignore
    // that field.
    SYSTEMTIME st = {};
    st.wYear = 2021;
    st.wMonth = 3;
    st.wDay = 4;
    st.wHour = 6;
    char szDate[64] = {}, szTime[64] = {};
    // Windows writes the texts in the same user locale the functions are to read, so the test is
    // not tied to one regional format. Both calls return 0 on failure, and the test then stops
    // before an empty text reaches a formula.
    ASSERT_GT(::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, szDate, sizeof(szDate)), 0);
    ASSERT_GT(::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, szTime, sizeof(szTime)), 0);
    // The quotes make the text a string in the formula; without them a date such as 3/4/2021 would
    // read as two divisions.
    const std::string strDate = std::string("\"") + szDate + "\"";
    const std::string strTime = std::string("\"") + szTime + "\"";
    const std::string strBoth = std::string("\"") + szDate + " " + szTime + "\"";

    // The temporary string lives until the end of the statement, so the pointer from c_str() stays
    // valid throughout Check.
    Check({("=DATEVALUE(" + strDate + ")").c_str(), "I4:44259", 0, ""});
    // With date and time in one text, DATEVALUE drops the 6:00 and returns the whole day.
    Check({("=DATEVALUE(" + strBoth + ")").c_str(), "I4:44259", 0, ""});
    Check({("=YEAR(" + strDate + ")").c_str(), "I4:2021", 0, ""});
    // 6 of 24 hours is 0.25, without the day 2 that TIME adds.
    Check({("=TIMEVALUE(" + strTime + ")").c_str(), "R8:0.25", 0, ""});
    Check({("=TIMEVALUE(" + strBoth + ")").c_str(), "R8:0.25", 0, ""});
    Check({("=HOUR(" + strTime + ")").c_str(), "I4:6", 0, ""});
}

TEST_F(FormulaDateTimeTest, NowAndTodayFollowTheClock)
{
    // The clock is read before and after the formulas, so NOW must fall between the two readings
    // however long the evaluation takes.
    const double dBefore = COleDateTime::GetCurrentTime().m_dt;
    const double dNow = Number("=NOW()");
    const double dToday = Number("=TODAY()");
    const double dAfter = COleDateTime::GetCurrentTime().m_dt;
    EXPECT_GE(dNow, dBefore);
    EXPECT_LE(dNow, dAfter);
    // A day has 86400 seconds. The tolerance absorbs the rounding of the double, which for
    // present-day serials is under a microsecond.
    EXPECT_NEAR(dNow * 86400.0, std::round(dNow * 86400.0), 1e-3) << "whole seconds";
    EXPECT_EQ(std::floor(dToday), dToday);
    // Midnight may pass between the two readings, so the day of either one is accepted.
    EXPECT_TRUE(dToday == std::floor(dBefore) || dToday == std::floor(dAfter));
    // This evaluates NOW afresh, so only the range of a time of day can be checked, not equality
    // with dNow.
    const double dTime = Number("=TIMEVALUE(NOW())");
    EXPECT_GE(dTime, 0.0);
    EXPECT_LT(dTime, 1.0);

    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    // The flag concerns a name written without parentheses: in the math tests RAND has it and
    // =RAND evaluates, while PI lacks it and =PI is an unknown identifier.
    EXPECT_FALSE(pSet->Lookup("NOW")->CanUseAsIdentifier());
    EXPECT_FALSE(pSet->Lookup("TODAY")->CanUseAsIdentifier());
    // Descriptions are compared letter for letter, so a change to a help text must be made here as
    // well.
    EXPECT_STREQ("Convets hours, minutes and seconds given as numbers to a serial number, formatted with a time "
                 "format.",
                 pSet->Lookup("TIME")->GetDescription());
    EXPECT_STREQ("Returns a number from 1 to 7 indentifying the day of the week of a date.",
                 pSet->Lookup("WEEKDAY")->GetDescription());
    // Parameter numbers start at 1, so 2 is the optional second argument of WEEKNUM.
    EXPECT_STREQ("return_type", pSet->Lookup("WEEKNUM")->GetParameterName(2));
    EXPECT_STREQ("time_text", pSet->Lookup("TIMEVALUE")->GetParameterName(1));
}

} // namespace
