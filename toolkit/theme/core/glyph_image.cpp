/*
 * Keeps small glyph pictures as grids of colour indexes, row by row from the top, and turns them,
 * paints them or makes regions of them. Index 0 marks a pixel the painter leaves untouched. The
 * built-in pictures are character drawings turned into index arrays while compiling; the two glyph
 * groups borrow those arrays and derive the other directions by rotated copies that own their
 * pixels. The groups are built on first use and then shared. The tree-grid expand icons take a
 * separate path: a character picture becomes a BMP file in memory, which is loaded into the icon's
 * bitmap and adjusted there.
 */
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/base/startup_order.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

// ---- CExtPaintManager::GlyphImage ----------------------------------------

CExtPaintManager::GlyphImage::GlyphImage() : m_nWidth(0), m_nHeight(0), m_nColors(1), m_pData(nullptr) {}

// Stores the caller's pointer without copying the pixels, so the array must hold cx * cy indexes
// and outlive the glyph. The built-in drawings meet this because they have static storage.
// m_pOwnedData stays empty, so nothing of the caller's is freed later.
CExtPaintManager::GlyphImage::GlyphImage(int cx, int cy, UINT nColors, const UINT* pColorIndexes)
    : m_nWidth(cx), m_nHeight(cy), m_nColors(nColors), m_pData(pColorIndexes)
{}

// Copies the pixels into a buffer of its own before turning them, so the new glyph does not depend
// on the source's array afterwards. An angle other than 90, 180 or 270 gives a plain copy.
CExtPaintManager::GlyphImage::GlyphImage(const GlyphImage& source, int nAngle) : GlyphImage()
{
    // A failed copy leaves the glyph empty, so there is nothing to turn.
    if (CopyFrom(source))
        Rotate(nAngle);
}

CExtPaintManager::GlyphImage::~GlyphImage()
{
    Empty();
}

// Makes an owned copy even when the source only borrows its pixels. The result is false only when
// the buffer can't be allocated, and by then the old picture is already gone and this glyph is
// empty.
bool CExtPaintManager::GlyphImage::CopyFrom(const GlyphImage& source)
{
    // Without this test, Empty() below would wipe the source before its pixels were read.
    if (&source == this)
        return true;
    Empty();
    // A source without pixels or without a positive size still passes on its width, height and
    // colour count below, and the copy counts as a success.
    if (source.m_pData != nullptr && source.m_nWidth > 0 && source.m_nHeight > 0)
    {
        // Both factors are widened first, so the product is not formed in int.
        const size_t nCount = static_cast<size_t>(source.m_nWidth) * static_cast<size_t>(source.m_nHeight);
        // The non-throwing new reports a lack of memory as nullptr, which becomes the false result
        // instead of an exception.
        m_pOwnedData.reset(new (std::nothrow) UINT[nCount]);
        if (m_pOwnedData == nullptr)
            return false;
        std::copy(source.m_pData, source.m_pData + nCount, m_pOwnedData.get());
        m_pData = m_pOwnedData.get();
    }
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_nColors = source.m_nColors;
    return true;
}

// Turns the picture clockwise by building a second buffer and swapping it in. Other angles, an
// empty glyph and a failed allocation leave the picture as it was, and the caller gets no sign of
// it.
void CExtPaintManager::GlyphImage::Rotate(int nAngle)
{
    if ((nAngle != 90 && nAngle != 180 && nAngle != 270) || IsEmpty())
        return;
    // The old size is kept in locals because the copying and the final swap of width and height
    // both need it.
    const int cx = m_nWidth, cy = m_nHeight;
    std::unique_ptr<UINT[]> pTurned(new (std::nothrow) UINT[static_cast<size_t>(cx) * static_cast<size_t>(cy)]);
    if (pTurned == nullptr)
        return;
    // The row length of the turned picture: a quarter turn makes the old height the new width, a
    // half turn keeps the width.
    const int cxNew = nAngle == 180 ? cx : cy;
    for (int r = 0; r < cy; ++r)
        for (int c = 0; c < cx; ++c)
        {
            int cNew, rNew;
            if (nAngle == 90)
            {
                // A quarter turn clockwise: the old top row becomes the right column. In the 5 x 3
                // customize arrow the tip at row 2, column 2 goes to column 3 - 1 - 2 = 0, row 2,
                // so the arrow that pointed down now points left.
                cNew = cy - 1 - r;
                rNew = c;
            }
            else if (nAngle == 180)
            {
                // A half turn reverses both axes. The same tip goes to column 5 - 1 - 2 = 2, row 3
                // - 1 - 2 = 0, so the arrow points up.
                cNew = cx - 1 - c;
                rNew = cy - 1 - r;
            }
            else
            {
                // Three quarter turns clockwise, or one the other way: the old top row becomes the
                // left column. The same tip goes to column 2, row 5 - 1 - 2 = 2, the right edge of
                // the 3 x 5 result, so the arrow points right.
                cNew = r;
                rNew = cx - 1 - c;
            }
            pTurned[static_cast<size_t>(rNew) * cxNew + cNew] = m_pData[static_cast<size_t>(r) * cx + c];
        }
    // This frees the former owned buffer, which m_pData may still point into, so it has to come
    // after the last read, and m_pData must be set again straight away. For a glyph that borrowed
    // its pixels, this is where it starts to own them.
    m_pOwnedData = std::move(pTurned);
    m_pData = m_pOwnedData.get();
    // Only the quarter turns swap the sides: the 8 x 5 chevron becomes 5 x 8.
    if (nAngle != 180)
    {
        m_nWidth = cy;
        m_nHeight = cx;
    }
}

