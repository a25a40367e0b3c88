// The formula parser: formulas printed back from their trees (the
// precedence, the blanks, calls, failures), the nodes it makes, and that a
// failed parse leaves no node alive.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// The printed tree of a formula, or "(fails)"; the live-node count is back
// where it was after every failed parse.
std::string ParsedText(CExtFormulaParser& parser, const std::string& strFormula)
{
    // Read before SetText, which discards a tree the parser still holds, so the parser must come
    // in empty or the counts below would not match. Each call leaves it that way, by a failed
    // parse or by detaching the root.
    const LONG nLiveBefore = CExtFormulaItem::GetLiveItemCount();
    parser.SetText(strFormula.c_str());
    if (!parser.Parse())
    {
        EXPECT_EQ(nullptr, parser.GetRoot()) << strFormula;
        EXPECT_EQ(nLiveBefore, CExtFormulaItem::GetLiveItemCount()) << "nodes left by " << strFormula;
        return "(fails)";
    }
    // The caller owns a detached root, and deleting it deletes its children too; the last count
    // below depends on both.
    std::unique_ptr<CExtFormulaItem> pRoot(parser.DetachRoot());
    EXPECT_EQ(nullptr, pRoot->m_pParent);
    // The text is copied out while the tree still exists.
    const std::string strText(pRoot->GetText());
    pRoot.reset();
    EXPECT_EQ(nLiveBefore, CExtFormulaItem::GetLiveItemCount()) << "nodes outside the tree of " << strFormula;
    return strText;
}

