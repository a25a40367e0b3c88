// Font and style descriptions: initial values (those of the initial
// keywords), the comparison order, copying and resetting, fonts created for
// a rotation, and the font of a device context (with the platform's
// current-object query and without it).
#include <gtest/gtest.h>

#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/rich_style_description.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "text_fakes.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// Pins down how font and style descriptions behave, using real GDI fonts and parsed mark-up. The
// font tests go both ways: a description makes an HFONT that is read back into a LOGFONT, or a
// font handle, a CFont or a device context is read into a description. The style tests lean on
// Compare, which skips the states, so those are checked separately. Computed styles come from a
// span parsed in a short-lived layout, with a fake holder supplying the resolution. The device
// context test must begin without a holder, so holders live in local scopes here.
LOGFONTA LogFontOf(HFONT hFont)
{
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof lf, &lf);
    return lf;
}

// Fields other than height and face keep their initial values. The face is needed because
// CreateFontHandle answers null without one.
CExtRichFontDescription Arial(LONG lHeight)
{
    CExtRichFontDescription font;
    font.m_lf.lfHeight = lHeight;
    std::strcpy(font.m_lf.lfFaceName, "Arial");
    return font;
}

TEST(RichFontDescription, CreatesFontsForTheRotation)
{
    CExtRichFontDescription none;
    EXPECT_EQ(DEFAULT_CHARSET, none.m_lf.lfCharSet);
    EXPECT_EQ(-1, none.m_nLineHeight);
    EXPECT_EQ(1.0, none.m_dLineHeightFactor);
    EXPECT_EQ(nullptr, none.CreateFontHandle(0, false)) << "no face: no font";
    EXPECT_EQ(nullptr, none.CreateFontHandle(90, true));

    const CExtRichFontDescription font = Arial(-13);
    const struct
    {
        int nAngle;
        bool bUnderline;
        // Escapement counts tenths of a degree anticlockwise, so the quarter turns come out as
        // (360 - angle) * 10: 90 gives 2700 and 270 gives 900, while 180 is its own mirror. 45 is
        // not mirrored and gives 45 * 10 = 450.
        LONG lEscapement;
    } rows[] = {{0, false, 0}, {90, false, 2700}, {180, false, 1800}, {270, false, 900}, {45, true, 450}, {0, true, 0}};
    for (const auto& row : rows)
    {
        HFONT hFont = font.CreateFontHandle(row.nAngle, row.bUnderline);
        ASSERT_NE(nullptr, hFont) << row.nAngle;
        const LOGFONTA lf = LogFontOf(hFont);
        EXPECT_EQ(row.lEscapement, lf.lfEscapement) << row.nAngle;
        EXPECT_EQ(0, lf.lfOrientation) << row.nAngle;
        EXPECT_EQ(row.bUnderline, lf.lfUnderline != 0) << row.nAngle;
        EXPECT_EQ(-13, lf.lfHeight);
        ::DeleteObject(hFont);
    }
    EXPECT_EQ(0, font.m_lf.lfEscapement) << "the description itself does not change";
    EXPECT_EQ(0, font.m_lf.lfUnderline);
}

TEST(RichFontDescription, ReadsFontsWithTheDefaultCharacterSet)
{
    // The font is made with ANSI_CHARSET, so the DEFAULT_CHARSET found below comes from the
    // reading, while face, height and weight are taken over as they are.
    HFONT hFont = ::CreateFontA(-15, 0, 0, 0, FW_BOLD, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    CExtRichFontDescription font;
    EXPECT_EQ(static_cast<int>(sizeof(LOGFONTA)), font.AssignFromHandle(hFont));
    EXPECT_STREQ("Tahoma", font.m_lf.lfFaceName);
    EXPECT_EQ(-15, font.m_lf.lfHeight);
    EXPECT_EQ(FW_BOLD, font.m_lf.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, font.m_lf.lfCharSet);

    // The description still holds the Tahoma values here, so a null font has to wipe them, not
    // leave them standing.
    EXPECT_EQ(0, font.AssignFromFont(nullptr));
    EXPECT_EQ(0, font.Compare(CExtRichFontDescription())) << "all zero but the character set";
    font.AssignFromFont(CFont::FromHandle(hFont));
    EXPECT_EQ(-15, font.m_lf.lfHeight);

    font.AssignFromDC(nullptr);
    EXPECT_EQ(LogFontOf(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))).lfHeight, font.m_lf.lfHeight);
    ::DeleteObject(hFont);
}

