// The report grid's group area: the staircase geometry, hit tests and drop
// markers; grouping by a drop as a table of order changes; a header item
// dropped on the area; the drag of the area's own items driven by posted
// message sequences (a click flips the direction, keys end with nothing);
// the empty box's and connectors' pixels.
#include "report_grid_fixture.h"

#include "toolkit/grid/report/report_grid_group_area.h"

namespace {

// Tests the group area from its layout through hit tests, drops and the drag loop to its painting.
// The fixture shows the area on the shared grid and keeps its window pointer, which one test goes
// on using after hiding the area. Item rectangles come from CalcItemRects, and most click points
// and pixel positions are derived from them. For a drag, the messages are posted first and
// TrackItemDrag is called afterwards to read them; the outcome is then read from the grid's order
// text.
class ReportGroupAreaTest : public ReportGridFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, because it creates the grid that ShowGroupArea works on.
        ReportGridFixture::SetUp();
        m_grid.ShowGroupArea(true);
        m_pArea = m_grid.GetGroupAreaWnd();
        ASSERT_NE(m_pArea, nullptr);
        // Well above the extent of 90 that the tests set, so the cap does not cut items until a
        // test lowers it.
        m_pArea->SetMaxItemWidth(200);
    }
    // Calculated anew at each call. Rectangles taken before a change of groups or widths no longer
    // apply, so call it again.
    std::vector<CRect> Items()
    {
        std::vector<CRect> rects;
        m_pArea->CalcItemRects(rects);
        return rects;
    }
    // Posted rather than sent, so the message waits in the queue until the drag loop reads it. The
    // point is packed in the area's client coordinates.
    void Post(UINT message, WPARAM wParam, CPoint pt) { m_pArea->PostMessage(message, wParam, MAKELPARAM(pt.x, pt.y)); }
    CExtReportGridGroupAreaWnd* m_pArea = nullptr;
};

TEST_F(ReportGroupAreaTest, GeometryForNoneOneAndThreeGroups)
{
    EXPECT_EQ(m_pArea->GetMinHeight(), 34);
    EXPECT_EQ(m_pArea->GetMargins(), CRect(10, 8, 10, 7));
    // Without groups the width is the two side margins, 10 + 10. The vertical margins add up to
    // just 15, so the minimum height of 34 decides.
    EXPECT_EQ(m_pArea->CalcIdealSize(), CSize(20, 34));
    // Values out of range are corrected: a height of 0 becomes 1, and a left margin of -3 becomes
    // 0 below. The first values are put back because the later sums use them.
    m_pArea->SetMinHeight(0);
    EXPECT_EQ(m_pArea->GetMinHeight(), 1);
    m_pArea->SetMinHeight(34);
    m_pArea->SetMargins(CRect(-3, 8, 10, 7));
    EXPECT_EQ(m_pArea->GetMargins().left, 0);
    m_pArea->SetMargins(CRect(10, 8, 10, 7));

    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
    {
        // No percent share and an extent of 90 give the columns a fixed width that does not depend
        // on the window's size.
        pColumn->SetExtentPercent(0.0);
        pColumn->SetExtent(90, 0);
    }
    ASSERT_TRUE(GroupBy({m_pCity}));
    std::vector<CRect> rects = Items();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].TopLeft(), CPoint(10, 8));
    const int w = rects[0].Width(), h = rects[0].Height();
    INT nExtent = 0;
    m_pCity->GetExtent(nExtent, 0);
    // Holds when w reaches the column's extent or stands at the cap of 200, and never goes past
    // the cap.
    EXPECT_EQ(w, std::min(std::max<int>(nExtent, w), 200));
    // The height is the larger of margins plus item and the minimum: an item 18 high gives 8 + 18
    // + 7 = 33, so 34 is used.
    EXPECT_EQ(m_pArea->CalcIdealSize(), CSize(10 + w + 10, std::max(8 + h + 7, 34)));

    ASSERT_TRUE(GroupBy({m_pCity, m_pName, m_pAmount}));
    rects = Items();
    ASSERT_EQ(rects.size(), 3u);
    for (size_t i = 1; i < rects.size(); ++i)
    {
        // An item starts 4 pixels right of the one before it and 9 lower. Items 90 wide start at
        // (10, 8), (104, 17) and (198, 26).
        EXPECT_EQ(rects[i].left, rects[i - 1].right + 4) << i;
        EXPECT_EQ(rects[i].top, rects[i - 1].top + 9) << i;
    }
    // Three items have two gaps and two steps between them. The minimum height drops out of the
    // sum, because 8 + 18 + 7 is already 33 before the item's own height.
    EXPECT_EQ(m_pArea->CalcIdealSize(),
              CSize(10 + rects[0].Width() + rects[1].Width() + rects[2].Width() + 2 * 4 + 10, 8 + h + 2 * 9 + 7));

    // The width cap.
    m_pArea->SetMaxItemWidth(50);
    EXPECT_EQ(Items()[0].Width(), 50);
}

