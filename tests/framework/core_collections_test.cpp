// Collections: element lifetimes, growth, insertion and removal, list
// navigation, map iteration order and archive round trips.
#include <gtest/gtest.h>

#include <vector>

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/file.h"
#include "framework/geometry.h"

namespace {

// Counts live objects, so leaks and double destruction show.
struct Tracked
{
    // Shared by all tests in the program run, so a test that checks it first sets it back to 0.
    // Constructors add one and the destructor takes one away, so the count equals the elements a
    // container holds plus any locals and temporaries still alive.
    static int s_live;
    CString m_text;
    int m_value = 0;
    // Leaves the text empty with value 0, the pair by which Values recognises an element that a
    // container filled in by itself.
    Tracked() { ++s_live; }
    Tracked(int v) : m_value(v)
    {
        ++s_live;
        // The text repeats the value in a string, so an element whose CString was lost or mixed up
        // while being moved shows as a mismatch in Values.
        m_text.Format("v%d", v);
    }
    Tracked(const Tracked& o) : m_text(o.m_text), m_value(o.m_value) { ++s_live; }
    // Assignment overwrites an object that is already counted, so s_live must not change here.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --s_live; }
};
int Tracked::s_live = 0;

// Runs f and reports whether it threw CInvalidArgException. An exception of another type is not
// caught and fails the calling test.
template <class F>
bool ThrowsInvalidArg(F f)
{
    try
    {
        f();
    }
    catch (CInvalidArgException* e)
    {
        // The framework throws its exceptions by pointer, so the handler has to free the object
        // through Delete.
        e->Delete();
        return true;
    }
    return false;
}

// Returns the elements' values in order and, on the way, checks that each text still belongs to
// its value: "v9" for 9, empty for a default element with value 0.
std::vector<int> Values(const CArray<Tracked>& a)
{
    std::vector<int> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
    {
        v.push_back(a[i].m_value);
        CString expected;
        if (a[i].m_value != 0)
            expected.Format("v%d", a[i].m_value);
        EXPECT_STREQ(expected, a[i].m_text);
    }
    return v;
}

TEST(CoreArray, ObjectsAreConstructedAndDestroyedExactly)
{
    Tracked::s_live = 0;
    {
        CArray<Tracked> a;
        // Each temporary dies at the end of its statement, so only the 100 elements in the array
        // stay counted.
        for (int i = 1; i <= 100; ++i)
            a.Add(Tracked(i));
        EXPECT_EQ(100, Tracked::s_live);
        a.InsertAt(0, Tracked(500), 2);
        // The argument refers to storage that this call shifts or reallocates, so the value has to
        // be taken before elements move. Before the call a[i] holds i - 1 from index 2 on;
        // afterwards the copy of 500 sits at 50 and the old a[50], 49, at 51.
        a.InsertAt(50, a[1]); // an element of the array itself
        EXPECT_EQ(103, a.GetSize());
        EXPECT_EQ(103, Tracked::s_live);
        EXPECT_EQ(500, a[0].m_value);
        EXPECT_EQ(500, a[50].m_value);
        EXPECT_EQ(49, a[51].m_value);
        // Drops the two 500s and the 1, so the array now starts with 2. The later checks for 2
        // rest on this.
        a.RemoveAt(0, 3);
        EXPECT_EQ(100, Tracked::s_live);
        a.SetSize(10);
        EXPECT_EQ(10, Tracked::s_live);
        // The size goes from 10 to 15: indexes 10 to 13 become default elements and 14 gets the 2
        // from a[0], which must survive the reallocation.
        a.SetAtGrow(14, a[0]); // grows past an element passed by reference
        EXPECT_EQ(15, Tracked::s_live);
        EXPECT_EQ(2, a[14].m_value);
        EXPECT_EQ(0, a[12].m_value);
        a.FreeExtra();
        EXPECT_EQ(15, Tracked::s_live);
        // Source and target are the same array, so the old count of 15 has to be fixed before
        // growing. The second half then starts at index 15 with the value of a[0].
        a.Append(a);
        EXPECT_EQ(30, a.GetSize());
        EXPECT_EQ(2, a[15].m_value);
        // Called only for its check of every text; the returned values are not needed.
        Values(a);
        CArray<Tracked> b;
        b.Copy(a);
        EXPECT_EQ(60, Tracked::s_live);
        // Inserts b's 30 elements into b itself. Together with the 30 in a that makes 90 live
        // objects.
        b.InsertAt(1, &b);
        EXPECT_EQ(60, b.GetSize());
        EXPECT_EQ(90, Tracked::s_live);
    }
    EXPECT_EQ(0, Tracked::s_live);
}

TEST(CoreArray, InsertAndRemoveKeepOrder)
{
    CArray<Tracked> a;
    for (int i = 1; i <= 5; ++i)
        a.Add(Tracked(i));
    a.InsertAt(2, Tracked(9));
    // The array has six elements here, so indexes 6 and 7 are filled with defaults and the 7 lands
    // at 8.
    a.InsertAt(8, Tracked(7)); // past the end: gap of defaults
    EXPECT_EQ((std::vector<int>{1, 2, 9, 3, 4, 5, 0, 0, 7}), Values(a));
    a.RemoveAt(1, 2);
    EXPECT_EQ((std::vector<int>{1, 3, 4, 5, 0, 0, 7}), Values(a));
    a.RemoveAt(6);
    EXPECT_EQ(5, a.GetUpperBound());
    CArray<Tracked> other;
    other.Add(Tracked(11));
    other.Add(Tracked(12));
    a.InsertAt(1, &other);
    EXPECT_EQ((std::vector<int>{1, 11, 12, 3, 4, 5, 0, 0}), Values(a));
}

TEST(CoreArray, BadIndexesThrow)
{
    CDWordArray a;
    a.Add(1);
    a.Add(2);
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[-1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(5, 1); }));
    // Index 1 is valid, but 1 + 2 goes past the size of 2, so the range as a whole is refused.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(1, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    // Removing nothing at the position just past the end is allowed, as index + count still equals
    // the size.
    EXPECT_FALSE(ThrowsInvalidArg([&] { a.RemoveAt(2, 0); }));
    CTypedPtrArray<CPtrArray, int*> typed;
    EXPECT_TRUE(ThrowsInvalidArg([&] { typed.GetAt(0); }));
    // None of the refused calls may have changed the array.
    EXPECT_EQ(2, a.GetSize());
}

