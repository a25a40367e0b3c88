// The rich-content item: construction and linking, lookups, registration of
// its names, display and classification codes, metrics caching, span records;
// interaction: states and focus side effects, hit testing with its codes,
// scroll-bar data, the wheel, making a rectangle visible, moving trees and
// placing embedded windows.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "tests/support/test_window.h"

#include <vector>

namespace rich_content_item_test {

namespace {

typedef CExtRichContentItem Item;

RECT Rect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

// Compares the four edges, so two empty rectangles at different places count as different. The
// tests that care only about emptiness call IsRectEmpty instead.
bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

void SetBox(RECT& rc, int nValue)
{
    rc = Rect(nValue, nValue, nValue, nValue);
}

// A document with a root and one block element "div" in it.
class RichItemTest : public ::testing::Test
{
protected:
    // No layout pass runs here. The rectangles are assigned by hand, and the numbers expected
    // further down follow from this 200 by 100 box at (10, 10) unless a test replaces it.
    void SetUp() override
    {
        m_pRoot = m_layout.AddRoot();
        m_pRoot->m_rcItem = Rect(0, 0, 300, 200);
        m_pDiv = m_layout.AddElement(m_pRoot, "DIV");
        m_pDiv->GetStyle().m_nDisplay = 1;
        m_pDiv->m_rcItem = Rect(10, 10, 210, 110);
    }

    // Hits of a point tested from the root (the request is reused).
    RichContentHitTestRequest& HitAt(int x, int y)
    {
        // Hits left from the previous point would be counted with the new ones, so the list is
        // emptied before each test.
        m_request.m_listHits.RemoveAll();
        // Both points start out equal. They part only when the walk enters a scrolled box.
        m_request.m_pt = m_request.m_ptUnscrolled = POINT{x, y};
        m_pRoot->HitTest(m_request, m_pRoot);
        return m_request;
    }
    // Gives the code of the first hit, which belongs to the deepest item under the point. An empty
    // list gives 0xFFFFFFFF, so a miss cannot be mistaken for one of the expected codes.
    DWORD HitCodeAt(int x, int y)
    {
        RichContentHitTestRequest& request = HitAt(x, y);
        return request.m_listHits.IsEmpty() ? 0xFFFFFFFF : request.m_listHits.GetHead().m_dwHitCode;
    }

    FixedRunLayout m_layout;
    Item* m_pRoot = nullptr;
    Item* m_pDiv = nullptr;
    // Kept in the fixture so that the reference HitAt returns stays usable after the call. The
    // next HitAt overwrites it, so read the hits of one point before testing another.
    RichContentHitTestRequest m_request;
};

// ---- the model ----------------------------------------------------------------

TEST_F(RichItemTest, NewItemsFollowTheTailOfTheirOwnList)
{
    // Children and attributes are added alternately on purpose: if both shared one chain of
    // neighbours, the first attribute would get the word as its m_pPrev.
    Item* pChild = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "x");
    Item* pFirstAttribute = FixedRunLayout::AddAttribute(m_pDiv, "a", "1");
    Item* pSecondAttribute = FixedRunLayout::AddAttribute(m_pDiv, "b", "2");
    Item* pSecondChild = m_layout.AddItem(Item::ITEM_SPACE_RUN, m_pDiv, " ");

    EXPECT_EQ(pFirstAttribute, pSecondAttribute->m_pPrev) << "after the last attribute, not the last child";
    EXPECT_EQ(pSecondAttribute, pFirstAttribute->m_pNext);
    EXPECT_EQ(nullptr, pFirstAttribute->m_pPrev);
    EXPECT_EQ(pChild, pSecondChild->m_pPrev);
    EXPECT_EQ(pSecondChild, pChild->m_pNext);

    // Initial values.
    EXPECT_EQ(1, pChild->m_sizeSpan.cx);
    EXPECT_EQ(1, pChild->m_sizeSpan.cy);
    EXPECT_EQ(-1, pChild->m_nListNumber);
    EXPECT_EQ(-1, pChild->m_nMarkerWidth);
    EXPECT_EQ(-1, pChild->m_nFixedWidth);
    EXPECT_EQ(-1, pChild->m_nScrollBarHitCode);
    // The element was added as "DIV" and reads back in lower case. The word has an empty tag name
    // although its text is "x".
    EXPECT_EQ("div", m_pDiv->GetTagName());
    EXPECT_EQ("", pChild->GetTagName());
}

// Attribute names match without regard to case, so "Color" and "color" are duplicates. On an
// element the first of them answers; in a style attribute or a style rule the last one does, which
// is how a later declaration overrides an earlier one.
TEST_F(RichItemTest, FindAttributeLetsTheLastDeclarationWinOnlyInStyles)
{
    FixedRunLayout::AddAttribute(m_pDiv, "Color", "red");
    FixedRunLayout::AddAttribute(m_pDiv, "color", "blue");
    EXPECT_EQ("red", m_pDiv->FindAttribute("COLOR")->m_strValue) << "an element's first attribute";
    EXPECT_EQ(nullptr, m_pDiv->FindAttribute(""));
    EXPECT_EQ(nullptr, m_pDiv->FindAttribute("size"));

    for (int nKind : {Item::ITEM_STYLE_ATTRIBUTE, Item::ITEM_STYLE_RULE})
    {
        Item style(&m_layout, nKind);
        FixedRunLayout::AddAttribute(&style, "color", "red", Item::ITEM_DECLARATION);
        FixedRunLayout::AddAttribute(&style, "COLOR", "blue", Item::ITEM_DECLARATION);
        EXPECT_EQ("blue", style.FindAttribute("color")->m_strValue) << "kind " << nKind;
    }

    // The position carries the state of the walk from one call to the next and must not be touched
    // in between. Unlike FindAttribute, the walk returns both duplicates, in the order they were
    // added.
    POSITION pos = nullptr;
    std::vector<CString> values;
    for (Item* p = m_pDiv->FindFirstAttribute(pos, "color"); p != nullptr; p = m_pDiv->FindNextAttribute(pos, "color"))
        values.push_back(p->m_strValue);
    EXPECT_EQ((std::vector<CString>{"red", "blue"}), values);

    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "raw");
    // The word now has two texts, "raw" and "Shown". FindChild compares the first by default and
    // reaches the display text only when its second argument is true; case is ignored in both.
    pWord->m_strDisplayText = "Shown";
    EXPECT_EQ(pWord, m_pDiv->FindChild("RAW"));
    EXPECT_EQ(nullptr, m_pDiv->FindChild("shown"));
    EXPECT_EQ(pWord, m_pDiv->FindChild("shown", true));
}

