// The scanner of CExtFormulaParser: the formula text cut into tokens.
#include "toolkit/formula/formula_parser.h"

#include <cctype>

namespace {

// Reads at or past the end of the text see blanks; the input is exhausted
// this many characters beyond its end, so that every token can look ahead.
const int g_nFormulaVirtualBlanks = 13;

bool IsFormulaBlank(char chr)
{
    return chr == ' ' || chr == '\t' || chr == '\r' || chr == '\n';
}

bool IsFormulaDigit(char chr)
{
    return chr >= '0' && chr <= '9';
}

} // namespace

bool CExtFormulaParser::IsExhausted() const
{
    return m_pszText == nullptr || m_nLength <= 0 || m_nPosition >= m_nLength + g_nFormulaVirtualBlanks;
}

char CExtFormulaParser::PeekChar(int nOffset) const
{
    const int nAt = m_nPosition + nOffset;
    if (nAt >= m_nReach)
        m_nReach = nAt + 1;
    if (m_pszText == nullptr || nAt < 0 || nAt >= m_nLength)
        return ' ';
    return m_pszText[nAt];
}

void CExtFormulaParser::Advance()
{
    if (PeekChar() == '\n')
    {
        ++m_nLine;
        m_nColumn = 0;
    }
    else
    {
        ++m_nColumn;
    }
    ++m_nPosition;
}

CExtFormulaParser::ScanMark CExtFormulaParser::Mark() const
{
    return ScanMark{m_nPosition, m_nLine, m_nColumn};
}

void CExtFormulaParser::Restore(const ScanMark& mark)
{
    m_nPosition = mark.nPosition;
    m_nLine = mark.nLine;
    m_nColumn = mark.nColumn;
}

void CExtFormulaParser::RaiseFailure()
{
    AfxThrowUserException();
}

bool CExtFormulaParser::SkipBlanks()
{
    bool bBlanks = false;
    while (!IsExhausted())
    {
        const char chr = PeekChar();
        if (IsFormulaBlank(chr))
        {
            bBlanks = true;
            Advance();
        }
        else if (chr == '/' && PeekChar(1) == '/')
        {
            // To the end of the line (its line feed is a blank).
            Advance();
            Advance();
            while (m_nPosition < m_nLength && PeekChar() != '\n')
                Advance();
        }
        else if (chr == '/' && PeekChar(1) == '*')
        {
            Advance();
            Advance();
            for (;;)
            {
                if (IsExhausted())
                    RaiseFailure(); // unexpected EOF
                if (PeekChar() == '*' && PeekChar(1) == '/')
                    break;
                Advance();
            }
            Advance();
            Advance();
        }
        else
        {
            break;
        }
    }
    return bBlanks;
}

bool CExtFormulaParser::EndsOperand(int nToken)
{
    return nToken == TOKEN_IDENTIFIER || nToken == TOKEN_INTEGER || nToken == TOKEN_FLOATING ||
           nToken == TOKEN_STRING || nToken == ')';
}

bool CExtFormulaParser::StartsOperand(int nToken)
{
    return nToken == TOKEN_IDENTIFIER || nToken == TOKEN_INTEGER || nToken == TOKEN_FLOATING ||
           nToken == TOKEN_STRING || nToken == '(';
}

int CExtFormulaParser::NextToken()
{
    const ScanMark blanks = Mark();
    const bool bBlanks = SkipBlanks();
    int nToken = TOKEN_END;
    if (IsExhausted())
    {
        // The end: an empty token at the end of the text.
        Restore(blanks);
        while (m_nPosition < m_nLength)
            Advance();
        m_strToken.Empty();
        m_nTokenBegin = m_nTokenEnd = m_nPosition;
        m_nTokenBeginLine = m_nTokenEndLine = m_nLine;
        m_nTokenBeginColumn = m_nTokenEndColumn = m_nColumn;
    }
    else
    {
        nToken = TOKEN_BLANKS;
        if (bBlanks && EndsOperand(m_nLastToken))
        {
            // Blanks between two operands are the intersection operator.
            const ScanMark next = Mark();
            const bool bIntersection = StartsOperand(ScanToken());
            Restore(next);
            if (bIntersection)
            {
                m_strToken.Empty();
                m_nTokenBegin = blanks.nPosition;
                m_nTokenBeginLine = blanks.nLine;
                m_nTokenBeginColumn = blanks.nColumn;
                m_nTokenEnd = next.nPosition;
                m_nTokenEndLine = next.nLine;
                m_nTokenEndColumn = next.nColumn;
            }
            else
            {
                nToken = ScanToken();
            }
        }
        else
        {
            nToken = ScanToken();
        }
        ++m_nTokenCount;
    }
    m_nLastToken = nToken;
    return nToken;
}

