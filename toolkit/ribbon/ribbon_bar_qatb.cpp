// CExtRibbonBar: the quick access tool bar — its commands (add, remove,
// reset, placement, minimize), the context menus of the buttons and of the
// ribbon's background (menu 30510), and the automatic key tips.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <vector>

namespace {

// Every context menu of the ribbon is tracked with these options.
constexpr UINT kQatbMenuTrackFlags = 0x108900;
// Yes and No with the exclamation icon.
constexpr UINT kResetQuestionStyle = MB_YESNO | MB_ICONEXCLAMATION;

int AskWithMessageBox(HWND hWndParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle)
{
    return ExtMsgBox(hWndParent, lpszText, lpszCaption, nStyle);
}

// The gate for OnCmdMsg: the ids listed here are the ones the bar handles itself. A new command
// needs an entry here and a case in OnCmdMsg as well, because the default case there takes
// whatever is left over for the minimize command.
bool IsQatbCommand(UINT nID)
{
    switch (nID)
    {
    case ID_EXT_RIBBON_QATB_ADD:
    case ID_EXT_RIBBON_QATB_REMOVE:
    case ID_EXT_RIBBON_QATB_RESET:
    case ID_EXT_RIBBON_QATB_BELOW:
    case ID_EXT_RIBBON_QATB_ABOVE:
    case ID_EXT_RIBBON_MINIMIZE:
    case ID_EXT_RIBBON_QATB_CUSTOMIZE:
    case ID_EXT_RIBBON_OPTIONS:
        return true;
    default:
        return false;
    }
}

} // namespace

// OnResetQatb asks its question through this pointer, so another function with the same signature
// can answer in place of the message box. With a null pointer the reset is dropped without a
// question.
int (*CExtRibbonBar::g_pfnQatbResetQuestion)(HWND, LPCTSTR, LPCTSTR, UINT) = &AskWithMessageBox;

// Three runs of texts, by index: 0 to 8 give "1" to "9", 9 to 17 count down from "09" to "01", and
// from 18 on a number and a letter follow. Index 18 gives "0A", 43 gives "0Z" and 44 gives "1A".
// An index out of range gives an empty string.
CString CExtRibbonBar::GetQatbKeyTipText(int nIndex)
{
    CString s;
    if (nIndex < 0 || nIndex >= kQatbKeyTipCount)
        return s;
    if (nIndex < 9)
        s.Format("%d", nIndex + 1);
    else if (nIndex < 18)
        s.Format("0%d", 17 - nIndex + 1);
    else
    {
        // The letter changes fastest: for index 45, nRest is 27, so 27 / 26 gives 1 and 27 % 26
        // gives 'B', together "1B".
        const int nRest = nIndex - 18;
        s.Format("%d%c", nRest / 26, 'A' + nRest % 26);
    }
    return s;
}

void CExtRibbonBar::AssignQatbKeyTips()
{
    // Counts the tips handed out, not the buttons, so hidden buttons leave no gap: if the second
    // of three buttons is hidden, the third gets "2".
    int nNext = 0;
    for (int i = 0; i < GetQatbButtonCount(); ++i)
    {
        CExtBarButton* pButton = GetQatbButton(i);
        if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        CExtCustomizeCmdKeyTip* pKeyTip = pButton->GetKeyTipObject();
        // An existing tip is emptied first, since the characters are inserted into it one by one
        // below; without this a second call would add to the old text. It also leaves a button
        // beyond the last available tip with an empty one, not a stale one.
        if (pKeyTip != nullptr)
            pKeyTip->Empty();
        else if (CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode())
        {
            pNode->SetKeyTip(new CExtCustomizeCmdKeyTip, false, true);
            pKeyTip = pNode->GetKeyTip(true);
        }
        if (pKeyTip == nullptr || nNext >= kQatbKeyTipCount)
            continue;
        const CString sText = GetQatbKeyTipText(nNext++);
        for (int c = 0; c < sText.GetLength(); ++c)
            pKeyTip->InsertChar(-1, static_cast<BYTE>(sText[c]));
    }
}

// ---- context menus -------------------------------------------------------------------

