// SUM, AVERAGE, MAX and MIN: the functions that take cell ranges, walking
// the provider's stored cells of each range argument.
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// One entry serves an argument list of varying length: the %d leaves room for the argument's
// number. The macro at the end passes both arrays with a count of 1, so a second entry here would
// go unused until that count changes.
const LPCSTR g_pszStatisticalNames[] = {"number%d"};
const LPCSTR g_pszStatisticalTexts[] = {"Number parameter."};

// The kind is handed to the shared code below instead of four separate implementations. SUM and
// AVERAGE fold alike and part only at the final division; MAX and MIN differ only in the direction
// of one comparison and need to know whether a number has been taken yet.
enum e_statistical_t
{
    STATISTICAL_SUM,
    STATISTICAL_AVERAGE,
    STATISTICAL_MAX,
    STATISTICAL_MIN,
};

// Whether the number replaces the value taken so far.
bool FormulaStatisticalTakes(e_statistical_t eKind, double dTaken, double dNumber)
{
    // Both comparisons are strict, so an equal number leaves the value as it is. Anything but MAX
    // is treated as MIN, which holds because both callers deal with SUM and AVERAGE before they
    // get here.
    if (eKind == STATISTICAL_MAX)
        return dNumber > dTaken;
    return dNumber < dTaken;
}

