// The Customize dialog's Commands page.
#include "toolkit/toolbar/customize/customize_page_commands.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"

IMPLEMENT_DYNCREATE(CExtCustomizePageCommands, CExtResPP)

BEGIN_MESSAGE_MAP(CExtCustomizePageCommands, CExtResPP)
    ON_REGISTERED_MESSAGE(CExtCustomizeSite::g_nMsgSyncContent, &CExtCustomizePageCommands::OnSyncContent)
    ON_LBN_SELCHANGE(IDC_EXT_CUSTOMIZE_CATEGORIES, &CExtCustomizePageCommands::OnCategorySelChange)
    ON_LBN_SELCHANGE(IDC_EXT_CUSTOMIZE_COMMANDS, &CExtCustomizePageCommands::OnCommandSelChange)
END_MESSAGE_MAP()

CString CustomizeCommandDescription(const CExtCmdItem* pCmdItem)
{
    // Null stands for a command that was not found and yields an empty text, so callers need no
    // check of their own.
    return pCmdItem != nullptr ? pCmdItem->m_sTipStatus : CString();
}

void SendToCustomizePageChildren(CWnd& wnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (wnd.GetSafeHwnd() == nullptr)
        return;
    // Reaches direct children only, one after another and synchronously. The next sibling is read
    // from h after the send, so a handler must not destroy its own window.
    for (HWND h = ::GetWindow(wnd.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        ::SendMessage(h, nMessage, wParam, lParam);
}

CExtCustomizePageCommands::CExtCustomizePageCommands()
    : CExtResPP(IDD_EXT_CUSTOMIZE_PAGE_COMMANDS, IDS_EXT_CUSTOMIZE_PAGE_COMMANDS), m_pCategoryRoot(nullptr)
{}

CExtCustomizeSite* CExtCustomizePageCommands::GetCustomizeSite() const
{
    return m_hWnd != nullptr ? CExtCustomizeSite::FindSiteForWindow(m_hWnd) : nullptr;
}

void CExtCustomizePageCommands::DoDataExchange(CDataExchange* pDX)
{
    CExtResPP::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_CATEGORIES, m_listCategories);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_COMMANDS, m_listCommands);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_DESCRIPTION, m_wndDescription);
}

BOOL CExtCustomizePageCommands::OnSetActive()
{
    CExtResPP::OnSetActive();
    // Refills the lists each time the page is activated, through the same handler that the sheet's
    // broadcast reaches.
    SendMessage(CExtCustomizeSite::g_nMsgSyncContent, 0, 0);
    return TRUE;
}

LRESULT CExtCustomizePageCommands::OnSyncContent(WPARAM wParam, LPARAM lParam)
{
    // The lines carry raw node pointers, so lists and m_pCategoryRoot are cleared before the site
    // is asked again; none of them outlives a refill.
    m_listCategories.ResetContent();
    m_listCommands.ResetContent();
    m_pCategoryRoot = nullptr;
    // The profile is looked up only until one is found, then kept for the page's lifetime unless
    // the name is emptied.
    if (m_sProfileName.IsEmpty())
    {
        LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
        if (lpszProfile != nullptr)
            m_sProfileName = lpszProfile;
    }
    CExtCustomizeSite* pSite = GetCustomizeSite();
    // The enumeration calls back into OnCustomizeCategoryEnum, which adds the lines. Without a
    // site the lists stay empty.
    if (pSite != nullptr)
        pSite->CategoryEnum(this);
    if (m_listCategories.GetCount() > 0)
    {
        m_listCategories.SetCurSel(0);
        // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to fill the command
        // list.
        OnCategorySelChange();
    }
    else
        m_wndDescription.SetWindowText("");
    SendToCustomizePageChildren(*this, CExtCustomizeSite::g_nMsgSyncContent, wParam, lParam);
    return 1;
}

bool CExtCustomizePageCommands::OnCustomizeCategoryEnum(int nIndex, CExtCustomizeCmdTreeNode* pRoot, bool, bool bFlag1)
{
    if (!bFlag1 || pRoot == nullptr)
        return true;
    // A category skipped before this one leaves its index past the end.
    const int nAt = nIndex >= 0 && nIndex <= m_listCategories.GetCount() ? nIndex : -1;
    // An index of -1 appends. If category 0 was skipped, category 1 arrives while the list is
    // empty; 1 is greater than the count 0, so it is appended instead of being refused.
    // InsertString also keeps the given order, as it does not sort.
    const int nLine = m_listCategories.InsertString(nAt, pRoot->GetName());
    // A negative result is a list box error, and there is no line to attach the node to.
    if (nLine >= 0)
        m_listCategories.SetItemDataPtr(nLine, pRoot);
    return true;
}

// With no selection the index is negative, so the root becomes null and ShowCategory receives
// null. The description is cleared because it belonged to a command of the previous category.
void CExtCustomizePageCommands::OnCategorySelChange()
{
    m_wndDescription.SetWindowText("");
    const int nSel = m_listCategories.GetCurSel();
    m_pCategoryRoot =
        nSel >= 0 ? static_cast<CExtCustomizeCmdTreeNode*>(m_listCategories.GetItemDataPtr(nSel)) : nullptr;
    m_listCommands.ShowCategory(m_pCategoryRoot);
}

void CExtCustomizePageCommands::OnCommandSelChange()
{
    // The line's own node: lines the list refused leave no gap in it.
    CExtCustomizeCmdTreeNode* pNode = m_listCommands.GetNodeAt(m_listCommands.GetCurSel());
    // Stays null when no node is selected or no profile is known, which leaves the description
    // blank.
    CExtCmdItem* pCmdItem = nullptr;
    if (pNode != nullptr && !m_sProfileName.IsEmpty())
        pCmdItem = g_CmdManager->FindCommand(m_sProfileName, pNode->GetCmdID(false));
    m_wndDescription.SetWindowText(CustomizeCommandDescription(pCmdItem));
}
