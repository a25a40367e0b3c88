// The CSS properties: the table of names, the box shorthands and their
// distribution of one to four values, the per-side parsers, the border
// shorthands, staged shorthands (list-style, outline, background), the
// keyword properties and their quirks, and the cascade cases that need them.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_css_properties.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "text_fakes.h"

#include <functional>
#include <string>

namespace {

typedef CExtRichContentItem Item;
typedef CExtRichStyleRule Rule;

// All bits are set, a value that RGB() cannot produce because it leaves the top byte zero. A
// border colour that was not declared reads 0, which is black, and not this value; on borders it
// appears after "inherit" or "transparent".
const COLORREF CLR_NOT_SET = static_cast<COLORREF>(-1);

// The declared rule of a span with a style text, against a parent of 16
// pixels at 96 dpi, without style sheets.
class StyledSpan
{
public:
    // The parent's values differ from what the rows expect of a refused or absent value, so a row
    // that declares "inherit" can tell a copied value from an untouched one. When one of them is
    // changed, the "inherit" rows that name it must change too: z-index 7, maximum width 70,
    // spacing 5 by 6, cursor and background.
    StyledSpan()
    {
        // At 96 dpi a point is 96/72 of a pixel, so 1pt is 1.33 and ends as 1, and 3pt is exactly
        // 4. The rows with point values rest on this resolution.
        m_holder.ApplyScreenDpi(96, 96);
        // A negative lfHeight is the character height without the internal leading, here 16
        // pixels. The em values are measured against it: 1em gives 16 and 2em gives 32.
        m_parent.m_font.m_lf.lfHeight = -16;
        m_parent.m_nZIndexKind = 2;
        m_parent.m_nZIndex = 7;
        m_parent.m_clrBackground = RGB(4, 5, 6);
        // The kind is 1 here on purpose: "background: inherit" must give kind 2 in the rule, so
        // the test can see that the kind is set by the keyword and not copied with the colour.
        m_parent.m_nBackgroundColorKind = 1;
        m_parent.m_strBackgroundImage = "back.png";
        m_parent.m_nBackgroundPositionKind = 3;
        m_parent.m_ptBackgroundPosition = {11, 12};
        m_parent.m_nCursor = 0;
        m_parent.m_strCursorUrl = "url(hand.cur)";
        m_parent.m_nMaxWidth = 70;
        m_parent.m_sizeBorderSpacing = {5, 6};
    }
    // Runs the text through the real markup parser and the span's own GetStyleRule, so names,
    // values and their order go the same way as in a document. The result is the rule before any
    // cascade: what was not declared keeps the defaults of a new Rule, and the parent matters for
    // em sizes and "inherit".
    Rule Declared(const char* pszDeclarations)
    {
        // The declarations stand inside a double-quoted attribute, so a row must not contain a
        // double quote, which would end the style text early. The pointer must not be null, since
        // it is appended to a std::string.
        const std::string strMarkup = std::string("<span style=\"") + pszDeclarations + "\">x</span>";
        Rule rule;
        m_layout.ParseMarkup(strMarkup.c_str());
        Item* pSpan = m_layout.GetRootItem() != nullptr ? m_layout.GetRootItem()->FindChild("span") : nullptr;
        // Without a span the untouched rule is returned and no failure is raised here. Rows that
        // expect a set value then fail in their own check, while rows that expect defaults would
        // still pass.
        if (pSpan != nullptr)
            pSpan->GetStyleRule(rule, m_parent);
        return rule;
    }

    // Members are constructed in this order and destroyed in reverse, so the holder exists before
    // the layout and outlives it.
    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    CExtRichStyleDescription m_parent;
};

// The arguments follow the RECT order left, top, right, bottom. CSS lists top, right, bottom,
// left, so expected values copied straight from a declaration land on the wrong sides.
bool SameRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom)
{
    return rc.left == left && rc.top == top && rc.right == right && rc.bottom == bottom;
}

