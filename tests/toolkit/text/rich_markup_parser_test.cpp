// The parsers of the rich-content document: mark-up into an item tree (with
// implied closing, mismatches and parse statuses), character references
// against the HTML 4.01 list, style-sheet text into rule items, and plain
// text with the DT_ flags.
#include <gtest/gtest.h>

#include "toolkit/text/rich_character_references.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "rich_tree_dump.h"

#include <cstring>
#include <string>

namespace {

typedef CExtRichContentItem Item;

// The number of items of a parse status in the document.
int CountStatus(const CExtRichContentLayout& layout, int nStatus)
{
    int nCount = 0;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;)
        if (layout.m_listItems.GetNext(pos)->m_nParseStatus == nStatus)
            ++nCount;
    return nCount;
}

// "name[token|token] name[...]": the declarations of a style attribute or a
// rule item's last "style" attribute.
std::string DumpDeclarations(Item* pItem)
{
    Item* pStyle = pItem->m_nKind == Item::ITEM_STYLE_ATTRIBUTE ? pItem : pItem->FindAttribute("style");
    if (pStyle == nullptr)
        return "(no style)";
    std::string strOut;
    for (POSITION pos = pStyle->m_listAttributes.GetHeadPosition(); pos != nullptr;)
    {
        const Item* pDeclaration = pStyle->m_listAttributes.GetNext(pos);
        if (!strOut.empty())
            strOut += " ";
        strOut += std::string(pDeclaration->m_strText) + "[";
        for (POSITION posToken = pDeclaration->m_listAttributes.GetHeadPosition(); posToken != nullptr;)
        {
            const Item* pToken = pDeclaration->m_listAttributes.GetNext(posToken);
            strOut += std::string(pToken->m_strValue) + (posToken != nullptr ? "|" : "");
        }
        strOut += "]";
    }
    return strOut;
}

// ---- mark-up -------------------------------------------------------------------------

