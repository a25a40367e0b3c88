/*
 * Implements calendar dates, times of day and time spans in two models. COleDateTime and
 * COleDateTimeSpan hold fractional days beside a status, while CTime and CTimeSpan hold whole
 * seconds. Calendar parts enter an OLE date through MakeDate and come back out through SplitDate,
 * which also serves as the range test. Comparisons by order, sums and differences first go through
 * the linear form, because raw OLE dates before the epoch do not run evenly. The OLE classes
 * record bad input in m_status, whereas CTime mostly throws; strftime-style formatting of both
 * ends in FormatTm.
 */
#include "framework/datetime.h"
#include "framework/archive.h"
#include "framework/exceptions.h"

#include <math.h>
#include <string>

namespace {

const LONGLONG kSecondsPerDay = 24 * 60 * 60;

// Days of the proleptic Gregorian calendar, counted from 1 Mar of year 0
// shifted to 1 Jan 1970 (the classic civil-days algorithm); exact over the
// whole range of the OLE date.
LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d)
{
    // Years are counted from March here, so that a leap day falls at the very end of a year.
    // January and February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to get the floor: y = -1
    // gives era -1 and yoe 399, which keeps yoe within 0..399.
    const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year, from 0. The 153/5 slope reproduces the 31/30 month pattern: 1
    // May is month 2 after March, and (153 * 2 + 2) / 5 = 61 = 31 + 30. The unsigned -3 wraps, but
    // the sum with m comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1 Jan 1970, y is 1969, era 4, yoe 369, doy
    // 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + LONGLONG(doe) - 719468;
}

