// The parse of CExtFormulaParser: a shift-reduce driver over one stack of
// grammar symbols, each with its node. Every token becomes a node (in the
// node set) the moment it is read; reductions link the nodes into the tree.
#include "toolkit/formula/formula_parser.h"

#include "toolkit/formula/formula_item.h"

namespace {

// Stack symbols besides the tokens (which stand for themselves).
enum e_formula_symbol_t : int
{
    // The symbols are negative so that they stay apart from the tokens, which ReadToken never
    // hands on below zero unless TOKEN_END is.
    SYMBOL_BOTTOM = -1,
    // Kept apart from the token '=', which is the comparison: InfixLevel answers 0 for this
    // symbol, so reductions stop at the start of the formula.
    SYMBOL_FORMULA_START = -2, // the leading "="
    SYMBOL_EXPRESSION = -3,
    SYMBOL_ARGUMENTS = -4, // the argument list of a call (a node of kind 0)
    // Differs from a plain '(' so that a closing parenthesis or a comma can tell a call from a
    // grouping.
    SYMBOL_CALL_OPEN = -5, // "(" right after an identifier
    SYMBOL_PLUS = -6,      // a sign
    SYMBOL_MINUS = -7,
    SYMBOL_PREFIX_PERCENT = -8,
};

// Postfix "%" binds between "*" and "^".
const int g_nPostfixPercentLevel = 8;

UINT InfixKind(int nToken)
{
    switch (nToken)
    {
    case '*':
        return CExtFormulaItem::KIND_MULTIPLY;
    case '/':
        return CExtFormulaItem::KIND_DIVIDE;
    case '+':
        return CExtFormulaItem::KIND_ADD;
    case '-':
        return CExtFormulaItem::KIND_SUBTRACT;
    case '<':
        return CExtFormulaItem::KIND_LESS;
    case '>':
        return CExtFormulaItem::KIND_GREATER;
    case CExtFormulaParser::TOKEN_GREATER_OR_EQUAL:
        return CExtFormulaItem::KIND_GREATER_OR_EQUAL;
    case CExtFormulaParser::TOKEN_LESS_OR_EQUAL:
        return CExtFormulaItem::KIND_LESS_OR_EQUAL;
    case CExtFormulaParser::TOKEN_NOT_EQUAL:
        return CExtFormulaItem::KIND_NOT_EQUAL;
    case '&':
        return CExtFormulaItem::KIND_CONCATENATE;
    case '^':
        return CExtFormulaItem::KIND_POWER;
    case '=':
        return CExtFormulaItem::KIND_EQUAL;
    case ':':
        return CExtFormulaItem::KIND_RANGE;
    default:
        return CExtFormulaItem::KIND_INTERSECTION;
    }
}

} // namespace

CExtFormulaParser::CExtFormulaParser()
    : m_pszText(nullptr), m_nLength(0), m_nPosition(0), m_setItems(10), m_nTokenBegin(0), m_nTokenEnd(0), m_nLine(0),
      m_nColumn(0), m_nTokenBeginLine(0), m_nTokenBeginColumn(0), m_nTokenEndLine(0), m_nTokenEndColumn(0),
      m_nTokenCount(0), m_nLastToken(TOKEN_END), m_pRoot(nullptr), m_pStack(nullptr), m_nStackTop(0),
      m_pTokenNode(nullptr), m_bTooDeep(false)
{}

CExtFormulaParser::~CExtFormulaParser()
{
    delete m_pRoot;
    m_pRoot = nullptr;
    DestroyAllNodes();
    delete[] m_pStack;
}

