// CExtRibbonPopupMenuWnd: the hosted page, the popup's life (profile
// binding, the hook spy, the source group) and the hook's rules for clicks,
// wheels and keys outside the popup.
#include "toolkit/ribbon/ribbon_popup_menu.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

IMPLEMENT_DYNCREATE(CExtRibbonPopupMenuWnd, CExtPopupControlMenuWnd)

namespace {

bool IsLiveWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

} // namespace

CExtRibbonPopupMenuWnd::CExtRibbonPopupMenuWnd(HWND hWndOwner, CExtRibbonButtonGroup* pSource)
    : m_hWndOwner(hWndOwner), m_pSource(pSource), m_bClosingPopup(false)
{
    m_page.SetPageKind(CExtRibbonPage::PAGE_KIND_POPUP);
    m_page.SetOwnerHwnd(hWndOwner);
}

CExtRibbonPopupMenuWnd::~CExtRibbonPopupMenuWnd()
{
    // The page dies with the popup; its window first, while the popup's
    // window (its parent) still stands.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    UnhookSpy();
}

CExtRibbonPage* CExtRibbonPopupMenuWnd::GetOwnerPage() const
{
    if (!IsLiveWindow(m_hWndOwner))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(m_hWndOwner));
}

void CExtRibbonPopupMenuWnd::NotifySource(bool bOpen)
{
    // The group shows pressed exactly while its popup is open.
    CExtRibbonPage* pOwner = GetOwnerPage();
    if (m_pSource != nullptr && pOwner != nullptr && pOwner->IndexOfButton(m_pSource) >= 0)
        m_pSource->SetPopupOpen(this, bOpen);
}

BOOL CExtRibbonPopupMenuWnd::DestroyWindow()
{
    UnhookSpy();
    // The object belongs to its page: never handed to the menus' fading.
    TrackFlagsSet(TrackFlagsGet() | TPMX_NO_FADE_OUT);
    if (GetSafeHwnd() == nullptr)
        return TRUE;
    m_bClosingPopup = true;
    return CExtPopupControlMenuWnd::DestroyWindow();
}

HWND CExtRibbonPopupMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    m_page.InvalidateLayout(true);
    if (!m_page.CreateBar(nullptr, this, kPageId, kPageStyle))
        return nullptr;
    CWnd* pOwnerWnd = IsLiveWindow(m_hWndOwner) ? CWnd::FromHandle(m_hWndOwner) : nullptr;
    if (pOwnerWnd != nullptr)
    {
        auto* pOwnerPage = DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(m_hWndOwner));
        HWND hWndParent = pOwnerPage != nullptr ? pOwnerPage->GetOwnerHwnd() : nullptr;
        if (!IsLiveWindow(hWndParent))
            hWndParent = ::GetParent(m_hWndOwner);
        m_page.SetParentPageHwnd(hWndParent);
    }
    m_page.MoveWindow(&rcChildControl, TRUE);
    if (CExtRibbonPage* pOwnerPage = m_page.GetRibbonOwnerPage())
    {
        if (pOwnerPage != &m_page && (pOwnerPage->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            m_page.ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
        // The commands are the ribbon's: the owner page's target (the frame)
        // updates the buttons and receives their commands, not this popup.
        if (pOwnerPage != &m_page)
            m_page.SetOwner(pOwnerPage->GetOwner());
    }
    m_page.RecalcLayout();
    // Before the popup shows: its buttons take the states the frame's
    // handlers give them, as on the page.
    m_page.UpdateButtonsFrom(m_page.GetOwner(), true);
    return m_page.GetSafeHwnd();
}

void CExtRibbonPopupMenuWnd::AdjustItemAreaRect(RECT& rcMargins)
{
    ::SetRectEmpty(&rcMargins);
    g_PaintManager.GetPM()->GetRibbonPopupPageMargins(rcMargins, &m_page);
}

// ---- the window -------------------------------------------------------------------------

void CExtRibbonPopupMenuWnd::OnPopupDestroying()
{
    CWnd* pOwnerWnd = CWnd::FromHandle(m_hWndOwner);
    if (m_pSource != nullptr)
    {
        m_pSource->SetHover(false);
        m_pSource->ModifyStyle(0, CExtBarButton::STYLE_MENU_TRACKED);
        CRect rc = m_pSource->GetRect();
        pOwnerWnd->InvalidateRect(&rc);
    }
    else
        pOwnerWnd->Invalidate();
    if (CExtRibbonPage* pOwnerPage = GetOwnerPage())
        pOwnerPage->ExitKeyboardTracking(false);
    CExtPopupMenuWnd::CancelMenuTracking();
    CExtToolControlBar::CancelAllBarsTracking();
    if (IsLiveWindow(m_hWndOwner))
        ::SendMessageA(m_hWndOwner, WM_CANCELMODE, 0, 0);
}

LRESULT CExtRibbonPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        m_bClosingPopup = false;
        if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWndOwner))
            g_CmdManager->BindWindowToProfile(lpszProfile, m_hWnd);
        HookSpy(kSpyMask);
        const LRESULT lResult = CExtPopupControlMenuWnd::WindowProc(message, wParam, lParam);
        if (!IsMinimizedPopup())
            NotifySource(true);
        return lResult;
    }
    case WM_DESTROY:
    {
        m_bClosingPopup = true;
        UnhookSpy();
        if (!IsMinimizedPopup() && IsLiveWindow(m_hWndOwner))
        {
            OnPopupDestroying();
            NotifySource(false);
        }
        if (CExtCmdManager* pCmdManager = CExtCmdManager::CExtCmdManagerAutoPtr::Alive())
            pCmdManager->UnbindWindowFromProfile(m_hWnd);
        break;
    }
    default:
        break;
    }
    return CExtPopupControlMenuWnd::WindowProc(message, wParam, lParam);
}

