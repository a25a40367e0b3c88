/*
 * Keeps one OLE automation date with its status in a grid cell and carries it between text,
 * variants, archives, an in-place editor and a calendar popup. The status decides whether there is
 * a value, so display, ordering, stepping and the calendar test it before they use the number.
 * Edits ask OnValueChanging before the store, and a date that was stored is reported to
 * OnValueChanged; loading, Assign and ResetValue write the members directly. The calendar reaches
 * the cell through two callbacks that act only while g_pCellMenuTracking points to it, so
 * TrackDropDownPopup must set that shared pointer before the popup runs.
 */
#include "toolkit/grid/cells/grid_cell_date_time.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/editors/grid_inplace_date_time.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"

#include <cmath>
#include <cstring>

// The runtime class made here is what DYNAMIC_DOWNCAST tests in Assign and CompareEx. Serialize
// never asks the archive for its schema, so a change to the stored fields needs a new number here
// and a branch there for older records.
IMPLEMENT_SERIAL(CExtGridCellDateTime, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

// The OLE automation date range.
constexpr double kDateTimeMin = -657434.0;
// Days count from 30 December 1899, so the lower bound is 1 January 100 and this one is 31
// December 9999. The fraction reaches into the last second of that day: 0.99999 of 86400 seconds
// is about 86399.
constexpr double kDateTimeMax = 2958465.99999;
constexpr int kLocaleItemLength = 64;

CString DateTimeLocaleItem(LCTYPE nType)
{
    // One character more than the length passed on, so the terminator written below has a place
    // even when all 64 characters are filled.
    TCHAR szBuffer[kLocaleItemLength + 1] = {};
    if (g_ResourceManager->GetLocaleInfo(nType, szBuffer, kLocaleItemLength) <= 0)
        szBuffer[0] = '\0';
    szBuffer[kLocaleItemLength] = '\0';
    return CString(szBuffer);
}

// Replaces the first occurrence of a pattern.
void ReplaceFirst(CString& strText, LPCTSTR pszPattern, LPCTSTR pszWith)
{
    const int nAt = strText.Find(pszPattern);
    if (nAt >= 0)
        strText = strText.Left(nAt) + pszWith + strText.Mid(nAt + int(std::strlen(pszPattern)));
}

// Called by the popup with the cookie that TrackDropDownPopup set. Only the pointer is compared at
// first; the cell is not touched unless it is still the tracked one.
bool DatePickerInitContent(CExtPopupInplaceDatePicker& wndPicker, void* pCookie)
{
    auto* pCell = static_cast<CExtGridCellDateTime*>(pCookie);
    if (CExtGridCell::g_pCellMenuTracking != pCell)
        return false;
    pCell->OnInitDatePicker(wndPicker);
    return true;
}

// Same cookie rule as DatePickerInitContent: a pick that arrives when another cell, or none, is
// tracked is answered with false and changes nothing.
bool DatePickerSelection(WPARAM wParamNotification, void* pCookie)
{
    auto* pCell = static_cast<CExtGridCellDateTime*>(pCookie);
    if (CExtGridCell::g_pCellMenuTracking != pCell)
        return false;
    return pCell->OnDatePickerSelection(wParamNotification);
}

} // namespace

CExtGridCellDateTime::CExtGridCellDateTime(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_nMode(kDateAndTime), m_nHourFormat(kHourByLocale),
      m_dtValue(COleDateTime::GetCurrentTime())
{
    // SetStatus changes the status alone, so the current time stays in m_dt behind a null value.
    // Code that reads the number must look at the status first.
    m_dtValue.SetStatus(COleDateTime::null);
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
}

CExtGridCell* CExtGridCellDateTime::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellDateTime::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order date, mode, hour format is the record's layout and must match the reads below.
        ar << m_dtValue;
        ar << DWORD(m_nMode) << DWORD(m_nHourFormat);
        return;
    }
    // The record is read into locals first. CArchive reports a short or broken archive by an
    // exception, and then the date, mode and hour format keep their old values, though the base
    // part has already been loaded.
    COleDateTime dtValue;
    DWORD dwMode = 0, dwHourFormat = 0;
    ar >> dtValue;
    ar >> dwMode >> dwHourFormat;
    m_dtValue = dtValue;
    m_nMode = INT(dwMode);
    m_nHourFormat = INT(dwHourFormat);
}

