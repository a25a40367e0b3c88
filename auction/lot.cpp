#include "auction/lot.h"

#include "framework/clock.h"

#include "auction/lot_array.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "auction/tender.h"

#include <algorithm>
#include <new>

namespace {

void DebugNote(const char* text)
{
    ::OutputDebugStringA(text);
}

} // namespace

CModelWalks& ModelWalks()
{
    static CModelWalks walks;
    return walks;
}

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

bool CLot::IsDeferring() const
{
    return m_pArray != nullptr && m_pArray->IsLoading();
}

CBid* CLot::RegisterParticipant(int32_t low, int32_t high, WORD order, int32_t user)
{
    CBid* bid = m_bids.FindOrAdd(low, high, 0.0, 0.0, 0.0, user, this, static_cast<int32_t>(Now()), 0);
    if (bid == nullptr)
        return nullptr;
    bid->SetOrder(order);
    Rank(*bid);
    if (m_mode == kModeSale || m_mode == kModePurchase)
        SettleBest(HasBestBid());
    // A new entry on an item joins its participant's sum on the head (its
    // value, 0, changes no sum).
    if ((bid->m_sumFlags & CBid::kSummed) == 0 && IsSummedItem())
        m_pHead->ItemEntryChanged(*bid, false);
    return bid;
}

bool CLot::AddBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user)
{
    ApplyBid(low, high, value, pct1, pct2, order, user, true);
    return true;
}