// The layout's lookup tables must follow each change of an id or name: setting the same id again
// adds nothing, a new id removes the old entry, and null removes the entry without adding another.
TEST_F(RichItemTest, NamesRegisterOnceAndOnlyForThemselves)
{
    m_pDiv->SetId("Main");
    m_pDiv->SetId("Main");
    EXPECT_EQ(m_pDiv, m_layout.FindById("MAIN"));
    EXPECT_EQ(1, m_layout.m_mapIds.GetCount());
    m_pDiv->SetId("other");
    EXPECT_EQ(nullptr, m_layout.FindById("main"));
    EXPECT_EQ(m_pDiv, m_layout.FindById("Other"));
    m_pDiv->SetId(nullptr);
    EXPECT_TRUE(m_layout.m_mapIds.IsEmpty());

    // Two items of one name: the first leaving it does not take the second's.
    Item* pOther = m_layout.AddElement(m_pRoot, "input");
    m_pDiv->SetName("choice");
    pOther->SetName("choice");
    // By now the entry "choice" points to pOther. An item giving up a name may remove the entry
    // only if it still points to that item; otherwise pOther could no longer be found.
    m_pDiv->SetName("x");
    EXPECT_EQ(pOther, m_layout.FindByName("choice"));
    EXPECT_EQ(nullptr, m_layout.FindByName("Choice")) << "names keep their case";

    // Source and destination ids have lookups of their own, which ignore case as the ids do. The
    // getter still returns the spelling that was set.
    m_pDiv->SetSourceId("Src");
    m_pDiv->SetDestinationId("Dst");
    EXPECT_EQ(m_pDiv, m_layout.FindBySourceId("src"));
    EXPECT_EQ(m_pDiv, m_layout.FindByDestinationId("DST"));
    EXPECT_EQ("Src", m_pDiv->GetSourceId());

    // An item that goes takes its registrations with it.
    Item* pShortLived = new Item(&m_layout, Item::ITEM_ELEMENT);
    // The table holds plain pointers, so an entry that outlived the item would hand out a dangling
    // one. Deleting the item has to remove it.
    pShortLived->SetId("gone");
    delete pShortLived;
    EXPECT_EQ(nullptr, m_layout.FindById("gone"));
}

// A value planted in the cached rule shows whether GetStyleRule reuses it or works it out again: 2
// comes back while the cache holds, -1 once it has been rebuilt. The same idea is then applied to
// the computed style.
TEST_F(RichItemTest, DeclaredRuleIsCachedUntilReset)
{
    CExtRichStyleRule rule;
    const CExtRichStyleDescription& parent = CExtRichStyleDescription::GetDefault();
    m_pDiv->GetStyleRule(rule, parent);
    EXPECT_TRUE(m_pDiv->m_bRuleValid);
    m_pDiv->GetRule().m_nTextAlign = 2; // lasts while the rule is valid
    m_pDiv->GetStyleRule(rule, parent);
    EXPECT_EQ(2, rule.m_nTextAlign);

    // Called on the root and expected to reach the div below it. With these flags the declared
    // rule is dropped, so the planted 2 is lost.
    m_pRoot->ResetStyles(true, false, true);
    EXPECT_FALSE(m_pDiv->m_bRuleValid);
    m_pDiv->GetStyleRule(rule, parent);
    EXPECT_EQ(-1, rule.m_nTextAlign);

    // The valid flag is set by hand, as no style computation runs in this test. The reset must
    // clear the flag and also discard the value.
    m_pDiv->GetStyle().m_nTextAlign = 1;
    m_pDiv->m_bStyleValid = true;
    m_pRoot->ResetStyles(true, true, false);
    EXPECT_FALSE(m_pDiv->m_bStyleValid);
    EXPECT_EQ(0, m_pDiv->GetStyle().m_nTextAlign) << "back to the default description";

    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "w");
    // Addresses are compared, not contents: the word hands out the very object of its element, so
    // a change to the element's style shows in its words at once.
    EXPECT_EQ(&m_pDiv->GetStyle(), &pWord->GetStyle()) << "a word takes its element's style";
}

// Each row gives the raw style values, then the effective ones. IsDisplayed goes with an effective
// display other than 0, and IsVisible needs an effective visibility of 0 as well: the collapsed
// row (9, 2, 2) is displayed but not visible.
TEST_F(RichItemTest, EffectiveDisplayPositionAndVisibility)
{
    const struct
    {
        int nKind;
        int nDisplay;
        int nPosition;
        int nVisibility;
        int nEffectiveDisplay;
        // Words and spaces report 3 whatever their parent has: the first row sets 0 on the parent
        // and still expects 3. Elements report their own value.
        int nEffectivePosition;
        int nEffectiveVisibility;
        bool bDisplayed;
        bool bVisible;
    } rows[] = {
        {Item::ITEM_WORD, 1, 0, 1, 2, 3, 1, true, false}, // a word takes its parent's visibility
        {Item::ITEM_SPACE_RUN, 1, 3, 0, 2, 3, 0, true, true},
        {Item::ITEM_ATTRIBUTE, 1, 3, 0, 0, 3, 1, false, false},
        {Item::ITEM_STYLE_RULE, 1, 3, 0, 0, 3, 1, false, false},
        {Item::ITEM_ELEMENT, 17, 3, 3, 2, 3, 0, true, true},  // inherit codes count as inline and visible
        {Item::ITEM_ELEMENT, 0, 3, 0, 0, 3, 0, false, false}, // display none
        {Item::ITEM_ELEMENT, 4, 0, 0, 7, 0, 0, true, true},   // absolute inline-table: table
        {Item::ITEM_ELEMENT, 2, 1, 0, 1, 1, 0, true, true},   // fixed inline: block
        {Item::ITEM_ELEMENT, 0, 0, 0, 0, 0, 0, false, false}, // absolute, display none: none
        {Item::ITEM_ELEMENT, 0, 1, 0, 0, 1, 0, false, false}, // fixed, display none: none
        {Item::ITEM_ELEMENT, 9, 2, 2, 9, 2, 2, true, false},  // collapse
    };
    for (const auto& row : rows)
    {
        // The parent is declared first and so destroyed last, after the child that was constructed
        // with it.
        Item parent(&m_layout, Item::ITEM_ELEMENT);
        Item item(&m_layout, row.nKind, &parent);
        // Only an element carries the row's values itself. For the other kinds they go to the
        // parent, to show what is taken over from it and what is not.
        CExtRichStyleDescription& style = row.nKind == Item::ITEM_ELEMENT ? item.GetStyle() : parent.GetStyle();
        style.m_nDisplay = row.nDisplay;
        style.m_nPosition = row.nPosition;
        style.m_nVisibility = row.nVisibility;
        // Replaces the display value just written, so for these kinds the parent is a block
        // whatever the row says. The expected 2 of a word is therefore not copied from its parent.
        if (row.nKind != Item::ITEM_ELEMENT)
            parent.GetStyle().m_nDisplay = 1;
        EXPECT_EQ(row.nEffectiveDisplay, item.GetEffectiveDisplay()) << "kind " << row.nKind;
        EXPECT_EQ(row.nEffectivePosition, item.GetEffectivePosition()) << "kind " << row.nKind;
        EXPECT_EQ(row.nEffectiveVisibility, item.GetEffectiveVisibility()) << "kind " << row.nKind;
        EXPECT_EQ(row.bDisplayed, item.IsDisplayed()) << "kind " << row.nKind;
        EXPECT_EQ(row.bVisible, item.IsVisible()) << "kind " << row.nKind;
    }
}

