// CExtRibbonBar: tab selection, the tab row's mouse wheel, minimizing and
// expanding, and the page popup of a minimized ribbon.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

namespace {

CExtRibbonNodeTabPageCollection* TabCollectionOf(CExtRibbonNode* pRoot)
{
    if (pRoot == nullptr)
        return nullptr;
    for (int i = 0; i < pRoot->GetNodeCount(); ++i)
        if (auto* pTabs = dynamic_cast<CExtRibbonNodeTabPageCollection*>(pRoot->ElementAt(i)))
            return pTabs;
    return nullptr;
}

// Animation kinds of a tab change: the picture before and after, for the
// tab losing and the tab gaining the selection.
constexpr int kAnimGainBefore = 2;
constexpr int kAnimLoseBefore = 3;
constexpr int kAnimGainAfter = 4;
constexpr int kAnimLoseAfter = 5;

} // namespace

int CExtRibbonBar::GetSelectedTabIndex() const
{
    const CExtRibbonNodeTabPageCollection* pTabs = TabCollectionOf(GetInstalledRoot());
    return pTabs != nullptr ? pTabs->GetSelectedPage() : -1;
}

int CExtRibbonBar::TabIndexOf(CExtBarButton* pButton) const
{
    if (pButton == nullptr || FindTabButton(pButton) < 0)
        return -1;
    auto* pNode = dynamic_cast<CExtRibbonNodeTabPage*>(pButton->GetCmdNode());
    if (pNode == nullptr || dynamic_cast<CExtRibbonNodeTabPageCollection*>(pNode->ParentCmdNode()) == nullptr)
        return -1;
    return pNode->GetIndexInParent();
}

// The tab button (its index among the bar's buttons) that shows the tab.
int CExtRibbonBar::IndexOfTab(int nTab) const
{
    for (int i = 0; i < GetTabButtonCount(); ++i)
    {
        CExtBarButton* pButton = GetTabButton(i);
        if (TabIndexOf(pButton) == nTab)
            return IndexOfButton(pButton);
    }
    return -1;
}

void CExtRibbonBar::ClearTabsHover(CExtBarButton* pExcept)
{
    for (int i = 0; i < GetTabButtonCount(); ++i)
    {
        CExtBarButton* pTab = GetTabButton(i);
        if (pTab == pExcept)
            continue;
        pTab->SetHover(false);
        pTab->ModifyStyle(0, CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_MENU_TRACKED);
    }
}

bool CExtRibbonBar::OnTabSelecting(int /*nOldIndex*/, int /*nNewIndex*/, bool /*bAnimate*/)
{
    return TabCollectionOf(GetInstalledRoot()) != nullptr;
}

void CExtRibbonBar::OnTabSelected(int /*nOldIndex*/, int /*nNewIndex*/) {}

