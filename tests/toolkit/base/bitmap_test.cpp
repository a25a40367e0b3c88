// The image block, pixel access per depth, premultiplied alpha, conversion to
// 32 bits per pixel and copies.
#include "tests/toolkit/base/bitmap_test_util.h"

#include <cstdint>

using bitmap_test::Quad;
using bitmap_test::TestBitmap;

namespace {

// A block is a 32-byte prefix with masks and flags, the 40-byte header, the colour table, padding
// to a multiple of 16, and then the rows. Callers hold the pointer to the header, so the prefix
// lies at a negative offset from it.
TEST(BitmapBlock, LayoutPerDepth)
{
    struct Case
    {
        int nAskedBpp;
        int nBpp;
        int nColors;
        // Rows are padded to whole groups of 4 bytes: five pixels at 24 bits take 15 bytes and get
        // 16, and at 4 bits they take 2.5 bytes and get 4.
        int nStride; // for width 5
    };
    // The last three cases ask for depths that are not supported and get an 8-bit image with 256
    // colours instead of a failure.
    const Case cases[] = {
        {1, 1, 2, 4},    {4, 4, 16, 4},  {8, 8, 256, 8}, {16, 16, 0, 12}, {24, 24, 0, 16},
        {32, 32, 0, 20}, {2, 8, 256, 8}, {7, 8, 256, 8}, {0, 8, 256, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAskedBpp);
        // The masks and flags are five different small numbers, so two fields stored in each
        // other's place would show up.
        BITMAPINFOHEADER* pHeader = TestBitmap::AllocateBlock(5, 3, c.nAskedBpp, 1, 2, 3, 4, 5);
        ASSERT_NE(nullptr, pHeader);
        const BYTE* pBlock = reinterpret_cast<const BYTE*>(pHeader) - 32;
        EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(pBlock) % 16) << "the block is 16-byte aligned";
        const TestBitmap::BlockPrefix* pPrefix = TestBitmap::GetPrefix(pHeader);
        EXPECT_EQ(1u, pPrefix->m_dwRedMask);
        EXPECT_EQ(2u, pPrefix->m_dwGreenMask);
        EXPECT_EQ(3u, pPrefix->m_dwBlueMask);
        EXPECT_EQ(4u, pPrefix->m_dwAlphaMask);
        EXPECT_EQ(5u, pPrefix->m_dwFlags);
        for (BYTE reserved : pPrefix->m_reserved)
            EXPECT_EQ(0, reserved);
        EXPECT_EQ(40u, pHeader->biSize);
        EXPECT_EQ(5, pHeader->biWidth);
        EXPECT_EQ(3, pHeader->biHeight);
        EXPECT_EQ(1, pHeader->biPlanes);
        EXPECT_EQ(c.nBpp, pHeader->biBitCount);
        // The compression stays BI_RGB at every depth, 16 bits included, because the masks are
        // kept in the prefix and not behind the header.
        EXPECT_EQ(DWORD(BI_RGB), pHeader->biCompression);
        EXPECT_EQ(0u, pHeader->biSizeImage);
        EXPECT_EQ(DWORD(c.nColors), pHeader->biClrUsed);
        EXPECT_EQ(DWORD(c.nColors), pHeader->biClrImportant);
        EXPECT_EQ(c.nStride, TestBitmap::GetRowStride(5, c.nBpp));
        const BYTE* pRows = TestBitmap::GetRows(pHeader);
        // Header plus table, rounded up to a multiple of 16: without a table 40 becomes 48, and
        // with 256 colours 40 + 1024 = 1064 becomes 1072.
        const size_t nTableEnd = (40 + 4 * c.nColors + 15) / 16 * 16;
        EXPECT_EQ(nTableEnd, size_t(pRows - reinterpret_cast<const BYTE*>(pHeader)));
        // The colour table and every row byte are zero.
        const BYTE* p = reinterpret_cast<const BYTE*>(pHeader) + 40;
        // The scan runs from the table through the padding to the end of the third row.
        const BYTE* pEnd = pRows + 3 * c.nStride;
        bool bZero = true;
        for (; p < pEnd; ++p)
            bZero = bZero && *p == 0;
        EXPECT_TRUE(bZero);
        // The block was never attached to an image, so the test frees it, and it does so through
        // the header pointer.
        TestBitmap::FreeBlock(pHeader);
    }
}

