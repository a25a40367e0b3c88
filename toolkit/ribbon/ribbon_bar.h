// CExtRibbonBar: the ribbon of a frame window. A ribbon page whose root holds
// the file node, the quick-access collection, the tab-page collection and the
// right-side collection; it adds tab selection, the file button, the
// minimized ribbon, keyboard navigation and key tips, the context menus, the
// quick access tool bar, the ribbon state and the shared frame caption.
#pragma once

#include "toolkit/ribbon/ribbon_page.h"

class CExtRibbonButtonFile;

class CExtRibbonBar : public CExtRibbonPage
{
    DECLARE_DYNCREATE(CExtRibbonBar)
public:
    CExtRibbonBar();
    ~CExtRibbonBar() override;

    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // (end of the quick-access and state part)

protected:
    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // (end of the quick-access and state part)
};
