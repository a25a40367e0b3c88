// The number cells: plain texts of every kind of value, the system number
// format with the cell's overrides, editing texts and typed texts in
// English and Portuguese (pinned through the resource manager), and the
// currency, percentage, scientific, fraction and object-size displays.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"

#include <charconv>
#include <functional>
#include <memory>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using test_support::kLangEnglishUS;
using test_support::kLangPortugueseBrazil;
using test_support::PinnedLocale;

// The Windows language id for German as used in Germany. The English and Brazilian ids come from
// the test support header; this one serves the case where a typed dot meets a decimal comma.
constexpr WORD kLangGerman = 0x0407;

// Builds a by-value VT_R8 argument for GetNumberText. VariantInit clears the header first, then vt
// has to name the union member that is filled, here dblVal. A VT_R8 owns no memory, so callers may
// drop the result without VariantClear.
VARIANT R8(double d)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_R8;
    var.dblVal = d;
    return var;
}

// Copies the display text into a std::string so that EXPECT_EQ compares characters and prints them
// on failure. Building a std::string from an LPCTSTR compiles only where TCHAR is char, so these
// tests need a multibyte build.
std::string ShownTextOf(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return static_cast<LPCTSTR>(strText);
}

// Same copy for the text an in-place editor would start with. Tests set it beside ShownTextOf to
// show where the two differ, for example "1.234,50" on display and plain digits when editing.
std::string EditingTextOf(const CExtGridCell& cell)
{
    CString strText;
    cell.GetTextForEditing(strText);
    return static_cast<LPCTSTR>(strText);
}

// Reads the cell's value back as a double whatever type it is stored in, by letting
// VariantChangeType convert a copy. The source variant is cleared because it may own a string; the
// VT_R8 result owns nothing.
double DoubleOf(const CExtGridCell& cell)
{
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    VARIANT varR8;
    ::VariantInit(&varR8);
    // NaN compares unequal to itself, so a failed conversion makes the caller's EXPECT_EQ fail
    // instead of passing on a leftover number. A VT_EMPTY value does convert, to 0.0, so a zero
    // from here can also mean an empty cell.
    double d = std::nan("");
    if (SUCCEEDED(::VariantChangeType(&varR8, &var, 0, VT_R8)))
        d = varR8.dblVal;
    ::VariantClear(&var);
    return d;
}

} // namespace

