// The text functions: byte positions in the thread's ANSI code page,
// conversions and range failures with the argument (or the call) blamed.
#include "tests/toolkit/formula/function_table.h"

namespace {

using FormulaTextTest = FormulaFunctionTableTest;

// Rows have the same four parts as in the other function tables. Here 25 means an argument that is
// no number, 32 an empty text given to CODE, 8 a text not found, and 9 a number out of range. CHAR
// blames the whole call for a bad code, whereas LEFT, MID, REPT and REPLACE blame the argument
// itself. Numbers are converted to text first: CODE(12) sees "12" and returns 49 for its "1".
TEST_F(FormulaTextTest, Table)
{
    // Positions count from 1 and from the start of the text even when a search begins later:
    // FIND("b", "abcb", 3) gives 4. REPLACE("abcdef", 2, 3, "X") removes "bcd", and a start past
    // the end appends. SUBSTITUTE resumes after each match and does not rescan what it inserted,
    // so "abab" with "ab" made "abab" ends as "abababab". TRIM strips tabs and line ends at the
    // edges, but inside it shortens runs of spaces and keeps a tab.
    const FormulaTableCase cases[] = {
        {"=CHAR(65)", "BSTR:A", 0, ""},
        {"=CHAR(0)", "", 9, "=CHAR(0)"},
        {"=CHAR(256)", "", 9, "=CHAR(256)"},
        {"=CHAR(\"x\")", "", 25, "=CHAR(\"x\")"},
        {"=CODE(\"A\")", "I4:65", 0, ""},
        {"=CODE(CHAR(200))", "I4:200", 0, ""}, // mended: 1 to 255
        {"=CODE(\"\")", "", 32, "=CODE(\"\")"},
        {"=CODE(12)", "I4:49", 0, ""},
        {"=CONCATENATE(\"a\", 1, B1, TRUE)", "BSTR:a1abc-1", 0, ""}, // TRUE converts as -1
        {"=CONCATENATE(F1, \"x\")", "BSTR:x", 0, ""},
        {"=CONCATENATE(\"a\", 1/0)", "", 3, "(1/0)"},
        {"=EXACT(\"abc\", B1)", "BOOL:TRUE", 0, ""},
        {"=EXACT(\"abc\", \"ABC\")", "BOOL:FALSE", 0, ""},
        {"=EXACT(\"1\", 1)", "BOOL:TRUE", 0, ""},
        // LEFT, RIGHT and MID; count 0 and MID past the end are kept as 9.
        {"=LEFT(\"abc\")", "BSTR:a", 0, ""},
        {"=LEFT(\"abc\", 0)", "", 9, "0"},
        {"=LEFT(\"abc\", 10)", "BSTR:abc", 0, ""},
        {"=LEFT(\"abc\", \"x\")", "", 25, "\"x\""},
        {"=RIGHT(\"abc\", 2)", "BSTR:bc", 0, ""},
        {"=RIGHT(\"abc\")", "BSTR:c", 0, ""},
        {"=RIGHT(\"abc\", 0)", "", 9, "0"},
        {"=MID(\"abc\", 4, 1)", "", 9, "4"},
        {"=MID(\"abc\", 2, 5)", "BSTR:bc", 0, ""},
        {"=MID(\"abc\", 2, 0)", "", 9, "0"},
        {"=MID(\"abc\", 0, 1)", "", 9, "0"},
        {"=LEN(\"abc\")", "I4:3", 0, ""},
        {"=LEN(123.5)", "I4:5", 0, ""},
        {"=LEN(F1)", "I4:0", 0, ""},
        {"=LOWER(\"AbC\")", "BSTR:abc", 0, ""},
        {"=UPPER(B1)", "BSTR:ABC", 0, ""},
        {"=T(5)", "BSTR:", 0, ""},
        {"=T(B1)", "BSTR:abc", 0, ""},
        {"=TRIM(\"  a   b  \")", "BSTR:a b", 0, ""},
        {"=TRIM(\"\t a \r\n\")", "BSTR:a", 0, ""},
        {"=TRIM(\"a \t b\")", "BSTR:a \t b", 0, ""},
        {"=REPT(\"ab\", 3)", "BSTR:ababab", 0, ""},
        {"=REPT(\"ab\", 0)", "BSTR:", 0, ""},
        {"=REPT(\"ab\", -1)", "", 9, "(-(1))"},
        {"=REPT(\"x\", 2000000000)", "", 9, "2000000000"}, // mended: bounded
        {"=REPT(\"x\", 32767)=REPT(\"x\", 32767)", "BOOL:TRUE", 0, ""},
        // FIND and SEARCH.
        {"=FIND(\"b\", \"abcb\", 3)", "I4:4", 0, ""},
        {"=FIND(\"B\", \"abc\")", "", 8, "=FIND(\"B\",\"abc\")"},
        {"=SEARCH(\"B\", \"abc\")", "I4:2", 0, ""},
        {"=SEARCH(\"?\", \"abc\")", "", 8, "=SEARCH(\"?\",\"abc\")"}, // no wildcards
        {"=FIND(\"\", \"abc\", 2)", "I4:2", 0, ""},
        {"=FIND(\"abcd\", \"abc\")", "", 8, "=FIND(\"abcd\",\"abc\")"},
        {"=FIND(\"a\", \"abc\", 4)", "", 9, "4"},
        {"=FIND(\"a\", \"abc\", 0)", "", 9, "0"},
        // REPLACE; mended: an empty new text deletes.
        {"=REPLACE(\"abcdef\", 2, 3, \"X\")", "BSTR:aXef", 0, ""},
        {"=REPLACE(\"abcdef\", 2, 3, \"\")", "BSTR:aef", 0, ""},
        {"=REPLACE(\"abc\", 10, 1, \"X\")", "BSTR:abcX", 0, ""},
        {"=REPLACE(\"abc\", 0, 1, \"X\")", "", 9, "0"},
        {"=REPLACE(\"abc\", 1, -1, \"X\")", "", 9, "(-(1))"},
        // SUBSTITUTE from the left without overlap.
        {"=SUBSTITUTE(\"aaa\", \"a\", \"b\")", "BSTR:bbb", 0, ""},
        {"=SUBSTITUTE(\"aaa\", \"a\", \"b\", 2)", "BSTR:aba", 0, ""},
        {"=SUBSTITUTE(\"aaa\", \"aa\", \"x\")", "BSTR:xa", 0, ""},
        {"=SUBSTITUTE(\"abc\", \"\", \"x\")", "BSTR:abc", 0, ""},
        {"=SUBSTITUTE(\"abab\", \"ab\", \"abab\")", "BSTR:abababab", 0, ""},
        {"=SUBSTITUTE(\"aaa\", \"a\", \"b\", 0)", "", 9, "0"},
        {"=SUBSTITUTE(\"aaa\", \"a\", \"b\", 5)", "BSTR:aaa", 0, ""},
    };
    for (const FormulaTableCase& c : cases)
        Check(c);
}

TEST_F(FormulaTextTest, LongResultsAndHelpTexts)
{
    // CONCATENATE refuses more than 32,767 bytes.
    std::string strValue, strBlamed;
    // 32000 + 767 is exactly the limit of 32,767, and the 768 below goes one byte over. Each REPT
    // stays within its own limit, so the failure comes from CONCATENATE.
    EXPECT_EQ(0, Evaluate("=LEN(CONCATENATE(REPT(\"x\", 32000), REPT(\"y\", 767)))", strValue, strBlamed));
    EXPECT_EQ("I4:32767", strValue);
    EXPECT_EQ(9, Evaluate("=CONCATENATE(REPT(\"x\", 32000), REPT(\"y\", 768))", strValue, strBlamed));

    CExtFormulaFunctionSet* pSet = m_manager.GetFunctionSet();
    EXPECT_STREQ("Returns the starting position of one text string withing another text string. FIND is "
                 "case-sensitive.",
                 pSet->Lookup("FIND")->GetDescription());
    // The name of a repeated argument comes back as a pattern, with %d still in it, even for the
    // ninth argument.
    EXPECT_STREQ("text%d", pSet->Lookup("CONCATENATE")->GetParameterName(9));
    EXPECT_STREQ("instance_num", pSet->Lookup("SUBSTITUTE")->GetParameterName(4));
    EXPECT_STREQ("find_text", pSet->Lookup("SEARCH")->GetParameterName(1));
}

} // namespace

