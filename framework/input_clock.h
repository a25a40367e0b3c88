// When an input was made, on the installed clock (CClock): input is judged by
// the time its message carries (GetMessageTime, MSG::time: the system's
// milliseconds in 32 bits, stamped when the input was given), not by when a
// busy thread came to handle it.
//
//     const int64_t nMadeMs = InputMilliseconds(msg.time);
//     if (nMadeMs - nShownMs >= nRestMs) ...  // both on the clock's reading
//
// A test whose clock moves only when it says so tells when its input was
// made by deriving its clock from CInputClock too (SendInput takes a time
// stamp of the test's choosing).
#pragma once

#include "framework/clock.h"

#include <cstdint>

// What an installed clock implements, beside CClock, to say at which of its
// readings input of a message time was made.
class CInputClock
{
public:
    virtual ~CInputClock() = default;
    virtual int64_t InputMilliseconds(DWORD nMessageTime) = 0;
};

// The installed clock's steady reading at which input of this message time
// was made. With none installed, the system's clock answers its reading now
// less the message's age (a time stamped after now counts as now). An
// installed CInputClock answers itself; another installed clock answers its
// reading now: its time moves only when its test says so, and the input
// counts as made when it is handled.
int64_t InputMilliseconds(DWORD nMessageTime);
