// The HTML attributes: what each one writes into the declared rule, the
// names an item registers with its document, and the class names a class
// attribute lists.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_html_attributes.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "text_fakes.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks how HTML attributes become fields of a declared style rule, and how they register names
// and class names. AttributedElement covers the whole path: it parses a mark-up text, finds the
// first element and asks it for its rule against a parent with known values. The table test
// applies a predicate to that rule. The registry tests look names up in the layout after the rule
// was asked for, and a changed attribute goes through a style reset and another GetStyleRule
// before it is looked up again.
typedef CExtRichContentItem Item;
typedef CExtRichStyleRule Rule;

// The first element of a mark-up text and its declared rule, against a
// parent of 16 pixels at 96 dpi, without style sheets.
class AttributedElement
{
public:
    explicit AttributedElement(const char* pszMarkup)
    {
        // Point lengths become pixels by this resolution, so it has to be set before the rule is
        // computed: 3pt is 3 * 96 / 72 = 4.
        m_holder.ApplyScreenDpi(96, 96);
        // These two parent values feed the relative rows of the table: 2em is 2 * 16 = 32, and
        // min-height=inherit takes the 21.
        m_parent.m_font.m_lf.lfHeight = -16;
        m_parent.m_nMinHeight = 21;
        m_layout.ParseMarkup(pszMarkup);
        // Walks the items in document order and passes over those of another kind. Without an
        // element the pointer stays null and the rule keeps its constructed values.
        for (Item* pItem = m_layout.GetRootItem(); pItem != nullptr && m_pElement == nullptr;
             pItem = pItem->GetNextInDocument())
            if (pItem->m_nKind == Item::ITEM_ELEMENT)
                m_pElement = pItem;
        if (m_pElement != nullptr)
            m_pElement->GetStyleRule(m_rule, m_parent);
    }

    // Members are built in this order and destroyed in reverse, so the holder is there before the
    // layout and outlives it. m_pElement points into m_layout and is valid no longer than this
    // object.
    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    CExtRichStyleDescription m_parent;
    Item* m_pElement = nullptr;
    Rule m_rule;
};

int ScreenDpiY()
{
    HDC hScreen = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    return nDpi;
}

TEST(RichHtmlAttributes, WhatEachAttributeDeclares)
{
    const struct
    {
        const char* pszMarkup;
        // Undeclared extents and alignments show as -1, so several checks also look at a field the
        // attribute must leave alone. Values out of range are corrected: height=200% is held at
        // 100, colspan=0 becomes 1 and max-height=-8 becomes 8. The text '4 columns' still counts
        // as 4.
        std::function<bool(const Rule&)> check;
    } rows[] = {
        {"<hr noshade=1>", [](const Rule& r) { return r.m_nNoShade == 1; }},
        {"<hr noshade=''>", [](const Rule& r) { return r.m_nNoShade == 0; }}, // an empty value is ignored
        {"<font face=' Courier New '>", [](const Rule& r) { return r.m_strFontFace == "courier new"; }},
        {"<td BGCOLOR=red>",
         [](const Rule& r) { return r.m_nBackgroundColorKind == 1 && r.m_clrBackground == RGB(255, 0, 0); }},
        {"<td bgcolor=nonsense>",
         [](const Rule& r) { return r.m_nBackgroundColorKind == 0 && r.m_clrBackground == static_cast<COLORREF>(-1); }},
        {"<img align=right>", [](const Rule& r) { return r.m_nFloat == 1 && r.m_nTextAlign == -1; }},
        {"<img align=char>", [](const Rule& r) { return r.m_nFloat == 0 && r.m_nTextAlign == -1; }},
        {"<div align=center>", [](const Rule& r) { return r.m_nTextAlign == 1 && r.m_nFloat == 2; }},
        {"<td valign=center>", [](const Rule& r) { return r.m_nVerticalAlign == 2; }},
        {"<td valign=baseline>", [](const Rule& r) { return r.m_nVerticalAlign == 5; }},
        {"<td valign=sideways>", [](const Rule& r) { return r.m_nVerticalAlign == -1; }},
        {"<table border=2>",
         [](const Rule& r) {
             return r.m_rcBorderWidth.left == 2 && r.m_rcBorderWidth.top == 2 && r.m_rcBorderWidth.right == 2 &&
                    r.m_rcBorderWidth.bottom == 2;
         }},
        {"<table border=x>",
         [](const Rule& r) { return r.m_rcBorderWidth.left == 0 && r.m_rcBorderWidth.bottom == 0; }},
        {"<table cellpadding=3pt>",
         [](const Rule& r) { return r.m_rcCellPadding.top == 4 && r.m_rcCellPadding.right == 4; }},
        {"<table cellspacing=4>",
         [](const Rule& r) { return r.m_sizeCellSpacing.cx == 4 && r.m_sizeCellSpacing.cy == 4; }},
        {"<td width=50% height=30>",
         [](const Rule& r) {
             // Percentages and pixel lengths go to different fields: width=50% fills the percent
             // extent and leaves the pixel width at -1.
             return r.m_sizeExtentPercent.cx == 50 && r.m_sizeExtent.cy == 30 && r.m_sizeExtent.cx == -1;
         }},
        {"<td width=120 height=200%>",
         [](const Rule& r) { return r.m_sizeExtent.cx == 120 && r.m_sizeExtentPercent.cy == 100; }},
        {"<td colspan=3 rowspan=2>", [](const Rule& r) { return r.m_sizeSpan.cx == 3 && r.m_sizeSpan.cy == 2; }},
        {"<td colspan=0 rowspan=x>", [](const Rule& r) { return r.m_sizeSpan.cx == 1 && r.m_sizeSpan.cy == 1; }},
        {"<td colspan='4 columns'>", [](const Rule& r) { return r.m_sizeSpan.cx == 4; }},
        {"<div max-width=50%>",
         [](const Rule& r) {
             return r.m_dMaxWidthPercent == 50.0 && r.m_dMinWidthPercent == -1.0 && r.m_nMaxWidth == -1;
         }},
        {"<div min-height=auto max-height=-8>",
         [](const Rule& r) { return r.m_nMinHeight == -1 && r.m_nMaxHeight == 8; }},
        {"<div min-height=inherit min-width=2em>",
         [](const Rule& r) { return r.m_nMinHeight == 21 && r.m_nMinWidth == 32; }},
        {"<div max-width=none>", [](const Rule& r) { return r.m_nMaxWidth == 0; }}, // "auto" is the word here
        {"<div width='' size=''>", [](const Rule& r) { return r.m_sizeExtent.cx == -1 && r.m_nFontSize == 0; }},
        {"<div unknown=5 style2=x>", [](const Rule& r) { return r.m_sizeExtent.cx == -1; }},
    };
    for (const auto& row : rows)
    {
        AttributedElement element(row.pszMarkup);
        ASSERT_NE(nullptr, element.m_pElement) << row.pszMarkup;
        EXPECT_TRUE(row.check(element.m_rule)) << row.pszMarkup;
    }
}