// Keeps the pointer, not a copy, so the text must stay alive until the parse is over. A length
// below 1, zero included, means a null-terminated string that is measured here. Any tree still
// held is destroyed; a caller who wants it takes it with DetachRoot first.
void CExtFormulaParser::SetText(LPCSTR pszText, int nLength)
{
    delete m_pRoot;
    m_pRoot = nullptr;
    DestroyAllNodes();
    delete[] m_pStack;
    m_pStack = nullptr;
    m_nStackTop = 0;
    m_bTooDeep = false;
    m_pszText = pszText;
    if (pszText == nullptr)
        m_nLength = 0;
    else if (nLength < 1)
        m_nLength = static_cast<int>(strlen(pszText));
    else
        m_nLength = nLength;
    m_nPosition = m_nLine = m_nColumn = 0;
    m_nTokenCount = 0;
    m_nLastToken = TOKEN_END;
    m_nTokenBegin = m_nTokenEnd = 0;
    m_nTokenBeginLine = m_nTokenBeginColumn = m_nTokenEndLine = m_nTokenEndColumn = 0;
    m_strToken.Empty();
}

// Hands the tree to the caller, who must delete it; the parser's destructor and next parse then
// find nothing to destroy.
CExtFormulaItem* CExtFormulaParser::DetachRoot()
{
    CExtFormulaItem* pRoot = m_pRoot;
    m_pRoot = nullptr;
    return pRoot;
}

// Runs one parse and settles who owns the nodes. While Run works, each node is in the set, linked
// into a tree or not, so a failure at any point leaves nothing unowned. The scanning position is
// not rewound here but in SetText.
bool CExtFormulaParser::Parse()
{
    delete m_pRoot;
    m_pRoot = nullptr;
    m_nTokenCount = 0;
    m_nLastToken = TOKEN_END;
    m_pTokenNode = nullptr;
    m_bTooDeep = false;
    m_nReach = 0;
    delete[] m_pStack;
    m_pStack = nullptr;
    m_nStackTop = 0;
    try
    {
        // A syntax error or a formula too deep leaves Run as a CUserException and ends as a null
        // root. Other exceptions pass through to the caller; the stack and the set are then freed
        // by the next SetText or the destructor.
        Run();
    }
    catch (CUserException* pException)
    {
        pException->Delete();
    }
    delete[] m_pStack;
    m_pStack = nullptr;
    m_nStackTop = 0;
    if (m_pRoot != nullptr)
        m_pRoot->RemoveFromSet(m_setItems);
    // The root's nodes must have left the set by now, or this would destroy the tree about to be
    // returned. What remains are leftovers such as parentheses and plus signs, or after a failure
    // all the nodes.
    DestroyAllNodes();
    return m_pRoot != nullptr;
}

void CExtFormulaParser::DestroyAllNodes()
{
    CArray<CExtFormulaItem*, CExtFormulaItem*> arrNodes;
    for (POSITION pos = m_setItems.GetStartPosition(); pos != nullptr;)
    {
        CExtFormulaItem* pNode = nullptr;
        bool bValue = false;
        m_setItems.GetNextAssoc(pos, pNode, bValue);
        arrNodes.Add(pNode);
    }
    // The set is emptied before any delete, so it never holds the address of a destroyed node.
    m_setItems.RemoveAll();
    // Every child of a node in the set is in the set too (or in the tree,
    // which owns it): detach them all before destroying any.
    for (INT_PTR i = 0; i < arrNodes.GetSize(); ++i)
        arrNodes[i]->DetachChildren();
    for (INT_PTR i = 0; i < arrNodes.GetSize(); ++i)
        delete arrNodes[i];
}

// ---- the stack ---------------------------------------------------------------

void CExtFormulaParser::Push(int nSymbol, CExtFormulaItem* pNode)
{
    if (m_nStackTop >= STACK_CAPACITY || (pNode != nullptr && pNode->m_nHeight > MAX_TREE_HEIGHT))
    {
        // The stack would overflow, or the tree be too tall to walk: the
        // formula may be well formed, so the failure says why.
        m_bTooDeep = true;
        // RaiseFailure must not return: the lines below would write past the end of the stack. The
        // callers in Run rely on the same.
        RaiseFailure();
    }
    m_pStack[m_nStackTop].nSymbol = nSymbol;
    m_pStack[m_nStackTop].pNode = pNode;
    ++m_nStackTop;
}

