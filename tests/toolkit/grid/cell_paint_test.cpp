// The root cell painted and measured in a real grid window: the part
// layout as one table, the colour choice by state, the content size against
// the platform's own text measuring, and pixels on DIBs: the theme's outer
// background, buttons and sort arrows as a recording paint manager sees
// them, the flat faces when it declines, print rendering against
// DrawFrameControl and DrawTextA, the drag image, invisible and empty cells.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_hook_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <vector>

namespace {

using test_support::TestWindow;

// Marks pixels nobody has painted, so counting this colour tells what was left alone. Its three
// channels differ, so reading them in the wrong order would be noticed as well.
const COLORREF kCellPrefill = RGB(1, 2, 3);

// A 32-bit top-down DIB section with a DC over it.
class CellDib
{
public:
    // Creates the DC, selects a new bitmap into it, wraps it in m_dc and fills it with the prefill
    // colour. The handles belong to this object and are released in the destructor.
    CellDib(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the first row in memory the top one, so At can compute a row's
        // address directly from y.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a row is exactly cx * 4 bytes with no padding; the address arithmetic in At
        // depends on that.
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = ::CreateCompatibleDC(nullptr);
        m_hbm = ::CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        // The bitmap the DC was created with is kept, because it has to be selected back before
        // ours can be deleted.
        m_hOld = ::SelectObject(m_hdc, m_hbm);
        m_dc.Attach(m_hdc);
        m_dc.FillSolidRect(0, 0, cx, cy, kCellPrefill);
    }
    // The order matters. The CDC lets go first, since its destructor would otherwise delete the DC
    // a second time. The bitmap is then selected out, because GDI does not delete a bitmap that is
    // still selected into a DC.
    ~CellDib()
    {
        m_dc.Detach();
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
        ::DeleteDC(m_hdc);
    }
    // A copy would hold the same GDI handles and release them twice.
    CellDib(const CellDib&) = delete;
    CellDib& operator=(const CellDib&) = delete;

    CDC& DC() { return m_dc; }
    // Reads a pixel straight from the bitmap's memory. GDI may batch drawing calls, so GdiFlush
    // has to run first or the memory could lack the latest ones. The coordinates are not checked;
    // callers must stay inside the bitmap.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // Memory holds blue, green, red and an unused byte, so the channels are picked in reverse
        // to build a COLORREF.
        const BYTE* p = m_pBits + (static_cast<size_t>(y) * m_cx + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }
    // Counts the pixels in rc that have the colour or, with bEqual false, those that have another
    // one. Right and bottom are exclusive, as usual for a RECT, so a full 100 by 20 rectangle
    // gives 2000.
    int Count(const RECT& rc, COLORREF clr, bool bEqual = true) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if ((At(x, y) == clr) == bEqual)
                    ++n;
        return n;
    }
    // The pixels that differ from another DIB of the same size.
    int Differences(const CellDib& other) const
    {
        // Zero means pixel for pixel the same picture. Two untouched DIBs also give zero, so
        // callers need a separate sign that something was drawn.
        int n = 0;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (At(x, y) != other.At(x, y))
                    ++n;
        return n;
    }

private:
    int m_cx, m_cy;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOld = nullptr;
    // Points into memory owned by m_hbm and becomes invalid once that bitmap is deleted.
    BYTE* m_pBits = nullptr;
    CDC m_dc;
};

// A Luna-Blue paint manager that records the grid painters a cell asks for
// and can decline them.
class CCellRecordingTheme : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    // The first caller object is kept and the second is not. The recording push_back fills these
    // fields by position, so their order must match the braces there.
    struct BackgroundCall
    {
        LONG nColumn, nRow;
        CObject* pCaller;
        DWORD dwArea, dwState;
        CObject* pGrid;
    };
    struct ButtonCall
    {
        CRect rc;
        int nKind;
        // bReserved receives the painter's bFocused argument.
        bool bPushed, bHover, bReserved, bEnabled;
        COLORREF clrFace, clrLight, clrDark, clrBk, clrGlyph;
        DWORD dwFlags;
        CObject* pGrid;
    };
    struct SortCall
    {
        CRect rc;
        bool bTurned, bAscending;
    };
    // When set, each painter below still records the call but answers false without drawing. A
    // declined request therefore shows in the vectors just like an accepted one.
    bool m_bDecline = false;
    std::vector<BackgroundCall> m_vecBackgrounds;
    std::vector<ButtonCall> m_vecButtons;
    std::vector<SortCall> m_vecSortArrows;

    // Records first and decides afterwards. The && keeps the base class from painting when
    // declining; otherwise the base's own answer is returned, so the real theme still draws.
    bool PaintGridCellBackground(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, CObject* pCallerA,
                                 CObject* pCallerB, DWORD dwAreaFlags, DWORD dwCellFlags, CObject* pGridWnd,
                                 LPARAM lParam) override
    {
        m_vecBackgrounds.push_back({nColNo, nRowNo, pCallerA, dwAreaFlags, dwCellFlags, pGridWnd});
        return !m_bDecline &&
               CExtPaintManagerOffice2007_R2_LunaBlue::PaintGridCellBackground(
                   dc, rc, nColNo, nRowNo, pCallerA, pCallerB, dwAreaFlags, dwCellFlags, pGridWnd, lParam);
    }
    bool PaintControlButton(CDC& dc, const RECT& rc, int nKind, bool bPushed, bool bHover, bool bFocused, bool bEnabled,
                            COLORREF clrFace, COLORREF clrLight, COLORREF clrDark, COLORREF clrBk, COLORREF clrGlyph,
                            DWORD dwFlags, CObject* pHelperSrc, LPARAM lParam) override
    {
        m_vecButtons.push_back({CRect(rc), nKind, bPushed, bHover, bFocused, bEnabled, clrFace, clrLight, clrDark,
                                clrBk, clrGlyph, dwFlags, pHelperSrc});
        return !m_bDecline && CExtPaintManagerOffice2007_R2_LunaBlue::PaintControlButton(
                                  dc, rc, nKind, bPushed, bHover, bFocused, bEnabled, clrFace, clrLight, clrDark, clrBk,
                                  clrGlyph, dwFlags, pHelperSrc, lParam);
    }
    // The colour values are passed on but not recorded; the tests look at the rectangle and the
    // two direction flags.
    bool PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending, const COLORREF* pColorValues,
                            CObject* pHelperSrc, LPARAM lParam) override
    {
        m_vecSortArrows.push_back({CRect(rc), bTurned, bAscending});
        return !m_bDecline && CExtPaintManagerOffice2007_R2_LunaBlue::PaintGridSortArrow(
                                  dc, rc, bTurned, bAscending, pColorValues, pHelperSrc, lParam);
    }
};

