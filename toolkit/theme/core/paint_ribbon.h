// What the ribbon painters take from their callers besides the objects they
// are given (theme_services.h): the record of the application menu's command
// buttons, and the window under the mouse cursor, which the in-place
// gallery's hot look reads at paint time (a test, or a program that draws off
// screen, may put its own lookup in place).
#pragma once

#include "toolkit/theme/core/paint_manager.h"

// One command button at the bottom of the application menu ("Options",
// "Exit"), built by the ribbon bar for one call of
// PaintRibbonFileMenuButton, which reads and writes it.
class CExtPaintManager::RibbonFileMenuButtonData
{
public:
    // Bits of m_nStateFlags.
    enum : BYTE
    {
        STATE_HOT = 0x01,
        STATE_PRESSED = 0x02,
        STATE_HANDLED = 0x04, // set by the theme that handled the button
    };

    // The window the button belongs to (the application menu).
    CObject* m_pOwner = nullptr;
    // nullptr: measure only (the width goes to m_nWidth).
    CDC* m_pDC = nullptr;
    int m_nWidth = 0;
    RECT m_rcButton = {0, 0, 0, 0};
    BYTE m_nStateFlags = 0;
};

// The window under the cursor: WindowFromPoint of GetCursorPos, or what the
// installed lookup answers.
HWND GetThemeWindowUnderCursor();
// Installs a lookup (nullptr: the cursor's own again).
void SetThemeWindowUnderCursorLookup(HWND (*pfnLookup)());
