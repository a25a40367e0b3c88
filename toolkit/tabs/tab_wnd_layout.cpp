// CExtTabWnd: measuring the items and laying the strip out: the items area
// and the margin area, single-row, multi-row and grouped runs, equal lengths
// of TWS_FIT_ITEMS, the seven buttons, the item close buttons, hit testing and
// docking into the parent's layout (WM_SIZEPARENT).
#include "toolkit/tabs/tab_wnd.h"

#include "toolkit/tabs/tab_run_axis.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cstring>

// ---- measuring one item ----------------------------------------------------------------------------

CSize& CExtTabWnd::TAB_ITEM_INFO::Measure(CSize& sizeOut, CDC* pDC)
{
    CDC dcScreen;
    HDC hScreenDC = nullptr;
    // Without a DC from the caller the text is measured on a window DC of the screen. hScreenDC
    // doubles as the sign that this DC was taken here and has to be given back at the end.
    if (pDC == nullptr)
    {
        hScreenDC = ::GetWindowDC(nullptr);
        dcScreen.Attach(hScreenDC);
        pDC = &dcScreen;
    }
    CExtTabWnd* pOwner = m_pWndTab;
    const DWORD dwTabStyle = pOwner != nullptr ? pOwner->GetTabStyle() : 0;
    const int nOrientation = static_cast<int>(dwTabStyle & TWS_ORIENT_MASK);
    const bool bHorz = IsHorizontalLayout(nOrientation);
    CFont font;
    if (pOwner != nullptr)
        pOwner->CreateItemFont(font, IsSelected(), 0);
    const int nAngle = bHorz ? 0 : (dwTabStyle & TWS_TEXT_DOWNWARD) != 0 ? 270 : 90;
    // Measuring text is what costs: the extent is kept until the text, the
    // font or the angle changes.
    const char* lpszText = GetText();
    // Zeroed first, so that an item without an owner, and so without a font, compares equal to its
    // kept LOGFONT from one call to the next. The selection is no part of the key: it reaches the
    // cache only through the font that CreateItemFont gives for it.
    LOGFONT lf = {};
    if (font.GetSafeHandle() != nullptr)
        ::GetObjectA(font.GetSafeHandle(), sizeof lf, &lf);
    // Measured as the painter draws it: an "&" of a strip without prefix
    // processing takes its room.
    const UINT nFormat =
        DT_SINGLELINE | (pOwner != nullptr && (pOwner->GetTabStyleEx() & TWSX_NO_PREFIX) != 0 ? DT_NOPREFIX : 0);
    if (!m_bTextExtentKept || m_nKeptAngle != nAngle || m_nKeptFormat != nFormat || m_sKeptText != lpszText ||
        std::memcmp(&m_lfKept, &lf, sizeof lf) != 0)
    {
        CRect rcText;
        MeasureTextRectEx(rcText, 0, nAngle, pDC, static_cast<HFONT>(font.GetSafeHandle()), lpszText, nFormat);
        m_sizeKeptText = rcText.Size();
        m_sKeptText = lpszText;
        m_lfKept = lf;
        m_nKeptAngle = nAngle;
        m_nKeptFormat = nFormat;
        m_bTextExtentKept = true;
    }
    const CSize sizeText = m_sizeKeptText;
    // A grouped strip without full items shows the text of the current item only. For the others
    // m_sizeLastMeasuredText is kept as zero as well, because the collapsed length in
    // DoRecalcLayout subtracts that text from the item length and must not take away a text that
    // was never added.
    const bool bTextShown =
        (dwTabStyle & TWS_GROUPED) == 0 || (dwTabStyle & TWS_GROUP_FULL_ITEMS) != 0 || IsGroupCurrent();
    const CSize sizeIcon = GetIconSize();
    // The gap is counted only beside an icon that has a length. With a text of 50 and an icon of
    // 16 a horizontal item is 50 + 16 + 3 + 7 = 76 long, before the close button and the theme
    // have their say.
    const int nGap = Along(sizeIcon, bHorz) > 0 ? 3 : 0;
    CSize size;
    if (bHorz)
    {
        size.cx = (bTextShown ? sizeText.cx : 0) + sizeIcon.cx + nGap + 7;
        size.cy = std::max(sizeText.cy, sizeIcon.cy) + 4;
    }
    else
    {
        size.cx = std::max(sizeText.cx, sizeIcon.cx) + 4;
        size.cy = (bTextShown ? sizeText.cy : 0) + sizeIcon.cy + nGap + 7;
    }
    const CSize sizeClose = pOwner != nullptr ? pOwner->GetItemCloseButtonSize(this) : CSize(0, 0);
    if (sizeClose.cx > 0 && sizeClose.cy > 0)
    {
        if (bHorz)
        {
            size.cx += sizeClose.cx + 3;
            size.cy = std::max(size.cy, sizeClose.cy);
        }
        else
        {
            size.cy += sizeClose.cy + 3;
            size.cx = std::max(size.cx, sizeClose.cx);
        }
    }
    // The least size is 24 along the strip and 20 across it, whichever way the strip runs. The
    // owner adjusts the size after this, so the minimums do not bind what AdjustItemSize returns.
    size.cx = std::max<LONG>(size.cx, bHorz ? 24 : 20);
    size.cy = std::max<LONG>(size.cy, bHorz ? 20 : 24);
    if (pOwner != nullptr)
        pOwner->AdjustItemSize(this, *pDC, size);
    m_sizeLastMeasuredItem = size;
    m_sizeLastMeasuredText = bTextShown ? sizeText : CSize(0, 0);
    m_sizeLastMeasuredIcon = sizeIcon;
    if (hScreenDC != nullptr)
    {
        // Detached before the release: the CDC destructor deletes the handle it still holds, and a
        // handle from GetWindowDC has to go back through ReleaseDC instead.
        dcScreen.Detach();
        ::ReleaseDC(nullptr, hScreenDC);
    }
    sizeOut = size;
    return sizeOut;
}

