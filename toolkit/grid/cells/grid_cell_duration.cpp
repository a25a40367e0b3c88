/*
 * Keeps a length of time as a number of days with a status, and turns it into display text, a
 * variant of seconds, an archive record and a sort order. SetText and a saved edit go through
 * SetDuration, while the one-day steps go through StepValue. Both paths ask OnValueChanging, store
 * the span and then call OnValueChanged, which clears the undefined bit. Loading, Assign and
 * ResetValue write the span directly instead. GetText and GetVariant share RoundDaysToSeconds, so
 * the two agree on the whole second.
 */
#include "toolkit/grid/cells/grid_cell_duration.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/editors/grid_inplace_date_time.h"
#include "toolkit/grid/grid_wnd.h"

#include <cmath>
#include <cstdlib>

// Schema 1 stands for the record layout in Serialize. A change to that layout needs a new number,
// which VERSIONABLE_SCHEMA lets Serialize read back through GetObjectSchema.
IMPLEMENT_SERIAL(CExtGridCellDuration, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kDurationDaysStringId = 30465;

// Both ends are included. A NaN fails both comparisons and so counts as out of range.
bool DurationInRange(double dDays)
{
    return dDays >= -CExtGridCellDuration::kMaxDays && dDays <= CExtGridCellDuration::kMaxDays;
}

} // namespace

CExtGridCellDuration::CExtGridCellDuration(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_spanValue(0.0), m_nOptions(0), m_nUpperLimit(kDefaultUpperLimit)
{
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
}

CExtGridCell* CExtGridCellDuration::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellDuration::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_spanValue;
        // Only bit 0 of the options is archived; the other bits do not survive a round trip into a
        // new cell.
        ar << BYTE((m_nOptions & 1) != 0 ? 1 : 0);
        ar << DWORD(m_nUpperLimit);
        return;
    }
    // The whole record is read into locals first, so an archive exception in the middle leaves the
    // old span, options and limit in place.
    COleDateTimeSpan spanValue;
    BYTE nOption = 0;
    DWORD dwLimit = 0;
    ar >> spanValue;
    ar >> nOption >> dwLimit;
    m_spanValue = spanValue;
    // Replaces bit 0 and keeps the cell's other bits: options 6 with a stored 1 become 7, and
    // options 7 with a stored 0 become 6.
    m_nOptions = BYTE((m_nOptions & ~1) | (nOption != 0 ? 1 : 0));
    m_nUpperLimit = INT(dwLimit);
}

void CExtGridCellDuration::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    // The cast gives null for a cell of another class, which leads to the defaults below, so
    // nothing of this cell's former value stays behind.
    if (const CExtGridCellDuration* pOther = DYNAMIC_DOWNCAST(CExtGridCellDuration, const_cast<CExtGridCell*>(&other)))
    {
        m_spanValue = pOther->m_spanValue;
        m_nOptions = pOther->m_nOptions;
        m_nUpperLimit = pOther->m_nUpperLimit;
        return;
    }
    m_spanValue = COleDateTimeSpan(0.0);
    m_nOptions = 0;
    m_nUpperLimit = kDefaultUpperLimit;
}