void CLot::ApplyBid(int32_t low, int32_t high, double value, double pct1, double pct2, WORD order, int32_t user,
                    bool sumNow)
{
    const int32_t now = static_cast<int32_t>(Now());
    CBid* entry = m_bids.Find(low, high);

    // The participant is registered on the head with its order.
    if (m_pHead != nullptr)
    {
        CBid* headEntry = m_pHead->m_bids.FindOrAdd(low, high, 0.0, 0.0, 0.0, user, m_pHead, now, 0);
        if (headEntry != nullptr)
        {
            headEntry->SetOrder(order);
            m_pHead->Rank(*headEntry);
        }
    }

    bool changed;
    if (entry == nullptr)
    {
        entry = m_bids.FindOrAdd(low, high, value, pct1, pct2, user, this, now, 0);
        if (entry == nullptr)
            return; // out of memory: the bid is dropped, the lot stays as it was
        changed = true;
        NoteValueSet(*entry);
    }
    else
    {
        changed = entry->GetValue() != value;
    }

    if (m_mode == kModeSale || m_mode == kModePurchase)
    {
        entry->SetLastUser(user);
        entry->SetValue(value);
        NoteValueSet(*entry);
        entry->SetOrder(order);
        if (m_mode == kModePurchase && m_icms != 0)
            entry->SetIcmsPercents(pct1, pct2);
        // A busy lot takes thousands of bids: the changed entry moves in the
        // standing, and the best bid is its first.
        Rank(*entry);
        SettleBest(HasBestBid());
    }
    // A bid sent to a head that sums its items stands until the head is
    // summed again.
    if (SumsItems())
        MarkUnsummed(*entry);

    if (changed)
        RestartClosing();

    if (m_item > 0 && m_pHead != nullptr && m_pHead != this)
    {
        if (IsSummedItem())
            m_pHead->ItemEntryChanged(*entry, sumNow);
        else if (sumNow)
            m_pHead->Recalc();
    }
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

// --- the standing ------------------------------------------------------------------

void CLot::Rank(CBid& bid)
{
    if ((m_flags & kRankStale) != 0)
        return;
    const double v = bid.GetEqualizedValue();
    // A value the program cannot show (not a number, infinite, absurdly
    // large) is never a best bid. Sale: the highest above 0; purchase: the
    // lowest that is not 0, disqualified participants left out. Equal values
    // go to the lower order, then as a walk of the entries from none meets
    // them (sale: the later entry; purchase: the earlier one).
    bool canBeBest = false;
    if (m_mode == kModeSale)
        canBeBest = IsShowableValue(v) && v > 0.0;
    else if (m_mode == kModePurchase)
        canBeBest = IsShowableValue(v) && v != 0.0 && !bid.IsDisqualified();
    m_bids.Rank(bid, canBeBest, m_mode == kModeSale ? -v : v, m_mode == kModeSale);
}

bool CLot::RerankAll(CWalkPacer* pacer)
{
    SetFlag(kRankStale, false);
    m_bids.ClearRank();
    ModelWalks().rankedBids += static_cast<size_t>(m_bids.GetCount());
    for (const auto& bid : m_bids)
    {
        Rank(*bid);
        if (pacer != nullptr && !pacer->Step())
            return false;
    }
    return true;
}

void CLot::SettleBest(bool hadBest)
{
    if ((m_flags & kRankStale) != 0)
        return; // settled once the standing is made again
    if (!m_bids.IsRankComplete())
        RerankAll(); // memory ran out once: the whole standing again
    const CBid* best = m_bids.GetFirstRanked();
    if (best == nullptr)
    {
        m_bestLow = m_bestHigh = -1;
        m_bestValue = 0.0;
        return;
    }
    const double value = best->GetEqualizedValue();
    if (!hadBest && m_openingPrice <= 0.0)
    {
        m_openingPrice = value;
        m_valueBeforePriceChange = value;
    }
    m_bestLow = best->GetKeyLow();
    m_bestHigh = best->GetKeyHigh();
    m_bestValue = value;
}

void CLot::RecalcBestBid()
{
    const bool hadBest = HasBestBid();
    RerankAll();
    SettleBest(hadBest);
}

void CLot::MarkRankStale()
{
    if (IsDeferring())
    {
        SetFlag(kRankStale, true);
        m_pArray->Defer(this);
        return;
    }
    const bool hadBest = HasBestBid();
    RerankAll();
    SettleBest(hadBest);
}

void CLot::BidsWorthChanged()
{
    MarkRankStale();
    if (IsSummedItem())
    {
        m_pHead->MarkSumsStale();
        if (!IsDeferring())
            m_pHead->Recalc();
    }
}

void CLot::ResetBids()
{
    // Every entry becomes 0. Once a lot has been reset, the entries set
    // since are listed as they are set, and only those are walked: a stream
    // of new opening prices between bids costs what the bids changed, not
    // every entry each time.
    std::vector<CBid*> changed;
    const bool listed = (m_flags & kResetsListed) != 0 && m_extras;
    if (listed)
    {
        changed.swap(m_extras->setSinceReset);
        for (CBid* bid : changed)
        {
            bid->SetValue(0.0);
            bid->m_sumFlags &= static_cast<BYTE>(~CBid::kSetSinceReset);
        }
    }
    else
    {
        ModelWalks().resetBids += static_cast<size_t>(m_bids.GetCount());
        for (const auto& bid : m_bids)
        {
            bid->SetValue(0.0);
            bid->m_sumFlags &= static_cast<BYTE>(~CBid::kSetSinceReset);
        }
        SetFlag(kResetsListed, Extras() != nullptr);
    }
    m_bids.ClearRank(); // a value of 0 is never best
    // As a walk of the entries from none ends: no best bid, and no best value.
    m_bestLow = m_bestHigh = -1;
    m_bestValue = 0.0;
    if (m_mode == kModeSale || m_mode == kModePurchase)
        m_quantityCopy = m_quantity;
    // The head sums again the participants whose entries here changed.
    if (!IsSummedItem())
        return;
    if (listed)
    {
        for (CBid* bid : changed)
            m_pHead->ItemEntryChanged(*bid, false);
    }
    else
    {
        for (const auto& bid : m_bids)
            m_pHead->ItemEntryChanged(*bid, false);
    }
    m_pHead->Recalc();
}

void CLot::NoteValueSet(CBid& bid)
{
    if ((m_flags & kResetsListed) == 0 || (bid.m_sumFlags & CBid::kSetSinceReset) != 0 || bid.GetValue() == 0.0)
        return;
    try
    {
        m_extras->setSinceReset.push_back(&bid);
    }
    catch (const std::bad_alloc&)
    {
        SetFlag(kResetsListed, false); // the next reset walks every entry
        return;
    }
    bid.m_sumFlags |= CBid::kSetSinceReset;
}

// --- cluster sums ------------------------------------------------------------------

bool CLot::IsSummedItem() const
{
    return m_item >= 1 && m_pHead != nullptr && m_pHead != this && m_pHead->SumsItems() &&
           m_item < m_pHead->m_itemTableSize && m_pHead->m_items[m_item] == this;
}

void CLot::ItemEntryChanged(CBid& itemEntry, bool sumNow)
{
    if ((m_flags & kSumsStale) != 0)
    {
        // Every sum is made again: at the end of a load, or now.
        if (sumNow && !IsDeferring())
            Recalc();
        return;
    }
    CBid* headEntry = m_bids.FindOrAdd(itemEntry.GetKeyLow(), itemEntry.GetKeyHigh(), 0.0, 0.0, 0.0,
                                       itemEntry.GetLastUser(), this, 0, 0);
    if (headEntry == nullptr || !MoveShare(*headEntry, itemEntry))
    {
        MarkSumsStale(); // out of memory: made again whole later
        if (sumNow && !IsDeferring())
            Recalc();
        return;
    }
    if (!sumNow)
    {
        MarkUnsummed(*headEntry);
        return;
    }
    // Only this participant's sum moved (and those that waited for a sum).
    Resum(*headEntry);
    ResumUnsummed();
    FinishSums();
}

bool CLot::MoveShare(CBid& headEntry, CBid& itemEntry)
{
    const double share = itemEntry.GetEqualizedValue();
    const bool counted = (itemEntry.m_sumFlags & CBid::kSummed) != 0;
    if (counted && (share == itemEntry.m_share || (share != share && itemEntry.m_share != itemEntry.m_share)))
        return true; // worth what it counts (a value of 0 and -0 count alike)
    ++ModelWalks().sharesMoved;
    try
    {
        if (!headEntry.m_sum)
            headEntry.m_sum.reset(new CExactSum);
        if (counted)
        {
            itemEntry.m_sumFlags &= static_cast<BYTE>(~CBid::kSummed);
            headEntry.m_sum->Remove(itemEntry.m_share);
        }
        headEntry.m_sum->Add(share);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    itemEntry.m_share = share;
    itemEntry.m_sumFlags |= CBid::kSummed;
    return true;
}

void CLot::Resum(CBid& headEntry)
{
    headEntry.SetValue(headEntry.m_sum ? headEntry.m_sum->Value() : 0.0);
    headEntry.m_sumFlags &= static_cast<BYTE>(~CBid::kSumDirty);
    Rank(headEntry);
}

void CLot::MarkUnsummed(CBid& headEntry)
{
    if ((headEntry.m_sumFlags & CBid::kSumDirty) != 0)
        return;
    CLotExtras* extras = Extras();
    try
    {
        if (extras == nullptr)
            throw std::bad_alloc();
        extras->unsummed.push_back(&headEntry);
    }
    catch (const std::bad_alloc&)
    {
        MarkSumsStale(); // without the list every sum is made again
        return;
    }
    headEntry.m_sumFlags |= CBid::kSumDirty;
}

void CLot::ResumUnsummed()
{
    if (!m_extras || m_extras->unsummed.empty())
        return;
    std::vector<CBid*> entries;
    entries.swap(m_extras->unsummed);
    for (CBid* entry : entries)
        if ((entry->m_sumFlags & CBid::kSumDirty) != 0)
            Resum(*entry);
}

void CLot::MarkSumsStale()
{
    SetFlag(kSumsStale, true);
    if (IsDeferring())
        m_pArray->Defer(this);
}

bool CLot::RecalcSums(CWalkPacer* pacer)
{
    // Each participant's entry is the sum of its items' entries, each
    // item's entry counting what it is worth now.
    SetFlag(kSumsStale, false);
    for (const auto& bid : m_bids)
    {
        if (bid->m_sum)
            bid->m_sum->Clear();
        bid->m_sumFlags &= static_cast<BYTE>(~CBid::kSumDirty);
    }
    if (m_extras)
        std::vector<CBid*>().swap(m_extras->unsummed);
    for (size_t i = m_itemTableSize; i-- > 1;)
    {
        CLot* item = m_items[i];
        if (item == nullptr || item == this)
            continue;
        ModelWalks().summedBids += static_cast<size_t>(item->m_bids.GetCount());
        for (const auto& itemBid : item->m_bids)
        {
            itemBid->m_sumFlags &= static_cast<BYTE>(~CBid::kSummed);
            CBid* entry = m_bids.FindOrAdd(itemBid->GetKeyLow(), itemBid->GetKeyHigh(), 0.0, 0.0, 0.0,
                                           itemBid->GetLastUser(), this, 0, 0);
            if (entry == nullptr)
                continue;
            const double share = itemBid->GetEqualizedValue();
            try
            {
                if (!entry->m_sum)
                    entry->m_sum.reset(new CExactSum);
                entry->m_sum->Add(share);
            }
            catch (const std::bad_alloc&)
            {
                SetFlag(kSumsStale, true); // made again whole at the next chance
                continue;
            }
            itemBid->m_share = share;
            itemBid->m_sumFlags |= CBid::kSummed;
            if (pacer != nullptr && !pacer->Step())
                return false;
        }
    }
    for (const auto& bid : m_bids)
        bid->SetValue(bid->m_sum ? bid->m_sum->Value() : 0.0);
    if (pacer != nullptr && !pacer->Step(static_cast<size_t>(m_bids.GetCount())))
        return false;
    return RerankAll(pacer);
}

void CLot::FinishSums()
{
    if (m_mode == kModeSale || m_mode == kModePurchase)
        m_quantityCopy = m_quantity;
    m_bestLow = m_bestHigh = -1;
    SettleBest(false);
}

void CLot::Recalc()
{
    if (m_clusterFlag == 0)
        return;
    if (!SumsItems())
    {
        SettleBest(HasBestBid());
        return;
    }
    if ((m_flags & kSumsStale) != 0)
    {
        if (IsDeferring())
            return; // made once, at the end of the load
        RecalcSums();
    }
    else
    {
        ResumUnsummed();
    }
    FinishSums();
}

bool CLot::SettleDeferred(CWalkPacer* pacer)
{
    SetFlag(kDeferred, false);
    const bool hadBest = HasBestBid();
    if ((m_flags & kSumsStale) != 0 && SumsItems())
    {
        if (!RecalcSums(pacer))
            return false;
        FinishSums();
        return true;
    }
    SetFlag(kSumsStale, false);
    if ((m_flags & kRankStale) != 0)
    {
        if (!RerankAll(pacer))
            return false;
        SettleBest(hadBest);
    }
    return true;
}

// --- classification --------------------------------------------------------------

bool CLot::SetDisqualified(int32_t low, int32_t high, bool flag)
{
    if (!IsClusterLot())
        return false;
    if (CBid* own = m_bids.Find(low, high))
    {
        own->SetDisqualified(flag);
        Rank(*own);
    }
    for (size_t i = m_itemTableSize; i-- > 1;)
    {
        CLot* item = m_items[i];
        if (item == nullptr || item == this)
            continue;
        CBid* entry = item->m_bids.Find(low, high);
        if (entry == nullptr || entry->IsDisqualified() == flag)
            continue;
        // The item's best bid follows at once: a bid classified again
        // competes, a disqualified best gives way.
        entry->SetDisqualified(flag);
        item->Rank(*entry);
        item->SettleBest(item->HasBestBid());
    }
    return true;
}

void CLot::Classify(int32_t low, int32_t high)
{
    if (SetDisqualified(low, high, false))
    {
        m_bestLow = m_bestHigh = -1;
        SettleBest(false);
    }
}

void CLot::Disqualify(int32_t low, int32_t high)
{
    if (SetDisqualified(low, high, true))
    {
        m_bestLow = m_bestHigh = -1;
        SettleBest(false);
    }
}

// --- prices and small setters ------------------------------------------------------

void CLot::SetOpeningPrice(double value)
{
    ++m_counter;
    m_openingPrice = value;
    if (SumsItems())
    {
        // A head's entries are its items' sums: reset and summed again, as
        // the recalculation does (zeroed, they stood until the next bid on
        // an item brought every sum back).
        m_bestLow = m_bestHigh = -1;
        m_bestValue = 0.0;
        Recalc();
        return;
    }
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
