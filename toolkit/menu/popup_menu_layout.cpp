// Layout of CExtPopupMenuWnd: content size, element and item rectangles,
// visible items, hit test and scrolling.
#include "toolkit/base/cmd_item.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

using ext_menu_detail::IsWnd;
using ext_menu_detail::PaintManagerOf;

// ---------------------------------------------------------------------------
// Content

bool CExtPopupMenuWnd::IsItemRarelyUsed(const MENUITEMDATA& item) const
{
    // Separators and items with a paint callback are ruled out first, so they never count as
    // rarely used. UpdateDisplayedItems relies on this to decide about separators on its own
    // terms, by what was shown before them.
    if (item.IsSeparator() || item.m_pCbItemPaint != nullptr)
        return false;
    const CExtCmdItem* pCmd = item.GetCmd();
    // A plain item follows its command alone. Without a command it is not rarely used, so it stays
    // on show while the menu hides items.
    if (!item.IsPopup())
        return pCmd != nullptr && pCmd->IsRarelyUsed();
    if (pCmd != nullptr)
        return pCmd->IsRarelyUsed();
    // A popup without a command is judged by its submenu: it is rarely used only when that submenu
    // holds at least one item and all of them are. An empty or absent submenu, or the
    // force-display flag, keeps the popup shown.
    return !item.IsForceDisplayed() && item.m_pWndChild != nullptr && item.m_pWndChild->ItemGetCount() > 0 &&
           item.m_pWndChild->AreAllItemsRarelyUsed();
}

// Decides for each item whether it is displayed, and keeps LAYOUT_HIDDEN_ITEMS in step with the
// result. That flag reserves room for the expand button in CalcWindowSize, places the button in
// RecalcLayout and shortens the scroll range, so this must run before any of them.
void CExtPopupMenuWnd::UpdateDisplayedItems()
{
    // Any one of these conditions turns hiding off, and then every item is asked to display. A
    // menu already expanded must not hide again, and customize mode and row layout work with the
    // full set of items.
    const bool bHiding = g_bMenuExpanding && (m_nTrackFlags & TPMX_NO_HIDE_RARELY) == 0 &&
                         (m_nLayoutFlags & LAYOUT_EXPANDED) == 0 && !IsCustomizeMode() && !IsRowLayout();
    bool bHidden = false;
    // While hiding, a separator shows only after a shown item that is not a
    // separator itself, and never at the end: no two lines meet and none
    // starts or ends the menu.
    MENUITEMDATA* pLastShown = nullptr;
    // With the items A, line, rarely used B, line, C, the first line shows because A came before
    // it, B is hidden, and the second line is hidden because the last shown item is the first
    // line. The result is A, line, C.
    for (MENUITEMDATA& item : m_arrItems)
    {
        bool bShow = true;
        if (bHiding)
            bShow = item.IsSeparator() ? pLastShown != nullptr && !pLastShown->IsSeparator() : !IsItemRarelyUsed(item);
        item.SetDisplayed(bShow);
        if (item.IsDisplayed())
            pLastShown = &item;
        else if (!item.IsSeparator())
            bHidden = true; // a hidden line alone is nothing to expand
    }
    // The loop can't know that nothing shown will follow a separator. With A, line, rarely used B,
    // the line was shown on account of A and is taken back here.
    if (bHiding && pLastShown != nullptr && pLastShown->IsSeparator())
        pLastShown->SetDisplayed(false);
    m_nLayoutFlags =
        static_cast<BYTE>(bHidden ? (m_nLayoutFlags | LAYOUT_HIDDEN_ITEMS) : (m_nLayoutFlags & ~LAYOUT_HIDDEN_ITEMS));
}

