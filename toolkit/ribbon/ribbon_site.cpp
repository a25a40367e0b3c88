// The ribbon page as a customization site: what it answers differently from
// a plain site (the menu context, the customize frame: the owner page's for
// a page in a popup) and its answer to the site query sent to its parent
// window.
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

bool CExtRibbonPage::CParentSiteHook::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                                   LPARAM&)
{
    if (nMessage != CExtCustomizeSite::g_nMsgQueryCustomizeSite || m_page.IsPopupPage() ||
        m_page.GetSafeHwnd() == nullptr || ::GetParent(m_page.GetSafeHwnd()) != hWndHooked ||
        static_cast<CExtCustomizeSite&>(m_page).IsCustomizeMode())
        return false;
    if (wParam != 0)
        *reinterpret_cast<CExtCustomizeSite**>(wParam) = &m_page;
    lResult = 1;
    return true;
}

void CExtRibbonPage::HookParentForSiteQuery()
{
    m_parentSiteHook.UnhookAllWindows();
    if (IsPopupPage() || GetSafeHwnd() == nullptr)
        return;
    if (HWND hWndParent = ::GetParent(GetSafeHwnd()))
        m_parentSiteHook.HookWindow(hWndParent, false, true);
}

bool CExtRibbonPage::IsParentSiteHooked() const
{
    const HWND hWndParent = GetSafeHwnd() != nullptr ? ::GetParent(GetSafeHwnd()) : nullptr;
    return hWndParent != nullptr && m_parentSiteHook.IsHookedTo(hWndParent);
}
