// Resource ids of the header and list controls (toolkit/toolkit.rc).
#pragma once

// The header's cursors (res/*.cur, written by res/make_header_cursors.py):
// over the divider of a resizable column and while resizing, over a divider
// whose next column is hidden (zero width), and while a column is dragged
// over no drop position.
#define IDC_EXT_HEADER_DIVIDER 30262
#define IDC_EXT_HEADER_DIVIDER_OPEN 30263
#define IDC_EXT_HEADER_NO_DROP 30290

// The tree's hand cursor over hot labels when the system has none
// (res/tree_hand.cur, written by res/make_tree_cursor.py).
#define IDC_EXT_TREE_HAND 30264
