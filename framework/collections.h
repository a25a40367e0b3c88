// Collections: CArray, CList, CMap templates, the untyped collections built
// on them (CPtrArray, CStringList, CMapStringToPtr ...), the typed-pointer
// wrappers and CPlex, the block chain the lists and maps allocate from.
//
// Elements are real C++ objects: growing, inserting and removing construct,
// move and destroy them properly. Indexes out of range throw
// CInvalidArgException.
//
// CMap order is part of the behaviour: a key goes to bucket
// HashKey<ARG_KEY>(key) % GetHashTableSize() (17 unless InitHashTable says
// otherwise), a new association goes to the head of its bucket's chain, and
// iteration visits buckets 0, 1, ... and each chain newest first.
#pragma once

#include "framework/exceptions.h"
#include "framework/object.h"
#include "framework/string.h"

#include "framework/archive.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

class CArchive;

#ifndef _AFX_POSITION_DEFINED
#define _AFX_POSITION_DEFINED
// An opaque type: apart from BEFORE_START_POSITION, a POSITION is a CNode or CAssoc address in
// disguise, so it has meaning only for the collection that gave it out and only while that node
// exists.
struct __POSITION
{};
typedef __POSITION* POSITION;
#endif

// Stands for an iteration not yet begun. GetNextAssoc accepts it and turns it into the first
// association, while CList's NodeAt rejects it.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))

// Makes a type dependent on a template parameter, so that member calls on
// CArchive inside templates are checked only when the template is used
// (framework/archive.h may be included after this header).
template <class T, class U>
struct AfxDependentType
{
    typedef U type;
};

// ---- CPlex -------------------------------------------------------------------

struct CPlex
{
    CPlex* pNext;
    DWORD dwReserved[1]; // keeps the data 8-byte aligned

    void* data() { return this + 1; }

    // A new block of nMax elements of cbElement bytes, linked in front of head.
    static CPlex* PASCAL Create(CPlex*& head, UINT_PTR nMax, UINT_PTR cbElement);
    // Frees this block and all that follow it.
    void FreeDataChain();
};

// ---- element helpers (replaceable per element type) ------------------------------

template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    // The stored type and the search type may differ: CString against LPCTSTR compares text, while
    // two pointers compare by address. An element type without a suitable operator== needs its own
    // version.
    return *pElement1 == *pElement2;
}

// Writes or reads nCount elements. The default moves raw bytes; CString
// elements go through the archive's string form and CObject* elements
// through its object form; other types that own memory (not trivially
// copyable) throw CNotSupportedException. A program replaces it for its own
// element type with an explicit specialisation or an overload.
template <class TYPE, class ARCHIVE = CArchive>
void AFXAPI SerializeElements(ARCHIVE& ar, TYPE* pElements, INT_PTR nCount)
{
    // Tested before the type is looked at, so an empty collection of an unsupported element type
    // still stores and loads its zero count without throwing.
    if (nCount <= 0)
        return;
    if constexpr (std::is_same<TYPE, CString>::value || std::is_same<TYPE, CObject*>::value)
    {
        if (ar.IsStoring())
        {
            for (INT_PTR i = 0; i < nCount; ++i)
                ar << pElements[i];
        }
        else
        {
            for (INT_PTR i = 0; i < nCount; ++i)
                ar >> pElements[i];
        }
    }
    else
    {
        if constexpr (!std::is_trivially_copyable<TYPE>::value)
        {
            // The bytes of an object that owns memory mean nothing in a file.
            AfxThrowNotSupportedException();
        }
        UINT_PTR nBytes = static_cast<UINT_PTR>(nCount) * sizeof(TYPE);
        BYTE* p = reinterpret_cast<BYTE*>(pElements);
        // Pieces of at most 0x7FFFFFFF bytes keep each count within a UINT. A short read throws
        // endOfFile, and the elements read so far keep their new values.
        while (nBytes > 0)
        {
            UINT nChunk = static_cast<UINT>(AfxMin<UINT_PTR>(nBytes, 0x7FFFFFFF));
            if (ar.IsStoring())
            {
                ar.Write(p, nChunk);
            }
            else if (ar.Read(p, nChunk) != nChunk)
            {
                AfxThrowArchiveException(CArchiveException::endOfFile);
            }
            p += nChunk;
            nBytes -= nChunk;
        }
    }
}

// ---- HashKey ---------------------------------------------------------------------

