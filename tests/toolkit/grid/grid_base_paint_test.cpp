// The grid's cell walk as painting: the order of areas and cells by rows and
// by columns in every scroll mode, the marks each painted cell receives, and
// pixels on a 24-bit DIB: selection and focus frames, pressed and hovered
// cells, the grid line bands, the empty area's lines, the 3D corners that
// show scrolled-away data, the "HEADER" parts and their fallback, and the
// mapped calls a themed grid makes to its paint manager.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"
#include "tests/toolkit/theme/fake_visual_style.h"
#include "toolkit/theme/paint_manager.h"

#include <string>
#include <vector>

namespace {

using test_support::TestWindow;

const DWORD kPixelModes = CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS;
const DWORD kItemModes = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;
const COLORREF kPrefill = RGB(1, 2, 3);

// A 24-bit top-down DIB section with a DC over it.
class Dib24
{
public:
    Dib24(int cx, int cy) : m_cx(cx), m_cy(cy), m_nStride((cx * 3 + 3) & ~3)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = ::CreateCompatibleDC(nullptr);
        m_hbm = ::CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hdc, m_hbm);
        m_dc.Attach(m_hdc);
        m_dc.FillSolidRect(0, 0, cx, cy, kPrefill);
    }
    ~Dib24()
    {
        m_dc.Detach();
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
        ::DeleteDC(m_hdc);
    }
    Dib24(const Dib24&) = delete;
    Dib24& operator=(const Dib24&) = delete;

    CDC& DC() { return m_dc; }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const BYTE* p = m_pBits + static_cast<size_t>(y) * m_nStride + static_cast<size_t>(x) * 3;
        return RGB(p[2], p[1], p[0]);
    }
    // Pixels of the colour (bEqual) or of another colour inside rc.
    int Count(const CRect& rc, COLORREF clr, bool bEqual = true) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if ((At(x, y) == clr) == bEqual)
                    ++n;
        return n;
    }

private:
    int m_cx, m_cy, m_nStride;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOld = nullptr;
    BYTE* m_pBits = nullptr;
    CDC m_dc;
};

// The grid painted as the item window paints it, focused or not.
void Render(CTestGridWnd& grid, Dib24& dib, bool bFocused)
{
    grid.m_vecPainted.clear();
    grid.PaintBackground(dib.DC(), bFocused);
    grid.PaintForeground(dib.DC(), bFocused);
}

std::vector<std::string> Sequence(const CTestGridWnd& grid)
{
    std::vector<std::string> seq;
    char sz[48];
    for (const CTestGridWnd::PaintedCell& cell : grid.m_vecPainted)
    {
        ::wsprintfA(sz, "%X:%d,%d", cell.dwArea, cell.nColumn, cell.nRow);
        seq.push_back(sz);
    }
    return seq;
}

COLORREF Sys(int nIndex)
{
    return ::GetSysColor(nIndex);
}

class GridPaintTest : public ::testing::Test
{
protected:
    void Make(DWORD dwStyle, int cx, int cy, int nColumns, int nRows)
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent, dwStyle, cx, cy));
        m_grid.SetDefaultColumnWidth(50, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.SetInnerColumnCount(nColumns, false);
        m_grid.SetInnerRowCount(nRows, false);
        m_grid.RecalcScrollLayout();
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    DWORD MarksOf(DWORD dwArea, int nColumn, int nRow) const
    {
        for (const CTestGridWnd::PaintedCell& cell : m_grid.m_vecPainted)
            if (cell.dwArea == dwArea && cell.nColumn == nColumn && cell.nRow == nRow)
                return cell.dwMarks;
        return 0xFFFFFFFF;
    }

    TestWindow m_parent{600, 500};
    CTestGridWnd m_grid;
};

// ---- the order of the walk -----------------------------------------------------------------------------

