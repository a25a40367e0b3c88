/*
 * Holds one date and time value and edits it field by field. SetDateTimeValue is the gate for
 * edits: it clamps to the range, asks through OnDateTimeChanging, stores the value, refreshes the
 * fields from it and then reports the change. Typing, stepping, Home and End, pasting and calendar
 * picks build a new set of parts from the current value and end in that gate, mostly through
 * SetDateTime, which refuses impossible dates. The value is the master copy and the fields are a
 * view of it, so a half-typed number can live in a field alone until SyncItemsFromDateTime
 * overwrites it. Hour format, field order and texts come from the locale, while the mode decides
 * which fields show.
 */
#include "toolkit/pickers/date_time_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/pickers_messages.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtDateTimeWnd, CExtDurationWnd)

UINT CExtDateTimeWnd::g_nMsgChangingNotification =
    ::RegisterWindowMessageA(ext_msg_name::kDateTimeWndChangingNotification);

namespace {

// Half a second as a fraction of a day, the unit of COleDateTime::m_dt: 0.5 / 86400. Date
// arithmetic on doubles leaves tiny errors, so values are compared with this tolerance instead of
// for equality.
constexpr double kDateTimeHalfSecond = 5.787037037037037e-6;
constexpr int kDateTimeMonthNameChars = 200;
constexpr int kDateOrderChars = 50;
constexpr UINT kTrackFlagsDropDown = 3;

COleDateTime DateTimeFromParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    COleDateTime dt;
    dt.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    return dt;
}

// Two values of one status that are, when valid, less than half a second
// apart.
bool IsSameDateTime(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    // Two values that share a status other than valid count as equal whatever number m_dt still
    // holds.
    if (a.GetStatus() != COleDateTime::valid)
        return true;
    return std::fabs(a.m_dt - b.m_dt) < kDateTimeHalfSecond;
}

} // namespace

// The value starts with the current time but with null status, and SetStatus leaves the stored
// time alone. Switching the status to valid later, without setting a date, therefore brings up the
// time of construction. The null bounds make GetRange answer with its default limits.
CExtDateTimeWnd::CExtDateTimeWnd()
    : m_nMode(MODE_DATE_TIME), m_nTimeFormat(TIME_FORMAT_LOCALE), m_dtValue(COleDateTime::GetCurrentTime()),
      m_dwDatePickerStyle(DEFAULT_DATE_PICKER_STYLE)
{
    m_dtMin.SetStatus(COleDateTime::null);
    m_dtMax.SetStatus(COleDateTime::null);
    SetValueStatus(COleDateTime::null);
}

CExtDateTimeWnd::~CExtDateTimeWnd() = default;

// ---------------------------------------------------------------------------
// Value

void CExtDateTimeWnd::GetRange(COleDateTime* pMin, COleDateTime* pMax) const
{
    if (pMin != nullptr)
        *pMin = m_dtMin.GetStatus() == COleDateTime::null ? DateTimeFromParts(100, 1, 1, 0, 0, 0) : m_dtMin;
    if (pMax != nullptr)
        *pMax = m_dtMax.GetStatus() == COleDateTime::null ? DateTimeFromParts(9999, 12, 31, 0, 0, 0) : m_dtMax;
}

// Gives only the years of the bounds, which the field editors use for wrapping and limits. The
// finer check against the full bounds is left to SetDateTimeValue.
void CExtDateTimeWnd::GetRangeYears(int& nMinYear, int& nMaxYear) const
{
    COleDateTime dtMin, dtMax;
    GetRange(&dtMin, &dtMax);
    nMinYear = dtMin.GetYear();
    nMaxYear = dtMax.GetYear();
}

int CExtDateTimeWnd::GetDaysInMonth(int nYear, int nMonth)
{
    // A month whose next month lies outside the date range (December 9999),
    // or that lies outside it itself, counts as the same month 400 years
    // away: the calendar repeats every 400 years. (A shift by 28 years
    // would make year 100, which is no leap year, a leap year.)
    if (nYear < 100)
        nYear += 400;
    else if (nYear > 9998)
        nYear -= 400;
    // The length of a month is the distance between its first day and the first day of the next
    // month. For February 2024 that is March 1 minus February 1, or 29 days. Year 9999 is computed
    // as 9599, so that December can look at January 9600.
    const COleDateTime dtFirst = DateTimeFromParts(nYear, nMonth, 1, 0, 0, 0);
    if (dtFirst.GetStatus() != COleDateTime::valid)
        return 0;
    const COleDateTime dtNext =
        nMonth == 12 ? DateTimeFromParts(nYear + 1, 1, 1, 0, 0, 0) : DateTimeFromParts(nYear, nMonth + 1, 1, 0, 0, 0);
    // Adding 0.5 before floor rounds to the nearest whole day, so a difference stored as
    // 29.9999999 still gives 30.
    return static_cast<int>(std::floor(dtNext.m_dt - dtFirst.m_dt + 0.5));
}

