// The gallery page of the report grid, gallery_report_grid.png: a real
// report grid grouped by two columns in the classic and in the Office look
// (one group collapsed, preview rows, the group area's staircase), the
// field chooser docked and floating, the header context menu open (its
// columns submenu closed), and an empty grid.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/report/report_grid_column_chooser.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {

namespace {

const int kReportMargin = 16;
// Size of each grid window and of each of the six places on the canvas, so changing it resizes
// both.
const int kReportGridWidth = 430;
const int kReportGridHeight = 330;

// One sample item; the first four texts go to the four visible columns in this order. A null
// pszPreview means the item gets no preview cell.
struct ReportRow
{
    const char* pszItem;
    const char* pszCity;
    const char* pszKind;
    const char* pszAmount;
    const char* pszPreview;
};

const ReportRow g_reportRows[] = {
    {"Caneta azul", "Recife", "Papelaria", "120", "Lote de 500 unidades, entrega em 10 dias"},
    {"Papel A4", "Recife", "Papelaria", "80", nullptr},
    {"Toner", "Recife", "Inform\xE1tica", "300", "Compat\xEDvel com as impressoras do setor"},
    {"Cadeira", "Natal", "Mobili\xE1rio", "450", nullptr},
    {"Mesa", "Natal", "Mobili\xE1rio", "900", "Tampo de 1,20 m"},
    {"Monitor", "Natal", "Inform\xE1tica", "700", nullptr},
};

// Fills a report grid: four columns, a hidden fifth, six rows.
bool FillReportGrid(CExtReportGridWnd& grid, CWnd& host, const CRect& rc, bool bOffice)
{
    if (!grid.Create(&host, rc, 1, 0, WS_CHILD | WS_VISIBLE | WS_BORDER))
        return false;
    const DWORD dwOffice = CExtReportGridWnd::REPORT_OFFICE_LOOK;
    // The look's bit is passed on exactly one side, added or removed, so the classic grid does not
    // depend on the default style.
    grid.ModifyReportStyle(bOffice ? dwOffice : 0, bOffice ? 0 : dwOffice, false);
    // Columns are identified by name and category together. DrawReportGridPage looks "Item" up
    // again with the same pair, so both strings must stay in step.
    CExtReportGridColumn* pItem = grid.AddColumn("Item", "Pedido", true, false);
    CExtReportGridColumn* pCity = grid.AddColumn("Cidade", "Pedido", true, false);
    CExtReportGridColumn* pKind = grid.AddColumn("Tipo", "Pedido", true, false);
    CExtReportGridColumn* pAmount = grid.AddColumn("Valor", "Pedido", true, false);
    grid.AddColumn("Fornecedor", "Pedido", true, false);
    // The column is deactivated by the same pair it was added with. Its pointer is not kept,
    // because no row gets a text for it.
    grid.ActivateColumn("Fornecedor", "Pedido", false, -1, false);
    if (pItem == nullptr || pCity == nullptr || pKind == nullptr || pAmount == nullptr)
        return false;
    for (const ReportRow& row : g_reportRows)
    {
        CTypedPtrArray<CPtrArray, CExtReportGridItem*> arr;
        // The array's size is the number of items to insert; after the call arr[0] is the new
        // item.
        arr.SetSize(1);
        if (!grid.InsertItems(arr, false, false))
            return false;
        const char* arrTexts[] = {row.pszItem, row.pszCity, row.pszKind, row.pszAmount};
        // Runs parallel to arrTexts: entry i of one belongs to entry i of the other.
        CExtReportGridColumn* arrColumns[] = {pItem, pCity, pKind, pAmount};
        for (int i = 0; i < 4; ++i)
            if (CExtGridCell* pCell = grid.GetItemCell(arrColumns[i], arr[0], RUNTIME_CLASS(CExtGridCellString)))
                pCell->SetText(arrTexts[i]);
        if (row.pszPreview != nullptr)
            if (CExtGridCell* pPreview = arr[0]->GetPreviewCell(RUNTIME_CLASS(CExtGridCellString)))
                pPreview->SetText(row.pszPreview);
    }
    CExtReportGridSortOrder order;
    order.Insert(pCity, -1, true);
    order.Insert(pKind, -1, true);
    order.Insert(pItem, -1, true);
    // The first two keys of the order, city and kind, become the group levels. The third, the
    // item, only sorts the rows inside a group.
    order.SetGroupCount(2);
    // Applied once all rows are in, and before the search for a group node below, since the nodes
    // with children come from this grouping.
    if (!grid.SetSortOrder(order, false, true))
        return false;
    grid.SetPreviewMode(true, false);
    grid.ShowGroupArea(true);
    // The second city's group collapsed.
    for (int r = 0; r < grid.GetInnerRowCount(); ++r)
    {
        CExtTreeGridCellNode* pNode = grid.GetNodeAtRow(r);
        // Finds the first node below row 0 that has children and stands at level 1. The loop must
        // stop there, because collapsing the node changes the row count it runs over.
        if (pNode != nullptr && pNode->GetChildCount() != 0 && pNode->GetLevel() == 1 && r > 0)
        {
            grid.ExpandNode(pNode, 1, false);
            break;
        }
    }
    grid.RecalcScrollLayout();
    grid.Invalidate();
    // Paints at once instead of waiting for a paint message, so the grid is on the screen when the
    // caller copies it.
    grid.UpdateWindow();
    return true;
}

// Screen coordinates including the border, the form CopyScreenInto takes.
CRect ScreenRectOf(CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return rc;
}

bool DrawReportGridPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kReportMargin + 30;
    const int yGrids = yLabel + kLabelAbove;
    const int cxColumn = kReportGridWidth + kReportMargin;
    const int yRow2 = yGrids + kReportGridHeight + kReportMargin + kLabelAbove;
    // Three columns by two rows of places. A column is 430 + 16 = 446 wide, so the canvas is 16 +
    // 3 * 446 = 1354 wide.
    PageCanvas canvas(kReportMargin + 3 * cxColumn, yRow2 + kReportGridHeight + kReportMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kReportMargin, kReportMargin,
                 "Report grid, Office 2007 Luna-Blue: grouping, group area, preview rows, field chooser, "
                 "header menu, empty grid");
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "relatorio", WS_POPUP | WS_VISIBLE, 0, 0, kReportGridWidth * 2 + 20, kReportGridHeight, nullptr,
                       nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    bool bOk = true;
    const CRect rcLeft(0, 0, kReportGridWidth, kReportGridHeight);
    // Starts 20 pixels right of the left grid and ends at the host's right edge, 880.
    const CRect rcRight(kReportGridWidth + 20, 0, 2 * kReportGridWidth + 20, kReportGridHeight);
    {
        // The classic and the Office look side by side.
        CExtReportGridWnd classic, office;
        // A failure is only remembered here; false is returned at the end, after the windows have
        // been destroyed.
        bOk = FillReportGrid(classic, host, rcLeft, false) && FillReportGrid(office, host, rcRight, true);
        PumpMessagesFor(100);
        canvas.Text(kReportMargin, yLabel, "classic look: grouped by Cidade and Tipo, Natal collapsed, previews",
                    kNoteColor);
        CopyScreenInto(canvas, ScreenRectOf(classic), kReportMargin, yGrids);
        canvas.Text(kReportMargin + cxColumn, yLabel, "Office look: bands, spacing, the header skin", kNoteColor);
        CopyScreenInto(canvas, ScreenRectOf(office), kReportMargin + cxColumn, yGrids);

        // The header menu with its columns submenu.
        office.SetFocus();
        CRect rcOffice = ScreenRectOf(office);
        CExtReportGridColumn* pColumn = office.FindColumn("Item", "Pedido");
        // In screen coordinates, 60 right and 90 down from the grid window's corner.
        const CPoint ptMenu(rcOffice.left + 60, rcOffice.top + 90);
        bool bMenu = false;
        // The call returns while the menu is still up, so messages are pumped before asking
        // whether a menu is being tracked. If it did not open, the label says so and the page is
        // drawn all the same.
        if (office.TrackContextMenu(&office, pColumn, ptMenu))
        {
            PumpMessagesFor(150);
            bMenu = CExtPopupMenuWnd::GetTrackingMenu() != nullptr;
        }
        canvas.Text(kReportMargin + 2 * cxColumn, yLabel,
                    bMenu ? "the header menu of \"Item\" (its first item the columns submenu)"
                          : "(the header menu did not open)",
                    kNoteColor);
        // Copies the grid's area rather than the menu's window, so the menu is seen over its grid;
        // any part of it outside the grid's rectangle is cut off.
        CopyScreenInto(
            canvas,
            CRect(rcOffice.left, rcOffice.top, rcOffice.left + kReportGridWidth, rcOffice.top + kReportGridHeight),
            kReportMargin + 2 * cxColumn, yGrids);
        // Has to come before the next copies, or the menu would still lie over the grid in them.
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpMessagesFor(50);

        // The field chooser docked at the right of the classic grid, then
        // floating beside the Office one.
        auto* pChooser = DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, classic.GetColumnChooser());
        classic.ShowCategoryComboBox(true);
        if (pChooser != nullptr)
        {
            pChooser->SetDockedExtents(CRect(150, 150, 150, 150));
            // Side and extents are set before the chooser is shown, so it appears docked from the
            // start.
            pChooser->SetDockSide(CExtReportGridColumnChooserWnd::DOCK_RIGHT);
            classic.ShowColumnChooser(true);
            classic.OnCategoryAdded("Pedido");
        }
        classic.Invalidate();
        PumpMessagesFor(100);
        canvas.Text(kReportMargin, yRow2 - kLabelAbove, "the field chooser docked at the right", kNoteColor);
        CopyScreenInto(canvas, ScreenRectOf(classic), kReportMargin, yRow2);
        auto* pFloating = DYNAMIC_DOWNCAST(CExtReportGridColumnChooserWnd, office.GetColumnChooser());
        office.ShowCategoryComboBox(true);
        bool bFloating = false;
        if (pFloating != nullptr)
        {
            office.ShowColumnChooser(true);
            office.OnCategoryAdded("Pedido");
            CWnd* pFrame = pFloating->GetParent();
            // A floating chooser has a frame of its own as parent. If the parent is the grid
            // itself it is docked, and the label then reports that there is no floating one.
            if (pFrame != nullptr && pFrame != &office)
            {
                // Moves the frame over the grid, 40 pixels in from its corner, because the copy
                // below takes only the grid's rectangle. With SWP_NOSIZE the two zeros are ignored
                // and the frame keeps its size.
                pFrame->SetWindowPos(&CWnd::wndTop, rcOffice.left + 40, rcOffice.top + 40, 0, 0,
                                     SWP_NOSIZE | SWP_NOACTIVATE);
                bFloating = true;
            }
        }
        PumpMessagesFor(150);
        canvas.Text(kReportMargin + cxColumn, yRow2 - kLabelAbove,
                    bFloating ? "the field chooser floating in its frame" : "(no floating chooser)", kNoteColor);
        CopyScreenInto(canvas, ScreenRectOf(office), kReportMargin + cxColumn, yRow2);
        office.ShowColumnChooser(false);
        // Both grids go before the next block, which creates the empty grid at the classic one's
        // place in the same host.
        classic.DestroyWindow();
        office.DestroyWindow();
    }
    {
        CExtReportGridWnd empty;
        // If this grid cannot be created its place stays blank; bOk is not changed, so the page is
        // still saved.
        if (empty.Create(&host, rcLeft, 1, 0, WS_CHILD | WS_VISIBLE | WS_BORDER))
        {
            empty.AddColumn("Item", nullptr, true, false);
            empty.AddColumn("Valor", nullptr, true, false);
            empty.UpdateWindow();
            PumpMessagesFor(50);
            canvas.Text(kReportMargin + 2 * cxColumn, yRow2 - kLabelAbove, "an empty grid", kNoteColor);
            CopyScreenInto(canvas, ScreenRectOf(empty), kReportMargin + 2 * cxColumn, yRow2);
            empty.DestroyWindow();
        }
    }
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// The file name is appended directly, so strFolder must end with a separator. The result is that
// of the one page.
int WriteReportGridPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_report_grid.png", &DrawReportGridPage);
}

} // namespace theme_gallery
