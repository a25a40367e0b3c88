// Page Up and Page Down pressed by real keys on a grid with the focus on a
// cell, checked against what the user sees: after each press the focus is
// on the first (Page Up) or last (Page Down) row the scroll area shows
// whole, and every press after the first moves it by a page (the rows the
// area holds whole, less one at most).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "toolkit/grid/grid_base_wnd.h"

#include <string>
#include <vector>

namespace grid_page_keys {

// Whether a row lies whole inside the scroll area (false where the grid
// does not show it at all).
inline bool RowSeenWhole(CExtGridBaseWnd& grid, int nColumn, int nRow)
{
    if (nRow < 0 || nRow >= grid.GetInnerRowCount())
        return false;
    RECT rcArea;
    grid.GetClientRectNoBars(rcArea);
    CRect rcItem, rcCell;
    if (!grid.GetCellRect(nColumn, nRow, 0, 0, &rcItem, &rcCell))
        return false;
    return rcItem.top >= rcArea.top && rcItem.bottom <= rcArea.bottom && rcItem.bottom > rcItem.top;
}

// The rows the scroll area holds whole (its height over the row height).
inline int WholeRowsOfArea(CExtGridBaseWnd& grid, int nRowHeight)
{
    RECT rcArea;
    grid.GetClientRectNoBars(rcArea);
    return (rcArea.bottom - rcArea.top) / nRowHeight;
}

// Presses the key nPresses times (the grid has the keyboard focus) and
// checks each step; returns the focus rows after each press.
inline std::vector<int> PressPagesAndCheck(CExtGridBaseWnd& grid, WORD vk, int nPresses, int nRowHeight)
{
    const bool bDown = vk == VK_NEXT;
    const int nWhole = WholeRowsOfArea(grid, nRowHeight);
    std::vector<int> vecRows;
    int nBefore = grid.GetFocusCell().y;
    for (int i = 0; i < nPresses; ++i)
    {
        test_support::KeyEvent(vk, false);
        test_support::KeyEvent(vk, true);
        test_support::Settle();
        const CPoint ptFocus = grid.GetFocusCell();
        vecRows.push_back(ptFocus.y);
        SCOPED_TRACE("press " + std::to_string(i + 1) + " from row " + std::to_string(nBefore) + " to row " +
                     std::to_string(ptFocus.y));
        EXPECT_TRUE(RowSeenWhole(grid, ptFocus.x, ptFocus.y));
        EXPECT_FALSE(RowSeenWhole(grid, ptFocus.x, ptFocus.y + (bDown ? 1 : -1)));
        if (i > 0)
        {
            EXPECT_GE(bDown ? ptFocus.y - nBefore : nBefore - ptFocus.y, nWhole - 1);
        }
        nBefore = ptFocus.y;
    }
    return vecRows;
}

} // namespace grid_page_keys
