/*
 * Does set algebra on grid cells by cutting rectangles. Union and subtraction both rest on one
 * splitter, which yields the disjoint pieces of a rectangle outside another; union adds those
 * pieces, subtraction puts them in place of the range it cut. Intersection clips ranges in place,
 * and exclusive-or is built from the other three. Since ranges stay disjoint, no operation has to
 * merge or count overlaps. The iterator at the end turns the ranges back into single cells.
 */
#include "toolkit/grid/range_set.h"

#include <utility>

namespace {

// The parts of normalized range A outside normalized range B (they meet), in
// the order corners top-left, top-right, bottom-left, bottom-right, then edges
// top, left, bottom, right; answers their number.
int RangePartsOutside(const CRect& a, const CRect& b, CRect* pParts)
{
    // Both ranges must meet, or the pieces would not lie inside A. At most eight come out, so
    // callers pass an array of 8; none come out when B covers A. Example: A (0,0,4,4) around B
    // (1,1,2,2) gives all eight, with 21 cells, which is 25 less the 4 shared.
    int n = 0;
    const bool bLeft = a.left < b.left, bTop = a.top < b.top;
    const bool bRight = a.right > b.right, bBottom = a.bottom > b.bottom;
    // Bounds are inclusive, so a piece ends at b.left - 1 or starts at b.right + 1; without the 1
    // it would share a column or row with B.
    if (bLeft && bTop)
        pParts[n++] = CRect(a.left, a.top, b.left - 1, b.top - 1);
    if (bRight && bTop)
        pParts[n++] = CRect(b.right + 1, a.top, a.right, b.top - 1);
    if (bLeft && bBottom)
        pParts[n++] = CRect(a.left, b.bottom + 1, b.left - 1, a.bottom);
    if (bRight && bBottom)
        pParts[n++] = CRect(b.right + 1, b.bottom + 1, a.right, a.bottom);
    // The edges span just the columns or rows A and B share, which keeps them clear of the corner
    // pieces.
    const LONG nSharedLeft = a.left > b.left ? a.left : b.left;
    const LONG nSharedRight = a.right < b.right ? a.right : b.right;
    const LONG nSharedTop = a.top > b.top ? a.top : b.top;
    const LONG nSharedBottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    const CRect edges[4] = {CRect(nSharedLeft, a.top, nSharedRight, b.top - 1),
                            CRect(a.left, nSharedTop, b.left - 1, nSharedBottom),
                            CRect(nSharedLeft, b.bottom + 1, nSharedRight, a.bottom),
                            CRect(b.right + 1, nSharedTop, a.right, nSharedBottom)};
    const bool bSticksOut[4] = {bTop, bLeft, bBottom, bRight};
    // On a side where A does not reach past B the edge comes out reversed: A.top 3 and B.top 1
    // give rows 3 to 0. Such an edge is left out.
    for (int i = 0; i < 4; ++i)
        if (bSticksOut[i] && edges[i].left <= edges[i].right && edges[i].top <= edges[i].bottom)
            pParts[n++] = edges[i];
    return n;
}

bool ContainsRange(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

} // namespace

CRect CExtGridRangeSet::Normalized(const CRect& rcRange)
{
    CRect rc(rcRange);
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    return rc;
}

bool CExtGridRangeSet::Meet(const CRect& rcA, const CRect& rcB)
{
    // Inclusive ends make >= the right test: columns 0-2 and 2-4 meet in column 2, while 0-1 and
    // 2-3 merely touch. Reversed ranges would give wrong answers, so normalize first.
    return rcA.right >= rcB.left && rcB.right >= rcA.left && rcA.bottom >= rcB.top && rcB.bottom >= rcA.top;
}

CExtGridRangeSet::CExtGridRangeSet(const CRect& rcRange)
{
    AddRect(rcRange);
}

// The array base is default-constructed and then filled, as the framework's arrays have no copy
// constructor of their own.
CExtGridRangeSet::CExtGridRangeSet(const CExtGridRangeSet& other) : CArray<CRect, const CRect&>()
{
    Copy(other);
}

CExtGridRangeSet& CExtGridRangeSet::operator=(const CExtGridRangeSet& other)
{
    if (&other != this)
        Copy(other);
    return *this;
}

void CExtGridRangeSet::AssignCell(const CPoint& ptCell)
{
    AssignRect(CRect(ptCell.x, ptCell.y, ptCell.x, ptCell.y));
}

void CExtGridRangeSet::AssignRect(const CRect& rcRange)
{
    RemoveAll();
    Add(Normalized(rcRange));
}

void CExtGridRangeSet::AddCell(const CPoint& ptCell)
{
    AddRange(CRect(ptCell.x, ptCell.y, ptCell.x, ptCell.y));
}

void CExtGridRangeSet::AddRect(const CRect& rcRange)
{
    AddRange(Normalized(rcRange));
}

void CExtGridRangeSet::AddSet(const CExtGridRangeSet& other)
{
    if (&other == this)
        return; // a set united with itself stays as it is
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        AddRange(Normalized(other[i]));
}

// Recursive: the pieces no longer meet the range they were cut by, but may meet later ones, so
// each goes through the whole search again. Every level leaves one more stored range behind, which
// ends the recursion.
void CExtGridRangeSet::AddRange(const CRect& rcRange)
{
    const CRect rcNew = Normalized(rcRange);
    INT_PTR nMeet = -1;
    for (INT_PTR i = 0; i < GetSize() && nMeet < 0; ++i)
        if (Meet(GetData()[i], rcNew))
            nMeet = i;
    // Appending without a split is allowed only here, where no stored range shares a cell with the
    // new one.
    if (nMeet < 0)
    {
        Add(rcNew);
        return;
    }
    const CRect rcExisting = GetData()[nMeet];
    if (ContainsRange(rcExisting, rcNew))
        return;
    CRect parts[8];
    const int nParts = RangePartsOutside(rcNew, rcExisting, parts);
    for (int i = 0; i < nParts; ++i)
        AddRange(parts[i]);
}

void CExtGridRangeSet::SubtractRect(const CRect& rcRange)
{
    SubtractRange(rcRange);
}

void CExtGridRangeSet::SubtractRange(const CRect& rcRange)
{
    // Copied before the array changes, so the argument may refer to one of this set's own ranges.
    const CRect rcCut = Normalized(rcRange);
    for (INT_PTR i = 0; i < GetSize();)
    {
        const CRect rcExisting = GetData()[i];
        if (!Meet(rcExisting, rcCut))
        {
            ++i;
            continue;
        }
        CRect parts[8];
        const int nParts = RangePartsOutside(rcExisting, rcCut, parts);
        RemoveAt(i);
        for (int k = 0; k < nParts; ++k)
            InsertAt(i + k, parts[k]);
        // Steps over the pieces just inserted, which lie outside the cut. A range at index 2 split
        // into 3 pieces fills 2 to 4 and the walk resumes at 5; with no pieces the next range has
        // slid into index i, so i stays.
        i += nParts;
    }
}

void CExtGridRangeSet::SubtractSet(const CExtGridRangeSet& other)
{
    // Handled apart because the loop below would shrink the very set it reads from.
    if (&other == this)
    {
        RemoveAll();
        return;
    }
    for (INT_PTR i = 0; i < other.GetSize() && !IsEmpty(); ++i)
        SubtractRange(other[i]);
}

void CExtGridRangeSet::IntersectCell(const CPoint& ptCell)
{
    IntersectRect(CRect(ptCell.x, ptCell.y, ptCell.x, ptCell.y));
}

void CExtGridRangeSet::IntersectRect(const CRect& rcRange)
{
    const CRect rcClip = Normalized(rcRange);
    // Runs backwards so that RemoveAt shifts only ranges already handled. Clipping can only shrink
    // a range, so disjoint ranges stay disjoint.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    {
        CRect& rc = GetData()[i];
        if (!Meet(rc, rcClip))
        {
            RemoveAt(i);
            continue;
        }
        // Takes the inner bound on each side: (0,0,5,5) clipped to (3,2,9,4) becomes (3,2,5,4).
        rc.left = rc.left > rcClip.left ? rc.left : rcClip.left;
        rc.top = rc.top > rcClip.top ? rc.top : rcClip.top;
        rc.right = rc.right < rcClip.right ? rc.right : rcClip.right;
        rc.bottom = rc.bottom < rcClip.bottom ? rc.bottom : rcClip.bottom;
    }
}