TEST(GridCellNumber, PlainTextOfEveryKindOfValue)
{
    CExtGridCellNumberBase cell;
    struct Row
    {
        const char* pszName;
        VARTYPE vt;
        // Payload of the integer-like kinds, written as 64 bits whatever the width of vt. The UI8
        // row uses -1 because its 64 set bits read back unsigned as 18446744073709551615. R8, R4
        // and DATE rows take dValue instead.
        LONGLONG nBits;
        double dValue;
        bool bOk;
        const char* pszText;
    };
    // 0.1 + 0.2 is slightly above 0.3 in binary, and six decimals hide that. A DATE stays its day
    // count, a CY counts ten-thousandths (15000 is 1.5), and VARIANT_TRUE is -1. The I4 minimum is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const Row rows[] = {
        {"R8 12.5", VT_R8, 0, 12.5, true, "12.5"},
        {"R8 0.1 + 0.2", VT_R8, 0, 0.1 + 0.2, true, "0.3"},
        {"R8 100", VT_R8, 0, 100.0, true, "100"},
        {"R8 0", VT_R8, 0, 0.0, true, "0"},
        {"R8 -0.25", VT_R8, 0, -0.25, true, "-0.25"},
        {"R4 2.5", VT_R4, 0, 2.5, true, "2.5"},
        {"DATE", VT_DATE, 0, 46000.5, true, "46000.5"},
        {"I1", VT_I1, -5, 0, true, "-5"},
        {"UI1", VT_UI1, 200, 0, true, "200"},
        {"BOOL true", VT_BOOL, VARIANT_TRUE, 0, true, "-1"},
        {"I4", VT_I4, -2147483647 - 1, 0, true, "-2147483648"},
        {"UI4", VT_UI4, 4294967295LL, 0, true, "4294967295"},
        {"I8", VT_I8, std::numeric_limits<LONGLONG>::min(), 0, true, "-9223372036854775808"},
        {"UI8", VT_UI8, -1, 0, true, "18446744073709551615"},
        {"CY 1.5", VT_CY, 15000, 0, true, "1.5"},
        {"infinity", VT_R8, 0, std::numeric_limits<double>::infinity(), false, ""},
        {"NaN", VT_R8, 0, std::numeric_limits<double>::quiet_NaN(), false, ""},
        {"NULL", VT_NULL, 0, 0, false, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        VARIANT var;
        ::VariantInit(&var);
        var.vt = row.vt;
        // The variant's value members share their first bytes, and Windows is little-endian, so
        // storing llVal also sets lVal, bVal or cyVal correctly. Floating kinds have another bit
        // layout and must go through their own member.
        if (row.vt == VT_R8 || row.vt == VT_DATE)
            var.dblVal = row.dValue;
        else if (row.vt == VT_R4)
            var.fltVal = static_cast<float>(row.dValue);
        else
            var.llVal = row.nBits;
        // For the BOOL row the 64-bit store above filled all eight bytes with 0xFF. They are
        // zeroed again before boolVal is set, so that just the two bytes belonging to a
        // VARIANT_BOOL are non-zero.
        if (row.vt == VT_I1)
            var.cVal = static_cast<CHAR>(row.nBits);
        else if (row.vt == VT_BOOL)
            var.llVal = 0, var.boolVal = VARIANT_TRUE;
        // Starts with old content on purpose: the infinity, NaN and NULL rows expect an empty
        // string, so a refusal has to clear the output as well as return false.
        CString strText = "old";
        EXPECT_EQ(row.bOk, cell.GetNumberText(var, strText));
        EXPECT_STREQ(row.pszText, strText);
    }

    // By reference, and a decimal.
    double dValue = 7.25;
    VARIANT varRef;
    ::VariantInit(&varRef);
    // With VT_BYREF the variant holds a pointer to dValue rather than the number, so the local
    // must stay alive across the call.
    varRef.vt = VT_R8 | VT_BYREF;
    varRef.pdblVal = &dValue;
    CString strText;
    EXPECT_TRUE(cell.GetNumberText(varRef, strText));
    EXPECT_STREQ("7.25", strText);
    VARIANT varDec;
    ::VariantInit(&varDec);
    ASSERT_EQ(S_OK, ::VarDecFromR8(-3.5, &varDec.decVal));
    // The tag is set after the conversion because a DECIMAL overlays the whole VARIANT, its first
    // word lying on vt. Setting vt earlier would leave it open to being overwritten by the write
    // to decVal.
    varDec.vt = VT_DECIMAL;
    EXPECT_TRUE(cell.GetNumberText(varDec, strText));
    EXPECT_STREQ("-3.5", strText);

    // 1e300 comes whole: 301 digits, no fixed buffer cutting it.
    EXPECT_TRUE(cell.GetNumberText(R8(1e300), strText));
    // 1e300 is a one followed by 300 places. The check below pins just the first sixteen digits,
    // since a double carries about seventeen significant ones and the rest are the expansion of
    // its binary value.
    EXPECT_EQ(301, strText.GetLength());
    EXPECT_EQ(0, strText.Find("1000000000000000"));
    EXPECT_EQ(-1, strText.Find('.'));
}

