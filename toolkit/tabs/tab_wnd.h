// CExtTabWnd: the toolkit's tab strip (window class "Talvex-TabWindow"). A
// child window that shows a row, or several rows, of tab items along one edge
// of its parent, with optional buttons that scroll the items, jump to the
// first or last item, open a list of all items, ask for help and close. It
// owns its items (TAB_ITEM_INFO), their styles and the selection, lays them
// out (tab_wnd_layout.cpp), paints them through the installed paint manager
// (tab_wnd_paint.cpp) and reacts to the mouse with press and hover tracking,
// tips, timers, the tab-list menu and dragging (tab_wnd_input.cpp). Derived
// strips (MDI, notebook, page-container, tabbed-docking and auto-hide strips)
// change texts, icons, styles, painting and reactions by overriding the
// virtual operations below, which keep the order of the class.
//
// What the strip asks of docking and tool bars goes through
// CExtTabWndSiteServices (tab_wnd_site_services.h).
//
// Docking knows some operations under other names; each is one operation,
// under the name it has here:
//   UpdateVisibility  -> OnUpdateItems (the check run when the strip docks
//                        itself into its parent's layout)
//   OnStartItemDrag   -> OnStartDrag
//   GetItemText       -> QueryItemText
//   GetItemIcon       -> QueryItemIcon
//   CalcNeededRect    -> CalcLayoutInRect
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/tab_services.h"

#include <functional>
#include <vector>

class CExtPopupMenuTipWnd;

// Tab style (GetTabStyle / ModifyTabStyle). Bits marked "state" are set by
// the layout and only read by painting and input.
#define TWS_ORIENT_MASK 0x00000003L      // 0 top, 1 bottom, 2 left, 3 right
#define TWS_FIT_ITEMS 0x00000004L        // no scroll buttons; overflowing items share the length
#define TWS_HELP_BUTTON 0x00000008L      // show the help button
#define TWS_CLOSE_BUTTON 0x00000010L     // show the close button
#define TWS_TEXT_DOWNWARD 0x00000020L    // vertical strips draw texts at 270 degrees, not 90
#define TWS_BOLD_SELECTION 0x00000040L   // the selected item in the bold font (not grouped)
#define TWS_GROUPED 0x00000080L          // groups with gaps, collapsed items, no close glyphs, no dragging
#define TWS_HELP_ENABLED 0x00000100L     // help button enabled
#define TWS_CLOSE_ENABLED 0x00000200L    // close button enabled
#define TWS_BACK_ENABLED 0x00000400L     // state: scroll-back button enabled
#define TWS_FORWARD_ENABLED 0x00000800L  // state: scroll-forward button enabled
#define TWS_CENTERED_TEXT 0x00001000L    // item texts centred
#define TWS_ALWAYS_EQUAL 0x00002000L     // with TWS_FIT_ITEMS, equal lengths even when the items fit
#define TWS_AUTOHIDE_SCROLL 0x00004000L  // no scroll buttons while nothing can scroll
#define TWS_HOVER_SELECT 0x00008000L     // resting on an item selects it after 200 ms
#define TWS_SCROLL_BY_PAGE 0x00010000L   // a scroll button scrolls a page per click
#define TWS_HOME_BUTTON 0x00080000L      // show the home button (not in multi-row mode)
#define TWS_END_BUTTON 0x00100000L       // show the end button (not in multi-row mode)
#define TWS_TAB_LIST_BUTTON 0x00200000L  // show the tab-list button
#define TWS_TAB_LIST_ENABLED 0x00400000L // tab-list button enabled
#define TWS_GROUP_FULL_ITEMS 0x00800000L // grouped mode measures every item in full
#define TWS_DRAG_REORDER 0x01000000L     // items can be reordered by dragging
#define TWS_HIDE_ICONS 0x02000000L       // item icons are not drawn
#define TWS_HOME_ENABLED 0x04000000L     // state: home button enabled
#define TWS_END_ENABLED 0x08000000L      // state: end button enabled
#define TWS_MULTI_ROW 0x10000000L        // items wrap into rows; no scrolling

