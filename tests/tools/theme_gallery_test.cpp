#include "tools/theme-gallery/theme_gallery.h"

#include "tests/support/temp_tree.h"
#include "tests/support/test_printer.h"
#include "toolkit/base/bitmap.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>
#include <map>
#include <vector>

using namespace theme_gallery;

namespace {

const GalleryGroup& GroupNamed(const char* pszFileName)
{
    for (const GalleryGroup& group : GalleryGroups())
        if (std::string(group.pszFileName) == pszFileName)
            return group;
    ADD_FAILURE() << "no group " << pszFileName;
    return GalleryGroups().front();
}

const GalleryPage::PlacedCell* FindCell(const GalleryPage& page, unsigned nId, int nCell, bool bPrepared)
{
    for (const GalleryPage::PlacedCell& cell : page.Cells())
        if (cell.nId == nId && cell.nCell == nCell && cell.bPrepared == bPrepared)
            return &cell;
    return nullptr;
}

} // namespace

// Every catalogue image is on exactly one page, and every image of a page is
// in the catalogue: a new skin image cannot be forgotten.
TEST(ThemeGallery, EveryCatalogueImageIsInExactlyOneGroup)
{
    std::map<unsigned, int> mapSeen;
    for (const GalleryGroup& group : GalleryGroups())
        for (const GalleryImage& image : group.images)
        {
            EXPECT_NE(FindSkinImage(image.nId), nullptr) << image.pszName << " is not in the catalogue";
            ++mapSeen[image.nId];
        }
    for (const SkinImageInfo& info : g_arrSkinImages)
        EXPECT_EQ(mapSeen[info.nId], 1) << "image " << info.nId << " (" << info.pszWhat << ")";
    EXPECT_EQ(mapSeen.size(), std::size(g_arrSkinImages));
}

