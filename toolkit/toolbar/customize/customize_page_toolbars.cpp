/*
 * Lists the site's bars with their menus, and creates, renames, deletes and resets toolbars,
 * asking for names in a small dialog. Activating the page fits the buttons to the site's options
 * and sends the sync message, whose handler refills the menu combo and the bar list. Whenever the
 * selected line changes, OnBarSelChange works out the selected bar and its kind and enables the
 * buttons; the button handlers then act on that bar. Changes to bars go through the site, while
 * the page keeps the list lines in step and has to call OnBarSelChange after selecting a line in
 * code.
 */
#include "toolkit/toolbar/customize/customize_page_toolbars.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

namespace {

// Sends the message on to every child window of the window.
void SendToToolbarsPageChildren(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Walks the direct children only; windows nested deeper get the message if their parent passes
    // it on.
    for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
        ::SendMessage(hWndChild, message, wParam, lParam);
}

// Runs the name dialog with the toolkit's resources selected.
INT_PTR RunToolbarNameDialog(CExtCustomizeDlgToolbarName& dlg)
{
    // The helper has to live until DoModal returns, because the dialog loads its template and
    // strings while it runs.
    CExtLocalResourceHelper local;
    return dlg.DoModal();
}

} // namespace

// ---- CExtCustomizePageToolbars -----------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtCustomizePageToolbars, CExtResPP)

BEGIN_MESSAGE_MAP(CExtCustomizePageToolbars, CExtResPP)
    ON_REGISTERED_MESSAGE(CExtCustomizeSite::g_nMsgSyncContent, &CExtCustomizePageToolbars::OnSyncContent)
    ON_LBN_SELCHANGE(IDC_EXT_CUSTOMIZE_BAR_LIST, &CExtCustomizePageToolbars::OnBarSelChange)
    ON_CBN_SELENDOK(IDC_EXT_CUSTOMIZE_MENU_COMBO, &CExtCustomizePageToolbars::OnMenuSelEndOk)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_BAR_CREATE, &CExtCustomizePageToolbars::OnCreateBar)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_BAR_RENAME, &CExtCustomizePageToolbars::OnRenameBar)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_BAR_DELETE, &CExtCustomizePageToolbars::OnDeleteBar)
    ON_BN_CLICKED(IDC_EXT_CUSTOMIZE_BAR_RESET, &CExtCustomizePageToolbars::OnResetBar)
END_MESSAGE_MAP()

CExtCustomizePageToolbars::CExtCustomizePageToolbars()
    : CExtResPP(IDD_EXT_CUSTOMIZE_PAGE_TOOLBARS), m_bUserBar(false), m_pSelectedBar(nullptr)
{
    m_strCaption = CExtCustomizeForm::LoadFormString(IDS_EXT_CUSTOMIZE_PAGE_TOOLBARS, "Toolbars");
    // The title points into m_strCaption's buffer, so that string must not change later without
    // setting the pointer again. The sheet uses the pointer only because the flag below is set.
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
}

CExtCustomizePageToolbars::~CExtCustomizePageToolbars() = default;

CExtCustomizeSite* CExtCustomizePageToolbars::GetSite() const
{
    return CExtCustomizeSite::FindSiteForWindow(m_hWnd);
}

// Before the first exchange the members have no window. OnSyncContent and OnBarSelChange test for
// this, since they can be reached before the controls are attached.
void CExtCustomizePageToolbars::DoDataExchange(CDataExchange* pDX)
{
    CExtResPP::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_RESET, m_btnReset);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_RENAME, m_btnRename);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_CREATE, m_btnCreate);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_MENU_COMBO, m_comboMenu);
    DDX_Control(pDX, IDC_EXT_CUSTOMIZE_BAR_LIST, m_listBars);
}

// Hides the buttons the site's options do not allow and then refills the page. Without a site the
// options count as 0, so all four buttons are hidden.
BOOL CExtCustomizePageToolbars::OnSetActive()
{
    CExtResPP::OnSetActive();
    CExtCustomizeSite* pSite = GetSite();
    const DWORD dwOptions = pSite != nullptr ? pSite->GetCustomizeOptions() : 0;
    if ((dwOptions & CExtCustomizeSite::OPTION_USER_BARS) == 0)
    {
        // Only Reset is left, in Create's place.
        m_btnRename.ShowWindow(SW_HIDE);
        m_btnDelete.ShowWindow(SW_HIDE);
        m_btnCreate.ShowWindow(SW_HIDE);
        CRect rcCreate;
        // A hidden button still has its rectangle. It comes in screen coordinates, but a child
        // window is moved in its parent's, hence the conversion. Create itself stays put, so
        // repeating this on the next activation gives the same place.
        m_btnCreate.GetWindowRect(&rcCreate);
        ScreenToClient(&rcCreate);
        m_btnReset.MoveWindow(&rcCreate, TRUE);
    }
    if ((dwOptions & CExtCustomizeSite::OPTION_PAGE_COMMANDS) == 0)
        m_btnReset.ShowWindow(SW_HIDE);
    SendMessage(CExtCustomizeSite::g_nMsgSyncContent, 0, 0);
    return TRUE;
}