bool CExtRibbonBar::SelectTab(int nIndex, bool bAnimate)
{
    CExtRibbonNodeTabPageCollection* pTabs = TabCollectionOf(GetInstalledRoot());
    if (pTabs == nullptr || pTabs->GetNodeCount() == 0)
        return false;
    HidePopupHost();
    const int nOld = pTabs->GetSelectedPage();
    if (nOld == nIndex || (nOld < 0 && nIndex < 0))
        return true;
    if (nIndex >= pTabs->GetNodeCount())
        return false;
    CloseAllBarPopups();
    CancelAllBarsTracking();
    CExtPopupMenuWnd::CancelMenuTracking();
    ResetLayoutCache();
    const bool bKeyTips = IsKeyTipMode();
    CExtBarButton* pKeyboardTracked = bKeyTips ? GetButton(GetKeyboardTrackedIndex()) : nullptr;
    if (!OnTabSelecting(nOld, nIndex, bAnimate))
        return false;

    ++m_nLayoutLock;
    if (!IsMinimizedPopupMode() && !IsExpanded())
        SetExpanded(true, true);
    CExtBarButton* pOldTab = GetButton(IndexOfTab(nOld));
    CExtBarButton* pNewTab = GetButton(IndexOfTab(nIndex));
    ClearTabsHover(pNewTab);
    bool bOldCaptured = false;
    bool bNewCaptured = false;
    if (bAnimate)
    {
        if (pOldTab != nullptr && !bKeyTips)
        {
            pOldTab->LockAnimation();
            bOldCaptured = pOldTab->CaptureHostState(false, kAnimLoseBefore);
        }
        if (pNewTab != nullptr)
        {
            pNewTab->LockAnimation();
            bNewCaptured = pNewTab->CaptureHostState(false, kAnimGainBefore);
        }
    }

    pTabs->SetSelectedPage(nIndex);
    // The groups of the old page go, those of the new page come.
    std::vector<CExtRibbonButtonGroup*> arrGroups(m_arrGroupButtons);
    m_arrGroupButtons.clear();
    for (CExtRibbonButtonGroup* pGroup : arrGroups)
    {
        const int nAt = IndexOfButton(pGroup);
        if (nAt >= 0)
            RemoveButton(nAt, false);
    }
    if (auto* pPage = dynamic_cast<CExtRibbonNode*>(pTabs->ElementAt(nIndex)))
    {
        if (GetSafeHwnd() != nullptr)
            pPage->RegisterInWindowProfile(GetSafeHwnd(), true, true);
        pPage->CreateButtons(this, nullptr, false);
    }
    RecalcCollapseRange();
    if (pKeyboardTracked != nullptr && IndexOfButton(pKeyboardTracked) < 0)
    {
        HideKeyTips();
        ExitKeyboardTracking(false);
    }
    if (GetSafeHwnd() != nullptr)
    {
        if (GetOwner() != nullptr || GetParent() != nullptr)
            UpdateCmdUINow();
        else if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    --m_nLayoutLock;
    m_nLayoutFlags |= LAYOUT_DIRTY;
    RecalcLayout();
    if (GetSafeHwnd() != nullptr)
    {
        Invalidate();
        CPoint ptCursor;
        if (::GetCursorPos(&ptCursor))
        {
            ScreenToClient(&ptCursor);
            UpdateHover(ptCursor.x, ptCursor.y);
        }
    }
    if (bAnimate)
    {
        if (pOldTab != nullptr && IndexOfButton(pOldTab) >= 0)
        {
            if (!bOldCaptured || !pOldTab->CaptureHostState(true, kAnimLoseAfter))
            {
                pOldTab->SetHover(true);
                pOldTab->SetHover(false);
            }
            if (pOldTab->IsAnimationLocked())
                pOldTab->UnlockAnimation();
        }
        if (pNewTab != nullptr && IndexOfButton(pNewTab) >= 0)
        {
            if (bNewCaptured)
                pNewTab->CaptureHostState(true, kAnimGainAfter);
            if (pNewTab->IsAnimationLocked())
                pNewTab->UnlockAnimation();
        }
    }
    OnTabSelected(nOld, nIndex);
    return true;
}

bool CExtRibbonBar::OnButtonExecuteLate(CExtBarButton* pButton)
{
    OnButtonExecute(pButton);
    return CExtRibbonPage::OnButtonExecuteLate(pButton);
}

void CExtRibbonBar::OnButtonExecute(CExtBarButton* pButton)
{
    const int nTab = TabIndexOf(pButton);
    if (nTab >= 0 && nTab != GetSelectedTabIndex())
        SelectTab(nTab, true);
    else if (!IsKeyTipMode())
        ResetLayoutCache();
    if (nTab < 0)
        return;
    if (!IsMinimizedPopupMode())
        SetExpanded(true, true);
    else if (!IsExpanded() && GetTrackingButtonIndex() < 0)
        ShowMinimizedPagePopup(pButton, false);
}

void CExtRibbonBar::SetExpandedAndRelayout(bool bExpanded)
{
    if (bExpanded == IsExpanded())
        return;
    ResetLayoutCache();
    SetExpanded(bExpanded, false);
    if (bExpanded)
        CloseOwnPopups();
    RecalcLayout();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout(TRUE);
    else if (CWnd* pParent = GetParent())
        pParent->RepositionBars(0, 0xFFFF, 0, reposDefault, nullptr, nullptr, TRUE);
    PumpPaintMessages(true, true, true);
}

bool CExtRibbonBar::OnTabRowMouseWheel(UINT /*nKeys*/, short nDelta, CPoint /*point*/)
{
    if (GetSafeHwnd() == nullptr || nDelta == 0 || !IsExpanded() || IsKeyboardTrackingMode() || !IsWindowEnabled())
        return false;
    CWnd* pParent = GetParent();
    if ((pParent != nullptr && !pParent->IsWindowEnabled()) || GetTabButtonCount() < 2)
        return false;
    const HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)))
        return false;
    const int nSelected = GetSelectedTabIndex();
    int nAtSelected = -1;
    for (int i = 0; i < GetTabButtonCount(); ++i)
        if (TabIndexOf(GetTabButton(i)) == nSelected)
            nAtSelected = i;
    CExtBarButton* pTarget = nullptr;
    if (nDelta > 0)
    {
        for (int i = nAtSelected - 1; i >= 0 && pTarget == nullptr; --i)
            if (GetTabButton(i)->IsKeyTipTarget())
                pTarget = GetTabButton(i);
    }
    else
    {
        for (int i = nAtSelected + 1; i < GetTabButtonCount() && pTarget == nullptr; ++i)
            if (GetTabButton(i)->IsKeyTipTarget())
                pTarget = GetTabButton(i);
    }
    if (pTarget == nullptr)
        return false;
    Invalidate();
    ExitKeyboardTracking(false);
    ClearTabsHover(nullptr);
    CPoint ptCursor;
    if (::GetCursorPos(&ptCursor))
    {
        ScreenToClient(&ptCursor);
        UpdateHover(ptCursor.x, ptCursor.y);
    }
    pTarget->ExecuteCommand();
    return true;
}

