// The math and trigonometry functions: kernels, rounding, the operand
// conversion and the failures that blame the call; RAND and RANDBETWEEN by
// their properties over a fixed seed.
#include "tests/toolkit/formula/function_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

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
        // Decimal halves round as the decimal number written.
        {"=ROUND(0.285, 2)", "R8:0.29", 0, ""},
        {"=ROUND(1.005, 2)", "R8:1.01", 0, ""},
        {"=ROUND(2.675, 2)", "R8:2.68", 0, ""},
        {"=ROUND(-1.005, 2)", "R8:-1.01", 0, ""},
        // Digit counts past every digit, or before the first.
        {"=ROUND(1.5, 309)", "R8:1.5", 0, ""},
        {"=ROUND(1.5, 400)", "R8:1.5", 0, ""},
        {"=TRUNC(1.5, 309)", "R8:1.5", 0, ""},
        {"=ROUNDUP(1.5, 309)", "R8:1.5", 0, ""},
        {"=ROUNDDOWN(1.5, 309)", "R8:1.5", 0, ""},
        {"=ROUND(1E+300, -309)", "R8:0", 0, ""},
        {"=TRUNC(1.5, -309)", "R8:0", 0, ""},
        {"=ROUNDDOWN(-1.5, -400)", "R8:0", 0, ""},
        {"=ROUNDUP(0, -400)", "R8:0", 0, ""},
        {"=ROUNDUP(1.5, -300)", "R8:1e+300", 0, ""},
        {"=ROUNDUP(1.5, -309)", "", 8, "=ROUNDUP(1.5e0,(-(309)))"}, // 1E+309 is no number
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

// ROUND, ROUNDUP, ROUNDDOWN and TRUNC over generated decimal numbers of at
// most 15 significant digits (each the shortest text of its double), their
// answers worked out on the decimal digits: x = (m * 10^j + tail) * 10^-e,
// rounded to e - j decimals, keeps m or goes to m + 1 by the tail alone.
TEST_F(FormulaMathTest, RoundingGoesByTheDecimalDigits)
{
    std::mt19937 rng(216);
    const auto below = [&rng](unsigned long long n) {
        return std::uniform_int_distribution<unsigned long long>(0, n - 1)(rng);
    };
    const auto number = [](unsigned long long n, long long nExponent) {
        char sz[64] = {};
        char* pEnd = std::to_chars(sz, sz + 30, n).ptr;
        *pEnd++ = 'e';
        pEnd = std::to_chars(pEnd, sz + sizeof sz, nExponent).ptr;
        double d = 0.0;
        std::from_chars(sz, pEnd, d, std::chars_format::scientific);
        return d;
    };
    for (int nCase = 0; nCase < 3000; ++nCase)
    {
        const int j = 1 + static_cast<int>(below(6));
        unsigned long long nPower = 1;
        for (int i = 0; i < j; ++i)
            nPower *= 10;
        const int nWhole = static_cast<int>(below(static_cast<unsigned long long>(15 - j + 1)));
        unsigned long long nTop = 1;
        for (int i = 0; i < nWhole; ++i)
            nTop *= 10;
        const unsigned long long m = below(nTop);
        // A half in a third of the cases, else any tail.
        const unsigned long long nTail = below(3) == 0 ? nPower / 2 : 1 + below(nPower - 1);
        const long long e = static_cast<long long>(below(16)) - 3;
        const long long nDigits = e - j;
        const bool bNegative = below(2) == 1;
        const double x = (bNegative ? -1.0 : 1.0) * number(m * nPower + nTail, -e);
        const double sign = bNegative ? -1.0 : 1.0;
        const double dRound = sign * number(m + (nTail >= nPower / 2 ? 1 : 0), -nDigits);
        const double dDown = sign * number(m, -nDigits);
        const double dUp = sign * number(m + 1, -nDigits);
        Cell(5, 0)->AssignDouble(x);
        char szDigits[32] = {};
        *std::to_chars(szDigits, szDigits + 30, nDigits).ptr = ')';
        const std::string sDigits = szDigits;
        char szX[40] = {};
        std::snprintf(szX, sizeof szX, "%.17g", x);
        SCOPED_TRACE(std::string("case ") + std::to_string(nCase) + " of seed 216: x = " + szX + ", digits " +
                     std::to_string(nDigits));
        ASSERT_EQ(dRound, Number(("=ROUND(F1," + sDigits).c_str()));
        ASSERT_EQ(dDown, Number(("=ROUNDDOWN(F1," + sDigits).c_str()));
        ASSERT_EQ(dDown, Number(("=TRUNC(F1," + sDigits).c_str()));
        ASSERT_EQ(dUp, Number(("=ROUNDUP(F1," + sDigits).c_str()));
    }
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