// Measures the items in two passes, because the shared icon column is known only after all of them
// have been measured. The size it stores feeds CalcWindowSize, GetItemRect and
// CalcMaxScrollOffset, so it has to run again whenever items or their texts change.
void CExtPopupMenuWnd::RecalcContentSize()
{
    if (IsRowLayout())
    {
        RecalcContentSizeInRows();
        ResetItemRects();
        if (m_sizeClient.cx > 0 && m_sizeClient.cy > 0)
            RecalcLayout();
        return;
    }
    CExtPaintManager* pPM = PaintManagerOf(this);
    UpdateDisplayedItems();
    // The icon column is never narrower than 22 pixels, nor than the
    // theme's minimum.
    int nCommonIconArea = kMinIconAreaWidth;
    if (pPM != nullptr)
        nCommonIconArea = std::max(pPM->UiScale(kMinIconAreaWidth), pPM->GetMinMenuIconAreaWidth());
    // Hidden items are measured too and count toward the icon column, so the column keeps its
    // width when they are shown later. Compact items and separators have no say in it.
    for (MENUITEMDATA& item : m_arrItems)
    {
        item.m_pOwner = this;
        item.MeasureItem(pPM);
        if (!item.IsCompact() && !item.IsSeparator())
            nCommonIconArea = std::max(nCommonIconArea, item.m_nIconAreaWidth);
    }
    CSize sizeContent(0, 0);
    for (MENUITEMDATA& item : m_arrItems)
    {
        // An item narrower than the common column grows by the difference: with a column of 22, an
        // item 100 wide with an icon area of 16 becomes 106 wide, so all texts start at the same
        // x. A separator takes over the column width but not the extra item width.
        if (nCommonIconArea > 0 && !item.IsCompact() && item.m_nIconAreaWidth < nCommonIconArea)
        {
            if (!item.IsSeparator())
                item.m_nWidth += nCommonIconArea - item.m_nIconAreaWidth;
            item.m_nIconAreaWidth = nCommonIconArea;
        }
        if (!item.IsDisplayed())
            continue;
        const CSize sizeOuter = item.GetOuterSize();
        // A compact item adds its height but not its width to the content. GetItemRect matches
        // this by giving such an item its own width instead of the content width.
        if (!item.IsCompact())
            sizeContent.cx = std::max(sizeContent.cx, sizeOuter.cx);
        sizeContent.cy += sizeOuter.cy;
    }
    sizeContent.cx = std::max(sizeContent.cx, static_cast<LONG>(kMinContentWidth));
    SetContentSize(sizeContent);
    ResetItemRects();
    // Elements can be placed only once a client size is known. Before that, the content size is
    // enough, and CalcWindowRect runs the layout itself after setting m_sizeClient.
    if (m_sizeClient.cx > 0 && m_sizeClient.cy > 0)
        RecalcLayout();
}

// This one height serves both scroll buttons and the expand button. CalcWindowSize, RecalcLayout
// and CalcMaxScrollOffset all take it from here, which keeps the reserved room equal to the room
// used.
int CExtPopupMenuWnd::GetScrollButtonHeight()
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    return pPM != nullptr ? pPM->GetMenuExpandButtonHeight() : 16;
}

// Gives the full size the menu would like, with no regard to the screen. With margins of 3 on each
// side, no left area and a content of 200 by 300, it is 206 by 306; an expand button 16 high makes
// it 206 by 322.
CSize CExtPopupMenuWnd::CalcWindowSize()
{
    CRect rcMargins(0, 0, 0, 0);
    AdjustItemAreaRect(rcMargins);
    const CSize sizeContent = GetContentSize();
    CSize size(rcMargins.left + rcMargins.right + m_nLeftAreaWidth + sizeContent.cx,
               rcMargins.top + rcMargins.bottom + sizeContent.cy);
    if (IsTearOffEnabled())
        size.cy += GetTearOffCaptionHeight();
    if ((m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0)
        size.cy += GetScrollButtonHeight();
    return size;
}

// Fits the menu into the work area and returns its window rectangle. It also changes state: it
// sets or clears LAYOUT_SCROLLING, returns the scroll offset to the top, stores the client size
// and lays out the elements. Calling it just to ask for a position therefore resets a scrolled
// menu.
CRect CExtPopupMenuWnd::CalcWindowRect(const POINT& ptTrack, const RECT& rcWorkArea)
{
    const CRect rcWork(rcWorkArea);
    CSize size = CalcWindowSize();
    bool bScrolling = false;
    int x = ptTrack.x;
    int y = ptTrack.y;
    // A menu that would pass the right edge is moved left to end there. If it is wider than the
    // work area, its left edge wins and the right side runs over.
    if (x + size.cx > rcWork.right)
        x = std::max(static_cast<int>(rcWork.left), static_cast<int>(rcWork.right - size.cx));
    if (x < rcWork.left)
        x = rcWork.left;
    // A menu that fits but would pass the bottom edge opens upward from the point, or, lacking
    // room there, moves up to end at the bottom edge. In a work area from 0 to 1000, a height of
    // 300 at y 900 gives 600; a height of 900 at y 200 gives 100.
    if (size.cy > rcWork.Height())
    {
        // Taller than the work area: as tall as it, with scroll buttons.
        size.cy = rcWork.Height();
        y = rcWork.top;
        bScrolling = true;
    }
    else if (y + size.cy > rcWork.bottom)
        y = y - size.cy >= rcWork.top ? y - size.cy : rcWork.bottom - size.cy;
    if (y < rcWork.top)
        y = rcWork.top;
    m_nLayoutFlags =
        static_cast<BYTE>(bScrolling ? (m_nLayoutFlags | LAYOUT_SCROLLING) : (m_nLayoutFlags & ~LAYOUT_SCROLLING));
    m_nDyScrollOffset = 0;
    m_sizeClient = size;
    // Emptying this rectangle makes RecalcLayout work from the client size instead of a rectangle
    // kept from an earlier layout, so it has to come before that call.
    m_rcWindowItemArea.SetRectEmpty();
    RecalcLayout();
    return CRect(CPoint(x, y), size);
}

// The real client area counts once a window exists; m_sizeClient stands in for it until then, so
// that layout can run before the window is created.
CSize CExtPopupMenuWnd::GetClientSizeForLayout() const
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        return CSize(rc.right - rc.left, rc.bottom - rc.top);
    }
    return m_sizeClient;
}

