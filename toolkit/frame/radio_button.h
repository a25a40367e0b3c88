// CExtRadioButton: the toolkit's radio button, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CButton.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtRadioButton : public CButton
{
    DECLARE_DYNAMIC(CExtRadioButton)
public:
    CExtRadioButton() = default;
};