TEST_F(GridPaintTest, WalkOrderByRowsAndByColumnsInEveryMode)
{
    // 2 x 2 inner cells, one outer row on top and one outer column at the
    // left; the virtual mode has no count, and the grid ends the data at
    // column and row 2 itself.
    const std::vector<std::string> byRows = {"200:0,0", "200:1,0", "200:0,1", "200:1,1", "104:0,0",
                                             "104:0,1", "101:0,0", "101:1,0", "105:0,0"};
    const std::vector<std::string> byColumns = {"200:0,0", "200:0,1", "200:1,0", "200:1,1", "101:0,0",
                                                "101:1,0", "104:0,0", "104:0,1", "105:0,0"};
    const struct
    {
        const char* name;
        DWORD style;
        bool columns;
    } cases[] = {
        {"mode 0 goes by columns", 0, true},
        {"mode 1 goes by columns", kPixelModes, true},
        {"mode 1 with the bit still by rows", kPixelModes | GBS_WALK_BY_COLUMNS, false},
        {"mode 2 by rows", kItemModes, false},
        {"mode 2 with the bit by columns", kItemModes | GBS_WALK_BY_COLUMNS, true},
        {"mode 3 by rows", CExtScrollItemWnd::SIWS_H_VIRTUAL | CExtScrollItemWnd::SIWS_V_VIRTUAL, false},
        {"mode 3 with the bit by columns",
         CExtScrollItemWnd::SIWS_H_VIRTUAL | CExtScrollItemWnd::SIWS_V_VIRTUAL | GBS_WALK_BY_COLUMNS, true},
    };
    Make(kItemModes, 400, 300, 2, 2);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    Dib24 dib(400, 300);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_grid.ModifyItemWndStyle(c.style, 0xFFFFFFFF, false);
        const bool bVirtual = m_grid.GetScrollModeH() == 3;
        if (!bVirtual)
        {
            m_grid.SetInnerColumnCount(2, false);
            m_grid.SetInnerRowCount(2, false);
        }
        m_grid.m_nEndColumn = bVirtual ? 2 : -1;
        m_grid.m_nEndRow = bVirtual ? 2 : -1;
        m_grid.RecalcScrollLayout();
        Render(m_grid, dib, false);
        EXPECT_EQ(Sequence(m_grid), c.columns ? byColumns : byRows);
    }
    m_grid.m_nEndColumn = m_grid.m_nEndRow = -1;
}

TEST_F(GridPaintTest, WalkOrderWithFrozenStrips)
{
    // 3 x 3 inner cells, the first column and row frozen, one outer row and
    // column: every kind of area once.
    Make(kItemModes, 400, 300, 3, 3);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.SetFrozenLeftColumnCount(1, false);
    m_grid.SetFrozenTopRowCount(1, false);
    m_grid.RecalcScrollLayout();
    Dib24 dib(400, 300);
    Render(m_grid, dib, false);
    EXPECT_EQ(Sequence(m_grid),
              (std::vector<std::string>{"200:1,1", "200:2,1", "200:1,2", "200:2,2", "1200:0,1", "1200:0,2", "600:1,0",
                                        "600:2,0", "104:0,1", "104:0,2", "101:1,0", "101:2,0", "1600:0,0", "1101:0,0",
                                        "504:0,0", "105:0,0"}));
    m_grid.ModifyItemWndStyle(GBS_WALK_BY_COLUMNS, 0, false);
    Render(m_grid, dib, false);
    EXPECT_EQ(Sequence(m_grid),
              (std::vector<std::string>{"200:1,1", "200:1,2", "200:2,1", "200:2,2", "600:1,0", "600:2,0", "1200:0,1",
                                        "1200:0,2", "101:1,0", "101:2,0", "104:0,1", "104:0,2", "1600:0,0", "1101:0,0",
                                        "504:0,0", "105:0,0"}));
    // Mode 0: frozen counts read as 0, no frozen strip is walked.
    m_grid.ModifyItemWndStyle(0, GBS_WALK_BY_COLUMNS | kItemModes, false);
    m_grid.RecalcScrollLayout();
    Render(m_grid, dib, false);
    for (const CTestGridWnd::PaintedCell& cell : m_grid.m_vecPainted)
        EXPECT_EQ(cell.dwArea & 0x3C00, 0u) << std::hex << cell.dwArea;
    EXPECT_EQ(m_grid.m_vecPainted.size(), 16u);
}

TEST_F(GridPaintTest, ZeroWidthItemsAreCountedAndCellRectsAdjusted)
{
    Make(kItemModes, 300, 200, 3, 2);
    m_grid.m_vecWidths = {50, 0, 60};
    m_grid.m_bIndentCells = true;
    m_grid.InvalidateExtentCache();
    m_grid.RecalcScrollLayout();
    Dib24 dib(300, 200);
    Render(m_grid, dib, false);
    EXPECT_EQ(Sequence(m_grid), (std::vector<std::string>{"200:0,0", "200:2,0", "200:0,1", "200:2,1"}));
    ASSERT_EQ(m_grid.m_vecPainted.size(), 4u);
    // Column 2 is the third walked: position 2, right after column 0.
    EXPECT_EQ(m_grid.m_vecPainted[1].nColumnPos, 2);
    EXPECT_EQ(m_grid.m_vecPainted[3].nRowPos, 1);
    EXPECT_EQ(m_grid.m_vecPainted[1].rcCell, CRect(51, 0, 110, 20));
    // The hit test sees the adjusted rectangles too.
    CExtGridHitTestInfo hit(CPoint(80, 30));
    m_grid.HitTest(hit);
    EXPECT_EQ(hit.m_nColNo, 2);
    EXPECT_EQ(hit.m_nVisibleColNo, 2);
    EXPECT_EQ(hit.m_rcCell, CRect(51, 20, 110, 40));
    m_grid.m_bIndentCells = false;
    m_grid.m_vecWidths.clear();
    m_grid.InvalidateExtentCache();
}