CExtFormulaParser::StackEntry& CExtFormulaParser::Top(int nDepth)
{
    // The bottom entry is never popped, so a look two entries down stays in
    // the stack whenever an expression is on top.
    const int nAt = m_nStackTop - 1 - nDepth;
    ASSERT(nAt >= 0);
    return m_pStack[nAt < 0 ? 0 : nAt];
}

void CExtFormulaParser::Pop(int nCount)
{
    // Popping drops only the stack's reference. The node stays in the set, so an exception before
    // it is pushed again or linked does not leak it.
    m_nStackTop -= nCount;
    ASSERT(m_nStackTop >= 1);
}

// Deletes the node with any children it still has, so children worth keeping must be moved out
// first. The key leaves the set as well, or the final clean-up would delete the node a second
// time.
void CExtFormulaParser::DestroyNode(CExtFormulaItem* pNode)
{
    if (pNode == nullptr)
        return;
    m_setItems.RemoveKey(pNode);
    delete pNode;
}

// ---- the tokens --------------------------------------------------------------

int CExtFormulaParser::ReadToken()
{
    m_pTokenNode = nullptr;
    int nToken = NextToken();
    if (nToken < 0)
        nToken = TOKEN_END;
    // At the end there is no node, and m_pTokenNode stays null.
    if (nToken == TOKEN_END)
        return nToken;
    CExtFormulaItem* pNode = new CExtFormulaItem(CExtFormulaItem::KIND_EMPTY);
    try
    {
        // From here on the set owns the node; until the insertion succeeds only this function
        // knows it, hence the delete on failure.
        m_setItems[pNode] = true;
    }
    catch (...)
    {
        delete pNode;
        throw;
    }
    pNode->m_strText = m_strToken;
    // Drops the outer quotes: "ab" has length 4 and keeps the 2 characters from index 1, and ""
    // becomes an empty text.
    if (nToken == TOKEN_STRING && pNode->m_strText.GetLength() >= 2)
        pNode->m_strText = pNode->m_strText.Mid(1, pNode->m_strText.GetLength() - 2);
    pNode->m_nBegin = m_nTokenBegin;
    pNode->m_nEnd = m_nTokenEnd;
    pNode->m_nBeginLine = m_nTokenBeginLine;
    pNode->m_nBeginColumn = m_nTokenBeginColumn;
    pNode->m_nEndLine = m_nTokenEndLine;
    pNode->m_nEndColumn = m_nTokenEndColumn;
    m_pTokenNode = pNode;
    return nToken;
}

// The binding strength of an infix operator, higher binding tighter. 0 means no infix operator,
// which also holds for the parentheses, the comma and the negative stack symbols, so a reduction
// stops at them. Level 8 is left free for the postfix percent. As blanks are looser than ':',
// =A1:B2 B1:C3 intersects two ranges.
int CExtFormulaParser::InfixLevel(int nToken)
{
    switch (nToken)
    {
    case TOKEN_BLANKS:
        return 1;
    case ':':
        return 2;
    case '=':
        return 3;
    case '&':
    case TOKEN_NOT_EQUAL:
        return 4;
    case '<':
    case '>':
    case TOKEN_GREATER_OR_EQUAL:
    case TOKEN_LESS_OR_EQUAL:
        return 5;
    case '+':
    case '-':
        return 6;
    case '*':
    case '/':
        return 7;
    case '^':
        return 9;
    default:
        return 0;
    }
}

// ---- the reductions ----------------------------------------------------------

void CExtFormulaParser::CompleteTerm(CExtFormulaItem* pTerm)
{
    for (;;)
    {
        const int nSymbol = Top().nSymbol;
        if (nSymbol == SYMBOL_PLUS)
        {
            // The sign's node is left for the clean-up.
            Pop();
            continue;
        }
        if (nSymbol != SYMBOL_MINUS && nSymbol != SYMBOL_PREFIX_PERCENT)
            break;
        CExtFormulaItem* pUnary = Top().pNode;
        Pop();
        pUnary->m_nKind = nSymbol == SYMBOL_MINUS ? CExtFormulaItem::KIND_NEGATE : CExtFormulaItem::KIND_PERCENT;
        pUnary->m_strDescription = "unary";
        pUnary->AddChild(pTerm);
        pTerm = pUnary;
    }
    Push(SYMBOL_EXPRESSION, pTerm);
}

