// Images to and from bitmap, DC and icon handles and packed DIBs; the search
// for an unused key colour.
#include "tests/toolkit/base/bitmap_test_util.h"

#include <vector>

namespace bitmap_exchange_test {

using bitmap_test::Quad;
using bitmap_test::Surface;
using bitmap_test::TestBitmap;
using bitmap_test::TestHolder;

namespace {

// A bottom-up DIB section of the depth; 8 bits get a grey palette with entry
// 7 red. Its pixels through ppBits.
HBITMAP MakeSection(int nWidth, int nHeight, int nBpp, void** ppBits)
{
    // BITMAPINFO itself declares a single colour entry, so the buffer is sized for 256. Its zeros
    // also leave the compression at BI_RGB.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    BITMAPINFO* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
    pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pInfo->bmiHeader.biWidth = nWidth;
    pInfo->bmiHeader.biHeight = nHeight;
    pInfo->bmiHeader.biPlanes = 1;
    pInfo->bmiHeader.biBitCount = static_cast<WORD>(nBpp);
    for (int i = 0; i < 256; ++i)
        pInfo->bmiColors[i] = Quad(BYTE(i), BYTE(i), BYTE(i), 0);
    pInfo->bmiColors[7] = Quad(255, 0, 0, 0);
    // The caller owns the bitmap and must delete it. The pixel pointer is valid only as long as
    // the bitmap lives.
    return ::CreateDIBSection(nullptr, pInfo, DIB_RGB_COLORS, ppBits, nullptr, 0);
}

// Draws the icon at its size on a surface filled with blue.
void DrawIconOnBlue(HICON hIcon, Surface& surface)
{
    // Wherever the icon is transparent the surface keeps this blue, which the tests read back as
    // 0x0000FF.
    surface.Fill(0xFF0000FF);
    ASSERT_TRUE(::DrawIconEx(surface, 0, 0, hIcon, surface.m_nWidth, surface.m_nHeight, 0, nullptr, DI_NORMAL));
}

TEST(BitmapFromHandle, LoadsBitmapsWholeOrInPart)
{
    void* pBits = nullptr;
    HBITMAP hSection = MakeSection(3, 2, 32, &pBits);
    ASSERT_NE(nullptr, hSection);
    DWORD* p = static_cast<DWORD*>(pBits);
    // Bottom-up: the first three pixels are the lower row.
    const DWORD pixels[6] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0, 0x00D0E0F0, 0x80010203};
    // Each value is 0xAARRGGBB and three of them fill a row without padding, so the last one,
    // 0x80010203, is the top right pixel (2, 0).
    std::copy(pixels, pixels + 6, p);