// ---------------------------------------------------------------------------
// Elements

void CExtPopupMenuWnd::AdjustItemAreaRect(RECT& rcMargins)
{
    // The RECT holds four border widths here, not a rectangle, and earlier contents are dropped.
    // Without a paint manager all four stay zero. CalcWindowSize adds these same margins that
    // RecalcLayout takes off, so a change here moves both together.
    rcMargins = {0, 0, 0, 0};
    CExtPaintManager* pPM = PaintManagerOf(this);
    if (pPM == nullptr)
        return;
    pPM->GetPopupMenuBorderMetrics(rcMargins, this);
    // A resizable menu keeps its resize band below the items.
    int nBandHeight = 0, nGripperWidth = 0;
    pPM->GetMenuResizeAreaSize(nBandHeight, nGripperWidth, this);
    rcMargins.bottom += nBandHeight;
}

int CExtPopupMenuWnd::GetTearOffCaptionHeight()
{
    CExtPaintManager* pPM = PaintManagerOf(this);
    return pPM != nullptr ? pPM->GetMenuTearOffCaptionHeight() : 0;
}

bool CExtPopupMenuWnd::IsTearOffEnabled()
{
    // A menu built from a command-tree node offers tear-off when its command
    // allows it; that comes with the customization site.
    return (m_nTrackFlags & TPMX_TEAROFF) != 0;
}

