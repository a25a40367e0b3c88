// Tabbed docking: several resizable bars share one docking place as pages
// of a group, one in front, with a tab strip along the bottom (or the top,
// CExtControlBar::g_bTabsAtTop) that switches between them.
//
// CExtDynTabControlBar is the group: a docking container (CExtDynControlBar)
// whose nested dock bar, a CExtDockDynTabBar, stacks all its bars on top of
// each other, and whose CExtDynTabWnd strip has one tab per bar (the bar is
// the tab's data). Switching tabs only changes the z order. A group is made
// by CExtControlBar::DockControlBarIntoTabbed; bars leave by floating, and a
// group left with one bar dissolves (container_bar.cpp).
// CExtDynamicTabbedControlBar is the same group for the bars of a dynamic bar
// site, which an application supplies through
// CExtControlBar::g_nMsgCreateTabbedBar.
//
// The tab strip's hooks keep the names CExtTabWnd has (tab_wnd.h): the drag
// start is OnStartDrag, the item text QueryItemText, the item icon
// QueryItemIcon, the needed rectangle CalcLayoutInRect.
#pragma once

#include "framework/ole_drop.h"

#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/docking/tabbed/bar_tab_items.h"
#include "toolkit/docking/containers/container_bar.h"

class CExtDynTabControlBar;

class CExtDynTabWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynTabWnd)
public:
    // Item-style bits of a group's strip (with TIS_INVISIBLE for a hidden
    // bar).
    enum : DWORD
    {
        TAB_TEMPORARY = 0x10, // a placeholder while a bar is dragged in or out
        TAB_NO_ICON = 0x40,   // the command manager has no icon for the bar
    };
    // The strip's control id in its group.
    static constexpr UINT kStripCtrlId = 32766;

    // Brings the bar of the tab under a hovering OLE drag to the front after
    // the bar's delay; nothing can be dropped on the strip.
    class CDynDropTarget : public COleDropTarget
    {
    public:
        CExtDynTabWnd* m_pTabWnd = nullptr;
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    };

    CExtDynTabWnd();
    ~CExtDynTabWnd() override;

    // A tab for the bar at nIndex (-1 or out of range: appended); only the
    // strip update when the bar has one already.
    void InsertBarTab(CExtControlBar* pBar, int nIndex = -1, bool bTemporary = false, bool bUpdate = true);
    // The bar of a tab; nullptr for a temporary tab when bSkipTemporary.
    CExtControlBar* GetBarAt(int nIndex, bool bSkipTemporary) const;
    void RemoveTemporaryTabs(bool bUpdate);
    // Shows and selects the bar's tab (focusing the bar when allowed); its
    // index, -1 when the bar has none.
    int SelectBarTab(CExtControlBar* pBar);
    // The tab under a screen point, -1 when none.
    int HitTestScreen(CPoint ptScreen);
    bool HasTemporaryTabs() const;
    // The group the strip belongs to.
    CExtDynTabControlBar* GetContainer() const;

    CDynDropTarget m_dropTarget;

    // ---- the strip's hooks ---------------------------------------------------

    // A tab pressed and moved past the strip's threshold starts its bar's
    // drag (whatever the strip's reorder style says): the bar leaves the
    // group to float or dock elsewhere.
    bool CanStartDrag(int nIndex) override;
    bool OnStartDrag(int nIndex) override;
    bool OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags) override;
    bool OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore) override;
    CExtCmdIcon* QueryItemIcon(const TAB_ITEM_INFO* pTii) const override;
    const char* QueryItemText(const TAB_ITEM_INFO* pTii) const override;
    void PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft, bool bHorz,
                   bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                   bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                   const char* lpszText, CExtCmdIcon* pIcon) override;
    bool GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override;
    void OnAllItemsRemoving(bool bBefore) override;
    // Ctrl+Page Up (bForward false) or Page Down: the next tab that is
    // visible, not temporary and whose bar is visible, cyclically.
    void CycleTabs(bool bForward);
    void OnDoubleClick(CPoint ptClient);
    // The group's menu: announced to the frame (event 9) before and after
    // it is filled with one command per tab whose bar is in the bars menu.
    void OnContextMenuAt(CPoint ptScreen);

    // The texts the strip was given, one per tab, so that the texts of all
    // tabs painted together stay apart.
    mutable CExtBarTabTexts m_barTexts;
    // While any temporary tab exists, the index painted selected (-2 when
    // not painting).
    int m_nFlashIndexPainting = -1;
};

// The nested dock bar of a group: every bar fills its client area.
class CExtDockDynTabBar : public CExtDockDynBar
{
    DECLARE_DYNCREATE(CExtDockDynTabBar)
public:
    CExtDockDynTabBar();
    ~CExtDockDynTabBar() override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnDynamicLayoutUpdate() override;
    void OnDynamicLayoutOptimize() override;
    // The bars of the group's tabs in tab order, temporary tabs skipped.
    void CollectDockedBars(std::vector<CControlBar*>& arrBars) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Places every bar on the whole client area when the size changed or a
    // bar has a delayed show or hide pending; with bRelayout the bars lay
    // out their client windows afterwards. The dock bar's window size.
    CSize LayoutBars(bool bRelayout);
    // bCopySizes: every bar takes the group's six size values; bSelect: a
    // tab is selected when none is.
    void SyncBars(bool bCopySizes, bool bSelect);

