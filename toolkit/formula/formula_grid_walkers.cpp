/*
 * Walks the cells of a range set and applies one formula operation to them: erasing, collecting
 * for a calculation, recalculating readers, copying to an offset or shifting references. The base
 * walker picks out the formula cells, hands them to OnWalkFormulaCell and counts those that
 * succeed. Derived walkers override that hook, the one for cells, or both, and a false from a hook
 * is passed up to end the walk. The grid's formula methods are called without redrawing, which is
 * left to the caller for when the walk is over.
 */
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_grid_wnd.h"
#include "toolkit/grid/join_manager.h"

namespace {

// A data cell's join span: the provider's join manager keeps the sheet's
// joins; without one, the cell's own span.
CSize FormulaWalkerJoinSpan(CExtFormulaGridWnd& wndGrid, LONG nColumn, LONG nRow)
{
    CExtGridDataProvider& provider = wndGrid.GetDataProvider();
    CExtGridJoinManager* pManager = provider.GetJoinManager();
    ULONG nColNo = 0, nRowNo = 0;
    // The join manager counts in provider numbers, so the grid's indices are translated first; if
    // that fails, the grid's own span is used.
    if (pManager == nullptr || !wndGrid.ColumnToProvider(nColumn, 0, nColNo) || !wndGrid.RowToProvider(nRow, 0, nRowNo))
        return wndGrid.GetCellJoinSpan(nColumn, nRow);
    CSize size(1, 1);
    pManager->GetJoin(size, nColNo, nRowNo);
    return size;
}

} // namespace

// ---- the base: the formula filter ------------------------------------------------------

CExtFormulaGridWnd::for_each_base_t::for_each_base_t(CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet)
    : for_each_abstract_t(wndGrid, rangeSet), m_wndFormulaGrid(wndGrid), m_pDataManager(wndGrid.GetDataManager())
{}

bool CExtFormulaGridWnd::for_each_base_t::OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex,
                                                          LONG nColumn, LONG nRow, LPVOID pUserData)
{
    // Without FORMULAS_ONLY the formula hook is not called and nothing is counted, yet the walk
    // goes on.
    if ((m_nFlags & FORMULAS_ONLY) == 0)
        return true;
    CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
    if (pFormulaCell == nullptr || !pFormulaCell->HasFormula())
        return true;
    if (!OnWalkFormulaCell(pParam, pFormulaCell, nWalkIndex, nColumn, nRow, pUserData, m_nCount))
        return false;
    // Counted only after the hook succeeded, so the hook receives the number of formulas handled
    // before it, 0 for the first.
    ++m_nCount;
    return true;
}

bool CExtFormulaGridWnd::for_each_base_t::OnWalkFormulaCell(LPVOID, CExtFormulaGridCell*, ULONG, LONG, LONG, LPVOID,
                                                            int)
{
    return true;
}

// ---- erase -------------------------------------------------------------------------------

CExtFormulaGridWnd::for_each_erase_t::for_each_erase_t(bool bRemoveFormulas, bool bResetValues, bool bRecalcEach,
                                                       CExtFormulaGridWnd& wndGrid, const CExtGridRangeSet& rangeSet)
    : for_each_base_t(wndGrid, rangeSet),
      m_nOptions(BYTE((bRemoveFormulas ? REMOVE_FORMULAS : 0) | (bResetValues ? RESET_VALUES : 0) |
                      (bRecalcEach ? RECALC_EACH : 0)))
{}

bool CExtFormulaGridWnd::for_each_erase_t::OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex,
                                                           LONG nColumn, LONG nRow, LPVOID pUserData)
{
    // Plain cells count too, for the result of EraseRange. The base call below comes before the
    // reset, so that the formula is gone by the time the value is cleared.
    ++m_nVisited;
    if (!for_each_base_t::OnWalkInnerCell(pParam, pCell, nWalkIndex, nColumn, nRow, pUserData))
        return false;
    // Every cell erased, a formula cell too once its formula went: its last
    // result (a number, a message) would stay behind as a plain value.
    if ((m_nOptions & RESET_VALUES) != 0 && pCell != nullptr)
        pCell->ResetValue();
    return true;
}

bool CExtFormulaGridWnd::for_each_erase_t::OnWalkFormulaCell(LPVOID, CExtFormulaGridCell*, ULONG, LONG nColumn,
                                                             LONG nRow, LPVOID, int)
{
    // A formula that is kept still returns true, so the base counts it and the walk continues. A
    // removal that fails ends the walk.
    if ((m_nOptions & REMOVE_FORMULAS) == 0)
        return true;
    return m_wndFormulaGrid.RemoveCellFormula(nColumn, nRow, (m_nOptions & RECALC_EACH) != 0, false);
}

// ---- compute -----------------------------------------------------------------------------

CExtFormulaGridWnd::for_each_compute_t::for_each_compute_t(CExtFormulaGridWnd& wndGrid,
                                                           const CExtGridRangeSet& rangeSet,
                                                           CExtFormulaCellMap& mapPending)
    : for_each_base_t(wndGrid, rangeSet), m_pMap(&mapPending)
{}

bool CExtFormulaGridWnd::for_each_compute_t::OnWalkFormulaCell(LPVOID, CExtFormulaGridCell* pCell, ULONG, LONG nColumn,
                                                               LONG nRow, LPVOID, int)
{
    // Nothing is computed here. The cell is registered and noted under its position, and
    // RecalcRange computes the map once the walk is over. The map holds plain pointers, so the
    // cells must stay in place until then.
    if (m_pDataManager != nullptr)
        m_pDataManager->UpdateFormulaCell(nColumn, nRow, pCell);
    m_pMap->SetAt(FormulaCellKey(nColumn, nRow), pCell);
    return true;
}

