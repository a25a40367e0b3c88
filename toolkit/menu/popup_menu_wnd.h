// CExtPopupMenuWnd: the toolkit's popup menu. It owns an ordered array of
// items (MENUITEMDATA), each a command, a separator or a popup item whose
// sub-menu is itself a CExtPopupMenuWnd owned by the item. A menu is filled
// from a menu resource or menu handle, from the children of a command-tree
// node, with the MDI child windows of a frame and with the recent-file list
// (expanded in place of its placeholder commands); it can be exported back
// to a menu handle. The layout part gives the rectangles of the items and of
// the scroll, expand and tear-off elements, the visible items, the hit test
// and the scrolling of a menu taller than its monitor's work area.
//
// Objects are created with new and deleted by whoever ends their life; a
// tracked top menu deletes itself when tracking ends. Every menu joins a
// process-wide list of live menus while it exists.
//
// Tracking shows the menu's own window; the menu site (popup_menu_site.h)
// holds the tracked tree and the thread hooks that feed it the input.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/menu/customize_drop_interfaces.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_menu_key_tips.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/theme_services.h"

#include <cstdint>
#include <memory>
#include <vector>

class CExtCmdItem;
class CExtCustomizeCmdTreeNode;
class CExtPaintManager;
class CExtPopupMenuSite;
class CExtPopupMenuTipWnd;
class CExtPopupScreenTipWnd;

// Track flags (in the flags of TrackPopupMenu).
#define TPMX_ALIGN_MASK 0x0000000F       // placement against the exclusion rectangle (below)
#define TPMX_LEFTALIGN 0x00000001        // right of the rectangle, top-aligned
#define TPMX_CENTERALIGN 0x00000002      // centred horizontally on the point
#define TPMX_RIGHTALIGN 0x00000003       // left of the rectangle, top-aligned
#define TPMX_TOPALIGN 0x00000004         // below the rectangle, left-aligned
#define TPMX_VCENTERALIGN 0x00000005     // centred vertically on the point
#define TPMX_BOTTOMALIGN 0x00000006      // above the rectangle, left-aligned
#define TPMX_COMBINE_ANY_SIDE 0x00000010 // painted as one shape with the exclusion rectangle
#define TPMX_COMBINE_DEFAULT 0x00000020  // the same when the paint manager accepts it
#define TPMX_COMBINE_MASK 0x00000030
#define TPMX_SELECT_ANY 0x00000040      // select the first item when shown
#define TPMX_DO_MESSAGE_LOOP 0x00000080 // return only after tracking ended
#define TPMX_NO_HIDE_RARELY 0x00000100  // show all items at once
#define TPMX_NO_WM_COMMAND 0x00000200   // the chosen id only goes to the result variable
#define TPMX_NO_CMD_UI 0x00000400       // no refresh from the command manager before showing
#define TPMX_OWNERDRAW_FIXED 0x00000800
#define TPMX_NO_SHADOWS 0x00001000
#define TPMX_HELP_CTX_MODE 0x00002000
#define TPMX_CUSTOMIZE_MODE 0x00004000
#define TPMX_FORCE_NO_ANIMATION 0x00008000
#define TPMX_ROW_LAYOUT 0x00010000
#define TPMX_PALETTE 0x00020000 // a menu in row layout paints the docker background
#define TPMX_TEAROFF 0x00040000
#define TPMX_FREE_STANDING 0x00080000 // not the site's top menu; its own active menu
#define TPMX_RIBBON_MODE 0x00100000
#define TPMX_RIBBON_FILE_MENU 0x00200000
#define TPMX_RIBBON_FILE_BUTTON_A 0x00400000
#define TPMX_RIBBON_FILE_BUTTON_B 0x00800000
#define TPMX_NO_FADE_OUT 0x01000000       // close without fading
#define TPMX_NO_LAYERED_SHADOW 0x02000000 // no layered shadow window
#define TPMX_RIBBON_RESIZING 0x04000000
#define TPMX_RIBBON_RESIZING_VERTICAL_ONLY 0x08000000
#define TPMX_RIBBON_KEYTIPS 0x10000000
#define TPMX_NO_ACCEL_COLUMN 0x20000000
#define TPMX_SYSMENU 0x40000000 // pass system-menu clicks and clicks while locked on

