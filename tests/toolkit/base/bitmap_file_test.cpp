// BMP records, the archive form, loading from files, memory and resources,
// and the clipboard.
#include "tests/toolkit/base/base_test_res.h"
#include "tests/toolkit/base/bitmap_test_util.h"
#include "tests/support/test_window.h"

#include "toolkit/base/resource_manager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace bitmap_file_test {

using bitmap_test::Quad;
using bitmap_test::Surface;
using bitmap_test::TestBitmap;

namespace {

typedef std::vector<BYTE> Bytes;

// ---- byte helpers ------------------------------------------------------------

void PutU16(Bytes& b, unsigned v)
{
    // Low byte first, as BMP records are stored: 0x1234 becomes 34 12. The cast drops everything
    // above the byte.
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}

void PutU32(Bytes& b, unsigned long v)
{
    // The low word goes first, which keeps the whole value little-endian.
    PutU16(b, static_cast<unsigned>(v & 0xFFFF));
    PutU16(b, static_cast<unsigned>(v >> 16));
}

void Append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// Reads what PutU32 writes. Bytes i to i + 3 must exist; they are widened before the shift so that
// a high byte moved by 24 cannot reach the sign bit of an int.
unsigned long U32At(const Bytes& b, size_t i)
{
    return b[i] | static_cast<unsigned long>(b[i + 1]) << 8 | static_cast<unsigned long>(b[i + 2]) << 16 |
           static_cast<unsigned long>(b[i + 3]) << 24;
}

// Fourteen bytes: the signature, the file size, four reserved bytes and the offset of the rows.
// Most records here leave the size at 0, and the reader accepts that.
Bytes FileHeader(unsigned long nOffBits, unsigned long nSize = 0)
{
    Bytes b = {'B', 'M'};
    PutU32(b, nSize);
    PutU32(b, 0);
    PutU32(b, nOffBits);
    return b;
}

// Writes 40 bytes whatever nSize claims. A test that announces a longer header has to append the
// rest itself. Negative sizes pass through the cast unchanged in their bits.
Bytes InfoHeader(long nWidth, long nHeight, unsigned nBitsPerPixel, unsigned long nCompression,
                 unsigned long nClrUsed = 0, unsigned long nSize = 40)
{
    Bytes b;
    PutU32(b, nSize);
    PutU32(b, static_cast<unsigned long>(nWidth));
    PutU32(b, static_cast<unsigned long>(nHeight));
    PutU16(b, 1);
    PutU16(b, nBitsPerPixel);
    PutU32(b, nCompression);
    // The last five fields are the image size, two resolutions, the number of colours used and the
    // number of important ones. Only the fourth is ever set.
    for (int i = 0; i < 5; ++i)
        PutU32(b, i == 3 ? nClrUsed : 0);
    return b;
}

// A table of n entries, entry i = (i, 2i, 3i) as blue, green, red.
Bytes ColorTable(int n)
{
    Bytes b;
    for (int i = 0; i < n; ++i)
    {
        b.push_back(static_cast<BYTE>(i));
        b.push_back(static_cast<BYTE>(2 * i));
        b.push_back(static_cast<BYTE>(3 * i));
        b.push_back(0);
    }
    return b;
}

// The image is taken by non-const reference because storing can change it: a premultiplied one is
// left straight.
Bytes Store(CExtBitmap& bmp)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    bmp.Serialize(ar);
    // Closing flushes the archive's buffer into the file; the length read before that could be too
    // short.
    ar.Close();
    const size_t n = static_cast<size_t>(file.GetLength());
    // Detach hands over the buffer, which CMemFile allocated with malloc by default, so it is
    // released with free. The length has to be read first, since the file forgets it on detaching.
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    std::free(p);
    return bytes;
}

// The bytes come by value because CMemFile wants a writable buffer. It works on this copy, which
// outlives the file and the archive.
void Load(CExtBitmap& bmp, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bmp.Serialize(ar);
}

// The stored rows of an image, padding included.
Bytes Rows(TestBitmap& bmp)
{
    const BITMAPINFOHEADER* h = bmp.Header();
    // The stride is the row length rounded up to four bytes, so comparisons through this helper
    // cover the padding too.
    const size_t n = static_cast<size_t>(TestBitmap::GetRowStride(h->biWidth, h->biBitCount)) * h->biHeight;
    const BYTE* p = TestBitmap::GetRows(bmp.Header());
    return Bytes(p, p + n);
}

// ---- the archive form and the writer ------------------------------------------

TEST(BitmapArchive, EmptyImageIsFourBytes)
{
    CExtBitmap empty;
    // The first four bytes are a flag: 1 for an empty image with nothing after it, 0 when a BMP
    // record follows.
    EXPECT_EQ((Bytes{1, 0, 0, 0}), Store(empty));
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(2, 2, 1, 2, 3, 4));
    // The image held four pixels before, so this also shows that loading replaces the old content.
    Load(bmp, {1, 0, 0, 0});
    EXPECT_TRUE(bmp.IsEmpty());
}

