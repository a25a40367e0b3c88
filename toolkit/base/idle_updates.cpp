/*
 * Holds the switch as one atomic flag and, while it is on, repeats the calling thread's OnIdle
 * until it answers false.
 */
#include "toolkit/base/idle_updates.h"

#include <atomic>

namespace {

std::atomic<bool> g_bIdleUpdatesEnabled{false};

} // namespace

void EnableIdleUpdates(bool bEnable)
{
    g_bIdleUpdatesEnabled.store(bEnable);
}

bool IsIdleUpdatesEnabled()
{
    return g_bIdleUpdatesEnabled.load();
}

void RunIdleUpdatesIfEnabled()
{
    if (!IsIdleUpdatesEnabled())
        return;
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr)
        return;
    // No message is looked at between rounds, so an OnIdle that keeps answering true holds the
    // caller here.
    for (LONG nCount = 0; pThread->OnIdle(nCount); ++nCount)
    {}
}
