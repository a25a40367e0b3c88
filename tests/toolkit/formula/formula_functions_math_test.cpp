// The math and trigonometry functions: kernels, rounding, the operand
// conversion and the failures that blame the call; RAND and RANDBETWEEN by
// their properties over a fixed seed.
#include "tests/toolkit/formula/function_table.h"

#include <cmath>
#include <cstdlib>

namespace {

using FormulaMathTest = FormulaFunctionTableTest;

TEST_F(FormulaMathTest, Table)
{
    const FormulaTableCase cases[] = {
        {"=ABS(-2.5)", "R8:2.5", 0, ""},
        {"=ABS(A3)", "R8:3", 0, ""},
        {"=SIN(0)", "R8:0", 0, ""},
        {"=COS(0)", "R8:1", 0, ""},
        {"=TAN(0)", "R8:0", 0, ""},
        {"=ATAN(1)*4", "R8:3.14159265358979", 0, ""},
        {"=ACOS(-1)", "R8:3.14159265358979", 0, ""},
        {"=ASIN(1)", "R8:1.5707963267949", 0, ""},
        {"=SINH(0)", "R8:0", 0, ""},
        {"=COSH(0)", "R8:1", 0, ""},
        {"=TANH(0)", "R8:0", 0, ""},
        {"=SQRT(16)", "R8:4", 0, ""},
        {"=SQRTPI(1)", "R8:1.77245385090552", 0, ""},
        {"=SIGN(-0.0)", "R8:0", 0, ""},
        {"=SIGN(-3)", "R8:-1", 0, ""},
        {"=SIGN(2)", "R8:1", 0, ""},
        {"=DEGREES(PI())", "R8:180", 0, ""},
        {"=RADIANS(180)", "R8:3.14159265358979", 0, ""},
        {"=EXP(1)", "R8:2.71828182845905", 0, ""},
        {"=LN(EXP(2))", "R8:2", 0, ""},
        {"=LOG(1000)", "R8:3", 0, ""}, // kept: one argument, base 10
        {"=LOG10(0.01)", "R8:-2", 0, ""},
        {"=POWER(2, 10)", "R8:1024", 0, ""},
        {"=INT(-1.5)", "R8:-2", 0, ""},
        // FACT rounds half up; 0 to 170.
        {"=FACT(0)", "R8:1", 0, ""},
        {"=FACT(5)", "R8:120", 0, ""},
        {"=FACT(4.5)", "R8:120", 0, ""}, // kept
        {"=FACT(171)", "", 7, "=FACT(171)"},
        {"=FACT(-1)", "", 7, "=FACT((-(1)))"},
        // mended: EVEN goes away from zero to an even integer
        {"=EVEN(1)", "R8:2", 0, ""},
        {"=EVEN(2)", "R8:2", 0, ""},
        {"=EVEN(-2.5)", "R8:-4", 0, ""},
        {"=EVEN(0)", "R8:0", 0, ""},
        {"=ODD(0)", "R8:1", 0, ""},
        {"=ODD(2)", "R8:3", 0, ""},
        {"=ODD(-1.2)", "R8:-3", 0, ""},
        {"=ODD(1.5)", "R8:3", 0, ""},
        // mended: MOD takes the divisor's sign
        {"=MOD(7, 3)", "R8:1", 0, ""},
        {"=MOD(-3.5, 2)", "R8:0.5", 0, ""},
        {"=MOD(-7, 3)", "R8:2", 0, ""},
        {"=MOD(7, -3)", "R8:-2", 0, ""},
        {"=MOD(7, 0)", "", 3, "=MOD(7,0)"},
        // mended: ROUND halves away from zero, ROUNDDOWN toward zero,
        // ROUNDUP away from zero
        {"=ROUND(2.5, 0)", "R8:3", 0, ""},
        {"=ROUND(-2.5, 0)", "R8:-3", 0, ""},
        {"=ROUND(-2.4, 0)", "R8:-2", 0, ""},
        {"=ROUND(1.234, 2)", "R8:1.23", 0, ""},
        {"=ROUND(1.5, 0.9)", "R8:2", 0, ""},
        {"=ROUND(1250, -2)", "R8:1300", 0, ""},
        {"=ROUNDDOWN(-1.5, 0)", "R8:-1", 0, ""},
        {"=ROUNDDOWN(1.99, 1)", "R8:1.9", 0, ""},
        {"=ROUNDUP(-1.5, 0)", "R8:-2", 0, ""},
        {"=ROUNDUP(1.21, 1)", "R8:1.3", 0, ""},
        {"=TRUNC(-1.5, 0)", "R8:-1", 0, ""},
        {"=TRUNC(8.97, 1)", "R8:8.9", 0, ""},
        // CEILING and FLOOR refuse negatives; a significance of 0 gives 0.
        {"=CEILING(2.1, 1)", "R8:3", 0, ""},
        {"=CEILING(3, 1)", "R8:3", 0, ""},
        {"=CEILING(2.5, 0)", "R8:0", 0, ""},
        {"=CEILING(-2, 1)", "", 4, "=CEILING((-(2)),1)"},
        {"=FLOOR(2.9, 0)", "R8:0", 0, ""}, // kept
        {"=FLOOR(7, 2)", "R8:6", 0, ""},
        {"=FLOOR(7, -2)", "", 4, "=FLOOR(7,(-(2)))"},
        // An operand that is no number blames the call.
        {"=SIN(\"x\")", "", 21, "=SIN(\"x\")"},
        {"=SIN(B1)", "", 21, "=SIN(B1)"},
        {"=POWER(\"x\", 1/0)", "", 21, "=POWER(\"x\",(1/0))"},
        {"=POWER(1/0, \"x\")", "", 3, "(1/0)"},
        {"=ABS(\"-4\")", "R8:4", 0, ""},
        {"=ABS(TRUE)", "R8:1", 0, ""},
        {"=ABS(F1)", "R8:0", 0, ""},
        // mended: a result that is not finite blames the call
        {"=SQRT(-1)", "", 8, "=SQRT((-(1)))"},
        {"=LN(0)", "", 8, "=LN(0)"},
        {"=ASIN(2)", "", 8, "=ASIN(2)"},
        {"=POWER(10, 400)", "", 8, "=POWER(10,400)"},
        {"=RANDBETWEEN(5, 5)", "R8:5", 0, ""},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
    EXPECT_EQ(3.141592653589793, Number("=PI()"));
    EXPECT_EQ(std::sqrt(3.141592653589793), Number("=SQRTPI(1)"));
    EXPECT_TRUE(std::isfinite(Number("=FACT(170)")));
    std::string strValue, strBlamed;
    EXPECT_EQ(FORMULA_ERROR_UNKNOWN_IDENTIFIER, Evaluate("=PI", strValue, strBlamed));
}

TEST_F(FormulaMathTest, RandomNumbers)
{
    std::srand(12345);
    double dSum = 0.0;
    double dMin = 1.0, dMax = 0.0;
    const int nDraws = 10000;
    for (int i = 0; i < nDraws; ++i)
    {
        const double d = Number(i % 2 ? "=RAND()" : "=RAND");
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        dSum += d;
        dMin = d < dMin ? d : dMin;
        dMax = d > dMax ? d : dMax;
    }
    const double dMean = dSum / nDraws;
    EXPECT_GT(dMean, 0.49);
    EXPECT_LT(dMean, 0.51);
    EXPECT_LT(dMin, 0.01);
    EXPECT_GT(dMax, 0.99);

    // Both bounds come up; nothing outside them.
    bool bLow = false, bHigh = false;
    for (int i = 0; i < 200; ++i)
    {
        const double d = Number(i % 2 ? "=RANDBETWEEN(1, 3)" : "=RANDBETWEEN(3, 1)");
        ASSERT_TRUE(d == 1.0 || d == 2.0 || d == 3.0) << d;
        bLow = bLow || d == 1.0;
        bHigh = bHigh || d == 3.0;
    }
    EXPECT_TRUE(bLow);
    EXPECT_TRUE(bHigh);
}

TEST_F(FormulaMathTest, HelpTexts)
{
    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    EXPECT_STREQ("Truncates a numer to an iteger by removing the decimal, or fractional, part of the number.",
                 pSet->Lookup("TRUNC")->GetDescription());
    EXPECT_STREQ("Returns value of Pi, 3.1415926535897932384626433832795, accurate to 31 digits.",
                 pSet->Lookup("PI")->GetDescription());
    EXPECT_STREQ("significance", pSet->Lookup("FLOOR")->GetParameterName(2));
    EXPECT_STREQ("angle", pSet->Lookup("DEGREES")->GetParameterName(1));
    CString strText;
    pSet->Lookup("LOG")->GetHelpText(-2, strText);
    EXPECT_STREQ("base", strText);
    pSet->Lookup("LOG")->GetHelpText(2, strText);
    EXPECT_STREQ("Base number parameter.", strText);
    pSet->Lookup("RAND")->GetHelpText(1, strText);
    EXPECT_STREQ("", strText);
    EXPECT_TRUE(pSet->Lookup("RAND")->CanUseAsIdentifier());
    EXPECT_FALSE(pSet->Lookup("PI")->CanUseAsIdentifier());
}

} // namespace
