// CExtRibbonPage: the page's popups (the owner of a popup page, closing
// popups and their chain), its window messages (mouse, system and theme
// changes, the dirty mark on a move or size), the subclassing, the screen
// tips and the command refreshes.
#include "toolkit/base/cmd_manager.h"

#include "toolkit/base/registered_message.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/bar_text_field_button.h"

#include <algorithm>
#include <utility>

namespace {

// The page pre-translating a message of its own window, whose tool hit
// test the framework's tip filter asks within.
const CExtRibbonPage* g_pPageTranslatingOwnMessage = nullptr;

bool IsLivePageWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

CExtRibbonPage* PageOfWindow(HWND hWnd)
{
    if (!IsLivePageWindow(hWnd))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWnd));
}

// The toolkit popup window that hosts a popup page.
bool IsPopupWindowOfPage(HWND hWnd)
{
    CWnd* pWnd = IsLivePageWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr;
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtPopupBaseWnd));
}

} // namespace

// ---- popups ----------------------------------------------------------------------------

CExtRibbonPage* CExtRibbonPage::GetRibbonOwnerPage()
{
    CExtRibbonPage* pPage = this;
    for (int nGuard = 0; nGuard < 64 && IsLivePageWindow(pPage->m_hWndOwner); ++nGuard)
    {
        if (!pPage->IsPopupPage())
            return pPage;
        pPage = PageOfWindow(pPage->m_hWndOwner);
        if (pPage == nullptr)
            return nullptr;
    }
    return pPage != this && !pPage->IsPopupPage() ? pPage : nullptr;
}

CExtRibbonPopupMenuWnd* CExtRibbonPage::GetCollapsedGroupPopup(bool bCreate)
{
    if (m_pCollapsedPopup == nullptr && bCreate)
        m_pCollapsedPopup = new CExtRibbonPopupMenuWnd(GetSafeHwnd(), nullptr);
    return m_pCollapsedPopup;
}

void CExtRibbonPage::SetMinimizedPopup(CExtRibbonPopupMenuWnd* pPopup)
{
    if (pPopup == m_pMinimizedPopup)
        return;
    delete m_pMinimizedPopup;
    m_pMinimizedPopup = pPopup;
}

void CExtRibbonPage::CloseOwnPopups()
{
    if ((!IsPopupPage() || IsMinimizedPopupPage()) && m_pCollapsedPopup != nullptr &&
        m_pCollapsedPopup->GetSafeHwnd() != nullptr && !m_pCollapsedPopup->IsClosingPopup())
        m_pCollapsedPopup->DestroyWindow();
    if (m_pMinimizedPopup != nullptr && m_pMinimizedPopup->GetSafeHwnd() != nullptr &&
        !m_pMinimizedPopup->IsClosingPopup())
    {
        CExtRibbonPopupMenuWnd* pNested = m_pMinimizedPopup->GetPage().GetCollapsedGroupPopup();
        if (pNested == nullptr || pNested->GetSafeHwnd() == nullptr)
            m_pMinimizedPopup->DestroyWindow();
    }
}

void CExtRibbonPage::PostPopupChainClose()
{
    CExtRibbonPage* pPage = this;
    for (int nGuard = 0; pPage != nullptr && pPage->IsPopupPage() && nGuard < 64; ++nGuard)
    {
        HWND hWndPopup = pPage->GetSafeHwnd() != nullptr ? ::GetParent(pPage->GetSafeHwnd()) : nullptr;
        if (IsPopupWindowOfPage(hWndPopup))
            ::PostMessageA(hWndPopup, WM_CLOSE, 0, 0);
        pPage = PageOfWindow(pPage->m_hWndParentPage);
    }
}

void CExtRibbonPage::OnNotifyMenuClosed(WPARAM nValue)
{
    if (GetSafeHwnd() != nullptr)
        UpdateHover(-1, -1, false);
    if (nValue != 0 && IsPopupPage())
        PostPopupChainClose();
    if (m_pMinimizedPopup != nullptr && m_pMinimizedPopup->GetSafeHwnd() != nullptr)
    {
        CExtRibbonPopupMenuWnd* pNested = m_pMinimizedPopup->GetPage().GetCollapsedGroupPopup();
        CExtRibbonPage& page =
            pNested != nullptr && pNested->GetSafeHwnd() != nullptr ? pNested->GetPage() : m_pMinimizedPopup->GetPage();
        if (page.GetSafeHwnd() != nullptr && &page != this)
            page.OnNotifyMenuClosed(nValue);
    }
    if (m_pCollapsedPopup != nullptr && m_pCollapsedPopup->GetSafeHwnd() != nullptr &&
        m_pCollapsedPopup->GetPage().GetSafeHwnd() != nullptr)
        m_pCollapsedPopup->GetPage().OnNotifyMenuClosed(nValue);
}

