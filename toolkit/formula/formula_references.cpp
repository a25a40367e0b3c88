// CExtFormulaItem's reference services: the span of a subtree, the cells a
// formula references (for tracking dependents) and the rewriting of its
// references when a formula moves.
#include "toolkit/formula/formula_item.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_value.h"

#include <algorithm>

namespace {

// The cell an identifier's upper-cased text names; (-1, -1) when none.
CPoint ReferencedCellOfText(const CString& strText, CExtFormulaDataManager* pDataManager)
{
    CString strUpper(strText);
    strUpper.MakeUpper();
    CPoint ptCell(-1, -1);
    LPCSTR pszCursor = strUpper;
    pDataManager->GetAlphabet()->ParseCell(ptCell, pszCursor);
    return ptCell;
}

bool IsReferencedCell(const CPoint& ptCell)
{
    return ptCell.x >= 0 && ptCell.y >= 0;
}

} // namespace

// The begin is the smallest value along the chain of first children and the end the largest along
// the chain of last children. Children in between are not visited, so this relies on children
// standing in text order. The node's own span takes part as well, which keeps text of its own that
// lies outside its children.
void CExtFormulaItem::GetSubtreeSpan(LONG& nBegin, LONG& nEnd) const
{
    nBegin = m_nBegin;
    for (const CExtFormulaItem* pItem = GetChild(0); pItem != nullptr; pItem = pItem->GetChild(0))
        nBegin = std::min(nBegin, pItem->m_nBegin);
    nEnd = m_nEnd;
    // On a leaf this asks for child -1, so the loop relies on GetChild answering null for an index
    // outside the list.
    for (const CExtFormulaItem* pItem = GetChild(GetChildCount() - 1); pItem != nullptr;
         pItem = pItem->GetChild(pItem->GetChildCount() - 1))
        nEnd = std::max(nEnd, pItem->m_nEnd);
}

// Only adds to setRanges, so the recursion gathers the references of all operands in one set and a
// caller may pass a set that already holds cells.
void CExtFormulaItem::CollectReferencedRanges(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager,
                                              CExtGridRangeSet& setRanges)
{
    switch (m_nKind)
    {
    case KIND_IDENTIFIER:
    {
        // A named range wins over a function or a cell of the same spelling; ShiftReferences also
        // looks for one before it tries the text as a cell.
        if (const CExtGridRangeSet* pNamed = pDataManager->LookupNamedRange(m_strText))
        {
            setRanges.AddSet(*pNamed);
            return;
        }
        // A function that can stand without parentheses is no reference, even if its name would
        // also read as a cell.
        const CExtFormulaFunction* pFunction = pDataManager->GetFunctionSet()->Lookup(m_strText);
        if (pFunction != nullptr && pFunction->CanUseAsIdentifier())
            return;
        const CPoint ptCell = ReferencedCellOfText(m_strText, pDataManager);
        if (IsReferencedCell(ptCell))
            setRanges.AddCell(ptCell);
        return;
    }
    case KIND_RANGE:
    {
        const CExtFormulaItem* pFirst = GetChild(0);
        const CExtFormulaItem* pSecond = GetChild(1);
        if (pFirst == nullptr || pSecond == nullptr)
            return;
        // The two ends are read from their texts, not evaluated. The upper-cased copies must live
        // until ParseRange is done, since the cursors point into them.
        CString strFirst(pFirst->m_strText), strSecond(pSecond->m_strText);
        strFirst.MakeUpper();
        strSecond.MakeUpper();
        LPCSTR pszFirst = strFirst;
        LPCSTR pszSecond = strSecond;
        CRect rcRange(-1, -1, -1, -1);
        bool bFirstBad = false, bSecondBad = false;
        pDataManager->GetAlphabet()->ParseRange(rcRange, pszFirst, pszSecond, &bFirstBad, &bSecondBad, pDataManager);
        if (!bFirstBad && !bSecondBad)
            setRanges.AddRect(rcRange);
        return;
    }
    case KIND_INTERSECTION:
    {
        // Built as the evaluation builds it; a bad part ends the walk with
        // what the set holds so far.
        CExtGridRangeSet setIntersection;
        // The first part seeds the set and each later one narrows it: A1:B3 B2:C3 starts as A1:B3
        // and ends as B2:B3. Intersecting the first part with the still empty set would leave
        // nothing.
        for (INT_PTR nIndex = 0; nIndex < GetChildCount(); ++nIndex)
        {
            CExtFormulaItem* pChild = GetChild(nIndex);
            CExtGridRangeSet setPart;
            const CExtGridRangeSet* pNamed =
                pChild->m_nKind == KIND_IDENTIFIER ? pDataManager->LookupNamedRange(pChild->m_strText) : nullptr;
            if (pNamed != nullptr)
                setPart = *pNamed;
            else if (pChild->m_nKind == KIND_IDENTIFIER)
            {
                const CPoint ptCell = ReferencedCellOfText(pChild->m_strText, pDataManager);
                if (!IsReferencedCell(ptCell))
                    break;
                setPart.AssignCell(ptCell);
            }
            else
            {
                // Any part that is not an identifier has to be evaluated to learn its cells, so
                // collecting references can run part of the formula.
                CExtFormulaValue part;
                if (pChild->Evaluate(context, part, pDataManager, nullptr) != FORMULA_ERROR_NONE ||
                    part.m_nKind != CExtFormulaValue::KIND_RANGE)
                    break;
                setPart = part.m_ranges;
            }
            if (nIndex == 0)
                setIntersection = setPart;
            else
                setIntersection.IntersectSet(setPart);
        }
        setRanges.AddSet(setIntersection);
        return;
    }
    default:
        for (INT_PTR nIndex = 0; nIndex < GetChildCount(); ++nIndex)
            GetChild(nIndex)->CollectReferencedRanges(context, pDataManager, setRanges);
        return;
    }
}

