// CExtShellBrowseServices: the grid cells' file and folder browsing
// (CExtGridCellBrowseServices, declared by the cells) run on the toolkit's
// own dialogs: CExtShellDialogFile for a file, CExtShellDialogBrowseFor for
// a folder, each modal under a CExtShellLock. A program installs it with
// InstallShellBrowseServices (InstallToolkitServices does).
#pragma once

#include "framework/framework.h"

#include "toolkit/grid/cells/grid_cell_browse_services.h"

class CExtShellDialogFile;
class CExtShellDialogBrowseFor;

class CExtShellBrowseServices : public CExtGridCellBrowseServices
{
public:
    bool BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension, DWORD dwOptions,
                       LPCTSTR lpszFilter, CWnd* pWndOwner) override;
    bool BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder, DWORD dwOptions,
                         HWND hWndOwner) override;

    // A single path's folder part (drive and folders, with the last
    // separator) and its name part, of any length.
    static void SplitPath(const CString& strPath, CString& strFolder, CString& strName);

    // The file dialog's mode for the cell's request: open one file, open
    // several (OFN_ALLOWMULTISELECT), or save.
    static int FileDialogMode(bool bOpenFileDialog, DWORD dwOptions);
    // The chosen paths as one text: one blank between two paths, each in
    // double quotes when several were allowed and chosen.
    static CString JoinResultPaths(const CStringArray& arrPaths, bool bMultipleAllowed);

protected:
    // Runs the prepared dialog modally (a test's seam).
    virtual INT_PTR RunFileDialog(CExtShellDialogFile& dlg);
    virtual INT_PTR RunFolderDialog(CExtShellDialogBrowseFor& dlg);
};

// Installs the toolkit's instance.
void InstallShellBrowseServices();