// Returns the glyph to the state of the default constructor. Only the owned buffer is freed; a
// borrowed array is merely forgotten, since it belongs to whoever passed it in.
void CExtPaintManager::GlyphImage::Empty()
{
    m_pOwnedData.reset();
    m_pData = nullptr;
    m_nWidth = m_nHeight = 0;
    m_nColors = 1;
}

UINT CExtPaintManager::GlyphImage::GetPixelColorIndex(int x, int y) const
{
    // A position outside the picture reads as index 0, the same answer as an unpainted pixel, so
    // callers can't tell the two apart.
    if (IsEmpty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return m_pData[static_cast<size_t>(y) * m_nWidth + x];
}

// Builds the region pixel by pixel: the test is asked about each position and answers true for a
// pixel to leave out. What was in rgn before is dropped. A glyph without a size gives back a
// region with no handle, whereas a glyph whose pixels are all left out gives an empty but existing
// region. lpCookie goes to the test unchanged.
CRgn& CExtPaintManager::GlyphImage::CreateRegionByPixelCallback(CRgn& rgn, PixelTest pfnTest, LPVOID lpCookie) const
{
    // The old handle must go first, because a CRgn that still has one can't take the new region
    // created on the next line. The empty 0, 0, 0, 0 rectangle is needed as a start because
    // CombineRgn works on an existing region.
    rgn.DeleteObject();
    if (m_nWidth <= 0 || m_nHeight <= 0 || !rgn.CreateRectRgn(0, 0, 0, 0))
        return rgn;
    // Without a test of the caller's, the region takes in the pixels whose index is not 0, the
    // shape of the glyph.
    if (pfnTest == nullptr)
        pfnTest = &GlyphRegionPixelTest;
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
        {
            if (pfnTest(*this, x, y, GetPixelColorIndex(x, y), lpCookie))
                continue;
            CRgn rgnPixel;
            // A region rectangle excludes its right and bottom edges, so x + 1 and y + 1 cover
            // exactly one pixel. If GDI can't create it, the caller gets the part gathered so far,
            // with no sign that it is incomplete.
            if (!rgnPixel.CreateRectRgn(x, y, x + 1, y + 1))
                return rgn;
            // rgn is both a source and the target, so the shape grows in place. The one-pixel
            // region is deleted at the end of each pass, which keeps only one of them alive at a
            // time.
            rgn.CombineRgn(&rgn, &rgnPixel, RGN_OR);
        }
    return rgn;
}

// True means leave the pixel out, so this default test drops index 0 and keeps the other indexes.
bool CExtPaintManager::GlyphImage::GlyphRegionPixelTest(const GlyphImage&, int, int, UINT nColorIndex, LPVOID)
{
    return nColorIndex == 0;
}

// ---- painting -------------------------------------------------------------

void CExtPaintManager::PaintGlyph(CDC* pDC, int x, int y, const GlyphImage& glyph, const COLORREF* pColorValues)
{
    // Nothing is drawn without a device context, a colour table or pixels; the method returns
    // quietly in those cases.
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pColorValues == nullptr || glyph.IsEmpty())
        return;
    const int cx = glyph.GetWidth(), cy = glyph.GetHeight();
    const RECT rcGlyph = {x, y, x + cx, y + cy};
    // Setting pixels one at a time is slow, so a glyph wholly outside the clipping area is skipped
    // at once.
    if (!pDC->RectVisible(&rcGlyph))
        return;
    const UINT nColors = glyph.GetColorsCount();
    // The pointer moves on by one with each column and runs through the rows without a gap, so it
    // relies on the pixels being stored row by row with no padding. Index 0 is skipped, so entry 0
    // of the colour table is never read: a glyph with 2 colours uses only pColorValues[1].
    const UINT* pIndex = glyph.GetData();
    for (int r = 0; r < cy; ++r)
        for (int c = 0; c < cx; ++c, ++pIndex)
        {
            // The caller's table has one colour per index the glyph uses.
            if (*pIndex != 0 && *pIndex < nColors)
                pDC->SetPixel(x + c, y + r, pColorValues[*pIndex]);
        }
}

// Centres the glyph in the rectangle and leaves the painting to PaintGlyph. A rectangle smaller
// than the glyph in either direction gets nothing at all, not a cropped glyph; one of exactly the
// same size is accepted.
void CExtPaintManager::PaintGlyphCentered(CDC* pDC, const RECT& rc, const GlyphImage& glyph,
                                          const COLORREF* pColorValues)
{
    CRect rcArea(rc);
    // Swapped edges are put in order first, since the width and height tested and halved below
    // would otherwise be negative.
    rcArea.NormalizeRect();
    if (rcArea.IsRectEmpty() || rcArea.Width() < glyph.GetWidth() || rcArea.Height() < glyph.GetHeight())
        return;
    // An odd remainder goes to the right and the bottom: a 9-pixel glyph in an area 16 wide
    // starting at 10 is drawn at 10 + 7 / 2 = 13, with 3 pixels free on the left and 4 on the
    // right.
    PaintGlyph(pDC, rcArea.left + (rcArea.Width() - glyph.GetWidth()) / 2,
               rcArea.top + (rcArea.Height() - glyph.GetHeight()) / 2, glyph, pColorValues);
}

// ---- tree-grid expand glyphs ---------------------------------------------

