// CExtGridWnd: inner extents kept in the header cells, their limits,
// setting them, best fit, the proportional layout, and the virtual
// directions' questions to the provider.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Reads, limits and changes the widths of columns and the heights of rows, which are kept in one
// chosen cell per item. GetExtentCell picks that cell, and the column and row forms share their
// code through a bColumns flag. SetItemExtent stores a size, lets ProportionalLayout spread the
// difference over other items where the style asks for it, and may trigger a best fit in the other
// direction. TrackResize turns mouse positions into such calls during a drag, between the limits
// taken at the press. Code that writes an extent into a cell must call InvalidateExtentCache
// afterwards.
constexpr int kNoMaximumLimit = 32767;

// What a header cell holds of its item's extent; absent values as the
// extent operations read them.
struct ExtentValues
{
    // The item's own size, without the spaces before and after it.
    int nExtent = 0;
    int nBefore = 0;
    int nAfter = 0;
    int nMin = 0;
    int nMax = kNoMaximumLimit;
    // A weight relative to the other items' weights; they needn't add up to 1. An item with 0 gets
    // nothing from the proportional step, only single pixels.
    double dShare = 0.0;
};

} // namespace

// Index 0 of the near header area holds the extent, then index 0 of the far one, then the first
// inner cell across. Readers and writers must agree on this choice: once a grid without outer rows
// gets a top one, column widths are read from there and no longer from inner row 0. Null for a
// negative index.
CExtGridCell* CExtGridWnd::GetExtentCell(bool bColumns, int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    if (bColumns)
    {
        if (GetTopOuterRowCount() > 0)
            return GetCell(nIndex, 0, 0, -1);
        if (GetBottomOuterRowCount() > 0)
            return GetCell(nIndex, 0, 0, 1);
        return GetCell(nIndex, 0, 0, 0);
    }
    if (GetLeftOuterColumnCount() > 0)
        return GetCell(0, nIndex, -1, 0);
    if (GetRightOuterColumnCount() > 0)
        return GetCell(0, nIndex, 1, 0);
    return GetCell(0, nIndex, 0, 0);
}

// The result includes both spaces, which are also handed out separately: an extent of 80 with 2
// before and 3 after gives 85. The base class answers for uniform columns, for a column without a
// cell and for a cell that holds no extent.
int CExtGridWnd::GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter)
{
    if ((GetItemWndStyle() & GBS_UNIFORM_COLUMNS) == 0)
        if (const CExtGridCell* pCell = GetExtentCell(true, nColumn))
        {
            INT nExtent = 0;
            if (pCell->GetExtent(nExtent, 0))
            {
                // A space the cell can't give counts as 0, whatever the failed call left in the
                // variable.
                INT nBefore = 0, nAfter = 0;
                if (!pCell->GetExtraSpace(nBefore, false))
                    nBefore = 0;
                if (!pCell->GetExtraSpace(nAfter, true))
                    nAfter = 0;
                nSpaceBefore = nBefore;
                nSpaceAfter = nAfter;
                return nExtent + nBefore + nAfter;
            }
        }
    return CExtGridBaseWnd::GetColumnExtent(nColumn, nSpaceBefore, nSpaceAfter);
}

// The row counterpart of GetColumnExtent, with the same total and the same three cases left to the
// base class.
int CExtGridWnd::GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter)
{
    if ((GetItemWndStyle() & GBS_UNIFORM_ROWS) == 0)
        if (const CExtGridCell* pCell = GetExtentCell(false, nRow))
        {
            INT nExtent = 0;
            if (pCell->GetExtent(nExtent, 0))
            {
                INT nBefore = 0, nAfter = 0;
                if (!pCell->GetExtraSpace(nBefore, false))
                    nBefore = 0;
                if (!pCell->GetExtraSpace(nAfter, true))
                    nAfter = 0;
                nSpaceBefore = nBefore;
                nSpaceAfter = nAfter;
                return nExtent + nBefore + nAfter;
            }
        }
    return CExtGridBaseWnd::GetRowExtent(nRow, nSpaceBefore, nSpaceAfter);
}