// Evaluates every argument (each converted to a number), then folds them:
// direct values as they are, ranges through a walk of their stored cells.
int FormulaStatisticalEvaluate(e_statistical_t eKind, CExtGridDataProvider::IDataProviderForEachCallBack* pCallBack,
                               CExtFormulaCellMap& context, CExtFormulaValue& result,
                               CExtFormulaDataManager* pDataManager, CExtFormulaItem* pCallNode,
                               CExtFormulaItem** ppErrorNode)
{
    const INT_PTR nCount = pCallNode->GetChildCount();
    // At least one slot is allocated, so a call without arguments still has a valid array to
    // delete. The nothrow form turns a failed allocation into an error code rather than an
    // exception.
    CExtFormulaValue* pArguments = new (std::nothrow) CExtFormulaValue[nCount > 0 ? nCount : 1];
    if (pArguments == nullptr)
    {
        FormulaBlameAlways(ppErrorNode, pCallNode);
        return FORMULA_ERROR_NO_MEMORY;
    }
    int nError = FORMULA_ERROR_NONE;
    // A blank argument (a reference to a blank cell) is left out as a blank
    // cell of a range is: no 0 for MIN and MAX, not counted by AVERAGE.
    std::vector<bool> vecBlank(static_cast<size_t>(nCount > 0 ? nCount : 1), false);
    // All arguments are evaluated before the first one is folded, so an evaluation error in a
    // later argument is reported ahead of an empty argument or a failing range walk earlier in the
    // list.
    for (INT_PTR nIndex = 0; nIndex < nCount && nError == FORMULA_ERROR_NONE; ++nIndex)
    {
        CExtFormulaItem* pArgument = pCallNode->GetChild(nIndex);
        if (pArgument->m_nKind == CExtFormulaItem::KIND_EMPTY)
            continue; // nothing to evaluate: refused below
        nError = pArgument->Evaluate(context, pArguments[nIndex], pDataManager, ppErrorNode);
        // The three branches apply to single values and failures. A range passes through
        // unchanged, because its cells are converted one at a time during the walk.
        if (nError != FORMULA_ERROR_NONE)
            FormulaBlame(ppErrorNode, pArgument);
        else if (pArguments[nIndex].m_nKind == CExtFormulaValue::KIND_SINGLE &&
                 pArguments[nIndex].GetValueType() == VT_EMPTY)
            vecBlank[static_cast<size_t>(nIndex)] = true;
        else if (pArguments[nIndex].m_nKind == CExtFormulaValue::KIND_SINGLE &&
                 !pArguments[nIndex].m_cell.ChangeValueType(VT_R8))
        {
            FormulaBlameAlways(ppErrorNode, pArgument);
            nError = FORMULA_ERROR_FLOAT_CONVERSION;
        }
    }
    double dAccumulator = 0.0;
    // These three variables carry the fold across arguments, whether direct values or ranges. The
    // taken flag matters to MAX and MIN, the count to AVERAGE.
    LONG nCounted = 0;
    bool bTaken = false;
    for (INT_PTR nIndex = 0; nIndex < nCount && nError == FORMULA_ERROR_NONE; ++nIndex)
    {
        CExtFormulaValue& argument = pArguments[nIndex];
        CExtFormulaItem* pArgument = pCallNode->GetChild(nIndex);
        if (argument.m_nKind == CExtFormulaValue::KIND_SINGLE && vecBlank[static_cast<size_t>(nIndex)])
            continue;
        if (argument.m_nKind == CExtFormulaValue::KIND_SINGLE)
        {
            const double dNumber = FormulaDoubleOf(argument);
            if (eKind == STATISTICAL_SUM || eKind == STATISTICAL_AVERAGE)
            {
                dAccumulator += dNumber;
                ++nCounted;
            }
            else if (!bTaken)
            {
                // The first number is taken without a comparison. With MAX(-5, -2) the accumulator
                // becomes -5 and then -2; compared against the initial 0.0, neither would have
                // been taken and the result would be 0.
                dAccumulator = dNumber;
                bTaken = true;
            }
            else if (FormulaStatisticalTakes(eKind, dAccumulator, dNumber))
                dAccumulator = dNumber;
        }
        else if (argument.m_nKind == CExtFormulaValue::KIND_RANGE)
        {
            // The walker gets the address of the accumulator, so cells are folded straight into
            // the same running value as the direct arguments. The taken flag and the count are its
            // own fields and have to be carried over by hand.
            CExtFormulaFunction::for_each_FF_t walker(context, pDataManager, pCallNode, argument.m_ranges, pCallBack,
                                                      &dAccumulator, nIndex);
            // The constructor presets the taken flag, so it must be overwritten before the walk.
            // Left set, a MAX over -3 and -7 would compare them with the initial 0.0 and give 0
            // instead of -3.
            walker.m_dwFlags = bTaken ? static_cast<DWORD>(CExtFormulaFunction::for_each_FF_t::FLAG_VALUE_TAKEN) : 0u;
            // The walker is passed twice, as the callback and as its parameter. Its OnWalkCell
            // forwards to the function object, which gets the walker back through pParam. The
            // ranges are the shifted ones, in the provider's own coordinates.
            if (!walker.m_pDataProvider->ForEachCellInRanges(walker.m_rangeSetShifted, &walker, &walker,
                                                             &walker.m_nWalkIndex, &walker.m_nColNo, &walker.m_nRowNo,
                                                             nullptr, false, true))
            {
                // A false return can come without an error recorded in the walker; it then counts
                // as a dependency error, so a broken walk is not mistaken for a finished one.
                nError = walker.m_nError != FORMULA_ERROR_NONE ? walker.m_nError : FORMULA_ERROR_DEPENDENCY;
                FormulaBlame(ppErrorNode, walker.m_pErrorNode != nullptr ? walker.m_pErrorNode : pCallNode);
                break;
            }
            // The flag goes back to the local variable so that the next argument is compared with
            // what this range gave. A range of nothing but blanks leaves it as it was.
            bTaken = (walker.m_dwFlags & CExtFormulaFunction::for_each_FF_t::FLAG_VALUE_TAKEN) != 0;
            // For AVERAGE(A1:A3, 10) with cells 2, blank and 4, the walk leaves a sum of 6 and
            // adds 2 here; the direct 10 then makes it 16 over 3.
            nCounted += walker.m_nCounted;
        }
        else
        {
            FormulaBlameAlways(ppErrorNode, pArgument);
            nError = FORMULA_ERROR_EMPTY_PARAMETER;
        }
    }
    // Freed before the error test, so failure and success share one release.
    delete[] pArguments;
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    if (eKind == STATISTICAL_AVERAGE)
    {
        // Reached when each argument was blank or a range without a counted cell.
        if (nCounted == 0)
        {
            FormulaBlameAlways(ppErrorNode, pCallNode);
            return FORMULA_ERROR_DIVISION_BY_ZERO;
        }
        dAccumulator /= static_cast<double>(nCounted);
    }
    // With no number taken, MAX and MIN give 0 rather than an error.
    if ((eKind == STATISTICAL_MAX || eKind == STATISTICAL_MIN) && !bTaken)
        dAccumulator = 0.0;
    FormulaSetDouble(result, dAccumulator);
    return FORMULA_ERROR_NONE;
}

