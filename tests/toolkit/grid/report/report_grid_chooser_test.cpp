// The field chooser: its docked rectangle per side, floating in its frame
// (closing hides it, showing it again reuses the frame), the columns it
// lists, and the category combo box after categories come and go.
#include "report_grid_fixture.h"

#include "toolkit/grid/report/report_grid_category_combo.h"
#include "toolkit/grid/report/report_grid_column_chooser.h"

#include <vector>

namespace {

typedef CExtReportGridColumnChooserWnd Chooser;

// The casts give null when the grid hands back no object or one of another class, so each test
// asserts the pointer before using it.
class ReportChooserTest : public ReportGridFixture
{
protected:
    Chooser* GetChooser() { return DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, m_grid.GetColumnChooser()); }
    CExtReportGridCategoryComboBox* GetCombo()
    {
        return DYNAMIC_DOWNCAST(CExtReportGridCategoryComboBox, m_grid.GetCategoryComboBox());
    }
    // GetWindowRect answers in screen coordinates; converting them to the grid's client area makes
    // the result comparable with GetClientRect. The chooser's window must already exist, since
    // nothing is checked here.
    CRect ChooserRectInGrid()
    {
        CRect rc;
        GetChooser()->GetWindowRect(&rc);
        m_grid.ScreenToClient(&rc);
        return rc;
    }
};

TEST_F(ReportChooserTest, DockedRectanglePerSide)
{
    Chooser* pChooser = GetChooser();
    ASSERT_NE(pChooser, nullptr);
    EXPECT_EQ(pChooser->GetDockSide(), Chooser::DOCK_FLOATING);
    // The CRect serves as four separate extents, one per side, and not as a rectangle: left and
    // right are widths, top and bottom are heights.
    EXPECT_EQ(pChooser->GetDockedExtents(), CRect(150, 150, 150, 150));
    // An extent of 0 is raised to 1, while the other three come back as given.
    pChooser->SetDockedExtents(CRect(0, 60, 70, 80));
    EXPECT_EQ(pChooser->GetDockedExtents(), CRect(1, 60, 70, 80));
    pChooser->SetDockedExtents(CRect(50, 60, 70, 80));
    // The side is set before showing, because a chooser still at DOCK_FLOATING would be shown
    // inside a frame of its own and its parent would not be the grid.
    pChooser->SetDockSide(Chooser::DOCK_LEFT);
    m_grid.ShowColumnChooser(true);
    ASSERT_TRUE(m_grid.IsColumnChooserVisible());
    EXPECT_EQ(pChooser->GetParent(), &m_grid);
    CRect rcClient;
    m_grid.GetClientRect(&rcClient);
    struct Case
    {
        INT nSide;
        CRect rcExpected;
    };
    // Each side uses only its own extent and takes the full client length the other way. In a
    // client area 400 wide, the right extent of 70 gives a chooser from x = 330 to 400.
    const Case cases[] = {
        {Chooser::DOCK_LEFT, CRect(0, 0, 50, rcClient.bottom)},
        {Chooser::DOCK_TOP, CRect(0, 0, rcClient.right, 60)},
        {Chooser::DOCK_RIGHT, CRect(rcClient.right - 70, 0, rcClient.right, rcClient.bottom)},
        {Chooser::DOCK_BOTTOM, CRect(0, rcClient.bottom - 80, rcClient.right, rcClient.bottom)},
    };
    for (const Case& c : cases)
    {
        // The chooser is already visible, so changing the side has to move it at once; no further
        // show or layout call is made before the rectangle is read.
        pChooser->SetDockSide(c.nSide);
        EXPECT_EQ(ChooserRectInGrid(), c.rcExpected) << c.nSide;
        // The layout leaves its side free.
        CRect rcData, rcOverlap;
        m_grid.GetClientRectNoBars(rcData);
        // IntersectRect returns false for an empty intersection. Right and bottom edges are
        // exclusive, so a data area that begins exactly where the chooser ends passes.
        EXPECT_FALSE(rcOverlap.IntersectRect(&rcData, &c.rcExpected)) << c.nSide;
    }
}

