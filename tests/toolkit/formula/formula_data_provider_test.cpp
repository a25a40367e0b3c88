// The formula sheet's provider over the sparse provider with its join layer: data-area cell
// access, the cells it makes by position (header letters, plain left
// headers, data cells with the empty text), its defaults, and a sheet that
// computes through it.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_provider.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/join_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>

namespace {

using CFormulaSheetProvider = CExtFDP<CExtGDPJ<CExtGridDataProviderSparse>, CExtFormulaDataManager>;

// 30 data columns and 10 data rows past one outer column and row.
class FormulaDataProviderTest : public ::testing::Test
{
protected:
    // The first class is used for header cells in the outer area, the second for data cells.
    FormulaDataProviderTest() : m_provider(RUNTIME_CLASS(CExtGridCellHeader), RUNTIME_CLASS(CExtFormulaGridCell))
    {
        // The counts include the outer items: 31 columns are 1 outer and 30 data, and 11 rows are
        // 1 outer and 10 data.
        m_provider.InsertColumns(0, 31);
        m_provider.InsertRows(0, 11);
        m_provider.SetOuterItemCounts(1, 1);
    }

    std::string Text(ULONG nColNo, ULONG nRowNo)
    {
        // Asks the sparse provider directly and without creating, so looking never makes a cell.
        // "(none)" keeps a missing cell apart from one with an empty text.
        CExtGridCell* pCell = m_provider.CExtGridDataProviderSparse::GetCell(nColNo, nRowNo, nullptr, false, false);
        if (pCell == nullptr)
            return "(none)";
        CString strText;
        pCell->GetText(strText);
        return std::string(strText);
    }

