// The ribbon page as a customization site: what it answers differently from
// a plain site (the menu context, the customize frame and bar: the owner
// page's for a page in a popup), its own customization in the site, and its
// answer to the site query sent to its parent window.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"

CExtCustomizeSite::CustomizeMenuContext* CExtRibbonPage::MenuContextGetCurrent()
{
    return GetActiveMenuContext();
}

CExtCustomizeSite::CustomizeMenuContext* CExtRibbonPage::MenuContextFindForActiveView()
{
    return GetActiveMenuContext();
}

CExtCustomizeSite::CustomizeMenuContext* CExtRibbonPage::MenuContextSetCurrent(CustomizeMenuContext*)
{
    return nullptr;
}

CWnd* CExtRibbonPage::GetCustomizeFrame()
{
    // A page in a popup customizes for the ribbon that owns the popup.
    if (CExtRibbonPage* pOwner = GetRibbonOwnerPage())
        return pOwner->GetCustomizeFrame();
    return GetSafeHwnd() != nullptr ? GetParent() : nullptr;
}

CWnd* CExtRibbonPage::GetHostWnd()
{
    if (CExtRibbonPage* pOwner = GetRibbonOwnerPage())
        return pOwner->GetHostWnd();
    return GetSafeHwnd() != nullptr ? this : nullptr;
}

bool CExtRibbonPage::EnablePageCustomization()
{
    if (IsPopupPage() || GetSafeHwnd() == nullptr ||
        (CExtCustomizeSite::m_nState & CExtCustomizeSite::STATE_ENABLED) != 0)
        return false;
    CExtCustomizeSite::m_dwSiteFlags = 0;
    return EnableCustomization(this, kPageCustomizeOptions);
}

void CExtRibbonPage::UpdateAccelerators(bool bPost)
{
    if (!IsPopupPage() && IsParentSiteHooked())
        CExtCustomizeSite::UpdateAccelerators(bPost);
}

void CExtRibbonPage::OnRegisterBars()
{
    RegisterBar(this);
}

CExtCustomizeSite* CExtRibbonPage::GetCustomizeSite()
{
    return GetSafeHwnd() != nullptr ? static_cast<CExtCustomizeSite*>(this) : nullptr;
}

void CExtRibbonPage::RebuildButtons(bool bRecalc)
{
    if (m_pRoot != nullptr)
        UpdateMenuBar(bRecalc);
}

bool CExtRibbonPage::CParentSiteHook::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                                                   LPARAM&)
{
    if (!ExtIsRegisteredMessage(nMessage, CExtCustomizeSite::g_nMsgQueryCustomizeSite) || m_page.IsPopupPage() ||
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
    const HWND hWndParent = ::GetParent(GetSafeHwnd());
    if (hWndParent == nullptr)
        return;
    // A parent that another site answers for stays that site's.
    CExtCustomizeSite* pServing = nullptr;
    if (::SendMessageA(hWndParent, g_nMsgQueryCustomizeSite, reinterpret_cast<WPARAM>(&pServing), 0) != 0 &&
        pServing != nullptr && pServing != this)
        return;
    m_parentSiteHook.HookWindow(hWndParent, false, true);
}

bool CExtRibbonPage::HookWindow(HWND hWnd, bool bRemove, bool bAddToHead)
{
    if (!bRemove && IsPopupPage())
        return false;
    return CExtMenuControlBar::HookWindow(hWnd, bRemove, bAddToHead);
}

bool CExtRibbonPage::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupNext) ||
        ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupPrev))
        return false;
    return CExtMenuControlBar::OnHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
}

bool CExtRibbonPage::IsParentSiteHooked() const
{
    const HWND hWndParent = GetSafeHwnd() != nullptr ? ::GetParent(GetSafeHwnd()) : nullptr;
    return hWndParent != nullptr && m_parentSiteHook.IsHookedTo(hWndParent);
}