// Default hash: integers and pointers shifted right by 4; 64-bit integers as
// the sum of both halves shifted by 4 (unsigned 32-bit arithmetic).
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    // ARG_KEY may be a const reference, so the tests work on the bare type. Keys that differ only
    // in their low four bits hash alike: 0x1230 to 0x123F all give 0x123, which is bucket 2 in a
    // table of 17 (291 = 17 * 17 + 2).
    typedef typename std::remove_cv<typename std::remove_reference<ARG_KEY>::type>::type K;
    if constexpr (std::is_pointer<K>::value)
    {
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
    }
    else if constexpr (sizeof(K) > sizeof(UINT))
    {
        ULONGLONG v = static_cast<ULONGLONG>(key);
        // Both halves count, so keys that differ only above bit 35 still get different hashes:
        // 0x0000002000000030 gives 3 + 2 = 5.
        return (static_cast<UINT>(v) >> 4) + (static_cast<UINT>(v >> 32) >> 4);
    }
    else
    {
        return static_cast<UINT>(static_cast<DWORD_PTR>(key) >> 4);
    }
}

// Each step multiplies by 33 and adds the next byte: "ab" gives 97 * 33 + 98 = 3299, bucket 1 of
// 17. The BYTE cast keeps characters above 127 from being added as negative numbers. A null
// pointer hashes to 0, the same as a string without characters.
inline UINT AfxHashString(LPCSTR key)
{
    UINT nHash = 0;
    if (key != nullptr)
        while (*key)
            nHash = (nHash << 5) + nHash + static_cast<BYTE>(*key++);
    return nHash;
}

// Without these specialisations the pointer branch would hash the address, and equal text stored
// at another address would not be found. They are chosen by the exact ARG_KEY of the map, and all
// go through AfxHashString so that the hash depends on the characters alone.
template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<LPSTR>(LPSTR key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return AfxHashString(key);
}

