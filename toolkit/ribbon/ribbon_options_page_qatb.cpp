/*
 * Runs the options page on which the user edits a ribbon's quick access tool bar. On
 * initialisation the page clones the bar's button collection into a private working copy; adding,
 * removing, moving and resetting change that copy and the list that shows it, while the bar itself
 * stays as it is until OnApply. OnApply compares the copy with the bar's default buttons and, when
 * they differ, hides the defaults and inserts the copy's commands as user buttons. List lines and
 * the copy's children point at the same nodes, so an edit has to keep both in step. The page also
 * opens a keyboard shortcut sheet in its own message loop.
 */
#include "toolkit/ribbon/ribbon_options_page_qatb.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/ribbon/ribbon_options_qatb_ids.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/toolbar_ids.h"

#include <vector>

namespace {

// The ribbon's root child of the given node class, nullptr when none.
CExtCustomizeCmdTreeNode* FindRootChildOfKind(CExtRibbonBar& bar, CRuntimeClass* pClass)
{
    // Searches the root's direct children, not the whole tree. IsKindOf also accepts derived
    // classes, so the first child of the class or of one derived from it is returned.
    CExtRibbonNode* pRoot = bar.GetInstalledRoot();
    if (pRoot == nullptr)
        return nullptr;
    for (int i = 0; i < pRoot->GetNodeCount(); ++i)
    {
        CExtCustomizeCmdTreeNode* pNode = pRoot->ElementAt(i);
        if (pNode != nullptr && pNode->IsKindOf(pClass))
            return pNode;
    }
    return nullptr;
}

// Falls back to the given text both when the resource cannot be loaded and when it loads as an
// empty string, so a missing translation does not leave a blank caption or entry.
CString LoadQatbPageString(UINT nID, LPCTSTR lpszDefault)
{
    CString s;
    if (!g_ResourceManager->LoadString(s, nID) || s.IsEmpty())
        s = lpszDefault;
    return s;
}

// A null node counts as not added by the user. IsWorkingCopyChanged therefore treats a button
// without a node as a default one, and OnApply tests for null before it calls this.
bool IsUserAddedNode(const CExtCustomizeCmdTreeNode* pNode)
{
    return pNode != nullptr && (pNode->GetFlags() & CExtRibbonBar::kUserQatbNodeFlag) != 0;
}

// The bar's quick access buttons, copied (the bar's list changes while
// they are worked on).
std::vector<CExtBarButton*> QatbButtonsOf(const CExtRibbonBar& bar)
{
    // Null entries are left out, so a position in the result need not be the button's index on the
    // bar. OnApply asks IndexOfButton for the current index before it removes one. The buttons
    // themselves are not copied, only the pointers to them.
    std::vector<CExtBarButton*> arrButtons;
    for (int i = 0; i < bar.GetQatbButtonCount(); ++i)
        if (CExtBarButton* pButton = bar.GetQatbButton(i))
            arrButtons.push_back(pButton);
    return arrButtons;
}

// Enables the Options dialog again on every way out of the keyboard sheet.
class CDialogEnableGuard
{
public:
    explicit CDialogEnableGuard(HWND hWndDialog) : m_hWndDialog(hWndDialog) {}
    // The dialog can be destroyed while the sheet's loop runs, hence the IsWindow test. Enabling
    // comes before activation and focus, because a disabled window cannot take the keyboard focus.
    ~CDialogEnableGuard()
    {
        if (m_hWndDialog == nullptr || !::IsWindow(m_hWndDialog))
            return;
        ::EnableWindow(m_hWndDialog, TRUE);
        ::SetActiveWindow(m_hWndDialog);
        ::SetFocus(m_hWndDialog);
    }
    // A copy would enable the dialog a second time, when its own scope ends.
    CDialogEnableGuard(const CDialogEnableGuard&) = delete;
    CDialogEnableGuard& operator=(const CDialogEnableGuard&) = delete;

private:
    HWND m_hWndDialog;
};

// A message that asks the sheet to close, posted to it or to one of its
// children.
bool IsSheetCloseRequest(const MSG& msg, HWND hWndSheet)
{
    if (msg.hwnd != hWndSheet && !::IsChild(hWndSheet, msg.hwnd))
        return false;
    switch (msg.message)
    {
    case WM_COMMAND:
        // OK and Cancel count as close requests here only when the command is posted to the sheet
        // itself.
        return msg.hwnd == hWndSheet && (LOWORD(msg.wParam) == IDOK || LOWORD(msg.wParam) == IDCANCEL);
    case WM_CLOSE:
    case WM_DESTROY:
        return msg.hwnd == hWndSheet;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before the comparison: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE.
        return msg.hwnd == hWndSheet && (msg.wParam & 0xFFF0) == SC_CLOSE;
    default:
        return false;
    }
}

} // namespace

// Lets MFC create the page from its runtime class, which needs the default constructor below.
IMPLEMENT_DYNCREATE(CExtRibbonOptionsPageCustomizeQATB, CExtRibbonOptionsPage)

