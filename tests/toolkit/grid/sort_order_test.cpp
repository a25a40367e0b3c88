// The sort order record: validity, merging, the index corrections that
// structure changes, moves and swaps apply, and its archive form.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "toolkit/grid/sort_order.h"

#include <utility>
#include <vector>

namespace {

// One pair per sort key, in order of priority: the row or column index, then true for ascending.
typedef std::vector<std::pair<LONG, bool>> sort_records_t;

CExtGridDataSortOrder MakeOrder(const sort_records_t& records)
{
    CExtGridDataSortOrder order;
    for (const auto& record : records)
        order.Add(record.first, record.second);
    return order;
}

sort_records_t RecordsOf(const CExtGridDataSortOrder& order)
{
    sort_records_t records;
    for (INT_PTR i = 0; i < order.GetCount(); ++i)
        records.emplace_back(order.GetItem(i).m_nRowColNo, order.GetItem(i).IsAscending());
    return records;
}

std::vector<BYTE> StoreOrder(CExtGridDataSortOrder& order)
{
    return test_support::StoredBytes([&order](CArchive& ar) { order.Serialize(ar); });
}

// Whether loading raised the archive exception.
bool LoadOrderRaises(CExtGridDataSortOrder& order, const std::vector<BYTE>& bytes)
{
    // CMemFile takes a writable pointer, while loading only reads through it, so the cast leaves
    // the caller's bytes unchanged.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    bool bRaised = false;
    try
    {
        // The archive lives inside the try block, so it is gone before the file under it is
        // detached, also when an exception unwinds.
        CArchive ar(&file, CArchive::load);
        order.Serialize(ar);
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

TEST(GridSortOrder, RecordsEqualityAndDuplicates)
{
    const CExtGridDataSortOrder::ITEM_INFO blank;
    EXPECT_EQ(-1, blank.m_nRowColNo);
    EXPECT_TRUE(blank.IsAscending());

    // A duplicate is the same index with the same direction; 2 up and 2 down count as different
    // records.
    EXPECT_TRUE(MakeOrder({{2, true}, {2, false}}).HasNoDuplicates()) << "one index in both directions";
    EXPECT_FALSE(MakeOrder({{2, true}, {2, true}}).HasNoDuplicates());
    EXPECT_FALSE(MakeOrder({{1, false}, {4, true}, {1, false}}).HasNoDuplicates());
    EXPECT_TRUE(CExtGridDataSortOrder().HasNoDuplicates());

    const CExtGridDataSortOrder order = MakeOrder({{3, true}, {0, false}});
    CExtGridDataSortOrder copy(order), assigned;
    assigned = order;
    EXPECT_TRUE(copy == order);
    EXPECT_TRUE(assigned == order);
    EXPECT_FALSE(MakeOrder({{3, true}, {0, true}}) == order) << "the direction counts";
    EXPECT_FALSE(MakeOrder({{3, true}}) == order);
    // FindItem answers with the position in the order: index 0 is in the second record, hence 1.
    EXPECT_EQ(1, order.FindItem(0));
    EXPECT_EQ(-1, order.FindItem(5));
    assigned.Empty();
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(GridSortOrder, Merge)
{
    // Merge keeps the target's records in place and appends the indices it lacks. With bToggle an
    // index found with the same direction is turned round: 3 up merged with 3 up gives 3 down.
    // Without it the other order's direction wins: 1 up merged with 1 down gives 1 down.
    struct CCase
    {
        sort_records_t target, other;
        bool bToggle;
        sort_records_t expected;
    } cases[] = {
        {{{3, true}}, {{3, true}, {5, false}}, true, {{3, false}, {5, false}}},
        {{{3, true}}, {{3, true}, {5, false}}, false, {{3, true}, {5, false}}},
        {{{3, false}, {1, true}}, {{1, false}}, false, {{3, false}, {1, false}}},
        {{}, {{4, false}, {2, true}}, true, {{4, false}, {2, true}}},
    };
    for (const CCase& c : cases)
    {
        CExtGridDataSortOrder order = MakeOrder(c.target);
        order.Merge(MakeOrder(c.other), c.bToggle);
        EXPECT_EQ(c.expected, RecordsOf(order));
    }
}

TEST(GridSortOrder, IndexCorrections)
{
    // The items A B C D E as indices 0..4, each record naming one of them.
    const sort_records_t abcde = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}};
    // nTo is the place before which the item is put, counted before it is taken out. For 1 to 4, B
    // lands before E and ends at 3, while C and D slide down to 1 and 2. So 2 to 2 and 2 to 3 both
    // leave everything alone, and 5 is the end.
    struct CMove
    {
        LONG nFrom, nTo;
        std::vector<LONG> expected; // where A..E end
    } moves[] = {
        {1, 4, {0, 3, 1, 2, 4}}, // A C D B E
        {3, 1, {0, 2, 3, 1, 4}}, // A D B C E
        {2, 2, {0, 1, 2, 3, 4}}, {2, 3, {0, 1, 2, 3, 4}}, {0, 5, {4, 0, 1, 2, 3}},
    };
    for (const CMove& move : moves)
    {
        CExtGridDataSortOrder order = MakeOrder(abcde);
        order.AdjustForMove(move.nFrom, move.nTo);
        for (INT_PTR i = 0; i < 5; ++i)
        {
            EXPECT_EQ(move.expected[i], order.GetItem(i).m_nRowColNo) << move.nFrom << "->" << move.nTo;
            EXPECT_EQ(abcde[i].second, order.GetItem(i).IsAscending());
        }
    }

    CExtGridDataSortOrder order = MakeOrder({{1, true}, {3, false}, {5, true}});
    // Taking out two items from 2 on drops the record of 3 and turns 5 into 3; 1 lies before the
    // gap and stays.
    order.AdjustForInsertRemove(2, 2, false);
    EXPECT_EQ((sort_records_t{{1, true}, {3, true}}), RecordsOf(order)) << "rows 2..3 removed";
    // Three items put in at 1 push both records up by 3, also the one at the insertion point: 1
    // becomes 4 and 3 becomes 6.
    order.AdjustForInsertRemove(1, 3, true);
    EXPECT_EQ((sort_records_t{{4, true}, {6, true}}), RecordsOf(order));
    order.AdjustForInsertRemove(0, 0, false);
    EXPECT_EQ((sort_records_t{{4, true}, {6, true}}), RecordsOf(order));
    order.AdjustForSwap(6, 2);
    EXPECT_EQ((sort_records_t{{4, true}, {2, true}}), RecordsOf(order));
}

TEST(GridSortOrder, ArchiveForm)
{
    CExtGridDataSortOrder order = MakeOrder({{3, true}, {0, false}});
    const std::vector<BYTE> bytes = StoreOrder(order);
    // A 32-bit count, low byte first, then five bytes a record: a 32-bit index and one direction
    // byte, 1 for ascending. Two records make 4 + 2 * 5 = 14 bytes.
    EXPECT_EQ((std::vector<BYTE>{0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x00}), bytes);

    // The record already there must be replaced by the load, not joined by the loaded ones.
    CExtGridDataSortOrder loaded = MakeOrder({{7, false}});
    EXPECT_FALSE(LoadOrderRaises(loaded, bytes));
    EXPECT_TRUE(loaded == order);

    // Loading takes bit 0 of the direction byte.
    EXPECT_FALSE(LoadOrderRaises(loaded, {0x01, 0, 0, 0, 0x09, 0, 0, 0, 0xFE}));
    // 0xFE has bit 0 clear, so index 9 comes back descending.
    EXPECT_EQ((sort_records_t{{9, false}}), RecordsOf(loaded));

    // A short archive, cut anywhere, leaves the order as it was; a count far
    // beyond the bytes is not taken for an allocation.
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut)
    {
        CExtGridDataSortOrder kept = MakeOrder({{7, false}});
        EXPECT_TRUE(LoadOrderRaises(kept, std::vector<BYTE>(bytes.begin(), bytes.begin() + nCut))) << nCut;
        EXPECT_EQ((sort_records_t{{7, false}}), RecordsOf(kept)) << nCut;
    }
    CExtGridDataSortOrder kept = MakeOrder({{7, false}});
    // The count reads 0x7FFFFFFF with the bytes of a single record behind it; the load must raise
    // the archive exception and not keep that record.
    EXPECT_TRUE(LoadOrderRaises(kept, {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0, 0, 0, 0x01}));
    EXPECT_EQ((sort_records_t{{7, false}}), RecordsOf(kept));
}

} // namespace
