// The date and time functions on OLE automation dates (days since 30
// December 1899, the time of day as the fraction), with COleDateTime's
// rules for building dates and adding spans.
#include "framework/datetime.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <cmath>
#include <new>

namespace {

// Half a second in days, about 0.0000058. It absorbs the rounding of date fractions, so a value a
// hair short of midnight still counts as the next day.
constexpr double kFormulaHalfSecond = 0.5 / 86400.0;

// WEEKDAY and WEEKNUM show both names; the date parts pass a count of 1 and show only the first.
const LPCSTR g_pszDateSerialNames[] = {"serial_number", "return_type"};
// Three entries because DATE and TIME have three parameters; a count passed with this table must
// not exceed that.
const LPCSTR g_pszDateNumberTexts[] = {"Number parameter.", "Number parameter.", "Number parameter."};

void FormulaDateSerialHelp(int nIndex, CString& strText, LPCSTR pszDescription, int nCount)
{
    FormulaFunctionHelpText(nIndex, strText, pszDescription, g_pszDateSerialNames, g_pszDateNumberTexts, nCount, false);
}

// An OLE date as a linear count of days (before 30 December 1899 the time
// of day is stored as a positive fraction).
double FormulaDateLinear(double d)
{
    // The whole part is negative but the fraction still runs forward: -1.25 is 06:00 on 29
    // December 1899, and 2 * -1 + 1.25 gives -0.75, a quarter of a day after -1. Without this,
    // differences between dates before the epoch would be wrong. Values less than half a second
    // below zero stay as they are.
    return d < -kFormulaHalfSecond ? 2.0 * std::ceil(d) - d : d;
}

// Half a second away from zero, then toward zero: whole days.
LONG FormulaDateWholeDays(double dDays)
{
    // The half second moves away from zero so that truncation drops only real fractions: 2.999999
    // becomes 3, 2.75 becomes 2 and -2.999999 becomes -3.
    return static_cast<LONG>(std::trunc(dDays + (dDays < 0.0 ? -kFormulaHalfSecond : kFormulaHalfSecond)));
}

bool FormulaDateParts(double dDate, SYSTEMTIME& st)
{
    // The system call splits the date into calendar fields and refuses one outside its range, so
    // callers must test the answer before they use st.
    return ::VariantTimeToSystemTime(dDate, &st) != FALSE;
}

// Argument 1 converted to a date in place: its own code, or 27 blaming it.
int FormulaDateArgument(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                        CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode, bool& bConverted)
{
    CExtFormulaItem* pArgument = pCallNode->GetChild(0);
    // The argument is evaluated straight into result, which then holds the date for the caller.
    const int nError = pArgument->Evaluate(context, result, pDataManager, ppErrorNode);
    // The conversion is tried even when the evaluation reported an error. Callers therefore test
    // bConverted to learn whether result holds a date, and pass the returned code on in either
    // case.
    bConverted = result.m_cell.ChangeValueType(VT_DATE);
    if (!bConverted)
    {
        // A failed conversion replaces the evaluation's own code and points the slot at this
        // argument, even over a deeper node.
        FormulaBlameAlways(ppErrorNode, pArgument);
        return FORMULA_ERROR_DATE_CONVERSION;
    }
    return nError;
}

// A date part of argument 1 (-1 when the date does not decompose).
template <class F>
int FormulaDatePart(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                    CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode, F field)
{
    bool bConverted = false;
    const int nError = FormulaDateArgument(context, result, pDataManager, pCallNode, ppErrorNode, bConverted);
    if (!bConverted)
        return nError;
    SYSTEMTIME st = {};
    // The field is an unsigned WORD, so once widened to LONG it cannot be mistaken for the -1 of a
    // date that does not decompose.
    const LONG nPart = FormulaDateParts(FormulaDoubleOf(result), st) ? static_cast<LONG>(field(st)) : -1;
    // This overwrites the date in result, so the part has to be read before it.
    FormulaSetInt32(result, nPart);
    return nError;
}

// The return type of WEEKDAY and WEEKNUM: 1 without argument 2.
int FormulaDateReturnType(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                          CExtFormulaItem** ppErrorNode, LONG nLast, LONG& nType)
{
    // Set first, so that a call with one argument gets type 1 without evaluating anything.
    nType = 1;
    if (pCallNode->GetChildCount() < 2)
        return FORMULA_ERROR_NONE;
    CExtFormulaItem* pArgument = pCallNode->GetChild(1);
    // A separate value, because the caller's result already holds the converted date.
    CExtFormulaValue value;
    const int nError = pArgument->Evaluate(context, value, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (!value.m_cell.ChangeValueType(VT_I4))
    {
        FormulaBlameAlways(ppErrorNode, pArgument);
        return FORMULA_ERROR_FIXED_CONVERSION;
    }
    nType = FormulaInt32Of(value);
    // nLast is 3 for WEEKDAY and 2 for WEEKNUM, so type 3 passes in one and is a range error in
    // the other. nType keeps the rejected number, so callers check the code before using it.
    if (nType < 1 || nType > nLast)
    {
        FormulaBlameAlways(ppErrorNode, pArgument);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    return FORMULA_ERROR_NONE;
}

} // namespace

// ---- DATE, TIME -------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_DateTime_DATE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"year", "month", "day"};
    FormulaFunctionHelpText(nIndex, strText, "Returns the number that represents the date code.", names,
                            g_pszDateNumberTexts, 3, false);
}

// Years below 1900 count from 1900; months carry into years both ways; the
// day is added as a span. A date outside the OLE range gives 9.
int CExtFormulaFunctionSet::FF_DateTime_DATE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                       CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                       CExtFormulaItem** ppErrorNode)
{
    CExtFormulaValue* pArguments = nullptr;
    // The arguments are requested as VT_I4 because FormulaInt32Of reads only that type and gives 0
    // for another.
    int nError = EvaluateArguments(context, pDataManager, pCallNode, ppErrorNode, pArguments, VT_I4,
                                   FORMULA_ERROR_FIXED_CONVERSION);
    LONG nYear = 0, nMonth = 0, nDay = 0;
    if (nError == FORMULA_ERROR_NONE)
    {
        nYear = FormulaInt32Of(pArguments[0]);
        nMonth = FormulaInt32Of(pArguments[1]);
        nDay = FormulaInt32Of(pArguments[2]);
    }
    // The array is this method's to free, on failure as well as on success. The three numbers were
    // copied out before, and deleting a null pointer does nothing.
    delete[] pArguments;
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // Checked before the 1900 shift, which would otherwise turn the year -1 into 1899.
    if (nYear < 0)
    {
        FormulaBlameAlways(ppErrorNode, pCallNode->GetChild(0));
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // Year 99 becomes 1999 and 1899 becomes 3799; 1900 and later are taken as written.
    if (nYear < 1900)
        nYear += 1900;
    // Counting months from zero makes the carry a plain division, and 64 bits keep the subtraction
    // from overflowing at the lowest LONG. Month 14 gives index 13, so one year and index 1,
    // February.
    LONGLONG nMonthIndex = static_cast<LONGLONG>(nMonth) - 1;
    LONGLONG nYears = nMonthIndex / 12;
    nMonthIndex %= 12;
    // Division truncates toward zero, so a negative remainder has to borrow one more year. Month 0
    // gives index -1, which becomes 11 with a year less: December of the year before.
    if (nMonthIndex < 0)
    {
        nMonthIndex += 12;
        --nYears;
    }
    const LONGLONG nFullYear = nYear + nYears;
    COleDateTime date;
    // The year is bounded in 64 bits first, so the cast to int cannot lose anything. SetDateTime
    // reports success as 0.
    if (nFullYear < 100 || nFullYear > 9999 ||
        date.SetDateTime(static_cast<int>(nFullYear), static_cast<int>(nMonthIndex) + 1, 1, 0, 0, 0) != 0)
    {
        // Year and month act together here, so the whole call is blamed rather than one argument,
        // and only when the slot is still empty.
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // Starting from the first of the month lets the day carry over: day 0 is the last day of the
    // month before, and day 31 of February 2023 is 1 February plus 30 days, 3 March.
    date += COleDateTimeSpan(static_cast<LONG>(nDay) - 1, 0, 0, 0);
    if (date.GetStatus() != COleDateTime::valid)
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    FormulaSetDouble(result, date.m_dt, VT_DATE);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_DateTime_TIME::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"hour", "minute", "second"};
    FormulaFunctionHelpText(
        nIndex, strText,
        "Convets hours, minutes and seconds given as numbers to a serial number, formatted with a time format.", names,
        g_pszDateNumberTexts, 3, false);
}

// 1 January 1900 at the time; minutes and seconds carry into the hour. A
// time that is no valid OLE date gives 9.
int CExtFormulaFunctionSet::FF_DateTime_TIME::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                       CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                       CExtFormulaItem** ppErrorNode)
{
    CExtFormulaValue* pArguments = nullptr;
    int nError = EvaluateArguments(context, pDataManager, pCallNode, ppErrorNode, pArguments, VT_I4,
                                   FORMULA_ERROR_FIXED_CONVERSION);
    LONG nHour = 0, nMinute = 0, nSecond = 0;
    if (nError == FORMULA_ERROR_NONE)
    {
        nHour = FormulaInt32Of(pArguments[0]);
        nMinute = FormulaInt32Of(pArguments[1]);
        nSecond = FormulaInt32Of(pArguments[2]);
    }
    delete[] pArguments;
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // Only the hour wraps by whole days: 25 becomes 1. The remainder keeps its sign, so -1 is
    // rejected, while -24 leaves 0 and passes.
    const LONG h = nHour % 24;
    if (h < 0)
    {
        FormulaBlameAlways(ppErrorNode, pCallNode->GetChild(0));
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // Hour 1, minute 90 and second 75 give m = 91, so 2 hours, 31 minutes and 15 seconds. The sum
    // is 64-bit because minutes near the limit of LONG plus the carry would overflow.
    const LONGLONG m = static_cast<LONGLONG>(nMinute) + nSecond / 60;
    const LONGLONG nHours = m / 60 + h;
    const LONGLONG nMinutes = m % 60;
    const LONG nSeconds = nSecond % 60;
    COleDateTime date;
    // The carry does not wrap into the next day: hour 23 with minute 60 makes 24 and fails. A
    // negative remainder fails too, so minute -1 is an error and not a borrow from the hour.
    if (nHours > 23 || nMinutes < 0 || nSeconds < 0 ||
        date.SetDateTime(1900, 1, 1, static_cast<int>(nHours), static_cast<int>(nMinutes), nSeconds) != 0)
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // The day part is 2, so noon is stored as 2.5.
    FormulaSetDouble(result, date.m_dt, VT_DATE);
    return FORMULA_ERROR_NONE;
}

// ---- DATEVALUE, TIMEVALUE ---------------------------------------------------------------

void CExtFormulaFunctionSet::FF_DateTime_DATEVALUE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"date_text"};
    static const LPCSTR texts[] = {"Text parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Converts a date in the form of text to a number that represents the date code.", names,
                            texts, 1, false);
}