// Reduces the operators on the stack that bind at least as tightly as the incoming one; at equal
// level only left-associative ones. In =1+2*3-4 the "-" (6) first reduces "*" (7), then "+" (6),
// giving ((1+(2*3))-4). Level 0 reduces back to the nearest opening symbol, comma or formula
// start.
void CExtFormulaParser::ReduceInfix(int nLevel, bool bRightAssociative)
{
    while (Top().nSymbol == SYMBOL_EXPRESSION)
    {
        const int nTopLevel = InfixLevel(Top(1).nSymbol);
        // The test for 0 is needed on its own: with nLevel 0 neither of the others would stop at a
        // parenthesis, and it would be reduced as an operator.
        if (nTopLevel == 0 || nTopLevel < nLevel || (nTopLevel == nLevel && bRightAssociative))
            break;
        ReduceOneInfix();
    }
}

// Replaces left operand, operator and right operand by one expression. Needs an expression on top
// with an infix operator right under it, as ReduceInfix checks.
void CExtFormulaParser::ReduceOneInfix()
{
    CExtFormulaItem* pRight = Top(0).pNode;
    CExtFormulaItem* pOperator = Top(1).pNode;
    const int nOperator = Top(1).nSymbol;
    CExtFormulaItem* pLeft = Top(2).pNode;
    Pop(3);
    CExtFormulaItem* pResult = pOperator;
    if (nOperator == ':')
    {
        // A range gets a fresh node without text and the span from its left operand's begin to its
        // right operand's end; the node of the ':' is destroyed. The other operators reuse their
        // token's node.
        pResult = new CExtFormulaItem(CExtFormulaItem::KIND_RANGE);
        try
        {
            m_setItems[pResult] = true;
        }
        catch (...)
        {
            delete pResult;
            throw;
        }
        pResult->m_strDescription = "range";
        pResult->CopySpan(pLeft, false, true, false);
        pResult->CopySpan(pRight, false, false, true);
        pResult->AddChild(pLeft);
        pResult->AddChild(pRight);
        DestroyNode(pOperator);
    }
    else if (nOperator == TOKEN_BLANKS)
    {
        // A B C makes one intersection of three.
        pResult->m_nKind = CExtFormulaItem::KIND_INTERSECTION;
        pResult->m_strDescription = "range intersection";
        // The spans are copied before the loop, which may destroy both operands.
        pResult->CopySpan(pLeft, false, true, false);
        pResult->CopySpan(pRight, false, false, true);
        for (CExtFormulaItem* pOperand : {pLeft, pRight})
        {
            if (pOperand->m_nKind == CExtFormulaItem::KIND_INTERSECTION)
            {
                // Called with false because DestroyNode must do the deleting: it also takes the
                // node out of the set. By then the operand's list is empty, so its children
                // survive.
                pResult->AdoptChildren(pOperand, false);
                DestroyNode(pOperand);
            }
            else
            {
                pResult->AddChild(pOperand);
            }
        }
    }
    else
    {
        // The operator's node keeps its text, which GetText prints between the operands, and the
        // span of the operator alone.
        pResult->m_nKind = InfixKind(nOperator);
        pResult->AddChild(pLeft);
        pResult->AddChild(pRight);
    }
    Push(SYMBOL_EXPRESSION, pResult);
}

