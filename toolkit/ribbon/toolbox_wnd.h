// CExtToolBoxWnd: a child window showing a two-level tree of items. The
// invisible root holds groups, each group holds items.
//
// Tool-box mode (the default): the group captions are stacked top to bottom
// and one group, the active group, is open; its items fill the space between
// the captions above it (its own included) and those below it, and that area
// scrolls with two small arrow buttons drawn on captions. Switching the
// active group slides the two groups in a short synchronous step loop.
// Tree mode (style TBWS_TREE_MODE): every group expands and collapses on its
// own and the whole content scrolls with an ordinary vertical scroll bar.
//
// A group shows its items as a list (one per row, icon and text) or, without
// ITEM_LIST, as a grid of icons that wrap into rows. The window tracks the
// hover item (tool tips, the content-expansion popup for truncated texts),
// answers the keyboard and the wheel, renames items in place through a child
// edit and tells a derived class, through virtual operations, about
// insertions, removals, active-group, selection and hover changes. Each item
// is an animation client of the window, so state changes cross-fade when the
// theme animates.
//
// The sources: toolbox_wnd.cpp (items, tree operations, selection, creation,
// window messages), toolbox_wnd_layout.cpp (measuring, both layouts,
// rectangles, hit testing), toolbox_wnd_paint.cpp (painting),
// toolbox_wnd_input.cpp (keyboard, wheel, scroll buttons, mouse, hover) and
// toolbox_item_edit.cpp (renaming in place).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_wnd.h"
#include "toolkit/menu/content_expand_wnd.h"

class CExtToolBoxWnd : public CExtScrollWnd, public CExtAnimationSite
{
    DECLARE_DYNCREATE(CExtToolBoxWnd)
public:
    class TOOLBOX_ITEM_DATA;
    class CItemTextEditWnd;

    // Item state flags (TOOLBOX_ITEM_DATA::GetState).
    enum : DWORD
    {
        ITEM_VISIBLE = 0x0001,
        ITEM_ENABLED = 0x0002,
        ITEM_HOVER = 0x0004,
        ITEM_SELECTED = 0x0008,
        ITEM_ACTIVE_GROUP = 0x0010,
        ITEM_PREV_ACTIVE_GROUP = 0x0020, // only while a group switch steps
        ITEM_PRESSED = 0x0040,
        ITEM_HAS_UP_BUTTON = 0x0080,   // set by the layout on a caption
        ITEM_HAS_DOWN_BUTTON = 0x0100, // set by the layout on a caption
        ITEM_LIST = 0x0200,            // a group lists its items (clear: icon grid)
        ITEM_ROW_END = 0x0400,         // set by the layout: the next sibling starts a row
        ITEM_STRONG_MARK = 0x0800,
        ITEM_MARK = 0x1000,
        ITEM_EDITABLE = 0x2000,
        ITEM_EXPANDED = 0x4000, // tree mode
        ITEM_INITIAL_STATE = ITEM_VISIBLE | ITEM_ENABLED | ITEM_LIST,
    };
    // Tool-box style bits (GetToolBoxWndStyle).
    enum : DWORD
    {
        TBWS_TIP_CAPTION = 0x00001,
        TBWS_TIP_ICON_ITEM = 0x00002,
        TBWS_TIP_LIST_ITEM = 0x00004,
        TBWS_EXPAND_LIST_ITEM = 0x00008,
        TBWS_EXPAND_CAPTION = 0x00010,
        TBWS_DRAG_CAPTIONS = 0x00020,
        TBWS_DRAG_ITEMS = 0x00040,
        TBWS_TREE_MODE = 0x00080,
        TBWS_CAPTION_GLYPH = 0x00100,
        TBWS_AUTO_VSCROLL = 0x00200,
        TBWS_BOLD_CAPTIONS = 0x00400,
        TBWS_BOLD_ITEMS = 0x00800,
        TBWS_FLAT_CAPTIONS = 0x01000,
        TBWS_GLYPH_ICONS = 0x02000,
        TBWS_PUSH_BUTTON_ITEMS = 0x04000,
        TBWS_CROSS_GROUPS = 0x08000,
        TBWS_HIDE_CAPTIONS = 0x10000,
        TBWS_TIPS_MASK = TBWS_TIP_CAPTION | TBWS_TIP_ICON_ITEM | TBWS_TIP_LIST_ITEM,
        TBWS_DEFAULT = 0x0001F,
    };
    // Internal flags (m_nInternalFlags).
    enum : BYTE
    {
        TBF_CREATED = 0x01,
        TBF_LAYOUT_NEEDED = 0x02,
        TBF_UP_HELD = 0x04,
        TBF_DOWN_HELD = 0x08,
        TBF_UP_TRACKING = 0x10,
        TBF_DOWN_TRACKING = 0x20,
        TBF_BUTTON_BITS = 0x3C,
    };
    // Timers, control ids and fixed numbers.
    enum : UINT
    {
        TIMER_HOVER = 101,
        TIMER_SCROLL_REPEAT = 102,
        TIMER_REDRAW = 103,
        HOVER_PERIOD_MS = 50,
        ID_SCROLL_BAR = 1,
        ID_ITEM_EDITOR = 32766,
        TOOL_ID = 1,
        DRAG_START_DISTANCE = 10,
    };
    // ItemExpand actions.
    enum : int
    {
        EXPAND_COLLAPSE = 1,
        EXPAND_EXPAND = 2,
        EXPAND_TOGGLE = 3,
    };
    // ItemGetNext relations.
    enum : int
    {
        REL_SIBLING = 1,
        REL_CHILD = 2,
        REL_PARENT = 3,
        REL_FIRST_SIBLING = 4,
        REL_LAST_SIBLING = 5,
        REL_FIRST_CHILD = 6,
        REL_LAST_CHILD = 7,
        REL_ROW = 8,
        REL_ROW_FIRST = 9,
        REL_ROW_LAST = 10,
        REL_PAGE_UP = 11,
        REL_PAGE_DOWN = 12,
    };

