// The math and trigonometry functions: three bases evaluate the operands
// as doubles, each function's Compute is its kernel. A result that is not
// a finite number is "Cannot compute function result." (8).
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_function.h"
#include "toolkit/formula/formula_functions_common.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Computes the math functions in three stages: a base's Evaluate turns the child items into
// doubles, Compute works on plain numbers, and FormulaMathStore either stores the outcome or
// reports an error. Because that last stage refuses infinities and NaN, most kernels do not check
// their domain and simply let the C library answer. TRUNC and the ROUND functions share
// FormulaRoundDecimal, which works on decimal digits rather than on scaled binary numbers. The two
// random functions share the C runtime's generator, so each draw moves the sequence on for the
// other.
constexpr double kFormulaPi = 3.141592653589793;
// EXP raises this constant with std::pow, so its precision carries into every EXP result.
constexpr double kFormulaE = 2.718281828459045;
// The largest value FormulaRandom30 can return. Its users add 1 to get the number of different
// draws, 1073741824.
constexpr double kFormulaRandomDivisor = 1073741823.0; // 2^30 - 1
// 170! is about 7.26e306 and still fits a double; 171! would overflow.
constexpr LONG kFormulaFactorialLimit = 170;

const LPCSTR g_pszMathNumberNames[] = {"number"};
const LPCSTR g_pszMathNumberTexts[] = {"Number parameter."};

// For functions whose only parameter is a plain number; DEGREES and RADIANS call theirs an angle
// and pass their own tables.
void FormulaMathHelp1(int nIndex, CString& strText, LPCSTR pszDescription)
{
    FormulaFunctionHelpText(nIndex, strText, pszDescription, g_pszMathNumberNames, g_pszMathNumberTexts, 1, false);
}

void FormulaMathHelp2(int nIndex, CString& strText, LPCSTR pszDescription, LPCSTR pszSecond)
{
    // Not static, unlike the tables elsewhere: a static array would keep the second name of the
    // first call for all later functions.
    const LPCSTR names[] = {"number", pszSecond};
    const LPCSTR texts[] = {"Number parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText, pszDescription, names, texts, 2, false);
}

// 30 random bits from two draws of the C runtime's generator.
ULONG FormulaRandom30()
{
    // RAND_MAX is at least 32767 but may be larger, so the mask keeps 15 bits on any runtime.
    // Separate statements fix which draw becomes the high half.
    const ULONG nHigh = static_cast<ULONG>(std::rand()) & 0x7FFFu;
    const ULONG nLow = static_cast<ULONG>(std::rand()) & 0x7FFFu;
    // The halves do not overlap: two draws of 0x7FFF give 2^30 - 1, the top of the range.
    return (nHigh << 15) | nLow;
}

// The operand converted to a double in place; false when it does not
// convert.
bool FormulaMathOperand(CExtFormulaValue& value, double& d)
{
    // On failure d is left as it was, so callers must test the return value before using it.
    if (!value.m_cell.ChangeValueType(VT_R8))
        return false;
    d = FormulaDoubleOf(value);
    return true;
}

// The common last step of the three bases. On an error it blames the call node and does not write
// result; with one operand, result then still holds the converted operand.
int FormulaMathStore(int nError, double dResult, CExtFormulaValue& result, CExtFormulaItem* pCallNode,
                     CExtFormulaItem** ppErrorNode)
{
    // A kernel's own error takes precedence, and dResult is looked at only when the kernel
    // reported success. SQRT(-1) gives NaN and LN(0) gives minus infinity, and both become
    // FORMULA_ERROR_FUNCTION_RESULT here.
    if (nError == FORMULA_ERROR_NONE && !std::isfinite(dResult))
        nError = FORMULA_ERROR_FUNCTION_RESULT;
    if (nError != FORMULA_ERROR_NONE)
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return nError;
    }
    FormulaSetDouble(result, dResult);
    return FORMULA_ERROR_NONE;
}

