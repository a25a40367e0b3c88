// What the in-place editors that are not edit controls share: their copy
// of the cell's font, the arrow
// keys that leave an editor for the neighbour cell (the grid's behaviour
// bits, its scrolling modes and the edges of the cell's area), and the
// leaving itself: the editor ends saving, the grid gets the key and editing
// starts again on the new focused cell.
#pragma once

#include "toolkit/grid/grid_wnd.h"

#include <functional>

class CExtGridCell;

// Whether an arrow key (VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN) may leave the
// editor of an inner cell: the grid's behaviour allows it in that direction,
// its scrolling mode is not 3, and the cell is not the first (Left) or last
// (Right) of its area's columns. bKeepInside: the control keeps the key.
bool GridEditorArrowMayLeave(CExtGridWnd* pGrid, LONG nColNo, INT nColType, INT nRowType, UINT nKey, bool bKeepInside);
// Ends the editor (fnEndEdit, saving with the key), hands the key to the
// editor's parent window and, unless the grid's behaviour says otherwise,
// edits the new focused cell; answers the parent's answer.
LRESULT GridEditorLeaveForNeighbour(HWND hWndEditor, CExtGridWnd* pGrid, UINT nKey, LPARAM lParam,
                                    const std::function<void()>& fnEndEdit);
// The editor's copy of the cell's font (the cell's, the grid's, the stock
// GUI font, the system font); null when none can be had.
HFONT GridEditorFontCopy(CExtGridCell& cell, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType);
