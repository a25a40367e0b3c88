/*
 * Edits a longitude and latitude as rows of small fields whose text is worked out afresh from the
 * stored coordinates. Both coordinates are held in arc-seconds by the properties base. Key edits
 * change that stored value through SetLongitude, SetLatitude or SetValueFromText, and the
 * overrides here then refresh the row through UpdateDurationWnd. m_pSelectedItem says which field
 * a key acts on, and m_pTypingItem whether a digit continues a number or starts one. A layout
 * change deletes and rebuilds the items, so pointers to them do not outlive it. The drop-down map
 * starts from a copy of the editor's properties and reports changes back by a message to this
 * window.
 */
#include "toolkit/pickers/ll_edit_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/ll_map_wnd.h"

#include <cmath>

// Only CExtDurationWnd is named as the run-time base, so MFC's IsKindOf knows nothing of the
// properties mix-in.
IMPLEMENT_DYNCREATE(CExtLLEditWnd, CExtDurationWnd)

namespace {

// Equals the highest eLLItemType value. Field types run from 1 without gaps, and SetLayoutMode
// loops over them up to this count, so a new type must raise it.
constexpr int kLLTypeCount = 10;
// The alignment flags of the drop-down map.
constexpr UINT kLLTrackFlagsDropDown = 3;

// Gives 10 to the power nDigits, the number of steps in one second of arc: 3 digits give 1000.
// Zero or negative digits give 1, so the result can be a divisor. The stop at 9 keeps the product
// within a 32-bit int, which 10 to the power 10 would overflow.
int FractionLimit(int nDigits)
{
    int n = 1;
    for (int i = 0; i < nDigits && i < 9; ++i)
        n *= 10;
    return n;
}

} // namespace

CExtLLEditWnd::CExtLLEditWnd()
{
    m_nShownStatus = 0;
}

CExtLLEditWnd::~CExtLLEditWnd() = default;

// Both bases offer Serialize, so this override settles which one runs. Nothing of the duration
// editor's own archive form is written or read.
void CExtLLEditWnd::Serialize(CArchive& ar)
{
    CExtLLBaseControlProperties::Serialize(ar);
}

// Used both when the items are built and when RelabelGroup rewrites their labels, so the two write
// the same separator.
CString CExtLLEditWnd::FieldSeparatorText() const
{
    return CString(m_chFieldSeparator, 1);
}

CString CExtLLEditWnd::DecimalSeparatorText() const
{
    return CString(m_chDecimalSeparator, 1);
}

// ---------------------------------------------------------------------------
// Items

CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLongitudeHemisphereItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(longitude_hemisphere, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLongitudeDegreesItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(longitude_degrees, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLongitudeMinutesItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(longitude_minutes, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLongitudeSecondsItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(longitude_seconds, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLongitudeFractionItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(longitude_fraction, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLatitudeHemisphereItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(latitude_hemisphere, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLatitudeDegreesItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(latitude_degrees, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLatitudeMinutesItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(latitude_minutes, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLatitudeSecondsItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(latitude_seconds, pszLeading, pszTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddLatitudeFractionItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(latitude_fraction, pszLeading, pszTrailing);
}

void CExtLLEditWnd::AddLongitudeItems(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    // The adders take plain pointers, so this string has to live until the last of them returns.
    // The temporary from DecimalSeparatorText lives to the end of its own call statement, which is
    // enough there.
    const CString strField = FieldSeparatorText();
    AddLongitudeHemisphereItem(pszLeading, nullptr);
    AddLongitudeDegreesItem(strField, nullptr);
    AddLongitudeMinutesItem(strField, nullptr);
    AddLongitudeSecondsItem(strField, nullptr);
    AddLongitudeFractionItem(DecimalSeparatorText(), pszTrailing);
}

void CExtLLEditWnd::AddLatitudeItems(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    const CString strField = FieldSeparatorText();
    AddLatitudeHemisphereItem(pszLeading, nullptr);
    AddLatitudeDegreesItem(strField, nullptr);
    AddLatitudeMinutesItem(strField, nullptr);
    AddLatitudeSecondsItem(strField, nullptr);
    AddLatitudeFractionItem(DecimalSeparatorText(), pszTrailing);
}

// The group separator is the trailing text of the first group, so it stands between the
// coordinates and not after the second one. A mode outside the four cases adds no fields.
void CExtLLEditWnd::BuildDefaultItems()
{
    switch (GetLayoutMode())
    {
    case LAYOUT_LONGITUDE_LATITUDE:
        AddLongitudeItems("", m_strGroupSeparator);
        AddLatitudeItems("", "");
        break;
    case LAYOUT_LATITUDE_LONGITUDE:
        AddLatitudeItems("", m_strGroupSeparator);
        AddLongitudeItems("", "");
        break;
    case LAYOUT_LONGITUDE:
        AddLongitudeItems("", "");
        break;
    case LAYOUT_LATITUDE:
        AddLatitudeItems("", "");
        break;
    default:
        break;
    }
}

// The refresh comes after the base has run, so that it works on the finished item list. The base's
// result is handed on unchanged.
bool CExtLLEditWnd::InitItems()
{
    const bool bResult = CExtDurationWnd::InitItems();
    UpdateDurationWnd(true, true);
    return bResult;
}

void CExtLLEditWnd::DeleteAllItems()
{
    // Deselecting comes first, while the old item still exists. Both pointers are then cleared
    // before the deletes, because key handling and typing would otherwise reach freed items.
    SelectItem(nullptr);
    m_pSelectedItem = nullptr;
    m_pTypingItem = nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
}

// Rewrites the label texts of one coordinate according to which of its fields are visible now, so
// visibility must be set before the call. It depends on the five types of a group being
// consecutive, from hemisphere to fraction. A type without an item is skipped.
void CExtLLEditWnd::RelabelGroup(bool bLongitude, bool bSeparatorAfter, bool bStripFirst)
{
    const int nFirst = bLongitude ? longitude_hemisphere : latitude_hemisphere;
    const int nLast = nFirst + 4;
    ITEM_INFO* pLastVisible = nullptr;
    ITEM_INFO* pFirstVisible = nullptr;
    // Walking backwards makes the first visible field met the last one of the group, while
    // pFirstVisible is overwritten until it holds the leftmost. With the fraction hidden, for
    // example, pLastVisible is the seconds field.
    for (int nType = nLast; nType >= nFirst; --nType)
    {
        ITEM_INFO* pField = FindItemOfType(nType);
        if (pField == nullptr)
            continue;
        for (INT_PTR j = 0; j < pField->m_arrAttachedLabels.GetSize(); ++j)
        {
            ITEM_INFO* pLabel = pField->m_arrAttachedLabels[j];
            // The hemisphere gets no leading text, the fraction the decimal separator and the
            // fields between them the field separator. Trailing texts are emptied first, so that a
            // group separator can only come from the step below.
            if (pLabel->IsLeading())
                pLabel->m_strText = nType == nFirst  ? CString()
                                    : nType == nLast ? DecimalSeparatorText()
                                                     : FieldSeparatorText();
            else
                pLabel->m_strText.Empty();
        }
        if (pField->IsVisible())
        {
            if (pLastVisible == nullptr)
                pLastVisible = pField;
            pFirstVisible = pField;
        }
    }
    // The separator goes to the last visible field and not always to the fraction, so it still
    // shows when the fraction is hidden.
    if (pLastVisible != nullptr && bSeparatorAfter)
        for (INT_PTR j = 0; j < pLastVisible->m_arrAttachedLabels.GetSize(); ++j)
            if (!pLastVisible->m_arrAttachedLabels[j]->IsLeading())
                pLastVisible->m_arrAttachedLabels[j]->m_strText = m_strGroupSeparator;
    // Without this, a group whose hemisphere is hidden would begin with the field separator that
    // leads its degrees.
    if (pFirstVisible != nullptr && bStripFirst)
        for (INT_PTR j = 0; j < pFirstVisible->m_arrAttachedLabels.GetSize(); ++j)
            if (pFirstVisible->m_arrAttachedLabels[j]->IsLeading())
                pFirstVisible->m_arrAttachedLabels[j]->m_strText.Empty();
}

void CExtLLEditWnd::SetLayoutMode(int nMode, bool /*bUpdate*/)
{
    if ((m_nState & STATE_INITIALIZED) == 0)
    {
        // The fields are built by InitItems in the mode set now.
        CExtLLBaseControlProperties::SetLayoutMode(nMode);
        return;
    }
    // Visibility is read before DeleteAllItems, since it would be lost with the items. The extra
    // element lets the array be indexed by type, as types start at 1.
    bool arrVisible[kLLTypeCount + 1] = {};
    for (int nType = 1; nType <= kLLTypeCount; ++nType)
        arrVisible[nType] = IsItemTypeVisible(nType);
    // The mode is stored before the rebuild because BuildDefaultItems reads it through
    // GetLayoutMode.
    CExtLLBaseControlProperties::SetLayoutMode(nMode);
    DeleteAllItems();
    BuildDefaultItems();
    // Must come before the relabelling below, which looks at IsVisible to find the ends of each
    // group.
    for (int nType = 1; nType <= kLLTypeCount; ++nType)
        ShowItemOfType(nType, arrVisible[nType], false);
    switch (nMode)
    {
    case LAYOUT_LONGITUDE_LATITUDE:
        RelabelGroup(true, true, false);
        RelabelGroup(false, false, true);
        break;
    case LAYOUT_LATITUDE_LONGITUDE:
        RelabelGroup(false, true, false);
        RelabelGroup(true, false, true);
        break;
    case LAYOUT_LONGITUDE:
        RelabelGroup(true, true, true);
        break;
    case LAYOUT_LATITUDE:
        RelabelGroup(false, true, true);
        break;
    default:
        break;
    }
    UpdateDurationWnd(true, true);
}

// Copies the coordinates into the number each item holds, which OnDigitTyped extends when typing
// goes on. Starting from 0 leaves labels, hemispheres and hidden fields at 0.
void CExtLLEditWnd::SyncItemsFromValue()
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        m_arrItems[i]->m_nValue = 0;
    const int nMode = GetLayoutMode();
    const double lfScale = FractionLimit(m_nFractionDigits);
    auto fill = [this, lfScale](int nFirst, double lfValue, double lfModulo) {
        const double m = std::fabs(lfValue);
        // Splits the magnitude by truncation; the sign is dropped, as the hemisphere field shows
        // it. A longitude of -441000 gives 441000 / 3600 = 122.5, so 122 degrees, then 7350 mod 60
        // = 30 minutes, 0 seconds and fraction 0. The modulo passed for degrees is one above the
        // largest value, so 180 and 90 do not wrap to 0.
        const int arrParts[5] = {0, static_cast<int>(std::fmod(m / 3600.0, lfModulo)),
                                 static_cast<int>(std::fmod(m / 60.0, 60.0)), static_cast<int>(std::fmod(m, 60.0)),
                                 static_cast<int>(lfScale * std::fmod(m, 1.0))};
        // Starts at 1 because the hemisphere has no number.
        for (int i = 1; i < 5; ++i)
            if (ITEM_INFO* pField = FindItemOfType(nFirst + i); pField != nullptr && pField->IsVisible())
                pField->m_nValue = arrParts[i];
    };
    if (nMode == 0 || nMode == 1 || nMode == 2)
        fill(longitude_hemisphere, GetLongitude(), 181.0);
    if (nMode == 0 || nMode == 1 || nMode == 3)
        fill(latitude_hemisphere, GetLatitude(), 91.0);
}

// Field texts come from the stored coordinate and not from m_nValue, so what is shown is the value
// actually held. Labels return their own text, and null or an unlisted type gives an empty string.
CString CExtLLEditWnd::GetItemText(const ITEM_INFO* pItem) const
{
    if (pItem == nullptr)
        return CString();
    if (pItem->IsLabel())
        return pItem->m_strText;
    const double lfLongitude = GetLongitude();
    const double lfLatitude = GetLatitude();
    const bool bLongitude = IsLongitudeType(pItem->m_nType);
    const double lfValue = bLongitude ? lfLongitude : lfLatitude;
    int nSign = 0, nDegrees = 0, nMinutes = 0, nSeconds = 0;
    double lfFraction = 0;
    if (bLongitude)
        DecomposeLongitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    else
        DecomposeLatitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    CString str;
    switch (pItem->m_nType)
    {
    case longitude_hemisphere:
        // The test is for values above zero, so exactly zero takes the m_chWest letter.
        return CString(lfValue > 0.0 ? m_chEast : m_chWest, 1);
    case latitude_hemisphere:
        return CString(lfValue > 0.0 ? m_chNorth : m_chSouth, 1);
    case longitude_degrees:
        str.Format("%03d", nDegrees);
        return str;
    case latitude_degrees:
        str.Format("%02d", nDegrees);
        return str;
    case longitude_minutes:
    case latitude_minutes:
        str.Format("%02d", nMinutes);
        return str;
    case longitude_seconds:
    case latitude_seconds:
        str.Format("%02d", nSeconds);
        return str;
    case longitude_fraction:
    case latitude_fraction:
    {
        const int nDigits = m_nFractionDigits < 0 ? 0 : (m_nFractionDigits > 9 ? 9 : m_nFractionDigits);
        // Truncates and pads with zeros to the digit count: with 3 digits, a fraction of 0.0625
        // becomes 62 and shows as 062. The clamp to 0..9 keeps the width in step with
        // FractionLimit.
        str.Format("%0*d", nDigits, static_cast<int>(FractionLimit(nDigits) * lfFraction));
        return str;
    }
    default:
        return CString();
    }
}

bool CExtLLEditWnd::IsDropDownButtonVisible() const
{
    return (m_nState & STATE_DROP_DOWN_BUTTON) != 0;
}

void CExtLLEditWnd::OnSelectionChanged()
{
    UpdateDurationWnd(true, true);
}

// Nothing is left to commit here, because OnDigitTyped stores each digit in the coordinate as it
// is typed.
void CExtLLEditWnd::OnItemEditFinished() {}

// ---------------------------------------------------------------------------
// Editing

void CExtLLEditWnd::OnDigitTyped(UINT nDigit)
{
    // A digit changes one part of the selected coordinate, and the whole coordinate is then stored
    // again. Read-only state, no selection, a label or a hemisphere field leaves the value alone.
    ITEM_INFO* pItem = m_pSelectedItem;
    if (IsReadOnly() || pItem == nullptr || pItem->IsLabel())
        return;
    const int nType = pItem->m_nType;
    if (nType == longitude_hemisphere || nType == latitude_hemisphere)
        return;
    const bool bLongitude = IsLongitudeType(nType);
    // Typing on in the same field appends the digit; in another field it starts a new number. The
    // sum is 64-bit because a nine-digit fraction times ten does not fit in an int.
    const int64_t n = pItem == m_pTypingItem ? int64_t(pItem->m_nValue) * 10 + nDigit : int64_t(nDigit);
    double lfValue = bLongitude ? GetLongitude() : GetLatitude();
    switch (nType)
    {
    case longitude_degrees:
    case latitude_degrees:
    {
        const int64_t nMax = bLongitude ? 180 : 90;
        // A number above the limit restarts with the new digit. In longitude degrees, 12 followed
        // by 5 gives 125, and a further 9 would give 1259, so the field becomes 9.
        pItem->m_nValue = static_cast<int>(n <= nMax ? n : int64_t(nDigit));
        if (bLongitude)
            SetLongitudeDegrees(lfValue, pItem->m_nValue, false, false);
        else
            SetLatitudeDegrees(lfValue, pItem->m_nValue, false, false);
        break;
    }
    case longitude_minutes:
    case latitude_minutes:
    case longitude_seconds:
    case latitude_seconds:
    {
        pItem->m_nValue = static_cast<int>(n <= 59 ? n : int64_t(nDigit));
        const bool bMinutes = nType == longitude_minutes || nType == latitude_minutes;
        if (bLongitude)
            (bMinutes ? SetLongitudeMinutes : SetLongitudeSeconds)(lfValue, pItem->m_nValue, false, false);
        else
            (bMinutes ? SetLatitudeMinutes : SetLatitudeSeconds)(lfValue, pItem->m_nValue, false, false);
        break;
    }
    case longitude_fraction:
    case latitude_fraction:
    {
        const int nLimit = FractionLimit(m_nFractionDigits);
        // Here an overflow goes back to 0 and not to the new digit. With 3 digits the limit is
        // 1000: typing 2 and 5 gives 25, a fraction of 0.025, while a digit after 123 gives 0.
        pItem->m_nValue = static_cast<int>(n < nLimit ? n : 0);
        const double lfFraction = double(pItem->m_nValue) / nLimit;
        if (bLongitude)
            SetLongitudeFraction(lfValue, lfFraction, false, false);
        else
            SetLatitudeFraction(lfValue, lfFraction, false, false);
        break;
    }
    default:
        return;
    }
    // Marks the field so that the next digit is appended to it. The early returns above leave the
    // mark as it was.
    m_pTypingItem = pItem;
    if (bLongitude)
        SetLongitude(lfValue);
    else
        SetLatitude(lfValue);
    UpdateDurationWnd(true, true);
}

// Steps the whole coordinate by one unit of the selected field, so a step carries into the larger
// fields: one minute up from 59 minutes of east longitude moves into the next degree. Read-only
// state is tested by OnLLKeyDown before the call, not here.
void CExtLLEditWnd::StepSelectedItem(int nDelta)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr || pItem->IsLabel())
    {
        UpdateDurationWnd(true, true);
        return;
    }
    const int nType = pItem->m_nType;
    const bool bLongitude = IsLongitudeType(nType);
    double lfValue = bLongitude ? GetLongitude() : GetLatitude();
    const double lfFractionUnit = 1.0 / FractionLimit(m_nFractionDigits);
    // Arc-seconds per step, indexed by the field's place in its group. Place 0, the hemisphere, is
    // handled apart and does not use its entry.
    const double arrUnits[5] = {0.0, 3600.0, 60.0, 1.0, lfFractionUnit};
    const int nPart = nType - (bLongitude ? longitude_hemisphere : latitude_hemisphere);
    if (nPart == 0)
    {
        // A step in either direction flips the hemisphere, so nDelta plays no part. The magnitude
        // is put together again from its parts and gets the opposite sign: -37800 becomes 37800.
        int nSign = 0, nDegrees = 0, nMinutes = 0, nSeconds = 0;
        double lfFraction = 0;
        if (bLongitude)
            DecomposeLongitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
        else
            DecomposeLatitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
        const double lfMagnitude = nSeconds + lfFraction + nMinutes * 60.0 + nDegrees * 3600.0;
        lfValue = nSign < 0 ? lfMagnitude : -lfMagnitude;
    }
    else if (bLongitude)
        AddLongitudeSeconds(lfValue, nDelta * arrUnits[nPart]);
    else
    {
        // Up moves a latitude south; the poles clamp.
        lfValue -= nDelta * arrUnits[nPart];
        if (lfValue < -LL_LATITUDE_BOUND)
            lfValue = -LL_LATITUDE_BOUND;
        if (lfValue > LL_LATITUDE_BOUND)
            lfValue = LL_LATITUDE_BOUND;
    }
    if (bLongitude)
        SetLongitude(lfValue);
    else
        SetLatitude(lfValue);
    UpdateDurationWnd(true, true);
}

// Takes the coordinate apart, sets the selected part to its lowest or highest value and joins the
// parts again. The other parts are kept, except where the degrees reach their maximum.
void CExtLLEditWnd::ApplyHomeEnd(bool bEnd)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr || pItem->IsLabel())
        return;
    const int nType = pItem->m_nType;
    const bool bLongitude = IsLongitudeType(nType);
    const double lfValue = bLongitude ? GetLongitude() : GetLatitude();
    const int nMaxDegrees = bLongitude ? 180 : 90;
    int nSign = 0, nDegrees = 0, nMinutes = 0, nSeconds = 0;
    double lfFraction = 0;
    if (bLongitude)
        DecomposeLongitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    else
        DecomposeLatitude(lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    switch (nType - (bLongitude ? longitude_hemisphere : latitude_hemisphere))
    {
    case 0:
        // Home selects the positive side, east or north, and End the negative one.
        nSign = bEnd ? -1 : 1;
        break;
    case 1:
        if (bEnd)
        {
            nDegrees = nMaxDegrees;
            nMinutes = nSeconds = 0;
            lfFraction = 0.0;
        }
        else
            nDegrees = 0;
        break;
    case 2:
        nMinutes = bEnd ? 59 : 0;
        break;
    case 3:
        nSeconds = bEnd ? 59 : 0;
        break;
    case 4:
        lfFraction = bEnd ? 0.999 : 0.0;
        break;
    default:
        return;
    }
    // No minutes, seconds or fraction may follow the maximum, or the value would pass 180 or 90
    // degrees. End on the minutes at longitude 180 sets 59, which is cleared here, so the value
    // stays at 648000.
    if (nDegrees >= nMaxDegrees)
    {
        nMinutes = nSeconds = 0;
        lfFraction = 0.0;
    }
    const double lfMagnitude = nDegrees * 3600.0 + nMinutes * 60.0 + nSeconds + lfFraction;
    const double lfNew = nSign < 0 ? -lfMagnitude : lfMagnitude;
    if (bLongitude)
        SetLongitude(lfNew);
    else
        SetLatitude(lfNew);
}

// Returning true keeps the key from the duration editor. Cases that break also refresh the row at
// the end, while the digit case returns directly because OnDigitTyped refreshes it when it changes
// something.
bool CExtLLEditWnd::OnLLKeyDown(UINT nChar)
{
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar)
    {
    case VK_RETURN:
        OnEnterKey();
        break;
    case VK_ESCAPE:
        OnEscapeKey();
        break;
    case VK_HOME:
    case VK_END:
        if (!IsReadOnly())
            ApplyHomeEnd(nChar == VK_END);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (m_pSelectedItem == nullptr)
            SelectFirstItem();
        else if (nChar == VK_LEFT)
            SelectPrevItem(m_pSelectedItem);
        else
            SelectNextItem(m_pSelectedItem);
        break;
    case VK_UP:
    case VK_DOWN:
        if (!IsReadOnly() && m_pSelectedItem != nullptr)
            StepSelectedItem(nChar == VK_UP ? 1 : -1);
        break;
    case 'C':
    case 'V':
    case VK_INSERT:
    {
        // Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste. With both Ctrl and Shift
        // held, Insert copies, since pasting by Insert requires Ctrl to be up.
        const bool bCopy = bCtrl && (nChar == 'C' || nChar == VK_INSERT);
        const bool bPaste = (bCtrl && nChar == 'V') || (bShift && !bCtrl && nChar == VK_INSERT);
        if (!bCopy && !bPaste)
            return true; // C, V and Insert alone do nothing
        // A field must be selected, yet copy and paste handle the text of the whole value, not of
        // that field alone.
        if (m_pSelectedItem == nullptr)
            break;
        if (bCopy)
            CopySelectedItemText(FormatValueText());
        else if (!IsReadOnly())
        {
            CString strText;
            if (ReadClipboardText(strText))
                SetValueFromText(strText);
        }
        break;
    }
    default:
        if ((nChar >= '0' && nChar <= '9') || (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9))
        {
            if (IsReadOnly())
                return false;
            // The numeric pad codes lie above those of the digit row, so one comparison tells the
            // two ranges apart.
            OnDigitTyped(nChar >= VK_NUMPAD0 ? nChar - VK_NUMPAD0 : nChar - '0');
            return true;
        }
        return false;
    }
    UpdateDurationWnd(true, true);
    return true;
}

// Creates the popup, prepares its map from this editor and then starts tracking. Returns false if
// the popup cannot be made or initialized, and otherwise the result of the tracking call.
bool CExtLLEditWnd::ShowDropDown()
{
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtLLPopupMapMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtLLPopupMapMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        // Reached when nothing was made or when the object is of another class; deleting a null
        // pointer does nothing.
        delete pMade;
        return false;
    }
    if (!pPopup->InitPopupMenu(m_hWnd))
    {
        delete pPopup;
        return false;
    }
    CExtLLMapWnd& map = pPopup->m_wndMap;
    map.CopyFrom(*this);
    // Directs the map's change messages to this window, where WindowProc hands them to
    // OnMapNotification.
    map.m_hWndNotification = m_hWnd;
    // With one coordinate shown, map features are switched off for this popup only. This follows
    // CopyFrom, so that no copied setting can overwrite it.
    if (GetLayoutMode() == LAYOUT_LONGITUDE)
    {
        map.m_bShowCityMarkers = false;
        map.m_bMarkerTip = false;
    }
    else if (GetLayoutMode() == LAYOUT_LATITUDE)
    {
        map.m_bShowCityMarkers = false;
        map.m_bHighlightTimeZone = false;
        map.m_bTimeZoneTip = false;
        map.m_bMarkerTip = false;
        map.m_bTipShowsDate = false;
        map.m_bTipShowsTime = false;
    }
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const int nShadow = pPopup->IsPopupShadowShown() ? pPopup->GetShadowSize() : 0;
    // The anchor is the window's lower right corner in screen coordinates, moved right by the
    // shadow width: a right edge of 300 and a shadow of 4 give x = 304. The excluded rectangle is
    // empty and lies at that point.
    const CPoint pt(rcWnd.right + nShadow, rcWnd.bottom);
    const CRect rcExclude(pt, pt);
    return pPopup->TrackPopupMenu(kLLTrackFlagsDropDown, pt.x, pt.y, &rcExclude);
}

// wParam carries a pointer to the change record. A missing record or sender is ignored, and so is
// a change sent by this editor itself, which would only set its value again.
void CExtLLEditWnd::OnMapNotification(WPARAM wParam)
{
    const auto* pRecord = reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam);
    if (pRecord == nullptr || pRecord->m_pSender == nullptr || pRecord->m_pSender == this)
        return;
    const HWND hWndSender = pRecord->m_pSender->GetOwnerWnd();
    // FromHandlePermanent finds a window only if an MFC object for it is in the current thread's
    // handle map, and it creates no temporary object. Changes from senders without such a window
    // are ignored.
    if (hWndSender == nullptr || CWnd::FromHandlePermanent(hWndSender) == nullptr ||
        ::GetWindowThreadProcessId(hWndSender, nullptr) != ::GetCurrentThreadId())
        return;
    // Both coordinates follow in one change.
    SetValue(pRecord->m_lfNewLongitude, pRecord->m_lfNewLatitude);
    UpdateDurationWnd(true, true);
}

// ---------------------------------------------------------------------------
// Properties

void CExtLLEditWnd::SetLongitudeRange(double lfMin, double lfMax, bool bUpdate)
{
    CExtLLBaseControlProperties::SetLongitudeRange(lfMin, lfMax, bUpdate);
    UpdateDurationWnd(true, true);
}

void CExtLLEditWnd::SetLatitudeRange(double lfMin, double lfMax, bool bUpdate)
{
    CExtLLBaseControlProperties::SetLatitudeRange(lfMin, lfMax, bUpdate);
    UpdateDurationWnd(true, true);
}

// The base stores the value first, so the refresh that follows shows the new one. bUpdate is
// passed on to both steps, and the result is the base's.
bool CExtLLEditWnd::SetLongitude(double lfLongitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetLongitude(lfLongitude, bUpdate);
    UpdateDurationWnd(true, bUpdate);
    return bResult;
}

bool CExtLLEditWnd::SetLatitude(double lfLatitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetLatitude(lfLatitude, bUpdate);
    UpdateDurationWnd(true, bUpdate);
    return bResult;
}

// Hands both coordinates to the base in one call, followed by a single refresh, where SetLongitude
// and SetLatitude in turn would refresh twice.
bool CExtLLEditWnd::SetValue(double lfLongitude, double lfLatitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetValue(lfLongitude, lfLatitude, bUpdate);
    UpdateDurationWnd(true, bUpdate);
    return bResult;
}

bool CExtLLEditWnd::SetValueFromText(LPCTSTR pszText, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetValueFromText(pszText, bUpdate);
    UpdateDurationWnd(true, bUpdate);
    return bResult;
}

// Links the mix-in, which is no window itself, to this control's handle. The handle is null until
// the window has been created.
HWND CExtLLEditWnd::GetOwnerWnd() const
{
    return m_hWnd;
}

HWND CExtLLEditWnd::GetNotificationTarget() const
{
    return CExtDurationWnd::GetNotificationTarget();
}

LRESULT CExtLLEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message ends here with 0 and does not reach the duration editor.
    if (ExtIsRegisteredMessage(message, CExtLLBaseControlProperties::g_nMsgChangingNotification))
    {
        OnMapNotification(wParam);
        return 0;
    }
    switch (message)
    {
    case WM_KEYDOWN:
        if (OnLLKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_KILLFOCUS:
    {
        // The base handles the loss of focus first, so the refresh after it draws the row in its
        // new state.
        const LRESULT lResult = CExtDurationWnd::WindowProc(message, wParam, lParam);
        UpdateDurationWnd(true, true);
        return lResult;
    }
    default:
        break;
    }
    // Keys that OnLLKeyDown declined arrive here as well, so the duration editor can still act on
    // them.
    return CExtDurationWnd::WindowProc(message, wParam, lParam);
}
