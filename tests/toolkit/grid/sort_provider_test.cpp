// Sorting, swapping and moving through the providers: one table run on
// every provider kind. Rows are told apart by a label column that is no key.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/mapping_provider.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

enum e_sort_provider_t
{
    kSortDense,
    kSortSparse,
    // The mapping provider with both mappings on (the identity).
    kSortMapping,
};

// What the provider tells its events sink, one line an event.
class CSortEventLog : public CExtGridDataProvider::IDataProviderEvents
{
public:
    void OnDataProviderSortEnter(bool bColumns) override { Add("enter", bColumns); }
    void OnDataProviderSortLeave(bool bColumns) override { Add("leave", bColumns); }
    void OnDataProviderSwapSeries(bool bColumns, ULONG nFirst, ULONG nSecond, LONG nSwapCounter) override
    {
        // The counter is part of the line, as in "swap 0 2 #5 C". The replay test below parses
        // this form with sscanf, so the two change together.
        Add("swap " + std::to_string(nFirst) + " " + std::to_string(nSecond) + " #" + std::to_string(nSwapCounter),
            bColumns);
    }
    void OnDataProviderSeriesMoved(bool bColumns, ULONG nFrom, ULONG nTo) override
    {
        Add("move " + std::to_string(nFrom) + " " + std::to_string(nTo), bColumns);
    }
    std::vector<std::string> m_lines;

private:
    void Add(const std::string& strLine, bool bColumns) { m_lines.push_back(strLine + (bColumns ? " C" : " R")); }
};

CExtGridDataSortOrder SortKeys(std::initializer_list<std::pair<LONG, bool>> records)
{
    CExtGridDataSortOrder order;
    for (const auto& record : records)
        order.Add(record.first, record.second);
    return order;
}

// Runs each test on the provider kind that GetParam names. Make builds the provider, Put and Text
// write and read cells through it, and the destructor checks that no cell outlives it. The cells
// come from m_cells, which is declared before the provider and so is destroyed after it.
class ProviderSorting : public ::testing::TestWithParam<e_sort_provider_t>
{
protected:
    ProviderSorting() : m_cells(256) { CTestGridCell::s_nLive = 0; }
    ~ProviderSorting() override
    {
        // The provider goes first, so the count is taken after its cells are gone; left to the
        // member destructors, it would go only after this check.
        m_pProvider.reset();
        EXPECT_EQ(0, CTestGridCell::s_nLive) << "every cell destroyed";
    }
    // Calling it again destroys the earlier provider, so references and cell pointers taken from
    // that one must not be used any more.
    CExtGridDataProvider& Make(ULONG nColumns, ULONG nRows)
    {
        if (GetParam() == kSortDense)
            m_pProvider.reset(new CExtGridDataProviderMemory(nullptr, &m_cells));
        else if (GetParam() == kSortSparse)
            m_pProvider.reset(new CExtGridDataProviderSparse(nullptr, &m_cells));
        else
            m_pProvider.reset(new CExtMDP(nullptr, &m_cells));
        EXPECT_TRUE(m_pProvider->InsertColumns(0, nColumns));
        EXPECT_TRUE(m_pProvider->InsertRows(0, nRows));
        if (GetParam() == kSortMapping)
        {
            EXPECT_TRUE(m_pProvider->EnableColumnMapping(true));
            EXPECT_TRUE(m_pProvider->EnableRowMapping(true));
        }
        return *m_pProvider;
    }
    // GetCell is given a class here, so an empty place gets a new cell; a null text leaves that
    // cell without text.
    CExtGridCell* Put(ULONG nColumn, ULONG nRow, const char* pszText)
    {
        CExtGridCell* pCell = m_pProvider->GetCell(nColumn, nRow, RUNTIME_CLASS(CTestGridCell));
        if (pCell != nullptr && pszText != nullptr)
            pCell->SetText(pszText);
        return pCell;
    }
    std::string Text(ULONG nColumn, ULONG nRow)
    {
        // The last argument false keeps the lookup from making a cell, so reading a missing one
        // leaves it missing. It shows as "-", apart from a cell with empty text.
        CExtGridCell* pCell = m_pProvider->GetCell(nColumn, nRow, nullptr, false);
        if (pCell == nullptr)
            return "-";
        CString strText;
        pCell->GetText(strText);
        return static_cast<LPCTSTR>(strText);
    }
    // The labels of a column from top to bottom, or of a row from left to
    // right.
    std::vector<std::string> Column(ULONG nColumn)
    {
        std::vector<std::string> texts;
        for (ULONG nRow = 0; nRow < m_pProvider->GetRowCount(); ++nRow)
            texts.push_back(Text(nColumn, nRow));
        return texts;
    }
    std::vector<std::string> Row(ULONG nRow)
    {
        std::vector<std::string> texts;
        for (ULONG nColumn = 0; nColumn < m_pProvider->GetColumnCount(); ++nColumn)
            texts.push_back(Text(nColumn, nRow));
        return texts;
    }
    void ExpectConsistent()
    {
        // The check belongs to the sparse provider; where the cast gives null, nothing is checked.
        if (auto* pSparse = dynamic_cast<CExtGridDataProviderSparse*>(m_pProvider.get()))
        {
            EXPECT_TRUE(pSparse->AreMapsConsistent());
        }
    }

