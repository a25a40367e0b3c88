/*
 * Ties the cells, formulas and results of a spreadsheet grid together. One object, made on demand
 * by GetDataManager and owned by the grid, is both the formula data manager and the source of the
 * data provider. Setting a formula stores its text, registers the cell, computes it and then the
 * formulas that read it; the map passed along is shared by the steps of one pass. Larger changes
 * such as inserts, pastes and drops write first and then recalculate the sheet through
 * RecalcRange. Painting, hit tests and size queries run under a read-only guard.
 */
#include "toolkit/formula/formula_grid_wnd.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/formula/formula_data_provider.h"
#include "toolkit/formula/formula_ids.h"
#include "toolkit/formula/formula_inplace_edit.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/message_box_services.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/data_provider_sparse.h"
#include "toolkit/grid/grid_header_filter.h"
#include "toolkit/grid/grid_ids.h"
#include "toolkit/grid/join_manager.h"
#include "toolkit/theme/core/paint_manager.h"

#include <climits>

IMPLEMENT_DYNCREATE(CExtFormulaGridWnd, CExtGridWnd)

namespace {

// A single class serves as provider and data manager, so deleting it through m_pDataManager in the
// destructor ends both roles.
typedef CExtFDP<CExtGDPJ<CExtGridDataProviderSparse>, CExtFormulaDataManager> formula_grid_provider_t;

// The sheet's style words.
constexpr DWORD kFormulaGridItemStyle = 0x1F17980A;
constexpr DWORD kFormulaGridItemStyleEx = 0xAEF00A83;
constexpr DWORD kFormulaGridBehaviourAdd = 0x10000010;
constexpr DWORD kFormulaGridBehaviourRemove = 0x00100000;
constexpr DWORD kFormulaGridSecondStyle = 0x00FD403A;
constexpr int kFormulaGridRowHeaderWidth = 80;

// Searches the loaded modules for the cursor, since it may live in a library and not in the
// program itself. LoadCursor reads group resources, hence RT_GROUP_CURSOR. A cursor that is not
// found gives null, which the users of these members have to expect.
HCURSOR LoadFormulaGridCursor(UINT nId)
{
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nId), RT_GROUP_CURSOR);
    return hInstance != nullptr ? ::LoadCursor(hInstance, MAKEINTRESOURCE(nId)) : nullptr;
}

} // namespace

CExtFormulaGridWnd::CExtFormulaGridWnd()
{
    m_hCursorFill = LoadFormulaGridCursor(IDC_EXT_FORMULA_FILL);
    m_hCursorFillCopy = LoadFormulaGridCursor(IDC_EXT_FORMULA_FILL_COPY);
    m_hCursorSizeNWSE = ::LoadCursor(nullptr, IDC_SIZENWSE);
    m_hCursorSizeNESW = ::LoadCursor(nullptr, IDC_SIZENESW);
    m_hCursorMove = ::LoadCursor(nullptr, IDC_SIZEALL);
    m_hCursorFormulaCell = LoadFormulaGridCursor(IDC_EXT_GRID_DRAG_COPY);
    m_hCursorDataArea = LoadFormulaGridCursor(IDC_EXT_FORMULA_DATA_AREA);
    m_dwEnabledCommands = DEFAULT_COMMANDS;
}

CExtFormulaGridWnd::~CExtFormulaGridWnd()
{
    // The base class destructors run after this body and would otherwise still see a provider
    // pointer into the deleted object.
    if (m_pDataManager != nullptr)
    {
        // The grid must not reach the provider any more.
        m_pDataProvider = nullptr;
        delete m_pDataManager;
        m_pDataManager = nullptr;
    }
    for (HCURSOR* pCursor : {&m_hCursorFill, &m_hCursorFillCopy, &m_hCursorSizeNWSE, &m_hCursorSizeNESW, &m_hCursorMove,
                             &m_hCursorFormulaCell, &m_hCursorDataArea})
    {
        if (*pCursor != nullptr)
            ::DestroyCursor(*pCursor);
        *pCursor = nullptr;
    }
}

// ---- styles --------------------------------------------------------------------------

int CExtFormulaGridWnd::OnQueryFillDragMode()
{
    // A negative key state means the key is down. Shift is asked first, so it wins when both keys
    // are held.
    if (::GetKeyState(VK_SHIFT) < 0)
        return 2;
    if (::GetKeyState(VK_CONTROL) < 0)
        return 1;
    return 0;
}

DWORD CExtFormulaGridWnd::GetFormulaStyle() const
{
    return m_dwFormulaStyle;
}

DWORD CExtFormulaGridWnd::GetFormulaStyleEx() const
{
    return m_dwFormulaStyleEx;
}

namespace {

// Bits are removed first and added after, so a bit in both masks ends up set: an old word of 5
// with add 2 and remove 7 gives 2. The return value is the old word, which lets a caller restore
// it.
DWORD ModifyFormulaWord(CExtFormulaGridWnd& wnd, DWORD& dwWord, DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    // Cancels a drag or capture in progress while the old style still holds. Without a window
    // there is nothing to update, so the flag is cleared. The word is read only after the message,
    // in case its handling changed it.
    if (bUpdate && wnd.GetSafeHwnd() != nullptr)
        wnd.SendMessage(WM_CANCELMODE);
    else
        bUpdate = false;
    const DWORD dwOld = dwWord;
    dwWord = dwAdd | (dwOld & ~dwRemove);
    if (bUpdate)
    {
        wnd.RecalcScrollLayout();
        wnd.Invalidate();
    }
    return dwOld;
}

} // namespace

DWORD CExtFormulaGridWnd::ModifyFormulaStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    return ModifyFormulaWord(*this, m_dwFormulaStyle, dwAdd, dwRemove, bUpdate);
}

