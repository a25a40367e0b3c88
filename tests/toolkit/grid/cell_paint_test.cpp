// The root cell painted and measured in a real grid base window: the part
// layout as one table, the colour choice by state, the content size against
// the platform's own text measuring, and pixels on DIBs: the theme's outer
// background, buttons and sort arrows as a recording paint manager sees
// them, the flat faces when it declines, print rendering against
// DrawFrameControl and DrawTextA, the drag image, invisible and empty cells.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/grid/test_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"

#include <vector>

namespace {

using test_support::TestWindow;

const COLORREF kCellPrefill = RGB(1, 2, 3);

// A 32-bit top-down DIB section with a DC over it.
class CellDib
{
public:
    CellDib(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = ::CreateCompatibleDC(nullptr);
        m_hbm = ::CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hdc, m_hbm);
        m_dc.Attach(m_hdc);
        m_dc.FillSolidRect(0, 0, cx, cy, kCellPrefill);
    }
    ~CellDib()
    {
        m_dc.Detach();
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hbm);
        ::DeleteDC(m_hdc);
    }
    CellDib(const CellDib&) = delete;
    CellDib& operator=(const CellDib&) = delete;

    CDC& DC() { return m_dc; }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const BYTE* p = m_pBits + (static_cast<size_t>(y) * m_cx + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }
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
    BYTE* m_pBits = nullptr;
    CDC m_dc;
};

// A Luna-Blue paint manager that records the grid painters a cell asks for
// and can decline them.
class CCellRecordingTheme : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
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
    bool m_bDecline = false;
    std::vector<BackgroundCall> m_vecBackgrounds;
    std::vector<ButtonCall> m_vecButtons;
    std::vector<SortCall> m_vecSortArrows;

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
    void SetUp() override
    {
        ASSERT_TRUE(
            m_grid.CreateIn(m_parent, CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, 400, 300));
        m_grid.SetDefaultColumnWidth(100, false);
        m_grid.SetDefaultRowHeight(20, false);
        m_grid.SetInnerColumnCount(5, false);
        m_grid.SetInnerRowCount(5, false);
        m_grid.RecalcScrollLayout();
        m_grid.m_pPaintManager = &m_theme;
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd() != nullptr)
            m_grid.DestroyWindow();
    }
    CExtGridWnd* Grid() { return CellGridOf(&m_grid); }
    COLORREF GridColor(int nIndex) { return m_grid.GetGridColor(nIndex); }

    TestWindow m_parent{600, 500};
    CTestGridWnd m_grid;
    CCellRecordingTheme m_theme;
};

CString FormatRect(const RECT& rc)
{
    CString str;
    str.Format("{%ld,%ld,%ld,%ld}", rc.left, rc.top, rc.right, rc.bottom);
    return str;
}

// ---- the part layout ------------------------------------------------------------------------------------

TEST_F(CellPaintTest, PartLayoutTable)
{
    const RECT E = {0, 0, 0, 0};
    struct Row
    {
        const char* pszName;
        DWORD dwStyle, dwStyleEx, dwGridStyle;
        const char* pszText;
        INT nColType, nRowType;
        RECT rcCell;
        SIZE sizeIcon, sizeCheck, sizeSort, sizeFocus;
        INT nUpDown, nDropDown, nEllipsis;
        // The expected parts.
        RECT rcText, rcIcon, rcCheck, rcSort, rcFocus, rcUp, rcDown, rcDropDown, rcEllipsis;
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
    m_grid.SetFocusCell(CPoint(2, 3), false, false);
    CellDib dib(10, 10);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        m_grid.ModifyItemWndStyle(row.dwGridStyle, GBS_GRID_LINES_H | GBS_GRID_LINES_V, false);
        CExtGridCellString cell;
        cell.SetText(row.pszText);
        cell.ModifyStyle(row.dwStyle);
        // The focused cell is (2, 3): the rows name its column and row.
        const LONG nColNo = 2, nRowNo = 3;
        const DWORD dwArea = GridHitFlagsFromAreaTypes(row.nColType, row.nRowType);
        RECT rcRest = row.rcCell;
        RECT rcContent, rcText, rcFocus, rcIcon, rcCheck, rcSort, rcUp, rcDown, rcDropDown, rcEllipsis;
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
            EXPECT_EQ(FormatRect(rcContent), FormatRect(CRect(row.rcText.left - 1, row.rcText.top + 1,
                                                              row.rcText.right + 1, row.rcText.bottom - 1)));
    }
}
} // namespace
