// The gallery's menu page: one column per theme form (base, XP, Office 2003,
// Luna-Blue in an ordinary popup menu and in a ribbon-style one), each a
// menu with every kind of item, labelled at the left.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/core/theme_services.h"

#include <cstring>
#include <string>

namespace theme_gallery {

namespace {

const int kMenuMargin = 12;
const int kLabelWidth = 150;
const int kColumnWidth = 250;
const int kColumnGap = 16;
const int kItemHeight = 22;
// RowHeight turns these two heights into the height of each row; the column labels, the menu
// borders and the page size all rest on its result.
const int kSeparatorHeight = 9;
const int kIconAreaWidth = 26;
const COLORREF kMenuPageColor = RGB(255, 255, 255);
const COLORREF kMenuTextColor = RGB(30, 30, 30);
const COLORREF kMenuNoteColor = RGB(90, 96, 106);
const COLORREF kMenuBorderColor = RGB(128, 128, 128);

// A popup menu as the menu painters see one: named CExtPopupMenuWnd by its
// run-time class, with its style word (0x100000: ribbon-style).
class CGalleryPopupMenu : public CObject, public CExtPopupMenuThemeServices
{
public:
    // Fills a run-time class record by hand: the class name the painters look for, no schema, no
    // creation function and CObject as the base. Only the name matches the real menu class; the
    // record is a different one, so a comparison of CRuntimeClass pointers with another class
    // would not match.
    explicit CGalleryPopupMenu(DWORD dwStyle)
        : m_class{"CExtPopupMenuWnd",     sizeof(CGalleryPopupMenu),
                  AFX_NOSCHEMA,           nullptr,
                  RUNTIME_CLASS(CObject), nullptr},
          m_dwStyle(dwStyle)
    {}
    // The record belongs to this object, so the pointer is good only while the menu lives. The
    // const_cast is needed because the MFC virtual is const but returns a non-const pointer.
    CRuntimeClass* GetRuntimeClass() const override { return const_cast<CRuntimeClass*>(&m_class); }
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    bool IsRibbonStyleChain() override { return (m_dwStyle & 0x100000) != 0; }
    bool IsPopupRightToLeft() override { return false; }
    // This answer and the ones around it are fixed, since there is no real window or item list
    // behind them; the position of each row reaches the painters through the arguments of the
    // paint calls.
    void GetMenuClientRect(RECT& rc) override { ::SetRectEmpty(&rc); }
    int GetMenuItemCount() override { return 1; }
    bool IsMenuItemSeparator(int) override { return false; }
    // Must stay equal to the icon area width that DrawMenuItems passes with each row, so that a
    // painter gets the same answer from both sources.
    int GetMenuItemIconAreaWidth(int) override { return kIconAreaWidth; }

private:
    CRuntimeClass m_class;
    DWORD m_dwStyle;
};

struct MenuColumn
{
    const char* pszTitle;
    CRuntimeClass* pThemeClass;
    DWORD dwMenuStyle;
};

// Chooses the paint call in DrawMenuItems: PaintMenuItem, PaintMenuSeparator or
// PaintMenuExpandButton.
enum RowKind
{
    ROW_ITEM,
    ROW_SEPARATOR,
    ROW_EXPAND,
};

struct MenuRow
{
    const char* pszLabel;
    RowKind kind;
    const char* pszText;
    const char* pszAccel;
    bool bIcon;
    // Sets the flags in which this row differs from a plain item, after the data has been built.
    // It may be null for separators and expand rows; a ROW_ITEM must have one, even an empty one,
    // because it is called there without a test. The lambdas must not capture, or they would not
    // convert to this pointer type.
    void (*setUp)(CExtPaintManager::MenuItemPaintData&);
};

// The rows from top to bottom, the same in each column. Their heights add up to 18 * 22 + 9 + 38 =
// 443 pixels. An ampersand in the text marks the mnemonic letter.
const MenuRow kMenuRows[] = {
    {"normal, icon, accelerator", ROW_ITEM, "&Abrir", "Ctrl+A", true, [](CExtPaintManager::MenuItemPaintData&) {}},
    {"hot", ROW_ITEM, "&Salvar", "Ctrl+S", true,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bHighlighted = true; }},
    {"disabled", ROW_ITEM, "&Imprimir", "Ctrl+P", true,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bEnabled = false; }},
    {"disabled, hot", ROW_ITEM, "&Colar", "Ctrl+V", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         d.m_bEnabled = false;
         d.m_bHighlighted = true;
     }},
    {"checked", ROW_ITEM, "&Barra de status", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bCheckMark = true; }},
    {"checked, hot", ROW_ITEM, "Barra de &ferramentas", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         d.m_bCheckMark = true;
         d.m_bHighlighted = true;
     }},
    {"radio", ROW_ITEM, "&Lances por lote", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bRadioMark = true; }},
    {"indeterminate", ROW_ITEM, "&Misto", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bCheckMark = d.m_bIndeterminate = true; }},
    {"checked with icon", ROW_ITEM, "&Travar", "", true,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bCheckMark = true; }},
    {"separator", ROW_SEPARATOR, "", "", false, nullptr},
    {"sub-menu", ROW_ITEM, "&Exibir", "", false, [](CExtPaintManager::MenuItemPaintData& d) { d.m_bSubMenu = true; }},
    {"sub-menu, hot", ROW_ITEM, "&Janelas", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bSubMenu = d.m_bHighlighted = true; }},
    {"split sub-menu", ROW_ITEM, "&Ordenar", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bSubMenu = d.m_bSplitSubMenu = true; }},
    {"split sub-menu, hot", ROW_ITEM, "O&rdenar", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bSubMenu = d.m_bSplitSubMenu = d.m_bHighlighted = true; }},
    {"split sub-menu, open", ROW_ITEM, "Or&denar", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         // The open state is added to the split and hot flags rather than replacing them, so this
         // row differs from the one above by m_bSubMenuOpen alone.
         d.m_bSubMenu = d.m_bSplitSubMenu = d.m_bHighlighted = d.m_bSubMenuOpen = true;
     }},
    {"second line", ROW_ITEM, "&Detalhes", "", true,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_sSubText = "do lote"; }},
    {"rarely used (first)", ROW_ITEM, "&Propriedades", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         // The two rarely used rows form one run: the first says that another follows below, the
         // last that one stands above. They must stay next to each other in the table for these
         // flags to be true.
         d.m_bRarelyUsed = true;
         d.m_bRarelyUsedBelow = true;
     }},
    {"rarely used (last, hot)", ROW_ITEM, "&Histórico", "F9", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         d.m_bRarelyUsed = d.m_bRarelyUsedAbove = true;
         d.m_bHighlighted = true;
     }},
    {"expand row", ROW_EXPAND, "", "", false, nullptr},
    {"expand row, hot", ROW_EXPAND, "", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_bHighlighted = true; }},
};

