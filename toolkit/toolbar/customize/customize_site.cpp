/*
 * Keeps the customizable state of one host window: its tool bars, its menu contexts and the
 * command categories offered to the user. EnableCustomization comes first; it stores the host,
 * registers the tool bars found in it and hooks the windows, and RemoveAll takes the site back to
 * the disabled state. A registered bar has a record with an initial and an active command tree,
 * and a menu context holds such a pair for the menu bar, which has no record. Buttons are built
 * from the active tree, and a reset copies the initial tree over it, except on user bars. Buttons
 * and records hold plain pointers into these trees, so they are dropped before the nodes are.
 */
#include "toolkit/toolbar/customize/customize_site.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/version.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/bars/frame_utilities.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/bar_check_box_button.h"
#include "toolkit/toolbar/bar_color_button.h"
#include "toolkit/toolbar/bar_text_field_button.h"
#include "toolkit/toolbar/bar_undo_redo_button.h"
#include "toolkit/toolbar/customize/customize_drag_drop.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_messages.h"

#include <mbstring.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

// RegisterWindowMessage gives the same number for the same text, so another module that registers
// the text can exchange these messages with the site. The numbers are not compile-time constants
// and cannot be case labels; a message map needs ON_REGISTERED_MESSAGE for them.
UINT CExtCustomizeSite::g_nMsgQueryCustomizeSite =
    ::RegisterWindowMessageA(ext_msg_name::kCustomizeSiteQueryCustomizeSite);
UINT CExtCustomizeSite::g_nMsgAssignAccelTable = ::RegisterWindowMessageA(ext_msg_name::kCustomizeSiteAssignAccelTable);
UINT CExtCustomizeSite::g_nMsgSyncAccelTable = ::RegisterWindowMessageA(ext_msg_name::kCustomizeSiteSyncAccelTable);
UINT CExtCustomizeSite::g_nMsgSyncContent = ::RegisterWindowMessageA(ext_msg_name::kCustomizeSiteSyncContent);
UINT CExtCustomizeSite::g_nMsgDelayCustomization =
    ::RegisterWindowMessageA(ext_msg_name::kCustomizeSiteDelayCustomization);

namespace {

// The top-level windows of child hosts and the sites that serve them.
std::map<HWND, CExtCustomizeSite*>& SiteWindowMap()
{
    // Built at the first call, so a caller running during static initialization still gets a
    // constructed map. The mark is declared after the map and is therefore destroyed before it.
    static std::map<HWND, CExtCustomizeSite*> map;
    static ExtStartupMark s_mark(8, "customize site map");
    return map;
}

CString StripAmpersands(const CString& s)
{
    // Every ampersand goes, not just the mnemonic one: "&File" gives "File", and a doubled
    // ampersand, which a menu draws as one, vanishes as well.
    CString sOut(s);
    sOut.Replace("&", "");
    return sOut;
}

// The reserved id ranges no category and no customization takes.
bool IsReservedCustomizeId(UINT nCmdID)
{
    // The cast refuses 0 and every id with the top bit set in one test: UINT(-1), which
    // GetMenuItemID returns for a popup, becomes -1. Both ends of each range are reserved too, so
    // 0xE110 and 0xE11F are refused while 0xE120 passes this part.
    return static_cast<int>(nCmdID) <= 0 || (nCmdID >= 0xF000 && nCmdID <= 0xF1EF) ||
           (nCmdID >= 0xE110 && nCmdID <= 0xE11F) || (nCmdID >= 0xE210 && nCmdID <= 0xE21F) ||
           IsToolkitReservedCommandId(nCmdID);
}

// The site's own commands, which are never customized.
bool IsSiteOwnCommand(UINT nCmdID)
{
    // EnableCustomization lists these commands by hand in kBasic, apart from
    // ID_ADD_REMOVE_BUTTONS. A new command of the site has to be entered in both places.
    return nCmdID == CExtCustomizeSite::ID_CUSTOMIZE || nCmdID == CExtCustomizeSite::ID_ADD_REMOVE_BUTTONS ||
           nCmdID == CExtCustomizeSite::ID_RESET_TOOLBAR || (nCmdID >= 30222 && nCmdID <= 30233) ||
           nCmdID == CExtCustomizeSite::ID_NEW_MENU || nCmdID == 30401;
}

CString LoadSiteString(UINT nID, LPCTSTR lpszDefault)
{
    // An empty resource text counts as a missing one. The category names made from this text must
    // not be blank, since CategoryFind refuses an empty name.
    CString s;
    if (!g_ResourceManager->LoadString(s, nID) || s.IsEmpty())
        s = lpszDefault;
    return s;
}

// The text a command shows in the command lists: the menu text, else the
// second text, else the tool-bar text.
CString CommandDisplayText(const CExtCmdItem* pCmdItem)
{
    // May still return an empty string when all three texts are blank. CategoryMakeAllCommands
    // relies on that to put such commands in its unnamed list.
    if (!pCmdItem->m_sMenuText.IsEmpty())
        return pCmdItem->m_sMenuText;
    if (!pCmdItem->m_sTipTool.IsEmpty())
        return pCmdItem->m_sTipTool;
    return pCmdItem->m_sToolbarText;
}

} // namespace

CExtCustomizeSite::CustomizeCategory::~CustomizeCategory()
{
    // The category owns its root. Pointers handed out by CategoryGetRoot and CategoryGetRootAt
    // therefore die with the category.
    delete m_pRoot;
}

// ---- construction ------------------------------------------------------------

CExtCustomizeSite::CExtCustomizeSite()
    : CExtHookSink(false), m_dwSiteFlags(0x3), m_bFlags2(0), m_dwOptions(0), m_nState(0), m_pHostWnd(nullptr),
      m_hWndCustomizeForm(nullptr), m_pRootInitial(nullptr), m_pRootActive(nullptr), m_pCurrentMenuContext(nullptr),
      m_pMenuBar(nullptr), m_cfCommand(0), m_pDragSource(nullptr), m_pDragNode(nullptr), m_pPopupMenu(nullptr),
      m_pParkedPopupMenu(nullptr), m_pPopupNode(nullptr), m_pParkedPopupNode(nullptr), m_pActiveBar(nullptr),
      m_nCustomizeLock(0), m_pActiveItem(nullptr), m_hWndActiveItem(nullptr), m_hWndMdiClient(nullptr),
      m_hWndTopLevel(nullptr), m_pResizing(nullptr), m_pDragBasicNode(nullptr), m_bDropAccepted(false)
{
    // Paired with LeavePaintManagerList in the destructor; the site must leave the list before its
    // members go.
    JoinPaintManagerList();
}

CExtCustomizeSite::~CExtCustomizeSite()
{
    // The hooks come off before the state is cleared, so that no hooked message is handled by a
    // site whose trees and bars are already half gone.
    LeavePaintManagerList();
    UnhookAllWindows();
    RemoveAll();
}

void CExtCustomizeSite::ForgetEverything()
{
    if (m_hWndTopLevel != nullptr)
    {
        // Alive is asked, and its answer tested, instead of going through g_CmdManager: a site
        // destroyed late may find no command manager left. The flag is the one under which
        // EnableCustomization made the binding.
        CExtCmdManager* pCmdManager = CExtCmdManager::CExtCmdManagerAutoPtr::Alive();
        if ((m_dwSiteFlags & 0x2) != 0 && pCmdManager != nullptr)
            pCmdManager->UnbindWindowFromProfile(m_hWndTopLevel);
        // The entry is erased only if it still names this site, so clearing one site cannot cut
        // another off from its window.
        auto it = SiteWindowMap().find(m_hWndTopLevel);
        if (it != SiteWindowMap().end() && it->second == this)
            SiteWindowMap().erase(it);
        m_hWndTopLevel = nullptr;
    }
    DropTargetRevokeAll();
    // Only the records go here. The nodes they point to hang under m_pRootInitial and
    // m_pRootActive, which are deleted at the end of this method.
    for (auto& entry : m_mapBars)
        delete entry.second;
    m_mapBars.clear();
    m_listFormBars.clear();
    m_listUserBars.clear();
    m_mapUserBarCommands.clear();
    m_pMenuBar = nullptr;
    m_pActiveBar = nullptr;
    m_pActiveItem = nullptr;
    m_hWndActiveItem = nullptr;
    CategoryRemoveAll();
    // The site owns its menu contexts. m_pCurrentMenuContext only points at one of them, so it has
    // to be cleared along with the array.
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
        delete pContext;
    m_arrMenuContexts.clear();
    m_pCurrentMenuContext = nullptr;
    delete m_pRootInitial;
    m_pRootInitial = nullptr;
    delete m_pRootActive;
    m_pRootActive = nullptr;
}

void CExtCustomizeSite::RemoveAll()
{
    // Has to run while the command trees still exist, because ForgetEverything deletes them.
    SetNodePopupState(-2);
    ForgetEverything();
    // A site whose host is gone is no longer enabled, so that it can be
    // enabled again for another host.
    m_nState = 0;
    m_pHostWnd = nullptr;
    m_dwOptions = 0;
    m_hWndMdiClient = nullptr;
}

// ---- host ----------------------------------------------------------------------

CWnd* CExtCustomizeSite::GetCustomizeFrame()
{
    return GetHostWnd();
}

CWnd* CExtCustomizeSite::GetHostWnd()
{
    // Null until the enabled flag is set, even if m_pHostWnd is already stored. Code that runs
    // inside EnableCustomization before that point must use the member itself.
    return (m_nState & STATE_ENABLED) != 0 ? m_pHostWnd : nullptr;
}

bool CExtCustomizeSite::IsCustomizationEnabled() const
{
    // An enabled site always has options, since EnableCustomization refuses 0; both are tested
    // because RemoveAll clears both.
    return (m_nState & STATE_ENABLED) != 0 && m_dwOptions != 0;
}

bool CExtCustomizeSite::IsCustomizeMode() const
{
    return (m_nState & STATE_ENABLED) != 0 && (m_nState & STATE_CUSTOMIZE_MODE) != 0;
}

HWND CExtCustomizeSite::GetCustomizeFormHwnd()
{
    // The stored handle is not trusted to be current: once the form's window is destroyed,
    // IsWindow fails and callers see no form.
    return m_hWndCustomizeForm != nullptr && ::IsWindow(m_hWndCustomizeForm) ? m_hWndCustomizeForm : nullptr;
}