// The plain text of a double is its "%f" text without trailing zeros; the
// cell makes values below 2^32 from the double's bits, so every magnitude
// is checked against the standard library's own six-digit conversion.
TEST(GridCellNumber, PlainTextOfDoublesMatchesTheSixDigitConversion)
{
    CExtGridCellNumberBase cell;
    // Builds the expected text: six decimals, then trailing zeros off, then a bare point. 0.5 goes
    // "0.500000" to "0.5"; 100 goes "100.000000" to "100." to "100". The point stops the
    // stripping, so zeros of the whole part survive. The sign stays too: -1e-7 gives "-0.000000"
    // and ends as "-0".
    const auto fnReference = [](double dValue) {
        char szText[400];
        // to_chars writes no terminator, so the string is built from the range ending at
        // result.ptr. The buffer would hold even the largest double: 309 whole digits, a sign, a
        // point and six decimals.
        const auto result = std::to_chars(szText, szText + sizeof(szText), dValue, std::chars_format::fixed, 6);
        std::string strText(szText, result.ptr);
        strText.erase(strText.find_last_not_of('0') + 1);
        if (!strText.empty() && strText.back() == '.')
            strText.pop_back();
        return strText;
    };
    // Hand-picked edges: both zeros, numbers far below a millionth, both sides of half a
    // millionth, and both sides of 2^32. The double nearest 4294967295.9999995 is one step under
    // 2^32, and rounding its fraction at six decimals carries through the whole part to
    // 4294967296.
    std::vector<double> vecValues = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     1e-7,
                                     -1e-7,
                                     4.9999999e-7,
                                     5.0000001e-7,
                                     0.0000015,
                                     0.1234565,
                                     999999.9999995,
                                     4294967295.9999995,
                                     4294967296.0,
                                     -4294967296.5,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min(),
                                     1e-300};
    // A fixed seed makes the sequence the same on each run, so a reported value can be reproduced.
    // ULONG is 32 bits on Windows and its wrap-around serves as the generator's modulus.
    ULONG nSeed = 12345;
    const auto fnNext = [&nSeed]() {
        nSeed = nSeed * 1664525u + 1013904223u;
        return nSeed;
    };
    for (int i = 0; i < 20000; ++i)
    {
        // Random mantissas over exponents from 2^-40 to 2^40.
        const double dMantissa =
            static_cast<double>(fnNext()) / 4294967296.0 + static_cast<double>(fnNext()) / 1.8446744073709552e19;
        // The two draws supply the upper and lower 32 bits of a fraction between 0 and 1, and
        // 1.8446744073709552e19 is 2^64. Scaling by 2^-40 to 2^40 puts values on both sides of
        // 2^32, where the cell changes its method.
        const double dValue = std::ldexp(dMantissa, static_cast<int>(fnNext() % 81) - 40);
        vecValues.push_back((fnNext() & 1) != 0 ? -dValue : dValue);
    }
    for (int i = 0; i < 2000; ++i)
    {
        // Values a little either side of a millionth's rounding boundary.
        const double dBoundary = (static_cast<double>(fnNext() % 100000000) + 0.5) / 1e6;
        // One representable step down and one up from a half millionth. With a draw of 1 the
        // boundary is 0.0000015: the lower neighbour must print 0.000001 and the upper 0.000002,
        // so an error in the last bit of the rounding shows.
        vecValues.push_back(std::nextafter(dBoundary, 0.0));
        vecValues.push_back(std::nextafter(dBoundary, 1e10));
    }
    int nMismatches = 0;
    for (const double dValue : vecValues)
    {
        VARIANT var;
        ::VariantInit(&var);
        var.vt = VT_R8;
        var.dblVal = dValue;
        CString strText;
        // Finite doubles must be accepted, so a single refusal ends the test instead of being
        // counted as a mismatch.
        ASSERT_TRUE(cell.GetNumberText(var, strText)) << dValue;
        // The counter moves only on a mismatch, because && skips its right side when the texts
        // agree. Five failures are printed at most; a systematic error over 24,018 values would
        // otherwise flood the log, while the total is still checked below.
        if (fnReference(dValue) != strText.GetString() && ++nMismatches <= 5)
            ADD_FAILURE() << "value " << dValue << ": " << strText.GetString() << " instead of " << fnReference(dValue);
    }
    EXPECT_EQ(0, nMismatches);
}