int CExtGridCellDuration::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellDuration* pOther = DYNAMIC_DOWNCAST(CExtGridCellDuration, const_cast<CExtGridCell*>(&other)))
    {
        // The spans decide only when both are valid and differ. Equal spans, or one that is not
        // valid, leave the order to the lower layers.
        if (m_spanValue.GetStatus() == COleDateTimeSpan::valid &&
            pOther->m_spanValue.GetStatus() == COleDateTimeSpan::valid)
        {
            if (m_spanValue < pOther->m_spanValue)
                return -1;
            if (m_spanValue > pOther->m_spanValue)
                return 1;
        }
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellDuration::ResetValue()
{
    m_spanValue = COleDateTimeSpan(0.0);
    CExtGridCellEx::ResetValue();
}

LONGLONG CExtGridCellDuration::RoundDaysToSeconds(double dDays)
{
    const double dHalfSecond = 0.5 / 86400.0;
    return LONGLONG((dDays + (dDays < 0 ? -dHalfSecond : dHalfSecond)) * 86400.0);
}

bool CExtGridCellDuration::IsFieldShown(int) const
{
    return true;
}

// Splits the seconds from the largest field down, each shown field taking its whole units and
// leaving the rest. 1.5 days are 129600 seconds: 1 day, rest 43200, then 12, 00 and 00, giving "1
// Days 12:00:00" with the fallback unit. If an override of IsFieldShown hides the days, nothing is
// taken off before the hours and the text is "36:00:00".
void CExtGridCellDuration::GetText(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined() || m_spanValue.GetStatus() != COleDateTimeSpan::valid)
        return;
    // The first shown field counts all the whole units of the fields above
    // it, which passes the 32-bit range long before the largest duration.
    LONGLONG nSeconds = RoundDaysToSeconds(m_spanValue.m_span);
    CString strDays, strHours, strMinutes, strSeconds;
    if (IsFieldShown(kFieldDays))
    {
        CString strUnit;
        // The fallback unit begins with a space because the format puts none between the number
        // and the unit; a resource string has to bring its own.
        if (!g_ResourceManager->LoadString(strUnit, kDurationDaysStringId))
            strUnit = " Days";
        strDays.Format("%lld%s", static_cast<long long>(nSeconds / 86400), strUnit.GetString());
        nSeconds %= 86400;
    }
    if (IsFieldShown(kFieldHours))
    {
        strHours.Format("%02lld", static_cast<long long>(nSeconds / 3600));
        nSeconds %= 3600;
    }
    if (IsFieldShown(kFieldMinutes))
    {
        strMinutes.Format("%02lld", static_cast<long long>(nSeconds / 60));
        nSeconds %= 60;
    }
    if (IsFieldShown(kFieldSeconds))
        strSeconds.Format("%02lld", static_cast<long long>(nSeconds));
    // Joined from the smallest field up, adding a separator only when there is text to its right.
    // Hidden seconds therefore give "12:00" and no trailing colon.
    strText = strSeconds;
    if (!strMinutes.IsEmpty())
        strText = strText.IsEmpty() ? strMinutes : strMinutes + ":" + strText;
    if (!strHours.IsEmpty())
        strText = strText.IsEmpty() ? strHours : strHours + ":" + strText;
    if (!strDays.IsEmpty())
        strText = strText.IsEmpty() ? strDays : strDays + " " + strText;
}

// strtod stops at the first character that does not fit, so "2.5 days" gives 2.5, and null or text
// without a leading number gives 0. The number is days, not the "hh:mm:ss" form that GetText
// produces. Out-of-range input is still passed on, marked invalid, and replaces the old value.
void CExtGridCellDuration::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    const double dDays = pszText != nullptr ? std::strtod(pszText, nullptr) : 0.0;
    COleDateTimeSpan spanNew;
    spanNew.m_span = dDays;
    spanNew.SetStatus(DurationInRange(dDays) ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid);
    SetDuration(spanNew);
}

// Unlike GetText, this looks only at the status of the span and not at the hidden states of the
// cell. VariantInit does not release earlier contents, so varValue must own nothing on entry. A
// null span keeps the VT_EMPTY that VariantInit sets.
void CExtGridCellDuration::GetVariant(VARIANT& varValue) const
{
    ::VariantInit(&varValue);
    switch (m_spanValue.GetStatus())
    {
    case COleDateTimeSpan::valid:
        varValue.vt = VT_R8;
        varValue.dblVal = double(RoundDaysToSeconds(m_spanValue.m_span));
        break;
    case COleDateTimeSpan::invalid:
        varValue.vt = VT_ERROR;
        varValue.scode = 0;
        break;
    default:
        break;
    }
}

