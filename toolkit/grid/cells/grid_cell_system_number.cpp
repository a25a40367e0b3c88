/*
 * Implements grid cells that hold a double as a plain number or as money and turn it into text, a
 * variant or an in-place editor according to a value kind, 0 for a number and 1 for money.
 * Incoming texts, variants and currency amounts are converted and stored through SetValue, which
 * holds them to the range, may refuse a negative and clears the undefined bit. Loading and
 * SetRange write the value directly. On the way out GetText hands the value, its kind and the
 * fraction digits to FormatSystemNumberText, which applies the locale's separators, grouping and
 * sign patterns.
 */
#include "toolkit/grid/cells/grid_cell_system_number.h"

#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

// The runtime classes set up here are also what DYNAMIC_DOWNCAST tests in Assign and CompareEx, so
// a number cell and a currency cell recognise each other through their common base.
IMPLEMENT_SERIAL(CExtGridCellSystemNumberCurrencyBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellSystemNumber, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellSystemCurrency, CExtGridCellSystemNumberCurrencyBase, VERSIONABLE_SCHEMA | 1)

namespace {

// The bit of m_nFlags that allows negative numbers. Serialize stores it as 1 or 0 and not as the
// raw flag byte.
constexpr BYTE kNegativeAllowed = 0x01;

CString SystemLocaleText(LCTYPE nType)
{
    return QueryLocaleTextUncached(nType, 16);
}

// The value's text in the cell's locale (no grouping), in the thread's code
// page; empty when it cannot be had.
CString SystemValueText(double dValue)
{
    BSTR bstr = nullptr;
    CString strText;
    // On this path no string is held, so there is nothing to free. The empty result makes
    // FormatSystemNumberText give an empty text too.
    if (FAILED(::VarBstrFromR8(dValue, GetNumberCellLocale(), 0, &bstr)) || bstr == nullptr)
        return strText;
    const int nChars = static_cast<int>(::SysStringLen(bstr));
    // The first call only measures. As the character count is passed explicitly, no terminator is
    // counted, and ReleaseBuffer gets the same byte count as the length.
    const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nChars, nullptr, 0, nullptr, nullptr);
    if (nBytes > 0)
    {
        LPTSTR pszBuffer = strText.GetBufferSetLength(nBytes);
        ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nChars, pszBuffer, nBytes, nullptr, nullptr);
        strText.ReleaseBuffer(nBytes);
    }
    ::SysFreeString(bstr);
    return strText;
}

// Rounds a digit string with nFraction fraction digits at its end to
// nKeep of them, half away from zero (a carry may lengthen it).
CString RoundDigits(const CString& strDigits, int nKeep, int& nWholeLength)
{
    // The digit at nCut decides the rounding, so the string must reach at least one digit past it;
    // the caller calls only when there are more than nKeep fraction digits. For 12.995 kept to 2,
    // the digits are "12995" with 2 whole ones, nCut is 4 and the '5' there rounds "1299" up to
    // "1300", read as 13.00.
    const int nCut = nWholeLength + nKeep;
    CString strKept = strDigits.Left(nCut);
    if (strDigits[nCut] < '5')
        return strKept;
    int i = strKept.GetLength() - 1;
    // The carry runs leftwards: each 9 becomes 0 until a smaller digit takes the one.
    for (; i >= 0; --i)
    {
        if (strKept[i] == '9')
            strKept.SetAt(i, '0');
        else
        {
            strKept.SetAt(i, static_cast<TCHAR>(strKept[i] + 1));
            break;
        }
    }
    // Each kept digit was a 9, or none was kept, so a new leading 1 is needed and the whole part
    // grows by one. 99.996 kept to 2 goes from "9999" to "0000" to "10000" with 3 whole digits,
    // which is 100.00.
    if (i < 0)
    {
        strKept.Insert(0, '1');
        ++nWholeLength;
    }
    return strKept;
}

