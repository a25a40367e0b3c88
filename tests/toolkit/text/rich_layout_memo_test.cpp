// The layout that boxes keep within one layout of their document (the
// layout memo) against the layout that lays every box out afresh:
// generated nested documents (tables, CSS tables, no-wrap items, floats,
// inline blocks, lists, positioned boxes with percentages, scrolling boxes,
// percentage sizes and their mixtures) are laid out at several widths in a
// row with and without the memo, and every item must get the same
// rectangle. A failure prints the document's seed, the document and the
// smallest document that still differs. The same documents, laid out once,
// must keep what they show on the page, which no comparison of two layouts
// sees (RichGeneratedPage). And the work of nested shapes: the boxes laid
// out grow in proportion to the document, whatever the nesting.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "text_fakes.h"

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rich_layout_memo_test {

namespace {

typedef CExtRichContentItem Item;

// ---- generated documents ----------------------------------------------------

// One element (or a piece of text when the tag is empty) of a generated
// document, kept as a tree so that a failing document can be reduced.
struct DocNode
{
    std::string strTag;
    std::string strAttributes;                // beside the style, with a leading blank
    std::vector<std::string> vecDeclarations; // of the style attribute
    std::string strText;                      // a text node's words
    std::vector<DocNode> vecChildren;
    bool bEmpty = false; // no end tag (br)

    std::string Markup() const
    {
        if (strTag.empty())
            return strText;
        std::string str = "<" + strTag + strAttributes;
        if (!vecDeclarations.empty())
        {
            str += " style=\"";
            for (const std::string& strDeclaration : vecDeclarations)
                str += strDeclaration + ";";
            str += "\"";
        }
        str += ">";
        if (bEmpty)
            return str;
        for (const DocNode& child : vecChildren)
            str += child.Markup();
        return str + "</" + strTag + ">";
    }
};

std::string Markup(const std::vector<DocNode>& vecNodes)
{
    std::string str;
    for (const DocNode& node : vecNodes)
        str += node.Markup();
    return str;
}

class DocumentGenerator
{
public:
    explicit DocumentGenerator(unsigned nSeed) : m_random(nSeed) {}

    std::vector<DocNode> Document()
    {
        m_nBudget = 6 + Below(40);
        std::vector<DocNode> vecNodes;
        const int nTop = 1 + Below(3);
        for (int i = 0; i < nTop && m_nBudget > 0; ++i)
            vecNodes.push_back(Node(0));
        return vecNodes;
    }

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool Chance(int nPercent) { return Below(100) < nPercent; }
    template <size_t N>
    const char* Pick(const char* const (&arr)[N])
    {
        return arr[Below(static_cast<int>(N))];
    }

    DocNode Text()
    {
        static const char* const arrWords[] = {"a", "bb", "eeeeee", "lorem", "ipsum", "x", "dolor sit", "amet,"};
        DocNode node;
        const int nWords = 1 + Below(4);
        for (int i = 0; i < nWords; ++i)
        {
            node.strText += Pick(arrWords);
            if (i + 1 < nWords || Chance(50))
                node.strText += " ";
        }
        return node;
    }

    static DocNode Element(const char* pszTag)
    {
        DocNode node;
        node.strTag = pszTag;
        return node;
    }

    // A few declarations of the kinds the document mixes.
    void Style(DocNode& node, int nCount)
    {
        static const char* const arrDeclarations[] = {
            "width:60px",
            "width:50%",
            "width:130px",
            "height:20px",
            "height:93px",
            "height:40%",
            "min-height:48%",
            "min-width:30px",
            "max-width:90px",
            "max-height:30px",
            "vertical-align:middle",
            "vertical-align:bottom",
            "text-align:center",
            "text-align:right",
            "text-align:justify",
            "padding:3px",
            "margin:2px 5px",
            "border:1px solid",
            "white-space:nowrap",
            "white-space:pre",
            "overflow:scroll",
            "overflow:hidden",
            "overflow:auto",
            "float:left",
            "float:right",
            "display:inline-block",
            "display:block",
            "position:relative",
            "left:10%",
            "top:20%",
            "text-indent:8px",
            "line-height:1.5",
            "line-height:0.8",
            "min-width:20%",
            "max-width:60%",
            "vertical-align:sub",
            "display:none",
        };
        for (int i = 0; i < nCount; ++i)
            node.vecDeclarations.push_back(Pick(arrDeclarations));
    }

    void Children(DocNode& node, int nDepth, int nMost)
    {
        const int nCount = 1 + Below(nMost);
        for (int i = 0; i < nCount; ++i)
            node.vecChildren.push_back(m_nBudget > 0 ? Node(nDepth + 1) : Text());
    }

    DocNode Table(int nDepth)
    {
        static const char* const arrAttributes[] = {"",
                                                    " width=\"100%\"",
                                                    " width=\"50%\"",
                                                    " width=\"200\"",
                                                    " border=\"1\"",
                                                    " cellpadding=\"2\" cellspacing=\"3\""};
        DocNode table = Element("table");
        table.strAttributes = Pick(arrAttributes);
        const int nRows = 1 + Below(2);
        for (int r = 0; r < nRows; ++r)
        {
            DocNode row = Element("tr");
            const int nCells = 1 + Below(3);
            for (int c = 0; c < nCells; ++c)
            {
                DocNode cell = Element(Chance(20) ? "th" : "td");
                if (Chance(15))
                    cell.strAttributes = Chance(50) ? " colspan=\"2\"" : " rowspan=\"2\"";
                if (Chance(25))
                    cell.strAttributes += Chance(50) ? " width=\"40%\"" : " width=\"70\"";
                if (Chance(20))
                    Style(cell, 1);
                Children(cell, nDepth, 2);
                row.vecChildren.push_back(cell);
            }
            table.vecChildren.push_back(row);
        }
        return table;
    }

    // display:table divs; a cell sometimes outside any row.
    DocNode CssTable(int nDepth)
    {
        DocNode table = Element("div");
        table.vecDeclarations.push_back("display:table");
        if (Chance(30))
            Style(table, 1);
        const int nRows = 1 + Below(2);
        for (int r = 0; r < nRows; ++r)
        {
            DocNode cell = Element("div");
            cell.vecDeclarations.push_back("display:table-cell");
            if (Chance(25))
                Style(cell, 1);
            Children(cell, nDepth, 2);
            if (Chance(20))
            {
                table.vecChildren.push_back(cell);
                continue;
            }
            DocNode row = Element("div");
            row.vecDeclarations.push_back("display:table-row");
            row.vecChildren.push_back(cell);
            if (Chance(40))
                row.vecChildren.push_back(cell);
            table.vecChildren.push_back(row);
        }
        return table;
    }

    DocNode Positioned(int nDepth)
    {
        static const char* const arrOffsets[] = {"left:10%",  "top:20%",   "left:30px", "top:5px",
                                                 "right:10%", "bottom:5%", "width:40%", "height:30%"};
        DocNode node = Element("div");
        node.vecDeclarations.push_back(Chance(70) ? "position:absolute" : "position:relative");
        const int nOffsets = 1 + Below(3);
        for (int i = 0; i < nOffsets; ++i)
            node.vecDeclarations.push_back(Pick(arrOffsets));
        Children(node, nDepth, 2);
        return node;
    }

    DocNode Node(int nDepth)
    {
        DocNode node = Shape(nDepth);
        if (!node.strTag.empty() && !node.bEmpty && Chance(30))
            Style(node, 1 + Below(3));
        // Class names that are also the names of elements the default
        // style sheet hides.
        if (!node.strTag.empty() && node.strTag != "script" && Chance(8))
        {
            static const char* const arrClasses[] = {"title", "link", "head", "meta", "script", "style", "noscript"};
            node.strAttributes += std::string(" class=\"") + Pick(arrClasses) + "\"";
        }
        return node;
    }

    DocNode Shape(int nDepth)
    {
        --m_nBudget;
        if (nDepth > 7 || Chance(15))
            return Chance(25) ? BreakLine() : Text();
        switch (Below(18))
        {
        case 13:
        {
            // An element HTML keeps empty, wherever it stands.
            static const char* const arrVoid[] = {"col", "input", "wbr", "embed", "source", "area", "param"};
            DocNode node = Element(Pick(arrVoid));
            node.bEmpty = true;
            return node;
        }
        case 14:
        {
            // A script whose text holds "<" (a comparison, mark-up in a
            // string), ended only by its own end tag.
            static const char* const arrScripts[] = {"for (i=0;i<n;i++) x();",
                                                     "/*<![CDATA[*/ if (a<b) f('<p>'); /*]]>*/",
                                                     "document.write('<table><tr><td>');"};
            DocNode node = Element("script");
            DocNode text;
            text.strText = Pick(arrScripts);
            node.vecChildren.push_back(text);
            return node;
        }
        case 15:
        {
            // A float, then a paragraph beside it and below it.
            DocNode node = Element("div");
            DocNode floated = Element("div");
            floated.vecDeclarations.push_back(Chance(50) ? "float:left" : "float:right");
            floated.vecDeclarations.push_back(Chance(50) ? "width:40px" : "width:30%");
            if (Chance(50))
                floated.vecDeclarations.push_back("height:20px");
            Children(floated, nDepth, 1);
            node.vecChildren.push_back(floated);
            DocNode paragraph = Element(Chance(70) ? "p" : "ul");
            if (paragraph.strTag == "ul")
            {
                DocNode item = Element("li");
                Children(item, nDepth, 2);
                paragraph.vecChildren.push_back(item);
            }
            else
                Children(paragraph, nDepth, 3);
            node.vecChildren.push_back(paragraph);
            return node;
        }
        case 16:
        {
            // An empty inline block of a percentage width on a line that
            // may be centred.
            DocNode node = Element("p");
            if (Chance(60))
                node.vecDeclarations.push_back("text-align:center");
            DocNode block = Element("span");
            block.vecDeclarations.push_back("display:inline-block");
            block.vecDeclarations.push_back(Chance(50) ? "width:60%" : "width:25%");
            node.vecChildren.push_back(block);
            Children(node, nDepth, 2);
            return node;
        }
        case 17:
        {
            // Table cells nested with no table around them.
            DocNode top = Element("div");
            top.vecDeclarations.push_back("display:table-cell");
            DocNode* pInner = &top;
            const int nLevels = 2 + Below(10);
            for (int i = 1; i < nLevels; ++i)
            {
                DocNode cell = Element("div");
                cell.vecDeclarations.push_back(Chance(80) ? "display:table-cell" : "display:table-row");
                pInner->vecChildren.push_back(Text());
                pInner->vecChildren.push_back(cell);
                pInner = &pInner->vecChildren.back();
            }
            Children(*pInner, nDepth, 2);
            return top;
        }
        case 0:
        case 1:
            return Table(nDepth);
        case 2:
            return CssTable(nDepth);
        case 3:
        {
            DocNode node = Element(Chance(50) ? "nobr" : "span");
            if (node.strTag == "span")
                node.vecDeclarations.push_back("white-space:nowrap");
            Style(node, Below(3));
            Children(node, nDepth, 3);
            return node;
        }
        case 4:
        {
            DocNode node = Element("div");
            node.vecDeclarations.push_back(Chance(50) ? "float:left" : "float:right");
            node.vecDeclarations.push_back(Chance(50) ? "width:40px" : "width:30%");
            Style(node, Below(2));
            Children(node, nDepth, 2);
            return node;
        }
        case 5:
        {
            DocNode node = Element("span");
            node.vecDeclarations.push_back("display:inline-block");
            Style(node, Below(3));
            Children(node, nDepth, 2);
            return node;
        }
        case 6:
        {
            DocNode list = Element(Chance(50) ? "ul" : "ol");
            const int nItems = 1 + Below(3);
            for (int i = 0; i < nItems; ++i)
            {
                DocNode item = Element("li");
                if (Chance(20))
                    Style(item, 1);
                Children(item, nDepth, 2);
                list.vecChildren.push_back(item);
            }
            return list;
        }
        case 7:
            return Positioned(nDepth);
        case 8:
        {
            DocNode node = Element("div");
            node.vecDeclarations.push_back(Chance(60) ? "overflow:scroll" : "overflow:auto");
            node.vecDeclarations.push_back(Chance(50) ? "height:30px" : "height:50%");
            if (Chance(50))
                node.vecDeclarations.push_back(Chance(50) ? "width:80px" : "width:60%");
            Children(node, nDepth, 3);
            return node;
        }
        case 9:
        {
            DocNode node = Element("span");
            Style(node, 1 + Below(2));
            Children(node, nDepth, 3);
            return node;
        }
        default:
        {
            DocNode node = Element(Chance(50) ? "div" : "p");
            Style(node, Below(4));
            Children(node, nDepth, 3);
            return node;
        }
        }
    }

    DocNode BreakLine()
    {
        DocNode node = Element("br");
        node.bEmpty = true;
        return node;
    }

    std::mt19937 m_random;
    int m_nBudget = 0;
};

// ---- with and without the memo ----------------------------------------------

// The widths a document is laid out at in a row: the last is the first
// again.
const LONG g_arrWidths[] = {777, 150, 320, 777};

// Whether the layout places the item: it and every element above it are
// displayed (the rectangle of an item that is not says nothing).
bool IsLaidOut(Item* pItem)
{
    for (Item* p = pItem; p != nullptr; p = p->m_pParent)
        if (p->m_nKind > Item::ITEM_ELEMENT || (p->IsElement() && !p->IsDisplayed()))
            return false;
    return true;
}

std::string Describe(const RECT& rc)
{
    std::ostringstream out;
    out << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
    return out.str();
}

std::string DescribeItem(Item* pItem, int nIndex)
{
    std::ostringstream out;
    out << "item " << nIndex << " (kind " << pItem->m_nKind << ", \"" << static_cast<LPCTSTR>(pItem->m_strText)
        << "\")";
    return out.str();
}

// The first item whose rectangle differs between the layouts of a document
// with and without the memo, or between the first layout without it and
// the one at the same width at the end of the row, described; empty when
// none does.
std::string FirstDifference(const std::string& strMarkup)
{
    FixedRunLayout layoutKept, layoutFresh;
    layoutFresh.m_bKeepLayouts = false;
    layoutKept.ParseMarkup(strMarkup.c_str());
    layoutFresh.ParseMarkup(strMarkup.c_str());
    DibDC dc(8, 8);
    std::vector<RECT> vecFirst;
    for (size_t nPass = 0; nPass < sizeof g_arrWidths / sizeof g_arrWidths[0]; ++nPass)
    {
        const LONG nWidth = g_arrWidths[nPass];
        layoutKept.Layout(dc, RECT{0, 0, nWidth, 600});
        layoutFresh.Layout(dc, RECT{0, 0, nWidth, 600});
        if (layoutKept.m_listItems.GetCount() != layoutFresh.m_listItems.GetCount())
            return "the documents have different numbers of items at width " + std::to_string(nWidth);
        const bool bAgain = nPass > 0 && nWidth == g_arrWidths[0];
        int nIndex = 0;
        for (POSITION posKept = layoutKept.m_listItems.GetHeadPosition(),
                      posFresh = layoutFresh.m_listItems.GetHeadPosition();
             posKept != nullptr; ++nIndex)
        {
            Item* pKept = layoutKept.m_listItems.GetNext(posKept);
            Item* pFresh = layoutFresh.m_listItems.GetNext(posFresh);
            if (nPass == 0)
                vecFirst.push_back(pFresh->m_rcItem);
            if (!IsLaidOut(pKept))
                continue;
            if (!::EqualRect(&pKept->m_rcItem, &pFresh->m_rcItem))
                return "at width " + std::to_string(nWidth) + ", " + DescribeItem(pKept, nIndex) + " is at " +
                       Describe(pKept->m_rcItem) + " with the memo and at " + Describe(pFresh->m_rcItem) + " without";
            if (bAgain && !::EqualRect(&pFresh->m_rcItem, &vecFirst[static_cast<size_t>(nIndex)]))
                return "laid out at width " + std::to_string(nWidth) + " again, " + DescribeItem(pFresh, nIndex) +
                       " is at " + Describe(pFresh->m_rcItem) + ", at " +
                       Describe(vecFirst[static_cast<size_t>(nIndex)]) + " the first time";
        }
    }
    return std::string();
}

// What is wrong with a document's mark-up, described; empty when nothing is.
typedef std::function<std::string(const std::string&)> DocumentCheck;

// Removes what it can from the document while the check still finds a
// fault: whole elements, elements replaced by their content, declarations,
// attributes.
class DocumentReducer
{
public:
    DocumentReducer(std::vector<DocNode> vecNodes, DocumentCheck check = FirstDifference)
        : m_vecNodes(std::move(vecNodes)), m_check(std::move(check))
    {}

    std::vector<DocNode> Reduce()
    {
        for (bool bChanged = true; bChanged;)
        {
            bChanged = false;
            bChanged = ReduceList(m_vecNodes) || bChanged;
        }
        return m_vecNodes;
    }

private:
    bool StillDiffers() { return !m_check(Markup(m_vecNodes)).empty(); }

    // Tries each change on the nodes of a list and below; whether one held.
    bool ReduceList(std::vector<DocNode>& vecList)
    {
        bool bChanged = false;
        for (size_t i = 0; i < vecList.size();)
        {
            DocNode saved = vecList[i];
            vecList.erase(vecList.begin() + static_cast<std::ptrdiff_t>(i));
            if (StillDiffers())
            {
                bChanged = true;
                continue;
            }
            vecList.insert(vecList.begin() + static_cast<std::ptrdiff_t>(i), saved);
            if (!saved.strTag.empty() && !saved.vecChildren.empty())
            {
                vecList.erase(vecList.begin() + static_cast<std::ptrdiff_t>(i));
                vecList.insert(vecList.begin() + static_cast<std::ptrdiff_t>(i), saved.vecChildren.begin(),
                               saved.vecChildren.end());
                if (StillDiffers())
                {
                    bChanged = true;
                    continue;
                }
                vecList.erase(vecList.begin() + static_cast<std::ptrdiff_t>(i),
                              vecList.begin() + static_cast<std::ptrdiff_t>(i + saved.vecChildren.size()));
                vecList.insert(vecList.begin() + static_cast<std::ptrdiff_t>(i), saved);
            }
            bChanged = ReduceNode(vecList[i]) || bChanged;
            ++i;
        }
        return bChanged;
    }

    bool ReduceNode(DocNode& node)
    {
        bool bChanged = false;
        for (size_t i = 0; i < node.vecDeclarations.size();)
        {
            const std::string strSaved = node.vecDeclarations[i];
            node.vecDeclarations.erase(node.vecDeclarations.begin() + static_cast<std::ptrdiff_t>(i));
            if (StillDiffers())
            {
                bChanged = true;
                continue;
            }
            node.vecDeclarations.insert(node.vecDeclarations.begin() + static_cast<std::ptrdiff_t>(i), strSaved);
            ++i;
        }
        if (!node.strAttributes.empty())
        {
            const std::string strSaved = node.strAttributes;
            node.strAttributes.clear();
            if (StillDiffers())
                bChanged = true;
            else
                node.strAttributes = strSaved;
        }
        return ReduceList(node.vecChildren) || bChanged;
    }

    std::vector<DocNode> m_vecNodes;
    DocumentCheck m_check;
};

// ---- every shown item on the page -------------------------------------------

// The page widths a document is laid out at, each on its own.
const LONG g_arrPageWidths[] = {777, 150, 320};

// Whether an item the layout placed is shown where its rectangle says: no
// box around it is positioned absolutely or fixed (such a box goes by
// offsets, wherever they take it) or clips what overflows it.
bool IsShownInTheFlow(Item* pItem)
{
    if (!IsLaidOut(pItem))
        return false;
    for (Item* p = pItem->m_pParent; p != nullptr; p = p->m_pParent)
    {
        if (!p->IsElement())
            continue;
        const int nPosition = p->GetEffectivePosition();
        const int nOverflow = p->GetStyle().m_nOverflow;
        if (nPosition == 0 || nPosition == 1 || nOverflow == 1 || nOverflow == 2 || nOverflow == 3)
            return false;
    }
    return true;
}

// Whether a word is the document's text: not a script's, nor made by a
// style (generated content, list markers).
bool IsTextOfTheDocument(Item* pItem)
{
    for (Item* p = pItem; p != nullptr; p = p->m_pParent)
        if (p->m_posInDocument != nullptr || p->m_nKind > Item::ITEM_ELEMENT || p->HasTagName("script"))
            return false;
    return true;
}

// Whether an element around the item declares that it is not displayed.
bool IsHiddenByADeclaration(Item* pItem)
{
    for (Item* p = pItem->m_pParent; p != nullptr; p = p->m_pParent)
        if (p->IsElement() && !p->IsDisplayed())
            if (Item* pStyle = p->FindAttribute("style"))
                if (pStyle->m_strValue.Find("display:none") >= 0)
                    return true;
    return false;
}

// The most width a document can ask for: all that the page cannot narrow
// side by side. Every word and blank at its measured width, every pixel
// width and minimum width an element sets, every inset (margins, borders,
// paddings, cell paddings and spacings), indent and room of a scroll bar.
// A percentage asks for nothing of its own.
// The width of a word's or blank's text: with fixed-width text its bytes'
// (an independent measure), with a real font the width the layout measured
// it at with that font's metrics.
LONG FixedTextWidth(Item* pItem)
{
    return FixedRunLayout::RUN_CHAR_WIDTH * pItem->m_strDisplayText.GetLength();
}

LONG MeasuredTextWidth(Item* pItem)
{
    return pItem->m_sizePreferred.cx;
}

typedef LONG (*TextWidth)(Item* pItem);

LONG WidestDemand(CExtRichContentLayout& layout, TextWidth textWidth)
{
    LONG nDemand = 0;
    for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
    {
        if (IsLaidOut(pItem))
        {
            if (pItem->m_nKind == Item::ITEM_WORD || pItem->m_nKind == Item::ITEM_SPACE_RUN)
                nDemand += textWidth(pItem);
            else if (pItem->IsElement())
            {
                const CExtRichStyleDescription& style = pItem->GetStyle();
                const auto sides = [](const RECT& rc) { return std::max(0L, rc.left) + std::max(0L, rc.right); };
                nDemand += std::max(0L, style.m_sizeExtent.cx) + std::max(0, style.m_nMinWidth) +
                           std::max(0, style.m_nTextIndent) + sides(style.m_rcMargin) + sides(style.m_rcBorderWidth) +
                           sides(style.m_rcPadding) + sides(style.m_rcCellPadding) +
                           2 * std::max(0L, style.m_sizeCellSpacing.cx) +
                           2 * std::max(0L, style.m_sizeBorderSpacing.cx) + pItem->GetVerticalScrollBarWidth();
            }
        }
        if (pItem->GetNextInDocument() == layout.GetRootItem())
            break;
    }
    return nDemand;
}

// The first fault of a document laid out on its own at each page width:
// an extent wider than the page that nothing the document holds asks for,
// a shown word outside the document's extent (the extent holds what
// overflows a box as well) or narrower than its own text. Empty when there
// is none.
template <class Layout, TextWidth textWidth>
std::string FirstPageFaultOf(const std::string& strMarkup)
{
    DibDC dc(8, 8);
    for (const LONG nWidth : g_arrPageWidths)
    {
        Layout layout;
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(dc, RECT{0, 0, nWidth, 600});
        if (layout.GetRootItem() == nullptr)
            return std::string(); // nothing left to show (a document reduced to nothing)
        const std::string strAt = "at width " + std::to_string(nWidth) + ", ";
        const RECT rcExtent = layout.GetRootItem()->m_rcItem;
        const LONG nDemand = WidestDemand(layout, textWidth);
        const LONG nAllowed = std::max(nWidth, nDemand);
        if (rcExtent.left < 0 || rcExtent.right > nAllowed)
            return strAt + "the document's extent " + Describe(rcExtent) + " is wider than the page and than " +
                   std::to_string(nAllowed) + " pixels, all it holds side by side";
        int nIndex = 0;
        for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument(), ++nIndex)
        {
            if (pItem->m_nKind == Item::ITEM_WORD && !pItem->m_strDisplayText.IsEmpty() && IsTextOfTheDocument(pItem) &&
                !IsLaidOut(pItem) && !IsHiddenByADeclaration(pItem))
                return strAt + DescribeItem(pItem, nIndex) + " is hidden, and no declaration of the document hides it";
            const RECT& rc = pItem->m_rcItem;
            if (pItem->m_nKind == Item::ITEM_WORD && IsShownInTheFlow(pItem) && !::IsRectEmpty(&rc))
            {
                const LONG nText = textWidth(pItem);
                if (rc.right - rc.left < nText)
                    return strAt + DescribeItem(pItem, nIndex) + " at " + Describe(rc) + " is narrower than its " +
                           std::to_string(nText) + " pixels of text";
                if (rc.left < rcExtent.left || rc.top < rcExtent.top || rc.right > rcExtent.right ||
                    rc.bottom > rcExtent.bottom)
                    return strAt + DescribeItem(pItem, nIndex) + " at " + Describe(rc) +
                           " lies outside the document's extent " + Describe(rcExtent);
            }
            if (pItem->GetNextInDocument() == layout.GetRootItem())
                break;
        }
    }
    return std::string();
}

// With fixed-width text (7 pixels a byte), and with the real font of the
// drawing context (the GUI font; its metrics, never its pixels).
std::string FirstPageFault(const std::string& strMarkup)
{
    return FirstPageFaultOf<FixedRunLayout, FixedTextWidth>(strMarkup);
}

std::string FirstPageFaultInRealFont(const std::string& strMarkup)
{
    return FirstPageFaultOf<CExtRichContentLayout, MeasuredTextWidth>(strMarkup);
}

class RichGeneratedPage : public ::testing::Test
{
protected:
    RichGeneratedPage() { m_holder.ApplyScreenDpi(96, 96); }

    // Documents of the seeds from nFirst on: each must keep what it shows
    // on its page.
    void CheckDocuments(unsigned nFirst, unsigned nCount, DocumentCheck check = FirstPageFault)
    {
        int nFailures = 0;
        for (unsigned nSeed = nFirst; nSeed < nFirst + nCount && nFailures < 3; ++nSeed)
        {
            const std::vector<DocNode> vecNodes = DocumentGenerator(nSeed).Document();
            const std::string strMarkup = Markup(vecNodes);
            const std::string strFault = check(strMarkup);
            if (strFault.empty())
                continue;
            ++nFailures;
            const std::string strReduced = Markup(DocumentReducer(vecNodes, check).Reduce());
            ADD_FAILURE() << "seed " << nSeed << ": " << strFault << "\n  document: " << strMarkup
                          << "\n  reduced: " << strReduced << "\n  " << check(strReduced);
        }
    }

    FakePmHolder m_holder{6, 1};
};

class RichLayoutMemo : public ::testing::Test
{
protected:
    RichLayoutMemo() { m_holder.ApplyScreenDpi(96, 96); }

    // Documents of the seeds from nFirst on: each must lay out alike with
    // and without the memo.
    void CheckDocuments(unsigned nFirst, unsigned nCount)
    {
        int nFailures = 0;
        for (unsigned nSeed = nFirst; nSeed < nFirst + nCount && nFailures < 3; ++nSeed)
        {
            const std::vector<DocNode> vecNodes = DocumentGenerator(nSeed).Document();
            const std::string strMarkup = Markup(vecNodes);
            const std::string strDifference = FirstDifference(strMarkup);
            if (strDifference.empty())
                continue;
            ++nFailures;
            const std::vector<DocNode> vecReduced = DocumentReducer(vecNodes).Reduce();
            const std::string strReduced = Markup(vecReduced);
            ADD_FAILURE() << "seed " << nSeed << ": " << strDifference << "\n  document: " << strMarkup
                          << "\n  reduced: " << strReduced << "\n  " << FirstDifference(strReduced);
        }
    }

    FakePmHolder m_holder{6, 1};
};

} // namespace

