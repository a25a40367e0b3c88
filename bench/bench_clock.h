// The clock every benchmark times with: the performance counter in seconds.
#pragma once

#include <windows.h>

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

} // namespace bench_clock
