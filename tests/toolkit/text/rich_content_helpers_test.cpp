// The rich-content helpers: list-marker numbers, the device-context guards
// for a style and for a relative offset, the background-keeping fill, box
// rotation and the keyword tests; and the item's tree links they rely on.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_helpers.h"

#include "dib_dc.h"

#include <cstring>

namespace {

TEST(FormatListNumber, FormatsEachListStyleType)
{
    const struct
    {
        int nType;
        int nNumber;
        // When a type cannot show the number, as 0 in letters or 4001 in Roman numerals, true
        // gives the decimal digits and false an empty string. Types 2, 3, 0 and -1 give an empty
        // string even with true.
        bool bFallback;
        // The letters count without a zero digit, A as 1 to Z as 26: 53 is 2 * 26 + 1, "BA"; 52 is
        // 1 * 26 + 26, "AZ"; 703 is 26 * 26 + 26 + 1, "aaa".
        const char* pszText;
    } rows[] = {
        {4, 7, false, "7"},
        {5, 0, false, "00"},
        {5, 7, false, "07"},
        {5, 123, false, "123"},
        {7, 1, false, "A"},
        {7, 26, false, "Z"},
        {7, 27, false, "AA"},
        {9, 52, false, "AZ"},
        {7, 53, false, "BA"},
        {6, 28, false, "ab"},
        {8, 703, false, "aaa"},
        {6, 0, true, "0"},
        {6, 0, false, ""},
        {11, 4, false, "IV"},
        {11, 1994, false, "MCMXCIV"},
        {11, 3999, false, "MMMCMXCIX"},
        {11, 4000, false, "MMMM"},
        {10, 4000, false, "mmmm"},
        {10, 14, false, "xiv"},
        {11, 4001, true, "4001"},
        {11, 4001, false, ""},
        {11, 0, true, "0"},
        {12, 5, true, "5"},
        {12, 5, false, ""},
        {2, 5, true, ""},
        {3, 5, true, ""},
        {0, 5, true, ""},
        {-1, 5, true, ""},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(row.pszText, FormatListNumber(row.nType, row.nNumber, row.bFallback))
            << "type " << row.nType << " number " << row.nNumber << " fallback " << row.bFallback;
}

TEST(RichContentDcStyle, SelectsTheStyleAndRestoresTheContext)
{
    DibDC dc(8, 8);
    const HGDIOBJ hFontBefore = ::GetCurrentObject(dc, OBJ_FONT);
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, RGB(1, 1, 1));
    ::SetTextColor(dc, RGB(2, 2, 2));
    TEXTMETRICA tmBefore = {};
    ::GetTextMetricsA(dc, &tmBefore);

    CExtRichStyleDescription style;
    {
        // No face: the context's font stays, its metrics are read;
        // background kind 0 means transparent.
        RichContentDcStyle guard(dc, style, 0, false);
        EXPECT_EQ(tmBefore.tmHeight, guard.m_tm.tmHeight);
        EXPECT_EQ(hFontBefore, ::GetCurrentObject(dc, OBJ_FONT));
        EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
        EXPECT_EQ(RGB(2, 2, 2), ::GetTextColor(dc));
    }
    EXPECT_EQ(OPAQUE, ::GetBkMode(dc));

    std::strcpy(style.m_font.m_lf.lfFaceName, "Arial");
    // A negative lfHeight asks for a character height of 40 pixels, far from the context's first
    // font, so that the metrics must differ below.
    style.m_font.m_lf.lfHeight = -40;
    style.m_nBackgroundColorKind = 1;
    style.m_clrBackground = RGB(200, 100, 0);
    style.m_clrText = RGB(0, 0, 255);
    TEXTMETRICA tmFont = {};
    {
        // The expected metrics come from a context of their own, so dc keeps its first font until
        // the guard selects the style's.
        DibDC dcFont(8, 8);
        HFONT hFont = style.CreateFontHandle(90, true);
        // The old font has to be selected back before DeleteObject, as a font must not be deleted
        // while a context holds it.
        HGDIOBJ hOld = ::SelectObject(dcFont, hFont);
        ::GetTextMetricsA(dcFont, &tmFont);
        ::SelectObject(dcFont, hOld);
        ::DeleteObject(hFont);
    }
    {
        RichContentDcStyle guard(dc, style, 90, true);
        EXPECT_EQ(tmFont.tmHeight, guard.m_tm.tmHeight) << "the metrics of the style's font";
        EXPECT_NE(tmBefore.tmHeight, guard.m_tm.tmHeight);
        LOGFONTA lf = {};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
        // lfEscapement counts tenths of a degree counterclockwise, so 90 degrees clockwise become
        // (360 - 90) * 10 = 2700.
        EXPECT_EQ(2700, lf.lfEscapement);
        EXPECT_TRUE(lf.lfUnderline);
        EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
        EXPECT_EQ(RGB(200, 100, 0), ::GetBkColor(dc));
        EXPECT_EQ(RGB(0, 0, 255), ::GetTextColor(dc));
    }
    EXPECT_EQ(hFontBefore, ::GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(RGB(1, 1, 1), ::GetBkColor(dc));
    EXPECT_EQ(RGB(2, 2, 2), ::GetTextColor(dc));

    style.m_clrBackground = static_cast<COLORREF>(-2); // transparent although a colour is given
    {
        RichContentDcStyle guard(dc, style, 0, false);
        // The background kind is still 1, but the special colour wins: neither the opaque mode nor
        // the colour reaches the context.
        EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
        EXPECT_EQ(RGB(1, 1, 1), ::GetBkColor(dc));
    }
}

TEST(RichContentRelativeOffset, MovesTheViewportForRelativeElements)
{
    DibDC dc(8, 8);
    CExtRichContentItem root(nullptr, CExtRichContentItem::ITEM_ROOT);
    // The rectangle starts away from 0, so that a share of its extent and a position in it differ:
    // 10 percent of the width is 20, while the position would be 120.
    root.m_rcItem = {100, 50, 300, 150}; // 200 x 100
    CExtRichContentItem element(nullptr, CExtRichContentItem::ITEM_ELEMENT, &root);
    CExtRichStyleDescription& style = element.GetStyle();
    auto Origin = [&dc]() {
        POINT pt = {};
        ::GetViewportOrgEx(dc, &pt);
        return pt;
    };

    {
        RichContentRelativeOffset offset(dc, &element, style);
        EXPECT_EQ(0, Origin().x) << "static: nothing moves";
    }
    style.m_nPosition = 2;
    style.m_rcOffset.left = 5;
    style.m_rcOffset.top = 7;
    {
        RichContentRelativeOffset offset(dc, &element, style);
        EXPECT_EQ(5, Origin().x);
        EXPECT_EQ(7, Origin().y);
    }
    EXPECT_EQ(0, Origin().x);
    EXPECT_EQ(0, Origin().y);

    // Percentages are parts of the parent's extent (not positions in it).
    style.m_rcOffsetPercent.left = 10;
    style.m_rcOffset.top = RICH_STYLE_NOT_SET;
    {
        RichContentRelativeOffset offset(dc, &element, style);
        // m_rcOffset.left is still 5, so the 20 shows that the percentage replaces the pixel
        // offset and is not added to it.
        EXPECT_EQ(20, Origin().x);
        EXPECT_EQ(0, Origin().y) << "not set counts as 0";
    }
    EXPECT_EQ(0, Origin().x);

    CExtRichContentItem word(nullptr, CExtRichContentItem::ITEM_WORD, &element);
    EXPECT_EQ(&style, &word.GetStyle()) << "a word has its element's style";
    // The style passed is still relative with a left offset of 10 percent, so it is the item's
    // type that keeps the origin at 0.
    RichContentRelativeOffset offset(dc, &word, style);
    EXPECT_EQ(0, Origin().x) << "only elements move";
}

TEST(RichContentItem, AttributesFollowTheLastAttribute)
{
    CExtRichContentItem* pElement = new CExtRichContentItem(nullptr, CExtRichContentItem::ITEM_ELEMENT);
    // The children live on the stack, so deleting pElement must leave them alone; the attributes
    // are made with new and go with it.
    CExtRichContentItem child(nullptr, CExtRichContentItem::ITEM_WORD, pElement);
    pElement->m_listChildren.AddTail(&child);
    CExtRichContentItem* pAttribute = new CExtRichContentItem(nullptr, CExtRichContentItem::ITEM_ATTRIBUTE, pElement);
    EXPECT_EQ(nullptr, pAttribute->m_pPrev) << "not after the last child";
    pElement->m_listAttributes.AddTail(pAttribute);
    // The constructor links a new attribute to the last entry of the parent's attribute list, so
    // pAttribute has to be in m_listAttributes before pSecond is made.
    CExtRichContentItem* pSecond = new CExtRichContentItem(nullptr, CExtRichContentItem::ITEM_ATTRIBUTE, pElement);
    pElement->m_listAttributes.AddTail(pSecond);
    EXPECT_EQ(pAttribute, pSecond->m_pPrev);
    EXPECT_EQ(pSecond, pAttribute->m_pNext);
    CExtRichContentItem secondChild(nullptr, CExtRichContentItem::ITEM_SPACE_RUN, pElement);
    EXPECT_EQ(&child, secondChild.m_pPrev);
    EXPECT_EQ(3, pElement->GetEffectivePosition());
    delete pElement; // with its attributes
}

TEST(RichContentHelpers, FillKeepsTheBackground)
{
    DibDC dc(10, 10);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetBkColor(dc, RGB(9, 9, 9));
    // GDI leaves out the right and bottom edges, so pixels 2 to 5 are filled and (6, 6) stays
    // white.
    const RECT rc = {2, 2, 6, 6};
    FillSolidRectKeepBackground(dc, rc, RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, 2, 2));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, 5, 5));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 6, 6));
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
    EXPECT_EQ(RGB(9, 9, 9), ::GetBkColor(dc));
}