namespace {

// Under a double-byte code page of the thread a character may count two
// bytes.
TEST_F(FormulaTextTest, BytePositionsInADoubleByteCodePage)
{
    // The locale belongs to the thread and would carry over into later tests, so each way out
    // after the change puts it back. The checks below use EXPECT, which goes on after a failure; a
    // failing ASSERT would return before the last line restores the locale.
    const LCID lcidBefore = ::GetThreadLocale();
    if (!::SetThreadLocale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT)))
        GTEST_SKIP() << "no Japanese thread locale";
    CPINFO info = {};
    // The counts below hold only where U+65E5 takes two bytes. In UTF-8, for example, it takes
    // three, and LEN would be 4.
    if (!::GetCPInfo(CP_THREAD_ACP, &info) || info.MaxCharSize != 2)
    {
        ::SetThreadLocale(lcidBefore);
        // GTEST_SKIP returns from the test, so the locale has to be restored before it.
        GTEST_SKIP() << "the thread's code page is not double-byte here";
    }
    // F1 holds one CJK character (U+65E5) and an "a".
    VARIANT var;
    ::VariantInit(&var);
    // The text goes in as a wide string, so the cell's content does not depend on how this source
    // or a formula is encoded. The variant owns the string, and VariantClear frees it.
    var.vt = VT_BSTR;
    // The literal is split because "a" is a hexadecimal digit: written in one piece, the escape
    // would run on and take it in.
    var.bstrVal = ::SysAllocString(L"\x65E5"
                                   L"a");
    // Column comes before row, both from 0, so (5, 0) is F1.
    Cell(5, 0)->AssignVariant(var);
    ::VariantClear(&var);
    std::string strValue, strBlamed;
    // Two bytes for the character and one for the "a" make 3; counting characters would give 2.
    EXPECT_EQ(0, Evaluate("=LEN(F1)", strValue, strBlamed));
    EXPECT_EQ("I4:3", strValue);
    // Without a count RIGHT takes one byte, here the single-byte "a", so the double-byte character
    // is not cut.
    EXPECT_EQ(0, Evaluate("=RIGHT(F1)", strValue, strBlamed));
    EXPECT_EQ("BSTR:a", strValue);
    // The character fills bytes 1 and 2, which puts the "a" at position 3.
    EXPECT_EQ(0, Evaluate("=FIND(\"a\", F1)", strValue, strBlamed));
    EXPECT_EQ("I4:3", strValue);
    ::SetThreadLocale(lcidBefore);
}

} // namespace
