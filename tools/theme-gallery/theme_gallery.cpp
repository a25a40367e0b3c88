/*
 * Draws gallery pages in memory and hands them on as PNG files: catalogue pages of skin images,
 * and a page of buttons and boxes per theme. For a catalogue page the group's ids are looked up
 * among the skin images, the description text of each is parsed into cell names, and each image
 * becomes a panel that is measured first and painted later. PageCanvas owns the GDI objects and
 * the pixel memory; GalleryPage copies the finished pixels out of it, so a page outlives its
 * canvas. BeginPage must come before drawing and EndPage after it, since GetPixel and SavePng read
 * that copy.
 */
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"
#include "tools/png/png_writer.h"

#include <deque>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace theme_gallery {

// Makes the pair of an id and its own spelling. The # operator takes the argument unexpanded, so
// the page shows the IDB_ name even where the id is itself a macro for a number.
#define GALLERY_IMAGE(id) \
    {                     \
        id, #id           \
    }

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid; Panel keeps such pointers while a page is drawn. An id added here
// also needs an entry in g_arrSkinImages, otherwise Draw gives it no panel and lists it as failed.
const std::vector<GalleryGroup>& GalleryGroups()
{
    // An entry holds the file name without folder or extension, the title for the page's heading,
    // and the images in the order their panels appear. File names have to differ from each other
    // and from those main gives its other pages, or one PNG replaces another.
    static const std::vector<GalleryGroup> s_groups = {
        {"frame",
         "Window frame and dock site",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_FRAME_ACTIVE), GALLERY_IMAGE(IDB_EXT_2007_LB_FRAME_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_DOCK_SITE)}},
        {"caption_buttons",
         "Caption buttons and their glyphs",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_NC_BUTTON_HOVER), GALLERY_IMAGE(IDB_EXT_2007_LB_NC_BUTTON_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_LB_NC_GLYPH_CLOSE), GALLERY_IMAGE(IDB_EXT_2007_LB_NC_GLYPH_MAXIMIZE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_NC_GLYPH_MINIMIZE), GALLERY_IMAGE(IDB_EXT_2007_LB_NC_GLYPH_RESTORE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_NC_GLYPH_HELP)}},
        {"quick_access",
         "Quick access bar and file button",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_CAPTION_CORNER), GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_EXPAND),
          GALLERY_IMAGE(IDB_EXT_2007_LB_QATB_BELOW), GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_FILE_BUTTON)}},
        {"status_bar",
         "Status bar, zoom slider and progress",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_STATUS_BAR), GALLERY_IMAGE(IDB_EXT_2007_LB_STATUS_BAR_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_LB_STATUS_BAR_SEPARATOR), GALLERY_IMAGE(IDB_EXT_2007_LB_SIZE_GRIPPER),
          GALLERY_IMAGE(IDB_EXT_2007_LB_ZOOM_THUMB), GALLERY_IMAGE(IDB_EXT_2007_LB_ZOOM_OUT),
          GALLERY_IMAGE(IDB_EXT_2007_LB_ZOOM_IN), GALLERY_IMAGE(IDB_EXT_2007_PROGRESS_H),
          GALLERY_IMAGE(IDB_EXT_2007_PROGRESS_BORDER_H)}},
        {"tabs",
         "Tabs",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_TAB_ITEM), GALLERY_IMAGE(IDB_EXT_2007_LB_TAB_ITEM_ALT),
          GALLERY_IMAGE(IDB_EXT_2007_LB_TAB_AREA), GALLERY_IMAGE(IDB_EXT_2007_LB_TAB_AREA_LINE),
          GALLERY_IMAGE(IDB_EXT_TAB_CLOSE_GLYPH)}},
        {"check_radio",
         "Check boxes and radio buttons",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_CHECK_BOX), GALLERY_IMAGE(IDB_EXT_2007_LB_RADIO_BUTTON)}},
        {"menus",
         "Menu items, marks and resize bands",
         {GALLERY_IMAGE(IDB_EXT_2007_MENU_ITEM_SMALL), GALLERY_IMAGE(IDB_EXT_2007_MENU_ITEM_SMALL_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_MENU_ITEM_LARGE), GALLERY_IMAGE(IDB_EXT_2007_MENU_ITEM_LARGE_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_MENU_SUB_ARROW), GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_CHECK_MARK),
          GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_CHECK_BKGND), GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_RESIZE_AREA), GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_RESIZE_AREA_SMALL),
          GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_RESIZE_CORNER), GALLERY_IMAGE(IDB_EXT_2007_LB_MENU_RESIZE_DOTS)}},
        {"popups",
         "Popup frames, popup buttons and tips",
         {GALLERY_IMAGE(IDB_EXT_2007_POPUP_MENU_BORDER), GALLERY_IMAGE(IDB_EXT_2007_LB_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_POPUP_MENU_BUTTON), GALLERY_IMAGE(IDB_EXT_2007_LB_POPUP_MENU_BUTTON_ALT),
          GALLERY_IMAGE(IDB_EXT_2007_TIP_FRAME)}},
        {"scroll_bars",
         "Scroll bars",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_BUTTONS_H), GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_BUTTONS_V),
          GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_GRIPPER_H), GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_GRIPPER_V),
          GALLERY_IMAGE(IDB_EXT_2007_SCROLL_GLYPH_UP), GALLERY_IMAGE(IDB_EXT_2007_SCROLL_GLYPH_UP_DISABLED),
          GALLERY_IMAGE(IDB_EXT_2007_SCROLL_GLYPH_DOWN), GALLERY_IMAGE(IDB_EXT_2007_SCROLL_GLYPH_DOWN_DISABLED),
          GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_TRACK), GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_TRACK_2), GALLERY_IMAGE(IDB_EXT_2007_LB_SCROLL_PAGE_PRESSED_2)}},
        {"push_buttons",
         "Push buttons, combo and text-field buttons",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_PUSH_BUTTON), GALLERY_IMAGE(IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_MAIN),
          GALLERY_IMAGE(IDB_EXT_2007_LB_PUSH_BUTTON_SPLIT_ARROW), GALLERY_IMAGE(IDB_EXT_2007_LB_COMBO_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_LB_TEXT_FIELD_BUTTON), GALLERY_IMAGE(IDB_EXT_2007_LB_DROP_DOWN_ARROW)}},
        {"spin",
         "Spin buttons",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_SPIN_BUTTON_UP), GALLERY_IMAGE(IDB_EXT_2007_LB_SPIN_BUTTON_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_LB_SPIN_ARROW_UP), GALLERY_IMAGE(IDB_EXT_2007_LB_SPIN_ARROW_DOWN)}},
        {"ribbon_buttons",
         "Ribbon buttons, split-button dividers and tool groups",
         {GALLERY_IMAGE(IDB_EXT_2007_RIBBON_BUTTON), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_BUTTON_DROP_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_LARGE_BUTTON), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_LARGE_SPLIT_TOP),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_LARGE_SPLIT_BOTTOM), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_DIVIDER_H),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_DIVIDER_H_PUSHED), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_DIVIDER_V),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_DIVIDER_V_PUSHED), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_TOOL_GROUP_SINGLE),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_TOOL_GROUP_FIRST), GALLERY_IMAGE(IDB_EXT_2007_RIBBON_TOOL_GROUP_MIDDLE),
          GALLERY_IMAGE(IDB_EXT_2007_RIBBON_TOOL_GROUP_LAST)}},
        {"ribbon_groups",
         "Ribbon page, groups, launcher, separators and in-ribbon gallery",
         {GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP), GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_CAPTION_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_NORMAL),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_OPEN),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_GROUP_COLLAPSED_ICON), GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_LAUNCHER),
          GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_SEPARATOR_H), GALLERY_IMAGE(IDB_EXT_2007_LB_RIBBON_SEPARATOR_V),
          GALLERY_IMAGE(IDB_EXT_2007_LB_GALLERY_SCROLL_UP), GALLERY_IMAGE(IDB_EXT_2007_LB_GALLERY_SCROLL_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_LB_GALLERY_MORE)}},
        {"dock_markers",
         "Dock markers (2010 style)",
         {GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_CENTRE_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_CENTRE_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_COMPASS_RIGHT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2010_OUTER_RIGHT_HOVER)}},
        {"control_button_glyphs",
         "Glyphs of the in-cell filter buttons",
         {GALLERY_IMAGE(IDB_EXT_CONTROL_BUTTON_FILTER), GALLERY_IMAGE(IDB_EXT_CONTROL_BUTTON_CLEAR_FILTER)}},
        {"studio2008_selections",
         "Studio 2008 menu selections",
         {GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_BLUE), GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_OLIVE),
          GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_ROYALE), GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_SILVER),
          GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_AERO), GALLERY_IMAGE(IDB_EXT_STUDIO2008_SELECTION_CLASSIC)}},
        {"native_ribbon",
         "Native theme: ribbon page, groups, tabs, launchers, file button, separators and buttons",
         {GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_PAGE),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_ICON_FRAME),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_MENU),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_GROUP_COLLAPSED_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_TAB_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_TAB_SELECTED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_TAB_MENU_OPEN),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_TAB_SELECTED_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_TAB_ROW_GLASS),
          GALLERY_IMAGE(IDB_EXT_NATIVE_DROP_DOWN_ARROW),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LAUNCHER_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LAUNCHER_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LAUNCHER_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LAUNCHER_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_FILE_BUTTON_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_FILE_BUTTON_TRACKED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_FILE_BUTTON_PRESSED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_SEPARATOR_H),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_SEPARATOR_V),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_BUTTON_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_BUTTON_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_BUTTON_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_SPLIT_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_SPLIT_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_UPPER_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_LOWER_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_UPPER_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_RIBBON_LARGE_SPLIT_LOWER_PUSHED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_ALONE_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_ALONE_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_ALONE_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_ALONE_PRESSED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_FIRST_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_FIRST_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_FIRST_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_FIRST_PRESSED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_MIDDLE_PRESSED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_LAST_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_LAST_NORMAL),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_LAST_HOVER),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TOOL_GROUP_LAST_PRESSED)}},
        {"native_fields_gallery_menu",
         "Native theme: ribbon text fields, in-ribbon gallery and application-menu frame",
         {GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_ARROW), GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_DISABLED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_NORMAL), GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_HOT),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_TRACKED),
          GALLERY_IMAGE(IDB_EXT_NATIVE_TEXT_FIELD_BUTTON_PRESSED), GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_SCROLL_DOWN),
          GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_MORE), GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_SCROLL_UP),
          GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_UP_DISABLED), GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_UP),
          GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_DOWN_DISABLED), GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_DOWN),
          GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_MORE_DISABLED), GALLERY_IMAGE(IDB_EXT_NATIVE_GALLERY_GLYPH_MORE),
          GALLERY_IMAGE(IDB_EXT_NATIVE_APP_MENU_FRAME), GALLERY_IMAGE(IDB_EXT_2010_RIBBON_LARGE_BUTTON)}},
        {"dock_markers_classic",
         "Dock markers (classic style)",
         {GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_COMPASS), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_CENTRE),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_TOP), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_BOTTOM),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_LEFT), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_RIGHT),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_OUTER_TOP), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_OUTER_BOTTOM),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_OUTER_LEFT),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_CLASSIC_OUTER_RIGHT)}},
        {"office2007_release1_skins",
         "Office 2007 Release 1 skins",
         {GALLERY_IMAGE(IDB_EXT_2007_R1_NC_GLYPH_CLOSE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_GLYPH_MAXIMIZE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_GLYPH_MINIMIZE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_GLYPH_RESTORE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_BUTTON_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_BUTTON_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_CHECK_MARK),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_CHECK_BKGND),
          GALLERY_IMAGE(IDB_EXT_2007_R1_COMBO_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GRIPPER_H),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GRIPPER_V),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_BUTTONS_H),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_BUTTONS_V),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN_DISABLED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GLYPH_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GLYPH_UP_DISABLED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_GLYPH_UP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_TRACK),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_PAGE_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_TRACK_2),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SCROLL_PAGE_PRESSED_2),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RADIO_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_PUSH_BUTTON_SPLIT_MAIN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_PUSH_BUTTON_SPLIT_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_PUSH_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_SEPARATOR_H),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_SEPARATOR_V),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_SINGLE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_FIRST),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_MIDDLE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_TOOL_GROUP_LAST),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_BUTTON_DROP_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_LARGE_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_TOP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_LARGE_SPLIT_BOTTOM),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_DIVIDER_H),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_DIVIDER_H_PUSHED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_DIVIDER_V),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_DIVIDER_V_PUSHED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_DROP_DOWN_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_POPUP_MENU_BORDER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_QATB_EXPAND),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_LAUNCHER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SIZE_GRIPPER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_ZOOM_THUMB),
          GALLERY_IMAGE(IDB_EXT_2007_R1_ZOOM_IN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_ZOOM_OUT),
          GALLERY_IMAGE(IDB_EXT_2007_R1_CHECK_BOX),
          GALLERY_IMAGE(IDB_EXT_2007_R1_GALLERY_SCROLL_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_GALLERY_MORE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_GALLERY_SCROLL_UP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MDI_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_TAB_ROW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_DOCK_SITE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_FRAME_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_FRAME_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_NORMAL),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP_COLLAPSED_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP_CAPTION_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_R1_RIBBON_GROUP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_QATB_BELOW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_R1_POPUP_MENU_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_STATUS_BAR_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_R1_STATUS_BAR),
          GALLERY_IMAGE(IDB_EXT_2007_R1_STATUS_BAR_SEPARATOR),
          GALLERY_IMAGE(IDB_EXT_2007_R1_TAB_ITEM),
          GALLERY_IMAGE(IDB_EXT_2007_R1_TAB_AREA_LINE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SPIN_ARROW_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SPIN_ARROW_UP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SPIN_BUTTON_UP),
          GALLERY_IMAGE(IDB_EXT_2007_R1_SPIN_BUTTON_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_R1_TEXT_FIELD_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_ITEM_LARGE),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_ITEM_LARGE_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_ITEM_SMALL),
          GALLERY_IMAGE(IDB_EXT_2007_R1_MENU_ITEM_SMALL_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_R1_NC_GLYPH_HELP)}},
        {"office2007_obsidian_skins",
         "Office 2007 Obsidian skins (with the images Obsidian and Silver share)",
         {GALLERY_IMAGE(IDB_EXT_2007_OB_NC_GLYPH_CLOSE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_GLYPH_MAXIMIZE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_GLYPH_MINIMIZE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_GLYPH_RESTORE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_BUTTON_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_BUTTON_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_OS_COMBO_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_OS_SCROLL_BUTTONS_H),
          GALLERY_IMAGE(IDB_EXT_2007_OS_SCROLL_BUTTONS_V),
          GALLERY_IMAGE(IDB_EXT_2007_OS_SCROLL_TRACK),
          GALLERY_IMAGE(IDB_EXT_2007_OS_SCROLL_PAGE_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SCROLL_TRACK_2),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SCROLL_PAGE_PRESSED_2),
          GALLERY_IMAGE(IDB_EXT_2007_OS_PUSH_BUTTON_SPLIT_MAIN),
          GALLERY_IMAGE(IDB_EXT_2007_OS_PUSH_BUTTON_SPLIT_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_OS_PUSH_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_SEPARATOR_H),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_SEPARATOR_V),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_SINGLE),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_FIRST),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_MIDDLE),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_TOOL_GROUP_LAST),
          GALLERY_IMAGE(IDB_EXT_2007_OS_DROP_DOWN_ARROW),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_GROUP_COLLAPSED_ICON),
          GALLERY_IMAGE(IDB_EXT_2007_OS_QATB_CAPTION_CORNER),
          GALLERY_IMAGE(IDB_EXT_2007_OS_QATB_EXPAND),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_LAUNCHER),
          GALLERY_IMAGE(IDB_EXT_2007_OS_SIZE_GRIPPER),
          GALLERY_IMAGE(IDB_EXT_2007_OS_ZOOM_THUMB),
          GALLERY_IMAGE(IDB_EXT_2007_OS_ZOOM_IN),
          GALLERY_IMAGE(IDB_EXT_2007_OS_ZOOM_OUT),
          GALLERY_IMAGE(IDB_EXT_2007_OS_CHECK_BOX),
          GALLERY_IMAGE(IDB_EXT_2007_OS_MENU_RESIZE_AREA),
          GALLERY_IMAGE(IDB_EXT_2007_OS_MENU_RESIZE_AREA_SMALL),
          GALLERY_IMAGE(IDB_EXT_2007_OS_MENU_RESIZE_CORNER),
          GALLERY_IMAGE(IDB_EXT_2007_OS_MENU_RESIZE_DOTS),
          GALLERY_IMAGE(IDB_EXT_2007_OS_GALLERY_SCROLL_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_OS_GALLERY_MORE),
          GALLERY_IMAGE(IDB_EXT_2007_OS_GALLERY_SCROLL_UP),
          GALLERY_IMAGE(IDB_EXT_2007_OS_MENU_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_OS_RIBBON_FILE_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_OB_DOCK_SITE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_FRAME_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_FRAME_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_NORMAL),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP_COLLAPSED_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP_CAPTION_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_OB_RIBBON_GROUP),
          GALLERY_IMAGE(IDB_EXT_2007_OB_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_QATB_BELOW),
          GALLERY_IMAGE(IDB_EXT_2007_OB_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_OS_POPUP_MENU_BUTTON_ALT),
          GALLERY_IMAGE(IDB_EXT_2007_OB_STATUS_BAR_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_OB_STATUS_BAR),
          GALLERY_IMAGE(IDB_EXT_2007_OB_STATUS_BAR_SEPARATOR),
          GALLERY_IMAGE(IDB_EXT_2007_OB_TAB_ITEM),
          GALLERY_IMAGE(IDB_EXT_2007_OB_TAB_ITEM_ALT),
          GALLERY_IMAGE(IDB_EXT_2007_OB_TAB_AREA),
          GALLERY_IMAGE(IDB_EXT_2007_OB_TAB_AREA_LINE),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SPIN_ARROW_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SPIN_ARROW_UP),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SPIN_BUTTON_UP),
          GALLERY_IMAGE(IDB_EXT_2007_OB_SPIN_BUTTON_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_OB_TEXT_FIELD_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_OB_NC_GLYPH_HELP)}},
        {"office2007_silver_skins",
         "Office 2007 Silver skins",
         {GALLERY_IMAGE(IDB_EXT_2007_SV_DOCK_SITE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_FRAME_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_FRAME_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_NORMAL),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP_COLLAPSED_PRESSED),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP_CAPTION_HOVER),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP_CAPTION),
          GALLERY_IMAGE(IDB_EXT_2007_SV_RIBBON_GROUP),
          GALLERY_IMAGE(IDB_EXT_2007_SV_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_QATB_BELOW),
          GALLERY_IMAGE(IDB_EXT_2007_SV_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_SV_STATUS_BAR_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_SV_STATUS_BAR),
          GALLERY_IMAGE(IDB_EXT_2007_SV_STATUS_BAR_SEPARATOR),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SCROLL_TRACK_2),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SCROLL_PAGE_PRESSED_2),
          GALLERY_IMAGE(IDB_EXT_2007_SV_TAB_ITEM),
          GALLERY_IMAGE(IDB_EXT_2007_SV_TAB_ITEM_ALT),
          GALLERY_IMAGE(IDB_EXT_2007_SV_TAB_AREA),
          GALLERY_IMAGE(IDB_EXT_2007_SV_TAB_AREA_LINE),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SPIN_ARROW_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SPIN_ARROW_UP),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SPIN_BUTTON_UP),
          GALLERY_IMAGE(IDB_EXT_2007_SV_SPIN_BUTTON_DOWN),
          GALLERY_IMAGE(IDB_EXT_2007_SV_TEXT_FIELD_BUTTON)}},
        {"office2007_release3_skins",
         "Office 2007 Release 3 skins (Luna-Blue, Obsidian, Silver)",
         {GALLERY_IMAGE(IDB_EXT_2007_R3_LB_RIBBON_FILE_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_RIBBON_FILE_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_RIBBON_FILE_BUTTON),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT_ACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT_INACTIVE),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_POPUP_MENU_FRAME),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_LEFT),
          GALLERY_IMAGE(IDB_EXT_2007_R3_LB_QATB_CAPTION_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_LEFT),
          GALLERY_IMAGE(IDB_EXT_2007_R3_OB_QATB_CAPTION_RIGHT),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_LEFT),
          GALLERY_IMAGE(IDB_EXT_2007_R3_SV_QATB_CAPTION_RIGHT)}},
        {"dock_markers_first_look",
         "Dock markers (the first classic look)",
         {GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_BOTTOM), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_LEFT),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_RIGHT), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_CENTRE),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_TOP), GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_PLAIN_COMPASS)}},
        {"dock_markers_2008_xp",
         "Dock markers (2008 style for Windows XP)",
         {GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_CENTRE_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_CENTRE_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_COMPASS_RIGHT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_XP_OUTER_RIGHT_HOVER)}},
        {"dock_markers_2008_vista",
         "Dock markers (2008 style for Windows Vista)",
         {GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_CENTRE_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_CENTRE_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_COMPASS_RIGHT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_TOP_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_TOP_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_BOTTOM_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_BOTTOM_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_LEFT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_LEFT_HOVER),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_RIGHT_NORMAL),
          GALLERY_IMAGE(IDB_EXT_DOCK_MARKER_2008_VISTA_OUTER_RIGHT_HOVER)}},
    };
    return s_groups;
}

