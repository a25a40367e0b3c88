// CExtToolBoxWnd: measuring, the tree-mode and tool-box-mode layouts, item
// rectangles and hit testing.
#include "toolkit/ribbon/toolbox_wnd.h"

#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>

using TBItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

namespace {

// These floors apply before ItemMeasure adds its closing two pixels, so a measured caption is at
// least 17 pixels high and an item at least 18.
constexpr int kMinCaptionHeight = 15;
constexpr int kMinItemHeight = 16;
constexpr int kDefaultIconSize = 16;
// An items area narrower or lower than this is emptied by RecalcToolBoxLayout; it then gets no
// clip region, and neither painting nor hit testing enters it.
constexpr int kMinAreaExtent = 4;

// The tallest item of the row that pItem belongs to (for a list item, the
// item itself).
int ToolBoxRowHeight(TBItem* pItem)
{
    if (!pItem->IsIconItem())
        return pItem->m_size.cy;
    int nHeight = 0;
    // The walk starts at the first item of the row, because the tallest one may stand before
    // pItem.
    for (TBItem* p = pItem->ItemGetNext(CExtToolBoxWnd::REL_ROW_FIRST, 0, false); p != nullptr; p = p->m_pNext)
    {
        if (p->IsVisible())
            nHeight = std::max(nHeight, static_cast<int>(p->m_size.cy));
        // FlowGroupChildren sets this flag only where a row wraps, so the last row of a group
        // carries none and the walk ends at the null pointer instead.
        if ((p->m_dwState & CExtToolBoxWnd::ITEM_ROW_END) != 0)
            break;
    }
    return nHeight;
}

} // namespace

// Captions and items have separate bold style bits; a null pItem counts as an item. The font
// belongs to the paint manager, so the caller must not delete it, and the result is null while
// there is no paint manager.
CFont* CExtToolBoxWnd::ItemFont(TOOLBOX_ITEM_DATA* pItem)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return nullptr;
    const bool bCaption = pItem != nullptr && pItem->IsGroup();
    const bool bBold = (m_dwToolBoxWndStyle & (bCaption ? TBWS_BOLD_CAPTIONS : TBWS_BOLD_ITEMS)) != 0;
    return bBold ? &pPM->m_FontBold : &pPM->m_FontNormal;
}

