// The mapping provider: hiding items from the view, inserting and removing
// through the mapping, switching it off, sorting through it and default
// cells kept by storage index.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/mapping_provider.h"

#include <string>
#include <vector>

namespace {

// ULONG with all bits set: the mapping answers it for a hidden storage column and for an index
// beyond the end.
const ULONG kNone = static_cast<ULONG>(-1);

// Turns provider notifications into text lines in the order they arrive, so a test can compare a
// whole sequence at once. The leading bool of the callbacks is not recorded, so a line does not
// show whether rows or columns were meant.
class CMappedEventLog : public CExtGridDataProvider::IDataProviderEvents
{
public:
    void OnDataProviderSortEnter(bool) override { m_lines.push_back("enter"); }
    void OnDataProviderSortLeave(bool) override { m_lines.push_back("leave"); }
    void OnDataProviderSwapSeries(bool, ULONG nFirst, ULONG nSecond, LONG nSwapCounter) override
    {
        m_lines.push_back("swap " + std::to_string(nFirst) + " " + std::to_string(nSecond) + " #" +
                          std::to_string(nSwapCounter));
    }
    void OnDataProviderSeriesMoved(bool, ULONG nFrom, ULONG nTo) override
    {
        m_lines.push_back("move " + std::to_string(nFrom) + " " + std::to_string(nTo));
    }
    std::vector<std::string> m_lines;
};

// Lists the view index of storage columns 0 to nUpTo inclusive. Passing at least the storage count
// also shows how the end position maps: with 4 stored columns and nUpTo 5, entry 4 is the view end
// and entry 5 is kNone.
std::vector<ULONG> ColumnsToView(const CExtMDP& provider, ULONG nUpTo)
{
    std::vector<ULONG> views;
    for (ULONG i = 0; i <= nUpTo; ++i)
        views.push_back(provider.MapColumnToView(i));
    return views;
}

// The text of a storage position, past the mapping.
std::string StoredText(CExtMDP& provider, ULONG nColumn, ULONG nRow)
{
    // The qualified call bypasses virtual dispatch, so both indices are storage indices even while
    // the mapping is on.
    CExtGridCell* pCell = provider.CExtGridDataProviderMemory::GetCell(nColumn, nRow, nullptr, false);
    if (pCell == nullptr)
        return "-";
    CString strText;
    pCell->GetText(strText);
    // std::string accepts this pointer only in a build where TCHAR is char.
    return static_cast<LPCTSTR>(strText);
}

// Goes through the virtual GetCell, so the position is a view position once a mapping is on. The
// function returns void because ASSERT_NE needs that; a failure leaves only this helper, and the
// calling test runs on.
void PutText(CExtGridDataProvider& provider, ULONG nColumn, ULONG nRow, const char* pszText)
{
    CExtGridCell* pCell = provider.GetCell(nColumn, nRow, RUNTIME_CLASS(CTestGridCell));
    ASSERT_NE(nullptr, pCell);
    pCell->SetText(pszText);
}

TEST(GridMappingProvider, HidingInsertingAndTheViewEnd)
{
    CExtMDP provider;
    EXPECT_EQ(CExtMDP::MAPPING_COLUMNS_AUTO_OFF | CExtMDP::MAPPING_ROWS_AUTO_OFF, provider.m_nMappingFlags);
    ASSERT_TRUE(provider.InsertColumns(0, 4));
    ASSERT_TRUE(provider.InsertRows(0, 1));
    // Each cell holds its original column number, which lets later checks tell which column ended
    // up where.
    for (ULONG i = 0; i < 4; ++i)
        PutText(provider, i, 0, std::to_string(i).c_str());
    EXPECT_EQ(7u, provider.MapColumnToStorage(7)) << "off: the index itself";

    // 3 + 2 goes past the 4 columns, so the call is refused and must not leave the mapping
    // switched on.
    EXPECT_FALSE(provider.RemoveColumnsFromView(3, 2));
    EXPECT_FALSE(provider.IsColumnMappingEnabled());
    ASSERT_TRUE(provider.RemoveColumnsFromView(1, 2));
    EXPECT_TRUE(provider.IsColumnMappingEnabled());
    EXPECT_FALSE(provider.IsRowMappingEnabled());
    EXPECT_EQ(2u, provider.GetColumnCount());
    EXPECT_EQ(4u, provider.CExtGridDataProviderMemory::GetColumnCount()) << "storage is not changed";
    EXPECT_EQ((std::vector<ULONG>{0, kNone, kNone, 1, 2, kNone}), ColumnsToView(provider, 5));
    EXPECT_EQ(3u, provider.MapColumnToStorage(1));
    EXPECT_EQ(4u, provider.MapColumnToStorage(2)) << "the view end: behind the last mapped column";
    EXPECT_EQ(kNone, provider.MapColumnToStorage(3));
    CString strText;
    provider.GetCell(1, 0)->GetText(strText);
    EXPECT_STREQ("3", strText);
    // View index 2 is the end: good as an insert position, but there is no cell there, even with a
    // class given.
    EXPECT_EQ(nullptr, provider.GetCell(2, 0, RUNTIME_CLASS(CTestGridCell)));

    // At the view end: behind storage column 3.
    ASSERT_TRUE(provider.InsertColumns(2, 1));
    EXPECT_EQ(5u, provider.CExtGridDataProviderMemory::GetColumnCount());
    EXPECT_EQ((std::vector<ULONG>{0, kNone, kNone, 1, 2, 3}), ColumnsToView(provider, 5));
    // In the middle: before storage column 3, which moves on.
    ASSERT_TRUE(provider.InsertColumns(1, 1));
    // View 1 was storage 3, so the new column takes storage 3, the old one moves to 4 and the one
    // appended before to 5. Storage 6 is now the end and maps to view 4.
    EXPECT_EQ((std::vector<ULONG>{0, kNone, kNone, 1, 2, 3, 4}), ColumnsToView(provider, 6));
    EXPECT_EQ("3", StoredText(provider, 4, 0));
    // 6 equals the storage count and would fit there; the limit that counts is the view end, 4.
    EXPECT_FALSE(provider.InsertColumns(6, 1)) << "past the view";

    // Removing through the view removes storage.
    ASSERT_TRUE(provider.RemoveColumns(2, 1));
    // View 2 is storage 4, the column holding "3"; hidden storage columns 1 and 2 lie before it
    // and keep their places.
    EXPECT_EQ(5u, provider.CExtGridDataProviderMemory::GetColumnCount());
    EXPECT_EQ((std::vector<ULONG>{0, kNone, kNone, 1, 2, 3}), ColumnsToView(provider, 5));
    EXPECT_EQ("1", StoredText(provider, 1, 0)) << "hidden columns stay";

    ASSERT_TRUE(provider.EnableColumnMapping(false));
    EXPECT_EQ(5u, provider.GetColumnCount());
}

TEST(GridMappingProvider, RemovingTheLastInnerViewColumnSwitchesTheMappingOff)
{
    for (bool bAutoOff : {true, false})
    {
        CExtMDP provider;
        if (!bAutoOff)
            provider.m_nMappingFlags &= ~CExtMDP::MAPPING_COLUMNS_AUTO_OFF;
        ASSERT_TRUE(provider.InsertColumns(0, 4));
        ASSERT_FALSE(provider.SetOuterItemCounts(1, 0));
        ASSERT_TRUE(provider.RemoveColumnsFromView(1, 2)); // view: storage 0 and 3
        ASSERT_TRUE(provider.RemoveColumns(1, 1));
        EXPECT_EQ(3u, provider.CExtGridDataProviderMemory::GetColumnCount());
        // Removing view column 1 deletes storage 3 and leaves storage 0 in view. With the flag set
        // the mapping still goes off, so the hidden columns count again and 3 are seen; with it
        // cleared the view keeps its 1 column.
        EXPECT_EQ(!bAutoOff, provider.IsColumnMappingEnabled());
        EXPECT_EQ(bAutoOff ? 3u : 1u, provider.GetColumnCount());
    }
}

TEST(GridMappingProvider, SortingMovesStorageWhileTheEventsCarryViewIndices)
{
    CExtMDP provider;
    ASSERT_TRUE(provider.InsertColumns(0, 1));
    ASSERT_TRUE(provider.InsertRows(0, 4));
    const char* texts[] = {"d", "hidden", "b", "a"};
    for (ULONG i = 0; i < 4; ++i)
        PutText(provider, 0, i, texts[i]);
    ASSERT_TRUE(provider.RemoveRowsFromView(1, 1)); // view rows: d b a
    CExtGridDataSortOrder order;
    order.Add(0, true);
    CMappedEventLog log;
    ASSERT_TRUE(provider.SortOrderSet(order, false, &log));
    // View rows 0, 1, 2 are storage 0, 2, 3. Sorting d b a needs one swap of the outer two:
    // storage 0 and 3, reported as view 0 and 2.
    EXPECT_EQ((std::vector<std::string>{"enter", "swap 0 2 #0", "leave"}), log.m_lines);
    EXPECT_EQ("a", StoredText(provider, 0, 0));
    EXPECT_EQ("hidden", StoredText(provider, 0, 1));
    EXPECT_EQ("b", StoredText(provider, 0, 2));
    EXPECT_EQ("d", StoredText(provider, 0, 3));

    // A column order names rows: kept as storage indices, answered as view
    // indices, and unanswerable once its row leaves the view.
    CExtGridDataSortOrder byRow;
    byRow.Add(2, false);
    ASSERT_TRUE(provider.SortOrderSet(byRow, true));
    CExtGridDataSortOrder stored;
    provider.CExtGridDataProviderMemory::SortOrderGet(stored, true);
    // View row 2 is storage row 3.
    EXPECT_EQ(3, stored.GetItem(0).m_nRowColNo);
    CExtGridDataSortOrder seen;
    EXPECT_TRUE(provider.SortOrderGet(seen, true));
    EXPECT_TRUE(seen == byRow);
    ASSERT_TRUE(provider.RemoveRowsFromView(2, 1));
    // The order names storage row 3, which was just hidden. The seen object still held the earlier
    // answer, so finding it empty shows that a failed call clears it.
    EXPECT_FALSE(provider.SortOrderGet(seen, true));
    EXPECT_TRUE(seen.IsEmpty());

    // A move is told in view indices too.
    log.m_lines.clear();
    // The view is now storage rows 0 and 2, "a" and "b", so moving view row 1 to 0 brings "b" to
    // storage row 0.
    ASSERT_TRUE(provider.MoveSeries(false, 1, 0, &log));
    EXPECT_EQ((std::vector<std::string>{"move 1 0"}), log.m_lines);
    EXPECT_EQ("b", StoredText(provider, 0, 0));
}

TEST(GridMappingProvider, DefaultCellsThroughHiddenItems)
{
    CExtMDP provider;
    ASSERT_TRUE(provider.InsertColumns(0, 3));
    ASSERT_TRUE(provider.InsertRows(0, 3));
    ASSERT_TRUE(provider.RemoveRowsFromView(0, 1));    // view rows: storage 1, 2
    ASSERT_TRUE(provider.RemoveColumnsFromView(0, 1)); // view columns: storage 1, 2
    CTestGridCell pattern;
    pattern.SetText("row");
    ASSERT_TRUE(provider.SetRowDefaultCell(1, &pattern));
    // The same pattern object is reused; the row default must still read "row" afterwards, so it
    // may not follow later changes to the pattern.
    pattern.SetText("column");
    ASSERT_TRUE(provider.SetColumnDefaultCell(1, &pattern));
    // Storage row 2 exists, but the view has only rows 0 and 1.
    EXPECT_FALSE(provider.SetRowDefaultCell(2, &pattern)) << "past the view";
    EXPECT_EQ(nullptr, provider.GetRowDefaultCell(2));

    // Kept under the storage indices.
    EXPECT_NE(nullptr, provider.CExtGridDataProviderBL::GetRowDefaultCell(2));
    EXPECT_NE(nullptr, provider.CExtGridDataProviderBL::GetColumnDefaultCell(2));
    EXPECT_EQ(provider.CExtGridDataProviderBL::GetRowDefaultCell(2), provider.GetRowDefaultCell(1));

    // GetCell maps the view position once and finds the defaults there.
    CString strText;
    // View (1, 1) is storage (2, 2), where both a row and a column default apply; with the last
    // argument true the column's is expected.
    CExtGridCell* pCell = provider.GetCell(1, 1, nullptr, true, true);
    ASSERT_NE(nullptr, pCell);
    pCell->GetText(strText);
    EXPECT_STREQ("column", strText);
    // View (0, 1) is storage (1, 2): column 1 has no default, so the row's is found.
    pCell = provider.GetCell(0, 1, nullptr, true, false);
    ASSERT_NE(nullptr, pCell);
    pCell->GetText(strText);
    EXPECT_STREQ("row", strText);
    EXPECT_EQ(nullptr, provider.GetCell(0, 0, nullptr, true, false)) << "view row 0 has no default";
    EXPECT_EQ("row", StoredText(provider, 1, 2));
}

} // namespace