// Answers whether the item can be resized at all, which is false when both limits come out equal.
// In a proportional direction without scrolling the later items must take up the change, so their
// limits narrow the item's own.
bool CExtGridWnd::GetItemExtentLimits(bool bColumns, int nIndex, int& nMin, int& nMax)
{
    if ((GetItemWndStyle() & (bColumns ? GBS_UNIFORM_COLUMNS : GBS_UNIFORM_ROWS)) != 0)
    {
        // Uniform items share one size, so no cell is asked.
        nMin = 2;
        nMax = kNoMaximumLimit;
        return true;
    }
    const auto fnLimits = [this, bColumns](int i, int& nLow, int& nHigh) {
        // A missing cell or a missing limit leaves the range 0 to 32767.
        nLow = 0;
        nHigh = kNoMaximumLimit;
        if (const CExtGridCell* pCell = GetExtentCell(bColumns, i))
        {
            INT n = 0;
            if (pCell->GetExtent(n, -1))
                nLow = n;
            if (pCell->GetExtent(n, 1))
                nHigh = n;
        }
    };
    fnLimits(nIndex, nMin, nMax);
    const int nMode = bColumns ? GetScrollModeH() : GetScrollModeV();
    const DWORD dwBit = bColumns ? GSS_PROPORTIONAL_COLUMNS : GSS_PROPORTIONAL_ROWS;
    if (nMode == SCROLL_MODE_NONE && (m_dwSecondStyle & dwBit) != 0)
    {
        // The items from this one to the last keep their total.
        const int nCount = bColumns ? GetInnerColumnCount() : GetInnerRowCount();
        // Wide sums, because 70000 items with a maximum of 32767 each come to 2293690000, more
        // than an int holds.
        long long nTotal = 0, nOtherMin = 0, nOtherMax = 0;
        for (int i = nIndex; i < nCount; ++i)
        {
            int nBefore = 0, nAfter = 0;
            const int nExtent = bColumns ? GetColumnExtent(i, nBefore, nAfter) : GetRowExtent(i, nBefore, nAfter);
            const long long nShare = static_cast<long long>(nExtent) + nBefore + nAfter;
            nTotal += nShare;
            if (i == nIndex)
                continue;
            int nLow = 0, nHigh = 0;
            if (GetExtentCell(bColumns, i) != nullptr)
            {
                fnLimits(i, nLow, nHigh);
                nOtherMin += nLow;
                nOtherMax += nHigh;
            }
            else
            {
                // An item without a cell can't store another size, so it counts as fixed in both
                // sums.
                nOtherMin += nShare;
                nOtherMax += nShare;
            }
        }
        const int nCellMin = nMin, nCellMax = nMax;
        // Example without extra spaces: items of 100, 80 and 60 total 240, and the first has a
        // minimum of 10. If the others may shrink to 20 each, it can grow to 240 - 40 = 200. If
        // they may grow to 90 each, it can't go below 240 - 180 = 60.
        nMax = int(std::min<long long>(nCellMax, std::max<long long>(nCellMin, nTotal - nOtherMin)));
        nMin = int(std::max<long long>(nCellMin, std::min<long long>(nCellMax, nTotal - nOtherMax)));
        // Limits that cross, a minimum of 50 with a maximum of 30 for instance, collapse to the
        // maximum.
        if (nMin > nMax)
            nMin = nMax;
    }
    return nMin != nMax;
}

bool CExtGridWnd::GetColumnExtentLimits(int nColumn, int& nMin, int& nMax)
{
    return GetItemExtentLimits(true, nColumn, nMin, nMax);
}

bool CExtGridWnd::GetRowExtentLimits(int nRow, int& nMin, int& nMax)
{
    return GetItemExtentLimits(false, nRow, nMin, nMax);
}

// TrackResize passes each new mouse extent through here, and the unnamed parameters give an
// override the pressed item and the direction. The maximum is applied last and so wins over a
// larger minimum.
void CExtGridWnd::ClampExtent(int& nExtent, int nMin, int nMax, const CExtGridHitTestInfo&, bool)
{
    if (nExtent < nMin)
        nExtent = nMin;
    if (nExtent > nMax)
        nExtent = nMax;
}