// ---- CArray ------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    // Destroys the elements and frees the buffer. Pointer elements have no destructor, so the
    // objects they point to are not deleted.
    ~CArray() override { SetSize(0, -1); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // nGrowBy: elements added per reallocation (-1 keeps the current value,
    // 0 chooses in proportion to the size).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const
    {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    // The reference points into the buffer and goes stale when a growing call such as SetSize, Add
    // or InsertAt moves the elements.
    TYPE& GetAt(INT_PTR nIndex)
    {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement)
    {
        CheckIndex(nIndex);
        m_pData[nIndex] = newElement;
    }
    const TYPE& ElementAt(INT_PTR nIndex) const
    {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    TYPE& ElementAt(INT_PTR nIndex)
    {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement);
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    void Serialize(CArchive& ar) override;

protected:
    // Slots 0 to m_nSize - 1 hold constructed elements and those from there to m_nMaxSize - 1 are
    // raw memory. When m_pData is null both counts are 0.
    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;

    void CheckIndex(INT_PTR nIndex) const
    {
        // As unsigned, a negative index becomes a huge value, so one comparison rejects both ends.
        if (static_cast<UINT_PTR>(nIndex) >= static_cast<UINT_PTR>(m_nSize))
            AfxThrowInvalidArgException();
    }
    static TYPE* Allocate(INT_PTR nCount);
    static void Construct(TYPE* p, INT_PTR nCount);
    static void Destroy(TYPE* p, INT_PTR nCount);
    // Moves nCount constructed elements to raw memory at pDest.
    static void Relocate(TYPE* pDest, TYPE* pSrc, INT_PTR nCount);

private:
    // A member-wise copy would share m_pData and free it twice; Copy and Append duplicate the
    // elements instead.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
};

template <class TYPE, class ARG_TYPE>
TYPE* CArray<TYPE, ARG_TYPE>::Allocate(INT_PTR nCount)
{
    static_assert(alignof(TYPE) <= 8, "element alignment above 8 is not supported");
    // Dividing the limit keeps the byte count under 2 GB and avoids overflow in the multiplication
    // below. The memory returned is raw; the caller constructs in it.
    if (nCount < 0 || static_cast<UINT_PTR>(nCount) > static_cast<UINT_PTR>(0x7FFFFFFF) / sizeof(TYPE))
        AfxThrowMemoryException();
    void* p = std::malloc(static_cast<size_t>(nCount) * sizeof(TYPE));
    if (p == nullptr && nCount != 0)
        AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Construct(TYPE* p, INT_PTR nCount)
{
    if constexpr (std::is_trivially_default_constructible<TYPE>::value)
    {
        std::memset(static_cast<void*>(p), 0, static_cast<size_t>(nCount) * sizeof(TYPE));
    }
    else
    {
        INT_PTR i = 0;
        try
        {
            for (; i < nCount; ++i)
                ::new (static_cast<void*>(p + i)) TYPE();
        }
        catch (...)
        {
            // Undoes the i elements already built, so the range is raw again and the caller has
            // only the memory to deal with.
            Destroy(p, i);
            throw;
        }
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Destroy(TYPE* p, INT_PTR nCount)
{
    if constexpr (!std::is_trivially_destructible<TYPE>::value)
    {
        for (INT_PTR i = 0; i < nCount; ++i)
            p[i].~TYPE();
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Relocate(TYPE* pDest, TYPE* pSrc, INT_PTR nCount)
{
    if constexpr (std::is_trivially_copyable<TYPE>::value)
    {
        if (nCount > 0)
            std::memcpy(static_cast<void*>(pDest), static_cast<const void*>(pSrc),
                        static_cast<size_t>(nCount) * sizeof(TYPE));
    }
    else
    {
        // Each source is destroyed right after it is moved, so pSrc ends up as raw memory and its
        // owner frees the buffer without running destructors again.
        for (INT_PTR i = 0; i < nCount; ++i)
        {
            ::new (static_cast<void*>(pDest + i)) TYPE(std::move(pSrc[i]));
            pSrc[i].~TYPE();
        }
    }
}

// Resizes in one of four ways: zero frees the buffer, an array without a buffer gets its first
// one, a size within capacity is handled in place, and a larger size moves to a new buffer. New
// elements are default-constructed or zeroed.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nNewSize < 0)
        AfxThrowInvalidArgException();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0)
    {
        if (m_pData != nullptr)
        {
            Destroy(m_pData, m_nSize);
            std::free(m_pData);
            m_pData = nullptr;
        }
        m_nSize = m_nMaxSize = 0;
    }
    else if (m_pData == nullptr)
    {
        INT_PTR nAlloc = AfxMax(nNewSize, m_nGrowBy);
        TYPE* pNew = Allocate(nAlloc);
        try
        {
            Construct(pNew, nNewSize);
        }
        catch (...)
        {
            std::free(pNew);
            throw;
        }
        m_pData = pNew;
        m_nSize = nNewSize;
        m_nMaxSize = nAlloc;
    }
    else if (nNewSize <= m_nMaxSize)
    {
        if (nNewSize > m_nSize)
            Construct(m_pData + m_nSize, nNewSize - m_nSize);
        else if (nNewSize < m_nSize)
            Destroy(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    }
    else
    {
        INT_PTR nGrow = m_nGrowBy;
        // With grow-by 0, a full array of 100 grows by 12, so asking for 101 allocates 112 slots;
        // a full array of 8 grows by 4 to 12. The spare room keeps repeated Add calls from
        // reallocating every time. A request beyond that step is allocated exactly.
        if (nGrow == 0)
            nGrow = AfxMax<INT_PTR>(4, m_nSize / 8);
        INT_PTR nNewMax = nNewSize;
        if (m_nMaxSize <= 0x7FFFFFFF - nGrow && m_nMaxSize + nGrow > nNewSize)
            nNewMax = m_nMaxSize + nGrow;
        TYPE* pNew = Allocate(nNewMax);
        try
        {
            // The new elements are built before the old ones are moved, so if a constructor
            // throws, the array is still intact in its old buffer.
            Construct(pNew + m_nSize, nNewSize - m_nSize);
        }
        catch (...)
        {
            std::free(pNew);
            throw;
        }
        Relocate(pNew, m_pData, m_nSize);
        std::free(m_pData);
        m_pData = pNew;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

// Moves the elements to a buffer of exactly m_nSize slots. Allocate can throw, but it does so
// before anything is moved.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0)
    {
        SetSize(0, -1);
        return;
    }
    TYPE* pNew = Allocate(m_nSize);
    Relocate(pNew, m_pData, m_nSize);
    std::free(m_pData);
    m_pData = pNew;
    m_nMaxSize = m_nSize;
}

// An index past the end extends the array and default-constructs the gap: with 2 elements,
// SetAtGrow(5, x) makes the size 6 and fills 2 to 4 with defaults.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        AfxThrowInvalidArgException();
    if (nIndex >= m_nSize)
    {
        TYPE copy(newElement); // newElement may be one of our own elements
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(copy);
    }
    else
    {
        m_pData[nIndex] = newElement;
    }
}

// Within capacity the element is constructed straight in the first raw slot; nothing moves, so
// newElement may refer to an element of this array. A full array takes SetAtGrow's path, which
// copies it first.
template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    INT_PTR nIndex = m_nSize;
    if (m_nSize < m_nMaxSize)
    {
        ::new (static_cast<void*>(m_pData + m_nSize)) TYPE(newElement);
        ++m_nSize;
    }
    else
    {
        SetAtGrow(nIndex, newElement);
    }
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    // Both sizes are taken before SetSize, because when src is this array the call changes
    // src.m_nSize too. The old size is also the index of the first appended element and the return
    // value.
    INT_PTR nOldSize = m_nSize;
    INT_PTR nCount = src.m_nSize;
    SetSize(m_nSize + nCount, -1);
    for (INT_PTR i = 0; i < nCount; ++i)
        m_pData[nOldSize + i] = src.m_pData[i]; // src may be this array
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

// Inserting past the end first extends the array with default elements. Otherwise the tail is
// shifted up, highest index first so that nothing is overwritten before it moves: in A B C,
// InsertAt(1, X, 2) resizes to 5, moves C to 4 and B to 3, then writes X to 1 and 2, giving A X X
// B C.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    TYPE copy(newElement); // newElement may be one of our own elements
    if (nIndex >= m_nSize)
    {
        SetSize(nIndex + nCount, -1);
    }
    else
    {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        for (INT_PTR i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = nIndex; i < nIndex + nCount; ++i)
        m_pData[i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0)
        AfxThrowInvalidArgException();
    INT_PTR nCount = pNewArray->m_nSize;
    if (nCount == 0)
        return;
    // Resizing and shifting would change the source while it is read, so a copy is inserted
    // instead.
    if (pNewArray == this)
    {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    if (nStartIndex >= m_nSize)
    {
        SetSize(nStartIndex + nCount, -1);
    }
    else
    {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        for (INT_PTR i = nOldSize - 1; i >= nStartIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // Written as a subtraction because nIndex + nCount could overflow. An nIndex equal to the size
    // passes only with a count of 0.
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    // Moves the tail down and then destroys the vacated slots: RemoveAt(1, 2) on five elements
    // moves 3 to 1 and 4 to 2, and destroys 3 and 4. The capacity stays; FreeExtra gives it back.
    for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i)
        m_pData[i] = std::move(m_pData[i + nCount]);
    Destroy(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& arIn)
{
    typename AfxDependentType<TYPE, CArchive>::type& ar = arIn;
    CObject::Serialize(arIn);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    }
    else
    {
        // Loading replaces the contents: the array takes the stored size and the elements are then
        // overwritten in place. Old pointers are overwritten without deleting their objects.
        DWORD_PTR nNewSize = ar.ReadCount();
        if (nNewSize > 0x7FFFFFFF)
            AfxThrowArchiveException(CArchiveException::genericException);
        SetSize(static_cast<INT_PTR>(nNewSize), -1);
    }
    SerializeElements(ar, m_pData, m_nSize);
}

// ---- CList --------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
protected:
    // pNext is used twice: as the forward link while the node is in the list and as the free-list
    // link otherwise. data is a constructed object only in the first case.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // No memory is taken until the first node is needed. nBlockSize is the number of nodes
    // allocated together; zero or a negative value becomes 10.
    explicit CList(INT_PTR nBlockSize = 10)
        : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr), m_pBlocks(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);

    void RemoveAll();

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
    // Moves the position on before returning the element, and to null after the last one; calling
    // again with null throws. Since the next node is already known, a caller that kept the old
    // position may RemoveAt it and carry on.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = NodeAt(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = NodeAt(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = NodeAt(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = NodeAt(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return NodeAt(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeAt(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeAt(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // InsertBefore(nullptr) adds at the head, InsertAfter(nullptr) at the tail.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
    CNode* m_pNodeFree;
    // Owns the memory of all nodes, linked and free alike; nodes are not freed one by one.
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;

    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement);
    void FreeNode(CNode* pNode);
    // Only null and the start marker can be told apart from a node, so the caller must pass a
    // position of this list whose element has not been removed.
    static CNode* NodeAt(POSITION position)
    {
        if (position == nullptr || position == BEFORE_START_POSITION)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* NonEmpty(CNode* pNode)
    {
        if (pNode == nullptr)
            AfxThrowInvalidArgException();
        return pNode;
    }

private:
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
};

// Takes a node from the free list and constructs the element in it. The new node's own links are
// set here, but the caller must still point its neighbours, or the head and tail, at it.
template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement)
{
    static_assert(alignof(CNode) <= 8, "element alignment above 8 is not supported");
    if (m_pNodeFree == nullptr)
    {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CNode));
        CNode* pNode = static_cast<CNode*>(pNewBlock->data());
        pNode += m_nBlockSize - 1;
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pNode)
        {
            pNode->pNext = m_pNodeFree;
            m_pNodeFree = pNode;
        }
    }
    CNode* pNode = m_pNodeFree;
    ::new (static_cast<void*>(&pNode->data)) TYPE(newElement); // may throw: node stays free
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
}

// The caller must have unlinked the node. When the count reaches 0, RemoveAll walks from
// m_pNodeHead, and a node still linked there would have its data destroyed twice.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode)
{
    pNode->data.~TYPE();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll(); // give the blocks back
}

// Destructors run first, because FreeDataChain releases only memory. The free nodes lie in the
// same blocks, so m_pNodeFree has to be cleared with the rest.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
        pNode->data.~TYPE();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    // Walking backwards keeps the order; the count bounds a self-insertion.
    POSITION pos = pNewList->GetTailPosition();
    for (INT_PTR n = pNewList->GetCount(); n > 0 && pos != nullptr; --n)
        AddHead(pNewList->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    // GetNext steps pos on before AddTail runs, and the count is read once, so appending a list to
    // itself doubles it and ends.
    POSITION pos = pNewList->GetHeadPosition();
    for (INT_PTR n = pNewList->GetCount(); n > 0 && pos != nullptr; --n)
        AddTail(pNewList->GetNext(pos));
}

// The value is moved out before FreeNode destroys it, and the node is unlinked before FreeNode
// because removing the last element makes that call RemoveAll.
template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    CNode* pOldNode = NonEmpty(m_pNodeHead);
    TYPE returnValue(std::move(pOldNode->data));
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* pOldNode = NonEmpty(m_pNodeTail);
    TYPE returnValue(std::move(pOldNode->data));
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pOldNode = NodeAt(position);
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    if (pOldNode->pPrev != nullptr)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pOldNode = NodeAt(position);
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    if (pOldNode->pNext != nullptr)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

// A node at either end has no neighbour on that side, so the head or tail is moved instead. For
// the sole element both become null before FreeNode gives the blocks back.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOldNode = NodeAt(position);
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

// The search begins behind startAfter, so passing each result back in walks through all matches:
// for A B A, Find(A) gives the first node, Find(A, first) the third and the next call null.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : NodeAt(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext)
        if (CompareElements(&pNode->data, &searchValue))
            return reinterpret_cast<POSITION>(pNode);
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex--)
        pNode = pNode->pNext;
    return reinterpret_cast<POSITION>(pNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& arIn)
{
    typename AfxDependentType<TYPE, CArchive>::type& ar = arIn;
    CObject::Serialize(arIn);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            SerializeElements(ar, &pNode->data, static_cast<INT_PTR>(1));
    }
    else
    {
        // Loading appends to what the list already holds, unlike CArray, which replaces its
        // contents. Call RemoveAll first if only the stored elements are wanted.
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount--)
        {
            TYPE newData[1] = {};
            SerializeElements(ar, newData, static_cast<INT_PTR>(1));
            AddTail(newData[0]);
        }
    }
}

