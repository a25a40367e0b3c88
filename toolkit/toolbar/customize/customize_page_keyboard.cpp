// The Customize dialog's Keyboard page.
#include "toolkit/toolbar/customize/customize_page_keyboard.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"
#include "toolkit/toolbar/toolbar_ids.h"

#include <utility>

// Choices made in code reach the page by direct call: setting a combo's or list's selection sends
// no notification, so OnSyncContent and the handlers call the next handler in the chain
// themselves. The chain runs from context to category to command and ends in UpdateButtons.
IMPLEMENT_DYNCREATE(CExtCustomizePageKeyboard, CExtResPP)

BEGIN_MESSAGE_MAP(CExtCustomizePageKeyboard, CExtResPP)
    ON_REGISTERED_MESSAGE(CExtCustomizeSite::g_nMsgSyncContent, &CExtCustomizePageKeyboard::OnSyncContent)
    ON_CBN_SELENDOK(IDC_EXT_CUSTOMIZE_CATEGORY, &CExtCustomizePageKeyboard::OnCategorySelEndOk)
    ON_CBN_SELENDOK(IDC_EXT_CUSTOMIZE_CONTEXT, &CExtCustomizePageKeyboard::OnContextSelEndOk)
    ON_LBN_SELCHANGE(IDC_EXT_CUSTOMIZE_KEYS, &CExtCustomizePageKeyboard::OnKeySelChange)
    ON_LBN_SELCHANGE(IDC_EXT_CUSTOMIZE_COMMANDS, &CExtCustomizePageKeyboard::OnCommandSelChange)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_ASSIGN, &CExtCustomizePageKeyboard::OnAssign)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_REMOVE, &CExtCustomizePageKeyboard::OnRemove)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_RESET_ALL, &CExtCustomizePageKeyboard::OnResetAll)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// A packed value of 0 stands for "no key"; a default-constructed key info is used as that value
// throughout the page.
bool IsEmptyPageKey(const CExtCustomizeSite::CCmdKeyInfo& key)
{
    return key.GetPacked() == 0;
}

// Calls EnableWindow only when the state really changes, so UpdateButtons can run on each
// keystroke without needless repaints or focus moves. A button without a window is skipped.
void EnableKeyboardPageButton(CWnd& wnd, bool bEnable)
{
    if (wnd.GetSafeHwnd() != nullptr && (wnd.IsWindowEnabled() != FALSE) != bEnable)
        wnd.EnableWindow(bEnable ? TRUE : FALSE);
}

} // namespace

void CExtCustomizePageKeyboard::CInternalHotKeyWnd::OnAccelChanged()
{
    // The base handles the change first, so that UpdateButtons reads the new combination from the
    // field. A parent that is not this page leaves the cast null and nothing more happens.
    CExtEditHotKeyBase::OnAccelChanged();
    auto* pPage = dynamic_cast<CExtCustomizePageKeyboard*>(GetParent());
    if (pPage != nullptr)
        pPage->UpdateButtons();
}

CExtCustomizePageKeyboard::CExtCustomizePageKeyboard()
    : CExtResPP(IDD_EXT_CUSTOMIZE_PAGE_KEYBOARD, IDS_EXT_CUSTOMIZE_PAGE_KEYBOARD), m_pCategoryRoot(nullptr),
      m_pContext(nullptr), m_nCmdID(0)
{
    // The list only serves to choose a command here; nothing can be dragged out of it onto the
    // bars.
    m_listCommands.m_bDragEnabled = false;
}

CExtCustomizeSite* CExtCustomizePageKeyboard::GetCustomizeSite() const
{
    // The site is looked up on each call and not kept, so callers must test the result each time.
    // Before the window exists there is nothing to look up.
    return m_hWnd != nullptr ? CExtCustomizeSite::FindSiteForWindow(m_hWnd) : nullptr;
}

