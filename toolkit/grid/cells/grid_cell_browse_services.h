// CExtGridCellBrowseServices: how the file and folder cells ask for a path.
// The toolkit's file and folder dialogs live in a later folder
// (toolkit/shell, InstallShellBrowseServices); while none is installed no
// dialog shows and the cell keeps its text.
//
// Both operations take the cell's whole text in strPath and, when the user
// confirms, put the chosen path (or paths) there whole and answer true;
// otherwise they leave strPath alone and answer false.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtGridCellBrowseServices
{
public:
    static constexpr const char* kServiceName = "CExtGridCellBrowseServices";
    virtual ~CExtGridCellBrowseServices() = default;

    // A file to open (bOpenFileDialog) or to save. dwOptions are the cell's
    // OFN_* bits (OFN_ALLOWMULTISELECT, OFN_PATHMUSTEXIST,
    // OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT count); the filter is a list of
    // "description|masks|" pairs; default extension and filter may be null.
    // Several chosen files are put in double quotes, one blank apart.
    virtual bool BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension, DWORD dwOptions,
                               LPCTSTR lpszFilter, CWnd* pWndOwner)
    {
        (void)bOpenFileDialog;
        (void)strPath;
        (void)lpszDefaultExtension;
        (void)dwOptions;
        (void)lpszFilter;
        (void)pWndOwner;
        return false;
    }

    // A folder. dwOptions are the cell's BIF_* bits (BIF_EDITBOX,
    // BIF_NONEWFOLDERBUTTON, BIF_RETURNONLYFSDIRS, BIF_BROWSEINCLUDEFILES
    // count); caption and root folder may be null.
    virtual bool BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder, DWORD dwOptions,
                                 HWND hWndOwner)
    {
        (void)lpszCaption;
        (void)strPath;
        (void)lpszRootFolder;
        (void)dwOptions;
        (void)hWndOwner;
        return false;
    }
};
