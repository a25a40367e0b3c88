// Small helpers shared by the sources of the menu library; not part of its
// interface (no header outside toolkit/menu includes this one).
#pragma once

#include "framework/datetime.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

namespace ext_menu_detail {

// A window handle that names a window that still exists.
inline bool IsWnd(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// The key is down at this moment (the asynchronous state, not the state as
// of the message being handled). The menus read the keys in a keyboard hook
// and eat them there: the keys eaten never reach the thread's key state, so
// the physical state is what is meant. A window handling its own key
// messages reads GetKeyState instead.
inline bool IsKeyDown(int nVirtKey)
{
    return (::GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

// The paint manager the menu draws with: its own or, when it has none, the
// global one.
inline CExtPaintManager* PaintManagerOf(CExtPopupMenuWnd* pMenu)
{
    CExtPaintManager* pPM = pMenu != nullptr ? pMenu->GetPaintManager() : nullptr;
    return pPM != nullptr ? pPM : g_PaintManager.GetPM();
}

inline bool IsValidDate(const COleDateTime& dt)
{
    return dt.GetStatus() == COleDateTime::valid;
}

} // namespace ext_menu_detail
