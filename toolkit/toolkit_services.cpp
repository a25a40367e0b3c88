/*
 * Runs the installers of the toolkit's later libraries one after another in a single function,
 * which keeps no state and gets no result back from them.
 */
#include "toolkit/toolkit_services.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/docking/state/bar_menus.h"
#include "toolkit/docking/tabbed/docking_tab_services.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/grid/print/print_preview_query.h"
#include "toolkit/menu/popup_menu_frame_services.h"
#include "toolkit/ribbon/ribbon_services.h"
#include "toolkit/shell/shell_browse_services.h"
#include "toolkit/toolbar/iconedit/icon_edit_service.h"
#include "toolkit/toolbar/toolbar_services.h"

void InstallToolkitServices()
{
    // The bars menu wraps the popup menus' frame services: in this order.
    InstallPopupMenuServices();
    // Wraps whatever is installed at this moment, so a call that replaces the popup menus' frame
    // services must not come after it.
    InstallDockingBarMenuServices();
    // The order stated above binds only the first two calls; a new installer that wraps another's
    // services must likewise follow it.
    InstallNcsbContainerServices();
    InstallDockingTabServices();
    InstallDockMarkerServices();
    InstallToolBarServices();
    InstallMessageBoxServices();
    InstallIconEditServices();
    InstallRibbonServices();
    InstallPrintPreviewQuery();
    InstallShellBrowseServices();
}
