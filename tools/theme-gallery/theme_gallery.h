// The theme gallery: draws the Luna-Blue skin images for a person to judge,
// one page per group of images. Each image is drawn on a checkerboard (which
// shows transparency), enlarged by a whole factor where it is small, every
// cell outlined and labelled with its index and name, the nine-part padding
// marked by ticks outside the outline, and a caption with the image's id,
// name, size, cells and kind. Keyed images are shown twice: as stored (the
// key colour visible) and prepared (the key colour transparent).
// Besides, one page per theme form shows its push buttons, check boxes and
// radio buttons in every state, each labelled.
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

// A page of push buttons, check boxes and radio buttons painted by one theme
// form, written as <pszFileName>.png.
struct ButtonThemePage
{
    const char* pszFileName;
    const char* pszTitle;
    CRuntimeClass* pThemeClass;
};

// The base, XP, Office 2003 and Luna-Blue forms, in the order written.
const std::vector<ButtonThemePage>& ButtonThemePages();
// The same forms for the pages of spins, sliders, cell buttons, group boxes,
// grippers, date-picker parts and undo captions (gallery_tp2b.cpp).
const std::vector<ButtonThemePage>& SmallControlPages();
// The pages of scroll bars, progress bars and dock markers of the same four
// forms (gallery_tp4b.cpp).
const std::vector<ButtonThemePage>& BarPartThemePages();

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
    // paints every push-button state, then every check-box and radio-button
    // state, each labelled; false when the theme could not be installed or
    // the page could not be made.
    bool DrawButtons(const ButtonThemePage& page);
    // The same for the small controls, each labelled.
    bool DrawSmallControls(const ButtonThemePage& page);
    // The page's theme installed, its grippers, captions, frames, borders,
    // chevrons, scroll arrows and shortcut items, each labelled
    // (gallery_tp4a.cpp).
    bool DrawBars(const ButtonThemePage& page);
    // Paints a menu with every kind of item in each theme form (base, XP,
    // Office 2003, Luna-Blue in an ordinary and a ribbon-style menu), each
    // item labelled; false when a theme could not be installed or the page
    // could not be made.
    bool DrawMenuItems();
    // The same for the popup-menu frames, tip windows and screen tips
    // (gallery_tp3b.cpp).
    bool DrawTipsAndMenuFrames(const ButtonThemePage& page);
    // The same for scroll bars in six states, progress bars at 0, 1, 50 and
    // 100 % and endless, and the dock markers with a drop-area highlight.
    bool DrawBarParts(const ButtonThemePage& page);
    const std::vector<PlacedControl>& Controls() const { return m_controls; }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // 0x00BBGGRR; CLR_INVALID outside the page.
    COLORREF GetPixel(int x, int y) const;
    const std::vector<PlacedCell>& Cells() const { return m_cells; }
    const std::vector<unsigned>& FailedImages() const { return m_failed; }

    bool SavePng(const std::string& strPath) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB, top row first
    std::vector<PlacedCell> m_cells;
    std::vector<unsigned> m_failed;
    std::vector<PlacedControl> m_controls;
};

// Pages of the edit, combo-box and skinned window frames (gallery_tp2a.cpp),
// written into the folder (ending in a separator); the number of pages that
// could not be written.
int WriteFramePages(const std::string& strFolder);
// Pages of the tab strips, strip buttons and header controls
// (gallery_tp5.cpp), written the same way.
int WriteTabPages(const std::string& strFolder);

} // namespace theme_gallery
