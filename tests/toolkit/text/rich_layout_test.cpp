// Measuring, block layout and inline formatting of rich content: documents
// parsed from mark-up with fixed-width text runs (7 pixels a byte, 13 high),
// laid out, and their item rectangles read back.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_doc_object.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "rich_tree_dump.h"
#include "text_fakes.h"

#include <string>

namespace rich_layout_test {

namespace {

typedef CExtRichContentItem Item;

const int W = FixedRunLayout::RUN_CHAR_WIDTH;
const int H = FixedRunLayout::RUN_HEIGHT;

std::string Text(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

std::string Text(int l, int t, int r, int b)
{
    return Text(RECT{l, t, r, b});
}

class RichLayoutTest : public ::testing::Test
{
protected:
    RichLayoutTest() { m_holder.ApplyScreenDpi(96, 96); }

    Item* Lay(const char* pszMarkup, RECT rc = RECT{0, 0, 400, 1000})
    {
        m_layout.ParseMarkup(pszMarkup);
        m_layout.Layout(m_dc, rc);
        return m_layout.GetRootItem();
    }
    Item* ById(const char* pszId) { return m_layout.FindById(pszId); }
    // The nth word of that text in document order.
    Item* Word(const char* pszText, int nNth = 0)
    {
        for (Item* pItem = m_layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == pszText && nNth-- == 0)
                return pItem;
            if (pItem->GetNextInDocument() == m_layout.GetRootItem())
                break;
        }
        return nullptr;
    }
    // An image object of the document, of one colour.
    void AddImage(const char* pszName, int cx, int cy)
    {
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(pszName);
        ASSERT_TRUE(pImage->GetBitmap().CreateFilled(RGB(1, 2, 3), SIZE{cx, cy}));
        m_layout.GetLocalObjects()->AddObject(pImage, false);
    }
    // The font's external leading, which every line adds below itself.
    int Leading()
    {
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_dc, &tm);
        return tm.tmExternalLeading;
    }

    FakePmHolder m_holder{6, 1};
    DibDC m_dc{8, 8};
    FixedRunLayout m_layout;
};

// ---- measuring ------------------------------------------------------------------------------

TEST_F(RichLayoutTest, BlankRunsCollapseToOneBlankOrTheWordSpacing)
{
    const struct
    {
        const char* pszStyle;
        int nWidth;
    } rows[] = {
        {"", W},
        {"word-spacing: 3px", 3},
        {"white-space: nowrap", W},
        {"white-space: pre-line", W},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        const std::string strMarkup = std::string("<p style='") + row.pszStyle + "'>a b</p>";
        layout.ParseMarkup(strMarkup.c_str());
        Item* pBlank = layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetAt(
            layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.FindIndex(1));
        ASSERT_EQ(Item::ITEM_SPACE_RUN, pBlank->m_nKind);
        pBlank->m_strText = "\t \n\n  ";
        layout.Layout(m_dc, RECT{0, 0, 400, 100});
        EXPECT_EQ(row.nWidth, pBlank->m_sizePreferred.cx) << row.pszStyle;
        EXPECT_EQ(row.nWidth, pBlank->m_sizeMin.cx) << row.pszStyle;
        EXPECT_EQ(H, pBlank->m_sizePreferred.cy) << row.pszStyle;
    }
}

TEST_F(RichLayoutTest, PreformattedRunSplitsOnceAtItsLineFeeds)
{
    Item* pRoot = Lay("<div id=d style='white-space: pre'>q</div>");
    Item* pRun = ById("d")->m_listChildren.GetHead();
    pRun->m_nKind = Item::ITEM_SPACE_RUN;
    pRun->m_strText = "x\ny\n\tz";
    pRun->m_strDisplayText.Empty();
    m_layout.Layout(m_dc, RECT{0, 0, 400, 1000});
    const std::string strTree = DumpChildren(pRoot);
    EXPECT_EQ("div{[x] br [y] br [    z]}", strTree);
    // Each piece is a line of its own, the tab widened to four blanks.
    EXPECT_EQ(H, ById("d")->m_listChildren.GetAt(ById("d")->m_listChildren.FindIndex(2))->m_rcItem.top);
    EXPECT_EQ(5 * W, ById("d")->m_listChildren.GetTail()->m_sizePreferred.cx);
    // A second pass neither splits nor processes again.
    m_layout.Layout(m_dc, RECT{0, 0, 400, 1000});
    EXPECT_EQ(strTree, DumpChildren(pRoot));
}

// Every line feed of preformatted text ends one line: in "a\nb" the "b"
// stands one text line below the "a", and each further line feed adds an
// empty line of one and the same height (runs of them do not collapse),
// whether the text sits in a "pre" element or in one styled "white-space:
// pre".
TEST_F(RichLayoutTest, EachPreformattedLineFeedIsOneLine)
{
    // How far below the "a" the "b" stands.
    const auto distance = [&](const std::string& strMarkup) {
        FixedRunLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 400, 1000});
        Item *pA = nullptr, *pB = nullptr;
        for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == "a")
                pA = pItem;
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == "b")
                pB = pItem;
            if (pItem->GetNextInDocument() == layout.GetRootItem())
                break;
        }
        EXPECT_TRUE(pA != nullptr && pB != nullptr) << strMarkup;
        return pA != nullptr && pB != nullptr ? int(pB->m_rcItem.top - pA->m_rcItem.top) : -1;
    };
    for (const char* pszElement : {"<pre>", "<div style='white-space: pre'>"})
    {
        SCOPED_TRACE(pszElement);
        const std::string strOpen = pszElement, strClose = strOpen[1] == 'p' ? "</pre>" : "</div>";
        const int nOne = distance(strOpen + "a\nb" + strClose);
        const int nTwo = distance(strOpen + "a\n\nb" + strClose);
        const int nThree = distance(strOpen + "a\n\n\nb" + strClose);
        EXPECT_EQ(H + Leading(), nOne) << "one line feed: the next line";
        EXPECT_GT(nTwo, nOne) << "two line feeds: an empty line between";
        EXPECT_EQ(nTwo - nOne, nThree - nTwo) << "each line feed one more line";
        EXPECT_EQ(H + Leading(), distance(strOpen + "a x\nb y" + strClose));
    }
}

