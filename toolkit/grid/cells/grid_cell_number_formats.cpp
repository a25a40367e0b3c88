/*
 * Turns a cell's variant value into display text in five styles: currency, percentage, byte size,
 * fraction and exponent. Formatting works on a copy of the value or on a double, so the stored
 * variant is not changed by display. The currency, percentage and size cells prepare or scale that
 * copy, turn it into plain number text and let the digit queries decide the precision. The
 * fraction cell uses a continued-fraction walk instead. Serialize and Assign handle the base state
 * first and then the class's own settings, and a load must read fields in the order a store wrote
 * them.
 */
#include "toolkit/grid/cells/grid_cell_number_formats.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/grid_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The class names given here are stored with archived objects, so renaming a class breaks loading
// of archives that hold it. The second argument must name the direct base, because
// DYNAMIC_DOWNCAST in the Assign methods follows that chain.
IMPLEMENT_SERIAL(CExtGridCellCurrency, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellPercentage, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellObjectSize, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellFraction, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellScientific, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

namespace {

// A copy of a value (null: the cell's own).
void CopyCellValue(const CExtGridCellNumberBase& cell, const VARIANT* pValue, VARIANT& varCopy)
{
    ::VariantInit(&varCopy);
    // Callers own the filled copy and must clear it. They need a copy because PrepareDisplayValue
    // rewrites its argument in place.
    if (pValue != nullptr)
        CopyVariantValue(&varCopy, pValue);
    else
        cell.GetVariant(varCopy);
}

// The value as a double; 0.0 when it does not convert.
double NumberValueAsDouble(const CExtGridCellNumberBase& cell, const VARIANT* pValue)
{
    VARIANT var, varR8;
    CopyCellValue(cell, pValue, var);
    ::VariantInit(&varR8);
    double dValue = 0.0;
    // A failed conversion leaves dValue at 0.0. A VT_R8 variant owns nothing, so only the source
    // copy is cleared afterwards.
    if (SUCCEEDED(::VariantChangeType(&varR8, &var, 0, VT_R8)))
        dValue = varR8.dblVal;
    ClearVariantValue(&var);
    return dValue;
}

// Whether a value (null: the own one), prepared for display, is whole: it
// converts to a 64-bit integer and to a double that are equal. False when
// it cannot be copied or prepared.
bool IsWholeDisplayValue(const CExtGridCellNumberBase& cell, const VARIANT* pValue)
{
    VARIANT var;
    CopyCellValue(cell, pValue, var);
    bool bWhole = false;
    if (var.vt != VT_EMPTY && cell.PrepareDisplayValue(var))
    {
        VARIANT varI8, varR8;
        ::VariantInit(&varI8);
        ::VariantInit(&varR8);
        // The integer conversion rounds, so a fraction shows up as a difference: 12.5 becomes an
        // integer that is not equal to 12.5, while 25.0 gives 25 on both sides. A value outside
        // the 64-bit range, such as 1e20, fails the first conversion and counts as not whole.
        if (SUCCEEDED(::VariantChangeType(&varI8, &var, VARIANT_NOVALUEPROP, VT_I8)) &&
            SUCCEEDED(::VariantChangeType(&varR8, &var, VARIANT_NOVALUEPROP, VT_R8)))
            bWhole = varR8.dblVal == static_cast<double>(varI8.llVal);
    }
    ClearVariantValue(&var);
    return bWhole;
}

void SetFlagBit(BYTE& nFlags, BYTE nBit, bool bSet)
{
    // The bit operators promote to int, hence the cast back to BYTE. The other bits keep their
    // state.
    nFlags = static_cast<BYTE>(bSet ? (nFlags | nBit) : (nFlags & ~nBit));
}

} // namespace

// ---------------------------------------------------------------------------
// CExtGridCellCurrency

CExtGridCellCurrency::CExtGridCellCurrency(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nFlags(CURRENCY_FIXED_DIGITS), m_nNumDigits(-1), m_nLeadingZero(-1),
      m_nNegativeOrder(-1), m_nPositiveOrder(-1), m_nEditingFlags(CURRENCY_NUMERIC_EDITING)
{}

CExtGridCell* CExtGridCellCurrency::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellCurrency::Serialize(CArchive& ar)
{
    // One lambda serves both directions, so a field added to the store half needs its read at the
    // same place in the load half.
    SerializeNumberCellRecord(ar, [this](CArchive& arRecord) {
        CExtGridCellNumberBase::Serialize(arRecord);
        if (arRecord.IsStoring())
        {
            // Both flags have the value 0x01 but live in different members. The record therefore
            // places numeric editing at bit 1 by hand, and copying the members straight into the
            // byte would make them collide.
            const BYTE nFirst = static_cast<BYTE>(((m_nFlags & CURRENCY_FIXED_DIGITS) != 0 ? 0x01 : 0) |
                                                  ((m_nEditingFlags & CURRENCY_NUMERIC_EDITING) != 0 ? 0x02 : 0));
            const BYTE nSecond = (m_nFlags & CURRENCY_AUTO_DIGITS) != 0 ? 0x01 : 0;
            arRecord << nFirst << nSecond << LONG(m_nNumDigits) << LONG(m_nLeadingZero) << LONG(m_nNegativeOrder)
                     << LONG(m_nPositiveOrder) << m_strGrouping << m_strDecimalSeparator << m_strThousandSeparator
                     << m_strCurrencySymbol;
            return;
        }
        BYTE nFirst = 0, nSecond = 0;
        LONG nNumDigits = 0, nLeadingZero = 0, nNegativeOrder = 0, nPositiveOrder = 0;
        arRecord >> nFirst >> nSecond >> nNumDigits;
        const int nDigits = LoadNumberCellDigits(nNumDigits);
        arRecord >> nLeadingZero >> nNegativeOrder >> nPositiveOrder >> m_strGrouping >> m_strDecimalSeparator >>
            m_strThousandSeparator >> m_strCurrencySymbol;
        // The flags and integer overrides are set after the last read, so an archive exception
        // part way through leaves these members as they were.
        m_nFlags = static_cast<BYTE>(((nFirst & 0x01) != 0 ? CURRENCY_FIXED_DIGITS : 0) |
                                     ((nSecond & 0x01) != 0 ? CURRENCY_AUTO_DIGITS : 0));
        m_nEditingFlags = (nFirst & 0x02) != 0 ? CURRENCY_NUMERIC_EDITING : 0;
        m_nNumDigits = nDigits;
        m_nLeadingZero = nLeadingZero;
        m_nNegativeOrder = nNegativeOrder;
        m_nPositiveOrder = nPositiveOrder;
    });
}

void CExtGridCellCurrency::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    // The cast only satisfies the macro, which takes a non-const pointer; the other cell is just
    // read. The result is null when the other cell is not a currency cell.
    const CExtGridCellCurrency* pOther = DYNAMIC_DOWNCAST(CExtGridCellCurrency, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        m_nFlags = pOther->m_nFlags;
        m_nEditingFlags = pOther->m_nEditingFlags;
        m_nNumDigits = pOther->m_nNumDigits;
        m_nLeadingZero = pOther->m_nLeadingZero;
        m_nNegativeOrder = pOther->m_nNegativeOrder;
        m_nPositiveOrder = pOther->m_nPositiveOrder;
        m_strGrouping = pOther->m_strGrouping;
        m_strDecimalSeparator = pOther->m_strDecimalSeparator;
        m_strThousandSeparator = pOther->m_strThousandSeparator;
        m_strCurrencySymbol = pOther->m_strCurrencySymbol;
        return;
    }
    // This also drops the fixed-digits flag that the constructor turns on. An integer of -1 and an
    // empty text both mean "ask the locale or the base class" in the queries below.
    m_nFlags = 0;
    m_nNumDigits = m_nLeadingZero = m_nNegativeOrder = m_nPositiveOrder = -1;
    m_strGrouping.Empty();
    m_strDecimalSeparator.Empty();
    m_strThousandSeparator.Empty();
    m_strCurrencySymbol.Empty();
}

void CExtGridCellCurrency::SetFixedNumDigits(bool bFixed)
{
    SetFlagBit(m_nFlags, CURRENCY_FIXED_DIGITS, bFixed);
}

void CExtGridCellCurrency::SetAutoNumDigits(bool bAuto)
{
    SetFlagBit(m_nFlags, CURRENCY_AUTO_DIGITS, bAuto);
}

void CExtGridCellCurrency::SetNumericEditing(bool bNumeric)
{
    SetFlagBit(m_nEditingFlags, CURRENCY_NUMERIC_EDITING, bNumeric);
}

// Builds the text in three steps: a prepared copy becomes plain number text, the queries fill a
// CURRENCYFMT, and the system formatter combines them. If preparing the value or getting its plain
// text fails, strText keeps what the caller passed in.
void CExtGridCellCurrency::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    VARIANT varCopy;
    CopyCellValue(*this, pValue, varCopy);
    if (!PrepareDisplayValue(varCopy))
    {
        ClearVariantValue(&varCopy);
        return;
    }
    CString strPlain;
    const bool bPlain = GetNumberText(varCopy, strPlain);
    ClearVariantValue(&varCopy);
    if (!bPlain)
        return;
    CString strGrouping, strDecimal, strThousand, strSymbol;
    OnQueryGrouping(strGrouping);
    OnQueryDecimalSeparator(strDecimal);
    OnQueryThousandSeparator(strThousand);
    OnQueryCurrencySymbol(strSymbol);
    CURRENCYFMT fmt = {};
    fmt.NumDigits = DigitsForPlainText(OnQueryNumDigits(nullptr), strPlain);
    fmt.LeadingZero = static_cast<UINT>(OnQueryLeadingZero());
    fmt.Grouping = NumberFormatGrouping(strGrouping);
    // The structure holds bare pointers into the local strings, so these must stay alive and
    // unchanged until GetCurrencyFormat returns.
    fmt.lpDecimalSep = const_cast<LPTSTR>(static_cast<LPCTSTR>(strDecimal));
    fmt.lpThousandSep = const_cast<LPTSTR>(static_cast<LPCTSTR>(strThousand));
    fmt.NegativeOrder = static_cast<UINT>(OnQueryNegativeOrder());
    fmt.PositiveOrder = static_cast<UINT>(OnQueryPositiveOrder());
    fmt.lpCurrencySymbol = const_cast<LPTSTR>(static_cast<LPCTSTR>(strSymbol));
    // Room for the value whatever its size (as the number cells).
    const int nRoom = strPlain.GetLength() * (1 + strThousand.GetLength()) + strDecimal.GetLength() +
                      strSymbol.GetLength() + static_cast<int>(std::min<UINT>(fmt.NumDigits, 1000)) + 16;
    // The room assumes a thousand separator after every character of the plain text. For
    // "1234567.5" with one-character separators and symbol and 2 digits that is 9 * 2 + 1 + 1 + 2
    // + 16 = 38, while "$1,234,567.50" needs 13.
    LPTSTR pszOut = strText.GetBufferSetLength(nRoom);
    // Zeroing first means that a formatter call which writes nothing yields an empty text instead
    // of stale buffer contents. The byte count here and the std::strlen below rely on TCHAR being
    // char.
    std::memset(pszOut, 0, static_cast<size_t>(nRoom));
    g_ResourceManager->GetCurrencyFormat(0, strPlain, &fmt, pszOut, nRoom);
    pszOut[nRoom - 1] = '\0';
    strText.ReleaseBuffer(static_cast<int>(std::strlen(pszOut)));
}