void CExtPopupMenuWnd::RecalcLayout()
{
    // The menu's own rectangle: the one CalcWindowRect found, else the
    // client area less the shadow of a shown window.
    CRect C = m_rcWindowItemArea;
    if (C.IsRectEmpty())
    {
        const CSize sizeClient = GetClientSizeForLayout();
        const int s = m_hWnd != nullptr && ::IsWindow(m_hWnd) ? GetShadowSize() : 0;
        C.SetRect(0, 0, sizeClient.cx - s, sizeClient.cy - s);
    }
    CRect M(0, 0, 0, 0);
    AdjustItemAreaRect(M);
    const int L = m_nLeftAreaWidth;
    const int H = GetScrollButtonHeight();
    // The item area spans everything inside the margins, including the left area, the tear-off
    // caption and the expand button. GetItemRect adds the left area and the caption itself, and
    // CalcMaxScrollOffset subtracts the caption and the button, so they must not be taken off here
    // as well.
    m_rcItemArea.SetRect(C.left + M.left, C.top + M.top, C.right - M.right, C.bottom - M.bottom);
    // An empty rectangle means that the element is absent: HitTestItem cannot hit it and
    // InvalidateRibbonFileButton skips it. Clearing all of them first keeps an element of an
    // earlier layout from staying active.
    m_rcExpandBtn.SetRectEmpty();
    m_rcScrollTop.SetRectEmpty();
    m_rcScrollBottom.SetRectEmpty();
    m_rcTearOffBtn.SetRectEmpty();
    m_rcRibbonBtnA.SetRectEmpty();
    m_rcRibbonBtnB.SetRectEmpty();
    const bool bExpand = (m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0;
    if (bExpand)
    {
        m_rcExpandBtn.SetRect(C.left + M.left + L, C.bottom - M.bottom - H, C.right - M.right, C.bottom - M.bottom);
        m_rcExpandBtn.OffsetRect(0, -1);
    }
    if ((TrackFlagsGet() & TPMX_RIBBON_FILE_MENU) != 0)
    {
        // The bottom buttons of a ribbon application menu sit at the right
        // end of the bottom border band, the second one rightmost.
        CRect rcBand(C.left, C.bottom - M.bottom, C.right - 7, C.bottom);
        rcBand.DeflateRect(0, 3);
        // The band is used up from the right, with a gap of 5 between buttons. If C.right is 400,
        // the band ends at 393; a button B 50 wide takes 343 to 393, and A then ends at 338.
        // Without B, A moves to the right end.
        for (const UINT nFlag : {UINT(TPMX_RIBBON_FILE_BUTTON_B), UINT(TPMX_RIBBON_FILE_BUTTON_A)})
        {
            if ((m_nTrackFlags & nFlag) == 0)
                continue;
            CRect& rcButton = nFlag == TPMX_RIBBON_FILE_BUTTON_B ? m_rcRibbonBtnB : m_rcRibbonBtnA;
            rcButton.SetRect(rcBand.right - QueryRibbonFileButtonWidth(nFlag), rcBand.top, rcBand.right, rcBand.bottom);
            rcBand.right = rcButton.left - 5;
        }
    }
    const bool bTearOff = IsTearOffEnabled();
    const int nTearOff = bTearOff ? GetTearOffCaptionHeight() : 0;
    if ((m_nLayoutFlags & LAYOUT_SCROLLING) != 0)
    {
        m_rcScrollTop.SetRect(C.left + M.left + L + 1, C.top + M.top + 1, C.right - M.right - 1, C.top + M.top + H + 1);
        m_rcScrollBottom.SetRect(C.left + M.left + L + 1, C.bottom - M.bottom - H - 1, C.right - M.right - 1,
                                 C.bottom - M.bottom - 1);
        // The expand button keeps the lowest strip, so scroll-down moves above it. With C.bottom
        // at 300, a bottom margin of 3 and a height of 16, the expand button covers 280 to 296,
        // and scroll-down goes from 280 to 296 up to 264 to 280.
        if (bExpand)
            m_rcScrollBottom.OffsetRect(0, -H);
        if (bTearOff)
        {
            m_rcScrollTop.OffsetRect(0, nTearOff);
            m_rcScrollBottom.OffsetRect(0, nTearOff);
        }
    }
    if (bTearOff)
        m_rcTearOffBtn.SetRect(C.left + M.left + L + 1, C.top + M.top + 1, C.right - M.right - 1,
                               C.top + M.top + nTearOff + 1);
    ResetItemRects();
}

// Asks the command receiver first, then the window notified of menu closing, and takes the width
// from the first one that sets m_bQueryHandled. SendMessage returns only after the handler has
// run, so the query data can live on the stack. If neither answers, the width is 50.
int CExtPopupMenuWnd::QueryRibbonFileButtonWidth(UINT nFlag)
{
    RibbonFileButtonQueryData q;
    q.m_pPopup = this;
    q.m_nMenuTrackFlag = nFlag;
    for (const HWND hWndTarget : {m_hWndCmdReceiver, m_hWndNotifyMenuClosed})
    {
        if (!IsWnd(hWndTarget))
            continue;
        ::SendMessage(hWndTarget, g_nMsgRibbonFileMenuButtonQuery, reinterpret_cast<WPARAM>(&q), 0);
        if (q.m_bQueryHandled)
            return q.m_nMeasuredWidth;
    }
    return 50;
}

void CExtPopupMenuWnd::InvalidateRibbonFileButton(int nElement)
{
    // Any code other than that of button A is taken as button B, so callers should pass only these
    // two.
    const CRect& rc = nElement == IDX_RIBBON_FILE_MENU_BUTTON_A ? m_rcRibbonBtnA : m_rcRibbonBtnB;
    if (IsWnd(m_hWnd) && !rc.IsRectEmpty())
        ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CExtPopupMenuWnd::GetElementRect(int nCode, RECT& rc) const
{
    switch (nCode)
    {
    case IDX_SCROLL_TOP:
        rc = m_rcScrollTop;
        break;
    case IDX_SCROLL_BOTTOM:
        rc = m_rcScrollBottom;
        break;
    case IDX_EXPAND:
        rc = m_rcExpandBtn;
        break;
    case IDX_TEAROFF:
        rc = m_rcTearOffBtn;
        break;
    case IDX_RIBBON_FILE_MENU_BUTTON_A:
        rc = m_rcRibbonBtnA;
        break;
    case IDX_RIBBON_FILE_MENU_BUTTON_B:
        rc = m_rcRibbonBtnB;
        break;
    default:
        rc = {0, 0, 0, 0};
        break;
    }
}

// ---------------------------------------------------------------------------
// Items

void CExtPopupMenuWnd::GetItemRect(int nIndex, RECT& rc, bool bWhole)
{
    rc = {0, 0, 0, 0};
    // Negative indexes are element codes, so one call serves both items and elements. For an
    // element, bWhole being false takes one pixel off the left and right only.
    if (nIndex < 0)
    {
        GetElementRect(nIndex, rc);
        if (!bWhole && !::IsRectEmpty(&rc))
            ::InflateRect(&rc, -1, 0);
        return;
    }
    if (!IsIndexValid(nIndex))
        return;
    if (IsRowLayout())
    {
        GetItemRectInRows(nIndex, rc, bWhole);
        return;
    }
    const MENUITEMDATA& item = m_arrItems[nIndex];
    if (!item.IsDisplayed())
        return;
    // The scroll offset is zero or negative, so adding it moves the items up. With an area top of
    // 3, an offset of -20 and two shown items of 22 before this one, the top is 27. Hidden items
    // take no room.
    int nTop = m_rcItemArea.top + m_nDyScrollOffset;
    for (int i = 0; i < nIndex; ++i)
        if (m_arrItems[i].IsDisplayed())
            nTop += m_arrItems[i].GetOuterSize().cy;
    const int nWidth = item.IsCompact() ? item.GetOuterSize().cx : GetContentSize().cx;
    CRect rcItem(m_rcItemArea.left, nTop, m_rcItemArea.left + nWidth,
                 nTop + item.GetMarginTop() + item.m_nHeight + item.GetMarginBottom());
    // The whole rectangle includes the item's margins, and neighbouring items touch in it; the
    // other form is the part inside the margins.
    if (!bWhole)
    {
        rcItem.left += item.GetMarginLeft();
        rcItem.right -= item.GetMarginRight();
        rcItem.top += item.GetMarginTop();
        rcItem.bottom -= item.GetMarginBottom();
    }
    rcItem.OffsetRect(m_nLeftAreaWidth, IsTearOffEnabled() ? GetTearOffCaptionHeight() : 0);
    rc = rcItem;
}

// Tells whether a row ends after this item, either by its own flag or because a separator follows,
// which takes a row to itself. The last item gives false unless flagged; GetItemRectInRows ends
// that row by the item count.
bool CExtPopupMenuWnd::IsRowBreakAfter(int nIndex) const
{
    if (!IsIndexValid(nIndex))
        return false;
    if ((m_arrItems[nIndex].m_nFlagsA & MENUITEMDATA::A_ROW_BREAK) != 0)
        return true;
    return nIndex + 1 < ItemGetCount() && m_arrItems[nIndex + 1].IsSeparator();
}

void CExtPopupMenuWnd::GetItemRectInRows(int nIndex, RECT& rc, bool)
{
    rc = {0, 0, 0, 0};
    if (!IsIndexValid(nIndex))
        return;
    CExtPaintManager* pPM = PaintManagerOf(this);
    const int nSepHeight = (pPM != nullptr ? pPM->GetMenuSeparatorHeight() : 6) + 3;
    const CSize sizeClient = GetClientSizeForLayout();
    const int nLeft = m_rcItemArea.left + 2;
    int x = nLeft;
    int y = m_rcItemArea.top;
    int nRowStart = 0;
    // Every call walks the rows from the start, since a row's height is known only after all its
    // cells have been looked at. Hidden items are not skipped here.
    for (int i = 0; i < ItemGetCount();)
    {
        const MENUITEMDATA& item = m_arrItems[i];
        if (item.IsSeparator())
        {
            if (i == nIndex)
                rc = CRect(nLeft, y + 1, sizeClient.cx, y + 1 + nSepHeight);
            y += nSepHeight;
            x = nLeft;
            nRowStart = ++i;
            continue;
        }
        // One row: from nRowStart up to a break.
        int nEnd = i;
        int nRowHeight = 0;
        while (nEnd < ItemGetCount() && !m_arrItems[nEnd].IsSeparator())
        {
            // The cell that ends the row still belongs to it, since the index moves on right after
            // the test. At least one cell is taken each time, so the outer loop always advances.
            nRowHeight = std::max(nRowHeight, m_arrItems[nEnd].m_nHeight);
            if (IsRowBreakAfter(nEnd++))
                break;
        }
        for (int j = nRowStart; j < nEnd; ++j)
        {
            const MENUITEMDATA& cell = m_arrItems[j];
            const bool bInplace = cell.IsInplaceEdit();
            // In-place edit cells get wider gaps. After a plain cell 50 wide at x 2, the next
            // position is 54; an edit cell 80 wide is drawn from 57 to 137 and the next cell
            // starts at 142, leaving 5 on both sides. The first cell in a row gets no gap before
            // it.
            const int xItem = x + ((bInplace && j != nRowStart) ? 3 : 0);
            if (j == nIndex)
            {
                // Lower cells are centred in the row: a cell 22 high in a row 30 high starts 4
                // below the row's top.
                const int yItem = y + (nRowHeight - cell.m_nHeight) / 2;
                rc = CRect(xItem, yItem, xItem + cell.m_nWidth, yItem + cell.m_nHeight);
            }
            x += cell.m_nWidth + 2 + (bInplace ? (j == nRowStart ? 3 : 6) : 0);
        }
        y += nRowHeight;
        x = nLeft;
        nRowStart = i = nEnd;
    }
    ::OffsetRect(&rc, m_nLeftAreaWidth, m_nDyScrollOffset + 2 + (IsTearOffEnabled() ? GetTearOffCaptionHeight() : 0));
}

void CExtPopupMenuWnd::CollectVisibleItemsInRows(HDC hClipDC, visible_items_t& arr)
{
    arr.clear();
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& item = m_arrItems[i];
        // A row layout hides nothing, and GetItemRectInRows reserves room for every item, so an
        // item left hidden by an earlier layout is turned back on here.
        if (!item.IsDisplayed())
            item.SetDisplayed(true);
        VisibleItemDefinition_t vi;
        vi.m_nIndex = i;
        vi.m_nHelperCmdID = item.GetCmdID();
        GetItemRectInRows(i, vi.m_rcItem, true);
        vi.m_rcItemWithIndents = vi.m_rcItem;
        if (item.IsSeparator())
            vi.m_nHelperFlags |= VisibleItemDefinition_t::SEPARATOR;
        if (item.IsPopup())
            vi.m_nHelperFlags |= VisibleItemDefinition_t::POPUP;
        if (hClipDC != nullptr && !::RectVisible(hClipDC, &vi.m_rcItem))
            continue;
        item.m_rcItem = vi.m_rcItem;
        arr.push_back(vi);
    }
}

// Fills the array with the displayed items that touch the clip region of the given DC, or all
// displayed ones when it is null, as HitTestItem asks. It also stores each listed item's rectangle
// in the item. Array positions differ from item indexes once something is skipped, so use m_nIndex
// to get back to the item.
void CExtPopupMenuWnd::CollectVisibleItems(HDC hClipDC, visible_items_t& arr)
{
    if (IsRowLayout())
    {
        CollectVisibleItemsInRows(hClipDC, arr);
        return;
    }
    arr.clear();
    const bool bCustomize = IsCustomizeMode();
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& item = m_arrItems[i];
        if (!item.IsDisplayed())
            continue;
        VisibleItemDefinition_t vi;
        vi.m_nIndex = i;
        vi.m_nHelperCmdID = item.GetCmdID();
        // Mind the two fields: m_rcItem gets the rectangle with the margins, and
        // m_rcItemWithIndents the one inside them.
        GetItemRect(i, vi.m_rcItem, true);
        GetItemRect(i, vi.m_rcItemWithIndents, false);
        if (vi.m_rcItem.IsRectEmpty() || vi.m_rcItemWithIndents.IsRectEmpty())
            continue;
        if (hClipDC != nullptr &&
            (!::RectVisible(hClipDC, &vi.m_rcItem) || !::RectVisible(hClipDC, &vi.m_rcItemWithIndents)))
            continue;
        if (item.IsSeparator())
            vi.m_nHelperFlags |= VisibleItemDefinition_t::SEPARATOR;
        if (item.IsPopup())
            vi.m_nHelperFlags |= VisibleItemDefinition_t::POPUP;
        if (!bCustomize && IsItemRarelyUsed(item))
            vi.m_nHelperFlags |= VisibleItemDefinition_t::RARELY;
        item.m_rcItem = vi.m_rcItem;
        arr.push_back(vi);
    }
    const size_t n = arr.size();
    // The neighbour flags need the finished array, hence a second pass. For rarely used A, line,
    // rarely used B, the line becomes rarely used as well. A was handled one step earlier, when
    // the line did not count yet, so its RARELY_NEXT flag has to be added afterwards.
    for (size_t i = 0; i < n; ++i)
    {
        const bool bPrev = i > 0 && (arr[i - 1].m_nHelperFlags & VisibleItemDefinition_t::RARELY) != 0;
        const bool bNext = i + 1 < n && (arr[i + 1].m_nHelperFlags & VisibleItemDefinition_t::RARELY) != 0;
        if (bPrev)
            arr[i].m_nHelperFlags |= VisibleItemDefinition_t::RARELY_PREV;
        if (bNext)
            arr[i].m_nHelperFlags |= VisibleItemDefinition_t::RARELY_NEXT;
        if ((arr[i].m_nHelperFlags & VisibleItemDefinition_t::SEPARATOR) != 0 && bPrev && bNext)
        {
            arr[i].m_nHelperFlags |= VisibleItemDefinition_t::RARELY;
            arr[i - 1].m_nHelperFlags |= VisibleItemDefinition_t::RARELY_NEXT;
            arr[i + 1].m_nHelperFlags |= VisibleItemDefinition_t::RARELY_PREV;
        }
    }
}

