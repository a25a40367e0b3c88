// Dates and times: COleDateTime / COleDateTimeSpan (OLE automation dates,
// days since 30 Dec 1899 as a double) and CTime / CTimeSpan (seconds since
// 1 Jan 1970, UTC, as a 64-bit count).
#pragma once

#include "framework/platform.h"
#include "framework/string.h"

#include <oleauto.h>
#include <time.h>

// Holds two separate families of date values, each pairing a point in time with a span.
// COleDateTime and COleDateTimeSpan keep a double counted in days plus a status; subtracting two
// dates gives a span, and adding a span to a date gives another date. The number can be read
// whatever the status says, so callers look at GetStatus first. CTime and CTimeSpan keep a bare
// 64-bit count of seconds without a status and do their arithmetic inline on integers. The archive
// operators declared between the families serve the OLE pair.
class CArchive;

// Value the part accessors answer for a date that is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

// Limits of the OLE date: 1 Jan 100 and 31 Dec 9999 (whole days).
#define AFX_OLE_DATE_MIN (-657434.0)
// The number is midnight at the start of the last day. A time later on that day is larger (18:00
// is 2958465.75), so a range test has to allow for the fraction.
#define AFX_OLE_DATE_MAX (2958465.0)

class COleDateTimeSpan;

class COleDateTime
{
public:
    enum DateTimeStatus
    {
        // The numbers match those in COleDateTimeSpan::DateTimeSpanStatus, but the two enums are
        // distinct types. The archive form holds the status as a number, so renumbering would
        // change the meaning of stored data.
        valid = 0,
        invalid = 1,
        null = 2
    };

    static COleDateTime WINAPI GetCurrentTime();

    // A default date is day 0 at midnight and counts as valid, not as null. Code that needs "no
    // date" has to set the status itself.
    COleDateTime() : m_dt(0), m_status(valid) {}
    // Not explicit, so a plain double is accepted wherever a COleDateTime is expected. The status
    // is set to valid before CheckRange runs on the stored number.
    COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(valid) { CheckRange(); }
    COleDateTime(const SYSTEMTIME& systimeSrc);
    COleDateTime(const FILETIME& filetimeSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    COleDateTime& operator=(const FILETIME& filetimeSrc);

    // Hands out the number without looking at the status: a date marked null or invalid still
    // converts to whatever m_dt holds.
    operator DATE() const { return m_dt; }

    DateTimeStatus GetStatus() const { return m_status; }
    // Changes the status alone; m_dt keeps its old number, which the DATE conversion goes on
    // returning.
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each answers 0 (valid) on success; otherwise the value becomes invalid
    // and 1 is answered. SetTime keeps day 0 (30 Dec 1899).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;

    // Parts, rounded to the nearest second; AFX_OLE_DATETIME_ERROR when the
    // value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const;
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const;
    bool operator<=(const COleDateTime& date) const;
    bool operator>=(const COleDateTime& date) const;

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    // Text through OLE automation in the given locale (VarDateFromStr /
    // VarBstrFromDate); flags such as VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime-style pattern ("%d/%m/%Y %H:%M:%S").
    CString Format(LPCTSTR lpszFormat) const;

    // Whole days before the point, time of day after it: 1.5 is noon on 31 Dec 1899. Below zero
    // the fraction still counts forward within the day, so -1.25 is 06:00 on 29 Dec 1899 and the
    // numbers do not run evenly through time there.
    DATE m_dt;
    DateTimeStatus m_status;

private:
    void CheckRange();
};

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    // The number is in days, so 0.5 means twelve hours and 1.0 / 24 one hour.
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc), m_status(valid) { CheckRange(); }
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // Whole units, rounded to the nearest second first; the parts carry
    // the sign of the span.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    operator double() const { return m_span; }
    COleDateTimeSpan& operator=(double dblSpanSrc);

    bool operator==(const COleDateTimeSpan& dateSpan) const;
    bool operator!=(const COleDateTimeSpan& dateSpan) const;
    bool operator<(const COleDateTimeSpan& dateSpan) const;
    bool operator>(const COleDateTimeSpan& dateSpan) const;
    bool operator<=(const COleDateTimeSpan& dateSpan) const;
    bool operator>=(const COleDateTimeSpan& dateSpan) const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-() const;

    double m_span;
    DateTimeSpanStatus m_status;

private:
    void CheckRange();
};

// Archive form of both: LONG status, then the double (12 bytes).
CArchive& AFXAPI operator<<(CArchive& ar, const COleDateTime& dateSrc);
CArchive& AFXAPI operator>>(CArchive& ar, COleDateTime& dateSrc);
CArchive& AFXAPI operator<<(CArchive& ar, const COleDateTimeSpan& dateSpanSrc);
CArchive& AFXAPI operator>>(CArchive& ar, COleDateTimeSpan& dateSpanSrc);

// ---------------------------------------------------------------- CTime

class CTimeSpan
{
public:
    CTimeSpan() : m_timeSpan(0) {}
    CTimeSpan(__time64_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // Integer division drops the remainder towards zero, so negative spans count the same way:
    // -90000 seconds is -1 day, not -2.
    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    // The hours left after the whole days. For 93784 seconds: 26 total hours less 1 * 24 gives 2;
    // in the same way the minutes are 1563 - 1560 = 3 and the seconds 93784 - 93780 = 4. With
    // -90000 seconds it gives -25 + 24 = -1, so the parts carry the sign.
    LONG GetHours() const { return LONG(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return LONG(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span)
    {
        m_timeSpan += span.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span)
    {
        m_timeSpan -= span.m_timeSpan;
        return *this;
    }
    bool operator==(CTimeSpan span) const { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const { return m_timeSpan >= span.m_timeSpan; }

private:
    __time64_t m_timeSpan;
};

class CTime
{
public:
    static CTime WINAPI GetCurrentTime();

    // Zero is itself a real moment, the start of 1970 in UTC; the class has no separate mark for
    // an unset time.
    CTime() : m_time(0) {}
    CTime(__time64_t time) : m_time(time) {}
    // Local time; nDST < 0 lets the C runtime decide whether summer time
    // applies. Out-of-range parts throw CInvalidArgException.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    CTime(const FILETIME& ft, int nDST = -1);

    CTime& operator=(__time64_t time)
    {
        m_time = time;
        return *this;
    }

    __time64_t GetTime() const { return m_time; }
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    // Parts in local time.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;

    // The right-hand type picks the meaning of minus: a time less a time is a span, a time less a
    // span is a time.
    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    // Adds elapsed seconds, not calendar days. Adding 86400 seconds across a change to or from
    // summer time moves the local hour by one.
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    // Comparisons use the UTC count, so the local time zone plays no part in them.
    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }

private:
    __time64_t m_time;
};