    CCountingAlloc m_cells;
    std::unique_ptr<CExtGridDataProvider> m_pProvider;
};

TEST_P(ProviderSorting, ThreeKeysMixedDirectionsMissingCellsAndADefault)
{
    // Columns 0..2 are keys, column 3 the label; row 0 is an outer row.
    CExtGridDataProvider& provider = Make(4, 7);
    // The outer count is what keeps "head" on top below: its key zz would otherwise sort it last
    // by column 0.
    ASSERT_FALSE(provider.SetOuterItemCounts(0, 1));
    const char* rows[7][4] = {
        {"zz", "zz", "zz", "head"}, {"b", "x", nullptr, "r1"}, {"a", nullptr, "c", "r2"}, {"b", "y", "a", "r3"},
        {"a", "z", nullptr, "r4"},  {"b", "x", "a", "r5"},     {"a", "z", "b", "r6"},
    };
    for (ULONG nRow = 0; nRow < 7; ++nRow)
        for (ULONG nColumn = 0; nColumn < 4; ++nColumn)
            if (rows[nRow][nColumn] != nullptr)
                Put(nColumn, nRow, rows[nRow][nColumn]);
    CTestGridCell middle;
    middle.SetText("m");
    ASSERT_TRUE(provider.SetColumnDefaultCell(2, &middle));

    // Column 0 ascending, column 1 descending (a missing cell is lowest),
    // column 2 ascending with its missing cells taken from the default.
    const CExtGridDataSortOrder order = SortKeys({{0, true}, {1, false}, {2, true}});
    CSortEventLog log;
    ASSERT_TRUE(provider.SortOrderSet(order, false, &log));
    // The a rows come first: z beats the missing cell in column 1, so r6 and r4 precede r2, and
    // column 2 puts b of r6 before the default m of r4. Of the b rows r3 leads with y; r5 and r1
    // tie on x, and a goes before m.
    EXPECT_EQ((std::vector<std::string>{"head", "r6", "r4", "r2", "r3", "r5", "r1"}), Column(3));
    EXPECT_EQ((std::vector<std::string>{"zz", "z", "z", "-", "y", "x", "x"}), Column(1)) << "whole rows moved";
    ASSERT_FALSE(log.m_lines.empty());
    EXPECT_EQ("enter R", log.m_lines.front());
    EXPECT_EQ("leave R", log.m_lines.back());
    CExtGridDataSortOrder stored;
    // The two directions keep separate orders: false asks for the row order, whose keys are
    // columns, true for the column order, which is still empty.
    EXPECT_TRUE(provider.SortOrderGet(stored, false));
    EXPECT_TRUE(stored == order);
    EXPECT_TRUE(provider.SortOrderGet(stored, true));
    EXPECT_TRUE(stored.IsEmpty());
    ExpectConsistent();

    // The same order again does nothing; refused orders change nothing.
    log.m_lines.clear();
    // Not even enter and leave are reported, which tells this from a sort that finds nothing to
    // move.
    EXPECT_TRUE(provider.SortOrderSet(order, false, &log));
    EXPECT_TRUE(log.m_lines.empty());
    EXPECT_FALSE(provider.SortOrderSet(SortKeys({{1, true}, {1, true}}), false, &log)) << "a duplicate";
    EXPECT_FALSE(provider.SortOrderSet(SortKeys({{4, true}}), false, &log)) << "no column 4";
    EXPECT_FALSE(provider.SortOrderSet(SortKeys({{-1, true}}), false, &log));
    EXPECT_TRUE(log.m_lines.empty());
    EXPECT_TRUE(provider.SortOrderGet(stored, false));
    EXPECT_TRUE(stored == order);

    // Descending by the label turns the data rows round; the outer row stays.
    EXPECT_TRUE(provider.SortOrderSet(SortKeys({{3, false}}), false));
    EXPECT_EQ((std::vector<std::string>{"head", "r6", "r5", "r4", "r3", "r2", "r1"}), Column(3));
    ExpectConsistent();

    // Columns sorted by a key row: row 5 holds b x a r5 across.
    EXPECT_TRUE(provider.SortOrderSet(SortKeys({{2, true}}), true));
    // Row 2 is where the label sort left r5. There are no outer columns, so the label column takes
    // part too: b x a r5 becomes a b r5 x.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "r5", "x"}), Row(2));
    ExpectConsistent();
}