CExtCustomizeCmdTreeNode* CExtRibbonBar::GetCategoriesStartNode()
{
    if (CExtRibbonNodeTabPageCollection* pTabs = TabCollectionOf(GetInstalledRoot()))
        return pTabs;
    return GetInstalledRoot();
}

namespace {

// The menu key went down while the keyboard was on the ribbon: its release
// is the ribbon's.
bool s_bMenuKeyTaken = false;

} // namespace

bool CExtRibbonBar::TranslateKeyboard(MSG* pMsg)
{
    if (pMsg != nullptr && GetSafeHwnd() != nullptr)
    {
        // Shift+F10 and the menu key while the keyboard is on the ribbon
        // open the context menu there, as a right click does; elsewhere they
        // are the focused window's. The menu key's release is the ribbon's
        // too (it would else open the focused window's menu over it).
        const UINT nMessage = pMsg->message;
        const bool bDown = nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN;
        const bool bUp = nMessage == WM_KEYUP || nMessage == WM_SYSKEYUP;
        if (bUp && pMsg->wParam == VK_APPS && s_bMenuKeyTaken)
        {
            s_bMenuKeyTaken = false;
            return true;
        }
        if (bDown && IsKeyboardTrackingMode() && !CExtPopupMenuWnd::IsAnyMenuTracking() &&
            (pMsg->wParam == VK_APPS || (pMsg->wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000) != 0)))
        {
            s_bMenuKeyTaken = pMsg->wParam == VK_APPS;
            TrackContextMenuByKeyboard();
            return true;
        }
        if (pMsg->message == WM_THEMECHANGED)
        {
            ResetCaptionCaches();
            // The frame skin remakes itself for the new visual style.
            if (m_pNcFrameImpl != nullptr)
                m_pNcFrameImpl->m_BridgeNC.OnThemeChanged(g_PaintManager.GetPM(), this, pMsg->wParam, pMsg->lParam);
        }
        if (pMsg->message == WM_MOUSEWHEEL && IsInActiveWindowFamily())
        {
            CPoint ptCursor;
            if (::GetCursorPos(&ptCursor))
            {
                const HWND hUnder = ::WindowFromPoint(ptCursor);
                if ((hUnder == m_hWnd || hUnder == ::GetParent(m_hWnd)) &&
                    OnTabRowMouseWheel(GET_KEYSTATE_WPARAM(pMsg->wParam), GET_WHEEL_DELTA_WPARAM(pMsg->wParam),
                                       ptCursor))
                    return true;
            }
        }
    }
    return CExtRibbonPage::TranslateKeyboard(pMsg);
}

void CExtRibbonBar::SetMinimizedPopupMode(bool bOn)
{
    if (bOn)
        m_nPopupModeFlags |= 0x01;
    else
        m_nPopupModeFlags &= static_cast<BYTE>(~0x01);
    ResetLayoutCache();
}

