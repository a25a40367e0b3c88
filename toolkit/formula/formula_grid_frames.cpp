// CExtFormulaGridWnd: the frames of the references of the formula being
// edited, drawn over the cells they name, and the cursor over them.
#include "toolkit/formula/formula_grid_wnd.h"

#include "toolkit/formula/formula_data_manager.h"

void CExtFormulaGridWnd::PaintReferenceFrames(CDC&, int, int, const CRect&) {}

bool CExtFormulaGridWnd::SetReferenceFrameCursor(const CExtGridHitTestInfo& hit)
{
    return CExtNSB<CExtPPVW<CExtGridWnd>>::SetCursorForHit(hit);
}
