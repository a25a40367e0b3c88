// Resource ids of the report grid (toolkit/toolkit.rc).
#pragma once

// The texts, with their English fallbacks compiled in.
#define IDS_EXT_REPORT_SORT_BY 30500
#define IDS_EXT_REPORT_CHOOSER_CAPTION 30501
#define IDS_EXT_REPORT_GROUP_AREA_EMPTY 30502
#define IDS_EXT_REPORT_GRID_EMPTY 30503
#define IDS_EXT_REPORT_CANNOT_GROUP 30504
#define IDS_EXT_REPORT_CANNOT_SORT 30505
#define IDS_EXT_REPORT_CANNOT_GROUP_BY 30506
#define IDS_EXT_REPORT_CANNOT_SORT_BY 30507
#define IDS_EXT_REPORT_CHOOSER_EMPTY 30508
#define IDS_EXT_REPORT_MAX_GROUPS 30509

// The header background of the Office look, 8 x 22 (res/report_header.bmp,
// written by res/make_report_header.py).
#define IDB_EXT_REPORT_HEADER 583
