// CExtHeaderCtrl: records, layout, painting, hit testing, cursors, tips and
// the mouse (hover, press, resizing, clicks). The column drag is in
// header_ctrl_drag.cpp.
#include "toolkit/controls/lists/header_ctrl.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/controls/lists/lists_ids.h"
#include "toolkit/controls/lists/lists_internal.h"
#include "toolkit/controls/lists/lists_messages.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps a record for every header item beside the platform control and uses it to lay out, paint
// and hit test the columns and to run hover, press, resizing and clicks. WindowProc is the entry:
// mouse messages become state in the hover and press members, which painting and the cursor then
// read. CalcItemLayout gives one geometry to painting, hit testing and tips, so what is drawn is
// what reacts. Records follow item indexes, not visual positions, and must be brought to the item
// count by SyncRecords before use. Results go to the parent as header notifications, and
// EndTracking closes each press or hover.
IMPLEMENT_DYNCREATE(CExtHeaderCtrl, CHeaderCtrl)

UINT CExtHeaderCtrl::g_nMsgHeaderButtonClick = ::RegisterWindowMessageA(ext_msg_name::kHeaderCtrlHeaderButtonClick);

namespace {

// Every item field the header paints with (all but the filter).
constexpr UINT kHeaderItemPaintMask =
    HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;

// A rectangle cut to a height, centred in rc by integer halves.
void CentreVertically(RECT& rcOut, const RECT& rc, int nLeft, int nRight, int nHeight)
{
    // For a 24 high rc and a height of 16 the top is (24 - 16) / 2 = 4 below rc.top and the bottom
    // 20. A height of 28 gives -2, so taller content overhangs rc equally on both sides instead of
    // being cut.
    rcOut.left = nLeft;
    rcOut.right = nRight;
    rcOut.top = rc.top + ((rc.bottom - rc.top) - nHeight) / 2;
    rcOut.bottom = rcOut.top + nHeight;
}

} // namespace

CExtHeaderCtrl::EXTENDED_ITEM_DATA::EXTENDED_ITEM_DATA(const EXTENDED_ITEM_DATA& other) = default;
CExtHeaderCtrl::EXTENDED_ITEM_DATA&
CExtHeaderCtrl::EXTENDED_ITEM_DATA::operator=(const EXTENDED_ITEM_DATA& other) = default;

CExtHeaderCtrl::CExtHeaderCtrl()
{
    // Paired with LeavePaintManagerList in the destructor. An object that left the pairing out
    // would stay listed after its death.
    JoinPaintManagerList();
    m_hCursorNormal = ::LoadCursor(nullptr, IDC_ARROW);
    m_hCursorDrag = ::LoadCursor(nullptr, IDC_ARROW);
    m_hCursorDivider = LoadToolkitCursor(IDC_EXT_HEADER_DIVIDER, IDC_SIZEWE);
    m_hCursorDividerOpen = LoadToolkitCursor(IDC_EXT_HEADER_DIVIDER_OPEN, IDC_SIZEWE);
    m_hCursorNoDrop = LoadToolkitCursor(IDC_EXT_HEADER_NO_DROP, IDC_ARROW);
}

CExtHeaderCtrl::~CExtHeaderCtrl()
{
    LeavePaintManagerList();
    // Cursors loaded from resources are shared: the system frees them.
    m_hCursorNormal = m_hCursorDrag = m_hCursorDivider = m_hCursorDividerOpen = m_hCursorNoDrop = nullptr;
}

// Looks in the toolkit's resources first, then takes a system cursor, so a module without the
// resource still gets a usable shape. Both forms of loading give shared cursors, which is why no
// caller may destroy the handle.
HCURSOR CExtHeaderCtrl::LoadToolkitCursor(UINT nId, LPCSTR lpszFallback)
{
    HCURSOR hCursor = nullptr;
    if (HINSTANCE hModule = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCE(nId)))
        hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCE(nId));
    if (hCursor == nullptr)
        hCursor = ::LoadCursor(nullptr, lpszFallback);
    return hCursor;
}

void CExtHeaderCtrl::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    ext_lists_detail::RefreshForChangedPaintManager(*this, pPM == GetPaintManager());
}

// ---- records ----------------------------------------------------------------------------------------

void CExtHeaderCtrl::SyncRecords()
{
    // With no window the count is 0 and the records are dropped. GetItemCount gives -1 on failure,
    // which leaves the records as they are. The resize works at the end of the array only, so an
    // insertion or deletion in the middle has to be mirrored by WindowProc, or the records would
    // slip against their items.
    const int nCount = m_hWnd != nullptr ? GetItemCount() : 0;
    if (nCount >= 0 && static_cast<size_t>(nCount) != m_arrRecords.size())
        m_arrRecords.resize(static_cast<size_t>(nCount));
}

