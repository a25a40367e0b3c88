// The ribbon page as a customization site: what it answers differently from
// a plain site (the menu context, the customize frame: a popup page's is its
// owner page's).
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
    // A popup page customizes for the page it acts for.
    if (IsPopupPage())
    {
        CExtRibbonPage* pOwner = GetRibbonOwnerPage();
        return pOwner != nullptr && pOwner != this ? pOwner->GetCustomizeFrame() : nullptr;
    }
    return GetSafeHwnd() != nullptr ? GetParent() : nullptr;
}
