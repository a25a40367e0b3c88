// Type-ahead in a virtual list view (LVS_OWNERDATA). The platform list keeps
// no texts of such a list's rows: when the user types in it, it asks its
// parent with LVN_ODFINDITEM for the row to select, and selects the row the
// answer names. A parent that does not answer returns 0, and the list
// selects its first row whatever was typed.
//
// The contract every virtual list of the program answers by
// (ExtFindVirtualListRow):
// - LVFI_PARTIAL (what type-ahead asks): the first row, from the
//   notification's iStart on, whose first column starts with the typed
//   text, letters compared without regard to case; LVFI_STRING alone: the
//   row whose first column is the text whole;
// - with LVFI_WRAP the search goes on at row 0 up to the row before iStart;
// - no row matches: -1, and the list leaves its selection where it was;
// - a search by item data (LVFI_PARAM) or by position (LVFI_NEARESTXY)
//   finds nothing: a virtual list's rows carry no data of the platform's.
// CExtListCtrl answers so by itself when it is virtual, reading its rows'
// texts through LVN_GETDISPINFO as it draws them; a list that draws its
// rows itself gives their texts to ExtFindVirtualListRow.
#pragma once

#include "framework/framework.h"

#include <cstddef>
#include <functional>

// Writes the text of a row's first column, ended by a zero, into `text` of
// `size` characters (an empty text for a row that shows none).
using ExtListRowText = std::function<void(int row, char* text, size_t size)>;

// True for LVN_ODFINDITEMA and LVN_ODFINDITEMW.
bool ExtIsFindItemNotification(const NMHDR* header);

// The answer to an LVN_ODFINDITEMA or LVN_ODFINDITEMW notification of a list
// of `rowCount` rows, by the contract above: the row, or -1.
int ExtFindVirtualListRow(const NMHDR* header, int rowCount, const ExtListRowText& rowText);