LPCTSTR CExtCustomizeSite::GetHostProfileName()
{
    // Reads the member and not GetHostWnd, so the profile can be looked up whether or not the
    // enabled flag is set. Null means no host window or no profile bound to it.
    CWnd* pHost = m_pHostWnd;
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return nullptr;
    return g_CmdManager->FindProfileForWindow(pHost->GetSafeHwnd());
}

CExtCmdItem* CExtCustomizeSite::FindHostCommand(UINT nCmdID)
{
    LPCTSTR lpszProfile = GetHostProfileName();
    return lpszProfile != nullptr ? g_CmdManager->FindCommand(lpszProfile, nCmdID) : nullptr;
}

bool CExtCustomizeSite::IsFrameHost()
{
    // The cast of a null host yields null, and the && then keeps the second half from
    // dereferencing it.
    return dynamic_cast<CFrameWnd*>(m_pHostWnd) != nullptr && m_pHostWnd->GetSafeHwnd() != nullptr;
}

bool CExtCustomizeSite::EnableCustomization(CWnd* pHostWnd, DWORD dwOptions)
{
    // A site serves one host at a time; a second call fails until RemoveAll has cleared the
    // enabled flag. Options of 0 are refused because they stand for customization being off.
    if ((m_nState & STATE_ENABLED) != 0 || dwOptions == 0 || pHostWnd == nullptr || pHostWnd->GetSafeHwnd() == nullptr)
        return false;
    const HWND hWndHost = pHostWnd->GetSafeHwnd();
    if (RegisterCommandClipboardFormat(hWndHost) == 0)
        return false;
    // Categories made before this call are lost, even if the enabling fails further down. They
    // have to be filled after the site is enabled, when the host's commands can also be found.
    CategoryRemoveAll();
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWndHost);
    // The host must already be bound to a command profile. The two menus are imported now so that
    // the commands looked up just below exist in that profile.
    if (lpszProfile == nullptr || !g_CmdManager->ImportMenuResource(lpszProfile, IDR_CUSTOMIZE_MENU) ||
        !g_CmdManager->ImportMenuResource(lpszProfile, IDR_BUTTON_CONTEXT_MENU))
        return false;
    // This flag makes IsCommandCustomizable refuse the command, which is why CategoryMakeNewMenu
    // has to add it with bForce.
    if (CExtCmdItem* pNewMenu = g_CmdManager->FindCommand(lpszProfile, ID_NEW_MENU))
        pNewMenu->m_dwStateFlags |= 0x100;
    static const UINT kBasic[] = {ID_NEW_MENU, ID_CUSTOMIZE, ID_RESET_TOOLBAR,
                                  30222,       30223,        30224,
                                  30225,       30226,        30227,
                                  30228,       30401,        30229,
                                  30230,       30231,        30232,
                                  30233};
    // Ids that the profile lacks are passed over without failing the call. UserBarCreate sets the
    // same flag on the commands of user bars.
    for (UINT nCmdID : kBasic)
    {
        if (CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(lpszProfile, nCmdID))
            pCmdItem->m_dwStateFlags |= 0x10;
    }
    m_dwOptions = dwOptions;
    m_pHostWnd = pHostWnd;
    // A child host climbs to the first ancestor without WS_CHILD. With a panel in a view in a
    // frame, the walk passes the view and stops at the frame. A host that is itself top-level
    // leaves m_hWndTopLevel null and makes no map entry.
    if ((::GetWindowLongA(hWndHost, GWL_STYLE) & WS_CHILD) != 0)
    {
        HWND hWnd = ::GetParent(hWndHost);
        while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
            hWnd = ::GetParent(hWnd);
        // A top-level window that another site serves already stays that
        // site's: taking it over would hand the other site's windows to
        // this one.
        CExtCustomizeSite* pServing = hWnd != nullptr ? FindSiteForWindow(hWnd) : nullptr;
        if (hWnd != nullptr && (pServing == nullptr || pServing == this))
        {
            // From here FindSiteForWindow finds this site for the top-level window and for the
            // windows below it. ForgetEverything takes the entry out again.
            m_hWndTopLevel = hWnd;
            SiteWindowMap()[hWnd] = this;
        }
    }
    // The bars register while the site already answers for the host.
    m_nState |= STATE_ENABLED;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pHostWnd))
    {
        // The bars are collected before the first one is registered, so the walk over the frame's
        // list is finished by the time RegisterBar starts changing bars.
        std::vector<CExtToolControlBar*> arrBars;
        for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            if (auto* pBar = dynamic_cast<CExtToolControlBar*>(
                    static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos))))
                arrBars.push_back(pBar);
        }
        for (CExtToolControlBar* pBar : arrBars)
            RegisterBar(pBar);
    }
    else
    {
        // Only direct children of the host are looked at. FromHandlePermanent gives null for
        // windows without a lasting CWnd object, and the cast then skips them.
        for (HWND hWnd = ::GetWindow(hWndHost, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        {
            if (auto* pBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(hWnd)))
                RegisterBar(pBar);
        }
    }
    OnRegisterBars();
    // Comes after registration because that is where m_pMenuBar is set; without a menu bar this
    // does nothing.
    RebuildMenuBar(true);
    // A failed hook undoes everything the enabling did.
    auto undo = [this]() {
        // Same order as in the destructor: hooks first, then the state. RemoveAll also clears the
        // enabled flag, so the caller may try again after a failure.
        UnhookAllWindows();
        RemoveAll();
    };
    // The constructor sets both flag bits, so hooking and binding the top-level window to the
    // profile are on by default. The binding is nested in here, so without bit 0x1 bit 0x2 binds
    // nothing.
    if ((m_dwSiteFlags & 0x1) != 0)
    {
        if (!HookWindow(hWndHost))
        {
            undo();
            return false;
        }
        if (m_hWndTopLevel != nullptr)
        {
            if (!HookWindow(m_hWndTopLevel))
            {
                undo();
                return false;
            }
            if ((m_dwSiteFlags & 0x2) != 0)
                g_CmdManager->BindWindowToProfile(lpszProfile, m_hWndTopLevel);
        }
    }
    if (auto* pMdiFrame = dynamic_cast<CMDIFrameWnd*>(pHostWnd))
    {
        // The child is looked up by its control id first and the frame's own handle is the
        // fallback. This hook does not depend on the flag tested above: an MDI host whose client
        // cannot be hooked is never enabled.
        HWND hWndClient = ::GetDlgItem(hWndHost, 0xE900);
        if (hWndClient == nullptr)
            hWndClient = pMdiFrame->m_hWndMDIClient;
        if (hWndClient == nullptr || !HookWindow(hWndClient))
        {
            undo();
            return false;
        }
        m_hWndMdiClient = hWndClient;
    }
    // With true the work is only posted to the host, so the tables are still the old ones when
    // this method returns.
    if ((m_dwOptions & OPTION_PAGE_KEYBOARD) != 0)
        UpdateAccelerators(true);
    return true;
}

void CExtCustomizeSite::BuildSiteWindowMap()
{
    // The call is made for its side effect alone: it constructs the map now and not at the first
    // lookup.
    SiteWindowMap();
}

CExtCustomizeSite* CExtCustomizeSite::FindSiteForWindow(HWND hWnd)
{
    // Two passes over the parent chain. The map is tried for the whole chain before any window is
    // asked by message, so a mapped ancestor wins over a nearer window that would have answered
    // the query.
    for (HWND hWndWalk = hWnd; hWndWalk != nullptr && ::IsWindow(hWndWalk); hWndWalk = ::GetParent(hWndWalk))
    {
        auto it = SiteWindowMap().find(hWndWalk);
        if (it != SiteWindowMap().end())
            return it->second;
    }
    for (HWND hWndWalk = hWnd; hWndWalk != nullptr && ::IsWindow(hWndWalk); hWndWalk = ::GetParent(hWndWalk))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWndWalk);
        // Bars and their floating frames are not asked themselves; the walk goes on to their
        // parents.
        if (dynamic_cast<CMiniDockFrameWnd*>(pWnd) != nullptr || dynamic_cast<CControlBar*>(pWnd) != nullptr)
            continue;
        CExtCustomizeSite* pSite = nullptr;
        // The window answers by writing a site through the pointer in WPARAM and returning
        // nonzero. The pointer is to a local variable, so the message must be sent and not posted.
        // A nonzero result with a null site does not end the search.
        if (::SendMessageA(hWndWalk, g_nMsgQueryCustomizeSite, reinterpret_cast<WPARAM>(&pSite), 0) != 0 &&
            pSite != nullptr)
            return pSite;
    }
    return nullptr;
}

// ---- bars ------------------------------------------------------------------------

CExtCustomizeSite::CustomizeBarInfo* CExtCustomizeSite::FindBarInfo(CExtToolControlBar* pBar) const
{
    // The menu bar has no record, so it gives null here; IsBarRegistered is the test that covers
    // both kinds. The site keeps ownership of the record returned.
    for (const auto& entry : m_mapBars)
    {
        if (entry.first == pBar)
            return entry.second;
    }
    return nullptr;
}

CExtCustomizeSite::ICustomizeMenuBar* CExtCustomizeSite::GetMenuBarLink() const
{
    // Null when there is no menu bar, as the cast passes a null pointer through. Callers test the
    // result and need no check of their own on m_pMenuBar.
    return dynamic_cast<ICustomizeMenuBar*>(m_pMenuBar);
}

void CExtCustomizeSite::RebuildMenuBar(bool bRecalc)
{
    if (ICustomizeMenuBar* pLink = GetMenuBarLink())
        pLink->RebuildButtons(bRecalc);
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::CreateCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective)
{
    // The defaults are a text field 100 wide, a drop-down width of -2, which
    // OnPopupListBoxCalcSize takes as the width of the button, and a drop-down height limit of
    // 250.
    return CreateCmdTreeNode(nCmdIdBasic, nCmdIdEffective, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr, 100, -2,
                             250);
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::CreateCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                               CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                               LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu,
                                                               LPCTSTR lpszName, LPARAM lParam,
                                                               const CExtCmdIcon* pIcon, int nTextFieldWidth,
                                                               int nDropDownWidth, int nDropDownHeight)
{
    // The site keeps no pointer to the new node. The caller must insert it under a parent or store
    // it where it will be deleted.
    auto* pNode = new CExtCustomizeCmdTreeNode(nCmdIdBasic, nCmdIdEffective, pParentNode, dwFlags, lpszTextToolbar,
                                               lpszTextMenu, lpszName, lParam, pIcon);
    pNode->SetTextFieldWidth(nTextFieldWidth);
    pNode->SetDropDownWidth(nDropDownWidth);
    pNode->SetDropDownHeight(nDropDownHeight);
    return pNode;
}

