// The item's own parsing: a tag text into the tag name and attribute items,
// a "style" attribute into declarations, a declaration's value into value
// tokens; and the text of generated content.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_value_text.h"

#include <memory>
#include <string>
#include <vector>

namespace {

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The characters a backslash makes literal.
bool IsEscapable(char ch)
{
    return ch == '"' || ch == '\'' || ch == '\\';
}

// The length goes along, so the text is not scanned for its end and a zero character inside would
// not cut it short.
CString ToCString(const std::string& str)
{
    return CString(str.c_str(), static_cast<int>(str.size()));
}

// A copy trimmed of the white-space set with every run of blanks made one.
std::string CollapseBlanks(const std::string& str)
{
    // Only ' ' counts as a blank here; a tab or line break is copied as it is. TokenizeValue
    // therefore turns other white space into blanks before its text gets here. "  a   b " becomes
    // "a b", and a text of blanks alone becomes empty.
    const size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string::npos)
        return std::string();
    const size_t nLast = str.find_last_not_of(' ');
    std::string strResult;
    strResult.reserve(nLast - nFirst + 1);
    for (size_t i = nFirst; i <= nLast; ++i)
        if (str[i] != ' ' || strResult.empty() || strResult.back() != ' ')
            strResult += str[i];
    return strResult;
}

// Appends a value token to a declaration's list.
void AppendToken(CExtRichContentLayout* pLayout, CExtRichContentItemList& listTokens, const std::string& strToken)
{
    // Empty tokens are dropped here, so the tokenizers may flush at each separator without a test:
    // "a,,b" gives two tokens.
    if (strToken.empty())
        return;
    // The token is linked to the one before it but gets no parent. ParseStyleAttribute sets the
    // parent once the declaration's list is complete.
    CExtRichContentItem* pPrev = listTokens.IsEmpty() ? nullptr : listTokens.GetTail();
    CExtRichContentItem* pToken =
        new CExtRichContentItem(pLayout, CExtRichContentItem::ITEM_DECLARATION, nullptr, pPrev);
    pToken->m_strValue = ToCString(strToken);
    listTokens.AddTail(pToken);
}

// Reads a quoted part of an attribute value from just after its opening
// quote: the characters up to the closing quote, without the quotes; a
// backslash makes a quote or a backslash literal, and the other quote
// character (a part quoted inside) is dropped. Returns the position after the
// closing quote (the end when there is none).
int ReadQuotedPart(const CString& strText, int i, char chQuote, std::string& strValue)
{
    // With a double quote as chQuote, the text a 'b' c" gives a b c. When no closing quote comes,
    // the rest of the text is the value and the returned position is the length, which ends the
    // caller's loop as well.
    const int nLength = strText.GetLength();
    while (i < nLength)
    {
        const char ch = strText[i];
        if (ch == '\\' && i + 1 < nLength && IsEscapable(strText[i + 1]))
        {
            strValue += strText[i + 1];
            i += 2;
            continue;
        }
        ++i;
        if (ch == chQuote)
            break;
        if (ch != '"' && ch != '\'')
            strValue += ch;
    }
    return i;
}

} // namespace