class CExtPopupMenuWnd : public CExtPopupBaseWnd,
                         public CExtPopupMenuThemeServices,
                         public CExtPopupMenuFrameThemeServices,
                         public ICustomizeDropTarget,
                         public ICustomizeDropSource
{
    DECLARE_DYNCREATE(CExtPopupMenuWnd)
public:
    CExtPopupMenuWnd();
    ~CExtPopupMenuWnd() override;
    CExtPopupMenuWnd(const CExtPopupMenuWnd&) = delete;
    CExtPopupMenuWnd& operator=(const CExtPopupMenuWnd&) = delete;

    // Special item codes of HitTestItem and GetItemRect.
    enum : int
    {
        IDX_NOTHING = -1,
        IDX_SCROLL_TOP = -2,
        IDX_SCROLL_BOTTOM = -3,
        IDX_EXPAND = -4,
        IDX_TEAROFF = -5,
        IDX_RIBBON_FILE_MENU_BUTTON_A = -6,
        IDX_RIBBON_FILE_MENU_BUTTON_B = -7,
    };
    // Command ids with a meaning while building.
    enum : UINT
    {
        ID_FILE_MRU_FIRST_PLACEHOLDER = 0xE110,
        ID_FILE_MRU_LAST_PLACEHOLDER = 0xE11F,
        ID_FILE_MRU_BASE = 0xE10F, // + n: the command of recent file n
        ID_MDI_FIRST_CHILD = 0xFF00,
        ID_MDI_MORE_WINDOWS = 0xFF09,
        ID_TIMER_DELAYED_CLOSE = 664,
        ID_TIMER_AUTO_SCROLL = 668,
        ID_TIMER_FADE_OUT = 674,
        // Posted by a press on the sizing border of a resizable menu (the
        // screen point in lParam): the menu follows the mouse.
        WM_USER_TRACK_RESIZE = WM_USER + 98,
    };
    // Layout flags.
    enum : BYTE
    {
        LAYOUT_TOP_LEVEL = 0x01,
        LAYOUT_SCROLLING = 0x02,
        LAYOUT_HIDDEN_ITEMS = 0x04,
        LAYOUT_EXPANDED = 0x08,
        LAYOUT_COVERING = 0x10,
        LAYOUT_DELAYED_CLOSE = 0x20,
    };
    static constexpr int DEFAULT_SCROLL_STEP = 5;
    static constexpr int MAX_SCROLL_STEP = 400;
    static constexpr UINT AUTO_SCROLL_PERIOD_MS = 50;

    // ---- one item ------------------------------------------------------

    class MENUITEMDATA
    {
    public:
        // Flag byte A.
        enum : BYTE
        {
            A_SELECTED = 0x01,
            A_DISPLAYED = 0x02,
            A_FORCE_DISPLAYED = 0x04,
            A_CHILD_COMBINE = 0x08,
            A_COMPACT = 0x10,
            A_ROW_BREAK = 0x20,
            A_BOLD = 0x40,
            A_DISABLED_POPUP = 0x80,
        };
        // Flag byte B.
        enum : BYTE
        {
            B_FORCE_ENABLED = 0x01,
            B_APP_MENU_LOOK = 0x02,
            B_EXTRA = 0x04,
            B_BIG_ACCENT = 0x08,
            B_CHECKED = 0x10,
            B_RADIO = 0x20,
            B_ENABLED = 0x40,
            B_INDETERMINATE = 0x80,
        };
        // Flag byte C.
        enum : BYTE
        {
            C_NO_CMD_UI = 0x02, // standalone: not bound to the command manager
            C_ICON_ONLY = 0x04,
            C_DEFAULT = 0x08,
        };

        explicit MENUITEMDATA(CExtPopupMenuWnd* pOwner = nullptr);
        MENUITEMDATA(const MENUITEMDATA& other) = default;
        MENUITEMDATA& operator=(const MENUITEMDATA& other) = default;
        ~MENUITEMDATA() = default;

        bool IsSeparator() const { return m_nCmdID == 0 && m_pWndChild == nullptr; }
        bool IsPopup() const { return m_pWndChild != nullptr; }
        bool IsNoCmdUI() const { return (m_nFlagsC & C_NO_CMD_UI) != 0; }
        bool IsDisplayed() const { return (m_nFlagsA & (A_DISPLAYED | A_FORCE_DISPLAYED)) != 0; }
        bool IsForceDisplayed() const { return (m_nFlagsA & A_FORCE_DISPLAYED) != 0; }
        bool IsCompact() const { return (m_nFlagsA & A_COMPACT) != 0; }
        bool IsBold() const { return (m_nFlagsA & A_BOLD) != 0; }
        bool IsIconOnly() const { return (m_nFlagsC & C_ICON_ONLY) != 0; }
        bool IsChecked() const { return (m_nFlagsB & B_CHECKED) != 0; }
        bool IsRadio() const { return (m_nFlagsB & B_RADIO) != 0; }
        bool IsIndeterminate() const { return (m_nFlagsB & B_INDETERMINATE) != 0; }
        bool IsInplaceEdit() const { return m_pInplaceEditStr != nullptr; }
        bool IsSplitItem() const { return m_pCbItemSplit != nullptr; }

        CString GetText() const { return IsSeparator() ? CString() : m_sItemText; }
        CString GetAccelText() const { return IsSeparator() ? CString() : m_sAccelText; }
        LPCTSTR GetTipText() const { return m_sTipText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_sTipText); }
        // The text an item tip shows: none for separators and popup items;
        // the item's own tip text; for a system command the platform's
        // prompt (up to its last line feed); else the command's status text.
        void GetTipText(CString& sOut) const;
        // Shows the screen tip of the item's command-tree node (with the
        // command's accelerator in parentheses after its caption) in the
        // tip window at the item; false when there is none to show.
        bool ShowScreenTip(CExtPopupScreenTipWnd* pTip);

        // Key tips (popup_menu_key_tips.cpp). The record of the first or
        // second key tip: the node's for an item built from a node, else the
        // item's own, made on first use.
        CExtCustomizeCmdKeyTip* GetKeyTip(bool bFirst);
        // The characters of the key tip from the typed length on; empty
        // without a record.
        CString GetKeyTipText(int nTypedLength, bool bFirst);
        CExtPopupKeyTipWnd* GetKeyTipWnd(bool bFirst) const { return m_keyTips.GetWnd(bFirst); }
        // The centre of the first tip (the item's bottom edge at the end of
        // its icon area) or the second (the bottom-right corner), screen.
        POINT GetKeyTipPosition(bool bFirst);
        // Shows both key tips for the characters typed so far, or (bShow
        // false) closes their windows.
        void ShowKeyTips(bool bShow, const CExtCustomizeCmdKeyTip* pTyped = nullptr, HDWP* phDefer = nullptr);
        // Takes the typed character when a shown key tip continues with it
        // (appended to typed); the completed key tip activates the item.
        bool MatchKeyTipChar(char ch, CExtCustomizeCmdKeyTip& typed);
        // A popup item opens its sub-menu (split nodes only by their second
        // key tip), an in-place edit item takes the focus, any other item
        // ends the tracking with its command; false when nothing happened.
        bool ActivateByKeyTip(bool bFirst);
        LPCTSTR GetDescription() const
        {
            return m_sDescription.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_sDescription);
        }
        bool IsEnabled() const;
        bool IsExecutable() const;
        UINT GetCmdID() const;
        // The command behind the item (see the data model), or nullptr.
        CExtCmdItem* GetCmd() const;
        // The item's icon, nullptr when it has none.
        const CExtCmdIcon* GetIconPtr() const;
        // The outer size: the measured size plus the margins.
        CSize GetOuterSize() const;
        int GetMarginLeft() const { return m_nMarginLeft < 0 ? 1 : m_nMarginLeft; }
        int GetMarginTop() const { return m_nMarginTop < 0 ? 0 : m_nMarginTop; }
        int GetMarginRight() const { return m_nMarginRight < 0 ? 1 : m_nMarginRight; }
        int GetMarginBottom() const { return m_nMarginBottom < 0 ? 1 : m_nMarginBottom; }

        void SetText(LPCTSTR sText);
        void SetAccelText(LPCTSTR sText);
        void SetTipText(LPCTSTR sText) { m_sTipText = sText != nullptr ? sText : ""; }
        // The part after the first tab becomes the accelerator text.
        void SetTextWithAccel(LPCTSTR sText);
        // These return the previous state; Enable does nothing for a separator.
        bool Enable(bool bEnable = true);
        bool Check(bool bCheck = true);
        bool SetRadio(bool bRadio = true);
        void SetBold(bool bBold = true);
        void SetDisplayed(bool bDisplayed);
        void SetForceDisplayed(bool bForce);
        void SetNoCmdUI(bool bOn);
        void MakeSeparator(int nPosition);
        void MakePopup(int nPosition, LPCTSTR sText, const CExtCmdIcon& icon, CExtPopupMenuWnd* pSubMenu = nullptr);
        bool CreateSubMenu();
        void SetCmdNode(CExtCustomizeCmdTreeNode* pNode) { m_pCmdNode = pNode; }
        CExtCustomizeCmdTreeNode* GetCmdNode() const { return m_pCmdNode; }
        // The mnemonic: the upper-case character after the first "&".
        void UpdateAccelChar();
        char GetAccelChar() const { return m_cAccelChar; }
        // Computes width, height and icon-area width (pPM nullptr: the owner
        // menu's paint manager).
        void MeasureItem(CExtPaintManager* pPM = nullptr);
        // Rectangle of the in-place edit inside an item rectangle.
        CRect GetInplaceEditRect(const RECT& rcItem, CExtPaintManager* pPM = nullptr) const;
        CString GetInplaceEditText() const;

        bool InitFromHMenuItem(HWND hWndCmdRecv, HMENU hMenu, int nPosition, bool bStandalone);
        bool InitFromCommandNode(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, int nPosition,
                                 CExtPopupMenuWnd* pParentMenu);

        CExtCustomizeCmdTreeNode* m_pCmdNode;
        CExtPopupMenuWnd* m_pWndChild; // owned by the item
        int m_nItemIndex;              // position in the source; -100 unknown
        UINT m_nCmdID;                 // 0 separator, (UINT)-1 popup
        CString m_sItemText;
        CString m_sAccelText;
        CString m_sTipText;
        CString m_sDescription;
        CExtCmdIcon m_iconPopup;
        int m_nWidth;
        int m_nHeight;
        CRect m_rcKeyTipAnchor;
        CRect m_rcItem;
        int m_nIconAreaWidth;
        int m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom; // -1: 1, 0, 1, 1
        BYTE m_nFlagsA;
        BYTE m_nFlagsB;
        BYTE m_nFlagsC;
        LPVOID m_pCbItemPaint; // painting hook of special items
        LPVOID m_pCbItemSplit; // a command item with it has a split drop-down part
        char m_cAccelChar;
        HWND m_hWndSpecCmdReceiver; // the command target
        CWnd* m_pInplaceEditWnd;
        CString* m_pInplaceEditStr;
        LPVOID m_pCbInplaceEditValidation;
        LPVOID m_pCbInplaceEditValueChanged;
        LPVOID m_pCbInplaceEditKey;
        LPVOID m_pInplaceEditCookie;
        int m_nInplaceEditWidth;
        BYTE m_nInplaceBits; // 0x01 default on, 0x02 the edit shows m_sInplaceEditText
        CString m_sInplaceEditText;
        DWORD m_dwLParam;
        // Called when the item is chosen (a click or Enter, not in help
        // mode) with the menu and the item, before the item runs as a
        // command: true keeps the menu open (it repaints), false lets the
        // item go on as usual.
        typedef bool (*pCbItemClick)(CExtPopupMenuWnd* pPopup, MENUITEMDATA* pItem);
        pCbItemClick m_pCbItemClick = nullptr;
        // The object the item stands for, read by its click call-back.
        void* m_pItemObject = nullptr;
        // The item's own key-tip records and the windows of its key tips.
        CExtMenuKeyTipPair m_keyTips;
        CExtPopupMenuWnd* m_pOwner;
        // Shown by the platform menu while tracking goes through it: an item
        // that looks disabled cannot be chosen either.
        bool m_bEnabledAppearance;
    };

    // One element of the visible-item list.
    struct VisibleItemDefinition_t
    {
        enum : BYTE
        {
            RARELY = 0x01,
            RARELY_PREV = 0x02,
            RARELY_NEXT = 0x04,
            SEPARATOR = 0x08,
            POPUP = 0x10,
        };
        int m_nIndex = -1;
        BYTE m_nHelperFlags = 0;
        UINT m_nHelperCmdID = 0;
        CRect m_rcItem;
        CRect m_rcItemWithIndents;
    };
    typedef std::vector<VisibleItemDefinition_t> visible_items_t;

    // ---- state ----------------------------------------------------------

    // A new, empty menu for the command target (the context may choose a
    // class; a plain menu here).
    static CExtPopupMenuWnd* InstantiatePopupMenu(HWND hWndCmdTarget, CObject* pContext = nullptr);

    HWND GetCmdReceiverHWND() const { return m_hWndCmdReceiver; }
    HWND GetCmdReceiverHwnd() const { return m_hWndCmdReceiver; }
    void SetCmdReceiverHwnd(HWND hWnd) { m_hWndCmdReceiver = hWnd; }
    CExtPopupMenuWnd* GetParentMenuWnd() const { return m_pWndParentMenu; }
    CExtPopupMenuWnd* GetTopMenu();
    bool IsTopLevel() const { return (m_nLayoutFlags & LAYOUT_TOP_LEVEL) != 0; }
    void SetTopLevel(bool bTopLevel);
    BYTE GetLayoutFlags() const { return m_nLayoutFlags; }
    UINT TrackFlagsGet() const;
    void TrackFlagsSet(UINT nFlags) { m_nTrackFlags = nFlags; }
    int GetCurrentIndex() const { return m_nCurIndex; }
    CExtCustomizeCmdTreeNode* GetCmdNode() const { return m_pNode; }
    int GetLeftAreaWidth() const { return m_nLeftAreaWidth; }
    void SetLeftAreaWidth(int nWidth) { m_nLeftAreaWidth = nWidth; }

    // What the theme's menu painters read of the menu: the style word is
    // the tracking flags.
    DWORD GetPopupMenuStyle() override { return TrackFlagsGet(); }
    bool IsRibbonStyleChain() override;
    bool IsPopupRightToLeft() override { return IsRightToLeft(); }
    void GetMenuClientRect(RECT& rcClient) override;
    int GetMenuItemCount() override { return ItemGetCount(); }
    bool IsMenuItemSeparator(int nIndex) override { return IsIndexValid(nIndex) && ItemGetAt(nIndex).IsSeparator(); }
    int GetMenuItemIconAreaWidth(int nIndex) override
    {
        return IsIndexValid(nIndex) ? ItemGetAt(nIndex).m_nIconAreaWidth : 0;
    }
    bool IsPopupShadowShown() override { return (TrackFlagsGet() & TPMX_NO_SHADOWS) == 0; }
    CObject* GetPopupOwnerBar() override;
    bool IsDefaultItemPainting() override { return true; }

    bool IsRightToLeft() override;
    bool IsCustomizeMode() override;
    bool IsHelpMode() override;
    bool IsRibbonModeMenu();
    bool IsRibbonApplicationMenu();
    void GetItemAreaRect(RECT& rcItemArea) override;

    // ---- building -------------------------------------------------------

    // Loads the menu resource (its first popup with bPopupMenu) and fills the
    // menu; unless bStandalone its commands are imported into the command
    // profile of the receiver first. False when the resource is missing.
    bool LoadMenuResource(CWnd* pWndCmdRecv, UINT nResourceID, bool bPopupMenu = true, bool bStandalone = false);
    bool LoadMenuResource(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu = true, bool bStandalone = false);
    bool BuildFromHMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu = true, bool bTopLevel = true,
                        bool bStandalone = false);
    // Rebuilds the items from the menu; a null menu only removes all items
    // (destroying every sub-menu).
    virtual bool UpdateFromMenu(HMENU hMenu, bool bTopLevel = true, bool bStandalone = false);
    bool BuildFromCommandNode(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, bool bTopLevel = true);
    // A new platform popup menu built from the items; the caller owns it.
    HMENU ExportToHMenu(bool bDeep = true) const;
    // Appends the MDI child windows of the frame (nullptr: the receiver's).
    bool UpdateMdiWindowsList(CWnd* pWndFrame = nullptr);
    void SetCmdTargetForItems(HWND hWndTarget, bool bThisLevelOnly = false);
    // Removes all items and takes the command receiver.
    bool InitPopupMenu(HWND hWndCmdRecv);

    // ---- items by index (a bad index gives the neutral answer) ----------

    int ItemGetCount() const { return static_cast<int>(m_arrItems.size()); }
    UINT ItemGetCmdId(int nIndex) const;
    const CExtCmdIcon& ItemGetIcon(int nIndex) const;
    CString ItemGetText(int nIndex) const;
    CString ItemGetAccelText(int nIndex) const;
    int ItemFindByCmdId(UINT nCmdID, int nStartAfter = -1) const;
    bool ItemSetIcon(int nIndex, const CExtCmdIcon& icon);
    bool ItemSetText(int nIndex, LPCTSTR sText);
    bool ItemSetAccelText(int nIndex, LPCTSTR sText);
    CExtPopupMenuWnd* ItemGetSubMenu(int nIndex) const;
    bool ItemIsDisplayed(int nIndex) const;
    void ItemSetDisplayed(int nIndex, bool bForceDisplayed = true);
    // A negative index removes all items; an index past the end fails.
    bool ItemRemove(int nIndex = -1);
    int ItemRemoveSeparators();
    bool ItemIsRowBreak(int nIndex) const;
    void ItemSetRowBreak(int nIndex, bool bOn = true);
    bool ItemIsCompact(int nIndex) const;
    void ItemSetCompact(int nIndex, bool bOn = true);
    bool ItemIsEnabled(int nIndex) const;
    void ItemEnable(int nIndex, bool bEnable = true);
    // An item that looks disabled cannot be chosen in the platform menu.
    bool ItemEnabledAppearanceSet(int nIndex, bool bEnabled = true);
    bool ItemIsBold(int nIndex) const;
    void ItemSetBold(int nIndex, bool bOn = true);
    bool ItemIsDefault(int nIndex) const;
    void ItemSetDefault(int nIndex, bool bOn = true);
    bool ItemGetExtraFlag(int nIndex) const;
    void ItemSetExtraFlag(int nIndex, bool bOn = true);
    // Inserts a command item taking its texts from the command manager
    // (cmdId 0: a separator, -1: a popup item with a new sub-menu); -1
    // appends; an index past the count fails, so does a command the
    // target's profile does not have.
    bool ItemInsert(UINT nCmdID, int nIndex = -1, LPCTSTR sText = nullptr, const CExtCmdIcon& icon = CExtCmdIcon(),
                    HWND hWndCmdTarget = nullptr);
    bool ItemInsertWithIcon(UINT nCmdID, int nIndex = -1, LPCTSTR sText = nullptr, HICON hIcon = nullptr,
                            HWND hWndCmdTarget = nullptr);
    // Inserts an item of its own (not bound to the command manager); nCheck
    // 1 checked, 2 indeterminate, 3 radio.
    bool ItemInsertSpecial(UINT nCmdID, int nIndex, LPCTSTR sText, LPCTSTR sAccelText = nullptr, int nCheck = 0,
                           const CExtCmdIcon& icon = CExtCmdIcon(), HWND hWndCmdTarget = nullptr);
    bool ItemInsertPopup(CExtPopupMenuWnd* pSubMenu, int nIndex = -1, LPCTSTR sText = nullptr,
                         const CExtCmdIcon& icon = CExtCmdIcon());
    bool ItemInsertPopupWithIcon(CExtPopupMenuWnd* pSubMenu, int nIndex = -1, LPCTSTR sText = nullptr,
                                 HICON hIcon = nullptr);
    bool ItemInsertRecord(const MENUITEMDATA& record, int nIndex = -1);
    int ItemFindByMnemonic(char chAccel, int nStartAfter = -1, bool bWrap = true, bool bDisplayedOnly = true) const;
    int ItemFindByText(LPCTSTR sText, int nStartAfter = -1) const;
    int ItemFindBySubMenu(const CExtPopupMenuWnd* pSubMenu) const;
    bool AreAllItemsRarelyUsed() const;
    // The record of an item; a bad index is an invalid-argument failure.
    MENUITEMDATA& ItemGetAt(int nIndex);
    const MENUITEMDATA& ItemGetAt(int nIndex) const;
    void ResetItemRects();

    // ---- layout ---------------------------------------------------------

    // Lower bounds of a column menu: the common icon-area width (before UI
    // scaling) and the content width.
    enum : int
    {
        kMinIconAreaWidth = 22,
        kMinContentWidth = 80,
    };
    // Re-measures the items, spreads the common icon-area width, recomputes
    // the content size and the shown items.
    virtual void RecalcContentSize();
    // The window size for the content (items, margins, left area, tear-off,
    // expand button).
    virtual CSize CalcWindowSize();
    // Places the menu at the point inside the work area (screen): below and
    // right of the point when it fits, else moved in; a menu taller than the
    // work area takes its height and scrolls. Returns the window rectangle.
    virtual CRect CalcWindowRect(const POINT& ptTrack, const RECT& rcWorkArea);
    // The client size the layout works with (the window's when it exists).
    CSize GetClientSizeForLayout() const;
    void SetClientSizeForLayout(const SIZE& size) { m_sizeClient = size; }

    virtual void RecalcLayout();
    virtual void AdjustItemAreaRect(RECT& rcMargins);
    virtual int HitTestItem(POINT ptClient, bool* pbOnInplacePart = nullptr, bool* pbOnArrowPart = nullptr);
    virtual int GetTearOffCaptionHeight();
    virtual bool IsTearOffEnabled();
    virtual bool IsRowLayout() const { return (m_nTrackFlags & TPMX_ROW_LAYOUT) != 0; }
    virtual void CollectVisibleItems(HDC hClipDC, visible_items_t& arr);
    // The expand animation's list: every shown item, those the last
    // expansion revealed marked.
    void GetExpandEffectItems(std::vector<ExpandEffectItem_t>& arr) override;
    virtual void CollectVisibleItemsInRows(HDC hClipDC, visible_items_t& arr);
    virtual bool IsRowBreakAfter(int nIndex) const;
    virtual void GetItemRect(int nIndex, RECT& rc, bool bWhole = true);
    virtual void GetItemRectInRows(int nIndex, RECT& rc, bool bWhole = true);
    void GetElementRect(int nCode, RECT& rc) const;

    // ---- scrolling ------------------------------------------------------

    int GetScrollOffset() const { return m_nDyScrollOffset; }
    void SetScrollOffset(int nOffset) { m_nDyScrollOffset = nOffset; }
    // The lowest (most negative) scroll offset.
    virtual int CalcMaxScrollOffset();
    // Starts scrolling over a scroll button (IDX_SCROLL_TOP or
    // IDX_SCROLL_BOTTOM): the code becomes the current item, the step 5,
    // timer 668 runs every 50 ms.
    virtual void StartAutoScroll(int nScrollCode);
    // One tick of timer 668; false when scrolling stopped.
    virtual bool OnAutoScrollTick();
    bool IsAutoScrolling() const { return m_bAutoScrolling; }

    // ---- command drag and drop in customize mode (popup_menu_customize_drop.cpp)
    // A menu in row layout takes no part. Drag over: the drop position
    // (the item index a drop inserts before; the lower half of an item
    // means after it) with the insertion mark, auto-scrolling over the
    // scroll buttons, a popup item's sub-menu opened; 1 copy (Ctrl), 2 move.
    int OnCustomizeTargetOver(const CmdDragData& data, CPoint point, DWORD dwKeyState) override;
    void OnCustomizeTargetLeave() override;
    // A clone of the dragged node goes into the menu's node at the drop
    // position, with a new item; a drop on the dragged node's own place
    // changes nothing.
    bool OnCustomizeTargetDrop(const CmdDragData& data, CPoint point, DWORD dwDropEffect) override;
    // A drag from this menu ended: a node moved away leaves the menu with
    // its item, and a separator left without a group goes too.
    void OnCustomizeSourceDragComplete(DWORD dwEffect, bool bCancelled, bool* pbHandled) override;
    // Sets the insertion mark (-1: none) and repaints when it changed.
    void SetCustomizeDropPosition(int nPosition);
    int GetCustomizeDropPosition() const { return m_nCustomizeDropPosition; }
    // The node being dragged out of this menu (set when its drag starts).
    void SetCustomizeDraggedNode(CExtCustomizeCmdTreeNode* pNode) { m_pCustomizeDraggedNode = pNode; }
    CExtCustomizeCmdTreeNode* GetCustomizeDraggedNode() const { return m_pCustomizeDraggedNode; }
    // In customize mode the menu's window is a drop target of the
    // customization site while it lives.
    void RegisterCustomizeDropTarget();
    void RevokeCustomizeDropTarget();
    // A left press on an item in customize mode resizes a field item from
    // its resize zone, else selects the item and lets the site drag its
    // node; a right press selects it and opens the site's context
    // menu for the node, after which the menu follows the changed node.
    // True when the press was on an item.
    bool OnCustomizeButtonDown(UINT nMessage, CPoint point);
    // In customize mode, the resize zone of a resizable field item under the
    // point (client coordinates): 0 its left end, 1 its right end, -1 none.
    int CustomizeResizeEdgeAt(int nIndex, CPoint point);

    // ---- tracking ---------------------------------------------------------

    // Shows the menu at (x, y) (screen; below -32000: the cursor) and runs
    // it; see popup_menu_tracking.cpp for the whole sequence. The chosen
    // command (0 when none) goes to *pResultCmdID; unless TPMX_NO_WM_COMMAND
    // it is delivered to the command receiver. A top menu is deleted when
    // its tracking ends. False when the menu could not be shown.
    bool TrackPopupMenu(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude = nullptr,
                        LPVOID pCbPaintCombinedCookie = nullptr, void* pCbPaintCombinedContent = nullptr,
                        UINT* pResultCmdID = nullptr, bool bCookieIsObject = false);

    // Ends the tracking unless nothing is tracked or the site is closing.
    static void CancelMenuTracking();
    static bool IsAnyMenuTracking();
    // The site's top menu when its window exists, else nullptr.
    static CExtPopupMenuWnd* GetTrackingMenu();
    static CExtPopupMenuSite& GetMenuSite();
    // A new menu of the class: the windows from hWndStart upward may create
    // it through g_nMsgInstantiatePopupMenu; else the class creates it.
    static CExtPopupMenuWnd* InstantiatePopupMenu(HWND hWndStart, CRuntimeClass* pClass, void* pContext,
                                                  void* pExtra = nullptr);

    // Registered messages (named "CExtPopupMenuWnd::g_nMsg..." plus the word).
    static UINT g_nMsgPrepareDesktopBk;
    static UINT g_nMsgNotifyMenuExpanded;
    static UINT g_nMsgPopupNext;
    static UINT g_nMsgPopupPrev;
    static UINT g_nMsgCreateInplaceEdit;
    static UINT g_nMsgInstantiatePopupMenu;
    static UINT g_nMsgRibbonFileMenuButtonInvocation;
    static UINT g_nMsgTearOff;
    static UINT g_nMsgCustomFloatPos;

    // The record of g_nMsgInstantiatePopupMenu.
    struct MsgInstantiateData
    {
        CRuntimeClass* m_pClass = nullptr;
        void* m_pContext = nullptr;
        void* m_pExtra = nullptr;
        CExtPopupMenuWnd* m_pResult = nullptr;
    };
    // ---- the tracked tree -------------------------------------------------

    // The next-item search: -100 none, -101 current, -102 next, -103
    // previous, -104/-105 next/previous row, -106/-107 page up/down. Answers
    // an index, -1 (no move) or IDX_EXPAND.
    virtual int FindNextSelectableItem(int nCode);
    // Shows or hides the menu and its chain of open sub-menus.
    void ShowMenuChain(int nCmdShow);
    // Brings the chain of open sub-menus to the top, the deepest first.
    void RestackMenuChain();
    bool IsFadingOut() const { return m_bFading; }
    static bool IsLiveMenuObject(const CExtPopupMenuWnd* pMenu);
    // Closes the window (a top menu that fades out keeps it until the fade
    // ends).
    BOOL DestroyWindow() override;
    static bool IsWindowInFamily(HWND hWndA, HWND hWndB, bool bBothEnabled = true, bool bBothVisible = true,
                                 bool bNotWhileMenuTracking = true);
    // Dispatches every queued message of the thread (and, with bIdle, the
    // idle processing).
    static void PumpPendingMessages(bool bIdle = false);

    // ---- input while tracking (the site's hooks call these) ---------------

    virtual bool HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat);
    virtual bool HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat);
    virtual bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat);
    virtual bool HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat);
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);

    // The mouse hook eats the click that closes the menus (on from the start).
    static bool g_bEatClosingClick;
    // F1 on a command item closes the menus and asks the application for the
    // command's help (on from the start).
    static bool g_bMenuHelpKey;
    // Key presses within this many milliseconds of the last one are eaten
    // (measured both ways on the installed clock's steady reading, CClock;
    // the first press read on a newly installed clock is never eaten).
    static constexpr long KEY_REPEAT_MIN_MS = 20;

    // The live menus, in creation order.
    static const std::vector<CExtPopupMenuWnd*>& GetAllMenus();

    // Process-wide switches.
    static bool g_bMenuWithShadows;
    static bool g_bMenuExpanding;       // hide rarely used items until expanded
    static bool g_bMenuHighlightRarely; // highlight rarely used items
    static bool g_bMenuShowCoolTips;    // screen tips in menus
    static bool g_bMenuExpandAnimation;
    static bool g_bMenuShowFullAfterDelay; // resting on the expand button expands the menu
    static bool g_bUseDesktopWorkArea;     // keep popups and tips inside the monitor's work area
    static int g_nDefAnimationType;        // index in the list of animations (4: fade)
    static bool g_bMenuLargeIcons;         // menus with large icons (off)
    static bool g_bMenuFirstCharMnemonic;  // a text without "&" takes its first character (off)
    static bool g_bMruFullPathInMenu;      // recent files: full paths in menu texts (off)
    static bool g_bMruFullPathInTips;      // recent files: full paths in status and tip texts (off)
    static bool g_bMdiActiveCheckMark;     // the active MDI child checked instead of a radio bullet (off)

    // ---- records of the registered menu messages --------------------------

    // "CExtPopupMenuWnd::g_nMsgPrepareMenu" and "...g_nMsgPrepareOneMenuLevel"
    // (wParam: the record, lParam: the menu). The receiver sets MENU_CHANGED
    // (the menu measures and refreshes its items again) or CANCEL.
    struct MsgPrepareMenuData
    {
        enum : BYTE
        {
            MENU_CHANGED = 0x01,
            CANCEL = 0x02,
            ONE_LEVEL = 0x04,
        };
        BYTE m_nBits = 0;
        CExtPopupMenuWnd* m_pPopup = nullptr;
    };
    // "CExtPopupMenuWnd::g_nMsgItemCoveringNotification" (wParam: the record).
    struct ItemCoveringNotification
    {
        enum : int
        {
            ICN_UNSELECTED = 0,
            ICN_SELECTED = 1,
            ICN_HOVER = 2,
        };
        enum : BYTE
        {
            OPEN_SUBMENU = 0x01,
            SELECT_FIRST = 0x02,
            SUPPRESS_TIPS = 0x04, // the receiver's answer
        };
        CExtPopupMenuWnd* m_pPopup = nullptr;
        void* m_pBarButton = nullptr; // a bar button instead of a menu
        int m_nItemIndex = -1;
        int m_nKind = ICN_SELECTED;
        BYTE m_nBits = 0;
    };
    // "CExtPopupMenuWnd::g_nMsgPopupDrawBackground" (lParam: the record).
    struct BackgroundDrawRecord
    {
        enum : BYTE
        {
            BACKGROUND_PAINTED = 0x01,
            BORDER_PAINTED = 0x02,
        };
        CDC* m_pDC = nullptr;
        RECT m_rcItemArea = {0, 0, 0, 0};
        BYTE m_nBits = 0;
        CExtPopupMenuWnd* m_pPopup = nullptr;
    };
    // "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea" (lParam: the record); a
    // non-zero answer means painted.
    struct LeftAreaDrawRecord
    {
        CDC* m_pDC = nullptr;
        RECT* m_pRectLeftArea = nullptr;
        CExtPopupMenuWnd* m_pPopup = nullptr;
    };
    // "CExtPopupMenuWnd::g_nMsgPopupDrawItem" (lParam: the record) and the
    // default item painter; a non-zero answer means the owner painted it.
    struct ItemDrawRecord
    {
        enum : BYTE
        {
            OWNER_DRAW = 0x01,
            POPUP = 0x02,
            RARELY = 0x04,
            RARELY_PREV = 0x08,
            RARELY_NEXT = 0x10,
        };
        CDC* m_pDC = nullptr;
        RECT* m_pRectItem = nullptr;
        RECT* m_pRectItemWithIndents = nullptr;
        MENUITEMDATA* m_pItemData = nullptr;
        CExtPopupMenuWnd* m_pPopup = nullptr;
        BYTE m_nBits = 0;
    };
    // "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery" (wParam: the
    // record): the command receiver, then the owner bar, may measure or paint
    // a bottom button of a ribbon application menu and sets m_bQueryHandled.
    struct RibbonFileButtonQueryData
    {
        CExtPopupMenuWnd* m_pPopup = nullptr;
        UINT m_nMenuTrackFlag = 0; // TPMX_RIBBON_FILE_BUTTON_A or _B
        CDC* m_pDC = nullptr;      // null while measuring
        RECT m_rcButton = {0, 0, 0, 0};
        int m_nMeasuredWidth = 0;
        bool m_bHover = false;
        bool m_bPressed = false;
        bool m_bQueryHandled = false;
    };

    // "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation" (wParam: the
    // record): a bottom button of a ribbon application menu was pressed.
    struct RibbonFileButtonInvocationData
    {
        enum : BYTE
        {
            HANDLED = 0x01, // the target's answer
        };
        int m_nButtonKind = 0;        // TPMX_RIBBON_FILE_BUTTON_A or _B
        HWND m_hWndTarget1 = nullptr; // the menu's command receiver
        HWND m_hWndTarget2 = nullptr; // the menu's owner bar
        BYTE m_nBits = 0;
        // Sends the record to the first target and, unless that handled it,
        // to the second (the handled bit cleared first); true when handled.
        // Reads only the record: the menu may be gone.
        bool Notify();
    };

    // ---- key tips (popup_menu_key_tips.cpp) ------------------------------

    // This menu or a parent has TPMX_RIBBON_KEYTIPS.
    bool IsKeyTipModeInChain() const;
    // In key-tip mode (not in customize or help mode): shows the key tips of
    // the visible items and of the bottom buttons of a ribbon application
    // menu, or removes them (and forgets the typed characters).
    virtual void ShowKeyTips(bool bShow);
    // One typed character in key-tip mode (the menu shown, active, not in
    // customize or help mode): the first visible item whose key tip takes it
    // (its index in *pnFoundIndex, else -1), else a bottom button's key tip;
    // false when nothing took it.
    virtual bool HandleKeyTipChar(char ch, int* pnFoundIndex = nullptr);
    // A bottom button of a ribbon application menu pressed (by its key tip
    // or the mouse, which also sounds the command): the menu's window is
    // destroyed (the second button closes without fading), then the command
    // receiver and, unless it handled it, the owner bar hear of it. Nothing
    // of the menu is read once its window is gone.
    void InvokeRibbonFileButton(bool bFirst, bool bByMouse);
    // The width of a bottom button as its owner answers it (50 when nobody
    // does).
    int QueryRibbonFileButtonWidth(UINT nFlag);
    // Repaints a bottom button (IDX_RIBBON_FILE_MENU_BUTTON_A or _B).
    void InvalidateRibbonFileButton(int nElement);
    // The characters typed so far.
    const CExtCustomizeCmdKeyTip& GetKeyTipTyped() const { return m_keyTipTyped; }
    // The key tip of the first or second bottom button of a ribbon
    // application menu (made empty on first use) and its window.
    CExtCustomizeCmdKeyTip* GetRibbonFileButtonKeyTip(bool bFirst)
    {
        return m_ribbonFileButtonKeyTips.GetRecord(bFirst, true);
    }
    CExtPopupKeyTipWnd* GetRibbonFileButtonKeyTipWnd(bool bFirst) const
    {
        return m_ribbonFileButtonKeyTips.GetWnd(bFirst);
    }

    static UINT g_nMsgPrepareMenu;
    static UINT g_nMsgPrepareOneMenuLevel;
    static UINT g_nMsgNotifyMenuClosed;
    static UINT g_nMsgPopupDrawItem;
    static UINT g_nMsgPopupDrawLeftArea;
    static UINT g_nMsgPopupDrawBackground;
    static UINT g_nMsgItemCoveringNotification;
    static UINT g_nMsgRibbonFileMenuButtonQuery;

    // ---- tear-off -----------------------------------------------------------

    // What dragging a menu off its tear-off caption needs of the tool bar
    // that floats in its place (the bars of the docking layer implement it;
    // the command receiver hands the bar's window over at stage 0 of
    // g_nMsgTearOff).
    class ITearOffBar
    {
    public:
        virtual ~ITearOffBar() = default;
        virtual bool TearOffIsAttachedToFrame() = 0;
        virtual bool TearOffIsVisible() = 0;
        // Docked, or already prepared for floating.
        virtual bool TearOffIsDockedOrReady() = 0;
        virtual void TearOffPrepareFloating() = 0;
        // The floating frame (null while docked) and its move to a point
        // (screen, the frame's top-left).
        virtual HWND TearOffGetFloatingFrame() = 0;
        virtual void TearOffFloatAt(POINT ptTopLeft) = 0;
        virtual void TearOffShow(bool bShow) = 0;
    };
    // The drag of a tear-off (popup_menu_tear_off.h).
    class TEAROFFNOTIFICATON;
    // Drags the menu off from the cursor position; false without a cursor
    // position or when the receiver offered no window.
    virtual bool StartTearOff();
    // The tear-off in progress, or nullptr.
    static TEAROFFNOTIFICATON* GetCurrentTearOff();
    // Posted to a menu to start its tear-off outside the input hooks.
    static UINT TearOffStartMessage();

    // The edit window over an item's in-place part (popup_menu_inplace_edit.h).
    class CInPlaceEditWnd;
    // The record of g_nMsgCreateInplaceEdit (wParam): the receiver creates
    // the edit window itself and stores it through m_ppWndEdit.
    struct InplaceEditData
    {
        CWnd** m_ppWndEdit = nullptr;
        CExtPopupMenuWnd* m_pPopup = nullptr;
        MENUITEMDATA* m_pItem = nullptr;
        CString* m_pStr = nullptr;
        LPVOID m_pCbValidation = nullptr;
        LPVOID m_pCbValueChanged = nullptr;
        LPVOID m_pCbKey = nullptr;
        LPVOID m_pCookie = nullptr;
        RECT m_rcEdit = {0, 0, 0, 0};
    };
    // Creates the in-place edit windows of the displayed in-place items in
    // their rectangles (the item's command target may create its own through
    // g_nMsgCreateInplaceEdit); an edit that cannot be made is dropped.
    void CreateInplaceEditWindows();
    // Places the item's edit over its in-place part, shows it and focuses
    // it; false when the item has no edit window.
    bool ActivateInplaceEdit(int nIndex);

    // ---- command-UI update -------------------------------------------------

    // The command UI that the receiver's update handlers see for one item.
    class CExtPopupMenuCmdUI : public CCmdUI
    {
    public:
        CExtPopupMenuCmdUI(HWND hWndCmdReceiver, CExtPopupMenuWnd* pMenu);
        // Points the command UI at an item and refreshes its accelerator text
        // from the command manager.
        void SetItem(int nIndex);
        void Enable(BOOL bOn = TRUE) override;
        void SetCheck(int nCheck = 1) override;
        void SetRadio(BOOL bOn = TRUE) override;
        void SetText(LPCTSTR sText) override;

        HWND m_hWndCmdReceiver;
        CExtPopupMenuWnd* m_pPopup;
        MENUITEMDATA* m_pItemData;
    };

    // While one exists for a menu, the menu's current item is changing (the
    // menu does not fade out when it closes meanwhile).
    class ItemFocusTracker_t
    {
    public:
        explicit ItemFocusTracker_t(CExtPopupMenuWnd* pMenu);
        virtual ~ItemFocusTracker_t();
        ItemFocusTracker_t(const ItemFocusTracker_t&) = delete;
        ItemFocusTracker_t& operator=(const ItemFocusTracker_t&) = delete;
        virtual void Enter();
        virtual void Leave();
        virtual bool IsActive() const;
        // Builds the process-wide map of trackers per menu (otherwise built
        // on first use); the toolkit's start-up calls it in its step.
        static void BuildTrackerMap();

        CExtPopupMenuWnd* m_pMenu;
    };

    // Timers of a shown menu.
    enum : UINT_PTR
    {
        ID_TIMER_HOVER_SELECT = 667,
        ID_TIMER_EXPAND_BUTTON = 670,
        ID_TIMER_AUTO_EXPAND = 675,
    };
    static constexpr UINT DELAYED_CLOSE_MS = 300;
    static constexpr UINT HOVER_SELECT_MS = 300;
    static constexpr UINT AUTO_EXPAND_MS = 4000;
    // Timer 670 while the cursor rests on the expand button: its period,
    // the count added per tick and the count past which the menu expands.
    static constexpr UINT EXPAND_BUTTON_TICK_MS = 30;
    static constexpr int EXPAND_BUTTON_STEP = 50;
    static constexpr int EXPAND_BUTTON_LIMIT = 1499;

    // Shows the rarely used items (the menu stays expanded while it
    // tracks) and tells the command receiver (g_nMsgNotifyMenuExpanded);
    // the receiver's answer, 0 when nothing was done or the window died.
    virtual LRESULT ExpandMenu();
    // Brings enabled, checked, radio and text of the command items up to
    // date through the receiver's command-UI handlers, sub-menus included.
    virtual void UpdateItems();
    // One tick of timer 670 and timer 675.
    void OnExpandButtonTick();
    void OnAutoExpandTimer();
    // Starts counting the rest on the expand button (timer 670).
    void StartExpandButtonHover();

    // Clears the selection and layout state (current, pending and last mouse
    // item, scroll offset, layout bits 0-5, track flags, element rectangles).
    virtual void ResetLayoutState();
    // The window origin again from the track point and the alignment; with
    // bMove the window goes to CalcWindowRect's rectangle.
    virtual void RecalcPosition(bool bMove);
    // Prepares and shows the menu at (x, y) or against pRectExclude (screen)
    // without activating it. False when the owner cancelled, no point could
    // be found or the window could not be made or died.
    virtual bool DoTrack(UINT nTrackFlags, int x, int y, LPCRECT pRectExclude = nullptr, LPVOID pCookie = nullptr,
                         pCbPaintCombinedContent pCallback = nullptr, bool bCookieIsObject = false);
    // Creates the (hidden) popup window at CalcWindowRect's rectangle.
    virtual bool CreatePopupWindow(HWND hWndParent);
    // Marks this menu, its parents and the open sub-menu as closing.
    virtual void MarkChainClosing();
    virtual bool IsClosing() const { return m_bClosing; }
    virtual bool IsFocusTrackingActive();
    virtual void DeselectCurrentItem(bool bRepaint, bool bHideTips, bool bDelayedSubmenuClose);
    // Hover over an item: an open sub-menu is switched to at once
    // (*pbSwitched true), anything else waits for the hover timer.
    virtual void SetHoverItem(int nIndex, bool* pbSwitched = nullptr);
    virtual void SelectItem(int nIndex, bool bOpenSubmenu = true, bool bRepaint = true,
                            bool bSelectFirstInSubmenu = false, bool bKeepOtherSubmenus = false);
    // The next selectable (displayed, enabled, no separator) item after
    // nStart, wrapping; -1 when there is none.
    int FindFirstSelectableItem(int nStart = -1) const;
    bool IsItemSelectable(int nIndex) const;
    int GetPendingHoverIndex() const { return m_nDelayedFocusItemIndex; }
    // Sends the item-covering notification; false when it was not sent.
    bool SendItemCoveringNotification(int nIndex, int nKind, BYTE& nBits);

    bool IsCloseFadeEnabled() override;
    LPVOID GetCookieObject() override;
    void StartAnimation() override;
    void AdjustAnimationType(int& nAnimationType) override;
    void OnAnimationFinished() override;
    bool UsesPaintedShadow() override;
    bool UsesLayeredShadow() override;

    // The fade-out of a closing menu: step count and step time (ms).
    int m_nFadeOutStepCount = 8;
    int m_nFadeOutStepTime = 20;

    // ---- geometry and the chain of open menus ----------------------------

    // The content size of a menu in row layout: compact items in rows that
    // end at a row break or a separator.
    virtual void RecalcContentSizeInRows();
    // Sets the row-break bits of the items in [nFirst, nLast] (nLast out of
    // range: the last item) so that rows are about a quarter of the total
    // width, at least 150 pixels; with bAuto nothing below 150 in all.
    virtual void CalcRowBreaks(bool bAuto = true, int nFirst = 0, int nLast = -1);
    // The window size: content, margins, left area and shadow.
    virtual void CalcWindowSize(SIZE& size);
    // The window rectangle for the current origin, kept on the monitor,
    // flipped to the other side of the exclusion rectangle when it does not
    // fit, and, when combined with it, the window region of both shapes.
    virtual void CalcWindowRect(RECT& rc);
    // The origin of a window of that size for an alignment code (the point
    // itself without an exclusion rectangle).
    CPoint CalcOriginForAlignment(int nCode, const SIZE& size) const;
    // The monitor area the menu is kept in (work area or whole monitor, by
    // g_bUseDesktopWorkArea) for the point or rectangle (screen).
    virtual void QueryMonitorArea(const RECT& rcWhere, RECT& rcArea);
    virtual void CloseMenu(bool bWithParents);
    virtual bool IsPointOverMenu(POINT ptClient);
    virtual void ActivateMenu();
    virtual CExtPopupMenuWnd* GetActiveMenu();
    virtual void DeactivateMenu();
    virtual bool IntersectsMenuChain(const RECT& rcScreen, bool bParents);
    virtual void HideTipWindows(bool bRepaint = true);
    // The menu's own tip window (made on first use).
    virtual CExtPopupMenuTipWnd* GetTipWnd();
    // Whether the menu's tip shows (never in customize mode, for a ribbon
    // menu or a menu that is not the site's active one).
    virtual bool IsTipVisible();
    // The tip style of item tips: 6 in row layout, else 0 (item tips only
    // hide the tip).
    virtual int GetItemTipStyle() const;
    virtual void ExecuteItem(MENUITEMDATA& item);
    virtual void EndTrackingWithCommand(UINT nCmdId, HWND hWndReceiver = nullptr);
    bool IsResizing() const { return m_bResizing; }
    // Resizes the menu with the mouse from (xStart, yStart) (screen) until a
    // button goes up, a key is pressed or the application is deactivated;
    // the size stays within the minimal and maximal sizes.
    virtual void TrackResize(int xStart, int yStart, bool bVerticalOnly);
    // Called after each step of TrackResize.
    virtual void OnResized(int, int) {}
    // Whether the menu may open as a sub-menu now (a popup hosting a control
    // refuses in some chains).
    virtual bool CanOpenAsSubMenu() { return true; }
    // A control hosted by the menu was released while the menu was not the
    // site's top menu.
    virtual void OnHostedControlReleased() {}
    // The window is layered (alpha): it is destroyed at once instead of being
    // sent WM_CANCELMODE.
    virtual bool IsLayeredPopup()
    {
        return m_hWnd != nullptr && (::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    }
    void GetMinimalSize(SIZE& size) const { size = m_sizeMinimal; }
    void SetMinimalSize(int cx, int cy) { m_sizeMinimal = CSize(cx, cy); }
    void GetMaximalSize(SIZE& size) const { size = m_sizeMaximal; }
    void SetMaximalSize(int cx, int cy) { m_sizeMaximal = CSize(cx, cy); }
    // The window region of a combined menu (null without one).
    HRGN GetWindowRegion() const { return static_cast<HRGN>(m_rgnWnd.GetSafeHandle()); }
    CPoint GetWindowOrigin() const { return m_ptWndOrigin; }
    void SetParentMenuWnd(CExtPopupMenuWnd* pParent) { m_pWndParentMenu = pParent; }
    HWND GetOwnerBarHwnd() const { return m_hWndNotifyMenuClosed; }
    void SetOwnerBarHwnd(HWND hWnd) { m_hWndNotifyMenuClosed = hWnd; }

    // The menu site's state as the menu operations use it: the root of the
    // tracked tree, the menu that takes the keyboard, the menu whose opening
    // animation holds the timers back, the caller's result variable (the
    // menu site, popup_menu_site.h). SiteSetTopMenu records a top menu that
    // its owner keeps and drives itself (CExtPopupMenuSite::AttachTopMenu);
    // TrackPopupMenu makes tracked top menus.
    static CExtPopupMenuWnd* SiteGetTopMenu();
    static void SiteSetTopMenu(CExtPopupMenuWnd* pMenu);
    static CExtPopupMenuWnd* SiteGetActiveMenu();
    static void SiteSetActiveMenu(CExtPopupMenuWnd* pMenu);
    static CExtPopupMenuWnd* SiteGetLockingMenu();
    static void SiteSetLockingMenu(CExtPopupMenuWnd* pMenu);
    static UINT* SiteGetResultVariable();
    static void SiteSetResultVariable(UINT* pResult);
    static bool SiteIsClosing();
    static void SiteDoneTracking();

    // ---- painting ----------------------------------------------------------

    void PaintPopup(CDC& dc, bool bBuffered) override;
    virtual void PaintItems(CDC& dc);
    // The default item painting of one record (bSkipIcon, bSkipText: leave
    // them out).
    virtual void PaintItemDefault(ItemDrawRecord& record, bool bSkipIcon = false, bool bSkipText = false);
    virtual void ReleaseResources();
    virtual void RefreshMenuChain();
    LPCTSTR GetRibbonFileCaption() const { return m_sRibbonFileCaption; }
    void SetRibbonFileCaption(LPCTSTR sText);
    void CalcRibbonFileCaptionSize(SIZE& size);
    void PaintRibbonFileCaption(CDC& dc, int left, int top, int right, int bottom);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Removes every item, emptying and deleting the sub-menus.
    void RemoveAllItems();
    void DestroySubMenu(MENUITEMDATA& item);
    bool ExpandRecentFiles(int nPlaceholderIndex, bool bSeparatorAfter, int* pnInserted);
    // Which items are shown while rarely used items are hidden.
    void UpdateDisplayedItems();
    bool IsItemRarelyUsed(const MENUITEMDATA& item) const;
    int GetScrollButtonHeight();
    void PostNcDestroy() override;
    // The translate messages: true when the receiver took the event.
    bool SendTranslateKeyboard(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat);
    bool SendTranslateMouse(UINT nRegMsg, UINT nMessage, int x, int y, const MOUSEHOOKSTRUCT* pData, bool& bNoEat);
    bool IsSiteLockedForMe();
    void OnFadeOutStep();
    bool HandleMnemonic(UINT nVirtKey, bool& bNoEat);
    bool NavigateTo(int nCode);
    bool ClickItemAsCommand(int nIndex);
    // The item's click call-back, when it has one and the menu is not in
    // help mode: true when it kept the menu open (or the menu went away).
    bool RunItemClickCallback(int nIndex);
    bool IsIndexValid(int nIndex) const { return nIndex >= 0 && nIndex < ItemGetCount(); }

    int m_nCurrentScrollStep = DEFAULT_SCROLL_STEP;
    int m_nAcceleration = 0;
    int m_nScrollingDirection = 0;
    int m_nDyScrollOffset = 0;
    CExtCustomizeCmdTreeNode* m_pNode = nullptr;
    int m_nCurIndex = -1;
    // Command drag and drop: the insertion mark, the node dragged out of
    // this menu, and bit 0 drop in progress, bit 1 move, bit 2 the drop
    // landed on the dragged node's own place.
    int m_nCustomizeDropPosition = -1;
    CExtCustomizeCmdTreeNode* m_pCustomizeDraggedNode = nullptr;
    BYTE m_nCustomizeDragFlags = 0;
    // Lays the menu out again after an item was added or removed and places
    // its window for the new size.
    void RelayoutAfterCustomizeDrop();
    void PaintCustomizeDropMark(CDC& dc);
    int m_nDelayedFocusItemIndex = -1;
    int m_nLastMousePick = -1;
    BYTE m_nLayoutFlags = 0;
    UINT m_nTrackFlags = 0;
    HWND m_hWndCmdReceiver = nullptr;
    CExtPopupMenuWnd* m_pWndParentMenu = nullptr;
    CRect m_rcScrollTop, m_rcScrollBottom, m_rcExpandBtn, m_rcTearOffBtn, m_rcRibbonBtnA, m_rcRibbonBtnB;
    int m_nLeftAreaWidth = 0;
    HWND m_hWndNotifyMenuClosed = nullptr; // the owner bar
    bool m_bTopLevelCmdChosen = false;
    CRect m_rcItemArea;
    std::vector<MENUITEMDATA> m_arrItems;
    CSize m_sizeClient;
    bool m_bAutoScrolling = false;
    int m_nExpandHoverCount = 0; // 0 while timer 670 does not run
    // Which items were shown before the last expansion (by index): the
    // others are the ones it revealed, which its animation opens.
    std::vector<bool> m_arrShownBeforeExpansion;

    // Showing, geometry, painting and tracking state.
    bool m_bClosing = false;
    bool m_bFading = false;
    int m_nFadeStep = 0;
    CPoint m_ptStartMousePos;
    CPoint m_ptStartMousePosSkip;
    CPoint m_ptBtnDownAtStart;
    bool m_bBtnDownAtStart = false;
    // Where the pointer stood when this menu's rows were last placed (shown,
    // expanded, scrolled, moved or resized), when they were shown so (the
    // installed clock's steady reading, CClock; at the end of the animation
    // that shows them), whether the pointer has left the
    // platform's drag rectangle around that point since (SM_CXDRAG by
    // SM_CYDRAG on either side), and a count of the placements. A row counts
    // as chosen by the pointer only once it moved there deliberately, out
    // of that rectangle, or rested there for the platform's hover time: a
    // row that came up or moved under a resting pointer was never pointed
    // at.
    CPoint m_ptRowsPlaced = CPoint(-32767, -32767);
    int64_t m_nRowsPlacedMs = 0;
    bool m_bPointerLeftRowsPlaced = false;
    unsigned m_nRowsPlacement = 0;
    // The rows were placed anew under the pointer (call after any change
    // that moves them on the screen).
    void NoteRowsPlaced();
    // The rows are on the screen as placed (an opening or expanding
    // animation ended): the rest is timed from now.
    void NoteRowsShown();
    // The pointer moved to ptScreen (every menu with a window hears of it).
    static void NotePointerMoveForAllMenus(const CPoint& ptScreen);
    // Whether the pointer moved out of the drag rectangle around the
    // placement, or rested in it for the hover time: up to when the mouse
    // input the hook hands on was made (the time its message carries, on
    // the clock: InputMilliseconds, framework/input_clock.h), else up to the clock's reading
    // now.
    bool HasPointerSettledOnRows();
    // The last press on a menu of the chain, kept by the top menu: the
    // menu's window (null when none waits for its release), the element
    // under the pointer then, that menu's placement count then, and whether
    // the press landed on a row the pointer had not settled on. A release
    // acts only on that element, only when nothing moved in between, and
    // never for such a row.
    HWND m_hWndPressMenu = nullptr;
    int m_nPressHit = -1;
    unsigned m_nPressPlacement = 0;
    bool m_bPressUnsettled = false;
    bool m_bResizing = false;
    CSize m_sizeMinimal = CSize(10, 10);
    CSize m_sizeMaximal = CSize(32767, 32767);
    CRgn m_rgnWnd;
    CString m_sRibbonFileCaption;
    CSize m_sizeRibbonFileCaption = CSize(0, 0);
    // Key-tip mode: the characters typed so far and the key tips of the
    // bottom buttons of a ribbon application menu.
    CExtCustomizeCmdKeyTip m_keyTipTyped;
    CExtMenuKeyTipPair m_ribbonFileButtonKeyTips;
    DWORD_PTR m_dwUserData = 0;
    // The item area with the borders (client coordinates) that CalcWindowRect
    // found; empty: the client area less the shadow.
    CRect m_rcWindowItemArea = CRect(0, 0, 0, 0);
    // The menu's tip window (item tips, the tear-off caption's tip).
    std::unique_ptr<CExtPopupMenuTipWnd> m_pTipWnd;
    // The screen tip of items built from command-tree nodes (a
    // CExtPopupScreenTipWnd, made on first use).
    std::unique_ptr<CExtPopupMenuTipWnd> m_pScreenTipWnd;
    CExtPopupScreenTipWnd* GetScreenTipWnd();

    // The tip of an item under the mouse, or of the tear-off caption.
    void ShowItemTip(int nIndex);
    void ShowTearOffCaptionTip();
    // Tips show only with menu tips on, not suppressed by the owner's
    // covering answer, in the site's active menu.
    bool CanShowMouseTips();

    // The area the menu is combined with, joined to the item area.
    void PaintCombinedArea(CDC& dc, const RECT& rcItemArea);
    // Keeps a picture of the screen under the (still hidden) window.
    void CaptureScreenUnderWindow();
    // Enables and names the system-command items from the receiver's state
    // and system menu.
    void UpdateSystemCommandItems();
    // The right pane of the ribbon application menu this menu is a sub-menu
    // of (screen) and the pane's minimal size; false for other menus.
    bool GetApplicationMenuPane(CRect& rcPane, CSize& sizeMinimal);
    // One pass of CalcWindowRect; false when it has to start again.
    bool CalcWindowRectPass(RECT& rcResult);
};