// Refills the menu combo and the bar list from the site. The chosen menu is kept if it still
// exists, while the bar selection goes back to the first line.
LRESULT CExtCustomizePageToolbars::OnSyncContent(WPARAM wParam, LPARAM lParam)
{
    if (m_listBars.GetSafeHwnd() == nullptr || m_comboMenu.GetSafeHwnd() == nullptr)
        return 1;
    CExtCustomizeSite* pSite = GetSite();
    // The menu is remembered by name, as its index may shift when the site's contexts change. With
    // "Main" and "Doc" listed and "Doc" chosen, it is found again at 0 once "Main" is gone.
    CString sRemembered;
    bool bRemembered = false;
    if (m_comboMenu.GetCount() > 0)
    {
        const int nSel = m_comboMenu.GetCurSel();
        if (nSel >= 0)
        {
            m_comboMenu.GetLBText(nSel, sRemembered);
            bRemembered = true;
        }
    }
    m_comboMenu.ResetContent();
    m_listBars.ResetContent();

    const int nContexts = pSite != nullptr ? pSite->MenuContextGetCount() : 0;
    if (nContexts > 0)
    {
        for (int i = 0; i < nContexts; ++i)
            m_comboMenu.AddString(pSite->MenuContextGetAt(i)->m_sName);
        int nSel = bRemembered ? m_comboMenu.FindStringExact(-1, sRemembered) : CB_ERR;
        if (nSel < 0)
        {
            // Fallback when the remembered name is missing: the site's current context, or the
            // first line if that is not in the list either.
            nSel = 0;
            CExtCustomizeSite::CustomizeMenuContext* pCurrent = pSite->MenuContextGetCurrent();
            for (int i = 0; i < nContexts; ++i)
            {
                if (pSite->MenuContextGetAt(i) == pCurrent)
                    nSel = i;
            }
        }
        m_comboMenu.SetCurSel(nSel);
    }
    // With fewer than two menus there is nothing to choose. OnMenuSelEndOk also reads this
    // visibility and ignores a hidden combo.
    const int nShow = nContexts >= 2 ? SW_SHOW : SW_HIDE;
    m_comboMenu.ShowWindow(nShow);
    if (CWnd* pLabel = GetDlgItem(IDC_EXT_CUSTOMIZE_MENU_LABEL))
        pLabel->ShowWindow(nShow);

    if (pSite != nullptr)
    {
        // A copy: a bar may change the site's list while it is offered.
        const std::vector<CExtControlBar*> arrBars = pSite->GetFormBars();
        // Each bar adds its own line, so a bar type can decide how, or whether, it is listed.
        for (CExtControlBar* pBar : arrBars)
            pBar->AddToCustomizeBarList(&m_listBars);
    }
    if (m_listBars.GetCount() > 0)
        m_listBars.SetCurSel(0);
    SendToToolbarsPageChildren(m_hWnd, CExtCustomizeSite::g_nMsgSyncContent, wParam, lParam);
    // Selecting a line in code sends no LBN_SELCHANGE, so the selected bar and the buttons are
    // updated by hand. This is also needed for an empty list, to drop the old bar pointer.
    OnBarSelChange();
    return 1;
}

// Sets the selected bar, its name and its kind together, or leaves all three cleared. They are
// cleared first, so a line that fails one of the tests below cannot leave an earlier bar behind.
void CExtCustomizePageToolbars::OnBarSelChange()
{
    m_pSelectedBar = nullptr;
    m_sBarName.Empty();
    m_bUserBar = false;
    CExtCustomizeSite* pSite = GetSite();
    const int nSel = m_listBars.GetSafeHwnd() != nullptr ? m_listBars.GetCurSel() : -1;
    if (pSite != nullptr && nSel >= 0 && nSel < m_listBars.GetCount())
    {
        auto* pBar = dynamic_cast<CExtToolControlBar*>(m_listBars.GetBarAt(nSel));
        // A line counts only if it stands for a tool bar the site has registered and can describe.
        // With other kinds of bars nothing is selected and only Create stays enabled.
        if (pBar != nullptr && pSite->IsBarRegistered(pBar))
        {
            CString sName;
            bool bUserBar = false;
            if (pSite->BarGetInfo(pBar, nullptr, nullptr, &sName, &bUserBar))
            {
                m_pSelectedBar = pBar;
                m_sBarName = sName;
                m_bUserBar = bUserBar;
            }
        }
    }
    if (m_btnCreate.GetSafeHwnd() == nullptr)
        return;
    m_btnCreate.EnableWindow(TRUE);
    // User bars can be renamed and deleted, the others can only be reset; the two sets of buttons
    // are never enabled together.
    const bool bUserBar = m_pSelectedBar != nullptr && m_bUserBar;
    m_btnRename.EnableWindow(bUserBar);
    m_btnDelete.EnableWindow(bUserBar);
    m_btnReset.EnableWindow(m_pSelectedBar != nullptr && !m_bUserBar);
}

