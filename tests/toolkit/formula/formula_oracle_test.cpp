// The built-in functions against the reference tables: each row is a
// formula and its cells with what the office programs computed and what
// the engine gives (their answer, their error with the engine's code, or
// the engine's own answer where it deviates on purpose).
#include <gtest/gtest.h>

#include "tests/toolkit/formula/formula_oracle_res.h"
#include "tests/toolkit/formula/function_table.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Copies an RCDATA resource of the running module into a string. An id without a resource gives an
// empty string, which the test's first assertion turns into a failure.
std::string OracleTable(int nId)
{
    HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCE(nId), RT_RCDATA);
    if (hResource == nullptr)
        return std::string();
    const char* p = static_cast<const char*>(::LockResource(::LoadResource(nullptr, hResource)));
    // Resource data is not zero-terminated, so the length has to come from the resource.
    return std::string(p, ::SizeofResource(nullptr, hResource));
}

// Splits at tabs and keeps empty fields, so a column's index stays fixed: a, tab, tab, b gives
// "a", "" and "b".
std::vector<std::string> OracleFields(const std::string& strLine)
{
    std::vector<std::string> fields;
    std::string::size_type nFrom = 0;
    for (;;)
    {
        const std::string::size_type nTab = strLine.find('\t', nFrom);
        fields.push_back(strLine.substr(nFrom, nTab == std::string::npos ? std::string::npos : nTab - nFrom));
        if (nTab == std::string::npos)
            return fields;
        nFrom = nTab + 1;
    }
}

// The engine's value against a reference answer: logical values by name,
// numbers (integers, doubles, dates) within 1e-13 relative, texts exactly.
bool OracleSame(const std::string& strEngine, const std::string& strReference)
{
    // The engine's value reads TYPE:value. The first colon divides it, so a text with colons of
    // its own stays whole; without a colon the whole string is the type and the value is empty.
    const std::string::size_type nColon = strEngine.find(':');
    const std::string strType = strEngine.substr(0, nColon);
    const std::string strValue = nColon == std::string::npos ? std::string() : strEngine.substr(nColon + 1);
    if (strType == "BOOL")
        return strValue == strReference;
    if (strType == "BSTR")
        return strValue == strReference;
    if (strType == "I4" || strType == "R8" || strType == "DATE")
    {
        char* pEnd = nullptr;
        const double dReference = std::strtod(strReference.c_str(), &pEnd);
        // The reference must be a number to its last character. The emptiness check is separate
        // because strtod leaves an empty string at its terminator, which would pass as zero.
        if (strReference.empty() || *pEnd != '\0')
            return false;
        const double dEngine = std::strtod(strValue.c_str(), nullptr);
        // Up to magnitude 1 the tolerance is an absolute 1e-13, so a reference of 0 can still
        // match; for 2000 it is 2e-10.
        return std::fabs(dEngine - dReference) <= 1e-13 * (std::fabs(dReference) > 1.0 ? std::fabs(dReference) : 1.0);
    }
    return false;
}

class FormulaOracleTest : public ::testing::TestWithParam<int>
{};

// A sheet with only the row's cells.
class FormulaOracleSheet : public FormulaFunctionTableTest
{
public:
    // Takes items separated by ";", such as A1=5;B2=TRUE. An item is one column letter, one row
    // digit, one character that is skipped, and the value from offset 3, so columns are single
    // letters, rows run from 1 to 9, and a value cannot hold a semicolon.
    explicit FormulaOracleSheet(const std::string& strCells) : FormulaFunctionTableTest(false)
    {
        std::string::size_type nFrom = 0;
        while (nFrom < strCells.size())
        {
            std::string::size_type nEnd = strCells.find(';', nFrom);
            if (nEnd == std::string::npos)
                nEnd = strCells.size();
            const std::string strItem = strCells.substr(nFrom, nEnd - nFrom);
            nFrom = nEnd + 1;
            const LONG nColumn = strItem[0] - 'A';
            const LONG nRow = strItem[1] - '1';
            const std::string strValue = strItem.substr(3);
            CExtGridCellVariant* pCell = Cell(nColumn, nRow);
            char* pEnd = nullptr;
            const double d = std::strtod(strValue.c_str(), &pEnd);
            if (strValue == "TRUE" || strValue == "FALSE")
                pCell->AssignBool(strValue == "TRUE");
            else if (!strValue.empty() && *pEnd == '\0')
                pCell->AssignDouble(d);
            else
                pCell->AssignString(strValue.c_str());
        }
    }
    // Defined because the base declares it pure virtual; without it the sheet could not be created
    // as a local object inside another test.
    void TestBody() override {}
    using FormulaFunctionTableTest::Evaluate;
};

TEST_P(FormulaOracleTest, EngineAgrees)
{
    const std::string strTable = OracleTable(GetParam());
    ASSERT_FALSE(strTable.empty());
    std::istringstream lines(strTable);
    std::string strLine;
    int nRows = 0;
    while (std::getline(lines, strLine))
    {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        const std::vector<std::string> fields = OracleFields(strLine);
        // The fields are formula, cells, the Gnumeric answer, the LibreOffice answer and the
        // expectation for the engine. A short row ends the test here, before the fields are
        // indexed.
        ASSERT_GE(fields.size(), 5u) << strLine;
        const std::string& strFormula = fields[0];
        const std::string& strGnumeric = fields[2];
        const std::string& strLibre = fields[3];
        const std::string& strEngine = fields[4];
        SCOPED_TRACE(strFormula + " [" + fields[1] + "] " + strEngine);
        ++nRows;
        FormulaOracleSheet sheet(fields[1]);
        std::string strValue, strBlamed;
        const int nError = sheet.Evaluate(strFormula.c_str(), strValue, strBlamed);
        if (strEngine == "oracle")
        {
            EXPECT_EQ(0, nError);
            EXPECT_TRUE(OracleSame(strValue, strGnumeric)) << strValue << " / gnumeric " << strGnumeric;
            if (!strLibre.empty())
            {
                EXPECT_TRUE(OracleSame(strValue, strLibre)) << strValue << " / LibreOffice " << strLibre;
            }
        }
        else if (strEngine.compare(0, 13, "oracle error ") == 0)
        {
            // An empty reference is replaced by a blank, so it counts as not being an error.
            EXPECT_EQ('#', strGnumeric.empty() ? ' ' : strGnumeric[0]) << "the reference is an error";
            EXPECT_EQ(std::atoi(strEngine.c_str() + 13), nError);
        }
        else if (strEngine.compare(0, 6, "error ") == 0)
        {
            // The engine's code alone is compared; the reference columns play no part in this
            // form.
            EXPECT_EQ(std::atoi(strEngine.c_str() + 6), nError);
        }
        else
        {
            // What remains must be "value " and the engine's own answer: "value 0.5" compares with
            // 0.5. An unknown keyword ends the test instead of passing unnoticed.
            ASSERT_EQ(0, strEngine.compare(0, 6, "value ")) << strEngine;
            EXPECT_EQ(0, nError);
            EXPECT_TRUE(OracleSame(strValue, strEngine.substr(6))) << strValue;
        }
    }
    // Guards against a table that holds little but remarks and blank lines, which would otherwise
    // pass without testing much.
    EXPECT_GT(nRows, 10);
}

INSTANTIATE_TEST_SUITE_P(Families, FormulaOracleTest,
                         ::testing::Values(IDR_FO_LOGICAL, IDR_FO_MATH, IDR_FO_STATISTICAL, IDR_FO_TEXT,
                                           IDR_FO_DATETIME));

} // namespace
