/*
 * Settles which folder a shell dialog opens on, puts its tree there, and picks the registry key
 * and profile for the dialog's state. The sources are tried in a fixed order while bLooking stays
 * true, and the chosen list travels in pidlLocal, which is the caller's fallback on entry and the
 * result on return. An empty pidlLocal with bLooking cleared means that the tree has focused the
 * item itself. The tree needs its window by then, because FocusPIDL answers null without one.
 */
#include "toolkit/shell/shell_start_folder.h"

namespace {

CString StartFolderCurrentDirectory()
{
    char szDir[MAX_PATH + 1] = {};
    const DWORD dwLength = ::GetCurrentDirectoryA(MAX_PATH, szDir);
    // Success gives the length without the terminator, at most 259 here. A buffer that is too
    // small gives the size needed, 261 or more, and zero is a failure.
    if (dwLength == 0 || dwLength > MAX_PATH)
        return CString();
    return CString(szDir);
}

} // namespace

bool IsFileSystemFolder(const CExtPIDL& pidl)
{
    if (pidl.GetPtr() == nullptr)
        return false;
    const ULONG nAttributes = pidl.GetAttributesOf(SFGAO_FOLDER | SFGAO_FILESYSTEM);
    // Both bits are required: a plain file carries SFGAO_FILESYSTEM alone, and a purely virtual
    // folder SFGAO_FOLDER alone.
    return (nAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM)) == (SFGAO_FOLDER | SFGAO_FILESYSTEM);
}

HTREEITEM ChooseShellStartFolder(CExtShellTreeCtrl& tree, const ShellStartFolderRequest& request, CExtPIDL& pidlLocal)
{
    bool bLooking = true;
    // a. The remembered folder.
    if (request.bRememberFolder)
    {
        CExtPIDL pidlStored;
        if (pidlStored.RegSerialize(request.strSection, request.strKey, request.strProfile, false, HKEY_CURRENT_USER) &&
            pidlStored.GetPtr() != nullptr)
        {
            pidlLocal = pidlStored;
            // A stored list can outlive its folder, so the path must still parse before the search
            // ends.
            if (!PathParsesAsShellItem(pidlLocal.GetPath()))
                pidlLocal.Empty();
            else
                bLooking = false;
        }
    }
    // b. The current directory, selected by the tree itself.
    if (bLooking && request.bStartInCurrentDirectory)
    {
        const CString strCurrent = StartFolderCurrentDirectory();
        if (!strCurrent.IsEmpty() && tree.FocusPath(strCurrent) != nullptr)
        {
            bLooking = false;
            // The empty list sends the last step to the tree's focused item instead of a second
            // search.
            pidlLocal.Empty();
        }
    }
    // c. The initial path, when the local item is no file-system folder.
    if (bLooking && !IsFileSystemFolder(pidlLocal) && !request.strInitialPath.IsEmpty())
    {
        CExtPIDL pidlPath;
        if (pidlPath.SetFromPath(request.strInitialPath, request.hWndOwner) && IsFileSystemFolder(pidlPath))
        {
            pidlLocal = pidlPath;
            if (!PathParsesAsShellItem(pidlLocal.GetPath()))
                pidlLocal.Empty();
            else
                bLooking = false;
        }
    }
    // d. My Computer.
    if (bLooking && pidlLocal.GetPtr() == nullptr && pidlLocal.SetSpecialFolder(request.hWndOwner, CSIDL_DRIVES))
        bLooking = false;
    // e. Focus it: among the first top-level item's children, else found
    // or inserted by the tree.
    HTREEITEM hItem = nullptr;
    // bLooking may still be true here: the caller's own initial item is focused without any step
    // having settled on it.
    if (pidlLocal.GetPtr() != nullptr)
    {
        // The children exist only once the top item has been filled, so it is expanded before they
        // are compared.
        const HTREEITEM hTop = tree.GetRootItem();
        if (hTop != nullptr && tree.GetChildItem(hTop) == nullptr)
            tree.ExpandItemNotify(hTop, TVE_EXPAND);
        for (HTREEITEM h = tree.GetChildItem(hTop); h != nullptr && hItem == nullptr; h = tree.GetNextSiblingItem(h))
            if (CExtShellItemData* pData = tree.GetItemData(h))
                if (pData->m_pidl.IsEqual(pidlLocal))
                    hItem = h;
        if (hItem != nullptr)
        {
            tree.SetFocusedItem(hItem, true, true);
            tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
        }
        else
            hItem = tree.FocusPIDL(pidlLocal);
        if (hItem != nullptr)
            tree.ExpandItemNotify(hItem, TVE_EXPAND);
    }
    else if (!bLooking)
        hItem = tree.GetFocusedItem();
    // Only an unsettled search falls back to the top item; a chosen folder that the tree cannot
    // find gives null.
    if (hItem == nullptr && bLooking)
        if (HTREEITEM hTop = tree.GetRootItem())
        {
            tree.SetFocusedItem(hTop, true, true);
            hItem = hTop;
        }
    return hItem;
}

void ChooseShellDialogRegistryLocation(const CString& strOwnKey, const CString& strOwnProfile,
                                       LPCTSTR pszDefaultProfile, CString& strKey, CString& strProfile)
{
    CWinApp* pApp = AfxGetApp();
    // Key and profile are chosen separately, so a dialog's own key can go with the application's
    // profile.
    if (!strOwnKey.IsEmpty())
        strKey = strOwnKey;
    else if (pApp != nullptr && pApp->m_pszRegistryKey != nullptr && pApp->m_pszRegistryKey[0] != 0)
        strKey = pApp->m_pszRegistryKey;
    else
        strKey = "Talvex";
    if (!strOwnProfile.IsEmpty())
        strProfile = strOwnProfile;
    else if (pApp != nullptr && pApp->m_pszProfileName != nullptr && pApp->m_pszProfileName[0] != 0)
        strProfile = pApp->m_pszProfileName;
    else
        strProfile = pszDefaultProfile;
}
