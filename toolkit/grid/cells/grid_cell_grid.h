// What a cell asks of the grid window it is painted, measured or hit-tested
// in: its base window, colours, font, paint manager and style words, and the
// grid window's hooks and behaviour word. The paint and measure steps of the
// cells call the hooks from here (each answers what the base grid answers
// without a grid); the input operations call the grid window directly.
#pragma once

#include "toolkit/grid/grid_wnd.h"

class CExtGridCell;

// The grid base window of a grid window, or null.
inline CExtGridBaseWnd* CellGridBase(CExtGridWnd* pGrid)
{
    return static_cast<CExtGridBaseWnd*>(pGrid);
}

// The grid's colour of a system-colour index (its theme colour with themed
// colours); the system colour without a grid.
COLORREF CellGridColor(CExtGridWnd* pGrid, int nSysColorIndex);
// The grid's font, else its paint manager's normal font.
HFONT CellGridFont(CExtGridWnd* pGrid);
// Selects a font into the DC unless it is the DC's font already (selecting
// a font is costly); answers the font to restore, or null for nothing to
// restore.
HGDIOBJ SelectCellFont(CDC& dc, HFONT hFont);
// The grid's paint manager, the installed one without a grid.
CExtPaintManager* CellGridPaintManager(CExtGridWnd* pGrid);
// The grid's style word, 0 without a grid.
DWORD CellGridStyle(CExtGridWnd* pGrid);
// The grid's second style word, 0 without a grid.
DWORD CellGridStyleEx(CExtGridWnd* pGrid);

// ---- the grid window's hooks ------------------------------------------------
// Before the cell paints its background, and before its foreground: true
// when the grid painted it (false without a grid).
bool CellGridHookPaintCellBackground(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                     INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                     DWORD dwHelperPaintFlags);
bool CellGridHookPaintCell(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                           INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags, DWORD dwHelperPaintFlags);
// Around a cell's text: phase 0 before (true: the grid painted the text),
// phase 1 after.
bool CellGridHookPaintCellText(CExtGridWnd* pGrid, int nPhase, const CExtGridCell& cell, const RECT& rcText, CDC& dc,
                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                               DWORD dwHelperPaintFlags);
// The font of a cell without one of its own, or null (the grid font).
HFONT CellGridHookQueryCellFont(CExtGridWnd* pGrid, const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed, DWORD dwStateFlags);
// A text or background colour the grid gives a cell, or COLORREF(-1).
COLORREF CellGridQueryCellTextColor(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                    DWORD dwAreaFlags);
COLORREF CellGridHookQueryCellBackColor(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc);
// The grid's disabled text colour (colour 16) and background (none).
COLORREF CellGridDisabledTextColor(CExtGridWnd* pGrid);
inline COLORREF CellGridDisabledBackColor(CExtGridWnd*)
{
    return COLORREF(-1);
}
// The grid's behaviour word, whose bits 0x1ff80 are the button display
// policy (GRID_BUTTONS_*); 0 without a grid.
DWORD CellGridEditingStyle(CExtGridWnd* pGrid);
// Before a cell's dialog or popup: for an inner cell of a grid with a
// selection mode, the focus moves to the cell and the selection becomes the
// cell, its row or its column (each only where it differs), as a click on it
// does.
void CellGridFocusAndSelect(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
// F4 pressed in a cell's editor that opens one of the cell's buttons: unless
// the cell is read-only, the button (the drop-down first when
// bDropDownFirst and it is enabled, else the ellipsis when enabled) is
// found, the text editor ends saving with F4 as its key, and the button's
// OnButtonClicked runs. True when the message was taken.
bool CellEditorKeyOpensButton(CExtGridCell& cell, const MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid,
                              LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                              INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, bool bDropDownFirst);

// The button display policy of the behaviour word: a present button takes
// room and is painted only where one of these applies.
constexpr DWORD GRID_BUTTONS_ALWAYS = 0x00000080;
constexpr DWORD GRID_BUTTONS_FOCUSED_CELL = 0x00000100;
constexpr DWORD GRID_BUTTONS_FOCUSED_ROW = 0x00000200;
constexpr DWORD GRID_BUTTONS_FOCUSED_COLUMN = 0x00000400;
constexpr DWORD GRID_BUTTONS_HOVERED_CELL = 0x00000800;
constexpr DWORD GRID_BUTTONS_HOVERED_ROW = 0x00001000;
constexpr DWORD GRID_BUTTONS_HOVERED_COLUMN = 0x00002000;
constexpr DWORD GRID_BUTTONS_SELECTED_CELL = 0x00004000;
constexpr DWORD GRID_BUTTONS_SELECTED_ROW = 0x00008000;
constexpr DWORD GRID_BUTTONS_SELECTED_COLUMN = 0x00010000;
constexpr DWORD GRID_BUTTONS_POLICY_MASK = 0x0001ff80;
