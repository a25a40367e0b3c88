// The theme gallery: draws the Luna-Blue skin images for a person to judge,
// one page per group of images. Each image is drawn on a checkerboard (which
// shows transparency), enlarged by a whole factor where it is small, every
// cell outlined and labelled with its index and name, the nine-part padding
// marked by ticks outside the outline, and a caption with the image's id,
// name, size, cells and kind. Keyed images are shown twice: as stored (the
// key colour visible) and prepared (the key colour transparent).
// Besides, the painter pages: per theme form, its push buttons, check boxes
// and radio buttons, frames, small controls, bars, popup-menu frames and tips,
// and bar parts in every state, and one page of menu items; every control
// labelled. The page files (gallery_*.cpp) keep only what they draw; the
// canvas, the theme and the labels come from here (theme_gallery.cpp).
#pragma once

#include "framework/framework.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/res/skin_catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace theme_gallery {

// The colour of the cell outlines and of the padding ticks.
constexpr COLORREF kOutlineColor = RGB(230, 32, 32);
constexpr COLORREF kPaddingTickColor = RGB(0, 112, 224);

// One skin image of a group: its id and the name of the id.
struct GalleryImage
{
    unsigned nId;
    const char* pszName;
};

// A group of images drawn on one page, written as <pszFileName>.png.
struct GalleryGroup
{
    const char* pszFileName;
    const char* pszTitle;
    std::vector<GalleryImage> images;
};

// Every group, in the order the pages are written.
const std::vector<GalleryGroup>& GalleryGroups();

// The catalogue's entry of an image; nullptr when it has none.
const SkinImageInfo* FindSkinImage(unsigned nId);

// One cell of an image: where it lies in the image and its name ("" when
// the catalogue names none).
struct SkinCell
{
    RECT rcSource;
    std::string strName;
};

// The cells of an image as the catalogue describes them: nCells rows of
// equal height, or, for a one-cell image whose description names its cells
// "side by side", that many columns of equal width. The names come from the
// description's list after its last colon ("a, b; each c, d" names the cells
// "a c", "a d", "b c", "b d"; "cells as the X" takes the names of the image
// described as "X: ..."); an image whose list does not match its cell count
// gets no names, and so does an image of one cell.
std::vector<SkinCell> SkinCells(const SkinImageInfo& info);
// Whether the cells lie side by side (columns) rather than in rows.
bool CellsSideBySide(const SkinImageInfo& info);

// A page painted by one theme form, written as <pszFileName>.png.
struct ButtonThemePage
{
    const char* pszFileName;
    const char* pszTitle;
    CRuntimeClass* pThemeClass;
};

// One theme form of the painter pages: the suffix of its pages' file names,
// its name in their titles, its class.
struct ThemeForm
{
    const char* pszKey;
    const char* pszName;
    CRuntimeClass* pThemeClass;
};
// Every theme form the painter pages show, in order: the one list all the
// per-form pages are made from.
const std::vector<ThemeForm>& ThemeForms();
// A page per theme form: file "<pszFilePrefix>_<key>", title
// "<pszTitlePrefix><name>".
std::vector<ButtonThemePage> PagesOfEveryForm(const char* pszFilePrefix, const char* pszTitlePrefix);

// Every theme form, as the pages of push buttons, check boxes and radio
// buttons.
const std::vector<ButtonThemePage>& ButtonThemePages();
// The same forms for the pages of docking (gallery_docking.cpp).
const std::vector<ButtonThemePage>& DockingThemePages();
// The same forms for the pages of a whole main window (gallery_window.cpp).
const std::vector<ButtonThemePage>& WindowThemePages();
// The same forms for the pages of edit and combo-box frames
// (gallery_frames.cpp).
const std::vector<ButtonThemePage>& FrameThemePages();
// The same forms for the pages of spins, sliders, cell buttons, group boxes,
// grippers, date-picker parts and undo captions (gallery_small_controls.cpp).
const std::vector<ButtonThemePage>& SmallControlPages();
// The pages of scroll bars, progress bars and dock markers of the same four
// forms (gallery_bar_parts.cpp).
const std::vector<ButtonThemePage>& BarPartThemePages();
// The ribbon pages of the base and Luna-Blue forms (gallery_ribbon.cpp).
const std::vector<ButtonThemePage>& RibbonThemePages();
// The pages of tool-bar text fields, one per theme form
// (gallery_text_fields.cpp).
const std::vector<ButtonThemePage>& TextFieldThemePages();
// The pages of panes, grid cells, page containers and drag markers, one per
// theme form (gallery_panes_grids.cpp).
const std::vector<ButtonThemePage>& PaneGridThemePages();

