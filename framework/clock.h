// CClock: the program's one clock, with two readings:
//   SteadyMilliseconds  milliseconds on a steady clock, as GetTickCount64
//                       counts them; only the difference of two readings
//                       means anything (time-outs, pacing, repeats);
//   SecondsSince1970    the wall-clock time in whole seconds since
//                       1970-01-01 00:00 UTC (time stamps).
// Code that measures or stamps time reads the installed clock, CClock::Get(),
// never the system directly, so that a test can install a clock that moves
// only when the test says so. With nothing installed the system's clock
// answers. The readings are virtual and their bodies are the system's, so a
// test clock overrides only the readings it controls:
//
//     struct CFixedWallClock : CClock
//     {
//         int64_t SecondsSince1970() override { return 1000000; }
//     } clock;
//     CClock::Scope use(&clock);  // installed until the end of the scope
//
// The installed clock is one per process, read from any thread; install it
// before or between the uses that should see it (a test's fixture or
// scope). Get may be called during static initialisation.
#pragma once

#include "framework/platform.h"

#include <cstdint>

class CClock
{
public:
    virtual ~CClock() = default;

    virtual int64_t SteadyMilliseconds();
    virtual int64_t SecondsSince1970();

    // The installed clock, else the system's.
    static CClock& Get();
    // Installs pClock (nullptr: the system's clock answers again) and
    // answers the clock installed before.
    static CClock* Install(CClock* pClock);
    // Counts the installations: code that keeps a reading for later compares
    // the count of then and now to know that both readings come from one
    // clock (a reading of another clock tells nothing).
    static unsigned GetInstallCount();

    // Installs a clock for the lifetime of the scope and puts back what was
    // installed before.
    class Scope
    {
    public:
        explicit Scope(CClock* pClock) : m_pBefore(Install(pClock)) {}
        ~Scope() { Install(m_pBefore); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CClock* m_pBefore;
    };
};
