// Resource ids of the toolkit foundation tests.
#pragma once

#define IDS_BT_BLOCK3_ENTRY3 35 // string table block 3 (ids 32..47), entry 3
#define IDS_BT_BLOCK3_ENTRY5 37
#define IDS_BT_ONLY_ENGLISH 40
#define IDS_BT_EMPTY 41 // in block 3, no text

#define IDR_BT_MENU 300
#define IDR_BT_ACCEL 301
#define IDR_BT_RAW 302
#define IDR_BT_RAW_EMPTY 303

#define IDB_BT_PICTURE 310      // 16 x 16, 24 bits: English red, Portuguese green
#define IDB_BT_ONLY_ENGLISH 311 // the English picture, in English only
#define IDR_BT_BMP_RECORD 312   // a BMP record without file header as raw data

#define ID_BT_CMD_A 40001
#define ID_BT_CMD_B 40002

#define IDD_BT_DLGINIT 400
#define IDD_BT_PAGE 401
#define IDS_BT_SHEET_CAPTION 402
#define IDS_BT_PAGE_CAPTION 403
#define IDC_BT_LIST 1001
#define IDC_BT_COMBO 1002
#define IDC_BT_COMBOEX 1003

// Command manager: tips, a tool-bar resource (type 241) and its bitmap.
#define ID_BT_TIP_SPLIT 40010 // prompt, line break, tip
#define ID_BT_TIP_LAST 40011  // two line breaks: split at the last
#define ID_BT_TIP_ONLY 40012  // no line break: a status text only
#define ID_BT_TIP_NONE 40013  // no string
#define ID_BT_TIP_BLANK 40014 // blanks only
#define IDR_BT_TOOLBAR 320    // buttons 8 x 16: ID_BT_TB_A, a separator, ID_BT_TB_B
#define ID_BT_TB_A 40020
#define ID_BT_TB_B 40021
