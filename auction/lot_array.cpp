#include "auction/lot_array.h"

#include "auction/server_message.h"
#include "auction/tender.h"

#include <cstring>
#include <new>

namespace {

template <typename T> T ReadAt(const BYTE* record, size_t offset)
{
    T v;
    std::memcpy(&v, record + offset, sizeof(T));
    return v;
}

// Bulk lot record (type 3).
enum : size_t {
    kLotModality = 8,
    kLotOfferer = 10,   // int16, widened with its sign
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
enum : size_t {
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

CLot* CLotArray::Append(std::unique_ptr<CLot> lot)
{
    const int index = static_cast<int>(m_lots.size());
    try {
        if (m_lots.size() == m_lots.capacity())
            m_lots.reserve(m_lots.empty() ? 16 : m_lots.size() * 2);
        m_byLotItem.emplace(PackLotItem(lot->m_lot, lot->m_item), index);
        m_byLotNumber.emplace(lot->m_lot, index);
    } catch (const std::bad_alloc&) {
        // Undo an index entry that points past the end.
        auto it = m_byLotItem.find(PackLotItem(lot->m_lot, lot->m_item));
        if (it != m_byLotItem.end() && it->second == index)
            m_byLotItem.erase(it);
        return nullptr;
    }
    CLot* raw = lot.get();
    m_lots.push_back(std::move(lot));  // cannot fail: room reserved above
    return raw;
}

int CLotArray::IndexOf(const CTenderKey& tender, WORD lot, WORD item) const
{
    auto it = m_byLotItem.find(PackLotItem(lot, item));
    if (it == m_byLotItem.end())
        return -1;
    if (m_lots[static_cast<size_t>(it->second)]->HasKey(tender, lot, item))
        return it->second;
    // The first lot with these numbers belongs to another tender key (lots of
    // one array normally share their tender's key): look further.
    for (size_t i = static_cast<size_t>(it->second) + 1; i < m_lots.size(); ++i)
        if (m_lots[i]->HasKey(tender, lot, item))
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
    auto it = m_byLotItem.find(PackLotItem(lot, item));
    return it != m_byLotItem.end() ? m_lots[static_cast<size_t>(it->second)].get() : nullptr;
}

int CLotArray::FindByFrame(const CServerMessage& record, WORD* roomMask) const
{
    const int index = IndexOf(CTenderKey::FromMessage(record), record.GetLot(), record.GetItem());
    if (index >= 0 && roomMask != nullptr) {
        const CTender* tender = m_lots[static_cast<size_t>(index)]->GetTender();
        if (tender != nullptr)
            *roomMask = tender->GetRoomMask();
    }
    return index;
}

CLot* CLotArray::FindOrAddClusterHead(CTender* tender, const CLot& lot)
{
    const CTenderKey key = lot.GetTenderKey();
    auto it = m_byLotNumber.find(lot.m_lot);
    if (it != m_byLotNumber.end()) {
        for (size_t i = static_cast<size_t>(it->second); i < m_lots.size(); ++i) {
            CLot* candidate = m_lots[i].get();
            if (candidate->m_lot == lot.m_lot && candidate->GetTenderKey() == key)
                return candidate;
        }
    }

    std::unique_ptr<CLot> head;
    try {
        head.reset(new CLot);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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
    return Append(std::move(head));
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
    std::unique_ptr<CLot> lot;
    try {
        lot.reset(new CLot);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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

    if (lot->m_item > 0 && lot->m_clusterFlag != 0) {
        CLot* head = FindOrAddClusterHead(tender, *lot);
        if (head != nullptr) {
            if (lot->m_totalsFlag != 0) {
                head->m_quantity += lot->m_quantity;
                ++head->m_itemCount;
            } else {
                lot->m_pHead = head;
            }
        }
    }
    const double quantity = lot->m_quantity;
    CLot* added = Append(std::move(lot));
    if (added != nullptr)
        m_totalQuantity += quantity;
    return added;
}

CLot* CLotArray::ApplyBulkBid(CTender* tender, const BYTE* record)
{
    const WORD lotNumber = ReadAt<WORD>(record, kBidLot);
    const WORD item = ReadAt<WORD>(record, kBidItem);
    const double value = ReadAt<double>(record, kBidValue);
    const int32_t low = ReadAt<int32_t>(record, kBidKeyLow);
    const int32_t high = ReadAt<int32_t>(record, kBidKeyHigh);
    const double pct1 = ReadAt<double>(record, kBidPercent1);
    const double pct2 = ReadAt<double>(record, kBidPercent2);
    const WORD order = ReadAt<WORD>(record, kBidOrder);

    CLot* lot = tender != nullptr ? GetAt(IndexOf(tender->GetKey(), lotNumber, item)) : FindLot(lotNumber, item);
    if (lot != nullptr) {
        lot->AddBid(low, high, value, pct1, pct2, order, -1);
        if (CTender* owner = lot->GetTender() != nullptr ? lot->GetTender() : tender)
            owner->AddParticipantCode(record);
        return lot;
    }
    if (lotNumber == 0 && item == 0) {
        for (const auto& each : m_lots)
            each->AddBid(low, high, 0.0, pct1, pct2, order, -1);
    }
    return nullptr;
}

void CLotArray::LinkToHead(CLot* lot, CLot* head)
{
    if (lot->m_item <= CLot::kMaxItemNumber) {
        const size_t slot = lot->m_item;
        if (head->m_items.size() <= slot) {
            try {
                head->m_items.resize(slot + 1, nullptr);
            } catch (const std::bad_alloc&) {
                return;  // the item stays unlinked; its head is not changed either
            }
        }
        head->m_items[slot] = lot;
    }
    lot->m_pHead = head;
}

void CLotArray::LinkClusters(CTender* tender)
{
    // A head appended during the walk is visited too; lots never move, so
    // the pointers taken here stay valid.
    for (size_t i = 0; i < m_lots.size(); ++i) {
        CLot* lot = m_lots[i].get();
        if (lot->IsClusterLot()) {
            lot->Recalc();
        } else {
            CLot* head = FindOrAddClusterHead(tender, *lot);
            if (head != nullptr)
                LinkToHead(lot, head);
        }
    }
}

void CLotArray::RemoveAll()
{
    m_lots.clear();
    m_byLotItem.clear();
    m_byLotNumber.clear();
    m_totalQuantity = 0.0;
}
