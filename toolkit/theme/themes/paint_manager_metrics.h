// Bar, button and control metrics of the themes (the bodies of the base
// class and of each theme class are in paint_manager_metrics.cpp), and two
// window helpers of the page containers.
#pragma once

#include "framework/framework.h"

// The client rectangle of the window (flag bit 0) or its window rectangle
// moved to the origin; an empty rectangle for a handle that is no window.
RECT GetTargetWindowRect(HWND hWnd, DWORD dwFlags);
// The stored handle when it is non-null and still a window, else nullptr.
HWND GetValidWindowHandle(HWND hWndStored);
