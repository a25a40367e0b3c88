// CExtPageContainerWnd: a window that stacks pages along one axis, each page
// a child window under a caption (icon, text, optional expand/collapse
// glyph). A page is expanded (its window shown beside its caption) or
// collapsed (only the caption). The pages either scroll as one long strip
// (by a thin scroll area, a real scroll bar, the wheel or by dragging the
// page area), or, in the fill style, the one expanded page takes all the room
// the other captions leave, switching with a short animation.
//
// Pages are added with InsertItem: the container keeps the page's preferred
// size (the window's size at insertion) and hooks the page window, so that a
// press on a page's empty area can start drag-scrolling. Every change marks
// the layout pending; the layout runs on UpdatePageContainerWnd(true), on
// size, position and show changes, at the next idle message and before
// painting, and moves the page windows in one deferred batch.
//
// Captions are edited in place (Ctrl+click, vertical orientation) by
// CItemTextEditWnd. The theme paints every part: the container implements
// CExtPageContainerThemeServices for its painters.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_page_container.h"

class CExtPageContainerWnd : public CWnd,
                             public CExtHookSink,
                             public CExtMouseCaptureSink,
                             public CExtPmBridge,
                             public CExtPageContainerThemeServices
{
    DECLARE_DYNCREATE(CExtPageContainerWnd)
public:
    // Container style bits (GetPageContainerStyle).
    enum : DWORD
    {
        PCS_HORIZONTAL = 0x00000001,       // pages side by side, captions turned by 270 degrees
        PCS_SINGLE_EXPANDED = 0x00000002,  // expanding one page collapses the others
        PCS_FILL_BIT = 0x00000004,         // with PCS_SINGLE_EXPANDED: the fill style
        PCS_KEEP_EXPANDED = 0x00000008,    // the last expanded page stays; the fill style animates
        PCS_THIN_SCROLL_AREA = 0x00000010, // a 6-pixel scroll area painted by the theme
        PCS_WIDE_MARGINS = 0x00000020,     // margins 6, caption insets 4, page frames
        PCS_NO_DRAG_SCROLL = 0x00000040,
        PCS_CAPTION_DRAG = 0x00000080,
        PCS_HOT_TRACK = 0x00000100,
        PCS_EXPAND_CONTENT = 0x00000400, // truncated captions shown in full
        PCS_TOOLTIPS = 0x00000800,       // tool tips for truncated captions
        PCS_EXPAND_GLYPH = 0x00001000,
        PCS_EDIT_CENTER = 0x00002000, // the caption editor centres its text
        PCS_NO_PRESS = 0x00004000,
        PCS_FOCUS_PAGE = 0x00008000,   // clicks and focus move into the expanded page
        PCS_CAPTION_EDIT = 0x00020000, // Ctrl+click edits a caption (vertical orientation)
        PCS_NO_ANIMATION = 0x00040000,
        PCS_NO_FOCUS = 0x00080000,   // clicks do not move the focus
        PCS_SCROLL_BAR = 0x00200000, // a real scroll bar
        PCS_FILL = PCS_SINGLE_EXPANDED | PCS_FILL_BIT,
        PCS_DEFAULT = 0x000A250E,
    };
    // State bits (GetPageContainerState).
    enum : BYTE
    {
        PCST_OWN_CREATE = 0x01,
        PCST_LAYOUT_PENDING = 0x02,
        PCST_LAYOUT_RUNNING = 0x04,
        PCST_CANCELLING = 0x08,
        PCST_DRAG_SCROLLING = 0x10,
        PCST_ANIMATING = 0x20,
    };
    // Hit codes (HIT_TEST_INFO::m_dwHitCode).
    enum : DWORD
    {
        HT_NOWHERE = 0,
        HT_SCROLL_AREA = 1,
        HT_CAPTION = 2,
        HT_CAPTION_ICON = 4,
        HT_CAPTION_GLYPH = 8,
        HT_BAND_LEFT = 16,
        HT_BAND_RIGHT = 32,
        HT_BAND_TOP = 64,
        HT_BAND_BOTTOM = 128,
        HT_PAGE = 256,
        HT_CAPTION_MASK = HT_CAPTION | HT_CAPTION_ICON | HT_CAPTION_GLYPH,
    };
    // The caption editor's and the scroll bar's control id.
    static constexpr UINT ID_CHILD = 32766;
    static constexpr UINT_PTR TIMER_HOVER = 666;
    static constexpr UINT_PTR TIMER_REPAINT = 667;
    static constexpr UINT HOVER_PERIOD = 20;
    // The expand animation: quadratic easing in 4 steps of at least 15 ms.
    static constexpr int ANIMATION_STEPS = 4;
    static constexpr int ANIMATION_STEP_MS = 15;
    // A page window answers it non-zero (wParam: the HIT_TEST_INFO*) to let
    // a press on it start drag-scrolling.
    static UINT g_nMsgQueryCancelResetDragCursor;

    class CItemTextEditWnd;

    // One page.
    class PAGE_ITEM_INFO
    {
    public:
        PAGE_ITEM_INFO(HWND hWndPage, LPCTSTR lpszCaption, HICON hIcon, bool bExpanded, bool bVisible);
        ~PAGE_ITEM_INFO();
        PAGE_ITEM_INFO(const PAGE_ITEM_INFO&) = delete;
        PAGE_ITEM_INFO& operator=(const PAGE_ITEM_INFO&) = delete;

        // The container: the parent of the page window when that is a page
        // container; nullptr otherwise.
        CExtPageContainerWnd* GetPageContainer() const;
        // The page window, nullptr when it has none or it died.
        HWND GetPageHwnd() const;
        CExtCmdIcon* GetIcon();
        CString GetText() const;
        void SetText(LPCTSTR lpszText);
        CFont* GetFont();
        // Measures the caption through the container (stored in the item).
        void Measure(CDC& dc, bool bHorizontal, PAGE_ITEM_INFO* pPrevItem);

        bool IsExpanded() const { return (m_nFlags & ITEM_EXPANDED) != 0; }
        bool IsVisible() const { return (m_nFlags & ITEM_VISIBLE) != 0; }

        HWND m_hWndPage;
        CExtCmdIcon m_icon;
        CString m_strCaption;
        BYTE m_nFlags;
        CSize m_sizeCaption;
        CSize m_sizeText;
        CRect m_rcCaption;
        CRect m_rcItem;
        CRect m_rcPage;
        // Only the size is read: the page's natural size.
        CRect m_rcPreferred;
    };

    struct HIT_TEST_INFO
    {
        CPoint m_pt{0, 0}; // client coordinates
        int m_nItemIndex = -1;
        PAGE_ITEM_INFO* m_pItem = nullptr;
        DWORD m_dwHitCode = HT_NOWHERE;
    };

    CExtPageContainerWnd();
    ~CExtPageContainerWnd() override;

    // "Talvex-PageContainerWnd", registered once per process.
    static bool RegisterPageContainerWndClass();
    // The container's own creation path: the whole style word is given.
    BOOL Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID = AFX_IDW_PANE_FIRST,
                DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                DWORD dwContainerStyle = PCS_DEFAULT);

    // ---- items -------------------------------------------------------------

    // Inserts a page for a window at an index (out of range: at the end):
    // the window's size becomes the preferred page size and the window is
    // hooked. Answers the index, -1 for a window that is not alive. Marks
    // the layout pending.
    int InsertItem(int nIndex, HWND hWndPage, LPCTSTR lpszCaption = nullptr, HICON hIcon = nullptr,
                   bool bExpanded = false, bool bVisible = true);
    int GetItemCount() const;
    PAGE_ITEM_INFO* GetItemAt(int nIndex) const;
    int IndexOfItem(const PAGE_ITEM_INFO* pItem) const;
    int FindItemByPageWindow(HWND hWnd) const;
    void GetItemRects(int nIndex, RECT* pRcItem, RECT* pRcCaption, RECT* pRcPage) const;
    int FindItem(int nStart, bool bExpandedOnly, bool bVisibleOnly, bool bForward = true,
                 bool bEnabledOnly = false) const;
    int RemoveItems(int nFirst, int nCount = 1, bool bDestroyWindows = true, bool bUpdate = true);
    void RemoveAllItems(bool bDestroyWindows = true, bool bUpdate = true);
    bool EnsureItemVisible(int nIndex, bool bUpdate = true);
    bool ExpandItem(int nIndex, bool bExpand, bool bBringIntoView = true, bool bUpdate = true);
    // The expanded flags at initialisation (single expanded, keep one).
    void NormalizeExpandedItems();
    void HitTestPoint(HIT_TEST_INFO& hti);
    // Ends drag-scrolling, hot and pressed captions and a caption editor.
    void CancelTracking();
    void SyncScrollBar();

    bool IsScrollBarShown() const;
    bool IsScrollingPossible() const;
    bool IsHorizontal() const { return (m_dwStyle & PCS_HORIZONTAL) != 0; }
    BYTE GetPageContainerState() const { return m_nState; }
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollRangeValue() const { return m_nScrollRange; }
    const CRect& GetScrollAreaRect() const { return m_rcScrollArea; }
    HWND GetCaptionEditorHwnd() const { return m_hWndEditor; }
    PAGE_ITEM_INFO* GetHotItem() const { return m_pItemHot; }
    PAGE_ITEM_INFO* GetPressedItem() const { return m_pItemPressed; }
    CExtScrollBar& GetScrollBarCtrl() { return m_wndScrollBar; }
    CExtContentExpandWnd& GetContentExpandWnd() { return m_wndContentExpand; }
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }

    // The plus and minus glyphs (9 x 9, two colours).
    static const CExtPaintManager::GlyphImage& GetPlusGlyph();
    static const CExtPaintManager::GlyphImage& GetMinusGlyph();

    // ---- overridables (layout and painting) --------------------------------

    virtual void UpdatePageContainerWnd(bool bRedraw);
    virtual void RecalcLayout();
    virtual void PaintBuffered(CDC& dc, const CRect& rc);
    virtual CExtCmdIcon* GetItemIcon(PAGE_ITEM_INFO* pItem);
    virtual CString GetItemText(PAGE_ITEM_INFO* pItem);
    virtual void SetItemText(PAGE_ITEM_INFO* pItem, CString& strMember, LPCTSTR lpszText);
    virtual CFont* GetItemFont(PAGE_ITEM_INFO* pItem, int nSelector);
    virtual bool HookPageWindow(HWND hWnd);
    virtual bool OnQueryItemRemove(int nIndex, bool bDestroy);
    virtual bool OnQueryItemExpand(int nIndex, bool bExpand);
    virtual void OnItemRemoved(int nIndex, bool bDestroy, PAGE_ITEM_INFO* pItem);
    virtual void OnItemExpanded(int nIndex, bool bExpanded);
    virtual void GetLayoutMetrics(CDC& dc, CRect& rcMargins, int& nCaptionInsetStart, int& nCaptionInsetEnd,
                                  int& nSpacing, int& nScrollThickness, bool bHorizontal);
    virtual void MeasureItem(CDC& dc, bool bHorizontal, PAGE_ITEM_INFO* pItem, PAGE_ITEM_INFO* pPrevItem,
                             CSize& sizeCaption, CSize& sizeText);
    virtual void PaintContainerBackground(CDC& dc, const CRect& rc);
    virtual void PaintContent(CDC& dc, const CRect& rc);
    virtual void PaintItemFrame(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcItem, const CRect& rcCaption,
                                const CRect& rcPage);
    virtual void PaintItemDecoration(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcItem, const CRect& rcCaption,
                                     const CRect& rcPage);
    virtual void PaintItemCaptionBackground(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcCaption);
    virtual void PaintItemCaptionContent(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcCaption);
    virtual void PaintScrollAreaBackground(CDC& dc, const CRect& rcArea, int nPos, int nRange);
    virtual void PaintScrollAreaThumb(CDC& dc, const CRect& rcArea, int nPos, int nRange);

    // ---- overridables (mouse, expansion, caption editing) ------------------

    virtual void HitTest(HIT_TEST_INFO& hti);
    virtual bool CanHoverItems();
    virtual void HoverItem(PAGE_ITEM_INFO* pItem);
    virtual void UnhoverItem();
    virtual void PressItem(PAGE_ITEM_INFO* pItem);
    virtual void ReleaseItem();
    virtual void GetWheelStep(int& nDelta);
    virtual bool CanStartDragScroll(CPoint ptScreen);
    virtual bool IsCaptionDragStart(PAGE_ITEM_INFO* pItem, int xStart, int yStart, int x, int y, UINT nFlags);
    virtual void OnCaptionDrag(PAGE_ITEM_INFO* pItem, int xStart, int yStart, int x, int y, UINT nFlags);
    virtual void ShowItemContentExpand(CExtContentExpandWnd& wnd, const CRect& rcCaption, const CRect& rcFull);
    virtual bool SetDragScrollCursor(bool bDragging);
    virtual bool SetCaptionCursor(PAGE_ITEM_INFO* pItem);
    virtual bool FilterPageMessage(CExtHookSink* pHook, PAGE_ITEM_INFO* pItem, UINT nMessage, WPARAM& wParam,
                                   LPARAM& lParam, LRESULT& lResult);
    virtual const CExtPaintManager::GlyphImage* GetExpandGlyph(PAGE_ITEM_INFO* pItem, bool bExpanded);
    virtual bool IsExpandAnimationDisabled();
    virtual HWND EditItemCaption(PAGE_ITEM_INFO* pItem);
    virtual bool OnItemCaptionEditDone(PAGE_ITEM_INFO* pItem, bool bCommit);
    virtual void ScrollBy(int nDelta, bool bUpdate = true);

    // ---- the theme's questions (CExtPageContainerThemeServices) ------------

    DWORD GetPageContainerStyle() override { return m_dwStyle; }
    bool IsHorizontalLayout() override { return IsHorizontal(); }
    DWORD GetPageItemFlags(const void* pPageItem) override;
    HWND GetPageItemHwnd(const void* pPageItem) override;
    CExtCmdIcon* GetPageItemIcon(const void* pPageItem) override;
    CString GetPageItemCaption(const void* pPageItem) override;
    HFONT GetPageItemCaptionFont(const void* pPageItem) override;
    const CExtPaintManager::GlyphImage* GetPageItemExpandGlyph(const void* pPageItem, bool bExpanded) override;
    int GetScrollPos() override { return m_nScrollPos; }
    int GetScrollRange() override { return m_nScrollRange; }

    HWND GetBridgedHwnd() override { return m_hWnd; }
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The expand animation waits out the rest of a step (a derived class or
    // a test may wait differently).
    virtual void WaitAnimationStep(DWORD dwMilliseconds);
    // Creates the tool-tip control, normalises the expanded flags and marks
    // the layout pending; false when the tool-tip control cannot be made.
    bool OnPageContainerInit();
    // Handles the wheel: true when it scrolled.
    bool HandleMouseWheel(int nDelta, bool bOwnMessage);
    CExtPaintManager* PageContainerPaintManager();
    // Closes an open caption editor without storing its text.
    void CloseCaptionEditor();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Message handlers (WindowProc dispatches).
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelModeMsg();
    void OnTimerMsg(UINT_PTR nIDEvent);
    bool OnSetCursorMsg();

    HFONT m_hFont;
    CToolTipCtrl m_wndToolTip;
    CExtContentExpandWnd m_wndContentExpand;
    DWORD m_dwStyle;
    BYTE m_nState;
    CExtScrollBar m_wndScrollBar;
    BYTE m_nScrollSync;
    int m_nScrollPos;
    int m_nScrollRange;
    int m_nDragStartPos;
    int m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;
    int m_nCaptionInsetStart, m_nCaptionInsetEnd;
    int m_nSpacing;
    CRect m_rcScrollArea;
    PAGE_ITEM_INFO* m_pItemHot;
    PAGE_ITEM_INFO* m_pItemPressed;
    PAGE_ITEM_INFO* m_pItemEnsureVisible;
    CPoint m_ptDragStart;
    HWND m_hWndEditor;
    CArray<PAGE_ITEM_INFO*, PAGE_ITEM_INFO*> m_arrItems;

    friend class CItemTextEditWnd;
};

// The in-place caption editor: a child edit over the caption that commits on
// Enter (and on the navigation keys, which then go to the container) and
// cancels on Escape or when the focus goes elsewhere. The object deletes
// itself after its window is gone.
class CExtPageContainerWnd::CItemTextEditWnd : public CEdit
{
public:
    explicit CItemTextEditWnd(PAGE_ITEM_INFO* pItem);
    PAGE_ITEM_INFO* GetItem() const { return m_pItem; }
    // Commits or cancels, once.
    void Finish(bool bCommit);
    // Ends the editing without asking the container and destroys the window.
    void Close();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    CExtPageContainerWnd* GetContainer() const;

    PAGE_ITEM_INFO* m_pItem;
    BYTE m_nDone;
};
