// Resource ids of the grid (toolkit/toolkit.rc). The column-sizing cursors
// 30262 and 30263 are the header control's (toolkit/controls/lists), the
// row-sizing cursor 30260 the customization's vertical resize cursor
// (toolkit/toolbar).
#pragma once

// Over a row whose height is 0 (res/*.cur, written by
// res/make_grid_cursors.py).
#define IDC_EXT_GRID_RESIZE_ROW_ZERO 30261

// The header selection cursors over the top, bottom, right and left outer
// cells that select whole columns or rows.
#define IDC_EXT_GRID_SELECT_FROM_TOP 30275
#define IDC_EXT_GRID_SELECT_FROM_BOTTOM 30276
#define IDC_EXT_GRID_SELECT_FROM_RIGHT 30277
#define IDC_EXT_GRID_SELECT_FROM_LEFT 30278

// A cell drag that copies: the pointer with a plus sign (the no-drop cross
// is the header control's 30290).
#define IDC_EXT_GRID_DRAG_COPY 30764

// The unit labels of the object-size cells: bytes, KB, MB, GB, TB, PB, EB.
#define IDS_EXT_GRID_SIZE_BYTES 30578
#define IDS_EXT_GRID_SIZE_KB 30579
#define IDS_EXT_GRID_SIZE_MB 30580
#define IDS_EXT_GRID_SIZE_GB 30581
#define IDS_EXT_GRID_SIZE_TB 30582
#define IDS_EXT_GRID_SIZE_PB 30583
#define IDS_EXT_GRID_SIZE_EB 30584
