#include "markup_reader_check.h"

#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_style_description.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace markup_check {

namespace {

typedef CExtRichContentItem Item;

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f';
}

char Lower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool StartsWithNoCase(const std::string& str, size_t nAt, const char* pszLiteral)
{
    for (size_t i = 0; pszLiteral[i] != '\0'; ++i)
        if (nAt + i >= str.size() || Lower(str[nAt + i]) != pszLiteral[i])
            return false;
    return true;
}

// Where "</name" followed by a blank, "/" or ">" (or the end) starts from
// nFrom on; the text's size when nowhere.
size_t FindEndTag(const std::string& str, size_t nFrom, const std::string& strName)
{
    const std::string strOpen = "</" + strName;
    for (size_t i = nFrom; i < str.size(); ++i)
    {
        if (str[i] != '<' || !StartsWithNoCase(str, i, strOpen.c_str()))
            continue;
        const size_t nAfter = i + strOpen.size();
        if (nAfter >= str.size() || IsBlank(str[nAfter]) || str[nAfter] == '/' || str[nAfter] == '>')
            return i;
    }
    return str.size();
}

// The end of a tag that starts at nAt ('<'): after its '>', quoted values
// passed over; the text's size when it has none.
size_t TagEnd(const std::string& str, size_t nAt)
{
    char chQuote = 0;
    for (size_t i = nAt + 1; i < str.size(); ++i)
    {
        const char ch = str[i];
        if (chQuote != 0)
        {
            if (ch == chQuote)
                chQuote = 0;
            continue;
        }
        if ((ch == '"' || ch == '\'') && i > 0 && str[i - 1] == '=')
            chQuote = ch;
        else if (ch == '>')
            return i + 1;
    }
    return str.size();
}

// The ASCII character of a character reference at nAt ('&'), 0 for one
// that is not ASCII (or unknown) and its length in nLength; false when no
// reference starts there.
bool ReadReference(const std::string& str, size_t nAt, char& chValue, size_t& nLength)
{
    size_t i = nAt + 1;
    if (i < str.size() && str[i] == '#')
    {
        ++i;
        const bool bHex = i < str.size() && (str[i] == 'x' || str[i] == 'X');
        if (bHex)
            ++i;
        unsigned long nCode = 0;
        const size_t nDigits = i;
        while (i < str.size() && (bHex ? std::isxdigit(static_cast<unsigned char>(str[i])) != 0
                                       : std::isdigit(static_cast<unsigned char>(str[i])) != 0))
        {
            nCode = std::min(nCode * (bHex ? 16 : 10) +
                                 static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(str[i]))
                                                                ? str[i] - '0'
                                                                : Lower(str[i]) - 'a' + 10),
                             0x10FFFFUL);
            ++i;
        }
        if (i == nDigits)
            return false;
        if (i < str.size() && str[i] == ';')
            ++i;
        chValue = nCode < 128 ? static_cast<char>(nCode) : 0;
        nLength = i - nAt;
        return true;
    }
    const size_t nName = i;
    while (i < str.size() && std::isalnum(static_cast<unsigned char>(str[i])) != 0)
        ++i;
    if (i == nName || i >= str.size() || str[i] != ';')
        return false;
    const std::string strName = str.substr(nName, i - nName);
    static const struct
    {
        const char* pszName;
        char ch;
    } s_arrAscii[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    chValue = 0;
    for (const auto& entry : s_arrAscii)
        if (strName == entry.pszName)
            chValue = entry.ch;
    nLength = i + 1 - nAt;
    return true;
}

// The characters two word lists are compared by: letters (lower case) and
// digits, in order. Punctuation and white space, which the layout may
// place with a word or apart, do not count.
std::string Letters(const std::vector<std::string>& vecWords)
{
    std::string str;
    for (const std::string& strWord : vecWords)
        for (const char ch : strWord)
            if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
                str += Lower(ch);
    return str;
}

bool HasAncestorTag(Item* pItem, const char* const* ppszNames, size_t nCount)
{
    for (Item* p = pItem->m_pParent; p != nullptr; p = p->m_pParent)
        for (size_t i = 0; i < nCount; ++i)
            if (p->HasTagName(ppszNames[i]))
                return true;
    return false;
}