// ---- CMap -----------------------------------------------------------------------------

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
public:
    // Kept public: the typed wrappers and code that walks a map use it.
    struct CAssoc
    {
        CAssoc* pNext;
        UINT nHashValue; // HashKey of the key, before the modulo
        KEY key;
        VALUE value;
    };
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // The bucket table is allocated by the first insertion or by InitHashTable, not here, so the
    // methods that read it have to allow for a null m_pHashTable.
    explicit CMap(INT_PTR nBlockSize = 10)
        : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr), m_pBlocks(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (best a prime). Associations already in the
    // map are kept and rehashed.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;

    CAssoc* NewAssoc(ARG_KEY key);
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;
    CAssoc* FirstAssoc(UINT nBucket) const
    {
        for (; nBucket < m_nHashTableSize; ++nBucket)
            if (m_pHashTable[nBucket] != nullptr)
                return m_pHashTable[nBucket];
        return nullptr;
    }

private:
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
};

// 0 selects 17 buckets. The bucket of a key is its hash modulo this size, so a new size means
// either moving every association or, in an empty map, simply replacing the table. The new table
// is allocated before a filled map is touched, so a failure leaves it as it was.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    if (nHashSize == 0)
        nHashSize = 17;
    if (nHashSize > 0x7FFFFFFF / sizeof(CAssoc*))
        AfxThrowMemoryException();
    if (m_nCount != 0)
    {
        // Rehash into the new table, keeping each chain's order.
        CAssoc** pNewTable = static_cast<CAssoc**>(std::calloc(nHashSize, sizeof(CAssoc*)));
        if (pNewTable == nullptr)
            AfxThrowMemoryException();
        // Old buckets are taken from last to first, so those with lower numbers end up in front.
        // Going from 17 to 5 buckets, hash values 2 and 7 both move to bucket 2; 7 is linked first
        // and 2 then goes ahead of it.
        for (UINT b = m_nHashTableSize; b-- > 0;)
        {
            CAssoc* pAssoc = m_pHashTable[b];
            // Reverse the chain so head insertion restores the newest-first order.
            CAssoc* pReversed = nullptr;
            while (pAssoc != nullptr)
            {
                CAssoc* pNext = pAssoc->pNext;
                pAssoc->pNext = pReversed;
                pReversed = pAssoc;
                pAssoc = pNext;
            }
            while (pReversed != nullptr)
            {
                CAssoc* pNext = pReversed->pNext;
                // The stored hash is enough to find the new bucket; HashKey is not called again
                // and no key or value is copied, so pointers to associations stay valid.
                UINT nBucket = pReversed->nHashValue % nHashSize;
                pReversed->pNext = pNewTable[nBucket];
                pNewTable[nBucket] = pReversed;
                pReversed = pNext;
            }
        }
        std::free(m_pHashTable);
        m_pHashTable = pNewTable;
        m_nHashTableSize = nHashSize;
        return;
    }
    std::free(m_pHashTable);
    m_pHashTable = nullptr;
    // With bAllocNow FALSE only the size is remembered, and operator[] allocates the table when
    // the first key is added.
    if (bAllocNow)
    {
        m_pHashTable = static_cast<CAssoc**>(std::calloc(nHashSize, sizeof(CAssoc*)));
        if (m_pHashTable == nullptr)
            AfxThrowMemoryException();
    }
    m_nHashTableSize = nHashSize;
}