// Cuts m_strText into the name, which stays there, and the rest, which goes to m_strValue and is
// scanned for name=value pairs. For a href="x y" id=B the item keeps "a" and gets the attributes
// href with "x y" and id with "B"; names are made lower case, values are not. A false result
// leaves the attributes read so far in the list.
bool CExtRichContentItem::ParseTagText()
{
    const bool bStartTag = m_nKind == ITEM_ELEMENT && !m_bEndTag;
    // End tags, words and other kinds have no attributes and count as parsed. The test for an
    // empty text must come before strTag[0] is read below.
    if ((!bStartTag && m_nKind != ITEM_STYLE_RULE) || m_strText.IsEmpty())
        return true;
    // A copy, since m_strText is cut down to the name while the attributes still have to be taken
    // from the whole text.
    const CString strTag = m_strText;
    const int nLength = strTag.GetLength();
    if (IsWhiteSpace(strTag[0]))
        return false;
    int nNameEnd = 0;
    while (nNameEnd < nLength && !IsWhiteSpace(strTag[nNameEnd]))
        ++nNameEnd;
    int nAttributes = nNameEnd;
    while (nAttributes < nLength && IsWhiteSpace(strTag[nAttributes]))
        ++nAttributes;
    m_strText = strTag.Left(nNameEnd);
    m_strValue = strTag.Mid(nAttributes);

    // A reference to the item's own m_strValue: it must not change during the scan. The loop
    // writes only to the values of the new attribute items.
    const CString& strText = m_strValue;
    const int nTextLength = strText.GetLength();
    std::vector<CExtRichContentItem*> vecAdded;
    std::string strName, strValue;
    bool bValueState = false;
    // A value is given once a quoted part opened or a character other than
    // white space was read: an empty quoted value ends at the next blank too.
    bool bValueGiven = false;
    // Closes the pair read so far and puts the scanner back into the name state. The buffers are
    // copied first and cleared before the item is made, so the next name starts empty.
    const auto endAttribute = [&]() {
        CString strAttributeName = ToCString(strName);
        strAttributeName.Trim(g_szWhiteSpace);
        strAttributeName.MakeLower();
        CString strAttributeValue = ToCString(strValue);
        strAttributeValue.Trim(g_szWhiteSpace);
        strName.clear();
        strValue.clear();
        bValueState = bValueGiven = false;
        if (strAttributeName.IsEmpty())
            return;
        // The item belongs in m_listAttributes; vecAdded only remembers which ones this call
        // added, so that attributes already in the list are not parsed again below.
        CExtRichContentItem* pAttribute = new CExtRichContentItem(m_pLayout, ITEM_ATTRIBUTE, this);
        pAttribute->m_strText = strAttributeName;
        pAttribute->m_strValue = strAttributeValue;
        m_listAttributes.AddTail(pAttribute);
        vecAdded.push_back(pAttribute);
    };
    int i = 0;
    while (i < nTextLength)
    {
        char ch = strText[i];
        // The step of i leaves it on the escaped character, so the code below goes on from there
        // just as for a plain one.
        if (ch == '\\' && i + 1 < nTextLength && IsEscapable(strText[i + 1]))
            ch = strText[++i]; // the backslash goes, the character is read as usual
        if (!bValueState)
        {
            ++i;
            // The name runs up to '=', blanks included, and is trimmed when it is used. In "id =
            // a" the name is read as "id " and the value as " a"; both lose their blanks in
            // endAttribute.
            if (ch != '=')
            {
                strName += ch;
                continue;
            }
            CString strTrimmed = ToCString(strName);
            strTrimmed.Trim(g_szWhiteSpace);
            if (strTrimmed.IsEmpty())
            {
                m_nParseStatus = PARSE_EMPTY_NAME;
                return false;
            }
            bValueState = true;
            bValueGiven = false;
            strValue.clear();
            continue;
        }
        if (IsWhiteSpace(ch))
        {
            ++i;
            // White space ends a value only once it has begun; before that it belongs to the gap
            // after '=' and is trimmed later.
            if (bValueGiven)
                endAttribute();
            else
                strValue += ch;
            continue;
        }
        if (ch == '"' || ch == '\'')
        {
            // Quoted parts and bare characters with no blank between them make one value: a"b c"d
            // gives ab cd.
            i = ReadQuotedPart(strText, i + 1, ch, strValue);
            bValueGiven = true;
            continue;
        }
        strValue += ch;
        bValueGiven = true;
        ++i;
    }
    // The end of the text closes the last value. With id= at the end nothing was given and no
    // attribute is made, while id="" makes one with an empty value.
    if (bValueState && bValueGiven)
        endAttribute();

    for (CExtRichContentItem* pAttribute : vecAdded)
    {
        // ParseStyleAttribute takes a bare double quote as a delimiter and drops it. With a
        // backslash before it the quote comes through as a character, which TokenizeContent needs
        // to tell a quoted text from a keyword.
        pAttribute->m_strValue.Replace("\"", "\\\"");
        if (!pAttribute->ParseStyleAttribute())
            return false;
    }
    return true;
}