// Checks that each name is found, not which handler it leads to; a name wired to the wrong handler
// shows in the value tests below. A property added to the table needs its name here as well.
TEST(RichCssProperties, EveryNameOfTheTableHasAHandler)
{
    for (const char* pszName : {"visibility",
                                "display",
                                "ui-dock",
                                "table-layout",
                                "empty-cells",
                                "caption-side",
                                "border-spacing",
                                "border-collapse",
                                "z-index",
                                "quotes",
                                "counter-increment",
                                "counter-reset",
                                "content",
                                "left",
                                "top",
                                "right",
                                "bottom",
                                "clip",
                                "cursor",
                                "float",
                                "overflow",
                                "ui-sbh",
                                "ui-sbv",
                                "position",
                                "list-style",
                                "list-style-image",
                                "list-style-position",
                                "list-style-type",
                                "width",
                                "height",
                                "max-height",
                                "max-width",
                                "min-height",
                                "min-width",
                                "outline",
                                "outline-color",
                                "outline-style",
                                "outline-width",
                                "background",
                                "background-color",
                                "background-repeat",
                                "background-attachment",
                                "background-image",
                                "background-position",
                                "white-space",
                                "font",
                                "font-family",
                                "font-style",
                                "font-size",
                                "font-weight",
                                "border",
                                "padding",
                                "margin",
                                "line-height",
                                "text-indent",
                                "color",
                                "direction",
                                "text-align",
                                "vertical-align",
                                "text-decoration",
                                "text-transform",
                                "word-spacing",
                                "letter-spacing",
                                "margin-left",
                                "margin-right",
                                "margin-top",
                                "margin-bottom",
                                "padding-left",
                                "padding-right",
                                "padding-top",
                                "padding-bottom",
                                "border-color",
                                "border-left",
                                "border-style",
                                "border-top",
                                "border-right",
                                "border-bottom",
                                "border-left-color",
                                "border-top-color",
                                "border-right-color",
                                "border-bottom-color",
                                "border-left-width",
                                "border-top-width",
                                "border-right-width",
                                "border-bottom-width",
                                "border-width",
                                "border-left-style",
                                "border-top-style",
                                "border-right-style",
                                "border-bottom-style",
                                "ui-can-be-disable",
                                "ui-can-be-disabled",
                                "ui-can-be-active",
                                "ui-can-be-focus",
                                "ui-can-be-focused",
                                "ui-can-be-selected",
                                "ui-can-be-selection",
                                "ui-can-be-hover",
                                "ui-can-be-hovered",
                                "ui-can-be-press",
                                "ui-can-be-pressed",
                                "ui-can-be-link",
                                "ui-can-be-visit",
                                "ui-can-be-visited",
                                "ui-focus-on-make-selected",
                                "ui-focus-on-make-selection",
                                "ui-focus-on-make-unselected-sibling",
                                "ui-focus-on-make-unselection-sibling",
                                "ui-focus-off-make-unselected",
                                "ui-focus-off-make-unselection",
                                "ui-focus-off-make-unselected-sibling",
                                "ui-focus-off-make-unselection-sibling",
                                "ui-list-navigation",
                                "ui-draw-method",
                                "ui-background-draw-method",
                                "ui-slice",
                                "ui-background-slice",
                                "ui-transparency",
                                "ui-background-transparency",
                                "ui-focus-ensure-visibility",
                                "ui-background-extend",
                                "ui-delayed-draw",
                                "ui-sb-type"})
        EXPECT_NE(nullptr, FindCssPropertyHandler(pszName)) << pszName;
    // The lookup compares whole names and does not fold case: "Color" is refused although "color"
    // is known, and "ui-can-be" is refused although many names begin with it.
    for (const char* pszName : {"", "Color", "border-radius", "font-variant", "ui-can-be"})
        EXPECT_EQ(nullptr, FindCssPropertyHandler(pszName)) << pszName;
    // A null name is a valid question with the answer null, so callers need no check of their own.
    EXPECT_EQ(nullptr, FindCssPropertyHandler(nullptr));
}

TEST(RichCssProperties, BoxShorthandsSpreadOneToFourValues)
{
    // One value goes to all sides; with two, the first is top and bottom and the second left and
    // right; a third takes the bottom and a fourth the left. A side that was never written reads
    // -1, which is how the row with five values shows that the whole declaration was dropped.
    const struct
    {
        const char* pszDeclaration;
        // A pointer to member lets one loop check margin, padding and the slices, which share the
        // same distribution. A new box needs just a row, as long as its field is a RECT of Rule.
        RECT Rule::*pBox;
        // The order differs from the declaration: "10px 20px 30px 40px" is top 10, right 20,
        // bottom 30, left 40 and is therefore written {40, 10, 20, 30}. In the two-value row
        // "thick 3px" the refused word still counts as the first value, so top and bottom become 0
        // and 3 goes to left and right.
        RECT rcExpected; // left, top, right, bottom
    } rows[] = {
        {"margin: 10px", &Rule::m_rcMargin, {10, 10, 10, 10}},
        {"margin: 10px 20px", &Rule::m_rcMargin, {20, 10, 20, 10}},
        {"margin: 10px 20px 30px", &Rule::m_rcMargin, {20, 10, 20, 30}},
        {"margin: 10px 20px 30px 40px", &Rule::m_rcMargin, {40, 10, 20, 30}},
        {"margin: 1px 2px 3px 4px 5px", &Rule::m_rcMargin, {-1, -1, -1, -1}}, // ignored
        {"margin: -5px", &Rule::m_rcMargin, {0, 0, 0, 0}},                    // a bad value gives 0
        {"margin: 1em auto", &Rule::m_rcMargin, {0, 16, 0, 16}},
        {"margin: thick 3px", &Rule::m_rcMargin, {3, 0, 3, 0}},
        {"padding: 1pt 2px", &Rule::m_rcPadding, {2, 1, 2, 1}},
        {"ui-slice: 1px 2px 3px 4px", &Rule::m_rcSlice, {4, 1, 2, 3}},
        {"ui-background-slice: 6px", &Rule::m_rcBackgroundSlice, {6, 6, 6, 6}},
        {"ui-background-extend: 1px 2px", &Rule::m_rcBackgroundExtend, {2, 1, 2, 1}},
    };
    for (const auto& row : rows)
    {
        // A new span for each row keeps the items and rules of one declaration out of the next.
        StyledSpan span;
        const Rule rule = span.Declared(row.pszDeclaration);
        const RECT& rc = rule.*row.pBox;
        // The comparison is one bool, so the four actual sides are printed by hand; without them a
        // failure would not say which side is wrong.
        EXPECT_TRUE(SameRect(rc, row.rcExpected.left, row.rcExpected.top, row.rcExpected.right, row.rcExpected.bottom))
            << row.pszDeclaration << ": " << rc.left << " " << rc.top << " " << rc.right << " " << rc.bottom;
    }
}

