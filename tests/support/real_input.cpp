#include "tests/support/real_input.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

// The kinds of queued work whose handling is the effect of input: the input
// itself, and what its handling posts or sends. Timers and paints are not
// among them: what a timer brings is waited for by its effect.
constexpr UINT kInputWork = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE;

bool QueueHoldsInputWork()
{
    return HIWORD(::GetQueueStatus(kInputWork)) != 0;
}

} // namespace

bool WaitForDeliveredInput(DWORD dwTimeoutMs)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        // PeekMessage scans the whole queue before it answers none; the
        // queue's bits then tell whether anything came meanwhile.
        PumpPending();
        if (!QueueHoldsInputWork())
            return true;
        // A quit request is left for the loop that runs outside (PumpPending
        // stops at it), and so is what is queued behind it.
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
            return true;
        if (::GetTickCount() - dwStart >= dwTimeoutMs)
        {
            ADD_FAILURE() << "Settle: the thread's queue still held input, posted or sent messages after "
                          << dwTimeoutMs << " ms (queue status 0x" << std::hex << ::GetQueueStatus(kInputWork) << ")";
            return false;
        }
    }
}

void Settle()
{
    WaitForDeliveredInput();
}

void Settle(DWORD ms)
{
    WaitForDeliveredInput();
    PumpFor(ms);
}

} // namespace test_support
