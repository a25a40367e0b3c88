// Style rules and the cascade: Merge with its first-wins fields, ApplyTo
// (what is inherited and what falls back to the initial value), the order
// of style sheets, attributes, class rules and style declarations, the CSS
// quirks that are kept, the default style sheet and inline styles.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "rich_tree_dump.h"
#include "text_fakes.h"

#include <functional>
#include <memory>
#include <string>

namespace rich_cascade_test {

namespace {

typedef CExtRichContentItem Item;

// ---- Merge and ApplyTo -------------------------------------------------------------------

TEST(RichStyleRuleMerge, FirstWinsFields)
{
    // Each row names a field by member pointer, so one loop body can run the same three merges on
    // different fields. Every field here must be an int of the rule; a field of another type needs
    // a test of its own.
    const struct
    {
        const char* pszField;
        int CExtRichStyleRule::*pField;
        // The value a freshly built rule holds. It differs by field: 0 for the first-wins fields
        // here, -1 for text-align, so a set value of 0 could not be told from an unset one in the
        // first-wins rows.
        int nNotSet;
    } rows[] = {
        {"background colour kind", &CExtRichStyleRule::m_nBackgroundColorKind, 0},
        {"dock side", &CExtRichStyleRule::m_nDockSide, 0},
        {"delayed draw", &CExtRichStyleRule::m_nDelayedDraw, 0},
        {"scroll-bar type", &CExtRichStyleRule::m_nScrollBarType, 0},
        // For comparison: a field where the later rule wins.
        {"text-align", &CExtRichStyleRule::m_nTextAlign, -1},
    };
    for (const auto& row : rows)
    {
        // The expectation hangs on the row's label: renaming the "text-align" string alone would
        // turn the control row into a first-wins row and make it fail.
        const bool bFirstWins = std::string(row.pszField) != "text-align";
        // The target starts unset, so the first merge writes 1 in each row. Only the second merge,
        // which brings 2, tells the two kinds of field apart: a first-wins field stays 1,
        // text-align becomes 2.
        CExtRichStyleRule first, second, target;
        first.*row.pField = 1;
        second.*row.pField = 2;
        target.Merge(first);
        target.Merge(second);
        EXPECT_EQ(bFirstWins ? 1 : 2, target.*row.pField) << row.pszField;
        // A rule that does not set the field changes nothing.
        target.Merge(CExtRichStyleRule());
        EXPECT_EQ(bFirstWins ? 1 : 2, target.*row.pField) << row.pszField;
        // Checked on an untouched rule, because the merges above prove nothing unless the values 1
        // and 2 differ from the unset value.
        CExtRichStyleRule unset;
        EXPECT_EQ(row.nNotSet, unset.*row.pField) << row.pszField;
    }
}

TEST(RichStyleRuleMerge, WhatASetValueIs)
{
    CExtRichStyleRule target, other;
    // The target is given values first so that the merge has something to overwrite or to leave
    // alone; a field that is unset on both sides would pass either way.
    target.m_nWordSpacing = 4;
    other.m_nWordSpacing = -2; // negative spacings are not merged
    target.m_strListStyleImage = "inherit";
    other.m_nTextIndent = 0; // zero counts as set for boxes and lengths
    other.m_rcMargin.top = 0;
    // As a rule's text colour, -2 counts as a set value and Merge carries it over as it is. It
    // becomes -1, the default colour, only when the rule is applied to a style.
    other.m_clrText = static_cast<COLORREF>(-2);
    target.Merge(other);
    EXPECT_EQ(4, target.m_nWordSpacing);
    EXPECT_TRUE(target.m_strListStyleImage.IsEmpty()); // "inherit" gives way even to nothing
    EXPECT_EQ(0, target.m_nTextIndent);
    EXPECT_EQ(0, target.m_rcMargin.top);
    // Neither rule sets the left margin, so it keeps the unset value -1 although the top margin
    // was merged. Each side of a box is decided on its own.
    EXPECT_EQ(-1, target.m_rcMargin.left);
    EXPECT_EQ(static_cast<COLORREF>(-2), target.m_clrText);
}

// Border colours have no unset value that Merge skips: an untouched rule holds 0, which is black,
// and that 0 is copied over the earlier colour. Any rule merged later therefore has to repeat the
// border colour or hold -1 to keep it.
TEST(RichStyleRuleMerge, LaterRuleWithoutBorderColourResetsBordersToBlack)
{
    CExtRichStyleRule target, gray, later;
    for (COLORREF& clr : gray.m_clrBorder)
        clr = RGB(128, 128, 128);
    target.Merge(gray);
    later.m_nTextAlign = 1; // says nothing about borders
    target.Merge(later);
    for (COLORREF clr : target.m_clrBorder)
        EXPECT_EQ(0u, clr);
    // Only "inherit" (-1) lets the earlier colour through.
    target.Merge(gray);
    // Same order as above, gray first, but this rule holds -1 on every side, so the gray of the
    // earlier rule survives.
    CExtRichStyleRule inherit;
    for (COLORREF& clr : inherit.m_clrBorder)
        clr = static_cast<COLORREF>(-1);
    target.Merge(inherit);
    EXPECT_EQ(RGB(128, 128, 128), target.m_clrBorder[0]);
}

// A parent whose values mostly differ from the initial ones, so that a test can tell an inherited
// value from a fallback: display is 1 against an initial 2, float 0 against 2, position 0 against
// 3, background repeat 0 against 3. Changing a value here to its initial one would blunt the
// checks below.
CExtRichStyleDescription ParentStyle()
{
    CExtRichStyleDescription parent;
    // A negative height is GDI's character height, here 16 pixels. The size cases start from it: a
    // factor of 1.25 gives -20.
    parent.m_font.m_lf.lfHeight = -16;
    parent.m_font.m_lf.lfWeight = 400;
    parent.m_nDisplay = 1;
    parent.m_nWhiteSpace = 2;
    parent.m_nFloat = 0;
    parent.m_nVisibility = 1;
    parent.m_nListStyleType = 4;
    parent.m_clrText = RGB(1, 2, 3);
    parent.m_clrBackground = RGB(4, 5, 6);
    parent.m_nBackgroundColorKind = 1;
    parent.m_strBackgroundImage = "back.png";
    parent.m_nBackgroundPositionKind = 3;
    parent.m_nBackgroundRepeat = 0;
    // The four sides differ from one another, as do the offsets below, so a value taken from the
    // wrong side would show.
    parent.m_rcMargin = {1, 2, 3, 4};
    parent.m_nPosition = 0;
    parent.m_rcOffset = {5, 6, 7, 8};
    parent.m_sizeExtent = {50, 60};
    parent.m_nDockSide = 5;
    parent.m_nCursor = 10;
    // Exactly one pair, so that a count of 1 in the target means inherited and a count of 2 means
    // the rule's own pair was added.
    parent.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("<", ">"));
    return parent;
}

TEST(RichStyleRuleApply, AnEmptyRuleInheritsOnlyWhatIsInherited)
{
    const CExtRichStyleDescription parent = ParentStyle();
    // The target is built fresh and not copied from the parent, so a parent's value found in it
    // can only have come through ApplyTo.
    CExtRichStyleDescription target;
    CExtRichStyleRule().ApplyTo(parent, target);
    // Inherited.
    EXPECT_EQ(-16, target.m_font.m_lf.lfHeight);
    EXPECT_EQ(2, target.m_nWhiteSpace);
    EXPECT_EQ(1, target.m_nVisibility);
    EXPECT_EQ(4, target.m_nListStyleType);
    EXPECT_EQ(RGB(1, 2, 3), target.m_clrText);
    EXPECT_EQ(10, target.m_nCursor);
    EXPECT_EQ(1, target.m_listQuotes.GetCount());
    // Back to the initial values.
    EXPECT_EQ(2, target.m_nDisplay);
    EXPECT_EQ(2, target.m_nFloat);
    EXPECT_EQ(0, target.m_rcMargin.left);
    EXPECT_EQ(-1, target.m_sizeExtent.cx);
    EXPECT_EQ(0, target.m_sizeSpan.cx);
    // No position: static, and the parent's offsets go.
    EXPECT_EQ(3, target.m_nPosition);
    EXPECT_EQ(RICH_STYLE_NOT_SET, target.m_rcOffset.left);
    // No background: transparent, without the parent's image.
    EXPECT_EQ(0, target.m_nBackgroundColorKind);
    // For a background, -2 in the finished style means transparent. A text colour of -2 in a rule
    // is handled differently and ends up as -1.
    EXPECT_EQ(static_cast<COLORREF>(-2), target.m_clrBackground);
    EXPECT_TRUE(target.m_strBackgroundImage.IsEmpty());
    EXPECT_EQ(3, target.m_nBackgroundRepeat);
    // Black borders, from the reset rule.
    EXPECT_EQ(0u, target.m_clrBorder[2]);
    // The dock side stays the parent's without a docked display.
    EXPECT_EQ(5, target.m_nDockSide);
}

// The code for "inherit" is not shared between properties: it is 17 for display, 3 for float and
// visibility, 4 for position, 2 for the background colour kind, -1 for a border colour, and the
// word itself for an image. A border has nothing to take from this parent but black, so that row
// expects 0.
TEST(RichStyleRuleApply, RuleValuesAndInheritCodes)
{
    const CExtRichStyleDescription parent = ParentStyle();
    // Worked numbers: weight 800 + 300 = 1100 is capped at 900, and 12 is raised to 100. Height 16
    // * 1.25 = 20, and a size of 10 given together with a factor of 0.75 makes 7.5, cut to 7. A
    // face name keeps 31 bytes because lfFaceName has room for 32 with its closing null.
    const struct
    {
        const char* pszCase;
        // Sets fields on an unset rule, so a row shows the effect of just the fields it names.
        std::function<void(CExtRichStyleRule&)> declare;
        // Gives back only true or false, so a failing row reports its case name and not the value
        // found; the name has to say enough to find the row.
        std::function<bool(const CExtRichStyleDescription&)> check;
    } rows[] = {
        {"bolder, capped", [](CExtRichStyleRule& r) { r.m_nFontWeight = 800, r.m_nFontWeightDelta = 300; },
         [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight == 900; }},
        {"weight clamped", [](CExtRichStyleRule& r) { r.m_nFontWeight = 12; },
         [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfWeight == 100; }},
        {"larger", [](CExtRichStyleRule& r) { r.m_dFontSizeFactor = 1.25; },
         [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight == -20; }},
        {"size then factor", [](CExtRichStyleRule& r) { r.m_nFontSize = 10, r.m_dFontSizeFactor = 0.75; },
         [](const CExtRichStyleDescription& s) { return s.m_font.m_lf.lfHeight == -7; }},
        {"italic off", [](CExtRichStyleRule& r) { r.m_nItalic = -1, r.m_nUnderline = 1; },
         [](const CExtRichStyleDescription& s) { return !s.m_font.m_lf.lfItalic && s.m_font.m_lf.lfUnderline; }},
        {"face cut at 31 bytes",
         [](CExtRichStyleRule& r) { r.m_strFontFace = "a face name longer than the thirty-one bytes"; },
         [](const CExtRichStyleDescription& s) { return CString(s.m_font.m_lf.lfFaceName).GetLength() == 31; }},
        {"display inherit", [](CExtRichStyleRule& r) { r.m_nDisplay = 17; },
         [](const CExtRichStyleDescription& s) { return s.m_nDisplay == 1; }},
        {"float inherit", [](CExtRichStyleRule& r) { r.m_nFloat = 3; },
         [](const CExtRichStyleDescription& s) { return s.m_nFloat == 0; }},
        {"position inherit keeps the offsets", [](CExtRichStyleRule& r) { r.m_nPosition = 4; },
         [](const CExtRichStyleDescription& s) { return s.m_nPosition == 0 && s.m_rcOffset.top == 6; }},
        {"relative with one offset", [](CExtRichStyleRule& r) { r.m_nPosition = 2, r.m_rcOffset.left = 9; },
         [](const CExtRichStyleDescription& s) {
             // Once the rule has a position of its own, none of the parent's offsets come through:
             // the top offset is unset here and not the parent's 6. The inherit row above it keeps
             // that 6.
             return s.m_nPosition == 2 && s.m_rcOffset.left == 9 && s.m_rcOffset.top == RICH_STYLE_NOT_SET;
         }},
        {"dock side with ui-dock", [](CExtRichStyleRule& r) { r.m_nDisplay = 16, r.m_nDockSide = 9; },
         [](const CExtRichStyleDescription& s) { return s.m_nDockSide == 9; }},
        {"visibility set", [](CExtRichStyleRule& r) { r.m_nVisibility = 2; },
         [](const CExtRichStyleDescription& s) { return s.m_nVisibility == 2; }},
        {"visibility inherit code", [](CExtRichStyleRule& r) { r.m_nVisibility = 3; },
         [](const CExtRichStyleDescription& s) { return s.m_nVisibility == 1; }},
        {"colour -2 is the default colour", [](CExtRichStyleRule& r) { r.m_clrText = static_cast<COLORREF>(-2); },
         [](const CExtRichStyleDescription& s) { return s.m_clrText == static_cast<COLORREF>(-1); }},
        {"border colour inherit", [](CExtRichStyleRule& r) { r.m_clrBorder[1] = static_cast<COLORREF>(-1); },
         [](const CExtRichStyleDescription& s) { return s.m_clrBorder[1] == 0 && s.m_clrBorder[0] == 0; }},
        {"background inherit",
         [](CExtRichStyleRule& r) { r.m_nBackgroundColorKind = 2, r.m_nBackgroundPositionKind = 4; },
         [](const CExtRichStyleDescription& s) {
             // The parent's colour, image and repeat come over together when both the colour kind
             // and the position kind hold their inherit codes.
             return s.m_nBackgroundColorKind == 1 && s.m_clrBackground == RGB(4, 5, 6) &&
                    s.m_strBackgroundImage == "back.png" && s.m_nBackgroundRepeat == 0;
         }},
        {"image inherit",
         [](CExtRichStyleRule& r) { r.m_nBackgroundPositionKind = 3, r.m_strBackgroundImage = "inherit"; },
         [](const CExtRichStyleDescription& s) { return s.m_strBackgroundImage == "back.png"; }},
        {"colour given", [](CExtRichStyleRule& r) { r.m_nBackgroundColorKind = 1, r.m_clrBackground = RGB(9, 9, 9); },
         [](const CExtRichStyleDescription& s) { return s.m_clrBackground == RGB(9, 9, 9); }},
        {"cursor image", [](CExtRichStyleRule& r) { r.m_nCursor = 0, r.m_strCursorUrl = "c.cur"; },
         [](const CExtRichStyleDescription& s) { return s.m_nCursor == 0 && s.m_strCursorUrl == "c.cur"; }},
        {"z-index number", [](CExtRichStyleRule& r) { r.m_nZIndexKind = 2, r.m_nZIndex = 5; },
         [](const CExtRichStyleDescription& s) { return s.m_nZIndexKind == 2 && s.m_nZIndex == 5; }},
        {"quotes appended",
         [](CExtRichStyleRule& r) { r.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("(", ")")); },
         [](const CExtRichStyleDescription& s) {
             // The list grows at its end: the parent's pair stays at the head and the rule's pair
             // is the tail.
             return s.m_listQuotes.GetCount() == 2 && s.m_listQuotes.GetTail().m_strOpen == "(";
         }},
    };
    for (const auto& row : rows)
    {
        // A new rule and a new target for each row, so nothing set by one case reaches the next.
        CExtRichStyleRule rule;
        row.declare(rule);
        CExtRichStyleDescription target;
        rule.ApplyTo(parent, target);
        EXPECT_TRUE(row.check(target)) << row.pszCase;
    }
}

