// The path cells: CExtGridCellFile (a file path with the file dialog of its
// ellipsis button), CExtGridCellFileImage (the same, the file shown as the
// cell's icon) and CExtGridCellFolder (a folder path with the folder
// dialog). The dialogs are the installed CExtGridCellBrowseServices'.
#pragma once

#include "toolkit/grid/cells/grid_cell_text.h"

class CExtGridCellFile : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFile)
public:
    // The ellipsis button; an open dialog, OFN_EXPLORER, OFN_FILEMUSTEXIST
    // and OFN_PATHMUSTEXIST, no default extension, every file.
    explicit CExtGridCellFile(CExtGridDataProvider* pDataProvider = nullptr);

    // The string record, then the open-dialog flag, the default extension,
    // the options and the filter.
    void Serialize(CArchive& ar) override;
    // The string cell's part; from another file cell its dialog settings,
    // else the defaults.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The ellipsis button: after the grid's hook, focus and selection come to
    // the cell and BrowseForFile runs on its text; a confirmed path becomes
    // the text and the grid is told.
    void OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType) override;

    // F4 in the editor of a cell that is not read-only: the editor ends
    // saving and the ellipsis button opens.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;

    // The installed browse service's BrowseForFile: strPath is the whole
    // text in, the chosen path or paths out.
    virtual bool BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension, DWORD dwOptions,
                               LPCTSTR lpszFilter, CWnd* pWndOwner);

    // "description|masks|" pairs ended by a second "|"; null when empty
    // (the default extension likewise).
    LPCTSTR GetFilterIfAny() const { return m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString(); }
    void SetFilter(LPCTSTR pszFilter) { m_strFilter = pszFilter != nullptr ? pszFilter : ""; }
    LPCTSTR GetDefaultExtensionIfAny() const
    {
        return m_strDefaultExtension.IsEmpty() ? nullptr : m_strDefaultExtension.GetString();
    }
    void SetDefaultExtension(LPCTSTR pszExtension)
    {
        m_strDefaultExtension = pszExtension != nullptr ? pszExtension : "";
    }
    bool GetOpenFileDialog() const { return m_bOpenFileDialog; }
    void SetOpenFileDialog(bool bOpen) { m_bOpenFileDialog = bOpen; }
    DWORD GetFileDialogOptions() const { return m_dwOptions; }
    void SetFileDialogOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }

    static constexpr DWORD DEFAULT_OPTIONS = 0x00081800;
    static constexpr LPCTSTR DEFAULT_FILTER = "All Files (*.*)|*.*||";

private:
    bool m_bOpenFileDialog;
    DWORD m_dwOptions;
    CString m_strDefaultExtension;
    CString m_strFilter;
};

class CExtGridCellFileImage : public CExtGridCellFile
{
    DECLARE_SERIAL(CExtGridCellFileImage)
public:
    // The file cell offering icon files first.
    explicit CExtGridCellFileImage(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFileImage() override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Always 20 x 13.
    CSize GetIconSize() const override;
    // 6 at the left, 1 elsewhere.
    void GetContentMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const override;
    // The window colour, the file's icon stretched over it, a black frame.
    // The icon is loaded once for each text the cell shows and kept; paths
    // off this machine (UNC names, network drives) are never loaded.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;

    // How icon files are loaded (LoadImage from the file by default); a test
    // counts the loads. Answers the previous loader.
    using FileIconLoader = HICON (*)(LPCTSTR pszPath);
    static FileIconLoader SetFileIconLoader(FileIconLoader pfnLoader);
    // Whether a path names a file on this machine: not a UNC name, not on a
    // network drive.
    static bool IsLocalFilePath(LPCTSTR pszPath);

private:
    void DropIcon() const;

    mutable HICON m_hIcon;
    mutable CString m_strIconPath;
    mutable bool m_bIconLoaded;
};

class CExtGridCellFolder : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellFolder)
public:
    // The ellipsis button; BIF_RETURNONLYFSDIRS and BIF_EDITBOX, plus
    // BIF_NEWDIALOGSTYLE with common controls 5.0 or later.
    explicit CExtGridCellFolder(CExtGridDataProvider* pDataProvider = nullptr);

    // The string record, then the options, the caption and the root folder.
    void Serialize(CArchive& ar) override;
    // The string cell's part; from another folder cell its dialog settings,
    // else 0x11 and no caption or root.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The ellipsis button as the file cell's, with BrowseForFolder.
    void OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType) override;

    // F4 in the editor of a cell that is not read-only: the editor ends
    // saving and the ellipsis button opens.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;

    // The installed browse service's BrowseForFolder with the cell's options.
    virtual bool BrowseForFolder(LPCTSTR lpszCaption, CString& strPath, LPCTSTR lpszRootFolder, HWND hWndOwner);

    DWORD GetFolderDialogOptions() const { return m_dwOptions; }
    void SetFolderDialogOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
    LPCTSTR GetCaptionIfAny() const { return m_strCaption.IsEmpty() ? nullptr : m_strCaption.GetString(); }
    void SetCaption(LPCTSTR pszCaption) { m_strCaption = pszCaption != nullptr ? pszCaption : ""; }
    LPCTSTR GetRootFolderIfAny() const { return m_strRootFolder.IsEmpty() ? nullptr : m_strRootFolder.GetString(); }
    void SetRootFolder(LPCTSTR pszRoot) { m_strRootFolder = pszRoot != nullptr ? pszRoot : ""; }

    // 0x11, plus 0x40 with common controls 5.0 or later.
    static DWORD DefaultOptions();

private:
    DWORD m_dwOptions;
    CString m_strCaption;
    CString m_strRootFolder;
};