// Moves the expression on top into the argument list of the open call. For =SUM(1,2) the first
// argument turns "name, open, expression" into "name, open, arguments"; the second finds
// "arguments, comma, expression" and leaves "arguments" on top again.
void CExtFormulaParser::AddArgument()
{
    CExtFormulaItem* pArgument = Top().pNode;
    if (Top(1).nSymbol == SYMBOL_CALL_OPEN)
    {
        CExtFormulaItem* pArguments = new CExtFormulaItem(CExtFormulaItem::KIND_EMPTY);
        try
        {
            m_setItems[pArguments] = true;
        }
        catch (...)
        {
            delete pArguments;
            throw;
        }
        pArguments->AddChild(pArgument);
        Pop();
        Push(SYMBOL_ARGUMENTS, pArguments);
        return;
    }
    // The arguments, ",", the argument.
    CExtFormulaItem* pComma = Top(1).pNode;
    // A comma is pushed only right after this function has run, so the entry below it is the
    // argument list.
    Top(2).pNode->AddChild(pArgument);
    Pop(2);
    DestroyNode(pComma);
}

// Builds the call from the name, the open parenthesis and the list if there is one; a call such as
// F() has none and gives a node without children. On entry the list or the open parenthesis must
// be on top.
void CExtFormulaParser::CloseCall(CExtFormulaItem* pCloseNode)
{
    CExtFormulaItem* pArguments = nullptr;
    if (Top().nSymbol == SYMBOL_ARGUMENTS)
    {
        pArguments = Top().pNode;
        Pop();
    }
    CExtFormulaItem* pOpen = Top(0).pNode;
    CExtFormulaItem* pName = Top(1).pNode;
    Pop(2);
    CExtFormulaItem* pCall = new CExtFormulaItem(CExtFormulaItem::KIND_FUNCTION_CALL);
    try
    {
        m_setItems[pCall] = true;
    }
    catch (...)
    {
        delete pCall;
        throw;
    }
    pCall->m_strText = pName->m_strText;
    pCall->m_strDescription = "function call";
    // The call takes the span of its name only; the arguments keep their own spans and the
    // parentheses are in none.
    pCall->CopySpan(pName, false, true, true);
    if (pArguments != nullptr)
    {
        pCall->AdoptChildren(pArguments, false);
        DestroyNode(pArguments);
    }
    DestroyNode(pName);
    DestroyNode(pOpen);
    DestroyNode(pCloseNode);
    // Goes through CompleteTerm, not Push, so that a sign before the name applies to the whole
    // call.
    CompleteTerm(pCall);
}

// ---- the driver --------------------------------------------------------------

