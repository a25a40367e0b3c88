#include "auction/lot.h"

#include "framework/clock.h"

#include "auction/number_format.h"
#include "auction/server_message.h"
#include "auction/tender.h"

#include <new>

namespace {

void DebugNote(const char* text)
{
    ::OutputDebugStringA(text);
}

} // namespace

int64_t CLot::Now()
{
    return CClock::Get().SecondsSince1970();
}

// --- state ---------------------------------------------------------------------

bool CLot::SetState(WORD state)
{
    if (!IsValidLotState(state))
    {
        DebugNote("Erro alterando situação\n");
        return false;
    }
    ++m_counter;
    SetStateAll(state);
    return true;
}

void CLot::SetStateAll(WORD state)
{
    m_state = state;
    if (IsClusterLot())
    {
        // Every item of the head follows it; the walk stays inside the item
        // table and skips entries no item filled.
        for (size_t i = m_itemTableSize; i-- > 1;)
        {
            CLot* item = m_items[i];
            if (item != nullptr && item != this)
                item->m_state = state;
        }
    }
}

// --- bids ------------------------------------------------------------------------

double CLot::EqualizeIcmsValue(double v, double p1, double p2) const
{
    if (m_icms == 0)
        return v;
    const double b = (100.0 - p1) / 100.0;
    const double divisor = (b - 1.0) * (p2 / 100.0) + 1.0;
    const double net = divisor != 0.0 ? b * v / divisor : 0.0;
    const double lotDivisor = (100.0 - m_icms1) / 100.0;
    const double scaled = lotDivisor != 0.0 ? ((100.0 - m_icms2) / 100.0) * net / lotDivisor : 0.0;
    return scaled + (m_icms2 / 100.0) * net;
}

WORD CLot::NextOrder()
{
    if (m_pHead == nullptr)
        return 0;
    return m_pHead->m_nextOrder++;
}

CBid* CLot::RegisterParticipant(int32_t low, int32_t high, WORD order, int32_t user)
{
    CBid* bid = m_bids.FindOrAdd(low, high, 0.0, 0.0, 0.0, user, this, static_cast<int32_t>(Now()), 0);
    if (bid != nullptr)
        bid->SetOrder(order);
    return bid;
}

bool CLot::AddBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user)
{
    ApplyBid(low, high, value, pct1, pct2, order, user, true);
    return true;
}

void CLot::ApplyBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user,
                    bool recalcHead)
{
    const int32_t now = static_cast<int32_t>(Now());
    CBid* entry = m_bids.Find(low, high);

    // The participant is registered on the head with its order.
    if (m_pHead != nullptr)
    {
        CBid* headEntry = m_pHead->m_bids.FindOrAdd(low, high, 0.0, 0.0, 0.0, user, m_pHead, now, 0);
        if (headEntry != nullptr)
            headEntry->SetOrder(order);
    }

    bool changed;
    // The entry's equalized value and order before this bid.
    double previousValue = 0.0;
    WORD previousOrder = order;
    if (entry == nullptr)
    {
        entry = m_bids.FindOrAdd(low, high, value, pct1, pct2, user, this, now, 0);
        if (entry == nullptr)
            return; // out of memory: the bid is dropped, the lot stays as it was
        changed = true;
    }
    else
    {
        changed = entry->GetValue() != value;
        previousValue = entry->GetEqualizedValue();
        previousOrder = entry->GetOrder();
    }

    if (m_mode == kModeSale || m_mode == kModePurchase)
    {
        entry->SetLastUser(user);
        entry->SetValue(value);
        entry->SetOrder(order);
        if (m_mode == kModePurchase && m_icms != 0)
            entry->SetIcmsPercents(pct1, pct2);
        // A busy lot takes thousands of bids: the best one follows from the
        // changed entry alone whenever the rule allows.
        if (!UpdateBestBidAfter(*entry, previousValue, previousOrder))
            RecalcBestBid();
    }

    if (changed)
        RestartClosing();

    if (recalcHead && m_item > 0 && m_pHead != nullptr)
        m_pHead->Recalc();
}