bool CExtRibbonPage::OnButtonExecuteVeto(CExtBarButton* pButton)
{
    if (IsPopupPage())
        PostPopupChainClose();
    return CExtMenuControlBar::OnButtonExecuteVeto(pButton);
}

void CExtRibbonPage::FocusOwnerWindow()
{
    if (!IsPopupPage())
        CExtMenuControlBar::FocusOwnerWindow();
}

bool CExtRibbonPage::IsGroupAreaButton(const CExtBarButton* pButton) const
{
    return pButton != nullptr && FindTabButton(pButton) < 0 && FindRightButton(pButton) < 0 &&
           FindQatbButton(pButton) < 0 && pButton != m_pChevron &&
           !IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonFile);
}

int CExtRibbonPage::OnKeyNavigate(UINT nVirtKey, int nIndex)
{
    // Left and Right go through the groups' buttons in their order: column
    // by column, each column from the top, each row of a tool group from
    // the left. The nearest button in the arrow's direction would leave out
    // every button of a column of small ones but the one nearest to the
    // middle of a large button beside it.
    CExtBarButton* pCurrent = GetButton(nIndex);
    if ((nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT) && IsGroupAreaButton(pCurrent))
    {
        std::vector<CExtBarButton*> arrButtons;
        CollectNavigableButtons(arrButtons);
        arrButtons.erase(std::remove_if(arrButtons.begin(), arrButtons.end(),
                                        [this](CExtBarButton* pButton) { return !IsGroupAreaButton(pButton); }),
                         arrButtons.end());
        const auto it = std::find(arrButtons.begin(), arrButtons.end(), pCurrent);
        if (it != arrButtons.end())
        {
            CExtBarButton* pTarget = nullptr;
            if (nVirtKey == VK_RIGHT && it + 1 != arrButtons.end())
                pTarget = *(it + 1);
            else if (nVirtKey == VK_LEFT && it != arrButtons.begin())
                pTarget = *(it - 1);
            const int nTo = pTarget != nullptr ? IndexOfButton(pTarget) : -1;
            if (nTo >= 0 && CanNavigate(nVirtKey, nIndex, nTo))
                return nTo;
        }
    }
    return CExtMenuControlBar::HandleNavigationKey(nVirtKey, nIndex);
}

bool CExtRibbonPage::CanNavigate(UINT /*nVirtKey*/, int /*nFrom*/, int /*nTo*/)
{
    return true;
}

int CExtRibbonPage::HandleNavigationKey(UINT nVirtKey, int nIndex)
{
    return OnKeyNavigate(nVirtKey, nIndex);
}

bool CExtRibbonPage::AcceptNavigationTarget(UINT nVirtKey, int nPass, int nFrom, int nTo)
{
    return CanNavigate(nVirtKey, nFrom, nTo) && CExtMenuControlBar::AcceptNavigationTarget(nVirtKey, nPass, nFrom, nTo);
}

// ---- tips and refreshes ------------------------------------------------------------

CExtPopupMenuTipWnd* CExtRibbonPage::GetTipWnd()
{
    // The page shows its buttons' screen tips in a tip window of its own.
    return CExtMenuControlBar::GetTipWnd() != nullptr ? &m_wndScreenTip : nullptr;
}

