// The parsers of the rich-content document: mark-up (a forgiving one-pass
// tokenizer and a tree builder that closes what the text leaves implied),
// style-sheet text, plain text with the DT_ flags, and the splitting of text
// tokens into words and blank runs with their character references.
#include "toolkit/text/rich_content_layout.h"

#include "toolkit/text/rich_character_references.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_value_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool IsAsciiLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

int HexDigitValue(char ch)
{
    if (IsAsciiDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A character that can belong to the name of a character reference.
bool IsReferenceNameChar(char ch)
{
    return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '#';
}

std::string ToStdString(const CString& str)
{
    return std::string(static_cast<LPCTSTR>(str), static_cast<size_t>(str.GetLength()));
}

// ---- tag sets of the tree builder ------------------------------------------------

enum e_tag_set_t : unsigned
{
    TAG_PARAGRAPH = 0x01,  // p, colgroup
    TAG_SIBLING = 0x02,    // closes an open sibling of its own name
    TAG_BLOCK = 0x04,      // block-level elements
    TAG_SECTION = 0x08,    // thead, tbody, tfoot
    TAG_CELL = 0x10,       // th, td
    TAG_LIST = 0x20,       // ol, ul
    TAG_DEFINITION = 0x40, // dd, dt
};

// The sets a lower-case tag name belongs to (0 for none). The table is built
// on first use and kept until exit.
unsigned GetTagSets(const CString& strName)
{
    static const std::unordered_map<std::string, unsigned> s_mapSets = [] {
        std::unordered_map<std::string, unsigned> map;
        const auto add = [&map](const char* const* ppszNames, size_t nCount, unsigned nSet) {
            for (size_t i = 0; i < nCount; ++i)
                map[ppszNames[i]] |= nSet;
        };
        static const char* const s_arrParagraph[] = {"p", "colgroup"};
        static const char* const s_arrSibling[] = {"dd", "dt", "li", "option", "td", "th", "tr"};
        static const char* const s_arrBlock[] = {
            "html", "body",     "p",  "div", "layer", "nav",       "marquee", "address",  "blockquote", "center",
            "h1",   "h2",       "h3", "h4",  "h5",    "h6",        "table",   "thead",    "tbody",      "tfoot",
            "col",  "colgroup", "tr", "td",  "th",    "caption",   "ul",      "menu",     "dir",        "ol",
            "dd",   "dl",       "dt", "pre", "xmp",   "plaintext", "listing", "frameset", "frame"};
        static_assert(sizeof s_arrBlock / sizeof s_arrBlock[0] == 39, "39 block elements");
        static const char* const s_arrSection[] = {"thead", "tbody", "tfoot"};
        static const char* const s_arrCell[] = {"th", "td"};
        static const char* const s_arrList[] = {"ol", "ul"};
        static const char* const s_arrDefinition[] = {"dd", "dt"};
        add(s_arrParagraph, 2, TAG_PARAGRAPH);
        add(s_arrSibling, 7, TAG_SIBLING);
        add(s_arrBlock, 39, TAG_BLOCK);
        add(s_arrSection, 3, TAG_SECTION);
        add(s_arrCell, 2, TAG_CELL);
        add(s_arrList, 2, TAG_LIST);
        add(s_arrDefinition, 2, TAG_DEFINITION);
        return map;
    }();
    const auto it = s_mapSets.find(ToStdString(strName));
    return it != s_mapSets.end() ? it->second : 0;
}

// The kind of a head element by its name (any case); 0 for other names.
int GetHeadElementKind(const CString& strName)
{
    static const struct
    {
        const char* pszName;
        int nKind;
    } s_arrHeadElements[] = {
        {"title", CExtRichContentItem::ITEM_TITLE},   {"style", CExtRichContentItem::ITEM_STYLE},
        {"script", CExtRichContentItem::ITEM_SCRIPT}, {"meta", CExtRichContentItem::ITEM_META},
        {"link", CExtRichContentItem::ITEM_LINK},
    };
    for (const auto& entry : s_arrHeadElements)
        if (strName.CompareNoCase(entry.pszName) == 0)
            return entry.nKind;
    return 0;
}

// Appends an item to a parent's children, linking it after the last one.
void AppendChild(CExtRichContentItem* pParent, CExtRichContentItem* pChild)
{
    pChild->m_pParent = pParent;
    pChild->m_pNext = nullptr;
    pChild->m_pPrev = pParent->m_listChildren.IsEmpty() ? nullptr : pParent->m_listChildren.GetTail();
    if (pChild->m_pPrev != nullptr)
        pChild->m_pPrev->m_pNext = pChild;
    pParent->m_listChildren.AddTail(pChild);
}

// ---- the mark-up tokenizer -------------------------------------------------------

class MarkupTokenizer
{
public:
    MarkupTokenizer(CExtRichContentLayout& layout, const char* pszText, size_t nLength)
        : m_layout(layout), m_pszText(pszText), m_nLength(nLength)
    {}

    // Cuts the text into tokens and items; false when a token stopped the
    // parse (a malformed tag, a text that could not be split).
    bool Run()
    {
        bool bInTag = false;
        size_t i = 0;
        while (i < m_nLength)
        {
            if (!bInTag && !m_strRawTextEnd.empty())
            {
                // The content of a script or style element is its text up to
                // its own end tag: a "<" in it (a comparison, a comment
                // marker, a CDATA section) opens no tag. Without the end tag
                // it runs to the end of the text.
                const size_t nEnd = FindRawTextEnd(i);
                m_strBuffer.append(m_pszText + i, nEnd - i);
                m_strRawTextEnd.clear();
                i = nEnd;
                continue;
            }
            if (!bInTag && StartsWith(i, "<!--"))
            {
                const size_t nEnd = Find(i + 4, "-->");
                if (nEnd == std::string::npos)
                    break;
                i = nEnd + 3;
                continue;
            }
            // A processing instruction ("<?xml version=...?>" heads XHTML
            // pages) is no text of the document: it ends at the next ">".
            if (!bInTag && StartsWith(i, "<?"))
            {
                const size_t nEnd = Find(i + 2, ">");
                if (nEnd == std::string::npos)
                    break;
                i = nEnd + 1;
                continue;
            }
            const char ch = m_pszText[i];
            if (!bInTag)
            {
                if (ch == '<' && i + 1 < m_nLength &&
                    (IsAsciiLetter(m_pszText[i + 1]) || m_pszText[i + 1] == '/' || m_pszText[i + 1] == '!'))
                {
                    // The text before the tag waits until the tag is closed.
                    m_strPendingText.swap(m_strBuffer);
                    m_strBuffer.clear();
                    bInTag = true;
                    ++i;
                    continue;
                }
                m_strBuffer += ch;
                ++i;
                continue;
            }
            if (ch == '>')
            {
                if (!EmitTag(false))
                    return false;
                bInTag = false;
                ++i;
                continue;
            }
            if (ch == '/' && i + 1 < m_nLength && m_pszText[i + 1] == '>' &&
                !(i + 2 < m_nLength && (m_pszText[i + 2] == '\'' || m_pszText[i + 2] == '"')))
            {
                if (!EmitTag(true))
                    return false;
                bInTag = false;
                i += 2;
                continue;
            }
            m_strBuffer += ch;
            ++i;
        }
        if (bInTag)
        {
            // A tag still open where the text ends was text.
            m_strPendingText += '<';
            m_strPendingText += m_strBuffer;
            m_strBuffer.swap(m_strPendingText);
        }
        return EmitText();
    }

private:
    bool StartsWith(size_t nPos, const char* pszLiteral) const
    {
        for (size_t i = 0; pszLiteral[i] != '\0'; ++i)
            if (nPos + i >= m_nLength || m_pszText[nPos + i] != pszLiteral[i])
                return false;
        return true;
    }
    size_t Find(size_t nFrom, const char* pszLiteral) const
    {
        for (size_t i = nFrom; i < m_nLength; ++i)
            if (StartsWith(i, pszLiteral))
                return i;
        return std::string::npos;
    }
    // Where the raw text from nFrom ends: at "</" and the element's name
    // (any case) followed by a blank, "/", ">" or the end of the text; the
    // text's length when there is none. In a style sheet a comment that
    // ends holds no end tag.
    size_t FindRawTextEnd(size_t nFrom) const
    {
        const size_t nName = m_strRawTextEnd.size();
        const bool bStyle = m_strRawTextEnd == "style";
        for (size_t i = nFrom; i + 2 + nName <= m_nLength; ++i)
        {
            if (bStyle && StartsWith(i, "/*"))
            {
                const size_t nEnd = Find(i + 2, "*/");
                if (nEnd != std::string::npos)
                {
                    i = nEnd + 1;
                    continue;
                }
            }
            if (m_pszText[i] != '<' || m_pszText[i + 1] != '/')
                continue;
            bool bSame = true;
            for (size_t j = 0; j < nName && bSame; ++j)
            {
                char ch = m_pszText[i + 2 + j];
                if (ch >= 'A' && ch <= 'Z')
                    ch = static_cast<char>(ch - 'A' + 'a');
                bSame = ch == m_strRawTextEnd[j];
            }
            if (!bSame)
                continue;
            const size_t nAfter = i + 2 + nName;
            if (nAfter == m_nLength || std::strchr(" \t\r\n\f/>", m_pszText[nAfter]) != nullptr)
                return i;
        }
        return m_nLength;
    }

    bool EmitTag(bool bEmptyElementToken)
    {
        std::string strTag;
        strTag.swap(m_strBuffer);
        m_strBuffer.swap(m_strPendingText);
        if (!EmitText())
            return false;
        CString strToken(strTag.c_str(), static_cast<int>(strTag.size()));
        strToken.Trim(g_szWhiteSpace);
        if (strToken.IsEmpty())
            return true;
        bool bEndTag = false;
        if (strToken[0] == '/')
        {
            bEndTag = true;
            strToken.Delete(0);
            if (strToken.IsEmpty())
                return true;
        }
        strToken.MakeLower();
        std::unique_ptr<CExtRichContentItem> pItem(
            new CExtRichContentItem(&m_layout, CExtRichContentItem::ITEM_ELEMENT));
        pItem->m_bEndTag = bEndTag;
        pItem->m_bEmptyElement = bEmptyElementToken;
        pItem->m_strText = strToken;
        if (!pItem->ParseTagText())
        {
            pItem->m_nParseStatus = CExtRichContentItem::PARSE_MALFORMED_TAG;
            m_layout.m_listItems.AddTail(pItem.release());
            return false;
        }
        if (CExtRichContentItem::IsEmptyElementName(pItem->m_strText))
        {
            if (bEndTag)
                return true; // end tags of empty elements are dropped
            pItem->m_bEmptyElement = true;
        }
        if (pItem->m_strText == "pre")
            m_bPreformatted = !bEndTag;
        else if (pItem->m_strText == "style")
            m_bInStyle = !bEndTag;
        if (!bEndTag && !bEmptyElementToken && (pItem->m_strText == "script" || pItem->m_strText == "style"))
            m_strRawTextEnd = static_cast<LPCTSTR>(pItem->m_strText);
        m_layout.m_listItems.AddTail(pItem.release());
        return true;
    }

    bool EmitText()
    {
        std::string strRaw;
        strRaw.swap(m_strBuffer);
        // Blanks count as content; tabs and line breaks at the ends do not.
        if (strRaw.find_first_not_of("\t\r\n") == std::string::npos)
            return true;
        std::unique_ptr<CExtRichContentItem> pItem(new CExtRichContentItem(&m_layout, CExtRichContentItem::ITEM_WORD));
        pItem->m_strText = CString(strRaw.c_str(), static_cast<int>(strRaw.size()));
        if (m_bInStyle)
        {
            m_layout.ParseStyleSheetText(strRaw.c_str());
            m_layout.m_listItems.AddTail(pItem.release());
            return true;
        }
        if (!pItem->SplitTextRuns(m_bPreformatted))
        {
            pItem->m_nParseStatus = CExtRichContentItem::PARSE_TEXT_NOT_SPLIT;
            m_layout.m_listItems.AddTail(pItem.release());
            return false;
        }
        return true;
    }

    CExtRichContentLayout& m_layout;
    const char* m_pszText;
    size_t m_nLength;
    std::string m_strBuffer;
    std::string m_strPendingText; // the text before the tag being read
    bool m_bPreformatted = false;
    bool m_bInStyle = false;
    // The name whose end tag ends the raw text that follows (script, style);
    // empty outside it.
    std::string m_strRawTextEnd;
};

// ---- the tree builder --------------------------------------------------------------

class TreeBuilder
{
public:
    explicit TreeBuilder(CExtRichContentLayout& layout) : m_layout(layout) {}

    // Builds the tree below a new root at the head of the item list; the
    // number of problems found.
    int Run()
    {
        m_pRoot = new CExtRichContentItem(&m_layout, CExtRichContentItem::ITEM_ROOT);
        m_layout.m_listItems.AddHead(m_pRoot);
        m_pCurrent = m_pRoot;
        POSITION pos = m_layout.m_listItems.GetHeadPosition();
        m_layout.m_listItems.GetNext(pos);
        while (pos != nullptr)
        {
            CExtRichContentItem* pItem = m_layout.m_listItems.GetNext(pos);
            switch (pItem->m_nKind)
            {
            case CExtRichContentItem::ITEM_WORD:
            case CExtRichContentItem::ITEM_SPACE_RUN:
                AppendChild(m_pCurrent, pItem);
                break;
            case CExtRichContentItem::ITEM_ELEMENT:
                PlaceElement(pItem);
                break;
            default:
                break;
            }
        }
        // Elements still open below the root: one is forgiven.
        int nOpen = 0;
        for (CExtRichContentItem* p = m_pCurrent; p != nullptr && p != m_pRoot; p = p->m_pParent)
            ++nOpen;
        if (nOpen >= 2)
        {
            for (CExtRichContentItem* p = m_pCurrent; p != nullptr && p != m_pRoot; p = p->m_pParent)
                p->m_nParseStatus = CExtRichContentItem::PARSE_LEFT_OPEN;
            m_nProblems += nOpen - 1;
        }
        return m_nProblems;
    }

private:
    void PlaceElement(CExtRichContentItem* pItem)
    {
        const int nHeadKind = GetHeadElementKind(pItem->m_strText);
        if (nHeadKind != 0)
        {
            pItem->m_nKind = nHeadKind;
            m_layout.m_listHeadElements.AddTail(pItem);
        }
        if (!pItem->m_bEndTag)
        {
            if (!pItem->m_bEmptyElement && pItem->m_strText != "img" &&
                (m_nDepth >= CExtRichContentLayout::MAX_ELEMENT_DEPTH ||
                 (pItem->m_strText == "table" && OpenTables() >= CExtRichContentLayout::MAX_TABLE_DEPTH)))
            {
                // Too deep: kept flat, with no closing implied by it.
                AppendChild(m_pCurrent, pItem);
                pItem->m_bEmptyElement = true;
                m_vecFlattened.push_back(pItem->m_strText);
                ++m_mapFlattenedOpen[ToStdString(pItem->m_strText)];
                return;
            }
            CloseImplied(pItem->m_strText);
            AppendChild(m_pCurrent, pItem);
            if (pItem->m_strText == "img")
                pItem->m_bEmptyElement = true;
            if (!pItem->m_bEmptyElement)
            {
                m_pCurrent = pItem;
                ++m_nDepth;
            }
            return;
        }
        // The end tag of a flattened element, innermost first; it closes the
        // flattened ones inside it too. Only a name that is open is looked
        // for: end tags of other names cost no walk through the list.
        const auto itOpen = m_mapFlattenedOpen.find(ToStdString(pItem->m_strText));
        if (itOpen != m_mapFlattenedOpen.end() && itOpen->second > 0)
            for (size_t i = m_vecFlattened.size(); i-- > 0;)
                if (m_vecFlattened[i] == pItem->m_strText)
                {
                    for (size_t j = i; j < m_vecFlattened.size(); ++j)
                        --m_mapFlattenedOpen[ToStdString(m_vecFlattened[j])];
                    m_vecFlattened.resize(i);
                    return;
                }
        if (pItem->m_strText == m_pCurrent->m_strText)
        {
            Close();
            return;
        }
        CloseMismatched(pItem);
    }

    // Closes the current element: its parent becomes current (the root
    // when it has none).
    void Close()
    {
        if (m_pCurrent == m_pRoot)
            return;
        m_pCurrent = m_pCurrent->m_pParent != nullptr ? m_pCurrent->m_pParent : m_pRoot;
        m_nDepth = m_pCurrent == m_pRoot ? 0 : m_nDepth - 1;
    }

    // The open table elements from the current element up.
    int OpenTables() const
    {
        int nTables = 0;
        for (CExtRichContentItem* p = m_pCurrent; p != nullptr && p != m_pRoot; p = p->m_pParent)
            nTables += p->m_strText == "table" ? 1 : 0;
        return nTables;
    }

    const CString& CurrentName() const { return m_pCurrent->m_strText; }
    unsigned CurrentSets() const { return m_pCurrent == m_pRoot ? 0 : GetTagSets(CurrentName()); }

    // The implied-close rules for a start tag: the first that matches.
    void CloseImplied(const CString& strName)
    {
        if (m_pCurrent == m_pRoot)
            return;
        const unsigned nNew = GetTagSets(strName), nCurrent = CurrentSets();
        const auto both = [&](unsigned nSet) { return (nNew & nSet) != 0 && (nCurrent & nSet) != 0; };
        if ((strName == CurrentName() && (nCurrent & TAG_SIBLING) != 0) || both(TAG_DEFINITION) || both(TAG_CELL) ||
            both(TAG_SECTION) || (strName == "body" && CurrentName() == "head") ||
            (strName == "head" && CurrentName() == "body"))
        {
            Close();
            return;
        }
        if (strName == "tr" && (nCurrent & TAG_CELL) != 0)
        {
            Close();
            Close();
            return;
        }
        if ((nNew & TAG_SECTION) != 0 && CurrentName() == "tr")
        {
            Close();
            if ((CurrentSets() & TAG_SECTION) != 0)
                Close();
            return;
        }
        if ((nNew & TAG_SECTION) != 0 && (nCurrent & TAG_CELL) != 0)
        {
            Close();
            while (m_pCurrent != m_pRoot && (CurrentName() == "tr" || (CurrentSets() & TAG_SECTION) != 0))
                Close();
            return;
        }
        if ((nNew & (TAG_SIBLING | TAG_PARAGRAPH | TAG_BLOCK)) != 0 && (nCurrent & TAG_PARAGRAPH) != 0)
        {
            Close();
            if ((CurrentSets() & TAG_SIBLING) != 0)
                Close();
        }
    }

    // The rules for an end tag that does not name the current element.
    void CloseMismatched(CExtRichContentItem* pEndTag)
    {
        const CString& strName = pEndTag->m_strText;
        const unsigned nEnd = GetTagSets(strName);
        const unsigned nCurrent = CurrentSets();
        if (m_pCurrent != m_pRoot)
        {
            if (((nEnd & TAG_LIST) != 0 && CurrentName() == "li") ||
                (strName == "select" && CurrentName() == "option") || (strName == "tr" && (nCurrent & TAG_CELL) != 0) ||
                (strName == "table" && (nCurrent & TAG_SECTION) != 0) ||
                (strName == "dl" && (nCurrent & TAG_DEFINITION) != 0))
            {
                Close();
                Close();
                return;
            }
            if ((strName == "table" || (nEnd & TAG_SECTION) != 0) &&
                ((nCurrent & TAG_CELL) != 0 || CurrentName() == "tr"))
            {
                while (m_pCurrent != m_pRoot)
                {
                    const bool bNamed = CurrentName() == strName;
                    Close();
                    if (bNamed)
                        break;
                }
                return;
            }
            if ((nEnd & (TAG_SIBLING | TAG_PARAGRAPH | TAG_BLOCK)) != 0 && (nCurrent & TAG_PARAGRAPH) != 0)
            {
                Close();
                if ((CurrentSets() & TAG_SIBLING) != 0)
                    Close();
                return;
            }
        }
        pEndTag->m_nParseStatus = CExtRichContentItem::PARSE_UNEXPECTED_END_TAG;
        ++m_nProblems;
    }

    CExtRichContentLayout& m_layout;
    CExtRichContentItem* m_pRoot = nullptr;
    CExtRichContentItem* m_pCurrent = nullptr;
    int m_nProblems = 0;
    int m_nDepth = 0; // of the current element below the root
    // Names of the open start tags kept flat (MAX_ELEMENT_DEPTH,
    // MAX_TABLE_DEPTH), in order, and how many of each name are open.
    std::vector<CString> m_vecFlattened;
    std::unordered_map<std::string, int> m_mapFlattenedOpen;
};

// ---- text runs -------------------------------------------------------------------------

// Cuts a text into words and blank runs, decoding character references;
// the new items go to the document's item list in order.
class TextRunSplitter
{
public:
    TextRunSplitter(CExtRichContentLayout& layout, bool bPreformatted)
        : m_layout(layout), m_bPreformatted(bPreformatted)
    {}

    void Run(const CString& strText)
    {
        const int nLength = strText.GetLength();
        for (int i = 0; i < nLength; ++i)
        {
            const char ch = strText[i];
            if (ch == '\r')
                continue;
            if (m_bInReference)
            {
                if (ch == ';')
                {
                    m_bInReference = false;
                    const char chDecoded = m_layout.DecodeCharacterReference(
                        CString(m_strReference.c_str(), static_cast<int>(m_strReference.size())));
                    if (chDecoded != 0)
                        Character(chDecoded);
                    else
                        KeepReference(true);
                    continue;
                }
                if (IsReferenceNameChar(ch))
                {
                    m_strReference += ch;
                    continue;
                }
                // Never closed: the reference ends here and stays as written.
                m_bInReference = false;
                KeepReference(false);
            }
            if (ch == '&')
            {
                m_bInReference = true;
                m_strReference.clear();
                continue;
            }
            Character(ch);
        }
        if (m_bInReference)
            KeepReference(false);
        if (!m_strRun.empty())
            EmitRun(m_bInBlanks ? CExtRichContentItem::ITEM_SPACE_RUN : CExtRichContentItem::ITEM_WORD);
    }

private:
    void Character(char ch)
    {
        if (ch == ' ' || ch == '\t' || ch == '\n')
        {
            if (!m_bInBlanks)
            {
                if (!m_strRun.empty())
                    EmitRun(CExtRichContentItem::ITEM_WORD);
                if (m_bPreformatted && ch == '\n')
                    EmitLineBreak();
                m_bInBlanks = true;
            }
            m_strRun += ch;
            return;
        }
        if (m_bInBlanks)
        {
            EmitRun(CExtRichContentItem::ITEM_SPACE_RUN);
            m_bInBlanks = false;
        }
        m_strRun += ch;
    }
    // The reference as written: "&", its name and, when it was closed, ";".
    void KeepReference(bool bClosed)
    {
        Character('&');
        for (const char ch : m_strReference)
            Character(ch);
        if (bClosed)
            Character(';');
        m_strReference.clear();
    }
    void EmitRun(int nKind)
    {
        if (m_strRun.empty())
            return;
        CExtRichContentItem* pItem = new CExtRichContentItem(&m_layout, nKind);
        pItem->m_strText = CString(m_strRun.c_str(), static_cast<int>(m_strRun.size()));
        m_layout.m_listItems.AddTail(pItem);
        m_strRun.clear();
    }
    // The line break of a line feed in preformatted text. It is not written
    // in the text (synthetic): measuring knows by that that the blank run
    // after it, which starts with this line feed, needs no break for it.
    void EmitLineBreak()
    {
        CExtRichContentItem* pItem = new CExtRichContentItem(&m_layout, CExtRichContentItem::ITEM_ELEMENT);
        pItem->m_strText = "br";
        pItem->m_bEmptyElement = true;
        pItem->m_bSynthetic = true;
        m_layout.m_listItems.AddTail(pItem);
    }

    CExtRichContentLayout& m_layout;
    bool m_bPreformatted;
    bool m_bInReference = false;
    bool m_bInBlanks = false;
    std::string m_strRun;
    std::string m_strReference;
};

// A code point as one byte of the thread's code page: itself below 256,
// otherwise the code page's byte for it, or "?" when the code page has none.
char CodePointToChar(unsigned nCodePoint)
{
    if (nCodePoint < 256)
        return static_cast<char>(nCodePoint);
    if (nCodePoint > 0xFFFF || (nCodePoint >= 0xD800 && nCodePoint <= 0xDFFF))
        return '?';
    const wchar_t wch = static_cast<wchar_t>(nCodePoint);
    char szBytes[4] = {};
    BOOL bUsedDefault = FALSE;
    const int nBytes =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wch, 1, szBytes, sizeof szBytes, nullptr, &bUsedDefault);
    if (nBytes != 1 || bUsedDefault || szBytes[0] == '\0')
        return '?';
    return szBytes[0];
}

// The number a numeric reference spells from its start (decimal or
// hexadecimal digits up to the first other character); values beyond the
// last code point stop growing.
unsigned ReadReferenceNumber(const char* psz, bool bHexadecimal)
{
    const unsigned nBeyond = 0x110000;
    unsigned nValue = 0;
    for (; *psz != '\0'; ++psz)
    {
        const int nDigit = bHexadecimal ? HexDigitValue(*psz) : (IsAsciiDigit(*psz) ? *psz - '0' : -1);
        if (nDigit < 0)
            break;
        nValue = nValue * (bHexadecimal ? 16 : 10) + static_cast<unsigned>(nDigit);
        if (nValue >= nBeyond)
            nValue = nBeyond;
    }
    return nValue;
}

} // namespace

