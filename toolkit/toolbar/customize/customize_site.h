// CExtCustomizeSite: the engine behind the user's customization of a
// frame's tool bars, menu bar and keyboard. One site serves one host window.
// For every registered tool bar it keeps an initial command tree (the bar as
// the program built it) and an active tree (the bar as the user changed it);
// the menu bar's trees and key maps live in named menu contexts. The site
// builds the command categories, runs customize mode (a modal loop around
// the Customize dialog), creates and deletes user tool bars, turns tree
// nodes into bar buttons, keeps the frame's accelerator table in step with
// the active key map and stores all of it in an archive.
//
// The key maps and the menu context live in customize_key_map.h, the state
// archive in customize_state_archive.cpp, command drag and drop in
// customize_drag_drop.h/.cpp.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/customize_drop_interfaces.h"

#include <memory>
#include <vector>

class CExtBarButton;
class CExtCmdItem;
class CExtControlBar;
class CExtPopupMenuWnd;
class CExtPopupUndoRedoMenuWnd;
class CExtToolControlBar;

class CExtCustomizeSite : public CExtHookSink, public CExtPmBridge, public ICustomizeCmdTreeSite
{
public:
    // Key maps (customize_key_map.h).
    class CCmdKeyInfo;
    class CCmdKeySet;
    class CMapCmd2KeySet;
    class CMapKey2Cmd;
    // One named menu context with its trees and key map (customize_key_map.h).
    class CustomizeMenuContext;
    // Command drag and drop (customize_drag_drop.h).
    class CCmdDropSource;
    class CCmdDropTarget;
    class CResizerWnd;
    typedef ::ICustomizeDropSource ICustomizeDropSource;
    typedef ::ICustomizeDropTarget ICustomizeDropTarget;
    typedef ::CmdDragData CmdDragData;

    // The enumerator of CategoryEnum: false stops the walk.
    class ICustomizeCategoryEnumSite
    {
    public:
        virtual ~ICustomizeCategoryEnumSite() = default;
        virtual bool OnCustomizeCategoryEnum(int nIndex, CExtCustomizeCmdTreeNode* pRoot, bool bFlag0, bool bFlag1) = 0;
    };

    // What the site asks of the menu bar (the menu bar implements it).
    class ICustomizeMenuBar
    {
    public:
        virtual ~ICustomizeMenuBar() = default;
        // The menu context the bar belongs to; nullptr for none.
        virtual CustomizeMenuContext* GetMenuContext() = 0;
        // Removes the buttons and builds them from the active tree of the
        // bar's menu context (else from its menu); with bRecalc the frame
        // is laid out again.
        virtual void RebuildButtons(bool bRecalc) = 0;
    };

    // One registered tool bar.
    struct CustomizeBarInfo
    {
        DWORD m_dwFlags = 0; // bit 0: user tool bar
        CExtCustomizeCmdTreeNode* m_pNodeInitial = nullptr;
        CExtCustomizeCmdTreeNode* m_pNodeActive = nullptr;
        CString m_sName;
    };

    // One command category.
    struct CustomizeCategory
    {
        enum : int
        {
            KIND_ORDINARY = 0,
            KIND_ALL_COMMANDS = 1,
            KIND_NEW_MENU = 2,
        };
        CExtCustomizeSite* m_pSite = nullptr;
        int m_nKind = KIND_ORDINARY;
        CExtCustomizeCmdTreeNode* m_pRoot = nullptr; // owned
        DWORD m_dwFlags = 0x3;
        ~CustomizeCategory();
    };

