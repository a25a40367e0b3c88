// The expression node's editing services: colouring in the formula editor,
// the call and argument at a caret, nodes by span and the references the
// grid frames while a formula is edited.
#include "toolkit/formula/formula_item.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_inplace_edit.h"

namespace {

// The cell an upper-cased identifier names; (-1, -1) when none.
CPoint EditedCellOfText(const CString& strText, CExtFormulaDataManager* pDataManager)
{
    CString strUpper(strText);
    strUpper.MakeUpper();
    // The result of ParseCell is not looked at; callers tell a missing cell by a negative
    // coordinate.
    CPoint ptCell(-1, -1);
    LPCSTR pszCursor = strUpper;
    pDataManager->GetAlphabet()->ParseCell(ptCell, pszCursor);
    return ptCell;
}

// The next palette colour for a reference, the counter moved on and the
// node listed among the displayed references; -1 (nothing taken) for an
// empty palette or a colour of -1.
COLORREF TakePaletteColor(CExtFormulaDataManager* pDataManager, CExtFormulaItem* pNode)
{
    const INT_PTR nCount = pDataManager->m_arrReferenceColors.GetSize();
    if (nCount <= 0)
        return COLORREF(-1);
    // The remainder takes the sign of the counter: with four colours, 5 gives index 1, while -3
    // gives -3 and is lifted to 1.
    LONG nIndex = pDataManager->m_nColorCounter % LONG(nCount);
    if (nIndex < 0)
        nIndex += LONG(nCount);
    const COLORREF clr = pDataManager->m_arrReferenceColors[nIndex];
    if (clr == COLORREF(-1))
        return clr;
    ++pDataManager->m_nColorCounter;
    pDataManager->m_listDisplayedReferences.AddTail(pNode);
    return clr;
}

} // namespace

