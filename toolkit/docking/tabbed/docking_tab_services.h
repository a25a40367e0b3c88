// What the tab strips ask of docking (CExtTabWndSiteServices of
// toolkit/tabs), answered here: customize mode through the bars'
// customization site, context-help mode, a frame's print preview and OLE
// state, and the reposition query a tab strip answers for a frame (it takes
// no space), the popup-menu events of the MDI and page-container strips, and
// the dynamic bar site's document area (its container and pages, a document
// tab's drag, the strip's close buttons).
#pragma once

// Installs the answers; the program calls it once at start-up
// (InstallToolkitServices).
void InstallDockingTabServices();
