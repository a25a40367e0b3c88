// CExtGridHitTestInfo: the record of a grid hit test, also the grid's record
// of a cell position (the hovered, pressed, tip, header-button and drag-start
// cells). The flags hold the area code of the hit and the bits below.
#pragma once

#include "framework/framework.h"

class CExtGridHitTestInfo
{
public:
    // The bits of the flags besides the area code.
    enum : DWORD
    {
        HT_NEAR_TOP = 0x10,
        HT_NEAR_BOTTOM = 0x20,
        HT_NEAR_LEFT = 0x40,
        HT_NEAR_RIGHT = 0x80,
        // The parts of a cell, set by the cell's own part hit test.
        HT_PART_A = 0x4000,
        HT_PART_B = 0x8000,
        HT_PART_BUTTONS = 0x10000,
        HT_PART_C = 0x20000,
        HT_PART_D = 0x40000,
        HT_PART_E = 0x80000,
        HT_PART_F = 0x100000,
        HT_PART_MASK = 0x1FC000,
        // The parts by name: check mark, icon, text, the rest of the
        // content, sort arrow, focus arrow (HT_PART_BUTTONS: a button, its
        // kind in the part index).
        HT_PART_CHECK = HT_PART_A,
        HT_PART_ICON = HT_PART_B,
        HT_PART_TEXT = HT_PART_C,
        HT_PART_CONTENT = HT_PART_D,
        HT_PART_SORT_ARROW = HT_PART_E,
        HT_PART_FOCUS_ARROW = HT_PART_F,
        // The point lies in the second half of an outer cell.
        HT_SECOND_HALF = 0x200000,
        // A zero-width column or zero-height row was widened by the margin.
        HT_WIDENED_COLUMN = 0x2000000,
        HT_WIDENED_ROW = 0x4000000,
        // The area bits.
        HT_AREA_TOP = 0x1,
        HT_AREA_BOTTOM = 0x2,
        HT_AREA_LEFT = 0x4,
        HT_AREA_RIGHT = 0x8,
        HT_OUTER = 0x100,
        HT_INNER = 0x200,
    };

    explicit CExtGridHitTestInfo(CPoint ptClient = CPoint(-1, -1));
    CExtGridHitTestInfo(const CExtGridHitTestInfo& other);
    CExtGridHitTestInfo& operator=(const CExtGridHitTestInfo& other) = default;

    // Resets the point, the numbers and the part index to -1, the flags to 0
    // and the cell and part rectangles to zeros; the item rectangle stays.
    void Empty();

    // -1 left, 1 right, 0 inner (or no area).
    static int GetAreaColumnType(DWORD dwFlags);
    // -1 top, 1 bottom, 0 inner (or no area).
    static int GetAreaRowType(DWORD dwFlags);
    int GetAreaColumnType() const { return GetAreaColumnType(m_dwAreaFlags); }
    int GetAreaRowType() const { return GetAreaRowType(m_dwAreaFlags); }
    bool IsInnerCell() const;
    // An outer cell that is not a corner, naming a row (left and right outer
    // cells, then *pbRowHeader is true) or a column (top and bottom).
    bool IsOuterHeaderItem(bool* pbRowHeader = nullptr) const;
    bool HitsNoItem() const;
    bool IsRectValid() const { return m_rcCell.right > m_rcCell.left && m_rcCell.bottom > m_rcCell.top; }
    // The area bits and the numbers the area needs; with bCompareRects also
    // the three rectangles.
    bool IsEqual(const CExtGridHitTestInfo& other, bool bCompareRects = false) const;

    CPoint m_ptClient;
    LONG m_nRowNo;
    LONG m_nColNo;
    LONG m_nVisibleRowNo;
    LONG m_nVisibleColNo;
    DWORD m_dwAreaFlags;
    CRect m_rcCell;
    CRect m_rcItem;
    CRect m_rcPart;
    INT m_nPartIndex;
};