// Also works before the window exists; then only the repainting and the scroll bars are left out.
// False means that the item has no cell or that the cell refused the size.
bool CExtGridWnd::SetItemExtent(bool bColumns, int nIndex, int nExtent)
{
    const bool bWindow = m_hWnd != nullptr && ::IsWindow(m_hWnd);
    if ((GetItemWndStyle() & (bColumns ? GBS_UNIFORM_COLUMNS : GBS_UNIFORM_ROWS)) != 0)
    {
        // One default size serves all items here, so nIndex plays no part.
        if (bColumns)
            SetDefaultColumnWidth(nExtent, false);
        else
            SetDefaultRowHeight(nExtent, false);
        if (bWindow)
        {
            Invalidate();
            UpdateScrollBars();
        }
        return true;
    }
    CExtGridCell* pCell = GetExtentCell(bColumns, nIndex);
    if (pCell == nullptr)
        return false;
    INT nMin = 0, nMax = INT_MAX;
    if (!pCell->GetExtent(nMin, -1))
        nMin = 0;
    if (!pCell->GetExtent(nMax, 1))
        nMax = INT_MAX;
    // The size is clamped to the cell's limits without an error: asking for 5 with a minimum of 20
    // stores 20.
    nExtent = std::min(std::max(nExtent, int(nMin)), int(nMax));
    if (!pCell->SetExtent(nExtent, 0))
        return false;
    // Must precede the layout and the best fit below, which ask for extents again and have to see
    // the new one.
    InvalidateExtentCache();
    bool bProportional = false;
    if ((bColumns ? GetScrollModeH() : GetScrollModeV()) == SCROLL_MODE_NONE &&
        (m_dwSecondStyle & (bColumns ? GSS_PROPORTIONAL_COLUMNS : GSS_PROPORTIONAL_ROWS)) != 0)
    {
        CRect rcClient;
        GetClientRectNoBars(rcClient);
        // nIndex is passed as the fixed item: it keeps the size just set, and the items after it
        // absorb the difference first.
        ProportionalLayout(bColumns ? rcClient.Width() : rcClient.Height(), bColumns, nIndex);
        bProportional = true;
    }
    if (bWindow)
        Invalidate(TRUE);
    // A new width may change the heights that the rows need, and a new height the widths.
    if (bColumns)
        OnColumnChangedBestFit(nIndex, true);
    else
        OnRowChangedBestFit(nIndex, true);
    // After a proportional layout the direction has no scrolling, so its bars needn't follow.
    if (bWindow && !bProportional)
        UpdateScrollBars();
    return true;
}

