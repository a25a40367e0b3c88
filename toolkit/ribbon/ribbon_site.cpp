// The ribbon page as a customization site: what it answers differently from
// a plain site (the menu context, the customize frame).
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
    return GetSafeHwnd() != nullptr ? GetParent() : nullptr;
}