    // "Talvex-ToolBoxWnd".
    static const char g_szClassName[];
    // Registers the class once per process (looked up first); false on
    // failure.
    static bool RegisterToolBoxWndClass();

    CExtToolBoxWnd();
    ~CExtToolBoxWnd() override;

    // ---- the bridges and the animation site -----------------------------------------

    HWND GetBridgedHwnd() override { return m_hWnd; }
    CExtPaintManager* GetPaintManager() override { return CExtScrollWnd::GetPaintManager(); }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    HWND GetAnimationHostWindow() override;

    // ---- the tool box's operations, in this order -----------------------------------

    virtual void UpdateToolBoxWnd(bool bRedraw, bool bKeepSelectionVisible);
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
                        DWORD dwToolBoxWndStyle = TBWS_DEFAULT, CCreateContext* pContext = nullptr);
    virtual DWORD GetToolBoxWndStyle() const;
    virtual DWORD ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    virtual CToolTipCtrl& GetToolTipCtrl();
    virtual CExtContentExpandWnd& GetContentExpandWnd();
    virtual TOOLBOX_ITEM_DATA* SelectNextGroup(bool bPrevious);
    virtual TOOLBOX_ITEM_DATA* SelectEdgeGroup(bool bFirst);
    virtual TOOLBOX_ITEM_DATA* MoveSelection(bool bPrevious, bool bVertical, bool bRefuseInIconGroups,
                                             bool bRefuseInListGroups);
    virtual TOOLBOX_ITEM_DATA* SelectEdgeItem(bool bFirst);
    virtual TOOLBOX_ITEM_DATA* SelectItemPage(bool bUp);
    virtual HWND GetItemEditorHwnd() const;
    virtual CRect GetItemsAreaRect() const;
    virtual void SetItemsScrollPos(int nPos, bool bRedraw = true);
    virtual int GetItemsScrollPos() const;
    virtual int GetItemsScrollMax() const;
    virtual bool ItemBeginRename(TOOLBOX_ITEM_DATA* pItem);
    virtual bool OnToolBoxWndInit();
    virtual bool CreateScrollBarCtrl();
    virtual void RecalcLayout(bool bKeepSelectionVisible, int nScrollBarPass = 0);
    virtual bool CanScrollItems(bool bUp) const;
    virtual bool CanScrollPrevItems(bool bUp) const;
    virtual bool OnMouseWheelScroll(UINT nFlags, short zDelta, bool bSkipCursorCheck);
    virtual bool OnNavigationKey(UINT nChar);
    virtual void PaintToolBoxBackground(CDC& dc, const CRect& rcClient);
    virtual void PaintToolBox(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea, CRgn& rgnItemsArea,
                              const CRect& rcPrevItemsArea, CRgn& rgnPrevItemsArea);
    virtual CExtCmdIcon* ItemIconPtr(TOOLBOX_ITEM_DATA* pItem);
    virtual CString* ItemTextPtr(TOOLBOX_ITEM_DATA* pItem);
    virtual CFont* ItemFont(TOOLBOX_ITEM_DATA* pItem);
    virtual CSize ItemMeasure(TOOLBOX_ITEM_DATA* pItem, CDC& dc);
    virtual void ItemPaintBackground(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc);
    virtual void ItemPaint(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc);
    virtual void ItemPaintGroupGlyph(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, const CRect& rcGlyph,
                                     bool bExpanded, CDC& dc);
    virtual void PaintScrollButtonBackground(CDC& dc, const CRect& rcButton, bool bUp, bool bEnabled, bool bPressed);
    virtual void PaintScrollButton(CDC& dc, const CRect& rcButton, bool bUp, bool bEnabled, bool bPressed);
    virtual void OnItemClick(TOOLBOX_ITEM_DATA* pItem);
    virtual void OnItemInserted(TOOLBOX_ITEM_DATA* pItem);
    virtual void OnItemRemoving(TOOLBOX_ITEM_DATA* pItem);
    virtual void OnActiveGroupChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew);
    virtual void OnSelectionChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew);
    virtual void OnHoverChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew);
    virtual int GetScrollStep(bool bUp, int nRepeatCount);
    virtual UINT GetScrollRepeatPeriod(bool bUp);
    virtual bool CanTrackHover();
    virtual bool OnItemRenameComplete(TOOLBOX_ITEM_DATA* pItem, bool bAccept);
    virtual HWND ItemEditorCreate(TOOLBOX_ITEM_DATA* pItem);
    virtual void ItemEditorDestroy(HWND hWndEditor);
    virtual void ItemSetText(TOOLBOX_ITEM_DATA* pItem, CString* pStorage, LPCTSTR lpszText);
    virtual void OnItemBeginDrag(TOOLBOX_ITEM_DATA* pItem, int xDown, int yDown, int x, int y, UINT nFlags);
    virtual bool IsItemDragStart(TOOLBOX_ITEM_DATA* pItem, int xDown, int yDown, int x, int y, UINT nFlags);
    virtual void FocusToolBoxWnd();
    virtual TOOLBOX_ITEM_DATA* ItemInsert(TOOLBOX_ITEM_DATA* pParent, LPCTSTR lpszText,
                                          const CExtCmdIcon* pIcon = nullptr, int nIndex = -1, bool bRedraw = true);
    virtual void ItemRemove(TOOLBOX_ITEM_DATA* pItem, bool bChildrenOnly = false, bool bRedraw = true);
    virtual void ItemRemoveAll(bool bRedraw = true);
    virtual TOOLBOX_ITEM_DATA* ItemGetRoot();
    virtual TOOLBOX_ITEM_DATA* ItemGetActiveGroup();
    virtual TOOLBOX_ITEM_DATA* ItemHitTest(int x, int y);
    virtual bool ItemSelect(TOOLBOX_ITEM_DATA* pItem, bool bAnimate = true, bool bKeepSelectionVisible = true);
    virtual bool ItemIsExpanded(const TOOLBOX_ITEM_DATA* pItem) const;
    virtual bool ItemExpand(TOOLBOX_ITEM_DATA* pGroup, int nAction, bool bRedraw = true,
                            bool bKeepSelectionVisible = false);
    virtual bool ItemExpandAll(int nAction, bool bRedraw = true, bool bKeepSelectionVisible = false);
    virtual CRect ItemGetRect(const TOOLBOX_ITEM_DATA* pItem) const;
    virtual CSize GetIconItemMargins() const;

    // ---- the scroll window's operations ----------------------------------------------

    CSize GetTotalSize() override;
    CSize GetPageSize(int nDirection) override;
    CSize GetLineSize(int nDirection) override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // Item positions are client coordinates already.
    CPoint GetScrollPositionsOf() override { return CPoint(0, 0); }
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void PaintContent(CDC& dc) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The step percentage of a running group switch, -1 outside one.
    int GetGroupSwitchPercent() const { return m_nGroupSwitchPercent; }
    TOOLBOX_ITEM_DATA* GetHoverItem() const { return m_pItemHover; }
    TOOLBOX_ITEM_DATA* GetPressedItem() const { return m_pItemPressed; }
    BYTE GetInternalFlags() const { return m_nInternalFlags; }
    int GetScrollRepeatCounter() const { return m_nScrollRepeatCounter; }
    CRect GetUpButtonRect() const { return m_rcButtonUp; }
    CRect GetDownButtonRect() const { return m_rcButtonDown; }

    // Background colours (-1, -1: the theme's) and the gradient direction.
    COLORREF m_clrBackground1 = COLORREF(-1);
    COLORREF m_clrBackground2 = COLORREF(-1);
    bool m_bGradientSwapped = false;
    CExtCmdIcon m_iconGlyphExpanded;
    CExtCmdIcon m_iconGlyphCollapsed;

