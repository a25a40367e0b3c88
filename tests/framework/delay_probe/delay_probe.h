// The probe library of the delay-load tests (delay_probe.cpp): what its
// functions answer, each argument in a place of its own.
#pragma once

inline double DelayProbeExpected(double a, double b, double c, double d, double e)
{
    return a * 10000 + b * 1000 + c * 100 + d * 10 + e;
}