// Attaches the members to the template's controls. Until the first exchange has run they have no
// window, so the handlers that fill them depend on it.
void CExtCustomizePageKeyboard::DoDataExchange(CDataExchange* pDX)
{
    CExtResPP::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_USED_BY, m_wndUsedBy);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_DESCRIPTION, m_wndDescription);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_CONTEXT_LABEL, m_wndContextLabel);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_COMMANDS, m_listCommands);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_KEYS, m_listKeys);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_HOT_KEY, m_wndHotKey);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_CONTEXT, m_comboContext);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_CATEGORY, m_comboCategory);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_RESET_ALL, m_btnResetAll);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_ASSIGN, m_btnAssign);
}

BOOL CExtCustomizePageKeyboard::OnInitDialog()
{
    // This call has to come first: it runs DoDataExchange, which attaches the member controls
    // before the remaining children are taken over below.
    const BOOL bResult = CExtResPP::OnInitDialog();
    // The labels without a member become the toolkit's labels too.
    SubclassChildControls(m_hWnd);
    return bResult;
}

BOOL CExtCustomizePageKeyboard::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr)
        return FALSE;
    PaintCustomizeBackground(*this, *pDC);
    // TRUE tells Windows the background is done; otherwise the default erase could paint over the
    // themed one.
    return TRUE;
}

BOOL CExtCustomizePageKeyboard::OnSetActive()
{
    CExtResPP::OnSetActive();
    // Activation goes through the same message as a sync sent from outside, so both rebuild the
    // page alike. SendMessage returns once the content is filled.
    SendMessage(CExtCustomizeSite::g_nMsgSyncContent, 0, 0);
    return TRUE;
}

// The handlers call this before they act on a new choice or change the key map. Without a site it
// does nothing.
void CExtCustomizePageKeyboard::CloseNodePopups()
{
    CExtCustomizeSite* pSite = GetCustomizeSite();
    if (pSite != nullptr)
        pSite->SetNodePopupState(-2);
}

// Rebuilds the whole page from the site. The old pointers and the command id are dropped before
// anything is filled, because the handlers called on the way read them.
LRESULT CExtCustomizePageKeyboard::OnSyncContent(WPARAM wParam, LPARAM lParam)
{
    m_comboCategory.ResetContent();
    m_comboContext.ResetContent();
    m_listCommands.ResetContent();
    m_listKeys.ResetContent();
    m_wndHotKey.ClearAccel();
    m_btnAssign.EnableWindow(FALSE);
    m_pCategoryRoot = nullptr;
    m_pContext = nullptr;
    m_nCmdID = 0;
    m_arrKeys.RemoveAll();
    // The profile name is looked up until one is found and then kept; while it is empty no command
    // can be resolved and the keys stay blank.
    if (m_sProfileName.IsEmpty())
    {
        LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
        if (lpszProfile != nullptr)
            m_sProfileName = lpszProfile;
    }
    CExtCustomizeSite* pSite = GetCustomizeSite();
    // The site calls back OnCustomizeCategoryEnum for its categories, and that fills the category
    // box whose count is tested next.
    if (pSite != nullptr)
        pSite->CategoryEnum(this);
    if (m_comboCategory.GetCount() > 0)
    {
        m_comboCategory.SetCurSel(0);
        // At this point m_pContext is still null, so this pass shows a description but no keys.
        // With contexts present, OnContextSelEndOk below runs the same chain again and fills the
        // keys.
        OnCategorySelEndOk();
    }
    const int nContexts = pSite != nullptr ? pSite->MenuContextGetCount() : 0;
    // Without a context m_pContext stays null, so no command id is set and Assign, Remove and
    // Reset All remain off.
    if (nContexts == 0)
    {
        m_comboContext.ShowWindow(SW_HIDE);
        m_wndContextLabel.ShowWindow(SW_HIDE);
        UpdateButtons();
    }
    else
    {
        CExtCustomizeSite::CustomizeMenuContext* pCurrent = pSite->MenuContextGetCurrent();
        // If the current context is not in the site's list, -1 leaves the box without a selection.
        // OnContextSelEndOk then finds no context and the key buttons stay off.
        int nCurrent = -1;
        for (int i = 0; i < nContexts; ++i)
        {
            CExtCustomizeSite::CustomizeMenuContext* pContext = pSite->MenuContextGetAt(i);
            m_comboContext.AddString(pContext->m_sName);
            if (pContext == pCurrent)
                nCurrent = i;
        }
        m_comboContext.SetCurSel(nCurrent);
        OnContextSelEndOk();
        // A single context leaves nothing to choose, so its box is hidden, but it has been
        // selected above and the keys shown are its own.
        const int nShow = nContexts == 1 ? SW_HIDE : SW_SHOW;
        m_comboContext.ShowWindow(nShow);
        m_wndContextLabel.ShowWindow(nShow);
    }
    // The test is for a clear bit: when the site sets the option, or there is no site, the field's
    // default modifiers are left as they are.
    if (pSite != nullptr && (pSite->GetCustomizeOptions() & CExtCustomizeSite::OPTION_KEYBOARD_DEFAULT_MODIFIERS) == 0)
        m_wndHotKey.SetDefaultModifiers(FCONTROL);
    // The children get the message last, when the page's own lists are already filled.
    SendToCustomizePageChildren(*this, CExtCustomizeSite::g_nMsgSyncContent, wParam, lParam);
    return 1;
}

