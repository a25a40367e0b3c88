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
const int kSeparatorHeight = 9;
const int kIconAreaWidth = 26;
const COLORREF kMenuBorderColor = RGB(128, 128, 128);

// A popup menu as the menu painters see one: named CExtPopupMenuWnd by its
// run-time class, with its style word (0x100000: ribbon-style).
class CGalleryPopupMenu : public CObject, public CExtPopupMenuThemeServices
{
public:
    // Fills a run-time class record held in the object itself, so that a painter asking for the
    // class name reads CExtPopupMenuWnd. The record names CObject as its base and has no create
    // function. GetRuntimeClass hands out its address, which is valid only as long as this object
    // lives.
    explicit CGalleryPopupMenu(DWORD dwStyle)
        : m_class{"CExtPopupMenuWnd",     sizeof(CGalleryPopupMenu),
                  AFX_NOSCHEMA,           nullptr,
                  RUNTIME_CLASS(CObject), nullptr},
          m_dwStyle(dwStyle)
    {}
    CRuntimeClass* GetRuntimeClass() const override { return const_cast<CRuntimeClass*>(&m_class); }
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    // Derived from the style word, so the two answers cannot disagree: a column with 0x100000
    // gives true, one with 0 gives false.
    bool IsRibbonStyleChain() override { return (m_dwStyle & 0x100000) != 0; }
    bool IsPopupRightToLeft() override { return false; }
    void GetMenuClientRect(RECT& rc) override { ::SetRectEmpty(&rc); }
    int GetMenuItemCount() override { return 1; }
    bool IsMenuItemSeparator(int) override { return false; }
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

enum RowKind
{
    ROW_ITEM,
    ROW_SEPARATOR,
    ROW_EXPAND,
};

// A ROW_ITEM row must have a setUp function, because the item branch calls it without a null test.
// Separator and expand rows may leave it null.
struct MenuRow
{
    const char* pszLabel;
    RowKind kind;
    const char* pszText;
    const char* pszAccel;
    bool bIcon;
    void (*setUp)(CExtPaintManager::MenuItemPaintData&);
};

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
         d.m_bSubMenu = d.m_bSplitSubMenu = d.m_bHighlighted = d.m_bSubMenuOpen = true;
     }},
    {"second line", ROW_ITEM, "&Detalhes", "", true,
     [](CExtPaintManager::MenuItemPaintData& d) { d.m_sSubText = "do lote"; }},
    {"rarely used (first)", ROW_ITEM, "&Propriedades", "", false,
     [](CExtPaintManager::MenuItemPaintData& d) {
         d.m_bRarelyUsed = true;
         // This row and the next form one run of rarely used items: the first has a neighbour of
         // its kind below, the last has one above. They must stay adjacent in the table for these
         // flags to be true.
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

// The total height, the label positions and the painted rows all take their heights from here,
// which keeps labels and rows level.
int RowHeight(const MenuRow& row)
{
    if (row.kind == ROW_SEPARATOR)
        return kSeparatorHeight;
    // The tall row is found by its label, so renaming "second line" in the table would shrink it
    // from 2 * 22 - 6 = 38 pixels to 22 and leave its sub-text less room.
    return std::strcmp(row.pszLabel, "second line") == 0 ? 2 * kItemHeight - 6 : kItemHeight;
}

} // namespace

// Returns false if the canvas cannot be made or if a theme cannot be installed. In the second case
// the other columns are still drawn and the page is still finished.
bool GalleryPage::DrawMenuItems()
{
    BeginPage(nullptr);
    static const MenuColumn kColumns[] = {
        {"Base", RUNTIME_CLASS(CExtPaintManager), 0},
        {"XP", RUNTIME_CLASS(CExtPaintManagerXP), 0},
        {"Office 2003", RUNTIME_CLASS(CExtPaintManagerOffice2003), 0},
        {"Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), 0},
        {"Luna-Blue, ribbon-style menu", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), 0x100000},
        {"Studio 2005", RUNTIME_CLASS(CExtPaintManagerStudio2005), 0},
        {"Studio 2008", RUNTIME_CLASS(CExtPaintManagerStudio2008), 0},
        {"Studio 2010", RUNTIME_CLASS(CExtPaintManagerStudio2010), 0},
        {"Native", RUNTIME_CLASS(CExtPaintManagerNativeXP), 0},
    };
    const int nColumns = static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0]));
    int nMenuHeight = 0;
    for (const MenuRow& row : kMenuRows)
        nMenuHeight += RowHeight(row);
    const int yMenu = kMenuMargin + 40;
    // With nine columns this is 24 + 150 + 9 * 266 = 2568 pixels. A new entry in kColumns widens
    // the page by itself.
    const int cxPage = 2 * kMenuMargin + kLabelWidth + nColumns * (kColumnWidth + kColumnGap);
    // The 2 extra pixels are the top and bottom lines of the menu border.
    const int cyPage = yMenu + nMenuHeight + 2 + kMenuMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    const HDC hDC = canvas.Hdc();
    canvas.Text(kMenuMargin, kMenuMargin, "Menu items of every kind, per theme form");

    // The row labels.
    int y = yMenu + 1;
    for (const MenuRow& row : kMenuRows)
    {
        // Centres a text taken as 13 pixels high: a 22-pixel row puts it 4 pixels down, while the
        // 9-pixel separator gives -2, so its label starts slightly above the row.
        canvas.Text(kMenuMargin, y + (RowHeight(row) - 13) / 2, row.pszLabel, kNoteColor);
        y += RowHeight(row);
    }

    bool bAllInstalled = true;
    CDC& dc = canvas.DC();
    for (int c = 0; c < nColumns; ++c)
    {
        const MenuColumn& column = kColumns[c];
        const int x = kMenuMargin + kLabelWidth + c * (kColumnWidth + kColumnGap);
        // Selected again for each column, since the painters of the column before have used the
        // same device context.
        canvas.SelectFont(PageCanvas::Font::Normal);
        canvas.Text(x, yMenu - 18, column.pszTitle);
        if (!InstallTheme(column.pThemeClass))
        {
            // The column keeps only its title, and the failure is remembered for the return value
            // instead of ending the page.
            bAllInstalled = false;
            continue;
        }
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        CGalleryPopupMenu menu(column.dwMenuStyle);
        CExtCmdIcon icon;
        icon.CreateCheckMarkGlyph(pPM, RGB(32, 96, 192));
        HBRUSH hBorder = ::CreateSolidBrush(kMenuBorderColor);
        // One pixel larger than the block of rows on each side; the rows start at yMenu + 1 and x
        // + 1, so painting them leaves the frame visible.
        const RECT rcBorder = {x, yMenu, x + kColumnWidth, yMenu + nMenuHeight + 2};
        ::FrameRect(hDC, &rcBorder, hBorder);
        ::DeleteObject(hBorder);
        int yRow = yMenu + 1;
        for (const MenuRow& row : kMenuRows)
        {
            const RECT rcRow = {x + 1, yRow, x + kColumnWidth - 1, yRow + RowHeight(row)};
            if (row.kind == ROW_SEPARATOR)
                pPM->PaintMenuSeparator(dc, rcRow, kIconAreaWidth, false, false, &menu);
            else if (row.kind == ROW_EXPAND)
            {
                // Serves only to carry the hot flag out of setUp. The expand painter takes plain
                // arguments, so other fields set here would have no effect.
                CExtPaintManager::MenuItemPaintData flags;
                if (row.setUp != nullptr)
                    row.setUp(flags);
                pPM->PaintMenuExpandButton(dc, rcRow, flags.m_bHighlighted, flags.m_bHighlighted, &menu);
            }
            else
            {
                // The constructor gives the common starting state and setUp then changes the
                // fields this row is about, so setUp has to run between construction and painting.
                CExtPaintManager::MenuItemPaintData data(&menu, rcRow, rcRow, kIconAreaWidth, row.pszText, row.pszAccel,
                                                         row.bIcon ? &icon : nullptr, false, false, false, false, false,
                                                         true, false, false, false, 0, nullptr);
                row.setUp(data);
                pPM->PaintMenuItem(dc, data);
            }
            // Column title and row label together make a distinct name, such as "XP: hot". The
            // title is needed to tell apart the two Luna-Blue columns, which use the same theme
            // class.
            Place(std::string(column.pszTitle) + ": " + row.pszLabel, rcRow);
            yRow += RowHeight(row);
        }
    }
    EndPage(canvas);
    return bAllInstalled;
}

} // namespace theme_gallery
