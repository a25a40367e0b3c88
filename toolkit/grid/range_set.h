// CExtGridRangeSet: a set of cells held as rectangles of inclusive column and
// row numbers (left = first column, top = first row, right = last column,
// bottom = last row). Its operations keep the ranges normalized and never let
// two of them share a cell (ranges that only touch are not joined). It is a
// value: copying copies every range. The clipboard and drag formats carry it
// and the grid's selection is read as one.
//
// Indices of the array are checked: an index outside it raises the
// framework's invalid-argument exception.
//
// Archive form, little-endian 32-bit words: three reserved words (written 0;
// a third that is not 0 raises the framework's user exception), the range
// count (0 or less: empty), then each range as left, right, top, bottom.
// Reading empties the set first and keeps the ranges in the order read, as
// they are. The ranges are read one by one: a short archive raises the
// archive exception and leaves the set empty, and nothing is sized by the
// stored count.
#pragma once

#include "framework/framework.h"

class CExtGridRangeSet : public CArray<CRect, const CRect&>
{
public:
    CExtGridRangeSet() {}
    explicit CExtGridRangeSet(const CRect& rcRange);
    CExtGridRangeSet(const CExtGridRangeSet& other);
    CExtGridRangeSet& operator=(const CExtGridRangeSet& other);

    // Empties the set and stores the one normalized range.
    void AssignCell(const CPoint& ptCell);
    void AssignRect(const CRect& rcRange);

    void AddCell(const CPoint& ptCell);
    void AddRect(const CRect& rcRange);
    void AddSet(const CExtGridRangeSet& other);
    // Union with one normalized range: the parts of it outside the first
    // range it meets (corners top-left, top-right, bottom-left, bottom-right,
    // then the edges top, left, bottom, right) are added in turn.
    void AddRange(const CRect& rcRange);

    void SubtractRect(const CRect& rcRange);
    // Every range that meets the normalized range is replaced, at its own
    // index, by its parts outside it (the same corner-then-edge order).
    void SubtractRange(const CRect& rcRange);
    void SubtractSet(const CExtGridRangeSet& other);

    void IntersectCell(const CPoint& ptCell);
    void IntersectRect(const CRect& rcRange);
    void IntersectSet(const CExtGridRangeSet& other);

    // The cells in the set or the range (set) but not in both.
    void XorRect(const CRect& rcRange);
    void XorSet(const CExtGridRangeSet& other);
    CExtGridRangeSet Union(const CExtGridRangeSet& other) const;

    bool ContainsCell(const CPoint& ptCell) const;
    // The smallest rectangle holding every range; (0, 0, 0, 0) when empty.
    CRect GetBoundingRect() const;
    bool IsSingleRange() const;
    bool IsSingleCell() const;
    void Offset(LONG nDX, LONG nDY);

    void Serialize(CArchive& ar) override;

    CExtGridRangeSet& operator+=(const CPoint& ptCell)
    {
        AddCell(ptCell);
        return *this;
    }
    CExtGridRangeSet& operator+=(const CRect& rcRange)
    {
        AddRect(rcRange);
        return *this;
    }
    CExtGridRangeSet& operator+=(const CExtGridRangeSet& other)
    {
        AddSet(other);
        return *this;
    }
    CExtGridRangeSet& operator-=(const CRect& rcRange)
    {
        SubtractRect(rcRange);
        return *this;
    }
    CExtGridRangeSet& operator-=(const CExtGridRangeSet& other)
    {
        SubtractSet(other);
        return *this;
    }
    CExtGridRangeSet& operator&=(const CPoint& ptCell)
    {
        IntersectCell(ptCell);
        return *this;
    }
    CExtGridRangeSet& operator&=(const CRect& rcRange)
    {
        IntersectRect(rcRange);
        return *this;
    }
    CExtGridRangeSet& operator&=(const CExtGridRangeSet& other)
    {
        IntersectSet(other);
        return *this;
    }
    CExtGridRangeSet& operator^=(const CRect& rcRange)
    {
        XorRect(rcRange);
        return *this;
    }
    CExtGridRangeSet& operator^=(const CExtGridRangeSet& other)
    {
        XorSet(other);
        return *this;
    }

    static CRect Normalized(const CRect& rcRange);
    // Whether two normalized ranges share a cell.
    static bool Meet(const CRect& rcA, const CRect& rcB);
};

// Walks the cells of a set range by range, each range row by row from the
// top and each row from the left; starts at the first range's left/top cell,
// or at the end for an empty set. The set must not change during the walk.
class CExtGridRangeSetIterator
{
public:
    explicit CExtGridRangeSetIterator(const CExtGridRangeSet& rangeSet);
    void Reset();
    bool IsAtEnd() const { return m_nRange >= m_rangeSet.GetSize(); }
    // The current cell and the index of its range (not valid at the end).
    CPoint GetCell() const { return m_ptCell; }
    INT_PTR GetRangeIndex() const { return m_nRange; }
    CExtGridRangeSetIterator& operator++();

private:
    void EnterRange();

    const CExtGridRangeSet& m_rangeSet;
    INT_PTR m_nRange;
    CPoint m_ptCell;
};
