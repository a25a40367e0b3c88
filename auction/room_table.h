// The rooms the user chose: 16 entries, indexed by room number, which is also
// the room's bit in the 16-bit room mask.
#pragma once

#include "framework/platform.h"
#include "auction/room.h"

#include <memory>

// One record of the room list the server sends before the room choice
// (54 bytes: bytes 4..57 of a type-6 record, the last byte then set to 1).
#pragma pack(push, 1)
struct CRoomListEntry
{
    WORD number;    // 0
    char name[51];  // 2  NUL-terminated
    BYTE available; // 53
};
#pragma pack(pop)
static_assert(sizeof(CRoomListEntry) == 54, "room-list record is 54 bytes");

class CRoomTable
{
public:
    enum
    {
        kRoomCount = 16
    };

    CRoomTable() = default;
    CRoomTable(const CRoomTable&) = delete;
    CRoomTable& operator=(const CRoomTable&) = delete;

    // For every bit n set in the mask, creates room n named after room-list
    // record n (an existing room n is replaced). entries: 16 records, or null
    // for rooms without names. False when memory ran out (rooms created so
    // far stay).
    bool CreateFromMask(WORD mask, const CRoomListEntry* entries);
    // The room at the highest set bit of the mask (entry 0 for 0 and 1); may be null.
    CRoom* GetByMask(WORD mask) const;
    CRoom* GetAt(int n) const { return n >= 0 && n < kRoomCount ? m_rooms[n].get() : nullptr; }
    // The first tender with the key in rooms 0..15, or null.
    CTender* FindTender(BYTE modality, int32_t offerer, BYTE year, WORD number) const;
    CTender* FindTender(const CTenderKey& key) const;
    // The tender and lot a record addresses (bytes 22..33); null when either
    // is missing. *index gets the lot's index in its tender, *tender the tender.
    CLot* FindLot(const CServerMessage& record, int* index = nullptr, CTender** tender = nullptr) const;
    void DestroyAll();

private:
    std::unique_ptr<CRoom> m_rooms[kRoomCount];
};
