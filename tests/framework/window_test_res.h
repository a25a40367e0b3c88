// Resource ids of the window-layer tests.
#pragma once

#define IDD_WINDOW_TEST   100
#define IDC_WT_INT        1001
#define IDC_WT_TEXT       1002
#define IDC_WT_CHECK      1003
#define IDC_WT_RADIO1     1004
#define IDC_WT_RADIO2     1005
#define IDC_WT_RADIO3     1006
#define IDC_WT_COMBO      1007
#define IDC_WT_DOUBLE     1008
#define IDC_WT_BUTTON     1009

#define IDR_WINDOW_TEST   200
#define ID_WT_CMD_ENABLED  40001
#define ID_WT_CMD_DISABLED 40002
#define ID_WT_CMD_RANGE1   40010
#define ID_WT_CMD_RANGE2   40011

#define IDS_WT_HELLO      300
#define IDS_WT_PAGE_TITLE 301

#define IDD_WT_PAGE       110
#define IDC_WT_PAGE_VALUE 1101