void CExtRibbonBar::CloseOwnPopups()
{
    // The page popup goes even while a group popup opened from it is open
    // (the page's own rule keeps it then): the nested one first.
    if (CExtRibbonPopupMenuWnd* pPopup = GetMinimizedPopup(); pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
    {
        CExtRibbonPopupMenuWnd* pNested = pPopup->GetPage().GetCollapsedGroupPopup();
        if (pNested != nullptr && pNested->GetSafeHwnd() != nullptr)
            pNested->DestroyWindow();
        if (pPopup->GetSafeHwnd() != nullptr)
            pPopup->DestroyWindow();
    }
    CExtRibbonPage::CloseOwnPopups();
}

bool CExtRibbonBar::ShowMinimizedPagePopup(CExtBarButton* pTabButton, bool bByKeyboard)
{
    if (!IsMinimizedPopupMode() || IsExpanded() || GetSafeHwnd() == nullptr)
        return false;
    const int nTab = TabIndexOf(pTabButton);
    auto* pTabNode = nTab >= 0 ? dynamic_cast<CExtRibbonNode*>(pTabButton->GetCmdNode()) : nullptr;
    if (pTabNode == nullptr)
        return false;
    SelectTab(nTab, false);
    const bool bKeyTips = IsKeyTipMode();
    for (INT_PTR i = 0; i < GetClientCount(); ++i)
    {
        if (CExtAnimationClient* pClient = GetClientAt(i))
        {
            StopClientAnimation(pClient);
            pClient->EmptyAnimationState();
        }
    }

    // Under the tab row, as wide as the bar, as high as an expanded group
    // area; the tab row above it is the exclusion rectangle.
    CRect rcClient;
    GetClientRect(&rcClient);
    int nBorder = 0;
    const int nCaption = GetCaptionHeight(nBorder);
    CRect rcPopup(rcClient.left, rcClient.top + GetTabRowHeight() + nCaption, rcClient.right, 0);
    rcPopup.bottom = rcPopup.top + g_PaintManager.GetPM()->GetRibbonGroupAreaHeight(this);
    CRect rcExclude(rcPopup.left, rcPopup.top - GetTabRowHeight(), rcPopup.right, rcPopup.top);
    ClientToScreen(&rcPopup);
    ClientToScreen(&rcExclude);

    // The popup is made once and reused: an old window goes first.
    CExtRibbonPopupMenuWnd* pPopup = GetMinimizedPopup();
    if (pPopup == nullptr)
    {
        pPopup = new CExtRibbonPopupMenuWnd(GetSafeHwnd(), nullptr);
        SetMinimizedPopup(pPopup);
    }
    else if (pPopup->GetSafeHwnd() != nullptr)
    {
        CloseOwnPopups();
    }
    CExtRibbonPage& popupPage = pPopup->GetPage();
    popupPage.SetPageKind(
        static_cast<BYTE>(CExtRibbonPage::PAGE_KIND_POPUP | CExtRibbonPage::PAGE_KIND_MINIMIZED_POPUP));
    pPopup->SetSourceButton(nullptr);
    popupPage.SetOwnerHwnd(GetSafeHwnd());
    popupPage.SetParentPageHwnd(GetSafeHwnd());
    CWnd* pCmdTarget = pTabButton->GetCmdTargetWnd();
    const HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : GetSafeHwnd();
    pPopup->InitPopupMenu(hWndCmdTarget);
    CExtCustomizeCmdTreeNode* pCopy = pTabNode->CloneThroughArchive();
    auto* pRoot = dynamic_cast<CExtRibbonNode*>(pCopy);
    if (pRoot == nullptr || !popupPage.InstallNodeTree(pRoot))
    {
        if (pRoot == nullptr || popupPage.GetInstalledRoot() != pRoot)
            delete pCopy;
        CancelAllBarsTracking();
        return false;
    }
    if (popupPage.IsKeyboardTrackingMode())
        popupPage.ExitKeyboardTracking(false);
    popupPage.SetKeyboardTrackedIndex(-1);
    popupPage.ApplyCollapseLevel(nullptr, kFullLevel, true, false, true);
    // No group is collapsed in the popup: where the bar is narrower than the
    // groups at full size, the popup grows to the right to hold them all
    // (the menu then keeps it inside the work area, moving it left).
    {
        CClientDC dc(&popupPage);
        CSize sizeGroups(0, 0);
        int nCount = 0;
        popupPage.MeasureGroups(sizeGroups, dc, 0, 0, nCount);
        if (rcPopup.Width() < sizeGroups.cx)
            rcPopup.right = rcPopup.left + sizeGroups.cx;
    }
    pPopup->m_nControlWidth = rcPopup.Width();
    pPopup->m_nControlHeight = rcPopup.Height();

    const HWND hWndBar = GetSafeHwnd();
    PumpPaintMessages(true, true, true);
    if (!::IsWindow(hWndBar) ||
        !pPopup->TrackPopupMenu(kMinimizedPopupTrackFlags, rcPopup.left, rcPopup.top, &rcExclude))
    {
        if (::IsWindow(hWndBar))
            CancelAllBarsTracking();
        return false;
    }
    if (!::IsWindow(hWndBar) || popupPage.GetSafeHwnd() == nullptr)
        return false;
    if (bKeyTips)
    {
        // The key tips go on in the popup: the bar leaves its tracking
        // and its key-tip mode, the popup's page shows its buttons' tips.
        ExitKeyboardTracking(false);
        SetTrackingButton(-1);
        Invalidate();
        SetKeyTipMode(false);
        popupPage.SetKeyboardTrackingMode(true);
        popupPage.ShowKeyTips();
    }
    else if (bByKeyboard)
    {
        const int nFirst = popupPage.OnKeyNavigate(VK_TAB, -1);
        if (popupPage.GetButton(nFirst) != nullptr)
        {
            popupPage.SetKeyboardTrackedIndex(nFirst);
            popupPage.SetKeyboardTrackingMode(true);
            popupPage.UpdateKeyboardHighlight(true);
        }
    }
    else
    {
        // Opened by the mouse: the tab is the bar's tracked button, so
        // that its release leaves the popup open.
        SetTrackingButton(IndexOfButton(pTabButton));
    }
    return true;
}
