// Font and style descriptions: initial values, the comparison order, copying
// and resetting, fonts created for a rotation, and the font of a device
// context (with the platform's current-object query and without it).
#include <gtest/gtest.h>

#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/rich_style_description.h"

#include "dib_dc.h"

#include <cstring>
#include <functional>

namespace {

class FakePmHolder : public CExtPmHolder
{
public:
    FakePmHolder(DWORD dwMajor, DWORD dwMinor) { ApplyOsVersion(dwMajor, dwMinor, VER_PLATFORM_WIN32_NT); }
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

LOGFONTA LogFontOf(HFONT hFont)
{
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof lf, &lf);
    return lf;
}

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
    HFONT hFont = ::CreateFontA(-15, 0, 0, 0, FW_BOLD, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    CExtRichFontDescription font;
    EXPECT_EQ(static_cast<int>(sizeof(LOGFONTA)), font.AssignFromHandle(hFont));
    EXPECT_STREQ("Tahoma", font.m_lf.lfFaceName);
    EXPECT_EQ(-15, font.m_lf.lfHeight);
    EXPECT_EQ(FW_BOLD, font.m_lf.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, font.m_lf.lfCharSet);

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
        EXPECT_EQ(-rows[i].nExpected, b.Compare(a)) << "row " << i;
    }
}

TEST(RichItemStates, ClearResetAndMerge)
{
    CExtRichItemStates states;
    EXPECT_EQ(0, states.m_nDisabled + states.m_nHover + states.m_nPressed + states.m_nAfter + states.m_nVisited);
    states.ResetToDefault();
    EXPECT_EQ(2, states.m_nDisabled);
    EXPECT_EQ(2, states.m_nHover);
    EXPECT_EQ(2, states.m_nPressed);
    EXPECT_EQ(0, states.m_nFocus + states.m_nActive + states.m_nSelection + states.m_nLink + states.m_nReserved);

    CExtRichItemStates other;
    other.m_nHover = CExtRichItemStates::STATE_NO;
    other.m_nVisited = CExtRichItemStates::STATE_YES;
    states.Merge(other);
    EXPECT_EQ(1, states.m_nHover);
    EXPECT_EQ(2, states.m_nVisited);
    EXPECT_EQ(2, states.m_nPressed) << "a flag the other does not set stays";
    states.Clear();
    EXPECT_EQ(0, states.m_nPressed + states.m_nVisited);
}

