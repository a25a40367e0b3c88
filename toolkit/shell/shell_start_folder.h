// The start-folder choice of the shell dialogs: the remembered folder, the
// current directory, the initial path, else My Computer, then focused in
// the dialog's tree; and where the dialogs remember their folder and layout.
#pragma once

#include "framework/framework.h"

#include "toolkit/shell/shell_tree_ctrl.h"

struct ShellStartFolderRequest
{
    // Read the folder stored under the registry location first.
    bool bRememberFolder = false;
    // Then let the tree select the process's current directory.
    bool bStartInCurrentDirectory = false;
    // The registry location of the remembered folder.
    CString strSection, strKey, strProfile;
    // The initial folder as text (the initial item is the local list).
    CString strInitialPath;
    HWND hWndOwner = nullptr;
};

// Chooses the start folder and focuses it in the tree. pidlLocal comes in
// as the caller's initial item (already dropped when its path does not
// parse) and goes out as the chosen folder, empty when the tree selected
// the current directory itself. The answer is the tree item focused (null
// when none). A folder given by path is taken when it is a file-system
// folder; the first top-level item is focused when nothing was found.
HTREEITEM ChooseShellStartFolder(CExtShellTreeCtrl& tree, const ShellStartFolderRequest& request, CExtPIDL& pidlLocal);

// A folder of the file system (SFGAO_FOLDER and SFGAO_FILESYSTEM).
bool IsFileSystemFolder(const CExtPIDL& pidl);

// The registry key and profile of a shell dialog's stored state: the
// dialog's own when set, else the application's, else the toolkit's key
// "Talvex" and the dialog's default profile.
void ChooseShellDialogRegistryLocation(const CString& strOwnKey, const CString& strOwnProfile,
                                       LPCTSTR pszDefaultProfile, CString& strKey, CString& strProfile);