void CExtGridCellCurrency::GetTextForEditing(CString& strText) const
{
    if (IsNumericEditing())
    {
        CExtGridCellNumberBase::GetTextForEditing(strText);
        return;
    }
    strText.Empty();
    // A cell that is invisible, empty or undefined is edited from an empty text; any other starts
    // from its full currency text, symbol and separators included.
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    GetText(strText);
}

HRESULT CExtGridCellCurrency::ParseText(LPCTSTR pszText) const
{
    // A null or empty text goes to the base class in both editing modes, so the conversion below
    // can count on at least one character.
    if (IsNumericEditing() || pszText == nullptr || *pszText == '\0')
        return CExtGridCellNumberBase::ParseText(pszText);
    VARIANT varResult;
    ::VariantInit(&varResult);
    // The converted value is thrown away; only the result code matters to the caller. The variant
    // is still cleared on success and on failure.
    const HRESULT hr = ConvertText(pszText, VT_CY, varResult);
    ::VariantClear(&varResult);
    return hr;
}

void CExtGridCellCurrency::NormalizeNumberText(CString& strText) const
{
    if (IsNumericEditing())
        CExtGridCellNumberBase::NormalizeNumberText(strText);
}

int CExtGridCellCurrency::OnQueryNumDigits(const VARIANT* pValue) const
{
    const int nDigits = m_nNumDigits >= 0 ? m_nNumDigits : QueryNumberCellLocaleNumber(LOCALE_ICURRDIGITS, 3);
    // Without the auto flag the value is not looked at, so pValue matters only below this line.
    if ((m_nFlags & CURRENCY_AUTO_DIGITS) == 0)
        return nDigits;
    VARIANT var;
    CopyCellValue(*this, pValue, var);
    CString strPlain;
    int nOwn = -1;
    if (GetNumberText(var, strPlain))
        nOwn = PlainTextFractionDigits(strPlain);
    ClearVariantValue(&var);
    // With 2 digits asked for, a value of 1.2345 gives max(2, 4) = 4, and one with 12 fraction
    // digits gives 9. The limit of 9 applies to the raise only: an override of 12 stays 12. If the
    // plain text could not be made, nOwn is -1 and nDigits wins.
    return std::max(nDigits, std::min(nOwn, 9));
}

