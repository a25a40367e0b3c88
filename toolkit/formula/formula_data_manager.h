// CExtFormulaDataManager: the formula engine of one sheet. It is abstract:
// the grid side gives the data provider holding the cells. It owns the
// parser and the alphabet, each made on its first request and destroyed with
// the manager (the parser first).
//
// The alphabet reads the data area's extent through it: the provider's
// column and row counts without its outer (header) columns and rows.
#pragma once

#include "framework/framework.h"

class CExtFormulaAlphabet;
class CExtFormulaParser;
class CExtGridDataProvider;

class CExtFormulaDataManager
{
public:
    CExtFormulaDataManager();
    virtual ~CExtFormulaDataManager();
    CExtFormulaDataManager(const CExtFormulaDataManager&) = delete;
    CExtFormulaDataManager& operator=(const CExtFormulaDataManager&) = delete;

    // The grid data provider holding the sheet's cells.
    virtual CExtGridDataProvider* GetDataProvider() = 0;
    virtual CExtFormulaAlphabet* GetAlphabet();
    // A parser without text.
    virtual CExtFormulaParser* GetParser();

protected:
    CExtFormulaParser* m_pParser;
    CExtFormulaAlphabet* m_pAlphabet;
};
