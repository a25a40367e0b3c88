// What a cell asks of the grid window it is painted, measured or hit-tested
// in. The grid window (CExtGridWnd) derives from the grid base window alone,
// so the pointer a cell is given is the base window's; the cells reach the
// base window only through CellGridBase.
//
// The grid window's own hooks and its behaviour word come with the grid
// window. Until then the functions below answer what the base grid answers
// (every hook declines, no button display policy) and are the one place the
// cells call them from.
#pragma once

#include "toolkit/grid/grid_base_wnd.h"

class CExtGridCell;
class CExtGridWnd;

// The grid base window of a grid window, or null.
inline CExtGridBaseWnd* CellGridBase(CExtGridWnd* pGrid)
{
    return reinterpret_cast<CExtGridBaseWnd*>(pGrid);
}
// The grid window a grid base window is (the inverse of CellGridBase).
inline CExtGridWnd* CellGridOf(CExtGridBaseWnd* pBase)
{
    return reinterpret_cast<CExtGridWnd*>(pBase);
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

// ---- the grid window's hooks (declining until the grid window comes) ------
// Defined here, inline: the compiler's folding of identical functions once
// merged such an empty body with member functions of another calling
// convention on the 32-bit target.
// Before the cell paints its background, and before its foreground: true
// when the grid painted it.
inline bool CellGridHookPaintCellBackground(CExtGridWnd*, const CExtGridCell&, CDC&, const RECT&)
{
    return false;
}
inline bool CellGridHookPaintCell(CExtGridWnd*, const CExtGridCell&, CDC&, const RECT&)
{
    return false;
}
// Around a cell's text: phase 0 before (true: the grid painted the text),
// phase 1 after.
inline bool CellGridHookPaintCellText(CExtGridWnd*, int /*nPhase*/, const CExtGridCell&, const RECT&, CDC&)
{
    return false;
}
// The font of a cell without one of its own, or null (the grid font).
inline HFONT CellGridHookQueryCellFont(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD,
                                       bool& bFontMustBeDestroyed, DWORD)
{
    bFontMustBeDestroyed = false;
    return nullptr;
}
// A text or background colour the grid gives a cell, or COLORREF(-1).
inline COLORREF CellGridQueryCellTextColor(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return COLORREF(-1);
}
inline COLORREF CellGridHookQueryCellBackColor(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return COLORREF(-1);
}
// The grid's disabled text colour (colour 16) and background (none).
COLORREF CellGridDisabledTextColor(CExtGridWnd* pGrid);
inline COLORREF CellGridDisabledBackColor(CExtGridWnd*)
{
    return COLORREF(-1);
}
// The grid's behaviour word, whose bits 0x1ff80 are the button display
// policy (GRID_BUTTONS_*); 0 until the grid window comes.
inline DWORD CellGridEditingStyle(CExtGridWnd*)
{
    return 0;
}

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