TEST(FormulaParser, FormulasPrintedBackFromTheirTrees)
{
    // The printed form shows the tree. A binary operator prints parentheses around itself, a unary
    // one also around its operand, and ranges, intersections and calls add none of their own. So
    // -5% prints as (((-(5)))%): the minus gives (-(5)), and the percent wraps that once for its
    // operand and once for itself. Parentheses of the source make no node, which is why ((1))
    // prints as 1.
    const struct
    {
        const char* pszFormula;
        const char* pszText;
    } cases[] = {
        {"=1+2*A1", "=(1+(2*A1))"},
        {"=-5%", "=(((-(5)))%)"},
        // Precedence and associativity, kept as they are: ":" looser than
        // arithmetic and comparison, "=" the loosest value operator and
        // right-associative, "&" on the level of "<>", postfix "%" below "^".
        {"=1-2-3", "=((1-2)-3)"},
        {"=8/4*2", "=((8/4)*2)"},
        {"=2^3^2", "=((2^3)^2)"},
        {"=1+2<3*4", "=((1+2)<(3*4))"},
        {"=1<2=3", "=((1<2)=3)"},
        {"=A1=B1=C1", "=(A1=(B1=C1))"},
        {"=A1&B1<>C1", "=((A1&B1)<>C1)"},
        {"=A1<>B1&C1", "=((A1<>B1)&C1)"},
        {"=1&2<3", "=(1&(2<3))"},
        {"=1>=2", "=(1>=2)"},
        {"=1<=2", "=(1<=2)"},
        {"=1>2", "=(1>2)"},
        {"=A1:B1+C1", "=A1:(B1+C1)"},
        {"=A1:B1=C1", "=A1:(B1=C1)"},
        {"=A1:B1:C1", "=A1:B1:C1"},
        {"=2^3%", "=(((2^3))%)"},
        {"=2*3%", "=(2*((3)%))"},
        {"=2%%", "=((((2)%))%)"},
        {"=%2^3", "=(((2)%)^3)"},
        {"=%-2", "=(((-(2)))%)"},
        {"=-A1^2", "=((-(A1))^2)"},
        {"=-2^2", "=((-(2))^2)"},
        {"=2^-2", "=(2^(-(2)))"},
        {"=--1", "=(-((-(1))))"},
        {"=+1", "=1"},
        {"=+-1", "=(-(1))"},
        {"=(1+2)*3", "=((1+2)*3)"},
        {"=((1))", "=1"},
        {"=-(1+2)", "=(-((1+2)))"},
        // Blanks never change arithmetic.
        {"=1+2 *3", "=(1+(2*3))"},
        {"=2* 3+4", "=((2*3)+4)"},
        {"=1 + 2", "=(1+2)"},
        {"=1+ 2", "=(1+2)"},
        {"=A1 -B1", "=(A1-B1)"},
        {"=1 - -2", "=(1-(-(2)))"},
        {"=- (1)", "=(-(1))"},
        {"=1 +2", "=(1+2)"},
        {"=1 *2", "=(1*2)"},
        {"=2 * 3 + 4", "=((2*3)+4)"},
        {"=- 5", "=(-(5))"},
        {"=A1=B1 &C1", "=(A1=(B1&C1))"},
        {"=A1= B1&C1", "=(A1=(B1&C1))"},
        {"= A1", "=A1"},
        {"  =A1  ", "=A1"},
        {"=( 1 )", "=1"},
        {"=A1 :B2", "=A1:B2"},
        {"=A1: B2", "=A1:B2"},
        {"=1 %", "=((1)%)"},
        // Blanks between operands intersect.
        {"=A1:B3 B2:C3", "=A1:B3 B2:C3"},
        {"=A1 B1 C1", "=A1 B1 C1"},
        {"=(A1 B1) C1", "=A1 B1 C1"},
        {"=A1 B1+1", "=A1 (B1+1)"},
        {"=(1) (2)", "=1 2"},
        {"=F (1)", "=F 1"},
        // Calls.
        {"=SUM()", "=SUM()"},
        {"=SUM( A1 , B1 )", "=SUM(A1,B1)"},
        {"=SUM(1,2+3,MAX(4))", "=SUM(1,(2+3),MAX(4))"},
        {"=-SUM(1)%", "=(((-(SUM(1))))%)"},
        {"=F(A1:B2 C1)", "=F(A1:B2 C1)"},
        // Literals as scanned.
        {"=\"a\"&\"b\"", "=(\"a\"&\"b\")"},
        {"=\"\"", "=\"\""},
        {"=\"a\\\"b\"", "=\"a\"b\""},
        {"=1.5", "=1.5e0"},
        {"=12e3", "=12.0e3"},
        {"=0x1F", "=0x1F"},
        {"=09", "=09"},
        {"=1/*c*/+2", "=(1+2)"},
        {"=1//c", "=1"},
        // Failures.
        {"5", "(fails)"},
        {"A1", "(fails)"},
        {"", "(fails)"},
        {"=", "(fails)"},
        {"=   ", "(fails)"},
        {"==1", "(fails)"},
        {"=\"abc", "(fails)"},
        {"=1/*c", "(fails)"},
        {"=\"\\x41\"", "(fails)"},
        {"=1+", "(fails)"},
        {"=1 +", "(fails)"},
        {"=(1", "(fails)"},
        {"=1)", "(fails)"},
        {"=()", "(fails)"},
        {"=(1,2)", "(fails)"},
        {"=SUM(1,)", "(fails)"},
        {"=SUM(,1)", "(fails)"},
        {"=SUM((1)", "(fails)"},
        {"=SUM(1", "(fails)"},
        {"=-%2", "(fails)"},
        {"=1%2", "(fails)"},
        {"=1 * * 2", "(fails)"},
        {"=A1:", "(fails)"},
        {"=1e", "(fails)"},
        {"=1e+", "(fails)"},
        {"=1;2", "(fails)"},
        {"=1 2 +", "(fails)"},
        {"=A1B1(", "(fails)"},
        {"=$B$2", "(fails)"},
    };
    // One parser serves the whole table, so a formula that follows a failure also shows that
    // nothing of the failed parse remains.
    CExtFormulaParser parser;
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.pszText), ParsedText(parser, c.pszFormula)) << c.pszFormula;
}