protected:
    friend class TOOLBOX_ITEM_DATA;
    friend class CItemTextEditWnd;

    // The group switch paces each step to at least 10 ms: the time is read
    // from the program's clock and the rest is waited for here (a derived
    // class or a test may wait differently).
    virtual void WaitGroupSwitchStep(DWORD dwMilliseconds);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Layout helpers (toolbox_wnd_layout.cpp).
    void RecalcTreeLayout(bool bKeepSelectionVisible, int nScrollBarPass);
    void RecalcToolBoxLayout(bool bKeepSelectionVisible);
    // Measures and places the visible children of a group from the top 0
    // (left 0 for list items), wrapping icon rows at nWidth; the content
    // height.
    int FlowGroupChildren(TOOLBOX_ITEM_DATA* pGroup, CDC& dc, int nWidth, int nTopOffset);
    void ResetLayoutState();
    // In tree mode with the automatic bar the items stand at client
    // positions less the scroll position. When only that position moved
    // since the last layout, the laid-out items move by the difference
    // instead of being measured and flowed again (the same places a full
    // layout gives); false, and nothing moved, when a layout is due anyway.
    bool OffsetLayoutToScrollPos();
    bool IsVertBarVisible() const;
    // The width item rectangles span (the client area less the bar
    // controls), and an item's rectangle for that width: ItemGetRect without
    // asking the window again (for loops over every item).
    int ItemsClientWidth() const;
    CRect ItemRectIn(const TOOLBOX_ITEM_DATA* pItem, int nClientWidth) const;
    // Gives the vertical bar the range and page of the content laid out
    // (through UpdateScrollBars) when they differ; true when that moved the
    // scroll position, so that the layout is out of date.
    bool SyncVertBarToContent();
    // The width the vertical bar takes from the items.
    int GetVertBarWidth() const;
    void ShowVertBar(bool bShow);

    // Input helpers (toolbox_wnd_input.cpp).
    void OnScrollRepeatTimer();
    void OnHoverTimer();
    void HandleCancelMode();
    void HandleLButtonDown(CPoint pt);
    void HandleLButtonUp(CPoint pt);
    void HandleMouseMove(UINT nFlags, CPoint pt);
    bool StartScrollButtonTracking(CPoint pt);
    void StopScrollButtonTracking();
    bool AreToolTipsOn() const;
    void StopAllItemAnimations();
    // The step loop of ItemSelect.
    void RunGroupSwitch(TOOLBOX_ITEM_DATA* pOldGroup, bool bKeepSelectionVisible);

    TOOLBOX_ITEM_DATA* m_pItemRoot = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemActiveGroup = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemPrevActiveGroup = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemPressed = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemHover = nullptr;

    CExtScrollBar m_wndScrollBarV;
    CToolTipCtrl m_wndToolTip;
    CExtContentExpandWnd m_wndContentExpand;

    BYTE m_nInternalFlags = TBF_LAYOUT_NEEDED;
    DWORD m_dwToolBoxWndStyle = TBWS_DEFAULT;

    int m_nTopCaptionsHeight = 0;
    int m_nBottomCaptionsHeight = 0;
    int m_nContentHeight = 0;
    int m_nActiveContentHeight = 0;
    int m_nPrevContentHeight = 0;
    int m_nWidestItem = 0;
    int m_nScrollRepeatCounter = 0;

    int m_nItemsScrollPos = 0;
    int m_nPrevItemsScrollPos = 0;
    int m_nItemsScrollMax = 0;
    int m_nPrevItemsScrollMax = 0;
    int m_nItemsAreaBottom = 0;
    // The vertical offset the last tree layout placed the items at.
    int m_nLayoutOffset = 0;

    CRect m_rcItemsArea;
    CRect m_rcPrevItemsArea;
    CRgn m_rgnItemsArea;
    CRgn m_rgnPrevItemsArea;

    CRect m_rcButtonUp;
    CRect m_rcPrevButtonUp;
    CRect m_rcButtonDown;
    CRect m_rcPrevButtonDown;

    int m_nGroupSwitchPercent = -1;
    HWND m_hWndEditor = nullptr;
    int m_xDown = -1;
    int m_yDown = -1;
    CSize m_sizeIconItemMargins = CSize(6, 5);
};