// Destroys every key and value, then releases the table and blocks. m_nHashTableSize is kept, so a
// size chosen with InitHashTable still applies when the map is filled again.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr)
    {
        for (UINT nHash = 0; nHash < m_nHashTableSize; ++nHash)
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
            {
                pAssoc->key.~KEY();
                pAssoc->value.~VALUE();
            }
        std::free(m_pHashTable);
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

// Returns an association with its key copied and its value default-constructed. nHashValue and
// pNext are still to be set by the caller, as operator[] does.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key)
{
    static_assert(alignof(CAssoc) <= 8, "element alignment above 8 is not supported");
    if (m_pFreeList == nullptr)
    {
        CPlex* newBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
        CAssoc* pAssoc = static_cast<CAssoc*>(newBlock->data());
        pAssoc += m_nBlockSize - 1;
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pAssoc)
        {
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    ::new (static_cast<void*>(&pAssoc->key)) KEY(key);
    // If the value's constructor throws, the key is destroyed and the node is still first on the
    // free list, since it is taken off only after both objects exist.
    try
    {
        ::new (static_cast<void*>(&pAssoc->value)) VALUE();
    }
    catch (...)
    {
        pAssoc->key.~KEY();
        throw;
    }
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    return pAssoc;
}

// The caller must have unlinked pAssoc from its bucket, or RemoveAll, called when the map becomes
// empty, would destroy its key and value again.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc)
{
    pAssoc->key.~KEY();
    pAssoc->value.~VALUE();
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const
{
    // Both out values are set even when there is no table or no match, because operator[] needs
    // them to link a new association. Comparing the full hash first spares the key comparison for
    // keys that merely share the bucket.
    nHashValue = HashKey<ARG_KEY>(key);
    nHashBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key))
            return pAssoc;
    return nullptr;
}

// On a miss rValue is left unchanged and nothing is inserted, in contrast to operator[].
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

// A missing key is added with a default value (zero or null for numbers and pointers), so even
// reading through this operator can enlarge the map. The returned reference holds until the key is
// removed: associations do not move when others are added or the table is resized.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (pAssoc == nullptr)
    {
        // The table is created with the size GetAssocAt already used, so nHashBucket is still
        // right.
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc(key);
        pAssoc->nHashValue = nHashValue;
        pAssoc->pNext = m_pHashTable[nHashBucket];
        m_pHashTable[nHashBucket] = pAssoc;
    }
    return pAssoc->value;
}