// Covers the answers an item gives about its own kind. They depend on the kind, the tag and two
// style values, and are remembered after the first question.
TEST_F(RichItemTest, Classification)
{
    const struct
    {
        int nKind;
        const char* pszTag;
        int nDisplay;
        int nWhiteSpace;
        // In each row exactly one of inline, block and other is true. Empty comes from the tag and
        // can go with block, as for "BR"; no-wrap needs an inline element with white space 1, so
        // "span" has it and "img", with the same white space but display 3, does not.
        bool bEmpty, bInline, bBlock, bNoWrap, bOther;
    } rows[] = {
        {Item::ITEM_ROOT, "", 2, 0, false, false, true, false, false},
        {Item::ITEM_WORD, "", 2, 0, false, false, false, false, true},
        {Item::ITEM_ATTRIBUTE, "", 2, 0, false, true, false, false, false},
        {Item::ITEM_ELEMENT, "span", 2, 1, false, true, false, true, false},
        {Item::ITEM_ELEMENT, "b", 0, 0, false, true, false, false, false},
        {Item::ITEM_ELEMENT, "BR", 1, 0, true, false, true, false, false},
        {Item::ITEM_ELEMENT, "!doctype", 5, 0, true, false, true, false, false},
        {Item::ITEM_ELEMENT, "td", 9, 0, false, false, true, false, false},
        {Item::ITEM_ELEMENT, "x", 16, 0, false, false, true, false, false},
        {Item::ITEM_ELEMENT, "img", 3, 1, false, false, false, false, true},
        {Item::ITEM_ELEMENT, "table", 7, 0, false, false, false, false, true},
    };
    for (const auto& row : rows)
    {
        // A new item for each row, since remembered answers would otherwise leak into the next
        // one. For the same reason the tag and style are filled in before the first question is
        // asked.
        Item item(&m_layout, row.nKind);
        item.m_strText = row.pszTag;
        item.GetStyle().m_nDisplay = row.nDisplay;
        item.GetStyle().m_nWhiteSpace = row.nWhiteSpace;
        EXPECT_EQ(row.bEmpty, item.IsEmptyElement()) << row.pszTag << " kind " << row.nKind;
        EXPECT_EQ(row.bInline, item.IsInlineElement()) << row.pszTag << " kind " << row.nKind;
        EXPECT_EQ(row.bBlock, item.IsBlockLevel()) << row.pszTag << " kind " << row.nKind;
        EXPECT_EQ(row.bNoWrap, item.IsInlineNoWrap()) << row.pszTag << " kind " << row.nKind;
        EXPECT_EQ(row.bOther, item.IsOtherDisplay()) << row.pszTag << " kind " << row.nKind;
    }

    // The answers are kept until the classification is reset.
    m_pDiv->GetStyle().m_nDisplay = 1;
    EXPECT_TRUE(m_pDiv->IsBlockLevel());
    m_pDiv->GetStyle().m_nDisplay = 2;
    EXPECT_TRUE(m_pDiv->IsBlockLevel());
    // Changing the display alone did not alter the answer. Code that changes a style after the
    // item has been classified has to make this call, or the old class stays in force.
    m_pDiv->ResetClassification();
    EXPECT_FALSE(m_pDiv->IsBlockLevel());
}

// The alignment sits on the sup element and is read through the word. It is changed three times
// without a reset, so the shift is worked out anew on each call.
TEST_F(RichItemTest, BaselineShiftOfSuperAndSub)
{
    Item* pSup = m_layout.AddElement(m_pDiv, "sup");
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, pSup, "2");
    pWord->m_sizePreferred = SIZE{7, 20};
    pWord->m_nExternalLeading = 3;
    pSup->GetStyle().m_nVerticalAlign = 7;
    EXPECT_EQ(-(3 + 6), pWord->GetBaselineShift()) << "raised by the leading and a third of 20, truncated";
    pSup->GetStyle().m_nVerticalAlign = 6;
    // Lowering uses only the third of the height, 20 / 3 = 6. The leading of 3 counts when raising
    // and not here.
    EXPECT_EQ(6, pWord->GetBaselineShift());
    pSup->GetStyle().m_nVerticalAlign = 5;
    EXPECT_EQ(0, pWord->GetBaselineShift());
}

// With white space 1 the element is an inline no-wrap one, which has no ascent of its own and
// takes the largest among its words: 12 out of 9 and 12.
TEST_F(RichItemTest, AscentOfANoWrapElementComesFromItsChildren)
{
    Item* pNoBr = m_layout.AddElement(m_pDiv, "nobr");
    pNoBr->GetStyle().m_nWhiteSpace = 1;
    m_layout.AddItem(Item::ITEM_WORD, pNoBr, "a")->m_nAscent = 9;
    m_layout.AddItem(Item::ITEM_WORD, pNoBr, "b")->m_nAscent = 12;
    pNoBr->m_listChildren.GetTail()->m_nExternalLeading = 2;
    EXPECT_EQ(12, pNoBr->GetAscent());
    EXPECT_EQ(2, pNoBr->GetExternalLeading());
    // The larger ascent arrives after the first question and is not seen, so children need their
    // metrics before the parent is asked.
    pNoBr->m_listChildren.GetTail()->m_nAscent = 30;
    EXPECT_EQ(12, pNoBr->GetAscent()) << "cached";
    EXPECT_EQ(0, m_pDiv->GetAscent()) << "a block keeps its own value";
}

// Leading and trailing spaces go, and each inner run shrinks to a single space: the three in front
// vanish and the five after "a" become one. The value is changed in place.
TEST(RichItem, NormalizeSpaces)
{
    Item item(nullptr, Item::ITEM_ATTRIBUTE);
    item.m_strValue = "   a     b  c ";
    item.NormalizeSpaces();
    EXPECT_EQ("a b c", item.m_strValue);
}

// ---- span records ------------------------------------------

TEST(RichItem, SpanRecordsSortByColumnThenRow)
{
    CList<POINT, const POINT&> positions;
    CList<SIZE, const SIZE&> spans;
    CExtRichContentItemList cells;
    Item a(nullptr, Item::ITEM_ELEMENT), b(nullptr, Item::ITEM_ELEMENT), c(nullptr, Item::ITEM_ELEMENT);
    const struct
    {
        POINT pt;
        SIZE size;
        Item* pCell;
    } rows[] = {{{2, 0}, {1, 2}, &a}, {{0, 3}, {2, 1}, &b}, {{0, 1}, {3, 3}, &c}};
    // The entries at the same place in the three lists describe one cell, so they are added
    // together.
    for (const auto& row : rows)
    {
        positions.AddTail(row.pt);
        spans.AddTail(row.size);
        cells.AddTail(row.pCell);
    }
    Item::span_info_array_t arr;
    ASSERT_TRUE(Item::BuildSpanInfo(arr, positions, spans, cells));
    ASSERT_EQ(3, arr.GetSize());
    // The cells lie at column 2 row 0 (a), column 0 row 3 (b) and column 0 row 1 (c). Column first
    // gives c, b, a; sorting by row first would give a, c, b.
    EXPECT_EQ(&c, arr[0].m_pCell);
    EXPECT_EQ(&b, arr[1].m_pCell);
    EXPECT_EQ(&a, arr[2].m_pCell);
    EXPECT_EQ(3, arr[0].m_nColumnSpan);
    EXPECT_EQ(3, arr[0].m_nRowSpan);

    // Leaves three positions and three spans but two cells. The last error is cleared before the
    // call, so the code read afterwards cannot be a leftover from an earlier one.
    cells.RemoveTail();
    ::SetLastError(0);
    EXPECT_FALSE(Item::BuildSpanInfo(arr, positions, spans, cells)) << "the lists must run in parallel";
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), ::GetLastError());
}