void CExtGridCellDuration::SetDuration(const COleDateTimeSpan& spanValue)
{
    // Works on a copy because the argument may be a reference to m_spanValue itself, as
    // GetDuration returns it.
    COleDateTimeSpan spanNew = spanValue;
    if (spanNew.GetStatus() == COleDateTimeSpan::valid && spanNew.m_span < 0)
        spanNew = COleDateTimeSpan(0.0);
    // The old span is copied before the store, since OnValueChanged needs it after m_spanValue has
    // been overwritten.
    const COleDateTimeSpan spanOld = m_spanValue;
    if (!OnValueChanging(spanOld, spanNew))
        return;
    m_spanValue = spanNew;
    OnValueChanged(spanOld, spanNew);
}

bool CExtGridCellDuration::OnValueChanging(const COleDateTimeSpan&, const COleDateTimeSpan&)
{
    return true;
}

bool CExtGridCellDuration::OnValueChanged(const COleDateTimeSpan&, const COleDateTimeSpan&)
{
    // Without this a cell that was undefined would go on showing empty text after it received a
    // value.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return true;
}

bool CExtGridCellDuration::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    if (pGrid != nullptr)
    {
        // The hook's answer counts only if it sets bHandled, and then it is final, even when it is
        // false. The other three step methods follow the same pattern.
        bool bHandled = false;
        const bool bAnswer = pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    // The result of the step is tested, not the present value: 3615896.5 is in range, but one more
    // day gives 3615897.5, so the answer is false.
    return !IsInvisible() && !IsEmpty() && !IsUndefined() && m_spanValue.GetStatus() == COleDateTimeSpan::valid &&
           DurationInRange(m_spanValue.m_span + 1.0);
}

bool CExtGridCellDuration::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType) const
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    // A cell below one full day cannot be decremented: 0.5 would become -0.5, so the answer is
    // false, while 1.0 may go down to 0.
    const double dNew = m_spanValue.m_span - 1.0;
    return !IsInvisible() && !IsEmpty() && !IsUndefined() && m_spanValue.GetStatus() == COleDateTimeSpan::valid &&
           DurationInRange(dNew) && dNew >= 0;
}

// Adds or takes off one day and keeps the part of a day, so 2.25 steps up to 3.25. It returns
// false with the value unchanged when the span is not valid, the result leaves the range or
// OnValueChanging refuses.
bool CExtGridCellDuration::StepValue(bool bUp)
{
    if (m_spanValue.GetStatus() != COleDateTimeSpan::valid)
        return false;
    const double dNew = m_spanValue.m_span + (bUp ? 1.0 : -1.0);
    if (!DurationInRange(dNew))
        return false;
    const COleDateTimeSpan spanOld = m_spanValue, spanNew(dNew);
    if (!OnValueChanging(spanOld, spanNew))
        return false;
    m_spanValue = spanNew;
    OnValueChanged(spanOld, spanNew);
    return true;
}

bool CExtGridCellDuration::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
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

bool CExtGridCellDuration::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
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

HWND CExtGridCellDuration::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                       LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                       LONG nLastEditedRowNo)
{
    // A null grid has to be refused here because the call below dereferences pGrid.
    if (IsInvisible() || (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0 || pGrid == nullptr)
        return nullptr;
    return BeginCellInplaceEditor<CExtGridInplaceDuration>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                           nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                           rcEditor, nLastEditedColNo, nLastEditedRowNo);
}

// The hook runs for a cancelled edit too, with bSave false. It receives the span from the editor,
// which can differ from the stored one: an edited -1 is stored as 0 but reported as -1. Read
// GetDuration for the value the cell holds.
void CExtGridCellDuration::ApplyEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                               LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                               const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                               const COleDateTimeSpan& spanValue, bool bSave)
{
    if (bSave)
        SetDuration(spanValue);
    if (pGrid != nullptr)
        pGrid->HookDurationEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                  rcCellExtra, rcCell, rcEditor, spanValue, bSave);
}
