// The information functions: predicates on the type of a value, N and
// TYPE.
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <cmath>

namespace {

const LPCSTR g_pszInfoValueNames[] = {"value"};
const LPCSTR g_pszInfoValueTexts[] = {"Value parameter."};
const LPCSTR g_pszInfoNumberNames[] = {"number"};
const LPCSTR g_pszInfoNumberTexts[] = {"Number parameter."};

void FormulaInfoValueHelp(int nIndex, CString& strText, LPCSTR pszDescription)
{
    FormulaFunctionHelpText(nIndex, strText, pszDescription, g_pszInfoValueNames, g_pszInfoValueTexts, 1, false);
}

// The integer part of |x| (a floating value), then the lowest bit.
int FormulaInfoParity(bool& bOdd, CExtFormulaValue& value, CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode)
{
    // Only the two floating types are cut to whole numbers here; the others go straight to the
    // VT_I4 conversion below.
    const VARTYPE vt = value.GetValueType();
    if (vt == VT_R4 || vt == VT_R8)
    {
        // FormulaDoubleOf does not read VT_R4; without this step such a value would come back as 0
        // and look even.
        if (vt == VT_R4)
            value.m_cell.ChangeValueType(VT_R8);
        // -3.7 becomes 3.7 and then 3.0, so it is odd; 2.9 becomes 2.0 and is even. Cutting first
        // leaves the conversion to VT_I4 no fraction to round.
        double x = std::fabs(FormulaDoubleOf(value));
        x -= std::fmod(x, 1.0);
        value.m_cell.AssignDouble(x);
    }
    // A failure leaves bOdd as the caller set it and blames the argument only when no node is
    // recorded yet.
    if (!value.m_cell.ChangeValueType(VT_I4))
    {
        FormulaBlame(ppErrorNode, pArgument);
        return FORMULA_ERROR_FIXED_CONVERSION;
    }
    // The lowest bit also works for negative integers, which are in two's complement: -3 & 1 is 1.
    bOdd = (FormulaInt32Of(value) & 1) != 0;
    return FORMULA_ERROR_NONE;
}

} // namespace

// ---- the predicate base -----------------------------------------------------------------

int CExtFormulaFunctionSet::FF_Info__impl_check_1::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                            CExtFormulaDataManager* pDataManager,
                                                            CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    // The argument is evaluated into result, the hooks judge it there, and the answer then
    // replaces it. CheckValue runs only for an argument that evaluated; OnArgumentError decides
    // whether a failed one still gets an answer.
    CExtFormulaItem* pArgument = pCallNode->GetChild(0);
    bool bAnswer = false;
    int nError = pArgument->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        nError = OnArgumentError(nError, bAnswer, result, pDataManager, pArgument, ppErrorNode);
    else
        nError = CheckValue(bAnswer, result, pDataManager, pArgument, ppErrorNode);
    // An answer counts only when the hook reports no error. Otherwise bAnswer is dropped and the
    // code goes up, with result left as the hook had it.
    if (nError == FORMULA_ERROR_NONE)
    {
        // Reset has to come after the hooks, because they read the argument from result.
        result.Reset();
        FormulaSetBool(result, bAnswer);
    }
    return nError;
}

int CExtFormulaFunctionSet::FF_Info__impl_check_1::OnArgumentError(int nError, bool&, CExtFormulaValue&,
                                                                   CExtFormulaDataManager*, CExtFormulaItem* pArgument,
                                                                   CExtFormulaItem** ppErrorNode)
{
    // By default a failed argument makes the predicate fail with the same code. A node recorded
    // deeper down is kept, so the slot still shows where the error arose.
    FormulaBlame(ppErrorNode, pArgument);
    return nError;
}

// ---- the predicates ---------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Info_ISBLANK::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText, "Checks whether a reference is to an empty cell, and returns TRUE or FALSE.");
}

// A reference to a position without a cell, or to a cell that holds
// nothing, reads as VT_EMPTY; nothing else does.
int CExtFormulaFunctionSet::FF_Info_ISBLANK::CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager*,
                                                        CExtFormulaItem*, CExtFormulaItem**)
{
    // The kind is tested as well, so a range does not count as blank whatever type its cell
    // reports.
    bAnswer = value.m_nKind == CExtFormulaValue::KIND_SINGLE && value.GetValueType() == VT_EMPTY;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Info_ISERROR::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText, "Checks whether a value is an error, and returns TRUE or FALSE.");
}

