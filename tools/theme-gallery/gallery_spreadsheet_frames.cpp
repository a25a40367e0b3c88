// The gallery page of the spreadsheet window's frames,
// gallery_spreadsheet_frames.png, in Luna-Blue: the selection frame with its
// fill handle, a fill drag in progress (the cells it will fill framed by
// inversion), and a formula being edited with the frames of its references,
// the one just pointed at live with its dashes.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {

namespace {

// Draws three panels side by side, each from a new host window and grid filled by MakeFramesSheet,
// and saves the canvas as a PNG. The selection and the fill drag are set through the grid's
// methods and printed from its window. The third panel needs a real edit: FramesEditTimer walks
// through a FramesEditScript, reached through g_pFramesEditScript, typing and moving the mouse
// while the editor is open, and copies the screen itself. The grid therefore has to be visible and
// uncovered during that panel.
const int kFramesMargin = 16;
const int kFramesPanelWidth = 330;
const int kFramesPanelHeight = 200;

// One step of the edit a thread timer drives inside the grid's editing
// loop: the formula typed, a cell pointed at with the mouse, the screen
// copied, Escape.
struct FramesEditScript
{
    CExtFormulaGridWnd* pGrid = nullptr;
    PageCanvas* pCanvas = nullptr;
    CPoint ptTo;
    int nStep = 0;
    bool bCopied = false;
};
// Set only while the third panel is being edited; a tick that finds it null kills the timer.
FramesEditScript* g_pFramesEditScript = nullptr;

void FramesMouse(DWORD dwFlags, CPoint ptScreen)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    const int cx = ::GetSystemMetrics(SM_CXSCREEN) - 1, cy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    // Absolute mouse input runs from 0 to 65535 across the primary screen, whatever its size. On a
    // screen 1920 wide cx is 1919, so pixel 0 gives 0 and pixel 1919 gives 65535; adding cx / 2
    // rounds to the nearest unit.
    in.mi.dx = (ptScreen.x * 65535 + cx / 2) / cx;
    in.mi.dy = (ptScreen.y * 65535 + cy / 2) / cy;
    // The move flag is always added, so a press or release also places the pointer, and dwFlags =
    // 0 is a plain move.
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

void CALLBACK FramesEditTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    FramesEditScript* pScript = g_pFramesEditScript;
    if (pScript == nullptr)
    {
        ::KillTimer(nullptr, nId);
        return;
    }
    CExtFormulaGridWnd& grid = *pScript->pGrid;
    const HWND hWndEditor = grid.GetActiveEditorHwnd();
    const auto fnCellCentre = [&grid](int nColumn, int nRow) {
        CRect rc;
        // The cell rectangle is in the grid's client coordinates and is converted below, because
        // FramesMouse takes screen coordinates.
        grid.GetCellRect(nColumn, nRow, 0, 0, nullptr, &rc);
        CPoint pt = rc.CenterPoint();
        grid.ClientToScreen(&pt);
        return pt;
    };
    // One step runs per tick of 150 ms, so the loop can handle the input of one step before the
    // next. Step 5 has no case and only waits, giving the grid time to repaint after the pointer
    // has left. The copy then falls at about 1050 ms and Escape at 1200 ms.
    switch (pScript->nStep++)
    {
    case 0:
        // The formula ends in an operator, so it still lacks an operand, and the cell clicked in
        // the next steps, B6, can supply it.
        for (const char ch : std::string("=SUM(B2:C3)*"))
            ::PostMessage(hWndEditor, WM_CHAR, WPARAM(BYTE(ch)), 1);
        break;
    case 1:
        FramesMouse(0, fnCellCentre(1, 5));
        break;
    case 2:
        FramesMouse(MOUSEEVENTF_LEFTDOWN, fnCellCentre(1, 5));
        break;
    case 3:
        FramesMouse(MOUSEEVENTF_LEFTUP, fnCellCentre(1, 5));
        break;
    case 4:
        // Away from the frames: none is hot.
        FramesMouse(0, fnCellCentre(4, 1));
        break;
    case 6:
    {
        CRect rcScreen(0, 0, kFramesPanelWidth, kFramesPanelHeight);
        grid.ClientToScreen(&rcScreen);
        grid.UpdateWindow();
        CopyScreenInto(*pScript->pCanvas, rcScreen, pScript->ptTo.x, pScript->ptTo.y);
        pScript->bCopied = true;
        break;
    }
    case 7:
        if (hWndEditor != nullptr)
            ::PostMessage(hWndEditor, WM_KEYDOWN, VK_ESCAPE, 0);
        ::KillTimer(nullptr, nId);
        break;
    default:
        break;
    }
}