void CExtGridCellDateTime::Assign(const CExtGridCell& other)
{
    // Assigning a cell to itself must stop here, before the base class starts copying.
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    // The const_cast only serves DYNAMIC_DOWNCAST, which takes a non-const pointer; the other cell
    // is not changed.
    if (const CExtGridCellDateTime* pOther = DYNAMIC_DOWNCAST(CExtGridCellDateTime, const_cast<CExtGridCell*>(&other)))
    {
        m_dtValue = pOther->m_dtValue;
        m_nMode = pOther->m_nMode;
        m_nHourFormat = pOther->m_nHourFormat;
        return;
    }
    // Another kind of cell has no date to give, so the state a new cell starts with is restored
    // instead of keeping the old date beside the newly copied base data.
    m_dtValue = COleDateTime::GetCurrentTime();
    m_dtValue.SetStatus(COleDateTime::null);
    m_nMode = kDateAndTime;
    m_nHourFormat = kHourByLocale;
}

int CExtGridCellDateTime::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellDateTime* pOther = DYNAMIC_DOWNCAST(CExtGridCellDateTime, const_cast<CExtGridCell*>(&other)))
    {
        const bool bThisValid = m_dtValue.GetStatus() == COleDateTime::valid;
        const bool bOtherValid = pOther->m_dtValue.GetStatus() == COleDateTime::valid;
        // A cell with a valid date ranks above one without. Past this test both are valid or
        // neither is, so the operators below never compare a null or invalid date. Equal dates,
        // and two cells without one, are left to the base class to order.
        if (bThisValid != bOtherValid)
            return bThisValid ? 1 : -1;
        if (bThisValid)
        {
            if (m_dtValue < pOther->m_dtValue)
                return -1;
            if (m_dtValue > pOther->m_dtValue)
                return 1;
        }
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// Mode and hour format survive a reset. Neither OnValueChanging nor OnValueChanged is called, so
// an override cannot refuse it.
void CExtGridCellDateTime::ResetValue()
{
    m_dtValue = COleDateTime::GetCurrentTime();
    m_dtValue.SetStatus(COleDateTime::null);
    CExtGridCellEx::ResetValue();
}

// Cuts the field's run of letters, then one separator, working on the format string in place. With
// "/" as separator, removing y from "M/d/yyyy" gives "M/d/" and then "M/d"; removing M gives
// "/d/yyyy" and then "d/yyyy".
void CExtGridCellDateTime::RemoveFormatField(CString& strFormat, TCHAR chLetter, LPCTSTR pszSeparator)
{
    // The start is searched in the given case only, while the run continues over both cases.
    // GetText therefore asks for h and H separately.
    const int nStart = strFormat.Find(chLetter);
    if (nStart < 0)
        return;
    const TCHAR chLower = TCHAR(::tolower(static_cast<unsigned char>(chLetter)));
    int nEnd = nStart;
    while (nEnd < strFormat.GetLength() && TCHAR(::tolower(static_cast<unsigned char>(strFormat[nEnd]))) == chLower)
        ++nEnd;
    strFormat.Delete(nStart, nEnd - nStart);
    if (pszSeparator == nullptr || *pszSeparator == '\0')
        return;
    const CString strSeparator(pszSeparator);
    // The nearest separator before the field goes with it.
    const CString strBefore = strFormat.Left(nStart);
    int nSeparator = -1;
    // Ends with the last separator before the field. The text before nStart was not moved by the
    // deletion, so the index also holds in strFormat.
    for (int nAt = strBefore.Find(strSeparator); nAt >= 0; nAt = strBefore.Find(strSeparator, nAt + 1))
        nSeparator = nAt;
    if (nSeparator >= 0)
    {
        // Blanks between the separator and the field go too: with "." as separator, "d. MM. yyyy"
        // without y is first "d. MM. ", then positions 5 and 6 are cut, leaving "d. MM".
        strFormat.Delete(nSeparator, nStart - nSeparator);
        return;
    }
    // A field with nothing before it takes the separator that follows it,
    // so that the format does not start with a blank or a separator.
    if (strFormat.Mid(nStart, strSeparator.GetLength()) == strSeparator)
        strFormat.Delete(nStart, strSeparator.GetLength());
}

bool CExtGridCellDateTime::IsFieldShown(int nField) const
{
    // Every EField value lies between 0 and 6 and is shown, so GetText drops a field on this
    // answer only when a derived class overrides the method.
    return nField != 7 && nField != 8;
}

void CExtGridCellDateTime::GetText(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined() || m_dtValue.GetStatus() != COleDateTime::valid)
        return;
    CString strTimeFormat = DateTimeLocaleItem(LOCALE_STIMEFORMAT);
    CString strDateFormat = DateTimeLocaleItem(LOCALE_SSHORTDATE);
    const CString strTimeSeparator = DateTimeLocaleItem(LOCALE_STIME);
    const CString strDateSeparator = DateTimeLocaleItem(LOCALE_SDATE);
    // An explicit hour format wins over the locale. LOCALE_ITIME is "0" for a 12-hour clock, and
    // any other answer counts as 24-hour.
    const bool b24Hour =
        m_nHourFormat == kHour24 || (m_nHourFormat == kHourByLocale && DateTimeLocaleItem(LOCALE_ITIME) != "0");
    // In Windows time pictures h counts to 12 and H to 23. Replacing each letter keeps the length
    // of the run, so "hh:mm" becomes "HH:mm" and retains its leading zero; 14:05 then reads 14:05
    // instead of 02:05.
    if (b24Hour)
        strTimeFormat.Replace('h', 'H');
    else
        strTimeFormat.Replace('H', 'h');
    const bool bDate = m_nMode == kDateAndTime || m_nMode == kDateOnly;
    const bool bTime = m_nMode == kDateAndTime || m_nMode == kTimeOnly;
    if (bDate)
    {
        if (!IsFieldShown(kFieldYear))
            RemoveFormatField(strDateFormat, 'y', strDateSeparator);
        if (!IsFieldShown(kFieldMonth))
            RemoveFormatField(strDateFormat, 'M', strDateSeparator);
        if (!IsFieldShown(kFieldDay))
            RemoveFormatField(strDateFormat, 'd', strDateSeparator);
    }
    if (bTime)
    {
        if (!IsFieldShown(kFieldHour))
        {
            RemoveFormatField(strTimeFormat, 'h', strTimeSeparator);
            RemoveFormatField(strTimeFormat, 'H', strTimeSeparator);
        }
        if (!IsFieldShown(kFieldMinute))
            RemoveFormatField(strTimeFormat, 'm', strTimeSeparator);
        if (!IsFieldShown(kFieldSecond))
            RemoveFormatField(strTimeFormat, 's', strTimeSeparator);
        // A 24-hour time needs no AM/PM mark. The separator here is a blank, not the time
        // separator, so "H:mm:ss tt" becomes "H:mm:ss" with no blank left at the end.
        if (!IsFieldShown(kFieldDesignator) || b24Hour)
            RemoveFormatField(strTimeFormat, 't', " ");
    }
    SYSTEMTIME st = {};
    m_dtValue.GetAsSystemTime(st);
    CString strTime, strDate;
    if (bTime)
    {
        TCHAR szBuffer[kLocaleItemLength + 1] = {};
        if (g_ResourceManager->GetTimeFormat(0, &st, strTimeFormat, szBuffer, kLocaleItemLength) > 0)
            strTime = szBuffer;
        else
            strTime = m_dtValue.Format(VAR_TIMEVALUEONLY, LANG_USER_DEFAULT);
    }
    if (bDate)
    {
        TCHAR szBuffer[kLocaleItemLength + 1] = {};
        if (g_ResourceManager->GetDateFormat(0, &st, strDateFormat, szBuffer, kLocaleItemLength) > 0)
        {
            strDate = szBuffer;
        }
        else
        {
            // Fills in the format by hand when the date formatter fails. Longer patterns go first,
            // or "d" would take half of "dd". For 5 March 2024, "M/d/yyyy" becomes "M/5/yyyy",
            // "3/5/yyyy" and finally "3/5/2024".
            strDate = strDateFormat;
            CString strPart;
            strPart.Format("%02d", int(st.wDay));
            ReplaceFirst(strDate, "dd", strPart);
            strPart.Format("%d", int(st.wDay));
            ReplaceFirst(strDate, "d", strPart);
            strPart.Format("%02d", int(st.wMonth));
            ReplaceFirst(strDate, "MM", strPart);
            strPart.Format("%d", int(st.wMonth));
            ReplaceFirst(strDate, "M", strPart);
            strPart.Format("%04d", int(st.wYear));
            ReplaceFirst(strDate, "yyyy", strPart);
            ReplaceFirst(strDate, "yy", strPart.Right(2));
            strPart.Format("%d", int(st.wYear));
            ReplaceFirst(strDate, "y", strPart);
        }
    }
    if (m_nMode == kDateOnly)
        strText = strDate;
    else if (m_nMode == kTimeOnly)
        strText = strTime;
    else
        strText = strDate + "  " + strTime;
}

