// The client windows' private window messages.
#pragma once

#include "framework/platform.h"

enum : UINT
{
    // Ticker thread -> the ticker bar's parent (posted): the ticker thread has stopped; no parameters.
    WM_TICKER_STOPPED = WM_USER,
    // Ticker bar -> ticker thread (thread message, posted): stop scrolling and end; no parameters.
    WM_TICKER_STOP = WM_USER + 100,
    // Notifier -> its owner, the frame (posted): a notification was dismissed; wParam the flag given to Notify,
    // lParam a CNotificationLotKey* the receiver owns (0 without a lot).
    WM_NOTIFIER_DONE = WM_USER + 123,
    // Notifier -> itself (sent): queue a notification; lParam a CNotification* the notifier takes over.
    WM_NOTIFIER_QUEUE = WM_USER + 124,
    // Frame -> the loading dialog (posted): the load is over, the dialog ends itself; no parameters.
    WM_LOADING_DONE = WM_USER + 125,
};