// Documents that laid out otherwise with the memo: a no-wrap box measured
// again with the sizes its first measure gave it (and the boxes around it
// that kept a layout holding it), blanks and rows the layout passed over,
// positioned boxes inside positioned boxes, stray table content, floats of
// no-wrap items and of tables, blocks stretched in unbounded cells, a line
// of empty units, an inline element's union written into a box.
TEST_F(RichLayoutMemo, DocumentsThatDifferedLayOutAlike)
{
    const char* const arrDocuments[] = {
        "<table><tr><td><div style=\"min-height:48%;vertical-align:middle;height:93px;\"><nobr>eeeeee "
        "</nobr></div></td></tr></table>",
        "<table><tr><td></td><td colspan=\"2\" width=\"40%\">bb a lorem</td></tr><tr><td>a ipsum lorem "
        "ipsum </td></tr></table>",
        "<div style=\"display:table;\"><div style=\"display:table-row;\"><div "
        "style=\"display:table-cell;text-align:center;\"><div style=\"width:80px;\"><td>lorem dolor sit bb "
        "bb</td></div></div></div></div>",
        "<li><table><tr><td><nobr><div style=\"display:table-row;\"></div>amet, ipsum lorem bb</nobr></td></tr>"
        "</table></li>",
        "<div style=\"position:absolute;\"><div style=\"display:table;\"><div "
        "style=\"display:table-cell;text-align:center;\"><table width=\"50%\"><td>dolor sit eeeeee eeeeee "
        "</td><th><div style=\"position:absolute;left:10%;\"></div></th></table></div></div></div>",
        "<table><div style=\"display:table;\"><div style=\"display:table-cell;\"><span "
        "style=\"white-space:nowrap;\"><p>lorem amet, lorem </p></span>amet, bb</div></div></table>",
        "<div style=\"display:table;\"><div style=\"display:table-cell;\"><div style=\"float:right;\"><div "
        "style=\"padding:3px;\"><div><span><div style=\"position:absolute;\">a dolor sit amet, "
        "</div></span></div></div></div></div></div>",
        "<table><td style=\"text-align:center;\"><span style=\"white-space:nowrap;float:right;\">dolor "
        "sit</span></td><tr><td colspan=\"2\">bb a bb ipsum </td></tr></table>",
        "<div style=\"display:table;\"><div style=\"display:table-cell;\"><table><th><table "
        "width=\"100%\"><td>a eeeeee dolor sit</td></table></th><tr><td><div style=\"width:130px;\"><div>ipsum "
        "</div></div></td></tr></table></div></div>",
        "<table><td><div><table width=\"50%\" style=\"float:left;\"><td><table width=\"100%\"><td>x "
        "ipsum</td></table></td></table></div></td></table>",
        "<p style=\"vertical-align:sub;\"><span><table border=\"1\"><td><table><td>ipsum "
        "<span><nobr></nobr></span></td></table></td></table></span></p>",
        "<div style=\"display:table;\"><div style=\"display:table-cell;\"><span><div style=\"height:50%;\"><div><div "
        "style=\"display:table-row;\">lorem </div></div></div></span></div></div>",
    };
    for (const char* pszDocument : arrDocuments)
        EXPECT_EQ("", FirstDifference(pszDocument)) << pszDocument;

    // The first: the no-wrap box measured again is as high as its
    // container's minimum height makes it, and centres its word.
    FixedRunLayout layout;
    layout.ParseMarkup(arrDocuments[0]);
    DibDC dc(8, 8);
    layout.Layout(dc, RECT{0, 0, 777, 600});
    Item* pWord = layout.GetRootItem();
    while (pWord != nullptr && pWord->m_nKind != Item::ITEM_WORD)
        pWord = pWord->GetNextInDocument();
    ASSERT_NE(nullptr, pWord);
    EXPECT_EQ(15, pWord->m_rcItem.top);
    EXPECT_EQ(15 + FixedRunLayout::RUN_HEIGHT, pWord->m_rcItem.bottom);
}

