// Auto-hide docking, the edge strips: a frame that enables auto-hide owns
// four CExtDynAutoHideArea tab strips, one per frame edge (the control id of
// each is the id of the frame dock bar of that edge). A bar switched into
// auto-hide mode leaves its row (hidden) and gets a tab here; selecting the
// tab slides the bar out in the frame's CExtDynAutoHideSlider
// (dyn_auto_hide_slider.h). A tabbed group is auto-hidden as one tab group.
//
// Item-style bits of an area's tabs (the tab data is the bar):
// TIS_INVISIBLE for a bar that is not shown as a bar, TIS_GROUP_START for a
// single bar's tab or the first tab of a group, TIS_GROUP_CURRENT for the
// tab that was selected in its group, TAB_NO_ICON when the command manager
// has no icon.
#pragma once

#include "framework/ole_drop.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/docking/tabbed/bar_tab_items.h"

class CExtControlBar;
class CExtDynAutoHideSlider;

class CExtDynAutoHideArea : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynAutoHideArea)
public:
    enum : DWORD
    {
        TAB_NO_ICON = 0x40,
        // The tab style at creation besides the orientation.
        AREA_TAB_STYLE = 0xC080,
    };
    enum : BYTE
    {
        AREA_INSERTING = 0x01,       // selections made by AppendBar slide nothing
        AREA_SKIP_ACTIVE_TEST = 0x02 // IsFrameActive skips the active-window test
    };
    // IsFrameActive always answers true.
    static bool g_bAlwaysActive;

    // Selects the tab under a hovering OLE drag (its bar slides out, so
    // that something can be dropped into the bar); nothing can be dropped
    // on the area itself.
    class CDynDropTarget : public COleDropTarget
    {
    public:
        CExtDynAutoHideArea* m_pArea = nullptr;
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    };

    CExtDynAutoHideArea();
    ~CExtDynAutoHideArea() override;

    // ---- the operations it adds, in their order -------------------------------

    virtual void RelayFirstToSlider();
    virtual void RelaySecondToSlider();
    // The strip as a visible child of the frame with the dock bar's id, the
    // area of that dock bar and of every inner circle of its side.
    virtual bool CreateArea(CWnd* pFrame, CExtDynAutoHideSlider* pSlider, UINT nDockBarID);

    // Adds the tabs of a bar entering auto-hide mode; unless bNoShow the
    // frame lays out at once and the bar slides out without animation.
    void AppendBar(CExtControlBar* pBar, bool bNoShow);
    // Removes the tabs of a bar leaving auto-hide mode (a group gets its
    // remembered tab selected again); with bDelayLayout only the frame's
    // delayed layout is asked for.
    void RemoveBar(CExtControlBar* pBar, bool bDelayLayout);
    // Keeps the chain right dock bar, top, bottom, left, right area in the
    // frame's child order (the frame lays its bars out in that order).
    // pFrameAreas: the frame's four areas top, bottom, left, right as
    // FindFrameAreas found them (for a caller that adjusts them all), or
    // null to find them here.
    void AdjustZOrder(CExtDynAutoHideArea* const* pFrameAreas = nullptr);
    bool IsFrameActive();
    CExtDynAutoHideSlider* GetSlider() const { return m_pSlider; }
    // The bar of a tab; nullptr when none.
    CExtControlBar* GetBarAt(int nIndex) const;

    // ---- finders ----------------------------------------------------------------

    static void FindFrameAreas(CWnd* pFrame, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                               CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight);
    static void FindAreasForWindow(HWND hWnd, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                                   CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight);
    // The area (top, bottom, left, right searched in turn) holding a tab of
    // the bar, visible or not, and its index; nullptr and -1 when none.
    static CExtDynAutoHideArea* FindBarTab(CExtControlBar* pBar, int* pnIndex = nullptr);

    // ---- the strip's hooks --------------------------------------------------------

    DWORD GetTabStyle() const override;
    bool OnItemClicked(int nIndex, bool bPressed, int nMouseButton, UINT nKeyFlags) override;
    bool OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore) override;
    CExtCmdIcon* QueryItemIcon(const TAB_ITEM_INFO* pTii) const override;
    const char* QueryItemText(const TAB_ITEM_INFO* pTii) const override;
    void OnItemInserted(int nIndex, TAB_ITEM_INFO* pTii) override;
    void QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    bool GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack) override;
    // A tab whose bar flashes its caption (on phase) is painted selected.
    void PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft, bool bHorz,
                   bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                   bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText, int cyText, HFONT hFont,
                   const char* lpszText, CExtCmdIcon* pIcon) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Shown with at least one tab outside print preview, hidden otherwise.
    void UpdateVisibility();

    CDynDropTarget m_dropTarget;
    // The slider once the drop target is registered (a mark only), else
    // nullptr.
    CExtDynAutoHideSlider* m_pRegisteredFrame;
    BYTE m_nAreaFlags;
    CRect m_rcLastWindow; // screen
    // The next slide-out (from Ctrl+Page Up/Down) runs without animation.
    bool m_bKeyboardSelect;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override;
    void OnAllItemsRemoving(bool bBefore) override;
    void PostNcDestroy() override;
    // Ctrl+Page Up (bForward false) or Page Down: the next visible tab whose
    // bar is hidden, cyclically; false when there is none.
    bool CycleTabs(bool bForward);
    void OnSizeParentArea(LPARAM lParam);
    void OnWindowMoved(bool bFromPosChanged);
    void SyncAutoHideTabFlag();
    void OnContextMenuAt(CPoint ptScreen);

    CExtDynAutoHideSlider* m_pSlider;
    // One text per tab, given back on each call: texts of tabs painted
    // together stay apart.
    mutable CExtBarTabTexts m_barTexts;
};