CExtRibbonOptionsPageCustomizeQATB::CExtRibbonOptionsPageCustomizeQATB() : CExtRibbonOptionsPage(kTemplateId)
{
    // Neither list drags commands onto the bars (the Options dialog is
    // modal); both show their selection also without the focus, since the
    // user works them through the buttons beside them.
    for (CSimpleCommandsListBox* pList : {&m_listSource, &m_listWorking})
    {
        pList->m_bDragEnabled = false;
        pList->m_bHighlightSelected = true;
    }
}

CExtRibbonOptionsPageCustomizeQATB::~CExtRibbonOptionsPageCustomizeQATB()
{
    // The page owns the working copy. OnApply gives the bar clones of its nodes, so deleting the
    // copy here takes nothing away from the bar.
    delete m_pWorking;
    m_pWorking = nullptr;
}

// DDX_Control attaches each member to its dialog control on the first exchange and leaves an
// already attached one alone. Until then the members have no window, which is why UpdateButtons
// and other methods test GetSafeHwnd first.
void CExtRibbonOptionsPageCustomizeQATB::DoDataExchange(CDataExchange* pDX)
{
    CExtRibbonOptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_SOURCE_LABEL, m_wndLabelSource);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_SOURCE_COMBO, m_comboSource);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_TARGET_LABEL, m_wndLabelTarget);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_TARGET_COMBO, m_comboTarget);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_RESET, m_btnReset);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_MODIFY, m_btnModify);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_UP, m_btnUp);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_DOWN, m_btnDown);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_BELOW, m_checkBelow);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_KEYBOARD_LABEL, m_wndLabelKeyboard);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_KEYBOARD, m_btnKeyboard);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_SOURCE_LIST, m_listSource);
    DDX_Control(pDX, IDC_EXT_RIBBON_QATB_WORKING_LIST, m_listWorking);
}

BOOL CExtRibbonOptionsPageCustomizeQATB::OnInitDialog()
{
    CExtRibbonOptionsPage::OnInitDialog();
    // The base call runs other code, so the window is checked again before its controls are
    // touched.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return FALSE;

    // The lists: the non-client scroll-bar template computes their
    // non-client area itself (no border), its strips lie under the themed
    // bars.
    for (CSimpleCommandsListBox* pList : {&m_listSource, &m_listWorking})
    {
        if (pList->GetSafeHwnd() == nullptr)
            continue;
        pList->m_rcNcMargins = RECT{0, 0, 0, 0};
        pList->m_clrNcFrame = RGB(0, 0, 0);
        // ModifyStyle takes the bits to remove first. Passing SWP_FRAMECHANGED makes it call
        // SetWindowPos, so that the non-client area is computed again without the border; without
        // it the old frame would stay until some later change.
        pList->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        pList->ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
    }

    // The left column keeps its left edge, the right one grows with the
    // page; the buttons between them stay in the middle.
    struct Anchor
    {
        UINT nID;
        int nLeft, nTop, nRight, nBottom;
    };
    static const Anchor kAnchors[] = {
        {IDC_EXT_RIBBON_QATB_SOURCE_COMBO, 0, 0, 50, 0},
        {IDC_EXT_RIBBON_QATB_SOURCE_LIST, 0, 0, 50, 100},
        {IDC_EXT_RIBBON_QATB_ADD, 50, 50, -1, -1},
        {IDC_EXT_RIBBON_QATB_REMOVE, 50, 50, -1, -1},
        {IDC_EXT_RIBBON_QATB_TARGET_LABEL, 50, 0, -1, -1},
        {IDC_EXT_RIBBON_QATB_TARGET_COMBO, 50, 0, 100, 0},
        {IDC_EXT_RIBBON_QATB_WORKING_LIST, 50, 0, 100, 100},
        {IDC_EXT_RIBBON_QATB_RESET, 50, 100, -1, -1},
        {IDC_EXT_RIBBON_QATB_MODIFY, 50, 100, -1, -1},
        {IDC_EXT_RIBBON_QATB_UP, 100, 50, -1, -1},
        {IDC_EXT_RIBBON_QATB_DOWN, 100, 50, -1, -1},
        {IDC_EXT_RIBBON_QATB_BELOW, 0, 100, -1, -1},
        {IDC_EXT_RIBBON_QATB_KEYBOARD_LABEL, 0, 100, -1, -1},
        {IDC_EXT_RIBBON_QATB_KEYBOARD, 0, 100, -1, -1},
    };
    for (const Anchor& anchor : kAnchors)
        AnchorControlById(anchor.nID, anchor.nLeft, anchor.nTop, anchor.nRight, anchor.nBottom);

    // The page's colours on everything that stands on its background.
    for (CExtLabel* pLabel :
         {static_cast<CExtLabel*>(&m_wndLabelSource), static_cast<CExtLabel*>(&m_wndLabelTarget), &m_wndLabelKeyboard})
    {
        pLabel->SetBkColor(m_clrBackground);
        pLabel->SetTextColor(true, m_clrText);
    }
    // All four states get the same text colour, so the check box text does not change under the
    // mouse or when disabled.
    m_checkBelow.SetBkColor(m_clrBackground);
    m_checkBelow.SetTextColorNormal(m_clrText);
    m_checkBelow.SetTextColorHover(m_clrText);
    m_checkBelow.SetTextColorPressed(m_clrText);
    m_checkBelow.SetTextColorDisabled(m_clrText);
    for (CExtButton* pButton : {&m_btnAdd, &m_btnRemove, &m_btnReset, &m_btnModify, &m_btnKeyboard})
        pButton->SetBkColor(m_clrBackground);

    // One tool bar only: no chooser for it; no modify command.
    m_wndLabelTarget.ShowWindow(SW_HIDE);
    // The hidden combo box still has its case in OnCommand, which does no more than refresh the
    // buttons.
    m_comboTarget.ShowWindow(SW_HIDE);
    m_btnModify.EnableWindow(FALSE);
    m_btnModify.ShowWindow(SW_HIDE);

    m_sCaption = LoadQatbPageString(IDS_EXT_RIBBON_QATB_PAGE_CAPTION, "Customize");
    return TRUE;
}