TEST(RichContentHelpers, RotatesBoxSides)
{
    // Four different values show where each side goes: a turn by 90 gives left the old bottom, top
    // the old left, right the old top and bottom the old right.
    const RECT rcStart = {1, 2, 3, 4};
    const struct
    {
        int nAngle;
        RECT rc;
    } rows[] = {{90, {4, 1, 2, 3}}, {180, {3, 4, 1, 2}}, {270, {2, 3, 4, 1}}, {45, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}};
    for (const auto& row : rows)
    {
        RECT rc = rcStart;
        RotateBoxSides(row.nAngle, rc);
        EXPECT_TRUE(::EqualRect(&row.rc, &rc)) << row.nAngle;
    }
    RECT rc = rcStart;
    RotateBoxSides(90, rc);
    RotateBoxSides(270, rc);
    EXPECT_TRUE(::EqualRect(&rcStart, &rc));
}

TEST(RichContentHelpers, KeywordsSetsAndOrder)
{
    // The match ignores case but takes the whole word, hence "captions" fails below.
    for (const char* psz : {"caption", "ICON", "Menu", "message-box", "small-caption", "status-bar"})
        EXPECT_TRUE(IsSystemFontKeyword(psz)) << psz;
    for (const char* psz : {"", "captions", "status bar", "inherit"})
        EXPECT_FALSE(IsSystemFontKeyword(psz)) << psz;
    EXPECT_FALSE(IsSystemFontKeyword(nullptr));
    // Null and empty text count as inherit, whereas IsSystemFontKeyword refuses both.
    EXPECT_TRUE(IsInheritKeyword(nullptr));
    EXPECT_TRUE(IsInheritKeyword(""));
    EXPECT_TRUE(IsInheritKeyword("INHERIT"));
    EXPECT_FALSE(IsInheritKeyword("inherited"));

    EXPECT_TRUE(IsCharInSet(';', " ;,"));
    EXPECT_FALSE(IsCharInSet('x', " ;,"));
    // The set's terminating zero is not a member, though a search with strchr would find it.
    EXPECT_FALSE(IsCharInSet('\0', " ;,"));
    EXPECT_FALSE(IsCharInSet(';', nullptr));

    EXPECT_TRUE(StringLess("abc", "abd"));
    EXPECT_FALSE(StringLess("abd", "abc"));
    EXPECT_FALSE(StringLess("abc", "abc"));
    EXPECT_TRUE(StringLess(nullptr, "a"));

    CExtRichStyleDescription style;
    // The index is the value of m_nWhiteSpace: 0 and 1 do not preserve line breaks, 2 to 4 do.
    const bool arrPreserves[] = {false, false, true, true, true};
    for (int i = 0; i < 5; ++i)
    {
        style.m_nWhiteSpace = i;
        EXPECT_EQ(arrPreserves[i], PreservesLineBreaks(style)) << i;
    }
}

} // namespace
