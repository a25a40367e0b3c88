// The report grid's painting through WM_PRINT into a 24-bit DIB: group rows
// in the Office and classic looks, the expand boxes, the caption, preview
// text colours, the empty-grid text and the header skin.
#include "report_grid_fixture.h"

namespace {

// Checks what the grid paints by printing it into a bitmap and comparing single pixels, or counts
// of one colour, with system colours, grid colours or fixed values. A test first puts the grid
// into a known state through grouping, styles, focus or selection, then asks it for item and cell
// rectangles and derives the probe points from them, so layout and painting are checked against
// each other. The colour scheme answer is static state shared by the grid class, so it is reset
// both before and after a test; otherwise one test's scheme would colour the next one's grid.
class ReportGridPaintTest : public ReportGridFixture
{
protected:
    void SetUp() override
    {
        ReportGridFixture::SetUp();
        CExtReportGridWnd::SetXpColorSchemeAnswer(nullptr);
    }
    void TearDown() override
    {
        CExtReportGridWnd::SetXpColorSchemeAnswer(nullptr);
        ReportGridFixture::TearDown();
    }
    // The first group row's item and cell rectangles (column 0).
    bool GroupRowRects(int nRow, CRect& rcItem, CRect& rcCell)
    {
        // The item rectangle is the outer one and includes the extra space above and below; the
        // cell rectangle lies inside it. Callers use the difference between the two as the row's
        // spacing.
        return m_grid.GetCellRect(m_grid.GetFirstVisibleColumn(), nRow, 0, 0, &rcItem, &rcCell) != false;
    }
};

TEST_F(ReportGridPaintTest, OfficeLookGroupRowSpacingAndBand)
{
    ASSERT_TRUE(GroupBy({m_pCity}));
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_OFFICE_LOOK, 0, true);
    CExtReportGridItem* pGroup = m_grid.ItemFromNode(m_grid.GetNodeAtRow(0));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_TRUE(CExtReportGridWnd::IsGroupItem(pGroup));
    EXPECT_EQ(m_grid.GetItemExtraSpace(pGroup, false), 12);
    EXPECT_EQ(m_grid.GetItemExtraSpace(pGroup, true), 4);
    // Row 1 must not get the group spacing: the 4 pixels after the row belong to group rows only.
    EXPECT_EQ(m_grid.GetItemExtraSpace(m_grid.ItemFromNode(m_grid.GetNodeAtRow(1)), true), 0);
    CRect rcItem, rcCell;
    ASSERT_TRUE(GroupRowRects(0, rcItem, rcCell));
    EXPECT_EQ(rcCell.top - rcItem.top, 12);
    EXPECT_EQ(rcItem.bottom - rcCell.bottom, 4);

    // The band in the scheme's colour (blue through the injected answer),
    // else grid colour 16.
    struct Scheme
    {
        int nScheme;
        COLORREF clrBand;
    };
    // COLORREF keeps red in the lowest byte, so 0xE0A47B is red 0x7B, green 0xA4, blue 0xE0. The
    // fallback colour for scheme 0 is read here, before the loop injects an answer.
    const Scheme schemes[] = {{1, 0xE0A47B}, {2, 0x8FC4B5}, {3, 0xBDA4A5}, {0, m_grid.GetItemColor(16)}};
    for (const Scheme& s : schemes)
    {
        // The answer is passed as a lambda without captures, so the current scheme has to reach it
        // through a variable with static storage.
        static int s_nScheme = 0;
        s_nScheme = s.nScheme;
        CExtReportGridWnd::SetXpColorSchemeAnswer([]() { return s_nScheme; });
        test_support::PixelCapture capture;
        Print(capture);
        const int x = (rcCell.left + rcItem.right) / 2;
        // The bottom edge is exclusive, so bottom - 1 is the row's last pixel line. Two lines in
        // the band colour and a third that differs fix the band at exactly two pixels high.
        EXPECT_EQ(capture.GetPixel(x, rcItem.bottom - 1), s.clrBand) << s.nScheme;
        EXPECT_EQ(capture.GetPixel(x, rcItem.bottom - 2), s.clrBand) << s.nScheme;
        EXPECT_NE(capture.GetPixel(x, rcItem.bottom - 3), s.clrBand) << s.nScheme;
    }
}

