// The formula scanner: token codes, texts and spans for one text at a time,
// the blanks that are intersections and those that are dropped, comments,
// number and string forms, and the texts it refuses.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_parser.h"

#include <string>
#include <vector>

namespace {

struct ScannedToken
{
    int nCode;
    std::string strText;
    int nBegin, nEnd;
    bool operator==(const ScannedToken& other) const
    {
        return nCode == other.nCode && strText == other.strText && nBegin == other.nBegin && nEnd == other.nEnd;
    }
};

std::ostream& operator<<(std::ostream& os, const ScannedToken& t)
{
    return os << "{" << t.nCode << " \"" << t.strText << "\" " << t.nBegin << "-" << t.nEnd << "}";
}

// The scanner of a parser, run alone.
class ScannerProbe : public CExtFormulaParser
{
public:
    // The tokens of the text up to its end (not listed); false when the
    // scanner raised its failure.
    bool Scan(const char* pszText, std::vector<ScannedToken>& tokens, int nLength = -1)
    {
        SetText(pszText, nLength);
        tokens.clear();
        try
        {
            for (int nGuard = 0; nGuard < 100; ++nGuard)
            {
                const int nCode = NextToken();
                if (nCode == TOKEN_END)
                    return true;
                tokens.push_back({nCode, std::string(m_strToken), m_nTokenBegin, m_nTokenEnd});
            }
        }
        catch (CUserException* pException)
        {
            pException->Delete();
        }
        return false;
    }
    struct Span
    {
        int nBeginLine, nBeginColumn, nEndLine, nEndColumn;
    };
    // The line and column spans of the tokens of the text.
    std::vector<Span> Spans(const char* pszText)
    {
        SetText(pszText);
        std::vector<Span> spans;
        while (NextToken() != TOKEN_END)
            spans.push_back(Span{m_nTokenBeginLine, m_nTokenBeginColumn, m_nTokenEndLine, m_nTokenEndColumn});
        return spans;
    }
};

const int TOKEN_IDENT = CExtFormulaParser::TOKEN_IDENTIFIER;
const int TOKEN_INT = CExtFormulaParser::TOKEN_INTEGER;
const int TOKEN_FLOAT = CExtFormulaParser::TOKEN_FLOATING;
const int TOKEN_STR = CExtFormulaParser::TOKEN_STRING;
const int TOKEN_BLANK = CExtFormulaParser::TOKEN_BLANKS;

TEST(FormulaScanner, TokensTextsAndSpans)
{
    const struct
    {
        const char* pszText;
        std::vector<ScannedToken> tokens;
    } cases[] = {
        {"=A1", {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}}},
        // Blanks before the first token and at the end are silent.
        {"  =A1  ", {{'=', "=", 2, 3}, {TOKEN_IDENT, "A1", 3, 5}}},
        {"= A1", {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 2, 4}}},
        // One intersection per run of blanks between two operands.
        {"=A1 B1", {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}, {TOKEN_BLANK, "", 3, 4}, {TOKEN_IDENT, "B1", 4, 6}}},
        {"=A1 \t\r\n B1",
         {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}, {TOKEN_BLANK, "", 3, 8}, {TOKEN_IDENT, "B1", 8, 10}}},
        {"=(1) (2)",
         {{'=', "=", 0, 1},
          {'(', "(", 1, 2},
          {TOKEN_INT, "1", 2, 3},
          {')', ")", 3, 4},
          {TOKEN_BLANK, "", 4, 5},
          {'(', "(", 5, 6},
          {TOKEN_INT, "2", 6, 7},
          {')', ")", 7, 8}}},
        {"=\"a\" 1.5",
         {{'=', "=", 0, 1}, {TOKEN_STR, "\"a\"", 1, 4}, {TOKEN_BLANK, "", 4, 5}, {TOKEN_FLOAT, "1.5e0", 5, 8}}},
        // Blanks around operators, after "(" and ",", after a sign are
        // dropped; ":" swallows them too.
        {"=A1 : B2", {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}, {':', ":", 4, 5}, {TOKEN_IDENT, "B2", 6, 8}}},
        {"=A1: B2", {{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}, {':', ":", 3, 4}, {TOKEN_IDENT, "B2", 5, 7}}},
        {"=1 +2", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}, {'+', "+", 3, 4}, {TOKEN_INT, "2", 4, 5}}},
        {"=- 5", {{'=', "=", 0, 1}, {'-', "-", 1, 2}, {TOKEN_INT, "5", 3, 4}}},
        {"=F( 1 , 2 )",
         {{'=', "=", 0, 1},
          {TOKEN_IDENT, "F", 1, 2},
          {'(', "(", 2, 3},
          {TOKEN_INT, "1", 4, 5},
          {',', ",", 6, 7},
          {TOKEN_INT, "2", 8, 9},
          {')', ")", 10, 11}}},
        {"=F (1)",
         {{'=', "=", 0, 1},
          {TOKEN_IDENT, "F", 1, 2},
          {TOKEN_BLANK, "", 2, 3},
          {'(', "(", 3, 4},
          {TOKEN_INT, "1", 4, 5},
          {')', ")", 5, 6}}},
        // Comments are skipped; blanks around them still count as blanks.
        {"=1//note", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}}},
        {"=1/*note*/", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}}},
        {"=1 /*x*/ 2", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}, {TOKEN_BLANK, "", 2, 9}, {TOKEN_INT, "2", 9, 10}}},
        {"=1/*x*/2", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}, {TOKEN_INT, "2", 7, 8}}},
        {"=1//x\n+2", {{'=', "=", 0, 1}, {TOKEN_INT, "1", 1, 2}, {'+', "+", 6, 7}, {TOKEN_INT, "2", 7, 8}}},
        {"=4/2", {{'=', "=", 0, 1}, {TOKEN_INT, "4", 1, 2}, {'/', "/", 2, 3}, {TOKEN_INT, "2", 3, 4}}},
        // Identifiers: "_" or "$" may start one; "!" may follow, "$" not.
        {"=Sheet1!A1", {{'=', "=", 0, 1}, {TOKEN_IDENT, "Sheet1!A1", 1, 10}}},
        {"=_a$b!c", {{'=', "=", 0, 1}, {TOKEN_IDENT, "_a", 1, 3}, {TOKEN_IDENT, "$b!c", 3, 7}}},
        {"=!a", {{'=', "=", 0, 1}, {'!', "!", 1, 2}, {TOKEN_IDENT, "a", 2, 3}}},
        // Integers: leading zeros stay decimal digits, "0x" hexadecimal.
        {"=09", {{'=', "=", 0, 1}, {TOKEN_INT, "09", 1, 3}}},
        {"=007", {{'=', "=", 0, 1}, {TOKEN_INT, "007", 1, 4}}},
        {"=0x1F", {{'=', "=", 0, 1}, {TOKEN_INT, "0x1F", 1, 5}}},
        {"=0X1f", {{'=', "=", 0, 1}, {TOKEN_INT, "0x1f", 1, 5}}},
        {"=0x", {{'=', "=", 0, 1}, {TOKEN_INT, "0x", 1, 3}}},
        // Floating numbers in their normalized text.
        {"=12e3", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "12.0e3", 1, 5}}},
        {"=.5", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "0.5e0", 1, 3}}},
        {"=1.", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "1.e0", 1, 3}}},
        {"=1.25", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "1.25e0", 1, 5}}},
        {"=2E-07", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "2.0e-07", 1, 6}}},
        {"=2E07", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "2.0e7", 1, 5}}},
        {"=1e+05", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "1.0e05", 1, 6}}},
        {"=08.5", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "08.5e0", 1, 5}}},
        {"=.e5", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "0.e5", 1, 4}}},
        {"=12x", {{'=', "=", 0, 1}, {TOKEN_FLOAT, "12.0e0", 1, 3}, {TOKEN_IDENT, "x", 3, 4}}},
        // No number: the digit alone, then what follows.
        {"=1e", {{'=', "=", 0, 1}, {'1', "1", 1, 2}, {TOKEN_IDENT, "e", 2, 3}}},
        {"=1e+", {{'=', "=", 0, 1}, {'1', "1", 1, 2}, {TOKEN_IDENT, "e", 2, 3}, {'+', "+", 3, 4}}},
        {"=1e-", {{'=', "=", 0, 1}, {'1', "1", 1, 2}, {TOKEN_IDENT, "e", 2, 3}, {'-', "-", 3, 4}}},
        {"=.", {{'=', "=", 0, 1}, {'.', ".", 1, 2}}},
        // Strings keep their quotes here; escapes are decoded.
        {"=\"a\\tb\"", {{'=', "=", 0, 1}, {TOKEN_STR, "\"a\tb\"", 1, 7}}},
        {"=\"\\n\\r\\q\\\\\"", {{'=', "=", 0, 1}, {TOKEN_STR, "\"\n\rq\\\"", 1, 11}}},
        {"=\"say \\\"hi\\\"\"", {{'=', "=", 0, 1}, {TOKEN_STR, "\"say \"hi\"\"", 1, 13}}},
        {"=\"\"", {{'=', "=", 0, 1}, {TOKEN_STR, "\"\"", 1, 3}}},
        // Operators, two-character ones included.
        {"=a>=b<=c<>d>e<f",
         {{'=', "=", 0, 1},
          {TOKEN_IDENT, "a", 1, 2},
          {261, ">=", 2, 4},
          {TOKEN_IDENT, "b", 4, 5},
          {262, "<=", 5, 7},
          {TOKEN_IDENT, "c", 7, 8},
          {263, "<>", 8, 10},
          {TOKEN_IDENT, "d", 10, 11},
          {'>', ">", 11, 12},
          {TOKEN_IDENT, "e", 12, 13},
          {'<', "<", 13, 14},
          {TOKEN_IDENT, "f", 14, 15}}},
        {"=%&^;", {{'=', "=", 0, 1}, {'%', "%", 1, 2}, {'&', "&", 2, 3}, {'^', "^", 3, 4}, {';', ";", 4, 5}}},
        {"", {}},
        {"   ", {}},
    };
    ScannerProbe scanner;
    for (const auto& c : cases)
    {
        std::vector<ScannedToken> tokens;
        EXPECT_TRUE(scanner.Scan(c.pszText, tokens)) << c.pszText;
        EXPECT_EQ(c.tokens, tokens) << c.pszText;
    }
    // A length shorter than the text ends it there.
    std::vector<ScannedToken> tokens;
    EXPECT_TRUE(scanner.Scan("=A1+B1", tokens, 4));
    EXPECT_EQ((std::vector<ScannedToken>{{'=', "=", 0, 1}, {TOKEN_IDENT, "A1", 1, 3}, {'+', "+", 3, 4}}), tokens);
    EXPECT_TRUE(scanner.Scan(nullptr, tokens));
    EXPECT_TRUE(tokens.empty());
}

