// The data manager's own state: its defaults, the index of formula cells,
// the colour images and clearing the reference marks.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/grid/range_set.h"

#include <set>

namespace {

TEST(FormulaDataManagerState, Defaults)
{
    TestFormulaDataManager manager(2, 2, 0, 0);
    const COLORREF palette[] = {RGB(0, 0, 255),  RGB(0, 128, 0),   RGB(153, 0, 204), RGB(128, 0, 0),
                                RGB(0, 204, 51), RGB(255, 102, 0), RGB(204, 0, 153)};
    ASSERT_EQ(7, manager.m_arrReferenceColors.GetSize());
    for (INT_PTR i = 0; i < 7; ++i)
        EXPECT_EQ(palette[i], manager.m_arrReferenceColors[i]) << i;
    // RGB leaves the top byte at zero, so a value with all bits set cannot be mistaken for a real
    // colour.
    EXPECT_EQ(static_cast<COLORREF>(-1), manager.m_clrNumber);
    EXPECT_EQ(static_cast<COLORREF>(-1), manager.m_clrString);
    EXPECT_EQ(static_cast<COLORREF>(-1), manager.m_clrFunctionName);
    EXPECT_EQ(3, manager.m_nFrameOptions);
    EXPECT_EQ(0x10, manager.m_nFillAlphaSet);
    EXPECT_EQ(0x10, manager.m_nFillAlphaRect);
    EXPECT_EQ(0, manager.m_nColorCounter);
    EXPECT_EQ(nullptr, manager.m_pHotReference);
    EXPECT_EQ(0, manager.m_nHotEdges);
    // The rectangle used while no reference is hot. ClearReferenceMarks must bring back this same
    // value.
    EXPECT_EQ(CRect(-32767, -32767, -32767, -32767), manager.m_rcHotReference);
    EXPECT_EQ(-1, manager.m_nSelectionBegin);
    EXPECT_EQ(-1, manager.m_nSelectionEnd);
    EXPECT_EQ(100, manager.m_nDashPeriod);
    EXPECT_EQ(2, manager.m_nDashGap);
    EXPECT_EQ(2, manager.m_nDashLength);
    EXPECT_EQ(1, manager.m_nDashThickness[0]);
    EXPECT_EQ(1, manager.m_nDashThickness[1]);
    EXPECT_EQ(0, manager.FormulaCells().GetCount());
}

TEST(FormulaDataManagerState, IndexOfFormulaCells)
{
    TestFormulaDataManager manager(4, 4, 0, 0);
    // The indexed cells tell the manager when their formulas change: real
    // cells, without formulas.
    CExtFormulaGridCell cells[8];
    // The index keeps pointers to cells that belong to the caller; here they live in a local
    // array, so removing an entry must not delete its cell.
    auto cell = [&cells](int i) { return &cells[i]; };
    manager.SetFormulaCell(0, 0, cell(0)); // A1
    manager.SetFormulaCell(0, 1, cell(1)); // A2
    manager.SetFormulaCell(1, 0, cell(2)); // B1
    manager.SetFormulaCell(1, 1, cell(3)); // B2
    manager.SetFormulaCell(2, 0, cell(4)); // C1
    // Position (0, 0) is already indexed, so the count stays at 5 and does not become 6.
    manager.UpdateFormulaCell(0, 0, cell(5));
    EXPECT_EQ(5, manager.FormulaCells().GetCount());
    CExtFormulaGridCell* pCell = nullptr;
    ASSERT_TRUE(manager.FormulaCells().Lookup(FormulaCellKey(0, 0), pCell));
    EXPECT_EQ(cell(5), pCell) << "the position's cell replaced";

    manager.RemoveFormulaCellsInRanges(CExtGridRangeSet());
    EXPECT_EQ(5, manager.FormulaCells().GetCount()) << "an empty set removes nothing";
    // Both corners of the rectangle are included: (0, 0) to (1, 1) covers A1, A2, B1 and B2, which
    // leaves 5 - 4 = 1 entry.
    manager.RemoveFormulaCellsInRanges(CExtGridRangeSet(CRect(0, 0, 1, 1)));
    ASSERT_EQ(1, manager.FormulaCells().GetCount());
    EXPECT_TRUE(manager.FormulaCells().Lookup(FormulaCellKey(2, 0), pCell)) << "C1 stays";

    // Updating a position with a null cell removes its entry.
    manager.UpdateFormulaCell(2, 0, nullptr);
    EXPECT_EQ(0, manager.FormulaCells().GetCount());
    manager.SetFormulaCell(3, 3, cell(6));
    manager.SetFormulaCell(3, 2, cell(7));
    CList<ULONGLONG, ULONGLONG> positions;
    positions.AddTail(FormulaCellKey(3, 3));
    positions.AddTail(FormulaCellKey(1, 1)); // not indexed
    // A key that is not indexed is passed over, so of the two listed only (3, 3) goes and (3, 2)
    // remains.
    manager.RemoveFormulaCells(positions);
    EXPECT_EQ(1, manager.FormulaCells().GetCount());
    manager.RemoveFormulaCell(3, 2);
    EXPECT_EQ(0, manager.FormulaCells().GetCount());
}

TEST(FormulaDataManagerState, ColorImagesAndReferenceMarks)
{
    TestFormulaDataManager manager(2, 2, 0, 0);
    CExtBitmap* pRed = manager.GetColorImage(RGB(255, 0, 0));
    ASSERT_NE(nullptr, pRed);
    EXPECT_EQ(CSize(8, 8), pRed->GetSize());
    BYTE nAlpha = 0;
    // The alpha comes back through the optional last argument, and 255 is fully opaque. Checking
    // the opposite corner as well shows that the colour fills the image.
    EXPECT_EQ(RGB(255, 0, 0), pRed->GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    EXPECT_EQ(RGB(255, 0, 0), pRed->GetPixelColor(7, 7));
    // The manager keeps one image for each colour and hands out the same pointer again, so callers
    // must not delete it.
    EXPECT_EQ(pRed, manager.GetColorImage(RGB(255, 0, 0))) << "made once";
    CExtBitmap* pBlue = manager.GetColorImage(RGB(0, 0, 255));
    ASSERT_NE(nullptr, pBlue);
    EXPECT_NE(pRed, pBlue);

    // The marks only refer to items and do not own them. Clearing must empty the lists and reset
    // the pointer without reading or deleting what they point to.
    CExtFormulaItem* pNode = reinterpret_cast<CExtFormulaItem*>(&manager);
    manager.m_listDisplayedReferences.AddTail(pNode);
    manager.m_listDisplayedCalls.AddTail(pNode);
    manager.m_pHotReference = pNode;
    // Each field gets a value different from its default, so a reset that missed one would show
    // below.
    manager.m_nHotEdges = 5;
    manager.m_rcHotReference.SetRect(1, 2, 3, 4);
    manager.m_nSelectionBegin = 3;
    manager.m_nSelectionEnd = 6;
    manager.m_nColorCounter = 9;
    // Drops what refers to items, namely both lists and the hot reference with its edges and
    // rectangle. The selection span and colour counter are not part of that.
    manager.ClearReferenceMarks();
    EXPECT_EQ(0, manager.m_listDisplayedReferences.GetCount());
    EXPECT_EQ(0, manager.m_listDisplayedCalls.GetCount());
    EXPECT_EQ(nullptr, manager.m_pHotReference);
    EXPECT_EQ(0, manager.m_nHotEdges);
    EXPECT_EQ(CRect(-32767, -32767, -32767, -32767), manager.m_rcHotReference);
    EXPECT_EQ(3, manager.m_nSelectionBegin) << "the selection span stays";
    EXPECT_EQ(6, manager.m_nSelectionEnd);
    EXPECT_EQ(9, manager.m_nColorCounter) << "the colour counter stays";
}

} // namespace