// Inverse of DaysFromCivil, undoing its steps in reverse order; the two must keep the same
// March-based year and the same offset.
void CivilFromDays(LONGLONG z, int& year, int& month, int& day)
{
    z += 719468;
    const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365. The last term matters only on the
    // final day of an era: for doe 146096 it yields 145999 / 365 = 399, where 146000 would give
    // year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so the calendar year is one higher
    // for them.
    year = int(LONGLONG(yoe) + era * 400 + (month <= 2));
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must already be within 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Day 0 of the OLE date: 30 Dec 1899.
const LONGLONG kOleEpoch = DaysFromCivil(1899, 12, 30);
// Whole-day limits of the valid range: 1 Jan 100 and 31 Dec 9999.
const LONGLONG kMinDay = DaysFromCivil(100, 1, 1) - kOleEpoch;    // -657434
// The last day counts in full: SplitDate compares with the start of the day after it, so every
// second of 31 Dec 9999 is accepted.
const LONGLONG kMaxDay = DaysFromCivil(9999, 12, 31) - kOleEpoch; // 2958465

// An OLE date before the epoch keeps the time of day as a positive
// fraction below a negative day number (-1.25 is 29 Dec 1899, 06:00). The
// linear form counts plainly (-0.75), so sums and differences are exact.
// Values within half a second below zero count as day 0 already.
const double kHalfSecond = 0.5 / 86400.0;

// For -1.25 the day is ceil = -1, and 2 * -1 + 1.25 = -0.75. Whole negative days come out
// unchanged, and -0.5 becomes 0.5, noon of day 0.
double LinearFromDate(DATE dt)
{
    if (dt >= -kHalfSecond)
        return dt;
    const double day = ceil(dt);
    return 2 * day - dt;
}

// Inverse of LinearFromDate below the epoch. It needs floor where the other uses ceil: -0.75 has
// day -1, and 2 * -1 + 0.75 = -1.25.
DATE DateFromLinear(double lin)
{
    if (lin >= -kHalfSecond)
        return lin;
    const double day = floor(lin);
    return 2 * day - lin;
}

// Parts as SplitDate delivers them: month, day and dayOfYear count from 1, and dayOfWeek runs from
// 1 for Sunday to 7 for Saturday. Users of SYSTEMTIME or struct tm must subtract 1 where those
// count from 0.
struct DateParts
{
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Splits a date (rounded to the nearest second) into its parts; false when
// it is NaN or outside 1 Jan 100 .. 31 Dec 9999.
bool SplitDate(DATE dt, DateParts& p)
{
    if (!(dt == dt))
        return false;
    const double lin = LinearFromDate(dt);
    // The day and its fraction apart: the fraction keeps every bit of the
    // time of day, which a product with the whole date would round away
    // (in double precision 0.4999998 s past a day in 2000 came out as 0.5).
    const double whole = floor(lin);
    // Adding 0.5 before floor rounds to the nearest second. The result may be a full 86400, so
    // 23:59:59.6 carries into midnight of the next day.
    const double secsD = whole * double(kSecondsPerDay) + floor((lin - whole) * double(kSecondsPerDay) + 0.5);
    // The test is made in double, before the cast, because converting a huge value to LONGLONG is
    // undefined. Its negated form also rejects the NaN that an infinite date turns into.
    if (!(secsD >= double(kMinDay * kSecondsPerDay) && secsD < double((kMaxDay + 1) * kSecondsPerDay)))
        return false;
    const LONGLONG secs = LONGLONG(secsD);
    LONGLONG day = secs / kSecondsPerDay;
    LONGLONG sod = secs % kSecondsPerDay;
    // Division truncates toward zero, so a moment before the epoch leaves a negative remainder.
    // For -64800 s, day 0 and sod -64800 become day -1 and sod 21600, which is 29 Dec 1899, 06:00.
    if (sod < 0)
    {
        sod += kSecondsPerDay;
        --day;
    }
    const LONGLONG civil = day + kOleEpoch;
    CivilFromDays(civil, p.year, p.month, p.day);
    p.hour = int(sod / 3600);
    p.minute = int(sod / 60 % 60);
    p.second = int(sod % 60);
    // Day 0 (30 Dec 1899) was a Saturday.
    p.dayOfWeek = int(((day + 6) % 7 + 7) % 7) + 1;
    p.dayOfYear = int(civil - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

// Builds the date of the given parts; false unless each part is in range.
bool MakeDate(int y, int mo, int d, int h, int mi, int s, DATE& dt)
{
    // The order of the tests matters: the month is checked before DaysInMonth uses it as an index.
    // On failure dt is left untouched.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    const LONGLONG day = DaysFromCivil(y, unsigned(mo), unsigned(d)) - kOleEpoch;
    // The time is added in linear form, where it counts forward on either side of the epoch: 29
    // Dec 1899, 06:00 is -1 + 0.25 = -0.75, which is then stored as -1.25.
    const double lin = double(day) + double(h * 3600 + mi * 60 + s) / double(kSecondsPerDay);
    dt = DateFromLinear(lin);
    return true;
}

const char kInvalidDateTime[] = "Invalid DateTime";

// Shared by the strftime-style Format methods of COleDateTime and CTime. A null or empty format
// gives an empty string without calling strftime.
CString FormatTm(LPCTSTR pszFormat, const struct tm& t)
{
    if (pszFormat == nullptr || *pszFormat == '\0')
        return CString();
    std::string buf(128, '\0');
    for (;;)
    {
        const size_t n = strftime(&buf[0], buf.size(), pszFormat, &t);
        // strftime returns 0 both when the buffer is too small and when the output really is
        // empty, so the two cannot be told apart. The buffer grows 128, 512, 2048, 8192, and a 0
        // at the last size gives an empty string; without that cap the loop might not end.
        if (n > 0 || buf.size() >= 8192)
            return CString(buf.data(), int(n));
        buf.resize(buf.size() * 4);
    }
}

} // namespace

// ---------------------------------------------------------------- COleDateTime

COleDateTime WINAPI COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return COleDateTime(st);
}

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) : m_dt(0), m_status(valid)
{
    *this = systimeSrc;
}

COleDateTime::COleDateTime(const FILETIME& filetimeSrc) : m_dt(0), m_status(valid)
{
    *this = filetimeSrc;
}

// A constructor cannot return the result of SetDateTime, so the caller learns of parts out of
// range only from the status.
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) : m_dt(0), m_status(valid)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

// A number out of range stays in m_dt and only the status turns invalid, unlike SetDateTime, which
// resets the value to 0.
COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = valid;
    CheckRange();
    return *this;
}

// Milliseconds and the day of the week in st are ignored; the weekday is worked out again from the
// date when asked for.
COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

