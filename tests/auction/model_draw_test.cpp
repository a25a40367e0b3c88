// Drawing of a lot's row cells, read back from the pixels of a memory DC.
#include "model_builders.h"

#include "auction/client_list.h"
#include "auction/lot.h"
#include "framework/gdi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace model_test;

namespace {

// One cell's size in pixels, used by every Canvas. Each pixel array holds 240 * 20 = 4800 entries,
// row by row, so SamePixels can turn an index back into x and y.
const int kWidth = 240;
const int kHeight = 20;
const COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit top-down DIB section selected into a memory DC, with a font drawn
// without smoothing so every text pixel has exactly the text colour.
class Canvas
{
public:
    Canvas()
    {
        m_dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = kWidth;
        // The negative height makes row 0 the first in memory, which lets Pixel index with y *
        // kWidth + x. At 32 bits a row needs no padding, so the array has no gaps.
        bi.bmiHeader.biHeight = -kHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // The DC's own bitmap, and below its font, are kept so that the destructor can select them
        // back: GDI objects must not be deleted while a DC still holds them.
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
        m_font = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
        m_oldFont = ::SelectObject(m_dc, m_font);
        ::SetBkMode(m_dc, TRANSPARENT);
        Clear();
    }
    ~Canvas()
    {
        ::SelectObject(m_dc, m_oldFont);
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteObject(m_font);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    RECT Rect() const { return RECT{0, 0, kWidth, kHeight}; }
    // Brings the canvas back to white with black text, so it can be used for a further drawing.
    // The flush comes first because GDI may batch its calls, and a pending one could otherwise
    // land on top of the fill.
    void Clear()
    {
        ::GdiFlush();
        // The unused top byte is written as 0. Pixel ignores that byte, but SamePixels compares
        // whole DWORDs and so includes it.
        for (int i = 0; i < kWidth * kHeight; ++i)
            m_bits[i] = 0x00FFFFFF;
        ::SetTextColor(m_dc, RGB(0, 0, 0));
    }
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        const DWORD p = m_bits[y * kWidth + x];
        // The DIB keeps red in the high colour byte and COLORREF keeps it in the low one, so the
        // channels change places: 0x00808000 in memory becomes RGB(128, 128, 0), which is
        // 0x00008080.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Returns a copy, since the bits belong to the bitmap and go with it; Expected, Blank and
    // Drawn return their pixels after their local canvas is destroyed.
    std::vector<DWORD> Pixels() const
    {
        ::GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + kWidth * kHeight);
    }
    // Number of pixels of the colour, and of any other colour but white.
    void Count(COLORREF colour, int* same, int* other) const
    {
        *same = *other = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const COLORREF c = Pixel(x, y);
                if (c == colour)
                    ++*same;
                else if (c != kWhite)
                    ++*other;
            }
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    DWORD* m_bits = nullptr;
};

// DT_NOPREFIX keeps an '&' in a text as it is, and DT_WORD_ELLIPSIS shortens a text too wide for
// the cell. The alignment is or-ed in by Expected.
const UINT kFlags = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX;

// The pixels of a text drawn the way a cell should draw it: a
// right-aligned one that fits ends at the cell's right edge by its measure,
// each character at its measured advance (the font under Wine draws '.' and
// ',' wider than it measures them, and DrawText's right alignment ran the
// last digit past the edge); other texts as DrawText draws them.
std::vector<DWORD> Expected(const char* text, UINT align, int leftInset = 0, int rightInset = 0,
                            COLORREF colour = RGB(0, 0, 0))
{
    Canvas c;
    ::SetTextColor(c.dc(), colour);
    RECT rc = c.Rect();
    rc.left += leftInset;
    rc.right -= rightInset;
    const int length = static_cast<int>(std::strlen(text));
    std::vector<INT> ends(static_cast<size_t>(length) + 1);
    SIZE size = {};
    ::GetTextExtentExPointA(c.dc(), text, length, 0, nullptr, ends.data(), &size);
    // A right-aligned text wider than the cell is left to DrawText, because it needs the ellipsis
    // rather than a start left of the cell.
    if (align == DT_RIGHT && length > 0 && size.cx <= rc.right - rc.left)
    {
        // The measured ends are running totals, and ExtTextOut wants the width of each character:
        // ends of 7, 14, 18 give advances of 7, 7, 4. With a total of 18 and no insets the text
        // starts at 240 - 18 = 222.
        std::vector<INT> advances(static_cast<size_t>(length));
        for (size_t i = 0; i < advances.size(); ++i)
            advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
        ::ExtTextOutA(c.dc(), rc.right - size.cx, rc.top, 0, nullptr, text, static_cast<UINT>(length), advances.data());
    }
    else
    {
        ::DrawTextA(c.dc(), text, -1, &rc, kFlags | align);
    }
    return c.Pixels();
}

// Pixel-exact comparison that reports the first difference instead of the arrays.
::testing::AssertionResult SamePixels(const std::vector<DWORD>& expected, const std::vector<DWORD>& actual)
{
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
    {
        // An index of 485 is reported as x=5, y=2, since 485 = 2 * 240 + 5.
        if (expected[i] != actual[i])
            return ::testing::AssertionFailure() << "first difference at x=" << i % kWidth << " y=" << i / kWidth
                                                 << ": expected " << std::hex << expected[i] << ", drawn " << actual[i];
    }
    return ::testing::AssertionSuccess();
}

std::vector<DWORD> Blank()
{
    Canvas c;
    return c.Pixels();
}

// Each call draws on a fresh canvas with black text, so no cell can inherit pixels or a colour
// from the one before.
std::vector<DWORD> Drawn(const CLot* lot, int column, const CClientList* clients = nullptr)
{
    Canvas c;
    lot->DrawCell(c.dc(), column, c.Rect(), clients);
    return c.Pixels();
}

TEST(LotDraw, StateCellUsesTheStateColourAndResetsToBlack)
{
    OneTender m;
    LotSpec s;
    CLot* lot = m.AddLot(s);
    Canvas canvas;
    // The range runs past both ends of the state table (8 to 19). SetStateAll is used because it
    // takes such numbers, while SetState refuses them.
    for (unsigned state = 7; state <= 21; ++state)
    {
        lot->SetStateAll(static_cast<WORD>(state));
        canvas.Clear();
        ::SetTextColor(canvas.dc(), RGB(1, 2, 3));
        lot->DrawCell(canvas.dc(), 2, canvas.Rect());
        // The colour set before the call is neither black nor a state's colour, so black here
        // shows that DrawCell set it and did not merely leave it alone.
        EXPECT_EQ(RGB(0, 0, 0), ::GetTextColor(canvas.dc())) << state;
        int same = 0, other = 0;
        const COLORREF colour = GetLotStateColour(state);
        canvas.Count(colour, &same, &other);
        // A cell that drew nothing would pass the check for other colours, so a minimum of
        // coloured pixels is asked for as well.
        EXPECT_GT(same, 10) << "state " << state;
        EXPECT_EQ(0, other) << "state " << state;
        // Text and colour are taken from the same table the cell uses, so this checks the drawing;
        // the table's own values are pinned in the LotStates tests.
        EXPECT_TRUE(SamePixels(Expected(GetLotStateText(state), DT_LEFT, 0, 0, colour), canvas.Pixels()))
            << "state " << state;
    }
    // Through the framework's device context as well.
    lot->SetStateAll(kStateConvocation);
    // The canvas still holds the "?" of state 21, which would mix with the next text.
    canvas.Clear();
    CDC* dc = CDC::FromHandle(canvas.dc());
    lot->DrawCell(dc, 2, canvas.Rect());
    EXPECT_TRUE(SamePixels(Expected("Convocação", DT_LEFT, 0, 0, RGB(128, 128, 0)), canvas.Pixels()));

    // Anything else is a black "?".
    EXPECT_EQ(RGB(0, 0, 0), GetLotStateColour(7));
    EXPECT_STREQ("?", GetLotStateText(21));
}

TEST(LotDraw, ColumnsOfAnOrdinaryPurchaseLot)
{
    TenderSpec t;
    t.modality = 2;
    t.number = 7;
    OneTender m(t);
    LotSpec s;
    s.lot = 12;
    // Numbers are expected with a dot for thousands and a comma for decimals: the quantity with
    // one decimal ("1.500,0"), the prices with three ("1.234,500").
    s.quantity = 1500.0;
    s.opening = 1234.5;
    CLot* lot = m.AddLot(s);
    m.Link();
    lot->AddBid(1, 0, 1000.25, 0, 0, 1, -1);

    // If the font drew nothing, all the comparisons below would hold between empty canvases.
    EXPECT_FALSE(SamePixels(Blank(), Expected("007", DT_LEFT, 2))); // the font draws
    EXPECT_TRUE(SamePixels(Expected("007", DT_LEFT, 2), Drawn(lot, 0)));
    EXPECT_FALSE(SamePixels(Expected("007", DT_LEFT), Drawn(lot, 0))); // 2 pixels in
    EXPECT_TRUE(SamePixels(Expected("012", DT_LEFT), Drawn(lot, 1)));
    EXPECT_TRUE(SamePixels(Expected("1.500,0", DT_RIGHT), Drawn(lot, 3)));
    EXPECT_TRUE(SamePixels(Expected("   ^", DT_LEFT), Drawn(lot, 4)));
    EXPECT_TRUE(SamePixels(Expected("1.234,500", DT_RIGHT), Drawn(lot, 5)));
    EXPECT_TRUE(SamePixels(Expected("1.000,250", DT_RIGHT), Drawn(lot, 6)));
    EXPECT_TRUE(SamePixels(Expected("Compra", DT_RIGHT), Drawn(lot, 7)));
    // Columns outside 0 to 7 leave the cell untouched.
    EXPECT_TRUE(SamePixels(Blank(), Drawn(lot, 8)));
    EXPECT_TRUE(SamePixels(Blank(), Drawn(lot, -1)));

    // Hiding prices covers the winner in column 4 as well as both price columns, but not the
    // quantity.
    lot->SetPricesHidden(true);
    EXPECT_TRUE(SamePixels(Expected("?", DT_RIGHT), Drawn(lot, 4)));
    EXPECT_TRUE(SamePixels(Expected("?", DT_RIGHT), Drawn(lot, 5)));
    EXPECT_TRUE(SamePixels(Expected("?", DT_RIGHT), Drawn(lot, 6)));
    EXPECT_TRUE(SamePixels(Expected("1.500,0", DT_RIGHT), Drawn(lot, 3)));
}

TEST(LotDraw, LotAndItemNumbersByClusterAndTotalsFlags)
{
    TenderSpec t;
    t.number = 31;
    OneTender m(t);
    auto add = [&](WORD lot, WORD item, BYTE cluster, BYTE totals) {
        LotSpec s;
        s.lot = lot;
        s.item = item;
        s.cluster = cluster;
        s.totals = totals;
        return m.AddLot(s);
    };
    CLot* head = add(4, 0, 1, 1);
    CLot* clusterItem = add(4, 3, 1, 1);
    CLot* totalsItem = add(5, 2, 0, 1);
    CLot* plainItem = add(6, 2, 0, 0);
    m.Link();

    // The four forms of column 1: the lot alone for a head, the item alone for a cluster's item,
    // lot and item with totals but no cluster, and the lot alone for an item with neither flag.
    EXPECT_TRUE(SamePixels(Expected("004", DT_LEFT), Drawn(head, 1)));
    EXPECT_TRUE(SamePixels(Expected(" > 03", DT_RIGHT, 0, 3), Drawn(clusterItem, 1)));
    EXPECT_TRUE(SamePixels(Expected("005.02", DT_LEFT), Drawn(totalsItem, 1)));
    EXPECT_TRUE(SamePixels(Expected("006", DT_LEFT), Drawn(plainItem, 1)));

    // The tender number shows on lots, and on items only with totals and no cluster.
    EXPECT_TRUE(SamePixels(Expected("031", DT_LEFT, 2), Drawn(head, 0)));
    EXPECT_TRUE(SamePixels(Blank(), Drawn(clusterItem, 0)));
    EXPECT_TRUE(SamePixels(Expected("031", DT_LEFT, 2), Drawn(totalsItem, 0)));
    EXPECT_TRUE(SamePixels(Blank(), Drawn(plainItem, 0)));

    // A cluster head shows no quantity or opening price, and "Venda" for a sale.
    EXPECT_TRUE(SamePixels(Blank(), Drawn(head, 3)));
    EXPECT_TRUE(SamePixels(Blank(), Drawn(head, 5)));
    EXPECT_TRUE(SamePixels(Expected("Venda", DT_RIGHT), Drawn(head, 7)));
    // A lot that belongs to no tender is neither a sale nor a purchase.
    CLot bare;
    EXPECT_TRUE(SamePixels(Expected("?", DT_RIGHT), Drawn(&bare, 7)));
}

TEST(LotDraw, WinnerOfAClusterHead)
{
    TenderSpec t;
    t.modality = 2;
    OneTender m(t);
    auto add = [&](WORD item) {
        LotSpec s;
        s.lot = 3;
        s.item = item;
        s.cluster = 1;
        s.totals = 1;
        return m.AddLot(s);
    };
    add(0);
    add(1);
    m.Link();
    CLot* head = m.Lot(3, 0);
    CClientList clients;
    EXPECT_TRUE(SamePixels(Blank(), Drawn(head, 4, &clients))); // no best bid yet

    BidSpec b;
    b.lot = 3;
    b.item = 1;
    b.low = 77;
    b.value = 10;
    b.code = "F0077";
    m.Bid(b);
    // The bid went to item 1, and the head must have taken over its participant; without that the
    // winner cells below would prove nothing.
    ASSERT_EQ(77, head->GetBestKeyLow());
    // Participant 77 is the best bidder but is not in the client list yet.
    EXPECT_TRUE(SamePixels(Expected("ERR", DT_RIGHT), Drawn(head, 4, &clients)));

    CClientRecord client = {};
    std::strcpy(client.name, "Papelaria Sé");
    clients.Add(77, 0, client);
    char padded[64];
    // The text is padded on the right to 50 characters, "F0077" with 45 spaces. Since the cell is
    // right-aligned, those spaces push the visible text to the left.
    std::snprintf(padded, sizeof(padded), "%-50s", "F0077");
    EXPECT_TRUE(SamePixels(Expected(padded, DT_RIGHT), Drawn(head, 4, &clients)));
    // The same winner is shown by the code from its bid until the tender publishes names, and by
    // the client's name from then on.
    m.tender->SetNamesPublished(true);
    std::snprintf(padded, sizeof(padded), "%-50s", "Papelaria Sé");
    EXPECT_TRUE(SamePixels(Expected(padded, DT_RIGHT), Drawn(head, 4, &clients)));
}

} // namespace