namespace {

// Ties a character of a picture to the colour of its pixel; BuildBmpFile searches a whole array of
// these for each pixel.
struct PaletteEntry
{
    char ch;
    COLORREF clr;
};

// A 24-bit BMP file of a character picture (rows from the top), each
// character one pixel in the colour the palette gives it.
template <size_t N>
std::vector<BYTE> BuildBmpFile(int cx, int cy, const char* pszPicture, const PaletteEntry (&palette)[N])
{
    // BMP rows are padded to a multiple of 4 bytes. A row of 11 pixels takes 33 bytes, stored as
    // 36; a row of 9 takes 27, stored as 28.
    const int nStride = (cx * 3 + 3) & ~3;
    // The pixels follow the two headers directly, at 14 + 40 = 54, as a 24-bit picture has no
    // colour table. The 11 x 11 picture then makes a file of 54 + 36 * 11 = 450 bytes.
    const DWORD nBitsOffset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const DWORD nFileSize = nBitsOffset + static_cast<DWORD>(nStride * cy);
    // Filling with zeros also sets the padding bytes at the row ends, which the loops below never
    // write.
    std::vector<BYTE> file(nFileSize, 0);
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42; // "BM"
    bfh.bfSize = nFileSize;
    bfh.bfOffBits = nBitsOffset;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = cx;
    // A positive height tells the reader that the last row of the picture comes first in the file;
    // the row position computed below must agree with it.
    bih.biHeight = cy; // bottom-up
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(nStride * cy);
    std::copy_n(reinterpret_cast<const BYTE*>(&bfh), sizeof(bfh), file.begin());
    std::copy_n(reinterpret_cast<const BYTE*>(&bih), sizeof(bih), file.begin() + sizeof(bfh));
    for (int y = 0; y < cy; ++y)
    {
        // Turns the picture upside down for the file. With 11 rows, picture row 0 is written as
        // file row 10, at offset 54 + 10 * 36 = 414.
        BYTE* pRow = file.data() + nBitsOffset + static_cast<size_t>(cy - 1 - y) * nStride;
        for (int x = 0; x < cx; ++x)
        {
            // A character the palette lacks stays black. The search does not stop at a match, so
            // if a character were listed twice, the later entry would win.
            COLORREF clr = 0;
            for (const PaletteEntry& entry : palette)
                if (entry.ch == pszPicture[y * cx + x])
                    clr = entry.clr;
            // The file keeps the bytes of a pixel in the order blue, green, red.
            pRow[x * 3 + 0] = GetBValue(clr);
            pRow[x * 3 + 1] = GetGValue(clr);
            pRow[x * 3 + 2] = GetRValue(clr);
        }
    }
    return file;
}

// The modern look: a rounded box in a soft blue-grey frame, filled from
// white to a light blue-grey downwards, with a dark blue sign. The corner
// pixels are black; they become a faint shadow (alpha 32) when loaded.
const PaletteEntry kModernPalette[] = {
    {'k', RGB(0, 0, 0)},       {'#', RGB(120, 152, 181)}, {'a', RGB(255, 255, 255)},
    {'b', RGB(236, 240, 245)}, {'c', RGB(214, 222, 232)}, {'s', RGB(38, 64, 104)},
};
// The rows are joined into one string of 11 * 11 characters, so a row of another length would
// shift the pixels after it. The sign is centred on row 5, column 5, and the fill steps from 'a'
// to 'b' at row 4 and to 'c' at row 7.
const char kModernPlus[] = "k#########k"
                           "#aaaaaaaaa#"
                           "#aaaaaaaaa#"
                           "#aaaasaaaa#"
                           "#bbbbsbbbb#"
                           "#bbsssssbb#"
                           "#bbbbsbbbb#"
                           "#ccccscccc#"
                           "#ccccccccc#"
                           "#ccccccccc#"
                           "k#########k";
// The plus picture without the upright stroke: where that crossed rows 3, 4, 6 and 7, the row's
// own fill stands. A change to the frame or the fill has to be made in both pictures.
const char kModernMinus[] = "k#########k"
                            "#aaaaaaaaa#"
                            "#aaaaaaaaa#"
                            "#aaaaaaaaa#"
                            "#bbbbbbbbb#"
                            "#bbsssssbb#"
                            "#bbbbbbbbb#"
                            "#ccccccccc#"
                            "#ccccccccc#"
                            "#ccccccccc#"
                            "k#########k";
// The classic look: a square grey frame on white with a black sign.
const PaletteEntry kClassicPalette[] = {
    {'#', RGB(128, 128, 128)},
    {'w', RGB(255, 255, 255)},
    {'s', RGB(0, 0, 0)},
};
// Nine rows of nine characters, with the sign centred on row 4, column 4. The corners belong to
// the frame here, so they need no treatment after loading.
const char kClassicPlus[] = "#########"
                            "#wwwwwww#"
                            "#wwwswww#"
                            "#wwwswww#"
                            "#wsssssw#"
                            "#wwwswww#"
                            "#wwwswww#"
                            "#wwwwwww#"
                            "#########";
// Differs from the plus only in the upright stroke, so switching between the two moves neither the
// frame nor the bar.
const char kClassicMinus[] = "#########"
                             "#wwwwwww#"
                             "#wwwwwww#"
                             "#wwwwwww#"
                             "#wsssssw#"
                             "#wwwwwww#"
                             "#wwwwwww#"
                             "#wwwwwww#"
                             "#########";

// The side of the square modern pictures. BuildBmpFile reads size * size characters without
// checking the length of the string, so this must match the drawings above; it also gives the
// positions of the corner pixels.
constexpr int kModernSize = 11;
// The same for the classic pictures, 9 rows of 9 characters.
constexpr int kClassicSize = 9;

} // namespace

