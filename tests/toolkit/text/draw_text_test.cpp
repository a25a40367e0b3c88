// The text-drawing entries: kind detection, angle rounding, dispatch and the
// process-wide switches; plain text measured and drawn as DrawTextA does;
// themed text through the text services (visual styles present or not), and
// embossed text through DrawStateA.
#include <gtest/gtest.h>

#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/text/text_services.h"

#include "dib_dc.h"
#include "text_fakes.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_detected;
int RecordingDetector(const char* pszText, int nLength)
{
    g_detected.push_back(std::string(pszText, nLength));
    return DetectTextFormatKind(pszText, nLength);
}

std::vector<int> g_rounded;
int RecordingRounding(int nAngle)
{
    g_rounded.push_back(nAngle);
    return RoundAngleToQuadrant(nAngle);
}

// Saves and restores the interface's process-wide settings and the provider.
class ExtDrawTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_detected.clear();
        g_rounded.clear();
        m_pProviderBefore = CExtTextServices::SetProvider(nullptr);
    }
    void TearDown() override
    {
        g_bUseNativeDrawText = false;
        g_pfnDetectTextFormatKind = DetectTextFormatKind;
        g_pfnRoundTextAngle = RoundAngleToQuadrant;
        CExtTextServices::SetProvider(m_pProviderBefore);
    }

    DibDC m_dc{240, 60};
    DibDC m_dcExpected{240, 60};
    CExtTextServices* m_pProviderBefore = nullptr;
};

TEST(DetectTextFormatKind, IsMarkupOnlyForAnHtmlTag)
{
    const struct
    {
        const char* pszText;
        int nLength;
        int nKind;
    } rows[] = {
        {"  <HTML><b>x</b>", -1, TEXT_KIND_MARKUP}, // blanks before, any case
        {"abc<h-t-m-l", -1, TEXT_KIND_MARKUP},      // bytes before "<" and non-letters after it are skipped
        {"< h t m l", -1, TEXT_KIND_MARKUP},
        {"<htm", -1, TEXT_KIND_PLAIN}, // shorter than 5 bytes
        {"<b>html", -1, TEXT_KIND_PLAIN},
        {"<html>", 4, TEXT_KIND_PLAIN},
        {"<html>", 0, TEXT_KIND_PLAIN},
        {"", -1, TEXT_KIND_PLAIN},
        {nullptr, 5, TEXT_KIND_PLAIN},
        {"Lance de R$ 1.234,50", -1, TEXT_KIND_PLAIN},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.nKind, DetectTextFormatKind(row.pszText, row.nLength))
            << (row.pszText != nullptr ? row.pszText : "(null)") << " length " << row.nLength;
}

