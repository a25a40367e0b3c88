// Plain text drawing through the rich-content engine: the working rectangle,
// DT_CALCRECT results with and without the exact-rectangle bit, the emulated
// end, word and path ellipses, DT_MODIFYSTRING within the caller's buffer,
// right-to-left reading and rotation. A monospaced font makes every
// character the same width, so that every expected rectangle is a count of
// characters; surfaces are memory DIBs.
#include <gtest/gtest.h>

#include "toolkit/text/draw_text.h"

#include "dib_dc.h"

#include <cstring>
#include <string>
#include <vector>

namespace draw_text_plain_test {

namespace {

class PlainTextGeometry : public ::testing::Test
{
protected:
    PlainTextGeometry()
    {
        LOGFONTA lf = {};
        lf.lfHeight = -13;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(lf.lfFaceName, "Liberation Mono");
        m_hFont = ::CreateFontIndirectA(&lf);
        m_hOldFont = ::SelectObject(m_dc, m_hFont);
        SIZE sizeW = {0, 0}, sizeI = {0, 0};
        ::GetTextExtentPoint32A(m_dc, "W", 1, &sizeW);
        ::GetTextExtentPoint32A(m_dc, "i", 1, &sizeI);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_dc, &tm);
        m_cx = sizeW.cx;
        m_cy = tm.tmHeight;
        m_bMonospaced = sizeW.cx == sizeI.cx && sizeW.cx > 0;
    }
    ~PlainTextGeometry() override
    {
        ::SelectObject(m_dc, m_hOldFont);
        ::DeleteObject(m_hFont);
    }
    void SetUp() override
    {
        if (!m_bMonospaced)
            GTEST_SKIP() << "no monospaced font";
    }

    // The text as DT_MODIFYSTRING leaves it in a buffer of the length the
    // platform promises (the text and four more bytes), drawn into a
    // rectangle nChars characters wide and nLines lines high.
    std::string Shortened(const char* pszText, int nChars, UINT nFormat, int* pnResult = nullptr, int nLines = 3)
    {
        const size_t nLength = std::strlen(pszText);
        std::vector<char> buffer(nLength + 4, '\0');
        std::memcpy(buffer.data(), pszText, nLength);
        RECT rc = {0, 0, nChars * m_cx, nLines * m_cy};
        const int nResult = ExtDrawTextPlain(0, m_dc, buffer.data(), -1, &rc, nFormat | DT_MODIFYSTRING);
        if (pnResult != nullptr)
            *pnResult = nResult;
        return std::string(buffer.data());
    }