DWORD CExtFormulaGridWnd::ModifyFormulaStyleEx(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    return ModifyFormulaWord(*this, m_dwFormulaStyleEx, dwAdd, dwRemove, bUpdate);
}

// ---- the sheet ------------------------------------------------------------------------

bool CExtFormulaGridWnd::InitSpreadsheet(int nColumns, int nRows)
{
    // A sheet needs a window and at least one column, but may start without rows. The tests up to
    // the size limit come before the old contents are removed, so a refused call leaves the sheet
    // as it was.
    if (GetSafeHwnd() == nullptr || nColumns <= 0 || nRows < 0)
        return false;
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return false;
    // The largest cell is an index counted from 0: with ptMax.x at 255, 256 columns pass and 257
    // are refused.
    const CPoint ptMax = pDataManager->GetAlphabet()->GetMaxCell();
    if (ptMax.x < nColumns - 1 || (nRows > 0 && ptMax.y < nRows - 1))
        return false;
    // The base versions are called by name to go around the overrides below, which would shift and
    // recalculate the formulas of a sheet that is being emptied.
    CExtGridWnd::RemoveRows(0, -1, false);
    CExtGridWnd::RemoveColumns(0, -1, false);
    SetTopOuterRowCount(1, false);
    SetBottomOuterRowCount(0, false);
    SetLeftOuterColumnCount(1, false);
    SetRightOuterColumnCount(0, false);
    SetOuterColumnWidth(true, 0, GetPaintManager()->UiScale(kFormulaGridRowHeaderWidth, 0));
    // The remove mask is the complement of the add mask, so the word becomes exactly the constant,
    // whatever it held before. The behaviour word below has only the named bits changed.
    ModifyItemWndStyle(kFormulaGridItemStyle, ~kFormulaGridItemStyle, false);
    ModifyItemWndStyleEx(kFormulaGridItemStyleEx, ~kFormulaGridItemStyleEx, false);
    ModifyBehaviourWord(kFormulaGridBehaviourAdd, kFormulaGridBehaviourRemove, false);
    ModifySecondStyle(kFormulaGridSecondStyle, ~kFormulaGridSecondStyle, false);
    CExtGridWnd::InsertColumns(0, nColumns, false);
    if (nRows > 0)
        CExtGridWnd::InsertRows(0, nRows, false);
    GetCell(0, 0, -1, -1, RUNTIME_CLASS(CExtGridCellHeader));
    RecalcScrollLayout();
    Invalidate();
    return true;
}

// Creates the manager on first use. A failure returns null and leaves the member null, so the next
// call tries again; callers must therefore test the result. The painting and lookup methods read
// m_pDataManager directly and so do not trigger the creation.
CExtFormulaDataManager* CExtFormulaGridWnd::GetDataManager()
{
    if (m_pDataManager == nullptr)
    {
        formula_grid_provider_t* pProvider = nullptr;
        try
        {
            pProvider =
                new formula_grid_provider_t(RUNTIME_CLASS(CExtGridCellHeader), RUNTIME_CLASS(CExtFormulaGridCell));
        }
        catch (CException* pException)
        {
            // An MFC exception caught by pointer has to be released by the one who catches it.
            pException->Delete();
            return nullptr;
        }
        m_pDataManager = pProvider;
    }
    return m_pDataManager;
}

CExtGridDataProvider& CExtFormulaGridWnd::OnGridQueryDataProvider()
{
    // The pointer is filled in before the base class is asked, so the base finds the formula
    // provider in place.
    if (m_pDataProvider == nullptr)
    {
        CExtFormulaDataManager* pDataManager = GetDataManager();
        if (pDataManager != nullptr)
            m_pDataProvider = pDataManager->GetDataProvider();
    }
    return CExtGridWnd::OnGridQueryDataProvider();
}

// The corners are inclusive: 10 columns and 20 rows give the rectangle 0, 0, 9, 19. A sheet
// without columns or rows returns false and an empty set, which callers take as nothing to do.
bool CExtFormulaGridWnd::GetDataArea(CExtGridRangeSet& ranges)
{
    ranges.RemoveAll();
    const int nColumns = GetInnerColumnCount(), nRows = GetInnerRowCount();
    if (nColumns <= 0 || nRows <= 0)
        return false;
    ranges.AddRange(CRect(0, 0, nColumns - 1, nRows - 1));
    return true;
}

void CExtFormulaGridWnd::RedrawSheet()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// Computes the formula and puts the result into the cell as its value. If the calculation fails,
// the cell keeps the value it had. The context is handed on to the calculation, so callers pass
// the same one for the whole pass.
bool CExtFormulaGridWnd::ComputeAndStore(CExtFormulaGridCell* pCell, LONG nColumn, LONG nRow,
                                         CExtFormulaCellMap& context)
{
    CExtFormulaValue value;
    const bool bResult = pCell->ComputeValue(context, nColumn, nRow, value, GetDataManager());
    if (bResult)
    {
        VARIANT varValue;
        ::VariantInit(&varValue);
        // The variant may own a string or an object, so it is initialized before it is filled and
        // cleared once the cell has taken the value.
        value.m_cell.GetVariant(varValue);
        pCell->AssignVariant(varValue);
        ::VariantClear(&varValue);
    }
    return bResult;
}

// ---- formulas -------------------------------------------------------------------------

namespace {

// Returns the formula cell at a position, or null if there is none and bCreate is false. With
// bCreate, a cell of another class has to make way, and its value goes with it.
CExtFormulaGridCell* FetchFormulaCell(CExtFormulaGridWnd& wnd, LONG nColumn, LONG nRow, bool bCreate)
{
    CExtGridCell* pCell = wnd.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell));
    CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
    if (pFormulaCell != nullptr)
        return pFormulaCell;
    if (!bCreate)
        return nullptr;
    if (pCell != nullptr)
        wnd.AssignCells(nColumn, nRow, nullptr, 1, 1, 0, 0, false);
    return DYNAMIC_DOWNCAST(CExtFormulaGridCell, wnd.GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
}

} // namespace

