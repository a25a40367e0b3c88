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

// The platform's DrawTextA is the reference for plain text.
TEST_F(ExtDrawTextTest, PlainTextIsMeasuredAndDrawnAsDrawTextADoes)
{
    const struct
    {
        const char* pszText;
        UINT nFormat;
    } rows[] = {
        {"Lote 12 arrematado", DT_SINGLELINE | DT_LEFT | DT_VCENTER},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_CENTER | DT_BOTTOM},
        {"Dou-lhe uma, dou-lhe duas: lance vencedor de R$ 1.234,50", DT_WORDBREAK},
        {"Primeira linha\r\nSegunda linha", DT_RIGHT},
        {"&Arquivo && mais", DT_SINGLELINE},
        {"Texto longo demais para o espa\xE7o que tem", DT_SINGLELINE | DT_END_ELLIPSIS},
    };
    for (const auto& row : rows)
    {
        RECT rcCalc = {4, 4, 160, 4}, rcCalcExpected = rcCalc;
        const int nHeight = ExtDrawText(m_dc, row.pszText, -1, &rcCalc, row.nFormat | DT_CALCRECT);
        EXPECT_EQ(::DrawTextA(m_dcExpected, row.pszText, -1, &rcCalcExpected, row.nFormat | DT_CALCRECT), nHeight)
            << row.pszText;
        EXPECT_TRUE(::EqualRect(&rcCalcExpected, &rcCalc)) << row.pszText;

        m_dc.Clear();
        m_dcExpected.Clear();
        RECT rc = {4, 4, 160, 56}, rcExpected = rc;
        EXPECT_EQ(::DrawTextA(m_dcExpected, row.pszText, -1, &rcExpected, row.nFormat),
                  ExtDrawText(m_dc, row.pszText, -1, &rc, row.nFormat))
            << row.pszText;
        EXPECT_TRUE(m_dc.Pixels() == m_dcExpected.Pixels()) << row.pszText;
    }
}

