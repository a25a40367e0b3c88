// A formula data manager over a sparse grid provider of a given extent, for
// the tests of what reads the data area through a manager.
#pragma once

#include "toolkit/formula/formula_data_manager.h"
#include "toolkit/grid/data_provider_sparse.h"

class TestFormulaDataManager : public CExtFormulaDataManager
{
public:
    // Counts with the outer (header) columns and rows.
    TestFormulaDataManager(ULONG nColumns, ULONG nRows, ULONG nOuterColumns, ULONG nOuterRows)
    {
        m_provider.InsertColumns(0, nColumns);
        m_provider.InsertRows(0, nRows);
        m_provider.SetOuterItemCounts(nOuterColumns, nOuterRows);
    }
    CExtGridDataProvider* GetDataProvider() override { return &m_provider; }
    // Data-area positions past the outer columns and rows.
    bool GetCell(LONG nColumn, LONG nRow, CExtGridCell*& pCell, CRuntimeClass* pInitRTC, bool bAutoFindValue,
                 bool bUseColumnDefaultValue) override
    {
        pCell = nullptr;
        ULONG nOuterColumns = 0, nOuterRows = 0;
        m_provider.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        if (nColumn < 0 || nRow < 0 || static_cast<ULONG>(nColumn) + nOuterColumns >= m_provider.GetColumnCount() ||
            static_cast<ULONG>(nRow) + nOuterRows >= m_provider.GetRowCount())
            return false;
        pCell = m_provider.GetCell(static_cast<ULONG>(nColumn) + nOuterColumns, static_cast<ULONG>(nRow) + nOuterRows,
                                   pInitRTC, bAutoFindValue, bUseColumnDefaultValue);
        return true;
    }

    // The index of formula cells.
    const CExtFormulaCellMap& FormulaCells() const { return m_mapFormulaCells; }

    CExtGridDataProviderSparse m_provider;
};