// Null or empty text removes the formula. The steps depend on their order: the text is stored, the
// cell registered, its own value computed, and only then its readers, which need the new value.
// False means that the cell could not be had, the text was refused or the calculation failed; in
// the last case the new text stays.
bool CExtFormulaGridWnd::SetCellFormulaText(LONG nColumn, LONG nRow, LPCSTR pszText, bool bCreate, bool bRecalc,
                                            bool bRedraw)
{
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return false;
    CExtFormulaGridCell* pCell = FetchFormulaCell(*this, nColumn, nRow, bCreate);
    if (pCell == nullptr)
        return false;
    const bool bEmpty = pszText == nullptr || *pszText == '\0';
    bool bUnchanged = false;
    if (!bEmpty)
    {
        CString strOld;
        // The second argument of FormulaText tells reading (true) from writing (false). Unchanged
        // text is not written again, but the cell is still registered and recalculated below.
        bUnchanged = pCell->FormulaText(strOld, true) && strcmp(strOld, pszText) == 0;
    }
    if (!bUnchanged)
    {
        CString strNew(bEmpty ? "" : pszText);
        if (!pCell->FormulaText(strNew, false))
            return false;
    }
    // Null in place of the cell takes the position off the register, so an emptied cell is no
    // longer computed as a formula.
    pDataManager->UpdateFormulaCell(nColumn, nRow, bEmpty ? nullptr : pCell);
    // A removed formula takes its last result with it, recalculated or not:
    // the cell is blank, not a plain value nobody entered.
    if (bEmpty)
    {
        pCell->DeleteVariantValue();
        pCell->AssignString("");
    }
    bool bResult = true;
    if (bRecalc)
    {
        CExtFormulaCellMap context(10);
        // A removed formula has nothing to compute, but its readers still have to be recalculated,
        // as they now read a blank.
        if (!bEmpty)
            bResult = ComputeAndStore(pCell, nColumn, nRow, context);
        context.SetAt(FormulaCellKey(nColumn, nRow), pCell);
        pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    }
    if (bRedraw)
        RedrawSheet();
    return bResult;
}

bool CExtFormulaGridWnd::ShiftCellFormula(LONG nColumn, LONG nRow, const POINT& ptOffset,
                                          const CExtGridRangeSet* pFilter, bool bRecalc, bool bRedraw)
{
    return ShiftCellFormula(nColumn, nRow, ptOffset.x, ptOffset.y, pFilter, bRecalc, bRedraw);
}

bool CExtFormulaGridWnd::ShiftCellFormula(LONG nColumn, LONG nRow, LONG nDX, LONG nDY, const CExtGridRangeSet* pFilter,
                                          bool bRecalc, bool bRedraw)
{
    // A zero offset counts as success and also skips the calculation and the redraw.
    if (nDX == 0 && nDY == 0)
        return true;
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return false;
    CExtFormulaGridCell* pCell =
        DYNAMIC_DOWNCAST(CExtFormulaGridCell, GetCell(nColumn, nRow, 0, 0, RUNTIME_CLASS(CExtFormulaGridCell)));
    // The filter goes to ShiftFormula to limit which references move. If the shift fails, the
    // method ends before anything is computed or redrawn.
    if (pCell == nullptr || !pCell->ShiftFormula(pDataManager, nDX, nDY, pFilter))
        return false;
    bool bResult = true;
    if (bRecalc)
    {
        CExtFormulaCellMap context(10);
        bResult = ComputeAndStore(pCell, nColumn, nRow, context);
        context.SetAt(FormulaCellKey(nColumn, nRow), pCell);
        pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    }
    if (bRedraw)
        RedrawSheet();
    return bResult;
}

// Null text is the request for removal. Creation is off, so a position without a formula cell
// returns false and gets no new cell.
bool CExtFormulaGridWnd::RemoveCellFormula(LONG nColumn, LONG nRow, bool bRecalc, bool bRedraw)
{
    return SetCellFormulaText(nColumn, nRow, nullptr, false, bRecalc, bRedraw);
}

// A null set means the whole data area, handled by one further call with the set filled in.
// Returns how many cells were erased: formulas only, or with bEraseValues the plain cells as well.
int CExtFormulaGridWnd::EraseRange(const CExtGridRangeSet* pRanges, bool bEraseValues, bool bRecalc, bool bRedraw)
{
    if (pRanges == nullptr)
    {
        CExtGridRangeSet rangesAll;
        if (!GetDataArea(rangesAll))
            return 0;
        return EraseRange(&rangesAll, bEraseValues, bRecalc, bRedraw);
    }
    // The option to recalculate for each cell is off, because one calculation after the walk
    // covers the lot.
    for_each_erase_t walker(true, bEraseValues, false, *this, *pRanges);
    if (!walker.Walk())
        return 0;
    // With the values: every existing cell of the set that was visited.
    const int nResult = bEraseValues ? walker.m_nVisited : walker.m_nCount;
    if (nResult == 0)
        bRedraw = false;
    // The whole sheet is recalculated, not just the erased set, since a formula anywhere may read
    // an erased cell.
    if (bRecalc)
        RecalcRange(nullptr, bRedraw);
    else if (bRedraw)
        RedrawSheet();
    return nResult;
}

