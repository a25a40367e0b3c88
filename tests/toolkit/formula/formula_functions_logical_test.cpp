// The logical, lookup and information functions on a small sheet: truth
// values and the arguments they evaluate, CHOOSE, and the predicates on a
// value's type.
#include "tests/toolkit/formula/function_table.h"

namespace {

using FormulaLogicalTest = FormulaFunctionTableTest;

TEST_F(FormulaLogicalTest, LogicalAndLookup)
{
    const FormulaTableCase cases[] = {
        {"=TRUE()", "BOOL:TRUE", 0, ""},
        {"=FALSE", "BOOL:FALSE", 0, ""},
        {"=TRUE+0", "R8:-1", 0, ""}, // kept: TRUE is -1 in arithmetic
        // AND and OR convert every argument up to the deciding one.
        {"=AND(1, TRUE, \"TRUE\")", "BOOL:TRUE", 0, ""},
        {"=AND(TRUE, 0)", "BOOL:FALSE", 0, ""},
        {"=AND(FALSE, 1/0)", "BOOL:FALSE", 0, ""}, // kept: stops early
        {"=AND(TRUE, 1/0)", "", 3, "(1/0)"},
        {"=AND(A1, B2)", "BOOL:TRUE", 0, ""},
        {"=AND(F1)", "BOOL:FALSE", 0, ""}, // a blank is FALSE
        {"=OR(0, 0)", "BOOL:FALSE", 0, ""},
        {"=OR(0, 2, 1/0)", "BOOL:TRUE", 0, ""},
        {"=OR(0, \"abc\")", "", 24, "\"abc\""},
        {"=OR(B1)", "", 24, "B1"},
        // NOT converts its value.
        {"=NOT(0)", "BOOL:TRUE", 0, ""},
        {"=NOT(5)", "BOOL:FALSE", 0, ""},
        {"=NOT(\"x\")", "", 24, "=NOT(\"x\")"},
        {"=NOT(1/0)", "", 3, "(1/0)"},
        // IF and IFERROR evaluate only the argument chosen.
        {"=IF(FALSE, 1)", "BOOL:FALSE", 0, ""},
        {"=IF(1, 2, 1/0)", "I4:2", 0, ""},
        {"=IF(0, 1/0, \"no\")", "BSTR:no", 0, ""},
        {"=IF(\"x\", 1, 2)", "", 24, "\"x\""},
        {"=IF(A1>2, 1, 2)", "I4:2", 0, ""},
        {"=IFERROR(1/0, 7)", "I4:7", 0, ""},
        {"=IFERROR(5, 1/0)", "I4:5", 0, ""},
        {"=IFERROR(C1, \"bad\")", "BSTR:bad", 0, ""},
        // CHOOSE: the index as an integer, only the chosen value evaluated.
        {"=CHOOSE(2, 10, 20, 30)", "I4:20", 0, ""},
        {"=CHOOSE(1, 10, 1/0)", "I4:10", 0, ""},
        {"=CHOOSE(2.7, 10, 20, 30)", "I4:30", 0, ""},
        {"=CHOOSE(0, 10)", "", 9, "0"},
        {"=CHOOSE(2, 10)", "", 9, "2"},
        {"=CHOOSE(\"x\", 10)", "", 24, "\"x\""},
        {"=CHOOSE(2, 10, 1/0)", "", 3, "(1/0)"},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
}

TEST_F(FormulaLogicalTest, Information)
{
    const FormulaTableCase cases[] = {
        // The error predicates turn a failure into TRUE.
        {"=ISERROR(1/0)", "BOOL:TRUE", 0, ""},
        {"=ISERR(C1)", "BOOL:TRUE", 0, ""},
        {"=ISNA(\"x\"+1)", "BOOL:TRUE", 0, ""},
        {"=ISERROR(1)", "BOOL:FALSE", 0, ""},
        // The others pass the failure on.
        {"=ISNUMBER(1/0)", "", 3, "(1/0)"},
        {"=ISNUMBER(1)", "BOOL:TRUE", 0, ""},
        {"=ISNUMBER(2.5)", "BOOL:TRUE", 0, ""},
        {"=ISNUMBER(\"1\")", "BOOL:FALSE", 0, ""},
        {"=ISNUMBER(TRUE)", "BOOL:FALSE", 0, ""},
        {"=ISNUMBER(F1)", "BOOL:FALSE", 0, ""},
        {"=ISLOGICAL(1<2)", "BOOL:TRUE", 0, ""},
        {"=ISLOGICAL(B2)", "BOOL:TRUE", 0, ""},
        {"=ISLOGICAL(1)", "BOOL:FALSE", 0, ""},
        {"=ISTEXT(\"\")", "BOOL:TRUE", 0, ""},
        {"=ISTEXT(B1)", "BOOL:TRUE", 0, ""},
        {"=ISTEXT(1)", "BOOL:FALSE", 0, ""},
        {"=ISTEXT(F1)", "BOOL:FALSE", 0, ""}, // mended: a blank is no text
        {"=ISNOTEXT(1)", "BOOL:TRUE", 0, ""}, // mended: a number is not text
        {"=ISNOTEXT(F1)", "BOOL:TRUE", 0, ""},
        {"=ISNOTEXT(\"\")", "BOOL:FALSE", 0, ""},
        {"=ISNOTEXT(B1)", "BOOL:FALSE", 0, ""},
        {"=ISBLANK(F1)", "BOOL:TRUE", 0, ""}, // mended: a blank reference
        {"=ISBLANK(A1)", "BOOL:FALSE", 0, ""},
        {"=ISBLANK(\"\")", "BOOL:FALSE", 0, ""},
        {"=ISBLANK(0)", "BOOL:FALSE", 0, ""},
        // Parity of the integer part of |x|.
        {"=ISEVEN(-3.7)", "BOOL:FALSE", 0, ""},
        {"=ISEVEN(2.9)", "BOOL:TRUE", 0, ""},
        {"=ISODD(-3.7)", "BOOL:TRUE", 0, ""},
        {"=ISODD(A3)", "BOOL:TRUE", 0, ""},
        {"=ISEVEN(0)", "BOOL:TRUE", 0, ""},
        {"=ISODD(\"x\")", "", 25, "\"x\""},
        {"=ISEVEN(\"4\")", "BOOL:TRUE", 0, ""},
        // N: numbers stay, texts and dates convert, TRUE is 1.
        {"=N(5)", "I4:5", 0, ""},
        {"=N(\"5\")", "R8:5", 0, ""},
        {"=N(TRUE)", "R8:1", 0, ""}, // mended
        {"=N(FALSE)", "R8:0", 0, ""},
        {"=N(\"x\")", "", 21, "\"x\""},
        {"=N(1/0)", "", 3, "(1/0)"},
        // TYPE never fails.
        {"=TYPE(1)", "I4:1", 0, ""},
        {"=TYPE(\"x\")", "I4:2", 0, ""},
        {"=TYPE(1<2)", "I4:4", 0, ""},
        {"=TYPE(1/0)", "I4:16", 0, ""},
        {"=TYPE(A1:A3)", "", 104, "=TYPE(A1:A3)"}, // the call refuses a range
        {"=TYPE(F1)", "I4:1", 0, ""},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
}

TEST_F(FormulaLogicalTest, NamedRangesAndHelpTexts)
{
    CExtGridRangeSet ranges(CRect(0, 0, 0, 2));
    ASSERT_TRUE(m_manager.SetNamedRange("three", &ranges));
    Check({"=N(three)", "I4:0", 0, ""});
    Check({"=TYPE(three)", "I4:64", 0, ""});

    // The texts are used exactly as written.
    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    EXPECT_STREQ("Returns an integrer representing the data type of a value: number = 1; text = 2; logical value = "
                 "4; error value = 16; array = 64.",
                 pSet->Lookup("TYPE")->GetDescription());
    EXPECT_STREQ("Checks whether a value is an error, and returns TRUE or FALSE.",
                 pSet->Lookup("ISNA")->GetDescription());
    EXPECT_STREQ("logical%d", pSet->Lookup("AND")->GetParameterName(5));
    EXPECT_STREQ("value%d", pSet->Lookup("CHOOSE")->GetParameterName(4));
    EXPECT_STREQ("value_if_false", pSet->Lookup("IF")->GetParameterName(3));
    CString strText;
    pSet->Lookup("IF")->GetHelpText(4, strText);
    EXPECT_STREQ("", strText);
    pSet->Lookup("CHOOSE")->GetHelpText(7, strText);
    EXPECT_STREQ("Value parameter.", strText);
    pSet->Lookup("TRUE")->GetHelpText(-1, strText);
    EXPECT_STREQ("", strText);
}

} // namespace
