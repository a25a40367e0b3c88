// The pane, grid and page-container pages of the theme gallery, one per theme
// form: pane items in every state (with and without border), the header,
// group headers, the menu glyph and the splitter; grid outer cells of every
// area with sort arrows, report header cells and the group-by prompt; a page
// container with expanded, hovered, pushed and disabled pages and its scroll
// indicator; drag insertion markers on both axes. The grid, report grid and
// page container are stand-ins that answer as the real windows will.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/paint_grid_cells.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_page_container.h"

#include <functional>
#include <map>

namespace theme_gallery {

const std::vector<ButtonThemePage>& PaneGridThemePages()
{
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("panes_grids", "");
    return s_pages;
}

namespace {

const int kPaneLeft = 12;
// The widest cells are 112 pixels, which leaves 12 between neighbours.
const int kPaneColumn = 124;
const int kPaneLabelHeight = 16;

// One object plays both the plain grid and the report grid. The outer-cell painter is given it
// directly, while the header painters reach it through a column.
class CGalleryGrid : public CObject, public CExtGridWndThemeServices, public CExtReportGridThemeServices
{
public:
    CGalleryGrid()
    {
        m_brushes[0].CreateSolidBrush(RGB(210, 222, 240));
        m_brushes[1].CreateSolidBrush(RGB(180, 198, 226));
        m_brushes[2].CreateSolidBrush(RGB(150, 172, 210));
        // The report grid's shared header image: 19 rows of the face, then
        // three darker rows.
        m_bmpHeader.CreateFilled(RGB(236, 233, 216), CSize(8, 22));
        // The bottom of a rectangle is exclusive, so each of these fills covers a single row: 19,
        // 20 and 21, the last of the 22.
        m_bmpHeader.FillRect(RGB(220, 216, 200), CRect(0, 19, 8, 20));
        m_bmpHeader.FillRect(RGB(210, 207, 190), CRect(0, 20, 8, 21));
        m_bmpHeader.FillRect(RGB(197, 194, 178), CRect(0, 21, 8, 22));
    }
    COLORREF GetCellBackgroundColor(CDC&, LONG, LONG, LONG, LONG, CObject*, CObject*, DWORD, DWORD) override
    {
        return COLORREF(-1);
    }
    COLORREF GetGridColor(int nSysColorIndex) override { return ::GetSysColor(nSysColorIndex); }
    HBRUSH GetGridBrush(int nCode) override
    {
        // Maps -1, -2 and -3 to array entries 0, 1 and 2, and answers null for other codes. The
        // brushes stay owned by this object, so the handle must not be deleted by whoever receives
        // it.
        return nCode >= -3 && nCode <= -1 ? static_cast<HBRUSH>(m_brushes[-nCode - 1].GetSafeHandle()) : nullptr;
    }
    // Agrees with the sample table: with two left columns, numbered 0 and 1, the cell labelled
    // "left, last" is column 1.
    LONG GetOuterColumnCountLeft() override { return 2; }
    LONG GetOuterColumnCountRight() override { return 1; }
    DWORD GetGridStyle() override { return 0; }
    // Must match the number of entries put into m_headerCells, whose keys are 0 to 2.
    LONG GetColumnCount() override { return 3; }
    CObject* GetTopHeaderCell(LONG nColNo) override
    {
        // Uses find rather than the index operator, so asking for an unknown column answers null
        // without adding an entry.
        auto it = m_headerCells.find(nColNo);
        return it != m_headerCells.end() ? it->second : nullptr;
    }
    DWORD GetReportGridFlags() override { return 0; }
    DWORD GetReportGridStyle() override { return STYLE_NO_LAST_SEPARATOR; }
    HWND GetReportGridHwnd() override { return nullptr; }
    const CExtBitmap& GetHeaderImage() override { return m_bmpHeader; }