    DibDC m_dc{400, 120};
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    int m_cx = 0;
    int m_cy = 0;
    bool m_bMonospaced = false;
};

std::string Text(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

TEST_F(PlainTextGeometry, ZeroSizeRectangleLaysOutAs32767)
{
    // No wrapping in a zero width, and the whole text measured.
    RECT rc = {10, 20, 10, 20};
    EXPECT_EQ(m_cy, ExtDrawTextPlain(0, m_dc, "aa bb cc dd", -1, &rc, DT_WORDBREAK | DT_CALCRECT));
    EXPECT_EQ(Text(RECT{10, 20, 10 + 11 * m_cx, 20 + m_cy}), Text(rc));
    // Right-aligned in 32767 pixels, the answer still starts at the left.
    rc = RECT{10, 20, 10, 20};
    ExtDrawTextPlain(0, m_dc, "abc", -1, &rc, DT_RIGHT | DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(Text(RECT{10, 20, 10 + 3 * m_cx, 20 + m_cy}), Text(rc));
    // With the exact-rectangle bit: where the text was placed.
    rc = RECT{10, 20, 10, 20};
    ExtDrawTextPlain(0, m_dc, "abc", -1, &rc, DT_RIGHT | DT_SINGLELINE | DT_CALCRECT, DTX_CALCRECT_CONTENT);
    EXPECT_EQ(Text(RECT{10 + 32767 - 3 * m_cx, 20, 10 + 32767, 20 + m_cy}), Text(rc));
}

TEST_F(PlainTextGeometry, CalcRectOnTextWithoutContent)
{
    // An empty text draws and measures nothing, and leaves the rectangle.
    RECT rc = {10, 20, 110, 60};
    EXPECT_EQ(0, ExtDrawTextPlain(0, m_dc, "", -1, &rc, DT_CALCRECT));
    EXPECT_EQ(Text(RECT{10, 20, 110, 60}), Text(rc));
    // A text that makes no items measures an empty rectangle at the corner.
    EXPECT_EQ(0, ExtDrawTextPlain(0, m_dc, "\r\r", -1, &rc, DT_CALCRECT));
    EXPECT_EQ(Text(RECT{10, 20, 10, 20}), Text(rc));
}

TEST_F(PlainTextGeometry, CalcRectWithCentringAndTheExactRectangleBit)
{
    const RECT rcBox = {10, 20, 210, 120};
    const int nTop = 20 + (100 - m_cy) / 2, nLeft = 10 + (200 - 4 * m_cx) / 2;
    const struct
    {
        UINT nFormat;
        DWORD dwExtended;
        RECT rcExpected;
        int nExpected;
    } rows[] = {
        // The answer starts at the given left; centred vertically, its top is
        // the given top and the height reaches the text's bottom.
        {DT_SINGLELINE | DT_CENTER, 0, {10, 20, 10 + 4 * m_cx, 20 + m_cy}, m_cy},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0, {10, 20, 10 + 4 * m_cx, nTop + m_cy}, nTop + m_cy - 20},
        {DT_SINGLELINE | DT_BOTTOM, 0, {10, 20, 10 + 4 * m_cx, 120}, 100},
        // Vertical alignment of a multi-line text only with the extended bit.
        {DT_VCENTER, 0, {10, 20, 10 + 4 * m_cx, 20 + m_cy}, m_cy},
        {DT_VCENTER, DTX_VALIGN_MULTILINE, {10, 20, 10 + 4 * m_cx, nTop + m_cy}, nTop + m_cy - 20},
        // The exact rectangle is where the text was laid out.
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         DTX_CALCRECT_CONTENT,
         {nLeft, nTop, nLeft + 4 * m_cx, nTop + m_cy},
         nTop + m_cy - 20},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, DTX_CALCRECT_CONTENT, {210 - 4 * m_cx, 120 - m_cy, 210, 120}, 100},
    };
    for (const auto& row : rows)
    {
        RECT rc = rcBox;
        EXPECT_EQ(row.nExpected, ExtDrawTextPlain(0, m_dc, "abcd", -1, &rc, row.nFormat | DT_CALCRECT, row.dwExtended))
            << std::hex << row.nFormat << " " << row.dwExtended;
        EXPECT_EQ(Text(row.rcExpected), Text(rc)) << std::hex << row.nFormat << " " << row.dwExtended;
    }
}

TEST_F(PlainTextGeometry, CentredTextTallerThanItsRectangleStaysWhereLayoutPutIt)
{
    RECT rc = {10, 20, 210, 25};
    EXPECT_EQ(m_cy, ExtDrawTextPlain(0, m_dc, "abcd", -1, &rc, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP));
    RECT rcInk = {0, 0, 0, 0};
    ASSERT_TRUE(m_dc.InkBox(rcInk));
    EXPECT_GE(rcInk.top, 20) << "not moved above the rectangle's top";
}