void CExtGridCellDateTime::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    COleDateTime dtParsed;
    // A null pointer or text that does not parse leaves the old value in place, and the caller
    // gets no sign of it.
    if (pszText != nullptr && dtParsed.ParseDateTime(pszText, 0, LANG_USER_DEFAULT))
        SetDateTime(dtParsed);
}

void CExtGridCellDateTime::GetVariant(VARIANT& varValue) const
{
    ::VariantInit(&varValue);
    // VariantInit has already set VT_EMPTY, which is why the null status needs no case of its own.
    switch (m_dtValue.GetStatus())
    {
    case COleDateTime::valid:
        varValue.vt = VT_DATE;
        varValue.date = m_dtValue.m_dt;
        break;
    case COleDateTime::invalid:
        varValue.vt = VT_ERROR;
        varValue.scode = 0;
        break;
    default:
        break;
    }
}

void CExtGridCellDateTime::SetDateTime(const COleDateTime& dtValue)
{
    // The old value is copied because m_dtValue is overwritten before OnValueChanged receives
    // both.
    const COleDateTime dtOld = m_dtValue;
    if (!OnValueChanging(dtOld, dtValue))
        return;
    m_dtValue = dtValue;
    OnValueChanged(dtOld, dtValue);
}

int CExtGridCellDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    COleDateTime dtNew;
    // Parts that form no date, such as 30 February, leave dtNew invalid with a nonzero status.
    // That invalid value is still offered to OnValueChanging and stored, but OnValueChanged is
    // skipped, so the undefined bit is not cleared.
    const int nStatus = dtNew.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    const COleDateTime dtOld = m_dtValue;
    if (!OnValueChanging(dtOld, dtNew))
        return 0;
    m_dtValue = dtNew;
    if (nStatus == 0)
        OnValueChanged(dtOld, dtNew);
    return nStatus;
}

