// CExtGridCellDuration: a span of days, hours, minutes and seconds (days
// with a status), shown as whole seconds "d Days hh:mm:ss" with its hidden
// fields dropped, stepped by one day and edited in a field editor. Valid
// spans lie within +-3615897 days; a negative span is stored as 0.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtGridCellDuration : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDuration)
public:
    // The fields of IsFieldShown.
    enum EField
    {
        kFieldDays = 1,
        kFieldHours = 2,
        kFieldMinutes = 3,
        kFieldSeconds = 4,
    };
    static constexpr double kMaxDays = 3615897.0;
    static constexpr INT kDefaultUpperLimit = 0x7ffffffe;

    // 0 days, valid; option bits clear; the default upper limit; the
    // drop-down button.
    explicit CExtGridCellDuration(CExtGridDataProvider* pDataProvider = nullptr);
    // The lower layers' record, then the span, the option bit and the upper
    // limit.
    void Serialize(CArchive& ar) override;
    // From another duration cell its span, option bits and upper limit, else
    // the defaults.
    void Assign(const CExtGridCell& other) override;
    // Against another duration cell, both valid: by value; then the lower
    // layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // 0 days, valid.
    void ResetValue() override;

    // Empty for an invisible, empty or undefined cell and for a span that is
    // not valid.
    void GetText(CString& strText) const override;
    // A decimal number of days; outside the range an invalid span.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    // VT_R8 of the whole seconds, VT_ERROR (code 0) for an invalid span,
    // VT_EMPTY for null.
    void GetVariant(VARIANT& varValue) const override;
    // The grid's hooks first; one day within the range (not below 0).
    bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const override;
    bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // No editor for an invisible cell or one without in-place editing; the
    // grid's editor first.
    HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                     LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                     const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1) override;
    // Storing: SetDuration; then the grid's HookDurationEdited.
    void ApplyEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditor, const COleDateTimeSpan& spanValue, bool bSave) override;

    // ---- own operations, in slot order -------------------------------------------
    // Whether a field (EField) is shown: every one.
    virtual bool IsFieldShown(int nField) const;
    // Asked before a value changes (true allows it); told after.
    virtual bool OnValueChanging(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);
    // Clears the undefined bit.
    virtual bool OnValueChanged(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);

    // A valid negative span becomes 0; stored unless OnValueChanging refuses.
    void SetDuration(const COleDateTimeSpan& spanValue);
    const COleDateTimeSpan& GetDuration() const { return m_spanValue; }
    // Whole seconds of a span in days, rounded half away from zero.
    static LONGLONG RoundDaysToSeconds(double dDays);
    BYTE GetOptions() const { return m_nOptions; }
    void SetOptions(BYTE nOptions) { m_nOptions = nOptions; }
    INT GetUpperLimit() const { return m_nUpperLimit; }
    void SetUpperLimit(INT nLimit) { m_nUpperLimit = nLimit; }

private:
    bool StepValue(bool bUp);

    COleDateTimeSpan m_spanValue;
    BYTE m_nOptions;
    INT m_nUpperLimit;
};
