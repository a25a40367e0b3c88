// Gallery pages of the tab and header painters: one page per theme form
// with a real tab strip (CExtTabWnd printed through WM_PRINT) on each of the
// four sides (a normal, a hovered, the selected and a disabled item, and the
// strip's buttons), the strip buttons in every state, and
// a header control with its item states and sort arrows. Each sample is
// labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/tabs/tab_wnd.h"
#include "tools/png/png_writer.h"

#include <cstdio>
#include <string>

namespace theme_gallery {
namespace {

const COLORREF kPage = RGB(255, 255, 255);
const COLORREF kInk = RGB(30, 30, 30);
// Used for labels and notes, while kInk is for the headings.
const COLORREF kNote = RGB(90, 96, 106);
const int kTabsMargin = 16;
const int kTabsLine = 16;

// A 32-bit page drawn through a CDC, saved as PNG.
class Sheet
{
public:
    // Sets up a memory device context with a 32-bit bitmap and a font, then fills the page. The
    // bitmap must be selected before anything is drawn, because a new memory context holds just a
    // one-pixel monochrome one. Failure shows through IsValid, not through an exception.
    Sheet(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        // The negative height asks for rows from top to bottom, the order in which Save reads
        // them.
        m_hBitmap = CreateSection32(m_hDC, cx, -cy, &m_pBits);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        // A negative height is the character height without internal leading, here 11 pixels.
        m_hFont = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
        ::SetBkMode(m_hDC, TRANSPARENT);
        // From here the painters can draw through m_dc, which shares the handle that Text uses
        // directly.
        m_dc.Attach(m_hDC);
        m_dc.FillSolidRect(0, 0, cx, cy, kPage);
    }
    ~Sheet()
    {
        // Detached first, since the CDC destructor would otherwise delete the context a second
        // time. The old objects go back in before the font and bitmap are deleted, because GDI
        // objects shouldn't be deleted while selected.
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    // A copy would hold the same handles and free them twice.
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Check this before drawing or saving: Save reads through m_pBits without testing it.
    bool IsValid() const { return m_pBits != nullptr; }
    CDC& DC() { return m_dc; }
    // Sets font, mode and colour on each call, because the painters share this context and may
    // leave others selected.
    void Text(int x, int y, const std::string& str, COLORREF clr)
    {
        ::SelectObject(m_hDC, m_hFont);
        ::SetBkMode(m_hDC, TRANSPARENT);
        ::SetTextColor(m_hDC, clr);
        ::TextOutA(m_hDC, x, y, str.c_str(), static_cast<int>(str.size()));
    }
    // Copies the pixels, so the sheet itself is unchanged and can still be drawn on. Returns what
    // the PNG writer reports.
    bool Save(const std::string& strPath) const
    {
        ::GdiFlush();
        // GDI may batch its drawing, so the flush above has to come before the bits are read.
        const uint32_t* p = static_cast<const uint32_t*>(m_pBits);
        // Rows of 32-bit pixels need no padding, so the whole picture is one run of width times
        // height values.
        std::vector<uint32_t> pixels(p, p + static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        // Drops the top byte, which GDI doesn't keep meaningful, so that just the colour is left:
        // 0xFF1E1E1E and 0x001E1E1E both become 0x001E1E1E.
        for (uint32_t& px : pixels)
            px &= 0x00FFFFFF;
        return png_writer::SavePng(strPath, m_cx, m_cy, pixels);
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    // The objects that came with the context, kept so that the destructor can put them back.
    HGDIOBJ m_hOld = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    // Points into the memory of m_hBitmap and ends with it, so it is never freed separately.
    void* m_pBits = nullptr;
    CDC m_dc;
};

// A real strip whose item 1 paints as the one under the mouse.
class CGalleryHoverStrip : public CExtTabWnd
{
public:
    // A fixed answer makes the picture independent of where the mouse really is. Item hits are
    // item indexes; the strip's buttons have negative codes, as in kCodes below.
    LONG GetHoverHitCode() const override { return 1; }
};

// The order matters: PrintStrip and CGalleryHoverStrip give items 1, 2 and 3 their states by
// index.
const char* const kItemTexts[4] = {"Lotes", "Lances", "Histórico", "Clientes"};
const int kItemThickness = 30;
const int kStripLength = 400;
// The strip takes 30 of these 70 pixels, on the side it belongs to; the other 40 stay blank.
const int kBoxDepth = 70;

// A real strip on one side of a box, printed through WM_PRINT: item 1
// hovered, item 2 selected, item 3 disabled, the list and close buttons at
// its end.
void PrintStrip(CWnd& host, CDC& dc, const CRect& rcBox, DWORD dwOrientation)
{
    // Starts as the whole box; the switch then moves a single edge to leave a band 30 pixels
    // thick. For the bottom side, a box from 182 to 252 gives a strip from 222 to 252.
    CRect rcStrip(rcBox);
    switch (dwOrientation)
    {
    case 0:
        rcStrip.bottom = rcBox.top + kItemThickness;
        break;
    case 1:
        rcStrip.top = rcBox.bottom - kItemThickness;
        break;
    case 2:
        rcStrip.right = rcBox.left + kItemThickness;
        break;
    default:
        rcStrip.left = rcBox.right - kItemThickness;
        break;
    }
    CGalleryHoverStrip strip;
    // Created at 0,0 with the size of the band. If that fails, the box stays blank and the page
    // goes on.
    if (!strip.Create(&host, CRect(CPoint(0, 0), rcStrip.Size()), 100, WS_CHILD | WS_VISIBLE,
                      dwOrientation | TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED | TWS_TAB_LIST_BUTTON |
                          TWS_TAB_LIST_ENABLED))
        return;
    strip.m_bReflectParentSizing = false;
    for (const char* pszText : kItemTexts)
        strip.InsertItem(pszText);
    // Item 3 exists only after the loop above has added all four texts.
    strip.GetItemAt(3)->ModifyStyle(0, TIS_DISABLED);
    strip.SetSelection(2);
    // The strip prints relative to its own corner, so it goes to a separate picture before being
    // copied into the box.
    PageCanvas print(rcStrip.Width(), rcStrip.Height());
    if (print.IsValid())
    {
        strip.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(print.Hdc()), PRF_CLIENT);
        ::BitBlt(dc.GetSafeHdc(), rcStrip.left, rcStrip.top, rcStrip.Width(), rcStrip.Height(), print.Hdc(), 0, 0,
                 SRCCOPY);
    }
    strip.DestroyWindow();
}

// An empty real strip printed into rc: the background the strip buttons
// stand on.
void PrintBareStrip(CWnd& host, CDC& dc, const CRect& rc)
{
    // No items are added and no button styles are asked for, so DrawTabPage can paint the buttons
    // itself on top.
    CExtTabWnd strip;
    if (!strip.Create(&host, CRect(CPoint(0, 0), rc.Size()), 101, WS_CHILD | WS_VISIBLE, TWS_AUTOHIDE_SCROLL))
        return;
    strip.m_bReflectParentSizing = false;
    PageCanvas print(rc.Width(), rc.Height());
    if (print.IsValid())
    {
        strip.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(print.Hdc()), PRF_CLIENT);
        ::BitBlt(dc.GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), print.Hdc(), 0, 0, SRCCOPY);
    }
    strip.DestroyWindow();
}

struct HeaderSample
{
    const char* pszText;
    bool bHover;
    bool bPressed;
    // Reserves room for the arrow; bAscending has a visible use only when this is true.
    bool bSorted;
    bool bAscending;
    // Reserves room for a button at the right end of the item.
    bool bButton;
};

// The order follows the two caption lines in DrawTabPage, which also passes a width of 6 * 72. A
// seventh entry would shrink each item from 72 to 61 pixels unless that width grows.
const HeaderSample kHeaderSamples[] = {
    {"Lote", false, false, false, false, false},    {"Situação", true, false, false, false, false},
    {"Preço", false, true, false, false, false},    {"Valor (A-Z)", false, false, true, true, false},
    {"Data (Z-A)", true, true, true, false, false}, {"Cliente", true, false, false, false, true},
};

// A header control: its background, then each item laid out with the
// header metrics (button at the right end, padding, sort arrow).
void PaintHeader(CExtPaintManager& pm, CDC& dc, const CRect& rcHeader)
{
    // Painted first, as the items are drawn over it.
    pm.PaintHeaderCtrlBackground(dc, rcHeader, nullptr);
    const CExtCmdIcon empty;
    const int nCount = static_cast<int>(std::size(kHeaderSamples));
    // Whole pixels: a remainder would stay as bare background at the right end.
    const int cxItem = rcHeader.Width() / nCount;
    for (int i = 0; i < nCount; ++i)
    {
        const HeaderSample& s = kHeaderSamples[i];
        const CRect rcItem(rcHeader.left + i * cxItem, rcHeader.top, rcHeader.left + (i + 1) * cxItem, rcHeader.bottom);
        CRect rcButton(0, 0, 0, 0), rcRest(rcItem);
        if (s.bButton)
        {
            int nLeft = 0, nRight = 0;
            pm.GetHeaderCtrlButtonMargins(nLeft, nRight, i, nCount, nullptr);
            // The button is 10 pixels plus both margins. With margins of 3 and 3, an item ending
            // at 448 gets a button from 432 to 448, and the rest of the item ends at 432.
            rcButton.SetRect(rcItem.right - 10 - nLeft - nRight, rcItem.top, rcItem.right, rcItem.bottom);
            rcRest.right = rcButton.left;
        }
        RECT rcPadding = {};
        pm.GetHeaderCtrlItemPadding(rcPadding, i, nCount, nullptr);
        CRect rcText(rcRest.left + rcPadding.left, rcRest.top + rcPadding.top, rcRest.right - rcPadding.right,
                     rcRest.bottom - rcPadding.bottom);
        // Stays empty for an unsorted item, whose text keeps the full padded width.
        CRect rcSort(0, 0, 0, 0);
        if (s.bSorted)
        {
            // The arrow takes the right end of the text area and the text gives way. With a width
            // of 10 and a gap of 4, a right edge of 200 puts the arrow at 190 to 200 and ends the
            // text at 186.
            rcSort.SetRect(rcText.right - pm.GetHeaderCtrlSortArrowWidth(i, nCount, nullptr), rcText.top, rcText.right,
                           rcText.bottom);
            rcText.right = rcSort.left - pm.GetHeaderCtrlSortArrowGap(i, nCount, nullptr);
        }
        pm.PaintHeaderCtrlItem(dc, rcItem, rcRest, CRect(0, 0, 0, 0), rcText, rcSort, rcButton, CRect(0, 0, 0, 0),
                               s.bSorted, s.bAscending, i, nCount, empty, empty, s.bHover, s.bPressed, s.bButton,
                               s.pszText, nullptr, 0);
    }
}

using TabForm = ButtonThemePage;

// Installs the theme, then draws on one sheet the four strips, the grid of strip buttons and the
// header, and saves it. Returns false if the setup or the saving fails; a strip that can't be
// created just leaves a gap.
bool DrawTabPage(const TabForm& form, const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(form.pThemeClass) || !CExtTabWnd::RegisterTabWndClass())
        return false;
    // Fetched after InstallTheme, so that it is the painter of this form's theme.
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "strips", WS_POPUP, CRect(0, 0, 600, 600), nullptr, 0))
        return false;
    // The columns start at 16, 456 and 586, and the sheet is 712 wide.
    const int xSecond = kTabsMargin + kStripLength + 40;
    const int xThird = xSecond + kBoxDepth + 60;
    const int cx = xThird + kBoxDepth + kTabsMargin + 40;
    const int yStrips = kTabsMargin + 3 * kTabsLine;
    const int yButtons = yStrips + 2 * (kBoxDepth + 2 * kTabsLine) + kTabsLine;
    const int yHeader = yButtons + 4 * 22 + 3 * kTabsLine;
    // The taller side decides: the header needs 420 + 24 + 16 = 460, the vertical strips 64 + 400
    // + 16 = 480.
    const int cy = std::max(yHeader + 24 + kTabsMargin, yStrips + kStripLength + kTabsMargin);
    Sheet sheet(cx, cy);
    if (!sheet.IsValid())
    {
        host.DestroyWindow();
        return false;
    }
    sheet.Text(kTabsMargin, kTabsMargin, std::string(form.pszTitle) + " (" + form.pThemeClass->m_lpszClassName + ")",
               kInk);
    sheet.Text(kTabsMargin, kTabsMargin + kTabsLine,
               "Real strips (CExtTabWnd printed through WM_PRINT), items: normal, hovered, selected, "
               "disabled; the list and close buttons at the end",
               kNote);

    // Top and bottom strips in the first column, left and right ones beside.
    static const char* const kSides[] = {"top", "bottom", "left", "right"};
    // The number is both the orientation passed to PrintStrip and the index into kSides, so the
    // two orders must agree.
    for (DWORD dwOrientation = 0; dwOrientation < 4; ++dwOrientation)
    {
        CRect rcBox;
        int xLabel = 0, yLabel = 0;
        if (dwOrientation < 2)
        {
            // Gives 80 for the top strip and 182 for the bottom one, with the label one row
            // higher.
            const int y = yStrips + static_cast<int>(dwOrientation) * (kBoxDepth + 2 * kTabsLine) + kTabsLine;
            rcBox.SetRect(kTabsMargin, y, kTabsMargin + kStripLength, y + kBoxDepth);
            xLabel = kTabsMargin;
            yLabel = y - kTabsLine;
        }
        else
        {
            const int x = dwOrientation == 2 ? xSecond : xThird;
            rcBox.SetRect(x, yStrips + kTabsLine, x + kBoxDepth, yStrips + kTabsLine + kStripLength);
            xLabel = x;
            yLabel = yStrips;
        }
        sheet.Text(xLabel, yLabel, std::string("strip at the ") + kSides[dwOrientation], kNote);
        PrintStrip(host, sheet.DC(), rcBox, dwOrientation);
    }

    // The strip buttons: one row per state, one column per button.
    sheet.Text(kTabsMargin, yButtons - kTabsLine,
               "Strip buttons on an empty real strip (rows: normal, hovered, pushed, disabled)", kInk);
    // All four backgrounds go down before the buttons, which would otherwise be covered.
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        const int y = yButtons + kTabsLine + nRow * 22 - 2;
        // Starts 2 pixels above the 17-pixel buttons and ends 2 below them: 298 to 319 for buttons
        // from 300 to 317.
        PrintBareStrip(host, sheet.DC(), CRect(kTabsMargin + 50, y, kTabsMargin + 60 + 7 * 48, y + 21));
    }
    // Parallel to kNames: entry i of both describes the same column.
    static const LONG kCodes[] = {-4, -5, -6, -7, -8, -9, -10};
    static const char* const kNames[] = {"back", "on", "help", "close", "list", "first", "last"};
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int i = 0; i < 7; ++i)
        {
            const int x = kTabsMargin + 60 + i * 48;
            // The names are written once, above the first row.
            if (nRow == 0)
                sheet.Text(x - 4, yButtons, kNames[i], kNote);
            const CRect rc(x, yButtons + kTabsLine + nRow * 22, x + 17, yButtons + kTabsLine + nRow * 22 + 17);
            // The row sets three flags: enabled except in row 3, hovered in rows 1 and 2, pushed
            // in row 2. A pushed button is thus also hovered.
            pPM->PaintTabButton(sheet.DC(), rc, kCodes[i], true, true, nRow != 3, nRow == 1 || nRow == 2, nRow == 2,
                                false, nullptr, 0, false);
        }

    // Two lines: one would run under the vertical strips beside.
    sheet.Text(kTabsMargin, yHeader - 2 * kTabsLine, "Header control: normal, hovered, pressed, sorted up,", kInk);
    sheet.Text(kTabsMargin, yHeader - kTabsLine, "sorted down while pressed, button hovered", kInk);
    // Ends at 448, just short of the second column at 456.
    PaintHeader(*pPM, sheet.DC(), CRect(kTabsMargin, yHeader, kTabsMargin + 6 * 72, yHeader + 24));
    host.DestroyWindow();
    return sheet.Save(strPath);
}

} // namespace

// Tries every form even after a failure and returns how many could not be written, so 0 means
// success.
int WriteTabPages(const std::string& strFolder)
{
    int nProblems = 0;
    for (const TabForm& form : PagesOfEveryForm("tabs", "Tab strips and header control, "))
    {
        // Plain joining, so strFolder must end with a separator: "out/" and "a" give "out/a.png",
        // but "out" gives "outa.png".
        const std::string strPath = strFolder + form.pszFileName + ".png";
        if (DrawTabPage(form, strPath))
            std::printf("%s\n", strPath.c_str());
        else
        {
            // Failures go to stderr, which keeps the list of written files on stdout clean of
            // them.
            std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
            ++nProblems;
        }
    }
    return nProblems;
}

} // namespace theme_gallery
