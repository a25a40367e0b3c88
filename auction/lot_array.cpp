#include "auction/lot_array.h"

#include "auction/record_field.h"
#include "auction/server_message.h"
#include "auction/tender.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Bulk lot record (type 3).
enum : size_t
{
    kLotModality = 8,
    kLotOfferer = 10, // int16, widened with its sign
    kLotYear = 12,
    kLotTenderNumber = 14,
    kLotLot = 16,
    kLotItem = 18,
    kLotQuantity = 24,
    kLotOpeningPrice = 32,
    kLotState = 48,
    kLotIcmsFlag = 50,
    kLotClusterFlag = 51,
    kLotTotalsFlag = 52,
    kLotIcms1 = 54,
    kLotIcms2 = 62
};

// Bulk bid record (type 1).
enum : size_t
{
    kBidLot = 8,
    kBidItem = 10,
    kBidValue = 16,
    kBidKeyLow = 24,
    kBidKeyHigh = 28,
    kBidPercent1 = 42,
    kBidPercent2 = 50,
    kBidOrder = 58
};

} // namespace

bool CLotArray::Grow(size_t count)
{
    try
    {
        m_pool.Reserve(count);
        if (m_lots.capacity() - m_lots.size() < count || m_keys.capacity() - m_keys.size() < count)
        {
            size_t capacity = m_lots.empty() ? 16 : m_lots.size() * 2;
            if (capacity < m_lots.size() + count)
                capacity = m_lots.size() + count;
            m_lots.reserve(capacity);
            m_keys.reserve(capacity);
        }
        if (m_indexed)
        {
            m_byLotItem.Reserve(m_byLotItem.GetCount() + count);
            m_byLotNumber.Reserve(m_byLotNumber.GetCount() + count);
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool CLotArray::StartIndexing()
{
    try
    {
        BuildIndexes();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

void CLotArray::BuildIndexes()
{
    m_byLotItem.Reserve(m_lots.size() + 2);
    m_byLotNumber.Reserve(m_lots.size() + 2);
    // Nothing below can fail; an insert keeps the first index of a key.
    for (size_t i = 0; i < m_keys.size(); ++i)
    {
        m_byLotItem.Insert(m_keys[i], static_cast<uint32_t>(i));
        m_byLotNumber.Insert(m_keys[i] >> 16, static_cast<uint32_t>(i));
    }
    m_indexed = true;
}

uint32_t CLotArray::FirstWithLotItem(uint32_t key) const
{
    if (m_indexed)
        return m_byLotItem.Find(key);
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    return it != m_keys.end() && *it == key ? static_cast<uint32_t>(it - m_keys.begin()) : kNoLot;
}

uint32_t CLotArray::FirstWithLotNumber(WORD lot) const
{
    if (m_indexed)
        return m_byLotNumber.Find(lot);
    // Keys are strictly increasing: the first key of the lot number, if any,
    // is the first key not below (lot, 0). Cluster linking asks in array
    // order, so the search first gallops forward from the last head found.
    const uint32_t target = PackLotItem(lot, 0);
    size_t low = 0;
    size_t high = m_keys.size();
    if (m_lastHeadIndex < high && m_keys[m_lastHeadIndex] < target)
    {
        low = m_lastHeadIndex + 1; // every key up to low is below the target
        size_t step = 1;
        while (low + step < high && m_keys[low + step - 1] < target)
        {
            low += step;
            step *= 2;
        }
        if (low + step < high)
            high = low + step;
    }
    auto it = std::lower_bound(m_keys.begin() + static_cast<std::ptrdiff_t>(low),
                               m_keys.begin() + static_cast<std::ptrdiff_t>(high), target);
    return it != m_keys.end() && (*it >> 16) == lot ? static_cast<uint32_t>(it - m_keys.begin()) : kNoLot;
}

int CLotArray::IndexOf(const CTenderKey& tender, WORD lot, WORD item) const
{
    const uint32_t key = PackLotItem(lot, item);
    const uint32_t first = FirstWithLotItem(key);
    if (first == kNoLot)
        return -1;
    if (m_lots[first]->HasKey(tender, lot, item))
        return static_cast<int>(first);
    // The first lot with these numbers belongs to another tender key (lots of
    // one array normally share their tender's key): look further.
    for (size_t i = first + 1; i < m_lots.size(); ++i)
        if (m_keys[i] == key && m_lots[i]->HasKey(tender, lot, item))
            return static_cast<int>(i);
    return -1;
}

int CLotArray::IndexOf(BYTE modality, int32_t offerer, BYTE year, WORD number, WORD lot, WORD item) const
{
    return IndexOf(CTenderKey(modality, offerer, year, number), lot, item);
}

CLot* CLotArray::Find(const CLot& lot) const
{
    return GetAt(IndexOf(lot.GetTenderKey(), lot.m_lot, lot.m_item));
}

CLot* CLotArray::FindLot(WORD lot, WORD item) const
{
    const uint32_t first = FirstWithLotItem(PackLotItem(lot, item));
    return first != kNoLot ? m_lots[first] : nullptr;
}

int CLotArray::FindByFrame(const CServerMessage& record, WORD* roomMask) const
{
    const int index = IndexOf(CTenderKey::FromMessage(record), record.GetLot(), record.GetItem());
    if (index >= 0 && roomMask != nullptr)
    {
        const CTender* tender = m_lots[static_cast<size_t>(index)]->GetTender();
        if (tender != nullptr)
            *roomMask = tender->GetRoomMask();
    }
    return index;
}

CLot* CLotArray::FindOrAddClusterHead(CTender* tender, const CLot& lot)
{
    const CTenderKey key = lot.GetTenderKey();
    // The items of a lot arrive together: the head found last time is
    // usually the one asked for. It is still the first lot with its numbers,
    // since lots are only ever appended.
    if (m_lastHead != nullptr && m_lastHead->m_lot == lot.m_lot && m_lastHead->GetTenderKey() == key)
        return m_lastHead;
    const uint32_t first = FirstWithLotNumber(lot.m_lot);
    if (first != kNoLot)
    {
        for (size_t i = first; i < m_lots.size(); ++i)
        {
            CLot* candidate = m_lots[i];
            if (candidate->m_lot == lot.m_lot && candidate->GetTenderKey() == key)
            {
                m_lastHeadIndex = static_cast<uint32_t>(i);
                return m_lastHead = candidate;
            }
        }
    }

    if (!ReserveMore(1))
        return nullptr;
    CLot* head = m_pool.Construct();
    head->m_pArray = this;
    head->m_modality = lot.m_modality;
    head->m_offerer = lot.m_offerer;
    head->m_year = lot.m_year;
    head->m_tenderNumber = lot.m_tenderNumber;
    head->m_lot = lot.m_lot;
    head->m_item = 0;
    head->m_quantity = 0.0;
    head->m_openingPrice = 0.0;
    head->m_bestValue = 0.0;
    head->m_icms = 0;
    head->m_icms1 = head->m_icms2 = 0.0;
    head->m_state = lot.m_state;
    head->m_mode = lot.m_mode;
    head->m_quantityCopy = lot.m_quantityCopy;
    head->m_clusterFlag = lot.m_clusterFlag;
    head->m_totalsFlag = lot.m_totalsFlag;
    head->m_pTender = tender;
    if (!PrepareAppend(PackLotItem(head->m_lot, head->m_item)))
        return nullptr; // the unused head stays in the pool until RemoveAll
    m_lastHeadIndex = static_cast<uint32_t>(m_lots.size());
    return m_lastHead = Append(head);
}

int CLotArray::CountOpenLots() const
{
    int count = 0;
    for (const auto& lot : m_lots)
        if (!lot->IsClusterItem() && IsLotStateIn(lot->m_state, kGroupRunning))
            ++count;
    return count;
}

CLot* CLotArray::AddBulkLot(CTender* tender, const BYTE* record)
{
    // Lots come in key order: only a key not above the last one can be in
    // the array already.
    const WORD lotNumber = ReadAt<WORD>(record, kLotLot);
    const WORD itemNumber = ReadAt<WORD>(record, kLotItem);
    if (m_indexed || (!m_keys.empty() && PackLotItem(lotNumber, itemNumber) <= m_keys.back()))
    {
        const CTenderKey key(record[kLotModality], ReadAt<int16_t>(record, kLotOfferer), record[kLotYear],
                             ReadAt<WORD>(record, kLotTenderNumber));
        const int known = IndexOf(key, lotNumber, itemNumber);
        if (known >= 0)
            return UpdateBulkLot(static_cast<uint32_t>(known), record);
    }
    // Room for the lot and a head it may need, so that nothing below fails.
    if (!ReserveMore(2))
        return nullptr;
    CLot* lot = m_pool.Construct();
    lot->m_pArray = this;
    lot->m_modality = record[kLotModality];
    lot->m_offerer = ReadAt<int16_t>(record, kLotOfferer);
    lot->m_year = record[kLotYear];
    lot->m_tenderNumber = ReadAt<WORD>(record, kLotTenderNumber);
    lot->m_lot = ReadAt<WORD>(record, kLotLot);
    lot->m_item = ReadAt<WORD>(record, kLotItem);
    lot->m_quantity = ReadAt<double>(record, kLotQuantity);
    lot->m_openingPrice = ReadAt<double>(record, kLotOpeningPrice);
    lot->m_bestValue = lot->m_openingPrice;
    lot->m_state = ReadAt<WORD>(record, kLotState);
    lot->m_icms = record[kLotIcmsFlag];
    lot->m_clusterFlag = record[kLotClusterFlag];
    lot->m_totalsFlag = record[kLotTotalsFlag];
    lot->m_icms1 = ReadAt<double>(record, kLotIcms1);
    lot->m_icms2 = ReadAt<double>(record, kLotIcms2);
    lot->m_pTender = tender;
    lot->m_mode = lot->m_modality == 1 ? kModeSale : kModePurchase;
    lot->m_quantityCopy = lot->m_quantity;

    if (lot->m_item > 0 && lot->m_clusterFlag != 0)
    {
        CLot* head = FindOrAddClusterHead(tender, *lot);
        if (head != nullptr)
        {
            if (lot->m_totalsFlag != 0)
            {
                // What the head held before its first item is its own
                // (FindOrAddClusterHead left the head's index).
                if (head != m_lastOwnHead)
                {
                    NoteOwnQuantity(m_lastHeadIndex, head->m_quantity);
                    m_lastOwnHead = head;
                }
                head->m_quantity += lot->m_quantity;
                // A head that starts to count items sums their bids from now
                // on: its own bids and those of items linked to it before
                // give way to the sums.
                if (head->m_itemCount++ == 0 && (head->GetBidCount() > 0 || head->m_itemTableSize > 0))
                    head->MarkSumsStale();
            }
            else
            {
                lot->m_pHead = head;
            }
        }
    }
    if (!PrepareAppend(PackLotItem(lot->m_lot, lot->m_item)))
        return nullptr; // the unused lot stays in the pool until RemoveAll
    if (lot->IsClusterLot())
        NoteOwnQuantity(static_cast<uint32_t>(m_lots.size()), lot->m_quantity);
    m_totalQuantity += lot->m_quantity;
    return Append(lot);
}

double* CLotArray::FindOwnQuantity(uint32_t index)
{
    // Usually asked for the last entry, or for one beyond every entry.
    if (m_ownQuantities.empty() || index > m_ownQuantities.back().first)
        return nullptr;
    auto it = std::lower_bound(m_ownQuantities.begin(), m_ownQuantities.end(), index,
                               [](const std::pair<uint32_t, double>& e, uint32_t i) { return e.first < i; });
    return it != m_ownQuantities.end() && it->first == index ? &it->second : nullptr;
}

void CLotArray::NoteOwnQuantity(uint32_t index, double quantity)
{
    try
    {
        if (m_ownQuantities.empty() || index > m_ownQuantities.back().first)
        {
            m_ownQuantities.emplace_back(index, quantity);
            return;
        }
        auto it = std::lower_bound(m_ownQuantities.begin(), m_ownQuantities.end(), index,
                                   [](const std::pair<uint32_t, double>& e, uint32_t i) { return e.first < i; });
        if (it == m_ownQuantities.end() || it->first != index)
            m_ownQuantities.emplace(it, index, quantity);
    }
    catch (const std::bad_alloc&)
    {
        // Without it a repeated record of the lot takes its items' quantities out.
    }
}

CLot* CLotArray::UpdateBulkLot(uint32_t index, const BYTE* record)
{
    CLot* lot = m_lots[index];
    // The record's quantity replaces the lot's own; the sums that hold it (a
    // totals head's, the tender's) are made again from the kept values
    // (RecomputeQuantities), never moved by a difference: a first copy of
    // 1e16 or NaN would stay in them.
    const double quantity = ReadAt<double>(record, kLotQuantity);
    if (double* own = FindOwnQuantity(index))
        *own = quantity; // its items' quantities are added to it
    else
        lot->m_quantity = quantity;
    lot->m_quantityCopy = lot->m_quantity;
    m_quantitiesStale = true;
    if ((lot->m_flags & CLot::kQuantityUpdated) == 0)
    {
        try
        {
            m_updatedLots.push_back(lot);
            lot->SetFlag(CLot::kQuantityUpdated, true);
        }
        catch (const std::bad_alloc&)
        {
            // Its quantity copy then keeps the value before the sums.
        }
    }
    lot->m_openingPrice = ReadAt<double>(record, kLotOpeningPrice);
    if (!lot->HasBestBid())
        lot->m_bestValue = lot->m_openingPrice;
    lot->m_state = ReadAt<WORD>(record, kLotState);
    // Other ICMS values change what every bid of the lot is worth (compared
    // as stored: a NaN sent twice is no change).
    const BYTE icms = record[kLotIcmsFlag];
    const double icms1 = ReadAt<double>(record, kLotIcms1);
    const double icms2 = ReadAt<double>(record, kLotIcms2);
    const bool worthChanged = icms != lot->m_icms || std::memcmp(&icms1, &lot->m_icms1, sizeof(double)) != 0 ||
                              std::memcmp(&icms2, &lot->m_icms2, sizeof(double)) != 0;
    lot->m_icms = icms;
    lot->m_icms1 = icms1;
    lot->m_icms2 = icms2;
    if (worthChanged && lot->GetBidCount() > 0)
        lot->BidsWorthChanged();
    return lot;
}

bool CLotArray::RecomputeQuantities(CTender* tender, CWalkPacer* pacer)
{
    if (!m_quantitiesStale)
        return true;
    for (const auto& own : m_ownQuantities)
        m_lots[own.first]->m_quantity = own.second;
    double total = 0.0;
    auto own = m_ownQuantities.begin(); // in step with the walk: both by index
    ModelWalks().lotsWalked += m_lots.size();
    for (size_t i = 0; i < m_lots.size(); ++i)
    {
        if (pacer != nullptr && !pacer->Step())
            return false;
        CLot* lot = m_lots[i];
        if (own != m_ownQuantities.end() && own->first == i)
            total += (own++)->second;
        else
            total += lot->m_quantity;
        // The items AddBulkLot counted in their head.
        if (lot->m_item > 0 && lot->m_clusterFlag != 0 && lot->m_totalsFlag != 0)
        {
            CLot* head = FindOrAddClusterHead(tender, *lot);
            if (head != nullptr && head != lot)
                head->m_quantity += lot->m_quantity;
        }
    }
    m_totalQuantity = total;
    // A head's copy is its sum, as its recalculation makes it.
    for (const auto& head : m_ownQuantities)
    {
        CLot* lot = m_lots[head.first];
        if (lot->m_mode == kModeSale || lot->m_mode == kModePurchase)
            lot->m_quantityCopy = lot->m_quantity;
    }
    for (CLot* lot : m_updatedLots)
    {
        lot->m_quantityCopy = lot->m_quantity;
        lot->SetFlag(CLot::kQuantityUpdated, false);
    }
    m_updatedLots.clear();
    m_quantitiesStale = false;
    return true;
}

bool CLotArray::IsTenderWideBid(const BYTE* record)
{
    return ReadAt<WORD>(record, kBidLot) == 0 && ReadAt<WORD>(record, kBidItem) == 0;
}

CLot* CLotArray::ApplyBulkBid(CTender* tender, const BYTE* record)
{
    const WORD lotNumber = ReadAt<WORD>(record, kBidLot);
    const WORD item = ReadAt<WORD>(record, kBidItem);
    CLot* lot = tender != nullptr ? GetAt(IndexOf(tender->GetKey(), lotNumber, item)) : FindLot(lotNumber, item);
    if (lot == nullptr)
        return nullptr;
    lot->AddBid(ReadAt<int32_t>(record, kBidKeyLow), ReadAt<int32_t>(record, kBidKeyHigh),
                ReadAt<double>(record, kBidValue), ReadAt<double>(record, kBidPercent1),
                ReadAt<double>(record, kBidPercent2), ReadAt<WORD>(record, kBidOrder), -1);
    if (CTender* owner = lot->GetTender() != nullptr ? lot->GetTender() : tender)
        owner->AddParticipantCode(record);
    return lot;
}

CLotArray::TenderWideResult CLotArray::ApplyTenderWideBid(const BYTE* record, size_t& budget, CWalkPacer* pacer)
{
    return ApplyTenderWideBid(ReadAt<int32_t>(record, kBidKeyLow), ReadAt<int32_t>(record, kBidKeyHigh),
                              ReadAt<double>(record, kBidPercent1), ReadAt<double>(record, kBidPercent2),
                              ReadAt<WORD>(record, kBidOrder), -1, budget, pacer);
}

CLotArray::TenderWideResult CLotArray::ApplyTenderWideBid(int32_t low, int32_t high, double pct1, double pct2,
                                                          WORD order, int32_t user, size_t& budget, CWalkPacer* pacer)
{
    if (m_lots.size() > budget)
        return kTenderWideOverBudget;
    budget -= m_lots.size();
    // Each item's bid would add up its participant on the head, whose
    // entries on the head's items grow with the walk: the heads are
    // recalculated once each, after the walk.
    std::vector<CLot*> heads;
    ModelWalks().lotsWalked += m_lots.size();
    // Each lot weighs one, and what growing its tables cost besides (every
    // lot gains the same participant, so many grow in one record): the
    // caller's window answers between such lots, in a tender of a few lots
    // as much as in one of thousands.
    size_t weight = 1;
    for (size_t i = 0; i < m_lots.size(); ++i)
    {
        if (pacer != nullptr && !pacer->Step(weight))
            return kTenderWideStopped;
        CLot* lot = m_lots[i];
        const size_t grownBefore = ModelWalks().grownSlots;
        lot->ApplyBid(low, high, 0.0, pct1, pct2, order, user, false);
        weight = 1 + CWalkPacer::GrowthWeight(ModelWalks().grownSlots - grownBefore);
        if (lot->m_item > 0 && lot->m_pHead != nullptr && (heads.empty() || heads.back() != lot->m_pHead))
        {
            try
            {
                heads.push_back(lot->m_pHead);
            }
            catch (const std::bad_alloc&)
            {
                lot->m_pHead->Recalc();
            }
        }
    }
    // Each head adds up the one participant again (its items' entries were
    // linked into its sum on the way).
    for (CLot* head : heads)
    {
        if (pacer != nullptr && !pacer->Step(weight))
            return kTenderWideStopped;
        weight = 1;
        head->Recalc();
    }
    return kTenderWideApplied;
}

CLot** CLotArray::AllocateItemTable(size_t count)
{
    if (count > m_itemBlockFree)
    {
        size_t size = m_itemBlockSize == 0 ? 64 : m_itemBlockSize * 2;
        if (size > 4096)
            size = 4096;
        if (size < count)
            size = count;
        try
        {
            m_itemBlocks.reserve(m_itemBlocks.size() + 1);
            std::unique_ptr<CLot*[]> block(new CLot*[size]);
            m_itemBlocks.push_back(std::move(block)); // cannot fail: room reserved above
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        m_itemBlockSize = size;
        m_itemBlockFree = size;
    }
    CLot** table = m_itemBlocks.back().get() + (m_itemBlockSize - m_itemBlockFree);
    m_itemBlockFree -= count;
    std::fill(table, table + count, nullptr);
    return table;
}

void CLotArray::LinkToHead(CLot* lot, CLot* head, size_t sizeHint)
{
    if (lot->m_item <= CLot::kMaxItemNumber)
    {
        const size_t slot = lot->m_item;
        if (slot >= head->m_itemTableCapacity)
        {
            // The first table takes the size the caller expects; a table that
            // proves too small grows by doubling (the outgrown one stays in
            // its block, unused).
            size_t capacity = head->m_itemTableCapacity * 2u;
            if (capacity < sizeHint)
                capacity = sizeHint;
            if (capacity < slot + 1)
                capacity = slot + 1;
            if (capacity > CLot::kMaxItemNumber + 1)
                capacity = CLot::kMaxItemNumber + 1;
            CLot** table = AllocateItemTable(capacity);
            if (table == nullptr)
                return; // the item stays unlinked; its head is not changed either
            std::copy(head->m_items, head->m_items + head->m_itemTableSize, table);
            head->m_items = table;
            head->m_itemTableCapacity = static_cast<WORD>(capacity);
        }
        // Entries between the old size and the slot are null: tables are
        // cleared when carved and only written below their size.
        if (slot >= head->m_itemTableSize)
            head->m_itemTableSize = static_cast<WORD>(slot + 1);
        head->m_items[slot] = lot;
    }
    lot->m_pHead = head;
}

bool CLotArray::LinkClusters(CTender* tender, CWalkPacer* pacer)
{
    // A head appended during the walk is visited too; lots never move, so
    // the pointers taken here stay valid. Lots linked by an earlier end
    // record are not walked again. The heads are recalculated after the
    // walk, with every item linked (an item's bids that came before this end
    // record count in its head at once).
    std::vector<CLot*> heads;
    const auto recalcLater = [&heads](CLot* head) {
        if (!heads.empty() && heads.back() == head)
            return;
        try
        {
            heads.push_back(head);
        }
        catch (const std::bad_alloc&)
        {
            head->Recalc();
        }
    };
    ModelWalks().lotsWalked += m_lots.size() - m_linkedCount;
    for (size_t i = m_linkedCount; i < m_lots.size(); ++i)
    {
        if (pacer != nullptr && !pacer->Step())
        {
            m_linkedCount = i;
            return false;
        }
        CLot* lot = m_lots[i];
        if (lot->IsClusterLot())
        {
            recalcLater(lot);
        }
        else
        {
            CLot* head = FindOrAddClusterHead(tender, *lot);
            if (head == nullptr)
                continue;
            size_t sizeHint = 0;
            if (head->m_itemTableCapacity == 0 && lot->m_item <= CLot::kMaxItemNumber)
            {
                // A head's items usually follow one another: size its table
                // for the highest item of the run that starts here (a look
                // at most one table long, once per head).
                const uint32_t lotNumber = m_keys[i] >> 16;
                const size_t end = std::min<size_t>(m_keys.size(), i + CLot::kMaxItemNumber + 1);
                uint32_t highest = 0;
                for (size_t j = i; j < end && (m_keys[j] >> 16) == lotNumber; ++j)
                    highest = std::max(highest, m_keys[j] & 0xFFFFu);
                sizeHint = std::min<size_t>(highest, CLot::kMaxItemNumber) + 1;
            }
            LinkToHead(lot, head, sizeHint);
            if (head != lot && lot->GetBidCount() > 0 && head->SumsItems())
            {
                head->MarkSumsStale(); // its sums lack this item's bids
                recalcLater(head);
            }
        }
    }
    m_linkedCount = m_lots.size();
    for (CLot* head : heads)
    {
        if (pacer != nullptr && !pacer->Step())
            return false;
        head->Recalc();
    }
    return true;
}

void CLotArray::Defer(CLot* lot)
{
    if ((lot->m_flags & CLot::kDeferred) != 0)
        return;
    try
    {
        m_deferred.push_back(lot);
    }
    catch (const std::bad_alloc&)
    {
        lot->SettleDeferred(nullptr);
        return;
    }
    lot->SetFlag(CLot::kDeferred, true);
}

bool CLotArray::EndLoad(CWalkPacer* pacer)
{
    // The load is over for the lots: what they left is made now, and from
    // here on each change is made as it comes.
    m_loading = false;
    for (size_t i = 0; i < m_deferred.size(); ++i)
    {
        if (!m_deferred[i]->SettleDeferred(pacer))
            return false;
    }
    std::vector<CLot*>().swap(m_deferred);
    return true;
}

void CLotArray::RemoveAll()
{
    Storage().swap(m_lots);
    std::vector<uint32_t>().swap(m_keys);
    m_indexed = false;
    m_pool.Clear(); // the lots first: their bid arrays leave pooled entries alone
    m_bidPool.Clear();
    m_byLotItem.Clear();
    m_byLotNumber.Clear();
    m_itemBlocks.clear();
    m_itemBlockFree = 0;
    m_itemBlockSize = 0;
    m_totalQuantity = 0.0;
    m_lastHead = nullptr;
    m_lastHeadIndex = kNoLot;
    std::vector<std::pair<uint32_t, double>>().swap(m_ownQuantities);
    m_lastOwnHead = nullptr;
    m_quantitiesStale = false;
    std::vector<CLot*>().swap(m_updatedLots);
    std::vector<CLot*>().swap(m_deferred);
    m_loading = false;
    m_linkedCount = 0;
}
