// The popup menus' answers to what the window frames, the resizable dialogs
// and the status bar ask of them (the questions are declared below, in
// toolkit/frame): a dialog's system menu and an edit's context menu are
// toolkit popup menus, menus are closed when a frame starts a system
// command, and pane, label and caption-button tips are the toolkit's tip
// windows. A program that uses the popup menus installs them at start-up
// (InstallPopupMenuServices); until then the platform's answer.
#pragma once

#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/nc_frame_impl.h"

// Installs the answers (CExtFramePopupServices, CExtNcFramePopupServices, the
// resizable dialogs' CExtSystemMenuServices, the edits'
// CExtEditPopupServices, the buttons' CExtButtonMenuServices). Done once at
// start-up; calling it again installs them again.
void InstallPopupMenuServices();

// How the installed CExtSystemMenuServices runs a resizable dialog's
// system menu: the platform menu hMenu shown as a toolkit
// popup menu for hWnd, made through CExtPopupMenuWnd::InstantiatePopupMenu,
// at the point (moved right by the menu's shadow for a right-to-left
// layout, whose menu lies left of the point), with its first item selected
// when asked; the chosen system command goes to nCmd. False when the menu
// could not be made or shown.
bool RunMenuAsSystemMenu(HMENU hMenu, POINT ptScreen, bool bRightToLeft, bool bSelectFirst, HWND hWnd, UINT& nCmd);