// Recalculates one cell inside a pass shared through the context: first what it reads, then the
// cell, then what reads it. The register is brought up to date before that, as the cell may have
// gained or lost its formula since.
bool CExtFormulaGridWnd::RecalcCellInPass(LONG nColumn, LONG nRow, CExtFormulaCellMap& context)
{
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return false;
    CExtGridCell* pFound = nullptr;
    pDataManager->GetCell(nColumn, nRow, pFound);
    CExtFormulaGridCell* pCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pFound);
    if (pCell == nullptr)
    {
        // No formula cell is left at this position, so a stale entry is taken off the register.
        pDataManager->UpdateFormulaCell(nColumn, nRow, nullptr);
        return false;
    }
    pDataManager->UpdateFormulaCell(nColumn, nRow, pCell->HasFormula() ? pCell : nullptr);
    // Computed from what it reads now, not from values taken as current.
    pDataManager->RecalculatePrecedents(context, nColumn, nRow);
    context.SetAt(FormulaCellKey(nColumn, nRow), pCell);
    const bool bResult = ComputeAndStore(pCell, nColumn, nRow, context);
    pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    return bResult;
}

// Returns the number of formulas reported by the data manager, or 0 when there is no data area, no
// manager or the walk is broken off. A null set means the whole sheet.
int CExtFormulaGridWnd::RecalcRange(const CExtGridRangeSet* pRanges, bool bRedraw)
{
    CExtGridRangeSet rangesAll;
    if (pRanges == nullptr)
    {
        if (!GetDataArea(rangesAll))
            return 0;
        // The pointer refers to the local set, which is why that set is declared outside the
        // block.
        pRanges = &rangesAll;
    }
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return 0;
    // The formulas of the set and every formula reading the set, then one
    // pass: each computed once, after the formulas it reads.
    CExtFormulaCellMap mapPending(10);
    // The walk also registers the formulas it meets. ShiftAfterInsert and ShiftAfterRemove rely on
    // this: they empty the register and call here to have it filled again.
    for_each_compute_t walker(*this, *pRanges, mapPending);
    if (!walker.Walk())
        return 0;
    CExtFormulaCellMap context(10);
    const int nCount = pDataManager->RecalculateFormulas(context, mapPending, pRanges);
    if (bRedraw)
        RedrawSheet();
    return nCount;
}

// A single cell makes its own pass with a fresh context, so it shares no results with an earlier
// call.
bool CExtFormulaGridWnd::RecalcCell(LONG nColumn, LONG nRow, bool bRedraw)
{
    CExtFormulaCellMap context(10);
    const bool bResult = RecalcCellInPass(nColumn, nRow, context);
    if (bRedraw)
        RedrawSheet();
    return bResult;
}

// An empty set returns false without a walk. The redraw comes once at the end, because the walker
// asks for none, and is skipped if the walk was broken off.
bool CExtFormulaGridWnd::RecalcDependentsInRange(const CExtGridRangeSet& ranges, bool bRedraw)
{
    if (ranges.IsEmpty())
        return false;
    for_each_compute_dc_t walker(*this, ranges);
    const bool bResult = walker.Walk();
    if (bResult && bRedraw)
        RedrawSheet();
    return bResult;
}

// Leaves the cell itself alone and computes only the formulas that read it, for callers that have
// just changed its value.
bool CExtFormulaGridWnd::RecalcDependents(LONG nColumn, LONG nRow, bool bRedraw)
{
    CExtFormulaDataManager* pDataManager = GetDataManager();
    if (pDataManager == nullptr)
        return false;
    CExtFormulaCellMap context(10);
    const bool bResult = pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    if (bRedraw)
        RedrawSheet();
    return bResult;
}

bool CExtFormulaGridWnd::OnColorizeFormulaNode(CExtFormulaItem*, CWnd*)
{
    return false;
}

// Removes a formula cell that holds nothing and recalculates its readers. After true, the caller
// must not go on using pCell, as its position has been cleared; OnInplaceEditCommitted returns at
// once in that case.
bool CExtFormulaGridWnd::RemoveCellIfEmpty(CExtGridCell* pCell, LONG nColumn, LONG nRow)
{
    CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
    if (pFormulaCell == nullptr || !pFormulaCell->IsEmptyCell())
        return false;
    if (!AssignCells(nColumn, nRow, nullptr, 1, 1, 0, 0, true))
        return false;
    if (CExtFormulaDataManager* pDataManager = GetDataManager())
    {
        CExtFormulaCellMap context(10);
        pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    }
    return true;
}

// ---- looking stores nothing -------------------------------------------------------------

bool CExtFormulaGridWnd::PaintGrid(CDC& dc, bool bFocused, CExtGridHitTestInfo* pHit)
{
    // The guard lasts until the return and so covers the lookups that the base class makes. It has
    // to be a named variable: a temporary would end with its own statement, before the base is
    // called.
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::PaintGrid(dc, bFocused, pHit);
}

CExtGridHitTestInfo& CExtFormulaGridWnd::HitTest(CExtGridHitTestInfo& hit, bool bAdjustToPrevious, bool bNoEdgeAtStart,
                                                 bool bMarkSecondHalf)
{
    // HookEditLoopMessage also comes through here, so moving the mouse over blank cells while a
    // formula is edited stores none of them.
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::HitTest(hit, bAdjustToPrevious, bNoEdgeAtStart, bMarkSecondHalf);
}

void CExtFormulaGridWnd::OnHoverChanged(const CExtGridHitTestInfo& htOld, const CExtGridHitTestInfo& htNew,
                                        bool bEntering, bool bHideTips)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    CExtNSB<CExtPPVW<CExtGridWnd>>::OnHoverChanged(htOld, htNew, bEntering, bHideTips);
}

int CExtFormulaGridWnd::GetColumnExtent(int nColumn, int& nSpaceBefore, int& nSpaceAfter)
{
    // Measuring asks for cells as well, and without the guard a query of sizes could leave stored
    // cells behind.
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetColumnExtent(nColumn, nSpaceBefore, nSpaceAfter);
}

int CExtFormulaGridWnd::GetRowExtent(int nRow, int& nSpaceBefore, int& nSpaceAfter)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetRowExtent(nRow, nSpaceBefore, nSpaceAfter);
}