void CExtCustomizeSite::RegisterBar(CExtToolControlBar* pBar)
{
    // The order of the tests matters: SetCustomizeSite changes the bar, so it runs only for a bar
    // that is not yet registered, and its refusal leaves the site unchanged.
    if (pBar == nullptr || FindBarInfo(pBar) != nullptr || pBar == m_pMenuBar || !pBar->SetCustomizeSite(this))
        return;
    if (m_pRootInitial == nullptr)
        m_pRootInitial = CreateCmdTreeNode();
    if (m_pRootActive == nullptr)
        m_pRootActive = CreateCmdTreeNode();
    // A menu bar is only remembered. Its buttons come from a menu context, so it gets no record,
    // no nodes under the roots and no drop target here.
    if (dynamic_cast<ICustomizeMenuBar*>(pBar) != nullptr)
    {
        m_pMenuBar = pBar;
        return;
    }
    auto pInfo = std::make_unique<CustomizeBarInfo>();
    const UINT nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
    CExtCustomizeCmdTreeNode* pInitial = CreateCmdTreeNode(nBarID, nBarID);
    m_pRootInitial->InsertNode(this, pInitial);
    pInfo->m_pNodeInitial = pInitial;
    // The bar fills the record in by reference and may change it, which is why m_pNodeInitial is
    // tested again below. Until release the unique_ptr still owns the record; after that m_mapBars
    // does.
    pBar->OnCustomizeInitInfo(*pInfo);
    CustomizeBarInfo* pRecord = pInfo.release();
    m_mapBars.emplace_back(pBar, pRecord);
    DropTargetRegister(pBar, pBar);
    if (pRecord->m_pNodeInitial != nullptr)
    {
        // The active tree is a separate copy, so that the user's changes to it leave the initial
        // tree intact for BarReset. The bar's buttons are then replaced to match the active copy.
        CExtCustomizeCmdTreeNode* pActive = pRecord->m_pNodeInitial->Clone(nullptr, true);
        m_pRootActive->InsertNode(nullptr, pActive);
        pRecord->m_pNodeActive = pActive;
        pBar->ReplaceButtonsFromTree(pActive, false);
    }
}

bool CExtCustomizeSite::IsBarRegistered(CExtToolControlBar* pBar) const
{
    return pBar != nullptr && (pBar == m_pMenuBar || FindBarInfo(pBar) != nullptr);
}

bool CExtCustomizeSite::BarGetInfo(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode** ppNodeActive,
                                   CExtCustomizeCmdTreeNode** ppNodeInitial, CString* pName, bool* pbUserBar)
{
    // The outputs are cleared before any test, so after a false result they hold null, empty and
    // false and not old values. Each pointer may be null if the caller does not want that answer.
    if (ppNodeActive != nullptr)
        *ppNodeActive = nullptr;
    if (ppNodeInitial != nullptr)
        *ppNodeInitial = nullptr;
    if (pName != nullptr)
        pName->Empty();
    if (pbUserBar != nullptr)
        *pbUserBar = false;
    if (!IsBarRegistered(pBar))
        return false;
    if (pBar == m_pMenuBar)
    {
        // The menu bar's own context is preferred and the active one is the fallback. The name and
        // the user-bar flag keep their cleared values on this path.
        CustomizeMenuContext* pContext = nullptr;
        if (ICustomizeMenuBar* pLink = GetMenuBarLink())
            pContext = pLink->GetMenuContext();
        if (pContext == nullptr)
            pContext = GetActiveMenuContext();
        if (pContext == nullptr)
            return false;
        if (ppNodeActive != nullptr)
            *ppNodeActive = pContext->m_pNodeActive;
        if (ppNodeInitial != nullptr)
            *ppNodeInitial = pContext->m_pNodeInitial;
        return true;
    }
    // Cannot be null here: the bar passed IsBarRegistered and is not the menu bar, so it has a
    // record.
    CustomizeBarInfo* pInfo = FindBarInfo(pBar);
    if (ppNodeActive != nullptr)
        *ppNodeActive = pInfo->m_pNodeActive;
    if (ppNodeInitial != nullptr)
        *ppNodeInitial = pInfo->m_pNodeInitial;
    if (pName != nullptr)
        *pName = pInfo->m_sName;
    if (pbUserBar != nullptr)
        *pbUserBar = (pInfo->m_dwFlags & 0x1) != 0;
    return true;
}

void CExtCustomizeSite::BarEnum(std::vector<CExtToolControlBar*>* pBars, std::vector<CExtToolControlBar*>* pUserBars)
{
    if (pBars != nullptr)
    {
        pBars->clear();
        for (const auto& entry : m_mapBars)
        {
            // User bars are left out of this list even though they have records, as they go into
            // the second list. In both lists a bar counts only if its customize flags include 0x2.
            if (entry.first != m_pMenuBar && (entry.second->m_dwFlags & 0x1) == 0 &&
                (entry.first->GetCustomizeFlags() & 0x2) != 0)
                pBars->push_back(entry.first);
        }
    }
    if (pUserBars != nullptr)
    {
        pUserBars->clear();
        for (CExtToolControlBar* pBar : m_listUserBars)
        {
            if ((pBar->GetCustomizeFlags() & 0x2) != 0)
                pUserBars->push_back(pBar);
        }
    }
}

CExtToolControlBar* CExtCustomizeSite::GetActiveBar()
{
    return m_pActiveBar;
}

CExtToolControlBar* CExtCustomizeSite::SetActiveBar(CExtToolControlBar* pBar)
{
    // Null clears the active bar. A null result can mean either that the bar was refused or that
    // none was active before, so it does not tell success from failure.
    if (pBar != nullptr && !IsBarRegistered(pBar))
        return nullptr;
    CExtToolControlBar* pOld = m_pActiveBar;
    m_pActiveBar = pBar;
    return pOld;
}