TEST(BitmapBlock, BadSizesAreRefusedBeforeAllocating)
{
    // A refused size answers nullptr without asking for memory (an attempt
    // at these sizes would raise or, where the product wraps around 32 bits,
    // hand back a block far too small).
    struct Case
    {
        int nWidth;
        int nHeight;
        int nBpp;
    };
    // Besides zero and negative sides, these are products that overflow. 65536 pixels at 32 bits
    // make a stride of 262144, and 16385 such rows need 2^32 + 262144 bytes, which wraps to just
    // 262144. A 46341 by 46341 image at 8 bits goes past the signed 32-bit limit while still
    // fitting in an unsigned value.
    const Case cases[] = {
        {0, 10, 32},        {10, 0, 32},
        {-1, 10, 32},       {10, -5, 24},
        {65536, 16385, 32}, {0x7FFFFFFF, 1, 32},
        {1, 0x7FFFFFFF, 8}, {0x40000000, 0x40000000, 1},
        {46341, 46341, 8},  {0x7FFFFFFF, 0x7FFFFFFF, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << "x" << c.nBpp);
        EXPECT_EQ(nullptr, TestBitmap::AllocateBlock(c.nWidth, c.nHeight, c.nBpp, 0, 0, 0, 0, 0));
        TestBitmap bmp;
        EXPECT_FALSE(bmp.Make(c.nWidth, c.nHeight, c.nBpp));
        // Make gives up before it attaches anything, so the new image stays empty.
        EXPECT_TRUE(bmp.IsEmpty());
    }
    // The smallest valid image still works, so the size check does not refuse too much.
    BITMAPINFOHEADER* pHeader = TestBitmap::AllocateBlock(1, 1, 32, 0, 0, 0, 0, 0);
    EXPECT_NE(nullptr, pHeader);
    TestBitmap::FreeBlock(pHeader);
}