// Measure calls this last, so the size left here is the one kept in m_sizeLastMeasuredItem and
// used for row breaks, the scroll range and placement. Without a paint manager the size passes
// through unchanged.
void CExtTabWnd::AdjustItemSize(TAB_ITEM_INFO* pTii, CDC&, SIZE& sizeItem)
{
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->AdjustTabItemSize(this, pTii, false, sizeItem);
}

// ---- metrics and buttons ---------------------------------------------------------------------------

void CExtTabWnd::QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap)
{
    // All three are cleared first, so a strip without a paint manager is laid out with no indent
    // and no gaps.
    nItemsIndent = nButtonsEndGap = nPageGap = 0;
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->QueryTabWndMetrics(this, nItemsIndent, nButtonsEndGap, nPageGap);
}

// The button is a square of three quarters of the smaller small-caption metric plus one, but at
// least 12. With both metrics 17, MulDiv rounds 12.75 to 13 and the side is 14; with both 12 it
// would be 10 and is raised to 12.
void CExtTabWnd::GetButtonSize(SIZE& size, CDC&, int)
{
    const int nSide = std::max(
        std::min(::MulDiv(::GetSystemMetrics(SM_CXSMSIZE), 3, 4), ::MulDiv(::GetSystemMetrics(SM_CYSMSIZE), 3, 4)) + 1,
        12);
    size.cx = size.cy = nSide;
}

int CExtTabWnd::GetExtraThickness(int nOrientation)
{
    int nThickness = 0;
    CExtPaintManager* pPM = GetPaintManager();
    // The theme's thickness counts only when the call returns true; otherwise the fixed value
    // below is used, even if nThickness was written.
    if (pPM != nullptr && pPM->QueryTabWndExtraThickness(this, nThickness, 0))
        return nThickness;
    return nOrientation >= 0 && nOrientation <= 3 ? 6 : 0;
}

// The length the buttons take from the items area, with a gap before, between and after them.
// Close, back and forward with a length of 14 and a gap of 2 take 2 + 3 * 16 = 50. The scroll
// range is not consulted here: in a single row DoRecalcLayout works it out from the area that this
// extent has already shortened.
int CExtTabWnd::CalcButtonsExtent(int nButtonLength, int nGap)
{
    const DWORD dwStyle = GetTabStyle();
    const bool bMultiRow = IsMultiRow();
    int nButtons = 0;
    if (dwStyle & TWS_CLOSE_BUTTON)
        ++nButtons;
    if (dwStyle & TWS_HELP_BUTTON)
        ++nButtons;
    if (dwStyle & TWS_TAB_LIST_BUTTON)
        ++nButtons;
    if ((dwStyle & TWS_FIT_ITEMS) == 0 && !bMultiRow)
    {
        if (dwStyle & TWS_HOME_BUTTON)
            ++nButtons;
        nButtons += 2; // back and forward
        if (dwStyle & TWS_END_BUTTON)
            ++nButtons;
    }
    return nButtons == 0 ? 0 : nGap + nButtons * (nButtonLength + nGap);
}

// Places the buttons from the far end backwards: each one takes the current slot and moves the
// slot towards the items by a button length and a gap, so the order of the calls is the order on
// screen, with close outermost. All rectangles are emptied first, since ItemHitTest skips empty
// ones and a button that is not placed must not keep its old spot. m_nScrollMaxPos and
// m_nScrollPos have to be final before the call.
void CExtTabWnd::LayoutButtons(RECT& rcButton, int nButtonLength, int nGap)
{
    for (CRect* p :
         {&m_rcBtnBack, &m_rcBtnForward, &m_rcBtnHome, &m_rcBtnEnd, &m_rcBtnHelp, &m_rcBtnClose, &m_rcBtnTabList})
        p->SetRectEmpty();
    const bool bHorz = IsHorizontalLayout();
    const bool bMultiRow = IsMultiRow();
    CRect rc(rcButton);
    const auto place = [&](CRect& rcOut) {
        rcOut = rc;
        MoveAlong(rc, bHorz, -(nButtonLength + nGap));
    };
    const DWORD dwStyle = GetTabStyle();
    if (dwStyle & TWS_CLOSE_BUTTON)
        place(m_rcBtnClose);
    if (dwStyle & TWS_TAB_LIST_BUTTON)
        place(m_rcBtnTabList);
    if (dwStyle & TWS_HELP_BUTTON)
        place(m_rcBtnHelp);
    m_dwTabWndStyle &= 0xF3FFF3FF;
    // Scroll buttons are left out when the items are fitted, and also when there is nothing to
    // scroll and the strip either hides them in that case or has several rows.
    if ((dwStyle & TWS_FIT_ITEMS) == 0 &&
        !(m_nScrollMaxPos == 0 && ((dwStyle & TWS_AUTOHIDE_SCROLL) != 0 || bMultiRow)))
    {
        if ((dwStyle & TWS_END_BUTTON) != 0 && !bMultiRow)
            place(m_rcBtnEnd);
        place(m_rcBtnForward);
        place(m_rcBtnBack);
        if ((dwStyle & TWS_HOME_BUTTON) != 0 && !bMultiRow)
            place(m_rcBtnHome);
        // Back and home are enabled once the strip has moved off its start, forward and end while
        // it is short of its limit. In between all four are on, and with a range of zero none is.
        if (IsScrollable() && m_nScrollPos > 0)
            m_dwTabWndStyle |= TWS_BACK_ENABLED | TWS_HOME_ENABLED;
        if (IsScrollable() && m_nScrollPos < m_nScrollMaxPos)
            m_dwTabWndStyle |= TWS_FORWARD_ENABLED | TWS_END_ENABLED;
    }
    // The caller gets back the next free slot, just before the last button placed.
    rcButton = rc;
}

