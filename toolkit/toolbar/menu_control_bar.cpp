// CExtMenuControlBar: creation, the menus, the rebuild, the hooks of the
// frame, the MDI client and the active child, the timers and the layout's
// menu-bar step.
#include "toolkit/toolbar/menu_control_bar.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/nc_frame_watch_mdimf.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/print_preview_query.h"
#include "toolkit/toolbar/toolbar_messages.h"

#include <exception>

// Makes a tool bar stand in for a window's native menu. UpdateMenuBar turns the items of the
// current menu, or of a customize context, into commands and buttons, and the native menu is taken
// off the frame. On creation the bar hooks the frame, the MDI client and the active child;
// OnHookWndMsg sorts their messages to one handler per kind of window, which opens system menus,
// moves between popups or asks for a refresh. Refreshes are posted as timer messages, with pending
// bits in m_nOptions merging repeated requests. OnDestroyBar takes the hooks off again.
IMPLEMENT_DYNCREATE(CExtMenuControlBar, CExtToolControlBar)

UINT CExtMenuControlBar::g_nMsgPrepareSystemMenu =
    ::RegisterWindowMessageA(ext_msg_name::kMenuControlBarPrepareSystemMenu);
// When set, RecalcButtonsLayout hides the chevron as long as it holds no hidden buttons.
bool CExtMenuControlBar::g_bHideEmptyChevron = false;
// Set when a popup reports that it was expanded, and cleared again before a mouse click on the
// frame opens the system menu.
bool CExtMenuControlBar::g_bPopupExpanded = false;
bool CExtMenuControlBar::g_bAltUsed = false;
bool CExtMenuControlBar::g_bNumPadAlt = false;

namespace {

// An item text, trimmed, without any "&".
CString PlainMenuText(const CString& sText)
{
    CString s(sText);
    s.Remove('&');
    s.Trim();
    return s;
}

} // namespace

CExtMenuControlBar::CExtMenuControlBar() : CExtHookSink(false) {}

CExtMenuControlBar::~CExtMenuControlBar()
{
    RemoveAllButtons();
    // The document menu belongs to whoever installed it; only a frame menu
    // the bar took over or loaded is its own.
    if (m_bOwnsFrameMenu && m_hFrameMenu != nullptr && ::IsMenu(m_hFrameMenu))
        ::DestroyMenu(m_hFrameMenu);
    m_hFrameMenu = nullptr;
    m_hDocumentMenu = nullptr;
}

// ---- menus ------------------------------------------------------------------

HMENU CExtMenuControlBar::GetMenu() const
{
    // The document menu wins over the frame menu. Its owner may destroy it at any time, so the
    // handle is tested first, and a dead one falls back to the frame menu.
    if (m_hDocumentMenu != nullptr && ::IsMenu(m_hDocumentMenu))
        return m_hDocumentMenu;
    if (m_hFrameMenu != nullptr && ::IsMenu(m_hFrameMenu))
        return m_hFrameMenu;
    return nullptr;
}

// Drops both old menus before it loads, so a failed load leaves the bar without a menu rather than
// with the previous one. A bar that is not in fixed mode must already have its window.
bool CExtMenuControlBar::LoadMenuBar(UINT nResourceID)
{
    m_hDocumentMenu = nullptr;
    if (m_bOwnsFrameMenu && m_hFrameMenu != nullptr && ::IsMenu(m_hFrameMenu))
        ::DestroyMenu(m_hFrameMenu);
    m_hFrameMenu = nullptr;
    m_bOwnsFrameMenu = false;
    if (!m_bFixedMode && GetSafeHwnd() == nullptr)
        return false;
    CMenu menu;
    if (!g_ResourceManager->LoadMenu(menu, nResourceID))
        return false;
    // Detaching keeps the local CMenu from destroying the menu when it goes out of scope; from
    // here on the bar must destroy it.
    m_hFrameMenu = menu.Detach();
    m_bOwnsFrameMenu = true;
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
    // The import has to come before the rebuild, because UpdateMenuBar looks up the plain items in
    // this profile.
    if (sProfile == nullptr || !g_CmdManager->ImportMenu(sProfile, m_hFrameMenu, false, true, true))
        return false;
    return UpdateMenuBar();
}

void CExtMenuControlBar::SetWindowMenuText(LPCTSTR lpszText)
{
    // Stored in the same plain form that UpdateMenuBar compares with: "&Window" becomes "Window".
    // A null text is stored as empty, which turns the search for the window menu off.
    m_sWindowMenuText = PlainMenuText(lpszText != nullptr ? CString(lpszText) : CString());
}

// Swaps the pointer and returns the old one. Nothing is deleted, as the contexts belong to the
// customize site.
CExtCustomizeSite::CustomizeMenuContext*
CExtMenuControlBar::SetMenuContext(CExtCustomizeSite::CustomizeMenuContext* pContext)
{
    CExtCustomizeSite::CustomizeMenuContext* pOld = m_pMenuContext;
    m_pMenuContext = pContext;
    return pOld;
}

void CExtMenuControlBar::SyncMenuContext()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite == nullptr)
        return;
    if (!pSite->IsBarRegistered(this))
    {
        // The contexts are the site's: once it forgot the bar (and with it
        // deleted its contexts) the bar's one is dropped, never read.
        m_pMenuContext = nullptr;
        return;
    }
    CExtCustomizeSite::CustomizeMenuContext* pContext = pSite->MenuContextFindForActiveView();
    if (pContext != m_pMenuContext)
        SetMenuContext(pContext);
}