TEST_F(RichLayoutTest, LetterSpacingPerCharacter)
{
    const struct
    {
        const char* pszMarkup;
        int nWidth;
    } rows[] = {
        {"<p>abcd</p>", 4 * W},
        {"<p style='letter-spacing: 2px'>abcd x</p>", 4 * W + 6},  // the blank after it takes the last one
        {"<p style='letter-spacing: 2px'>abcd</p>", 4 * W + 8},    // none after it
        {"<p style='letter-spacing: 1px'>abcd</p>", 4 * W + 4},    // +1 per character
        {"<p style='letter-spacing: -1px'>abcd</p>", 4 * W - 4},   // -1 per character
        {"<p style='letter-spacing: -1px'>abcd x</p>", 4 * W - 3}, //
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        layout.ParseMarkup(row.pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, 400, 100});
        Item* pWord = layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetHead();
        EXPECT_EQ(row.nWidth, pWord->m_sizePreferred.cx) << row.pszMarkup;
        EXPECT_EQ(row.nWidth, pWord->m_rcItem.right - pWord->m_rcItem.left) << row.pszMarkup;
    }
}

TEST_F(RichLayoutTest, PreferredExtentsOfElements)
{
    Lay("<div id=f><div id=fl style='float: left; width: 300px'>x</div>ab</div>"
        "<div id=b style='width: 50px; padding: 1px 2px 3px 4px; border: 5px solid; margin: 10px'>x</div>"
        "<div id=v style='ui-sbv: visible'>xyz</div>"
        "<div id=m style='max-width: 20px; min-height: 30px'><div style='float: left; width: "
        "300px'></div>abcdefgh</div>");
    // A float makes the parent at least as wide as itself, and what cannot
    // shrink in it (here its width) is the parent's minimum too: beside a
    // narrower minimum a cell's float lay over the next column.
    EXPECT_EQ(300, ById("f")->m_sizePreferred.cx);
    EXPECT_EQ(300, ById("f")->m_sizeMin.cx);
    // A pixel width plus the insets; the minimum width is the width.
    EXPECT_EQ(50 + 2 + 4 + 10 + 20, ById("b")->m_sizePreferred.cx);
    EXPECT_EQ(50, ById("b")->m_sizeMin.cx);
    // Blocks prefer no height of their own content: only their insets.
    EXPECT_EQ(1 + 3 + 10 + 20, ById("b")->m_sizePreferred.cy);
    EXPECT_EQ(H, ById("b")->m_sizeMin.cy);
    // The vertical bar's width on top of the content.
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), ById("v")->m_sizePreferred.cx);
    // Limits apply to the preferred size only.
    EXPECT_EQ(20, ById("m")->m_sizePreferred.cx);
    EXPECT_EQ(30, ById("m")->m_sizePreferred.cy);
    EXPECT_EQ(300, ById("m")->m_sizeMin.cx);
}

TEST_F(RichLayoutTest, ImagesMeasureTheirSizeOrTheirSetWidth)
{
    m_layout.ParseMarkup("<p><img id=a src=i.png><img id=b src=i.png style='width: 40px'></p>");
    AddImage("i.png", 10, 30);
    m_layout.Layout(m_dc, RECT{0, 0, 400, 100});
    EXPECT_EQ(10, ById("a")->m_sizePreferred.cx);
    EXPECT_EQ(30, ById("a")->m_sizePreferred.cy);
    EXPECT_EQ(30, ById("a")->m_nAscent);
    EXPECT_EQ(40, ById("b")->m_sizePreferred.cx);
    EXPECT_EQ(40, ById("b")->m_sizeMin.cx);
    EXPECT_EQ(Text(10, 0, 50, 30), Text(ById("b")->m_rcItem));
}

// ---- block layout ---------------------------------------------------------------------------

TEST_F(RichLayoutTest, PercentWidthIsCentredOrRightAligned)
{
    const struct
    {
        const char* pszAlign;
        int nLeft;
    } rows[] = {{"left", 0}, {"center", 100}, {"right", 200}};
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        const std::string strMarkup =
            std::string("<div id=d style='width: 50%; text-align: ") + row.pszAlign + "'>x</div>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 400, 100});
        EXPECT_EQ(Text(row.nLeft, 0, row.nLeft + 200, H), Text(layout.FindById("d")->m_rcItem)) << row.pszAlign;
    }
}

