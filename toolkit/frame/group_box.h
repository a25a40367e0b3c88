// CExtGroupBox: the toolkit's group box, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CButton.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtGroupBox : public CButton
{
    DECLARE_DYNAMIC(CExtGroupBox)
public:
    CExtGroupBox() = default;
};