TEST_F(ReportGroupAreaTest, HitTestsAndDropMarkers)
{
    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
    {
        pColumn->SetExtentPercent(0.0);
        pColumn->SetExtent(90, 0);
    }
    CPoint pt;
    INT nHeight = 0;
    // No groups: index 0 and the marker at the margins.
    EXPECT_EQ(m_pArea->HitTestDropIndex(CPoint(50, 10)), 0);
    ASSERT_TRUE(m_pArea->GetDropMarker(0, pt, nHeight));
    CRect rcClient;
    m_pArea->GetClientRect(&rcClient);
    EXPECT_EQ(pt, CPoint(10, 8));
    // With no item to measure, the marker takes the client height less the vertical margins, 8 + 7
    // = 15, but at least 10.
    EXPECT_EQ(nHeight, std::max<int>(rcClient.Height() - 15, 10));
    EXPECT_FALSE(m_pArea->GetDropMarker(1, pt, nHeight));

    ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
    const std::vector<CRect> rects = Items();
    struct Case
    {
        int x;
        INT nIndex;
    };
    // The middle of a 90 pixel item decides: 44 from its left edge still means before it, 45 means
    // after it. The right half of the first item and the left half of the second both give 1, and
    // a point past the last item stays at 2.
    const Case cases[] = {{rects[0].left + 44, 0},
                          {rects[0].left + 45, 1},
                          {rects[1].left + 44, 1},
                          {rects[1].left + 45, 2},
                          {rects[1].right + 30, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(m_pArea->HitTestDropIndex(CPoint(c.x, rects[0].top + 2)), c.nIndex) << c.x;
    CRect rcHit;
    EXPECT_EQ(m_pArea->HitTestItem(rects[1].CenterPoint(), &rcHit), 1);
    EXPECT_EQ(rcHit, rects[1]);
    EXPECT_EQ(m_pArea->HitTestItem(CPoint(2, 2)), -1);
    ASSERT_TRUE(m_pArea->GetDropMarker(1, pt, nHeight));
    EXPECT_EQ(pt, rects[1].TopLeft());
    ASSERT_TRUE(m_pArea->GetDropMarker(2, pt, nHeight));
    // The index after the last group has no item of its own, so its marker stands at the right
    // edge of the last item.
    EXPECT_EQ(pt, CPoint(rects[1].right, rects[1].top));
    EXPECT_EQ(nHeight, rects[1].Height());
    EXPECT_FALSE(m_pArea->GetDropMarker(3, pt, nHeight));
    m_grid.ShowGroupArea(false);
    // The groups are still set and the point lies on an item's rectangle, so the -1 comes from the
    // area being hidden.
    EXPECT_EQ(m_pArea->HitTestDropIndex(rects[0].CenterPoint()), -1);
}

TEST_F(ReportGroupAreaTest, GroupingByDropTable)
{
    struct Case
    {
        const char* pszColumn;
        // Counts places as they are before the column is taken out. City moves from 0 to index 2
        // and ends second, as "Name+ City+". An index past the end, such as 9, means the end.
        INT nIndex;
        // When set, a drop that would leave the order as it is returns false. For City at place 0
        // that holds for index 0 and index 1.
        bool bOnlyWhenDifferent;
        const char* pszAfter;
        bool bApplied;
    };
    // Start: City, Name grouped; Amount sorts.
    const Case cases[] = {
        {"City", 0, true, "City+ Name+|Amount+", false}, // its own place
        {"City", 1, true, "City+ Name+|Amount+", false}, // the place after it
        {"City", 2, true, "Name+ City+|Amount+", true},     {"Amount", 0, false, "Amount+ City+ Name+|", true},
        {"Amount", 9, false, "City+ Name+ Amount+|", true}, {"Name", 0, true, "Name+ City+|Amount+", true},
    };
    for (const Case& c : cases)
    {
        // Set up anew for each row, so the rows do not depend on one another. The count of 2
        // leaves Amount sort-only, and dropping it raises the groups to three.
        ASSERT_TRUE(GroupBy({m_pCity, m_pName, m_pAmount}, 2));
        CExtReportGridColumn* pColumn = m_grid.FindColumn(c.pszColumn);
        EXPECT_EQ(m_grid.GroupByDrop(pColumn, c.nIndex, c.bOnlyWhenDifferent), c.bApplied)
            << c.pszColumn << " " << c.nIndex;
        EXPECT_EQ(OrderText(), c.pszAfter) << c.pszColumn << " " << c.nIndex;
    }
}

TEST_F(ReportGroupAreaTest, HeaderItemDroppedOnTheAreaAndDraggedOut)
{
    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
    {
        pColumn->SetExtentPercent(0.0);
        pColumn->SetExtent(90, 0);
    }
    // A header item of City dropped at index 0: grouped and hidden.
    CExtGridHitTestInfo hit;
    hit.m_dwAreaFlags = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    hit.m_nColNo = 1;
    hit.m_nRowNo = 0;
    // Proves that the hit built by hand, column 1 in the top header, means City before the drop
    // relies on it.
    ASSERT_EQ(m_grid.GetCellAtHit(hit), m_pCity);
    CRect rcArea;
    m_pArea->GetWindowRect(&rcArea);
    // The window rectangle is in screen coordinates, while the drop point is given in the grid's
    // client coordinates.
    m_grid.ScreenToClient(&rcArea);
    const INT nIndex = m_grid.OnHeaderItemDragOutsideIndex(hit, rcArea.TopLeft() + CPoint(12, 10));
    EXPECT_EQ(nIndex, 0);
    m_grid.OnHeaderItemDroppedAtIndex(hit, nIndex, rcArea.TopLeft());
    EXPECT_EQ(OrderText(), "City+|");
    EXPECT_EQ(ActiveText(), "Name Amount");
    // Dragged out: hidden, unless it is the only active column.
    hit.m_nColNo = 1;
    // City has left the header, so column 1 is now Amount.
    m_grid.OnHeaderItemDroppedOutside(hit);
    EXPECT_EQ(ActiveText(), "Name");
    // Name is the last active column. Dropping it outside changes nothing until the style bit
    // below is set, and then the same call hides it.
    hit.m_nColNo = 0;
    m_grid.OnHeaderItemDroppedOutside(hit);
    EXPECT_EQ(ActiveText(), "Name");
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_HIDE_LAST_COLUMN, 0, false);
    m_grid.OnHeaderItemDroppedOutside(hit);
    EXPECT_EQ(ActiveText(), "");
}

// The drag loop of an area item, fed by messages posted before it runs.
TEST_F(ReportGroupAreaTest, ItemDragLoopTable)
{
    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
    {
        pColumn->SetExtentPercent(0.0);
        pColumn->SetExtent(90, 0);
    }
    struct Step
    {
        UINT message;
        WPARAM wParam;
        int nItemPoint; // 0: the pressed item's centre, 1: far right in the area, 2: off the items
    };
    struct Case
    {
        const char* pszName;
        std::vector<Step> steps;
        const char* pszAfter;
    };
    // Phase 1 lasts from the press until the mouse moves, and a release in it is a click that
    // flips the direction. The move starts phase 2, where a release drops at the last target, here
    // after Name.
    const Case cases[] = {
        {"click flips", {{WM_LBUTTONUP, 0, 0}}, "City- Name+|"},
        {"right release ends", {{WM_RBUTTONUP, 0, 0}}, "City+ Name+|"},
        {"key in phase 1 cancels the click", {{WM_KEYDOWN, 'A', 0}, {WM_LBUTTONUP, 0, 0}}, "City+ Name+|"},
        {"shift is ignored", {{WM_KEYDOWN, VK_SHIFT, 0}, {WM_LBUTTONUP, 0, 0}}, "City- Name+|"},
        {"wheel is ignored", {{WM_MOUSEWHEEL, 0, 0}, {WM_LBUTTONUP, 0, 0}}, "City- Name+|"},
        {"moved to the end", {{WM_MOUSEMOVE, 0, 1}, {WM_LBUTTONUP, 0, 1}}, "Name+ City+|"},
        {"escape in phase 2 ends with nothing", {{WM_MOUSEMOVE, 0, 1}, {WM_KEYDOWN, VK_ESCAPE, 1}}, "City+ Name+|"},
        {"a menu command in phase 2 drops", {{WM_MOUSEMOVE, 0, 1}, {WM_COMMAND, 1, 1}}, "Name+ City+|"},
        {"cancel mode in phase 1 ends", {{WM_CANCELMODE, 0, 0}, {WM_LBUTTONUP, 0, 0}}, "City+ Name+|"},
    };
    for (const Case& c : cases)
    {
        // Undoes the flip or move of the case before, so each case starts from "City+ Name+|".
        ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
        const std::vector<CRect> rects = Items();
        CRect rcClient;
        m_pArea->GetClientRect(&rcClient);
        const CPoint arrPoints[] = {rects[0].CenterPoint(), CPoint(rcClient.right - 3, rects[0].top + 2),
                                    CPoint(rcClient.right - 3, rcClient.bottom - 2)};
        for (const Step& s : c.steps)
        {
            // The lParam of WM_COMMAND is a control handle and not a point. Zero marks a menu or
            // accelerator command.
            if (s.message == WM_COMMAND)
                m_pArea->PostMessage(WM_COMMAND, s.wParam, 0);
            else
                Post(s.message, s.wParam, arrPoints[s.nItemPoint]);
        }
        // The whole drag runs inside this call, so its messages must already be in the queue.
        m_pArea->TrackItemDrag(0, rects[0].CenterPoint());
        MSG msg;
        // Removes what the loop left unread, such as the release after a cancelling key, without
        // dispatching it. Otherwise it would be read in the next case's drag.
        while (::PeekMessage(&msg, m_pArea->GetSafeHwnd(), 0, 0, PM_REMOVE))
        {}
        EXPECT_EQ(OrderText(), c.pszAfter) << c.pszName;
        // However the drag ended, no column may stay marked as dragged and the mouse capture must
        // be given back.
        EXPECT_EQ(CExtReportGridWnd::GetDraggedReportColumn(), nullptr);
        EXPECT_NE(::GetCapture(), m_pArea->GetSafeHwnd());
    }
}

// A child that takes the keyboard focus when a posted WM_APP reaches it,
// as a click elsewhere would during a drag.
class CGroupAreaFocusTaker : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP)
        {
            // Runs when the message is dispatched, so the focus moves in the middle of the drag
            // loop and not before it starts.
            SetFocus();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Losing the focus ends the drag: in phase 1 with nothing (no click), in
// phase 2 with the drop at the last target. Escape and the release posted
// after the focus change only act when the loop missed it.
TEST_F(ReportGroupAreaTest, LosingTheFocusEndsTheItemDrag)
{
    CGroupAreaFocusTaker taker;
    ASSERT_TRUE(taker.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                               CWnd::FromHandle(m_parent), 0x7777));
    struct Case
    {
        const char* pszName;
        bool bPhase2;
        const char* pszAfter;
    };
    for (const Case& c : {Case{"phase 1: nothing", false, "City+ Name+|"}, Case{"phase 2: drop", true, "Name+ City+|"}})
    {
        ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
        const std::vector<CRect> rects = Items();
        CRect rcClient;
        m_pArea->GetClientRect(&rcClient);
        const CPoint ptEnd(rcClient.right - 3, rects[0].top + 2);
        // The area has to own the focus first, or there would be none for it to lose.
        m_pArea->SetFocus();
        ASSERT_EQ(::GetFocus(), m_pArea->GetSafeHwnd());
        if (c.bPhase2)
            Post(WM_MOUSEMOVE, 0, ptEnd);
        // Posted messages are read in the order they were posted, so the focus goes after the move
        // and before Escape or the release.
        taker.PostMessage(WM_APP);
        if (c.bPhase2)
            Post(WM_KEYDOWN, VK_ESCAPE, ptEnd);
        // If the loop missed the focus change, this release would flip City in phase 1 and give
        // "City- Name+|". In phase 2 the Escape before it would leave "City+ Name+|".
        Post(WM_LBUTTONUP, 0, c.bPhase2 ? ptEnd : rects[0].CenterPoint());
        m_pArea->TrackItemDrag(0, rects[0].CenterPoint());
        MSG msg;
        while (::PeekMessage(&msg, m_pArea->GetSafeHwnd(), 0, 0, PM_REMOVE))
        {}
        // The loop above takes messages for the area's window alone, so the taker's message must
        // have been dispatched inside the drag.
        EXPECT_EQ(::GetFocus(), taker.GetSafeHwnd()) << c.pszName;
        EXPECT_EQ(OrderText(), c.pszAfter) << c.pszName;
        EXPECT_EQ(CExtReportGridWnd::GetDraggedReportColumn(), nullptr);
        EXPECT_NE(::GetCapture(), m_pArea->GetSafeHwnd());
    }
    taker.DestroyWindow();
}