TEST_P(ProviderSorting, ManyRowsEndSortedAndTheSwapsReplayTheSort)
{
    // Keys with many repeats; replaying the reported swaps on the labels
    // gives the provider's final order.
    const ULONG nRows = 400;
    CExtGridDataProvider& provider = Make(2, nRows);
    std::vector<std::string> labels;
    ULONG nSeed = 12345;
    for (ULONG nRow = 0; nRow < nRows; ++nRow)
    {
        // A fixed seed with wrapping unsigned arithmetic gives the same keys in each run; the
        // remainder by 7 leaves the letters a to g, so 400 rows must repeat them often.
        nSeed = nSeed * 1103515245u + 12345u;
        const std::string strKey(1, static_cast<char>('a' + (nSeed >> 16) % 7));
        Put(0, nRow, strKey.c_str());
        labels.push_back(std::to_string(nRow));
        Put(1, nRow, labels.back().c_str());
    }
    // The second pass starts from the rows the first left behind, and labels carries over, so it
    // already matches the provider when the descending swaps are replayed.
    for (bool bAscending : {true, false})
    {
        CSortEventLog log;
        ASSERT_TRUE(provider.SortOrderSet(SortKeys({{0, bAscending}}), false, &log));
        const std::vector<std::string> keys = Column(0);
        for (ULONG nRow = 1; nRow < nRows; ++nRow)
            ASSERT_TRUE(bAscending ? keys[nRow - 1] <= keys[nRow] : keys[nRow - 1] >= keys[nRow]) << nRow;
        LONG nExpectedCounter = 0;
        for (const std::string& strLine : log.m_lines)
        {
            unsigned nFirst = 0, nSecond = 0;
            long nCounter = 0;
            if (std::sscanf(strLine.c_str(), "swap %u %u #%ld", &nFirst, &nSecond, &nCounter) != 3)
                continue;
            // Each sort counts its swaps from 0 without gaps.
            EXPECT_EQ(nExpectedCounter++, nCounter);
            // The swaps have to be replayed in the reported order, since each pair names positions
            // as they stand after the swaps before it.
            std::swap(labels[nFirst], labels[nSecond]);
        }
        EXPECT_EQ(labels, Column(1));
    }
}

