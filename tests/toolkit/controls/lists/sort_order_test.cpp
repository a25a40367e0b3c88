// The sort order: its stored bytes (written, read back, the flag byte's low
// bit, a stream that ends early) and the merge of UpdateOrder.
#include "toolkit/controls/lists/list_ctrl_data_sort_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Order = CExtListCtrlDataSortOrder;

// Entries go in through Add one by one, so their place in the braces is their place in the order.
Order Make(std::initializer_list<std::pair<LONG, bool>> entries)
{
    Order order;
    for (const auto& e : entries)
        order.Add(Order::COLUMN_INFO(e.first, e.second));
    return order;
}

// Writes the entries in array order, "+" for ascending and "-" for descending: {2, true}, {1,
// false} gives "2+,1-". One string comparison thus checks columns, directions and sequence
// together.
std::string Text(const Order& order)
{
    std::string s;
    for (const auto& e : order.m_arrItems)
        s += (s.empty() ? "" : ",") + std::to_string(e.nColumn) + (e.bAscending ? "+" : "-");
    return s;
}

std::vector<BYTE> Store(Order& order)
{
    CMemFile file;
    {
        // The archive buffers its writes, so it is closed before the file's length is taken;
        // otherwise the bytes could still be missing from the file.
        CArchive ar(&file, CArchive::store);
        order.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads the bytes into the order; false when the archive raised.
bool Load(Order& order, std::vector<BYTE> bytes)
{
    // The file reads straight from the vector's buffer without owning it, so the by-value
    // parameter must outlive both file and archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try
    {
        CArchive ar(&file, CArchive::load);
        order.Serialize(ar);
        return true;
    }
    catch (CException* e)
    {
        // Framework exceptions are thrown by pointer and released with Delete, not with the delete
        // operator.
        e->Delete();
        return false;
    }
}

TEST(SortOrderStream, StoresCountThenColumnAndFlagByteLittleEndian)
{
    Order order = Make({{2, true}, {0x01020304, false}});
    // Fourteen bytes: a four-byte count of 2, then five per entry. Column 0x01020304 is stored as
    // 4, 3, 2, 1, followed by flag 0 for descending.
    const std::vector<BYTE> expected = {2, 0, 0, 0, 2, 0, 0, 0, 1, 4, 3, 2, 1, 0};
    EXPECT_EQ(expected, Store(order));
    // The target starts with an entry of its own, so a load that appended instead of replacing
    // would show up as "9+" in the text.
    Order back = Make({{9, true}});
    ASSERT_TRUE(Load(back, Store(order)));
    EXPECT_EQ("2+,16909060-", Text(back));
    EXPECT_TRUE(back == order);
}

TEST(SortOrderStream, OnlyBitZeroOfTheFlagByteCounts)
{
    // Flag bytes 3 and 0xFE: odd reads as ascending, even as descending.
    Order order;
    ASSERT_TRUE(Load(order, {2, 0, 0, 0, 5, 0, 0, 0, 3, 1, 0, 0, 0, 0xFE}));
    EXPECT_EQ("5+,1-", Text(order));
}

TEST(SortOrderStream, AStreamThatEndsEarlyRaisesAndKeepsTheOrder)
{
    const std::vector<std::vector<BYTE>> truncated = {
        {},                                      // no count
        {2, 0, 0},                               // part of the count
        {2, 0, 0, 0, 5, 0, 0, 0, 1},             // the second entry missing
        {1, 0, 0, 0, 5, 0, 0, 0},                // the flag byte missing
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1}, // a count far beyond the bytes
    };
    for (const auto& bytes : truncated)
    {
        // A fresh order for each stream; its entry survives only if Serialize leaves m_arrItems
        // alone until the whole stream has been read.
        Order order = Make({{7, false}});
        EXPECT_FALSE(Load(order, bytes)) << bytes.size() << " bytes";
        EXPECT_EQ("7-", Text(order)) << bytes.size() << " bytes";
    }
    // A complete count of zero is valid, unlike the streams above: it raises nothing and empties
    // the order.
    Order empty = Make({{7, false}});
    ASSERT_TRUE(Load(empty, {0, 0, 0, 0}));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(SortOrder, UpdateOrderAppendsNewColumnsAndSetsOrInvertsPresentOnes)
{
    struct Case
    {
        Order before;
        Order other;
        bool bInvert;
        const char* after;
    };
    // Inverting flips the direction a present column already has and ignores the one passed in: 1+
    // merged with 1+ gives 1-. A column not yet present is appended with its given direction, even
    // when inverting.
    const Case cases[] = {
        {Make({}), Make({{3, false}, {1, true}}), true, "3-,1+"}, // empty: a copy, even inverting
        {Make({{0, true}}), Make({{1, true}}), true, "0+,1+"},
        {Make({{0, true}, {1, true}}), Make({{1, true}}), true, "0+,1-"},
        {Make({{0, true}, {1, false}}), Make({{1, true}}), true, "0+,1+"},
        {Make({{0, true}, {1, false}}), Make({{1, false}}), false, "0+,1-"},
        {Make({{0, true}, {1, false}}), Make({{1, true}, {4, false}}), false, "0+,1+,4-"},
    };
    for (const Case& c : cases)
    {
        Order order = c.before;
        order.UpdateOrder(c.other, c.bInvert);
        EXPECT_EQ(c.after, Text(order)) << Text(c.before) << " with " << Text(c.other) << " invert " << c.bInvert;
    }
}

TEST(SortOrder, EntriesCompareByColumnThenDescendingFirst)
{
    using CI = Order::COLUMN_INFO;
    // The lower column wins although its direction alone would sort it later.
    EXPECT_TRUE(CI(1, true) < CI(2, false));
    EXPECT_TRUE(CI(1, false) < CI(1, true));
    EXPECT_FALSE(CI(1, true) < CI(1, false));
    EXPECT_FALSE(CI(1, true) < CI(1, true));
    EXPECT_EQ(CI(), CI(-1, true));
    // The result is the position in the order, not the column number: column 2 is the second
    // entry, hence 1.
    EXPECT_EQ(1, Make({{4, true}, {2, false}}).FindColumn(2));
    EXPECT_EQ(-1, Make({{4, true}}).FindColumn(2));
}

TEST(SortOrder, IsSerializableWithItsSchema)
{
    CRuntimeClass* pClass = RUNTIME_CLASS(CExtListCtrlDataSortOrder);
    EXPECT_STREQ("CExtListCtrlDataSortOrder", pClass->m_lpszClassName);
    // Schema 1 combined with the framework's VERSIONABLE_SCHEMA bit, 0x80000000.
    EXPECT_EQ(0x80000001u, static_cast<UINT>(pClass->m_wSchema));
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CExtListCtrlDataSortOrder)));
    delete pObject;
}

} // namespace