TEST_F(RichLayoutTest, SetHeightIsAlignedVertically)
{
    const struct
    {
        const char* pszAlign;
        int nTop;
    } rows[] = {{"top", 0}, {"middle", 40}, {"bottom", 80}};
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        const std::string strMarkup =
            std::string("<div id=d style='height: 20px; vertical-align: ") + row.pszAlign + "'>x</div>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 400, 100});
        EXPECT_EQ(Text(0, row.nTop, 400, row.nTop + 20), Text(layout.FindById("d")->m_rcItem)) << row.pszAlign;
    }
}

TEST_F(RichLayoutTest, DockedChildrenTakeStripsOfTheContentBox)
{
    Lay("<div id=box style='height: 200px'>"
        "<div id=top style='display: ui-dock; ui-dock: top; height: 30px'></div>"
        "<div id=left style='display: ui-dock; ui-dock: left; width: 50px'></div>"
        "<div id=fill style='display: ui-dock; ui-dock: fill'></div></div>");
    EXPECT_EQ(Text(0, 0, 400, 30), Text(ById("top")->m_rcItem));
    EXPECT_EQ(Text(0, 30, 50, 200), Text(ById("left")->m_rcItem));
    EXPECT_EQ(Text(50, 30, 400, 200), Text(ById("fill")->m_rcItem));
}

// A percentage offset of a box positioned inside another positioned box is
// taken from its parent's rectangle where the parent ends up: a move of a
// box around the parent (here the centring of a cell's content) may still
// be owed to the parent when the positioned boxes are laid out.
TEST_F(RichLayoutTest, PercentOffsetGoesByTheParentsFinalRectangle)
{
    Lay("<div style='position: absolute'><div style='display: table'>"
        "<div style='display: table-cell; text-align: center'><table width='50%'><tr><td>dolor sit amet</td>"
        "<td id=parent><div id=pos style='position: absolute; left: 10%'>x</div></td></tr></table>"
        "</div></div></div>");
    const CRect rcParent(ById("parent")->m_rcItem);
    EXPECT_EQ(rcParent.left + ::MulDiv(rcParent.Width(), 10, 100), ById("pos")->m_rcItem.left);
}

TEST_F(RichLayoutTest, AbsoluteOffsetsFromThePositionedAncestor)
{
    Lay("<p>text before</p>"
        "<div id=outer style='position: absolute; left: 100px; top: 100px; border: 2px solid; width: 50px'>"
        "abc<div id=inner style='position: absolute; left: 10px; top: 5px; margin: 3px'>x</div></div>");
    EXPECT_EQ(100, ById("outer")->m_rcItem.left);
    EXPECT_EQ(100, ById("outer")->m_rcItem.top);
    // 100 + 2 border + 10 and 100 + 2 + 5, then its own margin.
    EXPECT_EQ(112 + 3, ById("inner")->m_rcItem.left);
    EXPECT_EQ(107 + 3, ById("inner")->m_rcItem.top);
    // Its word sits inside its margin box.
    EXPECT_EQ(112 + 3, Word("x")->m_rcItem.left);
}

// A box that scrolls keeps the room of the bar of each dimension it sets
// beside its content, whether the content overflows or not (the bar is
// drawn only when it does), and lays the content out there once; "auto"
// takes no room here.
TEST_F(RichLayoutTest, ScrollingBoxLaysItsContentOutBesideItsBarsRoom)
{
    const int nBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const struct
    {
        const char* pszOverflow;
        int nInnerHeight;
        int nOverflow;
        int nInnerRight;
        int nBarMode; // 2: shown
    } rows[] = {{"scroll", 70, 50, 400 - nBar, 2}, {"scroll", 10, 0, 400 - nBar, 1}, {"auto", 70, 50, 400, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.pszOverflow) + " " + std::to_string(row.nInnerHeight));
        FixedRunLayout layout;
        const std::string strMarkup = std::string("<div id=o style='height: 20px; overflow: ") + row.pszOverflow +
                                      "'><div id=i style='height: " + std::to_string(row.nInnerHeight) +
                                      "px'></div></div>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 400, 300});
        Item* pOuter = layout.FindById("o");
        EXPECT_EQ(row.nOverflow, pOuter->m_sizeOverflow.cy);
        EXPECT_EQ(0, pOuter->m_sizeOverflow.cx);
        EXPECT_EQ(row.nBarMode, pOuter->GetVerticalScrollBarMode());
        EXPECT_EQ(Text(0, 0, 400, 20), Text(pOuter->m_rcItem));
        EXPECT_EQ(row.nInnerRight, layout.FindById("i")->m_rcItem.right);
    }

    // The overflow is that of the lines as laid out beside the bar: ten
    // words of two letters make two lines in 100 pixels but three beside
    // the bar, and the third can be scrolled to.
    ASSERT_LT(nBar, 100 - 77) << "four words and three blanks fit beside the bar";
    Lay("<div id=o style='height: 20px; overflow: scroll'>aa bb cc dd ee ff gg hh ii jj</div>", RECT{0, 0, 100, 300});
    EXPECT_EQ(2 * (H + Leading()), Word("jj")->m_rcItem.top) << "the third line";
    EXPECT_EQ(Word("jj")->m_rcItem.bottom - 20, ById("o")->m_sizeOverflow.cy);
}