TEST_F(GridPaintTest, RowsWithExtraSpace)
{
    // Rows of 20 with 2 pixels before and 3 after: 25 each; the cells leave
    // the extra space out, the extra-space hook frames each row's cells.
    Make(kItemModes, 300, 200, 2, 3);
    m_grid.m_nRowSpaceBefore = 2;
    m_grid.m_nRowSpaceAfter = 3;
    m_grid.RecalcScrollLayout();
    Dib24 dib(300, 200);
    Render(m_grid, dib, false);
    ASSERT_EQ(m_grid.m_vecExtraSpace.size(), 6u);
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        const auto& before = m_grid.m_vecExtraSpace[static_cast<size_t>(2 * r)];
        const auto& after = m_grid.m_vecExtraSpace[static_cast<size_t>(2 * r + 1)];
        EXPECT_EQ(before.nPhase, 0);
        EXPECT_EQ(after.nPhase, 1);
        EXPECT_EQ(before.nRow, r);
        EXPECT_EQ(before.rcItem, CRect(0, 25 * r, 300, 25 * r + 25));
        EXPECT_EQ(before.rcCell, CRect(0, 25 * r + 2, 300, 25 * r + 22));
        EXPECT_EQ(m_grid.m_vecPainted[static_cast<size_t>(2 * r)].rcCell, CRect(0, 25 * r + 2, 50, 25 * r + 22));
    }
    // A point in the extra space hits the row's cell without its margins.
    CExtGridHitTestInfo hit(CPoint(70, 26));
    m_grid.HitTest(hit);
    EXPECT_EQ(hit.m_nColNo, 1);
    EXPECT_EQ(hit.m_nRowNo, 1);
    EXPECT_EQ(hit.m_rcItem, CRect(50, 25, 100, 50));
    EXPECT_EQ(hit.m_rcCell, CRect(50, 27, 100, 47));
    EXPECT_EQ(hit.m_dwAreaFlags, 0x200u);
    hit = CExtGridHitTestInfo(CPoint(70, 28));
    m_grid.HitTest(hit);
    EXPECT_EQ(hit.m_dwAreaFlags, 0x210u);
    m_grid.m_nRowSpaceBefore = m_grid.m_nRowSpaceAfter = 0;
}

// ---- marks ---------------------------------------------------------------------------------------------------

