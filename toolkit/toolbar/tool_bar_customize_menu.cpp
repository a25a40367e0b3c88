// CExtToolControlBar: the button context menu of customize mode (the site
// runs the menu; the bar removes a deleted button and keeps its separators
// in step with the nodes' group flag) and the add-or-remove-buttons menu
// offered by the dock bars' menus and the chevron.
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/panel_control_bar.h"
#include "toolkit/toolbar/toolbar_ids.h"

namespace {

constexpr DWORD kNodeGroupStart = CExtCustomizeCmdTreeNode::__ECTN_GROUP_START;
// Nodes with this flag are left out both when HasAddRemoveButtons looks for entries and when
// FillAddRemoveButtonsMenu lists them, so the two agree on whether there is anything to show.
constexpr DWORD kNodeNotInAddRemove = CExtCustomizeCmdTreeNode::__ECTN_TBB_ITEM_OPTION;

bool IsMdiButton(CExtBarButton* pButton)
{
    return pButton != nullptr && dynamic_cast<CExtBarMdiDocButton*>(pButton) != nullptr;
}

// An index without a button counts as no separator, so callers can ask about a neighbour that may
// not exist.
bool IsSeparatorAt(CExtToolControlBar& bar, int nIndex)
{
    CExtBarButton* pButton = bar.GetButton(nIndex);
    return pButton != nullptr && pButton->IsSeparator();
}

} // namespace

// ---- the button context menu -------------------------------------------------------------

bool CExtToolControlBar::OnCustomizeContextMenu(CPoint point)
{
    // Returns false where the customize menu does not apply and true once the click has been dealt
    // with, even if no menu appeared.
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const int i = HitTest(point.x, point.y);
    CExtBarButton* pButton = GetButton(i);
    if (pSite == nullptr || !IsCustomizeMode() || pButton == nullptr || pButton->IsSeparator() || IsChevronAt(i) ||
        IsMdiButton(pButton))
        return false;
    // 1.
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    if (pNode == nullptr)
        return true;
    // 2.
    const HWND hWnd = GetSafeHwnd();
    pSite->HideNodePopup();
    pButton->CustomizeActivate();
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWnd);
    CExtCmdItem* pCmdItem =
        lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, pButton->GetCmdID(false)) : nullptr;
    // The node's address serves as the lock value, and 0 releases the lock after the menu. If the
    // site refuses the lock, no menu is shown.
    if (!pSite->SetCustomizeLock(reinterpret_cast<LPARAM>(pNode)))
        return true;
    Invalidate();
    // 3.
    CExtBarButton* pNeighbour = GetButton(IsRightToLeftLayout() ? i + 1 : i - 1);
    // Beginning a group needs an ordinary button or separator in front, so the choice is withheld
    // from the first button and from one right behind an MDI button.
    const bool bAllowBeginGroup = pNeighbour != nullptr && !IsMdiButton(pNeighbour);
    // 4.
    BYTE bDelete = 0;
    const bool bChanged =
        pSite->DoButtonContextMenu(pButton->GetCmdNode(true), pNode, pCmdItem, &bDelete, bAllowBeginGroup, this);
    // The lock is released before the window check, so it does not stay behind when the menu's
    // command destroyed the bar.
    pSite->SetCustomizeLock(0);
    if (!::IsWindow(hWnd))
        return true;
    // 5.
    if (bChanged && IndexOfButton(pButton) == i)
    {
        // The steps below use i, so they run only if the button still sits at the index where it
        // was clicked.
        if (bDelete != 0)
        {
            // The button goes first, then its node: nothing is left that
            // points to a deleted node. Only the separator next to the
            // button goes with it; the next node takes over or loses the
            // group mark so that separators and marks agree.
            if (pSite->GetActiveItem() == pButton)
                pSite->SetActiveItem(nullptr, nullptr);
            pButton->SetCmdNode(nullptr);
            pButton->SetBasicCmdNode(nullptr);
            RemoveButton(i, true);
            // From A, separator, B, separator, C, deleting B at 2 leaves two separators; index 1
            // goes and C keeps its mark with the other one. From A, separator, B, deleting A
            // leaves a separator at 0; it goes, and B loses its mark.
            if (i > 0 && IsSeparatorAt(*this, i - 1))
                RemoveButton(i - 1, true);
            else if (IsSeparatorAt(*this, i))
            {
                RemoveButton(i, true);
                if (CExtBarButton* pNext = GetButton(i))
                {
                    if (CExtCustomizeCmdTreeNode* pNextNode = pNext->GetCmdNode(false))
                        pNextNode->ModifyFlags(0, kNodeGroupStart);
                }
            }
            pNode->RemoveSelf(pSite, false);
        }
        else
        {
            // The menu may have switched the node's group mark, so the separator before the button
            // is added or removed to match. If mark and separator already agree, nothing changes.
            CExtBarButton* pBefore = GetButton(i - 1);
            if ((pNode->GetFlags() & kNodeGroupStart) != 0)
            {
                if (pBefore == nullptr)
                    pNode->ModifyFlags(0, kNodeGroupStart); // never a separator at index 0
                else if (!pBefore->IsSeparator())
                    InsertButtonById(i, 0, false);
            }
            else if (pBefore != nullptr && pBefore->IsSeparator())
                RemoveButton(i - 1, false);
        }
        if (auto* pMenuBar = dynamic_cast<CExtCustomizeSite::ICustomizeMenuBar*>(this))
            pMenuBar->RebuildButtons(false);
        if (m_pDockSite != nullptr)
        {
            // The frame's layout pass places a docked bar, so the method can return there. A
            // floating bar, or one without a dock site, goes on to repaint itself at the end.
            if (!IsFloating())
            {
                m_pDockSite->RecalcLayout();
                return true;
            }
            OnSystemSettingsChanged();
        }
        else
            RecalcButtonsLayout();
    }
    // 6.
    Invalidate();
    return true;
}