// Rebuilds the bar from nothing: buttons, commands, the chevron, then the MDI buttons and the
// layout. Since the old buttons go first, a false return can leave the bar empty or partly filled.
bool CExtMenuControlBar::UpdateMenuBar(bool bDoRecalcLayout)
{
    // Nothing thrown may leave a hook or a timer handler: a failure to read
    // or to allocate answers false.
    try
    {
        // The buttons go before the commands, so that no button still names a command id that the
        // mask removal takes away.
        RemoveAllButtons();
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
        if (sProfile != nullptr)
            g_CmdManager->RemoveCommandsByMask(sProfile, CExtCmdItem::STATE_POPUP_COMMAND);
        SyncMenuContext();
        bool bRecalc = bDoRecalcLayout;
        // An active customize node replaces the native menu as the source of the buttons, and
        // GetMenu is not consulted at all.
        if (m_pMenuContext != nullptr && m_pMenuContext->m_pNodeActive != nullptr)
        {
            if (!SetButtonsFromNode(m_pMenuContext->m_pNodeActive))
                return false;
        }
        else
        {
            HMENU hMenu = GetMenu();
            // A missing menu counts as zero items, and the -1 that a failed count returns also
            // keeps the loop from running.
            const int nItems = hMenu != nullptr ? ::GetMenuItemCount(hMenu) : 0;
            const bool bReverse = IsRightToLeftOrder();
            for (int i = 0; i < nItems; ++i)
            {
                char sz[1025] = {};
                MENUITEMINFOA mii = {};
                mii.cbSize = sizeof mii;
                mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
                mii.dwTypeData = sz;
                // The count is one less than the buffer, so the last byte stays zero whatever the
                // call writes. Longer item texts are cut.
                mii.cch = 1024;
                if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
                    return false;
                // Inserting at 0 each time reverses the order for right-to-left layouts: File,
                // Edit, View ends up as View, Edit, File.
                const int nAt = bReverse ? 0 : i;
                const CString sText(sz);
                // An item with neither a submenu nor an id is taken for a separator.
                if (mii.hSubMenu == nullptr && mii.wID == 0)
                {
                    if (!InsertButton(nAt, CreateButton(0, CExtBarButton::STYLE_SEPARATOR), false))
                        return false;
                    continue;
                }
                CExtCmdItem* pCmd = nullptr;
                if (mii.hSubMenu == nullptr && sProfile != nullptr)
                    pCmd = g_CmdManager->FindCommand(sProfile, mii.wID);
                bool bWindowList = false;
                if (pCmd == nullptr)
                {
                    // A popup item, or a plain item the profile does not know:
                    // a transient command from the top of the free ids.
                    if (sProfile == nullptr || (mii.hSubMenu == nullptr && !CExtCmdManager::IsCommandId(mii.wID)))
                        return false;
                    // A popup passes 0 because it has no command id of its own; the button below
                    // takes whatever id the returned command carries.
                    pCmd = g_CmdManager->AllocCommand(sProfile, mii.hSubMenu != nullptr ? 0 : mii.wID);
                    if (pCmd == nullptr)
                        return false;
                    pCmd->m_dwStateFlags |= kTransientCommandFlags;
                    if (mii.hSubMenu == nullptr)
                        pCmd->m_dwStateFlags &= ~DWORD(0x1);
                    // The texts are compared without "&" and without regard to case, so "&Window"
                    // matches a stored "window". Only items that needed a new command are tested,
                    // and only in an MDI frame.
                    if (IsMdiFrameMode() && !m_sWindowMenuText.IsEmpty() &&
                        PlainMenuText(sText).CompareNoCase(m_sWindowMenuText) == 0)
                        bWindowList = true;
                }
                // Texts are filled in only where they are empty, so a command the profile already
                // describes keeps its own wording.
                if (pCmd->m_sMenuText.IsEmpty())
                    pCmd->m_sMenuText = sText;
                if (pCmd->m_sToolbarText.IsEmpty())
                    pCmd->m_sToolbarText = sText;
                CExtBarButton* pButton = CreateButton(pCmd->m_nCmdID, 0);
                if (pButton == nullptr || !InsertButton(nAt, pButton, false))
                {
                    // Both failures share this exit: deleting a null button does nothing, and one
                    // that could not be inserted is freed here.
                    delete pButton;
                    return false;
                }
                if (mii.hSubMenu != nullptr)
                    pButton->SetMenu(mii.hSubMenu, false, false);
                if (bWindowList)
                    SetButtonAppendMdiWindowsMenu(IndexOfButton(pButton), true);
            }
            if (CExtBarContentExpandButton* pChevron = CreateContentExpandButton())
            {
                // The chevron is appended after the loop, so it stands last even when the items
                // were inserted in reverse. It is null with the multi-row option, and then nothing
                // is added.
                m_arrButtons.push_back(pChevron);
                m_pChevron = pChevron;
            }
        }
        if (IsMdiFrameMode())
        {
            // The MDI buttons went with the rest at the start of the rebuild, so they are
            // synchronized once the menu buttons are in place. A change here forces the full
            // layout even if the caller did not ask for it. An object active in place leaves them
            // alone.
            if (!IsOleInPlaceActive() && SyncMdiButtons(false))
                bRecalc = true;
            RehookActiveMdiChild();
        }
        // With a dock site the whole frame is laid out, because a change in the bar's size moves
        // its neighbours. Otherwise the bar just arranges its own buttons and repaints.
        if (bRecalc && m_pDockSite != nullptr && GetSafeHwnd() != nullptr)
        {
            if (CFrameWnd* pFrame = GetParentFrame())
            {
                pFrame->RecalcLayout();
                // A floating bar sits in a mini frame, and the frame-changed flag makes Windows
                // work out that frame's non-client area again.
                if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
                    pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
            Invalidate();
            OnSystemSettingsChanged();
            UpdateWindow();
        }
        else if (GetSafeHwnd() != nullptr)
        {
            RecalcButtonsLayout();
            Invalidate();
        }
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CExtToolControlBar::SetButtonAppendMdiWindowsMenu(int nIndex, bool bOn)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    pButton->SetAppendMdiWindowsMenu(bOn);
    return true;
}

// Takes a native menu that has come back off the frame, then schedules a rebuild. It leaves the
// frame alone while it is being destroyed, when the framework restores its default menu, and while
// an OLE object is active in place, when the native menu is in use.
void CExtMenuControlBar::RemoveFrameMenu()
{
    if (m_bFixedMode || m_bFrameDestroying || IsOleInPlaceActive() || GetSafeHwnd() == nullptr)
        return;
    const HWND hWndFrame = GetFrameHwnd();
    // Leaving here when there is no native menu matters, since this runs for nearly all frame
    // messages and would otherwise post a rebuild for each.
    if (hWndFrame == nullptr || ::GetMenu(hWndFrame) == nullptr)
        return;
    ::SetMenu(hWndFrame, nullptr);
    PostDelayedUpdate();
}

// ---- windows ----------------------------------------------------------------

HWND CExtMenuControlBar::GetTopFrameHwnd() const
{
    CFrameWnd* pFrame = FindDockingFrame();
    HWND hWnd = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    // A docking frame may itself be a child window, so the climb goes on to the first window
    // without WS_CHILD. Without a docking frame the answer is null.
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

HWND CExtMenuControlBar::GetFrameHwnd() const
{
    if (m_bFixedMode)
        return m_hWndHookedFrame;
    CFrameWnd* pFrame = FindDockingFrame();
    return pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
}

HWND CExtMenuControlBar::GetMdiClient() const
{
    // The hooked client is preferred while it still exists; then comes the handle the framework's
    // MDI frame keeps, and last a search below the frame.
    if (m_hWndMdiClient != nullptr && ::IsWindow(m_hWndMdiClient))
        return m_hWndMdiClient;
    CFrameWnd* pFrame = FindDockingFrame();
    if (pFrame == nullptr)
        return nullptr;
    if (auto* pMdi = dynamic_cast<CMDIFrameWnd*>(pFrame); pMdi != nullptr && pMdi->m_hWndMDIClient != nullptr)
        return pMdi->m_hWndMDIClient;
    return FindMdiClientWindow(pFrame->GetSafeHwnd());
}

// Asks the MDI client for its active child and filters out one that should not count. The
// maximized flag is set to false first, so a null answer never comes with a stale true.
HWND CExtMenuControlBar::GetActiveMdiChild(bool* pbMaximized) const
{
    if (pbMaximized != nullptr)
        *pbMaximized = false;
    if (!IsMdiFrameMode())
        return nullptr;
    const HWND hWndClient = GetMdiClient();
    if (hWndClient == nullptr)
        return nullptr;
    BOOL bMaximized = FALSE;
    const HWND hWndChild =
        reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (hWndChild == nullptr)
        return nullptr;
    const bool bVisible = (::GetWindowLongPtr(hWndChild, GWL_STYLE) & WS_VISIBLE) != 0;
    CFrameWnd* pFrame = FindDockingFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
    {
        CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
        if (pChild == nullptr)
        {
            if (pbMaximized != nullptr)
                *pbMaximized = bMaximized != FALSE;
            return hWndChild;
        }
        auto* pMdiChild = dynamic_cast<CMDIChildWnd*>(pChild);
        // The framework can mark a hidden child as pseudo-inactive although the client still
        // reports it as active. Such a child is answered as null until it is visible again.
        if (pMdiChild == nullptr || !pMdiChild->m_bPseudoInactive || bVisible)
        {
            if (pbMaximized != nullptr)
                *pbMaximized = bMaximized != FALSE || (::GetWindowLongPtr(hWndChild, GWL_STYLE) & WS_MAXIMIZE) != 0;
            return hWndChild;
        }
        return nullptr;
    }
    if (!bVisible)
        return nullptr;
    if (pbMaximized != nullptr)
        *pbMaximized = bMaximized != FALSE;
    return hWndChild;
}

// Keeps the child hook on the active child alone, moving it when the active child changes. It does
// nothing in fixed mode or while this bar is being dragged, and its answer is true in either case.
bool CExtMenuControlBar::RehookActiveMdiChild()
{
    if (m_bFixedMode || CExtControlBar::GetDraggedBar() == this)
        return true;
    const HWND hWndChild = GetActiveMdiChild();
    if (m_hWndHookedChild != nullptr && m_hWndHookedChild != hWndChild)
    {
        // The hook is removed only from a window that still exists, but the handle is forgotten in
        // both cases, so a reused handle value is not taken for the old child.
        if (::IsWindow(m_hWndHookedChild))
            HookWindow(m_hWndHookedChild, true);
        m_hWndHookedChild = nullptr;
    }
    // The handle is recorded only when hooking worked, so a later call tries again after a
    // failure.
    if (hWndChild != nullptr && hWndChild != m_hWndHookedChild && HookWindow(hWndChild))
        m_hWndHookedChild = hWndChild;
    OnSystemSettingsChanged();
    return true;
}

bool CExtMenuControlBar::HookMdiClient(HWND hWndMdiClient)
{
    if (hWndMdiClient == nullptr || !HookWindow(hWndMdiClient))
        return false;
    // The handle is stored before the frame change below, so that messages this change sends to
    // the client are already routed to OnMdiClientHookMsg.
    m_hWndMdiClient = hWndMdiClient;
    ::SetWindowPos(hWndMdiClient, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RehookActiveMdiChild();
    return true;
}

// Posts a timer message instead of starting a timer, so the work runs from the message loop, after
// the message being handled now. The pending bit merges repeated requests into one.
void CExtMenuControlBar::PostDelayedRehook()
{
    if ((m_nOptions & (OPTION_REHOOK_PENDING | OPTION_UPDATE_PENDING)) != 0 || GetSafeHwnd() == nullptr)
        return;
    m_nOptions |= OPTION_REHOOK_PENDING;
    ::PostMessage(GetSafeHwnd(), WM_TIMER, kTimerRehook, 0);
}

void CExtMenuControlBar::PostDelayedUpdate()
{
    if ((m_nOptions & OPTION_UPDATE_PENDING) != 0 || GetSafeHwnd() == nullptr)
        return;
    // A pending update replaces a pending rehook, because in an MDI frame UpdateMenuBar rehooks
    // the child itself. A rehook message already in the queue then finds its bit cleared and does
    // nothing.
    m_nOptions = static_cast<BYTE>((m_nOptions | OPTION_UPDATE_PENDING) & ~OPTION_REHOOK_PENDING);
    ::PostMessage(GetSafeHwnd(), WM_TIMER, kTimerUpdate, 0);
}

// ---- the bar window ---------------------------------------------------------

void CExtMenuControlBar::PreSubclassWindow()
{
    CExtToolControlBar::PreSubclassWindow();
    m_nState &= static_cast<BYTE>(~STATE_PENDING_ALT);
    // A fixed bar hooks its parent here, where an existing window can be attached too. OnCreateBar
    // makes the same tests, so whichever runs first does the hooking.
    if (m_bFixedMode && m_hWndHookedFrame == nullptr && GetParent() != nullptr)
    {
        m_hWndHookedFrame = GetParent()->GetSafeHwnd();
        if (!IsHookedTo(m_hWndHookedFrame))
            HookWindow(m_hWndHookedFrame);
    }
}

// Decides the bar's mode. Without a docking frame it becomes fixed and watches its parent; with
// one it takes over the frame's native menu and hooks the frames, then the MDI client.
int CExtMenuControlBar::OnCreateBar()
{
    CFrameWnd* pFrame = FindDockingFrame();
    if (pFrame == nullptr)
    {
        m_bFixedMode = true;
        HookSpy(HSF_GET_MESSAGE);
        if (m_hWndHookedFrame == nullptr && GetParent() != nullptr)
        {
            m_hWndHookedFrame = GetParent()->GetSafeHwnd();
            if (!IsHookedTo(m_hWndHookedFrame))
                HookWindow(m_hWndHookedFrame);
        }
        return 0;
    }
    const HWND hWndFrame = pFrame->GetSafeHwnd();
    const HMENU hNative = ::GetMenu(hWndFrame);
    // The handle is used only for a frame that is not a child window, since Windows leaves the
    // result of GetMenu undefined for child windows.
    if ((::GetWindowLongPtr(hWndFrame, GWL_STYLE) & WS_CHILD) == 0 && hNative != nullptr)
    {
        // A framework frame that already recorded the menu as its own puts
        // it back and destroys it with its window; otherwise the bar owns it.
        m_hFrameMenu = hNative;
        m_bOwnsFrameMenu = pFrame->m_hMenuDefault != hNative;
        // The rebuild reads the menu through GetMenu, so m_hFrameMenu has to be set before this
        // call. No frame layout is asked for here.
        UpdateMenuBar(false);
        ::SetMenu(hWndFrame, nullptr);
    }
    HookSpy(HSF_GET_MESSAGE);
    const HWND hWndTop = GetTopFrameHwnd();
    if (hWndTop == nullptr || !HookWindow(hWndTop))
        return 0;
    m_hWndHookedFrame = hWndTop;
    // When the docking frame lies inside another top-level window both are hooked, and
    // OnHookWndMsg sends the messages of both to the frame handler.
    if (hWndTop != hWndFrame)
    {
        if (!HookWindow(hWndFrame))
            return 0;
        m_hWndHookedDockFrame = hWndFrame;
    }
    if (!pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) && !IsMdiFrameMode())
        return 0;
    m_nOptions |= OPTION_MDI_FRAME;
    const HWND hWndClient = GetMdiClient();
    // If the MDI client cannot be found yet, a 10 ms timer makes another attempt in OnBarTimer.
    if (hWndClient != nullptr)
        HookMdiClient(hWndClient);
    else
        SetTimer(kTimerFindMdiClient, 10, nullptr);
    return 0;
}

void CExtMenuControlBar::OnDestroyBar()
{
    if (m_nMdiButtonsCmdID != 0)
    {
        // The profile is looked up by the bar's window, so this has to run while the handle is
        // still valid, on WM_DESTROY and before the base class sees the message.
        if (LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd()))
            g_CmdManager->RemoveCommand(sProfile, m_nMdiButtonsCmdID);
        m_nMdiButtonsCmdID = 0;
    }
    UnhookSpy();
    UnhookAllWindows();
    m_hWndHookedChild = m_hWndHookedDockFrame = m_hWndMdiClient = nullptr;
    if (!m_bFixedMode)
        m_hWndHookedFrame = nullptr;
}

// Does the posted work. The pending bit is cleared before the work starts, so a request made while
// it runs is posted again instead of being lost.
void CExtMenuControlBar::OnBarTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case kTimerRehook:
        KillTimer(kTimerRehook);
        if ((m_nOptions & OPTION_REHOOK_PENDING) != 0)
        {
            m_nOptions &= static_cast<BYTE>(~OPTION_REHOOK_PENDING);
            RehookActiveMdiChild();
        }
        break;
    case kTimerUpdate:
        KillTimer(kTimerUpdate);
        if ((m_nOptions & OPTION_UPDATE_PENDING) != 0)
        {
            m_nOptions &= static_cast<BYTE>(~OPTION_UPDATE_PENDING);
            UpdateMenuBar();
        }
        break;
    case kTimerFindMdiClient:
    {
        // One retry only.
        KillTimer(kTimerFindMdiClient);
        m_bFindMdiClientRetried = true;
        if (const HWND hWndClient = GetMdiClient())
            HookMdiClient(hWndClient);
        break;
    }
    case kTimerRemoveFrameMenu:
        KillTimer(kTimerRemoveFrameMenu);
        RemoveFrameMenu();
        break;
    default:
        break;
    }
}