// A button that the last layout left out yields an empty rectangle, just as an unknown code does,
// so callers test for emptiness before using the result.
CRect CExtTabWnd::GetButtonRect(LONG nHitTest) const
{
    switch (nHitTest)
    {
    case HIT_BACK_BUTTON:
        return m_rcBtnBack;
    case HIT_FORWARD_BUTTON:
        return m_rcBtnForward;
    case HIT_HELP_BUTTON:
        return m_rcBtnHelp;
    case HIT_CLOSE_BUTTON:
        return m_rcBtnClose;
    case HIT_TAB_LIST_BUTTON:
        return m_rcBtnTabList;
    case HIT_HOME_BUTTON:
        return m_rcBtnHome;
    case HIT_END_BUTTON:
        return m_rcBtnEnd;
    default:
        return CRect(0, 0, 0, 0);
    }
}

// ---- the layout --------------------------------------------------------------------------------------

void CExtTabWnd::GetLayoutClientRect(RECT& rcClient) const
{
    // A rectangle in m_rcRecalcLayout takes the place of the real client area. CalcLayoutInRect
    // and OnSizeParent use this to lay the strip out for a size the window does not have yet, and
    // both empty it again afterwards.
    if (!m_rcRecalcLayout.IsRectEmpty())
        rcClient = m_rcRecalcLayout;
    else if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    else
        ::SetRectEmpty(&rcClient);
}

int CExtTabWnd::ItemsAreaLength() const
{
    return AlongLength(m_rcTabItemsArea, IsHorizontalLayout());
}

// Item rectangles are kept along the strip from 0, without the start of the items area or the
// scroll position, while across they are already in client coordinates. An item at 120 in an area
// starting at 4, scrolled by 50, therefore appears at 120 + 4 - 50 = 74. ItemHitTest makes the
// opposite conversion.
CRect CExtTabWnd::ItemClientRect(const TAB_ITEM_INFO* pTii) const
{
    const bool bHorz = IsHorizontalLayout();
    CRect rc(pTii->GetItemRect());
    MoveAlong(rc, bHorz, (bHorz ? m_rcTabItemsArea.left : m_rcTabItemsArea.top) - m_nScrollPos);
    return rc;
}

bool CExtTabWnd::RecalcLayout()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !m_bDelayRecalcLayout)
        return true;
    CRect rcLayout;
    GetLayoutClientRect(rcLayout);
    // With no room the request stays pending: the flag is not cleared, so the layout is made by a
    // later call, once there is a size.
    if (rcLayout.right <= rcLayout.left || rcLayout.bottom <= rcLayout.top)
        return true;
    // Cleared before the work, so a nested call to RecalcLayout during the layout returns at once
    // instead of starting over.
    m_bDelayRecalcLayout = false;
    return DoRecalcLayout();
}

RECT& CExtTabWnd::CalcLayoutInRect(RECT& rcOut, const RECT& rcLayout)
{
    m_rcRecalcLayout = rcLayout;
    RecalcLayout();
    m_rcRecalcLayout.SetRectEmpty();
    if (!m_rcTabItemsArea.IsRectEmpty())
        rcOut = m_rcTabItemsArea;
    else if (m_hWnd != nullptr)
        ::GetWindowRect(m_hWnd, &rcOut);
    else
        ::SetRectEmpty(&rcOut);
    // The layout just made belongs to the trial rectangle. Setting the flag again makes the next
    // RecalcLayout replace it with one for the real client area.
    m_bDelayRecalcLayout = true;
    return rcOut;
}

// Centres the button across the item and sets it 3 from the far edge in a horizontal strip, 5 in a
// vertical one. For an item from 10 to 110 and a button 11 wide it spans 96 to 107 before the
// theme adjusts it. The result is in client coordinates, unlike m_rcItem, so it holds only for the
// scroll position passed in through rcItemClient.
void CExtTabWnd::LayoutItemCloseButton(TAB_ITEM_INFO* pTii, const CRect& rcItemClient, bool bHorz)
{
    const CSize sizeClose = GetItemCloseButtonSize(pTii);
    if (sizeClose.cx <= 0 || sizeClose.cy <= 0)
    {
        // Emptied so that an item which has lost its close button does not keep the rectangle of
        // an earlier layout.
        pTii->m_rcCloseButton.SetRectEmpty();
        return;
    }
    CRect rc;
    if (bHorz)
    {
        rc.right = rcItemClient.right - 3;
        rc.left = rc.right - sizeClose.cx;
        rc.top = rcItemClient.top + (rcItemClient.Height() - sizeClose.cy) / 2;
        rc.bottom = rc.top + sizeClose.cy;
    }
    else
    {
        rc.bottom = rcItemClient.bottom - 5;
        rc.top = rc.bottom - sizeClose.cy;
        rc.left = rcItemClient.left + (rcItemClient.Width() - sizeClose.cx) / 2;
        rc.right = rc.left + sizeClose.cx;
    }
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->AdjustTabItemCloseButtonRect(rc, this);
    pTii->m_rcCloseButton = rc;
}