// A grid with its scroll bars and border, grouped, with the group area and
// the category combo shown, as a user sees it: the columns end where the
// docked chooser begins.
TEST_F(ReportChooserTest, TheColumnsEndBesideTheDockedChooser)
{
    CExtReportGridWnd grid;
    ASSERT_TRUE(
        grid.Create(CWnd::FromHandle(m_parent), CRect(0, 0, 430, 330), 1, 0, WS_CHILD | WS_VISIBLE | WS_BORDER));
    CExtReportGridColumn* pName = grid.AddColumn("Name", "Order", true, false);
    CExtReportGridColumn* pCity = grid.AddColumn("City", "Order", true, false);
    CExtReportGridColumn* pAmount = grid.AddColumn("Amount", "Order", true, false);
    grid.AddColumn("Supplier", "Order", true, false);
    // Made inactive, Supplier is no column of the grid's own any more, which leaves Name, City and
    // Amount.
    grid.ActivateColumn("Supplier", "Order", false, -1, false);
    ASSERT_TRUE(pName != nullptr && pCity != nullptr && pAmount != nullptr);
    for (const char* pszCity : {"Rio", "Rio", "Lima"})
    {
        // The array's size states how many items to insert, and InsertItems fills in the pointers:
        // arr[0] is the new item used below.
        CTypedPtrArray<CPtrArray, CExtReportGridItem*> arr;
        arr.SetSize(1);
        ASSERT_TRUE(grid.InsertItems(arr, false, false));
        CExtReportGridColumn* arrColumns[] = {pName, pCity, pAmount};
        const char* arrTexts[] = {"Ann", pszCity, "700"};
        for (int i = 0; i < 3; ++i)
            if (CExtGridCell* pCell = grid.GetItemCell(arrColumns[i], arr[0], RUNTIME_CLASS(CExtGridCellString)))
                pCell->SetText(arrTexts[i]);
    }
    // City is the only entry of the order, so a group count of 1 turns it into a group and takes
    // it out of the inner columns.
    CExtReportGridSortOrder order;
    order.Insert(pCity, -1, true);
    order.SetGroupCount(1);
    ASSERT_TRUE(grid.SetSortOrder(order, false, true));
    grid.SetPreviewMode(true, false);
    grid.ShowGroupArea(true);
    grid.RecalcScrollLayout();
    grid.Invalidate();
    grid.UpdateWindow();

    // The widths before the chooser appears are the baseline for the sum at the end of the test.
    std::vector<int> vecWidths;
    for (int c = 0; c < grid.GetInnerColumnCount(); ++c)
    {
        int nBefore = 0, nAfter = 0;
        vecWidths.push_back(grid.GetColumnExtent(c, nBefore, nAfter));
    }
    // Three active columns less the grouped City leave two. The final sum relies on this, as it
    // adds only front() and back().
    ASSERT_EQ(vecWidths.size(), 2u);
    auto* pChooser = DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, grid.GetColumnChooser());
    ASSERT_NE(pChooser, nullptr);
    grid.ShowCategoryComboBox(true);
    pChooser->SetDockedExtents(CRect(150, 150, 150, 150));
    pChooser->SetDockSide(Chooser::DOCK_RIGHT);
    grid.ShowColumnChooser(true);
    grid.OnCategoryAdded("Order");
    grid.Invalidate();
    grid.UpdateWindow();

    CRect rcChooser;
    pChooser->GetWindowRect(&rcChooser);
    grid.ScreenToClient(&rcChooser);
    // A chooser starting at 0 or further left would leave the columns no room, and the comparisons
    // below would mean nothing.
    ASSERT_GT(rcChooser.left, 0);
    // Counts the rows really compared, so that a grid in which every row is skipped fails instead
    // of passing unnoticed.
    int nChecked = 0;
    const int nLast = grid.GetInnerColumnCount() - 1;
    for (int nRow = 0; nRow < grid.GetInnerRowCount(); ++nRow)
    {
        CRect rcItem, rcCell;
        // Group rows are one span: no cell of their own per column.
        if (!grid.GetCellRect(nLast, nRow, 0, 0, &rcItem, &rcCell) || rcItem.IsRectEmpty())
            continue;
        // Equality is allowed: the right edge is exclusive, so a cell may end on the very pixel
        // column where the chooser starts.
        EXPECT_LE(rcItem.right, rcChooser.left) << nRow;
        // Narrowed with the others, not squeezed to its minimum.
        EXPECT_GE(rcItem.Width(), 25) << nRow;
        ++nChecked;
    }
    EXPECT_GT(nChecked, 0);
    // Hidden again, the columns fill the whole width again.
    grid.ShowColumnChooser(false);
    // Only the total has to return to the baseline; how it is shared between the two columns is
    // left open.
    int nSum = 0;
    for (int c = 0; c < grid.GetInnerColumnCount(); ++c)
    {
        int nBefore = 0, nAfter = 0;
        nSum += grid.GetColumnExtent(c, nBefore, nAfter);
    }
    EXPECT_EQ(nSum, vecWidths.front() + vecWidths.back());
    // Destroyed while the object is still whole; in the CWnd destructor the overrides of the
    // derived class would no longer be reached.
    grid.DestroyWindow();
}