// Handles the page's own controls and returns TRUE for them. A notification code that is not
// wanted breaks out of the switch and goes to the base class, like the commands of other controls.
BOOL CExtRibbonOptionsPageCustomizeQATB::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    switch (nID)
    {
    case IDC_EXT_RIBBON_QATB_ADD:
    case IDC_EXT_RIBBON_QATB_REMOVE:
    case IDC_EXT_RIBBON_QATB_UP:
    case IDC_EXT_RIBBON_QATB_DOWN:
    case IDC_EXT_RIBBON_QATB_RESET:
    case IDC_EXT_RIBBON_QATB_KEYBOARD:
        // The six buttons share this test, so other button notifications such as focus changes do
        // not start an edit.
        if (nCode != BN_CLICKED)
            break;
        if (nID == IDC_EXT_RIBBON_QATB_ADD)
            OnAdd();
        else if (nID == IDC_EXT_RIBBON_QATB_REMOVE)
            OnRemove();
        else if (nID == IDC_EXT_RIBBON_QATB_UP)
            OnMoveUp();
        else if (nID == IDC_EXT_RIBBON_QATB_DOWN)
            OnMoveDown();
        else if (nID == IDC_EXT_RIBBON_QATB_RESET)
            OnReset();
        else
            OnCustomizeKeyboard();
        return TRUE;
    case IDC_EXT_RIBBON_QATB_SOURCE_COMBO:
        // Sent when the user accepts an entry, not for each one passed while the list is open.
        // SetCurSel does not send it, so OnInitPage calls OnSourceChanged itself.
        if (nCode != CBN_SELENDOK)
            break;
        OnSourceChanged();
        return TRUE;
    case IDC_EXT_RIBBON_QATB_TARGET_COMBO:
        if (nCode != CBN_SELENDOK)
            break;
        UpdateButtons();
        return TRUE;
    case IDC_EXT_RIBBON_QATB_SOURCE_LIST:
    case IDC_EXT_RIBBON_QATB_WORKING_LIST:
        if (nCode != LBN_SELCHANGE)
            break;
        UpdateButtons();
        return TRUE;
    default:
        break;
    }
    return CExtRibbonOptionsPage::OnCommand(wParam, lParam);
}

// ---- filling ---------------------------------------------------------------------------

bool CExtRibbonOptionsPageCustomizeQATB::OnInitPage()
{
    // Returns false when there is no bar, no window or no collection to clone. The order matters:
    // the profile names are set before the lists are filled, and the source combo box before
    // OnSourceChanged reads it.
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr || m_hWnd == nullptr)
        return false;
    // The lists show the commands of the bar's profile.
    if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(pBar->GetSafeHwnd()))
    {
        m_listSource.m_sProfileName = lpszProfile;
        m_listWorking.m_sProfileName = lpszProfile;
    }
    // The check box says "below", the bar answers "above", so the state is inverted. OnApply
    // compares the two the same way.
    m_checkBelow.SetCheck(pBar->IsQatbAboveRibbon() ? BST_UNCHECKED : BST_CHECKED);

    // The sources: every tab page, the file menu, all commands.
    m_comboSource.ResetContent();
    const CString sFormat = LoadQatbPageString(IDS_EXT_RIBBON_TAB_CATEGORY, "%s Tab");
    CExtCustomizeCmdTreeNode* pTabs = FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeTabPageCollection));
    const int nTabs = pTabs != nullptr ? pTabs->GetNodeCount() : 0;
    for (int i = 0; i < nTabs; ++i)
    {
        CExtCustomizeCmdTreeNode* pTab = pTabs->ElementAt(i);
        // A null tab still gets an entry, with empty text, so that combo box position i keeps
        // standing for tab i. OnSourceChanged relies on this.
        const CString sText = pTab != nullptr ? pTab->GetTextInToolbar(nullptr, true) : CString();
        CString sItem = sFormat;
        // The placeholder is replaced as plain text, so with the default format a tab named Home
        // gives "Home Tab". Percent signs in a tab's name are not read as format codes, as they
        // would be if the name were part of a format string.
        sItem.Replace("%s", sText);
        m_comboSource.InsertString(i, sItem);
    }
    if (CExtCustomizeCmdTreeNode* pFile = FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeFile)))
    {
        CExtCmdItem* pCmdItem = nullptr;
        // Without a profile or with an id that is not positive there is no command to look up; the
        // node is then asked for its text with a null command item.
        if (!m_listSource.m_sProfileName.IsEmpty() && static_cast<int>(pFile->GetCmdID(false)) > 0)
            pCmdItem = g_CmdManager->FindCommand(m_listSource.m_sProfileName, pFile->GetCmdID(false));
        const CString sText = pFile->GetTextInToolbar(pCmdItem, true);
        // A file node without text gets no entry. OnSourceChanged notices this from the number of
        // entries.
        if (!sText.IsEmpty())
            m_comboSource.AddString(sText);
    }
    m_comboSource.AddString(LoadQatbPageString(IDS_EXT_ALL_COMMANDS, "All commands"));
    m_comboSource.SetCurSel(0);
    // The working copy may not exist yet at this point. UpdateButtons copes with that by leaving
    // Add and Reset disabled, and it is called again below once the copy is listed.
    OnSourceChanged();

    // The working copy: the bar's collection without the hidden buttons.
    if (!CloneBarCollection(true, false))
        return false;
    ListWorkingCopy();
    m_listWorking.SetCurSel(m_listWorking.GetCount() > 0 ? 0 : -1);
    UpdateButtons();
    return true;
}

