// The gallery page of the spreadsheet window, gallery_spreadsheet.png, in
// Luna-Blue: a real formula grid window with lettered column headers,
// numbers, texts, formulas with their results, an error cell and a
// cross-reference cell; then a cell being edited twice: its references
// coloured with the function list open under "su", and the signature tip of
// IF with its second argument in bold.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace theme_gallery {

namespace {

// Shows a live formula grid in a popup at the top left of the screen, copies it three times into
// one canvas and saves that as a PNG. The first copy is the filled sheet; the other two are taken
// while a cell is being edited. For these, DrawSpreadsheetPage publishes a FormulaEditShot through
// g_pFormulaEditShot, starts two thread timers and opens the editor: one timer types, the later
// one copies the screen and posts Escape. The pointer must be set before the timers start and stay
// set until both have fired.
const int kSheetMargin = 16;
const int kSheetWidth = 560;
const int kSheetHeight = 300;

// What the timers type into the open formula editor and copy of the screen.
struct FormulaEditShot
{
    PageCanvas* pCanvas = nullptr;
    RECT rcScreen = {};
    CPoint ptTo;
    const char* pszTyped = "";
    bool bCopied = false;
};
// A timer callback receives no argument of the caller's, so this pointer carries the shot to both
// callbacks. It points at a local of the edit loop and is null between edits, when a late timer
// only kills itself.
FormulaEditShot* g_pFormulaEditShot = nullptr;

// A timer repeats until it is killed, so killing it first makes this run once. The characters are
// posted, not sent: the editor takes them from the queue, in order, after this callback has
// returned.
void CALLBACK TypeIntoFormulaEditorTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    const HWND hWndEditor = ::GetFocus();
    if (g_pFormulaEditShot == nullptr || hWndEditor == nullptr)
        return;
    for (const char* psz = g_pFormulaEditShot->pszTyped; *psz != 0; ++psz)
        ::PostMessage(hWndEditor, WM_CHAR, WPARAM(static_cast<unsigned char>(*psz)), 1);
}

void CALLBACK CopyFormulaEditorTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    if (g_pFormulaEditShot == nullptr)
        return;
    // Copying the screen instead of the grid's window also catches other windows that lie over the
    // sheet.
    CopyScreenInto(*g_pFormulaEditShot->pCanvas, g_pFormulaEditShot->rcScreen, g_pFormulaEditShot->ptTo.x,
                   g_pFormulaEditShot->ptTo.y);
    g_pFormulaEditShot->bCopied = true;
    if (const HWND hWndFocus = ::GetFocus())
        ::PostMessage(hWndFocus, WM_KEYDOWN, VK_ESCAPE, 0);
}