    // Pointers to columns owned by the page function. It is filled after construction because each
    // column needs the grid's address first.
    std::map<LONG, CObject*> m_headerCells;

private:
    CBrush m_brushes[3];
    CExtBitmap m_bmpHeader;
};

// Links a header cell back to its grid: the header painters receive only the column, so
// GetReportGrid is their way to the grid's styles and header image.
class CGalleryColumn : public CObject, public CExtReportGridColumnThemeServices
{
public:
    explicit CGalleryColumn(CGalleryGrid* pGrid) : m_pGrid(pGrid) {}
    CObject* GetReportGrid() override { return m_pGrid; }

private:
    CGalleryGrid* m_pGrid;
};

// A page container whose one page item's state the page sets before each
// painting.
class CGalleryPages : public CObject, public CExtPageContainerThemeServices
{
public:
    CGalleryPages()
    {
        m_hWndEnabled = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
        m_hWndDisabled =
            ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_DISABLED, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
    }
    // Windows can be destroyed only by the thread that created them, so the object must be created
    // and released on the same thread.
    ~CGalleryPages() override
    {
        ::DestroyWindow(m_hWndEnabled);
        ::DestroyWindow(m_hWndDisabled);
    }
    DWORD GetPageContainerStyle() override { return m_dwStyle; }
    bool IsHorizontalLayout() override { return m_bHorz; }
    // The item pointer is ignored here and in the other item queries: there is a single state, and
    // it describes whichever item is painted next.
    DWORD GetPageItemFlags(const void*) override { return m_dwItem; }
    HWND GetPageItemHwnd(const void*) override { return m_bEnabled ? m_hWndEnabled : m_hWndDisabled; }
    CExtCmdIcon* GetPageItemIcon(const void*) override { return nullptr; }
    CString GetPageItemCaption(const void*) override { return m_strCaption; }
    HFONT GetPageItemCaptionFont(const void*) override
    {
        // A stock object, which needs no deletion.
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    const CExtPaintManager::GlyphImage* GetPageItemExpandGlyph(const void*, bool bExpanded) override
    {
        // The glyph table must have at least 50 entries.
        return g_pGlyphTable[bExpanded ? 48 : 49];
    }
    // The scroll samples do not depend on this or on the range below; they pass their own position
    // and range to the painters.
    int GetScrollPos() override { return 0; }
    int GetScrollRange() override { return 0; }

    // The page rewrites the style, the item flags, the enabled state and the caption for each
    // container cell; only m_bHorz keeps its initial value.
    DWORD m_dwStyle = STYLE_FRAME_EXPANDED | STYLE_EXPAND_GLYPH;
    bool m_bHorz = false;
    DWORD m_dwItem = ITEM_VISIBLE;
    bool m_bEnabled = true;
    CString m_strCaption;

private:
    HWND m_hWndEnabled;
    HWND m_hWndDisabled;
};

} // namespace

// Returns false, with nothing drawn, if the page cannot begin or the canvas cannot be made.
bool GalleryPage::DrawPanesAndGrids(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    // Eight columns are needed for the outer cells, giving a width of 1016. The height is fixed:
    // each row takes 48 pixels plus its cell height, and the rows below bring y from 44 to 878, so
    // a further row needs a larger value.
    const int cxPage = kPaneLeft * 2 + 8 * kPaneColumn, cyPage = 900;
    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kPaneLeft, kPaneLeft,
                 Format("%s (%s): panes, grids, page containers, drag markers", page.pszTitle,
                        page.pThemeClass->m_lpszClassName));
    CDC& dc = canvas.DC();
    int y = kPaneLeft + 32;
    // Draws a heading, then one labelled cell per entry, and leaves y at the start of the next
    // row. The callback gets the index of the label, so the labels must be in the order the
    // callback expects. It runs before row returns, which makes capturing locals by reference
    // sound.
    auto row = [&](const std::string& strRow, int cx, int cy, const std::vector<const char*>& labels,
                   const std::function<void(size_t, const RECT&)>& paint) {
        canvas.SelectFont(PageCanvas::Font::Normal);
        canvas.Text(kPaneLeft, y, strRow);
        y += kPaneLabelHeight + 2;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            const int x = kPaneLeft + static_cast<int>(i) * kPaneColumn;
            // The cell starts one label height lower, leaving room for its label above it.
            const RECT rc = {x, y + kPaneLabelHeight, x + cx, y + kPaneLabelHeight + cy};
            PlaceLabelled(canvas, rc, labels[i], strRow + ": " + labels[i], kPaneLabelHeight);
            paint(i, rc);
            // A painter may leave another font selected, which would otherwise show in the next
            // label.
            canvas.SelectFont(PageCanvas::Font::Normal);
        }
        y += kPaneLabelHeight + cy + 14;
    };

