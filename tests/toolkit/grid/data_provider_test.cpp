// The provider contract, one table of behaviours run on the dense and the
// sparse provider: structure arguments, GetCell's creation steps, default
// cells, range assignment, the range walk, moving cells on insert and remove,
// the outer counts, block memory, and that destroying a provider gives back
// every block. Then what only one of them does.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/mapping_provider.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

enum e_provider_kind_t
{
    kDense,
    kSparse,
    // The mapping provider with both mappings off, made like the dense one.
    kMapping
};

std::string TextOf(const CExtGridCell* pCell)
{
    if (pCell == nullptr)
        return "<none>";
    CString strText;
    pCell->GetText(strText);
    return static_cast<LPCTSTR>(strText);
}

class ProviderContract : public ::testing::TestWithParam<e_provider_kind_t>
{
protected:
    ProviderContract() : m_cells(256) { CTestGridCell::s_nLive = 0; }
    ~ProviderContract() override
    {
        m_pProvider.reset();
        m_cells.HeapMinimize();
        EXPECT_EQ(0, m_cells.m_nLive) << "every page of the cell allocator given back";
        EXPECT_EQ(0, CTestGridCell::s_nLive) << "every cell destroyed";
    }
    CExtGridDataProvider& Make(ULONG nColumns = 0, ULONG nRows = 0)
    {
        if (GetParam() == kDense)
            m_pProvider.reset(new CExtGridDataProviderMemory(nullptr, &m_cells));
        else if (GetParam() == kMapping)
            m_pProvider.reset(new CExtMDP(nullptr, &m_cells, nullptr, 1));
        else
            m_pProvider.reset(new CExtGridDataProviderSparse(nullptr, &m_cells));
        if (nColumns != 0)
        {
            EXPECT_TRUE(m_pProvider->InsertColumns(0, nColumns));
        }
        if (nRows != 0)
        {
            EXPECT_TRUE(m_pProvider->InsertRows(0, nRows));
        }
        return *m_pProvider;
    }
    // A cell of the test class with the text, made by the provider.
    CExtGridCell* Put(ULONG nColumn, ULONG nRow, const char* pszText)
    {
        CExtGridCell* pCell = m_pProvider->GetCell(nColumn, nRow, RUNTIME_CLASS(CTestGridCell));
        if (pCell != nullptr)
            pCell->SetText(pszText);
        return pCell;
    }
    std::string At(ULONG nColumn, ULONG nRow) { return TextOf(m_pProvider->GetCell(nColumn, nRow, nullptr, false)); }
    void ExpectConsistent()
    {
        if (auto* pSparse = dynamic_cast<CExtGridDataProviderSparse*>(m_pProvider.get()))
        {
            EXPECT_TRUE(pSparse->AreMapsConsistent());
        }
    }

    CCountingAlloc m_cells;
    std::unique_ptr<CExtGridDataProvider> m_pProvider;
};

TEST_P(ProviderContract, StructureArguments)
{
    enum e_op_t
    {
        kInsertColumns,
        kRemoveColumns,
        kInsertRows,
        kRemoveRows
    };
    struct
    {
        e_op_t op;
        ULONG nFirst, nCount;
        bool bResult;
        ULONG nColumns, nRows; // afterwards
    } cases[] = {
        {kInsertColumns, 3, 0, true, 3, 4},
        {kInsertColumns, 4, 1, false, 3, 4},
        {kInsertColumns, 3, 2, true, 5, 4},
        {kInsertColumns, 0, 1, true, 4, 4},
        {kRemoveColumns, 3, 0, false, 3, 4},
        {kRemoveColumns, 2, 0, true, 3, 4},
        {kRemoveColumns, 2, 2, false, 3, 4},
        {kRemoveColumns, 1, 2, true, 1, 4},
        {kRemoveColumns, 0, 3, true, 0, 4},
        {kInsertRows, 4, 0, true, 3, 4},
        {kInsertRows, 5, 1, false, 3, 4},
        {kInsertRows, 4, 3, true, 3, 7},
        {kRemoveRows, 4, 0, false, 3, 4},
        {kRemoveRows, 3, 0, true, 3, 4},
        {kRemoveRows, 3, 2, false, 3, 4},
        {kRemoveRows, 0, 4, true, 3, 0},
        {kRemoveRows, 1, 2, true, 3, 2},
        // Counts stay below 2^32 - 1.
        {kInsertColumns, 0, 0xFFFFFFFFu, false, 3, 4},
        {kInsertRows, 0, 0xFFFFFFFDu, false, 3, 4},
    };
    for (const auto& c : cases)
    {
        CExtGridDataProvider& provider = Make(3, 4);
        Put(2, 3, "kept");
        bool bResult = false;
        switch (c.op)
        {
        case kInsertColumns:
            bResult = provider.InsertColumns(c.nFirst, c.nCount);
            break;
        case kRemoveColumns:
            bResult = provider.RemoveColumns(c.nFirst, c.nCount);
            break;
        case kInsertRows:
            bResult = provider.InsertRows(c.nFirst, c.nCount);
            break;
        case kRemoveRows:
            bResult = provider.RemoveRows(c.nFirst, c.nCount);
            break;
        }
        SCOPED_TRACE(testing::Message() << "op " << c.op << " first " << c.nFirst << " count " << c.nCount);
        EXPECT_EQ(c.bResult, bResult);
        EXPECT_EQ(c.nColumns, provider.GetColumnCount());
        EXPECT_EQ(c.nRows, provider.GetRowCount());
        EXPECT_EQ(provider.GetColumnCount(), provider.GetGridColumnCount());
        ExpectConsistent();
    }
}