TEST_F(GridPaintTest, MarksByStyleHoverFocusAndSelection)
{
    Make(kItemModes, 400, 300, 5, 5);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.RecalcScrollLayout();
    Dib24 dib(400, 300);
    struct Hover
    {
        DWORD flags;
        int column, row;
    };
    struct Probe
    {
        DWORD area;
        int column, row;
        DWORD marks;
    };
    const DWORD dwHoverInner = GBX_HOVER_INNER | GBX_HOVER_CELL_INNER;
    const DWORD dwHoverOuter = GBX_HOVER_OUTER | GBX_HOVER_CELL_OUTER;
    const struct
    {
        const char* name;
        DWORD ex;
        Hover hover;
        CPoint focus;
        CRect selection;
        bool focused;
        std::vector<Probe> probes;
    } cases[] = {
        {"hovered inner cell, its column and row",
         dwHoverInner | GBX_HOVER_COLUMN_INNER | GBX_HOVER_ROW_INNER,
         {0x200, 2, 3},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x200, 2, 3, 0x3}, {0x200, 2, 1, 0x1}, {0x200, 4, 3, 0x2}, {0x200, 0, 0, 0}, {0x101, 2, 0, 0}}},
        {"hovered inner cell without the column mark",
         dwHoverInner | GBX_HOVER_ROW_INNER,
         {0x200, 2, 3},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x200, 2, 1, 0}, {0x200, 0, 3, 0x2}}},
        {"hovered inner cell marks the headers",
         GBX_HOVER_INNER | GBX_HOVER_ROW_HEADER | GBX_HOVER_COLUMN_HEADER,
         {0x200, 2, 3},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x104, 0, 3, 0x2}, {0x101, 2, 0, 0x1}, {0x105, 0, 0, 0}, {0x200, 2, 3, 0}}},
        {"hovered row header",
         dwHoverOuter | GBX_HOVER_ROW_INNER,
         {0x104, 0, 3},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x104, 0, 3, 0x3}, {0x200, 1, 3, 0x2}, {0x200, 1, 2, 0}, {0x104, 0, 2, 0}, {0x105, 0, 0, 0}}},
        {"hovered column header",
         dwHoverOuter | GBX_HOVER_COLUMN_INNER,
         {0x101, 1, 0},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x101, 1, 0, 0x3}, {0x200, 1, 4, 0x1}, {0x200, 2, 4, 0}}},
        {"a hovered header without the cell-outer bit marks nothing",
         GBX_HOVER_OUTER | GBX_HOVER_COLUMN_INNER,
         {0x101, 1, 0},
         {-1, -1},
         {-1, -1, -1, -1},
         false,
         {{0x101, 1, 0, 0}, {0x200, 1, 4, 0}}},
        {"selected column and row",
         GBX_SELECTED_COLUMN_INNER | GBX_SELECTED_ROW_INNER | GBX_SELECTED_COLUMN_HEADER | GBX_SELECTED_ROW_HEADER,
         {0, -1, -1},
         {-1, -1},
         {1, 1, 1, 1},
         false,
         {{0x200, 1, 3, 0x4},
          {0x200, 3, 1, 0x8},
          {0x200, 1, 1, 0xC},
          {0x101, 1, 0, 0x4},
          {0x104, 0, 1, 0x8},
          {0x105, 0, 0, 0},
          {0x200, 3, 3, 0}}},
        {"focused column and row, the grid focused",
         GBX_FOCUS_COLUMN_INNER | GBX_FOCUS_ROW_INNER | GBX_FOCUS_COLUMN_HEADER | GBX_FOCUS_ROW_HEADER,
         {0, -1, -1},
         {2, 2},
         {-1, -1, -1, -1},
         true,
         {{0x200, 2, 0, 0x50},
          {0x200, 0, 2, 0x60},
          {0x200, 2, 2, 0x70},
          {0x101, 2, 0, 0x50},
          {0x104, 0, 2, 0x60},
          {0x200, 4, 4, 0x40},
          {0x105, 0, 0, 0x40}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_grid.ModifyItemWndStyleEx(c.ex, 0xFFFFFFFF, false);
        CExtGridHitTestInfo& hover = m_grid.GetHoverInfo();
        hover.Empty();
        hover.m_dwAreaFlags = c.hover.flags;
        hover.m_nColNo = c.hover.column;
        hover.m_nRowNo = c.hover.row;
        m_grid.SetFocusCell(c.focus, false, false, false, false);
        m_grid.ClearSelection(false, false);
        if (c.selection.left >= 0)
            m_grid.SelectRange(c.selection, true, false, false);
        Render(m_grid, dib, c.focused);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(MarksOf(probe.area, probe.column, probe.row), probe.marks)
                << std::hex << "area " << probe.area << std::dec << " (" << probe.column << ", " << probe.row << ")";
    }
    m_grid.GetHoverInfo().Empty();
}

// ---- pixels --------------------------------------------------------------------------------------------------

TEST_F(GridPaintTest, SelectionFillByFocusAndKeepVisible)
{
    Make(kItemModes, 300, 200, 5, 8);
    ASSERT_TRUE(m_grid.SelectRange(CRect(1, 1, 1, 1), true, false, false));
    Dib24 dib(300, 200);
    Render(m_grid, dib, true);
    EXPECT_EQ(dib.At(75, 30), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(dib.At(125, 30), Sys(COLOR_WINDOW));
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.At(75, 30), Sys(COLOR_WINDOW));
    m_grid.ModifyItemWndStyle(GBS_KEEP_SELECTION_VISIBLE, 0, false);
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.At(75, 30), Sys(COLOR_BTNFACE));
    Render(m_grid, dib, true);
    EXPECT_EQ(dib.At(75, 30), Sys(COLOR_HIGHLIGHT));
}