int CExtGridCellCurrency::OnQueryLeadingZero() const
{
    return m_nLeadingZero >= 0 ? m_nLeadingZero : CExtGridCellNumberBase::OnQueryLeadingZero();
}

bool CExtGridCellCurrency::IsFixedNumDigits() const
{
    return (m_nFlags & CURRENCY_FIXED_DIGITS) != 0;
}

void CExtGridCellCurrency::OnQueryGrouping(CString& strGrouping) const
{
    // An empty override means "not set", so these text queries cannot be used to ask for an empty
    // grouping, separator or symbol. The fallbacks are the locale's monetary settings, which may
    // differ from its settings for ordinary numbers.
    strGrouping = !m_strGrouping.IsEmpty() ? m_strGrouping : QueryNumberCellLocaleText(LOCALE_SMONGROUPING, 20);
}

void CExtGridCellCurrency::OnQueryDecimalSeparator(CString& strSeparator) const
{
    strSeparator =
        !m_strDecimalSeparator.IsEmpty() ? m_strDecimalSeparator : QueryNumberCellLocaleText(LOCALE_SMONDECIMALSEP, 5);
}

void CExtGridCellCurrency::OnQueryThousandSeparator(CString& strSeparator) const
{
    strSeparator = !m_strThousandSeparator.IsEmpty() ? m_strThousandSeparator
                                                     : QueryNumberCellLocaleText(LOCALE_SMONTHOUSANDSEP, 5);
}