// The positions (from the left, within nLength integer digits) before which
// a group separator goes, walking the locale's grouping: each size in turn,
// a 0 as the last entry repeating the size before it, a 0 anywhere else (or
// with no size before it) ending the walk.
std::vector<int> GroupPositions(const CString& strGrouping, int nLength)
{
    // For 7 digits "3;0" gives the positions 4 and 1 (1,234,567), while "3" alone gives just 4
    // (1234,567). For 8 digits "3;2;0" gives 5, 3 and 1 (1,23,45,678).
    std::vector<int> arrSizes;
    int nStart = 0;
    for (;;)
    {
        const int nSemicolon = strGrouping.Find(';', nStart);
        const CString strPart = nSemicolon < 0 ? strGrouping.Mid(nStart) : strGrouping.Mid(nStart, nSemicolon - nStart);
        if (!strPart.IsEmpty())
            arrSizes.push_back(std::atoi(strPart));
        if (nSemicolon < 0)
            break;
        nStart = nSemicolon + 1;
    }
    std::vector<int> arrPositions;
    int nRemaining = nLength, nPrevious = 0;
    size_t nIndex = 0;
    while (nIndex < arrSizes.size())
    {
        int nSize = arrSizes[nIndex];
        if (nSize <= 0)
        {
            // The index stays on a closing 0, so the size before it is used again on every pass;
            // the loop then ends when the remaining digits run out.
            if (nIndex + 1 != arrSizes.size() || nPrevious <= 0)
                break;
            nSize = nPrevious;
        }
        else
        {
            ++nIndex;
            nPrevious = nSize;
        }
        nRemaining -= nSize;
        // With no digit left in front of the separator none is placed, so 6 digits in threes give
        // "123,456" and no leading separator.
        if (nRemaining < 1)
            break;
        arrPositions.push_back(nRemaining);
    }
    return arrPositions;
}

} // namespace

