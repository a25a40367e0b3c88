// The clock every benchmark times with: the performance counter in seconds.
#pragma once

#include <windows.h>

#include <algorithm>

namespace bench_clock {

// The counter's frequency never changes while the system runs: asked once.
inline double Now()
{
    static const double s_dFrequency = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return double(frequency.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / s_dFrequency;
}

// Microseconds per round of the best of five batches of nRounds rounds;
// fnRound gets the round's index.
template <typename Round>
double Measure(int nRounds, Round fnRound)
{
    double dBest = 1e9;
    for (int nBatch = 0; nBatch < 5; ++nBatch)
    {
        const double t = Now();
        for (int i = 0; i < nRounds; ++i)
            fnRound(i);
        dBest = std::min(dBest, (Now() - t) / nRounds);
    }
    return dBest * 1e6;
}

} // namespace bench_clock