// ---- mark-up ------------------------------------------------------------------------------

bool CExtRichContentLayout::ParseMarkup(const char* pszText, bool bClearAll)
{
    Clear(bClearAll);
    m_nContentKind = CONTENT_MARKUP;
    if (pszText == nullptr || pszText[0] == '\0')
        return true;
    MarkupTokenizer tokenizer(*this, pszText, std::strlen(pszText));
    if (!tokenizer.Run())
        return false;
    if (m_listItems.IsEmpty())
        return true;
    int nProblems = TreeBuilder(*this).Run();
    // Linked style sheets must be known by name.
    for (POSITION pos = m_listHeadElements.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pItem = m_listHeadElements.GetNext(pos);
        if (pItem->m_nKind != CExtRichContentItem::ITEM_LINK)
            continue;
        if (TrimmedAttributeValue(pItem, "type") != "text/css" || TrimmedAttributeValue(pItem, "rel") != "stylesheet")
            continue;
        const CString strHref = TrimmedAttributeValue(pItem, "href");
        if (strHref.IsEmpty() || HasStyleSheet(strHref))
            continue;
        pItem->m_nParseStatus = CExtRichContentItem::PARSE_STYLE_SHEET_NOT_FOUND;
        ++nProblems;
    }
    return nProblems == 0;
}

