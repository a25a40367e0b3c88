/*
 * Starts and ends the tracking of one menu tree. SetTopMenu ends the previous tracking, records
 * the new root and hooks the thread's input; DoneTracking undoes this and then resets the tool
 * bars. The menu pointers are raw, so OnMenuDeleted clears those that match a dying menu, and the
 * closing code asks IsLiveMenuObject before it uses one. Roots that fade out wait in m_setFading
 * until ReleaseFadedMenus or the destructor deletes them. Closing sends messages that can lead
 * back here, and m_bClosing keeps such calls from closing twice.
 */
#include "toolkit/menu/popup_menu_site.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/menu/popup_menu_bar_services.h"

#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <vector>

// Hooks the calling thread, so it has to run on the thread whose input the menus take. A handle
// already held is kept, so a repeated call never stacks a second hook. When one hook fails the
// other stays installed and the result is false; SetHooks then removes both.
bool CExtPopupMenuSite::HookPair::Install()
{
    const DWORD dwThreadId = ::GetCurrentThreadId();
    if (m_hMouse == nullptr)
        m_hMouse = ::SetWindowsHookExA(WH_MOUSE, CExtPopupMenuWnd::MouseHookProc, nullptr, dwThreadId);
    if (m_hKeyboard == nullptr)
        m_hKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, CExtPopupMenuWnd::KeyboardHookProc, nullptr, dwThreadId);
    return m_hMouse != nullptr && m_hKeyboard != nullptr;
}

void CExtPopupMenuSite::HookPair::Remove()
{
    if (m_hMouse != nullptr)
        ::UnhookWindowsHookEx(m_hMouse);
    if (m_hKeyboard != nullptr)
        ::UnhookWindowsHookEx(m_hKeyboard);
    m_hMouse = m_hKeyboard = nullptr;
}

CExtPopupMenuSite::CExtPopupMenuSite() = default;

CExtPopupMenuSite::~CExtPopupMenuSite()
{
    DoneTracking();
    std::set<CExtPopupMenuWnd*> fading;
    // Deleting a menu can reach OnMenuDeleted, which erases from m_setFading; walking a
    // swapped-out set keeps the loop's iterator valid.
    fading.swap(m_setFading);
    for (CExtPopupMenuWnd* pMenu : fading)
    {
        if (!CExtPopupMenuWnd::IsLiveMenuObject(pMenu))
            continue;
        pMenu->TrackFlagsSet(pMenu->TrackFlagsGet() | TPMX_NO_FADE_OUT);
        if (pMenu->GetSafeHwnd() != nullptr)
            pMenu->DestroyWindow();
        pMenu->ItemRemove(-1);
        delete pMenu;
    }
    DestroyTipWnd();
    m_hooks.Remove();
}

CExtPopupMenuTipWnd* CExtPopupMenuSite::GetTipWnd()
{
    if (m_pTipWnd == nullptr)
        m_pTipWnd = std::make_unique<CExtPopupMenuTipWnd>();
    return m_pTipWnd.get();
}

void CExtPopupMenuSite::DestroyTipWnd()
{
    // Moved out first: destroying the window cannot reach the object again.
    std::unique_ptr<CExtPopupMenuTipWnd> pTip = std::move(m_pTipWnd);
    if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindow(pTip->GetSafeHwnd()))
        pTip->DestroyWindow();
}

CExtPopupMenuSite& CExtPopupMenuSite::GetSite()
{
    static CExtPopupMenuSite s_site;
    static ExtStartupMark s_mark(4, "popup menu site");
    return s_site;
}

bool CExtPopupMenuSite::IsTopMenu(const CExtPopupMenuWnd* pMenu) const
{
    if (pMenu == nullptr)
        return false;
    if (IsEmpty())
        return (const_cast<CExtPopupMenuWnd*>(pMenu)->TrackFlagsGet() & TPMX_FREE_STANDING) != 0;
    return pMenu == m_pTopMenu && pMenu->GetSafeHwnd() != nullptr;
}

void CExtPopupMenuSite::SetTopMenu(CExtPopupMenuWnd* pTopMenu)
{
    if (pTopMenu == m_pTopMenu)
        return;
    if (!IsEmpty())
        DoneTracking();
    // During DoneTracking the nested call above returns at once, and this test refuses the new
    // root; otherwise the outer call would overwrite the pointer and lose the menu without closing
    // it.
    if (pTopMenu == nullptr || m_bClosing)
        return;
    m_pTopMenu = pTopMenu;
    m_bOwnsTopMenu = true;
    SetHooks(true);
}

void CExtPopupMenuSite::AttachTopMenu(CExtPopupMenuWnd* pTopMenu)
{
    m_pTopMenu = pTopMenu;
    // Tells DoneTracking that the object belongs to its owner and must not be deleted.
    m_bOwnsTopMenu = false;
    if (pTopMenu == nullptr)
    {
        m_pActiveMenu = nullptr;
        m_pLockingMenu = nullptr;
        m_pResultCmdID = nullptr;
        SetHooks(false);
    }
}

