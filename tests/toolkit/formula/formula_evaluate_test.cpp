// Evaluation of parsed formulas on a small sheet: arithmetic, comparison and
// concatenation with their conversions, dates, blanks, errors with the node
// blamed, references, ranges, intersections and named ranges, and the named
// ranges of the data manager.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/range_set.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double kDateInA1 = 45000.0;

// Five columns (A-E) and five rows of data past one outer column and row:
// A1 a date, B1 the number 2, C1 the text "5", D1 the number 7 covered by
// the join of C1; the rest has no cells.
class FormulaEvaluateTest : public ::testing::Test
{
protected:
    FormulaEvaluateTest() : m_manager(6, 6, 1, 1)
    {
        Cell(0, 0)->AssignDouble(kDateInA1, VT_DATE);
        Cell(1, 0)->AssignDouble(2.0);
        Cell(2, 0)->AssignString("5");
        CExtGridCellVariant* pCovered = Cell(3, 0);
        pCovered->AssignDouble(7.0);
        pCovered->SetJoin(-1, 1);
    }

    CExtGridCellVariant* Cell(LONG nColumn, LONG nRow)
    {
        CExtGridCell* pCell = nullptr;
        EXPECT_TRUE(m_manager.GetCell(nColumn, nRow, pCell, RUNTIME_CLASS(CExtGridCellVariant), false, false));
        return STATIC_DOWNCAST(CExtGridCellVariant, pCell);
    }

    bool HasCell(LONG nColumn, LONG nRow)
    {
        CExtGridCell* pCell = nullptr;
        return m_manager.GetCell(nColumn, nRow, pCell, nullptr, false, false) && pCell != nullptr;
    }

    // The value as "TYPE:text", the code and the printed blamed node.
    struct Result
    {
        std::string strValue;
        int nError;
        std::string strBlamed;
    };

    Result Evaluate(const char* pszFormula)
    {
        CExtFormulaParser* pParser = m_manager.GetParser();
        pParser->SetText(pszFormula);
        EXPECT_TRUE(pParser->Parse()) << pszFormula;
        std::unique_ptr<CExtFormulaItem> pRoot(pParser->DetachRoot());
        if (!pRoot)
            return {"(no tree)", -1, ""};
        CExtFormulaCellMap context;
        CExtFormulaValue value;
        CExtFormulaItem* pBlamed = reinterpret_cast<CExtFormulaItem*>(1);
        Result result;
        result.nError = pRoot->Evaluate(context, value, &m_manager, &pBlamed);
        result.strBlamed = pBlamed != nullptr ? std::string(pBlamed->GetText()) : std::string();
        result.strValue = result.nError == FORMULA_ERROR_NONE ? Describe(value) : std::string();
        return result;
    }

    std::string Describe(const CExtFormulaValue& value)
    {
        if (value.m_nKind == CExtFormulaValue::KIND_RANGE)
        {
            std::string strRanges = "RANGE:";
            for (INT_PTR i = 0; i < value.m_ranges.GetSize(); ++i)
                strRanges += std::string(i ? "," : "") +
                             std::string(m_manager.GetAlphabet()->FormatRange(value.m_ranges[i], nullptr));
            return strRanges;
        }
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
            CString strText;
            value.m_cell.GetText(strText);
            strResult = "BSTR:" + std::string(strText);
            break;
        }
        default:
            strResult = "VT " + std::to_string(var.vt);
            break;
        }
        ::VariantClear(&var);
        return strResult;
    }

    TestFormulaDataManager m_manager;
};