TEST_F(ReportChooserTest, FloatCloseAndShowAgainReusesTheFrame)
{
    Chooser* pChooser = GetChooser();
    ASSERT_NE(pChooser, nullptr);
    // No side has been set, so the default DOCK_FLOATING applies and the chooser's parent becomes
    // a mini frame instead of the grid.
    m_grid.ShowColumnChooser(true);
    CWnd* pFrame = pChooser->GetParent();
    ASSERT_NE(pFrame, &m_grid);
    ASSERT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CExtReportGridColumnChooserMiniFrameWnd)));
    char szClass[64] = {};
    ::GetClassNameA(pFrame->GetSafeHwnd(), szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "Talvex-ColumnChooser-MiniFrame");
    CString strCaption;
    pFrame->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Field Chooser");
    // The mask keeps the upper sixteen bits, where the general window styles lie; the lower ones
    // depend on the window class. WS_VISIBLE is among the expected bits, so this has to be checked
    // while the frame is shown.
    EXPECT_EQ(pFrame->GetStyle() & 0xFFFF0000u, 0x96CC0000u);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    EXPECT_EQ(rcFrame.Size(), CSize(200, 300));
    CRect rcChooser, rcFrameClient;
    pChooser->GetWindowRect(&rcChooser);
    pFrame->GetClientRect(&rcFrameClient);
    // Sizes are compared, not rectangles, because one is in screen and the other in client
    // coordinates. The chooser fills the frame's client area.
    EXPECT_EQ(rcChooser.Size(), rcFrameClient.Size());
    EXPECT_EQ(pChooser->GetDlgCtrlID(), 7000);
    EXPECT_TRUE(m_grid.IsColumnChooserVisible());

    // SendMessage returns only after the frame has handled the close, so the state can be checked
    // at once. Default handling of WM_CLOSE would destroy the window; here it must survive for the
    // next show.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(pFrame->GetSafeHwnd()));
    EXPECT_FALSE(m_grid.IsColumnChooserVisible());
    m_grid.ShowColumnChooser(true);
    EXPECT_EQ(pChooser->GetParent(), pFrame);
    EXPECT_TRUE(m_grid.IsColumnChooserVisible());

    // Docked again: the frame goes.
    const HWND hFrame = pFrame->GetSafeHwnd();
    // Docking destroys the frame, after which pFrame may no longer be valid; that is why the raw
    // handle was saved first.
    pChooser->SetDockSide(Chooser::DOCK_RIGHT);
    EXPECT_EQ(pChooser->GetParent(), &m_grid);
    EXPECT_FALSE(::IsWindow(hFrame));
}