// Makes the items fill nTotal. With a negative nFixedIndex all items are free; otherwise those up
// to and including it are kept and the later ones adapt. The difference is divided by the shares
// first, and what rounding and limits leave over goes out pixel by pixel.
void CExtGridWnd::ProportionalLayout(int nTotal, bool bColumns, int nFixedIndex)
{
    const int nCount = bColumns ? GetInnerColumnCount() : GetInnerRowCount();
    if (nTotal < 1 || nCount < 1)
        return;
    std::vector<ExtentValues> vecItems(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        ExtentValues& v = vecItems[size_t(i)];
        int nBefore = 0, nAfter = 0;
        const int nWhole = bColumns ? GetColumnExtent(i, nBefore, nAfter) : GetRowExtent(i, nBefore, nAfter);
        v.nBefore = std::max(0, nBefore);
        v.nAfter = std::max(0, nAfter);
        // The getters return the extent with its spaces, so these are taken off again to get the
        // part that may change.
        v.nExtent = std::max(0, nWhole - v.nBefore - v.nAfter);
        if (const CExtGridCell* pCell = GetExtentCell(bColumns, i))
        {
            INT n = 0;
            if (pCell->GetExtent(n, -1))
                v.nMin = n;
            if (pCell->GetExtent(n, 1))
                v.nMax = n;
            double d = 0.0;
            if (pCell->GetExtentPercent(d))
                v.dShare = d;
        }
    }
    long long nAvailable = nTotal, nSum = 0, nSpaces = 0;
    double dShares = 0.0;
    bool bAllAtMin = true, bAllAtMax = true, bCanGrow = false, bCanShrink = false;
    const int nFirstFree = nFixedIndex >= 0 ? nFixedIndex + 1 : 0;
    for (int i = 0; i < nCount; ++i)
    {
        const ExtentValues& v = vecItems[size_t(i)];
        if (i < nFirstFree)
        {
            // A kept item uses up its whole size, spaces included, before the free ones are
            // considered.
            nAvailable -= static_cast<long long>(v.nExtent) + v.nBefore + v.nAfter;
            continue;
        }
        nSum += v.nExtent;
        nSpaces += static_cast<long long>(v.nBefore) + v.nAfter;
        if (v.nExtent >= v.nMin && v.nExtent <= v.nMax)
            dShares += v.dShare;
        bAllAtMin = bAllAtMin && v.nExtent <= v.nMin;
        bAllAtMax = bAllAtMax && v.nExtent >= v.nMax;
        bCanGrow = bCanGrow || v.nExtent < v.nMax;
        bCanShrink = bCanShrink || v.nExtent > v.nMin;
    }
    // Both flags also stay true when no item is free, as with the last item fixed; the sizes are
    // then left as they are.
    if (bAllAtMin && bAllAtMax)
        return;
    const long long nTarget = std::max<long long>(0, nAvailable - nSpaces);
    // Positive when the free items must grow, negative when they must shrink. With 300 to fill and
    // 260 in use it is 40.
    long long nRemainder = nTarget - nSum;
    if (nRemainder == 0 || (nRemainder > 0 && !bCanGrow) || (nRemainder < 0 && !bCanShrink))
        return;
    const auto fnStore = [this, bColumns](int i, int nExtent) {
        if (CExtGridCell* pCell = GetExtentCell(bColumns, i))
            pCell->SetExtent(nExtent, 0);
    };
    // The shares.
    const long long nDelta = nRemainder;
    // Shares are taken from the original difference, not from the shrinking remainder, or later
    // items would get too little. With three equal shares and 100 to give, each gets 33 after
    // truncation and 1 is left for the pixel passes. The test also keeps a zero sum out of the
    // division.
    if (dShares != 0.0)
        for (int i = nFirstFree; i < nCount; ++i)
        {
            ExtentValues& v = vecItems[size_t(i)];
            if ((nDelta < 0 && v.nExtent <= v.nMin) || (nDelta > 0 && v.nExtent >= v.nMax))
                continue;
            const long long t = static_cast<long long>(v.dShare * double(nDelta) / dShares);
            if (t == 0)
                continue;
            const int nOld = v.nExtent;
            // An item of 90 with a maximum of 100 that is offered 50 ends at 100; the remainder
            // falls by 10, not by 50.
            v.nExtent = int(std::min<long long>(std::max<long long>(v.nExtent + t, v.nMin), v.nMax));
            fnStore(i, v.nExtent);
            // What a clamped item could not take stays in the remainder for
            // the pixel passes, so the items still fill the total.
            nRemainder -= v.nExtent - nOld;
        }
    // One pixel at a time over a run of items while a pass makes progress.
    const auto fnPixelPasses = [&](int nFrom, int nTo, bool bStopAtBounds) {
        bool bProgress = true;
        while (nRemainder != 0 && bProgress)
        {
            bProgress = false;
            bool bMin = true, bMax = true;
            for (int i = nFrom; i < nTo && nRemainder != 0; ++i)
            {
                ExtentValues& v = vecItems[size_t(i)];
                // Only an item strictly between its limits moves, so a single step can't carry it
                // past either.
                if (v.nExtent > v.nMin && v.nExtent < v.nMax)
                {
                    v.nExtent += nRemainder > 0 ? 1 : -1;
                    nRemainder += nRemainder > 0 ? -1 : 1;
                    fnStore(i, v.nExtent);
                    bProgress = true;
                }
            }
            for (int i = nFrom; i < nTo; ++i)
            {
                bMin = bMin && vecItems[size_t(i)].nExtent <= vecItems[size_t(i)].nMin;
                bMax = bMax && vecItems[size_t(i)].nExtent >= vecItems[size_t(i)].nMax;
            }
            // Stops once the whole run stands at its minimum or at its maximum.
            if (bStopAtBounds && (bMin || bMax))
                break;
        }
    };
    fnPixelPasses(nFirstFree, nCount, nFixedIndex < 0);
    // What the free items couldn't absorb falls to the kept ones, the fixed item included.
    if (nFixedIndex >= 0 && nRemainder != 0)
        fnPixelPasses(0, std::min(nFixedIndex + 1, nCount), true);
    InvalidateExtentCache();
}

// The default keeps the measured size. An override is called for each measured cell while that
// cell's font is still selected.
int CExtGridWnd::AdjustMeasuredExtent(const CExtGridCell&, int nExtent, bool, int, int, int, int)
{
    return nExtent;
}