// Override point for refusing an edit. It runs before m_dtValue is written, so on false the
// callers leave the old value untouched.
bool CExtGridCellDateTime::OnValueChanging(const COleDateTime&, const COleDateTime&)
{
    return true;
}

bool CExtGridCellDateTime::OnValueChanged(const COleDateTime&, const COleDateTime&)
{
    // An override has to call this one, or a cell that was undefined stays so and GetText keeps
    // returning an empty text. The callers in this class ignore the result.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return true;
}

bool CExtGridCellDateTime::SteppedValue(bool bUp, COleDateTime& dtResult) const
{
    if (m_dtValue.GetStatus() != COleDateTime::valid)
        return false;
    // Before 30 December 1899 the fraction counts forwards from a negative
    // day: the day steps, the time of day stays.
    const double dValue = m_dtValue.m_dt;
    // Rounding towards zero splits off the day on both sides of day 0: -1.25 is day -1 with 0.25,
    // that is 29 December 1899, 06:00.
    const double dDay = dValue < 0 ? std::ceil(dValue) : std::floor(dValue);
    const double dTime = std::fabs(dValue - dDay);
    const double dNewDay = dDay + (bUp ? 1.0 : -1.0);
    // The time is put back with the sign of the new day. Stepping 0.25 down gives day -1 and so
    // -1.25, still 06:00; plain subtraction would give -0.75, which reads as 18:00 on day 0.
    const double dNew = dNewDay < 0 ? dNewDay - dTime : dNewDay + dTime;
    if (dNew < kDateTimeMin || dNew > kDateTimeMax)
        return false;
    dtResult = COleDateTime(dNew);
    return dtResult.GetStatus() == COleDateTime::valid;
}