    TestBitmap bmp;
    ASSERT_TRUE(bmp.FromHBITMAP(hSection));
    EXPECT_EQ(CSize(3, 2), bmp.GetSize());
    EXPECT_EQ(32, bmp.GetBitsPerPixel());
    EXPECT_EQ(0xFF000000u, bmp.GetAlphaMask());
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), bmp.GetPixelColor(0, 1, &nAlpha));
    EXPECT_EQ(255, nAlpha) << "alpha made opaque";
    EXPECT_EQ(RGB(0x01, 0x02, 0x03), bmp.GetPixelColor(2, 0, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    // The last argument keeps the fourth byte as it is. The pixels that came out opaque above now
    // have alpha 0, and the last has its 0x80.
    ASSERT_TRUE(bmp.FromHBITMAP(hSection, nullptr, false, true));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), bmp.GetPixelColor(0, 1, &nAlpha));
    EXPECT_EQ(0, nAlpha) << "alpha kept";
    EXPECT_EQ(RGB(0x01, 0x02, 0x03), bmp.GetPixelColor(2, 0, &nAlpha));
    EXPECT_EQ(0x80, nAlpha);

    // The part is given from the top, although the section is stored bottom-up: source pixel (2,
    // 0) becomes (1, 0) of the 2 x 2 result.
    const RECT rcPart = {1, 0, 3, 2};
    ASSERT_TRUE(bmp.FromHBITMAP(hSection, &rcPart, false, true));
    EXPECT_EQ(CSize(2, 2), bmp.GetSize());
    EXPECT_EQ(RGB(0x01, 0x02, 0x03), bmp.GetPixelColor(1, 0, &nAlpha));
    EXPECT_EQ(0x80, nAlpha);

    // The right edge 4 is one past the width of 3. The rectangle is refused, not clipped, and the
    // image loaded before is lost.
    const RECT rcOutside = {1, 0, 4, 2};
    EXPECT_FALSE(bmp.FromHBITMAP(hSection, &rcOutside));
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_FALSE(bmp.FromHBITMAP(nullptr));
    bool bRaised = false;
    try
    {
        bmp.FromHBITMAP(nullptr, nullptr, true);
    }
    catch (CUserException* e)
    {
        // MFC exceptions are thrown as pointers, and the handler has to free them with Delete.
        e->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
    ::DeleteObject(hSection);

    // Indexed bitmaps keep their depth and table.
    hSection = MakeSection(4, 1, 8, &pBits);
    ASSERT_NE(nullptr, hSection);
    // The third pixel uses the palette's one red entry, so the colour read after the conversion
    // shows that the table came along with the indices.
    static_cast<BYTE*>(pBits)[2] = 7;
    ASSERT_TRUE(bmp.FromHBITMAP(hSection));
    EXPECT_EQ(8, bmp.GetBitsPerPixel());
    EXPECT_EQ(256u, bmp.Header()->biClrUsed);
    EXPECT_EQ(0u, bmp.GetAlphaMask());
    ASSERT_TRUE(bmp.ConvertTo32Bpp());
    EXPECT_EQ(RGB(255, 0, 0), bmp.GetPixelColor(2, 0));
    ::DeleteObject(hSection);
}

TEST(BitmapFromHandle, FromDCReadsWhatItShows)
{
    Surface surface(4, 3, 0x00112233);
    ::SetPixel(surface, 2, 1, RGB(9, 8, 7));
    TestBitmap bmp;
    // Right and bottom are exclusive, so the size is 3 x 2, and the pixel set at (2, 1) on the
    // surface arrives at (1, 0).
    const RECT rc = {1, 1, 4, 3};
    ASSERT_TRUE(bmp.FromDC(surface, rc));
    EXPECT_EQ(CSize(3, 2), bmp.GetSize());
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(9, 8, 7), bmp.GetPixelColor(1, 0, &nAlpha));
    // The surface was filled with a fourth byte of 0, yet the copy is opaque.
    EXPECT_EQ(255, nAlpha);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), bmp.GetPixelColor(0, 1));
    // One rectangle has no width, the other has its right and bottom before its left and top. Both
    // fail and leave the image empty.
    for (const RECT& rcBad : {RECT{1, 1, 1, 3}, RECT{2, 2, 1, 1}})
    {
        EXPECT_FALSE(bmp.FromDC(surface, rcBad));
        EXPECT_TRUE(bmp.IsEmpty());
    }
}

