/*
 * Shows a dialog in which a shell tree and an edit box both name the folder to choose.
 * OnInitDialog lays out the controls, fills the tree and picks the start folder; after that a tree
 * selection updates the result members and the box, while typed text that parses moves the tree.
 * Flags keep the two from chasing each other: m_bWritingEdit marks the dialog's own writes,
 * m_bEditMovingTree marks moves the box caused, and m_bEditShowsTree tells whether the box still
 * holds the tree's text. OnOK prefers typed text to the tree, and OnCancel clears the results.
 */
#include "toolkit/shell/shell_browse_dialog.h"

#include "toolkit/controls/msg_box.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_path_utils.h"
#include "toolkit/shell/shell_start_folder.h"

#include <shlwapi.h>

namespace {

constexpr UINT kBrowseTreeId = IDC_EXT_SHELL_BROWSE_FOR_TREE;

CString BrowseTrimmedText(CWnd& wnd)
{
    CString strText;
    if (wnd.GetSafeHwnd() != nullptr)
        wnd.GetWindowText(strText);
    // Only the ends are trimmed; blanks inside a folder name stay.
    strText.Trim(" \r\n\t");
    return strText;
}

CString BrowseCurrentDirectory()
{
    char szDir[MAX_PATH + 1] = {};
    // On success the length is at most 259, without the terminator; for a longer directory it is
    // the size needed, 261 or more, so the test below tells them apart. OnOK and OnCancel skip the
    // restoring when the result is empty.
    const DWORD dwLength = ::GetCurrentDirectoryA(MAX_PATH, szDir);
    if (dwLength == 0 || dwLength > MAX_PATH)
        return CString();
    return CString(szDir);
}

} // namespace

// The A and W forms of the selection notice share one handler, which can serve both because it
// does not read the NMHDR.
BEGIN_MESSAGE_MAP(CExtShellDialogBrowseFor, CExtNCW<CExtResizableDialog>)
    ON_EN_CHANGE(IDC_EXT_SHELL_BROWSE_FOR_EDIT, &CExtShellDialogBrowseFor::OnChangeEdit)
    ON_COMMAND(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, &CExtShellDialogBrowseFor::OnMakeNewFolder)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_EXT_SHELL_BROWSE_FOR_TREE, &CExtShellDialogBrowseFor::OnTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_EXT_SHELL_BROWSE_FOR_TREE, &CExtShellDialogBrowseFor::OnTreeSelChanged)
    ON_REGISTERED_MESSAGE(CExtTreeCtrl::g_nMsgTreeItemDelayedFocus, &CExtShellDialogBrowseFor::OnTreeItemDelayedFocus)
    ON_REGISTERED_MESSAGE(CExtShellBase::g_nMsgShellItemExecute, &CExtShellDialogBrowseFor::OnShellItemExecute)
END_MESSAGE_MAP()

CExtShellDialogBrowseFor::CExtShellDialogBrowseFor(CWnd* pParentWnd)
    : m_bAutoComplete(true), m_dwAutoCompleteFlags(kDefaultAutoCompleteFlags), m_bSaveWindowPosition(true),
      m_nOptions(__BFO_DEFAULT), m_bEditDrivesTree(false)
{
    m_lpszTemplateName = MAKEINTRESOURCE(IDD_EXT_SHELL_BROWSE_FOR);
    m_pParentWnd = pParentWnd;
    // The attribute marks folders that are, or have below them, file system folders. An item may
    // therefore have no path of its own, which is why the handlers test for an empty one.
    m_wndTree.SetRequiredAttributes(SFGAO_FILESYSANCESTOR);
    EnableChildSubclassing(true);
}

CExtShellDialogBrowseFor::~CExtShellDialogBrowseFor() = default;

