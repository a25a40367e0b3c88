// Pumps the thread's messages until one that matches reaches a window (or
// the time-out passes, a safety net only): for messages posted from other
// threads.
#pragma once

#include "framework/platform.h"

namespace test_support {

// Waits for a message nMsg to hWnd (any window when null) whose WPARAM
// matches (any when bAnyWParam); it is taken from the queue, not
// dispatched. Other messages are dispatched. True when it came.
inline bool PumpUntilMessage(HWND hWnd, UINT nMsg, WPARAM wParam, bool bAnyWParam, DWORD dwTimeoutMs = 10000,
                             MSG* pMsgOut = nullptr)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == nMsg && (hWnd == nullptr || msg.hwnd == hWnd) && (bAnyWParam || msg.wParam == wParam))
            {
                if (pMsgOut != nullptr)
                    *pMsgOut = msg;
                return true;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        const DWORD dwSpent = ::GetTickCount() - dwStart;
        if (dwSpent >= dwTimeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwTimeoutMs - dwSpent, QS_ALLINPUT);
    }
}

// Takes every queued message nMsg to hWnd out of the queue; answers how
// many there were.
inline int DrainMessages(HWND hWnd, UINT nMsg)
{
    int nCount = 0;
    MSG msg;
    while (::PeekMessageA(&msg, hWnd, nMsg, nMsg, PM_REMOVE))
        ++nCount;
    return nCount;
}

} // namespace test_support