// How a number is rounded to a count of decimals.
enum class FormulaRoundWay
{
    // All three ways act on the magnitude, and the sign is put back at the end, so -2.5 goes to -3
    // just as 2.5 goes to 3.
    kHalfAwayFromZero, // ROUND
    kTowardZero,       // ROUNDDOWN, TRUNC
    kAwayFromZero,     // ROUNDUP
};

// x rounded to dDigits decimals (the count's fraction dropped; a negative
// count rounds to tens, hundreds ...) as the decimal number the user reads:
// the shortest decimal text that reads back as x is rounded in decimal and
// read again, so 0.285 goes to 0.29 and 1.005 to 1.01, where x times a power
// of ten rounded in binary gave 0.28 and 1. A count past every digit gives x,
// one before the first digit 0 (ROUNDUP: one unit of that place). False when
// the result is no finite number.
bool FormulaRoundDecimal(double x, double dDigits, FormulaRoundWay way, double& dResult)
{
    // The early returns with true below rely on this: they mean that x needs no rounding.
    dResult = x;
    // An infinite or NaN x fails. A finite x with a NaN count comes back unchanged.
    if (!std::isfinite(x) || std::isnan(dDigits))
        return std::isfinite(x);
    // Zero has to leave here: its single digit would otherwise count as a dropped one, and
    // ROUNDUP(0, -1) would give 10.
    if (x == 0.0)
        return true;
    // No double has digits past 10^-1100 or before 10^400.
    const long long nDigits = static_cast<long long>(std::trunc(std::fmax(-400.0, std::fmin(1100.0, dDigits))));
    // Filled with zeros, and to_chars gets one byte less than the size. It writes no terminator
    // itself, and strtoll below needs one.
    char szShortest[64] = {};
    // Without a precision argument to_chars gives the shortest text that reads back as the same
    // double. The sign is left out and handled at the end.
    const std::to_chars_result shortest =
        std::to_chars(szShortest, szShortest + sizeof szShortest - 1, std::fabs(x), std::chars_format::scientific);
    if (shortest.ec != std::errc())
        return false;
    // "d[.ddd]e[+-]XX": the significant digits and the power of the first.
    std::string sDigits;
    // For 0.285 the text is "2.85e-01", which leaves the digits "285" and the exponent -1.
    const char* p = szShortest;
    for (; p < shortest.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            sDigits += *p;
    long long nExponent = 0;
    if (p < shortest.ptr && *p == 'e')
        nExponent = std::strtoll(p + 1, nullptr, 10);
    // After this the last digit is not zero, so any digit past the kept ones means a real
    // remainder; rounding away from zero depends on that.
    while (sDigits.size() > 1 && sDigits.back() == '0')
        sDigits.pop_back();
    // The digits kept: those down to 10^-nDigits.
    const long long nKept = nExponent + 1 + nDigits;
    // 0.285 to 2 decimals keeps -1 + 1 + 2 = 2 of 3 digits and goes on. To 4 decimals nothing
    // would be dropped, and x is returned bit for bit.
    if (nKept >= static_cast<long long>(sDigits.size()))
        return true;
    // The shortest text of a double has at most 17 digits and at least one is dropped here, so the
    // kept ones fit easily.
    unsigned long long nValue = 0;
    // Does not run when nKept is zero or negative, which leaves 0. For 0.285 to 2 decimals it
    // gives 28.
    for (long long i = 0; i < nKept; ++i)
        nValue = nValue * 10u + static_cast<unsigned>(sDigits[static_cast<size_t>(i)] - '0');
    // Only the first dropped digit matters for halves: in "285" it is 5, so 28 goes up. A negative
    // nKept means x lies more than one place below the rounding unit, as in ROUND(4, -2). It never
    // rounds up there, and the test also keeps the index valid.
    bool bUp = false;
    if (way == FormulaRoundWay::kAwayFromZero)
        bUp = true; // digits follow the kept ones (the text has no trailing zero)
    else if (way == FormulaRoundWay::kHalfAwayFromZero)
        bUp = nKept >= 0 && sDigits[static_cast<size_t>(nKept)] >= '5';
    // Integer arithmetic takes care of carries: 9.99 to 1 decimal keeps 99, becomes 100 and is
    // read back as 100e-1, which is 10.
    if (bUp)
        ++nValue;
    // No digit was kept and none added, as for 0.5 truncated to 0 decimals. A negative x also ends
    // as plain 0.0.
    if (nValue == 0)
    {
        dResult = 0.0;
        return true;
    }
    char szRounded[64] = {};
    // The limit of 30 is more than any 64-bit integer needs and leaves the rest of the buffer for
    // the exponent, so the error code is not checked.
    char* pEnd = std::to_chars(szRounded, szRounded + 30, nValue).ptr;
    *pEnd++ = 'e';
    // The integer counts units of 10^-nDigits: 29 with nDigits 2 is written as "29e-2".
    pEnd = std::to_chars(pEnd, szRounded + sizeof szRounded, -nDigits).ptr;
    double dRounded = 0.0;
    // Decimal turns into binary only in this step, which picks the double nearest to the rounded
    // decimal and does not depend on the locale.
    const std::from_chars_result read = std::from_chars(szRounded, pEnd, dRounded, std::chars_format::scientific);
    // ROUNDUP(1, -400) arrives as "1e400", which no double can hold, and so fails.
    if (read.ec != std::errc() || !std::isfinite(dRounded))
        return false;
    dResult = x < 0.0 ? -dRounded : dRounded;
    return true;
}

} // namespace