void CExtShellDialogBrowseFor::GetRegistryLocation(CString& strSection, CString& strKey, CString& strProfile)
{
    // Loading and saving the remembered folder both ask here, so RememberFocusedFolder writes to
    // the place ChooseStartFolder names in its request.
    strSection = !m_strRegSection.IsEmpty() ? m_strRegSection : CString("ShellBrowseForDialog-");
    ChooseShellDialogRegistryLocation(m_strRegKey, m_strRegProfile, "Shell-BrowseFor-Dialog", strKey, strProfile);
}

void CExtShellDialogBrowseFor::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    // The first exchange runs inside the base OnInitDialog and attaches these members to their
    // windows; code ahead of that call cannot use the controls.
    DDX_Control(pDX, IDC_EXT_SHELL_BROWSE_FOR_TREE, m_wndTree);
    DDX_Control(pDX, IDC_EXT_SHELL_BROWSE_FOR_FOLDER_LABEL, m_wndLabelFolder);
    DDX_Control(pDX, IDC_EXT_SHELL_BROWSE_FOR_EDIT, m_wndEdit);
    DDX_Control(pDX, IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, m_wndNewFolder);
    DDX_Control(pDX, IDOK, m_wndOk);
    DDX_Control(pDX, IDCANCEL, m_wndCancel);
    DDX_Control(pDX, IDC_EXT_SHELL_BROWSE_FOR_PROMPT, m_wndLabelPrompt);
}

BOOL CExtShellDialogBrowseFor::OnInitDialog()
{
    // 1.
    CString strSection, strKey, strProfile;
    GetRegistryLocation(strSection, strKey, strProfile);
    // The initial folder members are also the results: OnTreeSelChanged overwrites them once the
    // tree moves. The start values are therefore copied and the members cleared before any control
    // exists.
    const CString strInitialPath = m_strInitialFolder;
    m_strInitialFolder.Empty();
    CExtPIDL pidlLocal(m_pidlInitialFolder);
    // A start item whose path no longer parses is dropped here, which leaves the choice to the
    // other sources in ChooseStartFolder.
    if (pidlLocal.GetPtr() != nullptr && !PathParsesAsShellItem(pidlLocal.GetPath()))
        pidlLocal.Empty();
    m_pidlInitialFolder.Empty();
    // 2.
    if (!CExtNCW<CExtResizableDialog>::OnInitDialog())
        return FALSE;
    // TVS_SHOWSELALWAYS keeps the chosen folder marked while the user types in the box.
    m_wndTree.ModifyStyle(TVS_SINGLEEXPAND, TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_TRACKSELECT);
    // 3.
    ApplyLayout();
    // 4.
    m_wndTree.SetRootFolder(m_pidlRoot.GetPtr());
    // The tree is filled before a start folder is sought in it. The current directory is saved
    // before that too, because a move of the tree can change it under __BFO_CHANGE_CURRENT_DIR.
    m_wndTree.RefreshRoot();
    // 5.
    if ((m_nOptions & (__BFO_RESTORE_DIR_ON_OK | __BFO_RESTORE_DIR_ON_CANCEL)) != 0)
        m_strSavedDirectory = BrowseCurrentDirectory();
    else
        m_strSavedDirectory.Empty();
    // 6.
    ChooseStartFolder(strInitialPath, pidlLocal);
    // 7.
    m_bEditDrivesTree = false;
    if (m_bAutoComplete && m_wndEdit.GetSafeHwnd() != nullptr)
        ApplyAutoComplete();
    // 8.
    AnchorControlById(IDC_EXT_SHELL_BROWSE_FOR_PROMPT, 0, 0, 100, 0);
    AnchorControlById(IDC_EXT_SHELL_BROWSE_FOR_FOLDER_LABEL, 0, 100, -1, -1);
    AnchorControlById(IDC_EXT_SHELL_BROWSE_FOR_EDIT, 0, 100, 100, 100);
    AnchorControlById(IDC_EXT_SHELL_BROWSE_FOR_NEW_FOLDER, 0, 100, -1, -1);
    AnchorControlById(IDOK, 100, 100, -1, -1);
    AnchorControlById(IDCANCEL, 100, 100, -1, -1);
    AnchorControlById(kBrowseTreeId, 0, 0, 100, 100);
    // 9.
    if (m_bSaveWindowPosition)
        EnableSaveRestore("ShellBrowseForDialog", strSection);
    // TRUE lets the dialog manager set the first focus.
    return TRUE;
}