// Takes the system's plain text of the value apart and puts it together again. With "," and "." as
// separators, grouping "3;0", negative order 1 and 2 fraction digits, -1234.567 loses its sign,
// becomes the digits "1234567" with 4 whole ones, is rounded to "123457", grouped to "1,234",
// joined to "1,234.57" and given its sign back as "-1,234.57". An unknown kind gives an empty
// text.
CString FormatSystemNumberText(double dValue, int nKind, int nFractionDigits, bool bNegativeAllowed)
{
    CString strResult;
    if (nKind != 0 && nKind != 1)
        return strResult;
    CString strText = SystemValueText(dValue);
    if (strText.IsEmpty())
        return strResult;
    const bool bCurrency = nKind == 1;
    const CString strNegative = SystemLocaleText(LOCALE_SNEGATIVESIGN);
    CString strDecimal = SystemLocaleText(bCurrency ? LOCALE_SMONDECIMALSEP : LOCALE_SDECIMAL);
    CString strGroup = SystemLocaleText(bCurrency ? LOCALE_SMONTHOUSANDSEP : LOCALE_STHOUSAND);
    const CString strGrouping = SystemLocaleText(bCurrency ? LOCALE_SMONGROUPING : LOCALE_SGROUPING);
    const int nNegativeOrder = std::atoi(SystemLocaleText(bCurrency ? LOCALE_INEGCURR : LOCALE_INEGNUMBER));
    // With one character for both separators "1.234" could be read two ways, so one of them is
    // changed: the group separator when the shared one is a point or a comma, else the decimal
    // one.
    if (strDecimal == strGroup)
    {
        if (strDecimal == ".")
            strGroup = ",";
        else if (strDecimal == ",")
            strGroup = ".";
        else
            strDecimal = ".";
    }
    // The sign leaves the text here and comes back at the end in the place the locale's negative
    // order asks for. The first minus is the number's own; one inside an exponent comes later and
    // stays.
    bool bNegative = dValue < 0;
    if (bNegative)
    {
        const int nMinus = strText.Find('-');
        if (nMinus >= 0)
            strText.Delete(nMinus);
    }
    CString strNumber;
    // Numbers in exponent form are neither rounded nor grouped, but still get their sign and
    // currency symbol below.
    if (strText.FindOneOf("eE") >= 0)
    {
        // Exponent form: as the system wrote it, with the decimal separator.
        for (int i = 0; i < strText.GetLength(); ++i)
        {
            const TCHAR ch = strText[i];
            if ((ch >= '0' && ch <= '9') || ch == 'e' || ch == 'E' || ch == '+' || ch == '-')
                strNumber += ch;
            else
                strNumber += strDecimal;
        }
    }
    else
    {
        // The digits, and how many of them are whole (any other character is
        // the system's decimal separator).
        CString strDigits;
        // -1 means no separator seen yet. The first character that is not a digit fixes the count
        // of whole digits; a text without one is whole throughout.
        int nWhole = -1;
        for (int i = 0; i < strText.GetLength(); ++i)
        {
            const TCHAR ch = strText[i];
            if (ch >= '0' && ch <= '9')
                strDigits += ch;
            else if (nWhole < 0)
                nWhole = strDigits.GetLength();
        }
        if (nWhole < 0)
            nWhole = strDigits.GetLength();
        // A negative digit count works as 0, so the text is rounded to a whole number.
        const int nKeep = std::max(nFractionDigits, 0);
        if (strDigits.GetLength() - nWhole > nKeep)
            strDigits = RoundDigits(strDigits, nKeep, nWhole);
        CString strWhole = strDigits.Left(nWhole);
        CString strFraction = strDigits.Mid(nWhole);
        // Trailing zeros go, so the fraction digits are an upper limit and not a fixed width: 2.5
        // shows as "2.5" with 2 digits allowed.
        strFraction.TrimRight('0');
        if (strWhole.IsEmpty())
            strWhole = "0";
        // Without this -0.001 at 2 digits would show as a negative zero: its digits "0001" are cut
        // to "000", the fraction is trimmed away and a bare "0" remains.
        if (strWhole.SpanIncluding("0") == strWhole && strFraction.IsEmpty())
            bNegative = false; // rounded to zero
        // The positions come from right to left, so an inserted separator does not shift the
        // places still to be filled.
        const std::vector<int> arrPositions = GroupPositions(strGrouping, strWhole.GetLength());
        for (int nPosition : arrPositions)
            strWhole.Insert(nPosition, strGroup);
        strNumber = strWhole;
        if (!strFraction.IsEmpty())
            strNumber += strDecimal + strFraction;
    }
    if (!bCurrency)
    {
        // Without bNegativeAllowed a plain number is shown with no sign. Currency amounts do not
        // read this argument.
        if (!bNegative || !bNegativeAllowed)
            return strNumber;
        switch (nNegativeOrder)
        {
        case 0:
            return "(" + strNumber + ")";
        case 2:
            return strNegative + " " + strNumber;
        case 3:
            return strNumber + strNegative;
        case 4:
            return strNumber + " " + strNegative;
        default:
            return strNegative + strNumber;
        }
    }
    const CString strSymbol = SystemLocaleText(LOCALE_SCURRENCY);
    if (!bNegative)
    {
        switch (std::atoi(SystemLocaleText(LOCALE_ICURRENCY)))
        {
        case 0:
            return strSymbol + strNumber;
        case 1:
            return strNumber + strSymbol;
        case 2:
            return strSymbol + " " + strNumber;
        case 3:
            return strNumber + " " + strSymbol;
        default:
            return strNumber;
        }
    }
    const CString& s = strSymbol;
    const CString& n = strNegative;
    struct Form
    {
        CString strPrefix, strSuffix;
    };
    // Indexed directly by the locale's LOCALE_INEGCURR number, so the order of the entries must
    // not change. With "$", "-" and the number 5, entry 1 gives "-$5", entry 8 "-5 $" and entry 14
    // "($ 5)".
    const Form forms[16] = {
        {"(" + s, ")"},       {n + s, ""},
        {s + n, ""},          {s, n},
        {"(", s + ")"},       {n, s},
        {"", n + s},          {"", s + n},
        {n, " " + s},         {n + s + " ", ""},
        {"", " " + s + n},    {s + " ", n},
        {s + " " + n, ""},    {"", n + " " + s},
        {"(" + s + " ", ")"}, {"(", " " + s + ")"},
    };
    // The order is parsed from locale text, so it is checked before it indexes the table.
    if (nNegativeOrder < 0 || nNegativeOrder > 15)
        return strNumber;
    return forms[nNegativeOrder].strPrefix + strNumber + forms[nNegativeOrder].strSuffix;
}

// ---------------------------------------------------------------------------
// CExtGridCellSystemNumberCurrencyBase

CExtGridCellSystemNumberCurrencyBase::CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_dValue(0.0), m_dMinimum(-DBL_MAX), m_dMaximum(DBL_MAX), m_nIntegerDigits(9),
      m_nFractionDigits(2), m_arrEditorSettings{-1, -1, -1, -1, -1, -1}, m_nFlags(kNegativeAllowed)
{}

