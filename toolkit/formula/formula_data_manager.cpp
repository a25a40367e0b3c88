#include "toolkit/formula/formula_data_manager.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_dependencies.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/range_set.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr LONG kNoHotReference = -32767;
constexpr BYTE kMarkFormula = CExtFormulaDependencyIndex::MARK_FORMULA;
constexpr BYTE kMarkStale = CExtFormulaDependencyIndex::MARK_STALE;
constexpr BYTE kMarkCurrent = CExtFormulaDependencyIndex::MARK_CURRENT;
constexpr BYTE kMarkCycle = CExtFormulaDependencyIndex::MARK_CYCLE;

} // namespace

// The readers' index and what keeps it in step: the positions whose formula
// changed since it was last read, and the position of each indexed cell
// (which tells the manager when its tree changes).
struct CExtFormulaDataManager::DependencyState
{
    // The readers and references, the formula cells indexed (mirroring the
    // manager's map) and each position's marks: stale, current (its stored
    // value is its last successful computation since its tree and what it
    // reads last changed) and showing a cycle (with the member shown, a
    // member itself).
    CExtFormulaDependencyIndex m_index;
    // The positions marked stale, in no order; some may have lost the mark.
    std::vector<ULONGLONG> m_vecStale;
    std::unordered_map<CExtFormulaGridCell*, ULONGLONG> m_mapCellKeys;
    bool m_bRefreshing = false;

    void MarkStale(ULONGLONG nKey)
    {
        if (m_index.HasMark(nKey, kMarkStale))
            return;
        m_index.SetMark(nKey, kMarkStale);
        m_vecStale.push_back(nKey);
    }
};

CExtFormulaDataManager::CExtFormulaDataManager()
    : m_clrNumber(static_cast<COLORREF>(-1)), m_clrString(static_cast<COLORREF>(-1)),
      m_clrFunctionName(static_cast<COLORREF>(-1)), m_nFrameOptions(3), m_nFillAlphaSet(0x10), m_nFillAlphaRect(0x10),
      m_nColorCounter(0), m_listDisplayedReferences(10), m_listDisplayedCalls(10), m_pHotReference(nullptr),
      m_nHotEdges(0), m_rcHotReference(kNoHotReference, kNoHotReference, kNoHotReference, kNoHotReference),
      m_nSelectionBegin(-1), m_nSelectionEnd(-1), m_nDashPeriod(100), m_nDashGap(2), m_nDashLength(2),
      m_pParser(nullptr), m_pAlphabet(nullptr), m_pFunctionSet(nullptr), m_mapFormulaCells(10), m_mapNamedRanges(10),
      m_mapColorImages(10), m_pDependencies(new DependencyState)
{
    m_nDashThickness[0] = m_nDashThickness[1] = 1;
    for (COLORREF clr : {RGB(0, 0, 255), RGB(0, 128, 0), RGB(153, 0, 204), RGB(128, 0, 0), RGB(0, 204, 51),
                         RGB(255, 102, 0), RGB(204, 0, 153)})
        m_arrReferenceColors.Add(clr);
}

CExtFormulaDataManager::~CExtFormulaDataManager()
{
    for (const auto& entry : m_pDependencies->m_mapCellKeys)
        entry.first->SetIndexingManager(nullptr);
    delete m_pDependencies;
    m_pDependencies = nullptr;
    delete m_pParser;
    m_pParser = nullptr;
    delete m_pAlphabet;
    m_pAlphabet = nullptr;
    delete m_pFunctionSet;
    m_pFunctionSet = nullptr;
    ClearReferenceMarks();
    RemoveAllNamedRanges();
    POSITION pos = m_mapColorImages.GetStartPosition();
    while (pos != nullptr)
    {
        COLORREF clr = 0;
        CExtBitmap* pImage = nullptr;
        m_mapColorImages.GetNextAssoc(pos, clr, pImage);
        delete pImage;
    }
    m_mapColorImages.RemoveAll();
}

CExtFormulaAlphabet* CExtFormulaDataManager::GetAlphabet()
{
    if (m_pAlphabet == nullptr)
        m_pAlphabet = new CExtFormulaAlphabet;
    return m_pAlphabet;
}

CExtFormulaParser* CExtFormulaDataManager::GetParser()
{
    if (m_pParser == nullptr)
        m_pParser = new CExtFormulaParser;
    return m_pParser;
}

CExtFormulaFunctionSet* CExtFormulaDataManager::GetFunctionSet()
{
    if (m_pFunctionSet == nullptr)
    {
        m_pFunctionSet = new CExtFormulaFunctionSet;
        m_pFunctionSet->Reset();
    }
    return m_pFunctionSet;
}

void CExtFormulaDataManager::RemoveFormulaCells(const CList<ULONGLONG, ULONGLONG>& listPositions)
{
    POSITION pos = listPositions.GetHeadPosition();
    while (pos != nullptr)
        UnindexFormulaCell(listPositions.GetNext(pos));
}

void CExtFormulaDataManager::RemoveFormulaCellsInRanges(const CExtGridRangeSet& setRanges)
{
    if (setRanges.GetSize() == 0)
        return;
    CList<ULONGLONG, ULONGLONG> listPositions;
    POSITION pos = m_mapFormulaCells.GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        m_mapFormulaCells.GetNextAssoc(pos, nKey, pCell);
        if (setRanges.ContainsCell(CPoint(FormulaCellKeyColumn(nKey), FormulaCellKeyRow(nKey))))
            listPositions.AddTail(nKey);
    }
    RemoveFormulaCells(listPositions);
}

void CExtFormulaDataManager::RemoveFormulaCell(LONG nColumn, LONG nRow)
{
    UnindexFormulaCell(FormulaCellKey(nColumn, nRow));
}

void CExtFormulaDataManager::SetFormulaCell(LONG nColumn, LONG nRow, CExtFormulaGridCell* pCell)
{
    IndexFormulaCell(FormulaCellKey(nColumn, nRow), pCell);
}

void CExtFormulaDataManager::UpdateFormulaCell(LONG nColumn, LONG nRow, CExtFormulaGridCell* pCell)
{
    if (pCell != nullptr)
        SetFormulaCell(nColumn, nRow, pCell);
    else
        RemoveFormulaCell(nColumn, nRow);
}

CExtBitmap* CExtFormulaDataManager::GetColorImage(COLORREF clr)
{
    CExtBitmap* pImage = nullptr;
    if (m_mapColorImages.Lookup(clr, pImage))
        return pImage;
    try
    {
        pImage = new CExtBitmap;
        if (!pImage->CreateFilled(clr, CSize(8, 8), 255, true))
            AfxThrowResourceException();
    }
    catch (CException* pException)
    {
        pException->Delete();
        delete pImage;
        return nullptr;
    }
    m_mapColorImages.SetAt(clr, pImage);
    return pImage;
}

void CExtFormulaDataManager::ClearReferenceMarks()
{
    m_listDisplayedReferences.RemoveAll();
    m_listDisplayedCalls.RemoveAll();
    m_pHotReference = nullptr;
    m_nHotEdges = 0;
    m_rcHotReference.SetRect(kNoHotReference, kNoHotReference, kNoHotReference, kNoHotReference);
}