TEST_F(RichLayoutTest, RotatedDocumentIsLaidOutAcrossAndTurned)
{
    FixedRunLayout layout(90);
    layout.ParseMarkup("<p>ab</p>");
    // 100 wide and 300 high on the screen: the lines run 300 pixels long.
    layout.Layout(m_dc, RECT{0, 0, 100, 300});
    Item* pWord = layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetHead();
    EXPECT_EQ(Text(100 - H, 0, 100, 2 * W), Text(pWord->m_rcItem));
    EXPECT_EQ(Text(100 - H, 0, 100, 300), Text(layout.GetRootItem()->m_listChildren.GetHead()->m_rcItem));
    EXPECT_EQ(Text(0, 0, 100, 300), Text(layout.m_rcLayout));
}

// ---- inline formatting ----------------------------------------------------------------------

TEST_F(RichLayoutTest, WordsFlowIntoLinesAndTheWrappingBlankTakesNoRoom)
{
    // 60 pixels: "aaa bbb" (49) fits, the blank after it is the wrap point.
    Lay("<p id=p>aaa bbb ccc ddd</p>", RECT{0, 0, 60, 100});
    EXPECT_EQ(Text(0, 0, 3 * W, H), Text(Word("aaa")->m_rcItem));
    EXPECT_EQ(Text(4 * W, 0, 7 * W, H), Text(Word("bbb")->m_rcItem));
    EXPECT_EQ(Text(0, H + Leading(), 3 * W, 2 * H + Leading()), Text(Word("ccc")->m_rcItem));
    EXPECT_EQ(Text(0, 0, 60, 2 * H + Leading()), Text(ById("p")->m_rcItem));

    // 52 pixels: the blank after "bbb" does not fit; it stands empty where
    // the next line starts (with its container's content, not at the
    // document's origin).
    FixedRunLayout layout;
    layout.ParseMarkup("<p style='padding: 3px'>aaa bbb ccc ddd</p>");
    layout.Layout(m_dc, RECT{0, 0, 52 + 6, 100});
    Item* pBlank = layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetAt(
        layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.FindIndex(3));
    ASSERT_EQ(Item::ITEM_SPACE_RUN, pBlank->m_nKind);
    EXPECT_EQ(Text(3, 3 + H + Leading(), 3, 3 + H + Leading()), Text(pBlank->m_rcItem));
}

// What a layout passes over without placing it gets an empty rectangle with
// its container's content each time, not one left from an earlier layout or
// at the document's origin (the document moved, it would not have moved
// with it): the elements the flow passes through to reach its words (a
// table row outside any table), text of a table outside its cells, an inline
// element whose only child is positioned.
TEST_F(RichLayoutTest, WhatTheLayoutDoesNotPlaceStaysEmptyWithItsContainer)
{
    for (int nLayout = 0; nLayout < 2; ++nLayout)
    {
        SCOPED_TRACE(nLayout);
        m_layout.m_nLayoutOptions = 0;
        Lay("<p style='padding: 5px'>text</p>"
            "<div id=box style='padding: 4px'>"
            "<span><div id=row style='display: table-row'></div>ab</span>"
            "<span id=span><div style='position: absolute; left: 200px; top: 300px'>far</div></span>"
            "<table id=table style='border-spacing: 0'>stray<tr><td>cell</td></tr></table></div>",
            RECT{0, 0, 300 - 10 * nLayout, 400});
        const CRect rcBox(ById("box")->m_rcItem);
        EXPECT_EQ(Text(rcBox.left + 4, rcBox.top + 4, rcBox.left + 4, rcBox.top + 4), Text(ById("row")->m_rcItem));
        EXPECT_EQ(Text(rcBox.left + 4, rcBox.top + 4, rcBox.left + 4, rcBox.top + 4), Text(ById("span")->m_rcItem))
            << "not reaching to its positioned child";
        // The table's content origin: inside its four insets.
        Item* pTable = ById("table");
        const CExtRichStyleDescription& style = pTable->GetStyle();
        POINT ptContent = {pTable->m_rcItem.left, pTable->m_rcItem.top};
        for (const RECT* pInset :
             {&style.m_rcCellPadding, &style.m_rcMargin, &style.m_rcBorderWidth, &style.m_rcPadding})
        {
            ptContent.x += pInset->left;
            ptContent.y += pInset->top;
        }
        ASSERT_NE(nullptr, Word("stray"));
        EXPECT_EQ(Text(ptContent.x, ptContent.y, ptContent.x, ptContent.y), Text(Word("stray")->m_rcItem));
    }
}

TEST_F(RichLayoutTest, FirstGroupOnALineOverflowsIt)
{
    const struct
    {
        const char* pszMarkup;
        int nLeft;
        int nTop; // of the long word
    } rows[] = {
        {"<p>abcdefghijkl</p>", 0, 0},
        {"<p>ab abcdefghijkl</p>", 0, H},                                      // not first: the next line
        {"<p style='padding: 5px; text-indent: 7px'>abcdefghijkl</p>", 12, 5}, // indented first line
        {"<p style='white-space: nowrap'>ab abcdefghijkl</p>", 3 * W, 0},      // nowrap: one line
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        layout.m_nLayoutOptions = 0;
        layout.ParseMarkup(row.pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, 50, 100});
        Item* pWord = layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetTail();
        EXPECT_EQ(row.nLeft, pWord->m_rcItem.left) << row.pszMarkup;
        EXPECT_EQ(row.nTop + (row.nTop == H ? Leading() : 0), pWord->m_rcItem.top) << row.pszMarkup;
        EXPECT_EQ(12 * W, pWord->m_rcItem.right - pWord->m_rcItem.left) << row.pszMarkup;
    }
}