// ---- the add-or-remove menu -------------------------------------------------------------

bool CExtToolControlBar::HasAddRemoveButtons()
{
    // The menu is offered for a visible, customizable bar that is neither fixed horizontally nor a
    // panel or menu bar. One listed button is then enough.
    if ((m_nCustomizeFlags & 0x02) == 0 || IsFixedHorizontal() || dynamic_cast<CExtPanelControlBar*>(this) != nullptr ||
        dynamic_cast<CExtMenuControlBar*>(this) != nullptr || GetSafeHwnd() == nullptr || !IsWindowVisible())
        return false;
    for (CExtBarButton* pButton : m_arrButtons)
    {
        if (pButton->IsSeparator() || pButton == m_pChevron || IsMdiButton(pButton))
            continue;
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
        if (pNode != nullptr && (pNode->GetFlags() & kNodeNotInAddRemove) == 0)
            return true;
    }
    return false;
}

void CExtToolControlBar::FillAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr)
        return;
    const HWND hWnd = GetSafeHwnd();
    for (CExtBarButton* pButton : m_arrButtons)
    {
        if (pButton->IsSeparator() || pButton == m_pChevron || IsMdiButton(pButton))
            continue;
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
        if (pNode == nullptr || (pNode->GetFlags() & kNodeNotInAddRemove) != 0)
            continue;
        // A failed insertion skips the button, because the last item would otherwise belong to
        // another button and be overwritten below.
        if (!pPopup->ItemInsert(pButton->GetCmdID(false), -1, nullptr, CExtCmdIcon(), hWnd))
            continue;
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(pPopup->ItemGetCount() - 1);
        // The check mark shows whether the button is visible by its own style. A button moved
        // behind the chevron for lack of room still shows as checked.
        item.Check((pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0);
        item.SetNoCmdUI(true);
        // The item carries the button itself, so the click handler needs no search by command id,
        // which two buttons may share.
        item.m_pItemObject = pButton;
        item.m_pCbItemClick = &CExtToolControlBar::OnToggleButtonItem;
    }
}