TEST_F(ExtDrawTextTest, MarkupIsNeverShortenedWithAnEllipsis)
{
    const char* pszText = "<html>um texto de marca\xE7\xE3o longo demais</html>";
    RECT rc = {0, 0, 120, 40}, rcExpected = rc;
    ExtDrawText(m_dc, pszText, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS);
    ::DrawTextA(m_dcExpected, pszText, -1, &rcExpected, DT_SINGLELINE);
    EXPECT_TRUE(m_dc.Pixels() == m_dcExpected.Pixels());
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
        EXPECT_EQ((std::vector<std::string>{"open-ex", "extent 4/3 Lance calc", "draw-ex 4/3 Lance", "close"}),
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
        EXPECT_EQ((std::vector<std::string>{"open", "extent 4/3 Lance calc", "draw 4/3 Lance", "close"}),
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
    EXPECT_EQ((std::vector<std::string>{"open-ex", "open"}), services.m_calls);
    EXPECT_TRUE(m_dc.Pixels() == m_dcExpected.Pixels());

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
#include <cstdio>
namespace {
void PrintInk(const char* pszLabel, DibDC& dc, int w, int h)
{
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dc.Pixel(x, y) != 0xFFFFFF)
            {
                l = std::min(l, x); t = std::min(t, y); r = std::max(r, x); b = std::max(b, y);
            }
    printf("  %s ink %d,%d,%d,%d\n", pszLabel, l, t, r + 1, b + 1);
}
TEST_F(ExtDrawTextTest, Scratch)
{
    const struct { const char* pszText; UINT nFormat; RECT rc; } rows[] = {
        {"3. ", DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX, {4, 4, 160, 56}},
        {"3. ", DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX | DT_NOCLIP, {4, 4, 160, 56}},
        {"Lote", DT_SINGLELINE, {4, 4, 160, 56}},
        {"Lote 12", DT_SINGLELINE, {4, 4, 160, 56}},
        {"Lote  12", DT_SINGLELINE, {4, 4, 160, 56}},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_LEFT | DT_VCENTER, {4, 4, 160, 56}},
        {"Lote 12 arrematado", DT_SINGLELINE | DT_CENTER | DT_BOTTOM, {4, 4, 160, 56}},
        {"Lote 12 arrematado", DT_RIGHT, {4, 4, 160, 56}},
        {"Dou-lhe uma, dou-lhe duas: lance vencedor de R$ 1.234,50", DT_WORDBREAK, {4, 4, 160, 56}},
        {"Primeira linha\r\nSegunda linha", DT_RIGHT, {4, 4, 160, 56}},
        {"&Arquivo && mais", DT_SINGLELINE, {4, 4, 160, 56}},
        {"Texto longo demais para o espa\xE7o que tem", DT_SINGLELINE | DT_END_ELLIPSIS, {4, 4, 160, 56}},
        {"C:\\Arquivos\\Leilao\\dados\\lotes.dat", DT_SINGLELINE | DT_PATH_ELLIPSIS, {4, 4, 160, 56}},
    };
    for (const auto& row : rows)
    {
        printf("%s fmt %x\n", row.pszText, row.nFormat);
        RECT rcA = row.rc, rcB = row.rc;
        int hA = ExtDrawText(m_dc, row.pszText, -1, &rcA, row.nFormat | DT_CALCRECT);
        int hB = ::DrawTextA(m_dcExpected, row.pszText, -1, &rcB, row.nFormat | DT_CALCRECT);
        printf("  calc ext %d %ld,%ld,%ld,%ld  plat %d %ld,%ld,%ld,%ld\n", hA, rcA.left, rcA.top, rcA.right, rcA.bottom, hB, rcB.left, rcB.top, rcB.right, rcB.bottom);
        m_dc.Clear(); m_dcExpected.Clear();
        rcA = row.rc; rcB = row.rc;
        hA = ExtDrawText(m_dc, row.pszText, -1, &rcA, row.nFormat);
        hB = ::DrawTextA(m_dcExpected, row.pszText, -1, &rcB, row.nFormat);
        printf("  draw ext %d plat %d\n", hA, hB);
        PrintInk("ext ", m_dc, 240, 60);
        PrintInk("plat", m_dcExpected, 240, 60);
    }
}
}
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_description.h"
#include "toolkit/text/rich_font_description.h"
namespace {
TEST_F(ExtDrawTextTest, Scratch2)
{
    CExtRichContentLayout layout(nullptr, TEXT_KIND_PLAIN, 0);
    layout.m_nCallOptions |= 1;
    layout.m_nDtFormat = DT_SINGLELINE|DT_RIGHT | DT_NOCLIP;
    layout.SetContent("3. ", TEXT_KIND_PLAIN, DT_SINGLELINE|DT_RIGHT | DT_NOCLIP, 0, true);
    CExtRichStyleDescription st; st.m_font.AssignFromHandle(GetCurrentFontOfDC(m_dc));
    layout.GetRootItem()->ResolveStyles(m_dc, st, 0);
    RECT rc = {4, 4, 160, 56};
    layout.Layout(m_dc, rc);
    CExtRichContentItem* p = layout.GetRootItem()->m_listChildren.GetHead();
    for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos;)
    {
        CExtRichContentItem* q = p->m_listChildren.GetNext(pos);
        printf("item %d '%s' '%s' %ld,%ld,%ld,%ld\n", q->m_nKind, (const char*)q->m_strText, (const char*)q->m_strDisplayText, q->m_rcItem.left, q->m_rcItem.top, q->m_rcItem.right, q->m_rcItem.bottom);
    }
    SIZE sz; ::GetTextExtentPoint32A(m_dc, "Lote", 4, &sz); printf("Lote %ld\n", sz.cx);
    ::GetTextExtentPoint32A(m_dc, "Lote ", 5, &sz); printf("Lote_ %ld\n", sz.cx);
    ::GetTextExtentPoint32A(m_dc, " ", 1, &sz); printf("_ %ld\n", sz.cx);
    LOGFONTA lf; ::GetObjectA(GetCurrentFontOfDC(m_dc), sizeof lf, &lf); printf("font %ld %s\n", lf.lfHeight, lf.lfFaceName);
}
}
namespace {
TEST_F(ExtDrawTextTest, Scratch3)
{
    ::SetBkMode(m_dc, TRANSPARENT);
    ::TextOutA(m_dc, 4, 4, "Lote 12", 7);
    PrintInk("whole", m_dc, 240, 60);
    m_dc.Clear();
    ::TextOutA(m_dc, 30, 4, "12", 2);
    PrintInk("12 at 30", m_dc, 240, 60);
    m_dc.Clear();
    ::TextOutA(m_dc, 4, 4, "Lote ", 5);
    PrintInk("Lote_", m_dc, 240, 60);
    SIZE sz; ::GetTextExtentPoint32A(m_dc, "12", 2, &sz); printf("12 %ld\n", sz.cx);
    ::GetTextExtentPoint32A(m_dc, "Lote 12", 7, &sz); printf("Lote 12 %ld\n", sz.cx);
    INT fit = 0; INT dx[8]; ::GetTextExtentExPointA(m_dc, "Lote 12", 7, 1000, &fit, dx, &sz);
    for (int i = 0; i < 7; ++i) printf("%d ", dx[i]); printf("\n");
}
}
namespace {
TEST_F(ExtDrawTextTest, Scratch4)
{
    RECT rc = {4, 4, 160, 56};
    ::DrawTextA(m_dcExpected, "Dou-lhe uma, dou-lhe duas: lance vencedor de R$ 1.234,50", -1, &rc, DT_WORDBREAK);
    for (int band = 0; band < 4; ++band) {
        int l = 999, r = -1;
        for (int y = 4 + band * 13; y < 17 + band * 13 && y < 60; ++y) for (int x = 0; x < 240; ++x) if (m_dcExpected.Pixel(x, y) != 0xFFFFFF) { l = std::min(l, x); r = std::max(r, x); }
        printf("band %d %d..%d\n", band, l, r + 1);
    }
    const char* words[] = {"Dou-lhe uma, dou-lhe duas:", "Dou-lhe uma, dou-lhe", "lance vencedor de R$", "duas: lance vencedor de"};
    for (auto w : words) { SIZE sz; ::GetTextExtentPoint32A(m_dc, w, (int)strlen(w), &sz); printf("%s = %ld\n", w, sz.cx); }
}
}