TEST(BitmapToHandle, SectionsAndDeviceBitmaps)
{
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make(2, 2, 32));
    bmp.Put32(0, 0, 1, 2, 3, 4);
    bmp.Put32(1, 1, 200, 100, 50, 0);

    // A section holds the four bytes as they are.
    HBITMAP hSection = bmp.CreateHBITMAP();
    ASSERT_NE(nullptr, hSection);
    DIBSECTION ds = {};
    // GetObject fills a whole DIBSECTION for a DIB section only; a device-dependent bitmap would
    // return the smaller size of BITMAP.
    ASSERT_EQ(int(sizeof(ds)), ::GetObject(hSection, sizeof(ds), &ds));
    EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
    // Sixteen bytes are all four pixels. The pixel with alpha 0 keeps its colour bytes too, so
    // nothing was composed or premultiplied on the way.
    EXPECT_EQ(0, memcmp(ds.dsBm.bmBits, TestBitmap::GetRows(bmp.Header()), 16));
    ::DeleteObject(hSection);

    // Other depths are drawn into it.
    TestBitmap bmp24;
    ASSERT_TRUE(bmp24.Make(2, 2, 24));
    ASSERT_TRUE(bmp24.SetPixelColor(1, 0, RGB(10, 20, 30)));
    hSection = bmp24.CreateHBITMAP();
    ASSERT_NE(nullptr, hSection);
    ASSERT_EQ(int(sizeof(ds)), ::GetObject(hSection, sizeof(ds), &ds));
    // Rows are stored bottom-up, so index 3 is the second pixel of the top row. The fourth byte is
    // masked off because a 24-bit source has none.
    EXPECT_EQ(0x0A141Eu, static_cast<const DWORD*>(ds.dsBm.bmBits)[3] & 0xFFFFFF) << "top right, stored last";
    ::DeleteObject(hSection);

    // A device-dependent bitmap without a DC has the screen's colours.
    HBITMAP hDdb = bmp24.CreateHBITMAP(nullptr, true);
    ASSERT_NE(nullptr, hDdb);
    BITMAP bm = {};
    ASSERT_NE(0, ::GetObject(hDdb, sizeof(bm), &bm));
    // A bitmap made compatible with a fresh memory DC would have 1 bit per pixel, since such a DC
    // starts out monochrome.
    EXPECT_GT(bm.bmBitsPixel, 1);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    // The old bitmap has to go back into the DC before the DC and the bitmap are deleted.
    HGDIOBJ hOld = ::SelectObject(hDC, hDdb);
    EXPECT_EQ(RGB(10, 20, 30), ::GetPixel(hDC, 1, 0));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hDdb);

    // Composed over a background.
    TestBitmap icon;
    ASSERT_TRUE(icon.Make(2, 1, 32));
    icon.Put32(0, 0, 255, 0, 0, 255);
    RGBQUAD* pSurface = nullptr;
    // The opaque red pixel covers the green background, and the untouched second pixel lets it
    // through. pSurface points into the section and must not be used after the section is deleted.
    hSection = icon.CreateDIBSectionHandle(nullptr, &pSurface, RGB(0, 255, 0));
    ASSERT_NE(nullptr, hSection);
    ASSERT_NE(nullptr, pSurface);
    EXPECT_EQ(255, pSurface[0].rgbRed);
    EXPECT_EQ(0, pSurface[0].rgbGreen);
    EXPECT_EQ(0, pSurface[1].rgbRed);
    EXPECT_EQ(255, pSurface[1].rgbGreen);
    ::DeleteObject(hSection);

    CExtBitmap empty;
    // An empty image yields a null handle from both functions.
    EXPECT_EQ(nullptr, empty.CreateHBITMAP());
    EXPECT_EQ(nullptr, empty.CreateDIBSectionHandle());
}

