// A library that the framework's tests import through a delay-import library
// (delay_probe.def): it is loaded on the first call of one of its functions.
// Each function mixes its arguments, integers and floating-point ones, in
// every argument register of x64 and on the stack, into one result.
#include "tests/framework/delay_probe/delay_probe.h"

extern "C" __declspec(dllexport) double DelayProbeFloatsFirst(double a, int b, double c, int d, double e)
{
    return DelayProbeExpected(a, b, c, d, e);
}

extern "C" __declspec(dllexport) double DelayProbeIntsFirst(int a, double b, int c, double d, int e)
{
    return DelayProbeExpected(a, b, c, d, e);
}
