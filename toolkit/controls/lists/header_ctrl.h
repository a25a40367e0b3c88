// CExtHeaderCtrl: the column header of the toolkit's list view. It takes the
// platform's header control ("SysHeader32") and replaces all of its painting
// and mouse handling: items are painted by the installed paint manager in a
// memory DC; each column has a record (EXTENDED_ITEM_DATA) with an icon, an
// optional button at its right edge, two tip texts, width limits and a drag
// lock; the columns of the sort order show sort arrows; resizing, clicks,
// button clicks and reordering by dragging are the header's own and reach
// the parent as the ANSI header notifications plus the registered message
// g_nMsgHeaderButtonClick.
//
// The list view subclasses its native header with an embedded object; the
// class is also creatable by its run-time class.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/controls/lists/list_ctrl_data_sort_order.h"

#include <vector>

class CExtPopupMenuTipWnd;

class CExtHeaderCtrl : public CHeaderCtrl, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtHeaderCtrl)
public:
    // The record of one column, indexed by item index (not visual position).
    struct EXTENDED_ITEM_DATA
    {
        EXTENDED_ITEM_DATA() = default;
        EXTENDED_ITEM_DATA(const EXTENDED_ITEM_DATA& other);
        EXTENDED_ITEM_DATA& operator=(const EXTENDED_ITEM_DATA& other);
        virtual ~EXTENDED_ITEM_DATA() = default;

        // A column with equal limits has no active divider.
        bool IsResizable() const { return minWidth < maxWidth; }

        CExtCmdIcon icon;       // left of the text
        CExtCmdIcon buttonIcon; // of the item button; empty: no button
        CString tipText;        // over the item
        CString buttonTipText;  // over the item button
        int minWidth = 0;
        int maxWidth = 32767;
        bool dragLocked = false; // the column keeps its visual position
    };

    // "CExtHeaderCtrl::g_nMsgHeaderButtonClick": wParam the item, lParam the
    // header object.
    static UINT g_nMsgHeaderButtonClick;

    CExtHeaderCtrl();
    ~CExtHeaderCtrl() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    // ---- virtual operations, after the platform's -------------------------

    // Hands the resize step's HDN_TRACK record to a CExtListCtrl parent.
    virtual void NotifyListTrack(NMHEADERA* pNMHeader);
    // nullptr when tipStyle is 0, else the popup menus' shared tip window.
    virtual CExtPopupMenuTipWnd* GetTipWnd();
    // Shows the text over the screen rectangle, or hides the tip when tips
    // are off or the text is empty.
    virtual void ShowItemTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText);
    // The item under a client point (-1 none), whether the point is on the
    // item's button and whether it is on a divider (the answer is then the
    // item the divider belongs to); bPreferZeroWidth moves the answer on
    // through hidden (zero-width) columns after the divider.
    virtual int HitTestEx(const POINT& ptClient, bool* pbOnButton = nullptr, bool* pbOnDivider = nullptr,
                          bool bPreferZeroWidth = false);
    virtual void PaintBackground(CDC& dc, const RECT& rc);
    // Width and height the item's content needs.
    virtual CSize MeasureItemContent(int nItem);
    virtual void CalcItemLayout(int nItem, const RECT& rcItemEntire, RECT& rcContent, RECT& rcIcon, RECT& rcText,
                                RECT& rcSortArrow, RECT& rcButton, RECT& rcButtonIcon, bool& bSorted,
                                bool& bSortAscending);
    virtual void PaintItem(CDC& dc, const HDITEMA& hdi, int nItem, const RECT& rcItemEntire, bool bDragImage);
    // 0 left, 1 right, 2 middle; answers the parent's answer to HDN_ITEMCLICKA.
    virtual LRESULT OnItemClick(int nItem, int nMouseButton);
    virtual void OnItemButtonClick(int nItem);
    virtual void OnItemDblClick(int nItem);
    virtual LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends resizing, pressing and hovering (HDN_ENDTRACKA and
    // HDN_ITEMCHANGEDA after a resize) and releases the capture.
    virtual void EndTracking();
    // Sets the cursor for a screen point ((-32767, -32767): the cursor's
    // position); false when the window under the point is not the header.
    virtual bool UpdateCursor(POINT ptScreen = {-32767, -32767});
    // Whether the item (-1: any) may be dragged to another position.
    virtual bool CanDragItem(int nItem);
    virtual CSize GetDragThreshold() const;
    // The item a drag would drop before, the item count for the end, -1 for
    // no drop position.
    virtual int HitTestDropPosition(const POINT& ptClient);
    // The modal column drag; answers the parent's non-zero answer to
    // HDN_BEGINDRAG, else 0. Escape cancels the drop; any other way out
    // drops at the position last shown.
    virtual int DoDragItem(int nItem, POINT ptPressScreen, bool bNotify);
    // Moves the item in the visual order before the target item (the item
    // count: to the end).
    virtual void MoveItem(int nItem, int nTarget);
    // Paints the pressed item as the drag image into the DC's rectangle.
    virtual bool OnPaintExpandedItem(CDC& dc, const RECT& rc);
    virtual void GetSortOrder(CExtListCtrlDataSortOrder& order) const;
    virtual void SetSortOrder(const CExtListCtrlDataSortOrder& order);
    // The record of an item; raises the invalid-argument exception for an
    // index outside the items.
    virtual EXTENDED_ITEM_DATA& GetItemExtendedData(int nItem);
    virtual int GetItemWidth(int nItem) const;
    // Clamps to the record's limits (and to 0 and above) and sets the width
    // when it differs; an index outside the items does nothing.
    virtual void SetItemWidth(int nItem, int nWidth, bool bRedraw = true);

    // Visual position <-> item index through the order array; -1 when either
    // cannot be answered.
    int ItemIndexToVisualOrder(int nItem) const;
    int VisualOrderToItemIndex(int nPos) const;

    int GetHoverItem() const { return m_nHoverItem; }
    int GetPressedItem() const { return m_nPressedItem; }
    bool IsResizing() const { return m_nPressedItem >= 0 && m_bOnDivider; }
    bool IsDragging() const { return m_bDragging; }
    int GetRecordCount() const { return static_cast<int>(m_arrRecords.size()); }

    bool tipsEnabled = true;
    int dividerExtent = 2;
    int tipStyle = 6;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    // The records brought to the item count.
    void SyncRecords();
    void ResetMouseState();
    void OnPaint();
    // The background and every visible item, through a memory DC.
    void PaintInto(CDC& dcTarget);
    int OnHitTest(HDHITTESTINFO* pInfo);
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnLButtonDblClk(CPoint point);
    void OnOtherButtonDown(CPoint point, int nMouseButton);
    // Sends a header notification with a zeroed HDITEM (or pItem).
    LRESULT SendHeaderNotify(UINT nCode, int nItem, int nButton, HDITEMA* pItem = nullptr);
    void HideTip();
    bool IsInActiveFamily() const;
    bool IsWindowUnderPoint(POINT ptScreen) const;
    // The zero-width walk from a visual position; nItem is kept when the
    // next column is wider than 0.
    int WalkZeroWidth(int nPos, int nItem, bool* pbTookZeroWidth) const;
    void InvalidateParentIfVisible();
    HCURSOR LoadToolkitCursor(UINT nId, LPCSTR lpszFallback);

    CExtListCtrlDataSortOrder m_sortOrder;
    std::vector<EXTENDED_ITEM_DATA> m_arrRecords;
    CPoint m_ptPress{-32767, -32767};
    int m_nHoverItem = -1;
    int m_nHoverPos = -1;
    int m_nPressedItem = -1;
    int m_nPressedPos = -1;
    int m_nWidthAtPress = -32767;
    // The press's button and divider state (on-divider: resizing) and the
    // hover's.
    bool m_bOnButton = false;
    bool m_bOnDivider = false;
    bool m_bHoverOnButton = false;
    bool m_bHoverOnDivider = false;
    bool m_bEndTrackingGuard = false;
    bool m_bDragging = false;
    HCURSOR m_hCursorNormal = nullptr;
    HCURSOR m_hCursorDivider = nullptr;
    HCURSOR m_hCursorDividerOpen = nullptr;
    HCURSOR m_hCursorDrag = nullptr;
    HCURSOR m_hCursorNoDrop = nullptr;
};