int CExtGridCellCurrency::OnQueryNegativeOrder() const
{
    return m_nNegativeOrder >= 0 ? m_nNegativeOrder : QueryNumberCellLocaleNumber(LOCALE_INEGCURR, 3);
}

void CExtGridCellCurrency::OnQueryCurrencySymbol(CString& strSymbol) const
{
    strSymbol = !m_strCurrencySymbol.IsEmpty() ? m_strCurrencySymbol : QueryNumberCellLocaleText(LOCALE_SCURRENCY, 7);
}

int CExtGridCellCurrency::OnQueryPositiveOrder() const
{
    return m_nPositiveOrder >= 0 ? m_nPositiveOrder : QueryNumberCellLocaleNumber(LOCALE_ICURRENCY, 3);
}

bool CExtGridCellCurrency::IsNumericEditing() const
{
    return (m_nEditingFlags & CURRENCY_NUMERIC_EDITING) != 0;
}

// ---------------------------------------------------------------------------
// CExtGridCellPercentage

CExtGridCellPercentage::CExtGridCellPercentage(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumber(pDataProvider), m_nSignPosition(-1)
{}

CExtGridCell* CExtGridCellPercentage::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellPercentage::Serialize(CArchive& ar)
{
    CExtGridCellNumber::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_nSignPosition);
        return;
    }
    LONG nPosition = 0;
    ar >> nPosition;
    m_nSignPosition = nPosition;
}

void CExtGridCellPercentage::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumber::Assign(other);
    const CExtGridCellPercentage* pOther = DYNAMIC_DOWNCAST(CExtGridCellPercentage, const_cast<CExtGridCell*>(&other));
    // A source of another class resets the position to -1, which GetPercentSignPosition reads as
    // 2.
    m_nSignPosition = pOther != nullptr ? pOther->m_nSignPosition : -1;
}

