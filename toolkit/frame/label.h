// CExtLabel: the toolkit's static text, subclassing a dialog's static control
// by data exchange (DDX_Control).
//
// Thin: draws as the plain platform static control; the forced background
// colour is honoured (through the control's colour message), no themed text.
#pragma once

#include "framework/framework.h"

class CExtLabel : public CStatic
{
    DECLARE_DYNAMIC(CExtLabel)
public:
    CExtLabel();
    ~CExtLabel() override;

    // Forces the background colour; (COLORREF)-1 gives the dialog's own back.
    void SetBkColor(COLORREF clrBk);
    COLORREF GetBkColor() const { return m_clrBk; }

protected:
    COLORREF m_clrBk;
    CBrush m_brushBk;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