TEST_F(FormulaEvaluateTest, Table)
{
    struct Case
    {
        const char* pszFormula;
        const char* pszValue; // empty on failure
        int nError;
        const char* pszBlamed; // the printed node, empty for none
    };
    const Case cases[] = {
        // Arithmetic, its conversions and its failures.
        {"=1+2*3", "R8:7", 0, ""},
        {"=7/2", "R8:3.5", 0, ""},
        {"=4^0.5", "R8:2", 0, ""},
        {"=50%", "R8:0.5", 0, ""},
        {"=B1*C1", "R8:10", 0, ""},
        {"=1/0", "", 3, "=(1/0)"},
        {"=1/(1-1)", "", 3, "=(1/(1-1))"},
        {"=(1/0)+1", "", 3, "(1/0)"},
        {"=1+\"a\"", "", 23, "=(1+\"a\")"},
        {"=\"a\"+1", "", 22, "=(\"a\"+1)"},
        {"=1-\"a\"", "", 23, "=(1-\"a\")"},
        {"=\"a\"%", "", 21, "=((\"a\")%)"},
        // A result that is not a finite number is an error of the operator.
        {"=1E308*10", "", 8, "=(1.0e308*10)"},
        {"=(0-1)^0.5", "", 8, "=((0-1)^0.5e0)"},
        // Integer literals: VT_I4 while they fit in 32 bits, else their
        // exact value as a double, decimal and hexadecimal alike; a number
        // written past the double's range is error 8, negated or not.
        {"=2147483647", "I4:2147483647", 0, ""},
        {"=2147483648", "R8:2147483648", 0, ""},
        {"=3000000000", "R8:3000000000", 0, ""},
        {"=4294967296", "R8:4294967296", 0, ""},
        {"=99999999999", "R8:99999999999", 0, ""},
        {"=0x7FFFFFFF", "I4:2147483647", 0, ""},
        {"=0xFFFFFFFF", "R8:4294967295", 0, ""},
        {"=0x2540BE3FF", "R8:9999999999", 0, ""},
        {"=-2147483648", "R8:-2147483648", 0, ""},
        {"=-2147483647", "I4:-2147483647", 0, ""},
        {"=3000000000+1", "R8:3000000001", 0, ""},
        {"=1e309", "", 8, "=1.0e309"},
        {"=-1e999", "", 8, "1.0e999"},
        {"=1e308", "R8:1e+308", 0, ""},
        {"=1e309%", "", 8, "1.0e309"},
        // Negation keeps integers integral; texts, dates and booleans fail.
        {"=-5", "I4:-5", 0, ""},
        {"=-2.5", "R8:-2.5", 0, ""},
        {"=-\"5\"", "", 5, "=(-(\"5\"))"},
        {"=-A1", "", 5, "=(-(A1))"},
        {"=-(1<2)", "", 5, "=(-((1<2)))"},
        // Dates: a date on the left gives a date, on the right a number.
        {"=A1+1", "DATE:45001", 0, ""},
        {"=A1-1", "DATE:44999", 0, ""},
        {"=1+A1", "R8:45001", 0, ""},
        {"=A1^1", "R8:45000", 0, ""},
        {"=A1&\"\"", "BSTR:45000", 0, ""},
        // Comparison and concatenation.
        {"=1<2", "BOOL:TRUE", 0, ""},
        {"=2<=1", "BOOL:FALSE", 0, ""},
        {"=B1=2", "BOOL:TRUE", 0, ""},
        {"=B1<>2", "BOOL:FALSE", 0, ""},
        {"=\"b\">\"a\"", "BOOL:TRUE", 0, ""},
        {"=\"a\"&1", "BSTR:a1", 0, ""},
        {"=1&2", "BSTR:12", 0, ""},
        {"=C1&B1", "BSTR:52", 0, ""},
        {"=1&(1/0)", "", 3, "(1/0)"},
        // A blank (a cell that does not exist) is the empty text where text
        // is wanted and 0 where a number or a truth value is.
        {"=A2", "EMPTY", 0, ""},
        {"=A2&\"x\"", "BSTR:x", 0, ""},
        {"=A2+1", "R8:1", 0, ""},
        {"=-A2", "R8:0", 0, ""},
        {"=A2%", "R8:0", 0, ""},
        {"=A2=0", "BOOL:TRUE", 0, ""},
        {"=A2<1", "BOOL:TRUE", 0, ""},
        {"=A2>-1", "BOOL:TRUE", 0, ""},
        {"=A2=\"\"", "BOOL:TRUE", 0, ""},
        {"=A2=A3", "BOOL:TRUE", 0, ""},
        // References: beyond the data area, under a join, not a cell.
        {"=F1", "", 10, "=F1"},
        {"=A6", "", 10, "=A6"},
        {"=D1", "R8:0", 0, ""},
        {"=D1+1", "R8:1", 0, ""},
        {"=SUM", "", 11, "=SUM"},
        {"=b1", "R8:2", 0, ""},
        // Ranges and intersections.
        {"=A1:B2", "RANGE:A1:B2", 0, ""},
        {"=b2:a1", "RANGE:A1:B2", 0, ""},
        {"=(A1+1):B2", "", 11, "=(A1+1):B2"},
        {"=A1:B3 B2:C3", "RANGE:B2:B3", 0, ""},
        {"=A1:B3 B2:C3 B3", "RANGE:B3:B3", 0, ""},
        {"=A1:B3 C1", "RANGE:", 0, ""},
        {"=A1:B3 5", "", 5, "5"},
        {"=A1:B3 XYZ", "", 11, "=A1:B3 XYZ"},
        {"=A1:B2+1", "", 11, "=A1:(B2+1)"},
        {"=(A1:B2)+1", "", 5, "=(A1:B2+1)"},
        // Calls: an unknown name, a built-in function; TRUE without
        // parentheses is a call, PI is not.
        {"=XYZ(1)", "", 100, "=XYZ(1)"},
        {"=xyz(1)", "", 100, "=xyz(1)"},
        {"=SUM(1,2)", "R8:3", 0, ""},
        {"=TRUE", "BOOL:TRUE", 0, ""},
        {"=PI", "", 11, "=PI"},
        {"=IF(1)", "", 102, "=IF(1)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFormula);
        const Result result = Evaluate(c.pszFormula);
        EXPECT_EQ(c.nError, result.nError);
        EXPECT_EQ(c.pszValue, result.strValue);
        EXPECT_EQ(c.pszBlamed, result.strBlamed);
    }
    // Reading never makes a cell.
    EXPECT_FALSE(HasCell(0, 1));
    EXPECT_FALSE(HasCell(0, 2));
}

TEST_F(FormulaEvaluateTest, NamedRanges)
{
    CExtGridRangeSet setTax(CRect(1, 0, 1, 0));
    CExtGridRangeSet setBlock(CRect(0, 0, 1, 1));
    ASSERT_TRUE(m_manager.SetNamedRange("Tax", &setTax));
    ASSERT_TRUE(m_manager.SetNamedRange("Block", &setBlock));
    struct Case
    {
        const char* pszFormula;
        const char* pszValue;
        int nError;
    };
    const Case cases[] = {
        {"=Tax*3", "R8:6", 0},
        {"=Block", "RANGE:A1:B2", 0},
        {"=Block B1:C3", "RANGE:B1:B2", 0},
        {"=Block Tax", "RANGE:B1:B1", 0},
        {"=tax", "", 11}, // names are exact: "tax" is no name and no cell
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFormula);
        const Result result = Evaluate(c.pszFormula);
        EXPECT_EQ(c.nError, result.nError);
        EXPECT_EQ(c.pszValue, result.strValue);
    }

    // A one-cell name beyond the data area fails as its reference would.
    CExtGridRangeSet setFar(CRect(9, 0, 9, 0));
    ASSERT_TRUE(m_manager.SetNamedRange("Far", &setFar));
    const Result resultFar = Evaluate("=Far+1");
    EXPECT_EQ(10, resultFar.nError);
    EXPECT_EQ("Far", resultFar.strBlamed);
}