void CExtGridRangeSet::IntersectSet(const CExtGridRangeSet& other)
{
    if (IsEmpty() || &other == this)
        return;
    if (other.IsEmpty())
    {
        RemoveAll();
        return;
    }
    CExtGridRangeSet result;
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
    {
        // Each pass clips a fresh copy, since clipping this set directly would lose cells that
        // later ranges of the other set still need.
        CExtGridRangeSet clipped(*this);
        clipped.IntersectRect(other[i]);
        result.AddSet(clipped);
    }
    *this = result;
}

void CExtGridRangeSet::XorRect(const CRect& rcRange)
{
    const CRect rcNew = Normalized(rcRange);
    bool bMeets = false;
    for (INT_PTR i = 0; i < GetSize() && !bMeets; ++i)
        bMeets = Meet(GetData()[i], rcNew);
    if (!bMeets)
    {
        Add(rcNew);
        return;
    }
    // The shared cells must be saved before the union, which makes them indistinguishable.
    // Example: columns 0-2 with 2-4 in one row share column 2; the union is 0-4, and subtracting
    // leaves 0-1 and 3-4.
    CExtGridRangeSet common(*this);
    common.IntersectRect(rcNew);
    AddRange(rcNew);
    SubtractSet(common);
}

void CExtGridRangeSet::XorSet(const CExtGridRangeSet& other)
{
    if (&other == this)
    {
        RemoveAll();
        return;
    }
    if (IsEmpty())
    {
        *this = other;
        return;
    }
    CExtGridRangeSet common(*this);
    common.IntersectSet(other);
    AddSet(other);
    SubtractSet(common);
}