bool CExtFormulaGridWnd::GetColumnExtentLimits(int nColumn, int& nMin, int& nMax)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetColumnExtentLimits(nColumn, nMin, nMax);
}

bool CExtFormulaGridWnd::GetRowExtentLimits(int nRow, int& nMin, int& nMax)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetRowExtentLimits(nRow, nMin, nMax);
}

CSize CExtFormulaGridWnd::GetCellJoinSpan(int nColumn, int nRow, int nColumnType, int nRowType)
{
    // Asked for every cell the focus, a click or the pointer reaches: a cell
    // never stored spans one position (a join is stored).
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetCellJoinSpan(nColumn, nRow, nColumnType, nRowType);
}

CExtGridCell* CExtFormulaGridWnd::GetEventCell(int nColumn, int nRow, int nColumnType, int nRowType)
{
    // A data cell never stored answers a key, a click or the cursor as a new
    // formula cell does, without being stored; the headers are the grid's.
    if (nColumnType != 0 || nRowType != 0)
        return CExtNSB<CExtPPVW<CExtGridWnd>>::GetEventCell(nColumn, nRow, nColumnType, nRowType);
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::GetEventCell(nColumn, nRow, nColumnType, nRowType);
}

bool CExtFormulaGridWnd::IsColumnVisible(int nColumn, bool bIgnore)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::IsColumnVisible(nColumn, bIgnore);
}

bool CExtFormulaGridWnd::IsRowVisible(int nRow, bool bIgnore)
{
    CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
    return CExtNSB<CExtPPVW<CExtGridWnd>>::IsRowVisible(nRow, bIgnore);
}

bool CExtFormulaGridWnd::HandleAccelKey(bool bExecute, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    {
        // Moving the focus only looks cells up, so these keys run guarded. The braces end the
        // scope of the guard; without them the default label would jump past its initialization,
        // which C++ does not allow.
        CExtFormulaDataManager::ReadOnlyLookups lookups(m_pDataManager);
        return CExtNSB<CExtPPVW<CExtGridWnd>>::HandleAccelKey(bExecute, nChar, nRepCnt, nFlags);
    }
    default:
        // Other keys run without the guard, so that what they do can store cells.
        return CExtNSB<CExtPPVW<CExtGridWnd>>::HandleAccelKey(bExecute, nChar, nRepCnt, nFlags);
    }
}

// ---- window ---------------------------------------------------------------------------

BOOL CExtFormulaGridWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Goes straight to CExtScrollItemWnd, past the classes in between.
    return CExtScrollItemWnd::PreCreateWindow(cs);
}

void CExtFormulaGridWnd::PreSubclassWindow()
{
    CExtNSB<CExtPPVW<CExtGridWnd>>::PreSubclassWindow();
    // Both fill rectangles begin at -1, which is no cell. PostNcDestroy sets them back, so an
    // object attached to a window again carries no old rectangle over.
    m_rcFillSource.SetRect(-1, -1, -1, -1);
    m_rcFillTarget.SetRect(-1, -1, -1, -1);
}

void CExtFormulaGridWnd::PostNcDestroy()
{
    // Done before the base call, because in MFC an override of PostNcDestroy may delete the
    // object.
    m_rcFillSource.SetRect(-1, -1, -1, -1);
    m_rcFillTarget.SetRect(-1, -1, -1, -1);
    CExtNSB<CExtPPVW<CExtGridWnd>>::PostNcDestroy();
}

// ---- insertion and removal --------------------------------------------------------------
// After the grid moved the cells, every formula of the sheet has its
// references into the moved part moved with it; references into removed
// cells become "#REF!". The formulas are then registered again and
// recalculated.

bool CExtFormulaGridWnd::ShiftAfterInsert(bool bColumns, int nFirst, int nCount, bool bRedraw)
{
    CExtGridRangeSet rangesAll;
    if (nCount > 0 && GetDataArea(rangesAll))
    {
        CExtFormulaDataManager* pDataManager = GetDataManager();
        // The cells have already moved, so the registered positions are out of date. They are
        // dropped here, and RecalcRange registers the formulas at their new places.
        pDataManager->RemoveFormulaCellsInRanges(rangesAll);
        // The old places of everything from the insertion point on.
        CExtGridRangeSet filter;
        // The filter names cells by their places before the insertion. With 2 columns inserted at
        // column 3, a reference to column 5 moves to 7 and one to column 2 stays. INT_MAX / 2
        // stands for no end and leaves room to add an offset without overflow.
        filter.AddRange(bColumns ? CRect(nFirst, 0, INT_MAX / 2, INT_MAX / 2)
                                 : CRect(0, nFirst, INT_MAX / 2, INT_MAX / 2));
        // The walk covers the whole sheet, since a formula in front of the insertion point may
        // read cells behind it.
        for_each_shift_range_formulas_t walker(*this, rangesAll, bColumns ? nCount : 0, bColumns ? 0 : nCount);
        walker.m_pUserData = &filter;
        walker.Walk();
        RecalcRange(&rangesAll, false);
    }
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return true;
}

