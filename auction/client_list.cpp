/*
 * Keeps client records in arrival order in two parallel arrays, with a hash index that turns a
 * packed participant key into a position. Lookups go through the index, and Put overwrites what it
 * finds or falls back to Add.
 */
#include "auction/client_list.h"

#include <cstring>
#include <new>

const CClientRecord* CClientList::Find(int32_t low, int32_t high) const
{
    const uint32_t position = m_index.Find(PackParticipant(low, high));
    return position != m_index.kNone ? &m_records[position] : nullptr;
}

bool CClientList::Lookup(int32_t low, int32_t high, CClientRecord* out) const
{
    const CClientRecord* found = Find(low, high);
    if (out != nullptr)
    {
        if (found != nullptr)
            std::memcpy(out, found, sizeof(CClientRecord));
        else
            std::memset(out, 0, sizeof(CClientRecord));
    }
    return found != nullptr;
}

bool CClientList::Add(int32_t low, int32_t high, const CClientRecord& record)
{
    // Make room first: once both arrays have space and the index has its
    // entry, the appends below cannot fail, so a failure leaves no trace.
    try
    {
        const size_t n = m_records.size();
        // Either array may be the full one: when the second reserve throws, the records have grown
        // but the keys have not.
        if (n == m_records.capacity() || n == m_keys.capacity())
        {
            const size_t grown = n < 8 ? 8 : n * 2;
            m_records.reserve(grown);
            m_keys.reserve(grown);
        }
        // Goes after the reserves: if one of them threw later, the key would point at a position
        // without a record.
        m_index.Insert(PackParticipant(low, high), static_cast<uint32_t>(n)); // keeps the first record of a key
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_keys.push_back(Key{low, high});
    m_records.push_back(record);
    m_records.back().name[sizeof(record.name) - 1] = '\0';
    return true;
}

void CClientList::RemoveAll()
{
    // All three go together, or the index would keep positions past the end.
    m_keys.clear();
    m_records.clear();
    m_index.Clear();
}

bool CClientList::Put(int32_t low, int32_t high, const CClientRecord& record)
{
    const uint32_t position = m_index.Find(PackParticipant(low, high));
    if (position == m_index.kNone)
        return Add(low, high, record);
    CClientRecord& kept = m_records[position];
    // Position and key stay as they were, so m_keys and the index need no change.
    kept = record;
    kept.name[sizeof(kept.name) - 1] = '\0';
    return true;
}