TEST(RichFontDescription, ComparesInItsOrder)
{
    const struct
    {
        // Both changes start from equal Arial(-13) descriptions, and several rows set a later
        // field on the other side to pull the result the opposite way. In the first, height 1
        // against -13 would give 1, but "Arial" sorts before "Arial2", so the face decides with
        // -1.
        std::function<void(CExtRichFontDescription&)> fnA, fnB;
        int nExpected;
    } rows[] = {
        {[](auto& f) { f.m_lf.lfHeight = 1; }, [](auto& f) { std::strcpy(f.m_lf.lfFaceName, "Arial2"); }, -1},
        {[](auto& f) { f.m_lf.lfWeight = 700; }, [](auto& f) { f.m_lf.lfHeight = -14; }, 1}, // height first
        {[](auto& f) { f.m_lf.lfItalic = 2; }, [](auto& f) { f.m_lf.lfItalic = 1; }, 0},     // both on
        {[](auto& f) { f.m_lf.lfItalic = 1; }, [](auto& f) { f.m_lf.lfUnderline = 1; }, 1},  // italic first
        {[](auto& f) { f.m_nLineHeight = 20; }, [](auto& f) { f.m_lf.lfItalic = 1; }, 1},    // line height first
        {[](auto& f) { f.m_dLineHeightFactor = 1.5; }, [](auto& f) { f.m_lf.lfStrikeOut = 1; }, 1},
        {[](auto& f) { f.m_lf.lfQuality = 5; }, [](auto&) {}, 1},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        CExtRichFontDescription a = Arial(-13), b = Arial(-13);
        rows[i].fnA(a);
        rows[i].fnB(b);
        EXPECT_EQ(rows[i].nExpected, a.Compare(b)) << "row " << i;
        // Swapping the sides has to negate the result, as an ordering needs; for the equal row -0
        // is still 0.
        EXPECT_EQ(-rows[i].nExpected, b.Compare(a)) << "row " << i;
    }
}

TEST(RichItemStates, ClearResetAndMerge)
{
    CExtRichItemStates states;
    EXPECT_EQ(0, states.m_nDisabled + states.m_nHover + states.m_nPressed + states.m_nAfter + states.m_nVisited);
    // Construction leaves these flags at 0, meaning unset. The defaults are a separate step that
    // puts disabled, hover and pressed at 2, the value of STATE_YES.
    states.ResetToDefault();
    EXPECT_EQ(2, states.m_nDisabled);
    EXPECT_EQ(2, states.m_nHover);
    EXPECT_EQ(2, states.m_nPressed);
    EXPECT_EQ(0, states.m_nFocus + states.m_nActive + states.m_nSelection + states.m_nLink + states.m_nReserved);

    CExtRichItemStates other;
    other.m_nHover = CExtRichItemStates::STATE_NO;
    other.m_nVisited = CExtRichItemStates::STATE_YES;
    // A nonzero flag of the other object wins, even a STATE_NO over a yes: hover goes from 2 to 1,
    // and visited becomes 2. A 0 in the other object makes no statement.
    states.Merge(other);
    EXPECT_EQ(1, states.m_nHover);
    EXPECT_EQ(2, states.m_nVisited);
    EXPECT_EQ(2, states.m_nPressed) << "a flag the other does not set stays";
    states.Clear();
    EXPECT_EQ(0, states.m_nPressed + states.m_nVisited);
}

// The computed style of a span with a style text, against the initial
// description as its parent.
CExtRichStyleDescription ComputedSpanStyle(const char* pszStyle)
{
    FixedRunLayout layout;
    const std::string strMarkup = std::string("<span style=\"") + pszStyle + "\">x</span>";
    layout.ParseMarkup(strMarkup.c_str());
    CExtRichContentItem* pSpan = layout.GetRootItem() != nullptr ? layout.GetRootItem()->FindChild("span") : nullptr;
    if (pSpan == nullptr)
    {
        // The ASSERT macros return without a value, so they cannot be used in a function that has
        // a result. ADD_FAILURE records the failure, and the default description lets the caller
        // go on.
        ADD_FAILURE() << "no span in " << strMarkup;
        return CExtRichStyleDescription();
    }
    const CExtRichStyleDescription initial;
    return pSpan->ComputeStyle(nullptr, &initial, true, false);
}

// What the initial values do: an element under the initial description
// inherits them, and starts from an element's own for the rest; either way
// they are the style language's initial keywords (and no-repeat for the
// background, this system's own): a span that states each keyword computes
// the style of a span that states nothing.
TEST(RichStyleDescription, InitialValuesAreThoseOfTheInitialKeywords)
{
    // The holder has to exist before the spans are computed, and it ends with this test because
    // another test in the file expects none to be registered.
    FakePmHolder holder(6, 1);
    holder.ApplyScreenDpi(96, 96);
    const CExtRichStyleDescription stated = ComputedSpanStyle(
        "display: inline; text-align: left; vertical-align: baseline; white-space: normal; "
        "background-repeat: no-repeat; background-attachment: scroll; list-style-position: outside; "
        "list-style-type: disc; visibility: visible; position: static; overflow: visible; float: none; "
        "cursor: auto; clip: auto; z-index: auto; border-collapse: separate; caption-side: top; empty-cells: show; "
        "table-layout: auto; text-transform: none; text-indent: 0; padding: 0; margin: 0; border-width: 0; "
        "border-spacing: 0; width: auto; height: auto; max-width: none; max-height: none; outline-style: none");
    EXPECT_EQ(0, stated.Compare(ComputedSpanStyle("")));
    EXPECT_EQ(0, CExtRichStyleDescription().Compare(CExtRichStyleDescription::GetDefault()));
}

