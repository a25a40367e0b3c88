// The ribbon's answers to the popup menus (toolkit/menu), which cannot see
// the ribbon: whether a menu closing from a ribbon page fades, and whether a
// menu is one of the ribbon's own popups. InstallRibbonServices() installs
// them (called by InstallToolkitServices).
#pragma once

class CExtPopupMenuRibbonServices;

void InstallRibbonServices();
// The ribbon's implementation, for a test's scope.
CExtPopupMenuRibbonServices& GetRibbonPopupMenuServices();