// Returns an item index, an element code or IDX_NOTHING. Elements are tested before items because
// scrolled items can lie beneath the buttons. A separator is returned like any other item, so
// callers must check for it.
int CExtPopupMenuWnd::HitTestItem(POINT ptClient, bool* pbOnInplacePart, bool* pbOnArrowPart)
{
    if (pbOnInplacePart != nullptr)
        *pbOnInplacePart = false;
    if (pbOnArrowPart != nullptr)
        *pbOnArrowPart = false;
    const CSize sizeClient = GetClientSizeForLayout();
    const CRect rcClient(0, 0, sizeClient.cx, sizeClient.cy);
    if (!rcClient.PtInRect(ptClient))
        return IDX_NOTHING;
    if (m_rcRibbonBtnB.PtInRect(ptClient))
        return IDX_RIBBON_FILE_MENU_BUTTON_B;
    if (m_rcRibbonBtnA.PtInRect(ptClient))
        return IDX_RIBBON_FILE_MENU_BUTTON_A;
    if ((m_nLayoutFlags & LAYOUT_SCROLLING) != 0)
    {
        // A scroll button counts only while there is something left to scroll in its direction. At
        // either end its area belongs to the items again.
        if (m_nDyScrollOffset != 0 && m_rcScrollTop.PtInRect(ptClient))
            return IDX_SCROLL_TOP;
        if (m_nDyScrollOffset > CalcMaxScrollOffset() && m_rcScrollBottom.PtInRect(ptClient))
            return IDX_SCROLL_BOTTOM;
    }
    if (m_rcExpandBtn.PtInRect(ptClient))
        return IDX_EXPAND;
    if (m_rcTearOffBtn.PtInRect(ptClient))
        return IsCustomizeMode() || IsHelpMode() ? IDX_NOTHING : IDX_TEAROFF;
    visible_items_t arr;
    CollectVisibleItems(nullptr, arr);
    for (const VisibleItemDefinition_t& vi : arr)
    {
        if (!vi.m_rcItem.PtInRect(ptClient))
            continue;
        const MENUITEMDATA& item = m_arrItems[vi.m_nIndex];
        if (item.IsInplaceEdit())
        {
            const CRect rcEdit = item.GetInplaceEditRect(vi.m_rcItem);
            if (pbOnInplacePart != nullptr)
                *pbOnInplacePart = rcEdit.PtInRect(ptClient) != FALSE;
            if (item.IsPopup() && pbOnArrowPart != nullptr)
            {
                CExtPaintManager* pPM = PaintManagerOf(this);
                // The arrow part is the strip right of the edit field, over the full item height.
                // Without a paint manager it has no width and cannot be hit.
                const CRect rcArrow(rcEdit.right, vi.m_rcItem.top,
                                    rcEdit.right + (pPM != nullptr ? pPM->GetMenuPopupArrowWidth() : 0),
                                    vi.m_rcItem.bottom);
                *pbOnArrowPart = rcArrow.PtInRect(ptClient) != FALSE;
            }
        }
        return vi.m_nIndex;
    }
    return IDX_NOTHING;
}