TEST(RoundAngleToQuadrant, RoundsToTheNearestQuadrant)
{
    const int rows[][2] = {{0, 0},   {44, 0},  {45, 90}, {46, 90},   {89, 90},    {135, 180}, {225, 270}, {315, 0},
                           {359, 0}, {360, 0}, {-45, 0}, {-90, 270}, {-135, 270}, {3645, 90}, {-720, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(row[1], RoundAngleToQuadrant(row[0])) << row[0];
}

TEST_F(ExtDrawTextTest, NothingIsDrawnWithoutContextOrText)
{
    g_pfnDetectTextFormatKind = RecordingDetector;
    RECT rc = {0, 0, 240, 60};
    EXPECT_EQ(0, ExtDrawText(nullptr, "abc", -1, &rc, 0));
    EXPECT_EQ(0, ExtDrawText(m_dc, nullptr, 3, &rc, 0));
    EXPECT_EQ(0, ExtDrawText(m_dc, "", 5, &rc, 0));
    EXPECT_EQ(0, ExtDrawText(m_dc, "\0abc", 4, &rc, 0));
    EXPECT_EQ(0, ExtDrawTextSz(m_dc, nullptr, &rc, 0));
    EXPECT_EQ(0, ExtDrawTextPlain(0, m_dc, "", -1, &rc, 0));
    EXPECT_EQ(0, ExtDrawTextHtml(0, nullptr, "<html>", -1, &rc, 0));
    EXPECT_TRUE(g_detected.empty());
    EXPECT_TRUE(m_dc.IsBlank());
}

TEST_F(ExtDrawTextTest, NegativeLengthsMeanTheWholeTextAndZeroIsPassedOn)
{
    g_pfnDetectTextFormatKind = RecordingDetector;
    RECT rc = {0, 0, 240, 60};
    ExtDrawText(m_dc, "Lance", -1, &rc, DT_CALCRECT);
    ExtDrawText(m_dc, "Lance", -7, &rc, DT_CALCRECT);
    ExtDrawTextSz(m_dc, "Lance", &rc, DT_CALCRECT);
    ExtDrawTextKindSz(TEXT_KIND_DETECT, m_dc, "Lance", &rc, DT_CALCRECT);
    ExtDrawText(m_dc, "Lance", 3, &rc, DT_CALCRECT);
    EXPECT_EQ(0, ExtDrawText(m_dc, "Lance", 0, &rc, 0));
    EXPECT_EQ((std::vector<std::string>{"Lance", "Lance", "Lance", "Lance", "Lan", ""}), g_detected);
    EXPECT_TRUE(m_dc.IsBlank());
}

TEST_F(ExtDrawTextTest, OnlyMarkupAndPlainKindsAreDrawn)
{
    RECT rc = {0, 0, 240, 60};
    for (int nKind : {static_cast<int>(TEXT_KIND_STYLE_SHEET), 4, -1})
    {
        EXPECT_EQ(0, ExtDrawTextKind(nKind, m_dc, "Lance", -1, &rc, 0)) << nKind;
        EXPECT_EQ(0, ExtDrawTextRotated(nKind, 90, m_dc, "Lance", -1, &rc, 0)) << nKind;
    }
    g_pfnDetectTextFormatKind = nullptr;
    EXPECT_EQ(0, ExtDrawText(m_dc, "Lance", -1, &rc, 0));
    EXPECT_TRUE(m_dc.IsBlank());
    EXPECT_NE(0, ExtDrawTextKind(TEXT_KIND_PLAIN, m_dc, "Lance", -1, &rc, 0));
    EXPECT_FALSE(m_dc.IsBlank());
}

// The platform's DrawTextA is the reference for plain text: the same text in
// the same font into the same rectangle. Measured rectangles and heights are
// compared exactly; drawn text by its ink (never its glyph pixels): where it
// starts, its top and bottom, and that it ends within the measured text.
//
// Where the two differ, and why:
// - The rich path puts every word at the position its measured extent gives
//   it and every glyph at the integer extents of the characters before it;
//   Wine draws a whole line in one call with glyphs at fractional advances,
//   which stand slightly closer than the extents say. So the platform's ink
//   ends a few pixels earlier on long lines, and on short ones the two ink
//   ends may differ by a pixel either way.
// - Centring vertically, the platform rounds the half pixel down from the
//   middle, the layout up: the ink may stand one pixel higher.
// - At a word-wrapping point Wine counts the blank that ends the line into
//   the measured width; the rich path gives that blank no room.
// - Ellipses: DT_CALCRECT measures the whole text (what it needs), not the
//   shortened one; and the end ellipsis gives up the last character that
//   still fitted before the dots, so its dots may stand one character
//   earlier than the platform's.
TEST_F(ExtDrawTextTest, PlainTextIsMeasuredAndDrawnAsDrawTextADoes)
{
    const char* const pszLong = "Dou-lhe uma, dou-lhe duas: lance vencedor de R$ 1.234,50";
    const char* const pszPath = "C:\\Leil\xF5"
                                "es\\Preg\xE3o 12\\lotes arrematados.dat";
    const struct
    {
        const char* pszText;
        UINT nFormat;
    } rows[] = {
        {"Lote 12 arrematado", DT_SINGLELINE | DT_LEFT},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_CENTER},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_RIGHT},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_LEFT | DT_VCENTER},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_CENTER | DT_BOTTOM},
        {pszLong, DT_WORDBREAK | DT_LEFT},
        {pszLong, DT_WORDBREAK | DT_CENTER},
        {pszLong, DT_WORDBREAK | DT_RIGHT},
        {"Primeira linha\r\nSegunda linha", DT_RIGHT},
        {"Primeira linha\n\nTerceira", DT_LEFT},
        {"&Arquivo && mais", DT_SINGLELINE},
        {"&Arquivo && mais", DT_SINGLELINE | DT_NOPREFIX},
        {"Texto longo demais para o espa\xE7o que tem", DT_SINGLELINE | DT_END_ELLIPSIS},
        {pszPath, DT_SINGLELINE | DT_PATH_ELLIPSIS},
    };
    for (const auto& row : rows)
    {
        const std::string strCase = std::string(row.pszText) + " / " + std::to_string(row.nFormat);
        const bool bEllipsis = (row.nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
        const bool bVCentre = (row.nFormat & DT_VCENTER) != 0;
        const RECT rcBox = {4, 4, 160, 56};
        SIZE sizeBlank = {0, 0};
        ::GetTextExtentPoint32A(m_dc, " ", 1, &sizeBlank);

        RECT rcCalc = rcBox, rcCalcExpected = rcBox;
        const int nCalc = ExtDrawText(m_dc, row.pszText, -1, &rcCalc, row.nFormat | DT_CALCRECT);
        const int nCalcExpected =
            ::DrawTextA(m_dcExpected, row.pszText, -1, &rcCalcExpected, row.nFormat | DT_CALCRECT);
        if (!bEllipsis)
        {
            EXPECT_NEAR(nCalcExpected, nCalc, bVCentre ? 1 : 0) << strCase;
            EXPECT_EQ(rcCalcExpected.left, rcCalc.left) << strCase;
            EXPECT_EQ(rcCalcExpected.top, rcCalc.top) << strCase;
            EXPECT_NEAR(rcCalcExpected.bottom, rcCalc.bottom, bVCentre ? 1 : 0) << strCase;
            const bool bWrapped = (row.nFormat & DT_WORDBREAK) != 0;
            EXPECT_LE(rcCalc.right, rcCalcExpected.right) << strCase;
            EXPECT_GE(rcCalc.right, rcCalcExpected.right - (bWrapped ? sizeBlank.cx : 0)) << strCase;
        }
        else
        {
            EXPECT_EQ(nCalcExpected, nCalc) << strCase;
            EXPECT_GT(rcCalc.right, rcBox.right) << strCase << ": the whole text's width";
        }

        m_dc.Clear();
        m_dcExpected.Clear();
        RECT rc = rcBox, rcExpected = rcBox;
        EXPECT_NEAR(::DrawTextA(m_dcExpected, row.pszText, -1, &rcExpected, row.nFormat),
                    ExtDrawText(m_dc, row.pszText, -1, &rc, row.nFormat), bVCentre ? 1 : 0)
            << strCase;
        RECT rcInk = {0, 0, 0, 0}, rcInkExpected = {0, 0, 0, 0};
        ASSERT_TRUE(m_dc.InkBox(rcInk)) << strCase;
        ASSERT_TRUE(m_dcExpected.InkBox(rcInkExpected)) << strCase;
        EXPECT_NEAR(rcInkExpected.left, rcInk.left, 1) << strCase;
        EXPECT_NEAR(rcInkExpected.top, rcInk.top, bVCentre ? 1 : 0) << strCase;
        EXPECT_NEAR(rcInkExpected.bottom, rcInk.bottom, bVCentre ? 1 : 0) << strCase;
        EXPECT_GE(rcInk.right, rcInkExpected.right - (bEllipsis ? 12 : 1)) << strCase;
        // Within the measured text as the format places it.
        const int nWidth = rcCalcExpected.right - rcCalcExpected.left;
        int nTextRight = rcBox.left + nWidth;
        if ((row.nFormat & DT_RIGHT) != 0 || bEllipsis)
            nTextRight = rcBox.right;
        else if ((row.nFormat & DT_CENTER) != 0)
            nTextRight = rcBox.left + (rcBox.right - rcBox.left + nWidth) / 2 + 1;
        EXPECT_LE(rcInk.right, nTextRight) << strCase;
    }
}

