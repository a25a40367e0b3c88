// The gallery page of the grid cells, gallery_grid_cells.png, in Luna-Blue:
// one real grid window of text cells, its headers with sort arrows and focus
// arrows, check marks and radio buttons in each state, icons in each
// placement, the four cell buttons normal, pressed and disabled; the
// content-expand popup the grid opens over a cut text; the drop-down list a
// drop-down button opens; the same grid rendered for print; and two open
// text editors: an auto-sized one over a cut text, a multi-line one.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {

namespace {

const int kCellsMargin = 16;
const int kCellsGridWidth = 470;
const int kCellsGridHeight = 230;
const int kCellsRows = 10;
const int kCellsRowHeight = 20;

// What a cell of the page shows: its text, styles and icon (-1: none).
struct CellLook
{
    const char* pszText;
    DWORD dwStyle;
    DWORD dwStyleEx;
    int nIcon;
};

// Column 0: texts, the third one cut; 1: check marks and radio buttons in
// each state; 2: icons in each placement; 3 and 4: the buttons.
const CellLook g_cellLooks[kCellsRows][5] = {
    {{"Caneta azul", 0, 0, -1},
     {"", EGCS_CHK_CHECK, 0, -1},
     {"esquerda", 0, 0, 0},
     {"normal", EGCS_BUTTON_ELLIPSIS, 0, -1},
     {"normal", EGCS_BUTTON_DROPDOWN, 0, -1}},
    {{"Papel A4", 0, 0, -1},
     {"marcado", EGCS_CHK_CHECK | EGCS_CHECKED, 0, -1},
     {"direita", EGCS_ICA_HORZ_RIGHT, 0, 0},
     {"premido", EGCS_BUTTON_ELLIPSIS | EGCS_PRESSED_ELLIPSIS, 0, -1},
     {"premido", EGCS_BUTTON_DROPDOWN | EGCS_PRESSED_DROPDOWN, 0, -1}},
    {{"Cadeira girat\xF3ria com bra\xE7os e apoio", 0, EGCSEX_EDITOR_AUTO_SIZE, -1},
     {"misto", EGCS_CHK_INDETERMINATE, 0, -1},
     {"", EGCS_ICA_HORZ_CENTER, 0, 0},
     {"desativado", EGCS_BUTTON_ELLIPSIS, EGCSEX_DISABLED_ELLIPSIS, -1},
     {"desativado", EGCS_BUTTON_DROPDOWN, EGCSEX_DISABLED_DROPDOWN, -1}},
    {{"Toner", 0, 0, -1},
     {"radio", EGCS_CHK_RADIO, 0, -1},
     {"c/ marca", EGCS_CHK_CHECK | EGCS_CHECKED, 0, 0},
     {"normal", EGCS_BUTTON_UPDOWN, 0, -1},
     {"ambos", EGCS_BUTTON_ELLIPSIS | EGCS_BUTTON_DROPDOWN, 0, -1}},
    {{"Grampos", 0, 0, -1},
     {"radio", EGCS_CHK_RADIO | EGCS_CHECKED, 0, -1},
     {"desativ.", EGCS_READ_ONLY, 0, 0},
     {"acima", EGCS_BUTTON_UPDOWN | EGCS_PRESSED_UP, 0, -1},
     {"", 0, 0, -1}},
    {{"Clipes", 0, 0, -1},
     {"desativ.", EGCS_CHK_CHECK | EGCS_READ_ONLY, 0, -1},
     {"", 0, 0, -1},
     {"abaixo", EGCS_BUTTON_UPDOWN | EGCS_PRESSED_DOWN, 0, -1},
     {"", 0, 0, -1}},
    {{"Pastas", 0, 0, -1},
     {"desativ.", EGCS_CHK_CHECK | EGCS_CHECKED | EGCS_READ_ONLY, 0, -1},
     {"", 0, 0, -1},
     {"desativ.", EGCS_BUTTON_UPDOWN, EGCSEX_DISABLED_UP | EGCSEX_DISABLED_DOWN, -1},
     {"", 0, 0, -1}},
    {{"Envelopes\r\npardos A4\r\nc/ janela", 0, EGCSEX_WRAP_WORDS | EGCSEX_EDITOR_AUTO_SIZE, -1},
     {"desativ.", EGCS_CHK_INDETERMINATE | EGCS_READ_ONLY, 0, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1}},
    {{"Fita", 0, 0, -1},
     {"desativ.", EGCS_CHK_RADIO | EGCS_CHECKED | EGCS_READ_ONLY, 0, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1}},
    {{"Cola", 0, 0, -1},
     {"vazio", EGCS_CHK_CHECK | EGCS_CHECKED, EGCSEX_EMPTY, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1},
     {"", 0, 0, -1}},
};
const char* const g_cellHeaders[5] = {"Material", "Marca",
                                      "\xCD"
                                      "cone",
                                      "Bot\xE3o", "Lista"};
const int g_cellColumnWidths[5] = {90, 80, 80, 90, 90};
const int kCellsOuterWidth = 40;

// The page's grid: answers its drop-down lists' content and paints its
// cells for print when told to.
class CGalleryCellsGridWnd : public CExtGridWnd
{
public:
    bool m_bPrint = false;

    CGalleryCellsGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override
    {
        CExtGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                               m_bPrint ? (dwMarks | EGCPF_PRINTING | EGCPF_PRINTER) : dwMarks);
    }
    bool HookPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext&) override
    {
        for (const char* psz : {"Leil\xE3o aberto", "Em disputa", "Encerrado", "Suspenso"})
            wndListBox.AddString(psz);
        return true;
    }
    // Opens the content expansion of the cell under the client point as the
    // hover's timer would.
    bool ExpandAt(CPoint ptClient)
    {
        CExtGridHitTestInfo hit(ptClient);
        HitTest(hit);
        GetHoverInfo() = hit;
        m_htTip = hit;
        ScheduleContentExpand(hit, 0);
        return m_wndContentExpand.IsShown();
    }
    void CloseExpansion()
    {
        if (m_wndContentExpand.GetSafeHwnd() != nullptr)
            m_wndContentExpand.Dismiss();
    }
};

bool MakeCellsGrid(CGalleryCellsGridWnd& grid, CWnd& host, CExtCmdIcon& icon)
{
    if (!grid.Create(&host, CRect(0, 0, kCellsGridWidth, kCellsGridHeight), 400,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS | GBX_FOCUS_COLUMN_HEADER | GBX_FOCUS_ROW_HEADER, 0, false);
    grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS, 0, false);
    grid.GetDataProvider().InsertIcon(&icon);
    grid.SetDefaultRowHeight(kCellsRowHeight, false);
    grid.InsertColumns(0, 5, false);
    grid.InsertRows(0, kCellsRows, false);
    grid.SetTopOuterRowCount(1, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, kCellsOuterWidth);
    for (int c = 0; c < 5; ++c)
    {
        grid.SetItemExtent(true, c, g_cellColumnWidths[c]);
        if (CExtGridCell* pHeader = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellString)))
        {
            pHeader->SetText(g_cellHeaders[c]);
            // Sorted by the first column ascending, then the second descending;
            // the focused column's arrow.
            if (c == 0)
                pHeader->ModifyStyle(EGCS_SORT_ARROW);
            else if (c == 1)
                pHeader->ModifyStyle(EGCS_SORT_ARROW | EGCS_SORT_DESCENDING);
            pHeader->ModifyStyle(EGCS_FOCUS_ARROW_FOCUSED | EGCS_TA_HORZ_CENTER);
        }
        for (int r = 0; r < kCellsRows; ++r)
        {
            const CellLook& look = g_cellLooks[r][c];
            if (CExtGridCell* pCell = grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString)))
            {
                pCell->SetText(look.pszText);
                pCell->ModifyStyle(look.dwStyle);
                pCell->ModifyStyleEx(look.dwStyleEx);
                pCell->SetIconIndex(look.nIcon);
            }
        }
    }
    for (int r = 0; r < kCellsRows; ++r)
        if (CExtGridCell* pHeader = grid.GetCell(0, r, -1, 0, RUNTIME_CLASS(CExtGridCellString)))
            pHeader->ModifyStyle(EGCS_NUMBERED_OUTER | EGCS_FOCUS_ARROW_FOCUSED);
    grid.RecalcScrollLayout();
    grid.SetFocusCell(CPoint(1, 3), false, false, false, false);
    return true;
}

// The drop-down list of the cell at (4, 0), copied off the screen from
// within its menu loop and then closed.
struct DropDownCopy
{
    PageCanvas* pCanvas = nullptr;
    CPoint ptTo;
    bool bCopied = false;
};
DropDownCopy* g_pDropDownCopy = nullptr;

void CALLBACK CopyDropDownTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    if (g_pDropDownCopy == nullptr)
        return;
    // The list popup, the grid under it.
    CRect rc(0, 0, kCellsGridWidth, kCellsGridHeight);
    CopyScreenInto(*g_pDropDownCopy->pCanvas, rc, g_pDropDownCopy->ptTo.x, g_pDropDownCopy->ptTo.y);
    g_pDropDownCopy->bCopied = true;
    CExtPopupMenuWnd::CancelMenuTracking();
}

// Opens the cell's own editor over its text part as the grid's editing
// does, without the editing loop; the caret at the end of the text.
HWND OpenCellEditor(CGalleryCellsGridWnd& grid, int nColumn, int nRow)
{
    RECT rcCell, rcItem, arrParts[10];
    CExtGridCell* pCell = grid.GetCell(nColumn, nRow);
    if (pCell == nullptr || !grid.CalcCellPartRects(nColumn, nRow, 0, 0, rcCell, rcItem, arrParts))
        return nullptr;
    const HWND hWndEditor =
        pCell->OnBeginEdit(&grid, &grid, nColumn, nRow, nColumn, nRow, 0, 0, rcItem, rcCell, arrParts[1]);
    if (hWndEditor != nullptr)
    {
        const int nLength = ::GetWindowTextLength(hWndEditor);
        ::SendMessage(hWndEditor, EM_SETSEL, WPARAM(nLength), LPARAM(nLength));
        ::UpdateWindow(hWndEditor);
    }
    return hWndEditor;
}