TEST(BitmapPixels, ReadAndWritePerDepth)
{
    struct Case
    {
        int nBpp;
        bool b565;
        bool bPremultiplied;
        RGBQUAD written;
        RGBQUAD read;
    };
    // The alpha 7 survives only at 32 bits; the other depths read back 255. In the premultiplied
    // case the way back is cut off, not rounded: 50 * 255 / 128 = 99.6 reads as 99.
    const Case cases[] = {
        // 5-6-5: 200/8=25 -> 25*255/31=205, 100/4=25 -> 25*255/63=101, 50/8=6 -> 49
        {16, true, false, Quad(200, 100, 50, 7), Quad(205, 101, 49, 255)},
        // 5-5-5: green 100/8=12 -> 98
        {16, false, false, Quad(200, 100, 50, 7), Quad(205, 98, 49, 255)},
        {24, false, false, Quad(200, 100, 50, 7), Quad(200, 100, 50, 255)},
        {32, false, false, Quad(200, 100, 50, 7), Quad(200, 100, 50, 7)},
        // stored 100, 50, 25 and read back as 199, 99, 49
        {32, false, true, Quad(200, 100, 50, 128), Quad(199, 99, 49, 128)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nBpp << (c.b565 ? " 5-6-5" : "") << (c.bPremultiplied ? " pm" : ""));
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(3, 2, c.nBpp, c.b565));
        bmp.SetPremultipliedFlag(c.bPremultiplied);
        // Make has already reported a change, so the counter is cleared to count SetPixel alone.
        bmp.m_nChanges = 0;
        ASSERT_TRUE(bmp.SetPixel(2, 1, c.written));
        EXPECT_EQ(1, bmp.m_nChanges);
        RGBQUAD px;
        ASSERT_TRUE(bmp.GetPixel(2, 1, px));
        EXPECT_EQ(c.read.rgbRed, px.rgbRed);
        EXPECT_EQ(c.read.rgbGreen, px.rgbGreen);
        EXPECT_EQ(c.read.rgbBlue, px.rgbBlue);
        EXPECT_EQ(c.read.rgbReserved, px.rgbReserved);
        // (2, 1) is the last pixel of the bottom row: the first stored row.
        ASSERT_TRUE(bmp.GetPixel(2, 0, px));
        // The pixel above is still zero, which shows that the write went to the row asked for and
        // not to its mirror image.
        EXPECT_EQ(0, px.rgbRed);
        // The byte offset of column 2: 4 at 16 bits, 6 at 24 bits and 8 at 32 bits.
        EXPECT_NE(0, bmp.Row(1)[2 * c.nBpp / 8]);
        // Rows are stored bottom-up, so the last row of this two-row image is the one at the start
        // of the pixel store.
        EXPECT_EQ(bmp.Row(1), TestBitmap::GetRows(bmp.Header()));

        BYTE nAlpha = 0;
        EXPECT_EQ(RGB(c.read.rgbRed, c.read.rgbGreen, c.read.rgbBlue), bmp.GetPixelColor(2, 1, &nAlpha));
        EXPECT_EQ(c.read.rgbReserved, nAlpha);
        // One step outside each of the four edges of the 3 by 2 image.
        for (POINT pt : {POINT{-1, 0}, POINT{0, -1}, POINT{3, 0}, POINT{0, 2}})
        {
            EXPECT_FALSE(bmp.GetPixel(pt.x, pt.y, px));
            EXPECT_FALSE(bmp.SetPixel(pt.x, pt.y, c.written));
            // GetPixelColor has no separate result for failure, so COLORREF(-1), which is no RGB
            // colour, stands for it.
            EXPECT_EQ(COLORREF(-1), bmp.GetPixelColor(pt.x, pt.y));
        }
    }
    if (true)
    {
        SCOPED_TRACE("premultiplied storage");
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(1, 1, 32));
        bmp.SetPremultipliedFlag(true);
        ASSERT_TRUE(bmp.SetPixel(0, 0, Quad(200, 100, 50, 128)));
        // The stored order is blue, green, red, alpha, with each colour times 128 / 255: 50 gives
        // 25, 100 gives 50 and 200 gives 100.
        EXPECT_EQ(25, bmp.Row(0)[0]);
        EXPECT_EQ(50, bmp.Row(0)[1]);
        EXPECT_EQ(100, bmp.Row(0)[2]);
        EXPECT_EQ(128, bmp.Row(0)[3]);
    }
    // At these depths a pixel is an index into the colour table, and both GetPixel and SetPixel
    // refuse to work on it.
    for (int nBpp : {1, 4, 8})
    {
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(4, 4, nBpp));
        RGBQUAD px;
        EXPECT_FALSE(bmp.GetPixel(0, 0, px)) << nBpp;
        EXPECT_FALSE(bmp.SetPixel(0, 0, Quad(1, 2, 3, 4))) << nBpp;
    }
    CExtBitmap empty;
    RGBQUAD px;
    EXPECT_FALSE(empty.GetPixel(0, 0, px));
    EXPECT_FALSE(empty.SetPixel(0, 0, px));
}