// ---- geometry ---------------------------------------------------------------------

TEST_F(RichItemTest, OffsetByLeavesPositionedItemsInPlace)
{
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "w");
    pWord->m_rcItem = Rect(20, 20, 30, 30);
    Item* pAbsolute = m_layout.AddElement(m_pDiv, "span");
    pAbsolute->GetStyle().m_nPosition = 0;
    pAbsolute->m_rcItem = Rect(50, 50, 60, 60);
    // Lies inside the positioned element and must move or stay together with it, even though the
    // walk started at the div.
    Item* pInside = m_layout.AddItem(Item::ITEM_WORD, pAbsolute, "i");
    pInside->m_rcItem = Rect(51, 51, 52, 52);

    // Without further arguments the item moves and so does its flow content: the word goes from
    // (20, 20) to (25, 27). The walk stops at the positioned span, so its word keeps its place
    // too.
    m_pDiv->OffsetBy(SIZE{5, 7});
    EXPECT_TRUE(SameRect(Rect(15, 17, 215, 117), m_pDiv->m_rcItem));
    EXPECT_TRUE(SameRect(Rect(25, 27, 35, 37), pWord->m_rcItem));
    EXPECT_TRUE(SameRect(Rect(50, 50, 60, 60), pAbsolute->m_rcItem)) << "absolutely positioned";
    EXPECT_TRUE(SameRect(Rect(51, 51, 52, 52), pInside->m_rcItem));

    // The second argument says whether the item itself moves, the third whether its children do.
    m_pDiv->OffsetBy(SIZE{1, 1}, false, true);
    EXPECT_TRUE(SameRect(Rect(15, 17, 215, 117), m_pDiv->m_rcItem)) << "children only";
    EXPECT_TRUE(SameRect(Rect(26, 28, 36, 38), pWord->m_rcItem));

    pAbsolute->OffsetBy(SIZE{-10, 0});
    EXPECT_TRUE(SameRect(Rect(50, 50, 60, 60), pAbsolute->m_rcItem)) << "not forced";
    // The fourth argument forces the move of a positioned item, and its content goes along: 50 -
    // 10 = 40 for the span, 51 - 10 = 41 for the word in it.
    pAbsolute->OffsetBy(SIZE{-10, 0}, true, true, true);
    EXPECT_TRUE(SameRect(Rect(40, 50, 50, 60), pAbsolute->m_rcItem));
    EXPECT_TRUE(SameRect(Rect(41, 51, 42, 52), pInside->m_rcItem));
}

// Rectangles are gathered from the leaves upwards: the words give the span its bounds, and the
// span gives them to the div.
TEST_F(RichItemTest, BoundsFromChildrenAndInlineBounds)
{
    Item* pSpan = m_layout.AddElement(m_pDiv, "span");
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, pSpan, "a");
    pWord->m_rcItem = Rect(40, 30, 60, 43);
    Item* pSecond = m_layout.AddItem(Item::ITEM_WORD, pSpan, "b");
    pSecond->m_rcItem = Rect(70, 30, 80, 43);
    Item* pHidden = m_layout.AddElement(m_pDiv, "p");
    pHidden->GetStyle().m_nVisibility = 1;
    pHidden->m_rcItem = Rect(0, 0, 500, 500);

    // The union of 40..60 and 70..80 is 40..80, with the gap included. The div's former rectangle
    // is replaced and not extended, otherwise its left edge would stay at 10.
    m_pDiv->ComputeBoundsFromChildren(false);
    EXPECT_TRUE(SameRect(Rect(40, 30, 80, 43), pSpan->m_rcItem));
    EXPECT_TRUE(SameRect(Rect(40, 30, 80, 43), m_pDiv->m_rcItem)) << "the hidden child does not count";
    EXPECT_TRUE(SameRect(Rect(40, 30, 60, 43), pWord->m_rcItem)) << "leaves keep theirs";

    // Empties the rectangle of the span. An image keeps the one it has, because that is its own
    // box and cannot be gathered from children.
    pSpan->ClearInlineBounds();
    EXPECT_TRUE(::IsRectEmpty(&pSpan->m_rcItem));
    Item* pImage = m_layout.AddElement(m_pDiv, "img");
    pImage->m_rcItem = Rect(1, 2, 3, 4);
    pImage->ClearInlineBounds();
    EXPECT_TRUE(SameRect(Rect(1, 2, 3, 4), pImage->m_rcItem));
    Item* pEmpty = m_layout.AddElement(m_pRoot, "div");
    // With no children there is nothing to unite, and the result is an empty rectangle.
    pEmpty->ComputeBoundsFromChildren(true);
    EXPECT_TRUE(::IsRectEmpty(&pEmpty->m_rcItem));
}

// The first part subtracts the scroll positions of the ancestors from an item's rectangle; the
// second walks the tree in document order, which here is root, div, inner, word, last.
TEST_F(RichItemTest, VisibleRectAndDocumentOrder)
{
    Item* pInner = m_layout.AddElement(m_pDiv, "p");
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, pInner, "w");
    pWord->m_rcItem = Rect(20, 20, 30, 30);
    Item* pLast = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "z");
    m_pRoot->m_ptScroll = POINT{1, 2};
    m_pDiv->m_ptScroll = POINT{0, 10};
    // Left is 20 - 1 - 0 = 19 and top is 20 - 2 - 10 = 8. The paragraph in between has not been
    // scrolled yet.
    EXPECT_TRUE(SameRect(Rect(19, 8, 29, 18), pWord->GetVisibleRect()));
    // Up to and including the first fixed (or absolutely positioned) box.
    pInner->GetStyle().m_nPosition = 1;
    pInner->m_ptScroll = POINT{3, 4};
    // Only the fixed paragraph's own (3, 4) counts now: 20 - 3 = 17 and 20 - 4 = 16. The scroll
    // positions of the div and the root no longer move the word.
    EXPECT_TRUE(SameRect(Rect(17, 16, 27, 26), pWord->GetVisibleRect()));

    EXPECT_EQ(m_pDiv, m_pRoot->GetNextInDocument());
    // From a last child the walk climbs until an ancestor has a next sibling. Going back from that
    // sibling leads to the deepest last item before it, so the two directions mirror each other.
    EXPECT_EQ(pLast, pWord->GetNextInDocument());
    EXPECT_EQ(nullptr, pLast->GetNextInDocument());
    EXPECT_EQ(pWord, pLast->GetPrevInDocument());
    EXPECT_EQ(pInner, pWord->GetPrevInDocument());
    // Only the backward walk wraps. Forward it ends with null after the last item, so a backward
    // loop needs an end condition of its own.
    EXPECT_EQ(pLast, m_pRoot->GetPrevInDocument()) << "wraps around";
}

// ---- states and focus --------------------------------------------------------------

// Records selection notifications and handles the state change of one item.
class SelectionListener : public CExtRichContentEvents
{
public:
    bool OnItemSelectionChanged(CExtRichContentItem* pItem, HWND, bool bSelected) override
    {
        m_events.push_back({pItem, bSelected});
        return false;
    }
    bool OnItemStatesChanging(CExtRichContentItem* pItem, HWND, const CExtRichItemStates&, int, bool) override
    {
        // True takes over the change, and the item then leaves its states as they are. For other
        // items false lets the change go ahead.
        return pItem == m_pHandled;
    }
    std::vector<std::pair<CExtRichContentItem*, bool>> m_events;
    CExtRichContentItem* m_pHandled = nullptr;
};