TEST_F(ReportChooserTest, ListsInactiveColumnsOfTheChosenCategory)
{
    Chooser* pChooser = GetChooser();
    CExtReportGridCategoryComboBox* pCombo = GetCombo();
    ASSERT_NE(pChooser, nullptr);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->GetDlgCtrlID(), 257);
    EXPECT_EQ(pCombo->GetParent(), pChooser);
    ASSERT_NE(m_grid.AddColumn("Zeta", "Extra", true, false), nullptr);
    ASSERT_NE(m_grid.AddColumn("Eta", "Extra", true, false), nullptr);
    // This column stays active, so it must not turn up in the chooser's rows below.
    ASSERT_NE(m_grid.AddColumn("Shown", "Extra", true, false), nullptr);
    m_grid.ActivateColumn("Zeta", "Extra", false, -1, false);
    m_grid.ActivateColumn("Eta", "Extra", false, -1, false);
    // Puts the whole state in one string: the selected entry, a colon, the combo box entries in
    // brackets, a slash, then the chooser's rows. The category with an empty name prints as "[]".
    // No selection and a selected empty name both leave nothing before the colon.
    auto fnItems = [&]() {
        std::string s;
        CString strSel;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), strSel);
        s = std::string(strSel) + ":";
        for (int i = 0; i < pCombo->GetCount(); ++i)
        {
            CString str;
            pCombo->GetLBText(i, str);
            s += " [" + std::string(str) + "]";
        }
        s += " /";
        for (int r = 0; r < pChooser->GetInnerRowCount(); ++r)
        {
            CString str;
            if (CExtGridCell* pCell = pChooser->GetCell(0, r))
                pCell->GetText(str);
            s += " " + std::string(str);
        }
        return s;
    };
    // Extra is selected without the test choosing it, and the rows are ordered by name: Eta comes
    // first although Zeta was added first.
    EXPECT_EQ(fnItems(), "Extra: [] [Extra] / Eta Zeta");
    // Activating a column takes its row out of the chooser at once, with no refill asked for.
    m_grid.ActivateColumn("Zeta", "Extra", true, -1, false);
    EXPECT_EQ(fnItems(), "Extra: [] [Extra] / Eta");
    // A category that goes: the entry at its place (else the one before) is
    // chosen; with none left the combo box is disabled.
    pCombo->OnCategoryRemoved("Extra");
    // Extra stood last, at index 1, so nothing takes its place and the empty category before it is
    // chosen. That one has no inactive columns, hence no rows.
    EXPECT_EQ(fnItems(), ": [] /");
    // Only the combo box was told of the removal; the grid still has the columns, so Eta is listed
    // again when the category returns.
    pCombo->OnCategoryAdded("Extra");
    EXPECT_EQ(fnItems(), "Extra: [] [Extra] / Eta");
    // An entry other than the selected one goes: Extra moves from index 1 to 0 and stays chosen.
    pCombo->OnCategoryRemoved("");
    EXPECT_EQ(fnItems(), "Extra: [Extra] / Eta");
    pCombo->OnCategoryRemoved("Extra");
    EXPECT_EQ(pCombo->GetCount(), 0);
    EXPECT_FALSE(pCombo->IsWindowEnabled());
}