// ---- the hook -------------------------------------------------------------------------

bool CExtRibbonPopupMenuWnd::IsInsidePopup(HWND hWnd) const
{
    return hWnd != nullptr && m_hWnd != nullptr && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}

bool CExtRibbonPopupMenuWnd::IsInToolkitPopup(HWND hWnd)
{
    for (; hWnd != nullptr; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtPopupBaseWnd)))
            return true;
    }
    return false;
}

bool CExtRibbonPopupMenuWnd::OwnerChainHasMinimizedPopupPage() const
{
    HWND hWnd = m_hWndOwner;
    for (int nGuard = 0; IsLiveWindow(hWnd) && nGuard < 64; ++nGuard)
    {
        auto* pPage = DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWnd));
        if (pPage == nullptr)
            return false;
        if (pPage->IsMinimizedPopupPage())
            return true;
        if (!pPage->IsPopupPage())
            return false;
        hWnd = pPage->GetParentPageHwnd();
    }
    return false;
}

bool CExtRibbonPopupMenuWnd::OwnerChainContains(HWND hWndClick) const
{
    HWND hWnd = m_hWndOwner;
    for (int nGuard = 0; IsLiveWindow(hWnd) && nGuard < 64; ++nGuard)
    {
        auto* pPage = DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWnd));
        if (pPage == nullptr)
            return false;
        if (hWnd == hWndClick)
            return true;
        if (!pPage->IsPopupPage())
            return false;
        hWnd = pPage->GetParentPageHwnd();
    }
    return false;
}

void CExtRibbonPopupMenuWnd::ClosePopup()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    CExtToolControlBar::CancelAllBarsTracking();
}

bool CExtRibbonPopupMenuWnd::HookSpyMouseWheel(WPARAM, MOUSEHOOKSTRUCTEX* pMHS)
{
    if (GetSafeHwnd() == nullptr || pMHS == nullptr || IsInsidePopup(pMHS->hwnd))
        return false;
    if (CExtPopupMenuWnd::IsAnyMenuTracking() && IsInToolkitPopup(pMHS->hwnd))
        return false;
    ClosePopup();
    return false;
}

bool CExtRibbonPopupMenuWnd::HookSpyMouseMove(HWND, WPARAM, int, int)
{
    return false;
}