TEST(CoreArray, GrowByIsHonoured)
{
    CArray<int, int> a;
    // Size 0 with a grow-by of 100: the first Add is expected to allocate room for 100 elements,
    // and the 99 that follow fill it exactly.
    a.SetSize(0, 100);
    a.Add(1);
    const int* p = a.GetData();
    for (int i = 0; i < 99; ++i)
        a.Add(i);
    EXPECT_EQ(p, a.GetData()); // no reallocation within the first block
    CArray<int, int> big;
    for (int i = 0; i < 100000; ++i)
        big.Add(i);
    EXPECT_EQ(99999, big[99999]);
}

TEST(CoreList, Navigation)
{
    // A block size of 4 makes the eleven nodes span several blocks.
    CList<int, int> list(4);
    for (int i = 1; i <= 10; ++i)
        list.AddTail(i);
    list.AddHead(0);
    EXPECT_EQ(11, list.GetCount());
    EXPECT_EQ(0, list.GetHead());
    EXPECT_EQ(10, list.GetTail());
    POSITION pos = list.Find(5);
    ASSERT_NE(nullptr, pos);
    // The position of 5 has to stay valid while neighbours are inserted and another node is
    // removed.
    list.InsertBefore(pos, 45);
    list.InsertAfter(pos, 55);
    POSITION del = list.Find(3);
    list.RemoveAt(del);
    std::vector<int> fwd, back;
    // GetNext returns the element at pos and then moves pos on, to null after the last one, which
    // ends the loop.
    for (pos = list.GetHeadPosition(); pos != nullptr;)
        fwd.push_back(list.GetNext(pos));
    // Walks from the tail but inserts at the front, so a correct backward walk gives the same
    // vector as the forward one.
    for (pos = list.GetTailPosition(); pos != nullptr;)
        back.insert(back.begin(), list.GetPrev(pos));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 45, 5, 55, 6, 7, 8, 9, 10}), fwd);
    EXPECT_EQ(fwd, back);
    // The same walks through a const list.
    const CList<int, int>& constList = list;
    std::vector<int> constFwd, constBack;
    for (pos = constList.GetHeadPosition(); pos != nullptr;)
        constFwd.push_back(constList.GetNext(pos));
    for (pos = constList.GetTailPosition(); pos != nullptr;)
        constBack.insert(constBack.begin(), constList.GetPrev(pos));
    EXPECT_EQ(fwd, constFwd);
    EXPECT_EQ(fwd, constBack);
    EXPECT_EQ(45, list.GetAt(list.FindIndex(4)));
    // The list has 12 elements, so 11 is the last index, and one past it gives null instead of
    // throwing.
    EXPECT_EQ(nullptr, list.FindIndex(12));
    // The search starts after the given position, so the only 5 is not found again.
    EXPECT_EQ(nullptr, list.Find(5, list.Find(5)));
    EXPECT_EQ(0, list.RemoveHead());
    EXPECT_EQ(10, list.RemoveTail());
    // A null position means the head for InsertBefore and the tail for InsertAfter.
    list.InsertBefore(nullptr, -1);
    list.InsertAfter(nullptr, 99);
    EXPECT_EQ(-1, list.GetHead());
    EXPECT_EQ(99, list.GetTail());
    while (!list.IsEmpty())
        list.RemoveHead();
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetTail(); }));
    // An emptied list, also after refused calls, can be filled again.
    list.AddTail(1);
    EXPECT_EQ(1, list.GetCount());
}

