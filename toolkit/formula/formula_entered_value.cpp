/*
 * Reads a typed text as a boolean, number, date or time and hands it back as a VARIANT, or answers
 * false when it is none of these. The entry function at the end trims the blanks, then tries TRUE
 * and FALSE, a number, and last a date or time; the first reading that fits wins. The regional
 * settings are fetched anew for a text that has a digit and are passed down by reference, so
 * nothing is kept between calls. The readers must use up their whole text, and the caller's
 * VARIANT is changed only once a reading has succeeded.
 */
#include "toolkit/formula/formula_entered_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The regional settings an entered text is read in.
struct EnteredTextLocale
{
    std::string strDecimal = ".";
    std::string strThousands = ",";
    std::string strDateSeparator = "/";
    int nDateOrder = 0; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    std::string strAm = "AM", strPm = "PM";
};

std::string LocaleText(LCTYPE nType, const char* pszDefault)
{
    char szText[80] = "";
    // The count returned includes the closing null, so 0 is a failure and 1 an empty setting; both
    // give the default.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, nType, szText, int(sizeof(szText))) <= 1)
        return pszDefault;
    return szText;
}

EnteredTextLocale ReadLocale()
{
    EnteredTextLocale locale;
    locale.strDecimal = LocaleText(LOCALE_SDECIMAL, ".");
    locale.strThousands = LocaleText(LOCALE_STHOUSAND, ",");
    // One text cannot serve as both separators. With the thousands cleared, StartsWithAt never
    // matches it, so grouping is off and the decimal wins.
    if (locale.strThousands == locale.strDecimal)
        locale.strThousands.clear();
    locale.strDateSeparator = LocaleText(LOCALE_SDATE, "/");
    locale.nDateOrder = std::atoi(LocaleText(LOCALE_IDATE, "0").c_str());
    // The order indexes the rows of kPlaces in ReadDate, so it must stay within 0 to 2.
    if (locale.nDateOrder < 0 || locale.nDateOrder > 2)
        locale.nDateOrder = 0;
    locale.strAm = LocaleText(LOCALE_S1159, "AM");
    locale.strPm = LocaleText(LOCALE_S2359, "PM");
    return locale;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Only '0'-'9': no superscript or other digit of the code page.
bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

size_t CountDigits(const std::string& str, size_t nAt)
{
    size_t n = 0;
    while (nAt + n < str.size() && IsDigit(str[nAt + n]))
        ++n;
    return n;
}

bool StartsWithAt(const std::string& str, size_t nAt, const std::string& strPart)
{
    // compare throws when nAt is past the end, so callers keep nAt at or below the size; a tail
    // shorter than the part merely differs. An empty part matches nowhere, which keeps the
    // grouping loop from running without a separator.
    return !strPart.empty() && str.compare(nAt, strPart.size(), strPart) == 0;
}

bool EqualsNoCase(const std::string& str, const char* psz)
{
    return !str.empty() && ::lstrcmpiA(str.c_str(), psz) == 0;
}

// Copies the text piece by piece into strPlain, without group separators and with '.' as the
// decimal, then converts that. With ',' for thousands and '.' for the decimal, "-1,234.5e2"
// becomes "-1234.5e2" and reads as -123450.
bool ReadNumber(const std::string& str, const EnteredTextLocale& locale, double& dValue)
{
    // The number rewritten as the C library reads it.
    std::string strPlain;
    size_t nAt = 0;
    if (nAt < str.size() && (str[nAt] == '+' || str[nAt] == '-'))
        strPlain += str[nAt++];
    size_t nDigits = CountDigits(str, nAt);
    strPlain.append(str, nAt, nDigits);
    nAt += nDigits;
    size_t nAllDigits = nDigits;
    // Only a first run of one to three digits can open groups: "1234,567" skips the loop, stops at
    // the separator and fails the end test below.
    if (nDigits >= 1 && nDigits <= 3)
    {
        // Groups of three after the separator, each.
        while (StartsWithAt(str, nAt, locale.strThousands))
        {
            const size_t nGroupAt = nAt + locale.strThousands.size();
            if (CountDigits(str, nGroupAt) != 3)
                return false;
            strPlain.append(str, nGroupAt, 3);
            nAt = nGroupAt + 3;
            nAllDigits += 3;
        }
    }
    if (StartsWithAt(str, nAt, locale.strDecimal))
    {
        nAt += locale.strDecimal.size();
        nDigits = CountDigits(str, nAt);
        strPlain += '.';
        strPlain.append(str, nAt, nDigits);
        nAt += nDigits;
        nAllDigits += nDigits;
    }
    // A sign or decimal without digits, such as "-.", is refused, while "5." and ".5" pass.
    if (nAllDigits == 0)
        return false;
    if (nAt < str.size() && (str[nAt] == 'e' || str[nAt] == 'E'))
    {
        strPlain += 'e';
        ++nAt;
        if (nAt < str.size() && (str[nAt] == '+' || str[nAt] == '-'))
            strPlain += str[nAt++];
        nDigits = CountDigits(str, nAt);
        if (nDigits == 0)
            return false;
        strPlain.append(str, nAt, nDigits);
        nAt += nDigits;
    }
    if (nAt != str.size())
        return false;
    // The nearest double to the digits, whatever the runtime's strtod
    // rounds: a number's editing text (its shortest exact digits) must
    // read back as that number.
    const char* pszFirst = strPlain.c_str() + (strPlain[0] == '+' ? 1 : 0);
    const char* pszLast = strPlain.c_str() + strPlain.size();
    const std::from_chars_result read = std::from_chars(pszFirst, pszLast, dValue);
    if (read.ec == std::errc())
        return read.ptr == pszLast && std::isfinite(dValue);
    // from_chars gives no value for a number out of range, so strtod decides: 1e999 comes back
    // infinite and is refused, 1e-999 comes back as 0 and is kept.
    char* pszEnd = nullptr;
    dValue = std::strtod(strPlain.c_str(), &pszEnd);
    return pszEnd != nullptr && *pszEnd == '\0' && std::isfinite(dValue);
}

// From the start of the text, one to three runs of 1 to nMaxDigits digits,
// each after the first behind one separator of strSeparators, all of one
// kind. Answers where the runs end; 0 when they are not so.
size_t ReadDigitRuns(const std::string& str, size_t nMaxDigits, const std::string& strSeparators,
                     std::vector<std::string>& vecRuns)
{
    vecRuns.clear();
    char chSeparator = 0;
    size_t nAt = 0;
    for (;;)
    {
        const size_t nDigits = CountDigits(str, nAt);
        // A fourth run, a run that is too long or a separator with no digit behind it fails the
        // whole text: "1/2/3/4" and "1/2/" both give 0.
        if (nDigits < 1 || nDigits > nMaxDigits || vecRuns.size() == 3)
            return 0;
        vecRuns.push_back(str.substr(nAt, nDigits));
        nAt += nDigits;
        if (nAt >= str.size())
            return nAt;
        const char ch = str[nAt];
        if (strSeparators.find(ch) == std::string::npos || (chSeparator != 0 && ch != chSeparator))
            return nAt;
        chSeparator = ch;
        ++nAt;
    }
}

// Hours, minutes and seconds with an optional AM or PM, as a fraction of a
// day.
bool ReadTime(const std::string& str, const EnteredTextLocale& locale, double& dFraction)
{
    std::vector<std::string> vecRuns;
    size_t nAt = ReadDigitRuns(str, 2, ":", vecRuns);
    if (nAt == 0 || vecRuns.size() < 2)
        return false;
    int arrParts[3] = {0, 0, 0};
    for (size_t i = 0; i < vecRuns.size(); ++i)
        arrParts[i] = std::atoi(vecRuns[i].c_str());
    while (nAt < str.size() && IsBlank(str[nAt]))
        ++nAt;
    const std::string strDesignator = str.substr(nAt);
    int nHour = arrParts[0];
    if (!strDesignator.empty())
    {
        const bool bAm = EqualsNoCase(strDesignator, locale.strAm.c_str()) || EqualsNoCase(strDesignator, "AM");
        const bool bPm = EqualsNoCase(strDesignator, locale.strPm.c_str()) || EqualsNoCase(strDesignator, "PM");
        if ((!bAm && !bPm) || nHour < 1 || nHour > 12)
            return false;
        // 12 is the zero hour of its half day: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        nHour = nHour % 12 + (bPm ? 12 : 0);
    }
    if (nHour > 23 || arrParts[1] > 59 || arrParts[2] > 59)
        return false;
    // 10:30 gives 37800 / 86400 = 0.4375; the latest time, 23:59:59, still stays below 1.
    dFraction = double(nHour * 3600 + arrParts[1] * 60 + arrParts[2]) / 86400.0;
    return true;
}

// Answers -1 for a year it cannot take, such as one of three digits or one before 1900; ReadDate
// tests for that.
int YearOfPart(const std::string& strPart)
{
    const int nYear = std::atoi(strPart.c_str());
    switch (strPart.size())
    {
    case 1:
    case 2:
        return nYear < 30 ? 2000 + nYear : 1900 + nYear;
    case 4:
        return nYear >= 1900 ? nYear : -1;
    default:
        return -1;
    }
}

// A day, as OLE automation days.
bool ReadDate(const std::string& str, const EnteredTextLocale& locale, double& dDays)
{
    std::string strSeparators = "/-";
    // A longer separator is left out, because ReadDigitRuns looks up single characters; "/" and
    // "-" still work then.
    if (locale.strDateSeparator.size() == 1)
        strSeparators += locale.strDateSeparator;
    std::vector<std::string> arrParts;
    // Runs that stop short of the end are refused, such as "1/2-3", where the separator changes
    // and the answer is 3 of 5 characters.
    if (ReadDigitRuns(str, 4, strSeparators, arrParts) != str.size() || arrParts.size() < 2)
        return false;
    const size_t nParts = arrParts.size();
    // The places of the year, month and day in each order.
    static const int kPlaces[3][3] = {{2, 0, 1}, {2, 1, 0}, {0, 1, 2}};
    int nYear = 0;
    std::string strMonth, strDay;
    if (nParts == 2)
    {
        // A day of the current year: the month and the day in the order's
        // own places.
        const bool bDayFirst = locale.nDateOrder == 1;
        // Order 2 has the month before the day just as order 0 does, so only order 1 swaps the
        // two.
        strMonth = arrParts[bDayFirst ? 1 : 0];
        strDay = arrParts[bDayFirst ? 0 : 1];
        SYSTEMTIME stNow = {};
        ::GetLocalTime(&stNow);
        nYear = stNow.wYear;
    }
    else
    {
        // Under order 0, "3/5/2024" takes the row {2, 0, 1}: year 2024, month 3, day 5. A first
        // part of four digits forces the last row, whatever the order.
        const int* pPlaces = kPlaces[arrParts[0].size() == 4 ? 2 : locale.nDateOrder];
        nYear = YearOfPart(arrParts[pPlaces[0]]);
        strMonth = arrParts[pPlaces[1]];
        strDay = arrParts[pPlaces[2]];
    }
    // The runs may have up to four digits for the year's sake, so a longer month or day is caught
    // only here: "12/2024" is no date.
    if (strMonth.size() > 2 || strDay.size() > 2 || nYear < 0)
        return false;
    const COleDateTime dt(nYear, std::atoi(strMonth.c_str()), std::atoi(strDay.c_str()), 0, 0, 0);
    // The constructor checks the calendar, so 30 February ends here.
    if (dt.GetStatus() != COleDateTime::valid)
        return false;
    dDays = double(DATE(dt));
    return true;
}

bool ReadDateTime(const std::string& str, const EnteredTextLocale& locale, double& dValue)
{
    double dDays = 0.0, dFraction = 0.0;
    // The whole text is tried as a time first, so the blank in "10:30 PM" is not taken for the one
    // between a date and a time.
    if (ReadTime(str, locale, dFraction))
    {
        dValue = dFraction;
        return true;
    }
    if (ReadDate(str, locale, dDays))
    {
        dValue = dDays;
        return true;
    }
    // A date, blanks, a time.
    const size_t nBlank = str.find_first_of(" \t\r\n");
    if (nBlank == std::string::npos)
        return false;
    size_t nTime = nBlank;
    while (nTime < str.size() && IsBlank(str[nTime]))
        ++nTime;
    if (!ReadDate(str.substr(0, nBlank), locale, dDays) || !ReadTime(str.substr(nTime), locale, dFraction))
        return false;
    // OLE dates before day 0 count their fraction away from zero. The days read here lie after it,
    // so a plain sum is right: 45000 and 0.4375 make 45000.4375.
    dValue = dDays + dFraction;
    return true;
}

} // namespace

