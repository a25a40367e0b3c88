// Dates and times in the formatted edit control: calendars, formatting,
// reading and typing.
#include "hedit/hedit_format.h"
#include "hedit/hedit_format_internal.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace hedit_format_detail;

// ============================================================================
// Dates and times
// ============================================================================

long HEditJulianDay(int year, int month, int day)
{
    // Year 0 stands for a date without a year. It becomes 1992, a leap year, so that 29 February
    // without a year still counts as a real day.
    if (year == 0)
        year = 1992;
    // The calendar goes from year -1 straight to year 1, so negative years move up by one to make
    // the arithmetic continuous. HEditFromJulianDay takes that step back at its end.
    if (year < 0)
        ++year;
    int y, m;
    // January and February count as the last months of the year before. The leap day then falls at
    // the end of the counted year and needs no case of its own.
    if (month <= 2)
    {
        y = year - 1;
        m = month + 13;
    }
    else
    {
        y = year;
        m = month + 1;
    }
    // For 1 January 2000, y is 1999 and m is 14: 1 + 1720995 + 428 + 730134 = 2451558, still by
    // the Julian calendar.
    long jdn = day + 1720995L + static_cast<long>(std::floor(30.6001 * m)) + static_cast<long>(std::floor(365.25 * y));
    // 588829 is 1582 * 372 + 10 * 31 + 15, that is 15 October 1582, the first Gregorian day.
    // Earlier dates stay Julian. For 1 January 2000 the century term a is 19, the correction is 2
    // - 19 + 4 = -13, and the result is 2451545.
    if (static_cast<long>(year) * 372 + month * 31 + day >= 588829)
    {
        long a = static_cast<long>(std::floor(0.01 * y));
        jdn += 2 - a + static_cast<long>(std::floor(0.25 * a));
    }
    return jdn;
}

// Inverse of HEditJulianDay, with the same switch of calendars. It first turns a Gregorian day
// number back into the Julian count, then takes off whole years, whole months and the remaining
// days.
void HEditFromJulianDay(long jdn, int& year, int& month, int& day)
{
    long j = jdn;
    // 2299160 is the last Julian day, 4 October 1582. For 2451545 alpha is 15 and j grows by 1 +
    // 15 - 3 = 13 to 2451558, the Julian count that HEditJulianDay had before its correction.
    if (j > 2299160)
    {
        long alpha = static_cast<long>(std::floor(((j - 1867216) - 0.25) / 36524.25));
        j += 1 + alpha - static_cast<long>(std::floor(0.25 * alpha));
    }
    // Each step is stored as a volatile float, so it is rounded to single precision there and the
    // year count cannot depend on extra precision kept in a register.
    volatile float diff = static_cast<float>(j - 2438346) - 122.1f;
    volatile float years = diff / 365.25f;
    volatile float cf = 6680.0f + years;
    long c = static_cast<long>(std::floor(static_cast<double>(cf)));
    long d = 365 * c + static_cast<long>(std::floor(0.25 * c));
    // e numbers the months from 4 for March to 15 for February. Values 4 to 13 give March to
    // December through e - 1, while 14 and 15 give January and February through e - 13.
    long e = static_cast<long>(std::floor((j + 1524 - d) / 30.6001));
    day = static_cast<int>(j + 1524 - d - static_cast<long>(std::floor(30.6001 * e)));
    month = static_cast<int>(e - 1);
    if (month > 12)
        month = static_cast<int>(e - 13);
    // January and February were counted with the year before, so they get one year more. A result
    // of 0 or less then moves down by one, because there is no year 0.
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
    if (year <= 0)
        --year;
}

namespace {
long MsOfDay(const HEditDateTime& dt)
{
    return ((dt.hour * 3600L + dt.minute * 60L + dt.second) * 1000L + dt.milliseconds);
}
// Splits milliseconds since midnight: 45296789 gives 12:34:56 and 789 ms. The date fields stay as
// they are, so SetDate may run before or after. ms must lie within one day, as the hour is not
// reduced.
void SetMsOfDay(HEditDateTime& dt, long ms)
{
    dt.hour = static_cast<unsigned char>(ms / 3600000);
    dt.minute = static_cast<unsigned char>(ms / 60000 % 60);
    dt.second = static_cast<unsigned char>(ms / 1000 % 60);
    dt.milliseconds = static_cast<unsigned short>(ms % 1000);
}
void SetDate(HEditDateTime& dt, long jdn)
{
    int y, m, d;
    HEditFromJulianDay(jdn, y, m, d);
    dt.year = static_cast<short>(y);
    dt.month = static_cast<unsigned char>(m);
    dt.day = static_cast<unsigned char>(d);
}
// Reads a T at a byte offset. The copy by memcpy lets the caller's value have whatever alignment
// it has, but the value must really hold sizeof(T) bytes there.
template <typename T>
T Get(const void* p, int offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
    return v;
}
// Callers name T explicitly because it fixes how many bytes are written: Put<short> stores a month
// in two bytes although the field it comes from is narrower.
template <typename T>
void Put(void* p, int offset, T v)
{
    std::memcpy(static_cast<char*>(p) + offset, &v, sizeof v);
}
} // namespace

// Day 0 is Julian day 2415019, 30 December 1899, and the time is the fraction of the day. Noon on
// 1 January 2000 gives 2451545 - 2415019 + 0.5 = 36526.5.
double HEditDateTimeToDayNumber(const HEditDateTime& dt)
{
    return static_cast<double>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415019L) + MsOfDay(dt) / 86400000.0;
}