// The reference points into m_arrRecords and is good only until the array changes size, so don't
// hold it across an insertion, a deletion or a message that may cause one. An index outside the
// items raises an exception, unlike in SetItemWidth, which ignores it.
CExtHeaderCtrl::EXTENDED_ITEM_DATA& CExtHeaderCtrl::GetItemExtendedData(int nItem)
{
    SyncRecords();
    if (nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        AfxThrowInvalidArgException();
    return m_arrRecords[static_cast<size_t>(nItem)];
}

// Returns 0 both for a hidden column and for a failed query, so a caller that must tell them apart
// has to check the index first.
int CExtHeaderCtrl::GetItemWidth(int nItem) const
{
    if (m_hWnd == nullptr)
        return 0;
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH;
    if (!GetItem(nItem, &hdi))
        return 0;
    return hdi.cxy;
}

void CExtHeaderCtrl::SetItemWidth(int nItem, int nWidth, bool bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    // Brought to the item count first: an index outside the items is
    // ignored rather than raised inside a window procedure.
    SyncRecords();
    if (nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        return;
    const EXTENDED_ITEM_DATA& rec = m_arrRecords[static_cast<size_t>(nItem)];
    // The order of the clamps matters. With limits 20 and 200, 250 becomes 200 and 5 becomes 20.
    // If the minimum exceeds the maximum, the maximum wins, as it is applied later: limits 50 and
    // 30 turn 10 into 50 and then 30. The last step keeps a drag far to the left from giving a
    // negative width.
    nWidth = std::max(nWidth, rec.minWidth);
    nWidth = std::min(nWidth, rec.maxWidth);
    nWidth = std::max(nWidth, 0);
    // Returning here spares the control a message and a repaint for each mouse move made beyond a
    // limit.
    if (nWidth == GetItemWidth(nItem))
        return;
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = nWidth;
    SetItem(nItem, &hdi);
    if (bRedraw)
    {
        Invalidate();
        UpdateWindow();
    }
}

void CExtHeaderCtrl::GetSortOrder(CExtListCtrlDataSortOrder& order) const
{
    order = m_sortOrder;
}

// Changes only what the header shows: the arrows are redrawn at once, but nothing is sorted here
// and the parent is not told.
void CExtHeaderCtrl::SetSortOrder(const CExtListCtrlDataSortOrder& order)
{
    m_sortOrder = order;
    if (m_hWnd != nullptr)
    {
        Invalidate();
        UpdateWindow();
    }
}

// ---- positions ----------------------------------------------------------------------------------------

int CExtHeaderCtrl::ItemIndexToVisualOrder(int nItem) const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return -1;
    const int nCount = GetItemCount();
    if (nItem < 0 || nItem >= nCount)
        return -1;
    // The array runs from position to item, so the item has to be searched for. With the order {2,
    // 0, 1}, item 0 is found at position 1, and VisualOrderToItemIndex(0) gives 2. The two methods
    // are inverses for valid input, and both give -1 for an index out of range or a failed query.
    std::vector<int> order(static_cast<size_t>(nCount));
    if (!::SendMessageA(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(order.data())))
        return -1;
    for (int i = 0; i < nCount; ++i)
        if (order[static_cast<size_t>(i)] == nItem)
            return i;
    return -1;
}

int CExtHeaderCtrl::VisualOrderToItemIndex(int nPos) const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return -1;
    const int nCount = GetItemCount();
    if (nPos < 0 || nPos >= nCount)
        return -1;
    std::vector<int> order(static_cast<size_t>(nCount));
    if (!::SendMessageA(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(order.data())))
        return -1;
    return order[static_cast<size_t>(nPos)];
}

// ---- hit testing ---------------------------------------------------------------------------------------

int CExtHeaderCtrl::OnHitTest(HDHITTESTINFO* pInfo)
{
    // Answers HDM_HITTEST in place of the platform control. Unlike HitTestEx it leaves iItem at
    // the item under the point even on a divider strip, and reports the divider through the flags
    // alone.
    if (pInfo == nullptr)
        return -1;
    pInfo->iItem = -1;
    pInfo->flags = HHT_NOWHERE;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (pInfo->pt.y < rcClient.top)
    {
        pInfo->flags = HHT_ABOVE;
        return -1;
    }
    if (pInfo->pt.y >= rcClient.bottom)
    {
        pInfo->flags = HHT_BELOW;
        return -1;
    }
    const int nCount = GetItemCount();
    for (int nItem = 0; nItem < nCount; ++nItem)
    {
        CRect rcItem;
        if (!GetItemRect(nItem, &rcItem) || !rcItem.PtInRect(pInfo->pt))
            continue;
        pInfo->flags = 0;
        // This is the column whose width decides on HHT_ONDIVOPEN: the one before on the left
        // strip, the one after on the right strip. Elsewhere it stays the item itself, which can't
        // have zero width since the point lies inside its rectangle. Past either end it becomes -1
        // and the flag is not set.
        int nLookedAt = nItem;
        const int nPos = ItemIndexToVisualOrder(nItem);
        if (pInfo->pt.x < rcItem.left + dividerExtent)
        {
            pInfo->flags |= HHT_ONDIVIDER;
            nLookedAt = nPos > 0 ? VisualOrderToItemIndex(nPos - 1) : -1;
        }
        else if (pInfo->pt.x >= rcItem.right - dividerExtent)
        {
            pInfo->flags |= HHT_ONDIVIDER;
            nLookedAt = nPos >= 0 ? VisualOrderToItemIndex(nPos + 1) : -1;
        }
        if (nLookedAt >= 0 && GetItemWidth(nLookedAt) == 0)
            pInfo->flags |= HHT_ONDIVOPEN;
        pInfo->iItem = nItem;
        return nItem;
    }
    return -1;
}

