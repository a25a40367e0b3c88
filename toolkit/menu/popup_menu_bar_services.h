// What the popup menus ask of the tool bars, which live in a later
// subsystem: the tool bars install their implementation in CExtServices.
// Until then (and in programs without tool bars) the default body does the
// menus' part of the job.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

// Implemented by the tool bars.
class CExtPopupMenuBarServices
{
public:
    static constexpr const char* kServiceName = "CExtPopupMenuBarServices";
    virtual ~CExtPopupMenuBarServices() = default;

    // Ends the menu tracking of every tool bar and closes the tracked menus
    // (CExtToolControlBar::CancelAllBarsTracking). Without tool bars: the
    // menus' part alone, WM_CANCELMODE posted to the tracked top menu when
    // one tracks and the site is not closing.
    virtual void CancelAllBarsTracking();
    // Asks every tool bar to close its own popups
    // (CExtToolControlBar::CloseAllBarPopups). Without tool bars: nothing.
    virtual void CloseAllBarPopups() {}
    // A bar tracks its buttons' menus (CExtToolControlBar::g_bMenuTracking):
    // Left and Right at a top menu then move to the neighbouring button's
    // menu and menus open without animation. Without tool bars: false.
    virtual bool IsBarMenuTracking() { return false; }
};