// The colours of every page: its background, titles and labels.
constexpr COLORREF kPageColor = RGB(255, 255, 255);
constexpr COLORREF kTextColor = RGB(30, 30, 30);
constexpr COLORREF kNoteColor = RGB(90, 96, 106);

// Text formatted as printf does (at most 511 characters).
std::string Format(const char* pszFormat, ...);

// The surface a page is drawn on: a top-down 32-bit section of the given
// size in a memory DC, filled with the page colour, text drawn transparent in
// the normal font (Tahoma 11); the DC is also at hand as a CDC for the
// painters.
class PageCanvas
{
public:
    PageCanvas(int cx, int cy);
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    // False when the section could not be made; nothing else may be used then.
    bool IsValid() const { return m_pBits != nullptr; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    HDC Hdc() const { return m_hDC; }
    CDC& DC() { return m_dc; }
    // The pixels (0x00RRGGBB, top row first) once every drawing has landed.
    uint32_t* Bits();

    // The fonts: normal, bold (both 11 pixels) and the page title's (15,
    // bold).
    enum class Font
    {
        Normal,
        Bold,
        Title,
    };
    void SelectFont(Font eFont);
    // A line of text at (x, y) in the current font.
    void Text(int x, int y, const std::string& str, COLORREF clr = kTextColor);
    // The page title at (x, y) in the title font; the normal font after it.
    void Title(int x, int y, const std::string& str);
    void Fill(const RECT& rc, COLORREF clr);

private:
    int m_cx;
    int m_cy;
    HDC m_hDC = nullptr;
    HBITMAP m_hSection = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    HFONT m_hFonts[3] = {};
    HGDIOBJ m_hOldFont = nullptr;
    void* m_pBits = nullptr;
    CDC m_dc;
};

// Dispatches the thread's messages for about dwMs milliseconds (live
// windows the pages print or copy settle their painting meanwhile).
void PumpMessagesFor(DWORD dwMs);
// Prints a window's client area (WM_PRINT with dwPrintFlags) into the canvas
// at (x, y), mirrored for a right-to-left window as the screen shows it.
void PrintWindowInto(PageCanvas& canvas, HWND hWnd, int x, int y, DWORD dwPrintFlags);
// Copies a screen rectangle into the canvas at (x, y).
void CopyScreenInto(PageCanvas& canvas, const RECT& rcScreen, int x, int y);

// How far above a control its label is written by default: a line of the
// normal font and a small gap.
constexpr int kLabelAbove = 18;

// One drawn page.
class GalleryPage
{
public:
    // Where one cell was drawn (one rectangle for each way an image is shown).
    struct PlacedCell
    {
        unsigned nId;
        int nCell;
        bool bPrepared; // the prepared copy of a keyed image
        RECT rcDraw;    // the enlarged cell; the outline lies one pixel outside it
    };

    // Draws the group with the images of the module's resources; false when
    // the page could not be made (an image that fails to load is drawn as a
    // captioned empty panel and counted in FailedImages).
    bool Draw(const GalleryGroup& group, HMODULE hModule);

    // Where one painted control was drawn, and its label.
    struct PlacedControl
    {
        std::string strLabel; // "push: normal", "check: checked hover", ...
        RECT rcControl;
    };

