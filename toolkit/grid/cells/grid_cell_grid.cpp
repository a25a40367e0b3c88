/*
 * Gives a cell its view of the grid it sits in, and a neutral answer when there is no grid, which
 * spares callers their own null tests. Colours, fonts and style words are read from the grid's
 * base window, while the hooks are forwarded to the grid window itself. The font lookup leans on
 * the paint manager lookup, which ends at the installed manager. The last function handles a key
 * instead: F4 in a cell's editor ends the edit and then clicks one of the cell's buttons.
 */
#include "toolkit/grid/cells/grid_cell_grid.h"

#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"

#include "toolkit/theme/core/paint_manager_holder.h"

COLORREF CellGridColor(CExtGridWnd* pGrid, int nSysColorIndex)
{
    if (pGrid == nullptr)
        return ::GetSysColor(nSysColorIndex);
    return CellGridBase(pGrid)->GetGridColor(nSysColorIndex);
}

HFONT CellGridFont(CExtGridWnd* pGrid)
{
    // A grid may exist and still have no font of its own, so a null item font falls through to the
    // paint manager just as a missing grid does.
    if (pGrid != nullptr)
        if (HFONT hFont = CellGridBase(pGrid)->GetItemFont())
            return hFont;
    return static_cast<HFONT>(CellGridPaintManager(pGrid)->m_FontNormal.GetSafeHandle());
}

HGDIOBJ SelectCellFont(CDC& dc, HFONT hFont)
{
    // Null means that nothing was selected, so the caller must skip the restoring SelectObject for
    // it.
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
    // Set before the null test so that the caller's flag has a defined value on every path.
    bFontMustBeDestroyed = false;
    if (pGrid == nullptr)
        return nullptr;
    HFONT hFont = pGrid->HookQueryCellFont(cell, nColNo, nRowNo, nColType, nRowType, dwAreaFlags, bFontMustBeDestroyed,
                                           dwStateFlags);
    // A hook may set the flag and still return no font. Clearing it here keeps the rule that true
    // comes only with a font handle the caller has to delete.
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

bool CellEditorKeyOpensButton(CExtGridCell& cell, const MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid,
                              LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                              INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, bool bDropDownFirst)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F4 || (cell.GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    INT nButton = -1;
    // The else belongs to the whole condition: with bDropDownFirst set and the drop-down disabled
    // the ellipsis is still tried, while without bDropDownFirst the drop-down is not considered at
    // all.
    if (bDropDownFirst &&
        cell.IsButtonEnabled(CExtGridCell::BUTTON_DROPDOWN, pGrid, nColNo, nRowNo, nColType, nRowType))
        nButton = CExtGridCell::BUTTON_DROPDOWN;
    else if (cell.IsButtonEnabled(CExtGridCell::BUTTON_ELLIPSIS, pGrid, nColNo, nRowNo, nColType, nRowType))
        nButton = CExtGridCell::BUTTON_ELLIPSIS;
    if (nButton < 0)
        return false;
    // The editor keeps the rectangles it was handed; it is gone after its
    // end.
    const RECT rcExtra = rcCellExtra, rcCellCopy = rcCell;
    // The edit ends before the click, so the button's handler meets the cell after the edit and
    // not during it. An editor that is not a CExtGridInplaceEdit, or a handle without a permanent
    // CWnd, gives null here; the click then follows without ending anything.
    if (auto* pEditor = dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(hWndEditor)))
        pEditor->EndEdit(true, VK_F4);
    cell.OnButtonClicked(pGrid, nButton, rcExtra, rcCellCopy, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                         nRowType);
    return true;
}