int CExtFormulaFunctionSet::FF_Info_ISERROR::OnArgumentError(int, bool& bAnswer, CExtFormulaValue&,
                                                             CExtFormulaDataManager*, CExtFormulaItem*,
                                                             CExtFormulaItem**)
{
    // Returning no error turns the failure into an answer: Evaluate then stores TRUE. Which error
    // it was makes no difference.
    bAnswer = true;
    return FORMULA_ERROR_NONE;
}

int CExtFormulaFunctionSet::FF_Info_ISERROR::CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager*,
                                                        CExtFormulaItem*, CExtFormulaItem**)
{
    // This runs only when the argument evaluated without an error, so it looks for error values
    // held as data.
    const VARTYPE vt = value.GetValueType();
    bAnswer = vt == VT_ERROR;
    // The type alone does not decide for VT_HRESULT: a code of 0, S_OK, answers FALSE and any
    // other code TRUE.
    if (vt == VT_HRESULT)
    {
        VARIANT var;
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
        bAnswer = var.lVal != 0;
        ::VariantClear(&var);
    }
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Info_ISEVEN::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText, "Returns TRUE if the number is even.", g_pszInfoNumberNames,
                            g_pszInfoNumberTexts, 1, false);
}

int CExtFormulaFunctionSet::FF_Info_ISEVEN::CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager*,
                                                       CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode)
{
    bool bOdd = false;
    const int nError = FormulaInfoParity(bOdd, value, pArgument, ppErrorNode);
    // On failure bOdd is still false and the answer TRUE, but the returned code keeps Evaluate
    // from storing it.
    bAnswer = !bOdd;
    return nError;
}

void CExtFormulaFunctionSet::FF_Info_ISODD::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText, "Returns TRUE if the number is odd.", g_pszInfoNumberNames,
                            g_pszInfoNumberTexts, 1, false);
}

int CExtFormulaFunctionSet::FF_Info_ISODD::CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager*,
                                                      CExtFormulaItem* pArgument, CExtFormulaItem** ppErrorNode)
{
    // The parity is itself the answer, so bAnswer takes the place of bOdd. On failure it keeps the
    // false that Evaluate gave it.
    return FormulaInfoParity(bAnswer, value, pArgument, ppErrorNode);
}

void CExtFormulaFunctionSet::FF_Info_ISLOGICAL::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText,
                         "Checks whether a value is a logical value (TRUE or FALSE), and returns TRUE or FALSE.");
}

int CExtFormulaFunctionSet::FF_Info_ISLOGICAL::CheckValue(bool& bAnswer, CExtFormulaValue& value,
                                                          CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    // Only the stored type counts and nothing is converted, so the number 1 or the text TRUE is
    // not logical.
    bAnswer = value.GetValueType() == VT_BOOL;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Info_ISNUMBER::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText, "Checks whether a value is a number, and returns TRUE or FALSE.");
}

// Error values are not numbers.
int CExtFormulaFunctionSet::FF_Info_ISNUMBER::CheckValue(bool& bAnswer, CExtFormulaValue& value,
                                                         CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    // Text that looks like a number stays text, since only the type is read. Dates count as
    // numbers; logical values and blanks fall to the default and answer FALSE.
    switch (value.GetValueType())
    {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_DECIMAL:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        bAnswer = true;
        break;
    default:
        bAnswer = false;
        break;
    }
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Info_ISNOTEXT::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText,
                         "Checks whether a value is not text (blank cells are not text), and returns TRUE or FALSE.");
}

// Every value that is not text, a blank included.
int CExtFormulaFunctionSet::FF_Info_ISNOTEXT::CheckValue(bool& bAnswer, CExtFormulaValue& value,
                                                         CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    // The exact opposite of ISTEXT for a value that evaluated. A failed argument gives an error
    // from both and no answer.
    bAnswer = value.GetValueType() != VT_BSTR;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Info_ISTEXT::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText, "Checks whether a value is text, and returns TRUE or FALSE.");
}