// Reduced documents that put a shown word outside the document's extent
// or the extent past the page: words of a float inside an inline element
// (a float as high as a percentage of nothing), of a right float wider
// than its box in a no-wrap item (its content cut at the coordinate 0), in
// a no-wrap item around such a float; what overflows a right float of a set
// width (past the page's right edge); a right-aligned word of a CSS table
// cell (aligned twice, past its table).
TEST_F(RichGeneratedPage, DocumentsThatLeftThePageKeepToIt)
{
    const char* const arrDocuments[] = {
        "<span><div style=\"float:left;height:40%;\"><li>ipsum</li></div>bb</span>",
        "<nobr><div style=\"width:60px;\"><span style=\"display:inline-block;float:right;\">a a a bb "
        "</span></div></nobr>",
        "<span style=\"white-space:nowrap;\"><div style=\"float:left;height:40%;\"><li>ipsum</li></div>bb</span>",
        "<div style=\"float:right;width:40px;white-space:pre;\">dolor sit ipsum x</div>",
        "<div style=\"float:right;\"><div style=\"width:30%;white-space:pre;\">bb lorem dolor sit </div></div>",
        "<div style=\"float:right;width:40px;max-width:60%;\"><div>dolor sit ipsum a eeeeee</div></div>",
        "<span style=\"display:inline-block;float:right;text-indent:8px;\"><div style=\"display:table;\"><div "
        "style=\"display:table-cell;\">lorem lorem x </div></div></span>",
        "<span style=\"text-align:right;\"><div style=\"display:table;width:60px;\"><div "
        "style=\"display:table-cell;\">eeeeee</div></div></span>",
    };
    for (const char* pszDocument : arrDocuments)
        EXPECT_EQ("", FirstPageFault(pszDocument)) << pszDocument;

    // The overflowing right float: its words end at the page's right edge.
    FixedRunLayout layout;
    layout.ParseMarkup(arrDocuments[3]);
    DibDC dc(8, 8);
    layout.Layout(dc, RECT{0, 0, 777, 600});
    LONG nRight = 0;
    for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
    {
        if (pItem->m_nKind == Item::ITEM_WORD)
            nRight = std::max(nRight, pItem->m_rcItem.right);
        if (pItem->GetNextInDocument() == layout.GetRootItem())
            break;
    }
    EXPECT_EQ(777, nRight);
}