void CExtShellDialogBrowseFor::ApplyLayout()
{
    CRect rcTree;
    m_wndTree.GetWindowRect(&rcTree);
    ScreenToClient(&rcTree);
    // Kept so that the tree is moved only if a hidden control left room for it.
    const CRect rcBefore = rcTree;
    if (!m_strPrompt.IsEmpty())
        m_wndLabelPrompt.SetWindowText(m_strPrompt);
    else
    {
        CRect rcPrompt;
        m_wndLabelPrompt.GetWindowRect(&rcPrompt);
        ScreenToClient(&rcPrompt);
        m_wndLabelPrompt.ShowWindow(SW_HIDE);
        // The tree takes over the hidden prompt's room: with the prompt's top at 10 and the tree's
        // at 40, the tree now starts at 10.
        rcTree.top = rcPrompt.top;
    }
    // Here and below, an empty custom string leaves the template's own text in place.
    if (!m_strCustomCaption.IsEmpty())
        SetWindowText(m_strCustomCaption);
    if (!m_strCustomOkText.IsEmpty())
        m_wndOk.SetWindowText(m_strCustomOkText);
    if (!m_strCustomCancelText.IsEmpty())
        m_wndCancel.SetWindowText(m_strCustomCancelText);
    if (!m_strCustomNewFolderText.IsEmpty())
        m_wndNewFolder.SetWindowText(m_strCustomNewFolderText);
    if (!m_strCustomFolderLabel.IsEmpty())
        m_wndLabelFolder.SetWindowText(m_strCustomFolderLabel);
    // Without the box, the label and the New Folder button go too, since the new folder's name is
    // typed in the box. __BFO_SHOW_NEW_FOLDER thus has no effect without __BFO_SHOW_EDIT.
    if ((m_nOptions & __BFO_SHOW_EDIT) == 0)
    {
        CRect rcEdit;
        m_wndEdit.GetWindowRect(&rcEdit);
        ScreenToClient(&rcEdit);
        rcTree.bottom = rcEdit.bottom;
        m_wndEdit.ShowWindow(SW_HIDE);
        m_wndLabelFolder.ShowWindow(SW_HIDE);
        m_wndNewFolder.ShowWindow(SW_HIDE);
    }
    else if ((m_nOptions & __BFO_SHOW_NEW_FOLDER) == 0)
        m_wndNewFolder.ShowWindow(SW_HIDE);
    if (rcTree != rcBefore)
        m_wndTree.MoveWindow(&rcTree);
}

void CExtShellDialogBrowseFor::ChooseStartFolder(const CString& strInitialPath, CExtPIDL& pidlLocal)
{
    ShellStartFolderRequest request;
    GetRegistryLocation(request.strSection, request.strKey, request.strProfile);
    request.bRememberFolder = (m_nOptions & __BFO_REMEMBER_FOLDER) != 0;
    request.bStartInCurrentDirectory = (m_nOptions & __BFO_START_IN_CURRENT_DIR) != 0;
    request.strInitialPath = strInitialPath;
    request.hWndOwner = m_hWnd;
    ChooseShellStartFolder(m_wndTree, request, pidlLocal);
}

void CExtShellDialogBrowseFor::ApplyAutoComplete()
{
    typedef HRESULT(WINAPI * PFN_SHAUTOCOMPLETE)(HWND, DWORD);
    // Found at run time, so the dialog works without completion where the module is not loaded or
    // lacks the function. The call's own result is ignored for the same reason.
    HMODULE hModule = ::GetModuleHandleA("shlwapi.dll");
    if (hModule == nullptr)
        return;
    auto pfn = reinterpret_cast<PFN_SHAUTOCOMPLETE>(::GetProcAddress(hModule, "SHAutoComplete"));
    if (pfn != nullptr)
        pfn(m_wndEdit.GetSafeHwnd(), m_dwAutoCompleteFlags);
}

