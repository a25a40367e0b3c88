// The join manager: its map, SetJoin's notifications and the corrections
// after the providers' structure changes, told to the provider.
#include <gtest/gtest.h>

#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/join_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A provider with the join layer that writes down what its manager tells it.
template <class BASE>
class CJoinedProvider : public CExtGDPJ<BASE>
{
public:
    void OnCellsJoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows) override
    {
        Add("joined", {nColNo, nRowNo}, {nColumns, nRows});
    }
    void OnCellsUnjoined(ULONG nColNo, ULONG nRowNo, LONG nColumns, LONG nRows) override
    {
        Add("unjoined", {nColNo, nRowNo}, {nColumns, nRows});
    }
    // A move has one size and two positions, so the line holds four numbers before the colon, old
    // cell first: "moved 5 0 7 0 : 2 1" is a 2 x 1 join going from column 5 to column 7.
    void OnJoinMoved(ULONG nOldColNo, ULONG nOldRowNo, ULONG nNewColNo, ULONG nNewRowNo, LONG nColumns,
                     LONG nRows) override
    {
        Add("moved", {nOldColNo, nOldRowNo, nNewColNo, nNewRowNo}, {nColumns, nRows});
    }
    // A resize has one position and two sizes, old before new: "resized 1 1 : 4 1 6 1" is the join
    // at 1, 1 growing from 4 to 6 columns.
    void OnJoinResized(ULONG nColNo, ULONG nRowNo, LONG nOldColumns, LONG nOldRows, LONG nNewColumns,
                       LONG nNewRows) override
    {
        Add("resized", {nColNo, nRowNo}, {nOldColumns, nOldRows, nNewColumns, nNewRows});
    }
    // The notifications in a fixed order: the joins of one change come in
    // the map's order, which is none in particular.
    std::vector<std::string> Told()
    {
        std::vector<std::string> lines = m_lines;
        std::sort(lines.begin(), lines.end());
        // Emptying the record makes each call return just what came since the previous one; the
        // tests also call it for this effect alone.
        m_lines.clear();
        return lines;
    }

    // Kept in order of arrival, for checks where the sequence matters.
    std::vector<std::string> m_lines;

private:
    // Builds the text the expectations are compared with, so a change to the spacing or the colon
    // has to be made in the expected strings too.
    void Add(const char* pszWhat, std::initializer_list<ULONG> positions, std::initializer_list<LONG> sizes)
    {
        std::string strLine = pszWhat;
        for (ULONG n : positions)
            strLine += " " + std::to_string(n);
        strLine += " :";
        for (LONG n : sizes)
            strLine += " " + std::to_string(n);
        m_lines.push_back(strLine);
    }
};

typedef std::vector<std::string> join_lines_t;

TEST(GridJoinManager, SetJoinAndGetJoin)
{
    CJoinedProvider<CExtGridDataProviderMemory> provider;
    CExtGridJoinManager& joins = *provider.GetJoinManager();
    CSize size;
    joins.GetJoin(size, 4, 4);
    EXPECT_EQ(CSize(1, 1), size);
    // Setting 1 x 1 on a cell that has no join changes nothing, so nothing may be told.
    joins.SetJoin(4, 4, 1, 1, &provider);
    EXPECT_TRUE(provider.Told().empty());
    EXPECT_TRUE(joins.m_mapJoins.IsEmpty()) << "1 x 1 is never stored";

    joins.SetJoin(4, 4, 2, 3, &provider);
    EXPECT_EQ((join_lines_t{"joined 4 4 : 2 3"}), provider.Told());
    joins.GetJoin(size, 4, 4);
    EXPECT_EQ(CSize(2, 3), size);
    joins.SetJoin(4, 4, 1, 2, &provider);
    // Reads m_lines directly because Told() sorts, and sorting would put "joined" before
    // "unjoined" and hide the order being checked.
    EXPECT_EQ((join_lines_t{"unjoined 4 4 : 2 3", "joined 4 4 : 1 2"}), provider.m_lines) << "unjoin first";
    provider.Told();
    // 1 x 1 takes an existing join away: its entry leaves the map and no "joined" follows.
    joins.SetJoin(4, 4, 1, 1, &provider);
    EXPECT_EQ((join_lines_t{"unjoined 4 4 : 1 2"}), provider.Told());
    EXPECT_TRUE(joins.m_mapJoins.IsEmpty());
}