// The non-zero fields of the mask choose which states are written, and the second argument is the
// value they get. The last argument carries the change down to child elements; focus is not in the
// mask and stays 0.
TEST_F(RichItemTest, StatesReachElementChildrenOnly)
{
    Item* pChild = m_layout.AddElement(m_pDiv, "b");
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, pChild, "w");
    CExtRichItemStates mask;
    mask.m_nHover = mask.m_nPressed = 1;
    EXPECT_EQ(2, m_pDiv->SetStates(mask, 2, true));
    EXPECT_EQ(2, m_pDiv->m_states.m_nHover);
    EXPECT_EQ(2, pChild->m_states.m_nPressed);
    EXPECT_EQ(0, pChild->m_states.m_nFocus);
    EXPECT_EQ(0, pWord->m_states.m_nHover) << "words are not elements";
    EXPECT_TRUE(m_pDiv->ApplyStates(CExtRichItemStates(), 0, true));
    EXPECT_EQ(2, m_pDiv->m_states.m_nHover) << "an empty mask changes nothing";
    EXPECT_FALSE(m_pDiv->HasStateRule(CExtRichItemStates()));
}

// Gaining focus selects the item if its style asks for it and unselects siblings with the same
// tag. Losing focus can unselect the item. Each effect has its own style switch, where 2 means on.
TEST_F(RichItemTest, FocusSelectsTheItemAndUnselectsItsSiblings)
{
    Item* arrItems[3];
    for (Item*& p : arrItems)
    {
        p = m_layout.AddElement(m_pDiv, "LI");
        p->GetStyle().m_nDisplay = 5;
        p->GetStyle().m_states.m_nFocus = 2;
        p->GetStyle().m_nFocusOnMakeSelected = 2;
        p->GetStyle().m_nFocusOnMakeUnselectedSibling = 2;
        p->m_states.m_nSelection = 2;
    }
    Item* pOtherTag = m_layout.AddElement(m_pDiv, "p");
    pOtherTag->GetStyle().m_states.m_nFocus = 2;
    pOtherTag->m_states.m_nSelection = 2;
    // The item about to get the focus starts unselected and the others selected, so each expected
    // change is a real one.
    arrItems[0]->m_states.m_nSelection = 0;

    SelectionListener listener;
    listener.m_pHandled = arrItems[0]; // the listener takes over the focused item's own change
    m_layout.AddListener(&listener);
    EXPECT_FALSE(arrItems[0]->OnFocusGained(nullptr, 0));
    // The layout was given the address of a local object, so it is removed as soon as the call is
    // over. The focus-loss part below therefore runs without a listener.
    m_layout.RemoveListener(&listener);

    EXPECT_EQ(0, arrItems[0]->m_states.m_nSelection) << "handled by the listener";
    EXPECT_EQ(0, arrItems[1]->m_states.m_nSelection);
    EXPECT_EQ(0, arrItems[2]->m_states.m_nSelection);
    EXPECT_EQ(2, pOtherTag->m_states.m_nSelection) << "another tag is no sibling of the kind";
    // Taking over the state change does not silence the notification: the focused item is still
    // reported as selected, and first. Three events fit it and its two LI siblings; the paragraph,
    // which was not changed, adds none.
    ASSERT_EQ(3u, listener.m_events.size());
    EXPECT_EQ(std::make_pair(arrItems[0], true), listener.m_events[0]);
    EXPECT_EQ(std::make_pair(arrItems[1], false), listener.m_events[1]);

    arrItems[1]->GetStyle().m_nFocusOffMakeUnselected = 2;
    // The earlier call cleared this selection, so it is set again to give the loss of focus
    // something to undo.
    arrItems[1]->m_states.m_nSelection = 2;
    arrItems[1]->OnFocusLost(nullptr, 0);
    EXPECT_EQ(0, arrItems[1]->m_states.m_nSelection);
}

// The second argument of OnEnabledChanged tells whether the item is disabled, so true turns the
// window off and false turns it on. A real child window is used because the result is read back
// from the system.
TEST_F(RichItemTest, EnablingReachesTheEmbeddedWindow)
{
    test_support::TestWindow parent(200, 100, false);
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    m_pDiv->m_hWndEmbedded = hEdit;
    m_pDiv->OnEnabledChanged(nullptr, true);
    EXPECT_FALSE(::IsWindowEnabled(hEdit));
    m_pDiv->OnEnabledChanged(nullptr, false);
    EXPECT_TRUE(::IsWindowEnabled(hEdit));
    ::DestroyWindow(hEdit);
    // The window is gone but the item still holds its handle. The call has to notice this and
    // clear the member, as Windows may give the same handle value to another window later.
    m_pDiv->OnEnabledChanged(nullptr, true);
    EXPECT_EQ(nullptr, m_pDiv->m_hWndEmbedded) << "a stale handle is dropped";
}

// ---- hit testing ----------------------------------------------------------------------

TEST_F(RichItemTest, HitCodesOfTheBoxBands)
{
    // The box spans 10..210 by 10..110, and each band lies inside the one before: margin, border,
    // padding, content.
    CExtRichStyleDescription& style = m_pDiv->GetStyle();
    SetBox(style.m_rcMargin, 5);      // inside: 15..205, 15..105
    SetBox(style.m_rcBorderWidth, 3); // inside: 18..202, 18..102
    SetBox(style.m_rcPadding, 4);     // inside: 22..198, 22..98
    // The points are picked from the middle of the bands. For example y = 107 lies in the bottom
    // margin 105..110, y = 103 in the bottom border 102..105 and y = 99 in the bottom padding
    // 98..102.
    const struct
    {
        int x, y;
        DWORD dwCode;
    } rows[] = {
        {100, 12, RICH_HT_MARGIN_TOP},  {100, 107, RICH_HT_MARGIN_BOTTOM}, {207, 50, RICH_HT_MARGIN_RIGHT},
        {100, 16, RICH_HT_BORDER_TOP},  {100, 103, RICH_HT_BORDER_BOTTOM}, {203, 50, RICH_HT_BORDER_RIGHT},
        {100, 20, RICH_HT_PADDING_TOP}, {100, 99, RICH_HT_PADDING_BOTTOM}, {199, 50, RICH_HT_PADDING_RIGHT},
        {100, 50, RICH_HT_CONTENT},     {12, 50, RICH_HT_CONTENT}, // the left bands have no code
        {16, 50, RICH_HT_CONTENT},      {20, 50, RICH_HT_CONTENT},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.dwCode, HitCodeAt(row.x, row.y)) << row.x << "," << row.y;

    HitAt(12, 50);
    ASSERT_EQ(1, m_request.m_listHits.GetCount());
    EXPECT_EQ(m_pDiv, m_request.m_listHits.GetHead().m_pItem);
    // The hit also carries the rectangles of the band's four sides. The corners belong to the top
    // and bottom strips, so the left strip runs only from 15 to 105 while the top one has the full
    // width 10..210.
    EXPECT_TRUE(SameRect(Rect(10, 15, 15, 105), m_request.m_listHits.GetHead().m_rcLeft));
    HitAt(100, 12);
    EXPECT_TRUE(SameRect(Rect(10, 10, 210, 15), m_request.m_listHits.GetHead().m_rcTop));

    // The point is still inside the root's 300 by 200, so the empty list also shows that the root
    // adds no hit of its own.
    EXPECT_EQ(0, HitAt(250, 150).m_listHits.GetCount()) << "outside the element";
    style.m_nVisibility = 1;
    EXPECT_EQ(0, HitAt(100, 50).m_listHits.GetCount()) << "a hidden element is not hit";
}