// Measures the chosen cells of one item and gives it the largest result. True also covers an item
// that already fitted; false means that nothing could be fitted. Uniform items are refused because
// they have no size of their own.
bool CExtGridWnd::BestFitItem(bool bColumns, int nIndex, int nType, bool bHeaders, bool bInner, bool bVisibleOnly,
                              bool bRedraw)
{
    if (nIndex < 0 || (!bHeaders && !bInner) ||
        (GetItemWndStyle() & (bColumns ? GBS_UNIFORM_COLUMNS : GBS_UNIFORM_ROWS)) != 0)
        return false;
    // The items across: columns measure their rows.
    int nFrom = 0, nTo = bColumns ? GetInnerRowCount() : GetInnerColumnCount();
    const bool bAcrossVirtual = (bColumns ? GetScrollModeV() : GetScrollModeH()) == SCROLL_MODE_VIRTUAL;
    // A virtual direction is measured over the visible items only, as is a caller's request for
    // them.
    if (bVisibleOnly || bAcrossVirtual)
    {
        const CRect rcVisible = GetVisibleItemRange();
        nFrom = bColumns ? rcVisible.top : rcVisible.left;
        // The visible range includes its last item while the loops stop before nTo, hence the 1:
        // items 3 to 7 become 3 up to 8.
        nTo = (bColumns ? rcVisible.bottom : rcVisible.right) + 1;
        if (nTo <= nFrom)
            return false;
    }
    else
    {
        const int nAreaCount = nType < 0   ? (bColumns ? GetLeftOuterColumnCount() : GetTopOuterRowCount())
                               : nType > 0 ? (bColumns ? GetRightOuterColumnCount() : GetBottomOuterRowCount())
                                           : (bColumns ? GetInnerColumnCount() : GetInnerRowCount());
        if (nIndex >= nAreaCount)
            return false;
    }
    // (item across, its area type) pairs to measure.
    std::vector<std::pair<int, int>> vecCells;
    if (bHeaders)
    {
        // For an item of an outer area, the cells to measure lie along the inner items. For an
        // inner item, they are its cells in the near and far header areas.
        if (nType != 0)
        {
            for (int k = nFrom; k < nTo; ++k)
                vecCells.push_back({k, 0});
        }
        else
        {
            const int nNear = bColumns ? GetTopOuterRowCount() : GetLeftOuterColumnCount();
            const int nFar = bColumns ? GetBottomOuterRowCount() : GetRightOuterColumnCount();
            for (int k = 0; k < nNear; ++k)
                vecCells.push_back({k, -1});
            for (int k = 0; k < nFar; ++k)
                vecCells.push_back({k, 1});
        }
    }
    if (bInner && nType == 0)
        for (int k = nFrom; k < nTo; ++k)
            vecCells.push_back({k, 0});
    int nLargest = 0;
    {
        // A screen device context, so that measuring works without a window of the grid. The
        // grid's font, if any, is selected as the starting font.
        CWindowDC dcScreen(nullptr);
        CFont* pOldFont = nullptr;
        if (m_hWnd != nullptr)
            if (CFont* pFont = GetFont())
                pOldFont = dcScreen.SelectObject(pFont);
        for (const auto& [nAcross, nAcrossType] : vecCells)
        {
            const int nColumn = bColumns ? nIndex : nAcross, nRow = bColumns ? nAcross : nIndex;
            const int nColumnType = bColumns ? nType : nAcrossType, nRowType = bColumns ? nAcrossType : nType;
            const CExtGridCell* pCell = GetCell(nColumn, nRow, nColumnType, nRowType, nullptr, false);
            if (pCell == nullptr)
                continue;
            bool bDestroy = false;
            const HFONT hFont =
                pCell->OnQueryFont(this, nColumn, nRow, nColumn, nRow, nColumnType, nRowType, 0, bDestroy);
            // A cell may bring its own font. It must be deselected again before it is deleted,
            // because GDI can't delete an object that is still selected into a device context.
            HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dcScreen.m_hDC, hFont) : nullptr;
            int nMeasured =
                pCell->MeasureCellExtent(this, dcScreen, nColumn, nRow, nColumn, nRow, nColumnType, nRowType, bColumns);
            nMeasured = AdjustMeasuredExtent(*pCell, nMeasured, bColumns, nColumn, nRow, nColumnType, nRowType);
            if (hOld != nullptr)
                ::SelectObject(dcScreen.m_hDC, hOld);
            if (bDestroy && hFont != nullptr)
                ::DeleteObject(hFont);
            nLargest = std::max(nLargest, nMeasured);
        }
        if (pOldFont != nullptr)
            dcScreen.SelectObject(pOldFont);
    }
    if (nType != 0)
    {
        // An outer item: its width (height) is the base window's.
        if (nLargest == 0)
            return false;
        const bool bNear = nType < 0;
        const int nCurrent = bColumns ? GetOuterColumnWidth(bNear, nIndex) : GetOuterRowHeight(bNear, nIndex);
        if (nCurrent == nLargest)
            return true;
        if (bColumns)
            SetOuterColumnWidth(bNear, nIndex, nLargest);
        else
            SetIndexMapEntry(bNear, nIndex, nLargest);
    }
    else
    {
        int nBefore = 0, nAfter = 0;
        const int nCurrent =
            bColumns ? GetColumnExtent(nIndex, nBefore, nAfter) : GetRowExtent(nIndex, nBefore, nAfter);
        const int nTarget = nLargest + nBefore + nAfter;
        if (nTarget == nCurrent)
            return true;
        // An item for which nothing was measured is not reduced to zero.
        if (nTarget == 0)
            return false;
        if (CExtGridCell* pCell = GetExtentCell(bColumns, nIndex))
        {
            INT nMin = 0, nMax = INT_MAX;
            if (!pCell->GetExtent(nMin, -1))
                nMin = 0;
            if (!pCell->GetExtent(nMax, 1))
                nMax = INT_MAX;
            pCell->SetExtent(std::min(std::max(nTarget, int(nMin)), int(nMax)), 0);
            InvalidateExtentCache();
        }
        if ((m_dwSecondStyle & (bColumns ? GSS_PROPORTIONAL_COLUMNS : GSS_PROPORTIONAL_ROWS)) != 0)
        {
            CRect rcClient;
            GetClientRectNoBars(rcClient);
            // The fitted item stays fixed while the items after it take up the difference, as
            // after SetItemExtent.
            ProportionalLayout(bColumns ? rcClient.Width() : rcClient.Height(), bColumns, nIndex);
        }
    }
    if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        // The scroll layout depends on the new extents and the bars on that layout, so the repaint
        // comes last.
        RecalcScrollLayout();
        UpdateScrollBars();
        Invalidate();
    }
    return true;
}