// Gives the room that ItemPaint later divides up, so paddings changed here must be changed there
// too. With no scaling, a list item with a 16x16 icon and 40x13 text is 16 + 6 + 2 + 40 + 3 = 67
// wide and 16 + 2 = 18 high.
CSize CExtToolBoxWnd::ItemMeasure(TOOLBOX_ITEM_DATA* pItem, CDC& dc)
{
    if (pItem == nullptr || pItem->IsRoot())
        return CSize(0, 0);
    const bool bCaption = pItem->IsGroup();
    // A hidden caption has no size of its own, but RecalcToolBoxLayout still steps one pixel for
    // it.
    if (bCaption && (m_dwToolBoxWndStyle & TBWS_HIDE_CAPTIONS) != 0)
        return CSize(0, 0);
    CExtPaintManager* pPM = GetPaintManager();
    CExtCmdIcon* pIcon = pItem->IconGet();
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    // An item without an icon takes the default size into its height only, never its width, which
    // keeps it as high as neighbours that have icons of that size.
    CSize sizeIcon = bIcon ? pIcon->GetSize() : CSize(kDefaultIconSize, kDefaultIconSize);
    if (pPM != nullptr)
        sizeIcon = CSize(pPM->UiScale(sizeIcon.cx, 0), pPM->UiScale(sizeIcon.cy, 1));
    CSize size(0, 0);
    if (pItem->IsIconItem())
    {
        // The margins on both sides, and a two-pixel band above and below
        // the icon like the list rows' frame.
        const CSize sizeMargins = GetIconItemMargins();
        // With a 16x16 icon and margins of 2 this gives 16 + 6 + 4 = 26 wide and 16 + 2 + 4 = 22
        // high, and the closing step makes the height 24.
        size.cx = (bIcon ? sizeIcon.cx : 0) + 6 + 2 * sizeMargins.cx;
        size.cy = std::max(static_cast<int>(sizeIcon.cy), kMinItemHeight) + 2 + 2 * sizeMargins.cy;
    }
    else
    {
        const CString sText = pItem->TextGet();
        CSize sizeText(0, 0);
        if (!sText.IsEmpty())
        {
            CFont* pFont = pItem->GetFont();
            // The caller uses one DC for the whole layout pass, so the old font is put back after
            // measuring; a font without a handle is not selected at all.
            CFont* pOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
            CRect rcText(0, 0, 0, 0);
            // DT_CALCRECT draws nothing and only grows the rectangle to the text. DT_NOPREFIX
            // counts an ampersand as a plain character, as ItemPaint draws it.
            dc.DrawText(sText, &rcText, DT_SINGLELINE | DT_CALCRECT | DT_LEFT | DT_TOP | DT_NOPREFIX);
            if (pOldFont != nullptr)
                dc.SelectObject(pOldFont);
            sizeText = rcText.Size();
        }
        size.cx = (bIcon ? sizeIcon.cx : 0) + 6 + 2 + sizeText.cx;
        if (bIcon && !sText.IsEmpty())
            size.cx += 3;
        size.cy = std::max({static_cast<int>(sizeText.cy), static_cast<int>(sizeIcon.cy),
                            bCaption ? kMinCaptionHeight : kMinItemHeight});
        if (bCaption && (m_dwToolBoxWndStyle & TBWS_CAPTION_GLYPH) != 0)
        {
            // The expand glyph sits in a square cell at the left of the caption, so the width
            // grows by the caption's height, which must be at least 16.
            size.cy = std::max(static_cast<int>(size.cy), 16);
            size.cx += size.cy;
        }
        // Painting insets such rows by two pixels on each side; these four pixels make up for it.
        if ((m_dwToolBoxWndStyle & (TBWS_PUSH_BUTTON_ITEMS | TBWS_FLAT_CAPTIONS)) != 0)
            size.cx += 4;
    }
    // One pixel above and one below for the frame, for icon items as well as for text rows.
    size.cy += 2;
    return size;
}