// ---- style sheets ---------------------------------------------------------------------------

void CExtRichContentLayout::ParseStyleSheetText(const char* pszText)
{
    if (pszText == nullptr)
        return;
    CString strText(pszText);
    strText.Trim(g_szWhiteSpace);
    const int nLength = strText.GetLength();
    std::string strSelectors, strDeclarations;
    bool bInBlock = false;
    int i = 0;
    while (i < nLength)
    {
        const char ch = strText[i];
        // The comment markers around an embedded sheet are not part of it.
        if (ch == '-' && i + 2 < nLength && strText[i + 1] == '-' && strText[i + 2] == '>')
        {
            i += 3;
            continue;
        }
        if (ch == '<' && i + 3 < nLength && strText[i + 1] == '!' && strText[i + 2] == '-' && strText[i + 3] == '-')
        {
            i += 4;
            continue;
        }
        if (ch == '/' && i + 1 < nLength && strText[i + 1] == '*')
        {
            const int nEnd = strText.Find("*/", i + 2);
            i = nEnd < 0 ? nLength : nEnd + 2;
            continue;
        }
        ++i;
        if (ch == '{')
        {
            bInBlock = true;
            continue;
        }
        if (ch != '}')
        {
            (bInBlock ? strDeclarations : strSelectors) += ch;
            continue;
        }
        bInBlock = false;
        if (!strSelectors.empty() && !strDeclarations.empty())
        {
            // The declarations become the "style" attribute of each
            // selector's rule item.
            CString strStyle(strDeclarations.c_str(), static_cast<int>(strDeclarations.size()));
            strStyle.Replace("\"", "\\\"");
            size_t nStart = 0;
            while (nStart <= strSelectors.size())
            {
                size_t nComma = strSelectors.find(',', nStart);
                if (nComma == std::string::npos)
                    nComma = strSelectors.size();
                CString strSelector(strSelectors.c_str() + nStart, static_cast<int>(nComma - nStart));
                strSelector.Trim(g_szWhiteSpace);
                strSelector.MakeLower();
                CExtRichContentItem* pRule = GetStyleRuleItem(strSelector);
                if (pRule != nullptr)
                {
                    pRule->m_strText = strSelector + " style=\"" + strStyle + "\"";
                    pRule->ParseTagText();
                }
                nStart = nComma + 1;
            }
        }
        strSelectors.clear();
        strDeclarations.clear();
    }
}