    // Installs the page's theme as the current one (g_PaintManager) and
    // prints every push-button state, then every check-box and
    // radio-button state (real controls in a dialog, through WM_PRINT),
    // each labelled; false when the theme could not be installed or
    // the page could not be made. The other painter pages do the same for
    // their controls.
    bool DrawButtons(const ButtonThemePage& page);
    // Edit and combo-box frames in every state, in a window inside a frame
    // and without an owner (gallery_frames.cpp).
    bool DrawFrames(const ButtonThemePage& page);
    // The skinned window frame of Luna-Blue, active and inactive, its caption
    // buttons in every state (gallery_frames.cpp).
    bool DrawSkinnedFrame();
    // Spins, sliders, cell buttons, group boxes, the size gripper, date-picker
    // parts and the undo caption (gallery_small_controls.cpp).
    bool DrawSmallControls(const ButtonThemePage& page);
    // Grippers, captions (from real bars docked in a frame and floating in
    // a mini frame, taken from the screen), frames, borders, chevrons, scroll
    // arrows and shortcut items (gallery_bars.cpp).
    bool DrawBars(const ButtonThemePage& page);
    // A menu with every kind of item in each theme form (base, XP, Office
    // 2003, Luna-Blue in an ordinary and a ribbon-style menu), each item
    // labelled; false when a theme could not be installed or the page could
    // not be made (gallery_menu_items.cpp).
    bool DrawMenuItems();
    // Popup-menu frames, tip windows and screen tips
    // (gallery_menu_frames_tips.cpp).
    bool DrawTipsAndMenuFrames(const ButtonThemePage& page);
    // Scroll bars in six states, progress bars at 0, 1, 50 and 100 % and
    // endless, and the dock markers with a drop-area highlight
    // (gallery_bar_parts.cpp).
    bool DrawBarParts(const ButtonThemePage& page);
    // Ribbon buttons of each kind in every state, the caption, tab row, a
    // page with three groups, the band below the ribbon, file buttons,
    // launchers, customize buttons, separators and galleries, drawn with
    // stand-ins of the ribbon's objects (gallery_ribbon.cpp).
    bool DrawRibbon(const ButtonThemePage& page);
    // Real tab strips of the Luna-Blue theme printed through WM_PRINT: four
    // sides, multi-row, grouped, fit, item close buttons, scrolled
    // (gallery_tab_strips.cpp).
    bool DrawTabStrips();
    // Tab page containers (classic, and notebook with gradient pages) and
    // themed tab controls (tabs, buttons, flat buttons) of the Luna-Blue
    // theme printed through WM_PRINT (gallery_tab_pages.cpp).
    bool DrawTabPages();
    // Real scroll bars of the Luna-Blue theme printed through WM_PRINT:
    // normal, hovered, pressed and disabled in both orientations, the zoom
    // bar, and a scroll window with paired bars and the corner box
    // (gallery_scroll_bars.cpp).
    bool DrawScrollBars();
    // A frame in the theme form with a list of lots as its view, docked bars
    // (two in a row, a container of three, a tabbed group) and a status bar,
    // and a floating mini frame active and inactive, real windows taken from
    // the screen (gallery_docking.cpp).
    bool DrawDocking(const ButtonThemePage& form);
    // A whole main window in the theme form: a skinned MDI frame with a
    // ribbon, two docked bars with captions, the MDI tab strip over three
    // children holding lists of lots, and a status bar; real windows taken
    // from the screen (gallery_window.cpp).
    bool DrawMainWindow(const ButtonThemePage& form);
    // A frame with docked tool bars: every button state, drop-down buttons
    // with large icons, a vertical bar with rotated texts; real windows taken
    // from the screen (gallery_tool_bars.cpp).
    bool DrawToolBars();
    // A tool bar in customize mode: the selected button, the insertion mark
    // and the button context menu with its picture grid; real windows taken
    // from the screen (gallery_tool_bar_customize.cpp).
    bool DrawToolBarCustomize();
    // The Customize dialog's Commands, Keyboard and Options pages in a
    // property sheet; real windows taken from the screen
    // (gallery_customize_pages.cpp).
    bool DrawCustomizePages();
    // The images Studio 2010 draws in its colour set-up, enlarged on a
    // checkerboard (gallery_studio2010.cpp).
    bool DrawStudio2010Images();
    // Text and combo fields in every state, on a tool bar and on a ribbon
    // page, with and without text (gallery_text_fields.cpp).
    bool DrawTextFields(const ButtonThemePage& page);
    // Pane items in every state, pane headers, group headers and the
    // splitter; grid outer cells, sort arrows, report header cells and the
    // group-by area; page containers in every page state with their scroll
    // indicator; drag markers on both axes (gallery_panes_grids.cpp).
    bool DrawPanesAndGrids(const ButtonThemePage& page);
    const std::vector<PlacedControl>& Controls() const { return m_controls; }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // 0x00BBGGRR; CLR_INVALID outside the page.
    COLORREF GetPixel(int x, int y) const;
    const std::vector<PlacedCell>& Cells() const { return m_cells; }
    const std::vector<unsigned>& FailedImages() const { return m_failed; }

