// Comparing a message number with a registered window message's number.
#pragma once

#include "framework/platform.h"

// Whether nMessage is the registered message whose number nRegistered holds.
// A registration that failed leaves the number 0, and such a message matches
// nothing: WM_NULL (0) is never taken for it.
inline bool ExtIsRegisteredMessage(UINT nMessage, UINT nRegistered)
{
    return nRegistered != 0 && nMessage == nRegistered;
}