TEST_F(ReportGroupAreaTest, EmptyBoxAndConnectorPixels)
{
    test_support::PixelCapture capture;
    Print(capture, m_pArea);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(capture.GetPixel(2, 2), clrShadow);
    // The box from the margins, its face around the hint text.
    EXPECT_EQ(capture.GetPixel(10, 8), clrFace);
    EXPECT_EQ(capture.GetPixel(9, 8), clrShadow);
    // The box ends at the bottom margin of 7: in an area 34 high, row 26 is its last and row 27 is
    // background again.
    EXPECT_EQ(capture.GetPixel(10, capture.Height() - 7), clrShadow);
    EXPECT_EQ(capture.GetPixel(10, capture.Height() - 8), clrFace);
    // The rectangle is inset 4 pixels from the box, so the shadow-coloured background is not
    // counted. What remains in that colour is the hint text.
    EXPECT_GT(capture.CountColor(clrShadow, CRect(14, 12, capture.Width() - 14, capture.Height() - 11)), 20);

    for (CExtReportGridColumn* pColumn : {m_pName, m_pCity, m_pAmount})
    {
        pColumn->SetExtentPercent(0.0);
        pColumn->SetExtent(90, 0);
    }
    ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
    // Sent rather than posted, so the grid has handled it before the rectangles are read and the
    // area is printed.
    m_grid.SendMessage(WM_SIZE);
    const std::vector<CRect> rects = Items();
    test_support::PixelCapture grouped;
    Print(grouped, m_pArea);
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNTEXT);
    const CRect& a = rects[0];
    // Down from (right - 6, bottom) three pixels, then across to the next item.
    for (int y = a.bottom; y <= a.bottom + 3; ++y)
        EXPECT_EQ(grouped.GetPixel(a.right - 6, y), clrLine) << y;
    // The line ends at a.right + 3, because the next item starts at a.right + 4.
    for (int x = a.right - 6; x < a.right + 4; ++x)
        EXPECT_EQ(grouped.GetPixel(x, a.bottom + 3), clrLine) << x;
    // The pixel left of the vertical stroke must still be background, so a thicker line would fail
    // here.
    EXPECT_EQ(grouped.GetPixel(a.right - 7, a.bottom + 2), clrShadow);
}

} // namespace
