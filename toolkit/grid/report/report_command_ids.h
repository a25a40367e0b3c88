// Resource and command ids of the report grid's header menu
// (toolkit/toolkit.rc through res/report_commands.rc).
#pragma once

// The icon strip of the menu's commands: 16 x 16 pictures side by side,
// magenta transparent (res/report_command_icons.bmp, written by
// res/make_report_command_icons.py).
#define IDB_EXT_REPORT_GRID_COMMAND_ICONS 30450

// The header context menu (one popup).
#define IDR_EXT_REPORT_GRID_MENU 30451

// Its commands. The columns item is replaced by the columns submenu (or
// dropped); the arrange item is always dropped.
#define ID_EXT_RGC_ARRANGE_BY 30452
#define ID_EXT_RGC_SORT_ASCENDING 30453
#define ID_EXT_RGC_SORT_DESCENDING 30454
#define ID_EXT_RGC_GROUP_BY_THIS_COLUMN 30455
#define ID_EXT_RGC_GROUP_BY_BOX 30456
#define ID_EXT_RGC_BEST_FIT 30457
#define ID_EXT_RGC_COLUMNS 30458
#define ID_EXT_RGC_REMOVE_COLUMN 30459
#define ID_EXT_RGC_FIELD_CHOOSER 30460
#define ID_EXT_RGC_ALIGN_LEFT 30461
#define ID_EXT_RGC_ALIGN_CENTER 30462
#define ID_EXT_RGC_ALIGN_RIGHT 30463
#define ID_EXT_RGC_ALIGN_BY_TYPE 30464