// The list runs from the innermost item outwards, so the head is what lies under the point and the
// tail is the outermost element hit.
TEST_F(RichItemTest, HitsReachTheDeepestItemFirst)
{
    Item* pWord = m_layout.AddItem(Item::ITEM_WORD, m_pDiv, "w");
    pWord->m_rcItem = Rect(50, 50, 70, 63);
    HitAt(55, 55);
    ASSERT_EQ(2, m_request.m_listHits.GetCount());
    EXPECT_EQ(pWord, m_request.m_listHits.GetHead().m_pItem);
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_CONTENT), m_request.m_listHits.GetHead().m_dwHitCode);
    EXPECT_EQ(m_pDiv, m_request.m_listHits.GetTail().m_pItem);

    // Scrolled content: the point moves with the box's scroll position.
    m_pDiv->GetStyle().m_nOverflow = 1;
    m_pDiv->m_ptScroll = POINT{0, 40};
    m_pDiv->GetStyle().m_nScrollBarV = 2;
    // On the screen y is 15, which is inside the div. Adding its scroll position gives 15 + 40 =
    // 55, inside the word's 50..63.
    HitAt(55, 15);
    ASSERT_EQ(2, m_request.m_listHits.GetCount());
    EXPECT_EQ(pWord, m_request.m_listHits.GetHead().m_pItem);

    // An absolutely positioned item answers only as the top item.
    Item* pAbsolute = m_layout.AddElement(m_pRoot, "div");
    pAbsolute->GetStyle().m_nDisplay = 1;
    pAbsolute->GetStyle().m_nPosition = 0;
    pAbsolute->m_rcItem = Rect(250, 150, 290, 190);
    EXPECT_EQ(0, HitAt(260, 160).m_listHits.GetCount());
    m_request.m_listHits.RemoveAll();
    // The request is filled by hand because HitAt starts at the root, while here the positioned
    // item has to be passed as its own top item.
    m_request.m_pt = m_request.m_ptUnscrolled = POINT{260, 160};
    EXPECT_TRUE(pAbsolute->HitTest(m_request, pAbsolute));
}

// The bar's parts depend on the system's metrics, so the test has ComputeScrollBarData work them
// out and probes the centres of the rectangles it returns. Hit testing and that method have to
// agree on the geometry.
TEST_F(RichItemTest, HitCodesOfScrollBars)
{
    CExtRichStyleDescription& style = m_pDiv->GetStyle();
    style.m_nScrollBarType = 2; // classic
    style.m_nScrollBarV = 2;    // always shown
    // With an overflow of 100 the bar is enabled and has a thumb and page areas to hit.
    m_pDiv->m_sizeOverflow = SIZE{0, 100};
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL), cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    // The bar lies along the inner right edge of the box, over its full height as long as there is
    // no horizontal bar.
    const RECT rcVertical = Rect(210 - cxBar, 10, 210, 110);

    CExtTextServices::PAINTSCROLLBARDATA data;
    m_pDiv->ComputeScrollBarData(false, rcVertical, data, false);
    // An assertion that stops the test, since the centre of an empty thumb would be a meaningless
    // point to probe.
    ASSERT_FALSE(::IsRectEmpty(&data.m_rcThumb));
    const auto center = [](const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; };
    const POINT ptThumb = center(data.m_rcThumb), ptArrow = center(data.m_rcArrowSecond),
                ptPage = center(data.m_rcPageAfter);
    HitAt(ptThumb.x, ptThumb.y);
    ASSERT_EQ(1, m_request.m_listHits.GetCount());
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SB_V_THUMB), m_request.m_listHits.GetHead().m_dwHitCode);
    EXPECT_TRUE(SameRect(rcVertical, m_request.m_listHits.GetHead().m_rcPart)) << "the bar's rectangle";
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SB_V_ARROW_SECOND), HitCodeAt(ptArrow.x, ptArrow.y));
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SB_V_PAGE_AFTER), HitCodeAt(ptPage.x, ptPage.y));

    // The bar stays because its mode is always shown, but with nothing to scroll the point that
    // hit the thumb no longer hits a part.
    m_pDiv->m_sizeOverflow = SIZE{0, 0};
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SB_V_NO_PART), HitCodeAt(ptThumb.x, ptThumb.y)) << "a disabled bar";

    style.m_nScrollBarH = 2;
    m_pDiv->m_sizeOverflow = SIZE{300, 0};
    // With both bars shown, the corner where they would cross belongs to neither. This is also why
    // the horizontal bar below ends at 210 - cxBar.
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SIZE_BOX), HitCodeAt(209, 109));
    const RECT rcHorizontal = Rect(10, 110 - cyBar, 210 - cxBar, 110);
    m_pDiv->ComputeScrollBarData(true, rcHorizontal, data, false);
    const POINT ptFirst = center(data.m_rcArrowFirst);
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_SB_H_ARROW_FIRST), HitCodeAt(ptFirst.x, ptFirst.y));
    EXPECT_EQ(static_cast<DWORD>(RICH_HT_CONTENT), HitCodeAt(100, 50));
}

// ---- scroll bars and scrolling ---------------------------------------------------------

TEST_F(RichItemTest, ScrollBarModes)
{
    // Mode 2 means a bar is shown and 1 that there is none. Overflow 2 decides by the overflow
    // size, 3 gives no bar even when asked for, and 0 follows the ui value alone. Both directions
    // get the same input and must agree.
    const struct
    {
        int nOverflow;
        int nScrollBar; // ui-sbh and ui-sbv
        int cxOverflow;
        int nMode;
    } rows[] = {
        {2, 0, 10, 2}, // scroll with overflow
        {2, 0, 0, 1},  // scroll, content fits
        {3, 2, 10, 1}, // auto never shows one here
        {0, 2, 0, 2},  // visible: shown without overflow
        {0, 1, 10, 1}, {0, 0, 10, 1},
    };
    for (const auto& row : rows)
    {
        m_pDiv->GetStyle().m_nOverflow = row.nOverflow;
        m_pDiv->GetStyle().m_nScrollBarH = m_pDiv->GetStyle().m_nScrollBarV = row.nScrollBar;
        m_pDiv->m_sizeOverflow = SIZE{row.cxOverflow, row.cxOverflow};
        EXPECT_EQ(row.nMode, m_pDiv->GetHorizontalScrollBarMode()) << row.nOverflow << "/" << row.nScrollBar;
        EXPECT_EQ(row.nMode, m_pDiv->GetVerticalScrollBarMode()) << row.nOverflow << "/" << row.nScrollBar;
    }
    // In a layout made with 90 the horizontal bar is refused, although the style asks for it to be
    // shown.
    FixedRunLayout rotated(90);
    Item item(&rotated, Item::ITEM_ELEMENT);
    item.GetStyle().m_nScrollBarH = 2;
    EXPECT_EQ(1, item.GetHorizontalScrollBarMode());
}

