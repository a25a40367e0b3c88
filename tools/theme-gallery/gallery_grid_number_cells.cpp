// The gallery page of the number cells, gallery_grid_number_cells.png, in
// Luna-Blue: one real grid of number, currency, percentage, fraction,
// object-size, up-down (a colour channel with its swatch) and system number
// cells in English (United States), the same grid in Portuguese (Brazil),
// and the English grid with a number editor open over a cell.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {

namespace {

// Draws one gallery page by showing real grids on the screen and copying their pixels into a
// canvas. DrawGridNumberCellsPage installs the theme, sizes the canvas and runs DrawNumberGridIn
// for three stacked bands, then saves the pixels as a PNG. Each run installs a resource manager
// for its language first, creates a popup host at the screen origin, has MakeNumberGrid fill a
// grid in it, copies the result and takes everything down again. The editor band cannot copy after
// the call, because editing runs its own message loop; a thread timer fires inside that loop and
// reaches the canvas through g_pEditorCopy.
const int kNumberMargin = 16;
const int kNumberColumns = 7;
const int kNumberRows = 4;
const int kNumberRowHeight = 20;
const int kNumberColumnWidth = 116;
const int kNumberOuterWidth = 30;
// With the values above this is 30 + 7 * 116 + 4 = 846 pixels, and the height below is (4 + 1) *
// 20 + 4 = 104, the extra row being the header. The host window, the grid and the copied rectangle
// share both sizes, so a new column or row needs no other size changed.
const int kNumberGridWidth = kNumberOuterWidth + kNumberColumns * kNumberColumnWidth + 4;
const int kNumberGridHeight = (kNumberRows + 1) * kNumberRowHeight + 4;
const double kNumberValues[kNumberRows] = {12345.678, -1234.5, 0.125, 1536.0};
// The object-size column takes these whole numbers instead of kNumberValues; 2048 and 1536 are 2
// and 1.5 times 1024, and 100 stays below 1024.
const LONG kNumberSizes[kNumberRows] = {1234567, 2048, 100, 1536};

// Indexed by column, in step with arrClasses in MakeNumberGrid. A hex escape runs on for as long
// as hex digits follow, so these work only because the next letters, m and o, are not hex digits.
const char* const g_numberHeaders[kNumberColumns] = {"N\xFAmero", "Moeda", "Percentual", "Fra\xE7\xE3o",
                                                     "Tamanho",   "Canal", "Sistema"};

class CGalleryNumberGridWnd : public CExtGridWnd
{
public:
    CGalleryNumberGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
};

// Creates the grid as a child of the host and fills it. It returns false only when the window
// cannot be created; a cell that cannot be had is passed over and the rest are still filled.
bool MakeNumberGrid(CGalleryNumberGridWnd& grid, CWnd& host)
{
    if (!grid.Create(&host, CRect(0, 0, kNumberGridWidth, kNumberGridHeight), 401,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS, 0, false);
    grid.SetDefaultRowHeight(kNumberRowHeight, false);
    grid.InsertColumns(0, kNumberColumns, false);
    grid.InsertRows(0, kNumberRows, false);
    // The outer row and column are set up before the loops below ask for their cells. In those
    // GetCell calls a -1 as the last number picks the header row, and a -1 just before it picks
    // the column at the left.
    grid.SetTopOuterRowCount(1, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, kNumberOuterWidth);
    // The position in this list decides the cell class of a column, so it must keep the order of
    // g_numberHeaders.
    const CRuntimeClass* const arrClasses[kNumberColumns] = {
        RUNTIME_CLASS(CExtGridCellNumber),      RUNTIME_CLASS(CExtGridCellCurrency),
        RUNTIME_CLASS(CExtGridCellPercentage),  RUNTIME_CLASS(CExtGridCellFraction),
        RUNTIME_CLASS(CExtGridCellObjectSize),  RUNTIME_CLASS(CExtGridCellUpDownColorPart),
        RUNTIME_CLASS(CExtGridCellSystemNumber)};
    for (int c = 0; c < kNumberColumns; ++c)
    {
        if (CExtGridCell* pHeader = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeader)))
        {
            pHeader->SetText(g_numberHeaders[c]);
            pHeader->ModifyStyle(EGCS_TA_HORZ_CENTER);
        }
        grid.SetItemExtent(true, c, kNumberColumnWidth);
        for (int r = 0; r < kNumberRows; ++r)
        {
            CExtGridCell* pCell = grid.GetCell(c, r, 0, 0, const_cast<CRuntimeClass*>(arrClasses[c]));
            if (pCell == nullptr)
                continue;
            const double dValue = kNumberValues[r];
            // The casts go from the particular classes to CExtGridCellVariant, which comes last.
            // Tested earlier, it would catch any cell whose class derives from it and give that
            // cell the plain double.
            if (auto* pColor = dynamic_cast<CExtGridCellUpDownColorPart*>(pCell))
            {
                // The part runs 1, 2, 3, 1 over the four rows and the value 63, 127, 191, 255, so
                // the last row shows the top of a byte's range.
                pColor->SetColorPart(1 + r % 3);
                pColor->AssignInt32(64 * r + 63);
            }
            else if (auto* pSystem = dynamic_cast<CExtGridCellSystemNumber*>(pCell))
                pSystem->SetValue(dValue);
            else if (auto* pSize = dynamic_cast<CExtGridCellObjectSize*>(pCell))
                pSize->AssignInt32(kNumberSizes[r]);
            else if (auto* pVariant = dynamic_cast<CExtGridCellVariant*>(pCell))
                pVariant->AssignDouble(dValue);
            // Fractions with denominators up to 99.
            if (auto* pFraction = dynamic_cast<CExtGridCellFraction*>(pCell))
                pFraction->SetFractionType(2);
        }
    }
    for (int r = 0; r < kNumberRows; ++r)
        if (CExtGridCell* pHeader = grid.GetCell(0, r, -1, 0, RUNTIME_CLASS(CExtGridCellString)))
            pHeader->ModifyStyle(EGCS_NUMBERED_OUTER);
    grid.RecalcScrollLayout();
    return true;
}

