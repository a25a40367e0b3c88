// The gallery page of the grid's value editors, gallery_grid_value_editors.png,
// in Luna-Blue: one real grid window with in-place sliders (horizontal and
// vertical), progress bars in both orientations and the six text modes,
// date-time, duration, IP-address and latitude/longitude cells; then the
// open date-time, duration, IP-address and coordinate editors, the calendar
// popup and the world map popup, each copied off the screen while open.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_progress.h"
#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {

namespace {

const int kValueEditorsMargin = 16;
const int kValueEditorsGridWidth = 560;
const int kValueEditorsGridHeight = 300;
const int kValueEditorsRows = 6;
const int kValueEditorsRowHeight = 40;
// The widths add up to the grid's own: 150 + 130 + 130 + 150 = 560, kValueEditorsGridWidth. A
// wider column must be paid for by another, or the last one runs out of the printed area.
const int g_valueEditorsColumnWidths[4] = {150, 130, 130, 150};
// The accented letters are single bytes given as hex escapes. An escape swallows any hex digits
// after it, so a letter from a to f right behind one would need the string split in two there.
const char* const g_valueEditorsHeaders[4] = {"Deslizante", "Progresso", "Progresso vertical",
                                              "Data, dura\xe7\xe3o, IP, posi\xe7\xe3o"};

class CGalleryValueEditorsGridWnd : public CExtGridWnd
{
public:
    // The page prints the client area, and visible bars would take room from it and cut into the
    // columns.
    CGalleryValueEditorsGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
};

// The sliders go into a grid of their own (bSliders), the progress bars and
// value cells into another.
bool MakeValueEditorsGrid(CGalleryValueEditorsGridWnd& grid, CWnd& host, bool bSliders)
{
    // Both grids of the page use this rectangle and the id 401, so the slider grid is destroyed
    // before the second one is created. The rectangle starts at the host's corner, and the screen
    // copies further down count on that.
    if (!grid.Create(&host, CRect(0, 0, kValueEditorsGridWidth, kValueEditorsGridHeight), 401,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS, 0, false);
    grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS, 0, false);
    grid.SetDefaultRowHeight(kValueEditorsRowHeight, false);
    grid.InsertColumns(0, 4, false);
    grid.InsertRows(0, kValueEditorsRows, false);
    grid.SetTopOuterRowCount(1, false);
    for (int c = 0; c < 4; ++c)
    {
        // The last index, -1, addresses the outer row set up just above; the data cells below are
        // reached with 0 there.
        if (CExtGridCell* pHeader = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeader)))
        {
            pHeader->SetText(g_valueEditorsHeaders[c]);
            pHeader->ModifyStyle(EGCS_TA_HORZ_CENTER);
        }
        grid.SetItemExtent(true, c, g_valueEditorsColumnWidths[c]);
    }
    // Sliders: three horizontal, then three vertical.
    for (int r = 0; r < kValueEditorsRows && bSliders; ++r)
        if (auto* pSlider = static_cast<CExtGridCellInplaceSlider*>(
                grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CExtGridCellInplaceSlider))))
        {
            pSlider->SetScrollTotalRange(100);
            // Rows 2 and 5, the last of each group of three, get a page size of 0; the others get
            // 10.
            pSlider->SetScrollPageSize(r % 3 == 2 ? 0 : 10);
            // The positions climb with the row, 15, 30, 45 up to 90, so each slider stands
            // elsewhere within its range of 100.
            pSlider->SetScrollPos(ULONG(15 * (r + 1)));
            if (r >= 3)
                pSlider->ModifyStyleEx(EGCSEX_SLIDER_VERTICAL);
        }
    // The slider grid is finished here with its other columns left empty; the layout is
    // recalculated on this way out too.
    if (bSliders)
    {
        grid.RecalcScrollLayout();
        return true;
    }
    // Progress bars: the six text modes, horizontal and vertical.
    for (int c = 1; c <= 2; ++c)
        for (int r = 0; r < kValueEditorsRows; ++r)
            if (auto* pProgress =
                    static_cast<CExtGridCellProgress*>(grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellProgress))))
            {
                pProgress->SetText("lote");
                pProgress->SetRange(0, 100);
                // Row 0 stands at 20 and row 5 at 20 + 15 * 5 = 95, all within the range set
                // before.
                pProgress->SetPos(20 + 15 * r);
                // The row number is itself the text mode, 0 to 5, which ties kValueEditorsRows to
                // the number of modes shown.
                pProgress->SetTextMode(r);
                pProgress->SetTextInBar(r % 2 == 1);
                pProgress->SetProgressFlags(c == 2 ? CExtGridCellProgress::kVertical : BYTE(0));
            }
    if (auto* pDate = static_cast<CExtGridCellDateTime*>(grid.GetCell(3, 0, 0, 0, RUNTIME_CLASS(CExtGridCellDateTime))))
        pDate->SetDateTime(2026, 12, 15, 14, 30, 0);
    if (auto* pDuration =
            static_cast<CExtGridCellDuration*>(grid.GetCell(3, 1, 0, 0, RUNTIME_CLASS(CExtGridCellDuration))))
        pDuration->SetText("1.5");
    if (auto* pAddress =
            static_cast<CExtGridCellIPAddress*>(grid.GetCell(3, 2, 0, 0, RUNTIME_CLASS(CExtGridCellIPAddress))))
        pAddress->SetAddress(0xC0A80A01);
    const int arrModes[3] = {CExtLLBaseControlProperties::LAYOUT_LONGITUDE_LATITUDE,
                             CExtLLBaseControlProperties::LAYOUT_LATITUDE,
                             CExtLLBaseControlProperties::LAYOUT_LONGITUDE};
    // The three layouts go into rows 3 to 5 and get the same position, so the cells differ by
    // layout alone. Row 3 is also the one whose editor and map are opened later.
    for (int n = 0; n < 3; ++n)
        if (auto* pPosition = static_cast<CExtGridCellLL*>(grid.GetCell(3, 3 + n, 0, 0, RUNTIME_CLASS(CExtGridCellLL))))
        {
            pPosition->SetLayoutMode(arrModes[n]);
            pPosition->m_nFractionDigits = 0;
            // The factor 3600 turns degrees into seconds of arc: -15.7801 degrees become
            // -56808.36.
            pPosition->SetValue(-47.9292 * 3600.0, -15.7801 * 3600.0);
        }
    grid.RecalcScrollLayout();
    grid.SetFocusCell(CPoint(3, 0), false, false, false, false);
    return true;
}