// The UTC file time is turned into local time first, so the object holds local wall-clock time, as
// it does after GetCurrentTime. If either conversion fails, the result is 0 and invalid.
COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc)
{
    FILETIME local;
    SYSTEMTIME st;
    if (::FileTimeToLocalFileTime(&filetimeSrc, &local) && ::FileTimeToSystemTime(&local, &st))
    {
        *this = st;
    }
    else
    {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

// Can only lower the status to invalid and never sets it to valid, so callers must set valid
// before calling it.
void COleDateTime::CheckRange()
{
    DateParts p;
    if (!SplitDate(m_dt, p))
        m_status = invalid;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    DATE dt;
    if (MakeDate(nYear, nMonth, nDay, nHour, nMin, nSec, dt))
    {
        m_dt = dt;
        m_status = valid;
    }
    else
    {
        m_dt = 0;
        m_status = invalid;
    }
    return m_status;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    // The fixed date is day 0, so the stored value is the bare fraction of a day: 06:00 gives
    // 0.25. Any date held before is replaced.
    return SetDateTime(1899, 12, 30, nHour, nMin, nSec);
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    DateParts p;
    if (m_status != valid || !SplitDate(m_dt, p))
        return false;
    st.wYear = WORD(p.year);
    st.wMonth = WORD(p.month);
    st.wDay = WORD(p.day);
    st.wHour = WORD(p.hour);
    st.wMinute = WORD(p.minute);
    st.wSecond = WORD(p.second);
    st.wDayOfWeek = WORD(p.dayOfWeek - 1);
    st.wMilliseconds = 0;
    return true;
}

// Defines one getter per part. Each call splits the date afresh, and a null, invalid or
// unsplittable date yields AFX_OLE_DATETIME_ERROR instead of a part.
#define OLE_DATE_PART(name, field)                    \
    int COleDateTime::name() const                    \
    {                                                 \
        DateParts p;                                  \
        if (m_status != valid || !SplitDate(m_dt, p)) \
            return AFX_OLE_DATETIME_ERROR;            \
        return p.field;                               \
    }
OLE_DATE_PART(GetYear, year)
OLE_DATE_PART(GetMonth, month)
OLE_DATE_PART(GetDay, day)
OLE_DATE_PART(GetHour, hour)
OLE_DATE_PART(GetMinute, minute)
OLE_DATE_PART(GetSecond, second)
OLE_DATE_PART(GetDayOfWeek, dayOfWeek)
OLE_DATE_PART(GetDayOfYear, dayOfYear)
#undef OLE_DATE_PART

bool COleDateTime::operator==(const COleDateTime& date) const
{
    // Two null dates are equal, but two invalid ones are not, so an invalid date differs even from
    // itself. Valid dates are compared exactly, without rounding to seconds.
    if (m_status != date.m_status)
        return false;
    if (m_status == valid)
        return m_dt == date.m_dt;
    return m_status == null;
}

bool COleDateTime::operator!=(const COleDateTime& date) const
{
    return !(*this == date);
}

bool COleDateTime::operator<(const COleDateTime& date) const
{
    // Raw values run backwards within a day before the epoch: 06:00 on 29 Dec 1899 is -1.25 and
    // 18:00 is -1.75. In linear form they are -0.75 and -0.25, in the right order.
    return m_status == valid && date.m_status == valid && LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}

bool COleDateTime::operator>(const COleDateTime& date) const
{
    return date < *this;
}

bool COleDateTime::operator<=(const COleDateTime& date) const
{
    // Written out rather than as the negation of operator>, because a null or invalid operand must
    // make every ordering test false.
    return m_status == valid && date.m_status == valid && LinearFromDate(m_dt) <= LinearFromDate(date.m_dt);
}

bool COleDateTime::operator>=(const COleDateTime& date) const
{
    return date <= *this;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime result;
    // Null is tested first, so null combined with invalid gives null.
    if (m_status == null || dateSpan.m_status == COleDateTimeSpan::null)
    {
        result.m_status = null;
    }
    else if (m_status != valid || dateSpan.m_status != COleDateTimeSpan::valid)
    {
        result.m_status = invalid;
    }
    else
    {
        // Adding half a day to -1.25 (29 Dec 1899, 06:00) gives -0.75 + 0.5 = -0.25, stored as
        // -1.75, which is 18:00 the same day. The assignment from DATE also checks the range, so
        // an overflowing sum becomes invalid.
        result = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span);
    }
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const
{
    // Negating a span keeps its status, so the null and invalid rules of operator+ apply here too.
    return *this + (-dateSpan);
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this + dateSpan;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this - dateSpan;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    // The status rules match operator+. The difference is assigned as a double, so the span's own
    // range check runs on it.
    COleDateTimeSpan span;
    if (m_status == null || date.m_status == null)
        span.m_status = COleDateTimeSpan::null;
    else if (m_status != valid || date.m_status != valid)
        span.m_status = COleDateTimeSpan::invalid;
    else
        span = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    return span;
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID lcid)
{
    const char* text = lpszDate != nullptr ? lpszDate : "";
    // With length -1 the count includes the terminating zero. SysAllocStringLen adds room for a
    // terminator itself, hence cch - 1 below; the second conversion then fills exactly cch
    // characters.
    const int cch = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR bstr = cch > 0 ? ::SysAllocStringLen(nullptr, UINT(cch - 1)) : nullptr;
    if (bstr == nullptr)
    {
        m_dt = 0;
        m_status = invalid;
        return false;
    }
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, bstr, cch);
    DATE dt = 0;
    const HRESULT hr = ::VarDateFromStr(bstr, lcid, dwFlags, &dt);
    ::SysFreeString(bstr);
    if (FAILED(hr))
    {
        // Both cases are invalid, but the stored value tells them apart: 0 for text that could not
        // be read as a date, -1 for another failure.
        m_dt = hr == DISP_E_TYPEMISMATCH ? 0 : -1;
        m_status = invalid;
        return false;
    }
    m_dt = dt;
    m_status = valid;
    CheckRange();
    return m_status == valid;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString(kInvalidDateTime);
    BSTR bstr = nullptr;
    // A failed conversion gives an empty string, not the text used for an invalid date.
    if (FAILED(::VarBstrFromDate(m_dt, lcid, dwFlags, &bstr)) || bstr == nullptr)
        return CString();
    const int wlen = int(::SysStringLen(bstr));
    CString result;
    if (wlen > 0)
    {
        // The first call only measures the result. Since wlen is passed explicitly, n does not
        // include a terminator.
        const int n = ::WideCharToMultiByte(CP_ACP, 0, bstr, wlen, nullptr, 0, nullptr, nullptr);
        if (n > 0)
        {
            std::string buf(size_t(n), '\0');
            ::WideCharToMultiByte(CP_ACP, 0, bstr, wlen, &buf[0], n, nullptr, nullptr);
            result = CString(buf.data(), n);
        }
    }
    ::SysFreeString(bstr);
    return result;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    DateParts p;
    if (m_status != valid || !SplitDate(m_dt, p))
        return CString(kInvalidDateTime);
    // struct tm counts years from 1900 and months, weekdays and days of the year from 0, hence the
    // offsets. A negative tm_isdst marks summer time as unknown.
    struct tm t = {};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.dayOfWeek - 1;
    t.tm_yday = p.dayOfYear - 1;
    t.tm_isdst = -1;
    return FormatTm(lpszFormat, t);
}

// ----------------------------------------------------------- COleDateTimeSpan

namespace {
const double kMaxDaysInSpan = 3615897.0;
}

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) : m_span(0), m_status(valid)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