// Places the visible children one below another (list) or in wrapping rows, and returns the height
// used, including a one-pixel gap after each row. With nWidth 100 and three 40x24 icon items, the
// first two stand at x 0 and 40; the third would reach 120, so it wraps to x 0, y 25, and the
// result is 50.
int CExtToolBoxWnd::FlowGroupChildren(TOOLBOX_ITEM_DATA* pGroup, CDC& dc, int nWidth, int nTopOffset)
{
    const bool bList = (pGroup->m_dwState & ITEM_LIST) != 0;
    int y = nTopOffset;
    int x = 0;
    int nRowHeight = 0;
    bool bRowOpen = false;
    TOOLBOX_ITEM_DATA* pPrevVisible = nullptr;
    for (TOOLBOX_ITEM_DATA* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
    {
        // This is reset for invisible children too: ToolBoxRowHeight tests ITEM_ROW_END on them as
        // well, and an old flag would cut its row short.
        p->m_nLeft = 0;
        p->m_nTop = 0;
        p->m_dwState &= ~ITEM_ROW_END;
        if (!p->IsVisible())
            continue;
        // A child that is visible but not displayed is not measured and counts as empty, though in
        // a list it still moves y on by the one-pixel gap.
        const CSize size = p->IsDisplayed() ? p->Measure(dc) : CSize(0, 0);
        if (bList)
        {
            p->m_nTop = y;
            y += size.cy + 1;
            continue;
        }
        // A row always holds at least one item.
        if (bRowOpen && x + size.cx > nWidth)
        {
            // The wrap is only known once the next item fails to fit, so the end mark goes back to
            // the last visible item of the row being closed.
            if (pPrevVisible != nullptr)
                pPrevVisible->m_dwState |= ITEM_ROW_END;
            y += nRowHeight + 1;
            x = 0;
            nRowHeight = 0;
        }
        p->m_nLeft = x;
        p->m_nTop = y;
        x += size.cx;
        nRowHeight = std::max(nRowHeight, static_cast<int>(size.cy));
        // Stays set from the first placed item on, since after a wrap the same item opens the new
        // row at once. An item wider than nWidth therefore gets a row to itself instead of
        // wrapping forever.
        bRowOpen = true;
        pPrevVisible = p;
    }
    // The last row has not been counted yet, as the loop adds a row's height only when it wraps.
    if (!bList && bRowOpen)
        y += nRowHeight + 1;
    return y - nTopOffset;
}

// Must run before each layout pass: the passes add to these heights, and the tool-box pass takes a
// group as active only while the pointer is null. The regions are deleted because a CRgn has to be
// empty before a new one is created in it. The scroll positions are left alone, so they survive a
// new layout.
void CExtToolBoxWnd::ResetLayoutState()
{
    m_nTopCaptionsHeight = m_nBottomCaptionsHeight = m_nContentHeight = 0;
    m_nActiveContentHeight = m_nPrevContentHeight = m_nWidestItem = 0;
    m_pItemActiveGroup = nullptr;
    m_pItemPrevActiveGroup = nullptr;
    m_rcButtonUp.SetRectEmpty();
    m_rcButtonDown.SetRectEmpty();
    m_rcPrevButtonUp.SetRectEmpty();
    m_rcPrevButtonDown.SetRectEmpty();
    m_rcItemsArea.SetRectEmpty();
    m_rcPrevItemsArea.SetRectEmpty();
    m_rgnItemsArea.DeleteObject();
    m_rgnPrevItemsArea.DeleteObject();
}

bool CExtToolBoxWnd::IsVertBarVisible() const
{
    // A derived window may scroll with a bar of its own (GetScrollBarCtrl).
    const CScrollBar* pBar = GetScrollBarCtrl(SB_VERT);
    // The style bit is tested, not IsWindowVisible, so the answer does not depend on whether the
    // parent window is shown.
    return pBar != nullptr && pBar->GetSafeHwnd() != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0;
}

int CExtToolBoxWnd::GetVertBarWidth() const
{
    const auto* pBar = dynamic_cast<const CExtScrollBar*>(GetScrollBarCtrl(SB_VERT));
    // The system width serves when there is no bar, when it is of another class, or when it
    // reports no width.
    return pBar != nullptr && pBar->GetVertBarWidth() > 0 ? pBar->GetVertBarWidth() : ::GetSystemMetrics(SM_CXVSCROLL);
}

void CExtToolBoxWnd::ShowVertBar(bool bShow)
{
    CScrollBar* pBar = GetScrollBarCtrl(SB_VERT);
    // Returning when the state already matches spares the window a needless recalculation of its
    // client area.
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || IsVertBarVisible() == bShow)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    CRect rc;
    // The rectangle is thrown away; the call is made for the recalculation it performs now that
    // the bar has appeared or gone.
    CalcClientRectNoBars(rc, true);
}

// nScrollBarPass is 0 for an ordinary request, 1 when the layout runs again with the bar shown,
// and -1 when it runs again with the bar hidden. Only pass 0 looks at TBF_LAYOUT_NEEDED; the
// repeats must run although the flag is already cleared.
void CExtToolBoxWnd::RecalcLayout(bool bKeepSelectionVisible, int nScrollBarPass)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (nScrollBarPass == 0)
    {
        if ((m_nInternalFlags & TBF_LAYOUT_NEEDED) == 0)
            return;
        // Cleared before the work starts, so an ordinary request that arrives during the layout
        // returns at once unless something has set the flag again.
        m_nInternalFlags &= ~TBF_LAYOUT_NEEDED;
    }
    ResetLayoutState();
    if ((m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0)
        RecalcTreeLayout(bKeepSelectionVisible, nScrollBarPass);
    else
        RecalcToolBoxLayout(bKeepSelectionVisible);
}