void HEditDayNumberToDateTime(double dn, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    double whole = std::floor(dn);
    long jdn = static_cast<long>(whole) + 2415019L;
    long ms = static_cast<long>((dn - whole) * 86400000.0 + 0.5);
    // Rounding to the nearest millisecond can reach a full 24 hours when the fraction is just
    // below 1. That moment is midnight of the next day, not hour 24.
    if (ms >= 86400000L)
    {
        ms -= 86400000L;
        ++jdn;
    }
    SetDate(dt, jdn);
    SetMsOfDay(dt, ms);
}

// Clears dt first, so fields that a layout does not hold read as zero. Returns false for a null
// value, an unknown type, a time the C library cannot convert and a number that is not finite.
// Field ranges are not checked here.
bool HEditValueToDateTime(const void* v, char type, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    if (!v)
        return false;
    switch (type)
    {
    // Bits 0 to 6 hold the year from 1980, bits 7 to 10 the month and bits 11 to 15 the day. 1
    // January 2000 is 20 + 128 + 2048 = 2196.
    case 'A':
    {
        unsigned short w = Get<unsigned short>(v, 0);
        dt.year = static_cast<short>((w & 0x7F) + 1980);
        dt.month = static_cast<unsigned char>((w >> 7) & 0x0F);
        dt.day = static_cast<unsigned char>(w >> 11);
        return true;
    }
    case 'a':
        dt.day = Get<unsigned char>(v, 0);
        dt.month = Get<unsigned char>(v, 1);
        dt.year = Get<short>(v, 2);
        return true;
    case 'd':
        dt.year = Get<short>(v, 0);
        dt.month = static_cast<unsigned char>(Get<short>(v, 2));
        dt.day = static_cast<unsigned char>(Get<short>(v, 4));
        return true;
    // The decimal digits are yyyymmdd: 20240229 / 10000 is 2024, 20240229 / 100 % 100 is 2, and
    // the remainder by 100 is 29.
    case 'l':
    {
        int x = Get<int>(v, 0);
        dt.year = static_cast<short>(x / 10000);
        dt.month = static_cast<unsigned char>(x / 100 % 100);
        dt.day = static_cast<unsigned char>(x % 100);
        return true;
    }
    // Seconds have five bits and are kept in steps of two, so an odd second comes back one lower:
    // 59 is stored as 29 and read as 58.
    case 'I':
    {
        unsigned short w = Get<unsigned short>(v, 0);
        dt.hour = static_cast<unsigned char>(w & 0x1F);
        dt.minute = static_cast<unsigned char>((w >> 5) & 0x3F);
        dt.second = static_cast<unsigned char>((w >> 11) * 2);
        return true;
    }
    case 'i':
        dt.hour = Get<unsigned char>(v, 0);
        dt.minute = Get<unsigned char>(v, 1);
        dt.second = Get<unsigned char>(v, 2);
        // The fourth byte holds hundredths of a second: 25 reads as 250 ms. The last millisecond
        // digit is lost on the way in.
        dt.milliseconds = static_cast<unsigned short>(Get<unsigned char>(v, 3) * 10);
        return true;
    case 't':
        dt.hour = static_cast<unsigned char>(Get<short>(v, 0));
        dt.minute = static_cast<unsigned char>(Get<short>(v, 2));
        dt.second = static_cast<unsigned char>(Get<short>(v, 4));
        return true;
    case 'D':
        std::memcpy(&dt, v, sizeof dt);
        return true;
    // Day 0 is 1 January 1900 here, two days after day 0 of the 'u' type, hence 2415021 and not
    // 2415019. The modulo keeps the time inside one day whatever the value holds.
    case 'Q':
        SetDate(dt, Get<int>(v, 0) + 2415021L);
        SetMsOfDay(dt, static_cast<long>(Get<unsigned>(v, 4) % 86400000u));
        return true;
    // The same day 0 as 'Q', but with 16-bit days and minutes since midnight, so seconds and
    // milliseconds are not kept.
    case 'q':
        SetDate(dt, Get<unsigned short>(v, 0) + 2415021L);
        SetMsOfDay(dt, (Get<unsigned short>(v, 2) % 1440) * 60000L);
        return true;
    case 's':
        dt.year = Get<short>(v, 0);
        dt.month = static_cast<unsigned char>(Get<short>(v, 2));
        dt.day = static_cast<unsigned char>(Get<short>(v, 4));
        dt.hour = static_cast<unsigned char>(Get<short>(v, 6));
        dt.minute = static_cast<unsigned char>(Get<short>(v, 8));
        dt.second = static_cast<unsigned char>(Get<short>(v, 10));
        dt.milliseconds = Get<unsigned short>(v, 12);
        return true;
    case 'T':
    {
        __time64_t t = Get<long long>(v, 0);
        // The result is local time in a buffer owned by the C library, so its fields are copied
        // out at once. It is null for a time the library cannot represent.
        struct tm* tm = _localtime64(&t);
        if (!tm)
            return false;
        dt.year = static_cast<short>(tm->tm_year + 1900);
        dt.month = static_cast<unsigned char>(tm->tm_mon + 1);
        dt.day = static_cast<unsigned char>(tm->tm_mday);
        dt.hour = static_cast<unsigned char>(tm->tm_hour);
        dt.minute = static_cast<unsigned char>(tm->tm_min);
        // The C library allows second 60 for a leap second; the modulo turns it into 0.
        dt.second = static_cast<unsigned char>(tm->tm_sec % 60);
        return true;
    }
    case 'm':
    {
        struct tm tm;
        std::memcpy(&tm, v, sizeof tm);
        dt.year = static_cast<short>(tm.tm_year + 1900);
        dt.month = static_cast<unsigned char>(tm.tm_mon + 1);
        dt.day = static_cast<unsigned char>(tm.tm_mday);
        dt.hour = static_cast<unsigned char>(tm.tm_hour);
        dt.minute = static_cast<unsigned char>(tm.tm_min);
        dt.second = static_cast<unsigned char>(tm.tm_sec % 60);
        return true;
    }
    case 'u':
    {
        double dn = Get<double>(v, 0);
        // NaN and infinities must stop here, because HEditDayNumberToDateTime converts the whole
        // part to a long, which is undefined for them.
        if (!std::isfinite(dn))
            return false;
        HEditDayNumberToDateTime(dn, dt);
        return true;
    }
    }
    return false;
}