// ---- the bases --------------------------------------------------------------------------

int CExtFormulaFunctionSet::FF_MathTrig__impl0::Evaluate(CExtFormulaCellMap&, CExtFormulaValue& result,
                                                         CExtFormulaDataManager*, CExtFormulaItem* pCallNode,
                                                         CExtFormulaItem** ppErrorNode)
{
    // Gives dResult a defined value for a kernel that returns an error without setting it.
    double dResult = 0.0;
    const int nError = Compute(dResult);
    return FormulaMathStore(nError, dResult, result, pCallNode, ppErrorNode);
}

// The operand is evaluated and converted inside result, which the answer later overwrites. A
// child's own error is passed on unchanged; a value that does not convert is blamed on the call.
int CExtFormulaFunctionSet::FF_MathTrig__impl1::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                         CExtFormulaDataManager* pDataManager,
                                                         CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    int nError = pCallNode->GetChild(0)->Evaluate(context, result, pDataManager, ppErrorNode);
    if (nError != FORMULA_ERROR_NONE)
        return nError;
    double x = 0.0;
    if (!FormulaMathOperand(result, x))
    {
        FormulaBlame(ppErrorNode, pCallNode);
        return FORMULA_ERROR_FLOAT_CONVERSION;
    }
    double dResult = 0.0;
    nError = Compute(dResult, x);
    return FormulaMathStore(nError, dResult, result, pCallNode, ppErrorNode);
}

// Operands are evaluated from left to right, and the first failure ends the call, so the second is
// then not evaluated. Both go through local values, and result stays untouched until
// FormulaMathStore.
int CExtFormulaFunctionSet::FF_MathTrig__impl2::Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& result,
                                                         CExtFormulaDataManager* pDataManager,
                                                         CExtFormulaItem* pCallNode, CExtFormulaItem** ppErrorNode)
{
    double operands[2] = {0.0, 0.0};
    for (INT_PTR nIndex = 0; nIndex < 2; ++nIndex)
    {
        // Created anew in each pass, so the second operand does not start from the first one's
        // converted value.
        CExtFormulaValue value;
        const int nError = pCallNode->GetChild(nIndex)->Evaluate(context, value, pDataManager, ppErrorNode);
        if (nError != FORMULA_ERROR_NONE)
            return nError;
        if (!FormulaMathOperand(value, operands[nIndex]))
        {
            FormulaBlame(ppErrorNode, pCallNode);
            return FORMULA_ERROR_FLOAT_CONVERSION;
        }
    }
    double dResult = 0.0;
    const int nError = Compute(dResult, operands[0], operands[1]);
    return FormulaMathStore(nError, dResult, result, pCallNode, ppErrorNode);
}

