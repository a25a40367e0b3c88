// The logged-in broker's clients, on whose behalf bids are placed. The client
// windows own the list; the session core looks clients up and adds the ones
// the bulk transfer names. Records are 272 bytes (name, key, one number, the
// rest zero), kept in arrival order, with a hash index by participant key
// (keyed: a server cannot choose keys that share its slots).
#pragma once

#include "framework/platform.h"
#include "auction/key_index.h"
#include "auction/tender_key.h"

#include <vector>

#pragma pack(push, 1)
struct CClientRecord
{
    char name[64];      // 0   NUL-terminated
    int32_t keyLow;     // 64  participant key
    int32_t keyHigh;    // 68
    int32_t value;      // 72  a further number from the bulk record
    BYTE reserved[196]; // 76  zero
};
#pragma pack(pop)
static_assert(sizeof(CClientRecord) == 272, "client record is 272 bytes");

class CClientList
{
public:
    CClientList() = default;
    CClientList(const CClientList&) = delete;
    CClientList& operator=(const CClientList&) = delete;

    // Copies the record of the key into *out and returns true, or zeroes *out
    // and returns false.
    bool Lookup(int32_t low, int32_t high, CClientRecord* out) const;
    // The stored record of the key, or null. Valid until the list changes.
    const CClientRecord* Find(int32_t low, int32_t high) const;
    // Appends key and record (the record's name is terminated on the way in).
    // False, and the list unchanged, when memory runs out.
    bool Add(int32_t low, int32_t high, const CClientRecord& record);
    bool Contains(int32_t low, int32_t high) const { return Find(low, high) != nullptr; }
    // The record of a key already in the list is replaced (name and number
    // from the new one); another key is appended as by Add.
    bool Put(int32_t low, int32_t high, const CClientRecord& record);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    const CClientRecord& GetAt(int i) const { return m_records[static_cast<size_t>(i)]; }
    int32_t GetKeyLow(int i) const { return m_keys[static_cast<size_t>(i)].low; }
    int32_t GetKeyHigh(int i) const { return m_keys[static_cast<size_t>(i)].high; }
    void RemoveAll();

private:
    struct Key
    {
        int32_t low;
        int32_t high;
    };
    std::vector<Key> m_keys; // parallel to m_records
    std::vector<CClientRecord> m_records;
    CKeyIndex<uint64_t, CPackedKeyHash> m_index; // packed key -> first record with it
};