// ---- text runs and character references --------------------------------------------------

bool CExtRichContentItem::SplitTextRuns(bool bPreformatted)
{
    if (m_nKind != ITEM_WORD || m_strText.IsEmpty() || m_pLayout == nullptr)
        return true;
    TextRunSplitter splitter(*m_pLayout, bPreformatted);
    splitter.Run(m_strText);
    m_strText.Empty();
    return true;
}

char CExtRichContentLayout::DecodeCharacterReference(LPCTSTR pszName)
{
    if (pszName == nullptr || pszName[0] == '\0')
        return 0;
    unsigned nCodePoint = 0;
    if (pszName[0] == '#')
    {
        const bool bHexadecimal = pszName[1] == 'x' || pszName[1] == 'X';
        nCodePoint = ReadReferenceNumber(pszName + (bHexadecimal ? 2 : 1), bHexadecimal);
    }
    else if (pszName[0] == 'x' || pszName[0] == 'X')
    {
        nCodePoint = ReadReferenceNumber(pszName + 1, true);
    }
    if (nCodePoint == 0)
        nCodePoint = static_cast<unsigned>(FindCharacterReference(pszName));
    return nCodePoint != 0 ? CodePointToChar(nCodePoint) : 0;
}

// ---- plain text ------------------------------------------------------------------------------