LRESULT CExtMenuControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The base class must finish creating the bar before any hooks are set, and a result of -1
        // means the window is not going to exist.
        const LRESULT lResult = CExtToolControlBar::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        OnCreateBar();
        return lResult;
    }
    case WM_DESTROY:
        OnDestroyBar();
        break;
    case WM_TIMER:
        // The bar's own timers are recognized by range, so their ids must stay together, with
        // kTimerRehook the lowest and kTimerRemoveFrameMenu the highest. Other timers go to the
        // base class.
        if (wParam >= kTimerRehook && wParam <= kTimerRemoveFrameMenu)
        {
            OnBarTimer(wParam);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // The item whose popup is open ignores a press unless the keyboard
        // tracks (the press then ends keyboard tracking below).
        if (!IsKeyboardTrackingMode() && g_bMenuTracking)
        {
            const CPoint ptPress(lParam);
            const int nIndex = HitTest(ptPress.x, ptPress.y);
            if (nIndex >= 0 && nIndex == GetTrackingButtonIndex())
                return 0;
        }
        break;
    case WM_LBUTTONUP:
    {
        // A release of the button ends keyboard tracking. The old state is remembered because the
        // flag is cleared before the base class runs the click.
        const bool bWasTracking = IsKeyboardTrackingMode();
        if (bWasTracking)
        {
            m_nTracking &= static_cast<BYTE>(~TRACKING_KEYBOARD);
            LeaveKeyTipMode();
            UpdateKeyboardHighlight(false);
        }
        const LRESULT lResult = CExtToolControlBar::WindowProc(message, wParam, lParam);
        // The click may have run a command that destroyed the bar, so the window is tested before
        // it is repainted.
        if (bWasTracking && GetSafeHwnd() != nullptr)
            Invalidate();
        return lResult;
    }
    default:
        if (ExtIsRegisteredMessage(message, g_nMsgTrackButtonMenu))
        {
            OnTrackButtonMenuMessage(static_cast<int>(wParam), lParam != 0);
            return 0;
        }
        // A system menu the bar opened reports its close here.
        if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
            m_nTracking &= static_cast<BYTE>(~TRACKING_SYSTEM_MENU);
        break;
    }
    return CExtToolControlBar::WindowProc(message, wParam, lParam);
}