void CLot::RestartClosing()
{
    if (IsLotStateIn(m_state, kGroupGoingOnceOrTwice | kGroupWithdrawing))
    {
        if (IsClusterItem() && m_pHead != nullptr && m_pHead != this)
        {
            if (!m_pHead->SetState(kStateNegotiating))
                DebugNote("CheckCounter() Erro alterando situação do cluster\n");
        }
        else if (!SetState(kStateNegotiating))
        {
            DebugNote("CheckCounter() Erro alterando situação\n");
        }
    }
    else
    {
        ++m_counter;
    }
}

double CLot::GetBestValue() const
{
    if (!HasBestBid())
        return 0.0;
    const CBid* best = m_bids.Find(m_bestLow, m_bestHigh);
    return best != nullptr ? best->GetEqualizedValue() : 0.0;
}

bool CLot::Beats(const CBid& bid, double candidateValue, WORD candidateOrder, bool noCandidate) const
{
    const double v = bid.GetEqualizedValue();
    // A value the program cannot show (not a number, infinite, absurdly
    // large) is never a best bid.
    if (!IsShowableValue(v))
        return false;
    if (m_mode == kModeSale)
        return v > candidateValue || (v == candidateValue && bid.GetOrder() <= candidateOrder);
    if (m_mode == kModePurchase)
    {
        if (v == 0.0 || bid.IsDisqualified())
            return false;
        return noCandidate || v < candidateValue || (v == candidateValue && bid.GetOrder() < candidateOrder);
    }
    return false;
}

bool CLot::UpdateBestBidAfter(const CBid& changed, double previousValue, WORD previousOrder)
{
    if (m_mode != kModeSale && m_mode != kModePurchase)
        return false;
    if (!HasBestBid())
    {
        // No bid beat "none" before this one changed, and none of the others
        // changed: the changed entry is the best bid when it beats none, and
        // otherwise there is still none.
        const double v = changed.GetEqualizedValue();
        if (v == 0.0 || !Beats(changed, 0.0, 0, true))
        {
            m_bestValue = 0.0;
            return true;
        }
        if (m_openingPrice <= 0.0)
        {
            m_openingPrice = v;
            m_valueBeforePriceChange = v;
        }
        m_bestLow = changed.GetKeyLow();
        m_bestHigh = changed.GetKeyHigh();
        m_bestValue = v;
        return true;
    }
    const CBid* best = m_bids.Find(m_bestLow, m_bestHigh);
    if (best == nullptr)
        return false;
    if (best == &changed)
    {
        // The best bid stays when it only got better with the same order:
        // every other bid lost to it before, and loses to it still.
        const double v = changed.GetEqualizedValue();
        const bool better = m_mode == kModeSale ? v >= previousValue : v <= previousValue;
        if (!better || v == 0.0 || !IsShowableValue(v) || changed.GetOrder() != previousOrder ||
            changed.IsDisqualified())
            return false;
        m_bestValue = v;
        return true;
    }
    // Every other bid lost to the standing best bid before and is unchanged:
    // only the changed entry can take its place, and then no other bid
    // beats it either.
    const double bestValue = best->GetEqualizedValue();
    if (bestValue == 0.0)
        return false;
    if (!Beats(changed, bestValue, best->GetOrder(), false))
        return true;
    // A tie in value and order: where the two stand in the walk decides.
    if (changed.GetEqualizedValue() == bestValue && changed.GetOrder() == best->GetOrder())
        return false;
    if (changed.GetEqualizedValue() == 0.0)
        return false;
    m_bestLow = changed.GetKeyLow();
    m_bestHigh = changed.GetKeyHigh();
    m_bestValue = changed.GetEqualizedValue();
    return true;
}

