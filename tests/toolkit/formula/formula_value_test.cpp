// Formula values: a new value, the reset of each value type, dates read as
// numbers, assigning and comparing values, and the values of literal nodes.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <string>

namespace {

// The returned VARIANT belongs to the caller, who must pass it to VariantClear: it has no
// destructor, and a text value would leave its BSTR allocated.
VARIANT ValueOf(const CExtFormulaValue& value)
{
    VARIANT var;
    ::VariantInit(&var);
    value.m_cell.GetVariant(var);
    return var;
}

// Reads only VT_R8 and VT_DATE. Other types, VT_I4 included, give -12345.0, which no test here
// expects, so a value of the wrong type fails the comparison instead of passing as zero.
double NumberOf(const CExtFormulaValue& value)
{
    VARIANT var = ValueOf(value);
    const double d = var.vt == VT_R8 ? var.dblVal : var.vt == VT_DATE ? var.date : -12345.0;
    ::VariantClear(&var);
    return d;
}

// Goes through the cell's own text, so it also shows how a number or an integer is formatted, as
// with "0" after a reset.
std::string TextOf(const CExtFormulaValue& value)
{
    CString strText;
    value.m_cell.GetText(strText);
    return std::string(strText);
}

bool IsUndefined(const CExtFormulaValue& value)
{
    return (value.m_cell.GetStyleEx() & EGCSEX_UNDEFINED) != 0;
}

// The OLE date of a calendar time, made by the platform.
double OleDate(WORD wYear, WORD wMonth, WORD wDay, WORD wHour = 0)
{
    // Zeroing the structure makes minutes, seconds and milliseconds zero, so the fraction of the
    // result comes from wHour alone. A failed conversion is reported by the check below and leaves
    // the result at 0.0.
    SYSTEMTIME st = {};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    st.wHour = wHour;
    double d = 0.0;
    EXPECT_TRUE(::SystemTimeToVariantTime(&st, &d));
    return d;
}

TEST(FormulaValue, NewValueIsEmptyAndDefined)
{
    CExtFormulaValue value;
    EXPECT_EQ(CExtFormulaValue::KIND_EMPTY, value.m_nKind);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(VT_EMPTY, value.GetValueType());
    EXPECT_FALSE(IsUndefined(value)) << "the value cell always counts as holding a value";
    EXPECT_EQ(nullptr, value.m_cell.GetDataProvider());
    EXPECT_EQ(0, value.m_ranges.GetSize());

    // Writing to the cell doesn't set the kind, so the test sets both, as code that fills a value
    // by hand has to.
    value.m_cell.AssignDouble(5.0);
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    EXPECT_FALSE(value.IsEmpty());
    EXPECT_EQ(5.0, NumberOf(value));
}

TEST(FormulaValue, ResetKeepsNumericTypesAtZeroAndClearsTexts)
{
    // One row per value type. The lambdas capture nothing, which lets them convert to plain
    // function pointers. A null pszTextAfter means the text isn't checked, while "" demands an
    // empty text.
    struct Case
    {
        const char* pszName;
        void (*pfnAssign)(CExtGridCellVariant& cell);
        VARTYPE vtAfter;
        const char* pszTextAfter;
    };
    const Case cases[] = {
        {"double", [](CExtGridCellVariant& c) { c.AssignDouble(5.0); }, VT_R8, "0"},
        {"int32", [](CExtGridCellVariant& c) { c.AssignInt32(7); }, VT_I4, "0"},
        {"bool", [](CExtGridCellVariant& c) { c.AssignBool(true); }, VT_BOOL, nullptr},
        {"date", [](CExtGridCellVariant& c) { c.AssignDouble(45000.5, VT_DATE); }, VT_DATE, nullptr},
        {"error", [](CExtGridCellVariant& c) { c.AssignInt32(DISP_E_TYPEMISMATCH, VT_ERROR); }, VT_ERROR, nullptr},
        {"currency",
         [](CExtGridCellVariant& c) {
             VARIANT var;
             ::VariantInit(&var);
             // The currency is built by hand as a scaled integer: 12345 ten-thousandths is 1.2345.
             // It holds no allocation, so this VARIANT needs no clearing.
             var.vt = VT_CY;
             var.cyVal.int64 = 12345;
             c.AssignVariant(var);
         },
         VT_CY, "0"},
        {"text", [](CExtGridCellVariant& c) { c.AssignString("abc"); }, VT_EMPTY, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CExtFormulaValue value;
        c.pfnAssign(value.m_cell);
        // Kind and ranges are filled as well as the cell, so that the reset has all three parts to
        // deal with. The emptiness check then holds even where the cell still has a numeric type.
        value.m_nKind = CExtFormulaValue::KIND_RANGE;
        value.m_ranges.AddRect(CRect(0, 0, 2, 2));
        value.Reset();
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(0, value.m_ranges.GetSize());
        EXPECT_FALSE(IsUndefined(value)) << "the reset leaves the cell defined";
        VARIANT var = ValueOf(value);
        EXPECT_EQ(c.vtAfter, var.vt);
        // The member read must match the type in vt, because all of them share one union. Text
        // ends as VT_EMPTY and has no member to check, so it falls to the default.
        switch (var.vt)
        {
        case VT_R8:
            EXPECT_EQ(0.0, var.dblVal);
            break;
        case VT_DATE:
            EXPECT_EQ(0.0, var.date);
            break;
        case VT_I4:
        // An error code is a 32-bit value in the same place in the union as lVal, so one check
        // serves both types.
        case VT_ERROR:
            EXPECT_EQ(0, var.lVal);
            break;
        case VT_BOOL:
            EXPECT_EQ(VARIANT_FALSE, var.boolVal);
            break;
        case VT_CY:
            EXPECT_EQ(0, var.cyVal.int64);
            break;
        default:
            break;
        }
        ::VariantClear(&var);
        if (c.pszTextAfter != nullptr)
        {
            EXPECT_EQ(c.pszTextAfter, TextOf(value));
        }
    }
}

TEST(FormulaValue, DateToNumber)
{
    struct Case
    {
        // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and 2 January is day 3. Noon on 1
        // January is 2.5 and becomes 0.5, while 2 January stays 3.0 and 31 December stays 1.0: the
        // numbers on both sides of that day are untouched.
        const char* pszName;
        double dDate;
        double dNumber;
    };
    // The platform's own calendar makes the dates; 1 January 1900 is the one
    // day that loses 2, whatever its time, so that a time of day alone reads
    // as a fraction.
    const Case cases[] = {
        {"2 January 1900", OleDate(1900, 1, 2), 3.0},
        {"1 January 1900 12:00", OleDate(1900, 1, 1, 12), 0.5},
        {"1 January 1900 00:00", OleDate(1900, 1, 1), 0.0},
        {"31 December 1899", OleDate(1899, 12, 31), 1.0},
        {"30 December 1899 (day 0)", 0.0, 0.0},
        {"15 March 2023 06:00", OleDate(2023, 3, 15, 6), OleDate(2023, 3, 15, 6)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CExtFormulaValue value;
        value.m_cell.AssignDouble(c.dDate, VT_DATE);
        value.m_nKind = CExtFormulaValue::KIND_SINGLE;
        // True means that the value was a date, not that its number changed: 15 March 2023 06:00
        // stays 45000.25 and only its type becomes VT_R8.
        EXPECT_TRUE(value.DateToNumber());
        EXPECT_EQ(VT_R8, value.GetValueType());
        EXPECT_DOUBLE_EQ(c.dNumber, NumberOf(value));
        EXPECT_EQ(CExtFormulaValue::KIND_SINGLE, value.m_nKind);
    }

    CExtFormulaValue number;
    number.m_cell.AssignDouble(2.5);
    EXPECT_FALSE(number.DateToNumber());
    EXPECT_EQ(2.5, NumberOf(number)) << "not a date: nothing changes";
    // A text that looks like a date isn't parsed. Only the cell's type decides, and the text stays
    // a VT_BSTR.
    CExtFormulaValue text;
    text.m_cell.AssignString("1900-01-01");
    EXPECT_FALSE(text.DateToNumber());
    EXPECT_EQ(VT_BSTR, text.GetValueType());
}

TEST(FormulaValue, AssignCopiesKindAndCellButNotRanges)
{
    CExtFormulaValue source;
    source.m_nKind = CExtFormulaValue::KIND_RANGE;
    // Source and target each get one rectangle, but different ones, so copied ranges would show in
    // the rectangle even though the count stayed 1.
    source.m_ranges.AddRect(CRect(1, 1, 3, 4));
    source.m_cell.AssignString("copied");
    // The colour shows that the copy takes the cell's look along with its value.
    source.m_cell.SetTextColorAt(0, RGB(1, 2, 3));

    CExtFormulaValue target;
    target.m_ranges.AddRect(CRect(7, 7, 7, 7));
    target.Assign(source);
    EXPECT_EQ(CExtFormulaValue::KIND_RANGE, target.m_nKind);
    ASSERT_EQ(1, target.m_ranges.GetSize()) << "the target's ranges stay as they were";
    EXPECT_EQ(CRect(7, 7, 7, 7), target.m_ranges[0]);
    EXPECT_EQ("copied", TextOf(target));
    EXPECT_EQ(RGB(1, 2, 3), target.m_cell.GetTextColorAt(0));
    EXPECT_FALSE(IsUndefined(target));

    // The source is both overwritten and reset, so a text shared between the two cells would show
    // up in the target.
    source.m_cell.AssignString("changed");
    source.Reset();
    EXPECT_EQ("copied", TextOf(target)) << "the copied value is the copy's own";

    // A copy that cleared its target before reading the source would lose the text here.
    target.Assign(target);
    EXPECT_EQ("copied", TextOf(target)) << "assigning a value to itself keeps it";
}

TEST(FormulaValue, Compare)
{
    struct Case
    {
        const char* pszName;
        void (*pfnLeft)(CExtGridCellVariant& cell);
        void (*pfnRight)(CExtGridCellVariant& cell);
        // Only the sign of the result is compared, so Compare may return numbers other than -1, 0
        // and 1.
        int nSign;
    };
    // Two rows guard against comparing raw data. VARIANT_TRUE is stored as -1, so comparing the
    // stored numbers would put true below false. Integer 3 against 2.5 needs a comparison across
    // types, by value and not by type tag.
    const Case cases[] = {
        {"1 < 2", [](CExtGridCellVariant& c) { c.AssignDouble(1.0); },
         [](CExtGridCellVariant& c) { c.AssignDouble(2.0); }, -1},
        {"2 > 1", [](CExtGridCellVariant& c) { c.AssignDouble(2.0); },
         [](CExtGridCellVariant& c) { c.AssignDouble(1.0); }, 1},
        {"equal texts", [](CExtGridCellVariant& c) { c.AssignString("abc"); },
         [](CExtGridCellVariant& c) { c.AssignString("abc"); }, 0},
        {"texts in order", [](CExtGridCellVariant& c) { c.AssignString("abc"); },
         [](CExtGridCellVariant& c) { c.AssignString("abd"); }, -1},
        {"integer 3 against 2.5", [](CExtGridCellVariant& c) { c.AssignInt32(3); },
         [](CExtGridCellVariant& c) { c.AssignDouble(2.5); }, 1},
        {"false < true", [](CExtGridCellVariant& c) { c.AssignBool(false); },
         [](CExtGridCellVariant& c) { c.AssignBool(true); }, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CExtFormulaValue left;
        CExtFormulaValue right;
        c.pfnLeft(left.m_cell);
        c.pfnRight(right.m_cell);
        left.m_nKind = right.m_nKind = CExtFormulaValue::KIND_SINGLE;
        const int nResult = left.Compare(right);
        // Reduces the result to its sign: 7 gives 1 - 0 = 1, -7 gives 0 - 1 = -1 and 0 gives 0.
        EXPECT_EQ(c.nSign, (nResult > 0) - (nResult < 0));
    }
}

TEST(FormulaValue, LiteralNodesWriteTheirValues)
{
    struct Case
    {
        UINT nKind;
        const char* pszText;
        VARTYPE vt;
        const char* pszValueText;
    };
    // A leading zero doesn't mean octal, so "09" is 9, while "0x1F" is hexadecimal, 16 + 15 = 31.
    // An empty string literal still gives a VT_BSTR, which keeps it distinct from an empty value.
    const Case cases[] = {
        {CExtFormulaItem::KIND_INTEGER, "42", VT_I4, "42"},
        {CExtFormulaItem::KIND_INTEGER, "09", VT_I4, "9"},
        {CExtFormulaItem::KIND_INTEGER, "0x1F", VT_I4, "31"},
        {CExtFormulaItem::KIND_FLOATING, "0.5e0", VT_R8, "0.5"},
        {CExtFormulaItem::KIND_FLOATING, "12.0e3", VT_R8, "12000"},
        {CExtFormulaItem::KIND_STRING, "a b", VT_BSTR, "a b"},
        {CExtFormulaItem::KIND_STRING, "", VT_BSTR, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        CExtFormulaItem item(c.nKind);
        item.m_strText = c.pszText;
        CExtFormulaValue value;
        // The value starts with another kind, a range and a boolean, so anything left over from
        // before the call would fail the checks below.
        value.m_nKind = CExtFormulaValue::KIND_RANGE;
        value.m_ranges.AddRect(CRect(0, 0, 1, 1));
        value.m_cell.AssignBool(true);
        EXPECT_TRUE(item.EvaluateLiteral(value));
        EXPECT_EQ(CExtFormulaValue::KIND_SINGLE, value.m_nKind);
        EXPECT_EQ(0, value.m_ranges.GetSize()) << "the value was reset first";
        EXPECT_EQ(c.vt, value.GetValueType());
        EXPECT_EQ(c.pszValueText, TextOf(value));
    }

    // These kinds have no value of their own to write. The call must refuse them before it resets
    // anything, which is why the 2.0 put in the cell has to survive.
    for (UINT nKind : {CExtFormulaItem::KIND_IDENTIFIER, CExtFormulaItem::KIND_ADD, CExtFormulaItem::KIND_EMPTY})
    {
        SCOPED_TRACE(nKind);
        CExtFormulaItem item(nKind);
        item.m_strText = "A1";
        CExtFormulaValue value;
        value.m_cell.AssignDouble(2.0);
        EXPECT_FALSE(item.EvaluateLiteral(value));
        EXPECT_EQ(CExtFormulaValue::KIND_EMPTY, value.m_nKind);
        EXPECT_EQ(2.0, NumberOf(value)) << "not a literal: the value stays";
    }
}

} // namespace
