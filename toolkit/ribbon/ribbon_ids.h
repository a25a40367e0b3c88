// Resource ids of the ribbon (toolkit/ribbon/res/ribbon.rc).
#pragma once

// The name of a tab's command category; %s is the tab's caption.
#define IDS_EXT_RIBBON_TAB_CATEGORY 30545

// The quick access tool bar's context menu and its commands (the texts of
// the commands are also their tips).
#define IDR_EXT_RIBBON_QATB_MENU 30510
#define ID_EXT_RIBBON_QATB_ADD 30511
#define ID_EXT_RIBBON_QATB_REMOVE 30512
#define ID_EXT_RIBBON_QATB_CUSTOMIZE 30513
#define ID_EXT_RIBBON_QATB_RESET 30514
#define ID_EXT_RIBBON_QATB_BELOW 30515
#define ID_EXT_RIBBON_QATB_ABOVE 30516
#define IDS_EXT_RIBBON_QATB_RESET_QUERY 30517
#define IDS_EXT_RIBBON_QATB_RESET_CAPTION 30518
#define ID_EXT_RIBBON_MINIMIZE 30522
#define IDS_EXT_RIBBON_QATB_MENU_TITLE 30523
#define ID_EXT_RIBBON_OPTIONS 30524
// The Options dialog's quick access page.
#define ID_EXT_RIBBON_OPTIONS_QATB_PAGE 30525

// The file button's text, and the texts and pictures of the file menu's
// Exit and Options buttons.
#define IDS_EXT_RIBBON_FILE 30519
#define IDS_EXT_RIBBON_FILE_EXIT 30520
#define IDS_EXT_RIBBON_FILE_OPTIONS 30521
#define IDB_EXT_RIBBON_FILE_EXIT 30520
#define IDB_EXT_RIBBON_FILE_OPTIONS 30521

// The minimize button's arrow while the ribbon is expanded.
#define IDB_EXT_RIBBON_MINIMIZE 30811