TEST(RichStyleDescription, ResetKeepsTheFontAndTheQuotes)
{
    CExtRichStyleDescription style;
    style.m_font = Arial(-20);
    style.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("\xAB", "\xBB"));
    style.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("'", "'"));
    style.m_nDisplay = 1;
    style.m_clrText = RGB(1, 2, 3);
    style.m_strContent = "x";
    style.m_rcMargin.left = 4;
    // Zeroes the flags, so the 2 in hover further down shows that Reset restored them; Compare
    // would not notice a difference there.
    style.m_states.Clear();
    style.Reset();

    // Built from the defaults plus the two things that survive, so equality means display, text
    // colour, content and margin went back to their initial values.
    CExtRichStyleDescription expected;
    expected.m_font = Arial(-20);
    expected.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("\xAB", "\xBB"));
    expected.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("'", "'"));
    EXPECT_EQ(0, style.Compare(expected));
    EXPECT_EQ(2, style.m_states.m_nHover);
    ASSERT_EQ(2, style.m_listQuotes.GetCount());
    EXPECT_STREQ("\xBB", style.m_listQuotes.GetHead().m_strClose);

    const CExtRichStyleDescription copy(style);
    EXPECT_EQ(0, copy.Compare(style));
    EXPECT_EQ(2, copy.m_listQuotes.GetCount());
}

TEST(RichStyleDescription, ComparesFieldByFieldButNotTheStates)
{
    CExtRichStyleDescription a, b;
    a.m_states.Clear();
    b.m_states.m_nFocus = 2;
    EXPECT_EQ(0, a.Compare(b)) << "the states are not compared";

    a.m_nFloat = 0; // after text-align in the order
    b.m_nTextAlign = 1;
    EXPECT_EQ(-1, a.Compare(b));
    EXPECT_EQ(1, b.Compare(a));

    CExtRichStyleDescription c, d;
    c.m_clrText = static_cast<COLORREF>(-1);
    // As a COLORREF, -1 is 0xFFFFFFFF and lies above white's 0x00FFFFFF; taken as signed it would
    // sort below.
    d.m_clrText = RGB(255, 255, 255);
    EXPECT_EQ(1, c.Compare(d)) << "colours compare as unsigned numbers";
    // Now c has no pair and d has one, which gives -1 although the unchanged colours still say 1.
    d.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("\"", "\""));
    EXPECT_EQ(-1, c.Compare(d)) << "the number of quotation pairs comes before the colours";
    c.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes("\"", "'"));
    EXPECT_EQ(1, c.Compare(d)) << "then the closing marks";
    c.m_listQuotes.GetHead().m_strClose = "\"";
    c.m_strContent = "a";
    d.m_strContent = "B";
    EXPECT_EQ(1, c.Compare(d)) << "strings compare byte-wise: \"a\" after \"B\"";
}

TEST(RichStyleDescription, MergeSetSidesTakesOnlyTheSetSides)
{
    RECT rcTarget = {1, 2, 3, 4};
    const RECT rcSource = {10, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, 40};
    const RECT rcExpected = {10, 2, 3, 40};
    // The function returns a reference, so its address can go straight to EqualRect. Left and
    // bottom come from the source; its top and right are marked as not set, so the target keeps 2
    // and 3.
    EXPECT_TRUE(::EqualRect(&rcExpected, &MergeSetSides(rcTarget, rcSource)));
}

TEST(GetCurrentFontOfDC, AnswersTheSelectedFont)
{
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), GetCurrentFontOfDC(nullptr));
    DibDC dc(8, 8);
    HFONT hFont = ::CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    // The previous font is kept so that it can be selected back before DeleteObject: a font must
    // not be deleted while a context has it selected.
    HGDIOBJ hOld = ::SelectObject(dc, hFont);
    // Without a holder the font is found by selecting another one in and
    // back; from Windows 2000 on the platform is asked.
    EXPECT_EQ(nullptr, CExtPmHolder::GetHolder());
    EXPECT_EQ(hFont, GetCurrentFontOfDC(dc));
    EXPECT_EQ(hFont, ::GetCurrentObject(dc, OBJ_FONT)) << "still selected";
    {
        // The block limits the holder's life. Inside it the same question has to give the same
        // font by way of the platform's query.
        FakePmHolder holder(5, 0);
        EXPECT_EQ(hFont, GetCurrentFontOfDC(dc));
        CDC* pDC = CDC::FromHandle(dc);
        EXPECT_EQ(hFont, GetCurrentFontObjectOfDC(pDC)->GetSafeHandle());
        CExtRichFontDescription font;
        font.AssignFromDC(pDC);
        EXPECT_EQ(-11, font.m_lf.lfHeight);
    }
    ::SelectObject(dc, hOld);
    ::DeleteObject(hFont);
}

} // namespace
