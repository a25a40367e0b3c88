#include "toolkit/grid/cells/grid_cell_grid.h"

#include "toolkit/theme/core/paint_manager_holder.h"

COLORREF CellGridColor(CExtGridWnd* pGrid, int nSysColorIndex)
{
    if (pGrid == nullptr)
        return ::GetSysColor(nSysColorIndex);
    return CellGridBase(pGrid)->GetGridColor(nSysColorIndex);
}

HFONT CellGridFont(CExtGridWnd* pGrid)
{
    if (pGrid != nullptr)
        if (HFONT hFont = CellGridBase(pGrid)->GetItemFont())
            return hFont;
    return static_cast<HFONT>(CellGridPaintManager(pGrid)->m_FontNormal.GetSafeHandle());
}

HGDIOBJ SelectCellFont(CDC& dc, HFONT hFont)
{
    if (hFont == nullptr || ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT) == hFont)
        return nullptr;
    return ::SelectObject(dc.GetSafeHdc(), hFont);
}

CExtPaintManager* CellGridPaintManager(CExtGridWnd* pGrid)
{
    if (pGrid != nullptr)
        if (CExtPaintManager* pPM = CellGridBase(pGrid)->GetPaintManager())
            return pPM;
    return g_PaintManager.GetPM();
}

DWORD CellGridStyle(CExtGridWnd* pGrid)
{
    return pGrid != nullptr ? CellGridBase(pGrid)->GetItemWndStyle() : 0;
}

DWORD CellGridStyleEx(CExtGridWnd* pGrid)
{
    return pGrid != nullptr ? CellGridBase(pGrid)->GetItemWndStyleEx() : 0;
}

bool CellGridHookPaintCellBackground(CExtGridWnd*, const CExtGridCell&, CDC&, const RECT&)
{
    return false;
}

bool CellGridHookPaintCell(CExtGridWnd*, const CExtGridCell&, CDC&, const RECT&)
{
    return false;
}

bool CellGridHookPaintCellText(CExtGridWnd*, int, const CExtGridCell&, const RECT&, CDC&)
{
    return false;
}

HFONT CellGridHookQueryCellFont(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD,
                                bool& bFontMustBeDestroyed, DWORD)
{
    bFontMustBeDestroyed = false;
    return nullptr;
}

COLORREF CellGridQueryCellTextColor(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return COLORREF(-1);
}

COLORREF CellGridHookQueryCellBackColor(CExtGridWnd*, const CExtGridCell&, LONG, LONG, INT, INT, DWORD, DWORD)
{
    return COLORREF(-1);
}

COLORREF CellGridDisabledTextColor(CExtGridWnd* pGrid)
{
    return CellGridColor(pGrid, COLOR_BTNSHADOW);
}

COLORREF CellGridDisabledBackColor(CExtGridWnd*)
{
    return COLORREF(-1);
}

DWORD CellGridEditingStyle(CExtGridWnd*)
{
    return 0;
}