CExtPopupMenuWnd* CExtRibbonBar::CreateQatbMenu()
{
    // The caller gets the whole menu from the resource and filters it. It also has to delete the
    // popup if it gives up before tracking, as both Track functions do.
    CExtPopupMenuWnd* pPopup =
        CExtPopupMenuWnd::InstantiatePopupMenu(GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return nullptr;
    if (!pPopup->LoadMenuResource(GetSafeHwnd(), IDR_EXT_RIBBON_QATB_MENU))
    {
        delete pPopup;
        return nullptr;
    }
    return pPopup;
}

void CExtRibbonBar::PrepareMinimizeItem(CExtPopupMenuWnd* pPopup, int nIndex)
{
    // The item is set up before the separator goes in, because the insertion moves it from nIndex
    // to nIndex + 1. The check mark stands for the minimized state. As the first item it gets no
    // separator, and callers must step over one or two items accordingly.
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nIndex);
    item.SetNoCmdUI(true);
    item.Enable(true);
    item.Check(!IsExpanded());
    if (nIndex > 0)
        pPopup->ItemInsert(ID_SEPARATOR, nIndex);
}

// Returns false when no menu was shown for the button, which lets TrackContextMenuByKeyboard fall
// back to the ribbon's own menu. The file button, the chevron, the content expander, the tabs and
// the right-hand buttons never get this menu.
bool CExtRibbonBar::TrackButtonContextMenu(CExtBarButton* pButton, UINT nFlags, CPoint point)
{
    if (pButton == nullptr || GetSafeHwnd() == nullptr || pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonFile)) ||
        pButton == m_pChevron || pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand)) ||
        pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonTabPage)) || FindRightButton(pButton) >= 0)
        return false;
    CExtBarButton* pTarget = pButton;
    // A dialog launcher stands for the button that owns it, so the menu adds or removes that
    // button and not the launcher.
    if (pTarget->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonDialogLauncher)))
    {
        pTarget = dynamic_cast<CExtBarButton*>(pTarget->GetParentButton());
        if (pTarget == nullptr)
            return false;
    }
    if (pTarget->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonGroup)))
    {
        // The outermost group; every button above must be a group.
        for (CObject* pParent = pTarget->GetParentButton(); pParent != nullptr;)
        {
            auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pParent);
            if (pGroup == nullptr)
                return false;
            pTarget = pGroup;
            pParent = pGroup->GetParentButton();
        }
    }
    else if (pTarget->ChildCount() > 0)
        return false;

    CExtPopupMenuWnd* pPopup = CreateQatbMenu();
    if (pPopup == nullptr)
        return false;
    const bool bInQatb = FindQatbButton(pTarget) >= 0;
    const bool bAbove = IsQatbAboveRibbon();
    // The index moves on only past kept items; after a removal the next item has slid into
    // position i. Items without a case, ID_EXT_RIBBON_OPTIONS among them, are removed. A kept item
    // that brought a separator advances by 2, so that the new separator is not visited and removed
    // in turn.
    for (int i = 0; i < pPopup->ItemGetCount();)
    {
        const UINT nCmdID = pPopup->ItemGetCmdId(i);
        bool bKeep = false;
        int nStep = 1;
        switch (nCmdID)
        {
        case ID_EXT_RIBBON_QATB_ADD:
            bKeep = !bInQatb;
            if (bKeep)
            {
                // Its state comes from OnUpdateAddToQatb.
                pPopup->ItemGetAt(i).SetNoCmdUI(false);
                pPopup->ItemInsert(ID_SEPARATOR, i + 1);
                nStep = 2;
            }
            break;
        case ID_EXT_RIBBON_QATB_REMOVE:
            bKeep = bInQatb;
            if (bKeep)
            {
                pPopup->ItemInsert(ID_SEPARATOR, i + 1);
                nStep = 2;
            }
            break;
        case ID_EXT_RIBBON_QATB_CUSTOMIZE:
        case ID_EXT_RIBBON_QATB_RESET:
            bKeep = true;
            break;
        // The placement items appear only for a button that is already in the quick access bar,
        // and only the one that would change the current place. TrackRibbonMenuAt offers them
        // without the first condition.
        case ID_EXT_RIBBON_QATB_BELOW:
            bKeep = bAbove && bInQatb;
            break;
        case ID_EXT_RIBBON_QATB_ABOVE:
            bKeep = !bAbove && bInQatb;
            break;
        case ID_EXT_RIBBON_MINIMIZE:
            bKeep = true;
            PrepareMinimizeItem(pPopup, i);
            // With Minimize at i = 3, the separator lands at 3 and the item at 4, so the loop goes
            // on at 5. At i = 0 no separator was inserted.
            nStep = i > 0 ? 2 : 1;
            break;
        default:
            break;
        }
        if (bKeep)
            i += nStep;
        else
            pPopup->ItemRemove(i);
    }
    // The command handlers receive only a command id, so the target is remembered here for
    // CanAddToQatb, OnAddToQatb and OnRemoveFromQatb. It must be the index of pTarget: for a
    // launcher or a nested group, pButton is a different button.
    m_nContextMenuButtonIndex = IndexOfButton(pTarget);
    pPopup->SetCmdReceiverHwnd(GetSafeHwnd());
    // The hook may change the menu or refuse it; a menu it has emptied counts as refused. It gets
    // the point in client coordinates, which is why the conversion to screen coordinates comes
    // after it.
    if (!OnButtonContextMenu(pTarget, pPopup, nFlags, point) || pPopup->ItemGetCount() == 0)
    {
        delete pPopup;
        return false;
    }
    ClientToScreen(&point);
    return pPopup->TrackPopupMenu(kQatbMenuTrackFlags, point.x, point.y) ? true : false;
}

