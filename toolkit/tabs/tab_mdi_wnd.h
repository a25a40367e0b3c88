// The MDI tab strips: one tab for every MDI child window of the MDI frame the
// strip lives in. The strip keeps the selected tab on the active child,
// activates a child when its tab is selected, closes the active child from
// its close button or a tab's close button, and frames the MDI client so that
// strip and client look like one bordered area.
//
// CExtTMWI<TTabWnd> is the strip over a tab-strip class: CExtTabWnd (classic
// tabs) or CExtTabOneNoteWnd (notebook tabs). It is a child of the MDI frame,
// a sibling of the MDI client, docks itself into the frame's layout like any
// strip and watches the MDI client through a hook at the head of the client's
// CExtHookSink chain. A tab only refers to its child by the window handle
// (the item's data); text, icon, visibility and enabled state are read from
// the child whenever the strip needs them.
//
// Resynchronisation runs from timer 3: every 10 ms after creation (the first
// two ticks only count), then once for every WM_TIMER 3 the hook posts on an
// MDI create, destroy, activate or menu refresh.
//
// CExtTabMdiWnd (run-time class "CExtTabMdiWnd", which the themes recognise)
// and CExtTabMdiOneNoteWnd (which frames the MDI client in the colour of the
// selected tab) are the creatable classes.
#pragma once

#include "toolkit/base/hook_sink.h"
#include "toolkit/tabs/tab_one_note_wnd.h"
#include "toolkit/tabs/tab_wnd.h"

#include <vector>

template <class TTabWnd>
class CExtTMWI : public TTabWnd, public CExtHookSink
{
public:
    typedef CExtTabWnd::TAB_ITEM_INFO TAB_ITEM_INFO;

    // Timer 3: resynchronisation; its period, and the ticks that only count.
    enum : UINT_PTR
    {
        TIMER_SYNC_TABS = 3,
    };
    static constexpr UINT kSyncTimerPeriod = 10;
    static constexpr int kSyncStartDelay = 2;
    // The border the strip and the MDI client each take, open where they meet.
    static constexpr int kBorderWidth = 2;

    CExtTMWI();
    ~CExtTMWI() override;

    // ---- overridden operations of the strip, in its order ------------------