TEST(GridCellNumber, FormatsWithTheLocaleAndTheOverrides)
{
    PinnedLocale locale(kLangEnglishUS);
    CExtGridCellNumberBase base;
    base.AssignDouble(1234.5);
    EXPECT_EQ("1,234.50", ShownTextOf(base));
    // Integers get group separators but no decimals, unlike the double above, which was padded to
    // the locale's two.
    base.AssignInt32(1234567);
    EXPECT_EQ("1,234,567", ShownTextOf(base));
    base.AssignBool(true);
    EXPECT_EQ("-1", ShownTextOf(base));
    // Past a 100-character text: 81 digits, 26 group separators, ".00".
    base.AssignDouble(1e80);
    EXPECT_EQ(static_cast<size_t>(81 + 26 + 3), ShownTextOf(base).size());

    struct Row
    {
        const char* pszName;
        double dValue;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // sets overrides on a fresh cell before the value is assigned.
        void (*fnSetup)(CExtGridCellNumber&);
        const char* pszText;
    };
    // With "3;2;0" the last three digits form one group and the rest go in pairs: 1234567 becomes
    // 12,34,567. A lone "0" turns grouping off. Automatic digits show what the value needs but no
    // fewer than the locale's two, so 1.2345 keeps four and 1.5 is padded to 1.50.
    const Row rows[] = {
        {"defaults", 1234.5, [](CExtGridCellNumber&) {}, "1,234.50"},
        {"digits not fixed", 1234.5, [](CExtGridCellNumber& c) { c.SetFixedNumDigits(false); }, "1,234.5"},
        {"digits 0 (rounded)", 1234.5, [](CExtGridCellNumber& c) { c.SetNumDigits(0); }, "1,235"},
        {"auto digits", 1.2345, [](CExtGridCellNumber& c) { c.SetAutoNumDigits(true); }, "1.2345"},
        {"auto digits below the locale's", 1.5, [](CExtGridCellNumber& c) { c.SetAutoNumDigits(true); }, "1.50"},
        {"grouping 3;0", 1234567.0, [](CExtGridCellNumber& c) { c.SetGrouping("3;0"); }, "1,234,567.00"},
        {"grouping 3;2;0", 1234567.0, [](CExtGridCellNumber& c) { c.SetGrouping("3;2;0"); }, "12,34,567.00"},
        {"grouping 0", 1234567.0, [](CExtGridCellNumber& c) { c.SetGrouping("0"); }, "1234567.00"},
        {"separators", 1234.5,
         [](CExtGridCellNumber& c) {
             c.SetDecimalSeparator(";");
             c.SetThousandSeparator("_");
         },
         "1_234;50"},
        {"negative order 0", -2.0, [](CExtGridCellNumber& c) { c.SetNegativeOrder(0); }, "(2.00)"},
        {"no leading zero", 0.5, [](CExtGridCellNumber& c) { c.SetLeadingZero(0); }, ".50"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridCellNumber cell;
        row.fnSetup(cell);
        cell.AssignDouble(row.dValue);
        EXPECT_EQ(row.pszText, ShownTextOf(cell));
    }

    // Not numeric: empty; a string is itself.
    CExtGridCellNumber cell;
    EXPECT_EQ("", ShownTextOf(cell));
    cell.AssignString("abc");
    EXPECT_EQ("abc", ShownTextOf(cell));
}

TEST(GridCellNumber, EditsInTheLocaleDecimalSeparator)
{
    {
        PinnedLocale locale(kLangPortugueseBrazil);
        CExtGridCellNumber cell;
        cell.AssignDouble(1234.5);
        EXPECT_EQ("1.234,50", ShownTextOf(cell));
        cell.AssignDouble(2.5);
        EXPECT_EQ("2,5", EditingTextOf(cell));
        // A decimal separator override never reaches the editing text.
        cell.SetDecimalSeparator("#");
        EXPECT_EQ("2,5", EditingTextOf(cell));
        // The dot is accepted beside the locale's comma, and spaces around the number are ignored.
        // ParseText reports whether the text is usable; SetText is what the value check relies on.
        for (const char* pszTyped : {"3.75", "3,75", " 3,75 "})
        {
            SCOPED_TRACE(pszTyped);
            // Puts the cell back to 2.5 in each round, so that a 3.75 left from the previous
            // spelling cannot make this one pass.
            cell.AssignDouble(2.5);
            EXPECT_EQ(S_OK, cell.ParseText(pszTyped));
            cell.SetText(pszTyped);
            EXPECT_EQ(3.75, DoubleOf(cell));
        }
        // An empty text and a lone minus sign, as left halfway through typing a negative number,
        // both read as zero, whereas letters are refused and leave the stored 2.5 alone.
        cell.SetText("");
        EXPECT_EQ(0.0, DoubleOf(cell));
        cell.AssignDouble(2.5);
        cell.SetText("-");
        EXPECT_EQ(0.0, DoubleOf(cell));
        cell.AssignDouble(2.5);
        EXPECT_NE(S_OK, cell.ParseText("abc"));
        // A null pointer has its own answer, E_INVALIDARG; for unreadable text the test asks just
        // for something other than S_OK.
        EXPECT_EQ(E_INVALIDARG, cell.ParseText(nullptr));
        cell.SetText("abc");
        EXPECT_EQ(2.5, DoubleOf(cell));
        // The type stays: an integer cell takes the typed text as an integer.
        cell.AssignInt32(1);
        cell.SetText("42");
        VARIANT var;
        ::VariantInit(&var);
        cell.GetVariant(var);
        EXPECT_EQ(VT_I4, var.vt);
        EXPECT_EQ(42, var.lVal);
    }
    {
        // A typed group separator is not taken out: two decimal separators.
        PinnedLocale locale(kLangGerman);
        CExtGridCellNumber cell;
        cell.AssignDouble(2.5);
        EXPECT_EQ("2,5", EditingTextOf(cell));
        EXPECT_NE(S_OK, cell.ParseText("1.234,5"));
        cell.SetText("1.234,5");
        EXPECT_EQ(2.5, DoubleOf(cell));
    }
    // Hidden or undefined cells have no editing text.
    PinnedLocale locale(kLangEnglishUS);
    CExtGridCellNumber cell;
    EXPECT_EQ("", EditingTextOf(cell));
    cell.AssignDouble(12.5);
    EXPECT_EQ("12.5", EditingTextOf(cell));
    // After a reset the cell holds no number, so the editor must start blank and not with the old
    // 12.5.
    cell.ResetValue();
    EXPECT_EQ("", EditingTextOf(cell));
}

TEST(GridCellNumber, AssignCopiesTheOverridesOnlyFromNumberCells)
{
    CExtGridCellNumber source;
    // Each override gets a value unlike its unset state (-1 for the integers, empty for the
    // texts), so a setting that Assign forgets to copy shows up below.
    source.SetNumberFlags(CExtGridCellNumber::NUMBER_AUTO_DIGITS);
    source.SetNumDigits(3);
    source.SetLeadingZero(0);
    source.SetNegativeOrder(4);
    source.SetGrouping("3;2;0");
    source.SetDecimalSeparator(",");
    source.SetThousandSeparator(" ");
    source.AssignDouble(1.5);
    CExtGridCellNumber copy;
    copy.Assign(source);
    EXPECT_EQ(CExtGridCellNumber::NUMBER_AUTO_DIGITS, copy.GetNumberFlags());
    EXPECT_EQ(3, copy.GetNumDigits());
    EXPECT_EQ(0, copy.GetLeadingZero());
    EXPECT_EQ(4, copy.GetNegativeOrder());
    EXPECT_STREQ("3;2;0", copy.GetGrouping());
    EXPECT_STREQ(",", copy.GetDecimalSeparator());
    EXPECT_STREQ(" ", copy.GetThousandSeparator());
    EXPECT_EQ(1.5, DoubleOf(copy));

    // A variant cell carries a value but no number overrides. Assigning it must take over the 2.0
    // and put each override back to unset, not keep those copied from the earlier source.
    CExtGridCellVariant plain;
    plain.AssignDouble(2.0);
    copy.Assign(plain);
    EXPECT_EQ(0, copy.GetNumberFlags()); // bit 0 cleared too
    EXPECT_EQ(-1, copy.GetNumDigits());
    EXPECT_EQ(-1, copy.GetLeadingZero());
    EXPECT_EQ(-1, copy.GetNegativeOrder());
    EXPECT_TRUE(copy.GetGrouping().IsEmpty());
    EXPECT_TRUE(copy.GetDecimalSeparator().IsEmpty());
    EXPECT_TRUE(copy.GetThousandSeparator().IsEmpty());
    EXPECT_EQ(2.0, DoubleOf(copy));
}

TEST(GridCellNumberFormats, PercentScientificAndCurrency)
{
    PinnedLocale locale(kLangEnglishUS);
    struct Row
    {
        // As the rows show, 0 and 1 put the sign in front, 2 and 3 behind, the odd ones with a
        // space between. -1 gives the same text as 2 here, and 7, outside the known positions,
        // gives no text.
        int nPosition;
        double dValue;
        bool bFixed;
        const char* pszText;
    };
    // The value is multiplied by 100 first. Fixed digits then pad only a result that has a
    // fraction: 0.125 becomes 12.50%, while 0.25 stays 25% even with bFixed set.
    const Row rows[] = {
        {2, 0.125, true, "12.50%"}, {2, 0.125, false, "12.5%"}, {2, 0.25, true, "25%"},  {-1, 0.25, true, "25%"},
        {0, 0.25, true, "%25"},     {1, 0.25, true, "% 25"},    {3, 0.25, true, "25 %"}, {7, 0.25, true, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nPosition);
        CExtGridCellPercentage cell;
        cell.SetPercentSignPosition(row.nPosition);
        cell.SetFixedNumDigits(row.bFixed);
        cell.AssignDouble(row.dValue);
        EXPECT_EQ(row.pszText, ShownTextOf(cell));
        // The editor shows the stored fraction, not the percentage: 0.25 for a cell displaying
        // 25%.
        EXPECT_EQ(row.dValue == 0.25 ? "0.25" : "0.125", EditingTextOf(cell));
    }

    CExtGridCellScientific scientific;
    scientific.AssignDouble(12345.678);
    const std::string strScientific = ShownTextOf(scientific);
    // Only the start is compared, because the number of exponent digits is left to the C runtime.
    // The atof check then proves the exponent: 1.23e+4 reads as 12300.
    EXPECT_EQ(0u, strScientific.find("1.23e+0")) << strScientific;
    EXPECT_EQ(12300.0, std::atof(strScientific.c_str()));
    // Here the editor starts from the rounded display text, so the digits beyond 1.23 are not
    // offered for editing.
    EXPECT_EQ(strScientific, EditingTextOf(scientific));
    scientific.SetDigitCount(1000); // held to 30
    // One whole digit, the point and 30 decimals make 32 characters, which puts the 'e' at index
    // 32.
    EXPECT_EQ(32u, ShownTextOf(scientific).find('e')) << ShownTextOf(scientific);

    CExtGridCellCurrency currency;
    currency.AssignDouble(-1234.5);
    EXPECT_EQ("($1,234.50)", ShownTextOf(currency));
    EXPECT_EQ("-1234.5", EditingTextOf(currency));
    // With numeric editing on, the editor got the bare number; with it off, it gets the display
    // text, symbol and brackets included. ParseText therefore has to accept a currency symbol, as
    // the next lines check.
    currency.SetNumericEditing(false);
    EXPECT_EQ("($1,234.50)", EditingTextOf(currency));
    EXPECT_EQ(S_OK, currency.ParseText("$99.95"));
    currency.SetText("$99.95");
    EXPECT_EQ(99.95, DoubleOf(currency));
    EXPECT_NE(S_OK, currency.ParseText("99 dollars"));
    currency.SetCurrencySymbol("R$");
    currency.SetPositiveOrder(2);
    EXPECT_EQ("R$ 99.95", ShownTextOf(currency));
    {
        PinnedLocale localeBrazil(kLangPortugueseBrazil);
        // A new cell without overrides, so symbol, order and separators come from the Brazilian
        // locale pinned in this block. The text above had just the symbol and order overridden and
        // kept its English separators.
        CExtGridCellCurrency real;
        real.AssignDouble(1234.5);
        EXPECT_EQ("R$ 1.234,50", ShownTextOf(real));
    }
}

TEST(GridCellNumberFormats, Fractions)
{
    PinnedLocale locale(kLangEnglishUS);
    struct Row
    {
        int nType;
        double dValue;
        const char* pszText;
    };
    // Types 5, 6 and 10 round to halves, quarters and hundredths without reducing: 0.9 is 3.6
    // quarters, rounded to 4/4. Type 2 looks for a close fraction instead: 0.3137 becomes 16/51,
    // which is 0.313725. Two spaces part the whole number from the fraction.
    const Row rows[] = {
        {0, 0.5, "1/2"},
        {0, 1.5, "1  1/2"},
        {0, -0.25, "-1/4"},
        {0, -1.25, "-1  1/4"},
        {0, 3.0, "3"},
        {0, 0.0, "0"},
        {0, 0.999999999999999, "1"},
        {1, 0.01, "0"},
        {1, 0.3333, "1/3"},
        {2, 0.3137, "16/51"},
        {6, 0.3, "1/4"},
        {6, 3.0, "3"},
        {6, 0.9, "4/4"},
        {5, 0.99, "2/2"},
        {10, 0.257, "26/100"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.nType) + " " + std::to_string(row.dValue));
        CExtGridCellFraction cell;
        cell.SetFractionType(row.nType);
        cell.AssignDouble(row.dValue);
        EXPECT_EQ(row.pszText, ShownTextOf(cell));
    }
    // A half goes towards positive infinity, so -1.5 gives -1, where std::round would give -2.
    EXPECT_EQ(-1.0, CExtGridCellFraction::RoundHalfUp(-1.5));
    EXPECT_EQ(3.0, CExtGridCellFraction::RoundHalfUp(2.5));
    EXPECT_EQ(2.0, CExtGridCellFraction::RoundHalfUp(2.49));

    // Beyond the 64-bit range: the plain number, not a broken whole part.
    CExtGridCellFraction huge;
    huge.AssignDouble(-1e20);
    EXPECT_EQ("-100000000000000000000", ShownTextOf(huge));
    // A short buffer is cut; none at all is refused.
    TCHAR szShort[4];
    // The size counts the terminator, so 4 leaves room for three characters of "1  1/2". The
    // number formatted is the argument, not the -1e20 the cell holds.
    EXPECT_STREQ("1  ", huge.FormatFraction(1.5, szShort, 4));
    EXPECT_EQ(nullptr, huge.FormatFraction(1.5, szShort, 1));
}

