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

    CExtGridDataProviderSparse m_provider;
};