TEST(BitmapColors, FindUnusedColorPicksTheFirstFreeCandidate)
{
    struct Case
    {
        std::vector<COLORREF> used;
        COLORREF clrKey;
    };
    // Candidates are tried in a fixed order: 0xFF00FF, 0x00FF00, 0xC0C0C0, then 1, 2, 3 and
    // upwards. In the last case the first three and 1 and 2 are taken, so 3 is found even though 4
    // is used as well.
    const Case cases[] = {
        {{RGB(1, 2, 3)}, 0xFF00FF},
        {{0xFF00FF, RGB(1, 2, 3)}, 0x00FF00},
        {{0xFF00FF, 0x00FF00}, 0xC0C0C0},
        {{0xFF00FF, 0x00FF00, 0xC0C0C0}, 1},
        {{0xFF00FF, 0x00FF00, 0xC0C0C0, 1, 2, 4}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clrKey);
        TestBitmap bmp;
        // One pixel more than there are colours, for the transparent one set below.
        ASSERT_TRUE(bmp.Make(int(c.used.size()) + 1, 1, 32));
        for (size_t i = 0; i < c.used.size(); ++i)
            ASSERT_TRUE(bmp.SetPixelColor(int(i), 0, c.used[i], 255));
        // The last pixel is transparent: it shows the key.
        ASSERT_TRUE(bmp.SetPixelColor(int(c.used.size()), 0, c.used[0], 0));
        HBITMAP hBitmap = nullptr;
        COLORREF clrKey = 0;
        CList<COLORREF, COLORREF> colors;
        RGBQUAD* pSurface = nullptr;
        ASSERT_TRUE(bmp.FindUnusedColor(hBitmap, clrKey, &colors, &pSurface));
        EXPECT_EQ(c.clrKey, clrKey);
        ASSERT_NE(nullptr, hBitmap);
        ASSERT_NE(nullptr, pSurface);
        const RGBQUAD& last = pSurface[c.used.size()];
        // The transparent pixel repeats a used colour but has alpha 0, so the surface shows the
        // key there and not that colour.
        EXPECT_EQ(c.clrKey, RGB(last.rgbRed, last.rgbGreen, last.rgbBlue));
        ::DeleteObject(hBitmap);
        // The list holds the used colours and the key itself, which stands at its head.
        ASSERT_EQ(INT_PTR(c.used.size()) + 1, colors.GetCount());
        EXPECT_EQ(c.clrKey, colors.GetHead());
        for (COLORREF clr : c.used)
            EXPECT_NE(nullptr, colors.Find(clr));
    }

    // Indexed images are read through their colour table.
    TestBitmap bmp8;
    ASSERT_TRUE(bmp8.Make(2, 2, 8));
    // Entry 1 becomes magenta and one of the four pixels uses it. The other three keep index 0,
    // which is black.
    bmp8.Table()[1] = Quad(255, 0, 255, 0);
    bmp8.Row(0)[0] = 1;
    CMap<COLORREF, COLORREF, DWORD, DWORD> counts;
    // The result is 8 for this 8-bit image although only two colours are in use, so it is not the
    // number of entries in the map.
    EXPECT_EQ(8, bmp8.CountColors(counts));
    DWORD dwCount = 0;
    EXPECT_TRUE(counts.Lookup(0xFF00FF, dwCount));
    EXPECT_EQ(1u, dwCount);
    EXPECT_TRUE(counts.Lookup(0, dwCount));
    EXPECT_EQ(3u, dwCount);
    HBITMAP hBitmap = nullptr;
    COLORREF clrKey = 0;
    ASSERT_TRUE(bmp8.FindUnusedColor(hBitmap, clrKey));
    // Magenta is in use, so the search moves on to its second candidate.
    EXPECT_EQ(0x00FF00u, clrKey);
    ::DeleteObject(hBitmap);

    CExtBitmap empty;
    EXPECT_FALSE(empty.FindUnusedColor(hBitmap, clrKey));
    EXPECT_EQ(0, empty.CountColors(counts));
}

// An icon from a 32-bit colour bitmap of one colour and alpha, with a mask
// that is black (opaque) in the left half.
HICON MakeIcon(int nSize, DWORD dwPixel)
{
    void* pBits = nullptr;
    HBITMAP hColor = MakeSection(nSize, nSize, 32, &pBits);
    // Every pixel gets the same value, so differences between the halves of the icon can only come
    // from the mask.
    std::fill(static_cast<DWORD*>(pBits), static_cast<DWORD*>(pBits) + nSize * nSize, dwPixel);
    // CreateBitmap without data leaves the bits undefined, so the mask is painted in full: white
    // all over first, then black on the left half.
    HBITMAP hMask = ::CreateBitmap(nSize, nSize, 1, 1, nullptr);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hMask);
    ::PatBlt(hDC, 0, 0, nSize, nSize, WHITENESS);
    ::PatBlt(hDC, 0, 0, nSize / 2, nSize, BLACKNESS);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // CreateIconIndirect copies both bitmaps, so they are deleted here, while the icon is left for
    // the caller to destroy.
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