// The parts are simply summed and need not lie within their usual ranges: 1 day and 36 hours give
// 2.5. Only the total is checked.
void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    m_span = double(lDays) + double(nHours) / 24 + double(nMins) / (24 * 60) + double(nSecs) / double(kSecondsPerDay);
    m_status = valid;
    CheckRange();
}

void COleDateTimeSpan::CheckRange()
{
    // The negated form makes NaN invalid as well, since both comparisons with it are false.
    if (!(m_span >= -kMaxDaysInSpan && m_span <= kMaxDaysInSpan))
        m_status = invalid;
}

COleDateTimeSpan& COleDateTimeSpan::operator=(double dblSpanSrc)
{
    m_span = dblSpanSrc;
    m_status = valid;
    CheckRange();
    return *this;
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    // Rounds to the nearest second, halves away from zero. Fractions such as 1/24 are not exact in
    // binary, so a product just under 3600 must still count as a full hour in the getters built on
    // this one.
    return double(LONGLONG(m_span * double(kSecondsPerDay) + (m_span < 0 ? -0.5 : 0.5)));
}

// The larger totals divide as integers and truncate toward zero, so they are whole numbers despite
// the double: 90 s is 1 minute and -90 s is -1.
double COleDateTimeSpan::GetTotalMinutes() const
{
    return double(LONGLONG(GetTotalSeconds()) / 60);
}
double COleDateTimeSpan::GetTotalHours() const
{
    return double(LONGLONG(GetTotalSeconds()) / 3600);
}
double COleDateTimeSpan::GetTotalDays() const
{
    return double(LONGLONG(GetTotalSeconds()) / kSecondsPerDay);
}