// Inverse of HEditValueToDateTime. v must have room for the layout of type. Where it returns false
// nothing has been written, so the old value survives. Fields that the layout lacks are dropped
// without notice.
bool HEditDateTimeToValue(const HEditDateTime& dt, void* v, char type)
{
    if (!v)
        return false;
    switch (type)
    {
    case 'A':
    {
        // Seven bits of year reach from 1980 to 2107. A year outside is refused, since masking it
        // would store another year.
        int y = dt.year - 1980;
        if (y < 0 || y > 127)
            return false;
        Put<unsigned short>(v, 0, static_cast<unsigned short>(y | (dt.month & 0x0F) << 7 | (dt.day & 0x1F) << 11));
        return true;
    }
    case 'a':
        Put<unsigned char>(v, 0, dt.day);
        Put<unsigned char>(v, 1, dt.month);
        Put<short>(v, 2, dt.year);
        // Clears the last two bytes of the six-byte layout, which the reading side does not look
        // at.
        Put<short>(v, 4, 0);
        return true;
    case 'd':
        Put<short>(v, 0, dt.year);
        Put<short>(v, 2, dt.month);
        Put<short>(v, 4, dt.day);
        return true;
    case 'l':
        Put<int>(v, 0, dt.year * 10000 + dt.month * 100 + dt.day);
        return true;
    case 'I':
        Put<unsigned short>(
            v, 0,
            static_cast<unsigned short>((dt.hour & 0x1F) | (dt.minute & 0x3F) << 5 | ((dt.second / 2) & 0x1F) << 11));
        return true;
    case 'i':
        Put<unsigned char>(v, 0, dt.hour);
        Put<unsigned char>(v, 1, dt.minute);
        Put<unsigned char>(v, 2, dt.second);
        Put<unsigned char>(v, 3, static_cast<unsigned char>(dt.milliseconds / 10));
        return true;
    case 't':
        Put<short>(v, 0, dt.hour);
        Put<short>(v, 2, dt.minute);
        Put<short>(v, 4, dt.second);
        return true;
    case 'D':
        std::memcpy(v, &dt, sizeof dt);
        return true;
    case 'Q':
        Put<int>(v, 0, static_cast<int>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415021L));
        Put<unsigned>(v, 4, static_cast<unsigned>(MsOfDay(dt)));
        return true;
    case 'q':
        Put<unsigned short>(v, 0, static_cast<unsigned short>(HEditJulianDay(dt.year, dt.month, dt.day) - 2415021L));
        Put<unsigned short>(v, 2, static_cast<unsigned short>(MsOfDay(dt) / 60000));
        return true;
    case 's':
        Put<short>(v, 0, dt.year);
        Put<short>(v, 2, dt.month);
        Put<short>(v, 4, dt.day);
        Put<short>(v, 6, dt.hour);
        Put<short>(v, 8, dt.minute);
        Put<short>(v, 10, dt.second);
        Put<unsigned short>(v, 12, dt.milliseconds);
        Put<short>(v, 14, 0);
        return true;
    case 'T':
    case 'm':
    {
        struct tm tm = {};
        // A year above 1900 is turned into years since 1900. Smaller ones go in unchanged, so 95
        // means 1995.
        tm.tm_year = dt.year > 1900 ? dt.year - 1900 : dt.year;
        tm.tm_mon = dt.month - 1;
        tm.tm_mday = dt.day;
        tm.tm_hour = dt.hour;
        tm.tm_min = dt.minute;
        tm.tm_sec = dt.second;
        // -1 lets the library find out whether daylight saving time applied at that moment. Any
        // fixed value could shift the time by an hour.
        tm.tm_isdst = -1;
        // The call also normalises tm and fills in the weekday and the day of the year, so the 'm'
        // type receives a complete structure when it is copied below.
        __time64_t t = _mktime64(&tm);
        if (t == -1)
            return false;
        if (type == 'T')
            Put<long long>(v, 0, static_cast<long long>(t));
        else
            std::memcpy(v, &tm, sizeof tm);
        return true;
    }
    case 'u':
        Put<double>(v, 0, HEditDateTimeToDayNumber(dt));
        return true;
    }
    return false;
}