// ---- the tree and the edit -----------------------------------------------------------------------------------

void CExtShellDialogBrowseFor::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = m_wndTree.GetFocusedItem();
    CExtShellItemData* pData = m_wndTree.GetItemData(hItem);
    if (pData == nullptr)
        return;
    // The results are refreshed before the return below, so a move caused by typing updates them
    // as well. OnOK then has nothing to collect while the box shows the tree.
    m_pidlInitialFolder = pData->m_pidl;
    m_strDisplayName = pData->m_pidl.GetDisplayName(nullptr, SHGDN_NORMAL);
    m_strInitialFolder = pData->m_pidl.GetPath();
    // The box shows the tree's new folder at once, unless its own text moved
    // the tree (a path being typed is never rewritten) or it holds a text
    // the user gave while the tree moved by itself (a folder deleted on
    // disk, say); a move the user makes in the tree replaces it.
    if (m_bEditMovingTree)
        return;
    if (m_bEditShowsTree || ::GetFocus() == m_wndTree.GetSafeHwnd())
        ShowTreeFolderInEdit(hItem);
}

void CExtShellDialogBrowseFor::ShowTreeFolderInEdit(HTREEITEM hItem)
{
    CExtShellItemData* pData = m_wndTree.GetItemData(hItem);
    if (pData == nullptr || m_wndEdit.GetSafeHwnd() == nullptr)
        return;
    const CString strPath = pData->m_pidl.GetPath();
    // SetWindowText sends EN_CHANGE before it returns. Without the flag, OnChangeEdit would take
    // the dialog's own text for typing and move the tree again.
    m_bWritingEdit = true;
    // An item without a path shows its tree label, even when paths are asked for.
    if ((m_nOptions & __BFO_EDIT_SHOWS_PATH) != 0 && !strPath.IsEmpty())
        m_wndEdit.SetWindowText(strPath);
    else
        m_wndEdit.SetWindowText(m_wndTree.GetItemText(hItem));
    m_bWritingEdit = false;
    m_bEditShowsTree = true;
    // ResolveEditFolder joins relative text to this folder. Typing does not change it, so a typed
    // "sub" still means a folder below the one last shown, even if the tree has moved since. It is
    // empty for an item without a path.
    m_strEditBaseFolder = strPath;
}

LRESULT CExtShellDialogBrowseFor::OnTreeItemDelayedFocus(WPARAM wParam, LPARAM lParam)
{
    // A registered message can come from any tree, so the sender in wParam is compared first; both
    // sides are cast to the same base type to make the pointers comparable.
    if (reinterpret_cast<CExtTreeCtrl*>(wParam) != static_cast<CExtTreeCtrl*>(&m_wndTree))
        return 0;
    // An lParam of 1 stops here, while 0, 2 and 3 go on.
    if ((lParam & 1) != 0 && (lParam & 2) == 0)
        return 0;
    const HTREEITEM hItem = m_wndTree.GetFocusedItem();
    CExtShellItemData* pData = m_wndTree.GetItemData(hItem);
    if (pData == nullptr)
        return 0;
    // The box followed the tree at the move already: the late message writes
    // nothing the user may have typed since.
    const CString strPath = pData->m_pidl.GetPath();
    // The restore options undo this change when the dialog ends, using the directory saved in
    // OnInitDialog.
    if ((m_nOptions & __BFO_CHANGE_CURRENT_DIR) != 0 && !strPath.IsEmpty())
        ::SetCurrentDirectoryA(strPath);
    return 0;
}

