/*
 * Picks a font for a control's text without creating one, so the returned handle belongs to a
 * window or is a stock object, and callers must not delete it.
 */
#include "toolkit/frame/control_font.h"

HFONT GetWindowFontOrDefault(HWND hWnd)
{
    HFONT hFont = nullptr;
    if (hWnd != nullptr && ::IsWindow(hWnd))
    {
        hFont = reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0));
        if (hFont == nullptr)
        {
            const HWND hWndParent = ::GetParent(hWnd);
            if (hWndParent != nullptr)
                hFont = reinterpret_cast<HFONT>(::SendMessage(hWndParent, WM_GETFONT, 0, 0));
        }
    }
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return hFont;
}
