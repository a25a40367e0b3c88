// A flat hash index from a small key to a position in an array: open
// addressing with linear probing in one block, no allocation per entry. It
// keeps the first position stored for a key (a later insert of the same key
// is ignored), which is what the model's "first lot / first tender with this
// key" lookups need. Entries are never removed one by one; Clear empties it.
//
// The slot is the hash's low bits, so Hash(key) must mix well into them.
// A hash may keep neighbouring keys in neighbouring slots on purpose (see
// CGroupedKeyHash): keys that arrive in order then share cache lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

template <typename Key, typename Hash>
class CKeyIndex
{
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu; // "not found"; never a stored position

    CKeyIndex() = default;
    CKeyIndex(const CKeyIndex&) = delete;
    CKeyIndex& operator=(const CKeyIndex&) = delete;

    size_t GetCount() const { return m_count; }

    // Makes room for `count` keys in all, so that inserting up to that many
    // cannot fail. Throws std::bad_alloc, leaving the index as it was.
    void Reserve(size_t count)
    {
        if (count <= m_limit)
            return;
        size_t capacity = m_capacity != 0 ? m_capacity : kMinCapacity;
        while (capacity / 2 < count) // load factor at most 1/2
            capacity *= 2;
        Rehash(capacity);
    }

    // The position stored for the key, or kNone.
    uint32_t Find(const Key& key) const
    {
        if (m_count == 0)
            return kNone;
        for (size_t i = SlotOf(key);; i = (i + 1) & (m_capacity - 1))
        {
            const Entry& e = m_entries[i];
            if (e.position == kNone)
                return kNone;
            if (e.key == key)
                return e.position;
        }
    }

    // Stores the position for the key unless the key already has one.
    // Returns the position now stored for the key. Throws std::bad_alloc
    // (index unchanged) when it has to grow and cannot; never after a
    // Reserve that covers this insert.
    uint32_t Insert(const Key& key, uint32_t position)
    {
        Reserve(m_count + 1);
        return Place(key, position);
    }

    void Clear()
    {
        m_entries.reset();
        m_capacity = m_limit = m_count = 0;
    }

private:
    struct Entry
    {
        Key key;
        uint32_t position;
    };
    enum : size_t
    {
        kMinCapacity = 16
    };

    size_t SlotOf(const Key& key) const { return static_cast<size_t>(Hash()(key)) & (m_capacity - 1); }

    uint32_t Place(const Key& key, uint32_t position)
    {
        for (size_t i = SlotOf(key);; i = (i + 1) & (m_capacity - 1))
        {
            Entry& e = m_entries[i];
            if (e.position == kNone)
            {
                e.key = key;
                e.position = position;
                ++m_count;
                return position;
            }
            if (e.key == key)
                return e.position;
        }
    }

    void Rehash(size_t capacity)
    {
        std::unique_ptr<Entry[]> entries(new Entry[capacity]); // may throw; nothing changed yet
        for (size_t i = 0; i < capacity; ++i)
            entries[i].position = kNone;
        std::unique_ptr<Entry[]> old = std::move(m_entries);
        const size_t oldCapacity = m_capacity;
        m_entries = std::move(entries);
        m_capacity = capacity;
        m_limit = capacity / 2;
        m_count = 0;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].position != kNone)
                Place(old[i].key, old[i].position);
    }

    std::unique_ptr<Entry[]> m_entries;
    size_t m_capacity = 0; // a power of two, or 0
    size_t m_limit = 0;    // keys that fit before the index must grow
    size_t m_count = 0;
};

// Hash of a 32-bit key: multiplicative, with the well-mixed high half folded
// into the low bits the index uses.
struct CSmallKeyHash
{
    size_t operator()(uint32_t key) const
    {
        const uint32_t h = key * 0x9E3779B1u;
        return static_cast<size_t>(h ^ (h >> 16));
    }
};

// Hash of a 32-bit key that keeps runs of 8 neighbouring keys (the items of
// one lot, or consecutive lot numbers) in 8 neighbouring slots and spreads
// the runs: a bulk transfer, which sends lots in order, then touches one
// cache line per run instead of one per key. Runs of 8 are short enough not
// to let linear probing cluster whatever keys the server sends.
struct CGroupedKeyHash
{
    size_t operator()(uint32_t key) const { return (CSmallKeyHash()(key >> 3) << 3) | (key & 7u); }
};