TEST_F(PlainTextGeometry, EndEllipsis)
{
    const UINT nEnd = DT_SINGLELINE | DT_END_ELLIPSIS;
    // A text that fits is drawn unchanged.
    EXPECT_EQ("abcd", Shortened("abcd", 10, nEnd));
    // One that does not keeps the characters that end before the room the
    // ellipsis needs, less the last one that still fitted.
    EXPECT_EQ("abc...", Shortened("abcdefghij", 6, nEnd));
    EXPECT_EQ("abcde...", Shortened("abcdefghij", 8, nEnd));
    // Only the first character fits: nothing is left, nothing drawn.
    m_dc.Clear();
    int nResult = -1;
    EXPECT_EQ("", Shortened("abcdef", 1, nEnd, &nResult));
    EXPECT_EQ(0, nResult);
    EXPECT_TRUE(m_dc.IsBlank());
    // Drawn, the shortened text is what DT_MODIFYSTRING wrote back.
    m_dc.Clear();
    RECT rc = {0, 0, 6 * m_cx, m_cy};
    ExtDrawTextPlain(0, m_dc, "abcdefghij", -1, &rc, nEnd);
    const std::vector<uint32_t> pixelsShortened = m_dc.Pixels();
    m_dc.Clear();
    ExtDrawTextPlain(0, m_dc, "abc...", -1, &rc, DT_SINGLELINE);
    EXPECT_TRUE(pixelsShortened == m_dc.Pixels());
    // Word breaking: the last line that shows ends in "...", the lines
    // below the rectangle are gone.
    EXPECT_EQ("aaa bbb ccc d...", Shortened("aaa bbb ccc ddd eee fff", 8, DT_WORDBREAK | DT_END_ELLIPSIS, nullptr, 2));
    EXPECT_EQ("aaa bbb ccc ddd eee fff", Shortened("aaa bbb ccc ddd eee fff", 8, DT_WORDBREAK | DT_END_ELLIPSIS));
}

TEST_F(PlainTextGeometry, WordEllipsisEndsEveryLineOfItsOwn)
{
    EXPECT_EQ("abc...\nabc...", Shortened("abcdefgh\nabcdefgh", 6, DT_WORD_ELLIPSIS));
    // With an end ellipsis only the last line is shortened with dots.
    EXPECT_EQ("abcdef\nabc...", Shortened("abcdefgh\nabcdefgh", 6, DT_END_ELLIPSIS));
}

TEST_F(PlainTextGeometry, PathEllipsisKeepsTheHeadAndTheLastPart)
{
    const UINT nPath = DT_SINGLELINE | DT_PATH_ELLIPSIS;
    // 14 characters: "\file.txt" (9) and "..." (3) leave two for the head.
    EXPECT_EQ("C:...\\file.txt", Shortened("C:\\dados\\leilao\\file.txt", 14, nPath));
    EXPECT_EQ("C:\\d...\\file.txt", Shortened("C:\\dados\\leilao\\file.txt", 16, nPath));
    // A path that fits, or one with a single backslash, is not rebuilt.
    EXPECT_EQ("C:\\dados\\file.txt", Shortened("C:\\dados\\file.txt", 40, nPath));
    EXPECT_EQ("C:\\abcdefghijklmnop", Shortened("C:\\abcdefghijklmnop", 10, nPath));
    // With word breaking the path ellipsis draws the whole text.
    m_dc.Clear();
    RECT rc = {0, 0, 10 * m_cx, 3 * m_cy};
    ExtDrawTextPlain(0, m_dc, "C:\\dados\\leilao\\file.txt", -1, &rc, DT_WORDBREAK | DT_PATH_ELLIPSIS);
    const std::vector<uint32_t> pixelsPath = m_dc.Pixels();
    m_dc.Clear();
    ExtDrawTextPlain(0, m_dc, "C:\\dados\\leilao\\file.txt", -1, &rc, DT_WORDBREAK);
    EXPECT_TRUE(pixelsPath == m_dc.Pixels());
}