TEST(BitmapIcon, AssignFromIconTakesAlphaOrTheMask)
{
    TestBitmap bmp;
    BYTE nAlpha = 0;
    // Alpha 0 everywhere: the colour bitmap with the mask.
    HICON hIcon = MakeIcon(16, 0x00123456);
    ASSERT_NE(nullptr, hIcon);
    ASSERT_TRUE(bmp.AssignFromIcon(hIcon));
    EXPECT_EQ(CSize(16, 16), bmp.GetSize());
    // Half of 16 is 8: column 2 lies in the opaque half of the mask, column 12 in the transparent
    // one.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), bmp.GetPixelColor(2, 3, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    bmp.GetPixelColor(12, 3, &nAlpha);
    EXPECT_EQ(0, nAlpha);
    ::DestroyIcon(hIcon);

    // With alpha: the icon's own alpha.
    hIcon = MakeIcon(16, 0xC0123456);
    ASSERT_TRUE(bmp.AssignFromIcon(hIcon));
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), bmp.GetPixelColor(12, 3, &nAlpha));
    // Column 12 is transparent in the mask, so 0xC0 here shows that the mask is ignored once the
    // icon has alpha of its own.
    EXPECT_EQ(0xC0, nAlpha);
    ASSERT_TRUE(bmp.AssignFromIcon(hIcon, true)) << "the mask path only";
    bmp.GetPixelColor(12, 3, &nAlpha);
    EXPECT_EQ(0, nAlpha);
    ::DestroyIcon(hIcon);

    // A monochrome icon takes its size from the hot spot: 128 gives 256.
    const int nSize = 256;
    // Each mask takes 256 / 8 * 256 = 8192 bytes, and the buffer holds the AND mask followed by
    // the XOR mask. 0x0F makes the first four pixels of every eight black and the next four white.
    std::vector<BYTE> andXor(nSize / 8 * nSize * 2, 0);
    std::fill(andXor.begin(), andXor.begin() + nSize / 8 * nSize, BYTE(0x0F));
    hIcon = ::CreateIcon(nullptr, nSize, nSize, 1, 1, andXor.data(), andXor.data() + nSize / 8 * nSize);
    ASSERT_NE(nullptr, hIcon);
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(hIcon, &ii));
    EXPECT_EQ(128u, ii.xHotspot);
    // Without a colour bitmap the mask bitmap is twice as high, AND above XOR. Its height cannot
    // be taken as the icon's, so half the size comes from the hot spot in the centre.
    EXPECT_EQ(nullptr, ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    ASSERT_TRUE(bmp.AssignFromIcon(hIcon, true));
    EXPECT_EQ(CSize(256, 256), bmp.GetSize());
    EXPECT_EQ(RGB(0, 0, 0), bmp.GetPixelColor(0, 0)) << "the AND mask's upper half";
    EXPECT_EQ(RGB(255, 255, 255), bmp.GetPixelColor(4, 0));
    ::DestroyIcon(hIcon);

    // A null icon is no error: the call succeeds and empties the image.
    ASSERT_TRUE(bmp.AssignFromIcon(nullptr));
    EXPECT_TRUE(bmp.IsEmpty());
}