// The order of the fields and their separators come from the locale; the picture just decides
// which fields remain. With the short date "dd/mm/yyyy", the picture "mmmm yyyy" gives "mm/yyyy".
// Formatting for editing, parsing, correcting and typing build their mask here, so they agree on
// the layout.
void HEditBuildEditMask(const char* picture, bool date, bool time, char* outBuf, int size)
{
    const HEditLocale& L = g_locale;
    Out out(outBuf, size);
    const char* shortDate = L.shortDate[0] ? L.shortDate : "mm/dd/yyyy";
    const char* timeMask = L.timeMask[0] ? L.timeMask : "h:mm:ss ap";
    // Without a picture the locale's masks are taken whole, joined by a space when both date and
    // time are wanted.
    if (!picture || !*picture || *picture == ';')
    {
        if (date)
            out.puts(shortDate);
        if (date && time)
            out.put(' ');
        if (time)
            out.puts(timeMask);
        return;
    }
    char pic[256];
    int n = 0;
    // The first section of the picture is enough, lower-cased so that the searches below need not
    // care about case.
    for (const char* p = picture; *p && *p != ';' && n < 255; ++p)
        pic[n++] = Lower(*p);
    pic[n] = 0;
    const char* firstH = std::strchr(pic, 'h');
    const char* firstM = std::strchr(pic, 'm');
    if (date)
    {
        bool keepDay = std::strchr(pic, 'd') != nullptr;
        // An 'm' is ambiguous. If the mask has a time and the first 'h' comes before the first
        // 'm', as in "hh:mm", that 'm' means minutes and the month is left out.
        bool keepMonth = firstM && !(time && firstH && firstH < firstM);
        bool keepYear = std::strchr(pic, 'y') != nullptr;
        // The picture wants four year digits but the locale has fewer: writing each 'y' twice
        // turns "dd/mm/yy" into "dd/mm/yyyy".
        bool doubleYear = std::strstr(pic, "yyyy") && !std::strstr(shortDate, "yyyy");
        bool dropped = false;
        int start = out.len;
        for (const char* s = shortDate; *s;)
        {
            char c = *s;
            if (c == 'd' || c == 'm' || c == 'y')
            {
                int run = 0;
                while (s[run] == c)
                    ++run;
                bool keep = c == 'd' ? keepDay : c == 'm' ? keepMonth : keepYear;
                if (keep)
                {
                    for (int i = 0; i < run; ++i)
                    {
                        out.put(c);
                        if (c == 'y' && doubleYear)
                            out.put(c);
                    }
                }
                else
                {
                    dropped = true;
                }
                s += run;
                continue;
            }
            if (c == '/')
            {
                // A dropped field takes the separator after it along: without the month,
                // "dd/mm/yyyy" becomes "dd/yyyy". At the start of the date there is nothing to
                // separate yet.
                if (dropped || out.len == start)
                {
                    dropped = false; // the separator of a dropped field
                }
                else
                {
                    out.put('/');
                }
                ++s;
                continue;
            }
            out.put(c);
            ++s;
        }
        // When the last field was dropped, the separator before it is already written and has to
        // go: "dd/mm/" becomes "dd/mm".
        if (out.len > start && out.buf[out.len - 1] == '/')
            out.buf[--out.len] = 0;
        if (time && out.len > start)
            out.put(' ');
    }
    if (time)
    {
        bool keepHour = firstH != nullptr;
        bool keepMinute;
        // With a date and an hour in the picture, "mm" means minutes only from the first 'h' on;
        // an earlier one is the month.
        if (date && firstH)
            keepMinute = std::strstr(firstH, "mm") != nullptr;
        else
            keepMinute = std::strstr(pic, "mm") != nullptr;
        bool keepSecond = std::strstr(pic, "ss") != nullptr;
        char last = 0; // last field written
        for (const char* s = timeMask; *s;)
        {
            char c = *s;
            if (c == 'h' || c == 'm' || c == 's')
            {
                int run = 0;
                while (s[run] == c)
                    ++run;
                bool keep = c == 'h' ? keepHour : c == 'm' ? keepMinute : keepSecond;
                if (keep)
                {
                    for (int i = 0; i < run; ++i)
                        out.put(c);
                    last = c;
                }
                s += run;
                continue;
            }
            if (c == ':')
            {
                // A colon is written only if a kept field still follows. The check for a colon
                // already there avoids a double one: the picture "h:ss" drops the minutes from
                // "h:mm:ss" and gives "h:ss".
                bool later = (last == 'h' && (keepMinute || keepSecond)) || (last == 'm' && keepSecond);
                if (later && out.len > 0 && out.buf[out.len - 1] != ':')
                    out.put(':');
                ++s;
                continue;
            }
            // Spaces and the "ap" marker stay whatever the picture says. The locale's hour is then
            // a 12-hour one, and without the marker 3 and 15 o'clock would look alike.
            if (c == ' ' || c == 'a' || c == 'p' || c == 'A' || c == 'P')
                out.put(c);
            ++s;
        }
        if (out.len > 0 && out.buf[out.len - 1] == ':')
            out.buf[--out.len] = 0;
    }
}

