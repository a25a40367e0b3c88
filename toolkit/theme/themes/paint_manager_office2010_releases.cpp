// The four Office 2010 themes: the values of each (read by the one step
// sequence in paint_manager_office2010.cpp), their constructors, names and
// colour schemes.
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/color_scheme_writer.h"
#include "toolkit/theme/themes/paint_manager_office2010_skins.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

using Office2010Skins = CExtPaintManagerOffice2010_Impl::Office2010Skins;
using Prep2010 = CExtPaintManagerOffice2007_Impl::SkinPrep;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Marks a colour field for which a theme gives no colour of its own. A plain 0 could not do this,
// because 0 is RGB(0, 0, 0), a real black.
constexpr COLORREF kKeep = kOffice2010Keep;

// What the four themes share beyond the step sequence: the Blue theme's
// choices where the others differ only in some.
Office2010Skins CommonOffice2010Skins()
{
    // The empty braces zero the fields, so whatever neither this function nor a theme sets ends as
    // 0 or false: an id of 0, or bZoomDark, which Black alone turns on. Colour fields left out
    // would turn black, which is why the ones without a value are set to kKeep by hand.
    Office2010Skins v{};
    // Blue, Silver and Black leave this and name a dock-site picture; Release 1 does the reverse,
    // with id 0 and a colour.
    v.clrDockSite2010 = kKeep;
    // Dark greys for light captions. Black replaces both with light greys.
    v.clrFrameCaptionTextActive = RGB(69, 69, 69);
    v.clrFrameCaptionTextInactive = RGB(163, 163, 163);
    v.nIdNcGlyphHelp = IDB_EXT_2010_NC_GLYPH_HELP;
    // RECT order is left, top, right, bottom: 2 above, 1 below and nothing at the sides. Release 1
    // gives the two rectangles different values.
    v.rcStatusBarPadding = v.rcStatusBarRightPadding = RECT{0, 2, 0, 1};
    // Black replaces element 0 only, so element 1 keeps this dark colour there too.
    v.arrClrTabItemText[0] = v.arrClrTabItemText[1] = RGB(52, 52, 64);
    // Index 0 takes part 0 and the other three share part 1. Release 1 swaps the two numbers. The
    // part indexes, the width and the preparation describe the tab item pictures, so a theme with
    // differently built pictures has to change them together.
    v.arrTabItemPartIndex[0] = 0;
    v.arrTabItemPartIndex[1] = v.arrTabItemPartIndex[2] = v.arrTabItemPartIndex[3] = 1;
    v.nTabItemWidth = 13;
    // How the tab pictures are prepared. Release 1 sets its own value in each of these three
    // fields; the other themes keep them.
    v.eTabItemPrep = v.eTabItemAltPrep = Prep2010::Marked;
    v.eTabAreaLinePrep = Prep2010::Converted;
    // A C array member cannot be assigned from a list, hence the local array and the copy;
    // arrClrMenu needs room for all 7. Blue and Black later replace entries 0 and 1 only, so
    // entries 2 to 6 are the same in the four themes.
    const COLORREF arrMenu[7] = {RGB(240, 243, 247), RGB(215, 219, 225), kKeep, RGB(30, 57, 91), kBlack,
                                 RGB(76, 83, 92),    RGB(101, 104, 112)};
    std::copy(std::begin(arrMenu), std::end(arrMenu), v.arrClrMenu);
    // Indexes 0 and 3 matter twice: SetupOffice2010Colors reads the same indexes of the manager's
    // m_arrClrComboBorder for colours 2011 and 2012.
    const COLORREF arrBorder[4] = {RGB(212, 214, 217), RGB(164, 164, 164), RGB(164, 164, 164), RGB(228, 231, 235)};
    std::copy(std::begin(arrBorder), std::end(arrBorder), v.arrClrComboBorder);
    // The four slots run horizontal, vertical, second horizontal, second vertical, as the ids in
    // arrIdScrollButtons do. So the horizontal pictures have cells of 16 and the vertical ones of
    // 17.
    v.arrScrollButtonCellHeight[0] = v.arrScrollButtonCellHeight[2] = 16;
    v.arrScrollButtonCellHeight[1] = v.arrScrollButtonCellHeight[3] = 17;
    // Slots 0 and 1 only. Slots 2 and 3 are still 0 here, and each theme fills them itself.
    v.arrIdScrollGripper[0] = IDB_EXT_2010_BL_SCROLL_GRIPPER_H;
    v.arrIdScrollGripper[1] = IDB_EXT_2010_BL_SCROLL_GRIPPER_V;
    // One row of glyph ids: up, up disabled, down, down disabled. Only row 0 is filled here; rows
    // 1 to 3 stay 0 until the theme sets them, so a new theme must do so.
    const UINT arrGlyphs[4] = {IDB_EXT_2010_BL_SCROLL_GLYPH_UP, IDB_EXT_2010_BL_SCROLL_GLYPH_UP_DISABLED,
                               IDB_EXT_2010_BL_SCROLL_GLYPH_DOWN, IDB_EXT_2010_BL_SCROLL_GLYPH_DOWN_DISABLED};
    std::copy(std::begin(arrGlyphs), std::end(arrGlyphs), v.arrIdScrollGlyphs[0]);
    v.nIdRibbonTabRow = IDB_EXT_2010_RIBBON_TAB_ROW;
    // Blue replaces element 1 to match its ribbon page; the other themes keep both greys.
    v.arrClrRibbonMinimizedBottomLine[0] = v.arrClrRibbonMinimizedBottomLine[1] = RGB(128, 128, 128);
    // Release 1 narrows the right side from 4 to 2.
    v.rcRibbonGroupCaptionPadding = RECT{2, 6, 4, 2};
    v.eRibbonGroup2010Prep = Prep2010::Keyed;
    v.rcQatbBelowPadding = RECT{2, 2, 2, 2};
    // Black is the theme that puts real colours here, as its caption is dark.
    v.arrClrRibbonCaptionText[0] = v.arrClrRibbonCaptionText[1] = kKeep;
    // Silver, Black and Release 1 keep these four pictures; Blue replaces all of them.
    const UINT arrResize[4] = {IDB_EXT_2007_OS_MENU_RESIZE_AREA, IDB_EXT_2007_OS_MENU_RESIZE_AREA_SMALL,
                               IDB_EXT_2007_OS_MENU_RESIZE_CORNER, IDB_EXT_2007_OS_MENU_RESIZE_DOTS};
    std::copy(std::begin(arrResize), std::end(arrResize), v.arrIdMenuResize);
    // Returned by value, so each theme changes its own copy and no override reaches another theme.
    return v;
}

