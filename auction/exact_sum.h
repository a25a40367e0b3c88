// A sum of doubles kept exactly, so that a term can be taken out again as
// cheaply as it was put in: a cluster head's sum of a participant's items
// changes by one item's share when that item's entry changes, whatever the
// other items hold (a first bid of 1e16 or NaN leaves nothing behind once
// taken out). Its value is the exact sum of the terms rounded once to the
// nearest double (ties to even): the same for any order of the terms.
//
// Not-a-number and infinite terms are counted apart: any NaN, or both
// infinities, give NaN; one infinity gives it. Finite terms are kept as a
// short list of non-overlapping doubles whose sum is exact (usually one or
// two; never more than some forty, whatever the terms).
#pragma once

#include <cstdint>
#include <vector>

class CExactSum
{
public:
    // Both throw std::bad_alloc (the sum is then as it was).
    void Add(double term);
    void Remove(double term);
    void Clear();
    // The exact sum rounded to the nearest double.
    double Value() const;
    bool IsEmpty() const
    {
        return m_large.empty() && m_small.empty() && m_nan == 0 && m_plusInf == 0 && m_minusInf == 0;
    }

private:
    // Finite terms of at least kLargeFloor are kept scaled down by 2^-64, so
    // that no partial sum overflows; the others as they are (scaled, they
    // would lose bits below the smallest normal double).
    static void AddTo(std::vector<double>& partials, double term);
    static double Round(const std::vector<double>& partials);
    void Count(double term, int direction);

    std::vector<double> m_large; // scaled by 2^-64
    std::vector<double> m_small;
    uint32_t m_nan = 0;
    uint32_t m_plusInf = 0;
    uint32_t m_minusInf = 0;
};