// ppAssocPrev points at the link that leads to the current association, either the bucket slot or
// the previous pNext, so the head of a chain needs no case of its own.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    UINT nHashValue = HashKey<ARG_KEY>(key);
    CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext)
    {
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key))
        {
            *ppAssocPrev = pAssoc->pNext;
            // Frees the table and all blocks if this was the last association, so nothing of the
            // chain is touched afterwards.
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

// Returns one association and moves the position to the one after it, or to null at the end. The
// successor is sought along the chain, then from the following bucket: behind hash value 20 in a
// table of 17 the search goes on at bucket 4.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    if (rNextPosition == nullptr || m_pHashTable == nullptr)
        AfxThrowInvalidArgException();
    CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION)
    {
        pAssocRet = FirstAssoc(0);
        if (pAssocRet == nullptr)
            AfxThrowInvalidArgException();
    }
    CAssoc* pAssocNext = pAssocRet->pNext;
    if (pAssocNext == nullptr)
        pAssocNext = FirstAssoc(pAssocRet->nHashValue % m_nHashTableSize + 1);
    // The successor is stored before the caller sees the key, so the caller may remove the
    // association just returned and go on; removing a different one may free the successor.
    rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& arIn)
{
    typename AfxDependentType<KEY, CArchive>::type& ar = arIn;
    CObject::Serialize(arIn);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        if (m_nCount == 0)
            return;
        for (UINT nHash = 0; nHash < m_nHashTableSize; ++nHash)
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
            {
                SerializeElements(ar, &pAssoc->key, static_cast<INT_PTR>(1));
                SerializeElements(ar, &pAssoc->value, static_cast<INT_PTR>(1));
            }
    }
    else
    {
        // Entries are added through SetAt, so they join what the map already holds and replace the
        // values of equal keys. Each new one goes to the head of its chain, so a chain loaded into
        // an empty map of the same table size comes out in reverse order.
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount--)
        {
            KEY newKey[1] = {};
            VALUE newValue[1] = {};
            SerializeElements(ar, newKey, static_cast<INT_PTR>(1));
            SerializeElements(ar, newValue, static_cast<INT_PTR>(1));
            SetAt(newKey[0], newValue[0]);
        }
    }
}

// ---- untyped collections ----------------------------------------------------------------

