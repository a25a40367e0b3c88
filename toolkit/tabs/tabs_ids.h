// Resource ids of the tab strips (toolkit/toolkit.rc).
#pragma once

// The tips of the strip's buttons.
#define IDS_EXT_TABWND_PREVIOUS 30052
#define IDS_EXT_TABWND_NEXT 30053
#define IDS_EXT_TABWND_HELP 30054
#define IDS_EXT_TABWND_CLOSE 30055
#define IDS_EXT_TABWND_TAB_LIST 30342
#define IDS_EXT_TABWND_HOME 30385
#define IDS_EXT_TABWND_END 30386

// The cursor shown while an item is dragged (res/tab_drag.cur, written by
// res/make_drag_cursor.py).
#define IDC_EXT_TABWND_DRAG 30211
