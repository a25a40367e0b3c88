// A small sheet for the tables of the built-in functions: each case is a
// formula and what it gives (the value as "TYPE:text", the error code and
// the printed node blamed).
//
// Six columns (A-F) and six rows of data past one outer column and row:
// A1..A3 the numbers 1, 2, 3; B1 the text "abc", B2 TRUE, B3 5; C1 the
// formula =1/0; D1 0, D2 4; E1 the text "7"; F has no cells.
#pragma once

#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_variant.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

// One row of a table, read by Check. Both result strings must be non-null, because Check builds
// std::string objects from them; "" stands for no value or no blamed node.
struct FormulaTableCase
{
    const char* pszFormula;
    const char* pszValue; // empty on failure
    int nError;
    const char* pszBlamed; // the printed node, empty for none
};

class FormulaFunctionTableTest : public ::testing::Test
{
protected:
    // The test framework creates fixtures through a default constructor, so this one fills the
    // sheet. A derived fixture that wants it unfilled passes false to the other.
    FormulaFunctionTableTest() : FormulaFunctionTableTest(true) {}
    // Without the cells above when bFill is false.
    explicit FormulaFunctionTableTest(bool bFill) : m_manager(7, 7, 1, 1)
    {
        if (!bFill)
            return;
        // Arguments are column first, then row, both from zero: Cell(1, 2) is B3.
        Cell(0, 0)->AssignDouble(1.0);
        Cell(0, 1)->AssignDouble(2.0);
        Cell(0, 2)->AssignDouble(3.0);
        Cell(1, 0)->AssignString("abc");
        Cell(1, 1)->AssignBool(true);
        Cell(1, 2)->AssignDouble(5.0);
        CExtFormulaGridCell* pFormula = m_manager.GetFormulaCell(2, 0);
        pFormula->SetFormulaText("=1/0");
        // This cell comes from GetFormulaCell and not from Cell, so the undefined flag has to be
        // handled here as Cell does for the others.
        pFormula->ModifyStyleEx(0, EGCSEX_UNDEFINED);
        Cell(3, 0)->AssignDouble(0.0);
        Cell(3, 1)->AssignDouble(4.0);
        Cell(4, 0)->AssignString("7");
    }

    // Gives the cell at a position as a variant cell, with its undefined flag handled, so callers
    // only have to assign a value.
    CExtGridCellVariant* Cell(LONG nColumn, LONG nRow)
    {
        CExtGridCell* pCell = nullptr;
        EXPECT_TRUE(m_manager.GetCell(nColumn, nRow, pCell, RUNTIME_CLASS(CExtGridCellVariant), false, false));
        CExtGridCellVariant* pVariant = STATIC_DOWNCAST(CExtGridCellVariant, pCell);
        pVariant->ModifyStyleEx(0, EGCSEX_UNDEFINED);
        return pVariant;
    }

    // The code; the value's description on success, the blamed node's text.
    int Evaluate(const char* pszFormula, std::string& strValue, std::string& strBlamed,
                 CExtFormulaValue* pValue = nullptr)
    {
        // Both outputs are emptied first, so a caller may reuse its strings and an early return
        // leaves no text from an earlier formula.
        strValue.clear();
        strBlamed.clear();
        CExtFormulaParser* pParser = m_manager.GetParser();
        pParser->SetText(pszFormula);
        EXPECT_TRUE(pParser->Parse()) << pszFormula;
        // The parser belongs to the manager and serves every call, so the tree is taken from it
        // and freed here. The blamed node's text is copied while the tree is still alive.
        std::unique_ptr<CExtFormulaItem> pRoot(pParser->DetachRoot());
        if (!pRoot)
            return -1;
        // A new context for each call keeps one formula's evaluation from affecting the next.
        CExtFormulaCellMap context;
        CExtFormulaValue value;
        CExtFormulaItem* pBlamed = nullptr;
        const int nError = pRoot->Evaluate(context, value, &m_manager, &pBlamed);
        if (pBlamed != nullptr && nError != FORMULA_ERROR_NONE)
            strBlamed = std::string(pBlamed->GetText());
        if (nError == FORMULA_ERROR_NONE)
            strValue = Describe(value);
        // Copied on failure too, so the caller must look at the code first. Assign leaves ranges
        // out, so a range result arrives without its rectangles.
        if (pValue != nullptr)
            pValue->Assign(value);
        return nError;
    }