// Stacks captions and the children of expanded groups in client coordinates with the scroll offset
// already in m_nTop. If the bar has to appear, disappear or move, the pass is dropped and the
// layout done again, since the width or the offset it used no longer holds.
void CExtToolBoxWnd::RecalcTreeLayout(bool bKeepSelectionVisible, int nScrollBarPass)
{
    const bool bAutoBar = (m_dwToolBoxWndStyle & TBWS_AUTO_VSCROLL) != 0;
    if (!bAutoBar && IsVertBarVisible())
        ShowVertBar(false);
    CRect rcClient;
    GetClientRect(&rcClient);
    int nWidth = rcClient.Width();
    // The width follows the state the bar is meant to have, even if the window does not report it
    // yet. With a client width of 200 and a 17-pixel bar, pass 1 lays out at 183 and pass -1 at
    // 200 in either case.
    const bool bBarVisible = IsVertBarVisible();
    if (bBarVisible && nScrollBarPass >= 0)
        nWidth -= GetVertBarWidth();
    else if (!bBarVisible && nScrollBarPass > 0)
        nWidth -= GetVertBarWidth();
    const int nOffset = bAutoBar && bBarVisible ? -GetScrollBarPos(SB_VERT, false) : 0;
    // Remembered so that OffsetLayoutToScrollPos can later move the items by the difference alone.
    m_nLayoutOffset = nOffset;
    CClientDC dc(this);
    TOOLBOX_ITEM_DATA* pKeepVisible = nullptr;
    for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        pGroup->m_dwState &= ~(ITEM_HAS_UP_BUTTON | ITEM_HAS_DOWN_BUTTON);
        pGroup->m_nLeft = pGroup->m_nTop = 0;
        if ((pGroup->m_dwState & ITEM_ACTIVE_GROUP) != 0)
            m_pItemActiveGroup = pGroup;
        if (pGroup->IsDisplayed())
        {
            const CSize size = pGroup->Measure(dc);
            pGroup->m_nTop = m_nContentHeight + nOffset;
            m_nContentHeight += size.cy + 1;
            m_nWidestItem = std::max(m_nWidestItem, static_cast<int>(size.cx));
        }
        else
            pGroup->m_size = CSize(0, 0);
        // A caption that is not displayed takes no height, yet the children of its group are still
        // laid out if the group is expanded.
        if ((pGroup->m_dwState & ITEM_EXPANDED) == 0)
            continue;
        m_nContentHeight += FlowGroupChildren(pGroup, dc, nWidth, m_nContentHeight + nOffset);
        m_nContentHeight += 1;
        // Reached for expanded groups only, so a selection inside a collapsed active group causes
        // no scrolling.
        if (bKeepSelectionVisible && pGroup == m_pItemActiveGroup)
            pKeepVisible = pGroup->GetSelectedChild();
    }
    if (bAutoBar)
    {
        const bool bNeeded = m_nContentHeight > rcClient.Height();
        // Only pass 0 may switch the bar. Showing it narrows the rows and can change how they
        // wrap, so without this limit two layouts could keep switching it on and off.
        if (bNeeded != bBarVisible && nScrollBarPass == 0)
        {
            if (!bNeeded)
            {
                m_nContentHeight = 0;
                // The content fits, so the position returns to 0 before the bar is hidden and no
                // old offset is left on it.
                SetScrollBarPos(SB_VERT, 0, false);
            }
            CExtScrollWnd::UpdateScrollBars();
            ShowVertBar(bNeeded);
            // The nested call starts from a clean state and finishes the whole job, so nothing
            // from this pass may be used after it.
            RecalcLayout(bKeepSelectionVisible, bNeeded ? 1 : -1);
            return;
        }
    }
    // The bar's range follows the content just laid out. A layout made while
    // the window was hidden (UpdateToolBoxWnd leaves the bars alone then) or
    // after the content height changed would leave it stale otherwise, and
    // the content could not be scrolled to its end.
    if (bAutoBar && IsVertBarVisible() && SyncVertBarToContent())
    {
        // The range shrank under the position: lay out at the new one.
        ResetLayoutState();
        // Pass 1 keeps the bar's width reserved and does not switch the bar again.
        RecalcTreeLayout(bKeepSelectionVisible, 1);
        return;
    }
    if (pKeepVisible != nullptr && IsVertBarVisible())
    {
        // The rectangle includes the current offset, so the overshoot is added straight to the
        // position: at position 50, an item ending at 230 in a client area ending at 200 gives 80,
        // and one starting at -10 gives 40.
        const CRect rcItem = ItemGetRect(pKeepVisible);
        int nPos = GetScrollBarPos(SB_VERT, false);
        if (rcItem.bottom > rcClient.bottom)
            nPos += rcItem.bottom - rcClient.bottom;
        else if (rcItem.top < rcClient.top)
            nPos -= rcClient.top - rcItem.top;
        if (nPos != GetScrollBarPos(SB_VERT, false))
        {
            SetScrollBarPos(SB_VERT, nPos, true);
            ResetLayoutState();
            // The stored tops contain the old offset and must be laid out anew. Passing false
            // keeps this from repeating.
            RecalcTreeLayout(false, 1);
        }
    }
}

