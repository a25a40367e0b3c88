// Resource ids of the ribbon's Options dialog and of its pages' common
// parts (toolkit/ribbon/res/ribbon_options.rc).
#pragma once

// The dialog: the page list (a tool box window), the static that marks the
// page area, and OK and Cancel (IDOK, IDCANCEL).
#define IDD_EXT_RIBBON_OPTIONS 30524
#define IDC_EXT_RIBBON_OPTIONS_PAGE_LIST 30526
#define IDC_EXT_RIBBON_OPTIONS_PAGE_AREA 30527
// A page's title control, painted by the page itself.
#define IDC_EXT_RIBBON_OPTIONS_PAGE_TITLE 30543
// The picture in the top left corner of every page.
#define IDB_EXT_RIBBON_OPTIONS_PAGE 29514