TEST(RichStyleDescription, StartsWithTheInitialValues)
{
    const CExtRichStyleDescription s;
    const int arrInts[][2] = {
        {s.m_nTextAlign, 0},
        {s.m_nVerticalAlign, 5},
        {s.m_nWhiteSpace, 0},
        {s.m_nBackgroundRepeat, 3},
        {s.m_nBackgroundAttachment, 0},
        {s.m_nBackgroundPosition, 0},
        {s.m_nBackgroundPositionKind, 0},
        {s.m_nBackgroundColorKind, 0},
        {s.m_nOutlineStyle, 0},
        {s.m_nListStylePosition, 1},
        {s.m_nListStyleType, 2},
        {s.m_nDisplay, 2},
        {s.m_nDockSide, 0},
        {s.m_nVisibility, 0},
        {s.m_nPosition, 3},
        {s.m_nOverflow, 0},
        {s.m_nScrollBarH, 0},
        {s.m_nScrollBarV, 0},
        {s.m_nFloat, 2},
        {s.m_nCursor, 1},
        {s.m_nClipKind, 1},
        {s.m_nZIndexKind, 0},
        {s.m_nBorderCollapse, 1},
        {s.m_nCaptionSide, 0},
        {s.m_nEmptyCells, 1},
        {s.m_nTableLayout, 0},
        {s.m_nNoShade, 0},
        {s.m_nListNavigation, 0},
        {s.m_nDrawMethod, -1},
        {s.m_nBackgroundDrawMethod, -1},
        {s.m_nFocusEnsureVisibility, 0},
        {s.m_nDelayedDraw, 0},
        {s.m_nScrollBarType, 0},
        {s.m_ptBackgroundPosition.x, 0},
        {s.m_ptBackgroundPosition.y, 0},
        {s.m_nTextIndent, 0},
        {s.m_sizeCellSpacing.cx, 0},
        {s.m_sizeExtent.cx, -1},
        {s.m_sizeExtent.cy, -1},
        {s.m_sizeExtentPercent.cx, -1},
        {s.m_sizeExtentPercent.cy, -1},
        {s.m_sizeSpan.cx, 1},
        {s.m_sizeSpan.cy, 1},
        {s.m_nListStart, 1},
        {s.m_nTransparency, 255},
        {s.m_nBackgroundTransparency, 255},
        {s.m_nWordSpacing, RICH_STYLE_NOT_SET},
        {s.m_nLetterSpacing, RICH_STYLE_NOT_SET},
        {s.m_nTextTransform, -1},
        {s.m_nOutlineWidth, 0},
        {s.m_nMaxHeight, -1},
        {s.m_nMaxWidth, -1},
        {s.m_nMinHeight, -1},
        {s.m_nMinWidth, -1},
        {s.m_nListMarkerWidth, 0},
        {s.m_nZIndex, RICH_STYLE_NOT_SET},
        {s.m_sizeBorderSpacing.cy, 0},
        {s.m_nFocusOnMakeSelected, 0},
        {s.m_nFocusOffMakeUnselectedSibling, 0},
    };
    for (size_t i = 0; i < sizeof arrInts / sizeof arrInts[0]; ++i)
        EXPECT_EQ(arrInts[i][1], arrInts[i][0]) << "entry " << i;
    EXPECT_EQ(static_cast<COLORREF>(-1), s.m_clrText);
    EXPECT_EQ(static_cast<COLORREF>(-1), s.m_clrBackground);
    EXPECT_EQ(static_cast<COLORREF>(-1), s.m_clrOutline);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(0u, s.m_clrBorder[i]);
        EXPECT_EQ(-1, s.m_nBorderStyle[i]);
    }
    const RECT rcZero = {0, 0, 0, 0};
    for (const RECT* pRect : {&s.m_rcPadding, &s.m_rcBorderWidth, &s.m_rcMargin, &s.m_rcCellPadding, &s.m_rcClip,
                              &s.m_rcSlice, &s.m_rcBackgroundSlice, &s.m_rcBackgroundExtend})
        EXPECT_TRUE(::EqualRect(&rcZero, pRect));
    const RECT rcNotSet = {RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET, RICH_STYLE_NOT_SET};
    EXPECT_TRUE(::EqualRect(&rcNotSet, &s.m_rcOffset));
    EXPECT_TRUE(::EqualRect(&rcNotSet, &s.m_rcOffsetPercent));
    EXPECT_EQ(-1.0, s.m_dMaxHeightPercent);
    EXPECT_EQ(-1.0, s.m_dMinWidthPercent);
    EXPECT_TRUE(s.m_strBackgroundImage.IsEmpty() && s.m_strContent.IsEmpty() && s.m_strContentAfter.IsEmpty());
    EXPECT_TRUE(s.m_listQuotes.IsEmpty());
    EXPECT_EQ(2, s.m_states.m_nHover);
    EXPECT_EQ(0, s.m_states.m_nFocus);
    EXPECT_EQ(0, s.Compare(CExtRichStyleDescription::GetDefault()));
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
    style.m_states.Clear();
    style.Reset();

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
    d.m_clrText = RGB(255, 255, 255);
    EXPECT_EQ(1, c.Compare(d)) << "colours compare as unsigned numbers";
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
    EXPECT_TRUE(::EqualRect(&rcExpected, &MergeSetSides(rcTarget, rcSource)));
}

TEST(GetCurrentFontOfDC, AnswersTheSelectedFont)
{
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), GetCurrentFontOfDC(nullptr));
    DibDC dc(8, 8);
    HFONT hFont = ::CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    HGDIOBJ hOld = ::SelectObject(dc, hFont);
    // Without a holder the font is found by selecting another one in and
    // back; from Windows 2000 on the platform is asked.
    EXPECT_EQ(nullptr, CExtPmHolder::GetHolder());
    EXPECT_EQ(hFont, GetCurrentFontOfDC(dc));
    EXPECT_EQ(hFont, ::GetCurrentObject(dc, OBJ_FONT)) << "still selected";
    {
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
