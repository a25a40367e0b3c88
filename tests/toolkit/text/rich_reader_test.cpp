// Documents reduced from the HTML documents a machine carries (package
// documentation: manuals and API pages nobody here wrote), each laid out
// and read back from the reader's side (tools/markup-check/): the words of
// the document's text are shown, once each, with a box, in reading order,
// on the page unless what cannot break asks for more, and apart. Each case
// is a fault that document had.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_doc_object.h"
#include "tools/markup-check/markup_reader_check.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "text_fakes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rich_reader_test {

namespace {

typedef CExtRichContentItem Item;

// Whether the item and every element above it are displayed.
bool IsShown(Item* pItem)
{
    for (Item* p = pItem; p != nullptr; p = p->m_pParent)
        if (p->m_nKind > Item::ITEM_ELEMENT || (p->IsElement() && !p->IsDisplayed()))
            return false;
    return true;
}

class RichReaderTest : public ::testing::Test
{
protected:
    RichReaderTest() { m_holder.ApplyScreenDpi(96, 96); }

    void Lay(const std::string& strMarkup, LONG nWidth)
    {
        m_layout.ParseMarkup(strMarkup.c_str());
        // The image of 30 by 20 pixels (the parse empties the document's
        // objects).
        AddImage("i30x20", 30, 20);
        m_layout.Layout(m_dc, RECT{0, 0, nWidth, 600});
    }
    // The words shown with a box, in document order.
    std::vector<Item*> ShownWords()
    {
        std::vector<Item*> vecWords;
        Item* pRoot = m_layout.GetRootItem();
        for (Item* pItem = pRoot; pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            if (pItem->m_nKind == Item::ITEM_WORD && !pItem->m_strDisplayText.IsEmpty() && IsShown(pItem) &&
                !::IsRectEmpty(&pItem->m_rcItem))
                vecWords.push_back(pItem);
            if (pItem->GetNextInDocument() == pRoot)
                break;
        }
        return vecWords;
    }
    std::string ShownText()
    {
        std::string str;
        for (Item* pWord : ShownWords())
            str += (str.empty() ? "" : " ") + std::string(static_cast<LPCTSTR>(pWord->m_strDisplayText));
        return str;
    }
    Item* Word(const char* pszText)
    {
        for (Item* pWord : ShownWords())
            if (pWord->m_strDisplayText == pszText)
                return pWord;
        return nullptr;
    }
    // The reader's faults of the document at each width of the checking
    // program, described; empty when there are none.
    std::string ReaderFaults(const std::string& strMarkup)
    {
        std::string strFaults;
        for (const LONG nWidth : {60L, 120L, 320L, 640L, 1000L})
        {
            Lay(strMarkup, nWidth);
            for (const markup_check::Fault& fault : markup_check::CheckLaidOutDocument(m_layout, strMarkup, nWidth))
                strFaults += "at " + std::to_string(nWidth) + ": " + markup_check::FaultKindName(fault.nKind) + ": " +
                             fault.strDetail + "\n";
        }
        return strFaults;
    }
    void AddImage(const char* pszName, int cx, int cy)
    {
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(pszName);
        ASSERT_TRUE(pImage->GetBitmap().CreateFilled(RGB(1, 2, 3), SIZE{cx, cy}));
        m_layout.GetLocalObjects()->AddObject(pImage, false);
    }

    FakePmHolder m_holder{6, 1};
    DibDC m_dc{8, 8};
    FixedRunLayout m_layout;
};

const char g_szAlphabet[] = "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz";

} // namespace