// Callback of CategoryEnum. It returns true for a skipped category as well as for an added one.
bool CExtCustomizePageKeyboard::OnCustomizeCategoryEnum(int, CExtCustomizeCmdTreeNode* pRoot, bool bFlag0, bool)
{
    if (!bFlag0 || pRoot == nullptr)
        return true;
    // Inserting at the end, instead of adding, keeps the site's order even if the box has a sort
    // style.
    const int nLine = m_comboCategory.InsertString(m_comboCategory.GetCount(), pRoot->GetName());
    // The item data ties the line to its tree node, and OnCategorySelEndOk reads it back. The page
    // only borrows the node; it never frees it.
    if (nLine >= 0)
        m_comboCategory.SetItemDataPtr(nLine, pRoot);
    return true;
}

// Turns the chosen line into its node, refills the command list from it and then refreshes
// everything that depends on the chosen command. No selection passes a null root to the list.
void CExtCustomizePageKeyboard::OnCategorySelEndOk()
{
    CloseNodePopups();
    m_wndDescription.SetWindowText("");
    const int nSel = m_comboCategory.GetCurSel();
    m_pCategoryRoot =
        nSel >= 0 ? static_cast<CExtCustomizeCmdTreeNode*>(m_comboCategory.GetItemDataPtr(nSel)) : nullptr;
    m_listCommands.ShowCategory(m_pCategoryRoot);
    OnCommandSelChange();
}

// Resolves the context by the text of the chosen line, not by its index; an empty name gives no
// context. The category step then runs again, because the keys shown belong to a pair of command
// and context.
void CExtCustomizePageKeyboard::OnContextSelEndOk()
{
    CloseNodePopups();
    m_pContext = nullptr;
    m_nCmdID = 0;
    m_arrKeys.RemoveAll();
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const int nSel = m_comboContext.GetCurSel();
    if (pSite != nullptr && m_comboContext.GetCount() > 0 && nSel >= 0)
    {
        CString sName;
        m_comboContext.GetLBText(nSel, sName);
        if (!sName.IsEmpty())
            m_pContext = pSite->MenuContextFind(sName);
    }
    OnCategorySelEndOk();
}