TEST(CoreList, ObjectsAndTypedPointers)
{
    Tracked::s_live = 0;
    {
        CList<Tracked> list(3);
        for (int i = 0; i < 20; ++i)
            list.AddTail(Tracked(i));
        // The walk has to stop at the original tail: one that followed the growing list to its end
        // would never finish.
        list.AddTail(&list); // doubles itself
        EXPECT_EQ(40, list.GetCount());
        EXPECT_EQ(40, Tracked::s_live);
        list.RemoveAt(list.FindIndex(7));
        EXPECT_EQ(39, Tracked::s_live);
    }
    EXPECT_EQ(0, Tracked::s_live);

    int a = 1, b = 2;
    CTypedPtrList<CPtrList, int*> typed;
    typed.AddTail(&a);
    typed.AddHead(&b);
    EXPECT_EQ(&b, typed.GetHead());
    POSITION pos = typed.GetHeadPosition();
    typed.GetNext(pos);
    EXPECT_EQ(&a, typed.GetNext(pos));
    EXPECT_EQ(nullptr, pos);
    EXPECT_EQ(&a, typed.RemoveTail());

    CStringList strings;
    strings.AddTail("um");
    // Strings are compared by content, so a literal finds an element stored from another buffer.
    strings.AddTail(CString("dois"));
    EXPECT_NE(nullptr, strings.Find("dois"));
    EXPECT_EQ(nullptr, strings.Find("tres"));
}

// CObject is not the first base: its address differs from the object's.
struct IMixin
{
    virtual ~IMixin() {}
    int m_mixin = 5;
};
// With IMixin as the first base, converting between CMixed* and CObject* changes the address.
// Typed containers that store CObject* therefore have to convert with a real cast in both
// directions, not reinterpret the pointer.
class CMixed : public IMixin, public CObject
{
public:
    int m_id = 0;
};

