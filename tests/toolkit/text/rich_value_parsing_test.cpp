// Property values: lengths with their unit search, colours in every
// notation (the named colours checked against the X11 colour list of the
// build machine), and the keyword parsers with the quirks they keep.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/rich_color_names.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_rule.h"

#include "rich_test_layout.h"
#include "text_fakes.h"

#include <cstring>
#include <set>
#include <string>

namespace {

typedef CExtRichContentItem Item;

// The sign of lfHeight matters to Windows fonts: negative is a character height, positive a cell
// height. The table of lengths passes both (-20 and 20), so that the percentage rows show whether
// the sign leaks into the result.
CExtRichStyleDescription StyleWithFontHeight(LONG nHeight)
{
    CExtRichStyleDescription style;
    style.m_font.m_lf.lfHeight = nHeight;
    return style;
}

// Relative units resolve against the reference font's height without its sign, so 2.5em at -12 is
// 30. Absolute units go through the screen resolution: at 96 dpi 12pt is 12 * 96 / 72 = 16, and
// 10mm is 37.8, rounded to 38. Pixels and "ex" are cut instead: 12.9PX gives 12 and 3.7ex gives 3.
// Text that yields no usable length returns the default passed in, here -1.
TEST(RichValueParsing, Lengths)
{
    FakePmHolder holder(6, 1);
    // The expected values of the in, pt, cm, mm and pc rows hold for 96 dpi only, so the
    // resolution is set before any row is parsed.
    holder.ApplyScreenDpi(96, 96);
    FixedRunLayout layout;
    const struct
    {
        const char* pszText;
        LONG nReferenceHeight;
        // Matters for the "-10%" rows: when false, the factor comes from the default (-1 / 100 =
        // -0.01); when true, the factor is the parsed -0.1, while the returned length is -1 in
        // both.
        bool bAllowNegative;
        int nResult;
        // The percentage as a fraction, 1.5 for "150%"; 0.0 for a value that is not a percentage.
        double dFactor;
        bool bPercent;
        // Set for a bare number and also for "auto", but not for "medium", "THICK" or an empty
        // text, although these have no unit either.
        bool bNoUnit;
    } rows[] = {
        {"2.5em", -12, false, 30, 0.0, false, false},
        {"1__qem", -12, false, 12, 0.0, false, false}, // "__qem" holds "em"
        {"1.5in", -12, false, 144, 0.0, false, false},
        {"-4px", -12, false, -4, 0.0, false, false}, // px keeps its sign
        {"12.9PX", -12, false, 12, 0.0, false, false},
        {"-4pt", -12, false, -1, 0.0, false, false}, // negative: the default
        {"12pt", -12, false, 16, 0.0, false, false},
        {"2.54cm", -12, false, 96, 0.0, false, false},
        {"10mm", -12, false, 38, 0.0, false, false},
        {"1pc", -12, false, 16, 0.0, false, false},
        {"3.7ex", -12, false, 3, 0.0, false, false},
        {"5", -12, false, 5, 0.0, false, true},
        {"-5", -12, false, -1, 0.0, false, true},
        {"medium", -12, false, -1, 0.0, false, false},
        {"THICK", -12, false, -1, 0.0, false, false},
        {"", -12, false, -1, 0.0, false, false},
        {"150%", 20, false, 30, 1.5, true, false},
        {" 50 %", -20, false, 10, 0.5, true, false},
        {"-10%", 20, false, -1, -0.01, true, false}, // refused: the default's factor
        {"-10%", 20, true, -1, -0.1, true, false},
        {"auto", -12, false, 0, 0.0, false, true},
    };
    for (const auto& row : rows)
    {
        const CExtRichStyleDescription reference = StyleWithFontHeight(row.nReferenceHeight);
        // The outputs start with values that the rows without a percentage contradict (7.0 and
        // true), so a parser that returned early without writing them would fail here.
        double dFactor = 7.0;
        bool bPercent = true, bNoUnit = true;
        EXPECT_EQ(row.nResult, layout.ParseLength(row.pszText, true, reference, -1, &dFactor, &bPercent, &bNoUnit,
                                                  row.bAllowNegative))
            << row.pszText;
        EXPECT_DOUBLE_EQ(row.dFactor, dFactor) << row.pszText;
        EXPECT_EQ(row.bPercent, bPercent) << row.pszText;
        EXPECT_EQ(row.bNoUnit, bNoUnit) << row.pszText;
    }
    // A null text gives the default unchanged, and the three output pointers may be null when the
    // caller wants the length alone.
    EXPECT_EQ(42, layout.ParseLength(nullptr, true, CExtRichStyleDescription::GetDefault(), 42, nullptr, nullptr,
                                     nullptr, false));
    // The axis follows the screen's resolution in that direction.
    holder.ApplyScreenDpi(96, 120);
    // The second argument picks the axis: true is horizontal (96 dpi, so 1in is 96), false is
    // vertical (120 dpi, so 1in is 120).
    EXPECT_EQ(96, layout.ParseLength("1in", true, CExtRichStyleDescription::GetDefault(), -1, nullptr, nullptr, nullptr,
                                     false));
    EXPECT_EQ(120, layout.ParseLength("1in", false, CExtRichStyleDescription::GetDefault(), -1, nullptr, nullptr,
                                      nullptr, false));
}

// Hex digits are read in pairs after blanks are dropped; a pair that is incomplete or not
// hexadecimal counts as 0, so "#abcde" is ab, cd, 0 and even "#" is black rather than the default.
// rgb() components are held to 0..255 (300 becomes 255, -5 becomes 0) and may be separated by
// semicolons. hsl() is stricter: the hue must have no percent sign, the other two must have one,
// and a fourth value refuses the whole text.
TEST(RichValueParsing, Colours)
{
    FixedRunLayout layout;
    // A colour that no valid row expects except "RGB(1;2;3)", so a fallback to the default is told
    // apart from a parsed black.
    const COLORREF clrDefault = RGB(1, 2, 3);
    const struct
    {
        const char* pszText;
        COLORREF clrExpected;
    } rows[] = {
        {"#FF8000", RGB(255, 128, 0)},
        {"#abc", RGB(0xab, 0, 0)},
        {"#abcd", RGB(0xab, 0xcd, 0)},
        {"#abcde", RGB(0xab, 0xcd, 0)},
        {"#x", RGB(0, 0, 0)},
        {"#", RGB(0, 0, 0)},
        {"#zz00zz", RGB(0, 0, 0)},
        {" # f f 0 0 0 0 ", RGB(255, 0, 0)},
        {"rgb(100%, 50%, 0)", RGB(255, 128, 0)},
        {"rgb(300,-5,12)", RGB(255, 0, 12)},
        {"RGB(1;2;3)", RGB(1, 2, 3)},
        {"rgb(,,)", clrDefault}, // shorter than rgb() allows
        {"rgb( , ,255)", RGB(0, 0, 255)},
        {"rgb(1,2)", clrDefault},
        {"rgb(1,2,3", clrDefault},
        {"hsl(120, 100%, 25%)", HLStoRGB(1.0 / 3.0, 0.25, 1.0)},
        {"hsl(0, 0%, 100%)", RGB(255, 255, 255)},
        {"hsl(120, 100, 25%)", clrDefault},
        {"hsl(120%, 100%, 25%)", clrDefault},
        {"hsl(120, 100%, 25%, 1%)", clrDefault},
        {"navy", RGB(0, 0, 128)},
        {"NAVY", RGB(0, 0, 128)},
        {"Navy", RGB(0, 0, 128)},
        {"navyblue", RGB(0, 0, 128)},
        {"gray", RGB(128, 128, 128)},
        {"grey", RGB(128, 128, 128)},
        {"rebeccapurple", clrDefault}, // not a colour of this engine
        {"buttonface", ::GetSysColor(COLOR_BTNFACE)},
        {"ButtonText", ::GetSysColor(COLOR_BTNTEXT)},
        {"ThreeDLightShadow", ::GetSysColor(COLOR_3DHIGHLIGHT)},
        {"InfoBackground", ::GetSysColor(COLOR_INFOBK)},
        {"nonsense", clrDefault},
        {" \t", clrDefault},
        {"", clrDefault},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.clrExpected, layout.ParseColor(row.pszText, clrDefault)) << row.pszText;
    EXPECT_EQ(clrDefault, layout.ParseColor(nullptr, clrDefault));
    // Pure green at half intensity.
    EXPECT_EQ(RGB(0, 127, 0), layout.ParseColor("hsl(120, 100%, 25%)", clrDefault));
}

TEST(RichValueParsing, HashAbcIsRedOnly)
{
    // Three digits are not doubled up: "#abc" is read as pairs, red 0xab,
    // and nothing is left for green and blue.
    FixedRunLayout layout;
    // The default -1 has its high byte set, which RGB() never produces, so a refused text could
    // not be mistaken for a colour.
    EXPECT_EQ(RGB(0xab, 0, 0), layout.ParseColor("#abc", static_cast<COLORREF>(-1)));
    EXPECT_EQ(RGB(0xab, 0, 0), layout.ParseColor("#ABC", static_cast<COLORREF>(-1)));
}

// The members' order is that of the entries in x11_colors.inc, which are included as plain
// aggregate initialisers: name, red, green, blue.
struct X11Color
{
    const char* pszName;
    int nRed, nGreen, nBlue;
};

// The colours of the X11 rgb.txt of the build machine (names lower-cased,
// blanks removed).
const X11Color g_arrX11Colors[] = {
#include "x11_colors.inc"
};

// Checks the table of named colours three ways: its names are in strictly ascending strcmp order,
// which also rules out duplicates; the parser returns each entry's own value; and that value
// matches X11 wherever the name exists there.
TEST(RichValueParsing, NamedColoursAgreeWithX11)
{
    int nCount = 0;
    const RichNamedColor* pColors = GetNamedColors(nCount);
    // The size is asserted, not just expected, because the loop below indexes the table by it.
    // Adding a colour means changing this number.
    ASSERT_EQ(148, nCount);
    // X11 gives these five names other values than the CSS colour keywords.
    const std::set<std::string> setDifferent = {"gray", "green", "grey", "maroon", "purple"};
    FixedRunLayout layout;
    int nCompared = 0;
    for (int i = 0; i < nCount; ++i)
    {
        const std::string strName = pColors[i].pszName;
        if (i > 0)
        {
            // Strict order by bytes: a new name must be inserted at its sorted place and in lower
            // case like its neighbours, since capitals sort before small letters.
            EXPECT_LT(std::strcmp(pColors[i - 1].pszName, pColors[i].pszName), 0) << strName;
        }
        EXPECT_EQ(pColors[i].clr, layout.ParseColor(pColors[i].pszName, static_cast<COLORREF>(-1))) << strName;
        for (const X11Color& x11 : g_arrX11Colors)
        {
            if (strName != x11.pszName)
                continue;
            const COLORREF clrX11 = RGB(x11.nRed, x11.nGreen, x11.nBlue);
            if (setDifferent.count(strName) != 0)
            {
                EXPECT_NE(clrX11, pColors[i].clr) << strName;
            }
            else
            {
                EXPECT_EQ(clrX11, pColors[i].clr) << strName;
            }
            // Counts matches, so that an empty or badly spelt X11 list cannot let the test pass
            // without comparing anything.
            ++nCompared;
        }
    }
    // Old and new X11 lists share at least 140 of the names.
    EXPECT_GE(nCompared, 140);
    // The lambda counts how many of the 28 listed names are found; a negative index means not
    // found. A failure shows how many were recognised, not which one is missing.
    EXPECT_EQ(28, [] {
        int n = 0;
        for (const char* pszName : {"ActiveBorder",   "ActiveCaption",   "AppWorkspace",
                                    "Background",     "ButtonFace",      "ButtonHighlight",
                                    "ButtonShadow",   "ButtonText",      "CaptionText",
                                    "GrayText",       "Highlight",       "HighlightText",
                                    "InactiveBorder", "InactiveCaption", "InactiveCaptionText",
                                    "InfoBackground", "InfoText",        "Menu",
                                    "MenuText",       "Scrollbar",       "ThreeDDarkShadow",
                                    "ThreeDFace",     "ThreeDHighlight", "ThreeDLightShadow",
                                    "ThreeDShadow",   "Window",          "WindowFrame",
                                    "WindowText"})
            n += FindSystemColorIndex(pszName) >= 0 ? 1 : 0;
        return n;
    }());
}

// ---- keyword parsers ---------------------------------------------------------------------

class RichKeywordParsers : public testing::Test
{
protected:
    void SetUp() override
    {
        m_holder.ApplyScreenDpi(96, 96);
        m_pRoot = m_layout.AddRoot();
        m_pItem = m_layout.AddElement(m_pRoot, "p");
        // The base for relative sizes: "2em" in the Fonts test becomes 2 * 16 = 32.
        m_parent.m_font.m_lf.lfHeight = -16;
    }

