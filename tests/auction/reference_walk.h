// The best bid and a cluster head's sums as a walk of every entry makes
// them, read from the rule alone: what the tests hold the model's kept
// standing and sums to.
#pragma once

#include "auction/lot.h"
#include "auction/number_format.h"

#include <gtest/gtest.h>

#include <string>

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

// A participant's sum on a cluster head, as a recalculation adds it up:
// its items' equalized entries, from the highest item down.
inline double WalkSum(const CLot& head, int32_t low, int32_t high)
{
    double sum = 0.0;
    for (int i = head.GetItemTableSize() - 1; i >= 1; --i)
        if (const CLot* item = head.GetItem(i))
            if (const CBid* entry = item != &head ? item->FindBid(low, high) : nullptr)
                sum += entry->GetEqualizedValue();
    return sum;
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
