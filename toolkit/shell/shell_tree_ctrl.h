// CExtWTC<T>: the lazy-expansion layer over a toolkit tree control: an item's
// children are made when it expands and deleted when it collapses.
//
// CExtShellTreeCtrl: the shell namespace as a tree on that layer. One root
// item (the desktop or a chosen root folder); children filled on expansion
// through the shell's folder enumeration, filtered by attributes; the system
// small icons with dimmed hidden and read-only items and the link and share
// overlays; expanded folders kept current through the folder watching of
// shell_watch.h. Its user commands (context menu, execute, rename, delete,
// new folder, focusing by item-id list or path, keys) are in
// shell_tree_commands.cpp.
//
// Sources: shell_tree_ctrl.cpp (filling, watching, icons, window
// procedure), shell_tree_commands.cpp (the commands).
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/lists/tree_ctrl.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_context_menu.h"
#include "toolkit/shell/shell_item_data.h"
#include "toolkit/shell/shell_pidl.h"
#include "toolkit/shell/shell_watch.h"

#include <string>
#include <unordered_map>

// ---- CExtWTC ---------------------------------------------------------------------

template <class T>
class CExtWTC : public T
{
public:
    // Fills the item's children (TVI_ROOT: the whole tree); the layer has
    // nothing to fill and answers false.
    virtual bool FillChildren(HTREEITEM /*hItem*/, bool /*bClearFirst*/ = true) { return false; }
    // Refills the whole tree; the focused item is made visible while the
    // horizontal scroll position stays where it was.
    virtual void RefreshRoot()
    {
        OnPrepareRefill(TVI_ROOT);
        ExpandItemNotify(TVI_ROOT, TVE_EXPAND);
        if (this->m_hWnd == nullptr)
            return;
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        const BOOL bHorz = ::GetScrollInfo(this->m_hWnd, SB_HORZ, &si);
        if (HTREEITEM hFocused = this->GetSelectedItem())
            this->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hFocused));
        if (bHorz)
        {
            si.fMask = SIF_ALL;
            ::SetScrollInfo(this->m_hWnd, SB_HORZ, &si, FALSE);
        }
    }
    // Called before an item is filled again; nothing here.
    virtual void OnPrepareRefill(HTREEITEM /*hItem*/) {}
    // An item other than TVI_ROOT without children: false and nothing else.
    // Otherwise its children go and it fills again.
    virtual bool RefreshItem(HTREEITEM hItem)
    {
        if (hItem != TVI_ROOT && this->GetChildItem(hItem) == nullptr)
            return false;
        this->DeleteChildItems(hItem);
        if (hItem == TVI_ROOT)
            RefreshRoot();
        else
        {
            OnPrepareRefill(hItem);
            ExpandItemNotify(hItem, TVE_EXPAND);
        }
        return true;
    }

    // A collapse deletes the children and keeps the button; an expansion
    // fills first and then sets the children flag from what it found.
    // TVI_ROOT fills the whole tree.
    bool ExpandItemNotify(HTREEITEM hItem, UINT nCode) override
    {
        if (this->m_hWnd == nullptr || hItem == nullptr)
            return false;
        if (hItem == TVI_ROOT)
            return FillChildren(TVI_ROOT, true);
        const bool bExpanded = this->IsItemExpanded(hItem);
        const UINT nAction = nCode & 0x0F;
        const bool bCollapse = nAction == TVE_COLLAPSE || (nAction == TVE_TOGGLE && bExpanded);
        if (bCollapse)
        {
            this->DeleteChildItems(hItem);
            SetChildrenFlag(hItem, 1);
            this->SetItemState(hItem, 0, TVIS_EXPANDED);
            return T::ExpandItemNotify(hItem, TVE_COLLAPSE);
        }
        // An item filled just before its expansion is not filled again.
        const bool bFilled = hItem == m_hItemFilled || FillChildren(hItem, true);
        const bool bHasChildren = this->GetChildItem(hItem) != nullptr;
        if (bFilled)
            SetChildrenFlag(hItem, bHasChildren ? 1 : 0);
        else if (!bHasChildren)
            this->SetItemState(hItem, 0, TVIS_EXPANDED);
        T::ExpandItemNotify(hItem, TVE_EXPAND);
        return true;
    }

    // The item's children flag (TVIF_CHILDREN).
    int GetChildrenFlag(HTREEITEM hItem) const
    {
        TVITEMA item = {};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        if (this->m_hWnd == nullptr || !::SendMessageA(this->m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
            return 0;
        return item.cChildren;
    }
    void SetChildrenFlag(HTREEITEM hItem, int nChildren)
    {
        TVITEMA item = {};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        item.cChildren = nChildren;
        if (this->m_hWnd != nullptr)
            ::SendMessageA(this->m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }

protected:
    // Expands an item whose children were just filled (a root item filled
    // with the tree): everything an expansion does but the fill.
    bool ExpandFilledItem(HTREEITEM hItem)
    {
        const HTREEITEM hBefore = m_hItemFilled;
        m_hItemFilled = hItem;
        const bool bResult = ExpandItemNotify(hItem, TVE_EXPAND);
        m_hItemFilled = hBefore;
        return bResult;
    }

private:
    HTREEITEM m_hItemFilled = nullptr;
};

// ---- CExtShellTreeCtrl -----------------------------------------------------------

class CExtShellTreeCtrl : public CExtWTC<CExtTreeCtrl>, public CExtShellLock
{
    DECLARE_DYNCREATE(CExtShellTreeCtrl)
public:
    // The option and state bits (m_nOptions).
    enum : BYTE
    {
        __STF_INCLUDE_FILES = 0x01,
        __STF_PARSING_NAMES = 0x02,
        __STF_WATCH = 0x04,
        __STF_ICONS_OUT_OF_DATE = 0x08,
        __STF_EXECUTE_FILES = 0x10,
        __STF_CONTEXT_MENU = 0x20,
        __STF_MENU_TRACKING = 0x40,
    };
    // The context menu's command ids and the shell's rename command in it.
    enum : UINT
    {
        __CMD_FIRST = 10000,
        __CMD_LAST = 20000,
        __CMD_RENAME = 10018,
        __CMD_PLACEHOLDER = 0x8009,
    };
    static constexpr DWORD kDefaultShownAttributes = 0xFF378177;
    static constexpr BYTE kDefaultHiddenAlpha = 0x48;
    static constexpr BYTE kDefaultReadOnlyAlpha = 0x90;

    // The text of the disabled item that a failed shell query leaves in the
    // context menu while Ctrl is down ("---").
    static LPCTSTR g_pszPlaceholderText;
    // Posted to the tree by itself after it refused an item's new name (a
    // character no file name holds, a device's name, a blank or dot ending
    // it, a character the program's code page lacks): the message box tells
    // why once the label's editor is gone (WPARAM and LPARAM 0).
    static UINT g_nMsgTellRenameRefusal;

    // The watch client of one tree item: the tree window, the item and the
    // item's file-system path when it was made.
    class CExtSWDCTI : public CExtSWDC
    {
    public:
        CExtSWDCTI(HWND hWndTree, HTREEITEM hItem, LPCTSTR lpszPath);
        ~CExtSWDCTI() override;
        CString GetPath() const override;
        HWND GetNotifyWindow() const override;
        void SetPath(LPCTSTR lpszPath);

        HWND m_hWndTree;
        HTREEITEM m_hItem;

    private:
        mutable CCriticalSection m_csPath;
        CString m_strPath;
    };

    CExtShellTreeCtrl();
    ~CExtShellTreeCtrl() override;

    // ---- options ----------------------------------------------------------

    // Nothing when equal; else stored and, with bRefill and a window, the
    // tree is emptied and the root filled again.
    void SetFillOption(bool bIncludeFiles, bool bRefill = true);
    bool GetFillOption() const { return (m_nOptions & __STF_INCLUDE_FILES) != 0; }
    void SetParsingNames(bool bOn) { SetOption(__STF_PARSING_NAMES, bOn); }
    bool GetParsingNames() const { return (m_nOptions & __STF_PARSING_NAMES) != 0; }
    void SetWatching(bool bOn) { SetOption(__STF_WATCH, bOn); }
    bool GetWatching() const { return (m_nOptions & __STF_WATCH) != 0; }
    void SetExecuteFiles(bool bOn) { SetOption(__STF_EXECUTE_FILES, bOn); }
    bool GetExecuteFiles() const { return (m_nOptions & __STF_EXECUTE_FILES) != 0; }
    void SetContextMenuEnabled(bool bOn) { SetOption(__STF_CONTEXT_MENU, bOn); }
    bool GetContextMenuEnabled() const { return (m_nOptions & __STF_CONTEXT_MENU) != 0; }
    BYTE GetOptions() const { return m_nOptions; }

    void SetShownAttributes(DWORD dw) { m_dwShownAttributes = dw; }
    DWORD GetShownAttributes() const { return m_dwShownAttributes; }
    void SetRequiredAttributes(DWORD dw) { m_dwRequiredAttributes = dw; }
    DWORD GetRequiredAttributes() const { return m_dwRequiredAttributes; }
    void SetExcludedAttributes(DWORD dw) { m_dwExcludedAttributes = dw; }
    DWORD GetExcludedAttributes() const { return m_dwExcludedAttributes; }
    void SetHiddenAlpha(BYTE n) { m_nHiddenAlpha = n; }
    BYTE GetHiddenAlpha() const { return m_nHiddenAlpha; }
    void SetReadOnlyAlpha(BYTE n) { m_nReadOnlyAlpha = n; }
    BYTE GetReadOnlyAlpha() const { return m_nReadOnlyAlpha; }
    // The root folder (null or empty: the desktop); acts on the next fill.
    void SetRootFolder(LPCITEMIDLIST pidl);
    const CExtPIDL& GetRootFolder() const { return m_pidlRoot; }
    HTREEITEM GetContextItem() const { return m_hItemContext; }

    // ---- the lazy layer ---------------------------------------------------

    bool FillChildren(HTREEITEM hItem, bool bClearFirst = true) override;
    bool ExpandItemNotify(HTREEITEM hItem, UINT nCode) override;

    // ---- filling ----------------------------------------------------------

    // Every expanded item from the start item's sibling chain down (TVI_ROOT:
    // the whole tree) is filled again without clearing.
    void RefreshExpanded(HTREEITEM hStart = TVI_ROOT);
    virtual void UpdateIcons(bool bDefer);
    virtual void SyncIcons();
    virtual HTREEITEM CreateNewFolder(LPCTSTR lpszName, HTREEITEM hParent = nullptr);
    virtual HTREEITEM GetItemToFocusAfterDelete(HTREEITEM hItem = nullptr);
    virtual void RemoveVanishedChildren(HTREEITEM hItem);
    virtual void RemoveDeletedChildren(HTREEITEM hItem);
    // Fills what the mask of the record asks; answers whether the item is a
    // fast local one.
    virtual bool FillItemDisplayInfo(TVITEMA& item, LPCITEMIDLIST pidlAbsolute, IShellFolder* pParentFolder,
                                     LPCITEMIDLIST pidlRelative, CString& strText);
    // Adds, updates or removes one child; the relative list is the call's.
    virtual HTREEITEM AddChildItem(HTREEITEM hParent, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlChild,
                                   IShellFolder* pParentFolder, bool bAsRoot, bool bCheckExisting);
    virtual HTREEITEM InsertRootItem(LPCITEMIDLIST pidl);
    virtual void WatchChildren(HTREEITEM hItem);
    virtual void UnwatchChildren(HTREEITEM hItem);
    virtual bool ExecuteItem(HTREEITEM hItem, UINT nTrigger);
    virtual bool CanWatchItem(HTREEITEM hItem);

    // ---- commands (shell_tree_commands.cpp) -------------------------------

    HTREEITEM FocusPIDL(LPCITEMIDLIST pidl, bool bFocus = true, bool bSelect = true, bool bUnselectOthers = true,
                        bool bApply = true);
    HTREEITEM FocusPath(LPCTSTR lpszPath, bool bFocus = true, bool bSelect = true, bool bUnselectOthers = true,
                        bool bApply = true);
    // Remembers the list and posts CExtShellBase::g_nMsgDelayFocusPIDL to the
    // tree.
    void DelayFocusPIDL(LPCITEMIDLIST pidl);
    // Forgets a request of DelayFocusPIDL not yet applied.
    void CancelDelayFocusPIDL() { m_pidlDelayFocus.Empty(); }
    bool BuildContextMenu(const std::list<HTREEITEM>& items, CExtSCM& scm);

    // ---- items ------------------------------------------------------------

    // The item's shell data (null without).
    CExtShellItemData* GetItemData(HTREEITEM hItem);
    // The item's watch client (null without).
    CExtSWDCTI* GetWatchClient(HTREEITEM hItem);
    // The item whose data owns the client, or null when none of the live
    // items does.
    HTREEITEM FindItemOfClient(CExtSWDC* pClient) const;
    CExtSCM& GetContextMenuObject() { return m_scm; }

    HWND GetOwnerHwnd() const override { return m_hWnd; }

    // The key hook (Enter, Delete, Ctrl+R, F5).
    bool OnHookSpyKeyMsg(MSG* pMSG) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void DeleteItemInfoSubtree(HTREEITEM hItem) override;
    void OnItemInfoDeleting(TREEITEMINFO_t& info) override;
    void OnItemContextMenu(HTREEITEM hItem, int x, int y, DWORD dwHitFlags) override;
    void PaintItemIcon(HTREEITEM hItem, CDC& dc, CExtCmdIcon& icon, const CRect& rc, BYTE nAlpha) override;
    bool OnItemMouseClick(HTREEITEM hItem, DWORD dwHitFlags, int nButton, int nKind, UINT nKeyFlags, int x,
                          int y) override;
    void OnIconsQuery() override;
    void CommitLabelEdit(LPCTSTR lpszText, bool bLabel) override;

    LRESULT OnChangeChildrenState(CExtSWDC* pClient);
    LRESULT OnUpdateItemContent(CExtSWDC* pClient);
    void RefreshItemContent(HTREEITEM hItem);
    void RefreshExpandedChain(HTREEITEM hFirst);
    // The folder's children flag by the options: 0 for non-folders.
    int ComputeChildrenFlag(DWORD dwAttributes) const;
    // Attaches shell data, watch client, read-only style and icon indexes;
    // the watch client's path is lpszPath when given, else the list's.
    CExtShellItemData* AttachItemData(HTREEITEM hItem, LPCITEMIDLIST pidlAbsolute, DWORD dwAttributes, int nImage,
                                      bool bReadOnly, LPCTSTR lpszPath = nullptr);
    void SetOption(BYTE nBit, bool bOn);
    void OnContextCommand(UINT nCmdId);
    void DeleteSelectedItems();
    bool IsRootPseudoItem(HTREEITEM hItem) const { return hItem == TVI_ROOT; }

    HTREEITEM m_hItemContext;
    BYTE m_nOptions;
    CExtSCM m_scm;
    CExtPIDL m_pidlDelayFocus;
    // The reason the last new name typed for an item was refused.
    CString m_strRenameRefusal;
    // The item and the name refused: once the message is read the editor
    // opens again on that item with the name selected, for another one.
    HTREEITEM m_hItemRenameRefused = nullptr;
    std::wstring m_strRenameRefused;
    void RefuseRename(HTREEITEM hItem, const CString& strMessage, const std::wstring& strName);
    void EditRefusedNameAgain();
    CExtPIDL m_pidlRoot;
    DWORD m_dwShownAttributes;
    DWORD m_dwRequiredAttributes;
    DWORD m_dwExcludedAttributes;
    BYTE m_nHiddenAlpha;
    BYTE m_nReadOnlyAlpha;

    // The live items' watch clients.
    std::unordered_map<CExtSWDC*, HTREEITEM> m_mapClients;
    // While a fill without clearing runs: the children that were there, by
    // the bytes of their last item record.
    std::unordered_multimap<std::string, HTREEITEM>* m_pFillIndex;
    // While a fill runs: the open icon of each closed icon asked so far
    // (folders that share their closed icon share their open one).
    std::unordered_map<int, int>* m_pFillOpenIcons;
    // The last FillChildren enumerated its folder to the end.
    bool m_bLastFillEnumerated;
};

// True when the text is a shell namespace id ("::{...}", longer than 4).
bool IsShellNamespaceId(LPCTSTR lpszText);
