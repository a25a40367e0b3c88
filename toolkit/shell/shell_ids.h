// Resource ids of the shell controls' dialogs (toolkit/toolkit.rc includes
// res/shell_browse.rc).
#pragma once

// The browse-for-folder dialog and its children.
#define IDD_EXT_SHELL_BROWSE_FOR 30710
#define IDC_EXT_SHELL_BROWSE_FOR_TREE 30711
#define IDC_EXT_SHELL_BROWSE_FOR_PROMPT 30712
#define IDC_EXT_SHELL_BROWSE_FOR_FOLDER_LABEL 30713
#define IDC_EXT_SHELL_BROWSE_FOR_EDIT 30714
#define IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER 30715