// ---------------------------------------------------------------------------
// Scrolling

int CExtPopupMenuWnd::CalcMaxScrollOffset()
{
    if ((m_nLayoutFlags & LAYOUT_SCROLLING) == 0)
        return 0;
    // The height inside the borders (without a shadow below them). At the
    // lowest offset the scroll-down button is gone: the last item ends at
    // the bottom of the item area, and only the expand button and the
    // tear-off caption take room from the items.
    const int H = GetScrollButtonHeight();
    int nVisible = m_rcItemArea.Height();
    if ((m_nLayoutFlags & LAYOUT_HIDDEN_ITEMS) != 0)
        nVisible -= H;
    if (IsTearOffEnabled())
        nVisible -= GetTearOffCaptionHeight();
    // The result is zero or negative. With 400 inside the borders, an expand button of 16 and a
    // content of 600 it is -216, which puts the last item's end at 384, just above the button.
    // Content that fits gives 0.
    return std::min(0, nVisible - static_cast<int>(GetContentSize().cy));
}

void CExtPopupMenuWnd::StartAutoScroll(int nScrollCode)
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // The hover and the selection give way to the scroll button.
        SetHoverItem(-1);
        DeselectCurrentItem(false, true, false);
        // Dropping the selection may have ended the menu window, so it is checked again before
        // further use.
        if (!::IsWindow(m_hWnd))
            return;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        if (!IsCustomizeMode())
            ActivateMenu();
    }
    // The current index doubles as the scroll direction, which OnAutoScrollTick reads back. It is
    // set after the deselection above, which works on the current item.
    m_nCurIndex = nScrollCode;
    m_nCurrentScrollStep = DEFAULT_SCROLL_STEP;
    m_nAcceleration = 0;
    m_bAutoScrolling = true;
    if (m_hWnd != nullptr)
    {
        if (CExtPopupTimer* pTimer = GetPopupTimer())
            pTimer->SetTimer(m_hWnd, ID_TIMER_AUTO_SCROLL, AUTO_SCROLL_PERIOD_MS);
        else
            ::SetTimer(m_hWnd, ID_TIMER_AUTO_SCROLL, AUTO_SCROLL_PERIOD_MS, nullptr);
    }
}

