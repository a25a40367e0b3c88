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

bool CellGridHookPaintCellBackground(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                     INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags,
                                     DWORD dwHelperPaintFlags)
{
    return pGrid != nullptr && pGrid->HookPaintCellBackground(cell, dc, nColNo, nRowNo, nColType, nRowType, rcCell,
                                                              dwAreaFlags, dwHelperPaintFlags);
}

bool CellGridHookPaintCell(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                           INT nColType, INT nRowType, const RECT& rcCell, DWORD dwAreaFlags, DWORD dwHelperPaintFlags)
{
    return pGrid != nullptr &&
           pGrid->HookPaintCell(cell, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags, dwHelperPaintFlags);
}

bool CellGridHookPaintCellText(CExtGridWnd* pGrid, int nPhase, const CExtGridCell& cell, const RECT& rcText, CDC& dc,
                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                               DWORD dwHelperPaintFlags)
{
    return pGrid != nullptr && pGrid->HookPaintCellText(nPhase, cell, rcText, dc, nColNo, nRowNo, nColType, nRowType,
                                                        dwAreaFlags, dwHelperPaintFlags);
}

HFONT CellGridHookQueryCellFont(CExtGridWnd* pGrid, const CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed, DWORD dwStateFlags)
{
    bFontMustBeDestroyed = false;
    if (pGrid == nullptr)
        return nullptr;
    HFONT hFont = pGrid->HookQueryCellFont(cell, nColNo, nRowNo, nColType, nRowType, dwAreaFlags, bFontMustBeDestroyed,
                                           dwStateFlags);
    if (hFont == nullptr)
        bFontMustBeDestroyed = false;
    return hFont;
}

COLORREF CellGridQueryCellTextColor(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc, LONG nColNo, LONG nRowNo,
                                    DWORD dwAreaFlags)
{
    return pGrid != nullptr ? pGrid->OnQueryCellTextColor(cell, dc, nColNo, nRowNo, dwAreaFlags) : COLORREF(-1);
}

COLORREF CellGridHookQueryCellBackColor(CExtGridWnd* pGrid, const CExtGridCell& cell, CDC& dc)
{
    return pGrid != nullptr ? pGrid->HookQueryCellBackColor(cell, dc) : COLORREF(-1);
}

DWORD CellGridEditingStyle(CExtGridWnd* pGrid)
{
    return pGrid != nullptr ? pGrid->GetBehaviourWord() : 0;
}
