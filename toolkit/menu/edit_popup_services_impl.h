// The popup menus' side of what the themed edits ask of them
// (CExtEditPopupServices): the edit-command context menu built from the
// command profile and tracked as a toolkit popup menu. Programs call
// InstallEditPopupServices once at start-up.
#pragma once

void InstallEditPopupServices();
