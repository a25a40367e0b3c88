/*
 * Builds tenders and participant codes from bulk records and finds them again through hash
 * indexes. CTenderArray allocates a tender, lets CopyFrom read the record into it and files it
 * under its packed key; bid records reach AddParticipantCode, which stores the entries in one
 * array and chains those of one participant on one lot. Both indexes hold positions, not pointers,
 * so each is cleared together with its array. Additions reserve memory before they change
 * anything, and a shortage comes back as false or null, not as an exception.
 */
#include "auction/tender.h"

#include "auction/record_field.h"

#include <cstring>
#include <new>

namespace {

// Bulk tender record (type 2).
enum : size_t
{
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
enum : size_t
{
    kBidEntryStart = 8
};

} // namespace

// The key fields and the room mask are set only here, because the array's index is built on the
// key; the other record fields are left to UpdateFromBulk.
void CTender::CopyFrom(const BYTE* record, WORD roomMask)
{
    Destroy();
    m_modality = record[kTenderModality];
    m_offerer = ReadAt<int32_t>(record, kTenderOfferer);
    m_year = record[kTenderYear];
    m_number = ReadAt<WORD>(record, kTenderNumber);
    m_roomMask = roomMask;
    m_zero = 0;
    UpdateFromBulk(record);
}

void CTender::UpdateFromBulk(const BYTE* record)
{
    m_kept = ReadAt<int32_t>(record, kTenderKept);
    m_auctioneerToken = ReadAt<int32_t>(record, kTenderAuctioneer);
    m_namesPublished = record[kTenderNamesPublished];
    m_classificationOption = record[kTenderClassification];
    m_defenceOption = record[kTenderDefence];
    std::memcpy(m_shortName, record + kTenderShortName, kShortNameLength);
    // Ends a name that fills all 11 bytes.
    m_shortName[kShortNameLength] = '\0';
    m_keptByte = record[kTenderKeptByte];
    m_keptDouble = ReadAt<double>(record, kTenderKeptDouble);
}

void CTender::Destroy()
{
    m_lots.RemoveAll();
    m_codes.clear();
    m_codeIndex.Clear();
}

bool CTender::AddParticipantCode(const BYTE* record)
{
    CParticipantCode entry;
    std::memcpy(&entry, record + kBidEntryStart, sizeof(entry));
    std::memset(entry.reserved, 0, sizeof(entry.reserved));
    // A bid sent again for the same lot, item and participant: its entry is
    // the one the bid updated, not a second one.
    const uint32_t known = FindCodeIndex(entry.lot, entry.item, entry.keyLow, entry.keyHigh);
    if (known != kNoCode)
    {
        // Only the entry is replaced; next and last stay, so the chain keeps its order.
        m_codes[known].code = entry;
        return true;
    }
    const uint32_t index = static_cast<uint32_t>(m_codes.size());
    const CodeKey key{entry.lot, PackParticipant(entry.keyLow, entry.keyHigh)};
    // Make room first, so that nothing changes when memory runs out.
    try
    {
        m_codes.ReserveOneMore();
        // Insert gives back the position already stored for the key, if there is one. With items
        // 1, 2 and 3 of a lot at positions 0, 1 and 2, the third insert returns 0; slot 1 then
        // gets next 2 and slot 0 gets last 2.
        const uint32_t first = m_codeIndex.Insert(key, index);
        if (first != index)
        {
            // Append to the participant's chain on this lot.
            m_codes[m_codes[first].last].next = index;
            m_codes[first].last = index;
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_codes.push_back(CodeSlot{entry, kNoCode, index}); // cannot fail: room reserved above
    return true;
}

uint32_t CTender::FindCodeIndex(WORD lot, WORD item, int32_t low, int32_t high) const
{
    const uint32_t first = m_codeIndex.Find(CodeKey{lot, PackParticipant(low, high)});
    if (first == m_codeIndex.kNone)
        return kNoCode;
    // The index leads to the participant's first entry on the lot; the item is matched by walking
    // the chain.
    for (uint32_t i = first; i != kNoCode; i = m_codes[i].next)
        if (m_codes[i].code.item == item)
            return i;
    return kNoCode;
}

const CParticipantCode* CTender::FindParticipantCode(WORD lot, WORD item, int32_t low, int32_t high) const
{
    const uint32_t i = FindCodeIndex(lot, item, low, high);
    return i != kNoCode ? &m_codes[i].code : nullptr;
}

const CParticipantCode* CTender::FindParticipantCodeOnLot(WORD lot, int32_t low, int32_t high) const
{
    const uint32_t first = m_codeIndex.Find(CodeKey{lot, PackParticipant(low, high)});
    return first != m_codeIndex.kNone ? &m_codes[first].code : nullptr;
}

CTender* CTenderArray::Find(const CTenderKey& key) const
{
    const uint32_t position = m_index.Find(key.Pack());
    return position != m_index.kNone ? m_tenders[position].get() : nullptr;
}

CTender* CTenderArray::Find(BYTE modality, int32_t offerer, BYTE year, WORD number) const
{
    return Find(CTenderKey(modality, offerer, year, number));
}

CTender* CTenderArray::AddFromBulk(const BYTE* record, WORD roomMask)
{
    std::unique_ptr<CTender> tender;
    try
    {
        tender.reset(new CTender);
        tender->CopyFrom(record, roomMask);
        // Room is made before the index insert: an insert followed by a failed push_back would
        // leave the key pointing past the end.
        if (m_tenders.size() == m_tenders.capacity())
            m_tenders.reserve(m_tenders.empty() ? 8 : m_tenders.size() * 2);
        // Keeps the first tender of a key.
        m_index.Insert(tender->GetKey().Pack(), static_cast<uint32_t>(m_tenders.size()));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    CTender* raw = tender.get();
    m_tenders.push_back(std::move(tender)); // cannot fail: room reserved above
    return raw;
}

void CTenderArray::RemoveAll()
{
    m_index.Clear();
    m_tenders.clear();
}
