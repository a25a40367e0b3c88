// The expression node's editing services: colouring in the formula editor,
// the call and argument at a caret, nodes by span and the references the
// grid frames while a formula is edited.
#include "toolkit/formula/formula_item.h"

#include "toolkit/formula/formula_inplace_edit.h"

void CExtFormulaItem::Colorize(CExtFormulaInplaceEdit*) {}

CExtFormulaItem* CExtFormulaItem::FindCallAtPosition(LONG, INT_PTR& nArgument)
{
    nArgument = -1;
    return nullptr;
}

CExtFormulaItem* CExtFormulaItem::FindBySpan(LONG, LONG)
{
    return nullptr;
}

CExtFormulaItem* CExtFormulaItem::FindReferenceBySpan(LONG, LONG)
{
    return nullptr;
}

void CExtFormulaItem::CollectDisplayReferences(CExtFormulaDataManager*, CExtGridRangeSet&) {}