int CExtGridCellPercentage::GetPercentSignPosition() const
{
    return m_nSignPosition < 0 ? 2 : m_nSignPosition;
}

bool CExtGridCellPercentage::PrepareDisplayValue(VARIANT& varValue) const
{
    VARIANT varHundred, varResult;
    ::VariantInit(&varHundred);
    ::VariantInit(&varResult);
    // A byte is the narrowest numeric factor, so the type of the product is led by the value and
    // not by the hundred.
    varHundred.vt = VT_UI1;
    varHundred.bVal = 100;
    if (FAILED(::VarMul(&varValue, &varHundred, &varResult)))
        return false;
    ClearVariantValue(&varValue);
    // The plain structure copy hands whatever varResult owns over to varValue, so varResult must
    // not be cleared afterwards. The old contents are released first, and only once the
    // multiplication has succeeded, so a failure leaves varValue untouched.
    varValue = varResult;
    return true;
}

int CExtGridCellPercentage::OnQueryNumDigits(const VARIANT* pValue) const
{
    if (GetNumDigits() >= 0)
        return GetNumDigits();
    // pValue must be the unscaled value, since the check multiplies it by 100 itself. 0.25 becomes
    // 25 and needs no digits; 0.125 becomes 12.5 and takes the base class's answer.
    if (IsWholeDisplayValue(*this, pValue))
        return 0;
    return CExtGridCellNumber::OnQueryNumDigits(pValue);
}

void CExtGridCellPercentage::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    strText.Empty();
    CString strNumber;
    CExtGridCellNumber::FormatNonTextValue(strNumber, pValue);
    // The position comes from a virtual method, so a derived class can place the sign without
    // touching the stored member. A position outside 0 to 3 leaves the text empty even though the
    // number was formatted.
    switch (GetPercentSignPosition())
    {
    case 0:
        strText = "%" + strNumber;
        break;
    case 1:
        strText = "% " + strNumber;
        break;
    case 2:
        strText = strNumber + "%";
        break;
    case 3:
        strText = strNumber + " %";
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// CExtGridCellObjectSize

CExtGridCellObjectSize::CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumber(pDataProvider), m_nUnitMode(0)
{
    SetFixedNumDigits(false);
}

CExtGridCell* CExtGridCellObjectSize::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellObjectSize::Serialize(CArchive& ar)
{
    CExtGridCellNumber::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_nUnitMode);
        return;
    }
    LONG nMode = 0;
    ar >> nMode;
    m_nUnitMode = nMode;
}

void CExtGridCellObjectSize::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumber::Assign(other);
    const CExtGridCellObjectSize* pOther = DYNAMIC_DOWNCAST(CExtGridCellObjectSize, const_cast<CExtGridCell*>(&other));
    // A source of another class puts the cell back to automatic units.
    m_nUnitMode = pOther != nullptr ? pOther->m_nUnitMode : 0;
}

int CExtGridCellObjectSize::OnQueryNumDigits(const VARIANT* pValue) const
{
    if (GetNumDigits() >= 0)
        return GetNumDigits();
    if (IsWholeDisplayValue(*this, pValue))
        return 0;
    return CExtGridCellNumber::OnQueryNumDigits(pValue);
}