TEST_F(GridPaintTest, FocusFramePerUnit)
{
    // 5 columns of 50 and 8 rows of 20, no lines; the focus on (2, 2),
    // which is (100 .. 150, 40 .. 60).
    Make(kItemModes, 300, 200, 5, 8);
    m_grid.SetFocusCell(CPoint(2, 2), false, false, false, false);
    Dib24 dib(300, 200);
    const COLORREF clrBack = Sys(COLOR_WINDOW);
    auto fnOdd = [&](const CRect& rc) { return dib.Count(rc, clrBack, false); };

    m_grid.ModifyItemWndStyle(GBS_FOCUS_UNIT_CELLS, GBS_FOCUS_UNIT, false);
    Render(m_grid, dib, false);
    EXPECT_EQ(fnOdd(CRect(0, 0, 250, 160)), 0);
    Render(m_grid, dib, true);
    // The focus pattern on the cell's outline, every second pixel.
    EXPECT_GE(fnOdd(CRect(100, 40, 150, 41)), 20);
    EXPECT_GE(fnOdd(CRect(100, 40, 101, 60)), 8);
    EXPECT_EQ(fnOdd(CRect(102, 42, 147, 57)), 0);
    EXPECT_EQ(fnOdd(CRect(0, 0, 250, 39)), 0);

    m_grid.ModifyItemWndStyle(GBS_FOCUS_UNIT_COLUMNS, GBS_FOCUS_UNIT, false);
    Render(m_grid, dib, true);
    // Left and right edges down the whole column (the right one on the
    // column's last pixels, as the cell frame's), the top edge on row 0, the
    // bottom edge on row 7's last pixels; nothing across the focused cell.
    EXPECT_GE(fnOdd(CRect(100, 0, 101, 160)), 60);
    EXPECT_GE(fnOdd(CRect(149, 0, 150, 160)), 60);
    EXPECT_GE(fnOdd(CRect(102, 0, 148, 1)), 20);
    EXPECT_GE(fnOdd(CRect(102, 159, 148, 160)), 20);
    EXPECT_EQ(fnOdd(CRect(102, 40, 148, 41)), 0);
    EXPECT_EQ(fnOdd(CRect(0, 0, 99, 200)), 0);
    EXPECT_EQ(fnOdd(CRect(151, 0, 300, 200)), 0);

    m_grid.ModifyItemWndStyle(GBS_FOCUS_UNIT_ROWS, GBS_FOCUS_UNIT, false);
    Render(m_grid, dib, true);
    EXPECT_GE(fnOdd(CRect(0, 40, 250, 41)), 100);
    EXPECT_GE(fnOdd(CRect(0, 59, 250, 60)), 100);
    EXPECT_GE(fnOdd(CRect(0, 42, 1, 58)), 6);
    EXPECT_GE(fnOdd(CRect(249, 42, 250, 58)), 6);
    EXPECT_EQ(fnOdd(CRect(100, 42, 101, 58)), 0);
    EXPECT_EQ(fnOdd(CRect(0, 0, 300, 39)), 0);
    EXPECT_EQ(fnOdd(CRect(0, 61, 300, 200)), 0);
}