// Here *this has the base as its static type; both derived classes repeat the override so that
// their own type is passed to CloneAs.
CExtGridCell* CExtGridCellSystemNumberCurrencyBase::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Storing and loading must keep the same order and widths: three doubles, two LONG digit counts,
// six LONG settings and a DWORD whose lowest bit allows negatives.
void CExtGridCellSystemNumberCurrencyBase::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_dValue << m_dMinimum << m_dMaximum << LONG(m_nIntegerDigits) << LONG(m_nFractionDigits);
        for (int nSetting : m_arrEditorSettings)
            ar << LONG(nSetting);
        ar << DWORD((m_nFlags & kNegativeAllowed) != 0 ? 1 : 0);
        return;
    }
    // All is read into locals first, so an archive exception midway leaves the fields of this
    // class as they were.
    double dValue = 0.0, dMinimum = 0.0, dMaximum = 0.0;
    LONG nIntegerDigits = 0, nFractionDigits = 0;
    ar >> dValue >> dMinimum >> dMaximum >> nIntegerDigits >> nFractionDigits;
    LONG arrSettings[6] = {};
    for (LONG& nSetting : arrSettings)
        ar >> nSetting;
    DWORD dwOptions = 0;
    ar >> dwOptions;
    // Set directly and not through SetValue: a loaded value is not clamped or refused, and the
    // undefined bit is not touched here.
    m_dValue = dValue;
    m_dMinimum = dMinimum;
    m_dMaximum = dMaximum;
    m_nIntegerDigits = nIntegerDigits;
    m_nFractionDigits = nFractionDigits;
    for (int i = 0; i < 6; ++i)
        m_arrEditorSettings[i] = arrSettings[i];
    m_nFlags = (dwOptions & 1) != 0 ? kNegativeAllowed : 0;
}

void CExtGridCellSystemNumberCurrencyBase::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    const CExtGridCellSystemNumberCurrencyBase* pOther =
        DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        // The range and the negative option go first, because SetValue checks the incoming value
        // against both; in another order it would be judged by this cell's old limits.
        double dMinimum = 0.0, dMaximum = 0.0;
        pOther->GetRange(&dMinimum, &dMaximum);
        SetRange(dMinimum, dMaximum);
        SetNegativeAllowed(pOther->IsNegativeAllowed());
        SetValue(pOther->GetValue());
        m_nIntegerDigits = pOther->GetIntegerDigits();
        SetFractionDigits(pOther->GetFractionDigits());
        SetEditorSetting1(pOther->GetEditorSetting1());
        SetEditorSetting2(pOther->GetEditorSetting2());
        SetEditorSetting3(pOther->GetEditorSetting3());
        SetEditorSetting4(pOther->GetEditorSetting4());
        SetEditorSetting5(pOther->GetEditorSetting5());
        SetEditorSetting6(pOther->GetEditorSetting6());
        return;
    }
    // Any other kind of cell is asked for its variant, which is converted to this cell's own type
    // first and to the other one if that fails. When both fail the value stays. Neither VT_R8 nor
    // VT_CY owns memory, so only varOther has to be cleared.
    VARIANT varOther;
    ::VariantInit(&varOther);
    other.GetVariant(varOther);
    VARIANT varR8, varCY;
    ::VariantInit(&varR8);
    ::VariantInit(&varCY);
    const auto fnNumber = [&]() {
        if (FAILED(::VariantChangeType(&varR8, &varOther, 0, VT_R8)))
            return false;
        SetValue(varR8.dblVal);
        return true;
    };
    const auto fnCurrency = [&]() {
        if (FAILED(::VariantChangeType(&varCY, &varOther, 0, VT_CY)))
            return false;
        SetCurrencyValue(varCY.cyVal);
        return true;
    };
    if (GetValueKind() == 1)
    {
        if (!fnCurrency())
            fnNumber();
    }
    else if (!fnNumber())
        fnCurrency();
    ::VariantClear(&varOther);
}