bool CExtFormulaDataManager::EvaluateCell(CExtFormulaCellMap& context, LONG nColumn, LONG nRow, CExtFormulaValue& value)
{
    value.Reset();
    CExtGridCell* pCell = nullptr;
    if (!GetCell(nColumn, nRow, pCell))
        return false;
    if (pCell != nullptr)
    {
        const CSize sizeJoin = pCell->GetJoin();
        if (sizeJoin.cx <= 0 || sizeJoin.cy <= 0)
        {
            value.m_cell.AssignDouble(0.0);
            value.m_nKind = CExtFormulaValue::KIND_SINGLE;
            return true;
        }
        CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
        CExtFormulaGridCell* pInContext = nullptr;
        const ULONGLONG nKey = FormulaCellKey(nColumn, nRow);
        // A formula showing a cycle it is part of or reads keeps showing
        // it until a recalculation through the cycle computes it again; a
        // formula whose stored value is current reads it, as computing it
        // again would give the same.
        if (pFormulaCell != nullptr && pFormulaCell->HasFormula() && !context.Lookup(nKey, pInContext) &&
            !m_pDependencies->m_index.HasMark(nKey, kMarkCycle | kMarkCurrent))
        {
            // Entered, then what it reads is computed first, in order, so
            // that its own computation nests no other; then its dependents.
            context[nKey] = pFormulaCell;
            if (pFormulaCell->GetParsedFormula() == nullptr)
                pFormulaCell->Parse(this);
            std::vector<ULONGLONG> vecOrder;
            std::vector<UINT> vecOrderNodes;
            CExtFormulaCellMap mapPending;
            if (m_mapFormulaCells.Lookup(nKey, pInContext))
            {
                CollectPrecedents(nColumn, nRow, mapPending);
                // What it reads whose value is current is read as it is.
                std::vector<ULONGLONG> vecCurrent;
                for (POSITION pos = mapPending.GetStartPosition(); pos != nullptr;)
                {
                    ULONGLONG nPending = 0;
                    CExtFormulaGridCell* pPending = nullptr;
                    mapPending.GetNextAssoc(pos, nPending, pPending);
                    if (m_pDependencies->m_index.HasMark(nPending, kMarkCurrent))
                        vecCurrent.push_back(nPending);
                }
                for (const ULONGLONG nCurrent : vecCurrent)
                    mapPending.RemoveKey(nCurrent);
                std::vector<DependentFormula> vecPending;
                for (POSITION pos = mapPending.GetStartPosition(); pos != nullptr;)
                {
                    ULONGLONG nPending = 0;
                    CExtFormulaGridCell* pPending = nullptr;
                    mapPending.GetNextAssoc(pos, nPending, pPending);
                    vecPending.push_back(DependentFormula{nPending, pPending, CExtFormulaDependencyIndex::kNoNode});
                }
                OrderPending(
                    vecPending,
                    [&mapPending](ULONGLONG nPending) {
                        CExtFormulaGridCell* pPending = nullptr;
                        return mapPending.Lookup(nPending, pPending);
                    },
                    context, vecOrder, vecOrderNodes);
            }
            if (!vecOrder.empty())
            {
                CExtFormulaPairMap mapPairs;
                FindCycles(vecOrder, mapPairs);
                ComputeInOrder(context, vecOrder, vecOrderNodes, nKey, true, mapPairs);
                ShowCrossReferences(mapPairs);
            }
            if (!pFormulaCell->ComputeValue(context, nColumn, nRow, value, this))
                return false;
            // Stored, as it is now in the context: another read of it in
            // this computation reads the stored value.
            VARIANT varComputed;
            ::VariantInit(&varComputed);
            value.m_cell.GetVariant(varComputed);
            pFormulaCell->AssignVariant(varComputed);
            ::VariantClear(&varComputed);
            return RecalculateDependents(context, nColumn, nRow, false);
        }
    }
    // A cell's own value (a formula met again in this computation: its last
    // result); a missing cell or one holding nothing, or only the empty
    // text without a formula, is a blank. A formula whose last computation
    // failed shows its message as its value: it is read as the failure, as
    // computing it again would give, never as that text.
    const CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
    if (pFormulaCell != nullptr && pFormulaCell->HasFormula() && pFormulaCell->GetErrorCode() != 0)
        return false;
    VARIANT varValue;
    ::VariantInit(&varValue);
    if (pCell != nullptr)
        pCell->GetVariant(varValue);
    // A cleared cell keeps a value the grid no longer shows (the undefined
    // style): it reads as the blank it shows.
    const bool bShowsNothing =
        pCell != nullptr && pCell->IsUndefined() && (pFormulaCell == nullptr || !pFormulaCell->HasFormula());
    const bool bBlank = bShowsNothing || varValue.vt == VT_EMPTY ||
                        (varValue.vt == VT_BSTR && ::SysStringLen(varValue.bstrVal) == 0 &&
                         (pFormulaCell == nullptr || !pFormulaCell->HasFormula()));
    if (bBlank)
        value.m_cell.DeleteVariantValue();
    else
        value.m_cell.AssignVariant(varValue);
    ::VariantClear(&varValue);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return true;
}

CExtFormulaGridCell* CExtFormulaDataManager::GetFormulaCell(LONG nColumn, LONG nRow)
{
    CExtGridCell* pCell = nullptr;
    if (!GetCell(nColumn, nRow, pCell, RUNTIME_CLASS(CExtFormulaGridCell), true, true))
        return nullptr;
    return DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
}

bool CExtFormulaDataManager::IsValidName(LPCSTR pszName) const
{
    return pszName != nullptr && pszName[0] != '\0';
}

INT_PTR CExtFormulaDataManager::GetNamedRangeCount() const
{
    return m_mapNamedRanges.GetCount();
}

POSITION CExtFormulaDataManager::GetFirstNamedRangePosition() const
{
    return m_mapNamedRanges.GetStartPosition();
}

CExtGridRangeSet* CExtFormulaDataManager::GetNextNamedRange(POSITION& pos, CString& strName) const
{
    if (pos == nullptr)
    {
        strName.Empty();
        return nullptr;
    }
    void* pValue = nullptr;
    m_mapNamedRanges.GetNextAssoc(pos, strName, pValue);
    return static_cast<CExtGridRangeSet*>(pValue);
}

CExtGridRangeSet* CExtFormulaDataManager::LookupNamedRange(LPCSTR pszName) const
{
    // Every identifier of a formula is looked up: a sheet without names
    // answers without hashing the text.
    void* pValue = nullptr;
    if (pszName == nullptr || m_mapNamedRanges.IsEmpty() || !m_mapNamedRanges.Lookup(pszName, pValue))
        return nullptr;
    return static_cast<CExtGridRangeSet*>(pValue);
}

bool CExtFormulaDataManager::SetNamedRange(LPCSTR pszName, CExtGridRangeSet* pRangeSet, bool bCopy)
{
    if (!IsValidName(pszName))
        return false;
    CExtGridRangeSet* pExisting = LookupNamedRange(pszName);
    if (pExisting == nullptr)
    {
        // A name without a set could not be told from an absent one.
        if (pRangeSet == nullptr)
            return false;
        CExtGridRangeSet* pStored = pRangeSet;
        if (bCopy)
        {
            try
            {
                pStored = new CExtGridRangeSet(*pRangeSet);
            }
            catch (CException* pException)
            {
                pException->Delete();
                return false;
            }
        }
        m_mapNamedRanges.SetAt(pszName, pStored);
        MarkAllDependenciesStale();
        return true;
    }
    if (pExisting == pRangeSet)
        return true;
    if (pRangeSet == nullptr)
        pExisting->RemoveAll();
    else if (bCopy)
        *pExisting = *pRangeSet;
    else
    {
        m_mapNamedRanges.SetAt(pszName, pRangeSet);
        delete pExisting;
    }
    MarkAllDependenciesStale();
    return true;
}