TEST_P(ProviderSorting, EventSequenceAndSwitches)
{
    CExtGridDataProvider& provider = Make(1, 3);
    Put(0, 0, "c");
    Put(0, 1, "a");
    Put(0, 2, "b");
    // With the flag off SortOrderSet accepts and stores the order but moves nothing. SortApply
    // sorts by that stored order once the flag is back.
    provider.m_dwProviderFlags &= ~CExtGridDataProvider::PROVIDER_RESORT_ROWS;
    CSortEventLog log;
    EXPECT_TRUE(provider.SortOrderSet(SortKeys({{0, true}}), false, &log));
    EXPECT_TRUE(provider.SortApply(false, &log));
    EXPECT_TRUE(log.m_lines.empty()) << "re-sorting rows switched off";
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), Column(0));

    provider.m_dwProviderFlags |= CExtGridDataProvider::PROVIDER_RESORT_ROWS;
    EXPECT_TRUE(provider.SortApply(false, &log));
    // The middle item "a" is the pivot; it leaves position 1 in the first
    // swap and the pivot position follows it; the right part is then
    // sorted with "c" as its pivot.
    EXPECT_EQ((std::vector<std::string>{"enter R", "swap 0 1 #0 R", "swap 1 2 #1 R", "leave R"}), log.m_lines);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Column(0));

    // Only outer rows: nothing to sort.
    log.m_lines.clear();
    // All three rows are outer now, so the descending order is accepted, and a sort with no rows
    // to arrange still reports enter and leave.
    ASSERT_FALSE(provider.SetOuterItemCounts(0, 3));
    EXPECT_TRUE(provider.SortOrderSet(SortKeys({{0, false}}), false, &log));
    EXPECT_EQ((std::vector<std::string>{"enter R", "leave R"}), log.m_lines);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Column(0));
}

TEST_P(ProviderSorting, KeysThatTieKeepMissingOrderAndFallToAddresses)
{
    // Rows without key cells and no default never move.
    CExtGridDataProvider& provider = Make(2, 4);
    // Only the label column gets cells; in column 0 each row compares as missing against missing,
    // which is a tie.
    for (ULONG nRow = 0; nRow < 4; ++nRow)
        Put(1, nRow, std::to_string(nRow).c_str());
    CSortEventLog log;
    EXPECT_TRUE(provider.SortOrderSet(SortKeys({{0, true}}), false, &log));
    EXPECT_EQ((std::vector<std::string>{"enter R", "leave R"}), log.m_lines);

    // Equal keys in distinct cells: the lower address first, in either
    // direction. The key cells are made in the reverse row order, one page
    // of the cell allocator, so the last row's key cell is the lowest.
    CExtGridDataProvider& other = Make(2, 3);
    for (ULONG nRow = 3; nRow-- > 0;)
        Put(0, nRow, "same");
    for (ULONG nRow = 0; nRow < 3; ++nRow)
        Put(1, nRow, std::to_string(nRow).c_str());
    // The expected order rests on the addresses, so they are checked first; a change in how the
    // allocator hands out blocks stops the test here.
    ASSERT_LT(other.GetCell(0, 2, nullptr, false), other.GetCell(0, 1, nullptr, false));
    ASSERT_LT(other.GetCell(0, 1, nullptr, false), other.GetCell(0, 0, nullptr, false));
    for (bool bAscending : {true, false})
    {
        // The descending pass starts from 2 1 0 and must leave it, as the address rule does not
        // turn round with the direction.
        EXPECT_TRUE(other.SortOrderSet(SortKeys({{0, bAscending}}), false));
        EXPECT_EQ((std::vector<std::string>{"2", "1", "0"}), Column(1)) << bAscending;
    }
}

