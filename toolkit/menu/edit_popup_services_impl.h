// The popup menus' side of what the themed edits ask of them
// (CExtEditPopupServices): the edit-command context menu built from the
// command profile and tracked as a toolkit popup menu. Installed with the
// other services of the popup menus (InstallPopupMenuServices).
#pragma once

void InstallEditPopupServices();