// ---- no operand -------------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_MathTrig_PI::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns value of Pi, 3.1415926535897932384626433832795, accurate to 31 digits.", nullptr,
                            nullptr, 0, false);
}

int CExtFormulaFunctionSet::FF_MathTrig_PI::Compute(double& dResult)
{
    dResult = kFormulaPi;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_RAND::GetHelpText(int nIndex, CString& strText) const
{
    FormulaFunctionHelpText(nIndex, strText,
                            "Returns a random number greater than or equal to 0 and less than 1, evenly distributed "
                            "(changes or recalculation).",
                            nullptr, nullptr, 0, false);
}

// Uniform on [0, 1): 30 random bits over 2^30.
int CExtFormulaFunctionSet::FF_MathTrig_RAND::Compute(double& dResult)
{
    // The largest draw gives 1073741823 / 1073741824, just below 1. Dividing by 2^30 - 1 would let
    // 1 itself appear.
    dResult = static_cast<double>(FormulaRandom30()) / (kFormulaRandomDivisor + 1.0);
    return FORMULA_ERROR_NONE;
}

// ---- one operand ------------------------------------------------------------------------

#define EXT_FORMULA_MATH1_BODY(name, description, expression)                                        \
    void CExtFormulaFunctionSet::FF_MathTrig_##name::GetHelpText(int nIndex, CString& strText) const \
    {                                                                                                \
        FormulaMathHelp1(nIndex, strText, description);                                              \
    }                                                                                                \
    int CExtFormulaFunctionSet::FF_MathTrig_##name::Compute(double& dResult, double x)               \
    {                                                                                                \
        dResult = (expression);                                                                      \
        return FORMULA_ERROR_NONE;                                                                   \
    }

// Each use defines the help and the kernel of one function, with x as the operand inside the
// expression. The kernels always report success, so ASIN(2), which is NaN, and EXP(1000), which is
// infinite, are turned into errors by FormulaMathStore. Angles are in radians. INT uses floor, so
// -2.5 goes to -3, where TRUNC with 0 digits gives -2.
EXT_FORMULA_MATH1_BODY(ABS, "Returns the absolute value of a number, a number without its sign.", std::fabs(x))
EXT_FORMULA_MATH1_BODY(SIN, "Returns the sine of an angle.", std::sin(x))
EXT_FORMULA_MATH1_BODY(COS, "Returns the cosine of an angle.", std::cos(x))
EXT_FORMULA_MATH1_BODY(TAN, "Returns the tangent of an angle.", std::tan(x))
EXT_FORMULA_MATH1_BODY(ASIN, "Returns the arcsine of a number in radians, in the range -Pi/2 to Pi/2.", std::asin(x))
EXT_FORMULA_MATH1_BODY(ACOS,
                       "Returns the arccosine of a number in radians, in the range 0 to Pi. The arccosine is the "
                       "number whose cosine is Number.",
                       std::acos(x))
EXT_FORMULA_MATH1_BODY(ATAN, "Returns the arctangent of a number in radians, in the range -Pi/2 to Pi/2.", std::atan(x))
EXT_FORMULA_MATH1_BODY(SINH, "Returns the hyperbolic sine of an angle.", std::sinh(x))
EXT_FORMULA_MATH1_BODY(COSH, "Returns the hyperbolic cosine of an angle.", std::cosh(x))
EXT_FORMULA_MATH1_BODY(TANH, "Returns the hyperbolic tangent of an angle.", std::tanh(x))
EXT_FORMULA_MATH1_BODY(SQRT, "Returns the square root of a number.", std::sqrt(x))
EXT_FORMULA_MATH1_BODY(SQRTPI, "Returns the square root of a (number * Pi).", std::sqrt(x* kFormulaPi))
EXT_FORMULA_MATH1_BODY(SIGN,
                       "Returns the sign of a number: 1 if the number is positive, zero if the number is zero, or -1 "
                       "if the number is negative.",
                       x < 0.0 ? -1.0 : (x > 0.0 ? 1.0 : 0.0))
EXT_FORMULA_MATH1_BODY(EXP, "Returns e raised to the power of a given number.", std::pow(kFormulaE, x))
EXT_FORMULA_MATH1_BODY(LN, "Returns natural logarithm of a number.", std::log(x))
EXT_FORMULA_MATH1_BODY(LOG10, "Returns the base-10 logarithm of a number.", std::log10(x))
EXT_FORMULA_MATH1_BODY(INT, "Rounds a number down to the nearest integer.", std::floor(x))

#undef EXT_FORMULA_MATH1_BODY

void CExtFormulaFunctionSet::FF_MathTrig_DEGREES::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"angle"};
    static const LPCSTR texts[] = {"Angle parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Converts radians to degrees.", names, texts, 1, false);
}