TEST_P(ProviderSorting, MoveAndSwapCorrectTheOtherOrder)
{
    const char* names[] = {"A", "B", "C", "D", "E"};
    CTestGridCell pattern;
    // nTo names the place before which the item goes, so with five items it may be 5: 4 to 5
    // succeeds without a change, as does 2 to 2. An origin of 5 or a target of 6 is refused.
    struct CMoveCase
    {
        bool bColumns;
        ULONG nFrom, nTo;
        bool bResult;
        std::vector<std::string> expected;
    } cases[] = {
        {true, 1, 4, true, {"A", "C", "D", "B", "E"}},  {true, 3, 1, true, {"A", "D", "B", "C", "E"}},
        {false, 1, 4, true, {"A", "C", "D", "B", "E"}}, {false, 3, 1, true, {"A", "D", "B", "C", "E"}},
        {true, 4, 5, true, {"A", "B", "C", "D", "E"}},  {true, 2, 2, true, {"A", "B", "C", "D", "E"}},
        {true, 5, 0, false, {"A", "B", "C", "D", "E"}}, {false, 0, 6, false, {"A", "B", "C", "D", "E"}},
    };
    for (const CMoveCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.bColumns ? "columns " : "rows ") << c.nFrom << " -> " << c.nTo);
        Make(5, 5);
        for (ULONG i = 0; i < 5; ++i)
        {
            Put(i, 0, names[i]);
            Put(0, i, names[i]);
        }
        pattern.SetText("default of B");
        ASSERT_TRUE(m_pProvider->SetColumnDefaultCell(1, &pattern));
        ASSERT_TRUE(m_pProvider->SetRowDefaultCell(1, &pattern));
        // The order naming the moved direction's items: key B, kept without
        // sorting.
        m_pProvider->m_dwProviderFlags = 0;
        // Moving columns corrects the row order, since its keys are column indices, and the other
        // way round; hence the negated direction.
        ASSERT_TRUE(m_pProvider->SortOrderSet(SortKeys({{1, false}}), !c.bColumns));
        CSortEventLog log;
        EXPECT_EQ(c.bResult, m_pProvider->MoveSeries(c.bColumns, c.nFrom, c.nTo, &log));
        EXPECT_EQ(c.expected, c.bColumns ? Row(0) : Column(0));
        // Finds where B is expected; the key and the default cell set at 1 must both have gone
        // there.
        ULONG nB = 0;
        while (nB < 5 && c.expected[nB] != "B")
            ++nB;
        CExtGridDataSortOrder order;
        m_pProvider->SortOrderGet(order, !c.bColumns);
        EXPECT_EQ(static_cast<LONG>(nB), order.GetItem(0).m_nRowColNo) << "the key follows B";
        CExtGridCell* pDefault =
            c.bColumns ? m_pProvider->GetColumnDefaultCell(nB) : m_pProvider->GetRowDefaultCell(nB);
        EXPECT_NE(nullptr, pDefault) << "the default follows B";
        // Fits this table, where every accepted move that changes the sequence takes B away from
        // 1. A case such as 3 to 5 would leave B in place and need another condition for its
        // event.
        const bool bMoved = c.bResult && c.expected[1] != "B";
        EXPECT_EQ(bMoved ? 1u : 0u, log.m_lines.size());
        if (bMoved)
        {
            EXPECT_EQ("move " + std::to_string(c.nFrom) + " " + std::to_string(c.nTo) + (c.bColumns ? " C" : " R"),
                      log.m_lines[0]);
        }
        ExpectConsistent();
    }

    // A swap exchanges the items, their defaults and the other order's keys.
    Make(3, 3);
    m_pProvider->m_dwProviderFlags = 0;
    Put(0, 0, "A");
    Put(2, 0, "C");
    pattern.SetText("default of A");
    ASSERT_TRUE(m_pProvider->SetColumnDefaultCell(0, &pattern));
    ASSERT_TRUE(m_pProvider->SortOrderSet(SortKeys({{0, true}, {2, false}}), false));
    // The counter starts at 5 to show that the event carries the value before the increment while
    // the caller gets 6 back.
    LONG nCounter = 5;
    CSortEventLog log;
    EXPECT_TRUE(m_pProvider->SwapSeries(0, 2, nCounter, &log, true));
    EXPECT_EQ(6, nCounter);
    EXPECT_EQ((std::vector<std::string>{"swap 0 2 #5 C"}), log.m_lines);
    EXPECT_EQ((std::vector<std::string>{"C", "-", "A"}), Row(0));
    EXPECT_EQ(nullptr, m_pProvider->GetColumnDefaultCell(0));
    EXPECT_NE(nullptr, m_pProvider->GetColumnDefaultCell(2));
    CExtGridDataSortOrder order;
    m_pProvider->SortOrderGet(order, false);
    // Each key follows its column and keeps its direction and rank: 0 up becomes 2 up, 2 down
    // becomes 0 down.
    EXPECT_TRUE(order == SortKeys({{2, true}, {0, false}}));
    EXPECT_FALSE(m_pProvider->SwapSeries(0, 3, nCounter, &log, true));
    ExpectConsistent();
}