// Follows one box of height 100 through the scroll range, the clamping of the position, a disabled
// bar, a bar too short for its arrows and the pop-over type.
TEST_F(RichItemTest, ScrollBarDataAndClamping)
{
    m_pDiv->GetStyle().m_nScrollBarType = 2;
    m_pDiv->m_sizeOverflow = SIZE{0, 50};
    m_pDiv->m_ptScroll = POINT{0, 80};
    const RECT rcBar = Rect(190, 10, 210, 110);
    CExtTextServices::PAINTSCROLLBARDATA data;
    // The last argument decides whether the position is clamped and written back. With false the
    // 80 is reported as it stands, although it lies beyond the limit.
    m_pDiv->ComputeScrollBarData(false, rcBar, data, false);
    EXPECT_FALSE(data.m_bHorzBar);
    EXPECT_TRUE(data.m_bEnabled);
    EXPECT_TRUE(SameRect(rcBar, data.m_rcClient));
    EXPECT_EQ(static_cast<UINT>(SIF_ALL), data.m_si.fMask);
    EXPECT_EQ(0, data.m_si.nMin);
    EXPECT_EQ(100u, data.m_si.nPage);
    // The box height of 100 plus the overflow of 50.
    EXPECT_EQ(150, data.m_si.nMax);
    EXPECT_EQ(80, data.m_si.nPos);
    const int cyArrow = ::GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_TRUE(SameRect(Rect(190, 10, 210, 10 + cyArrow), data.m_rcArrowFirst));
    EXPECT_TRUE(SameRect(Rect(190, 110 - cyArrow, 210, 110), data.m_rcArrowSecond));
    EXPECT_TRUE(SameRect(Rect(190, 10 + cyArrow, 210, 110 - cyArrow), data.m_rcTrack));
    EXPECT_EQ(110 - cyArrow, data.m_rcThumb.bottom) << "scrolled past the end: the thumb at the end";

    m_pDiv->ComputeScrollBarData(false, rcBar, data, true);
    // 150 - 100 - 0 + 1 = 51. The clamped value goes both into the data and into the item, so a
    // stale scroll position is repaired here.
    EXPECT_EQ(51, data.m_si.nPos) << "maximum - page - minimum + 1";
    EXPECT_EQ(51, m_pDiv->m_ptScroll.y);

    // Nothing to scroll: the range grows by one and the bar is disabled.
    m_pDiv->m_sizeOverflow = SIZE{0, 0};
    m_pDiv->m_ptScroll = POINT{0, 0};
    m_pDiv->ComputeScrollBarData(false, rcBar, data, true);
    EXPECT_FALSE(data.m_bEnabled);
    // Page and content are both 100, and one is added to that maximum.
    EXPECT_EQ(101, data.m_si.nMax);

    // A bar shorter than its two arrows: they share it.
    m_pDiv->ComputeScrollBarData(false, Rect(0, 0, 20, 10), data, false);
    // The height of 10 is split into 5 and 5, which leaves no track and so no thumb.
    EXPECT_TRUE(SameRect(Rect(0, 0, 20, 5), data.m_rcArrowFirst));
    EXPECT_TRUE(SameRect(Rect(0, 5, 20, 10), data.m_rcArrowSecond));
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcThumb));

    // Pop-over light bars have no arrows and lie inside the box.
    m_pDiv->GetStyle().m_nScrollBarType = 3;
    m_pDiv->GetStyle().m_nScrollBarV = 2;
    m_pDiv->m_sizeOverflow = SIZE{0, 50};
    m_pDiv->ComputeScrollBarData(false, Rect(0, 0, 0, 0), data, false);
    // The rectangle passed in is empty, so the place comes from the item's box: 4 in from each
    // edge and 12 wide, which gives 194..206 across and 14..106 down.
    EXPECT_TRUE(SameRect(Rect(210 - 4 - 12, 14, 206, 106), data.m_rcClient));
    EXPECT_TRUE(::IsRectEmpty(&data.m_rcArrowFirst));
}

// The new position is the start minus the amount plus one, held between 0 and 51. The method
// returns true only if the position really changed.
TEST_F(RichItemTest, WheelStepsAndClamping)
{
    m_pDiv->GetStyle().m_nScrollBarType = 2;
    m_pDiv->GetStyle().m_nScrollBarV = 2;
    m_pDiv->m_sizeOverflow = SIZE{0, 50}; // page 100, limit 51
    // Traced through: 10 - 3 + 1 = 8; 10 + 3 + 1 = 14; 49 + 5 + 1 = 55, held at 51; 1 - 5 + 1 =
    // -3, held at 0. In the last row 51 + 1 + 1 = 53 is held at 51, so nothing moved and the
    // result is false.
    const struct
    {
        int nStart;
        int nAmount;
        bool bResult;
        int nEnd;
    } rows[] = {
        {10, 1, false, 10},                        // one line: no movement
        {10, 3, true, 8},                          // three: two steps
        {10, -3, true, 14},    {49, -5, true, 51}, // clamped at the end
        {1, 5, true, 0},                           // and at the start
        {5, 0x10003, true, 3},                     // only the low word counts: 3
        {51, -1, false, 51},
    };
    for (const auto& row : rows)
    {
        m_pDiv->m_ptScroll = POINT{0, row.nStart};
        EXPECT_EQ(row.bResult, m_pDiv->OnMouseWheel(0, row.nAmount, 0, 0, 0, nullptr))
            << row.nStart << "/" << row.nAmount;
        EXPECT_EQ(row.nEnd, m_pDiv->m_ptScroll.y) << row.nStart << "/" << row.nAmount;
    }

    // Without a vertical bar the horizontal one scrolls.
    m_pDiv->GetStyle().m_nScrollBarV = 1;
    m_pDiv->GetStyle().m_nScrollBarH = 2;
    m_pDiv->m_sizeOverflow = SIZE{30, 50};
    m_pDiv->m_ptScroll = POINT{5, 0};
    EXPECT_TRUE(m_pDiv->OnMouseWheel(0, 2, 0, 0, 0, nullptr));
    // The same rule on the other axis: 5 - 2 + 1 = 4.
    EXPECT_EQ(4, m_pDiv->m_ptScroll.x);
    m_pDiv->GetStyle().m_nScrollBarH = 1;
    EXPECT_FALSE(m_pDiv->OnMouseWheel(0, 3, 0, 0, 0, nullptr)) << "no bar";
}