// The day number of the date, the time of day dropped (1 January 1900
// gives 2).
int CExtFormulaFunctionSet::FF_DateTime_DATEVALUE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                            CExtFormulaDataManager* pDataManager,
                                                            CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    bool bConverted = false;
    const int nError = FormulaDateArgument(context, result, pDataManager, pCallNode, ppErrorNode, bConverted);
    if (!bConverted)
        return nError;
    // Truncation is based on 1 January 1900, day 2: 45000.75 gives 44998.75, which is cut to 44998
    // and moved back to 45000.
    const double r = FormulaDateLinear(FormulaDoubleOf(result)) - 2.0;
    // Stored as an integer, so the answer is a plain number and not a date.
    FormulaSetInt32(result, FormulaDateWholeDays(r) + 2);
    return nError;
}

void CExtFormulaFunctionSet::FF_DateTime_TIMEVALUE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"time_text"};
    static const LPCSTR texts[] = {"Text parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Converts text time to a serial number for a time, a number from 0 (12:00:00 AM) to "
                            "0.999988426 (11:59:59 PM). Format the number with at time format after entering the "
                            "formula.",
                            names, texts, 1, false);
}

// The time of day of the date or of the text's date, as a fraction.
int CExtFormulaFunctionSet::FF_DateTime_TIMEVALUE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                            CExtFormulaDataManager* pDataManager,
                                                            CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    bool bConverted = false;
    const int nError = FormulaDateArgument(context, result, pDataManager, pCallNode, ppErrorNode, bConverted);
    if (!bConverted)
        return nError;
    const double d = FormulaDoubleOf(result);
    // OLE dates keep the time in the size of the fraction, whatever the sign, so 2.75 and -2.75
    // both give 0.75, which is 18:00. The default type VT_R8 makes the result a number and not a
    // date.
    FormulaSetDouble(result, std::fabs(d - std::trunc(d)));
    return nError;
}

