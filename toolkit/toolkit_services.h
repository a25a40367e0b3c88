// The services the toolkit's later libraries provide to the earlier ones
// (the popup menus to the frames, dialogs and controls; the scroll containers
// to the skinned non-client scroll bars, the message box to the frame's
// controls, the shell's file and folder dialogs to the grid's cells),
// installed together. A program calls
// InstallToolkitServices once at start-up, before it creates its windows;
// CExtServices::Dump lists what is installed.
//
// One installed service wraps another, so the order of installation matters:
// the docking library's CExtFramePopupServices (InstallDockingBarMenuServices)
// takes the one installed before it, the menu library's
// (InstallPopupMenuServices), passes every question on to it and answers the
// bars menu itself. The menu library's services are therefore installed
// first; the other way round, the menu library's would replace docking's, and
// the status bar's right click would show no bars menu.
#pragma once

void InstallToolkitServices();
