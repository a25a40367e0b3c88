// A flat hash index from a small key to a position in an array: open
// addressing with linear probing in one block, no allocation per entry. It
// keeps the first position stored for a key (a later insert of the same key
// is ignored), which is what the model's "first lot / first tender with this
// key" lookups need. Entries are never removed one by one; Clear empties it.
//
// Keys come from the server, which may choose them. So the hash is keyed:
// each index draws its own random seed (NewHashSeed), and a key set that
// still piles up (an insert that probes more than kMaxProbe slots) makes the
// index draw a new seed and place every key again, a few times at most. A
// fixed hash let a server put 80,000 participants in one run of slots (each
// insert then walked the run: 16 s instead of 0.27 s).
//
// The slot is the hash's low bits, so Hash(key, seed) must mix well into
// them. A hash may keep neighbouring keys in neighbouring slots on purpose
// (see CGroupedKeyHash): keys that arrive in order then share cache lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// A fresh random seed for a keyed hash: the process's random base (from the
// system's random source, drawn once) mixed with a count of the seeds given.
uint64_t NewHashSeed();

// The 64-bit finaliser of a well-known mixer: every input bit reaches every
// output bit (a bijection).
inline uint64_t MixBits64(uint64_t k)
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// A 64-bit key hashed under a seed: two rounds of the mixer around the
// seed's halves, so that which keys share low bits depends on the seed.
inline uint64_t SeededHash64(uint64_t key, uint64_t seed)
{
    return MixBits64(MixBits64(key ^ seed) + (seed >> 32 | seed << 32));
}

template <typename Key, typename Hash>
class CKeyIndex
{
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu; // "not found"; never a stored position
    enum : size_t
    {
        // An insert that probes more slots than this draws a new seed. At a
        // load of at most 1/2 random keys come nowhere near it.
        kMaxProbe = 96,
        // New seeds an index may draw in its life; past them it keeps the
        // long runs (slower, never wrong).
        kMaxReseeds = 8
    };

    CKeyIndex() = default;
    CKeyIndex(const CKeyIndex&) = delete;
    CKeyIndex& operator=(const CKeyIndex&) = delete;

    size_t GetCount() const { return m_count; }
    // Slots inserts probed in all, and seeds drawn again: what the keys'
    // spread costs (tests hold them to a count per key).
    size_t GetInsertProbes() const { return m_insertProbes; }
    size_t GetReseeds() const { return m_reseeds; }

    // Makes room for `count` keys in all, so that inserting up to that many
    // cannot fail. Throws std::bad_alloc, leaving the index as it was.
    void Reserve(size_t count)
    {
        if (count <= m_limit)
            return;
        size_t capacity = m_capacity != 0 ? m_capacity : kMinCapacity;
        while (capacity / 2 < count) // load factor at most 1/2
            capacity *= 2;
        Rehash(capacity, m_capacity != 0 ? m_seed : NewHashSeed());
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
        size_t probes = 0;
        const uint32_t stored = Place(key, position, probes);
        m_insertProbes += probes;
        if (probes > kMaxProbe && m_reseeds < kMaxReseeds)
        {
            // A pile-up: the same keys under another seed. Without the
            // memory for it the index stays as it is (still right).
            ++m_reseeds;
            try
            {
                Rehash(m_capacity, NewHashSeed());
            }
            catch (const std::bad_alloc&)
            {}
        }
        return stored;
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

    size_t SlotOf(const Key& key) const { return static_cast<size_t>(Hash()(key, m_seed)) & (m_capacity - 1); }

    uint32_t Place(const Key& key, uint32_t position, size_t& probes)
    {
        for (size_t i = SlotOf(key);; i = (i + 1) & (m_capacity - 1), ++probes)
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

    void Rehash(size_t capacity, uint64_t seed)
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
        m_seed = seed;
        size_t probes = 0;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].position != kNone)
                Place(old[i].key, old[i].position, probes);
    }

    std::unique_ptr<Entry[]> m_entries;
    size_t m_capacity = 0; // a power of two, or 0
    size_t m_limit = 0;    // keys that fit before the index must grow
    size_t m_count = 0;
    uint64_t m_seed = 0;
    size_t m_insertProbes = 0;
    size_t m_reseeds = 0;
};

// Hash of a 32-bit key under a seed.
struct CSmallKeyHash
{
    size_t operator()(uint32_t key, uint64_t seed) const { return static_cast<size_t>(SeededHash64(key, seed)); }
};

// Hash of a 32-bit key that keeps runs of 8 neighbouring keys (the items of
// one lot, or consecutive lot numbers) in 8 neighbouring slots and spreads
// the runs: a bulk transfer, which sends lots in order, then touches one
// cache line per run instead of one per key. Runs of 8 are short enough not
// to let linear probing cluster whatever keys the server sends.
struct CGroupedKeyHash
{
    size_t operator()(uint32_t key, uint64_t seed) const { return (CSmallKeyHash()(key >> 3, seed) << 3) | (key & 7u); }
};
