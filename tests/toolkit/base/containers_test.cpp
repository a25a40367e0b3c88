// The toolkit's general containers: the sortable array (sort, binary search,
// ordered insertion) and the chained hash map (buckets, iteration order, the
// archive form, 64-bit keys, growth).
#include <gtest/gtest.h>

#include "toolkit/base/ext_array.h"
#include "toolkit/base/ext_hash_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>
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

// An adversary that decides every comparison so that each pivot lands at
// an end of its range (values are fixed lazily, as a comparison needs
// them), and records how deep the sort's stack went.
class AdversaryArray : public CExtArray<int, int>
{
public:
    explicit AdversaryArray(int nCount) : m_values(static_cast<size_t>(nCount), nCount), m_nGas(nCount)
    {
        for (int i = 0; i < nCount; ++i)
            Add(i);
    }
    int CompareElements(const int& first, const int& second) const override
    {
        const char cMark = 0;
        const auto nAddress = reinterpret_cast<uintptr_t>(&cMark);
        m_nLowest = std::min(m_nLowest, nAddress);
        m_nHighest = std::max(m_nHighest, nAddress);
        auto& values = const_cast<std::vector<int>&>(m_values);
        if (values[first] == m_nGas && values[second] == m_nGas)
            values[first == m_nCandidate ? first : second] = m_nSolid++;
        if (values[first] == m_nGas)
            m_nCandidate = first;
        else if (values[second] == m_nGas)
            m_nCandidate = second;
        return values[first] - values[second];
    }
    size_t StackSpan() const { return m_nHighest - m_nLowest; }

private:
    std::vector<int> m_values;
    int m_nGas;
    mutable int m_nSolid = 0;
    mutable int m_nCandidate = 0;
    mutable uintptr_t m_nLowest = UINTPTR_MAX, m_nHighest = 0;
};

TEST(ExtArray, TheSortsStackStaysShallowWhenEveryPivotIsTheWorst)
{
    // Each direction puts the long side of the partitions on another side
    // of the pivot; a recursion into the long side nests once per element.
    for (bool bAscending : {true, false})
    {
        AdversaryArray arr(3000);
        ASSERT_TRUE(arr.Sort(bAscending));
        EXPECT_LT(arr.StackSpan(), 16u * 1024u) << (bAscending ? "ascending" : "descending");
    }
}

TEST(ExtArray, StringAndSixtyFourBitInstances)
{
    CExtStringArray strings;
    for (const char* psz : {"b", "a", "c"})
        strings.Add(psz);
    auto texts = [&strings]() {
        std::vector<std::string> v;
        for (INT_PTR i = 0; i < strings.GetSize(); ++i)
            v.push_back(static_cast<LPCTSTR>(strings[i]));
        return v;
    };
    ASSERT_TRUE(strings.Sort(false));
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), texts());
    ASSERT_TRUE(strings.Sort(true));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), texts());
    EXPECT_EQ(1, strings.InsertSortedUnique("b"));
    EXPECT_EQ(3, strings.GetSize());
    EXPECT_EQ(3, strings.InsertSortedUnique("d"));
    // Byte-wise: an accented letter (0xE9) comes after every ASCII letter,
    // and upper case before lower case.
    EXPECT_EQ(4, strings.InsertSortedUnique("\xE9"));
    EXPECT_EQ(0, strings.InsertSortedUnique("Z"));
    EXPECT_EQ((std::vector<std::string>{"Z", "a", "b", "c", "d", "\xE9"}), texts());
    EXPECT_EQ(5, strings.BinarySearch("\xE9"));

    CExtLongLongArray numbers;
    for (LONGLONG n : {4000000000LL, -5000000000LL, 3LL, -1LL})
        numbers.Add(n);
    ASSERT_TRUE(numbers.Sort(true));
    EXPECT_EQ(-5000000000LL, numbers[0]);
    EXPECT_EQ(-1LL, numbers[1]);
    EXPECT_EQ(3LL, numbers[2]);
    EXPECT_EQ(4000000000LL, numbers[3]);
    EXPECT_EQ(3, numbers.BinarySearch(4000000000LL));
    EXPECT_EQ(-1, numbers.BinarySearch(4000000000LL - 0x100000000LL));

    CExtLongLongArray more;
    more.Add(0);
    EXPECT_TRUE(numbers.AppendAll(more, false));
    EXPECT_FALSE(numbers.IsSorted()) << "appended without sorting";
    EXPECT_TRUE(numbers.AppendAll(more, true));
    EXPECT_TRUE(numbers.IsSorted());
    EXPECT_EQ(0LL, numbers[2]);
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
    // 0x10 and 0x120 share a bucket of 17; 0x40 and 0x50 have later ones.
    ASSERT_EQ(map.BucketOf(Handle(0x10)), map.BucketOf(Handle(0x120)));
    ASSERT_LT(map.BucketOf(Handle(0x10)), map.BucketOf(Handle(0x40)));
    ASSERT_LT(map.BucketOf(Handle(0x40)), map.BucketOf(Handle(0x50)));
    map.SetAt(Handle(0x10), "first");
    map.SetAt(Handle(0x120), "second");
    map.SetAt(Handle(0x40), "third");
    EXPECT_TRUE(map[Handle(0x50)].IsEmpty()); // a new association holds an empty text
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
                            'i', 'r', 's',  't', 0x40, 0, 0, 0,   5,   't', 'h', 'i', 'r', 'd',  0x50, 0, 0, 0, 0};
    EXPECT_EQ(expected, bytes);
    CExtHashMapT<HWND, HWND, CString, LPCTSTR> loaded;
    loaded.SetAt(Handle(0x60), "kept");
    CMemFile in(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(5, loaded.GetCount());
    ASSERT_TRUE(loaded.Lookup(Handle(0x120), strText));
    EXPECT_EQ(CString("second"), strText);
    // The last removal frees everything; the table is made again as before.
    for (UINT_PTR n : {0x10u, 0x120u, 0x40u, 0x50u})
        EXPECT_TRUE(map.RemoveKey(Handle(n)));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    for (UINT_PTR n = 1; n <= 1000; ++n)
        map[Handle(n * 16)] = "x";
    EXPECT_EQ(1000, map.GetCount());
    ASSERT_TRUE(map.Lookup(Handle(16 * 999), strText));
}

