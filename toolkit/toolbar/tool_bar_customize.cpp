// CExtToolControlBar: its side of the customization site's registration —
// the site it belongs to, the initial command tree made from its buttons,
// the buttons replaced from a tree, and the count of node buttons before an
// index with which a dropped command finds its place in the tree.
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"

// Joins the bar to a site. It needs bit 0x2 of the customize flags, and a bar that already belongs
// to another site refuses; the same site may be set again. kCustomizeSiteNone counts as no site.
// Null is refused, so this call cannot detach the bar.
bool CExtToolControlBar::SetCustomizeSite(CExtCustomizeSite* pSite)
{
    if (pSite == nullptr || (m_nCustomizeFlags & 0x2) == 0)
        return false;
    if (m_pCustomizeSite != nullptr && m_pCustomizeSite != kCustomizeSiteNone && m_pCustomizeSite != pSite)
        return false;
    m_pCustomizeSite = pSite;
    return true;
}

void CExtToolControlBar::OnCustomizeInitInfo(CExtCustomizeSite::CustomizeBarInfo& info)
{
    const UINT nBarID = static_cast<UINT>(GetDlgCtrlID());
    CString sName;
    // The name comes from the first source that has one: the command item's menu text, its toolbar
    // text, the string resource with the bar's ID, the window text, and last a made-up name. An ID
    // of 0xE800 would end as "Toolbar #0000E800".
    LPCTSTR lpszProfile = GetSafeHwnd() != nullptr ? g_CmdManager->FindProfileForWindow(GetSafeHwnd()) : nullptr;
    if (lpszProfile != nullptr)
    {
        if (CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(lpszProfile, nBarID))
            sName = pCmdItem->m_sMenuText.IsEmpty() ? pCmdItem->m_sToolbarText : pCmdItem->m_sMenuText;
    }
    if (sName.IsEmpty())
        g_ResourceManager->LoadString(sName, nBarID);
    if (sName.IsEmpty() && GetSafeHwnd() != nullptr)
        GetWindowText(sName);
    if (sName.IsEmpty())
        sName.Format("Toolbar #%08X", nBarID);
    info.m_sName = sName;
    CExtCustomizeCmdTreeNode* pTree = info.m_pNodeInitial;
    // Without an initial tree the caller gets the name only, and the buttons are left untouched.
    if (pTree == nullptr)
        return;
    pTree->SetName(sName);
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const int nCount = GetButtonsCount();
    for (int n = 0; n < nCount; ++n)
    {
        // In right-to-left layout the buttons are walked from the last index down, so with 5
        // buttons index 4 yields the first node. ReplaceButtonsFromTree and CountNodeButtonsBefore
        // rely on the same order.
        const int i = IsRightToLeftLayout() ? nCount - 1 - n : n;
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || pButton == m_pChevron)
            continue;
        OnCustomizeCreateNode(pSite, pButton, pTree);
    }
}