// Finds the hidden column that a divider opens. For items 0 to 3 in plain order with widths 100,
// 0, 0 and 80, a start at position 0 passes items 1 and 2, stops at item 3 and returns 2. With no
// hidden column next to it, nItem comes back unchanged. The flag is set to true but never cleared,
// so the caller must start it at false.
int CExtHeaderCtrl::WalkZeroWidth(int nPos, int nItem, bool* pbTookZeroWidth) const
{
    int nResult = nItem;
    const int nCount = GetItemCount();
    for (int nNext = nPos + 1; nNext < nCount; ++nNext)
    {
        const int nNextItem = VisualOrderToItemIndex(nNext);
        if (nNextItem <= 0)
            break;
        CRect rc;
        if (!GetItemRect(nNextItem, &rc) || rc.Width() > 0)
            break;
        nResult = nNextItem;
        if (pbTookZeroWidth != nullptr)
            *pbTookZeroWidth = true;
    }
    return nResult;
}

// Finds the item an action at the point belongs to, which near a left edge is the column before
// it. bPreferZeroWidth selects hidden columns behind a divider: presses, hover and the cursor pass
// true, double clicks and the other mouse buttons pass false. Both output flags are cleared before
// any early return, so a caller can read them even after -1.
int CExtHeaderCtrl::HitTestEx(const POINT& ptClient, bool* pbOnButton, bool* pbOnDivider, bool bPreferZeroWidth)
{
    bool bOnButton = false, bOnDivider = false;
    if (pbOnButton != nullptr)
        *pbOnButton = false;
    if (pbOnDivider != nullptr)
        *pbOnDivider = false;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || GetItemCount() <= 0)
        return -1;
    HDHITTESTINFO hti = {};
    hti.pt = ptClient;
    const int nHit = OnHitTest(&hti);
    if (nHit < 0)
        return -1;
    int nResult = nHit;
    CRect rcItem;
    GetItemRect(nHit, &rcItem);
    RECT rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon;
    bool bSorted = false, bAscending = true;
    CalcItemLayout(nHit, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted, bAscending);
    bOnButton = ::PtInRect(&rcButton, ptClient) != FALSE;

    const int D = dividerExtent;
    const int P = ItemIndexToVisualOrder(nHit);
    int nDividerItem = -1, nDividerPos = -1;
    // The right edge is tested before the left one. In a column narrower than twice dividerExtent
    // the strips overlap, and this order leaves the user able to take hold of the column's own
    // divider and widen it again.
    if (ptClient.x >= rcItem.right - D)
    {
        nDividerItem = nHit;
        nDividerPos = P;
    }
    else if (P > 0 && ptClient.x < rcItem.left + D)
    {
        // A divider resizes the column to its left, so the strip at the left edge of an item is
        // handed to the item one position before. The first column has none before it, and its
        // left strip counts as ordinary item area.
        nDividerPos = P - 1;
        nDividerItem = VisualOrderToItemIndex(nDividerPos);
        if (nDividerItem >= 0)
            nResult = nDividerItem;
    }
    if (nDividerItem >= 0)
    {
        SyncRecords();
        const bool bResizable = static_cast<size_t>(nDividerItem) < m_arrRecords.size() &&
                                m_arrRecords[static_cast<size_t>(nDividerItem)].IsResizable();
        if (bResizable)
        {
            bOnDivider = true;
            // The divider wins where its strip lies over the button at the right end of the item,
            // so a press there resizes instead of clicking the button.
            bOnButton = false;
            // With widths 100, 0 and 80, a press just left of x = 100 hits item 0, and the walk
            // moves the result to item 1. The drag then starts from width 0 and pulls the hidden
            // column open.
            if (bPreferZeroWidth)
                nResult = WalkZeroWidth(nDividerPos, nResult, nullptr);
        }
        else if (bPreferZeroWidth)
        {
            // A fixed column's divider still opens the hidden columns after
            // it; a point inside the item (no divider) never does.
            bool bTook = false;
            nResult = WalkZeroWidth(nDividerPos, nResult, &bTook);
            if (bTook)
            {
                bOnDivider = true;
                bOnButton = false;
            }
        }
    }
    if (pbOnButton != nullptr)
        *pbOnButton = bOnButton;
    if (pbOnDivider != nullptr)
        *pbOnDivider = bOnDivider;
    return nResult;
}

// ---- layout and painting ----------------------------------------------------------------------------------