// Clamps, asks, stores, refreshes the fields and reports, in that order. A value that is not valid
// skips the range and goes straight to the question. The value must be stored before the fields
// are refreshed, because they read m_dtValue.
void CExtDateTimeWnd::SetDateTimeValue(const COleDateTime& dt, bool bRepaintNow)
{
    COleDateTime dtNew = dt;
    if (dtNew.GetStatus() == COleDateTime::valid)
    {
        COleDateTime dtMin, dtMax;
        GetRange(&dtMin, &dtMax);
        if (dtNew.m_dt < dtMin.m_dt)
            dtNew = dtMin;
        else if (dtNew.m_dt > dtMax.m_dt)
            dtNew = dtMax;
        // Only a real clamp can end the call silently. Stepping past the upper bound while already
        // standing on it clamps back to the current value, and nobody is notified. Setting the
        // current value again without clamping still sends both notifications.
        const bool bClamped =
            dtNew.GetStatus() != dt.GetStatus() || std::fabs(dtNew.m_dt - dt.m_dt) >= kDateTimeHalfSecond;
        if (bClamped && IsSameDateTime(dtNew, m_dtValue))
            return;
    }
    // The old value is copied because m_dtValue is overwritten before the second notification,
    // which has to report both.
    const COleDateTime dtOld = m_dtValue;
    if (!OnDateTimeChanging(dtOld, dtNew))
        return;
    m_dtValue = dtNew;
    SyncItemsFromDateTime(bRepaintNow);
    OnDateTimeChanged(dtOld, m_dtValue);
}