// Moves the items by one step and returns true while scrolling should go on. Scroll-up raises the
// offset toward 0, and scroll-down lowers it toward CalcMaxScrollOffset. If the current index is
// no longer a scroll code, because an item was selected meanwhile, the step is 0 and scrolling
// ends.
bool CExtPopupMenuWnd::OnAutoScrollTick()
{
    m_nDelayedFocusItemIndex = -1;
    const int nScrollCode = m_nCurIndex;
    m_nCurrentScrollStep = std::min(m_nCurrentScrollStep, MAX_SCROLL_STEP);
    m_nScrollingDirection = nScrollCode == IDX_SCROLL_TOP      ? m_nCurrentScrollStep
                            : nScrollCode == IDX_SCROLL_BOTTOM ? -m_nCurrentScrollStep
                                                               : 0;
    bool bStop = m_nScrollingDirection == 0;
    const int nOffsetBefore = m_nDyScrollOffset;
    m_nDyScrollOffset += m_nScrollingDirection;
    const int nLowest = CalcMaxScrollOffset();
    // With a lowest offset of -216, a step of 12 from -210 gives -222, which is set back to -216
    // and ends the scrolling. Landing exactly on a limit does not stop it yet; the next tick does.
    if (m_nDyScrollOffset < nLowest)
    {
        m_nDyScrollOffset = nLowest;
        bStop = true;
    }
    if (m_nDyScrollOffset >= 1)
    {
        m_nDyScrollOffset = 0;
        bStop = true;
    }
    if (bStop)
    {
        m_bAutoScrolling = false;
        // Only a scroll code is cleared; the index of an item selected in the meantime is kept.
        if (m_nCurIndex < 0)
            m_nCurIndex = -1;
        if (m_hWnd != nullptr)
        {
            if (CExtPopupTimer* pTimer = GetPopupTimer())
                pTimer->KillTimer(m_hWnd, ID_TIMER_AUTO_SCROLL);
            else
                ::KillTimer(m_hWnd, ID_TIMER_AUTO_SCROLL);
        }
    }
    ResetItemRects();
    // The last tick may leave the offset as it was, and then no rows have moved.
    if (m_nDyScrollOffset != nOffsetBefore)
        NoteRowsPlaced();
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return !bStop;
}