CExtBarButton* CExtCustomizeSite::SetActiveItem(CExtBarButton* pItem, HWND hWnd)
{
    CExtBarButton* pOld = m_pActiveItem;
    const HWND hWndOld = m_hWndActiveItem;
    m_pActiveItem = pItem;
    m_hWndActiveItem = hWnd;
    // The old window is repainted to lose the mark and the new one to gain it. When both are the
    // same window it is invalidated once, by the first test.
    if (hWndOld != nullptr && ::IsWindow(hWndOld) && ::IsWindowVisible(hWndOld))
        ::InvalidateRect(hWndOld, nullptr, TRUE);
    if (hWnd != nullptr && hWnd != hWndOld && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
    return pOld;
}

CExtBarButton* CExtCustomizeSite::GetActiveItem(HWND* phWnd)
{
    if (phWnd != nullptr)
        *phWnd = m_hWndActiveItem;
    return m_pActiveItem;
}

bool CExtCustomizeSite::IsUserBarCommand(UINT nCmdID) const
{
    return GetUserBarByCommand(nCmdID) != nullptr;
}

CExtToolControlBar* CExtCustomizeSite::GetUserBarByCommand(UINT nCmdID) const
{
    // Searched from the front, so the first bar stored for an id is the one found. UserBarDelete
    // removes the entries of a bar before its window is destroyed.
    for (const auto& entry : m_mapUserBarCommands)
    {
        if (entry.first == nCmdID)
            return entry.second;
    }
    return nullptr;
}

LPARAM CExtCustomizeSite::GetCustomizeLock() const
{
    return m_nCustomizeLock;
}

bool CExtCustomizeSite::SetCustomizeLock(LPARAM lValue)
{
    // Any nonzero value can be set only while the lock is free, and 0 releases it whoever asks.
    // After 5 is set, both 7 and a second 5 are refused; after 0, 7 is accepted.
    if (lValue != 0 && m_nCustomizeLock != 0)
        return false;
    m_nCustomizeLock = lValue;
    return true;
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::GetDraggedNode()
{
    return (m_nState & STATE_ENABLED) != 0 ? m_pDragNode : nullptr;
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::SetDraggedNode(CExtCustomizeCmdTreeNode* pNode)
{
    // Null is returned both for a disabled site, where nothing is stored, and for an enabled one
    // that had no dragged node.
    if ((m_nState & STATE_ENABLED) == 0)
        return nullptr;
    CExtCustomizeCmdTreeNode* pOld = m_pDragNode;
    m_pDragNode = pNode;
    return pOld;
}

int CExtCustomizeSite::RedrawCommandButtons(UINT nCmdID, bool bUpdateNow)
{
    int nCount = 0;
    // Matches on the effective id, so a button whose command was changed is found under its new
    // id. Hidden buttons and invisible bars are neither redrawn nor counted. The null test lets
    // the menu bar be passed without a check.
    auto redrawBar = [&](CExtToolControlBar* pBar) {
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || !pBar->IsWindowVisible())
            return;
        for (int i = 0; i < pBar->GetButtonsCount(); ++i)
        {
            CExtBarButton* pButton = pBar->GetButton(i);
            if (pButton == nullptr || pButton->GetCmdID(true) != nCmdID ||
                (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                continue;
            pButton->RedrawButton(false);
            ++nCount;
        }
        if (bUpdateNow)
            pBar->UpdateWindow();
    };
    for (const auto& entry : m_mapBars)
        redrawBar(entry.first);
    redrawBar(m_pMenuBar);
    return nCount;
}

int CExtCustomizeSite::RedrawAllBars()
{
    int nCount = 0;
    // The layout is recalculated before the bar is painted, so that the paint uses the new button
    // positions. The result counts bars, not buttons.
    auto redrawBar = [&](CExtToolControlBar* pBar) {
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || !pBar->IsWindowVisible())
            return;
        pBar->RecalcButtonsLayout();
        pBar->Invalidate();
        pBar->UpdateWindow();
        ++nCount;
    };
    for (const auto& entry : m_mapBars)
        redrawBar(entry.first);
    redrawBar(m_pMenuBar);
    return nCount;
}

void CExtCustomizeSite::InvalidateRegisteredBars()
{
    // Only marks the bars for repainting: no layout is recalculated and the painting waits for the
    // next WM_PAINT.
    auto invalidate = [](CExtToolControlBar* pBar) {
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->IsWindowVisible())
            pBar->Invalidate();
    };
    for (const auto& entry : m_mapBars)
        invalidate(entry.first);
    invalidate(m_pMenuBar);
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::FindCommandNode(UINT nCmdID)
{
    // Depth-first search by basic id; std::function is used because the lambda calls itself. A
    // child with the right id but without the popup flag is not returned, though its own children
    // are still searched. The root itself is not compared.
    std::function<CExtCustomizeCmdTreeNode*(CExtCustomizeCmdTreeNode*)> search =
        [&](CExtCustomizeCmdTreeNode* pNode) -> CExtCustomizeCmdTreeNode* {
        if (pNode == nullptr)
            return nullptr;
        for (int i = 0; i < pNode->GetNodeCount(); ++i)
        {
            CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i);
            if (pChild->GetCmdID(false) == nCmdID &&
                (pChild->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_AUTO_POPUP) != 0)
                return pChild;
            if (CExtCustomizeCmdTreeNode* pFound = search(pChild))
                return pFound;
        }
        return nullptr;
    };
    // Initial trees are searched, so the user's changes do not affect the answer. Menu contexts
    // come before tool bars and win when both hold the command.
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
    {
        if (CExtCustomizeCmdTreeNode* pFound = search(pContext->m_pNodeInitial))
            return pFound;
    }
    for (const auto& entry : m_mapBars)
    {
        if (CExtCustomizeCmdTreeNode* pFound = search(entry.second->m_pNodeInitial))
            return pFound;
    }
    return nullptr;
}

// ---- buttons from nodes ------------------------------------------------------------

CExtBarButton* CExtCustomizeSite::CreateButtonFromNode(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNodeBasic,
                                                       CExtCustomizeCmdTreeNode* pNode, bool /*bFlag*/)
{
    if (pBar == nullptr || pNode == nullptr)
        return nullptr;
    // The basic id creates the button and the node's flags choose its class. The effective id is
    // set further down, after the button has its nodes.
    const UINT nBasicID = pNode->GetCmdID(false);
    const DWORD dwNodeFlags = pNode->GetFlags();
    CExtBarButton* pButton = nullptr;
    const DWORD dwField = dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_ANY_FIELD;
    // Field flags are tested first, so a node that also carries a check box or colour flag still
    // becomes a field. Inside, the date flag wins over the list box flag.
    if ((dwField & CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL) != 0)
    {
        const int nWidth = pNode->GetTextFieldWidth();
        if ((dwField & CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE) != 0)
            pButton = new CExtBarDateFieldButton(nWidth, pBar, nBasicID);
        else
            pButton = new CExtBarTextFieldButton((dwField & CExtCustomizeCmdTreeNode::__ECTN_TBB_LISTBOX) != 0, nWidth,
                                                 pBar, nBasicID);
    }
    else if ((dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_CHECK_BOX) != 0)
        pButton = new CExtBarCheckBoxButton(pBar, nBasicID);
    else if ((dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_RADIO_BOX) != 0)
        pButton = new CExtBarRadioBoxButton(pBar, nBasicID);
    else if ((dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR) != 0)
        pButton = new CExtBarColorButton(pBar, nBasicID);
    else if ((dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_TBB_UNDO_REDO) != 0)
        pButton = new CExtBarUndoRedoButton(pBar, nBasicID);
    else
        pButton = pBar->CreateButton(nBasicID, 0);
    if (pButton == nullptr)
        return nullptr;
    // The button keeps both node pointers, so the nodes must live as long as it does; BarReset and
    // UserBarDelete remove the buttons before the nodes for this reason. With no basic node given,
    // the node stands in for it.
    pButton->SetBasicCmdNode(pNodeBasic != nullptr ? pNodeBasic : pNode);
    pButton->SetCmdNode(pNode);
    pButton->SetCmdID(pNode->GetCmdID(true), true, false);
    // The colour icon as the node's site builds it.
    if (auto* pColorButton = dynamic_cast<CExtBarColorButton*>(pButton))
        pColorButton->RefreshColorIcon();
    // The style is written in both cases, so a button the bar created as hidden becomes visible if
    // its node is not hidden.
    if ((dwNodeFlags & CExtCustomizeCmdTreeNode::__ECTN_HIDDEN) != 0)
        pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
    else
        pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    return pButton;
}

// ---- menu contexts ------------------------------------------------------------------

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::GetActiveMenuContext()
{
    // Looking at the front alone is enough: AddMenuContext puts the active context there and
    // refuses a second one.
    if (m_arrMenuContexts.empty() || (m_arrMenuContexts.front()->m_nFlags & CustomizeMenuContext::FLAG_ACTIVE) == 0)
        return nullptr;
    return m_arrMenuContexts.front();
}

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::MenuContextFind(LPCTSTR lpszName)
{
    if (lpszName == nullptr || *lpszName == '\0')
        return nullptr;
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
    {
        if (pContext->m_sName == lpszName)
            return pContext;
    }
    return nullptr;
}

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::MenuContextGetAt(int nIndex) const
{
    // A bad index throws, unlike CategoryGetRootAt, which returns null for one.
    if (nIndex < 0 || nIndex >= MenuContextGetCount())
        AfxThrowInvalidArgException();
    return m_arrMenuContexts[static_cast<size_t>(nIndex)];
}

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::MenuContextGetCurrent()
{
    // A context set explicitly wins in any mode. The active one stands in only during customize
    // mode; otherwise null tells MenuContextFindForActiveView to look at the windows.
    if (m_pCurrentMenuContext != nullptr)
        return m_pCurrentMenuContext;
    return IsCustomizeMode() ? GetActiveMenuContext() : nullptr;
}

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::MenuContextFindForActiveView()
{
    if (CustomizeMenuContext* pCurrent = MenuContextGetCurrent())
        return pCurrent;
    if (m_arrMenuContexts.empty())
        return nullptr;
    // IsKindOf accepts derived classes, so a context registered for a base class also takes its
    // descendants. Where two contexts match, the earlier one in the array wins.
    auto matches = [](const std::vector<CRuntimeClass*>& arrClasses, CObject* pObject) {
        if (pObject == nullptr)
            return false;
        for (CRuntimeClass* pClass : arrClasses)
        {
            if (pClass != nullptr && pObject->IsKindOf(pClass))
                return true;
        }
        return false;
    };
    auto* pMdiFrame = dynamic_cast<CMDIFrameWnd*>(m_pHostWnd);
    CMDIChildWnd* pChild = pMdiFrame != nullptr ? pMdiFrame->MDIGetActive() : nullptr;
    // Without an active MDI child the classes are not consulted at all, so a single-document frame
    // or a child host gets the active context.
    if (pChild == nullptr || static_cast<CWnd*>(pChild) == m_pHostWnd)
        return GetActiveMenuContext();
    // The document is matched first, then the view, the child frame and last the host frame. A
    // context tied to a document class thus beats one tied to the view that shows the document.
    if (CDocument* pDoc = pChild->GetActiveDocument())
    {
        for (CustomizeMenuContext* pContext : m_arrMenuContexts)
        {
            if (pContext->m_pNodeInitial != nullptr && matches(pContext->m_arrDocClasses, pDoc))
                return pContext;
        }
    }
    CWnd* pView = pChild->GetActiveView();
    // With no active view the child frame's first child window takes its place, provided it has a
    // permanent CWnd.
    if (pView == nullptr)
        pView = CWnd::FromHandlePermanent(::GetWindow(pChild->GetSafeHwnd(), GW_CHILD));
    if (pView == nullptr)
        return GetActiveMenuContext();
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
    {
        if (pContext->m_pNodeInitial != nullptr && matches(pContext->m_arrViewClasses, pView))
            return pContext;
    }
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
    {
        if (pContext->m_pNodeInitial != nullptr && matches(pContext->m_arrFrameClasses, pChild))
            return pContext;
    }
    for (CustomizeMenuContext* pContext : m_arrMenuContexts)
    {
        if (pContext->m_pNodeInitial != nullptr && matches(pContext->m_arrFrameClasses, m_pHostWnd))
            return pContext;
    }
    return GetActiveMenuContext();
}

CExtCustomizeSite::CustomizeMenuContext* CExtCustomizeSite::MenuContextSetCurrent(CustomizeMenuContext* pContext)
{
    CustomizeMenuContext* pOld = m_pCurrentMenuContext;
    m_pCurrentMenuContext = pContext;
    // The rebuild reads the context just stored, so the member must be set first. Changing the
    // number or width of the buttons can change the bar's size, hence the frame's new layout.
    if (m_pMenuBar != nullptr && m_pMenuBar->GetSafeHwnd() != nullptr)
    {
        RebuildMenuBar(false);
        if (CFrameWnd* pFrame = m_pMenuBar->GetParentFrame())
        {
            pFrame->RecalcLayout();
            m_pMenuBar->Invalidate();
        }
    }
    SetNodePopupState(-2);
    // Runs even when the menu bar has no window, because the context also carries the key
    // assignments. It is done at once and not posted.
    UpdateAccelerators(false);
    return pOld;
}

CExtCustomizeSite::CustomizeMenuContext*
CExtCustomizeSite::AddMenuContext(CExtToolControlBar* /*pMenuBar*/, LPCTSTR lpszName, bool bActive,
                                  CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass, CRuntimeClass* pDocClass)
{
    if (lpszName == nullptr || *lpszName == '\0')
        return nullptr;
    // There can be one active context at most; a request for a second is refused before anything
    // is allocated.
    if (bActive && GetActiveMenuContext() != nullptr)
        return nullptr;
    auto* pContext = new CustomizeMenuContext(this, lpszName);
    pContext->m_pNodeInitial = CreateCmdTreeNode();
    // The active tree starts as a clone of the still empty initial one. Items added later to one
    // tree do not appear in the other by themselves.
    pContext->m_pNodeActive = pContext->m_pNodeInitial->Clone(nullptr, true);
    if (bActive)
    {
        pContext->m_nFlags |= CustomizeMenuContext::FLAG_ACTIVE;
        // The front position is what GetActiveMenuContext checks; contexts that are not active are
        // appended and so cannot displace it.
        m_arrMenuContexts.insert(m_arrMenuContexts.begin(), pContext);
    }
    else
        m_arrMenuContexts.push_back(pContext);
    if (pFrameClass != nullptr)
        pContext->m_arrFrameClasses.push_back(pFrameClass);
    if (pViewClass != nullptr)
        pContext->m_arrViewClasses.push_back(pViewClass);
    if (pDocClass != nullptr)
        pContext->m_arrDocClasses.push_back(pDocClass);
    return pContext;
}

void CExtCustomizeSite::RemoveMenuContexts(int nIndex, int nCount)
{
    if (nIndex < 0 || nIndex > MenuContextGetCount())
        AfxThrowInvalidArgException();
    // A negative count means up to the end, and a larger one is cut off there: with 5 contexts,
    // index 3 and count 4, the end is min(5, 7) = 5 and contexts 3 and 4 go. An index equal to the
    // number of contexts is valid and removes nothing.
    const int nEnd = nCount < 0 ? MenuContextGetCount() : std::min(MenuContextGetCount(), nIndex + nCount);
    for (int i = nIndex; i < nEnd; ++i)
    {
        // The current pointer is cleared before its context is deleted. The menu bar is not
        // rebuilt here; that is left to the caller.
        if (m_arrMenuContexts[static_cast<size_t>(i)] == m_pCurrentMenuContext)
            m_pCurrentMenuContext = nullptr;
        delete m_arrMenuContexts[static_cast<size_t>(i)];
    }
    m_arrMenuContexts.erase(m_arrMenuContexts.begin() + nIndex, m_arrMenuContexts.begin() + nEnd);
}

// ---- categories ------------------------------------------------------------------------

CExtCustomizeSite::CustomizeCategory* CExtCustomizeSite::CategoryFind(LPCTSTR lpszName, bool bCreate)
{
    // An empty name gives null even with bCreate, so callers that pass a computed name must test
    // the result.
    if (lpszName == nullptr || *lpszName == '\0')
        return nullptr;
    for (CustomizeCategory* pCategory : m_listCategories)
    {
        // An exact comparison that minds case: "file" and "File" are two categories. The root's
        // name is the category's only name.
        if (_mbscmp(reinterpret_cast<const unsigned char*>(pCategory->m_pRoot->GetName().GetString()),
                    reinterpret_cast<const unsigned char*>(lpszName)) == 0)
            return pCategory;
    }
    if (!bCreate)
        return nullptr;
    auto* pCategory = new CustomizeCategory;
    pCategory->m_pSite = this;
    pCategory->m_pRoot = CreateCmdTreeNode();
    pCategory->m_pRoot->SetName(lpszName);
    m_listCategories.push_back(pCategory);
    return pCategory;
}

int CExtCustomizeSite::CategoryGetCount() const
{
    return static_cast<int>(m_listCategories.size());
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::CategoryGetRootAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= CategoryGetCount())
        return nullptr;
    return m_listCategories[static_cast<size_t>(nIndex)]->m_pRoot;
}

CExtCustomizeCmdTreeNode* CExtCustomizeSite::CategoryGetRoot(LPCTSTR lpszName)
{
    CustomizeCategory* pCategory = CategoryFind(lpszName, false);
    return pCategory != nullptr ? pCategory->m_pRoot : nullptr;
}

int CExtCustomizeSite::CategoryEnum(ICustomizeCategoryEnumSite* pEnumSite)
{
    if (pEnumSite == nullptr)
        return 0;
    int nCount = 0;
    // The category at which the enumeration is stopped is counted too: if the third of five
    // callbacks returns false, the result is 3. The callback gets a zero-based index, hence the
    // minus one.
    for (CustomizeCategory* pCategory : m_listCategories)
    {
        ++nCount;
        if (!pEnumSite->OnCustomizeCategoryEnum(nCount - 1, pCategory->m_pRoot, (pCategory->m_dwFlags & 0x1) != 0,
                                                (pCategory->m_dwFlags & 0x2) != 0))
            break;
    }
    return nCount;
}

int CExtCustomizeSite::CategoryRemoveDuplicates(LPCTSTR lpszName)
{
    CustomizeCategory* pCategory = CategoryFind(lpszName, false);
    if (pCategory == nullptr)
        return 0;
    CExtCustomizeCmdTreeNode* pRoot = pCategory->m_pRoot;
    for (int i = 0; i < pRoot->GetNodeCount(); ++i)
    {
        const UINT nCmdID = pRoot->ElementAt(i)->GetCmdID(false);
        // The first node with an id stays and later ones go. Running backwards keeps a removal
        // from shifting nodes not yet compared. From ids 5, 7, 5, 7, 5 the first round removes
        // both later 5s and the second the later 7, and the result is 2, the number left and not
        // the number removed.
        for (int j = pRoot->GetNodeCount() - 1; j > i; --j)
        {
            if (pRoot->ElementAt(j)->GetCmdID(false) == nCmdID)
                pRoot->RemoveNodes(j, 1);
        }
    }
    return pRoot->GetNodeCount();
}

int CExtCustomizeSite::CategoryRemoveDuplicatesAll()
{
    int nSum = 0;
    // Adds up the commands that remain in the categories, as the call returns what is left in
    // each.
    for (CustomizeCategory* pCategory : m_listCategories)
        nSum += CategoryRemoveDuplicates(pCategory->m_pRoot->GetName());
    return nSum;
}

void CExtCustomizeSite::CategoryAppendTree(CExtCustomizeCmdTreeNode* pNode, LPCTSTR lpszName)
{
    if (pNode == nullptr)
        return;
    const CString sName = lpszName != nullptr ? CString(lpszName) : pNode->GetName();
    CustomizeCategory* pCategory = CategoryFind(sName, true);
    if (pCategory == nullptr)
        return;
    // Despite the method's name, the old children are removed first, so the tree replaces the
    // category's content. The children are copied and pNode stays with the caller.
    pCategory->m_pRoot->RemoveNodes();
    pCategory->m_pRoot->CopyChildrenFrom(this, pNode);
}

void CExtCustomizeSite::CategoryAddCommands(LPCTSTR lpszName, const UINT* pIds, int nCount, bool bForce)
{
    if (lpszName == nullptr || *lpszName == '\0' || nCount < 0 || (nCount > 0 && pIds == nullptr))
        return;
    // The category is created before any id is looked at, so it exists afterwards even if every id
    // is skipped.
    CustomizeCategory* pCategory = CategoryFind(lpszName, true);
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nCmdID = pIds[i];
        // Reserved ids are skipped even with bForce, which only lifts the IsCommandCustomizable
        // test below. Ids unknown to the host's profile are skipped as well. Repeated ids are not
        // filtered here; CategoryRemoveDuplicates does that.
        if (IsReservedCustomizeId(nCmdID))
            continue;
        CExtCmdItem* pCmdItem = FindHostCommand(nCmdID);
        if (pCmdItem == nullptr || (!bForce && !IsCommandCustomizable(pCmdItem)))
            continue;
        CExtCustomizeCmdTreeNode* pNode = CreateCmdTreeNode(nCmdID, nCmdID);
        pNode->InitFromCmdItem(pCmdItem);
        pCategory->m_pRoot->InsertNode(this, pNode);
    }
}