#undef GALLERY_IMAGE

// Searches the catalogue from the front and answers the first entry with this id, or null when
// there is none; Draw depends on the null to report an unknown id. The pointer leads into
// g_arrSkinImages and is not to be freed.
const SkinImageInfo* FindSkinImage(unsigned nId)
{
    for (const SkinImageInfo& info : g_arrSkinImages)
        if (info.nId == nId)
            return &info;
    return nullptr;
}

// ---- cells and their names -------------------------------------------------

namespace {

// The items of a list separated by ", " outside parentheses.
std::vector<std::string> SplitList(const std::string& strList)
{
    // The item being collected moves to the list when a separator is met. "normal, hover (a, b),
    // pressed" gives the three items "normal", "hover (a, b)" and "pressed".
    std::vector<std::string> items;
    std::string strItem;
    // The number of parentheses open at the current character. It does not go below zero, so a
    // stray ")" cannot hide the separators that follow it.
    int nDepth = 0;
    for (size_t i = 0; i < strList.size(); ++i)
    {
        const char c = strList[i];
        if (c == '(')
            ++nDepth;
        else if (c == ')' && nDepth > 0)
            --nDepth;
        // A comma counts only with a space after it, so "1,1" stays in one piece. The length test
        // keeps the look at the next character inside the string.
        if (nDepth == 0 && c == ',' && i + 1 < strList.size() && strList[i + 1] == ' ')
        {
            items.push_back(strItem);
            strItem.clear();
            // Steps over the space, and the loop's own ++i then moves to the first character of
            // the next item. Without it, items after the first would begin with a space.
            ++i;
            continue;
        }
        strItem += c;
    }
    // The last item has no separator after it and is added here. An empty text gives an empty
    // list, and a ", " at the very end adds no empty item.
    if (!strItem.empty())
        items.push_back(strItem);
    return items;
}

// The list after the last ": " outside parentheses; "" when there is none.
std::string CellList(const std::string& strWhat)
{
    // Overwritten at each match, so the last one wins: "Tabs: states: normal, hover" leaves the
    // position of "normal".
    size_t nAfter = std::string::npos;
    int nDepth = 0;
    // Stops one character early because the body looks at i + 1. A ": " at the very end sets
    // nAfter to the length of the text, which gives an empty list, the same answer as for no colon
    // at all.
    for (size_t i = 0; i + 1 < strWhat.size(); ++i)
    {
        if (strWhat[i] == '(')
            ++nDepth;
        else if (strWhat[i] == ')' && nDepth > 0)
            --nDepth;
        else if (nDepth == 0 && strWhat[i] == ':' && strWhat[i + 1] == ' ')
            nAfter = i + 2;
    }
    return nAfter == std::string::npos ? std::string() : strWhat.substr(nAfter);
}

// Takes the cell names out of an image's description. The list may be written out, may be borrowed
// from another image through "cells as the ...", or may be two lists joined by "; each ". The
// result is empty when nothing of the kind is found. nDepth counts the borrowings followed so far
// and starts at 0.
std::vector<std::string> CellNames(const SkinImageInfo& info, int nDepth)
{
    const std::string strList = CellList(info.pszWhat);
    static const char kAs[] = "cells as the ";
    if (strList.empty())
    {
        // "..., cells as the push button" has no colon of its own.
        const std::string strWhat = info.pszWhat;
        // The first occurrence is taken. The text after it is the name of the other image, and the
        // colon added to it makes the search match a complete name and not merely the beginning of
        // a longer one.
        const size_t nAs = strWhat.find(kAs);
        // References are followed at depths 0, 1 and 2, three steps at most. Two descriptions that
        // refer to each other therefore come to an end instead of recursing forever.
        if (nAs == std::string::npos || nDepth > 2)
            return {};
        // sizeof counts the terminating zero, so sizeof kAs - 1 is the 13 characters of "cells as
        // the ". For "..., cells as the push button" the text searched for is "push button:".
        const std::string strOther = strWhat.substr(nAs + sizeof kAs - 1) + ":";
        // The other description has to begin with the text, in the same upper and lower case. The
        // entry itself is passed over, and the first match in catalogue order supplies the names.
        for (const SkinImageInfo& other : g_arrSkinImages)
            if (&other != &info && std::strncmp(other.pszWhat, strOther.c_str(), strOther.size()) == 0)
                return CellNames(other, nDepth + 1);
        return {};
    }
    // The same borrowing, but written after a colon: "Combo button: cells as the push button" has
    // the list "cells as the push button". Here the phrase must stand at the start of the list.
    if (strList.compare(0, sizeof kAs - 1, kAs) == 0 && nDepth <= 2)
    {
        const std::string strOther = strList.substr(sizeof kAs - 1) + ":";
        for (const SkinImageInfo& other : g_arrSkinImages)
            if (&other != &info && std::strncmp(other.pszWhat, strOther.c_str(), strOther.size()) == 0)
                return CellNames(other, nDepth + 1);
        return {};
    }
    // The words "; each " mark a two-level list. A list without them is complete as it stands.
    const size_t nEach = strList.find("; each ");
    if (nEach == std::string::npos)
        return SplitList(strList);
    // The 7 is the length of "; each ". The outer names change slowest: "normal, hover; each left,
    // right" gives "normal left", "normal right", "hover left", "hover right". SkinCells hands the
    // names out by position, so this order has to be the order of the cells in the image.
    std::vector<std::string> names;
    for (const std::string& strOuter : SplitList(strList.substr(0, nEach)))
        for (const std::string& strInner : SplitList(strList.substr(nEach + 7)))
            names.push_back(strOuter + " " + strInner);
    return names;
}

} // namespace