// Takes the array by reference, so that a member array or one row of a two-dimensional one can be
// passed without losing its type. The list must not be longer than N, as the two sizes are not
// compared; with a shorter list the remaining elements keep their earlier values.
template <size_t N>
void SetIds(UINT (&arr)[N], std::initializer_list<UINT> ids)
{
    std::copy(ids.begin(), ids.end(), std::begin(arr));
}

// The same for colours, with the same rule for the list length. It is a separate template because
// COLORREF is an unsigned long and UINT an unsigned int, so a COLORREF array does not bind to a
// UINT array reference.
template <size_t N>
void SetColors(COLORREF (&arr)[N], std::initializer_list<COLORREF> colors)
{
    std::copy(colors.begin(), colors.end(), std::begin(arr));
}

// Starts from the common values and then overwrites, so the common call has to stay first. What is
// not named here, such as the help glyph, the caption text colours and the tab item layout, is the
// common choice.
Office2010Skins BlueSkins()
{
    Office2010Skins v = CommonOffice2010Skins();
    v.clrAccentLight = RGB(192, 211, 235);
    v.nIdDockSite = IDB_EXT_2010_BL_DOCK_SITE;
    v.nIdFrameActive = IDB_EXT_2010_BL_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2010_BL_FRAME_INACTIVE;
    v.nIdNcButtonHover = IDB_EXT_2010_BL_NC_BUTTON_HOVER;
    v.nIdNcCloseButtonHover = IDB_EXT_2010_BL_NC_CLOSE_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2010_BL_NC_BUTTON_PRESSED;
    v.nIdNcCloseButtonPressed = IDB_EXT_2010_BL_NC_CLOSE_BUTTON_PRESSED;
    // The position gives the meaning: close, maximize, restore, minimize. All four themes use this
    // order. It is not the order of m_arrIconMdiButton2010, which begins with minimize and ends
    // with close.
    SetIds(v.arrIdNcGlyph, {IDB_EXT_2010_BL_NC_GLYPH_CLOSE, IDB_EXT_2010_BL_NC_GLYPH_MAXIMIZE,
                            IDB_EXT_2010_BL_NC_GLYPH_RESTORE, IDB_EXT_2010_BL_NC_GLYPH_MINIMIZE});
    v.nIdStatusBar = IDB_EXT_2010_BL_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2010_BL_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2010_BL_STATUS_BAR_SEPARATOR;
    v.clrStatusPaneText = RGB(35, 30, 66);
    v.clrStatusPaneTextDisabled = RGB(136, 142, 149);
    SetColors(v.arrClrTabItemText2010, {RGB(30, 57, 91), RGB(30, 57, 91)});
    v.nIdTabItem = IDB_EXT_2010_BL_TAB_ITEM;
    v.nIdTabItemAlt = IDB_EXT_2010_BL_TAB_ITEM_ALT;
    v.nIdTabArea = IDB_EXT_2010_BL_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2010_BL_TAB_AREA_LINE;
    // Only the first two of the seven menu colours become blue; entry 0, for example, goes from
    // RGB(240, 243, 247) to RGB(219, 235, 255).
    v.arrClrMenu[0] = RGB(219, 235, 255);
    v.arrClrMenu[1] = RGB(198, 216, 237);
    v.nIdComboDropButton = IDB_EXT_2010_BL_COMBO_BUTTON;
    // Order: in, out, thumb.
    SetIds(v.arrIdZoom, {IDB_EXT_2010_BL_ZOOM_IN, IDB_EXT_2010_BL_ZOOM_OUT, IDB_EXT_2010_BL_ZOOM_THUMB});
    // Two equal pairs of a light and a dark line.
    SetColors(v.arrClrZoomLines, {RGB(222, 234, 247), RGB(138, 156, 184), RGB(222, 234, 247), RGB(138, 156, 184)});
    // The order horizontal, vertical, then the second set of both must agree with
    // arrScrollButtonCellHeight: a picture put in the wrong slot would be paired with the cell
    // height of the other direction.
    SetIds(v.arrIdScrollButtons, {IDB_EXT_2010_BL_SCROLL_BUTTONS_H, IDB_EXT_2010_BL_SCROLL_BUTTONS_V,
                                  IDB_EXT_2010_BL_SCROLL_BUTTONS_H_2, IDB_EXT_2010_BL_SCROLL_BUTTONS_V_2});
    // Completes the gripper slots; 0 and 1 already hold Blue's pictures from the common values.
    v.arrIdScrollGripper[2] = IDB_EXT_2010_BL_SCROLL_GRIPPER_H_2;
    v.arrIdScrollGripper[3] = IDB_EXT_2010_BL_SCROLL_GRIPPER_V_2;
    // Row 1 repeats row 0, which the common values have filled by now. Rows 2 and 3 get the second
    // glyph set, so Blue has two rows of each.
    std::copy(std::begin(v.arrIdScrollGlyphs[0]), std::end(v.arrIdScrollGlyphs[0]), v.arrIdScrollGlyphs[1]);
    for (int i : {2, 3})
        SetIds(v.arrIdScrollGlyphs[i],
               {IDB_EXT_2010_BL_SCROLL_GLYPH_UP_2, IDB_EXT_2010_BL_SCROLL_GLYPH_UP_DISABLED_2,
                IDB_EXT_2010_BL_SCROLL_GLYPH_DOWN_2, IDB_EXT_2010_BL_SCROLL_GLYPH_DOWN_DISABLED_2});
    // Each row holds the track picture first and the pressed page area second.
    SetIds(v.arrIdScrollTrack[0], {IDB_EXT_2010_BL_SCROLL_TRACK, IDB_EXT_2010_BL_SCROLL_PAGE_PRESSED});
    SetIds(v.arrIdScrollTrack[1], {IDB_EXT_2010_BL_SCROLL_TRACK_2, IDB_EXT_2010_BL_SCROLL_PAGE_PRESSED_2});
    // The first colour equals clrAccentLight above.
    SetColors(v.arrClrRibbonPage2010, {RGB(192, 211, 235), RGB(223, 235, 247)});
    // The same value as the second ribbon page colour in the line before; change the two together.
    // Element 0 stays grey.
    v.arrClrRibbonMinimizedBottomLine[1] = RGB(223, 235, 247);
    v.nIdRibbonGroup = IDB_EXT_2010_BL_RIBBON_GROUP;
    SetIds(v.arrIdRibbonGroupCaption,
           {IDB_EXT_2010_BL_RIBBON_GROUP_CAPTION, IDB_EXT_2010_BL_RIBBON_GROUP_CAPTION_HOVER});
    // Order: normal, hover, pressed, as for arrIdRibbonGroup2010 below.
    SetIds(v.arrIdRibbonGroupCollapsed,
           {IDB_EXT_2010_BL_RIBBON_GROUP_COLLAPSED_NORMAL, IDB_EXT_2010_BL_RIBBON_GROUP_COLLAPSED_HOVER,
            IDB_EXT_2010_BL_RIBBON_GROUP_COLLAPSED_PRESSED});
    SetIds(v.arrIdRibbonGroup2010, {IDB_EXT_2010_BL_RIBBON_GROUP_QATB_NORMAL, IDB_EXT_2010_BL_RIBBON_GROUP_QATB_HOVER,
                                    IDB_EXT_2010_BL_RIBBON_GROUP_QATB_PRESSED});
    v.nIdRibbonSeparatorH = IDB_EXT_2010_BL_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2010_BL_RIBBON_SEPARATOR_V;
    v.nIdQatbExpand = IDB_EXT_2010_BL_QATB_EXPAND;
    v.nIdQatbBelow = IDB_EXT_2010_BL_QATB_BELOW;
    v.nIdRibbonLauncher = IDB_EXT_2010_BL_RIBBON_LAUNCHER;
    // Down comes before up here, unlike in the scroll glyph rows, and the "more" button is last.
    SetIds(v.arrIdGalleryScroll,
           {IDB_EXT_2010_BL_GALLERY_SCROLL_DOWN, IDB_EXT_2010_BL_GALLERY_SCROLL_UP, IDB_EXT_2010_BL_GALLERY_MORE});
    // The normal divider first, the one for a pushed button second.
    SetIds(v.arrIdRibbonSeparatorInButtonV,
           {IDB_EXT_2010_BL_RIBBON_DIVIDER_V, IDB_EXT_2010_BL_RIBBON_DIVIDER_V_PUSHED});
    v.nIdPopupMenuBorder = IDB_EXT_2010_BL_POPUP_MENU_BORDER;
    // Replaces the whole common set, so no picture of the other menu resize family remains in this
    // theme.
    SetIds(v.arrIdMenuResize, {IDB_EXT_2007_LB_MENU_RESIZE_AREA, IDB_EXT_2007_LB_MENU_RESIZE_AREA_SMALL,
                               IDB_EXT_2007_LB_MENU_RESIZE_CORNER, IDB_EXT_2007_LB_MENU_RESIZE_DOTS});
    v.nIdMenuCaption = IDB_EXT_2010_BL_MENU_CAPTION;
    v.nIdPopupMenuFrame = IDB_EXT_2010_BL_POPUP_MENU_FRAME;
    v.nIdSizeGripper = IDB_EXT_2010_BL_SIZE_GRIPPER;
    return v;
}

