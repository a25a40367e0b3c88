#include "framework/clock.h"

#include <atomic>

namespace {

// Constant-initialised: readable during static initialisation.
std::atomic<CClock*> g_pInstalled{nullptr};
std::atomic<unsigned> g_nInstallCount{0};

} // namespace

int64_t CClock::SteadyMilliseconds()
{
    return static_cast<int64_t>(::GetTickCount64());
}

// Read straight from the system clock: every bid is stamped, and the C
// library's time() also looks up the time zone on each call, which under Wine
// costs microseconds.
int64_t CClock::SecondsSince1970()
{
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime; // 100 ns since 1601
    return static_cast<int64_t>(ticks / 10000000u) - 11644473600LL;
}

CClock& CClock::Get()
{
    if (CClock* pClock = g_pInstalled.load(std::memory_order_acquire))
        return *pClock;
    static CClock s_system;
    return s_system;
}

CClock* CClock::Install(CClock* pClock)
{
    CClock* pBefore = g_pInstalled.exchange(pClock, std::memory_order_acq_rel);
    g_nInstallCount.fetch_add(1, std::memory_order_relaxed);
    return pBefore;
}

unsigned CClock::GetInstallCount()
{
    return g_nInstallCount.load(std::memory_order_relaxed);
}