// ---- dependents --------------------------------------------------------------------------

CExtFormulaGridWnd::for_each_compute_dc_t::for_each_compute_dc_t(CExtFormulaGridWnd& wndGrid,
                                                                 const CExtGridRangeSet& rangeSet)
    : for_each_base_t(wndGrid, rangeSet)
{
    // A plain value can have readers just as a formula can, so the walk is not limited to
    // formulas.
    m_nFlags = 0;
}

bool CExtFormulaGridWnd::for_each_compute_dc_t::OnWalkInnerCell(LPVOID, CExtGridCell*, ULONG, LONG nColumn, LONG nRow,
                                                                LPVOID)
{
    // The result is ignored, so one failure does not end the walk. The calls share no context, so
    // a formula that reads two cells of the set can be computed twice.
    m_wndFormulaGrid.RecalcDependents(nColumn, nRow, false);
    return true;
}

// ---- duplicate ---------------------------------------------------------------------------

CExtFormulaGridWnd::for_each_dup_rect_area_t::for_each_dup_rect_area_t(CExtFormulaGridWnd& wndGrid,
                                                                       const CExtGridRangeSet& rangeSet, LONG nDX,
                                                                       LONG nDY, BYTE nOptions)
    : for_each_base_t(wndGrid, rangeSet), m_nDX(nDX), m_nDY(nDY), m_nOptions(nOptions)
{}

bool CExtFormulaGridWnd::for_each_dup_rect_area_t::OnWalkInnerCell(LPVOID pParam, CExtGridCell* pCell, ULONG nWalkIndex,
                                                                   LONG nColumn, LONG nRow, LPVOID pUserData)
{
    const LONG nTargetColumn = nColumn + m_nDX, nTargetRow = nRow + m_nDY;
    // The target's join (kept by the provider's join manager).
    CExtGridCell* pTarget = m_wndFormulaGrid.GetCell(nTargetColumn, nTargetRow, 0, 0, nullptr, true, true);
    // Read before the target is written, so that a join changed by the writing can be noticed and
    // put back at the end.
    const CSize sizeSpan =
        pTarget != nullptr ? FormulaWalkerJoinSpan(m_wndFormulaGrid, nTargetColumn, nTargetRow) : CSize(1, 1);
    // An unchanged count after the base call means that the source held no formula, and its cell
    // is then copied by AssignCells. A target whose span is not positive both ways gets neither
    // that copy nor a join.
    const int nCountBefore = m_nCount;
    if (!for_each_base_t::OnWalkInnerCell(pParam, pCell, nWalkIndex, nColumn, nRow, pUserData))
        return false;
    if (m_nCount == nCountBefore && sizeSpan.cx > 0 && sizeSpan.cy > 0)
    {
        if (!m_wndFormulaGrid.AssignCells(nTargetColumn, nTargetRow, pCell, 1, 1, 0, 0, false))
            return false;
    }
    if (m_wndFormulaGrid.GetCell(nTargetColumn, nTargetRow, 0, 0, nullptr, false, false) != nullptr &&
        sizeSpan.cx > 0 && sizeSpan.cy > 0 &&
        FormulaWalkerJoinSpan(m_wndFormulaGrid, nTargetColumn, nTargetRow) != sizeSpan)
        m_wndFormulaGrid.JoinCells(sizeSpan.cx, sizeSpan.cy, nTargetColumn, nTargetRow, 0, 0, false);
    return true;
}

bool CExtFormulaGridWnd::for_each_dup_rect_area_t::OnWalkFormulaCell(LPVOID, CExtFormulaGridCell* pCell, ULONG,
                                                                     LONG nColumn, LONG nRow, LPVOID, int)
{
    const CString strFormula = pCell->GetFormulaText();
    const LONG nTargetColumn = nColumn + m_nDX, nTargetRow = nRow + m_nDY;
    const bool bShift = (m_nOptions & SHIFT_REFERENCES) != 0;
    // With shifting, the text goes in without a calculation, because it still names the source's
    // references; ShiftCellFormula moves them and then computes once. Copied two columns to the
    // right, a relative A1 becomes C1. Without shifting, the calculation happens here.
    if (!m_wndFormulaGrid.SetCellFormulaText(nTargetColumn, nTargetRow,
                                             strFormula.IsEmpty() ? nullptr : LPCSTR(strFormula), true, !bShift, false))
        return false;
    if (bShift)
        m_wndFormulaGrid.ShiftCellFormula(nTargetColumn, nTargetRow, m_nDX, m_nDY, nullptr, true, false);
    return true;
}

// ---- shift -------------------------------------------------------------------------------

CExtFormulaGridWnd::for_each_shift_range_formulas_t::for_each_shift_range_formulas_t(CExtFormulaGridWnd& wndGrid,
                                                                                     const CExtGridRangeSet& rangeSet,
                                                                                     LONG nDX, LONG nDY)
    : for_each_base_t(wndGrid, rangeSet), m_nDX(nDX), m_nDY(nDY)
{}

bool CExtFormulaGridWnd::for_each_shift_range_formulas_t::OnWalkFormulaCell(LPVOID, CExtFormulaGridCell*, ULONG,
                                                                            LONG nColumn, LONG nRow, LPVOID pUserData,
                                                                            int)
{
    // The user data must be a range set or null, as the cast cannot check it; ShiftAfterInsert and
    // ShiftAfterRemove pass the old places to be moved. The result is ignored, so a formula that
    // cannot be shifted does not keep the rest from it.
    m_wndFormulaGrid.ShiftCellFormula(nColumn, nRow, m_nDX, m_nDY, static_cast<const CExtGridRangeSet*>(pUserData),
                                      false, false);
    return true;
}
