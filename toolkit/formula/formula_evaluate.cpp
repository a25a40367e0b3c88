// CExtFormulaItem::Evaluate: the value of a node and its children.
#include "toolkit/formula/formula_item.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_value.h"

#include <cmath>

namespace {

// The node to blame when the slot names none yet.
void BlameFormulaNode(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pItem)
{
    // Levels above a failure call this while the error passes up, so the innermost node already
    // named stays. A null slot means that the caller asks for no node.
    if (ppErrorNode != nullptr && *ppErrorNode == nullptr)
        *ppErrorNode = pItem;
}

// The node to blame, whatever the slot names.
void BlameFormulaNodeAlways(CExtFormulaItem** ppErrorNode, CExtFormulaItem* pItem)
{
    if (ppErrorNode != nullptr)
        *ppErrorNode = pItem;
}

// A value of another type than VT_R8 reads as 0.0 without any error, so arithmetic must convert
// with ChangeValueType(VT_R8) before it calls this.
double FormulaNumberOf(const CExtFormulaValue& value)
{
    VARIANT var;
    ::VariantInit(&var);
    value.m_cell.GetVariant(var);
    const double dNumber = var.vt == VT_R8 ? var.dblVal : 0.0;
    ::VariantClear(&var);
    return dNumber;
}

CString FormulaTextOf(const CExtFormulaValue& value)
{
    CString strText;
    value.m_cell.GetText(strText);
    return strText;
}

// A blank (a referenced cell without a value) compared with a text is the
// empty text, with anything else 0.
void FormulaBlankForComparison(CExtFormulaValue& blank, const CExtFormulaValue& other)
{
    if (blank.GetValueType() != VT_EMPTY)
        return;
    const VARTYPE vtOther = other.GetValueType();
    // Two blanks are both left as they are, and Compare gets them so.
    if (vtOther == VT_EMPTY)
        return;
    // A blank thus equals both "" and 0, depending on what stands on the other side.
    if (vtOther == VT_BSTR)
        blank.m_cell.AssignString("");
    else
        blank.m_cell.AssignDouble(0.0);
}

// The cell an identifier's text names (upper-cased); (-1, -1) when none.
CPoint FormulaCellOfText(const CString& strText, CExtFormulaDataManager* pDataManager)
{
    CString strUpper(strText);
    strUpper.MakeUpper();
    CPoint ptCell(-1, -1);
    // The cursor points into strUpper, so that copy must live until ParseCell is done; the item's
    // own text keeps its case.
    LPCSTR pszCursor = strUpper;
    pDataManager->GetAlphabet()->ParseCell(ptCell, pszCursor);
    return ptCell;
}

bool IsFormulaCell(const CPoint& ptCell)
{
    // Indexes count from 0, so (0, 0) is a cell and a negative index means that the text named
    // none.
    return ptCell.x >= 0 && ptCell.y >= 0;
}

} // namespace

