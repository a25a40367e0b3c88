// SUM, AVERAGE, MAX and MIN: direct arguments and ranges walked over the
// stored cells, with the failures of a cell and the node blamed.
#include "tests/toolkit/formula/function_table.h"

namespace {

using FormulaStatisticalTest = FormulaFunctionTableTest;

TEST_F(FormulaStatisticalTest, Table)
{
    const FormulaTableCase cases[] = {
        {"=SUM(1, 2, A1:A3)", "R8:9", 0, ""},
        {"=SUM(A1:A3, A2)", "R8:8", 0, ""},
        {"=SUM(A1:A3 A2:B2)", "R8:2", 0, ""}, // an intersection
        {"=SUM(F1:F6)", "R8:0", 0, ""},
        {"=SUM(\"4\", TRUE)", "R8:3", 0, ""},
        {"=SUM(E1:E1)", "R8:7", 0, ""}, // a text that is a number
        // kept: a text cell that is no number stops the sum, blaming the range
        {"=SUM(A1:B3)", "", 21, "A1:B3"},
        {"=AVERAGE(B1:B1)", "", 21, "B1:B1"},
        {"=SUM(1, \"x\")", "", 21, "\"x\""},
        {"=SUM(1/0, \"x\")", "", 3, "(1/0)"},
        // A cell whose formula fails stops the walk with 10.
        {"=SUM(C1:D1)", "", 10, "C1:D1"},
        {"=MAX(C1:C1)", "", 10, "C1:C1"},
        // mended: AVERAGE counts every number and every cell that is not blank
        {"=AVERAGE(0, 4)", "R8:2", 0, ""},
        {"=AVERAGE(0)", "R8:0", 0, ""},
        {"=AVERAGE(D1:D2)", "R8:2", 0, ""},
        {"=AVERAGE(A1:A1)", "R8:1", 0, ""},
        {"=AVERAGE(A1:A6, F1:F6)", "R8:2", 0, ""},
        {"=AVERAGE(F1:F6)", "", 3, "=AVERAGE(F1:F6)"},
        // MAX and MIN skip logical values and texts in ranges, not directly.
        {"=MAX(B1:B3)", "R8:5", 0, ""},
        {"=MAX(TRUE)", "R8:-1", 0, ""}, // kept
        {"=MIN(B1:B3, 7)", "R8:5", 0, ""},
        {"=MIN(F1:F6)", "R8:0", 0, ""},
        {"=MAX(F1:F6, -3)", "R8:-3", 0, ""},
        {"=MIN(A1:A3, D1:D2)", "R8:0", 0, ""},
        {"=MAX(-5, A1:A3)", "R8:3", 0, ""},
        {"=MIN(-5, A1:A3)", "R8:-5", 0, ""},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
}

TEST_F(FormulaStatisticalTest, NamedRangesAndHelpTexts)
{
    CExtGridRangeSet ranges(CRect(0, 0, 0, 2));
    ASSERT_TRUE(m_manager.SetNamedRange("three", &ranges));
    Check({"=SUM(three)", "R8:6", 0, ""});
    Check({"=AVERAGE(three, 10)", "R8:4", 0, ""});

    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    EXPECT_STREQ("Returns the average (arithmetic mean) of its arguments, which can be numbers or names, arrays, or "
                 "refereces that contain numbers.",
                 pSet->Lookup("AVERAGE")->GetDescription());
    EXPECT_STREQ("number%d", pSet->Lookup("MIN")->GetParameterName(3));
    for (const char* pszName : {"SUM", "AVERAGE", "MAX", "MIN"})
        EXPECT_TRUE(pSet->Lookup(pszName)->AcceptsEmptyValues()) << pszName;
}

} // namespace