namespace {
// Indexed by weekday with Sunday as 0. The names must be single-byte Windows-1252 text, since
// PutName counts letters and changes case byte by byte: a two-byte á would cut the short form of
// sábado to two letters.
const char* const kDayNames[7] = {"domingo", "segunda", "terça", "quarta", "quinta", "sexta", "sábado"};
const char* const kMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                     "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// Copies the case of the picture's first two letters: "Mmm" gives "Jan", "MMM" gives "JAN" and
// "mmm" gives "jan". A negative letters writes the whole name.
void PutName(Out& out, const char* name, int letters, char first, char second)
{
    bool upperFirst = std::isupper(static_cast<unsigned char>(first)) != 0;
    bool upperRest = std::isupper(static_cast<unsigned char>(second)) != 0;
    for (int i = 0; name[i] && (letters < 0 || i < letters); ++i)
    {
        bool up = i == 0 ? upperFirst : upperRest;
        out.put(up ? Upper1252(name[i]) : Lower1252(name[i]));
    }
}

// 'a' is not among them: it has a meaning only in the pair "ap", which the callers test for
// themselves.
bool IsFieldLetter(char c)
{
    c = Lower(c);
    return c == 'd' || c == 'f' || c == 'h' || c == 'm' || c == 's' || c == 'y';
}
} // namespace