// ---- the cascade ------------------------------------------------------------------------

// A document parsed from mark-up with its own style rules attached, and
// optionally the default style sheet before them.
class CascadeDocument
{
public:
    // The order of the steps matters: the mark-up is parsed first, then the list of attached
    // sheets is filled by hand, and styles are resolved last, against the finished list and the
    // finished parent style. The list holds just the address of the default sheet, so the caller
    // must keep that sheet alive as long as this object.
    explicit CascadeDocument(const char* pszMarkup, CExtRichContentLayout* pDefaultSheet = nullptr)
    {
        m_holder.ApplyScreenDpi(96, 96);
        m_layout.ParseMarkup(pszMarkup);
        m_layout.DetachStyleSheets();
        // The default sheet goes in first because sheets merge in list order and a later one wins
        // for fields such as colour and alignment. Attached last, it would override the document's
        // own rules.
        if (pDefaultSheet != nullptr)
            m_layout.m_listAttachedStyleSheets.AddTail(pDefaultSheet);
        if (!m_layout.IsEmpty())
            m_layout.m_listAttachedStyleSheets.AddTail(&m_layout);
        // The base of the expected numbers in the tests below: a height of 16 and a weight of 400.
        // It must be set before the styles are resolved, or they would start from the defaults.
        m_parent.m_font.m_lf.lfHeight = -16;
        m_parent.m_font.m_lf.lfWeight = 400;
        m_layout.GetRootItem()->ResolveStyles(nullptr, m_parent, 0);
    }
    // The first element of that name in document order.
    Item* Find(const char* pszName)
    {
        // The walk begins after the root, so the root itself is never found. It also passes items
        // that are not elements, whose m_strText could equal a tag name, hence the check of the
        // kind.
        for (Item* pItem = m_layout.GetRootItem()->GetNextInDocument(); pItem != nullptr;
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_ELEMENT && pItem->m_strText == pszName)
                return pItem;
        // Null when no element has that name; RuleOf then hands back an unset rule.
        return nullptr;
    }
    // Collects the merged rule without applying it, so a test can see values as they were written:
    // a weight of 12 shows here, while the finished style holds 100.
    CExtRichStyleRule RuleOf(const char* pszName)
    {
        CExtRichStyleRule rule;
        Item* pItem = Find(pszName);
        if (pItem != nullptr)
            pItem->GetStyleRule(rule, m_parent);
        return rule;
    }

