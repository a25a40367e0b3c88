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

#define ID_BT_CMD_A 40001
#define ID_BT_CMD_B 40002