namespace {

// Builds the paragraph of a plain text: words, blank runs, tabs, line breaks
// and mnemonics.
class PlainTextBuilder
{
public:
    PlainTextBuilder(CExtRichContentLayout& layout, UINT nDtFormat)
        : m_layout(layout), m_nDtFormat(nDtFormat), m_bSingleLine((nDtFormat & DT_SINGLELINE) != 0),
          m_bPrefixOnly((nDtFormat & DT_PREFIXONLY) != 0)
    {}

    void Run(const char* pszText)
    {
        // Room for the runs of a caption at once (a word and a blank for
        // every few bytes), instead of growing step by step.
        m_vecRuns.reserve(std::min<size_t>(std::strlen(pszText) / 2 + 2, 64));
        const bool bNoPrefix = (m_nDtFormat & DT_NOPREFIX) != 0;
        const bool bExpandTabs = (m_nDtFormat & DT_EXPANDTABS) != 0;
        for (const char* p = pszText; *p != '\0'; ++p)
        {
            const char ch = *p;
            if (ch == '\r')
                continue;
            if (!bNoPrefix && ch == '&')
            {
                const char* pNext = p + 1;
                while (*pNext == '\r')
                    ++pNext;
                if (*pNext == '&')
                {
                    AddChar('&', CExtRichContentItem::ITEM_WORD);
                    p = pNext;
                    continue;
                }
                if (*pNext != '\0')
                {
                    p = pNext;
                    Flush();
                    if (*pNext == '\n' && !m_bSingleLine)
                        Mark(AddLineBreak());
                    else
                        Mark(AddRun(CExtRichContentItem::ITEM_WORD, std::string(1, *pNext)));
                    continue;
                }
                // A closing "&" marks nothing and stays.
            }
            switch (ch)
            {
            case '\t':
                Flush();
                AddRun(bExpandTabs ? CExtRichContentItem::ITEM_SPACE_RUN : CExtRichContentItem::ITEM_WORD, "\t");
                break;
            case '\n':
                Flush();
                if (m_bSingleLine)
                    AddRun(CExtRichContentItem::ITEM_WORD, "\n");
                else
                    AddLineBreak();
                break;
            case ' ':
                AddChar(ch, CExtRichContentItem::ITEM_SPACE_RUN);
                break;
            default:
                AddChar(ch, CExtRichContentItem::ITEM_WORD);
                break;
            }
        }
        Flush();
        if (!m_bSingleLine && !m_vecRuns.empty() && m_vecRuns.back()->m_nKind == CExtRichContentItem::ITEM_ELEMENT)
        {
            // The last line has a height of its own.
            CExtRichContentItem* pItem = NewItem(CExtRichContentItem::ITEM_SPACE_RUN);
            m_vecRuns.push_back(pItem);
        }
    }