    // Options (m_dwOptions).
    enum : DWORD
    {
        OPTION_PAGE_TOOLBARS = 0x01,
        OPTION_PAGE_COMMANDS = 0x02,
        OPTION_USER_BARS = 0x04,
        OPTION_PAGE_KEYBOARD = 0x08,
        OPTION_KEYBOARD_DEFAULT_MODIFIERS = 0x10,
        OPTION_PAGE_PARMS = 0x20,
        OPTION_FIXED_MENU_OPTIONS = 0x40,
        OPTION_FIXED_DISPLAY_OPTIONS = 0x80,
    };
    // State (m_nState).
    enum : BYTE
    {
        STATE_ENABLED = 0x01,
        STATE_CUSTOMIZE_MODE = 0x02,
    };
    // The site's own commands.
    enum : UINT
    {
        ID_ADD_REMOVE_BUTTONS = 30190,
        ID_CUSTOMIZE = 30189,
        ID_RESET_TOOLBAR = 30213,
        ID_NEW_MENU = 30236,
        IDR_CUSTOMIZE_MENU = 30188,
        IDR_BUTTON_CONTEXT_MENU = 30221,
        IDS_RESET_TOOLBAR_QUERY = 30220,
        IDS_ALL_COMMANDS = 30235,
        IDS_RESET_KEYS_QUERY = 30237,
        IDC_DRAG_COPY = 30209,
        IDC_DRAG_MOVE = 30211,
        IDC_DRAG_NO_DROP = 30212,
        IDC_RESIZE_VERTICAL = 30260,
        IDC_RESIZE_HORIZONTAL = 30262,
    };
    // The style of a user tool bar's window.
    static const DWORD kUserBarStyle = 0x4040283C;

    static UINT g_nMsgQueryCustomizeSite;
    static UINT g_nMsgAssignAccelTable;
    static UINT g_nMsgSyncAccelTable;
    static UINT g_nMsgSyncContent;
    static UINT g_nMsgDelayCustomization;

    CExtCustomizeSite();
    ~CExtCustomizeSite() override;
    CExtCustomizeSite(const CExtCustomizeSite&) = delete;
    CExtCustomizeSite& operator=(const CExtCustomizeSite&) = delete;

    // ---- hook sink --------------------------------------------------------
    bool IsAutoDelete() override { return false; }
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;
    bool OnHookCmdMsg(LRESULT&, HWND, WORD, WORD, HWND) override { return false; }
    bool OnHookNotify(LRESULT&, HWND, int, NMHDR*) override { return false; }
    bool OnHookPaint(LRESULT&, HWND, HDC) override { return false; }
    void OnHookedWindowDestroyed() override {}
    void OnHookWindowAttached(HWND) override {}
    void OnHookWindowDetached(HWND) override {}
    HWND GetBridgedHwnd() override { return m_hWndTopLevel != nullptr ? m_hWndTopLevel : GetHostWnd()->GetSafeHwnd(); }

    // ---- menu contexts ----------------------------------------------------
    virtual CustomizeMenuContext* GetActiveMenuContext();
    virtual CustomizeMenuContext* MenuContextFind(LPCTSTR lpszName);
    virtual CustomizeMenuContext* MenuContextFindForActiveView();
    virtual CustomizeMenuContext* MenuContextGetCurrent();
    virtual CustomizeMenuContext* MenuContextSetCurrent(CustomizeMenuContext* pContext);
    // A new context (nullptr: an empty name, or an active one while another
    // is active). The active one goes to the front.
    CustomizeMenuContext* AddMenuContext(CExtToolControlBar* pMenuBar, LPCTSTR lpszName, bool bActive = false,
                                         CRuntimeClass* pFrameClass = nullptr, CRuntimeClass* pViewClass = nullptr,
                                         CRuntimeClass* pDocClass = nullptr);
    // Deletes nCount contexts from nIndex (-1: all that follow).
    void RemoveMenuContexts(int nIndex = 0, int nCount = -1);
    int MenuContextGetCount() const { return static_cast<int>(m_arrMenuContexts.size()); }
    // Throws the invalid-argument error for a bad index.
    CustomizeMenuContext* MenuContextGetAt(int nIndex) const;