TEST(ThemeGallery, CellsAndTheirNamesFollowTheCatalogue)
{
    struct Case
    {
        unsigned nId;
        size_t nCells;
        int nCell;
        const char* pszName;
        RECT rcSource;
    } cases[] = {
        // "a, b, c; each d, e, f, g": the first list varies slowest.
        {IDB_EXT_2007_LB_CHECK_BOX, 12, 5, "checked hover", {0, 65, 13, 78}},
        // "cells as the push button".
        {IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_MAIN, 11, 3, "default", {0, 66, 23, 88}},
        // One image of four cells side by side.
        {IDB_EXT_TAB_CLOSE_GLYPH, 4, 2, "hover", {32, 0, 48, 16}},
        // One cell: no name, whatever its description lists ...
        {IDB_EXT_2007_PROGRESS_H, 1, 0, "", {0, 0, 182, 8}},
        // ... or with no list at all.
        {IDB_EXT_2007_POPUP_MENU_BORDER, 1, 0, "", {0, 0, 12, 12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nId);
        const SkinImageInfo* pInfo = FindSkinImage(c.nId);
        ASSERT_NE(pInfo, nullptr);
        const std::vector<SkinCell> cells = SkinCells(*pInfo);
        ASSERT_EQ(cells.size(), c.nCells);
        EXPECT_EQ(cells[c.nCell].strName, c.pszName);
        EXPECT_TRUE(::EqualRect(&cells[c.nCell].rcSource, &c.rcSource));
    }
}

// The check box page, drawn into memory: each cell outlined, and every opaque
// pixel of a cell drawn, enlarged, where the cell's rectangle says.
TEST(ThemeGallery, DrawsEachCellOutlinedWhereItsPixelsGo)
{
    GalleryPage page;
    ASSERT_TRUE(page.Draw(GroupNamed("check_radio"), ::GetModuleHandleA(nullptr)));
    EXPECT_TRUE(page.FailedImages().empty());
    EXPECT_EQ(page.Cells().size(), 12u + 8u);

    const GalleryPage::PlacedCell* pCell = FindCell(page, IDB_EXT_2007_LB_CHECK_BOX, 5, false);
    ASSERT_NE(pCell, nullptr);
    const RECT rc = pCell->rcDraw;
    const int nZoom = (rc.right - rc.left) / 13;
    ASSERT_GE(nZoom, 2);
    ASSERT_EQ(rc.bottom - rc.top, 13 * nZoom);
    EXPECT_EQ(page.GetPixel(rc.left - 1, rc.top - 1), kOutlineColor);
    EXPECT_EQ(page.GetPixel((rc.left + rc.right) / 2, rc.bottom), kOutlineColor);
    EXPECT_EQ(page.GetPixel(rc.right, (rc.top + rc.bottom) / 2), kOutlineColor);

    CExtBitmap image;
    ASSERT_TRUE(image.LoadBitmapResource(MAKEINTRESOURCEA(IDB_EXT_2007_LB_CHECK_BOX), RT_BITMAP,
                                         ::GetModuleHandleA(nullptr), true));
    int nOpaque = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
        {
            BYTE nAlpha = 0;
            const COLORREF clr = image.GetPixelColor(x, 5 * 13 + y, &nAlpha);
            if (nAlpha != 255)
                continue;
            ++nOpaque;
            EXPECT_EQ(page.GetPixel(rc.left + x * nZoom + nZoom / 2, rc.top + y * nZoom + nZoom / 2), clr)
                << x << "," << y;
        }
    EXPECT_GT(nOpaque, 100);
}

// A keyed image is shown as stored, its key colour visible, and prepared,
// where the key colour has become transparent.
TEST(ThemeGallery, KeyedImagesShowTheKeyColourOnlyAsStored)
{
    GalleryPage page;
    ASSERT_TRUE(page.Draw(GroupNamed("spin"), ::GetModuleHandleA(nullptr)));
    const GalleryPage::PlacedCell* pStored = FindCell(page, IDB_EXT_2007_LB_SPIN_ARROW_UP, 0, false);
    const GalleryPage::PlacedCell* pPrepared = FindCell(page, IDB_EXT_2007_LB_SPIN_ARROW_UP, 0, true);
    ASSERT_NE(pStored, nullptr);
    ASSERT_NE(pPrepared, nullptr);
    auto countKey = [&page](const RECT& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += page.GetPixel(x, y) == RGB(255, 0, 255);
        return n;
    };
    EXPECT_GT(countKey(pStored->rcDraw), 0);
    EXPECT_EQ(countKey(pPrepared->rcDraw), 0);
}

// Each theme form gets its page of buttons, every control labelled and inside
// the page; the base theme's normal push button shows the base face colour.
TEST(ThemeGallery, ButtonPagesOfEveryThemeForm)
{
    ASSERT_EQ(16u, ButtonThemePages().size());
    for (const ButtonThemePage& buttons : ButtonThemePages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawButtons(buttons)) << buttons.pszFileName;
        EXPECT_EQ(9u + 2u * 12u, page.Controls().size()) << buttons.pszFileName;
        for (const GalleryPage::PlacedControl& control : page.Controls())
            EXPECT_NE(CLR_INVALID, page.GetPixel(control.rcControl.right - 1, control.rcControl.bottom - 1))
                << buttons.pszFileName << ": " << control.strLabel;
    }
    GalleryPage base;
    ASSERT_TRUE(base.DrawButtons(ButtonThemePages().front()));
    const GalleryPage::PlacedControl& normal = base.Controls().front();
    ASSERT_EQ("push: normal", normal.strLabel);
    // A face point left of the caption, inside the frame.
    EXPECT_EQ(g_PaintManager->GetColor(1000), base.GetPixel(normal.rcControl.left + 6, normal.rcControl.top + 15));
}

// The main-window page is made of real windows (frame, ribbon, docked bars,
// MDI tab strip and children, status bar): each theme form gets one, and the
// frame taken from the screen fills its labelled place, not the page's white.
TEST(ThemeGallery, MainWindowPageIsTakenFromRealWindows)
{
    ASSERT_EQ(16u, WindowThemePages().size());
    GalleryPage page;
    ASSERT_TRUE(page.DrawMainWindow(WindowThemePages()[3])) << WindowThemePages()[3].pszFileName;
    ASSERT_EQ(1u, page.Controls().size());
    const GalleryPage::PlacedControl& frame = page.Controls().front();
    EXPECT_EQ("main window", frame.strLabel);
    EXPECT_EQ(900, frame.rcControl.right - frame.rcControl.left);
    // Below the caption and the ribbon, at the left: the docked bar, not white.
    EXPECT_NE(RGB(255, 255, 255), page.GetPixel(frame.rcControl.left + 40, frame.rcControl.top + 400));
}