    // Declared before the layout, so the fake is in place when the layout is built and goes away
    // only after the layout has been destroyed.
    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    // Kept as a member and not as a local of the constructor because RuleOf and the state test
    // compute styles against the same parent again later.
    CExtRichStyleDescription m_parent;
};

// Attributes and classes take effect in the order they are written in the tag, while a style
// attribute beats both wherever it stands. Each row changes one thing against the same four rules.
TEST(RichCascade, OrderOfSheetsAttributesClassesAndStyles)
{
    const struct
    {
        const char* pszElement;
        // The codes seen here are 0 for left, 1 for centre, 2 for right and 5 for a justify that
        // follows right. Since the p rule already gives 0, a row expecting 0 shows that nothing
        // after the tag's rule took effect.
        int nTextAlign;
    } rows[] = {
        {"<p>", 0},                                             // the tag's rule
        {"<p class=right>", 2},                                 // the class rule after it
        {"<p align=center class=right>", 2},                    // a class overrides an attribute before it
        {"<p class=right align=center>", 1},                    // an attribute after the class overrides it
        {"<p class=right style='text-align: center'>", 1},      // style beats the class
        {"<p style='text-align: center' class=right>", 1},      // wherever the class is written
        {"<p class=right style='text-align: justify'>", 5},     // justify after right: right to left
        {"<p class=\"RIGHT\">", 2},                             // class names in any case
        {"<p class='x p.right'>", 0},                           // "p.p.right" is no rule
        {"<p class=tagged>", 1},                                // "p.tagged" after "tagged"
        {"<p style='text-align: left; text-align: right'>", 2}, // the later declaration
        {"<p style='text-align: nonsense'>", 0},                // an unusable value changes nothing
        {"<p style='TEXT-ALIGN: center' unknown=1>", 1},        // property names in any case
    };
    for (const auto& row : rows)
    {
        // The rule for .tagged says justify and the one for p.tagged says centre, so the result of
        // 1 shows that the name with the tag is applied after the bare class name.
        const std::string strMarkup = std::string("<style>p { text-align: left } .right { text-align: right }"
                                                  ".tagged { text-align: justify } p.tagged { text-align: center }"
                                                  "</style>") +
                                      row.pszElement + "x</p>";
        CascadeDocument doc(strMarkup.c_str());
        // A missing element ends the whole test, not just this row, because the next line uses the
        // pointer.
        ASSERT_NE(nullptr, doc.Find("p")) << row.pszElement;
        EXPECT_EQ(row.nTextAlign, doc.Find("p")->GetStyle().m_nTextAlign) << row.pszElement;
    }
}