void CExtPopupMenuSite::SetLockingMenu(CExtPopupMenuWnd* pMenu)
{
    m_pLockingMenu = IsEmpty() ? nullptr : pMenu;
}

void CExtPopupMenuSite::SetHooks(bool bInstall)
{
    if (!bInstall)
    {
        m_hooks.Remove();
        return;
    }
    if (!m_hooks.Install())
        m_hooks.Remove();
}

bool CExtPopupMenuSite::IsFadingMenu(const CExtPopupMenuWnd* pMenu) const
{
    return m_setFading.count(const_cast<CExtPopupMenuWnd*>(pMenu)) != 0;
}

// Compares the pointer without following it, so it may be called while the object is being
// destroyed.
void CExtPopupMenuSite::OnMenuDeleted(CExtPopupMenuWnd* pMenu)
{
    m_setFading.erase(pMenu);
    if (m_pActiveMenu == pMenu)
        m_pActiveMenu = nullptr;
    if (m_pLockingMenu == pMenu)
        m_pLockingMenu = nullptr;
    if (m_pTopMenu == pMenu)
    {
        m_pTopMenu = nullptr;
        m_pActiveMenu = nullptr;
        m_pLockingMenu = nullptr;
        m_pResultCmdID = nullptr;
        SetHooks(false);
    }
}

void CExtPopupMenuSite::ReleaseFadedMenus()
{
    for (auto it = m_setFading.begin(); it != m_setFading.end();)
    {
        CExtPopupMenuWnd* pMenu = *it;
        if (!CExtPopupMenuWnd::IsLiveMenuObject(pMenu))
        {
            it = m_setFading.erase(it);
            continue;
        }
        // The window still exists, so the menu stays in the set for a later call.
        if (pMenu->GetSafeHwnd() != nullptr)
        {
            ++it;
            continue;
        }
        // The iterator moves on before the delete: OnMenuDeleted erases the same key, which would
        // otherwise invalidate it. A second erase by key finds nothing.
        it = m_setFading.erase(it);
        pMenu->ItemRemove(-1);
        delete pMenu;
    }
}

void CExtPopupMenuSite::DoneTracking()
{
    // Stands before the re-entry test, so even a nested call removes the tip.
    DestroyTipWnd();
    if (m_bClosing)
        return;
    m_bClosing = true;
    m_pActiveMenu = nullptr;
    m_pLockingMenu = nullptr;
    m_pResultCmdID = nullptr;
    // The hooks go first: whatever the closing below does, the thread's input
    // no longer reaches a menu.
    SetHooks(false);
    CExtPopupMenuWnd* pTop = m_pTopMenu;
    // Read now because the menu may be deleted below, while the status bar message at the end
    // still needs its receiver.
    const HWND hWndReceiver =
        pTop != nullptr && CExtPopupMenuWnd::IsLiveMenuObject(pTop) ? pTop->GetCmdReceiverHWND() : nullptr;
    if (pTop != nullptr && !m_bOwnsTopMenu)
    {
        m_pTopMenu = nullptr;
        if (CExtPopupMenuWnd::IsLiveMenuObject(pTop) && !pTop->IsCloseFadeEnabled() && pTop->GetSafeHwnd() != nullptr)
            pTop->CloseMenu(false);
    }
    else if (pTop != nullptr && CExtPopupMenuWnd::IsLiveMenuObject(pTop) && !pTop->IsFadingOut() && !IsFadingMenu(pTop))
    {
        // An owned root that is already fading or no longer live does not get here; it is only
        // forgotten below.
        pTop->ItemRemove(-1);
        if (pTop->GetSafeHwnd() != nullptr)
        {
            HWND hWndParent = ::GetParent(pTop->GetSafeHwnd());
            if (hWndParent != nullptr)
                ::SendMessageA(hWndParent, WM_SETMESSAGESTRING, 0xE001, 0);
            pTop->DestroyWindow();
        }
        // Cleared before the delete, so OnMenuDeleted no longer sees this object as the top menu.
        m_pTopMenu = nullptr;
        delete pTop;
    }
    m_pTopMenu = nullptr;
    // From here SetTopMenu accepts a root again, so the messages and bar calls below run with the
    // site empty and ready.
    m_bClosing = false;
    // Every way a menu ends, a fading one's included (it leaves without
    // closing its items), puts the idle prompt back in the status bar of
    // the frame whose commands it offered.
    if (hWndReceiver != nullptr && ::IsWindow(hWndReceiver))
        if (const HWND hWndFrame = ::GetAncestor(hWndReceiver, GA_ROOT); hWndFrame != nullptr)
            ::SendMessageA(hWndFrame, WM_SETMESSAGESTRING, 0xE001, 0);
    // Every way a menu closes ends the tool bars' tracking and their own
    // popups with it.
    CExtPopupMenuBarServices& bars = CExtServices::Get<CExtPopupMenuBarServices>();
    bars.CancelAllBarsTracking();
    bars.CloseAllBarPopups();
}