    // ---- categories -------------------------------------------------------
    virtual void CategoryMakeAllCommands();
    virtual void CategoryMakeNewMenu();
    virtual int CategoryGetCount() const;
    virtual CExtCustomizeCmdTreeNode* CategoryGetRootAt(int nIndex);
    virtual CExtCustomizeCmdTreeNode* CategoryGetRoot(LPCTSTR lpszName);
    virtual int CategoryEnum(ICustomizeCategoryEnumSite* pEnumSite);
    virtual int CategoryRemoveDuplicates(LPCTSTR lpszName);
    virtual int CategoryRemoveDuplicatesAll();
    virtual void CategoryAppendTree(CExtCustomizeCmdTreeNode* pNode, LPCTSTR lpszName = nullptr);
    virtual int CategoryMakeFromMenu(HMENU hMenu, bool bSkipFirst = false);
    virtual void CategoryAddCommands(LPCTSTR lpszName, const UINT* pIds, int nCount, bool bForce = false);
    virtual bool CategoryRemove(LPCTSTR lpszName);
    virtual void CategoryRemoveAll();
    CustomizeCategory* CategoryFind(LPCTSTR lpszName, bool bCreate = false);

    // ---- host and enabling -------------------------------------------------
    virtual CWnd* GetCustomizeFrame();
    virtual CWnd* GetHostWnd();
    virtual bool IsCustomizationEnabled() const;
    virtual bool EnableCustomization(CWnd* pHostWnd, DWORD dwOptions);
    virtual bool IsCustomizeMode() const;
    // The site has a customize mode (the bars' menus offer "Customize ...").
    virtual bool OffersCustomizeMode() { return true; }
    virtual HWND GetCustomizeFormHwnd();
    DWORD GetCustomizeOptions() const { return m_dwOptions; }
    // Unhooks nothing; forgets the bars, categories, contexts and trees and
    // leaves the enabled state with no host and no options.
    void RemoveAll();
    // The site that serves the window: the window map of child hosts'
    // top-level windows, else the query message up the parent chain.
    static CExtCustomizeSite* FindSiteForWindow(HWND hWnd);
    // Builds the process-wide map of top-level windows to their sites
    // (otherwise built on first use); the toolkit's start-up calls it in its
    // step.
    static void BuildSiteWindowMap();
    // The profile name of the host (nullptr without a host).
    LPCTSTR GetHostProfileName();
    CExtCmdItem* FindHostCommand(UINT nCmdID);