// Decides whether an image that the catalogue counts as one cell is really a row of several. The
// description must say so, and its list of names supplies the number of cells. SkinCells and
// LayoutPanel both ask here, so the cutting and the layout agree.
bool CellsSideBySide(const SkinImageInfo& info)
{
    if (info.nCells != 1 || std::strstr(info.pszWhat, "cells side by side") == nullptr)
        return false;
    const size_t nNames = CellNames(info, 0).size();
    // The width has to divide evenly: 60 pixels with 3 names are three cells of 20, while 62 with
    // 3 names stay one cell. Testing for more than one name first also keeps the remainder from
    // being taken with zero.
    return nNames > 1 && info.nWidth % static_cast<int>(nNames) == 0;
}

// Cuts the image into source rectangles of equal size, from left to right or from top to bottom.
// At least one cell comes back, also for a catalogue count of 0; LayoutPanel and Draw read
// cells[0] without asking. The sizes come from the catalogue, which is why LoadVariants compares
// them with the loaded bitmap.
std::vector<SkinCell> SkinCells(const SkinImageInfo& info)
{
    std::vector<std::string> names = CellNames(info, 0);
    const bool bSideBySide = CellsSideBySide(info);
    // Side by side the names give the count, otherwise the catalogue does. When names and cells
    // then differ in number, the names are blanked, because it could not be told which name
    // belongs to which cell; the panel shows bare indices instead.
    const int nCells = bSideBySide ? static_cast<int>(names.size()) : std::max(info.nCells, 1);
    // A single cell's "name" would only repeat the description.
    if (static_cast<int>(names.size()) != nCells || nCells == 1)
        names.assign(nCells, std::string());
    std::vector<SkinCell> cells;
    for (int i = 0; i < nCells; ++i)
    {
        SkinCell cell;
        if (bSideBySide)
        {
            // CellsSideBySide has made sure that this division leaves no remainder, so the last
            // cell ends at the image's right edge.
            const int cx = info.nWidth / nCells;
            cell.rcSource = RECT{i * cx, 0, (i + 1) * cx, info.nHeight};
        }
        else
        {
            // Rows are cut with whole-number division: a height of 66 with 3 cells gives rows
            // 0-22, 22-44 and 44-66. A remainder would be left below the last cell.
            const int cy = info.nHeight / nCells;
            cell.rcSource = RECT{0, i * cy, info.nWidth, (i + 1) * cy};
        }
        // names has exactly nCells entries by now, either the parsed ones or blanks, so the index
        // stays in range.
        cell.strName = names[i];
        cells.push_back(cell);
    }
    return cells;
}