// Whether a word belongs to the document's text: not inside a head
// element (the parser gives those kinds of their own), head, noscript or
// noframes, nor made by a style (generated content, list markers).
bool IsTextWord(Item* pItem)
{
    if (pItem->m_nKind != Item::ITEM_WORD)
        return false;
    static const char* const s_arrHidden[] = {"head", "noscript", "noframes", "title", "script", "style"};
    for (Item* p = pItem; p != nullptr; p = p->m_pParent)
        if (p->m_posInDocument != nullptr || p->m_nKind > Item::ITEM_ELEMENT)
            return false;
    return !HasAncestorTag(pItem, s_arrHidden, sizeof s_arrHidden / sizeof s_arrHidden[0]);
}

std::string WordText(Item* pItem)
{
    const CString& str = pItem->m_strDisplayText.IsEmpty() ? pItem->m_strText : pItem->m_strDisplayText;
    return std::string(static_cast<LPCTSTR>(str), static_cast<size_t>(str.GetLength()));
}

// The element of the word's ancestors that is not displayed; nullptr when
// every one is.
Item* HidingElement(Item* pItem)
{
    Item* pHiding = nullptr;
    for (Item* p = pItem->m_pParent; p != nullptr; p = p->m_pParent)
        if (p->IsElement() && !p->IsDisplayed())
            pHiding = p;
    return pHiding;
}

bool Mentions(const CString& str, const char* pszWord)
{
    CString strLower(str);
    strLower.MakeLower();
    return strLower.Find(pszWord) >= 0;
}

// Whether the document's own style hides the element: its style attribute
// or a rule of a sheet other than the default one for its tag, a class or
// its id sets a display.
bool HiddenByTheDocument(CExtRichContentLayout& layout, Item* pElement)
{
    if (CExtRichContentItem* pStyle = pElement->FindAttribute("style"))
        if (Mentions(pStyle->m_strValue, "display"))
            return true;
    std::vector<CString> vecNames;
    vecNames.push_back(pElement->GetTagName());
    if (CExtRichContentItem* pClass = pElement->FindAttribute("class"))
    {
        CString strClasses = pClass->m_strValue;
        strClasses.MakeLower();
        std::istringstream in(std::string(static_cast<LPCTSTR>(strClasses)));
        for (std::string strClass; in >> strClass;)
        {
            vecNames.push_back(CString(strClass.c_str()));
            vecNames.push_back(pElement->GetTagName() + "." + strClass.c_str());
        }
    }
    if (CExtRichContentItem* pId = pElement->FindAttribute("id"))
        vecNames.push_back("#" + pId->m_strValue);
    for (POSITION pos = layout.m_listAttachedStyleSheets.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentLayout* pSheet = layout.m_listAttachedStyleSheets.GetNext(pos);
        if (layout.IsDefaultStyleSheet(pSheet))
            continue;
        for (const CString& strName : vecNames)
            if (CExtRichContentItem* pRule = pSheet->FindStyleRuleItem(strName))
                if (Mentions(pRule->m_strText, "display"))
                    return true;
    }
    return false;
}

// Whether the word is placed in the flow: no box around it is positioned
// absolutely or fixed (such a box goes where its offsets take it).
bool InTheFlow(Item* pItem)
{
    for (Item* p = pItem->m_pParent; p != nullptr; p = p->m_pParent)
        if (p->IsElement() && (p->GetEffectivePosition() == 0 || p->GetEffectivePosition() == 1))
            return false;
    return true;
}

// The nearest box around the word that its lines are in: the first
// ancestor that is not an inline element.
Item* LineContainer(Item* pItem)
{
    Item* p = pItem->m_pParent;
    while (p != nullptr && p->m_nKind == Item::ITEM_ELEMENT && p->IsInlineElement() && !p->IsInlineNoWrap())
        p = p->m_pParent;
    return p;
}

LONG Positive(LONG n)
{
    return std::max(0L, n);
}

LONG Demand(Item* pItem, int nDepth);

// The widest of the demands of the item's children, words with no blank
// between them (also across inline elements: "<i>ctxt</i>:") side by side.
void GluedDemand(Item* pItem, LONG& nRun, LONG& nWidest, int nDepth)
{
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        Item* pChild = pItem->m_listChildren.GetNext(pos);
        if (pChild->m_nKind == Item::ITEM_WORD)
        {
            nRun += pChild->m_sizePreferred.cx;
            nWidest = std::max(nWidest, nRun);
            continue;
        }
        if (pChild->m_nKind != Item::ITEM_ELEMENT)
        {
            nRun = 0;
            continue;
        }
        if (pChild->IsDisplayed() && pChild->IsInlineElement() && !pChild->IsInlineNoWrap() &&
            !pChild->HasTagName("img") && !pChild->HasTagName("br") && nDepth < 4000)
        {
            GluedDemand(pChild, nRun, nWidest, nDepth + 1);
            continue;
        }
        nRun = 0;
        nWidest = std::max(nWidest, Demand(pChild, nDepth + 1));
    }
}