// Sees key messages as they are taken from the queue, before they are dispatched. True means that
// the keyboard code used the message; an exception counts as not used.
bool CExtMenuControlBar::OnHookSpyGetMsg(MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || GetSafeHwnd() == nullptr)
        return false;
    // Only keys meant for the bar's own top-level window or something inside it are considered, so
    // typing in another window of the same thread does not drive this bar.
    const HWND hWndOwner = m_bFixedMode ? m_hWndHookedFrame : GetTopFrameHwnd();
    if (hWndOwner == nullptr || (pMsg->hwnd != hWndOwner && !::IsChild(hWndOwner, pMsg->hwnd)))
        return false;
    try
    {
        if (!TranslateKeyboard(pMsg))
            return false;
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    // The used message is turned into WM_NULL, so dispatching it afterwards has no effect.
    pMsg->message = WM_NULL;
    return true;
}

// ---- tool-bar overrides -----------------------------------------------------

CExtBarContentExpandButton* CExtMenuControlBar::CreateContentExpandButton()
{
    // A multi-row bar gets no chevron, so code that uses the result has to accept null.
    if ((m_nOptions & OPTION_MULTI_ROW) != 0)
        return nullptr;
    return CExtToolControlBar::CreateContentExpandButton();
}

CSize CExtMenuControlBar::GetDefaultButtonSize() const
{
    // The default size follows the direction of the bar: 22 by 19 when it is docked at the top or
    // bottom or in fixed mode, and 19 by 22 when it is docked at a side or floating.
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 && !IsFloating();
    return bHorz || m_bFixedMode ? CSize(22, 19) : CSize(19, 22);
}

bool CExtMenuControlBar::IsMultiRowLayout() const
{
    if (m_bFixedMode)
        return false;
    const bool bMulti = (m_nOptions & OPTION_MULTI_ROW) != 0;
    // A docked bar also uses several rows while it is being customized, even without the multi-row
    // option. The cast is there because IsCustomizeMode cannot be called on a const bar.
    if (m_pDockBar != nullptr && !IsFloating())
        return const_cast<CExtMenuControlBar*>(this)->IsCustomizeMode() || bMulti;
    return bMulti;
}