// Runs one table of cases against either provider, so both must give the same notifications and
// the same final joins.
template <class PROVIDER>
void RunStructureChanges()
{
    // A join is named by its first cell and its extent: column 1 with 4 columns covers columns 1
    // to 4.
    struct CJoin
    {
        ULONG nColNo, nRowNo;
        LONG nColumns, nRows;
    };
    enum e_change_t
    {
        kInsertColumns,
        kRemoveColumns,
        kInsertRows,
        kRemoveRows,
    };
    struct CCase
    {
        const char* pszName;
        std::vector<CJoin> joins;
        e_change_t change;
        ULONG nFirst, nCount;
        // Order is free here, as both sides are sorted before they are compared.
        join_lines_t told;
        // Has to list every join left after the change, since the map's count is checked against
        // it. Inserting at 3 widens a join over columns 1 to 4 but moves one starting at 3.
        // Removing columns 2 to 3 from a join over 2 to 5 leaves two columns, joined again at 2; a
        // one-row join over 3 to 4 keeps a single cell and is dropped.
        std::vector<CJoin> stored;
    } cases[] = {
        {"insert 2 columns at 3",
         {{5, 0, 2, 1}, {1, 1, 4, 1}, {3, 2, 2, 1}},
         kInsertColumns,
         3,
         2,
         {"moved 3 2 5 2 : 2 1", "moved 5 0 7 0 : 2 1", "resized 1 1 : 4 1 6 1"},
         {{7, 0, 2, 1}, {1, 1, 6, 1}, {5, 2, 2, 1}}},
        {"remove columns 2..3",
         {{0, 0, 3, 1}, {6, 1, 2, 1}, {2, 2, 2, 1}},
         kRemoveColumns,
         2,
         2,
         {"moved 6 1 4 1 : 2 1", "resized 0 0 : 3 1 2 1", "unjoined 2 2 : 2 1"},
         {{0, 0, 2, 1}, {4, 1, 2, 1}}},
        {"remove columns 2..3 under a wide join",
         {{1, 0, 6, 2}},
         kRemoveColumns,
         2,
         2,
         {"resized 1 0 : 6 2 4 2"},
         {{1, 0, 4, 2}}},
        // The part of a dropped join behind the run stays a join, unless
        // only one cell is left.
        {"remove columns 2..3 from joins reaching past them",
         {{2, 1, 4, 2}, {3, 4, 3, 1}, {3, 6, 2, 1}},
         kRemoveColumns,
         2,
         2,
         {"joined 2 1 : 2 2", "unjoined 2 1 : 4 2", "joined 2 4 : 2 1", "unjoined 3 4 : 3 1", "unjoined 3 6 : 2 1"},
         {{2, 1, 2, 2}, {2, 4, 2, 1}}},
        {"insert 1 row at 2",
         {{0, 2, 1, 2}, {1, 1, 1, 3}, {2, 0, 2, 3}, {3, 0, 2, 2}},
         kInsertRows,
         2,
         1,
         {"moved 0 2 0 3 : 1 2", "resized 1 1 : 1 3 1 4", "resized 2 0 : 2 3 2 4"},
         {{0, 3, 1, 2}, {1, 1, 1, 4}, {2, 0, 2, 4}, {3, 0, 2, 2}}},
        {"remove row 1 from joins starting there",
         {{0, 1, 2, 3}, {1, 4, 1, 2}},
         kRemoveRows,
         1,
         1,
         {"joined 0 1 : 2 2", "moved 1 4 1 3 : 1 2", "unjoined 0 1 : 2 3"},
         {{0, 1, 2, 2}, {1, 3, 1, 2}}},
        {"nothing for a count of 0", {{1, 1, 2, 2}}, kRemoveColumns, 1, 0, {}, {{1, 1, 2, 2}}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        PROVIDER provider;
        ASSERT_TRUE(provider.InsertColumns(0, 10));
        ASSERT_TRUE(provider.InsertRows(0, 10));
        for (const CJoin& join : c.joins)
            provider.m_joinManager.SetJoin(join.nColNo, join.nRowNo, join.nColumns, join.nRows, &provider);
        // Discards the "joined" lines of the setup, leaving only what the structure change causes.
        provider.Told();
        switch (c.change)
        {
        case kInsertColumns:
            ASSERT_TRUE(provider.InsertColumns(c.nFirst, c.nCount));
            break;
        case kRemoveColumns:
            ASSERT_TRUE(provider.RemoveColumns(c.nFirst, c.nCount));
            break;
        case kInsertRows:
            ASSERT_TRUE(provider.InsertRows(c.nFirst, c.nCount));
            break;
        case kRemoveRows:
            ASSERT_TRUE(provider.RemoveRows(c.nFirst, c.nCount));
            break;
        }
        join_lines_t expected = c.told;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, provider.Told());
        // Catches joins left behind at cells the loop below doesn't ask about.
        EXPECT_EQ(static_cast<INT_PTR>(c.stored.size()), provider.m_joinManager.m_mapJoins.GetCount());
        for (const CJoin& join : c.stored)
        {
            CSize size;
            // A cell without a join reads as 1 x 1, so a lost or misplaced join shows up as a
            // wrong size.
            provider.m_joinManager.GetJoin(size, join.nColNo, join.nRowNo);
            EXPECT_EQ(CSize(join.nColumns, join.nRows), size) << join.nColNo << "," << join.nRowNo;
        }
    }

    // Removing every column at once tells the manager nothing.
    PROVIDER provider;
    ASSERT_TRUE(provider.InsertColumns(0, 4));
    ASSERT_TRUE(provider.InsertRows(0, 4));
    provider.m_joinManager.SetJoin(1, 1, 2, 2, &provider);
    provider.Told();
    ASSERT_TRUE(provider.RemoveColumns(0, 4));
    EXPECT_TRUE(provider.Told().empty());
}

TEST(GridJoinManager, DenseProviderStructureChanges)
{
    RunStructureChanges<CJoinedProvider<CExtGridDataProviderMemory>>();
}

TEST(GridJoinManager, SparseProviderStructureChanges)
{
    RunStructureChanges<CJoinedProvider<CExtGridDataProviderSparse>>();
}

} // namespace