// Fills the icon with the minus picture for an expanded row and the plus picture for a collapsed
// one, in the modern or the classic look. The icon's former content is dropped before loading, so
// a failed load does not bring it back, and in that case OnIconChanged is not called either.
void CExtPaintManager::LoadTreeGridExpandGlyph(CExtCmdIcon& icon, bool bExpanded, bool bModern)
{
    // The four files are built together on the first call, whichever is wanted, and then kept for
    // the life of the program; later calls only load from them.
    static const std::vector<BYTE> s_bmpModernPlus =
        BuildBmpFile(kModernSize, kModernSize, kModernPlus, kModernPalette);
    static const std::vector<BYTE> s_bmpModernMinus =
        BuildBmpFile(kModernSize, kModernSize, kModernMinus, kModernPalette);
    static const std::vector<BYTE> s_bmpClassicPlus =
        BuildBmpFile(kClassicSize, kClassicSize, kClassicPlus, kClassicPalette);
    static const std::vector<BYTE> s_bmpClassicMinus =
        BuildBmpFile(kClassicSize, kClassicSize, kClassicMinus, kClassicPalette);
    icon.Empty();
    const std::vector<BYTE>& file =
        bModern ? (bExpanded ? s_bmpModernMinus : s_bmpModernPlus) : (bExpanded ? s_bmpClassicMinus : s_bmpClassicPlus);
    // A reference to the icon's own bitmap, so the loading and the colour changes below act on the
    // icon directly.
    CExtBitmap& bmp = icon.m_bmpNormal;
    if (!bmp.LoadFromMemory(file.data(), file.size(), true))
        return;
    if (bModern)
    {
        // The last row and column, 10 for a side of 11. Together with 0 it gives the four corners,
        // where the modern pictures have their 'k' pixels.
        const int nLast = kModernSize - 1;
        const POINT ptCorners[] = {{0, 0}, {nLast, 0}, {0, nLast}, {nLast, nLast}};
        for (const POINT& pt : ptCorners)
        {
            // A rectangle of exactly one pixel, so that the alpha of 32 reaches the corner alone
            // and not the frame beside it.
            const RECT rcCorner = {pt.x, pt.y, pt.x + 1, pt.y + 1};
            bmp.RemapKeyColorsInRect(rcCorner, 32);
        }
    }
    else
        bmp.ReplaceColorRange(RGB(255, 0, 255), 0, 0);
    // Comes last because the bitmap was changed directly, without going through the icon; the icon
    // is told once the final pixels are in place.
    icon.OnIconChanged();
}

// ---- the built-in glyphs --------------------------------------------------