// Works down the tree by recursion: a literal answers at once, other nodes go by m_nKind and
// evaluate their children as far as they need them. The result goes into value and the return is
// an error code; the first error ends the work, so a failing left operand leaves the right one
// unevaluated. After an error value may hold a partial result and must not be used. ppErrorNode
// may be null, but pDataManager may not, since identifiers, ranges and calls use it unchecked. A
// case that breaks out of the outer switch ends as not implemented.
int CExtFormulaItem::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& value,
                              CExtFormulaDataManager* pDataManager, CExtFormulaItem** ppErrorNode)
{
    value.Reset();
    // Nested calls share this slot and clear it too, so a name left in it comes from the branch
    // that failed.
    if (ppErrorNode != nullptr)
        *ppErrorNode = nullptr;
    if (EvaluateLiteral(value))
    {
        // A number written past the double's range is no number.
        if (m_nKind != KIND_STRING && !std::isfinite(FormulaNumberOf(value)) && value.GetValueType() == VT_R8)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_FUNCTION_RESULT;
        }
        return FORMULA_ERROR_NONE;
    }

    switch (m_nKind)
    {
    case KIND_MULTIPLY:
    case KIND_DIVIDE:
    case KIND_ADD:
    case KIND_SUBTRACT:
    case KIND_POWER:
    case KIND_LESS:
    case KIND_GREATER:
    case KIND_GREATER_OR_EQUAL:
    case KIND_LESS_OR_EQUAL:
    case KIND_NOT_EQUAL:
    case KIND_EQUAL:
    case KIND_CONCATENATE:
    {
        // The binary operators share the steps up to the kind check; then concatenation,
        // comparison and arithmetic part ways, as they convert their operands differently.
        CExtFormulaItem* pLeftItem = GetChild(0);
        CExtFormulaItem* pRightItem = GetChild(1);
        if (pLeftItem == nullptr || pRightItem == nullptr)
            break;
        CExtFormulaValue left;
        int nError = pLeftItem->Evaluate(context, left, pDataManager, ppErrorNode);
        if (nError != FORMULA_ERROR_NONE)
        {
            BlameFormulaNode(ppErrorNode, pLeftItem);
            return nError;
        }
        // This has to be noted before the conversions below, after which a date can no longer be
        // told from a plain number.
        const bool bLeftWasDate = left.DateToNumber();
        CExtFormulaValue right;
        nError = pRightItem->Evaluate(context, right, pDataManager, ppErrorNode);
        if (nError != FORMULA_ERROR_NONE)
        {
            BlameFormulaNode(ppErrorNode, pRightItem);
            return nError;
        }
        // The answer is dropped because only the left operand decides whether the result is a
        // date: day 45000 plus 1 gives the date 45001, 1 plus that day the number 45001.
        right.DateToNumber();
        // A range has no single value to work with, so an operand that is one stops the operator
        // here, before any conversion.
        if (left.m_nKind != CExtFormulaValue::KIND_SINGLE || right.m_nKind != CExtFormulaValue::KIND_SINGLE)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_INVALID_TYPE;
        }
        if (m_nKind == KIND_CONCATENATE)
        {
            // Dates have become numbers by now, so a date joins as its number. The type is tested
            // after the conversion, and the operand that would not become a text is blamed instead
            // of the operator.
            left.m_cell.ChangeValueType(VT_BSTR);
            if (left.GetValueType() != VT_BSTR)
            {
                BlameFormulaNodeAlways(ppErrorNode, pLeftItem);
                return FORMULA_ERROR_STRING_LEFT;
            }
            right.m_cell.ChangeValueType(VT_BSTR);
            if (right.GetValueType() != VT_BSTR)
            {
                BlameFormulaNodeAlways(ppErrorNode, pRightItem);
                return FORMULA_ERROR_STRING_RIGHT;
            }
            value.m_cell.AssignString(FormulaTextOf(left) + FormulaTextOf(right));
            value.m_nKind = CExtFormulaValue::KIND_SINGLE;
            return FORMULA_ERROR_NONE;
        }
        if (m_nKind == KIND_LESS || m_nKind == KIND_GREATER || m_nKind == KIND_GREATER_OR_EQUAL ||
            m_nKind == KIND_LESS_OR_EQUAL || m_nKind == KIND_NOT_EQUAL || m_nKind == KIND_EQUAL)
        {
            // Both directions are needed, as either side may be the blank. Once the first call has
            // filled left, the second finds nothing to do.
            FormulaBlankForComparison(left, right);
            FormulaBlankForComparison(right, left);
            // Only the sign of the order counts: below 0 left is smaller, 0 is equal, above 0 left
            // is greater.
            const int nOrder = left.Compare(right);
            bool bResult = false;
            switch (m_nKind)
            {
            case KIND_LESS:
                bResult = nOrder < 0;
                break;
            case KIND_GREATER:
                bResult = nOrder > 0;
                break;
            case KIND_GREATER_OR_EQUAL:
                bResult = nOrder >= 0;
                break;
            case KIND_LESS_OR_EQUAL:
                bResult = nOrder <= 0;
                break;
            case KIND_NOT_EQUAL:
                bResult = nOrder != 0;
                break;
            // KIND_EQUAL is the one kind left, given the condition around this switch.
            default:
                bResult = nOrder == 0;
                break;
            }
            value.m_cell.AssignBool(bResult);
            value.m_nKind = CExtFormulaValue::KIND_SINGLE;
            return FORMULA_ERROR_NONE;
        }
        // Arithmetic. A blank converts to 0, a text of blanks too.
        if (!left.m_cell.ChangeValueType(VT_R8))
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_FLOAT_CONVERSION_LEFT;
        }
        // Left is converted first, so when neither operand is a number the error names the left
        // part.
        if (!right.m_cell.ChangeValueType(VT_R8))
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_FLOAT_CONVERSION_RIGHT;
        }
        const double dLeft = FormulaNumberOf(left);
        const double dRight = FormulaNumberOf(right);
        double dResult = 0.0;
        switch (m_nKind)
        {
        case KIND_MULTIPLY:
            dResult = dLeft * dRight;
            break;
        case KIND_DIVIDE:
            // Tested before dividing so that it gets its own error code instead of the general one
            // below. A blank divisor has become 0 and ends here as well.
            if (dRight == 0.0)
            {
                BlameFormulaNode(ppErrorNode, this);
                return FORMULA_ERROR_DIVISION_BY_ZERO;
            }
            dResult = dLeft / dRight;
            break;
        case KIND_ADD:
            dResult = dLeft + dRight;
            break;
        case KIND_SUBTRACT:
            dResult = dLeft - dRight;
            break;
        // Only KIND_POWER is left here. A negative base with a fractional exponent gives NaN, and
        // 0 to the power of -1 infinity; the check below turns both into an error.
        default:
            dResult = std::pow(dLeft, dRight);
            break;
        }
        // Finite operands can still overflow, as 1e200 * 1e200 does, and no infinity or NaN may
        // reach a cell as a number.
        if (!std::isfinite(dResult))
        {
            BlameFormulaNode(ppErrorNode, this);
            return FORMULA_ERROR_FUNCTION_RESULT;
        }
        // A date and a number make a date; a number and a date a number.
        value.m_cell.AssignDouble(dResult, bLeftWasDate && m_nKind != KIND_POWER ? VT_DATE : VT_R8);
        value.m_nKind = CExtFormulaValue::KIND_SINGLE;
        return FORMULA_ERROR_NONE;
    }

    case KIND_PERCENT:
    case KIND_NEGATE:
    {
        CExtFormulaItem* pChild = GetChild(0);
        if (pChild == nullptr)
            break;
        // The child writes straight into value, which is then changed in place; no second value is
        // needed for one operand.
        const int nError = pChild->Evaluate(context, value, pDataManager, ppErrorNode);
        if (nError != FORMULA_ERROR_NONE)
        {
            // This names the operator itself, unlike the binary case, but only if the child has
            // not already named a node.
            BlameFormulaNode(ppErrorNode, this);
            return nError;
        }
        if (value.m_nKind != CExtFormulaValue::KIND_SINGLE)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_INVALID_TYPE;
        }
        if (m_nKind == KIND_PERCENT)
        {
            // Percent converts whatever it gets to a double first, so 50 becomes 0.5; negation
            // below goes by the stored type and converts nothing but a blank.
            if (!value.m_cell.ChangeValueType(VT_R8))
            {
                BlameFormulaNode(ppErrorNode, this);
                return FORMULA_ERROR_FLOAT_CONVERSION;
            }
            const double dPercent = FormulaNumberOf(value) / 100.0;
            if (!std::isfinite(dPercent))
            {
                BlameFormulaNodeAlways(ppErrorNode, this);
                return FORMULA_ERROR_FUNCTION_RESULT;
            }
            value.m_cell.AssignDouble(dPercent);
            return FORMULA_ERROR_NONE;
        }
        VARIANT var;
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
        bool bNegated = true;
        switch (var.vt)
        {
        case VT_EMPTY: // a blank is 0
            value.m_cell.AssignDouble(0.0);
            break;
        // The lowest value has no positive counterpart in its type: -(-2147483648) is 2147483648,
        // one past the highest 32-bit integer, so it moves to a double. Other values stay
        // integers.
        case VT_I4:
            if (var.lVal == LONG_MIN)
                value.m_cell.AssignDouble(-static_cast<double>(var.lVal));
            else
                value.m_cell.AssignInt32(-var.lVal);
            break;
        case VT_I8:
            // The same edge in 64 bits; the result is 2 to the power of 63, which a double holds
            // exactly.
            if (var.llVal == LLONG_MIN)
            {
                value.m_cell.AssignDouble(-static_cast<double>(var.llVal));
            }
            else
            {
                var.llVal = -var.llVal;
                value.m_cell.AssignVariant(var);
            }
            break;
        case VT_R4:
            var.fltVal = -var.fltVal;
            value.m_cell.AssignVariant(var);
            break;
        case VT_R8:
            value.m_cell.AssignDouble(-var.dblVal);
            break;
        // Texts, booleans and dates are not negated; the flag leads to the type error after var
        // has been cleared.
        default:
            bNegated = false;
            break;
        }
        // This must be read before VariantClear, which sets vt to VT_EMPTY and would make every
        // value look finite. The sign does not matter to the test.
        const bool bFinite =
            (var.vt != VT_R8 || std::isfinite(var.dblVal)) && (var.vt != VT_R4 || std::isfinite(var.fltVal));
        ::VariantClear(&var);
        if (!bFinite)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_FUNCTION_RESULT;
        }
        if (!bNegated)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_INVALID_TYPE;
        }
        value.m_nKind = CExtFormulaValue::KIND_SINGLE;
        return FORMULA_ERROR_NONE;
    }

    case KIND_IDENTIFIER:
    {
        // The order of the lookups sets which meaning wins: a named range, then a function that
        // may stand without a call, then a cell. A name that looks like a cell therefore hides
        // that cell.
        if (const CExtGridRangeSet* pNamed = pDataManager->LookupNamedRange(m_strText))
        {
            // A name for one cell gives that cell's value, so it can be an operand; a larger one
            // stays a range, and none of its cells is evaluated here.
            if (pNamed->IsSingleCell())
            {
                const CRect rcCell = pNamed->GetAt(0);
                if (!pDataManager->EvaluateCell(context, rcCell.left, rcCell.top, value))
                {
                    BlameFormulaNodeAlways(ppErrorNode, this);
                    return FORMULA_ERROR_DEPENDENCY;
                }
                return FORMULA_ERROR_NONE;
            }
            value.m_ranges = *pNamed;
            value.m_nKind = CExtFormulaValue::KIND_RANGE;
            return FORMULA_ERROR_NONE;
        }
        CExtFormulaFunction* pFunction = pDataManager->GetFunctionSet()->Lookup(m_strText);
        if (pFunction != nullptr && pFunction->CanUseAsIdentifier())
            return pFunction->ValidateCall(context, value, pDataManager, this, ppErrorNode);
        const CPoint ptCell = FormulaCellOfText(m_strText, pDataManager);
        if (!IsFormulaCell(ptCell))
        {
            BlameFormulaNode(ppErrorNode, this);
            return FORMULA_ERROR_UNKNOWN_IDENTIFIER;
        }
        // Whatever made the cell fail, this formula reports a dependency error and blames the
        // identifier.
        if (!pDataManager->EvaluateCell(context, ptCell.x, ptCell.y, value))
        {
            BlameFormulaNode(ppErrorNode, this);
            return FORMULA_ERROR_DEPENDENCY;
        }
        return FORMULA_ERROR_NONE;
    }

    case KIND_RANGE:
    {
        CExtFormulaItem* pFirst = GetChild(0);
        CExtFormulaItem* pSecond = GetChild(1);
        if (pFirst == nullptr || pSecond == nullptr)
            break;
        // The corners are taken by their text and never evaluated, so what the two cells hold has
        // no effect on the range. The upper-case copies must outlive the parsing, as the cursors
        // point into them.
        CString strFirst(pFirst->m_strText), strSecond(pSecond->m_strText);
        strFirst.MakeUpper();
        strSecond.MakeUpper();
        LPCSTR pszFirst = strFirst;
        LPCSTR pszSecond = strSecond;
        CRect rcRange(-1, -1, -1, -1);
        bool bFirstBad = false, bSecondBad = false;
        pDataManager->GetAlphabet()->ParseRange(rcRange, pszFirst, pszSecond, &bFirstBad, &bSecondBad, pDataManager);
        // One bad corner is enough, and the range node is blamed, not the corner.
        if (bFirstBad || bSecondBad)
        {
            BlameFormulaNode(ppErrorNode, this);
            return FORMULA_ERROR_UNKNOWN_IDENTIFIER;
        }
        value.m_ranges.AssignRect(rcRange);
        value.m_nKind = CExtFormulaValue::KIND_RANGE;
        return FORMULA_ERROR_NONE;
    }

    case KIND_INTERSECTION:
    {
        value.m_nKind = CExtFormulaValue::KIND_RANGE;
        for (INT_PTR nIndex = 0; nIndex < GetChildCount(); ++nIndex)
        {
            CExtFormulaItem* pChild = GetChild(nIndex);
            CExtGridRangeSet setPart;
            // An identifier is resolved to its place here instead of through Evaluate, which would
            // give the content of a single cell and no range to intersect.
            const CExtGridRangeSet* pNamed =
                pChild->m_nKind == KIND_IDENTIFIER ? pDataManager->LookupNamedRange(pChild->m_strText) : nullptr;
            if (pNamed != nullptr)
            {
                setPart = *pNamed;
            }
            else if (pChild->m_nKind == KIND_IDENTIFIER)
            {
                const CPoint ptCell = FormulaCellOfText(pChild->m_strText, pDataManager);
                if (!IsFormulaCell(ptCell))
                {
                    BlameFormulaNode(ppErrorNode, this);
                    return FORMULA_ERROR_UNKNOWN_IDENTIFIER;
                }
                setPart.AssignCell(ptCell);
            }
            else
            {
                // Other children, such as a range or a nested intersection, are evaluated and must
                // yield a range; a single value is refused.
                CExtFormulaValue part;
                const int nError = pChild->Evaluate(context, part, pDataManager, ppErrorNode);
                if (nError != FORMULA_ERROR_NONE)
                    return nError;
                if (part.m_nKind != CExtFormulaValue::KIND_RANGE)
                {
                    BlameFormulaNode(ppErrorNode, pChild);
                    return FORMULA_ERROR_INVALID_TYPE;
                }
                setPart = part.m_ranges;
            }
            // The first part is copied, since intersecting it with the empty start would leave
            // nothing. A1:C3 and then B2:D4 leave B2:C3; parts without a common cell are no error.
            if (nIndex == 0)
                value.m_ranges = setPart;
            else
                value.m_ranges.IntersectSet(setPart);
        }
        return FORMULA_ERROR_NONE;
    }

    case KIND_FUNCTION_CALL:
    {
        // Here the name is only looked up as a function, and CanUseAsIdentifier is not asked,
        // since the call is written out. The arguments are not evaluated here; ValidateCall gets
        // this node to reach them.
        CExtFormulaFunction* pFunction = pDataManager->GetFunctionSet()->Lookup(m_strText);
        if (pFunction == nullptr)
        {
            BlameFormulaNodeAlways(ppErrorNode, this);
            return FORMULA_ERROR_UNKNOWN_FUNCTION;
        }
        return pFunction->ValidateCall(context, value, pDataManager, this, ppErrorNode);
    }

    default:
        break;
    }
    // Reached by a kind without a case and by an operator or range that lacks a child.
    BlameFormulaNode(ppErrorNode, this);
    return FORMULA_ERROR_NOT_IMPLEMENTED;
}