TEST(BitmapArchive, TrueColourRecordByteForByte)
{
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make(3, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.SetPixel(x, y, Quad(BYTE(10 * x + y), BYTE(100 + x), BYTE(200 + y), 255));
    const Bytes bytes = Store(bmp);
    // The flag, the file header, the information header and two rows of 9 bytes, each padded to
    // 12.
    ASSERT_EQ(4u + 14 + 40 + 24, bytes.size());
    EXPECT_EQ(0u, U32At(bytes, 0)) << "not empty";
    EXPECT_EQ('B', bytes[4]);
    EXPECT_EQ('M', bytes[5]);
    EXPECT_EQ(78u, U32At(bytes, 6)) << "bfSize";
    EXPECT_EQ(0u, U32At(bytes, 10)) << "reserved";
    // The offset counts from the start of the BMP record. In the archive the rows therefore begin
    // at 4 + 54 = 58, and the record's other fields also sit 4 bytes further on.
    EXPECT_EQ(54u, U32At(bytes, 14)) << "bfOffBits";
    EXPECT_EQ(40u, U32At(bytes, 18));
    EXPECT_EQ(3u, U32At(bytes, 22));
    EXPECT_EQ(2u, U32At(bytes, 26));
    EXPECT_EQ(0x00180001u, U32At(bytes, 30)) << "planes 1, 24 bits";
    EXPECT_EQ(0u, U32At(bytes, 34)) << "BI_RGB";
    EXPECT_EQ(Rows(bmp), Bytes(bytes.begin() + 58, bytes.end()));

    TestBitmap back;
    Load(back, bytes);
    ASSERT_EQ(24, back.GetBitsPerPixel());
    EXPECT_EQ(CSize(3, 2), back.GetSize());
    EXPECT_EQ(0u, back.GetImageFlags());
    EXPECT_EQ(Rows(bmp), Rows(back));
}

TEST(BitmapArchive, Rle8RowsFollowTheRunAndLiteralRules)
{
    struct Case
    {
        const char* name;
        Bytes row;
        Bytes encoded; // the row's data with its end of line
    };
    Bytes same300(300, 0x5A);
    Bytes literal300;
    // Neighbouring bytes differ by 7 or 8, so there is no run and the whole row has to be stored
    // as literals.
    for (int i = 0; i < 300; ++i)
        literal300.push_back(static_cast<BYTE>(i * 7 + i / 5));
    // A literal block is cut at 254, not 255: an even count needs no padding byte. The remaining
    // 300 - 254 = 46 form the second block.
    Bytes literal300Encoded = {0, 254};
    literal300Encoded.insert(literal300Encoded.end(), literal300.begin(), literal300.begin() + 254);
    literal300Encoded.push_back(0);
    literal300Encoded.push_back(46);
    literal300Encoded.insert(literal300Encoded.end(), literal300.begin() + 254, literal300.end());
    literal300Encoded.push_back(0);
    literal300Encoded.push_back(0);
    // A run holds at most 255, so 300 equal bytes split into 255 and 45. Literal counts of 0, 1
    // and 2 are codes for end of line, end of bitmap and delta, so two lone bytes are written as
    // runs of one. Runs of two and three do not break up a literal; seven bytes are then padded to
    // eight.
    const Case cases[] = {
        {"300 equal bytes", same300, {255, 0x5A, 45, 0x5A, 0, 0}},
        {"buffered pair, run of four, single", {1, 2, 3, 3, 3, 3, 4}, {1, 1, 1, 2, 4, 3, 1, 4, 0, 0}},
        {"short runs join the literal (odd: padded)", {9, 9, 8, 7, 7, 7, 6}, {0, 7, 9, 9, 8, 7, 7, 7, 6, 0, 0, 0}},
        {"254 literals, then 46 more", literal300, literal300Encoded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int nWidth = static_cast<int>(c.row.size());
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(nWidth, 1, 8));
        std::memcpy(bmp.Row(0), c.row.data(), c.row.size());
        const Bytes bytes = Store(bmp);
        // An 8-bit record stores the full table: 256 entries of four bytes after the 54 bytes of
        // headers.
        EXPECT_EQ(1078u, U32At(bytes, 4 + 10)) << "bfOffBits: 54 + the table";
        EXPECT_EQ(1u, U32At(bytes, 4 + 14 + 16)) << "BI_RLE8";
        Bytes expected = c.encoded;
        // The row data already ends with 0 0 for end of line. 0 1 for end of bitmap closes the
        // record.
        expected.push_back(0);
        expected.push_back(1);
        EXPECT_EQ(expected, Bytes(bytes.begin() + 4 + 1078, bytes.end()));
        TestBitmap back;
        Load(back, bytes);
        ASSERT_EQ(8, back.GetBitsPerPixel());
        EXPECT_EQ(Rows(bmp), Rows(back)) << "the decoder reads the encoder's rows";
    }
}

TEST(BitmapArchive, SixteenBitImagesKeepTheirBitFields)
{
    for (bool b565 : {true, false})
    {
        SCOPED_TRACE(b565 ? "5-6-5" : "5-5-5");
        TestBitmap bmp;
        ASSERT_TRUE(bmp.Make(3, 2, 16, b565));
        // Low byte first, three pixels a row. As 5-6-5 the first row is pure blue, green and red,
        // and the second begins with 0x0000 and 0x1234.
        const BYTE words[] = {0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0x00, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0x21, 0x84};
        std::memcpy(bmp.Row(0), words, 6);
        std::memcpy(bmp.Row(1), words + 6, 6);
        const Bytes bytes = Store(bmp);
        // The three masks take 12 bytes between the headers and the rows, in the order red, green,
        // blue.
        EXPECT_EQ(66u, U32At(bytes, 4 + 10)) << "bfOffBits: 54 + the masks";
        EXPECT_EQ(3u, U32At(bytes, 4 + 14 + 16)) << "BI_BITFIELDS";
        EXPECT_EQ(b565 ? 0xF800u : 0x7C00u, U32At(bytes, 4 + 54));
        EXPECT_EQ(b565 ? 0x07E0u : 0x03E0u, U32At(bytes, 4 + 58));
        EXPECT_EQ(0x001Fu, U32At(bytes, 4 + 62));
        TestBitmap back;
        Load(back, bytes);
        ASSERT_EQ(16, back.GetBitsPerPixel());
        // The masks are kept in a block in front of the header, and reading pixels depends on
        // them. If they were lost, 5-5-5 words could be read as 5-6-5.
        const TestBitmap::BlockPrefix* p = TestBitmap::GetPrefix(back.Header());
        EXPECT_EQ(b565 ? 0xF800u : 0x7C00u, p->m_dwRedMask);
        EXPECT_EQ(b565 ? 0x07E0u : 0x03E0u, p->m_dwGreenMask);
        EXPECT_EQ(0x001Fu, p->m_dwBlueMask);
        EXPECT_EQ(Rows(bmp), Rows(back));
        EXPECT_EQ(bmp.GetPixelColor(1, 1), back.GetPixelColor(1, 1));
    }
}

TEST(BitmapArchive, StoringLeavesAPremultipliedImageStraight)
{
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(1, 1, 200, 100, 50, 128));
    bmp.SetPremultipliedFlag(true);
    bmp.PremultiplyAlpha(true);
    const Bytes bytes = Store(bmp);
    // The change is made to the stored image itself, not to a temporary copy, so a caller who
    // still needs premultiplied pixels has to premultiply again.
    EXPECT_FALSE(bmp.IsPremultiplied());
    EXPECT_EQ((Bytes{49, 99, 199, 128}), Rows(bmp)) << "100, 50, 25 un-premultiplied";
    TestBitmap back;
    Load(back, bytes);
    EXPECT_EQ(0u, back.GetImageFlags());
    EXPECT_EQ(Rows(bmp), Rows(back));
}

