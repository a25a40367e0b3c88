// The item's own parsing (tag texts into attributes, style attributes into
// declarations and value tokens), generated content, the style-resolution
// pass with its list numbers and markers, and rotated rectangles.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "rich_tree_dump.h"
#include "text_fakes.h"

#include <string>

namespace {

typedef CExtRichContentItem Item;

// "name=value name=value" of an element's attributes; a style attribute
// shows its declarations as name[token|token].
std::string DumpAttributes(Item* pElement)
{
    std::string strOut;
    for (POSITION pos = pElement->m_listAttributes.GetHeadPosition(); pos != nullptr;)
    {
        Item* pAttribute = pElement->m_listAttributes.GetNext(pos);
        if (!strOut.empty())
            strOut += " ";
        strOut += std::string(pAttribute->m_strText) + "=";
        if (pAttribute->m_nKind != Item::ITEM_STYLE_ATTRIBUTE)
        {
            strOut += std::string(pAttribute->m_strValue);
            continue;
        }
        strOut += "{";
        for (POSITION posDeclaration = pAttribute->m_listAttributes.GetHeadPosition(); posDeclaration != nullptr;)
        {
            const Item* pDeclaration = pAttribute->m_listAttributes.GetNext(posDeclaration);
            strOut += std::string(pDeclaration->m_strText) + "[";
            for (POSITION posToken = pDeclaration->m_listAttributes.GetHeadPosition(); posToken != nullptr;)
            {
                const Item* pToken = pDeclaration->m_listAttributes.GetNext(posToken);
                EXPECT_EQ(pDeclaration, pToken->m_pParent);
                strOut += std::string(pToken->m_strValue) + (posToken != nullptr ? "|" : "");
            }
            strOut += "]" + std::string(posDeclaration != nullptr ? " " : "");
        }
        strOut += "}";
    }
    return strOut;
}

TEST(RichTagParser, TagsAndAttributes)
{
    const struct
    {
        const char* pszTag;
        bool bResult;
        const char* pszName;
        const char* pszAttributes;
    } rows[] = {
        {"p", true, "p", ""},
        {"p a=\"x\" b='y' c=z", true, "p", "a=x b=y c=z"},
        {"p a=x\"y z\"w", true, "p", "a=xy zw"},
        {"p A = 1\tB=\n2", true, "p", "a=1 b=2"},
        // Escaped quotes stay literal and are stored escaped again.
        {"p a=\"say \\\"hi\\\"\"", true, "p", "a=say \\\"hi\\\""},
        // Outside quotes the backslash goes and the quote opens a part.
        {"p a=\\\"x y\\\"", true, "p", "a=x y\\\""},
        {"p a=\"it's\" b=1", true, "p", "a=its b=1"},
        // Valueless attributes: dropped at the end, run into the next name.
        {"hr noshade", true, "hr", ""},
        {"hr noshade size=2", true, "hr", "noshade size=2"},
        {"p a=", true, "p", ""},
        // An empty quoted value ends at the next blank like any other.
        {"td class=\"\" align=right", true, "td", "class= align=right"},
        // No comments in attribute values.
        {"p title=\"a /* b\" c=d", true, "p", "title=a /* b c=d"},
        {"p style=\"font-family:'Arial'\"", true, "p", "style={font-family[Arial]}"},
        {"p style=\"color:red; font-weight: bold\"", true, "p", "style={color[red] font-weight[bold]}"},
        {"p style=\"color\"", true, "p", "style={color[]}"},
        {"p style=\"color:red;\" style='margin:0'", true, "p", "style={color[red]} style={margin[0]}"},
        // Malformed.
        {" p", false, " p", ""},
        {"p =x", false, "p", ""},
        {"p style=\":red\"", false, "p", "style={}"},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        Item* pElement = layout.AddElement(nullptr, row.pszTag);
        EXPECT_EQ(row.bResult, pElement->ParseTagText()) << row.pszTag;
        EXPECT_EQ(row.pszName, std::string(pElement->m_strText)) << row.pszTag;
        EXPECT_EQ(row.pszAttributes, DumpAttributes(pElement)) << row.pszTag;
    }
    // The statuses of an empty name.
    FixedRunLayout layout;
    Item* pElement = layout.AddElement(nullptr, "p =x");
    pElement->ParseTagText();
    EXPECT_EQ(Item::PARSE_EMPTY_NAME, pElement->m_nParseStatus);
    pElement = layout.AddElement(nullptr, "p style=\":x\"");
    pElement->ParseTagText();
    EXPECT_EQ(Item::PARSE_EMPTY_NAME, pElement->m_listAttributes.GetHead()->m_nParseStatus);
    // End tags, words and attributes pass unchanged.
    Item* pEnd = layout.AddElement(nullptr, "p a=1");
    pEnd->m_bEndTag = true;
    EXPECT_TRUE(pEnd->ParseTagText());
    EXPECT_EQ("p a=1", std::string(pEnd->m_strText));
    Item* pWord = layout.AddItem(Item::ITEM_WORD, nullptr, "p a=1");
    EXPECT_TRUE(pWord->ParseTagText());
    EXPECT_TRUE(pWord->m_listAttributes.IsEmpty());
}

TEST(RichTagParser, ValueTokens)
{
    const struct
    {
        const char* pszStyle;
        const char* pszDeclarations;
    } rows[] = {
        {"border: 1px solid red", "border[1px|solid|red]"},
        {"margin: 1px  2px\t 3px", "margin[1px|2px|3px]"},
        {"font: 12px / 14px arial", "font[12px / 14px|arial]"},
        {"font: bold 12px/ 14px", "font[bold|12px/ 14px]"},
        {"color: rgb(1, 2, 3)", "color[rgb(1,2,3)]"},
        {"color: rgb (1,2,3)", "color[rgb (1,2,3)]"},
        {"a: x,y , z", "a[x|y|z]"},
        {"quotes: 'a b' \"c\"", "quotes[a|b|c]"}, // apostrophes go with the attribute's quotes
        {"background: url('a b.png') no-repeat", "background[url(ab.png)|no-repeat]"},
        {"font-family: Arial ,  'Times  New Roman', ,x", "font-family[Arial|Times New Roman|x]"},
        {"content: \"(\" attr(HREF) \")\"", "content[(attr(href))]"},
        {"content: \"a\" attr(title\" \"b\"", "content[aattr(title)b]"},
        {"content: open-quote", "content[open-quote]"},
        {"content: \"\"", "content[none]"},
        {"content: ", "content[none]"},
        {"width:", "width[]"},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        // As the style-sheet parser hands declarations over: double quotes
        // escaped inside the attribute's quotes.
        CString strStyle(row.pszStyle);
        strStyle.Replace("\"", "\\\"");
        Item* pElement = layout.AddElement(nullptr, "p style=\"" + strStyle + "\"");
        EXPECT_TRUE(pElement->ParseTagText()) << row.pszStyle;
        EXPECT_EQ(std::string("style={") + row.pszDeclarations + "}", DumpAttributes(pElement)) << row.pszStyle;
    }
    // The tokenizers act for style attributes only.
    FixedRunLayout layout;
    Item* pElement = layout.AddElement(nullptr, "p");
    CExtRichContentItemList listTokens;
    EXPECT_TRUE(pElement->TokenizeValue(listTokens, "a b"));
    EXPECT_TRUE(pElement->TokenizeContent(listTokens, "a b"));
    EXPECT_TRUE(pElement->TokenizeFontFamily(listTokens, "a b"));
    EXPECT_TRUE(listTokens.IsEmpty());
}

TEST(RichGeneratedContent, ExpandContent)
{
    FixedRunLayout layout;
    Item* pAnchor = layout.AddElement(nullptr, "a href=\"x.html\" title='T'");
    ASSERT_TRUE(pAnchor->ParseTagText());
    const struct
    {
        const char* pszContent;
        const char* pszExpanded;
    } rows[] = {
        {"(attr(href))", "(x.html)"},
        {"attr( 'TITLE' )", "T"},
        {"open-quote;close-quote", "\";\""},
        {"none", ""},
        {"a none b", "a  b"},
        {"attr(missing)!", "!"},
        {"attr()x", "x"},
        {"attr(href", "x.html"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.pszExpanded, std::string(pAnchor->ExpandContent(row.pszContent))) << row.pszContent;
    EXPECT_EQ("", std::string(pAnchor->ExpandContent(nullptr)));
}

// A document with its own style sheet, its styles resolved from the root
// with a 13-pixel font as many times as asked.
class ResolvedDocument
{
public:
    ResolvedDocument(const char* pszMarkup)
    {
        m_layout.ParseMarkup(pszMarkup);
        m_layout.AttachStyleSheets();
        m_parentStyle.m_font.m_lf.lfHeight = -13;
    }
    void Resolve(int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i)
        {
            m_layout.m_listPositionedItems.RemoveAll();
            m_layout.m_listRelativeItems.RemoveAll();
            m_layout.GetRootItem()->ResolveStyles(nullptr, m_parentStyle, 0);
        }
    }
    Item* Root() { return m_layout.GetRootItem(); }

    FixedRunLayout m_layout;
    CExtRichStyleDescription m_parentStyle;
};

TEST(RichStyleResolution, GeneratedContentIsMadeAgainAtEveryPass)
{
    ResolvedDocument doc("<style>a:before { content: \"(\" attr(href) \")\" } a:after { content: close-quote }"
                         "q:before { content: open-quote }</style>"
                         "<a href=x.html>link</a> <q>said</q>");
    doc.Resolve(3);
    Item* pAnchor = doc.Root()->FindChild("a");
    ASSERT_NE(nullptr, pAnchor);
    EXPECT_EQ("\"(x.html)\" \"link\" \"\"\"", DumpChildren(pAnchor));
    EXPECT_TRUE(pAnchor->m_listChildren.GetHead()->m_bGeneratedBefore);
    EXPECT_TRUE(pAnchor->m_listChildren.GetTail()->m_bGeneratedAfter);
    EXPECT_EQ(CString("(x.html)"), pAnchor->m_listChildren.GetHead()->m_strDisplayText);
    Item* pQuote = doc.Root()->FindChild("q");
    ASSERT_NE(nullptr, pQuote);
    // The default style sheet closes the quotation.
    EXPECT_EQ("\"\"\" \"said\" \"\"\"", DumpChildren(pQuote));
    // The children do not inherit the generated content, and the content is
    // back in the element's style after the pass.
    EXPECT_EQ(CString("close-quote"), pAnchor->GetStyle().m_strContentAfter);
    // The document holds each generated item once, linked in order.
    int nGenerated = 0;
    for (POSITION pos = doc.m_layout.m_listItems.GetHeadPosition(); pos != nullptr;)
    {
        const Item* pItem = doc.m_layout.m_listItems.GetNext(pos);
        nGenerated += (pItem->m_bGeneratedBefore || pItem->m_bGeneratedAfter) ? 1 : 0;
    }
    EXPECT_EQ(4, nGenerated);
    Item* pLink = pAnchor->m_listChildren.GetHead()->m_pNext;
    EXPECT_EQ(CString("link"), pLink->m_strText);
    EXPECT_EQ(pAnchor->m_listChildren.GetTail(), pLink->m_pNext);
    EXPECT_EQ(pAnchor, pLink->m_pParent);
}

// Each pass takes the generated quotes of the last one out of the document
// and makes them again: nested and side by side, the document holds the
// same items after one pass as after three, each generated item once.
TEST(RichStyleResolution, GeneratedQuotesAreReplacedNotAdded)
{
    for (const char* pszMarkup : {"<q>a</q><q>b</q><q>c</q>", "<q><q><q>a</q></q></q>"})
    {
        SCOPED_TRACE(pszMarkup);
        ResolvedDocument doc(pszMarkup);
        doc.Resolve(1);
        const INT_PTR nAfterOne = doc.m_layout.m_listItems.GetCount();
        doc.Resolve(2);
        EXPECT_EQ(nAfterOne, doc.m_layout.m_listItems.GetCount());
        int nGenerated = 0;
        for (POSITION pos = doc.m_layout.m_listItems.GetHeadPosition(); pos != nullptr;)
        {
            const Item* pItem = doc.m_layout.m_listItems.GetNext(pos);
            if (!pItem->m_bGeneratedBefore && !pItem->m_bGeneratedAfter)
                continue;
            ++nGenerated;
            // The generated item is its parent's first or last child.
            const Item* pParent = pItem->m_pParent;
            ASSERT_NE(nullptr, pParent);
            EXPECT_EQ(pItem, pItem->m_bGeneratedBefore ? pParent->m_listChildren.GetHead()
                                                       : pParent->m_listChildren.GetTail());
        }
        EXPECT_EQ(6, nGenerated);
    }
}

TEST(RichStyleResolution, ListNumbersAndMarkers)
{
    ResolvedDocument doc("<style>li { display: list-item } ol { list-style-type: decimal }"
                         ".in { list-style-position: inside } .sq { list-style-type: square }</style>"
                         "<ol><li>a<li value=10>b<li>c</ol>"
                         "<ol class=in><li>a<li value=7>b</ol>"
                         "<ul class='in sq'><li>a</ul>");
    doc.Resolve(2);
    Item* pOutside = doc.Root()->FindChild("ol");
    ASSERT_NE(nullptr, pOutside);
    const int arrNumbers[] = {1, 10, 11};
    const int arrWidths[] = {4, 5, 5}; // "1.  ", "10.  ", "11.  "
    int i = 0;
    for (POSITION pos = pOutside->m_listChildren.GetHeadPosition(); pos != nullptr; ++i)
    {
        Item* pItem = pOutside->m_listChildren.GetNext(pos);
        EXPECT_EQ(arrNumbers[i], pItem->m_nListNumber);
        EXPECT_EQ(arrWidths[i] * FixedRunLayout::RUN_CHAR_WIDTH, pItem->m_nMarkerWidth);
        EXPECT_FALSE(pItem->m_listChildren.GetHead()->m_bListMarker);
    }
    EXPECT_EQ(3, i);

    // Inside markers: one first child each, however many passes.
    POSITION pos = nullptr;
    doc.Root()->FindFirstChild(pos, "ol");
    Item* pInside = doc.Root()->FindNextChild(pos, "ol");
    ASSERT_NE(nullptr, pInside);
    const int arrInsideNumbers[] = {1, 7};
    i = 0;
    for (POSITION posItem = pInside->m_listChildren.GetHeadPosition(); posItem != nullptr; ++i)
    {
        Item* pItem = pInside->m_listChildren.GetNext(posItem);
        EXPECT_EQ(arrInsideNumbers[i], pItem->m_nListNumber);
        EXPECT_EQ(-1, pItem->m_nMarkerWidth);
        ASSERT_EQ(2, pItem->m_listChildren.GetCount());
        Item* pMarker = pItem->m_listChildren.GetHead();
        EXPECT_TRUE(pMarker->m_bListMarker);
        EXPECT_EQ(4 * FixedRunLayout::RUN_CHAR_WIDTH, pMarker->m_nFixedWidth);
        EXPECT_EQ(1, pMarker->m_nFixedHeight);
        EXPECT_EQ(3, pMarker->GetStyle().m_nDisplay);
        EXPECT_EQ(pMarker->m_nFixedWidth, pMarker->GetStyle().m_nListMarkerWidth);
    }
    int nMarkers = 0;
    for (POSITION posItem = doc.m_layout.m_listItems.GetHeadPosition(); posItem != nullptr;)
        nMarkers += doc.m_layout.m_listItems.GetNext(posItem)->m_bListMarker ? 1 : 0;
    EXPECT_EQ(3, nMarkers);

    // A square marker: its width and the gap, at the screen's resolution.
    Item* pSquare = doc.Root()->FindChild("ul")->m_listChildren.GetHead()->m_listChildren.GetHead();
    ASSERT_TRUE(pSquare->m_bListMarker);
    const int nDpi = CExtRichContentLayout::GetScreenDpi(true);
    EXPECT_EQ(::MulDiv(5, nDpi, 96) + ::MulDiv(10, nDpi, 96), pSquare->m_nFixedWidth);

    // Moving the list outside takes the markers away.
    delete pInside->m_listAttributes.RemoveHead(); // the class attribute
    pInside->ResetStyles(true, true, true);
    doc.Resolve();
    EXPECT_FALSE(pInside->m_listChildren.GetHead()->m_listChildren.GetHead()->m_bListMarker);
}

TEST(RichStyleResolution, RotatedRectangles)
{
    const struct
    {
        int nAngle;
        RECT rcBefore;
        RECT rcAfter;
    } rows[] = {
        // A 10 by 5 item in the top-left corner of a 100 by 50 layout.
        {90, {0, 0, 10, 5}, {95, 0, 100, 10}},    {180, {0, 0, 10, 5}, {90, 45, 100, 50}},
        {270, {0, 0, 10, 5}, {0, 40, 5, 50}},     {45, {0, 0, 10, 5}, {0, 0, 10, 5}},
        {90, {20, 10, 30, 15}, {85, 20, 90, 30}},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout(row.nAngle);
        layout.m_rcLayout.SetRect(0, 0, 100, 50);
        Item* pRoot = layout.AddRoot();
        Item* pItem = layout.AddElement(pRoot, "p");
        pItem->m_rcItem = row.rcBefore;
        pRoot->m_rcItem = {0, 0, 100, 50};
        pRoot->RotateRects();
        EXPECT_TRUE(::EqualRect(&row.rcAfter, &pItem->m_rcItem))
            << row.nAngle << ": " << pItem->m_rcItem.left << "," << pItem->m_rcItem.top << "," << pItem->m_rcItem.right
            << "," << pItem->m_rcItem.bottom;
    }
}

} // namespace