// Colours the node, then its children, so references draw palette colours from the shared counter
// in tree order. Literals and references return before the child loop; calls and the kinds without
// a case go on to it.
void CExtFormulaItem::Colorize(CExtFormulaInplaceEdit* pEditor)
{
    if (pEditor == nullptr)
        return;
    // A true answer leaves the node's flags and colour as they are, and its children are not
    // visited either.
    if (pEditor->GetFormulaCell()->IsItemColoredByGrid(this, pEditor))
        return;
    // Reset before the cases, since several of them return early and would otherwise leave the
    // colour of an earlier pass.
    m_nFormatFlags = 0;
    m_clr = COLORREF(-1);
    CExtFormulaDataManager* pDataManager = pEditor->GetDataManager();
    // The span comes from the node passed in, but flags and colour come from this one, so a range
    // can paint its two ends in its own colour.
    const auto fnFormat = [&](const CExtFormulaItem& node) {
        pEditor->FormatTextRange(node.m_nBegin, node.m_nEnd, (m_nFormatFlags & 0x01) != 0, (m_nFormatFlags & 0x02) != 0,
                                 m_clr);
    };
    switch (m_nKind)
    {
    case KIND_IDENTIFIER:
    {
        if (pDataManager->m_arrReferenceColors.GetSize() == 0)
            return;
        // A named range is tried before a cell. Text that is neither takes no colour from the
        // palette and keeps its case.
        if (pDataManager->LookupNamedRange(m_strText) == nullptr)
        {
            const CPoint ptCell = EditedCellOfText(m_strText, pDataManager);
            if (ptCell.x < 0 || ptCell.y < 0)
                return;
        }
        m_clr = TakePaletteColor(pDataManager, this);
        if (m_clr == COLORREF(-1))
            return;
        pEditor->UpperCaseTextRange(m_nBegin, m_nEnd);
        fnFormat(*this);
        return;
    }
    case KIND_INTEGER:
    case KIND_FLOATING:
    case KIND_STRING:
        m_clr = m_nKind == KIND_STRING ? pDataManager->m_clrString : pDataManager->m_clrNumber;
        if (m_clr != COLORREF(-1))
            fnFormat(*this);
        return;
    case KIND_FUNCTION_CALL:
    {
        m_clr = pDataManager->m_clrFunctionName;
        // The call is listed even when function names have no colour.
        pDataManager->m_listDisplayedCalls.AddTail(this);
        CExtFormulaFunctionSet* pSet = pDataManager->GetFunctionSet();
        if (pSet != nullptr && pSet->Lookup(m_strText) == nullptr)
        {
            CString strUpper(m_strText), strLower(m_strText);
            strUpper.MakeUpper();
            strLower.MakeLower();
            // For an unknown name such as "sUm", "SUM" is tried first and then "sum"; a form equal
            // to the text is skipped, as its lookup has just failed. Changing case keeps the
            // length, so the spans of the nodes still fit the edited text.
            const CString* arrForms[] = {&strUpper, &strLower};
            for (const CString* pForm : arrForms)
            {
                if (*pForm == m_strText || pSet->Lookup(*pForm) == nullptr)
                    continue;
                pEditor->ReplaceTextRange(m_nBegin, m_nEnd, *pForm);
                m_strText = *pForm;
                break;
            }
        }
        if (m_clr != COLORREF(-1))
        {
            pEditor->UpperCaseTextRange(m_nBegin, m_nEnd);
            fnFormat(*this);
        }
        break;
    }
    case KIND_RANGE:
    {
        if (pDataManager->m_arrReferenceColors.GetSize() == 0)
            return;
        m_clr = TakePaletteColor(pDataManager, this);
        if (m_clr == COLORREF(-1))
            return;
        // The ends are painted here and the case returns without the child loop, which would give
        // each end a palette colour of its own. The text between them is not formatted.
        CExtFormulaItem* pFirst = GetChild(0);
        CExtFormulaItem* pSecond = GetChild(1);
        if (pFirst != nullptr)
            pEditor->UpperCaseTextRange(pFirst->m_nBegin, pFirst->m_nEnd);
        if (pSecond != nullptr)
            pEditor->UpperCaseTextRange(pSecond->m_nBegin, pSecond->m_nEnd);
        if (pFirst != nullptr)
            fnFormat(*pFirst);
        if (pSecond != nullptr)
            fnFormat(*pSecond);
        return;
    }
    default:
        break;
    }
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
        GetChild(i)->Colorize(pEditor);
}

// Answers the innermost call around the position, as children are searched before the node itself.
// nArgument is written only when a call is found: it counts from 1, and 0 means before the first
// argument.
CExtFormulaItem* CExtFormulaItem::FindCallAtPosition(LONG nPosition, INT_PTR& nArgument)
{
    LONG nBegin = 0, nEnd = 0;
    GetSubtreeSpan(nBegin, nEnd);
    // Both ends count as inside, so a caret directly behind the last character still belongs to
    // the node.
    if (nPosition < nBegin || nPosition > nEnd)
        return nullptr;
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
    {
        if (CExtFormulaItem* pFound = GetChild(i)->FindCallAtPosition(nPosition, nArgument))
            return pFound;
    }
    if (m_nKind != KIND_FUNCTION_CALL)
        return nullptr;
    nArgument = 0;
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
    {
        LONG nArgBegin = 0, nArgEnd = 0;
        GetChild(i)->GetSubtreeSpan(nArgBegin, nArgEnd);
        // With arguments spanning 4 to 6 and 8 to 10, position 5 stops at argument 1, position 7
        // in the gap stays with 1, and position 9 gives 2.
        if (nPosition >= nArgBegin)
        {
            nArgument = i + 1;
            if (nPosition <= nArgEnd)
                break;
        }
    }
    return this;
}