// Extended tab style (GetTabStyleEx / ModifyTabStyleEx).
#define TWSX_ITEM_CLOSE_BUTTONS 0x00000001L // items carry a close button
#define TWSX_CLOSE_ON_SELECTED 0x00000002L  // only the selected item shows and takes its close button
#define TWSX_NO_PREFIX 0x00000004L          // item texts without "&" mnemonics
#define TWSX_DRAG_MARKER 0x00000008L        // dragging shows an insertion marker, the item moves on drop
#define TWSX_DRAG_IMAGE 0x00000010L         // with TWSX_DRAG_MARKER, an image of the item follows the mouse

// Item style.
#define TIS_INVISIBLE 0x00000001L     // takes no room, cannot be hit or selected by the mouse
#define TIS_GROUP_START 0x00000002L   // begins a new group
#define TIS_SELECTED 0x00000004L      // the selection (in step with the selection index)
#define TIS_GROUP_CURRENT 0x00000008L // the current item of its group
#define TIS_DISABLED 0x00000020L      // cannot be selected, paints disabled
#define TIS_CENTERED_TEXT 0x00000040L // this item's text is centred

// Extended item style.
#define TISX_NO_CLOSE_BUTTON 0x00000001L // no close button on this item

class CExtTabWnd : public CWnd, public CExtMouseCaptureSink, public CExtPmBridge, public CExtTabWndThemeServices
{
    DECLARE_DYNCREATE(CExtTabWnd)
public:
    class TAB_ITEM_INFO;

    // Hit codes of ItemHitTest besides item indexes (0 and up).
    enum : LONG
    {
        HIT_NOWHERE = -1,
        HIT_MARGIN_AREA = -2,
        HIT_ITEMS_AREA = -3,
        HIT_BACK_BUTTON = -4,
        HIT_FORWARD_BUTTON = -5,
        HIT_HELP_BUTTON = -6,
        HIT_CLOSE_BUTTON = -7,
        HIT_TAB_LIST_BUTTON = -8,
        HIT_HOME_BUTTON = -9,
        HIT_END_BUTTON = -10,
    };
    // Mouse buttons of OnMouseClick and the press tracking.
    enum : int
    {
        MOUSE_LEFT = 1,
        MOUSE_RIGHT = 2,
        MOUSE_MIDDLE = 16,
    };
    // Timers of the strip's window.
    enum : UINT_PTR
    {
        TIMER_SCROLL = 1,           // scroll animation, every 20 ms
        TIMER_DELAYED_SELECTION = 2 // one delayed selection
    };
    // Command ids of the tab-list menu: the first item's, then one more for
    // each item.
    enum : UINT
    {
        TAB_LIST_FIRST_CMD = 0xFFFF,
    };
    static const char g_szClassName[]; // "Talvex-TabWindow"
    // The cursor of the window class and of OnSetCursor: the system's arrow,
    // loaded when the start-up's frame-skin step first asks for it and kept
    // (a program may replace it; null leaves the cursor to the framework).
    // Its old name g_hTabWndCursor is a macro below the class.
    static HCURSOR& TabWndCursor();
    // Popup tips (the popup menus' shared tip window) in tab strips; on from
    // the start.
    static bool g_bTabWndPopupTips;

    CExtTabWnd();
    ~CExtTabWnd() override;

    // Registers "Talvex-TabWindow" once per process; false on failure.
    static bool RegisterTabWndClass();

    // ---- the overridable operations, in the class's order ------------------