void CExtHeaderCtrl::CalcItemLayout(int nItem, const RECT& rcItemEntire, RECT& rcContent, RECT& rcIcon, RECT& rcText,
                                    RECT& rcSortArrow, RECT& rcButton, RECT& rcButtonIcon, bool& bSorted,
                                    bool& bSortAscending)
{
    ::SetRectEmpty(&rcIcon);
    ::SetRectEmpty(&rcSortArrow);
    ::SetRectEmpty(&rcButton);
    ::SetRectEmpty(&rcButtonIcon);
    // These values, together with the emptied rectangles, are what the caller gets when there is
    // no paint manager or no record: content and text fill the item, and the button can't be hit.
    bSorted = false;
    bSortAscending = true;
    rcContent = rcItemEntire;
    rcText = rcItemEntire;
    CExtPaintManager* pPM = GetPaintManager();
    SyncRecords();
    if (pPM == nullptr || nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        return;
    const EXTENDED_ITEM_DATA& rec = m_arrRecords[static_cast<size_t>(nItem)];
    const int nCount = static_cast<int>(m_arrRecords.size());
    if (!rec.buttonIcon.IsEmpty())
    {
        const CSize sz = rec.buttonIcon.GetSize();
        int L = 0, R = 0;
        pPM->GetHeaderCtrlButtonMargins(L, R, nItem, nCount, this, 0);
        rcButton = rcItemEntire;
        // The button is cut from the right end first, and everything after it divides what
        // remains. For an item from 0 to 100, margins of 2 and 2 and an icon 12 wide, the button
        // spans 84 to 100, its icon 86 to 98, and the content ends at 84.
        rcButton.left = rcItemEntire.right - (L + sz.cx + R);
        rcContent.right = rcButton.left;
        CentreVertically(rcButtonIcon, rcButton, rcButton.left + L, rcButton.right - R, sz.cy);
    }
    RECT rcPadding = {0, 0, 0, 0};
    pPM->GetHeaderCtrlItemPadding(rcPadding, nItem, nCount, this, 0);
    rcContent.left += rcPadding.left;
    rcContent.top += rcPadding.top;
    rcContent.right -= rcPadding.right;
    rcContent.bottom -= rcPadding.bottom;
    rcText = rcContent;
    if (!rec.icon.IsEmpty())
    {
        const CSize sz = rec.icon.GetSize();
        CentreVertically(rcIcon, rcContent, rcContent.left, rcContent.left + sz.cx, sz.cy);
        // The gap is taken only along with an icon, and MeasureItemContent adds the same two
        // amounts.
        rcText.left += sz.cx + pPM->GetHeaderCtrlIconTextGap(nItem, nCount, this, 0);
    }
    const int nSortIndex = m_sortOrder.FindColumn(nItem);
    if (nSortIndex >= 0)
    {
        const int nArrowWidth = pPM->GetHeaderCtrlSortArrowWidth(nItem, nCount, this, 0);
        RECT rcArrow = rcText;
        // An arrow that doesn't fit is left out whole, and bSorted stays false, although the
        // column is in the sort order. For text from 4 to 80, an arrow 8 wide takes 72 to 80, and
        // a gap of 4 ends the text at 68.
        rcArrow.left = rcText.right - nArrowWidth;
        if (rcArrow.left >= rcText.left)
        {
            rcSortArrow = rcArrow;
            rcText.right = rcArrow.left - pPM->GetHeaderCtrlSortArrowGap(nItem, nCount, this, 0);
            bSorted = true;
            bSortAscending = m_sortOrder.GetAt(nSortIndex).bAscending;
        }
    }
}

// Adds up the width at which nothing in the item is cut, using the same paint manager metrics as
// CalcItemLayout; a change to one has to be made in the other. A button of 2 + 12 + 2, an icon of
// 16 with a gap of 4, text of 50 + 2 and side padding of 4 + 4 come to 96. The height is that of
// the tallest part plus padding.
CSize CExtHeaderCtrl::MeasureItemContent(int nItem)
{
    CExtPaintManager* pPM = GetPaintManager();
    SyncRecords();
    if (m_hWnd == nullptr || pPM == nullptr || nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        return CSize(0, 0);
    const EXTENDED_ITEM_DATA& rec = m_arrRecords[static_cast<size_t>(nItem)];
    const int nCount = static_cast<int>(m_arrRecords.size());
    CSize size(0, 0);
    if (!rec.buttonIcon.IsEmpty())
    {
        const CSize sz = rec.buttonIcon.GetSize();
        int L = 0, R = 0;
        pPM->GetHeaderCtrlButtonMargins(L, R, nItem, nCount, this, 0);
        size.cx = L + sz.cx + R;
        size.cy = sz.cy;
    }
    if (!rec.icon.IsEmpty())
    {
        const CSize sz = rec.icon.GetSize();
        size.cx += sz.cx + pPM->GetHeaderCtrlIconTextGap(nItem, nCount, this, 0);
        size.cy = std::max(size.cy, sz.cy);
    }
    if (m_sortOrder.FindColumn(nItem) >= 0)
        size.cx += pPM->GetHeaderCtrlSortArrowGap(nItem, nCount, this, 0) +
                   pPM->GetHeaderCtrlSortArrowWidth(nItem, nCount, this, 0);
    char szText[1025] = {};
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT;
    hdi.pszText = szText;
    // One less than the zeroed buffer, so the text stays terminated even when it fills the space
    // given.
    hdi.cchTextMax = 1024;
    GetItem(nItem, &hdi);
    if (szText[0] != '\0')
    {
        CClientDC dc(this);
        CRect rcText;
        MeasureTextRect(rcText, &dc, static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle()), szText, DT_SINGLELINE);
        size.cx += rcText.Width() + 2;
        size.cy = std::max(size.cy, static_cast<LONG>(rcText.Height()));
    }
    RECT rcPadding = {0, 0, 0, 0};
    pPM->GetHeaderCtrlItemPadding(rcPadding, nItem, nCount, this, 0);
    size.cx += rcPadding.left + rcPadding.right;
    size.cy += rcPadding.top + rcPadding.bottom;
    return size;
}

void CExtHeaderCtrl::PaintBackground(CDC& dc, const RECT& rc)
{
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->PaintHeaderCtrlBackground(dc, rc, this, 0);
}

void CExtHeaderCtrl::PaintItem(CDC& dc, const HDITEMA& hdi, int nItem, const RECT& rcItemEntire, bool bDragImage)
{
    CExtPaintManager* pPM = GetPaintManager();
    SyncRecords();
    if (pPM == nullptr || nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        return;
    RECT rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon;
    bool bSorted = false, bAscending = true;
    CalcItemLayout(nItem, rcItemEntire, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted,
                   bAscending);
    bool bHover = false, bPressed = false, bButtonHot = false;
    // A drag image shows the item at rest, and during resizing no item is highlighted, since the
    // pointer then acts on a divider and not on an item.
    if (!bDragImage && !IsResizing())
    {
        // While an item is pressed, the others don't light up as the pointer passes over them; the
        // pressed one shows as hovered only while the pointer is on it.
        bHover = nItem == m_nHoverItem && (nItem == m_nPressedItem || m_nPressedItem < 0);
        bPressed = nItem == m_nPressedItem;
        // During a press this is what the press found, otherwise what the hover found. It isn't
        // tied to nItem, so the same value goes out for each item and means something only
        // together with bHover or bPressed.
        bButtonHot = m_nPressedItem >= 0 ? m_bOnButton : m_bHoverOnButton;
    }
    const EXTENDED_ITEM_DATA& rec = m_arrRecords[static_cast<size_t>(nItem)];
    pPM->PaintHeaderCtrlItem(dc, rcItemEntire, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted,
                             bAscending, nItem, static_cast<int>(m_arrRecords.size()), rec.icon, rec.buttonIcon, bHover,
                             bPressed, bButtonHot, (hdi.mask & HDI_TEXT) != 0 ? hdi.pszText : nullptr, this, 0);
}

void CExtHeaderCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    PaintInto(dcPaint);
}

void CExtHeaderCtrl::PaintInto(CDC& dcTarget)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Draws the background and all items into a memory DC, which goes with WM_ERASEBKGND doing
    // nothing: the window is never seen erased with its items still to come.
    CExtMemoryDC dc(&dcTarget, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    PaintBackground(dc, rcClient);
    const int nCount = GetItemCount();
    for (int nItem = 0; nItem < nCount; ++nItem)
    {
        CRect rcItem;
        if (!GetItemRect(nItem, &rcItem) || !dc.RectVisible(&rcItem))
            continue;
        char szText[1024] = {};
        HDITEMA hdi = {};
        hdi.mask = kHeaderItemPaintMask;
        hdi.pszText = szText;
        hdi.cchTextMax = 1023;
        if (!GetItem(nItem, &hdi))
            continue;
        PaintItem(dc, hdi, nItem, rcItem, false);
    }
}

bool CExtHeaderCtrl::OnPaintExpandedItem(CDC& dc, const RECT& rc)
{
    // Draws the pressed item into a foreign DC on request of the registered paint message. It
    // depends on m_nPressedItem still being set, so the press state must not be reset while such a
    // picture is wanted.
    if (m_nPressedItem < 0)
        return false;
    PaintBackground(dc, rc);
    char szText[1025] = {};
    HDITEMA hdi = {};
    hdi.mask = kHeaderItemPaintMask;
    hdi.pszText = szText;
    hdi.cchTextMax = 1024;
    GetItem(m_nPressedItem, &hdi);
    PaintItem(dc, hdi, m_nPressedItem, rc, true);
    return true;
}

// ---- notifications, tips, cursors ---------------------------------------------------------------------------

LRESULT CExtHeaderCtrl::SendHeaderNotify(UINT nCode, int nItem, int nButton, HDITEMA* pItem)
{
    const HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr)
        return 0;
    HDITEMA hdiZero = {};
    NMHEADERA nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    nm.hdr.code = nCode;
    nm.iItem = nItem;
    nm.iButton = nButton;
    // The parent can read pitem without a null test, as an empty item stands in when the caller
    // gave none. The structures live on this stack, which suffices because SendMessage returns
    // only after the parent has handled them.
    nm.pitem = pItem != nullptr ? pItem : &hdiZero;
    return ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CExtHeaderCtrl::OnItemClick(int nItem, int nMouseButton)
{
    return SendHeaderNotify(HDN_ITEMCLICKA, nItem, nMouseButton);
}

void CExtHeaderCtrl::OnItemButtonClick(int nItem)
{
    const HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    // Button clicks go out as a registered message and not as WM_NOTIFY: wParam carries the item
    // and lParam this object, so the pointer has meaning only within the process.
    if (hParent != nullptr)
        ::SendMessageA(hParent, g_nMsgHeaderButtonClick, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(this));
}

void CExtHeaderCtrl::OnItemDblClick(int nItem)
{
    SendHeaderNotify(HDN_ITEMDBLCLICKA, nItem, 0);
}

void CExtHeaderCtrl::NotifyListTrack(NMHEADERA* pNMHeader)
{
    // FromHandlePermanent finds only a parent that already has its own MFC object and makes no
    // temporary one. For a parent that isn't a CExtListCtrl the cast gives null and the track step
    // is not reported.
    CWnd* pParent = m_hWnd != nullptr ? CWnd::FromHandlePermanent(::GetParent(m_hWnd)) : nullptr;
    if (CExtListCtrl* pList = DYNAMIC_DOWNCAST(CExtListCtrl, pParent))
        pList->OnHeaderTrack(this, pNMHeader);
}

CExtPopupMenuTipWnd* CExtHeaderCtrl::GetTipWnd()
{
    if (tipStyle == 0)
        return nullptr;
    return CExtPopupMenuSite::GetSite().GetTipWnd();
}

void CExtHeaderCtrl::ShowItemTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText)
{
    if (pTipWnd == nullptr)
        return;
    // An item without text hides the tip instead of leaving it, so the text of the column left
    // behind doesn't stay up over the new one.
    if (!tipsEnabled || lpszText == nullptr || lpszText[0] == '\0')
    {
        pTipWnd->Hide();
        return;
    }
    pTipWnd->SetText(lpszText);
    pTipWnd->SetTipStyle(tipStyle);
    pTipWnd->ShowAtRect(this, rcScreen, false);
}

