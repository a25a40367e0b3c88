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

// Bulk tender record (type 2).
enum : size_t {
    kTenderModality = 8,
    kTenderOfferer = 10,
    kTenderYear = 14,
    kTenderNumber = 16,
    kTenderKept = 18,
    kTenderAuctioneer = 22,
    kTenderNamesPublished = 29,
    kTenderClassification = 30,
    kTenderDefence = 31,
    kTenderShortName = 32,
    kTenderKeptByte = 44,
    kTenderKeptDouble = 46
};

// Bulk bid record (type 1): bytes 8..63 become a participant-code entry.
enum : size_t { kBidEntryStart = 8 };

} // namespace

void CTender::CopyFrom(const BYTE* record, WORD roomMask)
{
    Destroy();
    m_modality = record[kTenderModality];
    m_offerer = ReadAt<int32_t>(record, kTenderOfferer);
    m_year = record[kTenderYear];
    m_number = ReadAt<WORD>(record, kTenderNumber);
    m_kept = ReadAt<int32_t>(record, kTenderKept);
    m_auctioneerToken = ReadAt<int32_t>(record, kTenderAuctioneer);
    m_roomMask = roomMask;
    m_zero = 0;
    m_namesPublished = record[kTenderNamesPublished];
    m_classificationOption = record[kTenderClassification];
    m_defenceOption = record[kTenderDefence];
    std::memcpy(m_shortName, record + kTenderShortName, kShortNameLength);
    m_shortName[kShortNameLength] = '\0';
    m_keptByte = record[kTenderKeptByte];
    m_keptDouble = ReadAt<double>(record, kTenderKeptDouble);
}

void CTender::Destroy()
{
    m_lots.RemoveAll();
    m_codes.clear();
    m_codes.shrink_to_fit();
    m_codeIndex.clear();
    m_codeByLot.clear();
}

bool CTender::AddParticipantCode(const BYTE* record)
{
    CParticipantCode entry;
    std::memcpy(&entry, record + kBidEntryStart, sizeof(entry));
    std::memset(entry.reserved, 0, sizeof(entry.reserved));
    const uint64_t participant = PackParticipant(entry.keyLow, entry.keyHigh);
    const size_t index = m_codes.size();
    try {
        if (m_codes.size() == m_codes.capacity())
            m_codes.reserve(m_codes.empty() ? 16 : m_codes.size() * 2);
        m_codeIndex.emplace(CodeKey{ entry.lot, entry.item, participant }, index);
        try {
            m_codeByLot.emplace(CodeKey{ entry.lot, 0, participant }, index);
        } catch (const std::bad_alloc&) {
            auto it = m_codeIndex.find(CodeKey{ entry.lot, entry.item, participant });
            if (it != m_codeIndex.end() && it->second == index)
                m_codeIndex.erase(it);
            throw;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_codes.push_back(entry);  // cannot fail: room reserved above
    return true;
}

const CParticipantCode* CTender::FindParticipantCode(WORD lot, WORD item, int32_t low, int32_t high) const
{
    auto it = m_codeIndex.find(CodeKey{ lot, item, PackParticipant(low, high) });
    return it != m_codeIndex.end() ? &m_codes[it->second] : nullptr;
}

const CParticipantCode* CTender::FindParticipantCodeOnLot(WORD lot, int32_t low, int32_t high) const
{
    auto it = m_codeByLot.find(CodeKey{ lot, 0, PackParticipant(low, high) });
    return it != m_codeByLot.end() ? &m_codes[it->second] : nullptr;
}

CTender* CTenderArray::Find(const CTenderKey& key) const
{
    auto it = m_index.find(key.Pack());
    return it != m_index.end() ? it->second : nullptr;
}

CTender* CTenderArray::Find(BYTE modality, int32_t offerer, BYTE year, WORD number) const
{
    return Find(CTenderKey(modality, offerer, year, number));
}

CTender* CTenderArray::AddFromBulk(const BYTE* record, WORD roomMask)
{
    std::unique_ptr<CTender> tender;
    try {
        tender.reset(new CTender);
        tender->CopyFrom(record, roomMask);
        if (m_tenders.size() == m_tenders.capacity())
            m_tenders.reserve(m_tenders.empty() ? 8 : m_tenders.size() * 2);
        m_index.emplace(tender->GetKey().Pack(), tender.get()); // keeps the first tender of a key
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CTender* raw = tender.get();
    m_tenders.push_back(std::move(tender));  // cannot fail: room reserved above
    return raw;
}

void CTenderArray::RemoveAll()
{
    m_index.clear();
    m_tenders.clear();
}
