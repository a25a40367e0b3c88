// CExtDateTimeWnd: the field editor specialised for a calendar date and a
// time of day. Its fields follow the user's locale (date order, separators,
// AM/PM designators and their place, leading zeros, century format); a mode
// chooses which of them show. Digits, keys, the wheel, the spin buttons and
// the clipboard edit the value within the date range, and F4 or the
// drop-down button opens a month calendar in a popup. Every change is
// announced with g_nMsgChangingNotification (the base's record), before it
// (a negative reply vetoes it) and after it.
#pragma once

#include "toolkit/pickers/duration_wnd.h"

class CExtPopupInplaceDatePicker;

class CExtDateTimeWnd : public CExtDurationWnd
{
    DECLARE_DYNCREATE(CExtDateTimeWnd)
public:
    // Which fields show (the hour, minute and second fields go together).
    enum eMode : int
    {
        MODE_DATE_TIME = 0,             // year, month number, day, time
        MODE_TIME = 1,                  // time only
        MODE_DATE = 2,                  // year, month number, day
        MODE_DATE_SHORT_MONTH = 3,      // year, abbreviated month name, day
        MODE_DATE_MONTH_NAME = 4,       // year, full month name, day
        MODE_DATE_TIME_SHORT_MONTH = 5, // mode 3 with the time
        MODE_DATE_TIME_MONTH_NAME = 6,  // mode 4 with the time
    };
    // The hour format.
    enum eTimeFormat : int
    {
        TIME_FORMAT_12_HOUR = 0,
        TIME_FORMAT_24_HOUR = 1,
        TIME_FORMAT_LOCALE = 2,
    };
    static constexpr DWORD DEFAULT_DATE_PICKER_STYLE = 0x1E1F;

    // "CExtDateTimeWnd::g_nMsgChangingNotification".
    static UINT g_nMsgChangingNotification;

    // The value is null: the editor shows no fields until one is set.
    CExtDateTimeWnd();
    ~CExtDateTimeWnd() override;

    COleDateTime GetDateTimeValue() const { return m_dtValue; }
    // Clamps a valid value into the range; a value that clamps to the
    // current one changes nothing and notifies nobody.
    void SetDateTimeValue(const COleDateTime& dt, bool bRepaintNow = true);
    // Nothing when the parts form no valid date.
    void SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond, bool bRepaintNow = true);
    int GetDateTimeMode() const { return m_nMode; }
    void SetDateTimeMode(int nMode);
    int GetTimeFormatMode() const { return m_nTimeFormat; }
    void SetTimeFormatMode(int nTimeFormat);
    // Either pointer may be null; a null bound reads as 100-01-01 00:00:00
    // and 9999-12-31 00:00:00. The range has no setter.
    void GetRange(COleDateTime* pMin, COleDateTime* pMax) const;
    // The days of the month; 0 when its first day is no valid date.
    static int GetDaysInMonth(int nYear, int nMonth);

    // ---- overrides and additions ------------------------------------------

    bool IsDropDownButtonVisible() const override;
    ITEM_INFO* AddYearItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr) override;
    ITEM_INFO* AddMonthItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr) override;
    ITEM_INFO* AddMonthShortNameItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr) override;
    ITEM_INFO* AddMonthNameItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr) override;
    ITEM_INFO* AddDesignatorItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr) override;
    void StepSelectedItem(int nDelta) override;
    void SetValueStatus(int nStatus) override;
    int GetValueStatus() const override;
    bool InitItems() override;
    void SyncItemsFromValue() override;
    void BuildDefaultItems() override;
    CString GetItemText(const ITEM_INFO* pItem) const override;
    void OnSelectionChanged() override;
    void OnItemEditFinished() override;
    void OnDigitTyped(UINT nDigit) override;
    bool ShowDropDown() override;
    virtual void ApplyDateTimeMode();
    virtual DWORD GetDatePickerStyle() const;
    // The fields take the value's parts; false unless every field exists.
    virtual bool SyncItemsFromDateTime(bool bRepaintNow);
    virtual bool Is24HourFormat() const;
    virtual bool OnDateTimeChanging(const COleDateTime& dtOld, const COleDateTime& dtNew);
    virtual bool OnDateTimeChanged(const COleDateTime& dtOld, const COleDateTime& dtNew);

protected:
    // The parts of the value.
    struct Parts
    {
        int nYear, nMonth, nDay, nHour, nMinute, nSecond;
    };
    Parts GetParts() const;
    bool SetParts(const Parts& parts, bool bRepaintNow);
    void GetRangeYears(int& nMinYear, int& nMaxYear) const;
    static void ReduceDay(Parts& parts);
    static bool IsMonthType(int nType);
    // Whether the mode shows the field type.
    bool IsShownByMode(int nType) const;
    bool OnDateTimeKeyDown(UINT nChar);
    void HomeEnd(bool bEnd);
    void PasteDateTime();
    void OnPopupInitContent(CExtPopupInplaceDatePicker* pPicker);
    void OnPickerSelection(WPARAM wParam);

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_nMode;
    int m_nTimeFormat;
    COleDateTime m_dtValue;
    COleDateTime m_dtMin;
    COleDateTime m_dtMax;
    DWORD m_dwDatePickerStyle;
};
