// Resource ids of the docking bars (toolkit/toolkit.rc).
#pragma once

// The Options button's bars submenu.
#define IDS_EXT_SHOW_HIDE_PANELS 30009

// The tips of a bar's caption buttons (CExtBarNcAreaButtonClose,
// ...AutoHide and ...Menu take them as their IDS_TIP).
#define IDS_EXT_BAR_TIP_HIDE 30048
#define IDS_EXT_BAR_TIP_OPTIONS 30049
#define IDS_EXT_BAR_TIP_AUTO_HIDE 30056

// The options menu of a dynamic bar (one popup) and its commands.
#define IDR_EXT_DYNAMIC_BAR_MENU 30378
#define ID_EXT_DYN_BAR_DOCKABLE 30379
#define ID_EXT_DYN_BAR_FLOATING 30380
#define ID_EXT_DYN_BAR_TABBED_DOCUMENT 30381
#define ID_EXT_DYN_BAR_MDI_DOCUMENT 30382
#define ID_EXT_DYN_BAR_AUTO_HIDE 30383
#define ID_EXT_DYN_BAR_HIDE 30384