// Refills the source list from the combo box position. With 3 tabs and a file entry there are 5
// entries: 0 to 2 are tabs, 3 is the file menu and 4 is all commands. Without the file entry there
// are 4, and position 3 means all commands.
void CExtRibbonOptionsPageCustomizeQATB::OnSourceChanged()
{
    m_listSource.ResetContent();
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar != nullptr)
    {
        CExtCustomizeCmdTreeNode* pTabs = FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeTabPageCollection));
        CExtCustomizeCmdTreeNode* pFile = FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeFile));
        const int nTabs = pTabs != nullptr ? pTabs->GetNodeCount() : 0;
        const int nCount = m_comboSource.GetCount();
        const int nSel = m_comboSource.GetCurSel();
        // The last entry is tested first because its position depends on whether the file entry
        // exists. The next branch needs exactly two entries after the tabs, so it cannot take "all
        // commands" for the file menu.
        if (nSel >= 0 && nSel == nCount - 1)
        {
            // All commands: the file menu's, then every tab page's.
            if (pFile != nullptr)
                pFile->AddToCommandList(&m_listSource, -1, true, true);
            for (int i = 0; i < nTabs; ++i)
                if (CExtCustomizeCmdTreeNode* pTab = pTabs->ElementAt(i))
                    pTab->AddToCommandList(&m_listSource, -1, true, true);
        }
        else if (nSel == nTabs && nCount == nTabs + 2)
        {
            if (pFile != nullptr)
                pFile->AddToCommandList(&m_listSource, -1, true, true);
        }
        else if (nSel >= 0 && nSel < nTabs)
        {
            if (CExtCustomizeCmdTreeNode* pTab = pTabs->ElementAt(nSel))
                pTab->AddToCommandList(&m_listSource, -1, true, true);
        }
    }
    // Index -1 clears the selection of an empty list.
    m_listSource.SetCurSel(m_listSource.GetCount() > 0 ? 0 : -1);
    UpdateButtons();
}

// Replaces the working copy with a fresh clone of the bar's collection. OnInitPage drops hidden
// buttons and keeps the user's; OnReset does the opposite, which brings back hidden defaults. On
// failure it returns false and the previous copy and its lines stay as they were.
bool CExtRibbonOptionsPageCustomizeQATB::CloneBarCollection(bool bDropHidden, bool bDropUserAdded)
{
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr)
        return false;
    CExtCustomizeCmdTreeNode* pCollection =
        FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection));
    if (pCollection == nullptr)
        return false;
    CExtCustomizeCmdTreeNode* pClone = pCollection->CloneThroughArchive();
    // A clone of another class is deleted and reported as a failure. If the cloning itself gave
    // null, the cast gives null too and the delete does nothing.
    auto* pWorking = dynamic_cast<CExtRibbonNodeQuickAccessButtonsCollection*>(pClone);
    if (pWorking == nullptr)
    {
        delete pClone;
        return false;
    }
    // The copy's children follow the bar's collection one for one; each is
    // kept or dropped by the bar button that shows its original (a child
    // that has no button is not on the tool bar either).
    const std::vector<CExtBarButton*> arrButtons = QatbButtonsOf(*pBar);
    // Runs from the end because RemoveNodes shifts the later children down. Going backwards, the
    // indexes still to be visited keep matching those of the bar's collection, which is not
    // changed here.
    for (int i = pWorking->GetNodeCount() - 1; i >= 0; --i)
    {
        CExtCustomizeCmdTreeNode* pOriginal = i < pCollection->GetNodeCount() ? pCollection->ElementAt(i) : nullptr;
        bool bDrop = bDropUserAdded && IsUserAddedNode(pWorking->ElementAt(i));
        if (bDropHidden && !bDrop)
        {
            // Dropping is the default, so a child for which no button is found goes too. A button
            // matches when either of its two command nodes is the original, and its hidden style
            // then decides.
            bDrop = true;
            for (CExtBarButton* pButton : arrButtons)
                if (pOriginal != nullptr &&
                    (pButton->GetCmdNode(false) == pOriginal || pButton->GetCmdNode(true) == pOriginal))
                {
                    bDrop = (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0;
                    break;
                }
        }
        if (bDrop)
            pWorking->RemoveNodes(i, 1);
    }
    // The list is emptied before the old copy is deleted, since its lines refer to nodes of that
    // copy.
    m_listWorking.ResetContent();
    delete m_pWorking;
    m_pWorking = pWorking;
    return true;
}