    virtual bool IsMdiTabStrip() override { return false; }
    virtual bool IsNotebookStyle() { return false; }
    // The effective item style: derived strips may change dwItemStyle.
    virtual void QueryItemStyle(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyle) const {}
    virtual void OnItemStyleChanging(TAB_ITEM_INFO* pTii, DWORD dwOldStyle, DWORD& dwRemove, DWORD& dwAdd) {}
    virtual void QueryItemStyleEx(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyleEx) const {}
    virtual void OnItemStyleExChanging(TAB_ITEM_INFO* pTii, DWORD dwOldStyleEx, DWORD& dwRemove, DWORD& dwAdd) {}
    // Deletes every item; the window is not updated.
    virtual void RemoveAllItems();
    virtual bool IsScrollable() const { return m_nScrollMaxPos > 0; }
    virtual bool IsScrollAnimating() const { return m_nScrollDirectionRest != 0; }
    // A font of the strip's own for the items, null for the theme's.
    virtual HFONT GetTabFont() const { return nullptr; }
    // The item font: a copy of GetTabFont's, else of the theme's bold font
    // for a selected item of a TWS_BOLD_SELECTION strip that is not grouped,
    // else of the theme's normal font. The orientation is not used.
    virtual void CreateItemFont(CFont& font, bool bSelected, int nOrientation);
    virtual DWORD GetTabStyle() const { return m_dwTabWndStyle; }
    // Sets (old & ~dwRemove) | dwAdd; answers the old style. With
    // TWS_FIT_ITEMS in the new style the strip scrolls back to the start.
    virtual DWORD ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    virtual DWORD GetTabStyleEx() const { return m_dwTabWndStyleEx; }
    virtual DWORD ModifyTabStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    virtual int GetOrientation() const { return static_cast<int>(GetTabStyle() & TWS_ORIENT_MASK); }
    virtual int SetOrientation(int nOrientation, bool bUpdate = false);
    // The first visible, enabled item after nStartAfter (then from the
    // start) whose text has "&" followed by the character; -1 when none.
    virtual int FindItemByMnemonic(char chMnemonic, int nStartAfter = -1, bool bWrap = true) const;
    // Creates the strip window under the parent with a tab style.
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0),
                        UINT nDlgCtrlID = static_cast<UINT>(-1),
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        DWORD dwTabStyle = 0, CCreateContext* pContext = nullptr);
    virtual bool IsDragging() const { return m_bDragging; }
    // Double-buffered painting of the whole strip.
    virtual void PaintTabWnd(CDC& dc, const RECT& rcClient);
    // The move of MoveItem, without its checks and notifications.
    virtual bool DoMoveItem(int nFrom, int nTo);
    virtual bool InitTabWnd();
    // Lays the strip out when the layout is marked dirty.
    virtual bool RecalcLayout();
    virtual void GetLayoutClientRect(RECT& rcClient) const;
    virtual bool OnMouseClick(const POINT& point, bool bPressed, int nMouseButton, UINT nKeyFlags);
    virtual void OnMouseMove(UINT nKeyFlags, const POINT& point);
    virtual int GetRowSpacing() const { return 0; }
    virtual bool IsMultiRow() const { return (GetTabStyle() & TWS_MULTI_ROW) != 0; }
    // Called when the strip docks itself into its parent's layout.
    virtual void OnUpdateItems() {}
    virtual bool OnPressTrackStart(int nMouseButton, LONG nHitTest);
    virtual void OnPressTrackEnd(bool bReleaseCapture);
    virtual bool OnHoverTrackStart(LONG nHitTest);
    virtual void OnHoverTrackEnd(bool bReleaseCapture);
    virtual bool IsHoverRepaintNeeded();
    virtual bool CanStartDrag(int nIndex);
    // The drag loop; true when it ran.
    virtual bool OnStartDrag(int nIndex);
    virtual bool OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags);
    virtual void OnItemCloseClicked(int nIndex) {}
    virtual bool OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags);
    // Called before (bBefore) and after a selection change; false before
    // refuses it.
    virtual bool OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore);
    virtual CExtCmdIcon* QueryItemIcon(const TAB_ITEM_INFO* pTii) const;
    virtual const char* QueryItemText(const TAB_ITEM_INFO* pTii) const;
    virtual const char* QueryItemTooltipText(const TAB_ITEM_INFO* pTii) const;
    virtual CSize GetItemCloseButtonSize(const TAB_ITEM_INFO* pTii);
    virtual CExtCmdIcon* GetItemCloseButtonIcon(const TAB_ITEM_INFO* pTii);
    // 0 normal, 1 dimmed, 2 hover, 3 pressed, 4 hidden.
    virtual int GetItemCloseButtonState(const TAB_ITEM_INFO* pTii);
    virtual void OnItemInserted(int nIndex, TAB_ITEM_INFO* pTii) {}
    virtual void OnItemsRemoving(int nIndex, int nCount, bool bBefore) {}
    virtual void OnAllItemsRemoving(bool bBefore) {}
    // Lead along the strip, space after the buttons, inset across.
    virtual void QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap);
    virtual void PaintItemAt(CDC& dc, int nIndex);
    virtual void PaintTabContent(CDC& dc, const RECT& rcClient);
    virtual void PaintBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 const RECT& rcTabNearBorderArea, int nOrientation, bool bGroupedMode);
    virtual void AdjustItemSize(TAB_ITEM_INFO* pTii, CDC& dc, SIZE& sizeItem);
    virtual void PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft,
                           bool bHorz, bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                           bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                           const char* lpszText, CExtCmdIcon* pIcon);
    // Paints the selected item into another DC's rectangle; false without a
    // selection.
    virtual bool PaintSelectedItemContent(CDC& dc, const RECT& rc);
    virtual void PaintButton(CDC& dc, const RECT& rcButton, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled,
                             bool bHover, bool bPushed, bool bGroupedMode);
    virtual void GetButtonSize(SIZE& size, CDC& dc, int nThickness);
    virtual void ScrollItems(int nStep, bool bAnimated);
    virtual bool AreToolTipsEnabled() const { return true; }
    virtual bool OnItemMoving(int nFrom, int nTo) { return true; }
    virtual void OnItemMoved(int nFrom, int nTo) {}
    virtual int GetExtraThickness(int nOrientation);
    virtual int CalcButtonsExtent(int nButtonLength, int nGap);
    virtual void LayoutButtons(RECT& rcButton, int nButtonLength, int nGap);
    virtual CExtPopupMenuTipWnd* GetPopupTipWnd();
    // The platform tip control, the fallback of the popup tip, made on first
    // use; null while the strip has no window or no tips.
    CToolTipCtrl* PlatformTip();
    virtual void ShowPopupTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, const char* lpszText);
    virtual LONG GetHoverHitCode() const { return m_bDragging ? -1 : m_nHoverPaintHitTest; }
    virtual LONG GetPressedHitCode() const { return m_bDragging ? -1 : m_nPushedTrackingHitTest; }
    // Lays the strip out in rcLayout and answers the items area (the window
    // rectangle in screen coordinates when that is empty); the next paint
    // lays out for the client rectangle again.
    virtual RECT& CalcLayoutInRect(RECT& rcOut, const RECT& rcLayout);

    // ---- items -------------------------------------------------------------

    // Inserts an item at nIndex (a negative index or one past the count
    // appends); the selection stays on its item and TIS_SELECTED of the new
    // item is dropped.
    TAB_ITEM_INFO* InsertItem(const char* lpszText = nullptr, const CExtCmdIcon* pIcon = nullptr, DWORD dwItemStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, bool bUpdate = false);
    // The same with an HICON (destroyed unless bKeepIcon).
    TAB_ITEM_INFO* InsertItemWithIcon(const char* lpszText, HICON hIcon, bool bKeepIcon = false, DWORD dwItemStyle = 0,
                                      int nIndex = -1, LPARAM lParam = 0, bool bUpdate = false);
    // Removes up to nCount items from nIndex; the number removed (0 for an
    // index outside the items).
    int RemoveItems(int nIndex, int nCount = 1, bool bUpdate = false);
    bool MoveItem(int nFrom, int nTo, bool bUpdate = false);
    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    TAB_ITEM_INFO* GetItemAt(int nIndex);
    const TAB_ITEM_INFO* GetItemAt(int nIndex) const;
    // The item's data; 0 for an index outside the items.
    LPARAM GetItemDataAt(int nIndex) const;
    // False for an index outside the items.
    bool IsItemEnabled(int nIndex) const;
    int IndexOfItem(const TAB_ITEM_INFO* pTii) const;
    // Counted afresh from the effective styles.
    int GetVisibleItemCount() const;
    int FindItemByData(LPARAM lParam, int nStartAfter = -1, bool bIncludeVisible = true,
                       bool bIncludeInvisible = false) const;
    int FindItemByStyle(DWORD dwAnyOf, DWORD dwNoneOf = 0, int nStartAfter = -1) const;
    // The first and last index of the item's group; false for an index
    // outside the items.
    bool GetGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst = nullptr,
                       TAB_ITEM_INFO** ppLast = nullptr) const;
    // Selects an item (-1: none); answers the previous selection, or the
    // unchanged selection when the change is refused (also for an index past
    // the items).
    int SetSelection(int nIndex, bool bEnsureVisible = false, bool bUpdate = false);
    int GetSelection() const { return m_nSelIndex; }
    TAB_ITEM_INFO* GetSelectedItem();
    // Scrolls the item into view; false for an invisible item or an index
    // outside the items.
    bool EnsureVisible(int nIndex, bool bUpdate = false);
    // Marks the layout dirty; with bUpdate a visible strip lays out and
    // repaints at once.
    void UpdateTabWnd(bool bUpdate = true);
    LONG ItemHitTest(const POINT& ptClient);
    // Selects the item after nDelay ms (timer 2) if the mouse still rests on
    // it; -1 only cancels a pending selection.
    bool DelayedSelect(int nIndex, UINT nDelay);
    // The item waiting for the delayed selection, -1 when none.
    int GetDelayedSelection() const { return m_nDelayedSelIndex; }
    // Ends item press and hover tracking; with bReleaseCapture the strip lets
    // the mouse capture go.
    void CancelItemTracking(bool bReleaseCapture);
    // Forgets the pushed and hovered strip buttons, repainting when one was
    // pushed; with bReleaseCapture the strip lets the mouse capture go.
    void CancelButtonTracking(bool bReleaseCapture);

    static bool IsHorizontalLayout(int nOrientation) { return nOrientation == 0 || nOrientation == 1; }
    static bool IsVerticalLayout(int nOrientation) { return nOrientation == 2 || nOrientation == 3; }
    static bool IsNearSideOrientation(int nOrientation) { return nOrientation == 0 || nOrientation == 2; }
    bool IsHorizontalLayout() const { return IsHorizontalLayout(GetOrientation()); }

    // ---- what the layout found ----------------------------------------------

    const CRect& GetItemsArea() const { return m_rcTabItemsArea; }
    const CRect& GetMarginArea() const { return m_rcTabNearBorderArea; }
    // The rectangle of a button (HIT_BACK_BUTTON ... HIT_END_BUTTON), empty
    // when it is not shown.
    CRect GetButtonRect(LONG nHitTest) const;
    int GetScrollPos() const { return m_nScrollPos; }
    int GetScrollMaxPos() const { return m_nScrollMaxPos; }
    int GetItemsExtent() const { return m_nItemsExtent; }
    int GetFirstVisibleIndex() const { return m_nVisibleItemFirst; }
    int GetLastVisibleIndex() const { return m_nVisibleItemLast; }
    bool HasShrunkItems() const { return m_bHasShrunkItems; }
    bool IsLayoutDirty() const { return m_bDelayRecalcLayout; }
    // The strip docks itself into its parent's layout on WM_SIZEPARENT
    // (on from the start).
    bool m_bReflectParentSizing = true;
    // The strip answers the control bars' reposition query for frame windows
    // (the MDI strips set it).
    bool m_bReflectQueryRepositionCalcEffect = false;

    // ---- what the theme's tab painters ask -------------------------------------

    int GetTabItemCount() override { return GetItemCount(); }
    int GetTabItemIndex(const void* pItem) override;
    bool IsTabItemEnabled(int nIndex) override { return IsItemEnabled(nIndex); }
    CExtCmdIcon* GetTabItemCloseButtonIcon(int nIndex) override;
    int GetTabItemCloseButtonState(int nIndex) override;
    RECT GetTabItemCloseButtonRect(int nIndex) override;
    bool GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack) override { return false; }
    DWORD GetTabWndStyle() override { return GetTabStyle(); }
    DWORD GetTabWndStyleEx() override { return GetTabStyleEx(); }
    DWORD GetTabOrientation() override { return static_cast<DWORD>(GetOrientation()); }
    int GetTabHoverIndex() override;
    int GetTabPushedIndex() override;
    bool HasSelectedTabItem() override { return m_nSelIndex >= 0; }
    bool IsNotebookTabStrip() override { return IsNotebookStyle(); }
    bool IsTabStripLaidOutInFrame() override;

    // ---- the paint-manager bridge ----------------------------------------------

    HWND GetBridgedHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Where an item inserted at nIndex goes (a negative index or one past the
    // count appends) and the items it is linked between.
    int InsertionPlace(int nIndex, TAB_ITEM_INFO*& pPrev, TAB_ITEM_INFO*& pNext) const;
    // Takes a new item, already linked to its neighbours, into the list at
    // the place InsertionPlace gave: the selection index follows its item,
    // the visible count grows, OnItemInserted and UpdateTabWnd run.
    TAB_ITEM_INFO* AdoptInsertedItem(TAB_ITEM_INFO* pTii, int nIndex, bool bUpdate);

    // Inserts the copy of a moved item (the item it copies, its text, icon,
    // style, the new index and its data) and answers it.
    typedef std::function<TAB_ITEM_INFO*(const TAB_ITEM_INFO* pFrom, const char* lpszText, const CExtCmdIcon* pIcon,
                                         DWORD dwStyle, int nIndex, LPARAM lParam)>
        ItemCopyInserter;
    // The body of DoMoveItem: the copy at the new place comes from insertCopy.
    bool MoveItemThrough(int nFrom, int nTo, const ItemCopyInserter& insertCopy);

    // The tips: hides the popup tip, deletes tool 1 and cancels the
    // framework's tool tips.
    void ClearTips();
    // Shows a tip text for a rectangle of the client area (popup tip or tool 1).
    void ShowTipForRect(const CRect& rcClient, const CString& sText, bool bGrowPopupRect);
    // One tick of timer 1 and timer 2.
    void OnScrollTimer();
    void OnDelayedSelectionTimer();
    void StopScrollAnimation();
    // Opens the tab-list menu under the tab-list button.
    void TrackTabListMenu();
    // Measures every item and places them (the body of RecalcLayout).
    bool DoRecalcLayout();
    // The close-button rectangle of an item whose client rectangle is rcItem.
    void LayoutItemCloseButton(TAB_ITEM_INFO* pTii, const CRect& rcItemClient, bool bHorz);
    // The close glyph strip, built on first use; null when bitmap 30547 is
    // missing.
    CExtCmdIcon* GetCloseGlyphIcon();
    // The pushed flag of a button code.
    bool& PushedFlagOf(LONG nHitTest);
    bool IsButtonEnabled(LONG nHitTest) const;
    void ClearPushedFlags();
    // The items area's length along the strip.
    int ItemsAreaLength() const;
    // The client rectangle of an item (its content rectangle moved by the
    // items area's start and the scroll position).
    CRect ItemClientRect(const TAB_ITEM_INFO* pTii) const;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryRepositionCalcEffect(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Members in the class's order.
    CRuntimeClass* m_pThemeClassOfLastPaint = nullptr;
    CToolTipCtrl m_wndToolTip;
    HFONT m_hFont = nullptr;
    DWORD m_dwTabWndStyle = 0;
    DWORD m_dwTabWndStyleEx = 0;
    LONG m_nSelIndex = -1;
    LONG m_nVisibleItemFirst = 0;
    LONG m_nVisibleItemLast = 0;
    LONG m_nDelayedSelIndex = -1;
    LONG m_nHoverTrackingHitTest = -1;
    LONG m_nVisibleItemCount = 0;
    LONG m_nItemsExtent = 0;
    LONG m_nScrollPos = 0;
    LONG m_nScrollMaxPos = 0;
    LONG m_nScrollDirectionRest = 0;
    CRect m_rcTabItemsArea;
    CRect m_rcTabNearBorderArea;
    CRect m_rcBtnBack, m_rcBtnForward, m_rcBtnHome, m_rcBtnEnd, m_rcBtnHelp, m_rcBtnClose, m_rcBtnTabList;
    std::vector<TAB_ITEM_INFO*> m_arrItems;
    CExtCmdIcon m_iconTabItemCloseButton;
    // State flags.
    bool m_bCreatedThroughCreate = false;
    bool m_bDelayRecalcLayout = true;
    bool m_bPressTracking = false;
    bool m_bHoverTracking = false;
    bool m_bHasShrunkItems = false;
    bool m_bPushedBack = false;
    bool m_bPushedForward = false;
    bool m_bPushedHome = false;
    // Pushed flags.
    bool m_bPushedEnd = false;
    bool m_bPushedHelp = false;
    bool m_bPushedClose = false;
    bool m_bPushedTabList = false;
    LONG m_nPushedTrackingHitTest = -1;
    int m_nPushedTrackingButton = -1;
    bool m_bPushedTrackingCloseButton = false;
    LONG m_nHoverPaintHitTest = -1;
    CRect m_rcRecalcLayout;
    CPoint m_ptStartDrag = CPoint(-1, -1);
    CRect m_rcLastMovedItemRect;
    bool m_bDragging = false;

    friend class TAB_ITEM_INFO;
};

// The old name of the tab windows' cursor.
#define g_hTabWndCursor TabWndCursor()

class CExtTabWnd::TAB_ITEM_INFO : public CObject
{
public:
    // Layout flags.
    enum : BYTE
    {
        LAYOUT_SHRUNK = 0x01,  // got less room than it measured
        LAYOUT_ROW_END = 0x02, // last item of its row (multi-row mode)
    };

    // Links itself between pPrev and pNext; the icon is copied when it is
    // given and not empty.
    TAB_ITEM_INFO(CExtTabWnd* pWndTab = nullptr, TAB_ITEM_INFO* pPrev = nullptr, TAB_ITEM_INFO* pNext = nullptr,
                  const char* lpszText = nullptr, const CExtCmdIcon* pIcon = nullptr, DWORD dwStyle = 0,
                  LPARAM lParam = 0, const char* lpszTooltipText = nullptr);
    ~TAB_ITEM_INFO() override;
    TAB_ITEM_INFO(const TAB_ITEM_INFO&) = delete;
    TAB_ITEM_INFO& operator=(const TAB_ITEM_INFO&) = delete;

    CExtTabWnd* GetTabWnd() const { return m_pWndTab; }
    // The stored style passed through the owner's QueryItemStyle.
    DWORD GetItemStyle() const;
    DWORD GetItemStyleEx() const;
    // The styles as stored, not passed through the owner.
    DWORD GetStoredStyle() const { return m_dwItemStyle; }
    DWORD GetStoredStyleEx() const { return m_dwItemStyleEx; }
    // Answer the old stored style.
    DWORD ModifyStyle(DWORD dwRemove, DWORD dwAdd = 0);
    DWORD ModifyStyleEx(DWORD dwRemove, DWORD dwAdd = 0);
    bool IsVisible() const { return (GetItemStyle() & TIS_INVISIBLE) == 0; }
    bool IsEnabled() const { return (GetItemStyle() & TIS_DISABLED) == 0; }
    bool IsGroupStart() const { return (GetItemStyle() & TIS_GROUP_START) != 0; }
    bool IsSelected() const { return (GetItemStyle() & TIS_SELECTED) != 0; }
    bool IsGroupCurrent() const { return (GetItemStyle() & TIS_GROUP_CURRENT) != 0; }
    // Answers the old visibility.
    bool SetVisible(bool bShow = true);

    const char* GetText() const;
    void SetText(const char* lpszText) { m_sText = lpszText != nullptr ? lpszText : ""; }
    const char* GetTooltipText() const;
    void SetTooltipText(const char* lpszText) { m_sTooltipText = lpszText != nullptr ? lpszText : ""; }
    // The owner's icon, else the stored one.
    CExtCmdIcon* GetIcon();
    const CExtCmdIcon* GetIcon() const;
    CExtCmdIcon& GetStoredIcon() { return m_icon; }
    CSize GetIconSize() const;

    int GetIndex() const;
    TAB_ITEM_INFO* GetPrev() const { return m_pPrev; }
    TAB_ITEM_INFO* GetNext() const { return m_pNext; }
    TAB_ITEM_INFO* GetFirstInGroup();
    TAB_ITEM_INFO* GetLastInGroup();
    // Visible, laid out and containing the point (content coordinates).
    bool HitTest(const POINT& ptContent) const;

    // Measures the item with the owner's font on the DC (a screen DC when
    // null) and stores the size.
    CSize& Measure(CSize& sizeOut, CDC* pDC = nullptr);

    const CSize& GetSize() const { return m_sizeLastMeasuredItem; }
    const CSize& GetTextSize() const { return m_sizeLastMeasuredText; }
    const CSize& GetMeasuredIconSize() const { return m_sizeLastMeasuredIcon; }
    const CRect& GetItemRect() const { return m_rcItem; }
    void SetItemRect(const RECT& rc) { m_rcItem = rc; }
    const CRect& GetCloseButtonRect() const { return m_rcCloseButton; }
    void SetCloseButtonRect(const RECT& rc) { m_rcCloseButton = rc; }
    LPARAM GetData() const { return m_lParam; }
    void SetData(LPARAM lParam) { m_lParam = lParam; }
    void* GetExtraData() const { return m_pExtraLink; }
    void SetExtraData(void* pExtra) { m_pExtraLink = pExtra; }
    bool IsShrunk() const { return (m_nLayoutFlags & LAYOUT_SHRUNK) != 0; }
    bool IsRowEnd() const { return (m_nLayoutFlags & LAYOUT_ROW_END) != 0; }

private:
    CExtTabWnd* m_pWndTab;
    DWORD m_dwItemStyle;
    DWORD m_dwItemStyleEx = 0;
    CString m_sText;
    CString m_sTooltipText;
    CExtCmdIcon m_icon;
    CSize m_sizeLastMeasuredItem = CSize(24, 20);
    CSize m_sizeLastMeasuredText = CSize(0, 0);
    CSize m_sizeLastMeasuredIcon = CSize(0, 0);
    CRect m_rcItem = CRect(0, 0, 24, 20);
    CRect m_rcCloseButton = CRect(0, 0, 0, 0);
    LPARAM m_lParam;
    void* m_pExtraLink = nullptr;
    BYTE m_nLayoutFlags = 0;
    TAB_ITEM_INFO* m_pPrev;
    TAB_ITEM_INFO* m_pNext;
    // The text extent of the last measurement and what it was measured with.
    bool m_bTextExtentKept = false;
    CString m_sKeptText;
    LOGFONT m_lfKept = {};
    int m_nKeptAngle = 0;
    UINT m_nKeptFormat = 0;
    CSize m_sizeKeptText = CSize(0, 0);

    friend class CExtTabWnd;
};