TEST(RichMarkupParser, ParseCases)
{
    const struct
    {
        const char* pszText;
        const char* pszTree;
        bool bResult;
    } rows[] = {
        // "<" followed by a blank or a digit is text.
        {"a<b", "\"a<b\"", true},
        {"1 <2", "\"1\" [ ] \"<2\"", true},
        // A comment goes; the text on both sides joins.
        {"a <!-- x --> b", "\"a\" [  ] \"b\"", true},
        {"a<!-- never closed", "\"a\"", true},
        // "/*" is text in a document and in attribute values.
        {"5 /* 6 */ 7", "\"5\" [ ] \"/*\" [ ] \"6\" [ ] \"*/\" [ ] \"7\"", true},
        {"<p title=\"a/*b\">x</p>y", "p{\"x\"} \"y\"", true},
        // A quoted ">" ends the tag: the rest of the value is text.
        {"<a title=\"x>y\">z</a>", "a{\"y\">z\"}", true},
        // Implied closing.
        {"<p>a<p>b", "p{\"a\"} p{\"b\"}", true},
        {"<ul><li>a<li>b</ul>c", "ul{li{\"a\"} li{\"b\"}} \"c\"", true},
        {"<table><tr><td>1<td>2<tr><td>3</table>x", "table{tr{td{\"1\"} td{\"2\"}} tr{td{\"3\"}}} \"x\"", true},
        {"<table><thead><tr><td>h<tbody><tr><td>b</table>", "table{thead{tr{td{\"h\"}}} tbody{tr{td{\"b\"}}}}", true},
        {"<dl><dt>a<dd>b<dt>c</dl>", "dl{dt{\"a\"} dd{\"b\"} dt{\"c\"}}", true},
        {"<li><p>a<li>b", "li{p{\"a\"}} li{\"b\"}", true},
        {"<head><title>t</title><body>x", "head{title{\"t\"}} body{\"x\"}", true},
        // End tags: the div's only closes the paragraph; the b stays open.
        {"<div><p>a</div>b", "div{p{\"a\"} \"b\"}", true},
        {"<table><tr><td>a</tr>b</table>", "table{tr{td{\"a\"}} \"b\"}", true},
        {"<table><tr><td>a</tbody>b", "table{tr{td{\"a\"}}} \"b\"", true},
        {"<b>x</i>", "b{\"x\"}", false},
        {"<b>x", "b{\"x\"}", true},
        {"</p>x", "\"x\"", false},
        // Two open elements are reported, one is forgiven.
        {"<div><span>x", "div{span{\"x\"}!3}!3", false},
        // Empty elements.
        {"a<br>b</br>c<br/>d", "\"a\" br \"b\" \"c\" br \"d\"", true},
        {"<img src=x>text", "img \"text\"", true},
        {"<!DOCTYPE html><p>x", "!doctype p{\"x\"}", true},
        {"<!doctype HTML><p>x", "!doctype p{\"x\"}", true},
        // References.
        {"&amp;&lt;&#65;&#x41;&x41;&nbsp;", "\"&<AAA\xA0\"", true},
        {"&foo; &;", "\"&foo;\" [ ] \"&;\"", true},
        {"AT&T", "\"AT&T\"", true},
        {"a & b&", "\"a\" [ ] \"&\" [ ] \"b&\"", true},
        {"x&amp y", "\"x&amp\" [ ] \"y\"", true},
        {"&amp;&amp;", "\"&&\"", true},
        // Preformatted text: a line feed gives a line break as well.
        {"<pre>a\nb</pre>c\nd", "pre{\"a\" br [\\n] \"b\"} \"c\" [\\n] \"d\"", true},
        {"a\r\nb", "\"a\" [\\n] \"b\"", true},
        // Text of tabs and line breaks alone is no text; blanks are.
        {"<p>\n\t</p><p> </p>", "p p{[ ]}", true},
        // A tag still open where the text ends is text.
        {"x<p", "\"x<p\"", true},
        {"x <b c=\"d", "\"x\" [ ] \"<b\" [ ] \"c=\"d\"", true},
        {"x< p", "\"x<\" [ ] \"p\"", true},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        EXPECT_EQ(row.bResult, layout.ParseMarkup(row.pszText)) << row.pszText;
        EXPECT_EQ(row.pszTree, DumpTree(layout)) << row.pszText;
        EXPECT_EQ(CExtRichContentLayout::CONTENT_MARKUP, layout.m_nContentKind);
    }
}

TEST(RichMarkupParser, StatusesOfWhatWasRepaired)
{
    FixedRunLayout layout;
    EXPECT_FALSE(layout.ParseMarkup("<b>x</i>"));
    EXPECT_EQ(1, CountStatus(layout, Item::PARSE_UNEXPECTED_END_TAG));
    // The end tag stays in the item list, not in the tree.
    EXPECT_EQ("i", std::string(layout.m_listItems.GetTail()->m_strText));
    EXPECT_TRUE(layout.m_listItems.GetTail()->m_bEndTag);

    // Three elements left open: three statuses, two problems.
    EXPECT_FALSE(layout.ParseMarkup("<div><p><span>x"));
    EXPECT_EQ(3, CountStatus(layout, Item::PARSE_LEFT_OPEN));

    // A malformed tag stops the parse before the tree is built.
    EXPECT_FALSE(layout.ParseMarkup("a<p =x>b<p>c"));
    EXPECT_EQ("(no root)", DumpTree(layout));
    ASSERT_EQ(2, layout.m_listItems.GetCount());
    EXPECT_EQ(Item::PARSE_MALFORMED_TAG, layout.m_listItems.GetTail()->m_nParseStatus);
    EXPECT_FALSE(layout.ParseMarkup("<p style=\":red\">x"));
    EXPECT_EQ(Item::PARSE_MALFORMED_TAG, layout.m_listItems.GetTail()->m_nParseStatus);

    // A linked style sheet that no container keeps.
    EXPECT_FALSE(layout.ParseMarkup("<link rel=stylesheet type=\"text/css\" href=main.css><link rel=icon href=a>x"));
    EXPECT_EQ(1, CountStatus(layout, Item::PARSE_STYLE_SHEET_NOT_FOUND));

    EXPECT_TRUE(layout.ParseMarkup(nullptr));
    EXPECT_TRUE(layout.ParseMarkup(""));
    EXPECT_TRUE(layout.IsEmpty());
}