bool CExtFormulaDataManager::RemoveNamedRange(LPCSTR pszName)
{
    CExtGridRangeSet* pExisting = LookupNamedRange(pszName);
    if (pExisting == nullptr)
        return false;
    m_mapNamedRanges.RemoveKey(pszName);
    delete pExisting;
    MarkAllDependenciesStale();
    return true;
}

int CExtFormulaDataManager::RemoveAllNamedRanges()
{
    int nRemoved = 0;
    POSITION pos = m_mapNamedRanges.GetStartPosition();
    while (pos != nullptr)
    {
        CString strName;
        void* pValue = nullptr;
        m_mapNamedRanges.GetNextAssoc(pos, strName, pValue);
        delete static_cast<CExtGridRangeSet*>(pValue);
        ++nRemoved;
    }
    m_mapNamedRanges.RemoveAll();
    if (nRemoved > 0 && m_pDependencies != nullptr)
        MarkAllDependenciesStale();
    return nRemoved;
}

// ---- the readers' index --------------------------------------------------------------

void CExtFormulaDataManager::IndexFormulaCell(ULONGLONG nKey, CExtFormulaGridCell* pCell)
{
    CExtFormulaGridCell* pOld = nullptr;
    if (m_mapFormulaCells.Lookup(nKey, pOld) && pOld != pCell)
    {
        auto it = m_pDependencies->m_mapCellKeys.find(pOld);
        if (it != m_pDependencies->m_mapCellKeys.end() && it->second == nKey)
        {
            m_pDependencies->m_mapCellKeys.erase(it);
            pOld->SetIndexingManager(nullptr);
        }
    }
    m_mapFormulaCells[nKey] = pCell;
    m_pDependencies->m_index.SetFormulaCell(nKey, pCell);
    m_pDependencies->m_index.ClearMark(nKey, kMarkCurrent);
    if (pCell != nullptr)
    {
        auto it = m_pDependencies->m_mapCellKeys.find(pCell);
        if (it != m_pDependencies->m_mapCellKeys.end() && it->second != nKey)
            m_pDependencies->MarkStale(it->second); // indexed elsewhere before
        m_pDependencies->m_mapCellKeys[pCell] = nKey;
        pCell->SetIndexingManager(this);
    }
    m_pDependencies->MarkStale(nKey);
}

void CExtFormulaDataManager::UnindexFormulaCell(ULONGLONG nKey)
{
    CExtFormulaGridCell* pCell = nullptr;
    if (m_mapFormulaCells.Lookup(nKey, pCell) && pCell != nullptr)
    {
        auto it = m_pDependencies->m_mapCellKeys.find(pCell);
        if (it != m_pDependencies->m_mapCellKeys.end() && it->second == nKey)
        {
            m_pDependencies->m_mapCellKeys.erase(it);
            pCell->SetIndexingManager(nullptr);
        }
    }
    m_mapFormulaCells.RemoveKey(nKey);
    m_pDependencies->m_index.RemoveReferences(nKey);
    m_pDependencies->m_index.ClearMark(nKey, kMarkStale | kMarkCycle | kMarkCurrent);
    m_pDependencies->m_index.RemoveFormulaCell(nKey);
}

void CExtFormulaDataManager::OnFormulaTreeChanged(CExtFormulaGridCell* pCell)
{
    auto it = m_pDependencies->m_mapCellKeys.find(pCell);
    if (it == m_pDependencies->m_mapCellKeys.end())
        return;
    m_pDependencies->MarkStale(it->second);
    m_pDependencies->m_index.ClearMark(it->second, kMarkCycle | kMarkCurrent);
}

void CExtFormulaDataManager::OnFormulaCellDestroyed(CExtFormulaGridCell* pCell)
{
    auto it = m_pDependencies->m_mapCellKeys.find(pCell);
    if (it == m_pDependencies->m_mapCellKeys.end())
        return;
    // The index keeps the position (the provider owns its cells), but a
    // destroyed cell reads nothing.
    m_pDependencies->m_index.RemoveReferences(it->second);
    m_pDependencies->m_index.ClearMark(it->second, kMarkStale | kMarkCycle | kMarkCurrent);
    m_pDependencies->m_mapCellKeys.erase(it);
}

void CExtFormulaDataManager::MarkAllDependenciesStale()
{
    for (const auto& entry : m_pDependencies->m_mapCellKeys)
        m_pDependencies->MarkStale(entry.second);
}

void CExtFormulaDataManager::RefreshDependencies()
{
    DependencyState& state = *m_pDependencies;
    // Reading a formula's references may evaluate parts of it, which may
    // parse other cells: the outer loop takes up what they mark.
    if (state.m_bRefreshing)
        return;
    state.m_bRefreshing = true;
    CExtGridRangeSet setReferences;
    while (!state.m_vecStale.empty())
    {
        const ULONGLONG nKey = state.m_vecStale.back();
        state.m_vecStale.pop_back();
        if (!state.m_index.HasMark(nKey, kMarkStale))
            continue;
        state.m_index.ClearMark(nKey, kMarkStale);
        CExtFormulaGridCell* pCell = nullptr;
        if (!m_mapFormulaCells.Lookup(nKey, pCell) || pCell == nullptr)
        {
            state.m_index.RemoveReferences(nKey);
            continue;
        }
        auto it = state.m_mapCellKeys.find(pCell);
        if (it == state.m_mapCellKeys.end() || it->second != nKey)
        {
            state.m_index.RemoveReferences(nKey);
            continue;
        }
        pCell->GetReferencedRanges(this, setReferences);
        state.m_index.SetReferences(nKey, setReferences);
    }
    state.m_bRefreshing = false;
}