    // The runs one character per item, so that an ellipsis can cut
    // anywhere; a mnemonic turns back into "&" and its character unless an
    // ellipsis is drawn.
    void SplitPerCharacter(bool bEllipsis)
    {
        std::vector<CExtRichContentItem*> vecSplit;
        vecSplit.reserve(m_vecRuns.size());
        for (CExtRichContentItem* pItem : m_vecRuns)
        {
            const int nLength = pItem->m_strText.GetLength();
            if (pItem->m_nKind == CExtRichContentItem::ITEM_ELEMENT || nLength == 0 ||
                (nLength == 1 && !(pItem->m_bUnderline && !bEllipsis)))
            {
                vecSplit.push_back(pItem);
                continue;
            }
            if (nLength == 1)
            {
                vecSplit.push_back(CopyRun(pItem, "&", CExtRichContentItem::ITEM_WORD));
                vecSplit.push_back(CopyRun(pItem, pItem->m_strText, pItem->m_nKind));
            }
            else
            {
                for (int i = 0; i < nLength; ++i)
                    vecSplit.push_back(CopyRun(pItem, CString(pItem->m_strText[i]), pItem->m_nKind));
            }
            delete pItem;
        }
        m_vecRuns.swap(vecSplit);
    }

    // Hands the runs to the document: the item list and the paragraph.
    void Commit(CExtRichContentItem* pParagraph)
    {
        for (CExtRichContentItem* pItem : m_vecRuns)
        {
            m_layout.m_listItems.AddTail(pItem);
            AppendChild(pParagraph, pItem);
        }
        m_vecRuns.clear();
    }