TEST(BitmapIcon, CreateHICONMasksTheKeyAndRemapsSystemColours)
{
    TestBitmap bmp;
    ASSERT_TRUE(bmp.Make(4, 1, 32));
    // Whole pixel values with a fourth byte of 0.
    bmp.Put32(0, 0, 0xC0, 0xC0, 0xC0, 0);
    bmp.Put32(1, 0, 0xFF, 0x00, 0xFF, 0);
    bmp.Put32(2, 0, 0x12, 0x34, 0x56, 0);
    bmp.Put32(3, 0, 0x80, 0x80, 0x80, 0);
    // System colours depend on the machine, so the expected values are read at run time: 0xC0C0C0
    // turns into the button face and 0x808080 into the button shadow.
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (bool bBefore2000 : {false, true})
    {
        SCOPED_TRACE(bBefore2000 ? "made by hand" : "through an image list");
        TestHolder holder;
        // An operating system version of 4.10 selects the branch that builds the icon by hand.
        // Both branches have to give the same picture.
        if (bBefore2000)
            holder.ApplyOsVersion(4, 10, VER_PLATFORM_WIN32_WINDOWS);
        for (bool bReplace : {true, false})
        {
            HICON hIcon = bmp.CreateHICON(bReplace);
            ASSERT_NE(nullptr, hIcon);
            Surface surface(4, 1);
            DrawIconOnBlue(hIcon, surface);
            ::DestroyIcon(hIcon);
            // GetSysColor returns red in the low byte, whereas surface.Rgb has it in the high one,
            // so the channels are put together again in that order.
            const DWORD dwFace =
                bReplace ? (GetRValue(clrFace) << 16 | GetGValue(clrFace) << 8 | GetBValue(clrFace)) : 0xC0C0C0;
            const DWORD dwShadow =
                bReplace ? (GetRValue(clrShadow) << 16 | GetGValue(clrShadow) << 8 | GetBValue(clrShadow)) : 0x808080;
            EXPECT_EQ(dwFace, surface.Rgb(0, 0)) << bReplace;
            EXPECT_EQ(0x0000FFu, surface.Rgb(1, 0)) << "the key colour is transparent";
            EXPECT_EQ(0x123456u, surface.Rgb(2, 0));
            EXPECT_EQ(dwShadow, surface.Rgb(3, 0)) << bReplace;
        }
        // Another key colour.
        HICON hIcon = bmp.CreateHICON(false, 0x563412);
        ASSERT_NE(nullptr, hIcon);
        Surface surface(4, 1);
        DrawIconOnBlue(hIcon, surface);
        ::DestroyIcon(hIcon);
        EXPECT_EQ(0x0000FFu, surface.Rgb(2, 0));
        EXPECT_EQ(0xFF00FFu, surface.Rgb(1, 0));
    }
    // Opaque pixels (fourth byte 255) are no system colours to remap.
    TestBitmap opaque;
    ASSERT_TRUE(opaque.Make32(2, 1, 0xC0, 0xC0, 0xC0, 255));
    HICON hIcon = opaque.CreateHICON(true);
    ASSERT_NE(nullptr, hIcon);
    Surface surface(2, 1);
    DrawIconOnBlue(hIcon, surface);
    ::DestroyIcon(hIcon);
    // The same grey was remapped above with a fourth byte of 0; with 255 it stays.
    EXPECT_EQ(0xC0C0C0u, surface.Rgb(1, 0));
    CExtBitmap empty;
    EXPECT_EQ(nullptr, empty.CreateHICON(true));
}