// No more than 500 stack entries: 500 nested parentheses fail, 10 parse, and
// a deep failure still leaves no node.
// A failed parse tells how far it looked; every longer text beginning with
// those characters fails too, and the first cut inside them may parse.
TEST(FormulaParser, AFailedParseTellsHowFarItLooked)
{
    // Each of these breaks before its end, some at a token that cannot follow, one in a string
    // that is not closed.
    const char* const failures[] = {"=1+*2+3+4+5", "=A1+B2,C3+D4)", "=SUM(1,,2)+3+4", "=(1+2))+3", "=1+\"abc"};
    CExtFormulaParser parser;
    for (const char* pszText : failures)
    {
        SCOPED_TRACE(pszText);
        const std::string strText(pszText);
        parser.SetText(pszText);
        ASSERT_FALSE(parser.Parse());
        const int nReach = parser.GetReach();
        ASSERT_GT(nReach, 0);
        // Starts one character past the reach, so the characters the failed parse looked at are
        // kept and at least one more follows. The appended "+1" would be a valid continuation
        // after an operand, so a failure here comes from the beginning of the text. When the reach
        // is the whole text, the loop has nothing to run.
        for (int nLength = nReach + 1; nLength <= int(strText.size()); ++nLength)
        {
            const std::string strLonger = strText.substr(0, size_t(nLength)) + "+1";
            parser.SetText(strLonger.c_str());
            EXPECT_FALSE(parser.Parse()) << strLonger;
        }
    }
    // The repair's case: a chain that a comma broke parses once cut before
    // the comma, which lies inside the reach.
    parser.SetText("=A1+B2+C3,B7)");
    ASSERT_FALSE(parser.Parse());
    // The text has 13 characters and the part before the comma 9, so the reach must lie between 10
    // and 13: past the comma, but not past the end.
    EXPECT_LE(parser.GetReach(), int(strlen("=A1+B2+C3,B7)")));
    EXPECT_GT(parser.GetReach(), int(strlen("=A1+B2+C3")));
    // The first 9 characters alone, which is the cut a repair would try.
    parser.SetText("=A1+B2+C3");
    EXPECT_TRUE(parser.Parse());
}

