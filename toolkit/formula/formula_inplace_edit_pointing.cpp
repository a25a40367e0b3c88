// The formula editor's live reference, pointing at cells and dragging
// reference frames: not built yet, every operation answers that nothing
// happened.
#include "toolkit/formula/formula_inplace_edit.h"

CExtFormulaItem* CExtFormulaInplaceEdit::GetLiveReference(bool)
{
    return nullptr;
}

void CExtFormulaInplaceEdit::StopLiveReference() {}

void CExtFormulaInplaceEdit::TrackReferenceFrame(CExtGridHitTestInfo&) {}

bool CExtFormulaInplaceEdit::PointAtCell(CExtGridHitTestInfo&)
{
    return false;
}

bool CExtFormulaInplaceEdit::HandleLiveReferenceKey(UINT, LRESULT&)
{
    return false;
}