void CExtCustomizePageToolbars::OnMenuSelEndOk()
{
    CExtCustomizeSite* pSite = GetSite();
    // Tests the combo's own style, not IsWindowVisible, which would also depend on the parent
    // windows being shown.
    if (pSite == nullptr || (m_comboMenu.GetStyle() & WS_VISIBLE) == 0)
        return;
    const int nContexts = pSite->MenuContextGetCount();
    const int nSel = m_comboMenu.GetCurSel();
    if (nContexts == 0 || nSel < 0 || nSel >= nContexts)
        return;
    // The combo was filled in the order of the site's contexts, so the line index is used as the
    // context index; a combo that sorted its lines would pick the wrong one.
    CExtCustomizeSite::CustomizeMenuContext* pContext = pSite->MenuContextGetAt(nSel);
    // Setting the current context again is avoided when it has not changed.
    if (pContext != pSite->MenuContextGetCurrent())
        pSite->MenuContextSetCurrent(pContext);
}

void CExtCustomizePageToolbars::OnCreateBar()
{
    CExtCustomizeSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    CExtCustomizeDlgToolbarName dlg(IDD_EXT_CUSTOMIZE_NEW_BAR, this);
    if (RunToolbarNameDialog(dlg) != IDOK)
        return;
    CExtToolControlBar* pBar = pSite->UserBarCreate(dlg.m_sName, 0, false, nullptr);
    if (pBar == nullptr || m_listBars.GetSafeHwnd() == nullptr)
        return;
    pBar->AddToCustomizeBarList(&m_listBars);
    // The new line's check state is set before the line is selected. The selection below relies on
    // the bar having added itself at the end of the list.
    m_listBars.ApplyAllChecks();
    const int nCount = m_listBars.GetCount();
    if (nCount > 0)
        m_listBars.SetCurSel(nCount - 1);
    OnBarSelChange();
}

void CExtCustomizePageToolbars::OnRenameBar()
{
    CExtCustomizeSite* pSite = GetSite();
    // Kept in a local, because a sync that arrives while the dialog is open resets m_pSelectedBar.
    CExtToolControlBar* pBar = m_pSelectedBar;
    if (pSite == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
    // A bar's command carries the same id as the bar's window, so the control id finds it in the
    // profile. Without such a command the bar cannot be renamed here.
    CExtCmdItem* pCmdItem = lpszProfile != nullptr
                                ? g_CmdManager->FindCommand(lpszProfile, static_cast<UINT>(pBar->GetDlgCtrlID()))
                                : nullptr;
    if (pCmdItem == nullptr)
        return;
    CExtCustomizeDlgToolbarName dlg(IDD_EXT_CUSTOMIZE_RENAME_BAR, this);
    // The menu text is offered as it stands, with any '&' mnemonic; the window text serves when it
    // is empty.
    dlg.m_sName = pCmdItem->m_sMenuText;
    if (dlg.m_sName.IsEmpty())
        pBar->GetWindowText(dlg.m_sName);
    if (RunToolbarNameDialog(dlg) != IDOK || m_listBars.GetSafeHwnd() == nullptr)
        return;
    const int nSel = m_listBars.GetCurSel();
    if (nSel >= 0)
    {
        CString sLine = dlg.m_sName;
        // The list shows the name without mnemonics: "&Tools" is listed as "Tools", while
        // UserBarRename below gets the name as typed.
        sLine.Remove('&');
        m_listBars.SetRedraw(FALSE);
        // A list box has no call to change a line's text, so the line is deleted and inserted
        // again at the same index, with redraw off to avoid flicker.
        m_listBars.DeleteString(nSel);
        const int nIndex = m_listBars.InsertString(nSel, sLine);
        if (nIndex >= 0)
        {
            // The cast to CExtControlBar comes before the conversion to an integer, so that the
            // stored address is that of the base type the list works with. Inserting made a new
            // item, which has to be given its bar again.
            m_listBars.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(static_cast<CExtControlBar*>(pBar)));
            m_listBars.SetCurSel(nIndex);
        }
        m_listBars.SetRedraw(TRUE);
        m_listBars.Invalidate();
    }
    pSite->UserBarRename(pBar, dlg.m_sName);
    // The line is looked up by bar and not by the old index, as the list may have changed during
    // the rename.
    const int nLine = m_listBars.FindBar(pBar);
    if (nLine >= 0)
        m_listBars.SetCurSel(nLine);
    OnBarSelChange();
    // Sent last, as the line inserted again is a new item whose check must be brought back in step
    // with its bar.
    m_listBars.SendMessage(CExtCustomizeToolbarsListBox::kMsgSyncChecks, 0, 0);
}