TEST(BitmapPixels, SelectedChannels)
{
    // 16 bits: the word is rebuilt from the selected channels only.
    TestBitmap bmp565;
    ASSERT_TRUE(bmp565.Make(1, 1, 16, true));
    ASSERT_TRUE(bmp565.SetPixel(0, 0, Quad(255, 255, 255, 255)));
    // The pixel was white, yet green and blue end up 0: at this depth the channels left out are
    // cleared, not kept.
    ASSERT_TRUE(bmp565.SetPixel(0, 0, Quad(255, 255, 255, 255), true, false, false, false));
    EXPECT_EQ(RGB(255, 0, 0), bmp565.GetPixelColor(0, 0));

    // 32 bits straight: only the selected bytes change.
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(1, 1, 10, 20, 30, 40));
    // The four switches select red, green, blue and alpha in that order, so here only green and
    // alpha are written.
    ASSERT_TRUE(bmp.SetPixel(0, 0, Quad(1, 2, 3, 4), false, true, false, true));
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(10, 2, 30), bmp.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(4, nAlpha);

    // Premultiplied: a new alpha alone keeps the straight colour.
    TestBitmap pm;
    ASSERT_TRUE(pm.Make32(1, 1, 200, 100, 50, 255));
    pm.SetPremultipliedFlag(true);
    pm.PremultiplyAlpha(true);
    // COLORREF(-1) leaves the colour alone. At alpha 255 the stored bytes equal the straight 200,
    // 100, 50. For alpha 128 they must become 100, 50, 25, or the pixel would read back too
    // bright.
    ASSERT_TRUE(pm.SetPixelColor(0, 0, COLORREF(-1), 128));
    EXPECT_EQ(RGB(199, 99, 49), pm.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(128, nAlpha);
    EXPECT_TRUE(pm.SetPixelColor(0, 0, RGB(40, 80, 120), 400)) << "alpha above 255 counts as 255";
    EXPECT_EQ(RGB(40, 80, 120), pm.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    // With -1 for the alpha as well there is no channel left to write, and the call reports
    // failure.
    EXPECT_FALSE(pm.SetPixelColor(0, 0, COLORREF(-1), -1)) << "nothing to set";
}

TEST(BitmapPixels, PremultiplyRoundTrip)
{
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make(2, 1, 32));
    bmp.Put32(0, 0, 200, 100, 50, 128);
    bmp.Put32(1, 0, 7, 8, 9, 0);
    bmp.m_nChanges = 0;
    // The flag and the bytes are separate: the flag tells GetPixel how to read the bytes, and
    // PremultiplyAlpha rewrites them. Both calls are needed to turn a straight image into a
    // premultiplied one.
    bmp.SetPremultipliedFlag(true);
    EXPECT_EQ(0, bmp.m_nChanges) << "the flag alone is no content change";
    bmp.PremultiplyAlpha(true);
    EXPECT_EQ(1, bmp.m_nChanges);
    const BYTE* p = bmp.Row(0);
    EXPECT_EQ(25, p[0]);
    EXPECT_EQ(50, p[1]);
    EXPECT_EQ(100, p[2]);
    EXPECT_EQ(128, p[3]);
    // The colour 7, 8, 9 is lost for good here, since no later division can bring it back from
    // zero.
    EXPECT_EQ(0, p[4] | p[5] | p[6] | p[7]) << "alpha 0 premultiplies to black";
    EXPECT_TRUE(bmp.IsPremultiplied());
    EXPECT_EQ(RGB(199, 99, 49), bmp.GetPixelColor(0, 0));

    // The bytes are divided back to 199, 99, 49 and then the flag is dropped, so the reading stays
    // the same. The original 200, 100, 50 does not return because the stored bytes were whole
    // numbers.
    bmp.PremultiplyAlpha(false);
    bmp.SetPremultipliedFlag(false);
    EXPECT_FALSE(bmp.IsPremultiplied());
    EXPECT_EQ(RGB(199, 99, 49), bmp.GetPixelColor(0, 0));

    // Colour bytes above their alpha (not a valid premultiplied pixel) give 255.
    bmp.Put32(0, 0, 200, 10, 0, 100);
    // The flag is off by now, but the bytes are divided all the same. Red 200 * 255 / 100 = 510 is
    // limited to 255, and green 10 * 255 / 100 = 25.5 is cut to 25.
    bmp.PremultiplyAlpha(false);
    EXPECT_EQ(RGB(255, 25, 0), bmp.GetPixelColor(0, 0));

    // Other depths are left alone.
    TestBitmap bmp24;
    ASSERT_TRUE(bmp24.Make(1, 1, 24));
    ASSERT_TRUE(bmp24.SetPixelColor(0, 0, RGB(200, 100, 50)));
    bmp24.PremultiplyAlpha(true);
    EXPECT_EQ(RGB(200, 100, 50), bmp24.GetPixelColor(0, 0));
}