TEST(CoreList, TypedObjectPointersWithASecondBase)
{
    CMixed a, b;
    a.m_id = 1;
    b.m_id = 2;
    // The precondition of this test: with equal addresses a wrong cast would go unnoticed.
    ASSERT_NE(static_cast<void*>(&a), static_cast<void*>(static_cast<CObject*>(&a)));
    CTypedPtrList<CObList, CMixed*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    POSITION pos = list.GetHeadPosition();
    CMixed* p = list.GetNext(pos);
    EXPECT_EQ(&a, p);
    EXPECT_EQ(2, list.GetNext(pos)->m_id);
    list.GetHead() = &b; // written through the typed reference
    EXPECT_EQ(&b, static_cast<CMixed*>(list.GetHead()));
    EXPECT_EQ(&b, list.RemoveHead());

    CTypedPtrArray<CObArray, CMixed*> array;
    array.Add(&a);
    array.Add(&b);
    EXPECT_EQ(&b, static_cast<CMixed*>(array[1]));
    // Writing through the typed element has to store the adjusted CObject address, or reading m_id
    // back would look in the wrong place.
    array[0] = &b;
    EXPECT_EQ(2, array[0]->m_id);

    CTypedPtrMap<CMapStringToOb, CString, CMixed*> map;
    map["a"] = &a;
    CMixed* found = nullptr;
    EXPECT_TRUE(map.Lookup("a", found));
    EXPECT_EQ(&a, found);
    POSITION mpos = map.GetStartPosition();
    CString key;
    map.GetNextAssoc(mpos, key, found);
    EXPECT_EQ(&a, found);
}

// Buckets 0, 1, ... and each chain newest first.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
std::vector<KEY> Order(const CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& map)
{
    // Collects the keys in the order GetNextAssoc visits them; pos becomes null after the last
    // association.
    std::vector<KEY> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        KEY k;
        VALUE v;
        map.GetNextAssoc(pos, k, v);
        keys.push_back(k);
    }
    return keys;
}

TEST(CoreMap, IterationOrderOfIntegerKeys)
{
    CMap<UINT, UINT, int, int> map;
    // Hash (key >> 4) % 17: 0 -> 0, 16 -> 1, 272 -> 17 % 17 = 0, 32 -> 2, 5 -> 0.
    for (UINT key : {0u, 16u, 272u, 32u, 5u})
        map[key] = static_cast<int>(key);
    EXPECT_EQ(17u, map.GetHashTableSize());
    // Keys 0, 272 and 5 share bucket 0 and come out newest first as 5, 272, 0; then follow 16 from
    // bucket 1 and 32 from bucket 2.
    EXPECT_EQ((std::vector<UINT>{5, 272, 0, 16, 32}), Order(map));
    map.RemoveKey(272);
    map.SetAt(0, 7); // an existing key keeps its place
    EXPECT_EQ((std::vector<UINT>{5, 0, 16, 32}), Order(map));
    int v = 0;
    EXPECT_TRUE(map.Lookup(0, v));
    EXPECT_EQ(7, v);
    EXPECT_FALSE(map.Lookup(272, v));
    EXPECT_FALSE(map.RemoveKey(272));
}