// The theme nearest to the common values: menu colours, combo borders, caption texts, minimized
// ribbon line and menu resize pictures are all left as they come. A change to one of those in
// CommonOffice2010Skins therefore shows here directly.
Office2010Skins SilverSkins2010()
{
    Office2010Skins v = CommonOffice2010Skins();
    v.clrAccentLight = RGB(233, 235, 238);
    v.nIdDockSite = IDB_EXT_2010_SV_DOCK_SITE;
    v.nIdFrameActive = IDB_EXT_2010_SV_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2010_SV_FRAME_INACTIVE;
    v.nIdNcButtonHover = IDB_EXT_2010_SV_NC_BUTTON_HOVER;
    v.nIdNcCloseButtonHover = IDB_EXT_2010_SV_NC_CLOSE_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2010_SV_NC_BUTTON_PRESSED;
    v.nIdNcCloseButtonPressed = IDB_EXT_2010_SV_NC_CLOSE_BUTTON_PRESSED;
    SetIds(v.arrIdNcGlyph, {IDB_EXT_2010_SV_NC_GLYPH_CLOSE, IDB_EXT_2010_SV_NC_GLYPH_MAXIMIZE,
                            IDB_EXT_2010_SV_NC_GLYPH_RESTORE, IDB_EXT_2010_SV_NC_GLYPH_MINIMIZE});
    v.nIdStatusBar = IDB_EXT_2010_SV_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2010_SV_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2010_SV_STATUS_BAR_SEPARATOR;
    v.clrStatusPaneText = RGB(51, 59, 67);
    v.clrStatusPaneTextDisabled = RGB(145, 149, 153);
    SetColors(v.arrClrTabItemText2010, {RGB(76, 83, 92), RGB(76, 83, 92)});
    v.nIdTabItem = IDB_EXT_2010_SV_TAB_ITEM;
    v.nIdTabItemAlt = IDB_EXT_2010_SV_TAB_ITEM_ALT;
    // This picture is shared with Release 1, which names the same id, so a change to it alters
    // both themes.
    v.nIdTabArea = IDB_EXT_2010_R1_SV_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2010_SV_TAB_AREA_LINE;
    v.nIdComboDropButton = IDB_EXT_2010_SV_COMBO_BUTTON;
    SetIds(v.arrIdZoom, {IDB_EXT_2010_SV_ZOOM_IN, IDB_EXT_2010_SV_ZOOM_OUT, IDB_EXT_2010_SV_ZOOM_THUMB});
    SetColors(v.arrClrZoomLines, {kWhite, RGB(157, 166, 176), kWhite, RGB(157, 166, 176)});
    SetIds(v.arrIdScrollButtons, {IDB_EXT_2010_SV_SCROLL_BUTTONS_H, IDB_EXT_2010_SV_SCROLL_BUTTONS_V,
                                  IDB_EXT_2010_SV_SCROLL_BUTTONS_H_2, IDB_EXT_2010_SV_SCROLL_BUTTONS_V_2});
    // Slots 0 and 1 keep Blue's gripper pictures from the common values.
    v.arrIdScrollGripper[2] = IDB_EXT_2010_SV_SCROLL_GRIPPER_H_2;
    v.arrIdScrollGripper[3] = IDB_EXT_2010_SV_SCROLL_GRIPPER_V_2;
    // Starts at 1: row 0 keeps the glyphs of the common values, which are Blue's, while the other
    // three rows get Silver's own.
    for (int i : {1, 2, 3})
        SetIds(v.arrIdScrollGlyphs[i],
               {IDB_EXT_2010_SV_SCROLL_GLYPH_UP_2, IDB_EXT_2010_SV_SCROLL_GLYPH_UP_DISABLED_2,
                IDB_EXT_2010_SV_SCROLL_GLYPH_DOWN_2, IDB_EXT_2010_SV_SCROLL_GLYPH_DOWN_DISABLED_2});
    SetIds(v.arrIdScrollTrack[0], {IDB_EXT_2010_SV_SCROLL_TRACK, IDB_EXT_2010_SV_SCROLL_PAGE_PRESSED});
    SetIds(v.arrIdScrollTrack[1], {IDB_EXT_2010_SV_SCROLL_TRACK_2, IDB_EXT_2010_SV_SCROLL_PAGE_PRESSED_2});
    // As in Blue, the first page colour equals clrAccentLight.
    SetColors(v.arrClrRibbonPage2010, {RGB(233, 235, 238), RGB(252, 252, 252)});
    v.nIdRibbonGroup = IDB_EXT_2010_SV_RIBBON_GROUP;
    SetIds(v.arrIdRibbonGroupCaption,
           {IDB_EXT_2010_SV_RIBBON_GROUP_CAPTION, IDB_EXT_2010_SV_RIBBON_GROUP_CAPTION_HOVER});
    SetIds(v.arrIdRibbonGroupCollapsed,
           {IDB_EXT_2010_SV_RIBBON_GROUP_COLLAPSED_NORMAL, IDB_EXT_2010_SV_RIBBON_GROUP_COLLAPSED_HOVER,
            IDB_EXT_2010_SV_RIBBON_GROUP_COLLAPSED_PRESSED});
    SetIds(v.arrIdRibbonGroup2010, {IDB_EXT_2010_SV_RIBBON_GROUP_QATB_NORMAL, IDB_EXT_2010_SV_RIBBON_GROUP_QATB_HOVER,
                                    IDB_EXT_2010_SV_RIBBON_GROUP_QATB_PRESSED});
    v.nIdRibbonSeparatorH = IDB_EXT_2010_SV_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2010_SV_RIBBON_SEPARATOR_V;
    v.nIdQatbExpand = IDB_EXT_2010_SV_QATB_EXPAND;
    v.nIdQatbBelow = IDB_EXT_2010_SV_QATB_BELOW;
    // One pixel above and below and none at the sides, in place of 2 all round. Release 1 has the
    // same values.
    v.rcQatbBelowPadding = RECT{0, 1, 0, 1};
    v.nIdRibbonLauncher = IDB_EXT_2010_SV_RIBBON_LAUNCHER;
    SetIds(v.arrIdGalleryScroll,
           {IDB_EXT_2010_SV_GALLERY_SCROLL_DOWN, IDB_EXT_2010_SV_GALLERY_SCROLL_UP, IDB_EXT_2010_SV_GALLERY_MORE});
    SetIds(v.arrIdRibbonSeparatorInButtonV,
           {IDB_EXT_2010_SV_RIBBON_DIVIDER_V, IDB_EXT_2010_SV_RIBBON_DIVIDER_V_PUSHED});
    v.nIdPopupMenuBorder = IDB_EXT_2010_SV_POPUP_MENU_BORDER;
    v.nIdMenuCaption = IDB_EXT_2010_SV_MENU_CAPTION;
    v.nIdPopupMenuFrame = IDB_EXT_2010_SV_POPUP_MENU_FRAME;
    v.nIdSizeGripper = IDB_EXT_2010_SV_SIZE_GRIPPER;
    return v;
}

