// The formula editor's signature tip: the inner rich edit, the text's
// format and the signature of a call.
#include "toolkit/formula/formula_inplace_tip_wnd.h"

#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_inplace_edit.h"

IMPLEMENT_DYNAMIC(CExtFormulaInplaceTipWnd, CExtPopupMenuTipWnd)

CExtFormulaInplaceTipWnd::CExtFormulaInplaceTipWnd()
{
    SetKeepOnMouseLeave(true);
    SetTipStyle(__ETS_RECTANGLE_NO_ICON);
}

CExtFormulaInplaceTipWnd::~CExtFormulaInplaceTipWnd() = default;

void CExtFormulaInplaceTipWnd::GetInnerRect(CRect& rcInner)
{
    rcInner.SetRectEmpty();
}

void CExtFormulaInplaceTipWnd::FormatTipText(LPCSTR) {}

void CExtFormulaInplaceTipWnd::SetText(const char* pszText)
{
    CExtPopupMenuTipWnd::SetText(pszText);
}

CString CExtFormulaInplaceTipWnd::FormatSignature(const CExtFormulaFunction&, INT_PTR, INT_PTR, int& nBoldBegin,
                                                  int& nBoldEnd)
{
    nBoldBegin = nBoldEnd = 0;
    return CString();
}

LRESULT CExtFormulaInplaceTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CExtPopupMenuTipWnd::WindowProc(message, wParam, lParam);
}