// Returns true only when the update moved the position, not when it merely changed the range,
// because only a moved position makes the finished layout wrong.
bool CExtToolBoxWnd::SyncVertBarToContent()
{
    CScrollBar* pBar = GetScrollBarCtrl(SB_VERT);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return false;
    CSize sizeClient, sizeSb;
    bool bInsideClient = true;
    if (!QueryUpdateClientSize(sizeClient, sizeSb, bInsideClient))
        return false;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    const int nTotal = GetTotalSize().cy;
    // The range runs from 0 to the total less one: content of 500 in a client height of 200 needs
    // nMax 499 and page 200, which lets the bar reach 300. If the bar already says so, there is
    // nothing to update.
    if (::GetScrollInfo(pBar->GetSafeHwnd(), SB_CTL, &si) && si.nMin == 0 && si.nMax == nTotal - 1 &&
        si.nPage == static_cast<UINT>(std::max(static_cast<int>(sizeClient.cy), 0)))
        return false;
    const int nPos = GetScrollBarPos(SB_VERT, false);
    UpdateScrollBars();
    return GetScrollBarPos(SB_VERT, false) != nPos;
}

// Moves the stored tops to the current scroll position without measuring anything. It returns
// false when a layout is pending, the mode has no bar of its own or no bar is showing; the tops
// are then unchanged.
bool CExtToolBoxWnd::OffsetLayoutToScrollPos()
{
    const DWORD dwBarModes = TBWS_TREE_MODE | TBWS_AUTO_VSCROLL;
    if ((m_nInternalFlags & TBF_LAYOUT_NEEDED) != 0 || (m_dwToolBoxWndStyle & dwBarModes) != dwBarModes ||
        m_hWnd == nullptr || !IsVertBarVisible())
        return false;
    const int nOffset = -GetScrollBarPos(SB_VERT, false);
    // A layout made at position 40 has offset -40; after scrolling to 100 the offset is -100, so
    // everything moves by -60.
    const int dy = nOffset - m_nLayoutOffset;
    m_nLayoutOffset = nOffset;
    if (dy == 0)
        return true;
    // What RecalcTreeLayout places: a displayed caption and the visible
    // children of an expanded group; the rest keep the places it left them.
    for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        if (pGroup->IsDisplayed())
            pGroup->m_nTop += dy;
        if ((pGroup->m_dwState & ITEM_EXPANDED) == 0)
            continue;
        for (TOOLBOX_ITEM_DATA* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (p->IsVisible())
                p->m_nTop += dy;
    }
    return true;
}

