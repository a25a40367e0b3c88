// CExtGridCellActionContext: the request a cell's popup (its drop-down
// list, its pickers) is opened with: the cell, its grid and position, the
// list box's style and sizing options, what was chosen. It lives on the
// stack while the popup is open and is the program's current cell action
// while it exists. Defined in grid_cell_popup_list.cpp.
#pragma once

#include "framework/framework.h"

class CExtGridCell;
class CExtGridWnd;

class CExtGridCellActionContext
{
public:
    // Flag bits.
    enum : BYTE
    {
        FLAG_CHOSEN = 0x01,              // an item was chosen
        FLAG_WIDTH_FROM_ITEMS = 0x02,    // the list's width from its items
        FLAG_HEIGHT_FROM_ITEMS = 0x04,   // the list's height from its items
        FLAG_AT_LEAST_CELL_WIDTH = 0x08, // at least the cell's width
        FLAG_AT_MOST_CELL_WIDTH = 0x10,  // at most the cell's width (with 0x08: exactly)
    };
    // Reasons.
    enum : int
    {
        REASON_DROP_DOWN = 1, // the drop-down button, or the keyboard
    };
    // WS_CHILD, WS_VISIBLE, WS_VSCROLL, LBS_NOINTEGRALHEIGHT, LBS_HASSTRINGS,
    // LBS_OWNERDRAWVARIABLE.
    static constexpr DWORD DEFAULT_LIST_BOX_STYLE = 0x50200160;

    CExtGridCellActionContext(CExtGridCell* pCell, CExtGridWnd* pGrid, int nReason, const RECT& rcCellExtra,
                              const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                              INT nColType, INT nRowType, DWORD dwListBoxStyle = DEFAULT_LIST_BOX_STYLE);
    ~CExtGridCellActionContext();
    CExtGridCellActionContext(const CExtGridCellActionContext&) = delete;
    CExtGridCellActionContext& operator=(const CExtGridCellActionContext&) = delete;

    // The request that exists now (the latest made), or null.
    static CExtGridCellActionContext* GetCurrent() { return g_pCurrent; }

    CExtGridCell* m_pCell;
    CExtGridWnd* m_pGrid;
    int m_nReason;
    RECT m_rcCellExtra; // client coordinates, with the extra space
    RECT m_rcCell;      // client coordinates
    LONG m_nVisibleColNo;
    LONG m_nVisibleRowNo;
    LONG m_nColNo;
    LONG m_nRowNo;
    INT m_nColType;
    INT m_nRowType;
    DWORD m_dwListBoxStyle;
    BYTE m_nFlags;
    int m_nChosenIndex;
    int m_nLastSelection;
    int m_nInitialSelection;

private:
    static CExtGridCellActionContext* g_pCurrent;
};
