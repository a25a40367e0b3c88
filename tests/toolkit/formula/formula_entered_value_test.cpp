// What a text typed into a sheet's cell holds: a number, a boolean, a date,
// a time, or the text as typed, in the regional settings of the tests'
// prefix (decimal ".", thousands ",", dates month/day/year). Texts the
// platform's conversions read too loosely (misgrouped thousands, trailing
// signs, a day read as a year, blanks read as 0) stay texts.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_entered_value.h"

#include <cstdio>
#include <string>

namespace {

std::string Read(const char* pszText)
{
    VARIANT var;
    ::VariantInit(&var);
    if (!ReadFormulaEnteredValue(pszText, var))
        return "text";
    char szValue[64] = "";
    switch (var.vt)
    {
    case VT_R8:
        std::snprintf(szValue, sizeof szValue, "number %.10g", var.dblVal);
        break;
    case VT_BOOL:
        std::snprintf(szValue, sizeof szValue, "boolean %s", var.boolVal != VARIANT_FALSE ? "TRUE" : "FALSE");
        break;
    case VT_DATE:
        std::snprintf(szValue, sizeof szValue, "date %.10g", var.date);
        break;
    default:
        std::snprintf(szValue, sizeof szValue, "type %d", int(var.vt));
        break;
    }
    ::VariantClear(&var);
    return szValue;
}

TEST(FormulaEnteredValue, ATextHoldsWhatASpreadsheetReadsInIt)
{
    char szDecimal[8] = "", szOrder[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, szDecimal, int(sizeof szDecimal));
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, szOrder, int(sizeof szOrder));
    ASSERT_STREQ(".", szDecimal) << "the cases are written for the tests' prefix";
    ASSERT_STREQ("0", szOrder) << "the cases are written for the tests' prefix";
    SYSTEMTIME stNow = {};
    ::GetLocalTime(&stNow);
    char szThisYear[32] = "";
    std::snprintf(szThisYear, sizeof szThisYear, "date %.10g", double(DATE(COleDateTime(stNow.wYear, 1, 2, 0, 0, 0))));
    const struct
    {
        const char* pszText;
        std::string strHeld;
    } cases[] = {
        // Numbers.
        {"12", "number 12"},
        {" -2 ", "number -2"},
        {"+0.5", "number 0.5"},
        {".5", "number 0.5"},
        {"1.", "number 1"},
        {"1,234.5", "number 1234.5"},
        {"12,345,678", "number 12345678"},
        {"1e5", "number 100000"},
        {"-1.5E-3", "number -0.0015"},
        {"007", "number 7"},
        // Not numbers: misgrouped thousands, trailing signs, a lone sign or
        // point, superscript digits, an exponent without digits, past the
        // double's range.
        {"1,2", "text"},
        {"12,34", "text"},
        {"1,,2", "text"},
        {",5", "text"},
        {"1234,567", "text"},
        {"5-", "text"},
        {"5+", "text"},
        {"-", "text"},
        {"+", "text"},
        {".", "text"},
        {"1\xB2"
         "3",
         "text"},
        {"\xB2", "text"},
        {"1e", "text"},
        {"e5", "text"},
        {"1e999", "text"},
        {"- 5", "text"},
        {"$5", "text"},
        {"(5)", "text"},
        // Booleans.
        {"TRUE", "boolean TRUE"},
        {"false", "boolean FALSE"},
        {" True ", "boolean TRUE"},
        {"T", "text"},
        // Dates, month first; a four-digit first part is a year; two digits
        // of year are 2000-2029 or 1930-1999.
        {"1/2/2020", "date 43832"},
        {"1-2-2020", "date 43832"},
        {"2020-1-2", "date 43832"},
        {"2020/01/02", "date 43832"},
        {"1/2/20", "date 43832"},
        {"1/2/29", "date 47120"},
        {"1/2/30", "date 10960"},
        {"12/31/1900", "date 366"},
        {"1/2", szThisYear},
        // Not dates: a day not of its month, a month past 12, mixed or
        // doubled separators, a three-digit or too early year, blanks or
        // points as separators.
        {"2/30", "text"},
        {"2/29/2025", "text"},
        {"13/1/2020", "text"},
        {"1/2-2020", "text"},
        {"1//2", "text"},
        {"1/2/123", "text"},
        {"1/2/1899", "text"},
        {"1 2", "text"},
        {"1.2.3", "text"},
        {"1/2/3/4", "text"},
        // Times, and a date with a time.
        {"12:30", "date 0.5208333333"},
        {"0:00", "date 0"},
        {"1:2:3", "date 0.04309027778"},
        {"12:30 PM", "date 0.5208333333"},
        {"12:30am", "date 0.02083333333"},
        {"1/2/2020 18:00", "date 43832.75"},
        {"1/2/2020  6:00 pm", "date 43832.75"},
        // Not times.
        {"24:00", "text"},
        {"1:60", "text"},
        {"13:00 PM", "text"},
        {"1:30 a", "text"},
        {"1a", "text"},
        {"12:30 5", "text"},
        {"1/2 3", "text"},
        {"1:2:3:4", "text"},
        // Blanks, and what is no value at all.
        {"", "text"},
        {"   ", "text"},
        {"abc", "text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.strHeld, Read(c.pszText)) << '"' << c.pszText << '"';
    EXPECT_EQ("text", Read(nullptr));
}

} // namespace