void CExtShellDialogBrowseFor::OnChangeEdit()
{
    if (m_bWritingEdit)
        return;
    // From the first typed change on, the box speaks for itself: OnOK will resolve its text
    // instead of taking the tree's folder.
    m_bEditShowsTree = false;
    m_bEditDrivesTree = false;
    // The flag covers more than the completion list: when it is off, typing leaves the tree alone
    // until OnOK.
    if (!m_bAutoComplete || m_wndTree.GetSafeHwnd() == nullptr)
        return;
    CString strText;
    m_wndEdit.GetWindowText(strText);
    // Text that does not parse, as a half-typed name may not, leaves the tree on the last folder
    // that did.
    if (strText.IsEmpty() || !PathParsesAsShellItem(strText, m_hWnd))
        return;
    CExtPIDL pidl;
    if (!pidl.SetFromPath(strText, m_hWnd))
        return;
    m_bEditDrivesTree = true;
    // Set around the move because the selection notice arrives inside it; OnTreeSelChanged then
    // updates the results but leaves the typed text alone.
    m_bEditMovingTree = true;
    m_wndTree.FocusPIDL(pidl);
    m_bEditMovingTree = false;
}

LRESULT CExtShellDialogBrowseFor::OnShellItemExecute(WPARAM, LPARAM lParam)
{
    auto* pData = reinterpret_cast<ShellItemExecuteData*>(lParam);
    // Only a key press on a real item of this dialog's tree counts as OK. Any other trigger
    // returns with the handled flag not set here.
    if (pData == nullptr || pData->m_hWndSender != m_wndTree.GetSafeHwnd() || pData->m_nItem == 0 ||
        pData->m_nTrigger != WM_KEYDOWN)
        return 0;
    pData->m_nFlags |= ShellItemExecuteData::__FLAG_HANDLED;
    // SendMessage returns after OnOK has run, so a refused text shows its message box while this
    // handler is still active.
    SendMessage(WM_COMMAND, IDOK);
    return 0;
}

// ---- Make New Folder -----------------------------------------------------------------------------------------

void CExtShellDialogBrowseFor::OnMakeNewFolder()
{
    // 1.
    const HTREEITEM hItem = m_wndTree.GetFocusedItem();
    CExtShellItemData* pData = m_wndTree.GetItemData(hItem);
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return;
    const CString strFolder = pData->m_pidl.GetPath();
    if (strFolder.IsEmpty())
        return;
    // 2.
    if (!IsFolderOrWildcard(strFolder))
    {
        CString strPattern;
        strPattern.Format("%s*.*", static_cast<LPCSTR>(strFolder));
        if (!IsFolderOrWildcard(strPattern))
            return;
    }
    // 3. The box showing the tree's own folder names no new folder: it gets
    // the focus, its text selected, for the name to be typed.
    const CString strName = BrowseTrimmedText(m_wndEdit);
    if (m_bEditShowsTree && m_wndEdit.GetSafeHwnd() != nullptr && m_wndEdit.IsWindowVisible())
    {
        GotoDlgCtrl(&m_wndEdit);
        m_wndEdit.SetSel(0, -1);
        return;
    }
    if (strName.IsEmpty())
        return;
    // 4.
    const CString strBefore = BrowseCurrentDirectory();
    // The name is made full by making the tree's folder current for a moment: with C:\Temp
    // focused, "new\sub" becomes C:\Temp\new\sub, while a full path stays as typed. Both branches
    // put the old directory back, the first one before anything is created.
    char szFull[MAX_PATH + 1] = {};
    bool bMade = false;
    if (::SetCurrentDirectoryA(strFolder) && AfxFullPath(szFull, strName))
    {
        ::SetCurrentDirectoryA(strBefore);
        bMade = CreateDirectoryPath(szFull);
    }
    else
        ::SetCurrentDirectoryA(strBefore);
    // 5.
    if (!bMade)
        return;
    // The tree is touched only once the disk confirms that a directory of that name is there.
    const DWORD dwAttributes = ::GetFileAttributesA(szFull);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return;
    // The child list of an expanded item predates the new folder and is filled again; a closed
    // item is expanded instead.
    if (m_wndTree.IsItemExpanded(hItem))
        m_wndTree.FillChildren(hItem, false);
    else
        m_wndTree.ExpandItemNotify(hItem, TVE_EXPAND);
    // A plain name can be found among the children by its label. Text with several levels, or a
    // full path, may match none, and then the full path leads the tree there.
    if (HTREEITEM hFound = m_wndTree.FindItemByText(hItem, strName))
    {
        m_wndTree.SetFocusedItem(hFound, true, true);
        m_wndTree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hFound));
        m_wndTree.Invalidate();
    }
    else
        m_wndTree.FocusPath(szFull);
    // The box shows the folder made, now the chosen one.
    CExtShellItemData* pFocused = m_wndTree.GetItemData(m_wndTree.GetFocusedItem());
    // If the tree ended up elsewhere, the box keeps the typed text. Case is ignored, as Windows
    // does for file names.
    if (pFocused != nullptr && pFocused->m_pidl.GetPath().CompareNoCase(szFull) == 0)
        ShowTreeFolderInEdit(m_wndTree.GetFocusedItem());
    m_wndTree.UpdateWindow();
}