bool DrawSpreadsheetPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kSheetMargin + 30;
    const int ySheet = yLabel + kLabelAbove;
    const int yEdits = ySheet + kSheetHeight + kSheetMargin;
    const int cyEdit = kLabelAbove + kSheetHeight + kSheetMargin;
    PageCanvas canvas(2 * kSheetMargin + kSheetWidth, yEdits + 2 * cyEdit);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kSheetMargin, kSheetMargin, "Spreadsheet window, Luna-Blue: values, formulas and their errors");
    CWnd host;
    // A popup without a frame at (0, 0) makes the sheet's client coordinates equal to screen
    // coordinates. That is why the plain rectangle (0, 0, 560, 300) can be given to
    // CopyScreenInto; moving the host would break the copies.
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "planilha", WS_POPUP | WS_VISIBLE, 0, 0, kSheetWidth, kSheetHeight, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    CExtFormulaGridWnd grid;
    bool bOk = grid.Create(&host, CRect(0, 0, kSheetWidth, kSheetHeight), 1, 0, WS_CHILD | WS_VISIBLE) &&
               grid.InitSpreadsheet(6, 10);
    if (bOk)
    {
        // Columns and rows count from 0, so {1, 3} is B4. B4 gives 12.5 * 4 + 3.75 * 10 = 87.5, C4
        // gives 4 + 10 = 14 and D4 gives (12.5 + 3.75) / 2 = 8.125.
        const struct
        {
            int nColumn, nRow;
            const char* pszText;
            bool bFormula;
        } arrCells[] = {
            {0, 0, "Item", false},     {1, 0, "Lance", false},       {2, 0, "Qtd.", false},
            {0, 1, "Cabo", false},     {1, 1, "12.5", false},        {2, 1, "4", false},
            {0, 2, "Conector", false}, {1, 2, "3.75", false},        {2, 2, "10", false},
            {0, 3, "Total", false},    {1, 3, "=B2*C2+B3*C3", true}, {2, 3, "=SUM(C2:C3)", true},
            {0, 5, "Erro", false},     {1, 5, "=1/0", true},         {0, 6, "Ciclo", false},
            {1, 6, "=C7+1", true},     {2, 6, "=B7*2", true},        {3, 3, "=AVERAGE(B2:B3)", true},
        };
        for (const auto& c : arrCells)
        {
            if (c.bFormula)
                grid.SetCellFormulaText(c.nColumn, c.nRow, c.pszText, true, false, false);
            else if (CExtGridCell* pCell = grid.GetCell(c.nColumn, c.nRow))
            {
                // Numbers as numbers, texts as texts.
                CExtGridCellVariant* pVariant = DYNAMIC_DOWNCAST(CExtGridCellVariant, pCell);
                // The first character alone decides: "12.5" becomes a number, while "-3" would be
                // stored as text. The cast matters because isdigit must not be given a negative
                // char.
                if (pVariant != nullptr && std::isdigit(static_cast<unsigned char>(c.pszText[0])) != 0)
                    pVariant->AssignDouble(std::atof(c.pszText));
                else
                    pCell->SetText(c.pszText);
            }
        }
        // Recalculation waits until all the cells are filled, because B7 names C7, which is
        // entered after it.
        grid.RecalcRange(nullptr, false);
        // The cycle shows its cross reference once its members are computed
        // through it.
        grid.RecalcDependents(1, 6, false);
        grid.SetFocusCell(CPoint(1, 3));
        // The screen holds only what has been painted, so painting is forced and messages run for
        // 100 ms before the copy.
        grid.Invalidate();
        grid.UpdateWindow();
        PumpMessagesFor(100);
        canvas.Text(kSheetMargin, yLabel, "B4 and C4 sum, D4 averages, B6 divides by zero, B7 and C7 read each other",
                    kNoteColor);
        CopyScreenInto(canvas, CRect(0, 0, kSheetWidth, kSheetHeight), kSheetMargin, ySheet);

        // A5 edited twice, each copied while the editor is open.
        const struct
        {
            const char* pszTyped;
            const char* pszLabel;
        } arrEdits[] = {
            {"=B2+C3*su", "A5 edited: B2 and C3 in their colours, the function list under \"su\""},
            {"=IF(B2>10,C3", "A5 edited: the signature of IF, its second argument in bold"},
        };
        for (int n = 0; n < 2; ++n)
        {
            const int y = yEdits + n * cyEdit;
            FormulaEditShot shot;
            shot.pCanvas = &canvas;
            shot.rcScreen = CRect(0, 0, kSheetWidth, kSheetHeight);
            shot.ptTo = CPoint(kSheetMargin, y + kLabelAbove);
            shot.pszTyped = arrEdits[n].pszTyped;
            g_pFormulaEditShot = &shot;
            grid.SetFocus();
            grid.SetFocusCell(CPoint(0, 4));
            ::SetTimer(nullptr, 0, 150, &TypeIntoFormulaEditorTimer);
            ::SetTimer(nullptr, 0, 700, &CopyFormulaEditorTimer);
            // The timers are already running here so that they can fire inside the editing loop.
            // Typing at 150 ms leaves the list or the tip until 700 ms to appear. The 900 ms
            // pumped afterwards let a timer that is still pending fire before the pointer is
            // cleared and the shot goes out of scope.
            grid.EditCell(0, 4, 0, 0, true, nullptr);
            PumpMessagesFor(900);
            g_pFormulaEditShot = nullptr;
            canvas.Text(kSheetMargin, y, shot.bCopied ? arrEdits[n].pszLabel : "(the editor did not open)", kNoteColor);
        }
        grid.DestroyWindow();
    }
    host.DestroyWindow();
    // A failed grid is reported only here, after the host window has been destroyed.
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// The folder is joined to the file name as it stands, so it must end with a separator.
int WriteSpreadsheetPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_spreadsheet.png", &DrawSpreadsheetPage);
}

} // namespace theme_gallery