// Text the layout hid: a class named as an element the default style
// sheet hides (its rules are for elements, never for class names), the
// rest of a document taken as the content of an empty element the parser
// did not know (a table's rows as a column's, a document as an input's),
// the rest of a document read as tags inside a script or style sheet. And
// text it added: the XML declaration that heads XHTML pages.
TEST_F(RichReaderTest, TextOfTheDocumentIsShown)
{
    const struct
    {
        const char* pszMarkup;
        const char* pszShown;
    } cases[] = {
        {"<h1 class=\"title\">GNU Licenses</h1><p>after</p>", "GNU Licenses after"},
        {"<p>see <a class=\"link\" href=\"x.html\">name</a> here</p>", "see name here"},
        {"<p><span class=\"head\">a1</span> <span class=\"meta\">a2</span> <span class=\"script\">a3</span> <span "
         "class=\"style\">a4</span> <span class=\"noscript\">a5</span> <span class=\"noframes\">a6</span> <div "
         "class=\"x title\">a7</div></p>",
         "a1 a2 a3 a4 a5 a6 a7"},
        {"<table><col><col><tr><td>aa</td><td>bb</td></tr></table>", "aa bb"},
        {"<table><colgroup><col width=\"20\"><col></colgroup><tr><td>aa</td><td>bb</td></tr></table>", "aa bb"},
        {"<pre><input type=\"checkbox\"><code>x1</code></pre><p>aa bb</p>", "x1 aa bb"},
        {"<p>aa<wbr>bb <embed src=\"e\"> cc <img src=\"m\"><area href=\"a\"><source src=\"s\"><track src=\"t\">dd "
         "<param name=\"p\"><keygen name=\"k\"><base href=\"b\"> ee</p><p>ff</p>",
         "aa bb cc dd ee ff"},
        {"<script>for (i=0;i<n;i++) x();</script><p>visible text</p>", "visible text"},
        {"<script type=\"text/javascript\">/*<![CDATA[*/ if (a<b && c>d) x('<p>'); /*]]>*/</script><p>visible "
         "text</p>",
         "visible text"},
        {"<SCRIPT>document.write('<table><tr><td>' + a + '</td></tr></table>');</SCRIPT ><p>visible text</p>",
         "visible text"},
        {"<style>/*<![CDATA[*/ p > b { color: red } /*]]>*/</style><p>visible <b>text</b></p>", "visible text"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><body><p>visible text</p></body></html>", "visible text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszMarkup);
        Lay(c.pszMarkup, 640);
        EXPECT_EQ(c.pszShown, ShownText());
        EXPECT_EQ("", ReaderFaults(c.pszMarkup));
    }
}

// HTML's void elements have no content wherever they stand: what follows
// one is its parent's.
TEST_F(RichReaderTest, VoidElementsAreEmptyWhereverTheyStand)
{
    for (const char* pszName : {"area", "base", "basefont", "bgsound", "col", "embed", "frame", "input", "keygen",
                                "param", "source", "track", "wbr", "br", "hr", "meta", "link"})
    {
        SCOPED_TRACE(pszName);
        Lay(std::string("<div>aa<") + pszName + " name=\"v\">bb<b>cc</b></div>", 640);
        Item* pDiv = m_layout.GetRootItem()->FindChild("div");
        ASSERT_NE(nullptr, pDiv);
        Item* pVoid = pDiv->FindChild(pszName);
        ASSERT_NE(nullptr, pVoid);
        EXPECT_TRUE(pVoid->m_listChildren.IsEmpty());
        EXPECT_NE(nullptr, pDiv->FindChild("b"));
    }
}