int CExtFormulaFunctionSet::FF_Info_ISTEXT::CheckValue(bool& bAnswer, CExtFormulaValue& value, CExtFormulaDataManager*,
                                                       CExtFormulaItem*, CExtFormulaItem**)
{
    // A string of length zero is still VT_BSTR and so counts as text, unlike a blank, which reads
    // as VT_EMPTY.
    bAnswer = value.GetValueType() == VT_BSTR;
    return FORMULA_ERROR_NONE;
}

// ---- N ----------------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Info_N::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(
        nIndex, strText,
        "Converts non-number value to a number, dates to serial numbers, TRUE to 1, anything else to 0 (zero).");
}

int CExtFormulaFunctionSet::FF_Info_N::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                CExtFormulaItem** ppErrorNode)
{
    CExtFormulaItem* pArgument = pCallNode->GetChild(0);
    // The argument is evaluated into result and converted there, so a value that needs no change
    // is already the answer.
    const int nError = pArgument->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    // A value that is not single, such as a range, has no one number to convert. It answers 0 with
    // no error, and Reset drops it before the integer goes in.
    if (result.m_nKind != CExtFormulaValue::KIND_SINGLE)
    {
        result.Reset();
        FormulaSetInt32(result, 0);
        return FORMULA_ERROR_NONE;
    }
    switch (result.GetValueType())
    {
    case VT_BOOL:
        // TRUE is 1 here, not the -1 of arithmetic.
        FormulaSetDouble(result, FormulaBoolOf(result) ? 1.0 : 0.0);
        break;
    case VT_DATE:
        // A date is turned into a number first and then shares the conversion to VT_R8 with text.
        result.DateToNumber();
        [[fallthrough]];
    case VT_BSTR:
        // Text that does not convert ends in this error and not in 0, with the argument blamed if
        // the slot is empty.
        if (!result.m_cell.ChangeValueType(VT_R8))
        {
            FormulaBlame(ppErrorNode, pArgument);
            return FORMULA_ERROR_FLOAT_CONVERSION;
        }
        break;
    case VT_ERROR:
    case VT_DECIMAL:
    case VT_INT:
    case VT_UINT:
    case VT_HRESULT:
        // These types end as a 32-bit integer; one that does not convert reports the fixed-point
        // error, where dates and text report the floating one.
        if (!result.m_cell.ChangeValueType(VT_I4))
        {
            FormulaBlame(ppErrorNode, pArgument);
            return FORMULA_ERROR_FIXED_CONVERSION;
        }
        break;
    // Types such as VT_I4 and VT_R8 are numbers already and pass unchanged.
    default:
        break;
    }
    return FORMULA_ERROR_NONE;
}

// ---- TYPE -------------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Info_TYPE::GetHelpText(int nIndex, CString& strText) const
{
    FormulaInfoValueHelp(nIndex, strText,
                         "Returns an integrer representing the data type of a value: number = 1; text = 2; logical "
                         "value = 4; error value = 16; array = 64.");
}

int CExtFormulaFunctionSet::FF_Info_TYPE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                   CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                   CExtFormulaItem** ppErrorNode)
{
    LONG nType = 1;
    // A failed evaluation is an answer here, 16, and is not passed on; the method always returns
    // no error. The kind is tested before the cell's type because the type decides only for a
    // single value.
    if (pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode) != FORMULA_ERROR_NONE)
        nType = 16;
    else if (result.m_nKind == CExtFormulaValue::KIND_RANGE)
        nType = 64;
    else if (result.m_nKind != CExtFormulaValue::KIND_SINGLE)
        nType = 2;
    else
    {
        switch (result.GetValueType())
        {
        case VT_BSTR:
            nType = 2;
            break;
        case VT_ERROR:
            nType = 16;
            break;
        case VT_BOOL:
            nType = 4;
            break;
        // The same rule as in ISERROR: a code of 0 is no error and counts as a number, 1, while
        // any other code gives 16.
        case VT_HRESULT:
        {
            VARIANT var;
            ::VariantInit(&var);
            result.m_cell.GetVariant(var);
            nType = var.lVal != 0 ? 16 : 1;
            ::VariantClear(&var);
            break;
        }
        default:
            // Numbers of every width, dates and blanks all end here as 1.
            nType = 1;
            break;
        }
    }
    // nType is settled by now, so the argument's value can go. Clearing it first keeps nothing of
    // a range or text beside the integer.
    result.Reset();
    FormulaSetInt32(result, nType);
    return FORMULA_ERROR_NONE;
}
