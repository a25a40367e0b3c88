// The rows of fixed-size bars in the frame-edge dock bars (CExtDockOuterBar):
// measuring and placing tool bars and the menu bar, compressing and wrapping
// rows, equal row thickness, recorded positions, priorities, and the moves of
// a bar dragged within the dock bar.
#include "toolkit/docking/bars/dock_bar.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/docking_internal.h"

#include <algorithm>

using ext_docking_detail::IsBarEntry;

namespace {

// Along-the-row and across-the-row views of a rectangle.
int AlongStart(const CRect& rc, bool bHorz)
{
    return bHorz ? rc.left : rc.top;
}
int AlongEnd(const CRect& rc, bool bHorz)
{
    return bHorz ? rc.right : rc.bottom;
}
int AlongLength(const CRect& rc, bool bHorz)
{
    return bHorz ? rc.Width() : rc.Height();
}
int AcrossThickness(const CRect& rc, bool bHorz)
{
    return bHorz ? rc.Height() : rc.Width();
}
int AlongExtent(const CSize& size, bool bHorz)
{
    return bHorz ? size.cx : size.cy;
}
void ShiftAlong(CRect& rc, int nDelta, bool bHorz)
{
    if (bHorz)
        rc.OffsetRect(nDelta, 0);
    else
        rc.OffsetRect(0, nDelta);
}
void ShiftAlongTo(CRect& rc, int nStart, bool bHorz)
{
    ShiftAlong(rc, nStart - AlongStart(rc, bHorz), bHorz);
}
void SetAlongEnd(CRect& rc, int nEnd, bool bHorz)
{
    if (bHorz)
        rc.right = nEnd;
    else
        rc.bottom = nEnd;
}
void SetAlongStart(CRect& rc, int nStart, bool bHorz)
{
    if (bHorz)
        rc.left = nStart;
    else
        rc.top = nStart;
}

// Gives nullptr for a bar that is not derived from CExtControlBar, such as a plain MFC bar.
// Callers treat such a bar as one of fixed size without a position record.
CExtControlBar* OuterExtBar(CControlBar* pBar)
{
    return DYNAMIC_DOWNCAST(CExtControlBar, pBar);
}

// The bar's docked-position record, nullptr for bars that have none.
DockedPositionRecord* OuterRecordOf(CControlBar* pBar)
{
    CExtControlBar* pExt = OuterExtBar(pBar);
    return pExt != nullptr ? pExt->GetDockedPositionRecord() : nullptr;
}

// Returns a reference into the record so callers can write through it. The two coordinates of m_pt
// hold separate lengths, x for horizontal rows and y for vertical ones, so a bar keeps one length
// per orientation.
LONG& OuterRecordedLength(DockedPositionRecord& record, bool bHorz)
{
    return bHorz ? record.m_pt.x : record.m_pt.y;
}

// The bar's window rectangle in the client coordinates of hWndParent.
CRect OuterRectIn(const CWnd* pWnd, HWND hWndParent)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

bool IsOuterSideHorizontal(UINT nID)
{
    return nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM;
}

} // namespace

// ---------------------------------------------------------------------------
// Items

CExtDockOuterBar::OuterLayoutItemData::OuterLayoutItemData(CControlBar* pBar, bool bHorz, CSize sizeAvail)
    : m_pBar(pBar)
{
    // A hidden bar is not measured at all. LayoutRow removes hidden items before it reads any
    // size, and that order must stay.
    m_bVisible = pBar->IsVisible() != FALSE;
    if (!m_bVisible)
        return;
    CRect rcWindow, rcClient;
    pBar->GetWindowRect(&rcWindow);
    pBar->GetClientRect(&rcClient);
    // The minimum starts as the thickness of the non-client frame, window size less client size.
    // Extended bars add their own minimum to it, while for other bars the frame alone is the
    // limit.
    m_sizeMin = CSize(rcWindow.Width() - rcClient.Width(), rcWindow.Height() - rcClient.Height());
    CExtControlBar* pExt = OuterExtBar(pBar);
    if (pExt != nullptr)
        m_sizeMin += pExt->GetMinSize(bHorz);
    // The mode follows the bar's own style bits, not bHorz. Floating with dynamic size is tested
    // first, because such a bar has to be measured as a floating one whatever its alignment bits
    // say.
    DWORD dwMode;
    if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0 && (pBar->m_dwStyle & CBRS_FLOATING) != 0)
        dwMode = LM_HORZ | LM_MRUWIDTH;
    else if ((pBar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
        dwMode = LM_HORZ | LM_HORZDOCK;
    else
        dwMode = LM_VERTDOCK;
    m_sizeDesired = pBar->CalcDynamicLayout(-1, dwMode);
    // A bar that wants a row to itself is stretched to the whole available length. The floating
    // mode carries neither dock flag, so a floating bar keeps the size it asked for.
    if (pExt != nullptr && pExt->IsSingleOnRow())
    {
        if ((dwMode & LM_HORZDOCK) != 0)
            m_sizeDesired.cx = sizeAvail.cx;
        else if ((dwMode & LM_VERTDOCK) != 0)
            m_sizeDesired.cy = sizeAvail.cy;
    }
}

// ---------------------------------------------------------------------------
// The dock bar's layout

CSize CExtDockOuterBar::GetAvailableSize() const
{
    // While no layout rectangle is set, the frame's client area stands in for it. The rectangle is
    // zeroed first, so without a parent frame the result is 0 by 0 and not a leftover negative
    // size.
    CRect rcAvail = m_rectLayout;
    if (rcAvail.IsRectEmpty())
    {
        rcAvail.SetRectEmpty();
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->GetClientRect(&rcAvail);
    }
    return rcAvail.Size();
}

// Walks m_arrBars, where a null entry is a row break, gathers the bars up to each break and hands
// them to LayoutRow. The cursor and the size carry over from row to row, so the rows stack up and
// the size grows with them. The base class supplies the starting size, including the large
// stretched extent.
CSize CExtDockOuterBar::CalcFixedLayout(BOOL bStretch, BOOL bHorzArg)
{
    const bool bHorz = bHorzArg != FALSE;
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorzArg);
    const CSize sizeAvail = GetAvailableSize();
    const int nCount = static_cast<int>(m_arrBars.GetSize());
    AFX_SIZEPARENTPARAMS layout;
    ::ZeroMemory(&layout, sizeof layout);
    // In a query hDWP stays null, so the same code measures the rows without moving a window.
    if (!m_bLayoutQuery)
        layout.hDWP = ::BeginDeferWindowPos(nCount);
    CPoint ptCursor(0, 0);
    OuterLayoutItems items;
    items.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        void* pEntry = m_arrBars[i];
        if (IsBarEntry(pEntry))
            items.emplace_back(static_cast<CControlBar*>(pEntry), bHorz, sizeAvail);
        // A row is closed by a break or by the last entry. Breaks in a row find items empty and
        // add nothing, so they cost no thickness.
        if ((pEntry == nullptr || i == nCount - 1) && !items.empty())
        {
            LayoutRow(size, sizeAvail, ptCursor, bHorz, layout, items);
            items.clear();
        }
    }
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
    // Across the rows this undoes the pixel taken off at each row end; along
    // them the extent ends one pixel beyond the longest row.
    if ((!bStretch || !bHorz) && size.cx != 0)
        ++size.cx;
    // The dimension stretched by the base class is skipped in both tests, since it is not a sum of
    // rows.
    if ((!bStretch || bHorz) && size.cy != 0)
        ++size.cy;
    if (!m_bLayoutQuery)
        OnDynamicLayoutUpdate();
    return size;
}