// Words past the page or over each other: a table in a table's cell (its
// minimum width the widest word at any depth, not its text on one line),
// a block in a cell (its word counted in its column's minimum), a
// paragraph after a float (its lines below the float take the whole width
// again), an empty inline block of a percentage width on a centred line
// (counted in the line's width), words with no blank between them across
// inline elements ("<i>ctxt</i>:", a column's minimum is their sum).
TEST_F(RichReaderTest, WordsStayOnThePageAndApart)
{
    const std::string strAlphabet = g_szAlphabet;
    // (A width of 0: two words of a row ask for more than the page, and
    // hold it.)
    const struct
    {
        std::string strMarkup;
        LONG nWidth;
        LONG nMostRight;
    } cases[] = {
        {"<table><tr><td><table><tr><td>" + strAlphabet + "</td></tr></table></td></tr></table>", 100, 100},
        {"<table width=\"100%\"><tr><td><table width=\"100%\"><tr><td>" + strAlphabet +
             "</td></tr></table></td></tr></table>",
         100, 100},
        {"<div style=\"display:table\"><div style=\"display:table-cell\"><div style=\"display:table\"><div "
         "style=\"display:table-cell\">" +
             strAlphabet + "</div></div></div></div>",
         100, 100},
        {"<table><tr><td>x</td><td><div><table><tr><td><p>" + strAlphabet +
             "</p></td></tr></table></div></td></tr></table>",
         100, 100},
        {"<pre><input type=\"checkbox\"><code>x = 1</code></pre><p>" + strAlphabet + "</p>", 100, 100},
        {"<table><tr><td><p>Javadoc</p></td><td>Stackoverflow</td></tr></table>", 60, 0},
        {"<table><tr><td><ul><li>Javadoc</li></ul></td><td>Stackoverflow</td></tr></table>", 60, 0},
        {"<table><tr><td><dl><dt>an</dt></dl></td><td>:</td><td>the value</td></tr></table>", 60, 60},
        {"<table><tr><td><span><i><tt>attrSets</tt></i>:</span></td><td>the list of QNames</td></tr></table>", 60, 0},
        {"<p><kbd>Ctrl</kbd>+<kbd>Backspace</kbd> <kbd>Ctrl</kbd>+<kbd>Delete</kbd></p>", 60, 0},
        {"<div style=\"float:left;width:600px\">x</div><p>dolor sit amet consectetur</p>", 640, 640},
        {"<div style=\"float:right;width:100px;height:30px\">x</div><p>" + strAlphabet + "</p>", 150, 150},
        {"<p style=\"text-align:center\"><span style=\"display:inline-block;width:60%\"></span>bb</p>", 640, 640},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strMarkup);
        Lay(c.strMarkup, c.nWidth);
        const std::vector<Item*> vecWords = ShownWords();
        ASSERT_FALSE(vecWords.empty());
        for (Item* pWord : vecWords)
        {
            if (c.nMostRight > 0)
                EXPECT_LE(pWord->m_rcItem.right, c.nMostRight) << pWord->m_strDisplayText;
            EXPECT_GE(pWord->m_rcItem.left, 0) << pWord->m_strDisplayText;
        }
        for (size_t i = 0; i < vecWords.size(); ++i)
            for (size_t j = i + 1; j < vecWords.size(); ++j)
            {
                RECT rc;
                EXPECT_FALSE(::IntersectRect(&rc, &vecWords[i]->m_rcItem, &vecWords[j]->m_rcItem))
                    << vecWords[i]->m_strDisplayText << " and " << vecWords[j]->m_strDisplayText;
            }
        EXPECT_EQ("", ReaderFaults(c.strMarkup));
    }

    // The centred line: as much room before the empty inline block as after
    // the word.
    Lay("<p style=\"text-align:center\"><span style=\"display:inline-block;width:60%\"></span>bb</p>", 640);
    Item* pBlock = m_layout.GetRootItem()->FindChild("p")->FindChild("span");
    Item* pWord = Word("bb");
    ASSERT_NE(nullptr, pWord);
    EXPECT_NEAR(pBlock->m_rcItem.left, 640 - pWord->m_rcItem.right, 1);
    EXPECT_EQ(384, pBlock->m_rcItem.right - pBlock->m_rcItem.left);
}

// A paragraph after a float: its lines beside the float start after it,
// and those below it at the page's left edge (every line stayed beside
// the float).
TEST_F(RichReaderTest, ParagraphAfterAFloatWrapsBackBelowIt)
{
    Lay(std::string("<img src=\"i30x20\" style=\"float:left\"><p>") + g_szAlphabet + "</p>", 150);
    LONG nLeftBeside = LONG_MAX, nLeftBelow = LONG_MAX;
    for (Item* pWord : ShownWords())
        (pWord->m_rcItem.top < 20 ? nLeftBeside : nLeftBelow) =
            std::min(pWord->m_rcItem.top < 20 ? nLeftBeside : nLeftBelow, pWord->m_rcItem.left);
    EXPECT_EQ(30, nLeftBeside);
    EXPECT_EQ(0, nLeftBelow);

    // A list after it too, and a block of a set width stays beside it.
    Lay(std::string("<img src=\"i30x20\" style=\"float:left\"><ul><li>") + g_szAlphabet + "</li></ul>", 200);
    EXPECT_EQ("", ReaderFaults(std::string("<img src=\"i30x20\" style=\"float:left\"><ul><li>") + g_szAlphabet +
                               "</li></ul>"));
    Lay(std::string("<img src=\"i30x20\" style=\"float:left\"><p style=\"width:100px\">") + g_szAlphabet + "</p>", 200);
    for (Item* pWord : ShownWords())
        EXPECT_GE(pWord->m_rcItem.left, 30) << pWord->m_strDisplayText;
}