TEST(RichHtmlAttributes, SizeInPointsOfTheScreen)
{
    // 3 at 96 dpi: MulDiv(3, 96, 72) = 4, MulDiv(4, 7, 3) = 9.
    AttributedElement element("<font size=3>");
    // The size is converted with the real screen's resolution, not the fixture's 96, so the
    // expected value is computed from it and the literal 9 is checked just for a 96 dpi screen.
    const int nDpi = ScreenDpiY();
    EXPECT_EQ(::MulDiv(::MulDiv(3, nDpi, 72), 7, 3), element.m_rule.m_nFontSize);
    if (nDpi == 96)
    {
        EXPECT_EQ(9, element.m_rule.m_nFontSize);
    }
    AttributedElement relative("<font size=+2>");
    EXPECT_DOUBLE_EQ(3.0, relative.m_rule.m_dFontSizeFactor);
    EXPECT_EQ(0, relative.m_rule.m_nFontSize);
}

TEST(RichHtmlAttributes, NamesRegisterWithTheDocument)
{
    // The mark-up parser lower-cases whole tags, values too.
    AttributedElement element("<div id=Main uiidsrc=Drag uiiddst=Drop name=Field>x</div>");
    Item* pDiv = element.m_pElement;
    EXPECT_EQ(CString("main"), pDiv->GetId());
    EXPECT_EQ(pDiv, element.m_layout.FindById("MAIN"));
    EXPECT_EQ(pDiv, element.m_layout.FindBySourceId("drag"));
    EXPECT_EQ(pDiv, element.m_layout.FindByDestinationId("Drop"));
    EXPECT_EQ(pDiv, element.m_layout.FindByName("field"));
    EXPECT_EQ(nullptr, element.m_layout.FindByName("Field")); // names are case-sensitive
    // A new value moves the item in the registry.
    Item* pName = pDiv->FindAttribute("name");
    ASSERT_NE(nullptr, pName);
    // Written to the attribute item directly, the value bypasses the parser and keeps its capital
    // letter.
    pName->m_strValue = "Other";
    // The new value reaches the registry through this reset and the GetStyleRule after it; by then
    // the old name must be gone.
    pDiv->ResetStyles(false, true, true);
    CExtRichStyleRule rule;
    pDiv->GetStyleRule(rule, element.m_parent);
    EXPECT_EQ(nullptr, element.m_layout.FindByName("field"));
    EXPECT_EQ(pDiv, element.m_layout.FindByName("Other"));
}

TEST(RichHtmlAttributes, ClassNamesAreSplitAtSingleBlanks)
{
    AttributedElement element("<td class='One  Two'>x</td>");
    ASSERT_NE(nullptr, element.m_pElement->m_pListClassNames);
    std::vector<std::string> names;
    for (POSITION pos = element.m_pElement->m_pListClassNames->GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<LPCTSTR>(element.m_pElement->m_pListClassNames->GetNext(pos)));
    // The two blanks in a row enclose an empty name, which is kept. Three names, each stored plain
    // and then with the tag in front, give six entries.
    EXPECT_EQ((std::vector<std::string>{"one", "td.one", "", "td.", "two", "td.two"}), names);
}

} // namespace