bool CExtTabWnd::DoRecalcLayout()
{
    // 1. Preparation.
    CRect rcLayout;
    GetLayoutClientRect(rcLayout);
    const CRect R(rcLayout);
    // A is the member itself, not a copy: each change to it below moves m_rcTabItemsArea. R keeps
    // the untouched layout rectangle, which is still needed once A has been shortened.
    CRect& A = m_rcTabItemsArea;
    A = R;
    m_rcTabNearBorderArea.SetRectEmpty();
    m_nVisibleItemFirst = m_nVisibleItemLast = -1;
    const int nOrientation = GetOrientation();
    const bool bHorz = IsHorizontalLayout(nOrientation);
    const int nCount = GetItemCount();
    const DWORD dwStyle = GetTabStyle();
    const bool bGrouped = (dwStyle & TWS_GROUPED) != 0;
    const bool bGroupFull = (dwStyle & TWS_GROUP_FULL_ITEMS) != 0;
    // Grouped mode keeps its single row: the groups are laid out in one run.
    const bool bMultiRow = IsMultiRow() && !bGrouped;
    bool bFit = (dwStyle & TWS_FIT_ITEMS) != 0;
    CWindowDC dc(this);
    CExtPaintManager* pPM = GetPaintManager();

    // 2. Mode set-up.
    int nRowSpacing = 0, nRowLimit = 0;
    if (bMultiRow)
    {
        nRowSpacing = GetRowSpacing();
        CSize sizeButton;
        GetButtonSize(sizeButton, dc, 20);
        nRowLimit = AlongLength(R, bHorz) - CalcButtonsExtent(Along(sizeButton, bHorz), 2);
        m_nScrollMaxPos = m_nItemsExtent = 0;
        // In a strip of several rows the area starts with no thickness and grows by each finished
        // row in the first pass.
        if (bHorz)
            A.bottom = A.top;
        else
            A.right = A.left;
    }
    else if (bGrouped)
    {
        // The extent starts at 10 although placement starts at 0, so the scroll range of a grouped
        // strip reaches a little past its last item. m_nScrollMaxPos is only a starting value here
        // and is worked out again in step 5.
        m_nScrollMaxPos = m_nItemsExtent = 10;
        bFit = false;
    }
    else
        m_nScrollMaxPos = m_nItemsExtent = 0;
    int T = 0;

    // 3. The first pass: measuring.
    int nVisibleCounted = 0;
    bool bFirstVisible = true;
    if (bMultiRow)
    {
        int nRowLength = 0, nRowThickness = 0;
        TAB_ITEM_INFO* pLastVisible = nullptr;
        for (int i = 0; i < nCount; ++i)
        {
            TAB_ITEM_INFO* pTii = m_arrItems[i];
            // Row ends are kept in the item flags from one layout to the next, so each of the
            // measuring passes clears them. A mark left from an earlier width would split the rows
            // in the wrong place in step 9.
            pTii->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_ROW_END;
            CSize size(0, 0);
            if (pTii->IsVisible())
            {
                pTii->Measure(size, &dc);
                ++nVisibleCounted;
            }
            // A row breaks before an item that does not fit any more, unless
            // the row is still empty: an item longer than the row stands alone.
            if (nRowLength > 0 && nRowLength + Along(size, bHorz) > nRowLimit)
            {
                const int nFinished = std::max(nRowThickness, Across(size, bHorz)) + nRowSpacing;
                // With several rows m_nItemsExtent gathers the greatest row thickness, not a
                // length along the strip. Step 5 therefore takes no scroll range from it.
                m_nItemsExtent = std::max<LONG>(m_nItemsExtent, nFinished);
                (bHorz ? A.bottom : A.right) += nFinished;
                (pLastVisible != nullptr ? pLastVisible : pTii)->m_nLayoutFlags |= TAB_ITEM_INFO::LAYOUT_ROW_END;
                // A derived strip may size the first item of a row apart
                // (the notebook strip's lead curve): measured again now that
                // its row has begun.
                if (pLastVisible != nullptr && pTii->IsVisible())
                    pTii->Measure(size, &dc);
                nRowLength = Along(size, bHorz);
                nRowThickness = Across(size, bHorz);
            }
            else
            {
                nRowLength += Along(size, bHorz);
                nRowThickness = std::max(nRowThickness, static_cast<int>(Across(size, bHorz)));
                m_nItemsExtent = std::max<LONG>(m_nItemsExtent, nRowThickness);
            }
            // No break follows the last row, so its thickness is added here, without row spacing.
            // The test is on the index and not on visibility, so it also works when the last item
            // is hidden.
            if (i == nCount - 1)
            {
                m_nItemsExtent = std::max<LONG>(m_nItemsExtent, nRowThickness);
                (bHorz ? A.bottom : A.right) += nRowThickness;
            }
            if (pTii->IsVisible())
                pLastVisible = pTii;
        }
    }
    else if (!bGrouped || bGroupFull)
    {
        for (int i = 0; i < nCount; ++i)
        {
            TAB_ITEM_INFO* pTii = m_arrItems[i];
            pTii->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_ROW_END;
            if (!pTii->IsVisible())
                continue;
            CSize size;
            pTii->Measure(size, &dc);
            m_nItemsExtent += Along(size, bHorz);
            // Each visible group start except the first visible item is set off by 20. Step 8 adds
            // the same 20 when it places the items; the two have to change together or the scroll
            // range no longer matches the positions.
            if (bGrouped && pTii->IsGroupStart() && !bFirstVisible)
                m_nItemsExtent += 20;
            T = std::max(T, static_cast<int>(Across(size, bHorz)));
            bFirstVisible = false;
            ++nVisibleCounted;
        }
    }
    else
    {
        for (int i = 0; i < nCount; ++i)
        {
            m_arrItems[i]->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_ROW_END;
            if (!m_arrItems[i]->IsVisible())
                continue;
            // The whole group at once, hidden items included.
            int nEnd = i + 1;
            while (nEnd < nCount && !m_arrItems[nEnd]->IsGroupStart())
                ++nEnd;
            int nFullMax = 0, nCollapsedMax = 0, nVisibleInGroup = 0;
            for (int j = i; j < nEnd; ++j)
            {
                TAB_ITEM_INFO* pTii = m_arrItems[j];
                pTii->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_ROW_END;
                CSize size;
                pTii->Measure(size, &dc);
                const int nFull = Along(size, bHorz);
                // The length of the item without its text and the gap beside its icon. With a text
                // of 50 and an icon of 16 the current item gives 76 - 50 - 3 = 23. An item
                // measured without text gives 26 - 0 - 3 = 23, so both kinds can be compared.
                const int nCollapsed =
                    nFull - Along(pTii->GetTextSize(), bHorz) - (Along(pTii->GetMeasuredIconSize(), bHorz) > 0 ? 3 : 0);
                nFullMax = std::max(nFullMax, nFull);
                nCollapsedMax = std::max(nCollapsedMax, nCollapsed);
                T = std::max(T, static_cast<int>(Across(size, bHorz)));
                if (pTii->IsGroupStart() && !bFirstVisible)
                    m_nItemsExtent += 20;
                if (pTii->IsVisible())
                {
                    ++nVisibleInGroup;
                    ++nVisibleCounted;
                    bFirstVisible = false;
                }
            }
            // The hidden items of the group take no room.
            if (nVisibleInGroup > 0)
                m_nItemsExtent += (nVisibleInGroup - 1) * nCollapsedMax + nFullMax;
            for (int j = i; j < nEnd; ++j)
            {
                TAB_ITEM_INFO* pTii = m_arrItems[j];
                // Overwrites the measured lengths, so that the group keeps its total length
                // whichever of its items is current. Step 8 places the items by these values, not
                // by what Measure found.
                SetAlong(pTii->m_sizeLastMeasuredItem, bHorz, pTii->IsGroupCurrent() ? nFullMax : nCollapsedMax);
            }
            // Moves on to the last item of the group; the loop's own increment then reaches the
            // next one.
            i = nEnd - 1;
        }
    }

    // 4. Theme thickness, metrics, buttons.
    if (pPM != nullptr)
        pPM->AdjustTabAreaExtent(this, static_cast<DWORD>(nOrientation), T, 0);
    // Applied after the theme, so a strip without visible items still has a thickness of 20. With
    // several rows T only goes to GetButtonSize, as the rows have already given the area its
    // thickness.
    T = std::max(T, 20);
    int a = 0, b = 0, c = 0;
    QueryThemeMetrics(a, b, c);
    CSize sizeButton;
    GetButtonSize(sizeButton, dc, T);
    const int s = Along(sizeButton, bHorz);
    const int e = CalcButtonsExtent(s, 2) + b;

    // 5. Items area, margin area and scroll range.
    CRect& M = m_rcTabNearBorderArea;
    if (bMultiRow)
    {
        // The rows have already set the thickness, so the area is only shifted across by the page
        // gap, then shortened by the indent at the near end and by the buttons at the far end.
        switch (nOrientation)
        {
        case 0:
        case 1:
            A.top += c;
            A.bottom += c;
            if (nOrientation == 0 && A.bottom < R.bottom)
                M.SetRect(R.left, A.bottom, R.right, R.bottom);
            if (nOrientation == 1 && A.top > R.top)
                M.SetRect(R.left, R.top, R.right, A.top);
            A.left += a;
            A.right -= e;
            break;
        default:
            A.left += c;
            A.right += c;
            if (nOrientation == 2 && A.right < R.right)
                M.SetRect(A.right, R.top, R.right, R.bottom);
            if (nOrientation == 3 && A.left > R.left)
                M.SetRect(R.left, R.top, A.left, R.bottom);
            A.top += a;
            A.bottom -= e;
            break;
        }
        m_nScrollMaxPos = m_nScrollPos = 0;
    }
    else
    {
        // Orientations 0 and 2 measure from the near edge, the others from the far one, and the
        // area never leaves R. With R 100 high, a gap of 2 and T of 22, orientation 0 gives 2 to
        // 24 with the margin area from 24 to 100; orientation 1 gives 76 to 98 with the margin
        // area from 0 to 76.
        switch (nOrientation)
        {
        case 0:
            A.top = R.top + c;
            A.bottom = std::min<LONG>(A.top + T, R.bottom);
            if (A.bottom < R.bottom)
                M.SetRect(R.left, A.bottom, R.right, R.bottom);
            A.left += a;
            A.right -= e;
            break;
        case 1:
            A.bottom = R.bottom - c;
            A.top = std::max<LONG>(A.bottom - T, R.top);
            if (A.top > R.top)
                M.SetRect(R.left, R.top, R.right, A.top);
            A.left += a;
            A.right -= e;
            break;
        case 2:
            A.left = R.left + c;
            A.right = std::min<LONG>(A.left + T, R.right);
            if (A.right < R.right)
                M.SetRect(A.right, R.top, R.right, R.bottom);
            A.top += a;
            A.bottom -= e;
            break;
        default:
            A.right = R.right - c;
            A.left = std::max<LONG>(A.right - T, R.left);
            if (A.left > R.left)
                M.SetRect(R.left, R.top, A.left, R.bottom);
            A.top += a;
            A.bottom -= e;
            break;
        }
        // Items of 500 in an area of 300 can scroll by 200. A position of 250 left from a narrower
        // strip or from more items is pulled back to 200, so that the strip does not stay scrolled
        // past its end.
        m_nScrollMaxPos = std::max<LONG>(0, m_nItemsExtent - AlongLength(A, bHorz));
        m_nScrollPos = std::min(m_nScrollPos, m_nScrollMaxPos);
    }
    const int nAcrossStart = bHorz ? A.top : A.left;
    const int nLength = AlongLength(A, bHorz);

    // 6. Equal lengths.
    int E = 24;
    bool bEqual = false;
    // Fitting sets in only when the items overflow, unless the style asks for equal lengths at all
    // times. Five items in 300 get 60 each; twenty would get 15 and are held at 24. With several
    // rows the scroll range is zero, so only the style can turn it on.
    if (bFit && nVisibleCounted > 0 && (m_nScrollMaxPos > 0 || (dwStyle & TWS_ALWAYS_EQUAL) != 0))
    {
        E = std::max(24, nLength / nVisibleCounted);
        bEqual = true;
    }

    // 7. Buttons at the far end, centred across the items area.
    CRect rcButton(A);
    if (bHorz)
    {
        // Taken from R and not from A, whose far end has already given up the room for the
        // buttons. The rectangle is moved first and sized after, so the centring uses the full
        // height of A: 24 against a button of 14 gives an offset of 5.
        rcButton.right = R.right - b;
        rcButton.OffsetRect(-2, (A.Height() - sizeButton.cy) / 2);
        rcButton.left = rcButton.right - sizeButton.cx;
        rcButton.bottom = rcButton.top + sizeButton.cy;
    }
    else
    {
        rcButton.bottom = R.bottom - b;
        rcButton.OffsetRect((A.Width() - sizeButton.cx) / 2, -2);
        rcButton.right = rcButton.left + sizeButton.cx;
        rcButton.top = rcButton.bottom - sizeButton.cy;
    }
    // Has to follow step 5, since the scroll range and position decide which buttons are placed
    // and enabled.
    LayoutButtons(rcButton, s, 2);
    m_bHasShrunkItems = false;

    // Equal lengths: an item longer than its share is shrunk.
    const auto applyEqual = [&](TAB_ITEM_INFO* pTii, int nEqual) {
        // Only an item longer than its share is flagged, but all take the share: at 60, an item of
        // 80 is shrunk and flagged, while one of 40 is stretched without a flag.
        if (Along(pTii->m_sizeLastMeasuredItem, bHorz) > nEqual)
        {
            pTii->m_nLayoutFlags |= TAB_ITEM_INFO::LAYOUT_SHRUNK;
            m_bHasShrunkItems = true;
        }
        SetAlong(pTii->m_sizeLastMeasuredItem, bHorz, nEqual);
    };
    const int nItemsStart = bHorz ? A.left : A.top;

    // Counts the visible items that get a rectangle. If the total differs from m_nVisibleItemCount
    // the method returns false, with the rectangles already written.
    int nPlaced = 0;
    if (!bMultiRow)
    {
        // 8. One row.
        int p = 0;
        bool bFirstPlaced = true;
        for (int i = 0; i < nCount; ++i)
        {
            TAB_ITEM_INFO* pTii = m_arrItems[i];
            if (!pTii->IsVisible())
                continue;
            pTii->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_SHRUNK;
            if (bEqual)
                applyEqual(pTii, E);
            if (bGrouped && pTii->IsGroupStart() && !bFirstPlaced)
                p += 20;
            bFirstPlaced = false;
            pTii->m_rcItem = PlaceAt(p, nAcrossStart, pTii->m_sizeLastMeasuredItem, bHorz);
            p += Along(pTii->m_sizeLastMeasuredItem, bHorz);
            CRect rcClient(pTii->m_rcItem);
            // Only the copy is moved into client coordinates, for the close button and the visible
            // range. The item's own rectangle stays free of the scroll position.
            MoveAlong(rcClient, bHorz, nItemsStart - m_nScrollPos);
            LayoutItemCloseButton(pTii, rcClient, bHorz);
            const int nNear = bHorz ? rcClient.left : rcClient.top;
            const int nFar = bHorz ? rcClient.right : rcClient.bottom;
            // The first item whose far edge has not gone past the client origin opens the visible
            // range. The end of the range moves on with each item that starts no later than the
            // area's length plus 8, so the last such item wins.
            if (m_nVisibleItemFirst < 0 && nFar >= 0)
                m_nVisibleItemFirst = i;
            if (nNear <= nLength + 8)
                m_nVisibleItemLast = i;
            ++nPlaced;
        }
    }
    else
    {
        // 9. Rows, the selection's row next to the page.
        int nLastVisible = -1;
        for (int i = nCount - 1; i >= 0 && nLastVisible < 0; --i)
            if (m_arrItems[i]->IsVisible())
                nLastVisible = i;
        // The first pass marks a row end only where another row follows, so the last visible item
        // and the last index have to close a row without a mark.
        const auto endsRow = [&](int i) {
            return (m_arrItems[i]->IsVisible() && m_arrItems[i]->IsRowEnd()) || i == nLastVisible || i == nCount - 1;
        };
        std::vector<int> order;
        order.reserve(nCount);
        const TAB_ITEM_INFO* pSelected = GetItemAt(m_nSelIndex);
        if (pSelected != nullptr && pSelected->IsVisible())
        {
            int nSelEnd = m_nSelIndex;
            while (nSelEnd < nCount &&
                   !(m_arrItems[nSelEnd]->IsVisible() && (m_arrItems[nSelEnd]->IsRowEnd() || nSelEnd == nLastVisible)))
                ++nSelEnd;
            nSelEnd = std::min(nSelEnd, nCount - 1);
            int nSelStart = 0;
            for (int i = m_nSelIndex - 1; i >= 0; --i)
                if (m_arrItems[i]->IsVisible() && m_arrItems[i]->IsRowEnd())
                {
                    nSelStart = i + 1;
                    break;
                }
            const bool bNearSide = IsNearSideOrientation(nOrientation);
            // Whole rows are rotated, never split, and the items keep their order within a row.
            // With rows 0-2, 3-5 and 6-8 and item 4 selected, the near side gives 6-8, 0-2, 3-5,
            // so the selected row is placed last; the other side gives 3-5, 6-8, 0-2, so it is
            // placed first.
            const int nStart = bNearSide ? nSelEnd + 1 : nSelStart;
            for (int i = nStart; i < nCount; ++i)
                order.push_back(i);
            for (int i = 0; i < nStart; ++i)
                order.push_back(i);
        }
        else
        {
            for (int i = 0; i < nCount; ++i)
                order.push_back(i);
        }
        int nAcross = nAcrossStart;
        size_t nRowBegin = 0;
        for (size_t k = 0; k < order.size(); ++k)
        {
            // Collects items until one closes the row; the last entry closes it in any case, so no
            // item is left unplaced.
            if (!endsRow(order[k]) && k + 1 < order.size())
                continue;
            // The row order[nRowBegin .. k].
            int nVisibleInRow = 0;
            for (size_t r = nRowBegin; r <= k; ++r)
                if (m_arrItems[order[r]]->IsVisible())
                    ++nVisibleInRow;
            int nRowEqual = E;
            // The share is worked out row by row, so that a shorter row fills the length as well:
            // in 300, a row of three items gets 100 each and a row of two gets 150.
            if (bFit && bEqual && nVisibleInRow > 0)
                nRowEqual = nLength / nVisibleInRow;
            int p = 0, nRowThickness = 0;
            for (size_t r = nRowBegin; r <= k; ++r)
            {
                const int i = order[r];
                TAB_ITEM_INFO* pTii = m_arrItems[i];
                if (!pTii->IsVisible())
                    continue;
                pTii->m_nLayoutFlags &= ~TAB_ITEM_INFO::LAYOUT_SHRUNK;
                if (bEqual && nVisibleInRow > 0)
                    applyEqual(pTii, nRowEqual);
                pTii->m_rcItem = PlaceAt(p, nAcross, pTii->m_sizeLastMeasuredItem, bHorz);
                p += Along(pTii->m_sizeLastMeasuredItem, bHorz);
                nRowThickness = std::max(nRowThickness, static_cast<int>(Across(pTii->m_sizeLastMeasuredItem, bHorz)));
                CRect rcClient(pTii->m_rcItem);
                MoveAlong(rcClient, bHorz, nItemsStart);
                LayoutItemCloseButton(pTii, rcClient, bHorz);
                // The rows are visited in rotated order, so the range is kept as the lowest and
                // highest index, not as the first and last item met.
                if (m_nVisibleItemFirst < 0 || i < m_nVisibleItemFirst)
                    m_nVisibleItemFirst = i;
                if (i > m_nVisibleItemLast)
                    m_nVisibleItemLast = i;
                ++nPlaced;
            }
            nAcross += nRowThickness + nRowSpacing;
            nRowBegin = k + 1;
        }
    }

    // 11. The visible range.
    if (nPlaced != m_nVisibleItemCount)
        return false;
    // The range is either whole or -1 at both ends, and its last index does not come before its
    // first, so a loop from first to last has at least one item when the range is set.
    if (m_nVisibleItemFirst < 0 || m_nVisibleItemLast < 0)
        m_nVisibleItemFirst = m_nVisibleItemLast = -1;
    else if (m_nVisibleItemLast < m_nVisibleItemFirst)
        m_nVisibleItemLast = m_nVisibleItemFirst;
    return true;
}