TEST(GridCellNumberFormats, ObjectSizes)
{
    PinnedLocale locale(kLangEnglishUS);
    struct Row
    {
        int nMode;
        LONG nBytes;
        const char* pszText;
    };
    // Mode 0 chooses the unit by size, and the unknown mode 9 gives the same text. 100 bytes are
    // 0.0977 KB and show as 0.10. In mode 7 the 1024 bytes are far below a hundredth of the unit,
    // hence "0 EB".
    const Row rows[] = {
        {0, 1536, "1.5 KB"},      {0, 2048, "2 KB"},  {0, 1048576, "1 MB"}, {0, 100, "0.10 KB"}, {0, 0, "0 KB"},
        {1, 1536, "1,536 bytes"}, {2, 512, "0.5 KB"}, {3, 1048576, "1 MB"}, {7, 1024, "0 EB"},   {9, 1536, "1.5 KB"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszText);
        CExtGridCellObjectSize cell;
        cell.SetUnitMode(row.nMode);
        cell.AssignInt32(row.nBytes);
        EXPECT_EQ(row.pszText, ShownTextOf(cell));
    }
    CExtGridCellObjectSize cell;
    // Mode 0 has no fixed unit, so its label must come back empty; the "x" proves that the output
    // was cleared.
    CString strLabel = "x";
    cell.GetUnitLabel(0, strLabel);
    EXPECT_STREQ("", strLabel);
    cell.GetUnitLabel(7, strLabel);
    EXPECT_STREQ("EB", strLabel);
}