// A small sheet of numbers in B2:C5 in a popup host at the screen's corner.
bool MakeFramesSheet(CWnd& host, CExtFormulaGridWnd& grid)
{
    // On failure the windows created so far are left as they are; the caller destroys whichever
    // has a handle.
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "planilha", WS_POPUP | WS_VISIBLE, 0, 0, kFramesPanelWidth, kFramesPanelHeight, nullptr,
                       nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    if (!grid.Create(&host, CRect(0, 0, kFramesPanelWidth, kFramesPanelHeight), 1, 0, WS_CHILD | WS_VISIBLE) ||
        !grid.InitSpreadsheet(5, 8))
        return false;
    // Each value spells its indices, row * 10 + column: B2 holds 11 and C5 holds 42.
    for (int nRow = 1; nRow <= 4; ++nRow)
        for (int nColumn = 1; nColumn <= 2; ++nColumn)
            if (CExtGridCellVariant* pCell = DYNAMIC_DOWNCAST(CExtGridCellVariant, grid.GetCell(nColumn, nRow)))
                pCell->AssignDouble(nRow * 10.0 + nColumn);
    grid.SetFocus();
    return true;
}

bool DrawSpreadsheetFramesPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kFramesMargin + 30;
    const int yPanel = yLabel + kLabelAbove;
    PageCanvas canvas(4 * kFramesMargin + 3 * kFramesPanelWidth, yPanel + kFramesPanelHeight + kFramesMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kFramesMargin, kFramesMargin,
                 "Spreadsheet window, Luna-Blue: the selection frame, a fill drag and reference frames");
    bool bOk = true;
    for (int nPanel = 0; nPanel < 3 && bOk; ++nPanel)
    {
        // The panels start at 16, 362 and 708. The last one ends at 1038, which leaves the right
        // margin of the 1054-pixel canvas.
        const int x = kFramesMargin + nPanel * (kFramesPanelWidth + kFramesMargin);
        CWnd host;
        CExtFormulaGridWnd grid;
        bOk = MakeFramesSheet(host, grid);
        if (bOk && nPanel == 0)
        {
            grid.SetFocusCell(CPoint(1, 1));
            // These rectangles hold cell indices and include their right and bottom ends: (1, 1,
            // 2, 3) is columns B to C and rows 2 to 4.
            grid.SelectRange(CRect(1, 1, 2, 3), true, false, false);
            grid.Invalidate();
            grid.UpdateWindow();
            PumpMessagesFor(100);
            canvas.Text(x, yLabel, "B2:C4 selected: its frame and fill handle", kNoteColor);
            PrintWindowInto(canvas, grid.GetSafeHwnd(), x, yPanel, PRF_CLIENT | PRF_ERASEBKGND);
        }
        else if (bOk && nPanel == 1)
        {
            grid.SetFocusCell(CPoint(1, 1));
            grid.SelectRange(CRect(1, 1, 2, 2), true, false, false);
            // The drag is given as a state, without any mouse input: the source B2:C3 and the
            // range B2:C7 it would grow to.
            grid.SetFillTrackingRects(CRect(1, 1, 2, 2), CRect(1, 1, 2, 6), true);
            grid.Invalidate();
            grid.UpdateWindow();
            PumpMessagesFor(100);
            canvas.Text(x, yLabel, "the handle of B2:C3 dragged down to row 7", kNoteColor);
            PrintWindowInto(canvas, grid.GetSafeHwnd(), x, yPanel, PRF_CLIENT | PRF_ERASEBKGND);
        }
        else if (bOk)
        {
            FramesEditScript script;
            script.pGrid = &grid;
            script.pCanvas = &canvas;
            script.ptTo = CPoint(x, yPanel);
            g_pFramesEditScript = &script;
            grid.SetFocusCell(CPoint(3, 6), false, false, false, false);
            ::SetTimer(nullptr, 0, 150, &FramesEditTimer);
            grid.EditCell(3, 6, 0, 0, true, nullptr);
            // Longer than one timer period, so a timer that is still running gets another tick
            // while the script exists. After that the pointer is cleared, because the script is a
            // local of this block.
            PumpMessagesFor(200);
            g_pFramesEditScript = nullptr;
            canvas.Text(x, yLabel,
                        script.bCopied ? "D7 edited: B2:C3 framed, B6 pointed at and live"
                                       : "(the editor did not open)",
                        kNoteColor);
        }
        // Reached after a failed MakeFramesSheet too, when either window may not exist, hence the
        // checks. The child grid goes before its host.
        if (grid.GetSafeHwnd() != nullptr)
            grid.DestroyWindow();
        if (host.GetSafeHwnd() != nullptr)
            host.DestroyWindow();
    }
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteSpreadsheetFramePages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_spreadsheet_frames.png", &DrawSpreadsheetFramesPage);
}

} // namespace theme_gallery