TEST(FormulaDataManager, NamedRangeStore)
{
    TestFormulaDataManager manager(3, 3, 0, 0);
    CExtGridRangeSet setA(CRect(0, 0, 1, 1));
    EXPECT_FALSE(manager.SetNamedRange("", &setA)) << "the empty name";
    EXPECT_FALSE(manager.SetNamedRange(nullptr, &setA));
    EXPECT_FALSE(manager.SetNamedRange("New", nullptr)) << "a new name without a set stores nothing";
    EXPECT_EQ(0, manager.GetNamedRangeCount());
    EXPECT_EQ(nullptr, manager.GetFirstNamedRangePosition());

    // Copied: the stored set is the manager's own.
    ASSERT_TRUE(manager.SetNamedRange("Name", &setA, true));
    CExtGridRangeSet* pStored = manager.LookupNamedRange("Name");
    ASSERT_NE(nullptr, pStored);
    EXPECT_NE(&setA, pStored);
    EXPECT_EQ(CRect(0, 0, 1, 1), pStored->GetAt(0));
    EXPECT_EQ(nullptr, manager.LookupNamedRange("NAME")) << "names differ in case";

    // Another name in other case is another range, owned as given.
    CExtGridRangeSet* pOwned = new CExtGridRangeSet(CRect(2, 2, 2, 2));
    ASSERT_TRUE(manager.SetNamedRange("NAME", pOwned, false));
    EXPECT_EQ(pOwned, manager.LookupNamedRange("NAME"));
    EXPECT_EQ(2, manager.GetNamedRangeCount());

    // An existing name: copied into, emptied by a null set, replaced.
    CExtGridRangeSet setB(CRect(1, 2, 1, 2));
    ASSERT_TRUE(manager.SetNamedRange("Name", &setB, true));
    EXPECT_EQ(pStored, manager.LookupNamedRange("Name")) << "the existing set takes the contents";
    EXPECT_EQ(CRect(1, 2, 1, 2), pStored->GetAt(0));
    ASSERT_TRUE(manager.SetNamedRange("Name", nullptr));
    EXPECT_EQ(0, pStored->GetSize());
    CExtGridRangeSet* pReplacement = new CExtGridRangeSet(CRect(0, 1, 0, 1));
    ASSERT_TRUE(manager.SetNamedRange("Name", pReplacement, false));
    EXPECT_EQ(pReplacement, manager.LookupNamedRange("Name"));
    ASSERT_TRUE(manager.SetNamedRange("Name", pReplacement, false)) << "the same set again";
    EXPECT_EQ(pReplacement, manager.LookupNamedRange("Name"));

    // Walking the names visits each once.
    int nVisited = 0;
    CString strNames;
    POSITION pos = manager.GetFirstNamedRangePosition();
    while (pos != nullptr)
    {
        CString strName;
        EXPECT_NE(nullptr, manager.GetNextNamedRange(pos, strName));
        strNames += strName + ";";
        ++nVisited;
    }
    EXPECT_EQ(2, nVisited);
    CString strName("left over");
    EXPECT_EQ(nullptr, manager.GetNextNamedRange(pos, strName));
    EXPECT_TRUE(strName.IsEmpty());

    EXPECT_FALSE(manager.RemoveNamedRange("Missing"));
    EXPECT_TRUE(manager.RemoveNamedRange("NAME"));
    EXPECT_EQ(nullptr, manager.LookupNamedRange("NAME"));
    ASSERT_TRUE(manager.SetNamedRange("Other", &setA));
    EXPECT_EQ(2, manager.RemoveAllNamedRanges());
    EXPECT_EQ(0, manager.GetNamedRangeCount());
    EXPECT_EQ(0, manager.RemoveAllNamedRanges());
}

} // namespace