void CExtFormulaGridWnd::ShiftAfterRemove(bool bColumns, int nFirst, int nCount)
{
    CExtGridRangeSet rangesAll;
    if (nCount <= 0 || !GetDataArea(rangesAll))
        return;
    CExtFormulaDataManager* pDataManager = GetDataManager();
    CExtGridRangeSet rangesWide;
    // The sheet is smaller now, and formulas may be registered at positions beyond its new end.
    // The data area would miss those, so a range without a practical end is used.
    rangesWide.AddRange(CRect(0, 0, INT_MAX / 2, INT_MAX / 2));
    pDataManager->RemoveFormulaCellsInRanges(rangesWide);
    // References into the removed cells are moved before the first column
    // (row), which makes them "#REF!"; then those past them move back.
    CExtGridRangeSet filterRemoved;
    filterRemoved.AddRange(bColumns ? CRect(nFirst, 0, nFirst + nCount - 1, INT_MAX / 2)
                                    : CRect(0, nFirst, INT_MAX / 2, nFirst + nCount - 1));
    // The offset is large enough to take the last removed cell below 0. For columns 3 and 4
    // removed, nFirst is 3 and nCount 2, so the offset is -5 and the two become -2 and -1.
    const LONG nGone = -LONG(nFirst + nCount);
    for_each_shift_range_formulas_t walkerGone(*this, rangesAll, bColumns ? nGone : 0, bColumns ? 0 : nGone);
    walkerGone.m_pUserData = &filterRemoved;
    walkerGone.Walk();
    CExtGridRangeSet filterAfter;
    filterAfter.AddRange(bColumns ? CRect(nFirst + nCount, 0, INT_MAX / 2, INT_MAX / 2)
                                  : CRect(0, nFirst + nCount, INT_MAX / 2, INT_MAX / 2));
    // This walk must come second. With columns 3 and 4 removed it moves a reference from 5 to 3;
    // done first, that reference would then lie in the filter of the removed cells and turn into
    // "#REF!".
    for_each_shift_range_formulas_t walkerAfter(*this, rangesAll, bColumns ? -nCount : 0, bColumns ? 0 : -nCount);
    walkerAfter.m_pUserData = &filterAfter;
    walkerAfter.Walk();
    RecalcRange(&rangesAll, false);
}

bool CExtFormulaGridWnd::InsertColumns(int nFirst, int nCount, bool bRedraw)
{
    // The base moves the cells without a redraw, and ShiftAfterInsert redraws once the references
    // fit again. If the base refuses, the formulas are left untouched.
    if (!CExtGridWnd::InsertColumns(nFirst, nCount, false))
        return false;
    return ShiftAfterInsert(true, nFirst, nCount, bRedraw);
}

bool CExtFormulaGridWnd::InsertRows(int nFirst, int nCount, bool bRedraw)
{
    if (!CExtGridWnd::InsertRows(nFirst, nCount, false))
        return false;
    return ShiftAfterInsert(false, nFirst, nCount, bRedraw);
}

int CExtFormulaGridWnd::RemoveColumns(int nFirst, int nCount, bool bRedraw)
{
    const int nBefore = GetInnerColumnCount();
    const int nResult = CExtGridWnd::RemoveColumns(nFirst, nCount, false);
    // The number is measured and not taken from nCount, which may be -1, as in the calls of
    // InitSpreadsheet. A result of 0 means that no reference has to move.
    const int nRemoved = nBefore - GetInnerColumnCount();
    if (nRemoved > 0)
        ShiftAfterRemove(true, nFirst, nRemoved);
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return nResult;
}

int CExtFormulaGridWnd::RemoveRows(int nFirst, int nCount, bool bRedraw)
{
    const int nBefore = GetInnerRowCount();
    const int nResult = CExtGridWnd::RemoveRows(nFirst, nCount, false);
    const int nRemoved = nBefore - GetInnerRowCount();
    // The references are put right before the redraw, so that the window shows results which match
    // the new rows.
    if (nRemoved > 0)
        ShiftAfterRemove(false, nFirst, nRemoved);
    if (bRedraw && GetSafeHwnd() != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
    }
    return nResult;
}

// ---- selection, commands, painting, editing, drops ---------------------------------------

bool CExtFormulaGridWnd::IsCellSelectedAt(int nColumn, int nRow)
{
    if (!CExtGridWnd::IsCellSelectedAt(nColumn, nRow))
        return false;
    // With this style the focus cell is reported as not selected even inside a selection, while
    // the rest of the selection is unaffected.
    if ((m_dwFormulaStyle & FGS_HIDE_FOCUS_SELECTION) != 0 && GetFocusCell() == CPoint(nColumn, nRow))
        return false;
    return true;
}

// False also when the active editor is not a formula editor or has no function list yet.
bool CExtFormulaGridWnd::IsFunctionListVisible()
{
    CExtFormulaInplaceEdit* pEditor =
        DYNAMIC_DOWNCAST(CExtFormulaInplaceEdit, CWnd::FromHandlePermanent(GetActiveEditorHwnd()));
    if (pEditor == nullptr)
        return false;
    const CExtNSB<CExtFormulaInplaceListBox>* pList = pEditor->GetFunctionList(false);
    return pList != nullptr && pList->IsWindowVisible();
}

bool CExtFormulaGridWnd::ExecuteAccelCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bExecute)
{
    switch (dwCommand)
    {
    case GBC_CUT:
    case GBC_PASTE:
    case GBC_CLEAR:
    case GBC_DRAG_CACHE_PASTE:
        if (!CExtNSB<CExtPPVW<CExtGridWnd>>::ExecuteAccelCommand(dwCommand, pCmdUI, bExecute))
            return false;
        // Recalculates only after the command has really run: with pCmdUI given, or bExecute
        // false, the call merely asks whether the command is available.
        if (pCmdUI == nullptr && bExecute)
            RecalcRange(nullptr, true);
        return true;
    case GBC_FOCUS_NEXT_COLUMN:
    case GBC_FOCUS_PREVIOUS_COLUMN:
    case GBC_FOCUS_NEXT_ROW:
    case GBC_FOCUS_PREVIOUS_ROW:
        // While the function list is open the focus commands are refused, so the focus does not
        // leave the cell being edited.
        if (GetActiveEditorHwnd() != nullptr && IsFunctionListVisible())
            return false;
        break;
    default:
        break;
    }
    return CExtNSB<CExtPPVW<CExtGridWnd>>::ExecuteAccelCommand(dwCommand, pCmdUI, bExecute);
}