// Lists the children in order, so lines and children run in the same sequence even where a child
// has no line. The callers set the selection and refresh the buttons afterwards.
void CExtRibbonOptionsPageCustomizeQATB::ListWorkingCopy()
{
    m_listWorking.ResetContent();
    if (m_pWorking == nullptr)
        return;
    for (int i = 0; i < m_pWorking->GetNodeCount(); ++i)
        m_pWorking->ElementAt(i)->AddToCommandList(&m_listWorking, -1, true, false);
}

// ---- editing the working copy ----------------------------------------------------------------

int CExtRibbonOptionsPageCustomizeQATB::WorkingIndexOfLine(int nLine) const
{
    // A node the list refused has no line, so lines and children are
    // matched by node, not by position.
    CExtCustomizeCmdTreeNode* pNode = m_listWorking.GetNodeAt(nLine);
    if (pNode == nullptr || m_pWorking == nullptr)
        return -1;
    return m_pWorking->GetNodeIndex(pNode);
}

CExtCustomizeCmdTreeNode* CExtRibbonOptionsPageCustomizeQATB::GetSelectedSourceNode() const
{
    if (m_listSource.GetSafeHwnd() == nullptr)
        return nullptr;
    return m_listSource.GetNodeAt(m_listSource.GetCurSel());
}

// Matches by command id, because the children are clones and their addresses differ from those of
// the source nodes. UpdateButtons and OnAdd share this test, so a command that may not be added
// twice also disables the Add button.
bool CExtRibbonOptionsPageCustomizeQATB::WorkingCopyHasCommand(UINT nCmdID) const
{
    if (m_pWorking == nullptr)
        return false;
    for (int i = 0; i < m_pWorking->GetNodeCount(); ++i)
        if (m_pWorking->ElementAt(i)->GetCmdID(false) == nCmdID)
            return true;
    return false;
}

void CExtRibbonOptionsPageCustomizeQATB::OnAdd()
{
    CExtRibbonBar* pBar = GetRibbonBar();
    CExtCustomizeCmdTreeNode* pSource = GetSelectedSourceNode();
    if (pBar == nullptr || m_pWorking == nullptr || pSource == nullptr)
        return;
    const int nSel = m_listWorking.GetCurSel();
    // The new entry goes after the selection, or to the end without one. Line and child index are
    // worked out separately: with children A, X, B, where X has no line, and B selected, the line
    // is 2 but the child index is 3.
    const int nLine = nSel >= 0 ? nSel + 1 : m_listWorking.GetCount();
    const int nSelIndex = nSel >= 0 ? WorkingIndexOfLine(nSel) : -1;
    const int nIndex = nSelIndex >= 0 ? nSelIndex + 1 : m_pWorking->GetNodeCount();
    if (pBar->IsQatbUniqueCommands() && WorkingCopyHasCommand(pSource->GetCmdID(false)))
        return;

    CExtCustomizeCmdTreeNode* pClone = pSource->CloneThroughArchive();
    auto* pNew = dynamic_cast<CExtRibbonNode*>(pClone);
    if (pNew == nullptr)
    {
        // When the clone is not a ribbon node, a plain ribbon node is built from the source's ids,
        // flags and menu icon instead. Size rules are set on ribbon nodes, so the copy needs one
        // here.
        pNew = new CExtRibbonNode(pSource->GetCmdID(false), pSource->GetCmdID(true), nullptr, pSource->GetFlags(),
                                  nullptr, nullptr, nullptr, 0, pSource->GetIconInMenu(nullptr, false), 100, -2, 250);
        delete pClone;
    }
    pNew->SetSizeRules({CExtRibbonBar::kUserQatbSizeRule});
    // The flag marks the entry as added by the user. CloneBarCollection uses it to drop such
    // entries on a reset.
    pNew->ModifyFlags(CExtRibbonBar::kUserQatbNodeFlag);
    m_pWorking->InsertNode(nullptr, pNew, nIndex);
    const int nNewLine = m_listWorking.InsertNodeLine(pNew, nLine);
    if (nNewLine < 0)
    {
        // A command the list cannot show does not enter the copy either.
        pNew->RemoveSelf(nullptr, false);
        return;
    }
    m_listWorking.SetCurSel(nNewLine);
    UpdateButtons();
}

void CExtRibbonOptionsPageCustomizeQATB::OnRemove()
{
    const int nLine = m_listWorking.GetCurSel();
    const int nCount = m_listWorking.GetCount();
    if (m_pWorking == nullptr || nLine < 0 || nLine >= nCount)
        return;
    // Looked up before the line is deleted, because the lookup goes through the node at that line.
    const int nIndex = WorkingIndexOfLine(nLine);
    m_listWorking.DeleteString(nLine);
    // The node array runs parallel to the lines and is shortened at the same index by hand.
    // Skipping this would shift the nodes of the later lines.
    m_listWorking.m_arrNodes.erase(m_listWorking.m_arrNodes.begin() + nLine);
    if (nIndex >= 0)
        m_pWorking->ElementAt(nIndex)->RemoveSelf(nullptr, false);
    const int nLeft = m_listWorking.GetCount();
    m_listWorking.SetCurSel(nLeft == 0 ? -1 : (nLine < nLeft ? nLine : nLeft - 1));
    UpdateButtons();
}