void CLot::RecalcBestBid()
{
    const bool hadBest = HasBestBid();
    int32_t candLow = m_bestLow;
    int32_t candHigh = m_bestHigh;
    double candValue = GetBestValue();
    // Ties go to the lower order. The standing best bid competes with its own
    // order, so the outcome does not depend on the order bids arrived in.
    WORD candOrder = 0;
    if (hadBest)
    {
        const CBid* best = m_bids.Find(m_bestLow, m_bestHigh);
        if (best != nullptr)
            candOrder = best->GetOrder();
        // In a purchase a standing best bid that went to zero (or was
        // disqualified) no longer competes: the walk starts without a
        // candidate, or every other bid would lose to its zero and the lot
        // would be left without a best bid.
        if (m_mode == kModePurchase && (best == nullptr || candValue == 0.0 || best->IsDisqualified()))
            candLow = candHigh = -1;
        // A standing best bid whose value can no longer be shown competes
        // no more either: the walk starts as without a best bid.
        if (!IsShowableValue(candValue))
        {
            candLow = candHigh = -1;
            candValue = 0.0;
            candOrder = 0;
        }
    }

    if (m_mode == kModeSale || m_mode == kModePurchase)
    {
        for (const auto& bid : m_bids)
        {
            if (Beats(*bid, candValue, candOrder, candLow == -1 && candHigh == -1))
            {
                candLow = bid->GetKeyLow();
                candHigh = bid->GetKeyHigh();
                candValue = bid->GetEqualizedValue();
                candOrder = bid->GetOrder();
            }
        }
    }
    else
    {
        candLow = candHigh = -1;
        candValue = 0.0;
    }

    if (candValue == 0.0 || (candLow == -1 && candHigh == -1))
    {
        m_bestLow = m_bestHigh = -1;
        m_bestValue = 0.0;
        return;
    }
    if (!hadBest && m_openingPrice <= 0.0)
    {
        m_openingPrice = candValue;
        m_valueBeforePriceChange = candValue;
    }
    m_bestLow = candLow;
    m_bestHigh = candHigh;
    m_bestValue = candValue;
}

void CLot::ResetBids()
{
    for (const auto& bid : m_bids)
        bid->SetValue(0.0);
    m_bestLow = m_bestHigh = -1;
    if (m_mode == kModeSale || m_mode == kModePurchase)
        m_quantityCopy = m_quantity;
}

void CLot::Recalc()
{
    if (m_clusterFlag == 0)
        return;
    if (m_itemCount > 0)
    {
        ResetBids();
        for (size_t i = m_itemTableSize; i-- > 1;)
        {
            CLot* item = m_items[i];
            if (item == nullptr || item == this)
                continue;
            for (const auto& itemBid : item->m_bids)
            {
                CBid* entry = m_bids.FindOrAdd(itemBid->GetKeyLow(), itemBid->GetKeyHigh(), 0.0, 0.0, 0.0,
                                               itemBid->GetLastUser(), this, 0, 0);
                if (entry != nullptr)
                    entry->SetValue(entry->GetValue() + itemBid->GetEqualizedValue());
            }
        }
    }
    RecalcBestBid();
}

// --- classification --------------------------------------------------------------

bool CLot::SetDisqualified(int32_t low, int32_t high, bool flag)
{
    if (!IsClusterLot())
        return false;
    if (CBid* own = m_bids.Find(low, high))
        own->SetDisqualified(flag);
    for (size_t i = m_itemTableSize; i-- > 1;)
    {
        CLot* item = m_items[i];
        if (item == nullptr || item == this)
            continue;
        CBid* entry = item->m_bids.Find(low, high);
        if (entry == nullptr || entry->IsDisqualified() == flag)
            continue;
        entry->SetDisqualified(flag);
        // The item's best bid follows from the entry whose standing changed
        // (its incremental update assumes no other entry changed unseen): a
        // bid classified again competes at once, a disqualified best gives
        // way.
        if (!item->UpdateBestBidAfter(*entry, entry->GetEqualizedValue(), entry->GetOrder()))
            item->RecalcBestBid();
    }
    return true;
}

