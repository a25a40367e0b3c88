// The report grid's model classes without a window: the column's defaults
// and archive bytes, the item's archive with and without a preview (and the
// preview refused to an item without its grid), the sort order's
// operations and refusals.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/report/report_grid_wnd.h"

#include <string>
#include <vector>

namespace {

std::vector<BYTE> StoreObject(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const UINT nSize = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(nSize);
    file.SeekToBegin();
    file.Read(bytes.data(), nSize);
    return bytes;
}

DWORD DwordAt(const std::vector<BYTE>& bytes, size_t nOffset)
{
    return static_cast<DWORD>(bytes[nOffset]) | static_cast<DWORD>(bytes[nOffset + 1]) << 8 |
           static_cast<DWORD>(bytes[nOffset + 2]) << 16 | static_cast<DWORD>(bytes[nOffset + 3]) << 24;
}

TEST(ReportColumnTest, NewColumnHasEveryFlagExtentsTenAndBothPermissions)
{
    CExtReportGridColumn column;
    EXPECT_EQ(0x1F, column.GetFlags());
    EXPECT_TRUE(column.IsActive());
    EXPECT_TRUE(column.IsGroupable());
    EXPECT_TRUE(column.IsSortAscending());
    EXPECT_TRUE(column.IsListedInColumnsMenu());
    EXPECT_TRUE(column.IsAlignmentChangeable());
    EXPECT_TRUE(column.IsSortable());
    EXPECT_TRUE(column.IsDraggable());
    EXPECT_EQ(0u, column.GetStyleEx() & 0x3);
    EXPECT_EQ(CString(), column.GetCategory());
    EXPECT_EQ(0, column.GetMenuIndex());
    EXPECT_EQ(nullptr, column.GetOwnerGrid());
    INT nMin = 0, nCurrent = 0;
    EXPECT_TRUE(column.AccessExtent(nMin, true, -1));
    EXPECT_TRUE(column.AccessExtent(nCurrent, true, 0));
    EXPECT_EQ(10, nMin);
    EXPECT_EQ(10, nCurrent);
    // Not sortable: not groupable either, whatever the flag says.
    column.SetSortable(false);
    EXPECT_EQ(1u, column.GetStyleEx() & 0x1);
    EXPECT_FALSE(column.IsGroupable());
    EXPECT_TRUE((column.GetFlags() & CExtReportGridColumn::COLUMN_GROUPABLE) != 0);
    column.SetDraggable(false);
    EXPECT_FALSE(column.IsDraggable());
    EXPECT_EQ(2u, column.GetStyleEx() & 0x2);
}

TEST(ReportColumnTest, ArchiveEndsWithCategoryAndFiveFlagBits)
{
    CExtReportGridColumn column;
    column.SetCategory("Cat");
    column.SetGroupable(false);
    column.SetSortAscending(false);
    column.SetMenuIndex(7);
    const std::vector<BYTE> bytes = StoreObject(column);
    ASSERT_GE(bytes.size(), 8u);
    // ... the category ("Cat" with its length byte), then the flags word.
    EXPECT_EQ(0x19u, DwordAt(bytes, bytes.size() - 4));
    EXPECT_EQ(std::string("\x03"
                          "Cat"),
              std::string(bytes.end() - 8, bytes.end() - 4));

    // Loading: the menu index reset, the low five bits replaced.
    CExtReportGridColumn loaded;
    loaded.SetMenuIndex(3);
    ASSERT_TRUE(test_support::LoadInto(loaded, bytes));
    EXPECT_EQ(0, loaded.GetMenuIndex());
    EXPECT_EQ(CString("Cat"), loaded.GetCategory());
    EXPECT_EQ(0x19, loaded.GetFlags());

    // A word 0xFFFFFFE0 clears all five flags.
    std::vector<BYTE> cleared = bytes;
    cleared[cleared.size() - 4] = 0xE0;
    cleared[cleared.size() - 3] = 0xFF;
    cleared[cleared.size() - 2] = 0xFF;
    cleared[cleared.size() - 1] = 0xFF;
    CExtReportGridColumn none;
    ASSERT_TRUE(test_support::LoadInto(none, cleared));
    EXPECT_EQ(0, none.GetFlags());
}

TEST(ReportColumnTest, AssignTakesReportFieldsOrResetsThemFromOtherCells)
{
    CExtReportGridColumn source;
    source.SetCategory("Cat");
    source.SetListedInColumnsMenu(false);
    source.SetMenuIndex(4);
    CExtReportGridColumn target;
    target.Assign(source);
    EXPECT_EQ(CString("Cat"), target.GetCategory());
    EXPECT_EQ(source.GetFlags(), target.GetFlags());
    EXPECT_EQ(4, target.GetMenuIndex());
    CExtGridCellString plain;
    target.Assign(plain);
    EXPECT_EQ(CString(), target.GetCategory());
    EXPECT_EQ(0x1F, target.GetFlags());
    EXPECT_EQ(0, target.GetMenuIndex());
}

TEST(ReportItemTest, ArchiveWithAndWithoutPreview)
{
    CExtReportGridWnd grid;
    // The first report grid loaded the shared header image.
    EXPECT_EQ(CSize(8, 22), CExtReportGridWnd::GetHeaderBitmap().GetSize());
    CTypedPtrArray<CPtrArray, CExtReportGridItem*> items;
    items.SetSize(2);
    ASSERT_TRUE(grid.InsertItems(items, false, false));
    CExtReportGridItem* pPlain = items[0];
    CExtReportGridItem* pPreviewed = items[1];

    // Without a preview: the node data, then the single word 0.
    const std::vector<BYTE> plain = StoreObject(*pPlain);
    ASSERT_GE(plain.size(), 4u);
    EXPECT_EQ(0u, DwordAt(plain, plain.size() - 4));

    CExtGridCell* pPreview = pPreviewed->GetPreviewCell(RUNTIME_CLASS(CExtGridCellString));
    ASSERT_NE(nullptr, pPreview);
    EXPECT_EQ(0u, pPreview->GetStyleEx() & 0x80);
    EXPECT_EQ(&grid.GetReportProvider().GetStorage(), pPreview->GetDataProvider());
    pPreview->SetText("Preview text");
    const std::vector<BYTE> withPreview = StoreObject(*pPreviewed);
    EXPECT_EQ(1u, DwordAt(withPreview, plain.size() - 4));

    // Loaded back into an item of the grid: the preview with its class.
    ASSERT_TRUE(test_support::LoadInto(*pPlain, withPreview));
    CExtGridCell* pLoaded = pPlain->GetPreviewCell();
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_TRUE(pLoaded->IsKindOf(RUNTIME_CLASS(CExtGridCellString)));
    CString strText;
    pLoaded->GetText(strText);
    EXPECT_EQ(CString("Preview text"), strText);
    // ... and the plain form frees it again.
    ASSERT_TRUE(test_support::LoadInto(*pPlain, plain));
    EXPECT_EQ(nullptr, pPlain->GetPreviewCell());

    // An item without its grid cannot take a preview: the generic archive
    // exception, and no preview.
    CExtReportGridItem orphan;
    int nCause = 0;
    EXPECT_FALSE(test_support::LoadInto(orphan, withPreview, &nCause));
    EXPECT_EQ(CArchiveException::genericException, nCause);
    EXPECT_EQ(nullptr, orphan.GetPreviewCell());
    // And its extra space is 0 with no grid to ask; writing is refused.
    INT nExtra = 5;
    EXPECT_FALSE(orphan.AccessExtraSpace(nExtra, true, true));
    EXPECT_EQ(0, nExtra);
    EXPECT_FALSE(pPlain->AccessExtraSpace(nExtra, false, true));
}

TEST(ReportSortOrderTest, OperationsAndRefusals)
{
    CExtReportGridColumn a, b, c;
    CExtReportGridSortOrder order;
    EXPECT_TRUE(order.IsEmpty());
    EXPECT_TRUE(order.Insert(&a, -1, true));
    EXPECT_TRUE(order.Insert(&b, 99, false)); // past the end appends
    EXPECT_FALSE(b.IsSortAscending());
    EXPECT_FALSE(order.Insert(&a, 0, true)); // present already
    EXPECT_FALSE(order.Insert(nullptr, 0, true));
    EXPECT_EQ(2, order.GetCount());
    EXPECT_EQ(&b, order.GetAt(1));
    EXPECT_EQ(nullptr, order.GetAt(2));
    EXPECT_EQ(nullptr, order.GetAt(-1));
    EXPECT_FALSE(order.SetAt(&a, 1, true)); // a is at 0
    EXPECT_FALSE(order.SetAt(&c, 2, true)); // bad position
    EXPECT_TRUE(order.SetAt(&b, 1, true));
    EXPECT_TRUE(b.IsSortAscending());
    EXPECT_EQ(-1, order.Find(&c));
    EXPECT_EQ(-1, order.Find(nullptr));
    EXPECT_TRUE(order.SetGroupCount(2));
    EXPECT_FALSE(order.SetGroupCount(3));
    EXPECT_FALSE(order.SetGroupCount(-1));

    CExtReportGridSortOrder copy(order);
    EXPECT_TRUE(copy.IsEqual(order));
    copy.SetAt(&b, 1, false);
    EXPECT_FALSE(copy.IsEqual(order));
    copy.Assign(order);
    EXPECT_TRUE(copy.IsEqual(order));

    // Remove: count 0 succeeds anywhere; the group count stays.
    EXPECT_TRUE(order.Remove(99, 0));
    EXPECT_FALSE(order.Remove(2, 1));
    EXPECT_FALSE(order.Remove(1, 2));
    EXPECT_FALSE(order.Remove(-1, 1));
    EXPECT_TRUE(order.Remove(0, 1));
    EXPECT_EQ(1, order.GetCount());
    EXPECT_EQ(2, order.GetGroupCount());

    // Validation: the owner and duplicates.
    CExtReportGridWnd grid;
    EXPECT_FALSE(copy.Validate(&grid, true));
    EXPECT_TRUE(copy.Validate(nullptr, true));
    a.SetOwnerGrid(&grid);
    b.SetOwnerGrid(&grid);
    EXPECT_TRUE(copy.Validate(&grid, true, true));
    order.Empty();
    EXPECT_TRUE(order.IsEmpty());
    EXPECT_EQ(0, order.GetGroupCount());
}

} // namespace
