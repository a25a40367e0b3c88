// CExtFormulaParser: turns a formula text into a tree of CExtFormulaItem
// nodes. A formula starts with "="; SetText gives the text (the caller keeps
// it alive until Parse returns), Parse builds the tree, and the caller takes
// the root over with DetachRoot. One parser belongs to each data manager and
// serves every parse of its sheet.
//
// Scanning. The scanner cuts the text into tokens: identifiers (a letter, "_"
// or "$" first, then letters, digits, "_" and "!"), integers (digits, or "0x"
// and hexadecimal digits), floating numbers (normalized: 12e3 is 12.0e3, .5
// is 0.5e0, 1. is 1.e0, 2E-07 is 2.0e-07), strings (in double quotes; a
// backslash gives a line feed before n, a carriage return before r, a tab
// before t, the next character itself before anything else but a digit or
// x), the operators ">=", "<=" and "<>", and single characters. "//" and
// "/* */" comments are skipped. Each token records its span: begin and end
// character positions (end exclusive), each with its line (counting line
// feeds from 0) and column. Reads past the end of the text see blanks; the
// input is exhausted 13 characters beyond its end.
//
// Blanks never change arithmetic. A run of blanks is the intersection
// operator (token 32) only between the end of an operand (identifier,
// literal, ")") and the start of one (identifier, literal, "("); anywhere
// else (around operators, after "(" and ",", after a sign, at both ends) it
// is dropped. So =1+2 *3 is 1+(2*3), =- 5 is -5 and =A1:B3 B2:C3 intersects.
//
// Grammar, from the loosest binding operator to the tightest:
//   intersection (blanks; right-associative), ":", "=" (right-associative),
//   "&" and "<>", the comparisons "<" ">" ">=" "<=", "+" and "-", "*" and
//   "/", postfix "%", "^". The other operators are left-associative. A sign
//   applies to the term right after it (-2^2 is (-2)^2); a prefix "%" applies
//   to the operand after it before anything else (%2^3 is (%2)^3). Terms are
//   identifiers, literals, parenthesized expressions and calls: an
//   identifier directly followed by "(", with arguments separated by ",".
//
// Failures (a syntax error, an unclosed string or comment, a numeric escape
// in a string, more than 500 entries of nesting, a tree more than 1,000
// levels tall; IsTooDeep tells the last two) are raised inside as the
// framework's user exception and caught by Parse, which then answers false:
// every node the attempt made is destroyed through the node set.
#pragma once

#include "framework/framework.h"
#include "toolkit/formula/formula_maps.h"

class CExtFormulaItem;

class CExtFormulaParser
{
public:
    // Token codes besides the characters themselves.
    enum e_token_t : int
    {
        TOKEN_END = 0,
        TOKEN_BLANKS = 32, // the intersection operator
        TOKEN_FLOATING = 257,
        TOKEN_INTEGER = 258,
        TOKEN_STRING = 259,
        TOKEN_IDENTIFIER = 260,
        TOKEN_GREATER_OR_EQUAL = 261,
        TOKEN_LESS_OR_EQUAL = 262,
        TOKEN_NOT_EQUAL = 263,
    };
    // The parse stack never holds more entries than this, and no tree is
    // taller than MAX_TREE_HEIGHT levels below its root. Left-associative
    // chains (=1+1+...) and postfix "%" grow the tree without growing the
    // stack; every walk of a tree (evaluation, printing, colouring,
    // references, destruction) goes down it by recursion, so a taller tree
    // fails like a deeper stack.
    enum
    {
        STACK_CAPACITY = 500,
        MAX_TREE_HEIGHT = 1000
    };

    CExtFormulaParser();
    virtual ~CExtFormulaParser();
    CExtFormulaParser(const CExtFormulaParser&) = delete;
    CExtFormulaParser& operator=(const CExtFormulaParser&) = delete;

    // Discards the previous tree and nodes and points the scanner at the
    // text: nLength below 1 means up to the terminating zero, a null text
    // is empty.
    void SetText(LPCSTR pszText, int nLength = -1);
    // True when a tree was made; its root is then GetRoot().
    bool Parse();
    CExtFormulaItem* GetRoot() const { return m_pRoot; }
    // Hands the tree over to the caller.
    CExtFormulaItem* DetachRoot();
    // Whether the last Parse failed on the bounds above (more stack entries
    // or a taller tree than they allow) rather than on the syntax.
    bool IsTooDeep() const { return m_bTooDeep; }
    // How many leading characters of the text the last Parse examined (the
    // farthest it looked, plus one). A failed parse fails the same way on
    // any longer text that begins with those characters: its repair need
    // not try such texts.
    int GetReach() const { return m_nReach; }

protected:
    struct StackEntry
    {
        int nSymbol;
        CExtFormulaItem* pNode;
    };

    // ---- the scanner ----
    // The next token's code; its text and span in the members below.
    int NextToken();
    bool IsExhausted() const;
    char PeekChar(int nOffset = 0) const;
    void Advance();
    struct ScanMark
    {
        int nPosition, nLine, nColumn;
    };
    ScanMark Mark() const;
    void Restore(const ScanMark& mark);
    // Skips blanks and comments; true when there were blanks.
    bool SkipBlanks();
    // The token at the position (no blanks or comments before it).
    int ScanToken();
    bool ScanDigits(CString& strDigits);
    bool ScanInteger();
    bool ScanFloating();
    void ScanString();
    static bool EndsOperand(int nToken);
    static bool StartsOperand(int nToken);
    [[noreturn]] static void RaiseFailure();

    // ---- the parse ----
    void Run();
    // The next token, with its node entered into the node set.
    int ReadToken();
    void Push(int nSymbol, CExtFormulaItem* pNode);
    StackEntry& Top(int nDepth = 0);
    void Pop(int nCount = 1);
    void DestroyNode(CExtFormulaItem* pNode);
    // After a term: applies the signs and prefix percents before it.
    void CompleteTerm(CExtFormulaItem* pTerm);
    // Reduces the infix operations on top while they bind tighter than an
    // operator of the level (or as tight, when it is left-associative).
    void ReduceInfix(int nLevel, bool bRightAssociative);
    void ReduceOneInfix();
    // ")" and "," inside a call's parentheses.
    void AddArgument();
    void CloseCall(CExtFormulaItem* pCloseNode);
    static int InfixLevel(int nToken);
    void DestroyAllNodes();

    // The text and the scanner's state.
    LPCSTR m_pszText;
    int m_nLength;
    int m_nPosition;
    CExtFormulaItemSet m_setItems;
    CString m_strToken;
    int m_nTokenBegin, m_nTokenEnd;
    int m_nLine, m_nColumn;
    int m_nTokenBeginLine, m_nTokenBeginColumn, m_nTokenEndLine, m_nTokenEndColumn;
    int m_nTokenCount;
    int m_nLastToken;
    CExtFormulaItem* m_pRoot;
    // The parse stack (symbols with their nodes), made for each parse.
    StackEntry* m_pStack;
    int m_nStackTop; // entries in use
    CExtFormulaItem* m_pTokenNode;
    bool m_bTooDeep;
    mutable int m_nReach = 0;
};