// Moves the selected entry by one line; the callers pass -1 or 1. The range is checked here as
// well, so a move past either end does nothing.
void CExtRibbonOptionsPageCustomizeQATB::MoveSelected(int nStep)
{
    const int nLine = m_listWorking.GetCurSel();
    const int nTarget = nLine + nStep;
    if (m_pWorking == nullptr || nLine < 0 || nTarget < 0 || nTarget >= m_listWorking.GetCount())
        return;
    const int nFrom = WorkingIndexOfLine(nLine);
    const int nTo = WorkingIndexOfLine(nTarget);
    if (nFrom < 0 || nTo < 0)
        return;
    // The child is copied to its new place and the original removed.
    CExtCustomizeCmdTreeNode* pOld = m_pWorking->ElementAt(nFrom);
    CExtCustomizeCmdTreeNode* pMoved = pOld->CloneThroughArchive();
    if (pMoved == nullptr)
        return;
    // Up inserts before the target, down after it. Moving A down in A, B, C inserts at 2 and gives
    // A, B, A', C, then B, A', C once the old node goes. The old node is removed through its
    // pointer because an insertion before it shifts its index.
    m_pWorking->InsertNode(nullptr, pMoved, nStep < 0 ? nTo : nTo + 1);
    m_listWorking.DeleteString(nLine);
    m_listWorking.m_arrNodes.erase(m_listWorking.m_arrNodes.begin() + nLine);
    pOld->RemoveSelf(nullptr, false);
    // The old line is already gone, so the target line is right in both directions: A, B, C
    // without A is B, C, and inserting at 1 gives B, A', C.
    const int nNewLine = m_listWorking.InsertNodeLine(pMoved, nTarget);
    m_listWorking.SetCurSel(nNewLine);
    UpdateButtons();
}

void CExtRibbonOptionsPageCustomizeQATB::OnMoveUp()
{
    MoveSelected(-1);
}

void CExtRibbonOptionsPageCustomizeQATB::OnMoveDown()
{
    MoveSelected(1);
}

// Resets the working copy alone; the bar changes when the page is applied. Nothing happens unless
// both texts load and the question hook is set.
void CExtRibbonOptionsPageCustomizeQATB::OnReset()
{
    CString sText, sCaption;
    if (!g_ResourceManager->LoadString(sText, IDS_EXT_RIBBON_QATB_RESET_QUERY) ||
        !g_ResourceManager->LoadString(sCaption, IDS_EXT_RIBBON_QATB_RESET_CAPTION) ||
        CExtRibbonBar::g_pfnQatbResetQuestion == nullptr)
        return;
    // The handle is kept because the page's window may be destroyed while the question is open. It
    // is tested before any member is used again.
    const HWND hWnd = m_hWnd;
    // The same question, through the same hook, as the bar's own Reset.
    if (CExtRibbonBar::g_pfnQatbResetQuestion(hWnd, sText, sCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES ||
        !::IsWindow(hWnd))
        return;
    if (!CloneBarCollection(false, true))
        return;
    ListWorkingCopy();
    m_listWorking.SetCurSel(m_listWorking.GetCount() > 0 ? 0 : -1);
    UpdateButtons();
}

// Compares command ids in order, so a changed sequence counts as a change. User buttons on the bar
// are skipped, but their clones in the copy are not. A bar that already has user buttons, or
// hidden defaults left out of the copy, therefore counts as changed from the start, and Reset is
// enabled.
bool CExtRibbonOptionsPageCustomizeQATB::IsWorkingCopyChanged()
{
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr || m_pWorking == nullptr)
        return false;
    // The bar's default buttons, hidden or not, in order, against the
    // copy's children.
    int nChild = 0;
    for (CExtBarButton* pButton : QatbButtonsOf(*pBar))
    {
        if (pButton == pBar->GetQatbChevron() ||
            pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand)) ||
            IsUserAddedNode(pButton->GetCmdNode()))
            continue;
        if (nChild >= m_pWorking->GetNodeCount() ||
            m_pWorking->ElementAt(nChild)->GetCmdID(false) != pButton->GetCmdID(false))
            return true;
        ++nChild;
    }
    // Children left over are additions. Defaults 1, 2, 3 against a copy of 1, 2, 3, 7 pass the
    // loop with nChild at 3, and 3 < 4 reports the change.
    return nChild < m_pWorking->GetNodeCount();
}

