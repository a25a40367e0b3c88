// Resource ids of the spreadsheet window (toolkit/toolkit.rc): its own
// cursors (res/*.cur, written by res/make_formula_cursors.py) and bitmaps. The formula
// cell's cursor is the grid's drag-copy cursor (IDC_EXT_GRID_DRAG_COPY).
#pragma once

// Over the fill handle and while filling; while filling with Ctrl held.
#define IDC_EXT_FORMULA_FILL 30762
#define IDC_EXT_FORMULA_FILL_COPY 30763
// Over the data cells when the grid sets no cursor of its own.
#define IDC_EXT_FORMULA_DATA_AREA 30287

// The function list's row images: functions and named ranges (res/*.bmp,
// written by res/make_formula_list_images.py).
#define IDB_EXT_FORMULA_LIST_FUNCTION 30760
#define IDB_EXT_FORMULA_LIST_NAME 30761

// The message of a paste that would reach past the sheet's last column or
// row (two numbers: the block's columns and rows).
#define IDS_EXT_FORMULA_PASTE_PAST_SHEET 30764