TEST_F(PlainTextGeometry, ModifyStringKeepsPrefixes)
{
    const UINT nEnd = DT_SINGLELINE | DT_END_ELLIPSIS;
    // "Lote & mais" shows 11 characters; in 10 the last two go for "...".
    EXPECT_EQ("&Lote && ...", Shortened("&Lote && mais", 10, nEnd));
    // Without prefixes the ampersands are characters like any other.
    EXPECT_EQ("&Lote &...", Shortened("&Lote && mais", 10, nEnd | DT_NOPREFIX));
    // A text that fits is written back as it reads.
    EXPECT_EQ("&Lote && mais", Shortened("&Lote && mais", 20, nEnd));
}

TEST(PlainTextModifyString, NeverWritesPastTheTextAndFourBytes)
{
    // A proportional font whose "..." is narrower than a "W": every cut
    // line grows by a byte, six lines by more than the four bytes promised.
    DibDC dc(400, 200);
    SIZE sizeW = {0, 0}, sizeDots = {0, 0};
    ::GetTextExtentPoint32A(dc, "W", 1, &sizeW);
    ::GetTextExtentPoint32A(dc, "...", 3, &sizeDots);
    ASSERT_LE(sizeDots.cx, sizeW.cx + 1) << "the font's dots must be narrow";
    const char szText[] = "WWWW\nWWWW\nWWWW\nWWWW\nWWWW\nWWWW";
    const size_t nLength = sizeof szText - 1;
    std::vector<char> buffer(nLength + 4 + 16, '#');
    std::memcpy(buffer.data(), szText, nLength + 1);
    RECT rc = {0, 0, 3 * sizeW.cx + 1, 200};
    ExtDrawTextPlain(0, dc, buffer.data(), static_cast<int>(nLength), &rc, DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    const std::string strFull = "WW...\nWW...\nWW...\nWW...\nWW...\nWW...";
    EXPECT_EQ(strFull.substr(0, nLength + 3), std::string(buffer.data()));
    EXPECT_EQ('\0', buffer[nLength + 3]);
    for (size_t i = nLength + 4; i < buffer.size(); ++i)
        EXPECT_EQ('#', buffer[i]) << "byte " << i << " beyond the buffer";
    // What is drawn is the whole shortened text: six lines.
    RECT rcCalc = {0, 0, 400, 0};
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    EXPECT_EQ(6 * tm.tmHeight, ExtDrawTextPlain(0, dc, strFull.c_str(), -1, &rcCalc, DT_CALCRECT));
}

TEST_F(PlainTextGeometry, RightToLeftReadingIsDrawnInVisualOrder)
{
    // The trailing neutral takes the paragraph's direction.
    RECT rc = {0, 0, 200, 40};
    ExtDrawTextPlain(0, m_dc, "Hello!", -1, &rc, DT_SINGLELINE | DT_RTLREADING);
    const std::vector<uint32_t> pixelsReordered = m_dc.Pixels();
    m_dc.Clear();
    ExtDrawTextPlain(0, m_dc, "!Hello", -1, &rc, DT_SINGLELINE);
    EXPECT_TRUE(pixelsReordered == m_dc.Pixels());
    // On one line the line breaks go.
    RECT rcCalc = {0, 0, 200, 0};
    EXPECT_EQ(m_cy, ExtDrawTextPlain(0, m_dc, "ab\ncd", -1, &rcCalc, DT_SINGLELINE | DT_RTLREADING | DT_CALCRECT));
    EXPECT_EQ(4 * m_cx, rcCalc.right);
    // The caller's text is never rewritten in visual order.
    char szText[16] = "Hello!";
    ExtDrawTextPlain(0, m_dc, szText, -1, &rc, DT_SINGLELINE | DT_RTLREADING | DT_MODIFYSTRING | DT_END_ELLIPSIS);
    EXPECT_STREQ("Hello!", szText);
}

TEST_F(PlainTextGeometry, RotatedTextRunsAcross)
{
    // Turned by 90 degrees a line runs down the rectangle.
    RECT rc = {10, 10, 110, 110};
    EXPECT_NE(0, ExtDrawTextRotated(TEXT_KIND_PLAIN, 90, m_dc, "abcd", -1, &rc, DT_SINGLELINE | DT_CALCRECT));
    EXPECT_EQ(4 * m_cx, rc.bottom - rc.top) << Text(rc);
    EXPECT_EQ(m_cy, rc.right - rc.left) << Text(rc);
    // Drawn, its ink is taller than wide and stays inside the rectangle.
    rc = RECT{10, 10, 110, 110};
    ExtDrawTextRotated(TEXT_KIND_PLAIN, 90, m_dc, "abcd", -1, &rc, DT_SINGLELINE);
    RECT rcInk = {0, 0, 0, 0};
    ASSERT_TRUE(m_dc.InkBox(rcInk));
    EXPECT_GT(rcInk.bottom - rcInk.top, rcInk.right - rcInk.left) << Text(rcInk);
    EXPECT_GE(rcInk.left, 10);
    EXPECT_LE(rcInk.right, 110);
    EXPECT_GE(rcInk.top, 10);
    EXPECT_LE(rcInk.bottom, 110);
}

TEST_F(PlainTextGeometry, DrawingIsClippedToTheRectangleAndKeepsTheRest)
{
    RECT rc = {10, 10, 10 + 3 * m_cx, 10 + m_cy};
    ExtDrawTextPlain(0, m_dc, "abcdefgh", -1, &rc, DT_SINGLELINE);
    RECT rcInk = {0, 0, 0, 0};
    ASSERT_TRUE(m_dc.InkBox(rcInk));
    EXPECT_LE(rcInk.right, rc.right) << "clipped to the rectangle";
    // With DT_NOCLIP the text runs on.
    m_dc.Clear();
    ExtDrawTextPlain(0, m_dc, "abcdefgh", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    ASSERT_TRUE(m_dc.InkBox(rcInk));
    EXPECT_GT(rcInk.right, rc.right);
    // Off-screen drawing keeps what lies under the text and around it.
    m_dc.Clear();
    HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 255, 0));
    ::FillRect(m_dc, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SetPixel(m_dc, 5, 5, RGB(255, 0, 0));
    ExtDrawTextPlain(0, m_dc, "ace", -1, &rc, DT_SINGLELINE);
    EXPECT_EQ(0xFF0000u, m_dc.Pixel(5, 5));
    EXPECT_EQ(0x00FF00u, m_dc.Pixel(rc.left, rc.bottom - 1)) << "no glyph in the descent of \"ace\"";
    EXPECT_EQ(0x00FF00u, m_dc.Pixel(rc.right - 1, rc.top));
}

// A clipped call draws within the caller's clip region as well, and leaves
// that region (or none) as it was, call after call.
TEST_F(PlainTextGeometry, TheCallersClipRegionIsHonouredAndKept)
{
    RECT rc = {10, 10, 10 + 8 * m_cx, 10 + m_cy};
    HRGN hClip = ::CreateRectRgn(10 + 2 * m_cx, 0, 400, 120);
    ::SelectClipRgn(m_dc, hClip);
    for (int i = 0; i < 2; ++i)
    {
        m_dc.Clear();
        ExtDrawTextPlain(0, m_dc, "WWWWWWWWWWWW", -1, &rc, DT_SINGLELINE);
        RECT rcInk = {0, 0, 0, 0};
        ASSERT_TRUE(m_dc.InkBox(rcInk));
        EXPECT_GE(rcInk.left, 10 + 2 * m_cx) << "within the caller's region";
        EXPECT_LE(rcInk.right, rc.right) << "within the rectangle";
        HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_EQ(1, ::GetClipRgn(m_dc, hAfter));
        EXPECT_TRUE(::EqualRgn(hAfter, hClip));
        ::DeleteObject(hAfter);
    }
    ::SelectClipRgn(m_dc, nullptr);
    ::DeleteObject(hClip);
    ExtDrawTextPlain(0, m_dc, "W", -1, &rc, DT_SINGLELINE);
    HRGN hNone = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, ::GetClipRgn(m_dc, hNone)) << "no region stays no region";
    ::DeleteObject(hNone);
}

