// CExtGridCellActionContext: what a cell's popup (its drop-down list, its
// pickers) is opened with: the cell, the grid, why it opens, where the cell
// lies, the list box's window style, the list's sizing options and the
// chosen and selected items. It lives on the stack for as long as the popup
// is open and is the one current cell action of the program while it
// exists.
#pragma once

#include "framework/framework.h"

class CExtGridCell;
class CExtGridWnd;

class CExtGridCellActionContext
{
public:
    // Why the popup opens.
    enum : int
    {
        REASON_DROPDOWN = 1, // the drop-down button, or its key
    };
    // WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
    // LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE.
    static constexpr DWORD LIST_BOX_STYLE = 0x50200160;
    // The flag bits: an item was chosen, then the list's sizing options.
    enum : BYTE
    {
        FLAG_ITEM_CHOSEN = 0x01,
        FLAG_SIZE_OPTION_1 = 0x02,
        FLAG_SIZE_OPTION_2 = 0x04,
        FLAG_SIZE_OPTION_3 = 0x08,
        FLAG_SIZE_OPTION_4 = 0x10,
        FLAGS_INITIAL = FLAG_SIZE_OPTION_1 | FLAG_SIZE_OPTION_2 | FLAG_SIZE_OPTION_3,
    };

    CExtGridCellActionContext(CExtGridCell* pCell, CExtGridWnd* pGrid, int nReason, const RECT& rcCellExtra,
                              const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                              INT nColType, INT nRowType, DWORD dwListBoxStyle = LIST_BOX_STYLE);
    ~CExtGridCellActionContext();
    CExtGridCellActionContext(const CExtGridCellActionContext&) = delete;
    CExtGridCellActionContext& operator=(const CExtGridCellActionContext&) = delete;

    // The context that exists now, or null.
    static CExtGridCellActionContext* GetCurrent() { return g_pCurrent; }

    CExtGridCell* m_pCell;
    CExtGridWnd* m_pGrid;
    int m_nReason;
    // Client coordinates of the grid: the cell with its extra space
    // (invalidated around the popup) and the cell itself.
    RECT m_rcCellExtra;
    RECT m_rcCell;
    LONG m_nVisibleColNo;
    LONG m_nVisibleRowNo;
    LONG m_nColNo;
    LONG m_nRowNo;
    INT m_nColType;
    INT m_nRowType;
    DWORD m_dwListBoxStyle;
    BYTE m_nFlags;
    INT m_nChosenIndex = -1;
    INT m_nLastSelection = -1;
    INT m_nInitialSelection = -1;

private:
    static CExtGridCellActionContext* g_pCurrent;
};