bool CExtGridWnd::BestFitColumn(int nColumn, int nColumnType, bool bHeaders, bool bInner, bool bVisibleOnly,
                                bool bRedraw)
{
    return BestFitItem(true, nColumn, nColumnType, bHeaders, bInner, bVisibleOnly, bRedraw);
}

bool CExtGridWnd::BestFitRow(int nRow, int nRowType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw)
{
    return BestFitItem(false, nRow, nRowType, bHeaders, bInner, bVisibleOnly, bRedraw);
}

// A negative nLast stands for the last column of the area, and a negative nFirst for 0. The result
// counts the columns for which the fit answered true, including those whose width was right
// already.
int CExtGridWnd::BestFitColumns(int nFirst, int nLast, int nColumnType, bool bHeaders, bool bInner, bool bVisibleOnly,
                                bool bRedraw)
{
    if (nLast < 0)
        nLast = (nColumnType < 0   ? GetLeftOuterColumnCount()
                 : nColumnType > 0 ? GetRightOuterColumnCount()
                                   : GetInnerColumnCount()) -
                1;
    int nChanged = 0;
    // bRedraw is passed on for the last index only, to spare a new scroll layout after every
    // column.
    for (int i = std::max(0, nFirst); i <= nLast; ++i)
        if (BestFitColumn(i, nColumnType, bHeaders, bInner, bVisibleOnly, bRedraw && i == nLast))
            ++nChanged;
    return nChanged;
}

int CExtGridWnd::BestFitRows(int nFirst, int nLast, int nRowType, bool bHeaders, bool bInner, bool bVisibleOnly,
                             bool bRedraw)
{
    if (nLast < 0)
        nLast = (nRowType < 0   ? GetTopOuterRowCount()
                 : nRowType > 0 ? GetBottomOuterRowCount()
                                : GetInnerRowCount()) -
                1;
    int nChanged = 0;
    for (int i = std::max(0, nFirst); i <= nLast; ++i)
        if (BestFitRow(i, nRowType, bHeaders, bInner, bVisibleOnly, bRedraw && i == nLast))
            ++nChanged;
    return nChanged;
}

// Without bReposition the rectangle is just calculated. With it, the call also writes new extents
// into the cells of a stretched direction, so it isn't a mere query.
void CExtGridWnd::CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput)
{
    CExtGridBaseWnd::CalcClientRectNoBars(rc, bReposition, pRectInput);
    if (!bReposition)
        return;
    const bool bColumns = GetScrollModeH() == SCROLL_MODE_NONE && (m_dwSecondStyle & GSS_PROPORTIONAL_COLUMNS) != 0;
    const bool bRows = GetScrollModeV() == SCROLL_MODE_NONE && (m_dwSecondStyle & GSS_PROPORTIONAL_ROWS) != 0;
    if (!bColumns && !bRows)
        return;
    // No frozen items while the items are stretched.
    const CRect rcFrozen = m_rcFrozen;
    // The frozen rectangle is emptied only for the time of the layout. No return may be put
    // between here and the line that restores it.
    m_rcFrozen.SetRect(0, 0, 0, 0);
    // The base layout leaves the inner area in the rectangle.
    const CRect rcInner(rc);
    if (bColumns)
        ProportionalLayout(rcInner.Width(), true);
    if (bRows)
        ProportionalLayout(rcInner.Height(), false);
    m_rcFrozen = rcFrozen;
}

// ---- interactive resizing -----------------------------------------------------------------------

void CExtGridWnd::BeginResizeTracking(bool bColumns, const CExtGridHitTestInfo& hit)
{
    // 8 stands for a column drag and 9 for a row drag; TrackResize and AdjustResizeHit test the
    // same two values. The pressed cell's size is the starting extent.
    m_nTrackingMode = bColumns ? 8 : 9;
    m_htPressed = hit;
    m_nResizeExtent = bColumns ? hit.m_rcCell.Width() : hit.m_rcCell.Height();
}