// Looks only at the value's status and range. Whether the cell is invisible, empty or undefined is
// tested in CanIncrementValue and CanDecrementValue, not here.
bool CExtGridCellDateTime::StepValue(bool bUp)
{
    COleDateTime dtNew;
    if (!SteppedValue(bUp, dtNew))
        return false;
    const COleDateTime dtOld = m_dtValue;
    if (!OnValueChanging(dtOld, dtNew))
        return false;
    m_dtValue = dtNew;
    OnValueChanged(dtOld, dtNew);
    return true;
}

bool CExtGridCellDateTime::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        // Once the grid sets bHandled its answer is final, and the cell's own state is not
        // consulted. The other three step methods follow the same pattern.
        const bool bAnswer = pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    COleDateTime dtNew;
    // Makes a trial step and drops the result, so the answer follows the same range check as the
    // real step. OnValueChanging is not asked, so an override may still refuse a step that was
    // allowed here.
    return !IsInvisible() && !IsEmpty() && !IsUndefined() && SteppedValue(true, dtNew);
}

bool CExtGridCellDateTime::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    COleDateTime dtNew;
    return !IsInvisible() && !IsEmpty() && !IsUndefined() && SteppedValue(false, dtNew);
}

bool CExtGridCellDateTime::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return StepValue(true);
}

bool CExtGridCellDateTime::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return StepValue(false);
}

HWND CExtGridCellDateTime::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                       LONG nLastEditedRowNo)
{
    // The null grid must be caught here because it is dereferenced in the call below.
    if (IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0 || pGrid == nullptr)
        return nullptr;
    return BeginCellInplaceEditor<CExtGridInplaceDateTime>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                           nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                           rcEditor, nLastEditedColNo, nLastEditedRowNo);
}

void CExtGridCellDateTime::ApplyEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                               LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                               const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                               const COleDateTime& dtValue, bool bSave)
{
    if (bSave)
        SetDateTime(dtValue);
    // The grid is told even when nothing is saved or OnValueChanging refused the value. dtValue is
    // therefore what was edited, and not necessarily what the cell now holds.
    if (pGrid != nullptr)
        pGrid->HookDateTimeEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                  rcCellExtra, rcCell, rcEditor, dtValue, bSave);
}

DWORD CExtGridCellDateTime::GetDatePickerStyle() const
{
    return 0x1e1f;
}

void CExtGridCellDateTime::OnInitDatePicker(CExtPopupInplaceDatePicker& wndPicker)
{
    if (m_dtValue.GetStatus() != COleDateTime::valid)
    {
        wndPicker.SelectionClear(false);
        return;
    }
    // Start and end are the same date, so the selection covers a single day.
    wndPicker.SetSelection(m_dtValue, m_dtValue, false, false);
    wndPicker.EnsureVisible(m_dtValue, false);
}

bool CExtGridCellDateTime::OnDatePickerSelection(WPARAM wParamNotification)
{
    const auto* pNotification = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParamNotification);
    // Interim notifications are turned away; only a final pick reaches the cell.
    if (pNotification == nullptr || !pNotification->m_bFinal)
        return false;
    const COleDateTime& dtPicked = pNotification->m_dtBegin;
    // Without two valid dates there is nothing to combine, so the picked value is taken whole,
    // even a null or invalid one.
    if (dtPicked.GetStatus() != COleDateTime::valid || m_dtValue.GetStatus() != COleDateTime::valid)
    {
        SetDateTime(dtPicked);
        return true;
    }
    // The picker supplies the day and the cell keeps its time: a cell at 14:30:15 given 12 May
    // becomes 12 May, 14:30:15.
    SetDateTime(dtPicked.GetYear(), dtPicked.GetMonth(), dtPicked.GetDay(), m_dtValue.GetHour(), m_dtValue.GetMinute(),
                m_dtValue.GetSecond());
    return true;
}