TEST(RichCascade, ClassesOfTwoSheetsMergeInAttachmentOrder)
{
    // The sheets are declared before the layout that keeps their addresses, so they are destroyed
    // after it.
    FixedRunLayout first, second;
    first.SetStyleSheetContent(".c { color: red; text-align: right }");
    // Sets the colour only. Blue then shows that the second sheet wins, and the alignment of 2
    // shows that fields it leaves unset still come from the first.
    second.SetStyleSheetContent(".c { color: blue }");
    FixedRunLayout layout;
    layout.ParseMarkup("<span class=c>x</span>");
    layout.DetachStyleSheets();
    layout.m_listAttachedStyleSheets.AddTail(&first);
    layout.m_listAttachedStyleSheets.AddTail(&second);
    CExtRichStyleDescription parent;
    layout.GetRootItem()->ResolveStyles(nullptr, parent, 0);
    Item* pSpan = layout.GetRootItem()->FindChild("span");
    EXPECT_EQ(RGB(0, 0, 255), pSpan->GetStyle().m_clrText);
    EXPECT_EQ(2, pSpan->GetStyle().m_nTextAlign);
    // The class names are kept for the state rules.
    ASSERT_NE(nullptr, pSpan->m_pListClassNames);
    // Two names, although the class was found in two sheets: the list grows by name and not by
    // sheet. The form with the tag stands at the tail.
    EXPECT_EQ(2, pSpan->m_pListClassNames->GetCount());
    EXPECT_EQ(CString("span.c"), pSpan->m_pListClassNames->GetTail());
}