void CExtHeaderCtrl::HideTip()
{
    if (tipStyle == 0)
        return;
    CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().FindTipWnd();
    if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd()))
        pTip->Hide();
}

bool CExtHeaderCtrl::IsInActiveFamily() const
{
    return CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true);
}

bool CExtHeaderCtrl::IsWindowUnderPoint(POINT ptScreen) const
{
    // Fails when another window covers the point, which matters because with the mouse captured
    // this header also receives moves made over other windows.
    return m_hWnd != nullptr && ::WindowFromPoint(ptScreen) == m_hWnd;
}

bool CExtHeaderCtrl::UpdateCursor(POINT ptScreen)
{
    // The pair of -32767 asks for the pointer's present position.
    if (ptScreen.x == -32767 && ptScreen.y == -32767)
        ::GetCursorPos(&ptScreen);
    if (!IsWindowUnderPoint(ptScreen))
        return false;
    HCURSOR hCursor = m_hCursorNormal;
    // A resize keeps its cursor without a hit test, as the pointer may run ahead of the divider
    // once the column has reached its width limit.
    if (IsResizing())
        hCursor = m_hCursorDivider;
    else if (IsInActiveFamily())
    {
        CPoint ptClient(ptScreen);
        ScreenToClient(&ptClient);
        bool bOnButton = false, bOnDivider = false;
        const int nItem = HitTestEx(ptClient, &bOnButton, &bOnDivider, true);
        // Hidden columns get the opening cursor. The hit test prefers them just as the press does,
        // so the shape shown matches the column a press would take.
        if (nItem >= 0 && bOnDivider && ItemIndexToVisualOrder(nItem) >= 0)
            hCursor = GetItemWidth(nItem) == 0 ? m_hCursorDividerOpen : m_hCursorDivider;
    }
    ::SetCursor(hCursor);
    return true;
}