    // Panes.
    struct ItemState
    {
        const char* pszLabel;
        bool bSelected, bPressed, bHover;
    };
    static const ItemState kItemStates[] = {
        {"normal", false, false, false},  {"hover", false, false, true},          {"pressed", false, true, false},
        {"selected", true, false, false}, {"selected, hover", true, false, true}, {"pressed, hover", false, true, true},
    };
    // Built from the state table in the same order, so one index picks both the label and the
    // state. The outer cells and the page items below work the same way.
    std::vector<const char*> itemLabels;
    for (const ItemState& s : kItemStates)
        itemLabels.push_back(s.pszLabel);
    for (bool bBorder : {true, false})
        row(bBorder ? "pane items with border" : "pane items without border", 112, 40, itemLabels,
            [&](size_t i, const RECT& rc) {
                // The item is painted over the pane's own background, so the background has to
                // come first.
                pPM->PaintPaneBackground(dc, rc, nullptr);
                pPM->PaintPaneItem(dc, rc, "Lances", nullptr, bBorder, kItemStates[i].bSelected,
                                   kItemStates[i].bPressed, kItemStates[i].bHover);
            });
    row("pane parts", 112, 30,
        {"border", "header", "group, expanded", "group, collapsed", "group alternate", "menu glyph", "splitter"},
        [&](size_t i, const RECT& rc) {
            // The cases follow the label list above by position; a label inserted in the middle
            // shifts the ones after it. The last label, the splitter, falls to the default case.
            switch (i)
            {
            case 0:
                pPM->PaintPaneBackground(dc, rc, nullptr);
                pPM->PaintPaneBorder(dc, rc);
                break;
            case 1:
                pPM->PaintPaneHeader(dc, rc, "Pregao");
                break;
            case 2:
                pPM->PaintPaneGroupHeader(dc, rc, "Lotes", false, false, true, true, true);
                break;
            case 3:
                pPM->PaintPaneGroupHeader(dc, rc, "Lotes", false, false, true, false, false);
                break;
            case 4:
                // Differs from the expanded group only in the first flag, so the two cells can be
                // compared directly.
                pPM->PaintPaneGroupHeader(dc, rc, "Lotes", true, false, true, true, true);
                break;
            case 5:
                pPM->PaintPaneBackground(dc, rc, nullptr);
                pPM->PaintPaneMenuGlyph(dc, rc);
                break;
            default:
                // A band 10 pixels high in the middle of the 30-pixel cell.
                pPM->PaintPaneSplitter(dc, CRect(rc.left, rc.top + 10, rc.right, rc.top + 20), true);
                break;
            }
        });