bool DrawGridCellsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kCellsMargin + 30;
    const int yGrids = yLabel + kLabelAbove;
    const int cxColumn = kCellsGridWidth + kCellsMargin;
    PageCanvas canvas(kCellsMargin + 5 * cxColumn, yGrids + kCellsGridHeight + kCellsMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kCellsMargin, kCellsMargin,
                 "Grid cells, Office 2007 Luna-Blue: sort and focus arrows, check marks, icons, buttons, "
                 "content expansion, drop-down list, print, in-place editors");
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "celulas", WS_POPUP | WS_VISIBLE, 0, 0, kCellsGridWidth, kCellsGridHeight + 120, nullptr,
                       nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    CExtCmdIcon icon;
    icon.AssignFromHICON(::LoadIcon(nullptr, IDI_INFORMATION), false);
    icon.AssignScaled(CSize(16, 16));
    CGalleryCellsGridWnd grid;
    bool bOk = MakeCellsGrid(grid, host, icon);
    if (bOk)
    {
        // On screen, the cut text of row 3 expanded.
        grid.UpdateWindow();
        const int yCut = kCellsRowHeight + 2 * kCellsRowHeight + kCellsRowHeight / 2;
        const bool bExpanded = grid.ExpandAt(CPoint(kCellsOuterWidth + 40, yCut));
        PumpMessagesFor(100);
        canvas.Text(kCellsMargin, yLabel,
                    bExpanded ? "on screen, the cut text of row 3 expanded" : "on screen (no content expansion)",
                    kNoteColor);
        CopyScreenInto(canvas, CRect(0, 0, kCellsGridWidth, kCellsGridHeight), kCellsMargin, yGrids);
        grid.CloseExpansion();
        grid.GetHoverInfo() = CExtGridHitTestInfo();
        grid.m_htTip.Empty();
        grid.Invalidate();
        grid.UpdateWindow();

        // The drop-down list of the cell in column "Lista", row 1.
        DropDownCopy copy;
        copy.pCanvas = &canvas;
        copy.ptTo = CPoint(kCellsMargin + cxColumn, yGrids);
        g_pDropDownCopy = &copy;
        CRect rcCell;
        for (int c = 0; c < 4; ++c)
            rcCell.left += g_cellColumnWidths[c];
        rcCell.left += kCellsOuterWidth;
        rcCell.right = rcCell.left + g_cellColumnWidths[4];
        rcCell.top = kCellsRowHeight;
        rcCell.bottom = rcCell.top + kCellsRowHeight;
        ::SetTimer(nullptr, 0, 200, &CopyDropDownTimer);
        if (CExtGridCell* pCell = grid.GetCell(4, 0))
            pCell->OnButtonClicked(&grid, CExtGridCell::BUTTON_DROPDOWN, rcCell, rcCell, 4, 0, 4, 0, 0, 0);
        g_pDropDownCopy = nullptr;
        canvas.Text(kCellsMargin + cxColumn, yLabel,
                    copy.bCopied ? "the drop-down list of \"Lista\", row 1" : "(the drop-down list did not open)",
                    kNoteColor);
        PumpMessagesFor(50);

        // The text editors: auto-sized over the cut text of row 3, then a
        // multi-line one on row 8; each ends when the grid takes the focus.
        const struct
        {
            int nRow;
            const char* pszNote;
        } arrEditors[] = {{2, "an auto-sized editor over the cut text of row 3"},
                          {7, "a multi-line auto-sized editor, row 8"}};
        for (int i = 0; i < 2; ++i)
        {
            const HWND hWndEditor = OpenCellEditor(grid, 0, arrEditors[i].nRow);
            PumpMessagesFor(50);
            const int x = kCellsMargin + (3 + i) * cxColumn;
            canvas.Text(x, yLabel, hWndEditor != nullptr ? arrEditors[i].pszNote : "(no editor opened)", kNoteColor);
            CopyScreenInto(canvas, CRect(0, 0, kCellsGridWidth, kCellsGridHeight), x, yGrids);
            grid.SetFocus();
            PumpMessagesFor(50);
        }

        // For print.
        grid.m_bPrint = true;
        grid.SetFocusCell(CPoint(-1, -1), false, false, false, false);
        canvas.Text(kCellsMargin + 2 * cxColumn, yLabel, "the same cells rendered for print", kNoteColor);
        PrintWindowInto(canvas, grid.GetSafeHwnd(), kCellsMargin + 2 * cxColumn, yGrids, PRF_CLIENT | PRF_ERASEBKGND);
        grid.DestroyWindow();
    }
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteGridCellPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_grid_cells.png", &DrawGridCellsPage);
}

} // namespace theme_gallery