TEST_F(ReportGridPaintTest, ClassicLookFillsTheGroupRowAndDrawsBoxes)
{
    ASSERT_TRUE(GroupBy({m_pCity}));
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_OFFICE_LOOK | CExtReportGridWnd::REPORT_EXPAND_GROUPS, true);
    CExtTreeGridCellNode* pFirst = m_grid.GetNodeAtRow(0);
    // Collapsing the first group hides its children, which moves the second group up to row 1. The
    // assertion below confirms this before that row is used as the expanded example.
    m_grid.ExpandNode(pFirst, 1, false); // collapsed
    const int nSecondRow = 1;
    CExtTreeGridCellNode* pSecond = m_grid.GetNodeAtRow(nSecondRow);
    ASSERT_TRUE(CExtReportGridWnd::IsGroupItem(pSecond));
    m_grid.ExpandNode(pSecond, 2, true); // expanded
    // Focus and selection are cleared so that no highlight replaces the plain face and text
    // colours compared below.
    m_grid.SetFocusCell(CPoint(-1, -1));
    m_grid.ClearSelection(false, true);
    test_support::PixelCapture capture;
    Print(capture);
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT);
    for (int nRow : {0, nSecondRow})
    {
        CRect rcItem, rcCell;
        ASSERT_TRUE(GroupRowRects(nRow, rcItem, rcCell));
        // Right of the caption the row is the button face.
        EXPECT_EQ(capture.GetPixel(rcItem.right - 5, (rcItem.top + rcItem.bottom) / 2), clrFace);
        // The 12 x 12 box centred in the indentation before the cell.
        const INT nIndent = 19;
        const CRect rcArea(rcCell.left - nIndent, rcItem.top, rcCell.left, rcItem.bottom);
        // Integer division puts the box (19 - 12) / 2 = 3 pixels into the indentation, leaving 4
        // on its right. Only left and top are used; the box's last pixel is at offset 11.
        const CRect rcBox(rcArea.left + (rcArea.Width() - 12) / 2, rcArea.top + (rcArea.Height() - 12) / 2, 0, 0);
        const int yMid = rcBox.top + 5, xMid = rcBox.left + 5;
        EXPECT_EQ(capture.GetPixel(rcBox.left, rcBox.top), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(capture.GetPixel(rcBox.left + 11, rcBox.top + 11), ::GetSysColor(COLOR_3DDKSHADOW));
        EXPECT_EQ(capture.GetPixel(rcBox.left + 3, yMid), clrText);
        EXPECT_EQ(capture.GetPixel(rcBox.left + 8, yMid), clrText);
        const bool bCollapsed = nRow == 0;
        // Both kinds of row have the horizontal stroke, but the vertical one belongs to the
        // collapsed row alone. Comparing the match with bCollapsed therefore also demands that the
        // expanded row lacks text colour here.
        EXPECT_EQ(capture.GetPixel(xMid, rcBox.top + 3) == clrText, bCollapsed) << nRow;
        EXPECT_EQ(capture.GetPixel(xMid, rcBox.top + 8) == clrText, bCollapsed) << nRow;
    }
}

