#include <gtest/gtest.h>

#include "framework/sync.h"

#include <atomic>
#include <thread>

TEST(Event, AutoResetReleasesOneWaitAndResets)
{
    CEvent event;
    EXPECT_FALSE(event.Lock(0));
    std::thread setter([&] {
        // time is what is tested: the wait is most likely entered before the
        // set (the result is the same when it is not).
        ::Sleep(20);
        event.SetEvent();
    });
    EXPECT_TRUE(event.Lock(5000));
    setter.join();
    EXPECT_FALSE(event.Lock(0)); // reset by the wait
}

TEST(Event, ManualResetStaysSignalled)
{
    CEvent event(TRUE, TRUE);
    EXPECT_NE(event.m_hObject, nullptr);
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.ResetEvent());
    EXPECT_FALSE(event.Lock(0));
    std::atomic<int> woken{0};
    std::thread a([&] {
        if (event.Lock(5000))
            ++woken;
    });
    std::thread b([&] {
        if (event.Lock(5000))
            ++woken;
    });
    // time is what is tested: both waits are most likely entered before the
    // set (the result is the same when they are not).
    ::Sleep(20);
    event.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(woken, 2);
}

TEST(CriticalSection, SerialisesThreads)
{
    CCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 100000; ++i)
        {
            CSingleLock lock(&section, TRUE);
            long v = counter;
            counter = v + 1;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 200000);
}

TEST(SingleLock, ReleasesAtScopeEnd)
{
    CMutex mutex;
    auto heldElsewhere = [&] {
        bool got = false;
        std::thread t([&] {
            got = mutex.Lock(0);
            if (got)
                mutex.Unlock();
        });
        t.join();
        return !got;
    };
    {
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock(1000));
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(heldElsewhere());
    }
    EXPECT_FALSE(heldElsewhere());

    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(heldElsewhere());
}

TEST(GlobalLocks, AreRecursiveAndExclusive)
{
    AfxLockGlobals(CRIT_RUNTIMECLASSLIST);
    AfxLockGlobals(CRIT_RUNTIMECLASSLIST);
    std::atomic<bool> entered{false};
    std::thread t([&] {
        AfxLockGlobals(CRIT_RUNTIMECLASSLIST);
        entered = true;
        AfxUnlockGlobals(CRIT_RUNTIMECLASSLIST);
    });
    // time is what is tested: the other thread does not get in while the
    // lock is held, twice and then once.
    ::Sleep(30);
    EXPECT_FALSE(entered);
    AfxUnlockGlobals(CRIT_RUNTIMECLASSLIST);
    ::Sleep(10);
    EXPECT_FALSE(entered);
    AfxUnlockGlobals(CRIT_RUNTIMECLASSLIST);
    t.join();
    EXPECT_TRUE(entered);
}
