// The gallery page of the grid base window, gallery_grid_base.png: real
// grid windows printed through WM_PRINT, a row in the base theme and a row in
// Luna-Blue with themed colours: outer areas on all four sides with frozen
// strips, the scroll-aware 3D corners scrolled and not, each focus unit, a
// selection with and without the focus, hover marks on a row and a column,
// and the grid lines of the empty area; then a grid window with a block
// being moved over it, the drop outline around where it would land; then a
// grid window hovered over a cut text, its content-expand popup open and
// the hover marks of its row and column, and one with a column being
// resized, the tracking line where the divider would go; last a tree grid
// window of three levels, collapsed and expanded nodes, a hidden branch and
// a sorted level.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_base_wnd.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {

namespace {

const int kGridsMargin = 16;
const int kGridWidth = 230;
const int kGridHeight = 150;
const int kGridsPerRow = 5;

// A grid that writes each cell's position, holds the focus when told to and
// answers the empty area's lines when told to; its bars take no room (the
// print shows the client area only), scrolling still works.
class CGalleryGridWnd : public CExtGridBaseWnd
{
public:
    bool m_bFocused = false;
    bool m_bEmptyLines = false;

    CGalleryGridWnd() { m_wScrollWndFlags |= HideScrollBars; }

    bool IsFocusWithin() const override { return m_bFocused; }
    void QueryEmptyAreaGridLines(bool& b1, bool& b2, bool& b3, bool& b4, bool& b5, bool& b6, int& nWidth,
                                 int& nHeight) override
    {
        b1 = b2 = b3 = b4 = b5 = b6 = m_bEmptyLines;
        nWidth = m_bEmptyLines ? GetDefaultColumnWidth() : 0;
        nHeight = m_bEmptyLines ? GetDefaultRowHeight() : 0;
    }
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override
    {
        CExtGridBaseWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                                   dwMarks);
        std::string str;
        const int nColumnType = AreaColumnType(dwAreaCode);
        const int nRowType = AreaRowType(dwAreaCode);
        if (nColumnType != 0 && nRowType != 0)
            return;
        if (nRowType != 0)
            str = Format("C%d", nColumn + 1);
        else if (nColumnType != 0)
            str = Format("%d", nRow + 1);
        else
            str = Format("%d,%d", nColumn + 1, nRow + 1);
        RECT rc = rcCell;
        ::DrawTextA(dc.GetSafeHdc(), str.c_str(), static_cast<int>(str.size()), &rc,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
};

// A grid window with texts in its cells, shown while a block of cells is
// dragged over it: the drop state as its drop target's drag-over leaves it.
class CGalleryDropGridWnd : public CExtGridWnd
{
public:
    CGalleryDropGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
    void ShowDropOver(const CExtGridRangeSet& rangesDragged, CPoint ptDataOrigin, CPoint ptDrop)
    {
        m_rangesDropTarget = rangesDragged;
        m_arrDragState[DS_DATA_ORIGIN_COLUMN] = ptDataOrigin.x;
        m_arrDragState[DS_DATA_ORIGIN_ROW] = ptDataOrigin.y;
        m_nDropColumn = ptDrop.x;
        m_nDropRow = ptDrop.y;
    }
};

// A grid window of texts whose hover and content expansion are set as the
// pointer over a point would set them, and whose resize tracking line can be
// drawn into any surface.
class CGalleryHoverGridWnd : public CExtGridWnd
{
public:
    CGalleryHoverGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
    // Hovers the cell under the client point and opens its content
    // expansion as the hover's timer would; the popup's rectangle in client
    // coordinates (empty when the cell shows none), the popup closed again.
    CRect HoverAndExpand(CPoint ptClient, CExtGridHitTestInfo& hit)
    {
        hit = CExtGridHitTestInfo(ptClient);
        HitTest(hit);
        GetHoverInfo() = hit;
        ScheduleContentExpand(hit, 0);
        CRect rc;
        if (m_wndContentExpand.IsShown())
        {
            rc = m_wndContentExpand.GetWindowRectangle();
            ScreenToClient(&rc);
        }
        if (m_wndContentExpand.GetSafeHwnd() != nullptr)
            m_wndContentExpand.Dismiss();
        return rc;
    }
    // The expanded content as the popup paints it, into rcItem of dc.
    void PaintExpanded(CDC& dc, const CRect& rcItem, const CExtGridHitTestInfo& hit)
    {
        if (const CExtGridCell* pCell = GetCellAtHit(hit))
            pCell->PaintExpandedContent(dc, rcItem, this, hit, m_wndContentExpand, m_nContentExpandParam);
    }
    // The tracking line of a column whose right divider is dragged to x.
    CRect ColumnTrackingLine(int x)
    {
        const int nMode = m_nTrackingMode;
        m_nTrackingMode = 8;
        const CRect rc = CalcTrackingBounds(x);
        m_nTrackingMode = nMode;
        return rc;
    }
};

struct GridCase
{
    const char* pszLabel;
    DWORD dwStyle;
    DWORD dwStyleEx;
    int nOuter;  // outer items on each side
    int nFrozen; // frozen items on each side
    int nColumns, nRows;
    CPoint ptScroll;
    CPoint ptFocus;
    CRect rcSelection; // left below 0: none
    bool bFocused;
    DWORD dwHoverArea; // 0: no hover
    CPoint ptHover;
    bool bEmptyLines;
};

const DWORD kPixels = CExtScrollItemWnd::SIWS_H_PIXELS | CExtScrollItemWnd::SIWS_V_PIXELS;
const DWORD kItems = CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS;
const DWORD kLines = GBS_GRID_LINES_H | GBS_GRID_LINES_V;
const DWORD kCorners3D = GBX_3D_CORNERS | GBX_3D_CORNERS_SCROLL_AWARE;
const DWORD kHoverAll = GBX_HOVER_INNER | GBX_HOVER_OUTER | GBX_HOVER_CELL_INNER | GBX_HOVER_CELL_OUTER |
                        GBX_HOVER_ROW_INNER | GBX_HOVER_ROW_HEADER | GBX_HOVER_COLUMN_INNER | GBX_HOVER_COLUMN_HEADER;
const DWORD kFocusMarks = GBX_FOCUS_COLUMN_HEADER | GBX_FOCUS_ROW_HEADER;

const GridCase g_gridCases[] = {
    {"outer areas on four sides, frozen strips",
     kItems | kLines,
     0,
     1,
     1,
     8,
     12,
     {1, 2},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0,
     {0, 0},
     false},
    {"3D scroll-aware corners",
     kPixels | kLines,
     kCorners3D,
     1,
     0,
     8,
     12,
     {0, 0},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0,
     {0, 0},
     false},
    {"3D scroll-aware corners, scrolled",
     kPixels | kLines,
     kCorners3D,
     1,
     0,
     8,
     12,
     {40, 30},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0,
     {0, 0},
     false},
    {"focus unit: cells",
     kItems | kLines | GBS_FOCUS_UNIT_CELLS,
     kFocusMarks,
     1,
     0,
     6,
     10,
     {0, 0},
     {1, 2},
     {-1, -1, -1, -1},
     true,
     0,
     {0, 0},
     false},
    {"focus unit: rows",
     kItems | kLines | GBS_FOCUS_UNIT_ROWS,
     kFocusMarks,
     1,
     0,
     6,
     10,
     {0, 0},
     {1, 2},
     {-1, -1, -1, -1},
     true,
     0,
     {0, 0},
     false},
    {"focus unit: columns",
     kItems | kLines | GBS_FOCUS_UNIT_COLUMNS,
     kFocusMarks,
     1,
     0,
     6,
     10,
     {0, 0},
     {1, 2},
     {-1, -1, -1, -1},
     true,
     0,
     {0, 0},
     false},
    {"selection with the focus",
     kItems | kLines | GBS_FOCUS_UNIT_CELLS,
     GBX_SELECTED_COLUMN_HEADER | GBX_SELECTED_ROW_HEADER,
     1,
     0,
     6,
     10,
     {0, 0},
     {2, 3},
     {1, 1, 2, 3},
     true,
     0,
     {0, 0},
     false},
    {"selection without the focus, kept visible",
     kItems | kLines | GBS_FOCUS_UNIT_CELLS | GBS_KEEP_SELECTION_VISIBLE,
     GBX_SELECTED_COLUMN_HEADER | GBX_SELECTED_ROW_HEADER,
     1,
     0,
     6,
     10,
     {0, 0},
     {2, 3},
     {1, 1, 2, 3},
     false,
     0,
     {0, 0},
     false},
    {"hover on a row (its header)",
     kItems | kLines,
     kHoverAll,
     1,
     0,
     6,
     10,
     {0, 0},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0x104,
     {0, 2},
     false},
    {"hover on a column (a cell)",
     kItems | kLines,
     kHoverAll & ~GBX_HOVER_ROW_INNER,
     1,
     0,
     6,
     10,
     {0, 0},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0x200,
     {1, 3},
     false},
    {"grid lines of the empty area",
     kItems | kLines,
     0,
     1,
     0,
     2,
     3,
     {0, 0},
     {-1, -1},
     {-1, -1, -1, -1},
     false,
     0,
     {0, 0},
     true},
};
const int kGridCaseCount = static_cast<int>(sizeof g_gridCases / sizeof g_gridCases[0]);

bool MakeGrid(CGalleryGridWnd& grid, CWnd& host, const GridCase& c, int nId)
{
    if (!grid.Create(&host, CRect(0, 0, kGridWidth, kGridHeight), nId, c.dwStyle, WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(c.dwStyleEx, 0, false);
    grid.SetDefaultColumnWidth(44, false);
    grid.SetDefaultRowHeight(18, false);
    grid.SetInnerColumnCount(c.nColumns, false);
    grid.SetInnerRowCount(c.nRows, false);
    grid.SetTopOuterRowCount(c.nOuter, false);
    grid.SetLeftOuterColumnCount(c.nOuter, false);
    if (c.nFrozen > 0)
    {
        grid.SetRightOuterColumnCount(c.nOuter, false);
        grid.SetBottomOuterRowCount(c.nOuter, false);
        for (int i = 0; i < c.nOuter; ++i)
        {
            grid.SetOuterColumnWidth(true, i, 30);
            grid.SetOuterColumnWidth(false, i, 30);
        }
        grid.SetFrozenLeftColumnCount(c.nFrozen, false);
        grid.SetFrozenRightColumnCount(c.nFrozen, false);
        grid.SetFrozenTopRowCount(c.nFrozen, false);
        grid.SetFrozenBottomRowCount(c.nFrozen, false);
    }
    else
        grid.SetOuterColumnWidth(true, 0, 30);
    grid.RecalcScrollLayout();
    grid.ScrollToPosition(c.ptScroll);
    grid.SetFocusCell(c.ptFocus, false, false, false, false);
    if (c.rcSelection.left >= 0)
        grid.SelectRange(c.rcSelection, true, false, false);
    grid.m_bFocused = c.bFocused;
    grid.m_bEmptyLines = c.bEmptyLines;
    if (c.dwHoverArea != 0)
    {
        CExtGridHitTestInfo& hover = grid.GetHoverInfo();
        hover.m_dwAreaFlags = c.dwHoverArea;
        hover.m_nColNo = c.ptHover.x;
        hover.m_nRowNo = c.ptHover.y;
    }
    return true;
}

// An L-shaped block of two ranges, (1, 1)-(2, 1) and (1, 2), dragged by
// its cell (1, 1) onto (3, 3): the outline runs around the moved union.
bool MakeDropGrid(CGalleryDropGridWnd& grid, CWnd& host, DWORD dwThemed, int nId)
{
    if (!grid.Create(&host, CRect(0, 0, kGridWidth, kGridHeight), nId,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(dwThemed, 0, false);
    grid.SetDefaultColumnWidth(44, false);
    grid.SetDefaultRowHeight(18, false);
    grid.InsertColumns(0, 5, false);
    grid.InsertRows(0, 7, false);
    grid.SetTopOuterRowCount(1, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, 30);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
        {
            if (CExtGridCell* pCell = grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString)))
                pCell->SetText(CString(Format("%c%d", 'a' + c, r + 1).c_str()));
        }
    grid.RecalcScrollLayout();
    CExtGridRangeSet ranges;
    ranges.AddRect(CRect(1, 1, 2, 1));
    ranges.AddRect(CRect(1, 2, 1, 2));
    grid.SetSelectionRangeSet(ranges, false);
    grid.ShowDropOver(ranges, CPoint(1, 1), CPoint(3, 3));
    return true;
}

bool MakeHoverGrid(CGalleryHoverGridWnd& grid, CWnd& host, DWORD dwThemed, int nId)
{
    static const char* const kHeaders[] = {"Item", "Descri\xE7\xE3o", "Un", "Qtd"};
    if (!grid.Create(&host, CRect(0, 0, kGridWidth, kGridHeight), nId,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS | kLines,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(dwThemed | GBX_HOVER_INNER | GBX_HOVER_OUTER | GBX_HOVER_ROW_HEADER |
                                  GBX_HOVER_COLUMN_HEADER | GBX_HOVER_CELL_INNER,
                              0, false);
    grid.SetDefaultColumnWidth(44, false);
    grid.SetDefaultRowHeight(18, false);
    grid.InsertColumns(0, 4, false);
    grid.InsertRows(0, 7, false);
    grid.SetTopOuterRowCount(1, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, 24);
    grid.SetItemExtent(true, 1, 70);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c)
        {
            const std::string str = c == 1 ? (r == 2 ? "Cadeira com bra\xE7os" : Format("Papel A4 %d", r + 1))
                                           : (c == 0 ? Format("%d", r + 1) : (c == 2 ? "cx" : Format("%d", 10 * r)));
            if (CExtGridCell* pCell = grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString)))
                pCell->SetText(CString(str.c_str()));
        }
    for (int c = 0; c < 4; ++c)
        if (CExtGridCell* pCell = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellString)))
            pCell->SetText(CString(kHeaders[c]));
    grid.RecalcScrollLayout();
    return true;
}

// A tree grid window: "Material de escrit\xF3rio" (expanded: "Papel"
// expanded, "Canetas" collapsed), "Mobili\xE1rio" (expanded, its level
// sorted by name), "Inform\xE1tica" hidden.
class CGalleryTreeGridWnd : public CExtTreeGridWnd
{
public:
    CGalleryTreeGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
};

bool MakeTreeGrid(CGalleryTreeGridWnd& grid, CWnd& host, DWORD dwThemed, int nId)
{
    if (!grid.Create(&host, CRect(0, 0, kGridWidth, kGridHeight), nId,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(dwThemed, 0, false);
    grid.SetDefaultColumnWidth(44, false);
    grid.InsertColumns(0, 2, false);
    grid.SetTopOuterRowCount(1, false);
    static const char* const kHeaders[] = {"Item", "Qtd"};
    for (int c = 0; c < 2; ++c)
        if (CExtGridCell* pCell = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeader)))
            pCell->SetText(CString(kHeaders[c]));
    grid.SetItemExtent(true, 0, 170);
    grid.SetItemExtent(true, 1, 44);
    auto fnAdd = [&grid](CExtTreeGridCellNode* pParent, const char* pszName, int nCount) {
        CExtTreeGridCellNode* pNode = grid.InsertNodes(pParent, -1, 1, false);
        pNode->SetExtent(15);
        CExtGridCellString cell;
        cell.SetText(pszName);
        grid.SetNodeCell(pNode, 0, 0, &cell);
        if (nCount > 0)
        {
            cell.SetText(CString(Format("%d", nCount).c_str()));
            grid.SetNodeCell(pNode, 1, 0, &cell);
        }
        return pNode;
    };
    CExtTreeGridCellNode* pOffice = fnAdd(nullptr, "Material de escrit\xF3rio", 0);
    CExtTreeGridCellNode* pPaper = fnAdd(pOffice, "Papel", 0);
    fnAdd(pPaper, "Papel A4", 40);
    CExtTreeGridCellNode* pPens = fnAdd(pOffice, "Canetas", 0);
    fnAdd(pPens, "Azul", 100);
    CExtTreeGridCellNode* pFurniture = fnAdd(nullptr, "Mobili\xE1rio", 0);
    fnAdd(pFurniture, "Mesa", 4);
    fnAdd(pFurniture, "Cadeira com bra\xE7os", 8);
    fnAdd(pFurniture, "Arm\xE1rio", 2);
    CExtTreeGridCellNode* pComputers = fnAdd(nullptr, "Inform\xE1tica", 0);
    fnAdd(pComputers, "Monitor", 3);
    for (CExtTreeGridCellNode* pNode : {pOffice, pPaper, pFurniture})
        grid.ExpandNode(pNode, 2, false);
    CExtGridDataSortOrder order;
    order.Add(0, true);
    grid.SortChildren(pFurniture, order, false, false);
    grid.SetNodeHidden(pComputers, true, false);
    grid.RecalcScrollLayout();
    return true;
}

// One grid printed into a memory surface, then the rest drawn over it,
// then copied into the canvas at (x, y).
template <typename Over>
void PrintGridWith(PageCanvas& canvas, CWnd& grid, int x, int y, Over fnOver)
{
    HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
    HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), kGridWidth, kGridHeight);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    grid.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
    fnOver(hMem);
    ::BitBlt(canvas.Hdc(), x, y, kGridWidth, kGridHeight, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
}

