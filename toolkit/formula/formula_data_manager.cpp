#include "toolkit/formula/formula_data_manager.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/range_set.h"

CExtFormulaDataManager::CExtFormulaDataManager()
    : m_pParser(nullptr), m_pAlphabet(nullptr), m_pFunctionSet(nullptr), m_mapNamedRanges(10)
{}

CExtFormulaDataManager::~CExtFormulaDataManager()
{
    delete m_pParser;
    m_pParser = nullptr;
    delete m_pAlphabet;
    m_pAlphabet = nullptr;
    delete m_pFunctionSet;
    m_pFunctionSet = nullptr;
    RemoveAllNamedRanges();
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

bool CExtFormulaDataManager::EvaluateCell(CExtFormulaCellMap& /*context*/, LONG nColumn, LONG nRow,
                                          CExtFormulaValue& value)
{
    value.Reset();
    CExtGridCell* pCell = nullptr;
    if (!GetCell(nColumn, nRow, pCell))
        return false;
    if (pCell == nullptr)
    {
        value.m_cell.DeleteVariantValue();
    }
    else
    {
        const CSize sizeJoin = pCell->GetJoin();
        if (sizeJoin.cx <= 0 || sizeJoin.cy <= 0)
        {
            value.m_cell.AssignDouble(0.0);
        }
        else
        {
            VARIANT varValue;
            ::VariantInit(&varValue);
            pCell->GetVariant(varValue);
            value.m_cell.AssignVariant(varValue);
            ::VariantClear(&varValue);
        }
    }
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return true;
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
