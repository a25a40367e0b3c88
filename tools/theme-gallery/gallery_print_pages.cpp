// The gallery page of printing, gallery_print_pages.png: the first four
// pages of a sample grid rendered on the default printer's metrics (on a
// machine without a printer the gallery installs the tests' PostScript
// printer, A4 at 300 dpi, first), played side by
// side as the print job plays them: the header row and the row headers
// repeated on every page, a joined block across the edge of the first column
// band, and the margins (dotted). And gallery_print_preview.png: the same
// grid in its print preview.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/print_grid.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "tests/support/test_printer.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <winspool.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {

namespace {

const int kPrintMargin = 16;
// Width of one page in pixels; its height follows from the printer's proportions.
const int kPrintThumbWidth = 420;
// Upper limit and number of places on the canvas. A grid with fewer pages leaves the remaining
// places blank.
const int kPrintPages = 4;
const int kPrintColumns = 9;
const int kPrintRows = 90;

// DrawPrintPagesPage recognises the columns of the first page by these texts, so they must differ
// from each other and from every cell text. The comparison is exact: the cell text "unidade" does
// not match the header "Unidade".
const char* const g_arrPrintHeaders[kPrintColumns] = {"Lote",
                                                      "Item",
                                                      "Descri\xE7\xE3o",
                                                      "Quantidade",
                                                      "Unidade",
                                                      "Valor unit\xE1rio",
                                                      "Fornecedor",
                                                      "Data da proposta",
                                                      "Situa\xE7\xE3o"};
// The literal is split after \xE1 because a hexadecimal escape takes every hex digit that follows,
// and the f of the next letters would be read as part of it.
const char* const g_arrPrintItems[] = {"Papel sulfite A4 75 g/m\xB2",
                                       "Caneta esferogr\xE1"
                                       "fica azul",
                                       "Grampeador de mesa",
                                       "Toner para impressora laser",
                                       "Cadeira girat\xF3ria com bra\xE7os",
                                       "Monitor de 24 polegadas"};
const char* const g_arrPrintSuppliers[] = {"Papelaria Central Ltda.", "Com\xE9rcio de Suprimentos S\xE3o Jo\xE3o",
                                           "Distribuidora Ara\xFAjo & Filhos", "M\xF3veis Ip\xEA S.A."};
const char* const g_arrPrintStates[] = {"Em disputa", "Aceita", "Recusada", "Adjudicada"};

// The texts of a page's text records, as UTF-16 code units kept in a
// std::string per byte pair's low byte is not enough for accents: kept as
// the raw UTF-16 bytes.
int CALLBACK CollectPrintTexts(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    // A non-zero result continues the enumeration, so records of other kinds are skipped and the
    // whole page is searched.
    if (pRecord->iType != EMR_EXTTEXTOUTW)
        return 1;
    const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
    // offString counts bytes from the start of the record, not from the text structure. nChars
    // counts UTF-16 units, hence twice as many bytes, and the length is passed because the text
    // need not end in a zero.
    const char* pChars = reinterpret_cast<const char*>(pRecord) + pText->emrtext.offString;
    reinterpret_cast<std::vector<std::string>*>(lParam)->emplace_back(pChars, pText->emrtext.nChars * 2);
    return 1;
}

// A text as the UTF-16 bytes a text record holds.
std::string PrintTextBytes(const char* psz)
{
    WCHAR sz[128] = {};
    // Code page 1252 is named so that the accents convert alike on every machine. With length -1
    // the result counts the terminator: "Lote" gives 5, so 4 * 2 = 8 bytes are returned. A text
    // that does not fit in 128 units gives 0 and thus an empty string.
    const int n = ::MultiByteToWideChar(1252, 0, psz, -1, sz, 128);
    return std::string(reinterpret_cast<const char*>(sz), n > 0 ? static_cast<size_t>(n - 1) * 2 : 0);
}

CString PrintFormat(const char* pszFormat, ...)
{
    char sz[128] = {};
    va_list args;
    va_start(args, pszFormat);
    // Cuts the text at 127 characters and always terminates it. The arguments are not type-checked
    // against the format, so each must match its specifier.
    std::vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return CString(sz);
}

void FillPrintGrid(CExtPPVW<CExtGridWnd>& grid)
{
    // One outer column and one outer row hold the row numbers and the column headers, which the
    // printed pages repeat.
    grid.SetLeftOuterColumnCount(1, false);
    grid.SetTopOuterRowCount(1, false);
    grid.InsertColumns(-1, kPrintColumns, false);
    grid.InsertRows(-1, kPrintRows, false);
    // The last two arguments choose the area: (0, 0) is an inner cell, rt = -1 the header row and
    // ct = -1 the row header column. The cell is requested as a string cell, and callers skip a
    // null result.
    auto cell = [&grid](int c, int r, int ct, int rt) {
        return grid.GetCell(c, r, ct, rt, RUNTIME_CLASS(CExtGridCellString));
    };
    for (int c = 0; c < kPrintColumns; ++c)
        if (CExtGridCell* p = cell(c, 0, 0, -1))
            p->SetText(g_arrPrintHeaders[c]);
    for (int r = 0; r < kPrintRows; ++r)
    {
        CString s;
        s.Format("%d", r + 1);
        if (CExtGridCell* p = cell(0, r, -1, 0))
            p->SetText(s);
        // All values derive from the row number, so each run prints the same grid. Row 25 gives
        // lot 3, item 6, quantity 925 % 500 + 10 = 435 and price 1325 % 900 + 1 = 426 with 175 %
        // 100 = 75 cents, so "R$ 426,75". The moduli 6 and 4 are the lengths of the text arrays
        // and must change with them.
        const CString arrTexts[kPrintColumns] = {
            PrintFormat("%d", r / 10 + 1),
            PrintFormat("%d", r % 10 + 1),
            g_arrPrintItems[r % 6],
            PrintFormat("%d", (r * 37) % 500 + 10),
            r % 3 == 0 ? "caixa" : "unidade",
            PrintFormat("R$ %d,%02d", (r * 53) % 900 + 1, (r * 7) % 100),
            g_arrPrintSuppliers[r % 4],
            PrintFormat("%02d/03/2026 %02d:%02d", r % 28 + 1, 8 + r % 10, (r * 13) % 60),
            g_arrPrintStates[r % 4]};
        for (int c = 0; c < kPrintColumns; ++c)
            if (CExtGridCell* p = cell(c, r, 0, 0))
                p->SetText(arrTexts[c]);
    }
}

bool DrawPrintPagesPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    char szPrinter[MAX_PATH] = {};
    DWORD cchPrinter = MAX_PATH;
    HDC hDcPrinter =
        ::GetDefaultPrinterA(szPrinter, &cchPrinter) ? ::CreateDCA(nullptr, szPrinter, nullptr, nullptr) : nullptr;
    // Printable size in printer pixels, kept in locals because hDcPrinter is given away further
    // down. The fixed numbers only shape the canvas when there is no printer: 420 * 3358 / 2329
    // rounds to a page height of 606.
    const int nHorzRes = hDcPrinter != nullptr ? ::GetDeviceCaps(hDcPrinter, HORZRES) : 2329;
    const int nVertRes = hDcPrinter != nullptr ? ::GetDeviceCaps(hDcPrinter, VERTRES) : 3358;
    const int nThumbHeight = ::MulDiv(kPrintThumbWidth, nVertRes, nHorzRes);
    const int yLabel = kPrintMargin + 30;
    const int yPages = yLabel + kLabelAbove;
    PageCanvas canvas(kPrintMargin + kPrintPages * (kPrintThumbWidth + kPrintMargin),
                      yPages + nThumbHeight + kPrintMargin);
    if (!canvas.IsValid())
    {
        if (hDcPrinter != nullptr)
            ::DeleteDC(hDcPrinter);
        return false;
    }
    canvas.Title(kPrintMargin, kPrintMargin,
                 "Printing: the first pages of a grid on the printer's metrics, headers repeated, a join across a "
                 "band edge, the margins dotted");
    // Stays true without a printer, so the page is still saved, with a note in place of the
    // sheets.
    bool bOk = true;
    if (hDcPrinter == nullptr)
        canvas.Text(kPrintMargin, yLabel, "(no printer: no pages)", kNoteColor);
    else
    {
        // This host is never shown: the pages are metafiles played into the canvas, so unlike the
        // preview page nothing is copied from the screen.
        CWnd host;
        bOk =
            host.CreateEx(0, AfxRegisterWndClass(0), "impressao", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr) != FALSE;
        CExtPPVW<CExtGridWnd> grid;
        bOk = bOk &&
              grid.Create(&host, CRect(0, 0, 400, 300), 1,
                          CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS, WS_CHILD | WS_VISIBLE);
        CPrintInfo info;
        if (bOk)
        {
            FillPrintGrid(grid);
            grid.SetTempFileMode(false);
            info.m_pPD->m_pd.hDC = hDcPrinter;
            // CPrintInfo deletes the device context of its print dialog when it is destroyed.
            // Clearing the local keeps the DeleteDC at the end from deleting it a second time; if
            // the grid was not created, the local still holds it and is deleted there.
            hDcPrinter = nullptr; // the print information's now
            // The columns of the first page, then a block joined across its
            // right edge.
            bOk = grid.PreparePages(&info) && grid.GetPageCount() > 1;
            int nLastColumn = -1;
            if (bOk)
            {
                std::vector<std::string> arrTexts;
                // The metafile belongs to the grid and is used only between GetPage and
                // ReleasePage; the texts are copied out meanwhile.
                if (HANDLE hFirst = grid.GetPage(0))
                {
                    ::EnumEnhMetaFile(nullptr, static_cast<HENHMETAFILE>(hFirst), &CollectPrintTexts, &arrTexts,
                                      nullptr);
                    grid.ReleasePage(0);
                }
                // The columns are tried from left to right, so the last match left in nLastColumn
                // is the rightmost header on the first page.
                for (int c = 0; c < kPrintColumns; ++c)
                    for (const std::string& str : arrTexts)
                        if (str == PrintTextBytes(g_arrPrintHeaders[c]))
                            nLastColumn = c;
                // The join needs a column to the right of the edge, so the last column of the grid
                // does not qualify, and neither does -1, which means no header was found.
                bOk = nLastColumn >= 0 && nLastColumn < kPrintColumns - 1;
            }
            if (bOk)
            {
                // Two columns by one row, starting at the last column of the first page in the
                // third data row. If that column is 5, cells 5 and 6 are joined, one on each side
                // of the edge.
                grid.JoinCells(2, 1, nLastColumn, 2, 0, 0);
                grid.GetCell(nLastColumn, 2)->SetText("Bloco unido por duas colunas");
                // The pages from the first pass were recorded without the join, so they are
                // prepared again.
                bOk = grid.PreparePages(&info);
            }
            if (bOk)
            {
                CDC& dc = canvas.DC();
                const int nPrinterX = ::GetDeviceCaps(info.m_pPD->m_pd.hDC, LOGPIXELSX);
                const int nPrinterY = ::GetDeviceCaps(info.m_pPD->m_pd.hDC, LOGPIXELSY);
                const int nScreenX = ::GetDeviceCaps(canvas.Hdc(), LOGPIXELSX);
                const int nScreenY = ::GetDeviceCaps(canvas.Hdc(), LOGPIXELSY);
                // As the print job plays a page: the screen pixels of the
                // page enlarged to the printer's, inside the margins.
                const int nMarginX = ::MulDiv(grid.m_nPpvMarginLeft, nPrinterX, 2540);
                const int nMarginY = ::MulDiv(grid.m_nPpvMarginTop, nPrinterY, 2540);
                // For 2329 printable pixels at 300 dpi and a 96 dpi screen this gives 7278, wider
                // than the sheet itself.
                const int nWide = ::MulDiv(nHorzRes, nPrinterX, nScreenX);
                const int nHigh = ::MulDiv(nVertRes, nPrinterY, nScreenY);
                // Printer pixels to canvas pixels, relative to the sheet's corner: the full
                // printable width maps to 420, and a margin of 118 out of 2329 to 21.
                auto scaleX = [&](int x) { return ::MulDiv(x, kPrintThumbWidth, nHorzRes); };
                auto scaleY = [&](int y) { return ::MulDiv(y, nThumbHeight, nVertRes); };
                for (int p = 0; p < kPrintPages && p < grid.GetPageCount(); ++p)
                {
                    const int x = kPrintMargin + p * (kPrintThumbWidth + kPrintMargin);
                    CString strLabel;
                    strLabel.Format("page %d of %d", p + 1, grid.GetPageCount());
                    canvas.Text(x, yLabel, std::string(strLabel), kNoteColor);
                    const CRect rcPage(x, yPages, x + kPrintThumbWidth, yPages + nThumbHeight);
                    canvas.Fill(rcPage, RGB(255, 255, 255));
                    HANDLE hPage = grid.GetPage(p);
                    // Without a metafile the sheet stays white but still gets its margins and its
                    // frame.
                    if (hPage != nullptr)
                    {
                        const CRect rcPlay(x + scaleX(nMarginX), yPages + scaleY(nMarginY),
                                           x + scaleX(nWide - nMarginX), yPages + scaleY(nHigh - nMarginY));
                        const int nSaved = dc.SaveDC();
                        // The enlarged play rectangle reaches beyond the sheet, so without this
                        // clip a page could paint over its neighbours. RestoreDC removes the clip
                        // again before the margins are drawn.
                        dc.IntersectClipRect(&rcPage);
                        ::PlayEnhMetaFile(dc.m_hDC, static_cast<HENHMETAFILE>(hPage), &rcPlay);
                        dc.RestoreDC(nSaved);
                        grid.ReleasePage(p);
                    }
                    // The width must stay 1, since GDI draws a wider dotted pen as a solid line.
                    CPen pen(PS_DOT, 1, RGB(128, 128, 128));
                    CPen* pOld = dc.SelectObject(&pen);
                    const int l = x + scaleX(nMarginX), t = yPages + scaleY(nMarginY);
                    // The right and bottom lines mirror the left and top margins.
                    const int r = rcPage.right - scaleX(nMarginX), b = rcPage.bottom - scaleY(nMarginY);
                    dc.MoveTo(l, rcPage.top);
                    dc.LineTo(l, rcPage.bottom);
                    dc.MoveTo(r, rcPage.top);
                    dc.LineTo(r, rcPage.bottom);
                    dc.MoveTo(rcPage.left, t);
                    dc.LineTo(rcPage.right, t);
                    dc.MoveTo(rcPage.left, b);
                    dc.LineTo(rcPage.right, b);
                    // The pen goes out of scope at the end of the round and must not be selected
                    // in the canvas when it is destroyed.
                    dc.SelectObject(pOld);
                    CBrush brush(RGB(90, 96, 106));
                    dc.FrameRect(&rcPage, &brush);
                }
            }
            // The pages go first, then the grid's window, then its host.
            grid.RemoveAllPages();
            grid.DestroyWindow();
        }
        host.DestroyWindow();
    }
    if (hDcPrinter != nullptr)
        ::DeleteDC(hDcPrinter);
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

// Size of the host window and of each of the two pictures, so the screen copies fill their places
// exactly.
const int kPreviewWidth = 820;
const int kPreviewHeight = 600;

// The preview of the sample grid, copied from the screen: four pages (2 x 2)
// fitted whole with the tool bar, its labels and zoom slider; then one page
// magnified at level 9.
bool DrawPrintPreviewPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    const int yLabel = kPrintMargin + 30;
    const int yShots = yLabel + kLabelAbove;
    PageCanvas canvas(kPrintMargin + 2 * (kPreviewWidth + kPrintMargin), yShots + kPreviewHeight + kPrintMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kPrintMargin, kPrintMargin,
                 "Print preview of a grid: four pages (2 x 2) fitted whole, the tool bar with its labels and zoom "
                 "slider; one page magnified at level 9");
    // The preview asks the application for its printer: one for the page's
    // length when the gallery runs without.
    std::unique_ptr<CWinApp> pApp(AfxGetApp() == nullptr ? new CWinApp("previa") : nullptr);
    // Declared after pApp, as the grid is, so both are destroyed before a temporary application
    // object goes away.
    CWnd host;
    bool bOk = host.CreateEx(0, AfxRegisterWndClass(0), "previa", WS_POPUP | WS_VISIBLE, 0, 0, kPreviewWidth,
                             kPreviewHeight, nullptr, nullptr) != FALSE;
    CExtPPVW<CExtGridWnd> grid;
    bOk = bOk && grid.Create(&host, CRect(0, 0, kPreviewWidth, kPreviewHeight), 1,
                             CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS,
                             WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    if (bOk)
    {
        FillPrintGrid(grid);
        // Success alone is not enough: the commands below go to the preview host, which must
        // exist.
        bOk = grid.DoPrintPreview(true) && grid.GetPreviewHost() != nullptr;
    }
    if (bOk)
    {
        CExtPPVW_HostWnd* pHost = grid.GetPreviewHost();
        // SendMessage returns only after the command has been handled, so the page mode is in
        // force before the fit is asked for. The offset 4 selects the four-page mode of the label,
        // and offset 0 in the second shot a single page.
        pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_PAGE_MODE_FIRST + 4);
        pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_FIT_SIZE);
        const struct
        {
            const char* pszLabel;
        } arrShots[2] = {{"Four Pages (2x2), Fit Page Size"}, {"One Page, Magnify at level 9"}};
        for (int i = 0; i < 2; ++i)
        {
            // The first shot uses the state set before the loop; only the second changes it.
            if (i == 1)
            {
                pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_PAGE_MODE_FIRST);
                pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_MAGNIFY);
                pHost->SetZoomState(0, 3, 9);
            }
            // RDW_UPDATENOW and RDW_ALLCHILDREN paint the host, the preview and its bars within
            // this call. The pump then handles whatever they have posted, before the screen is
            // copied.
            host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpMessagesFor(300);
            const int x = kPrintMargin + i * (kPreviewWidth + kPrintMargin);
            canvas.Text(x, yLabel, arrShots[i].pszLabel, kNoteColor);
            CRect rc;
            host.GetWindowRect(&rc);
            CopyScreenInto(canvas, rc, x, yShots);
        }
        // The preview is closed while the grid it belongs to still has its window.
        pHost->SendMessage(WM_COMMAND, ID_EXT_PPVW_CLOSE);
    }
    // The grid has no window if its creation, or the host's, failed.
    if (grid.GetSafeHwnd() != nullptr)
        grid.DestroyWindow();
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// True if a default printer exists already or the test printer could be installed. It changes the
// machine's setup only in the second case.
bool EnsureDefaultPrinter()
{
    char szPrinter[MAX_PATH] = {};
    DWORD cchPrinter = MAX_PATH;
    if (::GetDefaultPrinterA(szPrinter, &cchPrinter))
        return true;
    // A machine (a fresh Wine prefix) without any printer: the tests' own
    // PostScript printer, its jobs written to a file, becomes the default.
    return test_support::InstallTestPrinter();
}

// Without a printer neither page is written and the result is one problem. Otherwise the results
// of both pages are added; C++ leaves open which is drawn first, which does not matter because
// each installs its own theme and creates its own windows.
int WritePrintPages(const std::string& strFolder)
{
    if (!EnsureDefaultPrinter())
    {
        std::fprintf(stderr, "theme_gallery: no printer, and the PostScript test printer (%s) could not be installed\n",
                     test_support::TestPrinterName());
        return 1;
    }
    return WriteDrawnPage(strFolder + "gallery_print_pages.png", &DrawPrintPagesPage) +
           WriteDrawnPage(strFolder + "gallery_print_preview.png", &DrawPrintPreviewPage);
}

} // namespace theme_gallery