// The flag after the rectangle and the last but one differ between the first two calls and choose
// which end wins when the rectangle does not fit. The second flag asks for vertical scrolling.
TEST_F(RichItemTest, EnsureRectVisibleShowsTheStartFirst)
{
    m_pDiv->GetStyle().m_nScrollBarType = 2;
    m_pDiv->GetStyle().m_nScrollBarV = 2;
    // Starting the box at 0 makes the scroll positions easy to read: a point at y reaches the top
    // edge when the position is y.
    m_pDiv->m_rcItem = Rect(0, 0, 200, 100);
    const RECT rcTall = Rect(10, 50, 20, 250); // higher than the box
    m_pDiv->EnsureRectVisible(rcTall, true, true, false, false, true);
    // The rectangle runs from 50 to 250 and the box shows 100. Putting the start first gives 50;
    // putting the end first gives 250 - 100 = 150 below.
    EXPECT_EQ(50, m_pDiv->m_ptScroll.y) << "its top at the top";
    m_pDiv->m_ptScroll = POINT{0, 0};
    m_pDiv->EnsureRectVisible(rcTall, false, true, false, true, true);
    EXPECT_EQ(150, m_pDiv->m_ptScroll.y) << "its bottom at the bottom when the end comes first";
    m_pDiv->m_ptScroll = POINT{0, 0};
    m_pDiv->EnsureRectVisible(Rect(10, 20, 20, 30), true, true, false, false, true);
    EXPECT_EQ(0, m_pDiv->m_ptScroll.y) << "already visible";
    m_pDiv->EnsureRectVisible(rcTall, true, false, false, false, true);
    EXPECT_EQ(0, m_pDiv->m_ptScroll.y) << "not asked vertically";
}

// After its own box an item passes the request on to its ancestors. The last flag decides whether
// that goes on once a box has scrolled.
TEST_F(RichItemTest, EnsureRectVisibleGoesUpTheTree)
{
    // An outer box of 100 pixels showing an inner box of 300 pixels.
    m_pDiv->GetStyle().m_nScrollBarType = 2;
    m_pDiv->GetStyle().m_nScrollBarV = 2;
    m_pDiv->m_rcItem = Rect(0, 0, 200, 100);
    Item* pInner = m_layout.AddElement(m_pDiv, "div");
    pInner->GetStyle().m_nDisplay = 1;
    pInner->GetStyle().m_nScrollBarType = 2;
    pInner->GetStyle().m_nScrollBarV = 2;
    pInner->m_rcItem = Rect(0, 0, 200, 300);

    pInner->EnsureRectVisible(Rect(0, 250, 10, 260), false, true, false, false, false);
    EXPECT_EQ(0, pInner->m_ptScroll.y) << "visible inside the inner box";
    // The inner box shows 0..300 and has no need to move. The outer one shows 0..100, so the lower
    // edge at 260 needs 260 - 100 = 160.
    EXPECT_EQ(160, m_pDiv->m_ptScroll.y);

    m_pDiv->m_ptScroll = POINT{0, 0};
    pInner->EnsureRectVisible(Rect(0, 350, 10, 360), false, true, false, false, false);
    // 360 - 300 = 60, just enough to bring the lower edge into the inner box.
    EXPECT_EQ(60, pInner->m_ptScroll.y);
    EXPECT_EQ(0, m_pDiv->m_ptScroll.y) << "stops once something scrolled";

    pInner->m_ptScroll = POINT{0, 0};
    pInner->EnsureRectVisible(Rect(0, 350, 10, 360), false, true, false, false, true);
    EXPECT_EQ(60, pInner->m_ptScroll.y);
    // Scrolling the inner box by 60 moves the rectangle to 290..300, and the outer box then needs
    // 300 - 100 = 200. Using the old rectangle would give 260.
    EXPECT_EQ(200, m_pDiv->m_ptScroll.y) << "continues with the moved rectangle";
}

// ---- embedded windows -----------------------------------------------------------------------

TEST_F(RichItemTest, WindowsArePlacedOnTheContentBox)
{
    test_support::TestWindow parent(300, 200, false);
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    // Binding comes before the item has its id. The id matches "Campo" in spite of its different
    // case.
    m_layout.BindWindow("Campo", hEdit);
    m_pDiv->SetId("CAMPO"); // registering attaches the bound window
    EXPECT_EQ(hEdit, m_pDiv->m_hWndEmbedded);
    CExtRichStyleDescription& style = m_pDiv->GetStyle();
    m_pDiv->m_rcItem = Rect(10, 20, 110, 70);
    SetBox(style.m_rcMargin, 2);
    SetBox(style.m_rcBorderWidth, 1);
    SetBox(style.m_rcPadding, 3);

    // Margin, border and padding take 2 + 1 + 3 = 6 from each side, so 10, 20, 110, 70 shrinks to
    // 16, 26, 104, 64. Subtracting the scroll offset (4, 6) gives the 12, 20, 100, 58 expected
    // below.
    m_layout.RepositionWindows(POINT{4, 6});
    RECT rc;
    ::GetWindowRect(hEdit, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    // GetWindowRect reports screen coordinates, so they are mapped to the parent's client area
    // before the comparison.
    EXPECT_TRUE(SameRect(Rect(12, 20, 100, 58), rc));
    // The window was created without WS_VISIBLE, so placing it has also shown it. The style bit
    // belongs to the window alone, while IsWindowVisible would depend on its parents as well.
    EXPECT_NE(0, ::GetWindowLongPtrA(hEdit, GWL_STYLE) & WS_VISIBLE);

    style.m_nVisibility = 1;
    m_layout.RepositionWindows(POINT{0, 0});
    EXPECT_EQ(0, ::GetWindowLongPtrA(hEdit, GWL_STYLE) & WS_VISIBLE) << "a hidden item hides its window";

    // A null handle comes back as null, so a failed deferral is passed along without starting
    // anything.
    EXPECT_EQ(nullptr, m_pDiv->AddWindowPosition(nullptr, POINT{0, 0}));
    ::DestroyWindow(hEdit);
    HDWP hDwp = ::BeginDeferWindowPos(1);
    // The window no longer exists, so no position is added and the same deferral handle comes
    // back. The caller can go on with other items and still has to end the deferral.
    EXPECT_EQ(hDwp, m_pDiv->AddWindowPosition(hDwp, POINT{0, 0}));
    EXPECT_EQ(nullptr, m_pDiv->m_hWndEmbedded);
    ::EndDeferWindowPos(hDwp);
}

// The box is a translucent grey square with softened corners: alpha 0 in the corner pixel, 50 in
// the pixels beside it along the edges and 200 elsewhere, including the middle of an edge such as
// (16, 0).
TEST(RichItem, SharedGrayBox)
{
    const CExtBitmap& box = Item::GetSharedGrayBoxBitmap();
    // The size is asserted first because the rows read pixels up to index 31.
    ASSERT_EQ(32, box.GetSize().cx);
    ASSERT_EQ(32, box.GetSize().cy);
    const struct
    {
        int x, y;
        BYTE nAlpha;
    } rows[] = {{0, 0, 0}, {31, 31, 0}, {1, 0, 50}, {0, 1, 50}, {31, 30, 50}, {1, 1, 200}, {16, 16, 200}, {16, 0, 200}};
    for (const auto& row : rows)
    {
        BYTE nAlpha = 0;
        const COLORREF clr = box.GetPixelColor(row.x, row.y, &nAlpha);
        EXPECT_EQ(row.nAlpha, nAlpha) << row.x << "," << row.y;
        // The colour of a fully transparent pixel is not seen, so it is not compared.
        if (row.nAlpha != 0)
        {
            EXPECT_EQ(RGB(0x80, 0x80, 0x80), clr) << row.x << "," << row.y;
        }
    }
    // The same address on a second call shows that one bitmap is shared and not built again.
    EXPECT_EQ(&box, &Item::GetSharedGrayBoxBitmap());
}

} // namespace

} // namespace rich_content_item_test