// Sets the state of every edit button from the current selection and copy, so the editing methods
// end with it. It may run before the copy exists or a control is attached.
void CExtRibbonOptionsPageCustomizeQATB::UpdateButtons()
{
    if (m_hWnd == nullptr)
        return;
    const int nSel = m_listWorking.GetSafeHwnd() != nullptr ? m_listWorking.GetCurSel() : -1;
    const int nCount = m_listWorking.GetSafeHwnd() != nullptr ? m_listWorking.GetCount() : 0;
    const bool bSelected = nSel >= 0 && nSel < nCount;
    auto fnEnable = [](CWnd& wnd, bool bEnable) {
        if (wnd.GetSafeHwnd() != nullptr)
            wnd.EnableWindow(bEnable ? TRUE : FALSE);
    };
    fnEnable(m_btnUp, bSelected && nSel > 0);
    // Up and Down are disabled at the first and last line, matching the range check in
    // MoveSelected.
    fnEnable(m_btnDown, bSelected && nSel != nCount - 1);
    fnEnable(m_btnRemove, bSelected);
    CExtRibbonBar* pBar = GetRibbonBar();
    CExtCustomizeCmdTreeNode* pSource = GetSelectedSourceNode();
    const bool bAdd =
        pSource != nullptr && m_pWorking != nullptr &&
        (pBar == nullptr || !pBar->IsQatbUniqueCommands() || !WorkingCopyHasCommand(pSource->GetCmdID(false)));
    fnEnable(m_btnAdd, bAdd);
    fnEnable(m_btnReset, IsWorkingCopyChanged());
}

// ---- applying ---------------------------------------------------------------------------

void CExtRibbonOptionsPageCustomizeQATB::OnApply()
{
    // Brings the bar in line with the page: first the placement, then the removal of old user
    // buttons, then the new ones, and the layout last. The working copy is only read, so it
    // remains valid for further editing or another apply.
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr)
        return;
    if (m_checkBelow.GetSafeHwnd() != nullptr)
    {
        // The bar's own placement commands (30515 below, 30516 above).
        const bool bBelow = m_checkBelow.GetCheck() == BST_CHECKED;
        // One flag says "below" and the other "above", so equal values mean that the bar stands on
        // the wrong side. With the box checked and the bar above, both are true and the bar moves
        // below.
        if (bBelow == pBar->IsQatbAboveRibbon())
        {
            if (bBelow)
                pBar->OnQatbBelow();
            else
                pBar->OnQatbAbove();
        }
    }
    // A page that never got its copy leaves the tool bar as it is.
    CExtCustomizeCmdTreeNode* pCollection =
        FindRootChildOfKind(*pBar, RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection));
    if (m_pWorking == nullptr || pCollection == nullptr)
        return;
    // Decided once, before any button is touched, because the comparison reads the bar's own
    // buttons and both loops below must act on the same answer.
    const bool bChanged = IsWorkingCopyChanged();

    // The user's buttons go; the defaults are hidden when the copy replaces
    // them, shown otherwise.
    for (CExtBarButton* pButton : QatbButtonsOf(*pBar))
    {
        if (pButton == pBar->GetQatbChevron() ||
            pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand)))
            continue;
        // Buttons without a node are left alone, neither removed nor hidden.
        CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
        if (pNode == nullptr)
            continue;
        if (IsUserAddedNode(pNode))
        {
            // The node leaves the collection as it is deleted: a deleted
            // node still listed there would be saved or destroyed again.
            const int nIndex = pBar->IndexOfButton(pButton);
            if (nIndex >= 0)
                pBar->RemoveButton(nIndex, false);
            // A node without a parent is no longer in a collection, so there is nothing to take it
            // out of.
            if (pNode->GetParentNode() != nullptr)
                pNode->RemoveSelf(pBar);
        }
        else if (bChanged)
            pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
        else
            pButton->ModifyStyle(0, CExtBarButton::STYLE_HIDDEN);
    }

    // The copy's commands as user buttons of the bar, before the chevron.
    if (bChanged)
    {
        for (int i = 0; i < m_pWorking->GetNodeCount(); ++i)
        {
            auto* pChild = dynamic_cast<CExtRibbonNode*>(m_pWorking->ElementAt(i));
            if (pChild == nullptr)
                continue;
            CExtBarButton* pNew = pChild->CreateButton(pBar, nullptr);
            if (pNew == nullptr)
                continue;
            // The bar's collection gets its own clone, since the page keeps the child and deletes
            // it with the working copy.
            CExtCustomizeCmdTreeNode* pClone = pChild->CloneThroughArchive();
            if (pClone == nullptr)
            {
                delete pNew;
                continue;
            }
            if (auto* pRibbonClone = dynamic_cast<CExtRibbonNode*>(pClone))
                pRibbonClone->SetSizeRules({CExtRibbonBar::kUserQatbSizeRule});
            pClone->ModifyFlags(CExtRibbonBar::kUserQatbNodeFlag);
            pCollection->InsertNode(pBar, pClone);
            // The button was created from the working copy's child. Both of its node pointers are
            // moved to the clone in the bar's collection, so that it does not refer to a node that
            // goes away with the page.
            pNew->SetBasicCmdNode(pClone);
            pNew->SetCmdNode(pClone);
            // When the bar refuses the button, both the button and the clone just added to the
            // collection are taken back, so no node stays there without a button.
            if (!pBar->InsertButton(-1, pNew, false))
            {
                delete pNew;
                pClone->RemoveSelf(pBar);
            }
        }
    }

    // One layout pass after all removals and insertions, instead of one for each button.
    pBar->RecalcFrameLayout();
    // The quick access buttons standing in the frame's caption.
    if (g_PaintManager.GetPM()->IsRibbonCaptionIntegrationEnabled() && pBar->IsQatbAboveRibbon())
    {
        CWnd* pParent = pBar->GetParent();
        // A child window has no frame caption that could hold the buttons, so the repaint goes to
        // a parent that is not a child window.
        if (pParent != nullptr && (pParent->GetStyle() & WS_CHILD) == 0)
            pParent->SendMessage(WM_NCPAINT);
    }
}