void CExtFormulaDataManager::CollectPrecedentsOf(ULONGLONG nKey, std::vector<ULONGLONG>& vecPrecedents, bool bParse,
                                                 std::vector<UINT>* pNodes, UINT nNode)
{
    vecPrecedents.clear();
    if (pNodes != nullptr)
        pNodes->clear();
    const CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    if (!index.IsNodeOf(nNode, nKey))
        nNode = index.Find(nKey);
    if (!index.HasMark(nNode, kMarkFormula))
        return;
    CExtFormulaGridCell* pCell = index.GetFormulaCell(nNode);
    if (bParse && pCell != nullptr && pCell->GetParsedFormula() == nullptr && pCell->HasFormula() &&
        m_pDependencies->m_mapCellKeys.count(pCell) != 0)
        pCell->Parse(this);
    if (!m_pDependencies->m_vecStale.empty())
    {
        RefreshDependencies();
        nNode = index.Find(nKey);
    }
    if (nNode == CExtFormulaDependencyIndex::kNoNode)
        return;
    // Small ranges through the nodes of their cells, in order; large ones
    // by their cells or by the formulas, whichever are fewer.
    const std::vector<CRect>& vecReferences = index.GetReferences(nNode);
    const std::vector<CExtFormulaDependencyIndex::NODE>& vecCells = index.GetReferencedCells(nNode);
    size_t nNextCell = 0;
    const LONGLONG nFormulas = m_mapFormulaCells.GetCount();
    for (const CRect& rcRange : vecReferences)
    {
        const LONGLONG nCells = (static_cast<LONGLONG>(rcRange.right) - rcRange.left + 1) *
                                (static_cast<LONGLONG>(rcRange.bottom) - rcRange.top + 1);
        CExtFormulaGridCell* pFound = nullptr;
        if (!CExtFormulaDependencyIndex::IsLargeRange(rcRange))
        {
            for (const size_t nEnd = nNextCell + static_cast<size_t>(nCells); nNextCell < nEnd; ++nNextCell)
                if (index.HasMark(vecCells[nNextCell], kMarkFormula))
                {
                    vecPrecedents.push_back(index.GetKey(vecCells[nNextCell]));
                    if (pNodes != nullptr)
                        pNodes->push_back(vecCells[nNextCell]);
                }
            continue;
        }
        if (nCells <= nFormulas)
        {
            for (LONG nRow = rcRange.top; nRow <= rcRange.bottom; ++nRow)
                for (LONG nColumn = rcRange.left; nColumn <= rcRange.right; ++nColumn)
                    if (m_mapFormulaCells.Lookup(FormulaCellKey(nColumn, nRow), pFound))
                        vecPrecedents.push_back(FormulaCellKey(nColumn, nRow));
        }
        else
        {
            // A range larger than the sheet's formulas: each formula is
            // tested.
            POSITION pos = m_mapFormulaCells.GetStartPosition();
            while (pos != nullptr)
            {
                ULONGLONG nFormula = 0;
                m_mapFormulaCells.GetNextAssoc(pos, nFormula, pFound);
                const CPoint ptFormula(FormulaCellKeyColumn(nFormula), FormulaCellKeyRow(nFormula));
                if (ptFormula.x >= rcRange.left && ptFormula.x <= rcRange.right && ptFormula.y >= rcRange.top &&
                    ptFormula.y <= rcRange.bottom)
                    vecPrecedents.push_back(nFormula);
            }
        }
        if (pNodes != nullptr)
            while (pNodes->size() < vecPrecedents.size())
                pNodes->push_back(index.Find(vecPrecedents[pNodes->size()]));
    }
}

// ---- dependents, order and cycles ----------------------------------------------------

void CExtFormulaDataManager::CollectDependents(LONG nColumn, LONG nRow, bool bIncludeSelf,
                                               CExtFormulaCellMap& mapResult, bool bRecursive, bool bKeepResult)
{
    if (!bKeepResult)
    {
        mapResult.RemoveAll();
        std::vector<DependentFormula> vecDependents;
        CollectDependentsOf(FormulaCellKey(nColumn, nRow), bIncludeSelf, bRecursive, vecDependents);
        for (const DependentFormula& dependent : vecDependents)
            mapResult[dependent.nKey] = dependent.pCell;
        return;
    }
    // What the result holds already is not walked through.
    typedef CExtFormulaDependencyIndex::NODE NODE;
    RefreshDependencies();
    const CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    const ULONGLONG nStart = FormulaCellKey(nColumn, nRow);
    // Readers are followed by their nodes; the stack keeps the position too,
    // as a cell without a node may still lie in a large range.
    std::vector<std::pair<ULONGLONG, NODE>> vecStack(1, std::make_pair(nStart, index.Find(nStart)));
    std::vector<NODE> vecReaders;
    while (!vecStack.empty())
    {
        const ULONGLONG nKey = vecStack.back().first;
        const NODE nNode = vecStack.back().second;
        vecStack.pop_back();
        vecReaders.clear();
        if (nNode != CExtFormulaDependencyIndex::kNoNode)
            vecReaders = index.GetReaders(nNode);
        if (index.HasLargeRanges())
            index.CollectLargeRangeReaders(nKey, vecReaders);
        for (const NODE nReaderNode : vecReaders)
        {
            // A cell is its own dependent only for the position asked about,
            // and only with bIncludeSelf.
            const ULONGLONG nReader = index.GetKey(nReaderNode);
            if (nReader == nKey && (nKey != nStart || !bIncludeSelf))
                continue;
            CExtFormulaGridCell* pCell = nullptr;
            if (!index.HasMark(nReaderNode, kMarkFormula) || mapResult.Lookup(nReader, pCell))
                continue;
            mapResult[nReader] = index.GetFormulaCell(nReaderNode);
            if (bRecursive)
                vecStack.emplace_back(nReader, nReaderNode);
        }
    }
}

void CExtFormulaDataManager::CollectPrecedents(LONG nColumn, LONG nRow, CExtFormulaCellMap& mapResult)
{
    mapResult.RemoveAll();
    std::vector<ULONGLONG> vecPrecedents;
    CollectPrecedentsOf(FormulaCellKey(nColumn, nRow), vecPrecedents, false);
    for (const ULONGLONG nKey : vecPrecedents)
    {
        CExtFormulaGridCell* pCell = nullptr;
        m_mapFormulaCells.Lookup(nKey, pCell);
        mapResult[nKey] = pCell;
    }
}

void CExtFormulaDataManager::FindCycles(const std::vector<ULONGLONG>& vecRoots, CExtFormulaPairMap& mapPairs)
{
    // Strongly connected components along readers (Tarjan's, with an
    // explicit stack so that a long chain costs no call depth; the readers
    // of the frames share one stack of their own). The walk keeps its state
    // in the index's nodes: once the index is brought up to date, nothing
    // below changes it or calls out of it.
    typedef CExtFormulaDependencyIndex::NODE NODE;
    typedef CExtFormulaDependencyIndex::WalkState WalkState;
    RefreshDependencies();
    CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    const UINT nWalk = index.BeginWalk();
    struct Frame
    {
        NODE nNode;
        size_t nBegin, nNext;
    };
    std::vector<NODE> vecComponentStack, vecEdges, vecLarge, vecRootNodes, vecMembers;
    std::vector<ULONGLONG> vecPrecedents;
    std::vector<Frame> vecFrames;
    UINT nCounter = 0;
    auto enter = [&](NODE nNode) {
        WalkState& state = index.GetWalkState(nNode);
        state.nWalk = nWalk;
        state.nIndex = state.nLow = nCounter++;
        state.bOnStack = true;
        vecComponentStack.push_back(nNode);
        vecFrames.push_back(Frame{nNode, vecEdges.size(), vecEdges.size()});
        const std::vector<NODE>& vecReaders = index.GetReaders(nNode);
        vecEdges.insert(vecEdges.end(), vecReaders.begin(), vecReaders.end());
        if (index.HasLargeRanges())
        {
            // A reader listed twice is met twice, which does no harm.
            vecLarge.clear();
            index.CollectLargeRangeReaders(index.GetKey(nNode), vecLarge);
            vecEdges.insert(vecEdges.end(), vecLarge.begin(), vecLarge.end());
        }
    };
    for (const ULONGLONG nRoot : vecRoots)
    {
        // A position without a node reads nothing, so it is no member: its
        // readers (through large ranges) stand in for it.
        vecRootNodes.clear();
        const NODE nRootNode = index.Find(nRoot);
        if (nRootNode != CExtFormulaDependencyIndex::kNoNode)
            vecRootNodes.push_back(nRootNode);
        else if (index.HasLargeRanges())
            index.CollectLargeRangeReaders(nRoot, vecRootNodes);
        for (const NODE nStartNode : vecRootNodes)
        {
            if (index.GetWalkState(nStartNode).nWalk == nWalk)
                continue;
            enter(nStartNode);
            while (!vecFrames.empty())
            {
                Frame& frame = vecFrames.back();
                if (frame.nNext < vecEdges.size())
                {
                    const NODE nReader = vecEdges[frame.nNext++];
                    const WalkState& reader = index.GetWalkState(nReader);
                    if (reader.nWalk != nWalk)
                        enter(nReader);
                    else if (reader.bOnStack)
                    {
                        WalkState& state = index.GetWalkState(frame.nNode);
                        state.nLow = std::min(state.nLow, reader.nIndex);
                    }
                    continue;
                }
                const NODE nNode = frame.nNode;
                const bool bSelfRead = std::find(vecEdges.begin() + static_cast<std::ptrdiff_t>(frame.nBegin),
                                                 vecEdges.end(), nNode) != vecEdges.end();
                vecEdges.resize(frame.nBegin);
                vecFrames.pop_back();
                const WalkState state = index.GetWalkState(nNode);
                if (!vecFrames.empty())
                {
                    WalkState& parent = index.GetWalkState(vecFrames.back().nNode);
                    parent.nLow = std::min(parent.nLow, state.nLow);
                }
                if (state.nLow != state.nIndex)
                    continue;
                vecMembers.clear();
                NODE nMember = 0;
                do
                {
                    nMember = vecComponentStack.back();
                    vecComponentStack.pop_back();
                    index.GetWalkState(nMember).bOnStack = false;
                    vecMembers.push_back(nMember);
                } while (nMember != nNode);
                if (vecMembers.size() == 1 && !bSelfRead)
                    continue;
                // Each member names a member it reads: another one when it
                // can, itself when it only reads itself.
                CExtFormulaPositionTable<bool> setMembers;
                for (const NODE nCycleMember : vecMembers)
                    setMembers[index.GetKey(nCycleMember)] = true;
                for (const NODE nCycleMember : vecMembers)
                {
                    const ULONGLONG nMemberKey = index.GetKey(nCycleMember);
                    CollectPrecedentsOf(nMemberKey, vecPrecedents, false);
                    ULONGLONG nPartner = nMemberKey;
                    for (const ULONGLONG nPrecedent : vecPrecedents)
                        if (nPrecedent != nMemberKey && setMembers.Find(nPrecedent) != nullptr)
                        {
                            nPartner = nPrecedent;
                            break;
                        }
                    mapPairs[nMemberKey] = nPartner;
                }
            }
        }
    }
}

