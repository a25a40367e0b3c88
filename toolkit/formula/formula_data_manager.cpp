#include "toolkit/formula/formula_data_manager.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/range_set.h"

namespace {

constexpr LONG kNoHotReference = -32767;

} // namespace

CExtFormulaDataManager::CExtFormulaDataManager()
    : m_clrNumber(static_cast<COLORREF>(-1)), m_clrString(static_cast<COLORREF>(-1)),
      m_clrFunctionName(static_cast<COLORREF>(-1)), m_nFrameOptions(3), m_nFillAlphaSet(0x10), m_nFillAlphaRect(0x10),
      m_nColorCounter(0), m_listDisplayedReferences(10), m_listDisplayedCalls(10), m_pHotReference(nullptr),
      m_nHotEdges(0), m_rcHotReference(kNoHotReference, kNoHotReference, kNoHotReference, kNoHotReference),
      m_nSelectionBegin(-1), m_nSelectionEnd(-1), m_nDashPeriod(100), m_nDashGap(2), m_nDashLength(2),
      m_pParser(nullptr), m_pAlphabet(nullptr), m_pFunctionSet(nullptr), m_mapFormulaCells(10), m_mapNamedRanges(10),
      m_mapColorImages(10)
{
    m_nDashThickness[0] = m_nDashThickness[1] = 1;
    for (COLORREF clr : {RGB(0, 0, 255), RGB(0, 128, 0), RGB(153, 0, 204), RGB(128, 0, 0), RGB(0, 204, 51),
                         RGB(255, 102, 0), RGB(204, 0, 153)})
        m_arrReferenceColors.Add(clr);
}

CExtFormulaDataManager::~CExtFormulaDataManager()
{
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
        m_mapFormulaCells.RemoveKey(listPositions.GetNext(pos));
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
    m_mapFormulaCells.RemoveKey(FormulaCellKey(nColumn, nRow));
}

void CExtFormulaDataManager::SetFormulaCell(LONG nColumn, LONG nRow, CExtFormulaGridCell* pCell)
{
    m_mapFormulaCells[FormulaCellKey(nColumn, nRow)] = pCell;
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
        if (pFormulaCell != nullptr && pFormulaCell->HasFormula() &&
            !context.Lookup(FormulaCellKey(nColumn, nRow), pInContext))
            return pFormulaCell->ComputeValue(context, nColumn, nRow, value, this);
    }
    // A cell's own value (a formula met again in this computation: its last
    // result); a missing cell or one holding nothing, or only the empty
    // text without a formula, is a blank.
    VARIANT varValue;
    ::VariantInit(&varValue);
    if (pCell != nullptr)
        pCell->GetVariant(varValue);
    const CExtFormulaGridCell* pFormulaCell = DYNAMIC_DOWNCAST(CExtFormulaGridCell, pCell);
    const bool bBlank = varValue.vt == VT_EMPTY || (varValue.vt == VT_BSTR && ::SysStringLen(varValue.bstrVal) == 0 &&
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
    void* pValue = nullptr;
    if (pszName == nullptr || !m_mapNamedRanges.Lookup(pszName, pValue))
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
    return true;
}

bool CExtFormulaDataManager::RemoveNamedRange(LPCSTR pszName)
{
    CExtGridRangeSet* pExisting = LookupNamedRange(pszName);
    if (pExisting == nullptr)
        return false;
    m_mapNamedRanges.RemoveKey(pszName);
    delete pExisting;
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
    return nRemoved;
}
