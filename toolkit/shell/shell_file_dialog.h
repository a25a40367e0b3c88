// CExtShellDialogFile: the open/save file dialog (template 30720). A folder
// tree, a file list, the Look in and Files of type combo boxes, the
// file-name box and a row of icon buttons, kept on one folder, with a
// Back/Forward history. It runs in four modes (open one file, open several,
// save, save as) and answers the chosen paths.
//
// CExtShellDialogCreateFolder (template 30716) asks for a new folder's name.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/icon_button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/shell/shell_combo_box.h"
#include "toolkit/shell/shell_extensions_combo.h"
#include "toolkit/shell/shell_list_ctrl.h"
#include "toolkit/shell/shell_tree_ctrl.h"
#include "toolkit/shell/splitter_wnd.h"

#include <functional>
#include <vector>

// The first row after nStart (from row 0 when negative) whose display name,
// or else the last part of its file-system path, equals the name; -1 for an
// empty name, no list window or no match.
int FindListItemByName(CExtShellListCtrl& list, LPCTSTR lpszName, int nStart, bool bIgnoreCase);

// An edit that takes a file or folder name: a paste by any way (Ctrl+V,
// Shift+Insert, its context menu, a program's WM_PASTE) whose text holds a
// character the program's code page lacks is refused whole with a message
// (the names go to the file system as ANSI text, where the character would
// become another one).
class CExtShellNameEdit : public CExtEdit
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtShellDialogCreateFolder : public CExtNCW<CExtResizableDialog>
{
public:
    explicit CExtShellDialogCreateFolder(CWnd* pParentWnd = nullptr);
    ~CExtShellDialogCreateFolder() override;

    // The name as typed (not trimmed); empty unless the dialog ended with OK.
    const CString& GetFolderName() const { return m_strFolderName; }

    // Run by OK with a name no rule refuses, when set: makes the folder and
    // answers empty, or answers the message that tells why it could not
    // (a name another item has, the system's refusal); the dialog then
    // stays open with the name selected, for another one.
    std::function<CString(const CString&)> m_fnMakeFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A name no folder can have (a character it cannot hold, a device's
    // name, a part too long, a character the code page lacks) is refused
    // with a message; the edit keeps the focus with its text selected.
    void OnOK() override;
    void OnCancel() override;

    CExtButton m_wndOk;
    CExtButton m_wndCancel;
    CExtLabel m_wndLabel;
    CExtShellNameEdit m_wndEdit;
    CString m_strFolderName;
};

class CExtShellDialogFile : public CExtNCW<CExtResizableDialog>, public CExtShellLock
{
public:
    // The dialog modes.
    enum : int
    {
        __DM_OPEN = 0,
        __DM_OPEN_MULTIPLE = 1,
        __DM_SAVE = 2,
        __DM_SAVE_AS = 3,
    };
    // The option bits (m_dwOptions).
    enum : DWORD
    {
        __FDO_COLLAPSIBLE = 0x00000001,
        __FDO_START_COLLAPSED = 0x00000002,
        __FDO_SHOW_FILE_NAME = 0x00000004,
        __FDO_FILE_NAME_READ_ONLY = 0x00000008,
        __FDO_SHOW_FILTER = 0x00000010,
        __FDO_PATH_MUST_EXIST = 0x00000020,
        __FDO_FILE_MUST_EXIST = 0x00000040,
        __FDO_PROMPT_OVERWRITE = 0x00000080,
        __FDO_RESOLVE_SHORTCUTS = 0x00000100,
        __FDO_ANIMATE_COLLAPSE = 0x00000200,
        __FDO_USE_SPLITTER = 0x00000400,
        __FDO_SHOW_TREE = 0x00000800,
        __FDO_START_IN_CURRENT_DIR = 0x00001000,
        __FDO_CHANGE_CURRENT_DIR = 0x00002000,
        __FDO_RESTORE_DIR_ON_OK = 0x00004000,
        __FDO_RESTORE_DIR_ON_CANCEL = 0x00008000,
        __FDO_PERSIST_STATE = 0x00010000,
        __FDO_REMEMBER_FOLDER = 0x00020000,
        // Kept in the word; nothing here depends on them.
        __FDO_RESERVED_1 = 0x00040000,
        __FDO_RESERVED_2 = 0x00080000,
        __FDO_RESERVED_3 = 0x00100000,
        __FDO_DEFAULT = __FDO_SHOW_FILE_NAME | __FDO_SHOW_FILTER | __FDO_PROMPT_OVERWRITE | __FDO_RESOLVE_SHORTCUTS |
                        __FDO_USE_SPLITTER | __FDO_SHOW_TREE | __FDO_START_IN_CURRENT_DIR | __FDO_CHANGE_CURRENT_DIR |
                        __FDO_PERSIST_STATE | __FDO_REMEMBER_FOLDER | __FDO_RESERVED_1,
    };
    static constexpr DWORD kDefaultAutoCompleteFlags = 0x50000009;
    // Posted to the dialog when the list's selection changed by the user
    // (the changes of one click or key come to one fill of the name box).
    static const UINT g_nMsgSelectionChanged;

    // The splitter between the folder tree and the file list: bars and gaps
    // of 4 pixels (scaled), no borders. Tree and list become its two panes;
    // their commands, notifications and shell messages go on to the dialog
    // with the ids they had there.
    class SplitterWndForTreeAndList : public CExtSplitterWnd
    {
    public:
        SplitterWndForTreeAndList();
        ~SplitterWndForTreeAndList() override;
        // False when it already has a window, when tree, list or parent has
        // none, or when the static splitter cannot be made.
        virtual bool CreateForTreeAndList(CWnd& wndTree, CWnd& wndList, CWnd& wndParent, bool bShowTree, DWORD dwStyle,
                                          UINT nId);

        UINT m_nTreeId;
        UINT m_nListId;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        UINT SavedId(UINT nPaneId) const;
    };
    static constexpr UINT kSplitterId = 32766;

    CExtShellDialogFile(CWnd* pParentWnd = nullptr, int nDialogMode = __DM_OPEN);
    ~CExtShellDialogFile() override;

    HWND GetOwnerHwnd() const override { return m_hWnd; }

    // Section, key and profile of the stored state.
    virtual void GetRegistryLocation(CString& strSection, CString& strKey, CString& strProfile);
    // Fills the chosen items and the result paths from the box; whether the
    // box is acceptable.
    virtual bool ParseFileNameBox(bool bSelectInList);
    virtual void FillNameBoxFromSelection();
    virtual void GoBack();
    virtual void GoForward();
    virtual void ApplyFilterToList();
    virtual void ResolveShortcuts();
    virtual void CleanupOnClose();
    virtual void SetupAnchors();
    virtual bool NavigateToTypedFolder();
    // A hook of derived dialogs: whether a child takes part in a collapse
    // or an expansion (true).
    virtual bool CanRepositionOnCollapse(bool bCollapsing, bool bHiding, HWND hWnd);
    // Moves the window in two steps at least 100 ms apart when animation is
    // on; false when it did nothing.
    virtual bool AnimateResize(bool bCollapsing, const CRect& rcOld, const CRect& rcNew);
    // Enables and shows the second button, hides and disables the first.
    virtual void SwapCollapseButtons(CWnd& wndHide, CWnd& wndShow);
    // Writes or reads the layout state; false when the dialog has no window
    // or the archive failed (rethrown only when asked).
    virtual bool SerializeState(CArchive& ar, bool bRethrow = false);
    bool LoadState();
    bool SaveState();
    bool IsCollapsed() const { return !m_arrHiddenOnCollapse.empty(); }
    void Collapse();
    void Expand();
    void ArrangeAnchoredControls(int cx = -1, int cy = -1) override;
    bool GetTrackSizeLimits(MINMAXINFO* pMMI) override;

    CExtNCSB<CExtShellTreeCtrl>& GetTree() { return m_wndTree; }
    CExtNCSB<CExtShellListCtrl>& GetList() { return m_wndList; }
    CExtNCSB<CExtShellComboBox>& GetLocationCombo() { return m_wndLocation; }
    CExtShellExtensionsComboBox& GetFilterCombo() { return m_wndFilter; }
    SplitterWndForTreeAndList& GetSplitter() { return m_wndSplitter; }
    const CString& GetObjectName() const { return m_strObjectName; }
    const CExtArrayOfPIDLs& GetChosenItems() const { return m_arrChosenItems; }
    const CExtArrayOfPIDLs& GetHistory() const { return m_arrHistory; }
    int GetHistoryIndex() const { return m_nHistoryIndex; }

    // ---- set by the caller before DoModal ------------------------------------------------

    int m_nDialogMode;
    CExtPIDL m_pidlRoot;
    bool m_bAllowCreateFolder;
    bool m_bAllowDelete;
    CString m_strCustomCaption;
    CString m_strCustomOkText;
    CString m_strCustomCancelText;
    CString m_strCustomFileNameLabel;
    CString m_strCustomFilterLabel;
    CString m_strInitialFileName;
    // The folder to open; after OK the folder the list showed.
    CString m_strInitialFolderPath;
    CExtPIDL m_pidlInitialFolder;
    // 0 icons, 1 details, 2 small icons, 3 list.
    int m_nListView;
    int m_nInitialFilterIndex;
    bool m_bAutoComplete;
    DWORD m_dwAutoCompleteFlags;
    CString m_strRegSection;
    CString m_strRegKey;
    CString m_strRegProfile;
    bool m_bUseInitialPosition;
    CPoint m_ptInitialPosition;
    DWORD m_dwOptions;

    // ---- results (after IDOK) ------------------------------------------------------------

    CStringArray m_arrResultPaths;
    CString m_strResultText;
    CString m_strResultFolderPath;
    CExtPIDL m_pidlResultFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    void OnUpOneLevel();
    void OnDelete();
    void OnCreateNewFolder();
    void OnRefresh();
    void OnViewCommand(UINT nId);
    void OnUpdateViewCommand(CCmdUI* pCmdUI);
    void OnChangeFileName();
    void OnFilterSelEndOk();
    LRESULT OnSelectionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnListLocationChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnComboLocationChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnTreeItemDelayedFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnShellItemExecute(WPARAM wParam, LPARAM lParam);

    // The handling of a new folder of the list (also run by Refresh).
    void HandleListLocationChanged();
    void FilterChanged();
    bool HandleEnterInNameBox();
    // Shows the reason the last parse refused the box (a missing folder or
    // file, a character no file name holds); false when it has none.
    bool TellRefusal();
    bool HasRefusalToTell() const;
    void LoadButtonImages();
    void ChooseStartFolder(const CString& strInitialPath, CExtPIDL& pidlLocal);
    void ApplyAutoComplete();
    void SaveOnClose(bool bOk);
    void EnableChild(UINT nId, bool bEnable);
    // Enables or disables a control; a control disabled while it holds the
    // focus first gives it to the name box (the list when the box is not
    // shown): a disabled window keeps no focus and none would be given back.
    void EnableControl(CWnd& wnd, bool bEnable);
    // The focus to the name box, its text selected (after OK or Enter opened
    // a folder or filtered the list, after a question or a refusal), so that
    // the next typing replaces it.
    void FocusNameBox();
    // A key in the name box or in the label editor of the list or the tree
    // (a rename): the characters it gives are taken as the platform gives
    // them, before the ANSI message loop changes them. In the name box one
    // the program's code page lacks is refused with a message, never entered
    // as another (Ctrl+V and Shift+Insert check the clipboard's text the
    // same way); a label editor takes it as it is, and the list or the tree
    // refuses the whole new name when the edit ends (a message box now
    // would end the edit with the name typed so far). True when the key was
    // handled here.
    bool PreTranslateNameBoxKey(MSG* pMsg);
    // A key or a press anywhere in the dialog but the tree, while a keyboard
    // move of the tree still waits for its delayed focus: the move is
    // settled first (the list and the box follow the tree now), so that the
    // input lands after the move it came after, whenever the tree's timer
    // would have come. A press in the list acts on the rows it shows: the
    // tree goes back to the list's folder instead.
    void SettleTreeMoveBeforeInput(const MSG& msg);
    // OK by the typing rule: the tree's folder has a path or the mode opens.
    void EnableOkByParse(bool bSelectInList);
    // A selection change not yet in the name box is put there, and OK
    // follows it. Run by the posted message, which comes before the next
    // input, and by OK, Enter and a double click before they read the box.
    void ApplyPendingSelection();
    void FocusFirstListItem();
    // The deferred requests, dropped when the control already holds the item.
    void DelayTreeFocus(LPCITEMIDLIST pidl);
    void DelayListFocus(LPCITEMIDLIST pidl);
    void DelayComboSelect(LPCITEMIDLIST pidl);
    CExtPIDL TreeFocusedFolder();
    CString ListFolderPath() const;

    CExtLabel m_wndLabelFileName;
    CExtShellNameEdit m_wndFileName;
    CExtLabel m_wndLabelFilter;
    CExtShellExtensionsComboBox m_wndFilter;
    CExtButton m_wndOk;
    CExtButton m_wndCancel;
    CExtIconButton m_wndBack;
    CExtIconButton m_wndForward;
    CExtLabel m_wndLabelLookIn;
    CExtNCSB<CExtShellComboBox> m_wndLocation;
    CExtIconButton m_wndUp;
    CExtIconButton m_wndDelete;
    CExtIconButton m_wndNewFolder;
    CExtIconButton m_wndRefresh;
    CExtIconButton m_wndViewMenu;
    CExtNCSB<CExtShellTreeCtrl> m_wndTree;
    CExtNCSB<CExtShellListCtrl> m_wndList;
    CExtIconButton m_wndCollapse;
    CExtIconButton m_wndExpand;
    SplitterWndForTreeAndList m_wndSplitter;

    CExtArrayOfPIDLs m_arrChosenItems;
    // The result paths when the run began: a Cancel gives them back (the
    // parses of the run write the result paths).
    CStringArray m_arrResultPathsAtStart;
    CExtArrayOfPIDLs m_arrHistory;
    int m_nHistoryIndex;
    CString m_strObjectName;
    CString m_strSavedDirectory;
    bool m_bTreeSync;
    bool m_bListSync;
    bool m_bComboSync;
    bool m_bHistoryNavigation;
    bool m_bSuppress;
    bool m_bParsing;
    bool m_bFilling;
    // What the last parse refused and can tell the user: the folder of a
    // result path found missing (or a typed folder that names nothing), the
    // first typed file found missing under "file must exist", and the first
    // name no file can have, for the reason m_nBadKind says (m_chBad the
    // character within it or at its end; m_nBadLength the length of the path
    // that is too long, or of its part that is).
    enum BadNameKind
    {
        __BAD_CHARACTER,
        __BAD_ENDING,
        __BAD_DEVICE,
        __BAD_TOO_LONG,
        __BAD_PART_TOO_LONG,
        // A name not a full path where the view shows no folder of files.
        __BAD_NO_FOLDER,
        // A name of a folder (among several, or not opened).
        __BAD_FOLDER,
    };
    CString m_strMissingFolder;
    CString m_strMissingFile;
    CString m_strBadName;
    char m_chBad;
    int m_nBadKind;
    int m_nBadLength;
    // Set by OnOK around its own parse: every name is examined whatever the
    // existence options.
    bool m_bParseForOk;
    // The collapse state: the children hidden and those moved up, the height
    // removed and the fixed height while collapsed.
    std::vector<HWND> m_arrHiddenOnCollapse;
    std::vector<HWND> m_arrMovedOnCollapse;
    int m_nRemovedHeight;
    int m_nCollapsedHeight;
    bool m_bAnimating;
    // A selection change waits for its fill (its message is posted); one
    // made while the list had the focus (the user's) fills the box.
    bool m_bSelectionPending;
    bool m_bSelectionFromList;

    DECLARE_MESSAGE_MAP()
};