    CExtDynTabControlBar* GetContainer() const;
};

class CExtDynTabControlBar : public CExtDynControlBar
{
    DECLARE_DYNCREATE(CExtDynTabControlBar)
public:
    CExtDynTabControlBar();
    // Deletes the tab strip object.
    ~CExtDynTabControlBar() override;

    // ---- the operations it adds, in their order -----------------------------

    // The tab strip, made (not yet as a window) on the first call.
    virtual CExtDynTabWnd* GetTabWnd();
    // Asked before (bBefore) and after every selection change; false before
    // refuses it. A group allows every change.
    virtual bool OnTabSelectionChanging(int nOldIndex, int nNewIndex, bool bBefore);

    // Docks a bar, or every bar of another group in tab order, at nIndex
    // (out of range: appended).
    void InsertBar(CExtControlBar* pBar, int nIndex = -1, bool bRecalc = true);
    // Temporary tabs for a bar (or each visible bar of another group).
    void InsertBarTabs(CExtControlBar* pBar, int nIndex, bool bUpdate);
    void RemoveBarTab(CExtControlBar* pBar);
    void SelectFirstTabIfNone();
    // A bar of the group was shown or hidden: its tab follows, and the
    // selection moves off a hidden bar onto the next visible one.
    void OnBarShownOrHidden(CExtControlBar* pBar);
    // The strip's height: its needed rectangle + 2 + the theme's extra space
    // (4 when the theme gives none).
    int CalcTabStripHeight();
    // Repaints the tab strip when it exists and is visible.
    void InvalidateTabStrip();
    // The bar of the selected tab (temporary tabs skipped when asked).
    CExtControlBar* GetSelectedBar(bool bSkipTemporary = true) const;
    // The nested dock bar.
    CExtDockDynTabBar* GetTabDockBar() const;

    // ---- the control-bar operations it replaces -------------------------------

    CSize CalcMinFloatingSize() override;
    CExtDockDynBar* CreateInnerDockBarObject() override;
    int GetCaptionExtentVert() const override;
    int GetCaptionExtentHorz() const override;
    bool IsCaptionVisible(bool* pbOnTop = nullptr, bool* pbShown = nullptr) const override;
    using CExtDynControlBar::ShowBar;
    // Hiding with bActiveTabOnly hides only the selected bar.
    void ShowBar(bool bShow, bool bDelay, bool bActiveTabOnly);
    bool IsCloseDelayed() const override;
    int GetMinWidth() const override;
    int GetMinHeight() const override;
    CSize GetMinFloatingSize() const override;
    void RepositionClientWindow(int cx = -1, int cy = -1, bool bRedraw = true) override;
    void GetBarCaptionText(int nPurpose, CString& sText) const override;
    bool OnNcButtonClickHook(CExtBarNcAreaButton* pButton, CPoint ptWnd, bool& bResult) override;
    void OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd) override;
    bool OnNcButtonQueryVisible(CExtBarNcAreaButton* pButton, bool& bVisible) override;
    bool OnNcButtonDraw(CExtBarNcAreaButton* pButton, CDC& dc) override;
    bool OnNcButtonHover(CExtBarNcAreaButton* pButton, CPoint ptWnd, UINT& nHitTest) override;
    bool OnNcButtonQueryCursor(CExtBarNcAreaButton* pButton, CPoint ptWnd, HCURSOR& hCursor) override;
    bool OnNcButtonReposition(CExtBarNcAreaButton* pButton, CExtBarNcAreaButton* pPrevButton) override;
    bool OnNcButtonQueryTip(CExtBarNcAreaButton* pButton, CPoint ptWnd, TOOLINFO* pTI, INT_PTR& nResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // One bar (or each bar of a group) into the nested dock bar at nIndex,
    // which advances per docked bar; the holding dock bar is layout-locked
    // meanwhile.
    void InsertBarWorker(CExtControlBar* pBar, int& nIndex);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

    CExtDynTabWnd* m_pTabWnd;
    bool m_bInShownOrHidden;
};

// The group for the bars of a dynamic bar site: it has the dynamic bars'
// caption buttons (its Options button serves the bar of the selected tab)
// and, among dynamic bars, takes only docked ones.
class CExtDynamicTabbedControlBar : public CExtDynTabControlBar
{
    DECLARE_DYNCREATE(CExtDynamicTabbedControlBar)
public:
    // Close, Auto Hide and Options of the dynamic bars, when the group has
    // no caption buttons yet.
    void NcButtonsInit() override;
    bool CanTabWith(CExtControlBar* pBar) const override;
    // Refuses a dynamic bar that is not docked; accepts every other bar.
    bool CanDockBeside(CExtControlBar* pBar) const override;
};
