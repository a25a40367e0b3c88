// Ranges and positions every progress painter is tested over: narrow ones,
// and ranges whose span (or the position's distance from the lower bound)
// does not fit a 32-bit int, with the share of the bar due at each.
#pragma once

#include <climits>
#include <cstdlib>

namespace test_support {

struct ProgressRangeCase
{
    const char* name;
    int nLower, nUpper, nPos;
    int nPercent; // of the bar filled (the percent shown)
};

inline const ProgressRangeCase kProgressRanges[] = {
    {"0..100 at 50", 0, 100, 50, 50},
    {"-50..150 at 30", -50, 150, 30, 40},
    {"0..100 at the upper bound", 0, 100, 100, 100},
    {"-1e9..1.5e9 at 2.5e8", -1000000000, 1500000000, 250000000, 50},
    {"-2e9..2e9 at 1e9", -2000000000, 2000000000, 1000000000, 75},
    {"INT_MIN..0 at INT_MIN / 2", INT_MIN, 0, INT_MIN / 2, 50},
    {"INT_MIN..INT_MAX at 0", INT_MIN, INT_MAX, 0, 50},
    {"INT_MIN..INT_MAX at INT_MAX", INT_MIN, INT_MAX, INT_MAX, 100},
    {"INT_MIN..INT_MAX at INT_MIN", INT_MIN, INT_MAX, INT_MIN, 0},
    {"0..2e9 at 5e8", 0, 2000000000, 500000000, 25},
    {"0..INT_MAX at INT_MAX", 0, INT_MAX, INT_MAX, 100},
};

// A fill of nFilled pixels of a bar nLength long is the case's share, give
// or take the rounding of one pixel (and nSlack more where the painter draws
// an edge of its own around the fill).
inline bool FillIsDue(const ProgressRangeCase& c, int nLength, int nFilled, int nSlack = 0)
{
    const long long nDue100 = static_cast<long long>(nLength) * c.nPercent;
    return std::llabs(static_cast<long long>(nFilled) * 100 - nDue100) <= 100LL * (1 + nSlack);
}

} // namespace test_support