TEST(RichCascade, FontShorthandTwelvePxFaceSetsTheWeight)
{
    CascadeDocument doc("<span style='font: 12px Arial'>x</span><b style='font: italic bold 10px/14px x, y'>y</b>"
                        "<i style='font: bold italic 11px Tahoma'>z</i>");
    // Only "size/line-height" is a size: "12px" is taken for a weight.
    CExtRichStyleRule rule = doc.RuleOf("span");
    EXPECT_EQ(12, rule.m_nFontWeight);
    EXPECT_EQ(0, rule.m_nFontSize);
    // Family names come out in lower case, so comparisons with a face name have to use lower case
    // too.
    EXPECT_EQ(CString("arial"), rule.m_strFontFace);
    EXPECT_EQ(100, doc.Find("span")->GetStyle().m_font.m_lf.lfWeight); // clamped when applied
    rule = doc.RuleOf("b");
    EXPECT_EQ(1, rule.m_nItalic);
    EXPECT_EQ(700, rule.m_nFontWeight);
    // The pair is split at the slash: 10 becomes the size and 14 the line height.
    EXPECT_EQ(10, rule.m_nFontSize);
    EXPECT_EQ(14, rule.m_nLineHeight);
    EXPECT_EQ(CString("y"), rule.m_strFontFace); // every family offered is written
    // Values that do not count are written all the same: "italic" after the
    // first value is also taken for a family, "11px" for a weight.
    rule = doc.RuleOf("i");
    EXPECT_EQ(1, rule.m_nItalic);
    // The 11 replaces the 700 that "bold" had written, since both go to the same field and the
    // later value stays. The family works alike: "italic" is written first, then overwritten by
    // "tahoma".
    EXPECT_EQ(11, rule.m_nFontWeight);
    EXPECT_EQ(0, rule.m_nFontSize);
    EXPECT_EQ(CString("tahoma"), rule.m_strFontFace);
}