int CExtCustomizeSite::CategoryMakeFromMenu(HMENU hMenu, bool bSkipFirst)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return 0;
    if (bSkipFirst)
    {
        // The given menu is then only a wrapper: its first popup is treated as the menu bar, as
        // with a menu resource that holds everything under one item.
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == nullptr)
            return 0;
    }
    int nAdded = 0;
    // Gathers the ids of all levels below a popup into one flat list, in menu order. Separators
    // have the id 0 and are left out.
    std::function<void(HMENU, std::vector<UINT>&)> collect = [&](HMENU hPopup, std::vector<UINT>& arrIds) {
        const int nItems = ::GetMenuItemCount(hPopup);
        for (int i = 0; i < nItems; ++i)
        {
            if (HMENU hSub = ::GetSubMenu(hPopup, i))
            {
                collect(hSub, arrIds);
                continue;
            }
            const UINT nID = ::GetMenuItemID(hPopup, i);
            if (nID != 0 && nID != UINT(-1))
                arrIds.push_back(nID);
        }
    };
    const int nTop = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nTop; ++i)
    {
        // Top-level items that are plain commands make no category, since a category takes its
        // name from a popup's text.
        HMENU hPopup = ::GetSubMenu(hMenu, i);
        if (hPopup == nullptr)
            continue;
        char szText[1025] = {};
        ::GetMenuStringA(hMenu, i, szText, 1024, MF_BYPOSITION);
        const CString sName = StripAmpersands(szText);
        if (sName.IsEmpty())
            continue;
        std::vector<UINT> arrIds;
        collect(hPopup, arrIds);
        // Cannot be null, as the blank name was ruled out above. Two popups with the same stripped
        // text share one category.
        CustomizeCategory* pCategory = CategoryFind(sName, true);
        const int nBefore = pCategory->m_pRoot->GetNodeCount();
        // An empty popup passes a count of 0 with a pointer that may be null, which
        // CategoryAddCommands accepts. The node count before and after is compared because ids may
        // be skipped: of 6 ids with 2 refused, 4 are added to the total.
        CategoryAddCommands(sName, arrIds.data(), static_cast<int>(arrIds.size()));
        nAdded += pCategory->m_pRoot->GetNodeCount() - nBefore;
    }
    return nAdded;
}

