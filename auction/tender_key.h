// The key of a tender notice (modality, offerer, year - 1900, tender number)
// and of a lot (tender key, lot number, item number), packed into integers
// for the model's hash indexes.
#pragma once

#include "framework/platform.h"
#include "auction/key_index.h"
#include "auction/server_message.h"

#include <cstddef>

struct CTenderKey
{
    BYTE modality = 0;
    int32_t offerer = 0;
    BYTE year = 0;   // year - 1900
    WORD number = 0; // tender number ("Edt")

    CTenderKey() = default;
    CTenderKey(BYTE m, int32_t o, BYTE y, WORD n) : modality(m), offerer(o), year(y), number(n) {}
    // The key in bytes 22..29 of a record.
    static CTenderKey FromMessage(const CServerMessage& record)
    {
        return CTenderKey(record.GetModality(), record.GetOfferer(), record.GetYear(), record.GetTenderNumber());
    }

    // modality | year | number | offerer in one 64-bit number (one-to-one).
    uint64_t Pack() const
    {
        return (static_cast<uint64_t>(modality) << 56) | (static_cast<uint64_t>(year) << 48) |
               (static_cast<uint64_t>(number) << 32) | static_cast<uint32_t>(offerer);
    }
    bool operator==(const CTenderKey& o) const
    {
        return modality == o.modality && offerer == o.offerer && year == o.year && number == o.number;
    }
    bool operator!=(const CTenderKey& o) const { return !(*this == o); }
};

// Lot and item number within a tender, as one 32-bit number.
inline uint32_t PackLotItem(WORD lot, WORD item)
{
    return (static_cast<uint32_t>(lot) << 16) | item;
}

// A participant key (document number halves) as one 64-bit number.
inline uint64_t PackParticipant(int32_t low, int32_t high)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
}

// The keyed hash of the packed keys above (see CKeyIndex: the seed is the
// index's own, so a server cannot choose keys that share slots).
struct CPackedKeyHash
{
    size_t operator()(uint64_t k, uint64_t seed) const { return static_cast<size_t>(SeededHash64(k, seed)); }
};