TEST(BitmapHandles, CopiesAndPackedDibs)
{
    Surface surface(4, 3, 0x00101010);
    ::SetPixel(surface, 3, 2, RGB(1, 2, 3));
    // CopyBitmapRect with pixels is a 32-bit section.
    ::SelectObject(surface, surface.m_hOld);
    // The surface's bitmap was taken out of its DC first, because a bitmap can be selected into
    // one DC at a time; the end of the test selects it again. The part is 2 x 2, and (3, 2)
    // becomes its bottom right pixel.
    const RECT rc = {2, 1, 4, 3};
    RGBQUAD* pPixels = nullptr;
    HBITMAP hCopy = CopyBitmapRect(surface.m_hBitmap, &rc, &pPixels);
    ASSERT_NE(nullptr, hCopy);
    ASSERT_NE(nullptr, pPixels);
    BITMAP bm = {};
    ::GetObject(hCopy, sizeof(bm), &bm);
    EXPECT_EQ(2, bm.bmWidth);
    EXPECT_EQ(2, bm.bmHeight);
    EXPECT_EQ(1, pPixels[1].rgbRed) << "bottom right, stored first";
    EXPECT_EQ(3, pPixels[1].rgbBlue);

    // The packed DIB of it.
    HGLOBAL hDib = DDBtoDIB(hCopy);
    ASSERT_NE(nullptr, hDib);
    // The pointer is valid until the matching GlobalUnlock, and the block belongs to the caller,
    // who frees it with GlobalFree.
    const BITMAPINFOHEADER* pHeader = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
    EXPECT_EQ(40u, pHeader->biSize);
    EXPECT_EQ(2, pHeader->biWidth);
    EXPECT_EQ(2, pHeader->biHeight);
    EXPECT_EQ(32, pHeader->biBitCount);
    EXPECT_EQ(DWORD(BI_RGB), pHeader->biCompression);
    // Two rows of two pixels at four bytes each. At 32 bits there is no colour table, so the rows
    // follow the header directly and the block has 40 + 16 bytes.
    EXPECT_EQ(16u, pHeader->biSizeImage);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER) + 16, ::GlobalSize(hDib));
    const DWORD* pRows = reinterpret_cast<const DWORD*>(pHeader + 1);
    EXPECT_EQ(0x010203u, pRows[1] & 0xFFFFFF);
    // The third pixel starts the top row, which the single marked pixel did not touch.
    EXPECT_EQ(0x101010u, pRows[2] & 0xFFFFFF);
    ::GlobalUnlock(hDib);
    ::GlobalFree(hDib);

    // A monochrome bitmap gets its two-colour table.
    HBITMAP hMono = ::CreateBitmap(8, 1, 1, 1, nullptr);
    hDib = DDBtoDIB(hMono);
    ASSERT_NE(nullptr, hDib);
    pHeader = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
    EXPECT_EQ(1, pHeader->biBitCount);
    const RGBQUAD* pTable = reinterpret_cast<const RGBQUAD*>(pHeader + 1);
    EXPECT_EQ(0, pTable[0].rgbRed);
    EXPECT_EQ(255, pTable[1].rgbRed);
    // The table has two entries of four bytes, and the eight pixels need one byte, which is padded
    // to a row of four.
    EXPECT_EQ(sizeof(BITMAPINFOHEADER) + 8 + 4, ::GlobalSize(hDib));
    ::GlobalUnlock(hDib);
    ::GlobalFree(hDib);
    ::DeleteObject(hMono);
    EXPECT_EQ(nullptr, DDBtoDIB(nullptr));

    // ReplaceGdiBitmap puts a copy into the target object.
    CBitmap source, target;
    // From here on source owns hCopy and deletes it when it is destroyed, which is why no
    // DeleteObject follows.
    source.Attach(hCopy);
    ASSERT_TRUE(ReplaceGdiBitmap(target, source, nullptr));
    // Different handles mean that the two objects do not share one bitmap and can be destroyed
    // independently.
    EXPECT_NE(source.GetSafeHandle(), target.GetSafeHandle());
    ::GetObject(static_cast<HBITMAP>(target.GetSafeHandle()), sizeof(bm), &bm);
    EXPECT_EQ(2, bm.bmWidth);
    CBitmap none;
    EXPECT_FALSE(ReplaceGdiBitmap(target, none, nullptr));
    EXPECT_NE(nullptr, target.GetSafeHandle()) << "the target keeps its bitmap";
    ::SelectObject(surface, surface.m_hBitmap);
}

} // namespace

} // namespace bitmap_exchange_test