    bool SavePng(const std::string& strPath) const;

private:
    // What every page does first: forgets the page drawn before and installs
    // the theme (none when nullptr); false when the theme could not be
    // installed.
    bool BeginPage(CRuntimeClass* pThemeClass);
    // What every page does last: takes the canvas's pixels as the page's.
    void EndPage(PageCanvas& canvas);
    // Remembers a control drawn at rc under strName.
    void Place(const std::string& strName, const RECT& rc) { m_controls.push_back(PlacedControl{strName, rc}); }
    // Writes strLabel in the note colour nAbove pixels above rc, and
    // remembers the control under strName.
    void PlaceLabelled(PageCanvas& canvas, const RECT& rc, const std::string& strLabel, const std::string& strName,
                       int nAbove = kLabelAbove);

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB, top row first
    std::vector<PlacedCell> m_cells;
    std::vector<unsigned> m_failed;
    std::vector<PlacedControl> m_controls;
};

// Draws one page into the file at strPath (pfnDraw answers whether it could)
// and says so: the path on standard output, or a message on standard error;
// the number of pages that could not be written (0 or 1).
int WriteDrawnPage(const std::string& strPath, bool (*pfnDraw)(const std::string&));

// Pages of real tab strips printed through WM_PRINT, strip buttons on an
// empty real strip and header controls (gallery_tabs.cpp), written into the folder (ending in a separator); the
// number of pages that could not be written.
int WriteTabPages(const std::string& strFolder);
// The pages of the month calendar and of the popup controls
// (gallery_popup_controls.cpp), made of real windows; the number of pages
// that could not be written.
int WritePopupControlPages(const std::string& strFolder);
// The page of the control-hosting popups drawn into a canvas of
// kPopupControlsPageWidth x kPopupControlsPageHeight, each popup taken from
// the screen while shown; pPlaces (when given) gets where each landed on
// the page (empty for one that did not show). False when the page could not
// be drawn.
constexpr int kPopupControlsPageWidth = 1000;
constexpr int kPopupControlsPageHeight = 520;
struct PopupControlsPlaces
{
    RECT rcList;  // the list popup, its second item selected
    RECT rcUndo;  // the undo/redo popup, three actions selected
    RECT rcDate;  // the date popup
    RECT rcColor; // the colour menu, pure red its initial colour
};
bool DrawPopupControls(PageCanvas& canvas, PopupControlsPlaces* pPlaces);
// The page of the header, list view and check list box (gallery_lists.cpp),
// made of real windows; the number of pages that could not be written.
int WriteListPages(const std::string& strFolder);
// The page of the shell list and the location and file-type boxes
// (gallery_shell.cpp), made of real windows; the number of pages that could
// not be written.
int WriteShellPages(const std::string& strFolder);
// The page of the colour control's sixteen modes (gallery_colour.cpp), made
// of real windows; the number of pages that could not be written.
int WriteColourPages(const std::string& strFolder);
// The page of the image edit window and its tool cursors
// (gallery_image_edit.cpp), made of real windows; the number of pages that
// could not be written.
int WriteImageEditPages(const std::string& strFolder);
// The page of the Customize dialog's Toolbars page and the tool-bar name
// dialog (gallery_customize_form.cpp), in real customize mode; the number of
// pages that could not be written.
int WriteCustomizeFormPages(const std::string& strFolder);
// The pages of the toolkit message box and of the colour dialog and palette
// window (gallery_dialogs.cpp), real dialogs; the number of pages that could
// not be written.
int WriteDialogPages(const std::string& strFolder);
// The page of the tool bars' layout (gallery_tool_bar_layout.cpp), real bars
// in Luna-Blue; the number of pages that could not be written.
int WriteToolBarLayoutPages(const std::string& strFolder);
// The page of a frame's top row of tool bars at three widths
// (gallery_tool_bar_rows.cpp); the number of pages that could not be
// written.
int WriteToolBarRowsPages(const std::string& strFolder);
// The page of key tips and the chevron's menu (gallery_key_tips.cpp), real
// bars and menus in Luna-Blue; the number of pages that could not be written.
int WriteToolBarKeyTipPages(const std::string& strFolder);
// The page of a tool bar's text, combo and date fields idle, editing and
// dropped (gallery_field_buttons.cpp), real bars in Luna-Blue; the number of
// pages that could not be written.
int WriteFieldButtonPages(const std::string& strFolder);
// The page of the field editors and sliders (gallery_field_editors.cpp),
// real windows in the base theme and Luna-Blue; the number of pages that
// could not be written.
int WriteFieldEditorPages(const std::string& strFolder);
// The page of the world map and the latitude/longitude editor
// (gallery_world_map.cpp): the generated images, a map with cities,
// cross-hairs and a lit zone, the editor in modes 0-3; the number of pages
// that could not be written.
int WriteWorldMapPages(const std::string& strFolder);
// The page of the page containers and splitters (gallery_containers.cpp),
// real windows in Luna-Blue; the number of pages that could not be written.
int WriteContainerPages(const std::string& strFolder);
// The page of the grid base window (gallery_grids.cpp), real windows printed
// in the base theme and in Luna-Blue; the number of pages that could not be
// written.
int WriteGridPages(const std::string& strFolder);
// The page of the grid cells (gallery_grid_cells.cpp), a real grid window in
// Luna-Blue on screen, with its content expansion and drop-down list, and
// for print; the number of pages that could not be written.
int WriteGridCellPages(const std::string& strFolder);
// The page of the choice cells (gallery_grid_choice_cells.cpp): header
// filters, check boxes, radio buttons, yes/no and combo cells in a real grid
// in Luna-Blue, the filter menu and the combo lists open; the number of
// pages that could not be written.
int WriteGridChoiceCellPages(const std::string& strFolder);
// The page of the number cells (gallery_grid_number_cells.cpp): a real grid
// of number, currency, percentage, fraction, object-size, up-down and system
// number cells in English and in Portuguese, and a number editor open; the
// number of pages that could not be written.
int WriteGridNumberCellPages(const std::string& strFolder);
// The page of the grid's value cells (colour, font, file image, hyperlink,
// button, picture) in Luna-Blue, with an open colour popup and for print;
// the number of pages that could not be written.
int WriteGridValueCellPages(const std::string& strFolder);
// The page of the grid's value editors (sliders, progress bars, the
// date-time, duration, IP-address and position editors and popups open).
int WriteGridValueEditorPages(const std::string& strFolder);
// The page of the spreadsheet window (gallery_spreadsheet.cpp) in Luna-Blue:
// values, formulas, an error and a cross reference; the number of pages
// that could not be written.
int WriteSpreadsheetPages(const std::string& strFolder);
// gallery_spreadsheet_frames.png: the selection frame, a fill drag and the
// reference frames of an edited formula.
int WriteSpreadsheetFramePages(const std::string& strFolder);
// The pages of printing (gallery_print_pages.cpp): the first pages of a grid
// rendered on the default printer's metrics and played side by side, and the
// grid in its print preview; the number of pages that could not be written.
// Without any printer it installs the tests' PostScript printer first.
int WritePrintPages(const std::string& strFolder);
// The default printer there is, or the tests' PostScript printer installed
// and made the default; false when neither.
bool EnsureDefaultPrinter();
// The page of the report grid (gallery_report_grid.cpp) in Luna-Blue: the
// classic and the Office look grouped by two columns with previews and the
// group area, the field chooser docked and floating, the header menu, an
// empty grid; the number of pages that could not be written.
int WriteReportGridPages(const std::string& strFolder);

} // namespace theme_gallery
