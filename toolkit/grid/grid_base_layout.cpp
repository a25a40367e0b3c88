// CExtGridBaseWnd, the scroll layer: the total size per scroll mode, the 24
// area rectangles and the cached scroll area, the inner and outer counts and
// the outer extents, inserting and removing inner items, scrolling an item
// into view, scrolling by offset and by the wheel.
#include "toolkit/grid/grid_base_wnd.h"

#include <algorithm>
#include <climits>

namespace {

// The sum as an int, held at the int range.
int ClampSum(long long n)
{
    // The callers add up in 64 bits and narrow only here, so a total too large for an int sticks
    // at the limit instead of wrapping to a negative number: 100,000 columns of 30,000 pixels make
    // 3,000,000,000, which comes back as 2,147,483,647.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

} // namespace

// ---- sums and the total size ------------------------------------------------------------------------

int CExtGridBaseWnd::SumColumnExtents(int nFrom, int nCount)
{
    // A zero or negative nCount runs no step and gives 0. Callers rely on this when the frozen
    // counts exceed the inner count, and when the item asked for lies inside the near frozen
    // strip.
    long long nSum = 0;
    for (int i = 0; i < nCount; ++i)
    {
        int nBefore = 0, nAfter = 0;
        nSum += GetColumnExtent(nFrom + i, nBefore, nAfter);
    }
    return ClampSum(nSum);
}

int CExtGridBaseWnd::SumRowExtents(int nFrom, int nCount)
{
    long long nSum = 0;
    for (int i = 0; i < nCount; ++i)
    {
        int nBefore = 0, nAfter = 0;
        nSum += GetRowExtent(nFrom + i, nBefore, nAfter);
    }
    return ClampSum(nSum);
}

// Must be called whenever a column or row extent changes. GetCachedExtentBefore checks only the
// valid flag and the number of entries, so a new width under an unchanged count would otherwise go
// on answering with the old sums.
void CExtGridBaseWnd::InvalidateExtentCache()
{
    m_bColumnSumsValid = m_bRowSumsValid = false;
    m_vecColumnSums.clear();
    m_vecRowSums.clear();
}

// Answers from running sums over the scrolling items only, entry k holding the extents of the
// first k of them. With 2 frozen columns and widths 50, 70 and 30 after them the sums are 0, 50,
// 120, 150, so column 4 has k of 2 and gives 120. Asking one past the last scrolling item gives
// the total, here 150; anything further out, or inside a frozen strip, returns false and leaves
// nSum alone.
bool CExtGridBaseWnd::GetCachedExtentBefore(bool bHorz, int nItem, long long& nSum)
{
    const CRect rcFrozen = GetFrozenCounts();
    const int nFrom = bHorz ? rcFrozen.left : rcFrozen.top;
    const int nCount =
        (bHorz ? GetInnerColumnCount() : GetInnerRowCount()) - nFrom - (bHorz ? rcFrozen.right : rcFrozen.bottom);
    const int k = nItem - nFrom;
    if (nCount < 0 || k < 0 || k > nCount)
        return false;
    std::vector<long long>& vecSums = bHorz ? m_vecColumnSums : m_vecRowSums;
    bool& bValid = bHorz ? m_bColumnSumsValid : m_bRowSumsValid;
    // The size test also rebuilds the sums when the number of scrolling items changes without a
    // call to InvalidateExtentCache, for instance after more columns are frozen. One rebuild asks
    // for every scrolling extent once; later calls are a single lookup.
    if (!bValid || vecSums.size() != static_cast<size_t>(nCount) + 1)
    {
        vecSums.assign(static_cast<size_t>(nCount) + 1, 0);
        for (int i = 0; i < nCount; ++i)
        {
            int nBefore = 0, nAfter = 0;
            const int nExtent =
                bHorz ? GetColumnExtent(nFrom + i, nBefore, nAfter) : GetRowExtent(nFrom + i, nBefore, nAfter);
            vecSums[static_cast<size_t>(i) + 1] = vecSums[static_cast<size_t>(i)] + nExtent;
        }
        bValid = true;
    }
    nSum = vecSums[static_cast<size_t>(k)];
    return true;
}

// The unit of each direction follows its scroll mode: pixels in pixel mode, items in item mode,
// and INT_MAX in virtual mode, where no end is known. The frozen columns and rows are left out
// because they do not scroll.
CSize CExtGridBaseWnd::GetTotalSize()
{
    const CRect rcFrozen = GetFrozenCounts();
    const int nColumns = GetInnerColumnCount() - rcFrozen.left - rcFrozen.right;
    const int nRows = GetInnerRowCount() - rcFrozen.top - rcFrozen.bottom;
    const DWORD dwStyle = GetItemWndStyle();
    const int nModeH = GetScrollModeH();
    const int nModeV = GetScrollModeV();
    // The item counts are the starting value, so the item mode and the mode without scrolling need
    // no case of their own in the switches below.
    CSize size(nColumns, nRows);
    switch (nModeH)
    {
    case SCROLL_MODE_PIXELS:
        if ((dwStyle & GBS_UNIFORM_COLUMNS) != 0)
            size.cx = ClampSum(static_cast<long long>(nColumns) * GetDefaultColumnWidth());
        else
        {
            // Asking for the item one past the last scrolling one yields the whole sum. The cache
            // refuses only when the frozen counts exceed the inner count, and the plain sum then
            // gets a negative count and returns 0.
            long long nSum = 0;
            size.cx = GetCachedExtentBefore(true, rcFrozen.left + nColumns, nSum)
                          ? ClampSum(nSum)
                          : SumColumnExtents(rcFrozen.left, nColumns);
        }
        break;
    case SCROLL_MODE_VIRTUAL:
        size.cx = INT_MAX;
        break;
    default:
        break;
    }
    switch (nModeV)
    {
    case SCROLL_MODE_PIXELS:
        if ((dwStyle & GBS_UNIFORM_ROWS) != 0)
            size.cy = ClampSum(static_cast<long long>(nRows) * GetDefaultRowHeight());
        else
        {
            long long nSum = 0;
            size.cy = GetCachedExtentBefore(false, rcFrozen.top + nRows, nSum) ? ClampSum(nSum)
                                                                               : SumRowExtents(rcFrozen.top, nRows);
        }
        break;
    case SCROLL_MODE_VIRTUAL:
        size.cy = INT_MAX;
        break;
    default:
        break;
    }
    // A lone direction that does not scroll has no size; two keep the counts.
    if (nModeH == SCROLL_MODE_NONE && nModeV != SCROLL_MODE_NONE)
        size.cx = 0;
    if (nModeV == SCROLL_MODE_NONE && nModeH != SCROLL_MODE_NONE)
        size.cy = 0;
    return size;
}

// ---- the 24 area rectangles -------------------------------------------------------------------------

void CExtGridBaseWnd::CalcClientRectNoBars(RECT& rcOut, bool bReposition, const RECT* pRectInput)
{
    CExtScrollWnd::CalcClientRectNoBars(rcOut, bReposition, pRectInput);
    // Laying the bars out answers the starting rectangle: the areas take
    // what the bars (and other children answering the layout) leave.
    if (bReposition)
        CExtScrollWnd::CalcClientRectNoBars(rcOut, false, pRectInput);
    // Some areas are set below only when their outer rows or columns exist, the outer corners
    // among them. Emptying all of them first keeps such an area from holding its rectangle of the
    // previous layout.
    for (CRect& rcArea : m_arrAreaRects)
        rcArea.SetRectEmpty();
    m_rcClientCache.SetRectEmpty();
    // x0 and y0 stay fixed, while x1 and y1 can grow in steps 1 and 3 when the top or left outer
    // area is larger than the client. Worked case for the steps below: a client of 400 by 300, a
    // top outer row of 20, a left outer column of 40 and one left frozen column of 60 give a
    // scroll area from (100, 20) to (400, 300).
    const int x0 = rcOut.left, y0 = rcOut.top;
    int x1 = rcOut.right, y1 = rcOut.bottom;

    long long nT = 0, nB = 0, nL = 0, nW = 0;
    // The two directions differ on purpose of the last argument: outer rows take no height while
    // there are no inner columns, but outer columns keep their width when there are no inner rows.
    for (int i = 0, n = GetTopOuterRowCount(); i < n; ++i)
        nT += GetOuterRowHeight(true, i, true);
    for (int i = 0, n = GetBottomOuterRowCount(); i < n; ++i)
        nB += GetOuterRowHeight(false, i, true);
    for (int i = 0, n = GetLeftOuterColumnCount(); i < n; ++i)
        nL += GetOuterColumnWidth(true, i, false);
    for (int i = 0, n = GetRightOuterColumnCount(); i < n; ++i)
        nW += GetOuterColumnWidth(false, i, false);
    const int T = ClampSum(nT), B = ClampSum(nB), L = ClampSum(nL), W = ClampSum(nW);

    CRect& rcTop = m_arrAreaRects[AR_OUTER_TOP];
    CRect& rcBottom = m_arrAreaRects[AR_OUTER_BOTTOM];
    CRect& rcLeft = m_arrAreaRects[AR_OUTER_LEFT];
    CRect& rcRight = m_arrAreaRects[AR_OUTER_RIGHT];
    // 1. Top outer area.
    int yT = y0;
    if (T >= 1)
    {
        rcTop.SetRect(x0, y0, x1, y0 + T);
        yT = y0 + T;
        y1 = std::max(y1, yT);
    }
    // 2. Bottom outer area: when it does not fit it goes past the client.
    int yB = y1;
    if (B > 0)
    {
        // With a client 50 high, a top area of 40 and a bottom area of 20, the rectangle starts as
        // 30 to 50. Its top may not rise above 40, so yB becomes 40 and the rectangle is moved
        // down whole to 40 to 60, keeping its height rather than being squeezed.
        rcBottom.SetRect(x0, y1 - B, x1, y1);
        yB = std::max(y1 - B, yT);
        if (rcBottom.top < yB)
            rcBottom.OffsetRect(0, yB - rcBottom.top);
    }
    // 3. Left outer area.
    int xL = x0;
    if (L > 0)
    {
        rcLeft.SetRect(x0, yT, x0 + L, yB);
        xL = x0 + L;
        x1 = std::max(x1, xL);
    }
    // 4. Right outer area.
    int xR = x1;
    if (W > 0)
    {
        // The same rule as for the bottom area, sideways: the right area keeps its full width and
        // is pushed past the client's right edge when it would cover the left area.
        rcRight.SetRect(x1 - W, yT, x1, yB);
        xR = std::max(x1 - W, xL);
        if (rcRight.left < xR)
            rcRight.OffsetRect(xR - rcRight.left, 0);
    }
    // 5. Outer corners, where both their areas exist.
    auto fnCorner = [](const CRect& rcColumns, const CRect& rcRows) {
        // The horizontal extent comes from the first argument and the vertical one from the
        // second, so the column area has to be passed first.
        return CRect(rcColumns.left, rcRows.top, rcColumns.right, rcRows.bottom);
    };
    if (L > 0 && T >= 1)
        m_arrAreaRects[AR_CORNER_TOP_LEFT] = fnCorner(rcLeft, rcTop);
    if (W > 0 && T >= 1)
        m_arrAreaRects[AR_CORNER_TOP_RIGHT] = fnCorner(rcRight, rcTop);
    if (L > 0 && B > 0)
        m_arrAreaRects[AR_CORNER_BOTTOM_LEFT] = fnCorner(rcLeft, rcBottom);
    if (W > 0 && B > 0)
        m_arrAreaRects[AR_CORNER_BOTTOM_RIGHT] = fnCorner(rcRight, rcBottom);
    // 6. Frozen strips and corners.
    const CRect rcFrozen = GetFrozenCounts();
    // The near strips are measured forward from yT and xL, and the far strips backward from yB and
    // xR using the last items. The frozen extents are summed directly, since the cached sums cover
    // scrolling items only.
    const int yT2 = ClampSum(static_cast<long long>(yT) + SumRowExtents(0, rcFrozen.top));
    const int yB2 =
        ClampSum(static_cast<long long>(yB) - SumRowExtents(GetInnerRowCount() - rcFrozen.bottom, rcFrozen.bottom));
    const int xL2 = ClampSum(static_cast<long long>(xL) + SumColumnExtents(0, rcFrozen.left));
    const int xR2 =
        ClampSum(static_cast<long long>(xR) - SumColumnExtents(GetInnerColumnCount() - rcFrozen.right, rcFrozen.right));
    // When the frozen strips do not fit, the far edge can fall before the near one. With yT2 at 80
    // and yB2 at 60, g is 80, so the bottom strip starts where the top strip ends. The raw yB2 and
    // xR2 are kept for step 10, which uses them to see that no room is left.
    const int g = std::max(yB2, yT2);
    const int xr2 = std::max(xR2, xL2);
    m_arrAreaRects[AR_FROZEN_TOP].SetRect(xL2, yT, xr2, yT2);
    m_arrAreaRects[AR_FROZEN_BOTTOM].SetRect(xL2, g, xr2, yB);
    m_arrAreaRects[AR_FROZEN_LEFT].SetRect(xL, yT2, xL2, g);
    m_arrAreaRects[AR_FROZEN_RIGHT].SetRect(xr2, yT2, xR, g);
    m_arrAreaRects[AR_FROZEN_TOP_LEFT].SetRect(xL, yT, xL2, yT2);
    m_arrAreaRects[AR_FROZEN_TOP_RIGHT].SetRect(xr2, yT, xR, yT2);
    m_arrAreaRects[AR_FROZEN_BOTTOM_LEFT].SetRect(xL, g, xL2, yB);
    m_arrAreaRects[AR_FROZEN_BOTTOM_RIGHT].SetRect(xr2, g, xR, yB);
    // 7. The outer areas cut to the scrolling part.
    rcTop.left = rcBottom.left = xL2;
    // From here on the top and bottom outer areas span the scrolling columns only. In the worked
    // case the top area shrinks to x 100 to 400, and step 8 gives the part from 40 to 100 to the
    // area over the left frozen column.
    rcTop.right = rcBottom.right = xr2;
    rcLeft.top = rcRight.top = yT2;
    rcLeft.bottom = rcRight.bottom = g;
    if (T < 1)
        rcTop.bottom = rcTop.top;
    if (B <= 0)
        rcBottom.bottom = rcBottom.top;
    if (L <= 0)
        rcLeft.right = rcLeft.left;
    if (W <= 0)
        rcRight.right = rcRight.left;
    // 8. Outer parts beside the frozen strips.
    m_arrAreaRects[AR_TOP_OVER_LEFT_FROZEN].SetRect(xL, rcTop.top, xL2, rcTop.bottom);
    m_arrAreaRects[AR_TOP_OVER_RIGHT_FROZEN].SetRect(xr2, rcTop.top, xR, rcTop.bottom);
    m_arrAreaRects[AR_BOTTOM_UNDER_LEFT_FROZEN].SetRect(xL, rcBottom.top, xL2, rcBottom.bottom);
    m_arrAreaRects[AR_BOTTOM_UNDER_RIGHT_FROZEN].SetRect(xr2, rcBottom.top, xR, rcBottom.bottom);
    m_arrAreaRects[AR_LEFT_BESIDE_TOP_FROZEN].SetRect(rcLeft.left, yT, rcLeft.right, yT2);
    m_arrAreaRects[AR_LEFT_BESIDE_BOTTOM_FROZEN].SetRect(rcLeft.left, g, rcLeft.right, yB);
    m_arrAreaRects[AR_RIGHT_BESIDE_TOP_FROZEN].SetRect(rcRight.left, yT, rcRight.right, yT2);
    m_arrAreaRects[AR_RIGHT_BESIDE_BOTTOM_FROZEN].SetRect(rcRight.left, g, rcRight.right, yB);
    // 9. Normalisation: the outer corners lower their left and top, the
    // others raise their right and bottom.
    for (int i = 0; i < AR_COUNT; ++i)
    {
        CRect& rc = m_arrAreaRects[i];
        // This test needs the four outer corners to stay next to each other in the enumeration,
        // with the top left one first and the bottom right one last.
        const bool bCorner = i >= AR_CORNER_TOP_LEFT && i <= AR_CORNER_BOTTOM_RIGHT;
        if (rc.right < rc.left)
        {
            if (bCorner)
                rc.left = rc.right;
            else
                rc.right = rc.left;
        }
        if (rc.bottom < rc.top)
        {
            if (bCorner)
                rc.top = rc.bottom;
            else
                rc.bottom = rc.top;
        }
    }
    // 10. The scroll area, not normalised; cached only when it has room.
    rcOut = CRect(xL2, yT2, xR2, yB2);
    // The caller gets the raw rectangle even when its width or height is negative. Such a
    // rectangle is not cached, so GetClientRectNoBars keeps asking the base class until a layout
    // leaves room.
    if (xR2 - xL2 > 0 && yB2 - yT2 > 0)
        m_rcClientCache = rcOut;
}

void CExtGridBaseWnd::GetClientRectNoBars(RECT& rc)
{
    if (m_rcClientCache.IsRectEmpty())
        CExtScrollWnd::GetClientRectNoBars(rc);
    else
        rc = m_rcClientCache;
}

// The cached area is dropped before the bars are updated, so that a client rectangle asked for
// during the update is not the one of the old layout.
void CExtGridBaseWnd::RecalcScrollLayout()
{
    m_rcClientCache.SetRectEmpty();
    UpdateScrollBars();
}

// ---- outer counts and extents -----------------------------------------------------------------------

int CExtGridBaseWnd::SetOuterCount(int& nStored, int nCount, bool bRedraw)
{
    // Returns the previous count, and an unchanged count causes no layout or redraw. The window
    // test lets the counts be set before the window exists. The value is stored without a range
    // check; the layout loops treat a negative count as no outer rows or columns.
    const int nOld = nStored;
    if (nOld == nCount)
        return nOld;
    nStored = nCount;
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return nOld;
}

int CExtGridBaseWnd::GetLeftOuterColumnCount()
{
    return m_nOuterLeft;
}

int CExtGridBaseWnd::GetRightOuterColumnCount()
{
    return m_nOuterRight;
}

int CExtGridBaseWnd::GetTopOuterRowCount()
{
    return m_nOuterTop;
}

int CExtGridBaseWnd::GetBottomOuterRowCount()
{
    return m_nOuterBottom;
}

int CExtGridBaseWnd::SetLeftOuterColumnCount(int nCount, bool bRedraw)
{
    return SetOuterCount(m_nOuterLeft, nCount, bRedraw);
}

int CExtGridBaseWnd::SetRightOuterColumnCount(int nCount, bool bRedraw)
{
    return SetOuterCount(m_nOuterRight, nCount, bRedraw);
}

int CExtGridBaseWnd::SetTopOuterRowCount(int nCount, bool bRedraw)
{
    return SetOuterCount(m_nOuterTop, nCount, bRedraw);
}

int CExtGridBaseWnd::SetBottomOuterRowCount(int nCount, bool bRedraw)
{
    return SetOuterCount(m_nOuterBottom, nCount, bRedraw);
}

// An index without a width of its own gets the default column width. SetOuterCount leaves the
// width maps alone, so a width set for an outer column is still there when the count shrinks and
// later grows back. The zero answer needs an inner row count of exactly 0; the -1 of virtual mode
// does not trigger it.
int CExtGridBaseWnd::GetOuterColumnWidth(bool bLeft, int nIndex, bool bZeroWithoutRows)
{
    if (bZeroWithoutRows && GetInnerRowCount() == 0)
        return 0;
    int nWidth = 0;
    if ((bLeft ? m_mapOuterLeftWidths : m_mapOuterRightWidths).Lookup(nIndex, nWidth))
        return nWidth;
    return GetDefaultColumnWidth();
}

// The row counterpart of GetOuterColumnWidth, with the same fallback to the default and the same
// test for a count of exactly 0, here on the inner columns.
int CExtGridBaseWnd::GetOuterRowHeight(bool bTop, int nIndex, bool bZeroWithoutColumns)
{
    if (bZeroWithoutColumns && GetInnerColumnCount() == 0)
        return 0;
    int nHeight = 0;
    if ((bTop ? m_mapOuterTopHeights : m_mapOuterBottomHeights).Lookup(nIndex, nHeight))
        return nHeight;
    return GetDefaultRowHeight();
}

// Only stores the width. The area rectangles follow at the next layout, so a caller who wants the
// change to show has to call RecalcScrollLayout and redraw.
void CExtGridBaseWnd::SetOuterColumnWidth(bool bLeft, int nIndex, int nWidth)
{
    (bLeft ? m_mapOuterLeftWidths : m_mapOuterRightWidths).SetAt(nIndex, nWidth);
}

// Sets the height of an outer row, as the counterpart of SetOuterColumnWidth, and likewise leaves
// layout and redraw to the caller.
void CExtGridBaseWnd::SetIndexMapEntry(bool bTop, int nIndex, int nHeight)
{
    (bTop ? m_mapOuterTopHeights : m_mapOuterBottomHeights).SetAt(nIndex, nHeight);
}

// Each chosen side goes back to the default extent, because the getters find no entry any more.
// The counts are kept and no layout is run.
void CExtGridBaseWnd::ResetOuterExtents(bool bLeftColumns, bool bRightColumns, bool bTopRows, bool bBottomRows)
{
    if (bLeftColumns)
        m_mapOuterLeftWidths.RemoveAll();
    if (bRightColumns)
        m_mapOuterRightWidths.RemoveAll();
    if (bTopRows)
        m_mapOuterTopHeights.RemoveAll();
    if (bBottomRows)
        m_mapOuterBottomHeights.RemoveAll();
}

// ---- inner counts, insert and remove ----------------------------------------------------------------

int CExtGridBaseWnd::GetInnerColumnCount()
{
    return m_nInnerColumns;
}

int CExtGridBaseWnd::GetInnerRowCount()
{
    return m_nInnerRows;
}

// Stores the count of one direction and keeps the scroll mode in step with it. A count of -1
// switches to virtual mode, and any other count set during virtual mode switches back to the mode
// remembered for that direction. Returns the previous count.
int CExtGridBaseWnd::SetInnerCount(bool bHorz, int nCount, bool bRedraw)
{
    const int nOld = bHorz ? GetInnerColumnCount() : GetInnerRowCount();
    if (nOld == nCount)
        return nOld;
    (bHorz ? m_nInnerColumns : m_nInnerRows) = nCount;
    // The size test in GetCachedExtentBefore is not enough here: removing 2 columns and inserting
    // 2 elsewhere, with no read in between, leaves the same number of entries but different
    // extents.
    InvalidateExtentCache();
    const int nMode = bHorz ? GetScrollModeH() : GetScrollModeV();
    int nNewMode = nMode;
    if (nCount == -1)
        nNewMode = SCROLL_MODE_VIRTUAL;
    else if (nMode == SCROLL_MODE_VIRTUAL)
        nNewMode = bHorz ? m_nModeAfterVirtualH : m_nModeAfterVirtualV;
    if (nNewMode != nMode)
    {
        // The mode change must not undo the count just stored.
        const int nStored = nCount;
        if (bHorz)
            SetScrollModeH(nNewMode, false);
        else
            SetScrollModeV(nNewMode, false);
        (bHorz ? m_nInnerColumns : m_nInnerRows) = nStored;
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return nOld;
}

int CExtGridBaseWnd::SetInnerColumnCount(int nCount, bool bRedraw)
{
    return SetInnerCount(true, nCount, bRedraw);
}

int CExtGridBaseWnd::SetInnerRowCount(int nCount, bool bRedraw)
{
    return SetInnerCount(false, nCount, bRedraw);
}

// Adds items and moves the focus and the selection so that they stay on the same cells. A position
// out of range appends. A count of 0 succeeds and can still redraw; a negative count, a negative
// stored count or virtual mode is refused with false.
bool CExtGridBaseWnd::InsertItems(bool bHorz, int nPosition, int nCount, bool bRedraw)
{
    const int n = bHorz ? GetInnerColumnCount() : GetInnerRowCount();
    if (nCount < 0 || (bHorz ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL || n < 0)
        return false;
    if (nCount > 0)
    {
        EndHover(true);
        if (nPosition < 0 || nPosition > n)
            nPosition = n;
        // The count grows before the focus and the selection move, because their new places may
        // exist only afterwards. With 10 columns and the focus on 9, inserting 2 at column 5 moves
        // it to 11, which is in range only once there are 12.
        SetInnerCount(bHorz, n + nCount, false);
        // An append lies behind every existing item, so nothing has to move.
        if (nPosition < n)
        {
            CPoint ptFocus = GetFocusCell();
            // The reference points into the local copy, so changing it has no effect on the grid
            // until SetFocusCell is called with the copy.
            LONG& nFocus = bHorz ? ptFocus.x : ptFocus.y;
            if (nFocus >= nPosition)
            {
                nFocus += nCount;
                SetFocusCell(ptFocus, false, false, false, false);
            }
            for (int i = 0; i < m_arrSelection.GetSize(); ++i)
            {
                CRect rc = m_arrSelection[i];
                LONG& nLow = bHorz ? rc.left : rc.top;
                LONG& nHigh = bHorz ? rc.right : rc.bottom;
                // Each end moves on its own. For a selection of 3 to 6, inserting 2 items at 5
                // gives 3 to 8, so the new items become selected, while inserting them at 3 moves
                // the whole range to 5 to 8. Ends before the position stay, negative ones
                // included.
                bool bChanged = false;
                for (LONG* pn : {&nLow, &nHigh})
                    if (*pn >= nPosition)
                    {
                        *pn += nCount;
                        bChanged = true;
                    }
                if (bChanged)
                    SetSelectionRange(i, rc, false);
            }
        }
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return true;
}

// Removes up to nCount items from nFirst on, all the rest when nCount is negative, and returns how
// many went. Of 10 items, asking for 5 from item 7 removes 3. A first item out of range or virtual
// mode removes nothing and returns 0.
int CExtGridBaseWnd::RemoveItems(bool bHorz, int nFirst, int nCount, bool bRedraw)
{
    const int n = bHorz ? GetInnerColumnCount() : GetInnerRowCount();
    if (nFirst < 0 || (bHorz ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_VIRTUAL || n < 0 || nFirst >= n)
        return 0;
    EndHover(true);
    const int nRemoved = std::min(nCount < 0 ? n : nCount, n - nFirst);
    const bool bCanRedraw = bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd);
    if (nRemoved == 0)
    {
        if (bCanRedraw)
        {
            RecalcScrollLayout();
            RefreshContent();
        }
        return 0;
    }
    const int nNewCount = n - nRemoved;
    SetInnerCount(bHorz, nNewCount, false);
    if (nNewCount == 0)
    {
        SetFocusedCellDefault(false);
        ClearSelection(false, false);
    }
    else
    {
        const int nLast = nFirst + nRemoved - 1;
        CPoint ptFocus = GetFocusCell();
        LONG& nFocus = bHorz ? ptFocus.x : ptFocus.y;
        // A focus behind the removed block moves up with its cell, one inside the block has lost
        // its cell and goes to the default, and one before the block stays.
        if (nFocus > nLast)
        {
            nFocus -= nRemoved;
            SetFocusCell(ptFocus, false, false, false, false);
        }
        else if (nFocus >= nFirst)
            SetFocusedCellDefault(false);
        for (int i = 0; i < m_arrSelection.GetSize();)
        {
            CRect rc = m_arrSelection[i];
            LONG& nLow = bHorz ? rc.left : rc.top;
            LONG& nHigh = bHorz ? rc.right : rc.bottom;
            // A range lying wholly in the removed block disappears. The index is not advanced
            // then, because the loop counts on the next range taking over place i.
            if (nLow >= nFirst && nLow <= nLast && nHigh >= nFirst && nHigh <= nLast)
            {
                RemoveSelectionRange(i, false);
                continue;
            }
            bool bChanged = false;
            for (LONG* pn : {&nLow, &nHigh})
            {
                if (*pn < nFirst)
                    continue;
                const LONG nOld = *pn;
                // Removing items 3 to 5 of 10 turns a range of 4 to 8 into 3 to 5: the low end
                // falls on the first item after the block, the high end moves up by 3. When the
                // tail goes there is no item after the block, so the end takes the last one left:
                // removing 7 to 9 turns 5 to 8 into 5 to 6.
                if (*pn > nLast)
                    *pn -= nRemoved;
                else
                    *pn = nFirst == nNewCount ? nNewCount - 1 : nFirst;
                bChanged = bChanged || *pn != nOld;
            }
            if (bChanged)
                SetSelectionRange(i, rc, false);
            ++i;
        }
    }
    if (bCanRedraw)
    {
        RecalcScrollLayout();
        RefreshContent();
    }
    return nRemoved;
}

bool CExtGridBaseWnd::InsertColumns(int nPosition, int nCount, bool bRedraw)
{
    return InsertItems(true, nPosition, nCount, bRedraw);
}

int CExtGridBaseWnd::RemoveColumns(int nFirst, int nCount, bool bRedraw)
{
    return RemoveItems(true, nFirst, nCount, bRedraw);
}

bool CExtGridBaseWnd::InsertRows(int nPosition, int nCount, bool bRedraw)
{
    return InsertItems(false, nPosition, nCount, bRedraw);
}

int CExtGridBaseWnd::RemoveRows(int nFirst, int nCount, bool bRedraw)
{
    return RemoveItems(false, nFirst, nCount, bRedraw);
}

// ---- visible ranges and extents before an item --------------------------------------------------------

namespace {

// The scrolled range of one direction in modes 0 and 1: the scrolling items
// [nFrom, nTo) laid out from 0, the window spanning nPos .. nPos + nSpan. An
// item belongs when it ends at or after nPos and starts at or before the
// span's end; those items follow each other, so with the running sums of the
// extents (pSums, entry i the start of item nFrom + i) both ends are found by
// bisection, else by walking from the first item.
template <typename TExtent>
void CalcPixelRange(int nFrom, int nTo, int nPos, int nSpan, int nClientStart, TExtent fnExtent,
                    const std::vector<long long>* pSums, int& nFirst, int& nLast, int& nStart)
{
    // These values mean an empty range, a last item below the first, and they stand for each early
    // return below. A loop from nFirst to nLast then does nothing.
    nFirst = 0;
    nLast = -1;
    nStart = nClientStart;
    if (nTo <= nFrom)
        return;
    const long long nEnd = static_cast<long long>(nPos) + nSpan;
    // With sums 0, 50, 120, 150, a position of 60 and a span of 60, the first end to reach 60 is
    // 120, so the range starts at item 1. The last start not beyond 120 is item 2, which only
    // touches the edge yet counts. nStart is 10 pixels before the client start, as item 1 begins
    // at 50. The bisection needs sums that never fall, so no extent may be negative.
    if (pSums != nullptr && pSums->size() == static_cast<size_t>(nTo - nFrom) + 1)
    {
        const std::vector<long long>& sums = *pSums;
        // The first item whose end (sums[i + 1]) reaches nPos.
        const auto itFirst = std::lower_bound(sums.begin() + 1, sums.end(), static_cast<long long>(nPos));
        if (itFirst == sums.end())
            return;
        const int i0 = static_cast<int>(itFirst - sums.begin()) - 1;
        // True only for a window ending before this item starts, which takes a negative position
        // or span.
        if (sums[static_cast<size_t>(i0)] > nEnd)
            return;
        // The last item whose start (sums[i]) lies at or before the end.
        const auto itLast = std::upper_bound(sums.begin(), sums.end() - 1, nEnd);
        const int i1 = static_cast<int>(itLast - sums.begin()) - 1;
        nFirst = nFrom + i0;
        nLast = nFrom + i1;
        nStart = ClampSum(nClientStart + sums[static_cast<size_t>(i0)] - nPos);
        return;
    }
    bool bFound = false;
    long long x = 0;
    for (int i = nFrom; i < nTo; ++i)
    {
        // The walk keeps the start of item i in x and its end in x2, so it applies the same
        // inclusive test as the bisection and can stop at the first item past the window.
        const long long x2 = x + fnExtent(i);
        if (x2 >= nPos && x <= nEnd)
        {
            if (!bFound)
            {
                bFound = true;
                nFirst = i;
                nStart = ClampSum(nClientStart + x - nPos);
            }
            nLast = i;
        }
        else if (bFound)
            break;
        x = x2;
    }
}

// The uniform form: every item w pixels.
void CalcUniformPixelRange(int nFrom, int nTo, int nPos, int nSpan, int nClientStart, int w, int& nFirst, int& nLast,
                           int& nStart)
{
    nFirst = 0;
    nLast = -1;
    nStart = nClientStart;
    const long long nCount = static_cast<long long>(nTo) - nFrom;
    if (nCount <= 0 || w <= 0)
        return;
    const long long nEnd = static_cast<long long>(nPos) + nSpan;
    // First: (i + 1) w >= nPos; last: i w <= nEnd.
    long long i0 = nPos <= 0 ? 0 : (static_cast<long long>(nPos) + w - 1) / w - 1;
    // With items of 20 pixels, a position of 50 and a span of 100, i0 is 69 / 20 - 1 = 2 and i1 is
    // 150 / 20 = 7, and nStart lies 10 pixels before the client start. A negative end needs its
    // own case because integer division rounds toward zero: -5 / 20 would be 0 and wrongly admit
    // item 0.
    long long i1 = nEnd < 0 ? -1 : nEnd / w;
    i0 = std::max<long long>(i0, 0);
    i1 = std::min(i1, nCount - 1);
    if (i0 > i1)
        return;
    nFirst = static_cast<int>(nFrom + i0);
    nLast = static_cast<int>(nFrom + i1);
    nStart = ClampSum(nClientStart + i0 * w - nPos);
}

// The item range of modes 2 and 3 from the item window's visible range: in
// mode 2 it ends at the last scrolling item (an empty direction has none).
void ClampItemRange(int nMode, int nCount, int nFrozenFar, int& nFirst, int& nLast)
{
    if (nMode != CExtScrollItemWnd::SCROLL_MODE_ITEMS)
        return;
    // Of 10 items with 2 frozen at the far end, the last scrolling one is 7, so a range reported
    // up to 9 is cut there. Virtual mode has no known count and returned above.
    nLast = std::min(nLast, nCount - nFrozenFar - 1);
    if (nLast < nFirst)
    {
        nFirst = 0;
        nLast = -1;
    }
}

} // namespace

// Gives the first and last scrolled column and the x where the first one starts. In pixel mode
// that x can lie left of the client, as the first column may be cut; in the item modes the first
// column starts exactly at the client's edge. No column in view gives 0 and -1.
void CExtGridBaseWnd::CalcScrolledColumnRange(int& nFirst, int& nLast, int& nStart)
{
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    const CRect rcFrozen = GetFrozenCounts();
    const int nMode = GetScrollModeH();
    // The comparison relies on the order of the mode values: items and virtual come after none and
    // pixels.
    if (nMode >= SCROLL_MODE_ITEMS)
    {
        const CRect rcRange = GetVisibleItemRange();
        nFirst = rcRange.left;
        nLast = rcRange.right;
        nStart = rcClient.left;
        ClampItemRange(nMode, GetInnerColumnCount(), rcFrozen.right, nFirst, nLast);
        return;
    }
    // A disabled bar counts as position 0, so that a leftover position cannot shift the range.
    const int nPos = IsScrollBarEnabled(true) ? GetScrollBarPos(SB_HORZ, false) : 0;
    const int nFrom = rcFrozen.left;
    const int nTo = GetInnerColumnCount() - rcFrozen.right;
    if ((GetItemWndStyle() & GBS_UNIFORM_COLUMNS) != 0)
    {
        CalcUniformPixelRange(nFrom, nTo, nPos, rcClient.Width(), rcClient.left, GetDefaultColumnWidth(), nFirst, nLast,
                              nStart);
        return;
    }
    long long nSum = 0;
    // The call is made to bring m_vecColumnSums up to date; the sum it returns, the one before the
    // first scrolling column, is not used. When it fails, CalcPixelRange gets no sums and walks
    // the columns.
    const bool bSums = nMode == SCROLL_MODE_PIXELS && GetCachedExtentBefore(true, nFrom, nSum);
    CalcPixelRange(
        nFrom, nTo, nPos, rcClient.Width(), rcClient.left,
        [this](int i) {
            int nBefore = 0, nAfter = 0;
            return GetColumnExtent(i, nBefore, nAfter);
        },
        bSums ? &m_vecColumnSums : nullptr, nFirst, nLast, nStart);
}

// The row counterpart of CalcScrolledColumnRange, with the same rules on the vertical bar and the
// row sums.
void CExtGridBaseWnd::CalcScrolledRowRange(int& nFirst, int& nLast, int& nStart)
{
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    const CRect rcFrozen = GetFrozenCounts();
    const int nMode = GetScrollModeV();
    if (nMode >= SCROLL_MODE_ITEMS)
    {
        const CRect rcRange = GetVisibleItemRange();
        nFirst = rcRange.top;
        nLast = rcRange.bottom;
        nStart = rcClient.top;
        ClampItemRange(nMode, GetInnerRowCount(), rcFrozen.bottom, nFirst, nLast);
        return;
    }
    const int nPos = IsScrollBarEnabled(false) ? GetScrollBarPos(SB_VERT, false) : 0;
    const int nFrom = rcFrozen.top;
    const int nTo = GetInnerRowCount() - rcFrozen.bottom;
    if ((GetItemWndStyle() & GBS_UNIFORM_ROWS) != 0)
    {
        CalcUniformPixelRange(nFrom, nTo, nPos, rcClient.Height(), rcClient.top, GetDefaultRowHeight(), nFirst, nLast,
                              nStart);
        return;
    }
    long long nSum = 0;
    const bool bSums = nMode == SCROLL_MODE_PIXELS && GetCachedExtentBefore(false, nFrom, nSum);
    CalcPixelRange(
        nFrom, nTo, nPos, rcClient.Height(), rcClient.top,
        [this](int i) {
            int nBefore = 0, nAfter = 0;
            return GetRowExtent(i, nBefore, nAfter);
        },
        bSums ? &m_vecRowSums : nullptr, nFirst, nLast, nStart);
}

// ---- the page in items ------------------------------------------------------------------------------------

CSize CExtGridBaseWnd::CalcPageSizeInItems(int nDirection)
{
    // The base answer stands for a direction that is not in item mode; for the others the loop
    // below replaces it with a count of whole items that fit.
    CSize size = CExtScrollItemWnd::CalcPageSizeInItems(nDirection);
    const bool arrItems[2] = {GetScrollModeH() == SCROLL_MODE_ITEMS, GetScrollModeV() == SCROLL_MODE_ITEMS};
    if (!arrItems[0] && !arrItems[1])
        return size;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    const CRect rcFrozen = GetFrozenCounts();
    const CPoint ptPos = GetScrollPositions();
    for (int d = 0; d < 2; ++d)
    {
        if (!arrItems[d])
            continue;
        const bool bHorz = d == 0;
        // The area can come out negative when the frozen strips do not fit. It is taken as 0 then,
        // and the page still ends up as at least one item, so that paging moves.
        const long long A = std::max(bHorz ? rcClient.Width() : rcClient.Height(), 0);
        const int nNear = bHorz ? rcFrozen.left : rcFrozen.top;
        const int nScrolling =
            (bHorz ? GetInnerColumnCount() : GetInnerRowCount()) - nNear - (bHorz ? rcFrozen.right : rcFrozen.bottom);
        const int nPos = bHorz ? ptPos.x : ptPos.y;
        auto fnExtent = [&](int i) {
            int nBefore = 0, nAfter = 0;
            return bHorz ? GetColumnExtent(nNear + i, nBefore, nAfter) : GetRowExtent(nNear + i, nBefore, nAfter);
        };
        int nItems = 0;
        long long nSum = 0;
        // Whole items only; a step that no longer fits ends the count.
        auto fnAdd = [&](int i) {
            const int nExtent = fnExtent(i);
            if (nSum + nExtent > A)
                return false;
            nSum += nExtent;
            ++nItems;
            return true;
        };
        int nBack = nPos - 1;
        // Counts forward from the position, then backward if the items run out. With items of 40
        // and an area of 100, position 0 gives a page of 2. At the last of 5 items only one lies
        // ahead, and the item before it fills the page up to 2 again. A negative direction counts
        // just the items before the position.
        if (nDirection >= 0)
        {
            int i = std::max(nPos, 0);
            for (; i < nScrolling; ++i)
                if (!fnAdd(i))
                    break;
            // The last item reached with room left: the page goes on
            // before the position.
            if (i < nScrolling)
                nBack = -1;
        }
        // The start is held at the last scrolling item, in case the position lies beyond it.
        for (int i = std::min(nBack, nScrolling - 1); i >= 0; --i)
            if (!fnAdd(i))
                break;
        (bHorz ? size.cx : size.cy) = std::max(nItems, 1);
    }
    return size;
}

// The distance scrolled when this column comes first. A column equal to the count is allowed and
// gives the extent up to the end, which EnsureItemVisible uses to find an item's far edge. Other
// values out of range give 0.
int CExtGridBaseWnd::GetColumnsExtentBefore(int nColumn)
{
    if (nColumn < 0 || nColumn > GetInnerColumnCount())
        return 0;
    if ((GetItemWndStyle() & GBS_UNIFORM_COLUMNS) != 0)
        return ClampSum(static_cast<long long>(nColumn) * GetDefaultColumnWidth());
    const int nFrom = GetFrozenCounts().left;
    long long nSum = 0;
    // The cache refuses frozen columns. The sum below then handles them: one in the left strip
    // makes a negative count and so gives 0, and one in the right strip is added up column by
    // column.
    if (GetScrollModeH() == SCROLL_MODE_PIXELS && GetCachedExtentBefore(true, nColumn, nSum))
        return ClampSum(nSum);
    return SumColumnExtents(nFrom, nColumn - nFrom);
}

// The row counterpart of GetColumnsExtentBefore; a row equal to the count is allowed here as well.
int CExtGridBaseWnd::GetRowsExtentBefore(int nRow)
{
    if (nRow < 0 || nRow > GetInnerRowCount())
        return 0;
    if ((GetItemWndStyle() & GBS_UNIFORM_ROWS) != 0)
        return ClampSum(static_cast<long long>(nRow) * GetDefaultRowHeight());
    const int nFrom = GetFrozenCounts().top;
    long long nSum = 0;
    if (GetScrollModeV() == SCROLL_MODE_PIXELS && GetCachedExtentBefore(false, nRow, nSum))
        return ClampSum(nSum);
    return SumRowExtents(nFrom, nRow - nFrom);
}

// ---- scrolling an item into view ------------------------------------------------------------------------

bool CExtGridBaseWnd::EnsureColumnVisible(int nColumn, bool bRedraw)
{
    return EnsureItemVisible(true, nColumn, bRedraw);
}

bool CExtGridBaseWnd::EnsureRowVisible(int nRow, bool bRedraw)
{
    return EnsureItemVisible(false, nRow, bRedraw);
}

// Works out the scroll position that brings the item into view and scrolls by the difference to
// the current one. Locked visibility and a direction that does not scroll count as success, while
// virtual mode and an item out of range return false.
bool CExtGridBaseWnd::EnsureItemVisible(bool bHorz, int nItem, bool bRedraw)
{
    if (bHorz ? IsColumnVisibilityLocked() : IsRowVisibilityLocked())
        return true;
    if (nItem < 0)
        return false;
    const int nMode = bHorz ? GetScrollModeH() : GetScrollModeV();
    if (nMode == SCROLL_MODE_NONE)
        return true;
    if (nMode == SCROLL_MODE_VIRTUAL)
        return false;
    const int nCount = bHorz ? GetInnerColumnCount() : GetInnerRowCount();
    if (nItem >= nCount)
        return false;
    const CRect rcFrozen = GetFrozenCounts();
    const int nFrozenNear = bHorz ? rcFrozen.left : rcFrozen.top;
    const int nFrozenFar = bHorz ? rcFrozen.right : rcFrozen.bottom;
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    const int P = GetScrollBarPos(nBar, false);
    const int nLimit = GetScrollBarLimit(nBar);
    int nTarget = P;
    // Frozen items are not moved by the scroll position, so there is nothing to scroll for them.
    const bool bStays =
        !IsScrollBarEnabled(bHorz) || nItem < nFrozenNear || nItem > nCount - nFrozenFar - 1 || P > nLimit;
    if (!bStays)
    {
        int nFirst = 0, nLast = -1, nStart = 0;
        if (bHorz)
            CalcScrolledColumnRange(nFirst, nLast, nStart);
        else
            CalcScrolledRowRange(nFirst, nLast, nStart);
        CRect rcClient;
        GetClientRectNoBars(rcClient);
        const bool bUniform = (GetItemWndStyle() & (bHorz ? GBS_UNIFORM_COLUMNS : GBS_UNIFORM_ROWS)) != 0;
        // Scroll positions count from the first scrolling item, so k is the item's place behind
        // the near frozen strip, and q is how many default extents fit whole into the area.
        const int k = nItem - nFrozenNear;
        const int A = bHorz ? rcClient.Width() : rcClient.Height();
        const int w = std::max(bHorz ? GetDefaultColumnWidth() : GetDefaultRowHeight(), 1);
        const int q = A / w;
        // The rows' pixel targets are one pixel further down than the
        // columns'. The far item takes the last whole place of the area also
        // when the area holds a whole number of items (r of 0), else it would
        // stay just out of view; a row that fits an area under two rows high
        // shows whole at the top instead; in items both directions place it alike, as
        // the first item when the area holds one item or less, else with
        // q − 1 whole items before it.
        const int nRowExtra = bHorz ? 0 : 1;
        // In pixel mode the first item may be partly scrolled out, so it is aligned again even
        // though it is in the range. In item mode the first item already starts at the edge.
        if (nItem < nFirst || (nItem == nFirst && nMode == SCROLL_MODE_PIXELS))
        {
            if (nMode == SCROLL_MODE_PIXELS)
                nTarget = bUniform ? k * w : (bHorz ? GetColumnsExtentBefore(nItem) : GetRowsExtentBefore(nItem));
            else
                nTarget = k;
        }
        else if (nItem >= nLast)
        {
            if (nMode == SCROLL_MODE_PIXELS)
            {
                // Puts the item's far edge on the far edge of the area. With sums 0, 50, 120, 150,
                // no frozen columns and an area of 100, column 2 gets 150 - 100 = 50.
                if (!bUniform)
                    nTarget = (bHorz ? GetColumnsExtentBefore(nItem + 1) : GetRowsExtentBefore(nItem + 1)) - A;
                else if (A <= w)
                    nTarget = k * w + nRowExtra;
                else if (q == 1)
                    nTarget = k * w; // a row that fits shows whole, at the top
                else
                    nTarget = (k - q + 1) * w + nRowExtra;
            }
            else if (bUniform)
            {
                // With items of 20 and an area of 110, q is 5, and item 9 gets position 5, so that
                // items 5 to 9 show whole.
                nTarget = A <= w ? k : k - q + 1;
            }
            else
            {
                // Walks back from the item while the extents added so far stay below the area.
                // With extents of 40, an area of 100, no frozen items and the position at 3, item
                // 9 adds 40, item 8 makes 80 and item 7 would make 120, so m stops at 8 and items
                // 8 and 9 show. The walk also ends when it reaches the current position.
                int m = nItem + 1;
                long long nSum = 0;
                while (m > nFrozenNear && m - nFrozenNear - 1 != P)
                {
                    int nBefore = 0, nAfter = 0;
                    nSum += bHorz ? GetColumnExtent(m - 1, nBefore, nAfter) : GetRowExtent(m - 1, nBefore, nAfter);
                    if (nSum >= A)
                        break;
                    --m;
                }
                if (nCount >= nLimit)
                    nTarget = m - nFrozenNear;
            }
        }
    }
    // When the position changes, the scroll is carried out whatever bRedraw says; the flag decides
    // only about the refresh when nothing moves.
    if (nTarget != P)
        return bHorz ? ScrollByOffset(nTarget - P, 0, true) : ScrollByOffset(0, nTarget - P, true);
    if (bRedraw)
        RefreshContent();
    return true;
}

// ---- scrolling --------------------------------------------------------------------------------------------

bool CExtGridBaseWnd::ScrollByOffset(int dx, int dy, bool bDoScroll)
{
    // An offset of zero leaves an expanded cell open. A real one closes it even if the active
    // editor then makes the scroll fail.
    if (dx != 0 || dy != 0)
        DismissContentExpand();
    if (GetActiveEditorHwnd() != nullptr)
        return false;
    const CPoint ptOld = GetScrollPositions();
    const CSize sizePageOld = GetPageSize(1);
    if (!CExtScrollItemWnd::ScrollByOffset(dx, dy, bDoScroll))
        return false;
    bool bResult = true;
    const CSize sizePage = GetPageSize(1);
    // In item mode the page depends on the extents at the position, so the scroll itself can
    // change it. The layout is then redone, and any distance still missing is made up: from 10 by
    // 5 the target is 15, so if the grid stands at 13 it scrolls 2 more.
    if (sizePage != sizePageOld)
    {
        RecalcScrollLayout();
        const CPoint ptTarget(ptOld.x + dx, ptOld.y + dy);
        const CPoint ptNow = GetScrollPositions();
        if (ptTarget != ptNow)
            bResult = CExtScrollItemWnd::ScrollByOffset(ptTarget.x - ptNow.x, ptTarget.y - ptNow.y, bDoScroll);
    }
    const bool bVirtualH = GetScrollModeH() == SCROLL_MODE_VIRTUAL;
    const bool bVirtualV = GetScrollModeV() == SCROLL_MODE_VIRTUAL;
    if (bVirtualH || bVirtualV)
    {
        const DWORD dwBits =
            (bVirtualH ? static_cast<DWORD>(NOTIFY_SKIP_H) : 0u) | (bVirtualV ? static_cast<DWORD>(NOTIFY_SKIP_V) : 0u);
        // The skip bits are set for this layout update alone and cover only the virtual
        // directions; the other notify flags are not touched.
        m_dwNotifyFlags |= dwBits;
        RecalcScrollLayout();
        m_dwNotifyFlags &= ~dwBits;
    }
    return bResult;
}

bool CExtGridBaseWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetActiveEditorHwnd() != nullptr)
        return false;
    DismissContentExpand();
    const bool bResult = CExtScrollItemWnd::HandleMouseWheel(nFlags, zDelta, pt);
    // The wheel moves the cells under a pointer that stands still, so the hover is worked out
    // again after the scroll. The point arrives in screen coordinates and has to be converted
    // first.
    CPoint ptClient = pt;
    ScreenToClient(&ptClient);
    OnHoverMove(ptClient);
    return bResult;
}

// Counts the selection ranges that cover a cell, both ends included. A negative column or row
// matches any, so column -1 with row 8 counts the ranges that touch row 8. With both negative the
// answer is 0, not the number of ranges.
int CExtGridBaseWnd::CountSelectionRangesAt(int nColumn, int nRow)
{
    if (nColumn < 0 && nRow < 0)
        return 0;
    int nFound = 0;
    const int nRanges = GetSelectionRangeCount();
    for (int i = 0; i < nRanges; ++i)
    {
        const CRect rc = GetSelectionRange(true, i);
        const bool bColumn = nColumn < 0 || (nColumn >= rc.left && nColumn <= rc.right);
        const bool bRow = nRow < 0 || (nRow >= rc.top && nRow <= rc.bottom);
        if (bColumn && bRow)
            ++nFound;
    }
    return nFound;
}
