// CExtCustomizeCmdTreeNode: one node of a command tree. A tool bar, a menu, a
// popup or a category is a node whose children are its buttons or items, in
// order. Nodes carry the command ids, display flags, texts, key tips and
// screen tips, an icon and the sizes of field buttons; trees are stored in
// archives and copied through a memory archive. The popup menus build their
// items from nodes, the tool bars their buttons, the customization site keeps
// its trees of them and the ribbon's node classes derive from this one.
//
// The node reaches the customization site (a later library) through
// ICustomizeCmdTreeSite, which the site implements.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/menu/popup_menu_wnd.h"

class CExtCmdItem;
class CExtCmdProfile;
class CExtCustomizeCmdKeyTip;
class CExtCustomizeCmdScreenTip;
class CExtCustomizeCmdTreeNode;
class CExtPaintManager;
class CExtPopupMenuWnd;

// What a command-tree node asks of the customization site that owns its tree.
class ICustomizeCmdTreeSite
{
public:
    virtual ~ICustomizeCmdTreeSite() = default;
    // A new node with these values (the site may make a derived class).
    virtual CExtCustomizeCmdTreeNode* CreateCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                        CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                                        LPCTSTR lpszTextToolbar, LPCTSTR lpszTextMenu, LPCTSTR lpszName,
                                                        LPARAM lParam, const CExtCmdIcon* pIcon, int nTextFieldWidth,
                                                        int nDropDownWidth, int nDropDownHeight) = 0;
    // Called by a node after a child was inserted with this site given.
    virtual void OnCmdNodeInserted(CExtCustomizeCmdTreeNode* pNode) = 0;
    // Whether the command may be customized at all.
    virtual bool IsCommandAllowed(CExtCmdItem* pCmdItem) = 0;
};

// The command list box of the Customize dialog (implemented there): the
// profile its commands come from and the insertion of one node's line.
class ICustomizeCmdListBox
{
public:
    virtual ~ICustomizeCmdListBox() = default;
    // The name of the command profile the list shows, nullptr for none.
    virtual LPCTSTR GetCmdProfileName() = 0;
    // Inserts the line of the node (nullptr: a separator line) at the index
    // (negative or past the end: at the end); the line's index, or -1 when
    // the node is refused.
    virtual int InsertCmdNodeLine(CExtCustomizeCmdTreeNode* pNode, int nIndex) = 0;
};