TEST_F(GridPaintTest, PressedHoveredAndLineBands)
{
    Make(kItemModes | GBS_GRID_LINES_H | GBS_GRID_LINES_V, 300, 200, 5, 8);
    ASSERT_TRUE(m_grid.SelectRange(CRect(1, 1, 1, 1), true, false, false));
    const CRect rcRange(0, 0, 4, 7);
    const COLORREF clrLine = Sys(COLOR_BTNFACE);
    {
        // The line bands: the pixel row above and the last one, the pixel
        // column left and the last one; the selection inside.
        Dib24 dib(300, 200);
        m_grid.PaintCell(dib.DC(), 1, 1, 1, 1, CRect(50, 20, 100, 40), CRect(50, 20, 100, 40), rcRange, 0x200, 0x40);
        EXPECT_EQ(dib.Count(CRect(49, 19, 100, 20), clrLine), 51);
        EXPECT_EQ(dib.Count(CRect(49, 39, 100, 40), clrLine), 51);
        EXPECT_EQ(dib.Count(CRect(49, 20, 50, 40), clrLine), 20);
        EXPECT_EQ(dib.Count(CRect(99, 20, 100, 40), clrLine), 20);
        EXPECT_EQ(dib.At(75, 30), Sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(dib.At(48, 30), kPrefill);
    }
    {
        // Pressed (0x80): item colour 21 less the right pixel column, no
        // lines and no selection.
        Dib24 dib(300, 200);
        m_grid.PaintCell(dib.DC(), 1, 1, 1, 1, CRect(50, 20, 100, 40), CRect(50, 20, 100, 40), rcRange, 0x200, 0xC0);
        EXPECT_EQ(dib.Count(CRect(50, 20, 99, 40), Sys(COLOR_3DDKSHADOW)), 49 * 20);
        EXPECT_EQ(dib.At(99, 30), kPrefill);
        EXPECT_EQ(dib.At(49, 30), kPrefill);
        EXPECT_EQ(dib.At(75, 19), kPrefill);
    }
    {
        // A hovered outer corner paints nothing; a hovered top header gets
        // the hover brush; an unmarked one the raised frame.
        Dib24 dib(300, 200);
        m_grid.PaintCell(dib.DC(), 0, 0, 0, 0, CRect(0, 0, 50, 20), CRect(0, 0, 50, 20), rcRange, 0x105, 0x3);
        EXPECT_EQ(dib.Count(CRect(0, 0, 50, 20), kPrefill), 1000);
        m_grid.PaintCell(dib.DC(), 0, 0, 1, 0, CRect(50, 0, 100, 20), CRect(50, 0, 100, 20), rcRange, 0x101, 0x1);
        EXPECT_GT(dib.Count(CRect(50, 0, 100, 20), kPrefill, false), 200);
        m_grid.PaintCell(dib.DC(), 0, 0, 2, 0, CRect(100, 0, 150, 20), CRect(100, 0, 150, 20), rcRange, 0x101, 0);
        EXPECT_EQ(dib.At(100, 0), Sys(COLOR_3DHILIGHT));
        EXPECT_EQ(dib.At(149, 19), Sys(COLOR_3DSHADOW));
        EXPECT_EQ(dib.At(120, 10), kPrefill);
    }
}

TEST_F(GridPaintTest, TheEmptyAreasLines)
{
    // 2 columns, 3 rows: the data ends at (100, 60); phantom items 50 x 20.
    Make(kItemModes, 300, 200, 2, 3);
    m_grid.m_sizePhantom = CSize(50, 20);
    const COLORREF clrLine = Sys(COLOR_BTNFACE);
    const COLORREF clrBack = Sys(COLOR_WINDOW);
    Dib24 dib(300, 200);
    // Phantom column lines beside the rows alone stop one row above the
    // data's bottom.
    m_grid.m_arrEmptyLines[3] = true;
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(150, 0, 151, 40), clrLine), 40);
    EXPECT_EQ(dib.At(150, 40), clrBack);
    EXPECT_EQ(dib.At(200, 20), clrLine);
    EXPECT_EQ(dib.At(250, 39), clrLine);
    // With the lines below the rows, over the whole height.
    m_grid.m_arrEmptyLines[5] = true;
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(150, 0, 151, 200), clrLine), 200);
    // Column lines below the data and row lines right of it.
    m_grid.m_arrEmptyLines[3] = m_grid.m_arrEmptyLines[5] = false;
    m_grid.m_arrEmptyLines[1] = m_grid.m_arrEmptyLines[2] = true;
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(49, 60, 50, 200), clrLine), 140);
    EXPECT_EQ(dib.Count(CRect(99, 60, 100, 200), clrLine), 140);
    EXPECT_EQ(dib.Count(CRect(100, 19, 300, 20), clrLine), 200);
    EXPECT_EQ(dib.At(49, 59), clrBack);
    EXPECT_EQ(dib.At(99, 19), clrBack);
    // Phantom row lines under the columns, not right of them.
    m_grid.m_arrEmptyLines[1] = m_grid.m_arrEmptyLines[2] = false;
    m_grid.m_arrEmptyLines[0] = true;
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(0, 80, 100, 81), clrLine), 100);
    EXPECT_EQ(dib.At(150, 80), clrBack);
    // A phantom row height of 0 draws no row lines at all.
    m_grid.m_sizePhantom = CSize(50, 0);
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(0, 60, 300, 200), clrBack), 300 * 140);
    m_grid.m_arrEmptyLines[0] = false;
}

TEST_F(GridPaintTest, ScrollAwareCornersDottedOnceScrolled)
{
    Make(kPixelModes | GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS, 300, 200, 10, 20);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.ModifyItemWndStyleEx(GBX_3D_CORNERS | GBX_3D_CORNERS_SCROLL_AWARE, 0, false);
    m_grid.RecalcScrollLayout();
    ASSERT_EQ(m_grid.GetAreaRect(CExtGridBaseWnd::AR_CORNER_TOP_LEFT), CRect(0, 0, 50, 20));
    const COLORREF clrDark = Sys(COLOR_3DSHADOW);
    const COLORREF clrLight = Sys(COLOR_3DHILIGHT);
    Dib24 dib(300, 200);
    Render(m_grid, dib, false);
    // Not scrolled: the inner edges solid, the outer ones light.
    EXPECT_EQ(dib.Count(CRect(49, 0, 50, 20), clrDark), 20);
    EXPECT_EQ(dib.Count(CRect(0, 19, 50, 20), clrDark), 50);
    EXPECT_EQ(dib.Count(CRect(0, 0, 49, 1), clrLight), 49);
    // Scrolled right: the right edge dotted, every second pixel.
    m_grid.ScrollToPosition(CPoint(30, 0));
    ASSERT_EQ(m_grid.GetScrollPositions().x, 30);
    Render(m_grid, dib, false);
    const int nDark = dib.Count(CRect(49, 0, 50, 19), clrDark);
    EXPECT_GE(nDark, 9);
    EXPECT_LE(nDark, 10);
    EXPECT_NE(dib.At(49, 1), clrDark);
    EXPECT_EQ(dib.Count(CRect(0, 19, 50, 20), clrDark), 50);
    // Scrolled down as well: the bottom edge dotted too.
    m_grid.ScrollToPosition(CPoint(30, 40));
    Render(m_grid, dib, false);
    EXPECT_LE(dib.Count(CRect(0, 19, 49, 20), clrDark), 25);
    // Without the scroll awareness a plain 3D frame.
    m_grid.ModifyItemWndStyleEx(0, GBX_3D_CORNERS_SCROLL_AWARE, false);
    Render(m_grid, dib, false);
    EXPECT_EQ(dib.Count(CRect(49, 1, 50, 20), clrDark), 19);
}

