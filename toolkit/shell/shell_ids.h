// Resource ids of the shell controls (toolkit/toolkit.rc includes their
// scripts: res/shell.rc, the strings, and res/shell_browse.rc, the dialog).
#pragma once

// The shell list's column captions.
#define IDS_EXT_SHELL_LIST_NAME 30780
#define IDS_EXT_SHELL_LIST_SIZE 30781
#define IDS_EXT_SHELL_LIST_TYPE 30782
#define IDS_EXT_SHELL_LIST_MODIFIED 30783
#define IDS_EXT_SHELL_LIST_CREATED 30784
#define IDS_EXT_SHELL_LIST_ACCESSED 30785
#define IDS_EXT_SHELL_LIST_ATTRIBUTES 30786

// The browse-for-folder dialog and its children.
#define IDD_EXT_SHELL_BROWSE_FOR 30710
#define IDC_EXT_SHELL_BROWSE_FOR_TREE 30711
#define IDC_EXT_SHELL_BROWSE_FOR_PROMPT 30712
#define IDC_EXT_SHELL_BROWSE_FOR_FOLDER_LABEL 30713
#define IDC_EXT_SHELL_BROWSE_FOR_EDIT 30714
#define IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER 30715