CExtGridRangeSet CExtGridRangeSet::Union(const CExtGridRangeSet& other) const
{
    CExtGridRangeSet result(*this);
    result.AddSet(other);
    return result;
}

bool CExtGridRangeSet::ContainsCell(const CPoint& ptCell) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        const CRect& rc = GetData()[i];
        if (rc.left <= ptCell.x && ptCell.x <= rc.right && rc.top <= ptCell.y && ptCell.y <= rc.bottom)
            return true;
    }
    return false;
}

CRect CExtGridRangeSet::GetBoundingRect() const
{
    // The same rectangle also describes the single cell (0, 0), so callers that must tell them
    // apart check IsEmpty.
    if (IsEmpty())
        return CRect(0, 0, 0, 0);
    CRect rcBounds = GetData()[0];
    for (INT_PTR i = 1; i < GetSize(); ++i)
    {
        const CRect& rc = GetData()[i];
        // Compared by hand because the Win32 rectangle union skips rectangles of zero width or
        // height, which here are ranges one column or row wide.
        rcBounds.left = rc.left < rcBounds.left ? rc.left : rcBounds.left;
        rcBounds.top = rc.top < rcBounds.top ? rc.top : rcBounds.top;
        rcBounds.right = rc.right > rcBounds.right ? rc.right : rcBounds.right;
        rcBounds.bottom = rc.bottom > rcBounds.bottom ? rc.bottom : rcBounds.bottom;
    }
    return rcBounds;
}

bool CExtGridRangeSet::IsSingleRange() const
{
    // Counts stored ranges, not shape: two touching ranges that together form a rectangle answer
    // false.
    return GetSize() == 1;
}

bool CExtGridRangeSet::IsSingleCell() const
{
    if (GetSize() != 1)
        return false;
    const CRect& rc = GetData()[0];
    return rc.left == rc.right && rc.top == rc.bottom;
}

void CExtGridRangeSet::Offset(LONG nDX, LONG nDY)
{
    if (nDX == 0 && nDY == 0)
        return;
    // Every range moves by the same amount, so they stay disjoint and normalized. Nothing is
    // clipped, and numbers may become negative.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetData()[i].OffsetRect(nDX, nDY);
}

void CExtGridRangeSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(0) << DWORD(0) << DWORD(0) << static_cast<LONG>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i)
        {
            const CRect& rc = GetData()[i];
            // Left, right, top, bottom is not CRect's member order; the reading side must keep the
            // same sequence.
            ar << rc.left << rc.right << rc.top << rc.bottom;
        }
        return;
    }
    RemoveAll();
    try
    {
        DWORD dwReserved[3] = {};
        ar >> dwReserved[0] >> dwReserved[1] >> dwReserved[2];
        // Thrown inside the try, so a rejected header also passes through the cleanup below.
        if (dwReserved[2] != 0)
            AfxThrowUserException();
        LONG nCount = 0;
        ar >> nCount;
        for (LONG i = 0; i < nCount; ++i)
        {
            CRect rc;
            ar >> rc.left >> rc.right >> rc.top >> rc.bottom;
            // Added as read, neither normalized nor split, so disjointness here depends on what
            // was stored.
            Add(rc);
        }
    }
    catch (CException*)
    {
        // Drops the ranges read so far, then passes on the same exception object, which must not
        // be deleted here.
        RemoveAll();
        throw;
    }
}

// ---- the iterator -------------------------------------------------------------------

CExtGridRangeSetIterator::CExtGridRangeSetIterator(const CExtGridRangeSet& rangeSet)
    : m_rangeSet(rangeSet), m_nRange(0), m_ptCell(0, 0)
{
    // The set is held by reference and must outlive the iterator.
    Reset();
}

void CExtGridRangeSetIterator::Reset()
{
    m_nRange = 0;
    EnterRange();
}

void CExtGridRangeSetIterator::EnterRange()
{
    // At the end there is no range to read, so the last cell is kept and the checked index is
    // never exceeded.
    if (IsAtEnd())
        return;
    const CRect rc = CExtGridRangeSet::Normalized(m_rangeSet[m_nRange]);
    m_ptCell = CPoint(rc.left, rc.top);
}

CExtGridRangeSetIterator& CExtGridRangeSetIterator::operator++()
{
    if (IsAtEnd())
        return *this;
    // Normalized again because ranges read from an archive may be reversed. For (1,1,2,2) the walk
    // is (1,1), (2,1), (1,2), (2,2), then the next range.
    const CRect rc = CExtGridRangeSet::Normalized(m_rangeSet[m_nRange]);
    if (m_ptCell.x < rc.right)
    {
        ++m_ptCell.x;
    }
    else if (m_ptCell.y < rc.bottom)
    {
        m_ptCell.x = rc.left;
        ++m_ptCell.y;
    }
    else
    {
        ++m_nRange;
        EnterRange();
    }
    return *this;
}
