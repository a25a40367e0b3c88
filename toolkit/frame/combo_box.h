// CExtComboBox: the toolkit's combo box, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CComboBox.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CExtComboBox)
public:
    CExtComboBox() = default;
};