// The chooser's drag loop, fed by messages posted before it runs.
TEST_F(ReportChooserTest, EntryDragLoopTable)
{
    Chooser* pChooser = GetChooser();
    CExtReportGridCategoryComboBox* pCombo = GetCombo();
    ASSERT_NE(pChooser, nullptr);
    ASSERT_NE(pCombo, nullptr);
    pChooser->SetDockSide(Chooser::DOCK_RIGHT);
    m_grid.ShowColumnChooser(true);
    m_grid.ShowGroupArea(true);
    struct Case
    {
        const char* pszName;
        int nTarget; // 0 the group area, 1 the header's first column, 2 nowhere
        UINT nEnd;   // the message that ends the loop
        // What OrderText() and ActiveText() must give once the loop has ended.
        const char* pszOrder;
        const char* pszActive;
    };
    // Dropping on the header activates Amount as the first column, while dropping on the group
    // area puts it in the sort order and leaves ActiveText() unchanged. Cancel mode acts like a
    // release, whereas a key abandons the drag.
    const Case cases[] = {
        {"released on the header", 1, WM_LBUTTONUP, "", "Amount Name City"},
        {"released over the group area", 0, WM_LBUTTONUP, "Amount+|", "Name City"},
        {"a key ends it with nothing", 0, WM_KEYDOWN, "", "Name City"},
        {"released nowhere", 2, WM_LBUTTONUP, "", "Name City"},
        {"cancel mode drops", 0, WM_CANCELMODE, "Amount+|", "Name City"},
    };
    for (const Case& c : cases)
    {
        // Undoes what the case before may have left, a grouping by Amount or Amount active, so
        // that each case starts with Amount as the one entry to drag.
        ASSERT_TRUE(m_grid.SetSortOrder(CExtReportGridSortOrder(), false, true));
        m_grid.ActivateColumn("Amount", nullptr, false, -1, false);
        ASSERT_EQ(ActiveText(), "Name City");
        pCombo->SetCurSel(0);
        // SetCurSel sends no selection-change notification, so the chooser's rows have to be
        // refilled by hand.
        pCombo->RefillChooser();
        ASSERT_EQ(pChooser->GetInnerRowCount(), 1) << c.pszName;
        CRect rcItem, rcCell;
        ASSERT_TRUE(pChooser->GetCellRect(0, 0, 0, 0, &rcItem, &rcCell));
        CExtGridHitTestInfo hit(rcCell.CenterPoint());
        // Fills in the row and the other details of the hit from the point; BeginDrag below starts
        // from this result.
        pChooser->HitTest(hit);
        ASSERT_EQ(hit.m_nRowNo, 0);
        CPoint ptTarget;
        if (c.nTarget == 0)
        {
            CRect rcArea;
            m_grid.GetGroupArea()->GetWindowRect(&rcArea);
            ptTarget = rcArea.TopLeft() + CPoint(20, 15);
        }
        else if (c.nTarget == 1)
        {
            CRect rcHeaderItem, rcHeader;
            ASSERT_TRUE(m_grid.GetCellRect(0, 0, 0, -1, &rcHeaderItem, &rcHeader));
            m_grid.ClientToScreen(&rcHeader);
            // Three pixels inside the left edge of the first header cell, so the dropped column
            // lands before Name.
            ptTarget = CPoint(rcHeader.left + 3, rcHeader.CenterPoint().y);
        }
        else
        {
            CRect rcChooser;
            pChooser->GetWindowRect(&rcChooser);
            // A point near the bottom of the chooser itself, where a release changes neither the
            // order nor the active columns.
            ptTarget = CPoint(rcChooser.left + 10, rcChooser.bottom - 5);
        }
        // Mouse messages carry client coordinates of the window that receives them. A target
        // outside the chooser may give negative values, which MAKELPARAM keeps as signed 16-bit
        // halves.
        pChooser->ScreenToClient(&ptTarget);
        const LPARAM lPoint = MAKELPARAM(ptTarget.x, ptTarget.y);
        // Both messages must be in the queue before BeginDrag, which runs the loop itself: without
        // an ending message it would go on waiting for input. Posted messages are fetched in the
        // order they were posted, so the move comes first.
        pChooser->PostMessage(WM_MOUSEMOVE, 0, lPoint);
        // A key message carries a key code and a repeat count of 1 in place of a point.
        pChooser->PostMessage(c.nEnd, c.nEnd == WM_KEYDOWN ? VK_ESCAPE : 0, c.nEnd == WM_KEYDOWN ? 1 : lPoint);
        pChooser->BeginDrag(hit);
        MSG msg;
        while (::PeekMessage(&msg, pChooser->GetSafeHwnd(), 0, 0, PM_REMOVE))
        {}
        EXPECT_EQ(OrderText(), c.pszOrder) << c.pszName;
        EXPECT_EQ(ActiveText(), c.pszActive) << c.pszName;
        // The dragged column is kept per class, not per grid, so every way of ending the loop has
        // to clear it.
        EXPECT_EQ(CExtReportGridWnd::GetDraggedReportColumn(), nullptr);
    }
}

} // namespace