// Goes from the chosen line to its node, to the command id, to the command item and finally to its
// keys in the context. m_nCmdID becomes non-zero only when both the command and a context are
// found, which is what OnAssign and OnRemove rely on.
void CExtCustomizePageKeyboard::OnCommandSelChange()
{
    m_listKeys.ResetContent();
    m_nCmdID = 0;
    m_arrKeys.RemoveAll();
    // The line's own node: lines the list refused leave no gap in it.
    CExtCustomizeCmdTreeNode* pNode = m_listCommands.GetNodeAt(m_listCommands.GetCurSel());
    CExtCmdItem* pCmdItem = nullptr;
    if (pNode != nullptr && !m_sProfileName.IsEmpty())
        pCmdItem = g_CmdManager->FindCommand(m_sProfileName, pNode->GetCmdID(false));
    if (pCmdItem == nullptr)
        m_wndDescription.SetWindowText("");
    else
    {
        m_wndDescription.SetWindowText(CustomizeCommandDescription(pCmdItem));
        if (m_pContext != nullptr)
        {
            m_nCmdID = pNode->GetCmdID(false);
            // KeyGetSet fills m_arrKeys, which from here on mirrors the lines of m_listKeys.
            // OnAssign and OnRemove must change both together with the context.
            if (m_pContext->KeyGetSet(m_nCmdID, m_arrKeys) && m_arrKeys.GetSize() > 0)
            {
                CExtCustomizeSite* pSite = GetCustomizeSite();
                m_listKeys.SetRedraw(FALSE);
                for (int i = 0; i < static_cast<int>(m_arrKeys.GetSize()); ++i)
                {
                    const CExtCustomizeSite::CCmdKeyInfo& key = m_arrKeys[i];
                    // The packed key travels as item data, so OnRemove can rebuild the key from
                    // the line itself without parsing its text.
                    const int nLine =
                        m_listKeys.InsertString(i, pSite != nullptr ? pSite->FormatKeyText(key) : CString());
                    if (nLine >= 0)
                        m_listKeys.SetItemData(nLine, key.GetPacked());
                }
                m_listKeys.SetRedraw(TRUE);
                // Nothing was painted while redraw was off, so the list has to be repainted
                // explicitly.
                m_listKeys.Invalidate();
                // The field is emptied only for a command that has keys. With a command that has
                // none, a combination already typed stays and can be assigned to it.
                m_wndHotKey.ClearAccel();
            }
        }
    }
    UpdateButtons();
}

void CExtCustomizePageKeyboard::OnKeySelChange()
{
    UpdateButtons();
}

// Brings the "used by" text and the buttons in line with the key field, the chosen command and the
// key list. It is the last step of the handlers that change any of these.
void CExtCustomizePageKeyboard::UpdateButtons()
{
    if (m_hWnd == nullptr)
        return;
    CExtCustomizeSite::CCmdKeyInfo key;
    if (m_wndHotKey.GetSafeHwnd() != nullptr && m_wndHotKey.HasKey())
        key = CExtCustomizeSite::CCmdKeyInfo(m_wndHotKey.GetAccelRef());
    // m_keyPending holds the combination last looked up, so the search runs only when the field's
    // key differs from it. Code that needs a fresh lookup resets m_keyPending first.
    if (key.GetPacked() != m_keyPending.GetPacked())
    {
        m_keyPending = key;
        CString sUsedBy;
        if (!IsEmptyPageKey(key) && m_pContext != nullptr && !m_sProfileName.IsEmpty())
        {
            // A command id of 0 means that no command in this context uses the key; the text then
            // stays empty.
            const UINT nUser = m_pContext->KeyGetCommand(key);
            CExtCmdItem* pUser = nUser != 0 ? g_CmdManager->FindCommand(m_sProfileName, nUser) : nullptr;
            if (pUser != nullptr)
            {
                // A command with the display text "Save" and the description "Saves the file"
                // gives "Save" with "(Saves the file)" on the line below.
                sUsedBy = pUser->GetDisplayText();
                const CString sDescription = CustomizeCommandDescription(pUser);
                if (!sDescription.IsEmpty())
                    sUsedBy += "\r\n(" + sDescription + ")";
            }
        }
        m_wndUsedBy.SetWindowText(sUsedBy);
    }
    // The buttons that come on do so first: a button that goes off while it
    // holds the focus (Assign, once its key is assigned) hands the focus to
    // the next enabled tab stop (CWnd::EnableWindow), such as Remove for the
    // key just assigned.
    const std::pair<CButton*, bool> states[] = {
        {&m_btnAssign, !IsEmptyPageKey(m_keyPending) && m_nCmdID != 0},
        {&m_btnRemove, m_listKeys.GetCount() > 0 && m_listKeys.GetCurSel() >= 0},
        {&m_btnResetAll, m_pContext != nullptr},
    };
    for (const bool bOn : {true, false})
        for (const auto& [pButton, bEnable] : states)
            if (bEnable == bOn)
                EnableKeyboardPageButton(*pButton, bEnable);
}