// A relative size becomes a factor on the parent's height of 16: -1 gives the factor 0 and so the
// height 0, and +1 gives 32, twice the parent's. A size without a sign is taken as a number of its
// own.
TEST(RichCascade, SizeMinusOneGivesHeightZero)
{
    CascadeDocument doc("<font size=-1>a</font><em size='+1'>b</em><tt size=3>c</tt>");
    EXPECT_DOUBLE_EQ(0.0, doc.RuleOf("font").m_dFontSizeFactor);
    EXPECT_EQ(0, doc.Find("font")->GetStyle().m_font.m_lf.lfHeight);
    EXPECT_EQ(-32, doc.Find("em")->GetStyle().m_font.m_lf.lfHeight);
    // 3 at 96 dpi: MulDiv(3, 96, 72) = 4, MulDiv(4, 7, 3) = 9.
    HDC hScreen = ::GetDC(nullptr);
    // The expected height is computed from the resolution read here and not written as 9, since it
    // changes with the screen. The two roundings must stay separate: at 110 dpi they give 5 and
    // then 12, where a single step would give 11.
    const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(-::MulDiv(::MulDiv(3, nDpi, 72), 7, 3), doc.Find("tt")->GetStyle().m_font.m_lf.lfHeight);
}

TEST(RichCascade, ColourAttributesAndProperties)
{
    CascadeDocument doc("<font color=#abc>a</font><span style='color: navyblue' color=red>b</span>"
                        "<em color=nonsense>c</em>");
    // "#abc" is read as pairs: red 0xab alone.
    EXPECT_EQ(RGB(0xab, 0, 0), doc.Find("font")->GetStyle().m_clrText);
    // The colour attribute is written after the style attribute and still loses to it.
    EXPECT_EQ(RGB(0, 0, 128), doc.Find("span")->GetStyle().m_clrText);
    // An unknown colour name leaves the rule's colour unset, and the parent of this document has
    // no colour set either, so the default of -1 remains.
    EXPECT_EQ(static_cast<COLORREF>(-1), doc.Find("em")->GetStyle().m_clrText);
}

TEST(RichCascade, ImagesFloatInsteadOfAligning)
{
    CascadeDocument doc("<img align=right><p align=right>x</p><div align=justifywithlastline>y</div>");
    CExtRichStyleRule rule = doc.RuleOf("img");
    // On an image the align attribute sets the float, where 1 is right, and leaves the text
    // alignment at its unset -1. The same attribute on the paragraph gives alignment 2 and no
    // float is looked at there.
    EXPECT_EQ(1, rule.m_nFloat);
    EXPECT_EQ(-1, rule.m_nTextAlign);
    EXPECT_EQ(2, doc.RuleOf("p").m_nTextAlign);
    EXPECT_EQ(4, doc.RuleOf("div").m_nTextAlign);
}

