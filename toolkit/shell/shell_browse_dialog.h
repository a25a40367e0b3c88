// CExtShellDialogBrowseFor: the folder-picking dialog (template 30710). A
// shell folder tree with an optional prompt above it, an optional "Folder:"
// edit below it in which a path can be typed, an optional Make New Folder
// button, and OK / Cancel. OK takes the folder the Folder box names (a
// whole path, or a name relative to the folder chosen in the tree), the
// tree's folder while the box shows it, and refuses a folder that does not
// exist. The chosen folder can be remembered in the registry for the next
// run.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/shell/shell_tree_ctrl.h"

class CExtShellDialogBrowseFor : public CExtNCW<CExtResizableDialog>, public CExtShellLock
{
public:
    // The option bits (m_nOptions).
    enum : BYTE
    {
        __BFO_SHOW_EDIT = 0x01,
        __BFO_SHOW_NEW_FOLDER = 0x02,
        __BFO_EDIT_SHOWS_PATH = 0x04,
        __BFO_START_IN_CURRENT_DIR = 0x08,
        __BFO_CHANGE_CURRENT_DIR = 0x10,
        __BFO_RESTORE_DIR_ON_OK = 0x20,
        __BFO_RESTORE_DIR_ON_CANCEL = 0x40,
        __BFO_REMEMBER_FOLDER = 0x80,
        __BFO_DEFAULT = __BFO_START_IN_CURRENT_DIR | __BFO_CHANGE_CURRENT_DIR | __BFO_REMEMBER_FOLDER,
    };
    static constexpr DWORD kDefaultAutoCompleteFlags = 0x50000009;

    explicit CExtShellDialogBrowseFor(CWnd* pParentWnd = nullptr);
    ~CExtShellDialogBrowseFor() override;

    // Section, key and profile of the remembered folder.
    virtual void GetRegistryLocation(CString& strSection, CString& strKey, CString& strProfile);

    CExtNCSB<CExtShellTreeCtrl>& GetTree() { return m_wndTree; }
    HWND GetOwnerHwnd() const override { return m_hWnd; }

    // Texts replacing the template's when not empty.
    CString m_strCustomCaption;
    CString m_strCustomOkText;
    CString m_strCustomCancelText;
    CString m_strCustomNewFolderText;
    CString m_strCustomFolderLabel;
    // The prompt above the tree; empty hides it and the tree takes its place.
    CString m_strPrompt;
    // Overrides of the registry location.
    CString m_strRegSection;
    CString m_strRegKey;
    CString m_strRegProfile;
    // The tree's root (empty: the desktop).
    CExtPIDL m_pidlRoot;
    // The folder to select at start; after the dialog the selected folder
    // (emptied by Cancel).
    CExtPIDL m_pidlInitialFolder;
    CString m_strInitialFolder;
    // The selected folder's display name (emptied by Cancel).
    CString m_strDisplayName;
    bool m_bAutoComplete;
    DWORD m_dwAutoCompleteFlags;
    bool m_bSaveWindowPosition;
    BYTE m_nOptions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnChangeEdit();
    void OnMakeNewFolder();
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnTreeItemDelayedFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnShellItemExecute(WPARAM wParam, LPARAM lParam);

    // Steps of the start.
    void ApplyLayout();
    void ChooseStartFolder(const CString& strInitialPath, CExtPIDL& pidlLocal);
    void RememberFocusedFolder();
    void ApplyAutoComplete();

    CExtNCSB<CExtShellTreeCtrl> m_wndTree;
    CExtLabel m_wndLabelPrompt;
    CExtLabel m_wndLabelFolder;
    CExtEdit m_wndEdit;
    CExtButton m_wndNewFolder;
    CExtButton m_wndOk;
    CExtButton m_wndCancel;
    // The Folder box shows the tree's folder, written by the dialog (path or
    // name); a text then typed or set by the program clears it.
    void ShowTreeFolderInEdit(HTREEITEM hItem);
    // The folder the Folder box names when OK is taken: its text typed as a
    // whole path or as a name relative to the chosen folder; false (and the
    // user told) when it names no existing folder.
    bool ResolveEditFolder(CExtPIDL& pidl, CString& strPath);
    // The user told of a refusal; the box gets the focus, its text selected.
    void TellEditRefusal(const CString& strMessage);

    CString m_strSavedDirectory;
    bool m_bEditDrivesTree;
    // The dialog writes the box (its EN_CHANGE is no typing).
    bool m_bWritingEdit = false;
    // The box holds the text the dialog wrote for the tree's folder.
    bool m_bEditShowsTree = true;
    // The tree moves because of the box's text (the box is not rewritten).
    bool m_bEditMovingTree = false;
    // The path of the folder the box last showed for the tree: the chosen
    // folder a relative name is taken in.
    CString m_strEditBaseFolder;

    DECLARE_MESSAGE_MAP()
};
