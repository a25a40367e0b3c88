// CExtToolControlBar across bars and buttons: replacing a button, attaching
// a control window or a menu to a button, ending the
// menu tracking and closing the popups of every tool bar, and the modal loop
// that answers a click in context-help mode after a drop-down button opened
// its menu.
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The frame's layout waits for this timer of the bar until no menu tracks.
constexpr UINT_PTR kDelayedFrameLayoutTimer = 1092;

bool g_bClosingBarPopups = false;
bool g_bHelpLoopRunning = false;

// The frame whose context-help mode the loop follows: the dock site, else the
// bar's parent frame (for a floating bar the frame its mini frame floats
// over); nullptr when neither is in help mode.
CFrameWnd* FindHelpModeFrame(CExtToolControlBar& bar)
{
    CFrameWnd* pDockSite = bar.m_pDockSite;
    if (pDockSite != nullptr && pDockSite->GetSafeHwnd() != nullptr && pDockSite->m_bHelpMode)
        return pDockSite;
    CFrameWnd* pFrame = bar.GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    if (pFrame != nullptr && pFrame->m_bHelpMode)
        return pFrame;
    return nullptr;
}

CExtControlBar* ControlBarOfWindow(HWND hWnd)
{
    return dynamic_cast<CExtControlBar*>(CWnd::FromHandlePermanent(hWnd));
}

// The answer of a system command: the standard window commands map to
// 0x1EF00 plus their index, any other code is returned as it is.
int HelpAnswerOfSysCommand(UINT nCode)
{
    switch (nCode & 0xFFF0)
    {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
    case SC_TASKLIST:
        return 0x1EF00 + static_cast<int>(((nCode & 0xFFF0) - 0xF000) >> 4);
    default:
        return static_cast<int>(nCode);
    }
}

} // namespace

bool CExtToolControlBar::SetButtonAt(int nIndex, UINT nCmdID)
{
    const int nCount = GetButtonsCount();
    if (nIndex == -1)
        nIndex = nCount;
    if (nIndex < 0 || nIndex >= nCount || IsChevronAt(nIndex))
        return false;
    CExtBarButton* pNew = CreateButton(nCmdID, 0);
    if (pNew == nullptr)
        return false;
    // The replaced button is released: off the animation site, out of the
    // chevron's list, deleted, and the indexes that may name it reset.
    CExtBarButton* pOld = m_arrButtons[static_cast<size_t>(nIndex)];
    m_arrButtons[static_cast<size_t>(nIndex)] = pNew;
    pNew->SetBar(this);
    if (m_pChevron != nullptr)
    {
        auto& arrHidden = m_pChevron->m_arrHiddenButtons;
        arrHidden.erase(std::remove(arrHidden.begin(), arrHidden.end(), pOld), arrHidden.end());
    }
    if (g_pTrackedMenuButton == pOld)
        g_pTrackedMenuButton = nullptr;
    pOld->SetAnimationSite(nullptr);
    delete pOld;
    m_nPressedIndex = m_nHoverIndex = m_nTrackingIndex = -1;
    return true;
}

bool CExtToolControlBar::AttachControlWindow(int nIndex, CWnd* pWnd, bool bKeepObject)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (pWnd != nullptr)
    {
        if (hWnd == nullptr || GetSafeHwnd() == nullptr || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0 ||
            !::IsChild(GetSafeHwnd(), hWnd) || static_cast<UINT>(::GetDlgCtrlID(hWnd)) != pButton->GetCmdID(false))
            return false;
    }
    pButton->AttachCtrl(hWnd, bKeepObject);
    OnSystemSettingsChanged();
    return true;
}

bool CExtToolControlBar::SetButtonMenu(int nIndex, HMENU hMenu, bool bFirstSubMenu, bool bOwn, bool bRelayout)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    pButton->SetMenu(hMenu, bFirstSubMenu, bOwn);
    if (bRelayout)
        OnSystemSettingsChanged();
    return true;
}