// While editing, or without a picture, the text follows the edit mask, so that HEditParseDate can
// read it back by position. Otherwise the picture itself is walked, which allows names, brackets
// and escaped characters. Class 't' has no date and class 'd' no time. Returns the characters
// written.
int HEditFormatDate(const HEditDateTime& dt, char cls, const char* picture, char* outBuf, int size, bool editing)
{
    const HEditLocale& L = g_locale;
    Out out(outBuf, size);
    bool date = cls != 't';
    bool time = cls != 'd';
    char mask[256];
    bool emptyPicture = !picture || !*picture || *picture == ';';
    if (editing || emptyPicture)
    {
        bool withTime = time;
        // For display without a picture, a time of exactly midnight is left out. While editing it
        // stays, so that a time can be typed.
        if ((cls == 'a' || cls == 'k') && emptyPicture && !editing && MsOfDay(dt) == 0)
            withTime = false;
        HEditBuildEditMask(picture, date, withTime, mask, sizeof mask);
    }
    else
    {
        std::snprintf(mask, sizeof mask, "%s", picture);
    }
    bool twelve = false;
    for (const char* p = mask; *p && p[1]; ++p)
        if (Lower(p[0]) == 'a' && Lower(p[1]) == 'p')
            twelve = true;
    // A 12-hour copy for the digits: 0 becomes 12 and 13 becomes 1. The am/pm marker further down
    // needs the untouched dt.hour.
    unsigned hour = dt.hour;
    if (twelve)
    {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    char num[32];
    bool afterHour = false;
    for (const char* p = mask; *p;)
    {
        char c = *p;
        char lc = Lower(c);
        if (c == ';')
            break;
        if (c == '[')
        {
            // Text in brackets is skipped. An opening bracket without its closing one is dropped
            // alone, and the rest is read as usual.
            const char* close = std::strchr(p, ']');
            p = close ? close + 1 : p + 1;
            continue;
        }
        if (c == '\\')
        {
            if (p[1])
                out.put(p[1]), p += 2;
            else
                ++p;
            afterHour = false;
            continue;
        }
        int run = 0;
        while (p[run] && Lower(p[run]) == lc)
            ++run;
        switch (lc)
        {
        case 'd':
        {
            // A longer run is used up four letters at a time; what is left starts a new field.
            int k = run > 4 ? 4 : run;
            if (k == 1)
                std::snprintf(num, sizeof num, "%u", dt.day), out.puts(num);
            else if (k == 2)
                std::snprintf(num, sizeof num, "%02u", dt.day), out.puts(num);
            else
            {
                long jdn = HEditJulianDay(dt.year, dt.month, dt.day);
                // Julian day + 1 modulo 7 is 0 for Sunday: 2451546 % 7 = 6 makes 1 January 2000 a
                // Saturday. The second modulo keeps the index from going negative. A date without
                // a year gets its weekday from 1992.
                int wd = static_cast<int>(((jdn + 1) % 7 + 7) % 7);
                PutName(out, kDayNames[wd], k == 3 ? 3 : -1, p[0], p[1]);
            }
            p += k;
            afterHour = false;
            continue;
        }
        case 'm':
        {
            // Just after an hour, 'm' means minutes. The ':' case leaves afterHour set, while
            // other separators clear it, so "hh:mm" shows minutes and the "mm" in "hh dd/mm" shows
            // the month.
            if (afterHour || cls == 't')
            { // a time control has no months
                if (run >= 2)
                    std::snprintf(num, sizeof num, "%02u", dt.minute), out.puts(num), p += 2;
                else
                    out.put(c), ++p;
                afterHour = false;
                continue;
            }
            int k = run > 4 ? 4 : run;
            if (k == 1)
                std::snprintf(num, sizeof num, "%u", dt.month), out.puts(num);
            else if (k == 2)
                std::snprintf(num, sizeof num, "%02u", dt.month), out.puts(num);
            else if (dt.month >= 1 && dt.month <= 12)
                PutName(out, kMonthNames[dt.month - 1], k == 3 ? 3 : -1, p[0], p[1]);
            p += k;
            continue;
        }
        case 'y':
        {
            int k = run > 4 ? 4 : run;
            if (k == 1)
                out.put(c);
            else if (k == 4)
                std::snprintf(num, sizeof num, "%04d", dt.year), out.puts(num);
            else
            {
                // The two modulos keep the two digits positive for negative years: -5 gives 95.
                // With "yyy" the third letter is written as it stands, so 1999 gives "99y".
                std::snprintf(num, sizeof num, "%02d", ((dt.year % 100) + 100) % 100);
                out.puts(num);
                if (k == 3)
                    out.put(p[2]);
            }
            p += k;
            afterHour = false;
            continue;
        }
        case 'h':
        {
            int k = run >= 2 ? 2 : 1;
            std::snprintf(num, sizeof num, k == 1 ? "%u" : "%02u", hour);
            out.puts(num);
            p += k;
            afterHour = true;
            continue;
        }
        case 's':
            if (run >= 2)
                std::snprintf(num, sizeof num, "%02u", dt.second), out.puts(num), p += 2;
            else
                out.put(c), ++p;
            afterHour = false;
            continue;
        case 'f':
            if (run >= 2)
                std::snprintf(num, sizeof num, "%u", dt.milliseconds), out.puts(num), p += 2;
            else
                out.put(c), ++p;
            afterHour = false;
            continue;
        case 'a':
            if (Lower(p[1]) == 'p')
            {
                // The two letters take their case from the picture one by one: at 15:00 "AP" gives
                // "PM" and "Ap" gives "Pm".
                bool pm = dt.hour >= 12;
                out.put(pm ? (std::isupper(static_cast<unsigned char>(p[0])) ? 'P' : 'p')
                           : (std::isupper(static_cast<unsigned char>(p[0])) ? 'A' : 'a'));
                out.put(std::isupper(static_cast<unsigned char>(p[1])) ? 'M' : 'm');
                p += 2;
            }
            else
            {
                out.put(c), ++p;
            }
            afterHour = false;
            continue;
        case '/':
            out.put(L.dateSep ? L.dateSep : '/');
            ++p;
            afterHour = false;
            continue;
        case ':':
            out.put(L.timeSep ? L.timeSep : ':');
            ++p;
            continue;
        default:
            out.put(c);
            ++p;
            afterHour = false;
            continue;
        }
    }
    return out.len;
}

// Walks mask and text side by side and takes fields by position, without checking ranges;
// HEditCorrectDate does that afterwards. Fields that are not in the mask, or for which the text is
// too short, stay zero. A null text reads as an empty one.
void HEditParseDate(const char* text, const char* picture, bool date, bool time, HEditDateTime& dt)
{
    dt = HEditDateTime{};
    char mask[256];
    HEditBuildEditMask(picture, date, time, mask, sizeof mask);
    const char* t = text ? text : "";
    bool afterHour = false;
    for (const char* m = mask; *m;)
    {
        char lc = Lower(*m);
        if (IsFieldLetter(lc))
        {
            int run = 0;
            while (Lower(m[run]) == lc)
                ++run;
            char field[16];
            int n = 0;
            for (int i = 0; i < run && *t && n < 15; ++i)
                field[n++] = *t++;
            // A field before a separator may take one digit more than it has letters. With the
            // mask "h:mm" and the text "12:30", 'h' first takes "1" and then "2". Between
            // adjoining fields this would steal the next field's digit.
            if (m[run] && !IsFieldLetter(m[run]) && IsDigit(*t) && n < 15)
                field[n++] = *t++;
            field[n] = 0;
            // Leading blanks are skipped and reading stops at the first character that is not a
            // digit, so a field holding only blanks gives 0.
            int v = std::atoi(field);
            switch (lc)
            {
            case 'd':
                dt.day = static_cast<unsigned char>(v);
                break;
            case 'f':
                dt.milliseconds = static_cast<unsigned short>(v);
                break;
            case 'h':
                dt.hour = static_cast<unsigned char>(v);
                break;
            case 'm':
                if (afterHour || !date)
                    dt.minute = static_cast<unsigned char>(v);
                else
                    dt.month = static_cast<unsigned char>(v);
                break;
            case 's':
                dt.second = static_cast<unsigned char>(v);
                break;
            case 'y':
                dt.year = static_cast<short>(v);
                break;
            }
            afterHour = lc == 'h';
            m += run;
            continue;
        }
        // Adjusts the hour already read, so the marker has to follow the hour in the mask: 12 a
        // becomes 0, 12 p stays 12 and 3 p becomes 15.
        if (lc == 'a' && Lower(m[1]) == 'p')
        {
            char c = *t;
            if (c == 'a' || c == 'A')
            {
                if (dt.hour == 12)
                    dt.hour = 0;
            }
            else if (c == 'p' || c == 'P')
            {
                if (dt.hour < 12)
                    dt.hour = static_cast<unsigned char>(dt.hour + 12);
            }
            if (*t)
                ++t;
            if (*t)
                ++t;
            m += 2;
            continue;
        }
        // The colon alone keeps the hour in mind, so that the 'm' after it is read as minutes.
        if (*m != ':')
            afterHour = false;
        // Separators are passed by position, whatever character the text has there.
        if (*t)
            ++t;
        ++m;
    }
}

// Corrects only fields that the mask holds, since the others are zero for want of text and not by
// mistake. The order matters: the last valid day depends on the final year and month. Expanding a
// two-digit year is normal reading and does not count as a correction.
bool HEditCorrectDate(HEditDateTime& dt, const char* picture, char cls)
{
    bool date = cls != 't';
    bool time = cls != 'd';
    char mask[256];
    HEditBuildEditMask(picture, date, time, mask, sizeof mask);
    // Which fields the mask holds; minutes are an 'm' after the hour.
    const char* h = nullptr;
    for (const char* p = mask; *p; ++p)
        if (Lower(*p) == 'h')
        {
            h = p;
            break;
        }
    bool hasDay = false, hasMonth = false, hasYear = false, hasMinute = false, hasSecond = false;
    for (const char* p = mask; *p; ++p)
    {
        char c = Lower(*p);
        if (c == 'd')
            hasDay = true;
        else if (c == 'y')
            hasYear = true;
        else if (c == 's')
            hasSecond = true;
        else if (c == 'm')
        {
            if ((h && p > h) || !date)
                hasMinute = true;
            else if (date)
                hasMonth = true;
        }
    }
    bool corrected = false;
    if (hasYear)
    {
        if (dt.year >= 0 && dt.year <= 99)
        {
            // Two-digit years follow the platform's window (2029: 00-29 are 20xx).
            int max = g_locale.twoDigitYearMax ? g_locale.twoDigitYearMax : 2029;
            // Finds the year not above max that ends in the two digits. With max 2029, 29 gives
            // 2029 - 0 and 30 gives 2029 - 99 = 1930.
            int y = max - ((max - dt.year) % 100 + 100) % 100;
            dt.year = static_cast<short>(y);
        }
        else if (dt.year > 2200)
        {
            // Above 2200 the first two digits of a four-digit year are kept and placed in the
            // 1900s: 9512 becomes 1995.
            dt.year = static_cast<short>(dt.year / 100 + 1900);
            corrected = true;
        }
    }
    if (hasMonth && (dt.month == 0 || dt.month > 12))
    {
        dt.month = dt.month == 0 ? 1 : 12;
        corrected = true;
    }
    if (hasDay)
    {
        static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int y = dt.year;
        // Without a year in the mask, y is 0 and passes as a leap year, so 29 February stays
        // valid, in line with the 1992 used by HEditJulianDay.
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        // If the mask has no month, dt.month is 0 and days up to 31 pass. 31 April is brought back
        // to 30.
        int last = (dt.month == 2 && !leap) ? 28 : (dt.month >= 1 && dt.month <= 12 ? days[dt.month - 1] : 31);
        if (dt.day == 0 || dt.day > last)
        {
            dt.day = static_cast<unsigned char>(dt.day == 0 ? 1 : last);
            corrected = true;
        }
    }
    if (h && dt.hour >= 24)
    {
        dt.hour = 23;
        corrected = true;
    }
    if (hasMinute && dt.minute >= 60)
    {
        dt.minute = 59;
        corrected = true;
    }
    if (hasSecond && dt.second >= 60)
    {
        dt.second = 59;
        corrected = true;
    }
    return corrected;
}

namespace {

// The date mask as a row of cells matched against the text.
struct DateCell
{
    // Tells TypeDate how a key acts at the caret: digits go into a Field, are carried past a
    // Separator or Space, and AmPm takes letters.
    enum Kind
    {
        Field,
        Separator,
        Space,
        AmPm,
        Literal
    } kind;
    char letter; // field letter, or the text character of a separator/literal
    int width;   // letters in the mask
    int start;   // first text index
    int length;  // text characters matched
};

// Lays the cells end to end over the text: each one starts where the one before ended, so start
// depends on the lengths of the earlier ones. Where the text runs out cells have length 0, and no
// caret falls inside them. Returns the number of cells, at most capacity.
int MatchDateMask(const char* mask, const char* text, DateCell* cells, int capacity)
{
    const HEditLocale& L = g_locale;
    int n = 0;
    int t = 0;
    int len = static_cast<int>(std::strlen(text));
    for (const char* m = mask; *m && n < capacity;)
    {
        DateCell c{};
        char lc = Lower(*m);
        c.start = t;
        if (IsFieldLetter(lc))
        {
            int run = 0;
            while (Lower(m[run]) == lc)
                ++run;
            c.kind = DateCell::Field;
            c.letter = lc;
            c.width = run;
            int take = 0;
            if (run == 1)
            {
                // A one-letter field holds one or two characters. A blank counts only in first
                // place, where typing a space may have wiped a digit: " 5" is still one field.
                while (take < 2 && t + take < len && (IsDigit(text[t + take]) || (take == 0 && text[t] == ' ')))
                    ++take;
            }
            else
            {
                // Longer fields have a fixed width and take their characters unseen, so blanks
                // inside do not move the cells after them.
                take = run;
                if (t + take > len)
                    take = len - t;
            }
            c.length = take;
            m += run;
        }
        else if (lc == 'a' && Lower(m[1]) == 'p')
        {
            c.kind = DateCell::AmPm;
            c.width = 2;
            c.length = t + 2 <= len ? 2 : len - t;
            m += 2;
        }
        else if (*m == '/' || *m == ':')
        {
            c.kind = DateCell::Separator;
            c.letter = *m == '/' ? L.dateSep : L.timeSep;
            c.width = 1;
            c.length = t < len ? 1 : 0;
            ++m;
        }
        else if (*m == ' ')
        {
            c.kind = DateCell::Space;
            c.letter = ' ';
            c.width = 1;
            // If the text has no space here, the cell stays empty and takes nothing from the next
            // field.
            c.length = (t < len && text[t] == ' ') ? 1 : 0;
            ++m;
        }
        else
        {
            c.kind = DateCell::Literal;
            c.letter = *m;
            c.width = 1;
            c.length = t < len ? 1 : 0;
            ++m;
        }
        t += c.length;
        cells[n++] = c;
    }
    return n;
}

} // namespace

namespace hedit_format_detail {

// Typing overwrites inside the fixed layout; only a one-letter field can grow or shrink. Returns 0
// for accepted and 1 for rejected. The caller moves the caret by res.advance, and res must come in
// zeroed because only the values that differ from zero are set.
int TypeDate(char cls, const char* picture, char* text, int size, int caret, char ch, HEditEdit& res)
{
    char mask[256];
    HEditBuildEditMask(picture, cls != 't', cls != 'd', mask, sizeof mask);
    DateCell cells[64];
    int n = MatchDateMask(mask, text, cells, 64);
    int len = static_cast<int>(std::strlen(text));
    // The cell under the caret (a caret at the end of a one-letter field with
    // one digit belongs to that field).
    int at = -1;
    for (int i = 0; i < n; ++i)
    {
        if (caret >= cells[i].start && caret < cells[i].start + cells[i].length)
        {
            at = i;
            break;
        }
    }
    // A one-letter field with one digit can take a second one right behind it, although the caret
    // then stands on the following separator. With the mask "d/m/yyyy", typing 5 at caret 1 of
    // "1/2/2024" gives "15/2/2024".
    int growable = -1;
    for (int i = 0; i < n; ++i)
    {
        const DateCell& c = cells[i];
        if (c.kind == DateCell::Field && c.width == 1 && c.length == 1 && caret == c.start + 1 &&
            IsDigit(text[c.start]))
            growable = i;
    }
    bool digit = IsDigit(ch);
    if (caret >= len)
    {
        // The buffer needs room for the new character and the terminator. Nothing else can be
        // added at the end, since the mask fixes the length.
        if (digit && growable >= 0 && len + 2 <= size)
        {
            Insert(text, caret, ch);
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        return 1;
    }
    unsigned char u = static_cast<unsigned char>(ch);
    if (std::ispunct(u))
    {
        if (at >= 0 && (cells[at].kind == DateCell::Separator || cells[at].kind == DateCell::Literal) &&
            std::ispunct(static_cast<unsigned char>(text[caret])))
        {
            res.advance = 1;
            return 0;
        }
        if (at >= 0 && cells[at].kind == DateCell::Space)
        {
            res.advance = 1;
            return 0;
        }
        // A punctuation key inside a field jumps behind the next punctuation in the text: in
        // "12/05/2024" at caret 1 the caret goes to 3. The text stays the same, and the key need
        // not match the locale's separator.
        for (int i = caret; i < len; ++i)
        {
            if (std::ispunct(static_cast<unsigned char>(text[i])))
            {
                res.advance = i + 1 - caret;
                return 0;
            }
        }
        return 1;
    }
    if (ch == ' ')
    {
        // In a one-letter field with two characters, a space removes the one at the caret, so "15"
        // becomes "5" and the caret stays.
        if (at >= 0 && cells[at].kind == DateCell::Field && cells[at].width == 1 && cells[at].length == 2)
        {
            Remove(text, caret);
            res.changed = 1;
            return 0;
        }
        // Elsewhere a digit is blanked, which keeps the width of the field. The caret moves on
        // even when there was no digit to blank.
        if (IsDigit(text[caret]))
        {
            text[caret] = ' ';
            res.changed = 1;
        }
        res.advance = 1;
        return 0;
    }
    if (digit)
    {
        // Has to come before the tests for separators below: at this caret the digit belongs to
        // the field on the left, not to the one after the separator.
        if (growable >= 0 && len + 2 <= size)
        {
            Insert(text, caret, ch);
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        if (IsDigit(text[caret]))
        {
            text[caret] = ch;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        // The mask's own space must survive, so the digit goes into the position behind it and the
        // caret moves two. A letter there belongs to the am/pm marker or to fixed text and is not
        // overwritten.
        if (at >= 0 && cells[at].kind == DateCell::Space)
        {
            if (caret + 1 < len && !IsAlpha(text[caret + 1]))
            {
                text[caret + 1] = ch;
                res.advance = 2;
                res.changed = 1;
                return 0;
            }
            return 1;
        }
        // This blank lies inside a field, where a digit was wiped before. The test works only
        // after the one for Space cells, which would otherwise lose their space.
        if (text[caret] == ' ')
        {
            text[caret] = ch;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        // As with a space: typing 1 at caret 2 of "12/05/2024" gives "12/15/2024" with the caret
        // at 4.
        if (at >= 0 && cells[at].kind == DateCell::Separator)
        {
            if (caret + 1 < len && !IsAlpha(text[caret + 1]))
            {
                text[caret + 1] = ch;
                res.advance = 2;
                res.changed = 1;
                return 0;
            }
            return 1;
        }
        return 1;
    }
    if (IsAlpha(ch))
    {
        // Only the first letter of the marker can change, between a and p, and it keeps its case.
        // The 'm' behind it is the same for both.
        if (at >= 0 && cells[at].kind == DateCell::AmPm && caret == cells[at].start)
        {
            char lc = Lower(ch);
            if (lc != 'a' && lc != 'p')
                return 1;
            bool upper = std::isupper(static_cast<unsigned char>(text[caret])) != 0;
            text[caret] = upper ? static_cast<char>(std::toupper(lc)) : lc;
            res.advance = 1;
            res.changed = 1;
            return 0;
        }
        return 1;
    }
    return 1;
}

} // namespace hedit_format_detail