// The width what cannot break inside the item asks for, read from the
// tree (not from the layout's own minimum widths): a word's width; a
// table's widest row of its cells' demands side by side; the lines of
// text that does not wrap side by side; a pixel width or minimum width;
// insets, indents and scroll-bar room added.
LONG Demand(Item* pItem, int nDepth)
{
    if (pItem->m_nKind == Item::ITEM_WORD || pItem->m_nKind == Item::ITEM_SPACE_RUN)
        return pItem->m_sizePreferred.cx;
    if (!pItem->IsElement() || !pItem->IsDisplayed() || nDepth > 4000)
        return 0;
    const CExtRichStyleDescription& style = pItem->GetStyle();
    if (pItem->HasTagName("img"))
        return Positive(pItem->m_rcItem.right - pItem->m_rcItem.left);
    const int nDisplay = pItem->GetEffectiveDisplay();
    LONG nContent = 0;
    if (nDisplay == 7 || nDisplay == 4)
    {
        // Rows directly inside or inside row groups; a cell's demand beside
        // the others of its row.
        std::vector<Item*> vecRows;
        for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            Item* pChild = pItem->m_listChildren.GetNext(pos);
            if (pChild->m_nKind != Item::ITEM_ELEMENT)
                continue;
            // Row groups (footer 12, header 13, body 15) hold the rows (14).
            const int nChild = pChild->GetEffectiveDisplay();
            if (nChild == 12 || nChild == 13 || nChild == 15)
            {
                for (POSITION posRow = pChild->m_listChildren.GetHeadPosition(); posRow != nullptr;)
                    vecRows.push_back(pChild->m_listChildren.GetNext(posRow));
            }
            else
                vecRows.push_back(pChild);
        }
        for (Item* pRow : vecRows)
        {
            LONG nRow = 0;
            if (pRow->GetEffectiveDisplay() == 9 || pRow->m_nKind != Item::ITEM_ELEMENT)
                nRow = Demand(pRow, nDepth + 1);
            else
                for (POSITION pos = pRow->m_listChildren.GetHeadPosition(); pos != nullptr;)
                    nRow += Demand(pRow->m_listChildren.GetNext(pos), nDepth + 1) +
                            2 * Positive(style.m_sizeCellSpacing.cx) + 2 * Positive(style.m_sizeBorderSpacing.cx);
            nContent = std::max(nContent, nRow);
        }
    }
    else if (style.m_nWhiteSpace == 1 || style.m_nWhiteSpace == 2 || pItem->IsInlineNoWrap())
    {
        LONG nLine = 0;
        for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            Item* pChild = pItem->m_listChildren.GetNext(pos);
            if (pChild->HasTagName("br"))
                nLine = 0;
            else
                nLine += Demand(pChild, nDepth + 1);
            nContent = std::max(nContent, nLine);
        }
    }
    else
    {
        LONG nRun = 0;
        GluedDemand(pItem, nRun, nContent, nDepth);
    }
    // A block's or list item's preferred width holds what it adds of its
    // own (its insets, a list marker, floats): no less.
    if (nDisplay == 1 || nDisplay == 5)
        nContent = std::max(nContent, static_cast<LONG>(pItem->m_sizePreferred.cx));
    const auto sides = [](const RECT& rc) { return Positive(rc.left) + Positive(rc.right); };
    return std::max({nContent, static_cast<LONG>(style.m_sizeExtent.cx), static_cast<LONG>(style.m_nMinWidth)}) +
           Positive(style.m_nTextIndent) + sides(style.m_rcMargin) + sides(style.m_rcBorderWidth) +
           sides(style.m_rcPadding) + sides(style.m_rcCellPadding) +
           (style.m_nScrollBarV == 2 ? pItem->GetVerticalScrollBarWidth() : 0) + Positive(style.m_nListMarkerWidth);
}

std::string Describe(const RECT& rc)
{
    std::ostringstream out;
    out << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
    return out.str();
}

std::string Quoted(Item* pItem)
{
    return "\"" + WordText(pItem) + "\" at " + Describe(pItem->m_rcItem);
}

class Collector
{
public:
    explicit Collector(size_t nMostEach) : m_nMostEach(nMostEach) {}