// Compares the doubles whatever the kinds, so money and plain numbers sort together. Equal values,
// a NaN on either side and cells of other classes fall through to the base comparison.
int CExtGridCellSystemNumberCurrencyBase::CompareEx(const CExtGridCell& other, DWORD dwStyleMask,
                                                    DWORD dwStyleExMask) const
{
    const CExtGridCellSystemNumberCurrencyBase* pOther =
        DYNAMIC_DOWNCAST(CExtGridCellSystemNumberCurrencyBase, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        const double dLeft = GetValue(), dRight = pOther->GetValue();
        if (dLeft < dRight)
            return -1;
        if (dRight < dLeft)
            return 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellSystemNumberCurrencyBase::ResetValue()
{
    // Goes through the range, so a cell limited to 5..10 resets to 5. The base runs last, so
    // whatever it does to the style comes after SetValue has cleared the undefined bit.
    SetValue(0.0);
    CExtGridCellEx::ResetValue();
}

void CExtGridCellSystemNumberCurrencyBase::GetText(CString& strText) const
{
    // Always the value held, with its sign: a value stored while negatives
    // were allowed (or loaded) keeps showing it.
    strText = FormatSystemNumberText(GetValue(), GetValueKind(), GetFractionDigits(), true);
}

namespace {

// Parses a text in the cell's locale as a number (kind 0) or a currency
// amount (kind 1).
HRESULT ParseSystemNumberText(LPCTSTR pszText, int nKind, double& dValue, CURRENCY& cy)
{
    // Only the output that belongs to the kind is filled: dValue for 0, cy for 1. Callers must
    // pick by the same kind.
    if (nKind != 0 && nKind != 1)
        return E_FAIL;
    BSTR bstr = AllocBstrFromText(pszText);
    if (bstr == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = nKind == 0 ? ::VarR8FromStr(bstr, GetNumberCellLocale(), 0, &dValue)
                                  : ::VarCyFromStr(bstr, GetNumberCellLocale(), 0, &cy);
    ::SysFreeString(bstr);
    return hr;
}

} // namespace

// An empty or null text stores 0, held to the range; a text that does not parse leaves the cell as
// it was.
void CExtGridCellSystemNumberCurrencyBase::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    if (pszText == nullptr || *pszText == '\0')
    {
        SetValue(0.0);
        return;
    }
    double dValue = 0.0;
    CURRENCY cy = {};
    const int nKind = GetValueKind();
    if (FAILED(ParseSystemNumberText(pszText, nKind, dValue, cy)))
        return;
    if (nKind == 0)
        SetValue(dValue);
    else
        SetCurrencyValue(cy);
}

// Checks without storing. The range is not tested: with 0..100 the text "250" passes, and SetText
// then stores 100. A negative is refused for plain numbers only.
HRESULT CExtGridCellSystemNumberCurrencyBase::ParseText(LPCTSTR pszText) const
{
    if (pszText == nullptr || *pszText == '\0')
        return 0;
    double dValue = 0.0;
    CURRENCY cy = {};
    const int nKind = GetValueKind();
    const HRESULT hr = ParseSystemNumberText(pszText, nKind, dValue, cy);
    if (FAILED(hr))
        return hr;
    return nKind == 0 && dValue < 0 && !IsNegativeAllowed() ? E_INVALIDARG : hr;
}

bool CExtGridCellSystemNumberCurrencyBase::IsTextAcceptable(CString& strText) const
{
    if (CExtGridCellEx::IsTextAcceptable(strText))
        return true;
    // The first character is tested here because "-" with the added digit reads as "-0", which is
    // not below zero and would pass ParseText even where negatives are forbidden.
    if (strText.IsEmpty() || ((strText[0] == '-' || strText[0] == '(') && !IsNegativeAllowed()))
        return false;
    // The start of a number: with a digit after it, it reads as one.
    return ParseText(strText + "0") == 0;
}

void CExtGridCellSystemNumberCurrencyBase::GetVariant(VARIANT& varValue) const
{
    // Money leaves as VT_CY with its four fixed decimals, a number as VT_R8. For any other kind
    // the variant stays VT_EMPTY.
    ClearVariantValue(&varValue);
    ::VariantInit(&varValue);
    switch (GetValueKind())
    {
    case 0:
        varValue.vt = VT_R8;
        varValue.dblVal = GetValue();
        break;
    case 1:
        varValue.vt = VT_CY;
        varValue.cyVal = GetCurrencyValue();
        break;
    default:
        break;
    }
}

namespace {

template <class Editor>
HWND CreateSystemNumberEditor(CExtGridCellSystemNumberCurrencyBase& cell, CWnd* pWndParent, CExtGridWnd& wndGrid,
                              LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                              INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                              LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    Editor* pEditor = new Editor(pWndParent != nullptr ? pWndParent->GetSafeHwnd() : nullptr, wndGrid, cell,
                                 nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                 rcEditor, nLastEditedColNo, nLastEditedRowNo);
    // The window class name has to be in place before CreateEditor is called.
    if ((cell.GetStyleEx() & EGCSEX_RICH_EDITOR) != 0)
        pEditor->m_strWndClassName = "RICHEDIT";
    // A failed creation deletes the editor.
    if (!pEditor->CreateEditor())
        return nullptr;
    return pEditor->GetSafeHwnd();
}

} // namespace

HWND CExtGridCellSystemNumberCurrencyBase::CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                                               LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                               INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                               const RECT& rcCell, const RECT& /*rcEditorUnadjusted*/,
                                                               const RECT& rcEditor, LONG nLastEditedColNo,
                                                               LONG nLastEditedRowNo)
{
    if (pGrid == nullptr)
        return nullptr;
    // No exception leaves this method. MFC exceptions are thrown as pointers and must be deleted
    // by whoever catches them; after any failure the caller gets null, meaning no editor.
    try
    {
        switch (GetValueKind())
        {
        case 0:
            return CreateSystemNumberEditor<CExtGridInplaceEditSystemNumber>(
                *this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
        case 1:
            return CreateSystemNumberEditor<CExtGridInplaceEditSystemCurrency>(
                *this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
        default:
            return nullptr;
        }
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (...)
    {}
    return nullptr;
}

// The kind selects parsing, formatting, the variant type, the editor and whether negatives can be
// refused. A derived class changes all of these by overriding this one method.
int CExtGridCellSystemNumberCurrencyBase::GetValueKind() const
{
    return 0;
}

void CExtGridCellSystemNumberCurrencyBase::SetCurrencyValue(const CURRENCY& cy)
{
    // CURRENCY counts ten-thousandths, so an int64 of 123456 is stored as 12.3456.
    SetValue(static_cast<double>(cy.int64) / 10000.0);
}

CURRENCY CExtGridCellSystemNumberCurrencyBase::GetCurrencyValue() const
{
    CURRENCY cy;
    // Rounding comes before the cast, which would otherwise cut a product lying just below a whole
    // unit.
    const double dUnits = std::round(GetValue() * 10000.0);
    // Casting a double outside the 64-bit range is undefined, so both ends are held first. The
    // tests are negated so that a NaN, for which every comparison is false, ends in the first
    // branch and never reaches the cast.
    if (!(dUnits > -9223372036854775808.0))
        cy.int64 = LLONG_MIN;
    else if (!(dUnits < 9223372036854775808.0))
        cy.int64 = LLONG_MAX;
    else
        cy.int64 = static_cast<LONGLONG>(dUnits);
    return cy;
}

// The maximum is applied last, so with a minimum above the maximum every number becomes the
// maximum. A NaN passes unchanged.
double CExtGridCellSystemNumberCurrencyBase::Clamped(double dValue) const
{
    if (dValue < m_dMinimum)
        dValue = m_dMinimum;
    if (dValue > m_dMaximum)
        dValue = m_dMaximum;
    return dValue;
}

void CExtGridCellSystemNumberCurrencyBase::SetValue(double dValue)
{
    // With negatives forbidden a negative number is refused (the cell keeps
    // its value); money does not read the option.
    const double dClamped = Clamped(dValue);
    // The clamped value is tested, not the given one: with the range 0..100 a -5 is stored as 0,
    // while in the default range it is refused, and the undefined bit then stays too.
    if (dClamped < 0 && GetValueKind() == 0 && !IsNegativeAllowed())
        return;
    m_dValue = dClamped;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

double CExtGridCellSystemNumberCurrencyBase::GetValue() const
{
    return m_dValue;
}

void CExtGridCellSystemNumberCurrencyBase::SetValueInt(int nValue)
{
    SetValue(static_cast<double>(nValue));
}

int CExtGridCellSystemNumberCurrencyBase::GetValueInt() const
{
    // The fraction is cut off toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(GetValue());
}

// The sign of the argument carries the negative option: -5 means 5 digits with negatives
// forbidden, 5 means 5 digits with them allowed. A call thus always sets both.
void CExtGridCellSystemNumberCurrencyBase::SetIntegerDigits(int nDigits)
{
    const int nCount = nDigits < 0 ? -nDigits : nDigits;
    const bool bAllowed = nDigits >= 0;
    if (nCount == m_nIntegerDigits && bAllowed == IsNegativeAllowed())
        return;
    m_nIntegerDigits = nCount;
    SetNegativeAllowed(bAllowed);
}

int CExtGridCellSystemNumberCurrencyBase::GetIntegerDigits() const
{
    return m_nIntegerDigits;
}

// Affects the text only; the value held keeps its full precision.
void CExtGridCellSystemNumberCurrencyBase::SetFractionDigits(int nDigits)
{
    m_nFractionDigits = nDigits;
}

int CExtGridCellSystemNumberCurrencyBase::GetFractionDigits() const
{
    return m_nFractionDigits;
}

// Changes the option alone. A negative value already held stays, and later calls of SetValue obey
// the new setting.
void CExtGridCellSystemNumberCurrencyBase::SetNegativeAllowed(bool bAllowed)
{
    m_nFlags = static_cast<BYTE>(bAllowed ? (m_nFlags | kNegativeAllowed) : (m_nFlags & ~kNegativeAllowed));
}

bool CExtGridCellSystemNumberCurrencyBase::IsNegativeAllowed() const
{
    return (m_nFlags & kNegativeAllowed) != 0;
}

// The value held is clamped at once, so 150 becomes 100 under 0..100. It is written without
// SetValue, so the undefined bit stays and the negative option is not consulted.
void CExtGridCellSystemNumberCurrencyBase::SetRange(double dMinimum, double dMaximum)
{
    m_dMinimum = dMinimum;
    m_dMaximum = dMaximum;
    m_dValue = Clamped(m_dValue);
}

// Either pointer may be null when only one limit is wanted.
void CExtGridCellSystemNumberCurrencyBase::GetRange(double* pMinimum, double* pMaximum) const
{
    if (pMinimum != nullptr)
        *pMinimum = m_dMinimum;
    if (pMaximum != nullptr)
        *pMaximum = m_dMaximum;
}

// Makes the setter and getter pair for one editor setting. N is pasted into the method names, so
// it must be a plain digit; settings 1 to 6 map to the array entries 0 to 5. This code only keeps,
// copies and stores them, each starting at -1.
#define EXT_SYSTEM_NUMBER_SETTING(N)                                           \
    void CExtGridCellSystemNumberCurrencyBase::SetEditorSetting##N(int nValue) \
    {                                                                          \
        m_arrEditorSettings[(N)-1] = nValue;                                   \
    }                                                                          \
    int CExtGridCellSystemNumberCurrencyBase::GetEditorSetting##N() const      \
    {                                                                          \
        return m_arrEditorSettings[(N)-1];                                     \
    }
EXT_SYSTEM_NUMBER_SETTING(1)
EXT_SYSTEM_NUMBER_SETTING(2)
EXT_SYSTEM_NUMBER_SETTING(3)
EXT_SYSTEM_NUMBER_SETTING(4)
EXT_SYSTEM_NUMBER_SETTING(5)
EXT_SYSTEM_NUMBER_SETTING(6)
#undef EXT_SYSTEM_NUMBER_SETTING

// ---------------------------------------------------------------------------
// CExtGridCellSystemNumber, CExtGridCellSystemCurrency

CExtGridCellSystemNumber::CExtGridCellSystemNumber(CExtGridDataProvider* pDataProvider)
    : CExtGridCellSystemNumberCurrencyBase(pDataProvider)
{}

CExtGridCell* CExtGridCellSystemNumber::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

CExtGridCellSystemCurrency::CExtGridCellSystemCurrency(CExtGridDataProvider* pDataProvider)
    : CExtGridCellSystemNumberCurrencyBase(pDataProvider)
{}

CExtGridCell* CExtGridCellSystemCurrency::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Makes the inherited methods treat the value as money, so texts are read with VarCyFromStr and a
// negative amount is stored whatever the negative option says.
int CExtGridCellSystemCurrency::GetValueKind() const
{
    return 1;
}