bool CExtToolControlBar::HandleMouseMove(UINT nFlags, CPoint ptClient)
{
    // A popup menu that no bar button opened owns the mouse.
    if (CExtPopupMenuWnd::IsAnyMenuTracking() && !g_bMenuTracking)
        return true;
    if (IsRowResizing() || IsBarResizing() || m_bDragging)
        return CExtControlBar::HandleMouseMove(nFlags, ptClient);
    const HWND hWnd = GetSafeHwnd();
    if (CExtBarButton* pPressed = GetButton(m_nPressedIndex))
    {
        // Held on a button: with the capture the pressed look follows the
        // cursor onto the button; without it the press is forgotten and the
        // look goes once the cursor is elsewhere.
        const int nPressed = m_nPressedIndex;
        DWORD dwStyle = pPressed->GetStyle();
        const int nHit = HitTest(ptClient.x, ptClient.y);
        if (::GetCapture() == hWnd)
        {
            if (nHit == nPressed)
                dwStyle |= CExtBarButton::STYLE_MENU_TRACKED;
        }
        else
        {
            m_nPressedIndex = -1;
            if (nHit != nPressed)
                dwStyle &= ~DWORD(CExtBarButton::STYLE_MENU_TRACKED);
        }
        SetButtonStyle(nPressed, dwStyle);
        UpdateWindow();
        return true;
    }
    bool bChanged = UpdateHover(-1, -1, true);
    if (::GetCapture() == hWnd && m_nHoverIndex < 0 && m_nTrackingIndex < 0 && m_nPressedIndex < 0)
    {
        POINT ptCursor;
        if (!::GetCursorPos(&ptCursor))
            return false;
        if (IsBarWindowAt(ptCursor))
            ::ReleaseCapture();
    }
    CExtBarButton* pHover = GetButton(m_nHoverIndex);
    if (pHover != nullptr && !CExtPopupMenuWnd::IsAnyMenuTracking() && !IsCustomizeMode())
    {
        if (CExtPopupMenuTipWnd* pTip = GetTipWnd())
        {
            TOOLINFO ti = {};
            ti.cbSize = sizeof ti;
            ti.hinst = ::GetModuleHandleA(nullptr);
            const INT_PTR nHit = pHover->GetToolTipInfo(ptClient, &ti);
            if (nHit > 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA && ti.lpszText[0] != '\0')
            {
                CRect rcTool(ti.rect);
                ClientToScreen(&rcTool);
                ShowBarTip(pTip, rcTool, ti.lpszText);
                bChanged = true;
            }
            if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA)
                ::free(ti.lpszText);
        }
    }
    if (bChanged)
        return true;
    return CExtControlBar::HandleMouseMove(nFlags, ptClient);
}

void CExtToolControlBar::CancelAllBarsTracking()
{
    g_bMenuTracking = false;
    ForEachToolBar([](CExtToolControlBar& bar) { bar.SetTrackingButton(-1); });
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetMenuSite();
    CExtPopupMenuWnd* pTop = site.GetTopMenu();
    if (pTop != nullptr && !site.IsClosing() && pTop->GetSafeHwnd() != nullptr)
        ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    CWnd::CancelToolTips(FALSE);
}

void CExtToolControlBar::CloseAllBarPopups()
{
    if (g_bClosingBarPopups)
        return;
    g_bClosingBarPopups = true;
    ForEachToolBar([](CExtToolControlBar& bar) { bar.CloseOwnPopups(); });
    g_bClosingBarPopups = false;
}

void CExtToolControlBar::CloseOwnPopups() {}