// ---- the keyboard sheet ---------------------------------------------------------------------

int CExtRibbonOptionsPageCustomizeQATB::ShowPageMessage(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle)
{
    return ExtMsgBox(m_hWnd, lpszText, lpszCaption, nStyle);
}

// Returns the sheet with its window created, or null on failure. After success the sheet deletes
// itself with its window, so the caller holds on to the handle and does not delete the object.
CExtCustomizeForm* CExtRibbonOptionsPageCustomizeQATB::CreateKeyboardSheet(HWND hWndOwner)
{
    CExtRibbonBar* pBar = GetRibbonBar();
    if (pBar == nullptr || hWndOwner == nullptr)
        return nullptr;
    CExtCustomizeForm* pForm = nullptr;
    try
    {
        pForm = new CExtCustomizeForm;
        // Until the window exists the object is this function's to delete.
        pForm->m_bAutoDelete = false;
        auto* pPage = new CExtCustomizePageKeyboard;
        if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(pBar->GetSafeHwnd()))
            pPage->m_sProfileName = lpszProfile;
        pForm->AddPageOwned(pPage);
        if (pForm->Create(CWnd::FromHandle(hWndOwner)))
        {
            pForm->m_bAutoDelete = true;
            return pForm;
        }
    }
    catch (CException* pException)
    {
        // MFC exceptions are thrown as pointers and must be released with Delete. Control then
        // reaches the common clean-up below, where deleting a null form does nothing.
        pException->Delete();
    }
    delete pForm;
    return nullptr;
}

// Pumps the thread's messages until the sheet's window is gone, which makes the sheet behave as
// modal. It returns true then, and false when a quit message ended the loop while the sheet may
// still be open.
bool CExtRibbonOptionsPageCustomizeQATB::RunKeyboardSheetLoop(HWND hWndSheet, HWND hWndDialog)
{
    while (::IsWindow(hWndSheet))
    {
        MSG msg;
        // The message is only looked at, not removed, so that it can be checked for a close
        // request before AfxPumpMessage fetches and dispatches it.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        // The Options dialog is enabled before the sheet closes, so that
        // the activation returns to it.
        if (IsSheetCloseRequest(msg, hWndSheet) && hWndDialog != nullptr && ::IsWindow(hWndDialog))
            ::EnableWindow(hWndDialog, TRUE);
        if (!AfxPumpMessage())
        {
            // The thread's quit request belongs to the outer loop.
            ::PostQuitMessage(0);
            // AfxPumpMessage has already taken WM_QUIT from the queue, so it is posted again
            // above; otherwise the outer loops would not learn of it.
            return false;
        }
    }
    return true;
}

void CExtRibbonOptionsPageCustomizeQATB::OnCustomizeKeyboard()
{
    CExtRibbonBar* pBar = GetRibbonBar();
    CWnd* pDialog = GetParent();
    if (pBar == nullptr || pDialog == nullptr)
        return;
    // Handles are taken before the sheet opens, because page, bar and dialog can all be destroyed
    // while its loop runs. Afterwards they are tested with IsWindow before a member or a window is
    // used.
    const HWND hWndPage = m_hWnd;
    const HWND hWndBar = pBar->GetSafeHwnd();
    const HWND hWndDialog = pDialog->GetSafeHwnd();
    HWND hWndSheet = nullptr;
    bool bFailed = false;
    {
        // The guard's scope ends before the sheet is destroyed below. The dialog is thus enabled
        // and active first, also after an exception, and Windows need not activate some other
        // window.
        CDialogEnableGuard guard(hWndDialog);
        ::EnableWindow(hWndDialog, FALSE);
        try
        {
            CExtCustomizeForm* pSheet = CreateKeyboardSheet(hWndDialog);
            hWndSheet = pSheet != nullptr ? pSheet->GetSafeHwnd() : nullptr;
            // A null handle means that the sheet could not be created, which is reported below
            // once the dialog is enabled again.
            bFailed = hWndSheet == nullptr;
            if (!bFailed)
                RunKeyboardSheetLoop(hWndSheet, hWndDialog);
        }
        catch (CException* pException)
        {
            pException->Delete();
            bFailed = true;
        }
    }
    // The Options dialog is enabled and active again; the sheet goes (it
    // deletes itself with its window).
    if (hWndSheet != nullptr && ::IsWindow(hWndSheet))
        ::DestroyWindow(hWndSheet);
    if (bFailed)
    {
        if (::IsWindow(hWndPage))
            ShowPageMessage(LoadQatbPageString(IDS_EXT_RIBBON_QATB_KEYBOARD_FAILED,
                                               "The keyboard shortcuts could not be customized."),
                            nullptr, MB_OK | MB_ICONERROR);
        return;
    }
    // Sent after the sheet ends without an error, whether or not a shortcut was changed, so that
    // the bar can bring its accelerator table up to date.
    if (::IsWindow(hWndPage) && ::IsWindow(hWndBar))
        ::SendMessage(hWndBar, CExtCustomizeSite::g_nMsgSyncAccelTable, 0, 0);
}
