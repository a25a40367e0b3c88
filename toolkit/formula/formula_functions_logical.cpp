// The logical functions and CHOOSE: truth values, and arguments evaluated
// only as far as the answer needs them.
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <new>

namespace {

// Evaluates the truth-value functions and CHOOSE on a parsed call: each Evaluate takes its
// arguments from the children of the call node, writes its answer into result and returns an error
// code. AND and OR share FormulaLogicalFold and differ only in the truth value that stops it. NOT,
// IF, IFERROR and CHOOSE evaluate their first argument straight into result, so those that go on
// to another argument must reset it first. An argument that the answer does not need is not
// evaluated, and its errors stay unseen. The GetHelpText methods are independent of this and only
// hand over descriptions and parameter tables.
const LPCSTR g_pszLogicalNames[] = {"logical%d"};
// Shared by AND, OR and NOT; NOT brings its own name table because its single parameter carries no
// number.
const LPCSTR g_pszLogicalTexts[] = {"Boolean parameter."};

// AND (bStopOn false) and OR (bStopOn true): the arguments in order, each
// converted to a truth value, up to the first that decides.
int FormulaLogicalFold(CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,
                       CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode, bool bStopOn)
{
    const INT_PTR nCount = pCallNode->GetChildCount();
    // Each argument gets a value object of its own. The nothrow form turns a failed allocation
    // into the null tested below, and the size stays at least one for a call without arguments.
    CExtFormulaValue* pArguments = new (std::nothrow) CExtFormulaValue[nCount > 0 ? nCount : 1];
    if (pArguments == nullptr)
    {
        // No single argument is at fault here, so the call itself is named. The early return
        // leaves result unwritten.
        FormulaBlameAlways(ppErrorNode, pCallNode);
        return FORMULA_ERROR_NO_MEMORY;
    }
    // The answer when no argument decides: TRUE for AND, FALSE for OR. A call without children
    // gets it too.
    bool bAnswer = !bStopOn;
    int nError = FORMULA_ERROR_NONE;
    for (INT_PTR nIndex = 0; nIndex < nCount; ++nIndex)
    {
        CExtFormulaItem* pArgument = pCallNode->GetChild(nIndex);
        const int nEvaluated = pArgument->Evaluate(context, pArguments[nIndex], pDataManager, ppErrorNode);
        // The conversion is tested before nEvaluated, so an argument that failed and also cannot
        // become a boolean reports the conversion error. Its own code is returned only when its
        // value does convert.
        if (!pArguments[nIndex].m_cell.ChangeValueType(VT_BOOL))
        {
            FormulaBlame(ppErrorNode, pArgument);
            nError = FORMULA_ERROR_BOOL_CONVERSION;
            // Leaves the loop instead of returning, so that the array is still released below.
            break;
        }
        if (nEvaluated != FORMULA_ERROR_NONE)
        {
            FormulaBlame(ppErrorNode, pArgument);
            nError = nEvaluated;
            break;
        }
        // With OR(FALSE, TRUE, x) the second argument equals bStopOn, the answer becomes TRUE and
        // x is never evaluated.
        if (FormulaBoolOf(pArguments[nIndex]) == bStopOn)
        {
            bAnswer = bStopOn;
            break;
        }
    }
    delete[] pArguments;
    // Written after an error as well. bAnswer then still holds its starting value, so a failed AND
    // leaves TRUE in result and callers must go by the return code.
    FormulaSetBool(result, bAnswer);
    return nError;
}

} // namespace

// ---- TRUE, FALSE ------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Logical_TRUE::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText, "Returns the logical value TRUE.", nullptr, nullptr, 0, false);
}

// Reads neither the context nor the call node, so it cannot fail.
int CExtFormulaFunctionSet::FF_Logical_TRUE::Evaluate(CExtFormulaCellMap&, CExtFormulaValue& result,
                                                      CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    FormulaSetBool(result, true);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_Logical_FALSE::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText, "Returns the logical value FALSE.", nullptr, nullptr, 0, false);
}

int CExtFormulaFunctionSet::FF_Logical_FALSE::Evaluate(CExtFormulaCellMap&, CExtFormulaValue& result,
                                                       CExtFormulaDataManager*, CExtFormulaItem*, CExtFormulaItem**)
{
    FormulaSetBool(result, false);
    return FORMULA_ERROR_NONE;
}

// ---- AND, OR ----------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Logical_AND::GetHelpText(int nIndex, CString& strText) const
{
    // The count of 1 with a final true goes with the numbered name "logical%d"; calls with a fixed
    // parameter list pass false there.
    FormulaFunctionHelpText(nIndex, strText,
                            "Checks whether all arguments are TRUE, and returns TRUE if all arguments are TRUE.",
                            g_pszLogicalNames, g_pszLogicalTexts, 1, true);
}

int CExtFormulaFunctionSet::FF_Logical_AND::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                     CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                     CExtFormulaItem** ppErrorNode)
{
    // The first FALSE settles the answer: AND(TRUE, FALSE, x) is FALSE without x being evaluated.
    return FormulaLogicalFold(context, result, pDataManager, pCallNode, ppErrorNode, false);
}

void CExtFormulaFunctionSet::FF_Logical_OR::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText,
                            "Checks whether any of arguments are TRUE, and returns TRUE or FALSE. Returns FALSE only "
                            "if all arguments are FALSE.",
                            g_pszLogicalNames, g_pszLogicalTexts, 1, true);
}