int CExtFormulaFunctionSet::FF_MathTrig_DEGREES::Compute(double& dResult, double x)
{
    dResult = x * 180.0 / kFormulaPi;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_RADIANS::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"angle"};
    static const LPCSTR texts[] = {"Angle parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Converts degrees to radians.", names, texts, 1, false);
}

int CExtFormulaFunctionSet::FF_MathTrig_RADIANS::Compute(double& dResult, double x)
{
    dResult = x * kFormulaPi / 180.0;
    return FORMULA_ERROR_NONE;
}

// One parameter; the help answers a second one all the same.
void CExtFormulaFunctionSet::FF_MathTrig_LOG::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"number", "base"};
    static const LPCSTR texts[] = {"Number parameter.", "Base number parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Returns logarithm of a number to the base you specify.", names, texts, 2,
                            false);
}

int CExtFormulaFunctionSet::FF_MathTrig_LOG::Compute(double& dResult, double x)
{
    dResult = std::log10(x);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_FACT::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp1(nIndex, strText, "Returns the factorial of a number, equal to 1*2*3*...*Number.");
}

// The operand rounded half up; 0 to 170.
int CExtFormulaFunctionSet::FF_MathTrig_FACT::Compute(double& dResult, double x)
{
    // 4.5 has the remainder 0.5 and goes up to 5, giving 120; 4.4 goes down to 4, giving 24.
    const double dRounded = std::fmod(x, 1.0) >= 0.5 ? std::ceil(x) : std::floor(x);
    // Tested after rounding, so 170.4 passes and 170.5 is refused. The negated form also refuses
    // NaN, for which both comparisons are false, and it keeps the cast to LONG in range.
    if (!(dRounded >= 0.0 && dRounded <= static_cast<double>(kFormulaFactorialLimit)))
        return FORMULA_ERROR_FACTORIAL;
    const LONG n = static_cast<LONG>(dRounded);
    dResult = 1.0;
    // Does not run for 0 and 1, whose factorial is the initial 1.
    for (LONG k = 2; k <= n; ++k)
        dResult *= static_cast<double>(k);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_EVEN::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp1(nIndex, strText,
                     "Rounds a positive number up and negative number down to the nearest even integer.");
}

// Away from zero to an even integer.
int CExtFormulaFunctionSet::FF_MathTrig_EVEN::Compute(double& dResult, double x)
{
    // Halving turns even integers into whole numbers: 3 becomes 1.5, then 2, then 4, while 2 stays
    // 2. The sign is applied afterwards, so -1 gives -2.
    const double dEven = std::ceil(std::fabs(x) / 2.0) * 2.0;
    dResult = x < 0.0 ? -dEven : dEven;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_ODD::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp1(nIndex, strText,
                     "Rounds a positive number up and negative number down to the nearest odd integer.");
}

