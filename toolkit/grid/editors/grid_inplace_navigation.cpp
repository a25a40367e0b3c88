/*
 * Helpers shared by in-place editors: whether an arrow key may leave the cell, the move to the
 * neighbour, and a font copy for the editor. An editor asks GridEditorArrowMayLeave first and
 * calls GridEditorLeaveForNeighbour only on true.
 */
#include "toolkit/grid/editors/grid_inplace_navigation.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"

bool GridEditorArrowMayLeave(CExtGridWnd* pGrid, LONG nColNo, INT nColType, INT nRowType, UINT nKey, bool bKeepInside)
{
    if (pGrid == nullptr || nColType != 0 || nRowType != 0 || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_SHIFT) < 0)
        return false;
    const DWORD dwEditing = pGrid->GetBehaviourWord();
    if (nKey == VK_UP || nKey == VK_DOWN)
        return (dwEditing & 0x40) != 0 && pGrid->GetScrollModeV() != 3;
    // bKeepInside holds back only the horizontal arrows; Up and Down were decided above.
    if ((dwEditing & 0x20) == 0 || pGrid->GetScrollModeH() == 3 || bKeepInside)
        return false;
    if (nKey == VK_LEFT)
        return nColNo != 0;
    // With five columns, Right may leave column 3 but not column 4.
    return nColNo < pGrid->GetColumnCount() - 1;
}

LRESULT GridEditorLeaveForNeighbour(HWND hWndEditor, CExtGridWnd* pGrid, UINT nKey, LPARAM lParam,
                                    const std::function<void()>& fnEndEdit)
{
    const HWND hWndParent = ::GetParent(hWndEditor);
    if (hWndParent == nullptr)
        return 0;
    // Read before the callback, since ending the edit or the key sent afterwards may destroy the
    // grid.
    const DWORD dwEditing = pGrid->GetBehaviourWord();
    const bool bHorz = nKey == VK_LEFT || nKey == VK_RIGHT;
    const HWND hWndGrid = pGrid->GetSafeHwnd();
    fnEndEdit();
    // The editor may be gone from here on.
    const LRESULT lResult = ::SendMessage(hWndParent, WM_KEYDOWN, nKey, lParam);
    const bool bNoRestart = bHorz ? (dwEditing & 0x40000000) != 0 : (dwEditing & 0x80000000) != 0;
    // Editing restarts only if the old editor is gone and the handle still maps to the same grid
    // object; the pointer is compared before it is used.
    if (!bNoRestart && hWndGrid != nullptr && ::IsWindow(hWndGrid) && !::IsWindow(hWndEditor) &&
        CWnd::FromHandlePermanent(hWndGrid) == pGrid)
        pGrid->EditCell(-1, -1, 0, 0, true, nullptr);
    return lResult;
}

HFONT GridEditorFontCopy(CExtGridCell& cell, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType)
{
    bool bDeleteFont = false;
    HFONT hFont = cell.OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   GridHitFlagsFromAreaTypes(nColType, nRowType), bDeleteFont);
    if (hFont == nullptr)
    {
        // The fallback fonts belong to the grid or the system and must not be deleted here.
        bDeleteFont = false;
        hFont = CellGridBase(pGrid)->GetItemFont();
    }
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    if (hFont == nullptr)
        return nullptr;
    // The caller gets a new font of its own, so the source can be released once its description is
    // read.
    LOGFONTA lf = {};
    const bool bGotFont = ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
    if (bDeleteFont)
        ::DeleteObject(hFont);
    return bGotFont ? ::CreateFontIndirectA(&lf) : nullptr;
}