UINT Rotate16(UINT n)
{
    return (n << 16) | (n >> 16);
}

// Each half of a key through one Park-Miller step (1 -> 16807,
// 16807 -> 282475249), the high half's result rotated by 16 bits, the two
// combined with XOR.
TEST(ExtHashMap, SixtyFourBitKeysWeighBothHalves)
{
    CExtHashMapT<ULONGLONG, ULONGLONG, int, int> map;
    EXPECT_EQ(0u, map.BucketOf(0));
    EXPECT_EQ(16807u % 17, map.BucketOf(1));
    EXPECT_EQ(Rotate16(16807u) % 17, map.BucketOf(1ull << 32));
    EXPECT_EQ((16807u ^ Rotate16(282475249u)) % 17, map.BucketOf(1ull | (16807ull << 32)));
    // The largest halves stay inside 31 bits.
    EXPECT_LT(map.BucketOf(~0ull), 17u);
    const ULONGLONG nColumn16 = 16, nRow16 = 16ull << 32;
    map[nColumn16] = 1;
    map[nRow16] = 2;
    int nValue = 0;
    ASSERT_TRUE(map.Lookup(nColumn16, nValue));
    EXPECT_EQ(1, nValue);
    ASSERT_TRUE(map.Lookup(nRow16, nValue));
    EXPECT_EQ(2, nValue);
}

// The table doubles when the count passes it; every bucket keeps its
// associations newest first; emptying the map starts it again at the size
// InitHashTable gave.
TEST(ExtHashMap, TableGrowsWithTheCountKeepingNewestFirst)
{
    CExtHashMapT<ULONGLONG, ULONGLONG, int, int> map;
    map.InitHashTable(5);
    EXPECT_EQ(5u, map.GetHashTableSize());
    // The first 15 columns of 16 neighbouring rows (one-based cell keys).
    int nInserted = 0;
    for (ULONGLONG nRow = 1; nRow <= 16; ++nRow)
        for (ULONGLONG nColumn = 1; nColumn <= 15; ++nColumn)
        {
            map[nColumn | (nRow << 32)] = ++nInserted;
            EXPECT_LE(static_cast<UINT_PTR>(map.GetCount()), map.GetHashTableSize());
        }
    EXPECT_EQ(320u, map.GetHashTableSize()); // 5, 10, ..., 320
    map.InitHashTable(7);                    // ignored while a table exists
    EXPECT_EQ(320u, map.GetHashTableSize());
    // Every key found; the iteration walks the buckets in order, newest
    // first inside each, and meets every association once.
    std::vector<int> seen(241, 0);
    UINT nLastBucket = 0;
    int nLastValue = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        int nValue = 0;
        map.GetNextAssoc(pos, nKey, nValue);
        int nFound = 0;
        ASSERT_TRUE(map.Lookup(nKey, nFound));
        EXPECT_EQ(nValue, nFound);
        const UINT nBucket = map.BucketOf(nKey);
        ASSERT_GE(nBucket, nLastBucket);
        if (nBucket == nLastBucket && nLastValue != 0)
        {
            EXPECT_LT(nValue, nLastValue) << "newest first inside bucket " << nBucket;
        }
        nLastBucket = nBucket;
        nLastValue = nValue;
        ++seen[static_cast<size_t>(nValue)];
    }
    for (int i = 1; i <= 240; ++i)
        EXPECT_EQ(1, seen[static_cast<size_t>(i)]) << i;
    // The keys spread: (low / 16 + high / 16) put 225 of them into one
    // bucket, a plain XOR of the two halves' steps 15 (it sends (c, r) and
    // (r, c) to one bucket, and every (c, c) to bucket 0).
    std::vector<int> perBucket(map.GetHashTableSize(), 0);
    for (ULONGLONG nRow = 1; nRow <= 16; ++nRow)
        for (ULONGLONG nColumn = 1; nColumn <= 15; ++nColumn)
            ++perBucket[map.BucketOf(nColumn | (nRow << 32))];
    EXPECT_LE(*std::max_element(perBucket.begin(), perBucket.end()), 6);
    std::vector<int> diagonal(map.GetHashTableSize(), 0);
    for (ULONGLONG n = 1; n <= 15; ++n)
        ++diagonal[map.BucketOf(n | (n << 32))];
    EXPECT_LE(*std::max_element(diagonal.begin(), diagonal.end()), 2);
    for (ULONGLONG nRow = 1; nRow <= 16; ++nRow)
        for (ULONGLONG nColumn = 1; nColumn <= 15; ++nColumn)
            EXPECT_TRUE(map.RemoveKey(nColumn | (nRow << 32)));
    EXPECT_EQ(5u, map.GetHashTableSize());
}