// ---- themes ----------------------------------------------------------------------------------------------------

TEST_F(GridPaintTest, HeaderPartsAndTheirFallback)
{
    Make(kItemModes, 300, 200, 5, 8);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.ModifyItemWndStyleEx(GBX_THEMED_HEADERS, 0, false);
    m_grid.RecalcScrollLayout();
    Dib24 dib(300, 200);
    {
        // No visual styles: the brushes and the raised frame.
        fake_visual_style::Scope scope(false);
        Render(m_grid, dib, false);
        EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty());
        EXPECT_EQ(dib.At(50, 0), Sys(COLOR_3DHILIGHT));
        EXPECT_EQ(dib.At(99, 19), Sys(COLOR_3DSHADOW));
    }
    {
        fake_visual_style::Scope scope(true);
        Render(m_grid, dib, false);
        const auto& drawn = fake_visual_style::Scope::Drawn();
        ASSERT_FALSE(drawn.empty());
        for (const auto& part : drawn)
            EXPECT_EQ(part.strClass, L"HEADER");
        // The top area part 3 (the left area has none), the corner area part
        // 1, the top outer cells part 1 in state 1.
        std::vector<std::pair<int, int>> areas;
        for (const auto& part : drawn)
            if (part.rc == CRect(50, 0, 300, 20))
                areas.emplace_back(part.nPart, part.nState);
            else if (part.rc == CRect(0, 0, 50, 20))
                areas.emplace_back(part.nPart, -part.nState);
        // The corner's own cell draws part 1 over the corner area's part 1.
        EXPECT_EQ(areas, (std::vector<std::pair<int, int>>{{3, 1}, {1, -1}, {1, -1}}));
        int nCells = 0;
        for (const auto& part : drawn)
            if (part.rc.Height() == 20 && part.rc.Width() == 50 && part.rc.top == 0 && part.rc.left >= 50)
            {
                ++nCells;
                EXPECT_EQ(part.nPart, 1);
                EXPECT_EQ(part.nState, 1);
            }
        EXPECT_EQ(nCells, 5);
        EXPECT_EQ(dib.At(75, 10), fake_visual_style::kPartColor);
        // A hovered header cell in state 2, a pressed one in state 3.
        fake_visual_style::Scope::Drawn().clear();
        const CRect rcCell(50, 0, 100, 20);
        m_grid.PaintCell(dib.DC(), 0, 0, 0, 0, rcCell, rcCell, CRect(0, 0, 4, 7), 0x101, 0x3);
        m_grid.PaintCell(dib.DC(), 0, 0, 0, 0, rcCell, rcCell, CRect(0, 0, 4, 7), 0x101, 0x80);
        EXPECT_EQ(fake_visual_style::Scope::PartsAndStates(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
        // A failing part falls back to the plain painting.
        fake_visual_style::Scope::DrawResult() = E_FAIL;
        Dib24 dibFail(300, 200);
        m_grid.PaintCell(dibFail.DC(), 0, 0, 0, 0, rcCell, rcCell, CRect(0, 0, 4, 7), 0x101, 0);
        EXPECT_EQ(dibFail.At(50, 0), Sys(COLOR_3DHILIGHT));
    }
}

// A Luna-Blue paint manager that records what the grid asks it to paint.
class CRecordingLunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    struct Call
    {
        CRect rc;
        LONG nColumn, nRow;
        bool bCallers;
        DWORD dwArea, dwMarks;
        CObject* pGrid;
    };
    std::vector<Call> m_vecCalls;

    bool PaintGridCellBackground(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, CObject* pCallerA,
                                 CObject* pCallerB, DWORD dwAreaFlags, DWORD dwCellFlags, CObject* pGridWnd,
                                 LPARAM lParam) override
    {
        m_vecCalls.push_back({CRect(rc), nColNo, nRowNo, pCallerA != nullptr || pCallerB != nullptr, dwAreaFlags,
                              dwCellFlags, pGridWnd});
        return CExtPaintManagerOffice2007_R2_LunaBlue::PaintGridCellBackground(
            dc, rc, nColNo, nRowNo, pCallerA, pCallerB, dwAreaFlags, dwCellFlags, pGridWnd, lParam);
    }
};