// The component getters give what is left after the larger units, and each part keeps the sign of
// the span: -90061 s reads as -1 day, -1 hour, -1 minute and -1 second.
LONG COleDateTimeSpan::GetDays() const
{
    return LONG(GetTotalDays());
}
LONG COleDateTimeSpan::GetHours() const
{
    return LONG(LONGLONG(GetTotalHours()) % 24);
}
LONG COleDateTimeSpan::GetMinutes() const
{
    return LONG(LONGLONG(GetTotalMinutes()) % 60);
}
LONG COleDateTimeSpan::GetSeconds() const
{
    return LONG(LONGLONG(GetTotalSeconds()) % 60);
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& s) const
{
    if (m_status != s.m_status)
        return false;
    if (m_status == valid)
        return m_span == s.m_span;
    return m_status == null;
}

bool COleDateTimeSpan::operator!=(const COleDateTimeSpan& s) const
{
    return !(*this == s);
}

bool COleDateTimeSpan::operator<(const COleDateTimeSpan& s) const
{
    // Spans are already linear, so the raw values can be compared directly, unlike those of
    // COleDateTime.
    return m_status == valid && s.m_status == valid && m_span < s.m_span;
}

bool COleDateTimeSpan::operator>(const COleDateTimeSpan& s) const
{
    return s < *this;
}

bool COleDateTimeSpan::operator<=(const COleDateTimeSpan& s) const
{
    return m_status == valid && s.m_status == valid && m_span <= s.m_span;
}

