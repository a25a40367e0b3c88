// A real report grid for the tests of its menu, commands, saved state,
// painting and group area: three columns (Name, City, Amount) and four data
// rows, a printing helper (WM_PRINT into a 24-bit DIB) and a recorder of
// the maximum-group message.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/report/report_grid_wnd.h"

#include <string>
#include <vector>

// Gives the tests a real grid in a real window with fixed contents, and short text forms of its
// state. CReportViewGrid lets a test set the context column directly and turns two message calls
// into counters, so a refused grouping is counted rather than shown. The fixture creates the grid,
// then its columns, then the rows, in that order because a row is filled column by column. Tests
// change the order through GroupBy or the grid's own calls and read it back with OrderText and
// ActiveText.
class CReportViewGrid : public CExtReportGridWnd
{
public:
    bool CreateIn(HWND hParent, const CRect& rc = CRect(0, 0, 500, 320))
    {
        // Set before Create, so the flag already holds while the window is being created.
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), rc, 1, 0, WS_CHILD | WS_VISIBLE);
    }
    void ShowMaxGroupCountMessage() override { ++m_nMaxGroupMessages; }
    void ShowCannotGroupSortMessage(const CExtReportGridSortOrder&, INT, bool) override { ++m_nCannotMessages; }
    // Sets the column the commands act on without opening a menu. Null stands for no context
    // column.
    void SetContextColumnForTest(CExtReportGridColumn* pColumn) { m_pContextColumn = pColumn; }
    // Records the column and rectangle of every group row painted.
    void PaintGroupRow(CDC& dc, CExtReportGridItem* pItem, int nColumnPos, int nRowPos, int nColumn, int nRow,
                       const RECT& rcItem, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaCode,
                       DWORD dwMarks) override
    {
        // Recorded first and then painted by the base class, so the output stays the real one.
        // Nothing here clears the list, so it grows over repeated paints.
        m_groupRowPaints.push_back({nRow, nColumn, CRect(rcItem)});
        CExtReportGridWnd::PaintGroupRow(dc, pItem, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange,
                                         dwAreaCode, dwMarks);
    }
    struct GroupRowPaint
    {
        int nRow;
        int nColumn;
        CRect rcItem;
    };
    std::vector<GroupRowPaint> m_groupRowPaints;
    int m_nMaxGroupMessages = 0;
    int m_nCannotMessages = 0;
};

// Records what an update handler sets.
class CRecordingCmdUI : public CCmdUI
{
public:
    // Neither override calls CCmdUI, whose versions act on a menu item or control that a recorder
    // does not have.
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn != FALSE; }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    bool m_bEnabled = false;
    // -1 means that the handler set no check, which differs from an explicit 0.
    int m_nCheck = -1;
};

class ReportGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        // The order of these calls fixes the header positions: Name 0, City 1, Amount 2. Tests
        // that build a hit by column number depend on it.
        m_pName = m_grid.AddColumn("Name", nullptr, true, false);
        m_pCity = m_grid.AddColumn("City", nullptr, true, false);
        m_pAmount = m_grid.AddColumn("Amount", nullptr, true, false);
        ASSERT_NE(m_pName, nullptr);
        ASSERT_NE(m_pCity, nullptr);
        ASSERT_NE(m_pAmount, nullptr);
        // Two rows per city, so grouping by City gives two groups of two.
        AddRow("Ann", "Rio", "10");
        AddRow("Bob", "Rio", "20");
        AddRow("Cid", "Lima", "30");
        AddRow("Dan", "Lima", "40");
        m_grid.UpdateScrollBars();
    }
    void TearDown() override { m_grid.DestroyWindow(); }

    CExtReportGridItem* AddRow(const char* pszName, const char* pszCity, const char* pszAmount)
    {
        CTypedPtrArray<CPtrArray, CExtReportGridItem*> arr;
        // The array's size is the number of rows wanted, and InsertItems puts the new items into
        // it.
        arr.SetSize(1);
        EXPECT_TRUE(m_grid.InsertItems(arr, false, false));
        CExtReportGridItem* pItem = arr[0];
        const char* arrTexts[] = {pszName, pszCity, pszAmount};
        CExtReportGridColumn* arrColumns[] = {m_pName, m_pCity, m_pAmount};
        for (int i = 0; i < 3; ++i)
            if (CExtGridCell* pCell =
                    m_grid.GetItemCell(arrColumns[i], pItem, RUNTIME_CLASS(CExtGridCellString), false, false))
                pCell->SetText(arrTexts[i]);
        m_items.push_back(pItem);
        return pItem;
    }
    // Groups by the columns, in order, all ascending.
    bool GroupBy(std::vector<CExtReportGridColumn*> columns, INT nGroups = -1)
    {
        CExtReportGridSortOrder order;
        for (CExtReportGridColumn* pColumn : columns)
            order.Insert(pColumn, -1, true);
        // A negative count makes all the columns groups. Three columns with a count of 2 leave the
        // third as sort-only.
        order.SetGroupCount(nGroups < 0 ? static_cast<INT>(columns.size()) : nGroups);
        return m_grid.SetSortOrder(order, false, true);
    }
    // The order as "Name+ City-" with "|" after the groups.
    std::string OrderText()
    {
        CExtReportGridSortOrder* pOrder = m_grid.GetSortOrder();
        std::string s;
        for (INT i = 0; i < pOrder->GetCount(); ++i)
        {
            // The bar stands before the first sort-only entry, as in "City+ Name+|Amount+". With
            // no groups that entry is index 0 and gets no bar.
            if (i == pOrder->GetGroupCount() && i != 0)
                s += "|";
            bool bAscending = true;
            CExtReportGridColumn* pColumn = pOrder->GetAt(i, &bAscending);
            if (!s.empty() && s.back() != '|')
                s += " ";
            s += std::string(pColumn->GetName()) + (bAscending ? "+" : "-");
        }
        // When all entries are groups the loop never reaches the group count, so the bar is added
        // here, as in "Name+|". An empty order stays an empty text.
        if (pOrder->GetGroupCount() == pOrder->GetCount() && pOrder->GetCount() != 0)
            s += "|";
        return s;
    }
    // The active columns left to right.
    std::string ActiveText()
    {
        std::string s;
        CExtReportGridDataProvider& provider = m_grid.GetReportProvider();
        for (ULONG i = 0; i < provider.GetActiveColumnCount(); ++i)
            s += (i == 0 ? "" : " ") + std::string(provider.GetActiveColumn(i)->GetName());
        return s;
    }
    void Print(test_support::PixelCapture& capture, CWnd* pWnd = nullptr)
    {
        CWnd& wnd = pWnd != nullptr ? *pWnd : static_cast<CWnd&>(m_grid);
        // PRF_CHILDREN is not passed, so the request covers the window itself and not its child
        // windows.
        capture.CapturePrinted(wnd.GetSafeHwnd(), PRF_CLIENT | PRF_ERASEBKGND, RGB(255, 255, 255));
    }
    int RowOf(CExtTreeGridCellNode* pNode) { return m_grid.GetNodeRow(pNode); }

    // Declared before the grid, so it is destroyed after it.
    test_support::TestWindow m_parent;
    CReportViewGrid m_grid;
    CExtReportGridColumn* m_pName = nullptr;
    CExtReportGridColumn* m_pCity = nullptr;
    CExtReportGridColumn* m_pAmount = nullptr;
    std::vector<CExtReportGridItem*> m_items;
};