// ---- hit testing ---------------------------------------------------------------------------------------

LONG CExtTabWnd::ItemHitTest(const POINT& ptClient)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return HIT_NOWHERE;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty() || !rcClient.PtInRect(ptClient))
        return HIT_NOWHERE;
    // A pending layout is made before any rectangle is read, so the point is tested against
    // current positions.
    RecalcLayout();
    static const LONG kButtons[] = {HIT_BACK_BUTTON, HIT_FORWARD_BUTTON, HIT_HOME_BUTTON,    HIT_END_BUTTON,
                                    HIT_HELP_BUTTON, HIT_CLOSE_BUTTON,   HIT_TAB_LIST_BUTTON};
    // The buttons are tested before the items, so a button wins where the two overlap.
    for (LONG nCode : kButtons)
    {
        const CRect rc = GetButtonRect(nCode);
        if (!rc.IsRectEmpty() && rc.PtInRect(ptClient))
            return nCode;
    }
    if (!m_rcTabItemsArea.IsRectEmpty() && m_rcTabItemsArea.PtInRect(ptClient))
    {
        const bool bHorz = IsHorizontalLayout();
        // Turns the client point into item coordinates, the reverse of ItemClientRect: a point at
        // 74 in an area starting at 4, scrolled by 50, is tested at 120. Only the coordinate along
        // the strip changes.
        CPoint ptContent(ptClient);
        if (bHorz)
            ptContent.x += m_nScrollPos - m_rcTabItemsArea.left;
        else
            ptContent.y += m_nScrollPos - m_rcTabItemsArea.top;
        for (int i = 0; i < GetItemCount(); ++i)
            if (m_arrItems[i]->HitTest(ptContent))
                return i;
        return HIT_ITEMS_AREA;
    }
    if (!m_rcTabNearBorderArea.IsRectEmpty() && m_rcTabNearBorderArea.PtInRect(ptClient))
        return HIT_MARGIN_AREA;
    return HIT_NOWHERE;
}