void CExtFormulaDataManager::FindCrossReferences(LONG nColumn, LONG nRow, CExtFormulaPairMap& mapPairs,
                                                 CExtFormulaCellMap& mapPath)
{
    (void)mapPath;
    FindCycles(std::vector<ULONGLONG>(1, FormulaCellKey(nColumn, nRow)), mapPairs);
}

void CExtFormulaDataManager::FindCrossReferences(LONG nColumn, LONG nRow, CExtFormulaPairMap& mapPairs)
{
    CExtFormulaCellMap mapPath;
    FindCrossReferences(nColumn, nRow, mapPairs, mapPath);
}

void CExtFormulaDataManager::OrderForRecalculation(CExtFormulaCellMap& mapPending, CExtFormulaCellMap& mapDone,
                                                   CList<ULONGLONG, ULONGLONG>& listOrder)
{
    // The pending positions in their iteration order.
    std::vector<DependentFormula> vecPending;
    vecPending.reserve(static_cast<size_t>(mapPending.GetCount()));
    POSITION pos = mapPending.GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        mapPending.GetNextAssoc(pos, nKey, pCell);
        vecPending.push_back(DependentFormula{nKey, pCell, CExtFormulaDependencyIndex::kNoNode});
    }
    std::vector<ULONGLONG> vecOrder;
    std::vector<UINT> vecOrderNodes;
    OrderPending(
        vecPending,
        [&mapPending](ULONGLONG nKey) {
            CExtFormulaGridCell* pFound = nullptr;
            return mapPending.Lookup(nKey, pFound);
        },
        mapDone, vecOrder, vecOrderNodes);
    for (const ULONGLONG nKey : vecOrder)
        listOrder.AddTail(nKey);
    mapPending.RemoveAll();
}

template <class IS_PENDING>
void CExtFormulaDataManager::OrderPending(const std::vector<DependentFormula>& vecPending, IS_PENDING isPending,
                                          CExtFormulaCellMap& mapDone, std::vector<ULONGLONG>& vecOrder,
                                          std::vector<UINT>& vecOrderNodes, bool* pAcyclic)
{
    // Each pending position ordered after what it reads by a depth-first
    // walk on an explicit stack. The walk marks the nodes it puts into the
    // done map, which then need no lookup there when met again. Parsing a
    // formula on the way may start other walks, which take their own
    // numbers: a node they marked is looked up in the map like any other.
    typedef CExtFormulaDependencyIndex::NODE NODE;
    const UINT nWalk = m_pDependencies->m_index.BeginWalk();
    auto walked = [&](NODE nNode, ULONGLONG nKey) {
        CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
        return index.IsNodeOf(nNode, nKey) && index.GetWalkState(nNode).nWalk == nWalk;
    };
    // What tells that no cycle runs through the pending formulas: a
    // precedent met while it is still on the walk's stack closes one; a
    // pending formula found in the done map before the walk, or one the
    // walk cannot mark, leaves the question open, as does another walk
    // begun meanwhile (it may have overwritten the marks).
    bool bCycleSeen = false, bOpen = false;
    size_t nEntered = 0;
    auto mark = [&](NODE nNode, ULONGLONG nKey) {
        CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
        ++nEntered;
        if (!index.IsNodeOf(nNode, nKey))
        {
            bOpen = true;
            return;
        }
        index.GetWalkState(nNode).nWalk = nWalk;
        index.GetWalkState(nNode).bOnStack = true;
    };
    auto unmark = [&](NODE nNode, ULONGLONG nKey) {
        CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
        if (index.IsNodeOf(nNode, nKey) && index.GetWalkState(nNode).nWalk == nWalk)
            index.GetWalkState(nNode).bOnStack = false;
    };
    struct Frame
    {
        ULONGLONG nKey;
        NODE nNode;
        size_t nBegin, nNext;
    };
    std::vector<Frame> vecFrames;
    // The precedents of the frames and their nodes, on one stack.
    std::vector<ULONGLONG> vecEdges, vecPrecedents;
    std::vector<NODE> vecEdgeNodes, vecPrecedentNodes;
    auto enter = [&](ULONGLONG nKey, NODE nNode) {
        vecFrames.push_back(Frame{nKey, nNode, vecEdges.size(), vecEdges.size()});
        CollectPrecedentsOf(nKey, vecPrecedents, true, &vecPrecedentNodes, nNode);
        vecEdges.insert(vecEdges.end(), vecPrecedents.begin(), vecPrecedents.end());
        vecEdgeNodes.insert(vecEdgeNodes.end(), vecPrecedentNodes.begin(), vecPrecedentNodes.end());
    };
    CExtFormulaGridCell* pFound = nullptr;
    for (const DependentFormula& pending : vecPending)
    {
        if (walked(pending.nNode, pending.nKey))
            continue;
        if (mapDone.Lookup(pending.nKey, pFound))
        {
            bOpen = true;
            continue;
        }
        mapDone[pending.nKey] = pending.pCell;
        mark(pending.nNode, pending.nKey);
        enter(pending.nKey, pending.nNode);
        while (!vecFrames.empty())
        {
            Frame& frame = vecFrames.back();
            if (frame.nNext < vecEdges.size())
            {
                const ULONGLONG nPrecedent = vecEdges[frame.nNext];
                const NODE nNode = vecEdgeNodes[frame.nNext++];
                if (walked(nNode, nPrecedent))
                {
                    bCycleSeen = bCycleSeen || m_pDependencies->m_index.GetWalkState(nNode).bOnStack;
                    continue;
                }
                if (mapDone.Lookup(nPrecedent, pFound))
                    continue;
                // A formula read whose value is current is read as it is,
                // unless it is to be computed itself.
                const CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
                if (index.IsNodeOf(nNode, nPrecedent) ? index.HasMark(nNode, kMarkCurrent)
                                                      : index.HasMark(nPrecedent, kMarkCurrent))
                    if (!isPending(nPrecedent))
                        continue;
                // Precedents are indexed formulas.
                const NODE nFound = index.IsNodeOf(nNode, nPrecedent) ? nNode : index.Find(nPrecedent);
                mapDone[nPrecedent] = index.HasMark(nFound, kMarkFormula) ? index.GetFormulaCell(nFound) : nullptr;
                mark(nFound, nPrecedent);
                enter(nPrecedent, nFound);
                continue;
            }
            unmark(frame.nNode, frame.nKey);
            vecOrder.push_back(frame.nKey);
            vecOrderNodes.push_back(frame.nNode);
            vecEdges.resize(frame.nBegin);
            vecEdgeNodes.resize(frame.nBegin);
            vecFrames.pop_back();
        }
    }
    if (pAcyclic != nullptr)
        *pAcyclic =
            !bCycleSeen && !bOpen && nEntered == vecPending.size() && m_pDependencies->m_index.GetLastWalk() == nWalk;
}