// An argument is never empty, so a text cut after a separator (blanks
// aside) parses with nothing a repair appends to close it: generated
// formulas of calls, operators, ranges, strings and blanks, each cut after
// every comma outside its strings; each cut as it is, closed with ")" and
// with ")()", never parses (the editor's repair skips such candidates).
TEST(FormulaParser, ATextEndingInASeparatorParsesWithNothingAppended)
{
    // Printed with the case number in the failure messages, so that a run of the same build can be
    // repeated up to the failing formula.
    const unsigned nSeed = 20261218;
    std::mt19937 random(nSeed);
    const auto fnPick = [&](int n) { return int(random() % unsigned(n)); };
    // Builds a random formula that is valid by construction. It is a std::function because a
    // lambda needs a name to call itself by.
    std::function<std::string(int)> fnExpression = [&](int nDepth) -> std::string {
        // One atom is a string holding a comma and an open parenthesis, which must not be taken
        // for a separator or a call when the cuts are made.
        const char* const atoms[] = {"A1", "B22", "C3:D4", "7", "2.5", "\"a,b(\"", "TRUE", "x"};
        // From depth 4 on only atoms are made, which ends the recursion; above that, four of five
        // picks nest further.
        switch (nDepth > 3 ? 0 : fnPick(5))
        {
        case 0:
            return atoms[fnPick(8)];
        case 1:
        {
            const char* const functions[] = {"SUM", "IF", "MAX", "ROUND"};
            std::string str = std::string(functions[fnPick(4)]) + "(";
            // One to four arguments, with a comma only before the second and later ones, so no
            // generated call has an empty argument.
            for (int i = 0, n = 1 + fnPick(4); i < n; ++i)
                str += (i > 0 ? std::string(fnPick(3) == 0 ? " , " : ",") : "") + fnExpression(nDepth + 1);
            return str + ")";
        }
        case 2:
            return "(" + fnExpression(nDepth + 1) + ")";
        case 3:
            return "-(" + fnExpression(nDepth + 1) + ")";
        default:
        {
            const char* const operators[] = {"+", "*", "&", "<=", "^", " - "};
            // The operands get no parentheses, so the parser has to sort out the precedence of
            // mixed operators by itself.
            return fnExpression(nDepth + 1) + operators[fnPick(6)] + fnExpression(nDepth + 1);
        }
        }
    };
    CExtFormulaParser parser;
    int nCuts = 0;
    for (int nCase = 0; nCase < 300; ++nCase)
    {
        const std::string strFormula = "=" + fnExpression(0);
        // The uncut formula must parse first; otherwise a cut could fail for a reason that has
        // nothing to do with its separator.
        ASSERT_NE("(fails)", ParsedText(parser, strFormula))
            << "seed " << nSeed << ", case " << nCase << ": " << strFormula;
        bool bInString = false;
        for (size_t i = 0; i < strFormula.size(); ++i)
        {
            // Flips at every quote. This is enough because no atom contains an escaped quote.
            bInString = bInString != (strFormula[i] == '"');
            if (bInString || strFormula[i] != ',')
                continue;
            for (const char* pszBlanks : {"", " ", " \t"})
                for (const char* pszClose : {"", ")", ")()"})
                {
                    // The cut keeps the comma: =SUM(A1,7) becomes "=SUM(A1,", then the same with
                    // ")" and with ")()", and these three again after one blank and after a blank
                    // and a tab, nine texts for each comma.
                    const std::string strCut = strFormula.substr(0, i + 1) + pszBlanks + pszClose;
                    EXPECT_EQ("(fails)", ParsedText(parser, strCut)) << "seed " << nSeed << ", case " << nCase;
                    ++nCuts;
                }
        }
    }
    // At nine texts a comma, this asks for at least 34 commas outside strings, so the generator
    // cannot quietly stop making calls with several arguments.
    EXPECT_GT(nCuts, 300);
}

// Parentheses leave no node behind, so these formulas give a tree of one number whatever their
// depth, and a failure is due to the parser's stack and not to the height of the tree. 497 is the
// deepest nesting tried here that must still parse.
TEST(FormulaParser, NestingStopsAtTheStackCapacity)
{
    CExtFormulaParser parser;
    for (int nDepth : {10, 400, 497, 500, 1000})
    {
        const std::string strFormula = "=" + std::string(nDepth, '(') + "1" + std::string(nDepth, ')');
        EXPECT_EQ(nDepth <= 497 ? std::string("=1") : std::string("(fails)"), ParsedText(parser, strFormula)) << nDepth;
    }
    // Signs nest like parentheses: 600 of them before a number must fail as well.
    std::string strMinus = "=" + std::string(600, '-') + "1";
    EXPECT_EQ("(fails)", ParsedText(parser, strMinus));
}