void CExtHeaderCtrl::InvalidateParentIfVisible()
{
    const HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent != nullptr && ::IsWindowVisible(hParent))
        ::InvalidateRect(hParent, nullptr, TRUE);
}

bool CExtHeaderCtrl::CanDragItem(int nItem)
{
    if (m_hWnd == nullptr)
        return false;
    const HWND hParent = ::GetParent(m_hWnd);
    char szClass[64] = {};
    bool bAllowed = false;
    // In a list view the user's setting for column dragging is the list's extended style, so that
    // is asked first; under another parent the header's own style decides.
    if (hParent != nullptr && ::GetClassNameA(hParent, szClass, sizeof szClass) > 0 &&
        ::lstrcmpiA(szClass, WC_LISTVIEWA) == 0)
        bAllowed = (::SendMessageA(hParent, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_HEADERDRAGDROP) != 0;
    else
        bAllowed = (GetStyle() & HDS_DRAGDROP) != 0;
    if (!bAllowed)
        return false;
    // An index of -1 asks whether dragging is allowed at all, without regard to the lock of a
    // single column.
    if (nItem == -1)
        return true;
    SyncRecords();
    if (nItem < 0 || static_cast<size_t>(nItem) >= m_arrRecords.size())
        return false;
    return !m_arrRecords[static_cast<size_t>(nItem)].dragLocked;
}

CSize CExtHeaderCtrl::GetDragThreshold() const
{
    return CSize(3, 3);
}

// ---- mouse ----------------------------------------------------------------------------------------------------

void CExtHeaderCtrl::ResetMouseState()
{
    m_ptPress.SetPoint(-32767, -32767);
    m_nHoverItem = m_nHoverPos = -1;
    m_nPressedItem = m_nPressedPos = -1;
    m_nWidthAtPress = -32767;
    m_bOnButton = m_bOnDivider = false;
    m_bHoverOnButton = m_bHoverOnDivider = false;
}

void CExtHeaderCtrl::EndTracking()
{
    // ReleaseCapture below sends WM_CAPTURECHANGED to this window at once, and WindowProc calls
    // EndTracking for it. The guard makes that inner call return, so the end notifications aren't
    // sent twice.
    if (m_bEndTrackingGuard)
        return;
    m_bEndTrackingGuard = true;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        if (IsResizing())
        {
            // The notifications go out before ResetMouseState, which would wipe the item and the
            // resizing state they rest on. The index is copied because the parent's handlers run
            // inside these calls.
            const int nItem = m_nPressedItem;
            SendHeaderNotify(HDN_ENDTRACKA, nItem, 0);
            SendHeaderNotify(HDN_ITEMCHANGEDA, nItem, 0);
            InvalidateParentIfVisible();
        }
        if (m_nHoverItem >= 0 || m_nPressedItem >= 0)
            Invalidate();
    }
    ResetMouseState();
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bEndTrackingGuard = false;
}

void CExtHeaderCtrl::OnLButtonDown(CPoint point)
{
    m_ptPress.SetPoint(-32767, -32767);
    m_nWidthAtPress = -32767;
    const HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
    const HWND hForeground = ::GetForegroundWindow();
    if (hTop != nullptr && hForeground != hTop && !::IsChild(hTop, hForeground))
        ::SetForegroundWindow(hTop);
    UpdateCursor();
    bool bOnButton = false, bOnDivider = false;
    const int nItem = HitTestEx(point, &bOnButton, &bOnDivider, true);
    if (nItem < 0)
        return;
    m_nPressedItem = nItem;
    m_nPressedPos = ItemIndexToVisualOrder(nItem);
    m_bOnButton = bOnButton;
    m_bOnDivider = bOnDivider;
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    // Kept in screen coordinates, together with the width at the press, so each later move is
    // measured from the start of the drag and not from the previous move.
    m_ptPress = ptScreen;
    m_nWidthAtPress = GetItemWidth(nItem);
    Invalidate();
    UpdateWindow();
    // With the capture, the moves and the release still arrive here when the pointer leaves the
    // narrow header strip.
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    HideTip();
    if (m_bOnDivider)
        SendHeaderNotify(HDN_BEGINTRACKA, nItem, 0);
}

