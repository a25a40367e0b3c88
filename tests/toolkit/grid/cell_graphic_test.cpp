// The colour, font and picture cells away from a grid window: the colour's
// text forms and names, its value bytes and assignment; the font's text and
// OLE font; the picture drawn by mode into a DIB, measured, and as an OLE
// picture.
#include <gtest/gtest.h>

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_picture.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"

#include <olectl.h>

#include <cstring>
#include <string>

namespace {

// A colour cell whose list separator does not depend on the user's locale.
class CGraphicColorCell : public CExtGridCellColor
{
public:
    // Fixes the separator at ";" so the expected texts hold on every machine. Writing puts a blank
    // after it, as in "255; 0; 0", while reading also takes "300;20;10" without blanks.
    CString GetListSeparator() const override { return ";"; }
};

// Returns the text by value: the temporary lives until the end of the full expression, so it can
// go straight into EXPECT_STREQ.
CString GraphicCellText(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return strText;
}

TEST(GridCellColor, NewCellIsUndefinedUntilAValueIsStored)
{
    CGraphicColorCell cell;
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_STREQ("", GraphicCellText(cell));
    EXPECT_EQ(CExtGridCellColor::OPTION_MORE_BUTTON, cell.GetOptions());
    EXPECT_STREQ("Random Color", cell.m_strRandomCaption);
    EXPECT_EQ(COLORREF(-1), cell.GetDefaultColor());
    // Form 2 shows a name where the colour has one and the three numbers otherwise, hence "WebRed"
    // below.
    EXPECT_EQ(2, cell.GetColorTextForm());
    EXPECT_EQ(CSize(20, 13), cell.GetIconSize());
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    EXPECT_NE(0u, cell.GetStyleEx() & EGCSEX_ACCEPT_ANY_TEXT);
    cell.SetColor(RGB(255, 0, 0));
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_STREQ("WebRed", GraphicCellText(cell));
    // The form affects the text alone: the stored colour is shown anew without another SetColor.
    cell.SetColorTextForm(1);
    EXPECT_STREQ("255; 0; 0", GraphicCellText(cell));
    // Reset: undefined, and still so once the extended bit is cleared, until
    // a colour is stored.
    cell.ResetValue();
    EXPECT_TRUE(cell.IsUndefined());
    // The first argument adds bits and the second removes them. With the bit gone the cell still
    // counts as undefined, so the state after a reset does not rest on that bit alone.
    cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    EXPECT_TRUE(cell.IsUndefined());
    cell.SetColor(RGB(1, 2, 3));
    EXPECT_FALSE(cell.IsUndefined());
    // Random and default buttons exclude each other.
    CExtGridCellColor both(nullptr, 0, 20, 13, true, false, true);
    EXPECT_EQ(CExtGridCellColor::OPTION_DEFAULT_BUTTON, both.GetOptions());
}

TEST(GridCellColor, TextFormsRoundTrip)
{
    // Each row is used in three ways: colour to text, text to colour, and text into a fresh cell.
    // Form 3 writes red, green, blue in hex, so RGB(255, 128, 0) is "FF8000", the reverse of the
    // byte order within a COLORREF. Forms 4 to 6 add the high byte at the end, so 0x7F shows as
    // 127. Form 8 counts down from 255: 255 - 10 = 245.
    const struct
    {
        INT nForm;
        COLORREF clr;
        const char* pszText;
    } cases[] = {
        {1, RGB(12, 200, 7), "12; 200; 7"},
        {2, RGB(12, 200, 7), "12; 200; 7"},
        {2, RGB(255, 250, 250), "WebSnow"},
        {3, RGB(255, 128, 0), "FF8000"},
        {4, RGB(1, 2, 3) | 0x7F000000, "1; 2; 3; 127"},
        {5, RGB(255, 0, 0) | 0x40000000, "WebRed; 64"},
        {5, RGB(1, 2, 3) | 0x40000000, "1; 2; 3; 64"},
        {6, RGB(0x12, 0x34, 0x56) | 0x78000000, "12345678"},
        {7, RGB(0, 0, 0), "0; 0; 0"},
        {7, RGB(255, 255, 255), "0; 0; 255"},
        {7, RGB(128, 128, 128), "0; 0; 128"},
        {8, RGB(10, 20, 30), "245; 235; 225"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        CGraphicColorCell cell;
        cell.SetColorTextForm(c.nForm);
        // The flag stores the high byte as well. Without it SetColor keeps the cell's former high
        // byte, and the last part of forms 4 to 6 would not come from the row.
        cell.SetColor(c.clr, true);
        EXPECT_STREQ(c.pszText, GraphicCellText(cell));
        // A value that no row expects, so a TextToColor that returns true without writing its
        // result is caught.
        COLORREF clrRead = 0xDEADBEEF;
        ASSERT_TRUE(cell.TextToColor(c.pszText, clrRead));
        EXPECT_EQ(c.clr, clrRead);
        // SetText keeps the high byte it reads.
        CGraphicColorCell other;
        other.SetColorTextForm(c.nForm);
        other.SetText(c.pszText);
        EXPECT_EQ(c.clr, other.GetColor());
    }
}

TEST(GridCellColor, ReadingTexts)
{
    // Numbers out of range are clamped: "300;20;10" gives red 255, and the 300 after "WebRed"
    // gives the high byte 0xFF. Short hex text fills from the right, so "FF80" is 0x00FF80: red 0,
    // green 0xFF, blue 0x80. In form 8 the numbers are taken from 255, so "255;255;0" is pure
    // blue. Too few parts, stray characters and the form numbers 0 and 9 fail; the colour in those
    // rows is a mere filler.
    const struct
    {
        INT nForm;
        const char* pszText;
        bool bRead;
        COLORREF clr;
    } cases[] = {
        {2, "web snow", true, RGB(255, 250, 250)},
        {2, "WEBRED", true, RGB(255, 0, 0)},
        {1, "300;20", false, 0},
        {1, "300;20;10", true, RGB(255, 20, 10)},
        {1, "-5;0;0", true, RGB(0, 0, 0)}, // below 0 reads as 0
        {1, "", false, 0},
        {3, "FF80", true, RGB(0, 0xFF, 0x80)},
        {3, "FF80zz", false, 0},
        {6, "11;22;33;44", true, RGB(0x11, 0x22, 0x33) | 0x44000000},
        {5, "WebRed;300", true, RGB(255, 0, 0) | 0xFF000000},
        {5, "1;2;3", false, 0},
        {8, "255;255;0", true, RGB(0, 0, 255)},
        {0, "1;2;3", false, 0},
        {9, "1;2;3", false, 0},
    };
    for (const auto& c : cases)
    {
        // The form number belongs in the trace because "1;2;3" occurs under several forms.
        SCOPED_TRACE(std::to_string(c.nForm) + " " + c.pszText);
        CGraphicColorCell cell;
        cell.SetColorTextForm(c.nForm);
        COLORREF clr = 0xDEADBEEF;
        EXPECT_EQ(c.bRead, cell.TextToColor(c.pszText, clr));
        // On failure the output value is left unchecked, so callers should go by the return value.
        if (c.bRead)
        {
            EXPECT_EQ(c.clr, clr);
        }
        EXPECT_EQ(c.bRead ? S_OK : E_FAIL, cell.ParseText(c.pszText));
        // A text that does not read leaves the value alone.
        cell.SetColor(RGB(9, 9, 9));
        cell.SetText(c.pszText);
        EXPECT_EQ(c.bRead ? c.clr : RGB(9, 9, 9), cell.GetColor());
    }
}

TEST(GridCellColor, NamesAsListedAndTheFirstWins)
{
    // Some colours are listed under two names. Both "WebBlack" and "black" stand for RGB(0, 0, 0),
    // and the lookup by colour gives the one listed first. The lookup by name can still reach the
    // other.
    CGraphicColorCell cell;
    EXPECT_STREQ("WebBlack", cell.GetColorName(RGB(0, 0, 0)));
    EXPECT_STREQ("WebBlue", cell.GetColorName(RGB(0, 0, 255)));
    EXPECT_STREQ("Brown", cell.GetColorName(RGB(165, 42, 0)));
    EXPECT_STREQ("WebPaleGreen", cell.GetColorName(RGB(152, 251, 152)));
    // A colour without a name gives a null pointer, not an empty string, so test the result before
    // using it as text.
    EXPECT_EQ(nullptr, cell.GetColorName(RGB(1, 2, 3)));
    EXPECT_EQ(RGB(230, 230, 250), cell.FindColorByName("weblavender"));
    EXPECT_EQ(RGB(250, 250, 210), cell.FindColorByName("webltgoldenrodyello"));
    // The trailing blank is part of the listed name and the match is exact, so the same word
    // without it finds nothing on the next line.
    EXPECT_EQ(RGB(152, 251, 152), cell.FindColorByName("palegreen "));
    EXPECT_EQ(COLORREF(-1), cell.FindColorByName("palegreen"));
    EXPECT_EQ(RGB(0, 0, 0), cell.FindColorByName("black"));
    // The caller has to lower the case before the lookup. TextToColor accepts "WEBRED", so mixed
    // case is dealt with on that path and not in here.
    EXPECT_EQ(COLORREF(-1), cell.FindColorByName("WebRed")) << "the names are looked up in lower case";
}

TEST(GridCellColor, ValueStateBytesAndAssignment)
{
    CGraphicColorCell cell;
    // As a signed number this value is negative too, yet it is stored because the flag is given;
    // the -1 further down comes without the flag.
    cell.SetColor(RGB(1, 2, 3) | 0xAA000000, true);
    // Without the keep flag the old high byte stays.
    cell.SetColor(RGB(4, 5, 6) | 0x11000000);
    // The low three bytes come from the second call and 0xAA from the first; the 0x11 is dropped.
    EXPECT_EQ(RGB(4, 5, 6) | 0xAA000000, cell.GetRawColor());
    // A negative value without the flag is no colour.
    cell.SetColor(COLORREF(-1));
    EXPECT_TRUE(cell.IsUndefined());
    // Storing a system colour keeps the fact that it is one, while GetColor and GetVariant hand
    // out the actual colour that Windows currently has for it.
    cell.SetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(cell.IsSysColor());
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), cell.GetColor());
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    EXPECT_EQ(VT_UI4, var.vt);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), var.ulVal);

    // From another colour cell everything; from another class the defaults
    // with text form 1.
    CGraphicColorCell source;
    // Each property set here differs from that of a new cell, so the checks on the copy cannot
    // pass on defaults.
    source.SetColor(RGB(7, 8, 9));
    source.SetColorTextForm(3);
    source.SetOptions(CExtGridCellColor::OPTION_RANDOM_BUTTON);
    source.SetDefaultColor(RGB(1, 1, 1));
    source.m_strDefaultCaption = "Auto";
    CGraphicColorCell copy;
    copy.Assign(source);
    EXPECT_EQ(0, copy.Compare(0, source, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    EXPECT_STREQ("070809", GraphicCellText(copy));
    EXPECT_EQ(CExtGridCellColor::OPTION_RANDOM_BUTTON, copy.GetOptions());
    EXPECT_STREQ("Auto", copy.m_strDefaultCaption);
    EXPECT_EQ(RGB(1, 1, 1), copy.GetDefaultColor());
    CExtGridCellString text;
    text.SetText("x");
    copy.Assign(text);
    EXPECT_TRUE(copy.IsUndefined());
    // This is form 1, not the form 2 of a new cell: assigning from a foreign class is not the same
    // as starting afresh.
    EXPECT_EQ(1, copy.GetColorTextForm());
    EXPECT_EQ(CExtGridCellColor::OPTION_MORE_BUTTON, copy.GetOptions());
    EXPECT_STREQ("", copy.m_strDefaultCaption);
    EXPECT_EQ(COLORREF(-1), copy.GetDefaultColor());
    // Ordered by the value bytes.
    CGraphicColorCell low, high;
    low.SetColor(RGB(0, 0, 1));
    high.SetColor(RGB(0, 0, 2));
    EXPECT_EQ(-1, low.Compare(0, high, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    EXPECT_EQ(1, high.Compare(0, low, 0xFFFFFFFF, 0xFFFFFFFF, 0));
}

TEST(GridCellColor, RandomColourWithinItsBounds)
{
    CGraphicColorCell cell;
    bool bVaried = false;
    COLORREF clrFirst = COLORREF(-1);
    for (int n = 0; n < 300; ++n)
    {
        // The arguments are a lower and an upper bound for red, green and blue in turn. The upper
        // bound is left out unless it equals the lower: 32 and 244 give 32 to 243, 10 and 11 give
        // 10, and 100 and 100 give 100.
        cell.SetRandomColor(32, 244, 10, 11, 100, 100);
        const COLORREF clr = cell.GetColor();
        ASSERT_GE(GetRValue(clr), 32);
        ASSERT_LE(GetRValue(clr), 243);
        ASSERT_EQ(10, GetGValue(clr));
        ASSERT_EQ(100, GetBValue(clr));
        // Compares with the colour of the previous round, which clrFirst holds despite its name;
        // -1 marks that there is none yet. Red alone has 212 possible values, so 300 equal draws
        // in a row are practically ruled out.
        bVaried = bVaried || (clrFirst != COLORREF(-1) && clr != clrFirst);
        clrFirst = clr;
    }
    EXPECT_TRUE(bVaried);
}

TEST(GridCellFont, TextAndOleFont)
{
    CExtGridCellFont cell;
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_ELLIPSIS);
    EXPECT_EQ(COLORREF(-1), cell.GetFontColor());
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    std::strcpy(lf.lfFaceName, "Tahoma");
    // A negative height is the character height in pixels, a positive one the cell height. The
    // font cell shows the same point size for either sign.
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    cell.SetLogFont(lf);
    EXPECT_FALSE(cell.IsUndefined());
    // The point size depends on the screen's resolution, so the expected values are worked out
    // from it instead of being fixed for 96 dpi.
    const HDC hScreen = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    CString strExpected;
    // MulDiv rounds to the nearest whole number: at 96 dpi, 11 * 72 / 96 = 8.25 becomes 8.
    strExpected.Format("Tahoma; %i pt", ::MulDiv(11, 72, nDpi));
    EXPECT_STREQ(strExpected, GraphicCellText(cell));
    if (nDpi == 96)
    {
        EXPECT_STREQ("Tahoma; 8 pt", GraphicCellText(cell));
    }
    // A positive (cell) height shows the same size.
    lf.lfHeight = 11;
    cell.SetLogFont(lf);
    EXPECT_STREQ(strExpected, GraphicCellText(cell));

    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    ASSERT_EQ(VT_DISPATCH, var.vt);
    IFont* pFont = nullptr;
    // QueryInterface adds a reference of its own. It is given back by Release below, apart from
    // the one the variant holds until VariantClear.
    ASSERT_EQ(S_OK, var.pdispVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&pFont)));
    // get_Name hands over a new string that the caller must free.
    BSTR bstrName = nullptr;
    EXPECT_EQ(S_OK, pFont->get_Name(&bstrName));
    EXPECT_STREQ(L"Tahoma", bstrName);
    ::SysFreeString(bstrName);
    CY cySize;
    cySize.int64 = 0;
    EXPECT_EQ(S_OK, pFont->get_Size(&cySize));
    // CY counts in ten-thousandths, hence 720000 for 72 points. At 96 dpi the result is 82500, or
    // 8.25 pt, so the OLE font keeps the fraction that the text rounds away.
    EXPECT_EQ(::MulDiv(11, 720000, nDpi), cySize.int64);
    BOOL bItalic = FALSE;
    pFont->get_Italic(&bItalic);
    EXPECT_TRUE(bItalic);
    pFont->Release();
    ::VariantClear(&var);

    // Ordered by face (no case), then larger fonts first.
    lf.lfHeight = -11;
    cell.SetLogFont(lf);
    CExtGridCellFont big;
    // The faces differ in case alone, so the heights decide. The font of 20 pixels sorts before
    // the one of 11, which makes cell compare as 1 against big.
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "TAHOMA");
    big.SetLogFont(lf);
    EXPECT_EQ(1, cell.Compare(0, big, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    EXPECT_EQ(-1, big.Compare(0, cell, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    // Assignment; a reset empties the face.
    CExtGridCellFont copy;
    copy.Assign(big);
    // Moves the colour off its default, so that the last check can see it return to -1.
    copy.SetFontColor(RGB(1, 2, 3));
    LOGFONT lfCopy;
    copy.GetLogFont(lfCopy);
    EXPECT_STREQ("TAHOMA", lfCopy.lfFaceName);
    copy.ResetValue();
    EXPECT_TRUE(copy.IsUndefined());
    copy.GetLogFont(lfCopy);
    EXPECT_STREQ("", lfCopy.lfFaceName);
    CExtGridCellString text;
    copy.Assign(text);
    EXPECT_EQ(COLORREF(-1), copy.GetFontColor());
}

// ---- pictures ---------------------------------------------------------------------------------

// A 32-bit top-down DIB section selected into a memory DC, filled white.
class CGraphicDib
{
public:
    // Builds the bitmap, selects it into the DC and paints it white, so a pixel that is no longer
    // white was drawn by the code under test.
    CGraphicDib(int cx, int cy) : m_cx(cx)
    {
        BITMAPINFO bmi;
        std::memset(&bmi, 0, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // The negative height puts the top row first in memory, which lets At() use y directly as
        // the row index.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        // With 32 bits a pixel is one DWORD and rows need no padding, so a row is exactly m_cx
        // DWORDs long. At() relies on this.
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_pBits = static_cast<DWORD*>(pBits);
        m_dc.CreateCompatibleDC(nullptr);
        // The DC's former bitmap is kept, for the destructor has to put it back.
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        const RECT rc = {0, 0, cx, cy};
        m_dc.FillSolidRect(&rc, RGB(255, 255, 255));
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the old
    // one goes back first. The pixel memory goes with the bitmap.
    ~CGraphicDib()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        m_dc.DeleteDC();
        ::DeleteObject(m_hBitmap);
    }
    // GDI may batch its drawing, so it is flushed before the memory is read directly. The
    // coordinates are not checked and must lie within the bitmap.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD dw = m_pBits[y * m_cx + x];
        // A DIB pixel has red in bits 16 to 23 and blue in the lowest byte, the reverse of a
        // COLORREF. The unused top byte is dropped.
        return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
    }
    CDC m_dc;

private:
    int m_cx;
    HBITMAP m_hBitmap = nullptr;
    // Points into the memory of the DIB section; it is valid as long as m_hBitmap exists and is
    // not freed by itself.
    DWORD* m_pBits = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// A picture: its left half red, its right half blue.
void GraphicMakePicture(CExtBitmap& picture, int cx, int cy)
{
    // A scratch bitmap that is gone on return, so the picture has to hold its own copy of the
    // pixels.
    CGraphicDib dib(cx, cy);
    // The halves meet at cx / 2: at a width of 10, columns 0 to 4 are red and 5 to 9 blue. The two
    // colours let a probe tell which part of the picture it hit, not merely that something was
    // drawn.
    const RECT rcLeft = {0, 0, cx / 2, cy}, rcRight = {cx / 2, 0, cx, cy};
    dib.m_dc.FillSolidRect(&rcLeft, RGB(255, 0, 0));
    dib.m_dc.FillSolidRect(&rcRight, RGB(0, 0, 255));
    const RECT rc = {0, 0, cx, cy};
    // A failing ASSERT returns from this helper alone; the calling test carries on with the
    // picture as it is.
    ASSERT_TRUE(picture.FromDC(dib.m_dc.GetSafeHdc(), rc));
}

// The cell with its extra space covers the whole DIB.
void GraphicPaintPicture(const CExtGridCellPictureBase& cell, CDC& dc, const RECT& rcText, DWORD dwFlags = 0)
{
    // Larger than the text rectangle the tests pass, so drawing that spills over its edge, such as
    // the 2 pixels of mode 2, shows up in the bitmap.
    const RECT rcExtra = {0, 0, 80, 60};
    cell.PaintText(rcText, nullptr, dc, 0, 0, 0, 0, 0, 0, rcExtra, rcExtra, rcExtra, 0, dwFlags);
}

constexpr COLORREF kGraphicRed = RGB(255, 0, 0);
constexpr COLORREF kGraphicBlue = RGB(0, 0, 255);
constexpr COLORREF kGraphicWhite = RGB(255, 255, 255);

// Modes 0-4 drawn into a DIB: where the picture lands, read from the pixels.
TEST(GridCellPicture, DrawingModesAsPixelGeometry)
{
    const RECT rcText = {20, 10, 60, 50}; // 40 x 40
    // The rectangle's last pixels are x 59 and y 49, as right and bottom are exclusive. Probes sit
    // at the edges of the expected picture and just outside it. Centred, (40 - 10) / 2 = 15 puts
    // the left edge at 35, and (40 - 6) / 2 = 17 puts the top at 27; the whole vertical mask
    // serves as the style for the middle. Filling takes the larger ratio, 40 / 5 = 8, so the
    // picture is 80 wide, starts at x 0 and changes colour at 40.
    const struct
    {
        const char* pszName;
        INT nMode;
        DWORD dwStyle;
        int cx, cy;
        struct
        {
            // Give six probes in each new row: one left out would be filled with zeros and expect
            // black at 0,0, where the bitmap is white.
            int x, y;
            COLORREF clr;
        } probes[6];
    } cases[] = {
        // Natural size at the top-left by default: 10 x 6.
        {"natural",
         0,
         0,
         10,
         6,
         {{20, 10, kGraphicRed},
          {29, 15, kGraphicBlue},
          {30, 10, kGraphicWhite},
          {20, 16, kGraphicWhite},
          {19, 10, kGraphicWhite},
          {59, 49, kGraphicWhite}}},
        // Right and bottom.
        {"right bottom",
         0,
         EGCS_TA_HORZ_RIGHT | EGCS_TA_VERT_BOTTOM,
         10,
         6,
         {{50, 44, kGraphicRed},
          {59, 49, kGraphicBlue},
          {49, 44, kGraphicWhite},
          {50, 43, kGraphicWhite},
          {20, 10, kGraphicWhite},
          {60, 49, kGraphicWhite}}},
        // Centred both ways: offsets 15 and 17.
        {"centred",
         0,
         EGCS_TA_HORZ_CENTER | EGCS_TA_VERT_MASK,
         10,
         6,
         {{35, 27, kGraphicRed},
          {44, 32, kGraphicBlue},
          {34, 27, kGraphicWhite},
          {35, 26, kGraphicWhite},
          {45, 27, kGraphicWhite},
          {35, 33, kGraphicWhite}}},
        // Wider than the rectangle, right-aligned: shrunk into it, not cut.
        {"shrunk",
         0,
         EGCS_TA_HORZ_RIGHT,
         80,
         40,
         {{20, 10, kGraphicRed},
          {59, 49, kGraphicBlue},
          {19, 10, kGraphicWhite},
          {60, 10, kGraphicWhite},
          {20, 50, kGraphicWhite},
          {38, 30, kGraphicRed}}},
        // Tiled from the top-left: a 30-wide picture repeats at 50.
        {"tiled",
         1,
         0,
         30,
         8,
         {{20, 10, kGraphicRed},
          {49, 10, kGraphicBlue},
          {50, 10, kGraphicRed},
          {59, 49, kGraphicRed},
          {60, 10, kGraphicWhite},
          {20, 50, kGraphicWhite}}},
        // Stretched 2 pixels beyond each side.
        {"stretched",
         2,
         0,
         10,
         6,
         {{18, 10, kGraphicRed},
          {61, 49, kGraphicBlue},
          {17, 10, kGraphicWhite},
          {62, 10, kGraphicWhite},
          {20, 50, kGraphicWhite},
          {25, 40, kGraphicRed}}},
        // Fitted: ratio min(4, 8) = 4, 40 x 20 at the top-left.
        {"fitted",
         3,
         0,
         10,
         5,
         {{20, 10, kGraphicRed},
          {59, 29, kGraphicBlue},
          {20, 30, kGraphicWhite},
          {59, 30, kGraphicWhite},
          {19, 10, kGraphicWhite},
          {39, 20, kGraphicRed}}},
        // Filling: ratio 8, 80 x 40 moved 20 left, the cut shared: the
        // middle of the picture at the middle of the rectangle.
        {"filling",
         4,
         0,
         10,
         5,
         {{20, 10, kGraphicRed},
          {39, 49, kGraphicRed},
          {40, 10, kGraphicBlue},
          {59, 49, kGraphicBlue},
          {19, 10, kGraphicWhite},
          {60, 49, kGraphicWhite}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CExtGridCellPicture cell;
        GraphicMakePicture(*cell.GetPicture(), c.cx, c.cy);
        cell.SetDrawingMode(c.nMode);
        // Clears both alignment fields and sets those of the row, so the cell's initial alignment
        // has no influence.
        cell.ModifyStyle(c.dwStyle, EGCS_TA_HORZ_MASK | EGCS_TA_VERT_MASK);
        // Screen and printer drawing have to give the same pixels.
        for (DWORD dwFlags : {DWORD(0), DWORD(EGCPF_PRINTER)})
        {
            SCOPED_TRACE(dwFlags == 0 ? "screen" : "print");
            // A new white bitmap for each pass; otherwise pixels from the screen pass could
            // satisfy the printer pass.
            CGraphicDib dib(80, 60);
            GraphicPaintPicture(cell, dib.m_dc, rcText, dwFlags);
            for (const auto& probe : c.probes)
                EXPECT_EQ(probe.clr, dib.At(probe.x, probe.y)) << probe.x << "," << probe.y;
        }
    }
}

// A picture recording the stretch mode of the DC it is blended into and the
// halftone flag of its skin drawing.
class CGraphicRecordingPicture : public CExtBitmap
{
public:
    int AlphaBlend(HDC hDC, int nDstX, int nDstY, int nDstWidth, int nDstHeight, int nSrcX, int nSrcY, int nSrcWidth,
                   int nSrcHeight, BYTE nConstantAlpha = 255) const override
    {
        // Read before the base class draws, so this is the mode the cell has set up for the blend.
        // The call is then passed on and the picture is drawn as usual.
        m_nStretchMode = ::GetStretchBltMode(hDC);
        return CExtBitmap::AlphaBlend(hDC, nDstX, nDstY, nDstWidth, nDstHeight, nSrcX, nSrcY, nSrcWidth, nSrcHeight,
                                      nConstantAlpha);
    }
    bool AlphaBlendSkin(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcPadding, int nMode,
                        bool bDrawCenter, bool bHalftone, BYTE nConstantAlpha = 255) const override
    {
        m_bHalftone = bHalftone;
        return CExtBitmap::AlphaBlendSkin(hDC, rcDst, rcSrc, rcPadding, nMode, bDrawCenter, bHalftone, nConstantAlpha);
    }
    // Mutable because the drawing overrides are const. 0 is not a stretch mode, so it also shows
    // that AlphaBlend was never called.
    mutable int m_nStretchMode = 0;
    mutable bool m_bHalftone = false;
};

// Every mode draws with HALFTONE on this NT-family system, and the DC's own
// mode comes back.
TEST(GridCellPicture, HalftoneChosen)
{
    CGraphicRecordingPicture picture;
    GraphicMakePicture(picture, 8, 6);
    // A reference cell draws with the object it is given, so the recording overrides get called. A
    // CExtGridCellPicture would draw its own picture instead.
    CExtGridCellPictureRef cell(nullptr, &picture);
    const RECT rcText = {20, 10, 60, 50};
    // These modes draw through AlphaBlend, so the mode is read from the DC; modes 1 and 2 below go
    // through AlphaBlendSkin, which gets halftone as an argument.
    for (INT nMode : {0, 3, 4})
    {
        SCOPED_TRACE(nMode);
        cell.SetDrawingMode(nMode);
        picture.m_nStretchMode = 0;
        CGraphicDib dib(80, 60);
        // A known mode other than HALFTONE, so the check after painting can tell that the cell
        // restored it.
        dib.m_dc.SetStretchBltMode(BLACKONWHITE);
        GraphicPaintPicture(cell, dib.m_dc, rcText);
        EXPECT_EQ(HALFTONE, picture.m_nStretchMode);
        EXPECT_EQ(BLACKONWHITE, dib.m_dc.GetStretchBltMode());
    }
    for (INT nMode : {1, 2})
    {
        SCOPED_TRACE(nMode);
        cell.SetDrawingMode(nMode);
        picture.m_bHalftone = false;
        CGraphicDib dib(80, 60);
        GraphicPaintPicture(cell, dib.m_dc, rcText);
        EXPECT_TRUE(picture.m_bHalftone);
    }
    cell.SetPicture(nullptr);
}

TEST(GridCellPicture, NeverUndefinedMeasuringAndVariant)
{
    CExtGridCellPicture cell;
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_NE(0u, cell.GetStyle() & EGCS_NO_INPLACE_CONTROL);
    EXPECT_TRUE(cell.IsPictureOwner());
    // The bit is set here, yet the picture cell does not count as undefined. Look at the style
    // bits themselves to see whether it is there.
    cell.ModifyStyleEx(EGCSEX_UNDEFINED);
    EXPECT_FALSE(cell.IsUndefined());
    // Changing the own picture clears the undefined bit.
    GraphicMakePicture(*cell.GetPicture(), 6, 4);
    EXPECT_EQ(0u, cell.GetStyleEx() & EGCSEX_UNDEFINED);

    CGraphicDib dib(4, 4);
    const RECT rc = {0, 0, 100, 100};
    EXPECT_EQ(CSize(6, 4), cell.MeasureText(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0));
    // The content is the picture plus 4 in each direction: 6 x 4 becomes 10 x 8. The reference to
    // nothing below comes to 4 x 4 in the same way.
    EXPECT_EQ(CSize(10, 8), cell.OnMeasureContent(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, 0));
    cell.SetDrawingMode(CExtGridCellPictureBase::DRAW_STRETCH);
    // A stretched picture takes its size from the cell, so it asks for no room of its own.
    EXPECT_EQ(CSize(0, 0), cell.MeasureText(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0));

    // An empty picture cell measures like a plain cell; an empty reference
    // cell measures nothing.
    CExtGridCellPicture emptyPicture;
    emptyPicture.ModifyStyleEx(EGCSEX_EMPTY);
    CExtGridCell plain;
    plain.ModifyStyleEx(EGCSEX_EMPTY);
    // Compared with a plain cell instead of fixed numbers, so the test does not depend on how a
    // plain cell measures itself.
    EXPECT_EQ(plain.MeasureText(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0),
              emptyPicture.MeasureText(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0));
    EXPECT_EQ(plain.OnMeasureContent(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, 0),
              emptyPicture.OnMeasureContent(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, 0));
    CExtGridCellPictureRef emptyRef;
    emptyRef.ModifyStyleEx(EGCSEX_EMPTY);
    EXPECT_EQ(CSize(0, 0), emptyRef.MeasureText(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0));
    EXPECT_EQ(CSize(0, 0), emptyRef.OnMeasureContent(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, 0));
    // A reference to nothing: 4 x 4, no value, nothing painted.
    CExtGridCellPictureRef nothing;
    EXPECT_EQ(CSize(4, 4), nothing.OnMeasureContent(nullptr, dib.m_dc, 0, 0, 0, 0, 0, 0, 0));
    VARIANT var;
    ::VariantInit(&var);
    nothing.GetVariant(var);
    EXPECT_EQ(VT_EMPTY, var.vt);

    // The OLE picture: a bitmap of the picture's size, owned by the object.
    cell.GetVariant(var);
    ASSERT_EQ(VT_DISPATCH, var.vt);
    IPicture* pPicture = nullptr;
    ASSERT_EQ(S_OK, var.pdispVal->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&pPicture)));
    SHORT nType = 0;
    EXPECT_EQ(S_OK, pPicture->get_Type(&nType));
    EXPECT_EQ(PICTYPE_BITMAP, nType);
    OLE_HANDLE hHandle = 0;
    EXPECT_EQ(S_OK, pPicture->get_Handle(&hHandle));
    BITMAP bm;
    std::memset(&bm, 0, sizeof(bm));
    // The 32-bit OLE_HANDLE is widened to pointer size before the cast. The bitmap still belongs
    // to the picture object, so it is examined before Release and not deleted here.
    ASSERT_NE(0, ::GetObjectA(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(hHandle)), sizeof(bm), &bm));
    EXPECT_EQ(6, bm.bmWidth);
    EXPECT_EQ(4, bm.bmHeight);
    pPicture->Release();
    ::VariantClear(&var);

    // Images sort after none, larger after smaller.
    CExtGridCellPicture small;
    GraphicMakePicture(*small.GetPicture(), 2, 2);
    // 6 x 4 against 2 x 2: the larger picture sorts later. Against a cell without a picture, even
    // the small one does.
    EXPECT_EQ(1, cell.Compare(0, small, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    EXPECT_EQ(1, small.Compare(0, nothing, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    // A reference cell assigned from a picture cell refers to its picture.
    CExtGridCellPictureRef ref;
    ref.Assign(cell);
    // The pointers are equal, so nothing was copied: ref depends on cell staying alive and sees
    // changes to its picture.
    EXPECT_EQ(cell.GetPicture(), ref.GetPicture());
    // The reset empties the picture but keeps the object, so GetPicture() can still be
    // dereferenced afterwards.
    cell.ResetValue();
    EXPECT_TRUE(cell.GetPicture()->IsEmpty());
}

} // namespace