bool CExtFormulaGridWnd::HookPaintCellText(int nPhase, const CExtGridCell& cell, const RECT& rcText, CDC& dc,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                           DWORD dwHelperPaintFlags)
{
    if (nPhase == 0 && m_pDataManager != nullptr)
    {
        // The labels belong to the first outer row above the columns or the first outer column
        // beside the rows. In a transposed alphabet the rows carry the column labels, so the row
        // number is passed to FormatColumn instead.
        const bool bColumnLabel = nColType == 0 && nRowType < 0 && nRowNo == 0;
        const bool bRowLabel = nColType < 0 && nRowType == 0 && nColNo == 0;
        const bool bTransposed = m_pDataManager->GetAlphabet()->IsTransposed();
        if ((bColumnLabel && !bTransposed) || (bRowLabel && bTransposed))
        {
            const CString strLabel = m_pDataManager->GetAlphabet()->FormatColumn(bColumnLabel ? nColNo : nRowNo);
            CString strText;
            cell.GetText(strText);
            // The label is derived from the current position when it is painted, so headers moved
            // by an insert or removal correct themselves. The comparison avoids writing a text
            // that is already right.
            if (strcmp(strText, strLabel) != 0)
                const_cast<CExtGridCell&>(cell).SetText(strLabel);
        }
    }
    return CExtNSB<CExtPPVW<CExtGridWnd>>::HookPaintCellText(nPhase, cell, rcText, dc, nColNo, nRowNo, nColType,
                                                             nRowType, dwAreaFlags, dwHelperPaintFlags);
}

void CExtFormulaGridWnd::OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType,
                                                int nRowType, bool bAdvance)
{
    CExtNSB<CExtPPVW<CExtGridWnd>>::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
    if (nColumnType != 0 || nRowType != 0)
        return;
    // An edit that changed nothing needs no calculation. An emptied cell is removed by
    // RemoveCellIfEmpty, which has recalculated its readers already, and pCell must not be used
    // after that.
    if (m_bEditLeftUnchanged || RemoveCellIfEmpty(pCell, nColumn, nRow))
        return;
    // The value typed in place gets its type first (a number, else a
    // boolean, else a date), so that its readers read the typed value. A
    // formula's result keeps the type its formula gave, as on every other
    // path that computes it.
    if (CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell))
        pFormulaCell->TypeEnteredValue();
    if (CExtFormulaDataManager* pDataManager = GetDataManager())
    {
        CExtFormulaCellMap context(10);
        // Only the readers are computed here.
        pDataManager->RecalculateDependents(context, nColumn, nRow, false);
    }
}

bool CExtFormulaGridWnd::PasteTextField(int nColumn, int nRow, const CString& strField)
{
    // Each field goes in as if typed into its cell: a formula, else a value
    // with its typed type, an empty field leaving the cell blank. The paste's
    // recalculation computes them (ExecuteAccelCommand).
    CExtFormulaDataManager* pDataManager = GetDataManager();
    // Creation is on, so a cell of another class at the target is replaced by a formula cell. If
    // none can be had, the base class pastes the field as plain text.
    CExtFormulaGridCell* pCell = pDataManager != nullptr ? FetchFormulaCell(*this, nColumn, nRow, true) : nullptr;
    if (pCell == nullptr)
        return CExtNSB<CExtPPVW<CExtGridWnd>>::PasteTextField(nColumn, nRow, strField);
    // False means that the field was not stored as a formula. What is left is either blank, and
    // then the cell is cleared away so that empty fields store nothing, or a value that still
    // needs its type.
    if (!pCell->StoreEnteredText(pDataManager, nColumn, nRow, strField))
    {
        if (pCell->IsEmptyCell())
            AssignCells(nColumn, nRow, nullptr, 1, 1, 0, 0, false);
        else
            pCell->TypeEnteredValue();
    }
    return true;
}