TEST(RichCascade, StateVariantsFollowTheItemsStates)
{
    CascadeDocument doc("<style>a { color: red } a:hover { color: blue } a:focus { text-align: right }</style>"
                        "<a>x</a>");
    Item* pAnchor = doc.Find("a");
    EXPECT_EQ(RGB(255, 0, 0), pAnchor->GetStyle().m_clrText);
    // After a state is changed, the styles are reset and then computed again with the parent the
    // constructor used; the steps below repeat this order for hover.
    pAnchor->m_states.m_nFocus = CExtRichItemStates::STATE_YES;
    pAnchor->ResetStyles(false, true, true);
    // Still red, because the focus rule declares only an alignment. The next line finds that
    // alignment, so both the plain rule and its focus variant are in the style.
    EXPECT_EQ(RGB(255, 0, 0), pAnchor->ComputeStyle(nullptr, &doc.m_parent, false, false).m_clrText);
    EXPECT_EQ(2, pAnchor->GetStyle().m_nTextAlign);
    // Focus stays on, so both variants apply at once. The hover rule's blue replaces the red of
    // the plain rule.
    pAnchor->m_states.m_nHover = CExtRichItemStates::STATE_YES;
    pAnchor->ResetStyles(false, true, true);
    EXPECT_EQ(RGB(0, 0, 255), pAnchor->ComputeStyle(nullptr, &doc.m_parent, false, false).m_clrText);
}

// ---- the default style sheet ------------------------------------------------------------------

// The default style sheet, as the program's resource holds it.
CString DefaultStyleSheetText()
{
    // A null module means the executable of the running process, so the resource has to be linked
    // into the test program itself.
    HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(30810), "CSS");
    if (hResource == nullptr)
        return CString();
    HGLOBAL hData = ::LoadResource(nullptr, hResource);
    // Resource data carries no closing null, so its size is passed along when the string is built.
    const DWORD dwSize = ::SizeofResource(nullptr, hResource);
    const char* pData = static_cast<const char*>(::LockResource(hData));
    return pData != nullptr ? CString(pData, static_cast<int>(dwSize)) : CString();
}

TEST(RichDefaultStyleSheet, ParsesIntoTheRulesOfItsTable)
{
    const CString strText = DefaultStyleSheetText();
    // Stops here when the resource is missing; otherwise the loop below would pass over an empty
    // text and every selector would be reported as missing.
    ASSERT_FALSE(strText.IsEmpty());
    // The cast to unsigned char is needed where char is signed: a byte such as 0xE7 would be
    // negative there and pass the comparison with 0x80.
    for (int i = 0; i < strText.GetLength(); ++i)
        ASSERT_LT(static_cast<unsigned char>(strText[i]), 0x80u) << "ASCII only";
    FixedRunLayout sheet;
    sheet.SetStyleSheetContent(strText);
    // Every selector of the table has its rule.
    for (const char* pszSelector :
         {"img",        "q",      "map",   "span",  "i",        "b",       "u",      "s",        "strike",    "br",
          "hr",         "head",   "meta",  "title", "link",     "style",   "script", "noframes", "noscript",  "html",
          "body",       "p",      "div",   "layer", "nav",      "address", "dt",     "frameset", "frame",     "marquee",
          "blockquote", "center", "a",     "h1",    "h2",       "h3",      "h4",     "h5",       "h6",        "table",
          "thead",      "tbody",  "tfoot", "col",   "colgroup", "tr",      "td",     "th",       "caption",   "ul",
          "menu",       "dir",    "ol",    "li",    "dd",       "dl",      "ins",    "strong",   "cite",      "em",
          "var",        "dfn",    "tt",    "code",  "kbd",      "samp",    "pre",    "xmp",      "plaintext", "listing",
          "big",        "small",  "del",   "sub",   "sup",      "nobr",    "iframe"})
        EXPECT_NE(nullptr, sheet.FindStyleRuleItem(pszSelector)) << pszSelector;
    // q has its two generated variants.
    EXPECT_EQ(2, sheet.FindStyleRuleItem("q")->m_listChildren.GetCount());
}