    void Add(int nKind, const std::string& strDetail)
    {
        if (m_arrCounts[nKind]++ < m_nMostEach)
            m_vecFaults.push_back(Fault{nKind, strDetail});
    }
    std::vector<Fault> Faults()
    {
        std::stable_sort(m_vecFaults.begin(), m_vecFaults.end(),
                         [](const Fault& a, const Fault& b) { return a.nKind < b.nKind; });
        return m_vecFaults;
    }

private:
    size_t m_nMostEach;
    size_t m_arrCounts[FAULT_KIND_COUNT] = {};
    std::vector<Fault> m_vecFaults;
};

} // namespace

const char* FaultKindName(int nKind)
{
    static const char* const s_arrNames[] = {
        "text not in the document's tree", "text hidden",        "word without a box",
        "word out of reading order",       "word past the page", "words over each other"};
    return nKind >= 0 && nKind < FAULT_KIND_COUNT ? s_arrNames[nKind] : "?";
}

std::vector<std::string> MarkupTextWords(const std::string& strMarkup)
{
    std::vector<std::string> vecWords;
    std::string strWord;
    const auto endWord = [&]() {
        if (!strWord.empty())
            vecWords.push_back(strWord);
        strWord.clear();
    };
    static const char* const s_arrSkipped[] = {"title", "script", "style", "noscript", "noframes", "head"};
    size_t i = 0;
    while (i < strMarkup.size())
    {
        const char ch = strMarkup[i];
        if (ch == '<' && i + 1 < strMarkup.size())
        {
            if (strMarkup.compare(i, 4, "<!--") == 0)
            {
                const size_t nEnd = strMarkup.find("-->", i + 4);
                i = nEnd == std::string::npos ? strMarkup.size() : nEnd + 3;
                continue;
            }
            const char chNext = strMarkup[i + 1];
            if (std::isalpha(static_cast<unsigned char>(chNext)) != 0 || chNext == '/' || chNext == '!' ||
                chNext == '?')
            {
                const size_t nEnd = TagEnd(strMarkup, i);
                // The tag's name, lower case.
                size_t n = i + 1;
                while (n < nEnd && (IsBlank(strMarkup[n]) || strMarkup[n] == '/'))
                    ++n;
                std::string strName;
                while (n < nEnd && std::isalnum(static_cast<unsigned char>(strMarkup[n])) != 0)
                    strName += Lower(strMarkup[n++]);
                const bool bEnd = chNext == '/';
                const bool bSelfClosed = nEnd >= 2 && strMarkup[nEnd - 2] == '/';
                i = nEnd;
                // Tags part words as blanks do only where the layout breaks
                // lines; inline tags (b, a, span...) join their text: the
                // comparison is by letters, so either reading matches.
                if (bEnd || bSelfClosed)
                    continue;
                for (const char* pszSkipped : s_arrSkipped)
                {
                    if (strName != pszSkipped)
                        continue;
                    endWord();
                    size_t nClose = FindEndTag(strMarkup, i, strName);
                    if (strName == "head")
                        nClose = std::min(nClose, [&]() {
                            for (size_t k = i; k < strMarkup.size(); ++k)
                                if (strMarkup[k] == '<' && StartsWithNoCase(strMarkup, k, "<body"))
                                    return k;
                            return strMarkup.size();
                        }());
                    // Inside head, the skipped elements inside are skipped
                    // with it.
                    i = nClose;
                    break;
                }
                continue;
            }
        }
        if (ch == '&')
        {
            char chValue = 0;
            size_t nLength = 0;
            if (ReadReference(strMarkup, i, chValue, nLength))
            {
                if (chValue != 0 && !IsBlank(chValue))
                    strWord += chValue;
                else if (IsBlank(chValue))
                    endWord();
                i += nLength;
                continue;
            }
        }
        if (IsBlank(ch))
            endWord();
        else
            strWord += ch;
        ++i;
    }
    endWord();
    return vecWords;
}

