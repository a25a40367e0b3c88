// The formula editor's function list: the popup, its rows and images, the
// hidden filter row, the border and the description tip.
#include "toolkit/formula/formula_inplace_list_box.h"

#include "toolkit/formula/formula_inplace_edit.h"

IMPLEMENT_DYNAMIC(CExtFormulaInplaceListBox, CExtGridWnd)

BEGIN_MESSAGE_MAP(CExtFormulaInplaceListBox, CExtGridWnd)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CExtFormulaInplaceListBox::CExtFormulaInplaceListBox()
{
    m_nFocusOnClick = MA_NOACTIVATE;
}

CExtFormulaInplaceListBox::~CExtFormulaInplaceListBox() = default;

bool CExtFormulaInplaceListBox::CreateForEditor(CExtFormulaInplaceEdit*)
{
    return false;
}

void CExtFormulaInplaceListBox::UpdateDescriptionTip() {}

bool CExtFormulaInplaceListBox::IsFocusWithin() const
{
    return true;
}

void CExtFormulaInplaceListBox::OnFocusChange(const CPoint& ptOld, const CPoint& ptNew)
{
    CExtGridWnd::OnFocusChange(ptOld, ptNew);
}

LRESULT CExtFormulaInplaceListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CExtGridWnd::WindowProc(message, wParam, lParam);
}

void CExtFormulaInplaceListBox::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CExtGridWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CExtFormulaInplaceListBox::OnNcPaint() {}

LRESULT CExtFormulaInplaceListBox::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}