// ---- ending --------------------------------------------------------------------------------------------------

void CExtShellDialogBrowseFor::RememberFocusedFolder()
{
    // Takes the tree's focused item, not the box's text; OnOK stores a typed folder itself.
    CExtShellItemData* pData = m_wndTree.GetItemData(m_wndTree.GetFocusedItem());
    if (pData == nullptr || pData->m_pidl.GetPtr() == nullptr)
        return;
    CString strSection, strKey, strProfile;
    GetRegistryLocation(strSection, strKey, strProfile);
    CExtPIDL pidl(pData->m_pidl);
    pidl.RegSerialize(strSection, strKey, strProfile, true, HKEY_CURRENT_USER);
}

void CExtShellDialogBrowseFor::TellEditRefusal(const CString& strMessage)
{
    // The message comes first, so the focus set below is not lost to the message box; the selected
    // text can then be typed over at once.
    ExtMsgBox(m_hWnd, strMessage, nullptr, MB_OK | MB_ICONWARNING);
    if (m_wndEdit.GetSafeHwnd() != nullptr && m_wndEdit.IsWindowVisible())
    {
        GotoDlgCtrl(&m_wndEdit);
        m_wndEdit.SetSel(0, -1);
    }
}

// True with an empty pidl means that the box held no text and the tree's folder stands; true with
// a filled one gives the folder typed. False means that the user has already been told why, and
// the dialog must stay open.
bool CExtShellDialogBrowseFor::ResolveEditFolder(CExtPIDL& pidl, CString& strPath)
{
    pidl.Empty();
    strPath.Empty();
    const CString strText = BrowseTrimmedText(m_wndEdit);
    // An emptied box names nothing: the tree's folder stands.
    if (strText.IsEmpty())
        return true;
    CString strFull = strText;
    // Text with a leading backslash, such as \Temp, does not count as relative; GetFullPathNameA
    // below gives it the drive of the current directory.
    if (::PathIsRelativeA(strText))
    {
        // With no base folder, relative text cannot be placed, so it is refused with a message
        // that names the tree's item.
        if (m_strEditBaseFolder.IsEmpty())
        {
            CExtShellItemData* pData = m_wndTree.GetItemData(m_wndTree.GetFocusedItem());
            TellEditRefusal(
                ShellFormatText(IDS_EXT_SHELL_NO_FOLDER_SHOWN, static_cast<LPCTSTR>(strText),
                                static_cast<LPCTSTR>(pData != nullptr ? pData->m_pidl.GetDisplayName() : CString())));
            return false;
        }
        strFull = m_strEditBaseFolder;
        if (strFull.Right(1) != "\\")
            strFull += '\\';
        strFull += strText;
    }
    char szFull[MAX_PATH + 1] = {};
    // Also folds dot parts, so C:\Temp\..\Data becomes C:\Data. The length is 0 on failure and
    // above MAX_PATH when the buffer is too small; szFull is not used in either case.
    const DWORD dwLength = ::GetFullPathNameA(strFull, MAX_PATH + 1, szFull, nullptr);
    const DWORD dwAttributes =
        dwLength != 0 && dwLength <= MAX_PATH ? ::GetFileAttributesA(szFull) : INVALID_FILE_ATTRIBUTES;
    // The order matters: the item-id list is asked for only when the path exists and is a
    // directory, so the name of a file is refused too.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        !pidl.SetFromPath(szFull, m_hWnd))
    {
        pidl.Empty();
        TellEditRefusal(
            ShellFormatText(IDS_EXT_SHELL_FOLDER_NOT_FOUND,
                            static_cast<LPCTSTR>(dwLength != 0 && dwLength <= MAX_PATH ? CString(szFull) : strFull)));
        return false;
    }
    // The shell's own form of the path is preferred; the one worked out above steps in when the
    // shell gives none.
    strPath = pidl.GetPath();
    if (strPath.IsEmpty())
        strPath = szFull;
    return true;
}