int CExtFormulaFunctionSet::FF_MathTrig_ODD::Compute(double& dResult, double x)
{
    double n = std::ceil(std::fabs(x));
    // 1.5 is first raised to 2, which is even, and then to 3. Zero counts as even too, so ODD(0)
    // is 1.
    if (std::fmod(n, 2.0) == 0.0)
        n += 1.0;
    dResult = x < 0.0 ? -n : n;
    return FORMULA_ERROR_NONE;
}

// ---- two operands -----------------------------------------------------------------------

void CExtFormulaFunctionSet::FF_MathTrig_RANDBETWEEN::GetHelpText(int nIndex, CString& strText) const
{
    static const LPCSTR names[] = {"bottom", "top"};
    static const LPCSTR texts[] = {"Number parameter.", "Number parameter."};
    FormulaFunctionHelpText(nIndex, strText, "Returns a random number between the numbers you specify.", names, texts,
                            2, false);
}

// From the smaller to the larger bound, both included.
int CExtFormulaFunctionSet::FF_MathTrig_RANDBETWEEN::Compute(double& dResult, double x, double y)
{
    const double lo = x < y ? x : y;
    const double hi = x < y ? y : x;
    // Equal bounds leave nothing to choose, and the generator is not advanced.
    if (lo == hi)
    {
        dResult = lo;
        return FORMULA_ERROR_NONE;
    }
    // The number of whole steps from lo that fit, plus lo itself: 1 to 6 gives 6 values, and 1.5
    // to 4 gives 3, namely 1.5, 2.5 and 3.5.
    double dCount = std::trunc(hi - lo) + 1.0;
    // There are only 2^30 different draws, so a larger count has no use. This also replaces an
    // infinite count, when hi - lo overflows, with a finite one.
    if (dCount > kFormulaRandomDivisor + 1.0)
        dCount = kFormulaRandomDivisor + 1.0;
    // The remainder folds the draw into 0 to dCount - 1: a draw of 20 with 6 values leaves 2, and
    // from lo = 1 that gives 3.
    const double d = lo + std::fmod(static_cast<double>(FormulaRandom30()), dCount);
    // Rounding in the sum could carry it slightly past the upper bound.
    dResult = d > hi ? hi : d;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_POWER::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Returns the result of a number raised to a power.", "power");
}

int CExtFormulaFunctionSet::FF_MathTrig_POWER::Compute(double& dResult, double x, double y)
{
    // A negative base with a fractional power gives NaN, and zero with a negative power gives
    // infinity; FormulaMathStore refuses both.
    dResult = std::pow(x, y);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_MOD::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Returns a remainder after a number is divided by a divisor.", "divisor");
}

// The remainder with the divisor's sign: x - y * floor(x / y).
int CExtFormulaFunctionSet::FF_MathTrig_MOD::Compute(double& dResult, double x, double y)
{
    // Without this test the quotient would end as a non-finite result and be reported under the
    // general error instead of as a division by zero.
    if (y == 0.0)
        return FORMULA_ERROR_DIVISION_BY_ZERO;
    // MOD(-7, 3) is -7 - 3 * -3 = 2, and MOD(7, -3) is 7 - (-3 * -3) = -2. std::fmod would take
    // the sign of x instead.
    dResult = x - y * std::floor(x / y);
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_TRUNC::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText,
                     "Truncates a numer to an iteger by removing the decimal, or fractional, part of the number.",
                     "num_digits");
}

int CExtFormulaFunctionSet::FF_MathTrig_TRUNC::Compute(double& dResult, double x, double y)
{
    // TRUNC(-2.79, 1) keeps the digits 27 of "279", drops the 9 and gives -2.7. A failed rounding
    // gets the same code that FormulaMathStore uses for a non-finite number.
    return FormulaRoundDecimal(x, y, FormulaRoundWay::kTowardZero, dResult) ? FORMULA_ERROR_NONE
                                                                            : FORMULA_ERROR_FUNCTION_RESULT;
}