int CExtToolControlBar::RunHelpModeLoop(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || g_bHelpLoopRunning)
        return -3;
    CFrameWnd* pHelpFrame = FindHelpModeFrame(*pBar);
    if (pHelpFrame == nullptr)
        return -3;
    const HWND hWndFrame = pHelpFrame->GetSafeHwnd();
    const HWND hWndBar = pBar->GetSafeHwnd();
    g_bHelpLoopRunning = true;
    int nResult = -3;
    for (;;)
    {
        MSG msg = {};
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            CWnd* pFrameNow = CWnd::FromHandlePermanent(hWndFrame);
            if (!::IsWindow(hWndFrame) || !::IsWindow(hWndBar) || pFrameNow == nullptr ||
                !static_cast<CFrameWnd*>(pFrameNow)->m_bHelpMode)
                break;
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN)
        {
            if (CExtControlBar* pTarget = ControlBarOfWindow(msg.hwnd))
            {
                const CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                const INT_PTR nHit = pTarget->OnHelpHitTest(point);
                if (nHit > 0)
                {
                    ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                    nResult = static_cast<int>(nHit);
                    break;
                }
            }
        }
        else if (msg.message == WM_MOUSEMOVE)
        {
            if (CExtControlBar* pTarget = ControlBarOfWindow(msg.hwnd))
            {
                const CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                if (pTarget->HandleMouseMove(static_cast<UINT>(msg.wParam), point))
                {
                    ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
                    continue;
                }
            }
        }
        else if (msg.message == WM_COMMAND && HIWORD(msg.wParam) <= 1)
        {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            nResult = LOWORD(msg.wParam);
            break;
        }
        else if (msg.message == WM_SYSCOMMAND)
        {
            ::PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            nResult = HelpAnswerOfSysCommand(static_cast<UINT>(msg.wParam));
            break;
        }
        if (msg.message == WM_QUIT)
        {
            // The loop ends, and the quit request stays for the program's
            // own loop, so that the program still ends.
            ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!AfxPumpMessage())
        {
            ::PostQuitMessage(0);
            break;
        }
    }
    g_bHelpLoopRunning = false;
    return nResult;
}

bool CExtToolControlBar::OnToggleButtonItem(CExtPopupMenuWnd* /*pPopup*/, CExtPopupMenuWnd::MENUITEMDATA* pItem)
{
    if (pItem == nullptr || pItem->IsSeparator() || pItem->IsPopup() || pItem->m_pItemObject == nullptr)
        return false;
    // The entry names its button by pointer: only a button that a live tool
    // bar still holds is touched (the bar may have rebuilt its buttons while
    // the list was open).
    const auto* pNamed = static_cast<const CExtBarButton*>(pItem->m_pItemObject);
    CExtToolControlBar* pBar = nullptr;
    ForEachToolBar([&](CExtToolControlBar& bar) {
        if (pBar == nullptr && bar.IndexOfButton(pNamed) >= 0)
            pBar = &bar;
    });
    if (pBar == nullptr)
        return false;
    CExtBarButton* pButton = pBar->GetButton(pBar->IndexOfButton(pNamed));
    const bool bShown = !pItem->IsChecked();
    pItem->Check(bShown);
    if (bShown)
        pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    else
        pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
    pButton->Show(bShown);
    pBar->RecalcButtonsLayout();
    pBar->Invalidate();
    pBar->UpdateWindow();
    if (!pBar->m_bFixedMode)
        pBar->SetTimer(kDelayedFrameLayoutTimer, 1, nullptr);
    return true;
}

bool CExtToolControlBar::OnResetToolBarItem(CExtPopupMenuWnd* pPopup, CExtPopupMenuWnd::MENUITEMDATA* pItem)
{
    if (pItem == nullptr || pItem->IsSeparator() || pItem->IsPopup() || pItem->m_nCmdID == UINT(-1) ||
        pItem->GetCmdID() != CExtCustomizeSite::ID_RESET_TOOLBAR || pItem->m_pItemObject == nullptr)
        return false;
    // The entry names its bar by pointer: only a tool bar that still lives
    // is handed to the site.
    const void* pNamed = pItem->m_pItemObject;
    CExtToolControlBar* pBar = nullptr;
    ForEachToolBar([&](CExtToolControlBar& bar) {
        if (pBar == nullptr && static_cast<const void*>(&bar) == pNamed)
            pBar = &bar;
    });
    if (pBar == nullptr)
        return false;
    CExtCustomizeSite* pSite = nullptr;
    if (pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
        pSite = CExtCustomizeSite::FindSiteForWindow(pPopup->GetSafeHwnd());
    if (pSite == nullptr && pBar->GetSafeHwnd() != nullptr)
        pSite = CExtCustomizeSite::FindSiteForWindow(pBar->GetSafeHwnd());
    if (pSite != nullptr)
        pSite->SetActiveBar(pBar);
    return false;
}