TEST(FormulaScanner, FailuresOfUnclosedAndNumericEscapes)
{
    const char* const failures[] = {
        "=\"abc",       // unclosed string
        "=\"abc\\",     // ... ending in a backslash
        "=1/*note",     // unclosed comment
        "=1 /* note *", // ...
        "=\"\\x41\"",   // numeric escapes
        "=\"\\X41\"",   //
        "=\"\\0\"",     //
        "=\"a\\9\"",    //
        "=A1 \"open",   // an unclosed string after blanks
    };
    ScannerProbe scanner;
    for (const char* pszText : failures)
    {
        std::vector<ScannedToken> tokens;
        EXPECT_FALSE(scanner.Scan(pszText, tokens)) << pszText;
    }
}

// Lines count line feeds from 0, columns the characters since the last one.
TEST(FormulaScanner, LinesAndColumnsOfSpans)
{
    ScannerProbe scanner;
    const std::vector<ScannerProbe::Span> spans = scanner.Spans("=1+\n  AB12\n*\"x\ny\"");
    ASSERT_EQ(6u, spans.size());
    const struct
    {
        size_t nToken;
        ScannerProbe::Span span;
    } cases[] = {
        {0, {0, 0, 0, 1}}, // "="
        {2, {0, 2, 0, 3}}, // "+"
        {3, {1, 2, 1, 6}}, // "AB12"
        {4, {2, 0, 2, 1}}, // "*"
        {5, {2, 1, 3, 2}}, // the string over two lines
    };
    for (const auto& c : cases)
    {
        const ScannerProbe::Span& span = spans[c.nToken];
        EXPECT_EQ(c.span.nBeginLine, span.nBeginLine) << c.nToken;
        EXPECT_EQ(c.span.nBeginColumn, span.nBeginColumn) << c.nToken;
        EXPECT_EQ(c.span.nEndLine, span.nEndLine) << c.nToken;
        EXPECT_EQ(c.span.nEndColumn, span.nEndColumn) << c.nToken;
    }
}

} // namespace