// No tree taller than the bound: chains, postfix percents, concatenations,
// signs and calls at the bound parse, one level more fails, and so do texts
// of any length; a failure leaves no node.
TEST(FormulaParser, TreesStopAtTheHeightBound)
{
    // Taken from the parser, so the test follows a changed bound. It has to stay at 400 or more,
    // because the shape with signs already uses 400 levels and a negative repeat count adds
    // nothing.
    const int nBound = CExtFormulaParser::MAX_TREE_HEIGHT;
    auto repeat = [](const std::string& str, int nCount) {
        std::string strResult;
        for (int i = 0; i < nCount; ++i)
            strResult += str;
        return strResult;
    };
    // The height counts the levels above the deepest operand, so n operators in a chain make n
    // levels. The 400 parentheses add no level and the chain inside them has the full n. The 400
    // signs and the 200 calls are levels themselves, so their chains are shorter by as many: with
    // n at 1000, 400 signs and 600 multiplications.
    const struct
    {
        std::function<std::string(int)> fnFormula; // of a tree n levels tall
        const char* pszName;
    } shapes[] = {
        {[&](int n) { return "=1" + repeat("+1", n); }, "chain"},
        {[&](int n) { return "=1" + repeat("%", n); }, "percent"},
        {[&](int n) { return "=\"a\"" + repeat("&\"a\"", n); }, "concatenation"},
        {[&](int n) { return "=" + repeat("(", 400) + "1" + repeat("^1", n) + repeat(")", 400); }, "parentheses"},
        {[&](int n) { return "=" + repeat("-", 400) + "1" + repeat("*1", n - 400); }, "signs"},
        {[&](int n) { return "=" + repeat("SUM(", 200) + "1" + repeat("/1", n - 200) + repeat(")", 200); }, "calls"},
    };
    CExtFormulaParser parser;
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(shape.pszName);
        // The pair at the bound and one above it pins the limit exactly, in both directions.
        EXPECT_NE("(fails)", ParsedText(parser, shape.fnFormula(nBound)));
        EXPECT_EQ("(fails)", ParsedText(parser, shape.fnFormula(nBound + 1)));
        // Far past the bound, where work that recursed once per level would show. ParsedText
        // checks for leftover nodes here too.
        EXPECT_EQ("(fails)", ParsedText(parser, shape.fnFormula(10000)));
        EXPECT_EQ("(fails)", ParsedText(parser, shape.fnFormula(100000)));
    }
}

// The nodes of each kind: kind, text, description and children.
TEST(FormulaParser, NodeKindsTextsAndDescriptions)
{
    // An operator's node has the operator as its text. Ranges and intersections have an empty text
    // and are told apart by kind and description. A percent sign before or after its operand makes
    // the same node, and operands separated by blanks gather in one flat intersection, so A1 B2
    // (C3) D4 has four children and not a nested pair of pairs.
    const struct
    {
        const char* pszFormula;
        UINT nKind;
        const char* pszText;
        const char* pszDescription;
        INT_PTR nChildren;
    } cases[] = {
        {"=A1", CExtFormulaItem::KIND_IDENTIFIER, "A1", "", 0},
        {"=12", CExtFormulaItem::KIND_INTEGER, "12", "", 0},
        {"=1.5", CExtFormulaItem::KIND_FLOATING, "1.5e0", "", 0},
        {"=\"x y\"", CExtFormulaItem::KIND_STRING, "x y", "", 0},
        {"=1*2", CExtFormulaItem::KIND_MULTIPLY, "*", "", 2},
        {"=1/2", CExtFormulaItem::KIND_DIVIDE, "/", "", 2},
        {"=1%", CExtFormulaItem::KIND_PERCENT, "%", "unary", 1},
        {"=%1", CExtFormulaItem::KIND_PERCENT, "%", "unary", 1},
        {"=1+2", CExtFormulaItem::KIND_ADD, "+", "", 2},
        {"=1-2", CExtFormulaItem::KIND_SUBTRACT, "-", "", 2},
        {"=1<2", CExtFormulaItem::KIND_LESS, "<", "", 2},
        {"=1>2", CExtFormulaItem::KIND_GREATER, ">", "", 2},
        {"=1>=2", CExtFormulaItem::KIND_GREATER_OR_EQUAL, ">=", "", 2},
        {"=1<=2", CExtFormulaItem::KIND_LESS_OR_EQUAL, "<=", "", 2},
        {"=1<>2", CExtFormulaItem::KIND_NOT_EQUAL, "<>", "", 2},
        {"=1&2", CExtFormulaItem::KIND_CONCATENATE, "&", "", 2},
        {"=1^2", CExtFormulaItem::KIND_POWER, "^", "", 2},
        {"=1=2", CExtFormulaItem::KIND_EQUAL, "=", "", 2},
        {"=-1", CExtFormulaItem::KIND_NEGATE, "-", "unary", 1},
        {"=Fn(1,2,3)", CExtFormulaItem::KIND_FUNCTION_CALL, "Fn", "function call", 3},
        {"=A1:B2", CExtFormulaItem::KIND_RANGE, "", "range", 2},
        {"=A1 B2", CExtFormulaItem::KIND_INTERSECTION, "", "range intersection", 2},
        {"=A1 B2 (C3) D4", CExtFormulaItem::KIND_INTERSECTION, "", "range intersection", 4},
    };
    CExtFormulaParser parser;
    for (const auto& c : cases)
    {
        parser.SetText(c.pszFormula);
        // Ends the test on a failure, since there would be no root to look at below.
        ASSERT_TRUE(parser.Parse()) << c.pszFormula;
        std::unique_ptr<CExtFormulaItem> pRoot(parser.DetachRoot());
        EXPECT_EQ(c.nKind, pRoot->m_nKind) << c.pszFormula;
        EXPECT_EQ(std::string(c.pszText), std::string(pRoot->m_strText)) << c.pszFormula;
        EXPECT_EQ(std::string(c.pszDescription), std::string(pRoot->m_strDescription)) << c.pszFormula;
        // Also an assertion, so that the loop over the children runs with the expected count.
        ASSERT_EQ(c.nChildren, pRoot->GetChildCount()) << c.pszFormula;
        for (INT_PTR i = 0; i < pRoot->GetChildCount(); ++i)
        {
            // The parent links must lead back to the detached root itself. The operands in this
            // table are single tokens, hence no grandchildren.
            EXPECT_EQ(pRoot.get(), pRoot->GetChild(i)->m_pParent) << c.pszFormula;
            EXPECT_EQ(0, pRoot->GetChild(i)->GetChildCount()) << c.pszFormula;
        }
    }
}

