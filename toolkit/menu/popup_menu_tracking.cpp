// Tracking of popup menus: TrackPopupMenu, the registered menu messages, the
// window of a tracked menu (creation, closing with or without the fade-out,
// its messages and timers) and the chain helpers.
#include "toolkit/menu/popup_menu_bar_services.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/menu/menu_messages.h"

#include <algorithm>
#include <cstring>

// RegisterWindowMessage returns the same number for the same string throughout a session, so
// separate modules agree on these messages by name. The numbers are known only at run time, which
// is why they are variables and cannot serve as case labels.
#define MENU_MSG(name) ::RegisterWindowMessageA(ext_msg_name::name)

UINT CExtPopupMenuWnd::g_nMsgPrepareDesktopBk = MENU_MSG(kPopupMenuWndPrepareDesktopBk);
UINT CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded = MENU_MSG(kPopupMenuWndNotifyMenuExpanded);
UINT CExtPopupMenuWnd::g_nMsgPopupNext = MENU_MSG(kPopupMenuWndPopupNext);
UINT CExtPopupMenuWnd::g_nMsgPopupPrev = MENU_MSG(kPopupMenuWndPopupPrev);
UINT CExtPopupMenuWnd::g_nMsgCreateInplaceEdit = MENU_MSG(kPopupMenuWndCreateInplaceEdit);
UINT CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu = MENU_MSG(kPopupMenuWndInstantiatePopupMenu);
UINT CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation = MENU_MSG(kPopupMenuWndRibbonFileMenuButtonInvocation);
UINT CExtPopupMenuWnd::g_nMsgTearOff = MENU_MSG(kPopupMenuWndTearOff);

// The function-local static registers the message on the first call and then reuses the number.
// WindowProc asks for it on each message, so the cached value matters, and the value does not
// depend on the order in which global variables are initialised.
UINT CExtPopupMenuWnd::TearOffStartMessage()
{
    static const UINT s_nMsg = ::RegisterWindowMessageA(ext_msg_name::kPopupMenuWndStartTearOff);
    return s_nMsg;
}
UINT CExtPopupMenuWnd::g_nMsgCustomFloatPos = MENU_MSG(kPopupMenuWndCustomFloatPos);

#undef MENU_MSG

UINT CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent =
    ::RegisterWindowMessageA(ext_msg_name::kPopupBaseWndTranslateKeyboardEvent);
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent =
    ::RegisterWindowMessageA(ext_msg_name::kPopupBaseWndTranslateMouseClickEvent);
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent =
    ::RegisterWindowMessageA(ext_msg_name::kPopupBaseWndTranslateMouseMoveEvent);
UINT CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent =
    ::RegisterWindowMessageA(ext_msg_name::kPopupBaseWndTranslateMouseWheelEvent);

namespace {

// The ribbon's own menus survive a new tracking; the ribbon is a later
// subsystem, so its class is known here by name only.
bool IsRibbonPopupMenu(CExtPopupMenuWnd* pMenu)
{
    // Walks from the object's own class up through its bases, so a class derived from the ribbon
    // menu matches too.
    for (const CRuntimeClass* pClass = pMenu->GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, ext_class_name::kRibbonPopupMenuWnd) == 0)
            return true;
    return false;
}

