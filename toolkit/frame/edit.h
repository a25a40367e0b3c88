// CExtEdit: the toolkit's edit control, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CEdit.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtEdit : public CEdit
{
    DECLARE_DYNAMIC(CExtEdit)
public:
    CExtEdit() = default;
};
