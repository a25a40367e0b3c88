// The readers' index on its own: its open table of positions against a
// standard map, and its nodes, which are freed and reused as positions
// lose and gain what they hold.
#include "toolkit/formula/formula_dependencies.h"
#include "toolkit/formula/formula_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

ULONGLONG DependencyTestCell(LONG nColumn, LONG nRow)
{
    return FormulaCellKey(nColumn, nRow);
}

std::vector<ULONGLONG> DependencyTestReaders(const CExtFormulaDependencyIndex& index, ULONGLONG nCell)
{
    std::vector<ULONGLONG> vecReaders;
    index.CollectReaders(nCell, vecReaders);
    std::sort(vecReaders.begin(), vecReaders.end());
    return vecReaders;
}

} // namespace

// Random insertions and removals over a small block of positions (long
// runs of neighbouring slots, removals inside them and across the table's
// end) must keep every key findable with its value, and nothing else.
TEST(FormulaDependencyIndex, PositionTableAgreesWithAStandardMap)
{
    CExtFormulaPositionTable<int> table;
    std::map<ULONGLONG, int> model;
    unsigned nSeed = 12345;
    auto next = [&nSeed](unsigned nLimit) {
        nSeed = nSeed * 1103515245u + 12345u;
        return (nSeed >> 8) % nLimit;
    };
    for (int nStep = 0; nStep < 60000; ++nStep)
    {
        const ULONGLONG nKey = DependencyTestCell(static_cast<LONG>(next(40)), static_cast<LONG>(next(60)));
        if (next(3) == 0)
        {
            EXPECT_EQ(table.Remove(nKey), model.erase(nKey) == 1);
        }
        else
        {
            bool bAdded = false;
            table.Insert(nKey, bAdded) = nStep;
            EXPECT_EQ(bAdded, model.count(nKey) == 0);
            model[nKey] = nStep;
        }
        if (nStep % 5000 != 4999)
            continue;
        ASSERT_EQ(table.GetCount(), model.size());
        for (LONG nColumn = 0; nColumn < 40; ++nColumn)
            for (LONG nRow = 0; nRow < 60; ++nRow)
            {
                const ULONGLONG nCell = DependencyTestCell(nColumn, nRow);
                const int* pValue = table.Find(nCell);
                const auto it = model.find(nCell);
                ASSERT_EQ(pValue != nullptr, it != model.end()) << nColumn << ", " << nRow;
                if (pValue != nullptr)
                {
                    EXPECT_EQ(*pValue, it->second);
                }
            }
        size_t nVisited = 0;
        table.ForEach([&](ULONGLONG nKey, int nValue) {
            ++nVisited;
            EXPECT_EQ(model.at(nKey), nValue);
        });
        EXPECT_EQ(nVisited, model.size());
    }
    // Emptied key by key, then refilled.
    for (const auto& entry : model)
        EXPECT_TRUE(table.Remove(entry.first));
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.Find(DependencyTestCell(0, 0)), nullptr);
    table[DependencyTestCell(3, 4)] = 7;
    ASSERT_NE(table.Find(DependencyTestCell(3, 4)), nullptr);
    EXPECT_EQ(*table.Find(DependencyTestCell(3, 4)), 7);
}

// A position keeps its node while it holds a reader, a reference, a mark
// or a formula cell; a freed node's number, reused for another position,
// brings none of the old readers along.
TEST(FormulaDependencyIndex, NodesLiveAsLongAsTheirPositionsHoldSomething)
{
    typedef CExtFormulaDependencyIndex Index;
    Index index;
    const ULONGLONG nA1 = DependencyTestCell(0, 0), nB1 = DependencyTestCell(1, 0), nC1 = DependencyTestCell(2, 0);
    const ULONGLONG nD1 = DependencyTestCell(3, 0), nA9 = DependencyTestCell(0, 8);

    index.SetMark(nB1, Index::MARK_CURRENT);
    index.SetReferences(nB1, CExtGridRangeSet(CRect(0, 0, 0, 0)));
    index.SetReferences(nC1, CExtGridRangeSet(CRect(0, 0, 1, 0)));
    EXPECT_EQ(DependencyTestReaders(index, nA1), (std::vector<ULONGLONG>{nB1, nC1}));
    EXPECT_EQ(DependencyTestReaders(index, nB1), (std::vector<ULONGLONG>{nC1}));

    // B1 loses its references but keeps its mark; C1 goes entirely.
    index.RemoveReferences(nB1);
    index.RemoveReferences(nC1);
    EXPECT_TRUE(index.HasMark(nB1, Index::MARK_CURRENT));
    EXPECT_EQ(index.Find(nA1), Index::kNoNode);
    EXPECT_EQ(index.Find(nC1), Index::kNoNode);
    EXPECT_TRUE(DependencyTestReaders(index, nA1).empty());
    index.ClearMark(nB1, Index::MARK_CURRENT);
    EXPECT_EQ(index.Find(nB1), Index::kNoNode);

    // The freed numbers serve new positions, which read only what is new.
    index.SetReferences(nD1, CExtGridRangeSet(CRect(0, 8, 0, 8)));
    index.SetCycleMark(nA1, nD1);
    EXPECT_EQ(DependencyTestReaders(index, nA9), (std::vector<ULONGLONG>{nD1}));
    EXPECT_TRUE(DependencyTestReaders(index, nA1).empty());
    EXPECT_TRUE(DependencyTestReaders(index, nB1).empty());
    ULONGLONG nSource = 0;
    EXPECT_TRUE(index.GetCycleSource(index.Find(nA1), nSource));
    EXPECT_EQ(nSource, nD1);
    EXPECT_EQ(index.GetCycleMarkCount(), 1u);
    index.ClearMark(nA1, Index::MARK_CYCLE);
    EXPECT_EQ(index.GetCycleMarkCount(), 0u);

    // A formula reading a cell both alone and through a large range is
    // listed once; the large range goes with its references.
    index.SetReferences(nD1, CExtGridRangeSet(CRect(3, 0, 3, 0)));
    CExtGridRangeSet setBoth(CRect(3, 0, 3, 0));
    setBoth.AddRect(CRect(0, 0, 99, 20));
    index.SetReferences(nC1, setBoth);
    EXPECT_EQ(DependencyTestReaders(index, nD1), (std::vector<ULONGLONG>{nC1, nD1}));
    EXPECT_EQ(DependencyTestReaders(index, DependencyTestCell(50, 15)), (std::vector<ULONGLONG>{nC1}));
    index.RemoveReferences(nC1);
    EXPECT_TRUE(DependencyTestReaders(index, DependencyTestCell(50, 15)).empty());
    EXPECT_EQ(DependencyTestReaders(index, nD1), (std::vector<ULONGLONG>{nD1}));
}