// One cell of a walk: its value as a number into the accumulator. MAX and
// MIN skip blanks, logical values and texts; the count (AVERAGE's) takes
// every cell that is not blank.
bool FormulaStatisticalCell(e_statistical_t eKind, LPVOID pParam, ULONG nColNo, ULONG nRowNo)
{
    // This is the walker that FormulaStatisticalEvaluate passed as the walk's parameter.
    CExtFormulaFunction::for_each_FF_t* pWalker = static_cast<CExtFormulaFunction::for_each_FF_t*>(pParam);
    CExtFormulaValue value;
    int nError = FORMULA_ERROR_NONE;
    bool bBlank = false;
    // The value comes from the data manager, not from the stored cell handed to the callback.
    // Column and row have already had the outer counts subtracted by the walker.
    if (!pWalker->m_pDataManager->EvaluateCell(pWalker->m_context, static_cast<LONG>(nColNo), static_cast<LONG>(nRowNo),
                                               value))
        nError = FORMULA_ERROR_DEPENDENCY;
    else
    {
        const VARTYPE vt = value.GetValueType();
        // Noted before the conversion below, which turns the value into a VT_R8 and so hides that
        // the cell was blank.
        bBlank = vt == VT_EMPTY;
        // A cell that reads as blank (never used, stored empty, cleared) is
        // no number: MAX and MIN skip it as they skip logical values and
        // texts. SUM adds nothing for it; AVERAGE does not count it.
        if ((eKind == STATISTICAL_MAX || eKind == STATISTICAL_MIN) && (bBlank || vt == VT_BOOL || vt == VT_BSTR))
            return true;
        if (vt == VT_DATE)
            value.DateToNumber();
        // A text cell gets here for SUM and AVERAGE, and one that does not convert ends the whole
        // call with an error instead of being skipped.
        if (!value.m_cell.ChangeValueType(VT_R8))
            nError = FORMULA_ERROR_FLOAT_CONVERSION;
    }
    if (nError != FORMULA_ERROR_NONE)
    {
        // The bool result can only stop the walk, so the code and the node to blame are left in
        // the walker for the caller to read. The node is the range argument being walked, unless a
        // deeper one was already set.
        pWalker->m_nError = nError;
        if (pWalker->m_pErrorNode == nullptr)
            pWalker->m_pErrorNode = pWalker->m_pCallNode->GetChild(pWalker->m_nArgument);
        return false;
    }
    const double dNumber = FormulaDoubleOf(value);
    double& dAccumulator = *pWalker->m_pAccumulator;
    if (eKind == STATISTICAL_SUM || eKind == STATISTICAL_AVERAGE)
        dAccumulator += dNumber;
    else if ((pWalker->m_dwFlags & CExtFormulaFunction::for_each_FF_t::FLAG_VALUE_TAKEN) == 0)
    {
        dAccumulator = dNumber;
        pWalker->m_dwFlags |= CExtFormulaFunction::for_each_FF_t::FLAG_VALUE_TAKEN;
    }
    else if (FormulaStatisticalTakes(eKind, dAccumulator, dNumber))
        dAccumulator = dNumber;
    // Counted for the four kinds alike, though only AVERAGE reads the total.
    if (!bBlank)
        ++pWalker->m_nCounted;
    return true;
}

} // namespace

// ---- the walker -------------------------------------------------------------------------