    // The checks don't stop the test, so one wrong row reports its code, value and blamed node
    // together, and the rows after it still run.
    void Check(const FormulaTableCase& c)
    {
        SCOPED_TRACE(c.pszFormula);
        std::string strValue, strBlamed;
        const int nError = Evaluate(c.pszFormula, strValue, strBlamed);
        EXPECT_EQ(c.nError, nError);
        EXPECT_EQ(std::string(c.pszValue), strValue);
        EXPECT_EQ(std::string(c.pszBlamed), strBlamed);
    }

    // The double of a VT_R8 or VT_DATE result, NaN on failure.
    double Number(const char* pszFormula)
    {
        // For results to be compared with a tolerance instead of as text. An integer or boolean
        // result also gives NaN, which equals nothing, itself included, so a wrong type can't pass
        // an equality check.
        std::string strValue, strBlamed;
        CExtFormulaValue value;
        if (Evaluate(pszFormula, strValue, strBlamed, &value) != FORMULA_ERROR_NONE)
            return std::nan("");
        VARIANT var;
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
        const double d = var.vt == VT_R8 ? var.dblVal : var.vt == VT_DATE ? var.date : std::nan("");
        ::VariantClear(&var);
        return d;
    }

    static std::string Describe(const CExtFormulaValue& value)
    {
        // The kind is tested before the cell, since the cell describes the result only for a
        // single value.
        if (value.m_nKind == CExtFormulaValue::KIND_RANGE)
            return "RANGE";
        if (value.m_nKind != CExtFormulaValue::KIND_SINGLE)
            return "(not a single value)";
        VARIANT var;
        ::VariantInit(&var);
        value.m_cell.GetVariant(var);
        char szNumber[64] = {};
        std::string strResult;
        switch (var.vt)
        {
        case VT_EMPTY:
            strResult = "EMPTY";
            break;
        case VT_I4:
            std::snprintf(szNumber, sizeof(szNumber), "I4:%ld", static_cast<long>(var.lVal));
            strResult = szNumber;
            break;
        case VT_R8:
            // Fifteen digits hide the last rounding error of a double: 0.1 + 0.2 prints as R8:0.3,
            // so tables can hold the plain number.
            std::snprintf(szNumber, sizeof(szNumber), "R8:%.15g", var.dblVal);
            strResult = szNumber;
            break;
        case VT_DATE:
            std::snprintf(szNumber, sizeof(szNumber), "DATE:%.15g", var.date);
            strResult = szNumber;
            break;
        case VT_BOOL:
            strResult = var.boolVal ? "BOOL:TRUE" : "BOOL:FALSE";
            break;
        case VT_BSTR:
        {
            const int nWide = static_cast<int>(::SysStringLen(var.bstrVal));
            // Allows two bytes for each UTF-16 unit, enough for double-byte code pages, and is
            // then cut to the bytes written: "abc" gets 7 bytes and ends with 3.
            std::string strText(static_cast<size_t>(nWide) * 2 + 1, '\0');
            // An empty text skips the conversion, because WideCharToMultiByte treats a source
            // length of 0 as an error.
            const int nBytes = nWide == 0 ? 0
                                          : ::WideCharToMultiByte(CP_THREAD_ACP, 0, var.bstrVal, nWide, &strText[0],
                                                                  static_cast<int>(strText.size()), nullptr, nullptr);
            strText.resize(static_cast<size_t>(nBytes));
            strResult = "BSTR:" + strText;
            break;
        }
        default:
            // Types without a case show their number, so a currency result reads "VT 6" and still
            // fails or matches visibly.
            strResult = "VT " + std::to_string(var.vt);
            break;
        }
        ::VariantClear(&var);
        return strResult;
    }

    // Built before the constructor's body runs, which is what lets that body fill cells. Each test
    // gets its own fixture and so its own sheet.
    TestFormulaDataManager m_manager;
};