TEST(RichDefaultStyleSheet, GivesTheElementsTheirLook)
{
    // Declared before the document that attaches it, so that it is destroyed after the document.
    FixedRunLayout sheet;
    sheet.SetStyleSheetContent(DefaultStyleSheetText());
    CascadeDocument doc("<b>bold<b>bolder<b>x<b>capped</b></b></b></b><h4>h</h4><big>a<big>b</big></big>"
                        "<small>s</small><ol><li>one<li>two</ol><q>quoted</q><tt>t</tt><title>hidden</title>",
                        &sheet);
    // One weight step of 300 per b, capped at 900.
    Item* pBold = doc.Find("b");
    // Starting from the parent's 400: 400 + 300 = 700, then 1000 is capped at 900, and the two
    // inner levels stay at 900.
    const LONG arrWeights[] = {700, 900, 900, 900};
    for (LONG nWeight : arrWeights)
    {
        ASSERT_NE(nullptr, pBold);
        EXPECT_EQ(nWeight, pBold->GetStyle().m_font.m_lf.lfWeight);
        // Goes one level down, to the b nested directly in this one. After the last round the
        // pointer is not used again.
        pBold = pBold->FindChild("b");
    }
    EXPECT_EQ(1, doc.Find("h4")->GetStyle().m_nDisplay);
    EXPECT_EQ(-16, doc.Find("h4")->GetStyle().m_font.m_lf.lfHeight); // the parent's size
    EXPECT_EQ(700, doc.Find("h4")->GetStyle().m_font.m_lf.lfWeight);
    // Factors truncated at each step: 16 * 1.25 = 20, 20 * 1.25 = 25.
    Item* pBig = doc.Find("big");
    EXPECT_EQ(-20, pBig->GetStyle().m_font.m_lf.lfHeight);
    EXPECT_EQ(-25, pBig->FindChild("big")->GetStyle().m_font.m_lf.lfHeight);
    // The parent's 16 times three quarters.
    EXPECT_EQ(-12, doc.Find("small")->GetStyle().m_font.m_lf.lfHeight);
    // Lists number their items.
    Item* pList = doc.Find("ol");
    EXPECT_EQ(4, pList->GetStyle().m_nListStyleType);
    EXPECT_EQ(5, pList->m_listChildren.GetHead()->GetEffectiveDisplay());
    // The first li has no end tag, so the second one must close it to become its sibling. Were it
    // nested instead, the tail of the list would be the first item, numbered 1.
    EXPECT_EQ(2, pList->m_listChildren.GetTail()->m_nListNumber);
    // Generated quotes, the monospace face, hidden head elements.
    EXPECT_EQ("\"\"\" \"quoted\" \"\"\"", DumpChildren(doc.Find("q")));
    EXPECT_EQ(CString("courier new"), CString(doc.Find("tt")->GetStyle().m_font.m_lf.lfFaceName));
    EXPECT_EQ(0, doc.m_layout.GetRootItem()->FindChild("title")->GetEffectiveDisplay());
}

// ---- inline styles -----------------------------------------------------------------------------

TEST(RichInlineStyle, RestylesTheItemOnTopOfItsStyle)
{
    CascadeDocument doc("<p style='text-align: right'>x</p>");
    Item* pParagraph = doc.Find("p");
    pParagraph->GetStyle().m_clrBackground = RGB(7, 7, 7);
    // The style the item already has serves as the parent of the inline declarations. Properties
    // they do not name are therefore inherited or fall back as for any child, and the alignment of
    // 2 lives on because alignment is inherited.
    pParagraph->ApplyInlineStyle("color: #102030; font-weight: bold; font-family: \"Courier New\"");
    const CExtRichStyleDescription& style = pParagraph->GetStyle();
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), style.m_clrText);
    EXPECT_EQ(700, style.m_font.m_lf.lfWeight);
    // The quotes around the family name are dropped and the name is in lower case, as with a
    // family from a style attribute.
    EXPECT_EQ(CString("courier new"), CString(style.m_font.m_lf.lfFaceName));
    EXPECT_EQ(2, style.m_nTextAlign); // inherited from the style it had
    // Both flags are still set after the restyling, which marks the item's rule and style as up to
    // date.
    EXPECT_TRUE(pParagraph->m_bStyleValid);
    EXPECT_TRUE(pParagraph->m_bRuleValid);
    // The temporary rule leaves no trace in the document.
    EXPECT_EQ(nullptr, doc.m_layout.FindStyleRuleItem("$$TempClassName$$"));
}

} // namespace

} // namespace rich_cascade_test
