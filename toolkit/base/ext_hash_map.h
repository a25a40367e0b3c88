// CExtHashMapT: the toolkit's chained hash map. Buckets of singly linked
// associations, the bucket table made at the first insertion (17 buckets
// unless InitHashTable says otherwise before), the associations taken from
// blocks (the framework's CPlex chain) through a free list. A map that loses
// its last association frees all its memory and starts again at its first
// table size.
//
// The table grows with the map: when the count passes the number of buckets
// the table doubles, so a lookup walks about one association whatever the
// count (a grid's sparse provider keeps a million cells in one map). Bucket
// b of the old table splits into buckets b and b + old size in their old
// order, so each bucket still lists its associations newest first.
//
// The hash spreads neighbouring keys: each 32-bit half of the key's value
// (integers and pointers; a key of 32 bits or less has a zero high half)
// goes through one step of the Park-Miller minimal standard generator, and
// the low half's result is combined by XOR with the high half's rotated by
// 16 bits; the bucket is that modulo the table size. Without the rotation
// the two halves would weigh alike: (c, r) and (r, c) would always share a
// bucket and every cell of a grid's diagonal would fall into bucket 0. Iteration visits the buckets in index order, each from its most
// recent association; no caller may rely on more of the order than that.
#pragma once

#include "framework/framework.h"

#include <cstdlib>
#include <new>
#include <type_traits>

// Whether a key or value type has an archive form in a hash map.
template <class T>
struct ext_hash_map_archivable_t
    : std::integral_constant<bool, std::is_same<T, CString>::value || std::is_same<T, HWND>::value ||
                                       (!std::is_pointer<T>::value && std::is_trivially_copyable<T>::value)>
{};

// The archive operation of a hash map: Serialize for maps whose keys and
// values have an archive form; for the others it is deleted (pointers mean
// nothing when read back).
template <class MAP, bool bArchivable>
class CExtHashMapArchiveT : public CObject
{
public:
    void Serialize(CArchive& ar) override { static_cast<MAP*>(this)->SerializeAssociations(ar); }
};

