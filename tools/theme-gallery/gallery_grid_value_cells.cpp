// The gallery page of the grid's value cells, gallery_grid_value_cells.png,
// in Luna-Blue: one real grid window with colour cells in the nine text
// forms and their swatches, a font cell, a file-image cell, hyperlinks
// normal, hovered and visited, button cells normal and pressed, and pictures
// in the five drawing modes; the colour popup a colour cell opens; and the
// same grid rendered for print.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_file.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_hyperlink.h"
#include "toolkit/grid/cells/grid_cell_picture.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <cstring>
#include <string>
#include <vector>

namespace theme_gallery {

namespace {

// Builds one gallery page from a single live grid shown in three states side by side.
// DrawGridValueCellsPage creates a host at the screen origin, has MakeValueGrid fill the grid, and
// copies it off the screen with a link hovered. It then opens a colour cell's popup, whose menu
// loop blocks the caller, so a timer set beforehand makes the second copy and cancels the menu;
// the two share g_pColorPopupCopy. Last, the grid is switched to print marks and rendered straight
// into the canvas. The order matters, as each state is undone or replaced before the next picture
// is taken.
const int kValueMargin = 16;
const int kValueGridWidth = 470;
// Ten rows of kValueRowHeight, the header and the nine value rows: 10 * 36 = 360.
const int kValueGridHeight = 360;
const int kValueRows = 9;
const int kValueRowHeight = 36;
const int kValueOuterWidth = 30;
// Together with the outer column these take 30 + 170 + 150 + 110 = 460 of the 470 pixels of the
// grid's width.
const int g_valueColumnWidths[3] = {170, 150, 110};
const char* const g_valueHeaders[3] = {"Cor, formas 0-8", "Fonte, arquivo, link", "Imagem, modos 0-4"};

// The page's grid: paints its cells for print when told to, and shows one
// cell hovered.
class CGalleryValueGridWnd : public CExtGridWnd
{
public:
    // Read at each PaintCell, so changing it affects only what is painted afterwards.
    bool m_bPrint = false;