std::vector<Fault> CheckLaidOutDocument(CExtRichContentLayout& layout, const std::string& strMarkup, LONG nWidth,
                                        size_t nMostEach)
{
    Collector faults(nMostEach);
    Item* pRoot = layout.GetRootItem();
    std::vector<Item*> vecText;
    if (pRoot != nullptr)
        for (Item* pItem = pRoot; pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            if (IsTextWord(pItem) && !WordText(pItem).empty())
                vecText.push_back(pItem);
            if (pItem->GetNextInDocument() == pRoot)
                break;
        }

    // The parser's words against the mark-up's own text.
    {
        std::vector<std::string> vecTree;
        for (Item* pItem : vecText)
            vecTree.push_back(WordText(pItem));
        const std::string strTree = Letters(vecTree), strMarkupText = Letters(MarkupTextWords(strMarkup));
        if (strTree != strMarkupText)
        {
            size_t n = 0;
            while (n < strTree.size() && n < strMarkupText.size() && strTree[n] == strMarkupText[n])
                ++n;
            const size_t nFrom = n > 20 ? n - 20 : 0;
            faults.Add(FAULT_TEXT_NOT_IN_DOCUMENT,
                       "the document's letters differ after \"" + strMarkupText.substr(nFrom, n - nFrom) +
                           "\": the text has \"" + strMarkupText.substr(n, 30) + "\", the document \"" +
                           strTree.substr(n, 30) + "\" (" + std::to_string(strMarkupText.size()) + " letters against " +
                           std::to_string(strTree.size()) + ")");
        }
    }

    // Every word displayed, with a box; the words placed in the flow.
    std::vector<Item*> vecShown;
    for (Item* pItem : vecText)
    {
        if (Item* pHiding = HidingElement(pItem))
        {
            if (!HiddenByTheDocument(layout, pHiding))
                faults.Add(FAULT_TEXT_HIDDEN, "\"" + WordText(pItem) + "\" inside <" +
                                                  static_cast<LPCTSTR>(pHiding->GetTagName()) +
                                                  "> that nothing of the document hides");
            continue;
        }
        const RECT& rc = pItem->m_rcItem;
        if (rc.right <= rc.left || rc.bottom <= rc.top)
        {
            faults.Add(FAULT_NO_BOX, Quoted(pItem));
            continue;
        }
        if (InTheFlow(pItem))
            vecShown.push_back(pItem);
    }

    // Reading order: on a line of the same box, each word after the one
    // before it.
    for (size_t i = 1; i < vecShown.size(); ++i)
    {
        Item* pPrev = vecShown[i - 1];
        Item* pNext = vecShown[i];
        if (LineContainer(pPrev) != LineContainer(pNext))
            continue;
        if (pNext->m_rcItem.left < pPrev->m_rcItem.right - 1 && pNext->m_rcItem.top <= pPrev->m_rcItem.top &&
            pNext->m_rcItem.bottom > pPrev->m_rcItem.top)
            faults.Add(FAULT_READING_ORDER, Quoted(pNext) + " after " + Quoted(pPrev));
    }

    // Past the page: only as far as what cannot break asks.
    if (pRoot != nullptr)
    {
        const LONG nAllowed = std::max(nWidth, Demand(pRoot, 0));
        for (Item* pItem : vecShown)
            if (pItem->m_rcItem.left < 0 || pItem->m_rcItem.right > nAllowed)
                faults.Add(FAULT_PAST_THE_PAGE, Quoted(pItem) + " on a page " + std::to_string(nWidth) +
                                                    " pixels wide (what cannot break asks for " +
                                                    std::to_string(nAllowed) + ")");
    }

    // No two words over each other: by their tops, each against the words
    // that start above its bottom.
    {
        std::vector<Item*> vecByTop(vecShown);
        std::sort(vecByTop.begin(), vecByTop.end(), [](Item* a, Item* b) {
            return a->m_rcItem.top != b->m_rcItem.top ? a->m_rcItem.top < b->m_rcItem.top
                                                      : a->m_rcItem.left < b->m_rcItem.left;
        });
        const size_t nMostCompared = 4000;
        for (size_t i = 0; i < vecByTop.size(); ++i)
        {
            const RECT& a = vecByTop[i]->m_rcItem;
            for (size_t j = i + 1; j < vecByTop.size() && j - i <= nMostCompared; ++j)
            {
                const RECT& b = vecByTop[j]->m_rcItem;
                if (b.top >= a.bottom)
                    break;
                // Drawn over each other: more than a glyph's overhang to the
                // side (4 pixels) and more than a third of the lower word's
                // height (lines closer than their fonts' height, which a
                // line height of the font's size makes, touch by a pixel
                // or two: their glyphs do not).
                const LONG nWide = std::min(a.right, b.right) - std::max(a.left, b.left);
                const LONG nHigh = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                if (nWide >= 4 && 3 * nHigh >= std::min(a.bottom - a.top, b.bottom - b.top))
                {
                    faults.Add(FAULT_OVERLAP, Quoted(vecByTop[i]) + " and " + Quoted(vecByTop[j]));
                    break;
                }
            }
        }
    }
    return faults.Faults();
}

} // namespace markup_check