template <class MAP>
class CExtHashMapArchiveT<MAP, false> : public CObject
{
public:
    void Serialize(CArchive& ar, int nNoArchiveFormForPointers = 0) = delete;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CExtHashMapT
    : public CExtHashMapArchiveT<CExtHashMapT<KEY, ARG_KEY, VALUE, ARG_VALUE>,
                                 ext_hash_map_archivable_t<KEY>::value && ext_hash_map_archivable_t<VALUE>::value>
{
public:
    struct CAssoc
    {
        CAssoc* pNext;
        UINT nHashBucket; // kept for iteration
        KEY key;
        VALUE value;
    };

    explicit CExtHashMapT(INT_PTR nBlockSize = 10)
        : m_pHashTable(nullptr), m_pFreeList(nullptr), m_nHashTableSize(17), m_nCount(0), m_pBlocks(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10), m_nFirstTableSize(17), m_nTableReciprocal(0)
    {
        SetTableSize(17);
    }
    ~CExtHashMapT() override { RemoveAll(); }
    CExtHashMapT(const CExtHashMapT&) = delete;
    CExtHashMapT& operator=(const CExtHashMapT&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // The number of buckets of the next table (ignored while one exists);
    // it grows from there with the count.
    void InitHashTable(UINT nHashSize)
    {
        if (m_pHashTable == nullptr && nHashSize > 0)
            SetTableSize(m_nFirstTableSize = nHashSize);
    }

    // Copies the key's value; false when the key is absent. Never allocates.
    bool Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = FindAssoc(key);
        if (pAssoc == nullptr)
            return false;
        rValue = pAssoc->value;
        return true;
    }
    // The key's value; a new association with a zero value when absent.
    VALUE& operator[](ARG_KEY key)
    {
        CAssoc* pAssoc = FindAssoc(key);
        if (pAssoc != nullptr)
            return pAssoc->value;
        if (m_pHashTable == nullptr)
        {
            m_pHashTable = static_cast<CAssoc**>(std::calloc(m_nHashTableSize, sizeof(CAssoc*)));
            if (m_pHashTable == nullptr)
                AfxThrowMemoryException();
        }
        pAssoc = NewAssoc(key);
        pAssoc->nHashBucket = BucketOf(key);
        pAssoc->pNext = m_pHashTable[pAssoc->nHashBucket];
        m_pHashTable[pAssoc->nHashBucket] = pAssoc;
        if (static_cast<UINT_PTR>(m_nCount) > m_nHashTableSize)
            Grow();
        return pAssoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // False when the key is absent; the last removal frees everything.
    bool RemoveKey(ARG_KEY key)
    {
        if (m_pHashTable == nullptr)
            return false;
        for (CAssoc** ppAssoc = &m_pHashTable[BucketOf(key)]; *ppAssoc != nullptr; ppAssoc = &(*ppAssoc)->pNext)
        {
            CAssoc* pAssoc = *ppAssoc;
            if (!(pAssoc->key == key))
                continue;
            *ppAssoc = pAssoc->pNext;
            pAssoc->key.~KEY();
            pAssoc->value.~VALUE();
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
            if (--m_nCount == 0)
                RemoveAll();
            return true;
        }
        return false;
    }
    // Frees the table and every block.
    void RemoveAll()
    {
        if (m_pHashTable != nullptr)
        {
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
                for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
                {
                    pAssoc->key.~KEY();
                    pAssoc->value.~VALUE();
                }
            std::free(m_pHashTable);
            m_pHashTable = nullptr;
        }
        SetTableSize(m_nFirstTableSize);
        m_nCount = 0;
        m_pFreeList = nullptr;
        if (m_pBlocks != nullptr)
            m_pBlocks->FreeDataChain();
        m_pBlocks = nullptr;
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // The association at the position, which moves on (nullptr after the
    // last one).
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        if (rPosition == nullptr || m_pHashTable == nullptr)
            AfxThrowInvalidArgException();
        const CAssoc* pAssoc =
            rPosition == BEFORE_START_POSITION ? FirstAssoc(0) : reinterpret_cast<const CAssoc*>(rPosition);
        if (pAssoc == nullptr)
            AfxThrowInvalidArgException();
        const CAssoc* pNext = pAssoc->pNext != nullptr ? pAssoc->pNext : FirstAssoc(pAssoc->nHashBucket + 1);
        rPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(pNext));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    // The association count (the archive's count form), then each key and
    // value in iteration order: strings in the archive's string form,
    // window handles as 32-bit numbers (handles are 32-bit values on both
    // builds), other plain values as their bytes. Loading is all or
    // nothing: the pairs are read into a map of their own, and only when
    // all of them are in are they entered with operator[] (a key read twice
    // keeps its last value); a short archive raises the archive exception
    // and leaves the map as it was. The count is not taken for an
    // allocation. A map of other pointers has no archive form: Serialize is
    // deleted for it, so asking for one does not compile.
    void SerializeAssociations(CArchive& ar)
    {
        if (ar.IsStoring())
        {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            for (POSITION pos = GetStartPosition(); pos != nullptr;)
            {
                KEY key;
                VALUE value;
                GetNextAssoc(pos, key, value);
                SerializeElement(ar, key);
                SerializeElement(ar, value);
            }
            return;
        }
        struct CRead
        {
            KEY key;
            VALUE value;
        };
        CArray<CRead, const CRead&> arrRead;
        for (DWORD_PTR nCount = ar.ReadCount(); nCount > 0; --nCount)
        {
            CRead read{};
            SerializeElement(ar, read.key);
            SerializeElement(ar, read.value);
            arrRead.Add(read);
        }
        for (INT_PTR i = 0; i < arrRead.GetSize(); ++i)
            (*this)[arrRead[i].key] = arrRead[i].value;
    }

    // The bucket of a key in a table of the current size.
    UINT BucketOf(ARG_KEY key) const { return ModuloTableSize(HashOf(key)); }

protected:
    typedef typename std::remove_cv<typename std::remove_reference<ARG_KEY>::type>::type key_value_t;

    // One step of the Park-Miller minimal standard generator (16807 modulo
    // 2^31 - 1, by Schrage's method within 31 bits).
    static UINT ParkMillerStep(UINT nValue)
    {
        const LONG nSeed = static_cast<LONG>(nValue % 2147483647u);
        LONG nNext = 16807 * (nSeed % 127773) - 2836 * (nSeed / 127773);
        if (nNext < 0)
            nNext += 2147483647;
        return static_cast<UINT>(nNext);
    }
    static UINT HashOf(ARG_KEY key)
    {
        ULONGLONG nKey = 0;
        if constexpr (std::is_pointer<key_value_t>::value)
            nKey = static_cast<ULONGLONG>(reinterpret_cast<UINT_PTR>(key));
        else
            nKey = static_cast<ULONGLONG>(key);
        const UINT nHigh = ParkMillerStep(static_cast<UINT>(nKey >> 32));
        return ParkMillerStep(static_cast<UINT>(nKey)) ^ ((nHigh << 16) | (nHigh >> 16));
    }
    // n modulo the table size. Where 128-bit products are cheap (x64) the
    // remainder comes from a multiplication by the size's kept reciprocal
    // (exact for every 32-bit n and size), which saves a division per
    // lookup.
    UINT ModuloTableSize(UINT n) const
    {
#if defined(__SIZEOF_INT128__)
        const ULONGLONG nLow = m_nTableReciprocal * n;
        return static_cast<UINT>((static_cast<unsigned __int128>(nLow) * m_nHashTableSize) >> 64);
#else
        return n % m_nHashTableSize;
#endif
    }
    void SetTableSize(UINT nSize)
    {
        m_nHashTableSize = nSize;
        m_nTableReciprocal = ~0ull / nSize + 1;
    }
    // Doubles the table (keeps the old one when the new cannot be made).
    void Grow()
    {
        const UINT nOldSize = m_nHashTableSize;
        if (nOldSize > 0x7FFFFFFFu / sizeof(CAssoc*) / 2)
            return;
        const UINT nNewSize = nOldSize * 2;
        CAssoc** pNewTable = static_cast<CAssoc**>(std::calloc(nNewSize, sizeof(CAssoc*)));
        if (pNewTable == nullptr)
            return;
        SetTableSize(nNewSize);
        for (UINT nBucket = 0; nBucket < nOldSize; ++nBucket)
        {
            // Appended at the tails, so the old order stays.
            CAssoc** ppTail[2] = {&pNewTable[nBucket], &pNewTable[nBucket + nOldSize]};
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;)
            {
                CAssoc* pNext = pAssoc->pNext;
                pAssoc->nHashBucket = BucketOf(pAssoc->key);
                CAssoc**& ppAt = ppTail[pAssoc->nHashBucket == nBucket ? 0 : 1];
                pAssoc->pNext = nullptr;
                *ppAt = pAssoc;
                ppAt = &pAssoc->pNext;
                pAssoc = pNext;
            }
        }
        std::free(m_pHashTable);
        m_pHashTable = pNewTable;
    }

    template <class T>
    static void SerializeElement(CArchive& ar, T& element)
    {
        if constexpr (std::is_same<T, CString>::value)
        {
            if (ar.IsStoring())
                ar << element;
            else
                ar >> element;
        }
        else if constexpr (std::is_same<T, HWND>::value)
        {
            if (ar.IsStoring())
            {
                ar << static_cast<LONG>(reinterpret_cast<LONG_PTR>(element));
            }
            else
            {
                LONG nHandle = 0;
                ar >> nHandle;
                element = reinterpret_cast<HWND>(static_cast<LONG_PTR>(nHandle));
            }
        }
        else if constexpr (!ext_hash_map_archivable_t<T>::value)
        {
            static_assert(ext_hash_map_archivable_t<T>::value, "pointers have no archive form");
        }
        else if (ar.IsStoring())
        {
            ar.Write(&element, sizeof(T));
        }
        else if (ar.Read(&element, sizeof(T)) != sizeof(T))
        {
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }

    CAssoc* FindAssoc(ARG_KEY key) const
    {
        if (m_pHashTable == nullptr)
            return nullptr;
        for (CAssoc* pAssoc = m_pHashTable[BucketOf(key)]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
            if (pAssoc->key == key)
                return pAssoc;
        return nullptr;
    }
    const CAssoc* FirstAssoc(UINT nBucket) const
    {
        for (; nBucket < m_nHashTableSize; ++nBucket)
            if (m_pHashTable[nBucket] != nullptr)
                return m_pHashTable[nBucket];
        return nullptr;
    }
    // An association from the free list, which a new block fills when it is
    // empty (handed out in address order); key set, value zero.
    CAssoc* NewAssoc(ARG_KEY key)
    {
        static_assert(alignof(CAssoc) <= 8, "associations are aligned to 8 bytes at most");
        if (m_pFreeList == nullptr)
        {
            CPlex* pBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
            CAssoc* pAssoc = static_cast<CAssoc*>(pBlock->data()) + m_nBlockSize;
            for (INT_PTR i = 0; i < m_nBlockSize; ++i)
            {
                --pAssoc;
                pAssoc->pNext = m_pFreeList;
                m_pFreeList = pAssoc;
            }
        }
        CAssoc* pAssoc = m_pFreeList;
        ::new (static_cast<void*>(&pAssoc->key)) KEY(key);
        try
        {
            ::new (static_cast<void*>(&pAssoc->value)) VALUE();
        }
        catch (...)
        {
            pAssoc->key.~KEY();
            throw;
        }
        m_pFreeList = pAssoc->pNext;
        ++m_nCount;
        return pAssoc;
    }

    CAssoc** m_pHashTable;
    CAssoc* m_pFreeList;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;
    UINT m_nFirstTableSize;       // the size a new table starts with
    ULONGLONG m_nTableReciprocal; // 2^64 / table size, rounded up
};
