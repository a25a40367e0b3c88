// The toolkit's general containers: the sortable array (sort, binary search,
// ordered insertion) and the chained hash map (buckets, iteration order, the
// archive form, 64-bit keys).
#include <gtest/gtest.h>

#include "toolkit/base/ext_array.h"
#include "toolkit/base/ext_hash_map.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// ---- the sortable array ------------------------------------------------------

class CountingIntArray : public CExtArray<int, int>
{
public:
    void SwapElements(int& a, int& b) override
    {
        ++m_nSwaps;
        CExtArray<int, int>::SwapElements(a, b);
    }
    int m_nSwaps = 0;
};

std::vector<int> Elements(const CExtArray<int, int>& arr)
{
    std::vector<int> v;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        v.push_back(arr[i]);
    return v;
}

TEST(ExtArray, SortsSearchesAndInsertsInOrder)
{
    CountingIntArray arr;
    for (int n : {5, 3, 9, 1, 7, 3})
        arr.Add(n);
    ASSERT_TRUE(arr.Sort(true));
    EXPECT_TRUE(arr.IsSorted());
    EXPECT_EQ((std::vector<int>{1, 3, 3, 5, 7, 9}), Elements(arr));
    EXPECT_EQ(3, arr.BinarySearch(5));
    EXPECT_EQ(-1, arr.BinarySearch(4));
    EXPECT_EQ(2, arr.InsertSortedUnique(3)) << "already there";
    EXPECT_EQ(4, arr.InsertSortedUnique(6));
    EXPECT_EQ(7, arr.InsertSortedUnique(10));
    EXPECT_EQ((std::vector<int>{1, 3, 3, 5, 6, 7, 9, 10}), Elements(arr));

    ASSERT_TRUE(arr.Sort(false));
    EXPECT_EQ((std::vector<int>{10, 9, 7, 6, 5, 3, 3, 1}), Elements(arr));
    EXPECT_EQ(4, arr.BinarySearch(5));
    EXPECT_EQ(2, arr.InsertSortedUnique(8));
    EXPECT_EQ((std::vector<int>{10, 9, 8, 7, 6, 5, 3, 3, 1}), Elements(arr));

    CountingIntArray same;
    for (int i = 0; i < 9; ++i)
        same.Add(4);
    same.Sort(true);
    EXPECT_EQ(0, same.m_nSwaps) << "equal elements are never swapped";

    CExtArray<int, int> empty;
    EXPECT_EQ(-1, empty.BinarySearch(1));
    EXPECT_TRUE(empty.Sort(true));
    EXPECT_TRUE(empty.IsSorted());
}

// ---- the hash map ------------------------------------------------------------

HWND Handle(UINT_PTR nValue)
{
    return reinterpret_cast<HWND>(nValue);
}

TEST(ExtHashMap, WindowHandlesToTexts)
{
    CExtHashMapT<HWND, HWND, CString, LPCTSTR> map(16);
    EXPECT_EQ(nullptr, map.GetStartPosition());
    CString strText;
    EXPECT_FALSE(map.Lookup(Handle(0x10), strText));
    EXPECT_FALSE(map.RemoveKey(Handle(0x10)));
    // 0x10 / 16 = 1 and 0x120 / 16 = 18 share bucket 1 of 17.
    EXPECT_EQ(map.BucketOf(Handle(0x10)), map.BucketOf(Handle(0x120)));
    map.SetAt(Handle(0x10), "first");
    map.SetAt(Handle(0x120), "second");
    map.SetAt(Handle(0x30), "third");
    EXPECT_TRUE(map[Handle(0x40)].IsEmpty()); // a new association holds an empty text
    EXPECT_EQ(4, map.GetCount());
    ASSERT_TRUE(map.Lookup(Handle(0x10), strText));
    EXPECT_EQ(CString("first"), strText);
    // Buckets in order, each from its latest association.
    std::vector<std::string> order;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        HWND hWnd = nullptr;
        map.GetNextAssoc(pos, hWnd, strText);
        order.push_back(static_cast<LPCTSTR>(strText));
    }
    EXPECT_EQ((std::vector<std::string>{"second", "first", "third", ""}), order);
    // The archive form: the count, then 32-bit handles and texts.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        map.Serialize(ar);
        ar.Close();
    }
    const size_t nLength = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    const Bytes bytes(p, p + nLength);
    std::free(p);
    const Bytes expected = {4,   0,   0x20, 1,   0,    0, 6, 's', 'e', 'c', 'o', 'n', 'd', 0x10, 0,    0, 0, 5, 'f',
                            'i', 'r', 's',  't', 0x30, 0, 0, 0,   5,   't', 'h', 'i', 'r', 'd',  0x40, 0, 0, 0, 0};
    EXPECT_EQ(expected, bytes);
    CExtHashMapT<HWND, HWND, CString, LPCTSTR> loaded;
    loaded.SetAt(Handle(0x50), "kept");
    CMemFile in(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(5, loaded.GetCount());
    ASSERT_TRUE(loaded.Lookup(Handle(0x120), strText));
    EXPECT_EQ(CString("second"), strText);
    // The last removal frees everything; the table is made again as before.
    for (UINT_PTR n : {0x10u, 0x120u, 0x30u, 0x40u})
        EXPECT_TRUE(map.RemoveKey(Handle(n)));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    for (UINT_PTR n = 1; n <= 1000; ++n)
        map[Handle(n * 16)] = "x";
    EXPECT_EQ(1000, map.GetCount());
    EXPECT_EQ(17u, map.GetHashTableSize());
    ASSERT_TRUE(map.Lookup(Handle(16 * 999), strText));
}

TEST(ExtHashMap, SixtyFourBitKeysWeighBothHalves)
{
    CExtHashMapT<ULONGLONG, ULONGLONG, int, int> map;
    const ULONGLONG nColumn16 = 16, nRow16 = 16ull << 32;
    EXPECT_EQ(map.BucketOf(nColumn16), map.BucketOf(nRow16));
    EXPECT_EQ(0u, map.BucketOf(0));
    EXPECT_EQ(0u, map.BucketOf(15ull | (15ull << 32)));
    map[nColumn16] = 1;
    map[nRow16] = 2;
    int nValue = 0;
    ASSERT_TRUE(map.Lookup(nColumn16, nValue));
    EXPECT_EQ(1, nValue);
    ASSERT_TRUE(map.Lookup(nRow16, nValue));
    EXPECT_EQ(2, nValue);
}

} // namespace