bool CExtRibbonBar::TrackRibbonContextMenu(UINT nFlags, CPoint point)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The caption's title (kept in the frame's window coordinates) offers
    // no menu while the quick access buttons share the caption.
    if (IsCaptionIntegrated() && IsQatbAboveRibbon() && !m_rcCaptionText.IsRectEmpty())
    {
        // The point is moved into the frame's window coordinates to match the title rectangle:
        // screen x 500 with the frame's left edge at 400 is tested as 100.
        CRect rcFrame;
        if (const HWND hFrame = TopLevelFrame();
            hFrame != nullptr && ::GetWindowRect(hFrame, &rcFrame) &&
            m_rcCaptionText.PtInRect(CPoint(ptScreen.x - rcFrame.left, ptScreen.y - rcFrame.top)))
            return false;
    }
    // The frame decides what lies under the point. Where it answers anything but HTCLIENT, such as
    // a caption or a sizing border, the ribbon shows no menu. Without a parent frame the direct
    // parent is asked.
    CWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        pFrame = GetParent();
    if (pFrame == nullptr ||
        pFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x & 0xFFFF, ptScreen.y & 0xFFFF)) != HTCLIENT)
        return false;
    return TrackRibbonMenuAt(nFlags, point);
}

// Shows the background menu without any hit test, so the keyboard path can call it directly; the
// mouse path does its tests in TrackRibbonContextMenu first. The point is in client coordinates.
// Add and Remove have no case in the loop and drop out, as this menu belongs to no button.
bool CExtRibbonBar::TrackRibbonMenuAt(UINT nFlags, CPoint point, bool bByKeyboard)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CExtPopupMenuWnd* pPopup = CreateQatbMenu();
    if (pPopup == nullptr)
        return false;
    const bool bAbove = IsQatbAboveRibbon();
    for (int i = 0; i < pPopup->ItemGetCount();)
    {
        const UINT nCmdID = pPopup->ItemGetCmdId(i);
        bool bKeep = false;
        int nStep = 1;
        switch (nCmdID)
        {
        case ID_EXT_RIBBON_QATB_BELOW:
            bKeep = bAbove;
            break;
        case ID_EXT_RIBBON_QATB_ABOVE:
            bKeep = !bAbove;
            break;
        case ID_EXT_RIBBON_QATB_CUSTOMIZE:
        case ID_EXT_RIBBON_QATB_RESET:
            bKeep = true;
            break;
        case ID_EXT_RIBBON_MINIMIZE:
            bKeep = true;
            PrepareMinimizeItem(pPopup, i);
            nStep = i > 0 ? 2 : 1;
            break;
        default:
            break;
        }
        if (bKeep)
            i += nStep;
        else
            pPopup->ItemRemove(i);
    }
    pPopup->SetCmdReceiverHwnd(GetSafeHwnd());
    if (!OnRibbonContextMenu(pPopup, nFlags, point) || pPopup->ItemGetCount() == 0)
    {
        delete pPopup;
        return false;
    }
    return pPopup->TrackPopupMenu(kQatbMenuTrackFlags | (bByKeyboard ? TPMX_SELECT_ANY : 0), ptScreen.x, ptScreen.y)
               ? true
               : false;
}