void CExtHeaderCtrl::OnMouseMove(CPoint point)
{
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    if (m_nPressedItem >= 0)
    {
        HideTip();
        if (m_bOnDivider)
        {
            const int nItem = m_nPressedItem;
            // Computed from the press each time, so clamped steps don't add up. A press at x = 500
            // on a column 100 wide gives 130 at 530; after a run past the limit and back, the
            // divider is under the pointer again.
            const int nNewWidth = m_nWidthAtPress + (ptScreen.x - m_ptPress.x);
            SetItemWidth(nItem, nNewWidth, true);
            UpdateCursor();
            // Asked again because SetItemWidth and the cursor update send messages, and a handler
            // may have ended the tracking in between.
            if (IsResizing())
            {
                HDITEMA hdi = {};
                hdi.mask = HDI_WIDTH;
                hdi.cxy = nNewWidth;
                NMHEADERA nm = {};
                nm.hdr.hwndFrom = m_hWnd;
                nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
                nm.hdr.code = HDN_TRACKA;
                nm.iItem = nItem;
                nm.iButton = 0;
                nm.pitem = &hdi;
                NotifyListTrack(&nm);
                SendHeaderNotify(HDN_ITEMCHANGEDA, nItem, 0);
                const HWND hParent = ::GetParent(m_hWnd);
                // Paints the parent and its children within this move, so the contents follow the
                // divider instead of lagging until the queue is empty.
                if (hParent != nullptr && ::IsWindowVisible(hParent))
                    ::RedrawWindow(hParent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
            return;
        }
        if (!m_bOnButton && CanDragItem(m_nPressedItem))
        {
            const CSize szThreshold = GetDragThreshold();
            // Either axis is enough. With a press at (500, 300) and a threshold of 3, the point
            // (502, 302) is still a click, while (503, 300) starts the drag. A press on the button
            // never gets here.
            if (std::abs(ptScreen.x - m_ptPress.x) >= szThreshold.cx ||
                std::abs(ptScreen.y - m_ptPress.y) >= szThreshold.cy)
            {
                DoDragItem(m_nPressedItem, m_ptPress, true);
                return;
            }
        }
    }
    int nHover = -1;
    bool bOnButton = false, bOnDivider = false;
    if (IsInActiveFamily() && IsWindowUnderPoint(ptScreen))
        nHover = HitTestEx(point, &bOnButton, &bOnDivider, true);
    const bool bLeftDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    // Nothing has changed, so there is no repaint and no new tip. With the left button down, a
    // change of the divider bit alone doesn't count as a change.
    if (nHover == m_nHoverItem && bOnButton == m_bHoverOnButton && (bOnDivider == m_bHoverOnDivider || bLeftDown))
        return;
    // The hover keeps its own bits: a pressed item's button and divider
    // state stays what the press found.
    m_nHoverItem = nHover;
    m_nHoverPos = nHover >= 0 ? ItemIndexToVisualOrder(nHover) : -1;
    m_bHoverOnButton = bOnButton;
    m_bHoverOnDivider = bOnDivider;
    if (nHover >= 0 && bOnDivider)
        SendHeaderNotify(HDN_BEGINTRACKA, nHover, 0);
    if (m_nPressedItem < 0)
    {
        if (nHover >= 0)
        {
            // Captured for a mere hover too: otherwise no move would arrive once the pointer is
            // outside, and the item would stay highlighted. The branch below gives the capture
            // back on the first move that finds no item.
            if (::GetCapture() != m_hWnd)
                ::SetCapture(m_hWnd);
            CExtPopupMenuTipWnd* pTip = nullptr;
            if (tipStyle != 0 && !CExtPopupMenuWnd::IsAnyMenuTracking())
                pTip = GetTipWnd();
            if (pTip != nullptr)
            {
                CRect rcItem;
                GetItemRect(nHover, &rcItem);
                RECT rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon;
                bool bSorted = false, bAscending = true;
                CalcItemLayout(nHover, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon, bSorted,
                               bAscending);
                const RECT& rcFrom = bOnButton ? rcButton : rcContent;
                // The tip is anchored to the width of the button or the content but to the full
                // height of the item, so it doesn't move up or down with the padding.
                CRect rcTip(rcFrom.left, rcItem.top, rcFrom.right, rcItem.bottom);
                ClientToScreen(&rcTip);
                const EXTENDED_ITEM_DATA& rec = GetItemExtendedData(nHover);
                ShowItemTip(pTip, rcTip, bOnButton ? rec.buttonTipText : rec.tipText);
            }
        }
        else if (::GetCapture() == m_hWnd)
        {
            ::ReleaseCapture();
            HideTip();
        }
    }
    // The notifications and tip calls above run other code that may destroy the window, so the
    // handle is tested before it is used again.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        Invalidate();
        UpdateCursor();
    }
}

void CExtHeaderCtrl::OnLButtonUp(CPoint point)
{
    // The second press of a double click arrives as WM_LBUTTONDBLCLK and records no pressed item,
    // so the release that follows it ends here and gives no further click.
    if (m_nPressedItem < 0)
        return;
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    int nItem = -1;
    // Tested with the same preference as the press, so the two indexes can be compared. A release
    // over another window leaves -1 and counts as no click.
    if (IsWindowUnderPoint(ptScreen))
        nItem = HitTestEx(point, nullptr, nullptr, true);
    const int nPressed = m_nPressedItem;
    const bool bOnButton = m_bOnButton;
    if (nItem == nPressed && !m_bOnDivider)
    {
        // Tracking ends before the parent hears of the click, so a handler that opens a menu or
        // changes the columns finds no capture and no press left. That is why the item and the
        // button bit were copied first: EndTracking resets them.
        EndTracking();
        if (bOnButton)
            OnItemButtonClick(nPressed);
        else
            OnItemClick(nPressed, 0);
        return;
    }
    EndTracking();
}

void CExtHeaderCtrl::OnLButtonDblClk(CPoint point)
{
    bool bOnButton = false, bOnDivider = false;
    const int nItem = HitTestEx(point, &bOnButton, &bOnDivider, false);
    if (nItem >= 0 && bOnDivider)
        OnItemDblClick(nItem);
}

void CExtHeaderCtrl::OnOtherButtonDown(CPoint point, int nMouseButton)
{
    // The right and middle buttons report a click on the press itself; WindowProc swallows their
    // releases. A left press or resize under way is ended first, with its notifications.
    const int nItem = HitTestEx(point, nullptr, nullptr, false);
    if (nItem < 0)
        return;
    EndTracking();
    OnItemClick(nItem, nMouseButton);
}

// ---- window procedure ---------------------------------------------------------------------------------------

LRESULT CExtHeaderCtrl::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}

