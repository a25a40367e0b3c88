// Placement text: a window's placement kept as one line of text in the
// application profile, "%d,%d,%d,%d,%d,%d" = left, top, right and bottom of
// the normal (restored) rectangle, the show command and the placement flags.
// Used by the resizable dialog (and later by control bars).
#pragma once

#include "framework/framework.h"

// GetWindowPlacement with the record zeroed and sized; false without a window.
bool QueryWindowPlacement(HWND hWnd, WINDOWPLACEMENT* pWp);
// SetWindowPlacement; false without a window.
bool ApplyWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* pWp);

CString FormatPlacementText(const WINDOWPLACEMENT& wp);
// Six integers and nothing else; the rectangle must not be empty and the show
// command must be one the platform knows. The minimized and maximized
// positions of wp stay as they are.
bool ParsePlacementText(LPCTSTR sText, WINDOWPLACEMENT& wp);

// Writes the placement text of the window; false when section or entry is
// empty, the window does not exist or there is no application object.
bool SaveWindowPlacementToProfile(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry);
// Whether a stored normal rectangle may be given back to a window: not one
// at the screen's top-left corner (where a window that was never placed
// lands), and one whose caption lies on a monitor's work area, the top edge
// inside it and enough of its width to take it with the mouse.
bool IsRestorablePlacement(const RECT& rcNormal);
// Applies the stored placement (show command SW_HIDE with bForceHide) and
// redraws the window. False when nothing usable is stored: no text, text
// that is not a placement, or a rectangle IsRestorablePlacement refuses (the
// window then stays where its template or its code put it, within reach).
bool LoadWindowPlacementFromProfile(HWND hWnd, LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide);