// Stacks the captions and opens the space between them for the active group, shared with the
// previous group during a switch. Children are first placed from 0, then moved under their caption
// once its position is known; the scroll position is not part of m_nTop here.
void CExtToolBoxWnd::RecalcToolBoxLayout(bool bKeepSelectionVisible)
{
    if (IsVertBarVisible())
    {
        ShowVertBar(false);
        // The sums below only add up, so they must be at zero again after whatever hiding the bar
        // has set off.
        ResetLayoutState();
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nWidth = rcClient.Width();
    CClientDC dc(this);
    // 1: the captions.
    for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        pGroup->m_dwState &= ~(ITEM_HAS_UP_BUTTON | ITEM_HAS_DOWN_BUTTON | ITEM_SELECTED);
        pGroup->m_nLeft = pGroup->m_nTop = 0;
        const CSize size = pGroup->Measure(dc);
        // The first group with the flag wins. Captions up to and including it count as top, later
        // ones as bottom; without an active group all are top. Three captions 18 high with the
        // second active give 38 on top and 19 at the bottom.
        if (m_pItemActiveGroup == nullptr && (pGroup->m_dwState & ITEM_ACTIVE_GROUP) != 0)
            m_pItemActiveGroup = pGroup;
        else if (m_pItemPrevActiveGroup == nullptr && (pGroup->m_dwState & ITEM_PREV_ACTIVE_GROUP) != 0)
            m_pItemPrevActiveGroup = pGroup;
        if (m_pItemActiveGroup == nullptr || m_pItemActiveGroup == pGroup)
            m_nTopCaptionsHeight += size.cy + 1;
        else
            m_nBottomCaptionsHeight += size.cy + 1;
        m_nWidestItem = std::max(m_nWidestItem, static_cast<int>(size.cx));
    }
    const bool bSwitching = m_nGroupSwitchPercent >= 0 && m_pItemPrevActiveGroup != nullptr;
    // 2: the contents of the active and the previous group.
    auto markButtons = [](TOOLBOX_ITEM_DATA* pGroup) {
        // The up button sits on the group's own caption and the down button on the next visible
        // one. If none follows, no caption is marked and placeButtons uses the bottom of the
        // window.
        pGroup->m_dwState |= ITEM_HAS_UP_BUTTON;
        for (TOOLBOX_ITEM_DATA* p = pGroup->m_pNext; p != nullptr; p = p->m_pNext)
            if (p->IsVisible())
            {
                p->m_dwState |= ITEM_HAS_DOWN_BUTTON;
                break;
            }
    };
    if (m_pItemActiveGroup != nullptr)
    {
        m_nActiveContentHeight = FlowGroupChildren(m_pItemActiveGroup, dc, nWidth, 0);
        markButtons(m_pItemActiveGroup);
    }
    if (bSwitching)
    {
        m_nPrevContentHeight = FlowGroupChildren(m_pItemPrevActiveGroup, dc, nWidth, 0);
        markButtons(m_pItemPrevActiveGroup);
    }
    // 3: the items height.
    int nMinItemsHeight = 0;
    if (m_pItemActiveGroup != nullptr)
        if (TOOLBOX_ITEM_DATA* pSelected = m_pItemActiveGroup->GetSelectedChild())
            nMinItemsHeight = ToolBoxRowHeight(pSelected) + 2;
    m_nItemsAreaBottom = std::max(rcClient.Height() - m_nBottomCaptionsHeight, nMinItemsHeight + m_nTopCaptionsHeight);
    const int nItemsHeight =
        std::max(rcClient.Height() - m_nBottomCaptionsHeight - m_nTopCaptionsHeight, nMinItemsHeight);
    // 4, 5: the shares of the items height.
    const int nActiveShare = bSwitching ? ::MulDiv(nItemsHeight, m_nGroupSwitchPercent, 100) : nItemsHeight;
    // The previous group gets the remainder, so rounding loses no pixel: 143 at 30 percent gives
    // 43 and 100.
    const int nPrevShare = bSwitching ? nItemsHeight - nActiveShare : 0;
    // 7: the captions in order, each open group's items area under its
    // caption (during a switch the previous group's share lies under its
    // own caption, before or after the active group alike).
    int y = 0;
    for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        pGroup->m_nTop = y;
        y += pGroup->m_size.cy + 1;
        const bool bActive = pGroup == m_pItemActiveGroup;
        const bool bPrev = bSwitching && pGroup == m_pItemPrevActiveGroup;
        if (!bActive && !bPrev)
            continue;
        const int nShare = bActive ? nActiveShare : nPrevShare;
        CRect rcArea(0, y, nWidth, y + nShare);
        for (TOOLBOX_ITEM_DATA* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (p->IsVisible())
                p->m_nTop += y;
        const int nContent = bActive ? m_nActiveContentHeight : m_nPrevContentHeight;
        (bActive ? m_nItemsScrollMax : m_nPrevItemsScrollMax) = std::max(0, nContent - nShare + 2);
        rcArea.bottom -= 2;
        if (rcArea.Height() < kMinAreaExtent || rcArea.Width() < kMinAreaExtent)
            rcArea.SetRectEmpty();
        (bActive ? m_rcItemsArea : m_rcPrevItemsArea) = rcArea;
        y += nShare;
    }
    // 6: both positions within their ranges.
    m_nItemsScrollPos = std::max(0, std::min(m_nItemsScrollPos, m_nItemsScrollMax));
    m_nPrevItemsScrollPos = std::max(0, std::min(m_nPrevItemsScrollPos, m_nPrevItemsScrollMax));
    // 8: the scroll buttons.
    auto placeButtons = [&](TOOLBOX_ITEM_DATA* pGroup, CRect& rcUp, CRect& rcDown) {
        const int nSide = pGroup->m_size.cy;
        // The button is as high as the caption and one pixel wider than that, flush with the right
        // edge: an 18-pixel caption in a client area ending at 150 gives 131 to 150.
        rcUp.SetRect(rcClient.right - nSide - 1, pGroup->m_nTop, rcClient.right, pGroup->m_nTop + nSide);
        TOOLBOX_ITEM_DATA* pNext = pGroup->m_pNext;
        while (pNext != nullptr && !pNext->IsVisible())
            pNext = pNext->m_pNext;
        if (pNext != nullptr)
            rcDown.SetRect(rcClient.right - pNext->m_size.cy - 1, pNext->m_nTop, rcClient.right,
                           pNext->m_nTop + pNext->m_size.cy);
        else
        {
            // With no caption below, the button takes the up button's size and ends one pixel
            // above the bottom of the client area.
            rcDown = rcUp;
            rcDown.OffsetRect(0, rcClient.bottom - 1 - rcUp.bottom);
        }
    };
    if (m_pItemActiveGroup != nullptr)
        placeButtons(m_pItemActiveGroup, m_rcButtonUp, m_rcButtonDown);
    if (bSwitching)
        placeButtons(m_pItemPrevActiveGroup, m_rcPrevButtonUp, m_rcPrevButtonDown);
    // 9: the selected item inside the items area.
    if (bKeepSelectionVisible && !bSwitching && m_nItemsScrollMax > 0 && m_pItemActiveGroup != nullptr &&
        !m_rcItemsArea.IsRectEmpty())
        if (TOOLBOX_ITEM_DATA* pSelected = m_pItemActiveGroup->GetSelectedChild())
        {
            // Measured from the start of the content. With an area 141 high and the position at 0,
            // a row ending at 170 moves the position to 29, while a row above the position becomes
            // the new top.
            const int nTop = pSelected->m_nTop - m_rcItemsArea.top;
            const int nBottom = nTop + ToolBoxRowHeight(pSelected);
            // An item that is practically the whole content is shown from its top, even if its end
            // does not fit.
            if (pSelected->m_size.cy + 2 >= m_nActiveContentHeight)
                m_nItemsScrollPos = nTop;
            else if (nBottom - m_nItemsScrollPos > m_rcItemsArea.Height())
                m_nItemsScrollPos = nBottom - m_rcItemsArea.Height();
            else if (nTop < m_nItemsScrollPos)
                m_nItemsScrollPos = nTop;
            m_nItemsScrollPos = std::max(0, std::min(m_nItemsScrollPos, m_nItemsScrollMax));
        }
    // 10: the clip regions.
    if (!m_rcItemsArea.IsRectEmpty())
        m_rgnItemsArea.CreateRectRgnIndirect(&m_rcItemsArea);
    if (!m_rcPrevItemsArea.IsRectEmpty())
        m_rgnPrevItemsArea.CreateRectRgnIndirect(&m_rcPrevItemsArea);
}