TEST_F(ExtDrawTextTest, MarkupIsNeverShortenedWithAnEllipsis)
{
    const char* pszText = "<html>um texto de marca\xE7\xE3o longo demais</html>";
    RECT rc = {0, 0, 120, 40};
    EXPECT_NE(0, ExtDrawText(m_dc, pszText, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS));
    ExtDrawText(m_dcExpected, pszText, -1, &rc, DT_SINGLELINE);
    EXPECT_FALSE(m_dc.IsBlank());
    EXPECT_TRUE(m_dc.Pixels() == m_dcExpected.Pixels());
    // The tags are not drawn: the document is as wide as its words.
    RECT rcCalc = {0, 0, 400, 0}, rcWords = rcCalc;
    ExtDrawText(m_dc, pszText, -1, &rcCalc, DT_SINGLELINE | DT_CALCRECT);
    ::DrawTextA(m_dcExpected, "um texto de marca\xE7\xE3o longo demais", -1, &rcWords, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rcWords.right, rcCalc.right);
}

TEST_F(ExtDrawTextTest, TheRoundingHookAndTheNativeSwitchAreHonoured)
{
    g_pfnRoundTextAngle = RecordingRounding;
    RECT rc = {0, 0, 240, 60};
    ExtDrawTextRotated(TEXT_KIND_PLAIN, 100, m_dc, "Lance", -1, &rc, 0);
    ExtDrawTextRotatedSz(TEXT_KIND_DETECT, -30, m_dc, "<html>x</html>", &rc, 0);
    ExtDrawText(m_dc, "Lance", -1, &rc, 0);
    EXPECT_EQ((std::vector<int>{100, -30, 0}), g_rounded);

    // The native switch hands simple requests to DrawTextA at once...
    g_bUseNativeDrawText = true;
    g_rounded.clear();
    ExtDrawText(m_dc, "Lance", -1, &rc, 0);
    ExtDrawText(m_dc, "Lance", -1, &rc, DT_CALCRECT, DTX_CALCRECT_CONTENT);
    EXPECT_TRUE(g_rounded.empty());
    // ...but not rotated, themed, embossed or vertically aligned multi-line text.
    const TextDrawOptions options;
    ExtDrawTextRotated(TEXT_KIND_PLAIN, 90, m_dc, "Lance", -1, &rc, 0);
    ExtDrawText(m_dc, "Lance", -1, &rc, 0, 0, nullptr, L"BUTTON", 0, 1, 1);
    ExtDrawText(m_dc, "Lance", -1, &rc, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, &options);
    ExtDrawText(m_dc, "Lance", -1, &rc, DT_VCENTER, DTX_VALIGN_MULTILINE);
    EXPECT_EQ((std::vector<int>{90, 0, 0, 0}), g_rounded);
}

