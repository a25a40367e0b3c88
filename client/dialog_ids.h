// Resource ids of the logon, rooms and loading dialogs and of the images of
// the lots list's header (client/dialogs.rc).
#pragma once

// Dialog templates.
#define IDD_LOGON 134
#define IDD_ROOMS 143
#define IDD_LOADING 156

// Images.
#define IDI_LOGON 140
#define IDB_HEADER_RIGHT 157 // 4 x 18: right edge of every column
#define IDB_HEADER_LEFT 158  // 4 x 18: left edge of the column shown first
#define IDB_HEADER_BACK 159  // 1 x 18: background and top line

// Logon dialog.
#define IDC_LOGON_USER 1010
#define IDC_LOGON_PASSWORD 1011
#define IDC_LOGON_GROUP 1029
#define IDC_LOGON_USER_LABEL 1073
#define IDC_LOGON_PASSWORD_LABEL 1074

// Rooms dialog.
#define IDC_ROOMS_LIST 1023

// Loading dialog.
#define IDC_LOADING_PROGRESS 1068
#define IDC_LOADING_LINE1 1069
#define IDC_LOADING_LINE2 1070
#define IDC_LOADING_LINE3 1071