TEST_F(GridPaintTest, LunaBlueReceivesTheMappedCalls)
{
    CRecordingLunaBlue luna;
    Make(kItemModes, 300, 200, 3, 4);
    m_grid.SetTopOuterRowCount(1, false);
    m_grid.SetLeftOuterColumnCount(1, false);
    m_grid.RecalcScrollLayout();
    m_grid.m_pPaintManager = &luna;
    Dib24 dib(300, 200);
    // Without themed colours the paint manager is not asked.
    Render(m_grid, dib, false);
    EXPECT_TRUE(luna.m_vecCalls.empty());
    m_grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    Render(m_grid, dib, false);
    int nAreas = 0, nCells = 0;
    for (const CRecordingLunaBlue::Call& call : luna.m_vecCalls)
    {
        EXPECT_EQ(call.pGrid, static_cast<CObject*>(&m_grid));
        EXPECT_FALSE(call.bCallers);
        EXPECT_NE(call.dwArea & 0x100, 0u);
        if (call.nColumn == -1 && call.nRow == -1)
        {
            ++nAreas;
            EXPECT_EQ(call.dwMarks, 0u);
        }
        else
            ++nCells;
    }
    // The top, left and corner areas; 3 top cells, 4 left cells, 1 corner.
    EXPECT_EQ(nAreas, 3);
    EXPECT_EQ(nCells, 8);
    // The mapped cell call: column, row, area code and marks as painted.
    bool bFound = false;
    for (const CRecordingLunaBlue::Call& call : luna.m_vecCalls)
        if (call.dwArea == 0x101 && call.nColumn == 2 && call.nRow == 0)
        {
            bFound = true;
            EXPECT_EQ(call.rc, CRect(150, 0, 200, 20));
        }
    EXPECT_TRUE(bFound);
    // Cells with the marks 0x400 .. 0x1000 are not handed to it.
    luna.m_vecCalls.clear();
    for (DWORD dwMark : {0x400u, 0x800u, 0x1000u})
        m_grid.PaintCell(dib.DC(), 0, 0, 0, 0, CRect(50, 0, 100, 20), CRect(50, 0, 100, 20), CRect(0, 0, 2, 3), 0x101,
                         dwMark);
    EXPECT_TRUE(luna.m_vecCalls.empty());
    // The grid answers the painters from its item colours and brushes.
    CExtGridWndThemeServices& services = m_grid;
    EXPECT_EQ(services.GetGridColor(COLOR_BTNFACE), m_grid.GetItemColor(COLOR_BTNFACE));
    EXPECT_EQ(services.GetGridBrush(-2), static_cast<HBRUSH>(m_grid.GetItemHelperBrush(-2).GetSafeHandle()));
    EXPECT_EQ(services.GetOuterColumnCountLeft(), 1);
    EXPECT_EQ(services.GetOuterColumnCountRight(), 0);
    EXPECT_EQ(services.GetColumnCount(), 3);
    EXPECT_EQ(services.GetGridStyle(), m_grid.GetItemWndStyle());
    EXPECT_EQ(services.GetCellBackgroundColor(dib.DC(), 0, 0, 1, 1, nullptr, nullptr, 0x200, 0), COLORREF(-1));
    m_grid.m_pPaintManager = nullptr;
}

TEST_F(GridPaintTest, ForegroundRestoresTheDcAndBaseHooks)
{
    Make(kItemModes, 300, 200, 3, 4);
    Dib24 dib(300, 200);
    CDC& dc = dib.DC();
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(RGB(9, 8, 7));
    HGDIOBJ hFont = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    m_grid.PaintForeground(dc, false);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 8, 7));
    EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), hFont);
    EXPECT_EQ(m_grid.GetGridLineColor(), m_grid.GetItemColor(COLOR_BTNFACE));
    const CRect rc(0, 0, 10, 10);
    EXPECT_FALSE(m_grid.QueryGridLine(true, dc, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    m_grid.ModifyItemWndStyle(GBS_GRID_LINES_H, 0, false);
    EXPECT_TRUE(m_grid.QueryGridLine(true, dc, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    EXPECT_FALSE(m_grid.QueryGridLine(false, dc, 0, 0, 0, 0, rc, rc, rc, 0x200, 0));
    // A grid with nothing visible paints no cell.
    m_grid.SetInnerColumnCount(0, false);
    m_grid.SetInnerRowCount(0, false);
    m_grid.RecalcScrollLayout();
    Render(m_grid, dib, false);
    EXPECT_TRUE(m_grid.m_vecPainted.empty());
}

} // namespace