class CellPaintTest : public ::testing::Test
{
protected:
    // Gives the grid five columns of 100 and five rows of 20, so the positions the tests name,
    // such as (2, 3), exist. A failed ASSERT here keeps the test body from running without a
    // window.
    void SetUp() override
    {
        ASSERT_TRUE(
            m_grid.CreateIn(m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, 400, 300));
        m_grid.SetDefaultColumnWidth(100, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.SetInnerColumnCount(5, false);
        m_grid.SetInnerRowCount(5, false);
        m_grid.RecalcScrollLayout();
        // From here on the grid asks the recording theme, whose call lists start empty because
        // each test gets a new fixture.
        m_grid.m_pPaintManager = &m_theme;
    }
    // The grid's window goes first, while the theme and the parent window it refers to still
    // exist. Members are destroyed in reverse order, so m_theme would otherwise be gone before the
    // grid.
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    CExtGridWnd* Grid() { return &m_grid; }
    // Expected colours are asked from the grid instead of being written as constants, so the tests
    // hold under whatever colours the theme and system give.
    COLORREF GridColor(int nIndex) { return m_grid.GetGridColor(nIndex); }

    TestWindow m_parent{600, 500};
    CTestHookGridWnd m_grid;
    CCellRecordingTheme m_theme;
};

// Turns a rectangle into text as left, top, right, bottom. A RECT has no operator== for EXPECT_EQ,
// and a failure then prints the coordinates of both sides.
CString FormatRect(const RECT& rc)
{
    CString str;
    str.Format("{%ld,%ld,%ld,%ld}", rc.left, rc.top, rc.right, rc.bottom);
    return str;
}

// ---- the part layout ------------------------------------------------------------------------------------

TEST_F(CellPaintTest, PartLayoutTable)
{
    // Expected for a part the cell does not have: CalcPartRects must answer an all-zero rectangle
    // for it.
    const RECT E = {0, 0, 0, 0};
    // Each row gives a cell's styles, text and part sizes and the rectangles that must result. The
    // parts take their room from the cell's edges inwards and the text gets the rest. With visible
    // grid lines that rest loses one more pixel at the right and bottom: 97 and 19 instead of 98
    // and 20.
    struct Row
    {
        const char* pszName;
        DWORD dwStyle, dwStyleEx, dwGridStyle;
        const char* pszText;
        // -1 is the outer area at the left or top, 0 the inner area and 1 the outer area at the
        // right or bottom. The focus glyph and its side depend on them.
        INT nColType, nRowType;
        RECT rcCell;
        // A zero size means the part is absent. With icon and check at the left, the icon takes 2
        // to 18, the 13-wide check 20 to 33 and the text starts at 35. A check alone gets 13 + 3
        // pixels, 2 to 18. A sort arrow of 14 sits at 86 to 100 and the text ends at 84.
        SIZE sizeIcon, sizeCheck, sizeSort, sizeFocus;
        // Widths, zero for no button. Three buttons of 17 in a cell of 100 are placed from the
        // right: ellipsis at 83, drop-down at 66, spin pair at 49, split at half height. In a cell
        // of 30 the second one already starts at 30 - 34 = -4, so the spin pair and the text get
        // nothing.
        INT nUpDown, nDropDown, nEllipsis;
        // The expected parts.
        RECT rcText, rcIcon, rcCheck, rcSort, rcFocus, rcUp, rcDown, rcDropDown, rcEllipsis;
        // The focus arrow's glyph: 5 in a left header, 4 in a right one, 3 at the top, 2 at the
        // bottom, and -1 for none. A row that merely reserves the room keeps the strip but has no
        // glyph.
        INT nGlyph;
    } rows[] = {
        {"icon left",
         0,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {16, 16},
         {0, 0},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {20, 0, 98, 20},
         {2, 2, 18, 18},
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"check left",
         EGCS_CHK_CHECK,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {13, 13},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {20, 0, 98, 20},
         E,
         {2, 3, 18, 16},
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"icon and check left",
         EGCS_CHK_CHECK,
         0,
         0,
         "a",
         0,
         0,
         {0, 0, 100, 20},
         {16, 16},
         {13, 13},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {35, 0, 98, 20},
         {2, 2, 18, 18},
         {20, 2, 33, 18},
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"icon and check right",
         EGCS_CHK_CHECK | EGCS_ICA_HORZ_RIGHT,
         0,
         0,
         "a",
         0,
         0,
         {0, 0, 100, 20},
         {16, 16},
         {13, 13},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {4, 0, 67, 20},
         {69, 2, 85, 18},
         {87, 2, 100, 18},
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"check centred without text",
         EGCS_CHK_CHECK | EGCS_ICA_HORZ_CENTER,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {13, 13},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {4, 0, 98, 20},
         E,
         {43, 3, 59, 16},
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"check centred with text",
         EGCS_CHK_CHECK | EGCS_ICA_HORZ_CENTER,
         0,
         0,
         "abc",
         0,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {13, 13},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {20, 0, 98, 20},
         E,
         {2, 3, 18, 16},
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"icon top",
         EGCS_ICA_VERT_TOP,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {16, 16},
         {0, 0},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {20, 0, 98, 20},
         {2, 0, 18, 16},
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"icon bottom",
         EGCS_ICA_VERT_BOTTOM,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {16, 16},
         {0, 0},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {20, 0, 98, 20},
         {2, 4, 18, 20},
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"three buttons",
         0,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         17,
         17,
         17,
         {2, 0, 47, 20},
         E,
         E,
         E,
         E,
         {49, 0, 66, 10},
         {49, 10, 66, 20},
         {66, 0, 83, 20},
         {83, 0, 100, 20},
         -1},
        {"narrower than its buttons",
         0,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 30, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         17,
         17,
         17,
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         {-4, 0, 13, 20},
         {13, 0, 30, 20},
         -1},
        {"spin in a narrow cell",
         0,
         0,
         0,
         "",
         0,
         0,
         {0, 0, 10, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         17,
         0,
         0,
         E,
         E,
         E,
         E,
         E,
         {-1, 0, 10, 10},
         {-1, 10, 10, 20},
         E,
         E,
         -1},
        {"sort arrow",
         EGCS_SORT_ARROW,
         0,
         0,
         "",
         0,
         -1,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {14, 14},
         {0, 0},
         0,
         0,
         0,
         {2, 0, 84, 20},
         E,
         E,
         {86, 3, 100, 17},
         E,
         E,
         E,
         E,
         E,
         -1},
        {"grid lines",
         0,
         0,
         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
         "",
         0,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         0,
         0,
         0,
         {2, 0, 97, 19},
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
        {"focus room, left column",
         EGCS_FOCUS_ARROW_ROOM,
         0,
         0,
         "",
         -1,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {2, 0, 86, 20},
         E,
         E,
         E,
         {88, 0, 100, 20},
         E,
         E,
         E,
         E,
         -1},
        {"focused row, left column",
         EGCS_FOCUS_ARROW_FOCUSED,
         0,
         0,
         "",
         -1,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {2, 0, 86, 20},
         E,
         E,
         E,
         {88, 0, 100, 20},
         E,
         E,
         E,
         E,
         5},
        {"focused row, right column",
         EGCS_FOCUS_ARROW_FOCUSED,
         0,
         0,
         "",
         1,
         0,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {14, 0, 98, 20},
         E,
         E,
         E,
         {0, 0, 12, 20},
         E,
         E,
         E,
         E,
         4},
        {"focused column, top row",
         EGCS_FOCUS_ARROW_FOCUSED,
         0,
         0,
         "",
         0,
         -1,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {14, 0, 98, 20},
         E,
         E,
         E,
         {0, 0, 12, 20},
         E,
         E,
         E,
         E,
         3},
        {"focused column, bottom row",
         EGCS_FOCUS_ARROW_FOCUSED,
         0,
         0,
         "",
         0,
         1,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {14, 0, 98, 20},
         E,
         E,
         E,
         {0, 0, 12, 20},
         E,
         E,
         E,
         E,
         2},
        {"focus arrow on a corner",
         EGCS_FOCUS_ARROW_ROOM,
         0,
         0,
         "",
         -1,
         -1,
         {0, 0, 100, 20},
         {0, 0},
         {0, 0},
         {0, 0},
         {12, 12},
         0,
         0,
         0,
         {2, 0, 98, 20},
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         E,
         -1},
    };
    // The point is (column, row). It must match nColNo and nRowNo below, or the focused rows of
    // the table would find no focus to point at.
    m_grid.SetFocusCell(CPoint(2, 3), false, false);
    CellDib dib(10, 10);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // The grid is shared by the rows, so both line styles are settled anew each time;
        // otherwise the lines of one row would shrink the text of the next.
        m_grid.ModifyItemWndStyle(row.dwGridStyle, GBS_GRID_LINES_H | GBS_GRID_LINES_V, false);
        CExtGridCellString cell;
        // The text is more than decoration: a centred check sits in the middle, 43 to 59, only
        // while the cell is empty. With "abc" it goes back to the left edge.
        cell.SetText(row.pszText);
        cell.ModifyStyle(row.dwStyle);
        // The focused cell is (2, 3): the rows name its column and row.
        const LONG nColNo = 2, nRowNo = 3;
        // Derives the hit flags from the same two area types, so the two descriptions of the
        // cell's place cannot disagree.
        const DWORD dwArea = GridHitFlagsFromAreaTypes(row.nColType, row.nRowType);
        // A working copy for the room that is left, while the table's rectangle is passed
        // unchanged as the cell's own further on.
        RECT rcRest = row.rcCell;
        // Left uninitialised on purpose: CalcPartRects has to set each of them, absent parts
        // included, for the comparisons below to hold.
        RECT rcContent, rcText, rcFocus, rcIcon, rcCheck, rcSort, rcUp, rcDown, rcDropDown, rcEllipsis;
        // 7 is not among the expected glyphs, so a row expecting -1 proves that the method wrote
        // the value.
        INT nGlyph = 7;
        cell.CalcPartRects(cell.GetStyle(), cell.GetStyleEx() | row.dwStyleEx, rcRest, rcContent, rcText, rcFocus,
                           rcIcon, rcCheck, rcSort, rcUp, rcDown, rcDropDown, rcEllipsis, row.sizeFocus, row.sizeIcon,
                           row.sizeCheck, row.sizeSort, row.nUpDown, row.nDropDown, row.nEllipsis, nGlyph, Grid(),
                           dib.DC(), 0, 0, nColNo, nRowNo, row.nColType, row.nRowType, row.rcCell, row.rcCell,
                           row.rcCell, dwArea, 0);
        EXPECT_EQ(FormatRect(rcText), FormatRect(row.rcText));
        EXPECT_EQ(FormatRect(rcIcon), FormatRect(row.rcIcon));
        EXPECT_EQ(FormatRect(rcCheck), FormatRect(row.rcCheck));
        EXPECT_EQ(FormatRect(rcSort), FormatRect(row.rcSort));
        EXPECT_EQ(FormatRect(rcFocus), FormatRect(row.rcFocus));
        EXPECT_EQ(FormatRect(rcUp), FormatRect(row.rcUp));
        EXPECT_EQ(FormatRect(rcDown), FormatRect(row.rcDown));
        EXPECT_EQ(FormatRect(rcDropDown), FormatRect(row.rcDropDown));
        EXPECT_EQ(FormatRect(rcEllipsis), FormatRect(row.rcEllipsis));
        EXPECT_EQ(nGlyph, row.nGlyph);
        // The content is what is left after the text's room, less a pixel
        // on each side.
        if (!::IsRectEmpty(&row.rcText))
        {
            // For "icon left" the text is {20,0,98,20} and the content {19,1,99,19}. Rows without
            // text room are skipped, as there is nothing to derive the content from.
            EXPECT_EQ(FormatRect(rcContent), FormatRect(CRect(row.rcText.left - 1, row.rcText.top + 1,
                                                              row.rcText.right + 1, row.rcText.bottom - 1)));
        }
    }
}

// ---- colours ----------------------------------------------------------------------------------------------

COLORREF TextAttr(int nIndex)
{
    // A different shade for each index, in the red channel only, so the answer tells which
    // attribute was chosen. The + 1 keeps index 0 from being plain black.
    return RGB(10 * nIndex + 1, 0, 0);
}

// Uses the green channel, so a background answered with a text colour, or the reverse, cannot
// match by chance.
COLORREF BackAttr(int nIndex)
{
    return RGB(0, 10 * nIndex + 1, 0);
}

TEST_F(CellPaintTest, ColourChoiceByStateAndAttributes)
{
    // Special answers: kHighlight the grid's highlight colours, kDisabled
    // its disabled text colour (the background has none).
    const int kNone = -1, kHighlight = -2, kDisabled = -3;
    // The rows set competing attributes to pin their order. In print 9 comes first, then 0. On
    // screen 0 precedes the states, and then 5 (tracked) beats 6 (focused), 6 beats 7 (selected
    // row or column) and 7 beats 3 (hovered cell), which beats 8. A selected cell takes 2 with
    // focus or kept selection, else 1. A read-only cell takes 4 before 1.
    struct Row
    {
        const char* pszName;
        // The indexes given a text and a background colour. With an empty list the cell must fall
        // back on the grid's colours or answer none.
        std::vector<int> vecSet;
        DWORD dwState;
        INT nColType, nRowType;
        bool bSelected, bKeepSelection, bReadOnly;
        int nExpected; // an attribute index or a special answer
    } rows[] = {
        {"print: 9 wins", {0, 9, 6}, EGCPF_PRINTER | EGCPF_FOCUSED_BY_COLUMN, 0, 0, false, false, false, 9},
        {"preview without 9: 0", {0, 6}, EGCPF_PRINT_PREVIEW | EGCPF_FOCUSED_BY_COLUMN, 0, 0, false, false, false, 0},
        {"0 before every state", {0, 6}, EGCPF_FOCUSED_BY_COLUMN, 0, 0, false, false, false, 0},
        {"tracked outer item",
         {5, 6},
         EGCPF_OUTER_TRACKING_COLUMN | EGCPF_FOCUSED_BY_COLUMN,
         0,
         -1,
         false,
         false,
         false,
         5},
        {"focused row", {6, 7}, EGCPF_FOCUSED_BY_ROW | EGCPF_SELECTED_BY_ROW, 0, 0, false, false, false, 6},
        {"selected column", {7, 3}, EGCPF_SELECTED_BY_COLUMN | 0x3, 0, 0, false, false, false, 7},
        {"hovered cell", {3, 8}, 0x3, 0, 0, false, false, false, 3},
        {"hovered column only", {8}, EGCPF_HOVER_BY_COLUMN, 0, 0, false, false, false, 8},
        {"selected with focus", {2, 1}, EGCPF_FOCUSED_CONTROL, 0, 0, true, false, false, 2},
        {"selected without focus", {2, 1}, 0, 0, 0, true, false, false, 1},
        {"selected without focus, kept visible", {2, 1}, 0, 0, 0, true, true, false, 2},
        {"highlight with focus", {}, EGCPF_FOCUSED_CONTROL, 0, 0, true, false, false, kHighlight},
        {"no highlight without focus", {}, 0, 0, 0, true, false, false, kNone},
        {"highlight kept visible", {}, 0, 0, 0, true, true, false, kHighlight},
        {"unselected cell with focus", {}, EGCPF_FOCUSED_CONTROL, 0, 0, false, false, false, kNone},
        {"focused header with focus",
         {},
         EGCPF_FOCUSED_CONTROL | EGCPF_FOCUSED_BY_COLUMN,
         0,
         -1,
         false,
         false,
         false,
         kHighlight},
        {"plain header with focus", {}, EGCPF_FOCUSED_CONTROL, 0, -1, false, false, false, kNone},
        {"tracked header with focus",
         {},
         EGCPF_FOCUSED_CONTROL | EGCPF_OUTER_TRACKING_COLUMN | 0x10,
         0,
         -1,
         false,
         false,
         false,
         kNone},
        {"read-only", {1, 4}, 0, 0, 0, false, false, true, 4},
        {"read-only without colours", {}, 0, 0, 0, false, false, true, kDisabled},
    };
    // Selects the single cell (1, 1). The asserts make sure that the two positions used below
    // really differ in selection.
    m_grid.SelectRange(CRect(1, 1, 1, 1), true, false, false);
    ASSERT_TRUE(m_grid.IsCellSelectedAt(1, 1));
    ASSERT_FALSE(m_grid.IsCellSelectedAt(3, 3));
    CellDib dib(10, 10);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // The flag is either added or removed, never left alone, because the grid keeps its style
        // from the previous row.
        m_grid.ModifyItemWndStyle(row.bKeepSelection ? GBS_KEEP_SELECTION_VISIBLE : 0,
                                  row.bKeepSelection ? 0 : GBS_KEEP_SELECTION_VISIBLE, false);
        CExtGridCellString cell;
        cell.SetText("x");
        if (row.bReadOnly)
            cell.ModifyStyle(EGCS_READ_ONLY);
        for (int nIndex : row.vecSet)
        {
            cell.SetTextColorAt(nIndex, TextAttr(nIndex));
            cell.SetBackColorAt(nIndex, BackAttr(nIndex));
        }
        // Whether a cell is selected is read from the grid by position, not from the state flags,
        // so the row chooses between the selected (1, 1) and the unselected (3, 3).
        const LONG nPos = row.bSelected ? 1 : 3;
        const DWORD dwArea = GridHitFlagsFromAreaTypes(row.nColType, row.nRowType);
        // Text and background are asked with the same arguments, as one row describes a matching
        // pair.
        const COLORREF clrText =
            cell.GetTextColor(Grid(), dib.DC(), 0, 0, nPos, nPos, row.nColType, row.nRowType, dwArea, row.dwState);
        const COLORREF clrBack =
            cell.OnQueryBackColor(Grid(), dib.DC(), 0, 0, nPos, nPos, row.nColType, row.nRowType, dwArea, row.dwState);
        // COLORREF(-1) stands for no colour of the cell's own, and kNone leaves both at that. The
        // disabled case replaces the text colour alone.
        COLORREF clrTextExpected = COLORREF(-1), clrBackExpected = COLORREF(-1);
        if (row.nExpected >= 0)
        {
            clrTextExpected = TextAttr(row.nExpected);
            clrBackExpected = BackAttr(row.nExpected);
        }
        else if (row.nExpected == kHighlight)
        {
            clrTextExpected = GridColor(COLOR_HIGHLIGHTTEXT);
            clrBackExpected = GridColor(COLOR_HIGHLIGHT);
        }
        else if (row.nExpected == kDisabled)
            clrTextExpected = GridColor(COLOR_BTNSHADOW);
        EXPECT_EQ(clrText, clrTextExpected);
        EXPECT_EQ(clrBack, clrBackExpected);
    }
    // An invisible cell has no background of its own.
    CExtGridCellString cell;
    // Index 0 outranks the states, so this colour would be answered if the invisible style did not
    // suppress it.
    cell.SetBackColorAt(0, BackAttr(0));
    cell.ModifyStyleEx(EGCSEX_INVISIBLE);
    EXPECT_EQ(cell.OnQueryBackColor(Grid(), dib.DC(), 0, 0, 3, 3, 0, 0, 0x200, 0), COLORREF(-1));
}

// ---- measuring --------------------------------------------------------------------------------------------

const char kSampleText[] = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~";

// The platform's own measure of a single-line text in a font.
CSize PlatformTextSize(CDC& dc, HFONT hFont, const char* pszText)
{
    // The font is selected just for the measuring and put back afterwards, so the DC the cell
    // measures with stays as the test prepared it.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    // DT_CALCRECT draws nothing but grows this rectangle to the text's size. DT_NOPREFIX matters
    // because the sample contains an ampersand, which would otherwise be taken as a prefix mark
    // and not measured.
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(dc.GetSafeHdc(), pszText, -1, &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

TEST_F(CellPaintTest, ContentSizeAgainstThePlatformsMeasure)
{
    CellDib dib(10, 10);
    // The grid has no font of its own: its paint manager's normal font.
    ASSERT_EQ(m_grid.GetItemFont(), nullptr);
    HFONT hGridFont = static_cast<HFONT>(m_theme.m_FontNormal.GetSafeHandle());
    // The sample's height is the least height of a line: a cell without text still gets it, and a
    // shorter text is raised to it.
    const CSize sizeSample = PlatformTextSize(dib.DC(), hGridFont, kSampleText);
    ASSERT_GT(sizeSample.cy, 0);
    // An empty cell: the two text margins and the sample's height + 4.
    CExtGridCellString cellEmpty;
    EXPECT_EQ(cellEmpty.OnMeasureContent(Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, 0), CSize(2 + 2, sizeSample.cy + 4));
    // A text: its width + 4 and the margins.
    CExtGridCellString cellText;
    cellText.SetText("Leilao 123");
    const CSize sizeText = PlatformTextSize(dib.DC(), hGridFont, "Leilao 123");
    // Of the extra width, 4 belongs to the text and 4 to the two margins of 2. The height gains 4
    // and no margins.
    EXPECT_EQ(cellText.OnMeasureContent(Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, 0),
              CSize(sizeText.cx + 4 + 4, std::max(sizeText.cy, sizeSample.cy) + 4));
    // MeasureText answers the bare text size, without the 4 extra pixels and the margins that
    // OnMeasureContent adds.
    EXPECT_EQ(cellText.MeasureText(Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, CRect(), CRect(), CRect(), 0x200),
              CSize(sizeText.cx, std::max(sizeText.cy, sizeSample.cy)));
    // Sort and focus arrows add their widths.
    cellText.ModifyStyle(EGCS_SORT_ARROW | EGCS_FOCUS_ARROW_ROOM);
    // Measured as a top header cell (row type -1), where both arrows have a place. The 8 is the
    // text's 4 plus the margins' 4, then come 14 for the sort arrow and 12 for the focus arrow.
    EXPECT_EQ(cellText.OnMeasureContent(Grid(), dib.DC(), 0, 0, 1, 1, 0, -1, 0).cx, sizeText.cx + 8 + 14 + 12);
    // Without a grid: the DC's font, no margins, and every present button
    // (the spin pair counted once) at the scroll-bar width.
    HFONT hFont = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    HGDIOBJ hOld = dib.DC().SelectObject(hFont);
    const CSize sizeDCSample = PlatformTextSize(dib.DC(), hFont, kSampleText);
    CExtGridCellString cellButtons;
    cellButtons.ModifyStyle(EGCS_BUTTON_UPDOWN | EGCS_BUTTON_DROPDOWN);
    const int nButton = ::GetSystemMetrics(SM_CXVSCROLL);
    // Two buttons, not three: up and down share one width. The height is the button's or the text
    // line's, whichever is greater, and without a grid no margins are added.
    EXPECT_EQ(cellButtons.OnMeasureContent(nullptr, dib.DC(), 0, 0, 0, 0, 0, 0, 0),
              CSize(2 * nButton, std::max<LONG>(nButton, sizeDCSample.cy + 4)));
    // Printing shows no buttons.
    EXPECT_EQ(cellButtons.OnMeasureContent(nullptr, dib.DC(), 0, 0, 0, 0, 0, 0, EGCPF_PRINTER),
              CSize(0, sizeDCSample.cy + 4));
    // Puts the DC's former font back before the DC goes away.
    dib.DC().SelectObject(hOld);
}

// ---- painting ---------------------------------------------------------------------------------------------

TEST_F(CellPaintTest, OuterBackgroundThroughTheThemeWithoutHoverOnCorners)
{
    CellDib dib(100, 20);
    const CRect rc(0, 0, 100, 20);
    CExtGridCellString cell;
    // Without themed colours the theme is not asked and the grid paints.
    EXPECT_FALSE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rc, rc, rc, 0x101, 0x3));
    // An empty list shows that the theme was not even asked. The false answer alone could also
    // have come from a theme that declined.
    EXPECT_TRUE(m_theme.m_vecBackgrounds.empty());
    m_grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    EXPECT_TRUE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rc, rc, rc, 0x101, 0x3));
    EXPECT_TRUE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 0, 0, -1, -1, rc, rc, rc, 0x105, 0x3 | 0x40));
    // Inner cells and printing do not ask.
    EXPECT_FALSE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rc, rc, rc, 0x200, 0x3));
    EXPECT_FALSE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rc, rc, rc, 0x101, EGCPF_PRINTING));
    // Four calls were made since the colours were switched on, and two must have reached the
    // theme: the top header and the corner. The count is asserted because the next lines index the
    // vector.
    ASSERT_EQ(m_theme.m_vecBackgrounds.size(), 2u);
    // A reference into the vector, good until the next recorded call, which may move the elements.
    // It is not used after the declining call at the end.
    const CCellRecordingTheme::BackgroundCall& top = m_theme.m_vecBackgrounds[0];
    EXPECT_EQ(top.nColumn, 1);
    EXPECT_EQ(top.nRow, 0);
    EXPECT_EQ(top.pCaller, static_cast<CObject*>(&cell));
    EXPECT_EQ(top.pGrid, static_cast<CObject*>(&m_grid));
    EXPECT_EQ(top.dwArea, 0x101u);
    EXPECT_EQ(top.dwState, 0x3u);
    EXPECT_EQ(m_theme.m_vecBackgrounds[1].dwArea, 0x105u);
    // The corner was painted with 0x3 | 0x40, and the theme sees 0x40: the two hover bits are
    // removed for corners and the others passed on. The top header above kept its 0x3.
    EXPECT_EQ(m_theme.m_vecBackgrounds[1].dwState, 0x40u);
    // A declining theme leaves the background to the grid.
    m_theme.m_bDecline = true;
    EXPECT_FALSE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rc, rc, rc, 0x101, 0));
}