// 2,400 generated documents, in four runs of 600.
TEST_F(RichLayoutMemo, GeneratedDocumentsLayOutAlike1)
{
    CheckDocuments(1, 600);
}

TEST_F(RichLayoutMemo, GeneratedDocumentsLayOutAlike2)
{
    CheckDocuments(601, 600);
}

TEST_F(RichLayoutMemo, GeneratedDocumentsLayOutAlike3)
{
    CheckDocuments(1201, 600);
}

TEST_F(RichLayoutMemo, GeneratedDocumentsLayOutAlike4)
{
    CheckDocuments(1801, 600);
}

// The same 2,400 documents, each laid out on its own at three page widths,
// in four runs of 600.
TEST_F(RichGeneratedPage, DocumentsKeepWhatTheyShowOnThePage1)
{
    CheckDocuments(1, 600);
}

TEST_F(RichGeneratedPage, DocumentsKeepWhatTheyShowOnThePage2)
{
    CheckDocuments(601, 600);
}

TEST_F(RichGeneratedPage, DocumentsKeepWhatTheyShowOnThePage3)
{
    CheckDocuments(1201, 600);
}

TEST_F(RichGeneratedPage, DocumentsKeepWhatTheyShowOnThePage4)
{
    CheckDocuments(1801, 600);
}