void CExtHeaderCtrl::PreSubclassWindow()
{
    CHeaderCtrl::PreSubclassWindow();
    // Records left from an earlier window don't belong to the items of this one. The next
    // SyncRecords fills the array with default records to the new item count.
    m_arrRecords.clear();
    ResetMouseState();
}

void CExtHeaderCtrl::PostNcDestroy()
{
    m_arrRecords.clear();
    m_bDragging = false;
    ResetMouseState();
    CHeaderCtrl::PostNcDestroy();
}

LRESULT CExtHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: with the mouse captured, a point 5 pixels left of the
    // window comes as 0xFFFB and must read as -5, not 65531. For messages other than those of the
    // mouse the value is meaningless and goes unused.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    try
    {
        switch (message)
        {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            // Claims the erasing as done, since PaintInto draws the background itself.
            return TRUE;
        case WM_PRINTCLIENT:
            // Printed as painted (a window printed into a picture).
            if (wParam != 0)
                PaintInto(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        case WM_WINDOWPOSCHANGING:
        {
            const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
            Invalidate();
            return lResult;
        }
        case WM_SETCURSOR:
            return UpdateCursor() ? TRUE : FALSE;
        case WM_MOUSEMOVE:
            OnMouseMove(point);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(point);
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(point);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(point);
            return 0;
        case WM_RBUTTONDOWN:
            OnOtherButtonDown(point, 1);
            return 0;
        case WM_MBUTTONDOWN:
            OnOtherButtonDown(point, 2);
            return 0;
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return 0;
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
            // Also reached when another window takes the capture, so an interrupted resize still
            // sends its end notifications and leaves no item pressed.
            EndTracking();
            return DefaultWindowProc(message, wParam, lParam);
        case HDM_INSERTITEMA:
        case HDM_INSERTITEMW:
        {
            // The platform list view inserts its columns in the wide form.
            SyncRecords();
            // Item indexes are about to shift, so a press or hover that holds one is ended before
            // the control changes. The same holds for deletion.
            EndTracking();
            const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
            if (lResult >= 0)
            {
                // The control returns the index it really used, which may differ from the one
                // asked for. A column inserted at 1 among three turns the records r0, r1, r2 into
                // r0, new, r1, r2; growing the array at the end would have given the new column
                // the record of r1.
                const size_t nAt = std::min(static_cast<size_t>(lResult), m_arrRecords.size());
                m_arrRecords.insert(m_arrRecords.begin() + static_cast<std::ptrdiff_t>(nAt), EXTENDED_ITEM_DATA());
            }
            return lResult;
        }
        case HDM_DELETEITEM:
        {
            SyncRecords();
            EndTracking();
            const LRESULT lResult = DefaultWindowProc(message, wParam, lParam);
            const int nItem = static_cast<int>(wParam);
            // The record goes only when the control confirms the deletion, otherwise the later
            // columns would take over the records of their neighbours.
            if (lResult != 0 && nItem >= 0 && static_cast<size_t>(nItem) < m_arrRecords.size())
                m_arrRecords.erase(m_arrRecords.begin() + nItem);
            return lResult;
        }
        case HDM_HITTEST:
            return OnHitTest(reinterpret_cast<HDHITTESTINFO*>(lParam));
        default:
            break;
        }
        if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent))
        {
            const auto* pData = reinterpret_cast<const CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
            if (pData == nullptr || pData->m_pDC == nullptr)
                return 0;
            return OnPaintExpandedItem(*pData->m_pDC, pData->m_rcItem) ? 1 : 0;
        }
        return DefaultWindowProc(message, wParam, lParam);
    }
    catch (CException* e)
    {
        // Exceptions stop here, such as the one GetItemExtendedData raises, so they don't travel
        // through the system code that called the window procedure. The message then answers 0,
        // and an MFC exception has to be freed with Delete.
        e->Delete();
    }
    catch (const std::exception&)
    {}
    return 0;
}