// The dark theme. Its pictures are dark, so the texts drawn on them have to be overridden with
// light colours as well: frame caption, status panes, tab items and ribbon captions. Replacing a
// dark picture by a light one means going through those colours too.
Office2010Skins BlackSkins2010()
{
    Office2010Skins v = CommonOffice2010Skins();
    v.clrAccentLight = RGB(188, 188, 188);
    v.nIdDockSite = IDB_EXT_2010_BK_DOCK_SITE;
    v.nIdFrameActive = IDB_EXT_2010_BK_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2010_BK_FRAME_INACTIVE;
    v.clrFrameCaptionTextActive = RGB(220, 220, 220);
    v.clrFrameCaptionTextInactive = RGB(200, 200, 200);
    v.nIdNcButtonHover = IDB_EXT_2010_BK_NC_BUTTON_HOVER;
    v.nIdNcCloseButtonHover = IDB_EXT_2010_BK_NC_CLOSE_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2010_BK_NC_BUTTON_PRESSED;
    v.nIdNcCloseButtonPressed = IDB_EXT_2010_BK_NC_CLOSE_BUTTON_PRESSED;
    // Black has its own help glyph; the other three themes share the common one.
    v.nIdNcGlyphHelp = IDB_EXT_2010_BK_NC_GLYPH_HELP;
    SetIds(v.arrIdNcGlyph, {IDB_EXT_2010_BK_NC_GLYPH_CLOSE, IDB_EXT_2010_BK_NC_GLYPH_MAXIMIZE,
                            IDB_EXT_2010_BK_NC_GLYPH_RESTORE, IDB_EXT_2010_BK_NC_GLYPH_MINIMIZE});
    v.nIdStatusBar = IDB_EXT_2010_BK_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2010_BK_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2010_BK_STATUS_BAR_SEPARATOR;
    v.clrStatusPaneText = RGB(226, 226, 226);
    v.clrStatusPaneTextDisabled = RGB(170, 170, 170);
    // Element 0 only. Element 1 stays RGB(52, 52, 64) from the common values.
    v.arrClrTabItemText[0] = RGB(226, 226, 226);
    // The two entries differ in this theme, light grey and black, whereas the other three give the
    // same colour twice. Swapping them would go unnoticed there, but not here.
    SetColors(v.arrClrTabItemText2010, {RGB(226, 226, 226), kBlack});
    v.nIdTabItem = IDB_EXT_2010_BK_TAB_ITEM;
    v.nIdTabItemAlt = IDB_EXT_2010_BK_TAB_ITEM_ALT;
    v.nIdTabArea = IDB_EXT_2010_BK_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2010_BK_TAB_AREA_LINE;
    // Entries 2 to 6 of the menu colours are not changed and stay as in the light themes.
    v.arrClrMenu[0] = RGB(102, 102, 102);
    v.arrClrMenu[1] = RGB(79, 79, 79);
    v.nIdComboDropButton = IDB_EXT_2010_BK_COMBO_BUTTON;
    SetIds(v.arrIdZoom, {IDB_EXT_2010_BK_ZOOM_IN, IDB_EXT_2010_BK_ZOOM_OUT, IDB_EXT_2010_BK_ZOOM_THUMB});
    // Set in this theme alone; the others have false from the zeroed structure.
    v.bZoomDark = true;
    SetColors(v.arrClrZoomLines, {RGB(87, 87, 87), RGB(38, 38, 38), RGB(87, 87, 87), RGB(38, 38, 38)});
    SetIds(v.arrIdScrollButtons, {IDB_EXT_2010_BK_SCROLL_BUTTONS_H, IDB_EXT_2010_BK_SCROLL_BUTTONS_V,
                                  IDB_EXT_2010_BK_SCROLL_BUTTONS_H_2, IDB_EXT_2010_BK_SCROLL_BUTTONS_V_2});
    // As in Silver, slots 0 and 1 remain the common pictures.
    v.arrIdScrollGripper[2] = IDB_EXT_2010_BK_SCROLL_GRIPPER_H_2;
    v.arrIdScrollGripper[3] = IDB_EXT_2010_BK_SCROLL_GRIPPER_V_2;
    // Every set shows Black's own light glyphs: Blue's dark blue ones and
    // Release 1's grey ones, drawn for their light tracks, cannot be read on
    // Black's dark track.
    for (int i : {0, 1, 2, 3})
        SetIds(v.arrIdScrollGlyphs[i],
               {IDB_EXT_2010_BK_SCROLL_GLYPH_UP_2, IDB_EXT_2010_BK_SCROLL_GLYPH_UP_DISABLED_2,
                IDB_EXT_2010_BK_SCROLL_GLYPH_DOWN_2, IDB_EXT_2010_BK_SCROLL_GLYPH_DOWN_DISABLED_2});
    SetIds(v.arrIdScrollTrack[0], {IDB_EXT_2010_BK_SCROLL_TRACK, IDB_EXT_2010_BK_SCROLL_PAGE_PRESSED});
    SetIds(v.arrIdScrollTrack[1], {IDB_EXT_2010_BK_SCROLL_TRACK_2, IDB_EXT_2010_BK_SCROLL_PAGE_PRESSED_2});
    // The one theme that replaces the common tab row picture.
    v.nIdRibbonTabRow = IDB_EXT_2010_BK_RIBBON_TAB_ROW;
    // The tab row off glass: dark enough for the light tab texts (4.5:1).
    SetColors(v.arrClrRibbonPage2010, {RGB(83, 83, 83), RGB(96, 96, 96)});
    v.nIdRibbonGroup = IDB_EXT_2010_BK_RIBBON_GROUP;
    SetIds(v.arrIdRibbonGroupCaption,
           {IDB_EXT_2010_BK_RIBBON_GROUP_CAPTION, IDB_EXT_2010_BK_RIBBON_GROUP_CAPTION_HOVER});
    SetIds(v.arrIdRibbonGroupCollapsed,
           {IDB_EXT_2010_BK_RIBBON_GROUP_COLLAPSED_NORMAL, IDB_EXT_2010_BK_RIBBON_GROUP_COLLAPSED_HOVER,
            IDB_EXT_2010_BK_RIBBON_GROUP_COLLAPSED_PRESSED});
    SetIds(v.arrIdRibbonGroup2010, {IDB_EXT_2010_BK_RIBBON_GROUP_QATB_NORMAL, IDB_EXT_2010_BK_RIBBON_GROUP_QATB_HOVER,
                                    IDB_EXT_2010_BK_RIBBON_GROUP_QATB_PRESSED});
    v.nIdRibbonSeparatorH = IDB_EXT_2010_BK_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2010_BK_RIBBON_SEPARATOR_V;
    v.nIdQatbExpand = IDB_EXT_2010_BK_QATB_EXPAND;
    v.nIdQatbBelow = IDB_EXT_2010_BK_QATB_BELOW;
    // Both entries are light, where the other themes leave kKeep.
    SetColors(v.arrClrRibbonCaptionText, {RGB(210, 210, 210), RGB(230, 244, 244)});
    v.nIdRibbonLauncher = IDB_EXT_2010_BK_RIBBON_LAUNCHER;
    SetIds(v.arrIdGalleryScroll,
           {IDB_EXT_2010_BK_GALLERY_SCROLL_DOWN, IDB_EXT_2010_BK_GALLERY_SCROLL_UP, IDB_EXT_2010_BK_GALLERY_MORE});
    SetIds(v.arrIdRibbonSeparatorInButtonV,
           {IDB_EXT_2010_BK_RIBBON_DIVIDER_V, IDB_EXT_2010_BK_RIBBON_DIVIDER_V_PUSHED});
    v.nIdPopupMenuBorder = IDB_EXT_2010_BK_POPUP_MENU_BORDER;
    v.nIdMenuCaption = IDB_EXT_2010_BK_MENU_CAPTION;
    v.nIdPopupMenuFrame = IDB_EXT_2010_BK_POPUP_MENU_FRAME;
    v.nIdSizeGripper = IDB_EXT_2010_BK_SIZE_GRIPPER;
    return v;
}