void CExtGridCellObjectSize::GetUnitLabel(int nUnit, CString& strLabel) const
{
    static const LPCTSTR kFallbacks[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    strLabel.Empty();
    // Unit 0 gets an empty label. FormatNonTextValue uses it when no automatic unit fits the
    // value.
    if (nUnit < 1 || nUnit > 7)
        return;
    // The string resources must have consecutive identifiers in the order of the fallback table:
    // unit 1 is the base identifier, unit 3 is base + 2. A missing or empty resource falls back to
    // the built-in label.
    if (!g_ResourceManager->LoadString(strLabel, IDS_EXT_GRID_SIZE_BYTES + static_cast<UINT>(nUnit) - 1) ||
        strLabel.IsEmpty())
        strLabel = kFallbacks[nUnit - 1];
}

void CExtGridCellObjectSize::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    strText.Empty();
    VARIANT varValue;
    CopyCellValue(*this, pValue, varValue);
    // The value divided by 2 to the power nShift (a copy when that fails).
    const auto fnScaled = [&varValue](int nShift, VARIANT& varResult) {
        VARIANT varDivisor;
        ::VariantInit(&varDivisor);
        varDivisor.vt = VT_R8;
        varDivisor.dblVal = std::ldexp(1.0, nShift);
        ::VariantInit(&varResult);
        // False means there is no quotient to use. The fixed-unit branch then copies the unscaled
        // value itself, and the automatic search moves on to the next unit.
        return SUCCEEDED(::VarDiv(&varValue, &varDivisor, &varResult));
    };
    const int nMode = GetUnitMode();
    int nUnit = 0;
    VARIANT varScaled;
    ::VariantInit(&varScaled);
    if (nMode == 1)
    {
        nUnit = 1;
        CopyVariantValue(&varScaled, &varValue);
    }
    else if (nMode >= 2 && nMode <= 7)
    {
        nUnit = nMode;
        // Each unit is 10 more bits: mode 2 divides by 2^10, mode 3 by 2^20 and mode 7 by 2^60.
        if (!fnScaled(10 * (nMode - 1), varScaled))
            CopyVariantValue(&varScaled, &varValue);
    }
    else
    {
        VARIANT varLimit;
        ::VariantInit(&varLimit);
        varLimit.vt = VT_R8;
        varLimit.dblVal = 1024.0;
        // Takes the first unit whose quotient is below 1024. 500 stops at once as about 0.49 KB,
        // for the search starts at KB and not at bytes. 1048576 gives 1024 for KB, which is not
        // below the limit, and then 1 for MB.
        for (int nIndex = 2; nIndex <= 7 && nUnit == 0; ++nIndex)
        {
            VARIANT varQuotient;
            if (fnScaled(10 * (nIndex - 1), varQuotient) &&
                CompareVariants(varQuotient, varLimit, LOCALE_USER_DEFAULT, 0) < 0)
            {
                nUnit = nIndex;
                // The quotient's contents move to varScaled, so this branch does not clear
                // varQuotient; the other branch does.
                varScaled = varQuotient;
            }
            else
                ClearVariantValue(&varQuotient);
        }
        // A value of 1024 EB or more fits no unit and is shown unscaled and without a label.
        if (nUnit == 0)
            CopyVariantValue(&varScaled, &varValue);
    }
    ClearVariantValue(&varValue);
    CString strPlain;
    if (GetNumberText(varScaled, strPlain))
    {
        CString strNumber, strLabel;
        // The digits are asked for the scaled value, not the stored one. 1536 bytes is whole, but
        // its 1.5 KB is not, and asking with the stored value would answer 0 digits.
        FormatPlainNumber(strNumber, strPlain, OnQueryNumDigits(&varScaled));
        GetUnitLabel(nUnit, strLabel);
        strText = strNumber + " " + strLabel;
        // With an empty label the joining space would be left at the end.
        strText.TrimRight();
    }
    ClearVariantValue(&varScaled);
}

// ---------------------------------------------------------------------------
// CExtGridCellFraction

CExtGridCellFraction::CExtGridCellFraction(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nValue(0)
{}

CExtGridCell* CExtGridCellFraction::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellFraction::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_nValue);
        return;
    }
    LONG nValue = 0;
    ar >> nValue;
    m_nValue = nValue;
}

void CExtGridCellFraction::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    const CExtGridCellFraction* pOther = DYNAMIC_DOWNCAST(CExtGridCellFraction, const_cast<CExtGridCell*>(&other));
    m_nValue = pOther != nullptr ? pOther->m_nValue : 0;
}

double CExtGridCellFraction::RoundHalfUp(double v)
{
    const double dFloor = std::floor(v);
    // The distance is measured from the floor, so halves go up for either sign: 2.5 gives 3, and
    // -2.4 is 0.6 above -3 and gives -2.
    return v - dFloor >= 0.5 ? std::ceil(v) : dFloor;
}