TEST_F(RichLayoutTest, PreKeepsItsBlanks)
{
    Lay("<p style='white-space: pre'>a   b</p>", RECT{0, 0, 20, 100});
    EXPECT_EQ(Text(4 * W, 0, 5 * W, H), Text(Word("b")->m_rcItem));
}

TEST_F(RichLayoutTest, JustifiedLinesShareTheirFreePixels)
{
    // "aa bb cc" uses 56 pixels; the line is 66 or 67 wide, "dddd" wraps.
    const struct
    {
        const char* pszAlign;
        int nWidth;
        int nSecond, nThird, nLast;
    } rows[] = {
        {"justify", 66, 26, 52, 0},             // 5 + 5
        {"justify", 67, 27, 53, 0},             // 6 + 5
        {"justifywithlastline", 66, 26, 52, 0}, // the last line has one word
        {"left", 66, 21, 42, 0},                //
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        const std::string strMarkup = std::string("<p style='text-align: ") + row.pszAlign + "'>aa bb cc dddd</p>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, row.nWidth, 100});
        Item* pP = layout.GetRootItem()->m_listChildren.GetHead();
        auto at = [pP](int n) { return pP->m_listChildren.GetAt(pP->m_listChildren.FindIndex(n)); };
        EXPECT_EQ(0, at(0)->m_rcItem.left) << row.pszAlign << row.nWidth;
        EXPECT_EQ(row.nSecond, at(2)->m_rcItem.left) << row.pszAlign << row.nWidth;
        EXPECT_EQ(row.nThird, at(4)->m_rcItem.left) << row.pszAlign << row.nWidth;
        // The blank before a word meets it.
        EXPECT_EQ(row.nSecond, at(1)->m_rcItem.right) << row.pszAlign << row.nWidth;
        EXPECT_EQ(row.nLast, at(6)->m_rcItem.left) << row.pszAlign << row.nWidth;
    }
    // With two words on the last line, only "justifywithlastline" spreads it.
    for (const char* pszAlign : {"justify", "justifywithlastline"})
    {
        FixedRunLayout layout;
        const std::string strMarkup = std::string("<p style='text-align: ") + pszAlign + "'>aa bb cc dd ee</p>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 66, 100});
        Item* pP = layout.GetRootItem()->m_listChildren.GetHead();
        Item* pLast = pP->m_listChildren.GetTail();
        EXPECT_EQ(std::string(pszAlign) == "justify" ? 3 * W : 66 - 2 * W, pLast->m_rcItem.left) << pszAlign;
    }
}

TEST_F(RichLayoutTest, CentredAndRightAlignedLines)
{
    const struct
    {
        const char* pszAlign;
        int nLeft;
    } rows[] = {{"center", (100 - 5 * W) / 2}, {"right", 100 - 5 * W}};
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        const std::string strMarkup = std::string("<p style='text-align: ") + row.pszAlign + "'>ab cd</p>";
        layout.ParseMarkup(strMarkup.c_str());
        layout.Layout(m_dc, RECT{0, 0, 100, 100});
        EXPECT_EQ(row.nLeft, layout.GetRootItem()->m_listChildren.GetHead()->m_listChildren.GetHead()->m_rcItem.left)
            << row.pszAlign;
    }
}

TEST_F(RichLayoutTest, LeftFloatNarrowsTheLinesBesideIt)
{
    m_layout.m_nLayoutOptions = CExtRichContentLayout::LAYOUT_NO_EXTERNAL_LEADING;
    // Three lines of 13 fit beside a float 30 high; the fourth starts at 39.
    Lay("<div><div id=f style='float: left; width: 100px; height: 30px'></div>"
        "aaaa bbbb cccc dddd eeee ffff gggg hhhh</div>",
        RECT{0, 0, 170, 300});
    EXPECT_EQ(Text(0, 0, 100, 30), Text(ById("f")->m_rcItem));
    // 70 pixels beside the float: two words a line.
    EXPECT_EQ(Text(100, 0, 128, H), Text(Word("aaaa")->m_rcItem));
    EXPECT_EQ(Text(135, 0, 163, H), Text(Word("bbbb")->m_rcItem));
    EXPECT_EQ(100, Word("cccc")->m_rcItem.left);
    EXPECT_EQ(100, Word("eeee")->m_rcItem.left);
    EXPECT_EQ(2 * H, Word("eeee")->m_rcItem.top);
    // Below the float the whole width: four words a line.
    EXPECT_EQ(Text(0, 3 * H, 4 * W, 4 * H), Text(Word("gggg")->m_rcItem));
    EXPECT_EQ(5 * W, Word("hhhh")->m_rcItem.left);
}

TEST_F(RichLayoutTest, LineHeightFactor)
{
    Lay("<p style='line-height: 150%'>ab cd</p>", RECT{0, 0, 20, 100});
    EXPECT_EQ(0, Word("ab")->m_rcItem.top);
    EXPECT_EQ(static_cast<int>((H + Leading()) * 1.5), Word("cd")->m_rcItem.top);
}