TEST_F(CellPaintTest, DragImageIsAFramedFace)
{
    CellDib dib(40, 20);
    const CRect rc(0, 0, 40, 20);
    CExtGridCellString cell;
    // Themed colours are not switched on here; the cell paints the drag image itself and reports
    // the background as done.
    EXPECT_TRUE(cell.PaintBackground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rc, rc, rc, 0x101, EGCPF_OUTER_DND));
    EXPECT_EQ(dib.At(0, 0), GridColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dib.At(39, 19), GridColor(COLOR_BTNSHADOW));
    // The frame is one pixel wide, light at the top left and dark at the bottom right, leaving 38
    // by 18 pixels of plain face.
    EXPECT_EQ(dib.Count(CRect(1, 1, 39, 19), GridColor(COLOR_BTNFACE)), 38 * 18);
}

TEST_F(CellPaintTest, ButtonsThroughTheThemeAndFlatInPrint)
{
    CExtGridCellString cell;
    const CRect rcCell(0, 0, 60, 20), rcButton(40, 0, 60, 20);
    {
        CellDib dib(60, 20);
        // Pressed, hovered and disabled at once, to see which of these the theme is told.
        cell.PaintButton(rcButton, CExtGridCell::BUTTON_DROPDOWN, true, true, false, false, Grid(), dib.DC(), 0, 0, 1,
                         1, 0, 0, rcCell, rcCell, rcCell, 0x200, 0x43);
        ASSERT_EQ(m_theme.m_vecButtons.size(), 1u);
        const CCellRecordingTheme::ButtonCall& call = m_theme.m_vecButtons[0];
        EXPECT_EQ(call.rc, rcButton);
        EXPECT_EQ(call.nKind, 1);
        EXPECT_FALSE(call.bPushed); // a disabled button is never pressed
        EXPECT_TRUE(call.bHover);
        EXPECT_FALSE(call.bReserved);
        EXPECT_FALSE(call.bEnabled);
        EXPECT_EQ(call.clrFace, GridColor(COLOR_BTNFACE));
        EXPECT_EQ(call.clrLight, GridColor(COLOR_BTNHIGHLIGHT));
        // The dark edge is not the plain shadow colour but one derived from it, so the test
        // computes it with the same call.
        EXPECT_EQ(call.clrDark, CExtPaintManager::AdjustColorHLS(GridColor(COLOR_BTNSHADOW), 0.0, 0.35, 0.0));
        EXPECT_EQ(call.clrBk, GridColor(COLOR_WINDOW));
        EXPECT_EQ(call.clrGlyph, GridColor(COLOR_BTNTEXT));
        EXPECT_EQ(call.dwFlags, 0x43u);
        EXPECT_EQ(call.pGrid, static_cast<CObject*>(&m_grid));
    }
    // Emptied so that the check at the end of the test proves that no print call below reached the
    // theme.
    m_theme.m_vecButtons.clear();
    struct Row
    {
        const char* pszName;
        bool bPressed, bEnabled;
        // Each row uses another print flag, so printing, the printer and the preview are all shown
        // to select the flat rendering.
        DWORD dwState;
    } rows[] = {
        {"normal", false, true, EGCPF_PRINTING},
        {"pressed", true, true, EGCPF_PRINTER},
        {"disabled", true, false, EGCPF_PRINT_PREVIEW},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        CellDib dib(60, 20);
        cell.PaintButton(rcButton, CExtGridCell::BUTTON_ELLIPSIS, row.bPressed, false, false, row.bEnabled, Grid(),
                         dib.DC(), 0, 0, 1, 1, 0, 0, rcCell, rcCell, rcCell, 0x200, row.dwState);
        // A press counts only on an enabled button. The "disabled" row passes pressed as true and
        // still expects the raised look.
        const bool bSunken = row.bPressed && row.bEnabled;
        // Sunken and raised differ by swapping the light and the dark edge. The face already
        // starts one pixel inside.
        EXPECT_EQ(dib.At(40, 0), GridColor(bSunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(dib.At(59, 19), GridColor(bSunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        EXPECT_EQ(dib.At(41, 1), GridColor(COLOR_BTNFACE));
        // The 40 pixels to the left of the button belong to the rest of the cell and must stay
        // untouched.
        EXPECT_EQ(dib.Count(CRect(0, 0, 40, 20), kCellPrefill), 40 * 20);
        // The dots: in the text colour, or embossed when disabled.
        const CRect rcInside(42, 2, 58, 18);
        if (row.bEnabled)
            EXPECT_GT(dib.Count(rcInside, GridColor(COLOR_BTNTEXT)), 0);
        else
        {
            EXPECT_EQ(dib.Count(rcInside, GridColor(COLOR_BTNTEXT)), 0);
            EXPECT_GT(dib.Count(rcInside, GridColor(COLOR_BTNSHADOW)), 0);
            EXPECT_GT(dib.Count(rcInside, GridColor(COLOR_BTNHIGHLIGHT)), 0);
        }
    }
    // Printing without buttons paints none; the theme is never asked in print.
    CellDib dib(60, 20);
    // With EGCPF_NO_BUTTONS the call must leave the whole cell as it was, not just skip the glyph.
    cell.PaintButton(rcButton, CExtGridCell::BUTTON_UP, false, false, false, true, Grid(), dib.DC(), 0, 0, 1, 1, 0, 0,
                     rcCell, rcCell, rcCell, 0x200, EGCPF_PRINTING | EGCPF_NO_BUTTONS);
    EXPECT_EQ(dib.Count(rcCell, kCellPrefill), 60 * 20);
    EXPECT_TRUE(m_theme.m_vecButtons.empty());
}

TEST_F(CellPaintTest, SortArrowThroughTheThemeElseTheGlyphs)
{
    const CRect rcCell(0, 0, 100, 20), rcArrow(86, 3, 100, 17);
    CExtGridCellString cell;
    // The descending style is what makes the recorded bAscending false further down.
    cell.ModifyStyle(EGCS_SORT_ARROW | EGCS_SORT_DESCENDING);
    m_grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    {
        CellDib dib(100, 20);
        // A row header cell (left outer column), the second glyph.
        cell.PaintSortArrow(rcArrow, Grid(), dib.DC(), 0, 0, 0, 2, -1, 0, rcCell, rcCell, rcCell, 0x104, 0);
        ASSERT_EQ(m_theme.m_vecSortArrows.size(), 1u);
        EXPECT_EQ(m_theme.m_vecSortArrows[0].rc, rcArrow);
        // In a left row header the arrow is reported as turned, as that header sorts along the
        // other axis than a column header.
        EXPECT_TRUE(m_theme.m_vecSortArrows[0].bTurned);
        EXPECT_FALSE(m_theme.m_vecSortArrows[0].bAscending);
    }
    m_theme.m_bDecline = true;
    {
        // The glyph: inside the arrow's rectangle, in the grid's 3-D colours.
        CellDib dib(100, 20);
        // Now a top header cell and a theme that says no, so the cell has to draw its own glyph.
        cell.PaintSortArrow(rcArrow, Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, rcCell, 0x101, 0);
        EXPECT_GT(dib.Count(rcArrow, kCellPrefill, false), 0);
        // As many changed pixels in the whole cell as in the arrow's rectangle means that nothing
        // was drawn outside it.
        EXPECT_EQ(dib.Count(rcCell, kCellPrefill, false), dib.Count(rcArrow, kCellPrefill, false));
        EXPECT_GT(dib.Count(rcArrow, GridColor(COLOR_BTNSHADOW)) + dib.Count(rcArrow, GridColor(COLOR_BTNHIGHLIGHT)),
                  0);
    }
    struct Row
    {
        const char* pszName;
        DWORD dwState, dwStyleEx;
        INT nColType, nRowType;
    } rows[] = {
        {"no glyph asked", EGCPF_NO_SORT_ARROW, 0, 0, -1},
        {"print", EGCPF_PRINTER, 0, 0, -1},
        {"drag image", EGCPF_OUTER_DND, 0, 0, -1},
        {"inner cell", 0, 0, 0, 0},
        {"no sort arrow in outer areas", 0, EGCSEX_NO_SORT_ARROW_OUTER, 0, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        // The theme still declines in these rows and draws nothing itself, so the recorded calls,
        // not just the pixels, have to show whether it was asked.
        m_theme.m_vecSortArrows.clear();
        CExtGridCellString other;
        other.ModifyStyle(EGCS_SORT_ARROW);
        other.ModifyStyleEx(row.dwStyleEx);
        CellDib dib(100, 20);
        other.PaintSortArrow(rcArrow, Grid(), dib.DC(), 0, 0, 1, 0, row.nColType, row.nRowType, rcCell, rcCell, rcCell,
                             GridHitFlagsFromAreaTypes(row.nColType, row.nRowType), row.dwState);
        EXPECT_EQ(dib.Count(rcCell, kCellPrefill), 100 * 20);
        // For EGCPF_NO_SORT_ARROW the test pins only that nothing is drawn; it leaves open whether
        // the theme is asked.
        if (row.dwState != EGCPF_NO_SORT_ARROW)
        {
            EXPECT_TRUE(m_theme.m_vecSortArrows.empty());
        }
    }
}

TEST_F(CellPaintTest, PrintedCheckMarksAreTheFrameControls)
{
    struct Row
    {
        const char* pszName;
        DWORD dwStyle, dwStyleEx;
        bool bEnabled;
        // The state bits handed to DrawFrameControl: 0x400 is checked, 0x4 a radio button, 0x8 a
        // three-state box and 0x100 inactive. An empty cell gives 0x408, a checked three-state
        // box, even when its style says radio.
        UINT nState;
    } rows[] = {
        {"unchecked", EGCS_CHK_CHECK, 0, true, 0},
        {"checked", EGCS_CHK_CHECK | EGCS_CHECKED, 0, true, 0x400},
        {"mixed kind", EGCS_CHK_INDETERMINATE, 0, true, 0x408},
        {"empty shows mixed", EGCS_CHK_CHECK | EGCS_CHECKED, EGCSEX_EMPTY, true, 0x408},
        {"disabled checked", EGCS_CHK_CHECK | EGCS_CHECKED, 0, false, 0x500},
        {"radio checked", EGCS_CHK_RADIO | EGCS_CHECKED, 0, true, 0x404},
        {"radio", EGCS_CHK_RADIO, 0, true, 0x4},
        {"empty radio is a mixed box", EGCS_CHK_RADIO | EGCS_CHECKED, EGCSEX_EMPTY, true, 0x408},
    };
    const CRect rcCell(0, 0, 60, 30), rcCheck(2, 0, 40, 30);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridCellString cell;
        cell.ModifyStyle(row.dwStyle);
        cell.ModifyStyleEx(row.dwStyleEx);
        // One picture by the cell, one by the platform. Comparing the two needs no fixed pixel
        // values, which change with the system's look.
        CellDib dib(60, 30), reference(60, 30);
        const CSize sizeBox = cell.MeasureCheck(false, false, row.bEnabled, Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rcCell,
                                                rcCell, rcCell, 0x200, EGCPF_PRINTER);
        // With an empty box both pictures would stay blank and match, so a size of zero has to
        // fail here.
        ASSERT_GT(sizeBox.cx, 0);
        cell.PaintCheck(rcCheck, false, false, row.bEnabled, Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rcCell, rcCell, rcCell,
                        0x200, EGCPF_PRINTER);
        // Left and vertically centred in the check rectangle.
        const int nTop = ::MulDiv(30 - sizeBox.cy, 1, 2);
        // MulDiv rounds halves up where integer division cuts: a 13-pixel box in 30 leaves 17, so
        // the top is 9 and not 8. The reference must round the same way to match pixel for pixel.
        CRect rcBox(2, nTop, 2 + sizeBox.cx, nTop + sizeBox.cy);
        reference.DC().SetBkMode(TRANSPARENT);
        reference.DC().DrawFrameControl(&rcBox, DFC_BUTTON, row.nState | DFCS_FLAT);
        EXPECT_EQ(dib.Differences(reference), 0);
    }
}

TEST_F(CellPaintTest, TextAgainstDrawTextOnScreenAndInPrint)
{
    CExtGridCellString cell;
    cell.SetText("Leilao eletronico de teste");
    cell.ModifyStyle(EGCS_TEXT_ELLIPSIS);
    // 48 pixels are far too few for 26 characters, so the ellipsis and the clipping make a visible
    // difference between the two rows.
    const CRect rcCell(0, 0, 120, 20), rcText(2, 0, 50, 20);
    HFONT hFont = static_cast<HFONT>(m_theme.m_FontNormal.GetSafeHandle());
    const struct
    {
        DWORD dwState;
        // On screen the text is cut with an ellipsis. In print the same cell drops the ellipsis
        // and is not clipped, so the text runs on past its rectangle.
        UINT nFormat;
    } rows[] = {
        {0, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS},
        {EGCPF_PRINTING, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.dwState);
        CellDib dib(120, 20), reference(120, 20);
        // PaintText draws with the colour and background mode it finds in the DC, so both DCs are
        // prepared alike.
        dib.DC().SetBkMode(TRANSPARENT);
        dib.DC().SetTextColor(RGB(0, 0, 128));
        cell.PaintText(rcText, Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rcCell, rcCell, rcCell, 0x200, row.dwState);
        reference.DC().SetBkMode(TRANSPARENT);
        reference.DC().SetTextColor(RGB(0, 0, 128));
        HGDIOBJ hOld = ::SelectObject(reference.DC().GetSafeHdc(), hFont);
        // A copy, because DrawTextA takes a non-const rectangle.
        RECT rc = rcText;
        ::DrawTextA(reference.DC().GetSafeHdc(), "Leilao eletronico de teste", -1, &rc, row.nFormat);
        ::SelectObject(reference.DC().GetSafeHdc(), hOld);
        EXPECT_EQ(dib.Differences(reference), 0);
        // Guards against two blank pictures, which would also count as equal.
        EXPECT_GT(dib.Count(rcCell, kCellPrefill, false), 0);
    }
}

TEST_F(CellPaintTest, InvisibleCellPaintsNoForeground)
{
    const CRect rcCell(0, 0, 100, 20);
    CExtGridCellString cell;
    cell.SetText("texto");
    cell.ModifyStyle(EGCS_CHK_CHECK | EGCS_CHECKED | EGCS_SORT_ARROW);
    {
        // The same call on the visible cell must leave marks; without this the blank result below
        // would prove nothing about the invisible style.
        CellDib dib(100, 20);
        cell.PaintForeground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, rcCell, 0x101, EGCPF_PRINTER);
        EXPECT_GT(dib.Count(rcCell, kCellPrefill, false), 0);
    }
    cell.ModifyStyleEx(EGCSEX_INVISIBLE);
    CellDib dib(100, 20);
    cell.PaintForeground(Grid(), dib.DC(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, rcCell, 0x101, EGCPF_PRINTER);
    EXPECT_EQ(dib.Count(rcCell, kCellPrefill), 100 * 20);
}

TEST_F(CellPaintTest, ForegroundInPrintIsTheFrameControlAndTheText)
{
    // A checked check box at the left, then the text, in print rendering:
    // the platform's DrawFrameControl and DrawTextA in the same places.
    const CRect rcCell(0, 0, 120, 20);
    CExtGridCellString cell;
    cell.SetText("Lance 42");
    cell.ModifyStyle(EGCS_CHK_CHECK | EGCS_CHECKED | EGCS_TEXT_ELLIPSIS);
    CellDib dib(120, 20), reference(120, 20);
    // Both DCs get the same mode and text colour before anything is drawn, so a difference can
    // come only from the drawing itself.
    for (CellDib* pDib : {&dib, &reference})
    {
        pDib->DC().SetBkMode(TRANSPARENT);
        pDib->DC().SetTextColor(RGB(0, 0, 128));
    }
    cell.PaintForeground(Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rcCell, rcCell, rcCell, 0x200, EGCPF_PRINTER);
    // The box size is asked from the cell, as it may vary with the system, and the reference
    // positions are worked out from it.
    const CSize sizeBox = cell.MeasureCheck(false, false, true, Grid(), dib.DC(), 0, 0, 1, 1, 0, 0, rcCell, rcCell,
                                            rcCell, 0x200, EGCPF_PRINTER);
    // The box 2 pixels in, centred down; the text 3 pixels after the box
    // plus its margin of 2.
    const int nTop = (20 - sizeBox.cy) / 2;
    CRect rcBox(2, nTop, 2 + sizeBox.cx, nTop + sizeBox.cy);
    reference.DC().DrawFrameControl(&rcBox, DFC_BUTTON, DFCS_CHECKED | DFCS_FLAT);
    HGDIOBJ hOld = ::SelectObject(reference.DC().GetSafeHdc(), m_theme.m_FontNormal.GetSafeHandle());
    // With a 13-pixel box the text starts at 2 + 13 + 3 + 2 = 20, the same place the layout table
    // expects. The right edge is the cell's 120 less the margin of 2.
    RECT rcText = {2 + sizeBox.cx + 3 + 2, 0, 118, 20};
    ::DrawTextA(reference.DC().GetSafeHdc(), "Lance 42", -1, &rcText,
                DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    ::SelectObject(reference.DC().GetSafeHdc(), hOld);
    EXPECT_EQ(dib.Differences(reference), 0);
}

TEST_F(CellPaintTest, FocusArrowGlyphBesideTheFocusedRow)
{
    // A row header cell of the left outer column: the arrow in the strip at
    // its right edge while its row holds the focus, in the cell's text
    // colour; nothing in the strip for another row.
    const CRect rcCell(0, 0, 60, 20), rcStrip(48, 0, 60, 20);
    CExtGridCellString cell;
    cell.ModifyStyle(EGCS_FOCUS_ARROW_FOCUSED);
    // A colour set by the test and found nowhere else in the picture, so the arrow's pixels can be
    // counted exactly.
    cell.SetTextColorAt(1, RGB(200, 0, 0));
    m_grid.SetFocusCell(CPoint(1, 2), false, false);
    {
        CellDib dib(60, 20);
        cell.PaintForeground(Grid(), dib.DC(), 0, 2, 0, 2, -1, 0, rcCell, rcCell, rcCell, 0x104, 0);
        EXPECT_GT(dib.Count(rcStrip, RGB(200, 0, 0)), 0);
        // Arrow colour and prefill together must account for the strip's 240 pixels, so neither a
        // background nor blended edge pixels are allowed.
        EXPECT_EQ(dib.Count(rcStrip, RGB(200, 0, 0)) + dib.Count(rcStrip, kCellPrefill), 12 * 20);
        EXPECT_EQ(dib.Count(CRect(0, 0, 48, 20), kCellPrefill), 48 * 20);
    }
    CellDib dib(60, 20);
    // The same call for row 3 while the focus is in row 2. Nothing may be drawn, although the
    // style still asks for the arrow.
    cell.PaintForeground(Grid(), dib.DC(), 0, 3, 0, 3, -1, 0, rcCell, rcCell, rcCell, 0x104, 0);
    EXPECT_EQ(dib.Count(rcCell, kCellPrefill), 60 * 20);
}

TEST_F(CellPaintTest, MeasuringInADCDropsAGridWithoutAWindow)
{
    // Measured with a grid, the text margins count; a grid object without
    // its window is measured as no grid (no margins, the DC's font).
    CellDib dib(10, 10);
    // Selects the font the grid itself would use, so the two measurements differ by the margins
    // alone and not by the font.
    HGDIOBJ hOld = dib.DC().SelectObject(m_theme.m_FontNormal.GetSafeHandle());
    CExtGridCellString cell;
    cell.SetText("Pregao");
    const CSize sizeWithGrid = cell.MeasureCellInDC(Grid(), dib.DC(), 0);
    // Constructed but never created as a window, which is the state under test. Measuring with it
    // must equal measuring with a null grid.
    CTestHookGridWnd gridWithoutWindow;
    const CSize sizeWithout = cell.MeasureCellInDC(&gridWithoutWindow, dib.DC(), 0);
    EXPECT_EQ(sizeWithout, cell.MeasureCellInDC(nullptr, dib.DC(), 0));
    // The difference is the two text margins of 2 pixels. They widen the cell but do not make it
    // taller, so the heights agree.
    EXPECT_EQ(sizeWithGrid.cx, sizeWithout.cx + 4);
    EXPECT_EQ(sizeWithGrid.cy, sizeWithout.cy);
    // The font belongs to the theme and the DC to the DIB, so the font is taken out of the DC
    // before the DIB goes away.
    dib.DC().SelectObject(hOld);
}
} // namespace
