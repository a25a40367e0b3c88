// The toolkit's process-wide idle-update switch. With it on, the toolkit's
// own modal loops (the grid's in-place editing loop) run the thread's idle
// processing, as the thread's message loop would, whenever no message
// waits; off (the start value) they only wait.
#pragma once

#include "framework/framework.h"

void EnableIdleUpdates(bool bEnable = true);
bool IsIdleUpdatesEnabled();
// With the switch on: the calling thread's OnIdle with counts 0, 1, ...
// until it answers false. Off, or without a thread object: nothing.
void RunIdleUpdatesIfEnabled();