bool CExtGridWnd::IsDragSelectEnabled()
{
    return (m_dwDragStyle & 0x1) != 0;
}

// During a column drag, a hit on an inner cell is turned into a hit on the header cell of that
// column, the top one before the bottom one. Without outer rows the hit stays as it was.
void CExtGridWnd::AdjustResizeHit(CExtGridHitTestInfo& hit)
{
    if (m_nTrackingMode != 8 || (hit.m_dwAreaFlags & CExtGridHitTestInfo::HT_INNER) == 0)
        return;
    DWORD dwSide = 0;
    if (GetTopOuterRowCount() > 0)
        dwSide = CExtGridHitTestInfo::HT_AREA_TOP;
    else if (GetBottomOuterRowCount() > 0)
        dwSide = CExtGridHitTestInfo::HT_AREA_BOTTOM;
    else
        return;
    hit.m_nRowNo = 0;
    hit.m_dwAreaFlags &=
        ~(CExtGridHitTestInfo::HT_INNER | CExtGridHitTestInfo::HT_AREA_TOP | CExtGridHitTestInfo::HT_AREA_BOTTOM);
    hit.m_dwAreaFlags |= CExtGridHitTestInfo::HT_OUTER | dwSide;
    // The left edge follows from the extent being dragged: a right edge of 300 and an extent of 80
    // give 220.
    hit.m_rcCell.left = hit.m_rcCell.right - m_nResizeExtent;
}

// Called once with bStart, then for each move and at last with bFinish, after BeginResizeTracking
// has set the mode. A live drag sets the size on each change; otherwise a line is moved and the
// size set at the finish.
bool CExtGridWnd::TrackResize(bool bStart, bool bFinish, const POINT* pPoint)
{
    if (m_nTrackingMode != 8 && m_nTrackingMode != 9)
        return false;
    const bool bColumns = m_nTrackingMode == 8;
    const bool bLive = (GetItemWndStyle() & (bColumns ? GBS_LIVE_RESIZE_COLUMNS : GBS_LIVE_RESIZE_ROWS)) != 0;
    const CRect rcCell = m_htPressed.m_rcCell;
    const int nIndex = bColumns ? m_htPressed.m_nColNo : m_htPressed.m_nRowNo;
    const int nStartEdge = bColumns ? rcCell.left : rcCell.top;
    // The line calls are balanced over a drag: a start draws 0 and 80, a move 80 and 95, the
    // finish 0 and 95, so each position is drawn twice. Keep the pairs together when changing any
    // of them.
    const auto fnLine = [this, nStartEdge](int nExtent) { DrawTrackingLine(CalcTrackingBounds(nStartEdge + nExtent)); };
    if (bStart)
    {
        DismissContentExpand();
        HideCellTip();
        if (m_hWnd != nullptr)
            UpdateWindow();
        // The limits of the item as the press found them.
        GetItemExtentLimits(bColumns, nIndex, m_nResizeMin, m_nResizeMax);
    }
    else
        m_nResizeExtent = std::min(std::max(m_nResizeExtent, m_nResizeMin), m_nResizeMax);
    if (bFinish)
    {
        if (!bLive)
        {
            fnLine(0);
            fnLine(m_nResizeExtent);
        }
        // Compared with the size at the press, so a click without movement sets nothing.
        if (m_nResizeExtent != (bColumns ? rcCell.Width() : rcCell.Height()))
            return SetItemExtent(bColumns, nIndex, m_nResizeExtent);
        return true;
    }
    CPoint pt;
    if (pPoint != nullptr)
        pt = *pPoint;
    else
    {
        if (!::GetCursorPos(&pt))
            return false;
        ScreenToClient(&pt);
    }
    // The distance from the press to the cell's far edge, kept so that the border doesn't jump to
    // the cursor.
    if (bStart)
        m_ptResizeOffset = CPoint(rcCell.right - pt.x, rcCell.bottom - pt.y);
    const int nOffset = bColumns ? m_ptResizeOffset.x : m_ptResizeOffset.y;
    // A cell from 100 to 180 pressed at 177 has an offset of 3. Moving to 197 gives 197 - (100 -
    // 3) = 100, the old 80 plus the 20 moved.
    int nExtent = std::max(0, int(bColumns ? pt.x : pt.y) - (nStartEdge - nOffset));
    ClampExtent(nExtent, m_nResizeMin, m_nResizeMax, m_htPressed, bColumns);
    if (bStart)
    {
        EndHover(true);
        if (!bLive)
        {
            fnLine(0);
            fnLine(nExtent);
            m_nResizeExtent = nExtent;
            return true;
        }
        // A press normally reproduces the current size. It differs when that size lies outside the
        // limits, and then the clamped one is applied at once.
        if (nExtent == m_nResizeExtent)
            return true;
        m_nResizeExtent = nExtent;
        return SetItemExtent(bColumns, nIndex, nExtent);
    }
    if (nExtent == m_nResizeExtent)
        return true;
    if (!bLive)
    {
        fnLine(m_nResizeExtent);
        fnLine(nExtent);
        m_nResizeExtent = nExtent;
        return true;
    }
    m_nResizeExtent = nExtent;
    return SetItemExtent(bColumns, nIndex, nExtent);
}

