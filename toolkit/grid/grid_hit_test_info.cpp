/*
 * Records where a point fell in a grid and answers questions about that place: which outer or
 * inner area it lies in, whether it names an existing row or column, and whether two records mean
 * the same cell. The area bits decide how the numbers are read, so the queries test the flags
 * first and the numbers after them. The equality test builds on the no-item query and the two
 * area-type queries, and both constructors start from the emptied state.
 */
#include "toolkit/grid/grid_hit_test_info.h"

CExtGridHitTestInfo::CExtGridHitTestInfo(CPoint ptClient)
    : m_rcCell(0, 0, 0, 0), m_rcItem(0, 0, 0, 0), m_rcPart(0, 0, 0, 0)
{
    Empty();
    m_ptClient = ptClient;
}

CExtGridHitTestInfo::CExtGridHitTestInfo(const CExtGridHitTestInfo& other)
    : m_rcCell(0, 0, 0, 0), m_rcItem(0, 0, 0, 0), m_rcPart(0, 0, 0, 0)
{
    Empty();
    *this = other;
}

void CExtGridHitTestInfo::Empty()
{
    m_ptClient = CPoint(-1, -1);
    m_nRowNo = m_nColNo = m_nVisibleRowNo = m_nVisibleColNo = -1;
    m_dwAreaFlags = 0;
    m_rcCell.SetRect(0, 0, 0, 0);
    m_rcPart.SetRect(0, 0, 0, 0);
    m_nPartIndex = -1;
}

int CExtGridHitTestInfo::GetAreaColumnType(DWORD dwFlags)
{
    // The left bit is tested first, so a word with both side bits counts as left.
    if ((dwFlags & HT_AREA_LEFT) != 0)
        return -1;
    return (dwFlags & HT_AREA_RIGHT) != 0 ? 1 : 0;
}

int CExtGridHitTestInfo::GetAreaRowType(DWORD dwFlags)
{
    if ((dwFlags & HT_AREA_TOP) != 0)
        return -1;
    return (dwFlags & HT_AREA_BOTTOM) != 0 ? 1 : 0;
}

bool CExtGridHitTestInfo::IsInnerCell() const
{
    return (m_dwAreaFlags & HT_INNER) != 0 && m_nColNo >= 0 && m_nRowNo >= 0;
}

bool CExtGridHitTestInfo::IsOuterHeaderItem(bool* pbRowHeader) const
{
    if ((m_dwAreaFlags & HT_OUTER) == 0)
        return false;
    const bool bSide = (m_dwAreaFlags & (HT_AREA_LEFT | HT_AREA_RIGHT)) != 0;
    const bool bEdge = (m_dwAreaFlags & (HT_AREA_TOP | HT_AREA_BOTTOM)) != 0;
    // Equal values mean a corner (both true) or an outer hit without a side (both false); neither
    // names a single row or column.
    if (bSide == bEdge)
        return false;
    if (bSide ? m_nRowNo < 0 : m_nColNo < 0)
        return false;
    // Written on success alone; after a false return the caller's variable keeps its old value.
    if (pbRowHeader != nullptr)
        *pbRowHeader = bSide;
    return true;
}

bool CExtGridHitTestInfo::HitsNoItem() const
{
    if ((m_dwAreaFlags & (HT_OUTER | HT_INNER)) == 0)
        return true;
    if ((m_dwAreaFlags & HT_INNER) != 0)
        return m_nColNo < 0 || m_nRowNo < 0;
    // An outer cell needs the number of its own direction; a corner both
    // (kept complemented there).
    const bool bSide = (m_dwAreaFlags & (HT_AREA_LEFT | HT_AREA_RIGHT)) != 0;
    const bool bEdge = (m_dwAreaFlags & (HT_AREA_TOP | HT_AREA_BOTTOM)) != 0;
    // A sign test would wrongly reject a corner, since a complemented 0 is -1.
    if (bSide && bEdge)
        return false;
    return bSide ? m_nRowNo < 0 : m_nColNo < 0;
}

bool CExtGridHitTestInfo::IsEqual(const CExtGridHitTestInfo& other, bool bCompareRects) const
{
    // Keeps the four side bits and bits 8 to 13. The near-edge bits (0x10 to 0x80) and the part
    // bits (from 0x4000) drop out, so two points in one cell compare equal even if one lies at its
    // edge.
    constexpr DWORD kAreaMask = 0x3F0F;
    if ((m_dwAreaFlags & kAreaMask) != (other.m_dwAreaFlags & kAreaMask))
        return false;
    if (HitsNoItem() != other.HitsNoItem())
        return false;
    if (!HitsNoItem())
    {
        const int nColType = GetAreaColumnType();
        const int nRowType = GetAreaRowType();
        const bool bOuter = (m_dwAreaFlags & HT_OUTER) != 0;
        const bool bCorner = nColType != 0 && nRowType != 0;
        // An outer row header needs its row, a column header its column; a
        // corner and an inner cell need both.
        const bool bColumn = !bOuter || bCorner || nRowType != 0;
        // A left header has column type -1 and row type 0, so its row is compared and its column
        // is not.
        const bool bRow = !bOuter || bCorner || nColType != 0;
        if (bColumn && m_nColNo != other.m_nColNo)
            return false;
        if (bRow && m_nRowNo != other.m_nRowNo)
            return false;
    }
    if (bCompareRects && (m_rcCell != other.m_rcCell || m_rcItem != other.m_rcItem || m_rcPart != other.m_rcPart))
        return false;
    return true;
}