// varValue must be an initialized VARIANT, since VariantClear releases what it holds before the
// new value goes in.
bool ReadFormulaEnteredValue(LPCTSTR pszText, VARIANT& varValue)
{
    if (pszText == nullptr)
        return false;
    std::string str(pszText);
    size_t nFirst = 0, nEnd = str.size();
    while (nFirst < nEnd && IsBlank(str[nFirst]))
        ++nFirst;
    while (nEnd > nFirst && IsBlank(str[nEnd - 1]))
        --nEnd;
    str = str.substr(nFirst, nEnd - nFirst);
    if (str.empty())
        return false;
    if (EqualsNoCase(str, "TRUE") || EqualsNoCase(str, "FALSE"))
    {
        ::VariantClear(&varValue);
        varValue.vt = VT_BOOL;
        varValue.boolVal = EqualsNoCase(str, "TRUE") ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    }
    // Without a digit it is no number, date or time: a word pasted by the
    // thousand asks nothing of the regional settings.
    if (str.find_first_of("0123456789") == std::string::npos)
        return false;
    const EnteredTextLocale locale = ReadLocale();
    double dValue = 0.0;
    // The number goes first, so a text that also fits a date, such as "1.5" where '.' is both
    // decimal and date separator, stays a number.
    if (ReadNumber(str, locale, dValue))
    {
        ::VariantClear(&varValue);
        varValue.vt = VT_R8;
        varValue.dblVal = dValue;
        return true;
    }
    if (ReadDateTime(str, locale, dValue))
    {
        ::VariantClear(&varValue);
        varValue.vt = VT_DATE;
        varValue.date = dValue;
        return true;
    }
    return false;
}
