/*
 * Turns a grid cell's browse request into a run of one of the toolkit's dialogs. Both browse
 * methods take the same path: a dialog is built under a shell lock, the caller's OFN_ or BIF_ bits
 * and starting text become its options and initial fields, and a virtual Run method shows it
 * modally. The result goes back through strPath, which is written only on success, so a cancelled
 * browse leaves the caller's text as it was.
 */
#include "toolkit/shell/shell_browse_services.h"

#include "toolkit/shell/shell_browse_dialog.h"
#include "toolkit/shell/shell_file_dialog.h"
#include "toolkit/shell/shell_start_folder.h"

#include <shlobj.h>

namespace {

// A folder given as text: a file-system folder, or a file that browses
// like one.
bool BrowseServicesFolderItem(LPCTSTR lpszPath, HWND hWndOwner, CExtPIDL& pidl)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || !pidl.SetFromPath(lpszPath, hWndOwner))
        return false;
    if (IsFileSystemFolder(pidl) || pidl.IsBrowsableFileFolder())
        return true;
    // The text parsed but names neither kind of folder, for example a plain document; the list is
    // emptied so that a refusal leaves no half-accepted item behind.
    pidl.Empty();
    return false;
}

} // namespace

int CExtShellBrowseServices::FileDialogMode(bool bOpenFileDialog, DWORD dwOptions)
{
    // Saving is decided first, so OFN_ALLOWMULTISELECT has no effect on a save request.
    if (!bOpenFileDialog)
        return CExtShellDialogFile::__DM_SAVE;
    return (dwOptions & OFN_ALLOWMULTISELECT) != 0 ? CExtShellDialogFile::__DM_OPEN_MULTIPLE
                                                   : CExtShellDialogFile::__DM_OPEN;
}

CString CExtShellBrowseServices::JoinResultPaths(const CStringArray& arrPaths, bool bMultipleAllowed)
{
    // One path stays bare even when several were allowed; a.txt and b.txt chosen together become
    // "a.txt" "b.txt".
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

void CExtShellBrowseServices::SplitPath(const CString& strPath, CString& strFolder, CString& strName)
{
    int nNameStart = strPath.ReverseFind('\\');
    const int nSlash = strPath.ReverseFind('/');
    if (nSlash > nNameStart)
        nNameStart = nSlash;
    // Steps past the separator: in C:\dir\a.txt the last one is at 6, so the name starts at 7.
    // With no separator -1 becomes 0, and the whole text is the name.
    ++nNameStart;
    // "C:name": the drive alone is the folder part.
    if (nNameStart == 0 && strPath.GetLength() >= 2 && strPath[1] == ':')
        nNameStart = 2;
    strFolder = strPath.Left(nNameStart);
    strName = strPath.Mid(nNameStart);
}

bool CExtShellBrowseServices::BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension,
                                            DWORD dwOptions, LPCTSTR lpszFilter, CWnd* pWndOwner)
{
    CExtShellLock lock;
    CExtShellDialogFile dlg(pWndOwner, FileDialogMode(bOpenFileDialog, dwOptions));
    if (lpszFilter != nullptr && *lpszFilter != '\0')
    {
        dlg.GetFilterCombo().SetFilterString(lpszFilter);
        // The index is looked up in the filters just set, so a default extension without a filter
        // string is ignored.
        if (lpszDefaultExtension != nullptr && *lpszDefaultExtension != '\0')
            dlg.m_nInitialFilterIndex = dlg.GetFilterCombo().FindFilterByMask(lpszDefaultExtension);
    }
    struct OptionPair
    {
        DWORD dwCell, dwDialog;
    };
    // Each of the three bits is set or cleared, so the caller's request replaces the dialog's own
    // default either way.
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
    // The text may hold several quoted paths, which SplitPath would cut at the last separator, so
    // it is passed on whole.
    if (bMultiple)
        dlg.m_strInitialFileName = strPath;
    else
    {
        CString strText = strPath;
        strText.Trim(" \r\n\t\"");
        SplitPath(strText, dlg.m_strInitialFolderPath, dlg.m_strInitialFileName);
        // A given folder is where the dialog opens: neither the remembered
        // folder nor the current directory comes first.
        if (!dlg.m_strInitialFolderPath.IsEmpty())
            dlg.m_dwOptions &=
                ~(CExtShellDialogFile::__FDO_START_IN_CURRENT_DIR | CExtShellDialogFile::__FDO_REMEMBER_FOLDER);
    }
    if (RunFileDialog(dlg) != IDOK)
        return false;
    strPath = JoinResultPaths(dlg.m_arrResultPaths, bMultiple);
    return true;
}

bool CExtShellBrowseServices::BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder,
                                              DWORD dwOptions, HWND hWndOwner)
{
    CExtShellLock lock;
    CExtShellDialogBrowseFor dlg(CWnd::FromHandle(hWndOwner));
    if (lpszCaption != nullptr && *lpszCaption != '\0')
        dlg.m_strCustomCaption = lpszCaption;
    // Clears the bits that start in, change or restore the current directory; the edit and
    // new-folder bits are decided again below from dwOptions.
    dlg.m_nOptions &=
        BYTE(CExtShellDialogBrowseFor::__BFO_SHOW_EDIT | CExtShellDialogBrowseFor::__BFO_SHOW_NEW_FOLDER |
             CExtShellDialogBrowseFor::__BFO_EDIT_SHOWS_PATH | CExtShellDialogBrowseFor::__BFO_REMEMBER_FOLDER);
    CExtPIDL pidl;
    if (BrowseServicesFolderItem(strPath, hWndOwner, pidl))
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
    // BIF_RETURNONLYFSDIRS wins over BIF_BROWSEINCLUDEFILES when both are given.
    dlg.GetTree().SetFillOption((dwOptions & BIF_RETURNONLYFSDIRS) == 0 && (dwOptions & BIF_BROWSEINCLUDEFILES) != 0,
                                false);
    if (RunFolderDialog(dlg) != IDOK || dlg.m_pidlInitialFolder.GetPtr() == nullptr)
        return false;
    const CString strChosen = dlg.m_pidlInitialFolder.GetPath();
    // A chosen item that yields no path counts as no result.
    if (strChosen.IsEmpty())
        return false;
    strPath = strChosen;
    return true;
}

void InstallShellBrowseServices()
{
    // Lives until the program ends, so the installed pointer outlasts this call, and a repeated
    // call installs the same object.
    static CExtShellBrowseServices s_services;
    CExtServices::Install<CExtGridCellBrowseServices>(&s_services);
}