TEST_P(ProviderSorting, StructureChangesCorrectTheOtherOrder)
{
    CExtGridDataProvider& provider = Make(6, 6);
    // Keys of the row order name columns and keys of the column order name rows, so each structure
    // change below corrects the order whose keys name the changed items.
    ASSERT_TRUE(provider.SortOrderSet(SortKeys({{1, true}, {3, false}, {5, true}}), false));
    ASSERT_TRUE(provider.SortOrderSet(SortKeys({{4, false}}), true));
    CExtGridDataSortOrder order;
    ASSERT_TRUE(provider.RemoveColumns(2, 2));
    provider.SortOrderGet(order, false);
    EXPECT_TRUE(order == SortKeys({{1, true}, {3, true}})) << "column 3 left, column 5 became 3";
    ASSERT_TRUE(provider.InsertColumns(0, 2));
    provider.SortOrderGet(order, false);
    EXPECT_TRUE(order == SortKeys({{3, true}, {5, true}}));
    // A row put in at 4 lands before the key row, so key 4 becomes 5.
    ASSERT_TRUE(provider.InsertRows(4, 1));
    provider.SortOrderGet(order, true);
    EXPECT_TRUE(order == SortKeys({{5, false}}));
    ASSERT_TRUE(provider.RemoveRows(0, provider.GetRowCount()));
    provider.SortOrderGet(order, true);
    EXPECT_TRUE(order.IsEmpty()) << "every row removed";
    // The row order keeps its keys, since the columns they name are still there.
    provider.SortOrderGet(order, false);
    EXPECT_FALSE(order.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Providers, ProviderSorting, ::testing::Values(kSortDense, kSortSparse, kSortMapping),
                         [](const ::testing::TestParamInfo<e_sort_provider_t>& info) {
                             // GoogleTest needs these names to be unique and made of plain letters
                             // and digits.
                             return std::string(info.param == kSortDense    ? "Dense"
                                                : info.param == kSortSparse ? "Sparse"
                                                                            : "Mapping");
                         });

TEST(DenseProviderSorting, SwapWithoutColumnTableOnlyCounts)
{
    CExtGridDataProviderMemory provider;
    ASSERT_TRUE(provider.InsertRows(0, 3));
    LONG nCounter = 0;
    CSortEventLog log;
    // No columns were inserted, so there are no cells to exchange: the call succeeds and raises
    // the counter, but the sink hears nothing.
    EXPECT_TRUE(provider.SwapSeries(0, 2, nCounter, &log, false));
    EXPECT_EQ(1, nCounter);
    EXPECT_TRUE(log.m_lines.empty());
}

TEST(DenseProviderSorting, FirstRowSwapGivesEveryColumnAnArray)
{
    // Rows inserted again after all were removed leave the columns without
    // arrays.
    CExtGridDataProviderMemory provider;
    ASSERT_TRUE(provider.InsertColumns(0, 2));
    ASSERT_TRUE(provider.InsertRows(0, 3));
    ASSERT_TRUE(provider.RemoveRows(0, 3));
    ASSERT_TRUE(provider.InsertRows(0, 3));
    ASSERT_FALSE(provider.HasColumnArray(0));
    // A counter of 0 marks the first swap of a sort. Only then are the missing column arrays made,
    // for both columns at once; with 1 the swap succeeds and leaves them missing.
    LONG nCounter = 1;
    EXPECT_TRUE(provider.SwapSeries(0, 1, nCounter, nullptr, false));
    EXPECT_FALSE(provider.HasColumnArray(0)) << "not the first swap of a sort";
    nCounter = 0;
    EXPECT_TRUE(provider.SwapSeries(0, 1, nCounter, nullptr, false));
    EXPECT_TRUE(provider.HasColumnArray(0));
    EXPECT_TRUE(provider.HasColumnArray(1));
}

} // namespace