    // Grids.
    CGalleryGrid grid;
    // The grid is declared before its columns because they keep its address, and so it also
    // outlives them.
    CGalleryColumn column0(&grid), column1(&grid), column2(&grid);
    grid.m_headerCells = {{0, &column0}, {1, &column1}, {2, &column2}};
    struct OuterCell
    {
        const char* pszLabel;
        LONG nCol, nRow;
        DWORD dwArea, dwCell;
    };
    // The corner's area word 0x105 combines the bits of the top area, 0x101, and the left one,
    // 0x104. The whole-area sample has no single cell and passes -1 for both column and row.
    static const OuterCell kOuterCells[] = {
        {"top, row 0", 1, 0, 0x101, 0},
        {"left, col 0", 0, 2, 0x104, 0},
        {"left, last", 1, 2, 0x504, 0},
        {"right", 0, 2, 0x108, 0},
        {"corner", 0, 0, 0x105, 0},
        {"whole top area", -1, -1, 0x101, 0},
        {"selected (0x10)", 1, 0, 0x101, 0x10},
        {"frame (0x200)", 1, 0, 0x101, 0x200},
    };
    std::vector<const char*> outerLabels;
    for (const OuterCell& c : kOuterCells)
        outerLabels.push_back(c.pszLabel);
    row("grid outer cells (sort arrow on the first two)", 100, 22, outerLabels, [&](size_t i, const RECT& rc) {
        const OuterCell& c = kOuterCells[i];
        // A false result means the theme left the cell unpainted, so a flat face with a raised
        // edge is drawn to give the arrow something to stand on.
        if (!pPM->PaintGridCellBackground(dc, rc, c.nCol, c.nRow, nullptr, nullptr, c.dwArea, c.dwCell, &grid))
        {
            dc.FillSolidRect(&rc, pPM->GetColor(COLOR_3DFACE));
            dc.Draw3dRect(&rc, pPM->GetColor(COLOR_3DHIGHLIGHT), pPM->GetColor(COLOR_3DSHADOW));
        }
        if (i < 2)
        {
            const COLORREF arrColors[4] = {COLORREF(-1), pPM->GetColor(COLOR_3DSHADOW),
                                           pPM->GetColor(COLOR_3DHIGHLIGHT), pPM->GetColor(COLOR_3DDKSHADOW)};
            // A strip 14 pixels wide that ends 4 pixels before the cell's right edge; in a
            // 100-pixel cell it runs from 82 to 96. The flag i == 1 gives the two cells opposite
            // arrow directions.
            const CRect rcArrow(rc.right - 18, rc.top, rc.right - 4, rc.bottom);
            pPM->PaintGridSortArrow(dc, rcArrow, i == 1, true, arrColors, nullptr);
        }
    });
    row("report header cells", 112, 24, {"column", "column, sorted", "last column", "group-by area"},
        [&](size_t i, const RECT& rc) {
            // Column 2 is the last of the grid's three columns, as the "last column" sample needs;
            // the first two samples share column 0.
            CObject* pColumn = i == 2 ? static_cast<CObject*>(&column2) : &column0;
            if (i == 3)
            {
                CRect rcWide(rc);
                // The prompt needs more room than a cell, so it spans three columns, from 384 to
                // 756. This works because it is the last cell in the row, and its 30 pixels of
                // height stay within the 14-pixel gap below the 24-pixel cells.
                rcWide.right = rc.left + 3 * kPaneColumn;
                rcWide.bottom = rc.top + 30;
                if (!pPM->PaintHeaderAreaBackground(dc, rcWide, "Arraste uma coluna para agrupar", nullptr))
                    dc.FillSolidRect(&rcWide, pPM->GetColor(COLOR_3DSHADOW));
                // Leaves before the header cell code, which would paint over the prompt.
                return;
            }
            if (!pPM->PaintHeaderCellBackground(dc, rc, pColumn, 0))
            {
                dc.FillSolidRect(&rc, pPM->GetColor(COLOR_3DFACE));
                dc.Draw3dRect(&rc, pPM->GetColor(COLOR_3DHIGHLIGHT), pPM->GetColor(COLOR_3DSHADOW));
            }
            const COLORREF clrText = pPM->GetHeaderTextColor(pColumn, 0);
            // COLORREF(-1) means that the theme names no text colour, and the gallery's own is
            // used.
            canvas.Text(rc.left + 6, rc.top + 5, "Lote", clrText != COLORREF(-1) ? clrText : kTextColor);
            if (i == 1)
                pPM->PaintHeaderSortArrow(dc, CRect(rc.right - 20, rc.top, rc.right - 6, rc.bottom), false, pColumn);
        });