// Asks with the bar's window text, then removes the line and the bar. A refusal, or a list that is
// gone by the time of the answer, leaves everything as it was.
void CExtCustomizePageToolbars::OnDeleteBar()
{
    CExtCustomizeSite* pSite = GetSite();
    CExtToolControlBar* pBar = m_pSelectedBar;
    if (pSite == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    const CString sFormat = CExtCustomizeForm::LoadFormString(IDS_EXT_CUSTOMIZE_DELETE_BAR_QUERY,
                                                              "Are you sure you want to delete the '%s' toolbar?");
    CString sBarText;
    pBar->GetWindowText(sBarText);
    CString sText;
    // The text, including a translated one, must keep exactly one %s, as one string argument is
    // passed.
    sText.Format(sFormat, sBarText.GetString());
    const int nAnswer = CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(
        m_hWnd, sText, nullptr, CExtCustomizeForm::FormMessageStyle(MB_YESNO));
    if (nAnswer != IDYES || m_listBars.GetSafeHwnd() == nullptr)
        return;
    // The line goes before the bar does, so the list never holds a pointer to a deleted bar. It is
    // found by bar, since the selection may have moved while the question was open.
    const int nLine = m_listBars.FindBar(pBar);
    if (nLine >= 0)
        m_listBars.DeleteString(nLine);
    pSite->UserBarDelete(pBar, false);
    // The pointer must not outlive the bar; OnBarSelChange then selects anew from the first
    // remaining line, if there is one.
    m_pSelectedBar = nullptr;
    if (m_listBars.GetCount() > 0)
        m_listBars.SetCurSel(0);
    OnBarSelChange();
}

void CExtCustomizePageToolbars::OnResetBar()
{
    CExtCustomizeSite* pSite = GetSite();
    if (pSite == nullptr || m_pSelectedBar == nullptr)
        return;
    // The site asks the question itself; a negative answer leaves the bar untouched.
    if (pSite->BarResetQuery(m_pSelectedBar))
        pSite->BarReset(m_pSelectedBar, true);
}

// ---- CExtCustomizeDlgToolbarName ---------------------------------------------------------

CExtCustomizeDlgToolbarName::CExtCustomizeDlgToolbarName(UINT nIDTemplate, CWnd* pParentWnd)
    : CExtResDlg(nIDTemplate, pParentWnd)
{}

// Carries the name into the edit when the dialog opens. OnOK reads the edit itself and does not
// exchange data again.
void CExtCustomizeDlgToolbarName::DoDataExchange(CDataExchange* pDX)
{
    CExtResDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXT_CUSTOMIZE_BAR_NAME, m_sName);
}

BOOL CExtCustomizeDlgToolbarName::OnInitDialog()
{
    // The base set-up exchanges m_sName into the edit.
    CExtResDlg::OnInitDialog();
    return TRUE;
}

// Accepts a name only if something is left after trimming spaces at both ends: "  My bar " is
// returned as "My bar", while "   " is refused and the dialog stays open.
void CExtCustomizeDlgToolbarName::OnOK()
{
    CString sName;
    GetDlgItemText(IDC_EXT_CUSTOMIZE_BAR_NAME, sName);
    sName.Trim(' ');
    m_sName = sName;
    if (!m_sName.IsEmpty())
    {
        // Ends the dialog directly instead of through the base OnOK, whose data exchange would put
        // the untrimmed text back into m_sName.
        EndDialog(IDOK);
        return;
    }
    const CString sText = CExtCustomizeForm::LoadFormString(IDS_EXT_CUSTOMIZE_BLANK_BAR_NAME,
                                                            "Toolbar name can not be blank. Type a name.");
    CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(m_hWnd, sText, nullptr,
                                                               CExtCustomizeForm::FormMessageStyle(MB_OK));
    // Returns the focus to the edit so that a name can be typed at once.
    if (CWnd* pEdit = GetDlgItem(IDC_EXT_CUSTOMIZE_BAR_NAME))
        GotoDlgCtrl(pEdit);
}