// ---- recalculation -------------------------------------------------------------------

bool CExtFormulaDataManager::ComputeInOrder(CExtFormulaCellMap& context, const std::vector<ULONGLONG>& vecOrder,
                                            const std::vector<UINT>& vecOrderNodes, ULONGLONG nStart, bool bSkipStart,
                                            const CExtFormulaPairMap& mapPairs)
{
    DependencyState& state = *m_pDependencies;
    std::vector<ULONGLONG> vecPrecedents;
    // The cycle member a formula reads, directly or through formulas that
    // read one: a member found by this pass or one still marked from an
    // earlier pass.
    auto readsCycle = [&](ULONGLONG nKey, ULONGLONG& nSource) -> bool {
        if (mapPairs.IsEmpty() && state.m_index.GetCycleMarkCount() == 0)
            return false;
        CollectPrecedentsOf(nKey, vecPrecedents, false);
        for (const ULONGLONG nPrecedent : vecPrecedents)
        {
            ULONGLONG nPartner = 0;
            if (nPrecedent != nKey && mapPairs.Lookup(nPrecedent, nPartner))
            {
                nSource = nPrecedent;
                return true;
            }
            if (nPrecedent != nKey && state.m_index.GetCycleSource(state.m_index.Find(nPrecedent), nSource))
                return true;
        }
        return false;
    };
    auto showReadsCycle = [&](CExtFormulaGridCell* pCell, ULONGLONG nKey, ULONGLONG nSource) {
        state.m_index.SetCycleMark(nKey, nSource);
        pCell->SetErrorInCell(this, CPoint(FormulaCellKeyColumn(nSource), FormulaCellKeyRow(nSource)));
    };

    bool bResult = true;
    ULONGLONG nPartner = 0, nSource = 0;
    // The position itself, computed by the caller: it shows the member it
    // reads too.
    CExtFormulaGridCell* pStart = nullptr;
    if (bSkipStart && !mapPairs.Lookup(nStart, nPartner) && m_mapFormulaCells.Lookup(nStart, pStart) &&
        pStart != nullptr && state.m_mapCellKeys.count(pStart) != 0)
    {
        state.m_index.ClearMark(nStart, kMarkCycle);
        if (readsCycle(nStart, nSource))
            showReadsCycle(pStart, nStart, nSource);
    }
    for (size_t nOrder = 0; nOrder < vecOrder.size(); ++nOrder)
    {
        const ULONGLONG nKey = vecOrder[nOrder];
        // The node the order met, while it is still the position's (a
        // computation may change the index).
        auto nodeOf = [&]() {
            const CExtFormulaDependencyIndex::NODE nNode = vecOrderNodes[nOrder];
            return state.m_index.IsNodeOf(nNode, nKey) ? nNode : state.m_index.Find(nKey);
        };
        const LONG nColumn = FormulaCellKeyColumn(nKey), nRow = FormulaCellKeyRow(nKey);
        CExtFormulaGridCell* pCell = GetFormulaCell(nColumn, nRow);
        if (pCell == nullptr)
            continue;
        if (bSkipStart && nKey == nStart)
            continue;
        pCell->SetError(0);
        const CExtFormulaDependencyIndex::NODE nNode = nodeOf();
        if (nNode != CExtFormulaDependencyIndex::kNoNode)
            state.m_index.ClearMark(nNode, static_cast<BYTE>(kMarkCycle | kMarkCurrent));
        if (mapPairs.Lookup(nKey, nPartner))
            continue; // shown with its cycle
        if (readsCycle(nKey, nSource))
        {
            showReadsCycle(pCell, nKey, nSource);
            continue;
        }
        CExtFormulaValue value;
        if (!pCell->ComputeValue(context, nColumn, nRow, value, this))
        {
            bResult = false;
            continue;
        }
        VARIANT varValue;
        ::VariantInit(&varValue);
        value.m_cell.GetVariant(varValue);
        pCell->AssignVariant(varValue);
        ::VariantClear(&varValue);
        const CExtFormulaDependencyIndex::NODE nComputed = nodeOf();
        if (nComputed != CExtFormulaDependencyIndex::kNoNode)
            state.m_index.SetMark(nComputed, kMarkCurrent);
        else
            state.m_index.SetMark(nKey, kMarkCurrent);
    }
    return bResult;
}

void CExtFormulaDataManager::ShowCrossReferences(const CExtFormulaPairMap& mapPairs)
{
    POSITION pos = mapPairs.GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nKey = 0, nPartner = 0;
        mapPairs.GetNextAssoc(pos, nKey, nPartner);
        CExtGridCell* pCell = nullptr;
        if (!GetCell(FormulaCellKeyColumn(nKey), FormulaCellKeyRow(nKey), pCell))
            continue;
        CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
        m_pDependencies->m_index.SetCycleMark(nKey, nKey);
        if (pFormulaCell != nullptr)
            pFormulaCell->SetCrossReferenceError(this, CPoint(FormulaCellKeyColumn(nKey), FormulaCellKeyRow(nKey)),
                                                 CPoint(FormulaCellKeyColumn(nPartner), FormulaCellKeyRow(nPartner)));
    }
}

void CExtFormulaDataManager::CollectDependentsOf(ULONGLONG nStart, bool bIncludeSelf, bool bRecursive,
                                                 std::vector<DependentFormula>& vecDependents)
{
    // The walk marks the nodes it met (nothing below changes the index).
    typedef CExtFormulaDependencyIndex::NODE NODE;
    vecDependents.clear();
    RefreshDependencies();
    CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    const UINT nWalk = index.BeginWalk();
    std::vector<std::pair<ULONGLONG, NODE>> vecStack(1, std::make_pair(nStart, index.Find(nStart)));
    std::vector<NODE> vecLarge;
    while (!vecStack.empty())
    {
        const ULONGLONG nKey = vecStack.back().first;
        const NODE nNode = vecStack.back().second;
        vecStack.pop_back();
        auto visit = [&](NODE nReaderNode) {
            // A cell is its own dependent only for the position asked about,
            // and only with bIncludeSelf.
            const ULONGLONG nReader = index.GetKey(nReaderNode);
            if ((nReader == nKey && (nKey != nStart || !bIncludeSelf)) || !index.HasMark(nReaderNode, kMarkFormula))
                return;
            CExtFormulaDependencyIndex::WalkState& state = index.GetWalkState(nReaderNode);
            if (state.nWalk == nWalk)
                return;
            state.nWalk = nWalk;
            vecDependents.push_back(DependentFormula{nReader, index.GetFormulaCell(nReaderNode), nReaderNode});
            if (bRecursive)
                vecStack.emplace_back(nReader, nReaderNode);
        };
        if (nNode != CExtFormulaDependencyIndex::kNoNode)
            for (const NODE nReaderNode : index.GetReaders(nNode))
                visit(nReaderNode);
        if (index.HasLargeRanges())
        {
            vecLarge.clear();
            index.CollectLargeRangeReaders(nKey, vecLarge);
            for (const NODE nReaderNode : vecLarge)
                visit(nReaderNode);
        }
    }
}