CExtFormulaFunction::for_each_FF_t::for_each_FF_t(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager,
                                                  CExtFormulaItem* pCallNode, const CExtGridRangeSet& rangeSet,
                                                  CExtGridDataProvider::IDataProviderForEachCallBack* pCallBack,
                                                  double* pAccumulator, INT_PTR nArgument)
    : m_context(context), m_pDataManager(pDataManager), m_pDataProvider(pDataManager->GetDataProvider()),
      m_pCallNode(pCallNode), m_nOuterColumns(0), m_nOuterRows(0), m_rangeSetShifted(rangeSet), m_rangeSet(rangeSet),
      m_pCallBack(pCallBack), m_nWalkIndex(0), m_nColNo(static_cast<ULONG>(-1)), m_nRowNo(static_cast<ULONG>(-1)),
      m_nError(0), m_pErrorNode(nullptr), m_pAccumulator(pAccumulator), m_nArgument(nArgument),
      m_dwFlags(FLAG_VALUE_TAKEN), m_nCounted(0)
{
    // The provider's coordinates include its outer columns and rows, while formula ranges do not.
    // With one outer column and two outer rows, formula cell (0, 0) is walked as (1, 2).
    // m_rangeSet keeps the unshifted ranges for the callback.
    m_pDataProvider->GetOuterItemCounts(&m_nOuterColumns, &m_nOuterRows);
    m_rangeSetShifted.Offset(static_cast<LONG>(m_nOuterColumns), static_cast<LONG>(m_nOuterRows));
}

// Undoes the constructor's shift, so the function object sees formula coordinates and the original
// ranges. Both directions must use the same outer counts.
bool CExtFormulaFunction::for_each_FF_t::OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo,
                                                    ULONG nRowNo, const CExtGridRangeSet&)
{
    return m_pCallBack->OnWalkCell(pParam, pCell, nWalkIndex, nColNo - m_nOuterColumns, nRowNo - m_nOuterRows,
                                   m_rangeSet);
}

// ---- the functions ----------------------------------------------------------------------

#define EXT_FORMULA_STATISTICAL_BODY(name, kind, description)                                                         \
    void CExtFormulaFunctionSet::FF_Statistical_##name::GetHelpText(int nIndex, CString& strText) const               \
    {                                                                                                                 \
        FormulaFunctionHelpText(nIndex, strText, description, g_pszStatisticalNames, g_pszStatisticalTexts, 1, true); \
    }                                                                                                                 \
    int CExtFormulaFunctionSet::FF_Statistical_##name::Evaluate(                                                      \
        CExtFormulaCellMap& context, CExtFormulaValue& result, CExtFormulaDataManager* pDataManager,                  \
        CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)                                                    \
    {                                                                                                                 \
        return FormulaStatisticalEvaluate(kind, this, context, result, pDataManager, pCallNode, ppErrorNode);         \
    }                                                                                                                 \
    bool CExtFormulaFunctionSet::FF_Statistical_##name::OnWalkCell(LPVOID pParam, CExtGridCell*, ULONG, ULONG nColNo, \
                                                                   ULONG nRowNo, const CExtGridRangeSet&)             \
    {                                                                                                                 \
        return FormulaStatisticalCell(kind, pParam, nColNo, nRowNo);                                                  \
    }

// The kind is bound in two places by one expansion: Evaluate passes it to the fold together with
// this as the callback, and OnWalkCell passes it to the per-cell step. Direct values and range
// cells are therefore folded by the same rule.
EXT_FORMULA_STATISTICAL_BODY(MIN, STATISTICAL_MIN,
                             "Returns the smallest number in a set of values. Ignores logical values and text.")
EXT_FORMULA_STATISTICAL_BODY(MAX, STATISTICAL_MAX,
                             "Returns the largest number in a set of values. Ignores logical values and text.")
EXT_FORMULA_STATISTICAL_BODY(SUM, STATISTICAL_SUM, "Adds all the numbers in a range of cells.")
EXT_FORMULA_STATISTICAL_BODY(AVERAGE, STATISTICAL_AVERAGE,
                             "Returns the average (arithmetic mean) of its arguments, which can be numbers or names, "
                             "arrays, or refereces that contain numbers.")

#undef EXT_FORMULA_STATISTICAL_BODY