// What the timer copies while an editor or a popup is open, and how it
// closes it afterwards.
struct ValueEditorOpenCopy
{
    // Not owned: the canvas belongs to DrawGridValueEditorsPage and outlives each shot.
    PageCanvas* pCanvas = nullptr;
    // In screen coordinates, while ptTo is a point on the canvas.
    RECT rcScreen = {};
    CPoint ptTo;
    bool bPopup = false;
    // Set by the timer and read after the shot to choose between the label and the failure note.
    bool bCopied = false;
};
// Points to a local of the shot in progress and must be null again before that local goes away. A
// timer callback gets no user pointer, hence the global; it allows one shot at a time.
ValueEditorOpenCopy* g_pValueEditorOpenCopy = nullptr;

// Runs from whatever message loop is dispatching at the moment, be it PumpMessagesFor or a loop
// inside the popup's tracking. That lets it act while the code that opened the editor or popup is
// still waiting. The copy comes first and the closing second, since after the closing there would
// be nothing left to copy.
void CALLBACK CopyValueEditorOpenTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    // A tick that comes after the shot has ended finds no target and does nothing.
    if (g_pValueEditorOpenCopy == nullptr)
        return;
    CopyScreenInto(*g_pValueEditorOpenCopy->pCanvas, g_pValueEditorOpenCopy->rcScreen, g_pValueEditorOpenCopy->ptTo.x,
                   g_pValueEditorOpenCopy->ptTo.y);
    g_pValueEditorOpenCopy->bCopied = true;
    // A popup is closed by ending the menu tracking. An in-place editor gets an Escape key, posted
    // and not sent, so this callback returns before the key is handled.
    if (g_pValueEditorOpenCopy->bPopup)
        CExtPopupMenuWnd::CancelMenuTracking();
    else if (const HWND hWndFocus = ::GetFocus())
        ::PostMessage(hWndFocus, WM_KEYDOWN, VK_ESCAPE, 0);
}