    ~PlainTextBuilder()
    {
        for (CExtRichContentItem* pItem : m_vecRuns)
            delete pItem;
    }
    PlainTextBuilder(const PlainTextBuilder&) = delete;
    PlainTextBuilder& operator=(const PlainTextBuilder&) = delete;

private:
    CExtRichContentItem* NewItem(int nKind)
    {
        CExtRichContentItem* pItem = new CExtRichContentItem(&m_layout, nKind);
        pItem->m_bSynthetic = true;
        pItem->m_bStyleValid = true;
        pItem->m_bHiddenText = m_bPrefixOnly;
        return pItem;
    }
    CExtRichContentItem* AddRun(int nKind, const std::string& strText)
    {
        std::unique_ptr<CExtRichContentItem> pItem(NewItem(nKind));
        if (nKind == CExtRichContentItem::ITEM_SPACE_RUN)
        {
            // Blank runs are mostly alike: they share one text.
            if (m_strBlanks.GetLength() != static_cast<int>(strText.size()) ||
                std::memcmp(static_cast<const char*>(m_strBlanks), strText.data(), strText.size()) != 0)
                m_strBlanks = CString(strText.c_str(), static_cast<int>(strText.size()));
            pItem->m_strText = m_strBlanks;
        }
        else
        {
            pItem->m_strText = CString(strText.c_str(), static_cast<int>(strText.size()));
        }
        pItem->m_nFixedHeight = m_layout.m_nDefaultLineHeight;
        m_vecRuns.push_back(pItem.get());
        if (nKind == CExtRichContentItem::ITEM_WORD)
            m_bAtLineStart = false;
        return pItem.release();
    }
    CExtRichContentItem* CopyRun(const CExtRichContentItem* pSource, const CString& strText, int nKind)
    {
        CExtRichContentItem* pItem = NewItem(nKind);
        pItem->m_strText = strText;
        pItem->m_nFixedHeight = pSource->m_nFixedHeight;
        pItem->m_bHiddenText = pSource->m_bHiddenText;
        return pItem;
    }
    CExtRichContentItem* AddLineBreak()
    {
        std::unique_ptr<CExtRichContentItem> pItem(NewItem(CExtRichContentItem::ITEM_ELEMENT));
        pItem->m_strText = "br";
        pItem->m_bEmptyElement = true;
        CExtRichStyleRule& rule = pItem->GetRule();
        rule.m_nDisplay = 1;
        // An empty line keeps the height of a line.
        if (m_bAtLineStart)
            rule.m_sizeExtent.cy = m_layout.m_nDefaultLineHeight;
        pItem->m_bRuleValid = true;
        m_vecRuns.push_back(pItem.get());
        m_bAtLineStart = true;
        return pItem.release();
    }
    void AddChar(char ch, int nKind)
    {
        if (m_nRunKind != nKind)
            Flush();
        m_nRunKind = nKind;
        m_strRun += ch;
    }
    void Flush()
    {
        if (!m_strRun.empty())
            AddRun(m_nRunKind, m_strRun);
        m_strRun.clear();
        m_nRunKind = -1;
    }
    // Underlines a mnemonic character: only the last one keeps its mark.
    void Mark(CExtRichContentItem* pItem)
    {
        if ((m_nDtFormat & DT_HIDEPREFIX) != 0)
            return;
        if (m_pMnemonic != nullptr)
            m_pMnemonic->m_bUnderline = false;
        m_pMnemonic = pItem;
        pItem->m_bUnderline = true;
    }

