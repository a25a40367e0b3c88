// The bar menus: what a right click on a bar, a dock bar, a floating frame's
// caption, the auto-hide slider or the status bar shows (the frame's bars
// menu, CExtControlBar::FillBarsMenu), the Options caption button's menu and
// the tracked-menu paint of a caption button. The operations are members of
// CExtControlBar, CExtDockBar and CExtBarNcAreaButtonMenu; this header holds
// what the program installs.
#pragma once

#include "framework/framework.h"

// Installs the docking library's CExtFramePopupServices around the one
// installed before (the menu library's): everything is passed on, and
// TrackBarsMenu shows the frame's bars menu (event 3, the status bar's).
// Called by InstallToolkitServices after the menu library's services.
void InstallDockingBarMenuServices();