void CExtRibbonPage::ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText)
{
    if (pTip == nullptr)
        return;
    auto* pScreenTip = DYNAMIC_DOWNCAST(CExtPopupScreenTipWnd, pTip);
    if (pScreenTip != nullptr)
        pScreenTip->m_cmdScreenTip.Empty();
    CRect rcExclude(rcScreen);
    CString sText(lpszText != nullptr ? lpszText : "");
    CExtBarButton* pButton = GetButton(GetHoverButtonIndex());
    if (pButton != nullptr)
    {
        // The node's screen tip: the part the last tool query chose (the
        // drop-down part's own tip), else the button's main tip.
        CExtCustomizeCmdScreenTip* pNodeTip = GetScreenTipOfTool(pButton->GetCmdID(true));
        if (pNodeTip == nullptr)
            if (CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(true))
                pNodeTip = pNode->GetScreenTipEx(true);
        if (pScreenTip != nullptr && pNodeTip != nullptr && !pNodeTip->IsEmpty())
            pScreenTip->m_cmdScreenTip.Assign(*pNodeTip);
        // A button of the group area: the tip keeps clear of the whole
        // ribbon, not only of the button.
        if (rcExclude.Height() > 0 && FindQatbButton(pButton) < 0 && FindRightButton(pButton) < 0 &&
            pButton != m_pChevron && !IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonFile))
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            rcExclude.top = std::min(rcExclude.top, rcClient.top);
            rcExclude.bottom = std::max(rcExclude.bottom, rcClient.bottom);
        }
        LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
        const UINT nCmdID = pButton->GetCmdID(false);
        CExtCmdItem* pCmdItem = lpszProfile != nullptr && CExtCmdManager::IsCommandId(nCmdID)
                                    ? g_CmdManager->FindCommand(lpszProfile, nCmdID)
                                    : nullptr;
        if (pCmdItem != nullptr && !pCmdItem->m_sAccelText.IsEmpty())
        {
            // After the caption, or after the main text of a tip without
            // caption.
            const CString sAccel = " (" + pCmdItem->m_sAccelText + ")";
            sText += sAccel;
            CExtCustomizeCmdScreenTip* pRecord = pScreenTip != nullptr ? &pScreenTip->m_cmdScreenTip : nullptr;
            if (pRecord != nullptr && !pRecord->IsEmpty())
            {
                if (!pRecord->GetCaptionMain().IsEmpty())
                    pRecord->SetCaptionMain(pRecord->GetCaptionMain() + sAccel);
                else
                    pRecord->SetTextMain(pRecord->GetTextMain() + sAccel);
            }
        }
    }
    CExtMenuControlBar::ShowBarTip(pTip, rcExclude, sText);
}

int CExtRibbonPage::UpdateCommandButtons(UINT nCmdID, bool bUpdateNow)
{
    int nCount = 0;
    bool bChanged = false;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || pButton->GetCmdID(false) != nCmdID || !pButton->IsVisible() ||
            (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        ++nCount;
        if (auto* pField = DYNAMIC_DOWNCAST(CExtBarTextFieldButton, pButton))
        {
            CString sText = pField->GetFieldText();
            OnTextFieldQueryText(pField, pField->GetCmdNode(), sText);
            pField->SetFieldTextNoVerify(sText);
        }
        pButton->RedrawButton(false);
        bChanged = true;
    }
    if (bChanged && bUpdateNow && GetSafeHwnd() != nullptr)
        UpdateWindow();
    return nCount;
}

int CExtRibbonPage::RedrawAllBars()
{
    const bool bShown = GetSafeHwnd() != nullptr && IsWindowVisible();
    UpdateAllButtons();
    return bShown ? 1 : 0;
}

void CExtRibbonPage::UpdateAllButtons()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    UpdateCmdUINow();
    Invalidate();
    UpdateWindow();
}

// ---- window messages -----------------------------------------------------------------

void CExtRibbonPage::PreSubclassWindow()
{
    CExtMenuControlBar::PreSubclassWindow();
    if (!IsPopupPage())
    {
        if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd()))
            g_CmdManager->BindWindowToProfile(lpszProfile, GetSafeHwnd());
        EnablePageCustomization();
    }
    // The page hears of theme changes once, through the control bar.
    CExtCustomizeSite::LeavePaintManagerList();
    HookParentForSiteQuery();
}

BOOL CExtRibbonPage::PreTranslateMessage(MSG* pMsg)
{
    if (IsMinimizedPopupPage() && pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSDEADCHAR &&
        m_pCollapsedPopup != nullptr && m_pCollapsedPopup->GetPage().GetSafeHwnd() != nullptr &&
        m_pCollapsedPopup->GetPage().TranslateKeyboard(pMsg))
        return TRUE;
    // The framework's tip filter runs within, for the page's own messages.
    const CExtRibbonPage* pWasTranslating = g_pPageTranslatingOwnMessage;
    g_pPageTranslatingOwnMessage = pMsg->hwnd == m_hWnd ? this : nullptr;
    const BOOL bResult = CExtMenuControlBar::PreTranslateMessage(pMsg);
    g_pPageTranslatingOwnMessage = pWasTranslating;
    return bResult;
}

int CExtRibbonPage::HitTest(int x, int y) const
{
    const CPoint point(x, y);
    if (GetGroupScrollButtonRect(true).PtInRect(point) || GetGroupScrollButtonRect(false).PtInRect(point))
        return -1;
    return CExtMenuControlBar::HitTest(x, y);
}

INT_PTR CExtRibbonPage::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (g_pPageTranslatingOwnMessage == this && const_cast<CExtRibbonPage*>(this)->GetTipWnd() != nullptr)
        return -1;
    return CExtMenuControlBar::OnToolHitTest(point, pTI);
}