// Builds a string in the manner of printf. The arguments are not checked against the format, so a
// std::string has to be passed as c_str().
std::string Format(const char* pszFormat, ...)
{
    // vsnprintf is told the size of the buffer, so a longer text is cut to 511 characters and
    // still ends in a zero. The return value is a copy, which lets the buffer go out of scope.
    char buffer[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    return buffer;
}

// ---- the page --------------------------------------------------------------

namespace {

// The measures below are pixels of the finished page. LayoutPanel and Draw both compute with them,
// so a change reaches the measured and the painted layout together; a number written out in only
// one of the two would move them apart.
const int kMargin = 12;        // around the page
const int kPanelGap = 14;      // between panels
const int kPanelPadding = 8;   // inside a panel's border
// The gap also has to hold the outline of 1 pixel and the tick of 4 pixels that are drawn outside
// a cell.
const int kCellGap = 10;       // between the outlines of two cells
const int kTick = 4;           // length of a padding tick
const int kVariantGap = 20;    // between the stored and the prepared copy
const int kLabelGap = 8;       // between a cell and its label
const int kChecker = 8;        // side of a checkerboard square
const int kMinCellPixels = 48; // a cell is enlarged to at least this
// Stops tiny cells from growing without limit: a cell of 2 x 2 would need 24 times to reach 48
// pixels and gets 8 times, 16 pixels.
const int kMaxZoom = 8;
const int kMaxZoomedSide = 480; // unless that makes it longer than this
// Rows of panels and the legend wrap at this width. A single panel that needs more still gets it,
// and the page then becomes wider.
const int kMaxPageWidth = 1400;
const int kMinTextWidth = 300; // the description wraps at this width or the panel's

const COLORREF kPanelColor = RGB(246, 247, 249);
const COLORREF kPanelBorderColor = RGB(200, 204, 210);
const COLORREF kErrorColor = RGB(200, 0, 0);
// Two light tones, so that an image's own colours remain readable on top while transparent places
// show the pattern.
const COLORREF kCheckerLight = RGB(255, 255, 255);
const COLORREF kCheckerDark = RGB(208, 208, 208);

// The words for the panel's line of facts. There is no default case, so a value without a case
// ends at the "?" below.
const char* KindName(SkinImageKind eKind)
{
    switch (eKind)
    {
    case SkinImageKind::Keyed:
        return "24-bit, keyed with magenta";
    case SkinImageKind::KeyedBlack1:
        return "24-bit, keyed with RGB(1,1,1)";
    case SkinImageKind::KeyedGreen:
        return "24-bit, keyed with RGB(0,255,0)";
    case SkinImageKind::Premultiplied:
        return "32-bit, premultiplied alpha";
    case SkinImageKind::Straight:
        return "32-bit, straight alpha";
    case SkinImageKind::Plain:
        return "32-bit, alpha 0 or 255";
    case SkinImageKind::Palette:
        return "8-bit palette";
    }
    return "?";
}

// Tells which images LoadVariants shows a second time with the key colour removed. A new keyed
// kind needs a place here, in KindName and in the choice of the key colour in LoadVariants, where
// a kind not named falls to RGB(1,1,1).
bool IsKeyed(SkinImageKind eKind)
{
    return eKind == SkinImageKind::Keyed || eKind == SkinImageKind::KeyedBlack1 || eKind == SkinImageKind::KeyedGreen;
}

// At least twice and enough for kMinCellPixels, unless the cell's longer
// side would then pass kMaxZoomedSide.
int ZoomFor(int cx, int cy)
{
    // The smaller side decides the zoom; the lower limit of 1 keeps an empty cell from causing a
    // division by zero.
    const int nSmall = std::max(1, std::min(cx, cy));
    // Adding nSmall - 1 rounds the division up. A cell of 16 x 16 gives (48 + 15) / 16 = 3 and is
    // shown 48 pixels wide; one of 5 x 5 would need 10 and is held at 8; one of 60 x 60 would do
    // with 1 and is still doubled.
    int nZoom = std::min(kMaxZoom, std::max(2, (kMinCellPixels + nSmall - 1) / nSmall));
    // A cell of 300 x 20 starts with zoom 3, but 900 and 600 are both above 480, so it ends at 1.
    // The loop does not go below 1, so a cell longer than 480 pixels is shown at its real size.
    while (nZoom > 1 && std::max(cx, cy) * nZoom > kMaxZoomedSide)
        --nZoom;
    return nZoom;
}

// Measures with the font selected in hDC at that moment, so callers select the font they will draw
// with first. The size stays 0 x 0 if the call fails.
SIZE TextSize(HDC hDC, const std::string& str)
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, str.c_str(), static_cast<int>(str.size()), &size);
    return size;
}