// The bytes a cell's record stores.
std::vector<BYTE> StoredRecord(CExtGridCell& cell)
{
    return test_support::SerializedBytes(cell);
}

TEST(GridCellNumberFormats, CurrencyRecordKeepsTheAutoDigitsInItsSecondFlagByte)
{
    const auto fnStore = StoredRecord;
    CExtGridCellCurrency cell;
    cell.AssignDouble(1.5);
    cell.SetAutoNumDigits(true);
    std::vector<BYTE> bytes = fnStore(cell);
    // Fixed digits and numeric editing, then the auto digits, four unset
    // integers and four empty texts.
    std::vector<BYTE> tail = {0x03, 0x01};
    // Sixteen 0xFF bytes are four 32-bit integers of -1, the unset value. A CString of length zero
    // is archived as a single zero byte, which gives the four zeros after them.
    tail.insert(tail.end(), 16, 0xFF);
    tail.insert(tail.end(), 4, 0x00);
    // Guards the next line: a record shorter than the 22-byte tail would put the iterator before
    // the start of the vector.
    ASSERT_LT(tail.size(), bytes.size());
    EXPECT_EQ(tail, std::vector<BYTE>(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()));

    CExtGridCellCurrency loaded;
    // CMemFile reads the vector's own memory without copying it, so the vector must stay alive and
    // unresized until Detach. The inner block ends the archive before that, since the archive
    // still uses the file.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        ar.Close();
    }
    file.Detach();
    // Storing the loaded cell must give the same bytes again, which covers the settings that have
    // no check of their own here.
    EXPECT_EQ(bytes, fnStore(loaded));
    PinnedLocale locale(kLangEnglishUS);
    loaded.AssignDouble(1.2345);
    // Four decimals instead of the locale's two show that the automatic digits came back from the
    // record and take effect.
    EXPECT_EQ("$1.2345", ShownTextOf(loaded));
}