// The per-side arrays are indexed 0 left, 1 right, 2 top, 3 bottom, which is neither the RECT
// order nor the CSS order. Longhands and box shorthands also treat bad values differently:
// "margin-left: -5px" keeps an earlier 3, while "margin: -5px" writes 0 on all sides.
TEST(RichCssProperties, PerSideParsers)
{
    const struct
    {
        // May hold several declarations, which are applied from left to right. That is how a row
        // shows whether a later refused value keeps the earlier one or wipes it.
        const char* pszDeclarations;
        // The lambdas give a plain yes or no, so a failing row reports its declaration text and
        // not the values found.
        std::function<bool(const Rule&)> check;
    } rows[] = {
        // Longhands: the last accepted value wins; negatives, keywords and
        // "inherit" are refused and leave the side as it was.
        {"margin-left: 3px; margin-left: -5px", [](const Rule& r) { return r.m_rcMargin.left == 3; }},
        {"margin-top: 4px 6px", [](const Rule& r) { return r.m_rcMargin.top == 6 && r.m_rcMargin.left == -1; }},
        {"margin-right: 4px inherit", [](const Rule& r) { return r.m_rcMargin.right == 4; }},
        {"padding-bottom: 2em", [](const Rule& r) { return r.m_rcPadding.bottom == 32; }},
        {"border-left-width: thin", [](const Rule& r) { return r.m_rcBorderWidth.left == -1; }},
        {"border-bottom-width: 3px 4px", [](const Rule& r) { return r.m_rcBorderWidth.bottom == 4; }},
        {"border-top-style: GROOVE", [](const Rule& r) { return r.m_nBorderStyle[2] == 7; }},
        {"border-right-style: hidden", [](const Rule& r) { return r.m_nBorderStyle[1] == 0; }},
        {"border-left-style: wavy", [](const Rule& r) { return r.m_nBorderStyle[0] == -1; }},
        {"border-bottom-color: navy", [](const Rule& r) { return r.m_clrBorder[3] == RGB(0, 0, 128); }},
        {"border-left-color: nonsense", [](const Rule& r) { return r.m_clrBorder[0] == 0; }},
        {"border-top-color: transparent", [](const Rule& r) { return r.m_clrBorder[2] == CLR_NOT_SET; }},
        {"border-top-color: inherit", [](const Rule& r) { return r.m_clrBorder[2] == CLR_NOT_SET; }},
        // Per-side shorthands spread their values as the box shorthands.
        {"border-color: red green",
         [](const Rule& r) {
             // Two values: red goes to top and bottom, indexes 2 and 3, and green to left and
             // right, indexes 0 and 1. The CSS name green is RGB(0, 128, 0), not full green.
             return r.m_clrBorder[2] == RGB(255, 0, 0) && r.m_clrBorder[3] == RGB(255, 0, 0) &&
                    r.m_clrBorder[0] == RGB(0, 128, 0) && r.m_clrBorder[1] == RGB(0, 128, 0);
         }},
        {"border-style: solid dotted double groove",
         [](const Rule& r) {
             // Four values run clockwise from the top: solid is 5 at index 2, dotted 3 at index 1,
             // double 6 at index 3 and groove 7 at index 0. A style that was not declared is -1,
             // since 0 is already taken by "hidden".
             return r.m_nBorderStyle[2] == 5 && r.m_nBorderStyle[1] == 3 && r.m_nBorderStyle[3] == 6 &&
                    r.m_nBorderStyle[0] == 7;
         }},
        {"border-width: 1px 2px 3px", [](const Rule& r) { return SameRect(r.m_rcBorderWidth, 2, 1, 2, 3); }},
        {"border-color: inherit",
         [](const Rule& r) { return r.m_clrBorder[0] == CLR_NOT_SET && r.m_clrBorder[3] == CLR_NOT_SET; }},
    };
    for (const auto& row : rows)
    {
        StyledSpan span;
        EXPECT_TRUE(row.check(span.Declared(row.pszDeclarations))) << row.pszDeclarations;
    }
    // Without a side nothing is parsed.
    StyledSpan span;
    // This part calls the parsers directly, because the flags that choose the sides cannot all be
    // false through a declaration. The same rule is passed to each call, so a refused call that
    // wrote something would show in the final rectangle.
    Rule rule;
    Item* pItem = span.m_layout.AddRoot();
    EXPECT_FALSE(pItem->ParseBorderStyle(rule, "solid", false, false, false, false));
    EXPECT_FALSE(pItem->ParseMargin(rule, span.m_parent, "1px", false, false, false, false));
    // The first flag is the left side and the last one the bottom, as the result shows: 1 at both
    // ends of the rectangle and -1, still unset, at top and right.
    EXPECT_TRUE(pItem->ParseMargin(rule, span.m_parent, "1px", true, false, false, true));
    EXPECT_TRUE(SameRect(rule.m_rcMargin, 1, -1, -1, 1));
}