int CExtFormulaFunctionSet::FF_Logical_OR::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    // The first TRUE settles the answer; FALSE comes back only after each argument has been
    // evaluated.
    return FormulaLogicalFold(context, result, pDataManager, pCallNode, ppErrorNode, true);
}

// ---- NOT --------------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Logical_NOT::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"logical"};
    FormulaFunctionHelpText(nIndex, strText, "Changes FALSE to TRUE, or TRUE to FALSE.", names, g_pszLogicalTexts, 1,
                            false);
}

int CExtFormulaFunctionSet::FF_Logical_NOT::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                     CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                     CExtFormulaItem** ppErrorNode)
{
    // The operand is evaluated, converted and inverted inside result, without a second value
    // object. Child 0 is read without a count test, so the call must have an argument.
    const int nError = pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (!result.m_cell.ChangeValueType(VT_BOOL))
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_BOOL_CONVERSION;
    }
    // The cell is already VT_BOOL at this point, which FormulaBoolOf and the assignment build on.
    result.m_cell.AssignBool(!FormulaBoolOf(result));
    return FORMULA_ERROR_NONE;
}

// ---- IF, IFERROR ------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_Logical_IF::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"logical_test", "value_if_true", "value_if_false"};
    static const LPCSTR texts[] = {"Condition parameter.", "Return value if true.", "Return value if false."};
    FormulaFunctionHelpText(
        nIndex, strText, "Checks whether condition is met, and returns one value if TRUE, and another value if FALSE.",
        names, texts, 3, false);
}

// The condition is evaluated first, then exactly one branch or none. Children 0 and 1 are read
// without a count test and must exist; only the third argument may be left out.
int CExtFormulaFunctionSet::FF_Logical_IF::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                    CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                                                    CExtFormulaItem** ppErrorNode)
{
    CExtFormulaItem* pCondition = pCallNode->GetChild(0);
    int nError = pCondition->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (!result.m_cell.ChangeValueType(VT_BOOL))
    {
        // Names the condition rather than the whole call, since only that argument failed to
        // convert.
        FormulaBlame(ppErrorNode, pCondition);
        return FORMULA_ERROR_BOOL_CONVERSION;
    }
    // These are child positions, with the condition at 0: IF(FALSE, 10, 20) picks child 2 and
    // gives 20.
    INT_PTR nChosen = FormulaBoolOf(result) ? 1 : 2;
    // IF(FALSE, 10) has two children, so there is no child 2 to read and the answer is FALSE.
    if (nChosen == 2 && pCallNode->GetChildCount() < 3)
    {
        FormulaSetBool(result, false);
        return FORMULA_ERROR_NONE;
    }
    // Drops the condition's boolean, so that nothing of it remains when the branch fills the same
    // object.
    result.Reset();
    nError = pCallNode->GetChild(nChosen)->Evaluate(context, result, pDataManager, ppErrorNode);
    // A successful branch is marked as a single value whatever kind it left; after an error the
    // kind stays as it is.
    if (nError == FORMULA_ERROR_NONE)
        result.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return nError;
}

void CExtFormulaFunctionSet::FF_Logical_IFERROR::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"value", "value_if_error"};
    static const LPCSTR texts[] = {"Value to check error.", "Return value on error."};
    FormulaFunctionHelpText(
        nIndex, strText,
        "Returns value_if_error if expression is an error and the value of the expression itself otherwise.", names,
        texts, 2, false);
}

int CExtFormulaFunctionSet::FF_Logical_IFERROR::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                         CExtFormulaDataManager* pDataManager,
                                                         CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    // On success result already holds the value, and the second argument is not evaluated.
    if (pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode) == FORMULA_ERROR_NONE)
        return FORMULA_ERROR_NONE;
    // A failed evaluation can leave a value behind, as FormulaLogicalFold does, so result is
    // cleared before the substitute goes in.
    result.Reset();
    // An error in the substitute is not caught again and goes to the caller.
    return pCallNode->GetChild(1)->Evaluate(context, result, pDataManager, ppErrorNode);
}

// ---- CHOOSE -----------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_LookupRef_CHOOSE::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"index_num", "value%d"};
    static const LPCSTR texts[] = {"Number parameter.", "Value parameter."};
    FormulaFunctionHelpText(nIndex, strText,
                            "Chooses a value or action to perform from a list of values, based on an index number.",
                            names, texts, 2, true);
}

int CExtFormulaFunctionSet::FF_LookupRef_CHOOSE::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                          CExtFormulaDataManager* pDataManager,
                                                          CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    // Counts the index argument too, so the values are children 1 to nCount - 1.
    const INT_PTR nCount = pCallNode->GetChildCount();
    CExtFormulaItem* pIndexNode = pCallNode->GetChild(0);
    const int nError = pIndexNode->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (!result.m_cell.ChangeValueType(VT_I4))
    {
        FormulaBlame(ppErrorNode, pIndexNode);
        return FORMULA_ERROR_BOOL_CONVERSION;
    }
    const LONG nIndex = FormulaInt32Of(result);
    // The index starts at 1 and equals the child position. CHOOSE(2, "a", "b", "c") has nCount 4,
    // accepts 1 to 3 and takes child 2, "b". With no values the upper bound is 0 and every index
    // is refused.
    if (nIndex < 1 || nIndex > nCount - 1)
    {
        FormulaBlame(ppErrorNode, pIndexNode);
        return FORMULA_ERROR_PARAMETER_RANGE;
    }
    // result still holds the converted index, which must go before the chosen value is evaluated
    // into it.
    result.Reset();
    return pCallNode->GetChild(nIndex)->Evaluate(context, result, pDataManager, ppErrorNode);
}