bool COleDateTimeSpan::operator>=(const COleDateTimeSpan& s) const
{
    return s <= *this;
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const
{
    COleDateTimeSpan result;
    if (m_status == null || s.m_status == null)
        result.m_status = null;
    else if (m_status != valid || s.m_status != valid)
        result.m_status = invalid;
    else
        result = m_span + s.m_span;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const
{
    return *this + (-s);
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& s)
{
    return *this = *this + s;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& s)
{
    return *this = *this - s;
}

// The valid range is symmetric around 0, so the copied status still holds and no new check is
// needed.
COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(*this);
    result.m_span = -m_span;
    return result;
}

// ------------------------------------------------------------ archive form

CArchive& AFXAPI operator<<(CArchive& ar, const COleDateTime& dateSrc)
{
    // The stored form is the status as a LONG followed by the value as a double. The reading
    // operator must take them in the same order and widths.
    ar << LONG(dateSrc.m_status);
    return ar << double(dateSrc.m_dt);
}

CArchive& AFXAPI operator>>(CArchive& ar, COleDateTime& dateSrc)
{
    LONG status;
    double dt;
    ar >> status;
    ar >> dt;
    // The members are set directly, because assigning the double would make the status valid and
    // lose the one that was stored.
    dateSrc.m_dt = dt;
    // A status outside the known values, or a "valid" date outside the
    // range, comes back as invalid rather than as a date nobody can split.
    if (status == COleDateTime::valid)
    {
        dateSrc.m_status = COleDateTime::valid;
        DateParts p;
        if (!SplitDate(dt, p))
            dateSrc.m_status = COleDateTime::invalid;
    }
    else
    {
        dateSrc.m_status = status == COleDateTime::null ? COleDateTime::null : COleDateTime::invalid;
    }
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, const COleDateTimeSpan& dateSpanSrc)
{
    ar << LONG(dateSpanSrc.m_status);
    return ar << double(dateSpanSrc.m_span);
}

CArchive& AFXAPI operator>>(CArchive& ar, COleDateTimeSpan& dateSpanSrc)
{
    LONG status;
    double span;
    ar >> status;
    ar >> span;
    dateSpanSrc.m_span = span;
    // The same rule as for dates: a stored valid status is kept only if the value passes the range
    // test, and unknown statuses become invalid.
    if (status == COleDateTimeSpan::valid)
    {
        dateSpanSrc.m_status = COleDateTimeSpan::valid;
        if (!(span >= -kMaxDaysInSpan && span <= kMaxDaysInSpan))
            dateSpanSrc.m_status = COleDateTimeSpan::invalid;
    }
    else
    {
        dateSpanSrc.m_status = status == COleDateTimeSpan::null ? COleDateTimeSpan::null : COleDateTimeSpan::invalid;
    }
    return ar;
}

// ---------------------------------------------------------------------- CTime

namespace {
// 100-ns intervals between 1 Jan 1601 (FILETIME) and 1 Jan 1970 (time_t).
const ULONGLONG kFileTimeUnixEpoch = 116444736000000000ULL;
} // namespace

// The cast of 24 makes the innermost product 64-bit, and the nesting carries that width through
// the rest. 25000 days are 2160000000 s, already too many for a 32-bit integer.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + __time64_t(24) * lDays)))
{}

CTime WINAPI CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // The day is tested only against 31, not against the length of the month; _mktime64 normalises
    // the rest, so 31 April becomes 1 May.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
        nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    // A positive nDST means that the time is given in summer time, 0 in standard time, and a
    // negative value lets the runtime decide.
    t.tm_isdst = nDST;
    m_time = _mktime64(&t);
    // _mktime64 returns -1 for a time it cannot represent, such as one before 1970.
    if (m_time == -1)
        AfxThrowInvalidArgException();
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
{
    // A year below 1900, as in a zero-filled structure, gives time 0 instead of an exception.
    // Other fields out of range still throw, through the constructor used below.
    if (st.wYear < 1900)
        m_time = 0;
    else
        *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int /*nDST*/)
{
    // A FILETIME is an absolute (UTC) instant, as CTime is: converting it
    // directly avoids the summer-time error of a trip through local time.
    const ULONGLONG ticks = (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // The subtraction below is unsigned and would wrap round to a huge value for a moment before
    // 1970.
    if (ticks < kFileTimeUnixEpoch)
        AfxThrowInvalidArgException();
    // There are ten million 100-ns intervals in a second; a fraction of a second is dropped, not
    // rounded.
    m_time = __time64_t((ticks - kFileTimeUnixEpoch) / 10000000ULL);
}

// The runtime returns a pointer to its own buffer, which later calls overwrite, so the result is
// copied into the caller's structure. Null means failure or a null ptm.
struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    struct tm* p = _localtime64(&m_time);
    if (p == nullptr || ptm == nullptr)
        return nullptr;
    *ptm = *p;
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    struct tm* p = _gmtime64(&m_time);
    if (p == nullptr || ptm == nullptr)
        return nullptr;
    *ptm = *p;
    return ptm;
}

// On failure st is left untouched. Milliseconds are 0 because the stored time has whole seconds
// only.
bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (GetLocalTm(&t) == nullptr)
        return false;
    st.wYear = WORD(1900 + t.tm_year);
    st.wMonth = WORD(1 + t.tm_mon);
    st.wDayOfWeek = WORD(t.tm_wday);
    st.wDay = WORD(t.tm_mday);
    st.wHour = WORD(t.tm_hour);
    st.wMinute = WORD(t.tm_min);
    st.wSecond = WORD(t.tm_sec);
    st.wMilliseconds = 0;
    return true;
}

// Defines one getter per part in local time, with expr evaluated while t is in scope. A time that
// cannot be converted throws, where the COleDateTime getters return an error value.
#define CTIME_PART(name, expr)             \
    int CTime::name() const                \
    {                                      \
        struct tm t;                       \
        if (GetLocalTm(&t) == nullptr)     \
            AfxThrowInvalidArgException(); \
        return expr;                       \
    }
CTIME_PART(GetYear, t.tm_year + 1900)
CTIME_PART(GetMonth, t.tm_mon + 1)
CTIME_PART(GetDay, t.tm_mday)
CTIME_PART(GetHour, t.tm_hour)
CTIME_PART(GetMinute, t.tm_min)
CTIME_PART(GetSecond, t.tm_sec)
CTIME_PART(GetDayOfWeek, t.tm_wday + 1)
#undef CTIME_PART

CString CTime::Format(LPCTSTR pszFormat) const
{
    struct tm t;
    if (GetLocalTm(&t) == nullptr)
        AfxThrowInvalidArgException();
    return FormatTm(pszFormat, t);
}

// Same as Format, but the parts are in UTC instead of local time.
CString CTime::FormatGmt(LPCTSTR pszFormat) const
{
    struct tm t;
    if (GetGmtTm(&t) == nullptr)
        AfxThrowInvalidArgException();
    return FormatTm(pszFormat, t);
}
