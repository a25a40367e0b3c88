// Dialog data exchange of a double with a formatted edit control.
#pragma once

#include "framework/dialog.h"

// Moves a double between the member and the control nIDC (type letter 'd').
// Saving: a pending or rejected entry is committed first; an empty control
// or an entry the control does not accept fails the exchange as the
// framework's DDX/DDV functions do (a message, the focus back on the
// control, CUserException). Loading: sets the control's value.
// Answers the control's message result (8 when a value was read).
LRESULT AFXAPI DDX_HEditDouble(CDataExchange* pDX, int nIDC, double& value);