    CGalleryValueGridWnd() { m_wScrollWndFlags |= HideScrollBars; }
    void PaintCell(CDC& dc, int nColumnPos, int nRowPos, int nColumn, int nRow, const RECT& rcItem, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaCode, DWORD dwMarks) override
    {
        // The print marks are added to the marks the grid passed in, not put in their place, so
        // the cell's other states still reach the base class.
        CExtGridWnd::PaintCell(dc, nColumnPos, nRowPos, nColumn, nRow, rcItem, rcCell, rcVisibleRange, dwAreaCode,
                               m_bPrint ? (dwMarks | EGCPF_PRINTING | EGCPF_PRINTER) : dwMarks);
    }
    // The hover record on the cell under a client point, as the mouse would
    // leave it.
    void HoverAt(CPoint ptClient)
    {
        // HitTest fills the record from the point, and the result replaces the grid's hover
        // record. Nothing is repainted here; the caller has to invalidate the grid.
        CExtGridHitTestInfo hit(ptClient);
        HitTest(hit);
        GetHoverInfo() = hit;
    }
};

// A picture of a blue sky over a green field with a red sun: 24 x 16.
void MakeGalleryPicture(CExtBitmap& picture)
{
    const HDC hScreen = ::GetDC(nullptr);
    const HDC hDC = ::CreateCompatibleDC(hScreen);
    // Made compatible with the screen and not with hDC: a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with it would have no colours.
    const HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 24, 16);
    const HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    // A temporary MFC wrapper that does not own the DC, which is why the handle is still deleted
    // below.
    CDC* pDC = CDC::FromHandle(hDC);
    pDC->FillSolidRect(0, 0, 24, 10, RGB(110, 170, 240));
    // The sky takes rows 0 to 9 and the field rows 10 to 15, filling all 16; the sun goes on last
    // so that it covers the sky.
    pDC->FillSolidRect(0, 10, 24, 6, RGB(60, 160, 60));
    pDC->FillSolidRect(16, 2, 5, 5, RGB(230, 40, 30));
    const RECT rc = {0, 0, 24, 16};
    // The pixels are read while the bitmap is still selected into the DC, before the clean-up
    // below.
    picture.FromDC(hDC, rc);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
}

// The file-image cell shows an icon of the system instead of a file's.
HICON GalleryFileIcon(LPCTSTR)
{
    // LoadIcon returns a shared system icon that must not be destroyed. The copy is a separate
    // icon, which its receiver may destroy. The path is ignored, so the picture does not depend on
    // a file being on the disk.
    return ::CopyIcon(::LoadIcon(nullptr, IDI_INFORMATION));
}

// Fills column 0 with colours, column 1 with the font, file, link and button cells in rows 0 to 6,
// and column 2 with pictures in rows 0 to 4. It returns false only if the window cannot be
// created. The cells are given the address of picture, so the caller must keep it alive as long as
// the grid.
bool MakeValueGrid(CGalleryValueGridWnd& grid, CWnd& host, CExtBitmap& picture)
{
    if (!grid.Create(&host, CRect(0, 0, kValueGridWidth, kValueGridHeight), 400,
                     CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS |
                         GBS_GRID_LINES_H | GBS_GRID_LINES_V,
                     WS_CHILD | WS_VISIBLE))
        return false;
    grid.ModifyItemWndStyleEx(GBX_THEMED_COLORS | GBX_HOVER_INNER | GBX_HOVER_CELL_INNER, 0, false);
    grid.ModifyBehaviourWord(GRID_BUTTONS_ALWAYS, 0, false);
    grid.SetDefaultRowHeight(kValueRowHeight, false);
    grid.InsertColumns(0, 3, false);
    grid.InsertRows(0, kValueRows, false);
    grid.SetTopOuterRowCount(1, false);
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetOuterColumnWidth(true, 0, kValueOuterWidth);
    for (int c = 0; c < 3; ++c)
    {
        if (CExtGridCell* pHeader = grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CExtGridCellHeader)))
        {
            pHeader->SetText(g_valueHeaders[c]);
            pHeader->ModifyStyle(EGCS_TA_HORZ_CENTER);
        }
        grid.SetItemExtent(true, c, g_valueColumnWidths[c]);
    }
    for (int r = 0; r < kValueRows; ++r)
        if (CExtGridCell* pHeader = grid.GetCell(0, r, -1, 0, RUNTIME_CLASS(CExtGridCellString)))
            pHeader->ModifyStyle(EGCS_NUMBERED_OUTER);
    // The colours in the nine forms (form 0 shows only the swatch).
    const COLORREF arrColors[kValueRows] = {RGB(255, 215, 0), RGB(46, 139, 87),   RGB(100, 149, 237),
                                            RGB(255, 128, 0), RGB(12, 34, 56),    RGB(255, 0, 0),
                                            RGB(18, 52, 86),  RGB(128, 128, 128), RGB(10, 20, 30)};
    for (int r = 0; r < kValueRows; ++r)
        if (auto* pColor = static_cast<CExtGridCellColor*>(grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CExtGridCellColor))))
        {
            // The row index doubles as the text form, so kValueRows must match the number of
            // forms, 0 to 8.
            pColor->SetColorTextForm(r);
            // Rows 4, 5 and 6 get their colour with the highest bit set as well; RGB leaves that
            // bit clear, so the other rows go without it.
            pColor->SetColor(arrColors[r] | (r == 4 || r == 5 || r == 6 ? 0x80000000 : 0), true);
        }
    if (auto* pFont = static_cast<CExtGridCellFont*>(grid.GetCell(1, 0, 0, 0, RUNTIME_CLASS(CExtGridCellFont))))
    {
        LOGFONT lf;
        // Clears the fields not set below, which would otherwise hold whatever was on the stack.
        std::memset(&lf, 0, sizeof(lf));
        std::strcpy(lf.lfFaceName, "Tahoma");
        // A negative height asks for the height of the characters without the internal leading; 11
        // pixels is about 8 points at 96 dpi.
        lf.lfHeight = -11;
        pFont->SetLogFont(lf);
    }
    // This path is only the cell's text; the icon comes from GalleryFileIcon, which the page
    // installs before calling this method.
    if (CExtGridCell* pFile = grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellFileImage)))
        pFile->SetText("C:\\imagens\\aviso.ico");
    const char* const arrLinks[3] = {"http://www.exemplo.com.br", "www.leiloes.gov.br", "mailto:compras@exemplo.br"};
    for (int n = 0; n < 3; ++n)
        if (auto* pLink =
                static_cast<CExtGridCellHyperLink*>(grid.GetCell(1, 2 + n, 0, 0, RUNTIME_CLASS(CExtGridCellHyperLink))))
        {
            // The links fill rows 2, 3 and 4. The page hovers row 3, the second link, and only the
            // third is marked visited here.
            pLink->SetText(arrLinks[n]);
            pLink->SetVisited(n == 2);
        }
    for (int n = 0; n < 2; ++n)
        if (CExtGridCell* pButton = grid.GetCell(1, 5 + n, 0, 0, RUNTIME_CLASS(CExtGridCellButton)))
        {
            pButton->SetText(n == 0 ? "Enviar lance" : "Premido");
            // The second button, in row 6, gets its pressed look from a style, with no mouse input
            // needed.
            if (n == 1)
                pButton->ModifyStyle(EGCS_PRESSED_ELLIPSIS);
        }
    for (int nMode = 0; nMode < 5; ++nMode)
        if (auto* pPicture = static_cast<CExtGridCellPictureRef*>(
                grid.GetCell(2, nMode, 0, 0, RUNTIME_CLASS(CExtGridCellPictureRef))))
        {
            pPicture->SetPicture(&picture);
            pPicture->SetDrawingMode(nMode);
        }
    // Called once, after the rows, columns and extents are all in place.
    grid.RecalcScrollLayout();
    // The focus goes to the last row of the colour column, away from the links, buttons and
    // pictures on show.
    grid.SetFocusCell(CPoint(0, 8), false, false, false, false);
    return true;
}