// A stored digit count is what the system formats take or the record is
// refused; a count set by a caller is bounded the same way. 1,000 digits
// used to reach the system format as they were and overrun its buffer.
TEST(GridCellNumberFormats, DigitCountsBeyondTheSystemFormatAreRefusedOrBounded)
{
    PinnedLocale locale(kLangEnglishUS);
    const auto fnStore = StoredRecord;
    // Loads the bytes; answers the archive exception's cause, -1 for none.
    const auto fnLoad = [](CExtGridCell& cell, std::vector<BYTE> bytes) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        int nCause = -1;
        {
            CArchive ar(&file, CArchive::load);
            try
            {
                cell.Serialize(ar);
            }
            catch (CArchiveException* pException)
            {
                nCause = pException->m_cause;
                pException->Delete();
            }
            // Abort closes the archive without throwing, which suits both outcomes: after a
            // refused record the archive stands in the middle of the data.
            ar.Abort();
        }
        file.Detach();
        return nCause;
    };
    CExtGridCellNumber number;
    number.AssignDouble(1.5);
    number.SetNumDigits(2);
    CExtGridCellCurrency currency;
    currency.AssignDouble(1.5);
    currency.SetNumDigits(2);
    // The digit count's place from the record's end: the number cell's
    // count is followed by two integers and three empty texts, the
    // currency cell's by three integers and four empty texts.
    struct Kind
    {
        CExtGridCell& cell;
        // For the number cell 4 bytes of count, 8 of integers and 3 one-byte empty texts make 15;
        // for the currency cell 4 + 12 + 4 make 20. The texts must stay empty, or the count would
        // move away from this distance.
        size_t nFromEnd;
        // The loop knows the cells just as CExtGridCell, so each kind brings its own cast. A
        // static_cast checks nothing: a kind's functions may be given its own cell or a clone of
        // it, not the other kind's.
        std::function<void(CExtGridCell&, int)> fnSet;
        std::function<int(const CExtGridCell&)> fnGet;
    };
    const Kind kinds[] = {
        {number, 15, [](CExtGridCell& c, int n) { static_cast<CExtGridCellNumber&>(c).SetNumDigits(n); },
         [](const CExtGridCell& c) { return static_cast<const CExtGridCellNumber&>(c).GetNumDigits(); }},
        {currency, 20, [](CExtGridCell& c, int n) { static_cast<CExtGridCellCurrency&>(c).SetNumDigits(n); },
         [](const CExtGridCell& c) { return static_cast<const CExtGridCellCurrency&>(c).GetNumDigits(); }},
    };
    // A stored count of 0 to 9 is kept and a greater one refused. Negative counts mean unset and
    // are normalised, so -7 loads as -1. nKept is not read for refused rows.
    const struct
    {
        LONG nStored;
        bool bRefused;
        int nKept; // the count the loaded cell keeps
    } kCounts[] = {{1000, true, 0}, {500, true, 0}, {10, true, 0},   {0x7FFFFFFF, true, 0},
                   {9, false, 9},   {0, false, 0},  {-1, false, -1}, {-7, false, -1}};
    for (const Kind& kind : kinds)
    {
        const std::vector<BYTE> stored = fnStore(kind.cell);
        const size_t nAt = stored.size() - kind.nFromEnd;
        // Reads the count back, low byte first, and expects the 2 set above. If the record layout
        // changes, the test stops here instead of patching some other field.
        ASSERT_EQ(2, LONG(stored[nAt]) | LONG(stored[nAt + 1]) << 8 | LONG(stored[nAt + 2]) << 16 |
                         LONG(stored[nAt + 3]) << 24);
        for (const auto& count : kCounts)
        {
            SCOPED_TRACE(count.nStored);
            std::vector<BYTE> bytes = stored;
            // Writes the count low byte first: 1000 is 0x3E8, stored as E8 03 00 00. The DWORD
            // cast makes the shifts of negative counts work on plain bits.
            for (int i = 0; i < 4; ++i)
                bytes[nAt + i] = BYTE(DWORD(count.nStored) >> (8 * i));
            std::unique_ptr<CExtGridCell> pLoaded(kind.cell.Clone());
            if (count.bRefused)
            {
                // Loaded into a live cell (9.5, three digits): the refused
                // record leaves it as it was, value and all.
                static_cast<CExtGridCellVariant&>(*pLoaded).AssignDouble(9.5);
                // Three digits and 9.5 differ from the record's two digits and 1.5, so any part of
                // the refused record that reached the cell would show.
                kind.fnSet(*pLoaded, 3);
                const std::vector<BYTE> before = fnStore(*pLoaded);
                EXPECT_EQ(CArchiveException::badSchema, fnLoad(*pLoaded, bytes));
                // Comparing whole records covers more than the digit count: loading has to check
                // the count before it changes any stored setting or the value.
                EXPECT_EQ(before, fnStore(*pLoaded));
                EXPECT_EQ(3, kind.fnGet(*pLoaded));
                // Searches for the number instead of comparing the text, because the currency cell
                // adds its symbol.
                EXPECT_NE(std::string::npos, ShownTextOf(*pLoaded).find("9.500"));
                continue;
            }
            const int nCause = fnLoad(*pLoaded, bytes);
            EXPECT_EQ(-1, nCause);
            EXPECT_EQ(count.nKept, kind.fnGet(*pLoaded));
            if (count.nKept == 9)
            {
                EXPECT_NE(std::string::npos, ShownTextOf(*pLoaded).find("1.500000000"));
            }
        }
        // Set by a caller: above nine gives nine, below 0 unsets.
        for (const int nSet : {1000, 0x7FFFFFFF, 10})
        {
            // The records were loaded into clones, so this cell still holds 1.5 and its display
            // can be checked with nine decimals.
            kind.fnSet(kind.cell, nSet);
            EXPECT_EQ(9, kind.fnGet(kind.cell));
            EXPECT_NE(std::string::npos, ShownTextOf(kind.cell).find("1.500000000"));
        }
        kind.fnSet(kind.cell, -20);
        EXPECT_EQ(-1, kind.fnGet(kind.cell));
    }
}