void CExtDateTimeWnd::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                                  bool bRepaintNow)
{
    // The parts are read back and compared, so a combination that the conversion refuses or turns
    // into another date is dropped whole. For example, April 31 leaves the value untouched.
    const COleDateTime dt = DateTimeFromParts(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    if (dt.GetStatus() != COleDateTime::valid || dt.GetYear() != nYear || dt.GetMonth() != nMonth ||
        dt.GetDay() != nDay || dt.GetHour() != nHour || dt.GetMinute() != nMinute || dt.GetSecond() != nSecond)
        return;
    SetDateTimeValue(dt, bRepaintNow);
}

// The numbers mean something only while the value is valid, so the editing methods test the status
// before they use them.
CExtDateTimeWnd::Parts CExtDateTimeWnd::GetParts() const
{
    return Parts{m_dtValue.GetYear(), m_dtValue.GetMonth(),  m_dtValue.GetDay(),
                 m_dtValue.GetHour(), m_dtValue.GetMinute(), m_dtValue.GetSecond()};
}

// Returns false without touching anything when the parts equal those of a valid value.
// OnDigitTyped depends on this: a number that is not yet usable stays in its field, since no
// refresh writes over it. True means that the parts differed, not that the value took them, as
// SetDateTime may refuse them or a listener may veto.
bool CExtDateTimeWnd::SetParts(const Parts& parts, bool bRepaintNow)
{
    const Parts old = GetParts();
    if (parts.nYear == old.nYear && parts.nMonth == old.nMonth && parts.nDay == old.nDay && parts.nHour == old.nHour &&
        parts.nMinute == old.nMinute && parts.nSecond == old.nSecond && m_dtValue.GetStatus() == COleDateTime::valid)
        return false;
    SetDateTime(parts.nYear, parts.nMonth, parts.nDay, parts.nHour, parts.nMinute, parts.nSecond, bRepaintNow);
    return true;
}

// Keeps the day inside its month after the year or month has changed: January 31 moved to February
// 2023 becomes February 28. Without it SetDateTime would refuse the date and the edit would have
// no effect. The day stays as it is when the month length is 0.
void CExtDateTimeWnd::ReduceDay(Parts& parts)
{
    const int nDays = GetDaysInMonth(parts.nYear, parts.nMonth);
    if (nDays > 0 && parts.nDay > nDays)
        parts.nDay = nDays;
}

bool CExtDateTimeWnd::IsMonthType(int nType)
{
    return nType == month || nType == month_short_name || nType == month_name;
}

// The false flag marks the announcement made before the change. When this returns false,
// SetDateTimeValue leaves the value and the fields as they were.
bool CExtDateTimeWnd::OnDateTimeChanging(const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    return SendChangingNotification(GetNotificationTarget(), g_nMsgChangingNotification, m_dwNotificationCookie, false,
                                    dtOld.m_dt, dtOld.m_status, dtNew.m_dt, dtNew.m_status);
}

// Sent with the flag true once the value is stored and the fields follow it. SetDateTimeValue
// ignores the result, so the change can no longer be stopped here.
bool CExtDateTimeWnd::OnDateTimeChanged(const COleDateTime& dtOld, const COleDateTime& dtNew)
{
    return SendChangingNotification(GetNotificationTarget(), g_nMsgChangingNotification, m_dwNotificationCookie, true,
                                    dtOld.m_dt, dtOld.m_status, dtNew.m_dt, dtNew.m_status);
}

// ---------------------------------------------------------------------------
// Modes and items

bool CExtDateTimeWnd::IsDropDownButtonVisible() const
{
    return (m_nState & STATE_DROP_DOWN_BUTTON) != 0;
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddYearItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(year, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddMonthItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(month, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddMonthShortNameItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(month_short_name, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddMonthNameItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(month_name, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDateTimeWnd::AddDesignatorItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(designator, pszLeading, pszTrailing);
}

// A fixed 12 or 24-hour setting wins over the locale. Under the locale setting only the text "0"
// means 12 hours, and any other text, an empty one included, gives 24.
bool CExtDateTimeWnd::Is24HourFormat() const
{
    if (m_nTimeFormat == TIME_FORMAT_12_HOUR)
        return false;
    if (m_nTimeFormat == TIME_FORMAT_24_HOUR)
        return true;
    return ReadLocaleText(LOCALE_ITIME) != "0";
}

// At most one of the three month fields is shown in a mode, although all three exist. The
// designator needs both a mode with a time and the 12-hour format. Types unknown here stay
// visible.
bool CExtDateTimeWnd::IsShownByMode(int nType) const
{
    const bool bTime = m_nMode == MODE_DATE_TIME || m_nMode == MODE_TIME || m_nMode == MODE_DATE_TIME_SHORT_MONTH ||
                       m_nMode == MODE_DATE_TIME_MONTH_NAME;
    switch (nType)
    {
    case year:
    case day:
        return m_nMode != MODE_TIME;
    case month:
        return m_nMode == MODE_DATE_TIME || m_nMode == MODE_DATE;
    case month_short_name:
        return m_nMode == MODE_DATE_SHORT_MONTH || m_nMode == MODE_DATE_TIME_SHORT_MONTH;
    case month_name:
        return m_nMode == MODE_DATE_MONTH_NAME || m_nMode == MODE_DATE_TIME_MONTH_NAME;
    case hour:
    case minute:
    case second:
        return bTime;
    case designator:
        return bTime && !Is24HourFormat();
    default:
        return true;
    }
}

void CExtDateTimeWnd::ApplyDateTimeMode()
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (!m_arrItems[i]->IsLabel())
            m_arrItems[i]->SetVisible(IsShownByMode(m_arrItems[i]->m_nType));
    UpdateDurationWnd(true, true);
}

void CExtDateTimeWnd::SetDateTimeMode(int nMode)
{
    m_nMode = nMode;
    ApplyDateTimeMode();
}

void CExtDateTimeWnd::SetTimeFormatMode(int nTimeFormat)
{
    // The hour field stores the number as displayed, so it has to be recomputed when the format
    // changes: 15 in 24-hour form becomes 3 in 12-hour form.
    m_nTimeFormat = nTimeFormat;
    SyncItemsFromDateTime(true);
    UpdateDurationWnd(true, true);
}

// The designator is the one field whose visibility depends on the hour format as well as the mode,
// so it is decided again here.
void CExtDateTimeWnd::SyncItemsFromValue()
{
    if (ITEM_INFO* pDesignator = FindItemOfType(designator); pDesignator != nullptr)
        pDesignator->SetVisible(IsShownByMode(designator));
}

// Keeps the status in the date value and the one in the base in step. It does not pass through
// SetDateTimeValue, so the range check and the veto there do not apply.
void CExtDateTimeWnd::SetValueStatus(int nStatus)
{
    m_dtValue.SetStatus(static_cast<COleDateTime::DateTimeStatus>(nStatus));
    CExtDurationWnd::SetValueStatus(nStatus);
}

int CExtDateTimeWnd::GetValueStatus() const
{
    return m_dtValue.GetStatus();
}

bool CExtDateTimeWnd::InitItems()
{
    if (!CExtDurationWnd::InitItems())
        return false;
    // The mode is applied to the new items here too: a window made by
    // Create has no items yet when it is subclassed.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (!m_arrItems[i]->IsLabel())
            m_arrItems[i]->SetVisible(IsShownByMode(m_arrItems[i]->m_nType));
    SyncItemsFromDateTime(true);
    UpdateDurationWnd(true, false);
    return true;
}

void CExtDateTimeWnd::PreSubclassWindow()
{
    CExtDurationWnd::PreSubclassWindow();
    ApplyDateTimeMode();
}

void CExtDateTimeWnd::BuildDefaultItems()
{
    const CString strDesignatorPos = GetDesignatorPosition();
    const CString strTimeSep = GetTimeSeparator();
    const CString strDateSep = GetDateSeparator();
    // The locale's short date order: "1" is day, month, year, "2" is year, month, day, and
    // everything else, including a missing setting, is month, day, year.
    CString strOrder = ReadLocaleText(LOCALE_IDATE, kDateOrderChars);
    if (strOrder.IsEmpty())
        strOrder = "0";
    if (strOrder == "1")
    {
        // All three kinds of month field are added in every order, so a change of mode only has to
        // switch visibility and never rebuilds the list. The first field gets no leading
        // separator.
        AddDayItem();
        AddMonthItem(strDateSep);
        AddMonthShortNameItem(strDateSep);
        AddMonthNameItem(strDateSep);
        AddYearItem(strDateSep);
    }
    else if (strOrder == "2")
    {
        AddYearItem();
        AddMonthItem(strDateSep);
        AddMonthShortNameItem(strDateSep);
        AddMonthNameItem(strDateSep);
        AddDayItem(strDateSep);
    }
    else
    {
        AddMonthItem();
        AddMonthShortNameItem();
        AddMonthNameItem();
        AddDayItem(strDateSep);
        AddYearItem(strDateSep);
    }
    // The AM/PM field stands before the hour when the position is "1" and after the seconds
    // otherwise. It is added for 24-hour formats too, because SyncItemsFromDateTime does nothing
    // unless a designator item exists.
    if (strDesignatorPos == "1")
        AddDesignatorItem(" ");
    AddHourItem(" ");
    AddMinuteItem(strTimeSep);
    AddSecondItem(strTimeSep);
    if (strDesignatorPos != "1")
        AddDesignatorItem(" ");
}

CString CExtDateTimeWnd::GetItemText(const ITEM_INFO* pItem) const
{
    CString strText;
    if (pItem == nullptr)
        return strText;
    switch (pItem->m_nType)
    {
    case year:
        // The short century format shows just the last two digits, so 2024 reads "24" and 2005
        // reads "05". The item keeps the full year.
        if (GetCenturyFormat() == "0")
            strText.Format("%02d", pItem->m_nValue % 100);
        else
            strText.Format("%04d", pItem->m_nValue);
        break;
    case month:
        strText.Format(GetMonthLeadingZero() == "1" ? "%02d" : "%d", pItem->m_nValue);
        break;
    case day:
        strText.Format(GetDayLeadingZero() == "1" ? "%02d" : "%d", pItem->m_nValue);
        break;
    case hour:
        strText.Format(GetHourLeadingZero() == "1" ? "%02d" : "%d", pItem->m_nValue);
        break;
    case designator:
        // Taken from the hour of the value and not from an item, because the hour field holds 1 to
        // 12 in this format and cannot tell morning from afternoon. Hour 11 gives AM and hour 12
        // gives PM.
        if (!Is24HourFormat())
            strText = m_dtValue.GetHour() > 11 ? GetPmDesignator() : GetAmDesignator();
        break;
    case month_short_name:
    case month_name:
        // A month field can hold 0 for a while after the digit 0 is typed. The text is then empty,
        // and the check keeps the offset below within the twelve names.
        if (pItem->m_nValue >= 1 && pItem->m_nValue <= 12)
        {
            const LCTYPE nFirst = pItem->m_nType == month_name ? LOCALE_SMONTHNAME1 : LOCALE_SABBREVMONTHNAME1;
            // The locale constants for the month names are consecutive, so the first one plus 2 is
            // March.
            strText = ReadLocaleText(nFirst + static_cast<LCTYPE>(pItem->m_nValue - 1), kDateTimeMonthNameChars);
        }
        break;
    default:
        strText = CExtDurationWnd::GetItemText(pItem);
        break;
    }
    return strText;
}

bool CExtDateTimeWnd::SyncItemsFromDateTime(bool bRepaintNow)
{
    ITEM_INFO* pYear = FindItemOfType(year);
    ITEM_INFO* pDay = FindItemOfType(day);
    ITEM_INFO* pHour = FindItemOfType(hour);
    ITEM_INFO* pMinute = FindItemOfType(minute);
    ITEM_INFO* pSecond = FindItemOfType(second);
    ITEM_INFO* pDesignator = FindItemOfType(designator);
    const bool bAnyMonth = FindItemOfType(month) != nullptr || FindItemOfType(month_short_name) != nullptr ||
                           FindItemOfType(month_name) != nullptr;
    // Every kind of field has to exist, with one month field of any kind being enough. Otherwise
    // nothing is written and the caller gets false.
    if (pYear == nullptr || !bAnyMonth || pDay == nullptr || pHour == nullptr || pMinute == nullptr ||
        pSecond == nullptr || pDesignator == nullptr)
        return false;
    if (m_dtValue.GetStatus() == COleDateTime::valid)
    {
        const Parts parts = GetParts();
        pYear->m_nValue = parts.nYear;
        // All month fields take the number, the hidden ones too, so the right month is there as
        // soon as the mode shows another of them.
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            if (IsMonthType(m_arrItems[i]->m_nType))
                m_arrItems[i]->m_nValue = parts.nMonth;
        pDay->m_nValue = parts.nDay;
        int nHour = parts.nHour;
        if (!Is24HourFormat())
        {
            // Turns hours 0 to 23 into clock hours: 0 becomes 12, 1 to 12 stay, and 13 to 23
            // become 1 to 11. The half of the day is left to the designator.
            if (nHour == 0)
                nHour = 12;
            else if (nHour > 12)
                nHour -= 12;
        }
        pHour->m_nValue = nHour;
        pMinute->m_nValue = parts.nMinute;
        pSecond->m_nValue = parts.nSecond;
    }
    // The status is recorded even when the value is not valid. The fields then keep their earlier
    // numbers.
    m_nShownStatus = m_dtValue.GetStatus();
    UpdateDurationWnd(true, bRepaintNow);
    return true;
}

void CExtDateTimeWnd::OnSelectionChanged()
{
    // Replaces whatever was half typed with the parts of the value. A short year that exists only
    // in its field is lost here unless OnItemEditFinished has taken it before.
    SyncItemsFromDateTime(true);
}

DWORD CExtDateTimeWnd::GetDatePickerStyle() const
{
    return m_dwDatePickerStyle;
}

// ---------------------------------------------------------------------------
// Editing

void CExtDateTimeWnd::OnDigitTyped(UINT nDigit)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (IsReadOnly() || pItem == nullptr || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    const int nDigitValue = static_cast<int>(nDigit);
    long long n = nDigitValue;
    // Further digits in the same field append to the number: 1 and then 2 gives 12. The first
    // digit in a field starts anew. The product is formed in 64 bits, so it cannot overflow before
    // the range checks below.
    if (pItem == m_pTypingItem)
        n = static_cast<long long>(pItem->m_nValue) * 10 + nDigitValue;
    Parts parts = GetParts();
    int nMinYear = 0, nMaxYear = 0;
    GetRangeYears(nMinYear, nMaxYear);
    switch (pItem->m_nType)
    {
    case year:
        // A digit that would push the year past the maximum starts a new number. Years below the
        // minimum stay in the field alone: with the default range, typing 2024 shows 2 and 20
        // without touching the value, which first changes at 202.
        if (n < 0 || n > nMaxYear)
            n = nDigitValue;
        pItem->m_nValue = static_cast<int>(n);
        if (n >= nMinYear && n <= nMaxYear)
        {
            parts.nYear = static_cast<int>(n);
            ReduceDay(parts);
        }
        break;
    case month:
    case month_short_name:
    case month_name:
        // After 1 a 5 would make 15, so the field restarts with 5. A 0 is displayed but not passed
        // on to the value, which lets 07 be typed.
        if (n < 0 || n >= 13)
            n = nDigitValue;
        pItem->m_nValue = static_cast<int>(n);
        if (n >= 1 && n <= 12)
        {
            parts.nMonth = static_cast<int>(n);
            ReduceDay(parts);
        }
        break;
    case day:
    {
        const int c = GetDaysInMonth(parts.nYear, parts.nMonth);
        // A number beyond the end of the month restarts with the last digit: 3 and then 1 in a
        // 30-day month gives 1. As with the month, 0 stays in the field only.
        if (n < 0 || n > c)
            n = nDigitValue < c ? nDigitValue : c;
        pItem->m_nValue = static_cast<int>(n);
        if (n > 0)
            parts.nDay = static_cast<int>(n);
        break;
    }
    case hour:
        if (n < 0 || n >= 24)
            n = nDigitValue;
        pItem->m_nValue = static_cast<int>(n);
        if (!Is24HourFormat())
        {
            // In the 12-hour format a number up to 11 keeps the current half of the day: 3 typed
            // at 14:00 gives 15. Numbers from 12 to 23 are taken as hours of the 24-hour day, so
            // 14 sets hour 14 and the field shows 2.
            parts.nHour = (parts.nHour >= 12 && n <= 11) ? static_cast<int>(n) + 12 : static_cast<int>(n);
            if (pItem->m_nValue > 12)
                pItem->m_nValue -= 12;
        }
        else
            parts.nHour = static_cast<int>(n);
        break;
    case minute:
    case second:
        if (n < 0 || n >= 60)
            n = nDigitValue;
        pItem->m_nValue = static_cast<int>(n);
        if (pItem->m_nType == minute)
            parts.nMinute = static_cast<int>(n);
        else
            parts.nSecond = static_cast<int>(n);
        break;
    default:
        return;
    }
    m_pTypingItem = pItem;
    SetParts(parts, false);
    UpdateDurationWnd(true, true);
}

void CExtDateTimeWnd::OnItemEditFinished()
{
    ITEM_INFO* pItem = m_pTypingItem;
    if (pItem == nullptr || pItem->m_nType != year || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    // The number comes from the field, because a year below the minimum never reached the value.
    // Numbers 0 to 29 mean 2000 to 2029 and 30 to 99 mean 1930 to 1999, so 24 becomes 2024 and 85
    // becomes 1985. Larger numbers stand as typed.
    const int v = pItem->m_nValue;
    int nYear = v;
    if (v >= 0 && v < 30)
        nYear = 2000 + v;
    else if (v >= 30 && v < 100)
        nYear = 1900 + v;
    if (nYear == v)
        return;
    Parts parts = GetParts();
    parts.nYear = nYear;
    SetDateTime(parts.nYear, parts.nMonth, parts.nDay, parts.nHour, parts.nMinute, parts.nSecond, true);
}

void CExtDateTimeWnd::StepSelectedItem(int nDelta)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    // With carry, a step past the end of a field moves on into the larger units. Without it, the
    // field wraps around and leaves the others alone. The year has no larger unit and wraps
    // between the bounds either way.
    const bool bCarry = IsCarryOnStep();
    Parts parts = GetParts();
    int nMinYear = 0, nMaxYear = 0;
    GetRangeYears(nMinYear, nMaxYear);
    // A carried step of the day or of the time moves the value by whole
    // units: 23:59:59 and one second more is the next day's 00:00:00.
    auto moveBy = [this, nDelta](double dblUnitDays) {
        COleDateTime dt = m_dtValue;
        dt.m_dt += nDelta * dblUnitDays;
        // Goes directly to SetDateTimeValue, so a step beyond the range is clamped to the bound.
        // The cases that use it return at once, because the parts read earlier no longer match the
        // value.
        SetDateTimeValue(dt, true);
        UpdateDurationWnd(true, true);
    };
    switch (pItem->m_nType)
    {
    case year:
        parts.nYear += nDelta;
        if (parts.nYear > nMaxYear)
            parts.nYear = nMinYear;
        else if (parts.nYear < nMinYear)
            parts.nYear = nMaxYear;
        ReduceDay(parts);
        break;
    case month:
    case month_short_name:
    case month_name:
        // One step up from December 2024 gives January 2025 with carry and January 2024 without.
        // The day is then cut to the new month, so January 31 goes to the last day of February.
        parts.nMonth += nDelta;
        if (parts.nMonth > 12)
        {
            parts.nMonth = 1;
            if (bCarry)
                ++parts.nYear;
        }
        else if (parts.nMonth < 1)
        {
            parts.nMonth = 12;
            if (bCarry)
                --parts.nYear;
        }
        ReduceDay(parts);
        break;
    case day:
        if (bCarry)
        {
            moveBy(1.0);
            return;
        }
        parts.nDay += nDelta;
        if (parts.nDay > GetDaysInMonth(parts.nYear, parts.nMonth))
            parts.nDay = 1;
        else if (parts.nDay < 1)
            parts.nDay = GetDaysInMonth(parts.nYear, parts.nMonth);
        break;
    case hour:
        if (bCarry)
        {
            moveBy(1.0 / 24.0);
            return;
        }
        // Adding 24 before the remainder keeps a downward step from going negative: 0 minus 1
        // gives 23. This holds for steps down to -24, and the minutes and seconds do the same with
        // 60.
        parts.nHour = (parts.nHour + nDelta + 24) % 24;
        break;
    case minute:
        if (bCarry)
        {
            moveBy(1.0 / 1440.0);
            return;
        }
        parts.nMinute = (parts.nMinute + nDelta + 60) % 60;
        break;
    case second:
        if (bCarry)
        {
            moveBy(1.0 / 86400.0);
            return;
        }
        parts.nSecond = (parts.nSecond + nDelta + 60) % 60;
        break;
    case designator:
        if (Is24HourFormat())
            return;
        // A step in either direction switches between morning and afternoon on the same date: 9
        // becomes 21 and 21 becomes 9.
        parts.nHour = parts.nHour < 12 ? parts.nHour + 12 : parts.nHour - 12;
        break;
    default:
        return;
    }
    SetDateTime(parts.nYear, parts.nMonth, parts.nDay, parts.nHour, parts.nMinute, parts.nSecond, true);
    UpdateDurationWnd(true, true);
}

// Moves the selected field to its lowest or highest value and keeps the others, except that the
// day may shrink with a new year or month. The end of the day field depends on the month, so it is
// 29 in February 2024. It does not test for read-only, which its caller does.
void CExtDateTimeWnd::HomeEnd(bool bEnd)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    Parts parts = GetParts();
    int nMinYear = 0, nMaxYear = 0;
    GetRangeYears(nMinYear, nMaxYear);
    switch (pItem->m_nType)
    {
    case year:
        parts.nYear = bEnd ? nMaxYear : nMinYear;
        ReduceDay(parts);
        break;
    case day:
        parts.nDay = bEnd ? GetDaysInMonth(parts.nYear, parts.nMonth) : 1;
        break;
    case hour:
        parts.nHour = bEnd ? 23 : 0;
        break;
    case minute:
        parts.nMinute = bEnd ? 59 : 0;
        break;
    case second:
        parts.nSecond = bEnd ? 59 : 0;
        break;
    case month:
    case month_short_name:
    case month_name:
        parts.nMonth = bEnd ? 12 : 1;
        ReduceDay(parts);
        break;
    case designator:
        if (Is24HourFormat())
            return;
        if (!bEnd && parts.nHour >= 12)
            parts.nHour -= 12;
        else if (bEnd && parts.nHour < 12)
            parts.nHour += 12;
        break;
    default:
        return;
    }
    SetDateTime(parts.nYear, parts.nMonth, parts.nDay, parts.nHour, parts.nMinute, parts.nSecond, true);
    UpdateDurationWnd(false, true);
}

void CExtDateTimeWnd::PasteDateTime()
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    CString strText;
    if (!ReadClipboardText(strText))
        return;
    // The leading decimal number, limited to the field (so 64 bits suffice
    // for any text).
    const long long n = std::strtoll(strText, nullptr, 10);
    auto limit = [n](long long nLow, long long nHigh) {
        return static_cast<int>(n < nLow ? nLow : n > nHigh ? nHigh : n);
    };
    Parts parts = GetParts();
    int nMinYear = 0, nMaxYear = 0;
    GetRangeYears(nMinYear, nMaxYear);
    switch (pItem->m_nType)
    {
    case year:
        parts.nYear = limit(nMinYear, nMaxYear);
        ReduceDay(parts);
        break;
    case day:
        parts.nDay = n <= 0 ? 1 : limit(1, GetDaysInMonth(parts.nYear, parts.nMonth));
        break;
    case hour:
        parts.nHour = limit(0, 23);
        break;
    case minute:
        parts.nMinute = limit(0, 59);
        break;
    case second:
        parts.nSecond = limit(0, 59);
        break;
    case month:
    case month_short_name:
    case month_name:
        parts.nMonth = limit(1, 12);
        ReduceDay(parts);
        break;
    case designator:
        if (Is24HourFormat())
            return;
        // The designator field takes text instead of a number. It must equal one of the two
        // designators, ignoring case, and anything else leaves the value alone.
        if (strText.CompareNoCase(GetAmDesignator()) == 0)
        {
            if (parts.nHour >= 12)
                parts.nHour -= 12;
        }
        else if (strText.CompareNoCase(GetPmDesignator()) == 0)
        {
            if (parts.nHour < 12)
                parts.nHour += 12;
        }
        else
            return;
        break;
    default:
        return;
    }
    SetParts(parts, true);
    UpdateDurationWnd(false, true);
}

// Returns true when the key is used up, in which case WindowProc does not pass it to the base.
// Copying comes before the read-only tests and so works in a read-only editor, while pasting and
// the AM/PM keys do not.
bool CExtDateTimeWnd::OnDateTimeKeyDown(UINT nChar)
{
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar)
    {
    case VK_RETURN:
        OnEnterKey();
        UpdateDurationWnd(false, true);
        return true;
    case VK_ESCAPE:
        OnEscapeKey();
        UpdateDurationWnd(false, true);
        return true;
    case VK_HOME:
    case VK_END:
        if (IsReadOnly())
            break;
        HomeEnd(nChar == VK_END);
        return true;
    default:
        break;
    }
    if ((nChar == 'C' && bCtrl) || (nChar == VK_INSERT && bCtrl))
    {
        if (m_pSelectedItem != nullptr)
        {
            CString strText = GetItemText(m_pSelectedItem);
            strText.Remove(' ');
            CopySelectedItemText(strText);
        }
        return true;
    }
    if ((nChar == 'V' && bCtrl) || (nChar == VK_INSERT && bShift))
    {
        if (IsReadOnly())
            return false;
        PasteDateTime();
        return true;
    }
    if (IsReadOnly() || Is24HourFormat())
        return false;
    const CString strAm = GetAmDesignator();
    const CString strPm = GetPmDesignator();
    // For letters the virtual key code is the capital ASCII letter, so the A key matches a
    // designator such as "AM". The cast to BYTE keeps characters above 127 from turning negative
    // in the comparison. When both designators begin with the same character, AM wins.
    const bool bAm = !strAm.IsEmpty() && nChar == static_cast<BYTE>(strAm[0]);
    const bool bPm = !strPm.IsEmpty() && nChar == static_cast<BYTE>(strPm[0]);
    if (!bAm && !bPm)
        return false;
    if (m_dtValue.GetStatus() == COleDateTime::valid)
    {
        Parts parts = GetParts();
        if (bAm && parts.nHour >= 12)
            parts.nHour -= 12;
        else if (!bAm && bPm && parts.nHour < 12)
            parts.nHour += 12;
        SetParts(parts, true);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Drop-down calendar

bool CExtDateTimeWnd::ShowDropDown()
{
    // Drops any half-typed number first, so the fields agree with the value that
    // OnPopupInitContent hands to the calendar.
    SyncItemsFromDateTime(true);
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    // The factory returns the general menu type, so the real type is checked before the calendar
    // settings are used. Until tracking begins the popup belongs to this method, which deletes it
    // on each failure.
    auto* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        delete pMade;
        return false;
    }
    pPopup->SetDatePickerParameters(0, 1, 1, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, GetDatePickerStyle());
    if (!pPopup->InitPopupMenu(m_hWnd))
    {
        delete pPopup;
        return false;
    }
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const int nShadow = pPopup->IsPopupShadowShown() ? pPopup->GetShadowSize() : 0;
    // The anchor is the lower right corner of the editor, moved right by the width of the shadow
    // when one is shown.
    return pPopup->TrackPopupMenu(kTrackFlagsDropDown, rcWnd.right + nShadow, rcWnd.bottom);
}

void CExtDateTimeWnd::OnPopupInitContent(CExtPopupInplaceDatePicker* pPicker)
{
    // Without a valid value there is no day to mark, and the calendar keeps its own starting
    // state.
    if (pPicker == nullptr || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    pPicker->SetSelection(m_dtValue, m_dtValue);
    pPicker->EnsureVisible(m_dtValue);
}

void CExtDateTimeWnd::OnPickerSelection(WPARAM wParam)
{
    const auto* pNotification = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam);
    // Selections that are not final are ignored, so the value changes once per completed pick.
    if (pNotification == nullptr || !pNotification->m_bFinal || IsReadOnly())
        return;
    const COleDateTime& dtPicked = pNotification->m_dtBegin;
    // When either side has no valid date there is no pair of date and time to combine, so the
    // picked value is taken as it is and the field selection is cleared.
    if (dtPicked.GetStatus() != COleDateTime::valid || m_dtValue.GetStatus() != COleDateTime::valid)
    {
        SetDateTimeValue(dtPicked, true);
        SelectItem(nullptr);
        return;
    }
    // Only the date is taken from the calendar and the time of day is kept: March 20 picked at
    // March 5, 14:30:00 gives March 20, 14:30:00.
    SetDateTime(dtPicked.GetYear(), dtPicked.GetMonth(), dtPicked.GetDay(), m_dtValue.GetHour(), m_dtValue.GetMinute(),
                m_dtValue.GetSecond(), true);
}

LRESULT CExtDateTimeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registered messages get their numbers at run time, so they cannot be case labels and are
    // tested before the switch. The popup calendar reports back to this window through these two.
    if (ExtIsRegisteredMessage(message, CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent))
    {
        OnPopupInitContent(reinterpret_cast<CExtPopupInplaceDatePicker*>(wParam));
        return 0;
    }
    if (ExtIsRegisteredMessage(message, CExtDatePickerWnd::g_nMsgSelectionNotification))
    {
        OnPickerSelection(wParam);
        return 0;
    }
    switch (message)
    {
    case WM_KILLFOCUS:
    {
        // The base handles the loss of focus before the fields are refreshed, since the refresh
        // overwrites what was typed. A month field left at 0 then shows the month of the value
        // again.
        const LRESULT lResult = CExtDurationWnd::WindowProc(message, wParam, lParam);
        SyncItemsFromDateTime(true);
        return lResult;
    }
    case WM_KEYDOWN:
        if (OnDateTimeKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    default:
        break;
    }
    return CExtDurationWnd::WindowProc(message, wParam, lParam);
}
