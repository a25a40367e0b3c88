// Resource ids of the customization site (toolkit/toolkit.rc).
#pragma once

// The site's command menu and the button context menu.
#define IDR_EXT_CUSTOMIZE_MENU 30188
#define IDR_EXT_CUSTOMIZE_BUTTON_MENU 30221
#define ID_EXT_CUSTOMIZE 30189
#define ID_EXT_ADD_REMOVE_BUTTONS 30190
#define ID_EXT_RESET_TOOLBAR 30213
#define ID_EXT_NEW_MENU 30236
#define ID_EXT_BTN_RESET 30222
#define ID_EXT_BTN_DELETE 30223
#define ID_EXT_BTN_NAME 30224
#define ID_EXT_BTN_COPY_IMAGE 30225
#define ID_EXT_BTN_PASTE_IMAGE 30226
#define ID_EXT_BTN_RESET_IMAGE 30227
#define ID_EXT_BTN_EDIT_IMAGE 30228
#define ID_EXT_BTN_DEFAULT_STYLE 30229
#define ID_EXT_BTN_TEXT_ONLY_ALWAYS 30230
#define ID_EXT_BTN_TEXT_ONLY_IN_MENUS 30231
#define ID_EXT_BTN_IMAGE_AND_TEXT 30232
#define ID_EXT_BTN_BEGIN_GROUP 30233
#define ID_EXT_BTN_CHANGE_IMAGE 30401

// The 42 pictures of the Change Button Image grid, 16 x 16 side by side on
// the magenta key (res/button_images.bmp, written by
// res/make_button_images.py).
#define IDB_EXT_CUSTOMIZE_BUTTON_IMAGES 30400

// The site's strings.
#define IDS_EXT_RESET_TOOLBAR_QUERY 30220
#define IDS_EXT_BUTTON_EDITOR 30234
#define IDS_EXT_ALL_COMMANDS 30235
#define IDS_EXT_RESET_KEYS_QUERY 30237
// The chevron's tip.
#define IDS_EXT_TOOLBAR_OPTIONS 30045

// The cursors of command drags and field resizing (res/*.cur, written by
// res/make_customize_cursors.py). The move cursor is the tab strip's drag
// cursor (30211) and the horizontal resize cursor the header's divider
// (30262).
#define IDC_EXT_CUSTOMIZE_DRAG_COPY 30209
#define IDC_EXT_CUSTOMIZE_DRAG_NO_DROP 30212
#define IDC_EXT_CUSTOMIZE_RESIZE_VERTICAL 30260

// The pictures of the colour buttons' icon kinds 3 and 4 (res/*.bmp,
// written by res/make_color_button_pictures.py): 16 x 16, magenta is
// transparent, the rows 12 to 15 take the colour.
#define IDB_EXT_COLOR_BUTTON_PICTURE_A 30770
#define IDB_EXT_COLOR_BUTTON_PICTURE_B 30771