bool CExtMenuControlBar::IsRightToLeftLayout() const
{
    return g_ResourceManager->IsLayoutRTL();
}

bool CExtMenuControlBar::IsRightToLeftOrder() const
{
    return g_ResourceManager->IsLayoutRTL();
}

void CExtMenuControlBar::OnSystemSettingsChanged()
{
    CExtToolControlBar::OnSystemSettingsChanged();
    // Only a floating bar asks the site for a new layout, and only if the site is visible, is not
    // already laying out and is not saving or loading its state. This keeps the call from
    // re-entering a layout in progress.
    if (m_pDockSite == nullptr || !IsFloating() || !::IsWindow(m_pDockSite->GetSafeHwnd()) ||
        !m_pDockSite->IsWindowVisible() || m_pDockSite->m_bInRecalcLayout ||
        CExtControlBar::IsFrameStateSerializing(m_pDockSite))
        return;
    CWnd* pTop = m_pDockSite->GetTopLevelParent();
    if (pTop != nullptr && pTop->IsIconic())
        return;
    m_pDockSite->RecalcLayout();
}

void CExtMenuControlBar::OnDragStart(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate)
{
    // Keyboard and menu tracking end before the base class starts the drag, so no popup or
    // highlight stays behind at the old place.
    ExitKeyboardTracking(true);
    if (g_bMenuTracking)
        CancelAllBarsTracking();
    CExtToolControlBar::OnDragStart(pShown, pCandidate);
}

void CExtMenuControlBar::OnDragEnd(InternalDraggingState_t* pShown, InternalDraggingState_t* pCandidate, bool bCancel)
{
    CExtToolControlBar::OnDragEnd(pShown, pCandidate, bCancel);
    // While this bar is dragged it ignores hooked messages and does not rehook the child, so a
    // change to the active child may have gone unnoticed. The MDI buttons are therefore
    // synchronized once the drag is over.
    if (IsMdiFrameMode() && GetSafeHwnd() != nullptr)
    {
        SyncMdiButtons(false);
        RecalcButtonsLayout();
    }
}

// During keyboard tracking the mouse moves the tracked button instead of the usual hover.
// Separators, the chevron and the button already tracked are skipped, and the move is reported as
// handled in any case.
bool CExtMenuControlBar::HandleMouseMove(UINT nFlags, CPoint ptClient)
{
    if (!IsKeyboardTrackingMode())
        return CExtToolControlBar::HandleMouseMove(nFlags, ptClient);
    const int nIndex = HitTest(ptClient.x, ptClient.y);
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton != nullptr && nIndex != m_nKeyboardTrackedIndex && !pButton->IsSeparator() && !IsChevronAt(nIndex))
        OnTrackButtonMenuMessage(nIndex, false);
    return true;
}

