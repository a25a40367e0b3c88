/*
 * Answers which window lies under the mouse, through an installed lookup if there is one and the
 * real cursor position otherwise.
 */
#include "toolkit/theme/core/paint_ribbon.h"

namespace {

HWND (*g_pfnWindowUnderCursor)() = nullptr;

} // namespace

HWND GetThemeWindowUnderCursor()
{
    if (g_pfnWindowUnderCursor != nullptr)
        return g_pfnWindowUnderCursor();
    POINT pt = {};
    if (!::GetCursorPos(&pt))
        return nullptr;
    return ::WindowFromPoint(pt);
}

void SetThemeWindowUnderCursorLookup(HWND (*pfnLookup)())
{
    g_pfnWindowUnderCursor = pfnLookup;
}