TEST_P(ProviderContract, RowsWithoutColumnsKeepTheInsertContract)
{
    // Without columns a row insert checks its first row like any other and
    // moves a column sort order keyed by the rows after it. Steps on one
    // provider; the order starts keyed by row 2 once there are four rows.
    CExtGridDataProvider& provider = Make();
    const struct
    {
        ULONG nFirst, nCount;
        bool bResult;
        ULONG nRows;
        LONG nKey; // the order's key afterwards; -1: no order yet
    } steps[] = {
        {5, 1, false, 0, -1}, {1, 1, false, 0, -1}, {0, 0, true, 0, -1}, {0, 4, true, 4, -1}, {0, 1, true, 5, 3},
        {4, 2, true, 7, 3},   {3, 1, true, 8, 4},   {9, 1, false, 8, 4}, {8, 1, true, 9, 4},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "insert " << step.nCount << " at " << step.nFirst);
        EXPECT_EQ(step.bResult, provider.InsertRows(step.nFirst, step.nCount));
        EXPECT_EQ(step.nRows, provider.GetRowCount());
        EXPECT_EQ(0u, provider.GetColumnCount());
        CExtGridDataSortOrder order;
        if (step.nKey < 0)
        {
            if (provider.GetRowCount() == 4)
            {
                order.Add(2);
                ASSERT_TRUE(provider.SortOrderSet(order, true));
            }
            continue;
        }
        ASSERT_TRUE(provider.SortOrderGet(order, true));
        ASSERT_EQ(1, order.GetCount());
        EXPECT_EQ(step.nKey, order.GetItem(0).m_nRowColNo);
    }
}