TEST_F(RichLayoutTest, SubscriptMovesDownWithoutGrowingTheLine)
{
    Lay("<p>ab <span style='vertical-align: sub'>cd</span> ef gh</p>", RECT{0, 0, 63, 100});
    EXPECT_EQ(0, Word("ab")->m_rcItem.top);
    EXPECT_EQ(static_cast<int>(0.33 * H), Word("cd")->m_rcItem.top);
    EXPECT_EQ(0, Word("ef")->m_rcItem.top);
    EXPECT_EQ(H + Leading(), Word("gh")->m_rcItem.top);
}

TEST_F(RichLayoutTest, MiddleImageRaisesItsLine)
{
    m_layout.ParseMarkup("<p>ab <img id=i src=i.png style='vertical-align: middle'> cd ef</p>");
    AddImage("i.png", 20, 40);
    m_layout.Layout(m_dc, RECT{0, 0, 70, 200});
    // The line is as high as the image; the words' baseline, first on the
    // image's bottom, moves up by half the difference of the heights.
    EXPECT_EQ(0, ById("i")->m_rcItem.top);
    EXPECT_EQ(40, ById("i")->m_rcItem.bottom);
    EXPECT_EQ(Word("ab")->m_rcItem.top, Word("cd")->m_rcItem.top);
    EXPECT_EQ(40 - Word("ab")->m_nAscent - (40 - H) / 2, Word("ab")->m_rcItem.top);
    EXPECT_EQ(40 + Leading(), Word("ef")->m_rcItem.top);
}

TEST_F(RichLayoutTest, NoWrapElementStaysWhole)
{
    Lay("<p>ab <nobr id=n>cd ef gh</nobr></p>", RECT{0, 0, 40, 100});
    // It does not fit after "ab": it starts the next line, overflowing it.
    EXPECT_EQ(Text(0, H + Leading(), 8 * W, 2 * H + Leading()), Text(ById("n")->m_rcItem));
    EXPECT_EQ(Word("gh")->m_rcItem.top, Word("cd")->m_rcItem.top);
    EXPECT_EQ(6 * W, Word("gh")->m_rcItem.left);
}

// A floated no-wrap element floats as the box it is measured in (laid out
// as an inline element it placed none of its words).
TEST_F(RichLayoutTest, FloatedNoWrapElementFloatsAsItsMeasuredBox)
{
    Lay("<div><span id=f style='white-space: nowrap; float: right'>dolor sit</span>x</div>");
    EXPECT_EQ(Text(400 - 9 * W, 0, 400, H), Text(ById("f")->m_rcItem));
    EXPECT_EQ(Text(400 - 9 * W, 0, 400 - 4 * W, H), Text(Word("dolor")->m_rcItem));
    EXPECT_EQ(Text(400 - 3 * W, 0, 400, H), Text(Word("sit")->m_rcItem));
}

// Measured as a box of its own, a no-wrap element takes its own rules: none
// of a paragraph's, and its own white-space, so that a width keeps its
// words on one line.
TEST_F(RichLayoutTest, NoWrapElementIsMeasuredWithItsOwnRulesOnly)
{
    Lay("<style>p { padding-left: 30px } nobr { padding-left: 5px }</style>"
        "<div>ab <nobr id=n>cd ef</nobr> <nobr id=w style='width: 30px'>gh ij kl</nobr></div>");
    EXPECT_EQ(ById("n")->m_rcItem.left + 5, Word("cd")->m_rcItem.left);
    EXPECT_EQ(ById("w")->m_rcItem.left + 5, Word("gh")->m_rcItem.left);
    EXPECT_EQ(Word("gh")->m_rcItem.top, Word("kl")->m_rcItem.top);
    EXPECT_EQ(Word("gh")->m_rcItem.right + W, Word("ij")->m_rcItem.left);
}

// Content that stretches to its box, measured in the unbounded box a table
// measures its cells in or a no-wrap item is measured in, takes its own
// width there: the word stays where its text starts, inside the page, and
// the document is no wider than the page.
TEST_F(RichLayoutTest, ContentMeasuredInAnUnboundedBoxTakesItsOwnWidth)
{
    const struct
    {
        const char* pszMarkup;
        const char* pszWord;
        int nLeft;
    } cases[] = {
        {"<div style='width:40%;'><table><tr><td><div style='text-align:center;'>ccc</div></td></tr></table></div>",
         "ccc", 0},
        // The rule takes its borders' 2 pixels.
        {"<table><tr><td><table><tr><td><hr></td></tr></table></td><td>lorem</td></tr></table>", "lorem", 2},
        {"<p><nobr>lote <a href='#'></a>12</nobr></p>", "12", 5 * W},
        {"<span style='white-space:nowrap;'><span></span>zz</span>", "zz", 0},
        {"<nobr><table width='100%'><tr><td></td><td>x</td></tr></table></nobr>", "x", 0},
        {"<span style='white-space:nowrap;text-align:right;'>a</span>", "a", 0},
        {"<span style='white-space:nowrap;'><span style='float:right;'>ipsum </span></span>", "ipsum", 0},
        {"<div style='white-space:nowrap;'><img style='float:left;'>lorem </div>", "lorem", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszMarkup);
        FixedRunLayout layout;
        layout.ParseMarkup(c.pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, 777, 600});
        Item* pWord = nullptr;
        for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
        {
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == c.pszWord)
                pWord = pItem;
            if (pItem->GetNextInDocument() == layout.GetRootItem())
                break;
        }
        ASSERT_NE(nullptr, pWord);
        EXPECT_EQ(c.nLeft, pWord->m_rcItem.left);
        EXPECT_LE(layout.GetRootItem()->m_rcItem.right, 777);
    }
}