// The theme furthest from the common values. Besides its pictures it changes how they are cut and
// prepared: tab item parts and width, scroll button cells, paddings and several preparation kinds.
// Giving it a picture of another theme means checking those fields too.
Office2010Skins Release1Skins2010()
{
    Office2010Skins v = CommonOffice2010Skins();
    v.clrAccentLight = RGB(205, 205, 205);
    // No dock-site picture: the id is 0 and the next line gives a flat colour instead. That colour
    // is the same as the one SetupOffice2010Colors maps to 1001.
    v.nIdDockSite = 0;
    v.clrDockSite2010 = RGB(220, 226, 232);
    v.nIdFrameActive = IDB_EXT_2010_R1_FRAME_ACTIVE;
    v.nIdFrameInactive = IDB_EXT_2010_R1_FRAME_INACTIVE;
    v.nIdNcButtonHover = IDB_EXT_2010_R1_NC_BUTTON_HOVER;
    v.nIdNcCloseButtonHover = IDB_EXT_2010_R1_NC_CLOSE_BUTTON_HOVER;
    v.nIdNcButtonPressed = IDB_EXT_2010_R1_NC_BUTTON_PRESSED;
    v.nIdNcCloseButtonPressed = IDB_EXT_2010_R1_NC_CLOSE_BUTTON_PRESSED;
    SetIds(v.arrIdNcGlyph, {IDB_EXT_2010_R1_NC_GLYPH_CLOSE, IDB_EXT_2010_R1_NC_GLYPH_MAXIMIZE,
                            IDB_EXT_2010_R1_NC_GLYPH_RESTORE, IDB_EXT_2010_R1_NC_GLYPH_MINIMIZE});
    // Here the two status bar parts differ: the main one has 2 pixels on all sides, the right one
    // only above and below.
    v.rcStatusBarPadding = RECT{2, 2, 2, 2};
    v.rcStatusBarRightPadding = RECT{0, 2, 0, 2};
    v.nIdStatusBar = IDB_EXT_2010_R1_STATUS_BAR;
    v.nIdStatusBarRight = IDB_EXT_2010_R1_STATUS_BAR_RIGHT;
    v.nIdStatusBarSeparator = IDB_EXT_2010_R1_STATUS_BAR_SEPARATOR;
    // Both status text colours are given up, where the other three themes name their own.
    v.clrStatusPaneText = v.clrStatusPaneTextDisabled = kKeep;
    SetColors(v.arrClrTabItemText2010, {RGB(76, 83, 92), RGB(76, 83, 92)});
    // The reverse of the common mapping: index 0 takes part 1 and the other three take part 0. It
    // belongs to this theme's tab item pictures, as do the width of 19 and the two preparations
    // below.
    v.arrTabItemPartIndex[0] = 1;
    v.arrTabItemPartIndex[1] = v.arrTabItemPartIndex[2] = v.arrTabItemPartIndex[3] = 0;
    v.nTabItemWidth = 19;
    v.nIdTabItem = IDB_EXT_2010_R1_TAB_ITEM;
    v.eTabItemPrep = Prep2010::Converted;
    v.nIdTabItemAlt = IDB_EXT_2010_R1_TAB_ITEM_ALT;
    v.eTabItemAltPrep = Prep2010::Plain;
    // The same picture as in Silver.
    v.nIdTabArea = IDB_EXT_2010_R1_SV_TAB_AREA;
    v.nIdTabAreaLine = IDB_EXT_2010_R1_TAB_AREA_LINE;
    v.eTabAreaLinePrep = Prep2010::Premultiplied;
    v.nIdComboDropButton = IDB_EXT_2010_R1_COMBO_BUTTON;
    // Only the two middle colours differ from the common ones. Elements 0 and 3, the indexes that
    // the colour scheme reads, have the same values in all four themes.
    SetColors(v.arrClrComboBorder, {RGB(212, 214, 217), RGB(180, 180, 180), RGB(212, 214, 217), RGB(228, 231, 235)});
    SetIds(v.arrIdZoom, {IDB_EXT_2010_R1_ZOOM_IN, IDB_EXT_2010_R1_ZOOM_OUT, IDB_EXT_2010_R1_ZOOM_THUMB});
    SetColors(v.arrClrZoomLines, {RGB(204, 204, 204), RGB(37, 37, 37), RGB(204, 204, 204), RGB(37, 37, 37)});
    SetIds(v.arrIdScrollButtons, {IDB_EXT_2010_R1_SCROLL_BUTTONS_H, IDB_EXT_2010_R1_SCROLL_BUTTONS_V,
                                  IDB_EXT_2010_R1_SCROLL_BUTTONS_H_2, IDB_EXT_2010_R1_SCROLL_BUTTONS_V_2});
    // Only the horizontal slots change, so the heights become 15, 17, 15, 17.
    v.arrScrollButtonCellHeight[0] = v.arrScrollButtonCellHeight[2] = 15;
    // Both sets use the same two pictures, and the Blue ones in slots 0 and 1 are replaced as
    // well.
    SetIds(v.arrIdScrollGripper, {IDB_EXT_2010_R1_SCROLL_GRIPPER_H, IDB_EXT_2010_R1_SCROLL_GRIPPER_V,
                                  IDB_EXT_2010_R1_SCROLL_GRIPPER_H, IDB_EXT_2010_R1_SCROLL_GRIPPER_V});
    // The loop variable is a reference to an array of 4. A plain auto would decay to a pointer,
    // from which SetIds could not deduce its size. All rows get the same glyphs, row 0 included.
    for (UINT(&glyphs)[4] : v.arrIdScrollGlyphs)
        SetIds(glyphs, {IDB_EXT_2010_R1_SCROLL_GLYPH_UP, IDB_EXT_2010_R1_SCROLL_GLYPH_UP_DISABLED,
                        IDB_EXT_2010_R1_SCROLL_GLYPH_DOWN, IDB_EXT_2010_R1_SCROLL_GLYPH_DOWN_DISABLED});
    SetIds(v.arrIdScrollTrack[0], {IDB_EXT_2010_R1_SCROLL_TRACK, IDB_EXT_2010_R1_SCROLL_PAGE_PRESSED});
    SetIds(v.arrIdScrollTrack[1], {IDB_EXT_2010_R1_SCROLL_TRACK_2, IDB_EXT_2010_R1_SCROLL_PAGE_PRESSED_2});
    SetColors(v.arrClrRibbonPage2010, {RGB(227, 230, 232), RGB(252, 252, 252)});
    v.nIdRibbonGroup = IDB_EXT_2010_R1_RIBBON_GROUP;
    SetIds(v.arrIdRibbonGroupCaption,
           {IDB_EXT_2010_R1_RIBBON_GROUP_CAPTION, IDB_EXT_2010_R1_RIBBON_GROUP_CAPTION_HOVER});
    SetIds(v.arrIdRibbonGroupCollapsed,
           {IDB_EXT_2010_R1_RIBBON_GROUP_COLLAPSED_NORMAL, IDB_EXT_2010_R1_RIBBON_GROUP_COLLAPSED_HOVER,
            IDB_EXT_2010_R1_RIBBON_GROUP_COLLAPSED_PRESSED});
    v.rcRibbonGroupCaptionPadding = RECT{2, 6, 2, 2};
    SetIds(v.arrIdRibbonGroup2010, {IDB_EXT_2010_R1_RIBBON_GROUP_QATB_NORMAL, IDB_EXT_2010_R1_RIBBON_GROUP_QATB_HOVER,
                                    IDB_EXT_2010_R1_RIBBON_GROUP_QATB_PRESSED});
    // This theme's group pictures need another preparation than the Keyed one of the other three.
    v.eRibbonGroup2010Prep = Prep2010::DividedBack;
    v.nIdRibbonSeparatorH = IDB_EXT_2010_R1_RIBBON_SEPARATOR_H;
    v.nIdRibbonSeparatorV = IDB_EXT_2010_R1_RIBBON_SEPARATOR_V;
    v.nIdQatbExpand = IDB_EXT_2010_R1_QATB_EXPAND;
    v.nIdQatbBelow = IDB_EXT_2010_R1_QATB_BELOW;
    v.rcQatbBelowPadding = RECT{0, 1, 0, 1};
    v.nIdRibbonLauncher = IDB_EXT_2010_R1_RIBBON_LAUNCHER;
    SetIds(v.arrIdGalleryScroll,
           {IDB_EXT_2010_R1_GALLERY_SCROLL_DOWN, IDB_EXT_2010_R1_GALLERY_SCROLL_UP, IDB_EXT_2010_R1_GALLERY_MORE});
    SetIds(v.arrIdRibbonSeparatorInButtonV,
           {IDB_EXT_2010_R1_RIBBON_DIVIDER_V, IDB_EXT_2010_R1_RIBBON_DIVIDER_V_PUSHED});
    v.nIdPopupMenuBorder = IDB_EXT_2010_R1_POPUP_MENU_BORDER;
    v.nIdMenuCaption = IDB_EXT_2010_R1_MENU_CAPTION;
    v.nIdPopupMenuFrame = IDB_EXT_2010_R1_POPUP_MENU_FRAME;
    v.nIdSizeGripper = IDB_EXT_2010_R1_SIZE_GRIPPER;
    return v;
}