// ---- the reader ----------------------------------------------------------------

TEST(BitmapReader, NegativeHeightReadsTopDown)
{
    Bytes record = FileHeader(54);
    // The height of -2 marks the top row as coming first. Each row has 6 bytes of pixels and 2 of
    // padding.
    Append(record, InfoHeader(2, -2, 24, BI_RGB));
    // First the top row: red, green; then the bottom row: blue, white.
    Append(record, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    TestBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromMemory(record.data(), record.size()));
    EXPECT_EQ(CSize(2, 2), bmp.GetSize());
    EXPECT_EQ(RGB(255, 0, 0), bmp.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(0, 255, 0), bmp.GetPixelColor(1, 0));
    EXPECT_EQ(RGB(0, 0, 255), bmp.GetPixelColor(0, 1));
    EXPECT_EQ(RGB(255, 255, 255), bmp.GetPixelColor(1, 1));
    EXPECT_EQ(2, bmp.Header()->biHeight) << "kept bottom-up";
}

TEST(BitmapReader, RowsStartWhereTheOffsetSays)
{
    // A 24-bit record with a colour table of two entries, and an 8-bit one
    // with a gap of 6 bytes after its table: the file header's offset tells
    // where the rows begin. Without a file header the true-colour table is
    // skipped by its count.
    Bytes pixels24 = {1, 2, 3, 4, 5, 6, 0, 0};
    // The offset leaves room for the two table entries. Reading from 54 would take the table for
    // pixels.
    Bytes trueColour = FileHeader(54 + 8);
    Append(trueColour, InfoHeader(2, 1, 24, BI_RGB, 2));
    Append(trueColour, ColorTable(2));
    Append(trueColour, pixels24);
    TestBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromMemory(trueColour.data(), trueColour.size()));
    EXPECT_EQ(pixels24, Rows(bmp));
    // Fourteen bytes on, the data starts at the information header, and the last argument says
    // that there is no file header. The reader then has no offset and must skip the table by its
    // count of 2.
    ASSERT_TRUE(bmp.LoadFromMemory(trueColour.data() + 14, trueColour.size() - 14, false, false, true));
    EXPECT_EQ(pixels24, Rows(bmp));

    // The offset is 76, but the table ends at 70. The six nines between them would appear as
    // pixels if the rows were read straight after the table.
    Bytes indexed = FileHeader(54 + 16 + 6);
    Append(indexed, InfoHeader(3, 1, 8, BI_RGB, 4));
    Append(indexed, ColorTable(4));
    Append(indexed, {9, 9, 9, 9, 9, 9});
    Append(indexed, {3, 1, 2, 0});
    ASSERT_TRUE(bmp.LoadFromMemory(indexed.data(), indexed.size()));
    EXPECT_EQ((Bytes{3, 1, 2, 0}), Rows(bmp));
    // Entry 2 of the test table is 2, 4, 6 as blue, green, red.
    EXPECT_EQ(6, bmp.Table()[2].rgbRed) << "entries read; the rest of the 256 stay zero";
    EXPECT_EQ(0, bmp.Table()[4].rgbRed);
}