// One grid printed into the canvas at (x, y).
void PrintGrid(PageCanvas& canvas, CWnd& grid, int x, int y)
{
    PrintGridWith(canvas, grid, x, y, [](HDC) {});
}

bool DrawGridPage(const std::string& strPath)
{
    struct ThemeRow
    {
        const char* pszName;
        CRuntimeClass* pClass;
        DWORD dwThemed;
    } themes[] = {
        {"base theme", RUNTIME_CLASS(CExtPaintManager), 0},
        {"Luna-Blue, themed colours", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), GBX_THEMED_COLORS},
    };
    const int nRowsPerTheme = (kGridCaseCount + kGridsPerRow - 1) / kGridsPerRow;
    const int cyCell = kGridHeight + 30;
    const int cxPage = kGridsMargin + kGridsPerRow * (kGridWidth + kGridsMargin);
    const int cyTheme = 30 + nRowsPerTheme * cyCell;
    const int yFirst = kGridsMargin + 40;
    PageCanvas canvas(cxPage, yFirst + 2 * cyTheme + 3 * (30 + cyCell));
    if (!canvas.IsValid())
        return false;
    canvas.Title(kGridsMargin, kGridsMargin,
                 "CExtGridBaseWnd: areas, corners, focus, selection, hover and lines "
                 "(real windows, WM_PRINT)");
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "grades", WS_POPUP | WS_VISIBLE, 0, 0, kGridWidth + 20, kGridHeight + 20, nullptr, nullptr))
        return false;
    bool bOk = true;
    for (int t = 0; bOk && t < 2; ++t)
    {
        bOk = g_PaintManager.InstallTheme(themes[t].pClass);
        const int yTheme = yFirst + t * cyTheme;
        canvas.Text(kGridsMargin, yTheme, themes[t].pszName);
        for (int i = 0; bOk && i < kGridCaseCount; ++i)
        {
            GridCase c = g_gridCases[i];
            c.dwStyleEx |= themes[t].dwThemed;
            CGalleryGridWnd grid;
            bOk = MakeGrid(grid, host, c, 100 + i);
            if (!bOk)
                break;
            const int x = kGridsMargin + (i % kGridsPerRow) * (kGridWidth + kGridsMargin);
            const int y = yTheme + 30 + (i / kGridsPerRow) * cyCell + kLabelAbove;
            canvas.Text(x, y - kLabelAbove, c.pszLabel, kNoteColor);
            PrintGrid(canvas, grid, x, y);
            grid.DestroyWindow();
        }
    }
    // The drop outline, in both themes.
    const int yDrop = yFirst + 2 * cyTheme;
    canvas.Text(kGridsMargin, yDrop, "CExtGridWnd: a block dragged by its cell b2 over d4 (drop outline)");
    for (int t = 0; bOk && t < 2; ++t)
    {
        bOk = g_PaintManager.InstallTheme(themes[t].pClass);
        CGalleryDropGridWnd grid;
        bOk = bOk && MakeDropGrid(grid, host, themes[t].dwThemed, 200 + t);
        if (!bOk)
            break;
        const int x = kGridsMargin + t * (kGridWidth + kGridsMargin);
        const int y = yDrop + 30 + kLabelAbove;
        canvas.Text(x, y - kLabelAbove, themes[t].pszName, kNoteColor);
        PrintGrid(canvas, grid, x, y);
        grid.DestroyWindow();
    }
    // Hover with content expansion and a resize tracking line, in both themes.
    const int yHover = yDrop + 30 + cyCell;
    canvas.Text(kGridsMargin, yHover,
                "CExtGridWnd: a cut text hovered (hover marks, content-expand popup); the description column resized "
                "(tracking line)");
    for (int t = 0; bOk && t < 2; ++t)
    {
        bOk = g_PaintManager.InstallTheme(themes[t].pClass);
        for (int k = 0; bOk && k < 2; ++k)
        {
            CGalleryHoverGridWnd grid;
            bOk = MakeHoverGrid(grid, host, themes[t].dwThemed, 300 + 2 * t + k);
            if (!bOk)
                break;
            const int x = kGridsMargin + (2 * t + k) * (kGridWidth + kGridsMargin);
            const int y = yHover + 30 + kLabelAbove;
            canvas.Text(x, y - kLabelAbove,
                        Format("%s: %s", themes[t].pszName, k == 0 ? "expanded" : "resizing").c_str(), kNoteColor);
            if (k == 0)
            {
                // The pointer over the cut text of row 3.
                CExtGridHitTestInfo hit;
                const CRect rcPopup = grid.HoverAndExpand(CPoint(24 + 44 + 30, 18 + 2 * 18 + 9), hit);
                bOk = !rcPopup.IsRectEmpty();
                PrintGridWith(canvas, grid, x, y, [&](HDC hdc) {
                    if (bOk)
                        grid.PaintExpanded(*CDC::FromHandle(hdc), rcPopup, hit);
                });
            }
            else
            {
                // The description column's divider dragged 40 pixels to the right, drawn as
                // the grid draws it: the halftone brush inverted.
                const CRect rcLine = grid.ColumnTrackingLine(24 + 44 + 70 + 40);
                PrintGridWith(canvas, grid, x, y, [&](HDC hdc) {
                    CBrush* pBrush = CDC::GetHalftoneBrush();
                    HGDIOBJ hOldBrush = ::SelectObject(hdc, pBrush->GetSafeHandle());
                    ::PatBlt(hdc, rcLine.left, rcLine.top, rcLine.Width(), rcLine.Height(), PATINVERT);
                    ::SelectObject(hdc, hOldBrush);
                });
            }
            grid.DestroyWindow();
        }
    }
    // The tree grid, in both themes.
    const int yTree = yHover + 30 + cyCell;
    canvas.Text(kGridsMargin, yTree,
                "CExtTreeGridWnd: three levels, collapsed and expanded nodes, a hidden branch "
                "(Inform\xE1tica), a sorted level (Mobili\xE1rio)");
    for (int t = 0; bOk && t < 2; ++t)
    {
        bOk = g_PaintManager.InstallTheme(themes[t].pClass);
        CGalleryTreeGridWnd grid;
        bOk = bOk && MakeTreeGrid(grid, host, themes[t].dwThemed, 400 + t);
        if (!bOk)
            break;
        const int x = kGridsMargin + t * (kGridWidth + kGridsMargin);
        const int y = yTree + 30 + kLabelAbove;
        canvas.Text(x, y - kLabelAbove, themes[t].pszName, kNoteColor);
        PrintGrid(canvas, grid, x, y);
        grid.DestroyWindow();
    }
    host.DestroyWindow();
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteGridPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_grid_base.png", &DrawGridPage);
}

} // namespace theme_gallery
