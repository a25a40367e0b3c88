#include "auction/exact_sum.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

const double kScaleDown = 0x1p-64;
const double kScaleUp = 0x1p64;
// Terms below it, scaled down, would fall under the smallest normal double.
const double kLargeFloor = 0x1p-900;

} // namespace

void CExactSum::AddTo(std::vector<double>& partials, double term)
{
    // Each partial is exact and none overlaps the next (rising magnitude):
    // the term goes through them, each step splitting a sum into its
    // rounded value and its exact error.
    size_t kept = 0;
    for (size_t i = 0; i < partials.size(); ++i)
    {
        double y = partials[i];
        double x = term;
        if (std::fabs(x) < std::fabs(y))
        {
            const double t = x;
            x = y;
            y = t;
        }
        const double hi = x + y;
        const double lo = y - (hi - x);
        if (lo != 0.0)
            partials[kept++] = lo;
        term = hi;
    }
    partials.resize(kept); // never grows: kept <= size
    if (term != 0.0)
        partials.push_back(term); // may throw; the partials still hold the sum without the term
}

double CExactSum::Round(const std::vector<double>& partials)
{
    // The largest partial, then the smaller ones while they change nothing
    // but the last bit's rounding; a half-way case is decided by the sign
    // of what is left below it.
    size_t n = partials.size();
    if (n == 0)
        return 0.0;
    double hi = partials[--n];
    double lo = 0.0;
    while (n > 0)
    {
        const double x = hi;
        const double y = partials[--n];
        hi = x + y;
        const double yr = hi - x;
        lo = y - yr;
        if (lo != 0.0)
            break;
    }
    if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0)))
    {
        const double y = lo * 2.0;
        const double x = hi + y;
        const double yr = x - hi;
        if (y == yr)
            hi = x;
    }
    return hi;
}

void CExactSum::Count(double term, int direction)
{
    uint32_t& count = std::isnan(term) ? m_nan : term > 0.0 ? m_plusInf : m_minusInf;
    count = static_cast<uint32_t>(count + direction);
}

void CExactSum::Add(double term)
{
    if (!std::isfinite(term))
        Count(term, 1);
    else if (std::fabs(term) >= kLargeFloor)
        AddTo(m_large, term * kScaleDown);
    else
        AddTo(m_small, term);
}

void CExactSum::Remove(double term)
{
    if (!std::isfinite(term))
        Count(term, -1);
    else if (std::fabs(term) >= kLargeFloor)
        AddTo(m_large, -term * kScaleDown);
    else
        AddTo(m_small, -term);
}

void CExactSum::Clear()
{
    m_large.clear();
    m_small.clear();
    m_nan = m_plusInf = m_minusInf = 0;
}

double CExactSum::Value() const
{
    if (m_nan != 0 || (m_plusInf != 0 && m_minusInf != 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_plusInf != 0)
        return std::numeric_limits<double>::infinity();
    if (m_minusInf != 0)
        return -std::numeric_limits<double>::infinity();
    if (m_small.empty())
        return Round(m_large) * kScaleUp; // exact unless it overflows, which rounds to infinity
    if (m_large.empty())
        return Round(m_small);
    // Both kinds: the large partials brought back to scale (exact) join the
    // small ones; a sum near the largest double is the large one's alone,
    // as is one whose joining finds no memory (the small terms then change
    // at most its last bit).
    try
    {
        std::vector<double> all(m_small);
        for (double partial : m_large)
        {
            const double unscaled = partial * kScaleUp;
            if (!std::isfinite(unscaled) || std::fabs(unscaled) > 0x1p1000)
                return Round(m_large) * kScaleUp;
            AddTo(all, unscaled);
        }
        return Round(all);
    }
    catch (const std::bad_alloc&)
    {
        return Round(m_large) * kScaleUp;
    }
}