// Whether map.Serialize(ar) compiles for a map type.
template <class MAP, class = void>
struct HasArchiveForm : std::false_type
{};
template <class MAP>
struct HasArchiveForm<MAP, decltype(std::declval<MAP&>().Serialize(std::declval<CArchive&>()))> : std::true_type
{};

static_assert(HasArchiveForm<CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&>>::value, "plain values");
static_assert(HasArchiveForm<CExtHashMapT<HWND, HWND, CString, LPCTSTR>>::value, "handles and strings");
static_assert(!HasArchiveForm<CExtHashMapT<ULONG, ULONG, CObject*, CObject*>>::value, "pointer values");
static_assert(!HasArchiveForm<CExtHashMapT<CObject*, CObject*, ULONG, ULONG>>::value, "pointer keys");

Bytes StoreMap(CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&>& map)
{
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
    return bytes;
}

// Whether loading raised the archive exception.
bool LoadMapRaises(CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&>& map, const Bytes& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    bool bRaised = false;
    try
    {
        CArchive ar(&file, CArchive::load);
        map.Serialize(ar);
        ar.Close();
    }
    catch (CArchiveException* pException)
    {
        pException->Delete();
        bRaised = true;
    }
    file.Detach();
    return bRaised;
}

TEST(ExtHashMap, ArchiveFormOfPlainValuesIsAllOrNothing)
{
    CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&> map;
    EXPECT_EQ((Bytes{0, 0}), StoreMap(map)) << "an empty map";
    map[0x0000000200000001ull] = CSize(3, 4);
    const Bytes one = StoreMap(map);
    EXPECT_EQ((Bytes{1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}), one) << "key low half first, cx, cy";

    // Two pairs with one key: the last value stays; what was there stays.
    Bytes twice = {2, 0};
    twice.insert(twice.end(), one.begin() + 2, one.end());
    twice.insert(twice.end(), one.begin() + 2, one.end() - 8);
    twice.insert(twice.end(), {9, 0, 0, 0, 9, 0, 0, 0});
    CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&> loaded;
    loaded[7] = CSize(2, 2);
    EXPECT_FALSE(LoadMapRaises(loaded, twice));
    EXPECT_EQ(2, loaded.GetCount());
    CSize size;
    ASSERT_TRUE(loaded.Lookup(0x0000000200000001ull, size));
    EXPECT_EQ(CSize(9, 9), size);

    // Cut anywhere, or with a count far past the bytes: the map is as it was.
    for (size_t nCut = 0; nCut < twice.size(); ++nCut)
    {
        CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&> kept;
        kept[7] = CSize(2, 2);
        EXPECT_TRUE(LoadMapRaises(kept, Bytes(twice.begin(), twice.begin() + nCut))) << nCut;
        EXPECT_EQ(1, kept.GetCount()) << nCut;
    }
    CExtHashMapT<ULONGLONG, ULONGLONG, CSize, const CSize&> kept;
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    huge.insert(huge.end(), one.begin() + 2, one.end());
    EXPECT_TRUE(LoadMapRaises(kept, huge));
    EXPECT_TRUE(kept.IsEmpty());
}

} // namespace