// A rule of a pixel width, set by its style or its attribute, is that wide
// inside its borders of a pixel each (the default sheet's 100% gives way to
// it); a percentage is of its box.
// A no-wrap item whose box has a definite width (pixels, a percentage of
// its container, a pixel minimum) places its right floats and its centred
// or right-aligned lines in that box.
TEST_F(RichLayoutTest, NoWrapItemOfADefiniteWidthPlacesItsContentInIt)
{
    const struct
    {
        const char* pszMarkup;
        const char* pszItem; // the no-wrap item's rectangle
        int nLeftOfA;        // "a"'s left edge
    } rows[] = {
        {"<nobr id=n style='width:100px;text-align:right'>a</nobr>", "0,0,100,13", 93},
        {"<nobr id=n style='width:50%;text-align:right'>a</nobr>", "0,0,200,13", 193},
        {"<nobr id=n style='width:25%;text-align:center'>a</nobr>", "0,0,100,13", 46},
        {"<nobr id=n style='width:50%'><span style='float:right'>a</span>b</nobr>", "0,0,200,13", 193},
        {"<nobr id=n style='width:100px'><span style='float:right'>a</span>b</nobr>", "0,0,100,13", 93},
        {"<nobr id=n style='min-width:100px;text-align:center'>a</nobr>", "0,0,100,13", 46},
        {"<nobr id=n style='min-width:100px;text-align:right'>a</nobr>", "0,0,100,13", 93},
        // In a table's unbounded measuring box a percentage counts as none;
        // the cell then places the item at its measured width.
        {"<table cellspacing=0 cellpadding=0><tr><td><nobr id=n style='width:50%;text-align:right'>a</nobr></td>"
         "</tr></table>",
         "0,0,7,13", 0},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        layout.ParseMarkup(row.pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, 400, 600});
        EXPECT_EQ(row.pszItem, Text(layout.FindById("n")->m_rcItem)) << row.pszMarkup;
        Item* pWord = nullptr;
        for (Item* pItem = layout.GetRootItem()->GetNextInDocument(); pItem != nullptr && pItem != layout.GetRootItem();
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == "a")
                pWord = pItem;
        ASSERT_NE(nullptr, pWord) << row.pszMarkup;
        EXPECT_EQ(row.nLeftOfA, pWord->m_rcItem.left) << row.pszMarkup;
    }
}

TEST_F(RichLayoutTest, RuleTakesItsPixelOrPercentageWidth)
{
    const struct
    {
        const char* pszMarkup;
        int nWidth;
    } cases[] = {
        {"<hr id=r style='width:264px'>", 264 + 2},
        {"<hr id=r width='264'>", 264 + 2},
        {"<hr id=r width='50%'>", 389}, // 388.5, rounded
        {"<hr id=r style='width:50%'>", 389},
        {"<hr id=r>", 777},
        // The last one given holds.
        {"<hr id=r width='264' style='width:50%'>", 389},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszMarkup);
        Lay(c.pszMarkup, RECT{0, 0, 777, 600});
        ASSERT_NE(nullptr, ById("r"));
        EXPECT_EQ(c.nWidth, ById("r")->m_rcItem.right - ById("r")->m_rcItem.left);
    }
}

} // namespace