void CExtRibbonPage::OnPaintManagerChanged()
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CExtMenuControlBar::OnPaintManagerChanged(pPM);
    if (m_pCollapsedPopup != nullptr && m_pCollapsedPopup->GetSafeHwnd() != nullptr)
    {
        m_pCollapsedPopup->RecalcLayout();
        m_pCollapsedPopup->Invalidate();
    }
    if (m_pRoot != nullptr)
        m_pRoot->NotifyIconsA(pPM);
    DropMeasureCache();
    m_nLayoutFlags |= LAYOUT_DIRTY;
}

void CExtRibbonPage::OnSystemChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tree's icons follow (their disabled and state images are made from
    // the system colours and the theme), then everything is measured afresh.
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (m_pRoot != nullptr)
    {
        switch (message)
        {
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            m_pRoot->NotifyIconsB(pPM);
            break;
        case WM_DISPLAYCHANGE:
            m_pRoot->NotifyIconsC(pPM, static_cast<int>(wParam), lParam);
            break;
        case WM_THEMECHANGED:
            m_pRoot->NotifyIconsD(pPM, wParam, lParam);
            break;
        default:
            break;
        }
    }
    InvalidateLayout(true);
}

bool CExtRibbonPage::OnPageMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        for (const bool bLeft : {true, false})
        {
            if (!GetGroupScrollButtonRect(bLeft).PtInRect(point))
                continue;
            ScrollGroups(bLeft);
            lResult = 0;
            return true;
        }
        return false;
    }
    case WM_RBUTTONDOWN:
        if (!IsPopupPage())
            return false;
        OnPopupPageRightButton(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        lResult = 0;
        return true;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        lResult = 0;
        return true;
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        lResult = DefWindowProc(message, wParam, lParam);
        return true;
    case WM_MOUSEACTIVATE:
        if (!IsPopupPage())
            return false;
        lResult = MA_NOACTIVATE;
        return true;
    default:
        return false;
    }
}

void CExtRibbonPage::OnPopupPageRightButton(CPoint ptClient)
{
    // The ribbon that owns the popup offers its menus: the context menu of
    // its own button with the command of the button under the point, else
    // its ribbon menu.
    auto* pOwner = dynamic_cast<CExtRibbonBar*>(GetRibbonOwnerPage());
    if (pOwner == nullptr || pOwner->GetSafeHwnd() == nullptr)
        return;
    CPoint ptOwner = ptClient;
    ClientToScreen(&ptOwner);
    pOwner->ScreenToClient(&ptOwner);
    const HWND hWndOwner = pOwner->GetSafeHwnd();
    if (CExtBarButton* pButton = GetButton(HitTest(ptClient.x, ptClient.y)))
    {
        const int nIndex = pOwner->FindButtonIndexByCommand(pButton->GetCmdID(false));
        if (CExtBarButton* pOwnerButton = nIndex >= 0 ? pOwner->GetButton(nIndex) : nullptr;
            pOwnerButton != nullptr && pOwner->TrackButtonContextMenu(pOwnerButton, 0, ptOwner))
            return;
    }
    if (::IsWindow(hWndOwner))
        pOwner->TrackRibbonContextMenu(0, ptOwner);
}