    bool IsMdiTabStrip() override { return true; }
    // A child without WS_VISIBLE has an invisible tab, a child with
    // WS_DISABLED a disabled one.
    void QueryItemStyle(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyle) const override;
    // The strip's window, then the hook on the MDI client and timer 3. When
    // hooking fails the window is destroyed again and the result is false.
    BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0), UINT nDlgCtrlID = static_cast<UINT>(-1),
                DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, DWORD dwTabStyle = 0,
                CCreateContext* pContext = nullptr) override;
    // Hides the strip without a visible tab, in print preview and while an
    // OLE item is in-place active; shows it again otherwise.
    void OnUpdateItems() override;
    bool OnPressTrackStart(int nMouseButton, LONG nHitTest) override;
    bool OnHoverTrackStart(LONG nHitTest) override;
    // The close and help buttons post SC_CLOSE / SC_CONTEXTHELP to the
    // selected child.
    bool OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags) override;
    void OnItemCloseClicked(int nIndex) override;
    bool OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags) override;
    // After a selection change outside resynchronisation: activates the
    // tab's child with the MDI client's redraw off.
    bool OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore) override;
    // The child's icon at 16 x 16, in one icon object of the strip.
    CExtCmdIcon* QueryItemIcon(const TAB_ITEM_INFO* pTii) const override;
    // The document or frame title plus ":n", else the window text; valid
    // until the next call on this strip.
    const char* QueryItemText(const TAB_ITEM_INFO* pTii) const override;
    void OnItemInserted(int nIndex, TAB_ITEM_INFO* pTii) override;
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override;
    void OnAllItemsRemoving(bool bBefore) override;

    // ---- the MDI strip's own operations -------------------------------------

    // The strip's parent, null without one.
    virtual HWND GetFrameHwnd();
    // The framework MDI frame's client, else the parent's first child whose
    // class name contains "mdiclient".
    virtual HWND GetMdiClientHwnd();
    // Brings the tabs in line with the MDI children; false while the start
    // delay still runs.
    virtual bool SyncTabs();
    // OnUpdateItems, the frame's delayed layout when the strip appeared or
    // went, and a new layout of the strip. Always true.
    virtual bool RefreshStrip();
    virtual int FindMdiChildItem(LPARAM lParam, int nStartAfter = -1, bool bIncludeVisible = true,
                                 bool bIncludeInvisible = false);
    // Called before the MDI client's non-client size is computed.
    virtual void OnMdiClientNcCalcSize() {}
    // Paints the MDI client's non-client area inside the border.
    virtual void OnMdiClientNcPaint(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT& rcInner,
                                    HWND hWndHooked);

    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

    bool IsSyncLocked() const { return m_bSyncLock; }
    int GetSyncTickCount() const { return m_nSyncTickCount; }
    const CRect& GetOuterMargin() const { return m_rcOuterMargin; }
    const CRect& GetInnerMargin() const { return m_rcInnerMargin; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Hooks the MDI client (once) and starts timer 3; false when hooking
    // fails. Nothing to do while there is no MDI client yet.
    bool HookMdiClient();
    bool IsInCustomizeMode();
    // The side of the MDI client that faces the strip, and the strip's side
    // that faces the client, as orientations (0 top, 1 bottom, 2 left, 3 right).
    int ClientSideFacingStrip() const;
    int StripSideFacingClient() const;
    void NarrowNcRect(RECT& rc, int nOpenSide, const RECT& rcMargins) const;
    void PaintMdiClientNcArea(HWND hWndClient);
    void PaintStripNcArea();
    void TrackContextMenu(LPARAM lParamScreenPoint);
    // The state of SC_CLOSE in the child's system menu allows closing.
    static bool IsChildClosable(HWND hWndChild);

    mutable CExtCmdIcon m_iconChild;
    bool m_bSyncLock = false;
    int m_nSyncTickCount = 0;
    int m_nSyncStartDelay = kSyncStartDelay;
    CRect m_rcOuterMargin = CRect(0, 0, 0, 0);
    CRect m_rcInnerMargin = CRect(0, 0, 0, 0);
    // The tab texts are built here, one buffer for each strip.
    mutable CString m_sItemTextBuffer;
    // The children whose tabs the strip itself marked TISX_NO_CLOSE_BUTTON;
    // only these marks come off again when the child becomes closable.
    std::vector<HWND> m_arrNoCloseMarked;
};

extern template class CExtTMWI<CExtTabWnd>;
extern template class CExtTMWI<CExtTabOneNoteWnd>;

// The MDI strip with classic tabs.
class CExtTabMdiWnd : public CExtTMWI<CExtTabWnd>
{
    DECLARE_DYNCREATE(CExtTabMdiWnd)
public:
    CExtTabMdiWnd();
    ~CExtTabMdiWnd() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The MDI strip with notebook tabs; the MDI client sits in a frame of the
// selected tab's dark colour.
class CExtTabMdiOneNoteWnd : public CExtTMWI<CExtTabOneNoteWnd>
{
    DECLARE_DYNCREATE(CExtTabMdiOneNoteWnd)
public:
    CExtTabMdiOneNoteWnd();
    ~CExtTabMdiOneNoteWnd() override;

    // An inner margin of 2 pixels on each side but the one facing the strip
    // while the strip is visible; none while it is hidden.
    void OnMdiClientNcCalcSize() override;
    // The paint rectangle in the selected tab's dark colour.
    void OnMdiClientNcPaint(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT& rcInner,
                            HWND hWndHooked) override;

protected:
    DECLARE_MESSAGE_MAP()
};
