// Small helpers shared by the sources of the lists library; not part of its
// interface (no header outside toolkit/controls/lists includes this one).
#pragma once

#include "framework/framework.h"

namespace ext_lists_detail {

// What a header or list control does when a paint manager changes: nothing
// once its window is gone; its frame recomputed and the whole window redrawn
// when the changed manager is its own (bOwnManager); always invalidated.
inline void RefreshForChangedPaintManager(CWnd& wnd, bool bOwnManager)
{
    if (wnd.m_hWnd == nullptr || !::IsWindow(wnd.m_hWnd))
        return;
    if (bOwnManager)
    {
        wnd.SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_NOOWNERZORDER);
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    wnd.Invalidate(TRUE);
}

// Enter or Escape in a control of a dialog: the dialog's IDOK or IDCANCEL as
// a command, when the control, the dialog and every window between them are
// enabled and visible and the dialog's button of that id, if it has one, is
// too. A grayed Close command of the dialog's system menu blocks Escape only.
inline void PassKeyToDialogOf(HWND hWndControl, UINT nChar)
{
    if (hWndControl == nullptr || !::IsWindow(hWndControl) || !::IsWindowEnabled(hWndControl) ||
        !::IsWindowVisible(hWndControl))
        return;
    HWND hWndDialog = hWndControl;
    while ((::GetWindowLongPtrA(hWndDialog, GWL_STYLE) & WS_CHILD) != 0)
    {
        hWndDialog = ::GetParent(hWndDialog);
        if (hWndDialog == nullptr || !::IsWindowEnabled(hWndDialog) || !::IsWindowVisible(hWndDialog))
            return;
    }
    if (hWndDialog == hWndControl)
        return;
    const int nId = nChar == VK_RETURN ? IDOK : IDCANCEL;
    if (const HWND hWndButton = ::GetDlgItem(hWndDialog, nId))
        if (!::IsWindowEnabled(hWndButton) || !::IsWindowVisible(hWndButton))
            return;
    if (nChar == VK_ESCAPE)
        if (const HMENU hSysMenu = ::GetSystemMenu(hWndDialog, FALSE))
        {
            const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
            if (nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED)) != 0)
                return;
        }
    ::SendMessageA(hWndDialog, WM_COMMAND, static_cast<WPARAM>(nId), 0);
}

} // namespace ext_lists_detail