TEST(RichMarkupParser, HeadElementsAndStyleContent)
{
    FixedRunLayout layout;
    EXPECT_TRUE(
        layout.ParseMarkup("<html><head><title>T</title><meta name=x>"
                           "<style><!-- p, .Warn { color: red } /* </style> */ b:hover { color: blue } --></style>"
                           "<script>s</script></head><body><p>x</p></body></html>"));
    int arrKinds[12] = {};
    for (POSITION pos = layout.m_listHeadElements.GetHeadPosition(); pos != nullptr;)
        ++arrKinds[layout.m_listHeadElements.GetNext(pos)->m_nKind];
    // Start and end tags of title, style and script; meta has no end tag.
    EXPECT_EQ(2, arrKinds[Item::ITEM_TITLE]);
    EXPECT_EQ(2, arrKinds[Item::ITEM_STYLE]);
    EXPECT_EQ(2, arrKinds[Item::ITEM_SCRIPT]);
    EXPECT_EQ(1, arrKinds[Item::ITEM_META]);
    // The style content was read as a style sheet, comment markers and all.
    ASSERT_NE(nullptr, layout.FindStyleRuleItem("p"));
    EXPECT_EQ("color[red]", DumpDeclarations(layout.FindStyleRuleItem("p")));
    ASSERT_NE(nullptr, layout.FindStyleRuleItem("warn"));
    Item* pBold = layout.FindStyleRuleItem("b");
    ASSERT_NE(nullptr, pBold);
    ASSERT_EQ(1, pBold->m_listChildren.GetCount());
    EXPECT_EQ("color[blue]", DumpDeclarations(pBold->m_listChildren.GetHead()));
    EXPECT_EQ("p{\"x\"}", DumpChildren(layout.GetRootItem()->FindChild("html")->FindChild("body")));
}

TEST(RichMarkupParser, SplitTextRunsOnItsOwn)
{
    // Preformatted: a line feed right after a word also breaks the line; one
    // after a blank stays in the blank run.
    FixedRunLayout layout;
    Item* pWord = layout.AddItem(Item::ITEM_WORD, nullptr, "a\nb \nc&lt;");
    EXPECT_TRUE(pWord->SplitTextRuns(true));
    EXPECT_TRUE(pWord->m_strText.IsEmpty());
    std::string strItems;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;)
    {
        const Item* pItem = layout.m_listItems.GetNext(pos);
        if (pItem != pWord)
            strItems += DumpItem(pItem) + (pItem->m_bEmptyElement ? "/" : "") + " ";
    }
    EXPECT_EQ("\"a\" br/ [\\n] \"b\" [ \\n] \"c<\" ", strItems);
    // Other items, and empty words, are left alone.
    Item* pElement = layout.AddItem(Item::ITEM_ELEMENT, nullptr, "p");
    EXPECT_TRUE(pElement->SplitTextRuns(false));
    EXPECT_EQ("p", std::string(pElement->m_strText));
    const INT_PTR nItems = layout.m_listItems.GetCount();
    EXPECT_TRUE(layout.AddItem(Item::ITEM_WORD, nullptr, "")->SplitTextRuns(false));
    EXPECT_EQ(nItems + 1, layout.m_listItems.GetCount());
}

// ---- character references ------------------------------------------------------------

struct ReferenceRow
{
    const char* pszName;
    int nCodePoint;
};

// Every entity of HTML 4.01, as Python's html.entities lists them.
const ReferenceRow g_arrHtml401References[] = {
#include "html401_references.inc"
};