void CExtCustomizeSite::CategoryMakeAllCommands()
{
    const CString sName = LoadSiteString(IDS_ALL_COMMANDS, "All commands");
    CustomizeCategory* pCategory = CategoryFind(sName, true);
    if (pCategory == nullptr)
        return;
    // The kind lets RefreshCategoryNames recognize this category later without relying on its
    // name, which depends on the loaded resources. It is set before the profile is looked up, so a
    // category left empty is marked too.
    pCategory->m_nKind = CustomizeCategory::KIND_ALL_COMMANDS;
    LPCTSTR lpszProfile = GetHostProfileName();
    CExtCmdProfile* pProfile = lpszProfile != nullptr ? g_CmdManager->FindProfile(lpszProfile) : nullptr;
    if (pProfile == nullptr)
        return;
    std::vector<std::pair<CString, CExtCmdItem*>> arrNamed; // sorted by the stripped text
    std::vector<CExtCmdItem*> arrUnnamed;                   // in profile order
    pProfile->ForEachCommand([&](CExtCmdItem* pCmdItem) {
        // The test is IsCommandAssignable and not IsCommandCustomizable, so this list need not
        // match what CategoryAddCommands would accept.
        if (pCmdItem == nullptr || IsReservedCustomizeId(pCmdItem->m_nCmdID) || !IsCommandAssignable(pCmdItem))
            return;
        const CString sText = StripAmpersands(CommandDisplayText(pCmdItem));
        if (sText.IsEmpty())
        {
            arrUnnamed.push_back(pCmdItem);
            return;
        }
        // Bisection; an equal text goes after the ones already there.
        size_t nLow = 0;
        size_t nHigh = arrNamed.size();
        // Adding "Open" to Copy, Open, Open, Paste: the middle is 2, "Open" is not less, so low
        // becomes 3; the middle is then 3, "Open" is less than "Paste", so high becomes 3. It goes
        // in at 3, behind both equal texts, which keeps equal texts in profile order.
        while (nLow < nHigh)
        {
            const size_t nMid = (nLow + nHigh) / 2;
            if (_mbscmp(reinterpret_cast<const unsigned char*>(sText.GetString()),
                        reinterpret_cast<const unsigned char*>(arrNamed[nMid].first.GetString())) < 0)
                nHigh = nMid;
            else
                nLow = nMid + 1;
        }
        arrNamed.insert(arrNamed.begin() + static_cast<ptrdiff_t>(nLow), std::make_pair(sText, pCmdItem));
    });
    for (const auto& entry : arrNamed)
    {
        CExtCustomizeCmdTreeNode* pNode = CreateCmdTreeNode(entry.second->m_nCmdID, entry.second->m_nCmdID);
        pNode->InitFromCmdItem(entry.second);
        // Must follow InitFromCmdItem so that the stripped text, the one the list was sorted by,
        // is what the node ends up with.
        pNode->SetTextInToolbar(entry.first);
        pNode->SetTextInMenu(entry.first);
        pCategory->m_pRoot->InsertNode(this, pNode);
    }
    for (CExtCmdItem* pCmdItem : arrUnnamed)
    {
        CExtCustomizeCmdTreeNode* pNode = CreateCmdTreeNode(pCmdItem->m_nCmdID, pCmdItem->m_nCmdID);
        pNode->InitFromCmdItem(pCmdItem);
        pCategory->m_pRoot->InsertNode(this, pNode);
    }
}

void CExtCustomizeSite::CategoryMakeNewMenu()
{
    LPCTSTR lpszProfile = GetHostProfileName();
    if (lpszProfile == nullptr)
        return;
    // Imported again so that the command is there to be found, whatever happened to the profile
    // since the site was enabled.
    g_CmdManager->ImportMenuResource(lpszProfile, IDR_CUSTOMIZE_MENU);
    CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(lpszProfile, ID_NEW_MENU);
    if (pCmdItem == nullptr)
        return;
    const CString sName = StripAmpersands(pCmdItem->m_sMenuText);
    CustomizeCategory* pCategory = CategoryFind(sName, true);
    if (pCategory == nullptr)
        return;
    const UINT nId = ID_NEW_MENU;
    // bForce is needed: the command is one of the site's own and carries a flag that
    // IsCommandCustomizable refuses.
    CategoryAddCommands(sName, &nId, 1, true);
    pCategory->m_nKind = CustomizeCategory::KIND_NEW_MENU;
    pCategory->m_dwFlags &= ~DWORD(0x1);
    // The command may have been skipped when it was added, so the index is tested before the node
    // is used.
    const int nIndex = pCategory->m_pRoot->FindNodeByCmd(ID_NEW_MENU);
    if (nIndex >= 0)
        pCategory->m_pRoot->ElementAt(nIndex)->ModifyFlags(0xC, 0);
}

void CExtCustomizeSite::RefreshCategoryNames()
{
    // Only the two categories whose names come from resources are renamed; others keep the name
    // they were given. For the new-menu category the node is filled again as well, while the nodes
    // under "All commands" are left as they are.
    for (CustomizeCategory* pCategory : m_listCategories)
    {
        if (pCategory->m_nKind == CustomizeCategory::KIND_ALL_COMMANDS)
            pCategory->m_pRoot->SetName(LoadSiteString(IDS_ALL_COMMANDS, "All commands"));
        else if (pCategory->m_nKind == CustomizeCategory::KIND_NEW_MENU)
        {
            LPCTSTR lpszProfile = GetHostProfileName();
            if (lpszProfile == nullptr)
                continue;
            g_CmdManager->ImportMenuResource(lpszProfile, IDR_CUSTOMIZE_MENU);
            CExtCmdItem* pCmdItem = g_CmdManager->FindCommand(lpszProfile, ID_NEW_MENU);
            if (pCmdItem == nullptr)
                continue;
            pCategory->m_pRoot->SetName(StripAmpersands(pCmdItem->m_sMenuText));
            const int nIndex = pCategory->m_pRoot->FindNodeByCmd(ID_NEW_MENU);
            if (nIndex >= 0)
                pCategory->m_pRoot->ElementAt(nIndex)->InitFromCmdItem(pCmdItem);
        }
    }
}

bool CExtCustomizeSite::CategoryRemove(LPCTSTR lpszName)
{
    CustomizeCategory* pCategory = CategoryFind(lpszName, false);
    if (pCategory == nullptr)
        return false;
    // The pointer leaves the list before the category is deleted, so the list holds no dead entry.
    m_listCategories.erase(std::find(m_listCategories.begin(), m_listCategories.end(), pCategory));
    delete pCategory;
    return true;
}

void CExtCustomizeSite::CategoryRemoveAll()
{
    for (CustomizeCategory* pCategory : m_listCategories)
        delete pCategory;
    m_listCategories.clear();
}

// ---- commands ------------------------------------------------------------------------------

bool CExtCustomizeSite::IsCommandAllowed(CExtCmdItem* pCmdItem)
{
    if (pCmdItem == nullptr)
        return false;
    const UINT nCmdID = pCmdItem->m_nCmdID;
    // The same ranges as in IsReservedCustomizeId, but without its test for 0 and negative ids.
    return !((nCmdID >= 0xE110 && nCmdID <= 0xE11F) || (nCmdID >= 0xE210 && nCmdID <= 0xE21F) ||
             (nCmdID >= 0xF000 && nCmdID <= 0xF1EF) || IsToolkitReservedCommandId(nCmdID));
}

bool CExtCustomizeSite::IsCommandCustomizable(CExtCmdItem* pCmdItem)
{
    // 0x100 is set by EnableCustomization on the new-menu command and 0x80 by UserBarCreate on the
    // command of a user bar, so neither can be customized like an ordinary command.
    if (pCmdItem == nullptr || (pCmdItem->m_dwStateFlags & (0x80 | 0x100 | 0x40)) != 0 || !IsCommandAllowed(pCmdItem))
        return false;
    return !IsSiteOwnCommand(pCmdItem->m_nCmdID);
}

CString CExtCustomizeSite::FormatKeyText(const CCmdKeyInfo& keyInfo)
{
    auto keyName = [](UINT nVirtKey) {
        // GetKeyNameText takes a scan code and not a virtual key, so the key is mapped first.
        UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
        switch (nVirtKey)
        {
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_DIVIDE:
            // Marks an extended key; after the shift by 16 it lands in bit 24, where
            // GetKeyNameText looks for it. Delete has scan code 0x53, which becomes 0x153 and then
            // 0x01530000. Without the bit the name would be that of the numeric pad key sharing
            // the code.
            nScan |= 0x100;
            break;
        default:
            break;
        }
        char szName[64] = {};
        // A key without a name is shown by its code, so that the text is never blank: 0x07 gives
        // "0x07".
        if (::GetKeyNameTextA(LONG(nScan << 16), szName, sizeof(szName) - 1) <= 0)
        {
            CString s;
            s.Format("0x%02X", nVirtKey);
            return s;
        }
        return CString(szName);
    };
    CString sText;
    // The modifiers appear in the fixed order Ctrl, Shift, Alt. Their names come from the keyboard
    // layout, so the text may differ between systems.
    if (keyInfo.IsCtrl())
        sText += keyName(VK_CONTROL) + "+";
    if (keyInfo.IsShift())
        sText += keyName(VK_SHIFT) + "+";
    if (keyInfo.IsAlt())
        sText += keyName(VK_MENU) + "+";
    // Without the virtual-key flag m_nKey is a character code and is shown as that character.
    if (keyInfo.IsVirtKey())
        sText += keyName(keyInfo.m_nKey);
    else
        sText += CString(char(keyInfo.m_nKey), 1);
    return sText;
}