// ---- the date parts ---------------------------------------------------------------------

#define EXT_FORMULA_DATE_PART(name, description, member)                                             \
    void CExtFormulaFunctionSet::FF_DateTime_##name::GetHelpText(int nIndex, CString& strText) const \
    {                                                                                                \
        FormulaDateSerialHelp(nIndex, strText, description, 1);                                      \
    }                                                                                                \
    int CExtFormulaFunctionSet::FF_DateTime_##name::Evaluate(                                        \
        CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager, \
        CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)                                   \
    {                                                                                                \
        return FormulaDatePart(context, result, pDataManager, pCallNode, ppErrorNode,                \
                               [](const SYSTEMTIME& st) { return st.member; });                      \
    }

// Each use defines both GetHelpText and Evaluate of one class. The last argument is pasted in as
// the SYSTEMTIME member the lambda reads, so it must be an exact field name; the conversion, the
// -1 case and the error codes come from FormulaDatePart.
EXT_FORMULA_DATE_PART(DAY, "Returns the day of the month, a number from 1 to 31.", wDay)
EXT_FORMULA_DATE_PART(MONTH, "Returns the month, a number from 1 (January) to 12 (December).", wMonth)
EXT_FORMULA_DATE_PART(YEAR, "Returns the year of a date, an integrer in the range 1900 - 9999.", wYear)
EXT_FORMULA_DATE_PART(HOUR, "Returns the hour as the number from 0 (12:00 AM) to 23 (11:00 PM).", wHour)
EXT_FORMULA_DATE_PART(MINUTE, "Returns the minute, a number from 0 to 59.", wMinute)
EXT_FORMULA_DATE_PART(SECOND, "Returns the second, a number from 0 to 59.", wSecond)