namespace {

// ---- a parsed table through the whole document layout ----------------------------------------

TEST_F(RichLayoutTest, ParsedTableWithSpansAndSpacingIsPlacedAndTheParagraphFollowsIt)
{
    // Three columns, the first 30% of a full-width table; "a" spans both
    // rows, "b" the last two columns; 4 pixels between and around cells.
    Lay("<table id=t style='width: 100%; border-spacing: 4px'>"
        "<tr><td id=a rowspan=2 style='width: 30%'>aa</td><td id=b colspan=2>bb</td></tr>"
        "<tr><td id=c>cc</td><td id=d>dd dd</td></tr>"
        "</table><p id=after>after</p>",
        RECT{0, 0, 400, 1000});
    const CRect rcTable = ById("t")->m_rcItem, rcA = ById("a")->m_rcItem, rcB = ById("b")->m_rcItem,
                rcC = ById("c")->m_rcItem, rcD = ById("d")->m_rcItem, rcAfter = ById("after")->m_rcItem;
    EXPECT_EQ(0, rcTable.left);
    EXPECT_EQ(400, rcTable.right);
    // Spacing at the table's edges and between the cells.
    EXPECT_EQ(rcTable.left + 4, rcA.left);
    EXPECT_EQ(rcTable.top + 4, rcA.top);
    EXPECT_EQ(rcA.right + 4, rcB.left);
    EXPECT_EQ(rcTable.right - 4, rcB.right);
    EXPECT_EQ(rcB.bottom + 4, rcC.top);
    EXPECT_EQ(rcB.left, rcC.left);
    EXPECT_EQ(rcC.right + 4, rcD.left);
    EXPECT_EQ(rcB.right, rcD.right);
    EXPECT_EQ(rcC.top, rcD.top);
    EXPECT_EQ(rcTable.bottom - 4, rcC.bottom);
    // The spanning cells cover their rows and columns.
    EXPECT_EQ(rcB.top, rcA.top);
    EXPECT_EQ(rcC.bottom, rcA.bottom);
    // The first column is 30% of what the spacing leaves of the table
    // (400 - 4 x 4), rounded down.
    EXPECT_EQ(115, rcA.Width());
    // The paragraph after the table is below it and starts at the left.
    EXPECT_GE(rcAfter.top, rcTable.bottom);
    EXPECT_GT(rcAfter.bottom, rcAfter.top);
    EXPECT_EQ(0, rcAfter.left);
    EXPECT_EQ(Word("after")->m_rcItem.top, rcAfter.top);
    EXPECT_EQ(Text(rcTable), Text(0, 0, 400, 2 * H + 12));
}

// A float of a percentage width takes that part of its container's content
// box, whatever its content measures; the lines beside it get the rest.
TEST_F(RichLayoutTest, PercentWidthFloatTakesItsPartOfTheContainer)
{
    const struct
    {
        const char* pszMarkup;
        LONG nPage;
        const char* pszFloat; // its rectangle
        const char* pszWord;  // "x"'s
    } rows[] = {
        {"<div id=f style='float:left;width:30%'>ab</div>x", 400, "0,0,120,13", "120,0,127,13"},
        {"<div id=f style='float:right;width:50%'>ab</div>x", 320, "160,0,320,13", "0,0,7,13"},
        {"<div style='padding:10px'><div id=f style='float:left;width:25%'>ab</div>x</div>", 420, "10,10,110,23",
         "110,10,117,23"},
        // Wider than the part: the content keeps its width.
        {"<div id=f style='float:left;width:10%'>abcdefghij</div>x", 400, "0,0,70,13", "70,0,77,13"},
    };
    for (const auto& row : rows)
    {
        FixedRunLayout layout;
        layout.ParseMarkup(row.pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, row.nPage, 600});
        EXPECT_EQ(row.pszFloat, Text(layout.FindById("f")->m_rcItem)) << row.pszMarkup;
        Item* pWord = nullptr;
        for (Item* pItem = layout.GetRootItem()->GetNextInDocument(); pItem != nullptr && pItem != layout.GetRootItem();
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strDisplayText == "x")
                pWord = pItem;
        ASSERT_NE(nullptr, pWord) << row.pszMarkup;
        EXPECT_EQ(row.pszWord, Text(pWord->m_rcItem)) << row.pszMarkup;
    }
}

// A table floats in a slot as wide as its measured preferred width each
// time its container is laid out: its placement does not change what the
// next slot gets (a 50% table floated in a cell narrowed by half with each
// layout of the cell, and the cell, measured first in an unbounded box,
// stayed thousands of pixels wide).
TEST_F(RichLayoutTest, FloatedTableGetsTheSameSlotEachTime)
{
    Lay("<table id=outer><tr><td><div><table id=f width='50%' style='float: left'><tr><td>x ipsum</td></tr>"
        "</table></div></td></tr></table>");
    Item* pFloat = ById("f");
    const CRect rcFloat(pFloat->m_rcItem), rcOuter(ById("outer")->m_rcItem);
    EXPECT_LE(rcFloat.Width(), pFloat->m_sizePreferred.cx) << "within its slot";
    EXPECT_GE(rcFloat.Width(), pFloat->m_sizePreferred.cx / 2 - 4) << "half of it, less the insets";
    EXPECT_LT(rcOuter.Width(), 100);
}

// Cells of a table outside any row (mark-up or CSS) are laid out as the
// cells of an implied row, one row for each run of them, in their order
// among the rows.
TEST_F(RichLayoutTest, CellsOutsideAnyRowAreLaidOutAsImpliedRows)
{
    for (const char* pszMarkup :
         {"<table id=t><td id=a>loose</td><tr><td id=b>row</td></tr><td id=c>after</td></table>",
          "<div id=t style='display: table'><div id=a style='display: table-cell'>loose</div>"
          "<div style='display: table-row'><div id=b style='display: table-cell'>row</div></div>"
          "<div id=c style='display: table-cell'>after</div></div>"})
    {
        SCOPED_TRACE(pszMarkup);
        FixedRunLayout layout;
        layout.ParseMarkup(pszMarkup);
        layout.Layout(m_dc, RECT{0, 0, 400, 300});
        const CRect rcTable(layout.FindById("t")->m_rcItem), rcA(layout.FindById("a")->m_rcItem),
            rcB(layout.FindById("b")->m_rcItem), rcC(layout.FindById("c")->m_rcItem);
        for (const CRect* pCell : {&rcA, &rcB, &rcC})
        {
            EXPECT_GE(pCell->Height(), H) << Text(*pCell);
            EXPECT_EQ(rcA.left, pCell->left);
            EXPECT_TRUE(rcTable.PtInRect(pCell->TopLeft())) << Text(*pCell) << " in " << Text(rcTable);
        }
        EXPECT_LE(rcA.bottom, rcB.top);
        EXPECT_LE(rcB.bottom, rcC.top);
    }
}

} // namespace

} // namespace rich_layout_test