bool CExtToolControlBar::AppendAddRemoveButtonsSubmenu(CExtPopupMenuWnd* pPopup, CExtToolControlBar* pBar)
{
    // Returns false only for null arguments. The other early returns give true although the
    // submenu may be missing or incomplete.
    if (pPopup == nullptr || pBar == nullptr)
        return false;
    // 1.
    const HWND hWndBar = pBar->GetSafeHwnd();
    CExtCustomizeSite* pSite = hWndBar != nullptr ? CExtCustomizeSite::FindSiteForWindow(hWndBar) : nullptr;
    if (pSite == nullptr || !pSite->IsBarRegistered(pBar))
        return true;
    // 2.
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWndBar);
    if (lpszProfile == nullptr || !g_CmdManager->ImportMenuResource(lpszProfile, IDR_EXT_CUSTOMIZE_MENU))
        return true;
    pSite->SetActiveBar(pBar);
    bool bUserBar = false;
    pSite->BarGetInfo(pBar, nullptr, nullptr, nullptr, &bUserBar);
    // 3.
    CString sText;
    if (CExtCmdItem* pItem = g_CmdManager->FindCommand(lpszProfile, ID_EXT_ADD_REMOVE_BUTTONS))
        sText = pItem->m_sMenuText;
    // Keeps the submenu usable when the command is not registered or has no menu text.
    if (sText.IsEmpty())
        sText = "&Add/remove buttons";
    if (!pPopup->ItemInsert(UINT(-1), -1, sText))
        return true;
    const int nSubIndex = pPopup->ItemGetCount() - 1;
    pPopup->ItemGetAt(nSubIndex).MeasureItem();
    CExtPopupMenuWnd* pSub = pPopup->ItemGetSubMenu(nSubIndex);
    if (pSub == nullptr)
        return true;
    // 4.
    auto appendEnabled = [&](CExtPopupMenuWnd* pMenu, UINT nCmdID, int nIndex) -> CExtPopupMenuWnd::MENUITEMDATA* {
        if (!pMenu->ItemInsert(nCmdID, nIndex, nullptr, CExtCmdIcon(), hWndBar))
            return nullptr;
        // A negative index appends, so the new item is the last one; otherwise it sits at the
        // given index.
        CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetAt(nIndex < 0 ? pMenu->ItemGetCount() - 1 : nIndex);
        item.SetNoCmdUI(true);
        item.Enable(true);
        return &item;
    };
    auto appendReset = [&](CExtPopupMenuWnd* pMenu, CExtToolControlBar* pResetBar) {
        if (CExtPopupMenuWnd::MENUITEMDATA* pItem = appendEnabled(pMenu, ID_EXT_RESET_TOOLBAR, -1))
        {
            pItem->m_pItemObject = pResetBar;
            pItem->m_pCbItemClick = &CExtToolControlBar::OnResetToolBarItem;
        }
    };
    // The customize entry goes in first. The bar submenus are later inserted at 0, 1 and so on,
    // which pushes it down below them.
    appendEnabled(pSub, ID_EXT_CUSTOMIZE, -1);
    // 5.
    if (bUserBar)
        return true;
    // 6.
    std::vector<CExtToolControlBar*> candidates;
    if (pBar->m_pDockBar != nullptr)
    {
        if (pBar->IsFloating())
            candidates.push_back(pBar);
        else
        {
            CPtrArray& arrBars = pBar->m_pDockBar->m_arrBars;
            INT_PTR nPos = -1;
            for (INT_PTR n = 0; n < arrBars.GetSize() && nPos < 0; ++n)
            {
                if (arrBars[n] == static_cast<void*>(pBar))
                    nPos = n;
            }
            // Null entries divide the rows, so the walk goes back to the divider and then forward
            // to the next one. For null, A, this, null, B the start is 1 and the candidates are A
            // and this bar.
            INT_PTR nStart = nPos;
            while (nStart > 0 && arrBars[nStart - 1] != nullptr)
                --nStart;
            for (INT_PTR n = nStart; nPos >= 0 && n < arrBars.GetSize() && arrBars[n] != nullptr; ++n)
            {
                // A placeholder holds a small number instead of a pointer, so it must be skipped
                // before dynamic_cast would read through it.
                if (reinterpret_cast<UINT_PTR>(arrBars[n]) <= 0xFFFF)
                    continue; // a placeholder
                if (auto* pToolBar = dynamic_cast<CExtToolControlBar*>(static_cast<CControlBar*>(arrBars[n])))
                    candidates.push_back(pToolBar);
            }
        }
    }
    // k is both the next insertion index and the number of bars added. A skipped bar does not
    // advance it, so the submenus stay adjacent and in row order.
    int k = 0;
    for (CExtToolControlBar* pCandidate : candidates)
    {
        bool bCandidateUser = false;
        if (!pSite->IsBarRegistered(pCandidate) || !pCandidate->HasAddRemoveButtons() ||
            (pSite->BarGetInfo(pCandidate, nullptr, nullptr, nullptr, &bCandidateUser) && bCandidateUser))
            continue;
        CString sName;
        pCandidate->GetWindowText(sName);
        if (!pSub->ItemInsert(UINT(-1), k, sName))
            continue;
        pSub->ItemGetAt(k).MeasureItem();
        if (CExtPopupMenuWnd* pButtons = pSub->ItemGetSubMenu(k))
        {
            pCandidate->FillAddRemoveButtonsMenu(pButtons);
            pButtons->ItemInsert(0);
            appendReset(pButtons, pCandidate);
        }
        ++k;
    }
    // With bars listed, a separator at k divides them from the customize entry, and each bar has
    // its own reset entry. With none listed, a reset entry for this bar is appended directly.
    if (k > 0)
        pSub->ItemInsert(0, k);
    // 7.
    else
        appendReset(pSub, pBar);
    // 8.
    return true;
}