// A unitless line height is a factor of the font's height, fractions
// included ("1.5" was read as 1 and lines overlapped), of the lines' own
// font (a heading's lines at 1.3 of the body's font overlapped).
TEST_F(RichReaderTest, UnitlessLineHeightIsAFactorOfTheFontHeight)
{
    const auto pitch = [&](const char* pszFactor) {
        Lay(std::string("<p style=\"line-height:") + pszFactor + "\">aa bb</p>", 20);
        Item* pFirst = Word("aa");
        Item* pSecond = Word("bb");
        return pFirst != nullptr && pSecond != nullptr ? pSecond->m_rcItem.top - pFirst->m_rcItem.top : -1L;
    };
    const LONG nHalf = pitch("0.5"), nOne = pitch("1"), nOneAndHalf = pitch("1.5"), nTwo = pitch("2");
    EXPECT_LT(nHalf, nOne);
    EXPECT_LT(nOne, nOneAndHalf);
    EXPECT_LT(nOneAndHalf, nTwo);
    EXPECT_NEAR(2 * nOneAndHalf, nOne + nTwo, 1);
    EXPECT_NEAR(2 * nHalf, nOne, 1);

    // Of the lines' own font: a heading's lines, twice the body's font,
    // stay apart, whether the factor is the heading's or its parent's.
    for (const char* pszMarkup :
         {"<h1 style=\"line-height:1.3\">aa bb</h1>", "<div style=\"line-height:1.3\"><h1>aa bb</h1></div>"})
    {
        SCOPED_TRACE(pszMarkup);
        Lay(pszMarkup, 20);
        Item* pFirst = Word("aa");
        Item* pSecond = Word("bb");
        ASSERT_NE(nullptr, pFirst);
        ASSERT_NE(nullptr, pSecond);
        EXPECT_GE(pSecond->m_rcItem.top, pFirst->m_rcItem.bottom);
    }
}

// Table cells with no table around them, nested: whether each is stray is
// worked out once for the chain (each walked up through every cell above
// it), and their words are shown.
TEST_F(RichReaderTest, NestedStrayTableCellsWalkTheirAncestorsOnce)
{
    const auto steps = [&](int nLevels) {
        std::string strMarkup = "<html><body>";
        for (int i = 0; i < nLevels; ++i)
            strMarkup += "<div style=\"display:table-cell\">w" + std::to_string(i) + " ";
        for (int i = 0; i < nLevels; ++i)
            strMarkup += "</div>";
        strMarkup += "</body></html>";
        m_layout.m_nAncestorSteps = 0;
        Lay(strMarkup, 640);
        EXPECT_EQ(static_cast<size_t>(nLevels), ShownWords().size());
        return m_layout.m_nAncestorSteps;
    };
    const unsigned long n50 = steps(50), n100 = steps(100), n200 = steps(200), n1000 = steps(1000);
    EXPECT_LE(n200 - n100, 2 * (n100 - n50) + 8) << n50 << ", " << n100 << " and " << n200 << " steps";
    // Deeper than elements nest: the rest is kept flat, and each of the
    // 1,000 cells costs a few steps.
    EXPECT_LE(n1000, 4 * 1000u);
}

} // namespace rich_reader_test

namespace rich_reader_test {

// Laid out at a new width and back: every word of the reduced documents
// where it was (the layout keeps nothing of the other width).
TEST_F(RichReaderTest, LaidOutAgainAtItsWidthEveryWordIsWhereItWas)
{
    const std::string strAlphabet = g_szAlphabet;
    const std::string arrDocuments[] = {
        "<h1 class=\"title\">GNU Licenses</h1><p>after</p>",
        "<table><col><col><tr><td>aa</td><td>bb</td></tr></table>",
        "<table><tr><td><table><tr><td>" + strAlphabet + "</td></tr></table></td></tr></table>",
        "<table><tr><td><span><i><tt>attrSets</tt></i>:</span></td><td>the list of QNames</td></tr></table>",
        "<img src=\"i30x20\" style=\"float:left\"><p>" + strAlphabet + "</p>",
        "<div style=\"float:right;width:100px;height:30px\">x</div><ul><li>" + strAlphabet + "</li></ul>",
        "<p style=\"text-align:center\"><span style=\"display:inline-block;width:60%\"></span>bb</p>",
        "<p style=\"line-height:1.5\">" + strAlphabet + "</p>",
    };
    for (const std::string& strMarkup : arrDocuments)
    {
        SCOPED_TRACE(strMarkup);
        m_layout.ParseMarkup(strMarkup.c_str());
        AddImage("i30x20", 30, 20);
        std::vector<RECT> vecFirst;
        for (const LONG nWidth : {640L, 120L, 640L})
        {
            m_layout.Layout(m_dc, RECT{0, 0, nWidth, 600});
            const std::vector<Item*> vecWords = ShownWords();
            if (vecFirst.empty())
            {
                for (Item* pWord : vecWords)
                    vecFirst.push_back(pWord->m_rcItem);
                continue;
            }
            if (nWidth != 640)
                continue;
            ASSERT_EQ(vecFirst.size(), vecWords.size());
            for (size_t i = 0; i < vecWords.size(); ++i)
                EXPECT_TRUE(::EqualRect(&vecFirst[i], &vecWords[i]->m_rcItem)) << vecWords[i]->m_strDisplayText;
        }
    }
}

} // namespace rich_reader_test
