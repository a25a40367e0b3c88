// The command-UI update of a menu's items before it shows, and the item-focus
// tracker.
#include "toolkit/base/cmd_item.h"

#include "toolkit/base/startup_order.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_site_services.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <map>

namespace {

// How many item-focus trackers exist per menu.
std::map<CExtPopupMenuWnd*, int>& FocusTrackerCounts()
{
    // Built on the first call, so it can be used whatever order the program's static objects are
    // constructed in.
    static std::map<CExtPopupMenuWnd*, int> s_counts;
    static ExtStartupMark s_mark(4, "menu item focus tracker map");
    return s_counts;
}

// The window whose handlers update an item: its own target, else the
// menu's receiver.
CCmdTarget* CmdTargetOf(const CExtPopupMenuWnd::MENUITEMDATA& item, HWND hWndReceiver)
{
    HWND hWnd = item.m_hWndSpecCmdReceiver != nullptr ? item.m_hWndSpecCmdReceiver : hWndReceiver;
    // FromHandlePermanent makes no temporary wrapper: a window without its own CWnd object gives
    // nullptr, and its items are then not updated.
    return hWnd != nullptr && ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtPopupMenuCmdUI

CExtPopupMenuWnd::CExtPopupMenuCmdUI::CExtPopupMenuCmdUI(HWND hWndCmdReceiver, CExtPopupMenuWnd* pMenu)
    : m_hWndCmdReceiver(hWndCmdReceiver), m_pPopup(pMenu), m_pItemData(nullptr)
{
    m_nIndexMax = static_cast<UINT>(pMenu->ItemGetCount());
}

// Must come before Enable, SetCheck, SetRadio and SetText, which all act on the item chosen here.
// It also copies the command's accelerator text into the item, except for popups, separators and
// system commands.
void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetItem(int nIndex)
{
    m_nIndex = static_cast<UINT>(nIndex);
    m_pItemData = &m_pPopup->ItemGetAt(nIndex);
    MENUITEMDATA& item = *m_pItemData;
    m_nID = item.GetCmdID();
    if (item.IsPopup() || item.IsSeparator() || CExtCmdItem::IsSystemCommandId(m_nID))
        return;
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
    CExtCmdItem* pCmd = sProfile != nullptr ? g_CmdManager->FindCommand(sProfile, m_nID) : nullptr;
    if (pCmd == nullptr)
        return;
    item.SetAccelText(pCmd->m_sAccelText);
    item.UpdateAccelChar();
    const int nIconArea = item.m_nIconAreaWidth;
    item.MeasureItem();
    // Measuring again must not narrow the icon column. If it was 30 and measuring gives 20 with a
    // width of 150, the column goes back to 30 and the width to 160.
    if (nIconArea > item.m_nIconAreaWidth)
    {
        item.m_nWidth += nIconArea - item.m_nIconAreaWidth;
        item.m_nIconAreaWidth = nIconArea;
    }
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::Enable(BOOL bOn)
{
    // Set even when the item is left alone below, because MFC's DoUpdate disables an item itself
    // when no handler has called Enable.
    m_bEnableChanged = TRUE;
    if (m_pItemData == nullptr || m_pItemData->IsSeparator())
        return;
    MENUITEMDATA& item = *m_pItemData;
    // A popup item without a command of its own keeps its state, so its submenu stays within
    // reach.
    if (item.IsPopup() && item.GetCmd() == nullptr)
        return;
    // B_FORCE_ENABLED, which UpdateItems sets, outweighs a handler that asks for the item to be
    // disabled.
    const bool bEnable = bOn != FALSE || (item.m_nFlagsB & MENUITEMDATA::B_FORCE_ENABLED) != 0;
    item.Enable(bEnable);
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetCheck(int nCheck)
{
    if (m_pItemData == nullptr || m_pItemData->IsPopup())
        return;
    MENUITEMDATA& item = *m_pItemData;
    item.Check(nCheck != 0);
    // 0 is unchecked, 1 is checked, and 2 is checked with the indeterminate flag added.
    item.m_nFlagsB = static_cast<BYTE>(nCheck > 1 ? (item.m_nFlagsB | MENUITEMDATA::B_INDETERMINATE)
                                                  : (item.m_nFlagsB & ~MENUITEMDATA::B_INDETERMINATE));
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetRadio(BOOL bOn)
{
    if (m_pItemData != nullptr && !m_pItemData->IsPopup())
        m_pItemData->SetRadio(bOn != FALSE);
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetText(LPCTSTR sText)
{
    if (sText == nullptr || m_pItemData == nullptr || m_pItemData->IsPopup())
        return;
    MENUITEMDATA& item = *m_pItemData;
    item.SetText(sText); // no tab splitting
    // The node the item was built from keeps the text too, so that the
    // bars and menus built from it later show it.
    if (CExtCustomizeCmdTreeNode* pNode = item.GetCmdNode())
    {
        pNode->SetTextInToolbar(sText);
        pNode->SetTextInMenu(sText);
    }
    item.UpdateAccelChar();
    item.MeasureItem();
}

// ---------------------------------------------------------------------------
// The update

void CExtPopupMenuWnd::UpdateItems()
{
    // 1.
    if (IsHelpMode() || (IsTopLevel() && (m_nTrackFlags & TPMX_NO_CMD_UI) != 0))
        return;
    // 2.
    CExtPopupMenuCmdUI cmdUI(m_hWndCmdReceiver, this);
    CExtCustomizeSiteMenuServices& site = CExtServices::Get<CExtCustomizeSiteMenuServices>();
    const bool bSite = m_hWndCmdReceiver != nullptr && site.HasSite(m_hWndCmdReceiver);
    const bool bCustomize = IsCustomizeMode() || (bSite && site.IsCustomizeMode(m_hWndCmdReceiver));
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
    bool bRecalc = false;
    // One cmdUI object serves all items, so both flags are reset before each update. The TRUE
    // argument has MFC disable an item that no handler answers for.
    auto runUpdate = [&](const MENUITEMDATA& item) {
        if (CCmdTarget* pTarget = CmdTargetOf(item, m_hWndCmdReceiver))
        {
            cmdUI.m_bEnableChanged = FALSE;
            cmdUI.m_bContinueRouting = FALSE;
            cmdUI.DoUpdate(pTarget, TRUE);
        }
    };
    // 3.
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.IsSeparator() || item.IsNoCmdUI())
            continue;
        cmdUI.SetItem(i);
        if (item.IsPopup())
        {
            // A node's popup item (a colour, date or list field, a split
            // button) is updated as its node's command where a site serves
            // the receiver.
            if (bSite && item.GetCmdNode() != nullptr)
            {
                // SetItem took the ID from the popup item; the handlers must see the ID of the
                // node's command instead.
                cmdUI.m_nID = item.GetCmdNode()->GetCmdID();
                runUpdate(item);
                if (bCustomize)
                    item.m_nFlagsB |= MENUITEMDATA::B_FORCE_ENABLED;
            }
            // Submenus are updated in the same pass, whether or not they are open.
            if (item.m_pWndChild != nullptr)
                item.m_pWndChild->UpdateItems();
            continue;
        }
        if (item.IsSplitItem())
        {
            // A split item gets no update of its own; it only causes one size calculation after
            // the loop.
            bRecalc = true;
            continue;
        }
        const UINT nCmdID = item.GetCmdID();
        // A command the site answers itself: enabled, checked as the site
        // says, in the command manager too.
        int nCheck = 0;
        if (bSite && site.QuerySiteCommandCheck(m_hWndCmdReceiver, nCmdID, nCheck))
        {
            item.m_nFlagsB |= MENUITEMDATA::B_FORCE_ENABLED;
            if (CExtCmdItem* pCmd = sProfile != nullptr ? g_CmdManager->FindCommand(sProfile, nCmdID) : nullptr)
                pCmd->SetCheck(nCheck != 0);
            cmdUI.SetCheck(nCheck);
            continue;
        }
        // These IDs are not routed to handlers. DoUpdate would find none and disable the item.
        if (CExtCmdItem::IsSpecialCommandId(nCmdID))
            continue;
        runUpdate(item);
        if (bCustomize)
            item.m_nFlagsB |= MENUITEMDATA::B_FORCE_ENABLED;
    }
    // 4.
    if (bRecalc)
        RecalcContentSize();
}

// ---------------------------------------------------------------------------
// ItemFocusTracker_t

CExtPopupMenuWnd::ItemFocusTracker_t::ItemFocusTracker_t(CExtPopupMenuWnd* pMenu) : m_pMenu(pMenu)
{
    ItemFocusTracker_t::Enter();
}

CExtPopupMenuWnd::ItemFocusTracker_t::~ItemFocusTracker_t()
{
    ItemFocusTracker_t::Leave();
}

void CExtPopupMenuWnd::ItemFocusTracker_t::BuildTrackerMap()
{
    // Called only for its side effect: the map exists from here on.
    FocusTrackerCounts();
}

void CExtPopupMenuWnd::ItemFocusTracker_t::Enter()
{
    // A missing entry starts at 0, so the first tracker makes it 1. Trackers on the same menu
    // nest, and tracking ends when the last one leaves.
    if (m_pMenu != nullptr)
        ++FocusTrackerCounts()[m_pMenu];
}

void CExtPopupMenuWnd::ItemFocusTracker_t::Leave()
{
    auto& counts = FocusTrackerCounts();
    auto it = counts.find(m_pMenu);
    // The entry goes when its count reaches 0, because IsActive and IsFocusTrackingActive test
    // only whether it is there. A tracker for a null menu never made an entry, so nothing is found
    // for it.
    if (it != counts.end() && --it->second <= 0)
        counts.erase(it);
}

bool CExtPopupMenuWnd::ItemFocusTracker_t::IsActive() const
{
    return FocusTrackerCounts().count(m_pMenu) != 0;
}

bool CExtPopupMenuWnd::IsFocusTrackingActive()
{
    // A menu marked as closing answers false even while trackers for it still exist.
    return FocusTrackerCounts().count(this) != 0 && !m_bClosing;
}