void CExtCustomizeSite::UpdateAccelerators(bool bPost)
{
    // Does nothing unless the keyboard page was asked for in the options. Without a menu context
    // there are no key assignments to build a table from.
    if ((m_dwOptions & OPTION_PAGE_KEYBOARD) == 0 || (m_nState & STATE_ENABLED) == 0 || m_arrMenuContexts.empty())
        return;
    CWnd* pFrameWnd = GetCustomizeFrame();
    if (pFrameWnd == nullptr || pFrameWnd->GetSafeHwnd() == nullptr)
        return;
    // Posting returns at once and changes no table; the rebuilding is left to whoever handles the
    // message.
    if (bPost)
    {
        if (CWnd* pHost = GetHostWnd())
            ::PostMessageA(pHost->GetSafeHwnd(), g_nMsgSyncAccelTable, 0, 0);
        return;
    }
    CustomizeMenuContext* pContext = nullptr;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pFrameWnd))
    {
        // The frame's table is replaced; the framework keeps no document
        // templates with tables of their own.
        if (pFrame->m_hAccelTable != nullptr)
            ::DestroyAcceleratorTable(pFrame->m_hAccelTable);
        // Cleared right after the destruction, because the handle is dead and the calls below can
        // send messages. If no context is found, the frame stays without a table.
        pFrame->m_hAccelTable = nullptr;
        if (m_hWndMdiClient != nullptr)
        {
            if (auto* pMdiFrame = dynamic_cast<CMDIFrameWnd*>(pFrame))
            {
                // The active child's own table goes too; otherwise its keys would stay in force
                // beside those of the chosen context.
                if (CMDIChildWnd* pChild = pMdiFrame->MDIGetActive())
                {
                    if (pChild->m_hAccelTable != nullptr)
                        ::DestroyAcceleratorTable(pChild->m_hAccelTable);
                    pChild->m_hAccelTable = nullptr;
                }
            }
        }
        pContext = MenuContextFindForActiveView();
        if (pContext == nullptr)
            pContext = GetActiveMenuContext();
        if (pContext != nullptr)
        {
            // The table is first offered by message. A frame that answers 0 has not taken it, and
            // gets a handle in m_hAccelTable instead. That handle must be the frame's own, since
            // the next update destroys it.
            HACCEL hAccel = pContext->GetAccelTable(false);
            if (pFrame->SendMessage(g_nMsgAssignAccelTable, reinterpret_cast<WPARAM>(hAccel), 0) == 0)
                pFrame->m_hAccelTable = pContext->GetAccelTable(true);
        }
    }
    else
    {
        pContext = GetActiveMenuContext();
        // A host that is not a frame has no accelerator member, so the message is the only way to
        // hand the table over.
        if (pContext != nullptr)
            pFrameWnd->SendMessage(g_nMsgAssignAccelTable, reinterpret_cast<WPARAM>(pContext->GetAccelTable(false)), 0);
    }
    LPCTSTR lpszProfile = GetHostProfileName();
    CExtCmdProfile* pProfile = lpszProfile != nullptr ? g_CmdManager->FindProfile(lpszProfile) : nullptr;
    if (pProfile == nullptr)
        return;
    // All texts are cleared before the new ones are written, so a command that lost its last key
    // shows none. Commands from 0xF000 to 0xF1EF are left alone. This happens even if no context
    // was found.
    pProfile->ForEachCommand([](CExtCmdItem* pCmdItem) {
        if (pCmdItem != nullptr && !(pCmdItem->m_nCmdID >= 0xF000 && pCmdItem->m_nCmdID <= 0xF1EF))
            pCmdItem->m_sAccelText.Empty();
    });
    if (pContext == nullptr)
        return;
    for (const auto& entry : pContext->m_mapCmd2Keys.Entries())
    {
        CExtCmdItem* pCmdItem = pProfile->FindCommand(entry.first);
        if (pCmdItem == nullptr || entry.second->GetSize() == 0)
            continue;
        // A command may have several keys but shows only one. An index outside the list leaves the
        // text empty.
        const int nIndex = ChooseDisplayedKey(pCmdItem, *entry.second);
        if (nIndex < 0 || nIndex >= entry.second->GetSize())
            continue;
        pCmdItem->m_sAccelText = FormatKeyText(entry.second->GetAt(nIndex));
    }
}

void CExtCustomizeSite::RecalcFrameLayout()
{
    // Hosts that are not frames have no bar layout of their own, so nothing happens for them. The
    // floating bars are handled separately because they live in mini frames and not in the host.
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    pFrame->RecalcLayout();
    CExtControlBar::RecalcFloatingMiniFrames(pFrame);
}

// ---- resetting bars ---------------------------------------------------------------------

bool CExtCustomizeSite::BarResetQuery(CExtToolControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    // The loaded text is used as a format string, so a translation must keep exactly one %s for
    // the bar's title.
    const CString sFormat = LoadSiteString(IDS_RESET_TOOLBAR_QUERY, "Reset changes made to '%s' toolbar?");
    CString sBarName;
    pBar->GetWindowText(sBarName);
    CString sText;
    sText.Format(sFormat, sBarName.GetString());
    UINT nStyle = MB_YESNO;
    if (g_ResourceManager->IsLayoutRTL())
        nStyle |= MB_RTLREADING;
    // Only asks; BarReset does the work. Every answer but Yes counts as a refusal.
    return CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(pBar->GetSafeHwnd(), sText, nullptr, nStyle) ==
           IDYES;
}

bool CExtCustomizeSite::BarReset(CExtToolControlBar* pBar, bool bRecalc)
{
    if (!IsBarRegistered(pBar))
        return false;
    CExtCustomizeCmdTreeNode* pActive = nullptr;
    CExtCustomizeCmdTreeNode* pInitial = nullptr;
    bool bUserBar = false;
    // For the menu bar the two trees are those of its menu context, so the code below resets a
    // menu in the same way as a tool bar.
    if (!BarGetInfo(pBar, &pActive, &pInitial, nullptr, &bUserBar) || pActive == nullptr || pInitial == nullptr)
        return false;
    SetNodePopupState(-2);
    // The buttons point at nodes of the active tree, so they have to go before the nodes are
    // removed.
    pBar->RemoveAllButtons();
    // A user bar keeps its active tree and only has its buttons built anew; the initial tree is
    // not copied back for it. For other bars the copy leaves the initial tree untouched, so a bar
    // can be reset again.
    if (!bUserBar)
    {
        pActive->RemoveNodes();
        pActive->CopyChildrenFrom(nullptr, pInitial);
    }
    pBar->SetButtonsFromNode(pActive);
    if (pBar == m_pMenuBar)
        RebuildMenuBar(bRecalc);
    if (bRecalc && pBar->GetSafeHwnd() != nullptr)
    {
        // A bar in fixed mode skips the new layout and is only repainted.
        if (!pBar->m_bFixedMode)
        {
            if (CFrameWnd* pFrame = pBar->GetParentFrame())
            {
                pBar->SetWindowPos(nullptr, 0, 0, 0, 0, 0x227);
                pBar->RecalcButtonsLayout();
                pFrame->RecalcLayout();
            }
        }
        pBar->Invalidate();
        // Invalidate covers the client area only, so the border and gripper are painted by this
        // message.
        pBar->SendMessage(WM_NCPAINT);
        pBar->UpdateWindow();
    }
    return true;
}

// ---- user tool bars ---------------------------------------------------------------------

bool CExtCustomizeSite::CanCreateUserBar(UINT nCmdID)
{
    // A frame qualifies only if its top dock bar is a CExtDockOuterBar, since the new bar is
    // docked there. UserBarCreate repeats the frame and profile tests but not the one on the id.
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr ||
        dynamic_cast<CExtDockOuterBar*>(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)) == nullptr)
        return false;
    if (GetHostProfileName() == nullptr)
        return false;
    return nCmdID == 0 || CExtCmdManager::IsCommandId(nCmdID);
}

CExtToolControlBar* CExtCustomizeSite::UserBarCreate(LPCTSTR lpszName, UINT nCmdID, bool bHidden,
                                                     CExtToolControlBar* pBar)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr ||
        dynamic_cast<CExtDockOuterBar*>(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)) == nullptr)
        return nullptr;
    LPCTSTR lpszProfile = GetHostProfileName();

    if (lpszProfile == nullptr)
        return nullptr;
    // An id that cannot be allocated may already exist in the profile; that command is then reused
    // and its texts are overwritten below.
    CExtCmdItem* pCmdItem = g_CmdManager->AllocCommand(lpszProfile, nCmdID);
    if (pCmdItem == nullptr)
        pCmdItem = g_CmdManager->FindCommand(lpszProfile, nCmdID);
    if (pCmdItem == nullptr)
        return nullptr;
    // Id 0 asks the profile for a free id: the bar and its command take the
    // id the profile gave.
    nCmdID = pCmdItem->m_nCmdID;
    const CString sName(lpszName != nullptr ? lpszName : "");
    // 0x80 keeps the command out of IsCommandCustomizable, so a user bar's command is not offered
    // as an ordinary one.
    pCmdItem->m_dwStateFlags |= 0x10 | 0x80;
    pCmdItem->m_dwStateFlags &= ~DWORD(0x1);
    // The command keeps the name as typed, ampersands included; only the window title further down
    // is stripped.
    pCmdItem->m_sMenuText = sName;
    pCmdItem->m_sToolbarText = sName;
    pCmdItem->m_sTipTool = sName;
    pCmdItem->m_sTipStatus = sName;
    // Only a bar this call allocates is deleted when its window fails.
    std::unique_ptr<CExtToolControlBar> pOwned;
    if (pBar == nullptr)
    {
        pOwned.reset(new CExtToolControlBar);
        pBar = pOwned.get();
    }
    if (!pBar->CreateBar(sName, pFrame, nCmdID, kUserBarStyle))
        return nullptr;
    pOwned.release();
    // Must be set only after the window exists and pOwned has let go: from here the bar deletes
    // itself when its window is destroyed, and two owners would delete it twice. This applies to a
    // bar passed in by the caller as well.
    pBar->m_bAutoDelete = TRUE;
    // Docking has to be enabled on the bar before DockControlBar can place it.
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(pBar);
    pFrame->RecalcLayout();
    pBar->SetWindowText(StripAmpersands(sName));
    RegisterBar(pBar);
    m_mapUserBarCommands.emplace_back(nCmdID, pBar);
    m_listUserBars.push_back(pBar);
    // The record exists only after RegisterBar, so the user-bar mark and the name are added here.
    // BarReset, UserBarRename and UserBarDelete all go by that mark.
    if (CustomizeBarInfo* pInfo = FindBarInfo(pBar))
    {
        pInfo->m_dwFlags |= 0x1;
        pInfo->m_sName = sName;
    }
    if (pBar->GetChevron() == nullptr)
        pBar->InsertButton(-1, pBar->CreateContentExpandButton(), false);
    if (bHidden)
        pFrame->ShowControlBar(pBar, FALSE, FALSE);
    else
    {
        pFrame->ShowControlBar(pBar, TRUE, TRUE);
        pFrame->RecalcLayout();
        pBar->ShowWindow(SW_SHOWNA);
    }
    // With the customize form open the bar also joins the form's list, and the form is told at
    // once so that it shows the new bar.
    if (GetCustomizeFormHwnd() != nullptr)
    {
        m_listFormBars.push_back(pBar);
        ::SendMessageA(m_hWndCustomizeForm, g_nMsgSyncContent, 0, 0);
    }
    ScanChildrenForFlag(pFrame);
    return pBar;
}

