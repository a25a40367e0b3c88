// CExtCheckBox: the toolkit's check box, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CButton.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtCheckBox : public CButton
{
    DECLARE_DYNAMIC(CExtCheckBox)
public:
    CExtCheckBox() = default;
};