typedef CArray<BYTE, BYTE> _AfxByteArrayBase;
// ARG_TYPE is BYTE itself, so elements are passed by value instead of by reference. The Serialize
// override, repeated in the other classes declared with DECLARE_SERIAL, only forwards to the
// template.
class CByteArray : public _AfxByteArrayBase
{
    DECLARE_SERIAL(CByteArray)
public:
    using _AfxByteArrayBase::_AfxByteArrayBase;
    void Serialize(CArchive& ar) override;
};

typedef CArray<WORD, WORD> _AfxWordArrayBase;
class CWordArray : public _AfxWordArrayBase
{
    DECLARE_SERIAL(CWordArray)
public:
    using _AfxWordArrayBase::_AfxWordArrayBase;
    void Serialize(CArchive& ar) override;
};

typedef CArray<DWORD, DWORD> _AfxDWordArrayBase;
class CDWordArray : public _AfxDWordArrayBase
{
    DECLARE_SERIAL(CDWordArray)
public:
    using _AfxDWordArrayBase::_AfxDWordArrayBase;
    void Serialize(CArchive& ar) override;
};

typedef CArray<UINT, UINT> _AfxUIntArrayBase;
class CUIntArray : public _AfxUIntArrayBase
{
    DECLARE_DYNAMIC(CUIntArray)
public:
    using _AfxUIntArrayBase::_AfxUIntArrayBase;
};

typedef CArray<void*, void*> _AfxPtrArrayBase;
// Keeps bare addresses: removing an element or destroying the array leaves the memory pointed to
// alone, so its owner has to free it.
class CPtrArray : public _AfxPtrArrayBase
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    using _AfxPtrArrayBase::_AfxPtrArrayBase;
};

typedef CArray<CObject*, CObject*> _AfxObArrayBase;
// Elements go through the archive's object form, and the array does not delete the objects it
// points to; the program must do so before it drops the pointers.
class CObArray : public _AfxObArrayBase
{
    DECLARE_SERIAL(CObArray)
public:
    using _AfxObArrayBase::_AfxObArrayBase;
    void Serialize(CArchive& ar) override;
};

typedef CArray<CString, LPCTSTR> _AfxStringArrayBase;
// Holds CString objects but takes LPCTSTR, so a text is copied on its way in. The pointer may even
// come from one of this array's own strings, since the growing calls copy it before the buffer
// moves.
class CStringArray : public _AfxStringArrayBase
{
    DECLARE_SERIAL(CStringArray)
public:
    using _AfxStringArrayBase::_AfxStringArrayBase;
    void Serialize(CArchive& ar) override;
};

typedef CList<void*, void*> _AfxPtrListBase;
class CPtrList : public _AfxPtrListBase
{
    DECLARE_DYNAMIC(CPtrList)
public:
    using _AfxPtrListBase::_AfxPtrListBase;
};

typedef CList<CObject*, CObject*> _AfxObListBase;
class CObList : public _AfxObListBase
{
    DECLARE_SERIAL(CObList)
public:
    using _AfxObListBase::_AfxObListBase;
    void Serialize(CArchive& ar) override;
};

typedef CList<CString, LPCTSTR> _AfxStringListBase;
// Find takes an LPCTSTR and matches by text, not by address, because CompareElements compares a
// CString with it.
class CStringList : public _AfxStringListBase
{
    DECLARE_SERIAL(CStringList)
public:
    using _AfxStringListBase::_AfxStringListBase;
    void Serialize(CArchive& ar) override;
};

typedef CMap<void*, void*, void*, void*> _AfxMapPtrToPtrBase;
class CMapPtrToPtr : public _AfxMapPtrToPtrBase
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    using _AfxMapPtrToPtrBase::_AfxMapPtrToPtrBase;
};

typedef CMap<void*, void*, WORD, WORD> _AfxMapPtrToWordBase;
class CMapPtrToWord : public _AfxMapPtrToWordBase
{
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    using _AfxMapPtrToWordBase::_AfxMapPtrToWordBase;
};

typedef CMap<WORD, WORD, void*, void*> _AfxMapWordToPtrBase;
// Sixteen neighbouring keys share a hash value: 0x20 to 0x2F all give 2, so a run of ids lands in
// one chain.
class CMapWordToPtr : public _AfxMapWordToPtrBase
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    using _AfxMapWordToPtrBase::_AfxMapWordToPtrBase;
};

typedef CMap<WORD, WORD, CObject*, CObject*> _AfxMapWordToObBase;
class CMapWordToOb : public _AfxMapWordToObBase
{
    DECLARE_DYNAMIC(CMapWordToOb)
public:
    using _AfxMapWordToObBase::_AfxMapWordToObBase;
};