// ---------------------------------------------------------------------------
// Colour schemes: the skin engine's scheme, then the ids every Office 2010
// theme maps alike and this theme's own, in the order they are appended.

struct Office2010Colors
{
    // The tables below fill these fields by position, and the order is not numeric: 3003 comes
    // seventh and 3000 tenth. In the Blue table the third value, RGB(237, 245, 253), is thus
    // colour 3039. Moving a field, or adding one in the middle, shifts the colours in all four
    // tables without a compile error.
    COLORREF clr3004, clr3005, clr3039, clr3040, clr3041, clr3042, clr3003, clr3010, clr3011, clr3000, clr3001;
};

// Release 1, Blue, Silver and Black.
constexpr Office2010Colors kRelease1Colors = {RGB(209, 213, 219), RGB(181, 184, 191), RGB(235, 237, 240),
                                              RGB(232, 234, 236), RGB(222, 224, 226), RGB(181, 184, 191),
                                              RGB(144, 144, 144), RGB(255, 255, 255), RGB(170, 170, 170),
                                              RGB(243, 243, 247), RGB(215, 215, 229)};
// Few distinct colours, repeated: 3004, 3041 and 3001 are one light blue, and 3005, 3042, 3003 and
// 3011 one darker blue. 3040 is close to the light blue but not equal to it, RGB(216, 229, 244)
// against RGB(216, 228, 242).
constexpr Office2010Colors kBlueColors = {RGB(216, 228, 242), RGB(139, 160, 188), RGB(237, 245, 253),
                                          RGB(216, 229, 244), RGB(216, 228, 242), RGB(139, 160, 188),
                                          RGB(139, 160, 188), RGB(255, 255, 255), RGB(139, 160, 188),
                                          RGB(237, 245, 253), RGB(216, 228, 242)};
