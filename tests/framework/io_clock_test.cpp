// The one clock: the system's readings against the C library and the
// platform, and installing test clocks (nested scopes, one reading replaced).
#include <gtest/gtest.h>

#include "framework/clock.h"

#include <ctime>

namespace {

struct CFixedClock : CClock
{
    int64_t m_nMs = 0;
    int64_t SteadyMilliseconds() override { return m_nMs; }
    int64_t SecondsSince1970() override { return 86400; }
};

struct CWallOnlyClock : CClock
{
    int64_t SecondsSince1970() override { return 7; }
};

} // namespace

TEST(Clock, TheSystemClockReadsTheSystemsTime)
{
    CClock& clock = CClock::Get();
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t seconds = clock.SecondsSince1970();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_LE(before, seconds);
    EXPECT_LE(seconds, after);

    const int64_t ms = clock.SteadyMilliseconds();
    const int64_t platform = static_cast<int64_t>(::GetTickCount64());
    EXPECT_LE(ms, platform);
    EXPECT_LT(platform - ms, 1000);
}

TEST(Clock, ScopesInstallAndPutBack)
{
    CClock& system = CClock::Get();
    const unsigned nInstalls = CClock::GetInstallCount();
    {
        CFixedClock fixed;
        CClock::Scope use(&fixed);
        EXPECT_EQ(&fixed, &CClock::Get());
        EXPECT_EQ(86400, CClock::Get().SecondsSince1970());
        fixed.m_nMs = 42;
        EXPECT_EQ(42, CClock::Get().SteadyMilliseconds());
        EXPECT_NE(nInstalls, CClock::GetInstallCount());
        {
            // A clock that replaces one reading leaves the other to the system.
            CWallOnlyClock wall;
            CClock::Scope inner(&wall);
            EXPECT_EQ(7, CClock::Get().SecondsSince1970());
            EXPECT_GT(CClock::Get().SteadyMilliseconds(), 42);
        }
        EXPECT_EQ(&fixed, &CClock::Get());
    }
    EXPECT_EQ(&system, &CClock::Get());
    EXPECT_EQ(nInstalls + 4, CClock::GetInstallCount());
}