    // ---- nodes, items, bars --------------------------------------------------
    virtual CExtCustomizeCmdTreeNode* FindCommandNode(UINT nCmdID);
    virtual CExtBarButton* SetActiveItem(CExtBarButton* pItem, HWND hWnd = nullptr);
    virtual CExtBarButton* GetActiveItem(HWND* phWnd = nullptr);
    virtual CExtToolControlBar* GetActiveBar();
    virtual CExtToolControlBar* SetActiveBar(CExtToolControlBar* pBar);
    virtual bool IsBarRegistered(CExtToolControlBar* pBar) const;
    virtual bool BarReset(CExtToolControlBar* pBar, bool bRecalc = true);
    virtual bool BarResetQuery(CExtToolControlBar* pBar);
    virtual bool IsUserBarCommand(UINT nCmdID) const;
    virtual CExtToolControlBar* GetUserBarByCommand(UINT nCmdID) const;
    virtual LPARAM GetCustomizeLock() const;
    virtual bool SetCustomizeLock(LPARAM lValue);
    virtual CExtCustomizeCmdTreeNode* GetDraggedNode();
    virtual CExtCustomizeCmdTreeNode* SetDraggedNode(CExtCustomizeCmdTreeNode* pNode);
    virtual bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pNodeBasic,
                               CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart);
    virtual bool DoCustomize(bool bDelay = false);
    virtual void CancelCustomize();
    virtual bool SyncCustomizeForm();
    virtual void TrackNodePopup(CExtCustomizeCmdTreeNode* pNode, const RECT& rcItem, int x, int y, DWORD dwFlags);
    virtual void SetNodePopupState(int nCode);
    virtual void HideNodePopup();
    virtual CExtCustomizeCmdTreeNode* GetPopupNode() { return m_pPopupNode; }
    virtual CExtPopupMenuWnd* GetPopupMenu() { return m_pPopupMenu; }
    virtual void DropTargetRegister(ICustomizeDropTarget* pTarget, CExtToolControlBar* pBar);
    virtual void DropTargetRevoke(CExtToolControlBar* pBar);
    virtual void DropTargetRevokeAll();
    // A popup menu shown in customize mode (a node popup or one of its
    // sub-menus) as a drop target while its window lives.
    virtual void DropTargetRegisterMenu(CExtPopupMenuWnd* pMenu);
    virtual void DropTargetRevokeMenu(CExtPopupMenuWnd* pMenu);
    // A press on a customize-mode menu item: drags the item's node when the
    // mouse leaves the drag threshold before the button goes up.
    bool DragMenuItemNode(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, POINT ptClient);
    // A press on the resize zone of a customize-mode menu's field item: the
    // item's edge (nEdge 0 left, 1 right) is dragged with a resizer window
    // and the change is added to the node's field width, within the site's
    // field limits. False while another resize runs, when the track is
    // cancelled or when the width did not change.
    bool ResizeMenuItemNode(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, const RECT& rcItem, int nEdge);
    // A right click on a customize-mode menu item: the button context menu
    // for its node, under the customize lock. True when the node changed.
    bool MenuItemContextMenu(CExtPopupMenuWnd* pMenu, CExtCustomizeCmdTreeNode* pNode, bool bAllowBeginGroup,
                             BYTE* pbDelete);
    virtual bool BarGetInfo(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode** ppNodeActive = nullptr,
                            CExtCustomizeCmdTreeNode** ppNodeInitial = nullptr, CString* pName = nullptr,
                            bool* pbUserBar = nullptr);
    virtual void BarEnum(std::vector<CExtToolControlBar*>* pBars, std::vector<CExtToolControlBar*>* pUserBars);
    virtual void UserBarDeleteAll();
    // The customization state (customize_state_archive.cpp). Loading reads
    // the whole archive before it changes anything.
    virtual bool SerializeState(CArchive& ar, bool bRethrow = false);
    // Loading in two steps, for a site whose own state follows this one in
    // the archive: ReadStateChecked reads and checks the site's whole record
    // (a damaged one raises the archive exception and changes nothing);
    // ApplyLoadedState applies what it read.
    struct LoadedState;
    std::shared_ptr<LoadedState> ReadStateChecked(CArchive& ar);
    void ApplyLoadedState(const LoadedState& loaded);
    // Whether UserBarCreate can make a user bar of the id: a host frame with
    // its outer dock bars, a command profile, and an id a command can take
    // (0 asks the profile for a free one).
    bool CanCreateUserBar(UINT nCmdID);
    virtual int RedrawCommandButtons(UINT nCmdID, bool bUpdateNow = false);
    virtual int RedrawAllBars();
    virtual void RegisterBar(CExtToolControlBar* pBar);
    virtual void OnRegisterBars() {}
    virtual void OnCustomizeModeEnter();
    virtual void OnCustomizeModeLeave();
    // The Customize dialog (modeless, the host its parent) with the pages
    // of the options; nullptr when it cannot be created. Both live in
    // customize_form.cpp.
    virtual HWND CreateCustomizeForm();
    // Has the dialog's Toolbars page bring its checks in line with the bars.
    virtual void RefreshFormToolbarList(CExtControlBar* pBar);
    // The bars the Customize dialog lists (customize mode only).
    const std::vector<CExtControlBar*>& GetFormBars() const { return m_listFormBars; }
    virtual CExtBarButton* CreateButtonFromNode(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNodeBasic,
                                                CExtCustomizeCmdTreeNode* pNode, bool bFlag = false);
    virtual void InsertButtonFromNode(const CmdDragData& data, CExtToolControlBar* pBar, int nIndex, bool bFlag = true);

    // ---- ICustomizeCmdTreeSite ----------------------------------------------
    CExtCustomizeCmdTreeNode* CreateCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu, LPCTSTR lpszName,
                                                LPARAM lParam, const CExtCmdIcon* pIcon, int nTextFieldWidth,
                                                int nDropDownWidth, int nDropDownHeight) override;
    void OnCmdNodeInserted(CExtCustomizeCmdTreeNode*) override {}
    bool IsCommandAllowed(CExtCmdItem* pCmdItem) override;
    // A node with the widths every toolkit caller passes (100, -2, 250).
    CExtCustomizeCmdTreeNode* CreateCmdTreeNode(UINT nCmdIdBasic = 0, UINT nCmdIdEffective = 0);

    // ---- user tool bars -----------------------------------------------------
    virtual CExtToolControlBar* UserBarCreate(LPCTSTR lpszName, UINT nCmdID, bool bHidden = false,
                                              CExtToolControlBar* pBar = nullptr);
    virtual void UserBarRename(CExtToolControlBar* pBar, LPCTSTR lpszName);
    virtual void UserBarDelete(CExtToolControlBar* pBar, bool bKeepWindow = false);

    // ---- commands and accelerators -------------------------------------------
    virtual bool IsCommandCustomizable(CExtCmdItem* pCmdItem);
    virtual bool IsCommandAssignable(CExtCmdItem* pCmdItem) { return IsCommandCustomizable(pCmdItem); }
    virtual CString FormatKeyText(const CCmdKeyInfo& keyInfo);
    virtual void UpdateAccelerators(bool bPost = false);
    virtual int ChooseDisplayedKey(CExtCmdItem*, const CCmdKeySet&) { return 0; }
    virtual void RecalcFrameLayout();

    // ---- field hooks ------------------------------------------------------------
    virtual CSize OnPopupListBoxGetMargins(CExtBarButton*, CExtCustomizeCmdTreeNode*) { return CSize(2, 1); }
    virtual bool OnPopupListBoxInitContent(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual CSize OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list);
    virtual CSize OnPopupListBoxCalcDropDownSize(CExtBarButton*, CExtCustomizeCmdTreeNode*) { return CSize(0, 0); }
    virtual bool OnTextFieldVerify(CExtBarButton*, CExtCustomizeCmdTreeNode*, LPCTSTR, LPCTSTR) { return true; }
    virtual void OnTextFieldQueryText(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString&) {}
    virtual bool OnTextFieldSetText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sFieldText,
                                    LPCTSTR lpszNewText);
    virtual void GetFieldWidthLimits(CExtBarButton*, CExtCustomizeCmdTreeNode*, int& nMin, int& nMax);
    // ---- hooks of the field buttons' drop-downs and in-place edits ----------------
    // Each answers false (nothing done) here; true takes the event over.
    virtual bool OnPopupListBoxGetStyle(CExtBarButton*, CExtCustomizeCmdTreeNode*, DWORD&) { return false; }
    virtual bool OnPopupListBoxItemDraw(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&, LPDRAWITEMSTRUCT)
    {
        return false;
    }
    virtual bool OnPopupListBoxItemMeasure(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&, LPMEASUREITEMSTRUCT)
    {
        return false;
    }
    virtual bool OnPopupListBoxSelChange(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    // Without a button: the selected line of a shown list goes to
    // OnTextFieldSetText for the node. False.
    virtual bool OnPopupListBoxSelEndOK(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list);
    virtual bool OnPopupListBoxSelEndCancel(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    virtual bool OnPopupListBoxClose(CExtBarButton*, CExtCustomizeCmdTreeNode*, CListBox&) { return false; }
    // The columns, rows and calendar style of a date field's popup.
    virtual void OnPopupDatePickerGetParams(CExtBarButton*, CExtCustomizeCmdTreeNode*, int&, int&, DWORD&) {}
    virtual bool OnPopupDatePickerInitContent(CExtBarButton*, CExtCustomizeCmdTreeNode*, CWnd&) { return false; }
    virtual bool OnPopupDatePickerSelChange(CExtBarButton*, CExtCustomizeCmdTreeNode*, WPARAM) { return false; }
    virtual bool OnTextFieldInplaceEditMessage(CExtBarButton*, CExtCustomizeCmdTreeNode*, LRESULT&, UINT, WPARAM,
                                               LPARAM, CWnd*)
    {
        return false;
    }
    // A popup of the site's own for the button's drop-down; nullptr: the
    // button builds its own.
    virtual CExtPopupMenuWnd* OnPopupCreate(CExtBarButton*, CExtCustomizeCmdTreeNode*, CObject*) { return nullptr; }
    // Drags the width of a field button with a resizer window
    // (customize_drag_drop.cpp); false while another resize runs, when the
    // track is cancelled or when the width did not change.
    virtual bool TrackFieldResize(CWnd* pWnd, CExtBarButton* pButton, int nMin, int nMax, const RECT& rcButton);
    virtual void* GetResizingObject() { return m_pResizing; }
    // The colour image of a colour button or item by the button's icon kind
    // (0 without a colour button): CExtBarColorButton::BuildColorIcon.
    virtual void OnColorItemGenerateIcon(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF clr,
                                         CExtCmdIcon& icon);
    virtual bool OnColorItemValueGet(CExtBarButton*, CExtCustomizeCmdTreeNode*, COLORREF&, bool) { return false; }
    virtual bool OnColorItemValueSet(CExtBarButton*, CExtCustomizeCmdTreeNode*, COLORREF&, bool) { return false; }
    virtual bool OnColorItemChangedFinally(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, bool bFinal,
                                           COLORREF clr, LPARAM lParam);

    // ---- the button context menu (customize_button_menu.cpp) -----------------
    // The image grid of "Change Button Image".
    struct ButtonEditorParams
    {
        UINT m_nFirstCmdID = 0;
        int m_nColumns = 0;
        int m_nRows = 0;
        CSize m_sizeImage = CSize(0, 0);
        COLORREF m_clrTransparent = COLORREF(-1);
        CExtBitmap m_bmpImages; // the pictures side by side in one row
    };
    enum : UINT
    {
        IDB_BUTTON_IMAGES = 30400,
        ID_BUTTON_IMAGE_FIRST = 10000,
        IDS_BUTTON_EDITOR = 30234,
    };
    // Fills the grid: ids from 10000, 6 x 7 pictures of 16 x 16 on the
    // magenta key, the strip loaded once into m_bmpEditorImages.
    virtual bool GetButtonEditorParams(ButtonEditorParams& params);
    // The context menu of a button or menu item in customize mode (menu
    // 30221): reset, delete (*pbDelete set; the caller removes the item),
    // the in-place name, the image commands and grid, the display style and
    // the group mark. pOwner is the tool bar, bar button or popup menu the
    // node lives in. True when the node changed.
    virtual bool DoButtonContextMenu(CExtCustomizeCmdTreeNode* pNodeBasic, CExtCustomizeCmdTreeNode* pNode,
                                     CExtCmdItem* pCmdItem, BYTE* pbDelete, bool bAllowBeginGroup, CObject* pOwner);
    // Tracks the prepared menu at the screen point (flags 0x780) and
    // deletes it; the chosen command, 0 for none.
    virtual UINT TrackButtonContextMenu(CExtPopupMenuWnd* pPopup, const POINT& ptScreen);

    // ---- undo/redo and colour-text hooks -------------------------------------
    // Each is asked first with the button (nullptr for an item of a popup
    // menu) and its node; true: the site handled the event.
    virtual bool OnPopupUndoRedoFormatCaption(CExtBarButton*, CExtCustomizeCmdTreeNode*, CExtPopupUndoRedoMenuWnd*,
                                              CString&)
    {
        return false;
    }
    // The colour popup's button texts (in/out).
    virtual bool OnColorItemDefaultBtnTextGet(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString&) { return false; }
    virtual bool OnColorItemCustomBtnTextGet(CExtBarButton*, CExtCustomizeCmdTreeNode*, CString&) { return false; }

    // ---- command drag and drop (customize_drag_drop.cpp) ---------------------
    // The site's clipboard format, registered on first need (0 when it
    // cannot be registered).
    CLIPFORMAT RegisterCommandClipboardFormat(HWND hWndHost = nullptr);
    CLIPFORMAT GetCommandClipboardFormat() const { return m_cfCommand; }
    // The drop target registered for the bar, nullptr when none.
    CCmdDropTarget* DropTargetFind(CExtToolControlBar* pBar) const;
    // The drop target registered for the popup menu, nullptr when none.
    CCmdDropTarget* DropTargetFindMenu(const CExtPopupMenuWnd* pMenu) const;
    // The drag data this site may use: the two nodes when they are the
    // site's own drag in progress, else empty.
    CmdDragData AcceptDragData(const CmdDragData& data) const;
    // The drop answer of a drop target that received the drag.
    void NoteDropResult(bool bDropped);
    CExtCustomizeCmdTreeNode* GetDragBasicNode() const { return m_pDragBasicNode; }

    DWORD m_dwSiteFlags;
    BYTE m_bFlags2;

    // The Customize dialog (hWndForm, may be null) and the host's floating
    // bar frames that lie below the host in the window order go back right
    // above it, in their order, without activation. The site calls it when
    // the host is raised, and the dialog on a short timer and after a move
    // while customize mode runs (the display can raise the host over its
    // owned windows later and without a window message).
    static void KeepOwnedWindowsAbove(HWND hWndHost, HWND hWndForm);
    // The same, and then the host's floating bar frames and the dialog are
    // moved through the top of the window order (bottom one first, the
    // dialog last): the display restacks a window only when it becomes the
    // topmost one, so a host it raised over them (activated by a click)
    // stayed over them on the screen while the window order said they were
    // above it. Called after the host took the activation from the dialog
    // and when customize mode ends.
    static void RaiseOwnedWindows(HWND hWndHost, HWND hWndForm);

protected:
    // Deletes the records and trees of the bars, the categories and contexts.
    void ForgetEverything();
    // The resizer's track over rcTrack (client coordinates of pWnd) with
    // pResizing as the resizing object; the change goes to the node's field
    // width (none without node). True when the width changed.
    bool TrackNodeFieldResize(CWnd* pWnd, void* pResizing, CExtCustomizeCmdTreeNode* pNode, int nMin, int nMax,
                              const RECT& rcTrack, int nEdge);
    bool IsFrameHost();
    void ShowBarNow(CExtToolControlBar* pBar, bool bShow, bool bDelay);
    ICustomizeMenuBar* GetMenuBarLink() const;
    void RebuildMenuBar(bool bRecalc);
    void InvalidateRegisteredBars();
    bool OnHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    bool IsClosingMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) const;
    void RunCustomizeLoop();
    void OnTearOffQuery(WPARAM wParam);
    void RefreshCategoryNames();

    DWORD m_dwOptions;
    BYTE m_nState;
    CWnd* m_pHostWnd;
    HWND m_hWndCustomizeForm;
    CExtCustomizeCmdTreeNode* m_pRootInitial;
    CExtCustomizeCmdTreeNode* m_pRootActive;
    std::vector<CustomizeMenuContext*> m_arrMenuContexts;
    CustomizeMenuContext* m_pCurrentMenuContext;
    CExtToolControlBar* m_pMenuBar;
    std::vector<std::pair<CExtToolControlBar*, CustomizeBarInfo*>> m_mapBars;
    std::vector<CExtControlBar*> m_listFormBars;
    std::vector<CustomizeCategory*> m_listCategories;
    CLIPFORMAT m_cfCommand;
    ICustomizeDropSource* m_pDragSource;
    CExtCustomizeCmdTreeNode* m_pDragNode;
    std::vector<std::pair<CExtToolControlBar*, CCmdDropTarget*>> m_mapDropTargets;
    std::vector<std::pair<CExtPopupMenuWnd*, CCmdDropTarget*>> m_mapMenuDropTargets;
    CExtPopupMenuWnd* m_pPopupMenu;
    CExtPopupMenuWnd* m_pParkedPopupMenu;
    CExtCustomizeCmdTreeNode* m_pPopupNode;
    CExtCustomizeCmdTreeNode* m_pParkedPopupNode;
    CExtToolControlBar* m_pActiveBar;
    std::vector<std::pair<UINT, CExtToolControlBar*>> m_mapUserBarCommands;
    std::vector<CExtToolControlBar*> m_listUserBars;
    LPARAM m_nCustomizeLock;
    CExtBarButton* m_pActiveItem;
    HWND m_hWndActiveItem;
    HWND m_hWndMdiClient;
    HWND m_hWndTopLevel;
    CExtBitmap m_bmpEditorImages;
    void* m_pResizing;
    // The basic node the drag in progress started with, and the drop
    // answer of its last target.
    CExtCustomizeCmdTreeNode* m_pDragBasicNode;
    bool m_bDropAccepted;
    int m_nDropNoted = 0;

    CustomizeBarInfo* FindBarInfo(CExtToolControlBar* pBar) const;
};