TEST_F(ExtDrawTextTest, ThemedTextGoesThroughTheVisualStyles)
{
    FakeTextServices services;
    {
        FakePmHolder vista(6, 1);
        DTTOPTS options = {};
        options.dwSize = 1; // the size is set by the interface
        options.dwFlags = DTT_SHADOWTYPE;
        ::SetTextColor(m_dc, RGB(10, 20, 30));
        RECT rc = {2, 2, 200, 40};
        EXPECT_EQ(13, ExtDrawText(m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON", 0x2, 4, 3, &options));
        // Measured by the layout, measured again where it is drawn, drawn.
        EXPECT_EQ((std::vector<std::string>{"open-ex", "extent 4/3 Lance calc", "close", "open-ex",
                                            "extent 4/3 Lance calc", "close", "open-ex", "draw-ex 4/3 Lance", "close"}),
                  services.m_calls);
        EXPECT_EQ(::GetDesktopWindow(), services.m_hWndOpened) << "no window: the desktop's visual style";
        EXPECT_EQ(0x2u, services.m_dwOpenFlags);
        EXPECT_EQ(sizeof(DTTOPTS), services.m_options.dwSize);
        EXPECT_EQ(static_cast<DWORD>(DTT_SHADOWTYPE | DTT_TEXTCOLOR), services.m_options.dwFlags);
        EXPECT_EQ(RGB(10, 20, 30), services.m_options.crText) << "the device context's text colour";

        services.m_calls.clear();
        RECT rcCalc = {2, 2, 200, 2};
        EXPECT_EQ(13, ExtDrawText(m_dc, "Lance", -1, &rcCalc, DT_CALCRECT, 0, nullptr, L"BUTTON"));
        EXPECT_EQ((std::vector<std::string>{"open-ex", "extent 0/0 Lance calc", "close"}), services.m_calls);
        const RECT rcExtent = {2, 2, 42, 15};
        EXPECT_TRUE(::EqualRect(&rcExtent, &rcCalc));
    }
    {
        FakePmHolder xp(5, 1);
        services.m_calls.clear();
        HWND hWnd = ::GetDesktopWindow();
        RECT rc = {2, 2, 200, 40};
        DTTOPTS options = {};
        options.dwSize = sizeof options;
        ExtDrawText(m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, hWnd, L"BUTTON", 0x2, 4, 3, &options);
        EXPECT_EQ((std::vector<std::string>{"open", "extent 4/3 Lance calc", "close", "open", "extent 4/3 Lance calc",
                                            "close", "open", "draw 4/3 Lance", "close"}),
                  services.m_calls)
            << "Windows XP: no extended open or options";
    }
    EXPECT_TRUE(m_dc.IsBlank()) << "the visual styles drew it";
}

TEST_F(ExtDrawTextTest, ThemedTextFallsBackToGdiWithoutAVisualStyle)
{
    FakeTextServices services;
    FakePmHolder vista(6, 1);
    RECT rc = {2, 2, 200, 40}, rcExpected = rc;
    const int nExpected = ::DrawTextA(m_dcExpected, "Lance", -1, &rcExpected, DT_SINGLELINE);

    // No visual style for the class list, as under Wine or the classic look.
    EXPECT_EQ(nExpected, ExtDrawText(m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, L"WINDOW", 0, 1, 1));
    // Each run asks once where it is measured and once where it is drawn.
    EXPECT_EQ((std::vector<std::string>{"open-ex", "open", "open-ex", "open", "open-ex", "open"}), services.m_calls);
    RECT rcInk = {0, 0, 0, 0}, rcInkExpected = {0, 0, 0, 0};
    ASSERT_TRUE(m_dc.InkBox(rcInk));
    ASSERT_TRUE(m_dcExpected.InkBox(rcInkExpected));
    EXPECT_TRUE(::EqualRect(&rcInk, &rcInkExpected)) << "one word: drawn where DrawTextA draws it";

    // Rotated text and an empty class list never ask for one.
    services.m_calls.clear();
    m_dc.Clear();
    ExtDrawTextRotated(TEXT_KIND_PLAIN, 90, m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON");
    ExtDrawText(m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, L"");
    EXPECT_TRUE(services.m_calls.empty());
    EXPECT_FALSE(m_dc.IsBlank());
}

TEST_F(ExtDrawTextTest, EmbossedTextIsDrawnWithDrawState)
{
    TextDrawOptions options;
    EXPECT_EQ(nullptr, options.hBrush);
    EXPECT_EQ(nullptr, options.pfnOutput);
    EXPECT_EQ(1u, options.nStateFlags);
    EXPECT_EQ(static_cast<COLORREF>(-1), options.clrShadow);
    EXPECT_EQ(static_cast<COLORREF>(-1), options.clrHighlight);
    EXPECT_EQ(0, options.nHighlightOffsetX + options.nHighlightOffsetY);
    EXPECT_EQ(1, options.nShadowOffsetX);
    EXPECT_EQ(1, options.nShadowOffsetY);

    options.nStateFlags = DSS_DISABLED;
    RECT rc = {10, 6, 200, 40};
    ExtDrawText(m_dc, "Lance", -1, &rc, DT_SINGLELINE, 0, nullptr, nullptr, 0, 0, 0, nullptr, &options);
    RECT rcText = rc;
    ::DrawTextA(m_dcExpected, "Lance", -1, &rcText, DT_SINGLELINE | DT_CALCRECT);
    ::DrawStateA(m_dcExpected, nullptr, nullptr, reinterpret_cast<LPARAM>("Lance"), 5, 10, 6,
                 rcText.right - rcText.left, rcText.bottom - rcText.top, DST_TEXT | DSS_DISABLED);
    EXPECT_FALSE(m_dc.IsBlank());
    EXPECT_TRUE(m_dc.Pixels() == m_dcExpected.Pixels());
}

} // namespace