bool CExtRibbonBar::TrackContextMenuByKeyboard()
{
    // The handle is kept in a local because leaving the tracking mode or running a menu can
    // destroy the bar. The later IsWindow tests use the local, so that no member is read before
    // the window is known to exist.
    const HWND hWndBar = GetSafeHwnd();
    if (hWndBar == nullptr || static_cast<CExtCustomizeSite*>(this)->IsCustomizeMode() ||
        CExtPopupMenuWnd::IsAnyMenuTracking())
        return false;
    // The button has to be read before ExitKeyboardTracking ends the mode that
    // IsKeyboardTrackingMode reports. If no button is tracked, the selected tab serves as the
    // anchor.
    CExtBarButton* pButton = IsKeyboardTrackingMode() ? GetButton(GetKeyboardTrackedIndex()) : nullptr;
    if (pButton == nullptr)
        pButton = GetButton(IndexOfTab(GetSelectedTabIndex()));
    // The menu takes the keys from here: the bar leaves the keyboard
    // tracking and its key tips.
    ExitKeyboardTracking(true);
    if (!::IsWindow(hWndBar))
        return false;
    // Without a usable button the menu opens at the left edge, just below the caption.
    CPoint point(0, GetCaptionHeight());
    // The button is looked up again before its rectangle is read, since leaving the tracking mode
    // may have changed the bar's buttons. TrackButtonContextMenu refuses a tab, so for a tab the
    // ribbon's menu opens at the tab's lower left corner.
    if (pButton != nullptr && IndexOfButton(pButton) >= 0)
    {
        point = CPoint(pButton->GetRect().left, pButton->GetRect().bottom);
        if (TrackButtonContextMenu(pButton, 0, point))
            return true;
        if (!::IsWindow(hWndBar))
            return false;
    }
    return TrackRibbonMenuAt(0, point, true);
}

// Accepts the menu as built. A false result would make TrackButtonContextMenu delete the popup and
// report that no menu was shown.
bool CExtRibbonBar::OnButtonContextMenu(CExtBarButton*, CExtPopupMenuWnd*, UINT, CPoint)
{
    return true;
}

bool CExtRibbonBar::OnRibbonContextMenu(CExtPopupMenuWnd*, UINT, CPoint)
{
    return true;
}

// ---- commands ------------------------------------------------------------------------

BOOL CExtRibbonBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsQatbCommand(nID))
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        {
            // Only Add has its state computed here; updates of the other commands go on to the
            // page.
            if (nID != ID_EXT_RIBBON_QATB_ADD)
                return CExtRibbonPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
            // With a non-null pHandlerInfo, MFC only asks whether a handler exists. The answer is
            // TRUE, but nothing may be updated or executed; the CN_COMMAND branch follows the same
            // rule.
            if (pHandlerInfo == nullptr && pExtra != nullptr)
                OnUpdateAddToQatb(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nCode == static_cast<int>(CN_COMMAND))
        {
            if (pHandlerInfo != nullptr)
                return TRUE;
            switch (nID)
            {
            case ID_EXT_RIBBON_QATB_ADD:
                OnAddToQatb();
                break;
            case ID_EXT_RIBBON_QATB_REMOVE:
                OnRemoveFromQatb();
                break;
            case ID_EXT_RIBBON_QATB_RESET:
                OnResetQatb();
                break;
            case ID_EXT_RIBBON_QATB_BELOW:
                OnQatbBelow();
                break;
            case ID_EXT_RIBBON_QATB_ABOVE:
                OnQatbAbove();
                break;
            case ID_EXT_RIBBON_QATB_CUSTOMIZE:
                OnCustomizeQatb();
                break;
            case ID_EXT_RIBBON_OPTIONS:
                OnRibbonOptions();
                break;
            // ID_EXT_RIBBON_MINIMIZE is the one id accepted by IsQatbCommand that has no case
            // above.
            default:
                OnToggleMinimize();
                break;
            }
            return TRUE;
        }
    }
    return CExtRibbonPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CExtCustomizeCmdTreeNode* CExtRibbonBar::GetQatbCollectionNode() const
{
    if (m_pRoot == nullptr)
        return nullptr;
    // Searches only the direct children of the root and returns the first collection found.
    for (int i = 0; i < m_pRoot->GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pNode = m_pRoot->ElementAt(i);
        if (pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)))
            return pNode;
    }
    return nullptr;
}