void CExtShellDialogBrowseFor::OnOK()
{
    // The box's own text names the folder taken (the tree's while the box
    // shows it); a folder that does not exist keeps the dialog open.
    CExtPIDL pidlTyped;
    // A box hidden by the options is not read, and one still showing the tree's text needs no
    // resolving.
    if (!m_bEditShowsTree && (m_nOptions & __BFO_SHOW_EDIT) != 0 && m_wndEdit.GetSafeHwnd() != nullptr)
    {
        CString strPath;
        if (!ResolveEditFolder(pidlTyped, strPath))
            return;
        // Null here means an emptied box, so the results of the last tree selection stay.
        if (pidlTyped.GetPtr() != nullptr)
        {
            m_bEditMovingTree = true;
            m_wndTree.FocusPIDL(pidlTyped);
            m_bEditMovingTree = false;
            // Written after the tree has moved, because that move sets the same members through
            // OnTreeSelChanged and the tree may not reach the typed folder.
            m_pidlInitialFolder = pidlTyped;
            m_strInitialFolder = strPath;
            m_strDisplayName = pidlTyped.GetDisplayName(nullptr, SHGDN_NORMAL);
        }
    }
    // A typed folder is stored directly, without relying on the tree having reached it. At most
    // one of these branches runs, so the saved directory is put back only when remembering is off.
    if ((m_nOptions & __BFO_REMEMBER_FOLDER) != 0 && pidlTyped.GetPtr() != nullptr)
    {
        CString strSection, strKey, strProfile;
        GetRegistryLocation(strSection, strKey, strProfile);
        pidlTyped.RegSerialize(strSection, strKey, strProfile, true, HKEY_CURRENT_USER);
    }
    else if ((m_nOptions & __BFO_REMEMBER_FOLDER) != 0)
        RememberFocusedFolder();
    else if ((m_nOptions & __BFO_RESTORE_DIR_ON_OK) != 0 && !m_strSavedDirectory.IsEmpty())
        ::SetCurrentDirectoryA(m_strSavedDirectory);
    // The base call ends the dialog; the early return above skips it and so keeps the dialog open.
    CExtNCW<CExtResizableDialog>::OnOK();
    m_strSavedDirectory.Empty();
}

void CExtShellDialogBrowseFor::OnCancel()
{
    // With remembering on, Cancel stores the tree's folder as well, so the place last looked at is
    // kept even though nothing was chosen.
    if ((m_nOptions & __BFO_REMEMBER_FOLDER) != 0)
        RememberFocusedFolder();
    else if ((m_nOptions & __BFO_RESTORE_DIR_ON_CANCEL) != 0 && !m_strSavedDirectory.IsEmpty())
        ::SetCurrentDirectoryA(m_strSavedDirectory);
    CExtNCW<CExtResizableDialog>::OnCancel();
    m_strSavedDirectory.Empty();
    // A caller reading the results after Cancel finds them empty, not the folder last browsed. The
    // same members carry the start folder, so it must be set again before the dialog is shown once
    // more.
    m_pidlInitialFolder.Empty();
    m_strDisplayName.Empty();
    m_strInitialFolder.Empty();
}