// Builds the grids one after the other in a host window at the screen's corner, prints them into
// the canvas, then opens each editor and popup with a timer armed beforehand to copy and close it.
// Any failure in creating the windows ends in false, with no image written.
bool DrawGridValueEditorsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kValueEditorsMargin + 30;
    const int yGrid = yLabel + kLabelAbove;
    const int cxColumn = kValueEditorsGridWidth + kValueEditorsMargin;
    // The height of one band of the page: a grid, the label above it and the margin below.
    const int cyRow = kValueEditorsGridHeight + kLabelAbove + kValueEditorsMargin;
    const int cyPopupCopy = kValueEditorsGridHeight + 120;
    // The slider grid goes here, at the foot of the page; the popup copies stand one band higher,
    // at yGrid + cyRow.
    const int yPopups = yGrid + cyRow + cyPopupCopy + kValueEditorsMargin;
    const int cyPopup = 420;
    PageCanvas canvas(kValueEditorsMargin + 2 * cxColumn,
                      yPopups + kLabelAbove + kValueEditorsGridHeight + kValueEditorsMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kValueEditorsMargin, kValueEditorsMargin,
                 "Grid value editors, Office 2007 Luna-Blue: in-place sliders, progress bars, open date-time, "
                 "duration, IP-address and position editors, calendar and map popups");
    CWnd host;
    // The host sits at (0, 0) without a border, so its client coordinates equal screen
    // coordinates. It measures 880 by 720, larger than the grid, so that the popups open over its
    // plain background and not over the desktop.
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "editores", WS_POPUP | WS_VISIBLE, 0, 0, kValueEditorsGridWidth + 320,
                       kValueEditorsGridHeight + cyPopup, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    bool bOk = true;
    {
        // The sliders, horizontal (rows 1-3) and vertical (rows 4-6).
        CGalleryValueEditorsGridWnd sliders;
        bOk = MakeValueEditorsGrid(sliders, host, true);
        if (bOk)
        {
            sliders.Invalidate();
            sliders.UpdateWindow();
            PumpMessagesFor(50);
            canvas.Text(kValueEditorsMargin, yPopups, "in-place sliders: horizontal, then vertical", kNoteColor);
            PrintWindowInto(canvas, sliders.GetSafeHwnd(), kValueEditorsMargin, yPopups + kLabelAbove,
                            PRF_CLIENT | PRF_ERASEBKGND);
            sliders.DestroyWindow();
        }
    }
    CGalleryValueEditorsGridWnd grid;
    // Skipped when the slider grid failed, as is the whole block below; the host is still
    // destroyed at the end.
    bOk = bOk && MakeValueEditorsGrid(grid, host, false);
    if (bOk)
    {
        grid.SetFocus();
        grid.Invalidate();
        grid.UpdateWindow();
        PumpMessagesFor(100);
        const CRect rcGrid(0, 0, kValueEditorsGridWidth, kValueEditorsGridHeight);
        canvas.Text(kValueEditorsMargin, yLabel, "the cells: sliders, progress text modes 0-5, value cells",
                    kNoteColor);
        PrintWindowInto(canvas, grid.GetSafeHwnd(), kValueEditorsMargin, yGrid, PRF_CLIENT | PRF_ERASEBKGND);

        // The four editors, one at a time, each copied while open.
        struct ValueEditorShot
        {
            int nRow;
            const char* pszLabel;
        };
        const ValueEditorShot arrEditors[4] = {{0, "the date-time editor"},
                                               {1, "the duration editor"},
                                               {2, "the IP-address editor"},
                                               {3, "the position editor"}};
        for (int n = 0; n < 4; ++n)
        {
            const ValueEditorShot& shot = arrEditors[n];
            RECT rcItem, rcCell;
            // The rectangle is in the grid's client coordinates and is used as a screen rectangle
            // without conversion. This holds while grid and host both start at (0, 0) without
            // borders; moving either calls for ClientToScreen.
            grid.GetCellRect(3, shot.nRow, 0, 0, &rcItem, &rcCell);
            CRect rcScreen(rcItem);
            rcScreen.InflateRect(4, 4);
            // The four copies form a two by two block to the right of the grid: n = 3 lands in the
            // second column, 576 / 2 = 288 pixels along, and 70 pixels down.
            const int x = kValueEditorsMargin + cxColumn + (n % 2) * (cxColumn / 2);
            const int y = yGrid + (n / 2) * 70;
            ValueEditorOpenCopy copy;
            copy.pCanvas = &canvas;
            copy.rcScreen = rcScreen;
            copy.ptTo = CPoint(x, y + kLabelAbove);
            // The target is set and the timer started before the editor opens, so the tick finds
            // both in place.
            g_pValueEditorOpenCopy = &copy;
            ::SetTimer(nullptr, 0, 300, &CopyValueEditorOpenTimer);
            grid.SetFocusCell(CPoint(3, shot.nRow), false, false, false, false);
            grid.EditCell(3, shot.nRow, 0, 0, true, nullptr);
            // Longer than the timer's 300 milliseconds: the rest is for the posted Escape to reach
            // the editor before the next shot.
            PumpMessagesFor(400);
            g_pValueEditorOpenCopy = nullptr;
            canvas.Text(x, y, copy.bCopied ? shot.pszLabel : "(the editor did not open)", kNoteColor);
        }

        // The calendar and the world map popups.
        struct ValueEditorPopupShot
        {
            int nRow;
            int xScreen; // the left of the copied screen part
            const char* pszLabel;
        };
        // The map opens right-aligned at the cell and is wider than the
        // calendar: its copy starts further right, on the wider host.
        const ValueEditorPopupShot arrPopups[2] = {{0, 0, "the calendar popup of the date-time cell"},
                                                   {3, 260, "the map popup of the position cell"}};
        for (int n = 0; n < 2; ++n)
        {
            const ValueEditorPopupShot& shot = arrPopups[n];
            RECT rcItem, rcCell;
            grid.GetCellRect(3, shot.nRow, 0, 0, &rcItem, &rcCell);
            const int x = kValueEditorsMargin + n * cxColumn;
            ValueEditorOpenCopy copy;
            copy.pCanvas = &canvas;
            // The map's copy spans 260 to 820 and the calendar's 0 to 560, both inside the host's
            // width of 880; the height of 420 stays inside its 720.
            copy.rcScreen = CRect(shot.xScreen, 0, shot.xScreen + kValueEditorsGridWidth, cyPopupCopy);
            copy.bPopup = true;
            copy.ptTo = CPoint(x, yGrid + cyRow);
            g_pValueEditorOpenCopy = &copy;
            ::SetTimer(nullptr, 0, 400, &CopyValueEditorOpenTimer);
            if (CExtGridCell* pCell = grid.GetCell(3, shot.nRow))
            {
                CExtGridCellActionContext context(pCell, &grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem,
                                                  rcCell, 3, shot.nRow, 3, shot.nRow, 0, 0);
                // The pointer is cleared right after this call, so the copy is made only if the
                // call dispatches messages while the popup is open, until the timer cancels the
                // tracking.
                pCell->TrackDropDownPopup(context);
            }
            g_pValueEditorOpenCopy = nullptr;
            canvas.Text(x, yGrid + cyRow - kLabelAbove, copy.bCopied ? shot.pszLabel : "(the popup did not open)",
                        kNoteColor);
            // Lets the messages left by the closed popup be handled before the next one opens or
            // the grid is destroyed.
            PumpMessagesFor(50);
        }
        grid.DestroyWindow();
    }
    host.DestroyWindow();
    if (!bOk)
        return false;
    // Copies the canvas as one unbroken run of width times height pixels, row after row.
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteGridValueEditorPages(const std::string& strFolder)
{
    // The name is appended as it is, so strFolder must end with a path separator.
    return WriteDrawnPage(strFolder + "gallery_grid_value_editors.png", &DrawGridValueEditorsPage);
}

} // namespace theme_gallery