// Built like the Blue table, except that 3001 is slightly darker than 3004 and 3041.
constexpr Office2010Colors kSilverColors = {RGB(238, 240, 243), RGB(139, 144, 151), RGB(255, 255, 255),
                                            RGB(251, 250, 250), RGB(238, 240, 243), RGB(139, 144, 151),
                                            RGB(139, 144, 151), RGB(255, 255, 255), RGB(139, 144, 151),
                                            RGB(255, 255, 255), RGB(234, 237, 241)};
// The only table in which 3010 is not white. 3000 is 189, one step above the 188 of 3039, 3040 and
// 3010.
constexpr Office2010Colors kBlackColors = {
    RGB(145, 145, 145), RGB(78, 78, 78),    RGB(188, 188, 188), RGB(188, 188, 188), RGB(145, 145, 145), RGB(78, 78, 78),
    RGB(78, 78, 78),    RGB(188, 188, 188), RGB(78, 78, 78),    RGB(189, 189, 189), RGB(145, 145, 145)};

// Adds the Office 2010 colours to the manager's scheme. Each SetupThemeColors below calls it after
// the Office 2007 setup, so that these values come later than that scheme's. Colours given as RGB
// values here are the same in the four themes, Black included; those taken from c come from the
// theme's table.
void SetupOffice2010Colors(CExtPaintManagerOffice2010_Impl& pm, const Office2010Colors& c)
{
    ColorSchemeWriter map(pm);
    map.Color({3030, 3031, 3032, 3033, 3034}, RGB(169, 193, 222));
    map.Color({3035}, RGB(223, 226, 229));
    map.Color({3036}, RGB(225, 227, 230));
    map.Color({3028}, RGB(246, 247, 248));
    map.Color({3029}, RGB(218, 223, 231));
    map.Color({3027}, RGB(162, 166, 171));
    map.Color({1031}, RGB(101, 109, 117));
    map.Color({1032}, RGB(169, 177, 184));
    map.Color({1033}, RGB(169, 169, 169));
    // From here on the theme's own colours stand between the shared ones. Keep them in place,
    // since the order of the calls is the order of the entries.
    map.Color({3004}, c.clr3004);
    map.Color({3005}, c.clr3005);
    map.Color({3039}, c.clr3039);
    map.Color({3040}, c.clr3040);
    map.Color({3041}, c.clr3041);
    map.Color({3042}, c.clr3042);
    map.Color({3002}, RGB(255, 255, 255));
    map.Color({3003}, c.clr3003);
    map.Color({3010}, c.clr3010);
    map.Color({3011}, c.clr3011);
    map.Color({3015, 3016, 3017}, RGB(255, 255, 255));
    // The one group that goes through ColorEach; the other groups of ids use Color.
    map.ColorEach({3018, 3019, 3020}, RGB(230, 230, 230));
    map.Color({3043}, RGB(232, 233, 241));
    map.Color({3044}, RGB(172, 170, 194));
    // 3021 and 3022 form a pair that 3023 and 3024 repeat; 3025 and 3026 are the stronger orange
    // pair.
    map.Color({3021}, RGB(255, 245, 204));
    map.Color({3022}, RGB(255, 219, 117));
    map.Color({3023}, RGB(255, 245, 204));
    map.Color({3024}, RGB(255, 219, 117));
    map.Color({3025}, RGB(252, 151, 61));
    map.Color({3026}, RGB(255, 184, 94));
    map.Color({1001}, RGB(220, 226, 232));
    map.Color({2008}, RGB(167, 171, 176));
    map.Color({2004, 2005}, RGB(255, 189, 105));
    map.Color({3037}, RGB(249, 249, 255));
    map.Color({3038}, RGB(159, 157, 185));
    map.Color({2009, 2010}, RGB(219, 218, 228));
    // These two are read from the manager and not from c, so m_arrClrComboBorder must be filled
    // before the colours are set up. With the values of the themes above, 2011 becomes RGB(212,
    // 214, 217) and 2012 RGB(228, 231, 235).
    map.Color({2011}, pm.m_arrClrComboBorder[0]);
    map.Color({2012}, pm.m_arrClrComboBorder[3]);
    map.Color({3000}, c.clr3000);
    map.Color({3001}, c.clr3001);
    map.Color({1015, 1016, 1018, 1019}, RGB(57, 60, 63));
    map.Color({1017}, RGB(141, 141, 141));
}

} // namespace