namespace {

// The continued-fraction walk shared by both approximations; nLimit 0 means
// no limit on the denominator.
double ApproximateFractionWalk(double x, double dEpsilon, LONGLONG nLimit, LONGLONG& nWhole, LONGLONG& nNumerator,
                               LONGLONG& nDenominator)
{
    const double a = std::fabs(x);
    // The tolerance lets a value just below a whole number count as that whole. The remainder f
    // can then be slightly negative, which skips the walk.
    LONGLONG w = static_cast<LONGLONG>(a + dEpsilon);
    // The start values differ on purpose: if the walk is skipped, q stays 0 and the numerator is
    // cleared at the end instead of being taken for a whole.
    LONGLONG p = 1, q = 0;
    const double f = a - static_cast<double>(w);
    double dError = f;
    if (f > dEpsilon)
    {
        double g = f, h = dEpsilon;
        LONGLONG p1 = 0, p2 = 0;
        for (;;)
        {
            // Takes the next continued-fraction term, with h making up for a quotient that lands
            // just below a whole number. For 0.75 the terms are 1 and 3: the first step gives 1/1
            // with an error of 0.25, the second p = 1 * 3 + 0 = 3 and q = 4 with no error.
            const LONGLONG t = static_cast<LONGLONG>(1.0 / g + h);
            if (p1 != 0)
                p = p * t + p2;
            // The denominator is not carried through a recurrence of its own but is p / f rounded
            // to the nearest whole, so just the numerator needs its two previous values.
            q = static_cast<LONGLONG>(static_cast<double>(p) / f + 0.5);
            if (nLimit > 0 && q > nLimit)
            {
                if (p1 != 0)
                {
                    // The step went past the limit, so the previous numerator is taken back and
                    // its denominator worked out again. For 3.14159265 with a limit of 99 the walk
                    // reaches 1/7, then 15/106, and returns 3 and 1/7.
                    p = p1;
                    q = static_cast<LONGLONG>(static_cast<double>(p) / f + 0.5);
                    dError = std::fabs(static_cast<double>(p) / static_cast<double>(q) - f);
                }
                else
                {
                    // Even the first denominator is too large, so the choice is between 1/nLimit
                    // and zero, whichever is nearer. With a limit of 9, 0.08 becomes 1/9, while
                    // 0.05 is nearer to zero and becomes 0/1.
                    q = nLimit;
                    p = 1;
                    dError = std::fabs(1.0 / static_cast<double>(nLimit) - f);
                    if (f < dError)
                    {
                        p = 0;
                        q = 1;
                        dError = f;
                    }
                }
                break;
            }
            dError = std::fabs(static_cast<double>(p) / static_cast<double>(q) - f);
            if (dError <= dEpsilon)
                break;
            g = 1.0 / g - static_cast<double>(t);
            // A remainder smaller than the tolerance carries no further usable term, and going on
            // would divide by almost nothing.
            if (h > g)
                break;
            h = dEpsilon / dError;
            p2 = p1;
            p1 = p;
        }
    }
    // A fraction of 1/1 is carried into the whole part. 0.95 with a limit of 9 falls back from
    // 19/20 to 1/1 and comes out as the whole number 1.
    if (q == p)
    {
        ++w;
        p = q = 0;
    }
    else if (q == 0)
        p = 0;
    // The walk ran on the absolute value, so the sign is put back here, in one place only: -2.75
    // gives -2 and 3/4, -0.75 gives 0 and -3/4.
    if (x < 0)
    {
        if (w != 0)
            w = -w;
        else
            p = -p;
    }
    nWhole = w;
    nNumerator = p;
    nDenominator = q;
    return dError;
}

} // namespace

double CExtGridCellFraction::ApproximateFraction(double x, double dEpsilon, LONGLONG& nWhole, LONGLONG& nNumerator,
                                                 LONGLONG& nDenominator)
{
    return ApproximateFractionWalk(x, dEpsilon, 0, nWhole, nNumerator, nDenominator);
}

double CExtGridCellFraction::ApproximateFractionLimited(double x, LONGLONG nLimit, LONGLONG& nWhole,
                                                        LONGLONG& nNumerator, LONGLONG& nDenominator)
{
    return ApproximateFractionWalk(x, 1e-14, nLimit, nWhole, nNumerator, nDenominator);
}

