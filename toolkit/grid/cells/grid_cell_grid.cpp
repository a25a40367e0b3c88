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

COLORREF CellGridDisabledTextColor(CExtGridWnd* pGrid)
{
    return CellGridColor(pGrid, COLOR_BTNSHADOW);
}