namespace {

// A picture's colour indexes from a character drawing, checked while
// compiling: '.' 0, '#' 1, 'o' 2, '+' 3.
template <int W, int H>
struct Picture
{
    // Row by row from the top, the layout GlyphImage expects, so a glyph can point straight at
    // this array.
    UINT data[W * H];
};

// The parameter type checks the size of a drawing: Draw<5, 3> accepts only a string of 15
// characters plus the closing null, so a missing or extra pixel does not compile. It can't tell
// whether the rows are split in the right places, only that the total fits.
template <int W, int H>
constexpr Picture<W, H> Draw(const char (&rows)[W * H + 1])
{
    // The braces set the array to zeros, as a constexpr function may not leave it uninitialised
    // before C++20.
    Picture<W, H> picture{};
    for (int i = 0; i < W * H; ++i)
    {
        switch (rows[i])
        {
        case '.':
            picture.data[i] = 0;
            break;
        case '#':
            picture.data[i] = 1;
            break;
        case 'o':
            picture.data[i] = 2;
            break;
        case '+':
            picture.data[i] = 3;
            break;
        default:
            // A throw can't be part of a constant expression, so a wrong character in a constexpr
            // drawing stops the compilation and nothing is thrown at run time.
            throw std::logic_error("not a glyph pixel");
        }
    }
    return picture;
}

// ---- tool-bar pictures
constexpr auto kCustomizeArrow = Draw<5, 3>("#####"
                                            ".###."
                                            "..#..");
// The same triangle as in the customize arrow, with a bar above it and two empty rows between.
constexpr auto kCustomizeArrowBar = Draw<5, 6>("#####"
                                               "....."
                                               "....."
                                               "#####"
                                               ".###."
                                               "..#..");
// Two chevrons pointing right. The first group also turns this picture by 90 degrees, which makes
// it 5 x 8 and pointing down.
constexpr auto kChevron = Draw<8, 5>("##..##.."
                                     ".##..##."
                                     "..##..##"
                                     ".##..##."
                                     "##..##..");
constexpr auto kChevronSmall = Draw<6, 5>("#..#.."
                                          "##.##."
                                          "######"
                                          "##.##."
                                          "#..#..");
// The triangle fills only columns 5 to 8 and rows 4 to 10; the empty border is part of the glyph's
// size and therefore counts when it is centred.
constexpr auto kMenuArrow = Draw<12, 16>("............"
                                         "............"
                                         "............"
                                         "............"
                                         ".....#......"
                                         ".....##....."
                                         ".....###...."
                                         ".....####..."
                                         ".....###...."
                                         ".....##....."
                                         ".....#......"
                                         "............"
                                         "............"
                                         "............"
                                         "............"
                                         "............");
// The menu arrow with an upright bar in column 2. The triangle has the same position in both, so
// it does not move when one replaces the other.
constexpr auto kMenuArrowBar = Draw<12, 16>("............"
                                            "............"
                                            "............"
                                            "............"
                                            "..#..#......"
                                            "..#..##....."
                                            "..#..###...."
                                            "..#..####..."
                                            "..#..###...."
                                            "..#..##....."
                                            "..#..#......"
                                            "............"
                                            "............"
                                            "............"
                                            "............"
                                            "............");
// Used by both groups, as m_glyphChevronUp and as m_glyph48, so a change here shows in both; the
// same holds for kChevronDown, with m_glyph49.
constexpr auto kChevronUp = Draw<7, 8>("...#..."
                                       "..###.."
                                       ".##.##."
                                       "##...##"
                                       "...#..."
                                       "..###.."
                                       ".##.##."
                                       "##...##");
constexpr auto kChevronDown = Draw<7, 8>("##...##"
                                         ".##.##."
                                         "..###.."
                                         "...#..."
                                         "##...##"
                                         ".##.##."
                                         "..###.."
                                         "...#...");

// ---- pictures of the standard glyphs
constexpr auto kBlank9 = Draw<9, 9>("........."
                                    "........."
                                    "........."
                                    "........."
                                    "........."
                                    "........."
                                    "........."
                                    "........."
                                    ".........");
constexpr auto kBoldCross9 = Draw<9, 9>("........."
                                        ".##...##."
                                        ".###.###."
                                        "..#####.."
                                        "...###..."
                                        "..#####.."
                                        ".###.###."
                                        ".##...##."
                                        ".........");
// The source of four directions: the table keeps it pointing up and turns it down by 180 degrees
// and left by 270, then turns the left one by 180 to point right.
constexpr auto kSmallTriangleUp9 = Draw<9, 9>("........."
                                              "........."
                                              "....#...."
                                              "...###..."
                                              "..#####.."
                                              ".#######."
                                              "........."
                                              "........."
                                              ".........");
constexpr auto kMinimize9 = Draw<9, 9>("........."
                                       "........."
                                       "........."
                                       "........."
                                       "........."
                                       "........."
                                       ".#######."
                                       ".#######."
                                       ".........");
// Two overlapping windows: the front one at the lower left hides the part of the rear one behind
// it.
constexpr auto kRestore9 = Draw<9, 9>("...######"
                                      "...######"
                                      "...#....#"
                                      "######..#"
                                      "######..#"
                                      "#....####"
                                      "#....#..."
                                      "#....#..."
                                      "######...");
constexpr auto kMaximize9 = Draw<9, 9>("#########"
                                       "#########"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#########");
constexpr auto kQuestion9 = Draw<9, 9>("..#####.."
                                       ".##...##."
                                       ".##...##."
                                       ".....##.."
                                       "....##..."
                                       "....##..."
                                       "........."
                                       "....##..."
                                       "....##...");
// The needle points down; the copy turned by 90 degrees has it pointing left.
constexpr auto kPin9 = Draw<9, 9>("..#####.."
                                  "..#..##.."
                                  "..#..##.."
                                  "..#..##.."
                                  "..#..##.."
                                  ".#######."
                                  "....#...."
                                  "....#...."
                                  "....#....");
constexpr auto kArrowUp9 = Draw<9, 9>("....#...."
                                      "...###..."
                                      "..#####.."
                                      ".#######."
                                      "...###..."
                                      "...###..."
                                      "...###..."
                                      "...###..."
                                      ".........");
constexpr auto kThinCross9 = Draw<9, 9>("........."
                                        ".#.....#."
                                        "..#...#.."
                                        "...#.#..."
                                        "....#...."
                                        "...#.#..."
                                        "..#...#.."
                                        ".#.....#."
                                        ".........");
// Only the outline has index 1. The inside is 0, so the background shows through it when painted.
constexpr auto kHollowTriangleUp9 = Draw<9, 9>("........."
                                               "........."
                                               "....#...."
                                               "...#.#..."
                                               "..#...#.."
                                               ".#.....#."
                                               "#########"
                                               "........."
                                               ".........");
constexpr auto kSmallCross9 = Draw<9, 9>("........."
                                         "........."
                                         "..#...#.."
                                         "...#.#..."
                                         "....#...."
                                         "...#.#..."
                                         "..#...#.."
                                         "........."
                                         ".........");
constexpr auto kPlus9 = Draw<9, 9>("........."
                                   "....#...."
                                   "....#...."
                                   "....#...."
                                   ".#######."
                                   "....#...."
                                   "....#...."
                                   "....#...."
                                   ".........");
constexpr auto kMinus9 = Draw<9, 9>("........."
                                    "........."
                                    "........."
                                    "........."
                                    ".#######."
                                    "........."
                                    "........."
                                    "........."
                                    ".........");
// The inside of the box is index 0 and stays unpainted; kPlusBoxFilled9 has the same shape with
// index 2 there, for a box with its own fill colour.
constexpr auto kPlusBox9 = Draw<9, 9>("#########"
                                      "#.......#"
                                      "#...#...#"
                                      "#...#...#"
                                      "#.#####.#"
                                      "#...#...#"
                                      "#...#...#"
                                      "#.......#"
                                      "#########");
constexpr auto kMinusBox9 = Draw<9, 9>("#########"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#.#####.#"
                                       "#.......#"
                                       "#.......#"
                                       "#.......#"
                                       "#########");
constexpr auto kPlusCircle9 = Draw<9, 9>("..#####.."
                                         ".#.....#."
                                         "#...#...#"
                                         "#...#...#"
                                         "#.#####.#"
                                         "#...#...#"
                                         "#...#...#"
                                         ".#.....#."
                                         "..#####..");
constexpr auto kMinusCircle9 = Draw<9, 9>("..#####.."
                                          ".#.....#."
                                          "#.......#"
                                          "#.......#"
                                          "#.#####.#"
                                          "#.......#"
                                          "#.......#"
                                          ".#.....#."
                                          "..#####..");
constexpr auto kArrowUp11 = Draw<11, 11>(".....#....."
                                         "....###...."
                                         "...#####..."
                                         "..#######.."
                                         ".#########."
                                         "....###...."
                                         "....###...."
                                         "....###...."
                                         "....###...."
                                         "....###...."
                                         "....###....");
// Points to the upper left. Three quarter turns, each made from the one before, give the upper
// right, lower right and lower left.
constexpr auto kDiagonalArrow11 = Draw<11, 11>("######....."
                                               "#####......"
                                               "####......."
                                               "#####......"
                                               "##.###....."
                                               "#...###...."
                                               ".....###..."
                                               "......###.."
                                               ".......###."
                                               "........###"
                                               ".........##");
// Its half turn has the same pixels as kTriangleDown5, which is drawn separately for m_glyph47.
constexpr auto kTriangleUp5 = Draw<5, 3>("..#.."
                                         ".###."
                                         "#####");
constexpr auto kDots9 = Draw<9, 3>("........."
                                   ".#..#..#."
                                   ".........");
// Uses the indexes 1, 2 and 3 to give the edges different colours, so the glyph is declared with 4
// colours. With a smaller count PaintGlyph would skip the higher indexes and leave gaps in the
// outline.
constexpr auto kTriangle3dUp10 = Draw<10, 10>("....#o...."
                                              "....#o...."
                                              "...#..o..."
                                              "...#..o..."
                                              "..#....o.."
                                              "..#....o.."
                                              ".#......o."
                                              ".#......o."
                                              "#........o"
                                              "+ooooooooo");
// The source of the triangle pointing left, while the one pointing right comes from the upward
// picture. The edge colours turn along with the pixels.
constexpr auto kTriangle3dDown10 = Draw<10, 10>("+#########"
                                                "#........o"
                                                ".#......o."
                                                ".#......o."
                                                "..#....o.."
                                                "..#....o.."
                                                "...#..o..."
                                                "...#..o..."
                                                "....#o...."
                                                "....#o....");
constexpr auto kBarOverTriangleDown7 = Draw<7, 7>("#######"
                                                  "#######"
                                                  "......."
                                                  "#######"
                                                  ".#####."
                                                  "..###.."
                                                  "...#...");
constexpr auto kChevronOverTriangle7x12 = Draw<7, 12>("#...#.."
                                                      "##..##."
                                                      ".##..##"
                                                      "##..##."
                                                      "#...#.."
                                                      "......."
                                                      "......."
                                                      "......."
                                                      ".#####."
                                                      "..###.."
                                                      "...#..."
                                                      ".......");
constexpr auto kTriangleDown5 = Draw<5, 3>("#####"
                                           ".###."
                                           "..#..");
// The index 2 inside needs a count of 3 colours, and the caller's table must then have entries up
// to pColorValues[2].
constexpr auto kPlusBoxFilled9 = Draw<9, 9>("#########"
                                            "#ooooooo#"
                                            "#ooo#ooo#"
                                            "#ooo#ooo#"
                                            "#o#####o#"
                                            "#ooo#ooo#"
                                            "#ooo#ooo#"
                                            "#ooooooo#"
                                            "#########");
constexpr auto kMinusBoxFilled9 = Draw<9, 9>("#########"
                                             "#ooooooo#"
                                             "#ooooooo#"
                                             "#ooooooo#"
                                             "#o#####o#"
                                             "#ooooooo#"
                                             "#ooooooo#"
                                             "#ooooooo#"
                                             "#########");
// This picture and the next three are quarter turns of one another but are drawn out separately,
// so a change to one is not carried over to the others.
constexpr auto kBarOverTriangleUp7 = Draw<7, 7>("......."
                                                "#######"
                                                "......."
                                                "...#..."
                                                "..###.."
                                                ".#####."
                                                "#######");
constexpr auto kBarLeftOfTriangleLeft7 = Draw<7, 7>(".#....#"
                                                    ".#...##"
                                                    ".#..###"
                                                    ".#.####"
                                                    ".#..###"
                                                    ".#...##"
                                                    ".#....#");
constexpr auto kTriangleDownOverBar7 = Draw<7, 7>("#######"
                                                  ".#####."
                                                  "..###.."
                                                  "...#..."
                                                  "......."
                                                  "#######"
                                                  ".......");
constexpr auto kTriangleRightLeftOfBar7 = Draw<7, 7>("#....#."
                                                     "##...#."
                                                     "###..#."
                                                     "####.#."
                                                     "###..#."
                                                     "##...#."
                                                     "#....#.");
// Points down and serves as the source of m_glyph56, m_glyph58 and m_glyph59; the two quarter
// turns come out 5 wide and 9 high.
constexpr auto kSolidTriangleDown9x5 = Draw<9, 5>("#########"
                                                  ".#######."
                                                  "..#####.."
                                                  "...###..."
                                                  "....#....");

} // namespace

// Borrows the drawn pictures and makes turned copies from the members built before. Members are
// built in the order the class declares them, whatever the order of this list, so a source must be
// declared ahead of its copies. The sizes are repeated by hand and must match the Draw arguments.
// A count of 2 stands for the unpainted index 0 and one colour.
CExtGlyphGroupFirst::CExtGlyphGroupFirst()
    : m_glyphCustomizeArrow(5, 3, 2, kCustomizeArrow.data), m_glyphCustomizeArrowBar(5, 6, 2, kCustomizeArrowBar.data),
      m_glyphChevron(8, 5, 2, kChevron.data), m_glyphChevronSmall(6, 5, 2, kChevronSmall.data),
      m_glyphCustomizeArrow90(m_glyphCustomizeArrow, 90), m_glyphCustomizeArrow270(m_glyphCustomizeArrow, 270),
      m_glyphCustomizeArrowBar90(m_glyphCustomizeArrowBar, 90),
      m_glyphCustomizeArrowBar270(m_glyphCustomizeArrowBar, 270), m_glyphChevron90(m_glyphChevron, 90),
      m_glyphChevronSmall90(m_glyphChevronSmall, 90), m_glyphMenuArrow(12, 16, 2, kMenuArrow.data),
      m_glyphMenuArrowBar(12, 16, 2, kMenuArrowBar.data), m_glyphChevronDown(7, 8, 2, kChevronDown.data),
      m_glyphChevronUp(7, 8, 2, kChevronUp.data)
{}

// Gives the glyphs by position in the order of the constructor's list: 0 is the customize arrow, 4
// its copy turned by 90 degrees, 13 the chevrons pointing up. nIndex must be from 0 to kSize - 1,
// as it is used without a check. The reference stays valid as long as the group does.
const CExtPaintManager::GlyphImage& CExtGlyphGroupFirst::BuiltAt(int nIndex) const
{
    const GlyphImage* const pGlyphs[kSize] = {&m_glyphCustomizeArrow,
                                              &m_glyphCustomizeArrowBar,
                                              &m_glyphChevron,
                                              &m_glyphChevronSmall,
                                              &m_glyphCustomizeArrow90,
                                              &m_glyphCustomizeArrow270,
                                              &m_glyphCustomizeArrowBar90,
                                              &m_glyphCustomizeArrowBar270,
                                              &m_glyphChevron90,
                                              &m_glyphChevronSmall90,
                                              &m_glyphMenuArrow,
                                              &m_glyphMenuArrowBar,
                                              &m_glyphChevronDown,
                                              &m_glyphChevronUp};
    return *pGlyphs[nIndex];
}

const CExtGlyphGroupFirst& ExtGlyphGroupFirst()
{
    // Built on the first call, and by one thread only if several arrive together. The mark is
    // declared after the group, so it is made once, when the group is complete; exchanging the two
    // lines would set it before the glyphs exist.
    static const CExtGlyphGroupFirst s_group;
    static ExtStartupMark s_mark(6, "first glyph group");
    return s_group;
}

// Builds the numbered glyphs, many as turns of earlier ones: m_glyph2 points up, m_glyph4 is its
// turn by 270 degrees to the left, and m_glyph5 is that one turned by 180 to the right. The class
// must declare a source before what is made from it, or the copy would read a glyph not yet built.
// This matters most for m_glyph57, the source of m_glyph56 despite the higher number.
CExtGlyphTable::CExtGlyphTable()
    : m_glyph0(9, 9, 2, kBlank9.data), m_glyph1(9, 9, 2, kBoldCross9.data), m_glyph2(9, 9, 2, kSmallTriangleUp9.data),
      m_glyph3(m_glyph2, 180), m_glyph4(m_glyph2, 270), m_glyph5(m_glyph4, 180), m_glyph6(9, 9, 2, kMinimize9.data),
      m_glyph7(9, 9, 2, kRestore9.data), m_glyph8(9, 9, 2, kMaximize9.data), m_glyph9(9, 9, 2, kQuestion9.data),
      m_glyph10(9, 9, 2, kPin9.data), m_glyph11(m_glyph10, 90), m_glyph12(9, 9, 2, kArrowUp9.data),
      m_glyph13(m_glyph12, 180), m_glyph14(m_glyph12, 270), m_glyph15(m_glyph14, 180),
      m_glyph16(9, 9, 2, kThinCross9.data), m_glyph17(9, 9, 2, kHollowTriangleUp9.data), m_glyph18(m_glyph17, 180),
      m_glyph19(m_glyph17, 270), m_glyph20(m_glyph19, 180), m_glyph21(9, 9, 2, kSmallCross9.data),
      m_glyph22(9, 9, 2, kPlus9.data), m_glyph23(9, 9, 2, kMinus9.data), m_glyph24(9, 9, 2, kPlusBox9.data),
      m_glyph25(9, 9, 2, kMinusBox9.data), m_glyph26(9, 9, 2, kPlusCircle9.data),
      m_glyph27(9, 9, 2, kMinusCircle9.data), m_glyph28(11, 11, 2, kArrowUp11.data), m_glyph29(m_glyph28, 180),
      m_glyph30(m_glyph28, 270), m_glyph31(m_glyph30, 180), m_glyph32(11, 11, 2, kDiagonalArrow11.data),
      m_glyph33(m_glyph32, 90), m_glyph34(m_glyph33, 90), m_glyph35(m_glyph34, 90),
      m_glyph36(5, 3, 2, kTriangleUp5.data), m_glyph37(m_glyph36, 180), m_glyph38(m_glyph36, 270),
      m_glyph39(m_glyph38, 180), m_glyph40(9, 3, 2, kDots9.data), m_glyph41(10, 10, 4, kTriangle3dUp10.data),
      m_glyph42(10, 10, 4, kTriangle3dDown10.data), m_glyph43(m_glyph42, 90), m_glyph44(m_glyph41, 90),
      m_glyph45(7, 7, 2, kBarOverTriangleDown7.data), m_glyph46(7, 12, 2, kChevronOverTriangle7x12.data),
      m_glyph47(5, 3, 2, kTriangleDown5.data), m_glyph48(7, 8, 2, kChevronUp.data),
      m_glyph49(7, 8, 2, kChevronDown.data), m_glyph50(9, 9, 3, kPlusBoxFilled9.data),
      m_glyph51(9, 9, 3, kMinusBoxFilled9.data), m_glyph52(7, 7, 2, kBarOverTriangleUp7.data),
      m_glyph53(7, 7, 2, kBarLeftOfTriangleLeft7.data), m_glyph54(7, 7, 2, kTriangleDownOverBar7.data),
      m_glyph55(7, 7, 2, kTriangleRightLeftOfBar7.data), m_glyph57(9, 5, 2, kSolidTriangleDown9x5.data),
      m_glyph56(m_glyph57, 180), m_glyph58(m_glyph57, 90), m_glyph59(m_glyph56, 90)
{
    // Here the position equals the number in the member's name, 56 and 57 included, unlike in
    // BuiltAt.
    const GlyphImage* const pTable[kGlyphTableSize] = {
        &m_glyph0,  &m_glyph1,  &m_glyph2,  &m_glyph3,  &m_glyph4,  &m_glyph5,  &m_glyph6,  &m_glyph7,  &m_glyph8,
        &m_glyph9,  &m_glyph10, &m_glyph11, &m_glyph12, &m_glyph13, &m_glyph14, &m_glyph15, &m_glyph16, &m_glyph17,
        &m_glyph18, &m_glyph19, &m_glyph20, &m_glyph21, &m_glyph22, &m_glyph23, &m_glyph24, &m_glyph25, &m_glyph26,
        &m_glyph27, &m_glyph28, &m_glyph29, &m_glyph30, &m_glyph31, &m_glyph32, &m_glyph33, &m_glyph34, &m_glyph35,
        &m_glyph36, &m_glyph37, &m_glyph38, &m_glyph39, &m_glyph40, &m_glyph41, &m_glyph42, &m_glyph43, &m_glyph44,
        &m_glyph45, &m_glyph46, &m_glyph47, &m_glyph48, &m_glyph49, &m_glyph50, &m_glyph51, &m_glyph52, &m_glyph53,
        &m_glyph54, &m_glyph55, &m_glyph56, &m_glyph57, &m_glyph58, &m_glyph59};
    // The stored pointers lead to members of this same object, so they are good only while the
    // table itself exists at its address.
    std::copy(pTable, pTable + kGlyphTableSize, m_pTable);
}

// Gives the glyphs in the order of the constructor's list, which differs from m_pTable in two
// places: position 56 is m_glyph57 and position 57 is m_glyph56. A number meant for m_pTable
// therefore can't be used here for those two. nIndex must be from 0 to kGlyphTableSize - 1, as it
// is not checked.
const CExtPaintManager::GlyphImage& CExtGlyphTable::BuiltAt(int nIndex) const
{
    const GlyphImage* const pGlyphs[kGlyphTableSize] = {
        &m_glyph0,  &m_glyph1,  &m_glyph2,  &m_glyph3,  &m_glyph4,  &m_glyph5,  &m_glyph6,  &m_glyph7,  &m_glyph8,
        &m_glyph9,  &m_glyph10, &m_glyph11, &m_glyph12, &m_glyph13, &m_glyph14, &m_glyph15, &m_glyph16, &m_glyph17,
        &m_glyph18, &m_glyph19, &m_glyph20, &m_glyph21, &m_glyph22, &m_glyph23, &m_glyph24, &m_glyph25, &m_glyph26,
        &m_glyph27, &m_glyph28, &m_glyph29, &m_glyph30, &m_glyph31, &m_glyph32, &m_glyph33, &m_glyph34, &m_glyph35,
        &m_glyph36, &m_glyph37, &m_glyph38, &m_glyph39, &m_glyph40, &m_glyph41, &m_glyph42, &m_glyph43, &m_glyph44,
        &m_glyph45, &m_glyph46, &m_glyph47, &m_glyph48, &m_glyph49, &m_glyph50, &m_glyph51, &m_glyph52, &m_glyph53,
        &m_glyph54, &m_glyph55, &m_glyph57, &m_glyph56, &m_glyph58, &m_glyph59};
    return *pGlyphs[nIndex];
}

const CExtGlyphTable& ExtGlyphTable()
{
    // Works like the first group: made once on the first call, with the mark following when the
    // table is complete. The drawings it points to are compile-time constants, so the call also
    // works while other static objects are still being set up.
    static const CExtGlyphTable s_table;
    static ExtStartupMark s_mark(12, "glyph table");
    return s_table;
}
