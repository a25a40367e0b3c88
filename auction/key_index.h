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

// Zeroed memory for a hash index's slots, and its release. Large tables
// are committed pages the system zeroes as they are first touched, so a
// table of millions of slots is not written whole when it is made. Throws
// std::bad_alloc.
void* AllocateZeroedTable(size_t bytes);
void FreeZeroedTable(void* table, size_t bytes);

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
        kMaxReseeds = 8,
        // Slots of the outgrown table moved into the new one at each insert
        // (see Reserve).
        kMovesPerInsert = 4
    };

    CKeyIndex() = default;
    ~CKeyIndex() { Clear(); }
    CKeyIndex(const CKeyIndex&) = delete;
    CKeyIndex& operator=(const CKeyIndex&) = delete;

    size_t GetCount() const { return m_count; }
    // Keys that fit before the index must grow.
    size_t GetLimit() const { return m_limit; }
    // Slots inserts probed in all, and seeds drawn again: what the keys'
    // spread costs (tests hold them to a count per key).
    size_t GetInsertProbes() const { return m_insertProbes; }
    size_t GetReseeds() const { return m_reseeds; }

    // Makes room for `count` keys in all, so that inserting up to that many
    // cannot fail. Throws std::bad_alloc, leaving the index as it was.
    // Growing makes a table twice as large and moves the keys into it a few
    // slots at each insert that follows (both tables are asked meanwhile):
    // no insert moves them all (a table of a million keys took half a
    // second to move, with the window waiting).
    void Reserve(size_t count)
    {
        if (count <= m_limit)
            return;
        size_t capacity = m_table.capacity != 0 ? m_table.capacity : kMinCapacity;
        while (capacity / 2 < count) // load factor at most 1/2
            capacity *= 2;
        const Table fresh = NewTable(capacity); // may throw; nothing changed yet
        FinishMoving();
        m_old = m_table;
        m_moved = 0;
        m_table = fresh;
        m_limit = capacity / 2;
        if (m_count == 0)
            m_seed = NewHashSeed();
        if (m_old.capacity == 0)
            m_old = Table();
    }

    // The position stored for the key, or kNone.
    uint32_t Find(const Key& key) const
    {
        const uint32_t found = FindIn(m_table, key);
        return found != kNone || m_old.entries == nullptr ? found : FindIn(m_old, key);
    }

    // Stores the position for the key unless the key already has one.
    // Returns the position now stored for the key. Throws std::bad_alloc
    // (index unchanged) when it has to grow and cannot; never after a
    // Reserve that covers this insert.
    uint32_t Insert(const Key& key, uint32_t position)
    {
        Reserve(m_count + 1);
        if (m_old.entries != nullptr)
        {
            const uint32_t known = FindIn(m_old, key);
            if (known != kNone)
                return known;
            MoveSome(kMovesPerInsert);
        }
        size_t probes = 0;
        bool added = false;
        const uint32_t stored = Place(m_table, key, position, probes, added);
        if (added)
            ++m_count;
        m_insertProbes += probes;
        if (probes > kMaxProbe && m_reseeds < kMaxReseeds)
        {
            // A pile-up: the same keys under another seed. Without the
            // memory for it the index stays as it is (still right).
            ++m_reseeds;
            try
            {
                Reseed();
            }
            catch (const std::bad_alloc&)
            {}
        }
        return stored;
    }

    void Clear()
    {
        FreeTable(m_table);
        FreeTable(m_old);
        m_table = m_old = Table();
        m_limit = m_count = m_moved = 0;
    }

private:
    struct Entry
    {
        Key key;
        uint32_t stored; // position + 1; 0: an empty slot (tables start zeroed)
    };
    struct Table
    {
        Entry* entries = nullptr;
        size_t capacity = 0; // a power of two, or 0
    };
    enum : size_t
    {
        kMinCapacity = 16
    };

    static Table NewTable(size_t capacity)
    {
        Table table;
        table.entries = static_cast<Entry*>(AllocateZeroedTable(capacity * sizeof(Entry)));
        table.capacity = capacity;
        return table;
    }
    static void FreeTable(const Table& table)
    {
        if (table.entries != nullptr)
            FreeZeroedTable(table.entries, table.capacity * sizeof(Entry));
    }

    size_t SlotOf(const Table& table, const Key& key) const
    {
        return static_cast<size_t>(Hash()(key, m_seed)) & (table.capacity - 1);
    }

    uint32_t FindIn(const Table& table, const Key& key) const
    {
        if (table.capacity == 0)
            return kNone;
        for (size_t i = SlotOf(table, key);; i = (i + 1) & (table.capacity - 1))
        {
            const Entry& e = table.entries[i];
            if (e.stored == 0)
                return kNone;
            if (e.key == key)
                return e.stored - 1;
        }
    }

    uint32_t Place(const Table& table, const Key& key, uint32_t position, size_t& probes, bool& added)
    {
        for (size_t i = SlotOf(table, key);; i = (i + 1) & (table.capacity - 1), ++probes)
        {
            Entry& e = table.entries[i];
            if (e.stored == 0)
            {
                e.key = key;
                e.stored = position + 1;
                added = true;
                return position;
            }
            if (e.key == key)
                return e.stored - 1;
        }
    }

    // Moves the next `slots` slots of the outgrown table; frees it after its
    // last one.
    void MoveSome(size_t slots)
    {
        for (; slots > 0 && m_moved < m_old.capacity; --slots, ++m_moved)
        {
            const Entry& e = m_old.entries[m_moved];
            if (e.stored != 0)
            {
                size_t probes = 0;
                bool added = false;
                Place(m_table, e.key, e.stored - 1, probes, added);
            }
        }
        if (m_moved == m_old.capacity)
        {
            FreeTable(m_old);
            m_old = Table();
        }
    }
    void FinishMoving()
    {
        if (m_old.entries != nullptr)
            MoveSome(m_old.capacity);
    }

    // Every key placed again under a new seed.
    void Reseed()
    {
        const Table fresh = NewTable(m_table.capacity); // may throw; nothing changed yet
        FinishMoving();
        const Table old = m_table;
        m_table = fresh;
        m_seed = NewHashSeed();
        for (size_t i = 0; i < old.capacity; ++i)
        {
            const Entry& e = old.entries[i];
            if (e.stored != 0)
            {
                size_t probes = 0;
                bool added = false;
                Place(m_table, e.key, e.stored - 1, probes, added);
            }
        }
        FreeTable(old);
    }

    Table m_table;
    Table m_old;        // the outgrown table while its keys are moved
    size_t m_moved = 0; // its slots moved so far
    size_t m_limit = 0; // keys that fit before the index must grow
    size_t m_count = 0; // keys in both tables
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
