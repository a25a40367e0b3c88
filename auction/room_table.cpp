/*
 * Keeps the chosen rooms and finds the tender or lot that a server record addresses.
 * CreateFromMask fills the slots and the lookups read them. The table owns the rooms, so a CRoom
 * pointer from it dies with DestroyAll or when that room is replaced.
 */
#include "auction/room_table.h"

#include "auction/server_message.h"

#include <cstring>
#include <new>

bool CRoomTable::CreateFromMask(WORD mask, const CRoomListEntry* entries)
{
    for (int n = 0; n < kRoomCount; ++n)
    {
        if ((mask & (1u << n)) == 0)
            continue;
        // The room-list name is terminated within its 51 bytes, whatever the server sent.
        char name[sizeof(CRoomListEntry::name) + 1] = {};
        if (entries != nullptr)
            std::memcpy(name, entries[n].name, sizeof(entries[n].name));
        try
        {
            // The new room is built before the old one goes, so running out of memory leaves this
            // slot as it was.
            m_rooms[n].reset(new CRoom(static_cast<WORD>(n), name));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    return true;
}

CRoom* CRoomTable::GetByMask(WORD mask) const
{
    int n = 0;
    // Mask 0x0005 gives room 2. Bit 0 needs no test, since n already starts at 0.
    for (int bit = kRoomCount - 1; bit > 0; --bit)
    {
        if (mask & (1u << bit))
        {
            n = bit;
            break;
        }
    }
    return m_rooms[n].get();
}

CTender* CRoomTable::FindTender(const CTenderKey& key) const
{
    for (const auto& room : m_rooms)
    {
        if (room)
        {
            if (CTender* tender = room->GetTenders().Find(key))
                return tender;
        }
    }
    return nullptr;
}

CTender* CRoomTable::FindTender(BYTE modality, int32_t offerer, BYTE year, WORD number) const
{
    return FindTender(CTenderKey(modality, offerer, year, number));
}

CLot* CRoomTable::FindLot(const CServerMessage& record, int* index, CTender** tenderOut) const
{
    // Both outputs are set before the first return, so a missing tender gives -1 and null; a
    // tender found without the lot is still reported.
    if (index != nullptr)
        *index = -1;
    if (tenderOut != nullptr)
        *tenderOut = nullptr;
    CTender* tender = FindTender(CTenderKey::FromMessage(record));
    if (tender == nullptr)
        return nullptr;
    if (tenderOut != nullptr)
        *tenderOut = tender;
    const int i = tender->GetLots().FindByFrame(record);
    if (index != nullptr)
        *index = i;
    return tender->GetLots().GetAt(i);
}

void CRoomTable::DestroyAll()
{
    for (auto& room : m_rooms)
        room.reset();
}