// One item, group or the root.
class CExtToolBoxWnd::TOOLBOX_ITEM_DATA : public CExtAnimationClient
{
public:
    explicit TOOLBOX_ITEM_DATA(CExtToolBoxWnd* pToolBoxWnd);
    ~TOOLBOX_ITEM_DATA() override;

    // The cross-fade paints the item through its window.
    void PaintAnimatedElement(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;

    // ---- in this order -----------------------------------------------------------

    virtual CExtCmdIcon* IconGet();
    virtual void IconSet(const CExtCmdIcon& icon);
    virtual void RefreshIcons();
    virtual CString TextGet();
    virtual void TextSet(LPCTSTR lpszText);
    virtual TOOLBOX_ITEM_DATA* ItemGetNext(int nRelation, int nCount = 0, bool bVisibleOnly = true);
    virtual int GetColumnIndex(bool bVisibleOnly = true) const;
    virtual int IndexInParent(bool bVisibleOnly = false) const;
    virtual DWORD GetState() const { return m_dwState; }
    virtual DWORD ModifyState(DWORD dwAdd, DWORD dwRemove = 0);
    virtual int ChildCount(bool bVisibleOnly = false) const;
    virtual int SiblingCount(bool bVisibleOnly = false) const;
    virtual void RemoveChildren();
    virtual void RemoveItem(bool bRelink);
    virtual CExtToolBoxWnd* GetToolBoxWnd() const { return m_pToolBoxWnd; }
    virtual CSize GetSize() const { return m_size; }
    virtual CSize Measure(CDC& dc);
    virtual void Paint(const CRect& rcItem, CDC& dc);
    virtual CFont* GetFont();
    virtual int GetPositionToActive() const;
    virtual void SetTop(int nTop) { m_nTop = nTop; }
    virtual int GetTop() const { return m_nTop; }
    virtual void SetLeft(int nLeft) { m_nLeft = nLeft; }
    virtual int GetLeft() const { return m_nLeft; }
    virtual TOOLBOX_ITEM_DATA* GetSelectedChild() const;
    virtual bool NeedsContentExpand();
    virtual bool NeedsToolTip();
    virtual bool IsTextTruncated();
    virtual bool IsDisplayed() const;
    virtual DWORD GetUserData() const { return m_dwUserData; }
    virtual void SetUserData(DWORD dwUserData) { m_dwUserData = dwUserData; }

    // Helpers.
    bool IsGroup() const { return m_pParent != nullptr && m_pParent->m_pParent == nullptr; }
    bool IsRoot() const { return m_pParent == nullptr; }
    bool IsVisible() const { return (m_dwState & ITEM_VISIBLE) != 0; }
    // An item of a group that shows an icon grid.
    bool IsIconItem() const;

    CExtToolBoxWnd* m_pToolBoxWnd;
    TOOLBOX_ITEM_DATA* m_pParent = nullptr;
    TOOLBOX_ITEM_DATA* m_pFirstChild = nullptr;
    TOOLBOX_ITEM_DATA* m_pNext = nullptr;
    TOOLBOX_ITEM_DATA* m_pPrev = nullptr;
    CExtCmdIcon m_icon;
    CString m_sText;
    DWORD m_dwUserData = 0;
    DWORD m_dwState = ITEM_INITIAL_STATE;
    CSize m_size = CSize(0, 0);
    int m_nLeft = 0;
    int m_nTop = 0;

protected:
    // Row walking of icon grids.
    TOOLBOX_ITEM_DATA* RowNeighbour(int nCount, bool bVisibleOnly);
    TOOLBOX_ITEM_DATA* PageNeighbour(bool bUp, bool bVisibleOnly);
    // The item in column nColumn of the row starting at pRowFirst (the row's
    // last item when the row is shorter).
    static TOOLBOX_ITEM_DATA* ItemInRowAtColumn(TOOLBOX_ITEM_DATA* pRowFirst, int nColumn, bool bVisibleOnly);
    bool PrepareCrossFade(DWORD dwNewState);
};

// The in-place editor of an item's text.
class CExtToolBoxWnd::CItemTextEditWnd : public CEdit
{
public:
    explicit CItemTextEditWnd(TOOLBOX_ITEM_DATA* pItem) : m_pItem(pItem) {}

    TOOLBOX_ITEM_DATA* GetItem() const { return m_pItem; }
    // Ends the editing once: with accept the owner is asked and the text is
    // applied; the tool box takes the focus back and the window goes.
    void EndEditing(bool bAccept);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    CExtToolBoxWnd* GetToolBox() const;

    TOOLBOX_ITEM_DATA* m_pItem;
    bool m_bEnded = false;
};