void CLot::Classify(int32_t low, int32_t high)
{
    if (SetDisqualified(low, high, false))
    {
        m_bestLow = m_bestHigh = -1;
        RecalcBestBid();
    }
}

void CLot::Disqualify(int32_t low, int32_t high)
{
    if (SetDisqualified(low, high, true))
    {
        m_bestLow = m_bestHigh = -1;
        RecalcBestBid();
    }
}

// --- prices and small setters ------------------------------------------------------

void CLot::SetOpeningPrice(double value)
{
    ++m_counter;
    m_openingPrice = value;
    ResetBids();
}

bool CLot::SetNewPrice(double value)
{
    if (m_mode == kModeSale || m_mode == kModePurchase)
        return false;
    if (!IsOpenForBids())
        return false;
    ++m_counter;
    m_valueBeforePriceChange = m_quantityCopy;
    m_bestValue = value;
    m_bestLow = m_bestHigh = -1;
    return true;
}

CLotExtras* CLot::Extras()
{
    if (!m_extras)
        m_extras.reset(new (std::nothrow) CLotExtras);
    return m_extras.get();
}

bool CLot::SetMinimumVariation(double value)
{
    if (value == 0.0 && !m_extras)
        return true; // nothing to keep
    CLotExtras* extras = Extras();
    if (extras == nullptr)
        return false;
    extras->minimumVariation = value;
    return true;
}

void CLot::SetDefenceTime(int64_t seconds)
{
    if (CLotExtras* extras = Extras())
        extras->defenceDeadline = Now() + seconds;
}

int64_t CLot::GetDefenceDeadline()
{
    if (!m_extras || m_extras->defenceDeadline == 0)
        return 0;
    if (Now() <= m_extras->defenceDeadline)
        return m_extras->defenceDeadline;
    m_extras->defenceDeadline = 0;
    return 0;
}

void CLot::MarkConvocation(int32_t low, int32_t high)
{
    if (low == 0 && high == 0 && !m_extras)
        return; // nothing to clear
    if (CLotExtras* extras = Extras())
    {
        extras->convocationLow = low;
        extras->convocationHigh = high;
    }
}

int CLot::FindItemWithMinimumVariation() const
{
    for (size_t i = m_itemTableSize; i-- > 1;)
    {
        const CLot* item = m_items[i];
        if (item != nullptr && item->GetMinimumVariation() > 0.0)
            return static_cast<int>(i);
    }
    return 0;
}

unsigned CLot::CheckBestBid(int32_t low, int32_t high, double value, WORD order) const
{
    const CLot* lot = IsClusterLot() ? this : m_pHead;
    if (lot == nullptr || !lot->HasBestBid())
        return kCheckNoBestBid;
    const CBid* best = lot->m_bids.Find(lot->m_bestLow, lot->m_bestHigh);
    if (best == nullptr)
        return kCheckNoBestBid;
    unsigned result = kCheckConsistent;
    if (!best->HasKey(low, high))
    {
        DebugNote("Ganhador Divergente\n");
        result |= kCheckWinnerDiffers;
    }
    if (best->GetOrder() != order)
    {
        DebugNote("Ordem Divergente\n");
        result |= kCheckOrderDiffers;
    }
    if (best->GetValue() != value)
    {
        DebugNote("Lance Divergente\n");
        result |= kCheckValueDiffers;
    }
    return result;
}

void CLot::FillFrame(CServerMessage& record) const
{
    record.SetOfferer(m_offerer);
    record.SetModality(m_modality);
    record.SetYear(m_year);
    record.SetTenderNumber(m_tenderNumber);
    record.SetLot(m_lot);
    record.SetItem(m_item);
    record.SetCounter(m_counter);
    record.SetState(m_state);
    record.SetSerial(0);
}