// Makes the tree node of one button from three sources: the button's own settings, its command
// item and its menu. A separator gets no node; it survives as the group-start flag of the button
// after it.
CExtCustomizeCmdTreeNode* CExtToolControlBar::OnCustomizeCreateNode(CExtCustomizeSite* pSite, CExtBarButton* pButton,
                                                                    CExtCustomizeCmdTreeNode* pTree)
{
    if (pSite == nullptr || pButton == nullptr || pTree == nullptr || pButton->IsSeparator())
        return nullptr;
    // Nodes from an earlier registration are dropped first. Only the basic node is set again here;
    // ReplaceButtonsFromTree later gives the button's successor both nodes.
    pButton->SetBasicCmdNode(nullptr);
    pButton->SetCmdNode(nullptr);
    CExtCustomizeCmdTreeNode* pNode = pSite->CreateCmdTreeNode(pButton->GetCmdID(false), pButton->GetCmdID(true));
    pButton->SetBasicCmdNode(pNode);
    pTree->InsertNode(pSite, pNode);
    const int nIndex = IndexOfButton(pButton);
    if (nIndex > 0)
    {
        CExtBarButton* pPrevious = GetButton(nIndex - 1);
        if (pPrevious != nullptr && pPrevious->IsSeparator())
            pNode->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_GROUP_START, 0);
    }
    LPCTSTR lpszProfile = GetSafeHwnd() != nullptr ? g_CmdManager->FindProfileForWindow(GetSafeHwnd()) : nullptr;
    CExtCmdItem* pCmdItem =
        lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, pButton->GetCmdID(true)) : nullptr;
    // Without a command item this is 0, so the tests below depend on the button alone.
    const DWORD dwItem = pCmdItem != nullptr ? pCmdItem->m_dwStateFlags : 0;
    auto itemAsks = [dwItem](DWORD dwBit) { return (dwItem & dwBit) != 0; };
    // Asks for every bit of the mask, unlike itemAsks, for which one is enough; a field kind made
    // of several bits must not match on a part of them.
    auto itemHasAll = [dwItem](DWORD dwBits) { return (dwItem & dwBits) == dwBits; };
    if (pCmdItem != nullptr)
    {
        pNode->SetTextInToolbar(pCmdItem->m_sToolbarText);
        pNode->SetTextInMenu(pCmdItem->m_sMenuText);
    }
    // These flags are only added, and either the button or the item can ask for most of them; a 0
    // from one does not cancel the other.
    DWORD dwAdd = 0;
    if (pButton->IsAppendMdiWindowsMenu())
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_APPEND_MDI_MENU;
    if (pButton->IsSeparatedDropDown() || itemAsks(0x00020000))
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN;
    if (pButton->IsAutoChangeID() || itemAsks(0x00040000))
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_AUTOCHANGE_ID;
    if (pButton->IsNoRotateVerticalText() || itemAsks(0x00080000))
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_NO_ROTATE_VL;
    if (pButton->IsCtrlVisibleVertically() || itemAsks(0x00200000))
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_CTRL_VIS_VERT;
    if (itemAsks(0x00100000))
        dwAdd |= CExtCustomizeCmdTreeNode::__ECTN_TBB_ITEM_OPTION;
    pNode->ModifyFlags(dwAdd, 0);
    // The field kinds are tried in order and the first match wins; each sets its own bits and
    // clears those of the others. A date field sets 0x80800, that is 0x80000 and 0x800, and clears
    // 0x2000, which a combo field would set. An item with no field kind clears them all.
    if (pCmdItem != nullptr)
    {
        pNode->SetLParam(pCmdItem->m_nLParam);
        pNode->SetTextFieldWidth(pCmdItem->m_nTextFieldWidth);
        pNode->SetDropDownWidth(pCmdItem->m_nDropDownWidth);
        pNode->SetDropDownHeight(pCmdItem->m_nDropDownHeight);
        // The field kind, then the bits that follow the item either way.
        if (itemHasAll(CExtCmdItem::STATE_COMBO_FIELD))
            pNode->ModifyFlags(0x2800, 0x80000);
        else if (itemHasAll(CExtCmdItem::STATE_DATE_FIELD))
            pNode->ModifyFlags(0x80800, 0x2000);
        else if (itemHasAll(CExtCmdItem::STATE_TEXT_FIELD))
            pNode->ModifyFlags(0x800, 0x82000);
        else
            pNode->ModifyFlags(0, 0x86800);
        struct FollowedBit
        {
            DWORD dwNode;
            DWORD dwItem;
        };
        static constexpr FollowedBit kFollowed[] = {
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_FIELD_OPTION, 0x00000800},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_CHECK_BOX, 0x40000000},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_RADIO_BOX, 0x80000000},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_UNDO_REDO, 0x20000000},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR, 0x00004000},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_DEFAULT, 0x00008000},
            {CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_CUSTOM, 0x00010000},
        };
        // Unlike the flags added above, these are also cleared when the item lacks them: an item
        // with 0x40000000 but not 0x80000000 gets the check-box flag and loses the radio-box one.
        for (const FollowedBit& bit : kFollowed)
            pNode->ModifyFlags(itemAsks(bit.dwItem) ? bit.dwNode : 0, itemAsks(bit.dwItem) ? 0 : bit.dwNode);
        // Reads the node's flags, so it must come after the field kind is settled; a node without
        // a field never gets the resizable flag here.
        if ((pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_ANY_FIELD) != 0 && itemAsks(0x00002000))
            pNode->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE, 0);
    }
    // The popup's content moves into the node, and the button then gives up its menu. The node has
    // to be loaded first, while the button still has the handle.
    if (HMENU hMenu = pButton->GetMenu())
    {
        pNode->LoadFromMenu(GetSafeHwnd(), pSite, hMenu, pButton->IsMenuFirstSubMenu());
        pButton->SetMenu(nullptr, true, true);
    }
    return pNode;
}