bool CExtGridCellDateTime::TrackDropDownPopup(CExtGridCellActionContext& context)
{
    if (context.m_nReason != CExtGridCellActionContext::REASON_DROP_DOWN)
        return CExtGridCellEx::TrackDropDownPopup(context);
    CExtGridWnd* pGrid = context.m_pGrid;
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    // The window is needed for painting, for coordinates and as the popup's parent, so without it
    // the drop-down is reported as not handled.
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return false;
    CellGridFocusAndSelect(pGrid, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType);
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    ::UpdateWindow(hWndGrid);
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupDatePickerMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        // An object of another class is released here, and deleting null does nothing. This method
        // owns the popup until TrackPopupMenu is called and must delete it on each earlier exit.
        delete pMade;
        return true;
    }
    if (!pPopup->InitPopupMenu(hWndGrid))
    {
        delete pPopup;
        return true;
    }
    pPopup->SetDatePickerParameters(0, 1, 1, CExtPopupDatePickerMenuWnd::DEFAULT_PICKER_WINDOW_STYLE,
                                    GetDatePickerStyle());
    pPopup->m_pCbSelection = DatePickerSelection;
    pPopup->m_pSelectionCookie = this;
    pPopup->m_pCbInitContent = DatePickerInitContent;
    pPopup->m_pInitContentCookie = this;
    // The popup hangs from the cell's lower right corner, aligned to the right. The corner is in
    // the grid's client coordinates and must be converted, as the popup is placed on the screen.
    CPoint ptTrack(context.m_rcCell.right, context.m_rcCell.bottom);
    ::ClientToScreen(hWndGrid, &ptTrack);
    const CRect rcExclude(ptTrack, ptTrack);
    // Has to be set before tracking starts, since both callbacks refuse to work for a cell that is
    // not the tracked one.
    g_pCellMenuTracking = this;
    const bool bTracked = pPopup->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP | TPMX_RIGHTALIGN, ptTrack.x, ptTrack.y,
                                                 &rcExclude, this, nullptr, nullptr, true);
    if (!bTracked)
    {
        // Cleared only if it still points to this cell, so that a popup opened meanwhile for
        // another cell keeps its tracking.
        if (g_pCellMenuTracking == this)
            g_pCellMenuTracking = nullptr;
        return true;
    }
    // Messages are handled while the popup is open, so the grid window may be gone or the tracking
    // may have moved on. In that case neither the grid nor the cell's members are used again.
    if (!::IsWindow(hWndGrid) || g_pCellMenuTracking != this)
        return true;
    g_pCellMenuTracking = nullptr;
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    // Reached after every tracked popup, whether or not a day was picked; the new value itself was
    // already stored by OnDatePickerSelection.
    pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType,
                                  false);
    OnPopupListBoxClosedOK(context);
    return true;
}

bool CExtGridCellDateTime::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F4 && (GetStyle() & EGCS_READ_ONLY) == 0 && pGrid != nullptr)
    {
        bool bEnabled = false;
        // With the button absent or disabled, F4 is passed to the base class like any other key.
        if (QueryButtonInfo(BUTTON_DROPDOWN, pGrid, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled)
        {
            // Editing ends before the click is sent, because the calendar starts from m_dtValue
            // and not from what the editor shows. A window that is not this cell's editor class is
            // left alone.
            if (auto* pEditor = dynamic_cast<CExtGridInplaceDateTime*>(CWnd::FromHandlePermanent(hWndEditor)))
                pEditor->EndEdit(true, VK_F4);
            OnButtonClicked(pGrid, BUTTON_DROPDOWN, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                            nColType, nRowType);
            return true;
        }
    }
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}