// Spans: a token's node keeps the token's; a range and an intersection span
// their operands; a call takes its name's.
TEST(FormulaParser, SpansOfTheNodes)
{
    CExtFormulaParser parser;
    // Offsets in this text: "=" at 0, A1 at 1, the colon at 3, B2 at 4, two blanks, C3 at 8, "+"
    // at 10, SUM at 11, the parenthesis at 14, and 1 at 16. The end of a span is the offset after
    // its last character.
    parser.SetText("=A1:B2  C3+SUM( 1 )");
    ASSERT_TRUE(parser.Parse());
    std::unique_ptr<CExtFormulaItem> pRoot(parser.DetachRoot());
    // The plus binds tighter than the blanks, so the root is the intersection of A1:B2 with
    // C3+SUM(1).
    ASSERT_EQ(CExtFormulaItem::KIND_INTERSECTION, pRoot->m_nKind);
    EXPECT_EQ(1, pRoot->m_nBegin);
    EXPECT_EQ(11, pRoot->m_nEnd); // the end of the "+" node on the right
    CExtFormulaItem* pRange = pRoot->GetChild(0);
    EXPECT_EQ(1, pRange->m_nBegin);
    EXPECT_EQ(6, pRange->m_nEnd);
    CExtFormulaItem* pAdd = pRoot->GetChild(1);
    ASSERT_EQ(CExtFormulaItem::KIND_ADD, pAdd->m_nKind);
    // The span of an operator covers its own sign and not its operands, unlike that of a range.
    EXPECT_EQ(10, pAdd->m_nBegin);
    EXPECT_EQ(11, pAdd->m_nEnd);
    CExtFormulaItem* pCall = pAdd->GetChild(1);
    ASSERT_EQ(CExtFormulaItem::KIND_FUNCTION_CALL, pCall->m_nKind);
    EXPECT_EQ(11, pCall->m_nBegin);
    // Ends before the parenthesis; the arguments lie outside the span of their call.
    EXPECT_EQ(14, pCall->m_nEnd);
    EXPECT_EQ(16, pCall->GetChild(0)->m_nBegin);
    EXPECT_EQ(17, pCall->GetChild(0)->m_nEnd);
}