TEST(BitmapReader, RefusesWhatItCannotReadBeforeAllocating)
{
    const auto record = [](Bytes info, size_t nDataBytes, unsigned long nOffBits = 54) {
        Bytes b = FileHeader(nOffBits);
        Append(b, info);
        // Zeros stand for whatever follows the 40 bytes: the rest of a longer header, the table or
        // the rows. Most entries supply enough of them, so a refusal comes from the header and not
        // from data that ends too soon.
        b.resize(b.size() + nDataBytes, 0);
        return b;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // A V4 header has 108 bytes, so 68 more follow the first 40. The two rows take 8 bytes each,
    // and the offset is 14 + 108 = 122.
    Bytes v4 = record(InfoHeader(2, 2, 24, BI_RGB, 0, 108), 68 + 16, 122);
    // Some values probe the arithmetic. The height 0x80000000 has no positive counterpart in 32
    // bits, and 0x40000000 table entries of four bytes come to 2^32, which is 0 in a 32-bit
    // product. The 4000 x 4000 image claims 64 MB of rows with 64 bytes behind it.
    const Case cases[] = {
        {"V4 header", v4},
        {"V5 header", record(InfoHeader(2, 2, 32, BI_BITFIELDS, 0, 124), 84 + 16 + 12, 138)},
        {"core header", record(InfoHeader(2, 2, 24, BI_RGB, 0, 12), 16)},
        {"width 0", record(InfoHeader(0, 2, 24, BI_RGB), 16)},
        {"negative width", record(InfoHeader(-2, 2, 24, BI_RGB), 16)},
        {"height 0", record(InfoHeader(2, 0, 24, BI_RGB), 16)},
        {"height of no size", record(InfoHeader(2, long(0x80000000ul), 24, BI_RGB), 16)},
        {"2 bits per pixel", record(InfoHeader(2, 2, 2, BI_RGB), 16 + 8)},
        {"0 bits per pixel", record(InfoHeader(2, 2, 0, BI_RGB), 16)},
        {"8 bits with bit fields", record(InfoHeader(2, 2, 8, BI_BITFIELDS), 1024 + 8)},
        {"8 bits with RLE4", record(InfoHeader(2, 2, 8, BI_RLE4), 1024 + 8)},
        {"1 bit with RLE8", record(InfoHeader(32, 2, 1, BI_RLE8), 8 + 8)},
        {"24 bits with RLE8", record(InfoHeader(2, 2, 24, BI_RLE8), 16)},
        {"JPEG data", record(InfoHeader(2, 2, 24, 4), 16)},
        {"rows beyond the data", record(InfoHeader(4000, 4000, 32, BI_RGB), 64)},
        {"colour table beyond the data", record(InfoHeader(2, 2, 8, BI_RGB, 256), 512)},
        {"true-colour table beyond the data", record(InfoHeader(2, 2, 24, BI_RGB, 0x40000000), 64, 0)},
        {"offset beyond the data", record(InfoHeader(2, 2, 24, BI_RGB), 16, 5000)},
        {"compressed rows the data cannot fill", record(InfoHeader(30000, 30000, 8, BI_RLE8), 1024 + 64)},
        {"no information header", FileHeader(54)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestBitmap bmp;
        // Starting from a filled image makes the emptiness check mean something.
        ASSERT_TRUE(bmp.Make32(1, 1, 1, 2, 3, 4));
        EXPECT_FALSE(bmp.LoadFromMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(bmp.IsEmpty());
        bool bRaised = false;
        try
        {
            bmp.LoadFromMemory(c.bytes.data(), c.bytes.size(), false, true);
        }
        catch (CArchiveException* e)
        {
            // The reader raises an archive exception, whereas a failed FromHBITMAP or a missing
            // resource raises a CUserException.
            bRaised = true;
            e->Delete();
        }
        EXPECT_TRUE(bRaised) << "an archive exception with raise on failure";
        EXPECT_TRUE(bmp.IsEmpty());
    }
}

// RLE data of a 3 x 3 image (8 or 4 bits, rows of 4 bytes): what it decodes
// to, the padding of every row included, or a failure.
struct RleCase
{
    const char* name;
    Bytes data;
    // Codes that only point outside the image are clipped and still load. Data that stops before
    // the image is complete fails.
    bool bLoads;
    Bytes rows; // stored rows, bottom row first
};

void CheckRle(int nBitsPerPixel, const RleCase& c)
{
    SCOPED_TRACE(c.name);
    // The table has 2^n entries of four bytes, which is 4 << n: 1024 bytes at 8 bits and 64 at 4
    // bits.
    Bytes record = FileHeader(54 + (4u << nBitsPerPixel));
    Append(record, InfoHeader(3, 3, static_cast<unsigned>(nBitsPerPixel), nBitsPerPixel == 8 ? BI_RLE8 : BI_RLE4));
    Append(record, ColorTable(1 << nBitsPerPixel));
    Append(record, c.data);
    TestBitmap bmp;
    // This is an assertion because the row comparison below needs the outcome to be the expected
    // one.
    ASSERT_EQ(c.bLoads, bmp.LoadFromMemory(record.data(), record.size()));
    if (c.bLoads)
    {
        EXPECT_EQ(c.rows, Rows(bmp));
    }
}

TEST(BitmapReader, MalformedRle8NeverWritesOutside)
{
    const Bytes zero(12, 0);
    // A clipped code is still consumed in full: the five-byte absolute run writes three bytes,
    // then its last two and the padding are skipped, or the next code would be read from the wrong
    // place. After the delta to x = 200 the run is dropped, and the end of line brings x back to 0
    // for the 4. Ending without 0 1 is accepted only once all three rows are done.
    const RleCase cases[] = {
        {"run longer than the row", {200, 7, 0, 1}, true, {7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"absolute run longer than the row",
         {0, 5, 1, 2, 3, 4, 5, 0, 0, 1},
         true,
         {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"delta beyond the right edge",
         {0, 2, 200, 0, 2, 9, 0, 0, 1, 4, 0, 1},
         true,
         {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"delta below the last row", {0, 2, 0, 9, 2, 9, 0, 1}, true, zero},
        {"lines beyond the last row", {0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 1}, true, zero},
        {"fourth row", {1, 5, 0, 0, 2, 6, 0, 0, 3, 7, 0, 0, 255, 8}, true, {5, 0, 0, 0, 6, 6, 0, 0, 7, 7, 7, 0}},
        {"data ends in a run", {2, 7}, false, {}},
        {"data ends in an absolute run", {0, 6, 1, 2}, false, {}},
        {"no end of bitmap", {3, 1, 0, 0}, false, {}},
    };
    for (const RleCase& c : cases)
        CheckRle(8, c);
}

TEST(BitmapReader, MalformedRle4NeverWritesOutside)
{
    // At 4 bits a run alternates two nibbles: 9 times 0x12 gives 1, 2, 1 in a row of three, stored
    // as 0x12 0x10 with the spare nibble zero. Seven absolute nibbles take four bytes, already an
    // even count, so no padding follows.
    const RleCase cases[] = {
        {"run longer than the row", {9, 0x12, 0, 1}, true, {0x12, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"absolute run longer than the row",
         {0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1},
         true,
         {0x12, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"delta beyond the corner", {0, 2, 255, 255, 2, 0x11, 0, 1}, true, Bytes(12, 0)},
        {"data ends in an absolute run", {0, 7, 0x12, 0x34}, false, {}},
    };
    for (const RleCase& c : cases)
        CheckRle(4, c);
}

// The platform's own RLE decoding of the same data is the reference: runs and
// absolute runs starting at odd pixels, deltas, padding of odd lengths.
TEST(BitmapReader, RleDecodingMatchesThePlatform)
{
    struct Case
    {
        const char* name;
        int nBitsPerPixel;
        DWORD dwCompression;
        Bytes data;
    };
    // The RLE4 rows fill seven pixels each way: 3 + 3 + 1, then a delta of 2 with 2 + 3, then 5 +
    // 2. In the RLE8 data the delta of 3 and 1 starts at the second row, so that row is skipped
    // whole and the last run begins at x = 3 of the third.
    const Case cases[] = {
        {"RLE4", 4, BI_RLE4, {3, 0x12, 0,    3,    0x34, 0x50, 1, 0x70, 0,    0, // runs and an absolute run from x = 3
                              0, 2,    2,    0,    2,    0xAB, 0, 3,    0xCD, 0xE0,
                              0, 0, // a delta, then from x = 4
                              0, 5,    0x12, 0x34, 0x50, 0,    2, 0x66, 0,    0,
                              0, 1}},                              // absolute run of 5 (padded), run
        {"RLE8", 8, BI_RLE8, {3, 5, 0, 3, 1, 2,  3, 0, 1, 9, 0, 0, // run, absolute run of 3 (padded), run
                              0, 2, 3, 1, 2, 10, 0, 1}},           // delta into the next row, run
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int nWidth = 7, nHeight = 3;
        // No file header is written, so the load below passes true as its last argument.
        Bytes record = InfoHeader(nWidth, nHeight, static_cast<unsigned>(c.nBitsPerPixel), c.dwCompression);
        Bytes table;
        const int nColors = 1 << c.nBitsPerPixel;
        for (int i = 0; i < nColors; ++i)
        {
            table.push_back(static_cast<BYTE>(i * 16 + 3));
            // 13 is odd, so this green value is different for each of up to 256 entries. Equal
            // colours therefore mean equal indices.
            table.push_back(static_cast<BYTE>(255 - i * 13));
            table.push_back(static_cast<BYTE>((i * 37) & 0xFF));
            table.push_back(0);
        }
        Append(record, table);
        Append(record, c.data);
        TestBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromMemory(record.data(), record.size(), true, false, true));

        // The platform draws the same record over colour 0 (what skipped
        // pixels hold in the image).
        std::vector<BYTE> info(40 + table.size());
        std::memcpy(info.data(), record.data(), info.size());
        // The platform needs the byte count of compressed rows, which InfoHeader leaves at 0.
        reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSizeImage = static_cast<DWORD>(c.data.size());
        Surface surface(nWidth, nHeight);
        // A table entry is stored blue, green, red, and the fill value is put together as
        // 0xAARRGGBB.
        surface.Fill(0xFF000000u | (DWORD(table[2]) << 16) | (DWORD(table[1]) << 8) | table[0]);
        ASSERT_NE(0, ::StretchDIBits(surface, 0, 0, nWidth, nHeight, 0, 0, nWidth, nHeight, c.data.data(),
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY));
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
            {
                const DWORD dw = surface.Rgb(x, y);
                EXPECT_EQ(RGB(dw >> 16, (dw >> 8) & 0xFF, dw & 0xFF), bmp.GetPixelColor(x, y))
                    << "pixel " << x << ", " << y;
            }
    }
}

// ---- ImageMagick's files ---------------------------------------------------------

Bytes ReadFileBytes(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(BitmapReader, ReadsWhatImageMagickWroteAsImageMagickReadsIt)
{
#ifndef LEILAO_BMP_SAMPLES_DIR
    // A missing converter makes the test fail instead of letting it pass without having compared
    // anything.
    FAIL() << "ImageMagick's convert was not found when the build was configured";
#else
    const std::string dir = LEILAO_BMP_SAMPLES_DIR;
    struct Case
    {
        const char* name;
        int nBitsPerPixel;
    };
    // The expected depth is the one in the file. A run-length encoded sample comes out as a plain
    // 8-bit image.
    const Case cases[] = {{"s24", 24}, {"s32", 32}, {"s8", 8}, {"s8rle", 8}, {"s4", 4}, {"s1", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFile file((dir + "/" + c.name + ".bmp").c_str(), CFile::modeRead | CFile::shareDenyNone);
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromFile(file));
        EXPECT_EQ(c.nBitsPerPixel, bmp.GetBitsPerPixel());
        const CSize size = bmp.GetSize();
        const Bytes rgba = ReadFileBytes(dir + "/" + c.name + ".rgba");
        // The reference has four bytes a pixel, no row padding and the top row first, which the
        // index (y * width + x) * 4 below relies on.
        ASSERT_EQ(size_t(size.cx) * size.cy * 4, rgba.size());
        // The conversion runs on a copy, so the depth checked above stays that of the image as
        // loaded.
        CExtBitmap b32(bmp);
        ASSERT_TRUE(b32.ConvertTo32Bpp());
        int nAlphaValues = 0;
        int nMismatches = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
            {
                RGBQUAD px;
                ASSERT_TRUE(b32.GetPixel(x, y, px));
                const BYTE* ref = &rgba[(size_t(y) * size.cx + x) * 4];
                if (ref[3] != 255)
                    ++nAlphaValues;
                if (px.rgbRed != ref[0] || px.rgbGreen != ref[1] || px.rgbBlue != ref[2] || px.rgbReserved != ref[3])
                {
                    // Every mismatch is counted, but only the first five are printed, so a wholly
                    // wrong image does not flood the log.
                    if (++nMismatches <= 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(px.rgbRed) << " " << int(px.rgbGreen)
                                      << " " << int(px.rgbBlue) << " " << int(px.rgbReserved) << " against "
                                      << int(ref[0]) << " " << int(ref[1]) << " " << int(ref[2]) << " " << int(ref[3]);
                }
            }
        EXPECT_EQ(0, nMismatches);
        if (c.nBitsPerPixel == 32)
        {
            // Without translucent pixels in the sample, a reader that forced alpha to 255 would
            // pass the comparison unnoticed.
            EXPECT_GT(nAlphaValues, 100) << "the sample has alpha";
        }
    }
    // ImageMagick's default writer puts a V5 header: refused.
    CFile file((dir + "/v5.bmp").c_str(), CFile::modeRead | CFile::shareDenyNone);
    CExtBitmap bmp;
    EXPECT_FALSE(bmp.LoadFromFile(file));
    EXPECT_TRUE(bmp.IsEmpty());
#endif
}

// Bit fields behind a 40-byte header, which ImageMagick reads but does not
// write (the build writes the headers around its pixels): 16-bit pixels with
// 4-4-4 masks and 32-bit pixels with red in the low byte. Each pixel is read
// through its masks as the platform reads it (compared exactly with what
// StretchDIBits draws from the same record) and as ImageMagick reads it,
// within the precision of the field (ImageMagick widens a 4-bit field by
// shifting, the platform by repeating its bits).
TEST(BitmapReader, ReadsBitFieldsThroughTheirMasks)
{
#ifndef LEILAO_BMP_SAMPLES_DIR
    FAIL() << "ImageMagick's convert was not found when the build was configured";
#else
    const std::string dir = LEILAO_BMP_SAMPLES_DIR;
    const struct
    {
        const char* name;
        int nFieldBits;
    } cases[] = {{"b16", 4}, {"b32", 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes record = ReadFileBytes(dir + "/" + c.name + ".bmp");
        // 66 bytes are the two headers and three masks, so a longer record has pixel data too.
        ASSERT_GT(record.size(), 66u);
        TestBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromMemory(record.data(), record.size(), true));
        const CSize size = bmp.GetSize();
        ASSERT_EQ(CSize(37, 23), size);
        const Bytes rgba = ReadFileBytes(dir + "/" + c.name + ".rgba");
        ASSERT_EQ(size_t(size.cx) * size.cy * 4, rgba.size());

        Surface surface(size.cx, size.cy, 0xFF000000u);
        // The platform takes the record from its information header on, with the masks behind it.
        // The rows are found through the offset at byte 10 of the file header.
        const BYTE* pInfo = record.data() + 14;
        ASSERT_NE(0, ::StretchDIBits(surface, 0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy,
                                     record.data() + U32At(record, 10), reinterpret_cast<const BITMAPINFO*>(pInfo),
                                     DIB_RGB_COLORS, SRCCOPY));
        // A 4-bit field of 15 widens to 240 by shifting and to 255 by repeating, a difference of
        // 15, which is (1 << 4) - 1. With 8-bit fields the tolerance is 0.
        const int nTolerance = (1 << (8 - c.nFieldBits)) - 1;
        int nMismatches = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
            {
                RGBQUAD px;
                ASSERT_TRUE(bmp.GetPixel(x, y, px));
                const DWORD dw = surface.Rgb(x, y);
                const BYTE* ref = &rgba[(size_t(y) * size.cx + x) * 4];
                const bool bPlatform =
                    RGB(px.rgbRed, px.rgbGreen, px.rgbBlue) == RGB(dw >> 16, (dw >> 8) & 0xFF, dw & 0xFF);
                const bool bImageMagick = std::abs(px.rgbRed - ref[0]) <= nTolerance &&
                                          std::abs(px.rgbGreen - ref[1]) <= nTolerance &&
                                          std::abs(px.rgbBlue - ref[2]) <= nTolerance;
                // The masks cover no alpha, so each pixel has to come out opaque. The counter
                // rises only for a wrong pixel, because && stops before it otherwise.
                if ((!bPlatform || !bImageMagick || px.rgbReserved != 255) && ++nMismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(px.rgbRed) << " " << int(px.rgbGreen)
                                  << " " << int(px.rgbBlue) << " " << int(px.rgbReserved) << "; the platform "
                                  << (dw >> 16) << " " << ((dw >> 8) & 0xFF) << " " << (dw & 0xFF) << "; ImageMagick "
                                  << int(ref[0]) << " " << int(ref[1]) << " " << int(ref[2]);
            }
        EXPECT_EQ(0, nMismatches);
    }
#endif
}

// Pure red, green and blue through masks of every depth that has them, as
// the platform reads them.
TEST(BitmapReader, BitFieldsOfEveryDepthAsThePlatformReadsThem)
{
    // Each pixel value equals one of the masks, so that channel is at its maximum and the other
    // two are zero.
    const struct
    {
        const char* name;
        unsigned nBitsPerPixel;
        unsigned long masks[3];
        unsigned long pixels[3]; // red, green, blue
    } cases[] = {
        {"16-bit 4-4-4", 16, {0x0F00, 0x00F0, 0x000F}, {0x0F00, 0x00F0, 0x000F}},
        {"16-bit 5-6-5", 16, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F}},
        {"16-bit 5-5-5 listed", 16, {0x7C00, 0x03E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}},
        {"32-bit red low", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x000000FF, 0x0000FF00, 0x00FF0000}},
        {"32-bit 10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FF00000, 0x000FFC00, 0x000003FF}},
        {"32-bit standard", 32, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows start after 14 + 40 + 12 bytes, the last 12 being the masks.
        Bytes record = FileHeader(66);
        Append(record, InfoHeader(3, 1, c.nBitsPerPixel, BI_BITFIELDS));
        for (unsigned long mask : c.masks)
            PutU32(record, mask);
        for (unsigned long pixel : c.pixels)
            c.nBitsPerPixel == 16 ? PutU16(record, static_cast<unsigned>(pixel)) : PutU32(record, pixel);
        // Three 16-bit pixels take six bytes and get two of padding; three 32-bit pixels already
        // end on a multiple of four.
        while ((record.size() - 66) % 4 != 0)
            record.push_back(0);
        TestBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromMemory(record.data(), record.size()));
        Surface surface(3, 1, 0xFF000000u);
        ASSERT_NE(0, ::StretchDIBits(surface, 0, 0, 3, 1, 0, 0, 3, 1, record.data() + 66,
                                     reinterpret_cast<const BITMAPINFO*>(record.data() + 14), DIB_RGB_COLORS, SRCCOPY));
        for (int x = 0; x < 3; ++x)
        {
            const DWORD dw = surface.Rgb(x, 0);
            EXPECT_EQ(RGB(dw >> 16, (dw >> 8) & 0xFF, dw & 0xFF), bmp.GetPixelColor(x, 0)) << "pixel " << x;
        }
        // This one value is fixed by hand, so the test does not rest on the platform's drawing
        // alone.
        EXPECT_EQ(RGB(255, 0, 0), bmp.GetPixelColor(0, 0));
    }
}

// A file whose length cannot be told: what a record claims is not taken on
// trust. A kilobyte that claims 500,000,000 rows (2 GB of them) fails
// without ever holding memory for them: a watcher looks for a committed
// region of a gigabyte while the record is read (the claimed rows would
// hold one for as long as it takes to fill 2 GB with zeros).
TEST(BitmapReader, ClaimedRowsOfAStreamOfUnknownLengthAreNotAllocatedUpFront)
{
    class CStreamFile : public CMemFile
    {
    public:
        CStreamFile(BYTE* p, UINT n) : CMemFile(p, n) {}
        ULONGLONG GetLength() const override
        {
            // The exception is how the reader learns that the length is unknown. It has to handle
            // it and go on reading, as the small record at the end of the loop shows.
            AfxThrowNotSupportedException();
            return 0;
        }
    };
    // Whether some committed region of the process is a gigabyte or more.
    const auto hugeRegion = [] {
        // Walks the address space region by region from address 0 until VirtualQuery no longer
        // answers.
        BYTE* p = nullptr;
        MEMORY_BASIC_INFORMATION mbi;
        while (::VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi)
        {
            if (mbi.State == MEM_COMMIT && mbi.RegionSize >= (size_t(1) << 30))
                return true;
            BYTE* pNext = static_cast<BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
            // If the next address wraps round it is not above the current one; without this check
            // the walk could go on for ever.
            if (pNext <= p)
                break;
            p = pNext;
        }
        return false;
    };
    // 24 bits covers plain rows and 8 bits the RLE8 decoder, which allocate along different claims
    // of the header.
    for (unsigned nBitsPerPixel : {24u, 8u})
    {
        SCOPED_TRACE(nBitsPerPixel);
        Bytes record = FileHeader(0);
        // A 24-bit row of one pixel is 3 bytes padded to 4, so 500,000,000 rows claim 2 GB. The
        // negative height marks them as top-down.
        Append(record, InfoHeader(1, -500000000L, nBitsPerPixel, nBitsPerPixel == 8 ? BI_RLE8 : BI_RGB,
                                  nBitsPerPixel == 8 ? 2 : 0));
        if (nBitsPerPixel == 8)
        {
            Append(record, ColorTable(2));
            // Runs of one pixel, a line each, as far as the kilobyte goes.
            while (record.size() < 1022)
                Append(record, Bytes{1, 1, 0, 0});
        }
        // Brings both records to exactly a kilobyte; the filler also serves as the pixel data of
        // the 24-bit one.
        record.resize(1024, 0x55);
        // A region this large that existed beforehand would make the watcher report it, so the
        // check has to come first.
        ASSERT_FALSE(hugeRegion());
        // Both flags are shared between the two threads and are therefore atomic.
        std::atomic<bool> bDone(false), bSeen(false);
        std::thread watcher([&] {
            while (!bDone)
            {
                // The watcher samples about once a millisecond, so it can catch only an allocation
                // that lasts, as filling 2 GB would.
                if (hugeRegion())
                    bSeen = true;
                ::Sleep(1);
            }
        });
        TestBitmap bmp;
        {
            CStreamFile file(record.data(), static_cast<UINT>(record.size()));
            EXPECT_FALSE(bmp.LoadFromFile(file));
        }
        bDone = true;
        // The watcher uses local variables by reference, so it must have ended before they go out
        // of scope and before bSeen is judged.
        watcher.join();
        EXPECT_TRUE(bmp.IsEmpty());
        EXPECT_FALSE(bSeen) << "memory was committed for the claimed rows";
        // Rows that are there load as they would from memory.
        Bytes small = FileHeader(54);
        Append(small, InfoHeader(2, -2, 24, BI_RGB));
        Append(small, Bytes{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
        // The same kind of file with honest claims, so the failure above cannot come merely from
        // the length being unknown.
        CStreamFile file(small.data(), static_cast<UINT>(small.size()));
        ASSERT_TRUE(bmp.LoadFromFile(file));
        EXPECT_EQ(RGB(3, 2, 1), bmp.GetPixelColor(0, 0));
        EXPECT_EQ(RGB(12, 11, 10), bmp.GetPixelColor(1, 1));
    }
}

// ---- resources -------------------------------------------------------------------

TEST(BitmapResource, LoadsBitmapsOfAnyResourceType)
{
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmapResource(MAKEINTRESOURCE(IDB_BT_PICTURE)));
    EXPECT_EQ(CSize(16, 16), bmp.GetSize());
    EXPECT_EQ(24, bmp.GetBitsPerPixel());
    EXPECT_EQ(RGB(0, 0, 255), bmp.GetPixelColor(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), bmp.GetPixelColor(15, 15));
    EXPECT_EQ(RGB(255, 0, 0), bmp.GetPixelColor(5, 5));
    ASSERT_TRUE(bmp.LoadBitmapResource("BT_NAMED_PICTURE", RT_BITMAP, nullptr, true));
    EXPECT_EQ(32, bmp.GetBitsPerPixel()) << "converted";

    // The record lies in a raw data resource, with the module given explicitly. The alphas 40 and
    // 80 survive, so the load does not force pixels opaque.
    ASSERT_TRUE(bmp.LoadBitmapResource(MAKEINTRESOURCE(IDR_BT_BMP_RECORD), RT_RCDATA, ::GetModuleHandle(nullptr)));
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(10, 20, 30), bmp.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(40, nAlpha);
    EXPECT_EQ(RGB(50, 60, 70), bmp.GetPixelColor(1, 0, &nAlpha));
    EXPECT_EQ(80, nAlpha);

    // A missing resource also empties the image that was loaded just before.
    EXPECT_FALSE(bmp.LoadBitmapResource(MAKEINTRESOURCE(9999)));
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_THROW(
        {
            try
            {
                bmp.LoadBitmapResource(MAKEINTRESOURCE(9999), RT_BITMAP, nullptr, false, true);
            }
            catch (CUserException* e)
            {
                e->Delete();
                // The MFC exception is a pointer that must be deleted, so it is handled here and
                // replaced by an int for EXPECT_THROW to see. Any other exception type would fail
                // the check.
                throw 1;
            }
        },
        int);
}

TEST(BitmapResource, ResourceManagerLoadsBitmapsByLanguage)
{
    CExtResourceManager manager;
    CExtBitmap bmp;
    HINSTANCE hModule = nullptr;
    WORD nLang = 0;
    // The framework's path while the custom language is off.
    ASSERT_TRUE(manager.LoadBitmap(bmp, IDB_BT_PICTURE, &nLang, &hModule));
    EXPECT_EQ(AfxGetResourceHandle(), hModule);
    // 0x0409 is US English, the language of the resource that was found.
    EXPECT_EQ(0x0409, nLang);
    ASSERT_TRUE(manager.LoadBitmap(bmp, "BT_NAMED_PICTURE"));
    EXPECT_FALSE(manager.LoadBitmap(bmp, 9999u, nullptr, &hModule));
    // On failure the module is reset, so the handle from the successful call above cannot be
    // mistaken for a result.
    EXPECT_EQ(nullptr, hModule);
    EXPECT_TRUE(bmp.IsEmpty()) << "emptied first";

    const WORD kPortuguese = MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
    // The desired language has an effect only while custom languages are allowed, so both calls
    // are needed.
    manager.AllowCustomLang(true);
    manager.SetLangIdDesired(kPortuguese);
    ASSERT_TRUE(manager.LoadBitmap(bmp, IDB_BT_PICTURE, &nLang, &hModule));
    EXPECT_EQ(kPortuguese, nLang);
    // The two language versions of the picture differ in this pixel, green against blue, which
    // shows that the pixels and not just the reported language changed.
    EXPECT_EQ(RGB(0, 160, 0), bmp.GetPixelColor(0, 0));
    ASSERT_TRUE(manager.LoadBitmap(bmp, IDB_BT_ONLY_ENGLISH, &nLang));
    EXPECT_EQ(0x0409, nLang) << "the default language next";
    EXPECT_EQ(RGB(0, 0, 255), bmp.GetPixelColor(0, 0));
    // The languages are tried in the order given here: English is found first although Portuguese
    // is still the desired one.
    ASSERT_TRUE(manager.LoadBitmapLangs(bmp, IDB_BT_PICTURE, 0x0409, kPortuguese, &nLang));
    EXPECT_EQ(0x0409, nLang);
    EXPECT_EQ(RGB(0, 0, 255), bmp.GetPixelColor(0, 0));
}

// ---- clipboard -------------------------------------------------------------------

TEST(BitmapClipboard, OwnFormatKeepsAlphaAndTheDibIsComposed)
{
    test_support::TestWindow window(100, 100, false);
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make32(3, 2, 10, 20, 30, 255));
    // With (1, 0) half transparent and (2, 1) fully transparent, the two clipboard formats have to
    // give different results.
    bmp.Put32(1, 0, 200, 100, 50, 128);
    bmp.Put32(2, 1, 0, 0, 0, 0);
    EXPECT_STREQ("Talvex-ExtBitmap", bmp.GetClipboardFormatName());
    EXPECT_NE(0u, bmp.GetClipboardFormat());
    EXPECT_TRUE(bmp.CanCopyToClipboard());
    ASSERT_TRUE(bmp.CopyToClipboard(window));
    ASSERT_TRUE(bmp.CanPasteFromClipboard(window));

    TestBitmap own;
    // The first flag allows the plain bitmap format and the second the image's own. Here only the
    // own format may be used, and the rows come back byte for byte.
    ASSERT_TRUE(own.PasteFromClipboard(window, false, true));
    EXPECT_EQ(32, own.GetBitsPerPixel());
    EXPECT_EQ(Rows(bmp), Rows(own));

    TestBitmap dib;
    // With the flags the other way round only the DIB is read, which has no alpha, so every pixel
    // comes back opaque.
    ASSERT_TRUE(dib.PasteFromClipboard(window, true, false));
    EXPECT_EQ(CSize(3, 2), dib.GetSize());
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(10, 20, 30), dib.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    // No pixel of the image is magenta, so the first candidate of the key colour search is free
    // and fills the transparent pixel.
    EXPECT_EQ(RGB(255, 0, 255), dib.GetPixelColor(2, 1, &nAlpha)) << "transparent: the unused key colour";
    EXPECT_EQ(255, nAlpha);
}

TEST(BitmapClipboard, PastesAPlainDibThroughTheBitmapFormat)
{
    test_support::TestWindow window(100, 100, false);
    // A DIB on the clipboard has no file header and begins with the information header. Its pixels
    // are blue, green, red and a fourth byte.
    Bytes dib = InfoHeader(2, 1, 32, BI_RGB);
    Append(dib, {30, 20, 10, 0, 70, 60, 50, 9});
    // SetClipboardData requires a movable block.
    HGLOBAL hDib = ::GlobalAlloc(GMEM_MOVEABLE, dib.size());
    ASSERT_NE(nullptr, hDib);
    std::memcpy(::GlobalLock(hDib), dib.data(), dib.size());
    ::GlobalUnlock(hDib);
    ASSERT_TRUE(::OpenClipboard(window));
    ::EmptyClipboard();
    // Once this succeeds the system owns the block, so the test neither frees nor uses it again.
    ASSERT_NE(nullptr, ::SetClipboardData(CF_DIB, hDib));
    ::CloseClipboard();

    CExtBitmap bmp;
    EXPECT_FALSE(bmp.CanPasteFromClipboard(window, false, true)) << "no own format";
    ASSERT_TRUE(bmp.CanPasteFromClipboard(window));
    ASSERT_TRUE(bmp.PasteFromClipboard(window));
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(10, 20, 30), bmp.GetPixelColor(0, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    EXPECT_EQ(RGB(50, 60, 70), bmp.GetPixelColor(1, 0, &nAlpha));
    // The fourth byte of this pixel was 9 and that of the other 0; in a plain DIB they are not
    // taken as alpha.
    EXPECT_EQ(255, nAlpha);
}

} // namespace

} // namespace bitmap_file_test