// The words of a line go out in one call, yet every glyph stands where its
// own word, drawn alone at the word's measured place with its characters at
// their measured extents, puts it: pixel for pixel the same as drawing word
// by word. (Glyphs stand at the integer extents the layout measures, as the
// platform's TextOutA puts them on Windows; Wine's TextOutA alone would put
// some a pixel off, at fractional advances.)
TEST(PlainTextLine, WordsDrawnTogetherStandWhereEachWordAloneWould)
{
    const char* const pszFaces[] = {nullptr, "Liberation Sans", "Liberation Serif"};
    const char* const pszText = "Lote 45 arrematado  por R$ 1.234,50";
    for (const char* pszFace : pszFaces)
    {
        HFONT hFont = nullptr;
        if (pszFace != nullptr)
        {
            LOGFONTA lf = {};
            lf.lfHeight = -15;
            lf.lfCharSet = ANSI_CHARSET;
            std::strcpy(lf.lfFaceName, pszFace);
            hFont = ::CreateFontIndirectA(&lf);
        }
        DibDC dc(400, 40), dcExpected(400, 40);
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc, hFont) : nullptr;
        HGDIOBJ hOldExpected = hFont != nullptr ? ::SelectObject(dcExpected, hFont) : nullptr;
        RECT rc = {6, 4, 390, 36};
        ExtDrawTextPlain(0, dc, pszText, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
        // Word by word, each after the extents of the words and blanks
        // before it.
        ::SetBkMode(dcExpected, TRANSPARENT);
        int x = rc.left;
        for (const char* p = pszText; *p != '\0';)
        {
            const bool bBlank = *p == ' ';
            const char* pEnd = p;
            while (*pEnd != '\0' && (*pEnd == ' ') == bBlank)
                ++pEnd;
            const int nLength = static_cast<int>(pEnd - p);
            if (!bBlank)
            {
                std::vector<INT> arrPartials(static_cast<size_t>(nLength)), arrDx(static_cast<size_t>(nLength));
                SIZE sizeWord = {0, 0};
                ::GetTextExtentExPointA(dcExpected, p, nLength, 0, nullptr, arrPartials.data(), &sizeWord);
                for (int i = 0; i < nLength; ++i)
                    arrDx[static_cast<size_t>(i)] =
                        arrPartials[static_cast<size_t>(i)] - (i > 0 ? arrPartials[static_cast<size_t>(i - 1)] : 0);
                ::ExtTextOutA(dcExpected, x, rc.top, 0, nullptr, p, static_cast<UINT>(nLength), arrDx.data());
            }
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(dcExpected, p, nLength, &size);
            x += size.cx;
            p = pEnd;
        }
        EXPECT_TRUE(dc.Pixels() == dcExpected.Pixels()) << (pszFace != nullptr ? pszFace : "GUI font");
        if (hFont != nullptr)
        {
            ::SelectObject(dc, hOld);
            ::SelectObject(dcExpected, hOldExpected);
            ::DeleteObject(hFont);
        }
    }
}

