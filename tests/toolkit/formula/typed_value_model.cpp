/*
 * Turns a typed text into a typed value under a given set of regional settings, and moves text,
 * anchor and caret of an edit field. Entered tries the readings in a fixed order, formula,
 * boolean, number, time, date, then date with time, and the first that matches decides; a text
 * that fits none stays text. The date and time readers report failure by their result, and their
 * outputs count only when they succeed. UserLocale takes the settings once, so the readers depend
 * on the Locale passed to them and not on the system. The field's edits all end in Insert, which
 * replaces the selection and collapses it.
 */
#include "tests/toolkit/formula/typed_value_model.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace typed_model {

namespace {

// The returned length counts the terminating null, so 1 means an empty setting and 0 a failure;
// both give the default. The result is therefore not empty, which UserLocale needs to take a first
// character.
std::string LocaleString(LCTYPE nType, const char* pszDefault)
{
    char sz[80] = "";
    return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, nType, sz, int(sizeof sz)) > 1 ? std::string(sz) : pszDefault;
}

// A text matched literally inside a pattern.
std::string Literal(const std::string& str)
{
    std::string strOut;
    for (const char ch : str)
    {
        // The '-' matters inside DateOf's bracket expression, where a bare one could form a range.
        if (std::string("\\^$.|?*+()[]{}-/").find(ch) != std::string::npos)
            strOut += '\\';
        strOut += ch;
    }
    return strOut;
}

// Days since 30 December 1899 of a day of the Gregorian calendar.
long DaysSince1899(int nYear, int nMonth, int nDay)
{
    // Counted from 1 March of year 0, so that leap days come last.
    const int y = nYear - (nMonth <= 2 ? 1 : 0);
    const int m = nMonth <= 2 ? nMonth + 9 : nMonth - 3;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61 and
    // so on. 1 January 1900 counts as year 1899, month 10, giving 306 against the epoch's 304, so
    // day 2.
    const long nDays = 365L * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + nDay - 1;
    const long nEpoch = 365L * 1899 + 1899 / 4 - 1899 / 100 + 1899 / 400 + (153 * 9 + 2) / 5 + 30 - 1;
    return nDays - nEpoch;
}

// The month indexes the table, so it must be 1 to 12; DateOf tests that first in the same
// condition.
int DaysInMonth(int nYear, int nMonth)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : kDays[nMonth - 1];
}

bool TimeOf(const std::string& str, const Locale& locale, double& dFraction)
{
    // The blanks before the mark are optional, so "3:05pm" matches too.
    static const std::regex kTime("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?:[ \\t]*(\\S+))?");
    std::smatch m;
    if (!std::regex_match(str, m, kTime))
        return false;
    int nHour = std::atoi(m[1].str().c_str());
    const int nMinute = std::atoi(m[2].str().c_str());
    const int nSecond = m[3].matched ? std::atoi(m[3].str().c_str()) : 0;
    if (m[4].matched)
    {
        const std::string strMark = m[4].str();
        auto is = [&strMark](const std::string& strName) {
            return !strName.empty() && ::lstrcmpiA(strMark.c_str(), strName.c_str()) == 0;
        };
        // The English marks are accepted beside the locale's own.
        const bool bPm = is(locale.strPm) || is("PM");
        if (!(bPm || is(locale.strAm) || is("AM")) || nHour < 1 || nHour > 12)
            return false;
        // Hour 12 becomes 0 before the PM half day is added: 12:30 AM is 0:30, 12:30 PM is 12:30
        // and 1:30 PM is 13:30, or 0.5625.
        nHour = (nHour == 12 ? 0 : nHour) + (bPm ? 12 : 0);
    }
    if (nHour > 23 || nMinute > 59 || nSecond > 59)
        return false;
    dFraction = (nHour * 3600 + nMinute * 60 + nSecond) / 86400.0;
    return true;
}