// Unlike list-style and outline, these shorthands take width, style and colour in any order, and a
// repeated kind overwrites the earlier one: "solid 1px red 3px" ends with width 3. A part that is
// left out keeps its default, -1 for width and style and 0 for the colour.
TEST(RichCssProperties, BorderShorthands)
{
    const struct
    {
        const char* pszDeclaration;
        // All three arrays use the index order of m_nBorderStyle and m_clrBorder, so one loop
        // index serves them. "border-left: inherit" touches style and colour of its side but
        // leaves the width at -1, and "medium" is no accepted width either.
        int nWidth[4]; // left, right, top, bottom
        int nStyle[4];
        // A COLORREF holds red in its lowest byte, so the plain 255 in the rows is pure red.
        COLORREF clr[4];
    } rows[] = {
        {"border: 1px solid red", {1, 1, 1, 1}, {5, 5, 5, 5}, {255, 255, 255, 255}},
        {"border: solid 1px red 3px", {3, 3, 3, 3}, {5, 5, 5, 5}, {255, 255, 255, 255}},
        {"border: 2px inset", {2, 2, 2, 2}, {9, 9, 9, 9}, {0, 0, 0, 0}},
        {"border-left: inherit", {-1, -1, -1, -1}, {2, -1, -1, -1}, {CLR_NOT_SET, 0, 0, 0}},
        {"border-top: dashed 2px", {-1, -1, 2, -1}, {-1, -1, 4, -1}, {0, 0, 0, 0}},
        {"border-right: #0000ff", {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, RGB(0, 0, 255), 0, 0}},
        {"border-bottom: transparent medium", {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, 0, 0, CLR_NOT_SET}},
        {"border: none", {-1, -1, -1, -1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const auto& row : rows)
    {
        StyledSpan span;
        const Rule rule = span.Declared(row.pszDeclaration);
        // The widths are kept in a RECT, whose members run left, top, right, bottom. They are
        // copied into the side order of the arrays here; taking the RECT order would swap right
        // and top without any compile error.
        const LONG arrWidths[4] = {rule.m_rcBorderWidth.left, rule.m_rcBorderWidth.right, rule.m_rcBorderWidth.top,
                                   rule.m_rcBorderWidth.bottom};
        // EXPECT is used and not ASSERT, so a broken row reports all of its sides and the
        // remaining rows still run.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(row.nWidth[i], arrWidths[i]) << row.pszDeclaration << " side " << i;
            EXPECT_EQ(row.nStyle[i], rule.m_nBorderStyle[i]) << row.pszDeclaration << " side " << i;
            EXPECT_EQ(row.clr[i], rule.m_clrBorder[i]) << row.pszDeclaration << " side " << i;
        }
    }
}

// A staged shorthand tries its values against one kind at a time and moves on in a fixed order, so
// the same words in another order give another result. These rows pin that down, including the
// words that get lost; making the parsers tolerant of order would change them.
TEST(RichCssProperties, StagedShorthands)
{
    const struct
    {
        const char* pszDeclaration;
        std::function<bool(const Rule&)> check;
    } rows[] = {
        // list-style: image, then position, then type.
        {"list-style: square",
         [](const Rule& r) {
             // The word meets the image stage first and is the last value, so the type is never
             // reached and stays -1.
             return r.m_nListStyleType == -1 && r.m_nListStylePosition == 1 && r.m_strListStyleImage.IsEmpty();
         }},
        {"list-style-image: url(a.png); list-style: none inside square",
         [](const Rule& r) {
             // "none" satisfies the image stage and clears the image set by the declaration before
             // it. That moves "inside" to the position stage and "square" to the type stage, where
             // it is 3.
             return r.m_strListStyleImage.IsEmpty() && r.m_nListStylePosition == 0 && r.m_nListStyleType == 3;
         }},
        {"list-style: url(a.png) square",
         [](const Rule& r) { return r.m_strListStyleImage == "a.png" && r.m_nListStyleType == -1; }},
        {"list-style: url(a.png) outside disc",
         [](const Rule& r) { return r.m_nListStylePosition == 1 && r.m_nListStyleType == 2; }},
        // outline: colour, then style, then width.
        {"outline: red dashed 2px",
         [](const Rule& r) {
             // Each word meets its own stage. In the next row "dashed" stands where the colour is
             // expected, so neither style nor width is taken and both stay 0; the outline fields
             // use 0 as their untouched value where the borders use -1.
             return r.m_clrOutline == RGB(255, 0, 0) && r.m_nOutlineStyle == 2 && r.m_nOutlineWidth == 2;
         }},
        {"outline: dashed 2px", [](const Rule& r) { return r.m_nOutlineStyle == 0 && r.m_nOutlineWidth == 0; }},
        // background: colour, image, repeat, attachment, then positions.
        {"background: red url(back.png) repeat-x fixed",
         [](const Rule& r) {
             // Four values fill the first four stages and no position follows, yet the position
             // kind is 3. The colour kind 1 stands for a stated colour, as opposed to 0 for
             // transparent and 2 for inherited.
             return r.m_nBackgroundColorKind == 1 && r.m_clrBackground == RGB(255, 0, 0) &&
                    r.m_strBackgroundImage == "back.png" && r.m_nBackgroundRepeat == 1 &&
                    r.m_nBackgroundAttachment == 1 && r.m_nBackgroundPositionKind == 3;
         }},
        {"background: red url(b.png) no-repeat scroll left top",
         [](const Rule& r) { return r.m_nBackgroundPositionKind == 1 && r.m_nBackgroundPosition == 5; }},
        {"background: red url(b.png) no-repeat scroll 10px 20px",
         [](const Rule& r) {
             // Two lengths are stored as a point with kind 3, while keywords such as "left top"
             // give kind 1 and a combined code in m_nBackgroundPosition. A reader of the rule has
             // to look at the kind before it picks one of the two fields.
             return r.m_nBackgroundPositionKind == 3 && r.m_ptBackgroundPosition.x == 10 &&
                    r.m_ptBackgroundPosition.y == 20;
         }},
        // A position refused takes back everything but the colour kind.
        {"background: red url(b.png) no-repeat scroll 10px 20%",
         [](const Rule& r) {
             // The percentage in second place is what is refused. The kind stays 1 while the
             // colour is back to not set, so a kind of 1 alone does not prove that the rule holds
             // a colour.
             return r.m_nBackgroundColorKind == 1 && r.m_clrBackground == CLR_NOT_SET &&
                    r.m_strBackgroundImage.IsEmpty() && r.m_nBackgroundRepeat == 3 &&
                    r.m_nBackgroundPositionKind == 0 && r.m_ptBackgroundPosition.x == -1;
         }},
        {"background: red url(b.png) no-repeat scroll left top center",
         [](const Rule& r) { return r.m_strBackgroundImage.IsEmpty() && r.m_clrBackground == CLR_NOT_SET; }},
        // Values before an accepted colour are skipped.
        {"background: url(b.png)", [](const Rule& r) { return r.m_strBackgroundImage.IsEmpty(); }},
        {"background: a b c d e f g", [](const Rule& r) { return r.m_nBackgroundPositionKind == 0; }},
        // "inherit" takes the parent's whole background, colour included.
        {"background: inherit",
         [](const Rule& r) {
             // The kind becomes 2 although the parent's own kind is 1, while the colour, image and
             // position are the values given to m_parent in the StyledSpan constructor.
             return r.m_nBackgroundColorKind == 2 && r.m_clrBackground == RGB(4, 5, 6) &&
                    r.m_strBackgroundImage == "back.png" && r.m_nBackgroundPositionKind == 3 &&
                    r.m_ptBackgroundPosition.y == 12;
         }},
    };
    for (const auto& row : rows)
    {
        StyledSpan span;
        EXPECT_TRUE(row.check(span.Declared(row.pszDeclaration))) << row.pszDeclaration;
    }
}

// What a bad value does depends on the property. An unknown word after a good one resets some
// fields, so "ui-dock: left; ui-dock: middle" ends at 0 and "cursor: wait; cursor: grab" at 1,
// whereas the longhands of the margins keep the earlier value. A shared parser for keywords has to
// respect this.
TEST(RichCssProperties, ValuesOfTheProperties)
{
    // Lengths differ in how they treat a minus sign: word-spacing keeps -2, text-indent turns -4px
    // into 0, letter-spacing stays unset at -1pt, and min-width makes 7 of a bare -7 but
    // min-height 0 of -5px. Percentages for the width are capped, so 150% is stored as 100.
    const struct
    {
        // Where the order of declarations matters, the row states both. "text-align: justify;
        // direction: rtl" keeps the alignment 5, while "direction: rtl" alone sets it to 2, so
        // direction does not replace an alignment stated before it.
        const char* pszDeclarations;
        // Unset has more than one form. Extents use -1, but z-index can really be negative, as the
        // row with -3 shows, so it uses RICH_STYLE_NOT_SET, as do the offsets and the letter
        // spacing. A check written with the wrong marker would never match.
        std::function<bool(const Rule&)> check;
    } rows[] = {
        {"visibility: collapse", [](const Rule& r) { return r.m_nVisibility == 2; }},
        {"visibility: hidden visible", [](const Rule& r) { return r.m_nVisibility == 0; }}, // two values
        {"display: table-row-group", [](const Rule& r) { return r.m_nDisplay == 15; }},
        {"ui-dock: pre-left", [](const Rule& r) { return r.m_nDockSide == 6; }},
        {"ui-dock: left; ui-dock: middle", [](const Rule& r) { return r.m_nDockSide == 0; }},
        {"table-layout: fixed; empty-cells: hide; caption-side: bottom; border-collapse: collapse",
         [](const Rule& r) {
             // Zero is a stated value for some of these fields: "hide" gives 0 for the empty cells
             // and "collapse" gives 0 for the borders, so zero cannot be read as not declared.
             return r.m_nTableLayout == 1 && r.m_nEmptyCells == 0 && r.m_nCaptionSide == 1 && r.m_nBorderCollapse == 0;
         }},
        {"border-spacing: 2px 3pt",
         [](const Rule& r) { return r.m_sizeBorderSpacing.cx == 2 && r.m_sizeBorderSpacing.cy == 4; }},
        {"border-spacing: 7",
         [](const Rule& r) { return r.m_sizeBorderSpacing.cx == 7 && r.m_sizeBorderSpacing.cy == 7; }},
        {"border-spacing: 50%", [](const Rule& r) { return r.m_sizeBorderSpacing.cx == 0; }},
        {"border-spacing: inherit", [](const Rule& r) { return r.m_sizeBorderSpacing.cy == 6; }},
        // z-index: a whole number without unit, else auto.
        {"z-index: 5", [](const Rule& r) { return r.m_nZIndexKind == 2 && r.m_nZIndex == 5; }},
        {"z-index: -3", [](const Rule& r) { return r.m_nZIndexKind == 2 && r.m_nZIndex == -3; }},
        {"z-index: 5px", [](const Rule& r) { return r.m_nZIndexKind == 0 && r.m_nZIndex == RICH_STYLE_NOT_SET; }},
        {"z-index: 0", [](const Rule& r) { return r.m_nZIndexKind == 0 && r.m_nZIndex == RICH_STYLE_NOT_SET; }},
        {"z-index: 4; z-index: auto", [](const Rule& r) { return r.m_nZIndexKind == 0; }},
        {"z-index: inherit", [](const Rule& r) { return r.m_nZIndexKind == 2 && r.m_nZIndex == 7; }},
        // quotes: pairs only.
        {"quotes: x y",
         [](const Rule& r) {
             // An odd count drops the whole list, not just the last word, as the next row shows
             // with three values. Letters arrive in lower case: "A B c d" yields "a" as its first
             // opening quote.
             return r.m_listQuotes.GetCount() == 1 && r.m_listQuotes.GetHead().m_strOpen == "x" &&
                    r.m_listQuotes.GetHead().m_strClose == "y";
         }},
        {"quotes: x y z", [](const Rule& r) { return r.m_listQuotes.IsEmpty(); }},
        {"quotes: A B c d",
         [](const Rule& r) { return r.m_listQuotes.GetCount() == 2 && r.m_listQuotes.GetHead().m_strOpen == "a"; }},
        {"counter-reset: Item", [](const Rule& r) { return r.m_strContent == "item"; }},
        {"left: 5px; top: 10%; right: auto",
         [](const Rule& r) {
             // Each side has a pixel field and a percent field. The 10% for the top fills the
             // percent field and leaves the pixel field unset, and "auto" leaves the right side
             // unset too.
             return r.m_rcOffset.left == 5 && r.m_rcOffsetPercent.top == 10 && r.m_rcOffset.top == RICH_STYLE_NOT_SET &&
                    r.m_rcOffset.right == RICH_STYLE_NOT_SET;
         }},
        {"clip: rect(1px, 2px, 3px, 4px)",
         [](const Rule& r) { return r.m_nClipKind == 0 && SameRect(r.m_rcClip, 4, 1, 2, 3); }},
        {"clip: rect(1px, 2%, 3px, 4px)", [](const Rule& r) { return r.m_nClipKind == 1 && r.m_rcClip.top == -1; }},
        {"clip: rect(1px, 2px)", [](const Rule& r) { return r.m_nClipKind == 1 && r.m_rcClip.top == -1; }},
        {"cursor: pointer", [](const Rule& r) { return r.m_nCursor == 10; }},
        {"cursor: url(hand.cur)",
         [](const Rule& r) { return r.m_nCursor == 0 && r.m_strCursorUrl == "url(hand.cur)"; }},
        {"cursor: inherit", [](const Rule& r) { return r.m_nCursor == 0 && r.m_strCursorUrl == "url(hand.cur)"; }},
        {"cursor: wait; cursor: grab", [](const Rule& r) { return r.m_nCursor == 1; }},
        {"float: right; overflow: auto; position: fixed",
         [](const Rule& r) { return r.m_nFloat == 1 && r.m_nOverflow == 3 && r.m_nPosition == 1; }},
        {"ui-sbh: none; ui-sbv: visible", [](const Rule& r) { return r.m_nScrollBarH == 1 && r.m_nScrollBarV == 2; }},
        {"width: 50%; height: 120px",
         [](const Rule& r) { return r.m_sizeExtentPercent.cx == 50 && r.m_sizeExtent.cy == 120; }},
        {"width: 150%", [](const Rule& r) { return r.m_sizeExtentPercent.cx == 100 && r.m_sizeExtent.cx == -1; }},
        {"width: 30px; width: auto", [](const Rule& r) { return r.m_sizeExtent.cx == -1; }},
        {"max-width: none; max-height: 50%",
         [](const Rule& r) { return r.m_nMaxWidth == -1 && r.m_dMaxHeightPercent == 50.0; }},
        {"max-width: inherit", [](const Rule& r) { return r.m_nMaxWidth == 70; }},
        {"min-width: -7; min-height: -5px", [](const Rule& r) { return r.m_nMinWidth == 7 && r.m_nMinHeight == 0; }},
        {"min-width: none", [](const Rule& r) { return r.m_nMinWidth == 0; }}, // no "none" for minimums
        {"background-color: transparent",
         [](const Rule& r) { return r.m_nBackgroundColorKind == 0 && r.m_clrBackground == static_cast<COLORREF>(-2); }},
        {"background-position: right",
         [](const Rule& r) { return r.m_nBackgroundPositionKind == 1 && r.m_nBackgroundPosition == 11; }},
        {"white-space: pre-wrap", [](const Rule& r) { return r.m_nWhiteSpace == 4; }},
        {"font: bold 12px/14px Arial",
         [](const Rule& r) {
             // The slash splits font size and line height, 12 and 14, and "bold" is the weight
             // 700. The face name comes out in lower case, so font names from a rule must be
             // compared without regard to case.
             return r.m_nFontWeight == 700 && r.m_nFontSize == 12 && r.m_nLineHeight == 14 &&
                    r.m_strFontFace == "arial";
         }},
        {"text-indent: -4px", [](const Rule& r) { return r.m_nTextIndent == 0; }},
        {"text-indent: 1em", [](const Rule& r) { return r.m_nTextIndent == 16; }},
        {"text-align: justify; direction: rtl", [](const Rule& r) { return r.m_nTextAlign == 5; }},
        {"direction: rtl", [](const Rule& r) { return r.m_nTextAlign == 2; }},
        {"direction: ltr", [](const Rule& r) { return r.m_nTextAlign == 0; }},
        {"vertical-align: 3px", [](const Rule& r) { return r.m_nVerticalAlign == 3; }},
        {"vertical-align: super", [](const Rule& r) { return r.m_nVerticalAlign == 7; }},
        {"vertical-align: top; vertical-align: inherit", [](const Rule& r) { return r.m_nVerticalAlign == -1; }},
        {"text-decoration: line-through underline; text-decoration: none",
         [](const Rule& r) { return r.m_nUnderline == 1 && r.m_nStrikeOut == 1; }},
        {"text-transform: lowercase", [](const Rule& r) { return r.m_nTextTransform == 2; }},
        {"word-spacing: -2px; letter-spacing: 1em",
         [](const Rule& r) { return r.m_nWordSpacing == -2 && r.m_nLetterSpacing == 16; }},
        {"letter-spacing: -1pt", [](const Rule& r) { return r.m_nLetterSpacing == RICH_STYLE_NOT_SET; }},
        {"ui-can-be-hovered: yes; ui-can-be-disable: 0; ui-can-be-link: true",
         [](const Rule& r) {
             // These flags have three states: 2 for yes, 1 for no and 0 for not stated. "0"
             // therefore gives 1, and an unknown word such as "maybe" takes an earlier yes back to
             // 0.
             return r.m_states.m_nHover == 2 && r.m_states.m_nDisabled == 1 && r.m_states.m_nLink == 2;
         }},
        {"ui-can-be-hover: yes; ui-can-be-hover: maybe", [](const Rule& r) { return r.m_states.m_nHover == 0; }},
        {"ui-focus-on-make-selection: no; ui-focus-off-make-unselected-sibling: 1",
         [](const Rule& r) { return r.m_nFocusOnMakeSelected == 1 && r.m_nFocusOffMakeUnselectedSibling == 2; }},
        {"ui-list-navigation: list-x", [](const Rule& r) { return r.m_nListNavigation == 2; }},
        {"ui-list-navigation: sideways", [](const Rule& r) { return r.m_nListNavigation == 0; }},
        {"ui-draw-method: tile; ui-background-draw-method: mosaic",
         [](const Rule& r) { return r.m_nDrawMethod == 5 && r.m_nBackgroundDrawMethod == -1; }},
        {"ui-focus-ensure-visibility: ensure", [](const Rule& r) { return r.m_nFocusEnsureVisibility == 2; }},
        {"ui-delayed-draw: post-fixed-absolute", [](const Rule& r) { return r.m_nDelayedDraw == 4; }},
        {"ui-delayed-draw: inherit; ui-delayed-draw: later", [](const Rule& r) { return r.m_nDelayedDraw == 1; }},
        {"ui-sb-type: popover-light", [](const Rule& r) { return r.m_nScrollBarType == 3; }},
        {"ui-sb-type: hidden", [](const Rule& r) { return r.m_nScrollBarType == 5; }},
    };
    // The span lives until the check has run, and the rule is a temporary that lasts to the end of
    // the full expression, so the lambdas may take it by reference.
    for (const auto& row : rows)
    {
        StyledSpan span;
        EXPECT_TRUE(row.check(span.Declared(row.pszDeclarations))) << row.pszDeclarations;
    }
}

TEST(RichCssProperties, Transparency)
{
    const struct
    {
        const char* pszValue;
        // A number with a length unit is refused and gives -1, it is not read without its unit:
        // "200px" is not 200.
        int nAlpha;
    } rows[] = {
        {"128", 128},  {"300", 255},  {"-5", 0},   {"50%", 127},   {"60%", 153},
        {"100%", 255}, {"200px", -1}, {"2em", -1}, {"medium", -1}, {"inherit", -1}, // "inherit" holds "in"
    };
    for (const auto& row : rows)
    {
        StyledSpan span;
        // The text is kept in a named string because Declared takes a plain pointer; the string
        // must live until that call returns.
        const std::string strDeclaration = std::string("ui-transparency: ") + row.pszValue;
        EXPECT_EQ(row.nAlpha, span.Declared(strDeclaration.c_str()).m_nTransparency) << row.pszValue;
    }
    StyledSpan span;
    // The two properties have separate fields, so setting one must leave the other at -1. 25% of
    // 255 is 63.75 and is cut to 63.
    const Rule rule = span.Declared("ui-background-transparency: 25%");
    EXPECT_EQ(63, rule.m_nBackgroundTransparency);
    EXPECT_EQ(-1, rule.m_nTransparency);
}

// ---- the cascade with its properties ------------------------------------------------------------

// A document with its own style rules, resolved against a parent of 16
// pixels.
class StyledDocument
{
public:
    // The order matters: the resolution must be set before lengths are computed, the markup parsed
    // before the style sheets inside it can be attached, and the sheets attached before the styles
    // are resolved. The root is used without a check, so the markup must produce one.
    explicit StyledDocument(const char* pszMarkup)
    {
        m_holder.ApplyScreenDpi(96, 96);
        m_layout.ParseMarkup(pszMarkup);
        m_layout.AttachStyleSheets();
        // Font height and weight are the starting point of the whole document, because the root is
        // resolved against this description. The big and small test counts its steps from these 16
        // pixels.
        m_parent.m_font.m_lf.lfHeight = -16;
        m_parent.m_font.m_lf.lfWeight = 400;
        m_layout.GetRootItem()->ResolveStyles(nullptr, m_parent, 0);
    }
    // The element of that name after nIndex others in document order.
    Item* Nth(const char* pszName, int nIndex)
    {
        // The walk starts behind the root, so the root itself is never a match. The index is the
        // last operand of the condition and counts down for matching elements alone: Nth("tr", 2)
        // passes two rows and returns the third, across table borders.
        for (Item* pItem = m_layout.GetRootItem()->GetNextInDocument(); pItem != nullptr;
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_ELEMENT && pItem->m_strText == pszName && nIndex-- == 0)
                return pItem;
        // ADD_FAILURE marks the test as failed but lets it go on, so something that can be
        // dereferenced has to be returned. The root serves for that, and the checks that follow
        // may then report further mismatches.
        ADD_FAILURE() << "no " << pszName;
        return m_layout.GetRootItem();
    }
    Item* Find(const char* pszName) { return Nth(pszName, 0); }

    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    CExtRichStyleDescription m_parent;
};

TEST(RichCssCascade, BackgroundAndPositionAreNotInherited)
{
    // The outer quotes of the div's style are double and those of the span single; both forms
    // reach the parser. The children repeat none of the div's properties except position and top
    // on the span, so what they show beyond that would have leaked from the parent.
    StyledDocument doc("<div style=\"background: red url(back.png) repeat-x scroll; position: absolute; left: 5px; "
                       "top: 10%\"><p>x</p><span style='position: relative; top: 2px'>y</span></div>");
    const CExtRichStyleDescription& div = doc.Find("div")->GetStyle();
    EXPECT_EQ(RGB(255, 0, 0), div.m_clrBackground);
    EXPECT_EQ(CString("back.png"), div.m_strBackgroundImage);
    // Position codes seen in these tests are 0 for absolute, 1 for fixed, 2 for relative and 3 for
    // static. Zero is a real value here, not a missing one.
    EXPECT_EQ(0, div.m_nPosition);
    EXPECT_EQ(5, div.m_rcOffset.left);
    EXPECT_EQ(10, div.m_rcOffsetPercent.top);
    // A rule without background: transparent and without the image.
    const CExtRichStyleDescription& p = doc.Find("p")->GetStyle();
    // A resolved transparent background is -2, the same value that "background-color: transparent"
    // writes into a rule. It must not be confused with CLR_NOT_SET, which is -1 and means that
    // nothing was decided.
    EXPECT_EQ(static_cast<COLORREF>(-2), p.m_clrBackground);
    EXPECT_TRUE(p.m_strBackgroundImage.IsEmpty());
    // Static, without the offsets; another position keeps only its own.
    EXPECT_EQ(3, p.m_nPosition);
    EXPECT_EQ(RICH_STYLE_NOT_SET, p.m_rcOffset.left);
    EXPECT_EQ(RICH_STYLE_NOT_SET, p.m_rcOffsetPercent.top);
    const CExtRichStyleDescription& span = doc.Find("span")->GetStyle();
    // The span states a position of its own, which still does not bring in the div's offsets: left
    // stays unset instead of 5, and top is its own 2 pixels.
    EXPECT_EQ(2, span.m_nPosition);
    EXPECT_EQ(RICH_STYLE_NOT_SET, span.m_rcOffset.left);
    EXPECT_EQ(2, span.m_rcOffset.top);
}

TEST(RichCssCascade, TheFirstDockSideWins)
{
    // First means the order of the names in the class attribute, not in the sheet. For "c a" the
    // bottom of .c wins although .a stands earlier in the sheet; going by the sheet, the paragraph
    // would be docked left like the div.
    StyledDocument doc("<style>.a { display: ui-dock; ui-dock: left } .b { ui-dock: right } "
                       ".c { ui-dock: bottom }</style><div class='a b'>x</div><p class='c a'>y</p>"
                       "<em class=b>z</em>");
    // Left is 5 and bottom is 3. The div takes left from .a, which also supplies the docked
    // display, and the right side of .b comes too late.
    EXPECT_EQ(5, doc.Find("div")->GetStyle().m_nDockSide);
    EXPECT_EQ(3, doc.Find("p")->GetStyle().m_nDockSide);
    // Without the docked display the side is not taken.
    EXPECT_EQ(0, doc.Find("em")->GetStyle().m_nDockSide);
}

TEST(RichCssCascade, TableBordersAreBlackUnlessInherited)
{
    // The default style sheet gives tables gray borders; a class rule that
    // states no colour sets them back to black. Rows and cells take their
    // parent's colours only from an "inherit" of their own declarations: a
    // sheet's "inherit" is no colour to merge over the black of the rule
    // being collected.
    StyledDocument doc("<style>.plain { border-width: 1px }</style>"
                       "<table><tr><td>a</td></tr><tr style='border-color: inherit'><td>b</td></tr></table>"
                       "<table class=plain><tr style='border-color: inherit'><td>c</td></tr></table><p>d</p>");
    // The expected gray comes from the default sheet, so a change of the table colour there has to
    // be repeated here.
    const COLORREF clrGray = RGB(128, 128, 128);
    EXPECT_EQ(clrGray, doc.Nth("table", 0)->GetStyle().m_clrBorder[0]);
    // The first row declares nothing and stays black inside a gray table, so a border colour does
    // not pass down by itself.
    EXPECT_EQ(0u, doc.Nth("tr", 0)->GetStyle().m_clrBorder[2]);
    EXPECT_EQ(clrGray, doc.Nth("tr", 1)->GetStyle().m_clrBorder[2]);
    // This is the cell of the row that did inherit gray. The keyword works for one level: the row
    // takes the table's colour, but its cell has no "inherit" of its own and is black.
    EXPECT_EQ(0u, doc.Nth("td", 1)->GetStyle().m_clrBorder[3]);
    EXPECT_EQ(0u, doc.Nth("table", 1)->GetStyle().m_clrBorder[0]);
    // The third row of the document lies in the second table. It does inherit, but from a table
    // whose colour is already black, so 0 here is the parent's value.
    EXPECT_EQ(0u, doc.Nth("tr", 2)->GetStyle().m_clrBorder[1]);
    EXPECT_EQ(0u, doc.Find("p")->GetStyle().m_clrBorder[0]);
}

// Each nested element starts from the height already cut to whole pixels in its parent, not from
// an exact size carried along. Heights are negative as in LOGFONT, so cutting goes toward zero:
// 31.25 becomes -31.
TEST(RichCssCascade, BigAndSmallFactorsAreTruncatedAtEachStep)
{
    StyledDocument doc("<big>a<big>b<big>c</big></big></big><small>s<small>t</small></small>");
    Item* pBig = doc.Find("big");
    const LONG arrHeights[] = {-20, -25, -31}; // 16 * 1.25 = 20, 25, 31.25
    for (LONG nHeight : arrHeights)
    {
        // The assertion ends the test before a missing element is dereferenced. After the third
        // round there is no deeper element to find, and the loop ends before the pointer is used
        // again.
        ASSERT_NE(nullptr, pBig);
        EXPECT_EQ(nHeight, pBig->GetStyle().m_font.m_lf.lfHeight);
        pBig = pBig->FindChild("big");
    }
    // The search covers the whole document and finds the outer element first. From 16 pixels it
    // goes to 12, and the inner one goes from that 12 to 9.
    Item* pSmall = doc.Find("small");
    EXPECT_EQ(-12, pSmall->GetStyle().m_font.m_lf.lfHeight);
    EXPECT_EQ(-9, pSmall->FindChild("small")->GetStyle().m_font.m_lf.lfHeight);
}

} // namespace