void CExtFormulaParser::Run()
{
    m_pStack = new StackEntry[STACK_CAPACITY];
    m_nStackTop = 0;
    Push(SYMBOL_BOTTOM, nullptr);
    int nToken = ReadToken();
    if (nToken != '=')
        RaiseFailure(); // syntax error
    Push(SYMBOL_FORMULA_START, m_pTokenNode);
    nToken = ReadToken();
    bool bOperandExpected = true;
    for (;;)
    {
        CExtFormulaItem* pNode = m_pTokenNode;
        if (bOperandExpected)
        {
            switch (nToken)
            {
            case TOKEN_IDENTIFIER:
                pNode->m_nKind = CExtFormulaItem::KIND_IDENTIFIER;
                // Only the next token tells a call from a plain name. Reading it replaces
                // m_pTokenNode, and pNode still holds the identifier.
                nToken = ReadToken();
                if (nToken == '(')
                {
                    Push(TOKEN_IDENTIFIER, pNode);
                    Push(SYMBOL_CALL_OPEN, m_pTokenNode);
                    nToken = ReadToken();
                    // An empty argument list has to be caught here, as ")" is no operand.
                    // Otherwise the state stays as it is and the token just read begins the first
                    // argument.
                    if (nToken == ')')
                    {
                        CloseCall(m_pTokenNode);
                        nToken = ReadToken();
                        bOperandExpected = false;
                    }
                }
                else
                {
                    CompleteTerm(pNode);
                    bOperandExpected = false;
                }
                break;
            case TOKEN_INTEGER:
            case TOKEN_FLOATING:
            case TOKEN_STRING:
                pNode->m_nKind = nToken == TOKEN_INTEGER    ? CExtFormulaItem::KIND_INTEGER
                                 : nToken == TOKEN_FLOATING ? CExtFormulaItem::KIND_FLOATING
                                                            : CExtFormulaItem::KIND_STRING;
                CompleteTerm(pNode);
                nToken = ReadToken();
                bOperandExpected = false;
                break;
            case '(':
                Push('(', pNode);
                nToken = ReadToken();
                break;
            case '+':
            case '-':
                Push(nToken == '+' ? SYMBOL_PLUS : SYMBOL_MINUS, pNode);
                nToken = ReadToken();
                break;
            case '%':
                // A sign is followed by its operand, never by "%".
                if (Top().nSymbol == SYMBOL_PLUS || Top().nSymbol == SYMBOL_MINUS)
                    RaiseFailure(); // syntax error
                Push(SYMBOL_PREFIX_PERCENT, pNode);
                nToken = ReadToken();
                break;
            // Also ends formulas with a missing operand, such as "=", "=1+", "=()" or "=F(1,)".
            default:
                RaiseFailure(); // syntax error
            }
            // Each operand case has read its next token itself, so the read at the end of the loop
            // must be skipped.
            continue;
        }
        // An expression is on top: an operator or the end is expected.
        const int nLevel = InfixLevel(nToken);
        if (nLevel > 0)
        {
            // Blanks and '=' group from the right: =1=2=3 becomes (1=(2=3)). Equal operators of
            // the other levels group from the left, so =8-3-2 is ((8-3)-2).
            ReduceInfix(nLevel, nToken == TOKEN_BLANKS || nToken == '=');
            Push(nToken, pNode);
            nToken = ReadToken();
            bOperandExpected = true;
            continue;
        }
        switch (nToken)
        {
        case '%':
        {
            // Only "^" (9) reaches this level, so in =2*3^2% the percent applies to 3^2 and the
            // product waits.
            ReduceInfix(g_nPostfixPercentLevel, false);
            CExtFormulaItem* pOperand = Top().pNode;
            Pop();
            pNode->m_nKind = CExtFormulaItem::KIND_PERCENT;
            pNode->m_strDescription = "unary";
            pNode->AddChild(pOperand);
            // Push is enough here: the signs before the operand were taken in when it was
            // completed, so =-5% is the percent of -5. The state does not change, and an operator
            // or another "%" may follow.
            Push(SYMBOL_EXPRESSION, pNode);
            break;
        }
        case ')':
            // Everything back to the opening symbol becomes one expression; the entry under it
            // then tells what is being closed.
            ReduceInfix(0, false);
            if (Top(1).nSymbol == '(')
            {
                // The parentheses' nodes are left for the clean-up.
                CExtFormulaItem* pInner = Top().pNode;
                Pop(2);
                // The signs before the parentheses now apply to the whole inner expression, as in
                // =-(1+2).
                CompleteTerm(pInner);
            }
            else if (Top(1).nSymbol == SYMBOL_CALL_OPEN || Top(1).nSymbol == ',')
            {
                AddArgument();
                CloseCall(pNode);
            }
            else
            {
                RaiseFailure(); // syntax error
            }
            break;
        case ',':
            // The argument must be one expression before it is added. A comma outside a call, as
            // in =(1,2), fails the test that follows.
            ReduceInfix(0, false);
            if (Top(1).nSymbol != SYMBOL_CALL_OPEN && Top(1).nSymbol != ',')
                RaiseFailure(); // syntax error
            AddArgument();
            Push(',', pNode);
            bOperandExpected = true;
            break;
        case TOKEN_END:
            ReduceInfix(0, false);
            // A complete formula leaves exactly the bottom, the start and one expression. An
            // unclosed parenthesis or call leaves more, so =(1 ends with 4 entries and fails.
            if (m_nStackTop != 3 || Top(1).nSymbol != SYMBOL_FORMULA_START)
                RaiseFailure(); // syntax error
            // The root is still in the set here; Parse takes the whole tree out before it cleans
            // up.
            m_pRoot = Top().pNode;
            DestroyNode(Top(1).pNode);
            Pop(2);
            return;
        default:
            RaiseFailure(); // syntax error
        }
        // Reached only after "%", ")" and ",", which have not read on themselves.
        nToken = ReadToken();
    }
}