    CFormulaSheetProvider m_provider;
};

// The sheet's joins live in the provider's join manager, which follows the
// provider's structure changes.
TEST_F(FormulaDataProviderTest, JoinsFollowInsertedColumns)
{
    ASSERT_EQ(&m_provider.m_joinManager, m_provider.GetJoinManager());
    // The join starts at provider column 3. Inserting two columns at column 1 moves it to 3 + 2 =
    // 5, and its old place reports 1 by 1, the size of a cell that is not joined.
    m_provider.m_joinManager.SetJoin(3, 3, 2, 2, &m_provider);
    ASSERT_TRUE(m_provider.InsertColumns(1, 2));
    CSize size;
    m_provider.m_joinManager.GetJoin(size, 5, 3);
    EXPECT_EQ(CSize(2, 2), size);
    m_provider.m_joinManager.GetJoin(size, 3, 3);
    EXPECT_EQ(CSize(1, 1), size);
}

TEST_F(FormulaDataProviderTest, Defaults)
{
    EXPECT_EQ(64, m_provider.m_nDefaultColumnWidth);
    EXPECT_EQ(20, m_provider.m_nDefaultRowHeight);
    EXPECT_EQ(4, m_provider.m_nMinColumnWidth);
    EXPECT_EQ(4, m_provider.m_nMinRowHeight);
    EXPECT_EQ(-1, m_provider.m_nMaxColumnWidth);
    EXPECT_EQ(-1, m_provider.m_nMaxRowHeight);
    EXPECT_EQ(&m_provider, m_provider.GetDataProvider());
}

TEST_F(FormulaDataProviderTest, DataAreaAccess)
{
    CExtGridCell* pCell = nullptr;
    // The argument types choose the overload. LONG positions count from the first data cell, while
    // the ULONG ones used for headers count from the provider's first column and row, outer items
    // included.
    ASSERT_TRUE(m_provider.GetCell(0L, 0L, pCell, nullptr, true, true));
    ASSERT_NE(nullptr, pCell);
    EXPECT_TRUE(pCell->IsKindOf(RUNTIME_CLASS(CExtFormulaGridCell)));
    EXPECT_EQ(pCell, m_provider.CExtGridDataProviderSparse::GetCell(1, 1, nullptr, false, false))
        << "data cell (0, 0) is provider cell (1, 1)";
    EXPECT_EQ("", Text(1, 1));
    EXPECT_EQ(m_provider.GetFormulaCell(0, 0), pCell);

    const struct
    {
        // Each position is one step past an edge of the valid range, columns 0 to 29 and rows 0 to
        // 9.
        LONG nColumn, nRow;
    } outside[] = {{-1, 0}, {0, -1}, {30, 0}, {0, 10}};
    for (const auto& o : outside)
    {
        SCOPED_TRACE(testing::Message() << o.nColumn << "," << o.nRow);
        // Starts as a non-null pointer to show that a refused call also resets it to null.
        CExtGridCell* pOutside = reinterpret_cast<CExtGridCell*>(&m_provider);
        EXPECT_FALSE(m_provider.GetCell(o.nColumn, o.nRow, pOutside, nullptr, true, true));
        EXPECT_EQ(nullptr, pOutside);
    }
    // Success means only that the position is in the data area. The cell pointer may still be
    // null, so callers must check both.
    EXPECT_TRUE(m_provider.GetCell(29L, 9L, pCell, nullptr, false, false)) << "the last data cell";
    EXPECT_EQ(nullptr, pCell) << "asked without making one";
    EXPECT_TRUE(m_provider.GetCell(29L, 9L, pCell, nullptr, true, true));
    EXPECT_NE(nullptr, pCell) << "asked with the creation flags";
}

TEST_F(FormulaDataProviderTest, HeaderCells)
{
    CExtGridCell* pTop = m_provider.GetCell(28UL, 0UL);
    ASSERT_NE(nullptr, pTop);
    EXPECT_TRUE(pTop->IsKindOf(RUNTIME_CLASS(CExtGridCellHeader)));
    EXPECT_EQ("BB", Text(28, 0)) << "above data column 27";
    // The style of a plain header cell is the base, so the checks fix only the bits that the
    // provider adds.
    const DWORD dwHeaderStyle = CExtGridCellHeader().GetStyle();
    EXPECT_EQ(dwHeaderStyle | 0x03u, pTop->GetStyle()) << "centred";
    INT nExtent = 0;
    // Reads the extent: 0 selects the default size and -1 the minimum. Both are compared after
    // UiScale, so the test also holds on a scaled display.
    ASSERT_TRUE(pTop->AccessExtent(nExtent, true, 0));
    EXPECT_EQ(g_PaintManager->UiScale(64, 0), nExtent);
    ASSERT_TRUE(pTop->AccessExtent(nExtent, true, -1));
    EXPECT_EQ(g_PaintManager->UiScale(4, 0), nExtent);

    // GetCell makes the header here. It must come before Text, which would otherwise return
    // "(none)".
    ASSERT_NE(nullptr, m_provider.GetCell(1UL, 0UL));
    EXPECT_EQ("A", Text(1, 0));
    ASSERT_NE(nullptr, m_provider.GetCell(0UL, 0UL));
    EXPECT_EQ("", Text(0, 0)) << "the corner";

    CExtGridCell* pLeft = m_provider.GetCell(0UL, 5UL);
    ASSERT_NE(nullptr, pLeft);
    EXPECT_EQ("", Text(0, 5)) << "the left header has no text";
    EXPECT_EQ(dwHeaderStyle | 0x82u, pLeft->GetStyle());
    ASSERT_TRUE(pLeft->AccessExtent(nExtent, true, 0));
    EXPECT_EQ(g_PaintManager->UiScale(20, 1), nExtent);
}

// A sheet whose letters run down the left column.
class TransposedFormulaAlphabet : public CExtFormulaAlphabet
{
public:
    bool IsTransposed() const override { return true; }
};

class TransposedFormulaManager : public CExtFormulaDataManager
{
public:
    // The manager takes its alphabet through this virtual call. The alphabet is a member, so the
    // returned pointer is valid as long as the manager is.
    CExtFormulaAlphabet* GetAlphabet() override { return &m_alphabet; }
    TransposedFormulaAlphabet m_alphabet;
};

TEST(FormulaDataProvider, TransposedHeaders)
{
    CExtFDP<CExtGDPJ<CExtGridDataProviderSparse>, TransposedFormulaManager> provider(
        RUNTIME_CLASS(CExtGridCellHeader), RUNTIME_CLASS(CExtFormulaGridCell));
    provider.InsertColumns(0, 4);
    provider.InsertRows(0, 8);
    provider.SetOuterItemCounts(1, 1);
    const DWORD dwHeaderStyle = CExtGridCellHeader().GetStyle();
    CExtGridCell* pTop = provider.GetCell(2UL, 0UL);
    // Provider row 5 lies one outer row down, so it is data row 4 and, counting from A for row 0,
    // gets E. The two header styles change places along with the letters.
    CExtGridCell* pLeft = provider.GetCell(0UL, 5UL);
    ASSERT_NE(nullptr, pTop);
    ASSERT_NE(nullptr, pLeft);
    CString strTop, strLeft;
    pTop->GetText(strTop);
    pLeft->GetText(strLeft);
    EXPECT_EQ("", std::string(strTop));
    EXPECT_EQ(dwHeaderStyle | 0x82u, pTop->GetStyle());
    EXPECT_EQ("E", std::string(strLeft)) << "the letters of data row 4";
    EXPECT_EQ(dwHeaderStyle | 0x03u, pLeft->GetStyle());
}

TEST(FormulaDataProvider, OtherOuterItemsHoldNoCell)
{
    CFormulaSheetProvider provider(RUNTIME_CLASS(CExtGridCellHeader), RUNTIME_CLASS(CExtFormulaGridCell));
    provider.InsertColumns(0, 4);
    provider.InsertRows(0, 4);
    // With two outer rows and columns, headers are made only in outer row 0 and outer column 0.
    // The inner ones hold no cell, even where they cross the outermost line, as at (0, 1).
    provider.SetOuterItemCounts(2, 2);
    EXPECT_EQ(nullptr, provider.GetCell(1UL, 1UL)) << "an inner outer row and column";
    EXPECT_EQ(nullptr, provider.GetCell(3UL, 1UL)) << "outer row 1";
    EXPECT_EQ(nullptr, provider.GetCell(1UL, 3UL)) << "outer column 1";
    EXPECT_NE(nullptr, provider.GetCell(3UL, 0UL));
    EXPECT_NE(nullptr, provider.GetCell(0UL, 3UL));
    EXPECT_EQ(nullptr, provider.GetCell(0UL, 1UL)) << "the left column of an outer row";
}

TEST_F(FormulaDataProviderTest, SheetComputesThroughTheProvider)
{
    CExtFormulaGridCell* pA1 = m_provider.GetFormulaCell(0, 0);
    CExtFormulaGridCell* pB1 = m_provider.GetFormulaCell(1, 0);
    ASSERT_NE(nullptr, pA1);
    ASSERT_NE(nullptr, pB1);
    pA1->AssignDouble(4.0);
    // C3 has no cell and reads as a blank, so the result is 4 * 2 + 0 = 8.
    pB1->SetFormulaText("=A1*2+C3");
    CExtFormulaValue value;
    // The provider is itself the data manager, so it is passed as the source from which the
    // formula reads A1 and C3.
    ASSERT_TRUE(pB1->ComputeValue(1, 0, value, &m_provider));
    CString strText;
    value.m_cell.GetText(strText);
    EXPECT_EQ("8", std::string(strText));
    CExtGridCell* pC3 = nullptr;
    EXPECT_TRUE(m_provider.GetCell(2L, 2L, pC3, nullptr, false, false));
    EXPECT_EQ(nullptr, pC3) << "reading C3 made no cell";
}

} // namespace