// After the base layout, moves the group of MDI buttons to the far end of the bar, before the
// visible chevron is swapped to the group's start. Bars without such a group keep the base layout.
void CExtMenuControlBar::RecalcButtonsLayout()
{
    CExtToolControlBar::RecalcButtonsLayout();
    if (GetSafeHwnd() == nullptr || m_arrButtons.empty())
        return;
    CExtBarContentExpandButton* pChevron = m_pChevron;
    // Done before the early returns below, so that an empty chevron is hidden on bars without an
    // MDI group too, and does not count as following the group.
    if (g_bHideEmptyChevron && pChevron != nullptr && pChevron->m_arrHiddenButtons.empty())
        pChevron->Show(false);
    CWnd* pParent = GetParent();
    if (IsFloating() && pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDockBar)))
        return;
    const int nCount = static_cast<int>(m_arrButtons.size());
    if (nCount < 2)
        return;
    // The group is either the last button or the one before it, with the chevron behind. Of six
    // buttons, index 5 is tried first, then index 4; the count test above keeps the index from
    // going below 0.
    int nGroup = nCount - 1;
    if (dynamic_cast<CExtBarMdiRightButton*>(m_arrButtons[static_cast<size_t>(nGroup)]) == nullptr)
        --nGroup;
    auto* pGroup = dynamic_cast<CExtBarMdiRightButton*>(m_arrButtons[static_cast<size_t>(nGroup)]);
    if (pGroup == nullptr || !pGroup->IsVisible())
        return;
    const bool bHorz = (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDockBar)))
                           ? (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0
                           : (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    CExtBarButton* pFollowing = nGroup + 1 < nCount ? m_arrButtons[static_cast<size_t>(nGroup + 1)] : nullptr;
    const bool bChevronFollows = pFollowing != nullptr && pFollowing == pChevron && pChevron->IsVisible();
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcGroup = pGroup->GetRect();
    const CRect rcChevron = bChevronFollows ? pChevron->GetRect() : CRect();
    const int nLimit =
        bChevronFollows ? (bHorz ? rcChevron.left : rcChevron.top) : (bHorz ? rcClient.right : rcClient.bottom);
    const int nTrailing = bHorz ? rcGroup.right : rcGroup.bottom;
    // Without a chevron, a client width of 500 and a group ending at 420 give a shift of 79, and
    // the group ends at 499. With a chevron from 488 to 500 and a group from 360 to 420, the shift
    // is 67; the chevron goes to 427 to 439 and the group to 440 to 500.
    if (nTrailing < nLimit - 1)
    {
        const int nShift = nLimit - 1 - nTrailing;
        rcGroup.OffsetRect(bHorz ? nShift : 0, bHorz ? 0 : nShift);
        if (bChevronFollows)
        {
            // The chevron takes the group's new start; the group ends where
            // the chevron ended.
            CRect rcNewChevron = rcChevron;
            const int nChevronExtent = bHorz ? rcChevron.Width() : rcChevron.Height();
            if (bHorz)
            {
                rcNewChevron.left = rcGroup.left;
                rcNewChevron.right = rcGroup.left + nChevronExtent;
                rcGroup.OffsetRect(rcChevron.right - rcGroup.right, 0);
            }
            else
            {
                rcNewChevron.top = rcGroup.top;
                rcNewChevron.bottom = rcGroup.top + nChevronExtent;
                rcGroup.OffsetRect(0, rcChevron.bottom - rcGroup.bottom);
            }
            pChevron->SetRect(rcNewChevron);
        }
        pGroup->SetRect(rcGroup);
    }
    if (g_bHideEmptyChevron && pChevron != nullptr && pChevron->m_arrHiddenButtons.empty())
        pChevron->Show(false);
}

// ---- the hook ---------------------------------------------------------------

bool CExtMenuControlBar::OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam)
{
    // Without a window, or while this bar is being dragged, the hooked windows handle their
    // messages alone.
    if (GetSafeHwnd() == nullptr || CExtControlBar::GetDraggedBar() == this)
        return false;
    try
    {
        // Routes by window, with the frames first. The answer true means that the message is used
        // up and lResult is its result; false, also after an exception, lets it go on to the
        // window.
        if (hWndHooked == m_hWndHookedFrame || (hWndHooked == m_hWndHookedDockFrame && hWndHooked != nullptr))
            return OnFrameHookMsg(lResult, hWndHooked, nMessage, wParam, lParam);
        if (hWndHooked == m_hWndHookedChild && hWndHooked != nullptr)
            return OnChildHookMsg(lResult, hWndHooked, nMessage, wParam, lParam);
        if (hWndHooked == m_hWndMdiClient && hWndHooked != nullptr)
            return OnMdiClientHookMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return false;
}

void CExtMenuControlBar::OnFrameCommandReset(bool bFromChild)
{
    m_nState &= static_cast<BYTE>(~STATE_PENDING_ALT);
    // Commands that are known to keep the tracking alive stop here, but this applies to the frame
    // alone; a reset that comes from the child goes on.
    if (!bFromChild && IsFrameCommandKeepsTracking())
        return;
    const HWND hWndCapture = ::GetCapture();
    // Capture is released only if a control bar of the toolkit holds it. Another window's capture
    // is left alone, and so is another bar's if the reset comes from the child during a drag.
    if (hWndCapture != nullptr)
    {
        if (hWndCapture == GetSafeHwnd())
            ::ReleaseCapture();
        else if (dynamic_cast<CExtControlBar*>(CWnd::FromHandlePermanent(hWndCapture)) != nullptr &&
                 (!bFromChild || CExtControlBar::GetDraggedBar() == nullptr))
            ::ReleaseCapture();
    }
    ExitKeyboardTracking(true);
    if (g_bMenuTracking)
        CancelAllBarsTracking();
}

// Handles messages of the top frame and of a docking frame nested in it. Resets come first, then
// the mouse on the caption and system-menu icon, then the popups' own notifications; what is left
// is offered to the keyboard code.
bool CExtMenuControlBar::OnFrameHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const bool bCustomize = IsCustomizeMode();
    if (nMessage == WM_DESTROY)
    {
        // The framework puts its own default menu back now; it goes with
        // the window.
        m_bFrameDestroying = true;
        return false;
    }
    if (nMessage == WM_PARENTNOTIFY && CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        lResult = 0;
        return true;
    }
    // A high word of 0 or 1 with a zero lParam marks a command from a menu or an accelerator.
    // Control notifications carry a window handle in lParam and do not end the tracking.
    if (nMessage == WM_SIZE || nMessage == WM_ACTIVATEAPP || nMessage == WM_SYSCOMMAND ||
        (nMessage == WM_COMMAND && HIWORD(wParam) <= 1 && lParam == 0))
        OnFrameCommandReset(false);
    if (!m_bFixedMode)
    {
        // The press on the system-menu icon is used up so that Windows does not open its native
        // menu; the toolkit popup opens on the release, further down. Without the frame option the
        // press goes through to the frame.
        if ((nMessage == WM_NCLBUTTONDOWN || nMessage == WM_NCRBUTTONDOWN) && wParam == HTSYSMENU)
        {
            lResult = 0;
            if ((m_nOptions & OPTION_FRAME_SYSTEM_MENU) == 0 && hWnd == GetFrameHwnd())
                return false;
            return !((m_nState & STATE_CHILD_SYSTEM_MENU) == 0 && IsMdiFrameMode() && hWnd == GetActiveMdiChild());
        }
        if (nMessage == WM_NCRBUTTONDOWN && wParam == HTCAPTION)
        {
            if (bCustomize)
            {
                lResult = 0;
                return true;
            }
            g_bPopupExpanded = false;
            CPoint pt(lParam);
            if (TrackFrameSystemMenu(&pt, false))
            {
                lResult = 0;
                return true;
            }
            return false;
        }
        if ((nMessage == WM_NCLBUTTONUP && wParam == HTSYSMENU) ||
            (nMessage == WM_NCRBUTTONUP && (wParam == HTCAPTION || wParam == HTSYSMENU)))
        {
            g_bPopupExpanded = false;
            lResult = 0;
            if (bCustomize)
                return true;
            CPoint pt(lParam);
            // A right click opens the menu where the mouse is. A left click on the icon passes no
            // point, so the menu drops from the corner of the client area.
            return TrackFrameSystemMenu(nMessage == WM_NCRBUTTONUP ? &pt : nullptr, false);
        }
        if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
            m_nTracking &= static_cast<BYTE>(~TRACKING_SYSTEM_MENU);
    }
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupNext) ||
        ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupPrev))
        return OnPopupNextPrev(lResult, ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupNext));
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded))
    {
        g_bPopupExpanded = true;
        lResult = 0;
        return true;
    }
    // A native menu that something put back on the frame is removed at the next message to reach
    // this line. Style changes and the final messages of the window are left out.
    if (!m_bFixedMode && nMessage != WM_STYLECHANGING && nMessage != WM_STYLECHANGED && nMessage != WM_NCDESTROY &&
        nMessage != WM_DESTROY)
        RemoveFrameMenu();
    return TranslateHookedMessage(hWnd, nMessage, wParam, lParam);
}

bool CExtMenuControlBar::TranslateHookedMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Retrieved key messages reached the keyboard through the spy already.
    if (nMessage >= WM_KEYFIRST && nMessage <= WM_KEYLAST && IsHooked(HSF_GET_MESSAGE))
        return false;
    // A hooked message has no time or cursor position, so both are zero here. This lets the spy
    // and the hooks share TranslateKeyboard.
    MSG msg = {hWnd, nMessage, wParam, lParam, 0, {0, 0}};
    return TranslateKeyboard(&msg);
}

// Walks the ring of buttons and returns the next one that can be tracked. Starting from -1 forward
// finds the first and starting from the count backward finds the last; in a bar of five, 4 forward
// continues at 0. If none qualifies, the start index comes back, even when it is one of those two
// outside values.
int CExtMenuControlBar::NextNavigable(int nIndex, bool bForward) const
{
    const int nCount = GetButtonsCount();
    if (nCount <= 0)
        return -1;
    int i = nIndex;
    for (int nStep = 0; nStep < nCount; ++nStep)
    {
        i = bForward ? i + 1 : i - 1;
        if (i >= nCount)
            i = 0;
        else if (i < 0)
            i = nCount - 1;
        CExtBarButton* pButton = GetButton(i);
        if (pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0 &&
            !pButton->IsSeparator() && pButton->ChildCount() == 0 && !pButton->IsDisabled())
            return i;
    }
    return nIndex;
}

