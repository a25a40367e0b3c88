// Resource ids of the Customize dialog's sheet, its Toolbars page and the
// tool-bar name dialog (res/customize_form.rc, included by
// toolkit/toolkit.rc).
#pragma once

// The sheet: its caption and the text of its one button.
#define IDS_EXT_CUSTOMIZE_FORM_CAPTION 30191
#define IDS_EXT_CUSTOMIZE_FORM_CLOSE 30200

// The Toolbars page: template, tab caption and controls.
#define IDD_EXT_CUSTOMIZE_PAGE_TOOLBARS 30192
#define IDS_EXT_CUSTOMIZE_PAGE_TOOLBARS 30196
#define IDC_EXT_CUSTOMIZE_BAR_LIST 30201
#define IDC_EXT_CUSTOMIZE_BAR_CREATE 30202
#define IDC_EXT_CUSTOMIZE_BAR_RENAME 30203
#define IDC_EXT_CUSTOMIZE_BAR_DELETE 30204
#define IDC_EXT_CUSTOMIZE_BAR_RESET 30205
#define IDC_EXT_CUSTOMIZE_MENU_COMBO 30206
#define IDC_EXT_CUSTOMIZE_MENU_LABEL 30214
#define IDS_EXT_CUSTOMIZE_DELETE_BAR_QUERY 30219

// The tool-bar name dialog: two templates (new and rename), the edit and
// the refusal of a blank name.
#define IDD_EXT_CUSTOMIZE_NEW_BAR 30217
#define IDD_EXT_CUSTOMIZE_RENAME_BAR 30218
#define IDC_EXT_CUSTOMIZE_BAR_NAME 30216
#define IDS_EXT_CUSTOMIZE_BLANK_BAR_NAME 30215
