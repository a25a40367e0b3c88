// The clock every benchmark times with: the performance counter in seconds.
#pragma once

#include <windows.h>

namespace bench_clock {

inline double Now()
{
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

} // namespace bench_clock
