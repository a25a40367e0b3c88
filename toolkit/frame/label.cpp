#include "toolkit/frame/label.h"

IMPLEMENT_DYNAMIC(CExtLabel, CStatic)

BEGIN_MESSAGE_MAP(CExtLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CExtLabel::CExtLabel() : m_clrBk(static_cast<COLORREF>(-1)) {}

CExtLabel::~CExtLabel() {}

void CExtLabel::SetBkColor(COLORREF clrBk)
{
    if (clrBk == m_clrBk)
        return;
    m_clrBk = clrBk;
    m_brushBk.DeleteObject();
    if (m_clrBk != static_cast<COLORREF>(-1))
        m_brushBk.CreateSolidBrush(m_clrBk);
    if (m_hWnd != nullptr)
        Invalidate();
}

HBRUSH CExtLabel::CtlColor(CDC* pDC, UINT)
{
    if (m_clrBk == static_cast<COLORREF>(-1) || m_brushBk.m_hObject == nullptr)
        return nullptr; // the parent's colours
    pDC->SetBkColor(m_clrBk);
    return static_cast<HBRUSH>(m_brushBk.m_hObject);
}
