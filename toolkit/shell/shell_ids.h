// Resource ids of the shell controls (the strings are in
// toolkit/shell/res/shell.rc, included by toolkit/toolkit.rc).
#pragma once

// The shell list's column captions.
#define IDS_EXT_SHELL_LIST_NAME 30780
#define IDS_EXT_SHELL_LIST_SIZE 30781
#define IDS_EXT_SHELL_LIST_TYPE 30782
#define IDS_EXT_SHELL_LIST_MODIFIED 30783
#define IDS_EXT_SHELL_LIST_CREATED 30784
#define IDS_EXT_SHELL_LIST_ACCESSED 30785
#define IDS_EXT_SHELL_LIST_ATTRIBUTES 30786