bool CExtFormulaDataManager::RecalculateDependents(CExtFormulaCellMap& context, LONG nColumn, LONG nRow,
                                                   bool bIncludeSelf)
{
    // One pass: the dependents collected, ordered after what they read, the
    // cycles found once, then each formula computed once.
    std::vector<DependentFormula> vecDependents;
    const ULONGLONG nStart = FormulaCellKey(nColumn, nRow);
    CollectDependentsOf(nStart, true, true, vecDependents);
    DependencyState& state = *m_pDependencies;
    CExtFormulaGridCell* pStart = nullptr;
    if (!bIncludeSelf && context.Lookup(nStart, pStart) && m_mapFormulaCells.Lookup(nStart, pStart) &&
        pStart != nullptr && pStart->GetErrorCode() == 0 && state.m_mapCellKeys.count(pStart) != 0)
        state.m_index.SetMark(nStart, kMarkCurrent); // computed and stored by the caller
    // Dependents are indexed formulas: their nodes stay.
    for (const DependentFormula& dependent : vecDependents)
        if (dependent.nKey != nStart || bIncludeSelf)
            state.m_index.ClearMark(dependent.nNode, kMarkCurrent);
    // Whether a position is among them, asked only of formulas whose value
    // is current: the table is made at the first question.
    CExtFormulaPositionTable<bool> setDependents;
    bool bDependentsTable = false;
    auto isDependent = [&](ULONGLONG nKey) {
        if (!bDependentsTable)
        {
            setDependents.Reserve(vecDependents.size());
            for (const DependentFormula& dependent : vecDependents)
                setDependents[dependent.nKey] = true;
            bDependentsTable = true;
        }
        return setDependents.Find(nKey) != nullptr;
    };
    // Taken row by row: most formulas read cells above or to their left, so
    // that the order's walk seldom goes deep, and the sheet's cells and
    // nodes, made mostly in that order, are met in their memory's order.
    // (A merge sort: the order met by the walk defeated the quick sort's
    // pivots into its heap sort, which jumps about the list.)
    std::stable_sort(vecDependents.begin(), vecDependents.end(),
                     [](const DependentFormula& first, const DependentFormula& second) {
                         return FormulaCellKeyRow(first.nKey) != FormulaCellKeyRow(second.nKey)
                                    ? FormulaCellKeyRow(first.nKey) < FormulaCellKeyRow(second.nKey)
                                    : FormulaCellKeyColumn(first.nKey) < FormulaCellKeyColumn(second.nKey);
                     });
    std::vector<ULONGLONG> vecOrder;
    std::vector<UINT> vecOrderNodes;
    vecOrder.reserve(vecDependents.size() + 1);
    vecOrderNodes.reserve(vecDependents.size());
    // The cycles through the position too, though it is in the context
    // already: it leads the roots.
    vecOrder.push_back(nStart);
    bool bAcyclic = false;
    OrderPending(vecDependents, isDependent, context, vecOrder, vecOrderNodes, &bAcyclic);
    // The search is left out when the order's walk showed there is no
    // cycle: every formula it ordered was a dependent and the position is
    // not one (a cycle through the position would not show in the walk, as
    // the position is in the context already).
    CExtFormulaPairMap mapPairs;
    if (!bAcyclic || std::any_of(vecDependents.begin(), vecDependents.end(),
                                 [nStart](const DependentFormula& dependent) { return dependent.nKey == nStart; }))
        FindCycles(vecOrder, mapPairs);
    vecOrder.erase(vecOrder.begin());
    const bool bResult = ComputeInOrder(context, vecOrder, vecOrderNodes, nStart, !bIncludeSelf, mapPairs);
    ShowCrossReferences(mapPairs);
    return bResult;
}

bool CExtFormulaDataManager::RecalculatePrecedents(CExtFormulaCellMap& context, LONG nColumn, LONG nRow)
{
    const ULONGLONG nKey = FormulaCellKey(nColumn, nRow);
    std::vector<ULONGLONG> vecClosure;
    bool bRootRead = false;
    ForgetCurrentValuesOf(std::vector<ULONGLONG>(1, nKey), &vecClosure, &bRootRead);
    const CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    std::vector<DependentFormula> vecPending;
    for (const ULONGLONG nPrecedent : vecClosure)
    {
        const CExtFormulaDependencyIndex::NODE nNode = index.Find(nPrecedent);
        if (nPrecedent != nKey && index.HasMark(nNode, kMarkFormula))
            vecPending.push_back(DependentFormula{nPrecedent, index.GetFormulaCell(nNode), nNode});
    }
    if (vecPending.empty())
        return true;
    // The position is its caller's, even on a cycle through it (which the
    // order's walk then cannot see).
    CExtFormulaCellMap mapDone(10);
    mapDone[nKey] = nullptr;
    bool bResult = true;
    ComputePending(context, vecPending, mapDone, bRootRead, bResult);
    return bResult;
}

void CExtFormulaDataManager::ForgetCurrentValuesOf(const std::vector<ULONGLONG>& vecRoots,
                                                   std::vector<ULONGLONG>* pClosure, bool* pRootRead)
{
    // Along the precedents on an explicit stack, each position once.
    RefreshDependencies();
    CExtFormulaPositionTable<bool> setSeen;
    std::vector<ULONGLONG> vecStack, vecPrecedents;
    for (const ULONGLONG nRoot : vecRoots)
    {
        bool bAdded = false;
        setSeen.Insert(nRoot, bAdded);
        if (bAdded)
            vecStack.push_back(nRoot);
    }
    while (!vecStack.empty())
    {
        const ULONGLONG nKey = vecStack.back();
        vecStack.pop_back();
        if (pClosure != nullptr)
            pClosure->push_back(nKey);
        m_pDependencies->m_index.ClearMark(nKey, kMarkCurrent);
        CollectPrecedentsOf(nKey, vecPrecedents, true);
        for (const ULONGLONG nPrecedent : vecPrecedents)
        {
            bool bAdded = false;
            setSeen.Insert(nPrecedent, bAdded);
            if (bAdded)
                vecStack.push_back(nPrecedent);
            else if (pRootRead != nullptr && !*pRootRead &&
                     std::find(vecRoots.begin(), vecRoots.end(), nPrecedent) != vecRoots.end())
                *pRootRead = true;
        }
    }
}