TEST(BitmapConvert, To32BppFromEveryDepth)
{
    // 8 bits: colours from the table, alpha 255.
    TestBitmap bmp8;
    ASSERT_TRUE(bmp8.Make(2, 2, 8));
    // The fourth byte of a table entry is 0 here but must not be taken as alpha: the converted
    // pixels are opaque.
    bmp8.Table()[0] = Quad(1, 2, 3, 0);
    bmp8.Table()[200] = Quad(10, 20, 30, 0);
    // Only pixel (1, 0) uses entry 200. The others keep index 0 from the zero-filled block and so
    // take the colour of entry 0.
    bmp8.Row(0)[1] = 200;
    bmp8.m_nChanges = 0;
    ASSERT_TRUE(bmp8.ConvertTo32Bpp());
    EXPECT_EQ(1, bmp8.m_nChanges);
    EXPECT_EQ(32, bmp8.GetBitsPerPixel());
    EXPECT_EQ(0xFF000000u, bmp8.GetAlphaMask());
    EXPECT_EQ(0u, bmp8.GetImageFlags());
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(10, 20, 30), bmp8.GetPixelColor(1, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    EXPECT_EQ(RGB(1, 2, 3), bmp8.GetPixelColor(0, 1, &nAlpha));
    EXPECT_EQ(255, nAlpha);

    // 1 bit: bit 7 is the leftmost pixel. 4 bits: high nibble first.
    TestBitmap bmp1;
    // Ten pixels need a second byte. 0x80 sets x = 0, and 0x40, bit 6 of the second byte, sets x =
    // 8 + 1 = 9.
    ASSERT_TRUE(bmp1.Make(10, 1, 1));
    bmp1.Table()[1] = Quad(255, 255, 255, 0);
    bmp1.Row(0)[0] = 0x80;
    bmp1.Row(0)[1] = 0x40;
    ASSERT_TRUE(bmp1.ConvertTo32Bpp());
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ((x == 0 || x == 9) ? RGB(255, 255, 255) : RGB(0, 0, 0), bmp1.GetPixelColor(x, 0)) << x;
    TestBitmap bmp4;
    ASSERT_TRUE(bmp4.Make(3, 1, 4));
    bmp4.Table()[2] = Quad(9, 9, 9, 0);
    bmp4.Table()[5] = Quad(5, 5, 5, 0);
    // 0x25 holds index 2 and then index 5. In 0x50 the high nibble is the third pixel, and the low
    // one lies past the width.
    bmp4.Row(0)[0] = 0x25;
    bmp4.Row(0)[1] = 0x50;
    ASSERT_TRUE(bmp4.ConvertTo32Bpp());
    EXPECT_EQ(RGB(9, 9, 9), bmp4.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(5, 5, 5), bmp4.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(5, 5, 5), bmp4.GetPixelColor(2, 0));

    // 16 and 24 bits keep what GetPixel read.
    for (int nBpp : {16, 24})
    {
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(1, 1, nBpp, true));
        ASSERT_TRUE(bmp.SetPixelColor(0, 0, RGB(200, 100, 50)));
        // The expected colour is read before the conversion because 16 bits cannot hold 200, 100,
        // 50 exactly.
        const COLORREF clr = bmp.GetPixelColor(0, 0);
        ASSERT_TRUE(bmp.ConvertTo32Bpp());
        EXPECT_EQ(clr, bmp.GetPixelColor(0, 0, &nAlpha)) << nBpp;
        EXPECT_EQ(255, nAlpha);
    }

    // 32 bits with the standard masks and alpha mask 0: only the mask is set,
    // the fourth bytes become the alpha as they stand.
    TestBitmap bmp32;
    ASSERT_TRUE(bmp32.Make(1, 1, 32, false, 0));
    bmp32.Put32(0, 0, 1, 2, 3, 0);
    BITMAPINFOHEADER* pBefore = bmp32.Header();
    ASSERT_TRUE(bmp32.ConvertTo32Bpp());
    // The same header pointer shows that the image was changed in place, without a new block.
    EXPECT_EQ(pBefore, bmp32.Header());
    EXPECT_EQ(0xFF000000u, bmp32.GetAlphaMask());
    EXPECT_EQ(RGB(1, 2, 3), bmp32.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(0, nAlpha);

    CExtBitmap empty;
    EXPECT_FALSE(empty.ConvertTo32Bpp());
    bool bRaised = false;
    try
    {
        // With true as argument the same failure raises an exception instead of returning false.
        empty.ConvertTo32Bpp(true);
    }
    catch (CUserException* e)
    {
        // An MFC exception caught by pointer belongs to the handler, which has to delete it.
        e->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
}

TEST(BitmapCopy, AssignKeepsEverything)
{
    TestBitmap src;
    ASSERT_TRUE(src.Make(3, 2, 16, true));
    ASSERT_TRUE(src.SetPixelColor(1, 1, RGB(255, 0, 0)));
    // An arbitrary flag value, set so that a copy which rebuilt the prefix with default flags
    // would be noticed.
    src.SetImageFlags(0x12);

    TestBitmap dst;
    dst.m_nChanges = 0;
    ASSERT_TRUE(dst.AssignFrom(src));
    // At least one notification is required; the exact number is left open.
    EXPECT_GE(dst.m_nChanges, 1);
    EXPECT_EQ(CSize(3, 2), dst.GetSize());
    EXPECT_EQ(16, dst.GetBitsPerPixel());
    EXPECT_EQ(0x12u, dst.GetImageFlags());
    // The masks travel with the pixels: a copy that fell back to the 5-5-5 masks would have 0x7C00
    // here and misread the words.
    EXPECT_EQ(0xF800u, TestBitmap::GetPrefix(dst.Header())->m_dwRedMask);
    EXPECT_EQ(RGB(255, 0, 0), dst.GetPixelColor(1, 1));
    // Different headers mean that the copy has a block of its own and does not share the source's.
    EXPECT_NE(src.Header(), dst.Header());

    // Colour tables are copied; copies by construction and assignment.
    TestBitmap pal;
    ASSERT_TRUE(pal.Make(2, 2, 8));
    pal.Table()[3] = Quad(7, 8, 9, 0);
    pal.Row(0)[0] = 3;
    CExtBitmap copy(pal);
    // Converting the copy uses its colour table, so the colour below is right only if the table
    // was copied as well as the index.
    ASSERT_TRUE(copy.ConvertTo32Bpp());
    EXPECT_EQ(RGB(7, 8, 9), copy.GetPixelColor(0, 0));
    CExtBitmap assigned;
    assigned = src;
    EXPECT_EQ(RGB(255, 0, 0), assigned.GetPixelColor(1, 1));
    // An assignment that released the old block before reading the source would destroy the image
    // here.
    assigned = assigned;
    EXPECT_EQ(RGB(255, 0, 0), assigned.GetPixelColor(1, 1)) << "self-assignment keeps the image";

    CExtBitmap empty;
    // Copying an empty image counts as success and empties the target, unlike FromBitmapPart,
    // which fails on an empty source.
    ASSERT_TRUE(dst.AssignFrom(empty));
    EXPECT_TRUE(dst.IsEmpty());
    EXPECT_EQ(CSize(0, 0), dst.GetSize());
    EXPECT_EQ(0, dst.GetBitsPerPixel());
}

TEST(BitmapCopy, FromBitmapPart)
{
    TestBitmap src;
    ASSERT_TRUE(src.Make(4, 3, 32));
    // The red value encodes x and the green value y, so a part taken from the wrong place has the
    // wrong colours. Alpha 128 makes premultiplied and straight bytes differ.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.Put32(x, y, BYTE(x * 40), BYTE(y * 40), 0, 128);
    src.SetPremultipliedFlag(true);
    src.PremultiplyAlpha(true);

    // A part is a straight 32-bit image.
    TestBitmap part;
    // Right and bottom are exclusive and y counts from the top, so this is the middle 2 by 2
    // square: part (1, 1) is source (2, 2).
    const RECT rc = {1, 1, 3, 3};
    ASSERT_TRUE(part.FromBitmapPart(src, &rc));
    EXPECT_EQ(CSize(2, 2), part.GetSize());
    EXPECT_FALSE(part.IsPremultiplied());
    // GetPixelColor gives straight colours for both images, so the two can be compared although
    // only the source is stored premultiplied.
    EXPECT_EQ(src.GetPixelColor(1, 1), part.GetPixelColor(0, 0));
    EXPECT_EQ(src.GetPixelColor(2, 2), part.GetPixelColor(1, 1));

    // The whole rectangle (or none) is an exact copy.
    const RECT rcAll = {0, 0, 4, 3};
    ASSERT_TRUE(part.FromBitmapPart(src, &rcAll));
    EXPECT_TRUE(part.IsPremultiplied());
    // The raw bytes are compared, 4 pixels of 4 bytes, because equal colours alone would not show
    // that the storage form was kept.
    EXPECT_EQ(0, memcmp(src.Row(2), part.Row(2), 16));

    // A part of an 8-bit image converts it.
    TestBitmap pal;
    ASSERT_TRUE(pal.Make(3, 3, 8));
    pal.Table()[1] = Quad(50, 60, 70, 0);
    pal.Row(2)[2] = 1;
    const RECT rcCorner = {2, 2, 3, 3};
    ASSERT_TRUE(part.FromBitmapPart(pal, &rcCorner));
    EXPECT_EQ(32, part.GetBitsPerPixel());
    EXPECT_EQ(RGB(50, 60, 70), part.GetPixelColor(0, 0));

    // Rectangles not inside the source fail and leave the image empty.
    const RECT bad[] = {{0, 0, 5, 3}, {-1, 0, 2, 2}, {0, 0, 4, 4}, {0, -1, 1, 1}, {2, 2, 2, 3}, {3, 1, 1, 2}};
    // The rectangles are too wide, too far left, too tall, too far up, of zero width, and with
    // left and right swapped.
    for (const RECT& r : bad)
    {
        // The target is filled again before each bad rectangle, so being empty afterwards is the
        // result of that failure and not of an earlier one.
        ASSERT_TRUE(part.FromBitmapPart(src, &rc));
        EXPECT_FALSE(part.FromBitmapPart(src, &r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_TRUE(part.IsEmpty());
    }
    bool bRaised = false;
    try
    {
        part.FromBitmapPart(src, &bad[0], true);
    }
    catch (CUserException* e)
    {
        e->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
    CExtBitmap empty;
    EXPECT_FALSE(part.FromBitmapPart(empty, nullptr));

    // A part of itself.
    ASSERT_TRUE(part.FromBitmapPart(src, nullptr));
    // Source and target are the same object, so the pixels have to be read before the old block is
    // released. The image was just made an exact copy of src, which is why src can serve as the
    // reference below.
    ASSERT_TRUE(part.FromBitmapPart(part, &rc));
    EXPECT_EQ(CSize(2, 2), part.GetSize());
    EXPECT_EQ(src.GetPixelColor(2, 2), part.GetPixelColor(1, 1));
}

} // namespace
