// The font a toolkit control draws its text with.
#pragma once

#include "framework/framework.h"

// The window's font (WM_GETFONT), else its parent's, else the stock
// DEFAULT_GUI_FONT, else SYSTEM_FONT.
HFONT GetWindowFontOrDefault(HWND hWnd);