// The colour popup of the cell at (0, 2), copied off the screen from within
// its menu loop and then closed.
struct ColorPopupCopy
{
    PageCanvas* pCanvas = nullptr;
    CPoint ptTo;
    bool bCopied = false;
};
// Set only around the popup's tracking, and points at a local of DrawGridValueCellsPage; null
// makes a late timer do nothing.
ColorPopupCopy* g_pColorPopupCopy = nullptr;

void CALLBACK CopyColorPopupTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    if (g_pColorPopupCopy == nullptr)
        return;
    // Only the area of the grid is copied, so a part of the popup reaching beyond it would be cut
    // off.
    CRect rc(0, 0, kValueGridWidth, kValueGridHeight);
    CopyScreenInto(*g_pColorPopupCopy->pCanvas, rc, g_pColorPopupCopy->ptTo.x, g_pColorPopupCopy->ptTo.y);
    g_pColorPopupCopy->bCopied = true;
    // Ends the menu loop, which lets TrackDropDownPopup return to the page. It has to follow the
    // copy, as the popup must still be on the screen then.
    CExtPopupMenuWnd::CancelMenuTracking();
}

bool DrawGridValueCellsPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kValueMargin + 30;
    const int yGrids = yLabel + kLabelAbove;
    const int cxColumn = kValueGridWidth + kValueMargin;
    // Three grids, each followed by a margin, after a margin at the left: 16 + 3 * 486 = 1474
    // pixels, with the grids starting at x = 16, 502 and 988.
    PageCanvas canvas(kValueMargin + 3 * cxColumn, yGrids + kValueGridHeight + kValueMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kValueMargin, kValueMargin,
                 "Grid value cells, Office 2007 Luna-Blue: colours in nine text forms, font, file image, "
                 "hyperlinks, buttons, pictures in five modes, colour popup, print");
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "valores", WS_POPUP | WS_VISIBLE, 0, 0, kValueGridWidth, kValueGridHeight + 200, nullptr,
                       nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    // The loader is shared by the whole class, so the former one is kept and put back at the end.
    // There is no return between the two calls, and a new one in between would leave this page's
    // loader installed.
    const auto pfnLoader = CExtGridCellFileImage::SetFileIconLoader(&GalleryFileIcon);
    // Declared before the grid so that it is destroyed after it, as the grid's picture cells were
    // given its address.
    CExtBitmap picture;
    MakeGalleryPicture(picture);
    CGalleryValueGridWnd grid;
    bool bOk = MakeValueGrid(grid, host, picture);
    if (bOk)
    {
        // On screen, the second link hovered.
        RECT rcLinkItem, rcLinkCell;
        grid.GetCellRect(1, 3, 0, 0, &rcLinkItem, &rcLinkCell);
        // Sets the hover record directly at the centre of the second link's cell, so the picture
        // does not need the real mouse there.
        grid.HoverAt(CRect(rcLinkCell).CenterPoint());
        grid.Invalidate();
        grid.UpdateWindow();
        PumpMessagesFor(100);
        canvas.Text(kValueMargin, yLabel, "on screen: the second link hovered, the third visited", kNoteColor);
        CopyScreenInto(canvas, CRect(0, 0, kValueGridWidth, kValueGridHeight), kValueMargin, yGrids);
        // An empty record takes the hover away again, so that it shows in neither the popup
        // picture nor the print.
        grid.GetHoverInfo() = CExtGridHitTestInfo();
        grid.Invalidate();
        grid.UpdateWindow();

        // The colour popup of the form-2 colour cell.
        ColorPopupCopy copy;
        copy.pCanvas = &canvas;
        copy.ptTo = CPoint(kValueMargin + cxColumn, yGrids);
        // Pointer and timer are set before the popup opens, because TrackDropDownPopup keeps
        // control until the menu closes. The 300 milliseconds give the popup time to appear and
        // paint.
        g_pColorPopupCopy = &copy;
        RECT rcItem, rcCell;
        grid.GetCellRect(0, 2, 0, 0, &rcItem, &rcCell);
        ::SetTimer(nullptr, 0, 300, &CopyColorPopupTimer);
        if (CExtGridCell* pCell = grid.GetCell(0, 2))
        {
            CExtGridCellActionContext context(pCell, &grid, CExtGridCellActionContext::REASON_DROP_DOWN, rcItem, rcCell,
                                              0, 2, 0, 2, 0, 0);
            pCell->TrackDropDownPopup(context);
        }
        // Cleared as soon as tracking ends. If no popup opened, the timer may still be pending and
        // must not find the local copy, and bCopied stays false, which selects the other label.
        g_pColorPopupCopy = nullptr;
        canvas.Text(kValueMargin + cxColumn, yLabel,
                    copy.bCopied ? "the colour popup of row 3" : "(the colour popup did not open)", kNoteColor);
        PumpMessagesFor(50);

        // For print.
        grid.m_bPrint = true;
        // Takes the focus off the cells, so that no focus mark is painted into the print picture.
        grid.SetFocusCell(CPoint(-1, -1), false, false, false, false);
        canvas.Text(kValueMargin + 2 * cxColumn, yLabel, "the same cells rendered for print", kNoteColor);
        // Drawn by the window itself and not copied off the screen, so this paint goes through
        // PaintCell with m_bPrint set.
        PrintWindowInto(canvas, grid.GetSafeHwnd(), kValueMargin + 2 * cxColumn, yGrids, PRF_CLIENT | PRF_ERASEBKGND);
        grid.DestroyWindow();
    }
    // Also reached when the grid could not be made, so the host is gone before the method gives
    // up.
    host.DestroyWindow();
    CExtGridCellFileImage::SetFileIconLoader(pfnLoader);
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// Hands the page's drawing function to WriteDrawnPage and passes its result on. The folder needs
// its trailing separator, as the name is simply appended.
int WriteGridValueCellPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_grid_value_cells.png", &DrawGridValueCellsPage);
}

} // namespace theme_gallery