class CExtCustomizeCmdTreeNode : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdTreeNode)
public:
    // Node flags (m_dwFlags).
    enum : DWORD
    {
        __ECTN_DISPLAY_MASK = 0x00000003,             // display style:
        __ECTN_DISPLAY_DEFAULT_STYLE = 0x00000000,    //   default
        __ECTN_DISPLAY_TEXTONLY_IN_MENU = 0x00000001, // text only in menus
        __ECTN_DISPLAY_TEXTONLY_ALWAYS = 0x00000002,  // text only everywhere
        __ECTN_DISPLAY_TEXT_AND_IMAGE = 0x00000003,   // image and text
        __ECTN_DISPLAY_POPUP = 0x00000004,            // has (or had) children
        __ECTN_AUTO_POPUP = 0x00000008,               // popup made from a menu, with its own command
        __ECTN_GROUP_START = 0x00000010,              // a separator goes before it
        __ECTN_TBB_APPEND_MDI_MENU = 0x00000020,
        __ECTN_TBB_SEPARATED_DROPDOWN = 0x00000040,
        __ECTN_TBB_AUTOCHANGE_ID = 0x00000080,
        __ECTN_TBB_NO_ROTATE_VL = 0x00000100,
        __ECTN_TBB_ITEM_OPTION = 0x00000200,
        __ECTN_HIDDEN = 0x00000400,
        __ECTN_TBB_CONTROL = 0x00000800, // a text field
        __ECTN_TBB_FIELD_OPTION = 0x00001000,
        __ECTN_TBB_LISTBOX = 0x00002000, // a combo field (with __ECTN_TBB_CONTROL)
        __ECTN_TBB_RESIZABLE = 0x00004000,
        __ECTN_TBB_COLOR = 0x00008000,
        __ECTN_TBB_MCB_DEFAULT = 0x00010000,
        __ECTN_TBB_MCB_CUSTOM = 0x00020000,
        __ECTN_TBB_CTRL_VIS_VERT = 0x00040000,
        __ECTN_TBB_DATE = 0x00080000, // a date field (with __ECTN_TBB_CONTROL)
        __ECTN_TBB_UNDO_REDO = 0x00100000,
        __ECTN_TBB_CHECK_BOX = 0x02000000,
        __ECTN_TBB_RADIO_BOX = 0x04000000,
        __ECTN_BOLD_IN_MENU = 0x08000000,
        __ECTN_BIG_IN_MENU = 0x10000000,
        __ECTN_STORED_EX = 0x20000000, // the archive holds m_dwFlagsEx and tips
        // Any kind of field.
        __ECTN_TBB_ANY_FIELD = __ECTN_TBB_CONTROL | __ECTN_TBB_LISTBOX | __ECTN_TBB_DATE,
    };
    // Bits of m_dwFlagsEx rebuilt when stored: which tips the archive holds.
    enum : DWORD
    {
        __ECTN_EX_KEY_TIP_FIRST = 0x00000001,
        __ECTN_EX_KEY_TIP_SECOND = 0x00000002,
        __ECTN_EX_SCREEN_TIP_FIRST = 0x00000008,
        __ECTN_EX_SCREEN_TIP_SECOND = 0x00000010,
        __ECTN_EX_TIP_PRESENCE = 0x0000001B,
    };
    // Deepest nesting an archive may hold; deeper trees raise the archive
    // exception instead of exhausting the stack.
    static constexpr int kMaxArchiveDepth = 64;

    CExtCustomizeCmdTreeNode(UINT nCmdIdBasic = 0, UINT nCmdIdEffective = 0,
                             CExtCustomizeCmdTreeNode* pParentNode = nullptr, DWORD dwFlags = 0,
                             LPCTSTR lpszTextToolbar = nullptr, LPCTSTR lpszTextMenu = nullptr,
                             LPCTSTR lpszName = nullptr, LPARAM lParam = 0, const CExtCmdIcon* pIcon = nullptr,
                             int nTextFieldWidth = 100, int nDropDownWidth = -2, int nDropDownHeight = 250);
    ~CExtCustomizeCmdTreeNode() override;
    CExtCustomizeCmdTreeNode(const CExtCustomizeCmdTreeNode&) = delete;
    CExtCustomizeCmdTreeNode& operator=(const CExtCustomizeCmdTreeNode&) = delete;

    // Byte layout: basic id, effective id, flags (with __ECTN_STORED_EX when
    // flags-ex or a tip exist), then only with that bit flags-ex with the
    // tip-presence bits and each present tip (class record and its data);
    // the five texts; parameter, text-field width, drop-down width and
    // height; the extra text; the child count and each child (class record
    // and its data); the icon. Tips and children of a foreign class, counts
    // beyond the data and nesting deeper than kMaxArchiveDepth raise the
    // archive exception.
    void Serialize(CArchive& ar) override;

    // Everything of the other node: ids, both flag words, clones of its tips,
    // the five texts, parameter, icon, widths, extra text, and copies of its
    // children (each made through an archive, so with tips).
    virtual void AssignFrom(const CExtCustomizeCmdTreeNode& other);
    // Ids, texts, icon, parameter, widths and flags from a command item.
    virtual void InitFromCmdItem(const CExtCmdItem* pCmdItem, const CExtCmdIcon* pIcon = nullptr);
    virtual UINT GetCmdID(bool bEffective = true) const;
    // Sets the effective id, and the basic id too unless bEffectiveOnly;
    // answers the previous effective id.
    virtual UINT SetCmdID(UINT nCmdID, bool bEffectiveOnly = false);
    // Tips: bFirst true addresses the first of the pair, false the second.
    virtual CExtCustomizeCmdKeyTip* GetKeyTip(bool bFirst = true);
    virtual CExtCustomizeCmdKeyTip* DetachKeyTip(bool bFirst = true);
    virtual void SetKeyTip(CExtCustomizeCmdKeyTip* pKeyTip, bool bClone = true, bool bFirst = true);
    // The screen tip to show: for the second (drop-down) tip of an
    // auto-change node whose ids differ, the second screen tip of the child
    // made for the effective command when it has one; a missing first tip
    // falls back to the second.
    virtual CExtCustomizeCmdScreenTip* GetScreenTipEx(bool bFirst = true);
    virtual CExtCustomizeCmdScreenTip* GetScreenTip(bool bFirst = true);
    virtual CExtCustomizeCmdScreenTip* DetachScreenTip(bool bFirst = true);
    virtual void SetScreenTip(CExtCustomizeCmdScreenTip* pScreenTip, bool bClone = true, bool bFirst = true);
    virtual DWORD GetFlags() const;
    virtual DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0);
    virtual DWORD GetFlagsEx() const;
    virtual DWORD ModifyFlagsEx(DWORD dwAdd, DWORD dwRemove = 0);
    virtual bool CanUseIcon(const CExtCmdItem* pCmdItem) const;
    virtual CExtCmdIcon* GetEditableIcon(bool bForce, const CExtCmdItem* pCmdItem);
    virtual CExtCmdIcon* GetIconInToolbar(const CExtCmdItem* pCmdItem, bool bUseCmdItem = false) const;
    virtual CExtCmdIcon* GetIconInMenu(const CExtCmdItem* pCmdItem, bool bUseCmdItem = false) const;
    virtual void ResetIcon();
    // The node's own icon (empty while the command's icon shows).
    CExtCmdIcon& GetIconField() { return m_icon; }
    virtual CString GetTextInToolbar(const CExtCmdItem* pCmdItem, bool bForce = false) const;
    virtual void SetTextInToolbar(LPCTSTR lpszText);
    virtual CString GetTextInMenu(const CExtCmdItem* pCmdItem, bool bForce = false) const;
    virtual void SetTextInMenu(LPCTSTR lpszText);
    virtual const CString& GetName() const;
    virtual void SetName(LPCTSTR lpszName);
    // Text 4 is the description line the menus show under the node's item.
    virtual const CString& GetText4() const;
    virtual void SetText4(LPCTSTR lpszText);
    virtual const CString& GetText5() const;
    virtual void SetText5(LPCTSTR lpszText);
    virtual LPARAM GetLParam() const;
    virtual LPARAM SetLParam(LPARAM lParam);
    virtual CExtCustomizeCmdTreeNode* GetParentNode() const;
    virtual CExtCustomizeCmdTreeNode* SetParentNode(CExtCustomizeCmdTreeNode* pParentNode);
    // Replaces the children by deep Clones of the other node's; the count.
    virtual int CopyChildrenFrom(ICustomizeCmdTreeSite* pSite, const CExtCustomizeCmdTreeNode* pOther);
    // A new parentless node with the ids, flags, tool-bar and menu texts,
    // name, parameter, icon and widths (not flags-ex, texts 4 and 5, the
    // extra text or the tips); with bDeep the children too.
    virtual CExtCustomizeCmdTreeNode* Clone(ICustomizeCmdTreeSite* pSite = nullptr, bool bDeep = true) const;
    // Children from a menu's items (bSkipFirst: from its first submenu);
    // submenus get fresh commands counting down from 0xFFFE.
    virtual bool LoadFromMenu(HWND hWnd, ICustomizeCmdTreeSite* pSite, HMENU hMenu, bool bSkipFirst = false);
    virtual void InsertNodeDefault(ICustomizeCmdTreeSite* pSite, CExtCustomizeCmdTreeNode* pNode, int nIndex = -1);
    // Takes ownership; a negative index or one past the end appends.
    virtual void InsertNode(ICustomizeCmdTreeSite* pSite, CExtCustomizeCmdTreeNode* pNode, int nIndex = -1);
    // Deletes up to nCount children from nStart (negative: all from it).
    virtual int RemoveNodes(int nStart = 0, int nCount = -1);
    // Removes and deletes this node from its parent; with bFixGroup the node
    // that moves into its place loses __ECTN_GROUP_START.
    virtual void RemoveSelf(ICustomizeCmdTreeSite* pSite, bool bFixGroup = true);
    // Exchanges two children; flags in dwKeepMask stay at their positions.
    virtual void SwapNodes(int nIndex1, int nIndex2, DWORD dwKeepMask = 0);
    virtual int GetNodeCount() const;
    // Raises the invalid-argument error out of range.
    virtual CExtCustomizeCmdTreeNode* ElementAt(int nIndex) const;
    virtual int GetNodeIndex(const CExtCustomizeCmdTreeNode* pNode) const;
    virtual int RemoveCommandRange(UINT nLow, UINT nHigh, bool bEffective = false, bool bDeep = true);
    // nKind 0: tool-bar text, 1: menu text, other: name.
    virtual int FindNodeByText(LPCTSTR lpszText, int nKind = 0, int nStart = -1) const;
    virtual int FindNodeByCmd(UINT nCmdID, int nStart = -1, bool bEffective = false) const;
    virtual int FindNodeByTextReverse(LPCTSTR lpszText, int nKind = 0, int nStart = -1) const;
    virtual int FindNodeByCmdReverse(UINT nCmdID, int nStart = -1, bool bEffective = false) const;
    virtual bool IsAncestorOf(const CExtCustomizeCmdTreeNode* pNode) const;
    virtual bool IsPopup() const;
    virtual int GetTextFieldWidth() const;
    // The text of the node's field, a copy its field button keeps in step;
    // an in-menu text field of the node edits it.
    CString& GetTextFieldText() { return m_sTextFieldText; }
    const CString& GetTextFieldText() const { return m_sTextFieldText; }
    virtual int SetTextFieldWidth(int nWidth);
    virtual int GetDropDownHeight() const;
    virtual int SetDropDownHeight(int nHeight);
    virtual int GetDropDownWidth() const;
    virtual int SetDropDownWidth(int nWidth);
    // Registers (or, without bRegister, removes) the commands of this node
    // and of all below it in the profile.
    virtual bool RegisterCommands(CExtCmdProfile* pProfile, bool bRegister = true);
    virtual bool StoreIconInProfile(CExtCmdProfile* pProfile, bool bNonEmptyOnly = false);
    // With bSelf the list box gets a line for this node at the index; with
    // bDeep every child follows the same way (each with itself and deep).
    virtual void AddToCommandList(ICustomizeCmdListBox* pList, int nIndex = -1, bool bSelf = true, bool bDeep = false);
    // The text of the node's command line: the item's display text, else
    // the forced tool-bar text, else the forced menu text, line breaks and
    // tabs as blanks, every "&" removed; the icon (when asked) the command's
    // image in the list's profile, scaled to cx x cy when both are positive.
    // False when the site refuses the command.
    virtual bool BuildMenuItemText(ICustomizeCmdListBox* pList, ICustomizeCmdTreeSite* pSite, CExtCmdItem* pCmdItem,
                                   CString& sText, CExtCmdIcon* pIcon = nullptr, int cx = 0, int cy = 0);
    // Called before the menu item is initialised from the node (the item
    // being built, not yet in pMenu): true when the node did the whole
    // initialisation itself.
    virtual bool OnMenuItemInitializing(CExtPopupMenuWnd* pMenu, CExtPopupMenuWnd::MENUITEMDATA& item, int nItemIndex);
    // Called after a menu item was initialised from the node.
    virtual void OnMenuItemInitialized(CExtPopupMenuWnd* pMenu, int nItemIndex);
    // The paint-manager notifications, passed to every child, then the icon:
    // the paint manager changed, the colours changed, the display changed
    // (packed size cx | cy << 16), the theme changed.
    virtual void NotifyIconsA(CExtPaintManager* pPM);
    virtual void NotifyIconsB(CExtPaintManager* pPM);
    virtual void NotifyIconsC(CExtPaintManager* pPM, int nDepthBPP, LPARAM lParamSize);
    virtual void NotifyIconsD(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    // Whether RegisterCommands treats the node as a command node even
    // without ids (the ribbon's tab-page node answers true).
    virtual bool RegistersWithoutCommand() const;

    int GetIndexInParent() const;
    bool RegisterInProfile(LPCTSTR lpszProfileName, bool bRegister = true);
    // In the profile bound to the window; with bDeep the children too.
    bool RegisterInWindowProfile(HWND hWnd, bool bRegister = true, bool bDeep = true);
    const CString& GetExtra() const { return m_sExtra; }
    void SetExtra(LPCTSTR lpszText) { m_sExtra = lpszText != nullptr ? lpszText : ""; }
    // A deep copy through a memory archive (with tips and flags-ex);
    // nullptr on any failure.
    CExtCustomizeCmdTreeNode* CloneThroughArchive() const;

protected:
    static int TipSlot(bool bFirst) { return bFirst ? 0 : 1; }
    void DeleteTips();
    bool RegisterOwnCommands(CExtCmdProfile* pProfile, bool bRegister);

    UINT m_nCmdIdBasic;
    UINT m_nCmdIdEffective;
    CExtCustomizeCmdTreeNode* m_pParentNode;
    CArray<CExtCustomizeCmdTreeNode*, CExtCustomizeCmdTreeNode*> m_arrNodes;
    DWORD m_dwFlags;
    DWORD m_dwFlagsEx;
    CString m_sTextToolbar;
    CString m_sTextMenu;
    CString m_sName;
    CString m_sText4;
    CString m_sText5;
    LPARAM m_lParam;
    CExtCmdIcon m_icon;
    int m_nTextFieldWidth;
    CString m_sTextFieldText;
    int m_nDropDownWidth;
    int m_nDropDownHeight;
    CExtCustomizeCmdKeyTip* m_pKeyTip[2];
    CExtCustomizeCmdScreenTip* m_pScreenTip[2];
    CString m_sExtra;
};