// A word-broken text that starts with blanks: when its first word does not
// fit beside them, the blanks make a line of their own, and the measured
// height counts it, as the platform's DrawTextA does; drawing into the
// measured rectangle then shows every line.
TEST(PlainTextExtents, LeadingBlanksOfAWrappedTextCountAsTheirLine)
{
    DibDC dc(300, 300);
    const struct
    {
        const char* pszText;
        int nWidth;
    } rows[] = {
        {"  leading spaces wrap test", 20},
        {"  leading spaces wrap test", 60},
        {"  ab", 300},
    };
    for (const auto& row : rows)
    {
        RECT rc = {10, 10, 10 + row.nWidth, 290}, rcExpected = rc;
        const int nHeight = ExtDrawTextPlain(0, dc, row.pszText, -1, &rc, DT_CALCRECT | DT_WORDBREAK);
        const int nExpected = ::DrawTextA(dc, row.pszText, -1, &rcExpected, DT_CALCRECT | DT_WORDBREAK);
        EXPECT_EQ(nExpected, nHeight) << row.pszText << " in " << row.nWidth;
        EXPECT_EQ(rcExpected.top, rc.top) << row.pszText << " in " << row.nWidth;
        EXPECT_EQ(rcExpected.bottom, rc.bottom) << row.pszText << " in " << row.nWidth;
    }
}