size_t CExtFormulaDataManager::ComputePending(CExtFormulaCellMap& context, std::vector<DependentFormula>& vecPending,
                                              CExtFormulaCellMap& mapDone, bool bSearchCycles, bool& bResult)
{
    CExtFormulaPositionTable<bool> setPending;
    setPending.Reserve(vecPending.size());
    for (const DependentFormula& pending : vecPending)
        setPending[pending.nKey] = true;
    // Row by row, as a pass over dependents takes them.
    std::stable_sort(vecPending.begin(), vecPending.end(),
                     [](const DependentFormula& first, const DependentFormula& second) {
                         return FormulaCellKeyRow(first.nKey) != FormulaCellKeyRow(second.nKey)
                                    ? FormulaCellKeyRow(first.nKey) < FormulaCellKeyRow(second.nKey)
                                    : FormulaCellKeyColumn(first.nKey) < FormulaCellKeyColumn(second.nKey);
                     });
    std::vector<ULONGLONG> vecOrder;
    std::vector<UINT> vecOrderNodes;
    vecOrder.reserve(vecPending.size());
    vecOrderNodes.reserve(vecPending.size());
    bool bAcyclic = false;
    OrderPending(
        vecPending, [&setPending](ULONGLONG nKey) { return setPending.Find(nKey) != nullptr; }, mapDone, vecOrder,
        vecOrderNodes, &bAcyclic);
    // Whatever path asked for the pass, a cycle among its formulas shows.
    CExtFormulaPairMap mapPairs;
    if (bSearchCycles || !bAcyclic)
        FindCycles(vecOrder, mapPairs);
    bResult = ComputeInOrder(context, vecOrder, vecOrderNodes, 0, false, mapPairs);
    ShowCrossReferences(mapPairs);
    return vecOrder.size();
}

void CExtFormulaDataManager::CollectReadersOfRanges(const CExtGridRangeSet& setCells,
                                                    std::vector<ULONGLONG>& vecReaders)
{
    typedef CExtFormulaDependencyIndex::NODE NODE;
    RefreshDependencies();
    const CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    const LONGLONG nFormulas = m_mapFormulaCells.GetCount();
    LONGLONG nCells = 0;
    for (INT_PTR i = 0; i < setCells.GetSize(); ++i)
    {
        const CRect& rc = setCells[i];
        nCells += (static_cast<LONGLONG>(rc.right) - rc.left + 1) * (static_cast<LONGLONG>(rc.bottom) - rc.top + 1);
    }
    if (nCells <= nFormulas)
    {
        // Cell by cell: the readers each cell's node lists and the large
        // ranges over it.
        std::vector<NODE> vecNodes;
        for (INT_PTR i = 0; i < setCells.GetSize(); ++i)
        {
            const CRect& rc = setCells[i];
            for (LONG nRow = rc.top; nRow <= rc.bottom; ++nRow)
                for (LONG nColumn = rc.left; nColumn <= rc.right; ++nColumn)
                {
                    const ULONGLONG nKey = FormulaCellKey(nColumn, nRow);
                    vecNodes.clear();
                    const NODE nNode = index.Find(nKey);
                    if (nNode != CExtFormulaDependencyIndex::kNoNode)
                        vecNodes = index.GetReaders(nNode);
                    if (index.HasLargeRanges())
                        index.CollectLargeRangeReaders(nKey, vecNodes);
                    for (const NODE nReader : vecNodes)
                        vecReaders.push_back(index.GetKey(nReader));
                }
        }
        return;
    }
    // A set larger than the sheet's formulas: each formula's references are
    // tested against it.
    POSITION pos = m_mapFormulaCells.GetStartPosition();
    while (pos != nullptr)
    {
        ULONGLONG nFormula = 0;
        CExtFormulaGridCell* pCell = nullptr;
        m_mapFormulaCells.GetNextAssoc(pos, nFormula, pCell);
        const NODE nNode = index.Find(nFormula);
        if (nNode == CExtFormulaDependencyIndex::kNoNode)
            continue;
        bool bReads = false;
        for (const CRect& rcReference : index.GetReferences(nNode))
        {
            for (INT_PTR i = 0; i < setCells.GetSize() && !bReads; ++i)
            {
                const CRect& rc = setCells[i];
                bReads = rcReference.left <= rc.right && rc.left <= rcReference.right && rcReference.top <= rc.bottom &&
                         rc.top <= rcReference.bottom;
            }
            if (bReads)
                break;
        }
        if (bReads)
            vecReaders.push_back(nFormula);
    }
}

void CExtFormulaDataManager::CollectFormulasAndReaders(const std::vector<ULONGLONG>& vecSeeds,
                                                       std::vector<DependentFormula>& vecFormulas)
{
    // One walk from every seed: the nodes met are marked (nothing below
    // changes the index).
    typedef CExtFormulaDependencyIndex::NODE NODE;
    vecFormulas.clear();
    RefreshDependencies();
    CExtFormulaDependencyIndex& index = m_pDependencies->m_index;
    const UINT nWalk = index.BeginWalk();
    std::vector<std::pair<ULONGLONG, NODE>> vecStack;
    auto visit = [&](NODE nNode) {
        if (!index.HasMark(nNode, kMarkFormula))
            return;
        CExtFormulaDependencyIndex::WalkState& state = index.GetWalkState(nNode);
        if (state.nWalk == nWalk)
            return;
        state.nWalk = nWalk;
        const ULONGLONG nKey = index.GetKey(nNode);
        vecFormulas.push_back(DependentFormula{nKey, index.GetFormulaCell(nNode), nNode});
        vecStack.emplace_back(nKey, nNode);
    };
    for (const ULONGLONG nSeed : vecSeeds)
    {
        const NODE nNode = index.Find(nSeed);
        if (nNode != CExtFormulaDependencyIndex::kNoNode)
            visit(nNode);
    }
    std::vector<NODE> vecLarge;
    while (!vecStack.empty())
    {
        const ULONGLONG nKey = vecStack.back().first;
        const NODE nNode = vecStack.back().second;
        vecStack.pop_back();
        for (const NODE nReaderNode : index.GetReaders(nNode))
            visit(nReaderNode);
        if (index.HasLargeRanges())
        {
            vecLarge.clear();
            index.CollectLargeRangeReaders(nKey, vecLarge);
            for (const NODE nReaderNode : vecLarge)
                visit(nReaderNode);
        }
    }
}

int CExtFormulaDataManager::RecalculateFormulas(CExtFormulaCellMap& context, const CExtFormulaCellMap& mapFormulas,
                                                const CExtGridRangeSet* pCells)
{
    std::vector<ULONGLONG> vecSeeds;
    vecSeeds.reserve(static_cast<size_t>(mapFormulas.GetCount()));
    for (POSITION pos = mapFormulas.GetStartPosition(); pos != nullptr;)
    {
        ULONGLONG nKey = 0;
        CExtFormulaGridCell* pCell = nullptr;
        mapFormulas.GetNextAssoc(pos, nKey, pCell);
        vecSeeds.push_back(nKey);
    }
    // What the formulas read is computed again: the caller asks because
    // something changed that the marks cannot tell.
    ForgetCurrentValuesOf(vecSeeds);
    if (pCells != nullptr)
        CollectReadersOfRanges(*pCells, vecSeeds);
    std::vector<DependentFormula> vecFormulas;
    CollectFormulasAndReaders(vecSeeds, vecFormulas);
    DependencyState& state = *m_pDependencies;
    for (const DependentFormula& formula : vecFormulas)
        state.m_index.ClearMark(formula.nNode, kMarkCurrent);
    CExtFormulaCellMap mapDone(10);
    bool bResult = true;
    return static_cast<int>(ComputePending(context, vecFormulas, mapDone, false, bResult));
}