#undef EXT_FORMULA_DATE_PART

// ---- NOW, TODAY -------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_DateTime_NOW::GetHelpText(int nIndex, CString& strText) const
{
    // With a count of 0 only index 0 has a text, and the null tables are never read.
    FormulaFunctionHelpText(nIndex, strText, "Returns the current date and time formatted as date and time.", nullptr,
                            nullptr, 0, false);
}

int CExtFormulaFunctionSet::FF_DateTime_NOW::Evaluate(CExtFormulaCellMap&, CExtFormulaValue& result,
                                                      CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    // The clock is read at each evaluation, so two calls in one formula may give slightly
    // different times.
    FormulaSetDouble(result, COleDateTime::GetCurrentTime().m_dt, VT_DATE);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_DateTime_TODAY::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText, "Returns the current date formatted as date.", nullptr, nullptr, 0, false);
}

int CExtFormulaFunctionSet::FF_DateTime_TODAY::Evaluate(CExtFormulaCellMap&, CExtFormulaValue& result,
                                                        CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    // The clock is read once, so year, month and day belong to the same moment even if midnight
    // passes before the date is built.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime today(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    FormulaSetDouble(result, today.m_dt, VT_DATE);
    return FORMULA_ERROR_NONE;
}

// ---- WEEKDAY, WEEKNUM -------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_DateTime_WEEKDAY::GetHelpText(int nIndex, CString& strText) const
{
    FormulaDateSerialHelp(nIndex, strText, "Returns a number from 1 to 7 indentifying the day of the week of a date.",
                          2);
}