CRect CExtToolBoxWnd::ItemGetRect(const TOOLBOX_ITEM_DATA* pItem) const
{
    if (pItem == nullptr || pItem->IsRoot() || m_hWnd == nullptr)
        return CRect(0, 0, 0, 0);
    return ItemRectIn(pItem, ItemsClientWidth());
}

int CExtToolBoxWnd::ItemsClientWidth() const
{
    CRect rcClient;
    const_cast<CExtToolBoxWnd*>(this)->GetClientRectNoBars(rcClient);
    return rcClient.Width();
}

// Gives the place on screen, or an empty rectangle when the item's group is not open. It is not
// cut to the items area, so in tool-box mode a scrolled item can lie outside it. Loops should pass
// a width they asked for once.
CRect CExtToolBoxWnd::ItemRectIn(const TOOLBOX_ITEM_DATA* pItem, int nClientWidth) const
{
    CRect rc(0, 0, 0, 0);
    if (pItem == nullptr || pItem->IsRoot() || m_hWnd == nullptr)
        return rc;
    const bool bTree = (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0;
    if (pItem->IsGroup())
    {
        rc.SetRect(0, pItem->m_nTop, nClientWidth, pItem->m_nTop + pItem->m_size.cy);
        // The caption ends two pixels before the scroll button, so a click on the button does not
        // also count as one on the caption.
        if (!bTree && (pItem->m_dwState & (ITEM_HAS_UP_BUTTON | ITEM_HAS_DOWN_BUTTON)) != 0 && !rc.IsRectEmpty())
            rc.right -= m_rcButtonUp.Width() + 2;
        return rc;
    }
    const TOOLBOX_ITEM_DATA* pGroup = pItem->m_pParent;
    int nScroll = 0;
    if (bTree)
    {
        if ((pGroup->m_dwState & ITEM_EXPANDED) == 0)
            return rc;
    }
    else if (pGroup == m_pItemActiveGroup)
        nScroll = m_nItemsScrollPos;
    else if (pGroup == m_pItemPrevActiveGroup && m_nGroupSwitchPercent >= 0)
        nScroll = m_nPrevItemsScrollPos;
    else
        return rc;
    if ((pGroup->m_dwState & ITEM_LIST) != 0)
        rc.SetRect(0, pItem->m_nTop, nClientWidth, pItem->m_nTop + pItem->m_size.cy);
    else
        rc.SetRect(pItem->m_nLeft, pItem->m_nTop, pItem->m_nLeft + pItem->m_size.cx, pItem->m_nTop + pItem->m_size.cy);
    if (!rc.IsRectEmpty())
        rc.OffsetRect(0, -nScroll);
    return rc;
}

// Null means a scroll button, empty space or, during a switch, an item of the previous group,
// which is not searched.
CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::ItemHitTest(int x, int y)
{
    const CPoint pt(x, y);
    if (m_rcButtonUp.PtInRect(pt) || m_rcButtonDown.PtInRect(pt))
        return nullptr;
    const bool bTree = (m_dwToolBoxWndStyle & TBWS_TREE_MODE) != 0;
    const int nClientWidth = ItemsClientWidth();
    for (TOOLBOX_ITEM_DATA* pGroup = m_pItemRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
    {
        if (!pGroup->IsVisible())
            continue;
        if (ItemRectIn(pGroup, nClientWidth).PtInRect(pt))
            return pGroup;
        if (!bTree || (pGroup->m_dwState & ITEM_EXPANDED) == 0)
            continue;
        for (TOOLBOX_ITEM_DATA* p = pGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
            if (p->IsVisible() && ItemRectIn(p, nClientWidth).PtInRect(pt))
                return p;
    }
    // Item rectangles are not clipped, so the point must first lie in the items area; otherwise an
    // item scrolled out of view could be found.
    if (bTree || m_pItemActiveGroup == nullptr || !m_rcItemsArea.PtInRect(pt))
        return nullptr;
    for (TOOLBOX_ITEM_DATA* p = m_pItemActiveGroup->m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (p->IsVisible() && ItemRectIn(p, nClientWidth).PtInRect(pt))
            return p;
    return nullptr;
}
