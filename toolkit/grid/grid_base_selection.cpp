// CExtGridBaseWnd: the focused cell and the selection list. The list keeps
// the ranges as received (unnormalized, repeating, in order; the last is the
// one that extends); the effective selection is read as a range set.
#include "toolkit/grid/grid_base_wnd.h"

#include <algorithm>

namespace {

// The list holds corners in the order they came, so left may exceed right. Code that compares
// edges goes through this copy and leaves the stored corner order alone.
CRect NormalizedRange(const CRect& rc)
{
    CRect rcNorm = rc;
    rcNorm.NormalizeRect();
    return rcNorm;
}

// True when both edges on one axis are negative, so (-1, 0, -1, 5) counts as having no columns.
// One negative edge is not enough: (-1, 0, 3, 5) passes.
bool RangeHasNoColumnsOrRows(const CRect& rc)
{
    return (rc.left < 0 && rc.right < 0) || (rc.top < 0 && rc.bottom < 0);
}

// The match is by stored corners, with no normalizing: (0, 0, 2, 2) and (2, 2, 0, 0) cover the
// same cells but compare as different.
bool SameRange(const CRect& a, const CRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

bool CExtGridBaseWnd::IsCellSelectedAt(int nColumn, int nRow)
{
    return IsCellSelected(nColumn, nRow);
}

// A negative coordinate is a wildcard: (-1, 4) asks whether row 4 has a selected cell in some
// column, (2, -1) the same for column 2. Both negative gives false. With GBS_SELECTION_PARITY a
// cell is selected only if an odd number of ranges cover it; otherwise one covering range is
// enough.
bool CExtGridBaseWnd::IsCellSelected(int nColumn, int nRow)
{
    if (nColumn < 0 && nRow < 0)
        return false;
    const INT_PTR nRanges = m_arrSelection.GetSize();
    if (nRanges == 0)
        return false;
    const bool bParity = (GetItemWndStyle() & GBS_SELECTION_PARITY) != 0;
    if (bParity && (nColumn < 0 || nRow < 0))
    {
        // Under parity, counting the ranges that cross a row can't answer for the row. Columns 0
        // and 1 selected as two ranges in row 0 give a count of 2, yet both cells are selected. So
        // the cells of each crossing range are tested one by one until one has odd coverage.
        for (INT_PTR i = 0; i < nRanges; ++i)
        {
            CRect rc = m_arrSelection[i];
            ExpandRangeByJoins(rc);
            rc.NormalizeRect();
            if (nColumn < 0 && nRow >= rc.top && nRow <= rc.bottom)
            {
                for (int c = rc.left; c <= rc.right; ++c)
                    if (IsCellSelected(c, nRow))
                        return true;
            }
            else if (nRow < 0 && nColumn >= rc.left && nColumn <= rc.right)
            {
                for (int r = rc.top; r <= rc.bottom; ++r)
                    if (IsCellSelected(nColumn, r))
                        return true;
            }
        }
        return false;
    }
    int nFound = 0;
    for (INT_PTR i = 0; i < nRanges; ++i)
    {
        CRect rc = m_arrSelection[i];
        ExpandRangeByJoins(rc);
        rc.NormalizeRect();
        // Edges are inclusive on all four sides, unlike the usual CRect convention where right and
        // bottom lie just outside.
        if ((nColumn < 0 || (nColumn >= rc.left && nColumn <= rc.right)) &&
            (nRow < 0 || (nRow >= rc.top && nRow <= rc.bottom)))
        {
            if (!bParity)
                return true;
            ++nFound;
        }
    }
    // A cell covered twice has cancelled out and one covered three times is selected again.
    // Without parity this line is reached only with a count of 0, so it yields false.
    return (nFound & 1) != 0;
}

int CExtGridBaseWnd::GetSelectionRangeCount()
{
    return static_cast<int>(m_arrSelection.GetSize());
}

// A negative index asks for the bounding box of all ranges, which is normalized whatever
// bNormalize says. An empty list or an index past the end gives (-1, -1, -1, -1). For a single
// range, bNormalize false keeps the corner order, which tells where the range started and ended.
CRect CExtGridBaseWnd::GetSelectionRange(bool bNormalize, int nIndex)
{
    const int nRanges = GetSelectionRangeCount();
    if (nRanges == 0 || nIndex >= nRanges)
        return CRect(-1, -1, -1, -1);
    if (nIndex < 0)
    {
        CRect rcBounds = NormalizedRange(m_arrSelection[0]);
        for (int i = 1; i < nRanges; ++i)
        {
            const CRect rc = NormalizedRange(m_arrSelection[i]);
            rcBounds.left = std::min(rcBounds.left, rc.left);
            rcBounds.top = std::min(rcBounds.top, rc.top);
            rcBounds.right = std::max(rcBounds.right, rc.right);
            rcBounds.bottom = std::max(rcBounds.bottom, rc.bottom);
        }
        return rcBounds;
    }
    CRect rc = m_arrSelection[nIndex];
    ExpandRangeByJoins(rc);
    if (bNormalize)
        rc.NormalizeRect();
    return rc;
}

bool CExtGridBaseWnd::RemoveSelectionRange(int nIndex, bool bRepaint)
{
    if (nIndex < 0 || nIndex >= GetSelectionRangeCount() || !CanChangeSelection())
        return false;
    m_arrSelection.RemoveAt(nIndex);
    OnSelectionChange();
    if (bRepaint)
        RefreshContent();
    return true;
}

// Replaces a range in place, so its position, and with it which range is last, stays as it was.
// Unlike AddSelectionRange it doesn't look for an equal range elsewhere in the list.
bool CExtGridBaseWnd::SetSelectionRange(int nIndex, const CRect& rcRange, bool bRepaint)
{
    if (nIndex < 0 || nIndex >= GetSelectionRangeCount() || !CanChangeSelection())
        return false;
    CRect rc = rcRange;
    ExpandRangeByJoins(rc);
    m_arrSelection[nIndex] = rc;
    OnSelectionChange();
    if (bRepaint)
        RefreshContent();
    return true;
}

bool CExtGridBaseWnd::InsertSelectionRange(int nIndex, const CRect& rcRange, bool bRepaint)
{
    if (!CanChangeSelection() || RangeHasNoColumnsOrRows(rcRange))
        return false;
    CRect rc = rcRange;
    ExpandRangeByJoins(rc);
    // An index outside 0 to the count appends instead of failing, so -1 is a way to say "at the
    // end". An appended range becomes the one that a later extending SelectRange replaces.
    if (nIndex < 0 || nIndex > GetSelectionRangeCount())
        m_arrSelection.Add(rc);
    else
        m_arrSelection.InsertAt(nIndex, rc);
    OnSelectionChange();
    if (bRepaint)
        RefreshContent();
    return true;
}

// Replaces, extends or adds to the selection, in that order of decision. The list is settled
// first, then the focus moves, then the focused cell is scrolled into view, and OnSelectionChange
// runs last so that it sees the final state.
bool CExtGridBaseWnd::SelectRange(const CRect& rcRange, bool bReplace, bool bExtendLast, bool bFocusAndShow)
{
    if (!CanChangeSelection())
        return false;
    const DWORD dwStyle = GetItemWndStyle();
    // Without GBS_MULTIPLE_RANGES the list is emptied on every call. An extending call then finds
    // no last range and adds the new one, which leaves the same single range.
    if ((dwStyle & GBS_MULTIPLE_RANGES) == 0 || bReplace)
        m_arrSelection.RemoveAll();
    CRect rc = rcRange;
    ExpandRangeByJoins(rc);
    if (bExtendLast && m_arrSelection.GetSize() > 0)
        m_arrSelection[m_arrSelection.GetSize() - 1] = rc;
    else
        AddSelectionRange(rc);
    // The focus takes the right and bottom corner as the caller gave it, before normalizing or
    // widening by joins. Passing false for bSelectFocus matters: SetFocusCell would otherwise
    // select the cell, which leads back into this method.
    if ((dwStyle & GBS_FOCUS_AT_RANGE_END) != 0)
        SetFocusCell(CPoint(rcRange.right, rcRange.bottom), bFocusAndShow, bFocusAndShow, false, bFocusAndShow);
    if (bFocusAndShow)
    {
        // The focus is read back instead of taken from rcRange, because CanChangeFocus may have
        // refused the move or the style may not move it at all.
        const CPoint ptFocus = GetFocusCell();
        if (ptFocus.x >= 0)
            EnsureColumnVisible(ptFocus.x, false);
        if (ptFocus.y >= 0)
            EnsureRowVisible(ptFocus.y, false);
    }
    OnSelectionChange();
    if (bFocusAndShow)
        RefreshContent();
    return true;
}

// Shortens the list without changing which cells are selected, by comparing each range with those
// after it. Merged ranges are stored normalized, so their original corner order is lost.
void CExtGridBaseWnd::OptimizeSelection()
{
    const bool bParity = (GetItemWndStyle() & GBS_SELECTION_PARITY) != 0;
    for (int i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        bool bRestart = false;
        for (int j = i + 1; j < m_arrSelection.GetSize(); ++j)
        {
            const CRect a = NormalizedRange(m_arrSelection[i]);
            const CRect b = NormalizedRange(m_arrSelection[j]);
            const bool bSameColumns = a.left == b.left && a.right == b.right;
            const bool bSameRows = a.top == b.top && a.bottom == b.bottom;
            if (bParity)
            {
                // Under parity two equal ranges cancel each other, so both go. The later one is
                // removed first, since removing i first would shift j.
                if (bSameColumns && bSameRows)
                {
                    m_arrSelection.RemoveAt(j);
                    m_arrSelection.RemoveAt(i);
                    j = i; // the comparison restarts at the same i
                    if (i >= m_arrSelection.GetSize())
                        break;
                    continue;
                }
                // Only ranges that touch without overlapping may merge here. Rows 0-3 and 2-5 of
                // the same columns leave rows 2-3 unselected under parity, and a merged 0-5 would
                // select them.
                const bool bTouchV = bSameColumns && (a.top == b.bottom + 1 || b.top == a.bottom + 1);
                const bool bTouchH = bSameRows && (a.left == b.right + 1 || b.left == a.right + 1);
                if (bTouchV || bTouchH)
                {
                    CRect rcMerged(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                   std::max(a.bottom, b.bottom));
                    m_arrSelection.RemoveAt(j);
                    m_arrSelection[i] = rcMerged;
                    bRestart = true;
                    break;
                }
                continue;
            }
            if (bSameColumns && bSameRows)
            {
                // Stepping j back makes the loop look at the range that has just moved into this
                // slot.
                m_arrSelection.RemoveAt(j);
                --j;
                continue;
            }
            // Overlap is harmless without parity, so ranges merge when they overlap or adjoin.
            // Rows 0-2 and 3-5 of the same columns pass, as 3 <= 2 + 1 and 0 <= 5 + 1, and become
            // 0-5.
            const bool bMeetV = bSameColumns && b.top <= a.bottom + 1 && a.top <= b.bottom + 1;
            const bool bMeetH = bSameRows && b.left <= a.right + 1 && a.left <= b.right + 1;
            if (bMeetV || bMeetH)
            {
                CRect rcMerged(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                               std::max(a.bottom, b.bottom));
                m_arrSelection.RemoveAt(j);
                m_arrSelection[i] = rcMerged;
                bRestart = true;
                break;
            }
            if (b.left >= a.left && b.right <= a.right && b.top >= a.top && b.bottom <= a.bottom)
            {
                m_arrSelection.RemoveAt(j);
                --j;
            }
        }
        // A merged range may now fit one that was already passed, so the scan starts again from 0
        // after the loop's increment. It ends because each merge makes the list one shorter.
        if (bRestart)
            i = -1;
    }
}

// With bSelectFocus the focused cell, or its whole row or column as the style says, is selected
// again after clearing, and the result is that of SelectItemByMode.
bool CExtGridBaseWnd::ClearSelection(bool bSelectFocus, bool bRepaint)
{
    if (!CanChangeSelection())
        return false;
    m_arrSelection.RemoveAll();
    bool bResult = true;
    if (bSelectFocus)
        bResult = SelectItemByMode(GetFocusCell(), true, false, false);
    else
        OnSelectionChange();
    if (bRepaint)
        RefreshContent();
    return bResult;
}

// Replays the list in order into the set: XorRect makes repeated coverage cancel under parity,
// AddRect makes a plain union. The caller's set is emptied first.
void CExtGridBaseWnd::GetSelectionRangeSet(CExtGridRangeSet& set)
{
    set.RemoveAll();
    const bool bParity = (GetItemWndStyle() & GBS_SELECTION_PARITY) != 0;
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
    {
        CRect rc = NormalizedRange(m_arrSelection[i]);
        const CSize sizeSpan = GetJoinSpan(rc.left, rc.top, 0, 0);
        // A zero or negative span marks a cell that isn't the origin of its join, so a range whose
        // top left corner is such a cell is left out.
        if (sizeSpan.cx <= 0 || sizeSpan.cy <= 0)
            continue;
        if (sizeSpan.cx > 1 || sizeSpan.cy > 1)
        {
            // Edges are inclusive, so Width() + 1 is the number of columns. A range of columns 2-2
            // whose corner spans 3 becomes 2-4, while columns 2-7 stay as they are.
            rc.right = rc.left + std::max<LONG>(sizeSpan.cx, rc.Width() + 1) - 1;
            rc.bottom = rc.top + std::max<LONG>(sizeSpan.cy, rc.Height() + 1) - 1;
        }
        if (bParity)
            set.XorRect(rc);
        else
            set.AddRect(rc);
    }
}

// The rectangles go in as they are, in the set's order, without widening by joins or dropping of
// equals.
bool CExtGridBaseWnd::SetSelectionRangeSet(const CExtGridRangeSet& set, bool bRepaint)
{
    if (!CanChangeSelection())
        return false;
    m_arrSelection.RemoveAll();
    for (INT_PTR i = 0; i < set.GetSize(); ++i)
        m_arrSelection.Add(set[i]);
    OnSelectionChange();
    if (bRepaint)
        RefreshContent();
    return true;
}

// Searches for the next selected column in nRow, or the next selected row in nColumn, and returns
// -1 if there is none. The start itself is not tested and the search doesn't wrap. A negative
// start means from the first item going forward or the last going back. Along a row, a negative
// nRow makes IsCellSelected accept a column with a selected cell in some row.
int CExtGridBaseWnd::FindNextSelectedItem(bool bAlongRow, bool bForward, int nColumn, int nRow)
{
    int nCount = 0;
    int nStart = 0;
    if (bAlongRow)
    {
        nCount = GetInnerColumnCount();
        nStart = nColumn;
    }
    else
    {
        if (nColumn < 0 || nColumn >= GetInnerColumnCount())
            return -1;
        nCount = GetInnerRowCount();
        nStart = nRow;
    }
    if (nCount <= 0)
        return -1;
    int nIndex = 0;
    if (nStart < 0)
        nIndex = bForward ? 0 : nCount - 1;
    else
    {
        // With 5 items, a forward search from 4 would begin at 5 and so fails at once; a backward
        // one begins at 3.
        nIndex = bForward ? nStart + 1 : nStart - 1;
        if (nIndex < 0 || nIndex >= nCount)
            return -1;
    }
    for (; nIndex >= 0 && nIndex < nCount; nIndex += bForward ? 1 : -1)
    {
        if (bAlongRow ? IsCellSelected(nIndex, nRow) : IsCellSelected(nColumn, nIndex))
            return nIndex;
    }
    return -1;
}

// The base grid has no joined cells, so each cell spans itself. Callers read a span above 1 as the
// size of a join seen from its origin, and a negative one as the offset back to that origin.
CSize CExtGridBaseWnd::GetJoinSpan(int, int, int, int)
{
    return CSize(1, 1);
}

// Moves a cell inside a join to the join's origin and reports whether either coordinate changed. A
// 1 by 1 span returns early and leaves even negative coordinates untouched.
bool CExtGridBaseWnd::AdjustToJoinOrigin(int& nColumn, int& nRow, int nColumnType, int nRowType)
{
    const CSize sizeSpan = GetJoinSpan(nColumn, nRow, nColumnType, nRowType);
    if (sizeSpan.cx == 1 && sizeSpan.cy == 1)
        return false;
    bool bChanged = false;
    if (nColumnType != 0 || nRowType != 0)
    {
        if (nColumn < 0)
        {
            // With a nonzero cell type, negative numbers are mapped to positions counted from
            // zero: -1 becomes 0 and -2 becomes 1. The span was fetched with the original numbers,
            // so this must come after that call.
            nColumn = -nColumn - 1;
            bChanged = true;
        }
        if (nRow < 0)
        {
            nRow = -nRow - 1;
            bChanged = true;
        }
    }
    if (sizeSpan.cx < 0)
    {
        // The span is negative here, so adding it moves back: column 5 with a span of -2 gives
        // origin 3.
        nColumn += sizeSpan.cx;
        bChanged = true;
    }
    if (sizeSpan.cy < 0)
    {
        nRow += sizeSpan.cy;
        bChanged = true;
    }
    return bChanged;
}

CPoint CExtGridBaseWnd::GetFocusCell()
{
    return m_ptFocus;
}

// Returns the previous focus whether or not the move took place, so a caller that needs to know
// must pass pbRefused. The new focus is stored before selecting and scrolling, and OnFocusChange
// comes after both, even when the cell is the same as before.
CPoint CExtGridBaseWnd::SetFocusCell(const CPoint& ptNew, bool bEnsureColumn, bool bEnsureRow, bool bSelectFocus,
                                     bool bInvalidate, bool* pbRefused)
{
    const CPoint ptPrevious = m_ptFocus;
    // The four flags go by non-const reference, so CanChangeFocus can switch scrolling, selecting
    // or repainting on or off as well as refuse.
    if (!CanChangeFocus(ptPrevious, ptNew, bEnsureColumn, bEnsureRow, bSelectFocus, bInvalidate))
    {
        if (pbRefused != nullptr)
            *pbRefused = true;
        return ptPrevious;
    }
    m_ptFocus = ptNew;
    if (pbRefused != nullptr)
        *pbRefused = false;
    if (bSelectFocus)
        SelectItemByMode(ptNew, true, false, false);
    if (bEnsureColumn && ptNew.x >= 0)
        EnsureColumnVisible(ptNew.x, false);
    if (bEnsureRow && ptNew.y >= 0)
        EnsureRowVisible(ptNew.y, false);
    OnFocusChange(ptPrevious, ptNew);
    // A repaint needs a real change of cell and a live window, so the focus can be set before the
    // window exists.
    if (bInvalidate && ptPrevious != ptNew && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate(TRUE);
    return ptPrevious;
}

void CExtGridBaseWnd::SetFocusedCellDefault(bool bRedraw)
{
    // A column and row of -1 stand for no focused cell; the negative values also keep SelectRange
    // from scrolling to it.
    SetFocusCell(CPoint(-1, -1), false, false, false, bRedraw);
}

// Columns are split before rows, so asking for both ends in single cells: columns 0-1 by rows 0-1
// become two columns, then four cells listed column by column.
void CExtGridBaseWnd::SplitSelectionRanges(bool bByColumns, bool bByRows)
{
    if ((!bByColumns && !bByRows) || m_arrSelection.GetSize() == 0)
        return;
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        const bool bColumns = nPass == 0;
        if (bColumns ? !bByColumns : !bByRows)
            continue;
        // Each range becomes its single-column (or single-row) parts, in
        // order, where it stood. The array takes its final size at once and
        // is filled from its end, so splitting a range of a million rows
        // moves each part once instead of growing the array a part at a
        // time.
        const INT_PTR nOld = m_arrSelection.GetSize();
        INT_PTR nTotal = 0;
        for (INT_PTR i = 0; i < nOld; ++i)
        {
            const CRect rc = NormalizedRange(m_arrSelection[i]);
            const int nFirst = bColumns ? rc.left : rc.top;
            const int nLast = bColumns ? rc.right : rc.bottom;
            nTotal += nLast > nFirst ? INT_PTR(nLast) - INT_PTR(nFirst) + 1 : 1;
        }
        // Each range counts for at least one part, so an equal total means there is nothing to
        // split in this direction.
        if (nTotal == nOld)
            continue;
        m_arrSelection.SetSize(nTotal);
        INT_PTR nAt = nTotal;
        // Going backwards never overwrites a range still to be read, because the i ranges before
        // this one need at least i slots. With columns 0-2 and 5-5 the total is 4: 5-5 moves to
        // slot 3, then 2, 1 and 0 fill slots 2, 1 and 0.
        for (INT_PTR i = nOld - 1; i >= 0; --i)
        {
            // This must be a copy, since the parts may be written over the slot it came from.
            const CRect rcStored = m_arrSelection[i];
            const CRect rc = NormalizedRange(rcStored);
            const int nFirst = bColumns ? rc.left : rc.top;
            const int nLast = bColumns ? rc.right : rc.bottom;
            if (nLast <= nFirst)
            {
                // A range that needs no splitting keeps its stored corner order, while split parts
                // come from the normalized one.
                m_arrSelection[--nAt] = rcStored;
                continue;
            }
            for (int k = nLast; k >= nFirst; --k)
                m_arrSelection[--nAt] = bColumns ? CRect(k, rc.top, k, rc.bottom) : CRect(rc.left, k, rc.right, k);
        }
    }
}

// Asked before the list is touched by the methods that select, insert, replace, remove or clear
// ranges; on false they return false and leave it as it was.
bool CExtGridBaseWnd::CanChangeSelection()
{
    return true;
}

void CExtGridBaseWnd::OnSelectionChange() {}

bool CExtGridBaseWnd::CanChangeFocus(const CPoint&, const CPoint&, bool&, bool&, bool&, bool&)
{
    return true;
}

void CExtGridBaseWnd::OnFocusChange(const CPoint&, const CPoint&) {}

// Widens a range so that joins at its two stored corners are fully inside; joins met only along
// the edges are not looked at. The corner order is kept where the corners differ.
void CExtGridBaseWnd::ExpandRangeByJoins(CRect& rc)
{
    // A single cell stays a single cell, even at the origin of a join.
    if (rc.left == rc.right && rc.top == rc.bottom)
        return;
    const CSize sizeA = GetJoinSpan(rc.left, rc.top, 0, 0);
    const CSize sizeB = GetJoinSpan(rc.right, rc.bottom, 0, 0);
    // The corner towards larger numbers grows by its span, the other moves
    // back by its offset.
    if (rc.left < rc.right)
    {
        // For columns 1-3, a span of 2 at the right corner moves right to 4, and an offset of -1
        // at the left corner moves left to 0.
        if (sizeB.cx > 1)
            rc.right += sizeB.cx - 1;
        if (sizeA.cx < 0)
            rc.left += sizeA.cx;
    }
    else
    {
        // Equal columns also come here. Column 2 with a span of 2 at the first corner gives left 3
        // and right 2, so the result needs normalizing before its edges are compared.
        if (sizeA.cx > 1)
            rc.left += sizeA.cx - 1;
        if (sizeB.cx < 0)
            rc.right += sizeB.cx;
    }
    if (rc.top < rc.bottom)
    {
        if (sizeB.cy > 1)
            rc.bottom += sizeB.cy - 1;
        if (sizeA.cy < 0)
            rc.top += sizeA.cy;
    }
    else
    {
        if (sizeA.cy > 1)
            rc.top += sizeA.cy - 1;
        if (sizeB.cy < 0)
            rc.bottom += sizeB.cy;
    }
}

// Appends a range as the new last one. Ranges without columns or rows are dropped silently, which
// is how selecting the -1, -1 focus leaves the list empty.
void CExtGridBaseWnd::AddSelectionRange(const CRect& rcRange)
{
    CRect rc = rcRange;
    ExpandRangeByJoins(rc);
    if (RangeHasNoColumnsOrRows(rc))
        return;
    ExpandRangeByJoins(rc);
    if ((GetItemWndStyle() & GBS_SELECTION_PARITY) == 0)
    {
        // Without parity an equal range adds nothing, so the old copy goes and the new one takes
        // the last place. Under parity it must stay, as the repeat is what deselects the cells.
        // Walking from the end keeps the remaining indexes valid during removal.
        for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
            if (SameRange(m_arrSelection[i], rc))
                m_arrSelection.RemoveAt(i);
    }
    m_arrSelection.Add(rc);
}

// Turns one cell into the range that the focus unit style asks for and hands it to SelectRange.
// With no unit set the focus doesn't select, so the list stays as it is and the call still
// succeeds.
bool CExtGridBaseWnd::SelectItemByMode(const CPoint& ptItem, bool bReplace, bool bExtendLast, bool bRepaint)
{
    const DWORD dwUnit = GetItemWndStyle() & GBS_FOCUS_UNIT;
    if (dwUnit == 0)
    {
        if (bRepaint)
            RefreshContent();
        return true;
    }
    CRect rc(ptItem.x, ptItem.y, ptItem.x, ptItem.y);
    // Whole rows or columns are formed only if neither direction scrolls in virtual mode;
    // otherwise just the cell itself is selected.
    const bool bWiden = GetScrollModeH() != SCROLL_MODE_VIRTUAL && GetScrollModeV() != SCROLL_MODE_VIRTUAL;
    if (bWiden && dwUnit == GBS_FOCUS_UNIT_COLUMNS)
    {
        const int nRows = GetInnerRowCount();
        if (nRows <= 0)
            return false;
        // The range runs from 0 to the count less one, so 10 rows give 0-9. With no rows it would
        // end at -1, hence the failure above.
        rc.top = 0;
        rc.bottom = nRows - 1;
    }
    else if (bWiden && dwUnit == GBS_FOCUS_UNIT_ROWS)
    {
        const int nColumns = GetInnerColumnCount();
        if (nColumns <= 0)
            return false;
        rc.left = 0;
        rc.right = nColumns - 1;
    }
    return SelectRange(rc, bReplace, bExtendLast, bRepaint);
}