void CExtCustomizePageKeyboard::OnAssign()
{
    if (m_pContext == nullptr || m_nCmdID == 0 || !m_wndHotKey.HasKey())
        return;
    CloseNodePopups();
    const CExtCustomizeSite::CCmdKeyInfo key(m_wndHotKey.GetAccelRef());
    // A key the command already has is not added twice; the field keeps the combination.
    if (m_arrKeys.Find(key) >= 0)
        return;
    m_arrKeys.Add(key);
    // The context's map and the page's copy are changed side by side, so the keys need not be read
    // again.
    m_pContext->KeyAssign(m_nCmdID, key, -1);
    CExtCustomizeSite* pSite = GetCustomizeSite();
    const int nLine =
        m_listKeys.InsertString(m_listKeys.GetCount(), pSite != nullptr ? pSite->FormatKeyText(key) : CString());
    if (nLine >= 0)
    {
        m_listKeys.SetItemData(nLine, key.GetPacked());
        // Selecting the new line is what lets UpdateButtons turn Remove on for it.
        m_listKeys.SetCurSel(nLine);
    }
    // The text is cleared by hand because UpdateButtons leaves it alone when the key equals
    // m_keyPending, as it will once the field is empty.
    m_keyPending = CExtCustomizeSite::CCmdKeyInfo();
    m_wndUsedBy.SetWindowText("");
    m_wndHotKey.ClearAccel();
    UpdateButtons();
}

void CExtCustomizePageKeyboard::OnRemove()
{
    if (m_pContext == nullptr || m_nCmdID == 0 || m_listKeys.GetCount() == 0)
        return;
    CloseNodePopups();
    const int nSel = m_listKeys.GetCurSel();
    if (nSel < 0)
        return;
    // The key comes from the line's item data, so it stays right whatever text the site formats
    // for it.
    const auto key = CExtCustomizeSite::CCmdKeyInfo::FromPacked(static_cast<DWORD>(m_listKeys.GetItemData(nSel)));
    m_pContext->KeyRemove(key);
    // An empty pending key forces a new lookup if the field still holds a combination. If it holds
    // the key just removed, UpdateButtons now finds it unused and the text stays blank.
    m_keyPending = CExtCustomizeSite::CCmdKeyInfo();
    m_wndUsedBy.SetWindowText("");
    const int nKey = m_arrKeys.Find(key);
    if (nKey >= 0)
        m_arrKeys.RemoveAt(nKey);
    m_listKeys.DeleteString(static_cast<UINT>(nSel));
    // Runs after the line is gone, since Remove depends on the list's count and selection.
    UpdateButtons();
}

void CExtCustomizePageKeyboard::OnResetAll()
{
    if (m_pContext == nullptr)
        return;
    CloseNodePopups();
    const CString sText = CExtCustomizeForm::LoadFormString(IDS_EXT_RESET_KEYS_QUERY,
                                                            "Are you sure you want to reset the key assignments?");
    if (CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(
            m_hWnd, sText, nullptr, CExtCustomizeForm::FormMessageStyle(MB_YESNO)) != IDYES)
        return;
    // The reset covers the whole context, not just the chosen command; the next call reads the
    // chosen command's keys again from the restored map.
    m_pContext->KeyResetAll();
    OnCommandSelChange();
}