TEST(CoreMap, IterationOrderOf64BitKeys)
{
    // The hash of a 64-bit key is (UINT)(low >> 4) + (UINT)(high >> 4),
    // computed in unsigned 32-bit arithmetic.
    CMap<__int64, __int64, void*, void*> map(10);
    struct
    {
        __int64 key;
        UINT hash;
    } table[] = {
        {0x0000000100000020LL, 0x2 + 0x0},                                        // bucket 2
        {0x0000001000000000LL, 0x1},                                              // bucket 1
        {0x00000030000000F0LL, 0xF + 0x3},                                        // 18 -> bucket 1
        {static_cast<__int64>(0xFFFFFFFFFFFFFFFFULL), 0x0FFFFFFFu + 0x0FFFFFFFu}, // 0x1FFFFFFE % 17
        {0x7FFFFFFF00000000LL, 0x07FFFFFFu},                                      // 0x07FFFFFF % 17
        {0x0000000000000110LL, 0x11},                                             // 17 -> bucket 0
        {-16LL, 0x0FFFFFFFu + 0x0FFFFFFFu},                                       // same bucket as -1
    };
    for (auto& row : table)
    {
        // Checks the hash by itself first, so a wrong hash is told apart from a wrong chain order.
        EXPECT_EQ(row.hash, HashKey<__int64>(row.key));
        map[row.key] = nullptr;
    }
    // Expected order from the layout rules.
    std::vector<std::vector<__int64>> buckets(17);
    // Inserting at the front mirrors the map's newest-first chains. Bucket 1, for example, gives
    // 0x30000000F0 before 0x1000000000, and bucket 13 gives -16 before -1.
    for (auto& row : table)
        buckets[row.hash % 17].insert(buckets[row.hash % 17].begin(), row.key);
    std::vector<__int64> expected;
    for (auto& chain : buckets)
        expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(expected, Order(map));
    // 0x110 hashes to 17 and is the only key in bucket 0, so it must come first whatever the other
    // buckets hold.
    EXPECT_EQ(0x0000000000000110LL, Order(map).front());
}

TEST(CoreMap, StringKeysAndObjectsInValues)
{
    Tracked::s_live = 0;
    {
        CMap<CString, LPCTSTR, Tracked, const Tracked&> map;
        for (int i = 0; i < 50; ++i)
        {
            CString key;
            key.Format("chave%d", i);
            // Creates a default value for the new key and assigns to it; the temporary dies at
            // once, so one object per key remains.
            map[key] = Tracked(i);
        }
        EXPECT_EQ(50, map.GetCount());
        EXPECT_EQ(50, Tracked::s_live);
        Tracked t;
        // Lookup assigns into t, which is already counted, so it adds no object.
        EXPECT_TRUE(map.Lookup("chave7", t));
        EXPECT_EQ(7, t.m_value);
        EXPECT_TRUE(map.RemoveKey("chave7"));
        EXPECT_EQ(50, Tracked::s_live); // 49 in the map and t
    }
    EXPECT_EQ(0, Tracked::s_live);

    CMapStringToPtr ptrs;
    int x = 3;
    ptrs.SetAt("x", &x);
    void* p = nullptr;
    EXPECT_TRUE(ptrs.Lookup("x", p));
    EXPECT_EQ(&x, p);
    CTypedPtrMap<CMapPtrToPtr, HWND, int*> typed;
    // The handle value serves only as a key and is never used as a window.
    typed.SetAt(reinterpret_cast<HWND>(0x1234), &x);
    int* px = nullptr;
    EXPECT_TRUE(typed.Lookup(reinterpret_cast<HWND>(0x1234), px));
    EXPECT_EQ(&x, px);
}

TEST(CoreMap, InitHashTableKeepsAssociations)
{
    CMap<int, int, int, int> map;
    map.InitHashTable(31);
    for (int i = 0; i < 100; ++i)
        map[i * 16] = i;
    // Resizes a filled table, so every association has to be linked again by its new bucket. Key
    // 160 hashes to 10 and moves from bucket 10 of 31 to bucket 3 of 7.
    map.InitHashTable(7);
    EXPECT_EQ(7u, map.GetHashTableSize());
    EXPECT_EQ(100, map.GetCount());
    for (int i = 0; i < 100; ++i)
    {
        // Starts at -1, a value not stored in the map, so a Lookup that leaves v untouched cannot
        // pass.
        int v = -1;
        EXPECT_TRUE(map.Lookup(i * 16, v));
        EXPECT_EQ(i, v);
    }
}