// Closes the dropped list of a combo box that has the focus (or whose child
// has it).
void CloseDroppedComboList()
{
    HWND hWndFocus = ::GetFocus();
    // Looks at the focus window and then at its parent, no further, because the focus may sit in a
    // child of the combo box.
    for (int nStep = 0; nStep < 2 && hWndFocus != nullptr; ++nStep, hWndFocus = ::GetParent(hWndFocus))
    {
        char szClass[32] = {};
        ::GetClassNameA(hWndFocus, szClass, sizeof szClass - 1);
        if (::lstrcmpiA(szClass, "ComboBox") != 0)
            continue;
        const LONG_PTR nStyle = ::GetWindowLongPtrA(hWndFocus, GWL_STYLE);
        // The two low style bits hold the combo box kind. A combo box of another kind, such as one
        // with an editable field, is left as it is, and the search ends there.
        if ((nStyle & 0x3) == CBS_DROPDOWNLIST && ::SendMessageA(hWndFocus, CB_GETDROPPEDSTATE, 0, 0) != 0)
            ::SendMessageA(hWndFocus, CB_SHOWDROPDOWN, FALSE, 0);
        return;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Site queries

bool CExtPopupMenuWnd::IsLiveMenuObject(const CExtPopupMenuWnd* pMenu)
{
    const std::vector<CExtPopupMenuWnd*>& menus = GetAllMenus();
    return pMenu != nullptr && std::find(menus.begin(), menus.end(), pMenu) != menus.end();
}

CExtPopupMenuSite& CExtPopupMenuWnd::GetMenuSite()
{
    return CExtPopupMenuSite::GetSite();
}

bool CExtPopupMenuWnd::IsAnyMenuTracking()
{
    return !GetMenuSite().IsEmpty();
}

// A top menu without a window does not count. TrackPopupMenu registers the top menu before DoTrack
// runs, so this can return nullptr in between.
CExtPopupMenuWnd* CExtPopupMenuWnd::GetTrackingMenu()
{
    CExtPopupMenuWnd* pTop = GetMenuSite().GetTopMenu();
    return pTop != nullptr && pTop->GetSafeHwnd() != nullptr ? pTop : nullptr;
}

// Does nothing during a tear-off drag, when nothing is tracked, or when the site is already
// closing; the last test keeps a nested call from ending the tracking twice.
void CExtPopupMenuWnd::CancelMenuTracking()
{
    if (GetCurrentTearOff() != nullptr)
        return; // the drag ends the tracking itself
    CExtPopupMenuSite& site = GetMenuSite();
    if (site.IsEmpty() || site.IsClosing())
        return;
    site.DoneTracking();
}

// Offers the request to the start window and then to its ancestors, and the first one to fill in
// m_pResult supplies the menu. Without an answer the menu is created from pClass, and failing that
// as a plain CExtPopupMenuWnd, so the result is not null. A menu made here with new belongs to the
// caller.
CExtPopupMenuWnd* CExtPopupMenuWnd::InstantiatePopupMenu(HWND hWndStart, CRuntimeClass* pClass, void* pContext,
                                                         void* pExtra)
{
    if (hWndStart != nullptr && ::IsWindow(hWndStart))
    {
        MsgInstantiateData data;
        data.m_pClass = pClass;
        data.m_pContext = pContext;
        data.m_pExtra = pExtra;
        for (HWND hWnd = hWndStart; hWnd != nullptr && ::IsWindow(hWnd);)
        {
            ::SendMessageA(hWnd, g_nMsgInstantiatePopupMenu, reinterpret_cast<WPARAM>(&data), 0);
            if (data.m_pResult != nullptr)
                return data.m_pResult;
            const LONG_PTR nStyle = ::GetWindowLongPtrA(hWnd, GWL_STYLE);
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            // A child window passes the request to its parent, and a frame to its parent frame.
            // Another kind of top-level window ends the walk, as does a frame without a parent
            // frame.
            if ((nStyle & WS_CHILD) != 0)
                hWnd = ::GetParent(hWnd);
            else if (pWnd != nullptr && pWnd->IsFrameWnd())
            {
                CFrameWnd* pParentFrame = pWnd->GetParentFrame();
                hWnd = pParentFrame != nullptr ? pParentFrame->GetSafeHwnd() : nullptr;
            }
            else
                break;
        }
    }
    if (pClass != nullptr)
    {
        CObject* pObject = pClass->CreateObject();
        CExtPopupMenuWnd* pMenu = dynamic_cast<CExtPopupMenuWnd*>(pObject);
        if (pMenu != nullptr)
            return pMenu;
        // The class produced something other than a popup menu, so the object is dropped and the
        // default menu is used. Deleting nullptr is harmless if creation failed.
        delete pObject;
    }
    return new CExtPopupMenuWnd;
}

// ---------------------------------------------------------------------------
// TrackPopupMenu

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude,
                                      LPVOID pCbPaintCombinedCookie, void* pCbPaintCombinedContent, UINT* pResultCmdID,
                                      bool bCookieIsObject)
{
    CExtPopupMenuSite& site = GetMenuSite();
    site.ReleaseFadedMenus();
    // 1. An open tree closes at once and this menu opens without animation.
    if (CExtPopupMenuWnd* pOldTop = site.GetTopMenu())
    {
        // The flag has to be set before the DoneTracking calls further down, since those close the
        // old tree.
        pOldTop->m_nTrackFlags |= TPMX_NO_FADE_OUT;
        nTrackFlags |= TPMX_FORCE_NO_ANIMATION;
    }
    // Menus that follow one another along a bar open without animation.
    if (CExtServices::Get<CExtPopupMenuBarServices>().IsBarMenuTracking())
        nTrackFlags |= TPMX_FORCE_NO_ANIMATION;
    // 2. A ribbon-mode or free-standing root menu of another tracking closes.
    for (CExtPopupMenuWnd* pOther : GetAllMenus())
    {
        if (pOther == this || pOther->m_pWndParentMenu != nullptr || pOther->GetSafeHwnd() == nullptr ||
            (pOther->m_nTrackFlags & (TPMX_RIBBON_MODE | TPMX_FREE_STANDING)) == 0 || IsRibbonPopupMenu(pOther))
            continue;
        pOther->m_nTrackFlags |= TPMX_NO_FADE_OUT;
        // Read before DestroyWindow, because PostNcDestroy may end the tracking itself and the
        // site would then no longer name this menu as its top.
        const bool bWasTop = pOther == site.GetTopMenu();
        pOther->DestroyWindow();
        if (bWasTop)
            site.DoneTracking();
        // Destroying a menu can change the list this loop walks, so the loop must not continue
        // after it. One call therefore closes at most one such menu.
        break;
    }
    // 3. A ribbon-style menu paints its shadow when the layered one is out.
    if ((nTrackFlags & TPMX_RIBBON_RESIZING) != 0 && !CExtPopupBaseWnd::UsesLayeredShadow())
        nTrackFlags |= TPMX_NO_SHADOWS;
    // 4. The site's shared tip and the tips of the framework.
    site.DestroyTipWnd();
    CWnd::CancelToolTips(TRUE);
    // 5.
    if (pResultCmdID != nullptr)
        *pResultCmdID = 0;
    // 6. A receiver frame in context-help mode.
    if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
    {
        CWnd* pWndRecv = CWnd::FromHandlePermanent(m_hWndCmdReceiver);
        CFrameWnd* pFrame = pWndRecv != nullptr ? (pWndRecv->IsFrameWnd() ? static_cast<CFrameWnd*>(pWndRecv)
                                                                          : pWndRecv->GetParentFrame())
                                                : nullptr;
        if (pFrame != nullptr && pFrame->m_bHelpMode)
            nTrackFlags |= TPMX_HELP_CTX_MODE;
    }
    // 7.
    if ((nTrackFlags & TPMX_CUSTOMIZE_MODE) != 0)
        nTrackFlags = (nTrackFlags & ~0x8F0u) | 0x2001700u;
    // Step 6 may have just set this flag, so the test has to come after it.
    if ((nTrackFlags & TPMX_HELP_CTX_MODE) != 0)
        nTrackFlags |= TPMX_NO_HIDE_RARELY;
    // 8.
    CloseDroppedComboList();
    // 9. - 11. A free-standing menu leaves the tracked tree open.
    const bool bFreeStanding = (nTrackFlags & TPMX_FREE_STANDING) != 0;
    // A site in the middle of closing cannot take a new tree, so a call made from a handler of
    // that close fails here.
    if (!site.IsEmpty() && site.IsClosing())
        return false;
    if (!site.IsEmpty() && !bFreeStanding)
        site.DoneTracking();
    if (HWND hWndCapture = ::GetCapture())
    {
        ::ReleaseCapture();
        ::SendMessageA(hWndCapture, WM_CANCELMODE, 0, 0);
    }
    // Releasing the capture and sending WM_CANCELMODE run handlers of other windows, which may
    // have started tracking again. The site is therefore emptied a second time.
    if (!site.IsEmpty() && !bFreeStanding)
        site.DoneTracking();
    // 12.
    if (m_hWndCmdReceiver == nullptr || !::IsWindow(m_hWndCmdReceiver))
        return false;
    // 13.
    const bool bOwnTracking = (nTrackFlags & (TPMX_FREE_STANDING | TPMX_CUSTOMIZE_MODE)) != 0;
    // DestroyWindow and PostNcDestroy send the closed notification for top-level menus only, so
    // this has to be set before the window can close.
    SetTopLevel(true);
    // A free-standing or customize-mode menu does not register itself, so the site's top menu and
    // result variable stay as they were. The tests on bOwnTracking below follow from this.
    if (!bOwnTracking)
    {
        site.SetTopMenu(this);
        site.SetResultVariable(pResultCmdID);
    }
    // 14. The items as the receiver's command-UI handlers want them.
    m_nTrackFlags = nTrackFlags;
    UpdateItems();
    // 15.
    if (!DoTrack(nTrackFlags, x, y, pRectExclude, pCbPaintCombinedCookie,
                 reinterpret_cast<CExtPopupBaseWnd::pCbPaintCombinedContent>(pCbPaintCombinedContent), bCookieIsObject))
    {
        // DoTrack can fail after this object has been destroyed, so the address is checked against
        // the live menus first. If the menu is still the top one, the site ends the tracking; if
        // the site has no top menu left, just the hooks remain to be removed.
        if (!bOwnTracking && IsLiveMenuObject(this) && site.GetTopMenu() == this)
            site.DoneTracking();
        else if (!bOwnTracking && site.GetTopMenu() == nullptr)
            site.SetHooks(false);
        return false;
    }
    // 16.
    if ((nTrackFlags & TPMX_DO_MESSAGE_LOOP) == 0)
        return true;
    {
        // Whatever ends the loop, a tree of this call still tracked ends with
        // it, and with it the hooks.
        struct TrackingScope
        {
            CExtPopupMenuWnd* m_pMenu;
            bool m_bOwn;
            // Runs on each way out of the block, exceptions included. The menu may be gone by
            // then, so m_pMenu is looked up by address and not dereferenced. The hooks stay while
            // another tree is tracked.
            ~TrackingScope()
            {
                CExtPopupMenuSite& s = CExtPopupMenuSite::GetSite();
                if (!m_bOwn && CExtPopupMenuWnd::IsLiveMenuObject(m_pMenu) && s.GetTopMenu() == m_pMenu)
                    s.DoneTracking();
                if (s.IsEmpty())
                    s.SetHooks(false);
            }
        } scope{this, (nTrackFlags & TPMX_FREE_STANDING) != 0};
        auto bTracking = [&]() {
            // IsLiveMenuObject must come before GetSafeHwnd: a message handled by the loop may
            // delete this menu, and its members must not be read after that. A menu registered
            // with the site also stops when the site is emptied, even if its window still exists.
            return bOwnTracking ? IsLiveMenuObject(this) && GetSafeHwnd() != nullptr
                                : !site.IsEmpty() && IsLiveMenuObject(this) && GetSafeHwnd() != nullptr;
        };
        // What is queued already goes first: WaitMessage only wakes for new
        // messages.
        bool bQuit = false;
        while (!bQuit && bTracking())
        {
            MSG msg;
            // PM_NOREMOVE only looks at the next message; AfxPumpMessage takes it out and
            // dispatches it. The tracking test is repeated before each message, because the
            // previous one may have closed the menu.
            while (bTracking() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            {
                if (msg.message == WM_QUIT)
                {
                    bQuit = true; // left queued for the caller's loop
                    break;
                }
                if (!AfxPumpMessage())
                {
                    // AfxPumpMessage returns false once it has taken WM_QUIT from the queue, so a
                    // quit message is posted again for the caller's loop.
                    bQuit = true;
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    break;
                }
            }
            // Tested again, since the last message may have ended the tracking. Without this the
            // call would sleep until some unrelated message arrived, although the menu is gone.
            if (!bQuit && bTracking())
                ::WaitMessage();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The window

BOOL CExtPopupMenuWnd::DestroyWindow()
{
    ShowKeyTips(false);
    for (MENUITEMDATA& item : m_arrItems)
        if (item.m_pInplaceEditWnd != nullptr && item.m_pInplaceEditWnd->GetSafeHwnd() != nullptr)
            item.m_pInplaceEditWnd->DestroyWindow();
    CExtPopupMenuSite& site = GetMenuSite();
    if (m_hWnd != nullptr && IsCloseFadeEnabled())
    {
        CExtPopupMenuWnd* pTop = GetTopMenu();
        // The notifications are sent at the start of the fade. PostNcDestroy stays silent for a
        // fading menu, so the later destruction does not repeat them.
        if (IsTopLevel())
        {
            if (site.GetActiveMenu() == this)
                site.SetActiveMenu(nullptr);
            if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
                ::SendMessageA(m_hWndCmdReceiver, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
            if (m_hWndNotifyMenuClosed != nullptr && ::IsWindow(m_hWndNotifyMenuClosed))
                ::SendMessageA(m_hWndNotifyMenuClosed, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
        }
        if (!m_bFading)
        {
            // A menu with a visible submenu does not start the fade. The chain is followed from a
            // menu up to its parents, so a fade started here would leave the submenu out.
            if (IsIndexValid(m_nCurIndex) && m_arrItems[m_nCurIndex].IsPopup() &&
                m_arrItems[m_nCurIndex].m_pWndChild->GetSafeHwnd() != nullptr &&
                ::IsWindowVisible(m_arrItems[m_nCurIndex].m_pWndChild->GetSafeHwnd()))
                return TRUE;
            if (site.GetTopMenu() == this && (m_nTrackFlags & TPMX_FREE_STANDING) == 0)
            {
                // The object lives on in the fading map until the fade ends.
                site.AddFadingMenu(this);
                // Set before DoneTracking, so that a nested DestroyWindow call on this menu finds
                // the fade already begun and does not start another.
                m_bFading = true;
                site.DoneTracking();
            }
            // Marks the parents as well, because one timer on this window fades the whole chain.
            for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
                pMenu->m_bFading = true;
            site.AddFadingMenu(pTop != nullptr ? pTop : this);
            m_nFadeStep = 0;
            ::SetTimer(m_hWnd, ID_TIMER_FADE_OUT, static_cast<UINT>(m_nFadeOutStepTime), nullptr);
        }
        return TRUE;
    }
    m_ctrlShadow.DestroyWindow();
    if (m_hWnd == nullptr)
        return TRUE;
    return CExtPopupBaseWnd::DestroyWindow();
}

// One tick of the fade-out timer. Each of the first m_nFadeOutStepCount ticks lowers the opacity
// of this menu, its parents and their shadows; the next tick destroys them. A step count of zero
// or below goes straight to the destruction, so the division below never sees zero.
void CExtPopupMenuWnd::OnFadeOutStep()
{
    if (m_nFadeStep < m_nFadeOutStepCount)
    {
        for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        {
            if (pMenu->m_hWnd == nullptr || !::IsWindowVisible(pMenu->m_hWnd))
                continue;
            // The first step prepares the windows. SetLayeredWindowAttributes needs WS_EX_LAYERED,
            // while WS_EX_TRANSPARENT and the disabled state keep a vanishing menu from taking
            // mouse input.
            if (m_nFadeStep == 0)
            {
                pMenu->m_bFading = true;
                const LONG_PTR nEx = ::GetWindowLongPtrA(pMenu->m_hWnd, GWL_EXSTYLE);
                ::SetWindowLongPtrA(pMenu->m_hWnd, GWL_EXSTYLE, nEx | WS_EX_LAYERED | WS_EX_TRANSPARENT);
                ::EnableWindow(pMenu->m_hWnd, FALSE);
            }
            // With 5 steps the alpha runs 204, 153, 102, 51, 0: step 0 gives 4 * 255 / 5 = 204 and
            // step 4 gives 0. The sixth tick then destroys the windows.
            const BYTE nAlpha =
                static_cast<BYTE>(::MulDiv(m_nFadeOutStepCount - m_nFadeStep - 1, 255, m_nFadeOutStepCount));
            ::SetLayeredWindowAttributes(pMenu->m_hWnd, 0, nAlpha, LWA_ALPHA);
            if (pMenu->m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindowVisible(pMenu->m_ctrlShadow.GetSafeHwnd()))
                ::SetLayeredWindowAttributes(pMenu->m_ctrlShadow.GetSafeHwnd(), 0, nAlpha, LWA_ALPHA);
        }
        PumpPaintMessages();
        ++m_nFadeStep;
        return;
    }
    ::KillTimer(m_hWnd, ID_TIMER_FADE_OUT);
    // The chain is collected before anything is destroyed, so the loop below does not have to read
    // parent links while windows are going away.
    std::vector<CExtPopupMenuWnd*> chain;
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        chain.push_back(pMenu);
    for (CExtPopupMenuWnd* pMenu : chain)
    {
        pMenu->m_nTrackFlags |= TPMX_NO_FADE_OUT;
        pMenu->m_ctrlShadow.DestroyWindow();
        if (pMenu->m_hWnd != nullptr)
            pMenu->CExtPopupBaseWnd::DestroyWindow();
    }
}

// Finishes a close without fade for a top-level menu: both interested windows are told, then the
// site's tracking ends. A fading menu is left out because DestroyWindow has already notified them.
// The object itself is not deleted here.
void CExtPopupMenuWnd::PostNcDestroy()
{
    if (IsCustomizeMode() || !IsTopLevel() || m_bFading)
        return;
    if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
        ::SendMessageA(m_hWndCmdReceiver, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
    if (m_hWndNotifyMenuClosed != nullptr && ::IsWindow(m_hWndNotifyMenuClosed))
        ::SendMessageA(m_hWndNotifyMenuClosed, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
    CExtPopupMenuSite& site = GetMenuSite();
    // The site is told only if it still tracks this menu and is not closing already; when the
    // close came from the site itself, a second DoneTracking would be a nested one.
    if (!site.IsEmpty() && !site.IsClosing() && (m_nTrackFlags & TPMX_FREE_STANDING) == 0 && site.GetTopMenu() == this)
        site.DoneTracking();
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CExtPopupMenuSite& site = GetMenuSite();
    // Handled before the switch because a registered message number is not a constant.
    if (message == TearOffStartMessage())
    {
        // Posted by the press on the tear-off caption: the drag runs outside
        // the mouse hook.
        if (IsTearOffEnabled() && GetCurrentTearOff() == nullptr)
            StartTearOff();
        return 0;
    }
    switch (message)
    {
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_AUTO_SCROLL:
            OnAutoScrollTick();
            return 0;
        case ID_TIMER_DELAYED_CLOSE:
            ::KillTimer(m_hWnd, ID_TIMER_DELAYED_CLOSE);
            // The flag is what makes the close pending. WM_DESTROY clears it, so a tick that
            // arrives late does nothing.
            if ((m_nLayoutFlags & LAYOUT_DELAYED_CLOSE) != 0)
            {
                m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
                const int nSteps = m_nFadeOutStepCount;
                // The step count is -1 only while CloseMenu runs and is put back afterwards. With
                // -1, OnFadeOutStep would skip the dimming and destroy the chain on its first
                // tick.
                m_nFadeOutStepCount = -1;
                CloseMenu(false);
                m_nFadeOutStepCount = nSteps;
            }
            return 0;
        case ID_TIMER_HOVER_SELECT:
        {
            // A locked site returns before KillTimer, so the timer keeps ticking and the selection
            // is tried again once the lock is gone.
            if (site.IsLocked())
                return 0;
            ::KillTimer(m_hWnd, ID_TIMER_HOVER_SELECT);
            if (site.IsClosing())
                return 0;
            // The index is taken and reset before SelectItem, so each hover request is used once
            // and a new one set during the selection is not overwritten.
            const int nHover = m_nDelayedFocusItemIndex;
            m_nDelayedFocusItemIndex = -1;
            if (IsIndexValid(nHover))
            {
                CPoint pt;
                ::GetCursorPos(&pt);
                ScreenToClient(&pt);
                CRect rcItem;
                GetItemRect(nHover, rcItem);
                // The pointer may have moved on since the timer was started, so the item is
                // selected only if the pointer is still over it.
                if (rcItem.PtInRect(pt))
                    SelectItem(nHover, true, true, false, false);
            }
            return 0;
        }
        case ID_TIMER_EXPAND_BUTTON:
            OnExpandButtonTick();
            return 0;
        case ID_TIMER_FADE_OUT:
            OnFadeOutStep();
            return 0;
        case ID_TIMER_AUTO_EXPAND:
            OnAutoExpandTimer();
            return 0;
        default:
            break;
        }
        break;
    case WM_CANCELMODE:
        if (IsCustomizeMode())
            return 0;
        // A cancelled menu disappears without fading, so the flag is set before DoneTracking
        // closes the tree. A menu that is already fading, or is not the site's top menu, leaves
        // the tracking alone.
        m_nTrackFlags |= TPMX_NO_FADE_OUT;
        if ((m_nTrackFlags & TPMX_FREE_STANDING) == 0 && !m_bFading && site.GetTopMenu() == this)
            site.DoneTracking();
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
        {
            // The chain is marked before CloseMenu, so that code run during the close can already
            // see that the menus are going away.
            MarkChainClosing();
            CloseMenu(false);
        }
        return 0;
    case WM_NCHITTEST:
        if ((m_nTrackFlags & TPMX_RIBBON_RESIZING) != 0)
        {
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            // The casts keep the sign: on a monitor left of or above the primary one, screen
            // coordinates are negative, and a plain LOWORD would turn -10 into 65526.
            const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            const int nGrip = ::GetSystemMetrics(SM_CXVSCROLL);
            // A menu that resizes only vertically can be gripped along its whole bottom edge,
            // other resizable ones just in the bottom right corner. With a 17 pixel grip and a
            // window ending at 300, 400, the corner starts at x 283, y 383.
            if ((m_nTrackFlags & TPMX_RIBBON_RESIZING_VERTICAL_ONLY) != 0 && pt.y >= rcWnd.bottom - nGrip)
                return HTBOTTOM;
            if (pt.y >= rcWnd.bottom - nGrip && pt.x >= rcWnd.right - nGrip)
                return HTBOTTOMRIGHT;
        }
        break;
    case WM_USER_TRACK_RESIZE:
        m_bResizing = true;
        TrackResize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                    (m_nTrackFlags & TPMX_RIBBON_RESIZING_VERTICAL_ONLY) != 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (IsCustomizeMode() && OnCustomizeButtonDown(message, CPoint(static_cast<short>(LOWORD(lParam)),
                                                                       static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_DESTROY:
        if (IsCustomizeMode())
            RevokeCustomizeDropTarget();
        m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
        m_ctrlShadow.DestroyWindow();
        break;
    case WM_NCDESTROY:
        m_nLayoutFlags &= ~LAYOUT_DELAYED_CLOSE;
        m_ctrlShadow.DestroyWindow();
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSDEADCHAR:
    case WM_CHAR:
        // Input arrives through the site's hooks.
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    default:
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Chain helpers

void CExtPopupMenuWnd::ShowMenuChain(int nCmdShow)
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr;)
    {
        if (pMenu->m_hWnd != nullptr)
            ::ShowWindow(pMenu->m_hWnd, nCmdShow);
        if (!pMenu->IsIndexValid(pMenu->m_nCurIndex) || !pMenu->m_arrItems[pMenu->m_nCurIndex].IsPopup())
            break;
        pMenu = pMenu->m_arrItems[pMenu->m_nCurIndex].m_pWndChild;
    }
}

// Finds the deepest visible submenu, then works back up to this menu, placing each one directly
// beneath its child. For menus A, B and C, each opened from the one before, C goes on top, B below
// C and A below B. Parents of the starting menu are not moved.
void CExtPopupMenuWnd::RestackMenuChain()
{
    CExtPopupMenuWnd* pDeepest = this;
    for (;;)
    {
        if (!pDeepest->IsIndexValid(pDeepest->m_nCurIndex))
            break;
        const MENUITEMDATA& item = pDeepest->m_arrItems[pDeepest->m_nCurIndex];
        if (!item.IsPopup() || item.m_pWndChild->m_hWnd == nullptr || !::IsWindowVisible(item.m_pWndChild->m_hWnd))
            break;
        pDeepest = item.m_pWndChild;
    }
    HWND hWndAfter = HWND_TOP;
    for (CExtPopupMenuWnd* pMenu = pDeepest; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
    {
        if (pMenu->m_hWnd == nullptr)
            break;
        ::SetWindowPos(pMenu->m_hWnd, hWndAfter, 0, 0, 0, 0,
                       SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
        {
            // SWP_NOREDRAW suppresses the repaint after restacking, so the menu is painted
            // directly. The inner block releases the device context before the next window is
            // handled.
            CClientDC dc(pMenu);
            pMenu->PaintPopup(dc, true);
        }
        hWndAfter = pMenu->m_hWnd;
        if (pMenu == this)
            break;
    }
}

// True when one window is an ancestor of the other or both share an ancestor. The optional
// conditions are tested first and each can only turn the answer into false. A null or destroyed
// window belongs to no family.
bool CExtPopupMenuWnd::IsWindowInFamily(HWND hWndA, HWND hWndB, bool bBothEnabled, bool bBothVisible,
                                        bool bNotWhileMenuTracking)
{
    if (bNotWhileMenuTracking && IsAnyMenuTracking())
        return false;
    if (hWndA == nullptr || hWndB == nullptr || !::IsWindow(hWndA) || !::IsWindow(hWndB))
        return false;
    if (bBothEnabled && (!::IsWindowEnabled(hWndA) || !::IsWindowEnabled(hWndB)))
        return false;
    if (bBothVisible && (!::IsWindowVisible(hWndA) || !::IsWindowVisible(hWndB)))
        return false;
    auto ancestors = [](HWND hWnd) {
        std::vector<HWND> list;
        // GetParent returns the owner for an owned popup, so the list crosses from a popup to the
        // window that owns it. Windows that are neither visible nor popups are left out of the
        // list, but the walk continues past them.
        for (HWND h = hWnd; h != nullptr; h = ::GetParent(h))
        {
            const LONG_PTR nStyle = ::GetWindowLongPtrA(h, GWL_STYLE);
            if ((nStyle & (WS_VISIBLE | WS_POPUP)) != 0)
                list.push_back(h);
        }
        return list;
    };
    const std::vector<HWND> listA = ancestors(hWndA);
    if (std::find(listA.begin(), listA.end(), hWndB) != listA.end())
        return true;
    const std::vector<HWND> listB = ancestors(hWndB);
    for (HWND h : listA)
        if (std::find(listB.begin(), listB.end(), h) != listB.end())
            return true;
    return false;
}

// Handles what is queued now and returns without waiting for more. WM_QUIT stays in the queue, or
// is posted again if AfxPumpMessage consumed it, so that the outer loop still ends; idle work is
// then skipped.
void CExtPopupMenuWnd::PumpPendingMessages(bool bIdle)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        if (msg.message == WM_QUIT || !AfxPumpMessage())
        {
            if (msg.message != WM_QUIT)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
    if (!bIdle)
        return;
    CWinThread* pThread = AfxGetThread();
    // OnIdle is called with a rising count until it returns FALSE, meaning that no idle work is
    // left. The loop body is empty because the work happens in the condition.
    for (LONG nCount = 0; pThread != nullptr && pThread->OnIdle(nCount); ++nCount)
    {}
}
