// CExtRibbonBar: tab selection, the tab row's mouse wheel, minimizing and
// expanding, and the page popup of a minimized ribbon.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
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

bool CExtRibbonBar::TranslateKeyboard(MSG* pMsg)
{
    if (pMsg != nullptr && GetSafeHwnd() != nullptr)
    {
        if (pMsg->message == WM_THEMECHANGED)
            ResetCaptionCaches();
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
    if (m_pMinimizedPopup != nullptr)
    {
        if (m_pMinimizedPage != nullptr)
        {
            if (m_pMinimizedPage->GetSafeHwnd() != nullptr)
                m_pMinimizedPage->DestroyWindow();
            m_pMinimizedPage->InstallNodeTree(nullptr);
        }
        if (m_pMinimizedPopup->GetSafeHwnd() != nullptr)
            m_pMinimizedPopup->DestroyWindow();
        delete m_pMinimizedPopup;
        m_pMinimizedPopup = nullptr;
    }
    delete m_pMinimizedPage;
    m_pMinimizedPage = nullptr;
    delete m_pMinimizedRoot;
    m_pMinimizedRoot = nullptr;
}

bool CExtRibbonBar::ShowMinimizedPagePopup(CExtBarButton* pTabButton, bool bByKeyboard)
{
    if (!IsMinimizedPopupMode() || IsExpanded() || GetSafeHwnd() == nullptr)
        return false;
    const int nTab = TabIndexOf(pTabButton);
    if (nTab < 0)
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

    CRect rcClient;
    GetClientRect(&rcClient);
    int nBorder = 0;
    const int nCaption = GetCaptionHeight(nBorder);
    CRect rcPopup(rcClient.left, rcClient.top + GetTabRowHeight() + nCaption, rcClient.right, 0);
    rcPopup.bottom = rcPopup.top + g_PaintManager.GetPM()->GetRibbonGroupAreaHeight(this);
    ClientToScreen(&rcPopup);

    // A least form of the page popup: a popup window owned by the bar with
    // a ribbon page that shows copies of the tab's groups at full level.
    CloseOwnPopups();
    auto* pTabNode = dynamic_cast<CExtRibbonNode*>(pTabButton->GetCmdNode());
    if (pTabNode == nullptr)
        return false;
    m_pMinimizedRoot = new CExtRibbonNode;
    for (int i = 0; i < pTabNode->GetNodeCount(); ++i)
        if (CExtCustomizeCmdTreeNode* pCopy = pTabNode->ElementAt(i)->CloneThroughArchive())
            m_pMinimizedRoot->InsertNode(nullptr, pCopy);
    m_pMinimizedPopup = new CWnd;
    m_pMinimizedPage = new CExtRibbonPage;
    const bool bCreated =
        m_pMinimizedPopup->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_DBLCLKS), "", WS_POPUP | WS_CLIPCHILDREN,
                                    rcPopup, this, 0) &&
        m_pMinimizedPage->CreateBar("", m_pMinimizedPopup, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP) &&
        m_pMinimizedPage->InstallNodeTree(m_pMinimizedRoot);
    if (!bCreated)
    {
        CloseOwnPopups();
        CancelAllBarsTracking();
        return false;
    }
    m_pMinimizedPage->ApplyCollapseLevel(nullptr, kFullLevel, true, false, true);
    m_pMinimizedPage->SetWindowPos(nullptr, 0, 0, rcPopup.Width(), rcPopup.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pMinimizedPage->RecalcLayout();
    PumpPaintMessages(true, true, true);
    m_pMinimizedPopup->ShowWindow(SW_SHOWNA);
    if (bKeyTips)
    {
        ExitKeyboardTracking(false);
        SetTrackingButton(-1);
        Invalidate();
        SetKeyTipMode(false);
    }
    else if (!bByKeyboard)
    {
        SetTrackingButton(IndexOfButton(pTabButton));
    }
    return true;
}