bool CExtRibbonPopupMenuWnd::HookSpyMouseClick(HWND hWnd, UINT nMessage, WPARAM, int x, int y)
{
    if (GetSafeHwnd() == nullptr || IsInsidePopup(hWnd))
        return false;
    if (IsMinimizedPopup())
    {
        CExtRibbonPopupMenuWnd* pNested = m_page.GetCollapsedGroupPopup();
        if (pNested != nullptr && pNested->GetSafeHwnd() != nullptr)
            return false;
    }
    else
    {
        if (!OwnerChainContains(hWnd))
        {
            // A click on no page of the chain (a window elsewhere) closes
            // the popup and goes no further.
            if (!(CExtPopupMenuWnd::IsAnyMenuTracking() && IsInToolkitPopup(hWnd)))
            {
                ClosePopup();
                return true;
            }
            return false;
        }
        if (OwnerChainHasMinimizedPopupPage())
            return false;
    }
    bool bEat = false;
    CExtRibbonPage* pOwner = GetOwnerPage();
    if ((nMessage == WM_LBUTTONDOWN || nMessage == WM_LBUTTONDBLCLK || nMessage == WM_LBUTTONUP) &&
        hWnd == m_hWndOwner && pOwner != nullptr)
    {
        // The press on the group whose popup this is closes the popup and
        // stops there (the group must not open it again); its release is
        // left alone. A second press soon after the opening one arrives as
        // a double click, which is a press too.
        const int nTracked = pOwner->GetTrackingButtonIndex();
        if (nTracked >= 0)
        {
            POINT pt = {x, y};
            ::ScreenToClient(hWnd, &pt);
            if (pOwner->HitTest(pt.x, pt.y) == nTracked)
            {
                if (nMessage == WM_LBUTTONUP)
                    return false;
                // The second press of a double click on the tab whose page
                // this minimized ribbon's popup shows: the popup closes and
                // the double click goes on to the tab, which restores the
                // ribbon.
                if (nMessage == WM_LBUTTONDBLCLK && IsMinimizedPopup())
                {
                    ClosePopup();
                    return false;
                }
                bEat = true;
            }
        }
    }
    if (!bEat && CExtPopupMenuWnd::IsAnyMenuTracking() && IsInToolkitPopup(hWnd))
        return false;
    if (!bEat && pOwner != nullptr && pOwner->IsCaptionIntegrated())
    {
        if (nMessage == WM_NCLBUTTONUP && pOwner->IsCompositedCaption())
            return false;
        if (nMessage == WM_LBUTTONUP && hWnd == pOwner->GetSafeHwnd())
            return false;
    }
    ClosePopup();
    return bEat;
}

bool CExtRibbonPopupMenuWnd::HookSpyKey(UINT nVirtualKey, UINT nRepeatCount, UINT nKeyFlags)
{
    HWND hWndFocus = ::GetFocus();
    if (GetSafeHwnd() == nullptr || (hWndFocus != m_hWnd && IsInsidePopup(hWndFocus)))
        return false;
    const bool bUp = (nKeyFlags & KF_UP) != 0;
    if (nVirtualKey == VK_ESCAPE)
    {
        if (!bUp)
        {
            const HWND hWnd = m_hWnd;
            m_page.OnNotifyMenuClosed(0xFFFF);
            if (::IsWindow(hWnd) && GetSafeHwnd() != nullptr)
                DestroyWindow();
        }
        return true;
    }
    MSG msg = {};
    msg.hwnd = hWndFocus;
    msg.message = bUp ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = nVirtualKey;
    msg.lParam = MAKELPARAM(static_cast<WORD>(nRepeatCount), static_cast<WORD>(nKeyFlags));
    if (IsMinimizedPopup())
    {
        CExtRibbonPopupMenuWnd* pNested = m_page.GetCollapsedGroupPopup();
        if (pNested != nullptr && pNested->GetSafeHwnd() != nullptr)
        {
            if (pNested->GetPage().GetSafeHwnd() == nullptr)
                return false;
            pNested->GetPage().TranslateKeyboard(&msg);
            return true;
        }
    }
    else if (OwnerChainHasMinimizedPopupPage())
        return false;
    if (hWndFocus != nullptr && hWndFocus != m_hWnd && CExtPopupMenuWnd::IsAnyMenuTracking() &&
        IsInToolkitPopup(hWndFocus))
        return false;
    if (!m_page.IsKeyboardTrackingMode())
        m_page.SetKeyboardTrackingMode(true);
    m_page.TranslateKeyboard(&msg);
    return true;
}