// Lays out the bars between two breaks, which may wrap into several visual rows. Each bar is first
// placed behind the previous one, FitRow squeezes the row when its end is reached, recorded
// positions are then applied, and last the windows are moved. On return items holds only the
// visible bars with their new rectangles, and ptCursor stands at the start of the next row.
// pnRowCount and pbTight tell SlideBarInRow whether the row wrapped or had to be packed.
void CExtDockOuterBar::LayoutRow(CSize& size, CSize sizeAvail, CPoint& ptCursor, bool bHorz,
                                 AFX_SIZEPARENTPARAMS& layout, OuterLayoutItems& items, int* pnRowCount, bool* pbTight)
{
    int nRowCount = 1;
    if (pbTight != nullptr)
        *pbTight = false;
    // Hidden bars take no room; their delayed show or hide still runs.
    for (size_t i = items.size(); i-- > 0;)
    {
        // Going backwards keeps the remaining indices valid while items are erased.
        if (items[i].m_bVisible)
            continue;
        items[i].m_pBar->RecalcDelayShow(&layout);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (OuterLayoutItemData& item : items)
        item.m_rcCurrent = OuterRectIn(item.m_pBar, m_hWnd);

    // This has to follow the reading of m_rcCurrent, because records that are still empty are
    // filled from it. The order is used below to apply the recorded positions.
    std::vector<int> arrOrder;
    BuildPriorityOrder(bHorz, arrOrder, items, true, 0, -1);

    const int nAvail = AlongExtent(sizeAvail, bHorz);
    const int nCount = static_cast<int>(items.size());
    // Cleared on a wrap, here or inside FitRow. Recorded positions are applied only while it is
    // true, as they describe places along one undivided row.
    bool bSingleRow = true;
    bool bEqualizePending = true;
    int nRowStart = 0;
    int nThickness = 0;
    for (int i = 0; i < nCount; ++i)
    {
        OuterLayoutItemData& item = items[static_cast<size_t>(i)];
        // The cursor is the end of the previous bar, so this is the earliest place for the bar. A
        // window that already lies further along keeps its start, which preserves the gaps the
        // user left.
        item.m_rcNew = CRect(ptCursor, item.m_sizeDesired);
        // Bars stay where they were put; this never moves one back.
        if (AlongStart(item.m_rcCurrent, bHorz) > AlongStart(item.m_rcNew, bHorz) && !m_bFloating)
            ShiftAlongTo(item.m_rcNew, AlongStart(item.m_rcCurrent, bHorz), bHorz);
        CExtControlBar* pExt = OuterExtBar(item.m_pBar);
        // The test includes equality, so a bar that ends exactly at the limit also passes through
        // FitRow and lets it judge tightness. Extended bars that are not of fixed size skip this
        // and are cut to length further down.
        if (AlongEnd(item.m_rcNew, bHorz) >= nAvail && (pExt == nullptr || pExt->IsFixedSize()))
        {
            if (FitRow(items, nRowStart, i, nAvail, bHorz, bSingleRow, pbTight))
                bEqualizePending = true;
            else
            {
                // The bar starts a new visual row at the row start.
                ++nRowCount;
                if (pbTight != nullptr)
                    *pbTight = true;
                bEqualizePending = false;
                // The row that just ended is complete at bar i - 1, so its thickness can be
                // settled now. When the bar is the first of its row the range is empty and the
                // call returns at once.
                EqualizeRowThickness(bHorz, items, nRowStart, i - 1);
                bSingleRow = false;
                nRowStart = i;
                EndRow(nThickness, size, ptCursor, bHorz);
                // The rectangle is rebuilt because EndRow has moved the cursor. The bar's old
                // place along the row is dropped here; it belonged to the row above.
                item.m_rcNew = CRect(ptCursor, item.m_sizeDesired);
            }
        }
        if (bHorz)
        {
            ptCursor.x = item.m_rcNew.right;
            nThickness = std::max(nThickness, static_cast<int>(item.m_sizeDesired.cy));
        }
        else
        {
            ptCursor.y = item.m_rcNew.bottom;
            nThickness = std::max(nThickness, static_cast<int>(item.m_sizeDesired.cx));
        }
    }
    if (bEqualizePending && nCount > 0)
        EqualizeRowThickness(bHorz, items, nRowStart, nCount - 1);

    // Recorded positions, lowest priority first so that the highest wins;
    // the first pass pushes the bars in the way, the second only uses the
    // free space.
    if (bSingleRow)
    {
        for (int nPass = 0; nPass < 2; ++nPass)
        {
            for (size_t k = arrOrder.size(); k-- > 0;)
            {
                const int nIndex = arrOrder[k];
                OuterLayoutItemData& item = items[static_cast<size_t>(nIndex)];
                const DockedPositionRecord* pRecord = OuterRecordOf(item.m_pBar);
                // Bars without a usable record, and those already exactly in place, are left
                // alone. They can still be pushed by others in the first pass.
                if (pRecord == nullptr || pRecord->IsEmpty() || ::IsRectEmpty(&pRecord->m_rc) ||
                    CRect(pRecord->m_rc) == item.m_rcNew)
                    continue;
                if (nPass == 0)
                    RestoreRecordedPositionPushing(bHorz, items, nIndex, *pRecord, nAvail);
                else
                    RestoreRecordedPosition(bHorz, items, nIndex, *pRecord, nAvail);
            }
        }
    }

    // A bar longer than the row is cut at its end, never below its minimum.
    for (OuterLayoutItemData& item : items)
    {
        // For example with 400 available, a bar at 350 to 430 is cut to 350 to 400. If its minimum
        // is 60, those 50 are too short and the end goes back out to 410, so the minimum wins over
        // the row's limit.
        if (AlongEnd(item.m_rcNew, bHorz) <= nAvail)
            continue;
        SetAlongEnd(item.m_rcNew, nAvail, bHorz);
        if (AlongLength(item.m_rcNew, bHorz) < AlongExtent(item.m_sizeMin, bHorz))
            SetAlongEnd(item.m_rcNew, AlongStart(item.m_rcNew, bHorz) + AlongExtent(item.m_sizeMin, bHorz), bHorz);
    }

    if (!m_bLayoutQuery)
    {
        for (OuterLayoutItemData& item : items)
        {
            CControlBar* pBar = item.m_pBar;
            // Only bars whose rectangle changed are repositioned. The dock context of a docked bar
            // is told the new place as well, so that the remembered docked rectangle matches the
            // window.
            if (item.m_rcNew != item.m_rcCurrent)
            {
                if ((pBar->m_dwStyle & CBRS_FLOATING) == 0 && pBar->m_pDockContext != nullptr)
                    pBar->m_pDockContext->m_rectMRUDockPos = item.m_rcNew;
                AfxRepositionWindow(&layout, pBar->m_hWnd, &item.m_rcNew);
            }
            // A pending delayed show is applied with the batch.
            pBar->RecalcDelayShow(&layout);
        }
    }
    EndRow(nThickness, size, ptCursor, bHorz);
    if (pnRowCount != nullptr)
        *pnRowCount = nRowCount;
}

// Closes a visual row: moves the cursor across by the row's thickness, back to 0 along it, and
// resets the thickness. The cursor keeps the full sum while only the size loses a pixel, so the
// loss does not add up. Horizontal rows of 26 and 30 put the cursor at 26 and 56 and the height at
// 25 and then 55; CalcFixedLayout makes that 56 again.
void CExtDockOuterBar::EndRow(int& nThickness, CSize& size, CPoint& ptCursor, bool bHorz)
{
    // A row in which nothing was placed must not cost a pixel or move the cursor.
    if (nThickness == 0)
        return;
    if (bHorz)
    {
        ptCursor.y += nThickness;
        size.cx = std::max(static_cast<int>(size.cx), static_cast<int>(ptCursor.x));
        size.cy = std::max(static_cast<int>(size.cy), static_cast<int>(ptCursor.y)) - 1;
        ptCursor.x = 0;
    }
    else
    {
        ptCursor.x += nThickness;
        size.cx = std::max(static_cast<int>(size.cx), static_cast<int>(ptCursor.x)) - 1;
        size.cy = std::max(static_cast<int>(size.cy), static_cast<int>(ptCursor.y));
        ptCursor.y = 0;
    }
    nThickness = 0;
}

// Gives the bars that share row thickness the largest thickness among them, keeping their near
// edge. With sharing bars of 24 and 28 and a third, non-sharing bar of 40, the first two become 28
// and the third is neither counted nor changed. The row's extent is unaffected, since LayoutRow
// takes it from the largest desired thickness of all its bars.
void CExtDockOuterBar::EqualizeRowThickness(bool bHorz, OuterLayoutItems& items, int nFirst, int nLast)
{
    if (nFirst >= nLast)
        return;
    int nLargest = 0;
    int nSharing = 0;
    for (int i = nFirst; i <= nLast; ++i)
    {
        CExtControlBar* pExt = OuterExtBar(items[static_cast<size_t>(i)].m_pBar);
        if (pExt == nullptr || !pExt->SharesRowThickness())
            continue;
        ++nSharing;
        nLargest = std::max(nLargest, AcrossThickness(items[static_cast<size_t>(i)].m_rcNew, bHorz));
    }
    // A single sharing bar has nothing to match and keeps its own thickness.
    if (nSharing < 2)
        return;
    for (int i = nFirst; i <= nLast; ++i)
    {
        OuterLayoutItemData& item = items[static_cast<size_t>(i)];
        CExtControlBar* pExt = OuterExtBar(item.m_pBar);
        if (pExt == nullptr || !pExt->SharesRowThickness())
            continue;
        if (bHorz)
            item.m_rcNew.bottom = item.m_rcNew.top + nLargest;
        else
            item.m_rcNew.right = item.m_rcNew.left + nLargest;
    }
}

// Fills arrOrder with item indices, lowest order value first, by inserting each bar ahead of the
// first entry that ranks after it. Equal values keep their row order and bars without a record go
// last: orders 2, 1, none, 2 give the indices 1, 0, 3, 2. With bInit set, gaps in the records are
// filled in from the current layout; without it the records are only read, and bars with
// incomplete ones are appended. A negative nLast means the last item.
void CExtDockOuterBar::BuildPriorityOrder(bool bHorz, std::vector<int>& arrOrder, OuterLayoutItems& items, bool bInit,
                                          int nFirst, int nLast)
{
    arrOrder.clear();
    if (items.empty())
        return;
    if (nLast < 0)
        nLast = static_cast<int>(items.size()) - 1;
    // New order values start above the number of bars in the row, so with three bars the first is
    // 4. PromoteBarInRow numbers a row from 1 without gaps, so newcomers rank behind bars it has
    // numbered.
    DWORD dwNextOrder = static_cast<DWORD>(items.size()) + 1 + static_cast<DWORD>(nFirst);
    // An entry ranks before a later one unless its bar has no record or a
    // larger order value.
    const auto RanksAfter = [&](int nEntry, DWORD dwOrder) {
        const DockedPositionRecord* pRecord = OuterRecordOf(items[static_cast<size_t>(nEntry)].m_pBar);
        return pRecord == nullptr || pRecord->m_dwOrder > dwOrder;
    };
    for (int i = nFirst; i <= nLast; ++i)
    {
        OuterLayoutItemData& item = items[static_cast<size_t>(i)];
        DockedPositionRecord* pRecord = OuterRecordOf(item.m_pBar);
        if (pRecord == nullptr)
        {
            arrOrder.push_back(i);
            continue;
        }
        if (pRecord->IsEmpty())
        {
            if (!bInit)
            {
                arrOrder.push_back(i);
                continue;
            }
            pRecord->m_dwOrder = dwNextOrder++;
        }
        if (::IsRectEmpty(&pRecord->m_rc))
        {
            if (!bInit)
            {
                arrOrder.push_back(i);
                continue;
            }
            pRecord->m_rc = item.m_rcCurrent;
        }
        if (bInit)
        {
            // A length never recorded starts as the window's present length. The cap keeps the
            // record from asking for more than the bar now wants: 180 recorded with 150 desired
            // becomes 150.
            LONG& nLength = OuterRecordedLength(*pRecord, bHorz);
            if (nLength == 0)
                nLength = AlongLength(item.m_rcCurrent, bHorz);
            nLength = std::min(nLength, static_cast<LONG>(AlongExtent(item.m_sizeDesired, bHorz)));
        }
        auto it = std::find_if(arrOrder.begin(), arrOrder.end(),
                               [&](int nEntry) { return RanksAfter(nEntry, pRecord->m_dwOrder); });
        arrOrder.insert(it, i);
    }
}

// Tries to get the items nFirst to nLast into nAvail, first by closing gaps, then by shrinking,
// then by sharing out the length by priority. It works on copies of the rectangles and writes them
// back only on success, so after a false result the items are as they were and LayoutRow can start
// a new visual row.
bool CExtDockOuterBar::FitRow(OuterLayoutItems& items, int nFirst, int nLast, int nAvail, bool bHorz, bool& bSingleRow,
                              bool* pbTight)
{
    const int n = nLast - nFirst + 1;
    if (n <= 0 || nFirst < 0 || nLast >= static_cast<int>(items.size()))
    {
        bSingleRow = false;
        return false;
    }
    std::vector<CRect> arrRc(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        arrRc[static_cast<size_t>(k)] = items[static_cast<size_t>(nFirst + k)].m_rcNew;
    const auto Rc = [&](int k) -> CRect& { return arrRc[static_cast<size_t>(k)]; };
    const auto MinLength = [&](int k) { return AlongExtent(items[static_cast<size_t>(nFirst + k)].m_sizeMin, bHorz); };

    // 1. Free space, total length, excess.
    int nFree = AlongStart(Rc(0), bHorz);
    int nTotal = 0;
    for (int k = 0; k < n; ++k)
    {
        // Overlaps count as negative gaps. With two or more bars the sum comes down to nAvail less
        // the total length. With 400 available and bars at 0 to 100, 120 to 270 and 300 to 420, it
        // is 0 + 20 + 30 - 20 = 30, which equals 400 - 370.
        if (k > 0)
            nFree += AlongStart(Rc(k), bHorz) - AlongEnd(Rc(k - 1), bHorz);
        nTotal += AlongLength(Rc(k), bHorz);
    }
    if (n > 1)
        nFree += nAvail - AlongEnd(Rc(n - 1), bHorz);
    int nExcess = nTotal - nAvail;

    bool bHandedBack = false;
    bool bFits = false;
    // 2. Gaps closed from the end.
    if (nFree > 0)
    {
        int nLimit = nAvail;
        // Each bar is pushed back only as far as the one behind it requires, so gaps near the
        // start survive when they can. In the example above the last bar moves to 280 to 400, and
        // the second, ending at 270, stays put.
        for (int k = n - 1; k >= 0; --k)
        {
            if (AlongEnd(Rc(k), bHorz) > nLimit)
                ShiftAlong(Rc(k), nLimit - AlongEnd(Rc(k), bHorz), bHorz);
            nLimit = AlongStart(Rc(k), bHorz);
        }
        if (AlongStart(Rc(0), bHorz) >= 0)
            bFits = true;
        else
            nExcess -= nFree;
    }
    if (!bFits)
    {
        // 3. Overlapping bars that still do not fit.
        if (nExcess < 0)
        {
            bSingleRow = false;
            return false;
        }
        // 4. Shrinking from the end towards the minimum lengths.
        int nLimit = nAvail;
        for (int k = n - 1; k >= 0; --k)
        {
            // The last bars give way first, each down to its minimum, while all are packed back
            // from nAvail. With 300 available, lengths 120, 120 and 100 and minimums of 60, the
            // excess is 40: the last bar drops to 60 and takes 240 to 300, and the others fill 0
            // to 240 unchanged.
            int nLength = AlongLength(Rc(k), bHorz);
            const int nSpare = std::max(0, nLength - MinLength(k));
            if (nExcess > 0)
            {
                const int nShrink = std::min(nSpare, nExcess);
                nLength -= nShrink;
                nExcess -= nShrink;
            }
            SetAlongEnd(Rc(k), nLimit, bHorz);
            SetAlongStart(Rc(k), nLimit - nLength, bHorz);
            nLimit = AlongStart(Rc(k), bHorz);
        }
        // What is left could only be gained by going below a minimum, so the row has to wrap.
        if (nExcess != 0 || nLimit < 0)
        {
            bSingleRow = false;
            return false;
        }
        // 5. Lengths handed back by priority: the bars ranked first take
        // back up to their recorded lengths from the bars ranked last.
        if (nLimit == 0 && n >= 2)
        {
            // Shrinking above went by position alone; this part corrects it by rank. Length only
            // changes hands between bars, so the total stays at nAvail.
            bHandedBack = true;
            std::vector<int> arrOrder;
            BuildPriorityOrder(bHorz, arrOrder, items, false, nFirst, nLast);
            bool bChanged = false;
            // Starts at the last but one, since the lowest-ranked bar has nobody to take from, and
            // ends with the highest, which may take back what others have just received. In the
            // example, if the last bar ranks first with 100 recorded and the first bar ranks last,
            // the first gives 40 of its 120 and the lengths become 80, 120 and 100.
            for (int p = static_cast<int>(arrOrder.size()) - 2; p >= 0; --p)
            {
                const int kWant = arrOrder[static_cast<size_t>(p)] - nFirst;
                const DockedPositionRecord* pWanting = OuterRecordOf(items[static_cast<size_t>(nFirst + kWant)].m_pBar);
                if (pWanting == nullptr || pWanting->IsEmpty())
                    continue;
                const int nRecorded = bHorz ? pWanting->m_pt.x : pWanting->m_pt.y;
                int nWant = nRecorded - AlongLength(Rc(kWant), bHorz);
                if (nWant <= 0)
                    continue;
                int nReceived = 0;
                // The lowest rank gives first, and no bar gives to one ranked below it or goes
                // under its own minimum.
                for (int q = static_cast<int>(arrOrder.size()) - 1; q > p && nWant > 0; --q)
                {
                    const int kGive = arrOrder[static_cast<size_t>(q)] - nFirst;
                    const DockedPositionRecord* pGiving =
                        OuterRecordOf(items[static_cast<size_t>(nFirst + kGive)].m_pBar);
                    // Bars without a record neither give nor take here; they keep the length left
                    // by the shrinking.
                    if (pGiving == nullptr || pGiving->IsEmpty())
                        continue;
                    const int nGive = std::min(nWant, std::max(0, AlongLength(Rc(kGive), bHorz) - MinLength(kGive)));
                    if (nGive <= 0)
                        continue;
                    SetAlongEnd(Rc(kGive), AlongEnd(Rc(kGive), bHorz) - nGive, bHorz);
                    nWant -= nGive;
                    nReceived += nGive;
                }
                if (nReceived > 0)
                {
                    SetAlongEnd(Rc(kWant), AlongEnd(Rc(kWant), bHorz) + nReceived, bHorz);
                    bChanged = true;
                }
            }
            if (bChanged)
            {
                // The exchange moved only the end edges, which leaves gaps and overlaps. Packing
                // again from 0 in row order closes them, and as the total equals nAvail the last
                // bar ends exactly there.
                int nAt = 0;
                for (int k = 0; k < n; ++k)
                {
                    ShiftAlongTo(Rc(k), nAt, bHorz);
                    nAt = AlongEnd(Rc(k), bHorz);
                }
            }
        }
    }

    // 6. Success.
    for (int k = 0; k < n; ++k)
        items[static_cast<size_t>(nFirst + k)].m_rcNew = Rc(k);
    // Tightness is judged only when the range touches the first or the last item, and once set it
    // stays set for the whole LayoutRow call.
    if (pbTight != nullptr && !*pbTight && (nFirst == 0 || nLast == static_cast<int>(items.size()) - 1))
    {
        if (bHandedBack)
            *pbTight = true;
        else
        {
            // Packed means that the row starts at 0, reaches nAvail and has no gap in between, so
            // no bar can move without another one yielding.
            bool bPacked = AlongStart(Rc(0), bHorz) == 0 && AlongEnd(Rc(n - 1), bHorz) >= nAvail;
            for (int k = 1; k < n && bPacked; ++k)
                bPacked = AlongStart(Rc(k), bHorz) <= AlongEnd(Rc(k - 1), bHorz);
            *pbTight = bPacked;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Recorded positions

void CExtDockOuterBar::RestoreRecordedPositionPushing(bool bHorz, OuterLayoutItems& items, int nIndex,
                                                      const DockedPositionRecord& record, int nAvail)
{
    if (nAvail <= 0)
        return;
    const int nStart = AlongStart(items[static_cast<size_t>(nIndex)].m_rcNew, bHorz);
    const int nRecorded = AlongStart(CRect(record.m_rc), bHorz);
    if (nStart == nRecorded)
        return;
    // The sign chooses which neighbours may be pushed: towards the end the bars after this one,
    // towards the start the bars before it. ShiftItems may apply less than the full distance when
    // the row runs out of room.
    const int nDelta = nRecorded - nStart;
    if (nDelta > 0)
        ShiftItems(bHorz, items, nIndex, static_cast<int>(items.size()) - 1, nDelta, nAvail);
    else
        ShiftItems(bHorz, items, 0, nIndex, nDelta, nAvail);
}

// Moves one bar towards its recorded start without touching its neighbours, so the move ends where
// the neighbour begins. A bar at 100 to 160 with 150 recorded and the next bar at 200 can go 40 of
// the wanted 50 and lands at 140 to 200.
void CExtDockOuterBar::RestoreRecordedPosition(bool bHorz, OuterLayoutItems& items, int nIndex,
                                               const DockedPositionRecord& record, int nAvail)
{
    if (nAvail <= 0)
        return;
    CRect& rc = items[static_cast<size_t>(nIndex)].m_rcNew;
    const int nStart = AlongStart(rc, bHorz);
    const int nEnd = AlongEnd(rc, bHorz);
    const int nDelta = AlongStart(CRect(record.m_rc), bHorz) - nStart;
    if (nDelta == 0)
        return;
    int nApplied;
    if (nDelta < 0)
    {
        if (nIndex > 0)
            nApplied = std::max(nDelta, AlongEnd(items[static_cast<size_t>(nIndex - 1)].m_rcNew, bHorz) - nStart);
        else
            nApplied = std::max(nDelta, std::max(nStart, 0) - nStart);
    }
    else
    {
        if (nIndex + 1 < static_cast<int>(items.size()))
            nApplied = std::min(nDelta, AlongStart(items[static_cast<size_t>(nIndex + 1)].m_rcNew, bHorz) - nEnd);
        else
            nApplied = std::min(nDelta, std::min(nEnd, nAvail) - nEnd);
    }
    if (nApplied != 0)
        ShiftAlong(rc, nApplied, bHorz);
}

// Shifts the bar at the near end of the range, nFirst for a positive distance and nLast for a
// negative one, and pushes the others only when the gap is too small. Returns the distance really
// moved. With bars at 0 to 100, 120 to 200 and 250 to 300, shifting the first by 60 uses the gap
// of 20 and asks the second for 40; that fits its gap of 50, so they end at 60 to 160 and 160 to
// 240, and the third stays.
int CExtDockOuterBar::ShiftItems(bool bHorz, OuterLayoutItems& items, int nFirst, int nLast, int nDelta, int nAvail)
{
    if (nFirst < 0 || nLast >= static_cast<int>(items.size()) || nFirst > nLast)
        return 0;
    // The last bar of the chain has no neighbour to push, so it is held by the row itself: by 0
    // towards the start and by nAvail towards the end.
    if (nFirst == nLast)
    {
        CRect& rc = items[static_cast<size_t>(nFirst)].m_rcNew;
        int nApplied;
        if (nDelta <= 0)
            nApplied = std::max(nDelta, -AlongStart(rc, bHorz));
        else
            nApplied = AlongEnd(rc, bHorz) == nAvail ? 0 : std::min(nDelta, nAvail - AlongEnd(rc, bHorz));
        ShiftAlong(rc, nApplied, bHorz);
        return nApplied;
    }
    if (nDelta <= 0)
    {
        CRect& rc = items[static_cast<size_t>(nLast)].m_rcNew;
        const int nRoom = AlongEnd(items[static_cast<size_t>(nLast - 1)].m_rcNew, bHorz) - AlongStart(rc, bHorz);
        int nApplied = std::max(nDelta, nRoom);
        // The neighbour is shifted first and reports how far it got. Adding only that amount keeps
        // this bar from running into it when the chain is blocked.
        if (nApplied != nDelta)
            nApplied += ShiftItems(bHorz, items, nFirst, nLast - 1, nDelta - nApplied, nAvail);
        ShiftAlong(rc, nApplied, bHorz);
        return nApplied;
    }
    CRect& rc = items[static_cast<size_t>(nFirst)].m_rcNew;
    const int nRoom = AlongStart(items[static_cast<size_t>(nFirst + 1)].m_rcNew, bHorz) - AlongEnd(rc, bHorz);
    int nApplied = std::min(nDelta, nRoom);
    if (nApplied != nDelta)
        nApplied += ShiftItems(bHorz, items, nFirst + 1, nLast, nDelta - nApplied, nAvail);
    ShiftAlong(rc, nApplied, bHorz);
    return nApplied;
}

// ---------------------------------------------------------------------------
// Moves of a dragged bar

void CExtDockOuterBar::SwapRowItems(OuterLayoutItems& items, int i, int j)
{
    const int nCount = static_cast<int>(items.size());
    if (i < 0 || j < 0 || i >= nCount || j >= nCount || i == j)
        return;
    // The entries of m_arrBars are exchanged along with the items, because the next full layout
    // rebuilds the row from m_arrBars and would otherwise undo the swap.
    const int nPosI = FindBar(items[static_cast<size_t>(i)].m_pBar);
    const int nPosJ = FindBar(items[static_cast<size_t>(j)].m_pBar);
    if (nPosI >= 0 && nPosJ >= 0)
    {
        void* pSaved = m_arrBars[nPosI];
        m_arrBars[nPosI] = m_arrBars[nPosJ];
        m_arrBars[nPosJ] = pSaved;
    }
    // Both callers pass neighbours with i just before j, for which taking j out and putting it
    // back at i is a swap. The item is copied before the erase, which shifts the elements.
    OuterLayoutItemData moved = items[static_cast<size_t>(j)];
    items.erase(items.begin() + j);
    items.insert(items.begin() + i, moved);
}

// Makes pBar the first in rank in its row and closes up the numbers of the others behind it. With
// orders A 2, B 1, C 3, promoting C gives C 1, B 2, A 3 at first, and the sort then renumbers the
// row as 1, 2, 3 in that sequence. The new ranks take effect in the next LayoutRow.
void CExtDockOuterBar::PromoteBarInRow(CControlBar* pBar)
{
    CExtControlBar* pExt = OuterExtBar(pBar);
    DockedPositionRecord* pRecord = OuterRecordOf(pBar);
    // A record exists only for an extended bar, so this test also covers pExt being null.
    if (pRecord == nullptr)
        return;
    pRecord->m_dwOrder = 1;
    std::vector<CExtControlBar*> arrRow;
    pExt->GetRowExtBars(arrRow, false);
    if (arrRow.size() <= 1)
        return;
    // Bars with an empty record get values far above the dense numbers handed out below, which
    // puts them at the back until the renumbering.
    DWORD dwNextOrder = 4 * static_cast<DWORD>(m_arrBars.GetSize());
    std::vector<CExtControlBar*> arrNumbered;
    for (CExtControlBar* pOther : arrRow)
    {
        if (pOther == pExt)
        {
            arrNumbered.push_back(pOther);
            continue;
        }
        DockedPositionRecord* pOtherRecord = pOther->GetDockedPositionRecord();
        if (pOtherRecord == nullptr)
            continue;
        if (pOtherRecord->IsEmpty())
            pOtherRecord->m_dwOrder = dwNextOrder++;
        else
            ++pOtherRecord->m_dwOrder;
        arrNumbered.push_back(pOther);
    }
    if (arrNumbered.size() < 2)
        return;
    // Stable by order value: equal values keep their row order.
    std::stable_sort(arrNumbered.begin(), arrNumbered.end(), [](CExtControlBar* a, CExtControlBar* b) {
        return a->GetDockedPositionRecord()->m_dwOrder < b->GetDockedPositionRecord()->m_dwOrder;
    });
    for (size_t k = 1; k < arrNumbered.size(); ++k)
        arrNumbered[k]->GetDockedPositionRecord()->m_dwOrder = static_cast<DWORD>(k + 1);
}

// Takes pBar out of its row and puts it among arrRowBars, at its present place shifted by nDelta.
// The checks all come before the first change, so a false result leaves m_arrBars and the window
// untouched. On success only the entry and the window rectangle have changed; neither row is laid
// out here.
bool CExtDockOuterBar::MoveBarToRow(CControlBar* pBar, const std::vector<CControlBar*>& arrRowBars, int nDelta)
{
    if (pBar == nullptr || arrRowBars.empty() || FindBar(pBar) < 0)
        return false;
    const bool bHorz = IsOuterSideHorizontal(static_cast<UINT>(GetDlgCtrlID()));
    CRect rcBar = OuterRectIn(pBar, m_hWnd);
    const CRect rcSaved = rcBar;
    // The bar's minimum length next to the minimum lengths of the row's bars.
    const auto MinLength = [&](CControlBar* p) {
        // Extended bars count with their minimum, as FitRow can shrink them, and others with their
        // full present length.
        CExtControlBar* pExt = OuterExtBar(p);
        return pExt != nullptr ? AlongExtent(pExt->GetMinSize(bHorz), bHorz)
                               : AlongLength(OuterRectIn(p, m_hWnd), bHorz);
    };
    int nTotal = 0;
    for (CControlBar* p : arrRowBars)
        nTotal += MinLength(p);
    CRect rcClient;
    GetClientRect(&rcClient);
    // With 500 in the client area and row minimums of 200 and 150, there are 150 left, so a bar
    // with a minimum of 180 is refused.
    if (AlongLength(rcClient, bHorz) - nTotal < MinLength(pBar))
        return false;

    int nStart = AlongStart(rcBar, bHorz) + nDelta;
    const int nEnd = AlongEnd(rcBar, bHorz) + nDelta;
    if (nStart < 0)
    {
        // The shift is shortened so that the bar starts at 0. A bar at 10 moved by -30 would start
        // at -20, and nDelta becomes -10.
        nDelta -= nStart;
        nStart = 0;
    }
    // The row's bars from its end back to its start, whatever order the
    // caller collected them in: the anchor is the nearest bar after the new
    // place, or a bar it overlaps by more than half.
    std::vector<CControlBar*> arrScan(arrRowBars);
    std::stable_sort(arrScan.begin(), arrScan.end(), [&](CControlBar* a, CControlBar* b) {
        return AlongStart(OuterRectIn(a, m_hWnd), bHorz) > AlongStart(OuterRectIn(b, m_hWnd), bHorz);
    });
    CControlBar* pAnchor = nullptr;
    bool bPassed = false;
    for (CControlBar* p : arrScan)
    {
        const CRect rc = OuterRectIn(p, m_hWnd);
        const int rs = AlongStart(rc, bHorz);
        const int re = AlongEnd(rc, bHorz);
        if (rs >= nEnd)
        {
            pAnchor = p;
            continue;
        }
        if (re < nStart)
        {
            if (pAnchor != nullptr)
                break;
            bPassed = true;
            continue;
        }
        // For a bar at 100 to 200 the middle is 150: a new start of 140 goes in front of it, one
        // of 160 goes behind it. In the second case an anchor found earlier in the scan stays
        // valid.
        if (nStart <= (rs + re) / 2)
            pAnchor = p;
        else
            bPassed = true;
        break;
    }
    if (pAnchor == nullptr && !bPassed)
        return false;

    // Out of its entry; an emptied row goes with its break.
    const int nPos = FindBar(pBar);
    // The bar is alone when its entry lies between two breaks. The look at nPos - 1 relies on an
    // entry ahead of the first bar, as MFC dock bars keep a leading break.
    const bool bAlone =
        m_arrBars[nPos - 1] == nullptr && nPos + 1 < m_arrBars.GetSize() && m_arrBars[nPos + 1] == nullptr;
    m_arrBars.RemoveAt(nPos);
    if (bAlone)
        m_arrBars.RemoveAt(nPos); // one of the two breaks now side by side

    ShiftAlong(rcBar, nDelta, bHorz);
    if (pAnchor != nullptr)
    {
        const CRect rcAnchor = OuterRectIn(pAnchor, m_hWnd);
        if (bHorz)
            rcBar.OffsetRect(0, rcAnchor.top - rcBar.top);
        else
            rcBar.OffsetRect(rcAnchor.left - rcBar.left, 0);
        // LayoutRow reads the window rectangles and does not move a bar back, so a start beyond
        // the anchor would push the anchor along. Pulling the bar to the anchor's start avoids
        // that.
        if (AlongStart(rcAnchor, bHorz) < AlongStart(rcBar, bHorz))
            ShiftAlongTo(rcBar, AlongStart(rcAnchor, bHorz), bHorz);
        // The anchor is looked up only now, since removing pBar may have shifted its index.
        // Inserting at that index puts pBar directly in front of it.
        m_arrBars.InsertAt(FindBar(pAnchor), pBar);
    }
    else
    {
        // After the row's last bar.
        CControlBar* pLast = arrScan.front();
        for (CControlBar* p : arrScan)
            if (AlongEnd(OuterRectIn(p, m_hWnd), bHorz) > AlongEnd(OuterRectIn(pLast, m_hWnd), bHorz))
                pLast = p;
        const CRect rcLast = OuterRectIn(pLast, m_hWnd);
        if (bHorz)
            rcBar.OffsetRect(0, rcLast.top - rcBar.top);
        else
            rcBar.OffsetRect(rcLast.left - rcBar.left, 0);
        if (AlongStart(rcBar, bHorz) < AlongEnd(rcLast, bHorz))
            ShiftAlongTo(rcBar, AlongEnd(rcLast, bHorz), bHorz);
        // Steps on to the break that ends the row, so the bar goes in just before it and stays in
        // this row.
        int nAt = FindBar(pLast);
        while (nAt < m_arrBars.GetSize() - 1 && m_arrBars[nAt] != nullptr)
            ++nAt;
        m_arrBars.InsertAt(nAt, pBar);
    }
    // The window is moved at once because the next layout takes its starting positions from the
    // windows. Drawing is suppressed until then.
    if (rcBar != rcSaved)
        pBar->SetWindowPos(nullptr, rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(),
                           SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    return true;
}

// Moves a bar along its own row by nDelta. It shifts the recorded position, measures the row to
// learn whether it is wrapped or tight, adjusts records, ranks or row order accordingly, and then
// lays the row out for real. The window itself is moved only by that last LayoutRow. pbResized
// reports that the bar's recorded length changed instead of its place.
void CExtDockOuterBar::SlideBarInRow(CControlBar* pBar, int nDelta, bool* pbResized)
{
    if (pbResized != nullptr)
        *pbResized = false;
    if (pBar == nullptr || nDelta == 0)
        return;
    const int nPos = FindBar(pBar);
    if (nPos < 0)
        return;
    const bool bHorz = IsOuterSideHorizontal(static_cast<UINT>(GetDlgCtrlID()));
    const CRect rcBar = OuterRectIn(pBar, m_hWnd);
    const CSize sizeAvail = GetAvailableSize();
    const int nAvail = AlongExtent(sizeAvail, bHorz);
    // The layout starts at this row's own offset across the dock bar, so the rows before it need
    // not be measured.
    const CPoint ptRow = bHorz ? CPoint(0, rcBar.top) : CPoint(rcBar.left, 0);

    DockedPositionRecord* pRecord = OuterRecordOf(pBar);
    if (pRecord != nullptr)
    {
        CRect rcRecord(pRecord->m_rc);
        if (rcRecord.IsRectEmpty())
            rcRecord = rcBar;
        ShiftAlong(rcRecord, nDelta, bHorz);
        // The end is limited before the start, so a record longer than the row ends up starting at
        // 0. With 400 available, 300 to 380 moved by 50 becomes 350 to 430 and is brought back to
        // 320 to 400.
        if (AlongEnd(rcRecord, bHorz) >= nAvail)
            ShiftAlong(rcRecord, nAvail - AlongEnd(rcRecord, bHorz), bHorz);
        if (AlongStart(rcRecord, bHorz) < 0)
            ShiftAlongTo(rcRecord, 0, bHorz);
        pRecord->m_rc = rcRecord;
    }

    // The bar's row, from its first entry to the next row break.
    int nRowStart = nPos;
    while (nRowStart > 0 && m_arrBars[nRowStart - 1] != nullptr)
        --nRowStart;
    OuterLayoutItems items;
    for (int i = nRowStart; i < m_arrBars.GetSize() && m_arrBars[i] != nullptr; ++i)
        if (IsBarEntry(m_arrBars[i]))
            items.emplace_back(static_cast<CControlBar*>(m_arrBars[i]), bHorz, sizeAvail);

    // Measuring: no window moves.
    AFX_SIZEPARENTPARAMS layout;
    ::ZeroMemory(&layout, sizeof layout);
    CSize size(0, 0);
    CPoint ptCursor = ptRow;
    int nRowCount = 1;
    bool bTight = false;
    LayoutRow(size, sizeAvail, ptCursor, bHorz, layout, items, &nRowCount, &bTight);
    if (m_bLayoutQuery)
        return;

    // Measuring has advanced both values, so they are set back for the second pass.
    size = CSize(0, 0);
    ptCursor = ptRow;
    layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(items.size()));

    const int nCount = static_cast<int>(items.size());
    // Stays -1 when the bar is hidden, as the measuring pass has removed it from items. The row is
    // then only laid out again.
    int j = -1;
    for (int i = 0; i < nCount; ++i)
        if (items[static_cast<size_t>(i)].m_pBar == pBar)
            j = i;
    if (nCount >= 2 && pRecord != nullptr && j >= 0)
    {
        const OuterLayoutItemData& itemBar = items[static_cast<size_t>(j)];
        const int nLength = AlongLength(itemBar.m_rcNew, bHorz);
        // Done leaves ranks and order alone, Promote puts the bar first in rank and goes on to
        // Record, and Record stores the measured place and may swap the bar with a neighbour.
        enum class Next
        {
            Done,
            Promote,
            Record
        };
        Next next = Next::Done;
        if (!bTight)
        {
            if (nRowCount == 1)
            {
                if (nDelta < 0)
                {
                    // While there is free space before the bar, the shifted record is enough to
                    // move it. Once it touches the bar before it, or the row start, it needs the
                    // higher rank to get further.
                    const bool bTouching = j == 0 ? AlongStart(itemBar.m_rcCurrent, bHorz) <= 0
                                                  : AlongEnd(items[static_cast<size_t>(j - 1)].m_rcCurrent, bHorz) >=
                                                        AlongStart(itemBar.m_rcCurrent, bHorz);
                    if (bTouching)
                        next = Next::Promote;
                }
                else if (j + 1 < nCount)
                {
                    // The same question towards the end: the bar is blocked when all bars after it
                    // are joined and the last one reaches the edge of the client area.
                    bool bGapAfter = false;
                    for (int k = j + 1; k < nCount && !bGapAfter; ++k)
                        bGapAfter = AlongStart(items[static_cast<size_t>(k)].m_rcCurrent, bHorz) >
                                    AlongEnd(items[static_cast<size_t>(k - 1)].m_rcCurrent, bHorz);
                    CRect rcClient;
                    GetClientRect(&rcClient);
                    if (!bGapAfter && !rcClient.IsRectEmpty() &&
                        AlongEnd(items[static_cast<size_t>(nCount - 1)].m_rcCurrent, bHorz) >=
                            AlongEnd(rcClient, bHorz))
                        next = Next::Promote;
                }
            }
        }
        else if (nRowCount > 1)
            next = Next::Promote;
        else if (j == 0)
            next = Next::Record;
        else
        {
            // In a compressed row the bar gives up length (or takes it back)
            // before it moves.
            const int nMin = AlongExtent(itemBar.m_sizeMin, bHorz);
            const int nDesired = AlongExtent(itemBar.m_sizeDesired, bHorz);
            // With length 120, minimum 60 and desired 150, a move of 20 takes 20 off and leaves
            // 100, while a move of -50 can give back only 30, up to 150. At zero there is nothing
            // left to trade and the bar has to change places.
            const int nResize = nDelta > 0 ? std::min(nLength - nMin, nDelta) : std::min(nDesired - nLength, -nDelta);
            if (nResize <= 0)
                next = Next::Promote;
            else
            {
                // FitRow hands length back by rank, so the bar must be first for its newly
                // recorded length to be honoured.
                if (pRecord->m_dwOrder != 1)
                    PromoteBarInRow(pBar);
                const LONG nNewLength = static_cast<LONG>(nDelta > 0 ? std::min(nLength - nResize, nDesired)
                                                                     : std::min(nLength + nResize, nDesired));
                LONG& nRecorded = OuterRecordedLength(*pRecord, bHorz);
                if (nRecorded != nNewLength)
                {
                    // Only the record is written. The window gets the length in the final
                    // LayoutRow, and the bar's recorded position and the row order stay as they
                    // are for this step.
                    nRecorded = nNewLength;
                    if (pbResized != nullptr)
                        *pbResized = true;
                }
                else
                    next = Next::Promote;
            }
        }
        if (next == Next::Promote)
        {
            PromoteBarInRow(pBar);
            next = Next::Record;
        }
        if (next == Next::Record)
        {
            // The measured rectangle replaces the shifted one stored at the start, so the record
            // holds a place the row can really give.
            pRecord->m_rc = itemBar.m_rcNew;
            const CRect rcNew = itemBar.m_rcNew;
            // Passing a neighbour that keeps a record of its own.
            if (nDelta > 0 && j + 1 < nCount)
            {
                // The bars swap when the next one's record lies more than this bar's length before
                // its present start, or when this bar's end would come within a pixel of the next
                // one's end. With the bar at 0 to 100 and the next at 100 to 160, the second case
                // needs a move of at least 59.
                const OuterLayoutItemData& itemNext = items[static_cast<size_t>(j + 1)];
                const DockedPositionRecord* pNextRecord = OuterRecordOf(itemNext.m_pBar);
                if (pNextRecord != nullptr &&
                    (AlongStart(CRect(pNextRecord->m_rc), bHorz) < AlongStart(itemNext.m_rcNew, bHorz) - nLength ||
                     AlongEnd(rcNew, bHorz) + nDelta >= AlongEnd(itemNext.m_rcNew, bHorz) - 1))
                    SwapRowItems(items, j, j + 1);
            }
            else if (nDelta < 0 && j > 0)
            {
                // The mirrored test: swap when the previous bar's record starts at or beyond this
                // bar, or when this bar would come within a pixel of the previous start. From 100
                // with the previous bar at 0, that takes a move of -99.
                const OuterLayoutItemData& itemPrev = items[static_cast<size_t>(j - 1)];
                const DockedPositionRecord* pPrevRecord = OuterRecordOf(itemPrev.m_pBar);
                if (pPrevRecord != nullptr &&
                    (AlongStart(CRect(pPrevRecord->m_rc), bHorz) >= AlongStart(rcNew, bHorz) ||
                     AlongStart(rcNew, bHorz) + nDelta <= AlongStart(itemPrev.m_rcNew, bHorz) + 1))
                    SwapRowItems(items, j - 1, j);
            }
        }
    }

    // This pass works with the changed records, ranks and order, and its deferred moves are
    // applied together just below.
    LayoutRow(size, sizeAvail, ptCursor, bHorz, layout, items);
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
    for (const OuterLayoutItemData& item : items)
    {
        // The bars are repainted before the call returns, so the picture keeps up with the drag
        // and does not wait for the next paint message.
        if (OuterExtBar(item.m_pBar) != nullptr && item.m_pBar->IsVisible() && item.m_pBar->GetSafeHwnd() != nullptr)
            item.m_pBar->RedrawWindow(nullptr, nullptr,
                                      RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW |
                                          RDW_NOFRAME);
    }
}