// Extents measured once are kept by logical font: a font deleted and a
// different one made (often under the same handle), or a device context with
// character extra, still measure as the platform does.
TEST(PlainTextExtents, KeptExtentsAndMetricsFollowTheFontAndTheDevice)
{
    DibDC dc(400, 60);
    const auto measure = [&](const char* pszText, int& nWidthExpected) {
        RECT rc = {0, 0, 400, 60}, rcExpected = rc;
        ExtDrawTextPlain(0, dc, pszText, -1, &rc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        ::DrawTextA(dc, pszText, -1, &rcExpected, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        EXPECT_EQ(rcExpected.bottom - rcExpected.top, rc.bottom - rc.top) << "the line height of the font";
        nWidthExpected = rcExpected.right - rcExpected.left;
        return rc.right - rc.left;
    };
    int nSmall = 0, nLarge = 0, nExpected = 0;
    for (int nHeight : {-24, -12, -24})
    {
        LOGFONTA lf = {};
        lf.lfHeight = nHeight;
        lf.lfCharSet = ANSI_CHARSET;
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        HFONT hFont = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(dc, hFont);
        for (int i = 0; i < 2; ++i) // measured, then kept
        {
            const int nWidth = measure("Lance vencedor", nExpected);
            EXPECT_EQ(nExpected, nWidth) << nHeight;
            (nHeight == -12 ? nSmall : nLarge) = nWidth;
        }
        const int nPlain = nHeight == -12 ? nSmall : nLarge;
        ::SetTextCharacterExtra(dc, 3);
        const int nWithExtra = measure("Lance vencedor", nExpected);
        EXPECT_EQ(nExpected, nWithExtra) << "character extra";
        EXPECT_GT(nWithExtra, nPlain) << "character extra";
        ::SetTextCharacterExtra(dc, 0);
        ::SelectObject(dc, hOld);
        ::DeleteObject(hFont);
    }
    EXPECT_GT(nLarge, nSmall);
    ExtResetTextExtentCache();
    const int nAfterReset = measure("Lance", nExpected);
    EXPECT_EQ(nExpected, nAfterReset) << "after a reset";
}

// A plain single line may skip the document of its text: measured and drawn
// either way, every line of the table gives the same rectangle, height and
// pixels, in a proportional and a monospaced font, with a transparent and an
// opaque background, a coloured text and character extra. Lines the direct
// path does not take (mnemonics, tabs, ellipses, several lines) answer the
// same by going through the document both times.
TEST(PlainTextDirectLine, SameRectanglesAndPixelsAsTheDocument)
{
    struct Restore
    {
        ~Restore() { g_bDirectPlainLines = true; }
    } restore;
    const char* const arrTexts[] = {
        "Lote 45 arrematado por R$ 1.234,50",
        "  blanks before and after  ",
        "x",
        "Pre\xE7o m\xEDnimo: 0,5%",
        "a&b",
        "a&&b",
        "&Arquivo",
        "tab\there",
        "C:\\dados\\leilao\\arquivo.txt",
        "two\nlines",
        "A rather long line that does not fit into the narrow rectangle at all",
    };
    const UINT arrFormats[] = {
        DT_SINGLELINE,
        DT_SINGLELINE | DT_VCENTER,
        DT_SINGLELINE | DT_BOTTOM,
        DT_SINGLELINE | DT_CENTER,
        DT_SINGLELINE | DT_RIGHT,
        DT_SINGLELINE | DT_CENTER | DT_VCENTER,
        DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
        DT_SINGLELINE | DT_NOPREFIX,
        DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_VCENTER,
        DT_SINGLELINE | DT_END_ELLIPSIS,
        DT_SINGLELINE | DT_PATH_ELLIPSIS,
        DT_SINGLELINE | DT_EXPANDTABS,
        DT_SINGLELINE | DT_RTLREADING,
        DT_SINGLELINE | DT_RTLREADING | DT_RIGHT,
        DT_SINGLELINE | DT_NOCLIP | DT_CENTER,
        DT_LEFT,
    };
    const RECT arrRects[] = {{8, 6, 300, 40}, {8, 6, 60, 14}, {20, 10, 20, 10}};
    DibDC dc(340, 60);
    LOGFONTA lfMono = {};
    lfMono.lfHeight = -13;
    lfMono.lfCharSet = ANSI_CHARSET;
    lfMono.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(lfMono.lfFaceName, "Liberation Mono");
    HFONT hMono = ::CreateFontIndirectA(&lfMono);
    struct Setting
    {
        const char* pszName;
        HGDIOBJ hFont;
        int nBkMode;
        int nExtra;
    } const arrSettings[] = {
        {"gui font", ::GetStockObject(DEFAULT_GUI_FONT), TRANSPARENT, 0},
        {"mono, opaque", hMono, OPAQUE, 0},
        {"gui font, extra", ::GetStockObject(DEFAULT_GUI_FONT), TRANSPARENT, 2},
    };
    ::SetTextColor(dc, RGB(200, 0, 40));
    ::SetBkColor(dc, RGB(0, 120, 0));
    for (const Setting& setting : arrSettings)
    {
        HGDIOBJ hOld = ::SelectObject(dc, setting.hFont);
        ::SetBkMode(dc, setting.nBkMode);
        ::SetTextCharacterExtra(dc, setting.nExtra);
        for (const char* pszText : arrTexts)
            for (UINT nFormat : arrFormats)
                for (const RECT& rc : arrRects)
                    for (DWORD dwExtended : {DWORD(0), DWORD(DTX_CALCRECT_CONTENT)})
                    {
                        struct Result
                        {
                            RECT rcCalc;
                            int nCalc, nDrawn;
                            std::vector<uint32_t> pixels;
                        } arrResults[2];
                        for (int nPath = 0; nPath < 2; ++nPath)
                        {
                            g_bDirectPlainLines = nPath == 0;
                            Result& r = arrResults[nPath];
                            r.rcCalc = rc;
                            r.nCalc =
                                ExtDrawTextPlain(0, dc, pszText, -1, &r.rcCalc, nFormat | DT_CALCRECT, dwExtended);
                            dc.Clear();
                            RECT rcDraw = rc;
                            r.nDrawn = ExtDrawTextPlain(0, dc, pszText, -1, &rcDraw, nFormat, dwExtended);
                            r.pixels = dc.Pixels();
                        }
                        const std::string strCase = std::string(setting.pszName) + " \"" + pszText + "\" format " +
                                                    std::to_string(nFormat) + " in " + Text(rc) + " ext " +
                                                    std::to_string(dwExtended);
                        EXPECT_EQ(Text(arrResults[1].rcCalc), Text(arrResults[0].rcCalc)) << strCase;
                        EXPECT_EQ(arrResults[1].nCalc, arrResults[0].nCalc) << strCase;
                        EXPECT_EQ(arrResults[1].nDrawn, arrResults[0].nDrawn) << strCase;
                        EXPECT_TRUE(arrResults[1].pixels == arrResults[0].pixels) << strCase;
                    }
        ::SetTextCharacterExtra(dc, 0);
        ::SelectObject(dc, hOld);
    }
    ::DeleteObject(hMono);
}

} // namespace

} // namespace draw_text_plain_test