TEST(RichCharacterReferences, TheHtml401ListWithoutTwelvePlusApos)
{
    const char* const arrLeftOut[] = {"alefsym", "dArr", "frasl", "hArr", "image", "lArr",
                                      "lang",    "rArr", "rang",  "real", "uArr",  "weierp"};
    EXPECT_EQ(252u, sizeof g_arrHtml401References / sizeof g_arrHtml401References[0]);
    int nCompared = 0;
    for (const ReferenceRow& row : g_arrHtml401References)
    {
        bool bLeftOut = false;
        for (const char* pszName : arrLeftOut)
            bLeftOut = bLeftOut || std::strcmp(pszName, row.pszName) == 0;
        EXPECT_EQ(bLeftOut ? 0 : row.nCodePoint, FindCharacterReference(row.pszName)) << row.pszName;
        nCompared += bLeftOut ? 0 : 1;
    }
    EXPECT_EQ(240, nCompared);
    EXPECT_EQ(39, FindCharacterReference("apos"));
    EXPECT_EQ(241, GetCharacterReferenceCount());
    // Case-sensitive names.
    EXPECT_EQ(913, FindCharacterReference("Alpha"));
    EXPECT_EQ(945, FindCharacterReference("alpha"));
    EXPECT_EQ(0, FindCharacterReference("ALPHA"));
    EXPECT_EQ(0, FindCharacterReference("Amp"));
}