// The instantiations the program uses build and behave.
TEST(CoreCollections, InstantiationsInUse)
{
    CMap<HWND, HWND, void*, void*> byWindow;
    CMap<WORD, WORD, WORD, WORD> words;
    CMap<void*, void*, bool, bool> flags;
    CMap<COLORREF, COLORREF, DWORD, DWORD> colours;
    CMap<HTREEITEM, HTREEITEM, void*, void*> items;
    byWindow[reinterpret_cast<HWND>(0x10)] = &words;
    words[3] = 4;
    flags[&words] = true;
    colours[RGB(1, 2, 3)] = 9;
    items[reinterpret_cast<HTREEITEM>(0x20)] = nullptr;
    bool flag = false;
    // flag starts as false, so this holds only if Lookup also wrote the stored true into it.
    EXPECT_TRUE(flags.Lookup(&words, flag) && flag);
    EXPECT_FALSE(flags.Lookup(&colours, flag));

    CList<HTREEITEM, HTREEITEM> treeItems;
    CList<__int64, __int64> bigs;
    bigs.AddTail(-5);
    treeItems.AddHead(reinterpret_cast<HTREEITEM>(0x30));
    EXPECT_EQ(-5, bigs.GetHead());

    CArray<CRect, const CRect&> rects;
    rects.Add(CRect(1, 2, 3, 4));
    rects.InsertAt(0, CRect(0, 0, 1, 1));
    EXPECT_EQ(CRect(1, 2, 3, 4), rects[1]);
    CArray<bool, bool> bools;
    bools.SetSize(3);
    // Elements added by SetSize must be initialised, not left with whatever the memory held.
    EXPECT_FALSE(bools[2]);
    CArray<HBRUSH, HBRUSH> brushes;
    CArray<HANDLE, HANDLE> handles;
    brushes.Add(nullptr);
    // Growing from empty to index 4 fills 0 to 3 with null handles.
    handles.SetAtGrow(4, INVALID_HANDLE_VALUE);
    EXPECT_EQ(nullptr, handles[0]);
}

TEST(CoreCollections, ArchiveRoundTrip)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CDWordArray dw;
        dw.Add(0x11223344);
        dw.Add(5);
        dw.Serialize(ar);
        CStringArray strings;
        strings.Add("abc");
        strings.Add("");
        strings.Serialize(ar);
        CMapStringToString map;
        map.SetAt("k", "v");
        map.Serialize(ar);
        CList<int, int> list;
        list.AddTail(7);
        list.Serialize(ar);
        // Flushes what the archive still buffers, so that the length checked below is complete.
        ar.Close();
    }
    // In order: the DWORD array (count 2, two elements 8), the strings (count 2, "abc" 4 with its
    // length byte, the empty one 1), the map (count 2, "k" 2, "v" 2) and the list (count 2, one
    // int 4), 29 bytes in all.
    EXPECT_EQ(static_cast<ULONGLONG>(2 + 8 + 2 + 4 + 1 + 2 + 2 + 2 + 2 + 4), file.GetLength());
    file.SeekToBegin();
    // The data carries no type marks, so the objects have to be loaded in exactly the order they
    // were stored.
    CArchive ar(&file, CArchive::load);
    CDWordArray dw;
    dw.Serialize(ar);
    ASSERT_EQ(2, dw.GetSize());
    EXPECT_EQ(0x11223344u, dw[0]);
    CStringArray strings;
    strings.Serialize(ar);
    ASSERT_EQ(2, strings.GetSize());
    EXPECT_STREQ("abc", strings[0]);
    CMapStringToString map;
    map.Serialize(ar);
    CString v;
    EXPECT_TRUE(map.Lookup("k", v));
    EXPECT_STREQ("v", v);
    CList<int, int> list;
    list.Serialize(ar);
    EXPECT_EQ(7, list.GetHead());
    // Past the end: a count with no elements behind it.
    CDWordArray more;
    bool eof = false;
    try
    {
        // All 29 bytes have been read by now, so this load has to run into the end of the file.
        more.Serialize(ar);
    }
    catch (CArchiveException* e)
    {
        // The cause is read before Delete, which frees the exception.
        eof = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(eof);
}

} // namespace