LPTSTR CExtGridCellFraction::FormatFraction(double x, LPTSTR pszBuffer, int nBufferChars) const
{
    if (pszBuffer == nullptr || nBufferChars < 2)
        return nullptr;
    std::memset(pszBuffer, 0, static_cast<size_t>(nBufferChars));
    LONGLONG nWhole = 0, nNumerator = 0, nDenominator = 0;
    LONGLONG nFixed = 0;
    switch (m_nValue)
    {
    case 0:
        ApproximateFraction(x, 1e-14, nWhole, nNumerator, nDenominator);
        break;
    case 1:
        ApproximateFractionLimited(x, 9, nWhole, nNumerator, nDenominator);
        break;
    case 2:
        ApproximateFractionLimited(x, 99, nWhole, nNumerator, nDenominator);
        break;
    case 4:
        ApproximateFractionLimited(x, 9999, nWhole, nNumerator, nDenominator);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    {
        static const LONGLONG kFixed[] = {2, 4, 8, 16, 10, 100};
        // The table order is tied to the type numbers: type 5 is halves, type 8 sixteenths, type 9
        // tenths. A new fixed type needs its case label and its table entry together.
        nFixed = kFixed[m_nValue - 5];
        ApproximateFractionLimited(x, 999, nWhole, nNumerator, nDenominator);
        break;
    }
    default:
        ApproximateFractionLimited(x, 999, nWhole, nNumerator, nDenominator);
        break;
    }
    if (nFixed != 0)
    {
        // A denominator of 0 means there is no fraction part, so the division is skipped and the
        // numerator stays 0. Otherwise 3/8 in halves is 3 * 2 / 8 = 0.75, rounded to 1/2. The
        // result is not reduced: one half in quarters reads 2/4.
        if (nDenominator != 0)
            nNumerator = static_cast<LONGLONG>(
                RoundHalfUp(static_cast<double>(nNumerator * nFixed) / static_cast<double>(nDenominator)));
        nDenominator = nFixed;
    }
    CString strText, strPart;
    if (nWhole != 0)
        strText.Format("%I64d", nWhole);
    if (nNumerator != 0 && nDenominator != 0)
    {
        if (nWhole != 0)
            strText += "  ";
        strPart.Format("%I64d/%I64d", nNumerator, nDenominator);
        strText += strPart;
    }
    else if (nWhole == 0)
        strText = "0";
    // A longer text is cut off without notice. The terminator comes from the zeroed buffer, whose
    // last character is left alone here.
    const int nCopy = std::min(strText.GetLength(), nBufferChars - 1);
    std::memcpy(pszBuffer, static_cast<LPCTSTR>(strText), static_cast<size_t>(nCopy));
    return pszBuffer;
}

void CExtGridCellFraction::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    strText.Empty();
    const double x = NumberValueAsDouble(*this, pValue);
    // A whole part beyond the 64-bit range: the plain number.
    if (!(std::fabs(x) < 9223372036854775808.0))
    {
        // The negated comparison above also sends NaN here, which a plain "greater or equal" test
        // would let through to the integer casts.
        VARIANT var;
        ::VariantInit(&var);
        var.vt = VT_R8;
        var.dblVal = x;
        GetNumberText(var, strText);
        return;
    }
    TCHAR szBuffer[101];
    // 100 characters are enough: three 64-bit numbers of at most 20 characters each, two spaces
    // and a slash make 63.
    if (FormatFraction(x, szBuffer, 100) != nullptr)
        strText = szBuffer;
}

// ---------------------------------------------------------------------------
// CExtGridCellScientific

CExtGridCellScientific::CExtGridCellScientific(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nDigits(-1)
{}

CExtGridCell* CExtGridCellScientific::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellScientific::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_nDigits);
        return;
    }
    LONG nDigits = 0;
    ar >> nDigits;
    m_nDigits = nDigits;
}

void CExtGridCellScientific::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    const CExtGridCellScientific* pOther = DYNAMIC_DOWNCAST(CExtGridCellScientific, const_cast<CExtGridCell*>(&other));
    m_nDigits = pOther != nullptr ? pOther->m_nDigits : -1;
}

void CExtGridCellScientific::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    // The stored count is kept as it was set or loaded and is bounded only here, so a huge count
    // cannot blow up the text.
    const int nDigits = m_nDigits < 0 ? 2 : std::min(m_nDigits, 30);
    strText.Format("%.*e", nDigits, NumberValueAsDouble(*this, pValue));
}

void CExtGridCellScientific::GetTextForEditing(CString& strText) const
{
    // Calls CExtGridCell directly, passing over the CExtGridCellNumberBase version, so that
    // editing does not start from the plain number.
    CExtGridCell::GetTextForEditing(strText);
}