void CExtCustomizeSite::UserBarRename(CExtToolControlBar* pBar, LPCTSTR lpszName)
{
    // Bars without the user mark cannot be renamed, and nothing is changed before the command has
    // been found too, so the bar and its command keep the same name.
    CustomizeBarInfo* pInfo = FindBarInfo(pBar);
    if (pInfo == nullptr || (pInfo->m_dwFlags & 0x1) == 0 || lpszName == nullptr)
        return;
    CExtCmdItem* pCmdItem = FindHostCommand(static_cast<UINT>(pBar->GetDlgCtrlID()));
    if (pCmdItem == nullptr)
        return;
    pInfo->m_sName = lpszName;
    pBar->SetWindowText(StripAmpersands(lpszName));
    pCmdItem->m_sMenuText = lpszName;
    pCmdItem->m_sToolbarText = lpszName;
    pCmdItem->m_sTipTool = lpszName;
    pCmdItem->m_sTipStatus = lpszName;
    if (CFrameWnd* pFrame = pBar->GetParentFrame())
    {
        pFrame->RecalcLayout();
        // A floating bar's parent frame is its mini frame, whose caption shows the name and has to
        // be repainted.
        if (pBar->IsFloating())
            pFrame->SendMessage(WM_NCPAINT);
    }
    SyncCustomizeForm();
}

void CExtCustomizeSite::UserBarDelete(CExtToolControlBar* pBar, bool bKeepWindow)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(GetHostWnd());
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pBar == nullptr)
        return;
    CustomizeBarInfo* pInfo = FindBarInfo(pBar);
    if (pInfo == nullptr || (pInfo->m_dwFlags & 0x1) == 0)
        return;
    // Tracking and popups are ended first, while the buttons and nodes they may refer to still
    // exist.
    CExtToolControlBar::CancelAllBarsTracking();
    HideNodePopup();
    pBar->RemoveAllButtons();
    DropTargetRevoke(pBar);
    // Read while the window is still there; the id is needed further down to remove the command.
    const UINT nCmdID = static_cast<UINT>(pBar->GetDlgCtrlID());
    // Forget the bar before its window goes (an auto-deleting bar deletes
    // itself with it).
    m_mapBars.erase(std::find_if(
        m_mapBars.begin(), m_mapBars.end(),
        [pBar](const std::pair<CExtToolControlBar*, CustomizeBarInfo*>& entry) { return entry.first == pBar; }));
    // Erasing the map entry dropped only the pointer, so the record is still valid here. Its nodes
    // are taken out of both roots before the record is deleted, or the roots would keep nodes of a
    // bar that no longer exists.
    if (pInfo->m_pNodeInitial != nullptr)
    {
        const int nIndex = m_pRootInitial->GetNodeIndex(pInfo->m_pNodeInitial);
        if (nIndex >= 0)
            m_pRootInitial->RemoveNodes(nIndex, 1);
    }
    if (pInfo->m_pNodeActive != nullptr)
    {
        const int nIndex = m_pRootActive->GetNodeIndex(pInfo->m_pNodeActive);
        if (nIndex >= 0)
            m_pRootActive->RemoveNodes(nIndex, 1);
    }
    delete pInfo;
    m_mapUserBarCommands.erase(
        std::remove_if(m_mapUserBarCommands.begin(), m_mapUserBarCommands.end(),
                       [pBar](const std::pair<UINT, CExtToolControlBar*>& entry) { return entry.second == pBar; }),
        m_mapUserBarCommands.end());
    m_listUserBars.erase(std::remove(m_listUserBars.begin(), m_listUserBars.end(), pBar), m_listUserBars.end());
    m_listFormBars.erase(std::remove(m_listFormBars.begin(), m_listFormBars.end(), pBar), m_listFormBars.end());
    // Clears the last pointer to the bar kept as a single member, so that GetActiveBar cannot
    // return a deleted bar.
    if (m_pActiveBar == pBar)
        m_pActiveBar = nullptr;
    if (LPCTSTR lpszProfile = GetHostProfileName())
        g_CmdManager->RemoveCommand(lpszProfile, nCmdID);
    if (!bKeepWindow)
    {
        // The bar is taken out of its dock bar and the frame's list, and its dock pointers are
        // cleared, before the window is destroyed; the frame would otherwise lay out a bar that is
        // gone. After DestroyWindow pBar may be dead, so the code below uses only the frame and
        // the form.
        if (pBar->m_pDockBar != nullptr)
            pBar->m_pDockBar->RemoveControlBar(pBar);
        POSITION pos = pFrame->m_listControlBars.Find(pBar);
        if (pos != nullptr)
            pFrame->m_listControlBars.RemoveAt(pos);
        pBar->m_pDockBar = nullptr;
        pBar->m_pDockSite = nullptr;
        pBar->DestroyWindow();
    }
    pFrame->RecalcLayout();
    SyncCustomizeForm();
}

void CExtCustomizeSite::UserBarDeleteAll()
{
    // Works on a copy, because UserBarDelete erases from m_listUserBars while the loop runs. Bars
    // without the customize flag 0x2 are not in the copy and stay.
    std::vector<CExtToolControlBar*> arrUserBars;
    BarEnum(nullptr, &arrUserBars);
    for (CExtToolControlBar* pBar : arrUserBars)
        UserBarDelete(pBar, false);
}

bool CExtCustomizeSite::SyncCustomizeForm()
{
    // False means there was no form to tell, which is normal outside customize mode. The message
    // is sent, so the form is up to date on return.
    if (!IsCustomizeMode() || GetCustomizeFormHwnd() == nullptr)
        return false;
    ::SendMessageA(m_hWndCustomizeForm, g_nMsgSyncContent, 0, 0);
    return true;
}

// ---- field hooks -------------------------------------------------------------------------

CSize CExtCustomizeSite::OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    CRect rcList;
    list.GetWindowRect(&rcList);
    HWND hWndParent = ::GetParent(list.GetSafeHwnd());
    if (hWndParent == nullptr || pNode == nullptr)
        return rcList.Size();
    // A width of -2 means as wide as the button, -1 means as wide as the widest item, and a
    // positive value is taken as it is. With no button, -2 turns into -1.
    int nWidth = pNode->GetDropDownWidth();
    if (nWidth == -2)
        nWidth = pButton != nullptr ? pButton->GetRect().Width() : -1;
    const int nHeightLimit = pNode->GetDropDownHeight();
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromWindow(hWndParent, MONITOR_DEFAULTTONEAREST), &mi);
    // The limit is the work area of the monitor the parent is on. Inside a popup menu 4 pixels are
    // taken off each side, so 1920 becomes 1912.
    CRect rcAvail(mi.rcWork);
    if (CExtPopupMenuWnd* pMenu = dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hWndParent)))
    {
        (void)pMenu;
        rcAvail.DeflateRect(4, 4);
    }
    int nHeight = 0;
    int nWidest = 0;
    const int nCount = list.GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        // The parent is asked for each item's size, as for an owner-drawn list. The structure
        // starts at zero, so an unanswered message adds nothing.
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
        mis.itemID = static_cast<UINT>(i);
        mis.itemData = list.GetItemData(i);
        ::SendMessageA(hWndParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        // Rows are counted whole: with a limit of 250 and rows of 16, fifteen make 240 and the
        // sixteenth would make 256, so the height stays 240. A limit of 0 or less means none. Rows
        // beyond the limit still count for the width.
        if (nHeightLimit <= 0 || nHeight + int(mis.itemHeight) <= nHeightLimit)
            nHeight += static_cast<int>(mis.itemHeight);
        nWidest = std::max(nWidest, static_cast<int>(mis.itemWidth));
    }
    if (nWidth == -1)
    {
        // Room for a scroll bar is added to the widest item, so that the bar does not cover the
        // text when the rows do not all fit.
        nWidth = nWidest + ::GetSystemMetrics(SM_CXVSCROLL);
        nWidth = std::min(nWidth, rcAvail.Width());
    }
    else if (nWidth > 0)
        nWidth = std::min(nWidth, rcAvail.Width());
    // At least 10 each way, so that an empty list still has a visible window.
    return CSize(std::max(nWidth, 10), std::max(nHeight, 10));
}

bool CExtCustomizeSite::OnTextFieldSetText(CExtBarButton* /*pButton*/, CExtCustomizeCmdTreeNode* /*pNode*/,
                                           CString& sFieldText, LPCTSTR lpszNewText)
{
    sFieldText = lpszNewText != nullptr ? lpszNewText : "";
    // True means that a menu was being tracked and was told to close. The message is posted, so
    // the menu is not taken down while the field inside it is still in this call.
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        if (CExtPopupMenuWnd* pTop = CExtPopupMenuWnd::GetTrackingMenu())
        {
            ::PostMessageA(pTop->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
            return true;
        }
    }
    return false;
}

void CExtCustomizeSite::GetFieldWidthLimits(CExtBarButton*, CExtCustomizeCmdTreeNode*, int& nMin, int& nMax)
{
    // The minimum follows the system's scroll thumb width, so it grows with the user's metrics and
    // is not a fixed number of pixels.
    nMin = 2 * ::GetSystemMetrics(SM_CXHTHUMB);
    nMax = 32767;
}

void CExtCustomizeSite::OnColorItemGenerateIcon(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* /*pNode*/,
                                                COLORREF clr, CExtCmdIcon& icon)
{
    // A null or different button is accepted and gets icon kind 0.
    auto* pColorButton = dynamic_cast<CExtBarColorButton*>(pButton);
    CExtBarColorButton::BuildColorIcon(pColorButton != nullptr ? pColorButton->GetIconKind() : 0, clr, icon);
}

bool CExtCustomizeSite::OnColorItemChangedFinally(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, bool bFinal,
                                                  COLORREF clr, LPARAM /*lParam*/)
{
    // Intermediate colours are accepted without being stored; only the final choice reaches
    // OnColorItemValueSet, whose answer is then passed on.
    if (!bFinal)
        return true;
    return OnColorItemValueSet(pButton, pNode, clr, true);
}

// ---- list, undo/redo and colour-text hooks ------------------------------------------------

bool CExtCustomizeSite::OnPopupListBoxSelEndOK(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    // Acts only when no button is given and the list is on screen; a call with a button returns at
    // once.
    if (pButton != nullptr || list.GetSafeHwnd() == nullptr || !list.IsWindowVisible())
        return false;
    const int nSel = list.GetCurSel();
    // GetCurSel gives a negative value when nothing is selected, and GetText must not be called
    // with it.
    if (nSel < 0)
        return false;
    CString sText;
    list.GetText(nSel, sText);
    CString sFieldText;
    // The text goes into a local string, so what lasts of this call is the closing of a tracked
    // menu. The result is false on every path, whether or not an item was chosen.
    OnTextFieldSetText(nullptr, pNode, sFieldText, sText);
    return false;
}