// The same 2,400 with the real font of the drawing context, in four runs of
// 600.
TEST_F(RichGeneratedPage, DocumentsInARealFontKeepWhatTheyShowOnThePage1)
{
    CheckDocuments(1, 600, FirstPageFaultInRealFont);
}

TEST_F(RichGeneratedPage, DocumentsInARealFontKeepWhatTheyShowOnThePage2)
{
    CheckDocuments(601, 600, FirstPageFaultInRealFont);
}

TEST_F(RichGeneratedPage, DocumentsInARealFontKeepWhatTheyShowOnThePage3)
{
    CheckDocuments(1201, 600, FirstPageFaultInRealFont);
}

TEST_F(RichGeneratedPage, DocumentsInARealFontKeepWhatTheyShowOnThePage4)
{
    CheckDocuments(1801, 600, FirstPageFaultInRealFont);
}

// The boxes a layout lays out (each pass of each box) for nesting shapes at
// depths of 16, 32 and 64 grow in proportion to the depth: 32 levels more
// cost at most twice what 16 more did (a square of the depth would cost
// three times). And at most a few layouts an element: a table lays its
// cells out once more to measure them, so each level of tables lays out
// what is inside it once more (tables nest at most MAX_TABLE_DEPTH deep).
TEST_F(RichLayoutMemo, NestingShapesCostBoxesInProportionToTheirDepth)
{
    const struct
    {
        const char* pszOpen;
        const char* pszClose;
    } shapes[] = {
        {"<table><tr><td>a b ", "</td></tr></table>"},
        {"<table width='100%'><tr><td>a b<br>", "</td></tr></table>"},
        {"<div style='display:table'><div style='display:table-row'><div style='display:table-cell'>a b<br>",
         "</div></div></div>"},
        {"<div style='display:table'><div style='display:table-cell'>a b ", "</div></div>"},
        {"<nobr style='width:100px'>a b ", "</nobr>"},
        {"<div style='float:left;width:90%'>a b ", "</div>"},
        {"<span style='display:inline-block'>a b ", "</span>"},
        {"<ul><li>a b<br>", "</li></ul>"},
        {"<div style='position:absolute;left:10%;top:10%'>a b ", "</div>"},
        {"<div style='position:relative;left:10%;top:10%'>a b ", "</div>"},
        {"<div style='overflow:scroll;height:100px'>a b c d e f g h i j k l m n o p ", "</div>"},
        {"<div style='overflow:scroll;width:90%;height:50%'>a b c d e f g h ", "</div>"},
        {"<div style='width:90%;height:90%;min-height:40%'>a b<br>", "</div>"},
        // Mixtures: a table cell around a scrolling box around a no-wrap
        // item around a float, and so on.
        {"<table width='100%'><tr><td><div style='overflow:scroll;height:50%'><nobr>a b<div "
         "style='float:right;width:40%'>c<br>",
         "</div></nobr></div></td></tr></table>"},
        {"<div style='display:table'><div style='display:table-cell'><span style='display:inline-block'><ul><li "
         "style='height:20px'>a b<br>",
         "</li></ul></span></div></div>"},
    };
    struct Work
    {
        unsigned long nBoxes;
        unsigned long nElements;
    };
    const auto work = [](const char* pszOpen, const char* pszClose, int nLevels) {
        std::string strMarkup;
        for (int i = 0; i < nLevels; ++i)
            strMarkup += pszOpen;
        strMarkup += "x";
        for (int i = 0; i < nLevels; ++i)
            strMarkup += pszClose;
        FixedRunLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        DibDC dc(8, 8);
        layout.Layout(dc, RECT{0, 0, 800, 600});
        Work result = {layout.m_nBoxLayouts, 0};
        for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            result.nElements += pItem->IsElement() ? 1 : 0;
            if (pItem->GetNextInDocument() == layout.GetRootItem())
                break;
        }
        return result;
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(shape.pszOpen);
        const Work w16 = work(shape.pszOpen, shape.pszClose, 16), w32 = work(shape.pszOpen, shape.pszClose, 32),
                   w64 = work(shape.pszOpen, shape.pszClose, 64);
        EXPECT_LE(w64.nBoxes - w32.nBoxes, 2 * (w32.nBoxes - w16.nBoxes) + 8)
            << w16.nBoxes << ", " << w32.nBoxes << " and " << w64.nBoxes << " boxes at 16, 32 and 64 levels";
        EXPECT_LE(w64.nBoxes, (CExtRichContentLayout::MAX_TABLE_DEPTH + 2) * w64.nElements);
    }
}

} // namespace rich_layout_memo_test
