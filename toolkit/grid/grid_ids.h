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

// The header-filter cell's menu: the sort and clear commands (each also the
// id of its text), the two submenus' captions, the "(Show All)" value, the
// eight condition edit fields (each also the id of its caption) and the
// caption used for a header without text.
#define ID_EXT_GRID_FILTER_SORT_AZ 30600
#define ID_EXT_GRID_FILTER_SORT_ZA 30601
#define ID_EXT_GRID_FILTER_CLEAR 30602
#define IDS_EXT_GRID_FILTER_TEXT_FILTERS 30603
#define IDS_EXT_GRID_FILTER_VALUE_FILTERS 30604
#define IDS_EXT_GRID_FILTER_SHOW_ALL 30605
#define ID_EXT_GRID_FILTER_EQUAL 30607
#define ID_EXT_GRID_FILTER_NOT_EQUAL 30608
#define ID_EXT_GRID_FILTER_BEGINS 30609
#define ID_EXT_GRID_FILTER_NOT_BEGINS 30610
#define ID_EXT_GRID_FILTER_CONTAINS 30611
#define ID_EXT_GRID_FILTER_NOT_CONTAINS 30612
#define ID_EXT_GRID_FILTER_ENDS 30613
#define ID_EXT_GRID_FILTER_NOT_ENDS 30614
#define IDS_EXT_GRID_FILTER_CELL_VALUE 30615
// The unit labels of the object-size cells: bytes, KB, MB, GB, TB, PB, EB.
#define IDS_EXT_GRID_SIZE_BYTES 30578
#define IDS_EXT_GRID_SIZE_KB 30579
#define IDS_EXT_GRID_SIZE_MB 30580
#define IDS_EXT_GRID_SIZE_GB 30581
#define IDS_EXT_GRID_SIZE_TB 30582
#define IDS_EXT_GRID_SIZE_PB 30583
#define IDS_EXT_GRID_SIZE_EB 30584