void CExtFormulaFunctionSet::FF_MathTrig_ROUND::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Rounds a number to a specified number of digits.", "num_digits");
}

// Halves away from zero.
int CExtFormulaFunctionSet::FF_MathTrig_ROUND::Compute(double& dResult, double x, double y)
{
    // A negative count works to the left of the point: 1250 with -2 has the digits "125" and keeps
    // 12; the dropped 5 makes it 13, read back as 13e2 = 1300.
    return FormulaRoundDecimal(x, y, FormulaRoundWay::kHalfAwayFromZero, dResult) ? FORMULA_ERROR_NONE
                                                                                  : FORMULA_ERROR_FUNCTION_RESULT;
}

void CExtFormulaFunctionSet::FF_MathTrig_ROUNDDOWN::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Rounds a number down, toward zero.", "num_digits");
}

int CExtFormulaFunctionSet::FF_MathTrig_ROUNDDOWN::Compute(double& dResult, double x, double y)
{
    // Uses the same way as TRUNC, so both give the same result for the same operands.
    return FormulaRoundDecimal(x, y, FormulaRoundWay::kTowardZero, dResult) ? FORMULA_ERROR_NONE
                                                                            : FORMULA_ERROR_FUNCTION_RESULT;
}

void CExtFormulaFunctionSet::FF_MathTrig_ROUNDUP::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Rounds a number up, away from zero.", "num_digits");
}

int CExtFormulaFunctionSet::FF_MathTrig_ROUNDUP::Compute(double& dResult, double x, double y)
{
    // Any dropped digit is enough: 3.001 to 0 decimals gives 4, while 3 has nothing to drop and
    // stays 3. ROUNDUP(7, -2) keeps no digit and gives one unit of that place, 100.
    return FormulaRoundDecimal(x, y, FormulaRoundWay::kAwayFromZero, dResult) ? FORMULA_ERROR_NONE
                                                                              : FORMULA_ERROR_FUNCTION_RESULT;
}

void CExtFormulaFunctionSet::FF_MathTrig_CEILING::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText,
                     "Rounds a number up, to the nearest integer or to the nearest multiple of significance.",
                     "significance");
}

int CExtFormulaFunctionSet::FF_MathTrig_CEILING::Compute(double& dResult, double x, double y)
{
    // Comes before the zero test, so a negative number with significance 0 is still an error.
    if (x < 0.0 || y < 0.0)
        return FORMULA_ERROR_DIVISION_BY_NEGATIVE;
    // std::fmod by zero is NaN, so a zero significance is answered here with 0.
    if (y == 0.0)
    {
        dResult = 0.0;
        return FORMULA_ERROR_NONE;
    }
    // The largest multiple not above x. For 7 and 3 it is 6, which differs from x, so one step is
    // added to give 9; 6 is already a multiple and stays.
    const double r = x - std::fmod(x, y);
    dResult = r != x ? r + y : r;
    return FORMULA_ERROR_NONE;
}

void CExtFormulaFunctionSet::FF_MathTrig_FLOOR::GetHelpText(int nIndex, CString& strText) const
{
    FormulaMathHelp2(nIndex, strText, "Rounds a number down, toward zero, to the nearest multiple of significance.",
                     "significance");
}

int CExtFormulaFunctionSet::FF_MathTrig_FLOOR::Compute(double& dResult, double x, double y)
{
    if (x < 0.0 || y < 0.0)
        return FORMULA_ERROR_DIVISION_BY_NEGATIVE;
    // The same remainder step as CEILING without the step up: 7 and 3 give 6. The zero
    // significance is again answered before std::fmod can return NaN.
    dResult = y == 0.0 ? 0.0 : x - std::fmod(x, y);
    return FORMULA_ERROR_NONE;
}