// Turns the attribute into a list of declarations, each with its own list of value tokens.
// "color:red; margin:1px 2px" gives color with the token red, and margin with 1px and 2px.
// Attributes of other names are left alone and count as parsed.
bool CExtRichContentItem::ParseStyleAttribute()
{
    if ((m_nKind != ITEM_ATTRIBUTE && m_nKind != ITEM_STYLE_ATTRIBUTE) || m_strText.CompareNoCase("style") != 0)
        return true;
    // The kind must change before the first declaration is added: the three tokenizers are called
    // on this item and do nothing unless it is ITEM_STYLE_ATTRIBUTE.
    m_nKind = ITEM_STYLE_ATTRIBUTE;
    const CString strText = m_strValue;
    const int nLength = strText.GetLength();
    std::string strProperty, strValue;
    bool bValueState = false;
    const auto addDeclaration = [&]() {
        CString strName = ToCString(strProperty);
        strName.Trim(g_szWhiteSpace);
        strName.MakeLower();
        // Taken before the buffer is cleared. The name is trimmed above, the value in the
        // tokenizer that gets it.
        const CString strDeclarationValue = ToCString(strValue);
        strProperty.clear();
        strValue.clear();
        bValueState = false;
        if (strName.IsEmpty())
            return;
        CExtRichContentItem* pDeclaration = new CExtRichContentItem(m_pLayout, ITEM_DECLARATION, this);
        pDeclaration->m_strText = strName;
        m_listAttributes.AddTail(pDeclaration);
        // These two properties need their own splitting: quotes in content carry meaning, and the
        // blanks in a font family name must not end a token as they do in TokenizeValue.
        if (strName == "content")
            TokenizeContent(pDeclaration->m_listAttributes, strDeclarationValue);
        else if (strName == "font-family")
            TokenizeFontFamily(pDeclaration->m_listAttributes, strDeclarationValue);
        else
            TokenizeValue(pDeclaration->m_listAttributes, strDeclarationValue);
        // AppendToken made the tokens without a parent; here they get the declaration that holds
        // them.
        for (POSITION pos = pDeclaration->m_listAttributes.GetHeadPosition(); pos != nullptr;)
            pDeclaration->m_listAttributes.GetNext(pos)->m_pParent = pDeclaration;
    };
    int i = 0;
    while (i < nLength)
    {
        // Bound anew for each character, because the ':' and ';' branches below switch the state.
        std::string& strBuffer = bValueState ? strValue : strProperty;
        const char ch = strText[i];
        if (ch == '\\' && i + 1 < nLength && IsEscapable(strText[i + 1]))
        {
            strBuffer += strText[i + 1];
            i += 2;
            continue;
        }
        ++i;
        if (ch == '"')
        {
            // Between bare quotes ':' and ';' are plain text.
            while (i < nLength && strText[i] != '"')
            {
                if (strText[i] == '\\' && i + 1 < nLength && IsEscapable(strText[i + 1]))
                    ++i;
                strBuffer += strText[i++];
            }
            // Without a closing quote this moves i past the length, which the loop condition
            // allows for.
            ++i; // the closing quote
            continue;
        }
        // Only the first ':' separates name and value; a later one is part of the value.
        if (!bValueState && ch == ':')
        {
            CString strTrimmed = ToCString(strProperty);
            strTrimmed.Trim(g_szWhiteSpace);
            if (strTrimmed.IsEmpty())
            {
                m_nParseStatus = PARSE_EMPTY_NAME;
                return false;
            }
            bValueState = true;
            continue;
        }
        if (bValueState && ch == ';')
        {
            addDeclaration();
            continue;
        }
        strBuffer += ch;
    }
    // The last declaration needs no ';'. Blanks after a final ';' come here too and are dropped in
    // addDeclaration as an empty name. A name without ':' becomes a declaration with an empty
    // value.
    if (!strProperty.empty())
        addDeclaration();
    // The declarations now hold the content, so a second call would find no text and add nothing.
    // After a failure the text stays.
    m_strValue.Empty();
    return true;
}