// Swaps each button that has a basic node for a new one tied to the matching node of pTree. Other
// buttons and the chevron keep their places and use up no tree node.
void CExtToolControlBar::ReplaceButtonsFromTree(CExtCustomizeCmdTreeNode* pTree, bool bRelayout)
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pTree == nullptr || pSite == nullptr)
        return;
    const bool bRtl = IsRightToLeftLayout();
    // Right-to-left starts at the last node: with 3 nodes k runs 2, 1, 0, and the -1 after that
    // ends the loop.
    int k = bRtl ? pTree->GetNodeCount() - 1 : 0;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pOld = GetButton(i);
        CExtCustomizeCmdTreeNode* pInitial = pOld != nullptr ? pOld->GetCmdNode(true) : nullptr;
        if (pInitial == nullptr || pOld == m_pChevron)
            continue;
        // The tree has run out; the remaining buttons stay as they are.
        if (k < 0 || k >= pTree->GetNodeCount())
            break;
        CExtCustomizeCmdTreeNode* pActive = pTree->ElementAt(k);
        // Advanced before the new button is made, so a failure leaves the old button in place
        // without shifting the pairing of the later ones.
        k += bRtl ? -1 : 1;
        // The button is built from the initial node; the active node and its command ID are put on
        // it only after the insertion succeeds.
        CExtBarButton* pNew = pSite->CreateButtonFromNode(this, pInitial, pInitial);
        if (pNew == nullptr)
            continue;
        if (!InsertButton(i, pNew, false))
        {
            delete pNew;
            continue;
        }
        pNew->SetBasicCmdNode(pInitial);
        pNew->SetCmdNode(pActive);
        pNew->SetCmdID(pActive->GetCmdID(true), true, false);
        // The insertion at i pushed the old button to i + 1. Removing it there restores the count,
        // and the loop goes on behind the new button.
        RemoveButton(i + 1, false);
    }
    if (bRelayout)
        OnSystemSettingsChanged();
}

// Turns a button index into a position among the tree's nodes by counting the buttons with an
// active node. With the buttons A, separator, B and index 2, the count is 1 and the separator flag
// is true.
int CExtToolControlBar::CountNodeButtonsBefore(int nIndex, bool* pbSeparatorBefore)
{
    if (pbSeparatorBefore != nullptr)
        *pbSeparatorBefore = false;
    if ((m_nCustomizeFlags & 0x2) == 0 || GetButtonsCount() == 0)
        return 0;
    int nCount = 0;
    if (IsRightToLeftLayout())
    {
        // The tree's first node belongs to the highest index, so the buttons from nIndex to the
        // end are the ones before it. With 3 node buttons and index 1 the count is 2.
        for (int i = nIndex; i < GetButtonsCount(); ++i)
        {
            CExtBarButton* pButton = GetButton(i);
            if (pButton != nullptr && pButton != m_pChevron && pButton->GetCmdNode(false) != nullptr)
                ++nCount;
        }
        if (pbSeparatorBefore != nullptr)
        {
            // In this direction the neighbour on the earlier side is the button at nIndex itself,
            // not the one at nIndex - 1.
            CExtBarButton* pNext = GetButton(nIndex);
            *pbSeparatorBefore = pNext != nullptr && pNext->IsSeparator();
        }
        return nCount;
    }
    for (int i = 0; i < nIndex && i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        if (pButton != nullptr && pButton->GetCmdNode(false) != nullptr)
            ++nCount;
    }
    if (pbSeparatorBefore != nullptr && nIndex > 0)
    {
        CExtBarButton* pPrevious = GetButton(nIndex - 1);
        *pbSeparatorBefore = pPrevious != nullptr && pPrevious->IsSeparator();
    }
    return nCount;
}

// A bar without bit 0x2, which SetCustomizeSite would refuse, is kept off the list as well.
void CExtToolControlBar::AddToCustomizeBarList(CObject* pToolbarsList)
{
    if ((m_nCustomizeFlags & 0x2) != 0)
        CExtControlBar::AddToCustomizeBarList(pToolbarsList);
}