bool DateOf(const std::string& str, const Locale& locale, double& dDays)
{
    const std::string strSeparators = "[/\\-" + Literal(std::string(1, locale.chDateSeparator)) + "]";
    // The \2 demands the first separator again, so "1/2-2020" is no date. The pattern holds the
    // locale's separator and so is built per call, not kept static.
    const std::regex kDate("(\\d{1,4})(" + strSeparators + ")(\\d{1,4})(?:\\2(\\d{1,4}))?");
    std::smatch m;
    if (!std::regex_match(str, m, kDate))
        return false;
    std::string strYear, strMonth, strDay;
    if (!m[4].matched)
    {
        // Year-month-day order also reads two numbers as month and day: "3/4" is 4 March, except
        // in day-month order, where it is 3 April.
        strMonth = m[locale.nOrder == 1 ? 3 : 1].str();
        strDay = m[locale.nOrder == 1 ? 1 : 3].str();
    }
    else if (m[1].length() == 4 || locale.nOrder == 2)
    {
        strYear = m[1].str();
        strMonth = m[3].str();
        strDay = m[4].str();
    }
    else
    {
        strYear = m[4].str();
        strMonth = m[locale.nOrder == 1 ? 3 : 1].str();
        strDay = m[locale.nOrder == 1 ? 1 : 3].str();
    }
    int nYear = locale.nThisYear;
    if (!strYear.empty())
    {
        nYear = std::atoi(strYear.c_str());
        // "29" gives 2029 and "30" gives 1930; three digits fall through to the refusal.
        if (strYear.size() <= 2)
            nYear += nYear <= 29 ? 2000 : 1900;
        else if (strYear.size() != 4 || nYear < 1900)
            return false;
    }
    if (strMonth.size() > 2 || strDay.size() > 2)
        return false;
    const int nMonth = std::atoi(strMonth.c_str()), nDay = std::atoi(strDay.c_str());
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth))
        return false;
    dDays = double(DaysSince1899(nYear, nMonth, nDay));
    return true;
}

} // namespace

Locale UserLocale()
{
    Locale locale;
    locale.strDecimal = LocaleString(LOCALE_SDECIMAL, ".");
    locale.strThousands = LocaleString(LOCALE_STHOUSAND, ",");
    locale.chDateSeparator = LocaleString(LOCALE_SDATE, "/")[0];
    locale.nOrder = std::atoi(LocaleString(LOCALE_IDATE, "0").c_str());
    locale.strAm = LocaleString(LOCALE_S1159, "AM");
    locale.strPm = LocaleString(LOCALE_S2359, "PM");
    SYSTEMTIME st = {};
    ::GetLocalTime(&st);
    locale.nThisYear = st.wYear;
    return locale;
}

bool Value::operator==(const Value& other) const
{
    // Only the field that carries the kind's meaning is compared. Entered leaves the typed text in
    // numbers and dates, so "1,000" and "1000" are equal although their strText differs.
    if (kind != other.kind)
        return false;
    switch (kind)
    {
    case Kind::Blank:
        return true;
    case Kind::Text:
    case Kind::Formula:
        return strText == other.strText;
    default:
        return dNumber == other.dNumber;
    }
}

std::string Describe(const Value& value)
{
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart, so unequal numbers don't print
    // alike.
    out.precision(17);
    switch (value.kind)
    {
    case Kind::Blank:
        return "blank";
    case Kind::Number:
        out << "number " << value.dNumber;
        break;
    case Kind::Boolean:
        return value.dNumber != 0.0 ? "boolean TRUE" : "boolean FALSE";
    case Kind::Date:
        out << "date " << value.dNumber;
        break;
    case Kind::Text:
        out << "text \"" << value.strText << "\"";
        break;
    case Kind::Formula:
        out << "formula \"" << value.strText << "\"";
        break;
    }
    return out.str();
}