// Edits strFormula in place at the positions recorded by the parse, so it must be the very text
// this tree was made from. The spans are not updated: after a change in length the tree no longer
// matches the text.
void CExtFormulaItem::ShiftReferences(CExtFormulaDataManager* pDataManager, CString& strFormula, LONG nColumnOffset,
                                      LONG nRowOffset, const CExtGridRangeSet* pFilter)
{
    if (m_nKind != KIND_IDENTIFIER)
    {
        // Right to left, so that a replacement of another length moves only text already dealt
        // with. Moving =A9+B9 down one row first turns B9 at 4 to 6 into B10; A9 is still at 1 to
        // 3, and the result is =A10+B10.
        for (INT_PTR nIndex = GetChildCount() - 1; nIndex >= 0; --nIndex)
            GetChild(nIndex)->ShiftReferences(pDataManager, strFormula, nColumnOffset, nRowOffset, pFilter);
        return;
    }
    if (pDataManager->LookupNamedRange(m_strText) != nullptr)
        return;
    const CPoint ptCell = ReferencedCellOfText(m_strText, pDataManager);
    if (!IsReferencedCell(ptCell))
        return;
    // The filter is asked about the cell before the move; a null filter lets every cell reference
    // move.
    if (pFilter != nullptr && !pFilter->ContainsCell(ptCell))
        return;
    const LONG nColumn = ptCell.x + nColumnOffset;
    const LONG nRow = ptCell.y + nRowOffset;
    // Before the first column or row there is no cell to name: the
    // reference is marked broken, so that the formula no longer parses.
    const CString strName =
        (nColumn < 0 || nRow < 0) ? CString("#REF!") : pDataManager->GetAlphabet()->FormatCell(nColumn, nRow);
    // The end is exclusive, so it may equal the length of the text. An empty name leaves the
    // reference as it was.
    if (strName.IsEmpty() || m_nBegin < 0 || m_nEnd < m_nBegin || m_nEnd > strFormula.GetLength())
        return;
    strFormula = strFormula.Left(m_nBegin) + strName + strFormula.Mid(m_nEnd);
}