// A negative bound matches anything, but not both at once: (-1, 9) finds the first node ending at
// 9. A parent is tested before its children, so the outermost of several nodes with the same span
// is answered.
CExtFormulaItem* CExtFormulaItem::FindBySpan(LONG nBegin, LONG nEnd)
{
    if (nBegin < 0 && nEnd < 0)
        return nullptr;
    // A node without a span ends the search for its whole subtree.
    if (m_nBegin < 0 && m_nEnd < 0)
        return nullptr;
    if (nBegin < 0 ? (nEnd >= 0 && nEnd == m_nEnd) : (nBegin == m_nBegin && (nEnd < 0 || nEnd == m_nEnd)))
        return this;
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
    {
        if (CExtFormulaItem* pFound = GetChild(i)->FindBySpan(nBegin, nEnd))
            return pFound;
    }
    return nullptr;
}

CExtFormulaItem* CExtFormulaItem::FindReferenceBySpan(LONG nBegin, LONG nEnd)
{
    // Only a node with a resolved rectangle qualifies. Equal bounds ask for the end alone: (9, 9)
    // finds a reference spanning 7 to 9, while (8, 9) does not.
    if (m_rcReference.left >= 0 && m_rcReference.top >= 0 && m_rcReference.right >= 0 && m_rcReference.bottom >= 0 &&
        nEnd == m_nEnd && (nBegin == nEnd || nBegin == m_nBegin))
        return this;
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
    {
        if (CExtFormulaItem* pFound = GetChild(i)->FindReferenceBySpan(nBegin, nEnd))
            return pFound;
    }
    return nullptr;
}

void CExtFormulaItem::CollectDisplayReferences(CExtFormulaDataManager* pDataManager, CExtGridRangeSet& setRanges)
{
    switch (m_nKind)
    {
    case KIND_IDENTIFIER:
    {
        if (const CExtGridRangeSet* pNamed = pDataManager->LookupNamedRange(m_strText))
        {
            // A name can stand for several ranges, so its set is kept in m_ranges and the node's
            // rectangles are not touched.
            setRanges.AddSet(*pNamed);
            m_ranges = *pNamed;
            return;
        }
        const CPoint ptCell = EditedCellOfText(m_strText, pDataManager);
        if (ptCell.x >= 0 && ptCell.y >= 0)
        {
            setRanges.AddCell(ptCell);
            // Rectangles here include their right and bottom cells, so column 2, row 4 becomes (2,
            // 4, 2, 4). The all -1 rectangle of the other branch is what FindReferenceBySpan
            // passes over.
            m_rcReference.SetRect(ptCell.x, ptCell.y, ptCell.x, ptCell.y);
        }
        else
            m_rcReference.SetRect(-1, -1, -1, -1);
        m_rcReferenceAsWritten = m_rcReference;
        return;
    }
    case KIND_RANGE:
    {
        CExtFormulaItem* pFirst = GetChild(0);
        CExtFormulaItem* pSecond = GetChild(1);
        if (pFirst != nullptr && pSecond != nullptr)
        {
            // The upper-cased copies must outlive the ParseRange call, as the cursors point into
            // them; the nodes keep their text as typed.
            CString strFirst(pFirst->m_strText), strSecond(pSecond->m_strText);
            strFirst.MakeUpper();
            strSecond.MakeUpper();
            LPCSTR pszFirst = strFirst;
            LPCSTR pszSecond = strSecond;
            CRect rcRange(-1, -1, -1, -1);
            bool bFirstBad = false, bSecondBad = false;
            pDataManager->GetAlphabet()->ParseRange(rcRange, pszFirst, pszSecond, &bFirstBad, &bSecondBad,
                                                    pDataManager);
            if (!bFirstBad && !bSecondBad)
            {
                // The corners are kept in the order parsed before they are sorted: (3, 4, 1, 1)
                // stays so here, while m_rcReference becomes (1, 1, 3, 4).
                m_rcReferenceAsWritten = rcRange;
                m_rcReference = rcRange;
                m_rcReference.NormalizeRect();
                setRanges.AddRect(m_rcReference);
                return;
            }
        }
        // A range that did not parse goes on to the child loop, so an end that names a cell by
        // itself is still collected.
        break;
    }
    default:
        break;
    }
    for (INT_PTR i = 0; i < GetChildCount(); ++i)
        GetChild(i)->CollectDisplayReferences(pDataManager, setRanges);
}