// The provider is asked in virtual mode only; other modes answer true.
bool CExtGridWnd::QueryVirtualBackward(bool bHorz)
{
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL)
        return true;
    return OnGridQueryDataProvider().QueryScrollBackward(bHorz);
}

bool CExtGridWnd::QueryVirtualForward(bool bHorz)
{
    if ((bHorz ? GetScrollModeH() : GetScrollModeV()) != SCROLL_MODE_VIRTUAL)
        return true;
    if (!OnGridQueryDataProvider().QueryScrollForward(bHorz))
        return false;
    CRect rcClient;
    GetClientRectNoBars(rcClient);
    // The probe lies on the last pixel of the scrolled direction and one pixel inside the near
    // edge of the other, which finds the item at the far end.
    CExtGridHitTestInfo hit(bHorz ? CPoint(rcClient.right - 1, rcClient.top + 1)
                                  : CPoint(rcClient.left + 1, rcClient.bottom - 1));
    HitTest(hit);
    if (!hit.IsInnerCell() || !hit.IsRectValid())
        return true;
    // After the provider's yes, a far item that is cut off turns the answer to false: with the
    // client ending at 300, a cell ending at 300 gives true and one ending at 310 false.
    return !(bHorz ? hit.m_rcCell.right > rcClient.right : hit.m_rcCell.bottom > rcClient.bottom);
}

// ---- automatic best fit -----------------------------------------------------------------------------

bool CExtGridWnd::IsAutoBestFitColumns()
{
    return (m_dwSecondStyle & GSS_AUTO_BEST_FIT_COLUMNS) != 0 && GetInnerColumnCount() > 0 && GetInnerRowCount() > 0;
}

bool CExtGridWnd::IsAutoBestFitRows()
{
    return (m_dwSecondStyle & GSS_AUTO_BEST_FIT_ROWS) != 0 && GetInnerColumnCount() > 0 && GetInnerRowCount() > 0;
}

// A key column is one whose width decides the row heights, marked by EGCSEX_BEST_FIT on its header
// cell. Unlike GetExtentCell this never falls back to an inner cell, so a grid without outer rows
// has no key columns.
bool CExtGridWnd::IsAutoFitKeyColumn(int nColumn)
{
    if (!IsAutoBestFitRows())
        return false;
    const CExtGridCell* pCell = GetTopOuterRowCount() > 0      ? GetCell(nColumn, 0, 0, -1)
                                : GetBottomOuterRowCount() > 0 ? GetCell(nColumn, 0, 0, 1)
                                                               : nullptr;
    return pCell != nullptr && (pCell->GetStyleEx() & EGCSEX_BEST_FIT) != 0;
}

// The same mark on a row's header cell makes the column widths depend on that row's height.
bool CExtGridWnd::IsAutoFitKeyRow(int nRow)
{
    if (!IsAutoBestFitColumns())
        return false;
    const CExtGridCell* pCell = GetLeftOuterColumnCount() > 0    ? GetCell(0, nRow, -1, 0)
                                : GetRightOuterColumnCount() > 0 ? GetCell(0, nRow, 1, 0)
                                                                 : nullptr;
    return pCell != nullptr && (pCell->GetStyleEx() & EGCSEX_BEST_FIT) != 0;
}

// Fits all rows, not just the visible ones. BestFitItem writes the sizes straight into the cells
// and doesn't call SetItemExtent, so the new heights can't start a column fit in return.
void CExtGridWnd::OnColumnChangedBestFit(int nColumn, bool bRedraw)
{
    if (IsAutoFitKeyColumn(nColumn))
        BestFitRows(0, -1, 0, true, true, false, bRedraw);
}

void CExtGridWnd::OnRowChangedBestFit(int nRow, bool bRedraw)
{
    if (IsAutoFitKeyRow(nRow))
        BestFitColumns(0, -1, 0, true, true, false, bRedraw);
}