// Splits at blanks and commas outside quotes and parentheses. "1px  solid rgb(1, 2, 3)" gives 1px,
// solid and rgb(1,2,3): inside parentheses the comma stays and the blanks go.
bool CExtRichContentItem::TokenizeValue(CExtRichContentItemList& listTokens, LPCTSTR pszText)
{
    if (m_nKind != ITEM_STYLE_ATTRIBUTE || pszText == nullptr)
        return true;
    CString strText(pszText);
    strText.Trim(g_szWhiteSpace);
    const int nLength = strText.GetLength();
    const auto charAt = [&strText](int i) {
        const char ch = strText[i];
        return IsWhiteSpace(ch) ? ' ' : ch;
    };
    std::string strToken;
    const auto flush = [&]() {
        AppendToken(m_pLayout, listTokens, CollapseBlanks(strToken));
        strToken.clear();
    };
    bool bQuoted = false, bParenthesised = false;
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = charAt(i);
        if (ch == '"' || ch == '\'')
        {
            bQuoted = !bQuoted;
            continue;
        }
        if (bQuoted)
        {
            // Blanks and commas in quotes do not end the token, though flush still makes a run of
            // blanks one and trims the ends.
            strToken += ch;
            continue;
        }
        if (bParenthesised)
        {
            if (ch == ')')
                bParenthesised = false;
            if (ch != ' ')
                strToken += ch;
            continue;
        }
        if (ch == '(')
        {
            bParenthesised = true;
            strToken += ch;
            continue;
        }
        if (ch == ',')
        {
            flush();
            continue;
        }
        if (ch != ' ')
        {
            strToken += ch;
            continue;
        }
        // A run of blanks counts as one; it ends the token unless what
        // follows or precedes it joins the two sides.
        while (i + 1 < nLength && charAt(i + 1) == ' ')
            ++i;
        const char chNext = i + 1 < nLength ? charAt(i + 1) : '\0';
        // Quoted text may have left blanks at the end of the token, so the search goes back to the
        // last character that is not one.
        const size_t nLastSolid = strToken.find_last_not_of(' ');
        const char chLast = nLastSolid == std::string::npos ? '\0' : strToken[nLastSolid];
        // A blank beside '/' or before '(' does not split: "12px / 14px" stays one token, and so
        // does "rgb (1,2,3)".
        if (chNext == '(' || chNext == '/' || chLast == '/')
            strToken += ' ';
        else
            flush();
    }
    flush();
    return true;
}

// Only commas split, so a name with blanks stays whole even without quotes: Times New Roman, serif
// gives two tokens.
bool CExtRichContentItem::TokenizeFontFamily(CExtRichContentItemList& listTokens, LPCTSTR pszText)
{
    if (m_nKind != ITEM_STYLE_ATTRIBUTE || pszText == nullptr)
        return true;
    CString strText(pszText);
    strText.Trim(g_szWhiteSpace);
    int nStart = 0;
    // The test is <= so that an empty text or one ending in a comma gets a last pass; its empty
    // name is dropped by AppendToken. After the last name nStart is the length plus one, which
    // ends the loop.
    while (nStart <= strText.GetLength())
    {
        int nComma = strText.Find(',', nStart);
        if (nComma < 0)
            nComma = strText.GetLength();
        // A family name may be quoted; its quotes are no part of the name.
        CString strFamily = strText.Mid(nStart, nComma - nStart);
        strFamily.Trim(g_szQuoteTrimSet);
        strFamily.Replace('\t', ' ');
        AppendToken(m_pLayout, listTokens,
                    CollapseBlanks(std::string(static_cast<LPCTSTR>(strFamily), strFamily.GetLength())));
        nStart = nComma + 1;
    }
    return true;
}