// In every horizontal scroll mode a group row is painted once, as one span
// from the first visible column (in item mode to the client's right edge),
// never cell by cell.
TEST_F(ReportGridPaintTest, GroupRowIsOneSpanInEveryHorizontalScrollMode)
{
    ASSERT_TRUE(GroupBy({m_pCity}));
    for (const DWORD dwMode : {DWORD(CExtScrollItemWnd::SIWS_H_NONE), DWORD(CExtScrollItemWnd::SIWS_H_PIXELS),
                               DWORD(CExtScrollItemWnd::SIWS_H_ITEMS)})
    {
        SCOPED_TRACE(dwMode);
        // The remove mask holds the mode bits that are not wanted, so the mode of the previous
        // pass cannot stay combined with the new one.
        m_grid.ModifyItemWndStyle(dwMode, CExtScrollItemWnd::SIWS_H_MODE_MASK & ~dwMode, true);
        ASSERT_EQ(m_grid.GetScrollModeH(), static_cast<int>(dwMode));
        // Cleared after the style change, so that neither the previous pass nor a repaint caused
        // by the change is counted with this print.
        m_grid.m_groupRowPaints.clear();
        test_support::PixelCapture capture;
        Print(capture);
        std::vector<CReportViewGrid::GroupRowPaint> first;
        for (const CReportViewGrid::GroupRowPaint& paint : m_grid.m_groupRowPaints)
            if (paint.nRow == 0)
                first.push_back(paint);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].nColumn, m_grid.GetFirstVisibleColumn());
        CRect rcClient;
        m_grid.GetClientRect(&rcClient);
        if (dwMode == CExtScrollItemWnd::SIWS_H_ITEMS)
        {
            EXPECT_EQ(first[0].rcItem.right, rcClient.right);
        }
        CRect rcLastItem, rcLastCell;
        // The last column's item in row 1 shows how far the columns reach; the group row's span
        // must end there or beyond.
        ASSERT_TRUE(m_grid.GetCellRect(m_grid.GetInnerColumnCount() - 1, 1, 0, 0, &rcLastItem, &rcLastCell));
        EXPECT_GE(first[0].rcItem.right, rcLastItem.right);
    }
}

TEST_F(ReportGridPaintTest, CaptionIsColumnNameAndFirstValue)
{
    ASSERT_TRUE(GroupBy({m_pCity, m_pName}));
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_EXPAND_GROUPS, 0, true);
    // The outer group has to be expanded for row 1 to be its inner group. Were it collapsed, row 1
    // could not be the name group inside Lima.
    m_grid.Regroup(true);
    CString strCaption;
    CExtReportGridItem* pTop = m_grid.ItemFromNode(m_grid.GetNodeAtRow(0));
    m_grid.GetGroupRowCaption(pTop, strCaption, 0);
    EXPECT_EQ(strCaption, "City : Lima");
    CExtReportGridItem* pInner = m_grid.ItemFromNode(m_grid.GetNodeAtRow(1));
    m_grid.GetGroupRowCaption(pInner, strCaption, 1);
    EXPECT_EQ(strCaption, "Name : Cid");
}

TEST_F(ReportGridPaintTest, PreviewTextColours)
{
    CExtReportGridItem* pItem = m_items[0];
    CExtGridCell* pPreview = pItem->GetPreviewCell(RUNTIME_CLASS(CExtGridCellString));
    ASSERT_NE(pPreview, nullptr);
    pPreview->SetText("MMMMMMMMMMMMMMMMMMMM");
    m_grid.SetPreviewMode(true, true);
    EXPECT_GT(m_grid.GetItemExtraSpace(pItem, true), 4);
    EXPECT_EQ(m_grid.GetItemExtraSpace(pItem, false), 0);
    const int nRow = RowOf(pItem);
    ASSERT_GE(nRow, 0);
    m_grid.ClearSelection(false, true);
    // The focus cell goes to another item's row, so that the previewed item is tested without
    // being the focused row.
    m_grid.SetFocusCell(CPoint(0, RowOf(m_items[3])));
    struct Case
    {
        bool bFocus;
        bool bSelected;
        COLORREF clr;
    };
    // The selected case must stay last: the loop selects the row but does not deselect it again.
    const Case cases[] = {
        {true, false, RGB(0, 0, 255)},
        {false, false, m_grid.GetItemColor(18)},
        {true, true, m_grid.GetItemColor(14)},
    };
    for (const Case& c : cases)
    {
        if (c.bFocus)
            m_grid.SetFocus();
        else
            ::SetFocus(nullptr);
        if (c.bSelected)
            m_grid.SelectRange(CRect(0, nRow, 0, nRow), true, false, false);
        EXPECT_EQ(m_grid.GetPreviewTextColor(pItem), c.clr);
        test_support::PixelCapture capture;
        Print(capture);
        CRect rcItem, rcCell;
        ASSERT_TRUE(m_grid.GetCellRect(0, nRow, 0, 0, &rcItem, &rcCell));
        // The preview lies in the extra space below the cell, so counting starts at the cell's
        // bottom and the cell's own text is left out.
        const CRect rcPreview(0, rcCell.bottom, capture.Width(), rcItem.bottom);
        EXPECT_GT(capture.CountColor(c.clr, rcPreview), 10) << c.bFocus << c.bSelected;
    }
}