bool CExtMenuControlBar::IsInPrintPreview() const
{
    if (IsHostedOutsideFrame())
        return false;
    const HWND hWndFrame = GetTopFrameHwnd();
    return hWndFrame != nullptr && CExtServices::Get<CExtPrintPreviewQuery>().IsPrintPreviewShownIn(hWndFrame);
}

// Moves from the open menu to its neighbour when the arrow keys leave a popup. Buttons and system
// menus form one ring, with the system menus between the last button and the first. True uses up
// the message even if nothing moved.
bool CExtMenuControlBar::OnPopupNextPrev(LRESULT& lResult, bool bNext)
{
    lResult = 0;
    const int t = GetTrackingButtonIndex();
    const bool bPreview = IsInPrintPreview();
    const bool bCustomize = IsCustomizeMode();
    const int nNext = NextNavigable(t, true);
    // Without a tracked button the backward search starts from the count, so that the last button
    // is found.
    const int nPrev = NextNavigable(t < 0 ? GetButtonsCount() : t, false);
    auto trackAt = [&](int nIndex) {
        // Moving to the button that is already open is skipped, as happens when it is the only one
        // that can be tracked. The base class is called directly, past the override that would
        // send the track message.
        if (nIndex >= 0 && nIndex != t)
            CExtToolControlBar::TrackButtonMenu(nIndex, true, true, (m_nOptions & OPTION_SELECT_FIRST_ITEM) != 0);
        return true;
    };
    if (t < 0 && !bPreview)
    {
        // A system menu is open.
        if ((m_nTracking & TRACKING_SYSTEM_MENU) == 0)
            return true;
        // Going forward from a system menu tries the active child's menu first, unless the focus
        // is already on the hooked child. If the child's menu is not enabled, the first button
        // follows.
        if (bNext && IsMdiFrameMode() && AreMdiButtonsEnabled() && GetActiveMdiChild() != nullptr &&
            m_hWndHookedChild != nullptr && ::GetFocus() != m_hWndHookedChild)
        {
            if (TrackMdiChildSystemMenu(nullptr, true))
                return true;
            if ((m_nState & STATE_CHILD_SYSTEM_MENU) != 0)
                return false;
            return trackAt(NextNavigable(-1, true));
        }
        return trackAt(bNext ? NextNavigable(-1, true) : NextNavigable(GetButtonsCount(), false));
    }
    if (m_bFixedMode)
        return trackAt(bNext ? nNext : nPrev);
    const int nLast = NextNavigable(GetButtonsCount(), false);
    const int nFirst = NextNavigable(-1, true);
    // Past the last button comes the frame's system menu. With that option off, the call fails at
    // once and the ring closes at the first button, except in print preview.
    if (bNext && t == nLast)
    {
        if (bCustomize)
            return true;
        if (TrackFrameSystemMenu(nullptr, true))
            return true;
        if ((m_nOptions & OPTION_FRAME_SYSTEM_MENU) != 0)
            return false;
        return bPreview ? true : trackAt(nNext);
    }
    // Before the first button comes the child's system menu, then the frame's. Only if neither
    // opens and the frame option is off does the move wrap round to the last button.
    if (!bNext && t == nFirst && AreMdiButtonsEnabled())
    {
        if (bCustomize)
            return true;
        if (IsMdiFrameMode() && GetActiveMdiChild() != nullptr && !bPreview && TrackMdiChildSystemMenu(nullptr, true))
            return true;
        if (TrackFrameSystemMenu(nullptr, true))
            return true;
        if ((m_nOptions & OPTION_FRAME_SYSTEM_MENU) != 0)
            return false;
        if (!bPreview && nPrev != 0)
            trackAt(nPrev);
        return true;
    }
    if (!bNext && t == nFirst && !AreMdiButtonsEnabled() && nPrev > 0)
    {
        if (bCustomize)
            return true;
        TrackFrameSystemMenu(nullptr, true);
        return true;
    }
    if (!bPreview)
        trackAt(bNext ? nNext : nPrev);
    return true;
}

bool CExtMenuControlBar::OnChildHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const bool bCustomize = IsCustomizeMode();
    if (nMessage == WM_PARENTNOTIFY && CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        lResult = 0;
        return true;
    }
    // Changes in size, position or activation and menu commands end the tracking, but they are
    // never used up: this branch returns false, so the child still handles them.
    if (nMessage == WM_SIZE || nMessage == WM_WINDOWPOSCHANGED || nMessage == WM_ACTIVATEAPP ||
        nMessage == WM_SYSCOMMAND || (nMessage == WM_COMMAND && HIWORD(wParam) <= 1 && lParam == 0))
    {
        OnFrameCommandReset(true);
        if (CExtPopupMenuWnd::IsAnyMenuTracking())
            CExtPopupMenuWnd::CancelMenuTracking();
        bool bRemove = nMessage != WM_SIZE;
        // For a position change lParam points to a WINDOWPOS. The check for a native menu is made
        // only if the frame was changed too, not on plain moves, and not for WM_SIZE.
        if (nMessage == WM_WINDOWPOSCHANGED)
            bRemove = (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) != 0;
        if (bRemove)
            RemoveFrameMenu();
        if (nMessage == WM_WINDOWPOSCHANGED && !bCustomize)
        {
            const bool bMaximized = ::IsZoomed(hWnd) != FALSE;
            CExtBarButton* pFirst = GetButton(0);
            const bool bDocFirst = dynamic_cast<CExtBarMdiDocButton*>(pFirst) != nullptr &&
                                   dynamic_cast<CExtBarMdiRightButton*>(pFirst) == nullptr;
            // The bar needs a rebuild when the child is no longer maximized, or when it is but no
            // document button stands first although the MDI buttons are enabled. It is posted, as
            // the child is still in the middle of changing its position.
            if (!bMaximized || (!bDocFirst && AreMdiButtonsEnabled()))
                PostDelayedUpdate();
        }
        return false;
    }
    // Print preview uses up the rest of the child's messages, so no system menu opens and no key
    // is tracked for it.
    if (IsInPrintPreview())
    {
        lResult = 0;
        return true;
    }
    const bool bIconic = ::IsIconic(hWnd) != FALSE;
    // Shared by the mouse cases below. While the bar is customized the click is used up without
    // opening a menu.
    auto openAt = [&](const POINT* pPoint) {
        lResult = 0;
        if (bCustomize)
            return true;
        return TrackMdiChildSystemMenu(pPoint, false);
    };
    CPoint pt(lParam);
    switch (nMessage)
    {
    case WM_NCLBUTTONUP:
        if (wParam == HTSYSMENU)
            return openAt(nullptr);
        if (wParam == HTCAPTION)
        {
            WINDOWPLACEMENT wp = {};
            wp.length = sizeof wp;
            if (::GetWindowPlacement(hWnd, &wp) && wp.showCmd == SW_SHOWMINIMIZED)
            {
                lResult = 0;
                return true;
            }
        }
        break;
    case WM_NCRBUTTONUP:
        if (wParam == HTSYSMENU || (wParam == HTCAPTION && !bIconic))
            return openAt(&pt);
        break;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION && !bIconic)
        {
            WINDOWPLACEMENT wp = {};
            wp.length = sizeof wp;
            if (::GetWindowPlacement(hWnd, &wp) && wp.showCmd == SW_SHOWMINIMIZED)
                return openAt(nullptr);
        }
        if (wParam == HTSYSMENU)
        {
            // The press is used up only when the bar shows the child's system menu itself; the
            // release then opens the popup. Otherwise Windows handles the press with its native
            // menu.
            lResult = 0;
            return (m_nState & STATE_CHILD_SYSTEM_MENU) != 0;
        }
        break;
    case WM_NCRBUTTONDOWN:
        if (wParam == HTSYSMENU)
        {
            lResult = 0;
            return (m_nState & STATE_CHILD_SYSTEM_MENU) != 0;
        }
        if (wParam == HTCAPTION)
            return openAt(&pt);
        break;
    default:
        break;
    }
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
    {
        m_nTracking &= static_cast<BYTE>(~TRACKING_SYSTEM_MENU);
        lResult = 0;
        return true;
    }
    if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupNext) ||
        ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupPrev))
    {
        lResult = 0;
        if (ExtIsRegisteredMessage(nMessage, CExtPopupMenuWnd::g_nMsgPopupPrev))
        {
            if (bCustomize)
                return true;
            // Going back from the child's menu leads to the frame's system menu, or to the last
            // button when that option is off.
            if (TrackFrameSystemMenu(nullptr, true))
                return true;
            if ((m_nOptions & OPTION_FRAME_SYSTEM_MENU) != 0)
                return false;
            CExtToolControlBar::TrackButtonMenu(NextNavigable(GetButtonsCount(), false), true, true,
                                                (m_nOptions & OPTION_SELECT_FIRST_ITEM) != 0);
            return true;
        }
        if (GetTrackingButtonIndex() < 0 && (m_nTracking & TRACKING_SYSTEM_MENU) == 0)
            return true;
        // With the child's system menu open the tracking index is -1, so the forward search starts
        // at button 0.
        CExtToolControlBar::TrackButtonMenu(NextNavigable(GetTrackingButtonIndex(), true), true, true,
                                            (m_nOptions & OPTION_SELECT_FIRST_ITEM) != 0);
        return true;
    }
    return TranslateHookedMessage(hWnd, nMessage, wParam, lParam);
}