TEST(RichCharacterReferences, DecodedToOneByteOfTheCodePage)
{
    FixedRunLayout layout;
    const struct
    {
        const char* pszName;
        char chExpected;
    } rows[] = {
        {"amp", '&'},
        {"lt", '<'},
        {"#65", 'A'},
        {"#x41", 'A'},
        {"#X41", 'A'},
        {"x41", 'A'},
        {"nbsp", '\xA0'},
        {"eacute", '\xE9'},
        {"#233", '\xE9'},
        {"#65abc", 'A'}, // the digits the name starts with
        {"xi", '?'},     // not hexadecimal: the Greek letter, which a Western code page lacks
        {"alpha", '?'},
        {"#945", '?'},
        {"#128512", '?'},               // beyond the 16-bit characters
        {"#99999999999999999999", '?'}, // no overflow into a small number
        {"#0", 0},
        {"#", 0},
        {"", 0},
        {"unknown", 0},
        {"image", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.chExpected, layout.DecodeCharacterReference(row.pszName)) << row.pszName;
    EXPECT_EQ(0, layout.DecodeCharacterReference(nullptr));
    // Characters the code page has are its own bytes, not truncated code points.
    if (::GetACP() == 1252)
    {
        EXPECT_EQ('\x80', layout.DecodeCharacterReference("euro"));
        EXPECT_EQ('\x97', layout.DecodeCharacterReference("mdash"));
        EXPECT_EQ('\x80', layout.DecodeCharacterReference("#8364"));
        EXPECT_EQ('\x8C', layout.DecodeCharacterReference("OElig"));
    }
}

// ---- style sheets -----------------------------------------------------------------------

TEST(RichStyleSheetParser, SelectorListsCommentsAndDeclarations)
{
    FixedRunLayout sheet;
    EXPECT_TRUE(sheet.SetStyleSheetContent("  h1, H2 , .Note{ color : red ; font-weight:bold } -->\n"
                                           "/* a comment { x: y } */ a:hover { text-decoration: underline }\n"
                                           "tt { font-family: \"courier new\", arial }\n"
                                           "a:before { content: \"(\" attr(HREF) \")\" }\n"
                                           "div p { color: green } empty {} , { color: blue }\n"
                                           "p { color: red } p { margin: 1px  2px; font: 12px / 14px arial }"));
    EXPECT_EQ(CExtRichContentLayout::CONTENT_STYLE_SHEET, sheet.m_nContentKind);
    for (const char* pszName : {"h1", "h2", "note"})
        EXPECT_EQ("color[red] font-weight[bold]", DumpDeclarations(sheet.FindStyleRuleItem(pszName))) << pszName;
    EXPECT_EQ("font-family[courier new|arial]", DumpDeclarations(sheet.FindStyleRuleItem("tt")));
    // Variants.
    Item* pAnchor = sheet.FindStyleRuleItem("a");
    ASSERT_NE(nullptr, pAnchor);
    ASSERT_EQ(2, pAnchor->m_listChildren.GetCount());
    EXPECT_EQ("text-decoration[underline]", DumpDeclarations(pAnchor->m_listChildren.GetHead()));
    EXPECT_EQ("content[(attr(href))]", DumpDeclarations(pAnchor->m_listChildren.GetTail()));
    EXPECT_EQ("a:before", std::string(pAnchor->m_listChildren.GetTail()->m_strText));
    // A selector with a blank: a rule under the whole selector, which no tag
    // name finds; the item is named after the first word and gets an
    // attribute that is not split.
    EXPECT_EQ(nullptr, sheet.FindStyleRuleItem("div"));
    Item* pDiv = sheet.FindStyleRuleItem("div p");
    ASSERT_NE(nullptr, pDiv);
    EXPECT_EQ("div", std::string(pDiv->m_strText));
    Item* pOdd = pDiv->FindAttribute("p style");
    ASSERT_NE(nullptr, pOdd);
    EXPECT_EQ(Item::ITEM_ATTRIBUTE, pOdd->m_nKind);
    EXPECT_EQ(nullptr, pDiv->FindAttribute("style"));
    // A rule without declarations, or without a selector, registers nothing.
    EXPECT_EQ(nullptr, sheet.FindStyleRuleItem("empty"));
    // A selector given twice: both declaration lists, the later found first.
    Item* pParagraph = sheet.FindStyleRuleItem("p");
    ASSERT_NE(nullptr, pParagraph);
    EXPECT_EQ(2, pParagraph->m_listAttributes.GetCount());
    EXPECT_EQ("margin[1px|2px] font[12px / 14px|arial]", DumpDeclarations(pParagraph));
}

// ---- plain text ------------------------------------------------------------------------------

TEST(RichPlainTextParser, RunsMnemonicsAndFlags)
{
    const struct
    {
        const char* pszText;
        UINT nFormat;
        const char* pszTree;
    } rows[] = {
        {"a&&b &c", 0, "p{\"a&b\" [ ] \"c\"^}"},
        {"a&&b &c", DT_HIDEPREFIX, "p{\"a&b\" [ ] \"c\"}"},
        {"a&&b &c", DT_NOPREFIX, "p{\"a&&b\" [ ] \"&c\"}"},
        {"a&&b &c", DT_PREFIXONLY, "p{\"a&b\"~ [ ]~ \"c\"^~}"},
        {"ab&cd", 0, "p{\"ab\" \"c\"^ \"d\"}"},
        // Only the last mnemonic keeps its mark.
        {"&a&b", 0, "p{\"a\" \"b\"^}"},
        {"x& y", 0, "p{\"x\" \" \"^ \"y\"}"},
        {"x&\ny", 0, "p{\"x\" br^ \"y\"}"},
        {"x&", 0, "p{\"x&\"}"},
        // Blanks, tabs and line breaks.
        {"a  b", 0, "p{\"a\" [  ] \"b\"}"},
        {"a\tb", 0, "p{\"a\" \"\\t\" \"b\"}"},
        {"a\t\tb", DT_EXPANDTABS, "p{\"a\" [\\t] [\\t] \"b\"}"},
        {"a\r\nb", 0, "p{\"a\" br \"b\"}"},
        {"a\nb", DT_SINGLELINE, "p{\"a\" \"\\n\" \"b\"}"},
        {"a\n", 0, "p{\"a\" br []}"},
        {"a\n", DT_SINGLELINE, "p{\"a\" \"\\n\"}"},
        // One item per character where a cut may fall anywhere.
        {"ab &cd", DT_MODIFYSTRING, "p{\"a\" \"b\" [ ] \"&\" \"c\" \"d\"}"},
        {"ab &cd", DT_MODIFYSTRING | DT_CALCRECT, "p{\"ab\" [ ] \"c\"^ \"d\"}"},
        {"ab &cd", DT_END_ELLIPSIS, "p{\"a\" \"b\" [ ] \"c\"^ \"d\"}"},
        {"a  b\n", DT_WORD_ELLIPSIS, "p{\"a\" [ ] [ ] \"b\" br []}"},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        EXPECT_TRUE(layout.ParsePlainText(row.pszText, row.nFormat, 0));
        EXPECT_EQ(row.pszTree, DumpTree(layout)) << row.pszText << " / " << std::hex << row.nFormat;
        EXPECT_EQ(CExtRichContentLayout::CONTENT_PLAIN, layout.m_nContentKind);
    }
}

TEST(RichPlainTextParser, HeightsAndDeclaredStyle)
{
    FixedRunLayout layout;
    layout.m_nDefaultLineHeight = 15;
    ASSERT_TRUE(layout.ParsePlainText("\n \nx\ny", 0, 0));
    Item* pRoot = layout.GetRootItem();
    ASSERT_NE(nullptr, pRoot);
    EXPECT_TRUE(pRoot->m_bSynthetic);
    Item* pParagraph = pRoot->m_listChildren.GetHead();
    EXPECT_TRUE(pParagraph->m_bSynthetic);
    EXPECT_EQ("br [ ] br \"x\" br \"y\"", DumpChildren(pParagraph));
    // Empty lines keep their height; a line with text needs none.
    const int arrBreakHeights[] = {15, 15, -1};
    int nBreak = 0;
    for (POSITION pos = pParagraph->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        Item* pItem = pParagraph->m_listChildren.GetNext(pos);
        EXPECT_TRUE(pItem->m_bSynthetic);
        if (pItem->m_nKind == Item::ITEM_ELEMENT)
        {
            EXPECT_EQ(1, pItem->GetRule().m_nDisplay);
            EXPECT_EQ(arrBreakHeights[nBreak++], pItem->GetRule().m_sizeExtent.cy);
            EXPECT_EQ(-1, pItem->m_nFixedHeight);
        }
        else
        {
            EXPECT_EQ(15, pItem->m_nFixedHeight);
        }
    }

    const struct
    {
        UINT nFormat;
        DWORD dwExtended;
        int nTextAlign;
        int nWhiteSpace;
        int nRootVerticalAlign;
    } rows[] = {
        {0, 0, -1, 2, -1},
        {DT_CENTER, 0, 1, 2, -1},
        {DT_RIGHT | DT_CENTER, 0, 2, 2, -1},
        {DT_WORDBREAK, 0, -1, 4, -1},
        {DT_WORDBREAK | DT_SINGLELINE, 0, -1, 2, -1},
        {DT_SINGLELINE | DT_VCENTER, 0, -1, 2, 2},
        {DT_SINGLELINE | DT_BOTTOM, 0, -1, 2, 3},
        {DT_VCENTER, 0, -1, 2, -1},
        {DT_VCENTER, DTX_VALIGN_MULTILINE, -1, 2, 2},
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE(layout.ParsePlainText("x", row.nFormat, row.dwExtended));
        Item* pRootItem = layout.GetRootItem();
        Item* pPara = pRootItem->m_listChildren.GetHead();
        CExtRichStyleRule rule;
        pPara->GetStyleRule(rule, CExtRichStyleDescription::GetDefault());
        EXPECT_EQ(1, rule.m_nDisplay);
        EXPECT_EQ(row.nTextAlign, rule.m_nTextAlign) << std::hex << row.nFormat;
        EXPECT_EQ(row.nWhiteSpace, rule.m_nWhiteSpace) << std::hex << row.nFormat;
        const bool bFull = row.nRootVerticalAlign >= 0;
        EXPECT_EQ(bFull ? 100 : -1, rule.m_sizeExtentPercent.cy) << std::hex << row.nFormat;
        pRootItem->GetStyleRule(rule, CExtRichStyleDescription::GetDefault());
        EXPECT_EQ(row.nRootVerticalAlign, rule.m_nVerticalAlign) << std::hex << row.nFormat;
        EXPECT_EQ(bFull ? 100 : -1, rule.m_sizeExtentPercent.cy) << std::hex << row.nFormat;
    }
    EXPECT_TRUE(layout.ParsePlainText("", 0, 0));
    EXPECT_TRUE(layout.IsEmpty());
}

} // namespace