// Used both to enable the menu item and, in OnAddToQatb, to check again before acting. OnAddToQatb
// relies on its tests: they guarantee a valid index, a source node that is a CExtRibbonNode, and a
// collection to insert into.
bool CExtRibbonBar::CanAddToQatb() const
{
    const int nIndex = m_nContextMenuButtonIndex;
    if (nIndex < 0 || nIndex >= GetButtonsCount() || m_pRoot == nullptr)
        return false;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || FindQatbButton(pButton) >= 0)
        return false;
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
    CExtCustomizeCmdTreeNode* pCollection = GetQatbCollectionNode();
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNode)) || pCollection == nullptr)
        return false;
    // With unique commands, a node with the same command id blocks the addition even if its button
    // is currently hidden, because the collection's nodes are compared and not the visible
    // buttons.
    if (IsQatbUniqueCommands())
    {
        const UINT nCmdID = pNode->GetCmdID(false);
        for (int i = 0; i < pCollection->GetNodeCount(); ++i)
            if (pCollection->ElementAt(i)->GetCmdID(false) == nCmdID)
                return false;
    }
    return true;
}

void CExtRibbonBar::OnUpdateAddToQatb(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanAddToQatb() ? TRUE : FALSE);
}

// Takes over the button: if the insertion fails it is deleted here, and the caller must not touch
// it again.
bool CExtRibbonBar::AppendQatbButton(CExtBarButton* pButton)
{
    // The page files a button of the collection before the chevron and
    // makes the chevron with the first one.
    if (!InsertButton(-1, pButton, false))
    {
        delete pButton;
        return false;
    }
    return true;
}

void CExtRibbonBar::OnAddToQatb()
{
    // CanAddToQatb reads m_nContextMenuButtonIndex, so it has to run before the index is cleared.
    // Clearing it makes each menu choice count once; a repeated command finds -1 and does nothing.
    const bool bCan = CanAddToQatb();
    const int nIndex = m_nContextMenuButtonIndex;
    m_nContextMenuButtonIndex = -1;
    if (!bCan)
        return;
    auto* pSource = static_cast<CExtRibbonNode*>(GetButton(nIndex)->GetCmdNode());
    CExtCustomizeCmdTreeNode* pCollection = GetQatbCollectionNode();
    CExtBarButton* pNew = pSource->CreateButton(this, nullptr);
    if (pNew == nullptr)
        return;
    // The new button gets a node of its own, so flags and size rules set on it leave the source
    // button's node unchanged.
    CExtCustomizeCmdTreeNode* pClone = pSource->CloneThroughArchive();
    if (pClone == nullptr)
    {
        delete pNew;
        return;
    }
    if (auto* pRibbonClone = dynamic_cast<CExtRibbonNode*>(pClone))
        pRibbonClone->SetSizeRules({kUserQatbSizeRule});
    // Marks the node as added by the user. Remove and Reset delete such buttons for good, while
    // the others are only hidden or shown again.
    pClone->ModifyFlags(kUserQatbNodeFlag);
    pCollection->InsertNode(this, pClone);
    pNew->SetBasicCmdNode(pClone);
    pNew->SetCmdNode(pClone);
    if (!AppendQatbButton(pNew))
    {
        // AppendQatbButton has already deleted pNew, so only the clone has to be taken out of the
        // collection.
        pClone->RemoveSelf(this);
        return;
    }
    RecalcFrameLayout();
    RequestCaptionRepaint();
}

void CExtRibbonBar::RemoveUserQatbButton(CExtBarButton* pButton)
{
    // The node is fetched first because the button may no longer exist after RemoveButton. The
    // button also leaves m_arrQatbButtons before that call, so the array never holds a pointer to
    // a deleted button.
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(true);
    const auto it = std::find(m_arrQatbButtons.begin(), m_arrQatbButtons.end(), pButton);
    if (it != m_arrQatbButtons.end())
        m_arrQatbButtons.erase(it);
    const int nIndex = IndexOfButton(pButton);
    if (nIndex >= 0)
        RemoveButton(nIndex, true);
    // A node without a parent is in no tree, so there is nothing to detach.
    if (pNode != nullptr && pNode->GetParentNode() != nullptr)
        pNode->RemoveSelf(this);
}

void CExtRibbonBar::RequestCaptionRepaint()
{
    // The caption needs a repaint only if the theme merges it with the ribbon and the quick access
    // buttons sit above. WM_NCPAINT then goes only to a parent that is not itself a child window.
    if (!g_PaintManager.GetPM()->IsRibbonCaptionIntegrationEnabled() || !IsQatbAboveRibbon())
        return;
    CWnd* pParent = GetParent();
    if (pParent != nullptr && (pParent->GetStyle() & WS_CHILD) == 0)
        pParent->SendMessage(WM_NCPAINT);
}