    FakePmHolder m_holder{6, 1};
    FixedRunLayout m_layout;
    // Both items belong to m_layout, which took them in AddItem; the fixture must not delete them.
    Item* m_pRoot = nullptr;
    Item* m_pItem = nullptr;
    CExtRichStyleDescription m_parent;
    CExtRichStyleRule m_rule;
};

// Black and "invert" both store 0, so the rule cannot tell them apart afterwards. Blanks around
// "invert" are dropped but its case is not folded. "inherit" copies the parent's colour at once
// instead of leaving a mark to resolve later.
TEST_F(RichKeywordParsers, OutlineBlackIsTheInvertMarker)
{
    EXPECT_TRUE(m_pItem->ParseOutlineColor(m_rule, m_parent, "black"));
    EXPECT_EQ(0u, m_rule.m_clrOutline);
    m_rule.Reset();
    EXPECT_TRUE(m_pItem->ParseOutlineColor(m_rule, m_parent, " invert "));
    EXPECT_EQ(0u, m_rule.m_clrOutline);
    EXPECT_FALSE(m_pItem->ParseOutlineColor(m_rule, m_parent, "INVERT")); // not lower-cased: no colour
    m_parent.m_clrOutline = RGB(1, 2, 3);
    EXPECT_TRUE(m_pItem->ParseOutlineColor(m_rule, m_parent, "inherit"));
    EXPECT_EQ(RGB(1, 2, 3), m_rule.m_clrOutline);
}

TEST_F(RichKeywordParsers, Fonts)
{
    EXPECT_TRUE(m_pItem->ParseFontWeight(m_rule, m_parent, "bolder"));
    // "bolder" is kept as an increase of 300 beside an unset absolute weight of 0; the sum has to
    // wait for the weight it applies to.
    EXPECT_EQ(300, m_rule.m_nFontWeightDelta);
    EXPECT_EQ(0, m_rule.m_nFontWeight);
    EXPECT_FALSE(m_pItem->ParseFontWeight(m_rule, m_parent, "inherit"));
    EXPECT_TRUE(m_pItem->ParseFontWeight(m_rule, m_parent, "5"));
    EXPECT_EQ(5, m_rule.m_nFontWeight); // no validation
    EXPECT_TRUE(m_pItem->ParseFontWeight(m_rule, m_parent, "bold"));
    EXPECT_EQ(700, m_rule.m_nFontWeight);

    EXPECT_TRUE(m_pItem->ParseFontSize(m_rule, m_parent, "150%"));
    // Percentages, and "smaller" below, are stored as a factor; "x-large" and "2em" are stored as
    // a size in pixels.
    EXPECT_DOUBLE_EQ(1.5, m_rule.m_dFontSizeFactor);
    EXPECT_FALSE(m_pItem->ParseFontSize(m_rule, m_parent, "0"));
    EXPECT_TRUE(m_pItem->ParseFontSize(m_rule, m_parent, "x-large"));
    EXPECT_EQ(24, m_rule.m_nFontSize);
    EXPECT_TRUE(m_pItem->ParseFontSize(m_rule, m_parent, "2em"));
    EXPECT_EQ(32, m_rule.m_nFontSize);
    EXPECT_TRUE(m_pItem->ParseFontSize(m_rule, m_parent, "smaller"));
    EXPECT_DOUBLE_EQ(0.75, m_rule.m_dFontSizeFactor);

    // A number is a factor of the lines' own height, fractions included.
    EXPECT_TRUE(m_pItem->ParseLineHeight(m_rule, m_parent, "2"));
    EXPECT_DOUBLE_EQ(2.0, m_rule.m_dLineHeightFactor);
    EXPECT_EQ(-1, m_rule.m_nLineHeight);
    EXPECT_TRUE(m_pItem->ParseLineHeight(m_rule, m_parent, "1.5"));
    EXPECT_DOUBLE_EQ(1.5, m_rule.m_dLineHeightFactor);
    EXPECT_TRUE(m_pItem->ParseLineHeight(m_rule, m_parent, "normal"));
    // The preceding call left a factor of 1.5, so these two checks show that "normal" actively
    // puts the factor back to 1.0.
    EXPECT_EQ(-1, m_rule.m_nLineHeight);
    EXPECT_DOUBLE_EQ(1.0, m_rule.m_dLineHeightFactor);
    EXPECT_TRUE(m_pItem->ParseLineHeight(m_rule, m_parent, "120%"));
    EXPECT_DOUBLE_EQ(1.2, m_rule.m_dLineHeightFactor);
    EXPECT_FALSE(m_pItem->ParseLineHeight(m_rule, m_parent, "0"));

    EXPECT_TRUE(m_pItem->ParseFontFamily(m_rule, m_parent, "Courier New"));
    // The face name is stored in lower case, and "Inherit" is refused whatever its capitals.
    EXPECT_EQ(CString("courier new"), m_rule.m_strFontFace);
    EXPECT_FALSE(m_pItem->ParseFontFamily(m_rule, m_parent, "Inherit"));
    EXPECT_FALSE(m_pItem->ParseFontFamily(m_rule, m_parent, ""));
    EXPECT_TRUE(m_pItem->ParseFontStyle(m_rule, m_parent, "oblique"));
    EXPECT_EQ(1, m_rule.m_nItalic);
    EXPECT_TRUE(m_pItem->ParseFontStyle(m_rule, m_parent, "normal"));
    EXPECT_EQ(0, m_rule.m_nItalic);
}

TEST_F(RichKeywordParsers, ListsOutlinesOffsetsAndBackgrounds)
{
    EXPECT_TRUE(m_pItem->ParseListStyleImage(m_rule, m_parent, "url('a.png')"));
    EXPECT_EQ(CString("a.png"), m_rule.m_strListStyleImage);
    // "ruler.png" starts with letters of "url": a parser that trimmed those characters one by one,
    // instead of removing the prefix, would leave "er.png".
    EXPECT_TRUE(m_pItem->ParseListStyleImage(m_rule, m_parent, "url(ruler.png)"));
    EXPECT_EQ(CString("ruler.png"), m_rule.m_strListStyleImage);
    EXPECT_FALSE(m_pItem->ParseListStyleImage(m_rule, m_parent, "ruler.png"));
    EXPECT_TRUE(m_pItem->ParseListStyleType(m_rule, m_parent, " Upper-Roman "));
    EXPECT_EQ(11, m_rule.m_nListStyleType);
    EXPECT_FALSE(m_pItem->ParseListStylePosition(m_rule, m_parent, "middle"));

    EXPECT_TRUE(m_pItem->ParseOutlineStyle(m_rule, m_parent, "groove"));
    EXPECT_EQ(5, m_rule.m_nOutlineStyle);
    EXPECT_TRUE(m_pItem->ParseOutlineWidth(m_rule, m_parent, "thick"));
    EXPECT_EQ(7, m_rule.m_nOutlineWidth);
    // Unlike a general length, an outline width needs a unit: a bare number and a percentage are
    // both refused.
    EXPECT_FALSE(m_pItem->ParseOutlineWidth(m_rule, m_parent, "4"));
    EXPECT_FALSE(m_pItem->ParseOutlineWidth(m_rule, m_parent, "4%"));

    // The last argument selects the side, 0 for left and 3 for bottom. Percentages and pixels go
    // to separate rectangles, and the one not used stays RICH_STYLE_NOT_SET.
    m_pItem->ParseOffset(m_rule, m_parent, "50%", 0);
    EXPECT_EQ(50, m_rule.m_rcOffsetPercent.left);
    EXPECT_EQ(RICH_STYLE_NOT_SET, m_rule.m_rcOffset.left);
    m_pItem->ParseOffset(m_rule, m_parent, "-7px", 3);
    EXPECT_EQ(-7, m_rule.m_rcOffset.bottom);
    EXPECT_EQ(RICH_STYLE_NOT_SET, m_rule.m_rcOffsetPercent.bottom);
    m_pItem->ParseOffset(m_rule, m_parent, "auto", 3);
    // "auto" does not clear the side: the -7 from the call before is still there.
    EXPECT_EQ(-7, m_rule.m_rcOffset.bottom);

    EXPECT_TRUE(m_pItem->ParseBackgroundColor(m_rule, m_parent, "transparent"));
    EXPECT_EQ(0, m_rule.m_nBackgroundColorKind);
    // Transparent has its own marker, -2 with kind 0, distinct from the -1 used elsewhere here as
    // a default colour. The keyword is matched in lower case only.
    EXPECT_EQ(static_cast<COLORREF>(-2), m_rule.m_clrBackground);
    EXPECT_TRUE(m_pItem->ParseBackgroundColor(m_rule, m_parent, "#102030"));
    EXPECT_EQ(1, m_rule.m_nBackgroundColorKind);
    EXPECT_FALSE(m_pItem->ParseBackgroundColor(m_rule, m_parent, "Transparent"));
    // Brackets and quotes are stripped even when unbalanced and without "url", whereas the list
    // image above insists on "url(".
    EXPECT_TRUE(m_pItem->ParseBackgroundImage(m_rule, m_parent, "((back.png'))"));
    EXPECT_EQ(CString("back.png"), m_rule.m_strBackgroundImage);
    EXPECT_EQ(3, m_rule.m_nBackgroundPositionKind);
    EXPECT_TRUE(m_pItem->ParseBackgroundRepeat(m_rule, m_parent, "inherit"));
    EXPECT_EQ(4, m_rule.m_nBackgroundRepeat);
    EXPECT_FALSE(m_pItem->ParseBackgroundAttachment(m_rule, m_parent, "local"));
}

// A position is parsed one word at a time, and the second call builds on what the first left in
// the rule. The low two bits hold the horizontal keyword (1 left, 2 centre, 3 right) and the next
// two the vertical one (4 top, 8 centre, 12 bottom). So "left center" is 1 + 8 = 9, and "top"
// alone is completed with the horizontal centre: 2 + 4 = 6.
TEST_F(RichKeywordParsers, BackgroundPosition)
{
    const struct
    {
        const char* pszFirst;
        const char* pszSecond; // nullptr: one value
        bool bSecondResult;
        int nBits;
        // 1 is a pair of keywords, 2 percentages, 3 pixels. 0 remains when the two words are of
        // different sorts: "4px 9%" is refused at the second word, yet x keeps its 4.
        int nKind;
        // -1 stands for a coordinate not given. Percentages are cut to whole numbers and held to
        // 100: "0.5%" gives 0, "150%" gives 100.
        LONG x, y;
    } rows[] = {
        // "center" after a horizontal keyword is the vertical centre: left centre.
        {"left", "center", true, 9, 1, -1, -1},    {"center", "top", true, 6, 1, -1, -1},
        {"center", "bottom", true, 14, 1, -1, -1}, {"right", "top", true, 7, 1, -1, -1},
        {"top", nullptr, true, 6, 1, -1, -1},      {"right", nullptr, true, 11, 1, -1, -1},
        {"left", "10px", false, 1, 0, -1, -1},     {"20%", "150%", true, 0, 2, 20, 100},
        {"0.5%", "30%", true, 0, 2, 0, 30},        {"4px", "9px", true, 0, 3, 4, 9},
        {"4px", "9%", false, 0, 0, 4, -1},         {"20%", "top", false, 0, 0, 20, -1},
    };
    for (const auto& row : rows)
    {
        // Without this the bits and coordinates of the previous row would mix with those of the
        // next.
        m_rule.Reset();
        const int nCount = row.pszSecond != nullptr ? 2 : 1;
        // The last two arguments are the number of words and the position of this one, counted
        // from 1. The first word is accepted even in the rows whose pair is refused later.
        EXPECT_TRUE(m_pItem->ParseBackgroundPosition(m_rule, m_parent, row.pszFirst, nCount, 1)) << row.pszFirst;
        if (row.pszSecond != nullptr)
        {
            EXPECT_EQ(row.bSecondResult, m_pItem->ParseBackgroundPosition(m_rule, m_parent, row.pszSecond, 2, 2))
                << row.pszFirst << " " << row.pszSecond;
        }
        EXPECT_EQ(row.nBits, m_rule.m_nBackgroundPosition) << row.pszFirst;
        EXPECT_EQ(row.nKind, m_rule.m_nBackgroundPositionKind) << row.pszFirst;
        EXPECT_EQ(row.x, m_rule.m_ptBackgroundPosition.x) << row.pszFirst;
        EXPECT_EQ(row.y, m_rule.m_ptBackgroundPosition.y) << row.pszFirst;
    }
    // More than two words are refused even when the word itself is valid.
    EXPECT_FALSE(m_pItem->ParseBackgroundPosition(m_rule, m_parent, "left", 3, 1));
    EXPECT_FALSE(m_pItem->ParseBackgroundPosition(m_rule, m_parent, "nowhere", 1, 1));
}

} // namespace