// ---- docking into the parent's layout ----------------------------------------------------------------

LRESULT CExtTabWnd::OnSizeParent(WPARAM, LPARAM lParam)
{
    if (!m_bReflectParentSizing)
        return 0;
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const CRect rcRemaining(lpLayout->rect);
    if (rcRemaining.right <= rcRemaining.left || rcRemaining.bottom <= rcRemaining.top)
    {
        // A null hDWP means that MFC only asks how much room the bars take, so the window is left
        // alone then. The same test guards the move at the end, while the rectangle and the total
        // size are updated in both cases.
        if (lpLayout->hDWP != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
        return 0;
    }
    OnUpdateItems();
    // A strip that is not visible returns before touching the layout parameters, so it takes no
    // room from its siblings.
    if ((GetStyle() & WS_VISIBLE) == 0)
        return 0;
    const HWND hWndParent = ::GetParent(m_hWnd);
    CRect rcInStrip(rcRemaining);
    ::MapWindowPoints(hWndParent, m_hWnd, reinterpret_cast<LPPOINT>(&rcInStrip), 2);
    // RecalcLayout does nothing for a rectangle whose right edge is not beyond its left one, so
    // the mapped corners are put in order first.
    rcInStrip.NormalizeRect();
    // Lays the strip out in all the room that is left, only to learn the thickness of the items
    // area. The flag is forced because RecalcLayout returns at once without it, and the rectangle
    // is emptied afterwards so that later layouts use the client area again.
    m_rcRecalcLayout = rcInStrip;
    m_bDelayRecalcLayout = true;
    RecalcLayout();
    m_rcRecalcLayout.SetRectEmpty();
    const CRect& A = m_rcTabItemsArea;
    if (A.IsRectEmpty() || A.Width() <= 0 || A.Height() <= 0)
        return 0;
    int nOrientation = GetOrientation();
    if (hWndParent != nullptr && (::GetWindowLongA(hWndParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
    {
        // In a mirrored parent the horizontal axis runs from the right, so the left and right
        // sides change places when a piece is cut from the parent's rectangle. The items area
        // keeps its own layout; only its width is used below.
        if (nOrientation == 2)
            nOrientation = 3;
        else if (nOrientation == 3)
            nOrientation = 2;
    }
    const int x = GetExtraThickness(nOrientation);
    CRect rcStrip(rcRemaining);
    int nTaken = 0;
    // Each side cuts its strip off the remaining rectangle and adds the same amount to the total,
    // so the next bar starts where this one ends. With an area 24 high and an extra thickness of
    // 6, orientation 0 takes 30 and moves the top down by 30; orientation 1 takes 2 more, 32, from
    // the bottom.
    switch (nOrientation)
    {
    case 0:
        nTaken = A.Height() + x;
        rcStrip.bottom = rcStrip.top + nTaken;
        lpLayout->rect.top += nTaken;
        lpLayout->sizeTotal.cy += nTaken;
        break;
    case 1:
        nTaken = A.Height() + 2 + x;
        rcStrip.top = rcStrip.bottom - nTaken;
        lpLayout->rect.bottom -= nTaken;
        lpLayout->sizeTotal.cy += nTaken;
        break;
    case 2:
        nTaken = A.Width() + x;
        rcStrip.right = rcStrip.left + nTaken;
        lpLayout->rect.left += nTaken;
        lpLayout->sizeTotal.cx += nTaken;
        break;
    default:
        nTaken = A.Width() + 2 + x;
        rcStrip.left = rcStrip.right - nTaken;
        lpLayout->rect.right -= nTaken;
        lpLayout->sizeTotal.cx += nTaken;
        break;
    }
    if (lpLayout->hDWP != nullptr)
    {
        // The move goes through the deferred batch in hDWP. SWP_FRAMECHANGED then has the frame
        // calculated again even when the size stays the same.
        AfxRepositionWindow(lpLayout, m_hWnd, &rcStrip);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
        UpdateTabWnd(true);
    }
    return 0;
}