bool CExtMenuControlBar::OnMdiClientHookMsg(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_PARENTNOTIFY && CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        lResult = 0;
        return true;
    }
    if (nMessage == WM_MDISETMENU)
    {
        // The document menu belongs to whoever installed it: the bar only
        // remembers it, and answers the one it held before.
        const HMENU hPrevious = m_hDocumentMenu;
        // A null wParam means that the frame's menu stays as it is, so the remembered document
        // menu is replaced only by a real handle.
        const HMENU hNew = reinterpret_cast<HMENU>(wParam);
        if (hNew != nullptr)
            m_hDocumentMenu = hNew;
        // While an OLE object is active in place the menu is shown natively on the frame.
        // Otherwise the frame is kept without a menu and the bar is rebuilt from the new one.
        if (IsOleInPlaceActive())
            ::SetMenu(GetFrameHwnd(), m_hDocumentMenu);
        else
        {
            if (const HWND hWndFrame = GetFrameHwnd(); hWndFrame != nullptr && ::GetMenu(hWndFrame) != nullptr)
                ::SetMenu(hWndFrame, nullptr);
            PostDelayedUpdate();
        }
        // The client still runs the message, but with zero parameters, so it does not install the
        // new menu on the frame itself.
        CallOriginalWithParams(0, 0);
        lResult = reinterpret_cast<LRESULT>(hPrevious);
        // The child is rehooked at once, so the pending bit is cleared and a rehook message still
        // in the queue does nothing.
        RehookActiveMdiChild();
        m_nOptions &= static_cast<BYTE>(~OPTION_REHOOK_PENDING);
        return true;
    }
    if (nMessage == WM_MDIREFRESHMENU)
    {
        CallOriginalWithParams(0, 0);
        RehookActiveMdiChild();
        m_nOptions &= static_cast<BYTE>(~OPTION_REHOOK_PENDING);
        lResult = 0;
        return true;
    }
    if (nMessage == WM_CONTEXTMENU)
    {
        // The frame's bars menu, opened over the MDI client (event 6); from
        // the keyboard (-1, -1) it opens at the cursor.
        CPoint ptScreen(lParam);
        if (ptScreen.x == -1 && ptScreen.y == -1)
            ::GetCursorPos(&ptScreen);
        if (CFrameWnd* pFrame = FindDockingFrame())
            CExtControlBar::TrackFrameBarsMenu(pFrame, CWnd::FromHandle(hWnd),
                                               CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_MENU_BAR, WM_CONTEXTMENU,
                                               ptScreen);
        lResult = 0;
        return true;
    }
    if (nMessage == WM_MDINEXT && IsOleInPlaceActive())
    {
        lResult = 0;
        return true;
    }
    if (nMessage == WM_MDIACTIVATE || nMessage == WM_MDIDESTROY || nMessage == WM_MDINEXT)
    {
        // The client has not changed the active child yet, so the work is posted until it has. The
        // update request that follows absorbs the rehook; if an update was already pending, the
        // rehook is not even posted.
        PostDelayedRehook();
        PostDelayedUpdate();
    }
    if (nMessage == WM_MDIACTIVATE)
    {
        // A maximized child hands its maximized state to the next one: the
        // newly active child's frame is refreshed after the client ran the
        // message (OnPostHookWndMsg), so that the sinks after this one see
        // the activation too.
        BOOL bMaximized = FALSE;
        // Asked before the client runs the activation, so the answer is still the child that is
        // about to lose it, along with its maximized state.
        const HWND hWndActive =
            reinterpret_cast<HWND>(::SendMessage(hWnd, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
        m_bActivatingFromMaximized = hWndActive != nullptr && bMaximized;
    }
    return false;
}

void CExtMenuControlBar::OnPostHookWndMsg(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CExtHookSink::OnPostHookWndMsg(lResult, hWndHooked, nMessage, wParam, lParam);
    // Goes on only for an activation in the hooked client that began with a maximized child. The
    // flag is cleared right after, so one activation refreshes one child.
    if (nMessage != WM_MDIACTIVATE || hWndHooked != m_hWndMdiClient || !m_bActivatingFromMaximized)
        return;
    m_bActivatingFromMaximized = false;
    const HWND hWndNew = reinterpret_cast<HWND>(wParam);
    // The new child may have been closed while the client ran the message, so the handle is tested
    // before its frame is refreshed.
    if (hWndNew != nullptr && ::IsWindow(hWndNew))
        ::SetWindowPos(hWndNew, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