void CExtRibbonBar::OnRemoveFromQatb()
{
    const int nIndex = m_nContextMenuButtonIndex;
    m_nContextMenuButtonIndex = -1;
    if (nIndex < 0 || nIndex >= GetButtonsCount() || m_pRoot == nullptr)
        return;
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || FindQatbButton(pButton) < 0)
        return;
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
    if (pNode == nullptr)
        return;
    // A user-added button is deleted together with its node. Any other button just gets
    // STYLE_HIDDEN and stays in the array, where OnResetQatb finds it and shows it again.
    if ((pNode->GetFlags() & kUserQatbNodeFlag) != 0)
        RemoveUserQatbButton(pButton);
    else
        pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    RecalcFrameLayout();
    RequestCaptionRepaint();
}

void CExtRibbonBar::OnResetQatb()
{
    CString sText, sCaption;
    // If either text fails to load, the reset is dropped: nothing is changed without the question
    // having been asked.
    if (!g_ResourceManager->LoadString(sText, IDS_EXT_RIBBON_QATB_RESET_QUERY) ||
        !g_ResourceManager->LoadString(sCaption, IDS_EXT_RIBBON_QATB_RESET_CAPTION) ||
        g_pfnQatbResetQuestion == nullptr)
        return;
    // The bar's window can be destroyed while the question is open, so the handle is taken
    // beforehand and tested afterwards. A bar that had no window to begin with is still reset.
    const HWND hWndBar = GetSafeHwnd();
    if (g_pfnQatbResetQuestion(hWndBar, sText, sCaption, kResetQuestionStyle) != IDYES)
        return;
    if (hWndBar != nullptr && !::IsWindow(hWndBar))
        return;
    // Works on a copy, because RemoveUserQatbButton erases from m_arrQatbButtons and would
    // invalidate the iterators of a loop over it.
    const std::vector<CExtBarButton*> arrQatb(m_arrQatbButtons.begin(), m_arrQatbButtons.end());
    for (CExtBarButton* pButton : arrQatb)
    {
        if (pButton == m_pChevron)
            continue;
        // Here ModifyStyle takes the style to add first and the style to remove second, the
        // reverse of CWnd::ModifyStyle; the call below therefore clears STYLE_HIDDEN.
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(true);
        if (pNode != nullptr && (pNode->GetFlags() & kUserQatbNodeFlag) != 0)
            RemoveUserQatbButton(pButton);
        else
            pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    }
    RecalcFrameLayout();
    RequestCaptionRepaint();
}

// The new place changes the ribbon's height and the caption's content, so the bar, then its
// surroundings, are laid out again and the non-client area is repainted. A parent that is no frame
// window has no RecalcLayout of its own, so RepositionBars over all child ids does that work.
void CExtRibbonBar::PlaceQatb(bool bAbove)
{
    SetQatbAboveRibbon(bAbove, false);
    m_nLayoutFlags |= LAYOUT_DIRTY;
    RecalcLayout();
    // Dirty again: the frame's layout pass lays the ribbon out afresh.
    m_nLayoutFlags |= LAYOUT_DIRTY;
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        pFrame->RecalcLayout(TRUE);
        pFrame->SendMessage(WM_NCPAINT);
    }
    else if (CWnd* pParent = GetParent())
    {
        pParent->RepositionBars(0, 0xFFFF, 0, reposDefault, nullptr, nullptr, TRUE);
        pParent->SendMessage(WM_NCPAINT);
    }
    PumpPaintMessages(true, true, true);
}

void CExtRibbonBar::OnQatbBelow()
{
    PlaceQatb(false);
}

void CExtRibbonBar::OnQatbAbove()
{
    PlaceQatb(true);
}

void CExtRibbonBar::OnToggleMinimize()
{
    SetExpanded(!IsExpanded(), true);
}

// Opens the same dialog as OnRibbonOptions, but passes the id of the quick access page where that
// one passes 0.
void CExtRibbonBar::OnCustomizeQatb()
{
    ShowOptionsDialog(ID_EXT_RIBBON_OPTIONS_QATB_PAGE);
}

void CExtRibbonBar::OnRibbonOptions()
{
    ShowOptionsDialog(0);
}
