// Mark-up text drawing: the whole document aligned in the rectangle, never
// shortened, measured; and a small document of headings, a list, a table,
// colours and an image drawn into a window under the X server, saved as a
// PNG in the build folder and checked at points that are not text.
#include <gtest/gtest.h>

#include "toolkit/base/bitmap.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/text/rich_doc_object.h"

#include "dib_dc.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <algorithm>
#include <string>

namespace {

std::string Text(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

TEST(MarkupDrawing, CentredDocumentAndOneWiderThanItsRectangle)
{
    DibDC dc(300, 60);
    const char* pszText = "<html><b>Lote</b> arrematado</html>";
    RECT rcCalc = {10, 10, 250, 50};
    const int nHeight = ExtDrawText(dc, pszText, -1, &rcCalc, DT_SINGLELINE | DT_CENTER | DT_CALCRECT);
    EXPECT_GT(nHeight, 0);
    EXPECT_EQ(10, rcCalc.left) << "measured from the given left";
    const int nWidth = rcCalc.right - rcCalc.left;
    ASSERT_GT(nWidth, 20);
    ASSERT_LT(nWidth, 240);
    // Drawn centred: its ink starts half the free room in.
    RECT rc = {10, 10, 250, 50};
    EXPECT_EQ(nHeight, ExtDrawText(dc, pszText, -1, &rc, DT_SINGLELINE | DT_CENTER));
    RECT rcInk = {0, 0, 0, 0};
    ASSERT_TRUE(dc.InkBox(rcInk));
    EXPECT_NEAR(10 + (240 - nWidth) / 2, rcInk.left, 2) << Text(rcInk);
    EXPECT_LE(rcInk.right, 10 + (240 + nWidth) / 2 + 1) << Text(rcInk);
    // Wider than the rectangle, the document keeps its left at the left.
    dc.Clear();
    RECT rcNarrow = {40, 10, 60, 50};
    ExtDrawText(dc, pszText, -1, &rcNarrow, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    ASSERT_TRUE(dc.InkBox(rcInk));
    EXPECT_GE(rcInk.left, 40) << Text(rcInk);
    EXPECT_LE(rcInk.left, 42) << Text(rcInk);
}

TEST(MarkupDrawing, NeverAnEllipsisAndEmptyDocuments)
{
    DibDC dc(300, 60), dcFull(300, 60);
    const char* pszText = "<html>um texto de marca\xE7\xE3o longo demais para o ret\xE2ngulo</html>";
    RECT rc = {0, 0, 120, 40};
    ExtDrawText(dc, pszText, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    ExtDrawText(dcFull, pszText, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_FALSE(dc.IsBlank());
    EXPECT_TRUE(dc.Pixels() == dcFull.Pixels()) << "drawn in full";
    // Tags that make no items: nothing drawn, an empty rectangle at the
    // corner.
    dc.Clear();
    RECT rcEmpty = {10, 20, 110, 60};
    EXPECT_EQ(0, ExtDrawText(dc, "<html><b></b></html>", -1, &rcEmpty, DT_CALCRECT));
    EXPECT_EQ(Text(RECT{10, 20, 10, 20}), Text(rcEmpty));
    rcEmpty = RECT{10, 20, 110, 60};
    EXPECT_EQ(0, ExtDrawText(dc, "<html><b></b></html>", -1, &rcEmpty, 0));
    EXPECT_TRUE(dc.IsBlank());
}

// Colours of the document below, each used by one thing only.
const COLORREF kPage = RGB(255, 255, 224);
const COLORREF kBand = RGB(192, 224, 255);
const COLORREF kBorder = RGB(255, 0, 0);
const COLORREF kCell = RGB(0, 255, 0);
const COLORREF kImage = RGB(10, 20, 250);

// The bounding box of the pixels of one colour.
RECT BoxOf(const test_support::PixelCapture& capture, COLORREF clr)
{
    RECT rc = {capture.Width(), capture.Height(), 0, 0};
    for (int y = 0; y < capture.Height(); ++y)
        for (int x = 0; x < capture.Width(); ++x)
            if (capture.GetPixel(x, y) == clr)
            {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc;
}

TEST(MarkupDrawing, DocumentInAWindow)
{
    // A 24 x 16 image of one colour, found by name.
    CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("leilao-teste-selo");
    ASSERT_TRUE(pImage->GetBitmap().CreateFilled(kImage, SIZE{24, 16}));
    ASSERT_TRUE(GetGlobalRichDocObjectContainer().AddObject(pImage, true));

    test_support::TestWindow window(420, 320);
    window.ShowAndPaint();
    HDC hDC = ::GetDC(window);
    HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rcClient;
    ::GetClientRect(window, &rcClient);
    const char* pszDocument = "<html><body style='background-color: #FFFFE0'>"
                              "<h1 style='color: #000080'>Preg\xE3o 12</h1>"
                              "<div style='background-color: #C0E0FF; padding: 4px'>Sala 3: <b>aberta</b>, "
                              "<span style='color: #C00000'>lances at\xE9 as 11h</span></div>"
                              "<h2>Lotes</h2>"
                              "<ul><li>Lote 1: parafusos</li><li>Lote 2: <i>porcas</i></li></ul>"
                              "<table style='border: 3px solid #FF0000; border-spacing: 4px'>"
                              "<tr><td style='background-color: #00FF00; width: 80px; height: 30px'>&nbsp;</td>"
                              "<td rowspan=2>R$ 1.234,50</td></tr>"
                              "<tr><td>Lote 2</td></tr></table>"
                              "<p>Selo: <img src='leilao-teste-selo'></p>"
                              "</body></html>";
    const int nHeight = ExtDrawText(hDC, pszDocument, -1, &rcClient, 0);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(window, hDC);
    GetGlobalRichDocObjectContainer().RemoveObject("leilao-teste-selo");
    EXPECT_GT(nHeight, 100);

    test_support::PixelCapture capture;
    ASSERT_TRUE(capture.CaptureWindow(window));
    EXPECT_TRUE(capture.SavePng(std::string(LEILAO_TEXT_TEST_OUTPUT_DIR) + "/markup_document.png"));

    // The page's background at the top left corner, under no text.
    EXPECT_EQ(kPage, capture.GetPixel(1, 1));
    // The band: its padding's corner is its colour.
    const RECT rcBand = BoxOf(capture, kBand);
    ASSERT_LT(rcBand.left, rcBand.right);
    EXPECT_EQ(kBand, capture.GetPixel(rcBand.left + 1, rcBand.top + 1));
    EXPECT_EQ(kBand, capture.GetPixel(rcBand.right - 2, rcBand.bottom - 2));
    // The table's border: 3 pixels at each corner, around the green cell
    // that stands 4 pixels inside it.
    const RECT rcBorder = BoxOf(capture, kBorder);
    ASSERT_LT(rcBorder.left, rcBorder.right);
    EXPECT_GT(rcBorder.top, rcBand.bottom) << "the table below the band";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kBorder, capture.GetPixel(rcBorder.left + i, rcBorder.top + i));
        EXPECT_EQ(kBorder, capture.GetPixel(rcBorder.right - 1 - i, rcBorder.bottom - 1 - i));
    }
    EXPECT_EQ(kPage, capture.GetPixel(rcBorder.left + 4, rcBorder.top + 4)) << "the spacing inside the border";
    const RECT rcCell = BoxOf(capture, kCell);
    EXPECT_EQ(rcBorder.left + 3 + 4, rcCell.left);
    EXPECT_EQ(rcBorder.top + 3 + 4, rcCell.top);
    EXPECT_GE(rcCell.bottom - rcCell.top, 30);
    EXPECT_EQ(kCell, capture.GetPixel(rcCell.left + 1, rcCell.bottom - 2));
    // The image below the table, whole.
    const RECT rcImage = BoxOf(capture, kImage);
    EXPECT_EQ(Text(RECT{rcImage.left, rcImage.top, rcImage.left + 24, rcImage.top + 16}), Text(rcImage));
    EXPECT_EQ(24 * 16, capture.CountColor(kImage));
    EXPECT_GE(rcImage.top, rcBorder.bottom);
}

} // namespace
