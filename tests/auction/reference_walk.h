// The best bid and a cluster head's sums as a walk of every entry makes
// them, read from the rule alone: what the tests hold the model's kept
// standing and sums to.
#pragma once

#include "auction/lot.h"
#include "auction/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace reference_walk {

// The best entry of a lot by a walk of all its entries from none, as the
// rule reads (sale: the highest above 0, equal values to the lower or equal
// order; purchase: the lowest that is not 0 nor disqualified, equal values
// to the lower order); a value that cannot be shown is never best.
inline const CBid* WalkBest(const CLot& lot)
{
    const CBid* best = nullptr;
    double bestValue = 0.0;
    WORD bestOrder = 0;
    for (int i = 0; i < lot.GetBidCount(); ++i)
    {
        const CBid* bid = lot.GetBid(i);
        const double v = bid->GetEqualizedValue();
        if (!IsShowableValue(v))
            continue;
        bool takes = false;
        if (lot.GetMode() == kModeSale)
            takes = v > bestValue || (v == bestValue && bid->GetOrder() <= bestOrder);
        else if (lot.GetMode() == kModePurchase && v != 0.0 && !bid->IsDisqualified())
            takes = best == nullptr || v < bestValue || (v == bestValue && bid->GetOrder() < bestOrder);
        if (takes)
        {
            best = bid;
            bestValue = v;
            bestOrder = bid->GetOrder();
        }
    }
    return bestValue != 0.0 ? best : nullptr;
}

// The exact sum of doubles rounded once to the nearest (ties to even), by
// schoolbook arithmetic on 32-bit limbs of 2^-1074 units: any NaN, or both
// infinities, give NaN; one infinity gives it.
class ExactSum
{
public:
    void Add(double v)
    {
        if (v != v)
            m_nan = true;
        else if (v == std::numeric_limits<double>::infinity())
            m_plusInf = true;
        else if (v == -std::numeric_limits<double>::infinity())
            m_minusInf = true;
        else if (v != 0.0)
        {
            int e = 0;
            const double f = std::frexp(std::fabs(v), &e); // v = f * 2^e, f in [0.5, 1)
            int shift = e - 53 + 1074;                     // v = m * 2^(shift - 1074)
            uint64_t m = 0;
            if (shift >= 0)
                m = uint64_t(std::ldexp(f, 53));
            else
            {
                m = uint64_t(std::ldexp(f, 53 + shift)); // a subnormal: fewer bits, exact
                shift = 0;
            }
            const int64_t sign = v < 0 ? -1 : 1;
            const size_t limb = size_t(shift / 32);
            const unsigned bit = unsigned(shift % 32);
            const uint64_t lowPart = (m & 0xFFFFFFFFu) << bit; // below 2^64
            const uint64_t highPart = (m >> 32) << bit;        // below 2^53
            m_limbs[limb] += sign * int64_t(lowPart & 0xFFFFFFFFu);
            m_limbs[limb + 1] += sign * int64_t((lowPart >> 32) + (highPart & 0xFFFFFFFFu));
            m_limbs[limb + 2] += sign * int64_t(highPart >> 32);
        }
    }
    double Value() const
    {
        if (m_nan || (m_plusInf && m_minusInf))
            return std::numeric_limits<double>::quiet_NaN();
        if (m_plusInf)
            return std::numeric_limits<double>::infinity();
        if (m_minusInf)
            return -std::numeric_limits<double>::infinity();
        // Carries made whole: every limb 0..2^32-1, the last one's sign the
        // sum's; a negative sum is negated and made whole again.
        std::vector<int64_t> n(m_limbs, m_limbs + kLimbs);
        const auto normalize = [&n] {
            for (size_t i = 0; i + 1 < kLimbs; ++i)
            {
                const int64_t carry = n[i] >> 32; // floor
                n[i] -= carry * (int64_t(1) << 32);
                n[i + 1] += carry;
            }
        };
        normalize();
        const bool negative = n[kLimbs - 1] < 0;
        if (negative)
        {
            for (int64_t& limb : n)
                limb = -limb;
            normalize();
        }
        int top = -1; // highest set bit
        for (size_t i = kLimbs; i-- > 0 && top < 0;)
            for (int b = 31; b >= 0 && top < 0; --b)
                if ((uint64_t(n[i]) >> b) & 1)
                    top = int(i) * 32 + b;
        if (top < 0)
            return 0.0;
        const auto bitAt = [&n](int b) { return b >= 0 && ((uint64_t(n[size_t(b / 32)]) >> (b % 32)) & 1) != 0; };
        const int low = std::max(0, top - 52); // the 53 bits kept: low..top
        uint64_t mantissa = 0;
        for (int b = top; b >= low; --b)
            mantissa = mantissa << 1 | (bitAt(b) ? 1 : 0);
        if (low > 0 && bitAt(low - 1))
        {
            bool sticky = false;
            for (int b = low - 2; b >= 0 && !sticky; --b)
                sticky = bitAt(b);
            if (sticky || (mantissa & 1) != 0)
                ++mantissa;
        }
        const double magnitude = std::ldexp(double(mantissa), low - 1074);
        return negative ? -magnitude : magnitude;
    }

private:
    static const size_t kLimbs = 72;
    int64_t m_limbs[kLimbs] = {};
    bool m_nan = false, m_plusInf = false, m_minusInf = false;
};

// A participant's sum on a cluster head: its items' equalized entries,
// added exactly and rounded once (the same in any order).
inline double WalkSum(const CLot& head, int32_t low, int32_t high)
{
    ExactSum sum;
    for (int i = head.GetItemTableSize() - 1; i >= 1; --i)
        if (const CLot* item = head.GetItem(i))
            if (const CBid* entry = item != &head ? item->FindBid(low, high) : nullptr)
                sum.Add(entry->GetEqualizedValue());
    return sum.Value();
}

inline bool SameValue(double a, double b)
{
    return a == b || (a != a && b != b);
}

// Checks a lot's best bid against the walk; a head's entries against its sums.
inline void ExpectAsAWalk(const CLot& lot, const std::string& where)
{
    const CBid* best = WalkBest(lot);
    ASSERT_EQ(best != nullptr, lot.HasBestBid()) << where;
    if (best != nullptr)
    {
        ASSERT_EQ(best->GetKeyLow(), lot.GetBestKeyLow()) << where;
        ASSERT_EQ(best->GetKeyHigh(), lot.GetBestKeyHigh()) << where;
        ASSERT_EQ(best->GetEqualizedValue(), lot.GetBestValueField()) << where;
    }
    if (!lot.SumsItems())
        return;
    for (int i = 0; i < lot.GetBidCount(); ++i)
    {
        const CBid* entry = lot.GetBid(i);
        const double sum = WalkSum(lot, entry->GetKeyLow(), entry->GetKeyHigh());
        ASSERT_TRUE(SameValue(sum, entry->GetValue()))
            << where << " participant " << entry->GetKeyLow() << ": " << entry->GetValue() << " for " << sum;
    }
    for (int i = 1; i < lot.GetItemTableSize(); ++i)
    {
        const CLot* item = lot.GetItem(i);
        for (int b = 0; item != nullptr && b < item->GetBidCount(); ++b)
            ASSERT_NE(nullptr, lot.FindBid(item->GetBid(b)->GetKeyLow(), 0)) << where << " item " << i;
    }
}

} // namespace reference_walk
