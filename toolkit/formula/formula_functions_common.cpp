/*
 * Turns formula values into typed results and back. The setters write a typed cell and mark the
 * value single, the getters read a temporary copy of the cell, and two helpers record the node an
 * error belongs to. The numeric and logical getters do not convert, so a caller first changes the
 * cell to the type it wants. Text crosses between the thread's ANSI code page and BSTR in both
 * directions. No state is kept between calls.
 */
#include "toolkit/formula/formula_functions_common.h"

#include "toolkit/formula/formula_item.h"

void FormulaFunctionHelpText(int nIndex, CString& strText, LPCSTR pszDescription, const LPCSTR* ppszNames,
                             const LPCSTR* ppszTexts, int nCount, bool bUnbounded)
{
    strText.Empty();
    if (nIndex == 0)
    {
        strText = pszDescription;
        return;
    }
    int k = nIndex < 0 ? -nIndex : nIndex;
    // With two parameters and an unbounded list, index 7 becomes 2 and -7 names parameter 2. A
    // count of 0 reaches neither table, so both may then be null.
    if (bUnbounded && k > nCount)
        k = nCount;
    if (k < 1 || k > nCount)
        return;
    strText = nIndex < 0 ? ppszNames[k - 1] : ppszTexts[k - 1];
}

void FormulaBlame(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pNode)
{
    if (ppErrorNode != nullptr && *ppErrorNode == nullptr)
        *ppErrorNode = pNode;
}

void FormulaBlameAlways(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pNode)
{
    if (ppErrorNode != nullptr)
        *ppErrorNode = pNode;
}

void FormulaSetBool(CExtFormulaValue& value, bool bValue)
{
    value.m_cell.AssignBool(bValue);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
}

void FormulaSetInt32(CExtFormulaValue& value, LONG nValue)
{
    value.m_cell.AssignInt32(nValue);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
}

void FormulaSetDouble(CExtFormulaValue& value, double dValue, VARTYPE vt)
{
    value.m_cell.AssignDouble(dValue, vt);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
}

bool FormulaSetText(CExtFormulaValue& value, const CString& strText)
{
    const int nLength = strText.GetLength();
    int nWide = 0;
    // The explicit length leaves the terminator out of the count, and SysAllocStringLen adds its
    // own. Empty text skips the call, which rejects a zero length, and still gets an empty BSTR.
    if (nLength > 0)
        nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, nLength, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nWide));
    if (bstr == nullptr)
        return false;
    if (nWide > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, nLength, bstr, nWide);
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_BSTR;
    var.bstrVal = bstr;
    // var owns the BSTR from here, and VariantClear releases it whether or not the store
    // succeeded.
    const bool bStored = value.m_cell.AssignVariant(var);
    ::VariantClear(&var);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return bStored;
}

namespace {

struct FormulaVariantCopy
{
    explicit FormulaVariantCopy(const CExtFormulaValue& value)
    {
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
    }
    ~FormulaVariantCopy() { ::VariantClear(&var); }
    VARIANT var;
};

} // namespace

double FormulaDoubleOf(const CExtFormulaValue& value)
{
    FormulaVariantCopy copy(value);
    if (copy.var.vt == VT_R8)
        return copy.var.dblVal;
    if (copy.var.vt == VT_DATE)
        return copy.var.date;
    // Integers land here too, so callers convert to VT_R8 or VT_DATE first.
    return 0.0;
}

LONG FormulaInt32Of(const CExtFormulaValue& value)
{
    FormulaVariantCopy copy(value);
    return copy.var.vt == VT_I4 ? copy.var.lVal : 0;
}

bool FormulaBoolOf(const CExtFormulaValue& value)
{
    FormulaVariantCopy copy(value);
    return copy.var.vt == VT_BOOL && copy.var.boolVal != VARIANT_FALSE;
}

bool FormulaTextOf(CExtFormulaValue& value, CString& strText)
{
    strText.Empty();
    if (!value.m_cell.ChangeValueType(VT_BSTR))
        return false;
    FormulaVariantCopy copy(value);
    if (copy.var.vt != VT_BSTR)
        return false;
    // SysStringLen counts embedded nulls and gives 0 for a null BSTR, which ends here as empty
    // text.
    const int nWide = static_cast<int>(::SysStringLen(copy.var.bstrVal));
    if (nWide == 0)
        return true;
    const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, copy.var.bstrVal, nWide, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return true;
    LPSTR pBuffer = strText.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, copy.var.bstrVal, nWide, pBuffer, nBytes, nullptr, nullptr);
    strText.ReleaseBuffer(nBytes);
    return true;
}