    CExtRichContentLayout& m_layout;
    UINT m_nDtFormat;
    bool m_bSingleLine;
    bool m_bPrefixOnly;
    bool m_bAtLineStart = true; // no word since the paragraph's start or the last line break
    std::vector<CExtRichContentItem*> m_vecRuns;
    std::string m_strRun;
    int m_nRunKind = -1;
    CString m_strBlanks; // the text of the last blank run
    CExtRichContentItem* m_pMnemonic = nullptr;
};

} // namespace

bool CExtRichContentLayout::ParsePlainText(const char* pszText, UINT nDtFormat, DWORD dwExtendedFlags, bool bClearAll)
{
    Clear(bClearAll);
    m_nContentKind = CONTENT_PLAIN;
    if (pszText == nullptr || pszText[0] == '\0')
        return true;

    PlainTextBuilder builder(*this, nDtFormat);
    builder.Run(pszText);
    const bool bEllipsis = (nDtFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    if ((nDtFormat & (DT_MODIFYSTRING | DT_NOCLIP | DT_CALCRECT)) == DT_MODIFYSTRING || bEllipsis)
        builder.SplitPerCharacter(bEllipsis);

    CExtRichContentItem* pRoot = new CExtRichContentItem(this, CExtRichContentItem::ITEM_ROOT);
    m_listItems.AddTail(pRoot);
    pRoot->m_bSynthetic = true;
    CExtRichContentItem* pParagraph = new CExtRichContentItem(this, CExtRichContentItem::ITEM_ELEMENT);
    m_listItems.AddTail(pParagraph);
    AppendChild(pRoot, pParagraph);
    pParagraph->m_strText = "p";
    pParagraph->m_bSynthetic = true;
    builder.Commit(pParagraph);

    CExtRichStyleRule& ruleParagraph = pParagraph->GetRule();
    ruleParagraph.m_nDisplay = 1;
    ruleParagraph.m_nWhiteSpace = 2;
    if ((nDtFormat & DT_RIGHT) != 0)
        ruleParagraph.m_nTextAlign = 2;
    else if ((nDtFormat & DT_CENTER) != 0)
        ruleParagraph.m_nTextAlign = 1;
    const bool bSingleLine = (nDtFormat & DT_SINGLELINE) != 0;
    if (bSingleLine || (dwExtendedFlags & DTX_VALIGN_MULTILINE) != 0)
    {
        const int nVerticalAlign = (nDtFormat & DT_BOTTOM) != 0 ? 3 : (nDtFormat & DT_VCENTER) != 0 ? 2 : -1;
        if (nVerticalAlign >= 0)
        {
            CExtRichStyleRule& ruleRoot = pRoot->GetRule();
            ruleRoot.m_nVerticalAlign = nVerticalAlign;
            ruleRoot.m_sizeExtentPercent.cy = 100;
            ruleParagraph.m_sizeExtentPercent.cy = 100;
            pRoot->m_bRuleValid = true;
        }
    }
    if ((nDtFormat & DT_WORDBREAK) != 0 && !bSingleLine)
        ruleParagraph.m_nWhiteSpace = 4;
    pParagraph->m_bRuleValid = true;
    return true;
}