// Used by every loop that steps down the rows, so labels, items and the border stay aligned.
int RowHeight(const MenuRow& row)
{
    if (row.kind == ROW_SEPARATOR)
        return kSeparatorHeight;
    // The taller row is recognised by its label, so renaming "second line" in the table would
    // bring it back to 22 pixels. Its height is 2 * 22 - 6 = 38.
    return std::strcmp(row.pszLabel, "second line") == 0 ? 2 * kItemHeight - 6 : kItemHeight;
}

void MenuText(HDC hDC, int x, int y, const char* psz, COLORREF clr)
{
    ::SetTextColor(hDC, clr);
    ::TextOutA(hDC, x, y, psz, static_cast<int>(std::strlen(psz)));
}

} // namespace

// Draws all columns into one DIB section, copies the pixels into the page and records where each
// row stands. Returns false with an empty page when the DC or bitmap cannot be made; a theme that
// cannot be installed also gives false, but the page is then still filled with the other columns.
bool GalleryPage::DrawMenuItems()
{
    // Cleared before anything can fail, so that an early return does not leave the previous page's
    // size, pixels or controls behind.
    m_nWidth = m_nHeight = 0;
    m_pixels.clear();
    m_cells.clear();
    m_failed.clear();
    m_controls.clear();
    static const MenuColumn kColumns[] = {
        {"Base", RUNTIME_CLASS(CExtPaintManager), 0},
        {"XP", RUNTIME_CLASS(CExtPaintManagerXP), 0},
        {"Office 2003", RUNTIME_CLASS(CExtPaintManagerOffice2003), 0},
        {"Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), 0},
        {"Luna-Blue, ribbon-style menu", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), 0x100000},
    };
    const int nColumns = static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0]));
    int nMenuHeight = 0;
    for (const MenuRow& row : kMenuRows)
        nMenuHeight += RowHeight(row);
    // The 40 pixels above the menus hold the page title and the column titles. With five columns
    // the page is 24 + 150 + 5 * 266 = 1504 wide and 52 + 443 + 2 + 12 = 509 high; the 2 is the
    // one-pixel menu border at top and bottom.
    const int yMenu = kMenuMargin + 40;
    const int cxPage = 2 * kMenuMargin + kLabelWidth + nColumns * (kColumnWidth + kColumnGap);
    const int cyPage = yMenu + nMenuHeight + 2 + kMenuMargin;

    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return false;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cxPage;
    // Negative for a top-down bitmap, so the rows can be copied to m_pixels in order.
    bmi.bmiHeader.biHeight = -cyPage;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hSection = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hSection == nullptr || pBits == nullptr)
    {
        if (hSection != nullptr)
            ::DeleteObject(hSection);
        ::DeleteDC(hDC);
        return false;
    }
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hSection);
    HFONT hNormal = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    HGDIOBJ hOldFont = ::SelectObject(hDC, hNormal);
    ::SetBkMode(hDC, TRANSPARENT);
    HBRUSH hPage = ::CreateSolidBrush(kMenuPageColor);
    const RECT rcPage = {0, 0, cxPage, cyPage};
    ::FillRect(hDC, &rcPage, hPage);
    ::DeleteObject(hPage);
    MenuText(hDC, kMenuMargin, kMenuMargin, "Menu items of every kind, per theme form", kMenuTextColor);

    // The row labels.
    int y = yMenu + 1;
    for (const MenuRow& row : kMenuRows)
    {
        // Centres a text of about 13 pixels in its row: 4 pixels down in a 22-pixel row. For the
        // separator it gives (9 - 13) / 2 = -2, so that label starts slightly above its row and
        // stays centred on it.
        MenuText(hDC, kMenuMargin, y + (RowHeight(row) - 13) / 2, row.pszLabel, kMenuNoteColor);
        y += RowHeight(row);
    }

    bool bAllInstalled = true;
    CDC dc;
    // The painters take a CDC while the labels use the raw handle; both draw on the same DC until
    // the Detach below.
    dc.Attach(hDC);
    for (int c = 0; c < nColumns; ++c)
    {
        const MenuColumn& column = kColumns[c];
        const int x = kMenuMargin + kLabelWidth + c * (kColumnWidth + kColumnGap);
        ::SelectObject(hDC, hNormal);
        MenuText(hDC, x, yMenu - 18, column.pszTitle, kMenuTextColor);
        // A column whose theme is missing keeps its title but stays blank and adds nothing to
        // m_controls. The remaining columns are still drawn at their usual places.
        if (!InstallTheme(column.pThemeClass))
        {
            bAllInstalled = false;
            continue;
        }
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        // One menu object serves the whole column. It has to outlive the row loop, because its
        // address is passed to each paint call.
        CGalleryPopupMenu menu(column.dwMenuStyle);
        CExtCmdIcon icon;
        // The glyph is made with the paint manager just installed, so it is built anew for each
        // column.
        icon.CreateCheckMarkGlyph(pPM, RGB(32, 96, 192));
        HBRUSH hBorder = ::CreateSolidBrush(kMenuBorderColor);
        const RECT rcBorder = {x, yMenu, x + kColumnWidth, yMenu + nMenuHeight + 2};
        ::FrameRect(hDC, &rcBorder, hBorder);
        ::DeleteObject(hBorder);
        // Starts one pixel below the top border, matching the start of the row labels at the left;
        // the rows are inset by one pixel at the sides too, so they do not paint over the border.
        int yRow = yMenu + 1;
        for (const MenuRow& row : kMenuRows)
        {
            const RECT rcRow = {x + 1, yRow, x + kColumnWidth - 1, yRow + RowHeight(row)};
            if (row.kind == ROW_SEPARATOR)
                pPM->PaintMenuSeparator(dc, rcRow, kIconAreaWidth, false, false, &menu);
            else if (row.kind == ROW_EXPAND)
            {
                // Serves only to carry the flags that setUp may set. A row without setUp keeps the
                // defaults, and the highlight flag is passed for both state arguments of the
                // expand button.
                CExtPaintManager::MenuItemPaintData flags;
                if (row.setUp != nullptr)
                    row.setUp(flags);
                pPM->PaintMenuExpandButton(dc, rcRow, flags.m_bHighlighted, flags.m_bHighlighted, &menu);
            }
            else
            {
                CExtPaintManager::MenuItemPaintData data(&menu, rcRow, rcRow, kIconAreaWidth, row.pszText, row.pszAccel,
                                                         row.bIcon ? &icon : nullptr, false, false, false, false, false,
                                                         true, false, false, false, 0, nullptr);
                // Must follow the constructor, whose arguments are the same for each item apart
                // from place, text and icon; what makes the row special is set here.
                row.setUp(data);
                pPM->PaintMenuItem(dc, data);
            }
            // Recorded in page coordinates under a name such as "XP: hot", which tells equal rows
            // of different columns apart.
            m_controls.push_back(PlacedControl{std::string(column.pszTitle) + ": " + row.pszLabel, rcRow});
            yRow += RowHeight(row);
        }
    }
    // Released before the DC is deleted further down; otherwise the destructor of dc would delete
    // the same handle again.
    dc.Detach();

    ::GdiFlush();
    const uint32_t* pPixels = static_cast<const uint32_t*>(pBits);
    // The bits belong to the DIB section and vanish with it, so they are copied before the
    // clean-up below.
    m_pixels.assign(pPixels, pPixels + static_cast<size_t>(cxPage) * static_cast<size_t>(cyPage));
    for (uint32_t& px : m_pixels)
        px &= 0x00FFFFFF;
    // The size is set only now, together with finished pixels, so a page with a size also has its
    // content.
    m_nWidth = cxPage;
    m_nHeight = cyPage;
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hNormal);
    ::DeleteObject(hSection);
    ::DeleteDC(hDC);
    return bAllInstalled;
}

} // namespace theme_gallery
