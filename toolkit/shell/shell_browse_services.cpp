#include "toolkit/shell/shell_browse_services.h"

#include "toolkit/shell/shell_browse_dialog.h"
#include "toolkit/shell/shell_file_dialog.h"
#include "toolkit/shell/shell_start_folder.h"

#include <shlobj.h>
#include <stdlib.h>

namespace {

// The buffer of a cell's path: MAX_PATH characters with the terminator.
bool BrowseServicesStore(LPTSTR lpszPathBuffer, const CString& strPath)
{
    // A path that does not fit would be another path: the cell keeps its text.
    if (strPath.GetLength() >= MAX_PATH)
        return false;
    lstrcpynA(lpszPathBuffer, strPath, MAX_PATH);
    return true;
}

// A folder given as text: a file-system folder, or a file that browses
// like one.
bool BrowseServicesFolderItem(LPCTSTR lpszPath, HWND hWndOwner, CExtPIDL& pidl)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || !pidl.SetFromPath(lpszPath, hWndOwner))
        return false;
    if (IsFileSystemFolder(pidl) || pidl.IsBrowsableFileFolder())
        return true;
    pidl.Empty();
    return false;
}

} // namespace

int CExtShellBrowseServices::FileDialogMode(bool bOpenFileDialog, DWORD dwOptions)
{
    if (!bOpenFileDialog)
        return CExtShellDialogFile::__DM_SAVE;
    return (dwOptions & OFN_ALLOWMULTISELECT) != 0 ? CExtShellDialogFile::__DM_OPEN_MULTIPLE
                                                   : CExtShellDialogFile::__DM_OPEN;
}

CString CExtShellBrowseServices::JoinResultPaths(const CStringArray& arrPaths, bool bMultipleAllowed)
{
    const bool bQuoted = bMultipleAllowed && arrPaths.GetSize() > 1;
    CString strText;
    for (INT_PTR i = 0; i < arrPaths.GetSize(); ++i)
    {
        if (i > 0)
            strText += ' ';
        if (bQuoted)
            strText += '"' + arrPaths[i] + '"';
        else
            strText += arrPaths[i];
    }
    return strText;
}

INT_PTR CExtShellBrowseServices::RunFileDialog(CExtShellDialogFile& dlg)
{
    return dlg.DoModal();
}

INT_PTR CExtShellBrowseServices::RunFolderDialog(CExtShellDialogBrowseFor& dlg)
{
    return dlg.DoModal();
}

bool CExtShellBrowseServices::BrowseForFile(bool bOpenFileDialog, LPTSTR lpszPathBuffer, LPCTSTR lpszDefaultExtension,
                                            DWORD dwOptions, LPCTSTR lpszFilter, CWnd* pWndOwner)
{
    if (lpszPathBuffer == nullptr)
        return false;
    CExtShellLock lock;
    CExtShellDialogFile dlg(pWndOwner, FileDialogMode(bOpenFileDialog, dwOptions));
    if (lpszFilter != nullptr && *lpszFilter != '\0')
    {
        dlg.GetFilterCombo().SetFilterString(lpszFilter);
        if (lpszDefaultExtension != nullptr && *lpszDefaultExtension != '\0')
            dlg.m_nInitialFilterIndex = dlg.GetFilterCombo().FindFilterByMask(lpszDefaultExtension);
    }
    struct OptionPair
    {
        DWORD dwCell, dwDialog;
    };
    for (const OptionPair& pair : {OptionPair{OFN_PATHMUSTEXIST, CExtShellDialogFile::__FDO_PATH_MUST_EXIST},
                                   OptionPair{OFN_FILEMUSTEXIST, CExtShellDialogFile::__FDO_FILE_MUST_EXIST},
                                   OptionPair{OFN_OVERWRITEPROMPT, CExtShellDialogFile::__FDO_PROMPT_OVERWRITE}})
    {
        if ((dwOptions & pair.dwCell) != 0)
            dlg.m_dwOptions |= pair.dwDialog;
        else
            dlg.m_dwOptions &= ~pair.dwDialog;
    }
    const bool bMultiple = (dwOptions & OFN_ALLOWMULTISELECT) != 0;
    if (bMultiple)
        dlg.m_strInitialFileName = lpszPathBuffer;
    else
    {
        CString strText = lpszPathBuffer;
        strText.Trim(" \r\n\t\"");
        char szDrive[MAX_PATH] = {}, szDirectory[MAX_PATH] = {}, szName[MAX_PATH] = {}, szExtension[MAX_PATH] = {};
        // The buffer's text is shorter than MAX_PATH: every part fits.
        _splitpath(strText, szDrive, szDirectory, szName, szExtension);
        dlg.m_strInitialFolderPath = CString(szDrive) + szDirectory;
        dlg.m_strInitialFileName = CString(szName) + szExtension;
        // A given folder is where the dialog opens: neither the remembered
        // folder nor the current directory comes first.
        if (!dlg.m_strInitialFolderPath.IsEmpty())
            dlg.m_dwOptions &=
                ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER);
    }
    if (RunFileDialog(dlg) != IDOK)
        return false;
    return BrowseServicesStore(lpszPathBuffer, JoinResultPaths(dlg.m_arrResultPaths, bMultiple));
}

