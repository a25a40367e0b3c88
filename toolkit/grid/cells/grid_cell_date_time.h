// CExtGridCellDateTime: a date and/or a time of day (an OLE automation date
// with its status) shown in the locale's formats, stepped by one day,
// edited in a field editor and chosen in a calendar popup. Every
// constructor adds the drop-down button.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtPopupInplaceDatePicker;

class CExtGridCellDateTime : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDateTime)
public:
    // Display modes.
    enum EMode
    {
        kDateAndTime = 0,
        kTimeOnly = 1,
        kDateOnly = 2,
    };
    // Hour formats.
    enum EHourFormat
    {
        kHour12 = 0,
        kHour24 = 1,
        kHourByLocale = 2,
    };
    // The fields of IsFieldShown.
    enum EField
    {
        kFieldYear = 0,
        kFieldMonth = 1,
        kFieldDay = 2,
        kFieldHour = 3,
        kFieldMinute = 4,
        kFieldSecond = 5,
        kFieldDesignator = 6,
    };

    // The current time with the null status, mode 0, hour format 2.
    explicit CExtGridCellDateTime(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the date, the mode and the hour format.
    void Serialize(CArchive& ar) override;
    // From another date-time cell its value, mode and hour format, else the
    // current time (null), 0 and 2.
    void Assign(const CExtGridCell& other) override;
    // Against another date-time cell: a date that is not valid first, two
    // valid ones by value; then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The current time with the null status.
    void ResetValue() override;

    // Empty for an invisible, empty or undefined cell and for a value that
    // is not valid; else date and/or time in the locale's formats.
    void GetText(CString& strText) const override;
    // A text that parses as a date and time becomes the value; any other
    // changes nothing.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // VT_DATE, VT_ERROR (code 0) for an invalid value, VT_EMPTY for null.
    void GetVariant(VARIANT& varValue) const override;
    // The grid's hooks first; a valid value steps by one day while the
    // result stays a valid date.
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // No editor for an invisible cell or one without in-place editing; the
    // grid's editor first.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // F4 with an enabled drop-down button (not read-only) ends editing and
    // opens the calendar; the rest goes to the base.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;
    // Storing: SetDateTime; then the grid's HookDateTimeEdited.
    void ApplyEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditor, const COleDateTime& dtValue, bool bSave) override;
    // The calendar popup for reason 1; other reasons go to the base.
    bool TrackDropDownPopup(CExtGridCellActionContext& context) override;

    // ---- own operations, in slot order -------------------------------------------
    // Whether a field (EField) is shown: every one.
    virtual bool IsFieldShown(int nField) const;
    // A value that is not valid clears the picker's selection; a valid one
    // is selected and scrolled into view.
    virtual void OnInitDatePicker(CExtPopupInplaceDatePicker& wndPicker);
    // A final pick: the picked day with the cell's time of day (the picked
    // value whole when either is not valid).
    virtual bool OnDatePickerSelection(WPARAM wParamNotification);
    // The calendar's style.
    virtual DWORD GetDatePickerStyle() const;
    // Asked before a value changes (true allows it); told after.
    virtual bool OnValueChanging(const COleDateTime& dtOld, const COleDateTime& dtNew);
    // Clears the undefined bit.
    virtual bool OnValueChanged(const COleDateTime& dtOld, const COleDateTime& dtNew);

    // Stores a value unless OnValueChanging refuses.
    void SetDateTime(const COleDateTime& dtValue);
    // The parts as a date: answers 0 when stored valid, 1 when the parts
    // make no date (stored invalid), 0 when refused.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
    const COleDateTime& GetDateTime() const { return m_dtValue; }
    INT GetMode() const { return m_nMode; }
    void SetMode(INT nMode) { m_nMode = nMode; }
    INT GetHourFormat() const { return m_nHourFormat; }
    void SetHourFormat(INT nFormat) { m_nHourFormat = nFormat; }
    // Removes the first run of a field letter (either case) and one
    // separator: the nearest one before it, or, for a field with none
    // before it, the one that follows it.
    static void RemoveFormatField(CString& strFormat, TCHAR chLetter, LPCTSTR pszSeparator);

private:
    // The value one day later or earlier (false: not a valid date).
    bool SteppedValue(bool bUp, COleDateTime& dtResult) const;
    bool StepValue(bool bUp);

    INT m_nMode;
    INT m_nHourFormat;
    COleDateTime m_dtValue;
};
