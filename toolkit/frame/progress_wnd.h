// CExtProgressWnd: the toolkit's progress bar, subclassing a dialog's control by data exchange
// (DDX_Control) or created like the framework's CProgressCtrl.
//
// Thin: draws as the plain platform control; no themed painting, hover or
// focus look of the installed theme.
#pragma once

#include "framework/framework.h"

class CExtProgressWnd : public CProgressCtrl
{
    DECLARE_DYNAMIC(CExtProgressWnd)
public:
    CExtProgressWnd() = default;
};