TEST_P(ProviderContract, GetCellCreatesOnlyWhenAsked)
{
    CExtGridDataProvider& provider = Make();
    EXPECT_EQ(0u, provider.GetColumnCount());
    EXPECT_EQ(0u, provider.GetRowCount());
    EXPECT_EQ(nullptr, provider.GetCell(0, 0, RUNTIME_CLASS(CTestGridCell)));
    ASSERT_TRUE(provider.InsertColumns(0, 2));
    EXPECT_EQ(nullptr, provider.GetCell(0, 0, RUNTIME_CLASS(CTestGridCell)));
    ASSERT_TRUE(provider.InsertRows(0, 2));
    // No creation arguments, then the find-default flag with no default.
    EXPECT_EQ(nullptr, provider.GetCell(1, 1, nullptr, false));
    EXPECT_EQ(nullptr, provider.GetCell(1, 1, nullptr, true, true));
    EXPECT_EQ(nullptr, provider.GetCell(1, 1, nullptr, true, false));
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    CExtGridCell* pCell = provider.GetCell(1, 1, RUNTIME_CLASS(CTestGridCell));
    ASSERT_NE(nullptr, pCell);
    EXPECT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(&provider, pCell->GetDataProvider());
    EXPECT_EQ(1, m_cells.DidAlloc(pCell)) << "in the cell allocator";
    // An existing cell is answered whatever the creation arguments.
    EXPECT_EQ(pCell, provider.GetCell(1, 1, RUNTIME_CLASS(CExtGridCell), false));
    EXPECT_EQ(pCell, provider.GetCellForSort(1, 1, true));
    EXPECT_EQ(nullptr, provider.GetCell(2, 1, RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(nullptr, provider.GetCell(1, 2, RUNTIME_CLASS(CTestGridCell)));
    EXPECT_EQ(1, CTestGridCell::s_nLive);
}

TEST_P(ProviderContract, DefaultCellsAreProviderOwnedCopies)
{
    CExtGridDataProvider& provider = Make(4, 4);
    CTestGridCell pattern;
    pattern.SetText("column default");
    EXPECT_FALSE(provider.SetColumnDefaultCell(1, nullptr)) << "nothing to remove";
    ASSERT_TRUE(provider.SetColumnDefaultCell(1, &pattern));
    CExtGridCell* pDefault = provider.GetColumnDefaultCell(1);
    ASSERT_NE(nullptr, pDefault);
    EXPECT_NE(&pattern, pDefault);
    EXPECT_EQ(&provider, pDefault->GetDataProvider());
    EXPECT_EQ(nullptr, pattern.GetDataProvider()) << "the argument stays the caller's";
    EXPECT_EQ("column default", TextOf(pDefault));
    EXPECT_TRUE(provider.SetColumnDefaultCell(1, pDefault)) << "the stored cell itself";
    EXPECT_EQ(pDefault, provider.GetColumnDefaultCell(1));
    pattern.SetText("row default");
    ASSERT_TRUE(provider.SetRowDefaultCell(2, &pattern));
    // Step 4: the default is cloned into the position.
    CExtGridCell* pFromColumn = provider.GetCell(1, 2, nullptr, true, true);
    ASSERT_NE(nullptr, pFromColumn);
    EXPECT_NE(pDefault, pFromColumn);
    EXPECT_EQ("column default", TextOf(pFromColumn));
    EXPECT_EQ(&provider, pFromColumn->GetDataProvider());
    EXPECT_EQ("row default", TextOf(provider.GetCell(3, 2, nullptr, true, false)));
    EXPECT_EQ(nullptr, provider.GetCell(3, 2 + 1, nullptr, true, false));
    // Replacing a default, then removing both.
    pattern.SetText("second");
    ASSERT_TRUE(provider.SetColumnDefaultCell(1, &pattern));
    EXPECT_EQ("second", TextOf(provider.GetColumnDefaultCell(1)));
    EXPECT_TRUE(provider.SetColumnDefaultCell(1, nullptr));
    EXPECT_FALSE(provider.SetColumnDefaultCell(1, nullptr));
    EXPECT_EQ(nullptr, provider.GetColumnDefaultCell(1));
    provider.DeleteRowDefaultCells();
    EXPECT_EQ(nullptr, provider.GetRowDefaultCell(2));
    EXPECT_EQ("column default", TextOf(pFromColumn)) << "cells made from a default are their own";
    ExpectConsistent();
}

TEST_P(ProviderContract, AssignCellRange)
{
    CExtGridDataProvider& provider = Make(4, 4);
    CTestGridCell source;
    source.SetText("src");
    ULONG nCount = 99;
    EXPECT_FALSE(provider.AssignCellRange(0, 0, 0, 2, &source, false, nullptr, false, true, &nCount));
    EXPECT_EQ(0u, nCount);
    nCount = 99;
    EXPECT_FALSE(provider.AssignCellRange(3, 0, 2, 1, &source, false, nullptr, false, true, &nCount));
    EXPECT_EQ(0u, nCount);
    EXPECT_FALSE(provider.AssignCellRange(0, 3, 1, 2, nullptr, false, nullptr, false, true, &nCount));
    // No source over cells that do not exist.
    EXPECT_TRUE(provider.AssignCellRange(0, 0, 4, 4, nullptr, false, nullptr, false, true, &nCount));
    EXPECT_EQ(0u, nCount);
    // A source over an empty rectangle: the dense provider fills it, the
    // sparse provider touches only stored cells.
    EXPECT_TRUE(provider.AssignCellRange(1, 1, 2, 2, &source, false, nullptr, false, true, &nCount));
    if (GetParam() != kSparse)
    {
        EXPECT_EQ(4u, nCount);
        EXPECT_EQ("src", At(2, 2));
        EXPECT_EQ(&provider, provider.GetCell(2, 2, nullptr, false)->GetDataProvider());
    }
    else
    {
        EXPECT_EQ(0u, nCount);
        EXPECT_EQ("<none>", At(2, 2));
    }
    // Existing cells: without replace the source is assigned into them, with
    // replace they are destroyed and cloned anew.
    CExtGridCell* pExisting = Put(1, 1, "old");
    const ULONG nExpected = GetParam() != kSparse ? 4u : 1u;
    source.SetText("assigned");
    EXPECT_TRUE(provider.AssignCellRange(1, 1, 2, 2, &source, false, nullptr, false, true, &nCount));
    EXPECT_EQ(nExpected, nCount);
    EXPECT_EQ(pExisting, provider.GetCell(1, 1, nullptr, false));
    EXPECT_EQ("assigned", At(1, 1));
    source.SetText("replaced");
    EXPECT_TRUE(provider.AssignCellRange(1, 1, 1, 1, &source, true, nullptr, false, true, &nCount));
    EXPECT_EQ(1u, nCount);
    EXPECT_EQ("replaced", At(1, 1));
    EXPECT_EQ(&provider, provider.GetCell(1, 1, nullptr, false)->GetDataProvider());
    // Clearing counts the cells destroyed.
    Put(3, 3, "outside");
    EXPECT_TRUE(provider.AssignCellRange(0, 0, 3, 3, nullptr, false, nullptr, false, true, &nCount));
    EXPECT_EQ(nExpected, nCount);
    EXPECT_EQ("<none>", At(1, 1));
    EXPECT_EQ("outside", At(3, 3));
    EXPECT_TRUE(provider.RemoveAllCells());
    EXPECT_EQ("<none>", At(3, 3));
    EXPECT_EQ(0, CTestGridCell::s_nLive - 1) << "only the source is left";
    // New cells from a plain root source: of the runtime class when one is
    // given, else a copy of the default (with the find-default flag), else a
    // copy of the source; replace always copies the source. The sparse
    // provider makes none.
    CExtGridCell plain;
    plain.ModifyStyle(0x8);
    ASSERT_TRUE(provider.SetColumnDefaultCell(0, &source));
    struct
    {
        bool bReplace;
        CRuntimeClass* pClass;
        bool bFindDefault;
        bool bTestClass; // whether the new cell is a CTestGridCell
    } made[] = {{false, RUNTIME_CLASS(CTestGridCell), true, true},
                {false, nullptr, true, true},
                {false, nullptr, false, false},
                {true, RUNTIME_CLASS(CTestGridCell), true, false}};
    for (const auto& row : made)
    {
        provider.RemoveAllCells();
        EXPECT_TRUE(
            provider.AssignCellRange(0, 0, 1, 1, &plain, row.bReplace, row.pClass, row.bFindDefault, true, &nCount));
        CExtGridCell* pMade = provider.GetCell(0, 0, nullptr, false);
        if (GetParam() == kSparse)
        {
            EXPECT_EQ(nullptr, pMade);
            continue;
        }
        ASSERT_NE(nullptr, pMade);
        EXPECT_EQ(row.bTestClass, pMade->IsKindOf(RUNTIME_CLASS(CTestGridCell)) != FALSE);
        EXPECT_EQ(0x40000008u, pMade->GetStyle()) << "assigned from the source";
        EXPECT_EQ(&provider, pMade->GetDataProvider());
    }
    provider.RemoveAllCells();
    provider.DeleteColumnDefaultCells();
    ExpectConsistent();
}

// Records the walk.
struct WalkRecorder : CExtGridDataProvider::IDataProviderForEachCallBack
{
    struct Visit
    {
        ULONG nIndex, nColumn, nRow;
        bool operator==(const Visit& o) const { return nIndex == o.nIndex && nColumn == o.nColumn && nRow == o.nRow; }
    };
    bool OnWalkCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex, ULONG nColNo, ULONG nRowNo,
                    const CExtGridRangeSet&) override
    {
        EXPECT_EQ(this, pParam);
        EXPECT_NE(nullptr, pCell);
        visits.push_back({nWalkIndex, nColNo, nRowNo});
        return nStopAfter < 0 || static_cast<int>(visits.size()) < nStopAfter;
    }
    std::vector<Visit> visits;
    int nStopAfter = -1;
};

TEST_P(ProviderContract, WalkOrderAndIndex)
{
    CExtGridDataProvider& provider = Make(4, 4);
    // Cells only at (1, 0), (1, 1), (2, 1), (0, 2) and (2, 2); a default of
    // column 0 makes cells where the find-default flag asks for them.
    for (auto pos : {CPoint(1, 0), CPoint(1, 1), CPoint(2, 1), CPoint(0, 2), CPoint(2, 2)})
        Put(static_cast<ULONG>(pos.x), static_cast<ULONG>(pos.y), "x");
    // Two overlapping ranges, as an archive may give them: (0, 0)-(1, 1) and
    // (1, 1)-(2, 2).
    CExtGridRangeSet ranges;
    ranges.Add(CRect(0, 0, 1, 1));
    ranges.Add(CRect(1, 1, 2, 2));
    WalkRecorder recorder;
    ULONG nIndex = 7, nColumn = 7, nRow = 7;
    ASSERT_TRUE(provider.ForEachCellInRanges(ranges, &recorder, &recorder, &nIndex, &nColumn, &nRow,
                                             RUNTIME_CLASS(CTestGridCell), false));
    // With a runtime class every position gets a cell, row by row in each
    // range; the shared (1, 1) is visited once per range.
    const std::vector<WalkRecorder::Visit> positional = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1},
                                                         {4, 1, 1}, {5, 2, 1}, {6, 1, 2}, {7, 2, 2}};
    EXPECT_EQ(positional, recorder.visits);
    EXPECT_EQ(7u, nIndex);
    EXPECT_EQ(2u, nColumn);
    EXPECT_EQ(2u, nRow);
    // Without creation arguments the dense provider walks the positions and
    // skips the empty ones (the index still counts them); the sparse one
    // walks its stored cells in its map's order, counting what it reports.
    provider.AssignCellRange(0, 0, 1, 1, nullptr, false, nullptr, false, true, nullptr); // empties (0, 0)
    recorder.visits.clear();
    ASSERT_TRUE(provider.ForEachCellInRanges(ranges, &recorder, &recorder));
    if (GetParam() != kSparse)
    {
        const std::vector<WalkRecorder::Visit> expected = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 1, 1},
                                                           {5, 2, 1}, {6, 1, 2}, {7, 2, 2}};
        EXPECT_EQ(expected, recorder.visits);
    }
    else
    {
        ASSERT_EQ(6u, recorder.visits.size()) << "each stored cell once";
        std::vector<CPoint> cells;
        for (size_t i = 0; i < recorder.visits.size(); ++i)
        {
            EXPECT_EQ(i, recorder.visits[i].nIndex);
            cells.push_back(
                CPoint(static_cast<LONG>(recorder.visits[i].nColumn), static_cast<LONG>(recorder.visits[i].nRow)));
        }
        for (auto pos : {CPoint(1, 0), CPoint(0, 1), CPoint(1, 1), CPoint(2, 1), CPoint(1, 2), CPoint(2, 2)})
            EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), pos)) << pos.x << "," << pos.y;
    }
    // A false answer ends the walk with false; a null callback gives false
    // and the outs 0, -1, -1.
    recorder.visits.clear();
    recorder.nStopAfter = 2;
    EXPECT_FALSE(provider.ForEachCellInRanges(ranges, &recorder, &recorder, nullptr, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(2u, recorder.visits.size());
    EXPECT_FALSE(provider.ForEachCellInRanges(ranges, nullptr, nullptr, &nIndex, &nColumn, &nRow));
    EXPECT_EQ(0u, nIndex);
    EXPECT_EQ(0xFFFFFFFFu, nColumn);
    EXPECT_EQ(0xFFFFFFFFu, nRow);
}

TEST_P(ProviderContract, CellsMoveWithInsertAndRemove)
{
    CExtGridDataProvider& provider = Make(3, 3);
    for (ULONG c = 0; c < 3; ++c)
        for (ULONG r = 0; r < 3; ++r)
            Put(c, r, (std::to_string(c) + std::to_string(r)).c_str());
    // Two columns at 1: old columns 1 and 2 become 3 and 4.
    ASSERT_TRUE(provider.InsertColumns(1, 2));
    EXPECT_EQ("00", At(0, 0));
    EXPECT_EQ("<none>", At(1, 0));
    EXPECT_EQ("<none>", At(2, 2));
    EXPECT_EQ("10", At(3, 0));
    EXPECT_EQ("22", At(4, 2));
    // A row at 1.
    ASSERT_TRUE(provider.InsertRows(1, 1));
    EXPECT_EQ("00", At(0, 0));
    EXPECT_EQ("<none>", At(0, 1));
    EXPECT_EQ("01", At(0, 2));
    EXPECT_EQ("22", At(4, 3));
    // Removing column 0: its cells go, (1, 1) answers to (0, 1).
    ASSERT_TRUE(provider.RemoveColumns(0, 1));
    EXPECT_EQ(4u, provider.GetColumnCount());
    EXPECT_EQ("10", At(2, 0));
    EXPECT_EQ("21", At(3, 2));
    ASSERT_TRUE(provider.RemoveRows(0, 2));
    EXPECT_EQ("11", At(2, 0));
    EXPECT_EQ("22", At(3, 1));
    EXPECT_EQ(4, CTestGridCell::s_nLive);
    ExpectConsistent();
}

TEST_P(ProviderContract, OuterCountsBlocksAndTables)
{
    CExtGridDataProvider& provider = Make(2, 2);
    ULONG nColumns = 9, nRows = 9;
    provider.GetOuterItemCounts(&nColumns, &nRows);
    EXPECT_EQ(0u, nColumns);
    EXPECT_EQ(0u, nRows);
    EXPECT_FALSE(provider.SetOuterItemCounts(1, 2)) << "the caller inserts the items itself";
    provider.GetOuterItemCounts(&nColumns, nullptr);
    provider.GetOuterItemCounts(nullptr, &nRows);
    EXPECT_EQ(1u, nColumns);
    EXPECT_EQ(2u, nRows);
    EXPECT_EQ(3u, provider.m_dwProviderFlags & 3u);
    // Block memory.
    EXPECT_EQ(nullptr, provider.AllocBlock(0));
    EXPECT_EQ(nullptr, provider.AllocBlock(-5));
    EXPECT_EQ(nullptr, provider.DuplicateString(nullptr));
    LPTSTR pszEmpty = provider.DuplicateString("");
    ASSERT_NE(nullptr, pszEmpty);
    EXPECT_STREQ("", pszEmpty);
    LPTSTR pszCopy = provider.DuplicateString("texto");
    EXPECT_STREQ("texto", pszCopy);
    provider.FreeBlock(pszEmpty);
    provider.FreeBlock(pszCopy);
    provider.FreeBlock(nullptr);
    // The scroll answers of a provider that is not virtual.
    EXPECT_TRUE(provider.CanScrollBackward(true));
    EXPECT_TRUE(provider.CanScrollForward(false));
    LONG nSwaps = 0;
    EXPECT_FALSE(provider.SwapSeries(0, 2, nSwaps, nullptr, true)) << "no column 2";
    EXPECT_EQ(0, nSwaps);
    EXPECT_EQ(nullptr, provider.GetJoinManager());
    // Icons: copied or adopted; RemoveIcons' argument rules.
    CExtCmdIcon icon;
    EXPECT_EQ(-1, provider.InsertIcon(nullptr));
    EXPECT_EQ(0, provider.InsertIcon(&icon));
    EXPECT_NE(&icon, provider.GetIconAt(0));
    CExtCmdIcon* pAdopted = new CExtCmdIcon;
    EXPECT_EQ(0, provider.InsertIcon(pAdopted, 0, false));
    EXPECT_EQ(pAdopted, provider.GetIconAt(0));
    EXPECT_EQ(2, provider.InsertIcon(&icon, 99));
    EXPECT_EQ(nullptr, provider.GetIconAt(3));
    EXPECT_EQ(nullptr, provider.GetIconAt(-1));
    struct
    {
        LONG nFirst, nCount, nRemoved;
    } removals[] = {{-1, 1, 0}, {0, 0, 0}, {3, 1, 0}, {1, 5, 2}, {0, -1, 1}};
    for (const auto& row : removals)
        EXPECT_EQ(row.nRemoved, provider.RemoveIcons(row.nFirst, row.nCount)) << row.nFirst << "," << row.nCount;
    EXPECT_EQ(0, provider.GetIconCount());
    // Fonts: a copy is a new font made from the LOGFONT, and owned.
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(-1, provider.InsertFont(nullptr));
    EXPECT_EQ(0, provider.InsertFont(hFont, -1, false));
    EXPECT_EQ(hFont, provider.GetFontAt(0));
    EXPECT_EQ(1, provider.InsertFont(hFont));
    HFONT hCopy = provider.GetFontAt(1);
    ASSERT_NE(nullptr, hCopy);
    EXPECT_NE(hFont, hCopy);
    LOGFONTA lfOriginal = {}, lfCopy = {};
    ::GetObjectA(hFont, sizeof(lfOriginal), &lfOriginal);
    ASSERT_EQ(static_cast<int>(sizeof(lfCopy)), ::GetObjectA(hCopy, sizeof(lfCopy), &lfCopy));
    EXPECT_STREQ(lfOriginal.lfFaceName, lfCopy.lfFaceName);
    EXPECT_EQ(lfOriginal.lfHeight, lfCopy.lfHeight);
    EXPECT_EQ(2, provider.RemoveFonts(0, -1));
    EXPECT_EQ(0, ::GetObjectA(hCopy, sizeof(lfCopy), &lfCopy)) << "the owned copy was deleted";
    EXPECT_NE(0, ::GetObjectA(hFont, sizeof(lfCopy), &lfCopy)) << "the stock font was not";
}

INSTANTIATE_TEST_SUITE_P(Providers, ProviderContract, ::testing::Values(kDense, kSparse, kMapping),
                         [](const ::testing::TestParamInfo<e_provider_kind_t>& info) {
                             return std::string(info.param == kDense    ? "Dense"
                                                : info.param == kSparse ? "Sparse"
                                                                        : "Mapping");
                         });

// ---- the dense provider ---------------------------------------------------------------

TEST(DenseProvider, AllocatorsFilledInByTheConstructor)
{
    {
        CExtGridDataProviderMemory provider;
        auto* pCells = static_cast<CExtAlloc*>(provider.GetCellAllocator());
        auto* pBlocks = static_cast<CExtAlloc*>(provider.GetBlockAllocator());
        auto* pStorage = static_cast<CExtAlloc*>(provider.GetStorageAllocator());
        EXPECT_EQ(256u, pCells->GetBlocksPerPage());
        EXPECT_TRUE((pCells->GetOptions() & CExtAlloc::OPTION_ZERO_FILL) != 0);
        EXPECT_FALSE(pBlocks->IsPaged());
        EXPECT_EQ(pBlocks, pStorage) << "the direct block allocator stores the arrays too";
    }
    {
        CExtGridDataProviderMemory provider(nullptr, nullptr, nullptr, 32);
        EXPECT_EQ(provider.GetCellAllocator(), provider.GetBlockAllocator());
        auto* pStorage = static_cast<CExtAlloc*>(provider.GetStorageAllocator());
        EXPECT_FALSE(pStorage->IsPaged());
        EXPECT_EQ(1024u, pStorage->GetGranularity());
        // A 1 MB text in the paged block allocator is a direct block.
        std::string text(1024 * 1024, 'a');
        LPTSTR pszText = provider.DuplicateString(text.c_str());
        ASSERT_NE(nullptr, pszText);
        EXPECT_EQ(0u, static_cast<CExtAlloc*>(provider.GetBlockAllocator())->GetPageCount());
        provider.FreeBlock(pszText);
    }
    {
        // The given allocators are shared: each member holds a reference.
        CCountingAlloc blocks(1), cells(256), storage(1);
        {
            CExtGridDataProviderMemory provider(&blocks, &cells, &storage, 1);
            EXPECT_EQ(3u, cells.AddRef());
            cells.Release();
        }
        EXPECT_EQ(1u, cells.AddRef() - 1);
        cells.Release();
    }
}

TEST(DenseProvider, RowsWithoutColumnsAndArraysOnDemand)
{
    CCountingAlloc cells(256), storage(1, false, true, 1024);
    CTestGridCell::s_nLive = 0;
    {
        CExtGridDataProviderMemory provider(nullptr, &cells, &storage);
        EXPECT_TRUE(provider.InsertRows(0, 5));
        EXPECT_EQ(5u, provider.GetRowCount());
        EXPECT_EQ(0u, provider.GetColumnCount());
        ASSERT_TRUE(provider.InsertColumns(0, 3));
        for (ULONG c = 0; c < 3; ++c)
            for (ULONG r = 0; r < 5; ++r)
                EXPECT_EQ(nullptr, provider.GetCell(c, r, nullptr, false));
        // Removing all columns keeps the rows, and the other way round.
        provider.GetCell(1, 1, RUNTIME_CLASS(CTestGridCell));
        ASSERT_TRUE(provider.RemoveColumns(0, 3));
        EXPECT_EQ(5u, provider.GetRowCount());
        EXPECT_EQ(0, CTestGridCell::s_nLive);
        ASSERT_TRUE(provider.InsertColumns(0, 2));
        provider.GetCell(1, 4, RUNTIME_CLASS(CTestGridCell));
        ASSERT_TRUE(provider.RemoveRows(0, 5));
        EXPECT_EQ(2u, provider.GetColumnCount());
        EXPECT_EQ(0, CTestGridCell::s_nLive);
        // Columns made while there are no rows get their arrays on demand.
        ASSERT_TRUE(provider.InsertRows(0, 3));
        EXPECT_FALSE(provider.HasColumnArray(0));
        EXPECT_EQ(nullptr, provider.GetCell(0, 1, nullptr, true)) << "no default: nothing to make";
        EXPECT_FALSE(provider.HasColumnArray(0));
        ASSERT_NE(nullptr, provider.GetCell(0, 1, RUNTIME_CLASS(CTestGridCell)));
        EXPECT_TRUE(provider.HasColumnArray(0));
        // A column whose array cannot be had makes no cell.
        storage.m_nBudget = 0;
        EXPECT_EQ(nullptr, provider.GetCell(1, 1, RUNTIME_CLASS(CTestGridCell)));
        storage.m_nBudget = -1;
        // Emptied pages stay until the memory use is minimized.
        provider.RemoveAllCells();
        EXPECT_EQ(1u, cells.GetPageCount());
        provider.MinimizeMemoryUsage();
        EXPECT_EQ(0u, cells.GetPageCount());
    }
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    cells.HeapMinimize();
    EXPECT_EQ(0, cells.m_nLive);
    EXPECT_EQ(0, storage.m_nLive);
}

TEST(DenseProvider, InsertRowsResizesBackOnFailure)
{
    CCountingAlloc cells(256), storage(1, false, true, 1);
    CTestGridCell::s_nLive = 0;
    {
        CExtGridDataProviderMemory provider(nullptr, &cells, &storage);
        ASSERT_TRUE(provider.InsertColumns(0, 4));
        ASSERT_TRUE(provider.InsertRows(0, 3));
        for (ULONG c = 0; c < 4; ++c)
            provider.GetCell(c, 2, RUNTIME_CLASS(CTestGridCell))->SetText(std::to_string(c).c_str());
        // Columns 3 and 2 grow, column 1 fails.
        storage.m_nBudget = 2;
        EXPECT_FALSE(provider.InsertRows(1, 2));
        storage.m_nBudget = -1;
        EXPECT_EQ(3u, provider.GetRowCount());
        for (ULONG c = 0; c < 4; ++c)
            EXPECT_EQ(std::to_string(c), TextOf(provider.GetCell(c, 2, nullptr, false)));
        EXPECT_TRUE(provider.InsertRows(1, 2));
        EXPECT_EQ("3", TextOf(provider.GetCell(3, 4, nullptr, false)));
        EXPECT_EQ(nullptr, provider.GetCell(3, 2, nullptr, false));
    }
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    EXPECT_EQ(0, storage.m_nLive);
}

// ---- the sparse provider ----------------------------------------------------------------

TEST(SparseProvider, DefaultsMoveWithTheirColumnsAndRows)
{
    CCountingAlloc cells(256);
    CTestGridCell::s_nLive = 0;
    {
        CExtGridDataProviderSparse provider(nullptr, &cells);
        ASSERT_TRUE(provider.InsertColumns(0, 4));
        ASSERT_TRUE(provider.InsertRows(0, 4));
        CTestGridCell pattern;
        pattern.SetText("c2");
        provider.SetColumnDefaultCell(2, &pattern);
        pattern.SetText("r2");
        provider.SetRowDefaultCell(2, &pattern);
        pattern.SetText("c0");
        provider.SetColumnDefaultCell(0, &pattern);
        // Keys: one-based, defaults under (C + 1, 0) and (0, R + 1).
        EXPECT_EQ(3, provider.GetStoredCellCount());
        ASSERT_TRUE(provider.InsertColumns(1, 1));
        EXPECT_EQ(nullptr, provider.GetColumnDefaultCell(2));
        EXPECT_EQ("c2", TextOf(provider.GetColumnDefaultCell(3)));
        EXPECT_EQ("r2", TextOf(provider.GetRowDefaultCell(2))) << "row defaults stay";
        ASSERT_TRUE(provider.InsertRows(0, 1));
        EXPECT_EQ("r2", TextOf(provider.GetRowDefaultCell(3)));
        EXPECT_EQ("c2", TextOf(provider.GetColumnDefaultCell(3))) << "column defaults stay";
        // Removing column 0 destroys its default; the others move down.
        ASSERT_TRUE(provider.RemoveColumns(0, 1));
        EXPECT_EQ("c2", TextOf(provider.GetColumnDefaultCell(2)));
        EXPECT_EQ(nullptr, provider.GetColumnDefaultCell(3));
        EXPECT_EQ(2, provider.GetStoredCellCount());
        EXPECT_TRUE(provider.AreMapsConsistent());
        // Removing every row keeps the column defaults.
        ASSERT_TRUE(provider.RemoveRows(0, provider.GetRowCount()));
        EXPECT_EQ(1, provider.GetStoredCellCount());
        EXPECT_EQ("c2", TextOf(provider.GetColumnDefaultCell(2)));
    }
    EXPECT_EQ(0, CTestGridCell::s_nLive);
    cells.HeapMinimize();
    EXPECT_EQ(0, cells.m_nLive);
}

// A set smaller than the stored cells is walked position by position: the
// same cells as a walk of the stored ones, each once however the ranges
// overlap or reach past the provider, counted as reported; an assignment
// over a small rectangle touches the same cells.
TEST(SparseProvider, SmallSetsOfALargeSheetWalkTheirOwnCells)
{
    CExtGridDataProviderSparse provider;
    ASSERT_TRUE(provider.InsertColumns(0, 50));
    ASSERT_TRUE(provider.InsertRows(0, 1000));
    for (ULONG nRow = 0; nRow < 1000; nRow += 5)
        ASSERT_NE(nullptr, provider.GetCell(0, nRow, RUNTIME_CLASS(CTestGridCell)));
    ASSERT_NE(nullptr, provider.GetCell(1, 10, RUNTIME_CLASS(CTestGridCell)));
    ASSERT_NE(nullptr, provider.GetCell(49, 999, RUNTIME_CLASS(CTestGridCell)));
    CExtGridRangeSet ranges;
    ranges.Add(CRect(0, 4, 1, 11));       // (0, 5), (0, 10), (1, 10)
    ranges.Add(CRect(0, 10, 0, 15));      // (0, 10) again, (0, 15)
    ranges.Add(CRect(45, 990, 60, 1200)); // past both ends: (49, 999)
    WalkRecorder recorder;
    ASSERT_TRUE(provider.ForEachCellInRanges(ranges, &recorder, &recorder));
    std::vector<CPoint> cells;
    for (size_t i = 0; i < recorder.visits.size(); ++i)
    {
        EXPECT_EQ(i, recorder.visits[i].nIndex);
        cells.push_back(
            CPoint(static_cast<LONG>(recorder.visits[i].nColumn), static_cast<LONG>(recorder.visits[i].nRow)));
    }
    std::sort(cells.begin(), cells.end(),
              [](const CPoint& a, const CPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    const std::vector<CPoint> expected = {CPoint(0, 5), CPoint(0, 10), CPoint(1, 10), CPoint(0, 15), CPoint(49, 999)};
    EXPECT_EQ(expected, cells);
    ULONG nAffected = 0;
    ASSERT_TRUE(provider.AssignCellRange(0, 9, 2, 3, nullptr, false, nullptr, false, true, &nAffected));
    EXPECT_EQ(2u, nAffected);
    EXPECT_EQ(nullptr, provider.GetCell(0, 10, nullptr, false));
    EXPECT_EQ(nullptr, provider.GetCell(1, 10, nullptr, false));
    EXPECT_NE(nullptr, provider.GetCell(0, 5, nullptr, false));
    EXPECT_TRUE(provider.AreMapsConsistent());
}

} // namespace