int CExtFormulaParser::ScanToken()
{
    m_nTokenBegin = m_nPosition;
    m_nTokenBeginLine = m_nLine;
    m_nTokenBeginColumn = m_nColumn;
    m_strToken.Empty();
    const char chr = PeekChar();
    const unsigned char nChr = static_cast<unsigned char>(chr);
    int nToken = nChr;
    if (isalpha(nChr) || chr == '_' || chr == '$')
    {
        do
        {
            m_strToken += PeekChar();
            Advance();
        } while (isalnum(static_cast<unsigned char>(PeekChar())) || PeekChar() == '_' || PeekChar() == '!');
        nToken = TOKEN_IDENTIFIER;
    }
    else if (IsFormulaDigit(chr) && ScanInteger())
    {
        nToken = TOKEN_INTEGER;
    }
    else if ((IsFormulaDigit(chr) || chr == '.') && ScanFloating())
    {
        nToken = TOKEN_FLOATING;
    }
    else if (chr == '"')
    {
        ScanString();
        nToken = TOKEN_STRING;
    }
    else
    {
        // An operator or any other character stands for itself; three
        // operators take two.
        m_strToken = chr;
        Advance();
        const char chrNext = PeekChar();
        if (chr == '>' && chrNext == '=')
            nToken = TOKEN_GREATER_OR_EQUAL;
        else if (chr == '<' && chrNext == '=')
            nToken = TOKEN_LESS_OR_EQUAL;
        else if (chr == '<' && chrNext == '>')
            nToken = TOKEN_NOT_EQUAL;
        if (nToken != nChr)
        {
            m_strToken += chrNext;
            Advance();
        }
    }
    m_nTokenEnd = m_nPosition;
    m_nTokenEndLine = m_nLine;
    m_nTokenEndColumn = m_nColumn;
    return nToken;
}

bool CExtFormulaParser::ScanDigits(CString& strDigits)
{
    bool bAny = false;
    while (IsFormulaDigit(PeekChar()))
    {
        strDigits += PeekChar();
        Advance();
        bAny = true;
    }
    return bAny;
}

// Decimal digits (any leading zeros), or "0x" and hexadecimal digits; not
// when a point, an exponent or an "x" after other digits follows.
bool CExtFormulaParser::ScanInteger()
{
    const ScanMark start = Mark();
    CString strDigits;
    ScanDigits(strDigits);
    const char chrNext = PeekChar();
    if (strDigits == "0" && (chrNext == 'x' || chrNext == 'X'))
    {
        Advance();
        strDigits += 'x';
        while (isxdigit(static_cast<unsigned char>(PeekChar())))
        {
            strDigits += PeekChar();
            Advance();
        }
    }
    else if (chrNext == '.' || chrNext == 'e' || chrNext == 'E' || chrNext == 'x' || chrNext == 'X')
    {
        Restore(start);
        return false;
    }
    m_strToken = strDigits;
    return true;
}

// The normalized text: integer digits ("0" when there are none), ".",
// fraction digits ("0" when there is no point), "e" and the exponent ("0"
// when there is none). A lone point, an "e" without digits after it, and a
// sign without digits after it are no number.
bool CExtFormulaParser::ScanFloating()
{
    const ScanMark start = Mark();
    CString strInteger, strFraction;
    const bool bInteger = ScanDigits(strInteger);
    bool bPoint = false, bFraction = false;
    if (PeekChar() == '.')
    {
        bPoint = true;
        Advance();
        bFraction = ScanDigits(strFraction);
    }
    CString strText = bInteger ? strInteger : CString("0");
    strText += '.';
    strText += bPoint ? strFraction : CString("0");
    strText += 'e';
    if (PeekChar() == 'e' || PeekChar() == 'E')
    {
        Advance();
        const char chrSign = PeekChar();
        if (chrSign == '+' || chrSign == '-')
        {
            if (chrSign == '-')
                strText += '-';
            Advance();
            if (!IsFormulaDigit(PeekChar()))
            {
                Restore(start);
                return false;
            }
        }
        else if (chrSign == '0')
        {
            Advance();
        }
        else if (!IsFormulaDigit(chrSign))
        {
            Restore(start);
            return false;
        }
        ScanDigits(strText);
    }
    else if (!bInteger && !bFraction)
    {
        Restore(start);
        return false;
    }
    else
    {
        strText += '0';
    }
    m_strToken = strText;
    return true;
}

// The text between the quotes, escapes decoded, kept inside its quotes.
void CExtFormulaParser::ScanString()
{
    m_strToken = '"';
    Advance();
    for (;;)
    {
        if (IsExhausted())
            RaiseFailure(); // unexpected EOF
        char chr = PeekChar();
        Advance();
        if (chr == '"')
            break;
        if (chr == '\\')
        {
            if (IsExhausted())
                RaiseFailure(); // unexpected EOF
            chr = PeekChar();
            Advance();
            if (chr == 'n')
                chr = '\n';
            else if (chr == 'r')
                chr = '\r';
            else if (chr == 't')
                chr = '\t';
            else if (IsFormulaDigit(chr) || chr == 'x' || chr == 'X')
                RaiseFailure(); // hex char codes in string values not supported
        }
        m_strToken += chr;
    }
    m_strToken += '"';
}