bool CExtShellBrowseServices::BrowseForFolder(LPCTSTR lpszCaption, LPTSTR lpszPathBuffer, LPCTSTR lpszRootFolder,
                                              DWORD dwOptions, HWND hWndOwner)
{
    if (lpszPathBuffer == nullptr)
        return false;
    CExtShellLock lock;
    CExtShellDialogBrowseFor dlg(CWnd::FromHandle(hWndOwner));
    if (lpszCaption != nullptr && *lpszCaption != '\0')
        dlg.m_strCustomCaption = lpszCaption;
    dlg.m_nOptions &=
        BYTE(CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER |
             CExtShellDialogBrowseFor::__BFO_EDIT_SHOWS_PATH | CExtShellDialogBrowseFor::__BFO_REMEMBER_FOLDER);
    CExtPIDL pidl;
    if (BrowseServicesFolderItem(lpszPathBuffer, hWndOwner, pidl))
    {
        dlg.m_pidlInitialFolder = pidl;
        dlg.m_nOptions &= BYTE(~CExtShellDialogBrowseFor::__BFO_REMEMBER_FOLDER);
    }
    CExtPIDL pidlRoot;
    if (BrowseServicesFolderItem(lpszRootFolder, hWndOwner, pidlRoot))
        dlg.m_pidlRoot = pidlRoot;
    if ((dwOptions & BIF_EDITBOX) != 0)
        dlg.m_nOptions |= CExtShellDialogBrowseFor::__BFO_SHOW_EDIT;
    else
        dlg.m_nOptions &= BYTE(~CExtShellDialogBrowseFor::__BFO_SHOW_EDIT);
    if ((dwOptions & BIF_NONEWFOLDERBUTTON) == 0)
        dlg.m_nOptions |= CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER;
    else
        dlg.m_nOptions &= BYTE(~CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER);
    dlg.GetTree().SetFillOption((dwOptions & BIF_RETURNONLYFSDIRS) == 0 && (dwOptions & BIF_BROWSEINCLUDEFILES) != 0,
                                false);
    if (RunFolderDialog(dlg) != IDOK || dlg.m_pidlInitialFolder.GetPtr() == nullptr)
        return false;
    const CString strPath = dlg.m_pidlInitialFolder.GetPath();
    if (strPath.IsEmpty())
        return false;
    return BrowseServicesStore(lpszPathBuffer, strPath);
}

void InstallShellBrowseServices()
{
    static CExtShellBrowseServices s_services;
    CExtServices::Install<CExtGridCellBrowseServices>(&s_services);
}