// ---------------------------------------------------------------------------
// The four themes.

CExtPaintManagerOffice2010_R1::CExtPaintManagerOffice2010_R1()
{
    // Built when the first manager of this class is constructed, then shared by later ones; it is
    // const, so no instance can change it for another.
    static const Office2010Skins s_skins = Release1Skins2010();
    // Called from this constructor and not from the base one: by now the object is a
    // CExtPaintManagerOffice2010_R1, so virtual calls made during the steps reach this class's
    // overrides, such as SetupThemeColors. From the base constructor they would not.
    ConstructOffice2010(s_skins);
}

// Nothing to release here, as the class adds no data; the base destructor takes care of the MDI
// button glyphs.
CExtPaintManagerOffice2010_R1::~CExtPaintManagerOffice2010_R1() = default;

UINT CExtPaintManagerOffice2010_R1::GetThemeNameResourceId() const
{
    // The id of a string resource, not the text itself.
    return IDS_EXT_PM_OFFICE2010_R1;
}

void CExtPaintManagerOffice2010_R1::SetupThemeColors()
{
    // Named with its class so that the call is not virtual; an unqualified call would come back to
    // this function without end. It runs first because the Office 2010 colours are laid over its
    // scheme.
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2010Colors(*this, kRelease1Colors);
}

CExtPaintManagerOffice2010_R2_Blue::CExtPaintManagerOffice2010_R2_Blue()
{
    // One shared set of values per theme class, built on first use as in Release 1.
    static const Office2010Skins s_skins = BlueSkins();
    ConstructOffice2010(s_skins);
}

CExtPaintManagerOffice2010_R2_Blue::~CExtPaintManagerOffice2010_R2_Blue() = default;

UINT CExtPaintManagerOffice2010_R2_Blue::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_BLUE;
}

void CExtPaintManagerOffice2010_R2_Blue::SetupThemeColors()
{
    // The Office 2007 scheme first, then Blue's table over it.
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2010Colors(*this, kBlueColors);
}

CExtPaintManagerOffice2010_R2_Silver::CExtPaintManagerOffice2010_R2_Silver()
{
    static const Office2010Skins s_skins = SilverSkins2010();
    ConstructOffice2010(s_skins);
}

CExtPaintManagerOffice2010_R2_Silver::~CExtPaintManagerOffice2010_R2_Silver() = default;

UINT CExtPaintManagerOffice2010_R2_Silver::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_SILVER;
}

void CExtPaintManagerOffice2010_R2_Silver::SetupThemeColors()
{
    // The same two steps with Silver's table; their order matters here too.
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2010Colors(*this, kSilverColors);
}

CExtPaintManagerOffice2010_R2_Black::CExtPaintManagerOffice2010_R2_Black()
{
    // The values cover Black's pictures and fixed colours only; text colours that depend on a
    // button's state come from the class's paint overrides.
    static const Office2010Skins s_skins = BlackSkins2010();
    ConstructOffice2010(s_skins);
}

CExtPaintManagerOffice2010_R2_Black::~CExtPaintManagerOffice2010_R2_Black() = default;

UINT CExtPaintManagerOffice2010_R2_Black::GetThemeNameResourceId() const
{
    return IDS_EXT_PM_OFFICE2010_R2_BLACK;
}

void CExtPaintManagerOffice2010_R2_Black::SetupThemeColors()
{
    // Black starts from the same Office 2007 scheme as the light themes, so an id that
    // SetupOffice2010Colors does not map keeps its value from there.
    CExtPaintManagerOffice2007_Impl::SetupThemeColors();
    SetupOffice2010Colors(*this, kBlackColors);
}