// The screen copy made from within the editing loop, which then ends.
struct EditorCopy
{
    PageCanvas* pCanvas = nullptr;
    CPoint ptTo;
    bool bCopied = false;
};
// Points at a local of DrawNumberGridIn and is set only while the cell is being edited. Null tells
// a late timer that there is nothing left to copy into.
EditorCopy* g_pEditorCopy = nullptr;

void CALLBACK CopyEditorTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    // The timer is already stopped here, so it fires once at most. This return covers an editor
    // that closed, or never opened, before the time was up.
    if (g_pEditorCopy == nullptr)
        return;
    CopyScreenInto(*g_pEditorCopy->pCanvas, CRect(0, 0, kNumberGridWidth, kNumberGridHeight), g_pEditorCopy->ptTo.x,
                   g_pEditorCopy->ptTo.y);
    g_pEditorCopy->bCopied = true;
    // Posted and not sent, so the Escape key is handled by the editing loop after this callback
    // has returned, when the copy is already made.
    if (const HWND hWndFocus = ::GetFocus())
        ::PostMessage(hWndFocus, WM_KEYDOWN, VK_ESCAPE, 1);
}

// The grid in one language, on screen, copied into the canvas.
bool DrawNumberGridIn(PageCanvas& canvas, WORD nLangId, const char* pszLabel, int y, bool bWithEditor)
{
    // Installed before the grid exists, so that its cells are created and painted under the wanted
    // language. The pointer is handed to g_ResourceManager and is not deleted here.
    CExtResourceManager* pManager = new CExtResourceManager;
    pManager->AllowCustomLang(true);
    pManager->SetLangIdDesired(nLangId);
    g_ResourceManager.InstallResourceManager(pManager);
    CWnd host;
    // A popup without a frame at the screen's origin puts the grid's top left pixel at (0, 0),
    // which is where the screen copies start reading.
    bool bOk = host.CreateEx(0,
                             AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                             "numeros", WS_POPUP | WS_VISIBLE, 0, 0, kNumberGridWidth, kNumberGridHeight, nullptr,
                             nullptr) != FALSE;
    if (bOk)
    {
        ::SetForegroundWindow(host.GetSafeHwnd());
        CGalleryNumberGridWnd grid;
        bOk = MakeNumberGrid(grid, host);
        if (bOk)
        {
            // The copy reads what is on the screen, so the grid is painted at once and the queued
            // messages get a moment to run first.
            grid.UpdateWindow();
            PumpMessagesFor(50);
            if (!bWithEditor)
            {
                canvas.Text(kNumberMargin, y - kLabelAbove, pszLabel, kNoteColor);
                CopyScreenInto(canvas, CRect(0, 0, kNumberGridWidth, kNumberGridHeight), kNumberMargin, y);
            }
            else
            {
                EditorCopy copy;
                copy.pCanvas = &canvas;
                copy.ptTo = CPoint(kNumberMargin, y);
                // Both the pointer and the timer must be in place before EditCell, which does not
                // return until editing ends. The timer has no window, so whichever message loop
                // runs on this thread dispatches it, the editor's included.
                g_pEditorCopy = &copy;
                ::SetTimer(nullptr, 0, 200, &CopyEditorTimer);
                grid.SetFocusCell(CPoint(0, 1), false, false, false, false);
                // Column 0, row 1 counted from zero: the cell holding -1234.5, in the row the
                // label calls row 2.
                grid.EditCell(0, 1, 0, 0, true, nullptr);
                // Cleared before copy goes out of scope, or a timer still pending would write
                // through a dangling pointer.
                g_pEditorCopy = nullptr;
                // An editor that did not open changes only the label; the function still succeeds
                // and the page is saved.
                canvas.Text(kNumberMargin, y - kLabelAbove,
                            copy.bCopied ? pszLabel : "(the number editor did not open)", kNoteColor);
            }
            grid.DestroyWindow();
        }
        host.DestroyWindow();
    }
    // Reached on success and failure alike, so the language chosen for this band does not stay
    // installed.
    g_ResourceManager.InstallResourceManager(nullptr);
    return bOk;
}

bool DrawGridNumberCellsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yFirst = kNumberMargin + 30 + kLabelAbove;
    // One band is a grid, a margin and the room for the next band's label, since each label is
    // drawn kLabelAbove over its grid.
    const int cyBand = kNumberGridHeight + kLabelAbove + kNumberMargin;
    PageCanvas canvas(2 * kNumberMargin + kNumberGridWidth, yFirst + 3 * cyBand);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kNumberMargin, kNumberMargin,
                 "Number cells, Office 2007 Luna-Blue, in two languages; a number editor open");
    bool bOk = DrawNumberGridIn(canvas, 0x0409, "English (United States)", yFirst, false);
    // The && skips the remaining bands once one has failed, and no file is then written.
    bOk = bOk && DrawNumberGridIn(canvas, 0x0416, "Portuguese (Brazil)", yFirst + cyBand, false);
    bOk = bOk && DrawNumberGridIn(canvas, 0x0409, "English (United States), the number editor open over row 2",
                                  yFirst + 2 * cyBand, true);
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// The file name is appended as it is, so strFolder must end with a path separator.
int WriteGridNumberCellPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_grid_number_cells.png", &DrawGridNumberCellsPage);
}

} // namespace theme_gallery