TEST(ThemeGallery, SmallControlPagesOfEveryThemeForm)
{
    ASSERT_EQ(16u, SmallControlPages().size());
    for (const ButtonThemePage& controls : SmallControlPages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawSmallControls(controls)) << controls.pszFileName;
        // 7 + 7 spins, 7 slider and duration cells, 6 x 4 cell buttons, 6 others.
        EXPECT_EQ(7u + 7u + 7u + 24u + 6u, page.Controls().size()) << controls.pszFileName;
        for (const GalleryPage::PlacedControl& control : page.Controls())
            EXPECT_NE(CLR_INVALID, page.GetPixel(control.rcControl.right - 1, control.rcControl.bottom - 1))
                << controls.pszFileName << ": " << control.strLabel;
    }
}

// Every form's text-field page: six rows (plain and ribbon text and combo
// fields) of four states, each field inside the page.
TEST(ThemeGallery, TextFieldPagesOfEveryThemeForm)
{
    ASSERT_EQ(8u, TextFieldThemePages().size());
    for (const ButtonThemePage& fields : TextFieldThemePages())
    {
        GalleryPage page;
        ASSERT_TRUE(page.DrawTextFields(fields)) << fields.pszFileName;
        ASSERT_EQ(6u * 4u, page.Controls().size()) << fields.pszFileName;
        for (const GalleryPage::PlacedControl& control : page.Controls())
            EXPECT_NE(CLR_INVALID, page.GetPixel(control.rcControl.right - 1, control.rcControl.bottom - 1))
                << fields.pszFileName << ": " << control.strLabel;
    }
}

TEST(ThemeGallery, MenuPageFillsEveryItemOfEveryForm)
{
    GalleryPage page;
    ASSERT_TRUE(page.DrawMenuItems());
    ASSERT_EQ(9u * 20u, page.Controls().size());
    for (const GalleryPage::PlacedControl& control : page.Controls())
    {
        // The native form's menus are in the system's menu colour, which
        // may be white.
        if (control.strLabel.rfind("Native", 0) == 0)
            EXPECT_NE(CLR_INVALID, page.GetPixel(control.rcControl.left + 2, control.rcControl.top + 1))
                << control.strLabel;
        else
            EXPECT_NE(RGB(255, 255, 255), page.GetPixel(control.rcControl.left + 2, control.rcControl.top + 1))
                << control.strLabel;
    }
}

// On a machine without any printer (the tests' printer removed from this
// prefix) the printing pages still show pages: the gallery installs the
// tests' PostScript printer, makes it the default and writes both pages.
TEST(ThemeGallery, PrintingPagesInstallAPrinterWhereThereIsNone)
{
    std::vector<char> name(test_support::TestPrinterName(),
                           test_support::TestPrinterName() + std::strlen(test_support::TestPrinterName()) + 1);
    HANDLE hPrinter = nullptr;
    PRINTER_DEFAULTSA access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (::OpenPrinterA(name.data(), &hPrinter, &access))
    {
        EXPECT_TRUE(::DeletePrinter(hPrinter));
        ::ClosePrinter(hPrinter);
    }
    char szDefault[MAX_PATH] = {};
    DWORD cch = MAX_PATH;
    const bool bOtherPrinter = ::GetDefaultPrinterA(szDefault, &cch) != FALSE;

    test_support::TempTree folder("gallery_print");
    EXPECT_EQ(0, WritePrintPages(folder.Root() + "\\"));
    for (const char* pszPage : {"gallery_print_pages.png", "gallery_print_preview.png"})
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((folder.Root() + "\\" + pszPage).c_str())) << pszPage;
    cch = MAX_PATH;
    ASSERT_TRUE(::GetDefaultPrinterA(szDefault, &cch));
    if (!bOtherPrinter)
    {
        EXPECT_STREQ(test_support::TestPrinterName(), szDefault);
    }
}
