// CExtGridWnd's range walkers: the base over the provider's walk of a range
// set, and the walker that un-joins the joins it meets.
#include "toolkit/grid/grid_wnd.h"

#include "toolkit/grid/cells/grid_cell.h"

CExtGridWnd::for_each_abstract_t::for_each_abstract_t(CExtGridWnd& wndGrid, const CExtGridRangeSet& rangeSet)
    : m_wndGrid(wndGrid), m_provider(wndGrid.OnGridQueryDataProvider()), m_rangeSet(rangeSet)
{
    m_provider.GetOuterItemCounts(&m_nOuterColumns, &m_nOuterRows);
    // Inner indices to provider positions.
    m_rangeSet.Offset(LONG(m_nOuterColumns), LONG(m_nOuterRows));
}

CExtGridWnd::for_each_abstract_t::~for_each_abstract_t() {}

bool CExtGridWnd::for_each_abstract_t::Walk(LPVOID pParam)
{
    return m_provider.ForEachCellInRanges(m_rangeSet, this, pParam, &m_nWalkIndex, &m_nColumn, &m_nRow);
}

bool CExtGridWnd::for_each_unmerge_t::OnWalkCell(LPVOID, CExtGridCell* pCell, ULONG, ULONG nColNo, ULONG nRowNo,
                                                 const CExtGridRangeSet&)
{
    if (pCell == nullptr)
        return true;
    const CSize sizeSpan = pCell->GetJoin();
    if (sizeSpan == CSize(1, 1))
        return true;
    if ((m_dwFlags & CHECK_ONLY) != 0)
    {
        m_dwFlags |= FOUND;
        return false;
    }
    // A covered cell points back to its anchor.
    int nColumn = int(nColNo) - int(m_nOuterColumns), nRow = int(nRowNo) - int(m_nOuterRows);
    if (sizeSpan.cx < 0)
        nColumn += sizeSpan.cx;
    if (sizeSpan.cy < 0)
        nRow += sizeSpan.cy;
    m_wndGrid.JoinCells(1, 1, nColumn, nRow, 0, 0, false);
    return true;
}