Value Entered(const std::string& strText, const Locale& locale)
{
    Value value;
    if (strText.empty())
        return value;
    const size_t nFirst = strText.find_first_not_of(" \t\r\n");
    if (nFirst != std::string::npos && strText[nFirst] == '=')
    {
        value.kind = Kind::Formula;
        value.strText = strText;
        return value;
    }
    // Text is the fallback set up in advance: later steps change the kind only on success. Blanks
    // alone end here as text, not as a blank cell.
    value.kind = Kind::Text;
    value.strText = strText;
    if (nFirst == std::string::npos)
        return value;
    const std::string str = strText.substr(nFirst, strText.find_last_not_of(" \t\r\n") - nFirst + 1);

    static const std::regex kBoolean("true|false", std::regex::icase);
    if (std::regex_match(str, kBoolean))
    {
        value.kind = Kind::Boolean;
        value.dNumber = (str[0] == 't' || str[0] == 'T') ? 1.0 : 0.0;
        return value;
    }
    const std::regex kNumber("[+-]?(\\d{1,3}(?:" + Literal(locale.strThousands) +
                             "\\d{3})+|\\d*)(?:" + Literal(locale.strDecimal) + "(\\d*))?(?:[eE][+-]?\\d+)?");
    std::smatch m;
    // The pattern lets both digit parts be empty, so "+", "." or "e5" would match; a digit in the
    // whole or fraction part is required here.
    if (std::regex_match(str, m, kNumber) && (m[1].length() > 0 || m[2].length() > 0))
    {
        std::string strPlain;
        for (size_t i = 0; i < str.size(); ++i)
        {
            // Rewrites "1,234.5" as "1234.5" for strtod. The separators must not be empty: an
            // empty one would match at any place and i would never advance.
            if (str.compare(i, locale.strThousands.size(), locale.strThousands) == 0)
                i += locale.strThousands.size() - 1;
            else if (str.compare(i, locale.strDecimal.size(), locale.strDecimal) == 0)
            {
                strPlain += '.';
                i += locale.strDecimal.size() - 1;
            }
            else
                strPlain += str[i];
        }
        const double d = std::strtod(strPlain.c_str(), nullptr);
        // An overflow such as "1e400" gives infinity and is not taken as a number; it goes on to
        // the date readings and ends as text.
        if (std::isfinite(d))
        {
            value.kind = Kind::Number;
            value.dNumber = d;
            return value;
        }
    }
    double dDays = 0.0, dFraction = 0.0;
    // Splits at the first run of blanks, so in "1/1/1900 3:05 PM" the mark stays with the time.
    // "1/1/1900 12:00" in month-day order gives 2 + 0.5 = 2.5.
    static const std::regex kDateAndTime("(\\S+)[ \\t]+(\\S.*)");
    if (TimeOf(str, locale, dFraction))
        dDays = 0.0;
    else if (DateOf(str, locale, dDays))
        dFraction = 0.0;
    else if (!(std::regex_match(str, m, kDateAndTime) && DateOf(m[1].str(), locale, dDays) &&
               TimeOf(m[2].str(), locale, dFraction)))
        return value;
    value.kind = Kind::Date;
    value.dNumber = dDays + dFraction;
    return value;
}

// Both positions must lie within the text, as they are stored unchecked and Insert hands them to
// std::string::replace, which throws past the end.
void TextField::SetText(const std::string& str, size_t nAnchorAt, size_t nCaretAt)
{
    strText = str;
    nAnchor = nAnchorAt;
    nCaret = nCaretAt;
}

void TextField::Insert(const std::string& str)
{
    const size_t nBegin = SelBegin();
    strText.replace(nBegin, SelEnd() - nBegin, str);
    nAnchor = nCaret = nBegin + str.size();
}

// With no selection it first selects the character before the caret, then replaces that with
// nothing: "abc" with the caret at 2 becomes "ac" with the caret at 1. At the start nothing
// changes.
void TextField::Backspace()
{
    if (nAnchor == nCaret && nCaret > 0)
        nAnchor = nCaret - 1;
    Insert("");
}

void TextField::Delete()
{
    // Moving the anchor past the next character keeps the caret as the selection's start, so it
    // stays put after the removal.
    if (nAnchor == nCaret && nCaret < strText.size())
        nAnchor = nCaret + 1;
    Insert("");
}

void TextField::Home(bool bShift)
{
    nCaret = 0;
    if (!bShift)
        nAnchor = nCaret;
}

void TextField::End(bool bShift)
{
    nCaret = strText.size();
    if (!bShift)
        nAnchor = nCaret;
}

void TextField::Left(bool bShift)
{
    // Collapsing a selection uses up the key press: with 1 to 3 selected the caret goes to 1, not
    // 0. With Shift the caret steps on from where it is, whichever end that is.
    if (!bShift && nAnchor != nCaret)
        nCaret = SelBegin();
    else if (nCaret > 0)
        --nCaret;
    if (!bShift)
        nAnchor = nCaret;
}

void TextField::Right(bool bShift)
{
    if (!bShift && nAnchor != nCaret)
        nCaret = SelEnd();
    else if (nCaret < strText.size())
        ++nCaret;
    if (!bShift)
        nAnchor = nCaret;
}

} // namespace typed_model
