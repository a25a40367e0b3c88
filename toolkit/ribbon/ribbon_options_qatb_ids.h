// Resource ids of the Options dialog's quick-access page
// (toolkit/ribbon/res/ribbon_options_qatb.rc, included by toolkit/toolkit.rc;
// the template id itself, 30525, is ID_EXT_RIBBON_OPTIONS_QATB_PAGE of
// ribbon_ids.h).
#pragma once

// The page's controls.
#define IDC_EXT_RIBBON_QATB_ADD 30528
#define IDC_EXT_RIBBON_QATB_REMOVE 30529
#define IDC_EXT_RIBBON_QATB_SOURCE_LABEL 30530
#define IDC_EXT_RIBBON_QATB_TARGET_LABEL 30531
#define IDC_EXT_RIBBON_QATB_SOURCE_COMBO 30532
#define IDC_EXT_RIBBON_QATB_TARGET_COMBO 30533
#define IDC_EXT_RIBBON_QATB_SOURCE_LIST 30534
#define IDC_EXT_RIBBON_QATB_WORKING_LIST 30535
#define IDC_EXT_RIBBON_QATB_RESET 30536
#define IDC_EXT_RIBBON_QATB_MODIFY 30537
#define IDC_EXT_RIBBON_QATB_BELOW 30538
#define IDC_EXT_RIBBON_QATB_KEYBOARD_LABEL 30539
#define IDC_EXT_RIBBON_QATB_KEYBOARD 30540
#define IDC_EXT_RIBBON_QATB_UP 30541
#define IDC_EXT_RIBBON_QATB_DOWN 30542
#define IDC_EXT_RIBBON_QATB_TITLE 30543

// The page's name in the page list, and the report of a keyboard sheet that
// could not be opened.
#define IDS_EXT_RIBBON_QATB_PAGE_CAPTION 30544
#define IDS_EXT_RIBBON_QATB_KEYBOARD_FAILED 30548