// A parse discards what the parser still held; the parser's destructor too.
TEST(FormulaParser, TreesNotTakenAreDiscarded)
{
    // The checks compare with this count and not with zero, so nodes alive elsewhere do not
    // disturb them.
    const LONG nLiveBefore = CExtFormulaItem::GetLiveItemCount();
    {
        CExtFormulaParser parser;
        parser.SetText("=1+2");
        ASSERT_TRUE(parser.Parse());
        // Three nodes: the plus and its two numbers.
        EXPECT_EQ(nLiveBefore + 3, CExtFormulaItem::GetLiveItemCount());
        parser.SetText("=A1 B1");
        // SetText alone already drops the old tree, before the next parse starts.
        EXPECT_EQ(nLiveBefore, CExtFormulaItem::GetLiveItemCount());
        ASSERT_TRUE(parser.Parse());
        // Three again: the intersection and its two cells. This tree is left in the parser for the
        // destructor.
        EXPECT_EQ(nLiveBefore + 3, CExtFormulaItem::GetLiveItemCount());
    }
    EXPECT_EQ(nLiveBefore, CExtFormulaItem::GetLiveItemCount());
}

// The values of literal texts: any leading zeros decimal, "0x" hexadecimal.
TEST(FormulaParser, LiteralValues)
{
    // A leading zero does not mean octal, so 017 is 17, and "0x" without digits is 0. The larger
    // values go past 32 bits, and the last one is 2 to the power of 64, one more than an unsigned
    // 64-bit integer holds, so the value has to be built as a double.
    const struct
    {
        const char* pszFormula;
        double dValue;
    } integers[] = {{"=09", 9},
                    {"=08", 8},
                    {"=017", 17},
                    {"=0x1F", 31},
                    {"=0X1f", 31},
                    {"=0x", 0},
                    {"=0", 0},
                    {"=2147483647", 2147483647.0},
                    {"=99999999999", 99999999999.0},
                    {"=0xFFFFFFFFF", 68719476735.0},
                    {"=18446744073709551616", 18446744073709551616.0}};
    CExtFormulaParser parser;
    for (const auto& c : integers)
    {
        parser.SetText(c.pszFormula);
        ASSERT_TRUE(parser.Parse()) << c.pszFormula;
        std::unique_ptr<CExtFormulaItem> pRoot(parser.DetachRoot());
        ASSERT_EQ(CExtFormulaItem::KIND_INTEGER, pRoot->m_nKind) << c.pszFormula;
        // Compared exactly, which works because each of these values has an exact double.
        EXPECT_EQ(c.dValue, CExtFormulaItem::IntegerLiteralValue(pRoot->m_strText)) << c.pszFormula;
    }
    // Either side of the decimal point may lack digits; ".e5" has none at all before its exponent
    // and counts as 0. A leading zero is decimal here too.
    const struct
    {
        const char* pszFormula;
        double dValue;
    } floatings[] = {{"=1.", 1.0},    {"=.5", 0.5},  {"=12e3", 12000.0}, {"=2E-07", 2e-7},
                     {"=1e+05", 1e5}, {"=1e0", 1.0}, {"=.e5", 0.0},      {"=08.5", 8.5}};
    for (const auto& c : floatings)
    {
        parser.SetText(c.pszFormula);
        ASSERT_TRUE(parser.Parse()) << c.pszFormula;
        std::unique_ptr<CExtFormulaItem> pRoot(parser.DetachRoot());
        ASSERT_EQ(CExtFormulaItem::KIND_FLOATING, pRoot->m_nKind) << c.pszFormula;
        // Allows a few units in the last place, as 2e-7 has no exact double.
        EXPECT_DOUBLE_EQ(c.dValue, CExtFormulaItem::FloatingLiteralValue(pRoot->m_strText)) << c.pszFormula;
    }
}

} // namespace
