// The steps the field editors of the date-time, duration and coordinate
// cells share: creating the window with the cell's font, colours, layout
// and read-only state; showing it with the focus; and their common window
// procedure: the cell first, focus loss and Enter commit, Escape, cancel
// and deactivation do not, Tab to the next control, and the arrows leave
// for the neighbour cell from the first (Left) or last (Right) editable
// field.
#pragma once

#include "toolkit/grid/editors/grid_inplace_editor.h"
#include "toolkit/grid/editors/grid_inplace_navigation.h"

constexpr UINT kGridFieldEditorId = 0x7FFE;

// The common start of both field editors: the font, the colours, the
// window, its font, layout and read-only state. False when it failed (the
// editor is deleted then).
template <class Editor>
inline bool GridFieldEditorCreate(Editor& editor)
{
    CExtGridWnd* pGrid = editor.m_pWndGrid;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr || !::IsWindow(pGrid->GetSafeHwnd()))
        return false;
    CExtGridCell& cell = *editor.m_pCell;
    editor.m_hFont = GridEditorFontCopy(cell, pGrid, editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                        editor.m_nRowNo, editor.m_nColType, editor.m_nRowType);
    if (editor.m_hFont == nullptr)
        return false;
    const DWORD dwAreaFlags = GridHitFlagsFromAreaTypes(editor.m_nColType, editor.m_nRowType);
    const UINT nLayout =
        cell.QueryValueAlignClass(editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo, editor.m_nRowNo,
                                  editor.m_nColType, editor.m_nRowType, dwAreaFlags, 0, true, true, true);
    bool bReadOnly = false, bHiddenChars = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.QueryEditorTextOptions(pGrid, nullptr, editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                editor.m_nRowNo, editor.m_nColType, editor.m_nRowType, dwAreaFlags, bReadOnly,
                                bHiddenChars, clrBack, clrText);
    const auto fnColor = [](COLORREF clr0, COLORREF clr1, COLORREF clrOption) {
        return clr0 != COLORREF(-1) ? clr0 : (clr1 != COLORREF(-1) ? clr1 : clrOption);
    };
    clrText = fnColor(cell.GetTextColorAt(0), cell.GetTextColorAt(1), clrText);
    clrBack = fnColor(cell.GetBackColorAt(0), cell.GetBackColorAt(1), clrBack);
    if (clrText != COLORREF(-1))
        editor.SetTextColor(clrText);
    if (clrBack != COLORREF(-1))
        editor.SetBkColor(clrBack);
    editor.SetCreating(true);
    if (!editor.Create(CWnd::FromHandle(pGrid->GetSafeHwnd()), editor.m_rcEditor, kGridFieldEditorId,
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP) ||
        editor.m_hWnd == nullptr)
        return false;
    editor.SendMessage(WM_SETFONT, WPARAM(editor.m_hFont), TRUE);
    editor.SetLayoutValue((nLayout & DT_RIGHT) != 0 ? 1 : ((nLayout & DT_CENTER) != 0 ? 2 : 0));
    if ((cell.GetStyle() & EGCS_READ_ONLY) != 0 || bReadOnly)
        editor.SetReadOnly(true);
    return true;
}

template <class Editor>
inline void GridFieldEditorShow(Editor& editor)
{
    ::SetWindowPos(editor.m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    editor.SetFocus();
    editor.SetCreating(false);
}

// The window procedure the field editors share; false: not handled.
template <class Editor>
inline bool GridFieldEditorWindowProc(Editor& editor, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    if (editor.m_pCell->OnEditorWindowProc(lResult, message, wParam, lParam, editor.m_hWnd, editor.m_pWndGrid,
                                           editor.m_nVisibleColNo, editor.m_nVisibleRowNo, editor.m_nColNo,
                                           editor.m_nRowNo, editor.m_nColType, editor.m_nRowType, editor.m_rcCellExtra,
                                           editor.m_rcCell, editor.m_rcEditor))
        return true;
    switch (message)
    {
    case WM_KILLFOCUS:
        if (editor.IsCreating())
            return false;
        editor.EndEdit(true, 0);
        return true;
    case WM_CANCELMODE:
        if (editor.IsCreating())
            return false;
        editor.EndEdit(false, 0);
        return true;
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            editor.EndEdit(false, 0);
        return true;
    case WM_GETDLGCODE:
        lResult = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        return true;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_TAB:
        {
            const HWND hWndOwner = ::GetParent(editor.m_hWnd);
            if (hWndOwner != nullptr && (::GetWindowLong(hWndOwner, GWL_STYLE) & WS_POPUP) == 0)
                if (const HWND hWndTop = ::GetParent(hWndOwner))
                    ::SendMessage(hWndTop, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return true;
        }
        case VK_RETURN:
            editor.EndEdit(true, VK_RETURN);
            return true;
        case VK_ESCAPE:
            editor.EndEdit(false, VK_ESCAPE);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        {
            // Left and Right stay inside from a field that is not the first
            // (Left) or last (Right) editable one.
            bool bKeepInside = false;
            if (wParam == VK_LEFT || wParam == VK_RIGHT)
            {
                const auto* pItem = editor.GetSelectedItem();
                bKeepInside = pItem != nullptr && (wParam == VK_LEFT ? !editor.IsFirstEditableItem(pItem)
                                                                     : !editor.IsLastEditableItem(pItem));
            }
            if (!GridEditorArrowMayLeave(editor.m_pWndGrid, editor.m_nColNo, editor.m_nColType, editor.m_nRowType,
                                         UINT(wParam), bKeepInside))
                return false;
            lResult = GridEditorLeaveForNeighbour(editor.m_hWnd, editor.m_pWndGrid, UINT(wParam), lParam,
                                                  [&editor, wParam] { editor.EndEdit(true, UINT(wParam)); });
            return true;
        }
        default:
            return false;
        }
    default:
        return false;
    }
}
