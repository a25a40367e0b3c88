// The ribbon page as a customization site: what it answers differently from
// a plain site (the menu context, the customize frame: the owner page's for
// a page in a popup).
#include "toolkit/ribbon/ribbon_page.h"

CExtCustomizeSite::CustomizeMenuContext* CExtRibbonPage::MenuContextGetCurrent()
{
    return GetActiveMenuContext();
}

CExtCustomizeSite::CustomizeMenuContext* CExtRibbonPage::MenuContextFindForActiveView()
{
    return GetActiveMenuContext();
}

CWnd* CExtRibbonPage::GetCustomizeFrame()
{
    // A page in a popup customizes for the ribbon that owns the popup.
    if (CExtRibbonPage* pOwner = GetRibbonOwnerPage())
        return pOwner->GetCustomizeFrame();
    return GetSafeHwnd() != nullptr ? GetParent() : nullptr;
}