// Makes one token at most, in a form ExpandContent can read later, when the attributes are looked
// up. "Chapter " attr(Title) ": " becomes Chapter attr(title): with the blanks inside the quotes
// kept.
bool CExtRichContentItem::TokenizeContent(CExtRichContentItemList& listTokens, LPCTSTR pszText)
{
    if (m_nKind != ITEM_STYLE_ATTRIBUTE || pszText == nullptr)
        return true;
    CString strText(pszText);
    strText.Trim(g_szWhiteSpace);
    const int nLength = strText.GetLength();
    if (nLength == 0)
    {
        // An empty value is stored as the keyword none, which ExpandContent turns into no text.
        AppendToken(m_pLayout, listTokens, "none");
        return true;
    }
    const char chFirst = strText[0], chLast = strText[nLength - 1];
    if (!((chFirst == '"' || chFirst == '\'') && chFirst == chLast))
    {
        // Without quotes at both ends the text goes through whole, so that keywords such as
        // open-quote reach ExpandContent unchanged.
        AppendToken(m_pLayout, listTokens, std::string(static_cast<LPCTSTR>(strText), nLength));
        return true;
    }
    // Two characters are just a pair of quotes with nothing between them.
    if (nLength < 3)
    {
        AppendToken(m_pLayout, listTokens, "none");
        return true;
    }
    // Quoted texts and attribute references; everything else between them
    // goes.
    std::string strContent;
    char chQuote = '\0';
    bool bReference = false;
    std::string strReference;
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = strText[i];
        if (chQuote != '\0')
        {
            if (ch == chQuote)
                chQuote = '\0';
            else
                strContent += ch;
            continue;
        }
        if (bReference)
        {
            if (ch == ')' || ch == '"' || ch == '\'')
            {
                CString strName = ToCString(strReference);
                strName.MakeLower();
                strContent += "attr(";
                strContent.append(static_cast<LPCTSTR>(strName), static_cast<size_t>(strName.GetLength()));
                strContent += ')';
                bReference = false;
                strReference.clear();
            }
            else
            {
                strReference += ch;
            }
            continue;
        }
        if (ch == '"' || ch == '\'')
        {
            chQuote = ch;
            continue;
        }
        if (strText.Mid(i, 5) == "attr(")
        {
            bReference = true;
            // Four here and one from the loop skip the five characters of "attr(".
            i += 4;
        }
    }
    AppendToken(m_pLayout, listTokens, strContent);
    return true;
}

// Resolves a content token against this item's attributes. With a title of A, "attr(title):
// open-quote" gives A: followed by a double quote. Inserted values are not searched again, since
// the scan runs over strText and not over the result.
CString CExtRichContentItem::ExpandContent(LPCTSTR pszText)
{
    CString strResult;
    if (pszText == nullptr)
        return strResult;
    const CString strText(pszText);
    const int nLength = strText.GetLength();
    int i = 0;
    while (i < nLength)
    {
        if (strText.Mid(i, 10) == "open-quote" || strText.Mid(i, 11) == "close-quote")
        {
            strResult += '"';
            // The two keywords differ in length, and the first letter tells which one matched.
            i += strText[i] == 'o' ? 10 : 11;
            continue;
        }
        if (strText.Mid(i, 4) == "none")
        {
            i += 4;
            continue;
        }
        if (strText.Mid(i, 5) == "attr(")
        {
            i += 5;
            // Without a closing parenthesis the rest of the text is the name.
            int nEnd = strText.Find(')', i);
            if (nEnd < 0)
                nEnd = nLength;
            CString strName = strText.Mid(i, nEnd - i);
            strName.Trim(g_szQuoteTrimSet);
            // ParseTagText stores attribute names in lower case. A name the item does not have
            // adds nothing.
            strName.MakeLower();
            if (!strName.IsEmpty())
                if (CExtRichContentItem* pAttribute = FindAttribute(strName))
                    strResult += pAttribute->m_strValue;
            i = nEnd < nLength ? nEnd + 1 : nLength;
            continue;
        }
        strResult += strText[i];
        ++i;
    }
    return strResult;
}