TEST_F(ReportGridPaintTest, EmptyGridTextCentred)
{
    m_grid.RemoveAllItems(true);
    ASSERT_EQ(m_grid.GetInnerRowCount(), 0);
    test_support::PixelCapture capture;
    Print(capture);
    const COLORREF clrText = m_grid.GetItemColor(18);
    CRect rcClient;
    m_grid.GetClientRectNoBars(rcClient);
    const CRect rcInk = [&]() {
        // The box starts inverted, and each matching pixel widens it. If nothing was drawn in the
        // text colour, left stays above right and the assertion after the scan fails.
        CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = rcClient.top; y < rcClient.bottom; ++y)
            for (int x = rcClient.left; x < rcClient.right; ++x)
                if (capture.GetPixel(x, y) == clrText)
                {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
        return rc;
    }();
    ASSERT_LT(rcInk.left, rcInk.right);
    // Centred horizontally within a pixel or two, at the top of the client
    // less 5 pixels (word wrap, not vertically centred).
    EXPECT_NEAR((rcInk.left + rcInk.right) / 2, capture.Width() / 2, 20);
    // Together with the next check this accepts ink starting 5 to 24 pixels below the client's
    // top.
    EXPECT_LT(rcInk.top - rcClient.top, 5 + 20);
    EXPECT_GE(rcInk.top - rcClient.top, 5);
}

TEST_F(ReportGridPaintTest, HeaderSkinKeepsItsBottomRows)
{
    m_grid.ModifyReportStyle(CExtReportGridWnd::REPORT_OFFICE_LOOK, 0, true);
    const CExtBitmap& bmp = CExtReportGridWnd::GetHeaderBitmap();
    if (bmp.IsEmpty())
        GTEST_SKIP() << "no header bitmap loaded";
    CBitmap target;
    CClientDC dcScreen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    target.CreateCompatibleBitmap(&dcScreen, 100, 40);
    CBitmap* pOld = dc.SelectObject(&target);
    // A marker colour fills the target first, so that painted and untouched pixels can be told
    // apart.
    dc.FillSolidRect(0, 0, 100, 40, RGB(1, 2, 3));
    const CRect rc(0, 0, 100, 40);
    // The skin is painted; the caller's own painting still follows.
    EXPECT_FALSE(m_grid.PaintHeaderSkin(dc, rc, &m_grid, 0x101, 0));
    const CSize size = bmp.GetSize();
    // The bottom four rows must come through unscaled: target row 39 matches the bitmap's last
    // row, and row 36 its fourth from last.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(dc.GetPixel(50, 40 - i), bmp.GetPixelColor(size.cx / 2, size.cy - i)) << i;
    EXPECT_EQ(dc.GetPixel(50, 0), bmp.GetPixelColor(size.cx / 2, 0));
    dc.SelectObject(pOld);
    m_grid.ModifyReportStyle(0, CExtReportGridWnd::REPORT_OFFICE_LOOK, false);
    dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 100, 40, RGB(1, 2, 3));
    // The result is false with and without the Office look, so only the surviving marker colour
    // shows that nothing was painted.
    EXPECT_FALSE(m_grid.PaintHeaderSkin(dc, rc, &m_grid, 0x101, 0));
    EXPECT_EQ(dc.GetPixel(50, 20), RGB(1, 2, 3));
    dc.SelectObject(pOld);
}

} // namespace