    // Page containers.
    CGalleryPages pages;
    struct PageState
    {
        const char* pszLabel;
        DWORD dwItem;
        bool bEnabled;
    };
    static const PageState kPageStates[] = {
        {"collapsed", CGalleryPages::ITEM_VISIBLE, true},
        {"expanded", CGalleryPages::ITEM_VISIBLE | CGalleryPages::ITEM_EXPANDED, true},
        {"hover", CGalleryPages::ITEM_VISIBLE | CGalleryPages::ITEM_HOVER, true},
        {"pushed", CGalleryPages::ITEM_VISIBLE | CGalleryPages::ITEM_PUSHED | CGalleryPages::ITEM_HOVER, true},
        {"disabled", CGalleryPages::ITEM_VISIBLE, false},
    };
    std::vector<const char*> pageLabels;
    for (const PageState& s : kPageStates)
        pageLabels.push_back(s.pszLabel);
    int nItem = 0;
    // Both values are unsigned long because a braced list in a range loop must have a single
    // element type.
    for (DWORD dwFlat : {0ul, static_cast<unsigned long>(CGalleryPages::STYLE_FLAT_CAPTIONS)})
        row(dwFlat != 0 ? "page container, flat captions" : "page container", 112, 70, pageLabels,
            [&](size_t i, const RECT& rc) {
                pages.m_dwStyle = CGalleryPages::STYLE_FRAME_EXPANDED | CGalleryPages::STYLE_EXPAND_GLYPH | dwFlat;
                pages.m_dwItem = kPageStates[i].dwItem;
                pages.m_bEnabled = kPageStates[i].bEnabled;
                pages.m_strCaption = "Documentos";
                // The container's order: background, then the item's border,
                // extra area, caption background and caption.
                const CRect rcCaption(rc.left, rc.top, rc.right, rc.top + 22);
                // The area under the 22-pixel caption, inset by 6 pixels: 100 by 36 in a cell of
                // 112 by 70.
                const CRect rcPageWnd(rc.left + 6, rc.top + 28, rc.right - 6, rc.bottom - 6);
                pPM->PaintPageContainerBackground(dc, rc, &pages);
                pPM->PaintPageItemBorder(dc, &nItem, rc, rcCaption, rcPageWnd, &pages);
                pPM->PaintPageItemExtra(dc, &nItem, rc, rcCaption, rcPageWnd, &pages);
                pPM->PaintPageItemCaptionBackground(dc, &nItem, rcCaption, &pages);
                pPM->PaintPageItemCaption(dc, &nItem, rcCaption, &pages);
            });
    row("page container scroll indicator", 14, 80, {"range 0", "10 %", "50 %", "end"}, [&](size_t i, const RECT& rc) {
        static const int kPos[4] = {0, 10, 450, 900};
        // The first cell shows the case with nothing to scroll, where position and range are both
        // 0; in the last cell the position equals the range.
        const int nRange = i == 0 ? 0 : 900;
        pPM->PaintPageContainerScrollTrack(dc, rc, kPos[i], nRange, &pages);
        pPM->PaintPageContainerScrollThumb(dc, rc, kPos[i], nRange, &pages);
    });

    // Drag markers.
    row("drag insertion markers and source frame", 60, 26,
        {"row, at start", "row, at end", "column, at start", "column, at end", "source frame"},
        [&](size_t i, const RECT& rc) {
            dc.FillSolidRect(&rc, pPM->GetColor(COLOR_3DFACE));
            CRect rcItem(rc);
            // Shrinks the 60 by 26 cell to an item of 44 by 18, so that the face colour shows
            // around it.
            rcItem.DeflateRect(8, 4);
            // The index encodes both choices: even means the start and odd the end, while 0 and 1
            // are rows and 2 and 3 columns. Index 2 is therefore a column marker at the start.
            if (i < 4)
                pPM->PaintDragInsertMarker(dc, rcItem, i % 2 == 0, i < 2);
            else
                pPM->PaintDragSourceRect(dc, rcItem);
        });
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
