/*
 * Holds a formula result as a kind, a variant cell and a set of ranges, with the kind telling
 * which of them counts. Results are written into the cell directly, so type queries and
 * conversions fetch its VARIANT, and Reset brings the three back to empty together.
 */
#include "toolkit/formula/formula_value.h"

#include "toolkit/grid/cells/grid_cell_styles.h"

namespace {

// The style bits two values are compared by besides their VARIANTs: the
// check marks and whether the cell is undefined.
constexpr DWORD kValueCompareStyleMask = EGCS_CHK_MASK | EGCS_CHECKED;
constexpr DWORD kValueCompareStyleExMask = EGCSEX_UNDEFINED;

} // namespace

CExtFormulaValue::CExtFormulaValue() : m_nKind(KIND_EMPTY), m_cell(nullptr)
{
    m_cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

CExtFormulaValue::~CExtFormulaValue()
{
    Reset();
}

VARTYPE CExtFormulaValue::GetValueType() const
{
    // The copy is cleared on the way out, since a string VARIANT owns memory.
    VARIANT varValue;
    ::VariantInit(&varValue);
    m_cell.GetVariant(varValue);
    const VARTYPE vt = varValue.vt;
    ::VariantClear(&varValue);
    return vt;
}

bool CExtFormulaValue::DateToNumber()
{
    VARIANT varValue;
    ::VariantInit(&varValue);
    m_cell.GetVariant(varValue);
    if (varValue.vt != VT_DATE)
    {
        ::VariantClear(&varValue);
        return false;
    }
    double dNumber = varValue.date;
    // 1 January 1900, 06:00, is 2.25 and becomes 0.25, while 2 January 1900 stays 3.0.
    SYSTEMTIME st = {};
    if (::VariantTimeToSystemTime(varValue.date, &st) && st.wYear == 1900 && st.wMonth == 1 && st.wDay == 1)
        dNumber -= 2.0;
    m_cell.AssignDouble(dNumber, VT_R8);
    return true;
}

int CExtFormulaValue::Compare(const CExtFormulaValue& other) const
{
    return m_cell.CompareEx(other.m_cell, kValueCompareStyleMask, kValueCompareStyleExMask);
}

void CExtFormulaValue::Assign(const CExtFormulaValue& other)
{
    if (&other == this)
        return;
    m_nKind = other.m_nKind;
    m_cell.Assign(other.m_cell);
}

bool CExtFormulaValue::IsEmpty() const
{
    return m_nKind == KIND_EMPTY;
}

void CExtFormulaValue::Reset()
{
    m_nKind = KIND_EMPTY;
    m_cell.ResetValue();
    // ResetValue may not leave the cell defined, so the style bit is removed again.
    m_cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    m_ranges.RemoveAll();
}