typedef CMap<CString, LPCTSTR, void*, void*> _AfxMapStringToPtrBase;
// The map keeps its own CString copy of each key, so the caller's buffer may be reused after an
// insertion. Lookup depends on case, since "A" and "a" hash differently.
class CMapStringToPtr : public _AfxMapStringToPtrBase
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    using _AfxMapStringToPtrBase::_AfxMapStringToPtrBase;
};

typedef CMap<CString, LPCTSTR, CObject*, CObject*> _AfxMapStringToObBase;
class CMapStringToOb : public _AfxMapStringToObBase
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    using _AfxMapStringToObBase::_AfxMapStringToObBase;
    void Serialize(CArchive& ar) override;
};

typedef CMap<CString, LPCTSTR, CString, LPCTSTR> _AfxMapStringToStringBase;
class CMapStringToString : public _AfxMapStringToStringBase
{
    DECLARE_SERIAL(CMapStringToString)
public:
    using _AfxMapStringToStringBase::_AfxMapStringToStringBase;
    void Serialize(CArchive& ar) override;
};

// ---- typed pointer wrappers ------------------------------------------------------------
//
// Over void* collections a typed reference is the stored pointer itself.
// Over CObject* collections a T* and its CObject* may differ in address (a
// class with another polymorphic base ahead of its CObject one), so the
// "references" are small proxies that convert both ways with static_cast.

template <class TYPE, class BASE_ELEM>
class AfxTypedPtrRef
{
public:
    // Keeps a reference to the element, so the proxy must not outlive the element or a move of the
    // array's buffer.
    explicit AfxTypedPtrRef(BASE_ELEM& rElem) : m_rElem(rElem) {}
    operator TYPE() const { return static_cast<TYPE>(m_rElem); }
    TYPE operator->() const { return static_cast<TYPE>(m_rElem); }
    // The implicit conversion from TYPE to BASE_ELEM adjusts the address where the classes need
    // it, which writing through a cast reference would not do.
    AfxTypedPtrRef& operator=(TYPE p)
    {
        m_rElem = p;
        return *this;
    }
    // Copies the pointer from one element to the other. Without this overload two proxies could
    // not be assigned to each other, as a reference member cannot be rebound.
    AfxTypedPtrRef& operator=(const AfxTypedPtrRef& o)
    {
        m_rElem = o.m_rElem;
        return *this;
    }
    AfxTypedPtrRef(const AfxTypedPtrRef&) = default;

private:
    BASE_ELEM& m_rElem;
};

template <class TYPE, class BASE_ELEM>
struct AfxTypedRefOf
{
    typedef AfxTypedPtrRef<TYPE, BASE_ELEM> type;
    static type Make(BASE_ELEM& r) { return type(r); }
};
template <class TYPE>
struct AfxTypedRefOf<TYPE, void*>
{
    typedef TYPE& type;
    // The stored void* is viewed directly as a TYPE, so callers get a real reference and can take
    // its address; TYPE must therefore be a pointer type.
    static type Make(void*& r) { return reinterpret_cast<TYPE&>(r); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
    // Read off the base's ElementAt: void* for CPtrArray and CObject* for CObArray, which then
    // selects a plain reference or a proxy.
    typedef typename std::remove_reference<decltype(std::declval<BASE_CLASS&>().ElementAt(0))>::type BaseElem;
    typedef AfxTypedRefOf<TYPE, BaseElem> Ref;

public:
    typedef typename Ref::type TYPE_REF;

    // static_cast makes no run-time check, so each stored pointer must really be a TYPE. The
    // setters that take TYPE see to that as long as the array is not filled through its base
    // class.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE_REF ElementAt(INT_PTR nIndex) { return Ref::Make(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE_REF operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
    typedef typename std::remove_reference<decltype(std::declval<BASE_CLASS&>().GetHead())>::type BaseElem;
    typedef AfxTypedRefOf<TYPE, BaseElem> Ref;

public:
    typedef typename Ref::type TYPE_REF;

    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE_REF GetHead() { return Ref::Make(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE_REF GetTail() { return Ref::Make(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE_REF GetNext(POSITION& rPosition) { return Ref::Make(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE_REF GetPrev(POSITION& rPosition) { return Ref::Make(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE_REF GetAt(POSITION position) { return Ref::Make(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        return BASE_CLASS::Find(searchValue, startAfter);
    }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS
{
    typedef AfxTypedRefOf<VALUE, typename BASE_CLASS::BASE_VALUE> Ref;

public:
    typedef typename Ref::type VALUE_REF;

    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        // A local of the base's value type is needed because a VALUE& cannot bind to the void* or
        // CObject* the base fills in. rValue is written only on success.
        typename BASE_CLASS::BASE_VALUE value;
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    // As in the base, a missing key is added, here with a null pointer.
    VALUE_REF operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return Ref::Make(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // The base fills these two and advances rPosition; the casts afterwards need KEY to be
        // convertible from the stored key type, such as CString.
        typename BASE_CLASS::BASE_KEY key;
        typename BASE_CLASS::BASE_VALUE value;
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