// Type 1: Sunday 1 to Saturday 7; 2: Monday 1 to Sunday 7; 3: Monday 0 to
// Sunday 6.
int CExtFormulaFunctionSet::FF_DateTime_WEEKDAY::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                          CExtFormulaDataManager* pDataManager,
                                                          CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    bool bConverted = false;
    const int nError = FormulaDateArgument(context, result, pDataManager, pCallNode, ppErrorNode, bConverted);
    if (!bConverted)
        return nError;
    LONG nType = 1;
    // The date stays in result while the type is evaluated into a value of its own. A bad type
    // returns here, and its code takes the place of any code the date gave.
    const int nTypeError = FormulaDateReturnType(context, pDataManager, pCallNode, ppErrorNode, 3, nType);
    if (nTypeError != FORMULA_ERROR_NONE)
        return nTypeError;
    SYSTEMTIME st = {};
    // wDayOfWeek counts Sunday as 0, so adding 1 gives the numbering of type 1 directly.
    LONG d = FormulaDateParts(FormulaDoubleOf(result), st) ? st.wDayOfWeek + 1 : -1;
    // For type 2 Sunday, 1, wraps to 7 and Wednesday, 4, becomes 3. For type 3 Sunday falls below
    // zero and becomes 1 + 5 = 6, while Monday, 2, becomes 0.
    if (nType == 2)
        d = d == 1 ? 7 : d - 1;
    else if (nType == 3)
        d = d - 2 < 0 ? d + 5 : d - 2;
    FormulaSetInt32(result, d);
    return nError;
}

void CExtFormulaFunctionSet::FF_DateTime_WEEKNUM::GetHelpText(int nIndex, CString& strText) const
{
    FormulaDateSerialHelp(nIndex, strText, "Returns the week number in the year.", 2);
}

// Weeks start on Sunday (type 1) or Monday (type 2); the week of 1 January
// is week 1.
int CExtFormulaFunctionSet::FF_DateTime_WEEKNUM::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                          CExtFormulaDataManager* pDataManager,
                                                          CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    bool bConverted = false;
    const int nError = FormulaDateArgument(context, result, pDataManager, pCallNode, ppErrorNode, bConverted);
    if (!bConverted)
        return nError;
    LONG nType = 1;
    const int nTypeError = FormulaDateReturnType(context, pDataManager, pCallNode, ppErrorNode, 2, nType);
    if (nTypeError != FORMULA_ERROR_NONE)
        return nTypeError;
    const double dDate = FormulaDoubleOf(result);
    SYSTEMTIME st = {};
    // Stays -1 when the date does not decompose or its 1 January cannot be built.
    LONG nWeek = -1;
    COleDateTime january;
    if (FormulaDateParts(dDate, st) && january.SetDateTime(st.wYear, 1, 1, 0, 0, 0) == 0)
    {
        // Days since 1 January, 0 for that day itself. Both dates are made linear before the
        // subtraction so that dates before the epoch count correctly too, and the time of day is
        // cut off.
        const LONG g = FormulaDateWholeDays(FormulaDateLinear(dDate) - FormulaDateLinear(january.m_dt));
        const LONG e = january.GetDayOfWeek(); // Sunday 1
        // The number of days of week 1 that fall before 1 January. For a Sunday, e = 1, that is 0
        // with type 1 and 6 with type 2; for a Monday, e = 2, it is 1 and 0.
        const LONG nOffset = nType == 1 ? e - 1 : (e + 5) % 7;
        // 2023 begins on a Sunday: with type 1, 7 January has g = 6 and is in week 1, and 8
        // January gives 7 / 7 + 1 = 2. With type 2, 2 January already gives (1 + 6) / 7 + 1 = 2.
        nWeek = (g + nOffset) / 7 + 1;
    }
    FormulaSetInt32(result, nWeek);
    return nError;
}