// FillRect leaves out the right and bottom edge, so neighbouring rectangles may share a
// coordinate, and a rectangle from x to x + 1 is one pixel wide. The brush belongs to this call
// and is deleted again, as in Frame.
void Fill(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// The border is one pixel wide and lies inside rc. To outline a cell without covering its pixels,
// Draw passes a rectangle that is one pixel larger on each side.
void Frame(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FrameRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// Lays the pattern that shows through the transparent parts of an image. It starts at the corner
// of rc, so each cell has the same pattern wherever it stands on the page.
void Checkerboard(HDC hDC, const RECT& rc)
{
    // The whole area is painted light first, so only the dark squares are left to draw.
    Fill(hDC, rc, kCheckerLight);
    HBRUSH hBrush = ::CreateSolidBrush(kCheckerDark);
    // Every second row starts one square further right: with squares of 8, row 0 has dark squares
    // at 0, 16, 32 and row 1 at 8, 24, 40.
    for (int y = rc.top; y < rc.bottom; y += kChecker)
        for (int x = rc.left + (((y - rc.top) / kChecker) % 2) * kChecker; x < rc.right; x += 2 * kChecker)
        {
            // The squares at the right and bottom edge are cut off at rc; a cell 20 pixels wide
            // would otherwise get squares reaching into the gap beside it.
            const RECT rcSquare = {x, y, std::min<LONG>(x + kChecker, rc.right),
                                   std::min<LONG>(y + kChecker, rc.bottom)};
            ::FillRect(hDC, &rcSquare, hBrush);
        }
    ::DeleteObject(hBrush);
}

// Uses the font that is selected and leaves clr set as the text colour. Code that calls DrawText
// directly therefore sets its own colour beforehand. The background shows between the letters
// because PageCanvas switches the DC to transparent text.
void Text(HDC hDC, int x, int y, const std::string& str, COLORREF clr)
{
    ::SetTextColor(hDC, clr);
    ::TextOutA(hDC, x, y, str.c_str(), static_cast<int>(str.size()));
}

// One way an image is shown: the stored pixels, or the prepared copy of a
// keyed image.
struct Variant
{
    // Empty when the image has no second copy, since there is nothing to tell apart; LayoutPanel
    // then reserves no line for titles.
    std::string strTitle;
    // The unique pointer makes a Variant, and with it a Panel, movable but not copyable, hence the
    // std::move where they are added to their vectors.
    std::unique_ptr<CExtBitmap> pBitmap;
    // Draw copies it into the record of each placed cell, which keeps the two pictures of the same
    // cell apart.
    bool bPrepared = false;
};

// One image's panel, laid out relative to its top left corner.
struct Panel
{
    // Points into the group given to Draw, and pInfo into the catalogue. Neither is owned, and
    // both outlive the panels.
    const GalleryImage* pImage = nullptr;
    const SkinImageInfo* pInfo = nullptr;
    // The stored image comes first and a prepared copy after it. Empty when strError is set.
    std::vector<Variant> variants;
    std::vector<SkinCell> cells;
    // One label for each cell, with the same index; filled only for a panel without an error.
    std::vector<std::string> labels;
    bool bSideBySide = false;
    int nZoom = 1;
    // strError decides what the body holds: when it is not empty, that one line takes the place of
    // variants and cells.
    std::string strTitle, strFacts, strWhat, strError;
    // The width at which the description is wrapped. Draw has to use the same value, or the text
    // would break differently from the height measured for it.
    int nTextWidth = 0;
    int nWhatHeight = 0;
    int nBodyTop = 0;     // where the variants' titles start
    int nCellsTop = 0;    // where the first cell starts
    // Only one of the two steps is set and the other stays 0, so Draw can add both for each cell
    // without asking about the direction.
    int nCellStepX = 0;   // from one cell to the next (side by side)
    int nCellStepY = 0;   // from one cell to the next (rows)
    int nVariantStep = 0; // from one variant to the next
    // The outer size with border and padding, which is what Draw packs into rows.
    int cx = 0, cy = 0;
};

// Loads one image from the module's resources and prepares the copies to be shown. On failure it
// sets strError and leaves variants empty, so strError has to be tested before variants is read.
// LayoutPanel depends on this having run before it.
void LoadVariants(Panel& panel, HMODULE hModule)
{
    const SkinImageInfo& info = *panel.pInfo;
    std::unique_ptr<CExtBitmap> pStored(new CExtBitmap);
    // 32-bit images are loaded as the theme loads them: with their alpha.
    const bool b32 = info.nBitsPerPixel == 32;
    if (!pStored->LoadBitmapResource(MAKEINTRESOURCEA(info.nId), RT_BITMAP, hModule, b32))
    {
        panel.strError = "the image could not be loaded";
        return;
    }
    // The cells are cut by the catalogue's width and height. A bitmap of another size would be
    // shown with shifted cells, so it is refused, and the panel names the real size.
    const CSize size = pStored->GetSize();
    if (size.cx != info.nWidth || size.cy != info.nHeight)
    {
        panel.strError = Format("the image is %d x %d, not the catalogue's size", size.cx, size.cy);
        return;
    }
    // The flag is set before any drawing and tells the bitmap class that the colours have already
    // been multiplied by alpha. Images with straight alpha go without it.
    if (info.eKind == SkinImageKind::Premultiplied)
        pStored->SetImageFlags(pStored->GetImageFlags() | CExtBitmap::FLAG_PREMULTIPLIED);
    std::unique_ptr<CExtBitmap> pPrepared;
    if (IsKeyed(info.eKind))
    {
        pPrepared.reset(new CExtBitmap);
        // This choice has to agree with IsKeyed: RGB(1, 1, 1) is what remains after the other two
        // kinds have been ruled out.
        const COLORREF clrKey = info.eKind == SkinImageKind::Keyed        ? RGB(255, 0, 255)
                                : info.eKind == SkinImageKind::KeyedGreen ? RGB(0, 255, 0)
                                                                          : RGB(1, 1, 1);
        const RECT rcAll = {0, 0, info.nWidth, info.nHeight};
        // The work is done on a copy, so the stored picture keeps its key colour. The copy gets 32
        // bits before the key colour is remapped, because transparency needs an alpha channel. If
        // a step fails, the copy is dropped and the image is shown as stored, without an error.
        if (!pPrepared->AssignFrom(*pStored) || !pPrepared->ConvertTo32Bpp() ||
            !pPrepared->RemapKeyColorsInRect(rcAll, 255, clrKey))
            pPrepared.reset();
    }
    Variant stored;
    // pPrepared is read here for the title, so this has to come before it is moved into the second
    // variant.
    stored.strTitle = pPrepared ? "as stored" : "";
    // Ownership passes to the variant and pStored is null from here on.
    stored.pBitmap = std::move(pStored);
    panel.variants.push_back(std::move(stored));
    if (pPrepared)
    {
        Variant prepared;
        prepared.strTitle = "key colour made transparent";
        prepared.pBitmap = std::move(pPrepared);
        // The prepared copy is the last variant, and therefore the one that carries the cell
        // labels in Draw.
        prepared.bPrepared = true;
        panel.variants.push_back(std::move(prepared));
    }
}

// Computes sizes and offsets without painting anything. The offsets count from the panel's own
// corner, as its place on the page is not known yet. canvas serves only for measuring text, so it
// must have the same fonts as the page; the normal font is selected on return. Draw repeats the
// same steps with these numbers, so a change in spacing has to be made in both.
void LayoutPanel(Panel& panel, PageCanvas& canvas, int nLineHeight)
{
    const HDC hDC = canvas.Hdc();
    const SkinImageInfo& info = *panel.pInfo;
    panel.strTitle = Format("%u  %s", info.nId, panel.pImage->pszName);
    panel.strWhat = info.pszWhat;
    // The cells are worked out from the catalogue alone, so they exist also for an image that
    // could not be loaded, and the line of facts can still be written.
    panel.cells = SkinCells(info);
    panel.bSideBySide = CellsSideBySide(info);
    const int nCells = static_cast<int>(panel.cells.size());
    // The cells of an image are equal in size, so the first one stands for them in the zoom and in
    // the layout.
    const int cxCell = panel.cells[0].rcSource.right - panel.cells[0].rcSource.left;
    const int cyCell = panel.cells[0].rcSource.bottom - panel.cells[0].rcSource.top;
    panel.nZoom = ZoomFor(cxCell, cyCell);
    panel.strFacts = Format("%d x %d, %d cell%s of %d x %d, %s, padding %d,%d,%d,%d; shown x%d", info.nWidth,
                            info.nHeight, nCells, nCells == 1 ? "" : "s", cxCell, cyCell, KindName(info.eKind),
                            info.nPadding[0], info.nPadding[1], info.nPadding[2], info.nPadding[3], panel.nZoom);

    // The title is measured in bold because Draw paints it in bold; with the normal font the panel
    // could come out too narrow.
    canvas.SelectFont(PageCanvas::Font::Bold);
    int nTextWidth = TextSize(hDC, panel.strTitle).cx;
    canvas.SelectFont(PageCanvas::Font::Normal);
    nTextWidth = std::max<int>(nTextWidth, TextSize(hDC, panel.strFacts).cx);

    // The body: the variants with their cells and the labels.
    int cxBody = 0, cyBody = 0;
    // variants[0] is read in this block, so it must be skipped after a failed load.
    if (panel.strError.empty())
    {
        const int cxZoomed = cxCell * panel.nZoom, cyZoomed = cyCell * panel.nZoom;
        int cxLabel = 0;
        for (int i = 0; i < nCells; ++i)
        {
            // A label is the index and, where known, the name after two spaces: "0  normal". The
            // widest label goes into the layout.
            std::string strLabel = Format("%d", i);
            if (!panel.cells[i].strName.empty())
                strLabel += "  " + panel.cells[i].strName;
            cxLabel = std::max<int>(cxLabel, TextSize(hDC, strLabel).cx);
            panel.labels.push_back(strLabel);
        }
        const int nVariants = static_cast<int>(panel.variants.size());
        // Both variants of a keyed image have titles and a lone variant has none, so looking at
        // the first is enough.
        const int nTitles = panel.variants[0].strTitle.empty() ? 0 : nLineHeight + 4;
        int cxTitles = 0;
        for (const Variant& variant : panel.variants)
            cxTitles = std::max<int>(cxTitles, TextSize(hDC, variant.strTitle).cx);
        // With a line height of 13 the cells start 13 + 4 + 10 = 27 pixels below the variant's
        // top, and 10 below it when there are no titles. The 10 leave room for the ticks above the
        // first cell.
        panel.nCellsTop = nTitles + kCellGap;
        if (panel.bSideBySide)
        {
            // Variants one under the other, the labels under the last one.
            panel.nCellStepX = std::max(cxZoomed, cxLabel) + kCellGap;
            // A variant takes its title, the gap, the cells and 4 pixels of space. The labels are
            // not part of the step, since they appear once, under the last variant.
            panel.nVariantStep = panel.nCellsTop + cyZoomed + 4;
            // Whichever is wider counts, the row of cells or the title above it. Three cells with
            // a step of 58 need 10 + 174 = 184 pixels.
            cxBody = std::max(kCellGap + nCells * panel.nCellStepX, cxTitles + kCellGap);
            // Draw puts the labels 8 pixels under the last row of cells, and this height is enough
            // to hold them.
            cyBody = nVariants * panel.nVariantStep + kLabelGap + nLineHeight;
        }
        else
        {
            // Variants side by side, the labels right of the last one.
            panel.nCellStepY = cyZoomed + kCellGap;
            // The title stands above its variant, so a narrow image is given the title's width;
            // otherwise "as stored" could run into the next title.
            panel.nVariantStep = std::max(cxZoomed, cxTitles) + kVariantGap;
            // The gap after the last variant is taken off again, because the labels follow there.
            // One variant 48 pixels wide with labels of 60 gives 10 + 68 - 20 + 8 + 60 = 126.
            cxBody = kCellGap + nVariants * panel.nVariantStep - kVariantGap + kLabelGap + cxLabel;
            cyBody = panel.nCellsTop + nCells * panel.nCellStepY;
        }
    }
    // The description may use the full width of the body, which keeps it to fewer lines above a
    // wide image.
    nTextWidth = std::max(nTextWidth, cxBody);
    const int cxWhat = std::max(nTextWidth, kMinTextWidth);
    // DT_CALCRECT draws nothing and only sets the rectangle: the width is given and the bottom
    // edge comes back as the height. DT_NOPREFIX keeps an "&" in the text from becoming an
    // underline.
    RECT rcWhat = {0, 0, cxWhat, 0};
    ::DrawTextA(hDC, panel.strWhat.c_str(), -1, &rcWhat, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    panel.nWhatHeight = rcWhat.bottom;
    // A single word wider than the limit makes DrawText widen the rectangle, and that larger width
    // is then taken over.
    panel.nTextWidth = std::max<int>(cxWhat, rcWhat.right);
    // From the top: the padding, one line each for the title and the facts, the wrapped
    // description and 4 pixels of space.
    panel.nBodyTop = kPanelPadding + 2 * nLineHeight + panel.nWhatHeight + 4;
    // With an error the body is a single line of text, so its height replaces the 0 left from the
    // skipped block.
    if (!panel.strError.empty())
        cyBody = nLineHeight + 4;
    panel.cx = 2 * kPanelPadding + std::max(panel.nTextWidth, cxBody);
    panel.cy = panel.nBodyTop + cyBody + kPanelPadding;
}

// The ticks that mark the nine-part padding: above the cell at the first
// column of the centre and of the right part, left of it at the first row of
// the centre and of the bottom part.
void PaddingTicks(HDC hDC, const RECT& rc, const SkinImageInfo& info, int nZoom)
{
    // The four numbers are stored in the order left, top, right, bottom, as the catalogue line in
    // the panel prints them too.
    const int nLeft = info.nPadding[0], nTop = info.nPadding[1], nRight = info.nPadding[2], nBottom = info.nPadding[3];
    // Four zeros mean that the image has no nine-part division, so there is nothing to mark.
    if (nLeft == 0 && nTop == 0 && nRight == 0 && nBottom == 0)
        return;
    // For a cell of 20 pixels at zoom 3 that starts at x = 100, a left padding of 4 gives a tick
    // at 112 and a right padding of 5 one at 160 - 15 = 145, the first column of the right part.
    const int xs[2] = {static_cast<int>(rc.left) + nLeft * nZoom, static_cast<int>(rc.right) - nRight * nZoom};
    const int ys[2] = {static_cast<int>(rc.top) + nTop * nZoom, static_cast<int>(rc.bottom) - nBottom * nZoom};
    // Arranged to fit the loop: entries 0 and 1 belong to xs, entries 2 and 3 to ys. The order
    // therefore differs from that in nPadding.
    const int pads[4] = {nLeft, nRight, nTop, nBottom};
    for (int i = 0; i < 2; ++i)
    {
        // A side without padding gets no tick even when the others have one. The tick ends at
        // rc.top - 1, just above the row that the cell's outline occupies, and the ticks on the
        // left keep the same distance.
        if (pads[i] > 0)
            Fill(hDC, RECT{xs[i], rc.top - 1 - kTick, xs[i] + 1, rc.top - 1}, kPaddingTickColor);
        if (pads[2 + i] > 0)
            Fill(hDC, RECT{rc.left - 1 - kTick, ys[i], rc.left - 1, ys[i] + 1}, kPaddingTickColor);
    }
}

} // namespace

// ---- the canvas and what every page does ----------------------------------

void PumpMessagesFor(DWORD dwMs)
{
    // Lets windows of this thread paint themselves and run their timers before they are copied.
    // The body runs before the time is checked, so even 0 milliseconds handles the waiting
    // messages once.
    const DWORD dwStart = ::GetTickCount();
    do
    {
        MSG msg;
        // A null window handle takes the messages of all windows of the thread. The queue is
        // emptied completely before each short sleep, so the call may last longer than dwMs but
        // not shorter. The unsigned subtraction below also stays right when the tick count wraps
        // around.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount() - dwStart < dwMs);
}

// Asks the window to draw itself through WM_PRINT, so it may be covered by others on the screen.
// dwPrintFlags chooses the parts drawn. The size is that of the client area, and x and y are the
// target on the canvas.
void PrintWindowInto(PageCanvas& canvas, HWND hWnd, int x, int y, DWORD dwPrintFlags)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    // A window with right-to-left layout expects a mirrored DC. The layout is switched on before
    // WM_PRINT and back to 0 before the copy, so that the finished picture is not mirrored a
    // second time by BitBlt.
    const bool bRTL = (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
    // Made to match the canvas DC and not hMem: a new memory DC holds a monochrome bitmap of one
    // pixel, and a bitmap made to match that would have no colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), rc.Width(), rc.Height());
    // The previous bitmap is kept and selected again at the end, since a bitmap cannot be deleted
    // properly while it is selected in a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    if (bRTL)
        ::SetLayout(hMem, LAYOUT_RTL);
    ::SendMessageA(hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hMem), dwPrintFlags);
    ::SetLayout(hMem, 0);
    ::BitBlt(canvas.Hdc(), x, y, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
}

// Copies what is visible on the screen at that moment, including a window that covers the wanted
// one. The area therefore has to be painted and uncovered first. rcScreen is in screen
// coordinates, x and y are on the canvas.
void CopyScreenInto(PageCanvas& canvas, const RECT& rcScreen, int x, int y)
{
    // The DC of the whole screen is shared, so it is released after the copy and not deleted.
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.Hdc(), x, y, rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top, hScreen, rcScreen.left,
             rcScreen.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
}

// Builds the DC, the bitmap and the fonts in that order and returns early when the DC or the
// bitmap fails. Callers therefore test IsValid before drawing. A new canvas has the page colour
// and the normal font.
PageCanvas::PageCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
{
    m_hDC = ::CreateCompatibleDC(nullptr);
    if (m_hDC == nullptr)
        return;
    // The negative height asks for a bitmap whose first row is the top one. GetPixel and the PNG
    // output count rows from the top and would otherwise give an upside-down page.
    m_hSection = CreateSection32(m_hDC, cx, -cy, &m_pBits);
    if (m_hSection == nullptr || m_pBits == nullptr)
    {
        // Covers the case of a bitmap without usable memory; Bits then answers null, while the
        // destructor still frees the DC and the bitmap, if there is one.
        m_pBits = nullptr;
        return;
    }
    // The bitmap that came with the DC is kept, because the destructor has to select it again
    // before deleting the section.
    m_hOldBitmap = ::SelectObject(m_hDC, m_hSection);
    static const struct
    {
        // A negative height means the height of the characters without the extra space above them.
        // The order of the entries has to match the values of Font, since SelectFont uses these as
        // an index.
        int nHeight;
        int nWeight;
    } kFonts[] = {{-11, FW_NORMAL}, {-11, FW_BOLD}, {-15, FW_BOLD}};
    for (size_t i = 0; i < std::size(kFonts); ++i)
        m_hFonts[i] = ::CreateFontA(kFonts[i].nHeight, 0, 0, 0, kFonts[i].nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    // The normal font is selected from the start; Draw depends on it when it reads the line height
    // from the new measuring canvas.
    m_hOldFont = ::SelectObject(m_hDC, m_hFonts[0]);
    ::SetBkMode(m_hDC, TRANSPARENT);
    // The memory would otherwise begin as black, and whatever a page leaves unpainted shows this
    // colour.
    Fill(RECT{0, 0, cx, cy}, kPageColor);
    // Gives painters that want a CDC an object for the same DC. Text drawn through either one
    // shares the selected font and the colours.
    m_dc.Attach(m_hDC);
}

// Undoes the constructor in reverse, and copes with one that stopped halfway by testing each
// handle.
PageCanvas::~PageCanvas()
{
    if (m_hDC == nullptr)
        return;
    // The CDC only borrows the handle. Detaching it first keeps its own destructor from deleting
    // the DC a second time.
    if (m_dc.GetSafeHdc() != nullptr)
        m_dc.Detach();
    // Fonts and bitmap have to be taken out of the DC before they are deleted, as GDI does not
    // release an object that is still selected.
    if (m_hOldFont != nullptr)
        ::SelectObject(m_hDC, m_hOldFont);
    if (m_hOldBitmap != nullptr)
        ::SelectObject(m_hDC, m_hOldBitmap);
    for (HFONT hFont : m_hFonts)
        if (hFont != nullptr)
            ::DeleteObject(hFont);
    if (m_hSection != nullptr)
        ::DeleteObject(m_hSection);
    ::DeleteDC(m_hDC);
}

// GDI may collect drawing calls and carry them out later. The flush makes sure that what has been
// drawn is in the memory before it is read directly, so call this again after further drawing and
// do not keep an older reading.
uint32_t* PageCanvas::Bits()
{
    ::GdiFlush();
    return static_cast<uint32_t*>(m_pBits);
}

// The font stays selected for later text until another one is chosen. The value of eFont is the
// index into the fonts made by the constructor.
void PageCanvas::SelectFont(Font eFont)
{
    ::SelectObject(m_hDC, m_hFonts[static_cast<int>(eFont)]);
}

void PageCanvas::Text(int x, int y, const std::string& str, COLORREF clr)
{
    // The namespace has to be written out: inside the class the plain name would find this method
    // itself and not the helper function. The same holds for Fill below.
    theme_gallery::Text(m_hDC, x, y, str, clr);
}

// Leaves the normal font selected whatever was selected before, so a caller that was using bold
// has to choose it again.
void PageCanvas::Title(int x, int y, const std::string& str)
{
    SelectFont(Font::Title);
    Text(x, y, str, kTextColor);
    SelectFont(Font::Normal);
}

void PageCanvas::Fill(const RECT& rc, COLORREF clr)
{
    theme_gallery::Fill(m_hDC, rc, clr);
}

// Clears the results of an earlier page, so a GalleryPage can be drawn again. With a null class
// the theme is left as it is, which suits the image pages; otherwise the answer tells whether the
// theme could be installed.
bool GalleryPage::BeginPage(CRuntimeClass* pThemeClass)
{
    m_nWidth = m_nHeight = 0;
    m_pixels.clear();
    m_cells.clear();
    m_failed.clear();
    m_controls.clear();
    return pThemeClass == nullptr || InstallTheme(pThemeClass);
}

// Copies the pixels out, because the canvas is a local object of the drawing method and disappears
// with it. A method that returns early leaves the size at 0 x 0, so a failed page cannot pass for
// a finished one.
void GalleryPage::EndPage(PageCanvas& canvas)
{
    const uint32_t* pPixels = canvas.Bits();
    m_pixels.assign(pPixels, pPixels + static_cast<size_t>(canvas.Width()) * static_cast<size_t>(canvas.Height()));
    // GDI does not keep the top byte in a useful state: some calls leave it alone and others clear
    // it. Setting it to 0 throughout makes equal colours equal numbers.
    for (uint32_t& px : m_pixels)
        px &= 0x00FFFFFF;
    m_nWidth = canvas.Width();
    m_nHeight = canvas.Height();
}

// Writes the label nAbove pixels over the control and hands the rectangle to Place. Label and name
// are separate: DrawButtons shows "hover" but places the button as "push: hover", which keeps it
// apart from the boxes.
void GalleryPage::PlaceLabelled(PageCanvas& canvas, const RECT& rc, const std::string& strLabel,
                                const std::string& strName, int nAbove)
{
    canvas.Text(rc.left, rc.top - nAbove, strLabel, kNoteColor);
    Place(strName, rc);
}

// Works in two passes: panels are loaded, measured and given their places, then a canvas of the
// final size is made and painted. It answers false only when one of the two canvases cannot be
// created; trouble with single images goes into m_failed instead.
bool GalleryPage::Draw(const GalleryGroup& group, HMODULE hModule)
{
    // The answer can be ignored here, since without a theme class BeginPage has nothing that could
    // fail.
    BeginPage(nullptr);
    // The panels are measured on a canvas of their own before the page's
    // size is known.
    PageCanvas measure(1, 1);
    if (!measure.IsValid())
        return false;
    const HDC hMeasure = measure.Hdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hMeasure, &tm);
    // One line height serves both measuring and painting, so the lines land where LayoutPanel
    // reserved room for them.
    const int nLineHeight = tm.tmHeight;

    // The panels, packed into rows no wider than the page.
    std::vector<Panel> panels;
    // An image missing from the catalogue gets no panel, as there is no size or description to
    // show. One that cannot be loaded keeps its panel with an error line. Both end up in m_failed,
    // once each.
    for (const GalleryImage& image : group.images)
    {
        Panel panel;
        panel.pImage = &image;
        panel.pInfo = FindSkinImage(image.nId);
        if (panel.pInfo == nullptr)
        {
            m_failed.push_back(image.nId);
            continue;
        }
        LoadVariants(panel, hModule);
        if (!panel.strError.empty())
            m_failed.push_back(image.nId);
        // Called for panels with an error too, since their texts need a size like the others.
        LayoutPanel(panel, measure, nLineHeight);
        panels.push_back(std::move(panel));
    }
    // The number is that of the images in the group, including those that get no panel.
    const std::string strTitle =
        Format("Luna-Blue skin images: %s (%d images)", group.pszTitle, static_cast<int>(group.images.size()));
    const std::string strLegend = "Checkerboard: transparent. Red: each cell's outline, labelled with its index "
                                  "and name. Blue ticks: the nine-part padding (first column or row of the centre "
                                  "and of the far edge). Keyed images: as stored and with the key colour made "
                                  "transparent.";
    // The title font is selected for its height and width, and the normal font comes back for the
    // legend, just as both are painted later.
    measure.SelectFont(PageCanvas::Font::Title);
    TEXTMETRICA tmTitle = {};
    ::GetTextMetricsA(hMeasure, &tmTitle);
    int cxPage = TextSize(hMeasure, strTitle).cx + 2 * kMargin;
    measure.SelectFont(PageCanvas::Font::Normal);
    // The legend is given its full length on one line, but at most 1400 - 24 = 1376 pixels, where
    // it wraps. DrawText then finds the height that this takes.
    const int cxLegend = std::min(kMaxPageWidth - 2 * kMargin, static_cast<int>(TextSize(hMeasure, strLegend).cx));
    RECT rcLegend = {0, 0, cxLegend, 0};
    ::DrawTextA(hMeasure, strLegend.c_str(), -1, &rcLegend, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The title's height, 4 pixels, the legend and a gap: the same sum without the gap gives the
    // bottom of the legend's rectangle further down.
    const int nPanelsTop = kMargin + tmTitle.tmHeight + 4 + rcLegend.bottom + kPanelGap;
    cxPage = std::max<int>(cxPage, rcLegend.right + 2 * kMargin);

    // Runs parallel to panels: entry p is the corner of panel p.
    std::vector<POINT> positions;
    int x = kMargin, y = nPanelsTop, nRowHeight = 0;
    for (const Panel& panel : panels)
    {
        // The first test lets a row start with a panel of any width, so an oversized one does not
        // leave an empty row above it. With a first panel of 700, x becomes 12 + 700 + 14 = 726; a
        // second of 680 would end at 1418 with its margin and goes to the next row.
        if (x > kMargin && x + panel.cx + kMargin > kMaxPageWidth)
        {
            x = kMargin;
            y += nRowHeight + kPanelGap;
            nRowHeight = 0;
        }
        positions.push_back(POINT{x, y});
        // The page is as wide as its widest row, title or legend, and not a fixed 1400 pixels.
        cxPage = std::max(cxPage, x + panel.cx + kMargin);
        // The tallest panel sets the distance to the next row, so panels in a row share their top
        // edge but not their bottom edge.
        nRowHeight = std::max(nRowHeight, panel.cy);
        x += panel.cx + kPanelGap;
    }
    // The height of the last row has not been added to y yet. With no panels at all it is 0 and
    // the page ends after the heading.
    const int cyPage = y + nRowHeight + kMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    // The stretch mode set here repeats pixels when enlarging instead of mixing them, so single
    // pixels of a skin stay recognisable.
    const HDC hDC = canvas.Hdc();
    ::SetStretchBltMode(hDC, COLORONCOLOR);
    canvas.Title(kMargin, kMargin, strTitle);
    ::SetTextColor(hDC, kNoteColor);
    // Has the width and height measured above, so the legend wraps at the same words.
    RECT rcLegendAt = {kMargin, kMargin + tmTitle.tmHeight + 4, kMargin + rcLegend.right,
                       kMargin + tmTitle.tmHeight + 4 + rcLegend.bottom};
    ::DrawTextA(hDC, strLegend.c_str(), -1, &rcLegendAt, DT_WORDBREAK | DT_NOPREFIX);

    for (size_t p = 0; p < panels.size(); ++p)
    {
        const Panel& panel = panels[p];
        const int px = positions[p].x, py = positions[p].y;
        // The background goes first and the border over it; the border lies inside the panel's
        // area and so takes nothing from the gap.
        Fill(hDC, RECT{px, py, px + panel.cx, py + panel.cy}, kPanelColor);
        Frame(hDC, RECT{px, py, px + panel.cx, py + panel.cy}, kPanelBorderColor);
        const int tx = px + kPanelPadding;
        canvas.SelectFont(PageCanvas::Font::Bold);
        Text(hDC, tx, py + kPanelPadding, panel.strTitle, kTextColor);
        canvas.SelectFont(PageCanvas::Font::Normal);
        Text(hDC, tx, py + kPanelPadding + nLineHeight, panel.strFacts, kTextColor);
        ::SetTextColor(hDC, kNoteColor);
        // Uses nTextWidth and nWhatHeight from LayoutPanel, which keeps the description clear of
        // the body below.
        RECT rcWhat = {tx, py + kPanelPadding + 2 * nLineHeight, tx + panel.nTextWidth,
                       py + kPanelPadding + 2 * nLineHeight + panel.nWhatHeight};
        ::DrawTextA(hDC, panel.strWhat.c_str(), -1, &rcWhat, DT_WORDBREAK | DT_NOPREFIX);
        const int bx = tx, by = py + panel.nBodyTop;
        // variants and labels are empty in this case, so the rest of the loop has nothing to draw.
        if (!panel.strError.empty())
        {
            Text(hDC, bx, by, panel.strError, kErrorColor);
            continue;
        }
        const SkinImageInfo& info = *panel.pInfo;
        // The same product as in LayoutPanel, where the steps between cells were derived from it.
        const int cxZoomed = (panel.cells[0].rcSource.right - panel.cells[0].rcSource.left) * panel.nZoom;
        const int cyZoomed = (panel.cells[0].rcSource.bottom - panel.cells[0].rcSource.top) * panel.nZoom;
        for (size_t v = 0; v < panel.variants.size(); ++v)
        {
            const Variant& variant = panel.variants[v];
            // The offset of 10 pixels on the left makes room for the outline and for the ticks
            // beside the cells.
            int vx = bx + kCellGap, vy = by;
            // A row of cells is wide, so its variants are stacked; a column of cells is tall, so
            // its variants stand next to each other.
            if (panel.bSideBySide)
                vy += static_cast<int>(v) * panel.nVariantStep;
            else
                vx += static_cast<int>(v) * panel.nVariantStep;
            if (!variant.strTitle.empty())
                Text(hDC, vx, vy, variant.strTitle, kNoteColor);
            const int nCellsTop = vy + panel.nCellsTop;
            for (size_t c = 0; c < panel.cells.size(); ++c)
            {
                // One of the two steps is 0, so the cells run either to the right or downwards.
                // With a zoomed height of 48 the step is 58, and cell 2 of a column starts 116
                // pixels below the first.
                const int cx0 = vx + static_cast<int>(c) * panel.nCellStepX;
                const int cy0 = nCellsTop + static_cast<int>(c) * panel.nCellStepY;
                const RECT rcDraw = {cx0, cy0, cx0 + cxZoomed, cy0 + cyZoomed};
                // Painted under each cell before the image, so that it shows wherever the image is
                // transparent.
                Checkerboard(hDC, rcDraw);
                const CExtBitmap& bitmap = *variant.pBitmap;
                // Only 32-bit bitmaps have an alpha channel to blend with. A keyed image as stored
                // has 24 bits and is drawn solid, key colour included, which is the point of
                // showing it next to the prepared copy.
                if (bitmap.GetBitsPerPixel() == 32)
                    bitmap.AlphaBlendRect(hDC, rcDraw, panel.cells[c].rcSource);
                else
                    bitmap.DrawRect(hDC, rcDraw, panel.cells[c].rcSource);
                // The outline runs one pixel outside the cell, so the pixels at the cell's edge
                // remain visible.
                Frame(hDC, RECT{rcDraw.left - 1, rcDraw.top - 1, rcDraw.right + 1, rcDraw.bottom + 1}, kOutlineColor);
                PaddingTicks(hDC, rcDraw, info, panel.nZoom);
                // Records where the cell lies on the page, in zoomed page pixels. A keyed image
                // yields two records for each cell, told apart by the variant's flag.
                m_cells.push_back(PlacedCell{info.nId, static_cast<int>(c), variant.bPrepared, rcDraw});
                // The labels go beside the last variant.
                if (v + 1 == panel.variants.size())
                {
                    // Under a row the label starts at the cell's left edge; beside a column it is
                    // centred on the cell's height, for example (48 - 13) / 2 = 17 pixels down for
                    // a line height of 13.
                    if (panel.bSideBySide)
                        Text(hDC, rcDraw.left, rcDraw.bottom + kLabelGap, panel.labels[c], kTextColor);
                    else
                        Text(hDC, rcDraw.right + kLabelGap, rcDraw.top + (cyZoomed - nLineHeight) / 2, panel.labels[c],
                             kTextColor);
                }
            }
        }
    }
    EndPage(canvas);
    return true;
}

// ---- the button pages ------------------------------------------------------

const std::vector<ThemeForm>& ThemeForms()
{
    // An entry has the key for file names, the title for the heading and the class that
    // InstallTheme is given. PagesOfEveryForm makes one page from each, in this order, so a new
    // theme gets its pages in the sets built from this list by one line here. Keys have to be
    // unique, as they become file names.
    static const std::vector<ThemeForm> s_forms = {
        {"base", "Base theme", RUNTIME_CLASS(CExtPaintManager)},
        {"xp", "XP theme", RUNTIME_CLASS(CExtPaintManagerXP)},
        {"office2003", "Office 2003 theme", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
        {"office2007_luna_blue", "Office 2007 Luna-Blue theme (skinned)",
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
        {"office2007_release1", "Office 2007 Release 1 theme (skinned)", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)},
        {"office2007_obsidian", "Office 2007 Obsidian theme (skinned)",
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian)},
        {"office2007_silver", "Office 2007 Silver theme (skinned)",
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver)},
        {"office2007_r3_luna_blue", "Office 2007 Release 3 Luna-Blue theme (skinned)",
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)},
        {"studio2005", "Studio 2005 theme", RUNTIME_CLASS(CExtPaintManagerStudio2005)},
        {"studio2008", "Studio 2008 theme", RUNTIME_CLASS(CExtPaintManagerStudio2008)},
        {"studio2010", "Studio 2010 theme", RUNTIME_CLASS(CExtPaintManagerStudio2010)},
        {"native", "Native theme (the prefix's visual style; without one the base look)",
         RUNTIME_CLASS(CExtPaintManagerNativeXP)},
    };
    return s_forms;
}

// Builds one page description for each theme. The underscore is added to the file prefix but
// nothing to the title prefix: "buttons" and "" give "buttons_xp" and "XP theme". Each call adds
// new strings that are not freed before the program ends, so callers should keep the result, as
// ButtonThemePages does.
std::vector<ButtonThemePage> PagesOfEveryForm(const char* pszFilePrefix, const char* pszTitlePrefix)
{
    // The names live as long as the program: the pages keep pointers.
    static std::deque<std::string> s_names;
    std::vector<ButtonThemePage> pages;
    for (const ThemeForm& form : ThemeForms())
    {
        // A deque does not move its elements when it grows at the end, so the pointers taken from
        // earlier strings stay valid. A vector would move them, and a short text stored inside the
        // string object would change its address.
        s_names.push_back(std::string(pszFilePrefix) + "_" + form.pszKey);
        const char* pszFile = s_names.back().c_str();
        s_names.push_back(std::string(pszTitlePrefix) + form.pszName);
        pages.push_back({pszFile, s_names.back().c_str(), form.pThemeClass});
    }
    return pages;
}

// Built once and then shared. main also uses this list for the pages of bars and of tips, where it
// cuts the first 7 characters off the file name, so the prefix has to stay as long as "buttons".
const std::vector<ButtonThemePage>& ButtonThemePages()
{
    static const std::vector<ButtonThemePage> s_pages = PagesOfEveryForm("buttons", "");
    return s_pages;
}

namespace {

const int kButtonWidth = 104;
const int kButtonHeight = 30;
// From the left edge of one button to that of the next: 104 + 12 = 116. The boxes below have 96 +
// 10 = 106.
const int kButtonStep = kButtonWidth + 12;
const int kBoxWidth = 96;
const int kBoxHeight = 22;
const int kBoxStep = kBoxWidth + 10;
// The column left of the boxes that names the state of each row.
const int kRowLabelWidth = 84;

// The owner the check and radio painters need; neither a window nor a bar
// button.
class CGalleryOwner : public CObject
{};

// A column of the push button row: its label, and what has to change in the otherwise normal paint
// data to get that state.
struct PushState
{
    const char* pszLabel;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
    // needs an object from outside, such as the icon, is set in DrawButtons.
    void (*setUp)(CExtPaintManager::PushButtonPaintData&);
};

// The order is the order on the page. "with icon" has to stay last, because DrawButtons gives the
// icon to the last entry by its position and not by its label.
const PushState kPushStates[] = {
    {"normal", [](CExtPaintManager::PushButtonPaintData&) {}},
    {"hover", [](CExtPaintManager::PushButtonPaintData& d) { d.m_bHover = true; }},
    {"pressed",
     [](CExtPaintManager::PushButtonPaintData& d) {
         // Pressed includes hover, since the pointer is over a button that is being pressed with
         // the mouse.
         d.m_bHover = true;
         d.m_bPushed = true;
     }},
    {"default", [](CExtPaintManager::PushButtonPaintData& d) { d.m_bDefaultButton = true; }},
    {"disabled", [](CExtPaintManager::PushButtonPaintData& d) { d.m_bEnabled = false; }},
    {"checked", [](CExtPaintManager::PushButtonPaintData& d) { d.m_bChecked = true; }},
    {"split",
     [](CExtPaintManager::PushButtonPaintData& d) {
         // Both flags are set: the first gives the button a drop-down part, and the second
         // separates that part from the main one.
         d.m_bDropDown = true;
         d.m_bSplitDropDown = true;
     }},
    {"split, arrow hover",
     [](CExtPaintManager::PushButtonPaintData& d) {
         d.m_bDropDown = true;
         d.m_bSplitDropDown = true;
         d.m_bHover = true;
         // Set in addition to the hover flag of the whole button, to say that the pointer is over
         // the arrow part.
         d.m_bDropDownPartHover = true;
     }},
    {"with icon", [](CExtPaintManager::PushButtonPaintData&) {}},
};

} // namespace

// Paints one theme's push buttons in a row, and below them a block of check boxes and one of radio
// buttons. It answers false when the theme cannot be installed or the canvas cannot be made.
// page.pThemeClass must not be null here, although BeginPage would accept that, because the title
// reads the class name.
bool GalleryPage::DrawButtons(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    // Fetched after BeginPage has installed the theme, so that it is the painter of this page and
    // not that of the page before.
    CExtPaintManager* pPM = g_PaintManager.GetPM();

    const int nPushCount = static_cast<int>(std::size(kPushStates));
    // The wider of the two parts decides: 24 + 9 * 116 = 1068 for the buttons against 24 + 2 * (84
    // + 424) + 14 = 1054 for the boxes.
    const int cxPage =
        std::max(2 * kMargin + nPushCount * kButtonStep, 2 * kMargin + 2 * (kRowLabelWidth + 4 * kBoxStep) + kPanelGap);
    // The positions follow from one another downwards: titles at 44 and 138, buttons at 76, boxes
    // at 170, and the page ends at 170 + 3 * 30 + 12 = 272. A change to one height moves
    // everything below it.
    const int nLine = 16;
    const int yPushTitle = kMargin + 2 * nLine;
    const int yPush = yPushTitle + 2 * nLine;
    const int yBoxTitle = yPush + kButtonHeight + 2 * nLine;
    const int yBoxes = yBoxTitle + 2 * nLine;
    const int cyPage = yBoxes + 3 * (kBoxHeight + 8) + kMargin;

    PageCanvas canvas(cxPage, cyPage);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kMargin, kMargin, Format("%s (%s)", page.pszTitle, page.pThemeClass->m_lpszClassName));
    canvas.Text(kMargin, yPushTitle, "Push buttons");
    canvas.Text(kMargin, yBoxTitle, "Check boxes and radio buttons (rows: box state; columns: interaction)");

    // The painters take a CDC; this one stands for the same DC that canvas.Text draws on.
    CDC& dc = canvas.DC();
    // Push buttons, each with its label above it.
    CExtCmdIcon icon;
    // Made once before the loop with the current theme's painter. It has to live until the last
    // button is painted, as the paint data only holds a pointer to it.
    icon.CreateCheckMarkGlyph(pPM);
    for (int i = 0; i < nPushCount; ++i)
    {
        const int x = kMargin + i * kButtonStep;
        const RECT rc = {x, yPush, x + kButtonWidth, yPush + kButtonHeight};
        // Selected again for each button, so the label does not depend on a font the painter may
        // have left behind.
        canvas.SelectFont(PageCanvas::Font::Normal);
        PlaceLabelled(canvas, rc, kPushStates[i].pszLabel, std::string("push: ") + kPushStates[i].pszLabel);
        CExtPaintManager::PushButtonPaintData data(nullptr, true, rc, "Botão", nullptr, false, false, false, false,
                                                   true, true, false, false, 1 | 8);
        // Runs after the constructor, so that a state changes just the fields it names and the
        // rest keeps the values of a normal button.
        kPushStates[i].setUp(data);
        if (i == nPushCount - 1)
        {
            data.m_pIcon = &icon;
            data.m_nIconAlign = 0 | 8;
        }
        pPM->PaintPushButtonPart(dc, data);
    }

    // Check boxes at the left, radio buttons at the right: one row per box
    // state, one column per interaction.
    static const char* const kBoxStates[] = {"unchecked", "checked", "indeterminate"};
    static const char* const kInteractions[] = {"normal", "hover", "pressed", "disabled"};
    // One owner serves all boxes; it has to exist for as long as the paint data that points to it.
    CGalleryOwner owner;
    for (int nKind = 0; nKind < 2; ++nKind)
    {
        const bool bRadio = nKind == 1;
        // The radio block starts 84 + 424 + 14 = 522 pixels right of the check block, at 534
        // instead of 12.
        const int x0 = kMargin + nKind * (kRowLabelWidth + 4 * kBoxStep + kPanelGap);
        for (int c = 0; c < 4; ++c)
            canvas.Text(x0 + kRowLabelWidth + c * kBoxStep, yBoxes - nLine - 2,
                        Format("%s %s", bRadio ? "radio" : "check", kInteractions[c]), kNoteColor);
        // Rows are the box states 0 to 2, and the number r goes straight into the paint state
        // below. Reordering kBoxStates would therefore put wrong names beside the pictures.
        for (int r = 0; r < 3; ++r)
        {
            const int y = yBoxes + r * (kBoxHeight + 8);
            canvas.SelectFont(PageCanvas::Font::Normal);
            canvas.Text(x0, y + 4, kBoxStates[r], kNoteColor);
            for (int c = 0; c < 4; ++c)
            {
                const int x = x0 + kRowLabelWidth + c * kBoxStep;
                const RECT rc = {x, y, x + kBoxWidth, y + kBoxHeight};
                // 0 unchecked, 1 checked, 2 indeterminate; +3 pressed, +6
                // hovered, +9 disabled.
                static const int kStateOffsets[] = {0, 6, 3, 9};
                // The state is the row plus the column's offset: checked and disabled is 1 + 9 =
                // 10, indeterminate and pressed is 2 + 3 = 5. The offsets are not ascending
                // because the hover column stands before the pressed one. The flags for columns 1,
                // 2 and 3 repeat the same interaction and have to change along with it.
                CExtPaintManager::CheckRadioPaintData data(&owner, r + kStateOffsets[c], false, false, rc,
                                                           bRadio ? "Opção" : "Marcar", c == 1, c == 2, c != 3, false,
                                                           8, nullptr, false);
                if (bRadio)
                    pPM->PaintRadioButton(dc, data);
                else
                    pPM->PaintCheckButton(dc, data);
                // The name joins kind, state and interaction, as in "radio: checked hover", so the
                // 24 boxes have different names.
                Place(Format("%s: %s %s", bRadio ? "radio" : "check", kBoxStates[r], kInteractions[c]), rc);
            }
        }
    }
    EndPage(canvas);
    return true;
}

// Answers CLR_INVALID outside the page, and so for every position on a page that has not been
// drawn, whose size is 0 x 0.
COLORREF GalleryPage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    // The row is widened before the multiplication, so the index is computed in size_t. This needs
    // the rows to be stored from the top without padding, as EndPage copies them.
    const uint32_t px = m_pixels[static_cast<size_t>(y) * m_nWidth + x];
    // The pixels hold red in the high byte and blue in the low one, a COLORREF the other way
    // round: 0xFF8000 becomes RGB(255, 128, 0).
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// Writes the pixels that EndPage stored, so a drawing method has to have succeeded first. main
// ensures this by calling it only after the drawing has answered true.
bool GalleryPage::SavePng(const std::string& strPath) const
{
    return png_writer::SavePng(strPath, m_nWidth, m_nHeight, m_pixels);
}

// For pages that are drawn and saved by a single function, such as the world map. The answer is
// the number of problems, 0 or 1, which callers pass up so that main can add it to its total. The
// size is not printed, because pfnDraw reports only success or failure.
int WriteDrawnPage(const std::string& strPath, bool (*pfnDraw)(const std::string&))
{
    if (!pfnDraw(strPath))
    {
        std::fprintf(stderr, "theme_gallery: could not write %s\n", strPath.c_str());
        return 1;
    }
    std::printf("%s\n", strPath.c_str());
    return 0;
}

} // namespace theme_gallery