LRESULT CExtRibbonPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (OnPageMouseMessage(message, wParam, lParam, lResult))
        return lResult;
    switch (message)
    {
    case WM_DESTROY:
    {
        // The popups go with the page's window: destroying a page whose
        // popup is open leaves no window behind.
        for (CExtRibbonPopupMenuWnd* pPopup : {m_pCollapsedPopup, m_pMinimizedPopup})
            if (pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
                pPopup->DestroyWindow();
        if (HWND hWndParent = m_hWndParentPage; IsLivePageWindow(hWndParent))
            ::InvalidateRect(hWndParent, nullptr, TRUE);
        if (IsMinimizedPopupPage())
            CExtToolControlBar::CancelAllBarsTracking();
        m_parentSiteHook.UnhookAllWindows();
        if (m_wndScreenTip.GetSafeHwnd() != nullptr)
            m_wndScreenTip.DestroyWindow();
        // The site goes with its bar: out of the window map, its contexts
        // and categories deleted (the menu bar forgets its context first).
        if (!IsPopupPage() && IsCustomizationEnabled())
        {
            SetMenuContext(nullptr);
            CExtCustomizeSite::RemoveAll();
        }
        break;
    }
    case WM_WINDOWPOSCHANGED:
    {
        // A new width is the layout cache's business: the same width or a
        // narrower one the groups still fit in moves nothing, a narrower one
        // resumes from the fitted level. Dropping the cache on every move or
        // size would re-fit the groups from the highest level at each step
        // of a resize. Showing, hiding or a new height lays out afresh.
        const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        CRect rcClient;
        GetClientRect(&rcClient);
        if ((pPos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0 || rcClient.Height() != m_nLaidOutHeight)
            m_nLayoutFlags |= LAYOUT_DIRTY;
        // The default handling sends WM_SIZE when the size changed; the
        // tool bar lays out on both, and this message's layout comes last,
        // after everything the WM_SIZE changed (see RecalcButtonsLayout).
        const bool bSizeBefore = std::exchange(m_bSizeWithinMove, false);
        ++m_nWindowPosDepth;
        lResult = CExtMenuControlBar::WindowProc(message, wParam, lParam);
        --m_nWindowPosDepth;
        m_bSizeWithinMove = bSizeBefore;
        return lResult;
    }
    case WM_SIZE:
    {
        const bool bSizeBefore = std::exchange(m_bSizeWithinMove, m_nWindowPosDepth > 0);
        lResult = CExtMenuControlBar::WindowProc(message, wParam, lParam);
        m_bSizeWithinMove = bSizeBefore;
        return lResult;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE:
        lResult = CExtMenuControlBar::WindowProc(message, wParam, lParam);
        OnSystemChange(message, wParam, lParam);
        return lResult;
    default:
        if (ExtIsRegisteredMessage(message, CExtCustomizeSite::g_nMsgSyncAccelTable))
        {
            if (!IsPopupPage())
                UpdateAccelerators(false);
            return 0;
        }
        if (ExtIsRegisteredMessage(message, g_PaintManager.m_nMsgPaintManagerChanged))
        {
            // Only the last of the queued notices counts.
            MSG msg;
            while (::PeekMessageA(&msg, GetSafeHwnd(), message, message, PM_REMOVE))
            {}
            OnPaintManagerChanged();
            return 0;
        }
        if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
            OnNotifyMenuClosed(wParam);
        break;
    }
    return CExtMenuControlBar::WindowProc(message, wParam, lParam);
}

bool CExtRibbonPage::SyncMdiButtons(bool /*bRefresh*/)
{
    auto* pMdi = m_arrRightButtons.empty() ? nullptr : dynamic_cast<CExtBarMdiRightButton*>(m_arrRightButtons.back());
    if (pMdi == nullptr || CExtControlBar::GetDraggedBar() != nullptr)
        return false;
    bool bMaximized = false;
    const HWND hWndChild = GetActiveMdiChild(&bMaximized);
    const bool bShow = hWndChild != nullptr && bMaximized;
    const bool bShown = (pMdi->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0 && pMdi->IsVisible();
    bool bChanged = bShow != bShown;
    if (bShow)
    {
        pMdi->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
        pMdi->Show(true);
        if (pMdi->SetMdiDocIconSource(hWndChild) != hWndChild)
            bChanged = true;
    }
    else
    {
        pMdi->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
        pMdi->Show(false);
    }
    if (!bChanged || GetSafeHwnd() == nullptr)
        return bChanged;
    Invalidate();
    RecalcLayout();
    UpdateWindow();
    if (CWnd* pFrame = GetParentFrame(); pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

void CExtRibbonPage::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CExtMenuControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    if (m_pMinimizedPopup == nullptr || m_pMinimizedPopup->GetSafeHwnd() == nullptr)
        return;
    CExtRibbonPage& popupPage = m_pMinimizedPopup->GetPage();
    if (popupPage.GetSafeHwnd() != nullptr && &popupPage != this)
        popupPage.UpdateButtonsFrom(popupPage.GetOwner(), bDisableIfNoHndler != FALSE);
}

void CExtRibbonPage::UpdateButtonsFrom(CWnd* pTarget, bool bDisableIfNoHandler)
{
    if (pTarget == nullptr || GetSafeHwnd() == nullptr)
        return;
    std::vector<bool> arrBefore;
    for (int i = 0; i < GetButtonsCount(); ++i)
        arrBefore.push_back(GetButton(i)->IsDisabled());
    for (int i = 0; i < GetButtonsCount(); ++i)
        GetButton(i)->OnUpdateCmdUI(pTarget, bDisableIfNoHandler, i);
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        if (static_cast<size_t>(i) >= arrBefore.size() ||
            arrBefore[static_cast<size_t>(i)] != GetButton(i)->IsDisabled())
        {
            Invalidate();
            break;
        }
    }
}
