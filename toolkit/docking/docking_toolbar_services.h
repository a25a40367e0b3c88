// CExtDockingToolBarServices: what the control bars and dock bars ask of the
// tool bars and the customization site, which live in a later folder
// (toolkit/toolbar). The tool-bar library installs its implementation
// through CExtServices; until then these defaults answer "no site, no tool
// bars": no bar has a customization site, nothing is in customize mode and
// there is no tool-bar tracking to end.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtControlBar;
class CExtCustomizeCmdTreeNode;
class CExtCustomizeSite; // the customization site of the tool-bar subsystem
class CExtPopupMenuWnd;

class CExtDockingToolBarServices
{
public:
    static constexpr const char* kServiceName = "CExtDockingToolBarServices";
    virtual ~CExtDockingToolBarServices() = default;

    // ---- the customization site ------------------------------------------

    // The site that serves a window (its window map, else the site that
    // answers its query up the parent chain); nullptr when none does.
    virtual CExtCustomizeSite* FindSiteForWindow(HWND hWnd) { return nullptr; }
    // The site is in customize mode.
    virtual bool IsCustomizeMode(CExtCustomizeSite* pSite) { return false; }
    // The command node the site is dragging, nullptr when none.
    virtual CExtCustomizeCmdTreeNode* GetDraggedNode(CExtCustomizeSite* pSite) { return nullptr; }
    // Starts customize mode at once (the Customize dialog opens).
    virtual void DoCustomize(CExtCustomizeSite* pSite) {}
    // The site has a customize mode to offer in the bars' menus (every site
    // unless it says otherwise).
    virtual bool OffersCustomizeMode(CExtCustomizeSite* pSite) { return pSite != nullptr; }
    // Closes the popup menu the site keeps open in customize mode.
    virtual void CancelCustomizeModePopups(CExtCustomizeSite* pSite) {}
    // Hides the node popup the site keeps open in customize mode (parked
    // again when one is parked), without closing it.
    virtual void HideNodePopup(CExtCustomizeSite* pSite) {}
    // A bar was moved, shown or hidden: the site's form lists it again.
    virtual void RefreshFormToolbarList(CExtCustomizeSite* pSite, CExtControlBar* pBar) {}
    // Adds a line for the bar to the tool-bar list of the Customize dialog.
    virtual void AddBarToCustomizeList(CObject* pToolbarsList, CExtControlBar* pBar) {}

    // ---- the tool bars and the menu bar ------------------------------------

    // Every tool bar ends its button tracking and closes the menu it opened.
    virtual void CancelAllBarsTracking() {}
    // A tool bar is in menu-tracking mode (one of its buttons' menus is
    // open); false without tool bars.
    virtual bool IsMenuTracking() { return false; }
    // Every menu bar of the frame leaves its keyboard (menu-tracking) mode.
    virtual void EndTrackingMode(CFrameWnd* pFrame) {}
    // A tool bar lays its buttons out again after its frame changed (other
    // bars: nothing).
    virtual void RecalcButtonsLayout(CExtControlBar* pBar) {}
    // The tool bar's bar flags (bit 1: it keeps its horizontal layout while
    // floating and cannot be resized); 0 for other bars.
    virtual DWORD GetToolBarBarFlags(CExtControlBar* pBar) { return 0; }

    // ---- the bars menus ------------------------------------------------------

    // The window is a tool bar (the menu bar included); false without tool
    // bars.
    virtual bool IsToolBar(CWnd* pWnd) { return false; }
    // The tool bar may be customized (bit 1 of its customize flags).
    virtual bool IsToolBarCustomizable(CWnd* pWnd) { return false; }
    // Appends the tool bar's add-or-remove-buttons submenu (with its reset
    // entries) to the popup menu; false when pBar is no tool bar.
    virtual bool AppendAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup, CControlBar* pBar) { return false; }
};