bool CExtFormulaGridWnd::OnPastePastLastItem(DWORD, const CRect& rcTarget)
{
    CString strFormat, strMessage;
    // The built-in text steps in when the resource is missing or empty. A text from the resources
    // must take the same two integers in the same order, columns before rows.
    if (!g_ResourceManager->LoadString(strFormat, IDS_EXT_FORMULA_PASTE_PAST_SHEET) || strFormat.IsEmpty())
        strFormat = "The cells to paste (%d columns by %d rows) reach past the last column or row of the sheet. "
                    "Nothing was pasted.";
    // The target's corners are inclusive, so 1 is added: columns 2 to 5 have a width of 3 but are
    // 4 columns.
    strMessage.Format(strFormat, rcTarget.Width() + 1, rcTarget.Height() + 1);
    CExtServices::Get<CExtMessageBoxServices>().ShowMessageBox(m_hWnd, strMessage, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CExtFormulaGridWnd::BeginInplaceEdit(int nColumnPos, int nRowPos, int nColumn, int nRow, int nColumnType,
                                          int nRowType, const RECT& rcItem, const RECT& rcCell, const RECT& rcEditor,
                                          bool bReplaceActive, LPCTSTR pszText, HWND hWndParent)
{
    const bool bDataCell = nColumnType == 0 && nRowType == 0;
    // Noted before the edit starts, because editing a blank cell can store a cell there. Only a
    // cell brought in by this edit is cleared away afterwards; one that was stored before stays,
    // even if empty.
    const bool bStoredBefore = bDataCell && GetCell(nColumn, nRow, 0, 0, nullptr, false, false) != nullptr;
    const bool bResult =
        CExtNSB<CExtPPVW<CExtGridWnd>>::BeginInplaceEdit(nColumnPos, nRowPos, nColumn, nRow, nColumnType, nRowType,
                                                         rcItem, rcCell, rcEditor, bReplaceActive, pszText, hWndParent);
    // Once the edit has ended (a replacing editor returns while it runs).
    if (!bDataCell || bStoredBefore || GetSafeHwnd() == nullptr || GetEditedCell() == CPoint(nColumn, nRow))
        return bResult;
    CExtFormulaGridCell* pCell =
        DYNAMIC_DOWNCAST(CExtFormulaGridCell, GetCell(nColumn, nRow, 0, 0, nullptr, false, false));
    // The cell is looked up again and not remembered from before, as the edit may have replaced or
    // removed it.
    if (pCell != nullptr && pCell->IsEmptyCell() && !pCell->HasFormula())
        AssignCells(nColumn, nRow, nullptr, 1, 1, 0, 0, false);
    return bResult;
}

namespace {

// The filters among the stored cells a walk meets: any, and any active.
class CFormulaFilterScan : public CExtGridDataProvider::IDataProviderForEachCallBack
{
public:
    // Returning false ends the walk at the first active filter. That is why m_bActive can simply
    // be overwritten: an inactive filter followed by an active one ends as true.
    bool OnWalkCell(LPVOID, CExtGridCell* pCell, ULONG, ULONG, ULONG, const CExtGridRangeSet&) override
    {
        IExtGridHeaderFilter* pFilter = IExtGridHeaderFilter::Of(pCell);
        if (pFilter == nullptr)
            return true;
        m_bAny = true;
        m_bActive = pFilter->IsHeaderFilterActive();
        return !m_bActive;
    }
    bool m_bAny = false, m_bActive = false;
};

} // namespace

// Works in two ways. With nIndex of 0 or more it tells whether that one outer row or column holds
// an active filter, and nOuterIndex stays -1. With a negative nIndex it looks for the first outer
// row or column holding a filter and reports its place and whether a filter there is active.
bool CExtFormulaGridWnd::FindHeaderFilterRow(bool bRows, int nIndex, bool bFirstSide, int& nOuterIndex,
                                             bool& bFoundFirstSide)
{
    nOuterIndex = -1;
    if (!CanFilterItems(!bRows))
        return false;
    const int nInnerCount = bRows ? GetInnerColumnCount() : GetInnerRowCount();
    CExtGridDataProvider& provider = OnGridQueryDataProvider();
    // The stored cells of one outer item across the inner ones.
    auto scan = [&](int nOuter, bool bFirst, CFormulaFilterScan& filters) {
        // The range is given in provider numbers, so the outer item and both ends of the inner
        // ones are translated. If one of them fails, the scan object keeps both flags false, the
        // same as no filter found.
        ULONG nOuterNo = 0, nFirstNo = 0, nLastNo = 0;
        const int nOuterType = bFirst ? -1 : 1;
        if (nInnerCount <= 0 ||
            !(bRows ? RowToProvider(nOuter, nOuterType, nOuterNo) : ColumnToProvider(nOuter, nOuterType, nOuterNo)) ||
            !(bRows ? ColumnToProvider(0, 0, nFirstNo) : RowToProvider(0, 0, nFirstNo)) ||
            !(bRows ? ColumnToProvider(nInnerCount - 1, 0, nLastNo) : RowToProvider(nInnerCount - 1, 0, nLastNo)))
            return;
        CExtGridRangeSet range;
        range.AddRange(bRows ? CRect(LONG(nFirstNo), LONG(nOuterNo), LONG(nLastNo), LONG(nOuterNo))
                             : CRect(LONG(nOuterNo), LONG(nFirstNo), LONG(nOuterNo), LONG(nLastNo)));
        provider.ForEachCellInRanges(range, &filters);
    };
    if (nIndex >= 0)
    {
        // The limit depends on the side: top or bottom for rows, left or right for columns. An
        // index past it is no error, just false.
        if (nIndex >= (bRows ? (bFirstSide ? GetTopOuterRowCount() : GetBottomOuterRowCount())
                             : (bFirstSide ? GetLeftOuterColumnCount() : GetRightOuterColumnCount())))
            return false;
        CFormulaFilterScan filters;
        scan(nIndex, bFirstSide, filters);
        return filters.m_bActive;
    }
    // The top or left side is searched before the bottom or right one, so it wins when both hold
    // filters.
    for (const bool bFirst : {true, false})
    {
        const int nOuterCount = bRows ? (bFirst ? GetTopOuterRowCount() : GetBottomOuterRowCount())
                                      : (bFirst ? GetLeftOuterColumnCount() : GetRightOuterColumnCount());
        for (int nOuter = 0; nOuter < nOuterCount; ++nOuter)
        {
            CFormulaFilterScan filters;
            scan(nOuter, bFirst, filters);
            if (!filters.m_bAny)
                continue;
            // The search ends at the first filter found, active or not. A false result can
            // therefore come with a valid nOuterIndex, and callers have to look at the index to
            // tell an inactive filter from none. The side is written only here.
            nOuterIndex = nOuter;
            bFoundFirstSide = bFirst;
            return filters.m_bActive;
        }
    }
    return false;
}

void CExtFormulaGridWnd::OnDragDropFinished(bool bNothingDropped)
{
    CExtNSB<CExtPPVW<CExtGridWnd>>::OnDragDropFinished(bNothingDropped);
    // A drop may change cells that are read from anywhere, so the whole sheet is recalculated; a
    // drag that dropped nothing costs no calculation.
    if (!bNothingDropped)
        RecalcRange(nullptr, true);
}

bool CExtFormulaGridWnd::ReadDragData(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (!CExtNSB<CExtPPVW<CExtGridWnd>>::ReadDragData(pWnd, pDataObject, dropEffect, point))
        return false;
    // With an origin column or row of 0 or more, no calculation is made here; OnDragDropFinished
    // makes one if something was dropped.
    if (m_arrDragState[DS_ORIGIN_COLUMN] < 0 && m_arrDragState[DS_ORIGIN_ROW] < 0)
        RecalcRange(nullptr, true);
    return true;
}
